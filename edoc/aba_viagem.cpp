/*
 * Runs the trip tab and the operations on its marked CT-e. One listing, Q_Viagem, serves two
 * sources by swapping its SQL: the trips the caller put under key 14, or the trips of the load
 * list under the cursor. v_sequencial_romaneio_viagem tells them apart, 0 standing for the
 * caller's trips. Scrolling load lists fills the tab through verificaViagemRomaneio and
 * habilitaEdoc_Nfe_Cte, while a change of tab re-targets the manager and its mode list. The
 * operations copy the marks to key 1, check them, and then reverse billing or open the observation
 * dialog.
 */
#include "edoc/aba_viagem.h"
#include "edoc/dialogos_edoc.h"

#include <QStandardItemModel>
#include <algorithm>
#include <vector>

#include "core/exceptions.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/abas_cte.h"
#include "edoc/gerenciador_cte.h"
#include "edoc/texto_edoc.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/regras_avisos.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// What the checks read of the selected CT-e: the situation, the third party's import and the
// billed order of an invoice the CT-e carries.
const char* const kSqlSelecionado =
    "SELECT C.ID_CTE, C.NUMERO_DOCUMENTO, C.SERIE, C.SITUACAO, C.FORMA_EMISSAO, C.CODIGO_EMPRESA, "
    "C.EMITENTE_ID_ENTIDADE, NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO, (SELECT "
    "MAX(NVL(NS.SEQUENCIAL_PEDIDO_FATURADO, 0)) FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.ID_CTE = "
    "C.ID_CTE) SEQUENCIAL_PEDIDO_FATURADO FROM KAPRO_FIS.CTE C WHERE C.ID_CTE IN (SELECT NUMERO "
    "FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) ORDER BY C.NUMERO_DOCUMENTO";

using edoc::Aviso;

// The CPF/CNPJ (digits) of the company that issued the listing's current CT-e.
std::string CnpjEmitente(db::Connection& conn, data::Query& lista) {
  // Falls back to an empty string when the company has no row or no number; configurarManager then
  // receives that empty text.
  const Variant cnpj = conn.SelectValue(
      "SELECT KAPRO.SO_NUMERO(CGC) FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
      {lista.FieldByName("CODIGO_EMPRESA").Value()});
  return cnpj.IsNullOrEmpty() ? std::string() : cnpj.AsString();
}

void Mostra(std::initializer_list<QWidget*> botoes, bool visivel) {
  for (QWidget* w : botoes) w->setVisible(visivel);
}

}  // namespace

// Keeps references to the window and to the caller's listing, so both must outlive this object.
// Q_CTeSelecionado and Q_Observacoes stay closed until a button needs them.
OperacoesViagem::OperacoesViagem(TF_eDoc& tela, data::Query& viagem)
    : Q_CTeSelecionado(&tela.conn_), Q_Observacoes(&tela.conn_), tela_(tela), viagem_(viagem) {
  Q_CTeSelecionado.SQL.SetText(kSqlSelecionado);
  Q_Observacoes.SQL.SetText(
      "SELECT 'ct' TIPO, C.ID_CTE, C.OBSERVACAO OBSERVACOES FROM KAPRO_FIS.CTE C WHERE C.ID_CTE = "
      ":ID_CTE");
  Q_Observacoes.SetCachedUpdates(true);
  DS_Observacoes.SetDataSet(&Q_Observacoes);
}

OperacoesViagem::~OperacoesViagem() {
  Q_Observacoes.Close();
}

