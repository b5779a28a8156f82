// The CT-e of a road freight bill of a company that issues CT-e, made when the bill's documents
// are generated (PKG_FRETE_CTRC.GERA_NOTA: the release for emission): one CT-e per bill, in
// typing and closed for emission, filled from the bill, its transported invoices and the
// company, on a trip whose orders are the invoices, so that the e-document manager finds it from
// the invoices' load list. A bill generated again brings its CT-e up to date while the authority
// has not taken it (typing or rejected); undoing the bill opens its CT-e again for typing.
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The next key of `tabela` after the largest in use.
Variant ProximoId(db::Connection& conn, const std::string& coluna, const std::string& tabela) {
  return conn.SelectValue("SELECT NVL(MAX(" + coluna + "), 0) + 1 FROM " + tabela);
}

// The rows of the first column of `sql` bound with `params`.
std::vector<Variant> Coluna(db::Connection& conn, const std::string& sql,
                            const std::vector<Variant>& params) {
  auto q = conn.Prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
  q->Execute();
  std::vector<Variant> valores;
  while (q->Next()) valores.push_back(q->Value(0));
  q->Close();
  return valores;
}

// What a CT-e made before holds besides its header: its documents, cargo, vehicle, driver and
// trip.
void ExcluiFilhos(db::Connection& conn, const Variant& cte) {
  for (const char* tabela : {"KAPRO_FIS.CTE_DOCUMENTO", "KAPRO_FIS.CTE_CARGA",
                             "KAPRO_FIS.CTE_VEICULO", "KAPRO_FIS.CTE_MOTORISTA"})
    conn.ExecSQL(std::string("DELETE FROM ") + tabela + " WHERE ID_CTE = :C", {cte});
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_VIAGEM IN (SELECT ID_CTE_VIAGEM FROM "
      "KAPRO_FIS.CTE_VIAGEM WHERE ID_CTE = :C)",
      {cte});
  conn.ExecSQL("DELETE FROM KAPRO_FIS.CTE_VIAGEM WHERE ID_CTE = :C", {cte});
}

