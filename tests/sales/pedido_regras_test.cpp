// The order's rules: situation texts, price checks, credit limits, and the database side of
// closing and reopening over the demo orders (database/demo/demo_pedidos.sql).
#include <gtest/gtest.h>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "sales/pedido_regras.h"
#include "tests/sales/base_digitacao.h"

namespace kapro::teste {
namespace {

using namespace kapro::pedido;

// A row starts from one approved order and changes only the fields it is about, so its outcome
// shows the effect of those fields. Where two rules apply at once the row shows which wins.
// SituacaoPed and CondicaoPedido are both checked because they move separately: an order can read
// Faturado while its condition is still ABERTO.
TEST(SituacaoPedido, FirstMatchingRuleNamesTheSituation) {
  struct Caso {
    const char* nome;
    DadosSituacao d;
    const char* ped;
    const char* condicao;
  };
  // This order must come out as Aprovado by itself: closed, with items, and 500 against a minimum
  // of 300. The rows copy it, so a change here shifts them too; a ValorTotal under 300 would turn
  // the plain approved row into Incompleto.
  DadosSituacao base;
  base.Situacao = "A";
  base.Fechado = 1;
  base.QuantiaItens = 2;
  base.ValorTotal = 500;
  base.PedidoMinimo = 300;
  base.PedidoMix = 0;
  // Applies the change to a copy, so base stays intact for the next row. base is captured by
  // reference and read at the call, so it has to be filled in before com is used.
  auto com = [&](auto muda) {
    DadosSituacao d = base;
    muda(d);
    return d;
  };
  const Caso casos[] = {
      {"aprovado aberto", com([](auto& d) { d.Fechado = 0; }), "Incompleto", "ABERTO"},
      {"aguardando fechado", com([](auto& d) { d.Situacao = "E"; }), "Pendente", "ABERTO"},
      {"abaixo do minimo com corte", com([](auto& d) {
         // With CorteAutomatico set, 100 against a minimum of 300 does not make the order
         // Incompleto, and status E shows through as Pendente. The next row has the same total on
         // an approved order without the cut, and does become Incompleto.
         d.Situacao = "E";
         d.ValorTotal = 100;
         d.CorteAutomatico = 1;
       }),
       "Pendente", "ABERTO"},
      {"abaixo do minimo", com([](auto& d) { d.ValorTotal = 100; }), "Incompleto", "ABERTO"},
      {"sintegra nao consultado", com([](auto& d) { d.SituacaoSintegra = "N"; }), "Incompleto",
       "ABERTO"},
      {"aprovado", base, "Aprovado", "ABERTO"},
      {"expedido", com([](auto& d) {
         // The same count of 2 appears in the next row, and what goes with it decides: with
         // TemRomaneio both texts say shipped, while with a weight of 10 and no TemRomaneio the
         // order is Em Expedição and its condition stays ABERTO.
         d.CountExpedido = 2;
         d.TemRomaneio = true;
       }),
       "Expedido", "EXPEDIDO"},
      {"em expedicao", com([](auto& d) {
         d.CountExpedido = 2;
         d.QuantidadePeso = 10;
       }),
       "Em Expedição", "ABERTO"},
      {"cancelado", com([](auto& d) { d.Situacao = "C"; }), "Cancelado", "CANCELADO"},
      {"faturado", com([](auto& d) {
         d.Situacao = "F";
         // NotaSaida is what moves CondicaoPedido to FATURADO. The billed rows further down do not
         // set it and keep ABERTO, although their situation text is Faturado as well.
         d.NotaSaida = 1;
       }),
       "Faturado", "FATURADO"},
      {"reprovado", com([](auto& d) { d.Situacao = "R"; }), "Reprovado", "ABERTO"},
      // Billed is final: not incomplete when left open, shipped short of the minimum or
      // without the registry's consult.
      {"faturado aberto", com([](auto& d) {
         d.Situacao = "F";
         d.Fechado = 0;
       }),
       "Faturado", "ABERTO"},
      {"faturado abaixo do minimo", com([](auto& d) {
         d.Situacao = "F";
         d.ValorTotal = 100;
         d.SituacaoSintegra = "N";
       }),
       "Faturado", "ABERTO"},
  };
  for (const Caso& c : casos) {
    const Situacao s = ClassificaSituacao(c.d);
    EXPECT_EQ(s.SituacaoPed, c.ped) << c.nome;
    EXPECT_EQ(s.CondicaoPedido, c.condicao) << c.nome;
  }
  // The returned SituacaoPedido does not use the letters of the input Situacao. Input "C" is a
  // cancelled order and gives "CA", while output "C" belongs to the approved one, so comparing the
  // two fields directly would confuse approved with cancelled.
  EXPECT_EQ(ClassificaSituacao(com([](auto& d) { d.Situacao = "C"; })).SituacaoPedido, "CA");
  EXPECT_EQ(ClassificaSituacao(base).SituacaoPedido, "C");
  EXPECT_EQ(ClassificaSituacao(com([](auto& d) { d.ValorTotal = 1; })).SituacaoPedido, "E");
  EXPECT_EQ(CorSituacao("Incompleto"), 0xFF0000u);
  EXPECT_EQ(CorSituacao("Pendente"), 0x1E90FFu);
  // An unknown text gives an empty optional, so a caller has to test for a value before using the
  // colour.
  EXPECT_FALSE(CorSituacao("Outro").has_value());
}

TEST(ArredondamentoPedido, RoundsHalvesToEvenAndTruncatesTowardZero) {
  EXPECT_DOUBLE_EQ(ArredondaDecimais(4, 1.23455), 1.2346);  // 12345.5 after scaling: ties to even
  // 0.125 scales to 12.5 and goes down to the even 12, while 0.135 on the next line scales to 13.5
  // and goes up to 14. Rounding halves away from zero would give 0.13 here.
  EXPECT_DOUBLE_EQ(ArredondaDecimais(2, 0.125), 0.12);
  EXPECT_DOUBLE_EQ(ArredondaDecimais(2, 0.135), 0.14);
  // Scaled, this is 624999.9, and the fraction is dropped; rounding would have given 62.5.
  EXPECT_DOUBLE_EQ(TruncaDecimais(4, 62.49999), 62.4999);
  // -10000.9 after scaling becomes -10000. A floor would go to -10001 and return -1.0001.
  EXPECT_DOUBLE_EQ(TruncaDecimais(4, -1.00009), -1.0);
}

TEST(PrecoItem, PriceRegimesRefuseBelowTheirFloor) {
  LinhaPreco lista;
  lista.VendaLiberada = 1;
  lista.PrecoTabela = 69.9;
  lista.PrecoMinimo = 62.5;
  lista.PrecoMinimoTabela = 62.5;
  lista.PrecoMaximo = 79.9;
  // The agreement price is above the list minimum of 62.5, so 64.99 would pass the list's floor.
  // Its refusal, naming 65,0000, shows that the agreement's floor replaces the list's.
  lista.PrecoAcordo = 65;
  lista.PesoMinimoNegociado = 10;
  RegimePreco item;
  item.UtilizaTabelaPreco = true;
  item.CodigoProduto = "3901";
  struct Caso {
    const char* nome;
    double unitario;
    int campanha;
    bool acordo;
    bool abaixoTabela;
    const char* mensagem;  // empty: accepted
  };
  // Prices are compared at four decimals: 62.49996 becomes 62.5000 and passes, while 62.4999 stays
  // below the floor. The ceiling is inclusive, so 79.9 passes and 80 does not. A campaign gets 50
  // through and ItemAbaixoTabela even 1, both under the list minimum.
  const Caso casos[] = {
      {"no minimo", 62.5, 0, false, false, ""},
      {"minimo por arredondamento", 62.49996, 0, false, false, ""},
      {"abaixo do minimo", 62.4999, 0, false, false,
       "Valor unitário não pode ser menor que 62,5000 !"},
      {"campanha fifo nao checa minimo", 50, 7, false, false, ""},
      {"acordo abaixo", 64.99, 0, true, false, "Valor unitário não pode ser menor que 65,0000 !"},
      {"acordo truncado", 65.00009, 0, true, false, ""},
      {"abaixo da tabela liberado", 1, 0, false, true, ""},
      {"acima do teto", 80, 0, false, false, "O valor máximo permitido é de R$ 79,9000"},
      {"no teto", 79.9, 0, false, false, ""},
  };
  for (const Caso& c : casos) {
    // Each row works on its own copy, so a flag set for one regime does not carry over to the next
    // row.
    RegimePreco i = item;
    i.ValorUnitario = c.unitario;
    i.CampanhaFifo = c.campanha;
    i.CondicaoDescontoAcrescer = c.acordo;
    i.ItemAbaixoTabela = c.abaixoTabela;
    std::optional<Recusa> recusa;
    const PrecoAceito aceito = VerificaPreco(i, lista, recusa);
    EXPECT_EQ(recusa ? recusa->Mensagem : "", c.mensagem) << c.nome;
    // The returned limits are checked just for accepted prices under the plain list regime; the
    // other rows say nothing about them. A missing limit reads as -1, which matches neither 62.5
    // nor 10, so it fails the check.
    if (!recusa && !c.acordo && !c.abaixoTabela && c.campanha == 0) {
      EXPECT_EQ(aceito.ValorUnitarioMinimo.value_or(-1), 62.5) << c.nome;
      EXPECT_EQ(aceito.PesoMinimoNegociado.value_or(-1), 10) << c.nome;
    }
  }
}

TEST(PrecoItem, BaseTablePromotionFifoAndApproval) {
  LinhaPreco lista;
  // With a base table there are three possible floors: base 60, table 58 and promotion 59.
  // Refusing 58.5 with 59,0000 in the message and then accepting 59 shows that the promotional
  // price is the floor, even below the base price.
  lista.TabelaPrecoBase = 5;
  lista.NumeroTabelaBase = "900";
  lista.PrecoBase = 60;
  lista.PrecoTabela = 58;
  lista.PrecoPromocao = 59;
  lista.PrecoMaximo = 70;
  lista.SequencialProdutoBase = Variant(3901.0);
  RegimePreco item;
  item.UtilizaTabelaPreco = true;
  item.CodigoProduto = "3901";
  std::optional<Recusa> recusa;
  item.ValorUnitario = 58.5;  // between the table and the promotional price
  VerificaPreco(item, lista, recusa);
  ASSERT_TRUE(recusa);
  EXPECT_EQ(recusa->Mensagem, "Valor unitário não pode ser menor que 59,0000 !");
  item.ValorUnitario = 59;
  // recusa still holds the refusal of 58.5 at this point. VerificaPreco must clear it when it
  // accepts a price, or a caller reusing the variable would see an old refusal.
  VerificaPreco(item, lista, recusa);
  EXPECT_FALSE(recusa);
  // A null sequence means the product is missing from the base table. The price of 59 was accepted
  // a moment ago, so this refusal comes from the missing product alone, and it sends the focus to
  // the product code.
  lista.SequencialProdutoBase = Variant::Null();
  VerificaPreco(item, lista, recusa);
  ASSERT_TRUE(recusa);
  EXPECT_EQ(recusa->Mensagem, "O Produto 3901 não está informado na Tabela Base 900 .Verifique!");
  EXPECT_EQ(recusa->Campo, Foco::CodigoProduto);

  // A campaign has its own floor in PrecoFifo, and 39.99 misses the 40 by one cent. The campaign
  // row of the previous test sets no PrecoFifo and is accepted at 50.
  LinhaPreco fifo;
  fifo.PrecoFifo = 40;
  RegimePreco campanha;
  campanha.CodigoProduto = "3901";
  campanha.CampanhaFifo = 3;
  campanha.ValorUnitario = 39.99;
  VerificaPreco(campanha, fifo, recusa);
  ASSERT_TRUE(recusa);
  EXPECT_TRUE(recusa->LimpaQuantidadeValor);
  EXPECT_EQ(recusa->Mensagem,
            "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ "
            "40,0000 ) !");

  std::string aviso;
  // The four calls try 75 against a maximum of 70. True stops the price and false lets it go on,
  // but METODO_O returns false and still fills aviso, so the caller has to look at the text as
  // well as the result. METODO_A stops the same price.
  EXPECT_FALSE(ValidaPrecoMaximo(70, 0, 75, 0, true, "METODO_O", aviso));
  EXPECT_EQ(aviso,
            "O valor máximo permitido é de R$ 70,0000. O Pedido será enviado para Aprovação!");
  EXPECT_TRUE(ValidaPrecoMaximo(70, 0, 75, 0, true, "METODO_A", aviso));
  EXPECT_FALSE(ValidaPrecoMaximo(70, 80, 75, 0, false, "", aviso));  // released above the price
  // A released price of 72 is above the maximum but does not reach 75, so it does not help; the 80
  // of the call before does.
  EXPECT_TRUE(ValidaPrecoMaximo(70, 72, 75, 0, false, "", aviso));
}

TEST(CreditoPedido, LimitsAsTheGateAppliesThem) {
  LinhaCredito c;
  c.Aberta = true;
  c.Disponivel = 1000;
  // Blocking takes both this flag and the category argument. With either one off, 5000 passes
  // against 1000 available. The limit itself may be reached exactly: 1000 passes and 1000.01 does
  // not.
  c.BloqueioLimiteCliente = 1;
  EXPECT_FALSE(UltrapassaCredito(c, false, true, 1000));
  EXPECT_TRUE(UltrapassaCredito(c, false, true, 1000.01));
  EXPECT_FALSE(UltrapassaCredito(c, true, true, 5000));    // card orders
  EXPECT_FALSE(UltrapassaCredito(c, false, false, 5000));  // category does not block
  c.BloqueioLimiteCliente = 0;
  EXPECT_FALSE(UltrapassaCredito(c, false, true, 5000));

  struct Caso {
    double pedido, rede, efetivo;
  };
  // The order's own positive limit wins over the chain's. Zero falls back to the chain's 1000, but
  // -1 gives 0 without falling back.
  for (const Caso& k :
       {Caso{500, 1000, 500}, Caso{0, 1000, 1000}, Caso{-1, 1000, 0}, Caso{0, 0, 0}}) {
    c.LimitePedido = k.pedido;
    c.LimitePedidoRede = k.rede;
    EXPECT_EQ(LimiteEfetivo(c), k.efetivo) << k.pedido;
  }
  // LimitePedidoRede is still 0 from the last row of the loop, so this 1000 is the limit in effect
  // for the checks below.
  c.LimitePedido = 1000;
  EXPECT_FALSE(UltrapassaPedido(c, false, 900, 100));
  EXPECT_TRUE(UltrapassaPedido(c, false, 900, 100.01));
  EXPECT_FALSE(UltrapassaPedido(c, true, 900, 5000));
  // The three amounts are added: 400 + 500 + 100.01 is one cent over 1000, and with 100 the sum
  // only reaches the limit.
  EXPECT_TRUE(UltrapassaDia(c, 400, 500, 100.01));  // a card order is checked per day too
  EXPECT_FALSE(UltrapassaDia(c, 400, 500, 100));
  // The day's other orders already reached or passed the limit: nothing is left.
  for (double dia : {1000.0, 1200.0}) EXPECT_TRUE(UltrapassaDia(c, dia, 0, 0.01)) << dia;
  // -1 makes the effective limit 0, which means unlimited, so 1200 + 500 + 100 passes. That must
  // stay distinct from a limit already used up, as in the loop above, where nothing remains and
  // 0.01 is too much.
  c.LimitePedido = -1;  // no limit
  EXPECT_FALSE(UltrapassaDia(c, 1200, 500, 100));
}

TEST_F(BaseDigitacao, ItemValueCountsWhatWasShippedOrWeighed) {
  struct Caso {
    // SQL text pasted into the call, which lets a row pass a literal NULL. The values are
    // positional, so their order must follow the function's parameters.
    const char* args;
    double valor;
  };
  // expedido, tipo, qtd peso, unitario, qtd expedido, quantidade, peso medio, unid peso,
  // unid medida, peso liquido, pais, indice, moeda1, casas
  const Caso casos[] = {
      {"0, 'P', 0, 68.5, 0, 85.5, NULL, 'KG', 'KG', 1, 1058, 0, 2, 2", 5856.75},
      {"0, 'U', 0, 10, 0, 3, 2.5, 'KG', 'KG', 1, 1058, 0, 2, 2", 75},  // units of a kilo product
      {"0, 'U', 0, 99.32, 0, 25, NULL, NULL, 'CX', 2.16, 1058, 0, 2, 2", 2483},
      {"1, 'P', 40.2, 52.4, 0, 40, NULL, 'KG', 'KG', 1, 1058, 0, 2, 2", 2106.48},
      {"1, 'U', 0, 10, 7, 9, NULL, NULL, 'CX', 1, 1058, 0, 2, 2", 70},
      {"1, 'U', 0, 10, 0, 9, NULL, NULL, 'CX', 1, 1058, 0, 2, 2", 90},
      {"0, 'P', 0, 13.2345, 0, 1, NULL, 'KG', 'KG', 1, 5860, 2, 2, 2", 13.235},  // in dollars
      {"0, 'P', 0, 0.005, 0, 1, NULL, 'KG', 'KG', 1, 1058, 0, 2, 2", 0.01},
  };
  // Three units of 2.5 kilos at 10 give 75. A shipped item counts the 7 shipped, but with 0
  // shipped it falls back to the 9 ordered. 0.005 becomes 0.01, so halves go up here, unlike in
  // ArredondaDecimais, where ties go to even. The tolerance absorbs floating-point noise and still
  // catches a wrong rounding.
  for (const Caso& c : casos)
    EXPECT_NEAR(Valor(std::string("SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(") +
                      c.args + ") FROM DUAL")
                    .AsFloat(),
                c.valor, 1e-9)
        << c.args;
  // The factor depends on the first two arguments: here 64 becomes 12.8, a fifth, while the next
  // call returns its 7 unchanged.
  EXPECT_DOUBLE_EQ(
      Valor("SELECT KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(392, 3904, 64) FROM DUAL").AsFloat(),
      12.8);
  EXPECT_DOUBLE_EQ(
      Valor("SELECT KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(391, 3901, 7) FROM DUAL").AsFloat(), 7);
}

TEST_F(BaseDigitacao, PriceListOfAProduct) {
  ConsultaPreco c;
  c.Tabela = Variant(391.0);
  c.Produto = Variant(3901.0);
  c.Condicao = Variant(391.0);
  c.Data = Variant(EncodeDate(2026, 12, 18));
  LinhaPreco l = LePreco(*conn, c);
  EXPECT_EQ(l.VendaLiberada, 1);
  EXPECT_DOUBLE_EQ(l.PrecoMinimo, 62.5);
  EXPECT_DOUBLE_EQ(l.PrecoMaximo, 79.9);
  // Zero means that the list has no base table, so the base-table price rules do not come into
  // play.
  EXPECT_EQ(l.TabelaPrecoBase, 0);
  c.Produto = Variant(3904.0);
  EXPECT_EQ(LePreco(*conn, c).VendaLiberada, 0);  // not released on this table
  c.Produto = Variant(9999.0);
  // A product off the table reads the same as one that is not released, and no exception is
  // raised, so VendaLiberada alone does not tell the two apart.
  EXPECT_EQ(LePreco(*conn, c).VendaLiberada, 0);  // not on the table at all
}

// The price list carries the newest release whose days hold the order's date, of the order's
// condition or of none, whose planned quantity the item reaches.
TEST_F(BaseDigitacao, PriceListCarriesTheReleaseThatApplies) {
  struct Liberacao {
    int Id;
    int Inicio, Fim;  // days of December 2026; Fim 0 is the single day
    const char* Condicao;
    double PesoMinimo, Preco;
  };
  // On the 18th with no quantity, 74102 fails on its condition, 74103 on its day and 74104 on its
  // 100 minimum, which leaves 60 from 74101. With 150 planned, 74104 applies as well and, being
  // newer, gives 57.
  for (const Liberacao& l :
       {Liberacao{74101, 15, 20, "NULL", 0, 60}, Liberacao{74102, 18, 0, "392", 0, 58},
        Liberacao{74103, 17, 0, "NULL", 0, 55}, Liberacao{74104, 16, 19, "391", 100, 57}})
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "PESO_MINIMO_LIBERACAO, PRECO_LIBERADO) VALUES (:ID, 1, 7401, 7402, 391, 3901, :I, :F, " +
            std::string(l.Condicao) + ", :PM, :P)",
        {Variant(l.Id), Variant(EncodeDate(2026, 12, l.Inicio)),
         l.Fim ? Variant(EncodeDate(2026, 12, l.Fim)) : Variant::Null(), Variant(l.PesoMinimo),
         Variant(l.Preco)});
  struct Caso {
    int Cliente, Dia;
    double Quantidade, Liberado;
  };
  // The 17th gives 55, since 74103 is newer than 74101. The 21st is past every range and client
  // 7499 has no release; both read as 0, the value for no release.
  for (const Caso& k : {Caso{7401, 18, 0, 60}, Caso{7401, 18, 150, 57}, Caso{7401, 17, 0, 55},
                        Caso{7401, 21, 150, 0}, Caso{7499, 18, 150, 0}}) {
    ConsultaPreco c;
    c.Tabela = Variant(391.0);
    c.Produto = Variant(3901.0);
    c.Empresa = Variant(1.0);
    c.Cliente = Variant(k.Cliente);
    c.Representante = Variant(7402.0);
    c.Condicao = Variant(391.0);
    // Half a day is added, so the order is dated at noon. Releases are stored by whole day, and
    // the single-day one of the 17th must still match an order with a time of day.
    c.Data = Variant(TDateTime(EncodeDate(2026, 12, k.Dia).Value + 0.5));
    c.QuantidadePrevista = Variant(k.Quantidade);
    EXPECT_DOUBLE_EQ(LePreco(*conn, c).PrecoLiberado, k.Liberado)
        << k.Cliente << " " << k.Dia << " " << k.Quantidade;
  }
}

// The same classification, this time fed from database rows. The next test builds on 39001
// starting as Incompleto: closing it is what makes it Aprovado.
TEST_F(BaseDigitacao, SituationOfTheDemoOrders) {
  EXPECT_EQ(SituacaoDoPedido(*conn, Variant(39001.0)).SituacaoPed, "Incompleto");
  EXPECT_EQ(SituacaoDoPedido(*conn, Variant(39002.0)).SituacaoPed, "Pendente");
  EXPECT_EQ(SituacaoDoPedido(*conn, Variant(39003.0)).SituacaoPed, "Aprovado");
  EXPECT_EQ(SituacaoDoPedido(*conn, Variant(39004.0)).SituacaoPed, "Faturado");
}

TEST_F(BaseDigitacao, ClosingValidatesThenClosesAndReopeningUndoes) {
  FechaPedido(*conn, Variant(39001.0), "ES");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
  EXPECT_EQ(Valor("SELECT SITUACAO_PRODUCAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "ES");
  EXPECT_EQ(SituacaoDoPedido(*conn, Variant(39001.0)).SituacaoPed, "Aprovado");
  EXPECT_FALSE(MotivoNaoReabrir(*conn, Variant(39001.0)));
  ReabrePedido(*conn, Variant(39001.0), false);
  // Packs two flags into one number: 10 means FECHADO is 0 and REVALIDAR_PEDIDO is 1, so a
  // reopened order is also marked for validation again.
  EXPECT_EQ(Valor("SELECT FECHADO + REVALIDAR_PEDIDO * 10 FROM KAPRO_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsFloat(),
            10);
  EXPECT_TRUE(
      Valor("SELECT SITUACAO_PRODUCAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
          .IsNullOrEmpty());

  // A reason from the validation: nothing written, the order stays open; mended, it closes.
  conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001");
  // FAIL returns from the test, so a wrongly accepted close does not run on into the steps below.
  // The reason is looked for as part of the message, since the database may wrap its own text
  // around it.
  try {
    FechaPedido(*conn, Variant(39001.0), "ES");
    FAIL() << "closed an order without items";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -20001);
    EXPECT_NE(std::string(e.what()).find("Pedido sem itens."), std::string::npos);
  }
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  // The failed close must not leave a transaction open, or the insert below would run inside it.
  EXPECT_FALSE(conn->InTransaction());
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (39019, 39001, 3901, 1, 'P', 70)");
  FechaPedido(*conn, Variant(39001.0), "PL");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);

  // A store-chain order whose items have no store quantities closes as it is: nothing is
  // distributed and it is not cancelled.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 39003");
  // The order is opened by a direct update rather than through ReabrePedido, so the close that
  // follows has something to do.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39003");
  FechaPedido(*conn, Variant(39003.0), "ES");
  // The two columns are joined as text: "1A" is closed and still approved, where a cancelled order
  // would end in C.
  EXPECT_EQ(Valor("SELECT FECHADO || SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                  "39003")
                .AsString(),
            "1A");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 39003")
                .AsFloat(),
            0);
}

TEST_F(BaseDigitacao, ReopeningRefusals) {
  struct Caso {
    const char* nome;
    const char* preparo;
    const char* mensagem;  // empty: allowed
  };
  const Caso casos[] = {
      {"sem permissao", "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = NULL",
       "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"},
      {"romaneio com placa e lacre",
       "UPDATE KAPRO_VEN.ROMANEIO SET PLACA_VEICULO = 'ABC1D23', NUMERO_LACRE = '778899'",
       "Operação não permitida! O Pedido 7002 já teve seu romaneio encerrado ao receber o lacre."},
      {"romaneio so com lacre", "UPDATE KAPRO_VEN.ROMANEIO SET NUMERO_LACRE = '778899'", ""},
      {"cartao pre-autorizado",
       "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 393, CARTAO_SITUACAO = 'P' "
       "WHERE SEQUENCIAL_PEDIDO = 39002",
       "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui "
       "Pagamento por meio de Cartão de Crédito, porque já foi enviado Requisição de "
       "Pré-Autorização para a Operadora do Cartão!"},
      {"ordem de transferencia",
       "INSERT INTO KAPRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, "
       "TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 39002)",
       "Operação não permitida! O Pedido 7002 é proveniente de uma transferência e não pode ser "
       "alterado nesta tela."},
      {"filho no romaneio",
       "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
       "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_ROMANEIO) VALUES "
       "(39099, 7099, 1, 3901, SYSDATE, 39002, 3991)",
       "Atenção! Este pedido possui Distribuição de Rede e o pedido filho \"7099\" está adicionado "
       "ao romaneio 3991. Remova o pedido filho da carga para que seja possível reabrir o pedido "
       "principal."},
  };
  // Each case runs in its own transaction and is rolled back, so its setup does not reach the next
  // one, not even the updates without a WHERE. The reason is read on the same connection, which
  // sees the uncommitted rows. The checks are EXPECT because a fatal one would return before the
  // rollback.
  for (const Caso& c : casos) {
    conn->StartTransaction();
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA) "
        "VALUES (3991, 91, 1)");
    // The order is on a romaneio in every case, including the one with only a seal, which is
    // allowed. Being on a romaneio is therefore no refusal by itself; that takes both the plate
    // and the seal.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 3991 WHERE SEQUENCIAL_PEDIDO = 39002");
    conn->ExecSQL(c.preparo);
    const std::optional<Recusa> r = MotivoNaoReabrir(*conn, Variant(39002.0));
    EXPECT_EQ(r ? r->Mensagem : "", c.mensagem) << c.nome;
    conn->Rollback();
  }
}

TEST_F(BaseDigitacao, CreditRowAndDayOrders) {
  const LinhaCredito c = LeCredito(*conn, Variant(3901.0), Variant(391.0), Variant(391.0),
                                   Variant(1.0), Variant(EncodeDate(2026, 12, 21)));
  ASSERT_TRUE(c.Aberta);
  EXPECT_DOUBLE_EQ(c.CreditoTotal, 150000);
  EXPECT_DOUBLE_EQ(c.Tolerancia, 15000);  // 10 % of the category
  // Pending: the open order 39001 and the closed 39002 (the billed 39004 no longer counts).
  EXPECT_DOUBLE_EQ(c.PedidosPendentes, 8339.75 + 1048);
  // Available credit is the total plus the tolerance less the pending orders: 165000 - 9387.75 =
  // 155612.25.
  EXPECT_DOUBLE_EQ(c.Disponivel, 150000 + 15000 - 8339.75 - 1048);
  // The due dates fall 28, 35 and 42 days after the 21/12/2026 passed in, crossing into the next
  // year.
  EXPECT_EQ(c.Vencimentos, "18/01/2027 - 25/01/2027 - 01/02/2027");
  EXPECT_EQ(c.DescricaoSituacao, "LIBERADO");
  // A client without a credit row gives Aberta false instead of an exception, so callers must look
  // at it before using the amounts.
  EXPECT_FALSE(
      LeCredito(*conn, Variant(1.0), Variant(391.0), Variant(391.0), Variant(1.0), Variant::Null())
          .Aberta);

  // The chain's day: the store (3903) and its parent (3904) on 18/12, never this order.
  EXPECT_DOUBLE_EQ(ValorPedidosDia(*conn, Variant(3903.0), Variant(0.0),
                                   Variant(EncodeDate(2026, 12, 18)), 25000),
                   6952);  // 39005: 60 x 94 + 64 x 20,5
  // The third argument is the order to leave out. Without 39005 nothing else counts on that day,
  // so an order being edited is not added to itself.
  EXPECT_DOUBLE_EQ(ValorPedidosDia(*conn, Variant(3904.0), Variant(39005.0),
                                   Variant(EncodeDate(2026, 12, 18)), 0),
                   0);
  // A cancelled order drops out of the day's sum: the 6952 found above becomes 0 for the same
  // store and date.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 39005");
  EXPECT_DOUBLE_EQ(ValorPedidosDia(*conn, Variant(3903.0), Variant(0.0),
                                   Variant(EncodeDate(2026, 12, 18)), 25000),
                   0);
}

}  // namespace
}  // namespace kapro::teste
