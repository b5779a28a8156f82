// The CT-e tab of the server-mode manager: the closed CT-e of list key 15 in their grid, their
// situations kept in step with the e-document server's, the send (a batch, or one request per
// CT-e for layout 4.00), resolve, cancellation, service status and mode, XML export and e-mail.
// The shared buttons act on the CT-e while this tab is in use.
#include <QStandardItemModel>
#include <optional>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/aba_viagem.h"
#include "edoc/cancelamento_edoc.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/impressao_edoc.h"
#include "edoc/situacao_cte.h"
#include "edoc/texto_edoc.h"
#include "edoc/verificacoes_edoc.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using edoc::Contem;
using edoc::Maiusculas;
using edoc::Trim;

namespace {

// The closed CT-e of key 15 with their issuer, category and first endorsement of the issuer's
// insurance (role 4); SEL marks those in typing or processing that are not manual.
const char* const kSqlCte =
    "SELECT CASE WHEN C.SITUACAO IN ('P', 'D') AND NVL(CC.DOCUMENTO_MANUAL, 0) = 0 THEN 1 ELSE 0 "
    "END SEL, C.ID_CTE, C.ID_CTE ID_NOTA_FISCAL, C.CODIGO_EMPRESA, 57 MODELO, "
    "NVL(C.ESPECIE, 'CTE') ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO, C.SITUACAO, C.FORMA_EMISSAO, "
    "C.CHAVE_ACESSO, C.DATA_EMISSAO, C.USUARIO_TRANSMISSAO, C.DESTINATARIO_ID_ENTIDADE, "
    "D.NOME DESTINATARIO, KAPRO.SO_NUMERO(EM.CPF_CNPJ) CNPJ, EM.NOME, "
    "NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, "
    "SUBSTR(KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100) MODO, "
    "CASE NVL(C.TIPO_CTE, 0) WHEN 0 THEN 'Normal' WHEN 1 THEN 'Complemento de Valores' WHEN 2 "
    "THEN 'Anulação de Valores' ELSE 'Substitutivo' END DESCRICAO_TIPO_CTE, "
    "C.NUMERO_PROTOCOLO || ' - ' || TO_CHAR(C.DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS') "
    "PROTOCOLO, C.NUMERO_PROTOCOLO_CANCELAMENTO || ' - ' || TO_CHAR(C.DATA_CANCELAMENTO, "
    "'DD/MM/YYYY HH24:MI:SS') PROTOCOLO_CANCELAMENTO, "
    "(SELECT MIN(S.NUMERO_AVERBACAO) FROM KAPRO_FIS.CTE_SEGURO S WHERE S.ID_CTE = C.ID_CTE AND "
    "S.RESPONSAVEL_SEGURO = 4) NUMERO_AVERBACAO, (SELECT MIN(CASE S.SITUACAO_AVERBACAO WHEN 'A' "
    "THEN 'Aut' WHEN 'P' THEN 'Proc' WHEN 'C' THEN 'Canc' END) FROM KAPRO_FIS.CTE_SEGURO S WHERE "
    "S.ID_CTE = C.ID_CTE AND S.RESPONSAVEL_SEGURO = 4) SITUACAO_AVERBACAO, "
    "NVL(C.VALOR_PRESTACAO_SERVICO_TOTAL, 0) VALOR_PREST_SERVICO_TOTAL, "
    "C.VALOR_PRESTACAO_SERVICO_TOTAL, C.VALOR_TOTAL_CARGA, '' LINHA_DIGITAVEL, "
    "NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO "
    "FROM KAPRO_FIS.CTE C "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE "
    "LEFT JOIN KAPRO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE "
    "WHERE C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 15) AND "
    "NVL(C.FECHADO, 0) = 1 ORDER BY C.NUMERO_DOCUMENTO";

// The CT-e under key 1 with their parties; ID_ENTIDADE_EMAIL is the party that pays the freight
// (TOMADOR_PAPEL 0 sender, 1 dispatcher, 2 receiver, 3 recipient, 4 another party).
const char* const kSqlSelecionado =
    "SELECT C.ID_CTE, C.ID_CTE ID_NOTA_FISCAL, C.SERIE, NVL(C.ESPECIE, 'CTE') ESPECIE, "
    "C.NUMERO_DOCUMENTO, C.SITUACAO, C.CHAVE_ACESSO, C.CODIGO_EMPRESA, "
    "KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO) DESCRICAO_SITUACAO, "
    "KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO) MODO, "
    "C.REMETENTE_ID_ENTIDADE, RM.NOME REMETENTE, C.EXPEDIDOR_ID_ENTIDADE, EX.NOME EXPEDIDOR, "
    "C.RECEBEDOR_ID_ENTIDADE, RC.NOME RECEBEDOR, C.DESTINATARIO_ID_ENTIDADE, DS.NOME "
    "DESTINATARIO, C.TOMADOR_ID_ENTIDADE, TM.NOME TOMADOR, C.FORMA_EMISSAO, C.TOMADOR_PAPEL, "
    "EM.NOME NOME_EMITENTE, EM.CIDADE || ' - ' || EM.UF CIDADE_EMITENTE, "
    "CASE C.TOMADOR_PAPEL WHEN 0 THEN C.REMETENTE_ID_ENTIDADE WHEN 1 THEN "
    "C.EXPEDIDOR_ID_ENTIDADE WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN "
    "C.DESTINATARIO_ID_ENTIDADE WHEN 4 THEN C.TOMADOR_ID_ENTIDADE ELSE 0 END ID_ENTIDADE_EMAIL, "
    "C.EMITENTE_ID_ENTIDADE, NVL(CC.DOCUMENTO_MANUAL, 0) DOCUMENTO_MANUAL, '' LINHA_DIGITAVEL, "
    "NVL(C.CTE_IMPORTADO_TERCEIRO, 0) CTE_IMPORTADO_TERCEIRO, "
    "NVL(CC.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) DOCUMENTO_EMITIDO_FORA_SISTEMA "
    "FROM KAPRO_FIS.CTE C "
    "LEFT JOIN KAPRO_VEN.ENTIDADE RM ON RM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EX ON EX.ID_ENTIDADE = C.EXPEDIDOR_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE RC ON RC.ID_ENTIDADE = C.RECEBEDOR_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE DS ON DS.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE TM ON TM.ID_ENTIDADE = C.TOMADOR_ID_ENTIDADE "
    "LEFT JOIN KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE "
    "LEFT JOIN KAPRO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE "
    "WHERE C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) "
    "ORDER BY C.NUMERO_DOCUMENTO";

// The billing addresses of the CT-e's taker, by its role.
const char* const kSqlEnvEmail =
    "SELECT DISTINCT T.ENTIDADE, E.ID_ENTIDADE, E.NOME, M.EMAIL FROM (SELECT CASE C.TOMADOR_PAPEL "
    "WHEN 4 THEN 'Tomador' WHEN 0 THEN 'Remetente' WHEN 3 THEN 'Destinatario' WHEN 2 THEN "
    "'Recebedor' WHEN 1 THEN 'Expedidor' END ENTIDADE, CASE C.TOMADOR_PAPEL WHEN 4 THEN "
    "C.TOMADOR_ID_ENTIDADE WHEN 0 THEN C.REMETENTE_ID_ENTIDADE WHEN 3 THEN "
    "C.DESTINATARIO_ID_ENTIDADE WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE WHEN 1 THEN "
    "C.EXPEDIDOR_ID_ENTIDADE END ID_ENTIDADE FROM KAPRO_FIS.CTE C WHERE C.ID_CTE = :ID_CTE) T "
    "JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE LEFT JOIN "
    "KAPRO_VEN.ENTIDADE_EMAIL M ON M.ID_ENTIDADE = E.ID_ENTIDADE AND M.TIPO_MAIL = 'FA' "
    "ORDER BY M.EMAIL";

// The last letter is left off so that the match covers both "encontrado" and "encontrada".
const char* const kCampoNaoEncontrado = "não foi encontrad";

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

// The id is read as a double, which holds integers exactly up to 2^53, and then narrowed to an
// integer.
int64_t IdCte(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_CTE").AsFloat());
}

// The numbers of the selection's CT-e whose situation does not start with A or C, joined by ",".
std::string NaoAutorizadasNemCanceladas(data::Query& selecao) {
  std::string lista;
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    const std::string s = Texto(selecao.FieldByName("SITUACAO"));
    // Emptiness is tested before the first character is read. Situations A, P, C and empty
    // therefore put the second and fourth documents in the list.
    if (s.empty() || (s[0] != 'A' && s[0] != 'C'))
      lista += (lista.empty() ? "" : ",") + Texto(selecao.FieldByName("NUMERO_DOCUMENTO"));
  }
  // Rewinds, because the callers go on to walk the same dataset.
  selecao.First();
  return lista;
}

