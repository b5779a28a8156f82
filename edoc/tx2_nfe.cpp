/*
 * Builds the TX2 text of an NF-e from the database as a list of "field=value" lines framed by
 * verbs such as INCLUIR, INCLUIRITEM and SALVAR. Two tables pair each header or item field with an
 * SQL expression; Selecao turns a table into a SELECT whose column aliases are the field names,
 * and incluirTagsTx2 writes a fetched row as lines. montarTx2NFe drives this: it checks the note
 * first, then binds the parameters and appends header, groups, items, payment and e-mail to fe.NFe
 * in order. The conditions on tax situations are macros shared by the item fields and the sums of
 * TotaisItens, which keeps the totals in step with what the items declare. A NULL column writes no
 * line, and the expressions rely on that to leave a field out.
 */
#include "edoc/tx2_nfe.h"

#include "core/Rotinas.h"
#include "core/digest.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "edoc/cfop_devolucao.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// One column of a generated SELECT. Id serves both as the SQL alias and as the name written to the
// text, so its spelling and case are part of the output. Both pointers are borrowed and must
// outlive the static tables that hold them: use literals or strings of static duration.
struct CampoTx2 {
  const char* Id;
  const char* Expressao;  // nullptr: the layout's field is not filled (NULL, not written)
};

const char* const kDinheiro = "'FM999999999990.00'";

// Money with two decimals; the item's ICMS situations with an own ICMS, with a charged ST, the
// taxed IPI situations and the PIS/COFINS situations by rate or of other operations.
#define DINHEIRO(x) "TO_CHAR(" x ", 'FM999999999990.00')"
// The situation is read from the second and third characters of CST_ICMS, so '060' compares as
// '60'. A situation 90 counts when it has a base: '090' with base 100 does, '090' with a null or
// zero base does not. The outer parentheses matter, because the macro contains an OR and is
// combined with AND in pRedBC_N14.
#define ICMS_PROPRIO                                                                      \
  "(SUBSTR(I.CST_ICMS, 2, 2) IN ('00', '10', '20', '51', '70') OR SUBSTR(I.CST_ICMS, 2, " \
  "2) = '90' AND NVL(I.BASE_CALCULO_ICMS, 0) > 0)"
// Judged apart from ICMS_PROPRIO. Situations 10 and 70 satisfy both and write both sets of fields,
// 30 satisfies this one alone, and a 90 can satisfy both, one or neither, depending on which of
// its two bases is above zero.
#define ICMS_ST                                                                         \
  "(SUBSTR(I.CST_ICMS, 2, 2) IN ('10', '30', '70') OR SUBSTR(I.CST_ICMS, 2, 2) = '90' " \
  "AND NVL(I.BASE_CALCULO_ICMS_ST, 0) > 0)"
// With a null CST_IPI the test is unknown in SQL, so a CASE on it falls through: the item writes
// no IPI tax lines, and its VALOR_IPI adds 0 to the total.
#define IPI_TRIB "I.CST_IPI IN ('00', '49', '50', '99')"
// Depends on the destination base alone, not on the tax situation. It is the condition of the
// item's destination fields and also of the DIFAL count in TotaisItens, which opens the matching
// header totals.
#define DIFAL "NVL(I.BASE_CALCULO_ICMS_UF_DESTINO, 0) > 0"
// Needs both the situation and a retained base: a '060' item with no base writes none of the three
// retained ST fields.
#define ST_RETIDO "SUBSTR(I.CST_ICMS, 2, 2) = '60' AND NVL(I.BASE_CALCULO_ST_RETIDO, 0) > 0"
// The codes are compared as text, which orders two-digit codes as numbers would: '50' and '99'
// pass the second test, '06' fails both. The parentheses keep the OR together wherever the macro
// is placed.
#define COM_ALIQUOTA(cst) "(" cst " IN ('01', '02') OR " cst " >= '49')"
// The monophasic fuel ICMS: the own operation (02, 15, 53), the retention (15) and the tax
// retained earlier (61).
#define MONO_PROPRIO "SUBSTR(I.CST_ICMS, 2, 2) IN ('02', '15', '53')"
// Situation 15 is in MONO_PROPRIO as well, so such an item declares its own operation and the
// retention side by side, and both sets of totals add it up.
#define MONO_RETENCAO "SUBSTR(I.CST_ICMS, 2, 2) = '15'"
// Situation 61 is outside MONO_PROPRIO: its item raises the QBCMONORET and VICMSMONORET sums but
// not the MONO count, which matters to TOTAL_MONO.
#define MONO_RETIDO "SUBSTR(I.CST_ICMS, 2, 2) = '61'"
// Situation 53 is also in MONO_PROPRIO, so MONO_OPERACAO has to test this condition first. In the
// other order the NVL branch would catch 53 and write a zero where the kept value is null and the
// line should be left out.
#define MONO_DIFERIDO "SUBSTR(I.CST_ICMS, 2, 2) = '53'"
// Zeros in the mask force the decimals and FM drops the leading blanks: 1234.5 becomes 1234.5000.
// The point of the mask is a literal one in Oracle, so the session's decimal sign does not alter
// the text.
#define QUANTIDADE_MONO(x) "TO_CHAR(" x ", 'FM99999999990.0000')"
// A rate of up to 4 decimals (an ad rem rate per litre, a percentage).
#define TAXA(x) "TO_CHAR(" x ", 'FM990.0000')"
// Without an ELSE the value is NULL when the condition fails, and incluirTagsTx2 writes no line
// for a NULL. This is how a field of one tax situation stays out of the items of another.
#define SO(condicao, x) "CASE WHEN " condicao " THEN " x " END"
// A situation 51 item with a deferred share: the operation's ICMS (its base at its rate), of
// which what is due is the item's ICMS and the rest the deferred part.
#define DIFERIMENTO "SUBSTR(I.CST_ICMS, 2, 2) = '51' AND NVL(INS.ICMS_DIFERIDO, 0) > 0"
// Rounded to cents before the ICMS due is taken off, so the two parts add up to the value
// declared. A base of 1000.00 at 18 gives 180.00; with 120.00 as the item's ICMS, the deferred
// part written is 60.00.
#define ICMS_OPERACAO "ROUND(NVL(I.BASE_CALCULO_ICMS, 0) * NVL(I.ALIQUOTA_ICMS, 0) / 100, 2)"
// The relieved ICMS of a situation whose group declares relief; the item's price is not
// reduced by it (the sale note keeps it beside the price).
#define DESONERACAO                                                             \
  "SUBSTR(I.CST_ICMS, 2, 2) IN ('20', '30', '40', '41', '50', '70', '90') AND " \
  "NVL(INS.VALOR_DESONERACAO, 0) > 0"
// Under 53 the value as kept (the deferral may leave it out); under 02 and 15 always.
#define MONO_OPERACAO(formato, x)                                      \
  "CASE WHEN " MONO_DIFERIDO " THEN " formato(x) " WHEN " MONO_PROPRIO \
                                                 " THEN " formato("NVL(" x ", 0)") " END"
// MONO counts the items with an own monophasic operation. With one '002' item it is 1 and the six
// totals are written, those without value as 0.00. With '061' items alone it is 0, so the retained
// totals go when above zero and the other four stay out. The argument is a column alias of
// TotaisItens, given as a literal.
#define TOTAL_MONO(x) \
  "CASE WHEN IT.MONO > 0 OR IT." x " > 0 THEN " DINHEIRO("NVL(IT." x ", 0)") " END"

// A text cut to the length the layout allows.
#define CORTE(x, n) "SUBSTR(" x ", 1, " #n ")"

#define DATA_HORA(x) KAPRO_DATA_HORA_EMITENTE(x)

// A plate as the layout takes it: upper case, without the hyphen or the space of the plate mask.
#define PLACA(x) "REPLACE(REPLACE(UPPER(" x "), '-', ''), ' ', '')"
// The vehicle of the carrier goes unless the company keeps it out of deliveries beyond its own
// municipality.
#define ENVIA_VEICULO \
  "(:NAO_ENVIA_TRANSP = 0 OR CE.CODIGO_MUNICIPIO_IBGE = CD.CODIGO_MUNICIPIO_IBGE)"

// The ANP code of the item's fuel: the standalone item's own, else its product's.
#define CODIGO_ANP "COALESCE(INS.CODIGO_PRODUTO_ANP, PRC.CODIGO_PRODUTO_ANP)"

// The recipient abroad.
#define KAPRO_ESTRANGEIRO KAPRO_ENTIDADE_EXTERIOR("D")

// The purpose: a return (4) when an item carries a return CFOP, else a normal note (1).
const std::string& FinalidadeNFe() {
  // Static because CamposCabecalho keeps its c_str() in a table that lives as long as the program;
  // a temporary would leave that pointer dangling. The CFOP is compared without its first digit,
  // so 5202 and 6202 are both looked up as 202, whichever side of the state border the return
  // crosses.
  static const std::string expressao =
      "CASE WHEN EXISTS (SELECT 1 FROM KAPRO_NFE.ITEM_NOTA FI WHERE FI.ID_NOTA_FISCAL = "
      "N.ID_NOTA_FISCAL AND SUBSTR(FI.CFOP, 2, 3) IN (" +
      ListaSqlFinaisCfopDevolucao() + ")) THEN 4 ELSE 1 END";
  return expressao;
}

