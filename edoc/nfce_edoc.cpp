/*
 * Issues a store coupon as an NFC-e, or as an NF-e, through an e-document server over HTTP, and
 * later consults, resolves, cancels, prints or e-mails it. setarParametrosEDocNFCe comes first: it
 * fills the client, printer, environment and layout versions the other methods read. A send runs
 * from EnviarNFCe to transmitirNFCe, which posts the text of gerarTX2NFCe, consults the key and
 * lets tratarRetornoNFCe turn the answer into the coupon's SITUACAO. Log and the status updates
 * can commit on the shared connection, so an open transaction must not span them.
 */
#include "edoc/nfce_edoc.h"
#include "edoc/bandeiras_cartao.h"
#include "edoc/dialogos_edoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "edoc/impressao_edoc.h"
#include "edoc/nfce_cupom.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

// Colours are packed with red in the lowest byte, then green, then blue, the order Log unpacks:
// 0x8000 is green 128 and 255 is full red.
constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;
const std::string kTracos(40, '-');
// The list is sent in the request and then used to name the values of the answer, so the two
// cannot drift apart. xmldestinatario stays last because the last field takes the rest of the row,
// and an XML may hold the delimiter.
const char* const kCamposConsulta =
    "Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
    "nnf,serie,nprotcanc,xmldestinatario";
// The NF-e issued from a coupon is consulted without its return code.
const char* const kCamposConsultaNFe =
    "Campos=nprotenvio,chave,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,"
    "serie,nprotcanc,xmldestinatario";

// The company's server settings with one terminal's printer. Terminal 0 accepts any terminal of
// the company, and the order makes the first row the one with the lowest number. The outer joins
// keep the row for a company that has no terminal or no PDV parameters; the environment is then 1.
const char* const kSqlParametros =
    "SELECT P.XML_USUARIO EDOC_USUARIO, P.XML_HOST EDOC_HOST, P.XML_PORTA EDOC_PORTA, "
    "P.XML_GRUPO EDOC_GRUPO, P.XML_SENHA EDOC_SENHA, P.EDOC_DELIMITADOR, "
    "KAPRO.SO_NUMERO(E.CGC) CNPJ, D.NFCE_IMPRESSORA, D.FORMA_IMPRESSAO, "
    "P.EDOC_MOTIVOS_CONTINGENCIA, "
    "NVL(PP.IDENTIFICACAO_AMBIENTE_NFCE, 1) AMBIENTE, P.VERSAO_XML, PP.VERSAO_XML_NFCE "
    "FROM KAPRO_FIS.EMPRESA E JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_PDV.PDV D ON D.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND (:PDV = 0 OR "
    "D.SEQUENCIAL_PDV = :PDV2) "
    "LEFT JOIN KAPRO_PDV.PARAMETROS PP ON PP.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
    "WHERE E.CODIGO_EMPRESA = :EMPRESA ORDER BY D.SEQUENCIAL_PDV";

// One row with everything the header needs. When the coupon names a rural property, its street,
// number, district, CEP and phone replace the customer's as a set, even where the property's are
// empty, so two addresses are not mixed. The recipient's city comes from that CEP. The issuer's
// city code is found by name and state, and MIN keeps it a single value.
const char* const kSqlCabecalho =
    "SELECT C.CHAVE_ACESSO, C.NUMERO_CUPOM, C.SERIE, C.NUMERO_DOCUMENTO, C.SERIE_NFE, "
    "C.TIPO_EMISSAO_NFCE, C.CPF, C.EMAIL, C.VALOR_APROXIMADO_TRIBUTOS, C.VALOR_TOTAL_TRIBUTOS, "
    "C.VALOR_TROCO, TO_CHAR(C.DATA_EMISSAO, 'YYYY-MM-DD') || 'T' || TO_CHAR(C.DATA_EMISSAO, "
    "'HH24:MI:SS') DHEMI, " KAPRO_DATA_HORA_EMITENTE("C.DATA_EMISSAO") " DHEMI_FUSO, "
    "E.RAZAO_SOCIAL, E.NOME_FANTASIA, E.CGC, E.ENDERECO, E.NUMERO, "
    "E.BAIRRO, E.CIDADE, E.UF, E.CEP, E.INSCRICAO_ESTADUAL, CL.RAZAO_SOCIAL CLIENTE, "
    "C.CODIGO_EMPRESA, NVL(CP.UTILIZA_INTERMEDIADOR, 0) UTILIZA_INTERMEDIADOR, "
    "CP.CNPJ_INTERMEDIADOR, CP.IDENTIFICACAO_PERFIL, E.FONE, NVL(E.CRT, 3) CRT, (SELECT "
    "MIN(CI.CODIGO_MUNICIPIO_IBGE) FROM KAPRO_FIN.CIDADE CI WHERE UPPER(CI.DESCRICAO) = "
    "UPPER(E.CIDADE) AND CI.UF = UPPER(E.UF)) MUNICIPIO_IBGE, "
    "C.OBSERVACOES, NVL(C.INSCRICAO_ESTADUAL, CL.INSCRICAO_ESTADUAL) IE_DESTINATARIO, "
    "CL.SUFRAMA, CL.UF CLIENTE_UF, PR.ID_PROPRIEDADE_RURAL, PR.CNPJ_PROPRIEDADE, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.ENDERECO ELSE PR.ENDERECO END CLI_END, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.NUMERO ELSE PR.NUMERO END CLI_NUMERO, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.BAIRRO ELSE PR.BAIRRO END CLI_BAIRRO, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.CEP ELSE PR.CEP END CLI_CEP, "
    "CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.FONE ELSE PR.FONE END CLI_FONE, "
    "CC.CODIGO_MUNICIPIO_IBGE CLI_MUNICIPIO_IBGE, CC.DESCRICAO CLI_MUNI, NVL(CC.UF, CL.UF) "
    "CLI_UF, NP.CNPJ_RESP_TECNICO, NP.NOME_RESP_TECNICO, NP.EMAIL_RESP_TECNICO, "
    "NP.FONE_RESP_TECNICO "
    "FROM KAPRO_PDV.CUPOM C JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_PDV.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_PDV.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL "
    "LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NULL THEN CL.CEP "
    "ELSE PR.CEP END "
    "LEFT JOIN KAPRO_FIN.CIDADE CC ON CC.ID_CIDADE = CE.CODIGO_CIDADE "
    "LEFT JOIN KAPRO_NFE.PARAMETROS NP ON NP.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = UPPER(E.UF) "
    "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "C.SEQUENCIAL_CATEGORIA_PEDIDO "
    "WHERE C.ID_CUPOM = :ID_CUPOM";

// The coupon's operations by the value of their items, the largest first, with the name of the
// nature of operation of each.
const char* const kSqlNaturezas =
    "SELECT I.CODIGO_OPERACAO, MIN(N.NOME) NOME, SUM(I.QUANTIDADE * I.VALOR_UNITARIO) VALOR "
    "FROM KAPRO_PDV.CUPOM_ITEM I LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO N ON "
    "N.CODIGO_NATUREZA_OPERACAO = I.CODIGO_OPERACAO WHERE I.ID_CUPOM = :ID_CUPOM "
    "GROUP BY I.CODIGO_OPERACAO ORDER BY 3 DESC, 1";

// Discounts and additions add up the item's own amount and its share of the sale's. The order of
// the rows matters: gerarTX2NFCe numbers the items as they come.
const char* const kSqlItens =
    "SELECT I.CODIGO_PRODUTO, PR.DESCRICAO, CF.CODIGO_NCM, I.CODIGO_OPERACAO, PR.UNIDADE, "
    "I.QUANTIDADE, I.VALOR_UNITARIO, NVL(I.VALOR_DESCONTO, 0) + NVL(I.VALOR_DESCONTO_VENDA, 0) "
    "DESCONTO, NVL(I.VALOR_ACRESCIMO, 0) + NVL(I.VALOR_ACRESCIMO_VENDA, 0) ACRESCIMO, I.ORIGEM, "
    "I.CODIGO_ICMS, I.ALIQUOTA_ICMS, I.REDUCAO_BASE_ICMS, I.ALIQUOTA_FCP, "
    "I.MODALIDADE_ICMS_ST, I.MVA_ICMS_ST, I.BASE_ICMS_ST, I.ALIQUOTA_ICMS_ST, I.VALOR_ICMS_ST, "
    "I.ALIQUOTA_CREDITO_SN, I.CST_IPI, I.ALIQUOTA_IPI, I.CST_PIS, I.BASE_PIS, I.ALIQUOTA_PIS, "
    "I.VALOR_PIS, I.CST_COFINS, I.BASE_COFINS, I.ALIQUOTA_COFINS, I.VALOR_COFINS, PR.CEST "
    "FROM KAPRO_PDV.CUPOM_ITEM I "
    "LEFT JOIN KAPRO_PDV.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "PR.ID_CLASSIFICACAO_FISCAL WHERE I.ID_CUPOM = :ID_CUPOM "
    "ORDER BY I.SEQUENCIAL_INS, I.ID_CUPOM_ITEM";

// The coupon's payments: the terminal's card sales not cancelled, and the typed ones; the
// operator by its id, else by the terminal's network and card administrator.
const char* const kSqlPagamentos =
    "SELECT F.CODIGO_FORMA_PGTO_SEFAZ, F.DESCRICAO DESCRICAO_FORMA, R.VALOR, R.ORIGEM, "
    "R.TIPO_PAGAMENTO, "
    "R.CODIGO_AUTORIZACAO, R.NOME_ADMINISTRADORA, COALESCE(O.DESCRICAO, OR2.DESCRICAO) "
    "OPERADORA, COALESCE(O.CNPJ, OR2.CNPJ) CNPJ_OPERADORA, COALESCE(O.UF, OR2.UF) UF_OPERADORA "
    "FROM KAPRO_PDV.CUPOM_RECEBIMENTO R "
    "JOIN KAPRO_PDV.FORMA_PAGAMENTO F ON F.ID_FORMA_PAGAMENTO = R.ID_FORMA_PAGAMENTO "
    "LEFT JOIN KAPRO_PDV.OPERADORA_CARTAO O ON O.ID_OPERADORA_CARTAO = R.ID_OPERADORA_CARTAO "
    "LEFT JOIN KAPRO_PDV.OPERADORA_CARTAO OR2 ON R.ID_OPERADORA_CARTAO IS NULL AND OR2.REDE = "
    "R.REDE AND UPPER(OR2.DESCRICAO) = UPPER(R.NOME_ADMINISTRADORA) "
    "WHERE R.ID_CUPOM = :ID_CUPOM AND (NVL(R.ORIGEM, 'M') <> 'T' OR (EXISTS (SELECT 1 FROM "
    "KAPRO_PDV.CUPOM_RECEBIMENTO_TEF T WHERE T.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND "
    "T.TIPO_OPERACAO = 'CRT') AND NOT EXISTS (SELECT 1 FROM KAPRO_PDV.CUPOM_RECEBIMENTO_TEF T "
    "WHERE T.ID_CUPOM_RECEBIMENTO = R.ID_CUPOM_RECEBIMENTO AND T.TIPO_OPERACAO = 'CNC'))) "
    "ORDER BY R.ID_CUPOM_RECEBIMENTO";

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}
// A null reads as 0, so a missing rate or amount adds nothing to the sums. Where null and zero
// must differ, as for a stored PIS base, the code asks IsNullOrEmpty first.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}
// A number with `casas` decimals and a point.
std::string Decimal(double v, int casas) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", casas, v);
  return texto;
}

// Rounds to two decimals. The taxes calculated here are rounded on each item before they are
// added, so the totals match the amounts written on the items.
double Centavos(double v) {
  return std::round(v * 100) / 100;
}

// The Simples Nacional situations (CSOSN); every other code is a normal-regime CST, written by
// its last two digits.
bool Csosn(const std::string& codigo) {
  static const std::set<std::string> kCsosn = {"101", "102", "103", "201", "202",
                                               "203", "300", "400", "500"};
  return kCsosn.count(codigo) > 0;
}

