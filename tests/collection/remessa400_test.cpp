#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/golden400.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class Remessa400 : public ::testing::Test {
 protected:
  Remessa400() { CarregaFixture(); }

  void CarregaFixture() {
    const std::string sql =
        ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/collection/fixtures/bradesco.sql");
    for (const std::string& comando : db::SplitStatements(sql)) base.Conn->ExecSQL(comando);
  }

  // Generates the remittance with the account's writer and layout set as given.
  ResultadoGeracao Gera(double remessa, const std::string& rotina, int layout = 1) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = :R, "
        "LAYOUT_REMESSA = :L WHERE SEQUENCIAL_CONTA_CORRENTE = 237",
        {Variant(rotina), Variant(layout)});
    OpcoesGeracao opcoes;
    opcoes.Pasta = base.Saida;
    opcoes.Resolvedor = teste::ResolveRemessa400;
    return GeraArquivoRemessa(*base.Conn, remessa, opcoes);
  }
  bool Estampada(double remessa) {
    return !base.Conn
                ->SelectValue(
                    "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(remessa)})
                .IsNull();
  }

  teste::BaseCobranca base;
};

struct CasoGolden {
  const char* rotina;
  double remessa;
  int layout;
  const char* golden;
  bool bancoImprime;          // the bank prints the boletos: the nosso número is the stored one
  const char* sql = nullptr;  // run on the fixture before generating
};

// The titles in wallet 6 (of one character).
constexpr const char* kCarteira6 = "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6'";
// ... and the remittances naming the company (not the agency).
constexpr const char* kCarteira6PelaEmpresa =
    "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6';"
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_CNPJ_REMESSA = 'E'";
// ... and the due-date change sent as the bank's instruction 24.
constexpr const char* kCarteira6Instrucao24 =
    "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6';"
    "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET CODIGO_INSTRUCAO_BANCO = '24' "
    "WHERE CODIGO_BANCO = 237 AND CODIGO_INSTRUCAO_COBRANCA = 6";
// The company's code of six digits at a factoring firm.
constexpr const char* kCodigoNaFirma =
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '456789'";
// An agency of three digits.
constexpr const char* kAgencia3 =
    "UPDATE KAPRO_FIN.AGENCIA SET CODIGO_AGENCIA = '123' WHERE SEQUENCIAL_AGENCIA = 237";
// Two boleto messages of title 7002; the newest has two lines.
constexpr const char* kMensagens7002 =
    "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
    "SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, MENSAGEM_COMPLETA) VALUES (1, 7002, "
    "TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'Mensagem antiga');"
    "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
    "SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, MENSAGEM_COMPLETA) VALUES (2, 7002, "
    "TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'Não receber após o vencimento\r\nJuros de 1% ao mês')";
// Title 7002 registered with a rebate of 5.00.
constexpr const char* kAbatimento7002 =
    "UPDATE KAPRO_FIN.TITULO_RECEBER SET ABATIMENTO = 5 WHERE SEQUENCIAL_TITULO_RECEBER = 7002";