// The header from the bill: number and series (the company's CT-e series), layout, service,
// environment, CFOP and its name, sender, recipient, the taker by who pays (the sender, the
// recipient or the consignee), the freight's value and ICMS, the cargo's value and nature, the
// carrier's registration, the expected delivery and the observation; then the towns of issue
// (the company's), start (the bill's collection town, else the company's) and end (the bill's
// delivery town, else the recipient's, as the manifest finds it).
void PreencheCabecalho(db::Connection& conn, const Variant& cte, const Variant& frete) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET (CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, DATA_EMISSAO, FECHADO, "
      "VERSAO_MODAL, TIPO_SERVICO, TIPO_AMBIENTE, MODAL, CFOP, NATUREZA_OPERACAO, "
      "REMETENTE_ID_ENTIDADE, DESTINATARIO_ID_ENTIDADE, TOMADOR_PAPEL, TOMADOR_ID_ENTIDADE, "
      "VALOR_PRESTACAO_SERVICO_TOTAL, VALOR_RECEBER, VALOR_TOTAL_CARGA, CST_ICMS, BASE_ICMS, "
      "ALIQUOTA_ICMS, VALOR_ICMS, PERCENTUAL_REDUCAO_BC, PRODUTO_PREDOMINANTE, RNTRC, "
      "DATA_PREVISTA_ENTREGA, OBSERVACAO) = (SELECT F.CODIGO_EMPRESA, F.NUMERO_CTRC, "
      "NVL(PV.SERIE_CTE, F.SERIE), SYSDATE, 1, NVL(PN.VERSAO_CTE_MODAL, '4.00'), "
      "NVL(F.TIPO_SERVICO, 0), CASE WHEN PV.IDENTIFICACAO_AMBIENTE_CTE = 1 THEN 1 ELSE 2 END, "
      "'01', TRUNC(F.CODIGO_NATUREZA_OPERACAO), SUBSTR(NO.NOME, 1, 60), F.ID_ENTIDADE_REMETENTE, "
      "F.ID_ENTIDADE_DESTINATARIO, CASE NVL(F.QUEMPAGA, 0) WHEN 0 THEN 0 WHEN 1 THEN 3 ELSE 4 "
      "END, CASE WHEN F.QUEMPAGA = 3 THEN F.ID_ENTIDADE_CONSIGNATARIO END, F.VALOR_TOTAL, "
      "F.VALOR_TOTAL, NVL(F.TOTAL_FATURA, F.TOTAL_NF_TRANSPORTADA), "
      "SUBSTR(LPAD(TRIM(F.SITUACAO_TRIBUTACAO_ICMS), 3, '0'), 2, 2), F.BASE_CALCULO, F.ALIQUOTA, "
      "F.VALOR_ICMS, F.ALIQUOTA_REDUCAO, SUBSTR(NC.DESCRICAO, 1, 60), "
      "SUBSTR(KAPRO.SO_NUMERO(F.NUMERO_RNTRC), 1, 8), F.DATA_PREVISAO_ENTREGA, F.OBSERVACAO FROM "
      "KAPRO_PEC.FRETE_CTRC F LEFT JOIN KAPRO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = "
      "F.CODIGO_EMPRESA LEFT JOIN KAPRO_NFE.PARAMETROS PN ON PN.CODIGO_EMPRESA = "
      "F.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO ON "
      "NO.CODIGO_NATUREZA_OPERACAO = F.CODIGO_NATUREZA_OPERACAO LEFT JOIN "
      "KAPRO_PEC.NATUREZA_CARGA NC ON NC.ID_NATUREZA_CARGA = F.ID_NATUREZA_CARGA WHERE "
      "F.ID_FRETE_CTRC = :F) WHERE ID_CTE = :C",
      {frete, cte});
  const Variant empresa = conn.SelectValue(
      "SELECT CE.CODIGO_CIDADE FROM KAPRO_PEC.FRETE_CTRC F JOIN KAPRO_FIS.EMPRESA E ON "
      "E.CODIGO_EMPRESA = F.CODIGO_EMPRESA JOIN KAPRO_FIN.CEP CE ON CE.CEP = E.CEP WHERE "
      "F.ID_FRETE_CTRC = :F",
      {frete});
  const Variant coleta = conn.SelectValue(
      "SELECT ID_CIDADE_COLETA FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :F", {frete});
  const Variant entrega =
      conn.SelectValue(std::string("SELECT NVL(F.ID_CIDADE_ENTREGA, (SELECT ") + kCidadeEntidade +
                           " FROM KAPRO_VEN.ENTIDADE D WHERE D.ID_ENTIDADE = "
                           "F.ID_ENTIDADE_DESTINATARIO)) FROM KAPRO_PEC.FRETE_CTRC F WHERE "
                           "F.ID_FRETE_CTRC = :F",
                       {frete});
  const std::string cidade =
      "(SELECT CODIGO_MUNICIPIO_IBGE, DESCRICAO, UF FROM KAPRO_FIN.CIDADE WHERE ID_CIDADE = ";
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET (CODIGO_MUNICIPIO_ENVIO, MUNICIPIO_ENVIO, UF_ENVIO) = " + cidade +
          ":ENV), (CODIGO_MUNICIPIO_INICIO, MUNICIPIO_INICIO, UF_INICIO) = " + cidade +
          ":INI), (CODIGO_MUNICIPIO_FIM, MUNICIPIO_FIM, UF_FIM) = " + cidade +
          ":FIM) WHERE ID_CTE = :C",
      {empresa, coleta.IsNullOrEmpty() ? empresa : coleta, entrega, cte});
}