// The sums the totals take from the items' tax groups.
struct TotaisImpostos {
  double base = 0, icms = 0, fcp = 0, baseSt = 0, st = 0, ipi = 0, pis = 0, cofins = 0;
};

// PIS or COFINS of one item (`grupo` "Q" or "S"): the base and rate for CSTs 01, 02 and those
// outside 01-04 and 06-09, the value also for CST 03, which is taxed per unit.
std::vector<CampoTx2> GrupoContribuicao(const std::string& grupo, const std::string& cst,
                                        const Variant& base, const Variant& aliquota,
                                        const Variant& valor, double liquido, double quantidade,
                                        double& soma) {
  // The same rules serve both taxes; `grupo` only picks the tag names. `soma` is the caller's
  // running total, and it grows by the amount written on the item.
  const std::string vbc = grupo == "Q" ? "VBC_Q07" : "VBC_S07";
  const std::string pct = grupo == "Q" ? "PPIS_Q08" : "PCOFINS_S08";
  const std::string vl = grupo == "Q" ? "VPIS_Q09" : "VCOFINS_S11";
  const int codigo = StrToIntDef(cst, 0);
  // Codes 05, 49, 50 and 99 go by rate like 01 and 02. Codes 04 and 06 to 09 match neither branch
  // and leave only the CST tag; so does an empty code.
  const bool porAliquota =
      !cst.empty() && (codigo == 1 || codigo == 2 ||
                       (!(codigo >= 1 && codigo <= 4) && !(codigo >= 6 && codigo <= 9)));
  std::vector<CampoTx2> campos = {{grupo == "Q" ? "CST_Q06" : "CST_S06", cst}};
  const double taxa = Numero(aliquota);
  if (porAliquota) {
    // Stored amounts win over calculated ones, and only a null is calculated. With no base and no
    // value, a net item of 100.00 at 1.65 gives a base of 100.00 and a value of 1.65; a stored
    // base of zero stays zero.
    const double vBase = base.IsNullOrEmpty() ? liquido : Numero(base);
    const double v = valor.IsNullOrEmpty() ? Centavos(vBase * taxa / 100) : Numero(valor);
    soma += v;
    campos.push_back({vbc, Decimal(vBase, 2)});
    campos.push_back({pct, Decimal(taxa, 2)});
    campos.push_back({vl, Decimal(v, 2)});
  } else if (codigo == 3) {
    // Here the rate is money per unit: 10 units at 0.50 give 5.00. Quantity and rate go with four
    // decimals, the value with two.
    const double v = valor.IsNullOrEmpty() ? Centavos(quantidade * taxa) : Numero(valor);
    soma += v;
    campos.push_back({grupo == "Q" ? "QBCPROD_Q10" : "QBCPROD_S09", Decimal(quantidade, 4)});
    campos.push_back({grupo == "Q" ? "VALIQPROD_Q11" : "VALIQPROD_S10", Decimal(taxa, 4)});
    campos.push_back({vl, Decimal(v, 2)});
  }
  return campos;
}

// The ICMS, IPI, PIS and COFINS groups of one item from its row; `liquido` is the item's value
// less its discount plus its addition, the base of the operation (modBC 3).
std::vector<CampoTx2> GruposImpostoItem(const std::function<Variant(const char*)>& v,
                                        double liquido, double quantidade, bool comIpi,
                                        TotaisImpostos& t) {
  std::vector<CampoTx2> campos;
  const std::string codigo = Texto(v("CODIGO_ICMS"));
  const double origem = Numero(v("ORIGEM"));
  campos.push_back({"ORIG_N11", FormatFloat("0", origem == 9 ? 0 : origem)});
  const bool sn = Csosn(codigo);
  // A normal-regime code carries the origin in its first digit, so "060" becomes CST "60". The
  // CSOSN test has to come first because those codes have three digits too, and "102" would
  // otherwise be cut to "02". Any other length leaves `cst` empty and writes no CST tag.
  const std::string cst = !sn && codigo.size() == 3 ? codigo.substr(1) : std::string();
  if (sn) campos.push_back({"CSOSN_N12A", codigo});
  if (!cst.empty()) campos.push_back({"CST_N12", cst});
  // Only these situations get a base, rate and value of the issuer's own ICMS; "40" or "60", for
  // example, go on with the code alone.
  const bool tributado =
      cst == "00" || cst == "10" || cst == "20" || cst == "51" || cst == "70" || cst == "90";
  if (tributado) {
    const double reducao = Numero(v("REDUCAO_BASE_ICMS"));
    const double aliquota = Numero(v("ALIQUOTA_ICMS"));
    // The reduction is a percentage taken off the base. A net value of 200.00 with a reduction of
    // 30 and a rate of 18 gives a base of 140.00 and an ICMS of 25.20.
    const double base = Centavos(liquido * (100 - reducao) / 100);
    const double icms = Centavos(base * aliquota / 100);
    t.base += base;
    t.icms += icms;
    campos.push_back({"MODBC_N13", "3"});
    if (reducao != 0) campos.push_back({"PREDBC_N14", Decimal(reducao, 2)});
    campos.push_back({"VBC_N15", Decimal(base, 2)});
    campos.push_back({"PICMS_N16", Decimal(aliquota, 2)});
    campos.push_back({"VICMS_N17", Decimal(icms, 2)});
    const double fcp = Numero(v("ALIQUOTA_FCP"));
    // The FCP uses the same reduced base: 2 per cent of 140.00 is 2.80. Without a positive rate
    // its three tags are left out.
    if (fcp > 0) {
      const double valorFcp = Centavos(base * fcp / 100);
      t.fcp += valorFcp;
      campos.push_back({"vBCFCP_N17a", Decimal(base, 2)});
      campos.push_back({"pFCP_N17b", Decimal(fcp, 2)});
      campos.push_back({"vFCP_N17c", Decimal(valorFcp, 2)});
    }
  }
  const bool comSt = cst == "10" || cst == "30" || cst == "70" || cst == "90" || codigo == "201" ||
                     codigo == "202" || codigo == "203";
  // The substitution amounts are not calculated here but taken from the item's row. A null base
  // leaves the whole group out, even for a situation that allows it.
  if (comSt && !v("BASE_ICMS_ST").IsNullOrEmpty()) {
    const double baseSt = Numero(v("BASE_ICMS_ST")), st = Numero(v("VALOR_ICMS_ST"));
    t.baseSt += baseSt;
    t.st += st;
    campos.push_back({"MODBCST_N18", FormatFloat("0", Numero(v("MODALIDADE_ICMS_ST")))});
    if (!v("MVA_ICMS_ST").IsNullOrEmpty())
      campos.push_back({"PMVAST_N19", Decimal(Numero(v("MVA_ICMS_ST")), 2)});
    campos.push_back({"VBCST_N21", Decimal(baseSt, 2)});
    campos.push_back({"PICMSST_N22", Decimal(Numero(v("ALIQUOTA_ICMS_ST")), 2)});
    campos.push_back({"VICMSST_N23", Decimal(st, 2)});
  }
  // Only codes 101 and 201 pass on a Simples Nacional credit: a net 200.00 at 1.25 gives 2.50. It
  // is written on the item and enters none of the totals.
  if ((codigo == "101" || codigo == "201") && !v("ALIQUOTA_CREDITO_SN").IsNullOrEmpty()) {
    const double credito = Numero(v("ALIQUOTA_CREDITO_SN"));
    campos.push_back({"PCREDSN_N29", Decimal(credito, 2)});
    campos.push_back({"VCREDICMSSN_N30", Decimal(Centavos(liquido * credito / 100), 2)});
  }
  const std::string cstIpi = Texto(v("CST_IPI"));
  // The caller asks for IPI only on an NF-e, so an NFC-e adds nothing to t.ipi. CSTs outside the
  // four listed below carry the code without base, rate or value.
  if (comIpi && !cstIpi.empty()) {
    campos.push_back({"CENQ_O06", "999"});
    campos.push_back({"CST_O09", cstIpi});
    if (cstIpi == "00" || cstIpi == "49" || cstIpi == "50" || cstIpi == "99") {
      const double aliquota = Numero(v("ALIQUOTA_IPI"));
      const double ipi = Centavos(liquido * aliquota / 100);
      t.ipi += ipi;
      campos.push_back({"vBC_O10", Decimal(liquido, 2)});
      campos.push_back({"pIPI_O13", Decimal(aliquota, 2)});
      campos.push_back({"vIPI_O14", Decimal(ipi, 2)});
    }
  }
  // Unlike the ICMS and IPI groups, PIS and COFINS write their CST tag for each item, whatever the
  // code is. Each call adds to its own total in `t`.
  for (const CampoTx2& c :
       GrupoContribuicao("Q", Texto(v("CST_PIS")), v("BASE_PIS"), v("ALIQUOTA_PIS"), v("VALOR_PIS"),
                         liquido, quantidade, t.pis))
    campos.push_back(c);
  for (const CampoTx2& c :
       GrupoContribuicao("S", Texto(v("CST_COFINS")), v("BASE_COFINS"), v("ALIQUOTA_COFINS"),
                         v("VALOR_COFINS"), liquido, quantidade, t.cofins))
    campos.push_back(c);
  return campos;
}

// `texto` must already be in capitals; only the parts are converted here, so an entry such as
// "EXISTE NFe JA AUTORIZADO" can be written in mixed case.
bool ContemAlgum(const std::string& texto, std::initializer_list<const char*> partes) {
  for (const char* p : partes)
    if (edoc::Contem(texto, edoc::Maiusculas(p))) return true;
  return false;
}

// Turns an empty text into "no value", which keeps a missing field apart from one that is sent
// with a text.
std::optional<std::string> SeNaoVazio(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional(s);
}

