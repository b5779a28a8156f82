/*
 * Exports selected invoices as NF-e, showing progress and reporting what came out. One class runs
 * the export in a single transaction: it reads the company's parameters, stores the chosen keys,
 * builds and archives each note's text, and writes the file when the emitter type is the text one.
 * The progress form supplies the data source and callbacks, then uses the returned result for its
 * messages, the conference copy and the offer to open the web application. List keys 1 and 2 of
 * the CLAUSULA_IN table carry note keys and NF-e record ids between statements, so the points
 * where they are cleared and filled matter.
 */
#include "servicos/U_NFe.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "servicos/nfe_conferencia.h"

namespace kapro {
namespace {

// A step of the run: its failure becomes the step's prefix, a carriage return and the message.
template <class F>
auto Passo(const char* prefixo, F&& passo) -> decltype(passo()) {
  // Works for steps that return a value and for void ones alike. The original exception type is
  // lost in the rethrow, so callers see a plain Exception and cannot react to a specific error.
  try {
    return passo();
  } catch (const std::exception& e) {
    throw Exception(std::string(prefixo) + "\r" + e.what());
  }
}

// Counts characters, not bytes, so the cut cannot fall inside a multi-byte letter: two characters
// of "ação" give "aç", which takes three bytes in UTF-8.
std::string Inicio(const std::string& texto, size_t caracteres) {
  const std::u32string t = Utf8ToU32(texto);
  return t.size() <= caracteres ? texto : U32ToUtf8(t.substr(0, caracteres));
}

// Chooses the archive table in Arquiva: these three codes use the outgoing one, and any other code
// falls to the incoming one.
bool Saida(const std::string& tpnf) {
  return tpnf == "F" || tpnf == "A" || tpnf == "DE";
}

std::string Numero(double n) {
  return FormatFloat("0", n);
}

}  // namespace

ParametrosNFe LeParametrosNFe(db::Connection& conn) {
  ParametrosNFe p;
  auto q = conn.Prepare(
      "SELECT PASTA_DESTINO_NFE, IDENTIFICACAO_AMBIENTE_NFE, TRIM(IP_NFE), "
      "TRIM(TO_CHAR(PORTA_NFE)), TIPO_EMISSOR, IMPRIME_DANFE_CONFERENCIA "
      "FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa /*PRG #8110*/");
  q->SetParam("empresa", EmpresaAtual(conn));
  q->Execute();
  // Fields are read by position in the SELECT. Without a row for the current company, the
  // structure goes back with its initial values, and Executa then checks the emitter type.
  if (q->Next()) {
    p.Pasta = q->AsString(0);
    p.Ambiente = static_cast<int>(q->AsInteger(1));
    p.IP = q->AsString(2);
    p.Porta = q->AsString(3);
    p.TipoEmissor = static_cast<int>(q->AsInteger(4));
    p.ImprimeConferencia = static_cast<int>(q->AsInteger(5));
  }
  q->Close();
  return p;
}

std::string EnderecoAplicacaoNFe(const ParametrosNFe& p) {
  // The values end up inside a URL, so just letters, digits and the listed characters pass. A host
  // such as servidor-1 is accepted, while one with a slash, colon or space is refused.
  const auto valido = [](const std::string& s, const char* permitidos) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [permitidos](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(permitidos, c);
    });
  };
  // An empty host or port is refused as well. The port goes through a second test because the
  // shared check would still let letters in.
  if (!valido(p.IP, ".-") || !valido(p.Porta, "") ||
      !std::all_of(p.Porta.begin(), p.Porta.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw Exception("Endereço do aplicativo NF-e inválido nos parâmetros da empresa: " + p.IP +
                    ":" + p.Porta);
  return "http://" + p.IP + ":" + p.Porta + "/kapro-nfe/";
}

ResultadoNFe ExportacaoNFe::Executa(const std::vector<double>& chaves, double nfini) {
  ResultadoNFe r;
  r.Parametros = LeParametrosNFe(conn_);
  // A reference into the result, so the caller later sees the same parameters this run used.
  const ParametrosNFe& p = r.Parametros;
  // Checked before the transaction is opened, so a wrong setting stops the run before any list or
  // archive row is touched.
  if (p.TipoEmissor != 1 && p.TipoEmissor != 2)
    throw Exception(
        "O tipo de emissor de NF-e dos parâmetros da empresa deve ser 1 (aplicativo web) ou 2 "
        "(arquivo texto).");
  // Covers the key lists and the archived texts. The commit is the last step before returning, so
  // an exception anywhere below leaves the work uncommitted.
  db::Transaction transacao(conn_);

  std::vector<NotaSelecionadaNFe> selecionadas;
  Passo(" - Erro ao selecionar os dados da(s) nota(s): ", [&] {
    LimpaClausulaIn(conn_, 1);
    for (double chave : chaves) {
      InsereClausulaIn(conn_, 1, Variant(chave));
      // Notes found here are remembered so that those which produce no text can be reported later.
      // A key for which nothing is found is left out of that report.
      if (auto s = fonte_.Selecionada(chave)) selecionadas.push_back(*s);
    }
  });
  // The callbacks are optional and tested before each call, so the export can run without a form.
  if (Fase) Fase(1);
  const std::vector<LinhaNFe> notas =
      Passo(" - Erro ao selecionar os dados da(s) nota(s): ", [&] { return fonte_.Cabecalhos(); });

  std::vector<std::string> exportadas;
  // With no headers there is no file, and phases 2 and 3 are not announced.
  if (!notas.empty()) {
    if (Fase) Fase(2);
    LimpaClausulaIn(conn_, 2);
    std::vector<std::string> textos;
    // The starting values are chosen so that the first note replaces both. Notes 120, 118 and 125
    // end with 118 and 125, the range used in the file name.
    double menor = 999999999, maior = 0;
    std::string romaneio;
    // Asked once before the loop, and not at all for emitter type 1, which builds no text.
    const bool recuperaIPI = p.TipoEmissor == 2 && fonte_.RecuperaIPI();
    for (const LinhaNFe& cabecalho : notas) {
      // Record ids are gathered for both emitter types, so this has to stay above the jump that
      // skips type 1. A header with no id, or an empty one, adds nothing.
      const auto id = cabecalho.find("ID_NOTA_FISCAL");
      if (id != cabecalho.end() && !id->second.empty())
        InsereClausulaIn(conn_, 2, Variant(std::stod(id->second)));
      // For type 1 the loop just collects record ids: no text, no archive and no progress step.
      if (p.TipoEmissor != 2) continue;
      if (Avanca) Avanca();
      const std::string chave = cabecalho.at("SEQUENCIAL_NOTA");
      exportadas.push_back(chave);

      NotaTextoNFe nota;
      nota.Tipo = tpnf_;
      nota.Cabecalho = cabecalho;
      nota.RecuperaIPI = recuperaIPI;
      nota.ObservacoesExtras = Passo(" - Erro ao selecionar as informações adicionais da nota: ",
                                     [&] { return fonte_.ObservacoesExtras(cabecalho); });
      // Cut by characters to the length limit before the text is assembled.
      nota.ObservacoesExtras = Inicio(nota.ObservacoesExtras, 4344);
      // With type F, environment 2 and an initial number of 0 or more, notes are renumbered in
      // sequence: starting at 500, three notes become 500, 501 and 502. Otherwise each keeps its
      // own nNF, and -1 turns renumbering off.
      if (tpnf_ == "F" && nfini > -1 && p.Ambiente == 2) {
        nota.Numero = Numero(nfini);
        nfini += 1;
      } else {
        nota.Numero = cabecalho.at("nNF");
      }
      const double numero = std::stod(nota.Numero);
      menor = std::min(menor, numero);
      maior = std::max(maior, numero);
      nota.Referenciadas = Passo(" - Erro ao selecionar os dados da(s) nota(s) referenciada(s): ",
                                 [&] { return fonte_.Referenciadas(cabecalho); });
      nota.Itens = Passo(" - Erro ao selecionar os dados do(s) item(ns) da nota: ",
                         [&] { return fonte_.Itens(cabecalho); });
      // Uses the number settled above, which may differ from the header's own, so it must come
      // after the numbering.
      if (tpnf_ == "F" || tpnf_ == "A")
        nota.Duplicatas = Passo(" - Erro ao selecionar as informações do(s) título(s): ",
                                [&] { return fonte_.Duplicatas(cabecalho, nota.Numero); });
      // Overwritten on each turn, so the file name carries the value of the last note.
      if (tpnf_ == "F") romaneio = "(Romaneio_" + cabecalho.at("SEQUENCIAL_ROMANEIO") + ")";
      // Accents are removed once, and the same text goes both to the archive and to the file,
      // which keeps the two alike.
      const std::string texto = RemoveAcentos(MontaTextoNFe(nota));
      Passo(" - Erro ao registro de log: ", [&] { Arquiva(chave, texto); });
      textos.push_back(texto);
    }
    if (Fase) Fase(3);
    if (p.TipoEmissor == 2) {
      const std::string nome = NomeArquivoNFe(Numero(menor), Numero(maior), UsuarioBanco(conn_),
                                              DataServidor(conn_), romaneio);
      const std::filesystem::path caminho = std::filesystem::path(p.Pasta) / nome;
      try {
        // A missing folder is reported and not created, and the handler below adds the file name
        // and path to the message.
        if (!std::filesystem::is_directory(p.Pasta)) throw Exception("A pasta não existe.");
        WriteAnsiText(caminho, ConteudoArquivoNFe(textos));
      } catch (const std::exception& e) {
        throw Exception(" - Erro ao salvar o arquivo: " + nome + "\rVerifique se o caminho " +
                        p.Pasta + " está acessível.\r" + e.what());
      }
      // Set after a successful write; the form takes a non-empty value as the sign that a file was
      // saved.
      r.Arquivo = caminho.string();
    }
  }
  r.Exportadas = static_cast<int>(notas.size());
  // Lists the notes selected but not exported. With 10, 11 and 12 selected and headers returned
  // for 10 and 12, note 11 is reported. Keys are compared as text, so both sources must write them
  // the same way.
  if (p.TipoEmissor == 2)
    for (const NotaSelecionadaNFe& s : selecionadas)
      if (std::find(exportadas.begin(), exportadas.end(), s.Chave) == exportadas.end())
        r.NaoGeradas.push_back(
            {s.Chave, "Nota: " + s.Nota, "Série: " + s.Serie, "Destinatário: " + s.Destinatario});
  // Keeps the ids that exist in the NF-e table. It reads list 2, so it has to run before that list
  // is cleared below.
  auto registros = conn_.Prepare(
      "SELECT ID_NOTA_FISCAL FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN "
      "(SELECT CI.NUMERO FROM KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = 2) ORDER BY ID_NOTA_FISCAL "
      "/*PRG #8110*/");
  registros->Execute();
  while (registros->Next()) r.Registros.push_back(registros->AsFloat(0));
  registros->Close();
  r.RegistrosNFe = static_cast<int>(r.Registros.size());
  LimpaClausulaIn(conn_, 2);
  transacao.Commit();
  return r;
}

// Keeps one archived text per note: an existing row is overwritten with the new text, date and
// user, and a row is inserted when the update finds none.
void ExportacaoNFe::Arquiva(const std::string& chave, const std::string& texto) {
  const bool saida = Saida(tpnf_);
  const std::string tabela =
      saida ? "KAPRO_MAT.ARQUIVO_TEXTO_NFE" : "KAPRO_MAT.ARQUIVO_TEXTO_NFE_ENTRADA";
  const std::string coluna = saida ? "SEQUENCIAL_NOTA_SAIDA" : "SEQUENCIAL_NOTA_ENTRADA";
  const Variant nota(std::stod(chave));
  // The note is wrapped as a file of its own, so the archived content has the same form as an
  // exported file with one note.
  const Variant arquivo(ConteudoArquivoNFe({texto}));
  const int64_t alteradas = conn_.ExecSQL(
      "UPDATE " + tabela + " SET NFE = :nfe, DATA_CRIACAO = SYSDATE, USUARIO_CRIACAO = USER " +
          "WHERE " + coluna + " = :nota /*PRG #8110*/",
      {arquivo, nota});
  if (alteradas > 0) return;
  const std::string id = saida ? "ID_ARQUIVO_TEXTO_NFE" : "ID_ARQUIVO_TEXTO_NFE_ENTRADA";
  // Drawn after the update has failed to find a row, so repeated exports of a note do not use up
  // sequence numbers.
  const double sequencial = ProximoSequencial(
      conn_, saida ? "KAPRO_MAT.SQ_ARQUIVO_TEXTO_NFE" : "KAPRO_MAT.SQ_ARQUIVO_TEXTO_NFE_ENTRADA");
  // The values are listed in the order of the placeholders, which differs from the update above:
  // id, note, text here, against text, note there.
  conn_.ExecSQL("INSERT INTO " + tabela + " (" + id + ", " + coluna +
                    ", NFE, DATA_CRIACAO, USUARIO_CRIACAO) VALUES (:id, :nota, :nfe, SYSDATE, "
                    "USER) /*PRG #8110*/",
                {Variant(sequencial), nota, arquivo});
}

TF_NFe_Msg::TF_NFe_Msg(QWidget* owner) : ui::Form(owner) {
  setObjectName("F_NFe_Msg");
  SetCaption("Atenção");
  auto* cabecalho =
      new ui::Label("Label1", "Não foi gerado arquivo NF-e para a(s) nota(s) abaixo:", this);
  auto* figura = new ui::Label("Image1", "", this);
  figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  figura->setFixedSize(32, 32);
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setColumnCount(3);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setColumnWidth(0, 100);
  StringGrid1->setColumnWidth(1, 60);
  StringGrid1->setColumnWidth(2, 326);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BitBtn_Ok = new ui::Button("BitBtn_Ok", "OK", this);
  BitBtn_Dica = new ui::Button("BitBtn_Dica", "Dica >>", this);
  PanelDica = new ui::Panel("PanelDica", this);
  auto* grupo = new ui::GroupBox("GroupBox1", "Dica", PanelDica);
  MemoDica = new ui::Memo("MemoDica", grupo);
  MemoDica->setReadOnly(true);
  MemoDica->setPlainText(QString::fromStdString(
      "Possivelmente as notas acima não foram geradas por ausência de dados obrigatórios para "
      "a Nota Fiscal \nEletrônica, por favor, verifique as seguintes situações:\n\n- No "
      "cadastro de Empresa/Cliente/Fornecedor, verifique se o campo CEP está relacionado a um "
      "CEP \ncadastrado no sistema;\n\n- No cadastro de CEP verifique se o campo Cidade está "
      "preenchido;"));
  ui::Lay(grupo, ui::Column({MemoDica}));
  ui::Lay(PanelDica, ui::Column({grupo}));
  ui::Lay(this, ui::Column({ui::Row({figura, cabecalho, ui::Stretch()}), StringGrid1,
                            ui::Row({ui::Stretch(), BitBtn_Ok, BitBtn_Dica}), PanelDica}));
  setFixedWidth(520);
  BitBtn_Ok->OnClick = [this] { BitBtn_OkClick(); };
  BitBtn_Dica->OnClick = [this] { BitBtn_DicaClick(); };
  // Opens with the tip closed; 233 is the same height BitBtn_DicaClick restores when the tip is
  // hidden again.
  OnShow = [this] {
    BitBtn_Dica->setFocus();
    PanelDica->hide();
    setFixedHeight(233);
  };
}

TF_NFe_Msg::~TF_NFe_Msg() {
  DestroyControls();
}

void TF_NFe_Msg::preencher_grid(const std::vector<std::array<std::string, 4>>& mtx_nota,
                                int mtx_linha) {
  // mtx_linha must not exceed the number of entries in mtx_nota, because the rows are indexed
  // without a check. Element 0 of each entry, the note's key, is skipped, and elements 1 to 3 fill
  // the three columns.
  StringGrid1->setRowCount(mtx_linha);
  for (int linha = 0; linha < mtx_linha; ++linha)
    for (int coluna = 0; coluna < 3; ++coluna)
      StringGrid1->setItem(linha, coluna,
                           new QTableWidgetItem(QString::fromStdString(
                               mtx_nota[static_cast<size_t>(linha)][coluna + 1])));
}

void TF_NFe_Msg::BitBtn_OkClick() {
  Close();
}

void TF_NFe_Msg::BitBtn_DicaClick() {
  // The state is read from the panel itself, so caption, visibility and height change together: a
  // hidden panel leads to "Dica <<" and height 370, a shown one to "Dica >>" and 233.
  const bool mostra = PanelDica->isHidden();
  PanelDica->setVisible(mostra);
  BitBtn_Dica->setText(mostra ? "Dica <<" : "Dica >>");
  setFixedHeight(mostra ? 370 : 233);
}

TF_NFe::TF_NFe(db::Connection& conn, QWidget* owner) : ui::Form(owner), conn_(conn) {
  setObjectName("F_NFe");
  SetCaption(" Nota Fiscal Eletrônica");
  GaugeProgressao = new QProgressBar(this);
  GaugeProgressao->setObjectName("GaugeProgressao");
  lblBuscandoNFs = new ui::Label("lblBuscandoNFs", "Buscando dados das Notas Fiscais", this);
  lblMontandoNFe = new ui::Label("lblMontandoNFe", "Montando estrutura do arquivo NFe", this);
  lblGravandoNFe = new ui::Label("lblGravandoNFe", "Gravando arquivo NFe", this);
  ui::Lay(this, ui::Column({lblBuscandoNFs, lblMontandoNFe, lblGravandoNFe, GaugeProgressao}));
  resize(360, 130);
  // Held in a member, so the way the address is opened can be replaced without changing gerarNFe.
  AbreEndereco = [](const std::string& endereco) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(endereco)));
  };
}

