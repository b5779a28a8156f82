/*
 * Builds the repeating parts of an NF-e's TX2 block (referenced documents, import, export, fuel
 * origin, payment) and tells from what date a technical note is in force. The generators query by
 * note or item id and append to the caller's vector, where incluirTagsTx2 turns a row's aliased
 * columns into field lines. That vector is input too: the payment step reads the indIntermed_B25c
 * and finNFe_B25 lines already in it and may remove the first, so the header has to be written
 * before it. The dates in KAPRO_PDV.NOTA_TECNICA_VIGENCIA decide whether payment codes 16 to 19
 * are accepted and whether the intermediary group is written.
 */
#include "edoc/tx2_nfe_partes.h"
#include "edoc/bandeiras_cartao.h"

#include <algorithm>
#include <set>

#include "core/datetime.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// Opens `sql` bound with :ID and writes every row inside INCLUIRPARTE=grupo ... SALVARPARTE=.
void EscreveGrupos(db::Connection& conn, std::vector<std::string>& linhas, const std::string& sql,
                   int64_t id, const std::string& grupo) {
  // The query is opened and walked here, so a caller may nest the groups inside a part it has
  // opened itself, as the ADI groups inside DI. A query without rows adds no line, not even an
  // empty group.
  data::Query q(&conn);
  q.SQL.SetText(sql);
  // The text has to name its parameter :ID; what the id identifies (an item of the note, an
  // inbound item) is the caller's choice.
  q.ParamByName("ID").SetValue(Variant(id));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    linhas.push_back("INCLUIRPARTE=" + grupo);
    incluirTagsTx2(linhas, q);
    linhas.push_back("SALVARPARTE=" + grupo);
  }
}

// The reference sources in the order their groups are written. Each query gives the referenced
// key and the row's key; `exclusiva`: its keys are left out when an earlier source wrote them.
struct FonteReferencia {
  // With PorChave true the first column must be the access key, since the duplicate check reads it
  // by position. The last column is the row's key, which incluirTagsTx2 leaves out.
  std::string Sql;
  // False writes the row even when its key was already used; the key is still remembered, so later
  // exclusive sources skip it.
  bool Exclusiva;
  bool PorChave = true;  // false: the document's fields (refNFP), no access key to collect
};

// The state's tax-authority code of a UF column.
std::string CodigoUf(const std::string& coluna) {
  // Gives SQL text to be placed in a query, not a code: "F.UF" becomes KAPRO.CODIGO_UF_IBGE(F.UF).
  // The argument must therefore be a column or expression valid in that query.
  return "KAPRO.CODIGO_UF_IBGE(" + coluna + ")";
}

// The producer-note fields (refNFP) of a document of entity `e`: its state, the month of
// `data`, its tax number and registration `ie`, model, series and number.
std::string CamposProdutor(const std::string& e, const std::string& data, const std::string& ie,
                           const std::string& modelo, const std::string& serie,
                           const std::string& numero) {
  // The text stops after a comma, so the caller must append the row's key column and the FROM
  // clause. A tax number of 14 digits fills CNPJ_BA13 and a shorter one CPF_BA14; the other column
  // is null and so gets no line. The month comes as YYMM: a document of March 2024 gives 2403.
  return "SELECT " + CodigoUf(e + ".UF") + " \"cUF_BA11\", TO_CHAR(" + data +
         ", 'YYMM') \"AAMM_BA12\", CASE WHEN LENGTH(KAPRO.SO_NUMERO(" + e +
         ".CPF_CNPJ)) = 14 THEN KAPRO.SO_NUMERO(" + e +
         ".CPF_CNPJ) END \"CNPJ_BA13\", CASE WHEN "
         "LENGTH(KAPRO.SO_NUMERO(" +
         e + ".CPF_CNPJ)) < 14 THEN KAPRO.SO_NUMERO(" + e + ".CPF_CNPJ) END \"CPF_BA14\", " + ie +
         " \"IE_BA15\", " + modelo + " \"mod_BA16\", " + serie + " \"serie_BA17\", " + numero +
         " \"nNF_BA18\", ";
}

// The inbound invoice an inbound complementary invoice complements: the same company, party,
// number and series; its supplier as the issuer.
const char* const kComplementada =
    " FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.NOTA_ENTRADA O ON O.NOTA_ENTRADA = "
    "TO_CHAR(NE.NOTA_COMPLEMENTO) AND NVL(O.SERIE, ' ') = NVL(NE.SERIE_COMPLEMENTO, ' ') AND "
    "O.CODIGO_EMPRESA = NE.CODIGO_EMPRESA AND NVL(O.CODIGO_FORNECEDOR, 0) = "
    "NVL(NE.CODIGO_FORNECEDOR, 0) AND NVL(O.CODIGO_CLIENTE, 0) = NVL(NE.CODIGO_CLIENTE, 0) AND "
    "O.SEQUENCIAL_NOTA_ENTRADA <> NE.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR LEFT JOIN KAPRO_VEN.ENTIDADE FE ON FE.ID_ENTIDADE "
    "= F.ID_ENTIDADE WHERE NE.ID_NOTA_FISCAL = :ID AND NE.NOTA_COMPLEMENTO IS NOT NULL ";

