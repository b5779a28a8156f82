/*
 * Cuts quantities from order items, lists those cuts for a customer or an order, and then either
 * discards them or brings them back onto an order. The state lives in the ITEM_PEDIDO row itself:
 * CortaItem writes the cut columns, and LeCortes sorts rows into pending and discarded by the cut,
 * rescued and discard columns. DescartaCortes and RecuperaCortes take the item keys chosen by the
 * caller and pass them to SQL through KAPRO.CLAUSULA_IN under one shared key, kChaveCortes. A
 * cut's weight and units come from Corte, and its stock from Estoque, so the list and the recovery
 * count in the same way. Each writing function commits once, at its end.
 */
#include "sales/pedido_corte.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

namespace kapro::pedido {

// An unknown item gives back the result as constructed, because Sequencial and the rest are filled
// only after a row is found. The product is a LEFT JOIN, so an item whose product is not
// registered is still read, without a name. Quantities are in the item's own unit: weight when
// TIPO_UNIDADE is "P", units otherwise.
ItemCorte LeItemCorte(db::Connection& conn, const Variant& item) {
  auto st = conn.Prepare(
      "SELECT /*PRG #8959*/ I.CODIGO_PRODUTO, PR.NOME, NVL(I.QUANTIDADE, 0), "
      "NVL(I.VALOR_UNITARIO, 0), NVL(I.QUANTIDADE_ORIGINAL, 0), NVL(I.QUANTIDADE_CORTE, 0), "
      "I.TIPO_UNIDADE FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :ITEM");
  st->SetParam("ITEM", ValorChave(item));
  st->Execute();
  ItemCorte r;
  if (!st->Next()) return r;
  r.Sequencial = ValorChave(item);
  r.Codigo = st->Value(0).AsFloat();
  r.Nome = st->AsString(1);
  r.Quantidade = st->Value(2).AsFloat();
  r.ValorUnitario = st->Value(3).AsFloat();
  r.QuantidadeOriginal = st->Value(4).AsFloat();
  r.QuantidadeCortada = st->Value(5).AsFloat();
  r.PorPeso = st->AsString(6) == "P";
  return r;
}

// The quantity is in the item's own unit, the same one QUANTIDADE holds. The cut is added to
// earlier cuts of the item, while date, user and justification keep only the latest one.
// QUANTIDADE_RESGATADA goes back to 0, and the pending list compares that column with the cut
// quantity.
void CortaItem(db::Connection& conn, const Variant& item, double quantidade,
               const std::string& justificativa) {
  db::Transaction t(conn);
  const Variant chave = ValorChave(item);
  const double atual = conn.SelectValue(
                               "SELECT /*PRG #8959*/ NVL(QUANTIDADE, 0) FROM "
                               "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :ITEM",
                               {chave})
                           .AsFloat();
  // The remainder stops at zero, so the order never keeps a negative quantity. The clamp also
  // gives an exact 0.0 for the test that sets EXPEDIDO: cutting 4 of 10 leaves 6 with EXPEDIDO 0,
  // cutting 10 of 10 leaves 0 with EXPEDIDO 1.
  const double resta = std::max(atual - quantidade, 0.0);
  conn.ExecSQL(
      "UPDATE /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE, "
      "QUANTIDADE_RESGATADA = 0, DATA_CORTE = :DATA_CORTE, USUARIO_CORTE = :USUARIO, "
      "QUANTIDADE_CORTE = NVL(QUANTIDADE_CORTE, 0) + :CORTE, JUSTIFICATIVA_CORTE = "
      ":JUSTIFICATIVA, EXPEDIDO = :EXPEDIDO WHERE SEQUENCIAL_ITEM = :ITEM",
      {Variant(resta), Variant(DataServidor(conn)), Variant(UsuarioBanco(conn)),
       Variant(quantidade), Variant(justificativa), Variant(resta == 0 ? 1.0 : 0.0), chave});
  t.Commit();
}

namespace {

// The cuts of the customer's items (statement of both lists); `:SITUACAO` 0 the pending ones,
// 1 the discarded ones.
const char* const kCortes =
    "SELECT /*PRG #8959*/ I.SEQUENCIAL_ITEM, I.CODIGO_PRODUTO, PR.NOME, PR.UNIDADE_MEDIDA, "
    "P.NUMERO_PEDIDO, NVL(I.QUANTIDADE_CORTE, 0), I.TIPO_UNIDADE, NVL(I.PESO_MEDIO_ESTOQUE, 0), "
    "NVL(I.VALOR_UNITARIO, 0), I.DATA_CORTE, I.USUARIO_CORTE, I.JUSTIFICATIVA_CORTE, "
    "I.DATA_DESCARTE, I.USUARIO_DESCARTE, P.CODIGO_EMPRESA, PR.CODIGO_MATERIAL, "
    "PR.SEQUENCIAL_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO I "
    "INNER JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "WHERE (P.CODIGO_CLIENTE = :CODIGO_CLIENTE OR :CODIGO_CLIENTE = 0) "
    "AND (:LISTA_PEDIDOS = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) AND ((:SITUACAO = 0 "
    "AND I.DATA_DESCARTE IS NULL AND I.USUARIO_DESCARTE IS NULL AND NVL(I.QUANTIDADE_CORTE, 0) > 0 "
    "AND ABS(NVL(I.QUANTIDADE_CORTE, 0) - NVL(I.QUANTIDADE_RESGATADA, 0)) > 0) OR (:SITUACAO = 1 "
    "AND I.DATA_DESCARTE IS NOT NULL AND I.USUARIO_DESCARTE IS NOT NULL)) "
    "ORDER BY I.CODIGO_PRODUTO, CASE WHEN :SITUACAO = 0 THEN I.DATA_CORTE END, "
    "CASE WHEN :SITUACAO = 1 THEN I.DATA_DESCARTE END DESC";

// One cut as read from its item. Quantidade is a weight when PorPeso is true and a number of units
// otherwise, so callers go through Peso() and Unidades() instead of reading it directly. The
// Variant members keep the database nulls, such as the product columns of an item without a
// registered product.
struct Corte {
  Variant Item, Produto, Nome, UnidadeProduto, Pedido, DataCorte, UsuarioCorte, Justificativa,
      DataDescarte, UsuarioDescarte, Empresa, Material, SequencialProduto;
  double Quantidade = 0, PesoMedio = 0, ValorUnitario = 0;
  bool PorPeso = false;
  // The cut's weight and whole units (rounded up).
  double Peso() const {
    // Cuts in units become weight through the average weight, rounded to three decimals: 4 units
    // at 2.5 give 10. An average of 0 gives weight 0.
    return PorPeso ? Quantidade : std::round(Quantidade * PesoMedio * 1000) / 1000;
  }
  double Unidades() const {
    // Units are returned as stored; only weight needs converting.
    if (!PorPeso) return Quantidade;
    // Adding 0.499 before rounding lifts a fraction to the next unit but leaves an exact count
    // alone, which 0.5 would push up by one. For example, 10 kg at 3 kg each is 3.333, plus 0.499
    // is 3.832, giving 4; 12 kg is exactly 4, plus 0.499 still gives 4. Without an average weight
    // there is nothing to divide by and the result is 0.
    return PesoMedio > 0 ? std::round(Quantidade / PesoMedio + 0.499) : 0;
  }
};

// Runs kCortes for one state, 0 for pending or 1 for discarded, and reads the whole result before
// returning, so callers can run other queries for each cut. The order is used as a filter only
// when soPedido is true.
std::vector<Corte> Cortes(db::Connection& conn, const Variant& cliente, const Variant& pedido,
                          bool soPedido, int situacao) {
  auto st = conn.Prepare(kCortes);
  // The statement takes customer 0 as every customer, so a null or empty one lifts the filter
  // instead of matching nothing.
  st->SetParam("CODIGO_CLIENTE", ValorChave(cliente.IsNullOrEmpty() ? Variant(0.0) : cliente));
  st->SetParam("LISTA_PEDIDOS", Variant(soPedido ? 1 : 0));
  st->SetParam("SEQUENCIAL_PEDIDO", ValorChave(pedido));
  st->SetParam("SITUACAO", Variant(situacao));
  st->Execute();
  std::vector<Corte> r;
  while (st->Next()) {
    // Columns are read by position: the indexes below must follow the select list of kCortes, and
    // a column added in its middle shifts all those after it.
    Corte c;
    c.Item = st->Value(0);
    c.Produto = st->Value(1);
    c.Nome = st->Value(2);
    c.UnidadeProduto = st->Value(3);
    c.Pedido = st->Value(4);
    c.Quantidade = st->Value(5).AsFloat();
    c.PorPeso = st->AsString(6) == "P";
    c.PesoMedio = st->Value(7).AsFloat();
    c.ValorUnitario = st->Value(8).AsFloat();
    c.DataCorte = st->Value(9);
    c.UsuarioCorte = st->Value(10);
    c.Justificativa = st->Value(11);
    c.DataDescarte = st->Value(12);
    c.UsuarioDescarte = st->Value(13);
    c.Empresa = st->Value(14);
    c.Material = st->Value(15);
    c.SequencialProduto = st->Value(16);
    r.push_back(std::move(c));
  }
  return r;
}

// The stock row of the cut's product in the company of its order: units and weight.
std::optional<std::pair<double, double>> Estoque(db::Connection& conn, const Corte& c) {
  // The function is asked by company and material and may return several products, so the loop
  // below picks the row of the cut's own product.
  auto st = conn.Prepare(
      "SELECT /*PRG #8959*/ SEQUENCIAL_PRODUTO, QTDE_DISPONIVEL_PRODUCAO, "
      "PESO_DISPONIVEL_PRODUCAO FROM TABLE(KAPRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL("
      ":EMPRESA, 0, :MATERIAL, :HOJE))");
  st->SetParam("EMPRESA", c.Empresa);
  st->SetParam("MATERIAL", c.Material);
  st->SetParam("HOJE", Variant(DataServidor(conn)));
  st->Execute();
  while (st->Next()) {
    // A cut without a product sequence matches no row; the test comes first so that a null is not
    // compared as a number.
    if (!c.SequencialProduto.IsNullOrEmpty() &&
        st->Value(0).AsFloat() == c.SequencialProduto.AsFloat())
      return std::make_pair(st->Value(1).AsFloat(), st->Value(2).AsFloat());
  }
  // No row is different from a row with zero stock: LeCortes leaves such a cut out, and
  // RecuperaCortes counts it as 0 units.
  return std::nullopt;
}

// Rebuilds the table from nothing, so calling it again on a table already in use drops its old
// fields and rows. Text fields get 500 characters; the other types take no size.
void DefineCampos(data::MemTable& m,
                  const std::vector<std::pair<const char*, data::FieldType>>& c) {
  m.Close();
  m.FieldDefs.clear();
  for (const auto& [nome, tipo] : c)
    m.AddFieldDef(nome, tipo, tipo == data::FieldType::String ? 500 : 0);
  m.CreateDataSet();
}

}  // namespace

// Refills both tables from scratch and leaves each on its first row. The pending one carries stock
// and total value, the discarded one only the cut and who discarded it and when.
void LeCortes(db::Connection& conn, const Variant& cliente, const Variant& pedido, bool soPedido,
              data::MemTable& pendentes, data::MemTable& descartados) {
  using data::FieldType;
  const auto T = FieldType::String;
  const auto N = FieldType::Float;
  const auto D = FieldType::DateTime;
  DefineCampos(pendentes, {{"FLAG", N},
                           {"CODIGO_PRODUTO", N},
                           {"DESCRICAO_PRODUTO", T},
                           {"UNIDADE_MEDIDA_PRODUTO", T},
                           {"NUMERO_PEDIDO", N},
                           {"PESO_CORTE", N},
                           {"QTDE_CORTE", N},
                           {"CODIGO_UNIDADE_MEDIDO", T},
                           {"VALOR_UNITARIO", N},
                           {"VALOR_TOTAL_ITEM", N},
                           {"DISPONIVEL_CAIXA", N},
                           {"DISPONIVEL_PESO", N},
                           {"DATA_CORTE", D},
                           {"USUARIO_CORTE", T},
                           {"JUSTIFICATIVA_CORTE", T},
                           {"DATA_DESCARTE", D},
                           {"USUARIO_DESCARTE", T},
                           {"SEQUENCIAL_ITEM_PEDIDO", N}});
  for (const Corte& c : Cortes(conn, cliente, pedido, soPedido, 0)) {
    const auto estoque = Estoque(conn, c);
    // Pending cuts whose product has no stock row are not listed. The discarded list below does
    // not look at stock and keeps all its rows.
    if (!estoque) continue;
    // The product's unit of measure decides how the price applies, not the way the item was sold.
    // A cut of 10 kg at 3 kg each and price 5.00 is worth 50.00 for a product in "KG", and 4 units
    // or 20.00 for another or a null unit.
    const bool quilo = !c.UnidadeProduto.IsNullOrEmpty() && c.UnidadeProduto.AsString() == "KG";
    const double total =
        std::round((quilo ? c.Peso() : c.Unidades()) * c.ValorUnitario * 100) / 100;
    pendentes.Append();
    // Values are set by field name, so their order is free, but each name must be one defined
    // above.
    const std::pair<const char*, Variant> v[] = {
        {"FLAG", Variant(0.0)},
        {"CODIGO_PRODUTO", c.Produto},
        {"DESCRICAO_PRODUTO", c.Nome},
        {"UNIDADE_MEDIDA_PRODUTO", c.UnidadeProduto},
        {"NUMERO_PEDIDO", c.Pedido},
        {"PESO_CORTE", Variant(c.Peso())},
        {"QTDE_CORTE", Variant(c.Unidades())},
        {"CODIGO_UNIDADE_MEDIDO", Variant(std::string(c.PorPeso ? "KG" : "UN"))},
        {"VALOR_UNITARIO", Variant(c.ValorUnitario)},
        {"VALOR_TOTAL_ITEM", Variant(total)},
        {"DISPONIVEL_CAIXA", Variant(estoque->first)},
        {"DISPONIVEL_PESO", Variant(estoque->second)},
        {"DATA_CORTE", c.DataCorte},
        {"USUARIO_CORTE", c.UsuarioCorte},
        {"JUSTIFICATIVA_CORTE", c.Justificativa},
        {"DATA_DESCARTE", c.DataDescarte},
        {"USUARIO_DESCARTE", c.UsuarioDescarte},
        {"SEQUENCIAL_ITEM_PEDIDO", c.Item}};
    for (const auto& [campo, valor] : v) pendentes.FieldByName(campo).SetValue(valor);
    pendentes.Post();
  }
  pendentes.First();
  DefineCampos(descartados, {{"CODIGO_PRODUTO", N},
                             {"DESCRICAO_PRODUTO", T},
                             {"NUMERO_PEDIDO", N},
                             {"PESO_CORTE", N},
                             {"QTDE_CORTE", N},
                             {"CODIGO_UNIDADE_MEDIDO", T},
                             {"VALOR_UNITARIO", N},
                             {"DATA_DESCARTE", D},
                             {"USUARIO_DESCARTE", T},
                             {"SEQUENCIAL_ITEM_PEDIDO", N}});
  for (const Corte& c : Cortes(conn, cliente, pedido, soPedido, 1)) {
    descartados.Append();
    const std::pair<const char*, Variant> v[] = {
        {"CODIGO_PRODUTO", c.Produto},
        {"DESCRICAO_PRODUTO", c.Nome},
        {"NUMERO_PEDIDO", c.Pedido},
        {"PESO_CORTE", Variant(c.Peso())},
        {"QTDE_CORTE", Variant(c.Unidades())},
        {"CODIGO_UNIDADE_MEDIDO", Variant(std::string(c.PorPeso ? "KG" : "UN"))},
        {"VALOR_UNITARIO", Variant(c.ValorUnitario)},
        {"DATA_DESCARTE", c.DataDescarte},
        {"USUARIO_DESCARTE", c.UsuarioDescarte},
        {"SEQUENCIAL_ITEM_PEDIDO", c.Item}};
    for (const auto& [campo, valor] : v) descartados.FieldByName(campo).SetValue(valor);
    descartados.Post();
  }
  descartados.First();
}

// Marks the given items as discarded in one statement. Date and user are written together because
// the lists test both: a pending cut needs both null, a discarded one both filled. An empty list
// updates no item.
void DescartaCortes(db::Connection& conn, const std::vector<Variant>& itens) {
  db::Transaction t(conn);
  // The key list is cleared before it is filled, since the update takes every number found under
  // the key and leftovers would be discarded too.
  LimpaClausulaIn(conn, kChaveCortes);
  for (const Variant& i : itens) InsereClausulaIn(conn, kChaveCortes, ValorChave(i));
  conn.ExecSQL(
      "UPDATE /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO SET DATA_DESCARTE = :DATA, USUARIO_DESCARTE = "
      ":USUARIO WHERE SEQUENCIAL_ITEM IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
      ":CHAVE)",
      {Variant(DataServidor(conn)), Variant(UsuarioBanco(conn)), Variant(kChaveCortes)});
  t.Commit();
}

// Returns the cuts of the given items to the order `pedido`, each up to the units in stock. The
// quantity is added to that order's item of the same product or, when it has none, goes into a new
// item.
void RecuperaCortes(db::Connection& conn, const Variant& pedido,
                    const std::vector<Variant>& itens) {
  db::Transaction t(conn);
  LimpaClausulaIn(conn, kChaveCortes);
  for (const Variant& i : itens) InsereClausulaIn(conn, kChaveCortes, ValorChave(i));
  const Variant destino = ValorChave(pedido);
  std::vector<Variant> chaves;
  {
    auto st =
        conn.Prepare("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :CHAVE ORDER BY NUMERO");
    st->SetParam("CHAVE", Variant(kChaveCortes));
    st->Execute();
    while (st->Next()) chaves.push_back(ValorChave(st->Value(0)));
  }
  // The keys were copied to a vector and their statement released, so the queries and updates of
  // each item run with no cursor open on the key list.
  for (const Variant& chave : chaves) {
    auto st = conn.Prepare(
        "SELECT /*PRG #8959*/ I.SEQUENCIAL_ITEM, I.CODIGO_PRODUTO, PR.NOME, PR.UNIDADE_MEDIDA, "
        "P.NUMERO_PEDIDO, NVL(I.QUANTIDADE_CORTE, 0), I.TIPO_UNIDADE, "
        "NVL(I.PESO_MEDIO_ESTOQUE, 0), NVL(I.VALOR_UNITARIO, 0), I.MODO_EMBARQUE, "
        "I.VALOR_UNITARIO_TABELA, P.CODIGO_EMPRESA, PR.CODIGO_MATERIAL, PR.SEQUENCIAL_PRODUTO "
        "FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
        "I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
        "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :ITEM");
    st->SetParam("ITEM", chave);
    st->Execute();
    // A key without an item is passed over and the others go on.
    if (!st->Next()) continue;
    // Only the members that Estoque, Peso() and Unidades() need, plus the price and keys, are
    // filled here; name, unit and dates stay empty.
    Corte c;
    c.Item = st->Value(0);
    c.Produto = st->Value(1);
    c.Quantidade = st->Value(5).AsFloat();
    c.PorPeso = st->AsString(6) == "P";
    c.PesoMedio = st->Value(7).AsFloat();
    c.ValorUnitario = st->Value(8).AsFloat();
    // Corte has no place for these three, which a new item copies from the cut one.
    const Variant modo = st->Value(9), tabela = st->Value(10), tipo = st->Value(6);
    c.Empresa = st->Value(11);
    c.Material = st->Value(12);
    c.SequencialProduto = st->Value(13);
    st->Close();
    const auto estoque = Estoque(conn, c);
    const double unidades = estoque ? estoque->first : 0;
    // Stock is compared in units even for items sold by weight. A 10 kg cut at 3 kg each needs 4
    // units: with 4 or more in stock all 10 kg return, with 2 only 2 units or 6 kg do.
    const bool inteiro = unidades >= c.Unidades();
    const double resgatado = inteiro ? c.Unidades() : unidades;
    // Only what the stock covers comes back: the whole cut, or the rescued units (their weight
    // at the item's average weight).
    const double peso = inteiro ? c.Peso() : std::round(resgatado * c.PesoMedio * 1000) / 1000;
    // The quantity for a new item, in the unit of the cut item whose TIPO_UNIDADE it inherits. A
    // whole return uses the stored cut, so no rounding changes it.
    const double quantidade = inteiro ? c.Quantidade : (c.PorPeso ? peso : resgatado);
    // Added to the order's items of the product, by weight or by units as each is sold.
    const int64_t somados = conn.ExecSQL(
        "UPDATE /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = NVL(QUANTIDADE, 0) + CASE "
        "WHEN TIPO_UNIDADE = 'P' THEN :PESO ELSE :UNIDADES END, EXPEDIDO = CASE WHEN "
        "NVL(QUANTIDADE, 0) + CASE WHEN TIPO_UNIDADE = 'P' THEN :PESO ELSE :UNIDADES END = 0 "
        "THEN 1 ELSE 0 END WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND CODIGO_PRODUTO = :PRODUTO",
        {Variant(peso), Variant(resgatado), destino, c.Produto});
    // No row updated means the order does not have the product yet, so it gets an item with a
    // fresh key and the cut item's price, table price and shipping mode.
    if (somados == 0) {
      conn.ExecSQL(
          "INSERT INTO /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
          "CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE, "
          "VALOR_UNITARIO_TABELA, TIPO_UNIDADE) VALUES (:ITEM, :PEDIDO, :PRODUTO, "
          ":SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO, :MODO_EMBARQUE, :TABELA, :TIPO)",
          {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_ITEM_PEDIDO")), destino, c.Produto,
           c.SequencialProduto, Variant(quantidade), Variant(c.ValorUnitario), modo, tabela, tipo});
    }
    conn.ExecSQL(
        "UPDATE /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = :RESGATADO WHERE "
        "SEQUENCIAL_ITEM = :ITEM",
        {Variant(resgatado), chave});
  }
  t.Commit();
}

}  // namespace kapro::pedido