// operacoes holds a reference to Q_Viagem, which is declared ahead of it in the class and is
// therefore built before it and destroyed after it. Keep that order when adding members.
TAbaViagem::TAbaViagem(TF_eDoc& tela)
    : Q_Viagem(&tela.conn_),
      Q_VerificaFat_NFe_CTe(&tela.conn_),
      operacoes(tela, Q_Viagem),
      tela_(tela) {
  Q_Viagem.SQL.SetText(edoc::SqlViagem());
  Q_Viagem.SetCachedUpdates(true);
  Q_Viagem.AfterOpen = [this](data::DataSet& q) { Q_ViagemAfterOpen(q); };
  Q_Viagem.AfterScroll = [this](data::DataSet&) { Q_ViagemAfterScroll(); };
  Q_VerificaFat_NFe_CTe.SQL.SetText(edoc::SqlViagensRomaneio());
  DS_Viagem.SetDataSet(&Q_Viagem);

  TabSheetViagem = tela.PageControl1->AddPage("TabSheetViagem", "Viagem");
  // The page exists from the start but stays hidden until PreparaViagem or habilitaEdoc_Nfe_Cte
  // has something to show on it.
  TabSheetViagem->setVisible(false);
  tela.PageControl1->setTabVisible(tela.PageControl1->indexOf(TabSheetViagem), false);
  DBTVViagem = GradeViagem("DBTVViagem", TabSheetViagem, DS_Viagem);
  btnDesfazerFaturamentoCTe =
      new ui::Button("btnDesfazerFaturamentoCTe", "Desfazer Manifestação", TabSheetViagem);
  btnObservacoesViagem = new ui::Button("btnObservacoesViagem", "Observações", TabSheetViagem);
  btnDesfazerFaturamentoCTe->OnClick = [this] { btnDesfazerFaturamentoCTeClick(); };
  btnObservacoesViagem->OnClick = [this] { btnObservacoesViagemClick(); };
  ui::Lay(TabSheetViagem,
          ui::Column({ui::Grow(DBTVViagem),
                      ui::Row({ui::Stretch(), btnDesfazerFaturamentoCTe, btnObservacoesViagem})}));

  // The query belongs to the window while the handler captures this object, which is why the
  // destructor takes the handler off again.
  tela.Q_Romaneio.AfterScroll = [this](data::DataSet&) { Q_RomaneioAfterScroll(); };
  QObject::connect(tela.PageControl1, &QTabWidget::currentChanged, tela.PageControl1,
                   [this](int) { atualizarAbaAtiva(); });
}

TAbaViagem::~TAbaViagem() {
  tela_.Q_Romaneio.AfterScroll = nullptr;
  // Its parent is the tab page, which belongs to the window's page control, so the grid would
  // otherwise outlast the listing and data source held here.
  delete DBTVViagem;  // it observes the listing
  Q_Viagem.Close();
}

// Both tests are needed: being the page control's active page does not count while the tab itself
// is hidden.
bool TAbaViagem::ativa() const {
  ui::PageControl* paginas = tela_.PageControl1;
  return paginas->isTabVisible(paginas->indexOf(TabSheetViagem)) &&
         paginas->ActivePage() == TabSheetViagem;
}

void TAbaViagem::Q_ViagemAfterOpen(data::DataSet& q) {
  for (const char* campo : {"VALOR_TOTAL_CARGA", "VALOR_PRESTACAO_SERVICO_TOTAL"})
    q.FieldByName(campo).DisplayFormat = "#,0.00";
}

