// What the order list asks of KAPRO_VEN.PKG_PEDIDO: cancelling an order, moving it to another
// company of the group, and moving an order one loading position up or down its load list.
#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

struct Pedido {
  double Empresa = 0, Numero = 0, Romaneio = 0;
  std::string Situacao;
  bool Fechado = false;
};

Pedido LePedido(db::Connection& conn, const Variant& sequencial) {
  auto st = conn.Prepare(
      "SELECT CODIGO_EMPRESA, NUMERO_PEDIDO, SITUACAO, NVL(FECHADO, 0), "
      "NVL(SEQUENCIAL_ROMANEIO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P");
  st->SetParam("P", sequencial);
  st->Execute();
  if (!st->Next()) db::RaiseApplicationError(-20001, "Pedido não encontrado.");
  Pedido p;
  p.Empresa = st->AsFloat(0);
  p.Numero = st->AsFloat(1);
  p.Situacao = st->IsNull(2) ? "" : st->AsString(2);
  p.Fechado = st->AsFloat(3) == 1;
  p.Romaneio = st->AsFloat(4);
  return p;
}

// CANCELAR (order, date, reason): the order turns "C" with the date and the reason. A billed
// order, or one already cancelled, is refused.
Variant Cancelar(db::RoutineCall& c) {
  const Pedido p = LePedido(c.Conn, c.Arg(0));
  if (p.Situacao == "C") db::RaiseApplicationError(-20001, "Pedido já está cancelado.");
  if (p.Situacao == "F")
    db::RaiseApplicationError(-20001, "Pedido faturado não pode ser cancelado.");
  c.Conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :D, USUARIO_CANCELAMENTO = "
      "USER, "
      "SEQUENCIAL_MOTIVO_CANCELAMENTO = :M WHERE SEQUENCIAL_PEDIDO = :P",
      {c.Arg(1), c.Arg(2), c.Arg(0)});
  return Variant();
}

// The columns of a table, as the database reports them.
std::vector<std::string> Colunas(db::Connection& conn, const std::string& tabela) {
  auto st = conn.Prepare("SELECT * FROM " + tabela + " WHERE 1 = 0");
  st->Execute();
  std::vector<std::string> colunas;
  for (int i = 0; i < st->ColumnCount(); ++i) colunas.push_back(st->ColumnAt(i).Name);
  return colunas;
}

// INSERT ... SELECT copying one row of `tabela` chosen by `chave` = :ORIGEM, each column as it
// is unless `troca` gives an expression for it.
std::string CopiaLinha(db::Connection& conn, const std::string& tabela, const std::string& chave,
                       const std::vector<std::pair<std::string, std::string>>& troca) {
  std::string colunas, valores;
  for (const std::string& coluna : Colunas(conn, tabela)) {
    std::string valor = coluna;
    for (const auto& [nome, expressao] : troca)
      if (nome == coluna) valor = expressao;
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? "" : ", ") + valor;
  }
  return "INSERT INTO " + tabela + " (" + colunas + ") SELECT " + valores + " FROM " + tabela +
         " WHERE " + chave + " = :ORIGEM";
}

