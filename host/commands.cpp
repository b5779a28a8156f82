/*
 * Turns an erp-host command line into work and an exit status. Run picks the command by its first
 * argument and turns exceptions into status 1 or 2. The commands that need a product library fill
 * a CallOptions, through ParseCall or SemTela, and go through NaBiblioteca. That one prepares Qt,
 * opens the session, loads the library, lets the command look up its export and build its body,
 * hands the session over, runs the body and finally calls LibExit. call and abrir wrap their body
 * in ComJanelas, which deals with the windows left open. init and sql work on the database without
 * loading a library.
 */
#include "host/commands.h"

#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cctype>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "edoc/notas_demo.h"
#include "framework/app/session_setup.h"
#include "host/capture.h"
#include "host/database.h"
#include "host/exportacoes.h"
#include "host/formularios_demo.h"
#include "host/library.h"
#include "host/sem_tela.h"
#include "host/session.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"

namespace kapro::host {

namespace {

// A raw string, printed with the line breaks and indentation it has here. The marker %FORMS% must
// stay in the text, because Usage replaces it with the list of form exports; without it, find
// returns npos and replace throws std::out_of_range.
const char* const kUsage = R"(usage: erp-host COMMAND ...

  erp-host init DB [--demo]
      Creates the embedded database file DB from the schema (with --demo, also the
      demonstration data). DB must not exist yet. With --demo, the folder DB.componentes is
      written too: the fiscal components' configuration files (nfeConfig.ini, cteConfig.ini,
      mdfeConfig.ini, nfceConfig.ini) set to the simulated component, for trying the native
      e-document manager and the inbound invoices with KAPRO_EDOC_PASTA_CONFIG set to the
      folder init prints. On a server the folder is made in the current folder, named by the
      connection text (postgresql://host:5432/kapro: postgresql_host_5432_kapro.componentes).
      Wherever a command takes DB it also takes a PostgreSQL server: postgresql://HOST:PORT/NAME
      or service=NAME (libpq's service file); init then creates the schemas, tables and
      sequences in that database, which must not hold them yet. The server's password is the
      setting Password below, else libpq's password file or service file.

  erp-host sql DB "STATEMENT"
      Runs one statement on DB through the database layer and prints the result rows as
      tab-separated text, the column names first (or the number of rows changed).

  erp-host call DB LIBRARY EXPORT [--modal] [--offscreen] [--screenshot FILE]
                [--user NAME] [--company N] [--language N] [ARGS...]
      Loads LIBRARY (Vendrix, Finarel or Bancora, or a path to a library file), hands it the
      session on DB as the host application does (session rows and DBSync with the open
      connection; the connection text and the open connection for DBSyncXE), calls EXPORT,
      then LibExit.
        --modal          pass the modal flag to a form export
        --offscreen      run without a display (windows are closed as they appear)
        --screenshot F   save a PNG of each form the export shows (F, F-2.png, ...) and
                         close it; implies --offscreen
        --user NAME      the session's user (default DEMO, the demo user)
        --company N      the default company (default 1)
        --language N     1 Portuguese, 2 Spanish, 3 English (default 1)
        ARGS             SetEmpresa takes the company code
      The form exports (called with the modal flag; Bancora also has SetEmpresa):
%FORMS%      Any other export is refused with what runs it (a return-invoice print: imprimir).
      Without a display and without --offscreen, each window that opens is written to
      standard error with its text and closed, and the command ends with status 1.

  erp-host abrir DB LIBRARY FORM [KEY=VALUE...] [--offscreen] [--screenshot FILE]
                 [--user NAME] [--company N] [--language N]
      The host's entry Ex_Host_Abrir of LIBRARY (not an export of the system): opens the form
      of class FORM that the library holds, as the form that opens it would, with the keys
      that form hands over, and returns when it is closed. Options as for call. For example:
        Finarel  TF_Titulo_Receber_Novo_Detalhe SEQUENCIAL_TITULO_RECEBER=5101
        Bancora  TF_ArquivoRemessaDetalhe SEQUENCIAL_REMESSA=900
      An unknown FORM is refused with the list of the forms the library holds.

  erp-host abrir --lista [LIBRARY]
      Every form abrir opens, by library (or of LIBRARY): its keys, and keys of a fresh demo
      (init --demo) that open it, or why it has none.

  erp-host edoc-servidor PORT [--delimitador D] [--sat]
      Runs the local e-document server on 127.0.0.1:PORT until interrupted, so the
      e-document managers can be tried by hand (the demo's company 1 points at port 8765):
      documents are authorised at once and answers use the delimiter D (default "|").
      With --sat it answers as a checkout's SAT device instead.
      Prints the address it listens on.

  erp-host nfe DB NOTA... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]
      Builds each NF-e's TX2 block as the server-mode manager does and its NF-e 4.00 XML as
      the local e-document server makes it, and prints the note, its access key and, with
      the official schemas installed (scripts/install-deps), the schema's verdict and then the
      tax authority's validation rules as the local e-document server checks them ("regras
      OK", or the rejection's code and text); without them, "esquema não verificado" and the
      folder looked in (KAPRO_NFE_SCHEMAS). --tx2 and --xml write the blocks and the
      documents to FILE. Exit 1 when a note is outside the schema or breaks a rule. With --enviar each note is sent to its company's e-document server as the
      server-mode manager sends it, and the note, its key, the server's answer and the
      situation stored are printed. Exit 1 when a note is not authorised.

  erp-host cte DB ID_CTE... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]
  erp-host mdfe DB ID_MDFE... [--tx2 FILE] [--xml FILE] [--enviar] [--user NAME]
      The same for freight bills (CT-e 4.00) and manifests (MDF-e 3.00): each text as the
      manager builds it, its XML as the local e-document server makes it, checked against the
      official schemas (KAPRO_CTE_SCHEMAS / KAPRO_MDFE_SCHEMAS, else ../shared/schemas beside
      the source tree) and the road modal's schema, each failing element printed (without
      them, "esquema não verificado" and the folder looked in). A document
      whose data lacks what the layout requires is refused naming it. With --enviar each text
      is sent to its company's e-document server (one the authority already answered is
      refused before any request), the server's situation printed and an authorisation stored
      (date, protocol); exit 1 when one is not authorised.

  erp-host consultas-servidor DB PORT
      Runs the local taxpayer-registry consult (the e-document server's "conscad") and the
      postal-code service on 127.0.0.1:PORT until interrupted: the customers of DB with a
      CNPJ are enabled taxpayers of their state, any other CNPJ is unknown, and the postal
      codes of DB are the addresses it knows. Point the company's e-document server and the
      postal-code setting KAPRO_CEP_URL at it to try "Consulta Cadastro" by hand.

  erp-host viagem-servidor PORT
      Runs the local SOAP trip service on 127.0.0.1:PORT until interrupted, so the
      e-document managers' trip sends can be tried by hand (the demo's company 97 points
      at port 18097): each trip gets a new id from 1001 on, and a trip it gave can be
      cancelled. Prints the service's address, then one line per request answered;
      KAPRO_PARCEIRO_CASO (or an X-Kapro-Caso header) as for parceiro-servidor.

  erp-host parceiro-servidor PARTNER PORT
      Runs a trip-monitoring partner's stand-in on 127.0.0.1:PORT until interrupted, with
      fixed answers at the demo's resource paths: "pathfind" (port 18091 in the demo) logs
      in, confirms the loading and releases, finishes and reverts the trip; "trafegus"
      (18092) knows every vehicle, driver, helper and carrier, numbers a new trip 7001 and
      accepts its status changes; "multicte" (18096) answers each CT-e platform operation
      by its SOAP action: a new load 88130, the load ready for transport, CT-e 2302 and
      MDF-e 1502 authorised, a cancellation waiting for approval; "ravex" (18093, the
      demo's company 93) takes a billed trip as VG-1001 with its delivery, invoice and
      items and accepts its cancellation; "apisul" (18094, company 94, with the setting
      KAPRO_APISUL_SMP_URL=http://127.0.0.1:18094/SMP.svc) gives SMP 5001/2026, reports it
      under way and cancels it. Prints the address, then one line per request answered.
      KAPRO_PARCEIRO_CASO=recusa|malformada|falha (or a request's X-Kapro-Caso header) gives
      the partner's refusal, an unreadable answer or a dropped connection (docs/freight.md).

  erp-host remessa DB SEQUENCIAL_REMESSA [--adicionar] [--dir FOLDER] [--user NAME]
      Generates the stored remittance through Bancora's remittance detail form without a
      display, every dialog answered as a user who confirms; prints the messages shown and
      the path of the file written on the last line. With --adicionar "Incluir Registro" is
      pressed first with "Todas instruções não enviadas" and the number of instructions
      taken is printed. Without --dir the file goes to the account's remittance folder, else
      the company's. Exit 1 with the form's message when adding or generation is refused.

  erp-host instrucao DB SEQUENCIAL_TITULO_RECEBER... --codigo N [--complemento TEXT]
             [--user NAME]
      Types bank instruction N (with its complement) on each receivable title through
      Finarel's title detail and its instruction dialog without a display, every dialog
      answered as a user who confirms; prints the messages shown and per title "título KEY:
      instrução N registrada" with the instruction's description. Exit 1 when a title's
      instruction is refused.

  erp-host pagamento DB SEQUENCIAL_PAGAMENTO [--dir FOLDER] [--user NAME]
      Sends the stored payment run through Finarel's payment-file writer of its account
      (the host's send-payment and password forms built on the run, every dialog answered
      as a user who confirms): the payments are checked, the file is written, re-read by
      the file checker and the run marked as sent. Prints the messages shown and the path
      of the file written on the last line. Without --dir the file goes to the account's
      payment folder. Exit 1 with the problems, the writer's or the checker's message when
      the run is refused; the run then stays unsent.

  erp-host retorno-pagamento DB FILE --banco CODE [--user NAME]
      Reads the bank's payment return FILE with Finarel's return reader of bank CODE (001
      Banco do Brasil, 033 Santander, 237 Bradesco (CNAB 240, or Pagfor when the first line
      is no CNAB 240 header of the bank), 341 Itau, 356 Real, 399 HSBC, 409 Unibanco, 422
      Safra, any other code the generic CNAB 240 reader) and prints one tab-separated line
      per result row:
      SITUACAO, the occurrences IR1 to IR5, FORNECEDOR, NUMERO_TITULO, NUMERO_PAGAMENTO,
      VALOR_PAGAMENTO, DATA_PAGAMENTO. Nothing is written to the database. Exit 1 with the
      reader's message when the file is refused.

  erp-host retorno DB FILE --conta SEQUENCIAL_CONTA_CORRENTE [--processar]
                  [--excluir-nao-localizados] [--user NAME]
      Imports the bank return FILE into a new return on the account's bank through Bancora's
      return forms without a display, every dialog answered as a user who confirms; prints
      the messages shown, one tab-separated line per return row (line, occurrence, nosso
      número, title found, value paid, situation, import note) and per line not read, and a
      summary line. With --processar the return is processed and each line posted is
      printed, then the processing's summary; as the form does, a processed FILE is renamed
      with the extension .BAK (pass a copy). Exit 1 with the form's message when the file is
      refused or the processing rejected. With --excluir-nao-localizados a processing
      rejected by lines whose title was not found excludes those lines, as the desk's
      "Excluir" does (one "excluída" line each), and runs again.

  erp-host faturar DB SEQUENCIAL_ROMANEIO... [--data DD/MM/AAAA] [--user NAME]
      Bills each load list through Vendrix's billing desk without a display, its "&Faturar"
      pressed by a user who confirms every dialog, on the given billing date (else the
      desk's own). Prints the messages shown to standard error, then per invoice billed a
      tab-separated line "nota": key, number, series, order, products, discount, ICMS base,
      ICMS, ICMS ST, IPI, total; per title "titulo": invoice key, title key, number, due date,
      value. Exit 1 with the desk's message when a load list is not billed.
  erp-host importar-xml DB FILE... --categoria N [--fechar] [--user NAME]
      Registers each supplier NF-e XML FILE in the session company's inbox and imports it
      through Vendrix's import form under entry category N, every dialog answered as a clerk
      who confirms (each question and message is printed as "mensagem" and its text): the
      items are mapped by the supplier's learned codes and the category's DE-PARA, the
      installments become payable titles and the import's closing check runs. With --fechar
      an invoice the check left open is closed as "Fechar Nota" does. Prints "nota" with the
      invoice's key, number, series, supplier, total and situation, then one "titulo" line per
      payable title (key, number, due date, value, species). Exit 1 with the refusal when a
      file is not imported.

  erp-host boleto DB SEQUENCIAL_TITULO_RECEBER... (--pdf FILE | --png FOLDER)
                  [--user NAME]
      Prints the boletos of the given receivable titles through Vendrix's boleto engine: with
      --pdf all of them into the one PDF FILE, with --png one picture (300 dpi) per boleto
      in FOLDER, named Tit + nosso número + document number + date and time. Prints one
      tab-separated line per title: SEQUENCIAL_TITULO_RECEBER, the 44-digit bar code, the
      digitable line (and the picture's path). Exit 1 with the engine's message when a
      title cannot be printed (one without a bank or collection account is named with what it
      lacks); with --pdf nothing is written then.

  erp-host emitir-boletos DB SEQUENCIAL_TITULO_RECEBER... [--pdf FILE] [--email]
                          [--user NAME]
      Issues the boletos of the given receivable titles through Finarel's boleto issuing
      worker, as the title screens do: a title that has a stored boleto keeps it (and its nosso
      número); any other gets the next nosso número of its bank's or account's range
      (committed at once), its account's homologation key is checked, and its PDF and
      digitable line are stored. With --email each boleto is queued for the client's
      financial addresses (KAPRO.NOTIFICACAO). Prints one tab-separated line per title:
      SEQUENCIAL_TITULO_RECEBER, title number, then the nosso número, the digitable line and
      "emitido" or "reaproveitado", or "recusado" and why (with the homologation
      divergences); warnings go to standard error. An account and species whose charge
      parameters ask for PIX get the charge from the provider of [Pix] in kapro.ini and the QR
      code on the boleto. --pdf writes the run's final print (every boleto of the run merged
      in order) into FILE. A refused title leaves nothing stored and the others go on; exit 1
      when any title was refused.

  erp-host imprimir DB LIBRARY EXPORT --devolucoes ID... [--propriedade ID]
                    (--texto FILE | --escp FILE | --preview) [--user NAME]
      Prints customer returns through a return-invoice print export of LIBRARY (Vendrix:
      ex_impressao_nota_devolucao_corvela and the others of its family) as the host's return
      list form does: the returns ID... (KAPRO_VEN.DEVOLUCAO_CLIENTE) are listed under key 0
      of KAPRO.CLAUSULA_IN, the first is the form's current return, --propriedade gives the
      rural property whose address replaces the customer's, and the print dialog and the
      printer set-up are answered as a user who confirms. The pages go to FILE as plain
      text (each character where the layout put it, one form feed line between pages, accents
      without their marks) or as the printer's ESC/P stream, or to the preview window. The
      returns printed are marked printed with their form numbers; a preview numbers and marks
      nothing, in this and every other imprimir. Input boxes take the value they offer.
      Prints the messages the layout showed; exit 1 when an ID names no return, or when
      nothing was printed (no page, only blank pages or an empty printer file).

  erp-host imprimir DB Vendrix EXPORT --notas ID... [--numero-inicial N]
                    (--texto FILE | --escp FILE | --preview) [--user NAME]
      Prints the billed invoices ID... (KAPRO_MAT.NOTA_SAIDA) through an outgoing-invoice
      print export (e.g. ex_ImpressaoNotaSaidaTirolha, ex_impressao_nota_saida_dunaxe) as the
      billed-invoice form's print command does: the first form number is N when the company's
      CONTROLA_FORMULARIO is above 0, else the company's counter; a company that issues NF-e
      in production is refused. An invoice printed before is printed again on its number and
      writes nothing.

  erp-host imprimir DB Vendrix EXPORT --avulsas ID... [--propriedade ID]
                    (--texto FILE | --escp FILE | --preview) [--user NAME]
      Prints the standalone invoices ID... (KAPRO_MAT.NOTA_SAIDA) through a standalone-invoice
      print export (e.g. ex_impressao_nota_avulsa_dunaxe, ex_impressao_nota_avulsa_filcor) as
      the standalone-invoice list form does; --propriedade gives the rural property whose
      address replaces the customer's.

  erp-host imprimir DB LIBRARY EXPORT --boletos TITULO... --primeiro-numero N
                    (--texto FILE | --escp FILE | --preview) [--user NAME]
      Prints boletos on a bank's pre-printed forms through a boleto print export of LIBRARY
      (Vendrix or Finarel: ex_imprime_boletos_nota_saida_bradesco, _banco_do_brasil,
      _credinosp, _real and ex_impressao_boleto_ferlux) as the billing form hands them over:
      the open titles TITULO... (KAPRO_FIN.TITULO_RECEBER) of a boleto species, one page per
      title in the order of their numbers, the printer set-up confirmed. Each title gets the
      next bank number from N (NUMERO_TITULO_BANCO, printed state 'I'); a series that reaches
      a number another title of the bank holds is refused and nothing is printed.

  erp-host imprimir DB Vendrix EXPORT --certificados ID... (--texto FILE | --escp FILE |
                    --preview) [--user NAME]
      Prints the sanitary certificate or the transit guide of the issued standalone invoices
      ID... (KAPRO_MAT.NOTA_SAIDA) through a certificate or transit-guide print export (e.g.
      ex_impressao_certificado_sanitario_dunaxe, ex_impressao_guia_transito_cambrel) as the
      print-parameter form does, on the company's certificate parameters (series, degrees,
      copies) with no seal, plate or observation typed.

  erp-host imprimir DB LIBRARY EXPORT --duplicatas ID... (--texto FILE | --escp FILE |
                    --preview) [--user NAME]
      Prints the duplicatas of the billed invoices ID... (KAPRO_MAT.NOTA_SAIDA) through a
      duplicata print export (Vendrix: ex_impressao_duplicata_ferlux, _sulmaro, _valdemor;
      Finarel: _sulmaro) as the billed-invoice form does: the invoices listed, the form's
      duplicata select of their company's line of business. The text-file layouts' printer
      text (Windows-1252, CR LF, their control codes) goes to FILE; the titles printed are
      marked (SITUACAO_DUPLICATA I).

  erp-host --help
      Shows this text.

Settings (never on the command line): the environment variables below, else the keys of
section [Database] of kapro.ini beside erp-host:
  KAPRO_ROLE_PASSWORD (RolePassword)  the application role's password; init stores it,
                                      the libraries enable the role with it
  KAPRO_DB_PASSWORD   (Password)      the session user's password; init --demo gives it to
                                      the demo user DEMO
The environment variable KAPRO_PASSWORD_ITERATIONS sets the PBKDF2 iterations of the
password hashes written (default 600000); an older hash is rewritten at its next right logon.
Qt's own dialogs (files, printing) speak Portuguese when Debian's qt6-translations-l10n is
installed.
Exit status: 0 done, 1 the command failed, 2 wrong command line, library, export or database.
)";

}  // namespace

// Works on a copy, since the constant holds only the marker. The 7 is the length of "%FORMS%". The
// text after the marker continues on the same line, so the inserted list has to bring its own
// final line break.
std::string Usage() {
  std::string texto = kUsage;
  texto.replace(texto.find("%FORMS%"), 7, ListaExportacoesForm());
  return texto;
}

namespace {

// A database file as an absolute path; a server's connection text as it is.
std::string DatabaseTarget(const std::string& database) {
  if (db::IsServerDatabase(database)) return database;
  // A relative path is resolved against the current folder now, so the session's options keep
  // naming the same file even if the working folder changes later.
  return std::filesystem::absolute(database).string();
}

// Keeps one result row on one line and its columns apart, whatever the values hold. The backslash
// is doubled so the output stays unambiguous: a real tab prints as \t, while a value that already
// holds a backslash and a t prints as \\t.
std::string Escaped(std::string text) {
  std::string result;
  for (char c : text) {
    if (c == '\t')
      result += "\\t";
    else if (c == '\n')
      result += "\\n";
    else if (c == '\r')
      result += "\\r";
    else if (c == '\\')
      result += "\\\\";
    else
      result += c;
  }
  return result;
}

// The folder of the demo's fiscal components: DB.componentes beside a file; for a server, in
// the current folder, named by its connection text with every sign other than a letter, a
// digit, "." or "-" as "_" (postgresql://host:5432/kapro -> postgresql_host_5432_kapro).
std::filesystem::path PastaComponentesDemo(const std::string& database) {
  // The suffix is added to the whole file name, not put in place of its extension: demo.db gives
  // demo.db.componentes.
  if (!db::IsServerDatabase(database)) return std::filesystem::absolute(database + ".componentes");
  std::string nome;
  for (char c : database) {
    // The cast is needed because isalnum has undefined behaviour for a negative char, which any
    // byte of an accented letter can be.
    const bool mantem = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    // A run of other signs gives a single "_": the "://" after postgresql adds one character, not
    // three. An underscore in the text takes the same branch, so "a__b" becomes "a_b".
    if (mantem)
      nome += c;
    else if (nome.empty() || nome.back() != '_')
      nome += '_';
  }
  return std::filesystem::absolute(nome + ".componentes");
}

// The demo's fiscal-component configuration: every kind on the simulated component, in
// homologation, its recipient files in the folder's "xml".
std::string EscreveComponentesDemo(const std::string& database) {
  const std::filesystem::path pasta = PastaComponentesDemo(database);
  // Creates the component folder and its "xml" subfolder in one call; folders that already exist
  // are no error.
  std::filesystem::create_directories(pasta / "xml");
  for (const char* arquivo :
       {"nfeConfig.ini", "cteConfig.ini", "mdfeConfig.ini", "nfceConfig.ini"}) {
    // Opened with trunc, so a file left in the folder by an earlier run is replaced whole and not
    // appended to.
    std::ofstream ini(pasta / arquivo, std::ios::binary | std::ios::trunc);
    ini << "[Componente]\nImplementacao=Simulado\nAmbiente=2\nNumeracaoAmbiente=tpAmb\n"
           "DiretorioXmlDestinatario="
        << (pasta / "xml").generic_string() << "\n";
    // The stream buffers what it is given, so a full disk or a folder without write access may
    // show only when the buffer is written. Flushing here turns that into an exception; the
    // destructor would swallow it.
    if (!ini.flush()) throw Exception("não foi possível gravar " + (pasta / arquivo).string());
  }
  return pasta.string();
}

// Everything that can be refused is checked before anything is created: the options, then the
// count of arguments, then an existing file. The demo steps follow the creation because they work
// on the database it made.
int Init(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> positional;
  bool demo = false;
  for (const std::string& a : args) {
    if (a == "--demo")
      demo = true;
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para init: " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() != 1) throw UsageError("init recebe um caminho de banco de dados");
  // Only a file can be looked for on disk; for a server's connection text this check is skipped
  // and CreateDatabase is the first step to touch the database.
  if (!db::IsServerDatabase(positional[0]) && std::filesystem::exists(positional[0]))
    throw UsageError("o banco de dados já existe: " + positional[0]);
  // The database file (and its journal) and the demo's component folder are their owner's
  // alone: they hold every figure and the users' password hashes. A shared site gives a
  // group afterwards (docs/desks.md).
  struct SoDoDono {
    // The mask 077 takes all rights from group and others: a file asked for with 0666 is made as
    // 0600, a folder asked for with 0777 as 0700. The mask belongs to the whole process, so the
    // destructor puts the former one back, also when a step below throws.
    mode_t anterior = ::umask(077);
    ~SoDoDono() { ::umask(anterior); }
  } soDoDono;
  CreateDatabase(positional[0], demo);
  // The session is a temporary that lives until the end of this statement, so it is open during
  // the call and released before the component files are written.
  if (demo) edoc::CompletaNotasRespondidasDemo(*OpenSession(positional[0]));
  out << "criado " << positional[0] << (demo ? " com os dados de demonstração" : "") << "\n";
  if (demo)
    out << "componentes fiscais simulados: KAPRO_EDOC_PASTA_CONFIG="
        << EscreveComponentesDemo(positional[0]) << "\n";
  // The demo's boletos and remittances in homologation keep their keys ciphered with it.
  if (demo && ReadSetting("KAPRO_CIFRA_CHAVE", "ChaveCifra").empty())
    out << "aviso: sem chave de cifra: configure KAPRO_CIFRA_CHAVE (ou ChaveCifra no kapro.ini) "
           "antes de emitir boletos ou remessas\n";
  // Reached without a cipher key too: the missing key is only a warning and does not change the
  // status.
  return 0;
}

// The statement has to arrive as one argument, so it must be quoted in the shell; unquoted words
// would raise the count and be refused.
int Sql(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("sql recebe um caminho de banco de dados e um comando");
  RequireDatabase(args[0]);
  auto session = OpenSession(args[0]);
  auto statement = session->Prepare(args[1]);
  statement->Execute();
  // A statement without result columns is a change, so the affected row count is printed and there
  // is nothing to fetch.
  if (statement->ColumnCount() == 0) {
    out << statement->RowsAffected() << " linha(s) alterada(s)\n";
    return 0;
  }
  std::string line;
  // The header is written before the first fetch, so a query that finds no rows still prints its
  // column names. The tab is put before every column but the first, which leaves none at the end
  // of the line.
  for (int c = 0; c < statement->ColumnCount(); ++c)
    line += (c ? "\t" : "") + Escaped(statement->ColumnAt(c).Name);
  out << line << "\n";
  while (statement->Next()) {
    // One buffer serves all rows. Each row is written as soon as it is fetched, so if a later
    // fetch fails, the rows before it are already on the output.
    line.clear();
    for (int c = 0; c < statement->ColumnCount(); ++c)
      line += (c ? "\t" : "") + Escaped(statement->Value(c).AsString());
    out << line << "\n";
  }
  return 0;
}

// The options of call (and of abrir, `command`, whose third argument is a form).
CallOptions ParseCall(const std::vector<std::string>& args, const std::string& command = "call") {
  // Options and positional arguments may be mixed in any order; only the order among the
  // positional ones counts. They are told apart first and given their meaning after the loop.
  CallOptions o;
  std::vector<std::string> positional;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument whatever it looks like and moves k past it, so "--user --modal"
    // names a user "--modal" and does not set the modal flag. An option at the very end has no
    // value and is refused.
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--modal")
      o.modal = true;
    else if (a == "--offscreen")
      o.offscreen = true;
    else if (a == "--screenshot")
      o.screenshot = value();
    else if (a == "--user")
      o.session.user = value();
    else if (a == "--company")
      o.session.company = value();
    else if (a == "--language")
      o.session.language = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para " + command + ": " + a);
    else
      positional.push_back(a);
  }
  // Database, library and export or form are required; anything beyond them is passed on as the
  // arguments of the export or form.
  if (positional.size() < 3)
    throw UsageError(command + " recebe DB BIBLIOTECA " +
                     (command == "call" ? "EXPORTACAO" : "FORMULARIO"));
  // A picture that cannot be saved is refused before anything runs. A relative name is taken
  // in the folder the user called from (scripts/run runs the host in the clone's folder and
  // names the caller's in KAPRO_PASTA_CHAMADA), and the pictures are reported by full path.
  if (o.screenshot) {
    // With KAPRO_PASTA_CHAMADA=/home/u, the name fotos/../a.png becomes /home/u/fotos/../a.png
    // here and /home/u/a.png after lexically_normal below. An absolute name skips the joining; an
    // unset or empty variable leaves the current folder as the base.
    std::filesystem::path arquivo(*o.screenshot);
    const char* chamada = std::getenv("KAPRO_PASTA_CHAMADA");
    if (arquivo.is_relative() && chamada != nullptr && *chamada != '\0')
      arquivo = std::filesystem::path(chamada) / arquivo;
    o.screenshot = std::filesystem::absolute(arquivo).lexically_normal().string();
    // Taken from the absolute path, so it has a folder part even when the user gave a bare file
    // name. The folder is not created, only required.
    const auto pasta = std::filesystem::path(*o.screenshot).parent_path();
    if (!std::filesystem::is_directory(pasta))
      throw UsageError("--screenshot: a pasta não existe: " + pasta.string());
  }
  o.database = positional[0];
  o.library = positional[1];
  o.exportName = positional[2];
  // The first three were consumed above, and the size check guarantees that begin() + 3 is valid;
  // with exactly three the list is empty.
  o.args.assign(positional.begin() + 3, positional.end());
  // The pictures are taken by the runner that ComJanelas sets up for offscreen runs, so a
  // screenshot has to turn that mode on.
  if (o.screenshot) o.offscreen = true;
  // Filled in after the loop, so an empty --user value also becomes DEMO.
  if (o.session.user.empty()) o.session.user = "DEMO";
  // The options keep two forms of the database: o.database as typed, used to check and open it,
  // and session.database in absolute form, used when the session is handed to the library.
  o.session.database = DatabaseTarget(o.database);
  o.session.password = UserPassword();
  return o;
}

// Qt's list holds every top-level widget that exists, hidden ones included, so a closed form that
// has not been freed must not count.
bool AnyWindowOpen() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) return true;
  return false;
}

