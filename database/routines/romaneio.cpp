// The load list's routines of KAPRO_VEN.PKG_ROMANEIO (the warehouse return file's checks, its
// import and its undo), the recomputation of an order item from its boxes
// (PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO) and of a box's reception consistency, the gross
// weight of a product (KAPRO_VEN.PESO_BRUTO_PRODUTO), the km-range freight of a load list
// (PKG_FRETE_DESTINO_FAIXA_KM) and the balance of a CT-e order (KAPRO_FIS.PKG_CTE_PEDIDO). None
// commits: they join the caller's transaction (docs/routines.md).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

void Divergencia(db::Connection& conn, const Variant& romaneio, const char* tipo,
                 const std::string& descricao) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO_DIVERGENCIA (ID_ROMANEIO_DIVERGENCIA, SEQUENCIAL_ROMANEIO, "
      "TIPO, DESCRICAO) VALUES (KAPRO_VEN.SQ_ROMANEIO_DIVERGENCIA.NEXTVAL, :R, :T, :D)",
      {romaneio, Variant(tipo), Variant(descricao)});
}

std::string Num(const Variant& v) {
  return FormatFloat("0.###", Numero(v));
}

// VALIDA_ARQUIVO_REMESSA(load list, order, characters, product, quantity, weight, bar code,
// line, quantity shipped, weight shipped, quantity of the note, weight of the note, totals,
// grand total). Line mode (totals 0): the order must be on the load list and the product an
// item of the order ('O'); the first line clears what an earlier import found. Totals mode: an
// order-product whose file quantity differs from the ordered one is noted ('A'); on the last
// group every item of the load list's active orders must be in the file ('O').
Variant ValidaArquivoRemessa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant romaneio = call.Arg(0), pedido = call.Arg(1), produto = call.Arg(3);
  if (Numero(call.Arg(12)) == 0) {
    const std::string linha = "Linha " + Num(call.Arg(7)) + ": ";
    if (Numero(call.Arg(7)) == 1)
      conn.ExecSQL("DELETE FROM KAPRO_VEN.ROMANEIO_DIVERGENCIA WHERE SEQUENCIAL_ROMANEIO = :R",
                   {romaneio});
    const Variant noRomaneio = conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
        "AND SEQUENCIAL_ROMANEIO = :R",
        {pedido, romaneio});
    if (Numero(noRomaneio) == 0) {
      Divergencia(conn, romaneio, "O",
                  linha + "Pedido " + Num(pedido) + " não pertence ao romaneio.");
      return Variant();
    }
    const Variant item = conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
        "AND CODIGO_PRODUTO = :C",
        {pedido, Variant(Numero(produto))});
    if (Numero(item) == 0)
      Divergencia(
          conn, romaneio, "O",
          linha + "Produto " + Texto(produto) + " não pertence ao pedido " + Num(pedido) + ".");
    return Variant();
  }
  const Variant pedida = conn.SelectValue(
      "SELECT SUM(QUANTIDADE) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P "
      "AND CODIGO_PRODUTO = :C",
      {pedido, Variant(Numero(produto))});
  if (!pedida.IsNullOrEmpty() && Numero(pedida) != Numero(call.Arg(8)))
    Divergencia(conn, romaneio, "A",
                "Pedido " + Num(pedido) + ", Produto " + Texto(produto) +
                    ": quantidade do arquivo " + Num(call.Arg(8)) +
                    " diferente da quantidade do pedido " + Num(pedida) + ".");
  if (Numero(call.Arg(13)) == 1) {
    auto faltam = conn.Prepare(
        "SELECT I.SEQUENCIAL_PEDIDO, I.CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO I "
        "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
        "WHERE P.SEQUENCIAL_ROMANEIO = :R AND P.SITUACAO = 'A' AND NOT EXISTS (SELECT 1 FROM "
        "KAPRO_VEN.TEMP_REMESSA_ARMAZENAGEM T WHERE TO_NUMBER(T.SEQUENCIAL_PEDIDO) = "
        "I.SEQUENCIAL_PEDIDO AND TO_NUMBER(T.CODIGO_PRODUTO) = I.CODIGO_PRODUTO) "
        "ORDER BY I.SEQUENCIAL_PEDIDO, I.CODIGO_PRODUTO");
    faltam->SetParam("R", romaneio);
    faltam->Execute();
    std::vector<std::string> textos;
    while (faltam->Next())
      textos.push_back("Pedido " + Num(faltam->Value(0)) + ", Produto " + Num(faltam->Value(1)) +
                       " não consta no arquivo de retorno.");
    faltam->Close();
    for (const std::string& t : textos) Divergencia(conn, romaneio, "O", t);
  }
  return Variant();
}

