// The order item's rules over the order entry demo: the price the price function's row gives,
// the average weight and the item total, the checks the order form calls while saving, the
// item's own price table, FIFO campaigns, billing units, and box and pallet reservations.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/exceptions.h"
#include "platform/data/query.h"
#include "sales/itens/item_pedido_regras.h"
#include "sales/itens/reserva_item.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

// Fixture for the tests that need rows in the database. Googletest builds a new object for each
// TEST_F, so the constructor's loading runs again before every one of them. The plain TEST cases
// above those call the rules with literal values and touch no connection.
class ItemPedido : public teste::BaseDigitacao {
 protected:
  // The scripts run in the listed order, cuts before items, on top of whatever the base class has
  // already set up. They are read from the source tree at run time, so KAPRO_SOURCE_DIR must still
  // point to it when the tests run.
  ItemPedido() {
    const teste::fs::path raiz(KAPRO_SOURCE_DIR);
    for (const teste::fs::path& p : {raiz / "database/demo/demo_pedidos_cortes.sql",
                                     raiz / "database/demo/demo_pedidos_itens.sql"})
      for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) conn->ExecSQL(c);
    // Makes 4103 the picking chamber on every parameter row. The candidate test depends on it,
    // since box 410007 is left out of the offer for resting in that chamber.
    conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 4103");
    // Adds warehouse 951 only when the demo has not done so, which avoids a duplicate. The stock
    // average calls further down pass this code.
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) SELECT "
        "951, 1, 'ALMOXARIFADO CENTRAL' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
        "KAPRO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = 951)");
  }
  // Runs a candidate query for one product and returns one column as text, in the order the query
  // gives its rows, so comparing the vectors checks the sorting too. Only SEQUENCIAL_PRODUTO is
  // bound: a query with more parameters has to be opened by hand. No rows gives an empty vector.
  std::vector<std::string> Coluna(const std::string& sql, const std::string& coluna,
                                  const Variant& produto) {
    data::Query q(conn.get());
    q.SQL.SetText(sql);
    q.ParamByName("SEQUENCIAL_PRODUTO").SetValue(produto);
    q.Open();
    std::vector<std::string> r;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName(coluna).AsString());
    return r;
  }
};

TEST(ItemPedidoRegras, PrecoDaTabelaPorOrdemDePrioridade) {
  struct Caso {
    const char* nome;
    item::PrecosTabela precos;
    double preco;
    const char* descricao;
  };
  // The five prices go by position and a zero counts as absent. In the first case the third price,
  // 10, wins although the fifth is lower at 9, and the text quotes the first, 11, not the second,
  // 12. With the first at zero, the text quotes the second instead. When both stand alone, as in
  // the last case, 7.12344 wins over 8 and is cut to 7.1234 with no description.
  const Caso casos[] = {
      {"liberado vence acordo",
       {11, 12, 10, 0, 9},
       10,
       "(*Preço Liberado*) - Valor Tabela: 11,0000"},
      {"so tabela", {0, 12.5, 0, 0, 0}, 12.5, ""},
      {"promocao", {0, 12.5, 0, 11.25, 0}, 11.25, "(*Preço Promocional*) - Valor Tabela: 12,5000"},
      {"acordo vence promocao",
       {0, 1234.5, 0, 11.25, 9.87654},
       9.8765,
       "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 1.234,5000"},
      {"minimo arredondado a 4 casas", {7.12344, 8, 0, 0, 0}, 7.1234, ""},
  };
  for (const Caso& c : casos) {
    const item::PrecoEscolhido p = item::EscolhePreco(c.precos);
    EXPECT_DOUBLE_EQ(p.Preco, c.preco) << c.nome;
    EXPECT_EQ(p.Descricao, c.descricao) << c.nome;
  }
}

