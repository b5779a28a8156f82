#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/acoes_remessa.h"
#include "core/format.h"
#include "framework/app/TipoMensagem.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

constexpr int kChaveBanco = 1;
constexpr int kChaveEmpresa = 2;

// Joins of a title T to its species E, its collection species EC and portfolio CA.
const std::string kJuncoesTitulo =
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = EC.ID_CARTEIRA ";

// Joins of an instruction I to its title T, kind IC, bank B (the correspondent bank first) and
// the parameters PR of the title's company.
const std::string kJuncoes =
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER " +
    kJuncoesTitulo +
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.BANCO_CORRESPONDENTE, "
    "T.CODIGO_BANCO) "
    "LEFT JOIN KAPRO_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA ";

// The account of the title: correspondent account, else its account, else the bank's.
const char* const kContaTitulo =
    "NVL(NVL(T.SEQ_CONTA_CORRESPONDENTE, T.SEQUENCIAL_CONTA_CORRENTE), "
    "B.SEQUENCIAL_CONTA_CORRENTE)";

// An approved title of a remittable species whose boleto, when its portfolio prints one, has
// its bank number.
const char* const kTituloRemessavel =
    "NVL(T.SITUACAO_APROVACAO, 'A') = 'A' AND E.REMESSA_BANCARIA = 1 "
    "AND (CA.IMPRIME_BOLETO = 0 OR (CA.IMPRIME_BOLETO = 1 AND T.NUMERO_TITULO_BANCO IS NOT "
    "NULL)) ";

// A pending instruction I of a remittance kind, of a title T of the bank and company asked.
const std::string kInstrucaoPendente =
    "WHERE I.SEQUENCIAL_REMESSA IS NULL AND IC.GERA_REMESSA = 1 "
    "AND B.CODIGO_BANCO = :CODIGO_BANCO AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA AND " +
    std::string(kTituloRemessavel) + "AND" + kSqlInstrucaoAprovada;

// The outgoing invoices of T, as NS, through the title's links R.
const char* const kNotasSaida =
    "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R INNER JOIN KAPRO_MAT.NOTA_SAIDA NS "
    "ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
    "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER ";

// An outgoing invoice of T has an authorised NF-e or one issued in contingency, or T has no
// outgoing invoice at all.
const std::string kNFeValida =
    std::string("(EXISTS (SELECT 1 ") + kNotasSaida +
    "AND EXISTS (SELECT 1 FROM KAPRO_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = "
    "NS.ID_NOTA_FISCAL AND (NF.SITUACAO = 'A' OR NF.FORMA_EMISSAO <> 1))) "
    "OR NOT EXISTS (SELECT 1 " +
    kNotasSaida + ")) ";

// An inbound return invoice (ORIGEM D) with an authorised NF-e, keyed by `nota`.
std::string EntradaDevolucao(const std::string& nota) {
  return "INNER JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = " + nota +
         " AND NE.ORIGEM = 'D' INNER JOIN KAPRO_NFE.NOTA_FISCAL NFE "
         "ON NFE.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL AND NFE.SITUACAO = 'A' ";
}

// Goods of T came back, once T has been in a remittance: a return report with its inbound
// invoice on the order of a live outgoing invoice of T; or an inbound return invoice listing
// an outgoing invoice of T, or of a title converted into T.
const std::string kMercadoriaDevolvida =
    "(EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IR "
    "WHERE IR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
    "AND IR.SEQUENCIAL_REMESSA IS NOT NULL) "
    "AND (EXISTS (SELECT 1 " +
    std::string(kNotasSaida) +
    "AND NVL(NS.SITUACAO, 'N') <> 'C' AND EXISTS (SELECT 1 FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV "
    "BO " +
    EntradaDevolucao("BO.SEQUENCIAL_NOTA_ENTRADA") +
    "WHERE BO.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)) "
    "OR EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RD "
    "INNER JOIN KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS DOC "
    "ON DOC.NOTA_SAIDA_RELACIONADA = RD.SEQUENCIAL_NOTA_SAIDA " +
    EntradaDevolucao("DOC.SEQUENCIAL_NOTA_ENTRADA") +
    "WHERE RD.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
    "OR RD.SEQUENCIAL_TITULO_RECEBER IN (SELECT CO.SEQUENCIAL_TITULO_ORIGEM "
    "FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER CD INNER JOIN KAPRO_FIN.CONVERSAO_TITULO_RECEBER CV "
    "ON CV.SEQUENCIAL_CONVERSAO = CD.SEQUENCIAL_CONVERSAO "
    "INNER JOIN KAPRO_FIN.ITEM_CONVERSAO_RECEBER CO ON CO.SEQUENCIAL_CONVERSAO = "
    "CD.SEQUENCIAL_CONVERSAO WHERE CD.SEQUENCIAL_TITULO_DESTINO = T.SEQUENCIAL_TITULO_RECEBER "
    "AND CD.SEQUENCIAL_TITULO_ORIGEM IS NULL AND CO.SEQUENCIAL_TITULO_ORIGEM IS NOT NULL)))) ";