// Runs the event loop until no window is visible. A form hides when it is closed (the close
// is the form's to refuse), which Qt's quit on the last window closed never sees.
void RunWhileAWindowIsOpen() {
  // Installed on the application object, the filter sees the events of every object. That is why
  // it narrows them to Hide events of widgets that are windows; a panel hidden inside a form is
  // ignored.
  struct LastWindowHidden : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Hide && watched->isWidgetType() &&
          static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(
            this,
            [] {
              // Queued, so the test runs from the event loop after the hide has been handled. A
              // form that closes and opens another one in the same step therefore keeps the loop
              // running.
              if (!AnyWindowOpen()) QCoreApplication::quit();
            },
            Qt::QueuedConnection);
      // false lets the event go on to its widget; the filter only watches.
      return false;
    }
  } watch;
  // Without this check the loop could wait for ever: with no window open, no Hide event would come
  // to end it.
  if (!AnyWindowOpen()) return;
  qApp->installEventFilter(&watch);
  QApplication::exec();
  qApp->removeEventFilter(&watch);
}

// Qt aborts the process when no platform plugin starts (a DISPLAY that does not answer): the
// host says so and ends with status 1 instead. Other messages go to Qt's own handler.
QtMessageHandler qtHandler = nullptr;
// Installed only while NaBiblioteca builds the QApplication. qtHandler is set there from the value
// qInstallMessageHandler returns, so other messages reach the handler that was active before.
void DisplayCheck(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) return qtHandler(type, context, message);
  const QByteArray display = qgetenv("DISPLAY");
  // Only the first line of Qt's message is kept. The DISPLAY value is shown when there is one, as
  // it tells which screen did not answer.
  std::cerr << "erp-host: não foi possível abrir a tela"
            << (display.isEmpty() ? std::string() : " " + display.toStdString())
            << " (use --offscreen para trabalhar sem ela): "
            << message.section('\n', 0, 0).toStdString() << std::endl;
  // Returning would let Qt abort the process after a fatal message. _Exit ends it at once without
  // destructors or atexit handlers, which suits an application object that is only half built;
  // std::endl has already flushed the text.
  std::_Exit(1);
}