TEST(ItemPedidoRegras, TotaisComDescontoEConversaoDeUnidade) {
  struct Caso {
    const char* nome;
    double quantidade, unitario, desconto;
    bool unidade;
    const char* codigoUnidade;
    double xPeso;
    bool semArredondar;
    double total;
  };
  // The weight enters the total only for a unit item priced by KG: 3 units x 2.5 x 5 = 37.5, while
  // the same figures in CX give 3 x 5 = 15. The discount is a percentage, so 55 less 10% is 49.5.
  // Both 10.125 and 10.375 are exact in binary, so they are true ties and show rounding to the
  // even cent: 10.12 and 10.38.
  const Caso casos[] = {
      {"quilos", 10, 5.5, 0, false, "KG", 0, false, 55},
      {"desconto de 10%", 10, 5.5, 10, false, "KG", 0, false, 49.5},
      {"unidades vendidas por quilo", 3, 5, 0, true, "KG", 2.5, false, 37.5},
      {"unidades de caixa", 3, 5, 0, true, "CX", 2.5, false, 15},
      {"meio centavo para o par abaixo", 1, 10.125, 0, false, "KG", 0, false, 10.12},
      {"meio centavo para o par acima", 1, 10.375, 0, false, "KG", 0, false, 10.38},
      {"moeda estrangeira sem arredondar", 1, 10.125, 0, false, "KG", 0, true, 10.125},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(item::ValorTotal(c.quantidade, c.unitario, c.desconto, c.unidade,
                                      c.codigoUnidade, c.xPeso, c.semArredondar),
                     c.total)
        << c.nome;
}

TEST(ItemPedidoRegras, PesoMedioEUnidadesDeUmItemPesado) {
  struct Caso {
    const char* nome;
    bool unidade;
    const char* codigo;
    double quantidade;
    std::optional<double> peso;
    int unidades;
    const char* descricao;
    const char* media;
  };
  // The unit count is quantity over unit weight rounded to the nearest: 10 / 3 = 3.33 gives 3 and
  // 10.5 / 3 = 3.5 gives 4. A positive quantity never falls to zero here, as 0.2 / 3 = 0.07 still
  // gives 1, but a missing weight gives 0. Unit items report no count; they show a weight with
  // three decimals, which stays at 0,000 for CX even with a weight of 2.16.
  const Caso casos[] = {
      {"10 kg de 3 kg", false, "KG", 10, 3, 3, "Unidade Média :", "3"},
      {"10,5 kg sobe", false, "KG", 10.5, 3, 4, "Unidade Média :", "4"},
      {"0,2 kg e uma unidade", false, "KG", 0.2, 3, 1, "Unidade Média :", "1"},
      {"sem peso", false, "KG", 10, std::nullopt, 0, "Unidade Média :", "0"},
      {"unidade por quilo", true, "KG", 3, 2.5, 0, "Peso Médio :", "2,500"},
      {"unidade de caixa", true, "CX", 3, 2.16, 0, "Peso Médio :", "0,000"},
  };
  for (const Caso& c : casos) {
    item::DadosPesoMedio d;
    d.Unidade = c.unidade;
    d.CodigoUnidade = c.codigo;
    d.Quantidade = c.quantidade;
    d.PesoUnidade = c.peso;
    const item::PesoMedio p = item::CalculaPesoMedio(d);
    EXPECT_EQ(p.MediaQuantidade, c.unidades) << c.nome;
    EXPECT_EQ(p.Descricao, c.descricao) << c.nome;
    EXPECT_EQ(p.Media, c.media) << c.nome;
  }
  // A shipped weighed item counts its shipped units; a shipped unit item its shipped average.
  item::DadosPesoMedio e;
  // Neither the ordered quantity nor the unit weight is set, so both results can only come from
  // the shipped figures. ExpedidoItem stays true for the second half, where the average is 61.8 /
  // 3 = 20.6.
  e.Unidade = false;
  e.ExpedidoItem = true;
  e.KilosExpedidos = 61.8;
  e.UnidadesExpedidas = 3;
  EXPECT_EQ(item::CalculaPesoMedio(e).MediaQuantidade, 3);
  e.Unidade = true;
  e.CodigoUnidade = "KG";
  EXPECT_EQ(item::CalculaPesoMedio(e).Media, "20,600");
}

TEST(ItemPedidoRegras, RecusasDeExpedicaoComissaoCriterioEExportacao) {
  // An empty optional means the change is accepted. The equal quantity passes, so the shipped
  // amount itself is the lowest one allowed. Where a text is expected, value_or turns an
  // unexpected acceptance into an empty string, which fails the comparison without throwing.
  EXPECT_FALSE(item::RecusaExpedicao(12, 12, false));
  EXPECT_EQ(item::RecusaExpedicao(1212, 11.999, false).value_or(""),
            "Este Item está Expedido. Somente quantidades maiores do que a expedida (1.212,000) "
            "serão aceitas.");
  EXPECT_FALSE(item::RecusaExpedicao(12, 11, true));  // re-billing takes any quantity
  const std::string reduzir = "Usuário não possui permissão para reduzir o percentual de comissão!";
  const std::string aumentar =
      "Usuário não possui permissão para aumentar o percentual de comissão!";
  // The second argument selects the direction that is refused: 0 blocks going from 3 down to 2.5,
  // 1 blocks going up to 3.5, and 2 lets even 9 through. With the first argument false nothing is
  // checked, so a drop to 0 passes under mode 0.
  EXPECT_EQ(item::RecusaComissao(true, Variant(0), 3, 2.5).value_or(""), reduzir);
  EXPECT_FALSE(item::RecusaComissao(true, Variant(0), 3, 3.5));
  EXPECT_EQ(item::RecusaComissao(true, Variant(1), 3, 3.5).value_or(""), aumentar);
  EXPECT_FALSE(item::RecusaComissao(true, Variant(1), 3, 2.5));
  EXPECT_FALSE(item::RecusaComissao(true, Variant(2), 3, 9));
  EXPECT_FALSE(item::RecusaComissao(false, Variant(0), 3, 0));
  // Criteria of an item of 20 units summing 18: a criterion of 10 altered to 12 fits, to 13
  // not.
  EXPECT_FALSE(item::RecusaCriterio(18, 12, 10, 20));
  // The new sum replaces the old value of the criterion: 18 - 10 + 13 = 21, the figure shown in
  // the message. With 12 the sum is exactly 20, and reaching the item's quantity is allowed.
  EXPECT_EQ(item::RecusaCriterio(18, 13, 10, 20).value_or(""),
            "Quantidade do critério(21) deve ser menor ou igual a quantidade do Pedido(20)!!\r\r"
            "Obs: Aqui é considerado a quantidade da composição do produto.");
  EXPECT_FALSE(item::RecusaExportacao(1000, 1000));
  // Exported and ordered quantities must match exactly, so both directions are refused. The
  // numbers appear in short form here, 999,9 and 1000, unlike the shipping message with its
  // thousands point and three decimals.
  EXPECT_EQ(item::RecusaExportacao(999.9, 1000).value_or(""),
            "Atenção! Na aba exportação, a quantidade informada que será exportada está menor que "
            "a quantidade do item do Pedido! Quantidade exportada:999,9, Quantidade do "
            "pedido:1000.  Por Favor verifique!");
  EXPECT_NE(item::RecusaExportacao(1000.5, 1000).value_or("").find("está maior que"),
            std::string::npos);
}

TEST_F(ItemPedido, TabelaDePrecoDoItem) {
  // Table 394 belongs to company 2 while every check below passes company 1. Being of type UN, it
  // cannot be refused for its payment condition, which leaves ownership as the only ground in its
  // two cases.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, "
      "CODIGO_EMPRESA, TIPO_PRECO) VALUES (394, '104', 'TABELA FILIAL', 2, 'UN')");
  // Links the table to representative 391, the one used in every call, so with the decentralised
  // flag off it is accepted as the representative's table.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, "
      "CODIGO_REPRESENTANTE) VALUES (394, 391)");
  const std::string condicao =
      "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço "
      "informada neste Item !";
  const std::string dono = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
  struct Caso {
    const char* nome;
    int tabela, condicao, cliente;
    bool descentralizada;
    std::string recusa;
  };
  // Table 391 with condition 391 is the accepted base and the other rows depart from it. Customer
  // 3904 has a table of its own, so the representative's table 391 is refused for that customer,
  // while 392 is accepted. The last two rows differ only in the flag, which makes the table's
  // company count.
  const Caso casos[] = {
      {"condicao da tabela", 391, 391, 3901, false, ""},
      {"condicao fora da tabela", 391, 393, 3901, false, condicao},
      {"tabela UN serve a toda condicao", 392, 393, 3901, false, ""},
      {"cliente com tabela propria", 391, 391, 3904, false, dono},
      {"a propria tabela do cliente", 392, 391, 3904, false, ""},
      {"outra empresa sem descentralizar", 394, 391, 3901, false, ""},
      {"outra empresa descentralizada", 394, 391, 3901, true, dono},
  };
  for (const Caso& c : casos) {
    const auto r =
        item::RecusaTabelaItem(*conn, {Variant(c.tabela), Variant(c.condicao), Variant(391),
                                       Variant(c.cliente), Variant(1), c.descentralizada});
    EXPECT_EQ(r.value_or(""), c.recusa) << c.nome;
  }
  // The latest occurrence blocks the table, an older block does not.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, "
      "DATA, SITUACAO) VALUES (391, '101', TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'B')");
  // These are the arguments of the accepted first case, so the refusal can only come from the
  // occurrence just inserted.
  EXPECT_EQ(item::RecusaTabelaItem(
                *conn, {Variant(391), Variant(391), Variant(391), Variant(3901), Variant(1), false})
                .value_or(""),
            "Não é possível realizar esta operação com uma Tabela Bloqueada!");
  // Two days after the block comes an occurrence with situation L. The blocking row stays in the
  // table, so a check that merely looked for some B row would still refuse.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, "
      "DATA, SITUACAO) VALUES (391, '101', TO_DATE('12/12/2026', 'DD/MM/YYYY'), 'L')");
  EXPECT_FALSE(item::RecusaTabelaItem(
      *conn, {Variant(391), Variant(391), Variant(391), Variant(3901), Variant(1), false}));
  EXPECT_TRUE(item::PermiteAlterarPreco(*conn, Variant(391)));
  EXPECT_FALSE(item::PermiteAlterarPreco(*conn, Variant(393)));
  EXPECT_TRUE(item::PermiteAlterarPreco(*conn, Variant(999)));
}