// The tabs are arranged before the listing is opened, because Q_ViagemAfterScroll does nothing
// while the load-list tab is visible and the first trip's manifests would then not be followed.
bool TAbaViagem::PreparaViagem() {
  ui::PageControl* paginas = tela_.PageControl1;
  for (int i = 0; i < paginas->count(); ++i) paginas->setTabVisible(i, false);
  paginas->setTabVisible(paginas->indexOf(TabSheetViagem), true);
  TabSheetViagem->setVisible(true);
  paginas->SetActivePage(TabSheetViagem);
  // The tab's own reversal and observation buttons stand for the invoices' ones.
  Mostra({tela_.btnExportaRomaneioExcel, tela_.BtnCertificados, tela_.btnComprovantePy,
          tela_.btnDesfazer, tela_.btnObservacoes},
         false);
  Mostra({tela_.btnDocumentos, tela_.Panel1}, true);
  tela_.LblDanfeDacte->setText("DACTE");
  tela_.LblDanfeDacte->setVisible(true);
  // The trips of key 14, also after a load list was followed; the first one's manifests shown.
  v_sequencial_romaneio_viagem = 0;
  // Cleared before the listing opens, so that the first trip is not mistaken for one already
  // followed.
  tela_.v_sequencial_viagem_selecionada = 0;
  Q_Viagem.Close();
  // The text may still be the load-list version that habilitaEdoc_Nfe_Cte puts in, and activating
  // the tab above can itself run that method through atualizarAbaAtiva. This point comes after
  // both and settles the source.
  if (Q_Viagem.SQL.Text() != edoc::SqlViagem()) Q_Viagem.SQL.SetText(edoc::SqlViagem());
  Q_Viagem.Open();
  if (Q_Viagem.IsEmpty()) {
    Aviso("Nenhum documento eletrônico a ser gerenciado");
    return false;
  }
  // Must come before the reads of Q_Parametros below, since configurarManager reopens those
  // parameters for the issuer it is given.
  tela_.configurarManager(CnpjEmitente(tela_.conn_, Q_Viagem));
  tela_.VerificaVencimentoCertificado("cte");
  tela_.carregarMotivosContingencia(
      tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").IsNull()
          ? std::string()
          : tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").AsString());
  tela_.carregarModosCTe();
  return true;
}

void TAbaViagem::gerenciarViagem() {
  if (PreparaViagem()) tela_.ShowModal();
}

// Remembers the load list before doing the work, so a repeated scroll event on the same row ends
// at the comparison. Going from 40 to 41 runs the lookups once, and reopening the list on 41 runs
// nothing.
void TAbaViagem::Q_RomaneioAfterScroll() {
  data::Query& romaneios = tela_.Q_Romaneio;
  if (!romaneios.Active() || romaneios.IsEmpty()) return;
  const int romaneio = romaneios.FieldByName("SEQUENCIAL_ROMANEIO").AsInteger();
  if (romaneio == v_sequencial_romaneio_selecionado) return;
  v_sequencial_romaneio_selecionado = romaneio;
  verificaViagemRomaneio(romaneio);
  tela_.verificaMDFeViagem(romaneio, 0);
}

void TAbaViagem::Q_ViagemAfterScroll() {
  ui::PageControl* paginas = tela_.PageControl1;
  // While load lists are on show, the manifests follow the load list through verificaMDFeViagem,
  // so the trip under the cursor must not redirect them.
  if (paginas->isTabVisible(paginas->indexOf(tela_.TabSheetRomaneio))) return;
  if (!Q_Viagem.Active() || Q_Viagem.IsEmpty()) return;
  tela_.seguirViagemMDFe(Q_Viagem.FieldByName("ID_CTE_VIAGEM").AsFloat());
}

void TAbaViagem::verificaViagemRomaneio(int sequencial_romaneio) {
  Q_VerificaFat_NFe_CTe.Close();
  Q_VerificaFat_NFe_CTe.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(sequencial_romaneio));
  Q_VerificaFat_NFe_CTe.Open();
  if (Q_VerificaFat_NFe_CTe.IsEmpty()) return;
  // A load list can have several trips. The first one's id is kept here, while
  // habilitaEdoc_Nfe_Cte lists the CT-e for the load list as a whole.
  v_id_viagem_romaneio = Q_VerificaFat_NFe_CTe.FieldByName("ID_CTE_VIAGEM").AsFloat();
  v_sequencial_romaneio_viagem = sequencial_romaneio;
  habilitaEdoc_Nfe_Cte(sequencial_romaneio);
}

