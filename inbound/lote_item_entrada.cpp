/*
 * Lists, checks and closes the expiry lots of an inbound item line. UsaLoteValidade decides
 * whether a line needs lots, ChecaLote examines one lot row, and FechaLotes compares the stored
 * lots with the line's quantity. Refusals come back as values carrying a message, not as
 * exceptions, so the caller must look at the result. ComandosLote supplies the statements that
 * save the lot rows, and the totals are read from the database, so lots have to be saved before
 * they are closed.
 */
#include "inbound/lote_item_entrada.h"

#include <cmath>

#include "inbound/item_entrada.h"

namespace kapro::entrada {

// The first half takes the line's own lots, the second the lots transferred to it, with the
// transferred quantity. The NOT EXISTS keeps a lot from showing twice: a lot of 10 with a transfer
// of 4 to its own line appears once, with 4. ORDER BY 1 sorts the whole union by lot.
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

// Each sum has its own NVL because adding NULL gives NULL: a line with 12 in lots and no transfers
// must give 12 + 0, not an empty total.
const char* const kSqlTotalLote =
    "SELECT NVL((SELECT SUM(KAPRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA("
    "SEQUENCIAL_PRODUTO, QUANTIDADE)) FROM KAPRO_MAT.LOTE_VALIDADE WHERE SEQUENCIAL_ITEM_ENTRADA "
    "= :I), 0) + NVL((SELECT SUM(KAPRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA("
    "LV.SEQUENCIAL_PRODUTO, LVT.QUANTIDADE)) FROM KAPRO_MAT.LOTE_VALIDADE_TRANSFERENCIA LVT JOIN "
    "KAPRO_MAT.LOTE_VALIDADE LV ON LV.ID_LOTE_VALIDADE = LVT.ID_LOTE_VALIDADE WHERE "
    "LVT.SEQUENCIAL_ITEM_ENTRADA = :I), 0) QUANTIDADE FROM DUAL";

namespace {

// A missing field reads as empty text, so comparisons with a code such as "S" or "R" simply fail.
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
  // A header without the TRANSFERENCIA field is treated as not being a transfer.
  return T(item, "UTILIZA_LOTE_VALIDADE") == "S" &&
         (transferencia == nullptr || transferencia->AsFloat() == 0) && situacao != "C" &&
         situacao != "R" && situacao != "O";
}

RecusaLote ChecaLote(const data::DataSet& lote, bool conferir, TDateTime agora) {
  if (conferir) {
    // The checks stop at the first refusal. The null tests come before the date comparison, which
    // needs a value to read.
    if (Nulo(lote, "QUANTIDADE") || lote.FieldByName("QUANTIDADE").AsFloat() == 0)
      return {"Quantidade do Lote não pode ser zero! ", 4};
    if (Nulo(lote, "DATA_VALIDADE")) return {"Data de Validade não pode ser nula! ", 5};
    if (Nulo(lote, "NUMERO_LOTE_FABRICA")) return {"Número do Lote não pode ser nulo! ", 6};
    // Date and time are compared together, so a lot that expires today at midnight is already
    // refused: 45000.0 is not greater than 45000.6, while 45001.0 passes.
    if (lote.FieldByName("DATA_VALIDADE").AsDateTime().Value <= agora.Value)
      return {"Data de Validade tem que ser maior que a Data Atual !", 5};
  }
  // Checked even when conferir is false, since a lot without its line would not be found by the
  // queries above that select by line.
  if (Nulo(lote, "SEQUENCIAL_ITEM_ENTRADA"))
    return {"Sequencial Item Entrada não pode ser nulo !", -1};
  return {};
}

double TotalLote(db::Connection& conn, double sequencialItemEntrada) {
  const Variant v = conn.SelectValue(kSqlTotalLote, {Variant(sequencialItemEntrada)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

int ComparaTotalLote(double total, double quantidade) {
  // Rounded to thousandths so that floating-point noise does not count as a difference: 0.1 + 0.2
  // and 0.3 both become 300. A total of 2.999 against 3 gives 2999 and 3000, so -1.
  const long long t = std::llround(total * 1000);
  const long long q = std::llround(quantidade * 1000);
  return t < q ? -1 : (t > q ? 1 : 0);
}

std::string SqlProdutosLote(db::Connection& conn, const Variant& material) {
  // The double join multiplies the material's products by those in its own unit with a box of 1. A
  // single such product gives 1 and stays selectable; three products, one of them in that unit,
  // give 3, and the products in the material's unit are then left out.
  const double naUnidade =
      conn.SelectValue(
              "SELECT COUNT(PR.SEQUENCIAL_PRODUTO) FROM KAPRO_MAT.MATERIAL M JOIN "
              "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL JOIN "
              "KAPRO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL WHERE "
              "M.CODIGO_MATERIAL = :M AND M.UNIDADE = P.CODIGO_UNIDADE_MEDIDA AND "
              "P.QUANTIDADE_CAIXA = 1",
              {material})
          .AsFloat();
  return std::string(
             "SELECT P.CODIGO_PRODUTO \"Código\", P.NOME \"Descrição\", U.DESCRICAO "
             "\"Unidade Medida\", P.SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO P LEFT JOIN "
             "KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA "
             "WHERE P.CODIGO_MATERIAL = :MATERIAL AND P.SEQUENCIAL_PRODUTO IS NOT NULL AND ") +
         (naUnidade > 1
              ? "NVL(P.CODIGO_UNIDADE_MEDIDA, ' ') <> NVL((SELECT M.UNIDADE FROM "
                "KAPRO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL), ' ') AND "
              : "") +
         "UPPER(P.NOME) LIKE :WordSearch ORDER BY P.NOME";
}

bool LotesSoValidade(const data::DataSet& nota) {
  return T(nota, "ORIGEM") == "R";
}

void ComandosLote(data::UpdateSQL& upd, const data::DataSet& nota) {
  ComandosTabela(upd, "KAPRO_MAT.LOTE_VALIDADE", "ID_LOTE_VALIDADE",
                 {"SEQUENCIAL_ITEM_ENTRADA", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "DATA_VALIDADE",
                  "NUMERO_LOTE_FABRICA", "DOCUMENTO", "REFERENCIA", "REFERENCIA2"});
  // Must follow ComandosTabela, whose update statement it replaces. With this origin an edited lot
  // changes its expiry date alone.
  if (LotesSoValidade(nota))
    upd.ModifySQL.SetText(
        "UPDATE KAPRO_MAT.LOTE_VALIDADE SET DATA_VALIDADE = :DATA_VALIDADE WHERE "
        "ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE");
}

std::string FechaLotes(db::Connection& conn, const data::DataSet& item) {
  const double sequencial = item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  const double quantidade = item.FieldByName("QUANTIDADE_UND").AsFloat();
  // Compared before the delete, so a refused line keeps its zero-quantity lots and the user can
  // still correct them. An empty result means the lots were accepted.
  if (ComparaTotalLote(TotalLote(conn, sequencial), quantidade) != 0)
    return "Quantidade da Nota divergente da Quantidade do Lote!";
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.LOTE_VALIDADE WHERE QUANTIDADE = 0 AND SEQUENCIAL_ITEM_ENTRADA = :I",
      {Variant(sequencial)});
  return {};
}

}  // namespace kapro::entrada