// The header's fields in the layout's order.
const std::vector<CampoTx2>& CamposCabecalho() {
  // The aliases used here (N, E, P, D, S, PA, T, R, CE, CD, CL, IT) are those of the FROM clause
  // in montarTx2NFe, and each :NAME is bound there, so a new field may need a join or a parameter
  // in that method. Entry order is line order. Several fields are cut from the 44-digit access
  // key: characters 1 and 2 are the state, 21 and 22 the model, 36 to 43 the numeric code and 44
  // the check digit.
  static const std::vector<CampoTx2> campos = {
      {"versao_A02", "'4.00'"},
      {"ID_A03", "'NFe' || N.CHAVE_ACESSO"},
      {"cUF_B02", "SUBSTR(N.CHAVE_ACESSO, 1, 2)"},
      {"cNF_B03", "NVL(SUBSTR(N.CHAVE_ACESSO, 36, 8), TO_CHAR(N.ID_NOTA_FISCAL))"},
      {"natOp_B04", CORTE("N.NATUREZA_OPERACAO", 60)},
      {"indPag_B05", nullptr},
      {"mod_B06", "NVL(SUBSTR(N.CHAVE_ACESSO, 21, 2), '55')"},
      {"serie_B07", "N.SERIE"},
      {"nNF_B08", "N.NUMERO_DOCUMENTO"},
      {"dEmi_B09", nullptr},
      {"dhEmi_B09", DATA_HORA("N.DATA_EMISSAO")},
      {"dSaiEnt_B10", nullptr},
      {"dhSaiEnt_B10",
       "CASE WHEN N.DATA_SAIDA_ENTRADA IS NOT NULL THEN " DATA_HORA("N.DATA_SAIDA_ENTRADA") " END"},
      {"hSaiEnt_B10a", nullptr},
      {"tpNF_B11", "N.TIPO_DOCUMENTO"},
      {"cMunFG_B12", "TO_CHAR(CE.CODIGO_MUNICIPIO_IBGE)"},
      {"tpImp_B21", "1"},
      {"tpEmis_B22", "NVL(N.FORMA_EMISSAO, 1)"},
      {"cDV_B23", "SUBSTR(N.CHAVE_ACESSO, 44, 1)"},
      {"tpAmb_B24", "NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2)"},
      {"finNFe_B25", FinalidadeNFe().c_str()},
      // A final consumer as billing taxes it, or one the destination's ICMS is due for.
      {"indFinal_B25a", "CASE WHEN " KAPRO_CONSUMIDOR_FINAL(
                            "CL", "D") " OR NVL(IT.VICMSUFDEST, 0) > 0 THEN 1 ELSE 0 END"},
      {"indPres_B25b", "9"},
      // 1: sold through the platform of the order category's intermediary; declared only while
      // the intermediary's technical note is in force.
      {"indIntermed_b25c",
       "CASE WHEN :INTERMEDIACAO = 1 THEN CASE WHEN N.TIPO_DOCUMENTO = 1 AND (SELECT "
       "CP.CNPJ_INTERMEDIADOR FROM KAPRO_VEN.CATEGORIA_PEDIDO CP WHERE "
       "CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.CATEGORIA) IS NOT NULL THEN 1 ELSE 0 END END"},
      {"procEmi_B26", "0"},
      {"verProc_B27", "'KAPRO'"},
      {"dhCont_B28", "CASE WHEN NVL(N.FORMA_EMISSAO, 1) <> 1 THEN " DATA_HORA(
                         "NVL(N.DATA_CONTINGENCIA, N.DATA_EMISSAO)") " END"},
      {"xJust_B29",
       "CASE WHEN NVL(N.FORMA_EMISSAO, 1) <> 1 THEN " CORTE("N.MOTIVO_CONTINGENCIA", 256) " END"},
      {"CNPJ_C02", "KAPRO.SO_NUMERO(E.CGC)"},
      {"CPF_C02a", nullptr},
      {"xNome_C03", CORTE("E.RAZAO_SOCIAL", 60)},
      {"xFant_C04", CORTE("E.NOME_FANTASIA", 60)},
      {"xLgr_C06", CORTE("E.ENDERECO", 60)},
      {"nro_C07", CORTE("NVL(E.NUMERO, 'S/N')", 60)},
      {"xCpl_C08", nullptr},
      {"xBairro_C09", CORTE("E.BAIRRO", 60)},
      {"cMun_C10", "TO_CHAR(CE.CODIGO_MUNICIPIO_IBGE)"},
      {"xMun_C11", CORTE("E.CIDADE", 60)},
      {"UF_C12", "E.UF"},
      {"CEP_C13", "KAPRO.SO_NUMERO(E.CEP)"},
      {"cPais_C14", "1058"},
      {"xPais_C15", "'BRASIL'"},
      {"fone_C16", "KAPRO.SO_NUMERO(E.FONE)"},
      {"IE_C17", "KAPRO.SO_NUMERO(E.INSCRICAO_ESTADUAL)"},
      {"IEST_C18", nullptr},
      {"CRT_C21", "NVL(E.CRT, 3)"},
      {"CNPJ_E02",
       "CASE WHEN NOT " KAPRO_ESTRANGEIRO
       " AND LENGTH(KAPRO.SO_NUMERO(D.CPF_CNPJ)) = 14 THEN KAPRO.SO_NUMERO(D.CPF_CNPJ) END"},
      {"CPF_E03",
       "CASE WHEN NOT " KAPRO_ESTRANGEIRO
       " AND LENGTH(KAPRO.SO_NUMERO(D.CPF_CNPJ)) < 14 THEN KAPRO.SO_NUMERO(D.CPF_CNPJ) END"},
      {"idEstrangeiro_E03a", "CASE WHEN " KAPRO_ESTRANGEIRO " THEN ' ' END"},
      {"xNome_E04", CORTE("NVL(N.NOME_DEST, D.NOME)", 60)},
      {"indIEDest_E16a", KAPRO_INDICADOR_IE_DESTINATARIO("CL", "D")},
      {"xLgr_E06", CORTE("D.ENDERECO", 60)},
      {"nro_E07", CORTE("NVL(D.NUMERO, 'S/N')", 60)},
      {"xCpl_E08", nullptr},
      {"xBairro_E09", CORTE("D.BAIRRO", 60)},
      {"cMun_E10",
       "CASE WHEN " KAPRO_ESTRANGEIRO " THEN '9999999' ELSE TO_CHAR(CD.CODIGO_MUNICIPIO_IBGE) END"},
      {"xMun_E11",
       "CASE WHEN " KAPRO_ESTRANGEIRO " THEN 'EXTERIOR' ELSE " CORTE("D.CIDADE", 60) " END"},
      {"UF_E12", KAPRO_UF_DESTINATARIO("D")},
      {"CEP_E13", "CASE WHEN NOT " KAPRO_ESTRANGEIRO " THEN KAPRO.SO_NUMERO(D.CEP) END"},
      {"cPais_E14",
       "CASE WHEN " KAPRO_ESTRANGEIRO " THEN NVL(PA.CODIGO_BACEN, PA.CODIGO_PAIS) ELSE '1058' END"},
      {"xPais_E15", "CASE WHEN " KAPRO_ESTRANGEIRO " THEN UPPER(PA.NOME) ELSE 'BRASIL' END"},
      {"fone_E16", "KAPRO.SO_NUMERO(D.FONE)"},
      {"IE_E17", "CASE WHEN NOT " KAPRO_ESTRANGEIRO
                 " AND UPPER(D.RG_INSCRICAO) <> 'ISENTO' THEN KAPRO.SO_NUMERO(D.RG_INSCRICAO) END"},
      {"ISUF_E18", nullptr},
      // The recipient's first billing e-mail.
      {"email_E19",
       "(SELECT MIN(" CORTE("M.EMAIL", 60) ") FROM KAPRO_VEN.ENTIDADE_EMAIL M WHERE M.ID_ENTIDADE "
                                           "= D.ID_ENTIDADE AND M.TIPO_MAIL = 'FA')"},
      // The totals add the items' values up (the ICMS block of the layout is sent whole); the
      // ICMS base and tax only of the items that declare them.
      {"vBC_W03", "TO_CHAR(NVL(IT.VBC, 0), 'FM999999999990.00')"},
      {"vICMS_W04", "TO_CHAR(NVL(IT.VICMS, 0), 'FM999999999990.00')"},
      {"vICMSDeson_W04a", "TO_CHAR(NVL(IT.VICMSDESON, 0), 'FM999999999990.00')"},
      {"vBCST_W05", "TO_CHAR(NVL(IT.VBCST, 0), 'FM999999999990.00')"},
      {"vST_W06", "TO_CHAR(NVL(IT.VST, 0), 'FM999999999990.00')"},
      {"vFCPST_W06a", "'0.00'"},
      {"vFCPSTRet_W06b", "'0.00'"},
      // The monophasic totals: all of them on a note with an item of its own operation, else
      // the positive ones.
      {"qBCMono_W06b1", TOTAL_MONO("QBCMONO")},
      {"vICMSMono_W06c", TOTAL_MONO("VICMSMONO")},
      {"qBCMonoReten_W06c1", TOTAL_MONO("QBCMONORETEN")},
      {"vICMSMonoReten_W06d", TOTAL_MONO("VICMSMONORETEN")},
      {"qBCMonoRet_W06d1", TOTAL_MONO("QBCMONORET")},
      {"vICMSMonoRet_W06e", TOTAL_MONO("VICMSMONORET")},
      {"vProd_W07", "TO_CHAR(NVL(IT.VPROD, 0), 'FM999999999990.00')"},
      {"vFrete_W08", "TO_CHAR(NVL(IT.VFRETE, 0), 'FM999999999990.00')"},
      {"vSeg_W09", "TO_CHAR(NVL(IT.VSEG, 0), 'FM999999999990.00')"},
      {"vDesc_W10", "TO_CHAR(NVL(IT.VDESC, 0), 'FM999999999990.00')"},
      {"vII_W11", "'0.00'"},
      {"vIPI_W12", "TO_CHAR(NVL(IT.VIPI, 0), 'FM999999999990.00')"},
      {"vIPIDevol_W12a", "'0.00'"},
      {"vPIS_W13", "TO_CHAR(NVL(IT.VPIS, 0), 'FM999999999990.00')"},
      {"vCOFINS_W14", "TO_CHAR(NVL(IT.VCOFINS, 0), 'FM999999999990.00')"},
      {"vOutro_W15", "TO_CHAR(NVL(IT.VOUTRO, 0), 'FM999999999990.00')"},
      {"vNF_W16", "TO_CHAR(N.VALOR_TOTAL, 'FM999999999990.00')"},
      {"vTotTrib_W16a", nullptr},
      {"modFrete_X02",
       "CASE UPPER(S.TIPO_FRETE) WHEN 'C' THEN 0 WHEN 'F' THEN 1 WHEN 'T' THEN 2 ELSE CASE WHEN "
       "S.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 9 ELSE 0 END END"},
      {"CNPJ_X04", "CASE WHEN LENGTH(KAPRO.SO_NUMERO(T.CGC)) = 14 THEN KAPRO.SO_NUMERO(T.CGC) END"},
      {"CPF_X05", "CASE WHEN LENGTH(KAPRO.SO_NUMERO(T.CGC)) = 11 THEN KAPRO.SO_NUMERO(T.CGC) END"},
      {"xNome_X06", CORTE("T.RAZAO_SOCIAL", 60)},
      {"IE_X07",
       "CASE WHEN UPPER(T.INSCRICAO_ESTADUAL) = 'ISENTO' THEN 'ISENTO' ELSE "
       "KAPRO.SO_NUMERO(T.INSCRICAO_ESTADUAL) END"},
      {"xEnder_X08",
       "CASE WHEN T.ENDERECO IS NOT NULL THEN SUBSTR(T.ENDERECO || CASE WHEN T.NUMERO IS NOT NULL "
       "THEN ', ' || T.NUMERO END, 1, 60) END"},
      {"xMun_X09", CORTE("T.CIDADE", 60)},
      {"UF_X10", "UPPER(T.UF)"},
      {"placa_X19",
       "CASE WHEN " ENVIA_VEICULO " THEN " PLACA("NVL(R.PLACA_VEICULO, S.PLACA_VEICULO)") " END"},
      {"UF_X20",
       "CASE WHEN " ENVIA_VEICULO " AND NVL(R.PLACA_VEICULO, S.PLACA_VEICULO) IS NOT NULL THEN "
       "UPPER(NVL(R.UF_PLACA, S.UF_PLACA)) END"},
      {"RNTC_X21",
       "CASE WHEN " ENVIA_VEICULO " AND NVL(R.PLACA_VEICULO, S.PLACA_VEICULO) IS NOT NULL THEN "
       "T.RNTRC END"},
      // The load list's trailer, its state from the fleet's vehicle of that plate.
      {"placa_X23", "CASE WHEN " ENVIA_VEICULO " THEN " PLACA("R.PLACA_CARRETA") " END"},
      {"UF_X24", "CASE WHEN " ENVIA_VEICULO " AND R.PLACA_CARRETA IS NOT NULL THEN (SELECT "
                 "UPPER(MIN(EQ.UF_PLACA)) FROM KAPRO_FRO.EQUIPAMENTO EQ WHERE " PLACA(
                     "EQ.PLACA") " = " PLACA("R.PLACA_CARRETA") ") END"},
      {"qVol_X27", nullptr},
      {"esp_X28", CORTE("S.ESPECIE_VOLUMES", 60)},
      {"marca_X29", CORTE("S.MARCA", 60)},
      {"pesoL_X31",
       "CASE WHEN S.PESO_LIQUIDO IS NOT NULL THEN TO_CHAR(S.PESO_LIQUIDO, 'FM999999999990.000') "
       "END"},
      {"pesoB_X32",
       "CASE WHEN S.PESO_BRUTO IS NOT NULL THEN TO_CHAR(S.PESO_BRUTO, 'FM999999999990.000') END"},
      {"nLacre_X34", "R.NUMERO_LACRE"},
      {"infAdFisco_Z02", nullptr},
      {"infCpl_Z03", CORTE("S.OBSERVACOES_CORPO", 5000)},
      {"impressora", ":IMPRESSORA_EDOC"},
      {"idDest_B11a",
       "CASE WHEN " KAPRO_ESTRANGEIRO
       " THEN 3 WHEN UPPER(D.UF) = UPPER(E.UF) THEN 1 WHEN D.UF IS NOT NULL THEN 2 END"},
      // The interstate-consumer ICMS, when an item declares it.
      {"vFCPUFDest_W04c", "CASE WHEN IT.DIFAL > 0 THEN " DINHEIRO("IT.VFCPUFDEST") " END"},
      {"vICMSUFDest_W04e", "CASE WHEN IT.DIFAL > 0 THEN " DINHEIRO("IT.VICMSUFDEST") " END"},
      {"vICMSUFRemet_W04g", "CASE WHEN IT.DIFAL > 0 THEN " DINHEIRO("IT.VICMSUFREMET") " END"},
      {"vFCP_W04h", "'0.00'"},
      {"vServ_X12", nullptr},
      {"vBCRet_X13", nullptr},
      {"pICMSRet_X14", nullptr},
      {"vICMSRet_X15", nullptr},
      {"CFOP_X16", nullptr},
      {"cMunFG_X17", nullptr},
      {"CNPJ_ZD02", "CASE WHEN :RESP_TECNICO = 1 THEN KAPRO.SO_NUMERO(P.CNPJ_RESP_TECNICO) END"},
      {"XCONTATO_ZD04", "CASE WHEN :RESP_TECNICO = 1 THEN P.NOME_RESP_TECNICO END"},
      {"EMAIL_ZD05", "CASE WHEN :RESP_TECNICO = 1 THEN P.EMAIL_RESP_TECNICO END"},
      {"FONE_ZD06", "CASE WHEN :RESP_TECNICO = 1 THEN KAPRO.SO_NUMERO(P.FONE_RESP_TECNICO) END"},
      {"idCSRT_ZD08", ":ID_CSRT"},
      {"hashCSRT_ZD09", ":HASH_CSRT"},
  };
  // The first call builds the table and later calls return the same one, so a value that differs
  // from note to note must come from a column or a bound parameter, not from C++ text put in here.
  return campos;
}

