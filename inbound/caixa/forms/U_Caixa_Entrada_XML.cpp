/*
 * Lists the received documents of the company's CNPJ and runs the inbox's actions on them. A
 * search copies Q_ImportaXML into RxImportaXML, where the user's ticks live in CHECK_; importing,
 * manifesting and exporting PDFs walk that copy for ticked rows, while ignoring a document uses
 * the current row. The database and tax authority steps are done by the entrada::caixa functions,
 * which return coloured lines that Escreve puts in the result box. Actions that change what the
 * list should show end by searching again, which also drops the ticks.
 */
#include "inbound/caixa/forms/U_Caixa_Entrada_XML.h"

#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "framework/reports/planilha.h"
#include "inbound/caixa/exporta_xml.h"
#include "inbound/caixa/forms/U_HistoricoManifesto.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/caixa/forms/U_Nota_Entrada_ExportarXml.h"
#include "inbound/caixa/forms/U_Notas_Destinadas_Mde.h"
#include "inbound/caixa/forms/grade_caixa.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"
#include "servicos/retornos_sefaz.h"

namespace kapro {
namespace {

using entrada::caixa::TLegendaXml;

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  return caixa::Coluna("view_ImportacaoXml", campo, legenda, largura, formato);
}

// Hidden columns carry values the user does not see but the grid's handlers read by name, such as
// MDE and EVENTO for the row colour.
ui::GridColumn Oculta(const char* campo) {
  return caixa::Oculta("view_ImportacaoXml", campo);
}

// The legend's colours, as the labels below the grid show them.
QColor CorLegenda(TLegendaXml l) {
  // Nenhuma and ManifestadoOperacaoNaoRealizada have no case of their own and come out black
  // through the default.
  switch (l) {
    case TLegendaXml::Pendente:
      return QColor(0xFF, 0, 0);
    case TLegendaXml::Manifestado:
      return QColor(0xFF, 0, 0xFF);
    case TLegendaXml::ManifestadoConfirmado:
      return QColor(0, 0x80, 0);
    case TLegendaXml::XmlBaixado:
      return QColor(0, 0, 0xFF);
    case TLegendaXml::XmlBaixadoManual:
      return QColor(162, 48, 222);
    case TLegendaXml::Riscada:
      return QColor(0x80, 0x80, 0x80);
    default:
      return QColor(0, 0, 0);
  }
}

}  // namespace