// IMPORTACAO_REMESSA(load list): the file's quantities and weights, summed per order and
// product from the session's work table, become the items' shipped values; an order whose
// items are all shipped is shipped.
Variant ImportacaoRemessa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant romaneio = call.Arg(0);
  struct Grupo {
    Variant pedido, produto, quantidade, peso;
  };
  std::vector<Grupo> grupos;
  auto q = conn.Prepare(
      "SELECT TO_NUMBER(T.SEQUENCIAL_PEDIDO), TO_NUMBER(T.CODIGO_PRODUTO), SUM(T.QUANTIDADE), "
      "SUM(T.PESO) FROM KAPRO_VEN.TEMP_REMESSA_ARMAZENAGEM T GROUP BY T.SEQUENCIAL_PEDIDO, "
      "T.CODIGO_PRODUTO");
  q->Execute();
  while (q->Next()) grupos.push_back({q->Value(0), q->Value(1), q->Value(2), q->Value(3)});
  q->Close();
  for (const Grupo& g : grupos)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = :Q, QUANTIDADE_FATURAR = :Q, "
        "QUANTIDADE_PESO = :PESO, EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_PRODUTO = "
        ":C AND SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO P WHERE "
        "P.SEQUENCIAL_ROMANEIO = :R)",
        {g.quantidade, g.peso, g.pedido, g.produto, romaneio});
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ROMANEIO = :R "
      "AND SEQUENCIAL_PEDIDO NOT IN (SELECT I.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.ITEM_PEDIDO I "
      "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE "
      "P.SEQUENCIAL_ROMANEIO = :R AND NVL(I.EXPEDIDO, 0) = 0)",
      {romaneio});
  return Variant();
}

// DESFAZER_IMPORTACAO_REMESSA(load list): the stored file, its inconsistencies and the shipped
// values of the load list's warehouse items are cleared; its orders are no longer shipped.
Variant DesfazerImportacaoRemessa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = NULL, QUANTIDADE_PESO = NULL, "
      "EXPEDIDO = 0 WHERE NVL(MODO_EMBARQUE, ' ') <> 'B' AND SEQUENCIAL_PEDIDO IN "
      "(SELECT P.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :R)",
      {call.Arg(0)});
  conn.ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_ROMANEIO = :R",
               {call.Arg(0)});
  conn.ExecSQL("DELETE FROM KAPRO_VEN.ROMANEIO_DIVERGENCIA WHERE SEQUENCIAL_ROMANEIO = :R",
               {call.Arg(0)});
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET ARQUIVO_IMPORTADO = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
      {call.Arg(0)});
  return Variant();
}

// ATUALIZA_ITEM_PEDIDO(item): the item's shipped pieces, net and gross weight are its boxes'.
Variant AtualizaItemPedido(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  auto q = conn.Prepare(
      "SELECT COUNT(*), SUM(NVL(QUANTIDADE, 1)), SUM(NVL(PESO, 0)), "
      "SUM(NVL(PESO, 0) + NVL(PESO_EMBALAGEM, 0)) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE "
      "WHERE SEQUENCIAL_ITEM_PEDIDO = :I");
  q->SetParam("I", call.Arg(0));
  q->Execute();
  q->Next();
  const bool temCaixas = q->AsInteger(0) > 0;
  const Variant pecas = q->Value(1), peso = q->Value(2), bruto = q->Value(3);
  q->Close();
  if (temCaixas)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = :Q, QUANTIDADE_FATURAR = :Q, "
        "QUANTIDADE_PESO = :PESO, QUANTIDADE_PESO_BRUTO = :BRUTO WHERE SEQUENCIAL_ITEM = :I",
        {pecas, peso, bruto, call.Arg(0)});
  return Variant();
}

// ATUALIZA_CONSIST_ITEM_RECEPCAO(box): the box's reception consistency follows it to the item
// it is on now.
Variant AtualizaConsistItemRecepcao(db::RoutineCall& call) {
  call.Conn.ExecSQL(
      "UPDATE KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO SET SEQUENCIAL_ITEM_PEDIDO = (SELECT "
      "L.SEQUENCIAL_ITEM_PEDIDO FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID_ITEM_PEDIDO_LOTE = "
      ":B) WHERE ID_ITEM_PEDIDO_LOTE = :B",
      {call.Arg(0)});
  return Variant();
}

