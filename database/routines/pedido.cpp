// The sales order's routines: the value of an item, the price list of a product for an order,
// the quantity factor, the validation that closing asks, the customer's credit and the due
// dates an order's titles would get.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

const db::FieldType kNumero = db::FieldType::Float;

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// SQL's ROUND: half away from zero.
double Arredonda(double v, int casas) {
  const double escala = std::pow(10.0, casas);
  return std::round(v * escala) / escala;
}

// The value of one item (14 arguments, see docs/routines.md): what the item weighs or counts
// times its unit price. A shipped item counts what was shipped; a unit item of a product sold
// by the kilo counts its units times the average weight. Rounded to the last argument's
// decimals, or to 3 when a country-5860 company prices in its foreign currency.
Variant CalcularValorTotal(db::RoutineCall& c) {
  const bool expedido = Numero(c.Arg(0)) == 1;
  const std::string tipo = Texto(c.Arg(1));
  const bool unidade = tipo == "U" || tipo == "UN";
  const double quantidadePeso = Numero(c.Arg(2));
  const double unitario = Numero(c.Arg(3));
  const double quantidadeExpedido = Numero(c.Arg(4));
  const double quantidade = Numero(c.Arg(5));
  const std::string unidadeProduto = !c.Arg(7).IsNullOrEmpty() ? Texto(c.Arg(7)) : Texto(c.Arg(8));
  const double pesoMedio = !c.Arg(6).IsNullOrEmpty() ? Numero(c.Arg(6)) : Numero(c.Arg(9));
  const bool porQuilo = unidade && unidadeProduto == "KG";
  double base;
  if (expedido) {
    if (porQuilo)
      base = quantidadePeso != 0 ? quantidadePeso : quantidade * pesoMedio;
    else if (unidade)
      base = quantidadeExpedido != 0 ? quantidadeExpedido : quantidade;
    else
      base = quantidadePeso != 0 ? quantidadePeso : quantidade;
  } else {
    base = porQuilo ? quantidade * pesoMedio : quantidade;
  }
  int casas = c.Arg(13).IsNullOrEmpty() ? 2 : static_cast<int>(Numero(c.Arg(13)));
  if (Numero(c.Arg(10)) == 5860 && Numero(c.Arg(11)) != 0 && Numero(c.Arg(11)) == Numero(c.Arg(12)))
    casas = 3;
  return Variant(Arredonda(base * unitario, casas));
}

// The quantity of the price list for a quantity sold: times the product's factor on the
// table, unchanged without one.
Variant CalculaFator(db::RoutineCall& c) {
  const Variant fator = c.Conn.SelectValue(
      "SELECT FATOR_QUANTIDADE FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T "
      "AND SEQUENCIAL_PRODUTO = :P AND FATOR_QUANTIDADE IS NOT NULL",
      {c.Arg(0), c.Arg(1)});
  return Variant(Numero(c.Arg(2)) * (fator.IsNullOrEmpty() ? 1.0 : fator.AsFloat()));
}

// The product's price row on a table for the payment condition: the row of that condition,
// else the one without condition.
const char* const kItemPreco =
    "SELECT VENDA_LIBERADA, PRECO_TABELA, PRECO_MINIMO, PRECO_MAXIMO, PRECO_PROMOCAO, "
    "PRECO_ACORDO, PRECO_FIFO, PESO_MINIMO_NEGOCIADO FROM KAPRO_VEN.ITEM_PRECO "
    "WHERE SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P "
    "AND (SEQUENCIAL_CONDICAO_PAGAMENTO = :C OR SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL) "
    "ORDER BY CASE WHEN SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL THEN 1 ELSE 0 END";