// The call of the export with the arguments its kind takes, checked before anything runs.
std::function<void()> ExportCall(const HostLibrary& library, const CallOptions& o) {
  // These three belong to the frame that NaBiblioteca and EntregaSessao put around every call.
  // Calling LibExit as the export, for instance, would make it run twice.
  static const char* const kFrame[] = {"DBSync", "DBSyncXE", "LibExit"};
  for (const char* name : kFrame)
    if (o.exportName == name)
      throw UsageError(o.exportName + " é chamada pelo próprio erp-host; informe outra exportação");
  // The lookup comes before the kind of export is decided, so a misspelt name is reported as not
  // found and not as an export that call refuses.
  void* routine = library.Find(o.exportName);
  if (!routine)
    throw UsageError("exportação não encontrada em " + library.Path() + ": " + o.exportName);
  // Handled before the form check because its signature differs: it takes the company code as a
  // double and no modal flag. The cast must match the library's function, since nothing checks it
  // at run time.
  if (o.exportName == "SetEmpresa") {
    double code = 0;
    // Exactly one argument that reads as a number: "97" calls the export with 97.0, while "97 1"
    // or "abc" is refused here, before the library has a session.
    if (o.args.size() != 1 || !TryStrToFloat(o.args[0], code))
      throw UsageError("SetEmpresa recebe o código da empresa (um número)");
    return [routine, code] { reinterpret_cast<void (*)(double)>(routine)(code); };
  }
  // Only exports known as forms may go on to the cast below. Calling one with other parameters
  // through that signature would be undefined behaviour, so it is refused with the text that tells
  // how it is run.
  if (!ExportacaoForm(o.library, o.exportName))
    throw UsageError(UsoDaExportacao(o.library, o.exportName));
  if (!o.args.empty()) throw UsageError(o.exportName + " não recebe argumentos");
  // Address and flag are captured by value, so the returned call does not depend on this
  // function's locals. It stays usable only while the library is loaded.
  return [routine, modal = o.modal] {
    reinterpret_cast<void (*)(void*, bool)>(routine)(nullptr, modal);
  };
}

}  // namespace

