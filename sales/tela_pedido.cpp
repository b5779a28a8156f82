/*
 * Helpers shared by the order screens: plain values from a Variant, yes or no settings read from
 * the database, a search dialog run from SQL, and the price query built from an order. They keep
 * no state between calls; the connection and the reader of the order come from the caller.
 */
#include "sales/tela_pedido.h"

#include "framework/forms/search_dialog.h"
#include "platform/db/connection.h"

namespace kapro::tela_pedido {

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato) {
  ui::GridColumn c;
  c.Name = nome;
  c.FieldName = campo;
  c.Caption = titulo;
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// Null or empty gives 0, so a test such as Num(x) == 1 is false for a missing row as well as for
// an empty field.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

bool ExigePedidoCompraXML(db::Connection& conn, const Variant& cliente) {
  return Num(conn.SelectValue(
             "SELECT EXIGE_INF_PEDIDO_COMPRA_XML FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
             {cliente})) == 1;
}

bool ExigeQuantidadeAuxiliar(db::Connection& conn, const std::string& calculoFaturamento,
                             const Variant& categoria) {
  // The category is queried only under METODO_M; any other method answers false without going to
  // the database.
  return calculoFaturamento == "METODO_M" &&
         Num(conn.SelectValue("SELECT INFORMAR_QTDE_AUX_MOV_ESTOQUE FROM "
                              "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                              {categoria})) == 1;
}

Variant Pesquisa(db::Connection& conn, QWidget* dono, const std::string& sql, int resultado,
                 int coluna, int operador, bool barra, const std::string& titulo) {
  TF_PesquisaGlobal5 pesquisa(&conn, dono);
  // Without a title the dialog keeps its own caption.
  if (!titulo.empty()) pesquisa.SetCaption(titulo);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  a.Style = barra ? pgWordSearch : pgSingle;
  return pesquisa.Open(a);
}

pedido::ConsultaPreco ConsultaPrecoPedido(const std::function<Variant(const char*)>& lePedido,
                                          const Variant& tabela, const Variant& produto,
                                          const Variant& linha, const Variant& quantidade,
                                          const Variant& item, const Variant& campanha) {
  // The values are matched by position to the fields of ConsultaPreco. All of them are Variants,
  // so two swapped entries would still compile and give a wrong price.
  return {tabela,
          produto,
          lePedido("CODIGO_EMPRESA"),
          lePedido("CODIGO_CLIENTE"),
          lePedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
          linha,
          lePedido("SEQUENCIAL_REGIAO_VENDA"),
          lePedido("CODIGO_REPRESENTANTE"),
          lePedido("ID_ESPECIE_COBRANCA"),
          lePedido("ID_SECAO_COMERCIAL"),
          quantidade,
          item,
          campanha,
          lePedido("DATA_EMISSAO")};
}

}  // namespace kapro::tela_pedido
