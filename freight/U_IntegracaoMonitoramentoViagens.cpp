/*
 * Shows a load list's trip monitoring and runs the integration's operations on it, with a coloured
 * log of their progress. The work itself is done by the member Integracao; the form supplies the
 * company and the load list, displays the header from Q_Romaneio and receives the log lines
 * through OnLog. The buttons go through Executa, which keeps the main ones disabled while an
 * operation runs. Company and load list must be set before the form is shown, because FormShow
 * loads the data with them.
 */
#include "freight/U_IntegracaoMonitoramentoViagens.h"

#include <QApplication>
#include <QTextCursor>

#include "framework/app/form_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro::frete {

namespace {

// The load list's orders with its driver (optional) and its vehicle (required).
const char* const kSqlRomaneio =
    "SELECT NVL(R.ID_VIAGEM_TRAFEGUS, '0') ID_VIAGEM_TRAFEGUS, "
    "NVL(P.ROTA_MONITORAMENTO_ID, '0') ROTA_MONITORAMENTO_ID, "
    "LPAD(P.NUMERO_PEDIDO, 15, '0') NUMERO_PEDIDO, "
    "NVL(R.STATUS_MONITORAMENTO, '0') STATUS_MONITORAMENTO, R.SEQUENCIAL_ROMANEIO, "
    "CASE WHEN P.ROTA_MONITORAMENTO_ID IS NULL THEN 1 ELSE 0 END ROTA_MONITORAMENTO_PENDENTE, "
    "R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO, "
    "F.NOME, F.ID_ENTIDADE ID_ENTIDADE_MOTORISTA "
    "FROM KAPRO_VEN.ROMANEIO R "
    "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO "
    "LEFT JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA "
    "JOIN KAPRO_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
    "WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    "ORDER BY P.SEQUENCIAL_PEDIDO";

// Turns a log colour into a screen colour. Destaque follows the desktop's palette, so it can
// differ between machines; Preto leaves the switch and gets the black at the end.
QColor Cor(CorLog cor) {
  switch (cor) {
    case CorLog::Vermelho:
      return QColor(255, 0, 0);
    case CorLog::Verde:
      return QColor(0, 128, 0);
    case CorLog::Azul:
      return QColor(0, 0, 255);
    case CorLog::Destaque:
      return QApplication::palette().color(QPalette::Highlight);
    case CorLog::Preto:
      break;
  }
  return QColor(0, 0, 0);
}

}  // namespace

