/*
 * Turns one load list into invoices, holding the invoice being filled and its running weights in
 * memory. The constructor reads the load list and the order that supplies the defaults.
 * GeraCabecalho must come before GravaItem, because it sets nota_saida, the key the items are
 * stored under. PropoeItem fills an ItemNota that GravaItem checks again, stores and ties to free
 * boxes. GravaItem changes the weights in memory only, so the header row follows when
 * AtualizaTotais runs, which RemoveItem does by itself. Fecha taxes the current invoice, drops the
 * empty ones and compares invoices with orders.
 */
#include "billing/montagem/gera_nota_saida.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::montagem {

namespace {

// Null and empty read as 0, so a missing value and a stored zero look the same to the caller.
// Where the difference matters the Variant is tested first, as PropoeItem does with the list
// price.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The boxes of the load list's orders still free (not distributed, on no invoice item), in the
// database's order; `:FILTRO` narrows them to an order item or a product.
std::string SqlCaixasLivres(const char* filtro) {
  // `filtro` is pasted into the SQL text and brings its own placeholder, so the caller binds both
  // :R and the name it used. The fixed order by box id makes a capped selection take the lowest
  // ids first.
  return std::string(
             "SELECT L.ID_ITEM_PEDIDO_LOTE, NVL(L.PESO, 0), NVL(L.PESO_EMBALAGEM, 0) FROM "
             "KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM = "
             "L.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
             "I.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO = :R AND NVL(L.DISTRIBUIDO, 0) = 0 "
             "AND L.ID_ITEM_SAIDA_PRODUTO IS NULL AND ") +
         filtro + " ORDER BY L.ID_ITEM_PEDIDO_LOTE";
}

}  // namespace

// A load list that is not found raises nothing here: the company and carrier stay 0 and the list
// counts as an ordinary one.
GeracaoNotas::GeracaoNotas(db::Connection& conn, double romaneio)
    : conn_(conn), romaneio_(romaneio) {
  auto r = conn_.Prepare(
      "SELECT CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA, DISTRIBUIR FROM KAPRO_VEN.ROMANEIO "
      "WHERE SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  if (r->Next()) {
    empresa_ = Num(r->Value(0));
    transportadora_ = Num(r->Value(1));
    distribuir_ = RetiraEspacos(r->Value(2).AsString()) == "C";
  }
  r->Close();
  auto p = conn_.Prepare(
      "SELECT SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, NVL(VALOR_FRETE, 0) "
      "FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R ORDER BY ORDEM_CARREGAMENTO, "
      "SEQUENCIAL_PEDIDO");
  p->SetParam("R", Variant(romaneio));
  p->Execute();
  // A distribution load list stands on its last order, an ordinary one on its first.
  while (p->Next()) {
    // All four values are overwritten together, so customer, category and freight belong to the
    // same order. With orders 10, 11 and 12 in loading order, an ordinary list stops at 10 and a
    // distribution list ends on 12.
    pedido_ = Num(p->Value(0));
    clientePedido_ = p->Value(1);
    categoriaPedido_ = p->Value(2);
    fretePedido_ = Num(p->Value(3));
    if (!distribuir_) break;
  }
  p->Close();
}

std::string GeracaoNotas::FantasiaCliente(const std::string& codigo) {
  const std::string c = RetiraEspacos(codigo);
  if (c.empty() || c == "0") return "";
  return conn_
      .SelectValue("SELECT FANTASIA FROM KAPRO_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :C",
                   {Variant(c)})
      .AsString();
}

