/*
 * Issues the boletos of receivable titles: it reads them with one large query, reserves their
 * numbers, fills a bank model for each, derives the barcode and typed line, and stores the result
 * before queuing the mail. GerarBoleto drives a run in batches of kLote: its own pass settles
 * reprints and early refusals, and EmiteLote takes the rest through PreparaTitulo and
 * PreencheModelo. The query's current record is shared state, so SetRecNo has to come before the
 * fields of a title are read. resultados_ and naLista_ grow in step and share one index. A title
 * that fails leaves its reason in Recusa and the others go on.
 */
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/parcela_boleto.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "boleto/encargos_titulo.h"
#include "boleto/entidade_cliente.h"
#include "boleto/issuing/boletos_armazenados.h"
#include "boleto/issuing/componente_boleto_externo.h"
#include "boleto/issuing/larguras_boleto.h"
#include "boleto/issuing/nosso_numero.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "framework/reports/U_Notify.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

// What the two texts of the title query differ in. Laser, the normal one: every title, with
// the order of its first relation. Avulsa, used while an e-document manager shows an NF-e or
// NFS-e page: only titles related to an invoice, the order of that invoice, and the column
// rules of that screen's documents.
struct VarianteSqlTitulos {
  const char* CobrancaPresente;  // the client's collection address is used
  // Laser strips dots, slashes and hyphens in SQL, while avulsa gives the column as stored;
  // PreencheModelo then reduces a company's number to digits and takes a natural person's as it
  // comes.
  const char* CnpjCliente;
  // Spliced in twice, as a column of its own and after the customer's code and a slash, so it must
  // be a plain expression without an alias.
  const char* Representante;
  // Either a whole WHEN ... THEN branch or nothing: it lands between the account's own address and
  // the ELSE with the company's, so it must not bring an ELSE of its own.
  const char* EmpresaCedente;  // the beneficiary's street when the account prints none
  // The expression alone, because the fixed text adds the name PARCELA; avulsa leaves out the
  // first character of what KAPRO_FIN.PARCELA returns.
  const char* Parcela;
  // Must end with a comma, because the fixed text goes straight on with the next column.
  const char* Daycoval;        // OPERACAO_, CODIGO_CEDENTE_ and DIGITO_CEDENTE_DAYCOVAL
  // Extra AND conditions at the end of the rebate subquery's WHERE; with an empty text no
  // instruction is excluded on account of its bank.
  const char* InstrucaoBanco;  // instructions of the rebate left out
  // LEFT JOIN keeps a title without a bank, so that GerarBoleto can refuse it by name; JOIN drops
  // it from the result.
  const char* JuncaoBanco;     // join of the title's bank
  // Must define the aliases REL, NS and PED, which the fixed text and the other members use.
  const char* NotaPedido;      // joins of the invoice and the order
};

// The initialisers are positional and all of one type, so two swapped entries would still compile
// and show only in the finished SQL; their order must follow the struct.
constexpr VarianteSqlTitulos kLaser{
    "TRIM(CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA) IS NOT NULL",
    "REPLACE(REPLACE(REPLACE(CLI.CGC, '.', ''), '/', ''), '-', '')",
    "PED.CODIGO_REPRESENTANTE",
    R"SQL(WHEN EMP_CT.ENDERECO IS NOT NULL
       THEN EMP_CT.ENDERECO || ', ' || EMP_CT.NUMERO || ' ' || EMP_CT.BAIRRO
      )SQL",
    kSqlParcelaBoleto,
    R"SQL(CT.CODIGO_OPERACAO OPERACAO_DAYCOVAL,
  NVL(CT.CODIGO_CEDENTE, CC.CODIGO_CEDENTE) CODIGO_CEDENTE_DAYCOVAL,
  NVL(CT.DIGITO_CEDENTE, CC.DIGITO_CEDENTE) DIGITO_CEDENTE_DAYCOVAL,)SQL",
    R"SQL(
      AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_BANCO IB
                       WHERE IB.CODIGO_BANCO = TR.CODIGO_BANCO
                         AND IB.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA
                         AND IB.NAO_ENVIAR = 1))SQL",
    "LEFT JOIN",
    R"SQL(LEFT JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER REL ON REL.SEQUENCIAL_RELACIONAMENTO =
     (SELECT MIN(R.SEQUENCIAL_RELACIONAMENTO) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
       WHERE R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER)
LEFT JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = REL.SEQUENCIAL_NOTA_SAIDA
LEFT JOIN KAPRO_VEN.PEDIDO PED ON PED.SEQUENCIAL_PEDIDO = REL.SEQUENCIAL_PEDIDO)SQL",
};

// The alias PC exists only in this variant, so its Daycoval columns cannot be used with the joins
// of kLaser. Taking the lowest parameter id for the account and species keeps several parameter
// rows from multiplying a title's row.
constexpr VarianteSqlTitulos kAvulsa{
    "CLI.ENDERECO_COBRANCA IS NOT NULL",
    "CLI.CGC",
    "TR.CODIGO_REPRESENTANTE",
    "",
    "SUBSTR(KAPRO_FIN.PARCELA(TR.SEQUENCIAL_TITULO_RECEBER), 2)",
    R"SQL(PC.CODIGO_OPERACAO OPERACAO_DAYCOVAL, PC.CODIGO_CEDENTE CODIGO_CEDENTE_DAYCOVAL,
  PC.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL,)SQL",
    "",
    "JOIN",
    // One row per title: its first relation with an invoice.
    R"SQL(JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER REL ON REL.SEQUENCIAL_RELACIONAMENTO =
     (SELECT MIN(R.SEQUENCIAL_RELACIONAMENTO) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
       WHERE R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
         AND R.SEQUENCIAL_NOTA_SAIDA IS NOT NULL)
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = REL.SEQUENCIAL_NOTA_SAIDA
LEFT JOIN KAPRO_VEN.PEDIDO PED ON PED.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_FIN.PARAMETROS_COBRANCA PC ON PC.ID_PARAMETRO_COBRANCA =
     (SELECT MIN(P.ID_PARAMETRO_COBRANCA) FROM KAPRO_FIN.PARAMETROS_COBRANCA P
       WHERE P.SEQUENCIAL_CONTA = NVL(CT.SEQUENCIAL_CONTA_CORRENTE, CC.SEQUENCIAL_CONTA_CORRENTE)
         AND P.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA))SQL",
};

