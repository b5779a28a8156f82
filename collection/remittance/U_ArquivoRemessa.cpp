/*
 * Runs the window that lists the remittances of a current account and creates, changes, deletes,
 * prints and sends them. The account is either typed and looked up on leaving the box or picked in
 * a search; both ways end in MostraConta, which sets the account key and bank that the list query
 * binds and new rows use. V_PesquisarConta, FContaDuplicada and ContaEscolhida record whether the
 * typed number still has to be looked up, is ambiguous or was settled by a pick. A new row gets
 * its key, number and account in the data set's events, and GravaRemessa then stores it. After the
 * detail window or the wizard closes, the list is read again.
 */
#include "collection/remittance/U_ArquivoRemessa.h"

#include <QEvent>
#include <QShortcut>
#include <memory>
#include <optional>
#include <set>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_RemessaPlugBoleto.h"
#include "collection/remittance/acoes_remessa.h"
#include "collection/remittance/relatorio_remessa.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview7.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The remittance number as the file identifiers write it: plain for bank 707, else at least
// four digits.
const std::string kNB =
    "CASE WHEN :CODIGO_BANCO = 707 THEN TO_CHAR(R.NUMERO_REMESSA) "
    "ELSE TO_CHAR(R.NUMERO_REMESSA, 'FM0000') END";

// The identifier depends on the bank and on yearly numbering. For remittance 7 of 5 March without
// yearly numbering, most banks give "05030007", bank 707 gives "05037" and bank 748 gives "305"
// (the month as one character, with O, N and D for the last three). With yearly numbering it is
// the number alone, "0007". Banks 348 and 623 use the date whatever the numbering.
const std::string kSqlLista =
    "SELECT /*PRG# 7571*/ R.SEQUENCIAL_REMESSA, R.CODIGO_EMPRESA, R.CODIGO_BANCO, R.DATA, "
    "R.NUMERO_REMESSA, R.NOME_ARQUIVO, R.DATA_ENVIO, R.USUARIO, R.SEQUENCIAL_CONTA_CORRENTE, "
    "C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, "
    "CASE C.TIPO_REMESSA WHEN 'SM' THEN 'Quorvane (Manual)' WHEN 'PM' THEN 'PlugBoleto (Manual)' "
    "WHEN 'PA' THEN 'PlugBoleto (Automático)' END AS DESC_TIPO_REMESSA, "
    "(SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS TITULOS, "
    "(SELECT NVL(SUM(T.VALOR), 0) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS VALOR_AGREGADO, "
    "CASE WHEN :CODIGO_BANCO = 348 THEN TO_CHAR(R.DATA, 'DDMM') "
    "WHEN :CODIGO_BANCO = 623 THEN TO_CHAR(R.DATA, 'DDMM') || '.REM' "
    "WHEN C.NUMERACAO_REMESSA_ANUAL = 0 AND :CODIGO_BANCO <> 748 "
    "THEN TO_CHAR(R.DATA, 'DDMM') || " +
    kNB +
    " WHEN C.NUMERACAO_REMESSA_ANUAL = 0 "
    "THEN DECODE(TO_CHAR(R.DATA, 'MM'), '10', 'O', '11', 'N', '12', 'D', "
    "SUBSTR(TO_CHAR(R.DATA, 'MM'), 2, 1)) || TO_CHAR(R.DATA, 'DD') "
    "ELSE " +
    kNB +
    " END AS IDENTIFICADOR_REMESSA, "
    "CASE WHEN C.NUMERACAO_REMESSA_ANUAL = 0 THEN TO_CHAR(R.DATA, 'DD') || " +
    kNB + " ELSE " + kNB +
    " END AS IDENTIFICADOR_REMESSA_SEM_EXT, "
    "(SELECT COUNT(*) FROM KAPRO_FIN.PARAMETROS_COBRANCA P "
    "WHERE P.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS REMESSA_PARAMETRO_COBRANCA "
    "FROM KAPRO_FIN.REMESSA R INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
    "ON R.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CT_CORRENTE AND R.CODIGO_EMPRESA = :EMPRESA "
    "ORDER BY R.DATA DESC, R.NUMERO_REMESSA DESC";

// The second column begins with the company code padded to two digits, so sorting by that text
// sorts by code.
const char* const kSqlEmpresa =
    "SELECT /*PRG# 7571*/ E.CODIGO_EMPRESA, "
    "'(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL "
    "FROM KAPRO_FIS.EMPRESA E "
    "WHERE E.CODIGO_EMPRESA IN (SELECT * FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2";

// An inactive account, or one whose agency or bank is missing, gives no row; MostraConta then
// returns false.
const char* const kSqlConta =
    "SELECT /*PRG# 7571*/ C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, "
    "C.NOME_CONTA_CORRENTE NOME_CONTA, B.CODIGO_BANCO, B.NOME NOME_BANCO, A.CODIGO_AGENCIA, "
    "A.NOME NOME_AGENCIA, A.SEQUENCIAL_AGENCIA FROM KAPRO_FIN.CONTA_CORRENTE C "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE AND C.ATIVA = 'S'";