// Remittance 7000: one registration with a fine. Remittance 7100: a registration of a title
// with an invoice and a discount, a write-off, a due-date change; the payers' names are long
// and accented; the account names a guarantor, whose address the entities hold.
constexpr CasoGolden kCasos[] = {
    {"ex_gera_remessa_cobranca_bradesco", 7000, 1, "bradesco_um_titulo.rem", false},
    {"ex_gera_remessa_cobranca_bradesco", 7100, 1, "bradesco_varios.rem", false},
    {"ex_gera_remessa_cobranca_bradesco", 7100, 2, "bradesco_cnab444.rem", false},
    {"ex_gera_remessa_cobranca_sifra_bradesco", 7100, 1, "sifra_bradesco.rem", false},
    {"ex_gera_remessa_cobranca_ouribank", 7100, 1, "ouribank.rem", false},
    {"ex_gera_remessa_cobranca_athena", 7100, 1, "athena.rem", false},
    {"ex_gera_remessa_cobranca_rural", 7100, 1, "rural.rem", false},
    {"ex_gera_remessa_cobranca_bradesco_factoring", 7100, 1, "bradesco_factoring.rem", false},
    {"ex_gera_remessa_cobranca_sulinvest", 7100, 1, "sulinvest.rem", false},
    {"ex_gera_remessa_cobranca_bradesco_sacador", 7100, 2, "bradesco_sacador_cnab444.rem", false},
    {"ex_gera_remessa_cobranca_vale_cred", 7100, 1, "vale_cred.rem", false},
    {"ex_gera_remessa_cobranca_sifra_opiniao", 7100, 1, "sifra_opiniao.rem", false},
    {"ex_gera_remessa_cobranca_kobold", 7100, 1, "kobold.rem", true},
    {"ex_gera_remessa_cobranca_trend_bank", 7100, 1, "trend_bank.rem", true},
    {"ex_gera_remessa_cobranca_zfac", 7100, 1, "zfac.rem", true},
    {"ex_gera_remessa_cobranca_bradesco_sacador_registro7", 7100, 1,
     "bradesco_sacador_registro7.rem", false},
    {"ex_gera_remessa_cobranca_qi_quata", 7100, 1, "qi_quata.rem", false},
    {"ex_gera_remessa_cobranca_qi_quata_v2", 7100, 2, "qi_quata_v2_cnab444.rem", false},
    {"ex_gera_remessa_cobranca_bradesco_generica", 7100, 1, "bradesco_generica.rem", false},
    {"ex_gera_remessa_cobranca_uy3", 7100, 1, "uy3.rem", false},
    {"ex_gera_remessa_cobranca_finaxis", 7100, 1, "finaxis.rem", false},
    {"ex_gera_remessa_cobranca_BMP", 7100, 1, "bmp.rem", false},
    {"ex_gera_remessa_cobranca_bocombbm", 7100, 1, "bocombbm.rem", false},
    {"ex_gera_remessa_cobranca_bocombradesco", 7100, 1, "bocombradesco.rem", false},
    {"ex_gera_remessa_cobranca_safra", 7100, 1, "safra.rem", true},
    {"ex_gera_remessa_cobranca_safrav1", 7100, 1, "safrav1.rem", true},
    {"ex_gera_remessa_cobranca_safrav2", 7100, 1, "safrav2_abatimento.rem", true, kAbatimento7002},
    {"ex_gera_remessa_cobranca_safrav3", 7100, 1, "safrav3_abatimento.rem", true, kAbatimento7002},
    {"ex_gera_remessa_cobranca_safrav3", 7000, 1, "safrav3_multa.rem", true},
    {"ex_gera_remessa_cobranca_banconordeste", 7100, 1, "banconordeste.rem", true},
    {"ex_gera_remessa_cobranca_sofisa", 7100, 1, "sofisa.rem", false},
    {"ex_gera_remessa_cobranca_sofisav2", 7100, 1, "sofisav2.rem", false},
    {"ex_gera_remessa_cobranca_sofisav2_sacador", 7100, 2, "sofisav2_sacador_cnab444.rem", false},
    {"ex_gera_remessa_cobranca_sofisav3_sacador", 7100, 1, "sofisav3_sacador.rem", false},
    {"ex_gera_remessa_cobranca_sofisav4_sacador", 7100, 1, "sofisav4_sacador.rem", false},
    {"ex_gera_remessa_cobranca_daycoval", 7100, 1, "daycoval_v0.rem", false},
    {"ex_gera_remessa_cobranca_daycovalv1", 7100, 1, "daycoval_v1.rem", false},
    {"ex_gera_remessa_cobranca_daycoval_102018", 7100, 1, "daycoval_102018.rem", false},
    {"ex_gera_remessa_cobranca_daycovalv2", 7100, 1, "daycoval_v2.rem", false},
    {"ex_gera_remessa_cobranca_fibra", 7100, 1, "fibra_v1.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_fibra_v3", 7100, 1, "fibra_v3.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_fibra_v4", 7100, 1, "fibra_v4.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_fibra_v5", 7100, 1, "fibra_v5.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_pine", 7100, 1, "pine.rem", true},
    {"ex_gera_remessa_cobranca_voiter", 7100, 1, "voiter.rem", true},
    {"ex_gera_remessa_cobranca_industrial_brasil", 7100, 1, "industrial_brasil_v1.rem", true,
     kCarteira6},
    {"ex_gera_remessa_cobranca_industrial_brasilv2", 7100, 1, "industrial_brasil_v2.rem", true,
     kCarteira6},
    {"ex_gera_remessa_cobranca_industrial_brasilv3", 7100, 1, "industrial_brasil_v3.rem", true,
     kCarteira6PelaEmpresa},
    {"ex_gera_remessa_cobranca_banestes", 7100, 1, "banestes.rem", true, kCarteira6Instrucao24},
    {"ex_gera_remessa_cobranca_abc_brasil", 7100, 1, "abc_brasil.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_abc_brasilv2", 7100, 1, "abc_brasilv2.rem", true, kCarteira6},
    {"ex_gera_remessa_cobranca_correspondente_autbank", 7100, 1, "correspondente_autbank.rem", true,
     kCarteira6},
    {"ex_gera_remessa_cobranca_rendimento", 7100, 1, "rendimento.rem", false},
    {"ex_gera_remessa_cobranca_intercap", 7100, 1, "intercap.rem", false},
    {"ex_gera_remessa_cobranca_rendimento_v2", 7100, 1, "rendimento_v2.rem", false, kCarteira6},
    {"ex_gera_remessa_cobranca_factoring_na", 7100, 1, "factoring_na.rem", false, kCodigoNaFirma},
    {"ex_gera_remessa_cobranca_creditpartners", 7100, 1, "creditpartners.rem", true,
     kCodigoNaFirma},
    {"ex_gera_remessa_cobranca_paulista", 7100, 1, "paulista.rem", false, kMensagens7002},
    {"ex_gera_remessa_cobranca_bic", 7100, 1, "bic.rem", true, kAgencia3},
    {"ex_gera_remessa_cobranca_cruzeirodosul", 7100, 1, "cruzeirodosul.rem", false},
    {"ex_gera_remessa_cobranca_indusval", 7100, 1, "indusval.rem", false},
    {"ex_gera_remessa_cobranca_prosper", 7100, 1, "prosper.rem", false},
    {"ex_gera_remessa_cobranca_votorantim", 7100, 1, "votorantim.rem", true},
};

}  // namespace

