/*
 * Shows one load list with its invoices and runs the send, resolve, cancel, selection and print
 * commands on it. The caller sets SequencialRomaneio after construction and before showing;
 * FormShow then loads both queries through Atualiza. Each platform operation gets its own
 * short-lived multicte::Gerenciador, which works on the database directly, so its results reach
 * the screen when ComRefresh reopens the queries. Atualiza also sets the captions and enabled
 * states that the click handlers test. The SEL ticks exist just in the rows held in memory and
 * choose which CT-e are printed, not which invoices are sent.
 */
#include "freight/U_MultiCTe.h"

#include <QApplication>
#include <QTextCursor>

#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "freight/U_MultiCTeMotivoCancelamento.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::frete {

using multicte::Cor;

namespace {

// The band puts a column under one of the two group headings, the invoice's or the platform's. A
// column that passes no width gets 0.
ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, const char* banda,
                      int largura = 0) {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Band = banda;
  c.Width = largura;
  return c;
}

}  // namespace

// The data sources take the addresses of the queries declared before them. conn_ is declared after
// all of these and so is initialised last, which is why the queries must take the parameter conn
// and not the member.
TF_MultiCTe::TF_MultiCTe(db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner),
      Q_Romaneio(&conn),
      Q_NotasFiscais(&conn),
      DS_Romaneio(&Q_Romaneio),
      DS_NotasFiscais(&Q_NotasFiscais),
      conn_(conn) {
  setObjectName("F_MultiCTe");
  SetCaption("Multi CTe");
  // Only the SQL text is set here. Opening has to wait for Atualiza, because SequencialRomaneio
  // still holds 0 while the constructor runs.
  Q_Romaneio.SQL.SetText(multicte::kSqlCabecalhoCarga);
  Q_NotasFiscais.SQL.SetText(multicte::kSqlNotasCarga);
  // The ticks live in the rows read: nothing goes back to the database.
  Q_NotasFiscais.SetCachedUpdates(true);

  btnLocaliza = ToolBar1->AddButton("btnLocaliza", "&Localiza", "Localizar Notas Fiscais");
  btnLocaliza->OnClick = [this] { RunAction([this] { Atualiza(); }); };
  // Gives the form's own button tag 0, B_Sair tag 1 and the remaining components tag 9, before
  // OrganizaToolBar works on the toolbar. Widgets that are not ui::Component are skipped.
  for (QWidget* c : ToolBar1->Controls())
    if (ui::Component* k = ui::AsComponent(c))
      k->Tag = c == btnLocaliza ? 0 : (c == B_Sair ? 1 : 9);
  OrganizaToolBar(ToolBar1);

  QWidget* area = Client();
  auto* cabecalho = new ui::Panel("pnlCabecalho", area);
  // Texts made here are bound to a header column and follow Q_Romaneio by themselves, so Atualiza
  // never writes to them.
  const auto texto = [&](const char* nome, const char* campo, int largura) {
    auto* t = new ui::DBText(nome, cabecalho);
    t->SetDataSource(&DS_Romaneio);
    t->SetDataField(campo);
    t->SetMinimumTextWidth(largura);
    return t;
  };
  lblRomaneio = texto("lblRomaneio", "SEQUENCIAL_ROMANEIO", 70);
  lblTransportador = texto("lblTransportador", "DESCRICAO_TRANSPORTADOR", 260);
  lblPlaca = texto("lblPlaca", "PLACA_VEICULO", 80);
  // A plain label rather than a bound one: the query returns only a situation code, and Atualiza
  // writes its description here. lblMDFeSituacao works the same way.
  lblSituacaoCarga = new ui::Label("lblSituacaoCarga", "", cabecalho);
  lblSituacaoCarga->setMinimumWidth(220);
  auto* mdfe = new ui::GroupBox("gbMDFe", "MDFe", cabecalho);
  lblMDFeNumero = new ui::DBText("lblMDFeNumero", mdfe);
  lblMDFeNumero->SetDataSource(&DS_Romaneio);
  lblMDFeNumero->SetDataField("MDFE_DESCRICAO_NUMERO");
  lblMDFeNumero->SetMinimumTextWidth(90);
  lblMDFeSituacao = new ui::Label("lblMDFeSituacao", "", mdfe);
  lblMDFeSituacao->setMinimumWidth(110);
  ui::Lay(mdfe, ui::Row({new ui::Label("Label6", "Número:", mdfe), lblMDFeNumero,
                         new ui::Label("Label7", "Situação:", mdfe), lblMDFeSituacao}));
  ui::Lay(
      cabecalho,
      ui::Row({ui::Column({ui::Row({new ui::Label("Label1", "Romaneio:", cabecalho), lblRomaneio,
                                    new ui::Label("Label2", "Transportador:", cabecalho),
                                    lblTransportador, ui::Stretch()}),
                           ui::Row({new ui::Label("Label3", "Placa:", cabecalho), lblPlaca,
                                    new ui::Label("Label4", "Sitação Carga:", cabecalho),
                                    lblSituacaoCarga, ui::Stretch()})}),
               mdfe}));

  cxGridNotasFiscais = new ui::DBGrid("cxGridNotasFiscais", area);
  cxGridNotasFiscais->SetDataSource(&DS_NotasFiscais);
  const char* const kNotas = "Notas Fiscais Emitidas";
  const char* const kMulti = "MultiCTe";
  ui::GridColumn sel = Coluna("colSEL", "SEL", " ", kMulti, 30);
  sel.CheckBox = true;
  sel.Editable = true;
  ui::GridColumn idNota = Coluna("colID_NOTA_FISCAL", "ID_NOTA_FISCAL", "Id", kNotas);
  idNota.Visible = false;
  // Hidden from the user. ImprimeVisualizaDocumento takes the item id from the query's field, not
  // from this column.
  ui::GridColumn idItem = Coluna("colID_ITEM_MULTICTE", "ID_ITEM_MULTICTE", "Item", kMulti);
  idItem.Visible = false;
  cxGridNotasFiscais->SetColumns(
      {Coluna("colMODELO", "MODELO", "Mod.", kNotas, 40),
       Coluna("colESPECIE", "ESPECIE", "Esp", kNotas, 40),
       Coluna("colSERIE", "SERIE", "Série", kNotas, 40),
       Coluna("colNUMERO_DOCUMENTO", "NUMERO_DOCUMENTO", "Documento", kNotas, 80),
       Coluna("colSITUACAO_NOTA", "SITUACAO_NOTA", "Situação", kNotas, 100),
       Coluna("colCODIGO_ENTIDADE_DEST", "CODIGO_ENTIDADE_DEST", "Destinatário", kNotas, 85),
       Coluna("colNOME_DEST", "NOME_DEST", "Razão Social", kNotas, 300),
       Coluna("colSEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO", "Pedido", kNotas, 70), idNota, idItem,
       Coluna("colCTE_INTEGRADO", "CTE_INTEGRADO", "Integrado", kMulti, 70), sel,
       Coluna("colCTE_NUMERO", "CTE_NUMERO", "CTe", kMulti, 70),
       Coluna("colCTE_SITUACAO", "CTE_SITUACAO", "Situação CTe", kMulti, 100)});

  btnSelecionarTodos = new ui::Button("btnSelecionarTodos", "Selecionar Todos", area);
  btnDesmarcarTodos = new ui::Button("btnDesmarcarTodos", "Desmarcar Todos", area);
  btnInverterSelecao = new ui::Button("btnInverterSelecao", "Inverter Seleção", area);
  btnSelecionarTodos->OnClick = [this] { RunAction([this] { MarcaTodos(1); }); };
  btnDesmarcarTodos->OnClick = [this] { RunAction([this] { MarcaTodos(0); }); };
  btnInverterSelecao->OnClick = [this] { RunAction([this] { InverteSelecao(); }); };

  auto* operacoes = new ui::GroupBox("gbOperacoes", "Operações", area);
  btnEnviarNFe = new ui::Button("btnEnviarNFe", "Envia", operacoes);
  btnResolveNFe = new ui::Button("btnResolveNFe", "Resolve", operacoes);
  btnCancelaNFe = new ui::Button("btnCancelaNFe", "Cancela", operacoes);
  btnEnviarNFe->OnClick = [this] { RunAction([this] { btnEnviarNFeClick(); }); };
  btnResolveNFe->OnClick = [this] { RunAction([this] { btnResolveNFeClick(); }); };
  btnCancelaNFe->OnClick = [this] { RunAction([this] { btnCancelaNFeClick(); }); };
  ui::Lay(operacoes, ui::Row({btnEnviarNFe, btnResolveNFe, btnCancelaNFe}));
  // Builds one pair of buttons and hands them back through the reference parameters, so that the
  // members get set. The click lambdas copy cte because they run long after this parameter is
  // gone. The object names come from the caption: "CTe" gives btnVisualizarCTe and btnImprimirCTe.
  const auto documentos = [&](const char* nome, const char* legenda, ui::Button*& visualizar,
                              ui::Button*& imprimir, bool cte) {
    auto* grupo = new ui::GroupBox(nome, legenda, area);
    visualizar = new ui::Button(std::string("btnVisualizar") + legenda, "Visualizar", grupo);
    imprimir = new ui::Button(std::string("btnImprimir") + legenda, "Imprimir", grupo);
    visualizar->OnClick = [this, cte] {
      RunAction([this, cte] { ImprimeVisualizaDocumento(cte, false); });
    };
    imprimir->OnClick = [this, cte] {
      RunAction([this, cte] { ImprimeVisualizaDocumento(cte, true); });
    };
    ui::Lay(grupo, ui::Row({visualizar, imprimir}));
    return grupo;
  };
  auto* grupoCTe = documentos("gbCTe", "CTe", btnVisualizarCTe, btnImprimirCTe, true);
  // The header's group box already has the object name gbMDFe, hence gbMDFe2 here.
  auto* grupoMDFe = documentos("gbMDFe2", "MDFe", btnVisualizarMDFe, btnImprimirMDFe, false);

  auto* progresso = new ui::GroupBox("gbProgresso", "Progresso", area);
  RichProgresso = new QTextEdit(progresso);
  RichProgresso->setObjectName("RichProgresso");
  RichProgresso->setReadOnly(true);
  ui::Lay(progresso, ui::Column({ui::Grow(RichProgresso)}));

  ui::Lay(area,
          ui::Column(
              {cabecalho, ui::Grow(cxGridNotasFiscais),
               ui::Row({btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao, ui::Stretch()}),
               ui::Row({operacoes, grupoCTe, grupoMDFe, ui::Stretch()}), ui::Grow(progresso)}));
  resize(1080, 640);
  BindSingleFormEvents(this);
}

