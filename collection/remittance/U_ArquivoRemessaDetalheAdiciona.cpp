#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"

#include <QVBoxLayout>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "framework/app/TipoMensagem.h"
#include "framework/core/format.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

constexpr int kChaveBanco = 1;
constexpr int kChaveEmpresa = 2;

// Joins of an instruction I to its title T, species E, kind IC, bank B (the correspondent
// bank first), portfolio CA and the parameters PR of the title's company.
const char* const kJuncoes =
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = EC.ID_CARTEIRA "
    "LEFT JOIN KAPRO_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA ";

// The account of the title: correspondent account, else its account, else the bank's.
const char* const kContaTitulo =
    "NVL(NVL(T.SEQ_CONTA_CORRESPONDENTE, T.SEQUENCIAL_CONTA_CORRENTE), "
    "B.SEQUENCIAL_CONTA_CORRENTE)";

// Rules every mode shares, the title's account check and the entry confirmation aside.
const char* const kRegrasTitulo =
    "WHERE I.SEQUENCIAL_REMESSA IS NULL AND IC.GERA_REMESSA = 1 AND E.REMESSA_BANCARIA = 1 "
    "AND B.CODIGO_BANCO = :CODIGO_BANCO AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA "
    "AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
    "AND (CA.IMPRIME_BOLETO = 0 OR (CA.IMPRIME_BOLETO = 1 AND T.NUMERO_TITULO_BANCO IS NOT NULL)) ";

const char* const kNaoEnviar =
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB "
    "WHERE IB.CODIGO_BANCO = B.CODIGO_BANCO AND IB.CODIGO_INSTRUCAO_COBRANCA = "
    "I.CODIGO_INSTRUCAO_COBRANCA AND IB.NAO_ENVIAR = 1) ";

// The title already has the instruction that confirms its entry at the bank.
const char* const kTemConfirmacao =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IE "
    "WHERE IE.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "AND IE.CODIGO_INSTRUCAO_COBRANCA = IB.INSTRUCAO_CONFIRMACAO_ENTRADA)";

const char* const kInstrucaoBancoDoTipo =
    "SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB WHERE IB.CODIGO_BANCO = B.CODIGO_BANCO "
    "AND IB.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA ";

const char* const kTituloAberto =
    "AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA > :DATA_REMESSA "
    "OR I.CODIGO_INSTRUCAO_COBRANCA = PR.CODIGO_INSTRUCAO_BAIXA_BANCO "
    "OR I.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL) ";

// A later change of the title's abatement replaces the instruction.
const char* const kSemSubstituida =
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IP "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA ICP "
    "ON ICP.CODIGO_INSTRUCAO_COBRANCA = IP.CODIGO_INSTRUCAO_COBRANCA "
    "WHERE IP.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER AND IP.DATA > I.DATA "
    "AND ICP.ATUALIZA_TITULO = 1 AND ICP.CAMPO_MODIFICACAO = 'A' "
    "AND ICP.TIPO_MODIFICACAO IN ('U', 'A', 'S')) ";

}  // namespace

TF_ArquivoRemessaDetalheAdiciona::TF_ArquivoRemessaDetalheAdiciona(
    db::Connection& conn, double sequencialRemessa, TF_ArquivoRemessaDetalhe* detalhe,
    QWidget* owner)
    : TCF_Dialog_Form7(owner),
      conn_(conn),
      sequencialRemessa_(sequencialRemessa),
      detalhe_(detalhe) {
  setObjectName("F_ArquivoRemessaDetalheAdiciona");
  SetCaption("Adicionar Instruções na Remessa");
  auto* layout = new QVBoxLayout(Client());
  cxRadioButton1 = new ui::RadioButton("cxRadioButton1", "Todas instruções não enviadas", Client());
  cxRadioButton2 = new ui::RadioButton("cxRadioButton2", "Instruções geradas em", Client());
  cxDateEdit1 = new ui::Edit("cxDateEdit1", Client(), ui::cls::TcxDateEdit);
  cxDateEdit2 = new ui::Edit("cxDateEdit2", Client(), ui::cls::TcxDateEdit);
  cxRadioButton3 = new ui::RadioButton("cxRadioButton3", "Título Avulso", Client());
  Edit2 = new ui::Edit("Edit2", Client());
  cxRadioButton5 = new ui::RadioButton("cxRadioButton5", "Borderô", Client());
  Edit3 = new ui::Edit("Edit3", Client());
  CheckBox1 = new ui::CheckBox("CheckBox1", "Espécie", Client());
  Edit1 = new ui::Edit("Edit1", Client());
  Label1 = new ui::Label("Label1", "-", Client());
  for (QWidget* w : std::initializer_list<QWidget*>{
           cxRadioButton1, cxRadioButton2, cxDateEdit1, cxDateEdit2, cxRadioButton3, Edit2,
           cxRadioButton5, Edit3, CheckBox1, Edit1, Label1}) {
    layout->addWidget(w);
  }
  cxRadioButton1->setChecked(true);
  for (ui::RadioButton* r : {cxRadioButton1, cxRadioButton2, cxRadioButton3, cxRadioButton5}) {
    QObject::connect(r, &QRadioButton::toggled, [this](bool marcado) {
      if (marcado) ModoAlterado();
    });
  }
  QObject::connect(CheckBox1, &QCheckBox::toggled, [this] { CheckBox1Click(); });
  ModoAlterado();
  CheckBox1Click();
  OnShow = [this] { FormShow(); };

  auto st = conn_.Prepare(
      "SELECT /*PRG# 7574*/ R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.SEQUENCIAL_CONTA_CORRENTE, "
      "R.DATA, CC.TIPO_REMESSA FROM KAPRO_FIN.REMESSA R LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA");
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->Execute();
  if (st->Next()) {
    banco_ = st->AsFloat(0);
    empresa_ = st->AsFloat(1);
    conta_ = st->AsFloat(2);
    data_ = DateOf(st->AsDateTime(3));
    tipoRemessa_ = st->AsString(4);
  }
  st->Close();
}