// Returning normally means the customer passed; both refusals are exceptions. The second check
// compares against pedido_, the default order picked by the constructor, and not against an order
// given by the caller.
void GeracaoNotas::ConfereCliente(double cliente) {
  auto h = conn_.Prepare(
      "SELECT TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :C ORDER BY "
      "DATA DESC, ID_HISTORICO_BLOQUEIO_CLIENTE DESC");
  h->SetParam("C", Variant(cliente));
  h->Execute();
  // Just the newest history row counts: a "B" followed by a later row of another type no longer
  // blocks. The id in the ordering settles rows of the same date, and a customer without history
  // is not blocked.
  const bool bloqueado = h->Next() && RetiraEspacos(h->Value(0).AsString()) == "B";
  h->Close();
  if (bloqueado) throw Exception("Não é possível realizar esta operação com um Cliente Bloqueado!");
  const Variant consulta = conn_.SelectValue(
      "SELECT CONSULTA_SINTEGRA_MARCHANT FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(empresa_)});
  // An empty parameter reads as 0 and makes the lookup optional; the value 1 alone requires it.
  if (Num(consulta) != 1) return;
  // The lookup is filed with the order's number in characters 39 to 46 of its note.
  auto a =
      conn_.Prepare("SELECT OBSERVACAO FROM KAPRO_FIN.ANEXO_CLIENTE WHERE CODIGO_CLIENTE = :C");
  a->SetParam("C", Variant(cliente));
  a->Execute();
  bool achou = false;
  while (!achou && a->Next()) {
    const std::string obs = a->Value(0).AsString();
    double numero = 0;
    // The length test comes first because substr throws when its start lies beyond the end of the
    // text. Comparing as numbers ignores leading zeros, so "00012345" matches order 12345. A note
    // whose slice is not a number is passed over and the search goes on.
    achou = obs.size() > 38 && TryStrToFloat(RetiraEspacos(obs.substr(38, 8)), numero) &&
            numero == pedido_;
  }
  a->Close();
  if (!achou) throw Exception("Cliente sem consulta no Sintegra para este Pedido!");
}

// Both dates are cut to the day, so the time of issue does not matter. The count covers the
// customer's invoices of any company and load list.
bool GeracaoNotas::ExisteNotaNoDia(double cliente, const Variant& emissao) {
  return Num(conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_CLIENTE = "
                               ":C AND TRUNC(DATA_EMISSAO) = TRUNC(:D)",
                               {Variant(cliente), emissao})) > 0;
}

// Two companies take part: the parameters of `empresaAtual` choose the way of numbering, while the
// number itself is counted for empresa_, the load list's company. Nothing is reserved here by this
// class, so the call belongs in the transaction that inserts the header, as in GeraCabecalho.
NumeroNota GeracaoNotas::ProximoNumero(double empresaAtual) {
  NumeroNota n;
  // With 1500 as the highest "NF" number this gives 1700, and with no such invoice 200. It
  // survives only when the electronic branch below is not taken, since both of its paths overwrite
  // it. TO_NUMBER raises a database error if a selected NOTA_SAIDA is not numeric.
  n.numero =
      Num(conn_.SelectValue("SELECT NVL(MAX(TO_NUMBER(NOTA_SAIDA)), 0) FROM KAPRO_MAT.NOTA_SAIDA "
                            "WHERE CODIGO_EMPRESA = :E AND ESPECIE = 'NF'",
                            {Variant(empresa_)})) +
      200;
  double utilizaNfe = 0, ambiente = 0;
  {
    auto p = conn_.Prepare(
        "SELECT /*PRG#4492*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE FROM KAPRO_VEN.PARAMETROS "
        "WHERE CODIGO_EMPRESA = :E");
    p->SetParam("E", Variant(empresaAtual));
    p->Execute();
    if (p->Next()) {
      utilizaNfe = Num(p->Value(0));
      ambiente = Num(p->Value(1));
    }
    p->Close();
  }
  // Both parameters must be 1. Any other pair, or a company without a parameter row, falls through
  // to the "NF" numbering at the end.
  if (utilizaNfe == 1 && ambiente == 1) {
    auto c = conn_.Prepare(
        "SELECT /*PRG #4486*/ C.GERA_DOC_SEM_VALIDADE_FISCAL, C.SERIE, C.ESPECIE FROM "
        "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
        "P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO = :R ORDER BY "
        "P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO");
    c->SetParam("R", Variant(romaneio_));
    c->Execute();
    Variant semValidade, serie, especie;
    // The category comes from the first order in loading order, for distribution lists too, so it
    // can belong to another order than pedido_.
    if (c->Next()) {
      semValidade = c->Value(0);
      serie = c->Value(1);
      especie = c->Value(2);
    }
    c->Close();
    if (Num(semValidade) == 1) {
      n.especie = especie.AsString();
      n.serie = serie.AsString();
      // Numbering runs separately per company, species and series: a highest number of 41 gives
      // 42, and a series with no invoices starts at 1.
      n.numero = Num(conn_.SelectValue(
                     "SELECT NVL(MAX(TO_NUMBER(NOTA_SAIDA)), 0) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                     "CODIGO_EMPRESA = :E AND ESPECIE = :ES AND SERIE = :S",
                     {Variant(empresa_), especie, serie})) +
                 1;
    } else {
      // Here the number comes from the database function instead of a MAX over the invoices, and
      // species and series come from the parameters of the load list's company.
      n.numero =
          Num(conn_.SelectValue("SELECT /*PRG #4486*/ KAPRO_MAT.GERAR_NUMERO_NFE(:E, 'NS') "
                                "FROM DUAL",
                                {Variant(empresa_)}));
      auto p = conn_.Prepare(
          "SELECT ESPECIE, SERIE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E");
      p->SetParam("E", Variant(empresa_));
      p->Execute();
      if (p->Next()) {
        n.especie = p->Value(0).AsString();
        n.serie = p->Value(1).AsString();
      }
      p->Close();
    }
    return n;
  }
  n.especie = "NF";
  // A setting that is empty or zero gives series "U"; any other number gives "-".
  n.serie = Num(LeConfiguracao(conn_, "CONTROLA_FORMULARIO")) == 0 ? "U" : "-";
  return n;
}

