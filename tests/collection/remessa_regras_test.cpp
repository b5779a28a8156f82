// Rules every remittance writer shares: the fine's percentage, the identifiers a layout sends by
// their first characters, the folding of free text, and a file safe on the disk before the
// remittance is stamped.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bankfiles/texto_remessa.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/remessa400.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/golden400.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// A database with the collection fixture and one of the banks' fixtures on top.
class RegrasRemessa : public ::testing::Test {
 protected:
  void Carrega(const char* fixture) {
    base.emplace();
    Executa(ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/collection/fixtures" / fixture));
  }
  void Executa(const std::string& sql) {
    for (const std::string& comando : db::SplitStatements(sql)) base->Conn->ExecSQL(comando);
  }
  ResultadoGeracao Gera(double remessa, const std::string& rotina) {
    base->Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = :R, LAYOUT_REMESSA = 1 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = (SELECT SEQUENCIAL_CONTA_CORRENTE FROM "
        "KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S)",
        {Variant(rotina), Variant(remessa)});
    OpcoesGeracao opcoes;
    opcoes.Pasta = base->Saida;
    opcoes.Resolvedor = teste::ResolveRemessa400;
    return GeraArquivoRemessa(*base->Conn, remessa, opcoes);
  }
  // The records (CR LF removed) of the file the writer generates; none when it refuses.
  std::vector<std::string> Registros(double remessa, const std::string& rotina) {
    std::vector<std::string> registros;
    ResultadoGeracao r;
    try {
      r = Gera(remessa, rotina);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.what();
      return registros;
    }
    EXPECT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
    if (!r.Gerada) return registros;
    const std::string bytes = ReadFileBytes(r.NomeArquivo);
    for (size_t i = 0; i < bytes.size();) {
      const size_t fim = bytes.find("\r\n", i);
      registros.push_back(bytes.substr(i, fim - i));
      i = fim + 2;
    }
    return registros;
  }
  bool Estampada(double remessa) {
    return !base->Conn
                ->SelectValue(
                    "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(remessa)})
                .IsNull();
  }

  std::optional<teste::BaseCobranca> base;
};

// Positions (1-based, inclusive) of a record.
std::string Posicoes(const std::string& registro, size_t de, size_t ate) {
  return registro.size() >= ate ? registro.substr(de - 1, ate - de + 1) : "<curto>";
}

// The fine's percentage is rounded to two decimals before its decimals are written: 0,2857 %
// goes as 0,29 %, in every writer that sends it with two implied decimals.
TEST_F(RegrasRemessa, FinePercentageIsRoundedToTwoDecimals) {
  const struct {
    const char* rotina;
    const char* sql;  // wallet and printing the writer needs
    size_t de, ate;
    const char* esperado;
  } casos[] = {
      // Bradesco model, rule D1: "2" and four digits.
      {"ex_gera_remessa_cobranca_bradesco", "", 66, 70, "20029"},
      {"ex_gera_remessa_cobranca_sifra_bradesco", "", 66, 70, "20029"},
      // Banestes: nine digits at 74-82.
      {"ex_gera_remessa_cobranca_banestes",
       "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6', IMPRIME_BOLETO = 0", 74, 82,
       "000000029"},
      // Rendimento V2: the percentage and "00", thirteen digits at 91-103.
      {"ex_gera_remessa_cobranca_rendimento_v2",
       "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6'", 91, 103, "0000000002900"},
      // Bocom sends it from the rounded percentage column: the same value.
      {"ex_gera_remessa_cobranca_bocombbm", "", 67, 70, "0029"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.rotina);
    Carrega("bradesco.sql");
    Executa(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = 0.2857 WHERE SEQUENCIAL_TITULO_RECEBER = "
        "7001");
    Executa(caso.sql);
    const std::vector<std::string> registros = Registros(7000, caso.rotina);
    ASSERT_GE(registros.size(), 3u);
    EXPECT_EQ(Posicoes(registros[1], caso.de, caso.ate), caso.esperado);
  }
}

// The text column of the percentage itself, at the edges of the rounding.
TEST_F(RegrasRemessa, FinePercentageColumn) {
  Carrega("bradesco.sql");
  const struct {
    const char* multa;
    const char* esperado;
  } casos[] = {{"2", "0200"},     {"2.5", "0250"},   {"0.2857", "0029"}, {"0.285", "0029"},
               {"1.994", "0199"}, {"1.995", "0200"}, {"12.3456", "1235"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.multa);
    base->Conn->ExecSQL(std::string("UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = ") + caso.multa +
                        " WHERE SEQUENCIAL_TITULO_RECEBER = 7001");
    data::Query q(base->Conn.get());
    const std::vector<std::string> colunas = {"PORCENTAGEM_MULTA_CHAR"};
    q.SQL.SetText(SqlRemessaCNAB400(colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(7000));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(237));
    q.Open();
    EXPECT_EQ(q.FieldByName("PORCENTAGEM_MULTA_CHAR").AsString(), caso.esperado);
  }
}

// The interest and fine settings, in any case, decide what the stored charges are: under
// METODO_C the interest is a rate a day and the fine an amount, otherwise the other way round.
// Title 7001: value 200, interest 0.5, fine 2.
TEST_F(RegrasRemessa, TheChargesSettingsDecideAmountsAndRatesInAnyCase) {
  Carrega("bradesco.sql");
  Executa(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 200, MORA_DIARIA = 0.5, MULTA = 2 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 7001");
  const struct {
    const char *mora, *multa;
    double m, p, f, fr;
  } casos[] = {{"metodo_c", "METODO_B", 1, 0.5, 4, 2}, {nullptr, "Metodo_C", 0.5, 0.25, 2, 1}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.multa);
    base->Conn->ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = :MORA, CALCULO_MULTA = :MULTA",
        {caso.mora ? Variant(caso.mora) : Variant::Null(), Variant(caso.multa)});
    data::Query q(base->Conn.get());
    const std::vector<std::string> colunas = {"SEQUENCIAL_TITULO_RECEBER", "M", "P", "F", "FR"};
    q.SQL.SetText(SqlRemessaCNAB400(colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(7000));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(237));
    q.Open();
    ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(7001)}));
    EXPECT_DOUBLE_EQ(q.FieldByName("M").AsFloat(), caso.m);
    EXPECT_DOUBLE_EQ(q.FieldByName("P").AsFloat(), caso.p);
    EXPECT_DOUBLE_EQ(q.FieldByName("F").AsFloat(), caso.f);
    EXPECT_DOUBLE_EQ(q.FieldByName("FR").AsFloat(), caso.fr);
  }
}