// The controls point to the data sources and queries, which are members. Destroying the controls
// in the destructor's body removes them while those members still exist; left to the base class
// they would go after them.
TF_MultiCTe::~TF_MultiCTe() {
  DestroyControls();
}

// Inside the class the plain name means this method, so the type has to be written with its
// namespace. The log callback captures this, so the returned object must not outlive the form.
multicte::Gerenciador TF_MultiCTe::Gerenciador() {
  return multicte::Gerenciador(conn_, SequencialRomaneio,
                               [this](const std::string& t, Cor cor) { exibirLog(t, cor); });
}

// On failure the refresh runs inside the handler and the original exception then goes on to the
// caller. If Atualiza itself throws there, its exception takes the place of the first one.
void TF_MultiCTe::ComRefresh(const std::function<void()>& operacao) {
  try {
    operacao();
  } catch (...) {
    Atualiza();
    throw;
  }
  Atualiza();
}

void TF_MultiCTe::FormShow() {
  Atualiza();
}

// Reopening the queries discards the ticks set by the user. SEL comes back as the SQL computes it:
// 1 for an invoice in situation P or D, 0 for the others.
void TF_MultiCTe::Atualiza() {
  for (data::Query* q : {&Q_Romaneio, &Q_NotasFiscais}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(SequencialRomaneio));
    q->Open();
  }
  // Changes only the displayed text. AsString still returns the stored code, which the comparison
  // with "A" further down relies on. A null is described as an empty code.
  Q_NotasFiscais.FieldByName("CTE_SITUACAO").OnGetText = [](const data::Field& f,
                                                            std::string& texto, bool) {
    texto = multicte::DescricaoSituacaoCTe(f.IsNull() ? "" : f.AsString());
  };
  // Without a header row the rest is skipped, and the labels, captions and enabled states stay as
  // they were.
  if (Q_Romaneio.IsEmpty()) return;
  const std::string situacao = Q_Romaneio.FieldByName("SITUACAO_CARGA_MULTICTE").AsString();
  const std::string mdfe = Q_Romaneio.FieldByName("MDFE_SITUACAO").AsString();
  lblSituacaoCarga->setText(QString::fromStdString(multicte::DescricaoSituacaoCarga(situacao)));
  lblMDFeSituacao->setText(QString::fromStdString(multicte::DescricaoSituacaoMDFe(mdfe)));
  // The caption doubles as state: btnEnviarNFeClick compares it with "Reenvia" to choose the mode,
  // so the two texts must stay the same in both places.
  btnEnviarNFe->setText(situacao.empty() ? "Envia" : "Reenvia");
  // An empty situation means that none is stored for this load list yet, so there is nothing to
  // resolve or to cancel.
  btnResolveNFe->setEnabled(!situacao.empty());
  btnCancelaNFe->setEnabled(!situacao.empty());
  // The test below reads the current row, so the query is placed on the first one. That row alone,
  // the lowest in the SQL's order by document number, decides both CT-e buttons.
  Q_NotasFiscais.First();
  const bool cte =
      !Q_NotasFiscais.IsEmpty() && Q_NotasFiscais.FieldByName("CTE_SITUACAO").AsString() == "A";
  btnVisualizarCTe->setEnabled(cte);
  btnImprimirCTe->setEnabled(cte);
  btnVisualizarMDFe->setEnabled(mdfe == "A");
  btnImprimirMDFe->setEnabled(mdfe == "A");
}

