/*
 * Hooks the MDF-e commands into the shared manager form and sets the form up for manifests. The
 * constructor wraps the shared buttons with a test of the active tab, takes over the mode list and
 * chains itself onto the scroll events of the trip and load-list queries; the destructor gives
 * those two events back. Opening the manager goes through PreparaMDFe, which lists the manifests,
 * reloads the company parameters and then calls ConfiguraBotoes, the same routine a tab change
 * uses. The form, its queries and its CT-e tabs are shared state that has to outlive this object.
 */
#include "edoc/abas_mdfe.h"

#include "core/exceptions.h"
#include "edoc/abas_cte.h"
#include "edoc/desvio_botao.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// Wraps a shared button for this tab.
void Desvia(ui::Button* botao, const TAbasMDFe& abas, std::function<void()> mdfe) {
  // The tab test is handed over as a function because the active tab changes after the wiring is
  // done. It holds abas by reference, so abas must exist for as long as the button can be clicked.
  DesviaBotao(
      botao, [&abas] { return abas.abaMDFeAtiva(); }, std::move(mdfe));
}

}  // namespace

TAbasMDFe::TAbasMDFe(TF_eDoc_Nativo& tela)
    : mdfe(tela),
      TabSheetMDFe(tela.TabSheetMDFe),
      cxGridDBTVMDFe(tela.cxGridDBTVMDFe),
      btnEncerra(tela.btnEncerra),
      btnInserirCondutor(tela.btnInserirCondutor),
      tela_(tela) {
  // The manager's MDF-e page, grid, marks, observations, status, mode and driver serve this
  // manager too; closing and the operations below go through the MDF-e component.
  const auto protegido = [this](std::function<void()> operacao) {
    // Wraps a command so that no standard exception leaves a button's handler. The returned
    // function owns the command by move, since it is called long after the constructor has ended.
    return [this, operacao = std::move(operacao)] {
      // EAbort ends the command silently; other standard exceptions show their message in the
      // form's log in red.
      try {
        operacao();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        tela_.exibirLog(e.what(), kCorVermelho);
      }
    };
  };
  // Closing is assigned directly, without the tab test used for the shared buttons below.
  btnEncerra->OnClick = protegido([this] { mdfe.encerrarFacade(); });

  Desvia(tela.btnEnvia, *this, protegido([this] { mdfe.enviarMDFe(); }));
  Desvia(tela.btnResolve, *this, protegido([this] { mdfe.resolverMDFe(); }));
  Desvia(tela.btnCancela, *this, protegido([this] { mdfe.cancelarMDFeSelecionados(); }));
  Desvia(tela.btnExportaXml, *this, protegido([this] { mdfe.exportarXmlFacadeMDFe(); }));
  Desvia(tela.btnReenviaEmail, *this, protegido([this] { mdfe.reenviarEmailFacadeMDFe(); }));
  Desvia(tela.btnPreview, *this, protegido([this] { mdfe.previewMDFe(); }));

  QObject::connect(tela.PageControl1, &QTabWidget::currentChanged, TabSheetMDFe,
                   [this](int) { configurarAbaAtiva(); });

  // The trip grid's scroll and the load-list link bring the manifests of the trip.
  TAbasCTe& cte = tela.abasCTe();
  // The mode list's choice: the CT-e's on its tabs, the manager's (MDF-e or NF-e) elsewhere.
  QObject::disconnect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), nullptr, nullptr);
  // The earlier receivers of this signal were disconnected just above; otherwise one choice in the
  // list would run both the old handler and this one.
  QObject::connect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), TabSheetMDFe,
                   [this, &cte](int) {
                     if (cte.abaCTeAtiva())
                       cte.cte.alterarModoCTe(cte.cte.formaEmissao().descricao);
                     else
                       tela_.comboModoCloseUp();
                   });
  // The former handler is kept and called first, so the hook adds to the CT-e side's behaviour
  // instead of replacing it.
  viagemAntes_ = cte.cte.Q_Viagem.AfterScroll;
  cte.cte.Q_Viagem.AfterScroll = [this](data::DataSet& viagens) {
    if (viagemAntes_) viagemAntes_(viagens);
    // While the load-list tab is visible, the load-list hook below looks for the manifests, so the
    // trip's scroll leaves them alone.
    if (tela_.PageControl1->isTabVisible(tela_.PageControl1->indexOf(tela_.TabSheetRomaneio)))
      return;
    if (!viagens.Active() || viagens.IsEmpty()) return;
    tela_.seguirViagemMDFe(viagens.FieldByName("ID_CTE_VIAGEM").AsFloat());
  };
  // The earlier handler must run first: the lookup below uses the trip values held by the CT-e
  // component, not fields of the scrolled row.
  romaneioAntes_ = tela.Q_Romaneio.AfterScroll;
  tela.Q_Romaneio.AfterScroll = [this, &cte](data::DataSet& romaneios) {
    if (romaneioAntes_) romaneioAntes_(romaneios);
    if (!romaneios.Active() || romaneios.IsEmpty() || !cte.cte.ServeRomaneio) return;
    // The answer of the lookup is used directly as the tab's visibility, so moving to a load list
    // without manifests hides the tab again.
    mostrarAbaViagem(tela_.verificaMDFeViagem(cte.cte.v_sequencial_romaneio_viagem,
                                              static_cast<int>(cte.cte.v_id_viagem_romaneio)));
  };
}