// The title query: one row per title with everything its boleto, the homologation key and the
// run read. A: the issuing account (the title's own, else the bank's default); CT the title's own
// account, CC the bank's default; CTC the correspondent account. The criterion blocks are
// switched by the run (CRITERIO-00 the titles under key 10, CRITERIO-01 the invoices under key
// 9, CRITERIO-02 one stored title) and the order clause appended after the closing ") T".
std::string MontaSqlTitulos(const VarianteSqlTitulos& v) {
  // One condition decides street, district and postal code alike, so the three are taken from the
  // same one of the customer's two addresses.
  const std::string cobranca = std::string("WHEN ") + v.CobrancaPresente;
  // OPCAO_VALOR chooses the amount: 0 the title's value, 1 its open balance, anything else the
  // value updated to DATA_BASE; a null result becomes 0. With 2 the due date is DATA_BASE as well.
  // VALOR_MULTA is worked out on TR.VALOR whatever the option: a stored fine of 2 on 150 gives
  // 3.00 as a percentage and 2.00 under METODO_C. The inner SELECT is wrapped as T so that the
  // outer one can format the beneficiary code from computed columns and the order clause can name
  // them.
  return std::string(R"SQL(/*PRG# 9070*/
SELECT T.*, KAPRO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(T.CODIGO_BANCO,
       T.CODIGO_CEDENTE || T.DIGITO_CEDENTE) CODIGO_CEDENTE_FORMATADO FROM (
SELECT
  TR.SEQUENCIAL_TITULO_RECEBER, TR.DATA_EMISSAO, TR.NUMERO_TITULO NUMERO_TITULO_RECEBER,
  NVL(CASE B.NUMERO_DOCUMENTO_BOLETO WHEN 'P' THEN TO_CHAR(PED.NUMERO_PEDIDO)
                                     WHEN 'N' THEN NS.NOTA_SAIDA END, TR.NUMERO_TITULO) NUMERO_TITULO,
  TR.NUMERO_TITULO_BANCO, TR.LINHA_DIGITAVEL_BOLETO,
  CASE WHEN EXISTS (SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO TB
                     WHERE TB.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER)
       THEN 1 ELSE 0 END BOLETO_ARMAZENADO,
  (SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO TB
    WHERE TB.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER) BOLETOS_ARMAZENADOS,
  CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE
       WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN NVL(TR.DATA_VENCIMENTO_ORIGINAL, TR.DATA_VENCIMENTO)
       ELSE TR.DATA_VENCIMENTO END DATA_VENCIMENTO,
  NVL(CASE WHEN :OPCAO_VALOR = 0 THEN TR.VALOR
           WHEN :OPCAO_VALOR = 1 THEN KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER,
                CASE WHEN NVL(TR.CODIGO_INDICE, 1) = 1 THEN SYSDATE ELSE :DATA_BASE END)
           ELSE KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TR.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) END, 0) VALOR,
  TR.DESCONTO, TR.DATA_DESCONTO, TR.MORA_DIARIA,
  NVL(TR.CODIGO_EMPRESA_LOCAL, TR.CODIGO_EMPRESA) EMPRESA_LOCAL,
  CLI.RAZAO_SOCIAL NOME_CLIENTE, CLI.TIPO_PESSOA TIPO_INSCRICAO, )SQL") +
         v.CnpjCliente + R"SQL( CNPJ_CLIENTE,
  CASE )SQL" +
         cobranca + R"SQL(
       THEN CLI.ENDERECO_COBRANCA || ' ' || CLI.NUMERO_COBRANCA
       ELSE CLI.ENDERECO || ' ' || CLI.NUMERO END ENDERECO,
  CASE )SQL" +
         cobranca + R"SQL( THEN CLI.BAIRRO_COBRANCA ELSE CLI.BAIRRO END BAIRRO,
  KAPRO.SO_NUMERO(CASE )SQL" +
         cobranca + R"SQL( THEN CLI.CEP_COBRANCA ELSE CLI.CEP END) CEP,
  CID.DESCRICAO CIDADE, CID.UF UF,
  TR.CODIGO_EMPRESA, EMP.CGC CNPJ, EMP.RAZAO_SOCIAL NOME_EMPRESA,
  TR.CODIGO_CLIENTE, )SQL" +
         v.Representante + R"SQL( CODIGO_REPRESENTANTE,
  TR.CODIGO_CLIENTE || '/' || )SQL" +
         v.Representante + R"SQL( CODIGO_CLIENTE_REPRESENTANTE,
  E.VALOR_MINIMO VALOR_MINIMO_BOLETO,
  NVL(E.NAO_EMITE_BOLETO_FATURAMENTO, 0) NAO_EMITE_BOLETO_FATURAMENTO,
  E.TAXA_ADICIONAL,
  TR.CODIGO_BANCO,
  CASE WHEN TR.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN BC.LOCAL_PAGAMENTO
       ELSE B.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,
  E.CODIGO_CARTEIRA CARTEIRA, CTR.CARTEIRA_IMPRESSAO, CTR.ESPECIE_BOLETO,
  A.NOME_CEDENTE, A.IMPRIME_ENDERECO_CEDENTE,
  CASE WHEN A.IMPRIME_ENDERECO_CEDENTE = 1
       THEN A.ENDERECO || ',' || A.NUMERO || ' - ' || A.BAIRRO || ' - ' || A.CIDADE || ' - ' ||
            A.UF || ' - CEP: ' || A.CEP
       )SQL" +
         v.EmpresaCedente +
         R"SQL(ELSE EMP.ENDERECO || ', ' || EMP.NUMERO || ' ' || EMP.BAIRRO END ENDERECO_CEDENTE,
  CASE WHEN EMP_CT.CEP IS NOT NULL THEN EMP_CT.CEP || ' ' || EMP_CT.CIDADE || ' ' || EMP_CT.UF
       ELSE EMP.CEP || ' ' || EMP.CIDADE || ' ' || EMP.UF END COMPLEMENTO_CEDENTE,
  CASE WHEN TR.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN CTC.IMPRIME_SACADOR_AVALISTA
       ELSE A.IMPRIME_SACADOR_AVALISTA END IMPRIME_SACADOR_AVALISTA,
  CASE WHEN TR.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN CTC.SACADOR_AVALISTA
       ELSE A.SACADOR_AVALISTA END SACADOR_AVALISTA,
  NVL(CASE WHEN TR.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN CTC.CPF_CNPJ_AVALISTA
           ELSE A.CPF_CNPJ_AVALISTA END, EMP.CGC) SACADOR_AVALISTA_CNPJ,
  A.USO_BANCO_COBRANCA, A.IMPRIME_DIGITO_VERIFICADOR, A.NOSSO_NUMERO_REGRA_PADRAO,
  A.ACEITE_COBRANCA,
  CASE WHEN B.TIPO_NUMERACAO_BOLETO = 'B' AND B.CODIGO_EMPRESA_BANCO IS NOT NULL
       THEN B.CODIGO_EMPRESA_BANCO ELSE A.CODIGO_CEDENTE END CODIGO_CEDENTE,
  CASE WHEN B.TIPO_NUMERACAO_BOLETO = 'B' AND B.CODIGO_EMPRESA_BANCO IS NOT NULL
       THEN B.DIGITO_EMPRESA_BANCO ELSE A.DIGITO_CEDENTE END DIGITO_CEDENTE,
  A.CODIGO_EMPRESA_BANCO, A.IDENTIFICACAO_EMPRESA_COBRANCA,
  A.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, A.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,
  A.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT, A.ID_TIPO_CONTA TIPO_CONTA, E.PERCENTUAL_MULTA MULTA,
  TR.MULTA MULTA_TITULO,
  NVL(E.TIPO_IDENTIFICADOR_BOLETO, 4) TIPO_IDENTIFICADOR_BOLETO,
  NVL(E.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA,
  )SQL" + v.Parcela +
         R"SQL( PARCELA,
  NVL(CTR.TIPO_COBRANCA, 0) TIPO_COBRANCA_CARTEIRA, NVL(A.UTILIZA_COBREBEMX, 0) UTILIZA_COBREBEMX,
  TR.ID_ESPECIE_COBRANCA, NVL(A.CIP, '000') CIP,
  ROUND()SQL" KAPRO_SQL_VALOR_MULTA("(SELECT CALCULO_MULTA FROM KAPRO.CONFIG_KAPRO)", "TR.VALOR",
                                    "TR.MULTA") R"SQL(, 2) VALOR_MULTA,
  NVL(CASE WHEN TR.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN CTC.BOLETO_RESPONSABILIDADE
           ELSE A.BOLETO_RESPONSABILIDADE END, 'B') BOLETO_RESPONSABILIDADE,
  CTR.DIAS_PROTESTO, CT.CODIGO_CONVENIO_PAGAMENTO, A.LINHA_DIGITAVEL_RECIB_PAGADOR,
  )SQL" + v.Daycoval +
         R"SQL(
  A.NOME_BENEFICIARIO, B.NUMERO_DOCUMENTO_BOLETO, E.IMPRESSAO_VENCIMENTO_FAT,
  E.PERCENTUAL_MORA_DIARIA, A.NOSSO_NUMERO_INI, A.NOSSO_NUMERO_FIM, A.PREFIXO_BOLETO,
  A.QUANTIDADE_RESTA_MSG, A.FLAG_MENSAGEM, NVL(TR.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO,
  TR.SUPPLIER_CODIGO_AUTORIZACAO,
  TR.QR_CODE_ID_TX, TR.QR_CODE_ID_LOCATION, CT.CIDADE_CEDENTE, CT.CEP_CEDENTE, CT.UF_CEDENTE,
  TR.SEQ_CONTA_CORRESPONDENTE, TR.BANCO_CORRESPONDENTE,
  NS.NOTA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA,
  AG.CODIGO_AGENCIA CODIGO_AGENCIA_DEFAULT, AG.DIGITO DIGITO_AGENCIA_DEFAULT,
  A.POSTO_AGENCIA, AGC.CODIGO_AGENCIA CODIGO_AGENCIA_CORRESPONDENTE,
  AGC.DIGITO DIGITO_AGENCIA_CORRESPONDENTE, CTC.NUMERO_CONTA NUMERO_CONTA_CORRESPONDENTE,
  CTC.DIGITO DIGITO_CONTA_CORRESPONDENTE,
  CASE WHEN A.UTILIZA_OBSERVACAO_BOLETO = 1 THEN A.OBSERVACAO_BOLETO
       ELSE BO.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO,
  CASE WHEN A.UTILIZA_OBSERVACAO_BOLETO = 1 THEN NVL(A.GERAR_OBS_PADRAO_VARIAVEIS, 0)
       ELSE 0 END GERAR_OBS_PADRAO_VARIAVEIS,
  (SELECT NVL(SUM(CASE WHEN IC.TIPO_MODIFICACAO = 'S' THEN -1 ELSE 1 END *
              KAPRO_FIN.VALOR_COMPLEMENTO(IT.COMPLEMENTO, IT.SEQUENCIAL_TITULO_RECEBER)), 0)
     FROM KAPRO_FIN.INSTRUCAO_TITULO IT
     JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC
       ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA
    WHERE IT.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
      AND IC.CAMPO_MODIFICACAO = 'A' AND IC.TIPO_COMPLEMENTO = 'N')SQL" +
         v.InstrucaoBanco + R"SQL() DESCONTO_ABATIMENTO
FROM KAPRO_FIN.TITULO_RECEBER TR
JOIN KAPRO_FIN.ESPECIE_COBRANCA E
  ON E.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO'
JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE
LEFT JOIN KAPRO_FIN.CEP CEP ON CEP.CEP = CASE WHEN CLI.ENDERECO_COBRANCA IS NULL THEN CLI.CEP
                                              ELSE CLI.CEP_COBRANCA END
LEFT JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA
)SQL" + v.JuncaoBanco +
         R"SQL( KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = TR.CODIGO_BANCO
LEFT JOIN KAPRO_FIN.BANCO BO ON BO.CODIGO_BANCO = NVL(TR.BANCO_CORRESPONDENTE, TR.CODIGO_BANCO)
LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CT ON CT.SEQUENCIAL_CONTA_CORRENTE = TR.SEQUENCIAL_CONTA_CORRENTE
LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE
LEFT JOIN KAPRO_FIN.CONTA_CORRENTE A ON A.SEQUENCIAL_CONTA_CORRENTE =
     NVL(TR.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE)
LEFT JOIN KAPRO_FIS.EMPRESA EMP_CT ON EMP_CT.CODIGO_EMPRESA = CT.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CTC ON CTC.SEQUENCIAL_CONTA_CORRENTE = TR.SEQ_CONTA_CORRESPONDENTE
LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
LEFT JOIN KAPRO_FIN.AGENCIA AGC ON AGC.SEQUENCIAL_AGENCIA = CTC.SEQUENCIAL_AGENCIA
LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = AGC.CODIGO_BANCO
LEFT JOIN KAPRO_FIN.CARTEIRA CTR ON CTR.ID_CARTEIRA = E.ID_CARTEIRA
)SQL" + v.NotaPedido +
         R"SQL(
WHERE TR.DATA_BAIXA IS NULL
/*CRITERIO-00(I)*/
  AND TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 10)
/*CRITERIO-00(F)*/
/*CRITERIO-01(I)*/
  AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R9
    WHERE R9.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
      AND R9.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 9))
/*CRITERIO-01(F)*/
/*CRITERIO-02(R)
  AND TR.SEQUENCIAL_TITULO_RECEBER = ::TITULO
CRITERIO-02(R)*/
) T)SQL";
}

// Reads from the query directly, for callers that hold a data set and not the lookup kept by
// Campos.
std::string Texto(const data::DataSet& q, const char* coluna) {
  return q.FieldByName(coluna).AsString();
}
// A null reads as 0, so a caller that has to tell the two apart tests IsNull itself, as
// PreencheModelo does with DATA_DESCONTO.
double Numero(const data::DataSet& q, const char* coluna) {
  const data::Field& f = q.FieldByName(coluna);
  return f.IsNull() ? 0 : f.AsFloat();
}
// This and the next overload read through the lookup that Campos keeps for one query; the value is
// that of the record the query stands on at the moment of the call.
std::string Texto(CamposTitulo& c, const char* coluna) {
  return c(coluna).AsString();
}
double Numero(CamposTitulo& c, const char* coluna) {
  const data::Field& f = c(coluna);
  return f.IsNull() ? 0 : f.AsFloat();
}
// Rounds to the nearest whole number instead of cutting, so 2.9999999 reads as 3. A null gives 0,
// which makes the flag tests against 1 treat it as off.
int Inteiro(CamposTitulo& c, const char* coluna) {
  return static_cast<int>(std::lround(Numero(c, coluna)));
}
Currency Dinheiro(double v) {
  return Currency::FromDouble(v);
}