// PPL_TABELA_PRECO: one row for the product of an order (arguments: table, product, company,
// customer, condition, date, line, region, representative, charge kind, section, weight,
// forecast quantity, item, FIFO campaign). A product missing from the table is not released
// (VENDA_LIBERADA 0, prices 0). A table with a base table names the base's price as PRECO_BASE
// and leaves SEQUENCIAL_PRODUTO_BASE null when the base lacks the product. PRECO_LIBERADO is the
// price of the newest release (KAPRO_VEN.LIBERACAO_PRECO) of the company, customer,
// representative, table and product whose days hold the date, of the condition or of none, of
// the item or of none, whose planned quantity the weight or the forecast quantity reaches; a
// release that sells the product makes it sold (VENDA_LIBERADA 1).
db::RowSet PplTabelaPreco(db::RoutineCall& c) {
  auto st = c.Conn.Prepare(kItemPreco);
  st->SetParam("T", c.Arg(0));
  st->SetParam("P", c.Arg(1));
  st->SetParam("C", c.Arg(4));
  st->Execute();
  std::vector<Variant> linha(15, Variant(0.0));
  if (st->Next()) {
    for (int i = 0; i < 8; ++i)
      linha[static_cast<size_t>(i)] = Variant(st->IsNull(i) ? 0.0 : st->AsFloat(i));
  }
  st->Close();
  // VENDA_LIBERADA, PRECO_TABELA, PRECO_MINIMO, PRECO_MAXIMO, PRECO_PROMOCAO, PRECO_ACORDO,
  // PRECO_FIFO, PESO_MINIMO_NEGOCIADO, PRECO_LIBERADO, PRECO_MINIMO_TABELA, PRECO_BASE,
  // TABELA_PRECO_BASE, SEQUENCIAL_PRODUTO_BASE, NUMERO_TABELA_BASE, QUANTIDADE (the
  // forecast quantity the prices were read for).
  auto liberacao = c.Conn.Prepare(
      "SELECT PRECO_LIBERADO, NVL(VENDA_LIBERADA, 0) FROM KAPRO_VEN.LIBERACAO_PRECO "
      "WHERE CODIGO_EMPRESA = :E AND CODIGO_CLIENTE = :CL AND CODIGO_REPRESENTANTE = :R "
      "AND SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P "
      "AND :D BETWEEN TRUNC(DATA_VENCIMENTO) AND TRUNC(NVL(DATA_VENCIMENTO_FINAL, "
      "DATA_VENCIMENTO)) "
      "AND (SEQUENCIAL_CONDICAO_PAGAMENTO = :C OR SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL) "
      "AND (SEQUENCIAL_ITEM_PEDIDO = :I OR SEQUENCIAL_ITEM_PEDIDO IS NULL) "
      "AND NVL(PESO_MINIMO_LIBERACAO, 0) <= :Q AND NVL(PRECO_LIBERADO, 0) > 0 "
      "ORDER BY DATA_VENCIMENTO DESC, ID_LIBERACAO_PRECO DESC");
  liberacao->SetParam("E", c.Arg(2));
  liberacao->SetParam("CL", c.Arg(3));
  liberacao->SetParam("R", c.Arg(8));
  liberacao->SetParam("T", c.Arg(0));
  liberacao->SetParam("P", c.Arg(1));
  const TDateTime data = c.Arg(5).IsNullOrEmpty() ? c.Conn.SysDate() : c.Arg(5).AsDateTime();
  liberacao->SetParam("D", Variant(TDateTime(std::floor(data.Value))));
  liberacao->SetParam("C", c.Arg(4));
  liberacao->SetParam("I", c.Arg(13));
  liberacao->SetParam("Q", Variant(std::max(Numero(c.Arg(11)), Numero(c.Arg(12)))));
  liberacao->Execute();
  linha[8] = Variant(0.0);
  if (liberacao->Next()) {
    linha[8] = Variant(liberacao->AsFloat(0));
    if (liberacao->AsFloat(1) == 1) linha[0] = Variant(1.0);
  }
  liberacao->Close();
  linha[9] = linha[2];
  linha[13] = Variant::Null();
  linha[12] = Variant::Null();
  linha[14] = Variant(Numero(c.Arg(12)));
  auto base = c.Conn.Prepare(
      "SELECT B.SEQUENCIAL_TABELA_PRECO, B.NUMERO_TABELA FROM KAPRO_VEN.TABELA_PRECO T "
      "INNER JOIN KAPRO_VEN.TABELA_PRECO B ON B.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_BASE "
      "WHERE T.SEQUENCIAL_TABELA_PRECO = :T");
  base->SetParam("T", c.Arg(0));
  base->Execute();
  if (base->Next()) {
    const Variant tabelaBase = base->Value(0);
    linha[11] = tabelaBase;
    linha[13] = base->Value(1);
    base->Close();
    auto preco = c.Conn.Prepare(kItemPreco);
    preco->SetParam("T", tabelaBase);
    preco->SetParam("P", c.Arg(1));
    preco->SetParam("C", c.Arg(4));
    preco->Execute();
    if (preco->Next()) {
      linha[12] = c.Arg(1);
      linha[10] = Variant(preco->IsNull(2) ? 0.0 : preco->AsFloat(2));
    }
  }
  return db::RowSet{{linha}};
}