// Wraps a shared button: the CT-e operation while the CT-e tab is in use, else what it did.
void Desvia(ui::Button* botao, const TF_eDoc& tela, std::function<void()> cte) {
  // The handler already on the button is copied before being replaced, which is why the button
  // must have its first handler by the time this runs. The tab is tested at each click rather than
  // here, so one button serves whichever tab is in use then.
  std::function<void()> antes = botao->OnClick;
  botao->OnClick = [&tela, antes = std::move(antes), cte = std::move(cte)] {
    if (tela.abaCTeAtiva())
      cte();
    else if (antes)
      antes();
  };
}

}  // namespace

// Builds the tab once: queries, grid, failure panel, and then the handlers laid over the shared
// buttons, the mode list and OnShow. The tab stays hidden until PreparaCTe shows it, and until
// then the shared buttons keep what they did before unless the trip tab is active.
void TF_eDoc::MontaAbaCTe() {
  Q_Cte.SetConnection(&conn_);
  Q_Cte.SQL.SetText(kSqlCte);
  // SEL is a computed column with no table column behind it, so ticking a row must stay in the
  // dataset's cache instead of becoming an update in the database.
  Q_Cte.SetCachedUpdates(true);
  // The formats are set after each opening, when the fields are there to receive them.
  Q_Cte.AfterOpen = [](data::DataSet& q) {
    for (const char* campo :
         {"VALOR_PREST_SERVICO_TOTAL", "VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_TOTAL_CARGA"})
      q.FieldByName(campo).DisplayFormat = "#,0.00";
  };
  Q_CTeSelecionado.SetConnection(&conn_);
  Q_CTeSelecionado.SQL.SetText(kSqlSelecionado);
  DS_Cte.SetDataSet(&Q_Cte);
  TabSheetCTe = PageControl1->AddPage("TabSheetCTe", "CTe");
  // Visibility is state here, not just looks: abaCTeAtiva and gradeCTe read it to decide which
  // list the operations act on.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetCTe), false);
  TabSheetCTe->setVisible(false);
  cxGridDBTCTeAvulso = new ui::DBGrid("cxGridDBTCTeAvulso", TabSheetCTe);
  cxGridDBTCTeAvulso->SetDataSource(&DS_Cte);
  // The column's name is the grid's name plus the suffix, so the suffix SEL gives
  // cxGridDBTCTeAvulsoSEL.
  const auto coluna = [](const char* sufixo, const char* campo, const char* titulo, int largura) {
    ui::GridColumn c =
        ui::GridColumn::Of(std::string("cxGridDBTCTeAvulso") + sufixo, campo, titulo);
    c.Width = largura;
    return c;
  };
  ui::GridColumn sel = coluna("SEL", "SEL", " ", 28);
  sel.CheckBox = true;
  ui::GridColumn emissao = coluna("Emissao", "DATA_EMISSAO", "Emissão", 80);
  emissao.DisplayFormat = "dd/mm/yyyy";
  cxGridDBTCTeAvulso->SetColumns(
      {sel, coluna("Esp", "ESPECIE", "Esp", 40), coluna("Serie", "SERIE", "Série", 40),
       coluna("Documento", "NUMERO_DOCUMENTO", "Documento", 72),
       coluna("Situacao", "SITUACAO_NOTA", "Situação", 112), coluna("Modo", "MODO", "Modo", 60),
       coluna("Tipo", "DESCRICAO_TIPO_CTE", "Tipo Cte", 176),
       coluna("Averbacao", "NUMERO_AVERBACAO", "Averbação", 132),
       coluna("SitAverbacao", "SITUACAO_AVERBACAO", "Sit", 36),
       coluna("RazaoSocial", "DESTINATARIO", "Destinatário", 280), emissao,
       coluna("Valor", "VALOR_PREST_SERVICO_TOTAL", "Valor Prestação", 96),
       coluna("Carga", "VALOR_TOTAL_CARGA", "Valor Carga", 90),
       coluna("Protocolo", "PROTOCOLO", "Protocolo", 190),
       coluna("Usuario", "USUARIO_TRANSMISSAO", "Usuário", 90),
       coluna("Chave", "CHAVE_ACESSO", "Chave Acesso", 300)});
  // The server's failures (unreachable at start, an expired certificate) in place of the
  // operations.
  pnlFalhaComunicacao = new ui::Panel("pnlFalhaComunicacao", TabSheetCTe);
  memoFalhaComunicacao = new QTextEdit(pnlFalhaComunicacao);
  memoFalhaComunicacao->setObjectName("memoFalhaComunicacao");
  memoFalhaComunicacao->setReadOnly(true);
  memoFalhaComunicacao->setMaximumHeight(80);
  ui::Lay(pnlFalhaComunicacao, ui::Column({ui::Grow(memoFalhaComunicacao)}));
  // Hidden until exibirFalhaComunicacao has something to show.
  pnlFalhaComunicacao->setVisible(false);
  ui::Lay(TabSheetCTe, ui::Column({ui::Grow(cxGridDBTCTeAvulso), pnlFalhaComunicacao}));

  // Wraps an operation so that no standard exception leaves the click. EAbort is dropped silently
  // because the checks that raise it have already shown their message; other errors go to the
  // progress log in red. The buttons are enabled again on each of these paths, so an operation may
  // disable them and simply return or throw.
  const auto protegido = [this](std::function<void()> operacao) {
    return [this, operacao = std::move(operacao)] {
      try {
        operacao();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        exibirLog(e.what(), kCorVermelho);
      }
      habilitaBotoes(true, false);
    };
  };
  // Without the server's control (unreachable as the form showed) nothing is sent.
  const auto semControle = [this](const char* evento) {
    // Returns the flag itself, so the handler can warn and leave in a single test.
    if (FSemControle)
      Aviso(std::string("Atenção! \"Não poder ser efetuado o ") + evento +
            "\"! Processo sem Controle.");
    return FSemControle;
  };
  Desvia(btnEnvia, *this, protegido([this, semControle] {
           if (semControle("Envio do Documento Fiscal")) return;
           // Disabled before the selection is read, so a second click cannot start another send
           // while this one runs.
           habilitaBotoes(false, false);
           gerenciaEnvioCTe(selecionarCTe());
         }));
  Desvia(btnResolve, *this, protegido([this, semControle] {
           if (semControle("Evento de Resolver")) return;
           habilitaBotoes(false, false);
           resolverCTeFacade(selecionarCTe());
         }));
  // The buttons are not disabled here: gerenciaCancelamentoCTe does it after its checks and the
  // confirmation.
  Desvia(btnCancela, *this, protegido([this, semControle] {
           if (semControle("Cancelamento do Documento Fiscal")) return;
           gerenciaCancelamentoCTe(selecionarCTe());
         }));
  Desvia(btnAtualiza, *this, protegido([this] {
           if (!empresaPais5860()) consultarStatusCTe();
         }));
  // Not wrapped by protegido, unlike its neighbours: an exception from the dialog goes on to the
  // caller of the click.
  Desvia(btnInutiliza, *this, [this] {
    TF_Inutilizacao_CTe dialogo(conn_, this);
    dialogo.ShowModal();
  });
  // The selection is checked first and aborts on a CT-e that is neither authorised nor cancelled,
  // so the user is not asked for a folder in vain. Giving up the folder dialog leaves the log
  // untouched.
  Desvia(btnExportaXml, *this, protegido([this] {
           data::Query& selecao = selecionarCTe();
           verificaSelecaoExportaXMLCTe(selecao);
           if (!Confirma("Deseja realmente Exportar o XML?")) return;
           ui::FileRequest pedido;
           pedido.kind = ui::FileRequest::Kind::Folder;
           pedido.title = "Exporta XML";
           const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
           if (!pasta) return;
           LimpaLog();
           try {
             // Stops at the first CT-e that fails, and files written before it stay in the folder.
             // The error is thrown again so that protegido logs its text below the blank line.
             for (selecao.First(); !selecao.Eof(); selecao.Next())
               exportarXmlCTe(Texto(selecao.FieldByName("CHAVE_ACESSO")), *pasta);
             exibirLog("", kCorVerde);
             exibirLog("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
           } catch (const std::exception& e) {
             exibirLog("", kCorVermelho);
             throw;
           }
         }));
  Desvia(btnReenviaEmail, *this, protegido([this] {
           data::Query& selecao = selecionarCTe();
           verificaSelecaoReenviarEmailCTe(selecao);
           if (!Confirma("Deseja reenviar o email da CTe?")) return;
           LimpaLog();
           gerenciaReenvioEmailsCte(selecao);
         }));
  Desvia(btnImprime, *this, protegido([this] { imprimeFacadeCTe(); }));
  // Registered without protegido because previewCTe catches its request errors and restores the
  // buttons itself.
  Desvia(btnPreview, *this, [this] { previewCTe(); });
  // Removes the slots already connected to the signal before adding this one, which calls the
  // earlier handler itself when the CT-e tab is not active. Without the disconnect that handler
  // would run on CT-e changes too, and twice on the others.
  QObject::disconnect(comboModo, QOverload<int>::of(&QComboBox::activated), nullptr, nullptr);
  QObject::connect(comboModo, QOverload<int>::of(&QComboBox::activated), comboModo, [this](int) {
    if (!abaCTeAtiva()) {
      comboModoCloseUp();
      return;
    }
    if (!Confirma("Deseja realmente mudar o Modo de Transmissão?")) return;
    alterarModoCTe(formaEmissaoCTe().descricao);
  });
  // The same wrapping as the buttons: the earlier OnShow is kept and runs when neither CT-e tab is
  // active.
  std::function<void()> mostra = OnShow;
  OnShow = [this, mostra = std::move(mostra)] {
    if (!abaCTeAtiva()) {
      if (mostra) mostra();
      return;
    }
    carregarPreferenciasImpressao();
    carregarModoAtualCTe();
  };
}

// ---- Opening and selection ----

bool TF_eDoc::PreparaCTe() {
  // Shows the tab, opens the list of key 15 and readies the manager for it. Returns false, after a
  // warning, when key 15 yields no closed CT-e; the caller must then not go on to show or use the
  // list.
  MostraAba(TabSheetCTe);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetCTe), true);
  // These buttons have no use on this tab; the documents button and the DACTE caption take their
  // place.
  for (QWidget* w : std::initializer_list<QWidget*>{btnExportaRomaneioExcel, BtnCertificados,
                                                    btnDesfazer, BtnMonitoramento})
    w->setVisible(false);
  btnDocumentos->setVisible(true);
  LblDanfeDacte->setVisible(true);
  LblDanfeDacte->setText("DACTE");
  Q_Cte.Open();
  if (Q_Cte.IsEmpty()) {
    Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
    return false;
  }
  AplicaLayout(false, 600);
  // The manager is configured from the first row's issuer, which is why this comes after the test
  // for an empty list.
  configurarManager(Texto(Q_Cte.FieldByName("CNPJ")));
  VerificaVencimentoCertificado("cte");
  carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  // Fills the mode list at Normal; the server's actual mode is set later, by carregarModoAtualCTe
  // as the form shows.
  carregarModosCTe();
  return true;
}