// Keeps the ASCII digits in their order, leading zeros included, unlike DigitosNossoNumero:
// "012.345-6" gives "0123456".
std::string Digitos(const std::string& t) {
  std::string d;
  for (char c : t)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// The code read as a number and written with `mascara` zeros; a code that is not a number is
// refused naming the title's field.
std::string CodigoComZeros(const std::string& codigo, size_t largura, const char* campo) {
  // An empty code is not refused but written as zeros: width 9 gives "000000000".
  if (codigo.empty()) return std::string(largura, '0');
  int64_t n = 0;
  // A negative number is refused too, since its minus sign would end up among the digits.
  if (!TryStrToInt(codigo, n) || n < 0)
    throw Exception(std::string("o campo ") + campo + " (\"" + codigo + "\") não é um número");
  // Passing through the number drops the code's own leading zeros before padding: "0012345" at
  // width 9 becomes "000012345". A number longer than the width comes back whole, not cut.
  std::string s = std::to_string(n);
  if (s.size() < largura) s.insert(0, largura - s.size(), '0');
  return s;
}

// Counts code points and not bytes, so an accented letter is never split: "AÇÃO" cut at 3 gives
// "AÇÃ", which takes five bytes in UTF-8.
std::string Corta(const std::string& t, size_t n) {
  const std::u32string u = Utf8ToU32(t);
  return u.size() <= n ? t : U32ToUtf8(u.substr(0, n));
}

// Trims spaces and tabs only; line breaks at the ends stay.
std::string Apara(const std::string& t) {
  const size_t i = t.find_first_not_of(" \t");
  // A blank text has to leave here, because substr from npos would throw.
  if (i == std::string::npos) return {};
  return t.substr(i, t.find_last_not_of(" \t") - i + 1);
}

// Day of the year (three digits) and the year's last digit.
std::string VencimentoJuliano(TDateTime vencimento) {
  // The year comes from the due date itself, so the day count restarts with each year and the last
  // digit tells the years apart within a decade.
  const int ano = DecodeDate(vencimento).Year;
  const TDateTime inicio = EncodeDate(ano, 1, 1);
  // Both values are floored so that a time of day does not count, and the 1 added makes 1 January
  // day 1. In a year ending in 4, 1 February is day 32 and the result is "0324".
  const int dia = static_cast<int>(std::floor(vencimento.Value) - std::floor(inicio.Value)) + 1;
  return FormatFloat("000", dia) + std::to_string(ano % 10);
}

}  // namespace

// Gives eight lines of at most 70 characters. A blank observation takes the instructions in order,
// one to a line; any other observation is used alone, one sentence to a line, and the instructions
// are ignored. Lines with nothing to hold stay empty and whatever goes beyond the eighth is
// dropped.
std::array<std::string, 8> LinhasInstrucaoBoleto(const std::string& observacao,
                                                 const std::vector<std::string>& instrucoes) {
  std::array<std::string, 8> linhas;
  if (Apara(observacao).empty()) {
    for (size_t i = 0; i < linhas.size() && i < instrucoes.size(); ++i)
      linhas[i] = Corta(instrucoes[i], 70);
    return linhas;
  }
  // Line breaks are removed and nothing is put in their place, so full stops alone decide where a
  // line ends: "Pagar.", a line break and "Nao aceitar" give the two lines "Pagar." and "Nao
  // aceitar".
  std::string resto;
  for (char c : observacao)
    if (c != '\r' && c != '\n') resto += c;
  for (std::string& linha : linhas) {
    const size_t ponto = resto.find('.');
    // The text after the last full stop is kept as a line of its own.
    const size_t fim = ponto == std::string::npos ? resto.size() : ponto + 1;
    // The full stop stays with its sentence; trimming takes off the space that followed the
    // previous one.
    linha = Corta(Apara(resto.substr(0, fim)), 70);
    // Once resto is used up, fim is 0 on each further turn, so the remaining lines come out empty.
    resto.erase(0, fim);
  }
  return linhas;
}

// Both query texts are built and both settings read once, here; GerarBoleto does not read the
// settings again, so a changed setting takes effect with a new object.
TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(db::Connection& conn)
    : sql_boleto_laser(MontaSqlTitulos(kLaser)),
      sql_boleto_avulso(MontaSqlTitulos(kAvulsa)),
      conn_(conn) {
  const Variant metodo = conn_.SelectValue("SELECT CALCULO_FATURAMENTO FROM KAPRO.CONFIG_KAPRO");
  // An unset method becomes an empty text, which matches none of the METODO_ comparisons, so the
  // general cases apply.
  Metodo_Faturamento = metodo.IsNullOrEmpty() ? "" : metodo.AsString();
  const Variant mora = LeConfiguracao(conn_, "calculo_mora");
  // An empty text makes ValorMoraTitulo take the stored daily interest as an amount.
  Calculo_Mora = mora.IsNullOrEmpty() ? "" : mora.AsString();
}

// Switches both run criteria off before switching one on, so a run selects either the invoices
// under key 9 (origin "A") or the titles under key 10. The rows of KAPRO.CLAUSULA_IN under that
// key must be in place before the query opens.
std::string TF_eDocImpressaoBoleto::SqlTitulos(const std::string& Texto,
                                               const std::string& Origem) {
  std::string sql = AtivaCriterioTexto(Texto, {"CRITERIO-00", "CRITERIO-01"}, false);
  // Ordering by invoice first keeps the boletos of one invoice together, since results and the
  // merged print follow the order of the query.
  if (Origem == "A")
    return AtivaCriterioTexto(sql, {"CRITERIO-01"}, true) +
           " ORDER BY t.nota_saida, t.sequencial_titulo_receber ";
  return AtivaCriterioTexto(sql, {"CRITERIO-00"}, true) + " ORDER BY t.sequencial_titulo_receber ";
}

// Builds the lookup again only when q is another object. The test is by address, and a new query
// can be given the address of a destroyed one, so whoever opens a query of its own resets campos_
// first, as GerarBoleto and TituloArmazenado do.
CamposTitulo& TF_eDocImpressaoBoleto::Campos(const data::DataSet& q) {
  if (!campos_ || &campos_->Consulta() != &q) campos_.emplace(q);
  return *campos_;
}

// insert tells whether the text is new, so a repeated warning is passed on once. GerarBoleto does
// not empty avisados_, so this holds across its runs; while no Aviso is set, nothing is
// remembered.
void TF_eDocImpressaoBoleto::Avisar(const std::string& texto) {
  if (Aviso && avisados_.insert(texto).second) Aviso(texto);
}

// Starts a run on the titles' own value with today's date, reusing stored boletos. Viewing on the
// NFS-e page selects by title (key 10), any other combination by invoice (key 9). Viewing passes
// operation "I", with which GerarBoleto does not mail a reused boleto.
bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar,
                                                    bool SomenteLinhaDigitavel) {
  const TDateTime hoje{std::floor(ui::Env().Now().Value)};
  const bool porTitulo = Operacao == opVisualizar && PaginaGerenciadorEDoc == PaginaEDoc::NFSe;
  return GerarBoleto(porTitulo ? "M" : "A", Operacao == opVisualizar ? "I" : "N", 0, hoje, "",
                     false, Enviar, SomenteLinhaDigitavel);
}