TEST_F(ItemPedido, CampanhasUnidadesDeFaturamentoEPesoMedioDoEstoque) {
  // A fixed issue date keeps the campaign answers independent of the day the tests run.
  const TDateTime emissao = EncodeDate(2026, 12, 17);
  // Each refusal below changes one argument of this accepted call, so a match needs the product,
  // the third argument and the customer together.
  EXPECT_TRUE(
      item::CampanhaVigenteProduto(*conn, Variant(4101), Variant(1), emissao, Variant(3902)));
  EXPECT_FALSE(
      item::CampanhaVigenteProduto(*conn, Variant(4102), Variant(1), emissao, Variant(3902)));
  EXPECT_FALSE(
      item::CampanhaVigenteProduto(*conn, Variant(4101), Variant(1), emissao, Variant(3901)));
  EXPECT_FALSE(
      item::CampanhaVigenteProduto(*conn, Variant(4101), Variant(2), emissao, Variant(3902)));
  // The offer also asks for the order's representative (entity code) and table number.
  EXPECT_TRUE(item::CampanhaOferecida(*conn, Variant(1), emissao, Variant(391), Variant("101"),
                                      Variant(3902)));
  // The same method: this call changes only the representative and the next one only the table
  // number.
  EXPECT_FALSE(item::CampanhaOferecida(*conn, Variant(1), emissao, Variant(392), Variant("101"),
                                       Variant(3902)));
  EXPECT_FALSE(item::CampanhaOferecida(*conn, Variant(1), emissao, Variant(391), Variant("102"),
                                       Variant(3902)));
  // The result is the unit to bill in when it differs from the one asked for. An empty optional
  // means the unit stays as it is, so the caller must keep its own.
  EXPECT_EQ(item::UnidadeFaturamento(*conn, Variant(3903), "PC").value_or("-"), "PECA");
  EXPECT_FALSE(item::UnidadeFaturamento(*conn, Variant(3903), "CX"));  // its own, no conversion
  // Stock average of the picanha's boxes in stock (the shipped one aside).
  EXPECT_NEAR(Valor("SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(3901, 1, SYSDATE, 951) FROM DUAL")
                  .AsFloat(),
              (21.4 + 19.8 + 20.6) / 3, 1e-9);
  // Without a stock average the function gives null, not zero, so a caller has to test for it
  // before dividing.
  EXPECT_TRUE(
      Valor("SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(3904, 1, SYSDATE, 0) FROM DUAL").IsNull());
  // Joins the two earlier steps: the average of 20.6 comes from the stock, as in the query above,
  // and then divides the quantity to give the unit count.
  const item::PesoMedio p =
      item::AtualizaPesoMedio(*conn, Variant(39011), Variant(3901), false, "KG", 85.5, false, true,
                              Variant(1), Variant(951));
  EXPECT_NEAR(p.xPeso, 20.6, 1e-9);
  EXPECT_EQ(p.MediaQuantidade, 4);  // 85,5 / 20,6 = 4,15
}