const std::vector<CampoTx2>& CamposItem() {
  // Expressions may use I, INS and PRC, joined in MontarItensNFe, and the parameter UF_CONSUMO.
  // The note itself is not joined there, which is why cBenef_I05f reaches the company through a
  // subquery of its own; that subquery must give one row at most, as Oracle raises an error for a
  // scalar subquery with more. INS and PRC come from outer joins, so their columns can be null for
  // an item.
  static const std::vector<CampoTx2> campos = {
      {"nItem_H02", "I.NUMERO_ITEM"},
      {"cProd_I02", CORTE("I.CODIGO_PRODUTO", 60)},
      {"cEAN_I03", "'SEM GTIN'"},
      {"xProd_I04", CORTE("I.DESCRICAO", 120)},
      {"NCM_I05", "I.NCM"},
      {"CEST_I05c", "I.CEST"},
      // The benefit code the company holds for the item's ICMS situation, when it must declare
      // its benefits.
      {"cBenef_I05f",
       "(SELECT B.CODIGO_BENEFICIO FROM KAPRO_NFE.NOTA_FISCAL BN JOIN KAPRO_FIS.EMPRESA BE ON "
       "BE.CODIGO_EMPRESA = BN.CODIGO_EMPRESA JOIN KAPRO_FIS.EMPRESA_BENEFICIO_ICMS B ON "
       "B.CODIGO_EMPRESA = BN.CODIGO_EMPRESA AND B.CODIGO_SITUACAO_TRIBUTARIA = I.CST_ICMS WHERE "
       "BN.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND NVL(BE.EXIGE_BENEFICIO_FISCAL_ICMS, 0) = 1)"},
      {"CFOP_I08", "I.CFOP"},
      {"uCom_I09", "I.UNIDADE"},
      {"qCom_I10", "TO_CHAR(I.QUANTIDADE, 'FM99999999990.0000')"},
      {"vUnCom_I10a", "TO_CHAR(I.VALOR_UNITARIO, 'FM99999999990.0000000000')"},
      {"vProd_I11", "TO_CHAR(I.VALOR_TOTAL, 'FM999999999990.00')"},
      {"cEANTrib_I12", "'SEM GTIN'"},
      {"uTrib_I13", "I.UNIDADE"},
      {"qTrib_I14", "TO_CHAR(I.QUANTIDADE, 'FM99999999990.0000')"},
      {"vUnTrib_I14a", "TO_CHAR(I.VALOR_UNITARIO, 'FM99999999990.0000000000')"},
      {"indTot_I17b", "1"},
      {"vFrete_I15", "CASE WHEN NVL(I.VALOR_FRETE, 0) > 0 THEN " DINHEIRO("I.VALOR_FRETE") " END"},
      {"vSeg_I16", "CASE WHEN NVL(I.VALOR_SEGURO, 0) > 0 THEN " DINHEIRO("I.VALOR_SEGURO") " END"},
      {"vDesc_I17",
       "CASE WHEN NVL(I.VALOR_DESCONTO, 0) > 0 THEN " DINHEIRO("I.VALOR_DESCONTO") " END"},
      {"vOutro_I17a", "CASE WHEN NVL(I.VALOR_OUTRAS_DESPESAS, 0) > 0 THEN " DINHEIRO(
                          "I.VALOR_OUTRAS_DESPESAS") " END"},
      {"orig_N11", "NVL(I.ORIGEM_MERCADORIA, 0)"},
      {"CST_N12", "SUBSTR(I.CST_ICMS, 2, 2)"},
      // The own ICMS of situations 00, 10, 20, 51 and 70, and of 90 with a base.
      {"modBC_N13", "CASE WHEN " ICMS_PROPRIO " THEN NVL(I.MODALIDADE_ICMS, 3) END"},
      {"vBC_N15",
       "CASE WHEN " ICMS_PROPRIO " THEN " DINHEIRO("NVL(I.BASE_CALCULO_ICMS, 0)") " END"},
      {"pICMS_N16",
       "CASE WHEN " ICMS_PROPRIO " THEN TO_CHAR(NVL(I.ALIQUOTA_ICMS, 0), 'FM990.00') END"},
      {"vICMS_N17", "CASE WHEN " ICMS_PROPRIO " THEN " DINHEIRO("NVL(I.VALOR_ICMS, 0)") " END"},
      // The ST the note charges: situations 10, 30 and 70, and 90 with an ST base.
      {"modBCST_N18", "CASE WHEN " ICMS_ST " THEN NVL(I.MODALIDADE_ICMS_ST, 4) END"},
      {"pMVAST_N19", "CASE WHEN " ICMS_ST " AND NVL(I.PERCENTUAL_MVA_ST, 0) > 0 THEN "
                     "TO_CHAR(I.PERCENTUAL_MVA_ST, 'FM990.0000') END"},
      {"pRedBCST_N20", "CASE WHEN " ICMS_ST " AND NVL(I.ALIQUOTA_REDUCAO_ST, 0) > 0 THEN "
                       "TO_CHAR(I.ALIQUOTA_REDUCAO_ST, 'FM990.0000') END"},
      {"vBCST_N21",
       "CASE WHEN " ICMS_ST " THEN " DINHEIRO("NVL(I.BASE_CALCULO_ICMS_ST, 0)") " END"},
      {"pICMSST_N22",
       "CASE WHEN " ICMS_ST " THEN TO_CHAR(NVL(I.ALIQUOTA_ICMS_ST, 0), 'FM990.00') END"},
      {"vICMSST_N23", "CASE WHEN " ICMS_ST " THEN " DINHEIRO("NVL(I.VALOR_ICMS_ST, 0)") " END"},
      {"pRedBC_N14", "CASE WHEN SUBSTR(I.CST_ICMS, 2, 2) IN ('20', '70') OR " ICMS_PROPRIO
                     " AND NVL(I.ALIQUOTA_REDUCAO, 0) > 0 THEN TO_CHAR(NVL(I.ALIQUOTA_REDUCAO, 0), "
                     "'FM990.0000') END"},
      {"vICMSDeson_N28a", SO(DESONERACAO, DINHEIRO("INS.VALOR_DESONERACAO"))},
      {"motDesICMS_N28", SO(DESONERACAO, "TO_CHAR(NVL(INS.MOTIVO_DESONERACAO_ICMS, 9))")},
      {"indDeduzDeson_N28b", SO(DESONERACAO, "'0'")},
      {"VICMSOP_N16A", SO(DIFERIMENTO, DINHEIRO(ICMS_OPERACAO))},
      {"PDIF_N16B", SO(DIFERIMENTO, TAXA("INS.ICMS_DIFERIDO"))},
      {"VICMSDIF_N16C", SO(DIFERIMENTO, DINHEIRO(ICMS_OPERACAO " - NVL(I.VALOR_ICMS, 0)"))},
      // The monophasic ICMS of a fuel: the own operation's litres (its base), ad rem rate and
      // tax, all three required but under 53, whose deferral shows the operation's tax and the
      // deferred part; under 15 the litres of the blend under retention; under 61 the tax
      // retained earlier. No ad rem reduction is kept, so none is declared.
      {"qBCMono_N37a", SO(MONO_PROPRIO, QUANTIDADE_MONO("I.BASE_CALCULO_ICMS"))},
      {"adRemICMS_N38", MONO_OPERACAO(TAXA, "I.ALIQUOTA_ICMS")},
      {"vICMSMono_N39", MONO_OPERACAO(DINHEIRO, "I.VALOR_ICMS")},
      {"qBCMonoReten_N39a", SO(MONO_RETENCAO, QUANTIDADE_MONO("INS.QBCMONORETEN"))},
      {"adRemICMSReten_N40", SO(MONO_RETENCAO, TAXA("NVL(INS.ADREMICMSRETEN, 0)"))},
      {"vICMSMonoReten_N41", SO(MONO_RETENCAO, DINHEIRO("NVL(INS.VICMSMONORETEN, 0)"))},
      {"pRedAdRem_N47", nullptr},
      {"motRedAdRem_N48", nullptr},
      {"vICMSMonoOP_N41a", SO(MONO_DIFERIDO, DINHEIRO("INS.VICMSMONOOP"))},
      {"pDif_n42", SO(MONO_DIFERIDO, TAXA("INS.ICMS_DIFERIDO"))},
      {"vICMSMonoDif_N43", SO(MONO_DIFERIDO, DINHEIRO("INS.VICMSMONODIF"))},
      {"qBCMonoRet_N43a", SO(MONO_RETIDO, QUANTIDADE_MONO("INS.QBCMONORET"))},
      {"adRemICMSRet_N44", SO(MONO_RETIDO, TAXA("NVL(INS.ADREMICMSRET, 0)"))},
      {"vICMSMonoRet_N45", SO(MONO_RETIDO, DINHEIRO("NVL(INS.VICMSMONORET, 0)"))},
      // IPI: the framing code 999 (no other), the taxed situations with base, rate and tax.
      {"cEnq_O06", "CASE WHEN I.CST_IPI IS NOT NULL THEN '999' END"},
      {"CST_O09", "I.CST_IPI"},
      {"vBC_O10", "CASE WHEN " IPI_TRIB " THEN " DINHEIRO("NVL(I.BASE_CALCULO_IPI, 0)") " END"},
      {"pIPI_O13", "CASE WHEN " IPI_TRIB " THEN TO_CHAR(NVL(I.ALIQUOTA_IPI, 0), 'FM990.00') END"},
      {"vIPI_O14", "CASE WHEN " IPI_TRIB " THEN " DINHEIRO("NVL(I.VALOR_IPI, 0)") " END"},
      // PIS and COFINS by rate (01, 02) or as other operations (49 to 99); 04 to 09 carry the
      // situation only.
      {"CST_Q06", "I.CST_PIS"},
      {"vBC_Q07", "CASE WHEN " COM_ALIQUOTA("I.CST_PIS") " THEN " DINHEIRO(
                      "NVL(I.BASE_CALCULO_PIS, 0)") " END"},
      {"pPis_Q08", "CASE WHEN " COM_ALIQUOTA(
                       "I.CST_PIS") " THEN TO_CHAR(NVL(I.ALIQUOTA_PIS, 0), 'FM990.0000') END"},
      {"vPIS_Q09",
       "CASE WHEN " COM_ALIQUOTA("I.CST_PIS") " THEN " DINHEIRO("NVL(I.VALOR_PIS, 0)") " END"},
      {"CST_S06", "I.CST_COFINS"},
      {"vBC_S07", "CASE WHEN " COM_ALIQUOTA("I.CST_COFINS") " THEN " DINHEIRO(
                      "NVL(I.BASE_CALCULO_COFINS, 0)") " END"},
      {"pcofins_S08",
       "CASE WHEN " COM_ALIQUOTA("I.CST_COFINS") " THEN TO_CHAR(NVL("
                                                 "I.ALIQUOTA_COFINS, 0), 'FM990.0000') END"},
      {"vcofins_S11", "CASE WHEN " COM_ALIQUOTA("I.CST_COFINS") " THEN " DINHEIRO(
                          "NVL(I.VALOR_COFINS, 0)") " END"},
      // The ST retained earlier on a situation 60 item: its base, the rate it bore and the tax.
      {"vBCSTRet_N26", "CASE WHEN " ST_RETIDO " THEN " DINHEIRO("I.BASE_CALCULO_ST_RETIDO") " END"},
      {"pST_N26a",
       "CASE WHEN " ST_RETIDO " THEN TO_CHAR(NVL(I.ALIQUOTA_ST_RETIDO, 0), 'FM990.0000') END"},
      {"vICMSSTRet_N27",
       "CASE WHEN " ST_RETIDO " THEN " DINHEIRO("NVL(I.VALOR_ICMS_ST_RETIDO, 0)") " END"},
      // The interstate-consumer ICMS (DIFAL) of an item that has a destination base.
      {"vBCUFDest_NA03",
       "CASE WHEN " DIFAL " THEN " DINHEIRO("I.BASE_CALCULO_ICMS_UF_DESTINO") " END"},
      {"vBCFCPUfDest_NA04",
       "CASE WHEN " DIFAL " THEN " DINHEIRO("I.BASE_CALCULO_ICMS_UF_DESTINO") " END"},
      {"pFCPUFDest_NA05", "CASE WHEN " DIFAL " THEN TO_CHAR(NVL(I.PERCENTUAL_COMBATE_POBREZA, 0), "
                          "'FM990.0000') END"},
      {"pICMSUFDest_NA07", "CASE WHEN " DIFAL " THEN TO_CHAR(NVL(I.ALIQ_ICMS_INTERNA_UF_DESTINO, "
                           "0), 'FM990.0000') END"},
      // The interstate rate: the item's own ICMS rate when none is kept apart.
      {"pICMSInter_NA09", "CASE WHEN " DIFAL " THEN TO_CHAR(COALESCE(I.ALIQUOTA_ICMS_INTER, "
                          "I.ALIQUOTA_ICMS, 0), 'FM990.00') END"},
      {"pICMSInterPart_NA11", "CASE WHEN " DIFAL " THEN TO_CHAR(NVL(I.PERCENTUAL_ICMS_INTER_PART, "
                              "100), 'FM990.0000') END"},
      {"vFCPUFDest_NA13",
       "CASE WHEN " DIFAL " THEN " DINHEIRO("NVL(I.VALOR_FCP_UF_DESTINO, 0)") " END"},
      {"vICMSUFDest_NA15",
       "CASE WHEN " DIFAL " THEN " DINHEIRO("NVL(I.VALOR_ICMS_UF_DESTINO, 0)") " END"},
      {"vICMSUFRemet_NA17",
       "CASE WHEN " DIFAL " THEN " DINHEIRO("NVL(I.VALOR_ICMS_UF_REMETENTE, 0)") " END"},
      // The customer's order and its item.
      {"xPED_I60", "I.PEDIDO_CLIENTE"},
      {"nItemPed_I61",
       "CASE WHEN I.ITEM_PEDIDO_CLIENTE BETWEEN 0 AND 999999 THEN "
       "TO_CHAR(I.ITEM_PEDIDO_CLIENTE) END"},
      // The fuel group of a product with an ANP code: the code, its description, the state
      // where it is consumed (the recipient's) and the biodiesel share of the blend.
      {"cProdANP_LA02", CODIGO_ANP},
      {"descANP_LA03",
       "CASE WHEN " CODIGO_ANP " IS NOT NULL THEN SUBSTR(NVL(PRC.NOME, I.DESCRICAO), 1, 95) END"},
      {"UFCons_LA06", "CASE WHEN " CODIGO_ANP " IS NOT NULL THEN :UF_CONSUMO END"},
      {"pBio_LA17", "CASE WHEN " CODIGO_ANP " IS NOT NULL AND NVL(PRC.INDICE_MISTURA, 0) > 0 THEN "
                    "TO_CHAR(PRC.INDICE_MISTURA, 'FM990.0000') END"},
  };
  // On pRedBC_N14: AND binds tighter than OR, so situations 20 and 70 write the reduction even at
  // 0.0000, while the others with an own ICMS write it when it is above zero. A '000' item with no
  // reduction therefore has no such line.
  return campos;
}