// PESO_BRUTO_PRODUTO(product, net weight, pieces, boxes): the net weight plus, per box, what
// the product's gross unit weight exceeds its net one.
Variant PesoBrutoProduto(db::RoutineCall& call) {
  const Variant tara = call.Conn.SelectValue(
      "SELECT NVL(PESO_BRUTO, 0) - NVL(PESO_LIQUIDO, 0) FROM KAPRO_VEN.PRODUTO "
      "WHERE CODIGO_PRODUTO = :P",
      {call.Arg(0)});
  const double porCaixa = Numero(tara) > 0 ? Numero(tara) : 0.0;
  return Variant(Numero(call.Arg(1)) + porCaixa * Numero(call.Arg(3)));
}

// The destination price of the load list's carrier calculation (direct, or transhipment when
// the load list is a transhipment), with the load list's distance and its vehicle's fleet.
constexpr const char* kSqlPrecoRomaneio =
    "SELECT PF.ID_PRECO_FRETE_DESTINO, NVL(PF.TIPO_CALCULO_FRETE, 0) TIPO_CALCULO, "
    "CASE WHEN NVL(R.KM_TOTAL_VIAGEM_ROTEIRIZACAO, 0) <> 0 THEN R.KM_TOTAL_VIAGEM_ROTEIRIZACAO "
    "ELSE S.DISTANCIA_KM END DISTANCIA, E.CODIGO_TIPO "
    "FROM KAPRO_VEN.ROMANEIO R "
    "JOIN KAPRO_VEN.TRANSPORTADORA_FRETE_VENDA T ON T.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
    "AND T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA "
    "JOIN KAPRO_VEN.CALCULO_FRETE C ON C.ID_CALCULO_FRETE = CASE WHEN NVL(R.TRANSBORDO_CARGA, 0) "
    "= 1 OR NVL(R.POSSUI_ROMANEIO_TRANSBORDO, 0) = 1 THEN T.ID_CALCULO_TRANSBORDO ELSE "
    "T.ID_CALCULO_FRETE END "
    "JOIN KAPRO_VEN.PRECO_FRETE_DESTINO PF ON PF.ID_PRECO_FRETE_DESTINO = C.ID_PRECO_FRETE_DESTINO "
    "LEFT JOIN KAPRO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA "
    "LEFT JOIN KAPRO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
    "WHERE R.SEQUENCIAL_ROMANEIO = :R";

// TIPO_CALCULO_TABELA_FRETE(load list): 1 when the load list is priced by a km-range tariff.
Variant TipoCalculoTabelaFrete(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(kSqlPrecoRomaneio);
  q->SetParam("R", call.Arg(0));
  q->Execute();
  const int tipo = q->Next() ? static_cast<int>(q->AsInteger(1)) : 0;
  q->Close();
  return Variant(tipo);
}

// VALOR_FRETE_ROMANEIO(load list): the tariff of the km range holding the load list's distance
// for its vehicle's fleet type; 0 when none holds it.
Variant ValorFreteRomaneio(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  auto q = conn.Prepare(kSqlPrecoRomaneio);
  q->SetParam("R", call.Arg(0));
  q->Execute();
  if (!q->Next()) return Variant(0.0);
  const Variant preco = q->Value(0), distancia = q->Value(2), frota = q->Value(3);
  q->Close();
  const Variant tarifa = conn.SelectValue(
      "SELECT MAX(VALOR_TARIFA) FROM KAPRO_VEN.PRECO_FRETE_FAIXA_KM WHERE "
      "ID_PRECO_FRETE_DESTINO = :P AND TIPO_FROTA = :F AND :D BETWEEN FAIXA_KM_INICIAL AND "
      "FAIXA_KM_FINAL",
      {preco, frota, Variant(Numero(distancia))});
  return Variant(Numero(tarifa));
}

// PESO_BRUTO_ITEM(order item): its gross weight as weighed, else its billed quantity plus the
// product's tare per unit (gross less net unit weight), none for bone-in meat ("CCO").
double PesoBrutoItem(db::Connection& conn, const Variant& item) {
  auto q = conn.Prepare(
      "SELECT I.QUANTIDADE_PESO_BRUTO, NVL(I.QUANTIDADE_FATURAR, 0), PR.TIPO_CLASSIFICACAO, "
      "NVL(PR.PESO_BRUTO, 0) - NVL(PR.PESO_LIQUIDO, 0) FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN "
      "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I");
  q->SetParam("I", item);
  q->Execute();
  if (!q->Next()) return 0;
  const double peso = !q->IsNull(0) ? q->AsFloat(0)
                                    : q->AsFloat(1) + (q->AsString(2) == "CCO" || q->AsFloat(3) < 0
                                                           ? 0.0
                                                           : q->AsFloat(3) * q->AsFloat(1));
  q->Close();
  return peso;
}

