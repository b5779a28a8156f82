/*
 * Writes bank remittance files with TbkCobranca and reads bank returns back, in the CNAB 400 and
 * CNAB 240 layouts, and checks the result character by character. A remittance test fills a
 * TbkCobranca from the sample title, calls GerarRemessa and compares the file with a stored golden
 * file or with records spelled out by hand. A return test builds the bank's lines, through the
 * engine's own layouts or at fixed positions, saves them and calls LerRetorno, which finds bank
 * and layout from the lines. The last tests feed refused, damaged and non-numeric input. Substring
 * offsets count from 0, while the layouts' positions count from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;
using teste::TituloExemplo;

// Searches the CNAB 400 layouts first, then the CNAB 240 ones, by exact name. The lists hold
// pointers, so the returned reference points at the engine's layout and not into the loop's
// temporary copy. A misspelt name throws instead of giving back a wrong layout.
const LayoutFixo& Layout(std::string_view nome) {
  for (const auto lista : {LayoutsCnab400(), LayoutsCnab240()}) {
    for (const LayoutFixo* l : lista) {
      if (l->nome == nome) return *l;
    }
  }
  throw std::logic_error("no layout " + std::string(nome));
}

// Records of returns, written the way the bank writes them.
using ValoresCnab = std::map<std::string, std::string>;
// Fields are set by name, in the map's alphabetical order, so the order of the pairs in a test
// does not matter. A value may be shorter than its field: a nossoNumero of "1001" is read back
// later as "0000001001".
std::string MontarRegistro(const LayoutFixo& layout, const ValoresCnab& valores) {
  RegistroFixo r(layout);
  for (const auto& [campo, valor] : valores) r.Set(campo, valor);
  return r.Monta({});
}

// Turns a refusal into text, so that one EXPECT_EQ checks both that the call threw and what it
// said. A call that returns normally gives "no error", which matches none of the expected
// messages. Exceptions outside the engine's Exception type pass through and fail the test.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no error";
}

// Gives each test its own folder under the system's temporary one, named after the test. The name
// leaves out the suite, so two processes running the same test at once would share a folder.
class CnabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kapro_boleto_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was aborted never reaches TearDown. Its files would make the checks that no file
    // was written fail, so the folder is emptied before use as well as after.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A remittance of the bank, with a fixed file date and number.
  TbkCobranca Cobranca(const std::string& banco, int titulos) {
    // LayoutArquivo stays at its default, with which banks 341 and 104 write CNAB 400; a test that
    // wants CNAB 240 sets it. Date, time and number are fixed because they go into the header, and
    // a golden file could not match a moving clock.
    TbkCobranca c;
    c.NomeArquivo = dir_ / "arquivo.rem";
    // A TDateTime counts days, with the time as a fraction of a day, so date and time are joined
    // by adding. The CNAB 240 header of this value reads "16032026" and "140509".
    c.DataArquivo = EncodeDate(2026, 3, 16) + EncodeTime(14, 5, 9, 0).Value;
    c.NumeroArquivo = 123456;
    for (int i = 0; i < titulos; ++i) {
      TbkTitulo t = TituloExemplo(banco);
      // Titles get 1000, 1001 and so on, with SN0, SN1 beside them, so an error message or a
      // record shows which title it belongs to.
      t.NossoNumero = std::to_string(1000 + i);
      t.SeuNumero = "SN" + std::to_string(i);
      c.Titulos.Add(t);
    }
    return c;
  }

  // The written file against its golden, byte for byte; a mismatch leaves the file beside the
  // test's output for review.
  // The written file against its golden, byte for byte. A missing or different golden fails
  // and leaves the written file in the temporary folder for review; approving it is copying it
  // into tests/boleto/golden by hand.
  void CompararGolden(const fs::path& arquivo, const std::string& golden) {
    const fs::path esperado = fs::path(KAPRO_SOURCE_DIR) / "tests/boleto/golden" / golden;
    if (fs::exists(esperado) && ReadFileBytes(esperado) == ReadFileBytes(arquivo)) return;
    // The copy goes to the system's temporary folder and not to dir_, which TearDown deletes. The
    // prefix keeps it apart from the tests' folders, and a later failing run overwrites it.
    const fs::path saida = fs::temp_directory_path() / ("kapro_boleto_actual_" + golden);
    fs::copy_file(arquivo, saida, fs::copy_options::overwrite_existing);
    // ADD_FAILURE does not leave the test, so the position checks after the comparison still run
    // and help to locate the difference.
    ADD_FAILURE() << golden << (fs::exists(esperado) ? " differs" : " is missing")
                  << "; written file kept at " << saida;
  }

  fs::path dir_;
};

TEST_F(CnabTest, Itau400RemittanceMatchesGolden) {
  TbkCobranca c = Cobranca("341", 3);
  // The movement type starts as a return type, so the check after GerarRemessa shows that this
  // bank's CNAB 400 writer sets it to tmRemessa itself.
  c.TipoMovimento = tmRetornoTeste;
  c.Titulos[0].ValorDesconto = Currency::FromScaled(12'345);  // R$ 1,2345 -> 123 cents
  // The street has 45 characters and its field 40. The cut falls after the blank that follows
  // "DE", which is why the expected text below ends in a blank. No error is raised for a text that
  // is too long.
  c.Titulos[1].Sacado.Endereco.Rua = "Avenida Governador Irineu Bornhausen de Souza";
  c.Titulos[1].TipoOcorrencia = toRemessaBaixar;
  // A discount date without a discount value is the reverse of title 0, which has a value and no
  // date.
  c.Titulos[2].DataDesconto = EncodeDate(2026, 4, 1);
  c.Titulos[2].AceiteDocumento = adSim;
  c.Titulos[2].EspecieDocumento = edFatura;
  ASSERT_TRUE(c.GerarRemessa());
  EXPECT_EQ(c.TipoMovimento, tmRemessa);
  CompararGolden(c.NomeArquivo, "remessa_341_cnab400.rem");
  const auto linhas = ReadAnsiLines(c.NomeArquivo);
  // One header, three details and one trailer. The trailer carries the last sequence number,
  // 000005, at positions 395 to 400.
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[4].substr(394), "000005");
  EXPECT_EQ(linhas[1].substr(173, 6), "000000");          // no discount date
  EXPECT_EQ(linhas[1].substr(179, 13), "0000000000123");  // the discount still written
  // The sample CEP has five digits, 89801. Filling it on the left like a number would give
  // 00089801, a different postcode.
  EXPECT_EQ(linhas[1].substr(326, 8), "89801000");        // CEP filled on the right
  // Positions 109 and 110 hold the occurrence: 01 asks the bank to register the title, and 02,
  // from toRemessaBaixar, asks for the write-off.
  EXPECT_EQ(linhas[1].substr(108, 2), "01");
  EXPECT_EQ(linhas[2].substr(108, 2), "02");
  EXPECT_EQ(linhas[2].substr(274, 40), "AVENIDA GOVERNADOR IRINEU BORNHAUSEN DE ");
  // Three positions cover two fields: species 99, written here for edFatura, and A for adSim.
  // Titles without that acceptance carry N.
  EXPECT_EQ(linhas[3].substr(147, 3), "99A");
}

// Bank 341's CNAB 400 header and first detail put together by hand from the layout's tables:
// the account split "00" + 5 digits, nosso número of 8, the bank's name, a discount of 1,2345
// written as 123 cents without a discount date, the payer's name in 30 positions and 10 blanks.
TEST_F(CnabTest, Itau400RecordsAreTheLayoutsFieldByField) {
  TbkCobranca c = Cobranca("341", 1);
  c.Titulos[0].ValorDesconto = Currency::FromScaled(12'345);
  ASSERT_TRUE(c.GerarRemessa());
  const auto l = ReadAnsiLines(c.NomeArquivo);
  ASSERT_EQ(l.size(), 3u);
  const auto b = [](size_t n) { return std::string(n, ' '); };
  const auto z = [](size_t n) { return std::string(n, '0'); };
  // The pieces must add up to 400 characters: 26 up to the service name, 12 for agency and
  // account, 8 blanks, 30 for the company, 18 for the bank, 6 for the date, 294 blanks and 6 for
  // the sequence number. When a field changes width, its neighbours have to change too.
  EXPECT_EQ(l[0], "01REMESSA01" + ("COBRANCA" + b(7)) + "1234" + "00" + "98765" + "4" + b(8) +
                      ("FRIGORIFICO SAO JOAO LTDA" + b(5)) + "341" + "BANCO ITAU S.A." + "160326" +
                      b(294) + "000001");
  // One of the first two operands has to be a std::string, because two literals cannot be added.
  // In the values, 154321 is 1.543,21 in cents, and the payer's 11-digit CPF is filled with zeros
  // to 14 positions after its type 01.
  EXPECT_EQ(l[1], "1" + std::string("02") + "12345678000195" + "1234" + "00" + "98765" + "4" +
                      b(8) + ("SN0" + b(22)) + "00001000" + z(13) + "109" + b(21) + "I" + "01" +
                      ("1234/1" + b(4)) + "100426" + "0000000154321" + "341" + z(5) + "01" + "N" +
                      "010326" + b(4) + z(13) + "000000" + "0000000000123" + z(13) + z(13) + "01" +
                      "00012345678909" + ("ACOUGUE BOI GORDO" + b(13)) + b(10) +
                      ("RUA DAS PALMEIRAS 120 SALA 2" + b(12)) + ("CENTRO" + b(6)) + "89801000" +
                      ("CHAPECO" + b(8)) + "SC" + b(43) + "000002");
  EXPECT_EQ(l[2], "9" + b(393) + "000003");
}

// Goes through the ways a remittance can be turned down: by exception for a bad title, an empty
// list, an unknown bank, a bank without remittance or a missing folder, and by a plain false for
// bank 237. Callers therefore have to check the result as well as catch exceptions.
TEST_F(CnabTest, RemittanceRefusals) {
  TbkCobranca c = Cobranca("341", 2);
  c.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto;
  EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
            "Ocorrência inválida em remessa - Nosso número: 1001 / Seu número: SN1");
  // The occurrence is put back to a valid one first. Otherwise the same refusal would come again
  // and the check of the title's bank could not be seen.
  c.Titulos[1].TipoOcorrencia = toRemessaRegistrar;
  // Title 0 still belongs to bank 341, and the message names that bank as the one the remittance
  // is for.
  c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo("653");
  EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
            "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
  // Title 0 was valid in both attempts, yet nothing is on disk: one bad title stops the whole
  // file, and no partial remittance is left behind.
  EXPECT_FALSE(fs::exists(c.NomeArquivo));

  TbkCobranca vazia;
  EXPECT_EQ(Mensagem([&] { vazia.GerarRemessa(); }),
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
  TbkCobranca desconhecido = Cobranca("999", 1);
  EXPECT_EQ(Mensagem([&] { desconhecido.GerarRemessa(); }),
            "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
  // Bank 347 is known to the engine, so its message carries the bank's name; 999 above is not
  // known and is reported by its code.
  TbkCobranca recusa = Cobranca("347", 1);
  EXPECT_EQ(Mensagem([&] { recusa.GerarRemessa(); }),
            "Geração de arquivo remessa não está disponível para o banco 347 - SUDAMERIS");
  // Bank 237 gives false without a message, and neither the movement type nor the disk changes.
  TbkCobranca silencioso = Cobranca("237", 1);
  silencioso.TipoMovimento = tmRemessaTeste;
  EXPECT_FALSE(silencioso.GerarRemessa());
  EXPECT_EQ(silencioso.TipoMovimento, tmRemessaTeste);
  EXPECT_FALSE(fs::exists(silencioso.NomeArquivo));

  TbkCobranca semPasta = Cobranca("341", 1);
  // GerarRemessa does not create the missing folder; it throws. The folder check that follows also
  // shows that none of the refusals above left anything in dir_.
  semPasta.NomeArquivo = dir_ / "missing" / "arquivo.rem";
  EXPECT_THROW(semPasta.GerarRemessa(), Exception);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CnabTest, Caixa240RemittanceMatchesGolden) {
  TbkCobranca c = Cobranca("104", 2);
  c.LayoutArquivo = laCNAB240;
  c.TipoMovimento = tmRemessaTeste;
  // a and b are references into c.Titulos, so the changes below reach the remittance, including
  // the one made to a after the file has been written.
  TbkTitulo& a = c.Titulos[0];
  a.ValorMoraJuros = Currency::FromScaled(5'000);
  a.ValorDesconto = Currency::FromScaled(10'000);
  a.DataDesconto = EncodeDate(2026, 4, 5);
  a.DataProtesto = a.DataVencimento + 20;
  // The record holds numbers of days and not dates: 20 days to the protest and 234 to the
  // write-off, both counted from the due date.
  a.DataBaixa = a.DataVencimento + 234;
  TbkTitulo& b = c.Titulos[1];
  b.DataMoraJuros = EncodeDate(2026, 4, 11);  // no interest: the date is not written
  // Protest on the due date means zero days, which the record expresses as no protest: code 3 with
  // 00 days.
  b.DataProtesto = b.DataVencimento;
  b.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
  b.EmissaoBoleto = ebBancoEmite;
  b.Sacado.TipoInscricao = tiOutro;
  ASSERT_TRUE(c.GerarRemessa());
  EXPECT_EQ(c.TipoMovimento, tmRemessaTeste);
  CompararGolden(c.NomeArquivo, "remessa_104_cnab240.rem");
  const auto l = ReadAnsiLines(c.NomeArquivo);
  // File header, batch header, segments P and Q for each of the two titles, batch trailer and file
  // trailer. Title 0 is therefore at l[2] and l[3], title 1 at l[4] and l[5].
  ASSERT_EQ(l.size(), 8u);
  for (const auto& r : l) EXPECT_EQ(r.size(), 240u);
  EXPECT_EQ(l[0].substr(191, 20), "REMESSA-TESTE       ");
  EXPECT_EQ(l[0].substr(143, 14), "16032026140509");
  // Five digits of sequence inside the batch, then the segment letter. The count runs on from
  // title to title, so the second title's Q is number 4.
  EXPECT_EQ(l[2].substr(8, 6), "00001P");
  EXPECT_EQ(l[5].substr(8, 6), "00004Q");
  // One digit of code, eight of date and fifteen of cents: 1, then zeros for the date that was not
  // given, then 50 for 0,50.
  EXPECT_EQ(l[2].substr(117, 24), "100000000000000000000050");  // interest without date
  EXPECT_EQ(l[2].substr(141, 24), "105042026000000000000100");
  EXPECT_EQ(l[2].substr(220, 7), "1201234");  // 20 and 234 days
  // l was read before this change, so the checks on it below still describe the first file. 120
  // days need three digits where the field has two; cutting them would tell the bank another term,
  // so the writer throws ECampoRegistro.
  a.DataProtesto = a.DataVencimento + 120;    // two positions: refused, never cut
  EXPECT_THROW(c.GerarRemessa(), ECampoRegistro);
  // Without an interest value the code becomes 4 and the date is zeros, although b has a
  // DataMoraJuros. The discount below goes the same way with code 0.
  EXPECT_EQ(l[4].substr(117, 24), "4" + std::string(23, '0'));
  EXPECT_EQ(l[4].substr(141, 24), "0" + std::string(23, '0'));
  // Read as 3, 00, 2 and 000: no protest, zero days, no write-off, zero days. Title 0 has 1, 20, 1
  // and 234 at the same place.
  EXPECT_EQ(l[4].substr(220, 7), "3002000");
  EXPECT_EQ(l[4].substr(15, 2), "31");
  EXPECT_EQ(l[5].substr(17, 1), "9");
  // The batch counts its own header and trailer: four segments and two make 6. The file trailer
  // adds the file header and itself, which makes 8.
  EXPECT_EQ(l[6].substr(17, 6), "000006");
  EXPECT_EQ(l[7].substr(23, 6), "000008");
}

// Bank 104's CNAB 240 records of one title put together by hand from the layout's tables: the
// agency/account digit of "01234" + "000000098765" (weighted sum 220, remainder 0: "0"), interest
// of 0,50 without a date, a discount of 1,00 until 05/04/2026, protest after 20 days and
// write-off after 234.
TEST_F(CnabTest, Caixa240RecordsAreTheLayoutsFieldByField) {
  TbkCobranca c = Cobranca("104", 1);
  c.LayoutArquivo = laCNAB240;
  TbkTitulo& t = c.Titulos[0];
  t.ValorMoraJuros = Currency::FromScaled(5'000);
  t.ValorDesconto = Currency::FromScaled(10'000);
  t.DataDesconto = EncodeDate(2026, 4, 5);
  t.DataProtesto = t.DataVencimento + 20;
  t.DataBaixa = t.DataVencimento + 234;
  ASSERT_TRUE(c.GerarRemessa());
  const auto l = ReadAnsiLines(c.NomeArquivo);
  ASSERT_EQ(l.size(), 6u);
  const auto b = [](size_t n) { return std::string(n, ' '); };
  const auto z = [](size_t n) { return std::string(n, '0'); };
  // Agency, agency digit, account, account digit, then the digit over agency and account. With
  // weights 2 to 9 from the right, 98765 gives 10 + 18 + 28 + 40 + 54 = 150 and 1234 gives 24 + 21
  // + 16 + 9 = 70; the sum 220 is 20 x 11, so the remainder is 0.
  const std::string conta = "01234" + std::string("5") + "000000098765" + "4" + "0";
  const std::string nome = "FRIGORIFICO SAO JOAO LTDA" + b(5);
  // The "1" after the ten blanks, at position 143, marks a remittance; a return carries "2" there.
  // The 20 blanks for the test mark stay empty because the movement type is not a test.
  EXPECT_EQ(l[0], "10400000" + b(9) + "2" + "12345678000195" + "0000000001234567" + b(4) + conta +
                      nome + ("CAIXA ECONOMICA FEDERAL" + b(7)) + b(10) + "1" + "16032026" +
                      "140509" + "123456" + "030" + z(5) + b(20) + b(20) + b(29));
  // The batch header repeats file number and date in its own widths: 123456 takes eight positions
  // here and six in the file header. R01 names a remittance batch, where a return has T01.
  EXPECT_EQ(l[1], "10400011R0100020 2" + std::string("012345678000195") + "0000000001234567" +
                      b(4) + conta + nome + b(40) + b(40) + "00123456" + "16032026" + b(8) + b(33));
  // The title's own number appears twice and is filled in two ways: with zeros on the left in 11
  // positions, and with blanks on the right in 25.
  EXPECT_EQ(l[2], "1040001300001P 01" + conta + b(9) + "00000001000" + "111" + "22" +
                      "00000000SN0" + b(4) + "10042026" + "000000000154321" + z(5) + " " + "02" +
                      "N" + "01032026" + "1" + z(8) + "000000000000050" + "1" + "05042026" +
                      "000000000000100" + z(15) + z(15) + ("SN0" + b(22)) + "1" + "20" + "1" +
                      "234" + "09" + b(10) + b(1));
  EXPECT_EQ(l[3], "1040001300002Q 01" + std::string("1") + "000012345678909" +
                      ("ACOUGUE BOI GORDO" + b(23)) + ("RUA DAS PALMEIRAS 120 SALA 2" + b(12)) +
                      ("CENTRO" + b(9)) + "89801000" + ("CHAPECO" + b(8)) + "SC" + "0" + z(15) +
                      b(40) + b(3) + b(20) + b(8));
  // Only the record count is filled in. The other numeric fields of the batch trailer are expected
  // as zeros even though the batch holds a title of 1.543,21.
  EXPECT_EQ(l[4],
            "10400015" + b(9) + "000004" + z(6) + z(17) + b(23) + z(6) + z(17) + b(31) + b(117));
  EXPECT_EQ(l[5], "10499999" + b(9) + "000001" + "000006" + b(6) + b(205));
}

TEST_F(CnabTest, Caixa240OneTitleCountsSixRecords) {
  TbkCobranca c = Cobranca("104", 1);
  c.LayoutArquivo = laCNAB240;
  ASSERT_TRUE(c.GerarRemessa());
  const auto l = ReadAnsiLines(c.NomeArquivo);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[4].substr(17, 6), "000004");
  EXPECT_EQ(l[5].substr(23, 6), "000006");
  EXPECT_EQ(l[0].substr(191, 20), std::string(20, ' '));
  c.LayoutArquivo = laOutro;
  // The file of the first call is still there, so it has to be removed before the next check can
  // show that an unsupported layout gives false and writes nothing.
  fs::remove(c.NomeArquivo);
  EXPECT_FALSE(c.GerarRemessa());
  EXPECT_FALSE(fs::exists(c.NomeArquivo));
}

TEST_F(CnabTest, Caixa400RemittanceMatchesGoldenAndSendsWriteOffs) {
  TbkCobranca c = Cobranca("104", 2);
  for (int k = 0; k < c.Titulos.Count(); ++k) c.Titulos[k].Carteira = "09";  // two positions
  // The two instructions are joined with two blanks, written in capitals without accents and cut
  // at 30 positions: 24 characters, 2 blanks and the first 4 letters of the second one, "MULT".
  c.Titulos[0].Instrucoes = {"Não receber após 30 dias", "Multa de 2%"};
  c.Titulos[1].TipoOcorrencia = toRemessaBaixar;
  c.Titulos[1].EspecieDocumento = edRecibo;
  ASSERT_TRUE(c.GerarRemessa());
  CompararGolden(c.NomeArquivo, "remessa_104_cnab400.rem");
  const auto l = ReadAnsiLines(c.NomeArquivo);
  ASSERT_EQ(l.size(), 4u);
  // The file number 123456 has only five positions in this header, and its last five digits are
  // kept. This loss raises no error, unlike the days of protest in CNAB 240.
  EXPECT_EQ(l[0].substr(389, 5), "23456");
  EXPECT_EQ(l[1].substr(76, 30), "NAO RECEBER APOS 30 DIAS  MULT");
  EXPECT_EQ(l[1].substr(108, 2), "01");
  EXPECT_EQ(l[2].substr(108, 2), "02");
  // The 09 here is the species at positions 148 and 149. The carteira, which is also 09 in this
  // test, stands at 107 and 108.
  EXPECT_EQ(l[2].substr(147, 3), "09N");
  EXPECT_EQ(l[3].substr(394), "000004");
  // Bank 104 takes the write-off above but refuses the protest order, so the accepted occurrences
  // are a list and not everything after registration.
  c.Titulos[1].TipoOcorrencia = toRemessaProtestar;
  EXPECT_EQ(Mensagem([&] { c.GerarRemessa(); }),
            "Ocorrência inválida em remessa - Nosso número: 1001 / Seu número: SN1");
}

// Bank 104's CNAB 400 header, first detail and trailer put together by hand from the layout's
// tables, field by field, for the first title above (nosso número 1000: 1 x 5 = 5, its modulus-11
// digit 11 - 5 = 6).
TEST_F(CnabTest, Caixa400RecordsAreTheLayoutsFieldByField) {
  TbkCobranca c = Cobranca("104", 2);
  for (int k = 0; k < c.Titulos.Count(); ++k) c.Titulos[k].Carteira = "09";
  c.Titulos[0].Instrucoes = {"Não receber após 30 dias", "Multa de 2%"};
  ASSERT_TRUE(c.GerarRemessa());
  const auto l = ReadAnsiLines(c.NomeArquivo);
  ASSERT_EQ(l.size(), 4u);
  const auto b = [](size_t n) { return std::string(n, ' '); };
  const auto z = [](size_t n) { return std::string(n, '0'); };
  // Same shape as bank 341's header, but the account takes 11 positions without the "00" before
  // it, and the file number uses the last five of what are 294 blanks there: 289 + 5.
  const std::string cabecalho = "01REMESSA01" + ("COBRANCA" + b(7)) + "1234" + "00000098765" + "4" +
                                b(4) + ("FRIGORIFICO SAO JOAO LTDA" + b(5)) + "104" +
                                ("C ECON FEDERAL" + b(1)) + "160326" + b(289) + "23456" + "000001";
  // SN0 is written twice, in 25 positions at 38 and in 10 positions at 111. Bank 341 puts the
  // document number 1234/1 in that second place. The 6 after 0000001000 is the check digit.
  const std::string detalhe =
      "1" + std::string("02") + "12345678000195" + "1234" + "00000098765" + "4" + b(2) + "00" +
      ("SN0" + b(22)) + "0000001000" + "6" + b(3) + "NAO RECEBER APOS 30 DIAS  MULT" + "09" + "01" +
      ("SN0" + b(7)) + "100426" + "0000000154321" + "104" + z(5) + "09" + "N" + "010326" + b(4) +
      z(13) + z(6) + z(13) + z(13) + z(13) + "01" + "00012345678909" +
      ("ACOUGUE BOI GORDO" + b(23)) + ("RUA DAS PALMEIRAS 120 SALA 2" + b(12)) + ("CENTRO" + b(6)) +
      "89801000" + ("CHAPECO" + b(8)) + "SC" + z(6) + z(10) + b(22) + "00" + "00" + "1" + "000002";
  const std::string trailer = "9" + b(393) + "000004";
  EXPECT_EQ(l[0], cabecalho);
  EXPECT_EQ(l[1], detalhe);
  EXPECT_EQ(l[3], trailer);
  // Nosso número 1001: 1 x 2 + 1 x 5 = 7, digit 11 - 7 = 4; record 3.
  EXPECT_EQ(l[2].substr(62, 11), "00000010014");
  EXPECT_EQ(l[2].substr(394), "000003");
}

// ---- Returns, written the way the bank writes them.

// The bank code is written as it comes, even when it is no number.
std::string CabecalhoRetorno400(const std::string& banco) {
  // Both banks' file numbers are filled in, with different values, because they stand at different
  // positions. A reader that took the other bank's field would give 77 for 42 or the reverse.
  std::string h =
      MontarRegistro(Layout("CNAB400 return header"), {{"nomeEmpresa", "FRIGORIFICO SAO JOAO"},
                                                       {"banco", "000"},
                                                       {"dataArquivo", "170326"},
                                                       {"numeroArquivo341", "42"},
                                                       {"numeroArquivo104", "77"}});
  // Put in after assembly, at positions 77 to 79, so that a code such as "99X" gets there
  // unchanged. It must have three characters, or the line is no longer 400 wide.
  return h.replace(76, 3, banco);
}

ValoresCnab DetalheRetorno400(const std::string& nn, const std::string& ocorrencia) {
  // The charges and credits have different values, so two swapped fields show up in a test. The
  // keys are the layout's field names; the amounts are cents without a decimal point.
  return {{"inscricaoCedente", "02"},
          {"cpfCedente", "12345678000195"},
          {"agencia", "1234"},
          {"conta", "98765"},
          {"digitoConta", "4"},
          {"seuNumero", "SN " + nn},
          {"nossoNumero", nn},
          {"carteira", "109"},
          {"ocorrencia", ocorrencia},
          {"valor", "154321"},
          {"especie", ""},
          {"despesa", "250"},
          {"iof", "0"},
          {"abatimento", "100"},
          {"desconto", "200"},
          {"mora", "300"},
          {"outrosCreditos", "400"},
          {"dataCredito", "180370"},
          {"nomeSacado", "ACOUGUE BOI GORDO"}};
}

void Gravar(const fs::path& p, const std::vector<std::string>& linhas) {
  WriteAnsiLines(p, linhas);
}

// The last line is a complete detail standing where the trailer should be. Two titles are expected
// from three details, which shows that the last line is left out by its place and not by its
// content.
std::vector<std::string> RetornoItau() {
  const LayoutFixo& d = Layout("CNAB400 341/653 return detail");
  ValoresCnab v2 = DetalheRetorno400("00001002", "06");
  v2["especie"] = "08";
  // With two-digit years, 69 is read as 2069, while the 70 of the other titles' 180370 is read as
  // 1970. These two dates hold both sides of the turning point.
  v2["dataCredito"] = "010169";
  return {CabecalhoRetorno400("341"), MontarRegistro(d, DetalheRetorno400("00001001", "02")),
          "0" + std::string(399, ' '),  // not a detail: skipped
          MontarRegistro(d, v2), MontarRegistro(d, DetalheRetorno400("1", "99"))};
}

// Occurrences have three characters for this bank, against two for bank 341. The species is taken
// out, so the titles read keep the value of a new title.
std::vector<std::string> RetornoCaixa400() {
  const LayoutFixo& d = Layout("CNAB400 104 return detail");
  ValoresCnab v = DetalheRetorno400("0000001001", "099");
  v.erase("especie");
  v["carteira"] = "09";
  ValoresCnab w = v;
  w["nossoNumero"] = "0000001002";
  w["seuNumero"] = "SN 0000001002";
  w["ocorrencia"] = "100";
  w["dataCredito"] = "000000";
  // The trailer is one character long. The last line is not read as a record, so its width does
  // not matter here.
  return {CabecalhoRetorno400("104"), MontarRegistro(d, v), MontarRegistro(d, w), "9"};
}

// The bank's header carries "2" at position 143.
ValoresCnab CabecalhoCaixa240() {
  // Returns the fields and not a finished line, so that a test can spoil one of them, such as
  // "registro", before the record is put together.
  return {{"banco", "104"},
          {"registro", "0"},
          {"inscricao", "2"},
          {"cpfCedente", "12345678000195"},
          {"codigoCedente", "1234567"},
          {"agencia", "1234"},
          {"digitoAgencia", "5"},
          {"conta", "98765"},
          {"digitoConta", "4"},
          {"nomeEmpresa", "FRIGORIFICO SAO JOAO"},
          {"movimento", "2"}};
}

std::string LoteCaixa240() {
  return MontarRegistro(
      Layout("CNAB240 104 return batch header"),
      {{"operacao", "T01"}, {"numeroArquivo", "55"}, {"dataArquivo", "17032026"}});
}

// Two batches; the second title has a segment T only.
std::vector<std::string> RetornoCaixa240() {
  // Builds a segment T in which only number and occurrence vary. The title's due date, amount,
  // payer and cost come from here; interest, discount and credit date come from segment U.
  const auto segT = [](const std::string& nn, const std::string& oc) {
    return MontarRegistro(Layout("CNAB240 104 segment T"), {{"ocorrencia", oc},
                                                            {"nossoNumero", nn},
                                                            {"seuNumero", "77"},
                                                            {"vencimento", "10042026"},
                                                            {"valor", "154321"},
                                                            {"inscricaoSacado", "1"},
                                                            {"cpfSacado", "12345678909"},
                                                            {"nomeSacado", "ACOUGUE BOI GORDO"},
                                                            {"despesa", "250"},
                                                            {"motivo", "A1"}});
  };
  const std::string segU =
      MontarRegistro(Layout("CNAB240 104 segment U"), {{"juros", "300"},
                                                       {"desconto", "200"},
                                                       {"abatimento", "100"},
                                                       {"iof", "0"},
                                                       {"outrasDespesas", "50"},
                                                       {"outrosCreditos", "400"},
                                                       {"dataCredito", "12042026"}});
  // Bank 104, batch 0001, record type 5, then blanks up to 240 characters. The file trailer below
  // has batch 9999 and type 9.
  const std::string trailerLote = "10400015" + std::string(232, ' ');
  const std::string lote = LoteCaixa240();
  return {MontarRegistro(Layout("CNAB240 104 return file header"), CabecalhoCaixa240()),
          lote,
          segT("1001", "06"),
          segU,
          trailerLote,
          lote,
          segT("1002", "30"),
          trailerLote,
          "10499999" + std::string(232, ' ')};
}

TEST_F(CnabTest, Itau400ReturnGivesTheTitles) {
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, RetornoItau());
  ASSERT_TRUE(c.LerRetorno());
  // The test sets no layout. It comes from the file, as do the movement type, the number and the
  // date.
  EXPECT_EQ(c.LayoutArquivo, laCNAB400);
  EXPECT_EQ(c.TipoMovimento, tmRetorno);
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 3, 17));
  ASSERT_EQ(c.Titulos.Count(), 2);  // the last line is never read
  const TbkTitulo& a = c.Titulos[0];
  EXPECT_EQ(a.NossoNumero, "00001001");
  EXPECT_EQ(a.TipoOcorrencia, toRetornoRegistroConfirmado);
  // An empty species field becomes edOutros; the second title's 08 becomes edDuplicataServico.
  EXPECT_EQ(a.EspecieDocumento, edOutros);
  // Currency keeps four decimals: 154321 cents are 1.543,21, which is 15'432'100 when scaled by
  // 10,000. Each cent therefore counts as 100 in these comparisons.
  EXPECT_EQ(a.ValorDocumento, Currency::FromScaled(15'432'100));
  EXPECT_EQ(a.ValorDespesaCobranca, Currency::FromScaled(25'000));
  EXPECT_EQ(a.ValorOutrosCreditos, Currency::FromScaled(40'000));
  EXPECT_EQ(a.DataCredito, EncodeDate(1970, 3, 18));
  EXPECT_EQ(a.Cedente.Nome, "FRIGORIFICO SAO JOAO");
  EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
  // The detail has no field of its own for the beneficiary's code here; the account number is used
  // for it.
  EXPECT_EQ(a.Cedente.CodigoCedente, "98765");
  EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "341");
  // The detail says nothing about the payer's kind of registration, so it is set to tiOutro.
  EXPECT_EQ(a.Sacado.TipoInscricao, tiOutro);
  const TbkTitulo& b = c.Titulos[1];
  EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(b.EspecieDocumento, edDuplicataServico);
  EXPECT_EQ(b.DataCredito, EncodeDate(2069, 1, 1));

  // The report of what was read.
  const auto rel = c.Relatorio();
  // Compares whole lines, so the spacing before the colons is checked too. The report test further
  // down has a helper of the same name that accepts part of a line.
  const auto tem = [&](const std::string& linha) {
    return std::find(rel.begin(), rel.end(), linha) != rel.end();
  };
  EXPECT_TRUE(tem("Layout do arquivo: CNAB400"));
  EXPECT_TRUE(tem("Data do arquivo  : 17/03/2026"));
  EXPECT_TRUE(tem("Tipo ocorrência  : Registro do título foi confirmado"));
  EXPECT_TRUE(tem("Valor documento  : 1.543,21"));
  EXPECT_TRUE(tem("Valor do crédito : 1.544,71"));  // 1543,21 - 2,50 - 1 - 2 + 3 + 4
  EXPECT_TRUE(tem("Data crédito     : 18/03/1970"));
  EXPECT_TRUE(tem(" Nome / CNPJ     : FRIGORIFICO SAO JOAO / 12.345.678/0001-95"));
  EXPECT_TRUE(tem(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 98765-4"));
  EXPECT_TRUE(tem("Valor desconto   : 2,00"));
}

// A line of `largura` blanks with each text put at its 1-based position, as the bank writes it.
std::string Posicionado(size_t largura, std::initializer_list<std::pair<size_t, std::string>> a) {
  // Each text overwrites as many blanks as it has characters, so the width stays the same as long
  // as the text ends inside the line; one that runs over the end makes the line longer. Position 0
  // is not valid and makes replace throw.
  std::string linha(largura, ' ');
  for (const auto& [posicao, texto] : a) linha.replace(posicao - 1, texto.size(), texto);
  return linha;
}

// Bank 341's return put together by hand at the positions of its layout, field by field (not
// through the engine's own layout), and every field the reader takes from it.
TEST_F(CnabTest, Itau400ReturnReadsEachFieldAtItsPosition) {
  const std::string cabecalho = Posicionado(400, {{1, "02RETORNO01COBRANCA"},
                                                  {47, "FRIGORIFICO SAO JOAO LTDA"},
                                                  {77, "341"},
                                                  {95, "170326"},
                                                  {109, "00042"},
                                                  {395, "000001"}});
  // The six amounts after the title's value are all different, from 250 down to 100 and up to 500,
  // so that reading a field from its neighbour's position cannot pass unseen.
  const std::string detalhe = Posicionado(400, {{1, "102"},
                                                {4, "12345678000195"},
                                                {18, "1234"},
                                                {24, "98765"},
                                                {29, "4"},
                                                {38, "NF 1234/1"},
                                                {63, "00001001"},
                                                {83, "109"},
                                                {109, "06"},
                                                {153, "0000000154321"},
                                                {174, "08"},
                                                {176, "0000000000250"},
                                                {215, "0000000000100"},
                                                {228, "0000000000200"},
                                                {241, "0000000000300"},
                                                {267, "0000000000400"},
                                                {280, "0000000000500"},
                                                {296, "180326"},
                                                {325, "ACOUGUE BOI GORDO"},
                                                {395, "000002"}});
  const std::string fim = Posicionado(400, {{1, "9"}, {395, "000003"}});
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, {cabecalho, detalhe, fim});
  ASSERT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 3, 17));
  ASSERT_EQ(c.Titulos.Count(), 1);
  const TbkTitulo& t = c.Titulos[0];
  EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
  EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO SAO JOAO LTDA");
  EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
  EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "98765");
  EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "4");
  EXPECT_EQ(t.Cedente.CodigoCedente, "98765");
  EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "4");
  EXPECT_EQ(t.SeuNumero, "NF 1234/1" + std::string(16, ' '));  // kept untrimmed, as read
  EXPECT_EQ(t.NossoNumero, "00001001");
  EXPECT_EQ(t.Carteira, "109");
  EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(t.ValorDocumento, Currency::FromScaled(15'432'100));
  EXPECT_EQ(t.EspecieDocumento, edDuplicataServico);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromScaled(25'000));
  EXPECT_EQ(t.ValorIOF, Currency::FromScaled(10'000));
  EXPECT_EQ(t.ValorAbatimento, Currency::FromScaled(20'000));
  EXPECT_EQ(t.ValorDesconto, Currency::FromScaled(30'000));
  EXPECT_EQ(t.ValorMoraJuros, Currency::FromScaled(40'000));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromScaled(50'000));
  EXPECT_EQ(t.DataCredito, EncodeDate(2026, 3, 18));
  EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
  // The payer's name keeps the blanks of its 30 positions, 17 letters and 13 blanks, whereas the
  // company's name from the header comes back trimmed.
  EXPECT_EQ(t.Sacado.Nome, "ACOUGUE BOI GORDO" + std::string(13, ' '));
}

// Bank 104's CNAB 400 return put together by hand at the positions of its layout: the
// occurrence's three characters at 80-82 (099: refused, kept as the motive too).
TEST_F(CnabTest, Caixa400ReturnReadsEachFieldAtItsPosition) {
  const std::string cabecalho = Posicionado(400, {{1, "02RETORNO01COBRANCA"},
                                                  {47, "FRIGORIFICO SAO JOAO LTDA"},
                                                  {77, "104"},
                                                  {95, "170326"},
                                                  {390, "00042"},
                                                  {395, "000001"}});
  // Record type 1 and registration type 01, a person. The CPF has 11 digits in a field of 14, so
  // it is read back with three blanks behind it. The credit date starts at 294 for this bank and
  // at 296 for bank 341.
  const std::string detalhe = Posicionado(400, {{1, "101"},
                                                {4, "12345678909"},
                                                {18, "1234"},
                                                {22, "00000098765"},
                                                {33, "4"},
                                                {38, "SN0"},
                                                {63, "0000001000"},
                                                {80, "099"},
                                                {107, "09"},
                                                {153, "0000000154321"},
                                                {176, "0000000000250"},
                                                {215, "0000000000100"},
                                                {228, "0000000000200"},
                                                {241, "0000000000300"},
                                                {267, "0000000000400"},
                                                {280, "0000000000500"},
                                                {294, "180370"},
                                                {325, "ACOUGUE BOI GORDO"},
                                                {395, "000002"}});
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, {cabecalho, detalhe, Posicionado(400, {{1, "9"}, {395, "000003"}})});
  ASSERT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.LayoutArquivo, laCNAB400);
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 3, 17));
  ASSERT_EQ(c.Titulos.Count(), 1);
  const TbkTitulo& t = c.Titulos[0];
  EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
  EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678909   ");
  EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO SAO JOAO LTDA");
  EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
  // The account keeps its leading zeros, since it is text and not a number.
  EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000098765");
  EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "4");
  EXPECT_EQ(t.SeuNumero, "SN0" + std::string(22, ' '));
  EXPECT_EQ(t.NossoNumero, "0000001000");
  EXPECT_EQ(t.TipoOcorrencia, toRetornoRegistroRecusado);
  EXPECT_EQ(t.MotivoRejeicaoComando, "099");
  EXPECT_EQ(t.Carteira, "09");
  EXPECT_EQ(t.ValorDocumento, Currency::FromScaled(15'432'100));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromScaled(25'000));
  EXPECT_EQ(t.ValorIOF, Currency::FromScaled(10'000));
  EXPECT_EQ(t.ValorAbatimento, Currency::FromScaled(20'000));
  EXPECT_EQ(t.ValorDesconto, Currency::FromScaled(30'000));
  EXPECT_EQ(t.ValorMoraJuros, Currency::FromScaled(40'000));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromScaled(50'000));
  EXPECT_EQ(t.DataCredito, EncodeDate(1970, 3, 18));
  EXPECT_EQ(t.Sacado.Nome, "ACOUGUE BOI GORDO" + std::string(13, ' '));
}

// Bank 104's CNAB 240 return put together by hand at the positions of its layout: the file
// header's beneficiary, the batch header's number and date, segments T and U of one title, the
// batch and file trailers (never read as titles).
TEST_F(CnabTest, Caixa240ReturnReadsEachFieldAtItsPosition) {
  // This header has no date or number of its own. The expected 42 and 17/03/2026 can come only
  // from the batch header, at positions 184 and 192.
  const std::string cabecalho = Posicionado(240, {{1, "10400000"},
                                                  {18, "2"},
                                                  {19, "12345678000195"},
                                                  {33, "0000000001234567"},
                                                  {53, "01234"},
                                                  {58, "5"},
                                                  {59, "000000098765"},
                                                  {71, "4"},
                                                  {73, "FRIGORIFICO SAO JOAO LTDA"},
                                                  {143, "2"}});
  const std::string lote =
      Posicionado(240, {{1, "10400011T01"}, {184, "00000042"}, {192, "17032026"}});
  const std::string t = Posicionado(240, {{1, "1040001300001T 06"},
                                          {47, "0000001000"},
                                          {59, "SN0"},
                                          {74, "10042026"},
                                          {82, "000000000154321"},
                                          {133, "1"},
                                          {134, "000012345678909"},
                                          {149, "ACOUGUE BOI GORDO"},
                                          {199, "000000000000250"},
                                          {214, "0000000000"}});
  // Six amounts from 100 to 600, one for each money field of segment U. The order differs from
  // CNAB 400: interest comes first, then discount, abatimento and IOF.
  const std::string u = Posicionado(240, {{1, "1040001300002U 06"},
                                          {18, "000000000000400"},
                                          {33, "000000000000300"},
                                          {48, "000000000000200"},
                                          {63, "000000000000100"},
                                          {108, "000000000000600"},
                                          {123, "000000000000500"},
                                          {146, "18032026"}});
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, {cabecalho, lote, t, u, Posicionado(240, {{1, "10400015"}}),
                         Posicionado(240, {{1, "10499999"}})});
  ASSERT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.LayoutArquivo, laCNAB240);
  EXPECT_EQ(c.NumeroArquivo, 42);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 3, 17));
  ASSERT_EQ(c.Titulos.Count(), 1);
  const TbkTitulo& a = c.Titulos[0];
  EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
  EXPECT_EQ(a.Cedente.NumeroCPFCGC, "12345678000195");
  EXPECT_EQ(a.Cedente.CodigoCedente, "0000000001234567");
  EXPECT_EQ(a.Cedente.Nome, "FRIGORIFICO SAO JOAO LTDA");
  EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "01234");
  EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
  EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000098765");
  EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "4");
  EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "0000001000");
  EXPECT_EQ(a.SeuNumero, "SN0" + std::string(8, ' '));
  EXPECT_EQ(a.DataVencimento, EncodeDate(2026, 4, 10));
  EXPECT_EQ(a.ValorDocumento, Currency::FromScaled(15'432'100));
  EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
  EXPECT_EQ(a.Sacado.NumeroCPFCGC, "000012345678909");
  // Unlike in CNAB 400, the payer's name is trimmed here, while SeuNumero above keeps the blanks
  // of its 11 positions.
  EXPECT_EQ(a.Sacado.Nome, "ACOUGUE BOI GORDO");
  EXPECT_EQ(a.ValorDespesaCobranca, Currency::FromScaled(25'000));
  EXPECT_EQ(a.MotivoRejeicaoComando, "0000000000");
  EXPECT_EQ(a.ValorMoraJuros, Currency::FromScaled(40'000));
  EXPECT_EQ(a.ValorDesconto, Currency::FromScaled(30'000));
  EXPECT_EQ(a.ValorAbatimento, Currency::FromScaled(20'000));
  EXPECT_EQ(a.ValorIOF, Currency::FromScaled(10'000));
  EXPECT_EQ(a.ValorOutrasDespesas, Currency::FromScaled(60'000));
  EXPECT_EQ(a.ValorOutrosCreditos, Currency::FromScaled(50'000));
  EXPECT_EQ(a.DataCredito, EncodeDate(2026, 3, 18));
}

TEST(Relatorio, LinesFollowTheTitle) {
  TbkCobranca c;
  c.TipoMovimento = tmRemessaTeste;
  c.LayoutArquivo = laCNAB240;
  c.DataArquivo = EncodeDate(2026, 3, 16) + EncodeTime(14, 5, 9, 0).Value;
  TbkTitulo t = TituloExemplo("341");
  t.TipoOcorrencia = toRemessaAlterarNumeroControle;
  t.DataDesconto = EncodeDate(2026, 4, 1);                 // no discount value: no discount line
  t.ValorMoraJuros = Currency::FromScaled(1'234'567'891);  // 123.456,7891
  t.DataMoraJuros = EncodeDate(2026, 4, 11);
  t.Instrucoes = {"Protestar após 5 dias"};
  c.Titulos.Add(t);
  // Set on the stored title and not on t, because Add takes the title over without this setting.
  c.Titulos[0].Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;  // not copied by Add
  const std::vector<std::string> rel = c.Relatorio();
  const auto tem = [&](const std::string& trecho) {
    for (const auto& l : rel) {
      if (l.find(trecho) != std::string::npos) return true;
    }
    return false;
  };
  // The time is printed here because the date has one. The return read in the earlier test has
  // midnight, and its line ends after the year.
  EXPECT_TRUE(tem("Data do arquivo  : 16/03/2026 14:05:09"));
  EXPECT_TRUE(tem("Layout do arquivo: CNAB240"));
  EXPECT_TRUE(tem("Tipo de movimento: Remessa - Teste"));
  EXPECT_TRUE(tem("Tipo ocorrência  : Outra ocorrência não identificada"));
  EXPECT_TRUE(tem("Nosso número     : 12345678-" + t.DigitoNossoNumero()));
  EXPECT_TRUE(tem("Juros a partir de: 11/04/2026"));
  // The report shows two decimals and rounds: 123.456,7891 becomes 123.456,79.
  EXPECT_TRUE(tem("Valor juros/dia  : 123.456,79"));
  EXPECT_TRUE(tem(" Nome / CPF      : Açougue Boi Gordo / 123.456.789-09"));
  EXPECT_TRUE(
      tem(" Endereço        : Rua das Palmeiras 120 Sala 2 - Centro - Chapecó - SC - 89801-  "));
  EXPECT_TRUE(tem("Protestar após 5 dias"));
  // The title has a discount date but no value, and the search is for part of a line, so a line
  // with that word at any place would fail the check.
  EXPECT_FALSE(tem("Desconto"));
  EXPECT_FALSE(tem("Valor do crédito"));
  EXPECT_EQ(rel.back(), std::string(80, '-'));
}

// Follows the reader's checks from the outside in: the file exists, it has enough lines, the first
// line's width gives a layout, its start is that of a return, the bank is known and the bank reads
// returns. The later cases call the banks' readers directly.
TEST_F(CnabTest, ReturnRefusals) {
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            "O arquivo " + c.NomeArquivo.string() + " não foi localizado");
  c.LayoutArquivo = laCNAB240;
  // Two lines are too few to hold a title, so LerRetorno gives false without an error. The files
  // below have three lines, two of them empty, just to get past this check.
  Gravar(c.NomeArquivo, {CabecalhoRetorno400("341"), "9"});
  // The title added here is gone after the call: the list is emptied even when nothing is read,
  // while LayoutArquivo keeps its earlier value.
  c.Titulos.Add(TituloExemplo("341"));
  EXPECT_FALSE(c.LerRetorno());
  EXPECT_EQ(c.Titulos.Count(), 0);
  EXPECT_EQ(c.LayoutArquivo, laCNAB240);

  const std::string nome = c.NomeArquivo.string();
  // The width of the first line decides which layout the message names: 400, 240, or both when it
  // is neither, as with 399 below, which also sets LayoutArquivo to laOutro.
  Gravar(c.NomeArquivo, {std::string(400, 'X'), "", ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            nome + " não é um arquivo de retorno de cobrança com layout CNAB400");
  Gravar(c.NomeArquivo, {std::string(240, '1'), "", ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            nome + " não é um arquivo de retorno de cobrança com layout CNAB240");
  Gravar(c.NomeArquivo, {std::string(399, ' '), "", ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            nome + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
  EXPECT_EQ(c.LayoutArquivo, laOutro);
  Gravar(c.NomeArquivo, {CabecalhoRetorno400("99X"), "", ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            "Processamento de arquivos remessa / retorno para o banco 99X não está disponível");
  // For bank 237 a return gives true with no titles, although its remittance gives false. A true
  // result alone does not mean that something was read.
  Gravar(c.NomeArquivo, {CabecalhoRetorno400("237"), "", ""});
  EXPECT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.Titulos.Count(), 0);
  Gravar(c.NomeArquivo, {CabecalhoRetorno400("001"), "", ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do "
            "Brasil SA");

  // A file of bank 653 given to the 341 reader.
  const TbkBancoRegras& itau = *ProcurarBanco("341");
  EXPECT_EQ(Mensagem([&] {
              itau.LerRetorno(c, {CabecalhoRetorno400("653"), "", ""});
            }),
            "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A.");
  EXPECT_EQ(Mensagem([&] { itau.LerRetorno(c, {}); }),
            "O retorno está vazio. Não há dados para processar");
  const TbkBancoRegras& caixa = *ProcurarBanco("104");
  EXPECT_EQ(Mensagem([&] { caixa.LerRetorno(c, {std::string(399, ' ')}); }),
            "Tamanho de registro inválido: 399");
  EXPECT_EQ(c.LayoutArquivo, laOutro);

  // A bad number stops the reading; titles read before it stay.
  const LayoutFixo& d = Layout("CNAB400 341/653 return detail");
  std::string ruim = MontarRegistro(d, DetalheRetorno400("2", "06"));
  // Offset 152 is position 153, where the 13 digits of the amount begin; the new text has the same
  // length, so the other fields stay in place. The "9" after this line is needed, because the last
  // line is not read.
  ruim.replace(152, 13, "00000000012A4");  // the amount
  EXPECT_THROW(itau.LerRetorno(c, {CabecalhoRetorno400("341"),
                                   MontarRegistro(d, DetalheRetorno400("1", "02")), ruim, "9"}),
               EConvertError);
  // Titles are added as they are read, so after an exception the list holds the part before the
  // bad line. A caller that catches the error must not take it for the whole file.
  EXPECT_EQ(c.Titulos.Count(), 1);
}

TEST_F(CnabTest, Caixa400ReturnGivesTheTitles) {
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, RetornoCaixa400());
  ASSERT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.NumeroArquivo, 77);
  ASSERT_EQ(c.Titulos.Count(), 2);
  EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoRegistroRecusado);
  EXPECT_EQ(c.Titulos[0].MotivoRejeicaoComando, "099");
  EXPECT_EQ(c.Titulos[0].EspecieDocumento, edRecibo);  // not read: a new title's value
  // Occurrence 100 falls to the general kind, while 099 on the first title means a refused
  // registration and is also kept as the motive.
  EXPECT_EQ(c.Titulos[1].TipoOcorrencia, toRetornoOutrasOcorrencias);
  EXPECT_EQ(c.Titulos[1].DataCredito, TDateTime());  // zeros: no credit date
}

TEST_F(CnabTest, Caixa240ReturnGivesTheTitles) {
  TbkCobranca c;
  c.NomeArquivo = dir_ / "retorno.ret";
  Gravar(c.NomeArquivo, RetornoCaixa240());
  ASSERT_TRUE(c.LerRetorno());
  EXPECT_EQ(c.LayoutArquivo, laCNAB240);
  EXPECT_EQ(c.NumeroArquivo, 55);
  EXPECT_EQ(c.DataArquivo, EncodeDate(2026, 3, 17));
  // One title from each batch: the first batch's trailer does not end the reading.
  ASSERT_EQ(c.Titulos.Count(), 2);
  const TbkTitulo& a = c.Titulos[0];
  EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
  EXPECT_EQ(a.NossoNumero, "0000001001");
  EXPECT_EQ(a.DataVencimento, EncodeDate(2026, 4, 10));
  EXPECT_EQ(a.Sacado.Nome, "ACOUGUE BOI GORDO");
  EXPECT_EQ(a.Cedente.Nome, "FRIGORIFICO SAO JOAO");
  EXPECT_EQ(a.Cedente.CodigoCedente, "0000000001234567");
  EXPECT_EQ(a.ValorOutrasDespesas, Currency::FromScaled(5'000));
  EXPECT_EQ(a.DataCredito, EncodeDate(2026, 4, 12));
  // A segment T without U keeps the U values of the title before it.
  const TbkTitulo& b = c.Titulos[1];
  EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
  EXPECT_EQ(b.ValorMoraJuros, Currency::FromScaled(30'000));

  ValoresCnab h = CabecalhoCaixa240();
  // A file header has record type 0. With 1 the line still has the width of CNAB 240, so the
  // refusal comes from the check of the header and not from the detection of the layout.
  h["registro"] = "1";
  const std::string lote = LoteCaixa240();
  Gravar(c.NomeArquivo, {MontarRegistro(Layout("CNAB240 104 return file header"), h), lote, ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout "
            "CNAB240");
  const std::string header =
      MontarRegistro(Layout("CNAB240 104 return file header"), CabecalhoCaixa240());
  // A second file header stands where the batch header should be. The batch is refused by its own
  // check, before the reader gets to a title.
  Gravar(c.NomeArquivo, {header, header, ""});
  EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }), "Este não é um lote de retorno de cobrança");
}

// Damaged returns (changed bytes, cut, dropped or repeated lines) end in a clear error of the
// engine or in titles, never in another kind of failure.
// Amounts read from a return are digits only: a sign or a hexadecimal number is refused instead
// of being read as an amount.
TEST_F(CnabTest, ReturnAmountsAreDigitsOnly) {
  // Each text has exactly 13 characters, so it fills the amount's field and moves nothing else.
  // Number parsers that accept a sign, or $ and 0x for hexadecimal, would take them as amounts.
  for (const char* valor : {"$FFFFFFFFFFFF", "0x7FFFFFFFFFF", "-000000000001", "+000000000001"}) {
    std::vector<std::string> linhas = RetornoItau();
    linhas[1].replace(152, 13, valor);
    TbkCobranca c;
    c.NomeArquivo = dir_ / "retorno.ret";
    Gravar(c.NomeArquivo, linhas);
    EXPECT_EQ(Mensagem([&] { c.LerRetorno(); }),
              "'" + std::string(valor) + "' não é um número inteiro válido");
  }
}

TEST(RetornoDanificado, ReadersFailOnlyWithEngineErrors) {
  // Bank 104 appears twice, once for each layout, since its one reader handles both. The readers
  // are called directly, so the lines never pass through a file.
  const std::pair<const char*, std::vector<std::string>> bases[] = {
      {"341", RetornoItau()}, {"104", RetornoCaixa400()}, {"104", RetornoCaixa240()}};
  // The seed is fixed and the standard defines the generator's sequence, so the case number in a
  // failure message is enough to find the same damage again.
  std::mt19937 aleatorio(20260316);
  const std::string caracteres = "0123456789 AZ-.\xC9";
  for (int caso = 0; caso < 3000; ++caso) {
    // The remainder chooses the base and also the amount of damage: bank 341's return is changed
    // once in each case, the CNAB 400 return of bank 104 twice and the CNAB 240 one three times.
    const auto& [banco, base] = bases[caso % 3];
    std::vector<std::string> linhas = base;
    for (int m = 0; m < 1 + caso % 3; ++m) {
      // Taken anew in each round, because erasing or adding a line can leave the earlier reference
      // pointing at nothing. The list is not empty here, since the erase below keeps at least one
      // line.
      std::string& linha = linhas[aleatorio() % linhas.size()];
      switch (aleatorio() % 4) {
        case 0:
          if (!linha.empty())
            linha[aleatorio() % linha.size()] = caracteres[aleatorio() % caracteres.size()];
          break;
        case 1:
          // The + 1 lets the line keep its full length and avoids a remainder by zero when it is
          // already empty.
          linha.resize(aleatorio() % (linha.size() + 1));
          break;
        case 2:
          if (linhas.size() > 1) linhas.erase(linhas.begin() + aleatorio() % linhas.size());
          break;
        default:
          linhas.push_back(linhas[aleatorio() % linhas.size()]);
      }
    }
    TbkCobranca c;
    // An engine Exception is an accepted outcome, as is a normal return, whatever titles it gives.
    // Another standard exception, such as out_of_range from a line that is too short, is reported
    // with its case, and the loop goes on.
    try {
      ProcurarBanco(banco)->LerRetorno(c, linhas);
    } catch (const Exception&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "case " << caso << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace kapro
