// The "Conferência" tab of the inbound invoice form: its pages and grids, the write-off of the
// divergences, the workflow request and its lock, the analysis in the purchasing console and
// the payment protocol.
#include <memory>
#include <set>
#include <string>

#include "core/Rotinas.h"
#include "framework/db/helpers.h"
#include "framework/forms/login_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/divergencias_nota_entrada.h"
#include "inbound/forms/U_Consulta_Divergencia_Baixar.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

using entrada::tela::Col;
using entrada::tela::Grade;
using entrada::tela::Num;
using entrada::tela::Recusa;

// An obligatory divergence is written in red.
void CorPorTipo(ui::DBGrid* grade) {
  // The colour is worked out each time a cell is drawn, from the TIPO of its row, so it follows
  // the data without being set again. The handler covers every column of the row, since the column
  // argument is ignored.
  grade->Model()->OnCellColor = [grade](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = grade->Model();
    // The grid hands over a displayed position, which has to be turned into a row of the data
    // before Value can read it. A negative row, or a grid without a colTIPO column, leaves the
    // colour as it was.
    const int linha = m->RowOfPosition(posicao);
    const int tipo = m->ColumnIndex("colTIPO");
    if (linha < 0 || tipo < 0) return;
    texto = m->Value(linha, tipo).AsString() == "O" ? QColor(Qt::red) : QColor(Qt::black);
  };
}

// The text only displays its field and belongs to the parent widget, which deletes it, so callers
// need not keep the pointer.
ui::DBText* Texto(const char* nome, const char* campo, data::DataSource* ds, QWidget* pai) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(campo);
  return t;
}

// Closes, sets the invoice and opens again, so the rows are read afresh even when the invoice is
// the same. The query's SQL must have a SEQUENCIAL_NOTA_ENTRADA parameter.
void Reabre(data::Query& q, double nota) {
  q.Close();
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(nota);
  q.Open();
}

// Compares the exact object name, case included. The locking and unlocking rules below pick
// controls this way, so renaming a control moves it to another rule without any compile error.
bool Nomeado(const QWidget* w, std::initializer_list<const char*> nomes) {
  for (const char* n : nomes)
    if (w->objectName() == n) return true;
  return false;
}

// ExibeChaveAcesso: the key is typed for an electronic model the company does not number.
void ExibeChaveAcesso(db::Connection& conn, data::DataSet& n, ui::DBEdit* chave) {
  const Variant eletronico = BuscaValorCampo(conn, "KAPRO_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO",
                                             "ID_MODELO_DOCUMENTO_EFD", "",
                                             n.FieldByName("ID_MODELO_DOCUMENTO_EFD").Value());
  // All three conditions must hold: IMPRIME_NOTA 0 with ELETRONICO 1 opens the edit, while
  // IMPRIME_NOTA 1, or a model for which ELETRONICO comes back null or empty, closes it and gives
  // it the menu colour.
  const bool digita = Num(n.FieldByName("IMPRIME_NOTA")) == 0 && !eletronico.IsNullOrEmpty() &&
                      eletronico.AsFloat() == 1;
  chave->setEnabled(digita);
  ui::SetColor(chave, digita ? QColor(Qt::white) : ui::MenuColor());
}

}  // namespace

// Builds the window over its own query of open divergences without opening it; Abre supplies the
// invoice and must run before the window is shown, or the grid has no rows.
TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(db::Connection& conn,
                                                                           QWidget* owner)
    : TF_Global_Form(owner), Q_Compra(&conn) {
  setObjectName("F_Consulta_Divergencia_Detalhe_Novo");
  SetCaption("Detalhes Divergências");
  resize(860, 300);
  Q_Compra.SQL.SetText(entrada::SqlDivergenciasAbertas());
  auto* sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  sair->OnClick = [this] { Close(); };
  DBGrid1 =
      Grade("DBGrid1", Client(), &DS_Compra,
            {Col("TIPO", "Tipo", 50), Col("OCORRENCIA", "Ocorrência", 520),
             Col("VALOR_A", "Valor A", 100, ",0.00"), Col("VALOR_B", "Valor B", 100, ",0.00")});
  CorPorTipo(DBGrid1);
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  OnShow = [this] { DBGrid1->setFocus(); };
}

