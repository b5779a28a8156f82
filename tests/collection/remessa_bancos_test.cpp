// The remittance writers of the major banks against golden files written by hand from each
// bank's layout, and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/mensagem_boleto.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/golden400.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class RemessaBancos : public ::testing::Test {
 protected:
  RemessaBancos() { CarregaFixture(); }

  void CarregaFixture() {
    Executa(
        ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/collection/fixtures/bancos.sql").c_str());
  }
  // A fresh database with the fixture, for a case that changes it.
  void Renova() {
    base.emplace();
    CarregaFixture();
  }

  void Executa(const char* sql) {
    if (sql == nullptr) return;
    for (const std::string& comando : db::SplitStatements(sql)) base->Conn->ExecSQL(comando);
  }

  // Generates the remittance with its account's writer set as given.
  ResultadoGeracao Gera(double remessa, const std::string& rotina, int layout = 1) {
    base->Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = :R, LAYOUT_REMESSA = :L "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = (SELECT SEQUENCIAL_CONTA_CORRENTE FROM "
        "KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S)",
        {Variant(rotina), Variant(layout), Variant(remessa)});
    OpcoesGeracao opcoes;
    opcoes.Pasta = base->Saida;
    opcoes.Resolvedor = teste::ResolveRemessa400;
    return GeraArquivoRemessa(*base->Conn, remessa, opcoes);
  }
  bool Estampada(double remessa) {
    return !base->Conn
                ->SelectValue(
                    "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(remessa)})
                .IsNull();
  }

  std::optional<teste::BaseCobranca> base{std::in_place};
};

// The Sicoob account names the guarantor instead of the company.
constexpr const char* kSicoobPeloAvalista =
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_CNPJ_REMESSA = 'S', IMPRIME_SACADOR_AVALISTA = 1 "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = 8756";
// The collection fixture's first Sicoob remittance, with its rates as amounts.
constexpr const char* kSicoobCnab240 =
    "UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = NULL, CALCULO_MULTA = 'METODO_C'";
// A registration with a rebate of 3.00.
constexpr const char* kAbatimento8012 =
    "UPDATE KAPRO_FIN.TITULO_RECEBER SET ABATIMENTO = 3 WHERE SEQUENCIAL_TITULO_RECEBER = 8012";

// A nosso número of four digits.
constexpr const char* kNossoNumero8032 =
    "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '5678' "
    "WHERE SEQUENCIAL_TITULO_RECEBER = 8032";

// Sicredi prints the boletos; the account names no guarantor.
constexpr const char* kSicrediBancoImprime =
    "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 8748;"
    "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IMPRIME_SACADOR_AVALISTA = 0 "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = 8748";

struct CasoGolden {
  const char* rotina;
  double remessa;
  int layout;
  const char* golden;
  const char* sql = nullptr;
};