// The order of the list is part of the result: it is the order of the Nref groups, and it decides
// which source writes a key that several of them return. Moving an entry, or adding one before an
// exclusive source, can change which groups a note gets.
const std::vector<FonteReferencia>& FontesReferencia() {
  // Built on the first call and shared by later ones, because several entries are concatenated at
  // run time. The entries hold SQL with :ID still unbound, so nothing of a particular note stays
  // in them.
  static const std::vector<FonteReferencia> fontes = {
      // The complemented invoice by its key when it has one, else by the fields of a model 01
      // invoice or, for a producer note (model 04), of a producer note.
      {std::string("SELECT O.CHAVE_ACESSO_NFE \"refNFe_BA02\", O.SEQUENCIAL_NOTA_ENTRADA") +
           kComplementada + "AND O.CHAVE_ACESSO_NFE IS NOT NULL ORDER BY 2",
       false},
      {"SELECT " + CodigoUf("F.UF") +
           " \"cUF_BA04\", TO_CHAR(O.DATA_EMISSAO, 'YYMM') \"AAMM_BA05\", "
           "KAPRO.SO_NUMERO(F.CGC) \"CNPJ_BA06\", '01' \"mod_BA07\", NVL(O.SERIE, '0') "
           "\"serie_BA08\", KAPRO.SO_NUMERO(O.NOTA_ENTRADA) \"nNF_BA09\", "
           "O.SEQUENCIAL_NOTA_ENTRADA" +
           kComplementada +
           "AND O.CHAVE_ACESSO_NFE IS NULL AND NVL(O.CODIGO_MODELO_DOCUMENTO, '01') <> '04' "
           "ORDER BY O.SEQUENCIAL_NOTA_ENTRADA",
       false, false},
      {CamposProdutor("FE", "O.DATA_EMISSAO", "NVL(KAPRO.SO_NUMERO(FE.RG_INSCRICAO), 'ISENTO')",
                      "'04'", "NVL(O.SERIE, '0')", "KAPRO.SO_NUMERO(O.NOTA_ENTRADA)") +
           "O.SEQUENCIAL_NOTA_ENTRADA" + kComplementada +
           "AND O.CHAVE_ACESSO_NFE IS NULL AND O.CODIGO_MODELO_DOCUMENTO = '04' ORDER BY "
           "O.SEQUENCIAL_NOTA_ENTRADA",
       false, false},
      // The inbound invoices the exported items came in with (indirect export).
      {"SELECT DISTINCT E.CHAVE_ACESSO_NFE \"refNFe_BA02\", E.SEQUENCIAL_NOTA_ENTRADA "
       "FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.ITEM_NOTA_EXPORTACAO X ON "
       "X.SEQUENCIAL_ITEM_NOTA_SERVICO = I.SEQUENCIAL_ITEM_NOTA_SERVICO JOIN "
       "KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA "
       "WHERE I.ID_NOTA_FISCAL = :ID AND E.CHAVE_ACESSO_NFE IS NOT NULL "
       "UNION SELECT DISTINCT E.CHAVE_ACESSO_NFE \"refNFe_BA02\", E.SEQUENCIAL_NOTA_ENTRADA "
       "FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO X ON X.SEQUENCIAL_ITEM "
       "= I.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = "
       "X.SEQUENCIAL_NOTA_ENTRADA WHERE I.ID_NOTA_FISCAL = :ID AND E.CHAVE_ACESSO_NFE IS NOT NULL "
       "ORDER BY 2",
       true},
      // The inbound invoices a return invoice gives back.
      {"SELECT E.CHAVE_ACESSO_NFE \"refNFe_BA02\", E.SEQUENCIAL_NOTA_ENTRADA "
       "FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = "
       "S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R ON R.ID_NOTA_DEVOLUCAO "
       "= D.ID_NOTA_DEVOLUCAO JOIN KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = "
       "R.SEQUENCIAL_NOTA_ENTRADA WHERE S.ID_NOTA_FISCAL = :ID AND E.CHAVE_ACESSO_NFE IS NOT "
       "NULL ORDER BY E.SEQUENCIAL_NOTA_ENTRADA",
       true},
      // A livestock settlement's return invoice: the settlement's inbound invoices while it has
      // no inbound return invoice, and that one when it has.
      {"SELECT NE.CHAVE_ACESSO_NFE \"refNFe_BA02\", NE.SEQUENCIAL_NOTA_ENTRADA FROM "
       "KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_PEC.ACERTO AC ON AC.SEQ_NOTA_SAIDA_DEVOLUCAO = "
       "S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = "
       "AC.ID_ACERTO JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
       "AN.SEQUENCIAL_NOTA_ENTRADA WHERE S.ID_NOTA_FISCAL = :ID AND "
       "AC.SEQ_NOTA_ENTRADA_DEVOLUCAO IS NULL AND NE.CHAVE_ACESSO_NFE IS NOT NULL "
       "UNION SELECT NE.CHAVE_ACESSO_NFE \"refNFe_BA02\", NE.SEQUENCIAL_NOTA_ENTRADA FROM "
       "KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_PEC.ACERTO AC ON AC.SEQ_NOTA_SAIDA_DEVOLUCAO = "
       "S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
       "AC.SEQ_NOTA_ENTRADA_DEVOLUCAO WHERE S.ID_NOTA_FISCAL = :ID AND NE.CHAVE_ACESSO_NFE IS "
       "NOT NULL ORDER BY 2",
       true},
      // The documents listed on an inbound invoice (producer notes apart).
      {"SELECT COALESCE(D.CHAVE_ACESSO, E.CHAVE_ACESSO_NFE, S.CHAVE_ACESSO_NFE) "
       "\"refNFe_BA02\", D.ID_NOTA_ENTRADA_DOCUMENTOS FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN "
       "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D ON D.SEQUENCIAL_NOTA_ENTRADA = "
       "NE.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.NOTA_ENTRADA E ON "
       "E.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA LEFT JOIN KAPRO_MAT.NOTA_SAIDA S "
       "ON S.SEQUENCIAL_NOTA_SAIDA = D.NOTA_SAIDA_RELACIONADA WHERE NE.ID_NOTA_FISCAL = :ID AND "
       "NVL(D.TIPO, ' ') NOT IN ('P', 'R') AND COALESCE(D.CHAVE_ACESSO, E.CHAVE_ACESSO_NFE, "
       "S.CHAVE_ACESSO_NFE) IS NOT NULL ORDER BY D.ID_NOTA_ENTRADA_DOCUMENTOS",
       true},
      // The documents listed on an outbound invoice: an e-document of the system or a key.
      {"SELECT COALESCE(F.CHAVE_ACESSO, D.CHAVE_ACESSO) \"refNFe_BA02\", "
       "D.ID_NOTA_SAIDA_DOCUMENTOS FROM KAPRO_MAT.NOTA_SAIDA S JOIN "
       "KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D ON D.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA "
       "LEFT JOIN KAPRO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA "
       "WHERE S.ID_NOTA_FISCAL = :ID AND COALESCE(F.CHAVE_ACESSO, D.CHAVE_ACESSO) IS NOT NULL "
       "ORDER BY D.ID_NOTA_SAIDA_DOCUMENTOS",
       true},
      // Fiscal-printer coupons the invoice was issued for: the ECF's number and the coupon's.
      {"SELECT '2D' \"mod_BA21\", LPAD(KAPRO.SO_NUMERO(P.CODIGO_PDV), 3, '0') \"nECF_BA22\", "
       "LPAD(TO_CHAR(S.NUMERO_CUPOM_FISCAL), 6, '0') \"nCOO_BA23\", S.SEQUENCIAL_NOTA_SAIDA "
       "FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_FIN.PDV P ON P.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV "
       "WHERE S.ID_NOTA_FISCAL = :ID AND S.NUMERO_CUPOM_FISCAL IS NOT NULL",
       false, false},
      // The consumer e-invoice (NFC-e) that stands for the invoice's coupon.
      {"SELECT F.CHAVE_ACESSO \"refNFe_BA02\", C.ID_CUPOM FROM KAPRO_MAT.NOTA_SAIDA S JOIN "
       "KAPRO_PDV.CUPOM C ON C.ID_CUPOM = S.ID_CUPOM JOIN KAPRO_NFE.NOTA_FISCAL F ON "
       "F.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND F.NUMERO_DOCUMENTO = C.NUMERO_DOCUMENTO AND "
       "NVL(F.SERIE, ' ') = NVL(C.SERIE, ' ') AND F.MODELO_NF = '65' WHERE S.ID_NOTA_FISCAL = :ID "
       "AND F.CHAVE_ACESSO IS NOT NULL AND F.ID_NOTA_FISCAL <> S.ID_NOTA_FISCAL",
       true},
      // Producer notes of an inbound invoice, by their key.
      {"SELECT D.NP_CHAVE_ACESSO \"refNFe_BA02\", D.ID_NOTA_ENTRADA_DOCUMENTOS FROM "
       "KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D ON "
       "D.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA WHERE NE.ID_NOTA_FISCAL = :ID AND "
       "D.TIPO IN ('P', 'R') AND D.NP_CHAVE_ACESSO IS NOT NULL ORDER BY "
       "D.ID_NOTA_ENTRADA_DOCUMENTOS",
       true},
      // Producer notes without a key: the producer's state, the month, its tax number and
      // registration (the rural property's, else the entity's), model, series and number.
      {CamposProdutor("E", "D.NP_DATA_EMISSAO",
                      "NVL(KAPRO.SO_NUMERO(R.INSCRICAO_PRODUTOR), "
                      "NVL(KAPRO.SO_NUMERO(E.RG_INSCRICAO), 'ISENTO'))",
                      "TO_CHAR(NVL(D.NP_MODELO_DOCUMENTO_FISCAL, 4), 'FM00')",
                      "NVL(D.NP_SERIE, '0')", "D.NP_NUMERO_NOTA_FISCAL_PRODUTOR") +
           "D.ID_NOTA_ENTRADA_DOCUMENTOS FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN "
           "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D ON D.SEQUENCIAL_NOTA_ENTRADA = "
           "NE.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
           "D.NP_ID_ENTIDADE LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = "
           "D.NP_ID_PROPRIEDADE_RURAL WHERE NE.ID_NOTA_FISCAL = :ID AND D.TIPO IN ('P', 'R') AND "
           "D.NP_CHAVE_ACESSO IS NULL AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NOT NULL ORDER BY "
           "D.ID_NOTA_ENTRADA_DOCUMENTOS",
       false, false},
      // A return of inbound invoices that went into an indirect export: the export invoices
      // (standalone items or orders) that used them.
      {"SELECT DISTINCT COALESCE(XN.CHAVE_ACESSO, XS.CHAVE_ACESSO_NFE) \"refNFe_BA02\", "
       "XS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON "
       "D.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R "
       "ON R.ID_NOTA_DEVOLUCAO = D.ID_NOTA_DEVOLUCAO JOIN KAPRO_MAT.ITEM_NOTA_EXPORTACAO X ON "
       "X.SEQUENCIAL_NOTA_ENTRADA = R.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_MAT.ITEM_NOTA_SERVICO T "
       "ON T.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO JOIN "
       "KAPRO_MAT.NOTA_SAIDA XS ON XS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA LEFT JOIN "
       "KAPRO_NFE.NOTA_FISCAL XN ON XN.ID_NOTA_FISCAL = XS.ID_NOTA_FISCAL WHERE S.ID_NOTA_FISCAL "
       "= :ID AND XS.SEQUENCIAL_NOTA_SAIDA <> S.SEQUENCIAL_NOTA_SAIDA AND "
       "COALESCE(XN.CHAVE_ACESSO, XS.CHAVE_ACESSO_NFE) IS NOT NULL "
       "UNION SELECT DISTINCT COALESCE(XN.CHAVE_ACESSO, XS.CHAVE_ACESSO_NFE) \"refNFe_BA02\", "
       "XS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_MAT.NOTA_DEVOLUCAO D ON "
       "D.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO R "
       "ON R.ID_NOTA_DEVOLUCAO = D.ID_NOTA_DEVOLUCAO JOIN KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO X ON "
       "X.SEQUENCIAL_NOTA_ENTRADA = R.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_VEN.ITEM_PEDIDO IP ON "
       "IP.SEQUENCIAL_ITEM = X.SEQUENCIAL_ITEM JOIN KAPRO_MAT.NOTA_SAIDA XS ON "
       "XS.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_NFE.NOTA_FISCAL XN ON "
       "XN.ID_NOTA_FISCAL = XS.ID_NOTA_FISCAL WHERE S.ID_NOTA_FISCAL = :ID AND "
       "XS.SEQUENCIAL_NOTA_SAIDA <> S.SEQUENCIAL_NOTA_SAIDA AND COALESCE(XN.CHAVE_ACESSO, "
       "XS.CHAVE_ACESSO_NFE) IS NOT NULL ORDER BY 2",
       true},
  };
  return fontes;
}