// The consumer of the coupon: none for an unidentified one (no CPF or eleven zeros) or a
// foreigner; the rural property's CNPJ when it has its own, else the coupon's CPF or CNPJ; the
// address of the property, else of the customer, when it has a street.
std::vector<CampoTx2> Destinatario(const std::function<std::string(const char*)>& campo,
                                   bool homologacao, bool nfe, bool comIndicador) {
  const std::string cpf = SoNumeros(campo("CPF"));
  // An empty list means no recipient group at all. The test on the coupon's own CPF comes before
  // the property's CNPJ, so the property cannot identify a consumer when the coupon does not.
  if (cpf.empty() || cpf == "00000000000" || campo("CLIENTE_UF") == "EX") return {};
  const std::string cnpjPropriedade = SoNumeros(campo("CNPJ_PROPRIEDADE"));
  std::vector<CampoTx2> d;
  if (!cnpjPropriedade.empty())
    d.push_back({"CNPJ_E02", cnpjPropriedade});
  else
    d.push_back({cpf.size() == 14 ? "CNPJ_E02" : "CPF_E03", cpf});
  // In the test environment the customer's name gives way to the fixed text, whoever the customer
  // is.
  d.push_back({"XNOME_E04", homologacao
                                ? std::optional<std::string>(
                                      "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                                : SeNaoVazio(campo("CLIENTE"))});
  if (!campo("CLI_END").empty()) {
    const std::string numero = campo("CLI_NUMERO");
    d.insert(d.end(), {{"XLGR_E06", campo("CLI_END")},
                       {"NRO_E07", numero.empty() ? "S/N" : numero},
                       {"XBAIRRO_E09", SeNaoVazio(campo("CLI_BAIRRO"))},
                       {"CMUN_E10", SeNaoVazio(campo("CLI_MUNICIPIO_IBGE"))},
                       {"XMUN_E11", SeNaoVazio(edoc::IniciaisMaiusculas(campo("CLI_MUNI")))},
                       {"UF_E12", SeNaoVazio(campo("CLI_UF"))},
                       {"CEP_E13", SeNaoVazio(SoNumeros(campo("CLI_CEP")))},
                       {"CPAIS_E14", "1058"},
                       {"XPAIS_E15", "BRASIL"},
                       {"FONE_E16", SeNaoVazio(SoNumeros(campo("CLI_FONE")))}});
  }
  // The NF-e names the registration: a company with one is a contributor (1), one exempt or
  // without it 2, a person 9; the NFC-e's consumer is always a non-contributor.
  const std::string inscricao = edoc::Maiusculas(campo("IE_DESTINATARIO"));
  const bool isenta = inscricao == "ISENTO" || inscricao == "ISENTA";
  const std::string ie = isenta ? std::string() : SoNumeros(inscricao);
  // Reads the first entry of `d`, so the document tag must remain the first one pushed. A person
  // is whoever went out with a CPF tag.
  const bool pessoa = d.front().first == "CPF_E03";
  // The registration number is an NF-e matter and is withheld for a person. A company with
  // "ISENTO" has no number left in `ie`, so its indicator below is "2"; one with digits gets "1".
  if (nfe) d.push_back({"IE_E17", pessoa ? std::nullopt : SeNaoVazio(ie)});
  if (comIndicador)
    d.push_back({"INDIEDEST_E16A", !nfe || pessoa ? "9" : (ie.empty() ? "2" : "1")});
  d.push_back({"ISUF_E18", SeNaoVazio(SoNumeros(campo("SUFRAMA")).substr(0, 9))});
  return d;
}

using edoc::Aviso;

}  // namespace

TNFCeEdoc::TNFCeEdoc(db::Connection& conn) : conn_(conn) {}

void TNFCeEdoc::setarParametrosEDocNFCe(int empresa, TTipoConexao, double Sequencial_PDV,
                                        TOrigemEnvio_Log Origem_Envio_log) {
  data::Query q(&conn_);
  AbreParametrosNFCe(q, empresa, Sequencial_PDV);
  // Without a parameter row for the company it returns before touching any member; nothing is
  // raised.
  if (q.IsEmpty()) return;
  const auto campo = [&q](const char* nome) {
    return edoc::Trim(Texto(q.FieldByName(nome).Value()));
  };
  const std::pair<const char*, const char*> exigidos[] = {
      {"EDOC_HOST", "Atenção! Host não configurado!"},
      {"EDOC_PORTA", "Atenção! Porta não configurada!"},
      {"EDOC_GRUPO", "Atenção! Grupo não configurado!"},
      {"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
      {"EDOC_SENHA", "Atenção! Senha não configurada!"},
      {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
  // The six required settings are checked before anything is assigned, so a missing one raises its
  // message and leaves the client and the members as they were.
  for (const auto& [nome, mensagem] : exigidos)
    if (campo(nome).empty()) throw Exception(mensagem);
  edoc::ConfiguracaoServidor c;
  c.Host = campo("EDOC_HOST");
  c.Porta = FormatFloat("0", Numero(q.FieldByName("EDOC_PORTA").Value()));
  c.Grupo = campo("EDOC_GRUPO");
  c.Usuario = campo("EDOC_USUARIO");
  // The password and the delimiter are read without trimming, since blanks can be part of them.
  // The check above does trim, so one made only of blanks is refused.
  c.Senha = Texto(q.FieldByName("EDOC_SENHA").Value());
  c.Delimitador = Texto(q.FieldByName("EDOC_DELIMITADOR").Value());
  c.Cnpj = campo("CNPJ");
  c.TimeoutMs = edoc::TimeoutServidorEdoc();
  cliente_.Configura(c);
  empresa_ = empresa;
  sequencialPdv_ = Sequencial_PDV;
  origem_ = Origem_Envio_log;
  grupo_ = c.Grupo;
  cnpj_ = c.Cnpj;
  impressora_ = campo("NFCE_IMPRESSORA");
  formaImpressao_ = campo("FORMA_IMPRESSAO");
  ambiente_ = campo("AMBIENTE");
  motivos_ = Texto(q.FieldByName("EDOC_MOTIVOS_CONTINGENCIA").Value());
  // The layout versions steer the tags of gerarTX2NFCe; an empty setting counts as "4.00".
  versaoNFe_ = campo("VERSAO_XML").empty() ? "4.00" : campo("VERSAO_XML");
  versaoNFCe_ = campo("VERSAO_XML_NFCE").empty() ? "4.00" : campo("VERSAO_XML_NFCE");
}

// Opens the query on the object the caller passes, which then owns the cursor. The terminal is
// bound twice because the statement names it twice, once to test for zero and once to match.
void TNFCeEdoc::AbreParametrosNFCe(data::Query& q, int empresa, double Sequencial_PDV) const {
  q.SQL.SetText(kSqlParametros);
  q.ParamByName("PDV").SetAsFloat(Sequencial_PDV);
  q.ParamByName("PDV2").SetAsFloat(Sequencial_PDV);
  q.ParamByName("EMPRESA").SetAsInteger(empresa);
  q.Open();
}

// Splits the configured text at ";" and skips blank pieces: "Sem internet; Falha na SEFAZ;" adds
// two items. The items join those the combo already has, and no item is selected at the end, so
// the user has to choose.
void TNFCeEdoc::CarregarMotivosContingenciaNFCe(QComboBox& Combo) {
  for (const std::string& motivo : edoc::Campos(motivos_, ";"))
    if (!edoc::Trim(motivo).empty()) Combo.addItem(QString::fromStdString(edoc::Trim(motivo)));
  Combo.setCurrentIndex(-1);
}

// Root of the server's service paths: TeNFE goes to the NF-e services and any other value to the
// NFC-e ones.
std::string TNFCeEdoc::Raiz(TTipoEnvioNFCe tipo) const {
  return tipo == TTipoEnvioNFCe::TeNFE ? "/ManagerAPIWeb/nfe/" : "/ManagerAPIWeb/nfce/";
}

// Shows a line in the box and, when due, stores the log in the coupon. Storing happens for the
// terminal and the send thread on each line, and for the others only with the word "Gravar", which
// is a command and is not shown. With a box, its whole text goes to LOG_OPERACAO_VENDA; without
// one, the line alone goes to LOG_OPERACAO_ENVIO. A coupon id of 0 stores nothing.
void TNFCeEdoc::RegistrarLogNFCe(const std::string& Ocorrencia, QTextEdit* mmFita, double idCupom) {
  const bool grava = origem_ == TOrigemEnvio_Log::oePDV ||
                     origem_ == TOrigemEnvio_Log::oeThreadEnvio || Ocorrencia == "Gravar";
  if (grava && idCupom > 0) {
    try {
      if (mmFita) {
        std::string texto = mmFita->toPlainText().toStdString();
        // The manager's box holds only the present session, so the log already in the coupon is
        // put in front of it instead of being replaced.
        if (origem_ == TOrigemEnvio_Log::oeGerenciadoreDOC && Ocorrencia == "Gravar") {
          data::Query q(&conn_);
          q.SQL.SetText("SELECT LOG_OPERACAO_VENDA FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID");
          q.ParamByName("ID").SetAsFloat(idCupom);
          q.Open();
          const std::string anterior =
              q.IsEmpty() ? "" : Texto(q.FieldByName("LOG_OPERACAO_VENDA").Value());
          if (!anterior.empty()) texto = anterior + "\n" + texto;
        }
        // Oracle keeps an empty text as null; three blanks are stored in its place.
        conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET LOG_OPERACAO_VENDA = :LOG WHERE ID_CUPOM = :ID",
                      {Variant(texto.empty() ? std::string("   ") : texto), Variant(idCupom)});
      } else {
        conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET LOG_OPERACAO_ENVIO = :LOG WHERE ID_CUPOM = :ID",
                      {Variant(Ocorrencia), Variant(idCupom)});
      }
      // This commit also ends a transaction the caller may have open on the connection, which is
      // why CancelarNFCe writes no log line while its own is open.
      conn_.Commit();
    } catch (const std::exception& e) {
      throw Exception(
          std::string("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: ") +
          e.what());
    }
  }
  if (mmFita && Ocorrencia != "Gravar") mmFita->append(QString::fromStdString("   " + Ocorrencia));
}

void TNFCeEdoc::Log(const std::string& linha, QTextEdit* mmFita, double idCupom, int cor,
                    bool negrito) {
  // The colour and weight have to be set before the line is appended, because new text takes the
  // box's current format. They go back to black and normal afterwards, so the next plain line does
  // not inherit them.
  if (mmFita) {
    mmFita->setTextColor(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
    mmFita->setFontWeight(negrito ? QFont::Bold : QFont::Normal);
  }
  RegistrarLogNFCe(linha, mmFita, idCupom);
  if (mmFita) {
    mmFita->setTextColor(Qt::black);
    mmFita->setFontWeight(QFont::Normal);
    // Lets the window repaint between the blocking calls to the server. Other events run here as
    // well, so code after a Log call cannot assume that the interface stood still.
    QApplication::processEvents();
  }
}

// NFC-e and NF-e batches are numbered by separate sequences. transmitirNFCe takes a number before
// it builds the document, so a send that fails afterwards has still used one.
double TNFCeEdoc::GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio) {
  return ProximoSequencial(conn_, TipoEnvio == TTipoEnvioNFCe::teNFCE
                                      ? "KAPRO_PDV.SQ_NUMERO_LOTE_NFCE"
                                      : "KAPRO_PDV.SQ_NUMERO_LOTE_NFE");
}

// Builds the document as "TAG=value" lines and commands in the order the server reads them:
// INCLUIR, header and totals, the items, the payments, the intermediary, printer and e-mail lines,
// then SALVAR. It only reads the database. It raises when the coupon does not exist, has no
// complete key, or uses a payment code before its date.
std::vector<std::string> TNFCeEdoc::gerarTX2NFCe(double idCupom, TTipoEnvioNFCe TipoEnvio) {
  const bool nfe = TipoEnvio == TTipoEnvioNFCe::TeNFE;
  data::Query c(&conn_);
  c.SQL.SetText(kSqlCabecalho);
  c.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  c.Open();
  if (c.IsEmpty()) throw Exception("Cupom " + FloatToStr(idCupom) + " não encontrado.");
  const auto campo = [&c](const char* nome) {
    return edoc::Trim(Texto(c.FieldByName(nome).Value()));
  };
  const std::string chave = campo("CHAVE_ACESSO");
  // The length matters because parts of the key are cut out by position further down; a shorter
  // one would give wrong fields or fail in the cut.
  if (chave.size() != 44)
    throw Exception("O cupom " + FloatToStr(idCupom) + " não tem chave de acesso.");
  const bool homologacao = ambiente_ == "2";
  // The purchase intermediary counts only while technical note 2020.006 is in force (from
  // 01/01/2021 on); its codes of payment 16 to 19 are refused before its date.
  const std::string letraAmbiente = homologacao ? "H" : "P";
  const auto vigenciaDaNota = [&](const char* codigo, double versao) {
    return edoc::DataVigenciaNotaTecnica(conn_, codigo, versao,
                                         Numero(c.FieldByName("CODIGO_EMPRESA").Value()),
                                         nfe ? "55" : "65", letraAmbiente);
  };
  // A note without a date is not in force. Today comes from the database clock, so a workstation
  // with a wrong date does not change the tags.
  const auto emVigor = [this](const Variant& data) {
    return !data.IsNullOrEmpty() && data.AsDateTime() > EncodeDate(2021, 1, 1) &&
           data.AsDateTime() <= DataServidor(conn_);
  };
  // A sale in presence (the coupon's) declares the intermediary from the note's version 1.10.
  const Variant vigencia = vigenciaDaNota("2020.006", 1);
  const bool notaVigente =
      emVigor(vigencia) && edoc::NotaTecnicaVigente(conn_, "2020.006", 1.10,
                                                    Numero(c.FieldByName("CODIGO_EMPRESA").Value()),
                                                    nfe ? "55" : "65", letraAmbiente);
  // The company's category must use an intermediary and the note must be in force; both the
  // payment tags and the closing YB group depend on this.
  const bool intermediador = notaVigente && campo("UTILIZA_INTERMEDIADOR") == "1";
  // The card's payer institution (its tax number and UF) and the receiver (the issuer, unless a
  // natural person) from technical note 2023.004 on.
  const bool pagadorRecebedor = emVigor(vigenciaDaNota("2023.004", 1.11));
  const std::string cnpjRecebedor = SoNumeros(campo("CGC"));
  const std::string cnpjIntermediador = SoNumeros(campo("CNPJ_INTERMEDIADOR"));
  // Layout 3.10 of the NF-e names the payment's term in the header, has no FCP totals and sends
  // the change after the document; the NFC-e's 3.xx layouts carry no change in the payments.
  const bool nfe310 = versaoNFe_ == "3.10";
  const bool trocoNosPagamentos = !versaoNFCe_.starts_with("3");
  // Wraps a value that layout 3.10 does not know: it comes back as no value there and unchanged in
  // the other layouts.
  const auto desde400 = [nfe310](const std::string& valor) {
    return nfe310 ? std::nullopt : std::optional<std::string>(valor);
  };
  data::Query pagamentos(&conn_);
  pagamentos.SQL.SetText(kSqlPagamentos);
  pagamentos.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  pagamentos.Open();
  // Term of payment: on credit (1) when a payment is the store's credit (code 05), else cash.
  std::optional<std::string> indicadorPagamento;
  if (nfe310) {
    indicadorPagamento = "0";
    // One store-credit payment among several is enough for "1". The scan leaves the query at its
    // end, so the payment loop further down starts with First() again.
    for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next())
      if (edoc::Trim(Texto(pagamentos.FieldByName("CODIGO_FORMA_PGTO_SEFAZ").Value())) == "05")
        indicadorPagamento = "1";
  }
  // Chooses both the tag and the column: DHEMI_B09 with the date, time and offset, or DEMI_B09
  // with the value that has no offset.
  const bool dataHora = !nfe || nfe310 || versaoNFe_ == "4.00";
  // The nature of operation: code and name of the one of the largest item total.
  data::Query naturezas(&conn_);
  naturezas.SQL.SetText(kSqlNaturezas);
  naturezas.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  naturezas.Open();
  // The rows come by value, the largest first, so the first one names the document: code 5102 and
  // name VENDA give "5102 VENDA". Without items the text is empty.
  const std::string natureza =
      naturezas.IsEmpty()
          ? std::string()
          : edoc::Trim(edoc::Trim(Texto(naturezas.FieldByName("CODIGO_OPERACAO").Value())) + " " +
                       edoc::Trim(Texto(naturezas.FieldByName("NOME").Value())));
  // The company's phone: its digits in twelve places, the first left out.
  const std::string fone = CompletaZeros(SoNumeros(campo("FONE")), 12).substr(1);
  // Counting from 0, the key gives the state in positions 0 and 1, the numeric code in 35 to 42
  // and the check digit in 43. They are taken from the key and not from the coupon, so the
  // document cannot disagree with its own key. The nature of operation is cut at 60 characters,
  // not bytes, so an accented letter is not split.
  std::vector<CampoTx2> cabecalho = {
      {"ID_A03", (nfe ? "NFE" : "NFCE") + chave},
      {"VERSAO_A02", nfe ? versaoNFe_ : versaoNFCe_},
      {"CUF_B02", chave.substr(0, 2)},
      {"CNF_B03", chave.substr(35, 8)},
      {"NATOP_B04", QString::fromStdString(natureza).left(60).toStdString()},
      {"INDPAG_B05", indicadorPagamento},
      {"MOD_B06", nfe ? "55" : "65"},
      {"SERIE_B07", nfe ? campo("SERIE_NFE") : campo("SERIE")},
      {"NNF_B08", nfe ? campo("NUMERO_DOCUMENTO") : campo("NUMERO_CUPOM")},
      {dataHora ? "DHEMI_B09" : "DEMI_B09", campo(dataHora ? "DHEMI_FUSO" : "DHEMI")},
      {"TPNF_B11", "1"},
      {"IDDEST_B11A", "1"},
      {"CMUNFG_B12", campo("MUNICIPIO_IBGE")},
      {"TPIMP_B21", nfe ? "1" : "4"},
      {"TPEMIS_B22", campo("TIPO_EMISSAO_NFCE").empty() ? "1" : campo("TIPO_EMISSAO_NFCE")},
      {"CDV_B23", chave.substr(43, 1)},
      {"TPAMB_B24", ambiente_.empty() ? "1" : ambiente_},
      {"FINNFE_B25", "1"},
      {"INDFINAL_B25A", "1"},
      {"INDPRES_B25B", "1"},
      {"indIntermed_B25c",
       notaVigente ? std::optional<std::string>(intermediador ? "1" : "0") : std::nullopt},
      {"PROCEMI_B26", "0"},
      {"VERPROC_B27", "000"},
      {"CNPJ_C02", CompletaZeros(SoNumeros(campo("CGC")), 14)},
      {"XNOME_C03", campo("RAZAO_SOCIAL")},
      {"XFANT_C04", edoc::Trim(campo("NOME_FANTASIA")).empty()
                        ? std::nullopt
                        : std::optional(campo("NOME_FANTASIA"))},
      {"XLGR_C06", campo("ENDERECO")},
      {"NRO_C07", campo("NUMERO").empty() ? "SN" : campo("NUMERO")},
      {"XBAIRRO_C09", campo("BAIRRO")},
      {"CMUN_C10", campo("MUNICIPIO_IBGE")},
      {"XMUN_C11", campo("CIDADE")},
      {"UF_C12", campo("UF")},
      {"CEP_C13", SoNumeros(campo("CEP"))},
      {"CPAIS_C14", "1058"},
      {"XPAIS_C15", "BRASIL"},
      {"FONE_C16", SoNumeros(campo("FONE")).empty() ? std::nullopt : std::optional(fone)},
      {"IE_C17", SoNumeros(campo("INSCRICAO_ESTADUAL"))},
      {"CRT_C21", campo("CRT")},
  };
  // The recipient's tags join the header only when the consumer is identified. The indicator is
  // left out solely for an NFC-e of layout 3.00.
  for (CampoTx2& c : Destinatario(campo, homologacao, nfe, nfe || versaoNFCe_ != "3.00"))
    cabecalho.push_back(std::move(c));
  cabecalho.push_back({"INFCPL_Z03", SeNaoVazio(campo("OBSERVACOES"))});
  // The coupon's items carry no relieved ICMS.
  cabecalho.push_back({"VICMSDESON_W04A", nfe ? std::nullopt : desde400("0.00")});
  // The technical contact is sent as a group: without its CNPJ, the name, e-mail and phone are
  // left out too.
  if (!SoNumeros(campo("CNPJ_RESP_TECNICO")).empty()) {
    cabecalho.push_back({"CNPJ_ZD02", SoNumeros(campo("CNPJ_RESP_TECNICO"))});
    cabecalho.push_back({"XCONTATO_ZD04", SeNaoVazio(campo("NOME_RESP_TECNICO"))});
    cabecalho.push_back({"EMAIL_ZD05", SeNaoVazio(campo("EMAIL_RESP_TECNICO"))});
    cabecalho.push_back({"FONE_ZD06", SeNaoVazio(SoNumeros(campo("FONE_RESP_TECNICO")))});
  }

  data::Query itens(&conn_);
  itens.SQL.SetText(kSqlItens);
  itens.ParamByName("ID_CUPOM").SetAsFloat(idCupom);
  itens.Open();
  std::vector<std::vector<CampoTx2>> linhasItens;
  double produtos = 0, descontos = 0, acrescimos = 0;
  TotaisImpostos impostos;
  int numero = 0;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const auto v = [&itens](const char* nome) { return itens.FieldByName(nome).Value(); };
    const double quantidade = Numero(v("QUANTIDADE")), unitario = Numero(v("VALOR_UNITARIO"));
    // Each item is rounded before it is added: 0.333 of a product at 10.00 is 3.33, and it is this
    // value that goes to both the item and the products total.
    const double total = std::round(quantidade * unitario * 100) / 100;
    const double desconto = Numero(v("DESCONTO")), acrescimo = Numero(v("ACRESCIMO"));
    produtos += total;
    descontos += desconto;
    acrescimos += acrescimo;
    // Numbering starts at 1. In the test environment the first item has its description replaced
    // by the fixed text; the others keep theirs.
    ++numero;
    const std::string cest = SoNumeros(Texto(v("CEST")));
    std::vector<CampoTx2> item = {
        {"NITEM_H02", std::to_string(numero)},
        {"CEAN_I03", " "},
        {"CPROD_I02", Texto(v("CODIGO_PRODUTO"))},
        {"XPROD_I04", homologacao && numero == 1
                          ? "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                          : Texto(v("DESCRICAO"))},
        {"NCM_I05", SubstituiTexto(Texto(v("CODIGO_NCM")), ".", "")},
        {"CEST_I05c", cest.empty() ? std::nullopt : std::optional(cest)},
        {"CFOP_I08", Texto(v("CODIGO_OPERACAO"))},
        {"UCOM_I09", Texto(v("UNIDADE"))},
        {"QCOM_I10", Decimal(quantidade, 4)},
        {"VUNCOM_I10A", Decimal(unitario, 2)},
        {"VPROD_I11", Decimal(total, 2)},
        {"cEANTrib_I12", " "},
        {"UTRIB_I13", Texto(v("UNIDADE"))},
        {"QTRIB_I14", Decimal(quantidade, 4)},
        {"VUNTRIB_I14A", Decimal(unitario, 2)},
    };
    // The taxes work on the net value: 100.00 less a discount of 10.00 plus an addition of 5.00
    // gives 95.00. The same call adds the item's taxes to `impostos`, so it must run once for each
    // item.
    for (const CampoTx2& campo :
         GruposImpostoItem(v, total - desconto + acrescimo, quantidade, nfe, impostos))
      item.push_back(campo);
    // Zero is sent as no value, so an item without discount or addition does not carry an amount
    // of 0.00.
    item.push_back(
        {"VDESC_I17", desconto > 0 ? std::optional(Decimal(desconto, 2)) : std::nullopt});
    item.push_back(
        {"VOUTRO_I17A", acrescimo > 0 ? std::optional(Decimal(acrescimo, 2)) : std::nullopt});
    item.push_back({"INDTOT_I17B", "1"});
    linhasItens.push_back(std::move(item));
  }
  const double aproximado = Numero(c.FieldByName("VALOR_APROXIMADO_TRIBUTOS").Value());
  // The document's value is products less discounts plus substitution, additions and IPI: 100.00 -
  // 10.00 + 8.00 + 5.00 + 0.00 is 103.00. PIS, COFINS and the issuer's ICMS are not added, being
  // part of the price. The approximate tax total falls back to VALOR_TOTAL_TRIBUTOS when it is not
  // above zero.
  const std::vector<CampoTx2> totais = {
      {"VBC_W03", Decimal(impostos.base, 2)},
      {"VICMS_W04", Decimal(impostos.icms, 2)},
      {"vICMSDeson_W04a", nfe ? desde400("0.00") : std::nullopt},
      {"VFCP_W04H", desde400(Decimal(impostos.fcp, 2))},
      {"VBCST_W05", Decimal(impostos.baseSt, 2)},
      {"VST_W06", Decimal(impostos.st, 2)},
      {"VFCPST_W06A", desde400("0.00")},
      {"VFCPSTRET_W06B", desde400("0.00")},
      {"VPROD_W07", Decimal(produtos, 2)},
      {"VII_W11", "0.00"},
      {"VIPI_W12", Decimal(impostos.ipi, 2)},
      {"VIPIDEVOL_W12A", desde400("0")},
      {"VPIS_W13", Decimal(impostos.pis, 2)},
      {"VCOFINS_W14", Decimal(impostos.cofins, 2)},
      {"VDESC_W10", Decimal(descontos, 2)},
      {"VOUTRO_W15", Decimal(acrescimos, 2)},
      {"VNF_W16", Decimal(produtos - descontos + impostos.st + acrescimos + impostos.ipi, 2)},
      {"vTotTrib_W16a",
       Decimal(aproximado > 0 ? aproximado : Numero(c.FieldByName("VALOR_TOTAL_TRIBUTOS").Value()),
               2)},
      {"VFRETE_W08", "0.00"},
      {"VSEG_W09", "0.00"},
      {"MODFRETE_X02", "9"},
  };

  // The totals go out with the header, ahead of the items, which is why the item lines were kept
  // aside in `linhasItens` until the sums were complete.
  std::vector<std::string> linhas = {"INCLUIR"};
  GerarTags(linhas, cabecalho);
  GerarTags(linhas, totais);
  for (const auto& item : linhasItens) {
    linhas.push_back("INCLUIRITEM");
    GerarTags(linhas, item);
    linhas.push_back("SALVARITEM");
  }
  const double troco = Numero(c.FieldByName("VALOR_TROCO").Value());
  // An NF-e of a layout before 4.00 has no payment groups.
  const bool comPagamentos = !nfe || versaoNFe_ == "4.00";
  for (pagamentos.First(); comPagamentos && !pagamentos.Eof(); pagamentos.Next()) {
    const auto pagamento = [&pagamentos](const char* nome) {
      return edoc::Trim(Texto(pagamentos.FieldByName(nome).Value()));
    };
    const std::string codigo = pagamento("CODIGO_FORMA_PGTO_SEFAZ");
    const int numeroCodigo = StrToIntDef(codigo, 0);
    if (pagamentos.RecNo() == 1 && numeroCodigo >= 16 && numeroCodigo <= 19 &&
        !vigencia.IsNullOrEmpty() && Now() < vigencia.AsDateTime())
      throw Exception(
          "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir "
          "do dia " +
          FormatDateTime("dd/mm/yyyy hh:nn:ss", vigencia.AsDateTime()) + " para o ambiente de " +
          (homologacao ? "Homologação" : "Produção") + ".");
    const double valor = Numero(pagamentos.FieldByName("VALOR").Value());
    // Change is declared on the cash payment, whose value grows by the same amount: a payment of
    // 47.00 with 3.00 of change is written as 50.00 paid and 3.00 returned. Other payments, and
    // layouts starting with 3, keep the stored value.
    const bool dinheiro = codigo == "01" && trocoNosPagamentos;
    const bool terminal = pagamento("ORIGEM") == "T";
    // Typed payments name their card only for payment type 3.
    const bool cartao = terminal || pagamento("TIPO_PAGAMENTO") == "3";
    const auto seCartao = [cartao](const std::string& v) {
      return cartao && !v.empty() ? std::optional(v) : std::nullopt;
    };
    const std::string operadora = pagamento("OPERADORA");
    // A sale made through the card terminal is integrated ("1"); a typed credit (03) or debit (04)
    // payment is not ("2"). For the other codes the tag has no value.
    std::optional<std::string> integracao;
    if (terminal)
      integracao = "1";
    else if (codigo == "03" || codigo == "04")
      integracao = "2";
    const std::string cnpjPagador = SoNumeros(pagamento("CNPJ_OPERADORA")),
                      ufPagador = pagamento("UF_OPERADORA");
    // Both or neither, as the layout asks.
    const bool pagador =
        pagadorRecebedor && cartao && cnpjPagador.size() == 14 && ufPagador.size() == 2;
    // Keeps the institution's tax number and state together: `pagador` already required both to be
    // complete, 14 digits and 2 letters.
    const auto sePagador = [pagador](const std::string& v) {
      return pagador ? std::optional(v) : std::nullopt;
    };
    linhas.push_back("INCLUIRPARTE=YA");
    // The card's CNPJ is the intermediary's when the sale has one and its number is known, else
    // the operator's. The brand is found from the operator's description, and from the
    // administrator's name the terminal gave when there is no operator. Card fields of a payment
    // that is not a card go as no value.
    GerarTags(
        linhas,
        {{"tPag_YA02", codigo},
         {"xPag_YA02a", edoc::DescricaoMeioPagamento(codigo, pagamento("DESCRICAO_FORMA"))},
         {"vPag_YA03", Decimal(dinheiro ? valor + troco : valor, 2)},
         {"CNPJPag_YA03c", sePagador(cnpjPagador)},
         {"UFPag_YA03d", sePagador(ufPagador)},
         {"tpIntegra_YA04a", integracao},
         {"CNPJ_YA05",
          seCartao(intermediador && !cnpjIntermediador.empty() ? cnpjIntermediador : cnpjPagador)},
         {"tBand_YA06", cartao
                            ? std::optional(TNFCeEdoc::BandeiraCartao(
                                  operadora.empty() ? pagamento("NOME_ADMINISTRADORA") : operadora))
                            : std::nullopt},
         {"cAut_YA07", seCartao(pagamento("CODIGO_AUTORIZACAO"))},
         {"CNPJReceb_YA07a", pagadorRecebedor && cartao && integracao && cnpjRecebedor.size() == 14
                                 ? std::optional(cnpjRecebedor)
                                 : std::nullopt},
         {"vTroco_YA09", dinheiro && troco > 0 ? std::optional(Decimal(troco, 2)) : std::nullopt}});
    linhas.push_back("SALVARPARTE=YA");
  }
  // The intermediary group follows the payments and is left out together with them in the older
  // NF-e layouts; each of its two lines appears only when it has a value.
  if (intermediador && comPagamentos) {
    linhas.push_back("INCLUIRPARTE=YB");
    if (!cnpjIntermediador.empty()) linhas.push_back("CNPJ_YB02=" + cnpjIntermediador);
    if (!campo("IDENTIFICACAO_PERFIL").empty())
      linhas.push_back("idCadIntTran_YB03=" + campo("IDENTIFICACAO_PERFIL"));
    linhas.push_back("SALVARPARTE=YB");
  }
  // In mode "E" the server prints on authorization, and this line names the printer. That is why
  // ImprimirNFe_NFCeManagerEdoc does nothing on a first print in that mode.
  if (formaImpressao_ == "E" && !nfe && !impressora_.empty())
    linhas.push_back("Impressora=" + impressora_);
  const std::string email = campo("EMAIL");
  // With an address in the coupon the server sends the e-mail itself, PDF included, as part of the
  // batch; without one none of these lines is written.
  if (!email.empty()) {
    linhas.push_back("EmailDestinatario=" + email);
    linhas.push_back(nfe ? "Assunto= Você recebeu uma NF-e!" : "Assunto= Você recebeu uma NFC-e!");
    linhas.push_back(nfe ? "Texto=Segue em anexo o XML e o PDF da NF-e"
                         : "Texto=Segue em anexo o XML e o PDF da NFC-e");
    linhas.push_back("AnexaPDF=1");
  }
  linhas.push_back("SALVAR");
  // Layout 3.10 takes the change here, after SALVAR, and not inside a payment.
  if (nfe310) linhas.push_back("ValorTroco=" + Decimal(troco, 2));
  return linhas;
}

// Sends one coupon and tells whether it may be treated as issued. Refusals are shown to the user
// and give false; only a missing coupon or a database failure raises. In a contingency form the
// answer is true without authorization, unless the return holds "Exception".
bool TNFCeEdoc::EnviarNFCe(double idCupom, QTextEdit* mmFita, const TFormaEmissao& forma,
                           TTipoEnvioNFCe TipoEnvio) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT SITUACAO, CHAVE_ACESSO, NUMERO_CUPOM, CRIACAO_USER, TIPO_EMISSAO_NFCE, "
      "NVL(ID_TRANSMITIDO, 0) ID_TRANSMITIDO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID");
  q.ParamByName("ID").SetAsFloat(idCupom);
  q.Open();
  if (q.IsEmpty()) throw Exception("Cupom " + FloatToStr(idCupom) + " não encontrado.");
  // The emission type follows the form chosen now, but only while the coupon was not transmitted;
  // Autoriza sets ID_TRANSMITIDO to 1, and from then on the type is fixed.
  if (Numero(q.FieldByName("TIPO_EMISSAO_NFCE").Value()) != forma.codigo &&
      Numero(q.FieldByName("ID_TRANSMITIDO").Value()) == 0)
    conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET TIPO_EMISSAO_NFCE = :T WHERE ID_CUPOM = :ID",
                  {Variant(forma.codigo), Variant(idCupom)});
  conn_.Commit();
  atualizarDataEmissaoCupom(idCupom);
  if (Texto(q.FieldByName("SITUACAO").Value()) != "D") {
    Aviso(
        "Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver caso "
        "tenha NFCe em Processamento.");
    return false;
  }
  // Form 1 is the normal emission; any other one needs a reason before anything is sent.
  if (forma.codigo != 1 && edoc::Trim(forma.MotivoContingencia).empty()) {
    Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return false;
  }
  const TRetornoManager r = transmitirNFCe(mmFita, forma, TipoEnvio, idCupom);
  if (edoc::Contem(r.descricaoRetorno, "Exception")) return false;
  // Reads the row again with the same parameter, because transmitirNFCe has changed SITUACAO since
  // the first reading. A denied document ("G") counts as finished, like an authorized one ("A").
  q.Close();
  q.Open();
  const std::string situacao = Texto(q.FieldByName("SITUACAO").Value());
  return situacao == "A" || situacao == "G" || forma.codigo != 1;
}

