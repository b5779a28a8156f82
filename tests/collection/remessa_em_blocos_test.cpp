// A bank file of 400 positions larger than one chunk, written as it is built: by the real
// generation the same bytes as by the writer over the rows alone, every record whole across the
// chunks' seams; nothing left of it when a late title is refused, the generation's check refuses
// the file, the disk fills or another desk stamps the remittance once the file is streamed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/collection/remessas_bench.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/golden400.h"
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
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = "
        "'ex_gera_remessa_cobranca_sicoob', LAYOUT_REMESSA = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = "
        "10");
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

  OpcoesGeracao Opcoes() const {
    OpcoesGeracao opcoes;
    opcoes.Pasta = base.Saida;
    opcoes.Resolvedor = teste::ResolveRemessa400;
    return opcoes;
  }
  bool Carimbada() {
    return !base.Conn
                ->SelectValue(
                    "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(kRemessa)})
                .IsNull();
  }

  teste::BaseCobranca base;
  TInterfaceRemessa form{*base.Conn};
};

// Sicoob's writer, with another desk stamping the remittance once the file is streamed (its
// temporary beside the name) and before this desk claims it.
db::Connection* outraMesa = nullptr;
bool temporarioAntesDoCarimbo = false;
void SicoobCarimbadaPorOutraMesa(TInterfaceRemessa** form) {
  TInterfaceRemessa& f = **form;
  f.AntesDeGravar = [&f, antes = f.AntesDeGravar] {
    const fs::path nome(f.nome_arquivo);
    for (const auto& entrada : fs::directory_iterator(nome.parent_path()))
      temporarioAntesDoCarimbo |=
          entrada.path().filename().string().starts_with(nome.filename().string() + ".tmp");
    outraMesa->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = SYSDATE");
    return !antes || antes();
  };
  ChamaRotinaExportada(form, RotinaRemessa400("ex_gera_remessa_cobranca_sicoob"));
}

TEST_F(RemessaEmBlocos, GeneratedFileOfManyChunksIsTheWritersFile) {
  Gera();
  const std::string doEscritor = ReadFileBytes(form.nome_arquivo);
  fs::remove(form.nome_arquivo);
  const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, kRemessa, Opcoes());
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  EXPECT_TRUE(Carimbada());
  const std::string gerado = ReadFileBytes(r.NomeArquivo);
  // Header, one detail a title and trailer, numbered 1 on in positions 395 to 400.
  ASSERT_EQ(gerado.size(), static_cast<size_t>(kTitulos + 2) * 402);
  for (int k = 0; k < kTitulos + 2; ++k) {
    const std::string_view registro = std::string_view(gerado).substr(k * 402u, 402);
    std::string numero = std::to_string(k + 1);
    numero.insert(0, 6 - numero.size(), '0');
    ASSERT_EQ(registro.substr(394), numero + "\r\n") << "record " << k + 1;
  }
  EXPECT_TRUE(gerado == doEscritor);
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

// Once the file is streamed, the stamp refused (another desk stamped the remittance) or the disk
// full: no stamp, the older file as it was and no temporary.
TEST_F(RemessaEmBlocos, StampRefusedOrDiskFullAfterTheStreamLeavesNothing) {
  const ResultadoGeracao primeira = GeraArquivoRemessa(*base.Conn, kRemessa, Opcoes());
  ASSERT_TRUE(primeira.Gerada);
  const auto reabre = [&] {
    WriteFileBytes(primeira.NomeArquivo, "antigo");
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL, NOME_ARQUIVO = NULL");
  };
  const auto nadaFicou = [&] {
    EXPECT_TRUE(base.Conn
                    ->SelectValue("SELECT NOME_ARQUIVO FROM KAPRO_FIN.REMESSA WHERE "
                                  "SEQUENCIAL_REMESSA = :S",
                                  {Variant(kRemessa)})
                    .IsNull());
    EXPECT_TRUE(ReadFileBytes(primeira.NomeArquivo) == "antigo");
    EXPECT_EQ(std::distance(fs::directory_iterator(base.Saida), {}), 1);
  };
  reabre();
  outraMesa = base.Conn.get();
  OpcoesGeracao opcoes = Opcoes();
  opcoes.Resolvedor = [](std::string_view) -> RotinaRemessa { return SicoobCarimbadaPorOutraMesa; };
  const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, kRemessa, opcoes);
  EXPECT_TRUE(temporarioAntesDoCarimbo);
  EXPECT_FALSE(r.Gerada);
  ASSERT_FALSE(r.Mensagens.empty());
  EXPECT_EQ(r.Mensagens.back(),
            "Esta remessa foi gerada em outra estação enquanto esta a gerava. O arquivo desta "
            "estação não foi gravado.");
  nadaFicou();

  reabre();
  std::string mensagem;
  try {
    const teste::DiscoCheio cheio(2);
    (void)GeraArquivoRemessa(*base.Conn, kRemessa, Opcoes());
  } catch (const Exception& e) {
    mensagem = e.Message();
  }
  EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo \"" + primeira.NomeArquivo +
                          "\": não há espaço no disco");
  EXPECT_TRUE(base.Conn
                  ->SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE "
                                "SEQUENCIAL_REMESSA = :S",
                                {Variant(kRemessa)})
                  .IsNull());
  nadaFicou();
}

}  // namespace
}  // namespace kapro