// The value of the batch's field line `nome` (any letter case); `linha` its position.
bool CampoTx2(const std::vector<std::string>& linhas, const std::string& nome, std::string& valor,
              size_t& linha) {
  // The "=" belongs to the prefix, so a field whose name merely begins with `nome` does not match.
  // Both sides are uppercased for the comparison only.
  const std::string prefixo = MaiusculasAscii(nome) + "=";
  for (size_t i = 0; i < linhas.size(); ++i)
    if (MaiusculasAscii(linhas[i].substr(0, prefixo.size())) == prefixo) {
      // The value is cut from the original line, with its letter case and spaces kept, which is
      // why the callers trim it. The first matching line wins.
      valor = linhas[i].substr(prefixo.size());
      linha = i;
      return true;
    }
  // Without a match `valor` and `linha` keep what the caller put in them, so a caller can preset a
  // default.
  return false;
}

}  // namespace

// Looks up the start date of one version of a note for a company, document model and environment.
// The version is matched by equality, so a row of another version does not count. Null means that
// no row matches or that the chosen row has no date.
Variant DataVigenciaNotaTecnica(db::Connection& conn, const std::string& codigo, double versao,
                                double empresa, const std::string& modelo,
                                const std::string& ambiente) {
  data::Query q(&conn);
  // Sorting puts the company's own row before the general one (CODIGO_EMPRESA null), and only the
  // first row is read. A company with its own date thus overrides the general date, whether
  // earlier or later.
  q.SQL.SetText(
      "SELECT DATA_VIGENCIA FROM KAPRO_PDV.NOTA_TECNICA_VIGENCIA WHERE CODIGO = :CODIGO AND "
      "VERSAO = :VERSAO AND MODELO = :MODELO AND AMBIENTE = :AMBIENTE AND (CODIGO_EMPRESA = "
      ":EMPRESA OR CODIGO_EMPRESA IS NULL) ORDER BY CASE WHEN CODIGO_EMPRESA IS NULL THEN 1 "
      "ELSE 0 END");
  q.ParamByName("CODIGO").SetValue(Variant(codigo));
  q.ParamByName("VERSAO").SetValue(Variant(versao));
  // An empty model stands for 55 and, below, an empty environment for P, so callers that do not
  // know them still reach the table's rows.
  q.ParamByName("MODELO").SetValue(Variant(modelo.empty() ? std::string("55") : modelo));
  q.ParamByName("AMBIENTE").SetValue(Variant(ambiente.empty() ? std::string("P") : ambiente));
  q.ParamByName("EMPRESA").SetValue(Variant(empresa));
  q.Open();
  return q.IsEmpty() ? Variant::Null() : q.FieldByName("DATA_VIGENCIA").AsVariant();
}

