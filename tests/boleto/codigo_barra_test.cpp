/*
 * Checks the 44-digit bar code and the typed line that a title yields, and the bar pattern and
 * image drawn from the code. The tests set fields of a TbkTitulo, call CodigoBarra and read Codigo
 * and LinhaDigitavel from the result; a title changed afterwards needs a new call. DigitoGeral and
 * Modulo10 recompute the check digits here, so an error in the engine's arithmetic cannot confirm
 * itself. VerificarCodigo applies both, and the test over the bank registry feeds it one title per
 * registered bank.
 */
#include <gtest/gtest.h>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

using teste::TituloExemplo;

// Checks written apart from the engine: FEBRABAN modulo 11 over the 43 digits around position
// 5 (remainders 0, 1 and 10 give 1) and modulo 10 over each field of the line.
int DigitoGeral(const std::string& codigo) {
  // The digit at index 4 is the one being checked, so it is left out of its own sum.
  const std::string s = codigo.substr(0, 4) + codigo.substr(5);
  int soma = 0, peso = 2;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    soma += (s[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // The remainder lies in 0 to 10, so d lies in 1 to 11: remainder 0 gives 11 and remainder 1
  // gives 10, both turned into 1, while remainder 10 gives 1 by itself.
  const int d = 11 - soma % 11;
  return (d == 0 || d == 10 || d == 11) ? 1 : d;
}

// Doubles every second digit from the right and adds the digits of each product. For 001900000 the
// products 9 x 1 and 1 x 2 sum to 11, so the digit is 10 - 1 = 9; a sum ending in 0 gives 0
// through the outer modulo.
int Modulo10(const std::string& s) {
  int soma = 0;
  bool dois = true;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i, dois = !dois) {
    const int p = (s[i] - '0') * (dois ? 2 : 1);
    soma += p / 10 + p % 10;
  }
  return (10 - soma % 10) % 10;
}

void VerificarCodigo(const std::string& codigo, const std::string& linha) {
  ASSERT_EQ(codigo.size(), 44u);
  ASSERT_EQ(codigo.find_first_not_of("0123456789"), std::string::npos) << codigo;
  EXPECT_EQ(codigo[4] - '0', DigitoGeral(codigo)) << codigo;
  ASSERT_EQ(linha.size(), 54u);
  std::string digitos;
  for (char c : linha) {
    if (c != '.' && c != ' ') digitos += c;
  }
  ASSERT_EQ(digitos.size(), 47u);
  EXPECT_EQ(digitos[9] - '0', Modulo10(digitos.substr(0, 9))) << linha;
  EXPECT_EQ(digitos[20] - '0', Modulo10(digitos.substr(10, 10))) << linha;
  EXPECT_EQ(digitos[31] - '0', Modulo10(digitos.substr(21, 10))) << linha;
  // The shared validators of the core library agree.
  EXPECT_TRUE(ValidaCodigoBarras(codigo)) << codigo;
  EXPECT_TRUE(ValidaLinhaDigitavel(digitos)) << linha;
  // Undoes the reordering of the line: bank and currency, general digit (32), factor and value (33
  // to 46), then the free field from its pieces of 5, 10 and 10 digits, skipping the field check
  // digits at 9, 20 and 31.
  EXPECT_EQ(digitos.substr(0, 4) + digitos.substr(32, 1) + digitos.substr(33, 14) +
                digitos.substr(4, 5) + digitos.substr(10, 10) + digitos.substr(21, 10),
            codigo);
}

TEST(CodigoBarra, Bank001WorkedExample) {
  TbkTitulo t;
  t.Cedente.ContaBancaria.Banco.SetCodigo("1");
  t.Cedente.CodigoConvenio = "1234567";
  t.NossoNumero = "12345670000000001";
  t.Carteira = "18";
  t.DataVencimento = EncodeDate(2025, 12, 31);
  // Currency holds ten-thousandths, so 1'234'500 is 123,45 and reads 0000012345 in the code. The
  // free field after it is six zeros, the 17-digit number and the carteira 18.
  t.ValorDocumento = Currency::FromScaled(1'234'500);
  const TbkCobCodBar cb = t.CodigoBarra();
  EXPECT_EQ(cb.Codigo, "00194131200000123450000001234567000000000118");
  EXPECT_EQ(cb.LinhaDigitavel(), "00190.00009 01234.567004 00000.001180 4 13120000012345");
  EXPECT_EQ(cb.LinhaDigitavel(), cb.LinhaDigitavel());
}

TEST(CodigoBarra, DueDateFactor) {
  struct Caso {
    int ano, mes, dia;
    int fator;
  };
  const Caso casos[] = {{1997, 10, 7, 0},      {2000, 7, 3, 1000},   {2025, 2, 21, 9999},
                        {2025, 2, 22, 1000},   {2025, 12, 31, 1312}, {2049, 10, 13, 9999},
                        {2049, 10, 14, 10000}, {1997, 10, 6, -1}};
  for (const Caso& c : casos) {
    // The added 0.75 is a time of day, which must not move the factor to the next day.
    EXPECT_EQ(FatorVencimento(EncodeDate(c.ano, c.mes, c.dia) + 0.75), c.fator)
        << c.ano << "-" << c.mes << "-" << c.dia;
  }
  TbkTitulo t = TituloExemplo("001");
  t.DataVencimento = EncodeDate(2025, 2, 21);
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "9999");
  t.DataVencimento = EncodeDate(2025, 2, 22);
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "1000");
  // The factor 10000 has five digits and the code has room for four, which read 0000.
  t.DataVencimento = EncodeDate(2049, 10, 14);
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "0000");
}

