/*
 * Supplies the return tests with a database, bank files and shortcuts to import and process them.
 * The text helpers build fixed-width records from 1-based positions, and on top of them a
 * remittance can be turned into the return a bank would answer with. BaseRetorno then writes such
 * files to its folder, imports them through importers resolved by name, and collects the messages
 * shown on the way.
 */
#include "tests/collection/base_retorno.h"

#include <unistd.h>
#include <atomic>

#include "collection/returns/importador_retorno.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

namespace {

// The importer the last resolution named; the exported routines forward their own name.
std::string nomeImportador;

// Reads the name when it runs, not when it was resolved.
void Importador(TInterfaceRetorno** form) {
  ChamaImportador(form, [](TInterfaceRetorno& f) { ImportaRetornoPorNome(f, nomeImportador); });
}

}  // namespace

// Every known name yields the same function, and only the stored name tells them apart. Resolve
// and call one importer at a time: after resolving A and then B, the pointer obtained for A runs
// B. An unknown name gives null and leaves the stored one as it was.
RotinaRetorno ImportadorDeTeste(std::string_view nome) {
  if (!ImportadorPorNome(nome)) return nullptr;
  nomeImportador = nome;
  return Importador;
}

// Position 8 lands on index 7. Fields are placed in list order, so a later one overwrites an
// earlier one where they overlap. Positions start at 1; a start of 0, or one well past the end,
// makes replace throw out_of_range.
std::string Registro(int largura, const std::vector<std::pair<int, std::string>>& campos) {
  std::string r(static_cast<size_t>(largura), ' ');
  for (const auto& [inicio, texto] : campos)
    r.replace(static_cast<size_t>(inicio - 1), texto.size(), texto);
  // Text running past the end makes replace lengthen the string. "abc" at position 4 of a 5-wide
  // record gives six characters, and this cuts it back to "   ab".
  r.resize(static_cast<size_t>(largura), ' ');
  return r;
}

// Zeros(42, 5) gives "00042". A value wider than the field is not cut: Zeros(123456, 5) stays six
// digits and would push over whatever follows it.
std::string Zeros(long long valor, int largura) {
  std::string t = std::to_string(valor);
  return std::string(static_cast<size_t>(std::max(0, largura - static_cast<int>(t.size()))), '0') +
         t;
}

std::string Arquivo(const std::vector<std::string>& registros) {
  std::string bytes;
  for (const std::string& r : registros) bytes += r + "\r\n";
  return bytes;
}

std::string RetornoCnab240DaRemessa(const std::string& remessa, const std::string& ocorrencia,
                                    const std::string& data, const std::string& credito) {
  std::vector<std::string> registros;
  int sequencia = 0;
  size_t inicio = 0;
  // Takes whole 240-character records only. The last may lack its line end, and a shorter tail is
  // ignored.
  while (inicio + 240 <= remessa.size()) {
    const std::string r = remessa.substr(inicio, 240);
    // 240 characters of record plus CR LF, the same line end Arquivo() writes.
    inicio += 242;
    // Takes a 1-based position and a width, as layout tables give them, so the calls below can be
    // checked against the layout directly.
    const auto campo = [&](int p, int w) {
      return r.substr(static_cast<size_t>(p - 1), static_cast<size_t>(w));
    };
    // Index 7 is position 8, the record type.
    switch (r[7]) {
      case '0': {
        std::string h = r;
        h[142] = '2';  // 143: return
        registros.push_back(h);
        break;
      }
      case '1': {
        std::string h = r;
        h[8] = 'T';
        // Keeps positions 1 to 199 and puts the credit date at 200; the rest of the header becomes
        // blank.
        registros.push_back(Registro(240, {{1, h.substr(0, 199)}, {200, credito}}));
        break;
      }
      case '3':
        // Only P segments produce an answer; other segments of the same title are skipped, so a
        // title gets one T and U pair.
        if (r[13] != 'P') break;
        // The T segment has no column for one of the P fields, so what follows moves: document 63
        // to 59, due date 78 to 74, value 86 to 82. The pair takes consecutive sequence numbers, 1
        // and 2 for the first title, 3 and 4 for the second.
        registros.push_back(Registro(240, {{1, campo(1, 3)},
                                           {4, campo(4, 4)},
                                           {8, "3"},
                                           {9, Zeros(++sequencia, 5)},
                                           {14, "T"},
                                           {16, ocorrencia},
                                           {18, campo(18, 20)},
                                           {38, campo(38, 20)},
                                           {58, campo(58, 1)},
                                           {59, campo(63, 15)},
                                           {74, campo(78, 8)},
                                           {82, campo(86, 15)},
                                           {97, campo(1, 3)},
                                           {106, campo(196, 25)},
                                           {131, "09"}}));
        // The title's value goes in both at 78 and at 93, with the amounts before them zero, which
        // is what makes the title paid in full. The zeros at 108 fill 30 places, up to 137, right
        // before the date at 138.
        registros.push_back(Registro(240, {{1, campo(1, 3)},
                                           {4, campo(4, 4)},
                                           {8, "3"},
                                           {9, Zeros(++sequencia, 5)},
                                           {14, "U"},
                                           {16, ocorrencia},
                                           {18, std::string(60, '0')},
                                           {78, campo(86, 15)},
                                           {93, campo(86, 15)},
                                           {108, Zeros(0, 30)},
                                           {138, data},
                                           {146, credito}}));
        break;
      case '5': {
        // The bank counts the records of its own lot (header, T and U segments, trailer) and
        // informs no totals.
        size_t cabecalho = registros.size();
        while (cabecalho > 0 && registros[cabecalho - 1][7] != '1') --cabecalho;
        // The walk back stops just after the lot's header, so header and trailer are added as 2.
        // With a file header, a lot header, T and U stored, size is 4 and cabecalho 2: 4 - 2 + 2 =
        // 4 records in the lot.
        registros.push_back(Registro(
            240, {{1, campo(1, 17)},
                  {18, Zeros(static_cast<long long>(registros.size() - cabecalho + 2), 6)}}));
        break;
      }
      case '9':
        // Replaces positions 24 to 29 with the record total, plus one for this trailer itself. The
        // count must come from the return, which has a different number of records than the
        // remittance.
        registros.push_back(r.substr(0, 23) +
                            Zeros(static_cast<long long>(registros.size() + 1), 6) + r.substr(29));
        break;
    }
  }
  return Arquivo(registros);
}

