// The load list's rules without a database: weights lines, freight figures, the ICMS retention,
// credit limits, closing checks, return-file lines, freight payment, pallets and print range.
#include <gtest/gtest.h>

#include <string>

#include "billing/romaneio/regras_romaneio.h"
#include "core/format.h"

namespace kapro::romaneio {
namespace {

// A weights line with its fields at their positions (1-based), blanks elsewhere.
std::string LinhaPesos(const std::string& caixa1, const std::string& peso,
                       const std::string& data = "20261218", const std::string& hora = "0745") {
  std::string l(75, ' ');
  auto poe = [&](int pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
  poe(1, "001234");
  poe(8, caixa1);
  poe(17, "678");
  poe(29, "0456");
  poe(39, peso);
  poe(48, "000,450");
  poe(56, "002");
  poe(63, data);
  poe(72, hora);
  return l;
}

TEST(RegrasRomaneio, LinhaDePesosDerivaCaixaELote) {
  struct Caso {
    const char* caixa1;
    const char* peso;
    const char* numeroCaixa;
    const char* lote;
  } casos[] = {
      // Box number as read: first part and second part.
      {"00012345", "0012,345", "00012345678",
       "00012345678"
       "000000000"
       "0456"
       "0012"
       "345"
       "0"
       "261218"},
      // No box number: "9", the product in 4 digits, the first six of the weight x 1000 in 7.
      {"00000000", "0012,345", "90456001234",
       "90456001234"
       "000000000"
       "0456"
       "0012"
       "345"
       "0"
       "261218"},
      {"00000000", "1234,567", "90456123456",
       "90456123456"
       "000000000"
       "0456"
       "1234"
       "567"
       "0"
       "261218"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numeroCaixa);
    const CaixaPesada cx = LeLinhaPesos(LinhaPesos(c.caixa1, c.peso));
    EXPECT_EQ(cx.pedido, 1234);
    EXPECT_EQ(cx.codigoProduto, "0456");
    EXPECT_EQ(cx.numeroCaixa, c.numeroCaixa);
    EXPECT_EQ(cx.idLote, c.lote);
    EXPECT_DOUBLE_EQ(cx.pesoEmbalagem, 0.45);
    EXPECT_EQ(cx.quantidade, 2);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", cx.dataProducao), "18/12/2026 07:45:00");
  }
  EXPECT_DOUBLE_EQ(LeLinhaPesos(LinhaPesos("00012345", "0012,345")).peso, 12.345);
}

TEST(RegrasRomaneio, LinhaDePesosRecusada) {
  const std::string semSeparadores =
      "Linha sem os separadores dos campos (75 posições, brancos nas posições 7, 16, 20 a 28, "
      "33 a 38, 47, 55, 59 a 62 e 71).";
  std::string colada = LinhaPesos("00012345", "0012,345");
  colada[6] = '0';  // the order runs into the box
  std::string embalagemColada = LinhaPesos("00012345", "0012,345");
  embalagemColada[46] = '5';  // the weight runs into the packaging weight
  const struct {
    std::string linha, mensagem;
  } casos[] = {
      {LinhaPesos("00012345", "00a2,345"), "Valor inválido no campo peso: \"00a2,345\""},
      {LinhaPesos("00012345", "1,2,3"), "Valor inválido no campo peso: \"1,2,3\""},
      {LinhaPesos("00012345", "-012,345"), "Valor negativo no campo peso: \"-012,345\""},
      {LinhaPesos("00012345", "0012,345").replace(47, 7, "-00,450"),
       "Valor negativo no campo peso da embalagem: \"-00,450\""},
      {LinhaPesos("00012345", "0012,345", "20260231"), "Data de produção inválida: 31/02/2026"},
      {LinhaPesos("00012345", "0012,345", "20261218", "2599"),
       "Data de produção inválida: 18/12/2026"},
      {colada, semSeparadores},
      {embalagemColada, semSeparadores},
      {LinhaPesos("00012345", "0012,345").substr(0, 74), semSeparadores},
      {"001234", semSeparadores},
      {"", semSeparadores},
  };
  for (const auto& c : casos) {
    try {
      LeLinhaPesos(c.linha);
      ADD_FAILURE() << "aceita: " << c.linha;
    } catch (const ERecusa& e) {
      EXPECT_EQ(e.what(), c.mensagem) << c.linha;
    }
  }
  EXPECT_EQ(ArquivoPesos("pesos", 123), "pesos/000123.EXP");
}

TEST(RegrasRomaneio, FretePelaTabela) {
  LinhaTabelaFrete l;
  l.valor = 1500;
  l.valorBonusKm = 2.5;
  l.valorBonusKmPeso = 1.0;
  l.faixaKmInicial = 100;
  l.pesoMaximo = 12000;
  l.pesoBrutoRomaneio = 15000;
  EXPECT_DOUBLE_EQ(BonusKm(l, 180), 200);
  EXPECT_DOUBLE_EQ(BonusPeso(l, 180), 80);
  EXPECT_DOUBLE_EQ(ValorTotalFrete(l, 180), 1780);
  // Distance inside the range start: no km bonus.
  EXPECT_DOUBLE_EQ(BonusKm(l, 100), 0);
  // Load within the combined weight, or no combined weight: no weight bonus.
  l.pesoMaximo = 16000;
  EXPECT_DOUBLE_EQ(BonusPeso(l, 180), 0);
  l.pesoMaximo = 0;
  EXPECT_DOUBLE_EQ(ValorTotalFrete(l, 180), 1700);
  EXPECT_EQ(LabelPesoAcima(12000), "(Acima Peso Combinado 12.000,000 Kg)");
}

TEST(RegrasRomaneio, DescargaEFretePorPedido) {
  struct {
    double capacidade, bruto;
    bool desconsidera;
    double descarga;
  } casos[] = {{20000, 15000, false, 600.00},
               {20000, 15000, true, 450.00},
               {20000, 22000, false, 660.00},
               {20000, 20000, false, 600.00}};
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(ValorDescarga(30.00, c.capacidade, c.bruto, c.desconsidera), c.descarga)
        << c.bruto << " " << c.desconsidera;
  EXPECT_EQ(FretePedido(0.25, 20000, 0, 15000, 10), 0);
  // Heavier than the vehicle: each order its own price x weight plus its expense.
  EXPECT_DOUBLE_EQ(FretePedido(0.25, 20000, 3000, 22000, 10), 760.00);
  // Within capacity: the capacity-priced total shared by weight.
  EXPECT_DOUBLE_EQ(FretePedido(0.25, 20000, 5000, 15000, 10), 1676.67);
}

TEST(RegrasRomaneio, RetencaoIcmsEJustificativa) {
  EXPECT_DOUBLE_EQ(RetencaoIcmsFrete(1234.56, 12), 148.15);
  EXPECT_DOUBLE_EQ(RetencaoIcmsFrete(0.625, 100), 0.62);
  EXPECT_DOUBLE_EQ(RetencaoIcmsFrete(1000, 0), 0);
  EXPECT_TRUE(JustificativaFreteValida("123456789012345"));
  EXPECT_FALSE(JustificativaFreteValida("12345678901234"));
  EXPECT_FALSE(JustificativaFreteValida("  12345678901234   "));
}

TEST(RegrasRomaneio, LimitesDeCredito) {
  EXPECT_TRUE(UltrapassouLimiteCredito(true, true, 101, 100));
  EXPECT_FALSE(UltrapassouLimiteCredito(true, false, 1e9, 100));
  EXPECT_FALSE(UltrapassouLimiteCredito(true, true, 100, 100));
  EXPECT_FALSE(UltrapassouLimitePedido(0, 1e9));
  EXPECT_TRUE(UltrapassouLimitePedido(500, 500.01));
  EXPECT_FALSE(UltrapassouLimitePedido(500, 500));
  // Per day: what the other orders leave must hold the customer's value and the change.
  EXPECT_FALSE(UltrapassouLimiteDia(1000, 300, 500, 100));
  EXPECT_TRUE(UltrapassouLimiteDia(1000, 300, 600, 150));
  // Other orders of the day already use the whole limit: exceeded.
  EXPECT_TRUE(UltrapassouLimiteDia(1000, 1200, 0, 10));
  EXPECT_FALSE(UltrapassouLimiteDia(0, 1200, 0, 10));
}

TEST(RegrasRomaneio, ConferenciaDoItemNoFechamento) {
  ItemFechamento i{"P77", "12", "PICANHA", 10.2, 5, 2.0, false};
  EXPECT_EQ(ConfereItemFechamento(i, true), "");
  i.quantidadeExpedido = 3;
  EXPECT_EQ(ConfereItemFechamento(i, true),
            "Atenção! Quantidade x Peso divergente. Pedido: P77, Produto 12 - PICANHA. "
            "Quantidade Prevista 6 quantidade informada 3");
  EXPECT_EQ(ConfereItemFechamento(i, false), "");
  EXPECT_EQ(QuantidadePrevista(10, 2), 5);
  EXPECT_EQ(QuantidadePrevista(10.0004, 2), 6);
  i.quantidadePeso = 0;
  EXPECT_EQ(ConfereItemFechamento(i, false), "Atenção! Informe o Peso para o Produto 12 - PICANHA");
  i.quantidadePeso = 4;
  i.quantidadeExpedido = 0;
  EXPECT_EQ(ConfereItemFechamento(i, false),
            "Atenção! Informe a Quantidade para o Produto 12 - PICANHA");
  // A missing item with nothing shipped passes, unless the net weight is checked and missing.
  ItemFechamento falta{"P77", "13", "FRALDA", 0, 0, 0, true};
  EXPECT_EQ(ConfereItemFechamento(falta, false), "");
  EXPECT_EQ(ConfereItemFechamento(falta, true),
            "Atenção! Informe o Peso Líquido para o Produto 13 - FRALDA");
}

TEST(RegrasRomaneio, LinhaDoRetornoDoArmazem) {
  const std::vector<CampoLayout> layout = {{"SEQUENCIAL_PEDIDO", 1, 6},
                                           {"CODIGO_PRODUTO", 7, 6},
                                           {"PESO", 13, 8},
                                           {"CODIGO_BARRA", 21, 5}};
  LinhaRemessa l = LeLinhaRemessa(layout, "000042000123  12.500ABCDE", 1);
  EXPECT_EQ(l.sequencialPedido.AsFloat(), 42);
  EXPECT_EQ(l.pedidoTexto, "000042");
  EXPECT_EQ(l.codigoProduto.AsString(), "123");
  // Without a quantity field every line counts one.
  EXPECT_EQ(l.quantidade, 1);
  EXPECT_DOUBLE_EQ(l.peso, 12.5);
  EXPECT_EQ(l.codigoBarras.AsString(), "ABCDE");
  EXPECT_TRUE(l.unidade.IsNullOrEmpty());
  // A weight that is not a number counts 0.
  EXPECT_EQ(LeLinhaRemessa(layout, "000042000123  12,5XXABCDE", 1).peso, 0);
  try {
    LeLinhaRemessa(layout, "00004X000123", 7);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_NE(std::string(e.what()).find("linha 7"), std::string::npos);
  }
  EXPECT_THROW(LeLinhaRemessa(layout, "", 2), ERecusa);
  EXPECT_THROW(LeLinhaRemessa(layout, "000042ABC   ", 3), ERecusa);
}

TEST(RegrasRomaneio, PagamentoDeFrete) {
  EXPECT_TRUE(ValoresConferem(1000.00, 600.00 + 399.99));
  EXPECT_FALSE(ValoresConferem(1000.00, 600.00 + 399.98));
  PagamentoFrete p;
  p.responsavel = Variant(1);
  p.tipoPagamento = Variant(0);
  p.valorTotalFrete = Variant(900.0);
  p.valorContrato = Variant(900.0);
  p.banco = "341";
  p.agencia = "1234";
  EXPECT_EQ(ConferePagamentoFrete(p), "");
  PagamentoFrete so = p;
  so.banco = so.agencia = "";
  so.chavePix = "pix@exemplo.com.br";
  // A PIX key alone still needs the IPEF's CNPJ.
  EXPECT_EQ(ConferePagamentoFrete(so),
            "É necessário informar o CNPJ da IPEF. Por favor, verifique!");
  so.cnpjIpef = "11.222.333/0001-81";
  EXPECT_EQ(ConferePagamentoFrete(so), "");
  so.cnpjIpef = "11.222.333/0001-82";
  EXPECT_EQ(ConferePagamentoFrete(so), "CNPJ Inválido. Por favor, verifique!");
  so.cnpjIpef = "11.222.333/0001-81";
  so.chavePix = "";
  EXPECT_NE(ConferePagamentoFrete(so).find("\"Chave PIX\""), std::string::npos);
  PagamentoFrete tudo = p;
  tudo.cnpjIpef = "11.222.333/0001-81";
  EXPECT_NE(ConferePagamentoFrete(tudo).find("só deverá ser informado"), std::string::npos);
  PagamentoFrete zero = p;
  zero.valorContrato = Variant(0.0);
  EXPECT_EQ(ConferePagamentoFrete(zero),
            "É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!");
}

TEST(RegrasRomaneio, PalletsFaixaEPlaca) {
  const ValidacaoPallet soOsso = ValidaQuantidadePallet(0, 3, 4);
  EXPECT_EQ(soOsso.valor, 0);
  EXPECT_TRUE(soOsso.informacao);
  EXPECT_EQ(ValidaQuantidadePallet(2, 0, 0).mensagem, "Informe um valor maior que zero!");
  EXPECT_EQ(ValidaQuantidadePallet(2, 1, 3).mensagem, "");
  EXPECT_EQ(ConfereFaixaRomaneios(5, 3), "Romaneio inicial não pode ser maior que o final !");
  EXPECT_EQ(ConfereFaixaRomaneios(0, 3), "Romaneio inicial e/ou final deve ser maior que ZERO !");
  EXPECT_EQ(ConfereFaixaRomaneios(3, 5), "");
  EXPECT_EQ(MascaraDocumento("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(MascaraDocumento("11.222.333/0001-81"), "11.222.333/0001-81");
  EXPECT_EQ(MascaraDocumento("12345678909"), "123.456.789-09");
  EXPECT_EQ(MascaraDocumento("12345"), "12345");
  EXPECT_EQ(DigitosDocumento("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(MascaraPlaca("SP"), "lll 9a99");
  EXPECT_EQ(MascaraPlaca("EX"), "lll9a99");
  EXPECT_EQ(MascaraPlaca(""), "lll9a99");
}

// The freight buttons' rule table: automatic freight locks everything but the header for a
// modality other than 0, and without the permission; manual freight only moves the closing
// button; a closed freight offers "Reabrir Frete".
TEST(RegrasRomaneio, BotoesDoFrete) {
  struct Caso {
    double automatico, modalidade;
    bool permissao, aberto;
    std::optional<bool> calcular, fechar, painel;
    const char* texto;
  };
  const Caso casos[] = {
      {1, 3, true, true, false, false, true, "Fechar Frete"},
      {1, 0, true, true, true, true, true, "Fechar Frete"},
      {1, 0, true, false, false, true, false, "Reabrir Frete"},
      {1, 0, false, true, false, false, false, "Fechar Frete"},
      {0, 0, true, false, std::nullopt, true, std::nullopt, "Reabrir Frete"},
      {0, 0, false, true, std::nullopt, false, std::nullopt, "Fechar Frete"},
      {0, 3, true, true, std::nullopt, std::nullopt, std::nullopt, ""},
      {2, 0, true, true, std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Caso& c : casos) {
    const BotoesFrete b = RegrasBotoesFrete(c.automatico, c.modalidade, c.permissao, c.aberto);
    SCOPED_TRACE(testing::Message()
                 << c.automatico << "/" << c.modalidade << "/" << c.permissao << "/" << c.aberto);
    EXPECT_EQ(b.calcular, c.calcular);
    EXPECT_EQ(b.alterar, c.calcular);
    EXPECT_EQ(b.fechar, c.fechar);
    EXPECT_EQ(b.painel, c.painel);
    EXPECT_EQ(b.textoFechar, c.texto);
  }
}

// The price-table panel by the first row's value type, through the freight buttons (H) and
// through the freight page brought to the front (P), each from a panel showing everything.
TEST(RegrasRomaneio, PainelDaTabelaFrete) {
  struct Caso {
    const char* tipoLinha;
    const char* tipo;
    bool pagina;
    bool valor, tipoValor, fator, faixaKm, bonus;
    const char* textoFator;
  } casos[] = {
      {"F", "", false, true, true, false, false, false, ""},
      {"V", "", false, true, true, false, true, false, ""},
      {"FB", "", false, false, false, false, false, true, ""},
      // The buttons show the price again after a km-range price hid it.
      {"M", "R", false, true, true, true, false, false,
       "- Fator:1,5 Peso Real(Bruto) qdo acima da capacidade"},
      {"M", "C", true, false, true, true, true, false, "- Fator:1,5 Capacidade Frota"},
      {"V", "", true, true, true, false, true, false, ""},
      {"P", "", true, false, false, true, false, false, ""},
      {"FB", "", true, false, false, true, false, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipoLinha << (c.pagina ? " P" : " H"));
    PainelTabelaFrete p{true, true, true, true, true, ""};
    AplicaPainelTabelaFrete(p, c.tipoLinha, c.tipo, "1,5", c.pagina);
    EXPECT_EQ(p.valor, c.valor);
    EXPECT_EQ(p.tipoValor, c.tipoValor);
    EXPECT_EQ(p.fator, c.fator);
    EXPECT_EQ(p.faixaKm, c.faixaKm);
    EXPECT_EQ(p.bonus, c.bonus);
    EXPECT_EQ(p.textoFator, c.textoFator);
  }
}

}  // namespace
}  // namespace kapro::romaneio