TEST(CodigoBarra, RefusesWhatDoesNotFitTheCode) {
  TbkTitulo t = TituloExemplo("341");
  t.DataVencimento = EncodeDate(1997, 10, 6);
  EXPECT_THROW(t.CodigoBarra(), Exception);
  t.DataVencimento = TDateTime();  // no due date at all
  EXPECT_THROW(t.CodigoBarra(), Exception);
  t.DataVencimento = EncodeDate(2026, 1, 1);
  t.ValorDocumento = Currency::FromScaled(999'999'999'900);  // 99.999.999,99
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(9, 10), "9999999999");
  t.ValorDocumento = Currency::FromScaled(999'999'999'950);  // rounds to 100.000.000,00
  EXPECT_THROW(t.CodigoBarra(), Exception);
  t.ValorDocumento = Currency::FromScaled(-100);
  EXPECT_THROW(t.CodigoBarra(), Exception);
}

TEST(CodigoBarra, BadInputGivesTheEngineMessages) {
  // Takes the title by value, so a call works on a copy and the caller's title goes on unchanged
  // to the next case.
  const auto mensagem = [](TbkTitulo t) -> std::string {
    try {
      t.CodigoBarra();
    } catch (const Exception& e) {
      return e.what();
    }
    return "no error";
  };
  TbkTitulo t = TituloExemplo("999");
  EXPECT_EQ(mensagem(t), "Os boletos para o banco 999 não estão disponíveis");
  t.Cedente.ContaBancaria.Banco.SetCodigo("");
  EXPECT_EQ(mensagem(t), "Os boletos para o banco 000 não estão disponíveis");
  t = TituloExemplo("237");
  t.NossoNumero = "12A45";
  EXPECT_EQ(mensagem(t), "'A' não é um número inteiro válido");
  t.NossoNumero = "";
  EXPECT_EQ(mensagem(t), "'' não é um número inteiro válido");
  t.NossoNumero = "  ";
  EXPECT_THROW(t.DigitoNossoNumero(), EConvertError);
  t = TituloExemplo("341");
  t.Cedente.ContaBancaria.CodigoAgencia = "12-4";
  EXPECT_EQ(mensagem(t), "'-' não é um número inteiro válido");
}

// Bank 229 has no rules of its own: its boleto is bank 237's, code, digit and all.
TEST(CodigoBarra, Bank229IsBank237) {
  TbkTitulo t = TituloExemplo("229");
  TbkTitulo bradesco = TituloExemplo("237");
  EXPECT_EQ(t.CodigoBarra().Codigo, bradesco.CodigoBarra().Codigo);
  EXPECT_EQ(t.CodigoBarra().Codigo.substr(0, 4), "2379");
  EXPECT_EQ(t.DigitoNossoNumero(), bradesco.DigitoNossoNumero());
  EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "BRADESCO S.A.");
}

