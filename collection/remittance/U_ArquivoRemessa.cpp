#include "collection/remittance/U_ArquivoRemessa.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/acoes_remessa.h"
#include "framework/core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

const char* const kSqlLista =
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
    "WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) AS VALOR_AGREGADO "
    "FROM KAPRO_FIN.REMESSA R INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
    "ON R.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CT_CORRENTE AND R.CODIGO_EMPRESA = :EMPRESA "
    "ORDER BY R.DATA DESC, R.NUMERO_REMESSA DESC";

ui::GridColumn Coluna(const char* campo, const char* legenda) {
  ui::GridColumn c;
  c.Name = std::string("col") + campo;
  c.FieldName = campo;
  c.Caption = legenda;
  return c;
}

}  // namespace

TF_ArquivoRemessa::TF_ArquivoRemessa(db::Connection& conn, QWidget* owner)
    : TCF_EntryGrid7(&conn, owner), conn_(conn) {
  setObjectName("F_ArquivoRemessa");
  SetCaption("Arquivo de Remessa");
  auto* layout = new QVBoxLayout(Client());
  auto* filtro = new QHBoxLayout;
  filtro->addWidget(new ui::Label("LBL_Empresa", "Empresa", Client()));
  DBKLP_Empresa = new ui::ComboBox("DBKLP_Empresa", Client());
  filtro->addWidget(DBKLP_Empresa, 1);
  filtro->addWidget(new ui::Label("LBL_Conta", "Conta Corrente", Client()));
  EDT_ContaCorrente = new ui::Edit("EDT_ContaCorrente", Client());
  filtro->addWidget(EDT_ContaCorrente);
  LBL_NomeBanco = new ui::Label("LBL_NomeBanco", "-", Client());
  filtro->addWidget(LBL_NomeBanco, 1);
  layout->addLayout(filtro);
  auto* banco = new QHBoxLayout;
  banco->addWidget(new ui::Label("LBL_Banco", "Banco", Client()));
  LBL_DescBanco = new ui::Label("LBL_DescBanco", "-", Client());
  banco->addWidget(LBL_DescBanco, 1);
  banco->addWidget(new ui::Label("LBL_Agencia", "Agência", Client()));
  LBL_DescAgencia = new ui::Label("LBL_DescAgencia", "-", Client());
  banco->addWidget(LBL_DescAgencia, 1);
  layout->addLayout(banco);

  DBG_Remessa = new ui::DBGrid("DBG_Remessa", Client());
  DBG_Remessa->SetDataSource(&Main_DTS);
  DBG_Remessa->SetColumns({Coluna("SEQUENCIAL_REMESSA", "Chave"), Coluna("DATA", "Data"),
                           Coluna("NUMERO_REMESSA", "Remessa"),
                           Coluna("DESC_TIPO_REMESSA", "Tipo Remessa"),
                           Coluna("TITULOS", "Títulos"), Coluna("NOME_ARQUIVO", "Arquivo"),
                           Coluna("DATA_ENVIO", "Data Envio"), Coluna("USUARIO", "Usuário")});
  DBG_Remessa->OnDblClick = [this] { B_AlteraClick(); };
  layout->addWidget(DBG_Remessa, 1);

  Main_QRY.SQL.SetText(kSqlLista);
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Novo->OnClick = [this] { B_NovoClick(); };
  QObject::connect(EDT_ContaCorrente, &QLineEdit::editingFinished,
                   [this] { EDT_ContaCorrenteExit(); });
}

void TF_ArquivoRemessa::FormShow() {
  TCF_EntryGrid7::FormShow();
  empresas_.clear();
  std::vector<std::string> nomes;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 7571*/ CODIGO_EMPRESA, RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA "
      "ORDER BY CODIGO_EMPRESA");
  st->Execute();
  while (st->Next()) {
    empresas_.push_back(st->AsFloat(0));
    nomes.push_back("(" + FormatFloat("00", st->AsFloat(0)) + ") " + st->AsString(1));
  }
  DBKLP_Empresa->SetItems(nomes);
  const double atual = EmpresaAtual(conn_).AsFloat();
  for (size_t i = 0; i < empresas_.size(); ++i) {
    if (empresas_[i] == atual) DBKLP_Empresa->SetItemIndex(static_cast<int>(i));
  }
  B_Altera->setEnabled(false);
}