TF_Caixa_Entrada_XML::TF_Caixa_Entrada_XML(db::Connection& conn, QWidget* parent,
                                           std::function<double()> empresa)
    : QWidget(parent), Q_ImportaXML(&conn), conn_(conn), empresa_(std::move(empresa)) {
  setObjectName("tsImportacaoXML");
  auto* barra = new ui::Panel("pnlImportacaoXml", this);
  b_SelecionarTodos = new ui::SpeedButton("b_SelecionarTodos", "Selecionar Todos", barra);
  b_DesmarcarTodos = new ui::SpeedButton("b_DesmarcarTodos", "Desmarcar Todos", barra);
  b_InverterSelecao = new ui::SpeedButton("b_InverterSelecao", "Inverter Seleção", barra);
  cxDataInicial = new ui::Edit("cxDataInicial", barra, ui::cls::TcxDateEdit);
  cxDataFinal = new ui::Edit("cxDataFinal", barra, ui::cls::TcxDateEdit);
  cbExibiDocumentosImportacaoXmllgnorada =
      new ui::CheckBox("cbExibiDocumentosImportacaoXmllgnorada",
                       "Exibir documentos com importação de XML ignorada", barra);
  btnLocalizar = new ui::SpeedButton("btnLocalizar", "Localizar", barra);
  b_importa_nota = new ui::SpeedButton("b_importa_nota", "&Gerar Nota Entrada", barra);
  b_importa_nota->setToolTip("Importar XML e Gerar Documento de Entrada");
  b_mde = new ui::SpeedButton("b_mde", "Manifestação", barra);
  b_mde->setToolTip("Manifestação");
  btnImportarManual =
      new ui::SpeedButton("btnImportarManual", "Importar XML manual para base", barra);
  btnIgnorarImportacao =
      new ui::SpeedButton("btnIgnorarImportacao", "Importação de XML ignorada", barra);
  btnDesfazerIgnorarImportacao = new ui::SpeedButton("btnDesfazerIgnorarImportacao",
                                                     "Desfazer importação de XML ignorada", barra);
  // The checkbox starts clear, so the list shows documents not ignored and only the command to
  // ignore applies. The toggled handler below swaps the two buttons.
  btnDesfazerIgnorarImportacao->setVisible(false);
  btnExportarXML = new ui::SpeedButton("btnExportarXML", "Exportar XML em pasta local", barra);
  btnArquivoRTM = new ui::SpeedButton("btnArquivoRTM", "Download DaNFe/DaCTe", barra);
  btnExportaExcel = new ui::SpeedButton("btnExportaExcel", "Exportar para Excel", barra);
  ui::Lay(barra,
          ui::Column(
              {ui::Row({ui::Fields({{"lblPeriodoEmissao",
                                     "Período Emissão",
                                     {ui::Chars(cxDataInicial, 10), ui::Chars(cxDataFinal, 10)}}}),
                        cbExibiDocumentosImportacaoXmllgnorada, btnLocalizar, ui::Stretch(),
                        b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}),
               // The commands on a row of their own, so the page fits a 1366 px desk.
               ui::Row({b_importa_nota, b_mde, btnImportarManual, btnIgnorarImportacao,
                        btnDesfazerIgnorarImportacao, btnExportarXML, btnArquivoRTM,
                        btnExportaExcel, ui::Stretch()})}));

  view_ImportacaoXml = new ui::DBGrid("view_ImportacaoXml", this);
  view_ImportacaoXml->SetDataSource(&DS_ImportaXML);
  // The tick is the one column made editable; its edits are what the commands later read from
  // CHECK_.
  ui::GridColumn tique = Col("CHECK_", " ", 28);
  tique.CheckBox = true;
  tique.Editable = true;
  view_ImportacaoXml->SetColumns(
      {tique, Col("CHAVE", "Chave", 370), Col("DTEMISSAO", "Emissão", 140),
       Col("ESPECIE", "Esp.", 45), Col("SERIE", "Série", 45), Col("NNF", "Documento", 80),
       Col("SITUACAO", "Situação", 100), Col("VALORTOTAL", "Valor Total", 100, "###,###,##0.00"),
       Col("CNPJ", "CNPJ / CPF", 120), Col("NOMEEMITENTE", "Nome Emitente", 240),
       Col("MDEDESCRICAO", "MDe", 170), Col("XML", "", 40), Col("ASSINATURA", "Assinatura", 110),
       Col("MULTICTE", "Multi Cte", 70), Oculta("MDE"), Oculta("EVENTO"),
       Oculta("CIENCIAOPERACAO_CONFIRMADA"), Oculta("ORIGEM_XML")});
  view_ImportacaoXml->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = view_ImportacaoXml->Model();
    // The grid passes a display position, which is turned into a data row first. A negative result
    // has no record behind it, and the colours stay as they are.
    const int linha = m->RowOfPosition(posicao);
    if (linha < 0) return;
    auto v = [&](const char* coluna) {
      // Columns are found by the grid's name plus the field, the same name Col and Oculta give
      // them. A column that is not there reads as empty text instead of failing while the grid
      // paints.
      const int c = m->ColumnIndex(std::string("view_ImportacaoXml") + coluna);
      return c < 0 ? std::string() : m->Value(linha, c).AsString();
    };
    // The values follow the field order of TLinhaXml. Cadastrado is fixed at "Não" because the
    // list holds only documents without an inbound invoice.
    entrada::caixa::TLinhaXml l{
        v("MDE"),        v("XML"),     "Não", v("EVENTO"), v("CIENCIAOPERACAO_CONFIRMADA"),
        v("ORIGEM_XML"), v("SITUACAO")};
    texto = CorLegenda(entrada::caixa::LegendaXml(l));
  };

  // The "MDe" cell of a manifested document opens the key's history (no "&Sincronizar" here).
  QObject::connect(
      view_ImportacaoXml, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
        ui::DataSetModel* m = view_ImportacaoXml->Model();
        if (indice.column() != m->ColumnIndex("view_ImportacaoXmlMDEDESCRICAO")) return;
        const int mde = m->ColumnIndex("view_ImportacaoXmlMDE");
        const std::string manifesto = mde < 0 ? "" : m->Value(indice.row(), mde).AsString();
        // Only these two values of the hidden MDE column open the history; a click on any other
        // row's cell does nothing.
        if (manifesto != "Sim" && manifesto != "Sim/Confirmado") return;
        const std::string chave =
            m->Value(indice.row(), m->ColumnIndex("view_ImportacaoXmlCHAVE")).AsString();
        // The key is captured by value, as the lambda must not depend on the model's row once the
        // modal history is open.
        ui::Guard([this, chave] { MostraHistorico(chave); });
      });

  auto* legenda = new ui::Panel("pnlLegenda", this);
  std::vector<ui::Item> itens;
  // The labels take their colours from CorLegenda, the function that also colours the rows, so a
  // change there reaches both.
  const struct {
    const char* nome;
    const char* texto;
    TLegendaXml cor;
  } legendas[] = {
      {"lbLegendaPendente", "Pendente", TLegendaXml::Pendente},
      {"lbLegendaManifestado", "Manifestado", TLegendaXml::Manifestado},
      {"lbLegendaManifestadoConfirmado", "Manifestado e Confirmado",
       TLegendaXml::ManifestadoConfirmado},
      {"lbLegendaManifestadoOperacaoNaoRealizada",
       "Manifestado - Desconhecimento ou Operação não realizada",
       TLegendaXml::ManifestadoOperacaoNaoRealizada},
      {"lbLegendaXmlBaixado", "XML Baixado Automático", TLegendaXml::XmlBaixado},
      {"lbLegendaXmlBaixadoManual", "XML Baixado Manual", TLegendaXml::XmlBaixadoManual},
  };
  auto* linhaLegenda = new QHBoxLayout;
  for (const auto& l : legendas) {
    auto* label = new ui::Label(l.nome, l.texto, legenda);
    // name() gives the colour as "#rrggbb", which the style sheet understands: Pendente becomes
    // "#ff0000".
    label->setStyleSheet(QString("color: %1").arg(CorLegenda(l.cor).name()));
    linhaLegenda->addWidget(label);
  }
  linhaLegenda->addStretch();
  linhaLegenda->setContentsMargins(4, 2, 4, 2);
  legenda->setLayout(linhaLegenda);

  redtResultado = new QTextEdit(this);
  redtResultado->setObjectName("redtResultado");
  redtResultado->setReadOnly(true);
  redtResultado->setMinimumHeight(90);
  ui::Lay(this, ui::Column(
                    {barra, ui::Grow(view_ImportacaoXml, 3), legenda, ui::Grow(redtResultado, 1)}));

  // Only the text is set here; the list stays empty until a search opens the query.
  Q_ImportaXML.SQL.SetText(entrada::caixa::kSqlImportaXML);
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  cxDataInicial->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  cxDataFinal->SetText(FormatDateTime("dd/mm/yyyy", hoje));

  // Wraps a command so that it runs inside ui::Guard. The function is captured by value because
  // the button keeps the handler long after this constructor has returned.
  auto acao = [](std::function<void()> f) { return [f] { ui::Guard(f); }; };
  btnLocalizar->OnClick = acao([this] { btnLocalizarClick(); });
  b_importa_nota->OnClick = acao([this] { b_importa_notaClick(); });
  b_mde->OnClick = acao([this] { b_mdeClick(); });
  // Runs after each edited cell, so a tick that mixes NF-e and CT-e is undone at once.
  view_ImportacaoXml->OnCellEdited = [this](int, const Variant&) {
    ui::Guard([this] { ValidaEspecieSelecionada(); });
  };
  btnImportarManual->OnClick = acao([this] { btnImportarManualClick(); });
  btnExportarXML->OnClick = acao([this] { btnExportarXMLClick(); });
  btnArquivoRTM->OnClick = acao([this] { ExportaDanfeDacte(); });
  btnIgnorarImportacao->OnClick = acao([this] { IgnoraImportacao(true); });
  btnDesfazerIgnorarImportacao->OnClick = acao([this] { IgnoraImportacao(false); });
  b_SelecionarTodos->OnClick = acao([this] { MarcaTodos(1); });
  b_DesmarcarTodos->OnClick = acao([this] { MarcaTodos(0); });
  b_InverterSelecao->OnClick = acao([this] { MarcaTodos(-1); });
  btnExportaExcel->OnClick = acao([this] { btnExportaExcelClick(); });
  // The buttons are swapped before the search runs, so they match the checkbox even when the
  // search fails or no company is selected.
  connect(cbExibiDocumentosImportacaoXmllgnorada, &QCheckBox::toggled, this, [this](bool on) {
    btnIgnorarImportacao->setVisible(!on);
    btnDesfazerIgnorarImportacao->setVisible(on);
    ui::Guard([this] { btnLocalizarClick(); });
  });
}