// The note's totals as the sums of its items' values as the items declare them (IPI, PIS and
// COFINS only where their groups carry the tax).
std::string TotaisItens() {
  // Reusing the macros of the item fields is what keeps header and items equal: a '060' item with
  // a base of 100.00 declares no vBC_N15 and adds 0 to VBC. DIFAL and MONO are counts of items,
  // which the header tests against zero to open their fields. The filter on :ID_NOTA and the GROUP
  // BY leave one row at most, so joining this to the header does not multiply it. The outer join
  // keeps items without a service row in the sums.
  return "SELECT I.ID_NOTA_FISCAL, SUM(CASE WHEN " ICMS_PROPRIO
         " THEN NVL(I.BASE_CALCULO_ICMS, 0) ELSE 0 END) VBC, SUM(CASE WHEN " ICMS_PROPRIO
         " THEN NVL(I.VALOR_ICMS, 0) ELSE 0 END) VICMS, SUM(CASE WHEN " ICMS_ST
         " THEN NVL(I.BASE_CALCULO_ICMS_ST, 0) ELSE 0 END) VBCST, SUM(CASE WHEN " ICMS_ST
         " THEN NVL(I.VALOR_ICMS_ST, 0) ELSE 0 END) VST, SUM(NVL(I.VALOR_TOTAL, 0)) VPROD, "
         "SUM(NVL(I.VALOR_FRETE, 0)) VFRETE, SUM(NVL(I.VALOR_SEGURO, 0)) VSEG, "
         "SUM(NVL(I.VALOR_OUTRAS_DESPESAS, 0)) VOUTRO, SUM(NVL(I.VALOR_DESCONTO, 0)) VDESC, "
         "SUM(CASE WHEN " IPI_TRIB " THEN NVL(I.VALOR_IPI, 0) ELSE 0 END) VIPI, SUM(CASE WHEN "
         COM_ALIQUOTA("I.CST_PIS") " THEN NVL(I.VALOR_PIS, 0) ELSE 0 END) VPIS, SUM(CASE WHEN "
         COM_ALIQUOTA("I.CST_COFINS") " THEN NVL(I.VALOR_COFINS, 0) ELSE 0 END) VCOFINS, SUM(CASE "
         "WHEN " DIFAL " THEN 1 ELSE 0 END) DIFAL, SUM(CASE WHEN " DIFAL
         " THEN NVL(I.VALOR_FCP_UF_DESTINO, 0) ELSE 0 END) VFCPUFDEST, SUM(CASE WHEN " DIFAL
         " THEN NVL(I.VALOR_ICMS_UF_DESTINO, 0) ELSE 0 END) VICMSUFDEST, SUM(CASE WHEN " DIFAL
         " THEN NVL(I.VALOR_ICMS_UF_REMETENTE, 0) ELSE 0 END) VICMSUFREMET, SUM(CASE WHEN "
         MONO_PROPRIO " THEN 1 ELSE 0 END) MONO, SUM(CASE WHEN " MONO_PROPRIO
         " THEN NVL(I.BASE_CALCULO_ICMS, 0) ELSE 0 END) QBCMONO, SUM(CASE WHEN " MONO_PROPRIO
         " THEN NVL(I.VALOR_ICMS, 0) ELSE 0 END) VICMSMONO, SUM(CASE WHEN " MONO_RETENCAO
         " THEN NVL(INS.QBCMONORETEN, 0) ELSE 0 END) QBCMONORETEN, SUM(CASE WHEN " MONO_RETENCAO
         " THEN NVL(INS.VICMSMONORETEN, 0) ELSE 0 END) VICMSMONORETEN, SUM(CASE WHEN " MONO_RETIDO
         " THEN NVL(INS.QBCMONORET, 0) ELSE 0 END) QBCMONORET, SUM(CASE WHEN " MONO_RETIDO
         " THEN NVL(INS.VICMSMONORET, 0) ELSE 0 END) VICMSMONORET, SUM(CASE WHEN " DESONERACAO
         " THEN INS.VALOR_DESONERACAO ELSE 0 END) VICMSDESON FROM KAPRO_NFE.ITEM_NOTA I "
         "LEFT JOIN KAPRO_MAT.ITEM_NOTA_SERVICO INS ON INS.SEQUENCIAL_ITEM_NOTA_SERVICO = "
         "I.SEQUENCIAL_ITEM_NOTA_SERVICO WHERE I.ID_NOTA_FISCAL = :ID_NOTA GROUP BY "
         "I.ID_NOTA_FISCAL";
}

