#include "edoc/tx2_nfe.h"

#include "core/digest.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

struct CampoTx2 {
  const char* Id;
  const char* Expressao;  // nullptr: the layout's field is not filled (NULL, not written)
};

const char* const kDinheiro = "'FM999999999990.00'";

// The header's fields in the layout's order.
const std::vector<CampoTx2>& CamposCabecalho() {
  static const std::vector<CampoTx2> campos = {
      {"versao_A02", "'4.00'"},
      {"ID_A03", "'NFe' || N.CHAVE_ACESSO"},
      {"cUF_B02", "SUBSTR(N.CHAVE_ACESSO, 1, 2)"},
      {"cNF_B03", "NVL(SUBSTR(N.CHAVE_ACESSO, 36, 8), TO_CHAR(N.ID_NOTA_FISCAL))"},
      {"natOp_B04", "N.NATUREZA_OPERACAO"},
      {"indPag_B05", nullptr},
      {"mod_B06", "NVL(SUBSTR(N.CHAVE_ACESSO, 21, 2), '55')"},
      {"serie_B07", "N.SERIE"},
      {"nNF_B08", "N.NUMERO_DOCUMENTO"},
      {"dEmi_B09", nullptr},
      {"dhEmi_B09",
       "TO_CHAR(N.DATA_EMISSAO, 'YYYY-MM-DD') || 'T' || TO_CHAR(N.DATA_EMISSAO, 'HH24:MI:SS') || "
       "'-03:00'"},
      {"dSaiEnt_B10", nullptr},
      {"dhSaiEnt_B10",
       "CASE WHEN N.DATA_SAIDA_ENTRADA IS NOT NULL THEN TO_CHAR(N.DATA_SAIDA_ENTRADA, "
       "'YYYY-MM-DD') || 'T' || TO_CHAR(N.DATA_SAIDA_ENTRADA, 'HH24:MI:SS') || '-03:00' END"},
      {"hSaiEnt_B10a", nullptr},
      {"tpNF_B11", "N.TIPO_DOCUMENTO"},
      {"cMunFG_B12", nullptr},
      {"tpImp_B21", "1"},
      {"tpEmis_B22", "NVL(N.FORMA_EMISSAO, 1)"},
      {"cDV_B23", "SUBSTR(N.CHAVE_ACESSO, 44, 1)"},
      {"tpAmb_B24", "NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2)"},
      {"finNFe_B25", "1"},
      {"indFinal_B25a", "CASE WHEN D.RG_INSCRICAO IS NULL THEN 1 ELSE 0 END"},
      {"indPres_B25b", "9"},
      // 1: sold through the platform of the order category's intermediary.
      {"indIntermed_b25c",
       "CASE WHEN N.TIPO_DOCUMENTO = 1 AND (SELECT CP.CNPJ_INTERMEDIADOR FROM "
       "KAPRO_VEN.CATEGORIA_PEDIDO CP WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.CATEGORIA) IS NOT "
       "NULL THEN 1 ELSE 0 END"},
      {"procEmi_B26", "0"},
      {"verProc_B27", "'KAPRO'"},
      {"dhCont_B28", nullptr},
      {"xJust_B29", "CASE WHEN NVL(N.FORMA_EMISSAO, 1) <> 1 THEN N.MOTIVO_CONTINGENCIA END"},
      {"CNPJ_C02", "KAPRO.SO_NUMERO(E.CGC)"},
      {"CPF_C02a", nullptr},
      {"xNome_C03", "E.RAZAO_SOCIAL"},
      {"xFant_C04", "E.NOME_FANTASIA"},
      {"xLgr_C06", "E.ENDERECO"},
      {"nro_C07", "NVL(E.NUMERO, 'S/N')"},
      {"xCpl_C08", nullptr},
      {"xBairro_C09", "E.BAIRRO"},
      {"cMun_C10", nullptr},
      {"xMun_C11", "E.CIDADE"},
      {"UF_C12", "E.UF"},
      {"CEP_C13", "E.CEP"},
      {"cPais_C14", "1058"},
      {"xPais_C15", "'BRASIL'"},
      {"fone_C16", nullptr},
      {"IE_C17", nullptr},
      {"IEST_C18", nullptr},
      {"CRT_C21", "3"},
      {"CNPJ_E02",
       "CASE WHEN KAPRO.SO_NUMERO(D.CPF_CNPJ) IS NULL THEN ' ' "
       "WHEN LENGTH(KAPRO.SO_NUMERO(D.CPF_CNPJ)) = 14 THEN KAPRO.SO_NUMERO(D.CPF_CNPJ) END"},
      {"CPF_E03",
       "CASE WHEN LENGTH(KAPRO.SO_NUMERO(D.CPF_CNPJ)) < 14 "
       "THEN KAPRO.SO_NUMERO(D.CPF_CNPJ) END"},
      {"idEstrangeiro_E03a", nullptr},
      {"xNome_E04", "D.NOME"},
      {"indIEDest_E16a", "CASE WHEN D.RG_INSCRICAO IS NULL THEN 9 ELSE 1 END"},
      {"xLgr_E06", "D.ENDERECO"},
      {"nro_E07", "NVL(D.NUMERO, 'S/N')"},
      {"xCpl_E08", nullptr},
      {"xBairro_E09", "D.BAIRRO"},
      {"cMun_E10", nullptr},
      {"xMun_E11", nullptr},
      {"UF_E12", nullptr},
      {"CEP_E13", "D.CEP"},
      {"cPais_E14", "1058"},
      {"xPais_E15", "'BRASIL'"},
      {"fone_E16", nullptr},
      {"IE_E17", "D.RG_INSCRICAO"},
      {"ISUF_E18", nullptr},
      {"email_E19", nullptr},
      // The note keeps no ICMS totals: the base and the tax are sent as "0".
      {"vBC_W03", "'0'"},
      {"vICMS_W04", "'0'"},
      {"vICMSDeson_W04a", nullptr},
      {"vBCST_W05", nullptr},
      {"vST_W06", nullptr},
      {"vFCPST_W06a", nullptr},
      {"vFCPSTRet_W06b", nullptr},
      {"qBCMono_W06b1", nullptr},
      {"vICMSMono_W06c", nullptr},
      {"qBCMonoReten_W06c1", nullptr},
      {"vICMSMonoReten_W06d", nullptr},
      {"qBCMonoRet_W06d1", nullptr},
      {"vICMSMonoRet_W06e", nullptr},
      {"vProd_W07", "TO_CHAR(N.VALOR_PRODUTOS, 'FM999999999990.00')"},
      {"vFrete_W08", nullptr},
      {"vSeg_W09", nullptr},
      {"vDesc_W10", nullptr},
      {"vII_W11", nullptr},
      {"vIPI_W12", nullptr},
      {"vIPIDevol_W12a", nullptr},
      {"vPIS_W13", nullptr},
      {"vCOFINS_W14", nullptr},
      {"vOutro_W15", nullptr},
      {"vNF_W16", "TO_CHAR(N.VALOR_TOTAL, 'FM999999999990.00')"},
      {"vTotTrib_W16a", nullptr},
      {"modFrete_X02", "9"},
      {"CNPJ_X04", nullptr},
      {"CPF_X05", nullptr},
      {"xNome_X06", nullptr},
      {"IE_X07", nullptr},
      {"xEnder_X08", nullptr},
      {"xMun_X09", nullptr},
      {"UF_X10", nullptr},
      {"placa_X19", nullptr},
      {"UF_X20", nullptr},
      {"RNTC_X21", nullptr},
      {"placa_X23", nullptr},
      {"UF_X24", nullptr},
      {"qVol_X27", nullptr},
      {"esp_X28", nullptr},
      {"marca_X29", nullptr},
      {"pesoL_X31", nullptr},
      {"pesoB_X32", nullptr},
      {"nLacre_X34", nullptr},
      {"infAdFisco_Z02", nullptr},
      {"infCpl_Z03", "S.OBSERVACOES_CORPO"},
      {"impressora", ":IMPRESSORA_EDOC"},
      {"idDest_B11a", nullptr},
      {"vFCPUFDest_W04c", nullptr},
      {"vICMSUFDest_W04e", nullptr},
      {"vICMSUFRemet_W04g", nullptr},
      {"vFCP_W04h", nullptr},
      {"vServ_X12", nullptr},
      {"vBCRet_X13", nullptr},
      {"pICMSRet_X14", nullptr},
      {"vICMSRet_X15", nullptr},
      {"CFOP_X16", nullptr},
      {"cMunFG_X17", nullptr},
      {"CNPJ_ZD02", nullptr},
      {"XCONTATO_ZD04", nullptr},
      {"EMAIL_ZD05", nullptr},
      {"FONE_ZD06", nullptr},
      {"idCSRT_ZD08", ":ID_CSRT"},
      {"hashCSRT_ZD09", ":HASH_CSRT"},
  };
  return campos;
}