// Sicoob: 8100 one registration with interest and a fine; 8200 a registration with a discount,
// a write-off and a due-date change; long accented payers' names. Banco do Brasil: 8300 two
// registrations (each followed by its fine record) and a write-off. Itaú: 8400 a registration
// with an invoice, one with a PIX location, a write-off. Santander: 8500 a registration with a
// fine, one with a nosso número of twelve digits, a write-off. Caixa: 8600 the same with a
// rebate, each followed by the bank's boleto message. Sicredi: 8700 the same with a guarantor.
// HSBC 8800, Citibank 8900, Unibanco 8950: a registration and a write-off. The older Itaú
// layout (8400 on CNAB 240) and Banco Real (8980) from the banks' own queries.
constexpr CasoGolden kCasos[] = {
    {"ex_gera_remessa_cobranca_sicoob", 8100, 1, "sicoob_um_titulo.rem"},
    {"ex_gera_remessa_cobranca_sicoob", 8200, 1, "sicoob_varios.rem"},
    {"ex_gera_remessa_cobranca_sicoob", 8100, 1, "sicoob_avalista.rem", kSicoobPeloAvalista},
    {"ex_gera_remessa_cobranca_sicoob", 1, 0, "sicoob_cnab240.rem", kSicoobCnab240},
    {"ex_gera_remessa_cobranca_brasil", 8300, 1, "brasil.rem"},
    {"ex_gera_remessa_cobranca_brasil_cbr641_7pos", 8300, 1, "brasil_cbr641_7pos.rem"},
    {"ex_gera_remessa_cobranca_fidcs_exodus", 8300, 1, "fidcs_exodus.rem", kAbatimento8012},
    {"ex_gera_remessa_cobranca_itau_jan00", 8400, 1, "itau_jan00.rem"},
    {"ex_gera_remessa_cobranca_itau_jan00", 8400, 2, "itau_jan00_cnab444.rem"},
    {"ex_gera_remessa_cobranca_itau_jan00Ondrel", 8400, 2, "itau_ondrel_cnab444.rem"},
    {"ex_gera_remessa_cobranca_itau_jan00_qrcodepix", 8400, 1, "itau_qrcodepix.rem"},
    {"ex_gera_remessa_cobranca_itau_novoCNAB400", 8400, 1, "itau_novo_cnab400.rem"},
    {"ex_gera_remessa_cobranca_ubspactual", 8400, 1, "ubs_pactual.rem"},
    {"ex_gera_remessa_cobranca_santander", 8500, 1, "santander.rem"},
    {"ex_gera_remessa_cobranca_santanderV2_0", 8500, 1, "santander_v2_0.rem"},
    {"ex_gera_remessa_cobranca_banespa", 8500, 1, "banespa.rem", kNossoNumero8032},
    {"ex_gera_remessa_cobranca_caixa", 8600, 1, "caixa.rem"},
    {"ex_gera_remessa_cobranca_caixav2", 8600, 1, "caixav2.rem"},
    {"ex_gera_remessa_cobranca_caixav3", 8600, 1, "caixav3.rem"},
    {"ex_gera_remessa_cobranca_sicredi", 8700, 1, "sicredi.rem"},
    {"ex_gera_remessa_cobranca_sicredi", 8700, 1, "sicredi_banco_imprime.rem",
     kSicrediBancoImprime},
    {"ex_gera_remessa_cobranca_sicrediv1", 8700, 1, "sicrediv1.rem"},
    {"ex_gera_remessa_cobranca_hsbc", 8800, 1, "hsbc.rem"},
    {"ex_gera_remessa_cobranca_citibank", 8900, 1, "citibank.rem"},
    {"ex_gera_remessa_cobranca_unibanco", 8950, 1, "unibanco.rem"},
    {"ex_gera_remessa_cobranca_itau", 8400, 0, "itau_antigo.rem"},
    {"ex_gera_remessa_cobranca_real", 8980, 1, "real.rem"},
};

}  // namespace

std::vector<teste::CasoDeGolden> teste::CasosRemessaBancos() {
  std::vector<CasoDeGolden> casos;
  for (const CasoGolden& caso : kCasos) casos.push_back({caso.rotina, caso.golden});
  return casos;
}