// The key column has to come last, because incluirTagsTx2 leaves the last column of a row
// unwritten. Quoting the alias keeps its case, which Oracle would otherwise fold to upper:
// natOp_B04 has to reach the text as spelled. The caller appends the FROM clause.
std::string Selecao(const std::vector<CampoTx2>& campos, const char* chave) {
  std::string sql = "SELECT ";
  // An unfilled field still becomes a NULL column: it keeps its place in the table and yields no
  // line.
  for (const CampoTx2& c : campos)
    sql += std::string(c.Expressao ? c.Expressao : "NULL") + " \"" + c.Id + "\", ";
  return sql + chave;
}

// A model 55 note to a recipient in Brazil declares its whole address: refused naming the
// fields it lacks.
void ConfereEnderecoDestinatario(data::DataSet& q) {
  // A text of blanks counts as missing, as a NULL does. It reads the current row of q, so the
  // query must be open and on the note's header.
  const auto vazio = [&q](const char* campo) {
    return q.FieldByName(campo).IsNull() || Trim(q.FieldByName(campo).AsString()).empty();
  };
  // Other models, recipients in state EX and notes without a recipient CNPJ or CPF are let
  // through, so a blank address is no obstacle for them.
  if (Trim(q.FieldByName("mod_B06").AsString()) != "55" ||
      Trim(q.FieldByName("UF_E12").AsString()) == "EX" || (vazio("CNPJ_E02") && vazio("CPF_E03")))
    return;
  const std::pair<const char*, const char*> campos[] = {{"xLgr_E06", "logradouro"},
                                                        {"xBairro_E09", "bairro"},
                                                        {"xMun_E11", "município"},
                                                        {"UF_E12", "UF"},
                                                        {"cMun_E10", "código IBGE do município"}};
  std::string faltas;
  // The IBGE code is looked up by the town's name, so a missing name would also leave the code
  // missing. The code is therefore reported only when the name is there: a blank town gives "falta
  // município", a town that matches no entry gives "falta código IBGE do município".
  for (const auto& [campo, nome] : campos)
    if (vazio(campo) && !(std::string(campo) == "cMun_E10" && vazio("xMun_E11")))
      faltas += (faltas.empty() ? "" : ", ") + std::string(nome);
  if (!faltas.empty())
    throw Exception("O destinatário " + Trim(q.FieldByName("xNome_E04").AsString()) +
                    " da NF-e não possui endereço completo: falta " + faltas + ".");
}

