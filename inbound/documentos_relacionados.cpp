#include "inbound/documentos_relacionados.h"

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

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

const std::vector<TipoDocumentoRelacionado>& TiposDocumentosRelacionados() {
  static const std::vector<TipoDocumentoRelacionado> tipos = {
      {"NE", "Nota Entrada", "E"}, {"NS", "Nota Saída", "S"}, {"CT", "CT-e", "C"}};
  return tipos;
}

std::string SqlTiposDocumentosRelacionados() {
  std::string sql;
  for (const TipoDocumentoRelacionado& t : TiposDocumentosRelacionados())
    sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT '" + t.Codigo + "' CODIGO, '" +
           t.Descricao + "' DESCRICAO FROM DUAL";
  return sql;
}

namespace {

double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

std::string Txt(const data::DataSet& q, const char* campo) {
  return RetiraEspacos(q.FieldByName(campo).AsString());
}

bool Informado(const std::optional<Variant>& chave) {
  return chave && !chave->IsNullOrEmpty();
}

// verificaNotaRelacionada: a document related twice is refused.
void VerificaNotaRelacionada(db::Connection& conn, double nota, double chave, bool entrada) {
  const std::string coluna = entrada ? "NOTA_ENTRADA_RELACIONADA" : "NOTA_SAIDA_RELACIONADA";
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
  st->SetParam("FRETE", Variant(notaFrete ? 1 : 0));
  st->Execute();
  std::vector<std::pair<Variant, Variant>> notas;
  while (st->Next()) notas.emplace_back(st->Value(0), st->Value(1));
  st->Close();
  for (const auto& [saida, lista] : notas)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
        "SEQUENCIAL_NOTA_ENTRADA, NOTA_SAIDA_RELACIONADA, TIPO, SEQUENCIAL_ROMANEIO) VALUES "
        "(KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS.NEXTVAL, :N, :S, 'S', :R)",
        {Variant(nota), saida, lista});
  return static_cast<int>(notas.size());
}

}  // namespace

double RetornaValorPendenteRel(db::Connection& conn, double nota) {
  const Variant v = conn.SelectValue(
      "SELECT N.VALOR_TOTAL - NVL(SUM(NVL(D.VALOR_RATEIO, 0)), 0) FROM KAPRO_MAT.NOTA_ENTRADA N "
      "LEFT JOIN KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D ON D.SEQUENCIAL_NOTA_ENTRADA = "
      "N.SEQUENCIAL_NOTA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY N.VALOR_TOTAL",
      {Variant(nota)});
  return v.IsNullOrEmpty() || v.AsFloat() <= 0 ? 0 : v.AsFloat();
}

