// Returns of accounts that share their number at one bank (the demo's Bradesco accounts 950,
// 2001 and 3002 are all "0123456"), and the amounts a paid line books on a title with a
// discount: each imported and processed through the real importers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/collection/base_retorno.h"
#include "tests/collection/retornos_bancos.h"

namespace kapro {
namespace {

using teste::Registro;
using teste::Zeros;

Variant Chave(double v) {
  return Variant(static_cast<int64_t>(v));
}

class RetornoContas : public ::testing::Test {
 protected:
  // An open title of the company at the account, with a discount of `desconto` % until
  // 31/01/2027 when given.
  void NovoTitulo(double titulo, double banco, double conta, const std::string& nossoNumero,
                  double valor, double desconto = 0) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
        "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL, "
        "DESCONTO, DATA_DESCONTO) VALUES (:T, 1, 100, :N, 'DM', :B, :C, :NN, "
        "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('20/02/2027', 'DD/MM/YYYY'), :V, 1, :D, "
        "CASE WHEN :D > 0 THEN TO_DATE('31/01/2027', 'DD/MM/YYYY') END)",
        {Chave(titulo), Variant(std::to_string(static_cast<int64_t>(titulo)) + "/01"), Chave(banco),
         Chave(conta), Variant(nossoNumero), Variant(valor), Variant(desconto)});
  }
  // Account 950 reads its returns with its own routine; the bank names none.
  void RotinaSoNaConta(double conta) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = NULL WHERE CODIGO_BANCO = 237");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET RETORNO_COBRANCA_ELETRONICA = "
        "'ex_importa_retorno_cobranca_bradesco', LAYOUT_RETORNO = 1 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
        {Chave(conta)});
  }
  double Numero(const std::string& sql, const std::vector<Variant>& params) {
    const Variant v = base.Conn->SelectValue(sql, params);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  double ContaDaLinha(double retorno) {
    return Numero(
        "SELECT MIN(SEQUENCIAL_CONTA_CORRENTE) FROM KAPRO_FIN.ARQUIVO_RETORNO "
        "WHERE SEQUENCIAL_RETORNO = :R",
        {Chave(retorno)});
  }

  teste::BaseRetorno base;
};

// A Bradesco CNAB 400 return: the header of bank 237, then one line per title paid in full on
// 28/12/2026: its seu número (account key and title key, or blanks), its nosso número, the
// account number of the company's identification (31-36) and the value in cents.
struct Pago {
  double contaChave, titulo;
  std::string nossoNumero, numeroConta;
  long long centavos;
};
std::string ArquivoBradesco(const std::vector<Pago>& linhas) {
  std::vector<std::string> registros{
      Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {395, "000001"}})};
  int seq = 1;
  for (const Pago& p : linhas)
    registros.push_back(
        Registro(400, {{1, "1"},
                       {21, "0009" + std::string("012340") + p.numeroConta + "7"},
                       {38, p.titulo > 0 ? Zeros(static_cast<long long>(p.contaChave), 10) +
                                               Zeros(static_cast<long long>(p.titulo), 15)
                                         : std::string(25, ' ')},
                       {71, Zeros(std::stoll(p.nossoNumero), 11)},
                       {109, "06"},
                       {111, "281226"},
                       {254, Zeros(p.centavos, 13)},
                       {296, "291226"},
                       {395, Zeros(++seq, 6)}}));
  registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(++seq, 6)}}));
  return teste::Arquivo(registros);
}

// The account that carries the routine is the one the clerk chose: the return finds its routine
// and its lines take that account, whichever account of the same number the database lists
// first.
TEST_F(RetornoContas, TheChosenAccountOfASharedNumberReadsItsOwnReturn) {
  for (const double conta : {950.0, 3002.0}) {
    SCOPED_TRACE(conta);
    RotinaSoNaConta(conta);
    const double titulo = 88500 + conta;
    NovoTitulo(titulo, 237, conta, std::to_string(static_cast<int64_t>(titulo)), 120.50);
    const double retorno = base.NovoRetorno(conta);
    const ResultadoImportacao r = base.Importa(
        retorno, "CB020101.RET",
        ArquivoBradesco(
            {{conta, titulo, std::to_string(static_cast<int64_t>(titulo)), "123456", 12050}}));
    ASSERT_TRUE(r.Importado) << (base.Mensagens.empty() ? "" : base.Mensagens.back());
    EXPECT_EQ(ContaDaLinha(retorno), conta);
    // Only this account reads with the routine: the next round gives it to the other one.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET RETORNO_COBRANCA_ELETRONICA = NULL "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
        {Chave(conta)});
  }
}