std::vector<teste::CasoDeGolden> teste::CasosRemessa400() {
  std::vector<CasoDeGolden> casos;
  for (const CasoGolden& caso : kCasos) casos.push_back({caso.rotina, caso.golden});
  return casos;
}

namespace {

// Every golden file of the folder is compared by a case, and every writer has a case.
TEST(GoldensRemessa, EveryGoldenHasAWriterAndEveryWriterAGolden) {
  std::vector<teste::CasoDeGolden> casos = teste::CasosRemessa400();
  for (teste::CasoDeGolden& caso : teste::CasosRemessaBancos()) casos.push_back(std::move(caso));
  const auto comparado = [&](const std::string& golden) {
    return std::any_of(casos.begin(), casos.end(),
                       [&](const teste::CasoDeGolden& c) { return c.golden == golden; });
  };
  for (const fs::directory_entry& arquivo :
       fs::directory_iterator(fs::path(KAPRO_SOURCE_DIR) / "tests/collection/golden/cnab400")) {
    EXPECT_TRUE(comparado(arquivo.path().filename().string()))
        << arquivo.path() << " is compared by no case";
  }
  for (std::string_view rotina : NomesRemessa400()) {
    EXPECT_TRUE(std::any_of(casos.begin(), casos.end(),
                            [&](const teste::CasoDeGolden& c) { return c.rotina == rotina; }))
        << rotina << " has no golden";
  }
}

// Each writer's file equals its golden, each on a fresh fixture (one test per writer, so the
// slow instrumented build runs them apart).
class Remessa400Golden : public Remessa400, public ::testing::WithParamInterface<CasoGolden> {};

TEST_P(Remessa400Golden, WriterMatchesItsGolden) {
  const CasoGolden& caso = GetParam();
  if (caso.bancoImprime)
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 237");
  if (caso.sql != nullptr) {
    for (const std::string& comando : db::SplitStatements(caso.sql)) base.Conn->ExecSQL(comando);
  }
  const ResultadoGeracao r = Gera(caso.remessa, caso.rotina, caso.layout);
  teste::ComparaGolden400(r, caso.golden);
  EXPECT_TRUE(Estampada(caso.remessa));
}

INSTANTIATE_TEST_SUITE_P(Escritores, Remessa400Golden, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoGolden>& info) {
                           std::string nome = std::to_string(info.index) + "_";
                           for (const char c : std::string_view(info.param.golden))
                             nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return nome;
                         });