// One document per transported invoice of the bill (its invoices list, else the invoice the bill
// names): an NF-e by its key, another invoice by its number, series, date and values.
void InsereDocumentos(db::Connection& conn, const Variant& cte, const Variant& frete) {
  const std::string documento =
      "INSERT INTO KAPRO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, SERIE, NUMERO, "
      "DATA_EMISSAO, VALOR_BASE_ICMS, VALOR_ICMS, VALOR_BASE_ICMS_ST, VALOR_ICMS_ST, "
      "VALOR_PRODUTOS, VALOR_NOTA, CFOP, CHAVE_ACESSO) SELECT :ID, :C, ";
  const std::vector<Variant> notas =
      Coluna(conn,
             "SELECT ID_FRETE_CTRC_NOTA FROM KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :F "
             "ORDER BY ID_FRETE_CTRC_NOTA",
             {frete});
  for (const Variant& nota : notas)
    conn.ExecSQL(documento +
                     "CASE WHEN N.MODELO_NF = '55' THEN 55 ELSE 1 END, SUBSTR(N.SERIE, 1, 3), "
                     "N.NUMERO_DOCUMENTO, N.DATA_EMISSAO, N.BASE_CALCULO_ICMS, N.VALOR_ICMS, "
                     "N.BASE_CALCULO_ICMS_ST, N.VALOR_ICMS_ST, N.VALOR_PRODUTOS, N.VALOR_TOTAL_NF, "
                     "TRUNC(N.CODIGO_NATUREZA_OPERACAO), N.CHAVE_ACESSO_NFE FROM "
                     "KAPRO_PEC.FRETE_CTRC_NOTA N WHERE N.ID_FRETE_CTRC_NOTA = :N",
                 {ProximoId(conn, "ID_CTE_DOCUMENTO", "KAPRO_FIS.CTE_DOCUMENTO"), cte, nota});
  if (notas.empty())
    conn.ExecSQL(
        documento +
            "CASE WHEN NS.CHAVE_ACESSO_NFE IS NULL THEN 1 ELSE 55 END, "
            "SUBSTR(NS.SERIE, 1, 3), NS.NOTA_SAIDA, NS.DATA_EMISSAO, NULL, NULL, NULL, "
            "NULL, NULL, NS.VALOR_TOTAL, NULL, NS.CHAVE_ACESSO_NFE FROM "
            "KAPRO_PEC.FRETE_CTRC F JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
            "NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA WHERE F.ID_FRETE_CTRC = :F",
        {ProximoId(conn, "ID_CTE_DOCUMENTO", "KAPRO_FIS.CTE_DOCUMENTO"), cte, frete});
}

