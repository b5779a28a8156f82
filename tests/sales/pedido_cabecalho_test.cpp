// The order header's rules over the order entry demo: the customer against its representative
// and region, the defaults it brings, the address checks, the payment condition and the charge
// kind typed on an order.
#include "sales/pedido_cabecalho.h"

#include <gtest/gtest.h>

#include "tests/sales/base_digitacao.h"

namespace kapro::teste {
namespace {

using namespace kapro::pedido;

// An accepted case becomes an empty text, so the case tables below can write "" for "no refusal".
std::string Mensagem(const std::optional<Recusa>& r) {
  return r ? r->Mensagem : std::string();
}

// Null or empty reads as 0, so a missing value fails the comparison with a code instead of failing
// in the conversion.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

const char* const kNaoAutorizada = "Esta Condição de Pagamento não é autorizada para este Cliente!";

TEST_F(BaseDigitacao, TheCustomerMustBelongToTheRepresentativeAndItsRegion) {
  // Gives customer 3902 a link to representative 391 that already carries an exclusion date. The
  // row exists, so the cases with this pair prove that an excluded link counts as no link.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
      "DATA_EXCLUSAO, USUARIO_EXCLUSAO) VALUES (3902, 391, TRUNC(SYSDATE), 'DEMO')");
  // The two modes refuse with different texts: by team only the link is judged, otherwise the
  // sales region may be the cause as well.
  const std::string equipe = "Este Cliente não é deste Representante!";
  const std::string regiao =
      "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda "
      "informada!";
  struct Caso {
    bool porEquipe;
    double cliente, representante, regiao;
    // Decides which region is compared. Customer 3901 with representative 391 and region 392 is
    // refused when this is true, because the order's region is held against the customer's, and
    // accepted when it is false.
    bool mesmoCliente;
    std::string mensagem;
  } casos[] = {
      {true, 3901, 391, 0, false, ""},
      {true, 3902, 392, 0, false, ""},
      {true, 3902, 391, 0, false, equipe},  // the link was excluded
      {false, 3901, 391, 391, true, ""},
      {false, 3901, 391, 392, true, regiao},  // same customer: the order's region holds
      {false, 3901, 391, 392, false, ""},     // another customer: the representative's regions
      {false, 3902, 392, 0, false, ""},
      {false, 3902, 391, 0, false, regiao},
      {false, 3901, 392, 391, false, regiao},  // no link at all
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Mensagem(ClienteDoRepresentante(*conn, c.porEquipe, Variant(c.cliente),
                                              Variant(c.representante), Variant(c.regiao),
                                              c.mesmoCliente)),
              c.mensagem)
        << c.cliente << " / " << c.representante << " / " << c.regiao;
  // "E" selects the team mode that porEquipe stands for in the cases above; "R" does not.
  EXPECT_TRUE(DigitacaoPorEquipe("E"));
  EXPECT_FALSE(DigitacaoPorEquipe("R"));
}

TEST_F(BaseDigitacao, RegionRepresentativesAndCategoriesTheCustomerBrings) {
  const auto regiao = RegiaoDoCliente(*conn, Variant(3902.0));
  ASSERT_TRUE(regiao);
  EXPECT_EQ(Num(regiao->Sequencial), 392);
  EXPECT_EQ(regiao->Nome, "VALE DO PARAIBA");
  // A customer without a region gives an empty optional, not a region with null fields.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE "
      "CODIGO_CLIENTE = 3905");
  EXPECT_FALSE(RegiaoDoCliente(*conn, Variant(3905.0)));

  const auto representantes =
      RepresentantesDoCliente(*conn, Variant(3901.0), Variant(391.0), "DEMO");
  ASSERT_EQ(representantes.size(), 1u);
  EXPECT_EQ(Num(representantes[0]), 391);
  // The same customer and representative as above, but another user: the list also depends on who
  // is asking.
  EXPECT_TRUE(RepresentantesDoCliente(*conn, Variant(3901.0), Variant(391.0), "OUTRO").empty());