// A server's connection text passes unchecked, and a server that cannot be reached shows up when
// the session is opened. For a file the test asks for a regular one, so a folder of that name is
// refused as well.
void RequireDatabase(const std::string& path) {
  if (!db::IsServerDatabase(path) && !std::filesystem::is_regular_file(path))
    throw UsageError("banco de dados não encontrado: " + path + " (crie-o com: erp-host init " +
                     path + " --demo)");
}

// Does for commands with a fixed library what ParseCall does for call: it fills the session's
// options and forces the offscreen mode. It has to run after the options are parsed, so that a
// --user already in o is kept, and before NaBiblioteca reads them.
void SemTela(CallOptions& o, const std::string& database, const char* library) {
  o.database = database;
  o.library = library;
  o.offscreen = true;
  if (o.session.user.empty()) o.session.user = "DEMO";
  o.session.database = DatabaseTarget(o.database);
  o.session.password = UserPassword();
}

// Gives the library its session through the first of two entries it exports: DBSyncXE is
// preferred, and DBSync is looked for only when that one is absent. NaBiblioteca calls this after
// the command has accepted its export and before the body runs, so the body finds the library
// connected.
void EntregaSessao(const HostLibrary& library, db::Connection& session,
                   const SessionOptions& options) {
  using SyncFn = void (*)(void*, void*, void*);
  using SyncXEFn = void (*)(void*, void*, const char*);
  if (auto syncXE = library.FindAs<SyncXEFn>("DBSyncXE")) {
    // A session logged on with the role is shared, so the library does not log on again; one
    // the database refused the role is not, and the library reports that from a logon of its
    // own.
    syncXE(nullptr, HoldsApplicationRole(session) ? session.NativeHandle() : nullptr,
           ConnectionText(options).c_str());
  } else if (auto sync = library.FindAs<SyncFn>("DBSync")) {
    // The session handed over is logged on as the client's is: the application role enabled
    // and the company selected.
    try {
      // A server and a file need different steps here, because SessionSetUp may run on the handed
      // session only when it is a file's.
      if (db::IsServerDatabase(options.database)) {
        // A server's user holds the role already; switching the session to it would leave the
        // session's temporary tables behind. A session that could not take it has the role's
        // refusal reported from a connection of its own.
        if (!HoldsApplicationRole(session))
          SessionSetUp(*OpenSession(options.database, options.user, options.password),
                       options.company, 1);
        // A company text that is not a number falls back to company 1 and does not stop the run.
        SelectCompany(session, StrToFloatDef(options.company, 1));
      } else {
        // For a file the set-up works on the very session that is handed over, so its effects are
        // in place when the library receives it.
        SessionSetUp(session, options.company, 1);
      }
    } catch (const EDatabaseError& e) {
      // Only a refused role names the setting that gives its password.
      throw Exception(std::string("não foi possível preparar a sessão") +
                      (e.Code() == -988 || e.Code() == -1979
                           ? " (a senha do papel é a configuração KAPRO_ROLE_PASSWORD ou "
                             "RolePassword)"
                           : "") +
                      ": " + e.what());
    }
    // Written on the same session, after role and company are settled and before DBSync is called,
    // so that the rows exist when the library starts to use the connection.
    WriteSessionRows(session, options);
    sync(nullptr, session.NativeHandle(), nullptr);
  } else {
    // Both lookups failed, so there is no way to connect the library; as a usage error this ends
    // with status 2.
    throw UsageError(library.Path() + " não exporta DBSync nem DBSyncXE");
  }
}