void TF_eDoc::gerenciarCTe() {
  if (!PreparaCTe()) return;
  // The service's environment and situation shown as the manager opens, as "Atualiza" asks.
  btnAtualiza->Click();
  ShowModal();
}

// True for either of two places: the stand-alone CT-e tab, or the trip tab when it exists and says
// it is active. A null pointer counts as not active, so this can be asked before the tabs are
// built.
bool TF_eDoc::abaCTeAtiva() const {
  return (TabSheetCTe && PageControl1->isTabVisible(PageControl1->indexOf(TabSheetCTe))) ||
         (abaViagem_ && abaViagem_->ativa());
}

// The stand-alone tab takes precedence over the trip's. When there is no trip tab the answer is
// Q_Cte even if its own tab is hidden, so a valid reference comes back in each case.
data::Query& TF_eDoc::gradeCTe() {
  const bool avulso = TabSheetCTe && PageControl1->isTabVisible(PageControl1->indexOf(TabSheetCTe));
  return avulso || !abaViagem_ ? Q_Cte : abaViagem_->Q_Viagem;
}

// Turns the ticks of the grid in use into ids under key 1 and opens the detail query over them.
// Off the CT-e tabs it returns the NF-e selection instead. The result is a member query shared by
// the callers, so a second call reopens it under whoever still holds the reference.
data::Query& TF_eDoc::selecionarCTe() {
  if (!abaCTeAtiva()) return selecionarNFe();
  LimpaClausulaIn(conn_, 1);
  edoc::marcarSelecaoCTe(conn_, gradeCTe());
  // An open query would keep the rows of the previous selection; reopening reads key 1 as it was
  // just written.
  Q_CTeSelecionado.Close();
  Q_CTeSelecionado.Open();
  return Q_CTeSelecionado;
}

// Reopens the list so that it shows the situations now stored, and ticks again what was selected.
// It is called after a failure, so the user can repeat the operation without marking the rows
// anew. Its own errors are just logged, keeping the first failure as the one that counts.
void TF_eDoc::restaurarSelecaoCTe(data::DataSet& selecao) {
  try {
    // The ids are copied out before the list is reopened, since the selection may be the very
    // dataset about to be closed.
    std::vector<Variant> ids;
    if (selecao.Active())
      for (selecao.First(); !selecao.Eof(); selecao.Next())
        ids.push_back(selecao.FieldByName("ID_CTE").Value());
    // On the trip tab its listing, whatever other list is open beside it.
    data::Query* lista = abaCTeAtiva() ? &gradeCTe() : listaAtiva();
    if (!lista) lista = &Q_Cte;
    lista->Close();
    lista->Open();
    for (const Variant& id : ids)
      if (lista->Locate("ID_CTE", {id})) {
        // Reached just for ids still in the list; a CT-e that has left it is skipped.
        lista->Edit();
        lista->FieldByName("SEL").SetValue(Variant(1));
        lista->Post();
      }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorPreto);
  }
}

// Translates the position in the mode list into the emission code: 0 gives 1, 1 gives 5, 2 gives 7
// and 3 gives 8. No choice at all, index -1, falls to Normal. The contingency reason is carried in
// each case, Normal included.
TFormaEmissao TF_eDoc::formaEmissaoCTe() const {
  switch (comboModo->ItemIndex()) {
    case 1:
      return {5, "FS-DA", motivoContingencia()};
    case 2:
      return {7, "SVC-RS", motivoContingencia()};
    case 3:
      return {8, "SVC-SP", motivoContingencia()};
    default:
      return {1, "Normal", motivoContingencia()};
  }
}

void TF_eDoc::carregarModosCTe() {
  // The order is a contract with formaEmissaoCTe, lerStatusServico and carregarModoAtualCTe, which
  // work by index. Moving or inserting an item means changing those three as well.
  comboModo->SetItems({"Normal", "FS-DA", "SVC-RS", "SVC-SP"});
  comboModo->SetItemIndex(0);
  // FS-DA stays visible but cannot be picked when it is not permitted. The cast guards against a
  // model of another class, in which case the item is left as it is.
  if (auto* modelo = qobject_cast<QStandardItemModel*>(comboModo->model()))
    modelo->item(1)->setEnabled(PermiteContingenciaFSDA());
}

// ---- Consultation and results ----

void TF_eDoc::consultarCTe(const std::string& chave, TRetornoManager& r, int64_t id) {
  // Asks the server for one record by access key. The order of Campos is the order in which the
  // fields come back, so it cannot be changed without the code that reads them.
  const std::string resposta = cliente_.Get(
      "/ManagerAPIWeb/cte/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,"
      "envemail,emailtomador,dtCancelamento,dtAutorizacao,numero,serie&Filtro=chave=" +
      net::FormEncode(chave));
  // Line breaks are removed first, so that a message broken over lines is still read as one
  // record. The callback turns the situation letter into its description through the database, or
  // into an empty text when there is none.
  edoc::lerRetornoManager(
      SubstituiTexto(resposta, "\r\n", ""), cliente_.Delimitador(), static_cast<double>(id),
      edoc::AbaEdoc::CTe, r, [this](const std::string& s) {
        const Variant v = conn_.SelectValue(
            "SELECT KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO(:S) FROM DUAL", {Variant(s)});
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
      });
}

void TF_eDoc::consultarDocumento(const std::string& chave, TRetornoManager& r, int64_t id) {
  if (abaCTeAtiva())
    consultarCTe(chave, r, id);
  else
    consultarNFe(chave, r, id);
}

// Brings the database in step with one answer of the server: A authorises, G denies, C cancels, P
// leaves in process. D discards and returns to typing when the caller asks for it, as the resolve
// does and the send does not. For other situations just the XML is handled.
void TF_eDoc::gerenciaResultadoCTe(TRetornoManager& r, bool descartaEmDigitacao) {
  const auto id = static_cast<int64_t>(r.id_documento);
  // An unfinished answer must not overwrite a CT-e that already has its answer, so P and D leave
  // here before the XML or the situation is touched.
  if ((r.situacao == "P" || r.situacao == "D") && edoc::respondidoCTe(conn_, id)) return;
  gravarXmlCTe(r);
  if (r.situacao == "A") {
    edoc::setarSituacaoCTeAutorizado(conn_, r);
  } else if (r.situacao == "G") {
    edoc::setarSituacaoCTeDenegado(conn_, id);
  } else if (r.situacao == "C") {
    // The type R marks a cancellation learned from the server; cancelarCTe passes N for one asked
    // for on this screen.
    setarSituacaoCTeCancelado(id, r.chaveAcesso, "R");
  } else if (r.situacao == "P") {
    edoc::setarSituacaoCTeProcessamento(conn_, id);
  } else if (r.situacao == "D" && descartaEmDigitacao) {
    // The server's copy is discarded first. If that fails the exception keeps the CT-e out of
    // typing, so the two sides do not part.
    descartarCTe(r.chaveAcesso);
    edoc::setarSituacaoCTeDigitacao(conn_, id);
  }
}