// The account search: the company's active accounts and those of the companies the session's
// company is a branch of.
const char* const kSqlPesquisaConta =
    "SELECT /*PRG# 7571*/ A.CODIGO_BANCO \"Banco\", C.NUMERO_CONTA \"Número Conta\", "
    "C.NOME_CONTA_CORRENTE \"Nome\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\", "
    "CASE C.TIPO_REMESSA WHEN 'SM' THEN 'Quorvane Manual' WHEN 'PM' THEN 'PlugBoleto Manual' "
    "WHEN 'PA' THEN 'PlugBoleto Automático' END \"Tipo Remessa\" "
    "FROM KAPRO_FIN.CONTA_CORRENTE C "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "WHERE C.ATIVA = 'S' AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN "
    "(SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = "
    ":EMPRESA_ATUAL))";

// The identifier a posted remittance keeps until the list is read again.
const char* const kSqlIdentificador =
    "SELECT /*PRG# 7571*/ CASE WHEN :CODIGO_BANCO = 748 "
    "THEN DECODE(TO_CHAR(:DATA, 'MM'), '10', 'O', '11', 'N', '12', 'D', "
    "SUBSTR(TO_CHAR(:DATA, 'MM'), 2, 1)) || TO_CHAR(:DATA, 'DD') "
    "ELSE CASE WHEN :CODIGO_BANCO = 329 THEN TO_CHAR(:DATA, 'DDMMYYYY') "
    "ELSE TO_CHAR(:DATA, 'DDMM') END || "
    "CASE WHEN COUNT(*) = 0 THEN CASE WHEN :CODIGO_BANCO = 707 THEN '1' "
    "ELSE TO_CHAR(1, 'FM000') END END END IDENTIFICADOR "
    "FROM KAPRO_FIN.REMESSA R WHERE R.CODIGO_BANCO = :CODIGO_BANCO AND R.DATA = :DATA";

const char* const kSemDireito = "Usuário sem permissão para esta operação.";

// Computed columns of the list: never written, never used to find a row.
const std::set<std::string> kColunasCalculadas = {"NUMERO_CONTA",
                                                  "NOME_CONTA_CORRENTE",
                                                  "DESC_TIPO_REMESSA",
                                                  "TITULOS",
                                                  "VALOR_AGREGADO",
                                                  "IDENTIFICADOR_REMESSA",
                                                  "IDENTIFICADOR_REMESSA_SEM_EXT",
                                                  "REMESSA_PARAMETRO_COBRANCA"};

ui::GridColumn Coluna(const char* campo, const char* legenda) {
  return ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
}

// The filter panel of the list: its search binds the parameters and reads the list again.
class TkqFiltroRemessa : public TkqFiltro {
 public:
  TkqFiltroRemessa(QWidget* parent, TF_ArquivoRemessa& lista)
      : TkqFiltro("kqFiltro1", parent), lista_(lista) {}
  void Param(QObject* sender) override {
    if (QuorvaneOptions.MainTable == nullptr)
      throw Exception("Propriedade MainTable não Informada");
    // The parameters must be bound before the list opens. When the account cannot be settled,
    // kqFiltro1Param aborts here and the list is not read.
    if (OnParam) OnParam(sender);
    lista_.OpenDataSet();
    lista_.AtualizaBotoes();
  }

 private:
  TF_ArquivoRemessa& lista_;
};

// Keeps the panel shown and the progress bar running while the XML is sent.
class PainelXML {
 public:
  PainelXML(ui::Panel* painel, QProgressBar* barra) : painel_(painel), barra_(barra) {
    painel_->show();
  }
  // A destructor does this so that the panel also goes away when the sending throws.
  ~PainelXML() {
    barra_->setValue(0);
    painel_->hide();
  }
  PainelXML(const PainelXML&) = delete;
  PainelXML& operator=(const PainelXML&) = delete;

 private:
  ui::Panel* painel_;
  QProgressBar* barra_;
};

}  // namespace

