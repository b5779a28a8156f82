#include "edoc/abas_mdfe.h"

#include <QBoxLayout>

#include "core/exceptions.h"
#include "edoc/abas_cte.h"
#include "edoc/desvio_botao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

ui::DBGrid* Grade(ui::TabSheet* aba, data::DataSource& fonte) {
  auto* grade = new ui::DBGrid("cxGridDBTVMDFe", aba);
  grade->SetDataSource(&fonte);
  const auto coluna = [](const char* nome, const char* campo, const char* titulo, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("cxGridDBTVMDFe") + nome, campo, titulo);
    c.Width = largura;
    return c;
  };
  ui::GridColumn sel = coluna("SEL", "SEL", " ", 28);
  sel.CheckBox = true;
  ui::GridColumn id = coluna("ID_MDFE", "ID_MDFE", "Id", 60);
  id.Visible = false;
  ui::GridColumn emitenteId = coluna("CODIGO_EMPRESA", "CODIGO_EMPRESA", "Id Emitente", 60);
  emitenteId.Visible = false;
  ui::GridColumn emissao = coluna("DATA_EMISSAO", "DATA_EMISSAO", "Emissão", 80);
  emissao.DisplayFormat = "dd/mm/yyyy";
  ui::GridColumn valor = coluna("VALOR", "TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Carga", 90);
  valor.DisplayFormat = "#,0.00";
  ui::GridColumn documentos = coluna("DOCUMENTOS", "TOTAL_QUANTIDADE_DOC", "Qtde Doc", 60);
  documentos.DisplayFormat = "#,0";
  grade->SetColumns({sel, coluna("Mod", "MODELO_CODIGO_DOCUMENTO", "Mod", 36),
                     coluna("Esp", "ESPECIE", "Esp", 40), coluna("Serie", "SERIE", "Série", 40),
                     coluna("Documento", "NUMERO_MDFE", "Documento", 72), id,
                     coluna("Situacao", "DESCRICAO_SITUACAO", "Situação", 96),
                     coluna("Modo", "MODO", "Modo", 70),
                     coluna("Tipo", "DESCRICAO_TIPO_EMITENTE", "Tipo MDFe", 150), emitenteId,
                     coluna("Emitente", "EMITENTE_RAZAO_SOCIAL", "Emitente", 220),
                     coluna("Placa", "VEICULO1_PLACA", "Placa", 70), emissao, valor,
                     coluna("Usuario", "CRIACAO_USUARIO", "Usuário Criação", 90), documentos});
  grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return grade;
}

// Wraps a shared button for this tab.
void Desvia(ui::Button* botao, const TAbasMDFe& abas, std::function<void()> mdfe) {
  DesviaBotao(
      botao, [&abas] { return abas.abaMDFeAtiva(); }, std::move(mdfe));
}

// `novo` placed right after `referencia` in whichever box of `layout` holds it.
bool InsereDepois(QLayout* layout, QWidget* referencia, QWidget* novo) {
  if (!layout) return false;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(referencia) >= 0) {
    box->insertWidget(box->indexOf(referencia) + 1, novo);
    return true;
  }
  for (int i = 0; i < layout->count(); ++i)
    if (InsereDepois(layout->itemAt(i)->layout(), referencia, novo)) return true;
  return false;
}

}  // namespace