double SequencialNota(db::Connection& conn, const data::DataSet& doc, double nota, bool entrada) {
  std::string sql;
  std::vector<Variant> p;
  if (entrada) {
    const std::string cnpj = Txt(doc, "CODIGO_FORNECEDOR");
    sql =
        "SELECT X.SEQUENCIAL_NOTA_ENTRADA, X.SITUACAO FROM (SELECT N.SEQUENCIAL_NOTA_ENTRADA, "
        "N.SITUACAO, C.CGC FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_FIN.CLIENTE C ON "
        "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE WHERE N.NOTA_ENTRADA = :NUMERO AND N.SERIE = :SERIE "
        "AND N.ESPECIE = :ESPECIE UNION SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO, F.CGC FROM "
        "KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
        "N.CODIGO_FORNECEDOR WHERE N.NOTA_ENTRADA = :NUMERO AND N.SERIE = :SERIE AND N.ESPECIE = "
        ":ESPECIE) X WHERE (X.CGC = :CGC OR :CGC = 'null')";
    p = {Variant(Txt(doc, "NUMERO_DOCUMENTO")), Variant(Txt(doc, "SERIE")),
         Variant(Txt(doc, "ESPECIE")), Variant(cnpj.empty() ? std::string("null") : cnpj)};
  } else {
    sql =
        "SELECT S.SEQUENCIAL_NOTA_SAIDA, S.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA S WHERE "
        "TO_CHAR(S.NOTA_SAIDA) = :NUMERO AND (S.SEQUENCIAL_ROMANEIO = :ROMANEIO OR :ROMANEIO IS "
        "NULL) AND (S.SERIE = :SERIE OR :SERIE IS NULL) AND (S.ESPECIE = :ESPECIE OR :ESPECIE IS "
        "NULL)";
    auto vazio = [&](const char* c) {
      const std::string t = Txt(doc, c);
      return t.empty() ? Variant() : Variant(t);
    };
    p = {Variant(Txt(doc, "NUMERO_DOCUMENTO")), ValorChave(vazio("SEQUENCIAL_ROMANEIO")),
         vazio("SERIE"), vazio("ESPECIE")};
  }
  auto st = conn.Prepare(sql);
  const std::vector<std::string> nomes =
      entrada ? std::vector<std::string>{"NUMERO", "SERIE", "ESPECIE", "CGC"}
              : std::vector<std::string>{"NUMERO", "ROMANEIO", "SERIE", "ESPECIE"};
  for (size_t i = 0; i < nomes.size(); ++i) st->SetParam(nomes[i], p[i]);
  st->Execute();
  std::vector<std::pair<double, std::string>> achadas;
  while (st->Next()) achadas.emplace_back(st->AsFloat(0), st->AsString(1));
  st->Close();
  const std::string tipo = entrada ? "entrada" : "saída";
  if (achadas.empty())
    throw ERecusaNota(
        "A nota de " + tipo + " informada não foi localizada. Por favor, verifique os dados!",
        TipoRecusa::Informacao);
  if (achadas.size() > 1)
    throw ERecusaNota("Existe mais de uma nota de " + tipo +
                          " cadastrada com os parametros informados. \rPor favor, localize a "
                          "nota desejada pelo botão de pesquisa!",
                      TipoRecusa::Informacao);
  if (entrada && achadas[0].first == nota)
    throw ERecusaNota(
        "Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada "
        "a ela mesma!",
        TipoRecusa::Informacao);
  if (achadas[0].second == "C" || achadas[0].second == "R")
    throw ERecusaNota("Operação não permitida! Nota Fiscal Cancelada ou Denegada!",
                      TipoRecusa::Informacao);
  return achadas[0].first;
}