TF_NFe::~TF_NFe() {
  DestroyControls();
}

void TF_NFe::Destaca(ui::Label* label, bool negrito) {
  QFont fonte = label->font();
  fonte.setBold(negrito);
  label->setFont(fonte);
  // A label is shown when its step starts and is not hidden when the bold goes away, so finished
  // steps remain listed.
  if (negrito) label->show();
  // The export runs on the interface thread, and without this call the window would not repaint
  // until the end. It also delivers pending user events in the middle of the run.
  QApplication::processEvents();
}

void TF_NFe::gerarNFe(TNronf& nronf, int count, const std::string& tpnf, double nfini,
                      int funcaoEmissor) {
  GaugeProgressao->setMaximum(count);
  GaugeProgressao->setValue(0);
  lblBuscandoNFs->setText(count < 2 ? "Buscando dados da Nota Fiscal"
                                    : "Buscando dados das Notas Fiscais");
  // Clears the steps of an earlier run, since Destaca does not hide labels.
  for (ui::Label* l : {lblBuscandoNFs, lblMontandoNFe, lblGravandoNFe}) l->hide();

  // Declared before the export object, which works on this source, so that it is destroyed after
  // it.
  const std::unique_ptr<FonteNFe> fonte = CriaFonteNFe(conn_, tpnf);
  ExportacaoNFe exportacao(conn_, *fonte, tpnf);
  exportacao.Avanca = [this] { GaugeProgressao->setValue(GaugeProgressao->value() + 1); };
  exportacao.Fase = [this, funcaoEmissor](int fase) {
    if (fase == 1) {
      Destaca(lblBuscandoNFs, true);
    } else if (fase == 2) {
      // The form is brought up here for funcaoEmissor 1; other values leave its visibility to the
      // caller.
      if (funcaoEmissor == 1) show();
      Destaca(lblBuscandoNFs, false);
      Destaca(lblMontandoNFe, true);
    } else {
      Destaca(lblMontandoNFe, false);
      Destaca(lblGravandoNFe, true);
    }
  };
  std::vector<double> chaves;
  // The array has a fixed size, so the count is limited to it and a larger value cannot read past
  // the end.
  for (int i = 0; i < std::min(count, static_cast<int>(nronf.size())); ++i)
    chaves.push_back(nronf[static_cast<size_t>(i)]);
  const ResultadoNFe r = exportacao.Executa(chaves, nfini);
  // Empty for emitter type 1 and for runs without headers, in which case no success message
  // appears.
  if (!r.Arquivo.empty())
    ui::MessageDlg("Arquivo " + std::filesystem::path(r.Arquivo).filename().string() +
                       " gerado com sucesso!\rSalvo em: " + r.Parametros.Pasta,
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  Destaca(lblGravandoNFe, false);
  if (!r.NaoGeradas.empty()) {
    TF_NFe_Msg mensagem;
    mensagem.preencher_grid(r.NaoGeradas, static_cast<int>(r.NaoGeradas.size()));
    mensagem.ShowModal();
  }
  // Closes the progress window before the conference copy and the final question.
  Close();
  // The conference copy prints the run's NF-e records (under list key 2 while it prints); a
  // run without any says so. The web application is offered when there were records.
  if (funcaoEmissor == 1 && r.Parametros.ImprimeConferencia == 1) {
    if (r.Registros.empty()) {
      ui::MessageDlg(
          "Nenhuma das notas possui registro de NF-e: não há cópia de conferência a "
          "imprimir.",
          ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      // Executa emptied this list before returning, so the ids are loaded again from the result
      // for the report to read.
      LimpaClausulaIn(conn_, 2);
      for (double id : r.Registros) InsereClausulaIn(conn_, 2, Variant(id));
      ConferenciaNFe relatorio(conn_, [this] { return LogotipoEmpresa(conn_); });
      try {
        TF_Preview preview(this);
        preview.Execute(relatorio);
      } catch (...) {
        // Empties the list on failure too, so the ids do not remain under key 2, and then passes
        // the exception on.
        LimpaClausulaIn(conn_, 2);
        throw;
      }
      LimpaClausulaIn(conn_, 2);
    }
  }
  // The question is the last condition, so it is asked only when the others hold. The address is
  // checked after a Yes, which means a bad host or port is not reported to a user who declines.
  if (funcaoEmissor == 1 && r.Parametros.TipoEmissor == 1 && r.Parametros.ImprimeConferencia == 1 &&
      r.RegistrosNFe > 0 &&
      ui::MessageDlg("NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    AbreEndereco(EnderecoAplicacaoNFe(r.Parametros));
}

void GeraNFeNotas(db::Connection& conn, const std::vector<double>& notas, const std::string& tpnf,
                  double nfini, int funcaoEmissor, QWidget* owner) {
  // Filled with zeros, so positions beyond the selected notes hold 0; the count passed to gerarNFe
  // marks where the real keys end.
  TNronf nronf{};
  // Must come before the copy, because transform writes to the array without checking its size.
  if (notas.size() > nronf.size())
    throw Exception("Selecione no máximo " + std::to_string(nronf.size()) +
                    " notas para gerar as NF-e.");
  std::transform(notas.begin(), notas.end(), nronf.begin(),
                 [](double n) { return static_cast<int>(n); });
  // A local object is enough because gerarNFe returns after the export and its dialogs are
  // finished.
  TF_NFe F_NFe(conn, owner);
  F_NFe.show();
  F_NFe.gerarNFe(nronf, static_cast<int>(notas.size()), tpnf, nfini, funcaoEmissor);
}

}  // namespace kapro