// The row starts with zero totals and weights, which AtualizaTotais fills in later from the items
// and the running weights. Those weights are public fields and are not reset here.
NumeroNota GeracaoNotas::GeraCabecalho(double empresaAtual, double cliente, double categoria,
                                       const Variant& emissao, const Variant& saida,
                                       const Variant& especieVolumes, const Variant& marca) {
  // The number is drawn in the transaction that stores it: two desks queue on the write, and a
  // save that fails gives its number back.
  db::Transaction tx(conn_);
  const NumeroNota n = ProximoNumero(empresaAtual);
  const double nota = ProximoSequencial(conn_, "kapro_mat.sq_nota_saida");
  // The values are listed in the order their placeholders appear in the text, so `saida` stands
  // before `emissao`, the reverse of the parameter list. The number is stored as text without
  // decimals, and a carrier of 0 becomes null.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
      "CODIGO_EMPRESA, ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, "
      "QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, MARCA, SITUACAO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, "
      "PESO_LIQUIDO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, "
      "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (:N, :NUM, :P, :E, :ES, :S, TRUNC(:SAI), TRUNC(:EMI), "
      "0, 0, 0, :EV, :M, 'G', :R, 0, 0, :C, :T, 'C', 0, :CAT)",
      {Variant(nota), Variant(FormatFloat("0", n.numero)), Variant(pedido_), Variant(empresa_),
       Variant(n.especie), Variant(n.serie), saida, emissao, especieVolumes, marca,
       Variant(romaneio_), Variant(cliente),
       transportadora_ > 0 ? Variant(transportadora_) : Variant(), Variant(categoria)});
  tx.Commit();
  // Set after the commit, so a failed insert leaves the object on the invoice it had before.
  nota_saida = nota;
  return n;
}

// Sums over all invoices of the load list, not just the one being filled, so a product split
// between invoices draws on one common balance.
double GeracaoNotas::QuantidadeNasNotas(double produto) {
  return Num(conn_.SelectValue(
      "SELECT NVL(SUM(I.QUANTIDADE), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
      "KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE "
      "N.SEQUENCIAL_ROMANEIO = :R AND I.SEQUENCIAL_PRODUTO = :P",
      {Variant(romaneio_), Variant(produto)}));
}

