/*
 * Builds the TX2 text of an MDF-e from the database and stores it on the manifest's row.
 * gerarTX2MDFe drives the work: it refreshes the access key, writes the header group, then runs
 * one query after another in a fixed order. The SQL carries the layout, with column aliases as TX2
 * field names, and Grupo turns each row into lines appended to mdfe.MDFe, the list the steps
 * share. Technical-note switches, read at the start, blank the columns of notes not in force.
 * Separate functions list missing road data and refuse a manifest that lacks it.
 */
#include "edoc/tx2_mdfe.h"

#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

const char* const kChaveInvalida = "Atenção! A Chave de acesso não foi gerada corretamente!";

// FM drops the padding and the fixed ".00" keeps two decimals: 1234.5 becomes "1234.50" and 0
// becomes "0.00". NULL stays NULL.
std::string Valor2(const std::string& e) {
  return "TO_CHAR(" + e + ", 'FM999999999990.00')";
}
std::string Dia(const std::string& e) {
  return "TO_CHAR(" + e + ", 'YYYY-MM-DD')";
}
std::string Numeros(const std::string& e) {
  return "KAPRO.SO_NUMERO(" + e + ")";
}
// LPAD also cuts: with n = 8, '12345' becomes '00012345', but a text of ten characters keeps its
// first eight. NULL stays NULL, so a missing value is not turned into zeros.
std::string Zeros(const std::string& e, int n) {
  return "LPAD(" + e + ", " + std::to_string(n) + ", '0')";
}
// Without an ELSE the result is NULL when the condition is false, and also when it is itself NULL.
std::string Quando(const std::string& condicao, const std::string& e) {
  return "CASE WHEN " + condicao + " THEN " + e + " END";
}
// The expression only where the switch is on (else NULL, not written).
std::string Ligado(bool sim, const std::string& e) {
  return sim ? e : std::string("NULL");
}

// Each row of `sql` (bound :ID_MDFE and the extra parameters) between `abre` and `fecha`;
// `dentro` runs before the closing verb of each row.
void Grupo(db::Connection& conn, TMDFe& mdfe, const std::string& sql, const char* abre,
           const char* fecha, const std::function<void(data::Query&)>& dentro = {},
           const std::vector<std::pair<const char*, Variant>>& parametros = {}) {
  // The lines come out as opening verb, the row's fields, nested groups and closing verb, so
  // whatever `dentro` appends sits inside the group. A query without rows writes nothing.
  data::Query q(&conn);
  q.SQL.SetText(sql);
  // Bound without a test, so each `sql` given to Grupo has to contain :ID_MDFE.
  q.ParamByName("ID_MDFE").SetValue(Variant(mdfe.id_mdfe));
  for (const auto& [nome, valor] : parametros) q.ParamByName(nome).SetValue(valor);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    mdfe.MDFe.push_back(abre);
    incluirTagsTx2(mdfe.MDFe, q);
    // q still stands on the current row here, so the callback can read that row's key for its own
    // query.
    if (dentro) dentro(q);
    mdfe.MDFe.push_back(fecha);
  }
}

// The owner fields of vehicle `v` ("VEICULO1_" ...) under the layout's ids, written only when
// the vehicle has another owner.
std::string Proprietario(const std::string& v, const char* cpf, const char* cnpj, const char* rntrc,
                         const char* nome, const char* ie, const char* uf, const char* tpProp) {
  // Produces seven columns and ends with a comma, so another column has to follow it. With the
  // flag set, type 'F' fills the CPF column and type 'J' the CNPJ column; with the flag at 0 or
  // NULL all seven columns are NULL. The last one is otherwise the constant '2'.
  const std::string outro = "NVL(M." + v + "OUTRO_PROPRIETARIO, 0) <> 0",
                    doc = Numeros("M." + v + "PROPRIETARIO_CPF_CNPJ"),
                    tipo = "M." + v + "PROPRIETARIO_TIPO";
  return Quando(outro + " AND " + tipo + " = 'F'", doc) + " \"" + cpf + "\", " +
         Quando(outro + " AND " + tipo + " = 'J'", doc) + " \"" + cnpj + "\", " +
         Quando(outro, Zeros(Numeros("M." + v + "PROPRIETARIO_RNTRC"), 8)) + " \"" + rntrc +
         "\", " + Quando(outro, "M." + v + "PROPRIETARIO_NOME") + " \"" + nome + "\", " +
         Quando(outro, "M." + v + "PROPRIETARIO_IE") + " \"" + ie + "\", " +
         Quando(outro, "M." + v + "PROPRIETARIO_UF") + " \"" + uf + "\", " + Quando(outro, "'2'") +
         " \"" + tpProp + "\", ";
}