void TNFCeEdoc::atualizarDataEmissaoCupom(double idCupom) {
  // The date moves to the database's present time only while the coupon is not authorized and
  // stays in the same month. The access key carries year and month: a coupon of 31 March sent on 1
  // April keeps its date, since the new one would not match the key.
  conn_.ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET DATA_EMISSAO = SYSDATE WHERE ID_CUPOM = :ID AND "
      "DATA_AUTORIZACAO IS NULL AND TO_CHAR(DATA_EMISSAO, 'MM/YYYY') = TO_CHAR(SYSDATE, "
      "'MM/YYYY')",
      {Variant(idCupom)});
  conn_.Commit();
}

// Runs the whole exchange for one coupon. Failures inside it do not leave as exceptions: they are
// logged in red and returned in descricaoRetorno, where EnviarNFCe looks for them.
TRetornoManager TNFCeEdoc::transmitirNFCe(QTextEdit* mmFita, const TFormaEmissao& forma,
                                          TTipoEnvioNFCe TipoEnvio, double idCupom) {
  TRetornoManager r;
  const bool nfe = TipoEnvio == TTipoEnvioNFCe::TeNFE;
  const std::string palavra = nfe ? "NFe" : "NFCe";
  try {
    // The coupon already has its number and its key, so a server set to number documents by itself
    // is refused before a batch number is used.
    const std::string config = cliente_.Get(Raiz(TipoEnvio) + "modo?GetConfig=1");
    for (const std::string& l : edoc::Campos(config, "\n"))
      if (edoc::Trim(l) == "NumeroAutomatico=1")
        throw Exception(std::string("Atenção! Operação não permitida!\r    O ducumento ") +
                        (nfe ? "NF-e" : "NFC-e") +
                        " está com numeração\r      automática ativa no ManagerEdoc.");
    std::vector<std::string> lote = {"Formato=tx2",
                                     "NumLote=" + FloatToStr(GerarNFCeNumeroLote(TipoEnvio))};
    // The coupon sent as an NF-e starts at the dashes.
    if (!nfe) Log("", mmFita, idCupom);
    Log(kTracos, mmFita, idCupom);
    Log("Início do Envio da " + palavra + " a SEFAZ", mmFita, idCupom);
    Log(" ", mmFita, idCupom);
    // Committed before the document is built. If a later step fails the coupon stays in "P", which
    // EnviarNFCe refuses to send again and ResolverNFCe takes up.
    Situacao(idCupom, "P", "Problemas ao setar a situação da NFCe para Em Processamento!\r");
    const std::vector<std::string> tx2 = gerarTX2NFCe(idCupom, TipoEnvio);
    lote.insert(lote.end(), tx2.begin(), tx2.end());
    data::Query q(&conn_);
    q.SQL.SetText("SELECT CHAVE_ACESSO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID");
    q.ParamByName("ID").SetAsFloat(idCupom);
    q.Open();
    const std::string chave = edoc::Trim(Texto(q.FieldByName("CHAVE_ACESSO").Value()));
    // Position 34 of the key, counting from 0, is the emission type. A key made for offline
    // emission (9) but sent now in another form needs this line, as the form and the key no longer
    // agree.
    if (chave.size() >= 35 && chave[34] == '9' && std::to_string(forma.codigo) != "9")
      lote.push_back("ignorarmodo=true");
    std::string texto;
    for (const std::string& l : lote) texto += l + "\r\n";
    try {
      // The copy of the text is kept for reference only; failing to store it does not stop the
      // send.
      conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET TXT2 = :T WHERE ID_CUPOM = :ID",
                    {Variant(texto), Variant(idCupom)});
      conn_.Commit();
    } catch (const std::exception&) {
    }
    Log("   Enviando arquivo...", mmFita, idCupom);
    Log("   Aguardando retorno da SEFAZ...", mmFita, idCupom);
    const std::string envio = cliente_.Post(Raiz(TipoEnvio) + "envia", {{"arquivo", texto}});
    const char* const campos = nfe ? kCamposConsultaNFe : kCamposConsulta;
    // The outcome is taken from a consult by key and not from the reply to the post. The newest
    // record comes first, so an older attempt with the same key does not answer for this one.
    const std::string consulta = cliente_.Get(Raiz(TipoEnvio) + "consulta?&" + campos +
                                              "&Visao=" + (nfe ? "TspdNFe" : "TspdNFCe") +
                                              "&Filtro=chave=" + chave + "&Ordem=handle%20desc");
    const std::string& d = cliente_.Delimitador();
    const std::string chaveResposta = edoc::Antes(edoc::Depois(consulta, d), d);
    Log("   Processando retorno da SEFAZ...", mmFita, idCupom);
    r = lerRetornoNFCe(chaveResposta, consulta, forma.descricao, TipoEnvio, idCupom,
                       edoc::Campos(edoc::Depois(campos, "="), ","));
    // The answer is stored before it is acted on, so the XML and the return are in the coupon even
    // if the next step raises.
    edoc::GravarXMLRetornoSefaz(conn_, r.xmlDestinatario, consulta, idCupom);
    tratarRetornoNFCe(r, mmFita, TipoEnvio);
    // The post's own error matters only if the document did not end up authorized. It is checked
    // after the situation was recorded, so raising here does not lose that.
    if (r.situacao != "A") edoc::validaException(envio, d);
    // The NF-e's recipients are written to the coupon's log only.
    if (edoc::Trim(r.eMailEnviado) == "Sim")
      Log("   E-mail enviado para: " + r.destinatariosEmail, nfe ? nullptr : mmFita, idCupom);
    // A contingency document is printed too once the server has registered it, since the customer
    // takes it before the authorization. lerRetornoNFCe gives "R" for the OFFLINE form.
    const bool contingencia = forma.codigo != 1;
    if (r.situacao == "A") {
      Log("   Autorizado o uso da " + palavra, mmFita, idCupom, kVerde, true);
      ImprimirNFe_NFCeManagerEdoc(FloatToStr(idCupom), chave, TipoEnvio, "I");
    } else if (contingencia &&
               (r.situacao == "R" || r.situacao == "ENVIADA" || r.situacao == "REGISTRADA")) {
      Log("   " + r.descricaoRetorno, mmFita, idCupom, kVerde, true);
      ImprimirNFe_NFCeManagerEdoc(FloatToStr(idCupom), chave, TipoEnvio, "I");
    } else {
      Log("   " + r.descricaoRetorno, mmFita, idCupom, kVermelho, true);
    }
  } catch (const std::exception& e) {
    Log(std::string("   ") + e.what(), mmFita, idCupom, kVermelho, true);
    r.descricaoRetorno = e.what();
    // Remembers whether the failure came from a server in standby; ResolverNFCe sets the same
    // flag.
    exceptionStandBy_ = edoc::Contem(edoc::Maiusculas(e.what()), "ESPDMANNFCESTANDBYEXCEPTION");
  }
  // The closing lines are written after a failure as well, so each attempt ends with its dashes in
  // the log.
  Log(" ", mmFita, idCupom);
  Log("Término do Envio da " + palavra + " a SEFAZ", mmFita, idCupom);
  Log(kTracos, mmFita, idCupom);
  return r;
}

