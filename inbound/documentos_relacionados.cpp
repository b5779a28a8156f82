/*
 * Reads, checks and partly writes the rows of NOTA_ENTRADA_DOCUMENTOS, which tie an inbound
 * invoice to the documents it refers to. The Preenche functions copy a document picked or typed
 * into the edited row `doc`; VerificaDocumentoRelacionado then applies the rules for the active
 * tab and sets the row's TIPO and keys, throwing ERecusaNota to refuse. It leaves posting `doc` to
 * the caller, except that a whole load list is inserted directly, one row per invoice.
 * kSqlDocumentosRelacionados reads the rows back by those same types and keys, and the statements
 * of pesquisa_documento offer the candidates under largely the same conditions as the lookups.
 */
#include "inbound/documentos_relacionados.h"

#include <QString>

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

// SQL expression for the tax number of a rural property, to be spliced into a statement where the
// property has the alias P. The property's own CNPJ wins; without one it takes the PECUARISTA
// record of the entity, using CNPJ or CPF_CNPJ according to POSSUI_CNPJ, and at last the entity's
// own number. The MIN keeps the subquery to a single value when the entity has several PECUARISTA
// records.
const char* const kSqlDocumentoPropriedade =
    "NVL(NVL(P.CNPJ_PROPRIEDADE, (SELECT MIN(CASE WHEN NVL(PE.POSSUI_CNPJ, 0) = 0 THEN "
    "PE.CPF_CNPJ ELSE PE.CNPJ END) FROM KAPRO_PEC.PECUARISTA PE WHERE PE.ID_ENTIDADE = "
    "P.ID_ENTIDADE)), (SELECT KAPRO.SO_NUMERO(E.CPF_CNPJ) FROM KAPRO_VEN.ENTIDADE E WHERE "
    "E.ID_ENTIDADE = P.ID_ENTIDADE))";

// One row per related document, gathered by branches that must agree in number, order and type of
// columns; the column names come from the first branch, and its CAST(NULL ...) columns fix the
// types that later branches fill. ORDER BY 9 is ID_NOTA_ENTRADA_DOCUMENTOS, so a column inserted
// before it changes the sort. NVL(D.TIPO, ' ') <> 'C' is there because a plain comparison would
// drop rows whose TIPO is null. A typed-in producer note is kept out of the earlier branches by
// its NP_NUMERO_NOTA_FISCAL_PRODUTOR and shown by its own, which requires NP_ID_ENTIDADE to match
// an entity.
const char* const kSqlDocumentosRelacionados =
    // Inbound invoices: a supplier's carry the freight of the purchase orders that any invoice
    // related to this one delivers.
    "SELECT CASE WHEN D.TIPO = 'I' THEN 'Inconsistência' ELSE 'Entrada' END TIPO, N.ESPECIE, "
    "N.SERIE, N.NOTA_ENTRADA NUMERO_DOCUMENTO, N.DATA_EMISSAO, N.DATA_ENTRADA, "
    "CASE WHEN N.CODIGO_CLIENTE IS NOT NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END "
    "CLIENTE_FORNECEDOR, N.VALOR_TOTAL, D.ID_NOTA_ENTRADA_DOCUMENTOS, CASE WHEN "
    "N.CODIGO_CLIENTE IS NOT NULL THEN C.CGC ELSE F.CGC END CODIGO_FORNECEDOR, CASE WHEN "
    "N.CODIGO_CLIENTE IS NOT NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END "
    "DESCRICAO_FORNECEDOR, D.SEQUENCIAL_NOTA_ENTRADA, D.NOTA_SAIDA_RELACIONADA "
    "SEQUENCIAL_NOTA_SAIDA, D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, "
    "D.SEQUENCIAL_ROMANEIO, CASE WHEN N.CODIGO_CLIENTE IS NOT NULL THEN 0 ELSE NVL((SELECT "
    "SUM(O.FRETE) FROM KAPRO_MAT.ORDEM_COMPRA O WHERE EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.ORDEM_COMPRA_ENTREGUE E JOIN KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D2 ON "
    "D2.NOTA_ENTRADA_RELACIONADA = E.SEQUENCIAL_NOTA_ENTRADA WHERE D2.SEQUENCIAL_NOTA_ENTRADA = "
    "D.SEQUENCIAL_NOTA_ENTRADA AND E.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND "
    "E.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA)), 0) END VALOR_FRETE, NF.CHAVE_ACESSO, "
    "NVL(D.VALOR_RATEIO, 0) VALOR_RATEIO, D.ID_CTE, CAST(NULL AS NUMBER(10)) CODIGO_ENTIDADE, "
    "CAST(NULL AS VARCHAR2(60)) "
    "DESCRICAO_NOTA, D.ID_RECEBIMENTO_GADO, D.ID_NOTA_FISCAL_PRODUTOR, "
    "D.NP_MODELO_DOCUMENTO_FISCAL, D.NP_ID_PROPRIEDADE_RURAL, CAST(NULL AS VARCHAR2(100)) "
    "DESC_PROPRIEDADE_RURAL, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN "
    "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA LEFT JOIN "
    "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE LEFT JOIN KAPRO_MAT.FORNECEDOR F "
    "ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
    "NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE D.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA AND NVL(D.TIPO, ' ') <> 'C' AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR "
    "IS NULL "
    // Outgoing invoices, with the freight their order pays.
    "UNION ALL SELECT CASE WHEN D.TIPO = 'I' THEN 'Inconsistência' ELSE 'Saída' END, S.ESPECIE, "
    "S.SERIE, TO_CHAR(S.NOTA_SAIDA), S.DATA_EMISSAO, S.DATA_EMISSAO, NVL(F.RAZAO_SOCIAL, "
    "C.RAZAO_SOCIAL), S.VALOR_TOTAL, D.ID_NOTA_ENTRADA_DOCUMENTOS, NVL(F.CGC, C.CGC), "
    "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL), D.SEQUENCIAL_NOTA_ENTRADA, S.SEQUENCIAL_NOTA_SAIDA, "
    "D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, S.SEQUENCIAL_ROMANEIO, "
    "NVL(P.VALOR_FRETE_PAGAR, 0), NF.CHAVE_ACESSO, 0, D.ID_CTE, NULL, NULL, D.ID_RECEBIMENTO_GADO, "
    "D.ID_NOTA_FISCAL_PRODUTOR, "
    "D.NP_MODELO_DOCUMENTO_FISCAL, D.NP_ID_PROPRIEDADE_RURAL, NULL, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = "
    "D.NOTA_SAIDA_RELACIONADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
    "S.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO LEFT JOIN "
    "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE "
    "D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(D.TIPO, ' ') <> 'C' AND "
    "D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NULL "
    // Producer notes of a cattle reception: the row's reception, else the first of the note's
    // cattle purchase order, with its freight.
    "UNION ALL SELECT CASE WHEN D.TIPO = 'I' THEN 'Inconsistência' ELSE 'Recebimento' END, "
    "PN.ESPECIE, PN.SERIE, TO_CHAR(PN.NUMERO_NOTA_FISCAL_PRODUTOR), PN.DATA_EMISSAO, "
    "PN.DATA_EMISSAO, F.RAZAO_SOCIAL, PN.VALOR_TOTAL, D.ID_NOTA_ENTRADA_DOCUMENTOS, F.CGC, "
    "F.RAZAO_SOCIAL, D.SEQUENCIAL_NOTA_ENTRADA, D.NOTA_SAIDA_RELACIONADA, "
    "D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, D.SEQUENCIAL_ROMANEIO, "
    "NVL(RG.VALOR_FRETE, 0), PN.CHAVE_ACESSO, 0, D.ID_CTE, NULL, "
    "TO_CHAR(PN.NUMERO_NOTA_FISCAL_PRODUTOR) || ' - ' || TO_CHAR(TRUNC(PN.DATA_EMISSAO), "
    "'DD/MM/YYYY'), RG.ID_RECEBIMENTO_GADO, D.ID_NOTA_FISCAL_PRODUTOR, "
    "D.NP_MODELO_DOCUMENTO_FISCAL, D.NP_ID_PROPRIEDADE_RURAL, NULL, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN KAPRO_PEC.NOTA_FISCAL_PRODUTOR PN ON "
    "PN.ID_NOTA_FISCAL_PRODUTOR = D.ID_NOTA_FISCAL_PRODUTOR LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.CODIGO_FORNECEDOR = (SELECT MIN(X.CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR X WHERE "
    "X.ID_ENTIDADE = PN.ID_ENTIDADE) LEFT JOIN KAPRO_PEC.RECEBIMENTO_GADO RG ON "
    "RG.ID_RECEBIMENTO_GADO = NVL(D.ID_RECEBIMENTO_GADO, (SELECT MIN(R2.ID_RECEBIMENTO_GADO) "
    "FROM KAPRO_PEC.RECEBIMENTO_GADO R2 WHERE R2.ID_ORDEM_COMPRA_GADO = "
    "PN.ID_ORDEM_COMPRA_GADO)) WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND "
    "NVL(D.TIPO, ' ') <> 'C' AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NULL "
    // References an import found nowhere in the system.
    "UNION ALL SELECT CASE WHEN D.TIPO = 'I' THEN 'Inconsistência' ELSE 'Recebimento' END, "
    "D.MODELO, D.SERIE, D.NUMERO_DOCUMENTO, D.DATA_EMISSAO, D.DATA_EMISSAO, CASE WHEN D.MODELO = "
    "'NFP' THEN 'NFP não encontrada' ELSE 'nfe não encontrada' END, 0, "
    "D.ID_NOTA_ENTRADA_DOCUMENTOS, NULL, CASE WHEN D.MODELO = 'NFP' THEN 'NFP não encontrada' ELSE "
    "'nfe não encontrada' END, D.SEQUENCIAL_NOTA_ENTRADA, D.NOTA_SAIDA_RELACIONADA, "
    "D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, D.SEQUENCIAL_ROMANEIO, 0, "
    "D.CHAVE_ACESSO, 0, D.ID_CTE, NULL, NULL, D.ID_RECEBIMENTO_GADO, D.ID_NOTA_FISCAL_PRODUTOR, "
    "D.NP_MODELO_DOCUMENTO_FISCAL, D.NP_ID_PROPRIEDADE_RURAL, NULL, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE "
    "D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND D.NOTA_ENTRADA_RELACIONADA IS NULL "
    "AND D.NOTA_SAIDA_RELACIONADA IS NULL AND D.ID_NOTA_FISCAL_PRODUTOR IS NULL AND "
    "NVL(D.TIPO, ' ') <> 'C' AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NULL "
    // Producer notes typed in: the producer and the property.
    "UNION ALL SELECT CASE WHEN D.TIPO = 'I' THEN 'Inconsistência' ELSE 'Nota Fiscal Produtor' "
    "END, D.NP_ESPECIE, D.NP_SERIE, TO_CHAR(D.NP_NUMERO_NOTA_FISCAL_PRODUTOR), D.NP_DATA_EMISSAO, "
    "D.NP_DATA_EMISSAO, E.NOME, NVL(D.VALOR_RATEIO, 0), D.ID_NOTA_ENTRADA_DOCUMENTOS, "
    "E.CPF_CNPJ, E.NOME, D.SEQUENCIAL_NOTA_ENTRADA, D.NOTA_SAIDA_RELACIONADA, "
    "D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, D.SEQUENCIAL_ROMANEIO, 0, "
    "D.NP_CHAVE_ACESSO, NVL(D.VALOR_RATEIO, 0), D.ID_CTE, E.CODIGO_ENTIDADE, NULL, "
    "D.ID_RECEBIMENTO_GADO, D.ID_NOTA_FISCAL_PRODUTOR, D.NP_MODELO_DOCUMENTO_FISCAL, "
    "D.NP_ID_PROPRIEDADE_RURAL, PR.DESCRICAO, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
    "D.NP_ID_ENTIDADE LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = "
    "D.NP_ID_PROPRIEDADE_RURAL WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND "
    "D.TIPO IN ('P', 'I') "
    // CT-e, named for this invoice's own supplier or client.
    "UNION ALL SELECT 'CT-e', CT.ESPECIE, CT.SERIE, TO_CHAR(CT.NUMERO_DOCUMENTO), "
    "CT.DATA_EMISSAO, CT.DATA_EMISSAO, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL), "
    "CT.VALOR_PRESTACAO_SERVICO_TOTAL, D.ID_NOTA_ENTRADA_DOCUMENTOS, NVL(F.CGC, C.CGC), "
    "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL), D.SEQUENCIAL_NOTA_ENTRADA, D.NOTA_SAIDA_RELACIONADA, "
    "D.NOTA_ENTRADA_RELACIONADA, D.NOTA_SAIDA_RELACIONADA, D.SEQUENCIAL_ROMANEIO, 0, "
    "CT.CHAVE_ACESSO, NVL(D.VALOR_RATEIO, 0), D.ID_CTE, NULL, NULL, D.ID_RECEBIMENTO_GADO, "
    "D.ID_NOTA_FISCAL_PRODUTOR, "
    "D.NP_MODELO_DOCUMENTO_FISCAL, D.NP_ID_PROPRIEDADE_RURAL, NULL, D.NP_ID_ENTIDADE FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D "
    "JOIN KAPRO_FIS.CTE CT ON CT.ID_CTE = D.ID_CTE JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C ON "
    "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE WHERE D.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA AND D.TIPO = 'C' ORDER BY 9";