// Prefers the XML that came with the answer and asks the server for it when there was none. A
// request that fails leaves the stored XML as it was, while a failing update is raised to the
// caller.
void TF_eDoc::gravarXmlCTe(const TRetornoManager& r) {
  std::string xml = r.xmlDestinatario;
  if (xml.empty()) {
    try {
      xml = cliente_.Get("/ManagerAPIWeb/cte/xml?ChaveNota=" + net::FormEncode(r.chaveAcesso));
      // An error report in place of the XML is not stored as such; two spaces go to the column
      // instead, and since they are not empty the update below still runs.
      if (Contem(Maiusculas(xml), "EXCEPTION")) xml = "  ";
    } catch (const std::exception&) {
      xml.clear();
    }
  }
  if (xml.empty()) return;
  try {
    conn_.ExecSQL("UPDATE KAPRO_FIS.CTE SET ARQUIVO_CTE = :X WHERE ID_CTE = :ID",
                  {Variant(xml), Variant(static_cast<int64_t>(r.id_documento))});
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao setar o XML no CTe!\r") + e.what());
  }
}

void TF_eDoc::exibirResultadoCTe(const TRetornoManager& r) {
  const edoc::LinhaLogCTe linha = edoc::resultadoCTe(r);
  exibirLog(linha.Texto, linha.Cor);
}

// Removes the CT-e from the server. A reply that it was not found counts as success, since the aim
// is that the server no longer has it.
void TF_eDoc::descartarCTe(const std::string& chave) {
  // Declared outside the try so that the catch can also look in the reply, where the "not found"
  // text may be when the exception's own text lacks it.
  std::string resposta;
  try {
    resposta = cliente_.Post("/ManagerAPIWeb/cte/descarta", {{"chaveNota", chave}});
    edoc::validaException(resposta, cliente_.Delimitador());
  } catch (const std::exception& e) {
    if (Contem(resposta, kCampoNaoEncontrado) || Contem(e.what(), kCampoNaoEncontrado)) return;
    throw Exception(std::string("Problemas ao descartar CTe do Manager e-Doc!") + e.what());
  }
}

// The XML of a cancellation is optional to its caller, so a failure of any standard kind gives an
// empty string instead of stopping the cancellation from being recorded.
std::string TF_eDoc::obterXmlCancelamentoCTe(const std::string& chave) {
  try {
    const std::string r = cliente_.Get(
        "/ManagerAPIWeb/cte/consulta?limite=1&Campos=xmlctecancelamento&Visao=TspdCTe&Filtro="
        "chave=" +
        net::FormEncode(chave));
    edoc::validaException(r, cliente_.Delimitador());
    return ExtraiProcEventoCTe(r);
  } catch (const std::exception&) {
    return {};
  }
}

void TF_eDoc::setarSituacaoCTeCancelado(int64_t id, const std::string& chave,
                                        const std::string& tipo) {
  TRetornoManager consulta;
  // Asked again here because the date of the cancellation comes from the server's record, not from
  // the caller.
  consultarCTe(chave, consulta, id);
  const std::string xml = obterXmlCancelamentoCTe(chave);
  // Lives until the end of the method, as its address is passed below. Without an XML a null
  // pointer is passed instead of a list holding an empty line.
  const std::vector<std::string> linhas = {xml};
  edoc::setarSituacaoCTeCancelado(conn_, id, tipo, xml.empty() ? nullptr : &linhas,
                                  consulta.dataCancelamento);
}

// ---- Sending ----

bool TF_eDoc::validaSelecaoCTe(char operacao) {
  // The checks return their messages as a list, so the user sees the whole set at once instead of
  // one per attempt. The operation is E for the send and R for the resolve, and an empty list
  // means it may go on.
  const std::vector<std::string> avisos =
      edoc::validarOperacaoCTe(conn_, operacao, formaEmissaoCTe(), motivoContingencia(),
                               abaViagem_ && abaViagem_->Q_VerificaFat_NFe_CTe.Active() &&
                                   !abaViagem_->Q_VerificaFat_NFe_CTe.IsEmpty());
  for (const std::string& a : avisos) Aviso(a);
  return avisos.empty();
}

// Runs the send in order: checks, service status, sending, insurer. A failure shows the list again
// with its ticks and logs the error, and the step for the insurer is then not reached.
void TF_eDoc::gerenciaEnvioCTe(data::Query& selecao) {
  if (!validaSelecaoCTe('E')) return;
  try {
    // The status query is spared when there is nothing to send. The log is cleared after it, so
    // that the progress starts with the send.
    if (!selecao.IsEmpty()) consultarStatusCTe();
    LimpaLog();
    TRetornoManager r;
    enviarCTe(selecao, r);
    exibirLog("", kCorPreto);
    averbaSelecaoCTe(selecao);
  } catch (const std::exception& e) {
    restaurarSelecaoCTe(selecao);
    exibirLog(e.what(), kCorVermelho);
  }
}

bool TF_eDoc::validaTagsCTe(const std::string& documento, int64_t id) {
  return edoc::ValidaTagsCTe(conn_, documento, static_cast<double>(id),
                             [this](const std::string& t, int cor) { exibirLog(t, cor); });
}

void TF_eDoc::setarFormaEmissaoCTe(edoc::TCTe& cte) {
  const TFormaEmissao forma = formaEmissaoCTe();
  edoc::setarFormaEmissaoCTe(conn_, cte, forma, forma.MotivoContingencia);
}

// Gathers the billing addresses of the freight payer into one line of the document, joined by
// commas. The query's outer join returns a row even for a party with no address, and that row is
// what produces the red lines naming whom to complete in the register.
void TF_eDoc::montarDestinatariosEmailCTe(edoc::TCTe& cte) {
  data::Query q(&conn_);
  q.SQL.SetText(kSqlEnvEmail);
  q.ParamByName("ID_CTE").SetValue(Variant(cte.id_cte));
  q.Open();
  std::string destinatarios;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string email = Trim(Texto(q.FieldByName("EMAIL")));
    if (!email.empty()) {
      destinatarios = destinatarios.empty() ? email : Trim(destinatarios) + "," + email;
      continue;
    }
    const std::string entidade = Texto(q.FieldByName("ENTIDADE"));
    exibirLog("Email não enviado ao " + entidade, kCorVermelho);
    exibirLog("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\"",
              kCorVermelho);
    exibirLog(entidade + ": " + Texto(q.FieldByName("ID_ENTIDADE")) + " - " +
                  Texto(q.FieldByName("NOME")),
              kCorVermelho);
  }
  // Added even when no address was found, so the field is present with an empty value.
  cte.CTe.push_back("emaildestinatario=" + destinatarios);
}

// The recipients are added between building and saving, so the saved text is the same one that is
// sent.
void TF_eDoc::montarTx2CTe(edoc::TCTe& cte) {
  edoc::gerarTX2CTe(conn_, cte, opcoesTx2);
  montarDestinatariosEmailCTe(cte);
  edoc::salvarTX2CTe(conn_, cte);
}