// In force means that a start date is recorded and the database server's date has reached it; the
// start itself already counts.
bool NotaTecnicaVigente(db::Connection& conn, const std::string& codigo, double versao,
                        double empresa, const std::string& modelo, const std::string& ambiente) {
  const Variant inicio = DataVigenciaNotaTecnica(conn, codigo, versao, empresa, modelo, ambiente);
  // An unrecorded note is treated as not in force, so a missing row keeps the older behaviour
  // instead of switching the new rules on.
  if (inicio.IsNullOrEmpty()) return false;
  return inicio.AsDateTime() <= DataServidor(conn);
}

// The same lookup for an MDF-e, whose company is read from the document first and whose model is
// fixed at 58. It always returns a date: 1 January 2021 stands for "not recorded", and
// notaTecnicaVigente depends on that exact value.
TDateTime DataVigenciaNotaTecnicaMDFe(db::Connection& conn, const std::string& codigo,
                                      double versao, double idMdfe, const std::string& ambiente) {
  const Variant empresa = conn.SelectValue(
      "SELECT CODIGO_EMPRESA FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID", {Variant(idMdfe)});
  // An unknown document, or one without a company, gives the same marker date as a note without a
  // row.
  if (empresa.IsNullOrEmpty()) return EncodeDate(2021, 1, 1);
  const Variant inicio =
      DataVigenciaNotaTecnica(conn, codigo, versao, empresa.AsFloat(), "58", ambiente);
  return inicio.IsNullOrEmpty() ? EncodeDate(2021, 1, 1) : inicio.AsDateTime();
}

// Differs from NotaTecnicaVigente in more than the first letter: the number passed here is the id
// of an MDF-e, there it is a company.
bool notaTecnicaVigente(db::Connection& conn, const std::string& codigo, double versao,
                        double idDocumento, const std::string& ambiente) {
  const TDateTime inicio = DataVigenciaNotaTecnicaMDFe(conn, codigo, versao, idDocumento, ambiente);
  // The comparison is strict so that the marker date reads as not in force. A start recorded as 1
  // January 2021 or earlier therefore gives false as well, while 2 January 2021 gives true once
  // the server's date reaches it.
  return inicio > EncodeDate(2021, 1, 1) && inicio <= DataServidor(conn);
}

bool notaTecnica2021001Vigente(db::Connection& conn, double idDocumento,
                               const std::string& ambiente) {
  return notaTecnicaVigente(conn, "2021.001", 1.01, idDocumento, ambiente);
}

// Writes one Nref group per referenced document, going through the sources in their list order. If
// the complemented invoice has key K and the documents listed on the note have K and J, K is
// written by the first source and only J by the later one.
void GeraPartesReferenciadasNFe(db::Connection& conn, std::vector<std::string>& linhas,
                                int64_t idNota) {
  // Lives for one call and collects keys across all sources, which is what lets a later source
  // recognise a document an earlier one wrote.
  std::set<std::string> referenciadas;
  for (const FonteReferencia& fonte : FontesReferencia()) {
    data::Query q(&conn);
    q.SQL.SetText(fonte.Sql);
    q.ParamByName("ID").SetValue(Variant(idNota));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      if (fonte.PorChave) {
        // The by-key queries filter out null keys, so the first column has a value here. It is
        // trimmed so that padding does not make one key look like two.
        const std::string chave = Trim(q.Fields(0).AsString());
        // The set also holds the keys of the current source, so an exclusive source that returns a
        // key twice writes it once.
        if (fonte.Exclusiva && referenciadas.count(chave)) continue;
        referenciadas.insert(chave);
      }
      linhas.push_back("INCLUIRPARTE=Nref");
      incluirTagsTx2(linhas, q);
      linhas.push_back("SALVARPARTE=Nref");
    }
  }
}