// Returns false when the invoice has no open divergence, so the caller can tell whether there is
// anything to show.
bool TF_Consulta_Divergencia_Detalhe_Novo::Abre(double nota) {
  Reabre(Q_Compra, nota);
  return !Q_Compra.IsEmpty();
}

// Builds the tab's controls, gives the queries their SQL and connects the events; no query is
// opened here. PageControl1, PopupMenu1, b_conferir_nota and btnProtocolo must exist already.
// TabSheetConferenciaShow later loads the data, and verificaWorkflow chooses between the two
// panels of the first page.
void TF_Nota_Entrada_Detalhe_Novo::MontaConferencia() {
  data::DataSource* ds = &lista_.DS_Nota_Entrada;
  TabSheetConferencia = PageControl1->AddPage("TabSheetConferencia", "Conferência");
  pgcConferencia = new ui::PageControl("pgcConferencia", TabSheetConferencia);
  tbsDivergenciaNota = pgcConferencia->AddPage("tbsDivergenciaNota", "Divergências Nota");
  tbsDivergenciaCompra =
      pgcConferencia->AddPage("tbsDivergenciaCompra", "Divergências Ordem Compra x Nota");
  tbsDivergenciaResolvida =
      pgcConferencia->AddPage("tbsDivergenciaResolvida", "Divergências Resolvidas pelo Console");
  ui::Lay(TabSheetConferencia, ui::Column({ui::Grow(pgcConferencia)}));

  // "Divergências Nota": the write-off, its data or the workflow request, the divergences.
  const std::vector<ui::GridColumn> colunas = {
      Col("TIPO", "Tipo", 50), Col("OCORRENCIA", "Ocorrência", 480),
      Col("VALOR_A", "Valor A", 110, ",0.00"), Col("VALOR_B", "Valor B", 110, ",0.00"),
      Col("SITUACAO", "Situação", 70)};
  // The same column list serves this grid and the one of the purchase order page. It has to keep
  // TIPO, because CorPorTipo reads that column to colour the rows.
  grd_Conferencia = Grade("grd_Conferencia", tbsDivergenciaNota, &DS_Compra, colunas);
  CorPorTipo(grd_Conferencia);
  b_baixar = new ui::Button("b_baixar", "&Baixar Divergências da Nota", tbsDivergenciaNota);
  b_baixar->setToolTip("Baixa as divergências da nota");
  b_reabrir = new ui::Button("b_reabrir", "Rea&brir Divergências da Nota", tbsDivergenciaNota);
  b_reabrir->setToolTip("Liberar alteração nota");
  Panel36 = new ui::Panel("Panel36", tbsDivergenciaNota);
  // Makes a read-only data edit. The lambda captures by reference and is used only while this
  // method runs, so it must not be stored in an event.
  auto leitura = [&](QWidget* pai, const char* nome, const char* campo, data::DataSource* fonte) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(fonte);
    e->SetDataField(campo);
    e->SetReadOnly(true);
    return e;
  };
  ui::Lay(
      Panel36,
      ui::Row({ui::Fields(
                   {{"lblDataBaixa",
                     "Data da Baixa",
                     {ui::Chars(leitura(Panel36, "DBEdit_DataBaixa", "DATA_BAIXA_DIVERGENCIA", ds),
                                16)}},
                    {"lblUsuarioBaixa",
                     "Usuário",
                     {ui::Chars(
                         leitura(Panel36, "DBEdit_UsuarioBaixa", "USUARIO_BAIXA_DIVERGENCIA", ds),
                         16)}}}),
               ui::Grow(ui::Fields({{"lblJustificativa",
                                     "Justificativa",
                                     {ui::Grow(leitura(Panel36, "DBEdit_Justificativa",
                                                       "JUSTIFICATIVA_BAIXA_DIVERGEN", ds))}}}))}));
  pnlWorkflow = new ui::Panel("pnlWorkflow", tbsDivergenciaNota);
  ui::Lay(
      pnlWorkflow,
      ui::Row(
          {ui::Fields(
               {{"lblDataWorkflow",
                 "Data",
                 {ui::Chars(Texto("txtDataWorkflow", "DATA", &dsWorkflow, pnlWorkflow), 16)}},
                {"lblUsuarioWorkflow",
                 "Usuário",
                 {ui::Chars(Texto("txtUsuarioWorkflow", "USUARIO", &dsWorkflow, pnlWorkflow), 16)}},
                {"lblSituacaoWorkflow",
                 "Situação",
                 {ui::Chars(Texto("txtSituacaoWorkflow", "SITUACAO", &dsWorkflow, pnlWorkflow),
                            12)}}}),
           ui::Grow(ui::Fields({{"lblJustificativaWorkflow",
                                 "Justificativa",
                                 {ui::Grow(Texto("txtJustificativaWorkflow", "JUSTIFICATIVA",
                                                 &dsWorkflow, pnlWorkflow))}}}))}));
  // Panel36 and pnlWorkflow share one place in the layout and are alternatives: verificaWorkflow
  // shows the first for a direct write-off and the second for a company that uses the workflow.
  pnlWorkflow->setVisible(false);
  ui::Lay(tbsDivergenciaNota, ui::Column({ui::Row({b_baixar, b_reabrir, ui::Stretch()}), Panel36,
                                          pnlWorkflow, ui::Grow(grd_Conferencia)}));

  // "Divergências Ordem Compra x Nota": what the console holds, and the sending for analysis.
  cxGridDBTableView1 =
      Grade("cxGridDBTableView1", tbsDivergenciaCompra, &DS_DivergenciaCompra, colunas);
  CorPorTipo(cxGridDBTableView1);
  b_EnviarAnalise = new ui::Button("b_EnviarAnalise", "Enviar para Análise", tbsDivergenciaCompra);
  ui::Lay(
      tbsDivergenciaCompra,
      ui::Column(
          {ui::Grow(cxGridDBTableView1),
           ui::Row({ui::Fields({{"lblIdOcorrencia",
                                 "ID Ocorrência:",
                                 {ui::Chars(Texto("txtIdOcorrencia", "ID_NOTA_ENTRADA_OCORRENCIA",
                                                  &DS_DivergenciaCompra, tbsDivergenciaCompra),
                                            10)}},
                                {"lblSituacaoOcorrencia",
                                 "     Situação ",
                                 {ui::Chars(Texto("txtSituacaoOcorrencia", "SITUACAO_OCORRENCIA",
                                                  &DS_DivergenciaCompra, tbsDivergenciaCompra),
                                            22)}}}),
                    ui::Stretch(), b_EnviarAnalise})}));

  // "Divergências Resolvidas pelo Console".
  auto banda = [](const char* campo, const char* legenda, int largura, const char* band) {
    // The date format follows from the field name: DATA_CRIACAO starts with "DATA_" and gets
    // dd/mm/yyyy, while USUARIO_CRIACAO gets no format. A date field named otherwise would be
    // shown unformatted.
    ui::GridColumn c =
        Col(campo, legenda, largura, std::string(campo).starts_with("DATA_") ? "dd/mm/yyyy" : "");
    c.Band = band;
    return c;
  };
  view_ItensOcorrencias =
      Grade("view_ItensOcorrencias", tbsDivergenciaResolvida, &DS_ItensOcorencias,
            {banda("DESCRICAO_DIVERGENCIA", "Divergência", 250, "Divergência"),
             banda("DESCRICAO_TIPO_DIVERGENCIA", "Tipo", 160, "Divergência"),
             banda("ID_OCORRENCIAS_COMPRAS", "Ocorrência", 70, "Ocorrência de Resolução"),
             banda("JUSTIFICATIVA", "Justificativa", 200, "Ocorrência de Resolução"),
             banda("DESCRICAO_OCORRENCIA_COMPRAS", "Descrição", 180, "Ocorrência de Resolução"),
             banda("DESCRICAO_SITUACAO", "Situação", 130, "Ocorrência de Resolução"),
             banda("USUARIO_CRIACAO", "Usuário", 90, "Criação"),
             banda("DATA_CRIACAO", "Data", 80, "Criação"),
             banda("USUARIO_APROVACAO", "Usuário", 90, "Aprovação"),
             banda("DATA_APROVACAO", "Data", 80, "Aprovação")});
  ui::Lay(tbsDivergenciaResolvida, ui::Column({ui::Grow(view_ItensOcorrencias)}));

  // The queries: the console parameter is read before every open of the invoice's divergences.
  Q_Compra.SQL.SetText(entrada::SqlCompra());
  Q_Compra.BeforeOpen = [this](data::DataSet&) {
    // The value comes from the list form, where TabSheetConferenciaShow stores it, so that
    // assignment has to come before the query is opened.
    Q_Compra.ParamByName("CONSOLE").SetAsInteger(lista_.utiliza_console_divergencia);
  };
  Q_DivergenciaCompra.SQL.SetText(entrada::SqlDivergenciaCompra());
  Q_ItensOcorencias.SQL.SetText(entrada::SqlItensOcorrencias());
  qryWorkflow.SQL.SetText(entrada::SqlWorkflow());

  // The form's menu: "Fechar Nota", the write-off, its reopening and the protocol.
  PopupMenu1->AddSeparator("N2");
  // This item presses the button, whereas the write-off, reopening and protocol items call their
  // handlers directly. Those handlers therefore cannot count on a disabled button to keep them
  // from running.
  FecharNota1 =
      PopupMenu1->Add("FecharNota1", "Fechar Nota", {}, [this] { b_conferir_nota->Click(); });
  PopupMenu1->AddSeparator("N3");
  BaixarDivergncias1 = PopupMenu1->Add("BaixarDivergncias1", "Baixar Divergências", {},
                                       [this] { RunAction([this] { b_baixarClick(); }); });
  ReabrirDivergncias1 = PopupMenu1->Add("ReabrirDivergncias1", "Reabrir Divergências", {},
                                        [this] { RunAction([this] { b_reabrirClick(); }); });
  PopupMenu1->AddSeparator("N4");
  Protocolo1 = PopupMenu1->Add("Protocolo1", "Protocolo", {},
                               [this] { RunAction([this] { btnProtocoloClick(); }); });

  b_baixar->OnClick = [this] { RunAction([this] { b_baixarClick(); }); };
  b_reabrir->OnClick = [this] { RunAction([this] { b_reabrirClick(); }); };
  b_EnviarAnalise->OnClick = [this] { RunAction([this] { b_EnviarAnaliseClick(); }); };
  btnProtocolo->OnClick = [this] { RunAction([this] { btnProtocoloClick(); }); };
  // Connected last, because QTabWidget also emits currentChanged when its first page is added, and
  // the handler works on queries and buttons that are set up further up in this method.
  QObject::connect(pgcConferencia, &QTabWidget::currentChanged, this,
                   [this](int) { RunAction([this] { pgcConferenciaChange(); }); });
}