// Builds the model from the record q stands on. The order of the blocks matters: later ones read
// what earlier ones set, such as the model bank in block 13 and the observation's marks in blocks
// 20 and 23. The number is the caller's affair, newly reserved in EmiteLote or already stored in
// TituloArmazenado. A beneficiary code that is not a number throws.
ModeloPreenchido TF_eDocImpressaoBoleto::PreencheModelo(const data::DataSet& q,
                                                        const std::string& nossoNumero,
                                                        int OpcaoValor) {
  CamposTitulo& c = Campos(q);
  // GerarBoleto clears the flag when it starts, so the parameters are read with the first title
  // prepared and serve the rest of the run.
  if (!parametrosLidos_) LeParametrosEmissao(q);
  ModeloPreenchido m;
  TbkTitulo& t = m.Titulo;
  TbkCedente& ced = t.Cedente;
  TbkContaBancaria& conta = ced.ContaBancaria;
  const int banco = Inteiro(c, "CODIGO_BANCO");
  const std::string correspondente = Texto(c, "BANCO_CORRESPONDENTE");
  // 1, 2: payment place, dates, instalment, identifier kind.
  const std::string local = Texto(c, "LOCAL_PAGAMENTO");
  // With no payment place registered, bank 341 prints a sentence of its own and the other banks
  // the payer's city.
  if (local.empty())
    t.LocalPagamento =
        banco == 341 ? "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ" : Texto(c, "CIDADE");
  else
    t.LocalPagamento = local;
  ced.LinhaDigitavelRecibPagador = Texto(c, "LINHA_DIGITAVEL_RECIB_PAGADOR");
  // Under OpcaoValor 2 the query already gives the base date here, so the day-of-year text and the
  // Pix due date follow that date too.
  t.DataVencimento = c("DATA_VENCIMENTO").AsDateTime();
  t.DataJuliana = VencimentoJuliano(t.DataVencimento);
  t.Parcela = Texto(c, "PARCELA");
  t.TipoIdentificadorBoleto = Inteiro(c, "TIPO_IDENTIFICADOR_BOLETO");
  t.CobrancaRegistrada = Inteiro(c, "COBRANCA_REGISTRADA");
  // 3, 4, 5: bank and beneficiary.
  conta.Banco.SetCodigo(banco == 107 || banco == 741 ? "237" : std::to_string(banco));
  const std::string nomeCedente = Texto(c, "NOME_CEDENTE");
  // The account's name for the beneficiary comes first, the company's is the fallback.
  ced.Nome = nomeCedente.empty() ? parametros_.Cedente : nomeCedente;
  const std::string beneficiario = Texto(c, "NOME_BENEFICIARIO");
  // Bank 604 takes the beneficiary's name even when it is empty, bank 594 only when there is one,
  // keeping the name set above otherwise.
  if (banco == 604 || (banco == 594 && !beneficiario.empty())) ced.Nome = beneficiario;
  if (Inteiro(c, "IMPRIME_ENDERECO_CEDENTE") == 1)
    ced.EnderecoCedente = Texto(c, "ENDERECO_CEDENTE");
  ced.IdentificacaoEmpresa = Texto(c, "IDENTIFICACAO_EMPRESA_COBRANCA");
  ced.CodigoEmpresaBanco = Texto(c, "CODIGO_EMPRESA_BANCO");
  // 6, 7: beneficiary code.
  const std::string codigo = Texto(c, "CODIGO_CEDENTE");
  if (banco == 707) {
    // Bank 707 has its code, digit and agreement from the columns that differ by query: the
    // accounts in laser, the collection parameters in avulsa.
    ced.CodigoCedente = CodigoComZeros(Texto(c, "CODIGO_CEDENTE_DAYCOVAL"), 9, "Código Cedente");
    ced.DigitoCodigoCedente = Texto(c, "DIGITO_CEDENTE_DAYCOVAL");
    ced.CodigoConvenio = Texto(c, "OPERACAO_DAYCOVAL");
  } else {
    // For bank 33 a code of up to seven characters is padded to seven, so "12345" gives "0012345",
    // and a longer one to nine, so "12345678" gives "012345678". The other banks use nine.
    const size_t largura = banco == 33 && Utf8ToU32(codigo).size() <= 7 ? 7 : 9;
    ced.CodigoCedente = CodigoComZeros(codigo, largura, "Código Cedente");
    ced.DigitoCodigoCedente = Texto(c, "DIGITO_CEDENTE");
    // Falls back on CodigoEmpresaBanco, which therefore has to be set before this point.
    ced.CodigoConvenio = banco == 224 ? Texto(c, "OPERACAO_DAYCOVAL") : ced.CodigoEmpresaBanco;
  }
  // Measures the code as registered, because the padded one is at least nine characters long for
  // this bank.
  ced.Cedente7posicoes = banco == 104 && Utf8ToU32(codigo).size() == 7;
  // 8, 9, 10: account, acceptance, payment agreement.
  conta.NumeroConta = Texto(c, "CONTA_CORRENTE_DEFAULT");
  conta.DigitoConta = Texto(c, "DIGITO_CONTA_CORRENTE_DEFAULT");
  conta.TipoConta = Texto(c, "TIPO_CONTA");
  conta.BancoCorrespondente = correspondente;
  conta.UsoBanco = Texto(c, "USO_BANCO_COBRANCA");
  conta.ImprimirDigitoBoleto = Inteiro(c, "IMPRIME_DIGITO_VERIFICADOR");
  conta.CIP = Texto(c, "CIP");
  conta.NossoNumeroRegraPadrao = Inteiro(c, "NOSSO_NUMERO_REGRA_PADRAO");
  conta.BoletoResponsabilidade = Texto(c, "BOLETO_RESPONSABILIDADE");
  // Only an exact "S" counts as acceptance.
  t.AceiteDocumento = Texto(c, "ACEITE_COBRANCA") == "S" ? adSim : adNao;
  // Replaces the agreement chosen with the beneficiary code, so it has to come after that block.
  if (banco == 246 || banco == 643) ced.CodigoConvenio = Texto(c, "CODIGO_CONVENIO_PAGAMENTO");
  // 11: bank 453's contract from the company identification.
  if (banco == 453) {
    const std::string id = Texto(c, "IDENTIFICACAO_EMPRESA_COBRANCA");
    // Positions count from 0: "99990212345678" gives type "02", number "1234567" and digit "8".
    // The length test is needed because substr throws when it starts beyond the end; a part that a
    // short text does not reach is empty.
    auto parte = [&](size_t de, size_t n) { return id.size() > de ? id.substr(de, n) : ""; };
    conta.TipoContrato = parte(4, 2);
    conta.NumeroContrato = parte(6, 7);
    conta.DigitoContrato = parte(13, 1);
  }
  // 12: fiduciary assignment to bank 320 prints the company as beneficiary.
  if (correspondente == "320") {
    ced.RazaoSocial = parametros_.Cedente;
    ced.NumeroCPFCGC = CNPJSemMascara(parametros_.Cgc);
    // For other titles the beneficiary's address is not filled here, apart from street and
    // complement in the next block, which is why CobrancaPix can fall back on the account's postal
    // code, city and state.
    ced.Endereco.Rua = parametros_.Endereco;
    ced.Endereco.CEP = parametros_.Cep;
    ced.Endereco.Bairro = parametros_.Bairro;
    ced.Endereco.Cidade = parametros_.Cidade;
    ced.Endereco.Estado = parametros_.Uf;
  }
  // 13: unregistered collection of the model bank 399 prints the beneficiary's address.
  if (conta.Banco.Codigo() == "399" && Inteiro(c, "COBRANCA_REGISTRADA") == 0) {
    // The query turns a missing COBRANCA_REGISTRADA into 1, so the 0 that leads here was set on
    // the species.
    ced.Endereco.Rua = Texto(c, "ENDERECO_CEDENTE");
    ced.Endereco.Complemento = Texto(c, "COMPLEMENTO_CEDENTE");
  }
  // 14: agency.
  conta.CodigoAgencia = Texto(c, "CODIGO_AGENCIA_DEFAULT");
  conta.DigitoAgencia = Texto(c, "DIGITO_AGENCIA_DEFAULT");
  conta.CodigoAgenciaCorrespondente = Texto(c, "CODIGO_AGENCIA_CORRESPONDENTE");
  conta.DigitoAgenciaCorrespondente = Texto(c, "DIGITO_AGENCIA_CORRESPONDENTE");
  conta.NumeroContaCorrespondente = Texto(c, "NUMERO_CONTA_CORRESPONDENTE");
  conta.DigitoContaCorrespondente = Texto(c, "DIGITO_CONTA_CORRESPONDENTE");
  conta.PostoAgencia = Texto(c, "POSTO_AGENCIA");
  m.Pecas.PostoAgencia = conta.PostoAgencia;
  // Six parts joined by bars in a fixed order. An empty part still leaves its bar, so each value
  // keeps its position in the text handed to the homologation check.
  m.Pecas.DadosAgenciaBoleto =
      conta.CodigoAgencia + "|" + conta.DigitoAgencia + "|" + conta.CodigoAgenciaCorrespondente +
      "|" + conta.DigitoAgenciaCorrespondente + "|" + conta.NumeroContaCorrespondente + "|" +
      conta.DigitoContaCorrespondente;
  // 15, 16: document, nosso número, portfolio.
  t.DataDocumento = c("DATA_EMISSAO").AsDateTime();
  // The bank's NUMERO_DOCUMENTO_BOLETO decides in the query whether this is the order's number
  // ("P"), the invoice's ("N") or the title's own, which also stands in when the chosen one is
  // missing. Messages to the user name the title by NUMERO_TITULO_RECEBER instead.
  t.NumeroDocumento = NomeArquivoValido(Texto(c, "NUMERO_TITULO"));
  t.SeuNumero = t.NumeroDocumento;
  t.DataProcessamento = ui::Env().Now();
  t.NossoNumero = nossoNumero;
  const std::string carteiraImpressao = Texto(c, "CARTEIRA_IMPRESSAO");
  const int registrada = Inteiro(c, "COBRANCA_REGISTRADA");
  const int tipoCarteira = Inteiro(c, "TIPO_COBRANCA_CARTEIRA");
  if (banco == 741) {
    // The first case that applies wins: the fixed portfolio of bank 741 goes before any registered
    // print portfolio, and the species' own code is the last resort.
    t.Carteira = "19";
  } else if (banco == 399 && (!carteiraImpressao.empty() ? tipoCarteira == 0 : true)) {
    // Reached by bank 399 without a print portfolio or with one of collection type 0. Registration
    // 1 gives "CSB" and 0 gives "CNR"; any other value takes the print portfolio when there is one
    // and "CNR" when not.
    t.Carteira = registrada == 1 ? "CSB" : "CNR";
    if (!carteiraImpressao.empty() && registrada != 0 && registrada != 1)
      t.Carteira = carteiraImpressao;
  } else if (!carteiraImpressao.empty()) {
    t.Carteira = carteiraImpressao;
  } else if (banco == 453) {
    t.Carteira = "CS-46";
  } else if (banco == 422 && Metodo_Faturamento == "METODO_H") {
    t.Carteira = "02";
  } else {
    t.Carteira = Texto(c, "CARTEIRA");
  }
  // 17: amounts.
  const double valor = Numero(c, "VALOR");
  t.ValorDocumento = Dinheiro(valor);
  // Under option 2 the value is already the updated one, so neither discount nor daily interest is
  // put on the title again.
  if (OpcaoValor != 2) {
    const TDateTime dataDesconto =
        c("DATA_DESCONTO").IsNull() ? TDateTime{} : c("DATA_DESCONTO").AsDateTime();
    // Multiplying before dividing by 100 lets round work on whole cents: a value of 150.55 with a
    // discount of 5 gives 752.75, rounded to 753, so 7.53.
    const double valorDesconto = std::round(valor * Numero(c, "DESCONTO")) / 100;
    if (Metodo_Faturamento == "METODO_C" || Metodo_Faturamento == "METODO_H" ||
        Metodo_Faturamento == "METODO_E") {
      // These three methods show the discount as a rebate; of them, only METODO_E gives it a date.
      t.ValorAbatimento = Dinheiro(valorDesconto);
      if (Metodo_Faturamento == "METODO_E") t.DataAbatimento = dataDesconto;
    } else {
      t.DataDesconto = dataDesconto;
      t.ValorDesconto = Dinheiro(valorDesconto);
    }
    const double mora = Numero(c, "MORA_DIARIA");
    // Calculo_Mora decides what the stored figure means: 0.1 on a value of 500 is 0.50 a day under
    // METODO_C and 0.10 a day otherwise.
    t.ValorMoraJuros = Dinheiro(ValorMoraTitulo(Calculo_Mora, valor, mora));
  }
  // 18: the observation with its placeholders.
  t.GeraObsevacaoPadraoVariaveis = 0;
  std::string observacao;
  const std::string original = Texto(c, "OBSERVACAO_BOLETO");
  // Filled by SubstituiObservacao with what the observation already mentions; blocks 20 and 23
  // read it so as not to say the same again. Without an observation it keeps its initial state.
  MarcasObservacao marcas;
  if (!c("OBSERVACAO_BOLETO").IsNull()) {
    // A spacing line before the observation, left out for the assignment to bank 320.
    if (correspondente != "320") t.Instrucoes.emplace_back("  ");
    t.GeraObsevacaoPadraoVariaveis = Inteiro(c, "GERAR_OBS_PADRAO_VARIAVEIS");
    ValoresObservacao v;
    v.Titulo = Numero(c, "SEQUENCIAL_TITULO_RECEBER");
    v.Modo = t.GeraObsevacaoPadraoVariaveis;
    v.OpcaoValor = OpcaoValor;
    v.DescontoAbatimento = Numero(c, "DESCONTO_ABATIMENTO");
    // The amount from the query, based on the title's stored fine and its original value, unlike
    // Multa below, which is the species' percentage.
    v.ValorMulta = Numero(c, "VALOR_MULTA");
    v.DiasProtesto = Numero(c, "DIAS_PROTESTO");
    v.Multa = Numero(c, "MULTA");
    v.PercentualMoraDiaria = Numero(c, "PERCENTUAL_MORA_DIARIA");
    v.MoraDiaria = Numero(c, "MORA_DIARIA");
    v.Desconto = Numero(c, "DESCONTO");
    // The same rounding as for the title's discount, so text and amount agree. It is filled for
    // OpcaoValor 2 as well; the option goes along in v.
    v.ValorDesconto = std::round(valor * v.Desconto) / 100;
    if (!c("DATA_DESCONTO").IsNull())
      v.DataDesconto = FormatDateTime("dd/mm/yyyy", c("DATA_DESCONTO").AsDateTime());
    // Protest days count from the due date used on this boleto: 5 days after 28 February in a
    // common year is 5 March. With no days set, DataProtesto is not filled.
    if (v.DiasProtesto > 0)
      v.DataProtesto =
          FormatDateTime("dd/mm/yyyy", TDateTime{t.DataVencimento.Value + v.DiasProtesto});
    observacao = SubstituiObservacao(conn_, original, v, marcas);
    t.Instrucoes.push_back(observacao);
  }
  // The text as registered, with its placeholders, and not the one filled in for this title.
  m.Pecas.ObservacaoBoleto = original;
  // 19: species.
  const std::string especie = Apara(Texto(c, "ESPECIE_BOLETO"));
  // The whole code is compared, so "DMI" is not taken for "DM"; any other code leaves the species
  // the model was created with.
  if (especie == "DM") t.EspecieDocumento = edDuplicataMercantil;
  if (especie == "DMI") t.EspecieDocumento = edDuplicataMercantialIndicacao;
  // 20: the billing method's texts.
  const bool comObservacao = !c("OBSERVACAO_BOLETO").IsNull();
  const std::string multa = FloatToStr(Numero(c, "MULTA"));
  if (Metodo_Faturamento == "METODO_B" && Inteiro(c, "EMPRESA_LOCAL") == 1) {
    // The limit belongs to the longer term: exactly 300 still gets 20 days, and anything above it
    // 5. The value compared is the one chosen by OpcaoValor.
    t.Instrucoes.insert(t.Instrucoes.end(),
                        {"  ",
                         valor > 300 ? "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"
                                     : "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO",
                         "  ", "C.N.P.J./CEDENTE - " + parametros_.Cgc, "  "});
    // Without an observation the list comes to eight entries, the five above, these two and the
    // reference below, exactly as many as LinhasInstrucaoBoleto keeps.
    if (!comObservacao) t.Instrucoes.insert(t.Instrucoes.end(), {"  ", "  "});
    t.Instrucoes.push_back("(" + Texto(c, "CODIGO_CLIENTE_REPRESENTANTE") +
                           ") (NF: " + Texto(c, "NOTA_SAIDA") + ")");
  } else if (Metodo_Faturamento == "METODO_E" && !comObservacao) {
    // Bank 453 is tested before the correspondent, so it gets its texts even with correspondent
    // 320. Among the other banks, titles with that correspondent get nothing here, and bank 1 only
    // the species.
    if (banco == 453) {
      t.EspecieDocumento = edFatura;
      if (OpcaoValor != 2) t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
      t.Instrucoes.emplace_back("Sujeito a protesto apos 05 dias do vencimento");
    } else if (correspondente != "320") {
      t.EspecieDocumento = edFatura;
      if (banco != 1) {
        if (OpcaoValor != 2) t.Instrucoes.push_back("Apos o vencimento cobrar " + multa + "%");
        t.Instrucoes.emplace_back("***Ordem de pagamento nao quita o boleto***");
        if (marcas.ObservacaoDiasProtesto == 0)
          t.Instrucoes.emplace_back("Sujeito a protesto apos 03 dias do vencimento");
      }
    }
  } else if (Metodo_Faturamento == "METODO_H" && banco == 107) {
    t.EspecieDocumento = edFatura;
    if (OpcaoValor != 2)
      t.Instrucoes.push_back("Após o vencimento cobrar R$" +
                             FormatFloat(",0.00", Numero(c, "MULTA") * valor) +
                             " diários, referentes a mora.");
    t.Instrucoes.emplace_back(
        "Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
  }
  // 21: an updated value is payable up to the due date only.
  if (OpcaoValor == 2) {
    // These sentences go into the title's instructions even when there is an observation;
    // LinhasInstrucao is then made from the observation alone.
    t.Instrucoes.emplace_back(
        "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.");
    t.Instrucoes.emplace_back("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
  }
  // 22: payer.
  TbkPessoa& sac = t.Sacado;
  sac.Nome = Texto(c, "NOME_CLIENTE");
  // Only "F" means a natural person; any other kind is treated as a company.
  if (Texto(c, "TIPO_INSCRICAO") == "F") {
    sac.TipoInscricao = tiPessoaFisica;
    sac.NumeroCPFCGC = Texto(c, "CNPJ_CLIENTE");
  } else {
    sac.TipoInscricao = tiPessoaJuridica;
    // Needed for the avulsa query, which gives the number with the punctuation it was stored with.
    sac.NumeroCPFCGC = Digitos(Texto(c, "CNPJ_CLIENTE"));
  }
  sac.Endereco.Rua = Texto(c, "ENDERECO");
  sac.Endereco.CEP = Texto(c, "CEP");
  sac.Endereco.Bairro = Texto(c, "BAIRRO");
  sac.Endereco.Cidade = Texto(c, "CIDADE");
  sac.Endereco.Estado = Texto(c, "UF");
  // 23: the rebate, unless the observation already names it.
  t.DescontoAbatimento =
      Dinheiro(parametros_.DescontoAbatimentoBoleto == "1" && marcas.ObservacaoValorAbatimento == 0
                   ? Numero(c, "DESCONTO_ABATIMENTO")
                   : 0);
  // 24: guarantor.
  if (!correspondente.empty() || Inteiro(c, "IMPRIME_SACADOR_AVALISTA") == 1) {
    t.SacadoAvalista.Nome = Texto(c, "SACADOR_AVALISTA");
    // The query puts the company's number where the guarantor has none, so no digits here means
    // that neither gives any.
    const std::string d = Digitos(Texto(c, "SACADOR_AVALISTA_CNPJ"));
    // Padded on the left to 14 digits: an 11-digit CPF gets three zeros, and a number of 14 or
    // more stays as it is. Without digits the field is fifteen zeros.
    t.SacadoAvalista.NumeroCPFCGC =
        d.empty() ? std::string(15, '0') : std::string(d.size() < 14 ? 14 - d.size() : 0, '0') + d;
  }
  // 25: the delivery receipt.
  if (parametros_.TemParametrosFinanceiro)
    t.ImprimeComprovanteEntrega = parametros_.ImprimeComprovanteEntrega == "1" ? aSim : aNao;
  // Copied as read, so it is empty when the company has no financial parameters; the title's own
  // field above is left untouched in that case.
  m.Pecas.ImprimeComprovanteEntrega = parametros_.ImprimeComprovanteEntrega;
  m.Pecas.DescontoAbatimentoBoleto = parametros_.DescontoAbatimentoBoleto;
  // Has to come last, when the list of instructions is complete.
  m.LinhasInstrucao = LinhasInstrucaoBoleto(observacao, t.Instrucoes);
  return m;
}

// Rebuilds the model of one title under the number it already has, reserving nothing and storing
// nothing itself. It uses the laser text and option 0, so the value is the title's own. A settled
// title or one whose species is not of type "CO" gives no row and throws.
TbkTitulo TF_eDocImpressaoBoleto::TituloArmazenado(double sequencial) {
  const std::string sql =
      AtivaCriterioTexto(sql_boleto_laser, {"CRITERIO-00", "CRITERIO-01"}, false);
  data::Query q(&conn_);
  // CRITERIO-02 stands commented out in the text, so TITULO can be set only after it has been
  // switched on.
  q.SQL.SetText(AtivaCriterioTexto(sql, {"CRITERIO-02"}, true));
  q.ParamByName("OPCAO_VALOR").SetValue(Variant(0));
  q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{std::floor(ui::Env().Now().Value)}));
  q.ParamByName("TITULO").SetValue(Variant(sequencial));
  q.Open();
  if (q.IsEmpty())
    throw Exception("O título a receber " + FloatToStr(sequencial) +
                    " não tem boleto a imprimir: está baixado ou sua espécie não é de cobrança.");
  // q is a new local query and may have the address of an earlier one; without the reset Campos
  // could take an old lookup for this one.
  campos_.reset();
  TbkTitulo t = PreencheModelo(q, Texto(q, "NUMERO_TITULO_BANCO"), 0).Titulo;
  // q ends with this method, and a lookup kept beyond it would refer to a destroyed query.
  campos_.reset();
  return t;
}