  // The customer's own categories: 393 its default.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "CODIGO_CLIENTE, PADRAO) VALUES (393, 3901, 1)");
  // Reduces the categories to their codes, keeping order and duplicates, since the filters below
  // differ in exactly those.
  auto codigos = [&](int filtro, double representante) {
    std::vector<double> v;
    for (const Categoria& c :
         CategoriasDoFiltro(*conn, filtro, Variant(representante), Variant(3901.0)))
      v.push_back(Num(c.Codigo));
    return v;
  };
  // Filter 0 takes the representative's categories and ignores the customer's own row added above.
  EXPECT_EQ(codigos(0, 391), (std::vector<double>{391, 392, 393}));
  // Filter 1 takes the customer's own categories alone.
  EXPECT_EQ(codigos(1, 391), (std::vector<double>{393}));
  // Filter 2 joins the two lists, the representative's first. Duplicates are not removed, so 393
  // appears once from each list.
  EXPECT_EQ(codigos(2, 391), (std::vector<double>{391, 392, 393, 393}));
  // Filter 3 joins the same lists with the customer's first, which moves its 393 to the front,
  // where the default is looked for.
  EXPECT_EQ(codigos(3, 391), (std::vector<double>{393, 391, 392, 393}));
  // The default: the first when it is marked, or the only one.
  EXPECT_EQ(Num(CategoriaPadrao(CategoriasDoFiltro(*conn, 0, Variant(391.0), Variant()))->Codigo),
            391);
  EXPECT_EQ(Num(CategoriaPadrao(CategoriasDoFiltro(*conn, 0, Variant(392.0), Variant()))->Codigo),
            391);
  // With no mark left, representative 391 still has three categories, so neither rule applies and
  // no default is proposed.
  conn->ExecSQL("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE SET PADRAO = 0");
  EXPECT_FALSE(CategoriaPadrao(CategoriasDoFiltro(*conn, 0, Variant(391.0), Variant())));
  // The category exit: one of the filter's, active.
  EXPECT_EQ(CategoriasDoFiltro(*conn, 0, Variant(391.0), Variant(), Variant(392.0)).size(), 1u);
  // Category 392 belongs to the representative but not to the customer, so filter 1 does not find
  // it although filter 0 just did.
  EXPECT_TRUE(
      CategoriasDoFiltro(*conn, 1, Variant(391.0), Variant(3901.0), Variant(392.0)).empty());
  // Deactivating the category hides it even from filter 0, which found it two checks earlier.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET ATIVA = 0 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 392");
  EXPECT_TRUE(CategoriasDoFiltro(*conn, 0, Variant(391.0), Variant(), Variant(392.0)).empty());
}

TEST_F(BaseDigitacao, PriceTablesAndPaymentConditionsTheCustomerBrings) {
  const auto doCliente = TabelasDoCliente(*conn, Variant(3904.0), Variant(1.0), false);
  ASSERT_EQ(doCliente.size(), 1u);
  EXPECT_EQ(doCliente[0].Numero, "102");
  EXPECT_EQ(doCliente[0].TipoQtdeNegociada, "P");
  EXPECT_TRUE(TabelasDoCliente(*conn, Variant(3904.0), Variant(2.0), true).empty());
  EXPECT_EQ(TabelasDoRepresentante(*conn, Variant(391.0), Variant(1.0), false).size(), 3u);
  const auto doRepresentante = TabelasDoRepresentante(*conn, Variant(392.0), Variant(1.0), true);
  ASSERT_EQ(doRepresentante.size(), 1u);
  EXPECT_EQ(doRepresentante[0].Numero, "101");
  // Table 101 is the sole table of representative 392, so cancelling it empties that list. It
  // stays cancelled for the rest of the test, and the condition lookups below still accept it by
  // number.
  conn->ExecSQL("UPDATE KAPRO_VEN.TABELA_PRECO SET CANCELADO = 1 WHERE NUMERO_TABELA = '101'");
  EXPECT_TRUE(TabelasDoRepresentante(*conn, Variant(392.0), Variant(1.0), false).empty());

  // Table 101 accepts 391 and 392; 392 only in company 1, 393 has no instalments.
  bool unica = true;
  // unica is an output. It starts as true so that the false expected here must have been written
  // by the call: in company 1 both 391 and 392 are open to the customer.
  auto padrao = CondicaoPadrao(*conn, Variant(3901.0), Variant(1.0), "101", unica);
  ASSERT_TRUE(padrao);
  EXPECT_FALSE(unica);
  EXPECT_EQ(padrao->Codigo, "391");  // the situation's main condition
  // In company 2 condition 392 drops out, so 391 is left alone and unica turns true.
  padrao = CondicaoPadrao(*conn, Variant(3901.0), Variant(2.0), "101", unica);
  ASSERT_TRUE(padrao);
  EXPECT_TRUE(unica);
  EXPECT_EQ(padrao->Descricao, "28/35/42 DIAS");
  EXPECT_EQ(CondicoesDoCliente(*conn, Variant(3901.0), Variant(1.0), "102", false).size(), 2u);
}