namespace {

TEST_F(RemessaBancos, EveryWriterMatchesItsGolden) {
  for (const CasoGolden& caso : kCasos) {
    SCOPED_TRACE(caso.golden);
    Renova();
    Executa(caso.sql);
    const ResultadoGeracao r = Gera(caso.remessa, caso.rotina, caso.layout);
    teste::ComparaGolden400(r, caso.golden);
    EXPECT_TRUE(Estampada(caso.remessa));
  }
}

// Sicoob's and Banco do Brasil's CNAB 400: the agency, the account, the company's code, their
// digits and the wallet's variation are their first characters the fields hold.
TEST_F(RemessaBancos, AccountPartsAreTheirFirstCharacters) {
  const struct {
    const char* rotina;
    double remessa;
    const char* sql;
    std::string header;   // positions 27-40
    std::string detalhe;  // positions 18-31
    int variacao;         // first position of the wallet's variation
    std::string valorVariacao;
  } casos[] = {
      {"ex_gera_remessa_cobranca_sicoob", 8100,
       "UPDATE KAPRO_FIN.AGENCIA SET DIGITO = 'x9' WHERE SEQUENCIAL_AGENCIA = 1;"
       "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '1234567890', DIGITO = '61', "
       "CODIGO_CEDENTE = '1234567890', DIGITO_CEDENTE = '45' WHERE SEQUENCIAL_CONTA_CORRENTE = "
       "8756;"
       "UPDATE KAPRO_FIN.CARTEIRA SET VARIACAO = '0123' WHERE ID_CARTEIRA = 8756",
       "3069X123456784", "3069X123456786", 86, "012"},
      {"ex_gera_remessa_cobranca_brasil", 8300,
       "UPDATE KAPRO_FIN.AGENCIA SET DIGITO = 'x9' WHERE SEQUENCIAL_AGENCIA = 2;"
       "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '123456789', DIGITO = '07' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 8001;"
       "UPDATE KAPRO_FIN.CARTEIRA SET VARIACAO = '01934' WHERE ID_CARTEIRA = 8001",
       "1234X123456780", "1234X123456780", 92, "019"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.rotina);
    Renova();
    Executa(caso.sql);
    const ResultadoGeracao r = Gera(caso.remessa, caso.rotina);
    ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
    std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
    std::string linha;
    ASSERT_TRUE(std::getline(arquivo, linha));
    EXPECT_EQ(linha.substr(26, 14), caso.header);
    ASSERT_TRUE(std::getline(arquivo, linha));
    EXPECT_EQ(linha.substr(17, 14), caso.detalhe);
    EXPECT_EQ(linha.substr(caso.variacao - 1, 3), caso.valorVariacao);
    if (caso.remessa == 8100) {
      EXPECT_EQ(linha.substr(142, 5), "3069X");
    }
  }
}

// Itaú's CNAB 400: the account's collection identification, the bank's number and the
// species are their first characters the fields hold.
TEST_F(RemessaBancos, ItauCutsTheIdentificationNumberAndSpecies) {
  Executa(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IDENTIFICACAO_EMPRESA_COBRANCA = '05001234567899' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 8341;"
      "UPDATE KAPRO_FIN.CARTEIRA SET ESPECIE_BOLETO = 'DMI' WHERE ID_CARTEIRA = 8341;"
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '1234567890' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 8021");
  const ResultadoGeracao r = Gera(8400, "ex_gera_remessa_cobranca_itau_jan00");
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
  std::string linha;
  ASSERT_TRUE(std::getline(arquivo, linha));
  EXPECT_EQ(linha.substr(26, 12), "050012345678");
  ASSERT_TRUE(std::getline(arquivo, linha));
  EXPECT_EQ(linha.substr(17, 12), "050012345678");
  EXPECT_EQ(linha.substr(62, 8), "12345678");
  EXPECT_EQ(linha.substr(147, 2), "DM");
}

// Caixa's bank number, when the company prints the boleto, is its first fifteen characters.
TEST_F(RemessaBancos, CaixaCutsTheBankNumber) {
  Executa(
      "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 1 WHERE ID_CARTEIRA = 8104;"
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '14000000000001234' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 8041");
  const ResultadoGeracao r = Gera(8600, "ex_gera_remessa_cobranca_caixa");
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
  std::string linha;
  ASSERT_TRUE(std::getline(arquivo, linha));
  ASSERT_TRUE(std::getline(arquivo, linha));
  EXPECT_EQ(linha.substr(58, 15), "140000000000012");
}

// HSBC's account key is the first 4 of the agency, 5 of the account and 2 of its digit.
TEST_F(RemessaBancos, HsbcAccountKeyCutsItsParts) {
  Executa(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '1234567' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 8399");
  const ResultadoGeracao r = Gera(8800, "ex_gera_remessa_cobranca_hsbc");
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
  std::string linha;
  ASSERT_TRUE(std::getline(arquivo, linha));
  EXPECT_EQ(linha.substr(33, 11), "00171234506");
}

// Santander's species is its first two characters.
TEST_F(RemessaBancos, SantanderCutsTheSpecies) {
  Executa("UPDATE KAPRO_FIN.CARTEIRA SET ESPECIE_BOLETO = '017' WHERE ID_CARTEIRA = 8033");
  const ResultadoGeracao r = Gera(8500, "ex_gera_remessa_cobranca_santander");
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
  std::string linha;
  ASSERT_TRUE(std::getline(arquivo, linha));
  ASSERT_TRUE(std::getline(arquivo, linha));
  EXPECT_EQ(linha.substr(147, 2), "01");
}

// Caixa's version 3 sends the interest method 3 (a percentage a day) for the interest setting
// METODO_C in any case, else 1.
TEST_F(RemessaBancos, CaixaInterestMethodInAnyCase) {
  for (const auto& [calculo, metodo] : {std::pair{"metodo_c", '3'}, std::pair{"METODO_B", '1'}}) {
    SCOPED_TRACE(calculo);
    Renova();
    base->Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = :C", {Variant(calculo)});
    const ResultadoGeracao r = Gera(8600, "ex_gera_remessa_cobranca_caixav3");
    ASSERT_TRUE(r.Gerada);
    std::istringstream arquivo(ReadFileBytes(r.NomeArquivo));
    int detalhes = 0;
    for (std::string linha; std::getline(arquivo, linha);) {
      if (linha.empty() || linha[0] != '1') continue;
      ++detalhes;
      EXPECT_EQ(linha.at(76), metodo) << linha;
    }
    EXPECT_EQ(detalhes, 3);
  }
}

// A layout or an agreement the writer does not take: its message, no file, the remittance
// left open.
TEST_F(RemessaBancos, RefusalsShowTheirMessageAndWriteNothing) {
  const struct {
    const char* rotina;
    double remessa;
    int layout;
    const char* sql;
    const char* mensagem;
  } casos[] = {
      {"ex_gera_remessa_cobranca_sicoob", 8100, 2, nullptr,
       "Layout não disponível para o Banco informado."},
      {"ex_gera_remessa_cobranca_brasil", 8300, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco do Brasil."},
      {"ex_gera_remessa_cobranca_brasil_cbr641_7pos", 8300, 3, nullptr,
       "Layout não disponível para o Banco do Brasil."},
      {"ex_gera_remessa_cobranca_fidcs_exodus", 8300, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco do Brasil utilizando a Factoring FIDCS "
       "EXODUS."},
      {"ex_gera_remessa_cobranca_itau_jan00", 8400, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco Itaú."},
      {"ex_gera_remessa_cobranca_itau_novoCNAB400", 8400, 3, nullptr,
       "Layout não disponível para o Banco Itaú."},
      {"ex_gera_remessa_cobranca_ubspactual", 8400, 2, nullptr,
       "Layout não disponível para o Banco Itaú."},
      {"ex_gera_remessa_cobranca_santander", 8500, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco Santander Banespa."},
      {"ex_gera_remessa_cobranca_banespa", 8500, 2, nullptr,
       "Layout não disponível para o Banco Santander Banespa."},
      {"ex_gera_remessa_cobranca_caixav3", 8600, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco Caixa."},
      {"ex_gera_remessa_cobranca_caixa", 8600, 2, nullptr,
       "Layout não disponível para o Banco Caixa."},
      {"ex_gera_remessa_cobranca_hsbc", 8800, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco HSBC."},
      {"ex_gera_remessa_cobranca_citibank", 8900, 2, nullptr,
       "Layout não disponível para o Banco CitiBank."},
      {"ex_gera_remessa_cobranca_unibanco", 8950, 0, nullptr,
       "Layout \"CNAB240\" não disponível para o Banco Unibanco."},
      {"ex_gera_remessa_cobranca_fidcs_exodus", 8300, 2, nullptr,
       "Layout não disponível para o Banco do Brasil com a utilização da Factoring FIDCS EXODUS."},
      {"ex_gera_remessa_cobranca_brasil", 8300, 1,
       "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '123456' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 8001",
       "Layout \"CNAB400\" não disponível para convênios de 6 dígitos do Banco do Brasil."},
      {"ex_gera_remessa_cobranca_fidcs_exodus", 8300, 1,
       "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '1234' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 8001",
       "Layout \"CNAB400\" para convênios de 4 dígitos não disponível para o Banco do Brasil.\n"
       "Convênio informado: 1234"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    Renova();
    Executa(caso.sql);
    const ResultadoGeracao r = Gera(caso.remessa, caso.rotina, caso.layout);
    EXPECT_FALSE(r.Gerada);
    EXPECT_NE(std::find(r.Mensagens.begin(), r.Mensagens.end(), caso.mensagem), r.Mensagens.end());
    EXPECT_TRUE(fs::is_empty(base->Saida));
    EXPECT_FALSE(Estampada(caso.remessa));
  }
}

// Banco do Brasil's protest days of a registration under instruction 06: a count the bank does
// not take refuses the title with the bank's message, and no part of the file is written.
TEST_F(RemessaBancos, BrasilRefusesProtestDaysItDoesNotTake) {
  for (const int dias : {0, 30, 45}) {
    SCOPED_TRACE(dias);
    base->Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET DIAS_PROTESTO = :D WHERE ID_CARTEIRA = 8001",
                        {Variant(dias)});
    try {
      Gera(8300, "ex_gera_remessa_cobranca_brasil");
      ADD_FAILURE() << "generated";
    } catch (const ECampoRegistro& e) {
      EXPECT_EQ(std::string(e.what()),
                "Dias de Protesto Inválido para a Instrução 01 - Registro de titulos\n"
                "Título: 8011/01   \nDias Protesto informado: " +
                    std::to_string(dias) + "\nDias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45");
    }
    EXPECT_TRUE(fs::is_empty(base->Saida));
    EXPECT_FALSE(Estampada(8300));
  }
}

// The first instruction of a BB registration (157-158) by the protest days, when the wallet
// does not ask for protest by instruction 06: no protest "07", a day count the bank knows as
// its own instruction, else "00".
TEST_F(RemessaBancos, BrasilFirstInstructionByProtestDays) {
  base->Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET INSTRUCAO_1 = '00' WHERE ID_CARTEIRA = 8001");
  for (const auto& [dias, esperado] :
       {std::pair{0, "07"}, {5, "05"}, {30, "30"}, {45, "45"}, {12, "00"}}) {
    SCOPED_TRACE(dias);
    base->Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET DIAS_PROTESTO = :D WHERE ID_CARTEIRA = 8001",
                        {Variant(dias)});
    base->Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    const ResultadoGeracao r = Gera(8300, "ex_gera_remessa_cobranca_brasil");
    ASSERT_TRUE(r.Gerada);
    const std::string bytes = ReadFileBytes(r.NomeArquivo);
    fs::remove(r.NomeArquivo);
    EXPECT_EQ(bytes.substr(402 + 156, 2), esperado);
    EXPECT_EQ(bytes.substr(402 + 391, 2), "  ");  // days only under instruction 06
  }
}

// Santander's detail: the collecting agency and its digit when the bank prints the boleto, and
// the account's complement only for an account of nine characters with its digit.
TEST_F(RemessaBancos, SantanderAgencyAndAccountComplement) {
  const auto detalhe = [&](const char* sql) {
    Renova();
    Executa(sql);
    const ResultadoGeracao r = Gera(8500, "ex_gera_remessa_cobranca_santander");
    EXPECT_TRUE(r.Gerada);
    return r.Gerada ? ReadFileBytes(r.NomeArquivo).substr(402, 400) : std::string(400, '?');
  };
  const std::string imprime =
      detalhe("UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 1 WHERE ID_CARTEIRA = 8033");
  EXPECT_EQ(imprime.substr(142, 5), "12345");
  EXPECT_EQ(imprime.substr(382, 3), "I3X");
  const std::string curta = detalhe(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '1234567' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 8033");
  EXPECT_EQ(curta.substr(29, 8), "00123456");  // the first 8 of nine digits
  EXPECT_EQ(curta.substr(382, 3), "   ");
}

// The rebate placeholder: replaced while it stands as written, the first one in any case each
// time; nothing for a title without rebate. A bank without a template has no message.
TEST_F(RemessaBancos, BoletoMessagePlaceholders) {
  const struct {
    const char* modelo;
    double abatimento;
    const char* esperado;
  } casos[] = {
      {"A<valor abatimento>B", 10.5, "A Conceder Abatimento de 10,50 sobre o Valor do TítuloB"},
      {"A<valor abatimento>B", 0, "AB"},
      {"<VALOR ABATIMENTO>-<valor abatimento>", 1234.5,
       " Conceder Abatimento de 1.234,50 sobre o Valor do Título- Conceder Abatimento de 1.234,50 "
       "sobre o Valor do Título"},
      {"<VALOR ABATIMENTO> sem marcador exato", 3, "<VALOR ABATIMENTO> sem marcador exato"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(SubstituiValorAbatimento(caso.modelo, caso.abatimento), caso.esperado);
  }
  EXPECT_EQ(MontaMensagemBoleto(*base->Conn, 999, 8041, 0), "");
  EXPECT_EQ(MontaMensagemBoleto(*base->Conn, 104, 8041, 0),
            "NF 88041 cliente 100 agente 77. Não receber após 30 dias.");
}

}  // namespace
}  // namespace kapro
