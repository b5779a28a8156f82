/*
 * Adds the CT-e and trip tabs to the native manager and shares the window's existing buttons
 * between them and the NF-e side. Each shared button is wrapped with a test, abaCTeAtiva, and a
 * CT-e action that works on the listing documentoAtivo returns. The tabs are reached in two ways:
 * Prepara opens one alone for the caller's documents, or scrolling load lists shows the trip tab
 * beside them. The component cte owns both listings, and viagem works on its trip listing for
 * reversals and observations.
 */
#include "edoc/abas_cte.h"

#include <QBoxLayout>

#include "core/exceptions.h"
#include "edoc/desvio_botao.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Builds either grid from one column list, prefixing each column's name with the grid's name, as
// in "cxGridDBTViagemSEL". The CT-e grid has 16 columns; the trip grid has 17, with the trip id
// placed after the document number.
ui::DBGrid* Grade(const char* nome, ui::TabSheet* aba, data::DataSource& fonte, bool viagem) {
  auto* grade = new ui::DBGrid(nome, aba);
  grade->SetDataSource(&fonte);
  const std::string n = nome;
  const auto coluna = [&n](const char* sufixo, const char* campo, const char* titulo, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(n + sufixo, campo, titulo);
    c.Width = largura;
    return c;
  };
  // The tick box edits SEL, the field whose value "1" marks a CT-e for the reversal.
  ui::GridColumn sel = coluna("SEL", "SEL", " ", 28);
  sel.CheckBox = true;
  ui::GridColumn valor = coluna("Valor", "VALOR_PRESTACAO_SERVICO_TOTAL", "Valor Total", 90);
  valor.DisplayFormat = "#,0.00";
  ui::GridColumn emissao = coluna("Emissao", "DATA_EMISSAO", "Emissão", 80);
  emissao.DisplayFormat = "dd/mm/yyyy";
  std::vector<ui::GridColumn> colunas = {sel, coluna("Mod", "MODELO", "Mod", 36),
                                         coluna("Esp", "ESPECIE", "Esp", 40),
                                         coluna("Serie", "SERIE", "Série", 40),
                                         coluna("Documento", "NUMERO_DOCUMENTO", "Documento", 72)};
  if (viagem) colunas.push_back(coluna("Viagem", "ID_CTE_VIAGEM", "Viagem", 56));
  for (const ui::GridColumn& c :
       {coluna("Situacao", "SITUACAO_NOTA", "Situação", 96), coluna("Modo", "MODO", "Modo", 60),
        viagem ? coluna("Cat", "DESCRICAO_TIPO_CTE", "Cat", 150)
               : coluna("Tipo", "DESCRICAO_TIPO_CTE", "Tipo Cte", 150),
        coluna("Averbacao", "NUMERO_AVERBACAO", "Averbação", 132),
        coluna("SitAverbacao", "SITUACAO_AVERBACAO", "Sit", 36),
        coluna("Destinatario", "DESTINATARIO_ID_ENTIDADE", "Destinatário", 84),
        coluna("RazaoSocial", "DESTINATARIO", "Razão Social", 220), emissao, valor,
        coluna("Usuario", "USUARIO_TRANSMISSAO", "Usuário Criação", 90),
        coluna("Chave", "CHAVE_ACESSO", "Chave Acesso", 300)})
    colunas.push_back(c);
  grade->SetColumns(colunas);
  return grade;
}

// Wraps a shared button for this tab.
void Desvia(ui::Button* botao, const TAbasCTe& abas, std::function<void()> cte) {
  // The test is handed over as a function, not as a value fixed at construction, so the answer can
  // follow the tab that is showing. It holds a reference to abas, which must live as long as the
  // wrapped button is used.
  DesviaBotao(
      botao, [&abas] { return abas.abaCTeAtiva(); }, std::move(cte));
}

}  // namespace

// Gives the other manager's trip tab the same grid, while Grade itself stays private to this file.
ui::DBGrid* GradeViagem(const char* nome, ui::TabSheet* aba, data::DataSource& fonte) {
  return Grade(nome, aba, fonte, true);
}