TEST_F(BaseDigitacao, PaymentConditionTypedOnTheOrder) {
  struct Caso {
    std::string codigo;
    double empresa;
    std::string tabela;
    // Tells whether the order's condition changes, independently of a refusal: "999" is refused
    // and still changes it, while blanks and an unknown "0" leave it as it was.
    bool altera;
    std::string mensagem;
    // Separates the refusals. An unauthorised condition is flagged as an error; one without
    // instalments, or not registered for the price table, is refused without the flag.
    bool erro;
  } casos[] = {
      {"", 1, "101", false, "", false},
      {"  ", 1, "101", false, "", false},
      {"0", 1, "101", false, "", false},  // an unknown "0" changes nothing
      {"391", 1, "101", true, "", false},
      {" 392 ", 1, "101", true, "", false},
      {"999", 1, "101", true, kNaoAutorizada, true},
      {"abc", 1, "101", true, kNaoAutorizada, true},
      {"392", 2, "101", true, kNaoAutorizada, true},  // allowed in company 1 only
      {"391", 2, "101", true, "", false},             // allowed in every company
      {"393", 1, "102", true, "Esta Condição de Pagamento não possui parcelas cadastradas !",
       false},
      {"391", 1, "999", true,
       "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", false},
      {"392", 1, "102", true, "", false},  // a "UN" table takes any condition
  };
  for (const Caso& c : casos) {
    // The code goes in as typed. " 392 " must be accepted despite its spaces, and "abc" must get
    // the same refusal as an unknown number rather than raise a conversion error.
    const CondicaoDigitada r =
        ValidaCondicaoPagamento(*conn, c.codigo, Variant(3901.0), Variant(c.empresa), c.tabela);
    EXPECT_EQ(r.Altera, c.altera) << c.codigo;
    EXPECT_EQ(Mensagem(r.Motivo), c.mensagem) << c.codigo << " / " << c.empresa;
    // Erro can be read only when there is a refusal, because dereferencing an empty optional is
    // undefined.
    if (r.Motivo) {
      EXPECT_EQ(r.Motivo->Erro, c.erro) << c.codigo;
    }
  }
  const CondicaoDigitada aceita =
      ValidaCondicaoPagamento(*conn, "392", Variant(3901.0), Variant(1.0), "101");
  EXPECT_EQ(Num(aceita.Valor.Sequencial), 392);
  EXPECT_EQ(aceita.Valor.Descricao, "A VISTA");
  // An unknown code returns a null key and an empty description. Together with Altera being true
  // for "999", this means the previous condition does not remain in the result.
  const CondicaoDigitada desconhecida =
      ValidaCondicaoPagamento(*conn, "999", Variant(3901.0), Variant(1.0), "101");
  EXPECT_TRUE(desconhecida.Valor.Sequencial.IsNullOrEmpty());
  EXPECT_EQ(desconhecida.Valor.Descricao, "");
}