std::string SqlManifesto() {
  const std::string emissao = "M.DATA_EMISSAO";
  // A count of zero or NULL gives NULL instead of "0". The REPLACE covers sessions whose decimal
  // separator is a comma.
  const auto quantidade = [](const char* coluna) {
    return Quando(std::string("NVL(M.") + coluna + ", 0) <> 0",
                  std::string("REPLACE(TO_CHAR(M.") + coluna + "), ',', '.')");
  };
  // id_3 is the letters MDFe plus the access key, and gerarTX2MDFe takes the key back from it;
  // cMDF_11 and cDV_12 are the key's characters 36 to 43 and 44. 0.0001 is added to the gross
  // weight, so a total of 0 or NULL is written as 0.0001. The LEFT JOINs keep the row when the
  // company has no parameters or the state is not found, and the time zone then falls back to
  // -03:00. Both CSRT parameters have to be bound, even if to NULL.
  return "SELECT '3.00' \"versao_2\", 'MDFe' || M.CHAVE_ACESSO \"id_3\", " +
         Zeros("M.EMITENTE_UF_CODIGO_IBGE", 2) +
         " \"cUF_5\", M.TIPO_AMBIENTE \"tpAmb_6\", M.TIPO_EMITENTE \"tpEmit_7\", CASE "
         "M.TIPO_TRANSPORTADOR WHEN 'ETC' THEN 1 WHEN 'TAC' THEN 2 WHEN 'CTC' THEN 3 END "
         "\"tpTransp_20\", " +
         Zeros("NVL(M.MODELO_CODIGO_DOCUMENTO, '58')", 2) +
         " \"mod_8\", M.SERIE \"serie_9\", M.NUMERO_MDFE \"nMDF_10\", "
         "SUBSTR(M.CHAVE_ACESSO, 36, 8) \"cMDF_11\", SUBSTR(M.CHAVE_ACESSO, 44, 1) \"cDV_12\", "
         "M.MODAL \"modal_13\", TO_CHAR(" +
         emissao + ", 'YYYY-MM-DD') || 'T' || TO_CHAR(" + emissao +
         ", 'HH24:MI:SS') || NVL(ES.FUSO_HORARIO, '-03:00') \"dhEmi_14\", M.FORMA_EMISSAO "
         "\"tpEmis_15\", 0 \"procEmi_16\", 'KAPRO' \"verProc_17\", M.UF_INICIO \"UFIni_18\", "
         "M.UF_FIM \"UFFim_19\", " +
         Numeros("M.EMITENTE_CNPJ") + " \"CNPJ_26\", " + Numeros("M.EMITENTE_IE") +
         " \"IE_27\", M.EMITENTE_RAZAO_SOCIAL \"xNome_28\", M.EMITENTE_NOME_FANTASIA "
         "\"xFant_29\", M.EMITENTE_LOGRADOURO \"xLgr_31\", M.EMITENTE_NUMERO \"nro_32\", "
         "M.EMITENTE_COMPLEMENTO \"xCpl_33\", M.EMITENTE_BAIRRO \"xBairro_34\", " +
         Zeros("M.EMITENTE_MUNICIPIO_CODIGO", 7) +
         " \"cMun_35\", M.EMITENTE_MUNICIPIO_DESCRICAO \"xMun_36\", " + Numeros("M.EMITENTE_CEP") +
         " \"CEP_37\", M.EMITENTE_UF \"UF_38\", " + Numeros("M.EMITENTE_FONE") +
         " \"fone_39\", M.EMITENTE_EMAIL \"email_40\", '3.00' \"versaoModal_42\", " +
         quantidade("TOTAL_QUANTIDADE_CTE") + " \"qCTe_69\", " + quantidade("TOTAL_QUANTIDADE_CT") +
         " \"qCT_70\", " + quantidade("TOTAL_QUANTIDADE_NFE") + " \"qNFe_71\", " +
         quantidade("TOTAL_QUANTIDADE_NF") + " \"qNF_72\", " +
         Valor2("NVL(M.TOTAL_VALOR_MERCADORIA_TRANSP, 0)") +
         " \"vCarga_73\", M.TOTAL_UNIDADE_MEDIDA_CARGA \"cUnid_74\", TO_CHAR(NVL("
         "M.TOTAL_PESO_BRUTO_CARGA, 0) + 0.0001, 'FM99999999990.0000') \"qCarga_75\", "
         "M.INFORMACAO_FISCO \"infAdFisco_79\", M.INFORMACAO_COMPLEMENTAR \"infCpl_80\", " +
         Zeros("M.TIPO_CARGA", 2) +
         " \"tpCarga_200\", M.PRODUTO_PREDOMINANTE \"xProd_201\", M.CEAN \"cEAN_202\", " +
         Numeros("M.NCM_PRODUTO_PREDOMINANTE") + " \"NCM_203\", " + Numeros("M.CEP_INICIAL") +
         " \"CEP_204\", " + Numeros("M.CEP_FINAL") + " \"CEP_207\", " +
         Numeros("P.CNPJ_RESP_TECNICO") +
         " \"CNPJ_179\", P.NOME_RESP_TECNICO \"XCONTATO_180\", P.EMAIL_RESP_TECNICO "
         "\"EMAIL_181\", " +
         Numeros("P.FONE_RESP_TECNICO") +
         " \"FONE_182\", :ID_CSRT \"idCSRT_183\", :HASH_CSRT \"hashCSRT_184\", M.ID_MDFE FROM "
         "KAPRO_FIS.V_MDFE M LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = "
         "M.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = M.EMITENTE_UF WHERE "
         "M.ID_MDFE = :ID_MDFE";
}

// The inner join leaves out documents whose unloading municipality is not found;
// faltasRodoviarioMDFe uses the same join to detect them. The queries built on this text rely on
// its aliases D and C.
const char* const kDocumentos =
    " FROM KAPRO_FIS.MDFE_DOCUMENTO D JOIN KAPRO_FIN.CIDADE C ON C.ID_CIDADE = "
    "D.MUNICIPIO_DESCARREGAMENTO_ID";