// Each item with its import declaration, presumed credit, container export fields, export and
// fuel-origin groups.
void MontarItensNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                    const std::string& ambiente) {
  data::Query nota(&conn);
  // Values that hold for the whole note are read once, before the items. UF_DESTINO is EX for a
  // recipient abroad and is later bound as the state where fuel is consumed.
  nota.SQL.SetText(
      "SELECT N.CODIGO_EMPRESA, NVL(N.MODELO_NF, '55') MODELO, "
      "NVL(L.ENVIA_GRUPO_CRED_PRESUMIDO_XML, 0) CRED_PRESUMIDO, CASE WHEN " KAPRO_ESTRANGEIRO
      " THEN 'EX' ELSE UPPER(D.UF) END UF_DESTINO FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN "
      "KAPRO_FIS.PARAMETRO_LIVROS L ON L.CODIGO_EMPRESA = N.CODIGO_EMPRESA LEFT JOIN "
      "KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST LEFT JOIN KAPRO_FIS.PAIS PA "
      "ON PA.ID_PAIS = D.ID_PAIS WHERE N.ID_NOTA_FISCAL = :ID");
  nota.ParamByName("ID").SetValue(Variant(id));
  nota.Open();
  // The company's setting is tested first, so the technical note is looked up just for companies
  // that send the presumed credit group.
  const bool credPresumido =
      nota.FieldByName("CRED_PRESUMIDO").AsFloat() == 1 &&
      NotaTecnicaVigente(conn, "2019.001", 1, nota.FieldByName("CODIGO_EMPRESA").AsFloat(),
                         Trim(nota.FieldByName("MODELO").AsString()), ambiente);
  data::Query q(&conn);
  // The item's id is the trailing key: it is needed for the child groups but not written as a
  // field. The product comes from the standalone item or, failing that, from the order item, and
  // the outer joins keep an item that has neither; its ANP code then comes from INS or is null,
  // and no fuel fields go out.
  q.SQL.SetText(Selecao(CamposItem(), "I.ID_ITEM_NOTA") +
                " FROM KAPRO_NFE.ITEM_NOTA I LEFT JOIN KAPRO_MAT.ITEM_NOTA_SERVICO INS ON "
                "INS.SEQUENCIAL_ITEM_NOTA_SERVICO = I.SEQUENCIAL_ITEM_NOTA_SERVICO LEFT JOIN "
                "KAPRO_VEN.ITEM_PEDIDO IPA ON IPA.SEQUENCIAL_ITEM = I.SEQUENCIAL_ITEM_PEDIDO "
                "LEFT JOIN KAPRO_VEN.PRODUTO PRC ON PRC.CODIGO_PRODUTO = "
                "COALESCE(INS.CODIGO_PRODUTO, IPA.CODIGO_PRODUTO) WHERE I.ID_NOTA_FISCAL = "
                ":ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM");
  q.ParamByName("ID_NOTA_FISCAL").SetValue(Variant(id));
  q.ParamByName("UF_CONSUMO").SetValue(nota.FieldByName("UF_DESTINO").Value());
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    // AsFloat hands the id over as a double, which holds whole numbers exactly up to 2 to the
    // 53rd.
    const auto item = static_cast<int64_t>(q.FieldByName("ID_ITEM_NOTA").AsFloat());
    linhas.push_back("INCLUIRITEM");
    incluirTagsTx2(linhas, q);
    // The child groups go between the item's fields and SALVARITEM, since the position in the text
    // is what ties them to this item: nothing in the lines written here names the item they belong
    // to.
    GeraPartesImportacaoItem(conn, linhas, item, credPresumido);
    gerarGrupoExportacaoItemTX2(conn, linhas, item);
    GeraPartesExportacaoItem(conn, linhas, item);
    GeraPartesOrigemCombustivelItem(conn, linhas, item);
    linhas.push_back("SALVARITEM");
  }
}

// The invoice's receivable titles: the bill (number, original, discount and net values), then
// one instalment per title by due date, numbered 001, 002, ...; nothing without titles.
void MontarCobrancaNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  // Shared by both queries below, so that the sum covers exactly the titles listed as instalments.
  // The text ends in a blank because ORDER BY is appended to it.
  const std::string titulos =
      "FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
      "R.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON "
      "T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER WHERE S.ID_NOTA_FISCAL = :ID ";
  data::Query q(&conn);
  q.SQL.SetText(
      "SELECT S.NOTA_SAIDA, TO_CHAR(T.DATA_VENCIMENTO, 'YYYY-MM-DD') VENCIMENTO, "
      "TO_CHAR(T.VALOR, 'FM999999999990.00') VALOR " +
      titulos + "ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER");
  q.ParamByName("ID").SetValue(Variant(id));
  q.Open();
  // Leaving before the sum is taken also avoids a bill group with blank values.
  if (q.IsEmpty()) return;
  const std::string soma =
      conn.SelectValue("SELECT TO_CHAR(SUM(T.VALOR), 'FM999999999990.00') " + titulos,
                       {Variant(id)})
          .AsString();
  // Original and net value are the same sum because the discount is written as zero. Two titles of
  // 100.00 and 50.00 give a bill with vOrig_Y04 and vLiq_Y06 at 150.00, then instalment 001 with
  // 100.00 and 002 with 50.00, each in its own INCLUIRCOBRANCA group.
  linhas.insert(linhas.end(),
                {"INCLUIRCOBRANCA", "nFat_Y03=" + Trim(q.FieldByName("NOTA_SAIDA").AsString()),
                 "vOrig_Y04=" + soma, "vDesc_Y05=0.00", "vLiq_Y06=" + soma, "SALVARCOBRANCA"});
  int parcela = 0;
  // First rewinds to the row already used for the bill's number, so the earliest title is
  // instalment 001.
  for (q.First(); !q.Eof(); q.Next())
    linhas.insert(linhas.end(),
                  {"INCLUIRCOBRANCA", "nDup_Y08=" + FormatFloat("000", ++parcela),
                   "dVenc_Y09=" + q.FieldByName("VENCIMENTO").AsString(),
                   "vDup_Y10=" + q.FieldByName("VALOR").AsString(), "SALVARCOBRANCA"});
}

// The place the goods leave the country from: the state and name of the invoice's port, else
// of its order's; plain fields of the first row, nothing without a port.
void MontarExportacaoNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  data::Query q(&conn);
  // The outer join keeps an invoice that has no order, while the inner join to the port drops the
  // row when neither side names one. SEQUENCIAL_PORTO is selected last merely as the column
  // incluirTagsTx2 leaves out; without it xLocExporta_ZA03 would be lost.
  q.SQL.SetText(
      "SELECT UPPER(PT.UF) \"UFSaidaPais_ZA02\", PT.DESCRICAO \"xLocExporta_ZA03\", "
      "PT.SEQUENCIAL_PORTO FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN KAPRO_VEN.PEDIDO PD ON "
      "PD.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PORTO PT ON PT.SEQUENCIAL_PORTO "
      "= COALESCE(S.SEQUENCIAL_PORTO, PD.SEQUENCIAL_PORTO) WHERE S.ID_NOTA_FISCAL = :ID ORDER BY "
      "S.SEQUENCIAL_NOTA_SAIDA");
  q.ParamByName("ID").SetValue(Variant(id));
  q.Open();
  if (!q.IsEmpty()) incluirTagsTx2(linhas, q);
}

// The contributor observation of the invoice: the first by id, as plain fields.
void MontarObsContNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  data::Query q(&conn);
  // The order by id fixes which observation is the first, as one row alone is written.
  // ID_NOTA_FISCAL takes the unwritten last place.
  q.SQL.SetText(
      "SELECT O.X_CAMPO \"xCampo_Z05\", O.X_TEXTO \"xTexto_Z06\", O.ID_NOTA_FISCAL FROM "
      "KAPRO_NFE.NOTA_FISCAL_OBS_CONT O WHERE O.ID_NOTA_FISCAL = :ID ORDER BY "
      "O.ID_NOTA_FISCAL_OBS_CONT");
  q.ParamByName("ID").SetValue(Variant(id));
  q.Open();
  if (!q.IsEmpty()) incluirTagsTx2(linhas, q);
}