// Reads a consult row into a record, with the server's word for the situation turned into the
// coupon's letter. Words without a letter, such as REGISTRADA, pass unchanged and
// tratarRetornoNFCe knows them. The coupon's id is put in here, and the updates that follow depend
// on it.
TRetornoManager TNFCeEdoc::lerLinhaConsultaNFCe(const std::string& linha, double idCupom,
                                                const std::vector<std::string>& campos) {
  TRetornoManager r;
  edoc::lerCamposConsulta(
      linha, cliente_.Delimitador(),
      campos.empty() ? edoc::Campos(edoc::Depois(kCamposConsulta, "="), ",") : campos, r);
  r.id_documento = idCupom;
  const std::string palavra = edoc::Maiusculas(r.situacao);
  if (palavra == "AUTORIZADA")
    r.situacao = "A";
  else if (palavra == "CANCELADA")
    r.situacao = "C";
  else if (palavra == "DENEGADA")
    r.situacao = "G";
  else if (palavra == "REJEITADA" || palavra == "INUTILIZADA")
    r.situacao = "D";
  const std::string motivo = edoc::Maiusculas(r.descricaoRetorno);
  // The reason can overrule the situation, so this comes after the letters. A "REJEITADA" for
  // duplicity becomes "D" and then "P": the document may exist at the authority, and "D" would
  // make tratarRetornoNFCe discard it. A reason with "NULL" does the same, except for authorized,
  // cancelled and denied documents.
  if (ContemAlgum(motivo, {"INDEVIDO", "EXISTE NFe JA AUTORIZADO", "LOTE EM PROCESSAMENTO",
                           "DUPLICIDADE", "INVALIDCONTENTTYPE", "OPERATION TIMED OUT",
                           "NAO CONSTA NA BASE DE DADOS DA SEFAZ",
                           "NÃO CONSTA NA BASE DE DADOS DA SEFAZ", "ENVIADA", "ENVIADO"}))
    r.situacao = "P";
  else if (edoc::Contem(motivo, "NULL") && r.situacao != "A" && r.situacao != "C" &&
           r.situacao != "G")
    r.situacao = "P";
  if (!r.situacao.empty()) {
    try {
      data::Query q(&conn_);
      q.SQL.SetText("SELECT DESCRICAO FROM KAPRO_PDV.DESCRICAO_SITUACAO WHERE SITUACAO = :S");
      // The description is looked up by the first letter, so REGISTRADA uses that of "R". A
      // failure here only shows a notice; the record is returned without the description.
      q.ParamByName("S").SetAsString(r.situacao.substr(0, 1));
      q.Open();
      if (!q.IsEmpty())
        r.descricaoSituacao = Texto(q.FieldByName("DESCRICAO").Value()).substr(0, 100);
    } catch (const std::exception& e) {
      Aviso(std::string("Ocorreu o seguinte erro ao buscar a situação da NFCe:") + e.what());
    }
  }
  return r;
}