TEST_F(BaseDigitacao, ChargeKindTypedOnTheOrderAndTheProposedOne) {
  struct Caso {
    double especie, condicao;
    // Marks a kind proposed by the system, which skips the list checks: representative 999 is
    // refused for kind 392 when this is false and accepted when it is true.
    bool busca;
    // Chooses the list the kind must be on: 1 for the customer's, 0 for the representative's. Kind
    // 392 for customer 3902 is refused with 1 and accepted with 0 when the representative is 392.
    int doCliente;
    double cliente, representante;
    std::string mensagem;
  } casos[] = {
      {391, 391, false, 1, 3901, 391, ""},
      {393, 391, false, 1, 3901, 391,
       "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"},
      {393, 392, false, 0, 3901, 391, "Essa Espécie Cobrança não é deste Representante!"},
      {392, 391, false, 1, 3902, 392, "Essa Espécie Cobrança não é autorizada para este Cliente!"},
      {392, 391, false, 0, 3902, 392, ""},
      {392, 391, false, 0, 3902, 999, "Essa Espécie Cobrança não é deste Representante!"},
      {392, 391, true, 1, 3902, 999, ""},  // proposed by the system: no list to be on
      {391, 0, false, 1, 3901, 391, ""},   // without a condition the texts are kept
  };
  for (const Caso& c : casos) {
    const EspecieDigitada r =
        ValidaEspecieCobranca(*conn, Variant(c.especie), Variant(c.condicao), c.busca, c.doCliente,
                              Variant(c.cliente), Variant(c.representante));
    EXPECT_EQ(Mensagem(r.Motivo), c.mensagem) << c.especie << " / " << c.condicao;
    // A value may come back together with a refusal. Kind 393 under condition 392 exists, so its
    // data is returned even though the representative may not use it. The value is missing when
    // the kind is not allowed for the condition, or when the condition is 0.
    EXPECT_EQ(r.Valor.has_value(),
              c.condicao > 0 && c.mensagem.find("localizada") == std::string::npos)
        << c.especie;
  }
  const auto boleto = EspeciePermitida(*conn, Variant(391.0), Variant(391.0));
  ASSERT_TRUE(boleto);
  EXPECT_EQ(boleto->Descricao, "BOLETO BANCARIO");
  EXPECT_EQ(boleto->Tipo, "CO");
  // The minimum instalment is display text, already formatted with a decimal comma, and a kind
  // without a minimum says so in words. It must not be parsed as a plain number.
  EXPECT_EQ(boleto->MinimoParcela, "1.234,50");
  EXPECT_EQ(EspeciePermitida(*conn, Variant(392.0), Variant(391.0))->MinimoParcela, "Não há");

  // Customer 3901 has two kinds of its own, one of them marked as default, and Primeira gives that
  // customer's 391. A customer with none reports a count of 0.
  const EspeciesCliente proprias = EspeciesDoCliente(*conn, Variant(3901.0), Variant(391.0));
  EXPECT_EQ(proprias.Quantidade, 2);
  EXPECT_EQ(proprias.Padroes, 1);
  EXPECT_EQ(Num(proprias.Primeira), 391);
  EXPECT_EQ(EspeciesDoCliente(*conn, Variant(3902.0), Variant(391.0)).Quantidade, 0);
  EXPECT_EQ(Num(EspecieUnicaRepresentante(*conn, Variant(391.0))), 391);
  // Representative 392 has no single kind to offer, so the answer is null rather than a pick from
  // its list.
  EXPECT_TRUE(EspecieUnicaRepresentante(*conn, Variant(392.0)).IsNullOrEmpty());

  // The proposal: the customer's own (default first), its last billed order of the category,
  // the company's.
  EXPECT_EQ(BuscaEspecieCobrancaPadrao(*conn, Variant(1.0), Variant(3901.0), Variant(391.0),
                                       Variant(391.0), 7),
            391);
  // Customer 3904 has neither its own kinds nor a billed order that counts yet, so the last
  // argument, 7, comes back as the fallback.
  EXPECT_EQ(BuscaEspecieCobrancaPadrao(*conn, Variant(1.0), Variant(3904.0), Variant(391.0),
                                       Variant(391.0), 7),
            7);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F', ID_ESPECIE_COBRANCA = 393, DATA_CRIACAO = "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = 39005");
  // Moves order 39003 to customer 3904 and bills it on 05/12, four days after the date given to
  // 39005. Its kind, 392, must therefore win over both 393 and the fallback 7.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CLIENTE = 3904, SITUACAO = 'F', ID_ESPECIE_COBRANCA = "
      "392, DATA_CRIACAO = TO_DATE('05/12/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = 39003");
  EXPECT_EQ(BuscaEspecieCobrancaPadrao(*conn, Variant(1.0), Variant(3904.0), Variant(391.0),
                                       Variant(391.0), 7),
            392);
  // The same customer and category asked for in company 2: the orders billed above do not count
  // there, and the fallback returns.
  EXPECT_EQ(BuscaEspecieCobrancaPadrao(*conn, Variant(2.0), Variant(3904.0), Variant(391.0),
                                       Variant(391.0), 7),
            7);
}