TAbasMDFe::TAbasMDFe(TF_eDoc_Nativo& tela) : mdfe(tela), tela_(tela) {
  // The server-mode form's MDF-e tab stays out of this form: this one takes its place.
  tela.PageControl1->removeTab(tela.PageControl1->indexOf(tela.TF_eDoc::TabSheetMDFe));
  TabSheetMDFe = tela.PageControl1->AddPage("TabSheetMDFe", "MDFe");
  TabSheetMDFe->setVisible(false);
  tela.PageControl1->setTabVisible(tela.PageControl1->indexOf(TabSheetMDFe), false);
  cxGridDBTVMDFe = Grade(TabSheetMDFe, tela.DS_MDFe);
  tela.gradeMDFe = cxGridDBTVMDFe;
  ui::Lay(TabSheetMDFe, ui::Column({ui::Grow(cxGridDBTVMDFe)}));

  btnEncerra = new ui::Button("btnEncerra", "Encerra", tela.Panel1);
  btnInserirCondutor = new ui::Button("btnInserirCondutor", "Inserir Condutor", tela.Panel1);
  InsereDepois(tela.Panel1->layout(), tela.btnCancela, btnInserirCondutor);
  InsereDepois(tela.Panel1->layout(), tela.btnCancela, btnEncerra);
  for (ui::Button* b : {btnEncerra, btnInserirCondutor}) b->setVisible(false);
  const auto protegido = [this](std::function<void()> operacao) {
    return [this, operacao = std::move(operacao)] {
      try {
        operacao();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        tela_.exibirLog(e.what(), kCorVermelho);
      }
    };
  };
  btnEncerra->OnClick = protegido([this] { mdfe.encerrarFacade(); });
  btnInserirCondutor->OnClick = protegido([this] { mdfe.btnInserirCondutorClick(); });

  Desvia(tela.btnEnvia, *this, protegido([this] { mdfe.enviarMDFe(); }));
  Desvia(tela.btnResolve, *this, protegido([this] { mdfe.resolverMDFe(); }));
  Desvia(tela.btnCancela, *this, protegido([this] { mdfe.cancelarMDFeSelecionados(); }));
  Desvia(tela.btnExportaXml, *this, protegido([this] { mdfe.exportarXmlFacadeMDFe(); }));
  Desvia(tela.btnReenviaEmail, *this, protegido([this] { mdfe.reenviarEmailFacadeMDFe(); }));
  Desvia(tela.btnPreview, *this, protegido([this] { mdfe.previewMDFe(); }));
  Desvia(tela.btnAtualiza, *this, protegido([this] { mdfe.atualizarStatusMDFe(); }));
  Desvia(tela.btnSelecionarTodos, *this, [this] { tela_.marcarTodosMDFe(1); });
  Desvia(tela.btnDesmarcarTodos, *this, [this] { tela_.marcarTodosMDFe(0); });
  Desvia(tela.btnInverterSelecao, *this, [this] { tela_.inverterSelecaoMDFe(); });
  Desvia(tela.btnObservacoes, *this, protegido([this] { tela_.btnObservacaoMDFeClick(); }));

  QObject::connect(tela.PageControl1, &QTabWidget::currentChanged, TabSheetMDFe,
                   [this](int) { configurarAbaAtiva(); });

  // The trip grid's scroll and the load-list link bring the manifests of the trip.
  TAbasCTe& cte = tela.abasCTe();
  // The mode list's choice: the MDF-e component's mode on this tab, the CT-e's on its tabs, the
  // NF-e switch elsewhere.
  QObject::disconnect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), nullptr, nullptr);
  QObject::connect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), TabSheetMDFe,
                   [this, &cte](int) {
                     if (abaMDFeAtiva())
                       mdfe.alterarModoMDFe(tela_.formaEmissaoMDFe().descricao);
                     else if (cte.abaCTeAtiva())
                       cte.cte.alterarModoCTe(cte.cte.formaEmissao().descricao);
                     else
                       tela_.comboModoCloseUp();
                   });
  viagemAntes_ = cte.cte.Q_Viagem.AfterScroll;
  cte.cte.Q_Viagem.AfterScroll = [this](data::DataSet& viagens) {
    if (viagemAntes_) viagemAntes_(viagens);
    if (tela_.PageControl1->isTabVisible(tela_.PageControl1->indexOf(tela_.TabSheetRomaneio)))
      return;
    if (!viagens.Active() || viagens.IsEmpty()) return;
    if (mdfe.Q_ViagemAfterScroll(viagens.FieldByName("ID_CTE_VIAGEM").AsFloat()))
      mostrarAbaViagem(true);
  };
  romaneioAntes_ = tela.Q_Romaneio.AfterScroll;
  tela.Q_Romaneio.AfterScroll = [this, &cte](data::DataSet& romaneios) {
    if (romaneioAntes_) romaneioAntes_(romaneios);
    if (!romaneios.Active() || romaneios.IsEmpty() || !cte.cte.ServeRomaneio) return;
    mostrarAbaViagem(mdfe.verificaViagemMDFe(cte.cte.v_sequencial_romaneio_viagem,
                                             cte.cte.v_id_viagem_romaneio));
  };
}

TAbasMDFe::~TAbasMDFe() {
  tela_.Q_Romaneio.AfterScroll = romaneioAntes_;
  tela_.abasCTe().cte.Q_Viagem.AfterScroll = viagemAntes_;
  // The grid observes the listing: it goes first.
  delete cxGridDBTVMDFe;
}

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
  tela_.GroupBoxMotivoContingencia->setVisible(spd.ModoOperacao != edoc::TModoOperacao::moNormal);
  if (spd.Ambiente == 0)
    tela_.lblAmbiente->setText("Produção");
  else if (spd.Ambiente == 1)
    tela_.lblAmbiente->setText("Homologação");
  tela_.habilitaBotoes(true, false);
  tela_.btnPreview->setEnabled(true);
}

bool TAbasMDFe::PreparaMDFe() {
  ui::PageControl* paginas = tela_.PageControl1;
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