// Writes the item's import declaration with its additions nested inside and, on request, its
// presumed credit group. The two are independent: an item without a declaration can still get the
// I05G group.
void GeraPartesImportacaoItem(db::Connection& conn, std::vector<std::string>& linhas,
                              int64_t idItem, bool credPresumido) {
  data::Query di(&conn);
  // The amounts are formatted in SQL with a point and two decimals whatever the session's number
  // settings: 12.5 gives 12.50 and 0 gives 0.00. The intermediary's CNPJ is taken only when the
  // intermediation type is other than 1, and a null type counts as 1.
  di.SQL.SetText(
      "SELECT E.NUMERO_DI \"nDI_I19\", TO_CHAR(E.DATA_REGISTRO_DI, 'YYYY-MM-DD') \"dDI_I20\", "
      "E.LOCAL_DESEMBARACO \"xLocDesemb_I21\", UPPER(E.UF_DESEMBARACO) \"UFDesemb_I22\", "
      "TO_CHAR(E.DATA_DESEMBARACO, 'YYYY-MM-DD') "
      "\"dDesemb_I23\", E.TPVIA_TRANSPORTE_INTERMEDIARIO \"tpViaTransp_I23a\", "
      "TO_CHAR(E.IMPORT_VALOR_ADICIONAL_RENOV, 'FM999999999990.00') \"vAFRMM_I23b\", "
      "E.IMPORT_TIPO_INTERMEDIADOR \"tpIntermedio_I23c\", CASE WHEN "
      "NVL(E.IMPORT_TIPO_INTERMEDIADOR, 1) <> 1 THEN KAPRO.SO_NUMERO(M.CPF_CNPJ) END "
      "\"CNPJ_I23d\", E.ID_ENTIDADE_EXPORTADOR \"cExportador_I24\", E.SEQUENCIAL_ITEM_ENTRADA "
      "FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.ITEM_ENTRADA E ON E.SEQUENCIAL_ITEM_ENTRADA = "
      "I.SEQUENCIAL_ITEM_ENTRADA LEFT JOIN KAPRO_VEN.ENTIDADE M ON M.ID_ENTIDADE = "
      "E.IMPORT_ID_ENTIDADE_INTER WHERE I.ID_ITEM_NOTA = :ID AND E.NUMERO_DI IS NOT NULL");
  di.ParamByName("ID").SetValue(Variant(idItem));
  di.Open();
  // No row means that the item has no inbound item behind it or that this one has no declaration
  // number; then neither DI nor ADI is written.
  if (!di.IsEmpty()) {
    linhas.push_back("INCLUIRPARTE=DI");
    // Writes the declaration's own fields before the ADI groups. The additions are bound to
    // SEQUENCIAL_ITEM_ENTRADA, the last column of this row, which is there for that purpose and is
    // not written. They must not be bound to idItem, which is a key of another table.
    incluirTagsTx2(linhas, di);
    // nSeqAdic numbers the additions of the declaration from 1.
    EscreveGrupos(conn, linhas,
                  "SELECT A.NUMERO_ADICAO \"nAdicao_I26\", (SELECT COUNT(*) FROM "
                  "KAPRO_MAT.ITEM_ENTRADA_ADICAO B WHERE B.SEQUENCIAL_ITEM_ENTRADA = "
                  "A.SEQUENCIAL_ITEM_ENTRADA AND B.ID_ITEM_ENTRADA_ADICAO <= "
                  "A.ID_ITEM_ENTRADA_ADICAO) \"nSeqAdic_I27\", A.CODIGO_FABRICANTE "
                  "\"cFabricante_I28\", TO_CHAR(A.DESCONTO, 'FM999999999990.00') "
                  "\"vDescDI_I29\", E.NUMERO_ACDRAW \"nDraw_I29a\", A.ID_ITEM_ENTRADA_ADICAO "
                  "FROM KAPRO_MAT.ITEM_ENTRADA_ADICAO A JOIN KAPRO_MAT.ITEM_ENTRADA E ON "
                  "E.SEQUENCIAL_ITEM_ENTRADA = A.SEQUENCIAL_ITEM_ENTRADA WHERE "
                  "A.SEQUENCIAL_ITEM_ENTRADA = :ID ORDER BY A.ID_ITEM_ENTRADA_ADICAO",
                  static_cast<int64_t>(di.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat()), "ADI");
    // Closes DI only after the additions, since the ADI groups belong inside it.
    linhas.push_back("SALVARPARTE=DI");
  }
  // Besides the caller's flag the query asks for a credit value above zero, so a null or zero
  // credit writes no group.
  if (credPresumido)
    EscreveGrupos(conn, linhas,
                  "SELECT I.CODIGO_CRED_PRESUMIDO \"cCredPresumido_I05h\", "
                  "TO_CHAR(I.PERCENTUAL_CRED_PRESUMIDO, 'FM990.0000') \"pCredPresumido_I05i\", "
                  "TO_CHAR(I.VALOR_CRED_PRESUMIDO, 'FM999999999990.00') "
                  "\"vCredPresumido_I05j\", I.ID_ITEM_NOTA FROM KAPRO_NFE.ITEM_NOTA I WHERE "
                  "I.ID_ITEM_NOTA = :ID AND I.VALOR_CRED_PRESUMIDO > 0",
                  idItem, "I05G");
}

// Appends bare field lines without INCLUIRPARTE or SALVARPARTE, so the surrounding group is up to
// the caller. The two columns selected as NULL never produce a line.
void gerarGrupoExportacaoItemTX2(db::Connection& conn, std::vector<std::string>& linhas,
                                 int64_t idItem) {
  data::Query q(&conn);
  q.SQL.SetText(
      "SELECT CP.NUMERO_DRAWNBACK \"nDraw_I51\", CP.NUMERO_RE \"nRE_I53\", NULL \"chNFe_I54\", "
      "NULL \"qExport_I55\", I.ID_ITEM_NOTA FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_VEN.ITEM_PEDIDO "
      "P ON P.SEQUENCIAL_ITEM = I.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.CONTAINER CT ON "
      "CT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NVL(CT.SITUACAO, ' ') <> 'C' JOIN "
      "KAPRO_VEN.CONTAINER_PRODUTO CP ON CP.ID_CONTAINER = CT.ID_CONTAINER AND "
      "CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO WHERE I.ID_ITEM_NOTA = :ID AND "
      "(CP.NUMERO_DRAWNBACK IS NOT NULL OR CP.NUMERO_RE IS NOT NULL) ORDER BY "
      "CP.ID_CONTAINER_PRODUTO");
  q.ParamByName("ID").SetValue(Variant(idItem));
  q.Open();
  // Only the first row is written. When several container products match the item, the one with
  // the lowest ID_CONTAINER_PRODUTO supplies both the drawback and the RE number.
  if (!q.IsEmpty()) incluirTagsTx2(linhas, q);
}