// MOVER_PEDIDO_EMPRESA (order, destination company): a copy of the closed order and its items
// in the destination company, with the same number and the company and situation it came from
// (CODIGO_EMPRESA_MOVIDO, SITUACAO_MOVIDO); the order itself is cancelled with reason 1.
Variant MoverPedidoEmpresa(db::RoutineCall& c) {
  const Pedido p = LePedido(c.Conn, c.Arg(0));
  const double destino = Numero(c.Arg(1));
  if (destino == 0 || destino == p.Empresa)
    db::RaiseApplicationError(-20001,
                              "Informe uma Empresa Destino diferente da Empresa do Pedido.");
  if (p.Situacao == "C" || p.Situacao == "F" || !p.Fechado)
    db::RaiseApplicationError(-20001, "Somente pedidos fechados podem ser movidos.");
  if (p.Romaneio > 0)
    db::RaiseApplicationError(-20001, "Pedido adicionado em Romaneio não pode ser movido.");
  if (!c.Conn
           .SelectValue("SELECT 1 FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA_MOVIDO = :E AND "
                        "NUMERO_PEDIDO = :N AND NVL(SITUACAO, ' ') <> 'C'",
                        {Variant(p.Empresa), Variant(p.Numero)})
           .IsNull())
    db::RaiseApplicationError(-20001, "Pedido já foi movido para outra Empresa.");
  const Variant novo = c.Conn.SelectValue("SELECT KAPRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
  auto pedido = c.Conn.Prepare(CopiaLinha(c.Conn, "KAPRO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO",
                                          {{"SEQUENCIAL_PEDIDO", ":NOVO"},
                                           {"CODIGO_EMPRESA", ":DESTINO"},
                                           {"CODIGO_EMPRESA_MOVIDO", "CODIGO_EMPRESA"},
                                           {"SITUACAO_MOVIDO", "SITUACAO"},
                                           {"SEQUENCIAL_ROMANEIO", "NULL"},
                                           {"ORDEM_CARREGAMENTO", "0"}}));
  pedido->SetParam("NOVO", novo);
  pedido->SetParam("DESTINO", c.Arg(1));
  pedido->SetParam("ORIGEM", c.Arg(0));
  pedido->Execute();
  std::vector<Variant> itens;
  {
    auto st = c.Conn.Prepare(
        "SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
        "ORDER BY SEQUENCIAL_ITEM");
    st->SetParam("P", c.Arg(0));
    st->Execute();
    while (st->Next()) itens.emplace_back(st->AsFloat(0));
  }
  auto item = c.Conn.Prepare(
      CopiaLinha(c.Conn, "KAPRO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM",
                 {{"SEQUENCIAL_ITEM", ":NOVO_ITEM"}, {"SEQUENCIAL_PEDIDO", ":NOVO"}}));
  for (const Variant& origem : itens) {
    item->SetParam("NOVO_ITEM",
                   c.Conn.SelectValue("SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
    item->SetParam("NOVO", novo);
    item->SetParam("ORIGEM", origem);
    item->Execute();
  }
  c.Conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = "
      "SYSDATE,USUARIO_CANCELAMENTO = USER, "
      "SEQUENCIAL_MOTIVO_CANCELAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = :P",
      {c.Arg(0)});
  return Variant();
}

// ADIANTA_ORDEM_CARREGAMENTO / RETARDA_ORDEM_CARREGAMENTO (load list, order): the order swaps
// its loading position with the order just before (after) it; the first (last) order, or one
// without a position, stays where it is.
template <bool Adianta>
Variant TrocaOrdemCarregamento(db::RoutineCall& c) {
  const Variant ordem = c.Conn.SelectValue(
      "SELECT NVL(ORDEM_CARREGAMENTO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R "
      "AND SEQUENCIAL_PEDIDO = :P",
      {c.Arg(0), c.Arg(1)});
  if (Numero(ordem) <= 0) return Variant();
  const char* const vizinho =
      Adianta ? "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
                "SEQUENCIAL_ROMANEIO = :R AND ORDEM_CARREGAMENTO > 0 AND ORDEM_CARREGAMENTO < :O "
                "ORDER BY ORDEM_CARREGAMENTO DESC, SEQUENCIAL_PEDIDO DESC"
              : "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
                "SEQUENCIAL_ROMANEIO = :R AND ORDEM_CARREGAMENTO > :O "
                "ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO";
  auto st = c.Conn.Prepare(vizinho);
  st->SetParam("R", c.Arg(0));
  st->SetParam("O", ordem);
  st->Execute();
  if (!st->Next()) return Variant();
  const Variant outro(st->AsFloat(0));
  const Variant posicao(st->AsFloat(1));
  st->Close();
  const char* const grava =
      "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE SEQUENCIAL_PEDIDO = :P";
  c.Conn.ExecSQL(grava, {posicao, c.Arg(1)});
  c.Conn.ExecSQL(grava, {ordem, outro});
  return Variant();
}

// CALCULA_PESO_ITENS_PEDIDO (order): its weight in kilograms, item by item the weighed quantity
// of a shipped and weighed item, else the quantity of an item sold by weight, or the units times
// the item's average stock weight (the product's net weight without one).
Variant CalculaPesoItensPedido(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT SUM(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 AND NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN "
      "I.QUANTIDADE_PESO WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, "
      "NVL(PR.PESO_LIQUIDO, 0)) ELSE I.QUANTIDADE END) FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN "
      "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :P",
      {c.Arg(0)})));
}

// PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO (order, table, company, customer, condition, date,
// region, representative, charge kind, section, planned quantity): the order's items priced
// below their minimum that no release covers yet (read only; the other arguments are the
// order's own and change nothing here).
Variant AguardandoLiberacaoPreco(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :P AND "
      "I.VALOR_UNITARIO_MINIMO IS NOT NULL AND ROUND(I.VALOR_UNITARIO, 4) < "
      "ROUND(I.VALOR_UNITARIO_MINIMO, 4) AND I.ID_LIBERACAO_PRECO IS NULL AND "
      "NVL(I.LIBERADO_PRECO_FORA_ALCADA, 0) = 0 AND NVL(I.ROTULO, ' ') <> 'CANCELADO'",
      {c.Arg(0)})));
}

// The amount an order's card payment link pre-authorises: the stored value of its items.
Variant BuscaValorPreAutorizacao(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT NVL(SUM(VALOR_TOTAL), 0) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
      {c.Arg(0)})));
}

// The database's own packages keep a margin over the items, notify the link's buyer and
// switch replication; here the amount is the items' and there is nothing to do.
Variant Nada(db::RoutineCall&) {
  return Variant();
}

}  // namespace

void RegisterPedidoLista(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO",
                       SoLeitura(Funcao(1, BuscaValorPreAutorizacao, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", Funcao(1, Nada));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO", Funcao(1, Nada));
  conn.RegisterRoutine("KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE", Funcao(0, Nada));
  conn.RegisterRoutine("KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE", Funcao(0, Nada));
  conn.RegisterRoutine("KAPRO_VEN.CALCULA_PESO_ITENS_PEDIDO",
                       SoLeitura(Funcao(1, CalculaPesoItensPedido, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO",
                       SoLeitura(Funcao(11, AguardandoLiberacaoPreco, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.CANCELAR", Funcao(3, Cancelar));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", Funcao(2, MoverPedidoEmpresa));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                       Funcao(2, TrocaOrdemCarregamento<true>));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                       Funcao(2, TrocaOrdemCarregamento<false>));
}

}  // namespace kapro::database::routines