// The SQL is exchanged before the parameter is set, because SEQUENCIAL_ROMANEIO belongs to the
// load-list text. The text is left alone when it is already the right one.
void TAbaViagem::habilitaEdoc_Nfe_Cte(int sequencial_romaneio) {
  Q_Viagem.Close();
  if (Q_Viagem.SQL.Text() != edoc::SqlViagemRomaneio())
    Q_Viagem.SQL.SetText(edoc::SqlViagemRomaneio());
  Q_Viagem.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(sequencial_romaneio));
  Q_Viagem.Open();
  if (Q_Viagem.IsEmpty()) return;
  ui::PageControl* paginas = tela_.PageControl1;
  paginas->setTabVisible(paginas->indexOf(TabSheetViagem), true);
  TabSheetViagem->setVisible(true);
}

// Takes the manifest tab first, then the trip tab, then the load-list tab. Hiding and activating
// pages in code can raise the same signal as a click, so this must cope with listings that are
// still closed or empty.
void TAbaViagem::atualizarAbaAtiva() {
  ui::PageControl* paginas = tela_.PageControl1;
  // The manifests shown beside the trip or load-list tab: the listing reopened, the manager on
  // its first issuer, and the service status.
  if (paginas->ActivePage() == tela_.TabSheetMDFe &&
      (paginas->isTabVisible(paginas->indexOf(TabSheetViagem)) ||
       paginas->isTabVisible(paginas->indexOf(tela_.TabSheetRomaneio)))) {
    tela_.Q_MDFe.Close();
    tela_.Q_MDFe.Open();
    // Without a configured manager there is nothing to ask the service with, so the status query
    // is skipped.
    if (!tela_.configurarAbaMDFe()) return;
    try {
      tela_.consultarStatusServicoMDFe();
    } catch (const std::exception& e) {
      tela_.exibirLog(e.what(), kCorVermelho);
    }
    return;
  }
  // Only the trip or manifest tab beside another one makes a change of tab.
  const bool viagem = paginas->isTabVisible(paginas->indexOf(TabSheetViagem));
  if (!viagem && !paginas->isTabVisible(paginas->indexOf(tela_.TabSheetMDFe))) return;
  ui::TabSheet* aba = paginas->ActivePage();
  if (aba == TabSheetViagem && viagem) {
    // A trip listing that came from a load list is reopened for it; with 0, the listing
    // PreparaViagem opened is used as it stands.
    if (v_sequencial_romaneio_viagem != 0) habilitaEdoc_Nfe_Cte(v_sequencial_romaneio_viagem);
    if (!Q_Viagem.Active() || Q_Viagem.IsEmpty()) return;
    Mostra({tela_.btnComprovante, tela_.btnComprovantePy, tela_.BtnCertificados, tela_.btnDesfazer,
            tela_.btnObservacoes},
           false);
    Mostra({tela_.btnDocumentos, tela_.btnPreview, tela_.btnExportaXml, tela_.btnInutiliza}, true);
    tela_.LblDanfeDacte->setText("DACTE");
    tela_.configurarManager(CnpjEmitente(tela_.conn_, Q_Viagem));
    tela_.carregarModosCTe();
    // A service that does not answer must not block the change of tab, so the error goes to the
    // log in red and the refresh button is enabled.
    try {
      tela_.consultarStatusCTe();
    } catch (const std::exception& e) {
      // The status is asked again by hand.
      tela_.exibirLog(e.what(), kCorVermelho);
      tela_.btnAtualiza->setEnabled(true);
    }
  } else if (aba == tela_.TabSheetRomaneio) {
    Mostra({tela_.btnComprovante, tela_.btnComprovantePy, tela_.btnDocumentos, tela_.btnPreview,
            tela_.btnExportaXml, tela_.btnInutiliza, tela_.btnDesfazer, tela_.btnObservacoes},
           true);
    tela_.BtnCertificados->setVisible(false);
    tela_.LblDanfeDacte->setText("DANFE");
    tela_.configurarManager();
    carregarModosRomaneio();
  }
}