// T is still open at the remittance date, or the instruction must go all the same.
std::string TituloAberto(bool comDevolucao) {
  return std::string(
             "AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA > :DATA_REMESSA "
             "OR I.CODIGO_INSTRUCAO_COBRANCA = PR.CODIGO_INSTRUCAO_BAIXA_BANCO "
             "OR I.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL OR EXISTS (SELECT 1 ") +
         kNotasSaida + "AND NS.SITUACAO = 'C')" +
         (comDevolucao ? " OR " + kMercadoriaDevolvida : std::string()) + ") ";
}

const char* const kNaoEnviar =
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB "
    "WHERE IB.CODIGO_BANCO = B.CODIGO_BANCO AND IB.CODIGO_INSTRUCAO_COBRANCA = "
    "I.CODIGO_INSTRUCAO_COBRANCA AND IB.NAO_ENVIAR = 1) ";

// T already has the instruction that confirms its entry at the bank.
const char* const kTemConfirmacao =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IE "
    "WHERE IE.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
    "AND IE.CODIGO_INSTRUCAO_COBRANCA = IB.INSTRUCAO_CONFIRMACAO_ENTRADA)";

const char* const kInstrucaoBancoDoTipo =
    "SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB WHERE IB.CODIGO_BANCO = B.CODIGO_BANCO "
    "AND IB.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA ";

// A later change of the title's abatement replaces the instruction.
const char* const kSemSubstituida =
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IP "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA ICP "
    "ON ICP.CODIGO_INSTRUCAO_COBRANCA = IP.CODIGO_INSTRUCAO_COBRANCA "
    "WHERE IP.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER AND IP.DATA > I.DATA "
    "AND ICP.ATUALIZA_TITULO = 1 AND ICP.CAMPO_MODIFICACAO = 'A' "
    "AND ICP.TIPO_MODIFICACAO IN ('U', 'A', 'S')) ";

// The load-list items of the orders of T (IT) ...
const char* const kEmRomaneio =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RR "
    "INNER JOIN KAPRO_VEN.ITEM_ROMANEIO IT ON IT.SEQUENCIAL_PEDIDO = RR.SEQUENCIAL_PEDIDO "
    "WHERE RR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER";
// ... on a closed load list.
const char* const kRomaneioFechado =
    " AND EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO RO WHERE RO.SEQUENCIAL_ROMANEIO = "
    "IT.SEQUENCIAL_ROMANEIO AND RO.DATA_BAIXA IS NOT NULL)";

// A title the lookups offer: remittable, index 1, open, of the bank under key 1, with a valid
// NF-e and a pending instruction of a remittance kind.
const std::string kTituloCandidato =
    std::string(kTituloRemessavel) +
    "AND T.CODIGO_INDICE = 1 AND T.DATA_BAIXA IS NULL "
    "AND NVL(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) IN "
    "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND " +
    kNFeValida +
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN "
    "KAPRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = "
    "I.CODIGO_INSTRUCAO_COBRANCA WHERE I.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND I.SEQUENCIAL_REMESSA IS NULL AND IC.GERA_REMESSA = 1 AND" +
    std::string(kSqlInstrucaoAprovada) + ") ";

const std::string kPesquisaTitulo =
    "SELECT /*PRG# 7574*/ T.NUMERO_TITULO \"Número Título\", T.SEQUENCIAL_TITULO_RECEBER "
    "\"Chave\", T.VALOR \"Valor\" FROM KAPRO_FIN.TITULO_RECEBER T " +
    kJuncoesTitulo + "WHERE " + kTituloCandidato +
    "AND T.CODIGO_EMPRESA_LOCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2) "
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB WHERE IB.CODIGO_BANCO = "
    "NVL(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) AND (NVL(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 "
    "OR " +
    kTemConfirmacao + "))";