// A rate read as a number follows each row's own text: rows of different fines, one after the
// other, each send theirs.
TEST_F(RegrasRemessa, EachRowSendsItsOwnFine) {
  Carrega("bradesco.sql");
  Executa(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = CASE SEQUENCIAL_TITULO_RECEBER WHEN 7003 THEN "
      "1.25 ELSE 2.5 END");
  const std::vector<std::string> registros = Registros(7100, "ex_gera_remessa_cobranca_bradesco");
  ASSERT_EQ(registros.size(), 5u);
  // The fine's code "2" and its percentage of two decimals, at 66-70, by the title at 111-117.
  const std::map<std::string, std::string> multas = {
      {"7002/01", "20250"}, {"7003/02", "20125"}, {"7001/01", "20250"}};
  for (size_t i = 1; i <= 3; ++i) {
    const std::string titulo = Posicoes(registros[i], 111, 117);
    SCOPED_TRACE(titulo);
    ASSERT_EQ(multas.count(titulo), 1u);
    EXPECT_EQ(Posicoes(registros[i], 66, 70), multas.at(titulo));
  }
}

// The writers that put a value into a field's bytes themselves give the bytes, and the refusals,
// of the value's text written through the record.
TEST(CampoEscrito, WritesWhatTheTextWouldGive) {
  using T = TipoCampo;
  constexpr CampoFixo kCampos[] = {Entre(1, 6, "NUMERO", T::Numero),
                                   Entre(7, 11, "CODIGO", T::Codigo),
                                   Entre(12, 19, "TEXTO", T::Texto)};
  const LayoutFixo layout{"TESTE", 19, kCampos};
  const struct {
    size_t campo;  // in kCampos
    void (*escreve)(const CampoEscrito400&);
    const char* esperado;  // the field's bytes (Windows-1252); null: the record refuses it
  } casos[] = {
      {0, [](const CampoEscrito400& c) { c.Zerado("12", 6); }, "000012"},
      {0, [](const CampoEscrito400& c) { c.Zerado("123456", 6); }, "123456"},
      {0, [](const CampoEscrito400& c) { c.Zerado("1234567", 6); }, nullptr},
      {0, [](const CampoEscrito400& c) { c.Zerado("1a", 6); }, nullptr},
      {1, [](const CampoEscrito400& c) { c.Zerado("ab", 5, true); }, "000AB"},
      {1, [](const CampoEscrito400& c) { c.Zerado("ab", 3, true); }, "0AB  "},
      {1, [](const CampoEscrito400& c) { c.Zerado("\xC3\xA7\xC3\xA9", 5, true); }, "0\xC7\xC9  "},
      {2, [](const CampoEscrito400& c) { c.Zerado("x", 8); }, "0000000x"},
      {1, [](const CampoEscrito400& c) { c.Maiusculo("ab1"); }, "AB1  "},
      {1, [](const CampoEscrito400& c) { c.Maiusculo("abcdef"); }, nullptr},
      {2, [](const CampoEscrito400& c) { c.Maiusculo("S\xC3\xA3o"); }, "S\xC3O     "},
      {2, [](const CampoEscrito400& c) { c.Maiusculo("abcdefghij"); }, "ABCDEFGH"},
      {0, [](const CampoEscrito400& c) { c.Inteiro(42); }, "000042"},
      {0, [](const CampoEscrito400& c) { c.Inteiro(0); }, "000000"},
      {0, [](const CampoEscrito400& c) { c.Inteiro(999999); }, "999999"},
      {0, [](const CampoEscrito400& c) { c.Inteiro(1000000); }, nullptr},
      {0, [](const CampoEscrito400& c) { c.Inteiro(-5); }, nullptr},
      {1, [](const CampoEscrito400& c) { c.Inteiro(42); }, "42   "},
      {2, [](const CampoEscrito400& c) { c.Inteiro(-5); }, "-5      "},
      // Half a cent away from zero, or to the even cent (bancario).
      {0, [](const CampoEscrito400& c) { c.Centavos(0.125); }, "000013"},
      {0, [](const CampoEscrito400& c) { c.Centavos(0.125, true); }, "000012"},
      {0, [](const CampoEscrito400& c) { c.Centavos(0.375, true); }, "000038"},
      {0, [](const CampoEscrito400& c) { c.Centavos(1234.5); }, "123450"},
      {0, [](const CampoEscrito400& c) { c.Centavos(-0.125); }, nullptr},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    RegistroFixo r(layout);
    r.Inicia();
    const CampoFixo& f = kCampos[casos[i].campo];
    const CampoEscrito400 campo{&r,
                                casos[i].campo,
                                r.Bytes(casos[i].campo),
                                static_cast<size_t>(f.largura),
                                f.tipo,
                                RegistroFixo::EscritorDe(f.tipo)};
    casos[i].escreve(campo);
    if (casos[i].esperado == nullptr) {
      EXPECT_THROW(r.Monta("T"), ECampoRegistro);
      continue;
    }
    EXPECT_EQ(
        r.Monta("T").substr(static_cast<size_t>(f.inicio - 1), static_cast<size_t>(f.largura)),
        casos[i].esperado);
  }
  EXPECT_EQ(Centavos(0.125), "13");
  EXPECT_EQ(Centavos(0.125, true), "12");
}