// The third value of each entry is the letter stored in NOTA_ENTRADA_DOCUMENTOS.TIPO for that
// kind: E, S, R, P or C. The two-letter code is what TIPO_DOCUMENTOS_RELACIONADOS holds;
// VerificaDocumentoRelacionado compares it with "NP". The vector is static, so the returned
// reference stays valid after the call.
const std::vector<TipoDocumentoRelacionado>& TiposDocumentosRelacionados() {
  static const std::vector<TipoDocumentoRelacionado> tipos = {{"NE", "Nota Entrada", "E"},
                                                              {"NS", "Nota Saída", "S"},
                                                              {"RG", "Recebimento de Gado", "R"},
                                                              {"NP", "Nota Fiscal Produtor", "P"},
                                                              {"CT", "CT-e", "C"}};
  return tipos;
}

// Makes a small lookup table out of constants, one SELECT ... FROM DUAL per model. CODIGO is the
// value kept in NP_MODELO_DOCUMENTO_FISCAL and need not match the number at the start of the text:
// code 6 reads "01 - Nota Fiscal Modelo 1".
std::string SqlModelosNotaProdutor() {
  static const std::pair<int, const char*> kModelos[] = {{1, "1B - Nota Fiscal Avulsa"},
                                                         {4, "04 - Nota Fiscal de Produtor"},
                                                         {5, "55 - Nota Fiscal Eletrônica"},
                                                         {6, "01 - Nota Fiscal Modelo 1"},
                                                         {7, "GTA - Guia Trânsito Animal"}};
  std::string sql;
  // The separator is left out on the first pass, when sql is still empty, so the text starts with
  // "SELECT 1 CODIGO, '1B - Nota Fiscal Avulsa' DESCRICAO FROM DUAL". The descriptions go between
  // quotes as they are, so an apostrophe in one would break the statement.
  for (const auto& [codigo, texto] : kModelos)
    sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT " + std::to_string(codigo) +
           " CODIGO, '" + texto + "' DESCRICAO FROM DUAL";
  return sql;
}

// Gives the ESPECIE that goes with a producer note's model. The spelling "NFe" matters:
// VerificaNotaProdutorDigitada compares it exactly, case included, to decide whether an access key
// is demanded.
std::string EspecieModeloNotaProdutor(int modelo) {
  switch (modelo) {
    case 5:
      return "NFe";
    case 6:
      return "NF";
    case 7:
      return "GTA";
    // Models 1 and 4 end here, as does a code outside the list.
    default:
      return "NFP";
  }
}

// Built from TiposDocumentosRelacionados, so a kind added to that list appears here without
// another change. The same quoting rule holds as in SqlModelosNotaProdutor: no apostrophe in a
// code or description.
std::string SqlTiposDocumentosRelacionados() {
  std::string sql;
  for (const TipoDocumentoRelacionado& t : TiposDocumentosRelacionados())
    sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT '" + t.Codigo + "' CODIGO, '" +
           t.Descricao + "' DESCRICAO FROM DUAL";
  return sql;
}

