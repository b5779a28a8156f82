#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/form_envio.h"
#include "tests/payments/base_pagamentos.h"

namespace kapro {
namespace {

struct Envio {
  teste::BasePagamentos base;
  EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 700);
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);

  Envio() { (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = base.Saida.string(); }
  // Runs the generic writer; false when the run ended early (its messages say why).
  bool Gera() {
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, GeraPagamentoEletronicoCNAB240);
    return !senha.Falha;
  }
  std::string Situacao() {
    return base.Conn
        ->SelectValue("SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                      "WHERE SEQUENCIAL_PAGAMENTO = 700")
        .AsString();
  }
};

std::string Golden(const std::string& nome) {
  return ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/payments/golden" / nome);
}

TEST(PagamentoCNAB240, WritesTheFixtureRunAsTheGoldenFileAndMarksItSent) {
  Envio e;
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  const auto arquivo = e.base.Saida / "PG080301.REM";
  EXPECT_EQ(e.senha.ArquivoGerado, arquivo.string());
  EXPECT_EQ(ReadFileBytes(arquivo), Golden("cnab240_pagamento.rem"));
  EXPECT_EQ(e.mensagens.back(), "Arquivo " + arquivo.string() + " gerado !");
  EXPECT_EQ(e.Situacao(), "E");
}

}  // namespace
}  // namespace kapro