// Takes one title from its number to its codes, Pix charge and PDF. q must stand on the title's
// record, and r must already hold its key and number. A failure leaves as an exception, which
// EmiteLote turns into a refusal; what r had received by then stays in it.
ModeloPreenchido TF_eDocImpressaoBoleto::PreparaTitulo(const data::DataSet& q,
                                                       const std::string& Origem, int OpcaoValor,
                                                       ResultadoTituloBoleto& r) {
  const double titulo = r.SequencialTitulo;
  // A fresh model per title: nothing of the previous title carries over.
  ModeloPreenchido m = PreencheModelo(q, r.NossoNumero, OpcaoValor);
  const TbkCodigoELinha codigo = m.Titulo.CodigoELinha();
  RecusaNumeroQueNaoCabe(m.Titulo);
  r.CodigoBarras = codigo.Codigo();
  r.LinhaDigitavel = codigo.Linha();
  // Reset for each title, so after a run it speaks for the title prepared last.
  VDivergenciaHomologacao = false;
  if (ImpressaoBoletoPelaTelaTituloReceber) {
    ValidaHomologacaoBoleto(conn_, q, m.Pecas, [this](const std::string& s) { Avisar(s); });
    if (ExisteDivergenciaHomologacaoBoleto(conn_, titulo)) {
      VDivergenciaHomologacao = true;
      // Read before throwing, because the result keeps the list of differences while the exception
      // carries only a general text.
      r.Divergencias = DivergenciasHomologacaoBoleto(conn_, titulo);
      throw Exception(
          "a configuração de boleto da conta diverge da homologada (Divergências Homologação "
          "Boleto)");
    }
  }
  // After the homologation check, so that a title refused there asks for no charge, and before the
  // PDF, which is made from the same title object and would otherwise miss the Pix data.
  CobrancaPix(q, m.Titulo);
  // Without GerarArquivo the path stays empty, and the boleto is then stored without one.
  if (GerarArquivo) r.Arquivo = GerarPDF(m.Titulo, "X", Origem, m.Mensagem);
  return m;
}