// Left open at the end: Documentos appends the type, "1" to "4". A further join has to go between
// kDocumentos and this WHERE.
const char* const kDoMunicipio =
    " WHERE D.ID_MDFE = :ID_MDFE AND C.CODIGO_MUNICIPIO_IBGE = :MUNICIPIO AND D.MODELO_TIPO = ";

// The documents unloaded in the municipality of the current row of `municipio`.
void Documentos(db::Connection& conn, TMDFe& mdfe, data::Query& municipio) {
  // The code is bound as stored, without the zeros that pad cMunDescarga_46, so it matches the
  // column it is compared with. The calling query has to select the plain CODIGO_MUNICIPIO_IBGE as
  // well for this.
  const std::vector<std::pair<const char*, Variant>> onde = {
      {"MUNICIPIO", municipio.FieldByName("CODIGO_MUNICIPIO_IBGE").AsVariant()}};
  const std::string ordem = " ORDER BY D.ID_MDFE_DOCUMENTO";
  // The key of the linked CT-e takes precedence; the one on the document's own row serves when
  // there is no link or the linked record has no key.
  Grupo(conn, mdfe,
        std::string("SELECT NVL(CT.CHAVE_ACESSO, D.CHAVE_ACESSO) \"chCTe_49\", "
                    "D.ID_MDFE_DOCUMENTO") +
            kDocumentos + " LEFT JOIN KAPRO_FIS.CTE CT ON CT.ID_CTE = D.ID_CTE" + kDoMunicipio +
            "1" + ordem,
        "incluirinfCTe", "salvarinfCTe", {}, onde);
  // The queries for types 2 and 4 select no access key: the document's number, series, date and
  // value identify it instead.
  Grupo(conn, mdfe,
        "SELECT D.NUMERO \"nCT_52\", D.SERIE \"serie_53\", " + Dia("D.DATA_EMISSAO") +
            " \"dEmi_55\", " + Valor2("D.VALOR") + " \"vCarga_56\", D.ID_MDFE_DOCUMENTO" +
            kDocumentos + kDoMunicipio + "2" + ordem,
        "incluirinfCT", "salvarinfCT", {}, onde);
  // SegCodBarra_59 stays NULL unless the linked invoice has emission type 5. A document without a
  // linked invoice finds no NF row, so it is NULL there too.
  Grupo(conn, mdfe,
        std::string("SELECT NVL(NF.CHAVE_ACESSO, D.CHAVE_ACESSO) \"chNFe_58\", CASE WHEN "
                    "NF.FORMA_EMISSAO = 5 THEN NF.CHAVE_ACESSO_CONTINGENCIA END "
                    "\"SegCodBarra_59\", D.ID_MDFE_DOCUMENTO") +
            kDocumentos +
            " LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL" +
            kDoMunicipio + "3" + ordem,
        "incluirinfNFe", "salvarinfNFe", {}, onde);
  Grupo(conn, mdfe,
        "SELECT " + Numeros("D.CNPJ_EMITENTE") +
            " \"CNPJ_61\", C.UF \"UF_62\", D.NUMERO \"nNF_63\", D.SERIE \"serie_64\", " +
            Dia("D.DATA_EMISSAO") + " \"dEmi_65\", " + Valor2("D.VALOR") +
            " \"vNF_66\", D.PIN_SUFRAMA \"PIN_67\", D.ID_MDFE_DOCUMENTO" + kDocumentos +
            kDoMunicipio + "4" + ordem,
        "incluirinfNF", "salvarinfNF", {}, onde);
}

std::string SqlRodoviario(bool nt2021001) {
  // With the switch off, the category column is the literal NULL but keeps its alias, so the shape
  // of the row does not change. MAX reduces several toll rows to the single value a scalar
  // subquery needs.
  return "SELECT " + Zeros(Numeros("M.RNTRC"), 8) +
         " \"RNTRC_rodo_2\", M.VEICULO1_CODIGO \"cInt_rodo_5\", M.VEICULO1_PLACA "
         "\"placa_rodo_6\", M.VEICULO1_RENAVAM \"RENAVAM_rodo_45\", M.VEICULO1_TARA "
         "\"tara_rodo_7\", M.VEICULO1_CAPACIDADE_KG "
         "\"capKG_rodo_8\", M.VEICULO1_CAPACIDADE_M3 \"capM3_rodo_9\", " +
         Proprietario("VEICULO1_", "CPF_rodo_28", "CNPJ_rodo_29", "RNTRC_rodo_11", "xNome_rodo_30",
                      "IE_rodo_31", "UF_rodo_32", "tpProp_33") +
         "M.VEICULO1_TIPO_RODADO \"tpRod_rodo_34\", M.VEICULO1_TIPO_CARROCERIA "
         "\"tpCar_rodo_35\", M.VEICULO1_UF \"UF_rodo_36\", " +
         Ligado(nt2021001,
                "(SELECT " + Zeros("MAX(VP.COMBINACAO_VEICULAR)", 2) +
                    " FROM KAPRO_FIS.MDFE_VALE_PEDAGIO VP WHERE VP.ID_MDFE = M.ID_MDFE)") +
         " \"CATEGCOMBVEIC_RODO_213\", M.ID_MDFE FROM KAPRO_FIS.V_MDFE M WHERE M.ID_MDFE = "
         ":ID_MDFE";
}

