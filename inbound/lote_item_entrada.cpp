#include "inbound/lote_item_entrada.h"

#include <cmath>

namespace kapro::entrada {

const char* const kSqlLoteValidade =
    "SELECT /*PRG #1757*/ LV.ID_LOTE_VALIDADE, LV.SEQUENCIAL_ITEM_ENTRADA, LV.SEQUENCIAL_PRODUTO, "
    "LV.QUANTIDADE, LV.DATA_VALIDADE, LV.NUMERO_LOTE_FABRICA, LV.DOCUMENTO, LV.REFERENCIA, "
    "LV.REFERENCIA2, P.CODIGO_PRODUTO, P.NOME DESCRICAO, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA "
    "FROM KAPRO_MAT.LOTE_VALIDADE LV LEFT JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
    "LV.SEQUENCIAL_PRODUTO LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
    "P.CODIGO_UNIDADE_MEDIDA WHERE LV.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA AND "
    "NOT EXISTS (SELECT 1 FROM KAPRO_MAT.LOTE_VALIDADE_TRANSFERENCIA T WHERE "
    "T.ID_LOTE_VALIDADE = LV.ID_LOTE_VALIDADE AND T.SEQUENCIAL_ITEM_ENTRADA = "
    "LV.SEQUENCIAL_ITEM_ENTRADA) "
    "UNION ALL SELECT LV.ID_LOTE_VALIDADE, NVL(LV.SEQUENCIAL_ITEM_ENTRADA, "
    "LVT.SEQUENCIAL_ITEM_ENTRADA), LV.SEQUENCIAL_PRODUTO, LVT.QUANTIDADE, LV.DATA_VALIDADE, "
    "LV.NUMERO_LOTE_FABRICA, LV.DOCUMENTO, LV.REFERENCIA, LV.REFERENCIA2, P.CODIGO_PRODUTO, "
    "P.NOME, U.DESCRICAO FROM KAPRO_MAT.LOTE_VALIDADE_TRANSFERENCIA LVT JOIN "
    "KAPRO_MAT.LOTE_VALIDADE LV ON LV.ID_LOTE_VALIDADE = LVT.ID_LOTE_VALIDADE LEFT JOIN "
    "KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LV.SEQUENCIAL_PRODUTO LEFT JOIN "
    "KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA WHERE "
    "LVT.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY 1";

const char* const kSqlTotalLote =
    "SELECT NVL((SELECT SUM(KAPRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA("
    "SEQUENCIAL_PRODUTO, QUANTIDADE)) FROM KAPRO_MAT.LOTE_VALIDADE WHERE SEQUENCIAL_ITEM_ENTRADA "
    "= :I), 0) + NVL((SELECT SUM(KAPRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA("
    "LV.SEQUENCIAL_PRODUTO, LVT.QUANTIDADE)) FROM KAPRO_MAT.LOTE_VALIDADE_TRANSFERENCIA LVT JOIN "
    "KAPRO_MAT.LOTE_VALIDADE LV ON LV.ID_LOTE_VALIDADE = LVT.ID_LOTE_VALIDADE WHERE "
    "LVT.SEQUENCIAL_ITEM_ENTRADA = :I), 0) QUANTIDADE FROM DUAL";

namespace {

std::string T(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr ? std::string() : f->AsString();
}

bool Nulo(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull();
}

}  // namespace

bool UsaLoteValidade(const data::DataSet& item, const data::DataSet& nota) {
  const std::string situacao = T(nota, "SITUACAO");
  const data::Field* transferencia = nota.FindField("TRANSFERENCIA");
  return T(item, "UTILIZA_LOTE_VALIDADE") == "S" &&
         (transferencia == nullptr || transferencia->AsFloat() == 0) && situacao != "C" &&
         situacao != "R" && situacao != "O";
}

RecusaLote ChecaLote(const data::DataSet& lote, bool conferir, TDateTime agora) {
  if (conferir) {
    if (Nulo(lote, "QUANTIDADE") || lote.FieldByName("QUANTIDADE").AsFloat() == 0)
      return {"Quantidade do Lote não pode ser zero! ", 4};
    if (Nulo(lote, "DATA_VALIDADE")) return {"Data de Validade não pode ser nula! ", 5};
    if (Nulo(lote, "NUMERO_LOTE_FABRICA")) return {"Número do Lote não pode ser nulo! ", 6};
    if (lote.FieldByName("DATA_VALIDADE").AsDateTime().Value <= agora.Value)
      return {"Data de Validade tem que ser maior que a Data Atual !", 5};
  }
  if (Nulo(lote, "SEQUENCIAL_ITEM_ENTRADA"))
    return {"Sequencial Item Entrada não pode ser nulo !", -1};
  return {};
}

double TotalLote(db::Connection& conn, double sequencialItemEntrada) {
  const Variant v = conn.SelectValue(kSqlTotalLote, {Variant(sequencialItemEntrada)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

std::string FechaLotes(db::Connection& conn, const data::DataSet& item) {
  const double sequencial = item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  const double quantidade = item.FieldByName("QUANTIDADE_UND").AsFloat();
  // Compared to the thousandth, the lots' precision.
  if (std::llround(TotalLote(conn, sequencial) * 1000) != std::llround(quantidade * 1000))
    return "Quantidade da Nota divergente da Quantidade do Lote!";
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.LOTE_VALIDADE WHERE QUANTIDADE = 0 AND SEQUENCIAL_ITEM_ENTRADA = :I",
      {Variant(sequencial)});
  return {};
}

}  // namespace kapro::entrada