// Builds the form around Integracao: header, log and buttons. The query gets its text here but is
// opened only by FormShow, when the load list is known.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(db::Connection& conn,
                                                                     QWidget* owner)
    : ui::Form(owner),
      Integracao(conn),
      vCodigoEmpresa(Integracao.vCodigoEmpresa),
      vSequencialRomaneio(Integracao.vSequencialRomaneio),
      vForm(Integracao.vForm),
      vViagemFaturada(Integracao.vViagemFaturada),
      Q_Romaneio(&conn),
      DS_Romaneio(&Q_Romaneio) {
  setObjectName("F_IntegracaoMonitoramentoViagens");
  SetCaption(Integracao.Legenda);
  Q_Romaneio.SQL.SetText(kSqlRomaneio);
  // The log lines end up in memoRetorno, which is created further down, so no operation may be
  // started before the constructor is through.
  Integracao.OnLog = [this](const std::string& texto, CorLog cor) { exibirLog(texto, cor); };

  auto* cabecalho = new ui::Panel("pnlCabecalho", this);
  // A header field bound to the query's data source: it shows the current row without further
  // code. The minimum width of 90 keeps short or empty values from collapsing, and the driver's
  // name raises it to 260 below.
  const auto texto = [&](const char* nome, const char* campo) {
    auto* t = new ui::DBText(nome, cabecalho);
    t->SetDataSource(&DS_Romaneio);
    t->SetDataField(campo);
    t->SetMinimumTextWidth(90);
    return t;
  };
  lblRomaneio = texto("lblRomaneio", "SEQUENCIAL_ROMANEIO");
  lblCodigoMotorista = texto("lblCodigoMotorista", "ID_ENTIDADE_MOTORISTA");
  lblNomeMotorista = texto("lblNomeMotorista", "NOME");
  lblNomeMotorista->SetMinimumTextWidth(260);
  lblPlaca = texto("lblPlaca", "PLACA_VEICULO");
  ui::Lay(cabecalho, ui::Row({new ui::Label("Label1", "Romaneio:", cabecalho), lblRomaneio,
                              new ui::Label("Label2", "Motorista:", cabecalho), lblCodigoMotorista,
                              lblNomeMotorista, new ui::Label("Label3", "Placa:", cabecalho),
                              lblPlaca, ui::Stretch()}));

  auto* progresso = new ui::GroupBox("gbProgresso", "Progresso", this);
  memoRetorno = new QTextEdit(progresso);
  memoRetorno->setObjectName("memoRetorno");
  memoRetorno->setReadOnly(true);
  memoRetorno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Never shown and left out of the layout; Executa copies the integration's last request text
  // into it.
  mmRequest = new ui::Memo("mmRequest", progresso);
  mmRequest->setVisible(false);
  ui::Lay(progresso, ui::Column({ui::Grow(memoRetorno)}));

  auto* operacoes = new ui::GroupBox("gbOperacoes", "Operações", this);
  // The last argument sets whether the button starts visible. Envia, Resolve and Cancela do; the
  // others are created hidden.
  const auto botao = [&](const char* nome, const char* legenda, bool visivel) {
    auto* b = new ui::Button(nome, legenda, operacoes);
    b->setVisible(visivel);
    return b;
  };
  btn_Envia = botao("btn_Envia", "Envia", true);
  btnCorrige = botao("btnCorrige", "Resolve", true);
  btnCancela = botao("btnCancela", "Cancela", true);
  btnEnviaCarga = botao("btnEnviaCarga", "Envia Carga", false);
  btnEnviaPedidos = botao("btnEnviaPedidos", "Envia Pedidos", false);
  btnProcessaRetorno = botao("btnProcessaRetorno", "Processa Retorno", false);
  btnCancelarRotas = botao("btnCancelarRotas", "Cancelar Rotas", false);
  btnEnviaApisul = botao("btnEnviaApisul", "Envia Apisul", false);
  btnCancelaApisul = botao("btnCancelaApisul", "Cancela Apisul", false);
  btnBuscaApisul = botao("btnBuscaApisul", "Busca Apisul", false);
  btn_Envia->OnClick = [this] { btn_EnviaClick(); };
  btnCorrige->OnClick = [this] { btnCorrigeClick(); };
  btnCancela->OnClick = [this] { btnCancelaClick(); };
  // Executa takes a pointer to a member of IntegracaoMonitoramento, so an operation without
  // parameters needs just its name here. One that needs a question first, such as the
  // cancellation, gets a method of its own.
  btnProcessaRetorno->OnClick = [this] { Executa(&IntegracaoMonitoramento::ProcessaRetorno); };
  btnCancelarRotas->OnClick = [this] { Executa(&IntegracaoMonitoramento::CancelaRotas); };
  btnEnviaApisul->OnClick = [this] { Executa(&IntegracaoMonitoramento::btnApisulEnviaClick); };
  btnBuscaApisul->OnClick = [this] { Executa(&IntegracaoMonitoramento::btnApisulBuscaClick); };
  btnCancelaApisul->OnClick = [this] { Executa(&IntegracaoMonitoramento::btnApisulCancelaClick); };
  ui::Lay(operacoes, ui::Row({btn_Envia, btnCorrige, btnCancela, btnEnviaCarga, btnEnviaPedidos,
                              btnProcessaRetorno, btnCancelarRotas, btnEnviaApisul,
                              btnCancelaApisul, btnBuscaApisul, ui::Stretch()}));

  ui::Lay(this, ui::Column({cabecalho, ui::Grow(progresso), operacoes}));
  OnShow = [this] { FormShow(); };
  resize(720, 440);
}

// The controls are dealt with here, before the members they refer to, such as the data source and
// Integracao, are destroyed.
TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() {
  DestroyControls();
}