namespace {

// Null reads as zero, so callers cannot tell a blank box from a typed 0; the apportionment check
// relies on that to refuse both.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// The required-box tests take the text through RetiraEspacos first and then ask whether anything
// is left.
std::string Txt(const data::DataSet& q, const char* campo) {
  return RetiraEspacos(q.FieldByName(campo).AsString());
}

// The dialog's optional keys have three states: no value at all, a value that is null or empty,
// and a filled key. Only the last counts as informed; the middle one is what makes
// VerificaDocumentoRelacionado look the invoice up from the typed boxes.
bool Informado(const std::optional<Variant>& chave) {
  return chave && !chave->IsNullOrEmpty();
}

// verificaNotaRelacionada: a document related twice is refused.
void VerificaNotaRelacionada(db::Connection& conn, double nota, double chave, bool entrada) {
  // The column name is picked from two literals and so can be joined into the SQL text; the values
  // themselves are bound as parameters.
  const std::string coluna = entrada ? "NOTA_ENTRADA_RELACIONADA" : "NOTA_SAIDA_RELACIONADA";
  // SelectValue gives a null Variant when no row matches, so a result that is not null means the
  // relation exists. The row being edited is not excluded from the search, so for a row already
  // stored with this key the check would find the row itself.
  if (!conn.SelectValue("SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
                        "SEQUENCIAL_NOTA_ENTRADA = :N AND " +
                            coluna + " = :C",
                        {Variant(nota), ValorChave(Variant(chave))})
           .IsNull())
    throw ERecusaNota("Documento já relacionado!", TipoRecusa::Informacao);
}

// An outgoing invoice a freight document of another inbound invoice already relates.
const char* const kSaidaEmOutroFrete =
    "SELECT N.ESPECIE, N.NOTA_ENTRADA, N.SERIE, N.DATA_ENTRADA FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA "
    "T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE D.TIPO = 'S' AND "
    "T.FRETE = 1 AND D.SEQUENCIAL_NOTA_ENTRADA <> :N AND D.NOTA_SAIDA_RELACIONADA = :S";

// Every invoice of the load list (and of the lists it is master of) not related yet, one row
// each; the number of rows.
int InsereNotasRomaneio(db::Connection& conn, double nota, const Variant& romaneio,
                        bool notaFrete) {
  // An invoice qualifies if its own list is :R or if the master of its list is :R. Say list 120
  // has master 100: asking for 100 or for 120 both find its invoices. The second column is the
  // list to record: 100 when TRANSBORDO_CARGA is 1, otherwise 120. Invoices in situation C or R
  // and those already related are left out, and with :FRETE = 1 also those that a freight document
  // of another inbound invoice holds.
  auto st = conn.Prepare(
      "SELECT S.SEQUENCIAL_NOTA_SAIDA, CASE WHEN R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL OR "
      "NVL(R.TRANSBORDO_CARGA, 0) <> 1 THEN S.SEQUENCIAL_ROMANEIO ELSE "
      "R.SEQUENCIAL_ROMANEIO_MESTRE END FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_VEN.ROMANEIO R ON "
      "R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO WHERE (NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, "
      "R.SEQUENCIAL_ROMANEIO) = :R OR S.SEQUENCIAL_ROMANEIO = :R) AND S.SITUACAO NOT IN ('C', "
      "'R') AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE "
      "D.SEQUENCIAL_NOTA_ENTRADA = :N AND D.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA) AND "
      "(:FRETE = 0 OR NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D JOIN "
      "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA JOIN "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = "
      "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE D.TIPO = 'S' AND T.FRETE = 1 AND "
      "D.SEQUENCIAL_NOTA_ENTRADA <> :N AND D.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA)) "
      "ORDER BY S.SEQUENCIAL_NOTA_SAIDA");
  st->SetParam("R", ValorChave(romaneio));
  st->SetParam("N", Variant(nota));
  // With 0 the test ":FRETE = 0 OR NOT EXISTS" is true for every row, which switches the freight
  // exclusion off without a second version of the statement.
  st->SetParam("FRETE", Variant(notaFrete ? 1 : 0));
  st->Execute();
  // The whole result is copied and the cursor closed before the first insert, because the inserts
  // go into the same table that the query's NOT EXISTS looks at.
  std::vector<std::pair<Variant, Variant>> notas;
  while (st->Next()) notas.emplace_back(st->Value(0), st->Value(1));
  st->Close();
  // Each row gets its own id from the sequence and TIPO 'S', the type under which a single
  // outgoing invoice is stored too. No transaction is opened here; the inserts belong to whatever
  // the caller has running.
  for (const auto& [saida, lista] : notas)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
        "SEQUENCIAL_NOTA_ENTRADA, NOTA_SAIDA_RELACIONADA, TIPO, SEQUENCIAL_ROMANEIO) VALUES "
        "(KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS.NEXTVAL, :N, :S, 'S', :R)",
        {Variant(nota), saida, lista});
  // Zero means the list has no invoice left to relate; VerificaDocumentoRelacionado turns that
  // into a refusal.
  return static_cast<int>(notas.size());
}

}  // namespace

// The part of the invoice's value not yet apportioned to its related documents. With a total of
// 1000 and shares of 300 and 250 it returns 450; with shares of 600 and 500 the difference is -100
// and it returns 0.
double RetornaValorPendenteRel(db::Connection& conn, double nota) {
  // The LEFT JOIN keeps an invoice that has no related document, whose pending value is then the
  // full total. An unknown invoice gives no row, hence a null Variant and 0 below.
  const Variant v = conn.SelectValue(
      "SELECT N.VALOR_TOTAL - NVL(SUM(NVL(D.VALOR_RATEIO, 0)), 0) FROM KAPRO_MAT.NOTA_ENTRADA N "
      "LEFT JOIN KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D ON D.SEQUENCIAL_NOTA_ENTRADA = "
      "N.SEQUENCIAL_NOTA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY N.VALOR_TOTAL",
      {Variant(nota)});
  return v.IsNullOrEmpty() || v.AsFloat() <= 0 ? 0 : v.AsFloat();
}

// Finds the key of an invoice from what was typed in `doc`, in the inbound or the outgoing table
// according to `entrada`. It returns only when exactly one invoice matches and may be related;
// every other outcome is an ERecusaNota, so callers need not test the result.
double SequencialNota(db::Connection& conn, const data::DataSet& doc, double nota, bool entrada) {
  std::string sql;
  std::vector<Variant> p;
  if (entrada) {
    // In this dataset CODIGO_FORNECEDOR carries the party's tax number, not its code, which is why
    // it is compared with CGC.
    const std::string cnpj = Txt(doc, "CODIGO_FORNECEDOR");
    // Number, series and species must all match; only the tax number may be missing. The invoice
    // is searched once through its client and once through its supplier, and UNION, unlike UNION
    // ALL, merges the two results when both give the same row.
    sql =
        "SELECT X.SEQUENCIAL_NOTA_ENTRADA, X.SITUACAO FROM (SELECT N.SEQUENCIAL_NOTA_ENTRADA, "
        "N.SITUACAO, C.CGC FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_FIN.CLIENTE C ON "
        "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE WHERE N.NOTA_ENTRADA = :NUMERO AND N.SERIE = :SERIE "
        "AND N.ESPECIE = :ESPECIE UNION SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO, F.CGC FROM "
        "KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
        "N.CODIGO_FORNECEDOR WHERE N.NOTA_ENTRADA = :NUMERO AND N.SERIE = :SERIE AND N.ESPECIE = "
        ":ESPECIE) X WHERE (X.CGC = :CGC OR :CGC = 'null')";
    // With no tax number typed, the text "null" is bound, and the condition :CGC = 'null' then
    // accepts any party.
    p = {Variant(Txt(doc, "NUMERO_DOCUMENTO")), Variant(Txt(doc, "SERIE")),
         Variant(Txt(doc, "ESPECIE")), Variant(cnpj.empty() ? std::string("null") : cnpj)};
  } else {
    // The number is compared as text, so "0123" does not find invoice 123. Load list, series and
    // species narrow the search only when they are filled.
    sql =
        "SELECT S.SEQUENCIAL_NOTA_SAIDA, S.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA S WHERE "
        "TO_CHAR(S.NOTA_SAIDA) = :NUMERO AND (S.SEQUENCIAL_ROMANEIO = :ROMANEIO OR :ROMANEIO IS "
        "NULL) AND (S.SERIE = :SERIE OR :SERIE IS NULL) AND (S.ESPECIE = :ESPECIE OR :ESPECIE IS "
        "NULL)";
    // A blank box has to arrive as a null Variant, since ":SERIE IS NULL" and its like are what
    // turn the filter off.
    auto vazio = [&](const char* c) {
      const std::string t = Txt(doc, c);
      return t.empty() ? Variant() : Variant(t);
    };
    p = {Variant(Txt(doc, "NUMERO_DOCUMENTO")), ValorChave(vazio("SEQUENCIAL_ROMANEIO")),
         vazio("SERIE"), vazio("ESPECIE")};
  }
  auto st = conn.Prepare(sql);
  // The names follow the order of the values in p for the same branch, and the loop pairs them by
  // index. A parameter added to one list must be added at the same position in the other.
  const std::vector<std::string> nomes =
      entrada ? std::vector<std::string>{"NUMERO", "SERIE", "ESPECIE", "CGC"}
              : std::vector<std::string>{"NUMERO", "ROMANEIO", "SERIE", "ESPECIE"};
  for (size_t i = 0; i < nomes.size(); ++i) st->SetParam(nomes[i], p[i]);
  st->Execute();
  // Every match is collected, not just the first, because the checks below must tell none, one and
  // several apart.
  std::vector<std::pair<double, std::string>> achadas;
  while (st->Next()) achadas.emplace_back(st->AsFloat(0), st->AsString(1));
  st->Close();
  const std::string tipo = entrada ? "entrada" : "saída";
  if (achadas.empty())
    throw ERecusaNota(
        "A nota de " + tipo + " informada não foi localizada. Por favor, verifique os dados!",
        TipoRecusa::Informacao);
  // Situation plays no part in the query, so a cancelled invoice with the same data also counts as
  // a second match here.
  if (achadas.size() > 1)
    throw ERecusaNota("Existe mais de uma nota de " + tipo +
                          " cadastrada com os parametros informados. \rPor favor, localize a "
                          "nota desejada pelo botão de pesquisa!",
                      TipoRecusa::Informacao);
  // Tested for inbound invoices only: an outgoing key comes from another table, and being equal to
  // `nota` would mean nothing there.
  if (entrada && achadas[0].first == nota)
    throw ERecusaNota(
        "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada "
        "a ela mesma!",
        TipoRecusa::Informacao);
  // Situations C and R are the ones BuscaNotaEntrada and the search lists filter out beforehand; a
  // number typed by hand reaches this point without that filter.
  if (achadas[0].second == "C" || achadas[0].second == "R")
    throw ERecusaNota("Operação não permitida! Nota Fiscal Cancelada ou Denegada!",
                      TipoRecusa::Informacao);
  return achadas[0].first;
}