// The invoice the exported goods came by: the inbound one, or the lot's outgoing remittance.
const std::string kOrigemExportada =
    " LEFT JOIN KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = "
    "X.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.NOTA_SAIDA L ON L.SEQUENCIAL_NOTA_SAIDA = "
    "X.SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_NFE.NOTA_FISCAL LN ON LN.ID_NOTA_FISCAL = "
    "L.ID_NOTA_FISCAL WHERE I.ID_ITEM_NOTA = :ID AND (E.SEQUENCIAL_NOTA_ENTRADA IS NOT "
    "NULL OR L.SEQUENCIAL_NOTA_SAIDA IS NOT NULL)";

// Writes one detExport group per export record of the item, each with an ExportInd group inside.
// The item's single drawback number is repeated in each of them, and when there are no records it
// gets a group of its own.
void GeraPartesExportacaoItem(db::Connection& conn, std::vector<std::string>& linhas,
                              int64_t idItem) {
  // The drawback of the standalone invoice's item or of the order's item.
  const Variant drawback = conn.SelectValue(
      "SELECT COALESCE(S.NUMERO_DRAWNBACK, P.NUMERO_DRAWNBACK) FROM KAPRO_NFE.ITEM_NOTA I LEFT "
      "JOIN KAPRO_MAT.ITEM_NOTA_SERVICO S ON S.SEQUENCIAL_ITEM_NOTA_SERVICO = "
      "I.SEQUENCIAL_ITEM_NOTA_SERVICO LEFT JOIN KAPRO_VEN.ITEM_PEDIDO P ON P.SEQUENCIAL_ITEM = "
      "I.SEQUENCIAL_ITEM_PEDIDO WHERE I.ID_ITEM_NOTA = :ID",
      {Variant(idItem)});
  const std::string nDraw = drawback.IsNullOrEmpty() ? std::string() : Trim(drawback.AsString());
  data::Query q(&conn);
  // The first half reads the records of the order's item, the second those of the standalone
  // invoice's item. Both halves end in kOrigemExportada, which already holds the WHERE clause and
  // drops records without a source invoice. The aliases of the first half name the columns of the
  // whole union, and ORDER BY 4 sorts by the record's key.
  q.SQL.SetText(
      "SELECT SUBSTR(X.NUMERO_RE, 1, 12) \"nRE_I53\", COALESCE(E.CHAVE_ACESSO_NFE, "
      "LN.CHAVE_ACESSO, L.CHAVE_ACESSO_NFE) \"chNFe_I54\", TO_CHAR(X.QUANTIDADE_EXPORTADA, "
      "'FM99999999990.0000') \"qExport_I55\", X.ID_ITEM_PEDIDO_EXPORTACAO FROM "
      "KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO X ON X.SEQUENCIAL_ITEM = "
      "I.SEQUENCIAL_ITEM_PEDIDO" +
      kOrigemExportada +
      " UNION ALL SELECT SUBSTR(X.NUMERO_RE, 1, 12), COALESCE(E.CHAVE_ACESSO_NFE, "
      "LN.CHAVE_ACESSO, L.CHAVE_ACESSO_NFE), TO_CHAR(X.QUANTIDADE_EXPORTADA, "
      "'FM99999999990.0000'), "
      "X.ID_ITEM_NOTA_EXPORTACAO FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.ITEM_NOTA_EXPORTACAO X "
      "ON X.SEQUENCIAL_ITEM_NOTA_SERVICO = I.SEQUENCIAL_ITEM_NOTA_SERVICO" +
      kOrigemExportada + " ORDER BY 4");
  q.ParamByName("ID").SetValue(Variant(idItem));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    linhas.push_back("INCLUIRPARTE=detExport");
    // Has to stand before ExportInd opens, because the drawback is a field of detExport and not of
    // the nested group.
    if (!nDraw.empty()) linhas.push_back("nDraw_I51=" + nDraw);
    linhas.push_back("INCLUIRPARTE=ExportInd");
    incluirTagsTx2(linhas, q);
    linhas.push_back("SALVARPARTE=ExportInd");
    linhas.push_back("SALVARPARTE=detExport");
  }
  // Reached with no rows only when the loop wrote nothing, so the drawback is not written twice.
  // With neither records nor a drawback the item gets no line.
  if (q.IsEmpty() && !nDraw.empty())
    linhas.insert(linhas.end(),
                  {"INCLUIRPARTE=detExport", "nDraw_I51=" + nDraw, "SALVARPARTE=detExport"});
}

// One LA18 group per origin registered for the product. The product codes are compared as text, so
// an item code "007" does not match product 7, whose TO_CHAR is "7".
void GeraPartesOrigemCombustivelItem(db::Connection& conn, std::vector<std::string>& linhas,
                                     int64_t idItem) {
  EscreveGrupos(conn, linhas,
                "SELECT NVL(O.INDICADOR_IMPORTACAO, 0) \"indImport_LA19\", O.CODIGO_UF_ORIGEM "
                "\"cUFOrig_LA20\", TO_CHAR(O.PERCENTUAL_ORIGEM, 'FM990.0000') \"pOrig_LA21\", "
                "O.ID_PRODUTO_ORIGEM_COMBUSTIVEL FROM KAPRO_NFE.ITEM_NOTA I JOIN "
                "KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL O ON TO_CHAR(O.CODIGO_PRODUTO) = "
                "I.CODIGO_PRODUTO WHERE I.ID_ITEM_NOTA = :ID ORDER BY "
                "O.ID_PRODUTO_ORIGEM_COMBUSTIVEL",
                idItem, "LA18");
}

