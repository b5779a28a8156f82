/*
 * Edits one cheque of the parent dialog, typed by hand or filled from a cheque reader. The fields
 * are bound to the dialog's Q_Cheque_Pre, so the methods share that record and its state: in
 * Browse the lookups write nothing and a reading is refused. Showing the form fills a new cheque
 * from the settlement's current title, checks whether another cheque may be added, and then opens
 * either the typed fields or the reader's path. Readings from the port and from the bar-code field
 * end in the same method, which cuts them into fields. Saving runs the due date checks before the
 * base class takes over.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include <QApplication>
#include <QShortcut>
#include <cmath>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Cheque.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

namespace {

// Turns a null or empty lookup result into "", so a client that is not found shows a blank label.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace

TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(
    db::Connection& conn, TF_Recebimento_Titulo_Cheque& dialogo)
    : TF_DetailGrid2(&dialogo), ComPort(this), conn_(conn), dialogo_(dialogo) {
  setObjectName("F_Recebimento_Titulo_Cheque_Detalhe");
  SetCaption("Detalhe Recebimento Cheque");
  resize(560, 420);
  B_Porta = ToolBar1->AddButton("B_Porta", "Configurar", "Configura o leitor de cheques");
  ComLed1 = new ui::Label("ComLed1", "●", ToolBar1);
  ComLed1->setToolTip("Leitor Desativado");
  ToolBar1->AddControl(ComLed1, 24);
  QWidget* c = Client();
  // The binder keeps to the dialog's own data source: the edits have no record of their own, and
  // the dialog must outlive this form.
  const ui::Binder b{&dialogo.DS_Cheque_Pre};
  DBEdit1 = b.Edit("DBEdit1", "CODIGO_BANCO");
  b_banco = new ui::SpeedButton("b_banco", "", c, "Pesquisa bancos");
  DBText1 = b.Text("DBText1", "BANCO");
  DBEdit2 = b.Edit("DBEdit2", "CODIGO_AGENCIA");
  DBEdit3 = b.Edit("DBEdit3", "NUMERO_CONTA");
  DBEdit5 = b.Edit("DBEdit5", "CODIGO_ESPECIE");
  B_Especie = new ui::SpeedButton("B_Especie", "", c, "Pesquisa espécies");
  DBText2 = b.Text("DBText2", "DESCRICAO_ESPECIE");
  DBEdit6 = b.Edit("DBEdit6", "NUMERO_CHEQUE");
  DBEdit4 = b.Edit("DBEdit4", "CODIGO_BARRA");
  B_CodigoBarra = new ui::SpeedButton("B_CodigoBarra", "", c, "Digita o código de barras");
  for (ui::SpeedButton* s : {b_banco, B_Especie, B_CodigoBarra})
    ui::SetGlyph(s, ui::Glyph::Ellipsis);
  DBEdit7 = b.Edit("DBEdit7", "VENCIMENTO_ORIGINAL");
  DBEdit8 = b.Edit("DBEdit8", "VENCIMENTO");
  DBEdit9 = b.Edit("DBEdit9", "PORTADOR");
  DBEdit10 = b.Edit("DBEdit10", "VALOR");
  lbCliente = new ui::Label("lbCliente", "", c);
  lbEmpenho = new ui::Label("lbEmpenho", "", c);
  lbLegendaEmpenho = new ui::Label("lbLegendaEmpenho", "Empenho", c);
  DeclaraCodigo(conn_, dialogo.Q_Cheque_Pre, "CODIGO_BANCO", "Banco", "KAPRO_FIN.BANCO",
                "CODIGO_BANCO", ChaveCodigo::Campo, {"BANCO"});
  DeclaraCodigo(conn_, dialogo.Q_Cheque_Pre, "CODIGO_ESPECIE", "Espécie",
                "KAPRO_FIN.ESPECIE_TITULO", "CODIGO_ESPECIE", ChaveCodigo::Campo,
                {"DESCRICAO_ESPECIE"});
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  // The result of VencimentoExit is dropped when a field is left, where the message and the
  // returned focus are enough. B_GravaClick is the caller that uses it to stop a save.
  DBEdit7->OnExit = [this] { RunAction([this] { VencimentoExit(DBEdit7, true); }); };
  DBEdit8->OnExit = [this] { RunAction([this] { VencimentoExit(DBEdit8, false); }); };
  B_CodigoBarra->OnClick = [this] { B_CodigoBarraClick(); };
  B_Porta->OnClick = [this] { B_PortaClick(); };
  b_banco->OnClick = [this] {
    const Variant v = PesquisaLiquidacao(
        conn_, this,
        "SELECT NOME \"Banco\", CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO WHERE UPPER(NOME) "
        "LIKE :WordSearch ORDER BY NOME",
        2, true);
    if (v.IsNullOrEmpty()) return;
    // Setting the field from code does not leave DBEdit1, so its exit handler is called by hand;
    // otherwise the old bank name would stay beside the new code. An empty choice returns earlier
    // and changes nothing.
    dialogo_.Q_Cheque_Pre.FieldByName("CODIGO_BANCO").SetValue(v);
    DBEdit1Exit();
    DBEdit1->setFocus();
  };
  B_Especie->OnClick = [this] {
    if (!B_Especie->isEnabled()) return;
    const Variant v = PesquisaLiquidacao(
        conn_, this,
        "SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM KAPRO_FIN.ESPECIE_TITULO "
        "ORDER BY DESCRICAO",
        2, false);
    if (v.IsNullOrEmpty()) return;
    dialogo_.Q_Cheque_Pre.FieldByName("CODIGO_ESPECIE").SetValue(v);
    DBEdit5Exit();
  };
  // Readings arrive from the port, not from a control, and go through RunAction as the field exits
  // do.
  ComPort.OnLeitura = [this](const std::string& texto) {
    RunAction([this, texto] { ComDataPacket1Packet(texto); });
  };
  ComPort.OnEstado = [this](bool aberto) {
    ComLed1->setToolTip(aberto ? "Leitor Ativado" : "Leitor Desativado");
  };
  ui::Lay(
      c,
      ui::Column(
          {ui::Fields(
               {{"Label1", "Banco", {ui::Chars(DBEdit1, 5), b_banco, ui::Chars(DBText1, 24)}},
                {"Label2", "Agência", {ui::Chars(DBEdit2, 6)}},
                {"Label3", "Conta", {ui::Chars(DBEdit3, 12)}},
                {"Label4", "Espécie", {ui::Chars(DBEdit5, 5), B_Especie, ui::Chars(DBText2, 24)}},
                {"Label5", "Cheque", {ui::Chars(DBEdit6, 10)}},
                {"Label6", "Código Barra", {ui::Chars(DBEdit4, 32), B_CodigoBarra}},
                {"Label7", "Vencimento Original", {ui::Chars(DBEdit7, 10)}},
                {"Label8", "Vencimento", {ui::Chars(DBEdit8, 10)}},
                {"Label9", "Portador", {ui::Chars(DBEdit9, 30)}},
                {"Label10", "Valor", {ui::Chars(DBEdit10, 14)}},
                {"Label11", "Cliente", {ui::Grow(ui::Chars(lbCliente, 30))}},
                {lbLegendaEmpenho, {ui::Grow(ui::Chars(lbEmpenho, 30))}}}),
           ui::Stretch()}));
  OnShow = [this] { FormShow(); };
}

// The port is closed while the controls still exist, because its callbacks use ComLed1 and the
// fields.
TF_Recebimento_Titulo_Cheque_Detalhe::~TF_Recebimento_Titulo_Cheque_Detalhe() {
  ComPort.Fecha();
  DestroyControls();
}

// A locked field becomes read-only and takes the button colour but stays enabled, so code that
// needs to know whether it can be typed in must ask ReadOnly(), as DBEdit4Exit does.
void TF_Recebimento_Titulo_Cheque_Detalhe::Editavel(ui::DBEdit* e, bool editavel) {
  e->SetReadOnly(!editavel);
  e->setBackgroundRole(editavel ? QPalette::Base : QPalette::Button);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow() {
  FirstTabField = DBEdit1;
  TF_DetailGrid2::FormShow();
  const Variant unificado = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  lbLegendaEmpenho->setText(
      !unificado.IsNullOrEmpty() && unificado.AsInteger() != 0 ? "Conta Contábil" : "Empenho");
  data::Query& q = dialogo_.Q_Cheque_Pre;
  TF_Recebimento_Titulo& form = dialogo_.Form();
  // Defaults go into a new cheque that is being edited; a stored one keeps its own client and
  // account. They come from the current line of the settlement's title list, and the net total is
  // proposed as the value when mostra_valor is set.
  if (dialogo_.operacao == "N" && q.State() != data::DataSetState::Browse) {
    q.FieldByName("CODIGO_CLIENTE")
        .SetValue(form.Q_Recebimento_Titulo.FieldByName("CODIGO_CLIENTE").Value());
    q.FieldByName("CODIGO_EMPENHO")
        .SetValue(form.Q_Recebimento_Titulo.FieldByName("CODIGO_EMPENHO").Value());
    q.FieldByName("NUMERO_COBRANCA").SetAsFloat(0);
    if (mostra_valor) q.FieldByName("VALOR").SetAsFloat(dialogo_.TotalLiquido());
  }
  // The description is a field of the record, so it is written outside Browse. The label below
  // reads it in either case.
  if (q.State() != data::DataSetState::Browse)
    q.FieldByName("EMPENHO").SetValue(BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO",
                                                      "CODIGO_EMPENHO", "",
                                                      q.FieldByName("CODIGO_EMPENHO").Value()));
  lbEmpenho->setText(QString::fromStdString(q.FieldByName("EMPENHO").AsString()));
  lbCliente->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                            q.FieldByName("CODIGO_CLIENTE").Value()))));
  // Several titles take one cheque only.
  const int titulos = form.Q_Recebimento_Titulo.RecordCount();
  // With one title any number of cheques passes; with 3 titles the first cheque passes and, once
  // v_total_cheques_inserido is 1, a second is refused. Changing the existing cheque is still
  // possible then, with B_Novo disabled.
  if (titulos < 2 || form.v_total_cheques_inserido < 1) {
    dialogo_.b_adiciona->setEnabled(true);
    B_Novo->setEnabled(true);
  } else if (q.State() == data::DataSetState::Insert) {
    // The insert already holds the defaults set above, so it is cancelled before closing to leave
    // no half-filled cheque in the list. The return also keeps the reader's port from being opened
    // for a form that is going away.
    q.Cancel();
    dialogo_.b_adiciona->setEnabled(false);
    Close();
    return;
  } else {
    B_Novo->setEnabled(false);
  }
  const Variant leitor = LeConfiguracao(conn_, "UTILIZA_LEITOR_CHEQUE");
  utiliza_leitor_cheque = leitor.IsNullOrEmpty() ? 0 : static_cast<int>(leitor.AsInteger());
  // An empty setting counts as 0, and no value but 1 turns the reader on.
  const bool comLeitor = utiliza_leitor_cheque == 1;
  B_Porta->setVisible(comLeitor);
  ComLed1->setVisible(comLeitor);
  // With a reader, bank, agency, account and cheque number come from the reading and are locked
  // against typing. Without one they are typed, and the bar code with its button is locked
  // instead.
  for (ui::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit6}) Editavel(e, !comLeitor);
  b_banco->setEnabled(!comLeitor);
  if (!comLeitor) {
    Editavel(DBEdit4, false);
    B_CodigoBarra->setEnabled(false);
    return;
  }
  try {
    ConfiguraLeitor();
    // For type "L" the bar-code field itself receives the reading, so it stays open and the button
    // is not needed. For other types it is locked until B_CodigoBarraClick opens it.
    const bool digita = Tipo_Leitor == "L";
    Editavel(DBEdit4, digita);
    // An EAbort is passed on, so that the catch-all below does not swallow it. Other failures
    // leave the bar code open for typing, which keeps the form usable without the reader.
    B_CodigoBarra->setEnabled(!digita);
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    B_CodigoBarra->setEnabled(false);
    Editavel(DBEdit4, true);
  }
  DBEdit4->setFocus();
}

// Finds the reader's settings by company and upper-cased workstation name. The company is read
// outside the try, so its errors reach FormShow instead of being reported as a port problem.
void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor() {
  const double empresa = EmpresaAtual(conn_).AsFloat();
  try {
    const ConfiguracaoLeitor c = LeConfiguracaoLeitor(
        conn_, empresa, QString::fromStdString(NomeEstacao()).toUpper().toStdString());
    // Stored before the early return, because FormShow tests the type even when no port is to be
    // opened.
    Tipo_Leitor = c.Tipo;
    if (!c.Existe || c.Tipo != "S") return;
    // The text of this exception is not shown: the handler below gives one message for a bad
    // configuration and for a port that does not open.
    if (!ComPort.Abre(c)) throw Exception("porta");
  } catch (const std::exception&) {
    ExibeMensagem(
        "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
        "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!",
        TtipoMensagem::erro);
  }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComDataPacket1Packet(const std::string& texto) {
  // The port can deliver at any moment. A reading is dropped unless this form is visible and is
  // the active modal or active window, so a cheque read for another screen does not overwrite this
  // record.
  if (!isVisible() || (QApplication::activeModalWidget() != this && !isActiveWindow())) return;
  try {
    data::Query& q = dialogo_.Q_Cheque_Pre;
    if (q.State() == data::DataSetState::Browse) throw Exception("sem cheque");
    // The line is cut before the first field is written, so a reading that cannot be divided
    // leaves the cheque as it was.
    const LeituraCMC7 l = DivideCMC7(texto);
    q.FieldByName("CODIGO_BANCO").SetAsString(l.Banco);
    // Looks up the name right after the code is stored, since the lookup reads CODIGO_BANCO from
    // the record.
    DBEdit1Exit();
    q.FieldByName("CODIGO_AGENCIA").SetAsString(l.Agencia);
    q.FieldByName("NUMERO_CHEQUE").SetAsString(l.Cheque);
    q.FieldByName("NUMERO_CONTA").SetAsString(l.Conta);
    q.FieldByName("CODIGO_BARRA").SetAsString(l.CodigoBarra);
    if (DBEdit7->isEnabled()) DBEdit7->setFocus();
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    ExibeMensagem("Erro na leitura do cheque!", TtipoMensagem::erro);
  }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit4Exit() {
  data::Query& q = dialogo_.Q_Cheque_Pre;
  // An editable field may hold text not yet in the record, so UpdateRecord comes before the field
  // is read. The reading then replaces CODIGO_BARRA, and the length check below sees the replaced
  // value.
  if (utiliza_leitor_cheque == 1 && !DBEdit4->ReadOnly()) {
    DBEdit4->UpdateRecord();
    ComDataPacket1Packet(q.FieldByName("CODIGO_BARRA").AsString());
  }
  const std::string barra = q.FieldByName("CODIGO_BARRA").AsString();
  // Checked for new cheques only, and an empty code passes. A code of 29 characters is refused:
  // the focus goes back and Abort ends the action.
  if (q.State() == data::DataSetState::Insert && !barra.empty() && Utf8Length(barra) != 30) {
    ExibeMensagem("Quantidade de caracteres inválida para o código de barras !",
                  TtipoMensagem::erro);
    DBEdit4->setFocus();
    Abort();
  }
  // An enabled button means the field was opened for one entry, so it is locked again. For type
  // "L" the button is disabled and the field stays open.
  if (B_CodigoBarra->isEnabled()) Editavel(DBEdit4, false);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_CodigoBarraClick() {
  Editavel(DBEdit4, true);
  if (!DBEdit4->hasFocus()) SetActiveControl(nullptr);
  DBEdit4->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_PortaClick() {
  // The line settings stay those of the workstation's row; the port is opened again.
  ComPort.Fecha();
  ConfiguracaoLeitor c;
  c.Porta = ComPort.Porta().portName().toStdString();
  ComPort.Abre(c);
}

// Called on leaving the field, after the bank search and by a reading. The name is stored in the
// record, hence the return in Browse.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit1Exit() {
  data::Query& q = dialogo_.Q_Cheque_Pre;
  if (q.State() == data::DataSetState::Browse) return;
  q.FieldByName("BANCO").SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO",
                                                  "", q.FieldByName("CODIGO_BANCO").Value()));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit5Exit() {
  data::Query& q = dialogo_.Q_Cheque_Pre;
  if (q.State() == data::DataSetState::Browse) return;
  q.FieldByName("DESCRICAO_ESPECIE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE",
                                "", Variant(q.FieldByName("CODIGO_ESPECIE").AsString())));
}

// The original date is checked on a new cheque only, so an older cheque can still be changed after
// that date has passed. An empty date is accepted.
bool TF_Recebimento_Titulo_Cheque_Detalhe::VencimentoExit(ui::DBEdit* campo, bool original) {
  data::Query& q = dialogo_.Q_Cheque_Pre;
  if (original && q.State() != data::DataSetState::Insert) return true;
  const data::Field& f = q.FieldByName(original ? "VENCIMENTO_ORIGINAL" : "VENCIMENTO");
  if (f.IsNull()) return true;
  // The whole part is the day and the fraction the time. A date of 45000.0 against a clock at
  // 45000.75 compares 45000 with 45000 and is accepted as today; 44999 is refused.
  if (std::floor(f.AsDateTime().Value) < std::floor(ui::Env().Now().Value)) {
    ExibeMensagem("Data de vencimento não pode ser menor que a data atual!", TtipoMensagem::erro);
    campo->setFocus();
    return false;
  }
  if (original) q.FieldByName("VENCIMENTO").SetValue(f.Value());
  return true;
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_GravaClick() {
  ExecutaOnExit();
  // A due date before today is refused, not only shown.
  if (!VencimentoExit(DBEdit7, true) || !VencimentoExit(DBEdit8, false)) Abort();
  TF_DetailGrid2::B_GravaClick();
  lbCliente->setText("");
}

void TF_Recebimento_Titulo_Cheque_Detalhe::Novo() {
  // Set before the base call because FormShow reads it to decide whether the cheque gets its
  // defaults.
  dialogo_.operacao = "N";
  TF_DetailGrid2::Novo();
  lbCliente->setText("");
}

}  // namespace kapro