namespace {

// FieldByName is called once for each name given, and each of those fields is set to null.
void Limpa(data::DataSet& q, std::initializer_list<const char*> campos) {
  for (const char* c : campos) q.FieldByName(c).Clear();
}

// The cattle producer entity of that code (related to the entity type of code 5).
const char* const kPecuaristaPorCodigo =
    "SELECT E.ID_ENTIDADE, E.NOME FROM KAPRO_VEN.ENTIDADE E WHERE E.CODIGO_ENTIDADE = :CODIGO "
    "AND EXISTS (SELECT 1 FROM KAPRO_VEN.RELACIONAMENTO_ENTIDADE RE JOIN KAPRO_VEN.TIPO_ENTIDADE "
    "TE ON TE.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE WHERE RE.ID_ENTIDADE = E.ID_ENTIDADE AND "
    "TE.CODIGO_TIPO_ENTIDADE = 5) ORDER BY E.ID_ENTIDADE";

// A typed-in producer note: the property is the producer's, every box is filled, and an NF-e's
// key carries the property's or the producer's tax number and fits the note.
void VerificaNotaProdutorDigitada(db::Connection& conn, data::DataSet& doc) {
  // The value is taken before any check because a failed ownership test clears the field, while
  // the tax number query further down needs the property again.
  const Variant propriedade = doc.FieldByName("NP_ID_PROPRIEDADE_RURAL").Value();
  // The producer is known by its entity code, which may belong to more than one entity; IN accepts
  // the property if any of them owns it. The value list follows the order of the parameters in the
  // text: :P first, then the :CODIGO inside kPecuaristaPorCodigo.
  const bool doPecuarista =
      !conn.SelectValue(
               "SELECT 1 FROM KAPRO_PEC.PROPRIEDADE_RURAL P WHERE P.ID_PROPRIEDADE_RURAL = :P AND "
               "P.ID_ENTIDADE IN (SELECT X.ID_ENTIDADE FROM (" +
                   std::string(kPecuaristaPorCodigo) + ") X)",
               {ValorChave(propriedade), ValorChave(doc.FieldByName("CODIGO_ENTIDADE").Value())})
           .IsNull();
  // The box is emptied before the exception leaves, so the dialog does not keep a property that
  // belongs to someone else.
  if (!doPecuarista) {
    doc.FieldByName("NP_ID_PROPRIEDADE_RURAL").Clear();
    throw ERecusaNota("Propriedade Rural inválida para o Pecuarista informado ! ",
                      TipoRecusa::Informacao);
  }
  // The order of this table is the order of the messages: only the first blank box is reported on
  // each attempt.
  static const std::pair<const char*, const char*> kObrigatorios[] = {
      {"NP_MODELO_DOCUMENTO_FISCAL", "O modelo do documento fiscal deve ser informado ! "},
      {"ESPECIE", "A Espécie deve ser informada ! "},
      {"NUMERO_DOCUMENTO", "O número do documento fiscal deve ser informado ! "},
      {"SERIE", "A Série deve ser informada ! "},
      {"CODIGO_ENTIDADE", "O Pecuarista deve ser informado ! "},
      {"NP_ID_PROPRIEDADE_RURAL", "A Propriedade Rural deve ser informada ! "},
      {"DATA_EMISSAO", "A Data de Emissão deve ser informada ! "}};
  for (const auto& [campo, mensagem] : kObrigatorios)
    if (Txt(doc, campo).empty()) throw ERecusaNota(mensagem, TipoRecusa::Informacao);
  // Only an NF-e has a key to verify; for the species NFP, NF and GTA the check is complete here.
  if (Txt(doc, "ESPECIE") != "NFe") return;
  const std::string chave = Txt(doc, "CHAVE_ACESSO");
  if (chave.empty())
    throw ERecusaNota("A chave de acesso deve ser informada quando espécie for NFe! ",
                      TipoRecusa::Informacao);
  // The first column goes from the property's CEP to its city, from there to the state, and takes
  // that state's SEFAZ code. Being a scalar subquery, it gives null for an unregistered CEP
  // instead of losing the row. The second column is the tax number that the key must contain.
  auto st = conn.Prepare(
      "SELECT (SELECT ES.CODIGO_ORGAO_SEFAZ FROM KAPRO_FIN.CEP CE JOIN KAPRO_FIN.CIDADE CI ON "
      "CI.ID_CIDADE = CE.CODIGO_CIDADE JOIN KAPRO_MAT.ESTADO ES ON ES.UF = CI.UF WHERE CE.CEP = "
      "P.CEP), " +
      std::string(kSqlDocumentoPropriedade) +
      " FROM KAPRO_PEC.PROPRIEDADE_RURAL P WHERE P.ID_PROPRIEDADE_RURAL = :P");
  st->SetParam("P", ValorChave(propriedade));
  st->Execute();
  const bool achou = st->Next();
  // A missing state code becomes 0 and a missing property leaves the document empty; both then go
  // into the comparisons below as they are.
  const int orgao = achou && !st->IsNull(0) ? static_cast<int>(st->AsInteger(0)) : 0;
  const std::string documento = achou ? RetiraEspacos(st->AsString(1)) : std::string();
  st->Close();
  // An access key opens with two digits for the state and four for year and month, so the issuer's
  // tax number is the 14 characters from index 6. The size test matters because substr throws when
  // its start lies past the end; a key of six characters or fewer simply gives an empty number.
  const std::string naChave = chave.size() > 6 ? chave.substr(6, 14) : std::string();
  // Tested ahead of the general validation so that the message can show both numbers side by side.
  if (naChave != documento)
    throw ERecusaNota("O CNPJ " + naChave +
                          " informado na chave de acesso diverge do CNPJ cadastrado na "
                          "Propriedade rural ou Entidade " +
                          documento + " !",
                      TipoRecusa::Erro);
  // A series or number that is not a whole number matches no key.
  auto inteiro = [&](const char* campo) {
    // toInt reports failure through ok, for letters as well as for a number too large for an int.
    // "001" gives 1 and "12A" gives 0.
    bool ok = false;
    const int v = QString::fromStdString(Txt(doc, campo)).toInt(&ok);
    return ok ? v : 0;
  };
  // ValidaChaveAcesso returns its findings as text, and an empty text means the key fits. The
  // model passed is 55, the NF-e, since only that species gets this far.
  const std::string problemas =
      ValidaChaveAcesso(chave, orgao, documento, doc.FieldByName("DATA_EMISSAO").AsDateTime(), 55,
                        inteiro("SERIE"), inteiro("NUMERO_DOCUMENTO"), "");
  if (!RetiraEspacos(problemas).empty()) throw ERecusaNota(problemas, TipoRecusa::Erro);
}

}  // namespace

// Fills a new typed-in producer note with defaults from the invoice `n`. The model 4 set at the
// end and the species set at the start must go together, so a change of default has to be made in
// both places.
void IniciaNotaProdutorDigitada(db::Connection& conn, data::DataSet& doc, const data::DataSet& n) {
  doc.FieldByName("ESPECIE").SetAsString(EspecieModeloNotaProdutor(4));
  const Variant propriedade = n.FieldByName("ID_PROPRIEDADE_RURAL").Value();
  // The producer is suggested only when the invoice names both a supplier and a rural property;
  // otherwise those boxes stay as they were for the user to fill in.
  if (!n.FieldByName("CODIGO_FORNECEDOR").IsNull() && !propriedade.IsNullOrEmpty()) {
    // The producer box holds an entity code, not the supplier's code.
    const Variant entidade = EntidadeFornecedor(conn, n);
    // Two forms of the same producer are stored: CODIGO_ENTIDADE is the code the user sees and
    // that the checks look up, while NP_ID_ENTIDADE is the key by which kSqlDocumentosRelacionados
    // joins the entity.
    doc.FieldByName("CODIGO_ENTIDADE")
        .SetValue(BuscaValorCampo(conn, "KAPRO_VEN.ENTIDADE", "CODIGO_ENTIDADE", "ID_ENTIDADE", "",
                                  entidade));
    doc.FieldByName("NP_ID_ENTIDADE").SetValue(entidade);
    doc.FieldByName("CLIENTE_FORNECEDOR")
        .SetValue(n.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Value());
    doc.FieldByName("NP_ID_PROPRIEDADE_RURAL").SetValue(propriedade);
    // The description is for display; NP_ID_PROPRIEDADE_RURAL is what the validation reads.
    doc.FieldByName("DESC_PROPRIEDADE_RURAL")
        .SetValue(BuscaValorCampo(conn, "KAPRO_PEC.PROPRIEDADE_RURAL", "DESCRICAO",
                                  "ID_PROPRIEDADE_RURAL", "", propriedade));
  }
  doc.FieldByName("DATA_EMISSAO").SetValue(n.FieldByName("DATA_EMISSAO").Value());
  // P puts the row in the branch of the list that reads the NP_ columns.
  doc.FieldByName("TIPO").SetAsString("P");
  doc.FieldByName("NP_MODELO_DOCUMENTO_FISCAL").SetAsFloat(4);
}