// Sends the selection in one of two ways. Layouts other than 4.00 go as one batch, whose answers
// are then asked for by batch number and matched by access key; 4.00 goes one request per CT-e. In
// both, a CT-e is checked, marked as being sent, given its emission form and only then turned into
// text.
void TF_eDoc::enviarCTe(data::Query& selecao, TRetornoManager& r) {
  try {
    const std::string d = cliente_.Delimitador();
    const std::string config = cliente_.Get("/ManagerAPIWeb/cte/modo?GetConfig=1");
    // Refuses to send while the server numbers documents itself, since the CT-e already carry the
    // numbers stored here. Carriage returns are dropped so that the comparison with the whole line
    // holds.
    for (const std::string& l : edoc::Campos(SubstituiTexto(config, "\r", ""), "\n"))
      if (Trim(l) == "NumeroAutomatico=1")
        throw Exception(
            "Atenção! Operação não permitida!\r    O ducumento CT-e está com numeração\r      "
            "automática ativa no ManagerEdoc.");
    // Compared as text: "4.00" takes the single requests, while "4.0" or "4" would go to the
    // batch.
    const bool umPorUm = Trim(Texto(Q_Parametros.FieldByName("VERSAO_CTE_MODAL"))) == "4.00";
    const auto numero = [&selecao] { return Texto(selecao.FieldByName("NUMERO_DOCUMENTO")); };
    // The whole selection is gone through before the first CT-e is marked, so a refusal raised
    // here leaves none of them half sent.
    for (selecao.First(); !selecao.Eof(); selecao.Next())
      edoc::recusaReenvioCTe(conn_, IdCte(selecao));
    // In process before its emission form is written: a CT-e another desk sent or answered
    // since the checks keeps what that desk stored and stays out of the request.
    const auto marcaEnvio = [this](int64_t id) {
      // An empty text means the CT-e was marked; otherwise the text is the reason, which is
      // logged, and the CT-e is left out while the others go on.
      const std::string recusa = edoc::setarSituacaoCTeEnvio(conn_, id);
      if (!recusa.empty()) exibirLog(recusa, kCorVermelho);
      return recusa.empty();
    };
    if (!umPorUm) {
      exibirLog("Montando lote de envio CTe...", kCorPreto);
      // Taken from a sequence, so that two desks sending at once get different batches. The same
      // number is the filter of the query that fetches the answers.
      const double numeroLote = ProximoSequencial(conn_, "KAPRO_FIS.SQ_CTE_NUMERO_LOTE");
      const std::string lote = FloatToStr(numeroLote);
      std::vector<std::string> linhas = {
          "incluirenviCTe", "idLote=" + lote,
          "versao=" + Texto(Q_Parametros.FieldByName("VERSAO_CTE_MODAL")), "salvarenviCTe",
          "Formato=tx2"};
      int adicionados = 0;
      for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        edoc::TCTe cte;
        cte.id_cte = IdCte(selecao);
        // The order of the two tests matters: a CT-e that fails the tag check is not marked as
        // being sent, and so does not get stuck in process.
        if (!validaTagsCTe(numero(), cte.id_cte) || !marcaEnvio(cte.id_cte)) continue;
        setarFormaEmissaoCTe(cte);
        montarTx2CTe(cte);
        // The lines of each CT-e follow the batch header in one text, which goes to the server as
        // a single file.
        linhas.insert(linhas.end(), cte.CTe.begin(), cte.CTe.end());
        exibirLog("CTe " + numero() + " adicionado ao lote.", kCorPreto);
        ++adicionados;
      }
      if (adicionados > 0) exibirLog("Enviando Lote...aguardando retorno da SEFAZ", kCorPreto);
      const std::string resposta =
          cliente_.Post("/ManagerAPIWeb/cte/envia", {{"arquivo", edoc::TextoTx2(linhas)}});
      edoc::validaException(resposta, d);
      // The reply to the send says just whether the batch was taken; the result of each CT-e comes
      // from this query, whose first two fields are the protocol and the access key.
      const std::string consulta = cliente_.Get(
          "/ManagerAPIWeb/cte/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,"
          "emailtomador,dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,xmlcteautorizado&Visao="
          "TspdCTe&Filtro=lote=" +
          lote);
      // Rereads the rows of key 1, as their situation has been changed since the selection was
      // opened and the matching below goes by the stored access key.
      selecao.Close();
      selecao.Open();
      const std::string forma = formaEmissaoCTe().descricao;
      for (const std::string& bruta : edoc::Campos(SubstituiTexto(consulta, "\r", ""), "\n")) {
        const std::vector<std::string> campos = edoc::Campos(bruta, d);
        // Skips blank lines, which split into fewer than two fields, and records whose key is not
        // in the selection. Locate also leaves the selection on the right CT-e, whose id the lines
        // below read.
        if (campos.size() < 2 || !selecao.Locate("CHAVE_ACESSO", {Variant(campos[1])})) continue;
        // Caught per record, so one answer that cannot be stored does not keep the others from
        // being processed.
        try {
          tratarRetornoDocumento(IdCte(selecao), campos[1], r, false, forma, bruta);
          gerenciaResultadoCTe(r, false);
          exibirResultadoCTe(r);
        } catch (const std::exception& e) {
          edoc::TCTe cte;
          cte.id_cte = IdCte(selecao);
          // Writes the emission form once more for the CT-e that failed. A second error is ignored
          // so that the message logged is the one that explains the failure.
          try {
            setarFormaEmissaoCTe(cte);
          } catch (const std::exception&) {
          }
          exibirLog(e.what(), kCorVermelho);
        }
      }
      return;
    }
    // One request per CT-e, in the order of the grid in use (the trip's or the CT-e tab's).
    data::Query& grade = gradeCTe();
    // The ids are listed before the loop, which keeps the sending order fixed whatever happens to
    // the grid's cursor meanwhile.
    std::vector<int64_t> ordem;
    for (grade.First(); !grade.Eof(); grade.Next()) ordem.push_back(IdCte(grade));
    for (const int64_t id : ordem) {
      // The grid also holds rows that are not ticked; those are not found in the selection and are
      // passed over.
      if (!selecao.Locate("ID_CTE", {Variant(id)})) continue;
      const std::string chave = Texto(selecao.FieldByName("CHAVE_ACESSO"));
      // A CT-e that fails the check is not sent: its request would carry no document.
      if (!validaTagsCTe(chave, id) || !marcaEnvio(id)) continue;
      std::vector<std::string> linhas = {"Formato=tx2"};
      edoc::TCTe cte;
      cte.id_cte = id;
      // Set before the text is built, and read again from this structure for the query after the
      // send.
      cte.chave_acesso = chave;
      setarFormaEmissaoCTe(cte);
      montarTx2CTe(cte);
      linhas.insert(linhas.end(), cte.CTe.begin(), cte.CTe.end());
      exibirLog("CTe " + numero() + " enviado a SEFAZ.", kCorPreto);
      exibirLog("CTe " + numero() + " aguardando retorno da SEFAZ", kCorPreto);
      try {
        const std::string resposta =
            cliente_.Post("/ManagerAPIWeb/cte/envia", {{"arquivo", edoc::TextoTx2(linhas)}});
        edoc::validaException(resposta, d);
        consultarCTe(cte.chave_acesso, r, id);
        // Just an authorised CT-e has its result stored and shown at this point. With another
        // answer the situation is not written here, and the resolve can ask for it later.
        if (r.situacao == "A") {
          gerenciaResultadoCTe(r, false);
          exibirResultadoCTe(r);
          exibirLog("", kCorPreto);
        }
      } catch (const std::exception& e) {
        // The same repeat of the emission form as in the batch, with its own error ignored; the
        // loop then goes on to the next CT-e.
        try {
          setarFormaEmissaoCTe(cte);
        } catch (const std::exception&) {
        }
        exibirLog(e.what(), kCorVermelho);
      }
    }
  } catch (const std::exception& e) {
    // Rethrown as Exception with the same text, so the callers deal with one type whatever failed
    // inside.
    throw Exception(e.what());
  }
}

// ---- Resolve ----

void TF_eDoc::resolverCTeFacade(data::Query& selecao) {
  LimpaLog();
  // The resolve is accepted with the first item of the mode list alone, whose code is 1; codes 5,
  // 7 and 8 end here with the warning.
  if (formaEmissaoCTe().codigo != 1) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  if (!validaSelecaoCTe('R')) return;
  try {
    if (!selecao.IsEmpty()) consultarStatusCTe();
    // Ids and keys are copied first, so the loop does not depend on the cursor of a shared query
    // while situations are being written.
    std::vector<std::pair<int64_t, std::string>> ctes;
    for (selecao.First(); !selecao.Eof(); selecao.Next())
      ctes.emplace_back(IdCte(selecao), Texto(selecao.FieldByName("CHAVE_ACESSO")));
    for (const auto& [id, chave] : ctes) {
      // A fresh result for each CT-e, so that a situation or message of the previous one cannot be
      // taken for this one's.
      TRetornoManager r;
      resolverCTe(id, chave, r);
      exibirLog("", kCorPreto);
    }
    averbaSelecaoCTe(selecao);
  } catch (const std::exception& e) {
    restaurarSelecaoCTe(selecao);
    exibirLog(e.what(), kCorVermelho);
  }
}

// Asks the server where the CT-e stands and pushes it on just if it has no final answer; then the
// result is stored and shown. Errors are logged here and not raised, so one CT-e does not stop the
// rest of the selection.
void TF_eDoc::resolverCTe(int64_t id, const std::string& chave, TRetornoManager& r) {
  try {
    exibirLog("Consultando CTe ...", kCorPreto);
    consultarCTe(chave, r, id);
    const std::string s = r.situacao;
    // These are the unfinished situations, the empty one included. For example P is resolved,
    // whereas A skips the request and goes straight to being stored below.
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "REJEITADA") {
      exibirLog("Setando parâmetros ...", kCorPreto);
      exibirLog("Resolvendo CTe...", kCorPreto);
      try {
        const std::string resposta =
            cliente_.Post("/ManagerAPIWeb/cte/resolve", {{"chaveNota", chave}});
        // Tested before the general validation, so a stopped service is reported with its own
        // text; it then follows the same path as the other failures.
        if (ServicoSefazParalisado(resposta)) throw Exception("Serviço paralisado: " + resposta);
        edoc::validaException(resposta, cliente_.Delimitador());
      } catch (const std::exception& e) {
        // When the server has no such CT-e there is nothing to discard. In the other cases its
        // copy is removed before the CT-e goes back to typing, where it can be corrected and sent
        // again. The rethrow reaches the outer catch, which logs the reason.
        if (!Contem(e.what(), "EspdManCTeHandleNotFoundException")) descartarCTe(chave);
        edoc::setarSituacaoCTeDigitacao(conn_, id);
        throw;
      }
      // The first answer is out of date after the resolve, so r is filled again before its
      // situation is used.
      tratarRetornoDocumento(id, chave, r, true, "", "");
    } else if (r.descricaoRetorno.empty()) {
      r.descricaoRetorno = "CTe Resolvido, faça as correções e transmita novamente";
    }
    exibirLog("Processando retorno...", kCorPreto);
    // The true lets an answer of D discard the server's copy and reopen the CT-e for typing.
    gerenciaResultadoCTe(r, true);
    exibirResultadoCTe(r);
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

// ---- Cancellation ----

void TF_eDoc::verificaSelecaoCancelamentoCTe(data::Query& selecao) {
  tipoNotaCancelamento = "0";
  std::string lista;
  bool scan = false;
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    // Cancelling demands exactly A, which is stricter than the export and e-mail checks that also
    // accept C.
    if (Texto(selecao.FieldByName("SITUACAO")) != "A")
      lista += (lista.empty() ? "" : ",") + Texto(selecao.FieldByName("NUMERO_DOCUMENTO"));
    scan = scan || selecao.FieldByName("FORMA_EMISSAO").AsFloat() == 3;
  }
  // Kept before rewinding and tested after the list: with no rows the list is empty too, so the
  // user gets the request to select a CT-e.
  const bool vazia = selecao.IsEmpty();
  selecao.First();
  if (!lista.empty()) {
    Aviso("Não é permitido o cancelamento da(s) CTe(s) " + lista +
          " pois somente é permitido o cancelamento de CTe Autorizadas! ");
    // Abort raises EAbort, which the button's wrapper swallows, so the message just shown is the
    // last thing the user sees.
    Abort();
  }
  if (vazia) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
  if (scan && formaEmissaoNFe().codigo != 3) {
    Aviso(
        "Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada "
        "transmitida em Contigência SCAN ");
    Abort();
  }
}