TF_ArquivoRemessa::TF_ArquivoRemessa(db::Connection& conn, QWidget* owner)
    : TCF_EntryGrid7(&conn, owner),
      Q_Empresa(&conn),
      Q_Conta(&conn),
      Q_Relatorio(&conn),
      conn_(conn) {
  setObjectName("F_ArquivoRemessa");
  SetCaption("Arquivo de Remessa");
  resize(900, 520);
  kqFiltro1 = new TkqFiltroRemessa(Client(), *this);
  // Param refuses to search while this is not set.
  kqFiltro1->QuorvaneOptions.MainTable = &Main_CDS;
  kqFiltro1->OnParam = [this](QObject*) { kqFiltro1Param(); };
  DBKLP_Empresa = new ui::ComboBox("DBKLP_Empresa", kqFiltro1);
  EDT_ContaCorrente = new ui::Edit("EDT_ContaCorrente", kqFiltro1);
  B_Conta = new ui::SpeedButton("B_Conta", "", kqFiltro1);
  ui::SetGlyph(B_Conta, ui::Glyph::Ellipsis);
  LBL_NomeBanco = new ui::Label("LBL_NomeBanco", "-", kqFiltro1);
  LBL_DescBanco = new ui::Label("LBL_DescBanco", "-", kqFiltro1);
  LBL_DescAgencia = new ui::Label("LBL_DescAgencia", "-", kqFiltro1);
  kqFiltro1->Lay(ui::Row({
      ui::Grow(ui::Fields({{"LBL_Empresa", "Empresa", {ui::Grow(ui::Chars(DBKLP_Empresa, 36))}},
                           {"LBL_Banco", "Banco", {ui::Grow(ui::Chars(LBL_DescBanco, 30))}}})),
      ui::Grow(ui::Fields(
          {{"LBL_Conta",
            "Conta Corrente",
            {ui::Chars(EDT_ContaCorrente, 12), B_Conta, ui::Grow(ui::Chars(LBL_NomeBanco, 24))}},
           {"LBL_Agencia", "Agência", {ui::Grow(ui::Chars(LBL_DescAgencia, 30))}}})),
  }));

  pXML = new ui::Panel("pXML", Client());
  pXML->setAutoFillBackground(true);
  pXML->setPalette(QPalette(QColor(255, 255, 225)));
  ProgressBar1 = new QProgressBar(pXML);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setValue(0);
  ui::Lay(pXML, ui::Column({ui::Caption("LBL_AguardeXML", "Aguarde... Compactando Arquivo"),
                            ProgressBar1}));
  // Shown only while a PainelXML exists, that is during B_XMLClick.
  pXML->hide();

  DBG_Remessa = new ui::DBGrid("DBG_Remessa", Client());
  DBG_Remessa->SetReadOnly(true);
  DBG_Remessa->SetDataSource(&Main_DTS);
  DBG_Remessa->SetColumns({Coluna("SEQUENCIAL_REMESSA", "Chave"), Coluna("DATA", "Data"),
                           Coluna("NUMERO_REMESSA", "Remessa"),
                           Coluna("DESC_TIPO_REMESSA", "Tipo Remessa"),
                           Coluna("TITULOS", "Títulos"), Coluna("NOME_ARQUIVO", "Arquivo"),
                           Coluna("DATA_ENVIO", "Data Envio"), Coluna("USUARIO", "Usuário")});
  DBG_Remessa->OnDblClick = [this] { B_AlteraClick(); };
  ui::Lay(Client(), ui::Column({kqFiltro1, pXML, ui::Grow(DBG_Remessa)}));

  B_XML = ToolBar1->AddButton("B_XML", "&XML", "Enviar XML");
  Main_kqDataControl = new TkqDataControl("Main_kqDataControl", this);
  Main_kqDataControl->MainTable = &Main_CDS;
  Main_kqDataControl->DBXConnection = &conn_;

  Main_QRY.SQL.SetText(kSqlLista);
  Main_CDS.UpdateTableName = "KAPRO_FIN.REMESSA";
  // The field flags are set on each opening, before changes to the rows are applied.
  Main_QRY.AfterOpen = [this](data::DataSet&) { Main_QRYAfterOpen(); };
  Main_CDS.AfterInsert = [this](data::DataSet&) { Main_CDSAfterInsert(); };
  Main_CDS.BeforePost = [this](data::DataSet&) { Main_CDSBeforePost(); };
  Main_CDS.BeforeDelete = [this](data::DataSet&) { Main_CDSBeforeDelete(); };
  // A refused write reaches the user; the list keeps the rows as read.
  Main_CDS.OnReconcileError = [](data::ClientDataSet&, const EDatabaseError& erro,
                                 data::UpdateKind) -> data::ReconcileAction { throw erro; };
  Q_Empresa.SQL.SetText(kSqlEmpresa);
  Q_Conta.SQL.SetText(kSqlConta);
  Q_Relatorio.SQL.SetText(kSqlRelatorioRemessa);

  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  B_XML->OnClick = [this] { B_XMLClick(); };
  B_Conta->OnClick = [this] { B_ContaClick(); };
  // A changed text makes an earlier pick worthless, so the next exit from the box looks the number
  // up again. B_ContaClick writes the text first and sets its flags afterwards, so that its pick
  // stands.
  EDT_ContaCorrente->OnChange = [this] {
    V_PesquisarConta = true;
    FContaDuplicada = false;
    ContaEscolhida = false;
  };
  EDT_ContaCorrente->OnExit = [this] { EDT_ContaCorrenteExit(); };
  EDT_ContaCorrente->installEventFilter(this);
  // Qt sends `activated` only for a choice made by the user, so the preselection in FormShow does
  // not count. Another company makes the same number a different account, hence the new lookup.
  QObject::connect(DBKLP_Empresa, qOverload<int>(&QComboBox::activated), this, [this](int) {
    V_PesquisarConta = true;
    ContaEscolhida = false;
  });
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), EDT_ContaCorrente);
  // F3 opens the search only while the account box has the focus.
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this,
                   [this] { RunAction([this] { B_ContaClick(); }); });
}