// Writes through a cursor of its own at the end of the document, so a click or a selection by the
// user in the log does not change where the text lands.
void TF_MultiCTe::exibirLog(const std::string& texto, Cor cor) {
  QTextCursor fim(RichProgresso->document());
  fim.movePosition(QTextCursor::End);
  // The first line goes into the block that an empty document already has; a block is added only
  // from the second line on, so the log does not begin with a blank line.
  if (!RichProgresso->document()->isEmpty()) fim.insertBlock();
  QTextCharFormat formato;
  formato.setForeground(cor == Cor::Vermelho ? QColor(255, 0, 0)
                        : cor == Cor::Verde  ? QColor(0, 128, 0)
                                             : QColor(0, 0, 0));
  formato.setFontWeight(cor == Cor::Preto ? QFont::Normal : QFont::Bold);
  fim.insertText(QString::fromStdString(texto), formato);
  RichProgresso->ensureCursorVisible();
  // Lets the window draw the new line while an operation is still running. Pending user events are
  // delivered here too, so code that logs must allow for other handlers of the form running in
  // between.
  QApplication::processEvents();
}

void TF_MultiCTe::btnEnviarNFeClick() {
  // Repeats the button's enabled state as a condition, so a direct call of this public method
  // obeys the same rule as a click. The resolve, cancel and print methods do likewise.
  if (!btnEnviarNFe->isEnabled()) return;
  // Only a send starts a fresh log; resolving and cancelling add their lines to what is there.
  RichProgresso->clear();
  // Read before the operation starts, because the refresh afterwards may rewrite the caption.
  const bool reenvio = btnEnviarNFe->text() == "Reenvia";
  ComRefresh([&] { Gerenciador().Envia(reenvio); });
}

