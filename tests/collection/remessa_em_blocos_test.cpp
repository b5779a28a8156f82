// A bank file of 400 positions larger than one chunk, written by the writer over rows already
// read as it is built: the same bytes as a file built whole, and nothing left of it when a late
// title is refused, the generation's check refuses the file or the disk fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/collection/remessas_bench.h"
#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "tests/collection/base_cobranca.h"
#include "tests/core/disco_cheio.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

constexpr double kRemessa = 400;
// Titles enough for a file of more than two chunks: 402 bytes a record.
const int kTitulos = static_cast<int>(2 * StreamedFile::kChunk / 402) + 100;

class RemessaEmBlocos : public ::testing::Test {
 protected:
  RemessaEmBlocos() {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET LAYOUT_REMESSA = 1 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
    bench::PreencheRemessas(*base.Conn, kTitulos, static_cast<int>(kRemessa), 1);
    form.rgLayout = kLayoutCnab400;
    form.nome_arquivo = (base.Saida / "sicoob.rem").string();
  }

  // Sicoob's writer over the remittance's rows, read whole.
  void Gera() {
    data::Query& q = form.qryRemessaCNAB400;
    q.Close();
    q.SQL.SetText(
        SqlRemessaCNAB400(UsoConsultaDeclarado("ex_gera_remessa_cobranca_sicoob")->Colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(kRemessa));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
    q.Open();
    GeraRemessaCobrancaSicoob(form);
  }

  teste::BaseCobranca base;
  TInterfaceRemessa form{*base.Conn};
};

TEST_F(RemessaEmBlocos, FileOfManyChunksIsTheFileBuiltWhole) {
  std::string inteiro;
  form.Grava = [&](const std::string& bytes) {
    inteiro = bytes;
    return true;
  };
  Gera();
  ASSERT_EQ(inteiro.size(), static_cast<size_t>(kTitulos + 2) * 402);
  EXPECT_FALSE(fs::exists(form.nome_arquivo));
  form.Grava = nullptr;
  WriteFileBytes(form.nome_arquivo, "antigo");
  Gera();
  EXPECT_FALSE(form.GravacaoRecusada);
  EXPECT_TRUE(ReadFileBytes(form.nome_arquivo) == inteiro);
  EXPECT_EQ(std::distance(fs::directory_iterator(base.Saida), {}), 1);
}

// The older file stays whole and no temporary is left, whatever stops the file after its first
// chunks were written: the last title refused, the generation's check refusing the file (a
// refusal, not an error) or a full disk (the message of any failed write).
TEST_F(RemessaEmBlocos, FileStoppedAfterItsFirstChunksLeavesTheOlderOne) {
  const std::string ultimo = std::to_string(100000 + kTitulos - 1) + "/01";
  // The message, or its start and end around the value as the query writes it.
  const struct {
    const char* nome;
    bool titulo, recusa, cheio;
    std::string mensagem, fim;
  } casos[] = {
      {"título", true, false, false, "Título " + ultimo + ": Valor \"",
       "\" não cabe no campo VALOR (13 posições)"},
      {"recusado", false, true, false, "", ""},
      {"disco cheio", false, false, true,
       "Não foi possível gravar o arquivo \"" + form.nome_arquivo + "\": não há espaço no disco",
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    WriteFileBytes(form.nome_arquivo, "antigo");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = :V WHERE NUMERO_TITULO = :T",
        {Variant(caso.titulo ? 1e12 : 100.0 + (kTitulos - 1) % 997), Variant(ultimo)});
    form.AntesDeGravar = [&] { return !caso.recusa; };
    std::string mensagem;
    try {
      std::optional<teste::DiscoCheio> cheio;
      if (caso.cheio) cheio.emplace(2);
      Gera();
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    if (caso.fim.empty()) {
      EXPECT_EQ(mensagem, caso.mensagem);
    } else {
      EXPECT_TRUE(mensagem.starts_with(caso.mensagem) && mensagem.ends_with(caso.fim)) << mensagem;
    }
    EXPECT_EQ(form.GravacaoRecusada, caso.recusa);
    EXPECT_TRUE(ReadFileBytes(form.nome_arquivo) == "antigo");
    EXPECT_EQ(std::distance(fs::directory_iterator(base.Saida), {}), 1);
  }
}

}  // namespace
}  // namespace kapro
