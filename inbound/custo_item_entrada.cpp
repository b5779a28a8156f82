// The item's values and average cost: merchandise value, total, the unit price a typed value
// stands for, and the cost along the chain of complementary invoices.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/item_entrada.h"
#include "platform/data/query.h"

namespace kapro::entrada {

namespace {

double N(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

void Poe(data::DataSet& d, const char* c, double v) {
  d.FieldByName(c).SetAsFloat(v);
}

// The invoice that complements `nota` (Q_NF_Complementar) or that `nota` complements
// (Q_NF_Origem): same company and party, the customer on a return, else the supplier; 0 when
// none.
double NotaDaCadeia(db::Connection& conn, double nota, bool complemento) {
  const std::string liga =
      complemento ? "TO_CHAR(X.NOTA_COMPLEMENTO) = N.NOTA_ENTRADA AND NVL(X.SERIE_COMPLEMENTO, "
                    "' ') = NVL(N.SERIE, ' ')"
                  : "X.NOTA_ENTRADA = TO_CHAR(N.NOTA_COMPLEMENTO) AND NVL(X.SERIE, ' ') = "
                    "NVL(N.SERIE_COMPLEMENTO, ' ')";
  const Variant n = conn.SelectValue(
      "SELECT /*PRG #1757*/ MIN(X.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N LEFT "
      "JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
      "N.SEQUENCIAL_CATEGORIA_ENTRADA JOIN KAPRO_MAT.NOTA_ENTRADA X ON " +
          liga +
          " AND X.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND ((NVL(C.DEVOLUCAO, 0) <> 0 AND "
          "X.CODIGO_CLIENTE = N.CODIGO_CLIENTE) OR (NVL(C.DEVOLUCAO, 0) = 0 AND "
          "X.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR)) WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N AND "
          "X.SEQUENCIAL_NOTA_ENTRADA <> N.SEQUENCIAL_NOTA_ENTRADA",
      {Variant(nota)});
  return n.IsNullOrEmpty() ? 0 : n.AsFloat();
}

double CustoMedioDaCadeia(db::Connection& conn, const data::DataSet& item,
                          const data::DataSet& nota) {
  const double atual = N(nota, "SEQUENCIAL_NOTA_ENTRADA");
  // Forward to the latest complement; a chain that loops ends where it repeats.
  std::vector<double> cadeia{atual};
  if (atual != 0)
    for (double n = NotaDaCadeia(conn, atual, true);
         n != 0 && std::find(cadeia.begin(), cadeia.end(), n) == cadeia.end();
         n = NotaDaCadeia(conn, n, true))
      cadeia.push_back(n);
  // Back to the first invoice, each one's item of the material added to the total.
  double total = 0, quantidade = 0;
  std::vector<double> somadas;
  double n = cadeia.back();
  while (std::find(somadas.begin(), somadas.end(), n) == somadas.end()) {
    somadas.push_back(n);
    if (n == atual) {
      total = fiscal::Redonda(
          total + CustoDoItem(conn, item, N(nota, "TOTAL_PRODUTOS"), N(nota, "DESCONTOS")), 2);
      quantidade = N(item, "QUANTIDADE_UND");
    } else {
      data::Query outro(&conn);
      outro.SQL.SetText(
          "SELECT /*PRG #1757*/ I.*, N.TOTAL_PRODUTOS TOTAL_PRODUTOS_NOTA, N.DESCONTOS "
          "DESCONTOS_NOTA FROM KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
          "N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA WHERE "
          "I.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND I.CODIGO_MATERIAL = :MATERIAL ORDER BY "
          "I.SEQUENCIAL_ITEM_ENTRADA");
      outro.ParamByName("NOTA").SetAsFloat(n);
      outro.ParamByName("MATERIAL").SetAsFloat(N(item, "CODIGO_MATERIAL"));
      outro.Open();
      if (!outro.IsEmpty()) {
        total = fiscal::Redonda(total + CustoDoItem(conn, outro, N(outro, "TOTAL_PRODUTOS_NOTA"),
                                                    N(outro, "DESCONTOS_NOTA")),
                                2);
        quantidade = N(outro, "QUANTIDADE_UND");
      }
    }
    if (n == 0) break;
    n = NotaDaCadeia(conn, n, false);
    if (n == 0) break;
  }
  return fiscal::CustoMedioUnitario(total, quantidade);
}

}  // namespace

void RecalculaCusto(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  Poe(item, "VALOR_TOTAL",
      N(item, "VALOR_MERCADORIA") + N(item, "VALOR_IPI") + N(item, "VALOR_ICMS_ST"));
  Poe(item, "VALOR_UNITARIO", CustoMedioDaCadeia(conn, item, nota));
}

std::string RecalculaValores(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  std::string recusa;
  const fiscal::MercadoriaItem m =
      fiscal::ValorTotalItem(N(item, "QUANTIDADE_CONVERSAO"), N(item, "VALOR_UNITARIO_ITEM"),
                             N(item, "PERCENTUAL_DESCONTO_ITEM"), N(item, "VALOR_DESCONTO_ITEM"));
  if (m.DescontoRecusado) {
    Poe(item, "VALOR_DESCONTO_ITEM", 0);
    recusa = "O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços.";
  }
  if (m.ValorMercadoria) Poe(item, "VALOR_MERCADORIA", *m.ValorMercadoria);
  RecalculaCusto(conn, item, nota);
  return recusa;
}

void UnitarioDaMercadoria(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  const Variant estoque = conn.SelectValue(
      "SELECT NVL(ATUALIZA_ESTOQUE_ENTRADA, 'S') FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
      {Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"))});
  if (estoque.IsNullOrEmpty() || estoque.AsString() != "S") return;
  if (const std::optional<double> unitario = fiscal::ValorUnitarioItem(
          N(item, "VALOR_MERCADORIA"), N(item, "VALOR_UNITARIO_ITEM"),
          N(item, "PERCENTUAL_DESCONTO_ITEM"), N(item, "VALOR_DESCONTO_ITEM"),
          N(item, "QUANTIDADE_CONVERSAO")))
    Poe(item, "VALOR_UNITARIO_ITEM", *unitario);
}

}  // namespace kapro::entrada