// The intermediary's CNPJ comes from the note's order category. A note without a category, or a
// category without a value, gives an empty string, which the payment step takes as "leave the
// field out".
std::string obterIntermediadorNota(db::Connection& conn, int64_t idNota) {
  const Variant v = conn.SelectValue(
      "SELECT CP.CNPJ_INTERMEDIADOR FROM KAPRO_VEN.CATEGORIA_PEDIDO CP JOIN KAPRO_NFE.NOTA_FISCAL "
      "N ON N.CATEGORIA = CP.SEQUENCIAL_CATEGORIA_PEDIDO WHERE N.ID_NOTA_FISCAL = :ID",
      {Variant(idNota)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

// The seller's profile at the intermediary, reached through the same category and empty in the
// same cases.
std::string obterPerfilNota(db::Connection& conn, int64_t idNota) {
  const Variant v = conn.SelectValue(
      "SELECT CP.IDENTIFICACAO_PERFIL FROM KAPRO_VEN.CATEGORIA_PEDIDO CP JOIN "
      "KAPRO_NFE.NOTA_FISCAL N ON N.CATEGORIA = CP.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
      "N.ID_NOTA_FISCAL = :ID",
      {Variant(idNota)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

namespace {

// Each row a YA group; a means 99 with its description (the row's xPag_YA02a, else "Outros").
void EscrevePagamentos(std::vector<std::string>& linhas, data::DataSet& q) {
  for (q.First(); !q.Eof(); q.Next()) {
    linhas.push_back("INCLUIRPARTE=YA");
    // Marks the first field line of this group as an index, since appending can reallocate the
    // vector and invalidate iterators. Searching from here keeps the description of an earlier YA
    // group from being picked up.
    const size_t inicio = linhas.size();
    incluirTagsTx2(linhas, q);
    const auto xPag =
        std::find_if(linhas.begin() + static_cast<std::ptrdiff_t>(inicio), linhas.end(),
                     [](const std::string& l) { return l.starts_with("xPag_YA02a="); });
    // Copied before the line is erased; 11 is the length of "xPag_YA02a=".
    const std::string descricao = xPag == linhas.end() ? std::string() : xPag->substr(11);
    // The raw description is removed for every means, and comes back only if
    // DescricaoMeioPagamento returns one.
    if (xPag != linhas.end()) linhas.erase(xPag);
    // Goes back right after tPag_YA02, which both payment queries select first. Lines
    // tPag_YA02=99, vPag_YA03=10.00 with no description become tPag_YA02=99, xPag_YA02a=Outros,
    // vPag_YA03=10.00.
    if (const auto d = DescricaoMeioPagamento(q.FieldByName("tPag_YA02").AsString(), descricao))
      linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(inicio) + 1, "xPag_YA02a=" + *d);
    linhas.push_back("SALVARPARTE=YA");
  }
}

// Codes 16 to 19 are refused before the start of note 2020.006.
void VerificaCodigoPagamento(const std::string& tPag, const Variant& inicio,
                             const std::string& ambiente) {
  // Text that is not a number becomes 0 and passes, as does any code when no start date is
  // recorded.
  const double codigo = StrToFloatDef(Trim(tPag), 0);
  if (codigo >= 16 && codigo <= 19 && !inicio.IsNullOrEmpty() && Date() < inicio.AsDateTime())
    throw ENFeVoltaDigitacao(
        "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a "
        "partir do dia " +
        DateToStr(inicio.AsDateTime()) + " para o ambiente de " +
        (ambiente.empty() ? std::string("P") : ambiente) + ".");
}

}  // namespace

// No value means that the description must not be written at all, which differs from an empty
// description: with means 99 that becomes "Outros".
std::optional<std::string> DescricaoMeioPagamento(const std::string& tPag,
                                                  const std::string& descricao) {
  // The means is compared as text after trimming, so only the exact code 99 gets a description.
  if (Trim(tPag) != "99") return std::nullopt;
  // The field holds 2 to 60 characters, not bytes.
  const std::string d = Trim(std::string(Utf8Prefix(Trim(descricao), 60)));
  // The second trim above removes a space left at the end by the cut at 60, and the length is
  // checked after it. A description of one letter is thus replaced by "Outros", while one of two
  // letters is kept.
  return Utf8Length(d) < 2 ? std::string("Outros") : d;
}

// Writes the YA payment group and, for an outgoing note with an intermediary, the YB group. An
// order paid by card with a recorded transaction gives the detailed card group; otherwise the
// means is derived from the note. Throws ENFeVoltaDigitacao when the means is a code not yet
// accepted.
void GeraPartesPagamentoNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t idNota,
                            const std::string& ambiente) {
  data::Query nota(&conn);
  nota.SQL.SetText(
      "SELECT N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO, NVL(N.MODELO_NF, '55') MODELO FROM "
      "KAPRO_NFE.NOTA_FISCAL N "
      "WHERE N.ID_NOTA_FISCAL = :ID");
  nota.ParamByName("ID").SetValue(Variant(idNota));
  nota.Open();
  const double empresa = nota.FieldByName("CODIGO_EMPRESA").AsFloat();
  const std::string modelo = Trim(nota.FieldByName("MODELO").AsString());
  // Document type 1 is the outgoing note; type 0 is treated as an entry by the fallback query
  // below.
  const bool saida = nota.FieldByName("TIPO_DOCUMENTO").AsFloat() == 1;
  std::string indicador;
  size_t linha = 0;
  // Remembers the position of the line as well as its value, because the line may have to be taken
  // out again.
  const bool temIndicador = CampoTx2(linhas, "indIntermed_B25c", indicador, linha);
  bool intermediador = temIndicador && Trim(indicador) == "1";
  const Variant inicio = DataVigenciaNotaTecnica(conn, "2020.006", 1, empresa, modelo, ambiente);
  // A card payment of the order (a species of type CT with its acquirer) and its latest
  // transaction: the acquirer's CNPJ, the brand and the authorisation code.
  data::Query cartao(&conn);
  // The means is the one declared on the note, else 03, and an integration type other than 1 or
  // null is sent as 2. The acquirer is the one with the lowest id for the species, so the query
  // yields a single acquirer even when several are registered.
  cartao.SQL.SetText(
      "SELECT NVL(N.FORMA_PGTO_SEFAZ, '03') \"tPag_YA02\", C.DESCRICAO \"xPag_YA02a\", "
      "TO_CHAR(N.VALOR_TOTAL, 'FM999999999990.00') \"vPag_YA03\", CASE WHEN "
      "NVL(C.TIPO_INTEGRACAO_API, 0) = 1 THEN '1' ELSE '2' END \"tpIntegra_YA04a\", "
      "KAPRO.SO_NUMERO(CR.CNPJ) \"CNPJ_YA05\", " +
      SqlCodigoBandeiraCartao("H.BANDEIRA") +
      " \"tBand_YA06\", H.CODIGO_AUTORIZACAO \"cAut_YA07\", '0.00' \"vTroco_YA09\", "
      "N.ID_NOTA_FISCAL FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON "
      "S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = "
      "S.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.ESPECIE_COBRANCA C ON C.ID_ESPECIE_COBRANCA = "
      "PD.ID_ESPECIE_COBRANCA AND C.TIPO = 'CT' JOIN KAPRO_FIN.CREDENCIADORA_CARTAO CR ON "
      "CR.ID_CREDENCIADORA_CARTAO = (SELECT MIN(X.ID_CREDENCIADORA_CARTAO) FROM "
      "KAPRO_FIN.CREDENCIADORA_CARTAO X WHERE X.ID_ESPECIE_COBRANCA = C.ID_ESPECIE_COBRANCA) "
      "JOIN KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO H ON H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT "
      "MAX(Y.ID_HISTORICO_TRANSACAO_CARTAO) FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO Y WHERE "
      "Y.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO) WHERE N.ID_NOTA_FISCAL = :ID");
  cartao.ParamByName("ID").SetValue(Variant(idNota));
  cartao.Open();
  // The joins are all inner joins: an order whose species has no acquirer, or that has no card
  // transaction, gives no row and goes to the general branch. There a species of type CT without a
  // declared means ends up as 99, on a normal outgoing note.
  if (!cartao.IsEmpty()) {
    // Checked before the group is written, so a refused code leaves no partial YA group in the
    // lines.
    VerificaCodigoPagamento(cartao.FieldByName("tPag_YA02").AsString(), inicio, ambiente);
    EscrevePagamentos(linhas, cartao);
    // With a card the YB group also needs a recorded start date that has been reached; without a
    // date it is left out.
    intermediador = intermediador && !inicio.IsNullOrEmpty() && Date() >= inicio.AsDateTime();
  } else {
    // The intermediary indicator counts only with note 2020.006 in force.
    if (temIndicador && (inicio.IsNullOrEmpty() || inicio.AsDateTime() <= EncodeDate(2021, 1, 1) ||
                         DataServidor(conn) < inicio.AsDateTime())) {
      // The position found earlier is still right because nothing has been added to or removed
      // from the lines since then.
      linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(linha));
      intermediador = false;
    }
    // The purpose the batch's header declares (1 a normal note).
    std::string finalidade = "1";
    size_t linhaFinalidade = 0;
    // The result can be ignored: without a finNFe_B25 line the purpose stays 1, a normal note.
    CampoTx2(linhas, "finNFe_B25", finalidade, linhaFinalidade);
    data::Query q(&conn);
    // The declared means, else: 90 (no payment) for a note of another purpose; entries 99;
    // outgoing invoices by their collection species. A means 90 pays nothing.
    q.SQL.SetText(
        "SELECT X.\"tPag_YA02\", X.\"xPag_YA02a\", CASE WHEN X.\"tPag_YA02\" = '90' THEN "
        "'0.00' ELSE X.VALOR END \"vPag_YA03\", X.ID_NOTA_FISCAL FROM (SELECT CASE WHEN "
        "N.FORMA_PGTO_SEFAZ IS NOT NULL THEN N.FORMA_PGTO_SEFAZ WHEN :FINALIDADE <> '1' THEN '90' "
        "WHEN N.TIPO_DOCUMENTO = 0 THEN '99' WHEN C.TIPO = 'AV' THEN '01' WHEN C.TIPO = 'CH' "
        "THEN '02' WHEN C.TIPO = 'CA' THEN '05' WHEN C.TIPO = 'CO' THEN '15' ELSE '99' END "
        "\"tPag_YA02\", C.DESCRICAO \"xPag_YA02a\", TO_CHAR(N.VALOR_TOTAL, "
        "'FM999999999990.00') VALOR, N.ID_NOTA_FISCAL FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN "
        "KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL LEFT JOIN "
        "KAPRO_FIN.ESPECIE_COBRANCA C ON C.ID_ESPECIE_COBRANCA = S.ID_ESPECIE_COBRANCA WHERE "
        "N.ID_NOTA_FISCAL = :ID) X");
    // The order of the CASE matters. With purpose 4 and no declared means the note gets 90 and
    // vPag_YA03=0.00, whatever its collection species; a declared means is used even then.
    q.ParamByName("FINALIDADE").SetValue(Variant(Trim(finalidade)));
    q.ParamByName("ID").SetValue(Variant(idNota));
    q.Open();
    // Without the note's row nothing more is written, and the YB group is skipped too.
    if (q.IsEmpty()) return;
    VerificaCodigoPagamento(q.FieldByName("tPag_YA02").AsString(), inicio, ambiente);
    EscrevePagamentos(linhas, q);
  }
  // Here the flag already combines the header's indicator with the start of note 2020.006, so only
  // the direction of the note is left to test.
  if (intermediador && saida) {
    const std::string cnpj = obterIntermediadorNota(conn, idNota),
                      perfil = obterPerfilNota(conn, idNota);
    linhas.push_back("INCLUIRPARTE=YB");
    // The CNPJ and the profile are independent, and each gets a line only when the category has
    // it.
    if (!cnpj.empty()) linhas.push_back("CNPJ_YB02=" + cnpj);
    if (!perfil.empty()) linhas.push_back("idCadIntTran_YB03=" + perfil);
    linhas.push_back("SALVARPARTE=YB");
  }
}

}  // namespace kapro::edoc