BaseRetorno::BaseRetorno() {
  static std::atomic<int> contador{0};
  Pasta = std::filesystem::temp_directory_path() /
          ("kapro-retorno-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(Pasta);
  std::filesystem::create_directories(Pasta);
  // Fills `Servidor` when the tests run on a server, and returns what a connection opens; the
  // creation and the connection below must both use it.
  Alvo = db::testing::LoaderTarget((Pasta / "base.db").string(), Servidor);
  database::CreateOptions opcoes;
  opcoes.RolePassword = "papel";
  opcoes.DemoPassword = db::testing::kDemoPassword;
  database::testing::CreateTestDatabase(Alvo, opcoes);
  db::ConnectParams params;
  params.Database = Alvo;
  Conn = database::OpenDatabase(params);
  const std::string sql = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                        "tests/collection/fixtures/retorno.sql");
  for (const std::string& comando : db::SplitStatements(sql)) Conn->ExecSQL(comando);
}

BaseRetorno::~BaseRetorno() {
  // Closed first, so that the database file is no longer in use when the folder goes.
  Conn.reset();
  std::error_code erro;
  std::filesystem::remove_all(Pasta, erro);
}

double InsereRetorno(db::Connection& conn, double conta) {
  // The key is drawn before the insert so it can be returned. The insert selects from the account
  // and its agency, so an account that is not there adds no row, although a key still comes back.
  const double retorno =
      conn.SelectValue("SELECT KAPRO_FIN.SQ_RETORNO.NEXTVAL FROM DUAL").AsFloat();
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, "
      "SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) SELECT :R, A.CODIGO_BANCO, CC.CODIGO_EMPRESA, SYSDATE, "
      "CC.SEQUENCIAL_CONTA_CORRENTE, 0 FROM KAPRO_FIN.CONTA_CORRENTE CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :C",
      {Variant(static_cast<int64_t>(retorno)), Variant(static_cast<int64_t>(conta))});
  return retorno;
}

double BaseRetorno::NovoRetorno(double conta) {
  return InsereRetorno(*Conn, conta);
}

ResultadoImportacao BaseRetorno::Importa(double retorno, const std::string& nome,
                                         const std::string& bytes) {
  Escreve(nome, bytes);
  return ImportaEscrito(retorno, nome);
}

void BaseRetorno::Escreve(const std::string& nome, const std::string& bytes) {
  WriteFileBytes(Pasta / nome, bytes);
}

ResultadoImportacao BaseRetorno::ImportaEscrito(double retorno, const std::string& nome) {
  // Importers are resolved through ImportadorDeTeste. The callback records every text and answers
  // Yes unless `Recusa` is set, so a test sets that flag before the call.
  return ImportaArquivoRetorno(*Conn, retorno, (Pasta / nome).string(), ImportadorDeTeste,
                               [this](const std::string& texto, TtipoMensagem) {
                                 Mensagens.push_back(texto);
                                 return !Recusa;
                               });
}