TEST_F(ItemPedido, CaixasEPalletsCandidatos) {
  // Reserved (410001), resting (410005), on a pallet with an open occurrence (410006) and in the
  // picking chamber (410007) are not offered.
  EXPECT_EQ(Coluna(item::SqlCaixasCandidatas(false), "ID_LOTE_ENTRADA", Variant(3903)),
            (std::vector<std::string>{"410002", "410003", "410004"}));
  // The quantities of these three boxes add up to the pallet availability checked further down:
  // 21.4 + 19.8 + 20.6 = 61.8.
  EXPECT_EQ(Coluna(item::SqlCaixasCandidatas(false), "ID_LOTE_ENTRADA", Variant(3901)),
            (std::vector<std::string>{"410011", "410012", "410013"}));
  // A pallet with a reservation is no longer offered, nor are its boxes.
  EXPECT_EQ(Coluna(item::SqlPalletsCandidatos(false), "ID_PALLET", Variant(3903)),
            (std::vector<std::string>{"4101", "4102"}));
  // Reserving a quantity of 1 is enough to withdraw pallet 4102 from the offer. Box 410004
  // disappears from the box list along with it, although no box reservation is written.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_RESERVA_PALLET (ID_ITEM_RESERVA_PALLET, SEQUENCIAL_ITEM_PEDIDO, "
      "ID_PALLET, QUANTIDADE_RESERVADA) VALUES (KAPRO_VEN.SQ_ITEM_RESERVA_PALLET.NEXTVAL, 39012, "
      "4102, 1)");
  EXPECT_EQ(Coluna(item::SqlPalletsCandidatos(false), "ID_PALLET", Variant(3903)),
            std::vector<std::string>{"4101"});
  EXPECT_EQ(Coluna(item::SqlCaixasCandidatas(false), "ID_LOTE_ENTRADA", Variant(3903)),
            (std::vector<std::string>{"410002", "410003"}));
  // Available per pallet: each box counts 1, or its own quantity for products moved by it.
  EXPECT_EQ(Coluna(item::SqlPalletsCandidatos(false), "DISPONIVEL", Variant(3901)),
            std::vector<std::string>{"61,8"});
  // Passing true adds the PESQUISA parameter, which Coluna does not bind, so the query is opened
  // here directly. The text may match inside the box number: 0003 finds 000410003.
  data::Query q(conn.get());
  q.SQL.SetText(item::SqlCaixasCandidatas(true));
  q.ParamByName("SEQUENCIAL_PRODUTO").SetValue(Variant(3903));
  q.ParamByName("PESQUISA").SetValue(Variant("0003"));
  q.Open();
  // An assertion, because the next line reads a field of the row found.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("NUMERO_CAIXA").AsString(), "000410003");
}