void TF_MultiCTe::btnResolveNFeClick() {
  if (!btnResolveNFe->isEnabled()) return;
  ComRefresh([&] { Gerenciador().Resolve(); });
}

void TF_MultiCTe::btnCancelaNFeClick() {
  if (!btnCancelaNFe->isEnabled()) return;
  // The dialog stays alive until the method ends, so its text can still be read after it has
  // closed.
  TF_MultiCTeMotivoCancelamento dialogo(this);
  const bool ok = ui::ShowModal(&dialogo) == static_cast<int>(ui::ModalResult::Ok);
  ComRefresh([&] {
    multicte::Gerenciador g = Gerenciador();
    if (ok)
      g.Cancela(dialogo.Motivo(), UsuarioBanco(conn_));
    else
      g.AtualizaSituacaoCarga(g.LeCabecalho().Protocolo);
  });
}

// Calls acao with the query placed on each row in turn. limite counts rows visited, not rows
// changed: 50 visits n = 0 to 49. The default -1 never equals n, which starts at 0 and grows, so
// it means no limit. After success the query stands on the first row again.
void TF_MultiCTe::ParaCadaNota(const std::function<void()>& acao, int limite) {
  Q_NotasFiscais.DisableControls();
  try {
    int n = 0;
    for (Q_NotasFiscais.First(); !Q_NotasFiscais.Eof() && n != limite; Q_NotasFiscais.Next(), ++n)
      acao();
  } catch (...) {
    // The controls must be enabled again on this path too, or the grid would stay cut off from the
    // query after an error.
    Q_NotasFiscais.EnableControls();
    throw;
  }
  Q_NotasFiscais.First();
  Q_NotasFiscais.EnableControls();
}

