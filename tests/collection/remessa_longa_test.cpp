// A CNAB 240 remittance long enough for the generation to read its later rows on a connection of
// their own while the writer walks the earlier ones: the same bytes as the writer over the rows
// read whole, and the first title refused in row order is the one named, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bench/collection/remessas_bench.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

constexpr double kRemessa = 500;
constexpr int kTitulos = 8000;

RotinaRemessa Exportadas(std::string_view nome) {
  return nome == "ex_gera_remessa_cobranca_cnab240" ? teste::RotinaCnab240 : nullptr;
}

class RemessaLonga : public ::testing::Test {
 protected:
  RemessaLonga() {
    bench::PreencheRemessas(*base.Conn, kTitulos, static_cast<int>(kRemessa), 1);
    // Discounts on every third title (the two payers alternate).
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET DESCONTO = 2.5, DATA_DESCONTO = "
        "TO_DATE('20/01/2027', 'DD/MM/YYYY') WHERE MOD(SEQUENCIAL_TITULO_RECEBER, 3) = 0");
    opcoes.Pasta = base.Saida;
    opcoes.Resolvedor = Exportadas;
  }

  teste::BaseCobranca base{"kapro-cobranca-longa"};
  OpcoesGeracao opcoes;
};

TEST_F(RemessaLonga, TheFileIsTheWritersOverTheRowsReadWhole) {
  TInterfaceRemessa form(*base.Conn);
  form.rgLayout = kLayoutCnab240;
  form.nome_arquivo = (base.Pasta / "escritor.rem").string();
  data::Query& q = form.qryRemessaCNAB400;
  q.SQL.SetText(SqlRemessaCNAB400(ColunasRemessaCnab240()));
  q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(kRemessa));
  q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
  q.Open();
  GeraRemessaCobrancaCNAB240(form);
  const std::string doEscritor = ReadFileBytes(form.nome_arquivo);

  const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, kRemessa, opcoes);
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  EXPECT_EQ(r.Mensagens, std::vector<std::string>{"Processo de Geração do Arquivo concluído!"});
  EXPECT_TRUE(base.Carimbada(kRemessa));
  const std::string gerado = ReadFileBytes(r.NomeArquivo);
  // Two headers, three segments a title and two trailers.
  EXPECT_EQ(gerado.size(), static_cast<size_t>(3 * kTitulos + 4) * 242);
  EXPECT_TRUE(gerado == doEscritor);
}

// Titles whose value does not fit its field, early in the rows, late, or both.
TEST_F(RemessaLonga, TheFirstRefusedTitleIsNamedAndNothingIsWritten) {
  const struct {
    const char* nome;
    std::vector<std::string> grandes;
    std::string nomeado;
  } casos[] = {
      {"late", {"107000/01"}, "107000/01"},
      {"early and late", {"100010/01", "107000/01"}, "100010/01"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 100");
    for (const std::string& titulo : caso.grandes) {
      base.Conn->ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 1e12 WHERE NUMERO_TITULO = :T",
          {Variant(titulo)});
    }
    std::string mensagem;
    try {
      (void)GeraArquivoRemessa(*base.Conn, kRemessa, opcoes);
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    EXPECT_TRUE(mensagem.starts_with("Título " + caso.nomeado + ": Valor ") &&
                mensagem.ends_with(" não cabe no campo VALOR (15 posições)"))
        << mensagem;
    EXPECT_FALSE(base.Carimbada(kRemessa));
    EXPECT_TRUE(fs::is_empty(base.Saida));
  }
}

}  // namespace
}  // namespace kapro