// Integracao prepares itself first. The caption is read again afterwards so that a changed Legenda
// reaches the title, and the load looks at Integracao's vLetra.
void TF_IntegracaoMonitoramentoViagens::FormShow() {
  Integracao.FormShow();
  SetCaption(Integracao.Legenda);
  CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

// Reloads the header for the form's own vCodigoEmpresa and vSequencialRomaneio; the two arguments
// are unnamed and have no effect. To load another load list, set those fields before calling.
void TF_IntegracaoMonitoramentoViagens::CarregaDadosRomaneio(double /*CodigoEmpresa*/,
                                                             double /*SequencialRomaneio*/) {
  Q_Romaneio.Close();
  Q_Romaneio.ParamByName("CODIGO_EMPRESA").SetValue(Variant(vCodigoEmpresa));
  Q_Romaneio.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(vSequencialRomaneio));
  // There is one row per order, but the header shows load list and driver columns, which are the
  // same on each row. A load list without orders or without a known vehicle gives no row.
  Q_Romaneio.Open();
  // PathFind knows the driver by his code on the load list.
  if (Integracao.vLetra == "P") lblCodigoMotorista->SetDataField("CODIGO_MOTORISTA");
}

// Appends one line to the log in its colour. It works through a cursor of its own at the
// document's end, so a selection the user made in the log isn't replaced.
void TF_IntegracaoMonitoramentoViagens::exibirLog(const std::string& texto, CorLog cor) {
  QTextCursor fim(memoRetorno->document());
  fim.movePosition(QTextCursor::End);
  // A new block is started only after existing text; otherwise the log would begin with an empty
  // line.
  if (!memoRetorno->document()->isEmpty()) fim.insertBlock();
  QTextCharFormat formato;
  formato.setForeground(Cor(cor));
  // Any colour but black is also bold, so results stand out from the ordinary progress lines.
  formato.setFontWeight(cor == CorLog::Preto ? QFont::Normal : QFont::Bold);
  fim.insertText(QString::fromStdString(texto), formato);
  memoRetorno->ensureCursorVisible();
  // An operation runs inside the click handler, so without these two calls the lines would appear
  // only when it ends. Processing events also lets new clicks through, which is why Executa
  // disables the buttons beforehand.
  memoRetorno->repaint();
  QApplication::processEvents();
}

// Runs one operation of Integracao with the three main buttons disabled, so it can't be started
// again from them while exibirLog processes events. They are enabled again on success and on
// failure.
void TF_IntegracaoMonitoramentoViagens::Executa(void (IntegracaoMonitoramento::*operacao)()) {
  for (ui::Button* b : {btn_Envia, btnCorrige, btnCancela}) b->setEnabled(false);
  try {
    (Integracao.*operacao)();
  } catch (...) {
    // On failure the buttons and the request text are restored first, then the same exception goes
    // on to the caller. Without this step the form would stay locked after an error.
    for (ui::Button* b : {btn_Envia, btnCorrige, btnCancela}) b->setEnabled(true);
    mmRequest->SetText(Integracao.mmRequest);
    throw;
  }
  mmRequest->SetText(Integracao.mmRequest);
  for (ui::Button* b : {btn_Envia, btnCorrige, btnCancela}) b->setEnabled(true);
}

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick() {
  Executa(&IntegracaoMonitoramento::Envia);
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick() {
  Executa(&IntegracaoMonitoramento::Resolve);
}

// Asks before cancelling; any answer other than Yes, including a closed dialog, returns without
// touching the trip.
void TF_IntegracaoMonitoramentoViagens::btnCancelaClick() {
  if (ui::MessageDlg("Atenção! Confirma o cancelamento?!", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Executa(&IntegracaoMonitoramento::Cancela);
}

// Empty on purpose of linking: a call to it keeps this object file in the program, so the
// registration below takes place.
void VinculaFormsFrete() {}

namespace {

// Opened as the billing desk opens it: the company chosen there and the selected load list.
const RegistraForm kRegistro("TF_IntegracaoMonitoramentoViagens",
                             {"CODIGO_EMPRESA", "SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The fields are set between construction and ShowModal because
                               // showing the form triggers the load. The form lives on the stack
                               // and is gone when the modal call returns.
                               TF_IntegracaoMonitoramentoViagens tela(conn);
                               tela.vCodigoEmpresa = ArgumentoNumero(argumentos, "CODIGO_EMPRESA");
                               tela.vSequencialRomaneio =
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
                               tela.ShowModal();
                             });

}  // namespace

}  // namespace kapro::frete