// A distribution list sums the product over its orders and returns order item, price and discount
// as 0, so its price stays 0 unless the price list below supplies one. An ordinary list takes
// these values from an order item. Nothing is written here; a code with no matching row raises an
// exception.
ItemNota GeracaoNotas::PropoeItem(const std::string& codigo, bool utilizaPauta) {
  const std::string sql =
      distribuir_
          ? "SELECT PR.SEQUENCIAL_PRODUTO, 0, PR.CODIGO_UNIDADE_MEDIDA, "
            "SUM(NVL(I.QUANTIDADE_EXPEDIDO, 0)), 0, 0, PR.NOME FROM KAPRO_VEN.PEDIDO P JOIN "
            "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO JOIN "
            "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE "
            "P.SEQUENCIAL_ROMANEIO = :R AND I.CODIGO_PRODUTO = :C GROUP BY PR.SEQUENCIAL_PRODUTO, "
            "PR.CODIGO_UNIDADE_MEDIDA, PR.NOME"
          // An order item is found through its weighed boxes.
          : "SELECT PR.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_ITEM, PR.CODIGO_UNIDADE_MEDIDA, "
            "NVL(I.QUANTIDADE_FATURAR, 0), NVL(I.VALOR_UNITARIO, 0), NVL(I.DESCONTO, 0), PR.NOME "
            "FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = "
            "P.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
            "WHERE P.SEQUENCIAL_ROMANEIO = :R AND I.CODIGO_PRODUTO = :C AND EXISTS (SELECT 1 FROM "
            "KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM) "
            "ORDER BY PR.NOME, I.SEQUENCIAL_ITEM";
  auto q = conn_.Prepare(sql);
  q->SetParam("R", Variant(romaneio_));
  q->SetParam("C", Variant(RetiraEspacos(codigo)));
  q->Execute();
  if (!q->Next()) {
    q->Close();
    throw Exception("Este produto não pertence a este pedido! ");
  }
  ItemNota it;
  it.codigoProduto = RetiraEspacos(codigo);
  it.sequencialProduto = Num(q->Value(0));
  it.sequencialItemPedido = Num(q->Value(1));
  // This letter decides the pricing base in AtualizaTotais: "P" multiplies the price by the net
  // weight, "U" by the quantity. Units other than "KG" are priced by quantity.
  it.tipoUnidade = RetiraEspacos(q->Value(2).AsString()) == "KG" ? "P" : "U";
  it.disponivel = Num(q->Value(3));
  it.valorUnitario = Num(q->Value(4));
  it.desconto = Num(q->Value(5));
  it.descricao = q->Value(6).AsString();
  q->Close();
  // With 100 on the load list and 30 already on its invoices, 70 is proposed. `disponivel` keeps
  // the full 100, because GravaItem subtracts the invoiced quantity again when saving.
  it.quantidade = it.disponivel - QuantidadeNasNotas(it.sequencialProduto);
  const Variant tabela = LeConfiguracao(conn_, "TABELA_PAUTA");
  if (utilizaPauta && Num(tabela) != 0) {
    const Variant pauta = conn_.SelectValue(
        "SELECT IP.PRECO_TABELA FROM KAPRO_VEN.ITEM_PRECO IP JOIN KAPRO_VEN.TABELA_PRECO TP ON "
        "TP.SEQUENCIAL_TABELA_PRECO = IP.SEQUENCIAL_TABELA_PRECO JOIN KAPRO_VEN.PRODUTO PR ON "
        "PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO WHERE TP.NUMERO_TABELA = :T AND "
        "PR.CODIGO_PRODUTO = :C",
        {Variant(FormatFloat("0", Num(tabela))), Variant(it.codigoProduto)});
    // A product absent from the price list keeps the price read above.
    if (!pauta.IsNullOrEmpty()) it.valorUnitario = Num(pauta);
  }
  return it;
}