// Asks for one justification and cancels the whole selection with it. A refusal inside cancelarCTe
// returns and lets the next CT-e go on, but an exception ends the loop. The insurer's step comes
// after either outcome, and the failure is reported last.
void TF_eDoc::gerenciaCancelamentoCTe(data::Query& selecao) {
  verificaSelecaoCancelamentoCTe(selecao);
  if (!Confirma("Deseja realmente Cancelar esta(s) CTe(s)?")) return;
  Q_ParametrosVendas.Close();
  Q_ParametrosVendas.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaDaLista());
  Q_ParametrosVendas.Open();
  LimpaLog();
  dadosCancelamento("", "D", 0, 0, 0, false);
  habilitaBotoes(false, false);
  // The error is kept rather than handled in the catch, so that the step for the insurer comes
  // before the list is reopened.
  std::optional<std::string> falha;
  try {
    {
      // The dialog asks only the justification: it is given no invoices.
      data::Query nenhuma(&conn_);
      TF_eDocCancelamento dialogo(*this, nenhuma, this);
      dialogo.MemoJustificativaCancelamento->SetText("");
      dialogo.validaReimpressao(tipoNotaCancelamento);
      dialogo.ShowModal();
    }
    // Set through the dialog; closing it without confirming leaves the CT-e as they were.
    if (cancelamento_.cancelamento_nota) {
      consultarStatusCTe();
      // The ids are copied first, as cancelling rewrites the situations the selection shows.
      std::vector<int64_t> ids;
      for (selecao.First(); !selecao.Eof(); selecao.Next()) ids.push_back(IdCte(selecao));
      for (const int64_t id : ids) cancelarCTe(id);
    }
  } catch (const std::exception& e) {
    falha = e.what();
  }
  // Also after a failure: the CT-e cancelled before it tell the insurer.
  averbaSelecaoCTe(selecao);
  if (falha) {
    restaurarSelecaoCTe(selecao);
    exibirLog(*falha, kCorVermelho);
  }
  habilitaBotoes(true, false);
}

// Cancels one CT-e after checking its situation, its manifest and its receivable. The work is then
// split into three steps handed to cancelarSemTransacaoAberta: the database side, the server's
// request and the record of the protocol. Refusals by the checks return after a message; failures
// of the steps are raised.
void TF_eDoc::cancelarCTe(int64_t id) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT C.ID_CTE, C.JUSTIFICATIVA_CANCELAMENTO, C.DATA_CANCELAMENTO, C.SITUACAO, "
      "C.CHAVE_ACESSO, KAPRO.SO_NUMERO(EM.CPF_CNPJ) CNPJ, TO_CHAR(NVL(C.DATA_CANCELAMENTO, "
      "SYSDATE), 'DD/MM/YYYY HH24:MI:SS') DATA_CANCELAMENTO_CTE, ES.FUSO_HORARIO FUSO, "
      "NVL(CC.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) FORA_SISTEMA FROM KAPRO_FIS.CTE C LEFT JOIN "
      "KAPRO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE LEFT JOIN "
      "KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.ESTADO ES "
      "ON ES.UF = E.UF LEFT JOIN KAPRO_FIS.CATEGORIA_CTE CC ON CC.ID_CATEGORIA_CTE = "
      "C.ID_CATEGORIA_CTE WHERE C.ID_CTE = :ID_CTE");
  q.ParamByName("ID_CTE").SetValue(Variant(id));
  q.Open();
  // Read again from the database rather than from the selection, since the dialog may have stayed
  // open while the CT-e changed elsewhere.
  if (q.IsEmpty() || Texto(q.FieldByName("SITUACAO")) != "A") {
    Aviso("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!");
    return;
  }
  if (recusaCancelamentoCTeEmMDFe(id)) return;
  if (verificaTituloRecebidoCTe(static_cast<double>(id))) {
    Aviso(
        "Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor "
        "cancele a baixa do Titulo se quiser continuar o Cancelamento!\"");
    return;
  }
  const std::string chave = Texto(q.FieldByName("CHAVE_ACESSO"));
  edoc::setarSituacaoCTeProcessamento(conn_, id);
  // Cleared so that a refusal cannot show the message of the CT-e cancelled before.
  mensagemRetornoCTe.clear();
  if (!cancelamento_.cancelamento_nota) return;
  exibirLog("Configurando Cancelamento...", kCorPreto);
  // The stored cancellation date, or the database's current time when there is none.
  const std::string data = Texto(q.FieldByName("DATA_CANCELAMENTO_CTE"));
  try {
    if (q.FieldByName("FORA_SISTEMA").AsFloat() != 0) {
      // Issued outside the system: the database side is all there is to cancel.
      return edoc::cancelarCTeEmitidoForaSistema(conn_, id, data);
    }
    // Filled by the request step and read by the recording step; both capture it by reference, as
    // they do the consultation used when the server refuses.
    std::string protocolo;
    TRetornoManager consulta;
    const bool cancelado = edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarCTeBanco(id, data); },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          exibirLog("Recebendo Retorno...", kCorPreto);
          const std::string resposta =
              cliente_.Post("/ManagerAPIWeb/cte/cancela",
                            {{"ChaveNota", chave},
                             {"Justificativa", cancelamento_.justificativa},
                             {"fuso", Texto(q.FieldByName("FUSO"))},
                             {"CNPJ", Texto(q.FieldByName("CNPJ"))},
                             {"Grupo", Texto(Q_Parametros.FieldByName("EDOC_GRUPO"))}});
          edoc::validaException(resposta, cliente_.Delimitador());
          // The return value decides the outcome. On a refusal the server is asked for the current
          // situation, which is then passed to cancelamentoCTeRecusado.
          if (cancelamentoCTeAceito(resposta, protocolo)) return true;
          consultarCTe(chave, consulta, id);
          return false;
        },
        [&] {
          edoc::registrarCancelamentoCTe(conn_, id, protocolo, cancelamento_.justificativa, "");
          exibirLog("", kCorVerde);
          exibirLog(mensagemRetornoCTe, kCorVerde);
        });
    if (!cancelado) {
      cancelamentoCTeRecusado(id, consulta.situacao, mensagemRetornoCTe);
      return;
    }
    // Runs after the steps have finished, and stores the situation with the cancellation's date
    // and XML as the server gives them.
    setarSituacaoCTeCancelado(id, chave, "N");
  } catch (const std::exception& e) {
    Erro(
        "Ocorreu um erro durante o cancelamento da CTe.\rVerifique a mensagem destacada em "
        "vermelho no campo \"Progresso\" !");
    throw Exception(e.what());
  }
}

bool TF_eDoc::recusaCancelamentoCTeEmMDFe(int64_t id) {
  if (!documentoEmMDFeAtivo(static_cast<double>(id), 0)) return false;
  Aviso(
      "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a "
      "situação \"" +
      situacaoMDFeDoCTe(id) + "\"!");
  return true;
}

// The CT-e may be in several manifests, so they are ordered by id from the highest down and the
// newest gives the description. No manifest gives an empty text.
std::string TF_eDoc::situacaoMDFeDoCTe(int64_t id) {
  const Variant descricao = conn_.SelectValue(
      "SELECT KAPRO_FIS.PKG_MDFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE) FROM KAPRO_FIS.MDFE M JOIN "
      "KAPRO_FIS.MDFE_DOCUMENTO D ON D.ID_MDFE = M.ID_MDFE WHERE D.ID_CTE = :ID ORDER BY "
      "M.ID_MDFE DESC",
      {Variant(id)});
  return descricao.IsNullOrEmpty() ? std::string() : descricao.AsString();
}