// Where a layout sends an identifier by its first characters, the rest is left out instead of
// refusing the remittance; the invoice number goes as it was typed.
TEST_F(RegrasRemessa, LayoutsThatSendTheFirstCharactersCutInsteadOfRefusing) {
  constexpr const char* kCarteira6BancoImprime =
      "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6', IMPRIME_BOLETO = 0";
  constexpr const char* kBancoImprime = "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0";
  constexpr const char* kIdentificacao18 =
      "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0;"
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IDENTIFICACAO_EMPRESA_COBRANCA = "
      "'123456789012345678' WHERE SEQUENCIAL_CONTA_CORRENTE = 237";
  const struct {
    const char* rotina;
    const char* sql;
    size_t de, ate;
    const char* esperado;
  } casos[] = {
      // The title's first ten characters at 111-120, upper-cased or as written.
      {"ex_gera_remessa_cobranca_rural", "", 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_safra", kBancoImprime, 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_sofisa", "", 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_daycoval", "", 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_fibra", kCarteira6BancoImprime, 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_abc_brasil", kCarteira6BancoImprime, 111, 120, "ABC7002/01"},
      {"ex_gera_remessa_cobranca_banconordeste", kBancoImprime, 111, 120, "abc7002/01"},
      // The invoice number's first ten characters at 095-104, as typed.
      {"ex_gera_remessa_cobranca_sifra_bradesco", "", 95, 104, "nf-88123ab"},
      {"ex_gera_remessa_cobranca_ouribank", "", 95, 104, "nf-88123ab"},
      {"ex_gera_remessa_cobranca_sifra_opiniao", "", 95, 104, "nf-88123ab"},
      // Banco do Nordeste: the whole fine percentage by its first two digits (100 % as 10),
      // the company's identification by its first 14 characters.
      {"ex_gera_remessa_cobranca_banconordeste",
       "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0;"
       "UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = 100 WHERE SEQUENCIAL_TITULO_RECEBER = 7002",
       32, 33, "10"},
      {"ex_gera_remessa_cobranca_banconordeste", kIdentificacao18, 18, 31, "12345678901234"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.rotina) + " " + std::to_string(caso.de));
    Carrega("bradesco.sql");
    // A long title number where the layout cuts it; the long invoice number everywhere.
    if (caso.de == 111) {
      Executa(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'abc7002/01-XYZ' "
          "WHERE SEQUENCIAL_TITULO_RECEBER = 7002");
    }
    Executa(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 'nf-88123abcXYZ' "
        "WHERE SEQUENCIAL_NOTA_SAIDA = 237");
    Executa(caso.sql);
    const std::vector<std::string> registros = Registros(7100, caso.rotina);
    ASSERT_GE(registros.size(), 3u);
    // The first detail: title 7002's registration.
    EXPECT_EQ(Posicoes(registros[1], caso.de, caso.ate), caso.esperado);
    if (caso.sql == kIdentificacao18) {
      EXPECT_EQ(Posicoes(registros[0], 27, 46), "12345678901234      ");
    }
  }
}