// Works in three steps: reserve the numbers, prepare each title, then store all that are ready in
// one transaction, opened only after the PDFs and Pix charges are done. Mail follows the commit.
// Each pending title points to its result by Indice and to its row by Registro, so neither
// resultados_ nor the query's order may change meanwhile.
void TF_eDocImpressaoBoleto::EmiteLote(data::DataSet& q, const std::vector<TituloPendente>& lote,
                                       const std::string& Origem, int OpcaoValor,
                                       const std::string& Justificativa) {
  CamposTitulo& c = Campos(q);
  if (lote.empty()) return;
  // Refusing a title also deletes its PDF, so no file is left of a boleto that was not stored. The
  // error_code form of remove keeps a failed deletion from throwing, and the cleared path keeps
  // the title out of the print list.
  auto recusa = [&](ResultadoTituloBoleto& r, const std::string& motivo) {
    r.Recusa = "Título " + r.NumeroTitulo + ": " + motivo;
    if (!r.Arquivo.empty()) {
      std::error_code ignorado;
      std::filesystem::remove(r.Arquivo, ignorado);
      r.Arquivo.clear();
    }
  };
  // The numbers of the batch, committed at once: a title that fails later keeps its number.
  std::vector<double> chaves;
  // Keeps the order of lote, because numeros is read back below by the same position.
  for (const TituloPendente& p : lote) chaves.push_back(resultados_[p.Indice].SequencialTitulo);
  std::vector<ReservaNossoNumero> numeros;
  try {
    numeros = GeraNossoNumeros(conn_, chaves);
  } catch (const std::exception& e) {  // nothing was reserved
    for (const TituloPendente& p : lote) recusa(resultados_[p.Indice], e.what());
    return;
  }
  // The pointers lead into lote, which is constant here, so they stay valid through the retries
  // below.
  std::vector<std::pair<const TituloPendente*, BoletoGerado>> prontos;
  for (size_t i = 0; i < lote.size(); ++i) {
    ResultadoTituloBoleto& r = resultados_[lote[i].Indice];
    // One title can fail to get a number while the others of the batch have theirs.
    if (!numeros[i].Erro.empty()) {
      recusa(r, numeros[i].Erro);
      continue;
    }
    r.NossoNumero = numeros[i].Numero;
    if (!numeros[i].Aviso.empty()) {
      // AvisoFaixa, when set, gets each range warning; otherwise Avisar passes on a repeated text
      // only once.
      if (AvisoFaixa)
        AvisoFaixa(numeros[i].Aviso);
      else
        Avisar(numeros[i].Aviso);
    }
    // The pass in GerarBoleto left the query on the last record of the batch, and everything read
    // from here on is taken from the current record.
    q.SetRecNo(lote[i].Registro);
    try {
      ModeloPreenchido m = PreparaTitulo(q, Origem, OpcaoValor, r);
      BoletoGerado b;
      b.Arquivo = r.Arquivo;
      b.Origem = Origem;
      b.SequencialTitulo = r.SequencialTitulo;
      b.Valor = Numero(c, "VALOR");
      b.Justificativa = Justificativa;
      b.LinhaDigitavel = r.LinhaDigitavel;
      b.Linhas = m.LinhasInstrucao;
      // Cut to the same 70 characters as the instruction lines.
      b.LocalPagamento = Corta(m.Titulo.LocalPagamento, 70);
      b.Mensagem = std::move(m.Mensagem);
      b.QrCodeCopiaCola = m.Titulo.QRCodePix.QrCode;
      b.QrCodeIdLocation = m.Titulo.QRCodePix.idLocation;
      b.QrCodeIdTx = m.Titulo.QRCodePix.IdTX;
      // The key is recorded only for a title whose Pix parameters ask for a QR code.
      if (m.Titulo.EmissaoQrCode.Gerar == 1) b.QrCodeChavePix = m.Titulo.EmissaoQrCode.ChavePIX;
      b.IdSerasaPefinItem = ID_SERASA_PEFIN_ITEM;
      // Only a fully prepared title gets this far, so the transaction below never meets a
      // half-filled one.
      prontos.emplace_back(&lote[i], std::move(b));
    } catch (const std::exception& e) {
      recusa(resultados_[lote[i].Indice], e.what());
    }
  }
  // The boletos of the batch in one transaction. A title whose storing fails is taken out and
  // the batch is stored again without it, so it leaves nothing. The transaction writes alone, so
  // a title that another run gave a boleto since this run read it is seen here and keeps that
  // boleto: one current boleto per title, mailed once.
  std::vector<const TituloPendente*> gravados, deOutraEmissao;
  // Each repeat follows the removal of one title, so there is at most one round more than there
  // are prepared titles. With three titles and the second failing, the first round undoes the
  // first title as well, and the next stores the first and the third.
  for (bool denovo = true; denovo;) {
    denovo = false;
    // What an earlier round noted was undone with its transaction, so both lists start empty
    // again.
    gravados.clear();
    deOutraEmissao.clear();
    // Lives outside the try because the handler reads its position: on an element, that title
    // failed; at the end, the commit did.
    auto p = prontos.begin();
    try {
      db::Transaction tx(conn_);
      for (; p != prontos.end(); ++p) {
        // The number of boletos stored now is set against the one read with the title's row: 1
        // then and 2 now means another run has stored one. The comparison is skipped when the
        // boleto carries a Serasa item.
        if (p->second.IdSerasaPefinItem == 0 &&
            BoletosArmazenados(conn_, p->second.SequencialTitulo) != p->first->Armazenados) {
          deOutraEmissao.push_back(p->first);
          continue;
        }
        GravaBoletoGerado(conn_, p->second);
        gravados.push_back(p->first);
      }
      tx.Commit();
    } catch (const std::exception& e) {
      if (p == prontos.end()) {  // the commit failed: nothing of the batch is stored
        for (const TituloPendente* g : gravados) recusa(resultados_[g->Indice], e.what());
        for (const TituloPendente* g : deOutraEmissao) recusa(resultados_[g->Indice], e.what());
        return;
      }
      recusa(resultados_[p->first->Indice], e.what());
      // erase invalidates p, which does no harm because the next round starts from begin() again.
      prontos.erase(p);
      denovo = true;
    }
  }
  for (const TituloPendente* p : deOutraEmissao) {
    ResultadoTituloBoleto& r = resultados_[p->Indice];
    // The PDF made in this run is not the one that was stored, so it goes and the stored boleto
    // takes its place.
    if (!r.Arquivo.empty()) {
      std::error_code ignorado;
      std::filesystem::remove(r.Arquivo, ignorado);
    }
    // Marked as reused and not as issued; this method queues no mail for it.
    r.Reaproveitado = true;
    r.Arquivo = carregarBoleto(conn_, r.SequencialTitulo);
    // Read from the table again, since the query fetched this row before the other run stored its
    // boleto.
    r.LinhaDigitavel = conn_
                           .SelectValue(
                               "SELECT LINHA_DIGITAVEL_BOLETO FROM KAPRO_FIN.TITULO_RECEBER "
                               "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                               {Variant(r.SequencialTitulo)})
                           .AsString();
    // Under this option only titles without a stored boleto are listed for printing, and this one
    // has one by now.
    if (FEnviaBoletoApenasSeNaoExistir == 1) naLista_[p->Indice] = false;
  }
  for (const TituloPendente* p : gravados) {
    ResultadoTituloBoleto& r = resultados_[p->Indice];
    // Set only after the commit, so the final count of generated boletos covers stored ones alone.
    r.Emitido = true;
    // The boleto is stored: a mail that cannot be queued is a warning, not a refusal.
    try {
      // A title that is not to be mailed returns true, so false means that mail was wanted and not
      // queued.
      if (!GerarNotificacaoEnvioBoleto(r.Arquivo, p->EnviaEmail, r.SequencialTitulo))
        Avisar("Título " + r.NumeroTitulo + ": o e-mail do boleto não foi enviado para a fila.");
    } catch (const std::exception& e) {
      Avisar("Título " + r.NumeroTitulo + ": " + e.what());
    }
  }
}

// Runs one issue from query to print. Throws when the query finds no title; after that, a failing
// title is recorded in its result and the run goes on. Returns false when a title was refused, the
// mail of a reused boleto was not queued or the final print failed. resultados_ and mensagemFinal_
// hold the details.
bool TF_eDocImpressaoBoleto::GerarBoleto(const std::string& Origem, const std::string& Operacao,
                                         int OpcaoValor, TDateTime DataBase,
                                         const std::string& Justificativa, bool regerar,
                                         bool Enviar, bool SomenteLinhaDigitavel) {
  resultados_.clear();
  boletos_.clear();
  mensagemFinal_.clear();
  VDivergenciaHomologacao = false;
  data::Query q(&conn_);
  q.SQL.SetText(SqlTitulos(
      PaginaGerenciadorEDoc == PaginaEDoc::Nenhuma ? sql_boleto_laser : sql_boleto_avulso, Origem));
  q.ParamByName("OPCAO_VALOR").SetValue(Variant(OpcaoValor));
  q.ParamByName("DATA_BASE").SetValue(Variant(DataBase));
  q.Open();
  // Settled titles are left out by the query itself, so a selection made up of those alone ends
  // here too.
  if (q.IsEmpty()) throw Exception("Não há boletos a serem impressos!");
  campos_.reset();
  CamposTitulo& c = Campos(q);
  // Company and Pix parameters are read afresh for each run and then reused within it.
  parametrosLidos_ = false;
  pix_.clear();
  bool resultado = true;
  imprimeAoFinal_ = false;
  naLista_.clear();
  const int total = q.RecordCount();
  // Records count from 1. Were kLote 50, 120 titles would go in batches of 50, 50 and 20, each
  // numbered and stored before the next is looked at.
  for (int inicio = 1; inicio <= total; inicio += kLote) {
    std::vector<TituloPendente> lote;
    for (int registro = inicio; registro < inicio + kLote && registro <= total; ++registro) {
      q.SetRecNo(registro);
      ResultadoTituloBoleto r;
      r.SequencialTitulo = Numero(c, "SEQUENCIAL_TITULO_RECEBER");
      r.NumeroTitulo = Texto(c, "NUMERO_TITULO_RECEBER");
      bool adicionaLista = true, enviaEmail = Enviar;
      // In a mailing run by invoice, a species that issues no boleto at billing still has its
      // boleto issued and stored, but it is neither listed for printing nor mailed.
      if (Origem == "A" && Enviar && Inteiro(c, "NAO_EMITE_BOLETO_FATURAMENTO") == 1) {
        adicionaLista = enviaEmail = false;
      } else if (FEnviaBoletoApenasSeNaoExistir == 1) {
        adicionaLista = imprimeAoFinal_ = Inteiro(c, "BOLETO_ARMAZENADO") == 0;
      } else {
        imprimeAoFinal_ = true;
      }
      try {
        // The query reads a missing approval as "A", so only an explicit other state is refused,
        // and not even that when SomenteLinhaDigitavel is set.
        if (Texto(c, "SITUACAO_APROVACAO") != "A" && !SomenteLinhaDigitavel)
          throw Exception(
              "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de "
              "Saída não autorizada!");
        // A title with a supplier's authorization keeps its stored boleto, and so does every
        // later title of the run.
        const bool autorizado = !Apara(Texto(c, "SUPPLIER_CODIGO_AUTORIZACAO")).empty();
        if (autorizado) regerar = false;
        if (!autorizado && c("CODIGO_BANCO").IsNull())
          throw Exception("O título referente a nota " + Texto(c, "NOTA_SAIDA") +
                          " não esta relacionado a nenhum banco!");
        // The number comes from the title's own account, else from the default account of its
        // bank; it is null when neither exists.
        if (!autorizado && c("CONTA_CORRENTE_DEFAULT").IsNull())
          throw Exception(
              "Não existe Conta Corrente cadastrada no título e nenhuma conta default neste "
              "banco!");
        std::string guardado;
        // The flag in the row is not enough: only a path that really comes back makes the title a
        // reprint, and an empty one sends it on to be issued.
        if (!regerar && Inteiro(c, "BOLETO_ARMAZENADO") == 1)
          guardado = carregarBoleto(conn_, r.SequencialTitulo);
        if (!guardado.empty()) {
          r.Reaproveitado = true;
          r.Arquivo = guardado;
          r.NossoNumero = Texto(c, "NUMERO_TITULO_BANCO");
          r.LinhaDigitavel = Texto(c, "LINHA_DIGITAVEL_BOLETO");
          // A reused boleto is mailed only under operation "N". When that mail is not queued, the
          // whole run returns false.
          if (Operacao == "N" &&
              !GerarNotificacaoEnvioBoleto(guardado, enviaEmail, r.SequencialTitulo)) {
            resultado = false;
            imprimeAoFinal_ = false;
          }
        } else {
          // Asked only of titles that have to be issued; a reprint does not need the external
          // component.
          if (Inteiro(c, "UTILIZA_COBREBEMX") == 1) throw ComponenteBoletoExternoIndisponivel();
          // Issued again on request or when the stored boleto has no document to reprint, but
          // stored only if no other run stored one since this run read the title: the count
          // is the one read with the row this choice was made on.
          lote.push_back(
              {registro, resultados_.size(), enviaEmail, Inteiro(c, "BOLETOS_ARMAZENADOS")});
        }
      } catch (const std::exception& e) {
        r.Recusa = "Título " + r.NumeroTitulo + ": " + e.what();
      }
      // The pending entry took resultados_.size() as its index just before, which is the very
      // place r gets here. Refused titles are pushed as well, so results and print flags stay in
      // step with the rows.
      resultados_.push_back(std::move(r));
      naLista_.push_back(adicionaLista);
    }
    // Called once all results of the batch are in the vector: EmiteLote holds references into it,
    // which a later push_back could invalidate.
    EmiteLote(q, lote, Origem, OpcaoValor, Justificativa);
  }
  int emitidos = 0, reaproveitados = 0, recusados = 0;
  for (size_t i = 0; i < resultados_.size(); ++i) {
    const ResultadoTituloBoleto& r = resultados_[i];
    emitidos += r.Emitido;
    // The counts can overlap: a reused boleto whose mail throws is counted here and among the
    // refused.
    reaproveitados += r.Reaproveitado;
    if (!r.Recusa.empty()) {
      ++recusados;
      resultado = false;
    }
    // A title refused in EmiteLote has had its path cleared and so drops out, as does one issued
    // without a file.
    if (naLista_[i] && !r.Arquivo.empty()) boletos_.push_back(r.Arquivo);
  }
  if (ImprimeAoFinal() && GerarArquivo && !ImprimeBoletosGerados(boletos_)) resultado = false;
  mensagemFinal_ = std::to_string(emitidos) + " boleto(s) gerado(s), " +
                   std::to_string(reaproveitados) + " reaproveitado(s), " +
                   std::to_string(recusados) + " título(s) recusado(s).";
  return resultado;
}

// Loads what the run needs to know of the company. Name and address come from the local company of
// the title, the delivery receipt and rebate options from its CODIGO_EMPRESA; the query makes the
// two equal when no local company is set.
void TF_eDocImpressaoBoleto::LeParametrosEmissao(const data::DataSet& q) {
  parametros_ = {};
  parametrosLidos_ = true;
  double local = Numero(q, "EMPRESA_LOCAL");
  // Under METODO_E the local companies 1 and 2 stand for companies 3 and 4; other codes stay as
  // they are.
  if (Metodo_Faturamento == "METODO_E" && (local == 1 || local == 2)) local += 2;
  auto e = conn_.Prepare(
      "SELECT RAZAO_SOCIAL, CGC, ENDERECO, CEP, BAIRRO, CIDADE, UF FROM KAPRO_FIS.EMPRESA "
      "WHERE CODIGO_EMPRESA = :EMPRESA");
  e->SetParam(0, Variant(local));
  e->Execute();
  if (e->Next()) {
    // Follows the order of the SELECT's columns, because the loop fills by position; a column
    // added there needs its place here and a higher bound in the loop.
    std::string* campos[] = {&parametros_.Cedente, &parametros_.Cgc,    &parametros_.Endereco,
                             &parametros_.Cep,     &parametros_.Bairro, &parametros_.Cidade,
                             &parametros_.Uf};
    for (int i = 0; i < 7; ++i) *campos[i] = e->IsNull(i) ? "" : e->AsString(i);
  }
  const Variant empresa(Numero(q, "CODIGO_EMPRESA"));
  auto f = conn_.Prepare(
      "SELECT IMPRIME_COMPROVANTE_ENTREGA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E");
  f->SetParam(0, empresa);
  f->Execute();
  if (f->Next()) {
    // Tells a missing row from an empty column: PreencheModelo decides on the delivery receipt
    // only when there is a row.
    parametros_.TemParametrosFinanceiro = true;
    parametros_.ImprimeComprovanteEntrega = f->IsNull(0) ? "" : f->AsString(0);
  }
  const Variant desconto = conn_.SelectValue(
      "SELECT DESCONTO_ABATIMENTO_BOLETO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {empresa});
  // PreencheModelo prints the rebate only when this is "1", so an unset option leaves it out.
  parametros_.DescontoAbatimentoBoleto = desconto.IsNullOrEmpty() ? "" : desconto.AsString();
}

// Keeps the parameters by company, account and species for the run. try_emplace puts an entry in
// before the query, so a combination without a row is remembered as well and not asked for again.
// The reference returned leads into pix_, which GerarBoleto clears when it starts.
const ParametrosPix& TF_eDocImpressaoBoleto::LeParametrosPix(double empresa, double conta,
                                                             double especie) {
  auto [it, novo] = pix_.try_emplace({empresa, conta, especie});
  if (!novo) return it->second;
  auto s = conn_.Prepare(
      "SELECT QR_CODE_GERAR, QR_CODE_CHAVE_PIX, QR_CODE_CLIENT_ID, QR_CODE_CLIENT_SECRET, "
      "QR_CODE_CAMINHO_CERTIFICADO, QR_CODE_CAMINHO_ARQ_KEY FROM KAPRO_FIN.PARAMETROS_COBRANCA "
      "WHERE CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_CONTA = :CONTA "
      "AND ID_ESPECIE_COBRANCA = :ESPECIE ORDER BY ID_PARAMETRO_COBRANCA");
  s->SetParam(0, Variant(empresa));
  s->SetParam(1, Variant(conta));
  s->SetParam(2, Variant(especie));
  s->Execute();
  // Only the first row is taken, so with several for one combination the lowest parameter id wins.
  if (s->Next()) {
    ParametrosPix& p = it->second;
    p.Gerar = s->IsNull(0) ? 0 : static_cast<int>(s->AsInteger(0));
    std::string* textos[] = {&p.ChavePix, &p.ClientId, &p.ClientSecret, &p.Certificado,
                             &p.ChavePrivada};
    // Column 0 is the switch read above, hence the shift by one: text i comes from column i + 1.
    for (int i = 0; i < 5; ++i) *textos[i] = s->IsNull(i + 1) ? "" : s->AsString(i + 1);
  }
  return it->second;
}

// Fills the request for an immediate Pix charge and sends it, but only when the parameters' switch
// is exactly 1; otherwise it just marks the title as having none. It reads beneficiary, payer, due
// date and value from t, so PreencheModelo must have finished.
void TF_eDocImpressaoBoleto::CobrancaPix(const data::DataSet& q, TbkTitulo& t) {
  CamposTitulo& c = Campos(q);
  // The account of the nosso-número range: the correspondent's when there is one.
  const double conta = c("BANCO_CORRESPONDENTE").IsNull() ? Numero(c, "SEQ_CONTA_CORRENTE_DEFAULT")
                                                          : Numero(c, "SEQ_CONTA_CORRESPONDENTE");
  const ParametrosPix& p =
      LeParametrosPix(Numero(c, "EMPRESA_LOCAL"), conta, Numero(c, "ID_ESPECIE_COBRANCA"));
  TEmissaoQrCode& e = t.EmissaoQrCode;
  if (p.Gerar != 1) {
    e.Gerar = 0;
    return;
  }
  const TbkEndereco& endereco = t.Cedente.Endereco;
  e.Gerar = p.Gerar;
  e.ChavePIX = p.ChavePix;
  e.RecebedorNome = t.Cedente.Nome;
  // Postal code, city and state each fall back on the account's column separately, so a partly
  // filled address is completed from there.
  e.RecebedorCEP = endereco.CEP.str().empty() ? Texto(c, "CEP_CEDENTE") : endereco.CEP.str();
  e.RecebedorCidade = endereco.Cidade.empty() ? Texto(c, "CIDADE_CEDENTE") : endereco.Cidade;
  e.RecebedorUF = endereco.Estado.str().empty() ? Texto(c, "UF_CEDENTE") : endereco.Estado.str();
  e.Ambiente = 1;
  e.TimeOut = 90000;
  e.CodigoBanco = FloatToStr(Numero(c, "CODIGO_BANCO"));
  e.ClientID = p.ClientId;
  e.ClientSecret = p.ClientSecret;
  e.ArqChavePrivada = p.ChavePrivada;
  e.ArqCertificado = p.Certificado;
  e.CompradorDocumento = t.Sacado.NumeroCPFCGC;
  e.CompradorNome = t.Sacado.Nome;
  e.Vencimento = t.DataVencimento;
  e.DiasPagarAposVenc = 0;
  e.ValorOriginal = t.ValorDocumento;
  // No fine, interest or discount goes with the charge; its value is the document's alone.
  e.MultaModaliade = e.JurosModaliade = e.DescontoModaliade = 0;
  e.MultaValorPerc = e.JurosValorPerc = e.DescontoValorPerc = Currency{};
  e.AlterarValor = 0;
  const double dias = std::trunc(t.DataVencimento.Value - DataServidor(conn_).Value);
  // In seconds, reaching two days beyond the whole days left until the due date: with 10 days
  // left, (10 + 2) * 86400 = 1036800.
  e.TempoExpiracao = static_cast<int>((dias + 2) * 86400);
  // The identifiers held with the title go into the request; what EmiteLote stores afterwards is
  // read from QRCodePix instead.
  e.IdTX = Texto(c, "QR_CODE_ID_TX");
  e.idLocation = Texto(c, "QR_CODE_ID_LOCATION");
  ClientePix cliente(EnderecosProvedorPix);
  GerarCobrancaImediataPix(t, cliente);
}

// Opens or prints the document already stored and issues nothing; returns false when there is
// none.
bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar) {
  const std::string arquivo = carregarBoleto(conn_, SequencialTitulo);
  if (arquivo.empty()) return false;
  return Visualizar ? AbreArquivo(arquivo) : ImprimeArquivo(arquivo);
}

// Merges the files into one PDF and opens or prints it. An exception on the way becomes a plain
// false, so a failed print does not undo or hide the boletos already issued.
bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const std::vector<std::string>& Boletos) {
  arquivoJuntado_.clear();
  try {
    const Variant modo = conn_.SelectValue(
        "SELECT MODO_EMISSAO_DOCUMENTO_EDOC FROM KAPRO_RH.FUNCIONARIO "
        "WHERE TRIM(USERNAME) = TRIM(:USUARIO)",
        {Variant(UsuarioBanco(conn_))});
    if (Boletos.empty()) {
      // An empty list counts as a failure on the title screen, where the refusals are reported by
      // the run itself; elsewhere it is a message to the user and a success.
      if (ImpressaoBoletoPelaTelaTituloReceber) return false;
      ui::MessageDlg("Nenhum Boleto a Ser Impresso!", ui::MsgDlgType::Information,
                     {ui::ModalResult::Ok});
      return true;
    }
    // A name of its own per merge, so two runs never write over each other's file.
    static int juntados = 0;
    // Process number, time to the millisecond and a counter: the counter separates two merges of
    // one process that fall in the same millisecond.
    arquivoJuntado_ = JuntaPDFs(Boletos, "Boletos-" + std::to_string(getpid()) + "-" +
                                             FormatDateTime("yyyymmddhhnnsszzz", ui::Env().Now()) +
                                             "-" + std::to_string(++juntados) + ".pdf");
    // The user's mode "V" or an Imprimir of 0 opens the file; anything else sends it to the
    // printer.
    const bool ver = (!modo.IsNullOrEmpty() && modo.AsString() == "V") || Imprimir == 0;
    return ver ? AbreArquivo(arquivoJuntado_) : ImprimeArquivo(arquivoJuntado_);
  } catch (const std::exception&) {
    return false;
  }
}