// One SELECT per slot, VEICULO2 to VEICULO4, joined by UNION ALL; a slot without a code gives no
// row. With slots 2 and 4 filled, the result has two rows, 2 before 4.
std::string SqlReboques() {
  std::string sql;
  for (int n = 2; n <= 4; ++n) {
    const std::string v = "VEICULO" + std::to_string(n) + "_";
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "SELECT M." + v + "CODIGO \"cInt_rodo_16\", M." + v + "PLACA \"placa_rodo_17\", M." + v +
           "RENAVAM \"RENAVAM_rodo_46\", M." + v + "TARA \"tara_rodo_18\", M." + v +
           "CAPACIDADE_KG \"capKG_rodo_19\", M." + v + "CAPACIDADE_M3 \"capM3_rodo_20\", " +
           Proprietario(v, "CPF_rodo_37", "CNPJ_rodo_38", "RNTRC_rodo_22", "xNome_rodo_39",
                        "IE_rodo_40", "UF_rodo_41", "tpProp_42") +
           "M." + v + "TIPO_CARROCERIA \"tpCar_rodo_43\", M." + v + "UF \"UF_rodo_44\", " +
           std::to_string(n) +
           " \"VEICULO\" FROM KAPRO_FIS.MDFE M WHERE M.ID_MDFE = :ID_MDFE AND M." + v +
           "CODIGO IS NOT NULL";
  }
  // Column 16 is VEICULO, the slot number: six vehicle columns, seven from Proprietario, the body
  // type and the state come before it. A column added ahead of it shifts this position.
  return sql + " ORDER BY 16";
}

std::string SqlPagamento(const NotasTecnicasMDFe& nt) {
  // A blank key has a NULL length in Oracle, which would fail an "= 0" test too, hence the NVL.
  // With NT_2021_001 on, a filled key writes PIX_215 and leaves codBanco_191, codAgencia_192 and
  // CNPJIPEF_193 NULL, and a blank key does the reverse. With it off, PIX_215 is NULL and "1 = 1"
  // lets the bank data through whatever the key holds.
  const std::string pix = "LENGTH(TRIM(PF.CHAVE_PIX)) > 0",
                    banco = nt.NT_2021_001 ? "NVL(LENGTH(TRIM(PF.CHAVE_PIX)), 0) = 0"
                                           : std::string("1 = 1");
  // TIPO_ENTIDADE picks one of three document columns: 'F' the CPF, 'J' the CNPJ, 'E' the document
  // as stored, without Numeros. The LEFT JOIN keeps a payment whose entity is not found, with name
  // and document NULL.
  return "SELECT EN.NOME \"xnome_185\", " +
         Quando("EN.TIPO_ENTIDADE = 'F'", Numeros("EN.CPF_CNPJ")) + " \"CPF_186\", " +
         Quando("EN.TIPO_ENTIDADE = 'J'", Numeros("EN.CPF_CNPJ")) + " \"CNPJ_187\", " +
         Quando("EN.TIPO_ENTIDADE = 'E'", "EN.CPF_CNPJ") + " \"idEstrangeiro_188\", " +
         Valor2("NVL(PF.VALOR_CONTRATO, 0)") + " \"vContrato_189\", " +
         Ligado(nt.NT_2021_001, Quando("PF.INDICADOR_ALTO_DESEMPENHO = 1", "1")) +
         " \"indAltoDesemp_214\", PF.TIPO_PAGAMENTO \"indPag_190\", " +
         Ligado(nt.NT_2021_001, Quando(pix, "TRIM(PF.CHAVE_PIX)")) + " \"PIX_215\", " +
         Quando(banco, Zeros("PF.CODIGO_BANCO", 3)) + " \"codBanco_191\", " +
         Quando(banco, "PF.CODIGO_AGENCIA || PF.DIGITO_AGENCIA") + " \"codAgencia_192\", " +
         Quando(banco, Numeros("PF.CNPJ_IPEF")) + " \"CNPJIPEF_193\", " +
         Ligado(nt.NT_2021_002, Quando("PF.TIPO_PAGAMENTO = 1", Valor2("PF.VALOR_ADIANTAMENTO"))) +
         " \"vAdiant_216\", " +
         Ligado(nt.NT_2022_001, Quando("PF.INDICADOR_ANTECIPA_ADIANTAMENTO = 1", "1")) +
         " \"indAntecipaAdiant_217\", " + Ligado(nt.NT_2022_001, "PF.TIPO_ANTECIPACAO") +
         " \"tpAntecip_218\", PF.ID_MDFE_PAGAMENTO_FRETE FROM KAPRO_FIS.MDFE_PAGAMENTO_FRETE PF "
         "LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = PF.ID_ENTIDADE WHERE PF.ID_MDFE = "
         ":ID_MDFE ORDER BY PF.ID_MDFE_PAGAMENTO_FRETE";
}

}  // namespace

NotasTecnicasMDFe notasTecnicasMDFe(db::Connection& conn, int64_t idMdfe,
                                    const std::string& ambiente) {
  const double id = static_cast<double>(idMdfe);
  NotasTecnicasMDFe nt;
  // gerarTX2MDFe reads the switches once and hands them to the builders, so the groups of one text
  // follow the same notes.
  nt.NT_2021_001 = notaTecnicaVigente(conn, "2021.001", 1.01, id, ambiente);
  nt.NT_2021_002 = notaTecnicaVigente(conn, "2021.002", 1.02, id, ambiente);
  nt.NT_2022_001 = notaTecnicaVigente(conn, "2022.001", 1, id, ambiente);
  return nt;
}