TEST_F(BaseDigitacao, AddressChecksOfTheCustomer) {
  // A complete registration yields no refusal, which is the baseline for the broken cases that
  // follow.
  EXPECT_FALSE(VerificaEnderecoCliente(*conn, Variant(3901.0)));
  // Each case breaks one thing of customer 3902 (CEP 12010000, city 392) and mends it again.
  struct Caso {
    const char* preparo;
    // Must put back exactly the value the customer had, since the following cases start from it.
    const char* desfaz;
    std::string mensagem;
  } casos[] = {
      {"UPDATE KAPRO_VEN.ENTIDADE SET CEP = NULL WHERE CODIGO_ENTIDADE = 3902",
       "UPDATE KAPRO_VEN.ENTIDADE SET CEP = '12010000' WHERE CODIGO_ENTIDADE = 3902",
       "Verifique o cadastro de entidade!\nCEP da entidade do cliente não informado!"},
      {"UPDATE KAPRO_VEN.ENTIDADE SET CEP = '99999999' WHERE CODIGO_ENTIDADE = 3902",
       "UPDATE KAPRO_VEN.ENTIDADE SET CEP = '12010000' WHERE CODIGO_ENTIDADE = 3902",
       "Verifique o cadastro de CEP!\nCidade não informada para o CEP da entidade do "
       "cliente!\nCEP: 99999999"},
      {"UPDATE KAPRO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = NULL WHERE ID_CIDADE = 392",
       "UPDATE KAPRO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = 3554102 WHERE ID_CIDADE = 392",
       "Verifique o cadastro de cidade!\nCódigo do município no IBGE não informado!\nCidade: 392 "
       "- TAUBATE"},
      {"UPDATE KAPRO_FIN.CLIENTE SET CEP = ' ' WHERE CODIGO_CLIENTE = 3902",
       "UPDATE KAPRO_FIN.CLIENTE SET CEP = '12010000' WHERE CODIGO_CLIENTE = 3902",
       "Verifique o detalhe do cliente no cadastro de entidade!\nCEP do cliente não informado!"},
      {"UPDATE KAPRO_FIN.CLIENTE SET CEP = '88888888' WHERE CODIGO_CLIENTE = 3902",
       "UPDATE KAPRO_FIN.CLIENTE SET CEP = '12010000' WHERE CODIGO_CLIENTE = 3902",
       "Verifique o cadastro de CEP!\nCidade não informada para o CEP do cliente!\nCEP: "
       "88888888"},
  };
  // The cases share one customer, so each is undone before the next begins. Checking again after
  // the repair catches a value not restored, which would otherwise surface as a wrong message in a
  // later case.
  for (const Caso& c : casos) {
    conn->ExecSQL(c.preparo);
    // The messages name the record to correct: the entity's CEP and the customer's CEP are checked
    // separately, and an unknown CEP or an incomplete city is quoted in the text. A CEP holding
    // just a space counts as not informed.
    EXPECT_EQ(Mensagem(VerificaEnderecoCliente(*conn, Variant(3902.0))), c.mensagem) << c.preparo;
    conn->ExecSQL(c.desfaz);
    EXPECT_FALSE(VerificaEnderecoCliente(*conn, Variant(3902.0))) << c.desfaz;
  }
}