// viagem borrows the trip listing that cte owns, so a mark set in the trip grid is what the
// reversal reads.
TAbasCTe::TAbasCTe(TF_eDoc_Nativo& tela) : cte(tela), viagem(tela, cte.Q_Viagem), tela_(tela) {
  TabSheetCTe = tela.PageControl1->AddPage("TabSheetCTe", "CTe");
  TabSheetViagem = tela.PageControl1->AddPage("TabSheetViagem", "Viagem");
  for (ui::TabSheet* aba : {TabSheetCTe, TabSheetViagem}) {
    aba->setVisible(false);
    tela.PageControl1->setTabVisible(tela.PageControl1->indexOf(aba), false);
  }
  DS_Cte.SetDataSet(&cte.Q_Cte);
  DS_Viagem.SetDataSet(&cte.Q_Viagem);
  cxGridDBTCTeAvulso = Grade("cxGridDBTCTeAvulso", TabSheetCTe, DS_Cte, false);
  cxGridDBTViagem = Grade("cxGridDBTViagem", TabSheetViagem, DS_Viagem, true);
  btnAverbarSeguro = new ui::Button("btnAverbarSeguro", "Averbar Seguro", TabSheetViagem);
  btnAverbarSeguroManual = new ui::Button("btnAverbarSeguroManual", "Averbar Seguro", TabSheetCTe);
  ui::Lay(TabSheetCTe, ui::Column({ui::Row({btnAverbarSeguroManual, ui::Stretch()}),
                                   ui::Grow(cxGridDBTCTeAvulso)}));
  ui::Lay(TabSheetViagem,
          ui::Column({ui::Row({btnAverbarSeguro, ui::Stretch()}), ui::Grow(cxGridDBTViagem)}));
  LigaSelecaoCTe();

  // documentoAtivo is called inside each action, at the click, so one button serves the CT-e or
  // the trip listing depending on the page then active.
  Desvia(tela.btnEnvia, *this, [this] { cte.enviarCTe(documentoAtivo()); });
  Desvia(tela.btnResolve, *this, [this] { cte.resolverCTeSelecionados(documentoAtivo()); });
  // EAbort is how an action is called off, so here and in the similar buttons below it ends the
  // click without a message.
  Desvia(tela.btnCancela, *this, [this] {
    try {
      cte.cancelarFacadeCTe(documentoAtivo());
    } catch (const EAbort&) {
    }
  });
  Desvia(tela.btnInutiliza, *this, [this] { cte.inutilizarCTe(); });
  Desvia(tela.btnExportaXml, *this, [this] {
    try {
      cte.exportarXmlFacadeCTe(documentoAtivo());
    } catch (const EAbort&) {
    }
  });
  Desvia(tela.btnReenviaEmail, *this, [this] {
    try {
      cte.reenviarEmailFacadeCTe(documentoAtivo());
    } catch (const EAbort&) {
    }
  });
  // The EAbort handler stands ahead of the general one so that a cancelled print is not logged in
  // red as an error.
  Desvia(tela.btnImprime, *this, [this] {
    try {
      cte.imprimeFacadeCTe(documentoAtivo());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      tela_.exibirLog(e.what(), kCorVermelho);
    }
  });
  Desvia(tela.btnPreview, *this, [this] {
    try {
      cte.previewCTe(documentoAtivo());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      tela_.exibirLog(e.what(), kCorVermelho);
    }
  });
  Desvia(tela.btnAtualiza, *this, [this] {
    try {
      cte.atualizarStatusCTe();
    } catch (const std::exception& e) {
      tela_.exibirLog(e.what(), kCorVermelho);
    }
  });
  tela.Q_Romaneio.AfterScroll = [this](data::DataSet&) { Q_RomaneioAfterScroll(); };
  QObject::connect(tela.PageControl1, &QTabWidget::currentChanged, tela.PageControl1,
                   [this](int) { configurarAbaAtiva(); });
  // The mode list's choice: the CT-e component's mode on these tabs, the NF-e switch elsewhere.
  QObject::disconnect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), nullptr, nullptr);
  // The disconnect above removed the earlier receivers of this signal; with them still attached, a
  // choice on a CT-e tab would also run the NF-e switch. The index is ignored because formaEmissao
  // supplies the chosen mode.
  QObject::connect(tela.comboModo, QOverload<int>::of(&QComboBox::activated), tela.comboModo,
                   [this](int) {
                     if (abaCTeAtiva())
                       cte.alterarModoCTe(cte.formaEmissao().descricao);
                     else
                       tela_.comboModoCloseUp();
                   });

  // The trip tab's own reversal and observation buttons, under its grid.
  btnDesfazerFaturamentoCTe =
      new ui::Button("btnDesfazerFaturamentoCTe", "Desfazer Manifestação", TabSheetViagem);
  btnObservacoesViagem = new ui::Button("btnObservacoesViagem", "Observações", TabSheetViagem);
  btnDesfazerFaturamentoCTe->OnClick = [this] {
    // Read at the click, since scrolling load lists can change what the listing serves. It selects
    // the load-list form of the reversal in desfaturarCTe.
    viagem.btnDesfazerFaturamentoCTeClick(cte.ServeRomaneio);
  };
  btnObservacoesViagem->OnClick = [this] { viagem.btnObservacoesViagemClick(); };
  // Relies on the box layout that ui::Lay installed on this page earlier, so it must stay after
  // that call.
  static_cast<QBoxLayout*>(TabSheetViagem->layout())
      ->addLayout(ui::Row({ui::Stretch(), btnDesfazerFaturamentoCTe, btnObservacoesViagem}));
}