// Adds the contingency reading to that of the consult row. For the FS-DA, DPEC and OFFLINE forms
// the server's words must confirm it: DPEC, for instance, needs "DPEC", "124" and "RECEBIDO" in
// the answer. Without confirmation the record goes back as the row gave it.
TRetornoManager TNFCeEdoc::lerRetornoNFCe(const std::string&, const std::string& consulta,
                                          const std::string& descricaoForma,
                                          TTipoEnvioNFCe TipoEnvio, double idCupom,
                                          const std::vector<std::string>& campos) {
  try {
    const std::string texto = edoc::Maiusculas(consulta);
    bool contingencia = false;
    if (descricaoForma == "FS-DA")
      contingencia = edoc::Contem(texto, "REGISTRADA") && edoc::Contem(texto, "999");
    else if (descricaoForma == "DPEC")
      contingencia = edoc::Contem(texto, "DPEC") && edoc::Contem(texto, "124") &&
                     edoc::Contem(texto, "RECEBIDO");
    else if (descricaoForma == "OFFLINE")
      contingencia = edoc::Contem(texto, "REGISTRADA");
    else if (descricaoForma == "FSDA" || descricaoForma == "Contingencia Offline")
      contingencia = true;
    TRetornoManager r = lerLinhaConsultaNFCe(consulta, idCupom, campos);
    if (contingencia) {
      if (descricaoForma == "FS-DA") {
        r.codigoRetorno = "999";
      } else if (descricaoForma == "DPEC") {
        r.codigoRetorno = "124";
      } else if (descricaoForma == "OFFLINE") {
        // "R" sends the coupon back to "D" in tratarRetornoNFCe without discarding it on the
        // server, and makes transmitirNFCe print it.
        r.situacao = "R";
        r.descricaoSituacao = "Em Digitação";
      } else if (r.situacao != "REGISTRADA") {
        r.situacao = "P";
        r.descricaoSituacao = "Processamento";
      }
      r.descricaoRetorno = (TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe emitida em Contingência "
                                                               : "NFCe emitida em Contingência ") +
                           descricaoForma;
      r.descricaoFormaEmissao = descricaoForma;
    }
    return r;
  } catch (const std::exception& e) {
    throw Exception(
        std::string("Atenção! O Manager eDoc encontrou problemas com esta NFCe! Verifique! \r") +
        e.what());
  }
}

// Asks the server for one record of the key and raises if the answer is an exception. It does not
// write to the coupon, so PedirCancelamentoNFCe can call it inside an open transaction.
TRetornoManager TNFCeEdoc::consultarNFCeChave(const std::string& chave, TTipoEnvioNFCe TipoEnvio,
                                              double idCupom) {
  const bool nfe = TipoEnvio == TTipoEnvioNFCe::TeNFE;
  const std::string resposta =
      cliente_.Get(Raiz(TipoEnvio) + "consulta?limite=1&" + kCamposConsulta + "&Visao=" +
                   (nfe ? "TspdNFe" : "TspdNFCe") + "&Filtro=chave=" + net::FormEncode(chave));
  edoc::validaException(resposta, cliente_.Delimitador());
  TRetornoManager r = lerLinhaConsultaNFCe(resposta, idCupom);
  const std::string autorizado = nfe ? "Autorizado o uso da NFe" : "Autorizado o uso da NFCe";
  // Codes 100 and 150 get fixed wording; for the other codes the server's text is kept.
  if (r.descricaoRetorno == "100" || r.codigoRetorno == "100")
    r.descricaoRetorno = autorizado;
  else if (r.codigoRetorno == "150")
    r.descricaoRetorno = autorizado + ", Autorização Fora Do Prazo";
  return r;
}