const std::vector<CampoTx2>& CamposItem() {
  static const std::vector<CampoTx2> campos = {
      {"nItem_H02", "I.NUMERO_ITEM"},
      {"cProd_I02", "I.CODIGO_PRODUTO"},
      {"cEAN_I03", "'SEM GTIN'"},
      {"xProd_I04", "I.DESCRICAO"},
      {"NCM_I05", "I.NCM"},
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
      {"orig_N11", "NVL(I.ORIGEM_MERCADORIA, 0)"},
      {"CST_N12", "SUBSTR(I.CST_ICMS, 2, 2)"},
      {"CST_Q06", "I.CST_PIS"},
      {"CST_S06", "I.CST_COFINS"},
  };
  return campos;
}

std::string Selecao(const std::vector<CampoTx2>& campos, const char* chave) {
  std::string sql = "SELECT ";
  for (const CampoTx2& c : campos)
    sql += std::string(c.Expressao ? c.Expressao : "NULL") + " \"" + c.Id + "\", ";
  return sql + chave;
}

// Each item with its import declaration, presumed credit, container export fields, export and
// fuel-origin groups.
void MontarItensNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                    const std::string& ambiente) {
  data::Query nota(&conn);
  nota.SQL.SetText(
      "SELECT N.CODIGO_EMPRESA, NVL(N.MODELO_NF, '55') MODELO, "
      "NVL(L.ENVIA_GRUPO_CRED_PRESUMIDO_XML, "
      "0) CRED_PRESUMIDO FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN KAPRO_FIS.PARAMETRO_LIVROS L ON "
      "L.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :ID");
  nota.ParamByName("ID").SetValue(Variant(id));
  nota.Open();
  const bool credPresumido =
      nota.FieldByName("CRED_PRESUMIDO").AsFloat() == 1 &&
      NotaTecnicaVigente(conn, "2019.001", 1, nota.FieldByName("CODIGO_EMPRESA").AsFloat(),
                         Trim(nota.FieldByName("MODELO").AsString()), ambiente);
  data::Query q(&conn);
  q.SQL.SetText(Selecao(CamposItem(), "I.ID_ITEM_NOTA") +
                " FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL "
                "ORDER BY I.NUMERO_ITEM");
  q.ParamByName("ID_NOTA_FISCAL").SetValue(Variant(id));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const auto item = static_cast<int64_t>(q.FieldByName("ID_ITEM_NOTA").AsFloat());
    linhas.push_back("INCLUIRITEM");
    incluirTagsTx2(linhas, q);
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
  if (q.IsEmpty()) return;
  const std::string soma =
      conn.SelectValue("SELECT TO_CHAR(SUM(T.VALOR), 'FM999999999990.00') " + titulos,
                       {Variant(id)})
          .AsString();
  linhas.insert(linhas.end(),
                {"INCLUIRCOBRANCA", "nFat_Y03=" + Trim(q.FieldByName("NOTA_SAIDA").AsString()),
                 "vOrig_Y04=" + soma, "vDesc_Y05=0.00", "vLiq_Y06=" + soma, "SALVARCOBRANCA"});
  int parcela = 0;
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

// One AUTXML group per party authorised to download the XML: CNPJ with 14 digits, else CPF.
void MontarAutorizadosXmlNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t id) {
  data::Query q(&conn);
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

bool MontarDestinatariosEmail(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                              const std::string& separador) {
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
  if (!MontarDestinatariosEmail(conn, linhas, id, ",")) return;
  const Variant numero = conn.SelectValue(
      "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(id)});
  linhas.push_back("Assunto=NOTA FISCAL ELETRÔNICA : " +
                   (numero.IsNullOrEmpty() ? std::string() : numero.AsString()));
  linhas.push_back("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ");
  linhas.push_back("AnexaPDF=1");
}

}  // namespace

void incluirTagsTx2(std::vector<std::string>& linhas, data::DataSet& q) {
  for (int i = 0; i + 1 < q.FieldCount(); ++i) {
    const data::Field& f = q.Fields(i);
    if (f.IsNull()) continue;
    linhas.push_back(f.FieldName() + "=" + Trim(RemoveQuebraLinha(f.AsString())));
  }
}

void LeCsrt(OpcoesTx2& opcoes) {
  opcoes.Csrt = ReadSetting("KAPRO_EDOC_CSRT", "Csrt", "eDoc");
  opcoes.IdCsrt = ReadSetting("KAPRO_EDOC_ID_CSRT", "IdCsrt", "eDoc");
}

std::string HashCsrt(const std::string& csrt, const std::string& chaveAcesso) {
  TSHA1Digest digest{};
  CalculaSHA1(csrt + chaveAcesso, digest);
  return CodificaBase64Bytes(
      std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

void montarTx2NFe(db::Connection& conn, TNFe& fe, const OpcoesTx2& opcoes) {
  fe.NFe.clear();
  fe.NFe.push_back("INCLUIR");
  data::Query q(&conn);
  q.SQL.SetText(Selecao(CamposCabecalho(), "N.ID_NOTA_FISCAL") +
                " FROM KAPRO_NFE.NOTA_FISCAL N "
                "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
                "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                "WHERE N.ID_NOTA_FISCAL = :ID_NOTA");
  // The key first: the hash covers this note's own key.
  const Variant chave =
      conn.SelectValue("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
                       {Variant(fe.id_nota)});
  fe.chave_acesso = chave.IsNullOrEmpty() ? std::string() : Trim(chave.AsString());
  if (fe.chave_acesso.empty())
    throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  const Variant envia = conn.SelectValue(
      "SELECT P.ENVIA_HASH_RESP_TECNICO FROM KAPRO_NFE.PARAMETROS P JOIN KAPRO_NFE.NOTA_FISCAL N "
      "ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL = :ID",
      {Variant(fe.id_nota)});
  const bool hash = !envia.IsNullOrEmpty() && envia.AsInteger() == 1 && !opcoes.Csrt.empty() &&
                    !opcoes.IdCsrt.empty();
  // An inbound NF-e of an entry that does not update stock needs the category's reversal
  // movement type.
  if (conn.SelectValue(
              "SELECT TIPO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
              {Variant(fe.id_nota)})
          .AsString() == "0") {
    if (opcoes.Log) opcoes.Log("Validando Categoria da Nota de Entrada");
    data::Query categoria(&conn);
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
  if (!emitente.IsEmpty() && !emitente.FieldByName("TIPO_PESSOA").IsNull() &&
      Trim(emitente.FieldByName("TIPO_PESSOA").AsString()) == "F") {
    const std::string serie = Trim(emitente.FieldByName("SERIE").AsString());
    const double numero = StrToFloatDef(serie, -1);
    if (numero < 920 || numero > 969)
      throw Exception("Atenção! Série " + serie +
                      " não permitida para emitente Pessoa Física. Para este tipo de emitente "
                      "utilize série entre 920 e 969");
  }
  q.ParamByName("ID_NOTA").SetValue(Variant(fe.id_nota));
  q.ParamByName("IMPRESSORA_EDOC")
      .SetValue(opcoes.ImpressoraEdoc.empty() ? Variant::Null() : Variant(opcoes.ImpressoraEdoc));
  q.ParamByName("ID_CSRT").SetValue(hash ? Variant(opcoes.IdCsrt) : Variant::Null());
  q.ParamByName("HASH_CSRT")
      .SetValue(hash ? Variant(HashCsrt(opcoes.Csrt, fe.chave_acesso)) : Variant::Null());
  q.Open();
  if (q.IsEmpty()) throw Exception("Atenção! A Chave de acesso não foi gerada corretamente!");
  for (q.First(); !q.Eof(); q.Next()) incluirTagsTx2(fe.NFe, q);
  q.Close();
  GeraPartesReferenciadasNFe(conn, fe.NFe, fe.id_nota);
  MontarCobrancaNFe(conn, fe.NFe, fe.id_nota);
  MontarExportacaoNFe(conn, fe.NFe, fe.id_nota);
  MontarAutorizadosXmlNFe(conn, fe.NFe, fe.id_nota);
  MontarItensNFe(conn, fe.NFe, fe.id_nota, opcoes.Ambiente);
  GeraPartesPagamentoNFe(conn, fe.NFe, fe.id_nota, opcoes.Ambiente);
  MontarEmailNFe(conn, fe.NFe, fe.id_nota);
  fe.NFe.push_back("SALVAR");
}

double gerarNumeroLoteNFe(db::Connection& conn, std::vector<std::string>& linhas) {
  const double lote = ProximoSequencial(conn, "KAPRO_NFE.SQ_NUMERO_LOTE");
  linhas.push_back("NumLote=" + FormatFloat("0", lote));
  return lote;
}

std::string TextoTx2(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

}  // namespace kapro::edoc