TF_Caixa_Entrada_XML::~TF_Caixa_Entrada_XML() {
  // The grid is deleted by the QWidget base, after the data source member is already destroyed, so
  // the link is cut first.
  view_ImportacaoXml->SetDataSource(nullptr);
}

std::string TF_Caixa_Entrada_XML::CnpjEmpresa() const {
  const Variant cgc =
      BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", Variant(empresa_()));
  // A null or blank CGC becomes an empty string, so callers need no null test.
  return cgc.IsNullOrEmpty() ? std::string() : cgc.AsString();
}

void TF_Caixa_Entrada_XML::btnLocalizarClick() {
  // Company 0 means none selected on this page, unlike the export query, where 0 stands for all.
  if (empresa_() == 0) {
    ui::MessageBox("Empresa não foi selecionada.", "Informação", ui::MsgIcon::Information);
    return;
  }
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  const entrada::PesquisaCaixa pesquisa = Pesquisa();
  Q_ImportaXML.Close();
  // Starting from the base text each time keeps the conditions of an earlier search out of this
  // one.
  Q_ImportaXML.SQL.SetText(entrada::caixa::kSqlImportaXML);
  entrada::AplicaPesquisa(Q_ImportaXML, entrada::kPesquisaXml, pesquisa);
  Q_ImportaXML.ParamByName("CNPJ").SetAsString(CnpjEmpresa());
  // With a key in the search bar the period is switched off. The dates are bound all the same,
  // since the text names them in either case.
  Q_ImportaXML.ParamByName("ELIMINAR_FILTRO_DATA").SetAsInteger(pesquisa.PorChave() ? 1 : 0);
  Q_ImportaXML.ParamByName("DATA_INICIAL").SetAsDateTime(caixa::LeData(*cxDataInicial, hoje));
  Q_ImportaXML.ParamByName("DATA_FINAL").SetAsDateTime(caixa::LeData(*cxDataFinal, hoje));
  // The checkbox picks one side or the other: ignored and not ignored documents are never listed
  // together.
  Q_ImportaXML.ParamByName("IGNORAR_IMPORTACAO")
      .SetAsInteger(cbExibiDocumentosImportacaoXmllgnorada->isChecked() ? 1 : 0);
  Q_ImportaXML.Open();
  // The rows are copied so that ticks can be edited without touching the database, and the query
  // can be closed straight away. The ticks of the previous search are lost here.
  RxImportaXML.LoadFrom(Q_ImportaXML);
  Q_ImportaXML.Close();
  RxImportaXML.First();
}