// Each box counts as one unit against `limite`, whatever its weight. A limit of 2.5 takes three
// boxes, because the count is tested before each fetch (0, 1 and 2 are below 2.5); zero or less
// takes none. When fewer boxes are free, the shorter list comes back without an error.
GeracaoNotas::Caixas GeracaoNotas::CaixasDoProduto(double produto, double limite) {
  Caixas c;
  auto q = conn_.Prepare(SqlCaixasLivres("L.SEQUENCIAL_PRODUTO = :P"));
  q->SetParam("R", Variant(romaneio_));
  q->SetParam("P", Variant(produto));
  q->Execute();
  while (static_cast<double>(c.ids.size()) < limite && q->Next()) {
    c.ids.push_back(q->Value(0));
    c.bruto += Num(q->Value(1));
    c.embalagem += Num(q->Value(2));
  }
  q->Close();
  return c;
}

// Tries the sources in a fixed order: components, then the product's or order item's own boxes,
// then substitutes if those weigh nothing. It only selects; the boxes stay free until GravaItem
// marks them.
GeracaoNotas::Caixas GeracaoNotas::CaixasDoItem(const ItemNota& item) {
  auto soma = [](Caixas& total, const Caixas& c) {
    total.bruto += c.bruto;
    total.embalagem += c.embalagem;
    total.ids.insert(total.ids.end(), c.ids.begin(), c.ids.end());
  };
  Caixas total;
  // A product made of components takes its components' boxes, each as many as the item's
  // quantity times the component's.
  auto comp = conn_.Prepare(
      "SELECT C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE FROM KAPRO_VEN.COMPOSICAO C JOIN "
      "KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO WHERE "
      "C.SEQUENCIAL_PRODUTO = :P AND NVL(PR.ROMANEIO_COMPOSICAO, 0) = 1");
  comp->SetParam("P", Variant(item.sequencialProduto));
  comp->Execute();
  std::vector<std::pair<double, double>> componentes;
  while (comp->Next()) componentes.emplace_back(Num(comp->Value(0)), Num(comp->Value(1)));
  comp->Close();
  // This path returns whatever the components gave, even a zero weight, so substitutes are not
  // considered for composed products.
  if (!componentes.empty()) {
    for (const auto& [filho, qtd] : componentes)
      soma(total, CaixasDoProduto(filho, item.quantidade * qtd));
    return total;
  }
  // A distribution item has no order item (its id is 0), so its boxes are found by product across
  // the orders; an ordinary item stays within its own order item.
  if (distribuir_) {
    total = CaixasDoProduto(item.sequencialProduto, item.quantidade);
  } else {
    auto q = conn_.Prepare(SqlCaixasLivres("L.SEQUENCIAL_ITEM_PEDIDO = :I"));
    q->SetParam("R", Variant(romaneio_));
    q->SetParam("I", Variant(item.sequencialItemPedido));
    q->Execute();
    while (static_cast<double>(total.ids.size()) < item.quantidade && q->Next()) {
      total.ids.push_back(q->Value(0));
      total.bruto += Num(q->Value(1));
      total.embalagem += Num(q->Value(2));
    }
    q->Close();
  }
  // Also zero when no box was found at all. Weightless boxes already collected stay in `total` and
  // are marked along with the substitutes' boxes.
  if (total.bruto != 0) return total;
  // Boxes weighing nothing: the substitutes' boxes.
  auto s = conn_.Prepare(
      "SELECT PRODUTO_SUBSTITUIDO FROM KAPRO_VEN.GRUPO_PRODUTO WHERE SEQUENCIAL_PRODUTO = :P "
      "ORDER BY ID_GRUPO_PRODUTO");
  s->SetParam("P", Variant(item.sequencialProduto));
  s->Execute();
  std::vector<double> substitutos;
  while (s->Next()) substitutos.push_back(Num(s->Value(0)));
  s->Close();
  for (double p : substitutos) soma(total, CaixasDoProduto(p, item.quantidade));
  return total;
}