// Sicredi's message record sends the title's first ten characters; its detail characters 1 to
// 10 (version 1).
TEST_F(RegrasRemessa, SicrediMessageRecordTakesTheTitlesFirstTenCharacters) {
  Carrega("bancos.sql");
  Executa(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'A8051/01-XYZ9' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 8051");
  const std::vector<std::string> registros = Registros(8700, "ex_gera_remessa_cobranca_sicrediv1");
  ASSERT_GE(registros.size(), 3u);
  EXPECT_EQ(Posicoes(registros[1], 111, 120), "A8051/01-X");
  EXPECT_EQ(registros[2].substr(0, 1), "2");
  EXPECT_EQ(Posicoes(registros[2], 342, 351), "A8051/01-X");
}

TEST(TextoBancario, FoldsFreeTextToWhatEveryBankReads) {
  const struct {
    const char* texto;
    const char* nome;   // TextoNome
    const char* banco;  // TextoBanco
  } casos[] = {
      {"José da Conceição", "JOSE DA CONCEICAO", "Jose da Conceicao"},
      {"Łukasz Øster", "LUKASZ OSTER", "Lukasz Oster"},
      {"Straße Æbelø Œuvre", "STRASSE AEBELO OEUVRE", "Strasse AEbelo OEuvre"},
      {"“Aspas” ‘simples’ – — …", " ASPAS   SIMPLES  - - ...", " Aspas   simples  - - ..."},
      {"10 €, Nº 5, 1ª", "10 EUR, NO 5, 1A", "10 EUR, No 5, 1a"},
      {"d'ávila & \"Cia\" (matriz) 50%", "D AVILA &  CIA  (MATRIZ) 50%",
       "d avila &  Cia  (matriz) 50%"},
      // The accent table's signs.
      {"¢ ¥ ¦ § ¼", "C Y A O  ", "c y a o  "},
      // Other scripts and symbols, control characters: a blank each.
      {"αβγ жук ☺ ©", "           ", "           "},
      {"a\tb\r\nc\x7F", "A B  C ", "a b  c "},
      {"Nguyễn Đức Ħal ı", "NGUYEN DUC HAL I", "Nguyen Duc Hal i"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    EXPECT_EQ(TextoNome(caso.texto), caso.nome);
    EXPECT_EQ(TextoBanco(caso.texto), caso.banco);
  }
  EXPECT_THROW(TextoNome("A\xC3"), EConvertError);
}

// Free text is folded straight into its field, cut to it, as TextoNome gives it: whole words
// of plain text, folds that lengthen the text across the cut, nothing written past the field.
TEST(TextoBancario, FreeTextIsFoldedInPlaceCutToItsField) {
  for (const std::string_view texto :
       {"Rua das Flores, 123 - fundos", "CENTRO", "", "maria d'avila", "José da Conceição",
        "Vila\tNova", "Avenida Independencia \"A\"", "Straßenbaußß Müller – “Wiśniewski”",
        "αβγ жук ☺ ©"}) {
    const std::string nome = TextoNome(texto);
    for (size_t n : {size_t{0}, size_t{1}, size_t{5}, size_t{8}, size_t{9}, size_t{17}, nome.size(),
                     nome.size() + 3}) {
      SCOPED_TRACE(std::string(texto) + " " + std::to_string(n));
      std::string campo(n + 9, '#');
      const size_t escritos = TextoNomeNoCampo(texto, campo.data(), n);
      EXPECT_EQ(escritos, std::min(n, nome.size()));
      EXPECT_EQ(campo.substr(0, escritos), nome.substr(0, escritos));
      EXPECT_EQ(campo.substr(escritos), std::string(campo.size() - escritos, '#'));
    }
  }
  // Invalid UTF-8 past the cut still refuses the text.
  std::string campo(4, '#');
  EXPECT_THROW(TextoNomeNoCampo("Joao Silva\xC3", campo.data(), 4), EConvertError);
}

// A payer whose name holds letters Windows-1252 lacks (and signs it holds) reaches the file
// folded, and a fold that lengthens the name is cut to its field.
TEST_F(RegrasRemessa, PayerNameOutsideTheCodePageIsFoldedNotRefused) {
  Carrega("bradesco.sql");
  Executa(
      "UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = 'Łukasz “Wiśniewski” – 10 € Straßenbaußß' "
      "WHERE CODIGO_CLIENTE = 100");
  const std::vector<std::string> registros = Registros(7000, "ex_gera_remessa_cobranca_bradesco");
  ASSERT_EQ(registros.size(), 3u);
  EXPECT_EQ(registros[1].size(), 400u);
  EXPECT_EQ(Posicoes(registros[1], 235, 274), "LUKASZ  WISNIEWSKI  - 10 EUR STRASSENBAU");
  EXPECT_EQ(Posicoes(registros[1], 275, 275), "R");  // the address follows in its place
}

// Injects a failure into one step of the synced write, restoring the real calls after.
class FalhaGravacao {
 public:
  FalhaGravacao(bool fsync, bool rename) : antes_(CurrentSyncedWriteCalls()) {
    if (fsync) CurrentSyncedWriteCalls().Fsync = [](int) { return errno = EIO, -1; };
    if (rename)
      CurrentSyncedWriteCalls().Rename = [](int, const char*, int, const char*) {
        return errno = EXDEV, -1;
      };
  }
  ~FalhaGravacao() { CurrentSyncedWriteCalls() = antes_; }
  FalhaGravacao(const FalhaGravacao&) = delete;
  FalhaGravacao& operator=(const FalhaGravacao&) = delete;

 private:
  SyncedWriteCalls antes_;
};

// The file is on the disk before the remittance is stamped: a failed fsync or rename leaves no
// stamp and no file, temporary included.
TEST_F(RegrasRemessa, FailedSyncOrRenameLeavesNoStampAndNoFile) {
  Carrega("bradesco.sql");
  for (const bool fsync : {true, false}) {
    SCOPED_TRACE(fsync ? "fsync" : "rename");
    {
      const FalhaGravacao falha(fsync, !fsync);
      EXPECT_THROW(Gera(7000, "ex_gera_remessa_cobranca_bradesco"), Exception);
    }
    EXPECT_FALSE(Estampada(7000));
    EXPECT_TRUE(fs::is_empty(base->Saida));
  }
  const ResultadoGeracao r = Gera(7000, "ex_gera_remessa_cobranca_bradesco");
  EXPECT_TRUE(r.Gerada);
  EXPECT_TRUE(Estampada(7000));
}

// A temporary that a write stopped midway left beside the file is removed by the next run.
TEST_F(RegrasRemessa, NextRunRemovesTheTemporaryACrashLeft) {
  Carrega("bradesco.sql");
  const ResultadoGeracao primeira = Gera(7000, "ex_gera_remessa_cobranca_bradesco");
  ASSERT_TRUE(primeira.Gerada);
  const fs::path arquivo = primeira.NomeArquivo;
  fs::remove(arquivo);
  base->Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL, NOME_ARQUIVO = NULL "
      "WHERE SEQUENCIAL_REMESSA = 7000");
  const fs::path orfao = arquivo.string() + ".tmp123456";
  const fs::path outro = base->Saida / "OUTRO.REM.tmp99";
  // A write's own folder, with its half-written file, as a stop midway leaves it.
  const fs::path pastaOrfa = arquivo.string() + ".tmp777";
  fs::create_directory(pastaOrfa);
  WriteFileBytes(pastaOrfa / arquivo.filename(), "meio arquivo");
  WriteFileBytes(orfao, "meio arquivo");
  WriteFileBytes(outro, "de outra remessa");
  const ResultadoGeracao segunda = Gera(7000, "ex_gera_remessa_cobranca_bradesco");
  ASSERT_TRUE(segunda.Gerada);
  EXPECT_EQ(segunda.NomeArquivo, primeira.NomeArquivo);
  EXPECT_FALSE(fs::exists(orfao));
  EXPECT_FALSE(fs::exists(pastaOrfa));
  EXPECT_TRUE(fs::exists(outro));
  EXPECT_EQ(ReadFileBytes(arquivo).size(), 3u * 402u);
}

// Banco Real's own query sends the daily interest the interest setting means: a percentage of
// the value a day under METODO_C (in any case), an amount otherwise.
TEST_F(RegrasRemessa, RealSendsTheDailyInterestTheSettingMeans) {
  Carrega("bancos.sql");
  const struct {
    const char* calculo;
    const char* mora;
  } casos[] = {{"METODO_C", "000000000045"},  // 0,03 % of 1.500,50 = 0,45015
               {"metodo_c", "000000000045"},
               {nullptr, "000000000003"}};  // R$ 0,03
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.calculo ? caso.calculo : "(vazio)");
    base->Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = :C",
                        {caso.calculo ? Variant(caso.calculo) : Variant::Null()});
    data::Query q(base->Conn.get());
    q.SQL.SetText(kSqlArquivoReal);
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(8980));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsString(), "S8091");
    EXPECT_EQ(q.FieldByName("MORA_DIARIA").AsString(), caso.mora);
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// A nosso número, a company code and a title number longer than their fields,
// where the layouts send their first characters: cut, in the header (record 0) or the first
// detail (title 7002), each case on a fresh fixture.
TEST_F(RegrasRemessa, LongerCodesAreCutWhereTheLayoutSendsTheirFirstCharacters) {
  constexpr const char* kNossoNumero17 =
      "UPDATE KAPRO_FIN.CARTEIRA SET CARTEIRA_IMPRESSAO = '6', IMPRIME_BOLETO = 0;"
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '12345678901234567' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 7002";
  constexpr const char* kCodigoNaFirma20 =
      "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0;"
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_BANCO = '12345678901234567890'";
  constexpr const char* kCorrespondente15 =
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NOSSO_NUMERO_BCOCORRESPONDENTE = '123456789012345' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 7002";
  constexpr const char* kTitulo14 =
      "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0;"
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'abc7002/01-XYZ' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 7002";
  const struct {
    const char* rotina;
    const char* sql;
    size_t registro, de, ate;
    const char* esperado;
  } casos[] = {
      {"ex_gera_remessa_cobranca_safra", kNossoNumero17, 1, 63, 71, "123456789"},
      {"ex_gera_remessa_cobranca_votorantim", kNossoNumero17, 1, 63, 72, "1234567890"},
      {"ex_gera_remessa_cobranca_votorantim", kTitulo14, 1, 78, 87, "abc7002/01"},
      {"ex_gera_remessa_cobranca_pine", kNossoNumero17, 1, 63, 73, "12345678901"},
      {"ex_gera_remessa_cobranca_fibra", kNossoNumero17, 1, 63, 74, "123456789012"},
      {"ex_gera_remessa_cobranca_fibra_v3", kNossoNumero17, 1, 71, 83, "1234567890123"},
      {"ex_gera_remessa_cobranca_fibra_v4", kNossoNumero17, 1, 63, 86, "123456789011234567890123"},
      {"ex_gera_remessa_cobranca_fibra_v5", kNossoNumero17, 1, 74, 86, "1234567890123"},
      {"ex_gera_remessa_cobranca_indusval", kNossoNumero17, 1, 71, 82, "123456789012"},
      {"ex_gera_remessa_cobranca_sofisa", kNossoNumero17, 1, 71, 83, "1234567890123"},
      {"ex_gera_remessa_cobranca_sofisa", kCorrespondente15, 1, 63, 70, "12345678"},
      {"ex_gera_remessa_cobranca_sofisav2", kCorrespondente15, 1, 63, 73, "12345678901"},
      {"ex_gera_remessa_cobranca_daycoval_102018", kCorrespondente15, 1, 63, 70, "12345678"},
      {"ex_gera_remessa_cobranca_abc_brasil", kNossoNumero17, 1, 63, 86,
       "123456789011234567890123"},
      {"ex_gera_remessa_cobranca_paulista", kCodigoNaFirma20, 0, 27, 40, "12345678901234"},
      {"ex_gera_remessa_cobranca_paulista", kCodigoNaFirma20, 1, 18, 31, "12345678901234"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.rotina) + " " + std::to_string(caso.de));
    Carrega("bradesco.sql");
    Executa(caso.sql);
    const std::vector<std::string> registros = Registros(7100, caso.rotina);
    if (registros.size() < 3) continue;  // refused: Registros has said why
    EXPECT_EQ(Posicoes(registros[caso.registro], caso.de, caso.ate), caso.esperado);
  }
}

}  // namespace
}  // namespace kapro