std::vector<std::string> faltasRodoviarioMDFe(db::Connection& conn, int64_t idMdfe) {
  data::Query q(&conn);
  // DESCARGAS goes through the municipality and DOCUMENTOS does not, so a difference between them
  // reveals documents without one. CONDUTORES and MOTORISTAS are compared in the same way for
  // drivers lacking a name or an 11-digit CPF.
  q.SQL.SetText(
      "SELECT M.MODAL, M.VEICULO1_PLACA, M.VEICULO1_TARA, M.VEICULO1_TIPO_RODADO, "
      "M.VEICULO1_TIPO_CARROCERIA, M.UF_FIM, (SELECT COUNT(*) FROM KAPRO_FIS.MDFE_MOTORISTA X "
      "WHERE X.ID_MDFE = M.ID_MDFE AND TRIM(X.NOME) IS NOT NULL AND LENGTH(KAPRO.SO_NUMERO(X.CPF)) "
      "= 11) CONDUTORES, (SELECT COUNT(*) FROM KAPRO_FIS.MDFE_MOTORISTA X WHERE X.ID_MDFE = "
      "M.ID_MDFE) MOTORISTAS, (SELECT COUNT(*) FROM KAPRO_FIS.MDFE_DOCUMENTO D JOIN "
      "KAPRO_FIN.CIDADE C "
      "ON C.ID_CIDADE = D.MUNICIPIO_DESCARREGAMENTO_ID WHERE D.ID_MDFE = M.ID_MDFE) DESCARGAS, "
      "(SELECT COUNT(*) FROM KAPRO_FIS.MDFE_DOCUMENTO D WHERE D.ID_MDFE = M.ID_MDFE) DOCUMENTOS "
      "FROM KAPRO_FIS.MDFE M WHERE M.ID_MDFE = :ID");
  q.ParamByName("ID").SetValue(Variant(idMdfe));
  q.Open();
  std::vector<std::string> faltas;
  // An unknown manifest or a modal other than 1 has nothing to report; a NULL modal is checked as
  // road.
  if (q.IsEmpty() || (!q.FieldByName("MODAL").IsNull() && q.FieldByName("MODAL").AsInteger() != 1))
    return faltas;
  const auto vazio = [&q](const char* c) { return Trim(q.FieldByName(c).AsString()).empty(); };
  if (vazio("VEICULO1_PLACA")) faltas.push_back("placa do veículo de tração");
  if (vazio("VEICULO1_TARA")) faltas.push_back("tara do veículo de tração");
  if (vazio("VEICULO1_TIPO_RODADO")) faltas.push_back("tipo de rodado do veículo de tração");
  if (vazio("VEICULO1_TIPO_CARROCERIA"))
    faltas.push_back("tipo de carroceria do veículo de tração");
  // Every driver the manifest carries, not only one of them.
  const int condutores = q.FieldByName("CONDUTORES").AsInteger();
  // Two drivers of whom one is complete give 1 < 2 and are reported. A manifest with no driver
  // needs the first test, since 0 < 0 is false.
  if (condutores == 0 || condutores < q.FieldByName("MOTORISTAS").AsInteger())
    faltas.push_back("condutor com nome e CPF");
  if (vazio("UF_FIM")) faltas.push_back("UF de término");
  if (q.FieldByName("DOCUMENTOS").AsInteger() > q.FieldByName("DESCARGAS").AsInteger())
    faltas.push_back("município de descarregamento de cada documento");
  return faltas;
}

void recusaMDFeIncompleto(db::Connection& conn, int64_t idMdfe) {
  // Gathers the gaps into one exception instead of stopping at the first. gerarTX2MDFe does not
  // call this, so a caller that wants the refusal runs it beforehand.
  const std::vector<std::string> faltas = faltasRodoviarioMDFe(conn, idMdfe);
  if (faltas.empty()) return;
  std::string lista;
  for (const std::string& f : faltas) lista += (lista.empty() ? "" : ", ") + f;
  // Read after the early return, so a complete manifest costs no second query.
  const std::string numero =
      Trim(conn.SelectValue("SELECT NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID",
                            {Variant(idMdfe)})
               .AsString());
  throw Exception("Atenção! O MDF-e " + numero +
                  " não pode ser gerado: faltam os dados exigidos pelo leiaute: " + lista + ".");
}

void GeraParteCIOTMDFe(db::Connection& conn, TMDFe& mdfe) {
  // A row needs both the CIOT and the responsible party's CNPJ. GeraParteContratanteMDFe repeats
  // this condition to know whether a CIOT group exists, so the two have to change together.
  Grupo(conn, mdfe,
        "SELECT " + Zeros("X.REGISTRO_CIOT", 12) + " \"CIOT_rodo_3\", " +
            Numeros("X.CNPJ_RESPONSAVEL_CIOT") +
            " \"CNPJ_rodo_161\", X.ID_MDFE_CIOT FROM KAPRO_FIS.MDFE_CIOT X WHERE X.ID_MDFE = "
            ":ID_MDFE AND LENGTH(TRIM(X.REGISTRO_CIOT)) > 0 AND "
            "LENGTH(TRIM(X.CNPJ_RESPONSAVEL_CIOT)) > 0 ORDER BY X.ID_MDFE_CIOT",
        "INCLUIRINFCIOT", "SALVARINFCIOT");
}