// A layout the writer does not take: its own message, no file, the remittance left open.
TEST_F(Remessa400, RefusedLayoutShowsTheWritersMessageAndWritesNothing) {
  const struct {
    const char* rotina;
    int layout;
    const char* mensagem;
  } casos[] = {
      {"ex_gera_remessa_cobranca_bradesco", 0,
       "Layout \"CNAB240\" não disponível para o Banco Bradesco."},
      {"ex_gera_remessa_cobranca_bradesco", 3, "Layout não disponível para o Banco Bradesco."},
      {"ex_gera_remessa_cobranca_ouribank", 3, "Layout não disponível para o Banco OuriBank."},
      {"ex_gera_remessa_cobranca_rural", 2, "Layout não disponível para o Banco Rural."},
      {"ex_gera_remessa_cobranca_vale_cred", 2,
       "Layout não disponível para a Factoring Vale Cred."},
      {"ex_gera_remessa_cobranca_sifra_opiniao", 0,
       "Layout \"CNAB240\" não disponível para o Banco Sifra - Opiniao."},
      {"ex_gera_remessa_cobranca_sifra_opiniao", 2, "Layout não disponível para o Banco Bradesco."},
      {"ex_gera_remessa_cobranca_zfac", 2, "Layout não disponível para a Factoring ZFAC."},
      {"ex_gera_remessa_cobranca_bradesco_generica", 0,
       "Layout \"CNAB240\" não disponível para o Banco Bradesco S.A.."},
      {"ex_gera_remessa_cobranca_BMP", 3, "Layout não disponível para o Banco BMP Money Plus."},
      {"ex_gera_remessa_cobranca_voiter", 2,
       "Layout \"CNAB444\" não disponível para o Banco Voiter."},
      {"ex_gera_remessa_cobranca_voiter", 3, "Layout não disponível para o Banco Voiter."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    const ResultadoGeracao r = Gera(7100, caso.rotina, caso.layout);
    EXPECT_FALSE(r.Gerada);
    EXPECT_NE(std::find(r.Mensagens.begin(), r.Mensagens.end(), caso.mensagem), r.Mensagens.end());
    EXPECT_TRUE(fs::is_empty(base.Saida));
    EXPECT_FALSE(Estampada(7100));
  }
}

// A value that does not fit its field refuses the title naming it: no file, no stamp.
TEST_F(Remessa400, ValueThatDoesNotFitRefusesTheTitle) {
  const struct {
    const char* rotina;
    const char* sql;
    const char* trecho;
    bool noServidor = true;  // false: the server's column cannot hold the value
  } casos[] = {
      {"ex_gera_remessa_cobranca_bradesco",
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = '7003/02-ABCD' "
       "WHERE SEQUENCIAL_TITULO_RECEBER = 7003",
       "Título 7003/02-ABCD: Valor \"7003/02-ABCD\" não cabe no campo NUMERO_TITULO"},
      {"ex_gera_remessa_cobranca_bradesco",
       "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '123456789012345678901'",
       "não cabe no campo CODIGO_EMPRESA (20 posições)", false},
      {"ex_gera_remessa_cobranca_bradesco",
       "UPDATE KAPRO_FIN.AGENCIA SET CODIGO_AGENCIA = '123456' WHERE SEQUENCIAL_AGENCIA = 237",
       "Valor \"123456\" não cabe no campo PREFIXO_AGENCIA (5 posições)"},
      // A discounted title whose discount passes its value has no net value to send.
      {"ex_gera_remessa_cobranca_vale_cred",
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET DESCONTO = 120 WHERE SEQUENCIAL_TITULO_RECEBER = 7002",
       "Título 7002/01: valor negativo (-5000) no campo VALOR_LIQUIDO"},
  };
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET TIPO_COBRANCA = 2, IMPRIME_BOLETO = 0");
  for (const auto& caso : casos) {
    if (!caso.noServidor && db::testing::OnServer()) continue;
    SCOPED_TRACE(caso.trecho);
    // Each case's change is undone when its transaction ends.
    db::Transaction desfeito(*base.Conn);
    base.Conn->ExecSQL(caso.sql);
    try {
      Gera(7100, caso.rotina);
      ADD_FAILURE() << "generated";
    } catch (const ECampoRegistro& e) {
      EXPECT_NE(std::string(e.what()).find(caso.trecho), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(base.Saida));
    EXPECT_FALSE(Estampada(7100));
  }
}

// Kobold: a nosso número whose check digit makes it longer than 10 characters is cut to its
// first 10, the company's code to its first 8, and the header keeps the company's name as
// stored; TrendBank and ZFAC write the name upper-cased without accents.
TEST_F(Remessa400, KoboldCutsTheNossoNumeroAndKeepsTheCompanyNameAsStored) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '1234567890' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 7002");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Açaí Ltda' WHERE CODIGO_EMPRESA = "
      "1");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '1234567890'");
  const struct {
    const char* rotina;
    std::string nome;
  } casos[] = {{"ex_gera_remessa_cobranca_kobold",
                "Frigor\xED"
                "fico A\xE7"
                "a\xED Ltda         "},
               {"ex_gera_remessa_cobranca_trend_bank", "FRIGORIFICO ACAI LTDA         "},
               {"ex_gera_remessa_cobranca_zfac", "FRIGORIFICO ACAI LTDA         "}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.rotina);
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL, NOME_ARQUIVO = NULL");
    for (const fs::directory_entry& f : fs::directory_iterator(base.Saida)) fs::remove(f.path());
    const ResultadoGeracao r = Gera(7100, caso.rotina);
    ASSERT_TRUE(r.Gerada) << ::testing::PrintToString(r.Mensagens);
    const std::string bytes = ReadFileBytes(r.NomeArquivo);
    EXPECT_EQ(bytes.substr(47, 30), caso.nome);
    EXPECT_EQ(bytes.substr(32, 8), "12345678");
    EXPECT_EQ(bytes.substr(402 + 22, 8), "12345678");
    if (std::string_view(caso.rotina) != "ex_gera_remessa_cobranca_kobold") continue;
    const size_t titulo = bytes.find("7002/01   ");
    ASSERT_NE(titulo, std::string::npos);
    const size_t detalhe = titulo - 110;
    // The account's bank (237) delivers the number in 11 digits and its own digit,
    // "01234567890" and one more; with the firm's digit it is cut to its first 10.
    EXPECT_EQ(bytes.substr(detalhe + 62, 10), "0123456789");
    EXPECT_EQ(bytes.substr(detalhe + 400, 2), "\r\n");
  }
}