// VALOR_UNITARIO_TABELA: the product's table price for the condition (0 without one).
Variant ValorUnitarioTabela(db::RoutineCall& c) {
  auto st = c.Conn.Prepare(kItemPreco);
  st->SetParam("T", c.Arg(0));
  st->SetParam("P", c.Arg(1));
  st->SetParam("C", c.Arg(3));
  st->Execute();
  return Variant(st->Next() && !st->IsNull(1) ? st->AsFloat(1) : 0.0);
}

// VALIDAR_PEDIDO: why an order may not be closed, or null.
Variant ValidarPedido(db::RoutineCall& c) {
  auto st = c.Conn.Prepare(
      "SELECT P.SITUACAO, P.SITUACAO_SINTEGRA, P.SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "P.ID_ESPECIE_COBRANCA, P.SEQUENCIAL_CATEGORIA_PEDIDO, "
      "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO AND NVL(I.ROTULO, ' ') <> 'CANCELADO') "
      "FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :P");
  st->SetParam("P", c.Arg(0));
  st->Execute();
  if (!st->Next()) return Variant("Pedido não encontrado.");
  const std::string situacao = st->IsNull(0) ? "" : st->AsString(0);
  if (situacao == "C") return Variant("Pedido cancelado não pode ser fechado.");
  if (situacao == "F") return Variant("Pedido faturado não pode ser fechado.");
  if (!st->IsNull(1) && st->AsString(1) == "B")
    return Variant("Cliente com a Situação Bloqueado na Sefaz.");
  if (st->IsNull(4) || st->AsFloat(4) == 0) return Variant("Informe a Categoria do pedido.");
  if (st->IsNull(2) || st->AsFloat(2) == 0)
    return Variant("Informe a Condição de Pagamento do pedido.");
  if (st->IsNull(3) || st->AsFloat(3) == 0) return Variant("Informe a Espécie Cobrança do pedido.");
  if (st->AsFloat(5) == 0) return Variant("Pedido sem itens.");
  return Variant::Null();
}