void TF_eDoc::cancelarCTeBanco(int64_t id, const std::string& data) {
  // The result goes back into the shared data, so the request to the server, which reads the same
  // field, carries the justification that the database step settled on.
  cancelamento_.justificativa =
      edoc::justificativaCancelamentoCTe(conn_, id, cancelamento_.justificativa);
  edoc::cancelarCTeBanco(conn_, id, data);
}

// Splits the reply into protocol, code and message, and accepts codes 101 and 135. With "|" as
// delimiter, "77|135|Evento|ok" gives protocol 77, message "Evento|ok" and true. A reply with
// fewer fields gives an empty code and so counts as refused.
bool TF_eDoc::cancelamentoCTeAceito(const std::string& retorno, std::string& protocolo) {
  const std::string d = cliente_.Delimitador();
  const std::vector<std::string> campos = edoc::Campos(retorno, d);
  protocolo = campos.empty() ? std::string() : campos[0];
  const std::string codigo = campos.size() > 1 ? Trim(campos[1]) : std::string();
  mensagemRetornoCTe.clear();
  // The message may itself contain the delimiter, so the pieces from the third on are joined again
  // with it.
  for (size_t i = 2; i < campos.size(); ++i) mensagemRetornoCTe += (i > 2 ? d : "") + campos[i];
  return codigo == "101" || codigo == "135";
}

// ---- Status and mode ----

void TF_eDoc::consultarStatusCTe() {
  // The disabled button doubles as a lock: while a query is running, or the wait after the last
  // one lasts, further calls return at once. The send, resolve and cancel flows call this too and
  // simply go on.
  if (!btnAtualiza->isEnabled()) return;
  try {
    btnAtualiza->setEnabled(false);
    exibirLog("Consultando Status do Serviço...", kCorPreto);
    const std::string resposta = cliente_.Get("/ManagerAPIWeb/cte/status");
    const bool vencido = verificaCertificadoVencido(resposta);
    // The panel's buttons come back with it; the status waits for the timer all the same.
    btnAtualiza->setEnabled(false);
    if (!vencido) {
      edoc::validaException(resposta, cliente_.Delimitador());
      lerStatusServico(resposta);
      LimpaLog();
      // Started after a reply that was read; it ends the wait during which the button stays
      // disabled.
      TimerAtualizaStatus.start();
    }
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

// Reads the reply from left to right, cutting it after each label, so the labels must come in the
// order AMBIENTE, MODOATUAL, SCAN, NORMAL. Separators are turned into spaces for the captions.
void TF_eDoc::lerStatusServico(const std::string& resposta) {
  const auto limpa = [](const std::string& t) {
    return Trim(SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " "));
  };
  std::string s = edoc::Depois(resposta, "AMBIENTE=");
  lblAmbiente->setText(QString::fromStdString(limpa(edoc::Antes(s, "MODOATUAL"))));
  s = edoc::Depois(s, "MODOATUAL=");
  // Looks at ten characters at most, so that the word NORMAL used as a label further on is not
  // taken for the current mode. An unknown mode leaves the list as it was.
  const std::string inicio = Maiusculas(s.substr(0, 10));
  const std::pair<const char*, int> modos[] = {
      {"NORMAL", 0}, {"FSDA", 1}, {"SVCRS", 2}, {"SVCSP", 3}};
  for (const auto& [palavra, item] : modos)
    if (Contem(inicio, palavra)) {
      comboModo->SetItemIndex(item);
      break;
    }
  GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() == 1);
  s = edoc::Depois(s, "SCAN=");
  // Drops the four characters before the text; a piece of four or fewer becomes empty, which also
  // keeps substr from going past the end.
  s = s.size() > 4 ? s.substr(4) : std::string();
  lblScan->setText(QString::fromStdString(limpa(edoc::Antes(s, "NORMAL="))));
  s = edoc::Depois(s, "NORMAL=");
  s = s.size() > 4 ? s.substr(4) : std::string();
  lblSefaz->setText(QString::fromStdString(limpa(edoc::Antes(s, "[Estatística]"))));
}

// Searches an upper-case copy so that the case of the reply does not matter, but shows the words
// of the original. Without the notice it also takes the failure panel away, so a later good reply
// restores the screen.
bool TF_eDoc::verificaCertificadoVencido(const std::string& resposta) {
  const size_t p = Maiusculas(resposta).find("CERTIFICADO VENCIDO EM");
  if (p == std::string::npos) {
    exibirFalhaComunicacao(false, "");
    return false;
  }
  // Shows up to 43 characters from the start of the notice; substr stops at the end of a shorter
  // reply.
  exibirFalhaComunicacao(true, "Atenção! " + resposta.substr(p, 43));
  return true;
}

// Swaps the working controls for the failure panel, or back. A text over 99 characters is set
// small and left-aligned to fit the memo; a shorter one is large, bold and centred.
void TF_eDoc::exibirFalhaComunicacao(bool visivel, const std::string& texto) {
  QFont fonte = memoFalhaComunicacao->font();
  // Characters, not bytes: an accented message is no longer for its accents.
  if (QString::fromStdString(texto).size() > 99) {
    fonte.setPointSize(8);
    fonte.setBold(false);
    memoFalhaComunicacao->setFont(fonte);
    memoFalhaComunicacao->setPlainText(QString::fromStdString(texto));
    memoFalhaComunicacao->setAlignment(Qt::AlignLeft);
  } else {
    fonte.setPointSize(12);
    fonte.setBold(true);
    memoFalhaComunicacao->setFont(fonte);
    memoFalhaComunicacao->setPlainText(QString::fromStdString("\n\n" + texto));
    // Alignment applies to the selected paragraphs, and the two line breaks before the text make
    // it the third, so the whole memo is selected first. Moving the cursor afterwards drops the
    // selection.
    memoFalhaComunicacao->selectAll();
    memoFalhaComunicacao->setAlignment(Qt::AlignCenter);
    memoFalhaComunicacao->moveCursor(QTextCursor::Start);
  }
  pnlFalhaComunicacao->setVisible(visivel);
  // The buttons follow the panel, which is why consultarStatusCTe disables the status button again
  // after calling this.
  habilitaBotoes(!visivel, visivel);
  for (QWidget* w :
       {static_cast<QWidget*>(RichProgresso->parentWidget()), static_cast<QWidget*>(GroupBoxEdoc)})
    w->setVisible(!visivel);
}

// Shows the mode the server is really in when the form opens. A line such as ModoOperacao=SVCRS
// selects the third item, and an unrecognised mode keeps the current one.
void TF_eDoc::carregarModoAtualCTe() {
  try {
    std::string modo;
    const std::string config = cliente_.Get("/ManagerAPIWeb/cte/modo?GetConfig=1");
    for (const std::string& l : edoc::Campos(SubstituiTexto(config, "\r", ""), "\n"))
      if (Trim(edoc::Antes(l, "=")) == "ModoOperacao")
        modo = Maiusculas(Trim(edoc::Depois(l, "=")));
    lblAmbiente->setText(QString::fromStdString(
        Texto(Q_Parametros.FieldByName("IDENTIFICACAO_AMBIENTE_NFE")) == "1" ? "Produção"
                                                                             : "Homologação"));
    if (modo == "NORMAL")
      comboModo->SetItemIndex(0);
    else if (modo == "FSDA" || modo == "FS")
      comboModo->SetItemIndex(1);
    else if (modo == "SVCRS")
      comboModo->SetItemIndex(2);
    else if (modo == "SVCSP")
      comboModo->SetItemIndex(3);
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
    exibirFalhaComunicacao(false, "");
  } catch (const std::exception& e) {
    // Makes the send, resolve and cancel buttons refuse with their warning. The failure is shown
    // in the panel and not raised, so the form still opens.
    FSemControle = true;
    exibirFalhaComunicacao(true, std::string("Atenção! Falha de comunicação com o Manager eDoc! "
                                             "Verifique se ele está ativo. [") +
                                     e.what() + "]");
  }
}

// The server takes the mode without hyphens, so SVC-RS is sent as SVCRS. The screen's reason box
// and final message change after the reply has been validated; an error is shown here and goes no
// further.
void TF_eDoc::alterarModoCTe(const std::string& modo) {
  try {
    LimpaLog();
    exibirLog("Solicitando alteração de modo ...", kCorPreto);
    const std::string r = cliente_.Get("/ManagerAPIWeb/cte/modo?Modo=" +
                                       net::FormEncode(Trim(SubstituiTexto(modo, "-", ""))));
    exibirLog("recuperando retorno ...", kCorPreto);
    edoc::validaException(r, cliente_.Delimitador());
    exibirLog(Trim(edoc::Depois(r, cliente_.Delimitador())), kCorPreto);
    // The status is not asked for in FS-DA, the item at index 1.
    if (comboModo->ItemIndex() != 1) consultarStatusCTe();
    if (Maiusculas(modo) != "FS-DA") {
      GroupBoxMotivoContingencia->setVisible(false);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para " + modo,
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      GroupBoxMotivoContingencia->setVisible(true);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo +
                         "\rInforme o Motivo da Contingência.",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
  } catch (const std::exception& e) {
    Erro(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo "
                     "Progresso!\r") +
         e.what());
  }
}