void TF_ArquivoRemessaDetalheAdiciona::FormShow() {
  LimpaClausulaIn(conn_, kChaveBanco);
  InsereClausulaIn(conn_, kChaveBanco, Variant(banco_));
  LimpaClausulaIn(conn_, kChaveEmpresa);
  InsereClausulaIn(conn_, kChaveEmpresa, Variant(empresa_));
  cxDateEdit1->SetText(DateToStr(Date()));
  cxDateEdit2->SetText(DateToStr(Date()));
}

TF_ArquivoRemessaDetalheAdiciona::Modo TF_ArquivoRemessaDetalheAdiciona::ModoEscolhido() const {
  if (cxRadioButton2->isChecked()) return Modo::Periodo;
  if (cxRadioButton3->isChecked()) return Modo::Titulo;
  if (cxRadioButton5->isChecked()) return Modo::Bordero;
  return Modo::Todas;
}

void TF_ArquivoRemessaDetalheAdiciona::ModoAlterado() {
  const Modo modo = ModoEscolhido();
  cxDateEdit1->setEnabled(modo == Modo::Periodo);
  cxDateEdit2->setEnabled(modo == Modo::Periodo);
  Edit2->setEnabled(modo == Modo::Titulo);
  Edit3->setEnabled(modo == Modo::Bordero);
  const bool comEspecie = modo != Modo::Titulo && modo != Modo::Bordero;
  CheckBox1->setEnabled(comEspecie);
  if (!comEspecie) CheckBox1->setChecked(false);
}

void TF_ArquivoRemessaDetalheAdiciona::CheckBox1Click() {
  const bool marcado = CheckBox1->isChecked();
  Edit1->setEnabled(marcado);
  Label1->setEnabled(marcado);
  if (marcado) Edit1->setFocus();
}

void TF_ArquivoRemessaDetalheAdiciona::Erro(const std::string& texto) {
  ui::MessageBox(texto, std::string(TituloMensagem(TtipoMensagem::erro)), ui::MsgIcon::Error,
                 ui::MsgBoxButtons::Ok);
}

std::optional<double> TF_ArquivoRemessaDetalheAdiciona::InstrucaoUnica() {
  if (tipoRemessa_ != "PM" && tipoRemessa_ != "PA") return std::nullopt;
  if (detalhe_ == nullptr || detalhe_->Q_InstrucaoTitulo.IsEmpty()) return std::nullopt;
  return detalhe_->Q_InstrucaoTitulo.FieldByName("CODIGO_INSTRUCAO_COBRANCA").AsFloat();
}

bool TF_ArquivoRemessaDetalheAdiciona::ContaDiferente(std::optional<double> instrucaoUnica) {
  auto st = conn_.Prepare(
      std::string("SELECT /*PRG# 7574*/ COUNT(DISTINCT CONTA) FROM (SELECT ") + kContaTitulo +
      " AS CONTA " + kJuncoes + kRegrasTitulo +
      "AND T.NUMERO_TITULO = :NUMERO_TITULO AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA >= "
      ":DATA_REMESSA) AND (:INSTRUCAO_COBRANCA_PB = 0 OR I.CODIGO_INSTRUCAO_COBRANCA = "
      ":INSTRUCAO_COBRANCA_PB) UNION SELECT " +
      kContaTitulo + " AS CONTA " +
      "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
      "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.BANCO_CORRESPONDENTE, "
      "T.CODIGO_BANCO) WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA)");
  st->SetParam("CODIGO_BANCO", Variant(banco_));
  st->SetParam("CODIGO_EMPRESA", Variant(empresa_));
  st->SetParam("DATA_REMESSA", Variant(data_));
  st->SetParam("NUMERO_TITULO", Variant(Edit2->Text()));
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(instrucaoUnica.value_or(0)));
  st->Execute();
  const bool diferente = st->Next() && st->AsFloat(0) > 1;
  st->Close();
  return diferente;
}