// Banco Rural: the company's collection identification is its first 14 characters, in the
// header at 27-40 and in each detail at 18-31.
TEST_F(Remessa400, RuralCutsTheCollectionIdentificationTo14) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IDENTIFICACAO_EMPRESA_COBRANCA = '1234567890123456'");
  const ResultadoGeracao r = Gera(7100, "ex_gera_remessa_cobranca_rural");
  ASSERT_TRUE(r.Gerada) << ::testing::PrintToString(r.Mensagens);
  const std::string bytes = ReadFileBytes(r.NomeArquivo);
  EXPECT_EQ(bytes.substr(26, 14), "12345678901234");
  EXPECT_EQ(bytes.substr(402 + 17, 14), "12345678901234");
  EXPECT_EQ(bytes.substr(400, 2), "\r\n");
}

// Where a layout takes a value's first characters, a longer value is cut, not refused: in the
// header or the first detail (title 7002) of each writer, each case on a fresh fixture.
struct CasoCorte {
  const char* rotina;
  const char* sql;
  size_t posicao;  // 1-based, in the file's bytes
  const char* esperado;
  const char* preparo = nullptr;  // the writer's own set-up, as its golden has it
};

constexpr const char* kIdentificacao20 =
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IDENTIFICACAO_EMPRESA_COBRANCA = '12345678901234567890'";
constexpr const char* kNossoNumero10 =
    "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '1234567890' "
    "WHERE SEQUENCIAL_TITULO_RECEBER = 7002";