double PesoBrutoPedido(db::Connection& conn, const Variant& pedido) {
  auto i = conn.Prepare(
      "SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P");
  i->SetParam("P", pedido);
  i->Execute();
  std::vector<Variant> itens;
  while (i->Next()) itens.push_back(i->Value(0));
  i->Close();
  double peso = 0;
  for (const Variant& item : itens) peso += PesoBrutoItem(conn, item);
  return peso;
}

double PesoBrutoRomaneio(db::Connection& conn, const Variant& romaneio) {
  auto p =
      conn.Prepare("SELECT SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R");
  p->SetParam("R", romaneio);
  p->Execute();
  std::vector<Variant> pedidos;
  while (p->Next()) pedidos.push_back(p->Value(0));
  p->Close();
  double peso = 0;
  for (const Variant& pedido : pedidos) peso += PesoBrutoPedido(conn, pedido);
  return peso;
}

Variant PesoBrutoItemRotina(db::RoutineCall& call) {
  return Variant(PesoBrutoItem(call.Conn, call.Arg(0)));
}

// The load list's freight `total` shared among the orders that take part in the
// apportionment by their gross weight, in cents, the last one taking what rounding leaves; the
// other orders pay none. The total becomes the load list's freight.
void RateiaFrete(db::Connection& conn, const Variant& romaneio, double total) {
  struct Pedido {
    Variant pedido;
    double peso;
    bool rateia;
  };
  std::vector<Pedido> pedidos;
  auto p = conn.Prepare(
      "SELECT SEQUENCIAL_PEDIDO, NVL(RATEIO_FRETE, 1) FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_ROMANEIO = :R ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO");
  p->SetParam("R", romaneio);
  p->Execute();
  while (p->Next()) pedidos.push_back({p->Value(0), 0.0, p->AsInteger(1) == 1});
  p->Close();
  double pesoRateio = 0;
  for (Pedido& pd : pedidos) {
    pd.peso = PesoBrutoPedido(conn, pd.pedido);
    if (pd.rateia) pesoRateio += pd.peso;
  }
  double restante = total;
  size_t ultimo = pedidos.size();
  for (size_t k = 0; k < pedidos.size(); ++k)
    if (pedidos[k].rateia && pedidos[k].peso > 0) ultimo = k;
  for (size_t k = 0; k < pedidos.size(); ++k) {
    double parte = 0;
    if (pedidos[k].rateia && pedidos[k].peso > 0 && pesoRateio > 0) {
      parte =
          k == ultimo ? restante : std::round(total * pedidos[k].peso / pesoRateio * 100.0) / 100.0;
      restante = std::round((restante - parte) * 100.0) / 100.0;
    }
    conn.ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET VALOR_FRETE_PAGAR = :V WHERE SEQUENCIAL_PEDIDO = :P",
                 {Variant(parte), pedidos[k].pedido});
  }
  conn.ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE = :V WHERE SEQUENCIAL_ROMANEIO = :R",
               {Variant(total), romaneio});
}

// CALCULAR_FRETE_AUTOMATICO(load list): the freight of the table (per kg of the gross weight
// for a price by weight, per km of the distance for a price by km, else the value itself) plus
// unloading, toll, insurance and additional expense, apportioned among the orders.
Variant CalcularFreteAutomatico(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant romaneio = call.Arg(0);
  auto r = conn.Prepare(
      "SELECT NVL(R.VALOR_FRETE_TABELA, 0), NVL(R.VALOR_DESCARGA, 0) + NVL(R.VALOR_PEDAGIO, 0) + "
      "NVL(R.VALOR_SEGURO, 0) + NVL(R.DESPESA_ADICIONAL_FRETE, 0), CASE WHEN "
      "NVL(R.KM_TOTAL_VIAGEM_ROTEIRIZACAO, 0) <> 0 THEN R.KM_TOTAL_VIAGEM_ROTEIRIZACAO ELSE "
      "NVL(S.DISTANCIA_KM, 0) END, (SELECT MIN(NVL(IT.TIPO_VALOR, 'P')) FROM "
      "KAPRO_VEN.TRANSPORTADORA_FRETE_VENDA T JOIN KAPRO_VEN.CALCULO_FRETE C ON "
      "C.ID_CALCULO_FRETE = T.ID_CALCULO_FRETE JOIN KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM IT ON "
      "IT.ID_PRECO_FRETE_DESTINO = C.ID_PRECO_FRETE_DESTINO WHERE T.CODIGO_EMPRESA = "
      "R.CODIGO_EMPRESA AND T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA AND "
      "(IT.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA OR IT.ID_SETOR_ENTREGA IS NULL)) "
      "FROM KAPRO_VEN.ROMANEIO R LEFT JOIN KAPRO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = "
      "R.ID_SETOR_ENTREGA WHERE R.SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", romaneio);
  r->Execute();
  if (!r->Next()) db::RaiseApplicationError(-20001, "Romaneio não encontrado.");
  const double tabela = r->AsFloat(0), despesas = r->AsFloat(1), distancia = r->AsFloat(2);
  const std::string tipo = r->IsNull(3) ? "P" : r->AsString(3);
  r->Close();
  const double frete = tipo == "P"   ? tabela * PesoBrutoRomaneio(conn, romaneio)
                       : tipo == "M" ? tabela * distancia
                                     : tabela;
  RateiaFrete(conn, romaneio, std::round((frete + despesas) * 100.0) / 100.0);
  return Variant();
}