void TF_Nota_Entrada_Detalhe_Novo::TabSheetConferenciaShow() {
  // The console parameter of the invoice's company, however the form was opened.
  const Variant parametro = BuscaValorCampo(
      conn_, "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS", "UTILIZA_CONSOLE_DIVERGENCIA", "CODIGO_EMPRESA",
      "", lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").Value());
  // A company without the parameter counts as 0, which hides both console pages and makes
  // pgcConferenciaChange return at once.
  lista_.utiliza_console_divergencia =
      parametro.IsNullOrEmpty() ? 0 : static_cast<int>(parametro.AsInteger());
  const bool console = lista_.utiliza_console_divergencia == 1;
  pgcConferencia->setTabVisible(pgcConferencia->indexOf(tbsDivergenciaCompra), console);
  pgcConferencia->setTabVisible(pgcConferencia->indexOf(tbsDivergenciaResolvida), console);
  // The divergences are loaded here because without the console pgcConferenciaChange opens
  // nothing. The console parameter is already stored by now, as Q_Compra passes it on in
  // BeforeOpen.
  Reabre(Q_Compra, Nota());
  pgcConferenciaChange();
}

// Loads just the page being shown, so each change of page reads its data again. Without the
// console there is only the first page, filled by TabSheetConferenciaShow.
void TF_Nota_Entrada_Detalhe_Novo::pgcConferenciaChange() {
  if (lista_.utiliza_console_divergencia != 1) return;
  QWidget* pagina = pgcConferencia->currentWidget();
  if (pagina == tbsDivergenciaNota) {
    Reabre(Q_Compra, Nota());
  } else if (pagina == tbsDivergenciaCompra) {
    Reabre(Q_DivergenciaCompra, Nota());
    b_EnviarAnalise->setEnabled(!Q_DivergenciaCompra.IsEmpty());
    // The caption is also state: b_EnviarAnaliseClick compares it with "Enviar para Análise" to
    // choose between sending and undoing. A situation of "O" turns the button into the undo, and
    // the literals in both methods must stay identical.
    b_EnviarAnalise->setText(Q_DivergenciaCompra.FieldByName("SITUACAO_NOTA").AsString() == "O"
                                 ? "Desfazer Envio"
                                 : "Enviar para Análise");
  } else if (pagina == tbsDivergenciaResolvida) {
    Reabre(Q_ItensOcorencias, Nota());
  }
}

// No value means the dialog was not confirmed, and the callers then write nothing. An empty text
// that was confirmed still counts as an answer, since the callers test the optional and not its
// content.
std::optional<std::string> TF_Nota_Entrada_Detalhe_Novo::PedeJustificativa() {
  TF_Consulta_Divergencia_Baixar dialogo(this);
  if (dialogo.ShowModal() != ui::ModalResult::Ok) return std::nullopt;
  return dialogo.Memo1->Text();
}

// Handlers that change the invoice call this first. It does nothing while the form is free; when
// locked it warns and leaves through Abort, so the rest of the handler does not run.
void TF_Nota_Entrada_Detalhe_Novo::RecusaSeBloqueado() {
  if (!Bloqueado) return;
  ui::MessageDlg("A nota aguarda a aprovação do workflow e não pode ser alterada.",
                 ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::b_baixarClick() {
  RecusaSeBloqueado();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The menu item is there whatever the situation: only an invoice its closing left with
  // divergences is written off, never an open, closed or analysed one.
  const std::string situacao = n.FieldByName("SITUACAO").AsString();
  if (situacao != "D" && situacao != "V") Abort();
  // Reset before any check, so that a write-off that stops halfway does not keep the value of an
  // earlier one. Only a completed BaixaDivergencias sets it anew.
  EnviaWebHooks = "N";
  const double nota = Nota();
  const double empresa = Num(n.FieldByName("CODIGO_EMPRESA"));
  // Checked before the login, so nobody is asked for a password when a physical reception
  // divergence rules out the write-off anyway.
  if (entrada::RecepcaoFisicaImpedeBaixa(conn_, nota)) {
    ui::MessageDlg("Não é possível baixar divergências do tipo Recepção Física.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  if (entrada::BaixaPedeLogin(conn_, empresa)) {
    // The user who logs in is the one whose right is checked; anything failing meanwhile ends
    // the command.
    try {
      TF_Login_Confirmacao login(&conn_, this);
      login.ShowModal();
      if (!login.conectou) Abort();
      if (!entrada::UsuarioPodeBaixar(conn_, empresa, login.Usuario->Text())) {
        ui::MessageDlg(
            "ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de "
            "Materiais, aba Compras, sub-aba Usuários!",
            ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
        Abort();
      }
    } catch (const std::exception&) {
      Abort();
    }
  }
  // Any mode other than 0 goes through the workflow: verificaAdvertencia files the request, then
  // verificaWorkflow reads it back and locks the form if it is pending. Nothing is written off in
  // this branch.
  if (entrada::FormaBaixarDivergencia(conn_, empresa) != 0) {
    verificaAdvertencia();
    verificaWorkflow();
    return;
  }
  verificaAdvertenciaObrigatoria();
  if (const std::optional<std::string> justificativa = PedeJustificativa()) {
    // The form's own edits go through GravaEAltera before the write-off, which works on the
    // database through the connection and not on the data set.
    GravaEAltera();
    entrada::ContextoFechamento ctx;
    ctx.RessarcimentoAutomatico = V_Ressarcimento_Automatico;
    // The closing rules ask their questions through this callback, which keeps them free of
    // dialogs. Any answer other than Yes counts as a refusal.
    ctx.Confirma = [](const std::string& pergunta) {
      return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                            {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
    };
    try {
      const entrada::ResultadoFechamento r =
          entrada::BaixaDivergencias(conn_, nota, *justificativa, ctx);
      Tipo_Operacao = r.TipoOperacao;
      EnviaWebHooks = r.EnviaWebHooks;
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
    // The write-off changed the table, so the header is read again, put back in edit and the
    // details reopened before the pending web hook is dealt with.
    lista_.AtualizaConsulta(nota);
    lista_.Q_Nota_Entrada.Edit();
    AbreDetalhes();
    EnviaWebHookPendente();
  }
  // n refers to the list's data set, so this is the situation after the refresh. A write-off that
  // ends in "F" disables the screen; after a cancelled justification the invoice is still "D" or
  // "V" and the screen stays enabled.
  const std::string s = n.FieldByName("SITUACAO").AsString();
  ativaDesativaTela(s != "F" && s != "C" && s != "R");
}

// Used for the direct write-off, before the justification is asked for: an obligatory divergence
// cannot be justified away, it has to be resolved.
void TF_Nota_Entrada_Detalhe_Novo::verificaAdvertenciaObrigatoria() {
  try {
    entrada::RecusaObrigatorias(
        conn_, Nota(), "É necessário resolver todas as divergências do tipo \"Obrigatório!\"");
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
}

// Files the workflow request in order: refuse obligatory divergences, look for warnings, ask for
// the justification, save, request. With no warnings, or with the dialog cancelled, it returns
// quietly without a request, and b_baixarClick still goes on to verificaWorkflow.
void TF_Nota_Entrada_Detalhe_Novo::verificaAdvertencia() {
  const double nota = Nota();
  try {
    entrada::RecusaObrigatorias(conn_, nota,
                                "Para baixar divergências pelo workflow é necessário resolver "
                                "todas as divergências do tipo \"Obrigatório!\"");
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  if (!entrada::TemAdvertencias(conn_, nota)) return;
  const std::optional<std::string> justificativa = PedeJustificativa();
  if (!justificativa) return;
  GravaEAltera();
  try {
    entrada::SolicitaBaixaWorkflow(conn_, nota, *justificativa);
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  // Reads the header again after the request and puts it back in edit, as the direct write-off
  // does.
  lista_.AtualizaConsulta(nota);
  lista_.Q_Nota_Entrada.Edit();
}

// Does not call RecusaSeBloqueado, because b_reabrir is the one button Bloqueia leaves enabled
// besides the exit. After the package has validated the invoice, verificaWorkflow decides from the
// stored request whether the form is freed or locked again.
void TF_Nota_Entrada_Detalhe_Novo::b_reabrirClick() {
  conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;",
                {Variant(Nota())});
  verificaWorkflow();
}

// Brings panels, menu and lock in line with the company's write-off mode and the invoice's
// request. It can be called repeatedly: an existing lock is first undone, then set again if the
// request still calls for it.
void TF_Nota_Entrada_Detalhe_Novo::verificaWorkflow() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The lock also held the toolbar: whatever the request says now, the situation's rules give
  // the form back first (a pending request locks it again below).
  if (Bloqueado) {
    // Cleared before anything else, so that a Bloqueia further down records the restored controls
    // as the state to return to.
    Bloqueado = false;
    DevolveEstadoAntesBloqueio();
    const std::string s = n.FieldByName("SITUACAO").AsString();
    // Runs after the saved states are given back, so the situation has the last word. "O" is on
    // the list here, which keeps an invoice under analysis closed to editing.
    ativaDesativaTela(s != "F" && s != "C" && s != "R" && s != "O");
    B_Novo->setEnabled(true);
  }
  // Mode 0 is the direct write-off: there is no request to read or reopen, so the reopening
  // controls go away and the method ends with the form unlocked.
  if (entrada::FormaBaixarDivergencia(conn_, Num(n.FieldByName("CODIGO_EMPRESA"))) == 0) {
    b_reabrir->setEnabled(false);
    b_reabrir->setVisible(false);
    ReabrirDivergncias1->setEnabled(false);
    Panel36->setVisible(true);
    pnlWorkflow->setVisible(false);
    return;
  }
  b_reabrir->setVisible(true);
  Panel36->setVisible(false);
  pnlWorkflow->setVisible(true);
  Reabre(qryWorkflow, Nota());
  // A closed invoice, and one the console holds for analysis, is neither locked nor freed.
  if (b_conferir_nota->text() != "&Fechar Nota" || n.FieldByName("SITUACAO").AsString() == "O") {
    // The caption of b_conferir_nota tells whether the invoice is open: anything but "&Fechar
    // Nota", ampersand included, counts as closed. Changing that text elsewhere would change this
    // test.
    b_reabrir->setEnabled(false);
    return;
  }
  const std::string w =
      qryWorkflow.IsEmpty() ? "" : RetiraEspacos(qryWorkflow.FieldByName("SITUACAO").AsString());
  // No request, or a rejected one, frees the form; "Pendente" and "Vistado" lock it. Any other
  // situation does neither and leaves the controls as the steps above set them.
  if (w.empty() || w == "Reprovado") {
    Desbloqueia();
    // Must follow Desbloqueia, which enables the edits it has no special rule for, the access key
    // among them; this closes the key again when it is not to be typed.
    ExibeChaveAcesso(conn_, n, DBEdit_ChaveAcessoNFe);
  } else if (w == "Pendente" || w == "Vistado") {
    Bloqueia();
  }
}

// Gives back the enabled state and colour recorded by Bloqueia, skipping entries whose control is
// null. The list is emptied afterwards, so a second call changes nothing.
void TF_Nota_Entrada_Detalhe_Novo::DevolveEstadoAntesBloqueio() {
  for (const EstadoAntesBloqueio& e : estadoAntesBloqueio_)
    if (e.Controle) {
      e.Controle->setEnabled(e.Habilitado);
      ui::SetColor(e.Controle, e.Cor);
    }
  estadoAntesBloqueio_.clear();
}

// Disables the inputs and nearly all buttons while the request waits, leaving the exit, the
// reopening button and its menu item. The state before the lock is recorded first, for
// DevolveEstadoAntesBloqueio.
void TF_Nota_Entrada_Detalhe_Novo::Bloqueia() {
  FecharNota1->setEnabled(false);
  BaixarDivergncias1->setEnabled(false);
  ReabrirDivergncias1->setEnabled(true);
  // Recorded only when the form is not locked yet; a second call would otherwise store the locked
  // state as the one to return to. WA_ForceDisabled holds the control's own setting, whereas
  // isEnabled is also false for a control that merely sits on a disabled parent.
  if (!Bloqueado) {
    estadoAntesBloqueio_.clear();
    for (QWidget* w : findChildren<QWidget*>())
      estadoAntesBloqueio_.push_back({w, !w->testAttribute(Qt::WA_ForceDisabled), ui::ColorOf(w)});
  }
  for (QWidget* w : findChildren<QWidget*>()) {
    // Radio groups are only disabled, while edits, combo boxes and memos also take the menu
    // colour. That is why the colour is recorded along with the enabled state.
    if (dynamic_cast<ui::DBRadioGroup*>(w) != nullptr) {
      w->setEnabled(false);
    } else if (dynamic_cast<ui::Edit*>(w) != nullptr || dynamic_cast<ui::ComboBox*>(w) != nullptr ||
               dynamic_cast<ui::DBMemo*>(w) != nullptr) {
      w->setEnabled(false);
      ui::SetColor(w, ui::MenuColor());
    } else if (dynamic_cast<ui::SpeedButton*>(w) != nullptr) {
      // Only leaving the form: saving and a new invoice wait for the approval too.
      w->setEnabled(Nomeado(w, {"B_Sair"}));
    } else if (dynamic_cast<ui::Button*>(w) != nullptr) {
      w->setEnabled(Nomeado(w, {"b_reabrir"}));
    }
  }
  Bloqueado = true;
}

// Sets the controls by fixed rules instead of the recorded state, depending on whether the invoice
// is being inserted and on its situation. It therefore also works on a form that was never locked.
void TF_Nota_Entrada_Detalhe_Novo::Desbloqueia() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const bool insere = n.State() == data::DataSetState::Insert;
  const std::string s = n.FieldByName("SITUACAO").AsString();
  FecharNota1->setEnabled(true);
  BaixarDivergncias1->setEnabled(true);
  ReabrirDivergncias1->setEnabled(false);
  // The background is given apart from the enabled state, because some edits below are disabled
  // and yet stay white.
  auto habilita = [](QWidget* w, bool sim, bool branco) {
    w->setEnabled(sim);
    ui::SetColor(w, branco ? QColor(Qt::white) : ui::MenuColor());
  };
  for (QWidget* w : findChildren<QWidget*>()) {
    if (dynamic_cast<ui::DBEdit*>(w) != nullptr) {
      const bool data =
          ui::IsA(w, "TcxDateEdit") || ui::IsA(w, "TcxDBDateEdit") || ui::IsA(w, "TDBDateEdit");
      // These two dates are tested before the general rule for date controls, which would leave
      // them untouched. They are open and white during an insert, closed and in the menu colour
      // otherwise.
      if (Nomeado(w, {"DBDateEdit1", "dbDataEmissao"})) {
        habilita(w, insere, insere);
      } else if (data || Nomeado(w, {"DBEdit5", "DBEdit28", "DBEdit6", "DBEdit31", "DBEdit26"})) {
        // Other dates, the company, the category, freight, currency and ST stay as they are.
      } else if (Nomeado(w, {"DBEdtCNPJPessoa", "DBEdit1"})) {
        // Opened only for a new invoice; on an existing one the edit keeps the state it has.
        if (insere) habilita(w, true, true);
      } else if (Nomeado(w,
                         {"DBEdit4", "DBEdit25", "DBEdit30", "DBEdit32", "DBEdit2", "DBEdit3"})) {
        habilita(w, false, true);
      } else {
        habilita(w, true, true);
      }
    } else if (dynamic_cast<ui::DBRadioGroup*>(w) != nullptr) {
      w->setEnabled(true);
    } else if (dynamic_cast<ui::Edit*>(w) != nullptr || dynamic_cast<ui::ComboBox*>(w) != nullptr ||
               dynamic_cast<ui::DBMemo*>(w) != nullptr) {
      habilita(w, true, true);
    } else if (dynamic_cast<ui::Button*>(w) != nullptr) {
      // Two buttons have their own rule: reopening is off as there is nothing pending, and the
      // write-off follows the situation. "D" enables it at any time, "V" only outside an insert,
      // and other situations disable it.
      if (w == b_reabrir)
        w->setEnabled(false);
      else if (w == b_baixar)
        w->setEnabled(s == "D" || (s == "V" && !insere));
      else
        w->setEnabled(true);
    }
  }
  // The recorded state is dropped, since the rules above replace it and a later lock has to record
  // anew.
  estadoAntesBloqueio_.clear();
  Bloqueado = false;
}

void TF_Nota_Entrada_Detalhe_Novo::b_EnviarAnaliseClick() {
  RecusaSeBloqueado();
  const double nota = Nota();
  // The direction is taken from the caption that pgcConferenciaChange set, and the question, the
  // call and the new caption all follow from it. Answering No ends the command before anything is
  // written.
  const bool enviar = b_EnviarAnalise->text() == "Enviar para Análise";
  if (ui::MessageDlg(enviar ? "Confirma o envio das divergências da Nota Fiscal de Entrada para "
                              "Análise?"
                            : "Deseja \"desfazer\" o envio das divergências da Nota Fiscal de "
                              "Entrada para Análise?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    Abort();
  try {
    if (enviar)
      entrada::EnviaAnalise(conn_, nota);
    else
      entrada::DesfazEnvioAnalise(conn_, nota);
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  // Flipped by hand, because Q_DivergenciaCompra is not reopened here. After a sending the button
  // offers the undo, and the next click takes the other branch.
  b_EnviarAnalise->setText(enviar ? "Desfazer Envio" : "Enviar para Análise");
  // The header is read again: the sending wrote the table, not the data set.
  lista_.AtualizaConsulta(nota);
  lista_.Q_Nota_Entrada.Edit();
  // Sending closes the invoice to editing and undoing opens it: with enviar true both calls
  // receive false.
  habilitaEdicaoNota(!enviar);
  ativaDesativaTela(!enviar);
  // Written with the exact text that verificaWorkflow compares to recognise an open invoice.
  b_conferir_nota->setText("&Fechar Nota");
  FecharNota1->setText("Fechar Nota");
}

void TF_Nota_Entrada_Detalhe_Novo::btnProtocoloClick() {
  // The menu item Protocolo1 calls this method directly, so the button's state has to be tested
  // here as well.
  if (!btnProtocolo->isEnabled()) return;
  data::Query protocolo(&conn_);
  protocolo.SQL.SetText(entrada::SqlProtocolo());
  protocolo.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  protocolo.Open();
  // Runs to the last row and back, so that the report starts on the first one.
  protocolo.Last();
  protocolo.First();
  if (protocolo.IsEmpty()) {
    ui::MessageDlg("Não existe Protocolo a ser impresso!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  // The report works on the open query, which is declared before it and so is destroyed after it
  // and after the preview.
  entrada::RelatorioProtocolo relatorio(protocolo, entrada::PaisEmpresa(conn_));
  TF_Preview preview(this);
  preview.Execute(relatorio);
}

}  // namespace kapro