// GERA_PEDIDO_DISTRIBUICAO_REDE: an approved store-chain order (SITUACAO "A") becomes one order
// per store of its items' distribution slots, in slot order: the header copied for the store,
// closed, carrying the source in SEQUENCIAL_PEDIDO_ORIGEM, with each item the store has a
// quantity of (its value in proportion); the source is then cancelled. An order awaiting
// approval is left to the approval, an order already distributed is not distributed again.
Variant GeraPedidoDistribuicaoRede(db::RoutineCall& c) {
  db::Connection& conn = c.Conn;
  const Variant pedido = c.Arg(0);
  auto fonte = conn.Prepare(
      "SELECT NVL(DISTRIBUICAO_REDE, 0), SITUACAO, (SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO F WHERE "
      "F.SEQUENCIAL_PEDIDO_ORIGEM = P.SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO P WHERE "
      "P.SEQUENCIAL_PEDIDO = :P");
  fonte->SetParam("P", pedido);
  fonte->Execute();
  if (!fonte->Next() || fonte->AsFloat(0) != 1 || fonte->IsNull(1) || fonte->AsString(1) != "A" ||
      fonte->AsFloat(2) > 0)
    return Variant();
  std::string slots;
  for (int n = 1; n <= 50; ++n)
    slots += ", D.CODIGO_CLIENTE_" + std::to_string(n) + ", D.QUANTIDADE_" + std::to_string(n);
  auto itens = conn.Prepare("SELECT I.SEQUENCIAL_ITEM, I.QUANTIDADE, I.VALOR_TOTAL" + slots +
                            " FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN "
                            "KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = "
                            "I.SEQUENCIAL_ITEM WHERE I.SEQUENCIAL_PEDIDO = :P AND NVL(I.ROTULO, "
                            "' ') <> 'CANCELADO' ORDER BY I.SEQUENCIAL_ITEM");
  itens->SetParam("P", pedido);
  itens->Execute();
  struct Parte {
    Variant item;
    double quantidade, valor;
  };
  std::vector<std::pair<double, std::vector<Parte>>> lojas;  // in slot order
  while (itens->Next()) {
    const double quantidade = itens->IsNull(1) ? 0 : itens->AsFloat(1);
    const double valor = itens->IsNull(2) ? 0 : itens->AsFloat(2);
    for (int n = 0; n < 50; ++n) {
      const int k = 3 + 2 * n;
      if (itens->IsNull(k) || itens->IsNull(k + 1) || itens->AsFloat(k + 1) <= 0) continue;
      const double loja = itens->AsFloat(k), parte = itens->AsFloat(k + 1);
      auto l =
          std::find_if(lojas.begin(), lojas.end(), [&](const auto& x) { return x.first == loja; });
      if (l == lojas.end()) l = lojas.insert(lojas.end(), {loja, {}});
      l->second.push_back(
          {itens->Value(0), parte, quantidade == 0 ? 0 : Arredonda(valor * parte / quantidade, 2)});
    }
  }
  const char* const cabecalho =
      "CODIGO_EMPRESA, CODIGO_REPRESENTANTE, CODIGO_ENTIDADE_REPRESENTANTE, FORMA_PEDIDO, "
      "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO, CODIGO_CONDICAO_PAGAMENTO, "
      "SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, "
      "CODIGO_EQUIPE_VENDA, ID_EQUIPE_VENDA, DATA_EMISSAO, DATA_ENTREGA, CODIGO_MODALIDADE_FRETE, "
      "TIPO_FRETE, MERCADO, USUARIO_DIGITACAO, SITUACAO_SINTEGRA, PEDIDO_CLIENTE, OBSERVACAO, "
      "OBSERVACAO_PEDIDO, OBSERVACAO_NOTA, OBSERVACAO_CORPO_NOTA, DESCONTO_PROMOCIONAL, "
      "DESCONTO_ESPECIAL, DESCONTO_DUPLICATA";
  const char* const item =
      "CODIGO_PRODUTO, TIPO_UNIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, "
      "VALOR_UNITARIO_MINIMO, SEQUENCIAL_TABELA_PRECO, MODO_EMBARQUE, PESO_MEDIO_ESTOQUE, "
      "PESO_LIQUIDO, DESCONTO, COMISSAO, CODIGO_UNIDADE_MEDIDA";
  for (const auto& [loja, partes] : lojas) {
    const Variant novo = conn.SelectValue("SELECT KAPRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
    double total = 0;
    for (const Parte& p : partes) total += p.valor;
    conn.ExecSQL(std::string("INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, "
                             "CODIGO_CLIENTE, CODIGO_ENTIDADE_CLIENTE, SEQUENCIAL_PEDIDO_ORIGEM, "
                             "SITUACAO, FECHADO, DISTRIBUICAO_REDE, VALOR_TOTAL, DATA_CRIACAO, ") +
                     cabecalho +
                     ") SELECT :N, :N, :L, :L, P.SEQUENCIAL_PEDIDO, 'A', 1, 0, :T, "
                     "SYSDATE, " +
                     cabecalho +
                     " FROM KAPRO_VEN.PEDIDO P WHERE "
                     "P.SEQUENCIAL_PEDIDO = :P",
                 {novo, Variant(loja), Variant(Arredonda(total, 2)), pedido});
    for (const Parte& p : partes)
      conn.ExecSQL(
          std::string("INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, "
                      "SEQUENCIAL_PEDIDO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_TOTAL, ") +
              item + ") SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :N, :Q, :Q, :V, " + item +
              " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :I",
          {novo, Variant(p.quantidade), Variant(p.valor), p.item});
  }
  if (lojas.empty()) return Variant();
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = TRUNC(SYSDATE) WHERE "
      "SEQUENCIAL_PEDIDO = :P",
      {pedido});
  return Variant();
}