// Everything that can refuse the item runs before the transaction opens, so a refusal leaves no
// writes behind. Needs nota_saida from GeraCabecalho.
double GeracaoNotas::GravaItem(const ItemNota& item, double cliente, double categoria) {
  const Caixas caixas = CaixasDoItem(item);
  // The invoiced quantity is read afresh, since the user may have changed the proposal or other
  // items may have been saved since. With 100 available and 80 invoiced the balance is 20: a
  // quantity of 20 passes and 25 is refused.
  const double saldo = item.disponivel - QuantidadeNasNotas(item.sequencialProduto);
  if (item.quantidade > saldo)
    throw Exception("Quantidade maior que a existente no pedido!  O Saldo Atual o este produto é " +
                    FormatFloat("0.###", saldo));
  const Variant pauta = conn_.SelectValue(
      "SELECT MAX(IP.PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO IP JOIN KAPRO.CONFIG_KAPRO CK ON "
      "CK.TABELA_PAUTA = IP.SEQUENCIAL_TABELA_PRECO WHERE IP.SEQUENCIAL_PRODUTO = :P AND "
      "IP.PRECO_TABELA > 0",
      {Variant(item.sequencialProduto)});
  auto g = conn_.Prepare(
      "SELECT IG.CODIGO_SITUACAO_TRIBUTARIA, IG.CODIGO_NATUREZA_OPERACAO FROM "
      "KAPRO_VEN.ITEM_GRUPO_ICMS IG JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_GRUPO_ICMS = "
      "IG.SEQUENCIAL_GRUPO_ICMS WHERE PR.SEQUENCIAL_PRODUTO = :P AND "
      "IG.SEQUENCIAL_CATEGORIA_PEDIDO = :CAT AND IG.DESTINO = (SELECT E.CODIGO_REGIAO_UF FROM "
      "KAPRO_MAT.ESTADO E JOIN KAPRO_FIN.CLIENTE C ON C.UF = E.UF WHERE C.CODIGO_CLIENTE = :CLI)");
  g->SetParam("P", Variant(item.sequencialProduto));
  g->SetParam("CAT", Variant(categoria));
  g->SetParam("CLI", Variant(cliente));
  g->Execute();
  // The tax row has to match the product's ICMS group, the invoice category and the region of the
  // customer's state together. Without one the item cannot be saved.
  if (!g->Next()) {
    g->Close();
    throw Exception(
        "Não existe Item Grupo ICMS cadastrado para o produto e categoria informada ! ");
  }
  std::string cst = RetiraEspacos(g->Value(0).AsString());
  const Variant natureza = g->Value(1);
  g->Close();
  // An existing tax row with a blank situation code is accepted and gets this default, unlike a
  // missing row.
  if (cst.empty()) cst = "040";
  db::Transaction tx(conn_);
  const double id = ProximoSequencial(conn_, "kapro_ven.sq_item_saida_produto");
  // PESO is the net weight: boxes of 52 gross with 2 of packaging store 50. A product without a
  // positive list price stores 0 as its pauta value.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, "
      "VALOR_UNITARIO_PAUTA, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO) VALUES (:I, "
      ":N, :P, :Q, :V, :T, :D, :PESO, :PAUTA, :CST, :NAT)",
      {Variant(id), Variant(nota_saida), Variant(item.sequencialProduto), Variant(item.quantidade),
       Variant(item.valorUnitario), Variant(item.tipoUnidade), Variant(item.desconto),
       Variant(caixas.bruto - caixas.embalagem), Variant(Num(pauta)), Variant(cst), natureza});
  // Every box whose weight went into the item is the item's.
  for (const Variant& caixa : caixas.ids)
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 1, ID_ITEM_SAIDA_PRODUTO = :I WHERE "
        "ID_ITEM_PEDIDO_LOTE = :L",
        {Variant(id), caixa});
  tx.Commit();
  // Added after the commit, so a failed save leaves the running weights unchanged. The header row
  // still holds the old weights until AtualizaTotais is called.
  peso_liquido += caixas.bruto - caixas.embalagem;
  peso_bruto += caixas.bruto;
  return id;
}