// A line without an account key is the account whose number, without its leading zero, the
// line carries; the money goes to that account. A number no account has leaves the line without
// an account, and the processing then posts nothing at all.
TEST_F(RetornoContas, AccountNumberWithALeadingZeroAndAnUnknownOne) {
  RotinaSoNaConta(950);
  NovoTitulo(88601, 237, 950, "88601", 114.72);
  NovoTitulo(88602, 237, 950, "88602", 110.31);
  const auto movimentos = [&](double conta) {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO M INNER JOIN "
        "KAPRO_FIN.RECEBIMENTO_TITULO R "
        "ON R.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
        "WHERE R.SEQUENCIAL_TITULO_RECEBER IN (88601, 88602) "
        "AND NVL(M.SEQUENCIAL_CONTA_CORRENTE, 0) = :C",
        {Chave(conta)});
  };

  const double desconhecida = base.NovoRetorno(950);
  ASSERT_TRUE(base.Importa(desconhecida, "CB020101.RET",
                           ArquivoBradesco({{0, 0, "88601", "999999", 11472}}))
                  .Importado);
  EXPECT_EQ(ContaDaLinha(desconhecida), 0);
  EXPECT_FALSE(base.Processa(desconhecida).Processado);
  EXPECT_EQ(movimentos(0), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                   "WHERE SEQUENCIAL_TITULO_RECEBER = 88601",
                   {}),
            0);

  const double retorno = base.NovoRetorno(950);
  ASSERT_TRUE(base.Importa(retorno, "CB020102.RET",
                           ArquivoBradesco({{0, 0, "88601", "123456", 11472},
                                            {0, 0, "88602", "123456", 11031}}))
                  .Importado);
  EXPECT_EQ(ContaDaLinha(retorno), 950);
  ASSERT_TRUE(base.Processa(retorno).Processado) << base.Mensagens.back();
  EXPECT_EQ(movimentos(950), 2);
  EXPECT_EQ(movimentos(0), 0);
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(VALOR) FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
                          "WHERE SEQUENCIAL_CONTA_CORRENTE = 950 AND ORIGEM = 'R'",
                          {}),
                   225.03);
}

// A paid line within the title's discount terms (paid on 29/01/2027, discount until 31/01)
// settles the title at most: the discount given is the title's own, but never more than the
// paid amount leaves open. A bank that deducts more than the title allows leaves the rest open.
TEST_F(RetornoContas, TheDiscountNeverSettlesMoreThanTheTitle) {
  const teste::ContaRetorno& caixa = teste::ContaDoImportador("ex_importa_retorno_cobranca_caixa");
  const struct {
    double titulo, valor, percentual, pago, descontoBanco;
    double desconto, bruto, aberto;  // worked out by hand
  } casos[] = {
      // 3 % of 500,00 is 15,00; the bank took 10,00 off.
      {88401, 500.00, 3, 490.00, 10.00, 10.00, 500.00, 0},
      // 5 % of 250,10 is 12,505; the bank took 12,50 off.
      {88402, 250.10, 5, 237.60, 12.50, 12.50, 250.10, 0},
      // 5 % of 200,00 is 10,00, as the bank took.
      {88403, 200.00, 5, 190.00, 10.00, 10.00, 200.00, 0},
      // 3 % of 500,00 is 15,00; the bank took 20,00 off: 5,00 stays open.
      {88404, 500.00, 3, 480.00, 20.00, 15.00, 495.00, 5.00},
  };
  std::vector<std::string> detalhes;
  for (const auto& c : casos) {
    const auto t = static_cast<long long>(c.titulo);
    NovoTitulo(c.titulo, 104, caixa.conta, std::to_string(t), c.valor, c.percentual);
    detalhes.push_back(
        Registro(400, {{1, "1"},
                       {57, Zeros(t, 17)},
                       {80, "000"},
                       {109, "06"},
                       {111, "290127"},
                       {117, Zeros(t, 10)},
                       {241, Zeros(std::llround(c.descontoBanco * 100), 13)},
                       {254, Zeros(std::llround(c.pago * 100), 13)},
                       {294, "010227"},
                       {395, Zeros(static_cast<long long>(detalhes.size()) + 2, 6)}}));
  }
  const double retorno = base.NovoRetorno(caixa.conta);
  ASSERT_TRUE(
      base.Importa(retorno, "RETORNO.RET", teste::ArquivoDoBanco(caixa, detalhes, {{6, "70011"}}))
          .Importado);
  ASSERT_TRUE(base.Processa(retorno).Processado) << base.Mensagens.back();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    auto q = base.Conn->Prepare(
        "SELECT R.DESCONTO1, R.VALOR_BRUTO, R.VALOR_LIQUIDO, T.VALOR_RECEBIDO, "
        "T.VALOR - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0) "
        "FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R "
        "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T");
    q->SetParam("T", Chave(c.titulo));
    q->Execute();
    ASSERT_TRUE(q->Next());
    EXPECT_NEAR(q->AsFloat(0), c.desconto, 1e-9);
    EXPECT_NEAR(q->AsFloat(1), c.bruto, 1e-9);
    EXPECT_NEAR(q->AsFloat(2), c.pago, 1e-9);
    EXPECT_NEAR(q->AsFloat(3), c.bruto, 1e-9);
    EXPECT_NEAR(q->AsFloat(4), c.aberto, 1e-9);
  }
}

}  // namespace
}  // namespace kapro