// The offscreen platform on a screen of 1366 x 768, the smallest desk the forms are made for,
// so its pictures show a form as that desk does; its description lives in a temporary file
// for the run. Plain offscreen when the file cannot be written.
namespace {
QByteArray TelaSemDisplay() {
  // Static, because a QTemporaryFile deletes its file when it is destroyed: a local one would be
  // gone before QApplication reads the description by its name.
  static QTemporaryFile arquivo(QDir::tempPath() + "/erp-host-tela-XXXXXX.json");
  if (!arquivo.isOpen() && !arquivo.open()) return "offscreen";
  // On a second call the file is still open from the first, and its old text has to go before the
  // new one is written.
  arquivo.resize(0);
  arquivo.write(R"({"screens":[{"name":"desk","x":0,"y":0,"width":1366,"height":768,)"
                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  // Qt opens the file by name, apart from this object, and would miss whatever is still in the
  // buffer.
  if (!arquivo.flush()) return "offscreen";
  return "offscreen:configfile=" + QFile::encodeName(arquivo.fileName());
}
}  // namespace

// For commands that need no connection while they prepare. The lambda drops that argument; holding
// prepara by reference is fine, as the other overload has finished with it when it returns.
int NaBiblioteca(const CallOptions& o, const std::function<Corpo(const HostLibrary&)>& prepara) {
  return NaBiblioteca(
      o, [&prepara](const HostLibrary& library, db::Connection&) { return prepara(library); });
}

// The order of steps is the contract here. The platform variable is set before QApplication
// exists, the windows' watcher before the library loads, the command's checks come before the
// session is handed over, and the body runs last. prepara must only look things up and build the
// body, because the library has no session yet while it runs.
int NaBiblioteca(const CallOptions& o,
                 const std::function<Corpo(const HostLibrary&, db::Connection&)>& prepara) {
  RequireDatabase(o.database);
  std::string libraryPath;
  try {
    // A library that cannot be resolved is a mistake on the command line, so the exception is
    // changed into the kind that Run ends with status 2 in place of 1.
    libraryPath = HostLibrary::Resolve(o.library, ui::Env().HostFolder());
  } catch (const Exception& e) {
    throw UsageError(e.what());
  }
  if (o.offscreen) {
    // Qt reads this variable when QApplication is constructed, so it must be set before that. An
    // explicit --offscreen overrides whatever platform the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty() &&
             qgetenv("WAYLAND_DISPLAY").isEmpty()) {
    // Reached when no platform was chosen and neither X11 nor Wayland announces a display. The run
    // goes on, but o.offscreen stays false, so ComJanelas can still tell this case from a
    // requested --offscreen.
    std::cerr << "erp-host: sem tela; executando fora da tela\n";
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Placed after both branches so that it also covers a user who set the variable to "offscreen".
  // A value with its own parameters does not compare equal and is left alone.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qputenv("QT_QPA_PLATFORM", TelaSemDisplay());
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
  // outlive it. The user's own arguments are not passed, which keeps Qt from taking any of them as
  // its options.
  static int argc = 1;
  static char name[] = "erp-host";
  static char* argv[] = {name, nullptr};
  // Active just for the construction of app, where a missing display makes Qt raise its fatal
  // message; the former handler is put back right after it.
  qtHandler = qInstallMessageHandler(DisplayCheck);
  DatasBrasileiras();
  QApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  QApplication::setApplicationName("erp-host");
  TraduzQt(app);
  SilenciaPluginSemTela();
  // Before the library loads, so nothing it shows waits for an answer nobody can give.
  std::optional<NinguemResponde> ninguem;
  if (SemDisplay()) ninguem.emplace(std::cerr);
  // Checked before the session is opened and the library loaded, so a missing setting is named
  // directly and does not surface later as a refused role.
  if (RolePassword().empty())
    throw Exception(
        "sem senha do papel: configure KAPRO_ROLE_PASSWORD (ou RolePassword no kapro.ini)");

  // Locals are destroyed in reverse order, and this order is relied on: first the body, then the
  // guard that calls LibExit, then the library is unloaded, then the session goes, and app last.
  // Moving the session below the library would take the connection away before LibExit could use
  // it.
  auto session = OpenSession(o.database, o.session.user, o.session.password);
  auto library = HostLibrary::Load(libraryPath);
  using ExitFn = void (*)();
  const auto libExit = library->FindAs<ExitFn>("LibExit");
  // Tested before the guard is built, because its destructor calls the pointer without looking at
  // it.
  if (!libExit) throw UsageError(library->Path() + " não exporta LibExit");
  // From here on the library is released before it is unloaded, whatever happens.
  struct Exit {
    ExitFn libExit;
    ~Exit() { libExit(); }
  } exit{libExit};
  // The command looks up its export here and throws when it is missing, so a wrong name ends the
  // run before the library gets the session. Being declared after the guard, the body and all it
  // captured are destroyed before LibExit runs.
  const Corpo corpo = prepara(*library, *session);

  EntregaSessao(*library, *session, o.session);
  // An exception from the body passes through to Run; the guard still calls LibExit on the way
  // out.
  int resultado = corpo();
  if (ninguem) {
    // Windows still open after the body are closed now, while the library that holds their code is
    // loaded. A window that nobody could answer turns a 0 into 1, but a failure status from the
    // body is kept.
    ninguem->FechaAbertas();
    if (ninguem->Falhou() && resultado == 0) resultado = 1;
  }
  return resultado;
}

namespace {

// Runs `chama` (an export or the host entry abrir) with the windows handled as `o` asks: saved
// as pictures and closed, closed, or left to the person at the display until they are closed.
// Without a display and without --offscreen, the host's NinguemResponde reports them.
Corpo ComJanelas(const CallOptions& o, std::function<int()> chama) {
  // Shared pointers, because the body that uses them runs after this function has returned and
  // must be copyable to be held in a std::function. Without --screenshot the capture exists with
  // an empty name but is never called, so its lists stay empty.
  auto capture = std::make_shared<FormCapture>(QString::fromStdString(o.screenshot.value_or("")));
  std::shared_ptr<ui::ModalRunner> runner;
  // Three cases: offscreen gets a runner, which takes pictures when asked; a real display gets one
  // whose fallback does nothing; with neither, runner stays null. The body repeats the same
  // conditions, so it never uses the null pointer.
  if (o.offscreen) {
    runner = std::make_shared<ui::ModalRunner>();
    if (o.screenshot) runner->SetFallback([capture](QWidget* w) { (*capture)(w); });
  } else if (!SemDisplay()) {
    runner = std::make_shared<ui::ModalRunner>();
    runner->SetFallback([](QWidget*) {});  // a person answers
  }
  // o is held by reference, so the caller's options must live until the body has run; Call and
  // Abrir keep theirs until NaBiblioteca returns.
  return [&o, chama = std::move(chama), capture, runner] {
    // A modal form has been closed by the time this returns. A non-modal one is still open, and
    // the steps below close it or wait for the person to do so.
    int resultado = chama();
    if (o.offscreen)
      runner->HandleOpenWindows();
    else if (!SemDisplay())
      RunWhileAWindowIsOpen();
    // Forms freed on close go before the library does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Reported after all windows are gone, when both lists are complete. The saved files go to
    // standard output for a calling script, the failed ones to standard error.
    for (const QString& file : capture->Saved())
      std::cout << "gravado " << file.toStdString() << "\n";
    for (const QString& file : capture->Failed()) {
      std::cerr << "erp-host: não foi possível gravar " << file.toStdString() << "\n";
      // A picture that could not be written fails the run, yet an earlier status from the call is
      // not overwritten.
      if (resultado == 0) resultado = 1;
    }
    return resultado;
  };
}

int Call(const std::vector<std::string>& args) {
  const CallOptions o = ParseCall(args);
  return NaBiblioteca(o, [&o](const HostLibrary& library) -> Corpo {
    // Runs in the preparing step, so a bad export or argument is refused before the session is
    // handed over; the call itself waits in the returned function.
    auto call = ExportCall(library, o);
    // The exports called here return nothing, so the call counts as done with 0. Status 1 can then
    // come only from an exception, an unsaved picture or a window nobody answered.
    return ComJanelas(o, [call] {
      call();
      return 0;
    });
  });
}

// erp-host abrir DB LIBRARY FORM [KEY=VALUE...] [options of call]
int Abrir(const std::vector<std::string>& args) {
  // Handled before ParseCall, which would refuse --lista as an unknown option and demand a
  // database. "--lista Bancora" lists that library alone; without a name the empty text is passed.
  if (!args.empty() && args.size() <= 2 && args[0] == "--lista")
    return ListaFormsAbrir(std::cout, args.size() == 2 ? args[1] : std::string());
  CallOptions o = ParseCall(args, "abrir");
  // ParseCall is shared with call and accepts the flag, so it has to be refused here; ignoring it
  // silently would mislead the user.
  if (o.modal) throw UsageError("abrir abre cada formulário como quem o abre; não recebe --modal");
  // ParseCall stores the third positional argument under exportName; for abrir that is the form's
  // class name.
  const std::string form = o.exportName;
  using LinhaFn = void (*)(const char*, void*);
  using AbrirFn = int (*)(const char*, const char* const*, int, LinhaFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto abrir = library.FindAs<AbrirFn>("Ex_Host_Abrir");
    if (!abrir) throw UsageError(library.Path() + " não exporta Ex_Host_Abrir");
    // abrir is copied because it is a local of the enclosing lambda, which has returned when this
    // body runs. form and o belong to the function and are still there.
    return ComJanelas(o, [&, abrir] {
      std::vector<const char*> argumentos;
      // The pointers refer to the strings in o.args, which are not changed during the call, so
      // they stay valid for the library.
      for (const std::string& a : o.args) argumentos.push_back(a.c_str());
      std::vector<std::string> linhas;
      // A lambda without captures converts to the plain function pointer the library expects, so
      // the vector travels as the void pointer. Each line is copied into a std::string at once;
      // the library may reuse its buffer afterwards.
      const int resultado = abrir(
          form.c_str(), argumentos.data(), static_cast<int>(argumentos.size()),
          [](const char* linha, void* destino) {
            static_cast<std::vector<std::string>*>(destino)->push_back(linha);
          },
          &linhas);
      // The lines are collected first and printed after the form has closed, all on standard error
      // whatever the result.
      for (const std::string& l : linhas) std::cerr << "erp-host: " << QuebrasDeLinha(l) << "\n";
      // Status 2 is passed on unchanged as a wrong command line, and gets the same hint that Run
      // prints for a usage error.
      if (resultado == 2) std::cerr << "(veja erp-host --help)\n";
      return resultado;
    });
  });
}

// erp-host remessa DB SEQUENCIAL_REMESSA [--adicionar] [--dir FOLDER] [--user NAME]
int Remessa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  std::string pasta;
  bool adicionar = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    // Made absolute on the spot, against the folder the command runs in. Without the option pasta
    // stays empty, and the empty text is what the library receives.
    if (a == "--dir")
      pasta = std::filesystem::absolute(value()).string();
    else if (a == "--adicionar")
      adicionar = true;
    else if (a == "--user")
      o.session.user = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para remessa: " + a);
    else
      positional.push_back(a);
  }
  double sequencial = 0;
  // The key is converted in the same test, so a missing key, a surplus argument and a text that is
  // no number all give the one message.
  if (positional.size() != 2 || !TryStrToFloat(positional[1], sequencial))
    throw UsageError("remessa recebe DB SEQUENCIAL_REMESSA (um número)");
  SemTela(o, positional[0], "Bancora");