// Sets the situation and commits at once, together with anything still open on the connection.
// `falha` is put before the database's message, so the user sees which change failed.
void TNFCeEdoc::Situacao(double idCupom, const std::string& letra, const std::string& falha) {
  try {
    conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET SITUACAO = :S WHERE ID_CUPOM = :ID",
                  {Variant(letra), Variant(idCupom)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(falha + e.what());
  }
}

void TNFCeEdoc::Autoriza(const TRetornoManager& r) {
  try {
    // When the server gives no authorization date, the workstation's present time is stored.
    TDateTime quando = Now();
    if (!r.dataAutorizacao.empty()) TryStrToDateTime(r.dataAutorizacao, quando);
    conn_.ExecSQL(
        "UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'A', NUMERO_PROTOCOLO = :P, DATA_AUTORIZACAO = :D, "
        "CHAVE_ACESSO = :C, ID_TRANSMITIDO = 1 WHERE ID_CUPOM = :ID",
        {Variant(r.protocolo), Variant(quando), Variant(r.chaveAcesso), Variant(r.id_documento)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: ") +
                    e.what());
  }
}

// Applies a consulted record to the coupon. The record must come from lerLinhaConsultaNFCe, which
// fills its id. A situation outside the branches, "C" among them, leaves the coupon as it is.
void TNFCeEdoc::tratarRetornoNFCe(const TRetornoManager& r, QTextEdit* mmFita,
                                  TTipoEnvioNFCe TipoEnvio) {
  const std::string& s = r.situacao;
  if (s == "A") {
    Autoriza(r);
  } else if (s == "G") {
    // The order counts: Autoriza stores protocol, date and key but also sets "A", and the next
    // line corrects it to "G".
    Autoriza(r);
    Situacao(r.id_documento, "G", "Problemas ao setar a situação da NFCe para Denegada!\r");
  } else if (s == "P") {
    Situacao(r.id_documento, "P", "Problemas ao setar a situação da NFCe para Em Processamento!\r");
  } else if (s == "D") {
    // The rejected document is discarded on the server before the coupon returns to "D", so that
    // the key can be sent again. If the discard raises, the coupon keeps its former situation.
    DescartarNFCe(r.id_documento, r.chaveAcesso, mmFita, TipoEnvio);
    Situacao(r.id_documento, "D", "Problemas ao setar a situação da NFCe para Digitação\r");
  } else if (s == "R" || s == "ENVIADA" || s == "RECEBIDA" || s == "REGISTRADA" || s.empty()) {
    // The server still holds these documents, so the coupon returns to "D" without a discard.
    Situacao(r.id_documento, "D", "Problemas ao setar a situação da NFCe para Digitação\r");
  }
}

// Only shows the server's answer: the coupon's situation is not changed, whatever the result is.
TRetornoManager TNFCeEdoc::ConsultarNFCe(double id_Cupom, const std::string& chave_Acesso,
                                         QTextEdit* mmFita, TTipoEnvioNFCe TipoEnvio) {
  Log(kTracos, mmFita, id_Cupom);
  Log("Consultando NFCe...", mmFita, id_Cupom);
  Log("   Aguardando retorno da SEFAZ...", mmFita, id_Cupom);
  const TRetornoManager r = consultarNFCeChave(chave_Acesso, TipoEnvio, id_Cupom);
  Log("   " + r.descricaoRetorno, mmFita, id_Cupom);
  Log("Término da Consulta.", mmFita, id_Cupom);
  Log(kTracos, mmFita, id_Cupom);
  return r;
}

// Settles a coupon left in processing: consults it, asks the server to resolve it, then consults
// again and applies the result. Returns the server's reply to the request, or an empty text when
// the situation did not allow one or the request itself failed.
std::string TNFCeEdoc::ResolverNFCe(double id_cupom, const std::string& chave_Acesso,
                                    QTextEdit* mmFita, TTipoEnvioNFCe TipoEnvio) {
  const std::string palavra = TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe" : "NFCe";
  std::string resultado;
  Log(kTracos, mmFita, id_cupom);
  try {
    Log("Consultando a " + palavra + "...", mmFita, id_cupom);
    const TRetornoManager consulta = consultarNFCeChave(chave_Acesso, TipoEnvio, id_cupom);
    const std::string& s = consulta.situacao;
    if (s != "P" && s != "REGISTRADA" && s != "ENVIADA" && s != "RECEBIDA" && s != "REJEITADA") {
      Log("Somente os Cupons com a situação em: Processamento, Registrado, Enviado ou Recebido "
          "podem ser resolvidos!",
          mmFita, id_cupom);
    } else {
      Log("Resolvendo...", mmFita, id_cupom);
      QElapsedTimer tempo;
      tempo.start();
      resultado = ReplaceCaracteres(
          cliente_.Post(Raiz(TipoEnvio) + "resolve", {{"chaveNota", chave_Acesso}}));
      if (Nativo())
        Log("Tempo de processamento Sefaz..: " + QTime(0, 0)
                                                     .addMSecs(static_cast<int>(tempo.elapsed()))
                                                     .toString("HH:mm:ss")
                                                     .toStdString(),
            mmFita, id_cupom);
      edoc::validaException(resultado, cliente_.Delimitador());
      // The reply to the request does not give the final situation, so the key is consulted a
      // second time and that record is applied.
      const TRetornoManager r = consultarNFCeChave(chave_Acesso, TipoEnvio, id_cupom);
      tratarRetornoNFCe(r, mmFita, TipoEnvio);
      Log("   " + r.descricaoRetorno, mmFita, id_cupom);
    }
  } catch (const std::exception& e) {
    const std::string mensagem = e.what();
    Log("   " + mensagem, mmFita, id_cupom);
    const std::string maiusculo = edoc::Maiusculas(mensagem);
    exceptionStandBy_ = edoc::Contem(maiusculo, "ESPDMANNFCESTANDBYEXCEPTION");
    // A failed document is discarded so that it can be sent anew, except when the server does not
    // know it, is in contingency mode or is in standby. An error of the discard itself is only
    // logged, and the coupon goes back to "D" in each of these cases.
    if (!edoc::Contem(mensagem, "EspdManNFCeHandleNotFoundException") &&
        !edoc::Contem(mensagem, "O ManagerEdoc está em modo de contingência") &&
        !exceptionStandBy_) {
      try {
        DescartarNFCe(id_cupom, chave_Acesso, mmFita, TipoEnvio);
      } catch (const std::exception& d) {
        Log(std::string("   ") + d.what(), mmFita, id_cupom);
      }
    }
    Situacao(id_cupom, "D", "Problemas ao setar a situação da NFCe para Digitação\r");
  }
  Log(kTracos, mmFita, id_cupom);
  return resultado;
}

void TNFCeEdoc::CancelarNFCe(double id_Cupom, const std::string& chave_Acesso,
                             const std::string& Justificativa, QTextEdit* mmFita,
                             const std::string& UserName, TTipoEnvioNFCe TipoEnvio) {
  const std::string palavra = TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe" : "NFCe";
  Log(kTracos, mmFita, id_Cupom);
  Log("Cancelando " + palavra + "...", mmFita, id_Cupom);
  data::Query q(&conn_);
  q.SQL.SetText("SELECT SITUACAO, CHAVE_ACESSO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID");
  q.ParamByName("ID").SetAsFloat(id_Cupom);
  q.Open();
  // The situation is read from the database and not taken from the caller, so a coupon changed
  // meanwhile by another station is refused before the server is asked.
  if (q.IsEmpty() || Texto(q.FieldByName("SITUACAO").Value()) != "A") {
    Aviso(
        "Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na "
        "situação \"Autorizada\"!");
    Log(kTracos, mmFita, id_Cupom);
    return;
  }
  const std::string chave =
      chave_Acesso.empty() ? Texto(q.FieldByName("CHAVE_ACESSO").Value()) : chave_Acesso;
  std::string recusa;
  bool cancelado = false;
  try {
    // The coupon's cancellation is committed only once the server confirms it.
    db::Transaction t(conn_);
    // A coupon covered by a cash closing cannot be cancelled; the exception leaves before the
    // coupon or the server is touched.
    if (edoc::caixaFechadoCupom(conn_, id_Cupom))
      throw Exception("Fechamento de caixa já realizado.");
    // The coupon is changed first and the server asked after it, so a database problem shows while
    // the document is still valid at the authority. The date is formatted to suit the mask of the
    // update.
    edoc::registrarCancelamentoCupom(conn_,
                                     FormatDateTime("dd/mm/yyyy hh:nn:ss", DataServidor(conn_)),
                                     Justificativa, UserName, id_Cupom);
    const TRetornoManager r =
        PedirCancelamentoNFCe(id_Cupom, chave, Justificativa, TipoEnvio, recusa);
    // Not confirmed: the transaction rolls back; the log (which commits) comes after it.
    if (r.situacao == "C") {
      try {
        conn_.ExecSQL("UPDATE KAPRO_PDV.CUPOM SET CANCELAMENTO_PROTOCOLO = :P WHERE ID_CUPOM = :ID",
                      {Variant(r.protocoloCancelamento), Variant(id_Cupom)});
      } catch (const std::exception& e) {
        throw Exception(
            std::string("Ocorreu o seguinte erro ao atualizar no banco de dados o XML de "
                        "cancelamento: ") +
            e.what());
      }
      // Reached only with situation "C" from the new consult, after the protocol was stored.
      // Coupon, payments and protocol are saved together.
      t.Commit();
      cancelado = true;
    }
  } catch (const std::exception& e) {
    Aviso(std::string("Ocorreu um erro durante o cancelamento do Cupom! ") + e.what());
    Log(std::string("   ") + e.what(), mmFita, id_Cupom, kVermelho, true);
    return;
  }
  // By now the transaction is closed, so the commit inside Log cannot save half a cancellation.
  if (cancelado)
    Log("   Evento Registrado e Vinculado a " + palavra + "!", mmFita, id_Cupom, kVerde, true);
  else
    Log("   " + recusa, mmFita, id_Cupom, kVermelho, true);
  Log(kTracos, mmFita, id_Cupom);
}

// Posts the request, then consults the key, and the consult's situation is what tells whether the
// document was cancelled. It must not write to the log, because the caller's transaction is open.
TRetornoManager TNFCeEdoc::PedirCancelamentoNFCe(double id_Cupom, const std::string& chave,
                                                 const std::string& Justificativa,
                                                 TTipoEnvioNFCe TipoEnvio, std::string& recusa) {
  const std::string& d = cliente_.Delimitador();
  const std::string resposta = cliente_.Post(
      Raiz(TipoEnvio) + "cancela",
      {{"ChaveNota", chave}, {"Justificativa", Justificativa}, {"CNPJ", cnpj_}, {"Grupo", grupo_}});
  edoc::validaException(resposta, d);
  const std::vector<std::string> f = edoc::Campos(resposta, d);
  recusa.clear();
  // Joins the fields from the third on with their delimiter: "0|501|Prazo|vencido" gives
  // "Prazo|vencido", the text shown when the server does not confirm.
  for (size_t i = 2; i < f.size(); ++i) recusa += (i > 2 ? d : "") + f[i];
  TRetornoManager r = consultarNFCeChave(chave, TipoEnvio, id_Cupom);
  // The reply's first field serves as protocol when the consult brings none.
  if (r.protocoloCancelamento.empty() && !f.empty()) r.protocoloCancelamento = f[0];
  return r;
}

TStatusNFCe TNFCeEdoc::ValidarStatusNFCe(const std::string& retorno) {
  std::string texto = retorno;
  // Line ends and separators become blanks one for one, so the markers can be found whatever the
  // layout of the answer is and no position moves.
  for (char& c : texto)
    if (c == '\r' || c == '\n' || c == '|' || c == ';') c = ' ';
  // Takes the trimmed text that starts `salto` characters after the beginning of `de` and ends
  // before `ate`, or at the end of the text when `ate` does not follow. Without `de` it is empty.
  const auto entre = [&texto](const std::string& de, size_t salto, const std::string& ate) {
    const size_t inicio = texto.find(de);
    if (inicio == std::string::npos) return std::string();
    const size_t comeco = std::min(inicio + salto, texto.size());
    const size_t fim = texto.find(ate, comeco);
    return edoc::Trim(
        texto.substr(comeco, fim == std::string::npos ? std::string::npos : fim - comeco));
  };
  TStatusNFCe s;
  s.Ambiente = entre("AMBIENTE=", 8, "MODOATUAL");
  // The mode word: the first of the text between "MODOATUAL=" and "NORMAL=".
  const std::string modo = edoc::Antes(entre("MODOATUAL=", 10, "NORMAL="), " ");
  // "DPEC" gives 2 and "SCAN" 3; a word that is not listed, or no word, counts as 0.
  s.Modo = modo == "FSDA" || modo == "FS" ? 1 : modo == "DPEC" ? 2 : modo == "SCAN" ? 3 : 0;
  s.SitScan = entre("SCAN=", 8, "NORMAL=");
  s.SitSefaz = entre("NORMAL=", 10, "[Estatística]");
  return s;
}

std::string TNFCeEdoc::BandeiraCartao(const std::string& nome) {
  return edoc::CodigoBandeiraCartao(nome);
}

std::string TNFCeEdoc::RespostaStatus(const std::string& raiz, QTextEdit* mmFita) {
  // Logged with coupon 0, so the lines appear in the box but are not stored in a coupon.
  Log("Consultando Status do Serviço...", mmFita, 0);
  const std::string resposta = cliente_.Get(raiz + "status");
  Log("   " + resposta, mmFita, 0);
  return resposta;
}

TStatusNFCe TNFCeEdoc::ConsultarStatusNFCe(QTextEdit* mmFita) {
  return ValidarStatusNFCe(RespostaStatus(Raiz(TTipoEnvioNFCe::teNFCE), mmFita));
}

std::string TNFCeEdoc::RespostaStatusNFe(QTextEdit* mmFita) {
  const std::string resposta = RespostaStatus(Raiz(TTipoEnvioNFCe::TeNFE), mmFita);
  // The certificate is checked before the general test, so an expired one is kept as a notice in
  // alertaCertificado_ and does not leave as an exception. The answer is then empty, and
  // ConsultarStatusNFe returns a blank status. Each call replaces the notice of the previous one.
  alertaCertificado_ = verificaCertificadoVencido(resposta);
  if (!alertaCertificado_.empty()) return {};
  edoc::validaException(resposta, cliente_.Delimitador());
  return resposta;
}

TStatusNFCe TNFCeEdoc::ConsultarStatusNFe(QTextEdit* mmFita) {
  const std::string resposta = RespostaStatusNFe(mmFita);
  return resposta.empty() ? TStatusNFCe{} : ValidarStatusNFCe(resposta);
}

std::string TNFCeEdoc::verificaCertificadoVencido(const std::string& retorno) {
  const std::string maiusculo = edoc::Maiusculas(retorno);
  const size_t onde = maiusculo.find("CERTIFICADO VENCIDO EM");
  if (onde == std::string::npos) return {};
  // The position was found in the upper-cased copy and fits the original only if both have the
  // same length; otherwise the text is cut from the copy. The cut of 43 counts characters, not
  // bytes.
  const std::string& texto = maiusculo.size() == retorno.size() ? retorno : maiusculo;
  return "Atenção! " + QString::fromStdString(texto.substr(onde)).left(43).toStdString();
}

// Removes the document from the server and logs the reply. The coupon's own situation is left to
// the caller, which sets it to "D" afterwards.
void TNFCeEdoc::DescartarNFCe(double id_cupom, const std::string& chave_Acesso, QTextEdit* mmFita,
                              TTipoEnvioNFCe TipoEnvio) {
  const std::string palavra = TipoEnvio == TTipoEnvioNFCe::TeNFE ? "NFe" : "NFCe";
  Log(kTracos, mmFita, id_cupom);
  Log("   Descartando " + palavra + "...", mmFita, id_cupom);
  std::string resposta;
  try {
    resposta = cliente_.Post(Raiz(TipoEnvio) + "descarta", {{"chaveNota", chave_Acesso}});
    edoc::validaException(resposta, cliente_.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar no Manager e-Doc! ") + e.what());
  }
  Log("   " + resposta, mmFita, id_cupom);
  Log(kTracos, mmFita, id_cupom);
}

// Voids a range of numbers of one series in the present year. No coupon is changed; the reply goes
// back both whole and split into protocol, code and text.
TRetornoManager TNFCeEdoc::InutilizarNFCe(const std::string& Serie, const std::string& NotaIni,
                                          const std::string& NotaFin, const std::string& motivo,
                                          bool MostrarExcecao, TTipoEnvioNFCe TipoEnvio) {
  const std::string resposta =
      cliente_.Post(Raiz(TipoEnvio) + "inutiliza", {{"Ano", FormatDateTime("yy", Now())},
                                                    {"Serie", Serie},
                                                    {"NFIni", NotaIni},
                                                    {"NFFin", NotaFin},
                                                    {"CNPJ", cnpj_},
                                                    {"Justificativa", motivo}});
  TRetornoManager r;
  r.retorno_completo = resposta;
  const std::vector<std::string> f = edoc::Campos(resposta, "|");
  // Fields separated by "|" are expected; with fewer than three of them the reply is split at
  // commas. The text is joined with commas in both cases, so "0|563|Ja existe|x" gives "Ja
  // existe,x".
  std::vector<std::string> partes = f.size() >= 3 ? f : edoc::Campos(resposta, ",");
  r.protocolo = partes.empty() ? "" : partes[0];
  r.codigoRetorno = partes.size() > 1 ? partes[1] : "";
  for (size_t i = 2; i < partes.size(); ++i) r.descricaoRetorno += (i > 2 ? "," : "") + partes[i];
  const std::string maiusculo = edoc::Maiusculas(resposta);
  // With `MostrarExcecao` false a rejection comes back in the record like any other answer, and
  // the caller has to look at it.
  if (MostrarExcecao &&
      (edoc::Contem(resposta, "EXCEPTION") || edoc::Contem(maiusculo, "REJEICAO") ||
       edoc::Contem(maiusculo, "REJEIÇÃO")))
    throw Exception(r.descricaoRetorno);
  return r;
}

std::string TNFCeEdoc::BaixaPdf(const std::string& endereco, const std::string& chave) const {
  if (chave.empty() || SoNumeros(chave) != chave)
    throw Exception("Chave de acesso inválida: " + chave);
  return edoc::BaixaPdfServidor(cliente_, endereco, chave);
}

// Prints according to the terminal's mode: in "E" and "P" the server prints, in "L" the PDF is
// downloaded and printed here. "R" asks for a reprint, other values for a first print. Returns the
// server's answer or the PDF's address, and an empty text when there was nothing to do.
std::string TNFCeEdoc::ImprimirNFe_NFCeManagerEdoc(const std::string& /*ID_CUPOM*/,
                                                   const std::string& chave_acesso,
                                                   TTipoEnvioNFCe TipoEnvio,
                                                   const std::string& TipoImpressao) {
  if (edoc::Trim(chave_acesso).empty()) return {};
  const std::string chave = net::FormEncode(chave_acesso);
  if (TipoEnvio == TTipoEnvioNFCe::TeNFE) {
    const std::string endereco =
        cliente_.Get("/ManagerAPIWeb/nfe/imprime?chavenota=" + chave + "&url=1&ModoImpressao=PDF");
    // An NF-e is opened for the user in any mode; the terminal's setting is for coupons only.
    ui::Dialogs().OpenDocument(BaixaPdf(endereco, chave_acesso));
    return endereco;
  }
  const bool reimpressao = TipoImpressao == "R";
  // The first print of modes "E" and "P" is the server's, from the batch's printer line.
  if (formaImpressao_ == "E") {
    if (!reimpressao) return {};
    return ImprimeDanfceServidor(chave_acesso, impressora_, reimpressao);
  }
  if (formaImpressao_ == "P") {
    if (!reimpressao) return {};
    return cliente_.Post("/ManagerAPIWeb/printmanager", {{"chave", chave_acesso},
                                                         {"Visao", "TspdNFCe"},
                                                         {"sincronizadopm", "0"},
                                                         {"cnpj", cnpj_},
                                                         {"grupo", grupo_}});
  }
  if (formaImpressao_ == "L") {
    const std::string endereco = EnderecoDanfce(chave_acesso, reimpressao);
    ui::Dialogs().PrintDocument(BaixaPdf(endereco, chave_acesso));
    return endereco;
  }
  return {};
}

// The server sends the coupon to the printer itself. Without a printer name the parameter is left
// out and the choice is the server's. A second copy carries the words SEGUNDA VIA.
std::string TNFCeEdoc::ImprimeDanfceServidor(const std::string& chave_acesso,
                                             const std::string& impressora, bool segundaVia) {
  return cliente_.Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + net::FormEncode(chave_acesso) +
                      "&Url=0&ModoImpressao=impressora" +
                      (impressora.empty() ? "" : "&Impressora=" + net::FormEncode(impressora)) +
                      "&quantidade=1" + (segundaVia ? "&TextoLivre=SEGUNDA%20VIA" : ""));
}

// Asks for the address of the PDF instead of a print; the file is downloaded separately by
// BaixaPdf.
std::string TNFCeEdoc::EnderecoDanfce(const std::string& chave_acesso, bool segundaVia) {
  return cliente_.Get("/ManagerAPIWeb/nfce/imprime?chavenota=" + net::FormEncode(chave_acesso) +
                      "&url=1" + (segundaVia ? "&TextoLivre=SEGUNDA%20VIA" : ""));
}

std::string TNFCeEdoc::PdfDanfce(const std::string& chave_acesso) {
  return BaixaPdf(EnderecoDanfce(chave_acesso, false), chave_acesso);
}

void TNFCeEdoc::ImprimirNFCe(const std::string& chave_acesso, QTextEdit* mmFita) {
  Log(kTracos, mmFita, 0);
  Log("Imprimindo...", mmFita, 0);
  const std::string resposta =
      ImprimirNFe_NFCeManagerEdoc("", chave_acesso, TTipoEnvioNFCe::teNFCE, "R");
  edoc::validaException(resposta, cliente_.Delimitador());
  Log("   " + resposta, mmFita, 0);
  Log(kTracos, mmFita, 0);
}

void TNFCeEdoc::PreviewNFCe(const std::string& chave_acesso, QTextEdit* mmFita) {
  Log(kTracos, mmFita, 0);
  Log("  Gerando PDF...", mmFita, 0);
  ImprimirNFe_NFCeManagerEdoc("", chave_acesso, TTipoEnvioNFCe::TeNFE, "");
  Log(kTracos, mmFita, 0);
}

void TNFCeEdoc::EnviarEmailNFCe(double idCupom, const std::string& Emails,
                                const std::string& Chave_Acesso, QTextEdit* mmFita,
                                TTipoEnvioNFCe TipoEnvio) {
  if (Emails.empty()) return;
  Log(kTracos, mmFita, idCupom);
  Log("Enviando e-mail...", mmFita, idCupom);
  std::string resposta;
  try {
    resposta = cliente_.PostCorpo(
        Raiz(TipoEnvio) + "email",
        edoc::CorpoLinhas({{"EmailDestinatario", Emails}, {"ChaveNota", Chave_Acesso}}));
    edoc::validaException(resposta, cliente_.Delimitador());
  } catch (...) {
    Log("   " + resposta, mmFita, idCupom);
    Log("   E-mail enviado para: " + Emails, mmFita, idCupom);
    Log(kTracos, mmFita, idCupom);
    throw;
  }
  Log("   " + resposta, mmFita, idCupom);
  Log("   E-mail enviado para: " + Emails, mmFita, idCupom);
  Log(kTracos, mmFita, idCupom);
}

void TNFCeEdoc::RecuperarXMLNFCe(const std::string& chave_acesso, QTextEdit* mmFita,
                                 double id_Cupom, TTipoEnvioNFCe TipoEnvio) {
  // Without a key there is nothing to ask the server, and the method ends without an error.
  if (edoc::Trim(chave_acesso).empty()) {
    if (Nativo()) Log("Não existe chave gerada para recuperar o xml.", mmFita, id_Cupom);
    return;
  }
  Log(kTracos, mmFita, id_Cupom);
  Log("Recuperando o xml...", mmFita, id_Cupom);
  const bool nfe = TipoEnvio == TTipoEnvioNFCe::TeNFE;
  // Only an authorized document is asked for, the newest first, and with the XML as the single
  // field, so the whole answer can be unwrapped as one text.
  const std::string resposta = cliente_.Get(
      Raiz(TipoEnvio) + "consulta?&Campos=xmldestinatario&Visao=" + (nfe ? "TspdNFe" : "TspdNFCe") +
      "&Filtro=chave=" + net::FormEncode(chave_acesso) +
      "+and+situacao=AUTORIZADA&Limite=100&Inicio=0&Ordem=handle%20desc");
  edoc::validaException(resposta, cliente_.Delimitador());
  const std::string xml = edoc::LimpaXmlNFCe(resposta);
  if (edoc::Trim(xml).empty()) {
    Log("  Não foi possível recuperar o xml.", mmFita, id_Cupom);
  } else {
    // Saved under the key's digits only.
    if (SoNumeros(chave_acesso) != chave_acesso)
      throw Exception("Chave de acesso inválida: " + chave_acesso);
    const std::string caminho = ui::Env().TempFolder() + chave_acesso + ".xml";
    // The file is written to the temporary folder before the question, so it stays there even when
    // the user chooses not to open it.
    WriteFileBytes(caminho, xml);
    Log("   Arquivo xml gerado em: " + caminho, mmFita, id_Cupom);
    if (ui::MessageDlg(
            "Deseja visualizar o arquivo XML referente ao cupom nº " + FloatToStr(id_Cupom) + "?",
            ui::MsgDlgType::Confirmation,
            {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
      ui::Dialogs().OpenDocument(caminho);
  }
  Log(kTracos, mmFita, id_Cupom);
}

}  // namespace kapro