const std::string kPesquisaEspecie =
    "SELECT /*PRG# 7574*/ DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" "
    "FROM KAPRO_FIN.ESPECIE_TITULO";

const std::string kPesquisaBordero =
    "SELECT /*PRG# 7574*/ DISTINCT BO.SEQUENCIAL_BORDERO \"Borderô\", BO.DATA \"Data Borderô\" "
    "FROM KAPRO_FIN.BORDERO BO INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_BORDERO = BO.SEQUENCIAL_BORDERO " +
    kJuncoesTitulo + "WHERE " + kTituloCandidato +
    "AND BO.CODIGO_EMPRESA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)";

// Q_RB3: the accounts of the pending instructions of one title number and of the
// instructions already in the remittance.
const std::string kContasDoTitulo =
    "SELECT /*PRG# 7574*/ COUNT(DISTINCT CONTA) FROM (SELECT " + std::string(kContaTitulo) +
    " AS CONTA " + kJuncoes + kInstrucaoPendente +
    "AND T.NUMERO_TITULO = :NUMERO_TITULO AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA >= "
    ":DATA_REMESSA) AND (:INSTRUCAO_COBRANCA_PB = 0 OR I.CODIGO_INSTRUCAO_COBRANCA = "
    ":INSTRUCAO_COBRANCA_PB) UNION SELECT " +
    kContaTitulo +
    " AS CONTA FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.BANCO_CORRESPONDENTE, "
    "T.CODIGO_BANCO) WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA)";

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
  resize(560, 300);
  cxRadioButton1 = new ui::RadioButton("cxRadioButton1", "Todas instruções não enviadas", Client());
  cxRadioButton2 = new ui::RadioButton("cxRadioButton2", "Instruções geradas em", Client());
  cxDateEdit1 = new ui::Edit("cxDateEdit1", Client(), ui::cls::TcxDateEdit);
  cxDateEdit2 = new ui::Edit("cxDateEdit2", Client(), ui::cls::TcxDateEdit);
  cxRadioButton3 = new ui::RadioButton("cxRadioButton3", "Título Avulso", Client());
  Edit2 = new ui::Edit("Edit2", Client());
  kqPesquisa1 = new TkqPesquisa("kqPesquisa1", Client());
  cxRadioButton4 =
      new ui::RadioButton("cxRadioButton4", "Todos os Títulos de Pastas Fechadas", Client());
  cxRadioButton5 = new ui::RadioButton("cxRadioButton5", "Borderô", Client());
  Edit3 = new ui::Edit("Edit3", Client());
  kqPesquisa3 = new TkqPesquisa("kqPesquisa3", Client());
  CheckBox1 = new ui::CheckBox("CheckBox1", "Espécie", Client());
  Edit1 = new ui::Edit("Edit1", Client());
  kqPesquisa2 = new TkqPesquisa("kqPesquisa2", Client());
  Label1 = new ui::Label("Label1", "-", Client());
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({
                   {cxRadioButton1, {}},
                   {cxRadioButton2, {ui::Chars(cxDateEdit1, 10), ui::Chars(cxDateEdit2, 10)}},
                   {cxRadioButton3, {ui::Chars(Edit2, 12), kqPesquisa1}},
                   {cxRadioButton4, {}},
                   {cxRadioButton5, {ui::Chars(Edit3, 10), kqPesquisa3}},
                   {CheckBox1, {ui::Chars(Edit1, 6), kqPesquisa2, ui::Grow(ui::Chars(Label1, 24))}},
               }),
               ui::Stretch()}));
  CriaPesquisas();
  cxRadioButton1->setChecked(true);
  for (ui::RadioButton* r :
       {cxRadioButton1, cxRadioButton2, cxRadioButton3, cxRadioButton4, cxRadioButton5}) {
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

void TF_ArquivoRemessaDetalheAdiciona::CriaPesquisas() {
  struct Pesquisa {
    TkqPesquisa* botao;
    ui::Edit* retorno;
    const std::string& sql;
    int resultado;
    const char* naoEncontrado;
  };
  for (const Pesquisa& p : {
           Pesquisa{kqPesquisa1, Edit2, kPesquisaTitulo, 1, "Título Não Encontrado"},
           Pesquisa{kqPesquisa2, Edit1, kPesquisaEspecie, 2, "Espécie Não Encontrada"},
           Pesquisa{kqPesquisa3, Edit3, kPesquisaBordero, 1, "Borderô Não Encontrado"},
       }) {
    TkqPesquisa::TQuorvane& o = p.botao->QuorvaneOptions;
    o.PacketRecords = -1;
    o.Connection = &conn_;
    o.Operator = Iniciado;
    o.SQL = p.sql;
    o.Result = p.resultado;
    o.Default = p.resultado;
    o.MsgNotFound = p.naoEncontrado;
    p.botao->SetReturn(p.retorno);
  }
  kqPesquisa2->QuorvaneOptions.Description = Label1;
  kqPesquisa2->QuorvaneOptions.ResultDesc = 1;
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
  if (cxRadioButton4->isChecked()) return Modo::PastasFechadas;
  if (cxRadioButton5->isChecked()) return Modo::Bordero;
  return Modo::Todas;
}

void TF_ArquivoRemessaDetalheAdiciona::ModoAlterado() {
  const Modo modo = ModoEscolhido();
  cxDateEdit1->setEnabled(modo == Modo::Periodo);
  cxDateEdit2->setEnabled(modo == Modo::Periodo);
  Edit2->setEnabled(modo == Modo::Titulo);
  kqPesquisa1->setEnabled(modo == Modo::Titulo);
  Edit3->setEnabled(modo == Modo::Bordero);
  kqPesquisa3->setEnabled(modo == Modo::Bordero);
  const bool comEspecie = modo != Modo::Titulo && modo != Modo::Bordero;
  CheckBox1->setEnabled(comEspecie);
  if (!comEspecie) CheckBox1->setChecked(false);
}

void TF_ArquivoRemessaDetalheAdiciona::CheckBox1Click() {
  const bool marcado = CheckBox1->isChecked();
  Edit1->setEnabled(marcado);
  kqPesquisa2->setEnabled(marcado);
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
  auto st = conn_.Prepare(kContasDoTitulo);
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

std::string TF_ArquivoRemessaDetalheAdiciona::Atualizacao(Modo modo, bool bordero, bool porEspecie,
                                                          bool instrucaoUnica) {
  std::string sql =
      std::string(
          "UPDATE /*PRG# 7574*/ KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = "
          ":SEQUENCIAL_REMESSA") +
      (bordero ? ", SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO" : "") +
      " WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER " + kJuncoes +
      kInstrucaoPendente + "AND T.CODIGO_INDICE = 1 AND NVL(" + kContaTitulo +
      ", :SQ_CONTA_CORRENTE) = :SQ_CONTA_CORRENTE " + kNaoEnviar +
      TituloAberto(modo == Modo::Todas);
  if (modo == Modo::Periodo) {
    sql += std::string("AND EXISTS (") + kInstrucaoBancoDoTipo +
           "AND (NVL(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 OR " + kTemConfirmacao + ")) " +
           "AND I.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL ";
  } else {
    sql += std::string("AND NOT EXISTS (") + kInstrucaoBancoDoTipo +
           "AND IB.AGUARDA_CONFIRMACAO_ENTRADA = 1 AND NOT " + kTemConfirmacao + ") ";
  }
  if (modo == Modo::PastasFechadas) {
    // Titles of orders on no load list at all go without the NF-e check.
    sql += std::string("AND ((") + kEmRomaneio + kRomaneioFechado + ") AND " + kNFeValida +
           ") OR NOT " + kEmRomaneio + ")) ";
  } else {
    sql += "AND " + kNFeValida;
  }
  if (modo == Modo::Todas || modo == Modo::PastasFechadas) sql += kSemSubstituida;
  if (modo == Modo::Titulo) sql += "AND T.NUMERO_TITULO = :NUMERO_TITULO ";
  if (bordero) sql += "AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO ";
  if (porEspecie) sql += "AND E.CODIGO_ESPECIE = :ESPECIE ";
  if (instrucaoUnica) sql += "AND IC.CODIGO_INSTRUCAO_COBRANCA = :INSTRUCAO_COBRANCA_PB ";
  return sql + ")";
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

  auto st =
      conn_.Prepare(Atualizacao(modo, bordero.has_value(), porEspecie, instrucaoUnica.has_value()));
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
  if (!IncluiInstrucoesRemessa(conn_, sequencialRemessa_, *st,
                               [this](const std::string& texto, TtipoMensagem) {
                                 Erro(texto);
                                 return false;
                               })) {
    return;
  }
  TCF_Dialog_Form7::B_OKClick();
}

}  // namespace kapro
