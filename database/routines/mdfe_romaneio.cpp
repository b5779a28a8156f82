// The MDF-e billing makes for a load list, filled from the data the manifest's text reads: the
// issuer as the company stands, the states of start and end, the cargo's totals, the town of
// loading (the company's), each invoice's NF-e in its customer's town of unloading, the
// vehicle of the load list and the key.
#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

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
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_FIS.MDFE SET (UF_FIM, TOTAL_QUANTIDADE_NFE, TOTAL_VALOR_MERCADORIA_TRANSP, "
      "TOTAL_PESO_BRUTO_CARGA) = (SELECT MAX(CI.UF), COUNT(*), SUM(NS.VALOR_TOTAL), "
      "SUM(NVL(NS.PESO_BRUTO, 0)) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.CLIENTE C ON "
      "C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = C.CEP LEFT "
      "JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE "
      "NS.SEQUENCIAL_ROMANEIO = :R), (VEICULO1_PLACA, VEICULO1_UF) = (SELECT R.PLACA_VEICULO, "
      "R.UF_PLACA FROM KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :R) WHERE ID_MDFE = :M",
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

}  // namespace kapro::database::routines