  using LinhaFn = void (*)(const char*, void*);
  using GeraFn = int (*)(double, const char*, int, LinhaFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto gera = library.FindAs<GeraFn>("Ex_Host_GeraRemessa");
    if (!gera) throw UsageError(library.Path() + " não exporta Ex_Host_GeraRemessa");
    // The body runs after the outer lambda has returned, so gera is taken by value; key, folder
    // and flag are locals of Remessa, which is still waiting in NaBiblioteca.
    return [&, gera] {
      std::vector<std::string> linhas;
      // The flag crosses the library boundary as an int, 1 or 0. Lines come back through the
      // callback and are copied, so they can be sorted out once the result is known.
      const int resultado = gera(
          sequencial, pasta.c_str(), adicionar ? 1 : 0,
          [](const char* linha, void* destino) {
            static_cast<std::vector<std::string>*>(destino)->push_back(linha);
          },
          &linhas);
      // Messages first (to the error stream when refused), the file's path on the last line.
      std::ostream& mensagens = resultado == 0 ? out : err;
      for (size_t i = 0; i + (resultado == 0 ? 1 : 0) < linhas.size(); ++i)
        mensagens << (resultado == 0 ? "" : "erp-host: ") << QuebrasDeLinha(linhas[i]) << "\n";
      // The path stands alone at the end of the output, where a script can take it. This relies on
      // a successful run having delivered at least one line, since back() on an empty vector is
      // undefined.
      if (resultado == 0) out << linhas.back() << "\n";
      // Any failure of the library becomes 1; status 2 is kept for a wrong command line.
      return resultado == 0 ? 0 : 1;
    };
  });
}

}  // namespace