void TF_MultiCTe::MarcaTodos(int valor) {
  // Reopening drops the earlier ticks, so rows beyond a limit of 50 do not keep what the user had
  // chosen before.
  Q_NotasFiscais.Close();
  Q_NotasFiscais.Open();
  int limite = -1;
  // With 50 rows the question is not asked, with 51 it is. Answering No leaves limite at -1 and
  // the pass below reaches all rows.
  if (valor == 1 && Q_NotasFiscais.RecordCount() > 50 &&
      ui::MessageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção",
                     ui::MsgIcon::Question, ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes) {
    limite = 50;
    // This pass has no limit and must come before the ticking pass, which then has the last word
    // on the first 50 rows. With 60 rows in situation A, rows 1 to 50 end with 1 and rows 51 to 60
    // with 0.
    ParaCadaNota([this] {
      const std::string s = Q_NotasFiscais.FieldByName("SITUACAO").AsString();
      if (s != "A" && s != "T") return;
      Q_NotasFiscais.Edit();
      Q_NotasFiscais.FieldByName("SEL").SetAsInteger(0);
      Q_NotasFiscais.Post();
    });
  }
  ParaCadaNota(
      [this, valor] {
        Q_NotasFiscais.Edit();
        Q_NotasFiscais.FieldByName("SEL").SetAsInteger(valor);
        Q_NotasFiscais.Post();
      },
      limite);
}

// Works on the ticks as they stand, without reopening the query as MarcaTodos does. A 1 becomes 0
// and any other value becomes 1.
void TF_MultiCTe::InverteSelecao() {
  ParaCadaNota([this] {
    Q_NotasFiscais.Edit();
    data::Field& sel = Q_NotasFiscais.FieldByName("SEL");
    sel.SetAsInteger(sel.AsInteger() == 1 ? 0 : 1);
    Q_NotasFiscais.Post();
  });
}

// Counting walks through the query, so the current row is the first one afterwards.
int TF_MultiCTe::QuantidadeSelecionados() {
  int n = 0;
  ParaCadaNota([&] { n += Q_NotasFiscais.FieldByName("SEL").AsInteger() == 1 ? 1 : 0; });
  return n;
}

// A std::exception raised in the try block ends as red lines in the log and does not reach the
// caller. The queries are not reopened afterwards, so the ticks survive and the same selection can
// be shown first and printed next.
void TF_MultiCTe::ImprimeVisualizaDocumento(bool cte, bool imprime) {
  const bool ativo = cte ? (imprime ? btnImprimirCTe : btnVisualizarCTe)->isEnabled()
                         : (imprime ? btnImprimirMDFe : btnVisualizarMDFe)->isEnabled();
  if (!ativo) return;
  try {
    std::string arquivo;
    if (cte) {
      if (QuantidadeSelecionados() == 0)
        throw Exception(
            "Não foi selecionado nenhum CTe para está operação. Por favor selecione ao menos um "
            "CTe");
      std::vector<double> itens;
      // Ticked rows without a CT-e number are left out, so the list can be empty although the
      // count above was not 0. JuntaArquivos then raises its own error, which is logged below.
      ParaCadaNota([&] {
        if (Q_NotasFiscais.FieldByName("SEL").AsInteger() == 1 &&
            Q_NotasFiscais.FieldByName("CTE_NUMERO").AsFloat() > 0)
          itens.push_back(Q_NotasFiscais.FieldByName("ID_ITEM_MULTICTE").AsFloat());
      });
      arquivo = Gerenciador().PDFCTes(itens);
    } else {
      arquivo = Gerenciador().PDFMDFe(Q_Romaneio.FieldByName("ID_ROMANEIO_MULTICTE").AsFloat());
    }
    if (imprime)
      ImprimeArquivo(arquivo);
    else
      AbreArquivo(arquivo);
  } catch (const std::exception& e) {
    exibirLog(" ", Cor::Preto);
    exibirLog(std::string("Erro ao ") + (imprime ? "Imprimir " : "Visualizar ") +
                  (cte ? "CTe" : "MDFe") + ". (\r\n" + e.what() + "\r\n)",
              Cor::Vermelho);
  }
}

// The empty body is enough: a call to this function makes the linker take this object file from a
// static library, and with it kRegistro below, whose construction registers the form.
void VinculaMultiCTe() {}

namespace {

// Opened as the billing list opens it: the ticked load list.
const RegistraForm kRegistro("TF_MultiCTe", {"SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The number is assigned between construction and ShowModal because
                               // FormShow already opens the queries with it.
                               TF_MultiCTe tela(conn);
                               tela.SequencialRomaneio =
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
                               tela.ShowModal();
                             });

}  // namespace

}  // namespace kapro::frete