// Checks the document of the dialog and completes `doc` for posting: first the rules of the active
// tab, then the apportionment, then the producer note. The result is true when a whole load list
// was inserted here, in which case the rows already exist and `doc` stands for none of them; false
// means the caller still has the single row to post. `d` is changed as well, since a key found
// from typed data is put back into it.
bool VerificaDocumentoRelacionado(db::Connection& conn, data::DataSet& doc, const data::DataSet& n,
                                  DialogoDocumento& d, bool inserindo, bool notaFrete) {
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  doc.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(nota);
  bool romaneioInteiro = false;
  // TIPO 'C' is not set here but by PreencheCTe, when it fills the row from the chosen CT-e.
  if (d.Aba == AbaDocumento::CTe && !d.CTeInformado)
    throw ERecusaNota("Operação não permitida! CTe não informado!", TipoRecusa::Informacao);
  if (d.Aba == AbaDocumento::NotaEntrada) {
    const bool numero = !Txt(doc, "NUMERO_DOCUMENTO").empty();
    // A typed number or a key already chosen is enough; the lookup below needs the number only
    // when the key is empty.
    if (!numero && !Informado(d.NotaEntrada))
      throw ERecusaNota("Operação não permitida! Uma nota de entrada deve ser informada!",
                        TipoRecusa::Informacao);
    // Only a key that is present but empty is looked up. With no value at all the lookup is
    // skipped, and Informado is false in the lines after it.
    if (d.NotaEntrada && d.NotaEntrada->IsNullOrEmpty())
      d.NotaEntrada = Variant(SequencialNota(conn, doc, nota, true));
    // Done for new rows only: on an edit, the stored row holds this very key and would be taken
    // for a duplicate.
    if (inserindo && Informado(d.NotaEntrada))
      VerificaNotaRelacionada(conn, nota, d.NotaEntrada->AsFloat(), true);
    doc.FieldByName("TIPO").SetAsString("E");
    // On an edit the inbound invoice already stored in the row is left as it is.
    if (inserindo && Informado(d.NotaEntrada))
      doc.FieldByName("NOTA_ENTRADA_RELACIONADA").SetValue(*d.NotaEntrada);
    // A row keeps one of the two keys at most. With both filled, it would match the inbound and
    // the outgoing branch of kSqlDocumentosRelacionados and be listed twice.
    doc.FieldByName("NOTA_SAIDA_RELACIONADA").Clear();
  } else if (d.Aba == AbaDocumento::NotaSaida) {
    const bool numero = !Txt(doc, "NUMERO_DOCUMENTO").empty();
    const std::string romaneio = RetiraEspacos(d.Romaneio);
    if (romaneio.empty() && !numero)
      throw ERecusaNota(
          "Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!",
          TipoRecusa::Informacao);
    // A load list without an invoice number stands for all its invoices. If a number is typed too,
    // the list only helps to find that one invoice, through SequencialNota.
    if (!romaneio.empty() && !numero) {
      if (InsereNotasRomaneio(conn, nota, Variant(StrToFloat(romaneio)), notaFrete) == 0)
        throw ERecusaNota("Não existem notas disponíveis para o romaneio informado!",
                          TipoRecusa::Informacao);
      // In this branch TIPO and the keys of `doc` are left alone, because the inserted rows carry
      // their own.
      romaneioInteiro = true;
    } else {
      // Same convention as for inbound invoices: present but empty asks for a lookup by the typed
      // number, list, series and species.
      if (d.NotaSaida && d.NotaSaida->IsNullOrEmpty())
        d.NotaSaida = Variant(SequencialNota(conn, doc, nota, false));
      // The duplicate test comes before `doc` is changed, so a refusal leaves its type and keys as
      // they were.
      if (Informado(d.NotaSaida))
        VerificaNotaRelacionada(conn, nota, d.NotaSaida->AsFloat(), false);
      doc.FieldByName("TIPO").SetAsString("S");
      if (Informado(d.NotaSaida))
        doc.FieldByName("NOTA_SAIDA_RELACIONADA").SetValue(*d.NotaSaida);
      else
        doc.FieldByName("NOTA_SAIDA_RELACIONADA").Clear();
      doc.FieldByName("NOTA_ENTRADA_RELACIONADA").Clear();
    }
    // An outgoing invoice can be referred to by the freight document of one inbound invoice only.
    // Here a single invoice is refused with the name of the document that has it, whereas
    // InsereNotasRomaneio passes over such invoices without a message.
    const data::Field& saida = doc.FieldByName("NOTA_SAIDA_RELACIONADA");
    if (notaFrete && !saida.IsNull()) {
      // :N is excluded in the statement, so the relation this same invoice may already have is not
      // reported as a conflict.
      auto st = conn.Prepare(kSaidaEmOutroFrete);
      st->SetParam("N", Variant(nota));
      st->SetParam("S", ValorChave(saida.Value()));
      st->Execute();
      if (st->Next()) {
        // Identifies the other document as species-number-series followed by its entry date, so
        // the user can find it.
        const std::string outra = st->AsString(0) + "-" + st->AsString(1) + "-" + st->AsString(2) +
                                  " do dia " + FormatDateTime("dd/mm/yyyy", st->AsDateTime(3));
        throw ERecusaNota(
            "Não é permitido referenciar esta nota de saída neste documento de frete pois ela "
            "está sendo referenciada no documento " +
                outra + "!",
            TipoRecusa::Informacao);
      }
    }
  }
  // On the remaining tabs, a key of a registered producer note marks the row as a cattle
  // reception. A typed-in note has no such key and keeps the P given by
  // IniciaNotaProdutorDigitada.
  if (d.Aba != AbaDocumento::NotaEntrada && d.Aba != AbaDocumento::NotaSaida &&
      !doc.FieldByName("ID_NOTA_FISCAL_PRODUTOR").IsNull()) {
    doc.FieldByName("TIPO").SetAsString("R");
    doc.FieldByName("NOTA_ENTRADA_RELACIONADA").Clear();
    doc.FieldByName("NOTA_SAIDA_RELACIONADA").Clear();
  }
  // The share of a manual apportionment, never beyond the invoice's value.
  if (Num(n.FieldByName("RATEIO_MANUAL")) == 1) {
    const double rateio = Num(doc.FieldByName("VALOR_RATEIO"));
    // Num turns a null into 0, so a box left blank is refused just like a typed zero.
    if (rateio == 0)
      throw ERecusaNota(
          "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
          "referenciados é obrigatório preencher o Valor de Rateio!",
          TipoRecusa::Erro);
    // The row's own id is excluded because its stored share is being replaced by the one in `doc`.
    // If the others add up to 700 on an invoice of 1000, changing this row from 200 to 300 gives
    // 1000 and passes; counting the stored 200 as well would give 1200.
    const Variant outros = conn.SelectValue(
        "SELECT NVL(SUM(VALOR_RATEIO), 0) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N AND ID_NOTA_ENTRADA_DOCUMENTOS <> :ID",
        {Variant(nota), ValorChave(doc.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").Value())});
    const double soma = (outros.IsNullOrEmpty() ? 0 : outros.AsFloat()) + rateio;
    const double total = Num(n.FieldByName("VALOR_TOTAL"));
    // The small margin absorbs binary rounding in sums of doubles: 0.1 + 0.2 comes out slightly
    // above 0.3 and would otherwise be refused against a total of 0.3. One cent too much is far
    // beyond the margin and is still caught.
    if (soma > total + 0.000001)
      throw ERecusaNota("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ " +
                            FloatToStr(soma) + " ultrapassou o valor da nota Fiscal R$ " +
                            FloatToStr(total) + "! Por Favor Verifique!",
                        TipoRecusa::Erro);
  }
  // Runs after the tab's own checks, and the kind comes from the invoice's
  // TIPO_DOCUMENTOS_RELACIONADOS instead of the dialog's tab. For the other kinds, property and
  // model are emptied so that nothing from an earlier producer note is stored with the row.
  if (n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() == "NP")
    VerificaNotaProdutorDigitada(conn, doc);
  else
    Limpa(doc, {"NP_ID_PROPRIEDADE_RURAL", "NP_MODELO_DOCUMENTO_FISCAL"});
  return romaneioInteiro;
}

// Removes one relation in a transaction of its own; the related document itself is not touched. An
// id that does not exist deletes nothing and raises no refusal.
void ExcluiDocumentoRelacionado(db::Connection& conn, double id) {
  db::Transaction t(conn);
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :ID",
      {ValorChave(Variant(id))});
  t.Commit();
}

void ExcluiDocumentosSemNotaSaida(db::Connection& conn, double nota) {
  db::Transaction t(conn);
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "NVL(NOTA_SAIDA_RELACIONADA, 0) = 0 AND NVL(TIPO, 'S') = 'S'",
      {Variant(nota)});
  t.Commit();
}

// Looks for the name among clients and suppliers alike. If the number is registered under
// different names, MIN takes the first in sort order, and because an aggregate always gives a row,
// an unknown number comes back as null and then as an empty string.
std::string NomePorCnpj(db::Connection& conn, const std::string& cnpj) {
  const Variant v = conn.SelectValue(
      "SELECT MIN(X.RAZAO_SOCIAL) FROM (SELECT RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE WHERE CGC = :C "
      "UNION SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CGC = :C) X",
      {Variant(cnpj)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

namespace {

// Inbound invoices of clients and suppliers with the party's CNPJ and name.
const char* const kNotasEntrada =
    "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.DATA_ENTRADA, "
    "N.SITUACAO, NF.CHAVE_ACESSO, P.CGC, P.RAZAO_SOCIAL FROM KAPRO_MAT.NOTA_ENTRADA N JOIN (SELECT "
    "'C' K, CODIGO_CLIENTE CODIGO, CGC, RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE UNION ALL SELECT 'F', "
    "CODIGO_FORNECEDOR, CGC, RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR) P ON ((P.K = 'C' AND "
    "P.CODIGO = N.CODIGO_CLIENTE) OR (P.K = 'F' AND P.CODIGO = N.CODIGO_FORNECEDOR)) LEFT JOIN "
    "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL ";

}  // namespace

// Key of the inbound invoice with that number and party tax number, or a null Variant. Invoices in
// situation R or C, the invoice being edited and those already related to it are passed over; of
// several matches, for instance in different series, the lowest key is returned.
Variant BuscaNotaEntrada(db::Connection& conn, double nota, const std::string& numero,
                         const std::string& cnpj) {
  // kNotasEntrada here is the constant of the unnamed namespace above, not the search list of the
  // same name in pesquisa_documento. The values follow the order in which the names first appear
  // in the text: :NUMERO, :CGC, :NOTA.
  return conn.SelectValue(
      std::string("SELECT MIN(X.SEQUENCIAL_NOTA_ENTRADA) FROM (") + kNotasEntrada +
          "WHERE N.NOTA_ENTRADA = :NUMERO AND P.CGC = :CGC AND N.SITUACAO NOT IN ('R', 'C') AND "
          "N.SEQUENCIAL_NOTA_ENTRADA <> :NOTA AND NOT EXISTS (SELECT 1 FROM "
          "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
          "D.NOTA_ENTRADA_RELACIONADA = N.SEQUENCIAL_NOTA_ENTRADA)) X",
      {Variant(numero), Variant(cnpj), Variant(nota)});
}

// Copies the chosen inbound invoice into the display boxes of `doc`. Columns are read by their
// position in kNotasEntrada, so reordering that SELECT means changing the indexes here. The
// relation key is not set; VerificaDocumentoRelacionado does that from the dialog's key.
void PreencheNotaEntrada(db::Connection& conn, data::DataSet& doc, const Variant& chave) {
  auto st = conn.Prepare(std::string(kNotasEntrada) + "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :C");
  st->SetParam("C", ValorChave(chave));
  st->Execute();
  // Without a match `doc` keeps its previous contents.
  if (!st->Next()) return;
  // Column 7 is the party's CGC: the tax number goes into CODIGO_FORNECEDOR, where SequencialNota
  // later reads it.
  doc.FieldByName("CODIGO_FORNECEDOR").SetValue(st->Value(7));
  doc.FieldByName("CLIENTE_FORNECEDOR").SetValue(st->Value(8));
  doc.FieldByName("NUMERO_DOCUMENTO").SetValue(st->Value(1));
  doc.FieldByName("SERIE").SetValue(st->Value(2));
  doc.FieldByName("ESPECIE").SetValue(st->Value(3));
  doc.FieldByName("CHAVE_ACESSO").SetValue(st->Value(6));
  doc.FieldByName("DATA_ENTRADA").SetValue(st->Value(4));
  st->Close();
}

namespace {

// The load list `romaneio` (a column or a parameter) is the invoice's supplier's: carried by
// it, or holding an invoice to it or to a client of its entity (a client whose entity is no
// supplier's: of its code).
std::string RomaneiosDoFornecedor(const std::string& romaneio = ":ROMANEIO") {
  // `romaneio` is pasted into the SQL text in two places, so it must be a column or parameter name
  // from the code and never a typed value. The NOT EXISTS at the end limits the comparison by
  // client code to clients whose entity has no supplier; for the others, a client code equal to
  // the supplier's code would be a mere coincidence.
  return "(EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_VEN.TRANSPORTADORA T ON "
         "T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA JOIN KAPRO_MAT.FORNECEDOR F "
         "ON F.ID_ENTIDADE = T.ID_ENTIDADE WHERE R.SEQUENCIAL_ROMANEIO = " +
         romaneio +
         " AND F.CODIGO_FORNECEDOR = :FORNECEDOR) OR EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA S "
         "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE WHERE "
         "S.SEQUENCIAL_ROMANEIO = " +
         romaneio +
         " AND (S.CODIGO_FORNECEDOR = :FORNECEDOR OR EXISTS (SELECT 1 FROM KAPRO_MAT.FORNECEDOR F "
         "WHERE F.ID_ENTIDADE = C.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :FORNECEDOR) OR "
         "(C.CODIGO_CLIENTE = :FORNECEDOR AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.FORNECEDOR F "
         "WHERE F.ID_ENTIDADE = C.ID_ENTIDADE)))))";
}

// The outgoing invoice S (its load list RO) is the invoice's supplier's: carried by it, or
// of its code as supplier, else as client.
const char* const kSaidaDoFornecedor =
    "(EXISTS (SELECT 1 FROM KAPRO_VEN.TRANSPORTADORA T JOIN KAPRO_MAT.FORNECEDOR FT ON "
    "FT.ID_ENTIDADE = T.ID_ENTIDADE WHERE T.SEQUENCIAL_TRANSPORTADORA = "
    "RO.SEQUENCIAL_TRANSPORTADORA AND FT.CODIGO_FORNECEDOR = :FORNECEDOR) OR "
    "NVL(S.CODIGO_FORNECEDOR, S.CODIGO_CLIENTE) = :FORNECEDOR)";

}  // namespace

// The condition is evaluated against DUAL, so it gives a single 1 or nothing. The default argument
// leaves :ROMANEIO as a parameter, and it comes first in the text, ahead of :FORNECEDOR.
bool RomaneioDoFornecedor(db::Connection& conn, const Variant& romaneio, double fornecedor) {
  return !conn.SelectValue("SELECT 1 FROM DUAL WHERE " + RomaneiosDoFornecedor(),
                           {ValorChave(romaneio), ValorChave(Variant(fornecedor))})
              .IsNull();
}

// Finds an outgoing invoice by key or by number and copies it into `doc`. The return value is its
// key, or a null Variant with `doc` unchanged. With a load list given, the invoice must belong to
// it or to a list under it; only without one is the supplier used to narrow the search.
Variant PreencheNotaSaida(db::Connection& conn, data::DataSet& doc, const Variant& valor,
                          bool porChave, const Variant& romaneio, double fornecedor) {
  std::string sql =
      "SELECT S.SEQUENCIAL_NOTA_SAIDA, S.NOTA_SAIDA, S.SEQUENCIAL_ROMANEIO, S.SERIE, S.ESPECIE, "
      "NF.CHAVE_ACESSO, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN "
      "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = S.CODIGO_FORNECEDOR LEFT JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN KAPRO_VEN.ROMANEIO "
      "RO ON RO.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
      "NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE ";
  sql += porChave ? "S.SEQUENCIAL_NOTA_SAIDA = :VALOR" : "TO_CHAR(S.NOTA_SAIDA) = :VALOR";
  const bool lista = !romaneio.IsNullOrEmpty();
  // kSaidaDoFornecedor refers to the aliases S and RO, so the joins above must keep those names.
  sql += lista ? " AND (NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) = :ROMANEIO OR "
                 "S.SEQUENCIAL_ROMANEIO = :ROMANEIO)"
               : std::string(" AND ") + kSaidaDoFornecedor;
  // Numbers may repeat across series. If number 500 exists with keys 9001 and 9007, both fitting
  // the conditions, the invoice 9001 is used.
  sql += " ORDER BY S.SEQUENCIAL_NOTA_SAIDA";
  auto st = conn.Prepare(sql);
  // A number is compared as text against TO_CHAR, while a key is bound as a key.
  st->SetParam("VALOR", porChave ? ValorChave(valor) : Variant(RetiraEspacos(valor.AsString())));
  // Just one of the two parameters occurs in the text built above, and the binding has to follow
  // the same choice.
  if (lista)
    st->SetParam("ROMANEIO", ValorChave(romaneio));
  else
    st->SetParam("FORNECEDOR", ValorChave(Variant(fornecedor)));
  st->Execute();
  if (!st->Next()) return Variant();
  const Variant chave = st->Value(0);
  // The list box is overwritten only when the invoice really has a list; otherwise what the user
  // typed there remains.
  if (!st->IsNull(2) && st->AsFloat(2) > 0)
    doc.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(st->Value(2));
  doc.FieldByName("NUMERO_DOCUMENTO").SetAsString(st->AsString(1));
  doc.FieldByName("SERIE").SetValue(st->Value(3));
  doc.FieldByName("ESPECIE").SetValue(st->Value(4));
  doc.FieldByName("CHAVE_ACESSO").SetValue(st->Value(5));
  doc.FieldByName("CLIENTE_FORNECEDOR").SetValue(st->Value(6));
  st->Close();
  return chave;
}

// Entity of the invoice's party, used to decide which CT-e may be related. The supplier takes
// precedence when both codes are filled, a code of 0 counts as missing, and without either the
// result is a null Variant.
Variant EntidadeParteCTe(db::Connection& conn, const data::DataSet& n) {
  const double fornecedor = Num(n.FieldByName("CODIGO_FORNECEDOR"));
  const double cliente = Num(n.FieldByName("CODIGO_CLIENTE"));
  return fornecedor > 0 ? BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "ID_ENTIDADE",
                                          "CODIGO_FORNECEDOR", "", Variant(fornecedor))
         : cliente > 0 ? BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE",
                                         "", Variant(cliente))
                       : Variant();
}

namespace {

// The CT-e the party's entity may relate: active, the entity in one of its roles, not related
// to another inbound invoice.
const char* const kCTesDaParte =
    " FROM KAPRO_FIS.CTE CT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = :ENTIDADE WHERE "
    "CT.SITUACAO = 'A' AND :ENTIDADE IN (CT.EMITENTE_ID_ENTIDADE, CT.REMETENTE_ID_ENTIDADE, "
    "CT.DESTINATARIO_ID_ENTIDADE, CT.TOMADOR_ID_ENTIDADE, CT.EXPEDIDOR_ID_ENTIDADE) AND NOT "
    "EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.ID_CTE = CT.ID_CTE AND "
    "D.SEQUENCIAL_NOTA_ENTRADA <> :NOTA)";

}  // namespace

// Copies a CT-e into `doc` if the invoice's party may relate it. It returns false, with `doc`
// unchanged, when the invoice has no party or when the CT-e is not active, does not name the
// party's entity in one of the roles listed, or is related to another inbound invoice. A relation
// to this same invoice does not rule it out.
bool PreencheCTe(db::Connection& conn, data::DataSet& doc, const data::DataSet& n,
                 const Variant& id) {
  const Variant entidade = EntidadeParteCTe(conn, n);
  if (entidade.IsNullOrEmpty()) return false;
  auto st =
      conn.Prepare(std::string("SELECT CT.NUMERO_DOCUMENTO, CT.SERIE, CT.ESPECIE, CT.CHAVE_ACESSO, "
                               "CT.DATA_EMISSAO, E.NOME") +
                   kCTesDaParte + " AND CT.ID_CTE = :ID");
  st->SetParam("ENTIDADE", ValorChave(entidade));
  st->SetParam("ID", ValorChave(id));
  st->SetParam("NOTA", ValorChave(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()));
  st->Execute();
  if (!st->Next()) return false;
  // The name shown is that of the party's entity, whichever role it has in the CT-e, and so not
  // necessarily the issuer's.
  doc.FieldByName("CLIENTE_FORNECEDOR").SetValue(st->Value(5));
  doc.FieldByName("NUMERO_DOCUMENTO").SetAsString(st->AsString(0));
  doc.FieldByName("SERIE").SetValue(st->Value(1));
  doc.FieldByName("ESPECIE").SetValue(st->Value(2));
  doc.FieldByName("CHAVE_ACESSO").SetValue(st->Value(3));
  doc.FieldByName("DATA_EMISSAO").SetValue(st->Value(4));
  // This type is what places the row in the CT-e branch of kSqlDocumentosRelacionados.
  doc.FieldByName("TIPO").SetAsString("C");
  st->Close();
  return true;
}

void PreencheFornecedorGado(db::Connection& conn, data::DataSet& doc) {
  const std::string codigo = Txt(doc, "CODIGO_FORNECEDOR");
  if (codigo.empty() || codigo == "0") {
    doc.FieldByName("CODIGO_FORNECEDOR").SetAsString("0");
    doc.FieldByName("DESCRICAO_FORNECEDOR").SetAsString("<Todos>");
    return;
  }
  doc.FieldByName("DESCRICAO_FORNECEDOR")
      .SetValue(BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR",
                                "", Variant(codigo)));
}

// Copies a registered producer note into `doc`; false, with nothing changed, if the id is unknown.
// The reception is reached through the cattle purchase order they share. The LEFT JOIN keeps a
// note whose order has no reception yet, with a freight of 0, and if there are several receptions
// the lowest id is read.
bool PreencheNotaProdutor(db::Connection& conn, data::DataSet& doc, const Variant& id) {
  auto st = conn.Prepare(
      "SELECT PN.ID_NOTA_FISCAL_PRODUTOR, TO_CHAR(PN.NUMERO_NOTA_FISCAL_PRODUTOR) || ' - ' || "
      "TO_CHAR(TRUNC(PN.DATA_EMISSAO), 'DD/MM/YYYY'), PN.SERIE, NVL(PN.VALOR_TOTAL, 0), "
      "NVL(RG.VALOR_FRETE, 0), RG.ID_RECEBIMENTO_GADO FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR PN LEFT "
      "JOIN KAPRO_PEC.RECEBIMENTO_GADO RG ON RG.ID_ORDEM_COMPRA_GADO = PN.ID_ORDEM_COMPRA_GADO "
      "WHERE PN.ID_NOTA_FISCAL_PRODUTOR = :ID ORDER BY RG.ID_RECEBIMENTO_GADO");
  st->SetParam("ID", ValorChave(id));
  st->Execute();
  if (!st->Next()) return false;
  doc.FieldByName("ID_NOTA_FISCAL_PRODUTOR").SetValue(st->Value(0));
  // The description has the form number - DD/MM/YYYY, the same that the reception branch of
  // kSqlDocumentosRelacionados produces.
  doc.FieldByName("DESCRICAO_NOTA").SetValue(st->Value(1));
  doc.FieldByName("SERIE").SetValue(st->Value(2));
  doc.FieldByName("VALOR_TOTAL").SetValue(st->Value(3));
  doc.FieldByName("VALOR_FRETE").SetValue(st->Value(4));
  // A reception the user has already chosen is kept; the one found through the order only fills an
  // empty box.
  if (doc.FieldByName("ID_RECEBIMENTO_GADO").IsNull())
    doc.FieldByName("ID_RECEBIMENTO_GADO").SetValue(st->Value(5));
  st->Close();
  return true;
}

// Freight of one given reception; an unknown id and a freight never filled in both give 0.
double FreteRecebimentoGado(db::Connection& conn, const Variant& id) {
  const Variant v = BuscaValorCampo(conn, "KAPRO_PEC.RECEBIMENTO_GADO", "VALOR_FRETE",
                                    "ID_RECEBIMENTO_GADO", "", id);
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Turns the code the user types into the entity's id and name. Only entities related to entity
// type code 5 are accepted, so a valid code of any other entity gives an empty optional. If the
// code is repeated, the lowest id is taken.
std::optional<Pecuarista> BuscaPecuarista(db::Connection& conn, const Variant& codigo) {
  auto st = conn.Prepare(kPecuaristaPorCodigo);
  st->SetParam("CODIGO", ValorChave(codigo));
  st->Execute();
  std::optional<Pecuarista> p;
  if (st->Next()) p = Pecuarista{st->Value(0), st->AsString(1)};
  st->Close();
  return p;
}

// Id and description of the producer's property with the lowest id, or an empty optional if it has
// none. `entidade` is the entity's id, not its code.
std::optional<std::pair<Variant, Variant>> PrimeiraPropriedade(db::Connection& conn,
                                                               const Variant& entidade) {
  auto st = conn.Prepare(
      "SELECT ID_PROPRIEDADE_RURAL, DESCRICAO FROM KAPRO_PEC.PROPRIEDADE_RURAL WHERE "
      "ID_ENTIDADE = :E ORDER BY ID_PROPRIEDADE_RURAL");
  st->SetParam("E", ValorChave(entidade));
  st->Execute();
  std::optional<std::pair<Variant, Variant>> p;
  if (st->Next()) p = std::make_pair(st->Value(0), st->Value(1));
  st->Close();
  return p;
}

// Asking for both keys makes this an ownership test as well: a property of another entity gives a
// null Variant, as does one that does not exist or has no description.
Variant DescricaoPropriedade(db::Connection& conn, const Variant& propriedade,
                             const Variant& entidade) {
  return conn.SelectValue(
      "SELECT DESCRICAO FROM KAPRO_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :P AND "
      "ID_ENTIDADE = :E",
      {ValorChave(propriedade), ValorChave(entidade)});
}

namespace pesquisa_documento {

// Only parties with at least one inbound invoice are offered. The quoted aliases name the result
// columns, accents included. Client and supplier codes share one column and may coincide, so the
// CNPJ is the column to hand on as :CGC in the invoice search.
const char* const kClientesFornecedores =
    "SELECT C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\", C.CODIGO_CLIENTE \"Código\" FROM "
    "KAPRO_FIN.CLIENTE C WHERE EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA N WHERE "
    "N.CODIGO_CLIENTE = C.CODIGO_CLIENTE) UNION SELECT F.RAZAO_SOCIAL, F.CGC, "
    "F.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR)";

// Leaves out the same invoices as BuscaNotaEntrada: situations R and C, the edited invoice :NOTA
// and those already related to it. A null :CGC lists the invoices of every party. Inside this
// namespace the name hides the constant of the enclosing one, whose columns are different.
const char* const kNotasEntrada =
    "SELECT X.NOTA_ENTRADA \"Número Documento\", X.SERIE \"Série\", X.ESPECIE \"Espécie\", "
    "X.RAZAO_SOCIAL \"Fornecedor/Cliente\", X.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\", "
    "X.DATA_ENTRADA \"Data\" FROM (SELECT N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, P.RAZAO_SOCIAL, "
    "N.SEQUENCIAL_NOTA_ENTRADA, N.DATA_ENTRADA, P.CGC, N.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA N "
    "JOIN (SELECT 'C' K, CODIGO_CLIENTE CODIGO, CGC, RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE UNION "
    "ALL SELECT 'F', CODIGO_FORNECEDOR, CGC, RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR) P ON ((P.K = "
    "'C' AND P.CODIGO = N.CODIGO_CLIENTE) OR (P.K = 'F' AND P.CODIGO = N.CODIGO_FORNECEDOR))) X "
    "WHERE (X.CGC = :CGC OR :CGC IS NULL) AND X.SITUACAO NOT IN ('R', 'C') AND "
    "X.SEQUENCIAL_NOTA_ENTRADA <> :NOTA AND NOT EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
    "D.NOTA_ENTRADA_RELACIONADA = X.SEQUENCIAL_NOTA_ENTRADA)";

// Passes the column of the outer query instead of a parameter, so the condition is evaluated for
// each list and :FORNECEDOR is the one parameter left to bind.
std::string Romaneios() {
  return "SELECT RO.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(RO.DATA) \"Data\", "
         "RO.PLACA_VEICULO || ' / ' || RO.UF_PLACA \"Placa / U.F.\" FROM KAPRO_VEN.ROMANEIO RO "
         "WHERE " +
         RomaneiosDoFornecedor("RO.SEQUENCIAL_ROMANEIO") + " ORDER BY RO.SEQUENCIAL_ROMANEIO DESC";
}

// Works in two ways, by :ROMANEIO. When it is filled, the invoices of that list and of the lists
// under it are shown, whatever their supplier; when it is null, those of :FORNECEDOR.
// PreencheNotaSaida makes the same choice. The closing "))" ends the group opened just before
// kSaidaDoFornecedor, so text added there must keep the brackets balanced.
std::string NotasSaida() {
  return std::string(
             "SELECT S.NOTA_SAIDA \"Número Documento\", NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) "
             "\"Cliente\", S.SEQUENCIAL_ROMANEIO \"Romaneio\", S.SERIE \"Série\", S.ESPECIE "
             "\"Espécie\", S.SEQUENCIAL_NOTA_SAIDA \"Sequencial\" FROM KAPRO_MAT.NOTA_SAIDA S LEFT "
             "JOIN "
             "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = S.CODIGO_FORNECEDOR LEFT JOIN "
             "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN "
             "KAPRO_VEN.ROMANEIO RO "
             "ON RO.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO WHERE S.SITUACAO NOT IN ('R', 'C') "
             "AND "
             "NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE "
             "D.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND D.NOTA_SAIDA_RELACIONADA = "
             "S.SEQUENCIAL_NOTA_SAIDA) "
             "AND ((:ROMANEIO IS NOT NULL AND (S.SEQUENCIAL_ROMANEIO = :ROMANEIO OR "
             "RO.SEQUENCIAL_ROMANEIO_MESTRE = :ROMANEIO)) OR (:ROMANEIO IS NULL AND ") +
         kSaidaDoFornecedor + "))";
}

const char* const kFornecedoresGado =
    "SELECT 0 \"Código\", '<Todos>' \"Razão Social\", '' \"Fantasia\" FROM DUAL UNION ALL "
    "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA FROM KAPRO_MAT.FORNECEDOR ORDER BY 1";

// Only notes whose purchase order has TIPO_FRETE 'C' and at least one reception are listed. A null
// :RECEBIMENTO accepts any reception, but :FORNECEDOR has to be 0 to accept any supplier: null
// satisfies neither side of its condition and leaves the list empty.
const char* const kNotasProdutor =
    "SELECT PN.ID_NOTA_FISCAL_PRODUTOR \"Código\", PN.NUMERO_NOTA_FISCAL_PRODUTOR \"Número\", "
    "TRUNC(PN.DATA_EMISSAO) \"Data\", PN.ESPECIE \"Espécie\" FROM "
    "KAPRO_PEC.NOTA_FISCAL_PRODUTOR PN JOIN KAPRO_PEC.ORDEM_COMPRA_GADO O ON "
    "O.ID_ORDEM_COMPRA_GADO = PN.ID_ORDEM_COMPRA_GADO WHERE O.TIPO_FRETE = 'C' AND EXISTS (SELECT "
    "1 FROM KAPRO_PEC.RECEBIMENTO_GADO RG WHERE RG.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO "
    "AND (RG.ID_RECEBIMENTO_GADO = :RECEBIMENTO OR :RECEBIMENTO IS NULL)) AND (:FORNECEDOR = 0 OR "
    "PN.ID_ENTIDADE IN (SELECT F.ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR F WHERE "
    "F.CODIGO_FORNECEDOR = :FORNECEDOR AND :FORNECEDOR > 0)) AND NOT EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
    "D.ID_NOTA_FISCAL_PRODUTOR = PN.ID_NOTA_FISCAL_PRODUTOR) ORDER BY PN.DATA_EMISSAO DESC";

// The counterpart of kNotasProdutor: with :NOTA_PRODUTOR filled, the receptions of that note's
// purchase order; with null, those of any order that has a producer note. Either box can therefore
// be chosen first and narrow the other.
const char* const kRecebimentos =
    "SELECT RG.ID_RECEBIMENTO_GADO \"Código\", RG.DATA_RECEBIMENTO \"Data Emissão\", "
    "RG.VALOR_FRETE \"Valor\" FROM KAPRO_PEC.RECEBIMENTO_GADO RG JOIN "
    "KAPRO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = RG.ID_ORDEM_COMPRA_GADO WHERE "
    "O.TIPO_FRETE = 'C' AND ((:NOTA_PRODUTOR IS NOT NULL AND O.ID_ORDEM_COMPRA_GADO IN (SELECT "
    "PN.ID_ORDEM_COMPRA_GADO FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR PN WHERE "
    "PN.ID_NOTA_FISCAL_PRODUTOR = :NOTA_PRODUTOR)) OR (:NOTA_PRODUTOR IS NULL AND EXISTS (SELECT "
    "1 FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR PN WHERE PN.ID_ORDEM_COMPRA_GADO = "
    "O.ID_ORDEM_COMPRA_GADO))) ORDER BY RG.ID_RECEBIMENTO_GADO DESC";

// Uses the same entity type condition as kPecuaristaPorCodigo, so a code picked here is one that
// BuscaPecuarista accepts. A change to one of them should be made to the other.
const char* const kPecuaristas =
    "SELECT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ \"CPF/CNPJ\" FROM "
    "KAPRO_VEN.ENTIDADE E WHERE EXISTS (SELECT 1 FROM KAPRO_VEN.RELACIONAMENTO_ENTIDADE RE JOIN "
    "KAPRO_VEN.TIPO_ENTIDADE TE ON TE.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE WHERE "
    "RE.ID_ENTIDADE = E.ID_ENTIDADE AND TE.CODIGO_TIPO_ENTIDADE = 5)";

// :ENTIDADE is the entity's id. The list of producers shows the code, which BuscaPecuarista
// converts to that id.
const char* const kPropriedades =
    "SELECT P.ID_PROPRIEDADE_RURAL \"Propriedade Rural\", P.INSCRICAO_PRODUTOR \"Inscrição "
    "Produtor\", P.CEP \"Cep\", P.CNPJ_PROPRIEDADE \"CNPJ\", P.ENDERECO || ' ' || P.NUMERO "
    "\"Endereço\", P.TELEFONE \"Telefone\" FROM KAPRO_PEC.PROPRIEDADE_RURAL P WHERE "
    "P.ID_ENTIDADE = :ENTIDADE";

// Shares kCTesDaParte with PreencheCTe, so the list offers just what that function accepts for the
// same :ENTIDADE and :NOTA. The entity comes from EntidadeParteCTe; if it is null, no CT-e is
// listed.
std::string CTes() {
  return std::string(
             "SELECT CT.ID_CTE \"CTE\", CT.NUMERO_DOCUMENTO \"Número Documento\", CT.SERIE "
             "\"Série\", CT.ESPECIE \"Espécie\", E.NOME \"Fornecedor/Cliente\", CT.DATA_EMISSAO "
             "\"Data Emissão\", CT.CHAVE_ACESSO \"Chave Acesso\"") +
         kCTesDaParte;
}

}  // namespace pesquisa_documento

}  // namespace kapro::entrada