constexpr const char* kCodigoNaFirma16 =
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '1234567890123456'";
constexpr const char* kEspecie3 = "UPDATE KAPRO_FIN.CARTEIRA SET ESPECIE_BOLETO = 'DMI'";
// The bank prints the boleto (the nosso número goes as the title holds it), and the set-up of
// each writer's golden.
constexpr const char* kBancoImprime =
    "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 237";
constexpr const char* kBicBancoImprime =
    "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 237;"
    "UPDATE KAPRO_FIN.AGENCIA SET CODIGO_AGENCIA = '123' WHERE SEQUENCIAL_AGENCIA = 237";
constexpr const char* kBanestesBancoImprime =
    "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 237;"
    "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6';"
    "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET CODIGO_INSTRUCAO_BANCO = '24' "
    "WHERE CODIGO_BANCO = 237 AND CODIGO_INSTRUCAO_COBRANCA = 6";
constexpr const char* kFirmaBancoImprime =
    "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 237;"
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '456789'";

constexpr CasoCorte kCortes[] = {
    // Voiter's header keeps the company's name as stored.
    {"ex_gera_remessa_cobranca_voiter",
     "UPDATE KAPRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Açaí Ltda' WHERE CODIGO_EMPRESA = 1",
     47,
     "Frigor\xED"
     "fico A\xE7"
     "a\xED Ltda         "},
    {"ex_gera_remessa_cobranca_voiter", kIdentificacao20, 27, "123456789012345678"},
    {"ex_gera_remessa_cobranca_voiter", kIdentificacao20, 402 + 18, "123456789012345678"},
    {"ex_gera_remessa_cobranca_voiter", kNossoNumero10, 402 + 63, "12345678", kBancoImprime},
    {"ex_gera_remessa_cobranca_bic", kNossoNumero10, 402 + 63, "12345678", kBicBancoImprime},
    {"ex_gera_remessa_cobranca_voiter", kEspecie3, 402 + 148, "DM"},
    {"ex_gera_remessa_cobranca_creditpartners", kEspecie3, 402 + 148, "DM", kFirmaBancoImprime},
    {"ex_gera_remessa_cobranca_cruzeirodosul", kEspecie3, 402 + 148, "DM"},
    // The company's code at the bank: its first 14 at Banco Industrial, 11 at Banestes.
    {"ex_gera_remessa_cobranca_industrial_brasil", kCodigoNaFirma16, 27, "12345678901234",
     kCarteira6},
    {"ex_gera_remessa_cobranca_industrial_brasil", kCodigoNaFirma16, 402 + 18, "12345678901234",
     kCarteira6},
    {"ex_gera_remessa_cobranca_banestes", kCodigoNaFirma16, 27, "12345678901",
     kBanestesBancoImprime},
    {"ex_gera_remessa_cobranca_banestes", kCodigoNaFirma16, 402 + 18, "12345678901",
     kBanestesBancoImprime},
};