bool VerificaDocumentoRelacionado(db::Connection& conn, data::DataSet& doc, const data::DataSet& n,
                                  DialogoDocumento& d, bool inserindo, bool notaFrete) {
  const double nota = Num(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
  doc.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(nota);
  bool romaneioInteiro = false;
  if (d.Aba == AbaDocumento::CTe && !d.CTeInformado)
    throw ERecusaNota("Operação não permitida! CTe não informado!", TipoRecusa::Informacao);
  if (d.Aba == AbaDocumento::NotaEntrada) {
    const bool numero = !Txt(doc, "NUMERO_DOCUMENTO").empty();
    if (!numero && !Informado(d.NotaEntrada))
      throw ERecusaNota("Operação não permitida! Uma nota de entrada deve ser informada!",
                        TipoRecusa::Informacao);
    if (d.NotaEntrada && d.NotaEntrada->IsNullOrEmpty())
      d.NotaEntrada = Variant(SequencialNota(conn, doc, nota, true));
    if (inserindo && Informado(d.NotaEntrada))
      VerificaNotaRelacionada(conn, nota, d.NotaEntrada->AsFloat(), true);
    doc.FieldByName("TIPO").SetAsString("E");
    if (inserindo && Informado(d.NotaEntrada))
      doc.FieldByName("NOTA_ENTRADA_RELACIONADA").SetValue(*d.NotaEntrada);
    doc.FieldByName("NOTA_SAIDA_RELACIONADA").Clear();
  } else if (d.Aba == AbaDocumento::NotaSaida) {
    const bool numero = !Txt(doc, "NUMERO_DOCUMENTO").empty();
    const std::string romaneio = RetiraEspacos(d.Romaneio);
    if (romaneio.empty() && !numero)
      throw ERecusaNota(
          "Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!",
          TipoRecusa::Informacao);
    if (!romaneio.empty() && !numero) {
      if (InsereNotasRomaneio(conn, nota, Variant(StrToFloat(romaneio)), notaFrete) == 0)
        throw ERecusaNota("Não existem notas disponíveis para o romaneio informado!",
                          TipoRecusa::Informacao);
      romaneioInteiro = true;
    } else {
      if (d.NotaSaida && d.NotaSaida->IsNullOrEmpty())
        d.NotaSaida = Variant(SequencialNota(conn, doc, nota, false));
      if (Informado(d.NotaSaida))
        VerificaNotaRelacionada(conn, nota, d.NotaSaida->AsFloat(), false);
      doc.FieldByName("TIPO").SetAsString("S");
      if (Informado(d.NotaSaida))
        doc.FieldByName("NOTA_SAIDA_RELACIONADA").SetValue(*d.NotaSaida);
      else
        doc.FieldByName("NOTA_SAIDA_RELACIONADA").Clear();
      doc.FieldByName("NOTA_ENTRADA_RELACIONADA").Clear();
    }
    const data::Field& saida = doc.FieldByName("NOTA_SAIDA_RELACIONADA");
    if (notaFrete && !saida.IsNull()) {
      auto st = conn.Prepare(kSaidaEmOutroFrete);
      st->SetParam("N", Variant(nota));
      st->SetParam("S", ValorChave(saida.Value()));
      st->Execute();
      if (st->Next()) {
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
  // The share of a manual apportionment, never beyond the invoice's value.
  if (Num(n.FieldByName("RATEIO_MANUAL")) == 1) {
    const double rateio = Num(doc.FieldByName("VALOR_RATEIO"));
    if (rateio == 0)
      throw ERecusaNota(
          "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
          "referenciados é obrigatório preencher o Valor de Rateio!",
          TipoRecusa::Erro);
    const Variant outros = conn.SelectValue(
        "SELECT NVL(SUM(VALOR_RATEIO), 0) FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N AND ID_NOTA_ENTRADA_DOCUMENTOS <> :ID",
        {Variant(nota), ValorChave(doc.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS").Value())});
    const double soma = (outros.IsNullOrEmpty() ? 0 : outros.AsFloat()) + rateio;
    const double total = Num(n.FieldByName("VALOR_TOTAL"));
    if (soma > total + 0.000001)
      throw ERecusaNota("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ " +
                            FloatToStr(soma) + " ultrapassou o valor da nota Fiscal R$ " +
                            FloatToStr(total) + "! Por Favor Verifique!",
                        TipoRecusa::Erro);
  }
  return romaneioInteiro;
}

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
      "NVL(NOTA_SAIDA_RELACIONADA, 0) = 0",
      {Variant(nota)});
  t.Commit();
}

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

Variant BuscaNotaEntrada(db::Connection& conn, double nota, const std::string& numero,
                         const std::string& cnpj) {
  return conn.SelectValue(
      std::string("SELECT MIN(X.SEQUENCIAL_NOTA_ENTRADA) FROM (") + kNotasEntrada +
          "WHERE N.NOTA_ENTRADA = :NUMERO AND P.CGC = :CGC AND N.SITUACAO NOT IN ('R', 'C') AND "
          "N.SEQUENCIAL_NOTA_ENTRADA <> :NOTA AND NOT EXISTS (SELECT 1 FROM "
          "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
          "D.NOTA_ENTRADA_RELACIONADA = N.SEQUENCIAL_NOTA_ENTRADA)) X",
      {Variant(numero), Variant(cnpj), Variant(nota)});
}

void PreencheNotaEntrada(db::Connection& conn, data::DataSet& doc, const Variant& chave) {
  auto st = conn.Prepare(std::string(kNotasEntrada) + "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :C");
  st->SetParam("C", ValorChave(chave));
  st->Execute();
  if (!st->Next()) return;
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

// The load lists of the invoice's supplier: carried by it, or holding an invoice of it.
std::string RomaneiosDoFornecedor() {
  return "(EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_VEN.TRANSPORTADORA T ON "
         "T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA JOIN KAPRO_MAT.FORNECEDOR F "
         "ON F.ID_ENTIDADE = T.ID_ENTIDADE WHERE R.SEQUENCIAL_ROMANEIO = :ROMANEIO AND "
         "F.CODIGO_FORNECEDOR = :FORNECEDOR) OR EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA S "
         "WHERE S.SEQUENCIAL_ROMANEIO = :ROMANEIO AND NVL(S.CODIGO_FORNECEDOR, "
         "S.CODIGO_CLIENTE) = :FORNECEDOR))";
}

}  // namespace

bool RomaneioDoFornecedor(db::Connection& conn, const Variant& romaneio, double fornecedor) {
  return !conn.SelectValue("SELECT 1 FROM DUAL WHERE " + RomaneiosDoFornecedor(),
                           {ValorChave(romaneio), ValorChave(Variant(fornecedor))})
              .IsNull();
}

Variant PreencheNotaSaida(db::Connection& conn, data::DataSet& doc, const Variant& valor,
                          bool porChave, const Variant& romaneio, double fornecedor) {
  std::string sql =
      "SELECT S.SEQUENCIAL_NOTA_SAIDA, S.NOTA_SAIDA, S.SEQUENCIAL_ROMANEIO, S.SERIE, S.ESPECIE, "
      "NF.CHAVE_ACESSO, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN "
      "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = S.CODIGO_FORNECEDOR LEFT JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN KAPRO_VEN.ROMANEIO R "
      "ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
      "NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE ";
  sql += porChave ? "S.SEQUENCIAL_NOTA_SAIDA = :VALOR" : "TO_CHAR(S.NOTA_SAIDA) = :VALOR";
  const bool lista = !romaneio.IsNullOrEmpty();
  sql += lista ? " AND (NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :ROMANEIO OR "
                 "S.SEQUENCIAL_ROMANEIO = :ROMANEIO)"
               : " AND NVL(S.CODIGO_FORNECEDOR, S.CODIGO_CLIENTE) = :FORNECEDOR";
  sql += " ORDER BY S.SEQUENCIAL_NOTA_SAIDA";
  auto st = conn.Prepare(sql);
  st->SetParam("VALOR", porChave ? ValorChave(valor) : Variant(RetiraEspacos(valor.AsString())));
  if (lista)
    st->SetParam("ROMANEIO", ValorChave(romaneio));
  else
    st->SetParam("FORNECEDOR", ValorChave(Variant(fornecedor)));
  st->Execute();
  if (!st->Next()) return Variant();
  const Variant chave = st->Value(0);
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

bool PreencheCTe(db::Connection& conn, data::DataSet& doc, const data::DataSet& n,
                 const Variant& id) {
  // The invoice's party: its supplier's entity, else its client's.
  const double fornecedor = Num(n.FieldByName("CODIGO_FORNECEDOR"));
  const double cliente = Num(n.FieldByName("CODIGO_CLIENTE"));
  const Variant entidade = fornecedor > 0
                               ? BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "ID_ENTIDADE",
                                                 "CODIGO_FORNECEDOR", "", Variant(fornecedor))
                           : cliente > 0 ? BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "ID_ENTIDADE",
                                                           "CODIGO_CLIENTE", "", Variant(cliente))
                                         : Variant();
  if (entidade.IsNullOrEmpty()) return false;
  auto st = conn.Prepare(
      "SELECT CT.NUMERO_DOCUMENTO, CT.SERIE, CT.ESPECIE, CT.CHAVE_ACESSO, CT.DATA_EMISSAO, "
      "E.NOME FROM KAPRO_FIS.CTE CT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = :ENTIDADE WHERE "
      "CT.ID_CTE = :ID AND CT.SITUACAO = 'A' AND :ENTIDADE IN (CT.EMITENTE_ID_ENTIDADE, "
      "CT.REMETENTE_ID_ENTIDADE, CT.DESTINATARIO_ID_ENTIDADE, CT.TOMADOR_ID_ENTIDADE, "
      "CT.EXPEDIDOR_ID_ENTIDADE) AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS "
      "D WHERE D.ID_CTE = CT.ID_CTE AND D.SEQUENCIAL_NOTA_ENTRADA <> :NOTA)");
  st->SetParam("ENTIDADE", ValorChave(entidade));
  st->SetParam("ID", ValorChave(id));
  st->SetParam("NOTA", ValorChave(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()));
  st->Execute();
  if (!st->Next()) return false;
  doc.FieldByName("CLIENTE_FORNECEDOR").SetValue(st->Value(5));
  doc.FieldByName("NUMERO_DOCUMENTO").SetAsString(st->AsString(0));
  doc.FieldByName("SERIE").SetValue(st->Value(1));
  doc.FieldByName("ESPECIE").SetValue(st->Value(2));
  doc.FieldByName("CHAVE_ACESSO").SetValue(st->Value(3));
  doc.FieldByName("DATA_EMISSAO").SetValue(st->Value(4));
  doc.FieldByName("TIPO").SetAsString("C");
  st->Close();
  return true;
}

}  // namespace kapro::entrada
