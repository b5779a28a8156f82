// The MDF-e billing makes for a load list, filled from the data the manifest's text reads: the
// issuer as the company stands, the states of start and end, the cargo's totals, the town of
// loading (the company's), each invoice's NF-e in its customer's town of unloading, the
// vehicle of the load list and the key.
#include <string>
#include <vector>

#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

namespace {

// The cargo as the load list's invoices make it: their count, value and gross weight, both as
// the manifest's own columns and as the totals its text sends, and the state of unloading.
void TotaisMdfe(db::Connection& conn, const Variant& romaneio, const Variant& mdfe) {
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_FIS.MDFE SET (UF_FIM, TOTAL_QUANTIDADE_NFE, TOTAL_VALOR_MERCADORIA_TRANSP, "
      "TOTAL_PESO_BRUTO_CARGA, QUANTIDADE_NFE, VALOR_TOTAL_MERCADORIA, PESO_BRUTO) = (SELECT "
      "MAX(CI.UF), COUNT(*), SUM(NS.VALOR_TOTAL), SUM(NVL(NS.PESO_BRUTO, 0)), COUNT(*), "
      "SUM(NS.VALOR_TOTAL), SUM(NS.PESO_BRUTO) FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE LEFT JOIN KAPRO_FIN.CEP CE ON "
      "CE.CEP = C.CEP LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE "
      "NS.SEQUENCIAL_ROMANEIO = :R) WHERE ID_MDFE = :M",
      {romaneio, mdfe});
}

}  // namespace

void CompletaMdfeRomaneio(db::Connection& conn, const Variant& romaneio) {
  auto m = conn.Prepare(
      "SELECT M.ID_MDFE, M.CODIGO_EMPRESA FROM KAPRO_FIS.MDFE M WHERE M.ID_MDFE = (SELECT "
      "MAX(ID_MDFE) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = :R AND "
      "NVL(SITUACAO_MDFE, 'D') = 'D')");
  m->SetParam("R", romaneio);
  m->Execute();
  if (!m->Next()) return;
  const Variant mdfe = m->Value(0), empresa = m->Value(1);
  m->Close();
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_FIS.MDFE SET (EMITENTE_CNPJ, EMITENTE_IE, EMITENTE_RAZAO_SOCIAL, "
      "EMITENTE_NOME_FANTASIA, EMITENTE_LOGRADOURO, EMITENTE_NUMERO, EMITENTE_BAIRRO, "
      "EMITENTE_MUNICIPIO_CODIGO, EMITENTE_MUNICIPIO_DESCRICAO, EMITENTE_CEP, EMITENTE_UF, "
      "EMITENTE_UF_CODIGO_IBGE, EMITENTE_FONE, EMITENTE_EMAIL, UF_INICIO) = (SELECT E.CGC, "
      "E.INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL, E.NOME_FANTASIA, E.ENDERECO, NVL(E.NUMERO, 'S/N'), "
      "E.BAIRRO, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO, E.CEP, E.UF, KAPRO.CODIGO_UF_IBGE(E.UF), "
      "E.FONE, E.EMAIL_FINANCEIRO, E.UF FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_FIN.CEP CE ON "
      "CE.CEP = E.CEP LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE "
      "E.CODIGO_EMPRESA = :E) WHERE ID_MDFE = :M",
      {empresa, mdfe});
  TotaisMdfe(conn, romaneio, mdfe);
  db::ExecBatched(conn,
                  "UPDATE KAPRO_FIS.MDFE SET (VEICULO1_PLACA, VEICULO1_UF) = (SELECT "
                  "R.PLACA_VEICULO, R.UF_PLACA FROM KAPRO_VEN.ROMANEIO R WHERE "
                  "R.SEQUENCIAL_ROMANEIO = :R) WHERE ID_MDFE = :M",
                  {romaneio, mdfe});
  db::ExecBatched(
      conn,
      "INSERT INTO KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO (ID_MDFE_LOCAL_CARREGAMENTO, ID_MDFE, "
      "CODIGO_MUNICIPIO_IBGE, DESCRICAO_MUNICIPIO) SELECT (SELECT NVL(MAX(L.ID_MDFE_LOCAL_"
      "CARREGAMENTO), 0) + 1 FROM KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO L), M.ID_MDFE, "
      "M.EMITENTE_MUNICIPIO_CODIGO, M.EMITENTE_MUNICIPIO_DESCRICAO FROM KAPRO_FIS.MDFE M WHERE "
      "M.ID_MDFE = :M AND M.EMITENTE_MUNICIPIO_CODIGO IS NOT NULL",
      {mdfe});
  // One document row per invoice, numbered after the largest in use.
  auto notas = conn.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA NS WHERE "
      "NS.SEQUENCIAL_ROMANEIO = :R ORDER BY NS.SEQUENCIAL_NOTA_SAIDA");
  notas->SetParam("R", romaneio);
  notas->Execute();
  std::vector<Variant> ids;
  while (notas->Next()) ids.push_back(notas->Value(0));
  notas->Close();
  for (const Variant& nota : ids)
    db::ExecBatched(
        conn,
        "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, "
        "MUNICIPIO_DESCARREGAMENTO_ID, ID_NOTA_FISCAL, CHAVE_ACESSO, NUMERO, SERIE, "
        "DATA_EMISSAO, VALOR) SELECT (SELECT NVL(MAX(D.ID_MDFE_DOCUMENTO), 0) + 1 FROM "
        "KAPRO_FIS.MDFE_DOCUMENTO D), :M, 3, CE.CODIGO_CIDADE, NS.ID_NOTA_FISCAL, "
        "NS.CHAVE_ACESSO_NFE, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL FROM "
        "KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
        "NS.CODIGO_CLIENTE LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = C.CEP WHERE "
        "NS.SEQUENCIAL_NOTA_SAIDA = :N",
        {mdfe, nota});
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_FIS.MDFE SET CHAVE_ACESSO = KAPRO_MAT.CHAVE_ACESSO_MDFE(ID_MDFE) WHERE "
      "ID_MDFE = :M",
      {mdfe});
}