void TAbaViagem::carregarModosRomaneio() {
  // configurarManager reopened the parameters for the company of the active list.
  ui::ComboBox* modos = tela_.comboModo;
  // The order matters: item(1) below is "FS-DA", and the third entry shows whatever the company's
  // SVC parameter holds. A disallowed FS-DA stays in the list but cannot be chosen.
  modos->SetItems({"Normal", "FS-DA", tela_.Q_Parametros.FieldByName("SVC").AsString(), "EPEC"});
  modos->SetItemIndex(0);
  if (auto* modelo = qobject_cast<QStandardItemModel*>(modos->model()))
    modelo->item(1)->setEnabled(tela_.PermiteContingenciaFSDA());
}

// Returns the member query itself, so a later call reopens it under any reference still held. Key
// 1 has to be filled before Open, as the query's IN clause reads it at that moment.
data::Query& OperacoesViagem::selecionarCTe() {
  LimpaClausulaIn(tela_.conn_, 1);
  edoc::marcarSelecaoCTe(tela_.conn_, viagem_);
  Q_CTeSelecionado.Close();
  Q_CTeSelecionado.Open();
  return Q_CTeSelecionado;
}

// A CT-e is refused when it fails all three conditions at once. Situation "A", not imported and
// billed order 0 stops the operation; the same CT-e with billed order 512 passes. The cursor is
// put back on the first row either way.
void OperacoesViagem::verificaSelecaoFaturamento(data::Query& q) {
  if (q.IsEmpty()) {
    Aviso("Selecione um CTe para prosseguir!");
    Abort();
  }
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("SITUACAO").AsString() != "D" &&
        q.FieldByName("CTE_IMPORTADO_TERCEIRO").AsFloat() != 1 &&
        q.FieldByName("SEQUENCIAL_PEDIDO_FATURADO").AsFloat() <= 0) {
      q.First();
      Aviso("Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!");
      Abort();
    }
  q.First();
}