bool TF_ArquivoRemessa::eventFilter(QObject* watched, QEvent* event) {
  // Clicking into a box that holds only blanks empties it.
  if (watched == EDT_ContaCorrente && event->type() == QEvent::MouseButtonPress &&
      !EDT_ContaCorrente->text().isEmpty() && EDT_ContaCorrente->text().trimmed().isEmpty()) {
    // B_ContaClick leaves such a blank after a search without a result. The event is still passed
    // on, so the click places the cursor as usual.
    EDT_ContaCorrente->clear();
  }
  return TCF_EntryGrid7::eventFilter(watched, event);
}

void TF_ArquivoRemessa::FormShow() {
  TCF_EntryGrid7::FormShow();
  // empresas_ and the items of the box are filled in the same order, so the index of an item finds
  // its company code.
  empresas_.clear();
  std::vector<std::string> nomes;
  Q_Empresa.Close();
  Q_Empresa.Open();
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  DBKLP_Empresa->SetItems(nomes);
  const double atual = EmpresaAtual(conn_).AsFloat();
  // When the session's company is not among the permitted ones, nothing is selected here.
  for (size_t i = 0; i < empresas_.size(); ++i) {
    if (empresas_[i] == atual) DBKLP_Empresa->SetItemIndex(static_cast<int>(i));
  }
  // Nothing has been typed yet, so leaving the box must not start a lookup.
  V_PesquisarConta = false;
}