void TF_Caixa_Entrada_XML::btnExportarXMLClick() {
  TF_Nota_Entrada_ExportarXml f(conn_, empresa_(), this);
  f.ShowModal();
}

// Turns the ticked documents into PDFs. The keys go through the database list table, the stored
// XML is read back, and each document is rendered by kind. With one authorised document the PDF
// stays in the chosen folder and is opened; with two or more the PDFs are made in the temporary
// folder and packed into one zip in the chosen folder.
void TF_Caixa_Entrada_XML::ExportaDanfeDacte() {
  // The query below repeats this number as the literal 25 in its text, so the two must change
  // together.
  constexpr int kLista = 25;
  // A tick still being edited has to reach the dataset before the loop reads CHECK_.
  view_ImportacaoXml->CommitEdit();
  std::vector<std::string> chaves;
  int autorizadas = 0;
  if (RxImportaXML.Active())
    for (RxImportaXML.First(); !RxImportaXML.Eof(); RxImportaXML.Next()) {
      if (RxImportaXML.FieldByName("CHECK_").AsFloat() != 1) continue;
      chaves.push_back(RxImportaXML.FieldByName("CHAVE").AsString());
      if (RxImportaXML.FieldByName("SITUACAO").AsString() == "AUTORIZADA") ++autorizadas;
    }
  // The authorised rows are counted, not the ticked ones: ticking only cancelled documents ends
  // here.
  if (autorizadas == 0) {
    EscreveResultado("Nenhuma nota foi selecionada para gerar a entrada!",
                     entrada::caixa::kVermelho);
    return;
  }
  // Keys left under the same list number would add their documents to this export, so the list is
  // emptied before the inserts.
  LimpaClausulaIn(conn_, kLista);
  // The list is cleared again whatever happens below.
  struct Limpa {
    db::Connection& conn;
    ~Limpa() {
      // An exception leaving a destructor would end the program, above all while another one is
      // unwinding, so a failed cleaning is swallowed.
      try {
        LimpaClausulaIn(conn, kLista);
      } catch (...) {
      }
    }
  } limpa{conn_};
  for (const std::string& chave : chaves) InsereClausulaIn(conn_, kLista, Variant(chave));
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Selecione a pasta";
  const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
  // Giving up the folder choice ends the export; limpa still empties the list on this return.
  if (!pasta) return;
  const std::unique_ptr<entrada::caixa::IImpressaoFiscal> impressao = Impressao(empresa_());
  const Variant rtm =
      conn_.SelectValue("SELECT ARQUIVO_RTM FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                        {Variant(empresa_())});
  // A company without a template of its own falls back to the standard portrait layout in the
  // templates folder.
  const std::string modelo =
      rtm.IsNullOrEmpty() ? impressao->DiretorioTemplates() + "Danfe/retrato.rtm" : rtm.AsString();
  const bool varias = autorizadas > 1;
  std::unique_ptr<entrada::caixa::TArquivoZip> zip;
  // The archive named by the database's time, so an export never replaces the last one.
  if (varias) {
    const TDateTime agora = DataServidor(conn_);
    zip = std::make_unique<entrada::caixa::TArquivoZip>(
        (std::filesystem::path(*pasta) /
         ("ArquivosCompactados - " + FormatDateTime("yyyymmdd", agora) + "_" +
          FormatDateTime("hhnnss", agora) + ".zip"))
            .string());
  }
  auto st = conn_.Prepare(
      "SELECT ARQUIVO_XML, CHAVE, TIPO_CONSULTA FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE IN "
      "(SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 25) ORDER BY ID_XMLNFE");
  st->Execute();
  // The rows are read in full and the statement closed before the first PDF, since the loop below
  // uses the same connection for the server's time.
  std::vector<std::array<std::string, 3>> documentos;
  while (st->Next())
    documentos.push_back({st->Value(0).IsNullOrEmpty() ? "" : st->AsString(0), st->AsString(1),
                          st->Value(2).IsNullOrEmpty() ? "" : st->AsString(2)});
  st->Close();
  std::vector<std::string> feitos;
  try {
    for (const auto& [xml, chave, tipo] : documentos) {
      // The PDF is named by the stored key and kind, so neither may lead it to another folder.
      if (!entrada::caixa::ChaveDeArquivo(chave) ||
          !std::all_of(tipo.begin(), tipo.end(), [](unsigned char c) { return std::isalpha(c); }))
        continue;
      const std::string nome = chave + "-" + tipo + ".pdf";
      // Several PDFs are only steps towards the zip, so they go to the temporary folder; a single
      // one is the result itself and goes where the user chose.
      const std::string pdf =
          (std::filesystem::path(varias ? obterDiretorioTemporario() : *pasta) / nome).string();
      if (tipo == "NFE")
        impressao->ExportarDanfe("1", xml, false, pdf, 1, modelo);
      else if (tipo == "CTE")
        impressao->ExportarDACTEParaPDF(xml, "", true, pdf);
      if (varias) {
        zip->Adiciona(pdf, nome);
      } else {
        feitos.push_back(pdf);
        AbreArquivo(JuntaPDFs(
            feitos, "Danfe" + FormatDateTime("ddmmyyyyhhnnss", DataServidor(conn_)) + ".pdf"));
      }
    }
  } catch (const std::exception& e) {
    // The cause is kept after the general text. Leaving here skips both the closing of the zip and
    // the success message.
    throw Exception(std::string(" Falha ao obter a DANFE/DACTE da NFe/CTe!\r") + e.what());
  }
  // Reached only when the loop ended without an exception, so the archive is finished once its
  // last PDF is in.
  if (zip) zip->Fecha();
  if (varias)
    ui::MessageDlg("Danfe/Dactes(s) exportado(s) com sucesso!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
}

// The colour is set before the append because the new paragraph takes the current text format.
// kAzul, 16711680 or 0xFF0000, splits into red 0, green 0 and blue 255.
void TF_Caixa_Entrada_XML::EscreveResultado(const std::string& texto, int cor) {
  // The log's colours are Windows colour values: blue in the high byte, red in the low one.
  redtResultado->setTextColor(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
  redtResultado->append(QString::fromStdString(texto));
}

void TF_Caixa_Entrada_XML::Escreve(const entrada::caixa::TResultado& log) {
  for (const entrada::caixa::TLinha& l : log) EscreveResultado(l.Texto, l.Cor);
}

// Keeps a newly made tick from mixing kinds. The current row's kind is the measure: if another
// ticked row has a different one, the current row loses its tick and the others keep theirs. An
// unticked current row needs no check.
void TF_Caixa_Entrada_XML::ValidaEspecieSelecionada() {
  if (!RxImportaXML.Active() || RxImportaXML.IsEmpty() ||
      RxImportaXML.FieldByName("CHECK_").AsFloat() != 1)
    return;
  const int atual = RxImportaXML.RecNo();
  const std::string especie = RxImportaXML.FieldByName("ESPECIE").AsString();
  bool mistura = false;
  // The scan moves the dataset's cursor, and with the controls disabled the grid does not follow
  // it.
  RxImportaXML.DisableControls();
  for (RxImportaXML.First(); !RxImportaXML.Eof() && !mistura; RxImportaXML.Next())
    mistura = RxImportaXML.FieldByName("CHECK_").AsFloat() == 1 &&
              RxImportaXML.FieldByName("ESPECIE").AsString() != especie;
  // Back to the row the user edited before anything is changed; otherwise the tick would be taken
  // from wherever the scan stopped.
  RxImportaXML.SetRecNo(atual);
  if (mistura) {
    EscreveResultado("Não é permitido selecionar NF-e e CTe simultaneamente!",
                     entrada::caixa::kVermelho);
    RxImportaXML.Edit();
    RxImportaXML.FieldByName("CHECK_").SetAsInteger(0);
    RxImportaXML.Post();
  }
  RxImportaXML.EnableControls();
}

// One routine serves three buttons: 1 ticks, 0 unticks and a negative value inverts each row.
void TF_Caixa_Entrada_XML::MarcaTodos(int marca) {
  if (!RxImportaXML.Active()) return;
  RxImportaXML.DisableControls();
  for (RxImportaXML.First(); !RxImportaXML.Eof(); RxImportaXML.Next()) {
    RxImportaXML.Edit();
    data::Field& f = RxImportaXML.FieldByName("CHECK_");
    // With marca -1 a row at 1 goes to 0 and a row at anything else goes to 1.
    f.SetAsInteger(marca >= 0 ? marca : (f.AsFloat() == 1 ? 0 : 1));
    RxImportaXML.Post();
  }
  RxImportaXML.First();
  RxImportaXML.EnableControls();
}

void TF_Caixa_Entrada_XML::btnExportaExcelClick() {
  if (RxImportaXML.Active() && !RxImportaXML.IsEmpty()) ExportaGridExcel(*view_ImportacaoXml);
}

// Imports one document: pick it, check its situation at the tax authority, fetch the XML if it is
// not stored, check that it can be imported, ask about the signature and open the import form.
// Each step may end the import, and the order matters because the later ones rely on the stored
// XML.
void TF_Caixa_Entrada_XML::b_importa_notaClick() {
  view_ImportacaoXml->CommitEdit();
  std::vector<double> ids;
  if (RxImportaXML.Active())
    for (RxImportaXML.First(); !RxImportaXML.Eof(); RxImportaXML.Next()) {
      if (RxImportaXML.FieldByName("CHECK_").AsFloat() != 1) continue;
      // Ticked rows that are not authorised are left out without a message: two ticks of which one
      // is AUTORIZADA go on with that one.
      if (RxImportaXML.FieldByName("SITUACAO").AsString() == "AUTORIZADA")
        ids.push_back(RxImportaXML.FieldByName("ID_MDECONSULTARETORNO").AsFloat());
    }
  if (ids.empty()) {
    EscreveResultado("Nenhuma nota foi selecionada para gerar a entrada!",
                     entrada::caixa::kVermelho);
    return;
  }
  if (ids.size() > 1) {
    const std::string t = "Não é permitido selecionar mais que 1 nota simultaneamente!";
    EscreveResultado(t, entrada::caixa::kVermelho);
    ui::MessageBox(t, "Atenção", ui::MsgIcon::Warning);
    return;
  }
  // Cleared only after the selection is accepted, so a refused click leaves the earlier results on
  // screen.
  redtResultado->clear();
  const entrada::caixa::TDocumentoCaixa doc = entrada::caixa::LeDocumento(conn_, ids[0]);
  entrada::caixa::TResultado log;
  // The component is made for the document's own kind, so the row has to be read first.
  const std::unique_ptr<entrada::IComponenteFiscal> comp = Componentes(empresa_(), doc.Especie);
  if (entrada::caixa::ConsultaCancelada(conn_, *comp, doc, CnpjEmpresa(), log)) {
    Escreve(log);
    // The check may have marked the row CANCELADA, so the list is read again.
    btnLocalizarClick();
    return;
  }
  // Only a stored document with text counts. In Oracle the trimmed length of an empty text is
  // null, which fails the comparison, so a blank record is fetched again.
  const Variant baixado = conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :K AND LENGTH(TRIM(ARQUIVO_XML)) > "
      "0",
      {Variant(doc.Chave)});
  if (baixado.AsInteger() == 0) {
    log.push_back({"Buscando xml pendente de importação.", entrada::caixa::kPreto});
    const bool resumo = entrada::caixa::ForcaDownloadXml(conn_, *comp, doc, CnpjEmpresa(), log);
    Escreve(log);
    // With only the summary available there is nothing to import yet.
    if (resumo) return;
    // These lines are already on screen; without the clear, the next Escreve would show them
    // twice.
    log.clear();
  }
  const entrada::caixa::TDocumentoImportacao prep =
      entrada::caixa::PreparaImportacao(conn_, empresa_(), doc, log);
  Escreve(log);
  // An empty Xml is the sign of a refusal, and its reason has just been written.
  if (prep.Xml.empty()) return;
  const std::string pergunta = entrada::caixa::PerguntaAssinaturaNaoVerificada(conn_, doc);
  if (!pergunta.empty() &&
      ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The form's fields are set before ExecutaWS receives the XML, and the form is shown only after
  // that. The kind comes from prep, the key from the row.
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(conn_, window());
  f.CodigoEmpresa = empresa_();
  f.nChaveAcesso = doc.Chave;
  f.nEspecie = prep.Especie;
  f.Componentes = Componentes;
  f.AtualizaAposGravar = AtualizaAposGravar;
  f.ExecutaWS(prep.Xml);
  f.ShowModal();
  // An imported document now has an inbound invoice and leaves the list; the search also runs when
  // the form was closed without saving.
  btnLocalizarClick();
}

// Sends one manifestation event for the ticked documents. The selection, the server settings, the
// number of keys and, for CT-e, the last events are checked before the dialog opens, so the user
// does not fill it in for nothing.
void TF_Caixa_Entrada_XML::b_mdeClick() {
  if (!RxImportaXML.Active() || RxImportaXML.IsEmpty()) return;
  view_ImportacaoXml->CommitEdit();
  std::vector<std::string> chaves, eventosCte;
  std::string especie;
  for (RxImportaXML.First(); !RxImportaXML.Eof(); RxImportaXML.Next())
    if (RxImportaXML.FieldByName("CHECK_").AsFloat() == 1) {
      chaves.push_back(RxImportaXML.FieldByName("CHAVE").AsString());
      especie = RxImportaXML.FieldByName("ESPECIE").AsString();
      if (especie == "CTE")
        eventosCte.push_back(RxImportaXML.FieldByName("MDEDESCRICAO").AsString());
    }
  if (chaves.empty()) {
    EscreveResultado("Nenhuma nota foi selecionada para Manifestar!", entrada::caixa::kVermelho);
    return;
  }
  entrada::caixa::TResultado conexao;
  try {
    // Called for its check alone: the returned address is not used, and the log is shown only on
    // failure, when its red lines say which setting is missing. The exception then goes on as it
    // was.
    entrada::caixa::ConectarEdoc(conn_, empresa_(), conexao);
  } catch (const Exception&) {
    Escreve(conexao);
    throw;
  }
  redtResultado->clear();
  // The lower limit is already met, since an empty selection returned above: 50 keys pass, 51 do
  // not.
  if (chaves.size() > 50) {
    EscreveResultado("Selecione no mímino 1 chave e no máximo 50 chaves.",
                     entrada::caixa::kVermelho);
    return;
  }
  const bool cte = especie == "CTE";
  // For NF-e the list of events is empty and the result is not used.
  const entrada::caixa::TSelecaoDesacordo selecao = entrada::caixa::SelecaoDesacordo(eventosCte);
  if (cte && selecao.Misturada) {
    EscreveResultado(
        "As chaves selecionadas estão com situação MDe Diferentes. Por favor verifique!",
        entrada::caixa::kVermelho);
    return;
  }
  TF_Notas_Destinadas_Mde dialogo(chaves, cte, window());
  // A CT-e already in disagreement is offered its cancellation.
  if (cte && selecao.Desacordo) dialogo.ComboBox1->SetItemIndex(1);
  const Variant uf =
      BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", Variant(empresa_()));
  const std::string fuso = obterFusoHorario(conn_, uf.IsNullOrEmpty() ? "" : uf.AsString());
  // The zone follows the state of the company; when none is found the dialog keeps the value it
  // opened with.
  if (!fuso.empty()) dialogo.edFuso->setText(QString::fromStdString(fuso));
  if (dialogo.ShowModal() != ui::ModalResult::Ok) return;
  entrada::caixa::TResultado log;
  // The dialog's index becomes a position in kEventosManifesto. NF-e items use it as it is; CT-e
  // items start at 4, so item 0 gives 4, "Desacordo", and item 1 gives 5, its cancellation.
  entrada::caixa::EnviaManifestacao(conn_, Componentes, empresa_(), especie, chaves,
                                    (cte ? 4 : 0) + dialogo.ComboBox1->ItemIndex(),
                                    dialogo.Memo2->Text(), log);
  Escreve(log);
}

void TF_Caixa_Entrada_XML::MostraHistorico(const std::string& chave) {
  TF_HistoricoManifesto f(conn_, this);
  // The key has to be bound before the form's query is opened, and the query opened before the
  // form is shown.
  f.Q_Historico.ParamByName("chave").SetAsString(chave);
  f.Q_Historico.Open();
  f.ShowModal();
}

void TF_Caixa_Entrada_XML::btnImportarManualClick() {
  ui::FileRequest pedido;
  pedido.title = "Importar XML manual para base";
  const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido);
  if (arquivo) {
    // Read as binary so that the text handed on has the file's exact bytes.
    std::ifstream f(*arquivo, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    entrada::caixa::TResultado log;
    entrada::caixa::RegistraXmlManual(conn_, CnpjEmpresa(), s.str(), log);
    Escreve(log);
  }
  // Outside the test, so the list is read again even when no file was chosen.
  btnLocalizarClick();
}

// Works on the current row, not on the ticked ones, and marks one document per confirmation.
void TF_Caixa_Entrada_XML::IgnoraImportacao(bool ignorar) {
  if (!RxImportaXML.Active() || RxImportaXML.IsEmpty()) return;
  const std::string pergunta =
      ignorar ? "Deseja realmente marcar esse documento como \"Importação de XML ignorada\"?"
              : "Deseja realmente desmarcar esse documento como \"Importação de XML ignorada\"?";
  if (ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  entrada::caixa::MarcaIgnorado(conn_, RxImportaXML.FieldByName("ID_MDECONSULTARETORNO").AsFloat(),
                                ignorar);
  // The row now belongs to the other side of the checkbox filter, so the new search removes it
  // from view.
  btnLocalizarClick();
}

}  // namespace kapro