// CALCULAR_FRETE_MANUAL(load list): the typed price per kg of the vehicle's capacity, or of the
// gross weight when the load is heavier, plus the orders' additional expenses, apportioned
// among the orders.
Variant CalcularFreteManual(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant romaneio = call.Arg(0);
  auto r = conn.Prepare(
      "SELECT NVL(R.VALOR_FRETE_TABELA, 0), NVL(E.CAPACIDADE_CARGA, 0), (SELECT "
      "NVL(SUM(NVL(P.DESPESA_ADICIONAL, 0)), 0) FROM KAPRO_VEN.PEDIDO P WHERE "
      "P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) FROM KAPRO_VEN.ROMANEIO R LEFT JOIN "
      "KAPRO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO WHERE "
      "R.SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", romaneio);
  r->Execute();
  if (!r->Next()) db::RaiseApplicationError(-20001, "Romaneio não encontrado.");
  const double preco = r->AsFloat(0), capacidade = r->AsFloat(1), despesas = r->AsFloat(2);
  r->Close();
  const double peso = std::max(capacidade, PesoBrutoRomaneio(conn, romaneio));
  RateiaFrete(conn, romaneio, std::round((preco * peso + despesas) * 100.0) / 100.0);
  return Variant();
}

// SALDO_PEDIDO_CTE(CT-e order): its value less the freight of the load lists carried under it.
Variant SaldoPedidoCte(db::RoutineCall& call) {
  const Variant saldo = call.Conn.SelectValue(
      "SELECT NVL(C.VALOR_PEDIDO, 0) - NVL((SELECT SUM(NVL(R.VALOR_FRETE, 0)) FROM "
      "KAPRO_VEN.ROMANEIO R WHERE R.ID_CTE_PEDIDO = C.ID_CTE_PEDIDO), 0) "
      "FROM KAPRO_FIS.CTE_PEDIDO C WHERE C.ID_CTE_PEDIDO = :C",
      {call.Arg(0)});
  return Variant(Numero(saldo));
}

}  // namespace

void RegisterRomaneio(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_ROMANEIO.VALIDA_ARQUIVO_REMESSA",
                       Funcao(14, ValidaArquivoRemessa));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ROMANEIO.IMPORTACAO_REMESSA", Funcao(1, ImportacaoRemessa));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ROMANEIO.DESFAZER_IMPORTACAO_REMESSA",
                       Funcao(1, DesfazerImportacaoRemessa));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO",
                       Funcao(1, AtualizaItemPedido));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO",
                       Funcao(1, AtualizaConsistItemRecepcao));
  conn.RegisterRoutine("KAPRO_VEN.PESO_BRUTO_PRODUTO",
                       SoLeitura(Funcao(4, PesoBrutoProduto, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.TIPO_CALCULO_TABELA_FRETE",
                       SoLeitura(Funcao(1, TipoCalculoTabelaFrete, db::FieldType::Integer)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_FRETE_DESTINO_FAIXA_KM.VALOR_FRETE_ROMANEIO",
                       SoLeitura(Funcao(1, ValorFreteRomaneio, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PESO_BRUTO_ITEM",
                       SoLeitura(Funcao(1, PesoBrutoItemRotina, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO",
                       Funcao(1, CalcularFreteAutomatico));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_MANUAL",
                       Funcao(1, CalcularFreteManual));
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE",
                       SoLeitura(Funcao(1, SaldoPedidoCte, db::FieldType::Float)));
}

}  // namespace kapro::database::routines