void GeraParteContratanteMDFe(db::Connection& conn, TMDFe& mdfe, bool nt2022001) {
  // Contractors are written only when the manifest has neither a complete CIOT nor a toll voucher
  // row. TIPO_PESSOA picks the document column: 'F', 'J' or 'E'. Contract number and global value
  // need the 2022.001 switch.
  Grupo(conn, mdfe,
        "SELECT " + Quando("X.TIPO_PESSOA = 'F'", Numeros("X.CPF_CNPJ")) + " \"CPF_rodo_172\", " +
            Quando("X.TIPO_PESSOA = 'J'", Numeros("X.CPF_CNPJ")) +
            " \"CNPJ_rodo_173\", X.NOME \"xNome_210\", " +
            Quando("X.TIPO_PESSOA = 'E'", "X.ID_ESTRANGEIRO") + " \"idEstrangeiro_211\", " +
            Ligado(nt2022001, "X.NUMERO_CONTRATO") + " \"NroContrato_219\", " +
            Ligado(nt2022001, Valor2("X.VALOR_CONTRATO_GLOBAL")) +
            " \"vContratoGlobal_220\", X.ID_MDFE_CONTRATANTE FROM KAPRO_FIS.MDFE_CONTRATANTE X "
            "WHERE X.ID_MDFE = :ID_MDFE AND NOT EXISTS (SELECT 1 FROM KAPRO_FIS.MDFE_CIOT CI "
            "WHERE CI.ID_MDFE = X.ID_MDFE AND LENGTH(TRIM(CI.REGISTRO_CIOT)) > 0 AND "
            "LENGTH(TRIM(CI.CNPJ_RESPONSAVEL_CIOT)) > 0) AND NOT EXISTS (SELECT 1 FROM "
            "KAPRO_FIS.MDFE_VALE_PEDAGIO VP WHERE VP.ID_MDFE = X.ID_MDFE) ORDER BY "
            "X.ID_MDFE_CONTRATANTE",
        "INCLUIRINFCONTRATANTE", "SALVARINFCONTRATANTE");
}

void GeraParteSeguroMDFe(db::Connection& conn, TMDFe& mdfe) {
  // Stored codes 4 and 5 become 1 and 2; other codes pass unchanged. The LEFT JOIN keeps a policy
  // whose insurer is not found.
  Grupo(
      conn, mdfe,
      "SELECT CASE X.RESPONSAVEL_SEGURO WHEN 4 THEN 1 WHEN 5 THEN 2 ELSE X.RESPONSAVEL_SEGURO END "
      "\"respSeg_153\", " +
          Numeros("X.CNPJ_RESPONSAVEL") + " \"CNPJ_154\", G.NOME \"xSeg_156\", " +
          Numeros("G.CNPJ") +
          " \"CNPJ_157\", X.NUMERO_APOLICE \"nApol_158\", X.ID_MDFE_SEGURO FROM "
          "KAPRO_FIS.MDFE_SEGURO X LEFT JOIN KAPRO_FIS.SEGURADORA G ON G.ID_SEGURADORA = "
          "X.ID_SEGURADORA WHERE X.ID_MDFE = :ID_MDFE ORDER BY X.ID_MDFE_SEGURO",
      "incluirseg", "salvarseg", [&conn, &mdfe](data::Query& seguro) {
        // A query of its own, because Grupo is still walking `seguro`. Each non-blank number
        // becomes a group inside its seg, since this runs before the closing verb.
        data::Query q(&conn);
        q.SQL.SetText(
            "SELECT TRIM(A.NUMERO_AVERBACAO) \"nAver_159\", A.ID_MDFE_SEGURO_AVERBACAO FROM "
            "KAPRO_FIS.MDFE_SEGURO_AVERBACAO A WHERE A.ID_MDFE_SEGURO = :ID_MDFE_SEGURO AND "
            "LENGTH(TRIM(A.NUMERO_AVERBACAO)) > 0 ORDER BY A.ID_MDFE_SEGURO_AVERBACAO");
        q.ParamByName("ID_MDFE_SEGURO").SetValue(seguro.FieldByName("ID_MDFE_SEGURO").AsVariant());
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
          mdfe.MDFe.push_back("INCLUIRNAVER");
          incluirTagsTx2(mdfe.MDFe, q);
          mdfe.MDFe.push_back("SALVARNAVER");
        }
      });
}