// DESFAZ_PEDIDO_DISTRIB_REDE: removes the store orders generated from the order (those not on
// a load list) with their items.
Variant DesfazPedidoDistribRede(db::RoutineCall& c) {
  const char* const filhos =
      "SELECT SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P "
      "AND SEQUENCIAL_ROMANEIO IS NULL";
  c.Conn.ExecSQL(
      std::string("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (") + filhos + ")",
      {c.Arg(0)});
  c.Conn.ExecSQL(
      "DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P "
      "AND SEQUENCIAL_ROMANEIO IS NULL",
      {c.Arg(0)});
  return Variant();
}

// PKG_PEDIDO.VENCIMENTO_TITULOS (delivery date, condition, company): the due dates of the
// condition's instalments counted from the delivery date (today without one), each moved past
// the company's holidays, "dd/mm/yyyy" joined by " - ".
Variant VencimentoTitulos(db::RoutineCall& c) {
  if (c.Arg(1).IsNullOrEmpty()) return Variant::Null();
  const Variant inicio =
      c.Arg(0).IsNullOrEmpty() ? c.Conn.SelectValue("SELECT TRUNC(SYSDATE) FROM DUAL") : c.Arg(0);
  auto st = c.Conn.Prepare(
      "SELECT KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:E, :D + PC.DIAS) "
      "FROM KAPRO_VEN.PARCELA_CONDICAO PC INNER JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO "
      "ON CO.CODIGO_CONDICAO_PAGAMENTO = PC.CODIGO_CONDICAO_PAGAMENTO "
      "WHERE CO.SEQUENCIAL_CONDICAO_PAGAMENTO = :C ORDER BY PC.PARCELA");
  st->SetParam("E", c.Arg(2));
  st->SetParam("D", Variant(TDateTime(std::floor(inicio.AsDateTime().Value))));
  st->SetParam("C", c.Arg(1));
  st->Execute();
  std::string texto;
  while (st->Next()) {
    if (!texto.empty()) texto += " - ";
    texto += FormatDateTime("dd/mm/yyyy", st->Value(0).AsDateTime());
  }
  return texto.empty() ? Variant::Null() : Variant(texto);
}

// PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA (kind, condition): 1 when the kind exists
// and lists no conditions or lists this one.
Variant EspecieCobrancaPermitida(db::RoutineCall& c) {
  const Variant permitida = c.Conn.SelectValue(
      "SELECT 1 FROM KAPRO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :E "
      "AND (NOT EXISTS (SELECT 1 FROM KAPRO_FIN.ESPECIE_COBRANCA_CONDICAO X "
      "WHERE X.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA) OR EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.ESPECIE_COBRANCA_CONDICAO X WHERE X.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA "
      "AND X.SEQUENCIAL_CONDICAO_PAGAMENTO = :C))",
      {c.Arg(0), c.Arg(1)});
  return Variant(permitida.IsNullOrEmpty() ? 0.0 : 1.0);
}