// One AUTXML group per party authorised to download the XML: CNPJ with 14 digits, else CPF.
void MontarAutorizadosXmlNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  data::Query q(&conn);
  // The two columns exclude each other, so a row writes one document line: 14 digits fill
  // CNPJ_GA02 and leave CPF_GA03 null, 11 digits do the reverse.
  q.SQL.SetText(
      "SELECT CASE WHEN LENGTH(KAPRO.SO_NUMERO(E.CPF_CNPJ)) = 14 THEN KAPRO.SO_NUMERO(E.CPF_CNPJ) "
      "END \"CNPJ_GA02\", CASE WHEN LENGTH(KAPRO.SO_NUMERO(E.CPF_CNPJ)) < 14 THEN "
      "KAPRO.SO_NUMERO(E.CPF_CNPJ) END \"CPF_GA03\", A.ID_NOTA_FISCAL_AUTORIZA_XML "
      "FROM KAPRO_NFE.NOTA_FISCAL_AUTORIZA_XML A JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
      "A.ID_ENTIDADE WHERE A.ID_NOTA_FISCAL = :ID ORDER BY A.ID_NOTA_FISCAL_AUTORIZA_XML");
  q.ParamByName("ID").SetValue(Variant(id));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    linhas.push_back("INCLUIRPARTE=AUTXML");
    incluirTagsTx2(linhas, q);
    linhas.push_back("SALVARPARTE=AUTXML");
  }
}

}  // namespace

// Returns whether address lines were added; on false linhas is unchanged, which lets the caller
// drop the rest of the e-mail. The separator stands between addresses, not after the last.
bool MontarDestinatariosEmail(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                              const std::string& separador) {
  // entidade is a column name joined into the SQL text, so it must be a literal from this code;
  // the note's id goes as a parameter. DISTINCT keeps an address registered twice for one entity
  // from being listed twice. For a note without an invoice or carrier T.ID_ENTIDADE is null, the
  // join finds nothing and the list comes back empty.
  const auto lista = [&conn, id, &separador](const char* entidade) {
    data::Query q(&conn);
    q.SQL.SetText(std::string("SELECT DISTINCT M.EMAIL FROM KAPRO_NFE.NOTA_FISCAL N "
                              "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
                              "N.ID_NOTA_FISCAL LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON "
                              "T.SEQUENCIAL_TRANSPORTADORA = S.SEQUENCIAL_TRANSPORTADORA "
                              "JOIN KAPRO_VEN.ENTIDADE_EMAIL M ON M.ID_ENTIDADE = ") +
                  entidade +
                  " WHERE N.ID_NOTA_FISCAL = :ID AND M.TIPO_MAIL = 'FA' ORDER BY M.EMAIL");
    q.ParamByName("ID").SetValue(Variant(id));
    q.Open();
    std::string emails;
    for (q.First(); !q.Eof(); q.Next())
      emails += (emails.empty() ? "" : separador) + q.FieldByName("EMAIL").AsString();
    return emails;
  };
  const std::string destinatario = lista("N.ID_ENTIDADE_DEST"),
                    transportadora = lista("T.ID_ENTIDADE");
  if (destinatario.empty() && transportadora.empty()) return false;
  // The carrier goes in EmailCCo when the recipient has addresses too. If one side alone has them,
  // that side becomes EmailDestinatario, so the message has a main addressee in either case.
  if (!destinatario.empty() && !transportadora.empty()) {
    linhas.push_back("EmailDestinatario=" + destinatario);
    linhas.push_back("EmailCCo=" + transportadora);
  } else {
    linhas.push_back("EmailDestinatario=" + (destinatario.empty() ? transportadora : destinatario));
  }
  return true;
}

namespace {

// The billing e-mails of the note (MontarDestinatariosEmail, joined with ","), its subject, its
// text and the PDF attached; no line without any address.
void MontarEmailNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  // The addresses decide: without them the subject, text and attachment lines are left out as
  // well.
  if (!MontarDestinatariosEmail(conn, linhas, id, ",")) return;
  // A note not numbered yet gives a subject that ends after the colon.
  const Variant numero = conn.SelectValue(
      "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(id)});
  linhas.push_back("Assunto=NOTA FISCAL ELETRÔNICA : " +
                   (numero.IsNullOrEmpty() ? std::string() : numero.AsString()));
  linhas.push_back("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ");
  linhas.push_back("AnexaPDF=1");
}

}  // namespace

// Writes the current row, so the caller opens the query and checks that it has one. The loop stops
// before the last column: a SELECT passed here must end in a column that is not a field, or its
// last field is silently lost.
void incluirTagsTx2(std::vector<std::string>& linhas, data::DataSet& q) {
  for (int i = 0; i + 1 < q.FieldCount(); ++i) {
    const data::Field& f = q.Fields(i);
    // A NULL gives no line, but a blank text does. idEstrangeiro_E03a is selected as a single
    // space for a recipient abroad; it is not null, Trim empties it, and the line goes out as
    // "idEstrangeiro_E03a=".
    if (f.IsNull()) continue;
    // A field takes exactly one line of the text, so a line break inside a value would turn its
    // remainder into a line of its own.
    linhas.push_back(f.FieldName() + "=" + Trim(RemoveQuebraLinha(f.AsString())));
  }
}

// Sets these two options and leaves the others as they are. montarTx2NFe needs both: with one of
// them blank, neither the id nor the hash is written.
void LeCsrt(OpcoesTx2& opcoes) {
  opcoes.Csrt = ReadSetting("KAPRO_EDOC_CSRT", "Csrt", "eDoc");
  opcoes.IdCsrt = ReadSetting("KAPRO_EDOC_ID_CSRT", "IdCsrt", "eDoc");
}