void gerarTX2MDFe(db::Connection& conn, TMDFe& mdfe, double numeroLote, const OpcoesTx2& opcoes) {
  // Starting empty lets the same record be generated again without doubled lines.
  mdfe.MDFe.clear();
  const NotasTecnicasMDFe nt = notasTecnicasMDFe(conn, mdfe.id_mdfe, opcoes.Ambiente);
  // The key follows the manifest's data (its emission type above all) until it is authorised;
  // one stored without its key gets the key of its data.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET CHAVE_ACESSO = NVL(KAPRO_MAT.CHAVE_ACESSO_MDFE(ID_MDFE), "
      "CHAVE_ACESSO) WHERE ID_MDFE = :ID AND (NVL(SITUACAO_MDFE, 'D') NOT IN ('A', 'C', 'E', "
      "'G') OR CHAVE_ACESSO IS NULL)",
      {Variant(mdfe.id_mdfe)});
  // Read after the UPDATE, so the hash is computed on the same key that SqlManifesto then puts in
  // id_3.
  data::Query chave(&conn);
  chave.SQL.SetText(
      "SELECT M.CHAVE_ACESSO, P.ENVIA_HASH_RESP_TECNICO FROM KAPRO_FIS.MDFE M LEFT JOIN "
      "KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = M.CODIGO_EMPRESA WHERE M.ID_MDFE = :ID");
  chave.ParamByName("ID").SetValue(Variant(mdfe.id_mdfe));
  chave.Open();
  // The hash covers this manifest's own key.
  const std::string chaveAcesso =
      chave.IsEmpty() ? std::string() : Trim(chave.FieldByName("CHAVE_ACESSO").AsString());
  // The hash needs the company's parameter at 1, both CSRT values in the options and a key. When
  // one of these is lacking, idCSRT_183 and hashCSRT_184 are both bound to NULL.
  const bool hash = !chave.IsEmpty() && !chave.FieldByName("ENVIA_HASH_RESP_TECNICO").IsNull() &&
                    chave.FieldByName("ENVIA_HASH_RESP_TECNICO").AsInteger() == 1 &&
                    !opcoes.Csrt.empty() && !opcoes.IdCsrt.empty() && !chaveAcesso.empty();
  chave.Close();
  data::Query q(&conn);
  q.SQL.SetText(SqlManifesto());
  q.ParamByName("ID_MDFE").SetValue(Variant(mdfe.id_mdfe));
  q.ParamByName("ID_CSRT").SetValue(hash ? Variant(IdCsrtTresDigitos(opcoes.IdCsrt))
                                         : Variant::Null());
  q.ParamByName("HASH_CSRT")
      .SetValue(hash ? Variant(HashCsrt(opcoes.Csrt, chaveAcesso)) : Variant::Null());
  q.Open();
  const std::string id3 = q.IsEmpty() ? std::string() : q.FieldByName("id_3").AsString();
  // "MDFe" plus 44 digits has 48 characters, and substr(4, 44) returns the key. Without a key,
  // Oracle's concatenation leaves just "MDFe", size 4; the key comes out empty and the exception
  // follows before a line has been written.
  mdfe.chave_acesso = Trim(id3.size() > 4 ? id3.substr(4, 44) : std::string());
  if (mdfe.chave_acesso.empty()) throw Exception(kChaveInvalida);
  auto& l = mdfe.MDFe;
  // This group is closed before the next ones begin, so they stand beside it at the top level of
  // the text.
  l.push_back("incluirenviMDFe");
  l.push_back("idLote=" + FormatFloat("0", numeroLote));
  l.push_back("versao=3.00");
  incluirTagsTx2(l, q);
  l.push_back("salvarenviMDFe");
  q.Close();
  // GROUP BY writes a municipality once even if it was registered twice, and ORDER BY 3, its
  // smallest id, keeps the order of the ids.
  Grupo(conn, mdfe,
        "SELECT " + Zeros("X.CODIGO_MUNICIPIO_IBGE", 7) +
            " \"cMunCarrega_21\", SUBSTR(MAX(X.DESCRICAO_MUNICIPIO), 1, 60) \"xMunCarrega_22\", "
            "MIN(X.ID_MDFE_LOCAL_CARREGAMENTO) \"LOCAL\" FROM KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO X "
            "WHERE X.ID_MDFE = :ID_MDFE GROUP BY X.CODIGO_MUNICIPIO_IBGE ORDER BY 3",
        "incluirinfMunCarrega", "salvarinfMunCarrega");
  Grupo(conn, mdfe,
        "SELECT X.UF \"UFPer_24\", X.ID_MDFE_UF_PERCURSO FROM KAPRO_FIS.MDFE_UF_PERCURSO X "
        "WHERE X.ID_MDFE = :ID_MDFE ORDER BY X.ID_MDFE_UF_PERCURSO",
        "incluirinfPercurso", "salvarinfPercurso");
  // One group per unloading municipality, with its documents nested by the callback before the
  // closing verb.
  Grupo(conn, mdfe,
        "SELECT " + Zeros("C.CODIGO_MUNICIPIO_IBGE", 7) +
            " \"cMunDescarga_46\", MAX(C.DESCRICAO) \"xMunDescarga_47\", C.CODIGO_MUNICIPIO_IBGE" +
            kDocumentos +
            " WHERE D.ID_MDFE = :ID_MDFE GROUP BY C.CODIGO_MUNICIPIO_IBGE ORDER BY "
            "C.CODIGO_MUNICIPIO_IBGE",
        "incluirinfMunDescarga", "salvarinfMunDescarga",
        [&conn, &mdfe](data::Query& municipio) { Documentos(conn, mdfe, municipio); });
  Grupo(conn, mdfe,
        "SELECT X.NUMERO_LACRE \"nLacre_77\", X.ID_MDFE_LACRE FROM KAPRO_FIS.MDFE_LACRE X WHERE "
        "X.ID_MDFE = :ID_MDFE ORDER BY X.ID_MDFE_LACRE",
        "incluirlacres", "salvarlacres");
  Grupo(conn, mdfe, SqlRodoviario(nt.NT_2021_001), "incluirRodo", "salvarRodo");
  GeraParteCIOTMDFe(conn, mdfe);
  Grupo(conn, mdfe,
        "SELECT X.NOME \"xNome_rodo_13\", " + Numeros("X.CPF") +
            " \"CPF_rodo_14\", X.ID_MDFE_MOTORISTA FROM KAPRO_FIS.MDFE_MOTORISTA X WHERE "
            "X.ID_MDFE = :ID_MDFE ORDER BY X.ID_MDFE_MOTORISTA",
        "incluircondutor", "salvarcondutor");
  Grupo(conn, mdfe, SqlReboques(), "incluirveicReboque", "salvarveicReboque");
  Grupo(conn, mdfe,
        "SELECT " + Numeros("X.CNPJ_FORNECEDOR") + " \"CNPJForn_rodo_25\", " +
            Numeros("X.CNPJ_PAGADOR") +
            " \"CNPJPg_rodo_26\", X.NUMERO_COMPRA \"nCompra_rodo_27\", " +
            Valor2("NVL(X.VALOR, 0)") + " \"vValePed_rodo_71\", " +
            Ligado(nt.NT_2021_001, "X.TIPO_VALE_PEDAGIO") +
            " \"tpValePed_rodo_212\", X.ID_MDFE_VALE_PEDAGIO FROM KAPRO_FIS.MDFE_VALE_PEDAGIO X "
            "WHERE X.ID_MDFE = :ID_MDFE ORDER BY X.ID_MDFE_VALE_PEDAGIO",
        "incluirdisp", "salvardisp");
  GeraParteContratanteMDFe(conn, mdfe, nt.NT_2022_001);
  GeraParteSeguroMDFe(conn, mdfe);
  Grupo(conn, mdfe, SqlPagamento(nt), "incluirinfPag", "salvarinfPag");
  // Components and instalments are tied to the manifest through their payment. The text ends
  // inside a WHERE, so the instalment query can add its own condition with AND.
  const std::string doManifesto =
      " JOIN KAPRO_FIS.MDFE_PAGAMENTO_FRETE PF ON PF.ID_MDFE_PAGAMENTO_FRETE = "
      "X.ID_MDFE_PAGAMENTO_FRETE WHERE PF.ID_MDFE = :ID_MDFE";
  // The components of all payments form one run of top-level groups after the infPag groups, not
  // inside them, ordered by payment and then by id.
  Grupo(conn, mdfe,
        "SELECT " + Zeros("X.TIPO_COMPONENTE", 2) + " \"tpComp_194\", " +
            Valor2("NVL(X.VALOR, 0)") +
            " \"vComp_195\", SUBSTR(X.DESCRICAO, 1, 60) \"xComp_196\", "
            "X.ID_MDFE_COMPONENTES_PAG_FRETE FROM KAPRO_FIS.MDFE_COMPONENTES_PAG_FRETE X" +
            doManifesto + " ORDER BY X.ID_MDFE_PAGAMENTO_FRETE, X.ID_MDFE_COMPONENTES_PAG_FRETE",
        "incluirComp", "salvarComp");
  // Instalments are numbered per payment in due-date order.
  Grupo(conn, mdfe,
        "SELECT " +
            Zeros("(SELECT COUNT(*) FROM KAPRO_FIS.MDFE_PAGAMENTO_PRAZO Y WHERE "
                  "Y.ID_MDFE_PAGAMENTO_FRETE = X.ID_MDFE_PAGAMENTO_FRETE AND (Y.DATA_VENCIMENTO "
                  "< X.DATA_VENCIMENTO OR (Y.DATA_VENCIMENTO = X.DATA_VENCIMENTO AND "
                  "Y.ID_MDFE_PAGAMENTO_PRAZO <= X.ID_MDFE_PAGAMENTO_PRAZO)))",
                  3) +
            " \"nParcela_197\", " + Dia("X.DATA_VENCIMENTO") + " \"dVenc_198\", " +
            Valor2("NVL(X.VALOR, 0)") +
            " \"vParcela_199\", X.ID_MDFE_PAGAMENTO_PRAZO FROM KAPRO_FIS.MDFE_PAGAMENTO_PRAZO X" +
            doManifesto +
            " AND PF.TIPO_PAGAMENTO = 1 ORDER BY X.ID_MDFE_PAGAMENTO_FRETE, X.DATA_VENCIMENTO, "
            "X.ID_MDFE_PAGAMENTO_PRAZO",
        "incluirinfPrazo", "salvarinfPrazo");
  // Stored last, once all groups are in; an exception in one of the steps above means this is not
  // reached.
  salvarTX2MDFe(conn, mdfe);
}

void salvarTX2MDFe(db::Connection& conn, const TMDFe& mdfe) {
  // The try covers both the building of the text and the UPDATE. A standard exception from either
  // ends here, so the caller is not told whether the copy was stored.
  try {
    conn.ExecSQL("UPDATE KAPRO_FIS.MDFE SET ARQUIVO_TX2 = :T WHERE ID_MDFE = :ID",
                 {Variant(TextoTx2(mdfe.MDFe)), Variant(mdfe.id_mdfe)});
  } catch (const std::exception&) {
    // The text is in the record: the send goes on without the stored copy.
  }
}

double gerarNumeroLoteMDFe(db::Connection& conn) {
  // The number is a double, the type gerarTX2MDFe takes for the lot; there FormatFloat("0", ...)
  // writes 15 as "idLote=15".
  return ProximoSequencial(conn, "KAPRO_FIS.SQ_MDFE_NUMERO_LOTE");
}

}  // namespace kapro::edoc