double TF_ArquivoRemessa::EmpresaSelecionada() const {
  const int i = DBKLP_Empresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

void TF_ArquivoRemessa::LimpaConta() {
  Sequencial_CT_Corrente = 0;
  EDT_ContaCorrente->clear();
  for (ui::Label* l : {LBL_NomeBanco, LBL_DescBanco, LBL_DescAgencia}) l->setText("-");
}

void TF_ArquivoRemessa::EDT_ContaCorrenteExit() {
  const std::string numero = EDT_ContaCorrente->text().trimmed().toStdString();
  if (numero.empty()) {
    LimpaConta();
    Main_CDS.Close();
    AtualizaBotoes();
    B_Altera->setEnabled(false);
    return;
  }
  auto st = conn_.Prepare(
      "SELECT /*PRG# 7571*/ C.SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE C "
      "WHERE C.NUMERO_CONTA = :CONTA AND C.ATIVA = 'S' AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA");
  st->SetParam("CONTA", Variant(numero));
  st->SetParam("CODIGO_EMPRESA", Variant(EmpresaSelecionada()));
  st->Execute();
  std::vector<double> contas;
  while (st->Next()) contas.push_back(st->AsFloat(0));
  st->Close();
  if (contas.empty()) {
    LimpaConta();
    ui::MessageBox(
        "Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por favor, "
        "verifique!",
        "Atenção", ui::MsgIcon::Error);
    return;
  }
  if (contas.size() > 1) {
    ui::MessageBox("Existe mais de uma conta com esse número, por favor, use a pesquisa.",
                   "Atenção", ui::MsgIcon::Warning);
    return;
  }
  SelecionaConta(contas.front());
}

void TF_ArquivoRemessa::SelecionaConta(double sequencialConta) {
  auto st = conn_.Prepare(
      "SELECT /*PRG# 7571*/ C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, B.CODIGO_BANCO, B.NOME, "
      "A.CODIGO_AGENCIA, A.NOME FROM KAPRO_FIN.CONTA_CORRENTE C "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
      "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE AND C.ATIVA = 'S'");
  st->SetParam("SEQUENCIAL_CONTA_CORRENTE", Variant(sequencialConta));
  st->Execute();
  if (!st->Next()) {
    LimpaConta();
    ui::MessageBox("Conta não encontrada! Por favor, verifique!", "Atenção", ui::MsgIcon::Error);
    return;
  }
  Sequencial_CT_Corrente = sequencialConta;
  FNomeConta = st->AsString(1);
  Codigo_Banco = st->AsFloat(2);
  LBL_NomeBanco->setText(QString::fromStdString(FNomeConta));
  LBL_DescBanco->setText(QString::fromStdString(st->AsString(2) + "      " + st->AsString(3)));
  LBL_DescAgencia->setText(QString::fromStdString(st->AsString(4) + "      " + st->AsString(5)));
  st->Close();
  B_LocalizaClick();
}

void TF_ArquivoRemessa::B_LocalizaClick() {
  Main_QRY.ParamByName("SEQUENCIAL_CT_CORRENTE").SetValue(Variant(Sequencial_CT_Corrente));
  Main_QRY.ParamByName("EMPRESA").SetValue(Variant(EmpresaSelecionada()));
  OpenDataSet();
  AtualizaBotoes();
  B_Altera->setEnabled(!NO_Update && !Main_CDS.IsEmpty());
}

void TF_ArquivoRemessa::B_AlteraClick() {
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) return;
  AbreDetalhe(Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
}

void TF_ArquivoRemessa::AbreDetalhe(double sequencialRemessa) {
  {
    TF_ArquivoRemessaDetalhe detalhe(conn_, sequencialRemessa, this);
    detalhe.ShowModal();
  }
  B_LocalizaClick();
  Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(sequencialRemessa)});
}

void TF_ArquivoRemessa::B_NovoClick() {
  if (Sequencial_CT_Corrente <= 0) {
    ui::MessageBox("É Obrigatório informar a conta corrente para gerar uma nova remessa.",
                   "Atenção", ui::MsgIcon::Error);
    return;
  }
  if (!PossuiDireito(conn_, Direito::Inserir)) {
    ui::MessageBox("Usuário sem permissão para esta operação.", "Atenção", ui::MsgIcon::Error);
    return;
  }
  const double empresa = EmpresaSelecionada();
  auto st = conn_.Prepare(
      "SELECT /*PRG# 7571*/ NVL(R.NUMERO_REMESSA, 0) + 1 NUMERO_REMESSA FROM KAPRO_FIN.REMESSA R "
      "WHERE R.CODIGO_EMPRESA = :EMPRESA AND R.SEQUENCIAL_CONTA_CORRENTE = "
      ":SEQUENCIAL_CONTA_CORRENTE ORDER BY R.DATA DESC, R.NUMERO_REMESSA DESC");
  st->SetParam("EMPRESA", Variant(empresa));
  st->SetParam("SEQUENCIAL_CONTA_CORRENTE", Variant(Sequencial_CT_Corrente));
  st->Execute();
  Numero_Remessa = st->Next() ? st->AsFloat(0) : 1;
  st->Close();
  const double sequencial = ProximoSequencial(conn_, "KAPRO_FIN.SQ_REMESSA");
  conn_.ExecSQL(
      "INSERT /*PRG# 7571*/ INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, "
      "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
      "VALUES (:SEQ, :EMPRESA, :BANCO, :CONTA, :DATA, :NUMERO)",
      {Variant(sequencial), Variant(empresa), Variant(Codigo_Banco),
       Variant(Sequencial_CT_Corrente), Variant(DataServidor(conn_)), Variant(Numero_Remessa)});
  AbreDetalhe(sequencial);
}

}  // namespace kapro