// PKG_CONDICAO_DESCONTO (company, representative, customer, charge kind, condition): the
// commercial discount condition in force today that matches the order; a condition names a
// value or leaves it null for any, and the one naming the most of them wins (the latest of
// equals). The discount of the column, 0 without a condition; the _ATE functions the last day
// of that condition (null without a condition or end).
std::optional<std::pair<double, Variant>> CondicaoDesconto(db::RoutineCall& c, const char* coluna) {
  auto st = c.Conn.Prepare(
      std::string("SELECT NVL(") + coluna +
      ", 0), DATA_FIM FROM KAPRO_VEN.CONDICAO_DESCONTO WHERE (CODIGO_EMPRESA IS NULL OR "
      "CODIGO_EMPRESA = :E) AND (CODIGO_REPRESENTANTE IS NULL OR CODIGO_REPRESENTANTE = :R) AND "
      "(CODIGO_CLIENTE IS NULL OR CODIGO_CLIENTE = :C) AND (ID_ESPECIE_COBRANCA IS NULL OR "
      "ID_ESPECIE_COBRANCA = :K) AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR "
      "SEQUENCIAL_CONDICAO_PAGAMENTO = :P) AND (DATA_INICIO IS NULL OR DATA_INICIO <= "
      "TRUNC(SYSDATE)) AND (DATA_FIM IS NULL OR DATA_FIM >= TRUNC(SYSDATE)) ORDER BY "
      "(CASE WHEN CODIGO_EMPRESA IS NULL THEN 0 ELSE 1 END) + (CASE WHEN CODIGO_REPRESENTANTE IS "
      "NULL THEN 0 ELSE 1 END) + (CASE WHEN CODIGO_CLIENTE IS NULL THEN 0 ELSE 1 END) + (CASE "
      "WHEN ID_ESPECIE_COBRANCA IS NULL THEN 0 ELSE 1 END) + (CASE WHEN "
      "SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL THEN 0 ELSE 1 END) DESC, "
      "ID_CONDICAO_DESCONTO DESC");
  const char* const nomes[] = {"E", "R", "C", "K", "P"};
  for (int i = 0; i < 5; ++i) st->SetParam(nomes[i], Variant(Numero(c.Arg(i))));
  st->Execute();
  if (!st->Next()) return std::nullopt;
  return std::pair{st->AsFloat(0), st->IsNull(1) ? Variant::Null() : st->Value(1)};
}

template <const char* Coluna>
Variant Desconto(db::RoutineCall& c) {
  const auto condicao = CondicaoDesconto(c, Coluna);
  return Variant(condicao ? condicao->first : 0.0);
}

template <const char* Coluna>
Variant DescontoAte(db::RoutineCall& c) {
  const auto condicao = CondicaoDesconto(c, Coluna);
  return condicao ? condicao->second : Variant::Null();
}

constexpr char kPromocional[] = "DESCONTO_PROMOCIONAL";
constexpr char kEspecial[] = "DESCONTO_ESPECIAL";
constexpr char kFinanceiro[] = "DESCONTO_FINANCEIRO";

// ATUALIZA_HIST_CREDITO_CLIENTE (customer, P_ATUALIZOU IN OUT, company): a new snapshot of the
// customer's credit as it stands (credit limit, open titles, pending orders), P_ATUALIZOU 1.
// It does not commit: the caller does.
Variant AtualizaHistCreditoCliente(db::RoutineCall& c) {
  auto st = c.Conn.Prepare(
      "SELECT NVL(KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0), 0) "
      "FROM KAPRO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :C");
  st->SetParam("C", c.Arg(0));
  st->Execute();
  if (!st->Next()) return Variant();
  const double credito = st->AsFloat(0), debito = st->AsFloat(1), pendentes = st->AsFloat(2);
  st->Close();
  const TDateTime agora = c.Conn.SysDate();
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, "
      "CODIGO_CLIENTE, CODIGO_EMPRESA, DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, "
      "VALOR_DEBITO_FINANCEIRO, VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DEBITO_TOTAL, "
      "VALOR_DISPONIVEL, SITUACAO_ATUALIZACAO, OBSERVACAO_ATUALIZACAO) VALUES "
      "(KAPRO_VEN.SQ_HISTORICO_LIMITE_CREDITO_RPL.NEXTVAL, :C, :E, :D, :L, :F, :P, :T, :V, 1, :O)",
      {c.Arg(0), c.Arg(2), Variant(agora), Variant(credito), Variant(debito), Variant(pendentes),
       Variant(Arredonda(debito + pendentes, 2)),
       Variant(Arredonda(credito - debito - pendentes, 2)),
       Variant("Atualizado em " + FormatDateTime("dd/mm/yyyy hh:nn", agora))});
  if (c.Args.size() > 1) c.Args[1] = Variant(1.0);
  return Variant();
}

}  // namespace