TEST(CodigoBarra, EveryBankBuildsAVerifiedCode) {
  for (const TbkBancoRegras& banco : BancosRegistrados()) {
    SCOPED_TRACE(std::string(banco.Codigo));
    TbkTitulo t = TituloExemplo(std::string(banco.Codigo));
    const TbkCobCodBar cb = t.CodigoBarra();
    VerificarCodigo(cb.Codigo, cb.LinhaDigitavel());
    EXPECT_EQ(cb.Codigo.substr(0, 3), banco.Codigo);
    EXPECT_EQ(cb.Codigo.substr(9, 10), "0000154321");
    EXPECT_EQ(cb.Codigo.substr(19), banco.GetCampoLivreCodigoBarra(t));
    // Only bank 021 leaves its free field in ChaveASBACE; for the other banks it stays empty.
    EXPECT_EQ(t.ChaveASBACE, banco.Codigo == "021" ? cb.Codigo.substr(19) : "");
  }
}

TEST(CodigoBarra, GeneralDigitOneForRemaindersZeroAndOne) {
  // Vary the value until each of the remainders 0 and 1 has been met.
  TbkTitulo t = TituloExemplo("341");
  bool visto[2] = {false, false};
  for (int64_t centavos = 1; centavos < 400 && !(visto[0] && visto[1]); ++centavos) {
    t.ValorDocumento = DeCentavos(centavos);
    const std::string c = t.CodigoBarra().Codigo;
    // With true as last argument the function's text is read as the remainder itself, not as the
    // check digit.
    const int resto = std::stoi(DigitoModulo11(c.substr(0, 4) + c.substr(5), 9, true));
    if (resto <= 1) {
      visto[resto] = true;
      EXPECT_EQ(c[4], '1') << c;
    }
  }
  EXPECT_TRUE(visto[0] && visto[1]);
}

TEST(CodigoBarra, BarPatternAndImage) {
  TbkCobCodBar cb;
  // Digits go in pairs, the first in the bars and the second in the spaces, 1 meaning wide.
  // Between start 0000 and stop 100, digit 1 (10001) and digit 2 (01001) interleave to 1001000011.
  // An odd count gets a leading zero.
  cb.Codigo = "12";
  EXPECT_EQ(cb.CodificarBarras(), "00001001000011100");
  cb.Codigo = "1";
  const std::string um = cb.CodificarBarras();
  cb.Codigo = "01";
  EXPECT_EQ(um, cb.CodificarBarras());
  cb.Codigo = "";
  EXPECT_EQ(cb.CodificarBarras(), "0000100");
  cb.Codigo = "00-1";
  EXPECT_EQ(cb.CodificarBarras(), "Erro");
  const TbkImagemBarras erro = cb.Imagem();
  EXPECT_TRUE(erro.Erro);
  EXPECT_EQ(erro.Largura, 0);

  cb.Codigo = "00194131200000123450000001234567000000000118";
  // Start 4, five elements for each of 44 digits, stop 3.
  EXPECT_EQ(cb.CodificarBarras().size(), 227u);
  const TbkImagemBarras imagem = cb.Imagem();
  // A narrow element is 1 wide and a wide one 3, so a digit takes 3 + 2 x 3 = 9: 4 + 44 x 9 + 5 =
  // 405.
  EXPECT_EQ(imagem.Largura, 405);
  EXPECT_EQ(imagem.Altura, 50);
  // Start: four narrow elements black, white, black, white.
  EXPECT_EQ(std::vector<uint8_t>(imagem.Linha.begin(), imagem.Linha.begin() + 4),
            (std::vector<uint8_t>{1, 0, 1, 0}));
  // Stop "100": a wide bar, a narrow space, a narrow bar.
  EXPECT_EQ(std::vector<uint8_t>(imagem.Linha.end() - 5, imagem.Linha.end()),
            (std::vector<uint8_t>{1, 1, 1, 0, 1}));
}

}  // namespace
}  // namespace kapro