TEST_F(ItemPedido, ReservasAteAQuantidadeDoItem) {
  // Item 39012: 25 units, one box reserved by the demo.
  EXPECT_EQ(item::TotalReserva(*conn, Variant(39012)), 1);
  // The fourth argument is the item's quantity and the last one says whether it is sold by weight.
  // An empty result means that there is nothing to warn about. The two boxes join the one already
  // reserved, giving 3.
  EXPECT_FALSE(
      item::ReservaCaixas(*conn, Variant(39012), {Variant(410002), Variant(410003)}, 25, false));
  EXPECT_EQ(item::TotalReserva(*conn, Variant(39012)), 3);
  // What is missing is 25 - 3 = 22. Over-reservation is floored, so 2 against 3 shows 0 and not
  // -1.
  const item::Saldo s = item::SaldoReserva(25, 3);
  EXPECT_EQ(s.Faltam, "22");
  EXPECT_EQ(s.Total, "25");
  EXPECT_EQ(item::SaldoReserva(2, 3).Faltam, "0");
  // A unit item of 4 takes only the one box it still lacks.
  conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 4 WHERE SEQUENCIAL_ITEM = 39012");
  // Three boxes are already reserved, so 4 - 3 leaves room for one of the two offered. The surplus
  // box is dropped without a warning, hence the empty result.
  EXPECT_FALSE(
      item::ReservaCaixas(*conn, Variant(39012), {Variant(410004), Variant(410011)}, 4, false));
  // Counts over both boxes, so it proves that exactly one was stored without saying which.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_RESERVA_CAIXA WHERE ID_LOTE_ENTRADA IN "
                  "(410004, 410011)")
                .AsInteger(),
            1);
  // A weight item reserves every box chosen and warns when it goes beyond its quantity.
  EXPECT_EQ(item::ReservaCaixas(*conn, Variant(39011),
                                {Variant(410011), Variant(410012), Variant(410013)}, 2, true)
                .value_or(""),
            "Caixas reservadas (3) além da quantidade do item (2).");
  // A box reserved meanwhile by someone else fails the whole choice.
  const double antes = item::TotalReserva(*conn, Variant(39011));
  // Box 410011 was reserved just above, so it cannot be taken again. It comes after 410099 in the
  // list, and the unchanged total afterwards shows that nothing of a failed choice stays behind,
  // not even a box listed before the one that failed.
  EXPECT_THROW(
      item::ReservaCaixas(*conn, Variant(39011), {Variant(410099), Variant(410011)}, 100, true),
      std::exception);
  EXPECT_EQ(item::TotalReserva(*conn, Variant(39011)), antes);
}