void DesfazMdfeRomaneio(db::Connection& conn, const Variant& romaneio) {
  std::vector<Variant> manifestos;
  auto q = conn.Prepare(
      "SELECT ID_MDFE, NVL(SITUACAO_MDFE, 'D'), NUMERO_MDFE FROM KAPRO_FIS.MDFE "
      "WHERE SEQUENCIAL_ROMANEIO = :R AND NVL(SITUACAO_MDFE, 'D') <> 'C'");
  q->SetParam("R", romaneio);
  q->Execute();
  while (q->Next()) {
    if (q->Value(1).AsString() != "D")
      db::RaiseApplicationError(
          -20001, "O MDFe " +
                      (q->Value(2).IsNullOrEmpty() ? std::string() : q->Value(2).AsString()) +
                      " do Romaneio já foi enviado. Faturamento não "
                      "desfeito.");
    manifestos.push_back(q->Value(0));
  }
  q->Close();
  if (manifestos.empty()) return;
  const Variant notas = conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R", {romaneio});
  for (const Variant& mdfe : manifestos) {
    if (!notas.IsNullOrEmpty() && notas.AsFloat() > 0) {
      // Invoices stay on the load list: the manifest keeps only their documents and totals
      // (an undone invoice's NF-e row is gone; a document typed for another NF-e stays).
      conn.ExecSQL(
          "DELETE FROM KAPRO_FIS.MDFE_DOCUMENTO WHERE ID_MDFE = :M AND ID_NOTA_FISCAL IS NOT "
          "NULL AND NOT EXISTS (SELECT 1 FROM KAPRO_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = "
          "KAPRO_FIS.MDFE_DOCUMENTO.ID_NOTA_FISCAL)",
          {mdfe});
      TotaisMdfe(conn, romaneio, mdfe);
      continue;
    }
    // No invoice left: the unsent manifest goes with everything typed into it.
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_COMPONENTES_PAG_FRETE WHERE ID_MDFE_PAGAMENTO_FRETE IN "
        "(SELECT ID_MDFE_PAGAMENTO_FRETE FROM KAPRO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :M)",
        {mdfe});
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_PAGAMENTO_PRAZO WHERE ID_MDFE_PAGAMENTO_FRETE IN "
        "(SELECT ID_MDFE_PAGAMENTO_FRETE FROM KAPRO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :M)",
        {mdfe});
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO IN "
        "(SELECT ID_MDFE_SEGURO FROM KAPRO_FIS.MDFE_SEGURO WHERE ID_MDFE = :M)",
        {mdfe});
    for (const char* tabela : {"MDFE_CIOT", "MDFE_CONTRATANTE", "MDFE_DOCUMENTO", "MDFE_LACRE",
                               "MDFE_LOCAL_CARREGAMENTO", "MDFE_MOTORISTA", "MDFE_PAGAMENTO_FRETE",
                               "MDFE_SEGURO", "MDFE_UF_PERCURSO", "MDFE_VALE_PEDAGIO", "MDFE"})
      conn.ExecSQL(std::string("DELETE FROM KAPRO_FIS.") + tabela + " WHERE ID_MDFE = :M", {mdfe});
  }
}

}  // namespace kapro::database::routines