TEST_F(BaseDigitacao, PriceTableSectionAndDollarIndexTypedOnTheOrder) {
  // One text covers both owners, so a refusal does not tell whether the customer's list or the
  // representative's was the one consulted.
  const char* const alheia = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
  struct Caso {
    std::string numero;
    double cliente, representante, empresa;
    // When true, the company takes part in the search: table 101 is accepted for customer 3901 and
    // representative 391 in company 1 with this false, and refused in company 2 with it true.
    bool descentralizada;
    std::string mensagem;
  } casos[] = {
      {"101", 3901, 391, 1, false, ""},      // the representative's, the customer has none
      {"102", 3901, 392, 1, false, alheia},  // not the representative's
      {"102", 3904, 391, 1, false, ""},      // the customer's own
      {"101", 3904, 391, 1, false, alheia},  // a customer with tables sees only its own
      {"101", 3901, 391, 2, true, alheia},   // tables kept per company
  };
  // The customer's own tables replace the representative's instead of adding to them. That is why
  // 101 passes for customer 3901, who has none, and fails for 3904 under the same representative.
  for (const Caso& c : casos)
    EXPECT_EQ(
        Mensagem(ValidaTabelaPreco(*conn, c.numero, Variant(c.cliente), Variant(c.representante),
                                   Variant(c.empresa), c.descentralizada)
                     .Motivo),
        c.mensagem)
        << c.numero << " / " << c.cliente;
  // Besides the refusal, the result carries the table's data for the order. The price type sits
  // next to the optional Valor, not inside it.
  const TabelaDigitada mix =
      ValidaTabelaPreco(*conn, "102", Variant(3904.0), Variant(391.0), Variant(1.0), false);
  ASSERT_TRUE(mix.Valor);
  EXPECT_EQ(mix.Valor->TipoQtdeNegociada, "P");
  EXPECT_EQ(Num(mix.Valor->VariacaoUnidadeVendida), 1);
  EXPECT_EQ(mix.TipoPreco, "UN");
  // The latest occurrence decides whether the table is blocked.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, "
      "DATA, SITUACAO) VALUES (391, '101', TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'B')");
  // The occurrence of 10/12 with situation B blocks a table that passed in the cases above, for
  // the same customer and representative.
  const std::string bloqueada = "Não é possível realizar esta operação com uma Tabela Bloqueada!";
  EXPECT_EQ(
      Mensagem(ValidaTabelaPreco(*conn, "101", Variant(3901.0), Variant(391.0), Variant(1.0), false)
                   .Motivo),
      bloqueada);
  // A later occurrence, of 15/12 with situation L, lifts the block. The B row is still there, so
  // the mere presence of a block in the history must not refuse the table.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, "
      "DATA, SITUACAO) VALUES (391, '101', TO_DATE('15/12/2026', 'DD/MM/YYYY'), 'L')");
  EXPECT_FALSE(
      ValidaTabelaPreco(*conn, "101", Variant(3901.0), Variant(391.0), Variant(1.0), false).Motivo);

  // A customer's section brings its own price table, 102 here. Customer 3901 does not have section
  // 392, so the lookup below gives nothing, although the section itself exists.
  const auto secao = SecaoDoCliente(*conn, Variant(3903.0), Variant(392.0));
  ASSERT_TRUE(secao);
  EXPECT_EQ(secao->Descricao, "FRIOS E EMBUTIDOS");
  EXPECT_EQ(secao->TabelaPreco.Numero, "102");
  EXPECT_FALSE(SecaoDoCliente(*conn, Variant(3901.0), Variant(392.0)));

  // A table without an index gives an empty result; this is checked before any index is assigned.
  EXPECT_FALSE(IndiceDaTabela(*conn, "101", Variant(1.0)));
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA, MASCARA) VALUES (3901, "
      "'DOLAR COMERCIAL', 'US$', ',0.00')");
  const Variant indice(3901.0);
  conn->ExecSQL("UPDATE KAPRO_VEN.TABELA_PRECO SET CODIGO_INDICE = :I WHERE NUMERO_TABELA = '103'",
                {indice});
  const auto dolar = IndiceDaTabela(*conn, "103", Variant(1.0));
  ASSERT_TRUE(dolar);
  EXPECT_EQ(dolar->Codigo, Num(indice));
  // The index found in company 1 is not returned for company 2, so the company must be passed
  // along with the table number.
  EXPECT_FALSE(IndiceDaTabela(*conn, "103", Variant(2.0)));
}

}  // namespace
}  // namespace kapro::teste