void TF_ArquivoRemessaDetalheAdiciona::B_OKClick() {
  const Modo modo = ModoEscolhido();
  const bool porEspecie = CheckBox1->isChecked();
  if (porEspecie && conn_
                        .SelectValue("SELECT /*PRG# 7574*/ 1 FROM KAPRO_FIN.ESPECIE_TITULO  "
                                     " WHERE CODIGO_ESPECIE = :ESPECIE ",
                                     {Variant(Edit1->Text())})
                        .IsNull()) {
    Erro("Espécie inexistente !");
    Edit1->setFocus();
    return;
  }
  std::optional<int64_t> bordero;
  if (modo == Modo::Bordero) {
    const std::string texto = Edit3->text().trimmed().toStdString();
    if (texto.empty()) {
      ui::MessageBox("Borderô não informado!", "Atenção", ui::MsgIcon::Warning,
                     ui::MsgBoxButtons::Ok);
      return;
    }
    bordero = StrToInt(texto);
  }
  const bool temInstrucoes =
      !conn_
           .SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                        {Variant(sequencialRemessa_)})
           .IsNull();
  const std::optional<double> instrucaoUnica =
      temInstrucoes ? InstrucaoUnica() : std::optional<double>();
  if (modo == Modo::Titulo && temInstrucoes && ContaDiferente(instrucaoUnica)) {
    Erro("A conta da instrução a ser inserida é diferente das que já foram inseridas !");
    return;
  }

  std::string sql = std::string(
                        "UPDATE /*PRG# 7574*/ KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = "
                        ":SEQUENCIAL_REMESSA") +
                    (bordero ? ", SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO" : "") +
                    std::string(
                        " WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT "
                        "I.SEQUENCIAL_INSTRUCAO_RECEBER ") +
                    kJuncoes + kRegrasTitulo + "AND T.CODIGO_INDICE = 1 AND NVL(" + kContaTitulo +
                    ", :SQ_CONTA_CORRENTE) = :SQ_CONTA_CORRENTE " + kNaoEnviar + kTituloAberto;
  if (modo == Modo::Periodo) {
    sql += std::string("AND EXISTS (") + kInstrucaoBancoDoTipo +
           "AND (NVL(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 OR " + kTemConfirmacao + ")) " +
           "AND I.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL ";
  } else {
    sql += std::string("AND NOT EXISTS (") + kInstrucaoBancoDoTipo +
           "AND IB.AGUARDA_CONFIRMACAO_ENTRADA = 1 AND NOT " + kTemConfirmacao + ") ";
  }
  if (modo == Modo::Todas) sql += kSemSubstituida;
  if (modo == Modo::Titulo) sql += "AND T.NUMERO_TITULO = :NUMERO_TITULO ";
  if (bordero) sql += "AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO ";
  if (porEspecie) sql += "AND E.CODIGO_ESPECIE = :ESPECIE ";
  if (instrucaoUnica) sql += "AND IC.CODIGO_INSTRUCAO_COBRANCA = :INSTRUCAO_COBRANCA_PB ";
  sql += ")";

  auto st = conn_.Prepare(sql);
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa_));
  st->SetParam("CODIGO_BANCO", Variant(banco_));
  st->SetParam("CODIGO_EMPRESA", Variant(empresa_));
  st->SetParam("SQ_CONTA_CORRENTE", Variant(conta_));
  st->SetParam("DATA_REMESSA", Variant(data_));
  if (modo == Modo::Periodo) {
    st->SetParam("DATA_INICIAL", Variant(DateOf(StrToDate(cxDateEdit1->Text()))));
    st->SetParam("DATA_FINAL", Variant(DateOf(StrToDate(cxDateEdit2->Text()))));
  }
  if (modo == Modo::Titulo) st->SetParam("NUMERO_TITULO", Variant(Edit2->Text()));
  if (bordero) st->SetParam("SEQUENCIAL_BORDERO", Variant(*bordero));
  if (porEspecie) st->SetParam("ESPECIE", Variant(Edit1->Text()));
  if (instrucaoUnica) st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(*instrucaoUnica));
  st->Execute();
  TCF_Dialog_Form7::B_OKClick();
}

}  // namespace kapro