// The hooks capture this object and would dangle if left in place. The form and its CT-e tabs must
// still exist here, and a handler put on these events after the constructor is lost.
TAbasMDFe::~TAbasMDFe() {
  tela_.Q_Romaneio.AfterScroll = romaneioAntes_;
  tela_.abasCTe().cte.Q_Viagem.AfterScroll = viagemAntes_;
}

void TF_eDoc_Nativo::consultarStatusServicoMDFe() {
  abasMDFe().mdfe.atualizarStatusMDFe();
}

void TF_eDoc_Nativo::alterarModoMDFe(const std::string& modo) {
  abasMDFe().mdfe.alterarModoMDFe(modo);
}

// Both tests are needed, as the tab can be visible beside the trip or load-list tab while another
// page is showing.
bool TAbasMDFe::abaMDFeAtiva() const {
  ui::PageControl* paginas = tela_.PageControl1;
  return paginas->isTabVisible(paginas->indexOf(TabSheetMDFe)) &&
         paginas->ActivePage() == TabSheetMDFe;
}

void TAbasMDFe::mostrarAbaViagem(bool visivel) {
  tela_.PageControl1->setTabVisible(tela_.PageControl1->indexOf(TabSheetMDFe), visivel);
}

void TAbasMDFe::ConfiguraBotoes() {
  tela_.Panel1->setVisible(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnEncerra, tela_.btnPreview, tela_.btnExportaXml})
    w->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           btnInserirCondutor, tela_.btnComprovantePy, tela_.btnInutiliza, tela_.btnDocumentos,
           tela_.btnTermoCompromisso, tela_.BtnCertificados, tela_.btnExportaRomaneioExcel})
    w->setVisible(false);
  tela_.LblDanfeDacte->setText("DAMDFE");
  tela_.LblDanfeDacte->setVisible(true);
  mdfe.carregarModosMDFe();
  mdfe.statusServicoMDFe();
  edoc::TspdMDFe& spd = *tela_.spdMDFe;
  // The mode is read only after the mode list has been loaded. Any mode other than normal shows
  // the reason box.
  tela_.GroupBoxMotivoContingencia->setVisible(spd.ModoOperacao != edoc::TModoOperacao::moNormal);
  tela_.lblAmbiente->setText(QString::fromStdString(edoc::DescricaoAmbiente(spd)));
  tela_.habilitaBotoes(true, false);
  // Set after habilitaBotoes so that preview ends up enabled whatever that call decided.
  tela_.btnPreview->setEnabled(true);
}

bool TAbasMDFe::PreparaMDFe() {
  ui::PageControl* paginas = tela_.PageControl1;
  // All tabs are hidden before the single one is shown, so the tabs of an earlier use do not stay
  // beside it. This layout remains even when the method returns false.
  for (int i = 0; i < paginas->count(); ++i) paginas->setTabVisible(i, false);
  paginas->setTabVisible(paginas->indexOf(TabSheetMDFe), true);
  TabSheetMDFe->setVisible(true);
  paginas->SetActivePage(TabSheetMDFe);
  tela_.Panel4->setVisible(true);
  tela_.btnDesfazer->setVisible(false);
  tela_.abrirListagemMDFe();
  if (mdfe.Q_MDFe.IsEmpty()) {
    ui::MessageDlg("Nenhum documento eletrônico (Próprio) a ser gerenciado",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return false;
  }
  // The company comes from the listing's current row, so the parameters loaded next are those of
  // that manifest's company. This needs a row, hence the empty check before it.
  const double empresa = mdfe.Q_MDFe.FieldByName("CODIGO_EMPRESA").AsFloat();
  tela_.Q_Parametros.Close();
  tela_.Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  tela_.Q_Parametros.Open();
  tela_.VerificaVencimentoCertificado("mdfe");
  tela_.carregarMotivosContingencia(
      tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").IsNull()
          ? std::string()
          : tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").AsString());
  ConfiguraBotoes();
  return true;
}

void TAbasMDFe::gerenciarMDFe() {
  if (PreparaMDFe()) tela_.ShowModal();
}

void TAbasMDFe::configurarAbaAtiva() {
  if (tela_.PageControl1->ActivePage() == TabSheetMDFe) {
    ConfiguraBotoes();
    return;
  }
  // The other tabs set their own buttons and modes; the manifests' buttons go.
  for (ui::Button* b : {btnEncerra, btnInserirCondutor}) b->setVisible(false);
}

}  // namespace kapro