// Returns the exit status and lets no standard exception out, so a command may throw from any
// depth. The streams are parameters, but call and abrir write to std::cout and std::cerr directly.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Asked for, the help is a result: standard output and status 0. Without any argument it is an
  // error: the same text goes to the error stream with status 2.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? err : out) << Usage();
    return args.empty() ? 2 : 0;
  }
  // The commands receive their arguments without their own name, so index 0 is the first thing the
  // user typed after it. args is known not to be empty here.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (args[0] == "init") return Init(rest, out);
    if (args[0] == "sql") return Sql(rest, out);
    if (args[0] == "call") return Call(rest);
    if (args[0] == "abrir") return Abrir(rest);
    if (args[0] == "remessa") return Remessa(rest, out, err);
    if (args[0] == "instrucao") return Instrucao(rest, out, err);
    if (args[0] == "pagamento") return Pagamento(rest, out, err);
    if (args[0] == "retorno-pagamento") return RetornoPagamento(rest, out, err);
    if (args[0] == "retorno") return Retorno(rest, out, err);
    if (args[0] == "faturar") return Faturar(rest, out, err);
    if (args[0] == "importar-xml") return ImportarXml(rest, out, err);
    if (args[0] == "boleto") return Boleto(rest, out, err);
    if (args[0] == "emitir-boletos") return EmitirBoletos(rest, out, err);
    if (args[0] == "imprimir") return Imprimir(rest, out, err);
    if (args[0] == "edoc-servidor") return EdocServidor(rest, out);
    if (args[0] == "nfe") return Nfe(rest, out);
    if (args[0] == "cte") return Cte(rest, out);
    if (args[0] == "mdfe") return Mdfe(rest, out);
    if (args[0] == "consultas-servidor") return ConsultasServidor(rest, out);
    if (args[0] == "viagem-servidor") return ViagemServidor(rest, out);
    if (args[0] == "parceiro-servidor") return ParceiroServidor(rest, out);
    // Thrown inside the try block, so it takes the path of every other usage error: the message,
    // the hint and status 2.
    throw UsageError("comando desconhecido: " + args[0]);
  } catch (const UsageError& e) {
    // The handlers are tried from top to bottom, so the specific ones must stay above
    // std::exception. Below it they would never be reached, and a usage error would end with 1
    // instead of 2.
    err << "erp-host: " << e.what() << "\n(veja erp-host --help)\n";
    return 2;
  } catch (const std::filesystem::filesystem_error& e) {
    // The library's text is English: the path and the reason as the host words them.
    err << "erp-host: Não foi possível usar "
        << (e.path1().empty() ? std::string("o arquivo") : "\"" + e.path1().string() + "\"") << ": "
        << MotivoFalhaArquivo(e.code().value()) << "\n";
    // A file that cannot be used is a failure of the work and not of the command line, hence 1. An
    // exception that carries no path is reported as "o arquivo".
    return 1;
  } catch (const std::exception& e) {
    err << "erp-host: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace kapro::host