// The order matters: the CSRT comes first and the access key is appended to it. The Base64 is
// taken over the 20 raw bytes of the digest, not over their hexadecimal form, which gives 28
// characters.
std::string HashCsrt(const std::string& csrt, const std::string& chaveAcesso) {
  TSHA1Digest digest{};
  CalculaSHA1(csrt + chaveAcesso, digest);
  // The size is passed explicitly because the digest may contain zero bytes, at which a plain C
  // string would end.
  return CodificaBase64Bytes(
      std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

// Needs fe.id_nota set and fills fe.NFe and fe.chave_acesso. The checks run before the header
// query is opened, so a refused note costs no large SELECT. An exception leaves fe.NFe part built,
// possibly with INCLUIR alone; the next call clears it and starts again.
void montarTx2NFe(db::Connection& conn, TNFe& fe, const OpcoesTx2& opcoes) {
  fe.NFe.clear();
  fe.NFe.push_back("INCLUIR");
  data::Query q(&conn);
  // Just the company is an inner join; a missing parameter row, carrier or load list leaves nulls
  // instead of losing the note. Towns are matched by upper-case name and state, and the GROUP BY
  // in CE and CD reduces towns listed twice to one row, which keeps the header from being doubled.
  // The SQL is only set here and runs after the checks and bindings below.
  q.SQL.SetText(Selecao(CamposCabecalho(), "N.ID_NOTA_FISCAL") +
                " FROM KAPRO_NFE.NOTA_FISCAL N "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
                "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                "LEFT JOIN KAPRO_FIS.PAIS PA ON PA.ID_PAIS = D.ID_PAIS "
                "LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
                "S.SEQUENCIAL_TRANSPORTADORA "
                "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
                "NVL(S.SEQUENCIAL_ROMANEIO, N.SEQUENCIAL_ROMANEIO) "
                "LEFT JOIN (SELECT MIN(CODIGO_MUNICIPIO_IBGE) CODIGO_MUNICIPIO_IBGE, "
                "UPPER(DESCRICAO) CIDADE, UF FROM KAPRO_FIN.CIDADE GROUP BY UPPER(DESCRICAO), UF) "
                "CE ON CE.CIDADE = UPPER(E.CIDADE) AND CE.UF = UPPER(E.UF) "
                "LEFT JOIN (SELECT MIN(CODIGO_MUNICIPIO_IBGE) CODIGO_MUNICIPIO_IBGE, "
                "UPPER(DESCRICAO) CIDADE, UF FROM KAPRO_FIN.CIDADE GROUP BY UPPER(DESCRICAO), UF) "
                "CD ON CD.CIDADE = UPPER(D.CIDADE) AND CD.UF = UPPER(D.UF) "
                "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = S.CODIGO_CLIENTE "
                "LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = UPPER(E.UF) "
                "LEFT JOIN (" +
                TotaisItens() +
                ") IT ON "
                "IT.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                "WHERE N.ID_NOTA_FISCAL = :ID_NOTA");
  // The key first: the hash covers this note's own key.
  const Variant chave =
      conn.SelectValue("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
                       {Variant(fe.id_nota)});
  // Set before anything is hashed: HashCsrt reads fe.chave_acesso further down, and a key left
  // from an earlier build would give a hash for another note. Blank and null keys are refused
  // alike.
  fe.chave_acesso = chave.IsNullOrEmpty() ? std::string() : Trim(chave.AsString());
  if (fe.chave_acesso.empty())
    throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  const Variant envia = conn.SelectValue(
      "SELECT P.ENVIA_HASH_RESP_TECNICO FROM KAPRO_NFE.PARAMETROS P JOIN KAPRO_NFE.NOTA_FISCAL N "
      "ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :ID",
      {Variant(fe.id_nota)});
  data::Query nota(&conn);
  // RESP_TECNICO is 1 when the company has a technical contact's CNPJ and its XML version does not
  // begin with 3: '3.10' gives 0, a null version is taken as '4' and gives 1. The outer joins let
  // a note without recipient or parameters reach the checks.
  nota.SQL.SetText(
      "SELECT N.CODIGO_EMPRESA, NVL(N.MODELO_NF, '55') MODELO, D.NOME, D.CPF_CNPJ, "
      "CASE WHEN " KAPRO_ESTRANGEIRO
      " THEN 1 ELSE 0 END ESTRANGEIRO, "
      "CASE WHEN P.CNPJ_RESP_TECNICO IS NOT NULL AND SUBSTR(NVL(P.VERSAO_XML, '4'), 1, 1) <> "
      "'3' THEN 1 ELSE 0 END RESP_TECNICO FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN "
      "KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST LEFT JOIN KAPRO_FIS.PAIS PA "
      "ON PA.ID_PAIS = D.ID_PAIS LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = "
      "N.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :ID");
  nota.ParamByName("ID").SetValue(Variant(fe.id_nota));
  nota.Open();
  // A domestic recipient needs its CNPJ or CPF; one abroad goes by its foreign id.
  if (nota.FieldByName("ESTRANGEIRO").AsInteger() == 0 &&
      SoNumeros(nota.FieldByName("CPF_CNPJ").AsString()).empty())
    throw Exception("Atenção! O destinatário " + Trim(nota.FieldByName("NOME").AsString()) +
                    " da NF-e não possui CNPJ ou CPF cadastrado!");
  // The hash goes only while the technical note that brought it is in force.
  const bool hash =
      !envia.IsNullOrEmpty() && envia.AsInteger() == 1 && !opcoes.Csrt.empty() &&
      !opcoes.IdCsrt.empty() &&
      NotaTecnicaVigente(conn, "2020.005", 1.20, nota.FieldByName("CODIGO_EMPRESA").AsFloat(),
                         Trim(nota.FieldByName("MODELO").AsString()), opcoes.Ambiente);
  // Read here because nota is closed before the header's parameters are bound.
  const int respTecnico = nota.FieldByName("RESP_TECNICO").AsInteger();
  // A sale not in presence (9) declares its intermediary from the note's version 1.00.
  const bool intermediacao =
      NotaTecnicaVigente(conn, "2020.006", 1, nota.FieldByName("CODIGO_EMPRESA").AsFloat(),
                         Trim(nota.FieldByName("MODELO").AsString()), opcoes.Ambiente);
  // The last value of nota has been taken; the parameters below use the local copies.
  nota.Close();
  // An inbound NF-e of an entry that does not update stock needs the category's reversal
  // movement type.
  if (conn.SelectValue(
              "SELECT TIPO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
              {Variant(fe.id_nota)})
          .AsString() == "0") {
    // Log is optional, so it is tested before each call.
    if (opcoes.Log) opcoes.Log("Validando Categoria da Nota de Entrada");
    data::Query categoria(&conn);
    // Built to return a row just in the case to refuse: the note comes from an entry (ORIGEM
    // 'ES'), its category does not update stock and has no reversal movement type. An empty result
    // means the note passes.
    categoria.SQL.SetText(
        "SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA, C.DESCRICAO FROM KAPRO_NFE.NOTA_FISCAL N JOIN "
        "KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA JOIN "
        "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
        "E.SEQUENCIAL_CATEGORIA_ENTRADA WHERE N.ID_NOTA_FISCAL = :ID AND N.ORIGEM = 'ES' AND "
        "C.ATUALIZA_ESTOQUE_ENTRADA = 'N' AND C.TIPO_MOVIMENTACAO_CANCELAMENTO IS NULL");
    categoria.ParamByName("ID").SetValue(Variant(fe.id_nota));
    categoria.Open();
    if (!categoria.IsEmpty())
      throw Exception(
          "Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
          "Estorno(Saída) na Categoria da Nota!\rCategoria de Entrada: " +
          categoria.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString() + "-" +
          categoria.FieldByName("DESCRICAO").AsString());
    if (opcoes.Log) opcoes.Log("Categoria da Nota de Entrada Validada!!");
  }
  // An issuer that is a natural person issues in the series 920 to 969 only.
  data::Query emitente(&conn);
  emitente.SQL.SetText(
      "SELECT E.TIPO_PESSOA, N.SERIE FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON "
      "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :ID");
  emitente.ParamByName("ID").SetValue(Variant(fe.id_nota));
  emitente.Open();
  // A company whose person type is null is not held to the series range; the rule applies to 'F'
  // alone.
  if (!emitente.IsEmpty() && !emitente.FieldByName("TIPO_PESSOA").IsNull() &&
      Trim(emitente.FieldByName("TIPO_PESSOA").AsString()) == "F") {
    const std::string serie = Trim(emitente.FieldByName("SERIE").AsString());
    // A series that is not a number becomes -1 and fails the range like any other: "1" and a blank
    // series are refused, "920" and "969" pass.
    const double numero = StrToFloatDef(serie, -1);
    if (numero < 920 || numero > 969)
      throw Exception("Atenção! Série " + serie +
                      " não permitida para emitente Pessoa Física. Para este tipo de emitente "
                      "utilize série entre 920 e 969");
  }
  // This one binding serves two places of the SQL, the WHERE of the header and the one inside
  // TotaisItens.
  q.ParamByName("ID_NOTA").SetValue(Variant(fe.id_nota));
  // An empty printer name is bound as NULL so that the impressora line is left out instead of
  // being written blank.
  q.ParamByName("IMPRESSORA_EDOC")
      .SetValue(opcoes.ImpressoraEdoc.empty() ? Variant::Null() : Variant(opcoes.ImpressoraEdoc));
  q.ParamByName("NAO_ENVIA_TRANSP").SetValue(Variant(opcoes.NaoEnviaTransp));
  q.ParamByName("RESP_TECNICO").SetValue(Variant(respTecnico));
  q.ParamByName("INTERMEDIACAO").SetValue(Variant(intermediacao ? 1 : 0));
  // Id and hash follow the same flag, so they go out together or not at all.
  q.ParamByName("ID_CSRT").SetValue(hash ? Variant(opcoes.IdCsrt) : Variant::Null());
  q.ParamByName("HASH_CSRT")
      .SetValue(hash ? Variant(HashCsrt(opcoes.Csrt, fe.chave_acesso)) : Variant::Null());
  q.Open();
  // The key was already found above, so no row at this point means that the inner join to the
  // company failed; the user sees the same message as for a missing key.
  if (q.IsEmpty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  // Reads the computed header fields, so it must run after Open, and before the rows are written
  // so that an incomplete address adds no header lines.
  ConfereEnderecoDestinatario(q);
  // Every row would be written as another header, so a join added to q must not multiply the
  // note's row.
  for (q.First(); !q.Eof(); q.Next()) incluirTagsTx2(fe.NFe, q);
  q.Close();
  // From here to SALVAR the order of the calls is the order of the text. The builders append to
  // fe.NFe and write nothing when the note has no such data, as with titles, port or observation.
  GeraPartesReferenciadasNFe(conn, fe.NFe, fe.id_nota);
  MontarCobrancaNFe(conn, fe.NFe, fe.id_nota);
  MontarExportacaoNFe(conn, fe.NFe, fe.id_nota);
  MontarObsContNFe(conn, fe.NFe, fe.id_nota);
  MontarAutorizadosXmlNFe(conn, fe.NFe, fe.id_nota);
  MontarItensNFe(conn, fe.NFe, fe.id_nota, opcoes.Ambiente);
  // The payment group may follow an environment of its own; when none is set it uses the one the
  // items were built with.
  GeraPartesPagamentoNFe(
      conn, fe.NFe, fe.id_nota,
      opcoes.AmbientePagamento.empty() ? opcoes.Ambiente : opcoes.AmbientePagamento);
  MontarEmailNFe(conn, fe.NFe, fe.id_nota);
  // Closes the note opened by INCLUIR, so a new group has to be appended above this line.
  fe.NFe.push_back("SALVAR");
}

double gerarNumeroLoteNFe(db::Connection& conn, std::vector<std::string>& linhas) {
  // The number is returned to the caller and also added to the lines it passed in, so the batch
  // text and the caller hold the same value.
  const double lote = ProximoSequencial(conn, "KAPRO_NFE.SQ_NUMERO_LOTE");
  // The sequence value is a double; the mask "0" writes it without decimals, as in NumLote=1234.
  linhas.push_back("NumLote=" + FormatFloat("0", lote));
  return lote;
}

std::string TextoTx2(const std::vector<std::string>& linhas) {
  std::string texto;
  // Every line ends in CR LF, the last one too, and an empty list gives an empty text.
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

}  // namespace kapro::edoc