// ---- XML export and e-mail ----

void TF_eDoc::verificaSelecaoExportaXMLCTe(data::Query& selecao) {
  // Unsuitable CT-e are named before the empty selection is tested; an empty selection yields no
  // names and so reaches the second message.
  const std::string lista = NaoAutorizadasNemCanceladas(selecao);
  if (!lista.empty()) {
    Aviso("A(s) CTe(s) " + lista +
          " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de CTes "
          "Autorizadas ou Canceladas! ");
    Abort();
  }
  if (selecao.IsEmpty()) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
}

void TF_eDoc::exportarXmlCTe(const std::string& chave, const std::string& pasta) {
  ExportaXml(chave, pasta, [&] {
    // The request needs the group and CNPJ of the parameters, so they are opened here when the
    // caller has not done so.
    if (!Q_Parametros.Active()) AbreParametros();
    const std::string xml =
        cliente_.Get("/ManagerAPIWeb/cte/xml?Grupo=" +
                     net::FormEncode(Texto(Q_Parametros.FieldByName("EDOC_GRUPO"))) +
                     "&CNPJ=" + net::FormEncode(Texto(Q_Parametros.FieldByName("CNPJ"))) +
                     "&chavenota=" + net::FormEncode(chave));
    // Validated before it is returned, so an error reply is raised and does not end up as the
    // content of an XML file.
    edoc::validaException(xml, cliente_.Delimitador());
    return xml;
  });
}

void TF_eDoc::verificaSelecaoReenviarEmailCTe(data::Query& selecao) {
  const std::string lista = NaoAutorizadasNemCanceladas(selecao);
  if (!lista.empty()) {
    Aviso("Para a(s) cte(s) " + lista +
          " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
          "CTes Autorizadas ou Canceladas! ");
    Abort();
  }
  if (selecao.IsEmpty()) {
    Aviso("Atenção! Selecione uma CTe para prosseguir! ");
    Abort();
  }
}

void TF_eDoc::gerenciaReenvioEmailsCte(data::Query& selecao) {
  // The position is the freight payer's role, so role 3 reads the name from DESTINATARIO. The
  // order must follow the roles used in the selection's SQL.
  const char* const nomes[] = {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "TOMADOR"};
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    const data::Field& papel = selecao.FieldByName("TOMADOR_PAPEL");
    // A null role becomes -1 and, like one outside 0 to 4, sends an empty name and entity 0
    // instead of reading past the array.
    const int p = papel.IsNull() ? -1 : papel.AsInteger();
    const bool conhecido = p >= 0 && p <= 4;
    enviarEmailCTe(Texto(selecao.FieldByName("CHAVE_ACESSO")),
                   conhecido ? Texto(selecao.FieldByName(nomes[p])) : std::string(),
                   Texto(selecao.FieldByName("NUMERO_DOCUMENTO")),
                   conhecido ? selecao.FieldByName("ID_ENTIDADE_EMAIL").Value() : Variant(0));
  }
}

void TF_eDoc::enviarEmailCTe(const std::string& chave, const std::string& nome,
                             const std::string& numero, const Variant& entidade) {
  EnviaEmails("/ManagerAPIWeb/cte/email", chave,
              "Envio de Conhecimento Transporte Eletrônico CT-e: " + numero,
              "Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico", nome, numero,
              "CTe", "Não existe email cadastrado para destinatário: " + nome + ", cte :" + numero,
              entidade);
}

namespace {

// Opened as the freight screens open it: one CT-e, or every closed CT-e of the company.
const RegistraForm kRegistroCTe("TF_eDoc_CTeServidor", {"CODIGO_EMPRESA", "CTE"},
                                [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                  // A CTE above zero manages that one alone. Otherwise the
                                  // company's closed CT-e are listed, with company 1 taken when no
                                  // company is given.
                                  const double id = ArgumentoNumero(argumentos, "CTE");
                                  LimpaClausulaIn(conn, 15);
                                  if (id > 0)
                                    InsereClausulaIn(conn, 15, Variant(id));
                                  else
                                    conn.ExecSQL(
                                        "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 15, "
                                        "ID_CTE FROM KAPRO_FIS.CTE WHERE NVL(FECHADO, 0) = 1 AND "
                                        "CODIGO_EMPRESA = :E",
                                        {Variant(ArgumentoNumero(argumentos, "CODIGO_EMPRESA") > 0
                                                     ? ArgumentoNumero(argumentos, "CODIGO_EMPRESA")
                                                     : 1.0)});
                                  // Created after key 15 is filled, because the manager's list is
                                  // read from it. The key is cleared once the modal screen has
                                  // closed.
                                  TF_eDoc tela(conn);
                                  tela.gerenciarCTe();
                                  LimpaClausulaIn(conn, 15);
                                });

}  // namespace

// ---- DACTE print and preview ----

namespace {

// Authorised, cancelled or issued in contingency: the server has its DACTE.
bool ImprimivelNoServidor(data::Query& cte) {
  // Situation P with emission form 5 is printable, while P with form 1 is not, as it still waits
  // for its authorisation.
  const std::string situacao = Texto(cte.FieldByName("SITUACAO"));
  return situacao == "A" || situacao == "C" || cte.FieldByName("FORMA_EMISSAO").AsInteger() != 1;
}

}  // namespace

// Prints the selection through the server and sums up what was left out. It disables the buttons
// and relies on the click's wrapper to enable them again, also after the abort and after a request
// that fails.
void TF_eDoc::imprimeFacadeCTe() {
  habilitaBotoes(false, false);
  data::Query& selecao = selecionarCTe();
  if (selecao.IsEmpty()) {
    Aviso("Nenhum Documento Selecionado para ser Impresso!");
    Abort();
  }
  edoc::ResultadoImpressao r;
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    if (!ImprimivelNoServidor(selecao)) {
      r.naoImpressos.push_back(Texto(selecao.FieldByName("NUMERO_DOCUMENTO")));
      continue;
    }
    // Always on the server's default printer.
    edoc::validaException(cliente_.Get("/ManagerAPIWeb/cte/imprime?ChaveNota=" +
                                       net::FormEncode(Texto(selecao.FieldByName("CHAVE_ACESSO"))) +
                                       "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1"),
                          cliente_.Delimitador());
    // Counted after the reply was validated, so the summary does not include a CT-e the server
    // refused.
    ++r.impressos;
  }
  const std::string resumo = edoc::ResumoImpressao(r, static_cast<size_t>(selecao.RecordCount()));
  if (resumo.empty())
    ui::MessageDlg("Documentos impressos na impressora padrão!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
  else
    Aviso(resumo);
}

// Splits the selection in two: CT-e the server can render are merged into one PDF, and the rest go
// to the conference screens through key 5, or key 25 for manual documents. The keys are cleared
// first, so that what an earlier preview left does not reappear.
void TF_eDoc::previewCTe() {
  LimpaClausulaIn(conn_, 5);
  LimpaClausulaIn(conn_, 25);
  habilitaBotoes(false, false);
  // Tell the last step which of the two keys received a CT-e.
  bool normais = false, manuais = false;
  try {
    data::Query& selecao = selecionarCTe();
    if (selecao.IsEmpty()) Aviso("Nenhum Documento Selecionado para ser Impresso!");
    std::vector<std::string> pdfs;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
      const std::string situacao = Texto(selecao.FieldByName("SITUACAO"));
      // Narrower than the test used for printing: besides A and C, just emission form 5 is
      // rendered by the server, so forms 7 and 8 awaiting authorisation go to the conference.
      if (situacao != "A" && situacao != "C" &&
          selecao.FieldByName("FORMA_EMISSAO").AsInteger() != 5) {
        const bool manual = selecao.FieldByName("DOCUMENTO_MANUAL").AsInteger() != 0;
        InsereClausulaIn(conn_, manual ? 25 : 5, selecao.FieldByName("ID_CTE").Value());
        (manual ? manuais : normais) = true;
        continue;
      }
      // An address that is not a PDF of the server leaves this CT-e out of the merged file.
      const std::string chave = Texto(selecao.FieldByName("CHAVE_ACESSO"));
      try {
        const std::string endereco = cliente_.Get(
            "/ManagerAPIWeb/cte/imprime?ChaveNota=" + net::FormEncode(chave) + "&url=1");
        edoc::validaException(endereco, cliente_.Delimitador());
        pdfs.push_back(edoc::BaixaPdfServidor(cliente_, endereco, chave));
      } catch (const std::exception& e) {
        exibirLog(e.what(), kCorVermelho);
      }
    }
    // With no PDF fetched there is nothing to merge or open. The time down to the second in the
    // name keeps successive previews apart; in this format nn stands for the minutes.
    if (!pdfs.empty())
      AbreArquivo(JuntaPDFs(pdfs, "Dactes" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
  // Enabled before the conferences, which receive their own callback to switch the buttons while
  // they run.
  habilitaBotoes(true, false);
  edoc::ConferenciasCTe(conn_, normais, manuais,
                        [this](bool habilita) { habilitaBotoes(habilita, false); });
}

}  // namespace kapro