class Remessa400Corte : public Remessa400, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(Remessa400Corte, ALongerValueKeepsItsFirstCharacters) {
  const CasoCorte& caso = GetParam();
  if (caso.preparo != nullptr) {
    for (const std::string& comando : db::SplitStatements(caso.preparo))
      base.Conn->ExecSQL(comando);
  }
  base.Conn->ExecSQL(caso.sql);
  const ResultadoGeracao r = Gera(7100, caso.rotina);
  ASSERT_TRUE(r.Gerada) << ::testing::PrintToString(r.Mensagens);
  const std::string esperado = caso.esperado;
  EXPECT_EQ(ReadFileBytes(r.NomeArquivo).substr(caso.posicao - 1, esperado.size()), esperado);
}

INSTANTIATE_TEST_SUITE_P(Escritores, Remessa400Corte, ::testing::ValuesIn(kCortes));

// A title of value 0 sends no fine when it has none (not set or 0); a fine amount on it has no
// rate, and a writer that sends the rate refuses the title by its number instead of sending none.
// The refusal names the title of the row refused, whichever row of the remittance it is.
TEST_F(Remessa400, RefusalNamesTheTitleOfItsOwnRow) {
  for (const char* titulo : {"7001/01", "7002/01", "7003/02"}) {
    SCOPED_TRACE(titulo);
    const std::string longo = std::string(titulo) + "-ABCD";
    const auto renomeia = [&](const std::string& de, const std::string& para) {
      base.Conn->ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = :P WHERE NUMERO_TITULO = :D",
          {Variant(para), Variant(de)});
    };
    renomeia(titulo, longo);
    try {
      Gera(7100, "ex_gera_remessa_cobranca_bradesco");
      ADD_FAILURE() << "generated";
    } catch (const ECampoRegistro& e) {
      EXPECT_EQ(std::string(e.what()), "Título " + longo + ": Valor \"" + longo +
                                           "\" não cabe no campo NUMERO_TITULO (10 posições)");
    }
    renomeia(longo, titulo);
  }
}

// The same over a query that browses its rows, as a writer may be run over rows already read.
TEST_F(Remessa400, RefusalNamesTheTitleOfItsOwnRowOverBrowsedRows) {
  // The nosso número as stored, and no interest rate past its field.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET MORA_DIARIA = 0");
  for (const char* titulo : {"7001/01", "7002/01", "7003/02"}) {
    SCOPED_TRACE(titulo);
    // Only this title's nosso número is too long for its field.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = CASE WHEN NUMERO_TITULO = :T "
        "THEN '1234567890123' ELSE '123' END",
        {Variant(titulo)});
    TInterfaceRemessa form(*base.Conn);
    form.nome_arquivo = (base.Saida / "sicoob.rem").string();
    data::Query& q = form.qryRemessaCNAB400;
    q.SQL.SetText(
        SqlRemessaCNAB400(UsoConsultaDeclarado("ex_gera_remessa_cobranca_sicoob")->Colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(7100));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(237));
    q.Open();
    q.Last();
    try {
      GeraRemessaCobrancaSicoob(form);
      ADD_FAILURE() << "generated";
    } catch (const ECampoRegistro& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Título ") + titulo +
                                           ": Valor \"1234567890123\" não cabe no campo "
                                           "NOSSO_NUMERO_12 (12 posições)");
    }
  }
}