// Joins the entity's addresses of kind "FI" with semicolons, in the order of their ids: two rows
// "a" and "b" give "a;b", and none gives an empty text.
std::string TF_eDocImpressaoBoleto::EmailsEntidade(double IdEntidade) {
  auto s = conn_.Prepare(
      "SELECT EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND TIPO_MAIL = 'FI' "
      "ORDER BY ID_ENTIDADE_EMAIL");
  s->SetParam(0, Variant(IdEntidade));
  s->Execute();
  std::string emails;
  while (s->Next()) emails += (emails.empty() ? "" : ";") + s->AsString(0);
  return emails;
}

// Queues the mail that carries a title's boleto. True also covers the cases with nothing to send:
// mail not asked for, or a company that does not mail boletos. False means a missing sender or
// recipient, or that notificar did not succeed.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(const std::string& Caminho, bool Enviar,
                                                         double SequencialTitulo) {
  if (!Enviar) return true;
  data::Query d(&conn_);
  // A row comes back only when the company mails boletos and the inner joins all find their match.
  // The message text and its process are LEFT JOINs, so their absence does not drop the row. The
  // invoice number is taken from the title's first relation that has one.
  d.SQL.SetText(
      "SELECT P.ENVIAR_EMAIL_BOLETO, AT.ASSUNTO, AT.MENSAGEM, PN.REMETENTE_DEFAULT, "
      "PN.ID_PROCESSO_NOTIFICACAO, " KAPRO_ENTIDADE_CLIENTE("CLI") " ID_ENTIDADE, "
      "CLI.RAZAO_SOCIAL, CLI.CGC "
      "CLIENTE_CNPJ, "
      "TR.CODIGO_EMPRESA, TR.SEQUENCIAL_TITULO_RECEBER, TR.DATA_VENCIMENTO, "
      "EMP.CGC EMPRESA_CNPJ, EMP.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL, EMP.ENDERECO EMPRESA_ENDERECO, "
      "EMP.CEP EMPRESA_CEP, EMP.UF EMPRESA_UF, EMP.CIDADE EMPRESA_CIDADE, "
      "(SELECT NS.NOTA_SAIDA FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
      "   JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
      "  WHERE R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER "
      "  ORDER BY R.SEQUENCIAL_RELACIONAMENTO LIMIT 1) NOTA_SAIDA "
      "FROM KAPRO_FIN.TITULO_RECEBER TR "
      "JOIN KAPRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA "
      "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = TR.CODIGO_CLIENTE "
      "JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = TR.CODIGO_EMPRESA "
      "LEFT JOIN KAPRO.AUTO_TEXTO AT ON AT.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO "
      "LEFT JOIN KAPRO.PROCESSO_NOTIFICACAO PN "
      "  ON PN.ID_PROCESSO_NOTIFICACAO = AT.ID_PROCESSO_NOTIFICACAO "
      "WHERE TR.SEQUENCIAL_TITULO_RECEBER = :TITULO AND P.ENVIAR_EMAIL_BOLETO = 1");
  d.ParamByName("TITULO").SetValue(Variant(SequencialTitulo));
  d.Open();
  if (d.IsEmpty()) {
    const Variant envia = conn_.SelectValue(
        "SELECT P.ENVIAR_EMAIL_BOLETO FROM KAPRO_FIN.TITULO_RECEBER TR JOIN KAPRO_FIN.PARAMETROS P "
        "ON P.CODIGO_EMPRESA = TR.CODIGO_EMPRESA WHERE TR.SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(SequencialTitulo)});
    // Asked again with fewer joins to tell two cases apart: anything but 1 means the company does
    // not mail boletos, while 1 means it does and the data for the notice is incomplete.
    if (envia.IsNullOrEmpty() || envia.AsInteger() != 1) return true;
    // On the title screen this stops the title with an exception; elsewhere it is a warning and
    // the call still counts as a success.
    if (ImpressaoBoletoPelaTelaTituloReceber)
      throw Exception("ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.");
    Avisar("ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.");
    return true;
  }
  const std::string emails = EmailsEntidade(Numero(d, "ID_ENTIDADE"));
  const std::string remetente = Texto(d, "REMETENTE_DEFAULT");
  // Without a path the stored boleto is used; when there is none either, the notice goes out
  // without an attachment.
  std::string arquivo = Caminho.empty() ? carregarBoleto(conn_, SequencialTitulo) : Caminho;
  TEntidade entidade;
  entidade.idEntidade = d.FieldByName("ID_ENTIDADE").AsVariant();
  // The tag names are these column names in angle brackets, so renaming an alias in the SELECT
  // changes what a message text can refer to.
  for (const char* c : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP",
                        "EMPRESA_UF", "EMPRESA_CIDADE", "CLIENTE_CNPJ"})
    entidade.adicionarTag("<" + std::string(c) + ">", d.FieldByName(c).AsVariant());
  entidade.adicionarTag("<CLIENTE_RAZAO_SOCIAL>", d.FieldByName("RAZAO_SOCIAL").AsVariant());
  // The balance tags get empty values, since this notice does not work out the customer's
  // balances.
  for (const char* c :
       {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
        "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
        "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>"})
    entidade.adicionarTag(c, Variant(""));
  entidade.adicionarTag("<TITULO_DATA_VENCIMENTO>", Variant(Texto(d, "DATA_VENCIMENTO")));
  entidade.adicionarTag("<TITULO_NUMERO_NOTA>", Variant(Texto(d, "NOTA_SAIDA")));
  TNotificacoes n;
  n.chave = Variant(SequencialTitulo);
  n.tabela = Variant("KAPRO_FIN.TITULO_RECEBER");
  n.remetente = Variant(remetente);
  n.destinatario = Variant(emails);
  n.assunto = d.FieldByName("ASSUNTO").AsVariant();
  n.mensagem = d.FieldByName("MENSAGEM").AsVariant();
  n.nome = d.FieldByName("RAZAO_SOCIAL").AsVariant();
  n.codigoEmpresa = d.FieldByName("CODIGO_EMPRESA").AsVariant();
  n.idProcesso = d.FieldByName("ID_PROCESSO_NOTIFICACAO").AsVariant();
  // n points to the local entity, so tags added further down still count, and the notice has to be
  // handed over before this method returns.
  n.Entidade = &entidade;
  TF_Notify notify(conn_);
  if (!arquivo.empty()) {
    const std::string nome = std::filesystem::path(arquivo).filename().string();
    n.ListaAnexos.push_back(
        {Variant(nome), Variant(arquivo), Variant(notify.getTamanhoArquivoFormatado(arquivo))});
    entidade.adicionarTag("<LISTA_ANEXO>", Variant(nome));
  }
  // Trimmed first, so an address made of spaces counts as missing.
  if (Apara(emails).empty() || Apara(remetente).empty()) {
    // The flag limits the warnings to the first title that lacks an address, while false is still
    // returned for each one.
    if (!avisoEmailRegistrado_) {
      // The title's authorised NF-e, when it has one, names the document in the warnings.
      auto nfe = conn_.Prepare(
          "SELECT NF.NUMERO_DOCUMENTO, NF.SERIE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
          "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
          "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
          "WHERE R.SEQUENCIAL_TITULO_RECEBER = :T AND NF.SITUACAO = 'A' "
          "ORDER BY R.SEQUENCIAL_RELACIONAMENTO");
      nfe->SetParam(0, Variant(SequencialTitulo));
      nfe->Execute();
      // Stays empty for a title without an authorised NF-e, and the warnings then end without
      // naming a document.
      const std::string documento =
          nfe->Next() ? " para a NFe " + nfe->AsString(0) + " série " + nfe->AsString(1) : "";
      if (Apara(remetente).empty())
        Avisar("É necessário informar o email do remetente(Processo Notificação 1)" + documento);
      if (Apara(emails).empty())
        Avisar(
            "É necessário informar o email do destinatário(Grupo Financeiro dos emails da "
            "Entidade)" +
            documento);
      avisoEmailRegistrado_ = true;
    }
    return false;
  }
  return notify.notificar({n});
}

}  // namespace kapro