void RegisterPedido(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL",
                       SoLeitura(Funcao(14, CalcularValorTotal, kNumero)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR",
                       SoLeitura(Funcao(3, CalculaFator, kNumero)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA",
                       SoLeitura(Funcao(6, ValorUnitarioTabela, kNumero)));
  conn.RegisterTableFunction("KAPRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO",
                             {{{"VENDA_LIBERADA", kNumero},
                               {"PRECO_TABELA", kNumero},
                               {"PRECO_MINIMO", kNumero},
                               {"PRECO_MAXIMO", kNumero},
                               {"PRECO_PROMOCAO", kNumero},
                               {"PRECO_ACORDO", kNumero},
                               {"PRECO_FIFO", kNumero},
                               {"PESO_MINIMO_NEGOCIADO", kNumero},
                               {"PRECO_LIBERADO", kNumero},
                               {"PRECO_MINIMO_TABELA", kNumero},
                               {"PRECO_BASE", kNumero},
                               {"TABELA_PRECO_BASE", kNumero},
                               {"SEQUENCIAL_PRODUTO_BASE", kNumero},
                               {"NUMERO_TABELA_BASE", db::FieldType::String},
                               {"QUANTIDADE", kNumero}},
                              15,
                              PplTabelaPreco});
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", SoLeitura(Funcao(1, ValidarPedido)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE",
                       Funcao(1, GeraPedidoDistribuicaoRede));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE",
                       Funcao(1, DesfazPedidoDistribRede));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS", Funcao(3, VencimentoTitulos));
  db::RoutineSpec historico = Funcao(3, AtualizaHistCreditoCliente);
  historico.Modes = {db::ParamMode::In, db::ParamMode::InOut, db::ParamMode::In};
  conn.RegisterRoutine("KAPRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", historico);
  const std::pair<const char*, db::RoutineBody> descontos[] = {
      {"DESCONTO_PROMOCIONAL", Desconto<kPromocional>},
      {"DESCONTO_ESPECIAL", Desconto<kEspecial>},
      {"DESCONTO_FINANCEIRO", Desconto<kFinanceiro>}};
  for (const auto& [nome, corpo] : descontos)
    conn.RegisterRoutine(std::string("KAPRO_VEN.PKG_CONDICAO_DESCONTO.") + nome,
                         SoLeitura(Funcao(5, corpo, kNumero)));
  const std::pair<const char*, db::RoutineBody> validades[] = {
      {"DESCONTO_PROMOCIONAL_ATE", DescontoAte<kPromocional>},
      {"DESCONTO_ESPECIAL_ATE", DescontoAte<kEspecial>},
      {"DESCONTO_FINANCEIRO_ATE", DescontoAte<kFinanceiro>}};
  for (const auto& [nome, corpo] : validades)
    conn.RegisterRoutine(std::string("KAPRO_VEN.PKG_CONDICAO_DESCONTO.") + nome,
                         SoLeitura(Funcao(5, corpo, db::FieldType::Date)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA",
                       SoLeitura(Funcao(2, EspecieCobrancaPermitida, kNumero)));
}

}  // namespace kapro::database::routines