TAbasCTe::~TAbasCTe() {
  // The query belongs to the window and its handler captures this object, so it is detached before
  // anything here is destroyed.
  tela_.Q_Romaneio.AfterScroll = nullptr;
  // The grids observe the listings: they go first.
  delete cxGridDBTCTeAvulso;
  delete cxGridDBTViagem;
  cte.Q_Cte.Close();
  cte.Q_Viagem.Close();
}

// The CT-e tab counts as soon as it is visible, but the trip tab must also be the active page: it
// can stand beside the load lists, where the shared buttons still act on the NF-e.
bool TAbasCTe::abaCTeAtiva() const {
  return tela_.PageControl1->isTabVisible(tela_.PageControl1->indexOf(TabSheetCTe)) ||
         (tela_.PageControl1->isTabVisible(tela_.PageControl1->indexOf(TabSheetViagem)) &&
          tela_.PageControl1->ActivePage() == TabSheetViagem);
}

// Any page other than the trip tab yields the CT-e listing, so callers need abaCTeAtiva to have
// been true first.
data::Query& TAbasCTe::documentoAtivo() {
  return tela_.PageControl1->ActivePage() == TabSheetViagem ? cte.Q_Viagem : cte.Q_Cte;
}

// Shows one tab alone and sets the manager up from the first row of its listing. An empty listing
// gives the warning and false, with the parameters and the component left untouched.
bool TAbasCTe::Prepara(ui::TabSheet* aba, data::Query& listagem, const char* vazia) {
  ui::PageControl* paginas = tela_.PageControl1;
  for (int i = 0; i < paginas->count(); ++i) paginas->setTabVisible(i, false);
  paginas->setTabVisible(paginas->indexOf(aba), true);
  aba->setVisible(true);
  paginas->SetActivePage(static_cast<ui::TabSheet*>(aba));
  tela_.btnExportaRomaneioExcel->setVisible(false);
  tela_.BtnCertificados->setVisible(false);
  tela_.btnDocumentos->setVisible(true);
  tela_.Panel1->setVisible(true);
  tela_.LblDanfeDacte->setText("DACTE");
  tela_.LblDanfeDacte->setVisible(true);
  listagem.Close();
  listagem.Open();
  if (listagem.IsEmpty()) {
    ui::MessageDlg(vazia, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return false;
  }
  // The parameters are reopened for the first document's company before the certificate check and
  // the contingency reasons that follow.
  tela_.Q_Parametros.Close();
  tela_.Q_Parametros.ParamByName("CODIGO_EMPRESA")
      .SetAsFloat(listagem.FieldByName("CODIGO_EMPRESA").AsFloat());
  tela_.Q_Parametros.Open();
  tela_.VerificaVencimentoCertificado("cte");
  tela_.carregarMotivosContingencia(
      tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").IsNull()
          ? std::string()
          : tela_.Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").AsString());
  edoc::TspdCTe& spd = *tela_.spdCTe;
  // The emitter's state of a component without a configuration file: the company's.
  if (spd.UF.empty()) {
    carregarParametrosEdoc(tela_.conn_, listagem.FieldByName("CODIGO_EMPRESA").AsFloat());
    spd.UF = ParametrosEdocCarregados().UF;
  }
  // Needs the state filled in just above, because the list of modes is loaded for spd.UF.
  ModosCTe();
  cte.statusServicoCTe();
  tela_.lblAmbiente->setText(QString::fromStdString(edoc::DescricaoAmbiente(spd)));
  tela_.btnImprime->setEnabled(true);
  tela_.btnPreview->setEnabled(true);
  return true;
}

// The modes are loaded before the window's list is prepared from them. The contingency reason box
// shows for any mode other than the normal one.
void TAbasCTe::ModosCTe() {
  edoc::TspdCTe& spd = *tela_.spdCTe;
  cte.carregarModosCTe(spd.UF);
  tela_.PreparaListaModos();
  tela_.GroupBoxMotivoContingencia->setVisible(spd.ModoOperacaoCTe !=
                                               edoc::TModoOperacaoCTe::moNormal);
}

// Each newly reached load list reloads the trip listing and decides the tab afresh, so moving from
// a load list with trips to one without hides the tab again.
void TAbasCTe::Q_RomaneioAfterScroll() {
  data::Query& romaneios = tela_.Q_Romaneio;
  if (!romaneios.Active() || romaneios.IsEmpty()) return;
  const int romaneio = romaneios.FieldByName("SEQUENCIAL_ROMANEIO").AsInteger();
  if (romaneio == v_sequencial_romaneio_selecionado) return;
  v_sequencial_romaneio_selecionado = romaneio;
  ui::PageControl* paginas = tela_.PageControl1;
  cte.carregarViagemRomaneio(romaneio);
  const bool viagem = cte.ServeRomaneio && !cte.Q_Viagem.IsEmpty();
  paginas->setTabVisible(paginas->indexOf(TabSheetViagem), viagem);
}

void TAbasCTe::configurarAbaAtiva() {
  ui::TabSheet* aba = tela_.PageControl1->ActivePage();
  if (aba == TabSheetViagem) {
    // With 0 the trips came from the caller and Prepara does the set-up, so there is nothing to
    // reload for a load list.
    if (cte.v_sequencial_romaneio_viagem == 0) return;
    if (!cte.habilitaEdoc_Nfe_Cte(cte.v_sequencial_romaneio_viagem)) return;
    tela_.BtnCertificados->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{tela_.btnDocumentos, tela_.btnPreview,
                                                      tela_.btnExportaXml, tela_.btnInutiliza})
      w->setVisible(true);
    tela_.LblDanfeDacte->setText("DACTE");
    ModosCTe();
    tela_.habilitaBotoes(true, false);
  } else if (aba == tela_.TabSheetRomaneio) {
    for (QWidget* w : std::initializer_list<QWidget*>{tela_.btnDocumentos, tela_.btnPreview,
                                                      tela_.btnExportaXml, tela_.btnInutiliza})
      w->setVisible(true);
    tela_.BtnCertificados->setVisible(false);
    tela_.LblDanfeDacte->setText("DANFE");
    // Goes back to the NF-e modes, replacing the CT-e ones that ModosCTe may have left in the
    // shared list; the reason box then follows the NF-e component's mode.
    tela_.carregarModosNFe();
    tela_.GroupBoxMotivoContingencia->setVisible(tela_.spdNFe->ModoOperacao !=
                                                 edoc::TModoOperacao::moNormal);
    tela_.habilitaBotoes(true, false);
  }
}

bool TAbasCTe::PreparaCTe() {
  return Prepara(TabSheetCTe, cte.Q_Cte, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
}

bool TAbasCTe::PreparaViagem() {
  return Prepara(TabSheetViagem, cte.Q_Viagem, "Nenhum documento eletrônico a ser gerenciado");
}

// The window opens only when the listing had rows; otherwise the warning from Prepara is all the
// user sees.
void TAbasCTe::gerenciarCTe() {
  if (PreparaCTe()) tela_.ShowModal();
}

void TAbasCTe::gerenciarViagem() {
  if (PreparaViagem()) tela_.ShowModal();
}

namespace {

// The native manager opened on the CT-e tab (CTE: the CT-e ids, or every closed CT-e of the
// company) or on the trip tab (VIAGEM: a trip id).
const RegistraForm kGerenciadorCTe(
    "TF_eDoc_CTe", {"CTE", "VIAGEM"}, [](db::Connection& conn, const ArgumentosForm& argumentos) {
      const double viagem = ArgumentoNumero(argumentos, "VIAGEM");
      const double id = ArgumentoNumero(argumentos, "CTE");
      TF_eDoc_Nativo tela(conn);
      edoc::configurarCTe(*tela.spdCTe);
      // A trip id takes precedence when both arguments are given.
      if (viagem > 0) {
        LimpaClausulaIn(conn, 14);
        InsereClausulaIn(conn, 14, Variant(viagem));
        tela.gerenciarViagem();
        // Reached once the modal window has closed, so the listing can be reopened on the key for
        // as long as the window is in use.
        LimpaClausulaIn(conn, 14);
        return;
      }
      LimpaClausulaIn(conn, 15);
      // A positive id lists that one CT-e. Otherwise the rows with FECHADO = 1 are listed, a null
      // counting as 0 and staying out.
      if (id > 0)
        InsereClausulaIn(conn, 15, Variant(id));
      else
        conn.ExecSQL(
            "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 15, ID_CTE FROM KAPRO_FIS.CTE "
            "WHERE NVL(FECHADO, 0) = 1");
      tela.gerenciarCTe();
      LimpaClausulaIn(conn, 15);
    });

}  // namespace

// The body is empty because the call itself is what counts: referring to this function makes a
// linker take this object file from a static library, and kGerenciadorCTe's registration comes
// with it.
void LigaFormsCTe() {}

}  // namespace kapro