TEST_F(Remessa400, ATitleOfValueZeroAndItsFineRate) {
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = 'METODO_C'");
  for (const auto& [multa, recusa] : {std::pair{Variant(), ""},
                                      {Variant(0), ""},
                                      {Variant(2),
                                       "Título 7002/01: multa de 2,00 sem percentual "
                                       "sobre o valor 0,00 do título"}}) {
    SCOPED_TRACE(multa.AsString());
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 0, MULTA = :M "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 7002",
        {multa});
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    if (*recusa != 0) {
      try {
        Gera(7100, "ex_gera_remessa_cobranca_bradesco");
        ADD_FAILURE() << "generated";
      } catch (const ECampoRegistro& e) {
        EXPECT_STREQ(e.what(), recusa);
      }
      EXPECT_TRUE(fs::is_empty(base.Saida));
      EXPECT_FALSE(Estampada(7100));
      continue;
    }
    const ResultadoGeracao r = Gera(7100, "ex_gera_remessa_cobranca_bradesco");
    ASSERT_TRUE(r.Gerada);
    const std::string detalhe = ReadFileBytes(r.NomeArquivo).substr(402, 400);  // title 7002
    fs::remove(r.NomeArquivo);
    EXPECT_EQ(detalhe.substr(65, 5), "00000");            // no fine, rate 0
    EXPECT_EQ(detalhe.substr(126, 13), "0000000000000");  // value 0,00
  }
}

// A discounted title (TIPO_COBRANCA 2) registered with a discount and a rebate: the Bradesco
// model sends both in the discount; Vale Cred sends the net value and no discount.
TEST_F(Remessa400, DiscountedTitleFoldsTheRebate) {
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET TIPO_COBRANCA = 2");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ABATIMENTO = 5 WHERE SEQUENCIAL_TITULO_RECEBER = 7002");
  const auto detalhe = [&](const char* rotina) {
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    const ResultadoGeracao r = Gera(7100, rotina);
    EXPECT_TRUE(r.Gerada);
    const std::string bytes = ReadFileBytes(r.NomeArquivo);
    fs::remove(r.NomeArquivo);
    return bytes.substr(402, 400);  // the first detail: title 7002
  };
  const std::string bradesco = detalhe("ex_gera_remessa_cobranca_bradesco");
  EXPECT_EQ(bradesco.substr(126, 13), "0000000025000");
  EXPECT_EQ(bradesco.substr(179, 39), "0000000001500" + std::string(26, '0'));
  const std::string vale = detalhe("ex_gera_remessa_cobranca_vale_cred");
  EXPECT_EQ(vale.substr(126, 13), "0000000023500");
  EXPECT_EQ(vale.substr(173, 45), std::string(45, '0'));
}

// The nosso número of titles the company prints, by the remittance's bank: UY3, QI SCD and BMP
// in Bradesco's form (11 digits and the digit over wallet and number), Finaxis in 10 digits.
TEST_F(Remessa400, NossoNumeroOfTheCorrespondentBanks) {
  for (const int banco : {457, 329, 274, 94, 422}) {
    base.Conn->ExecSQL("INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:B, 'Banco')",
                       {Variant(banco)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
        "CODIGO_INSTRUCAO_BANCO) VALUES (:B, 1, '01')",
        {Variant(banco)});
  }
  const auto nosso = [&](int banco) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.REMESSA SET CODIGO_BANCO = :B WHERE SEQUENCIAL_REMESSA = 7000",
        {Variant(banco)});
    data::Query q(base.Conn.get());
    const std::vector<std::string> colunas = {"NOSSO_NUMERO"};
    q.SQL.SetText(SqlRemessaCNAB400(colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(7000));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(banco));
    q.Open();
    return q.FieldByName("NOSSO_NUMERO").AsString();
  };
  for (const int banco : {237, 457, 329, 274}) EXPECT_EQ(nosso(banco), "000000001239") << banco;
  EXPECT_EQ(nosso(94), "00000001237");
  EXPECT_EQ(nosso(422), "123");  // a bank without a form of its own: the stored number
}

}  // namespace
}  // namespace kapro
