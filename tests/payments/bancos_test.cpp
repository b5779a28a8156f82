// The banks' payment files: the fixture run 710 written by each bank's writer, held byte for
// byte against the file composed by hand from the bank's layout, and passed by the checker.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/form_envio.h"
#include "payments/remittance/gerador_pagamento.h"
#include "tests/payments/base_pagamentos.h"

namespace kapro {
namespace {

// Run 710 with account 801 at `banco`, in layout `leiaute`.
struct EnvioBanco {
  teste::BasePagamentos base;
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);
  EnvioPagamento envio;

  EnvioBanco(int banco, const std::string& leiaute) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_BANCO = :B "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 801",
        {banco});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET LEIAUTE_PAGFOR = :L "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 801",
        {leiaute});
    envio = CarregaEnvioPagamento(*base.Conn, 710);
    (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = base.Saida.string();
  }
  bool Gera(EscritorPagamento escritor) {
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, escritor);
    return !senha.Falha;
  }
};

std::string Golden(const std::string& nome) {
  return ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/payments/golden" / nome);
}

struct CasoBanco {
  const char* nome;
  int banco;
  const char* leiaute;
  EscritorPagamento escritor;
  const char* golden;
  const char* preparo = nullptr;  // what the bank asks of the fixture run
};

class PagamentoBanco : public ::testing::TestWithParam<CasoBanco> {};

TEST_P(PagamentoBanco, WritesTheFixtureRunAsTheHandWrittenFileAndTheCheckerPassesIt) {
  const CasoBanco& caso = GetParam();
  EnvioBanco e(caso.banco, caso.leiaute);
  if (caso.preparo) e.base.Conn->ExecSQL(caso.preparo);
  ASSERT_TRUE(e.Gera(caso.escritor)) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(ReadFileBytes(e.senha.ArquivoGerado), Golden(caso.golden));
  EXPECT_EQ(e.mensagens.back(), "Arquivo " + e.senha.ArquivoGerado + " gerado !");
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                              "WHERE SEQUENCIAL_PAGAMENTO = 710")
                .AsString(),
            "E");
}

INSTANTIATE_TEST_SUITE_P(
    Bancos, PagamentoBanco,
    ::testing::Values(CasoBanco{"BradescoCNAB240", 237, "CNAB 240",
                                GeraPagamentoEletronicoBradescoCNAB240, "bradesco240.rem"},
                      // Banco do Brasil pays boletos under the service "pagamentos diversos".
                      CasoBanco{
                          "Brasil", 1, "CNAB 240", GeraPagamentoEletronicoBrasil, "brasil240.rem",
                          "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '98' "
                          "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace kapro
