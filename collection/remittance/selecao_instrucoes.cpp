#include "collection/remittance/selecao_instrucoes.h"

#include "collection/remittance/acoes_remessa.h"

namespace kapro {

namespace {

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
// its bank number (with `semPonto`, one other than ".", the number not given yet).
std::string TituloRemessavel(bool semPonto = false) {
  return std::string(
             "NVL(T.SITUACAO_APROVACAO, 'A') = 'A' AND E.REMESSA_BANCARIA = 1 "
             "AND (CA.IMPRIME_BOLETO = 0 OR (CA.IMPRIME_BOLETO = 1 AND ") +
         (semPonto ? "NVL(TRIM(T.NUMERO_TITULO_BANCO), '.') <> '.'"
                   : "T.NUMERO_TITULO_BANCO IS NOT NULL") +
         ")) ";
}

// A pending instruction I of a remittance kind, of a title T of the bank and company asked.
std::string InstrucaoPendente(bool semPonto = false) {
  return "WHERE I.SEQUENCIAL_REMESSA IS NULL AND IC.GERA_REMESSA = 1 "
         "AND B.CODIGO_BANCO = :CODIGO_BANCO AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA AND " +
         TituloRemessavel(semPonto) + "AND" + kSqlInstrucaoAprovada;
}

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

// A later change of the title's abatement replaces the instruction (with `mesmoCodigo`, only
// a later instruction of its own code).
std::string SemSubstituida(bool mesmoCodigo) {
  return std::string(
             "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO IP "
             "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA ICP "
             "ON ICP.CODIGO_INSTRUCAO_COBRANCA = IP.CODIGO_INSTRUCAO_COBRANCA "
             "WHERE IP.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER AND IP.DATA > "
             "I.DATA ") +
         (mesmoCodigo ? "AND IP.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA " : "") +
         "AND ICP.ATUALIZA_TITULO = 1 AND ICP.CAMPO_MODIFICACAO = 'A' "
         "AND ICP.TIPO_MODIFICACAO IN ('U', 'A', 'S')) ";
}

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
    TituloRemessavel() +
    "AND T.CODIGO_INDICE = 1 AND T.DATA_BAIXA IS NULL "
    "AND NVL(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) IN "
    "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND " +
    kNFeValida +
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN "
    "KAPRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = "
    "I.CODIGO_INSTRUCAO_COBRANCA WHERE I.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND I.SEQUENCIAL_REMESSA IS NULL AND IC.GERA_REMESSA = 1 AND" +
    std::string(kSqlInstrucaoAprovada) + ") ";

}  // namespace

const std::string kSqlPesquisaTitulo =
    "SELECT /*PRG# 7574*/ T.NUMERO_TITULO \"Número Título\", T.SEQUENCIAL_TITULO_RECEBER "
    "\"Chave\", T.VALOR \"Valor\" FROM KAPRO_FIN.TITULO_RECEBER T " +
    kJuncoesTitulo + "WHERE " + kTituloCandidato +
    "AND T.CODIGO_EMPRESA_LOCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2) "
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB WHERE IB.CODIGO_BANCO = "
    "NVL(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) AND (NVL(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 "
    "OR " +
    kTemConfirmacao + "))";

const std::string kSqlPesquisaEspecie =
    "SELECT /*PRG# 7574*/ DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" "
    "FROM KAPRO_FIN.ESPECIE_TITULO";

const std::string kSqlPesquisaBordero =
    "SELECT /*PRG# 7574*/ DISTINCT BO.SEQUENCIAL_BORDERO \"Borderô\", BO.DATA \"Data Borderô\" "
    "FROM KAPRO_FIN.BORDERO BO INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_BORDERO = BO.SEQUENCIAL_BORDERO " +
    kJuncoesTitulo + "WHERE " + kTituloCandidato +
    "AND BO.CODIGO_EMPRESA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)";

// Q_RB3: the accounts of the pending instructions of one title number and of the
// instructions already in the remittance.
const std::string kSqlContasDoTitulo =
    "SELECT /*PRG# 7574*/ COUNT(DISTINCT CONTA) FROM (SELECT " + std::string(kContaTitulo) +
    " AS CONTA " + kJuncoes + InstrucaoPendente() +
    "AND T.NUMERO_TITULO = :NUMERO_TITULO AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA >= "
    ":DATA_REMESSA) AND (:INSTRUCAO_COBRANCA_PB = 0 OR I.CODIGO_INSTRUCAO_COBRANCA = "
    ":INSTRUCAO_COBRANCA_PB) UNION SELECT " +
    kContaTitulo +
    " AS CONTA FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = NVL(T.BANCO_CORRESPONDENTE, "
    "T.CODIGO_BANCO) WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA)";

const RegrasSelecao kRegrasServicoWeb{true, true, true, false};

std::string SqlSelecaoInstrucoes(ModoSelecao modo, bool bordero, bool porEspecie,
                                 bool instrucaoUnica, const RegrasSelecao& regras) {
  std::string sql =
      std::string(
          "UPDATE /*PRG# 7574*/ KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = "
          ":SEQUENCIAL_REMESSA") +
      (bordero ? ", SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO" : "") +
      " WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER " + kJuncoes +
      InstrucaoPendente(regras.NumeroBancoSemPonto) + "AND T.CODIGO_INDICE = 1 AND NVL(" +
      kContaTitulo + ", :SQ_CONTA_CORRENTE) = :SQ_CONTA_CORRENTE " + kNaoEnviar +
      TituloAberto(modo == ModoSelecao::Todas && regras.DevolvidasEmTodas);
  if (modo == ModoSelecao::Periodo || regras.ConfirmacaoPorInstrucaoBanco) {
    sql += std::string("AND EXISTS (") + kInstrucaoBancoDoTipo +
           "AND (NVL(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 OR " + kTemConfirmacao + ")) ";
  } else {
    sql += std::string("AND NOT EXISTS (") + kInstrucaoBancoDoTipo +
           "AND IB.AGUARDA_CONFIRMACAO_ENTRADA = 1 AND NOT " + kTemConfirmacao + ") ";
  }
  if (modo == ModoSelecao::Periodo) sql += "AND I.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL ";
  if (modo == ModoSelecao::PastasFechadas) {
    // Titles of orders on no load list at all go without the NF-e check.
    sql += std::string("AND ((") + kEmRomaneio + kRomaneioFechado + ") AND " + kNFeValida +
           ") OR NOT " + kEmRomaneio + ")) ";
  } else {
    sql += "AND " + kNFeValida;
  }
  if (modo == ModoSelecao::Todas) sql += SemSubstituida(false);
  if (modo == ModoSelecao::PastasFechadas) sql += SemSubstituida(regras.SubstituidaMesmoCodigo);
  if (modo == ModoSelecao::Titulo) sql += "AND T.NUMERO_TITULO = :NUMERO_TITULO ";
  if (bordero) sql += "AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO ";
  if (porEspecie) sql += "AND E.CODIGO_ESPECIE = :ESPECIE ";
  if (instrucaoUnica) sql += "AND IC.CODIGO_INSTRUCAO_COBRANCA = :INSTRUCAO_COBRANCA_PB ";
  return sql + ")";
}

}  // namespace kapro