TEST_F(ItemPedido, PalletsReservamOQueFalta) {
  conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 100 WHERE SEQUENCIAL_ITEM = 39011");
  // Starts the item with 30 of its 100 already on pallet 9001, leaving 70 to be found.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_RESERVA_PALLET (ID_ITEM_RESERVA_PALLET, SEQUENCIAL_ITEM_PEDIDO, "
      "ID_PALLET, QUANTIDADE_RESERVADA) VALUES (KAPRO_VEN.SQ_ITEM_RESERVA_PALLET.NEXTVAL, 39011, "
      "9001, 30)");
  // Each pair is a pallet and what it has available, used in the given order. Of the missing 70,
  // pallet 9002 gives its 50 and 9003 gives 20 of its 40. Nothing is left for 9004, so the result
  // is 2, the number of pallets actually reserved.
  EXPECT_EQ(
      item::ReservaPallets(*conn, Variant(39011),
                           {{Variant(9002), 50}, {Variant(9003), 40}, {Variant(9004), 10}}, 100),
      2);
  data::Query q(conn.get());
  // Sorting by pallet makes the joined text below predictable. Its quantities, 30 + 50 + 20, close
  // the item at exactly 100.
  q.SQL.SetText(
      "SELECT ID_PALLET, QUANTIDADE_RESERVADA FROM KAPRO_VEN.ITEM_RESERVA_PALLET WHERE "
      "SEQUENCIAL_ITEM_PEDIDO = 39011 ORDER BY ID_PALLET");
  q.Open();
  std::string reservas;
  for (q.First(); !q.Eof(); q.Next())
    reservas += q.Fields(0).AsString() + ":" + q.Fields(1).AsString() + " ";
  EXPECT_EQ(reservas, "9001:30 9002:50 9003:20 ");
  // Fully reserved: no pallet more.
  EXPECT_EQ(item::ReservaPallets(*conn, Variant(39011), {{Variant(9004), 10}}, 100), 0);
}

}  // namespace
}  // namespace kapro