// The cargo's gross weight (that of the own invoices the bill carries, as their NF-e declare
// it; the bill's weight when none has one), the bill's vehicle and driver, and the trip whose
// orders are the outgoing invoices the bill carries.
void InsereTransporte(db::Connection& conn, const Variant& cte, const Variant& frete) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_CARGA (ID_CTE_CARGA, ID_CTE, CODIGO_UNIDADE, TIPO_MEDIDA, "
      "QUANTIDADE) SELECT :ID, :C, '01', 'PESO BRUTO', NVL((SELECT SUM(NS.PESO_BRUTO) FROM "
      "KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA OR "
      "NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_PEC.FRETE_CTRC_NOTA "
      "N WHERE N.ID_FRETE_CTRC = F.ID_FRETE_CTRC)), NVL(F.PESO_FATURA, F.PESO_FRETE)) FROM "
      "KAPRO_PEC.FRETE_CTRC F WHERE F.ID_FRETE_CTRC = :F",
      {ProximoId(conn, "ID_CTE_CARGA", "KAPRO_FIS.CTE_CARGA"), cte, frete});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA_VEICULO, UF, "
      "TIPO_PROPRIEDADE_VEICULO) SELECT :ID, :C, F.PLACA, F.UF_PLACA, 'P' FROM "
      "KAPRO_PEC.FRETE_CTRC F WHERE F.ID_FRETE_CTRC = :F AND F.PLACA IS NOT NULL",
      {ProximoId(conn, "ID_CTE_VEICULO", "KAPRO_FIS.CTE_VEICULO"), cte, frete});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, NOME) SELECT :ID, :C, "
      "SUBSTR(FU.NOME, 1, 60) FROM KAPRO_PEC.FRETE_CTRC F JOIN KAPRO_RH.FUNCIONARIO FU ON "
      "FU.CODIGO_FUNCIONARIO = F.CODIGO_MOTORISTA WHERE F.ID_FRETE_CTRC = :F",
      {ProximoId(conn, "ID_CTE_MOTORISTA", "KAPRO_FIS.CTE_MOTORISTA"), cte, frete});
  const Variant viagem = ProximoId(conn, "ID_CTE_VIAGEM", "KAPRO_FIS.CTE_VIAGEM");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE, DATA_EMISSAO, CODIGO_VEICULO) "
      "SELECT :V, :C, TRUNC(SYSDATE), F.CODIGO_VEICULO FROM KAPRO_PEC.FRETE_CTRC F WHERE "
      "F.ID_FRETE_CTRC = :F",
      {viagem, cte, frete});
  for (const Variant& nota :
       Coluna(conn,
              "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :F "
              "AND SEQUENCIAL_NOTA_SAIDA IS NOT NULL UNION SELECT SEQUENCIAL_NOTA_SAIDA FROM "
              "KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :F2 AND SEQUENCIAL_NOTA_SAIDA IS "
              "NOT NULL",
              {frete, frete}))
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) SELECT :ID, :V, NS.SEQUENCIAL_PEDIDO, "
        "NS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
        {ProximoId(conn, "ID_CTE_VIAGEM_PEDIDO", "KAPRO_FIS.CTE_VIAGEM_PEDIDO"), viagem, nota});
}

}  // namespace

void GeraCteFreteCtrc(db::Connection& conn, const Variant& frete) {
  if (conn.SelectValue("SELECT NVL(MAX(P.UTILIZA_CTE), 0) FROM KAPRO_PEC.FRETE_CTRC F JOIN "
                       "KAPRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA WHERE "
                       "F.ID_FRETE_CTRC = :F",
                       {frete})
          .AsInteger() != 1)
    return;
  Variant cte =
      conn.SelectValue("SELECT MAX(ID_CTE) FROM KAPRO_FIS.CTE WHERE ID_FRETE_CTRC = :F", {frete});
  if (cte.IsNullOrEmpty()) {
    cte = ProximoId(conn, "ID_CTE", "KAPRO_FIS.CTE");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, ID_FRETE_CTRC, SITUACAO, ESPECIE, FORMA_EMISSAO, "
        "TIPO_CTE) VALUES (:C, :F, 'D', 'CTe', 1, 0)",
        {cte, frete});
  } else {
    const std::string situacao = Texto(
        conn.SelectValue("SELECT NVL(SITUACAO, 'D') FROM KAPRO_FIS.CTE WHERE ID_CTE = :C", {cte}));
    if (situacao != "D" && situacao != "R") return;  // the authority's now
    ExcluiFilhos(conn, cte);
  }
  PreencheCabecalho(conn, cte, frete);
  InsereDocumentos(conn, cte, frete);
  InsereTransporte(conn, cte, frete);
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET CHAVE_ACESSO = KAPRO_MAT.CHAVE_ACESSO_CTE(ID_CTE) WHERE ID_CTE = "
      ":C",
      {cte});
}

void AbreCteFreteCtrc(db::Connection& conn, const Variant& frete) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET FECHADO = 0 WHERE ID_FRETE_CTRC = :F AND NVL(SITUACAO, 'D') IN "
      "('D', 'R')",
      {frete});
}

}  // namespace kapro::database::routines