// The order of steps matters: weights are read while the boxes still point to the item, the boxes
// are then released, and the item row is deleted last.
void GeracaoNotas::RemoveItem(double item) {
  db::Transaction tx(conn_);
  // The item's boxes carried its weights into the header: they leave with it.
  auto pesos = conn_.Prepare(
      "SELECT NVL(SUM(PESO), 0), NVL(SUM(PESO - NVL(PESO_EMBALAGEM, 0)), 0) FROM "
      "KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO = :I AND DISTRIBUIDO = 1");
  pesos->SetParam("I", Variant(item));
  pesos->Execute();
  pesos->Next();  // an aggregate: always one row
  const double bruto = Num(pesos->Value(0)), liquido = Num(pesos->Value(1));
  pesos->Close();
  // Both columns are cleared because SqlCaixasLivres tests both; a box with either still set would
  // not be offered again.
  conn_.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL WHERE "
      "ID_ITEM_SAIDA_PRODUTO = :I AND DISTRIBUIDO = 1",
      {Variant(item)});
  conn_.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA = :I",
                {Variant(item)});
  // Subtracted before AtualizaTotais, which writes these fields to the header inside the same
  // transaction.
  peso_bruto -= bruto;
  peso_liquido -= liquido;
  try {
    AtualizaTotais();
    tx.Commit();
  } catch (...) {
    // The header was not committed, so the memory copy goes back to matching it before the error
    // travels on.
    peso_bruto += bruto;
    peso_liquido += liquido;
    throw;
  }
}

void GeracaoNotas::AtualizaTotais() {
  // Each item is rounded to cents before summing, so the total equals the sum of the rounded
  // lines. Ten units at 20.00 with 5 percent discount give 10 * (20 - 1) = 190.00; an item by
  // weight uses PESO in place of the quantity.
  const double produtos = Num(conn_.SelectValue(
      "SELECT NVL(SUM(ROUND(CASE WHEN TIPO_UNIDADE_MEDIDA = 'U' THEN QUANTIDADE ELSE PESO END * "
      "(VALOR_UNITARIO - VALOR_UNITARIO * NVL(DESCONTO, 0) / 100), 2)), 0) FROM "
      "KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(nota_saida)}));
  const double descontos = Num(conn_.SelectValue(
      "SELECT NVL(SUM(VALOR), 0) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA = "
      ":N",
      {Variant(nota_saida)}));
  // Products of 190, invoice discounts of 10 and freight of 15 give a total of 195, while
  // TOTAL_PRODUTOS stays 190. The freight is that of the constructor's default order.
  conn_.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_TOTAL = :T, TOTAL_PRODUTOS = :P, PESO_LIQUIDO = :L, "
      "PESO_BRUTO = :B WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(produtos - descontos + fretePedido_), Variant(produtos), Variant(peso_liquido),
       Variant(peso_bruto), Variant(nota_saida)});
}

// Does nothing while no header has been created, which lets Fecha call it unconditionally.
void GeracaoNotas::Tributa() {
  if (nota_saida > 0)
    conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {Variant(nota_saida)});
}

FechamentoNotas GeracaoNotas::Fecha() {
  Tributa();
  // Runs before the counts below, so an invoice left without items does not count as one.
  conn_.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R AND NOT EXISTS (SELECT 1 "
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
      "KAPRO_MAT.NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA)",
      {Variant(romaneio_)});
  const double notas = Num(
      conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
                        {Variant(romaneio_)}));
  const double pedidos =
      Num(conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
                            {Variant(romaneio_)}));
  // With no invoice left the billing of the load list is undone in the database, and this holds
  // even when the list has no orders.
  if (notas == 0) {
    db::Transaction tx(conn_);
    conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:R); END;",
                  {Variant(romaneio_)});
    tx.Commit();
    return FechamentoNotas::Desfeito;
  }
  // Three orders with two invoices end as Recusado, and the two invoices stay in place; three or
  // more invoices end as Fechado.
  return notas < pedidos ? FechamentoNotas::Recusado : FechamentoNotas::Fechado;
}

}  // namespace kapro::montagem