// An EAbort from the permission or selection check ends the click quietly, the user having been
// told already in the selection's case. Other exceptions go on to the caller.
void OperacoesViagem::btnDesfazerFaturamentoCTeClick(bool porRomaneio) {
  try {
    VerificaPermissaoManifestarCTe(tela_.conn_);
    verificaSelecaoFaturamento(selecionarCTe());
  } catch (const EAbort&) {
    return;
  }
  if (ui::MessageDlg("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  tela_.habilitaBotoes(false, false);
  // The marks are read before the first reversal; the listing is reopened with them after.
  std::vector<std::pair<double, double>> marcados;
  for (viagem_.First(); !viagem_.Eof(); viagem_.Next())
    if (viagem_.FieldByName("SEL").AsString() == "1")
      marcados.emplace_back(viagem_.FieldByName("ID_CTE_VIAGEM").AsFloat(),
                            viagem_.FieldByName("ID_CTE").AsFloat());
  // Reopening loses the marks, so they are set again by comparing ID_CTE with the saved pairs. A
  // CT-e that has left the listing simply finds no row. Both outcomes of the loop run this, which
  // also gives the buttons back.
  const auto restaura = [this, &marcados] {
    viagem_.Close();
    viagem_.Open();
    for (viagem_.First(); !viagem_.Eof(); viagem_.Next()) {
      const double id = viagem_.FieldByName("ID_CTE").AsFloat();
      const bool marcado = std::any_of(marcados.begin(), marcados.end(),
                                       [id](const auto& m) { return m.second == id; });
      viagem_.Edit();
      viagem_.FieldByName("SEL").SetValue(Variant(marcado ? 1 : 0));
      viagem_.Post();
    }
    viagem_.First();
    tela_.habilitaBotoes(true, false);
  };
  try {
    // Each CT-e commits on its own: if the third of five fails, the first two stay reversed, the
    // third is rolled back and the last two are not tried.
    for (const auto& [viagem, cte] : marcados) desfaturarCTe(viagem, cte, porRomaneio);
  } catch (...) {
    restaura();
    throw;
  }
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  restaura();
}

// For a load list the procedure receives a fixed 0 and the CT-e id, and IdViagem goes unused. The
// exception is thrown again after the rollback so that the loop over the marked CT-e stops.
void OperacoesViagem::desfaturarCTe(double IdViagem, double IdCte, bool porRomaneio) {
  db::Connection& conn = tela_.conn_;
  conn.StartTransaction();
  try {
    if (porRomaneio)
      conn.ExecSQL("BEGIN KAPRO_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO(0, :ID); END;",
                   {Variant(IdCte)});
    else
      conn.ExecSQL("BEGIN KAPRO_FIS.PKG_CTE.DESFATURAR_CTE(:V, :ID); END;",
                   {Variant(IdViagem), Variant(IdCte)});
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
}

// Stricter than the billing check: a single marked CT-e outside situation "D" refuses the whole
// selection, although the dialog opens just the first one.
void OperacoesViagem::verificaSelecaoObservacoesCTe(data::Query& Selecao) {
  if (Selecao.IsEmpty()) {
    Aviso("Selecione um conhecimento para prosseguir!");
    Abort();
  }
  for (Selecao.First(); !Selecao.Eof(); Selecao.Next())
    if (Selecao.FieldByName("SITUACAO").AsString() != "D") {
      Selecao.First();
      Aviso("Somente é permitido alterar observações de conhecimento de transporte em digitaçao!");
      Abort();
    }
  Selecao.First();
}

void OperacoesViagem::btnObservacoesViagemClick() {
  data::Query& selecao = selecionarCTe();
  try {
    verificaSelecaoObservacoesCTe(selecao);
  } catch (const EAbort&) {
    return;
  }
  Q_Observacoes.Close();
  // The check left the cursor on the first row, so this is the first marked CT-e by document
  // number.
  Q_Observacoes.ParamByName("ID_CTE").SetValue(selecao.FieldByName("ID_CTE").Value());
  Q_Observacoes.Open();
  TF_eDocObservacao dialogo(&tela_);
  dialogo.prc_set_situacaoDocumento(selecao.FieldByName("SITUACAO").AsString());
  dialogo.prc_set_tipoObservacao(Q_Observacoes.FieldByName("TIPO").AsString());
  dialogo.prc_set_database(tela_.conn_);
  dialogo.prc_set_dsObservacoes(DS_Observacoes);
  dialogo.prc_set_telaEdoc(tela_);
  dialogo.ShowModal();
}

void TAbaViagem::btnDesfazerFaturamentoCTeClick() {
  // Q_VerificaFat_NFe_CTe is opened by verificaViagemRomaneio, so an open query with rows is taken
  // as the sign that the listing came from a load list.
  operacoes.btnDesfazerFaturamentoCTeClick(Q_VerificaFat_NFe_CTe.Active() &&
                                           !Q_VerificaFat_NFe_CTe.IsEmpty());
}

namespace {

// The company's manager on its trip tab over the trips VIAGEM (ids joined by ",").
const RegistraForm kRegistroViagem("TF_eDoc_Viagem", {"CODIGO_EMPRESA", "VIAGEM"},
                                   [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                     IImplementsEdoc* tela = nullptr;
                                     obterTelaEdoc(0, tela, conn,
                                                   ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
                                     // Key 14 is emptied and filled before gerenciarViagem, which
                                     // opens the listing on it. Blank pieces are skipped because
                                     // std::stod throws on them: "12, ,15" inserts 12 and 15.
                                     LimpaClausulaIn(conn, 14);
                                     const auto viagens = argumentos.find("VIAGEM");
                                     if (viagens != argumentos.end())
                                       for (const std::string& id :
                                            edoc::Campos(viagens->second, ","))
                                         if (!edoc::Trim(id).empty())
                                           InsereClausulaIn(conn, 14, Variant(std::stod(id)));
                                     tela->gerenciarViagem();
                                   });

}  // namespace

}  // namespace kapro