double TF_ArquivoRemessa::EmpresaSelecionada() const {
  const int i = DBKLP_Empresa->ItemIndex();
  // Gives 0 when no item is selected.
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

bool TF_ArquivoRemessa::VerificaDireito(Direito direito) {
  // The user has been told when this returns false, so callers simply stop.
  if (PossuiDireito(conn_, direito)) return true;
  ExibeMensagem(kSemDireito, TtipoMensagem::alerta);
  return false;
}

void TF_ArquivoRemessa::LimpaConta() {
  // Clears the account alone: the bank code, the buttons and the open list are left to the
  // callers.
  Sequencial_CT_Corrente = 0;
  ContaEscolhida = false;
  EDT_ContaCorrente->clear();
  for (ui::Label* l : {LBL_NomeBanco, LBL_DescBanco, LBL_DescAgencia}) l->setText("-");
}

// Turns an account number into its key. It returns only with an account settled: when there is
// none or more than one it tells the user and aborts, so callers need no check of their own.
double TF_ArquivoRemessa::PesquisaSequencialCC(double ANumeroConta) {
  // A picked account wins without a query, since its number may belong to several accounts.
  if (ContaEscolhida) return Sequencial_CT_Corrente;
  auto st = conn_.Prepare(
      " SELECT SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE "
      " WHERE NUMERO_CONTA = :NUMERO_CONTA AND ATIVA = 'S' AND   CODIGO_EMPRESA = :EMPRESA     ");
  st->SetParam("NUMERO_CONTA", ValorChave(Variant(ANumeroConta)));
  st->SetParam("EMPRESA", Variant(EmpresaSelecionada()));
  st->Execute();
  std::vector<double> contas;
  while (st->Next()) contas.push_back(st->AsFloat(0));
  st->Close();
  if (contas.size() == 1) return contas.front();
  if (contas.empty()) {
    ui::MessageBox("Não existe uma conta com esse número, por favor, verifique!", "Atenção",
                   ui::MsgIcon::Error);
    LimpaConta();
  } else {
    ui::MessageBox("Existe mais de uma conta com esse número, por favor, use a pesquisa.",
                   "Atenção", ui::MsgIcon::Warning);
    LimpaConta();
    // An account picked now counts from the next action on; the present one is still aborted
    // below.
    B_ContaClick();
  }
  Abort();
}

// Returns the account's remittance type, the "SM", "PM" or "PA" that the list shows as text;
// B_NovoClick uses it to choose between the wizard and the detail window.
std::string TF_ArquivoRemessa::TipoParametrizacaoBoleto() {
  const double conta = PesquisaSequencialCC(StrToFloat(EDT_ContaCorrente->Text()));
  return conn_
      .SelectValue(
          "SELECT CC.TIPO_REMESSA FROM KAPRO_FIN.CONTA_CORRENTE CC "
          " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CC",
          {Variant(conta)})
      .AsString();
}

bool TF_ArquivoRemessa::MostraConta(double sequencialConta) {
  Q_Conta.Close();
  Q_Conta.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(Variant(sequencialConta));
  Q_Conta.Open();
  // On false the key and bank of the previous account are still in place, so callers have to
  // react. On true Q_Conta stays open on the account, and both callers read names from it.
  if (Q_Conta.IsEmpty()) return false;
  auto texto = [this](const char* campo) { return Q_Conta.FieldByName(campo).AsString(); };
  Sequencial_CT_Corrente = sequencialConta;
  Codigo_Banco = Q_Conta.FieldByName("CODIGO_BANCO").AsFloat();
  LBL_DescBanco->setText(
      QString::fromStdString(texto("CODIGO_BANCO") + "      " + texto("NOME_BANCO")));
  LBL_DescAgencia->setText(
      QString::fromStdString(texto("CODIGO_AGENCIA") + "      " + texto("NOME_AGENCIA")));
  B_Novo->setEnabled(true);
  return true;
}

void TF_ArquivoRemessa::EDT_ContaCorrenteExit() {
  // Looks up once per change of the text, and never over a picked account.
  if (!V_PesquisarConta || ContaEscolhida) return;
  // Cleared before any message is shown, so that the focus changes a message causes do not start a
  // second lookup.
  V_PesquisarConta = false;
  const std::string numero = EDT_ContaCorrente->text().trimmed().toStdString();
  // An emptied box also closes the list, so no rows of the former account stay in view.
  if (numero.empty()) {
    LimpaConta();
    B_Novo->setEnabled(false);
    B_Altera->setEnabled(false);
    Main_CDS.Close();
    return;
  }
  bool encontrada = false;
  const Variant conta(numero);
  try {
    // Counting first tells the three cases apart: one account is taken, none is reported, several
    // lead to the search.
    auto st = conn_.Prepare(
        "SELECT /*PRG# 7571*/ COUNT(1) QTDE FROM KAPRO_FIN.CONTA_CORRENTE C "
        "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
        "WHERE C.NUMERO_CONTA = :CONTA AND C.ATIVA = 'S' AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    st->SetParam("CONTA", conta);
    st->SetParam("CODIGO_EMPRESA", Variant(EmpresaSelecionada()));
    st->Execute();
    const int64_t quantidade = st->Next() ? st->AsInteger(0) : 0;
    st->Close();
    if (quantidade == 1) {
      // Uses the same number, company and active conditions as the count, so it finds the one
      // account counted.
      const Variant id = BuscaValorCampo(
          conn_, "KAPRO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA",
          "ATIVA = 'S' AND CODIGO_EMPRESA = '" + FormatFloat("0", EmpresaSelecionada()) + "'",
          conta);
      if (!id.IsNullOrEmpty() && MostraConta(id.AsFloat())) {
        FNomeConta = Q_Conta.FieldByName("NOME_CONTA").AsString();
        LBL_NomeBanco->setText(QString::fromStdString(FNomeConta));
        DescricaoContaBanco = numero + " - " + FNomeConta;
        encontrada = true;
      } else {
        ExibeMensagem("Conta não encontrada! Por favor, verifique!", TtipoMensagem::erro);
        EDT_ContaCorrente->setFocus();
      }
    } else if (quantidade == 0) {
      ExibeMensagem(
          "Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por "
          "favor, verifique!",
          TtipoMensagem::erro);
      B_Novo->setEnabled(false);
      LimpaConta();
      EDT_ContaCorrente->setFocus();
    } else {
      // Makes the search in B_ContaClick list only the accounts with this number.
      FContaDuplicada = true;
      ExibeMensagem("Existe mais de uma conta com esse número, por favor, use a pesquisa.",
                    TtipoMensagem::alerta);
      // `encontrada` stays false on this way, so the list of the picked account is read only on a
      // later request.
      B_ContaClick();
    }
  } catch (const std::exception&) {
    // A failure in the lookup ends as if no account had been given: the box is emptied, the
    // buttons are disabled and the list is closed, without showing the error.
    LimpaConta();
    B_Novo->setEnabled(false);
    B_Altera->setEnabled(false);
    Main_CDS.Close();
    return;
  }
  // Stands outside the try block, so an error while the list is read still reaches the user.
  if (encontrada && !FContaDuplicada) B_LocalizaClick();
}

void TF_ArquivoRemessa::B_ContaClick() {
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  std::string sql = kSqlPesquisaConta;
  // The condition and its parameter below hang on the same flag; one without the other would break
  // the query.
  if (FContaDuplicada) sql += " AND C.NUMERO_CONTA = :NUMERO_CONTA";
  // As the grid shows them; accounts of one number by key.
  sql += " ORDER BY C.NUMERO_CONTA, C.SEQUENCIAL_CONTA_CORRENTE";
  pesquisa.Query.SQL.SetText(sql);
  pesquisa.Query.ParamByName("EMPRESA").SetValue(Variant(EmpresaSelecionada()));
  pesquisa.Query.ParamByName("EMPRESA_ATUAL").SetValue(EmpresaAtual(conn_));
  if (FContaDuplicada) {
    pesquisa.Query.ParamByName("NUMERO_CONTA")
        .SetValue(Variant(EDT_ContaCorrente->text().trimmed().toStdString()));
  }
  PesquisaArgs args;
  args.SQL = sql;
  // The fourth column of kSqlPesquisaConta is the account key that MostraConta expects; a change
  // in the order of the columns must be repeated here.
  args.ResultField = 4;
  args.DefaultField = 2;
  args.DefaultOperator = 1;
  args.Style = pgWordSearch;
  const Variant id = pesquisa.Open(args);
  // Covers a search closed without a choice as well as an account that MostraConta cannot show.
  if (id.IsNullOrEmpty() || !MostraConta(id.AsFloat())) {
    // The other methods trim the text, so this blank counts as no account; eventFilter removes it
    // on the next click.
    EDT_ContaCorrente->setText(" ");
    for (ui::Label* l : {LBL_NomeBanco, LBL_DescBanco, LBL_DescAgencia}) l->setText("-");
    B_Novo->setEnabled(false);
    return;
  }
  FContaDuplicada = false;
  // The text is written before the flags below are set, because a change of the text resets them.
  EDT_ContaCorrente->SetText(Q_Conta.FieldByName("NUMERO_CONTA").AsString());
  LBL_NomeBanco->setText(QString::fromStdString(Q_Conta.FieldByName("NOME_BANCO").AsString()));
  DescricaoContaBanco = EDT_ContaCorrente->Text() + " - " + LBL_NomeBanco->text().toStdString();
  V_PesquisarConta = false;
  // From here on the stored key is used and the number is not looked up again, even when other
  // accounts share it.
  ContaEscolhida = true;
}

void TF_ArquivoRemessa::B_LocalizaClick() {
  // Closed before the check, so an empty account box does not leave the rows of an earlier search
  // in view.
  Main_CDS.Close();
  if (EDT_ContaCorrente->text().trimmed().isEmpty()) {
    ExibeMensagem("Informe uma conta corrente!", TtipoMensagem::alerta);
    AtualizaBotoes();
    return;
  }
  Main_QRY.ParamByName("CODIGO_BANCO").SetValue(Variant(Codigo_Banco));
  Main_QRY.ParamByName("SEQUENCIAL_CT_CORRENTE").SetValue(Variant(Sequencial_CT_Corrente));
  Main_QRY.ParamByName("EMPRESA").SetValue(Variant(EmpresaSelecionada()));
  OpenDataSet();
  // Needs the rows just read, and reads them again when it has deleted some.
  VerificaEDeletaRemessasZeradas();
  AtualizaBotoes();
}

void TF_ArquivoRemessa::kqFiltro1Param() {
  Main_QRY.ParamByName("CODIGO_BANCO").SetValue(Variant(Codigo_Banco));
  Main_QRY.ParamByName("EMPRESA").SetValue(Variant(EmpresaSelecionada()));
  // Bound last, because this lookup aborts when the number does not lead to one account.
  Main_QRY.ParamByName("SEQUENCIAL_CT_CORRENTE")
      .SetValue(Variant(PesquisaSequencialCC(StrToFloat(EDT_ContaCorrente->Text()))));
}

void TF_ArquivoRemessa::Main_QRYAfterOpen() {
  for (int i = 0; i < Main_QRY.FieldCount(); ++i) {
    data::Field& campo = Main_QRY.Fields(i);
    const std::string& nome = campo.FieldName();
    // The key alone finds the row when it is written, so a change another desk made to other
    // columns does not stop the update. Computed columns get no flags and stay out of the SQL, as
    // they do not exist in the table.
    campo.ProviderFlags = nome == "SEQUENCIAL_REMESSA"
                              ? data::pfInUpdate | data::pfInWhere | data::pfInKey
                          : kColunasCalculadas.contains(nome) ? 0u
                                                              : unsigned{data::pfInUpdate};
  }
  Main_QRY.FieldByName("VALOR_AGREGADO").DisplayFormat = "###,###,##0.00";
}

void TF_ArquivoRemessa::VerificaEDeletaRemessasZeradas() {
  if (!Main_CDS.Active()) return;
  // The group of rows in KAPRO.CLAUSULA_IN used by this method. The DELETE below has the same 22
  // written in its text, so both must change together.
  constexpr int kChave = 22;
  // Days are compared as text, which leaves out the time of day.
  const std::string hoje = FormatDateTime("dd/mm/yyyy", ui::Env().Now());
  // Emptied before use as well as after, so keys left by an interrupted run are not deleted along.
  LimpaClausulaIn(conn_, kChave);
  bool encontrou = false;
  // Keeps the grid still while the loop walks through the rows.
  Main_CDS.DisableControls();
  for (Main_CDS.First(); !Main_CDS.Eof(); Main_CDS.Next()) {
    // Three conditions must hold: no instruction, dated today, and no billing parameters that
    // refer to it. An empty remittance of an earlier day stays.
    if (Main_CDS.FieldByName("TITULOS").AsInteger() == 0 &&
        FormatDateTime("dd/mm/yyyy", Main_CDS.FieldByName("DATA").AsDateTime()) == hoje &&
        Main_CDS.FieldByName("REMESSA_PARAMETRO_COBRANCA").AsInteger() == 0) {
      InsereClausulaIn(conn_, kChave, Main_CDS.FieldByName("SEQUENCIAL_REMESSA").Value());
      encontrou = true;
    }
  }
  Main_CDS.EnableControls();
  if (encontrou) {
    try {
      conn_.ExecSQL(
          "DELETE /*PRG# 7571*/ FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA IN "
          "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 22)");
    } catch (const std::exception&) {
      // The remittances stay.
    }
    // Read again in either case, so the list shows what the table holds now.
    OpenDataSet();
  }
  LimpaClausulaIn(conn_, kChave);
}

void TF_ArquivoRemessa::B_NovoClick() {
  if (EDT_ContaCorrente->text().trimmed().isEmpty()) {
    ui::MessageBox("É Obrigatório informar a conta corrente para gerar uma nova remessa.",
                   "Atenção", ui::MsgIcon::Error);
    return;
  }
  if (!VerificaDireito(Direito::Inserir)) return;
  // Forces the lookup even when the text has not changed, so the key and the bank belong to the
  // company selected now. A picked account makes the call return at once.
  V_PesquisarConta = true;
  EDT_ContaCorrenteExit();
  // Needed after a pick, which does not read the list itself.
  if (!Main_CDS.Active()) B_LocalizaClick();
  const std::string modo = TipoParametrizacaoBoleto();
  if (modo == "PM" || modo == "PA") {
    AbreAssistentePlugBoleto();
    return;
  }
  GravaRemessa(true);
  // The new row is still the current one, so its key is at hand.
  AbreDetalhe(Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
}

// Web-service accounts fill new remittances through the wizard, one per kind of instruction.
void TF_ArquivoRemessa::AbreAssistentePlugBoleto() {
  // Hands the wizard what it must know of the account, and two callbacks through which it works on
  // this list. They refer to this form, which stays alive because the wizard is modal.
  ListaRemessasPlugBoleto lista;
  lista.Banco = Codigo_Banco;
  lista.Empresa = EmpresaSelecionada();
  lista.Conta = Sequencial_CT_Corrente;
  if (Main_CDS.Active() && !Main_CDS.IsEmpty())
    lista.RemessaAtual = Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat();
  lista.DescricaoConta = DescricaoContaBanco;
  // Stores a remittance the same way B_NovoClick does and returns its key for the wizard to fill.
  lista.NovaRemessa = [this] {
    GravaRemessa(true);
    return Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat();
  };
  // Remittances that got no instruction are deleted on this occasion.
  lista.Atualiza = [this] {
    OpenDataSet();
    VerificaEDeletaRemessasZeradas();
  };
  {
    TF_RemessaPlugBoleto assistente(conn_, std::move(lista), this);
    assistente.ShowModal();
  }
  OpenDataSet();
}

void TF_ArquivoRemessa::Main_CDSAfterInsert() {
  const double empresa = EmpresaSelecionada();
  const double conta = PesquisaSequencialCC(StrToFloat(EDT_ContaCorrente->Text()));
  // The server's date is used, so desks with different clocks number their remittances by the same
  // day.
  const TDateTime data = DataServidor(conn_);
  // Provisional: GravaRemessa asks for the number again just before the row is stored.
  Numero_Remessa = ProximoNumeroRemessa(conn_, empresa, conta, data);
  // A database sequence does not give a number back, so a cancelled row leaves a gap in the keys.
  Main_CDS.FieldByName("SEQUENCIAL_REMESSA")
      .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_REMESSA"));
  Main_CDS.FieldByName("CODIGO_BANCO").SetAsFloat(Codigo_Banco);
  Main_CDS.FieldByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  Main_CDS.FieldByName("DATA").SetAsDateTime(data);
  Main_CDS.FieldByName("NUMERO_REMESSA").SetAsFloat(Numero_Remessa);
}

void TF_ArquivoRemessa::Main_CDSBeforePost() {
  const Variant banco = Main_CDS.FieldByName("CODIGO_BANCO").Value();
  const Variant empresa = Main_CDS.FieldByName("CODIGO_EMPRESA").Value();
  auto st = conn_.Prepare(kSqlIdentificador);
  st->SetParam("CODIGO_BANCO", banco);
  st->SetParam("DATA", Main_CDS.FieldByName("DATA").Value());
  st->Execute();
  // For display only: the column is among kColunasCalculadas and is not written to the table.
  Main_CDS.FieldByName("IDENTIFICADOR_REMESSA")
      .SetValue(st->Next() ? st->Value(0) : Variant::Null());
  st->Close();
  // Runs with every Post, so opening an existing remittance through B_AlteraClick also makes its
  // bank the company's default. For a new row it runs twice with the same values.
  conn_.ExecSQL(
      "UPDATE /*PRG# 7571*/ KAPRO_FIN.PARAMETROS\n   SET BANCO_PADRAO = :BANCO\n WHERE "
      "CODIGO_EMPRESA = :EMPRESA",
      {banco, empresa});
  // Filled on existing rows, and on a new one from its second Post on, so the lookup below is made
  // once.
  if (!Main_CDS.FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull()) return;
  // Of several accounts with the number, the one picked in the search.
  const Variant conta =
      ContaEscolhida
          ? Variant(Sequencial_CT_Corrente)
          : conn_.SelectValue(
                "SELECT /*PRG# 7571*/ C.SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE C "
                "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                "WHERE C.ATIVA = 'S' AND A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = "
                ":NUMERO_CONTA "
                "AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
                "FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
                "ORDER BY C.SEQUENCIAL_CONTA_CORRENTE",
                {banco, ValorChave(Variant(StrToFloat(EDT_ContaCorrente->Text()))), empresa});
  // Aborting here stops the Post, and GravaRemessa then throws the unfinished row away.
  if (conta.IsNullOrEmpty()) {
    ExibeMensagem("Conta Corrente não informada ou inválida para o banco informado !",
                  TtipoMensagem::alerta);
    Abort();
  }
  Main_CDS.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
}

// Stores the current remittance or a new one. Insert and Post set off Main_CDSAfterInsert and
// Main_CDSBeforePost, which fill the row and may show messages or abort.
void TF_ArquivoRemessa::GravaRemessa(bool nova) {
  try {
    if (nova) {
      Main_CDS.Insert();
    } else {
      // No field is changed here; the Post is made for what Main_CDSBeforePost does.
      Main_CDS.Edit();
    }
    Main_CDS.Post();
    if (!nova) {
      Main_CDS.ApplyUpdates(0);
      return;
    }
    // The checks (and their messages) are past: the number is read again in the transaction
    // that stores the row (the caller's, when one is open), so a number another desk stored
    // meanwhile is not taken twice.
    std::optional<db::Transaction> escrita;
    if (!conn_.InTransaction()) escrita.emplace(conn_);
    Main_CDS.Edit();
    Numero_Remessa =
        ProximoNumeroRemessa(conn_, Main_CDS.FieldByName("CODIGO_EMPRESA").AsFloat(),
                             Main_CDS.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat(),
                             Main_CDS.FieldByName("DATA").AsDateTime());
    Main_CDS.FieldByName("NUMERO_REMESSA").SetAsFloat(Numero_Remessa);
    Main_CDS.Post();
    // No error is tolerated: a refused write is thrown by OnReconcileError and ends in the catch
    // below.
    Main_CDS.ApplyUpdates(0);
    // Commits only a transaction begun here; one that was already open is left to the caller.
    if (escrita) escrita->Commit();
  } catch (...) {
    // Cancel drops a row still being edited, CancelUpdates those posted but not yet applied, which
    // brings the list back to the rows as read. The error then goes on to the caller, so no detail
    // window opens.
    if (Main_CDS.State() != data::DataSetState::Browse) Main_CDS.Cancel();
    Main_CDS.CancelUpdates();
    throw;
  }
}

void TF_ArquivoRemessa::B_AlteraClick() {
  // A double click on the grid also comes here, even when the list is empty.
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  if (!VerificaDireito(Direito::Alterar)) return;
  // The row is written before the detail window opens; if that fails, the exception keeps the
  // window closed.
  GravaRemessa(false);
  AbreDetalhe(Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
}

void TF_ArquivoRemessa::AbreDetalhe(double sequencialRemessa) {
  {
    TF_ArquivoRemessaDetalhe detalhe(conn_, sequencialRemessa, this);
    detalhe.ShowModal();
  }
  // Reached after the block has destroyed the detail window, so the counts in the list include its
  // changes.
  RecarregaLista(sequencialRemessa);
}

void TF_ArquivoRemessa::RecarregaLista(double sequencialRemessa) {
  OpenDataSet();
  // Reading the list again loses the position, so the row is looked up by its key.
  Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(sequencialRemessa)});
  AtualizaBotoes();
}

void TF_ArquivoRemessa::B_ExcluiClick() {
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  if (!VerificaDireito(Direito::Excluir)) return;
  // Whether the remittance may go is decided in Main_CDSBeforeDelete.
  Main_kqDataControl->Delete();
}

void TF_ArquivoRemessa::Main_CDSBeforeDelete() {
  // The database is asked, not the TITULOS column, because instructions may have been added since
  // the list was read.
  const Variant existe = conn_.SelectValue(
      " select 1 from KAPRO_fin.instrucao_titulo where sequencial_remessa = :sequencial_remessa",
      {Main_CDS.FieldByName("SEQUENCIAL_REMESSA").Value()});
  if (existe.IsNullOrEmpty()) return;
  ExibeMensagem(
      "Não é possível excluir esta Remessa pois existem instruções adicionadas.\r\nExclua as "
      "instruções para continuar.",
      TtipoMensagem::erro);
  Abort();
}

void TF_ArquivoRemessa::B_PrintClick() {
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  AbreRelatorioRemessa(Q_Relatorio, Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
  // Read at the first print and kept for as long as the form lives.
  if (!logotipo_) logotipo_ = LogotipoEmpresa(conn_);
  TRelatorioRemessa relatorio(Q_Relatorio, [this] { return *logotipo_; });
  TCF_Preview7 preview(this);
  preview.Execute(relatorio);
}

void TF_ArquivoRemessa::B_XMLClick() {
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  // Lives until the method ends, so the panel is hidden on every way out.
  PainelXML painel(pXML, ProgressBar1);
  OpcoesEnvioXML opcoes;
  opcoes.PastaTemporaria = ui::Env().TempFolder();
  opcoes.Progresso = [this](int posicao, int total) {
    // The range is set with each step, as the total is known only from the sender.
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(posicao);
  };
  // Declared outside the lambda that fills it, so the window outlives the notification and is
  // destroyed when this method returns.
  std::unique_ptr<TF_Notify> notify;
  opcoes.Notificar = NotificarXML;
  // A NotificarXML that is set takes the place of the window.
  if (!opcoes.Notificar) {
    opcoes.Notificar = [this, &notify](const std::vector<TNotificacoes>& lista) {
      notify = std::make_unique<TF_Notify>(conn_, this);
      return notify->notificar(lista);
    };
  }
  EnviaXMLRemessa(conn_, Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat(), opcoes);
}

}  // namespace kapro