ResultadoProcessamento BaseRetorno::Processa(double retorno) {
  return ProcessaRetorno(*Conn, retorno, 1,
                         [this](const std::string& texto, TtipoMensagem, const std::string&) {
                           Mensagens.push_back(texto);
                           return !Recusa;
                         });
}

// Stands in for a large import without parsing a file. `titulos` must be at least 1 when there are
// lines, since lines are dealt out by remainder: 5 lines over 2 titles go 0, 1, 0, 1, 0.
void BaseRetorno::PreencheLinhas(double retorno, int linhas, int titulos) {
  constexpr int kPrimeiroTitulo = 100000;
  db::Connection& conn = *Conn;
  // Titles, lines and the log row are committed together at the end; an exception on the way
  // leaves none of them in the database.
  db::Transaction tx(conn);
  auto titulo = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) "
      "VALUES (:SEQ, 1, 100, :NUMERO, 'DM', 237, 40, :NN, TO_DATE('01/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('31/12/2026', 'DD/MM/YYYY'), 150.25, 1)");
  auto linha = conn.Prepare(
      "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, "
      "CODIGO_EMPRESA, LINHA, SEU_NUMERO, NOSSO_NUMERO, SEQUENCIAL_TITULO_RECEBER, "
      "SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_CONTA_ORIGINAL, CARTEIRA_BANCO, CODIGO_OCORRENCIA, "
      "DESCRICAO_OCORRENCIA, MOTIVO_REJEICAO, DATA_MOVIMENTO, DATA_CREDITO, DATA_VENCIMENTO, "
      "VALOR_PAGO, VALOR_BRUTO, VALOR_TITULO, VALOR_ABERTO, CODIGO_TIPO_BAIXA, CODIGO_HISTORICO, "
      "CODIGO_ESPECIE_MOVIMENTO, NUMERO_TITULO, VALOR_LIQUIDAR_RETORNO, EXECUTA_RET_INSTRUCAO, "
      "EXECUTA_MOV_BANCARIO) VALUES (KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL, :R, 1, :LINHA, :SEU, "
      ":NN, :SEQ, 40, 40, 9, 6, 'Liquidação', '00 - Ocorrência aceita', "
      "TO_DATE('28/12/2026', 'DD/MM/YYYY'), TO_DATE('30/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('31/12/2026', 'DD/MM/YYYY'), 150.25, 150.25, 150.25, 150.25, 1, 1, 'CRE', :NUMERO, "
      "'P', 1, 1)");
  std::string arquivo;
  for (int i = 0; i < titulos; ++i) {
    titulo->SetParam("SEQ", Variant(kPrimeiroTitulo + i));
    titulo->SetParam("NUMERO", Variant(std::to_string(i) + "/01"));
    titulo->SetParam("NN", Variant(std::to_string(80000000 + i)));
    titulo->Execute();
  }
  for (int i = 0; i < linhas; ++i) {
    const int t = i % titulos;
    const int seq = kPrimeiroTitulo + t;
    linha->SetParam("R", Variant(static_cast<int64_t>(retorno)));
    linha->SetParam("LINHA", Variant(i + 2));
    // 25 digits: the account in 10 and the title key in 15, so the first title gives 0000000040
    // followed by 000000000100000.
    linha->SetParam("SEU", Variant(Zeros(40, 10) + Zeros(seq, 15)));
    linha->SetParam("NN", Variant(Zeros(80000000 + t, 11)));
    linha->SetParam("SEQ", Variant(seq));
    linha->SetParam("NUMERO", Variant(std::to_string(t) + "/01"));
    linha->Execute();
    // The record ends with the same number stored in LINHA, i + 2 in six digits at position 395,
    // so rows and file records can be matched; the first is 000002.
    arquivo += Registro(400, {{1, "1"}, {395, Zeros(i + 2, 6)}}) + "\r\n";
  }
  const std::filesystem::path caminho = Pasta / "CB301226.RET";
  WriteFileBytes(caminho, arquivo);
  // Logs the full path of the file just written and the number of lines, so the return points at a
  // file that exists.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, DATA, EXCLUIDO, "
      "ARQUIVO, ESTRUTURA, REGISTROS, IMPORTADOS, REJEITADOS, PROCESSADO) VALUES "
      "(KAPRO_FIN.SQ_LOG_RETORNO.NEXTVAL, :R, SYSDATE, 0, :A, 'OK', :N, 0, 0, 0)",
      {Variant(static_cast<int64_t>(retorno)), Variant(caminho.string()), Variant(linhas)});
  tx.Commit();
}

int64_t BaseRetorno::Conta(const std::string& sql, const std::vector<Variant>& params) {
  return Conn->SelectValue(sql, params).AsInteger();
}

}  // namespace kapro::teste
