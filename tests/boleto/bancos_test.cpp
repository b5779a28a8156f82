/*
 * Exercises the per-bank rules for Brazilian bank slips: the 25-character free field of the bar
 * code, the check digits of the nosso número, the texts printed in the slip's boxes, and the title
 * list. Most tests take a sample title from TituloExemplo, change the few fields that steer one
 * rule, and compare the result with text written out piece by piece. Rules are reached through
 * ProcurarBanco or by walking BancosRegistrados, so a newly registered bank is picked up by the
 * tests that loop over the registry. Each test builds its own titles, but within a test one title
 * is often changed step by step, so the order of those statements matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

using teste::TituloExemplo;

// Goes from the bank code stored in the title to that bank's rules and asks them for the free
// field. The bank must be registered: ProcurarBanco returns nullptr for an unknown code, and the
// result is used here without a check.
std::string CampoLivreDe(const TbkTitulo& t) {
  return ProcurarBanco(CodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()))
      ->GetCampoLivreCodigoBarra(t);
}

// A stray character in a piece the bank joined is formatted once, as the rule reads it: the blank
// it becomes stays in place and the digit rule refuses it, instead of the piece being trimmed and
// filled again into a valid-looking code with shifted digits.
TEST(CampoLivre, AJoinedPieceIsFormattedOnce) {
  // Takes the title by value, so a call cannot alter the one under test. When nothing is thrown it
  // returns "no error", which makes a missing exception show up as a readable text difference.
  const auto erro = [](TbkTitulo t) -> std::string {
    try {
      t.CodigoBarra();
    } catch (const EConvertError& e) {
      return e.what();
    }
    return "no error";
  };
  TbkTitulo t = TituloExemplo("748");
  t.Cedente.CodigoCedente = "9876?";
  EXPECT_EQ(erro(t), "' ' não é um número inteiro válido");
  EXPECT_THROW(t.DigitoNossoNumero(), EConvertError);
  t = TituloExemplo("399");
  t.Cedente.ContaBancaria.DigitoConta = "?";
  EXPECT_EQ(erro(t), "' ' não é um número inteiro válido");
  // A character of several bytes is quoted whole.
  t.CobrancaRegistrada = 0;
  // DigitoConta is still "?" from the step above, so an error that quotes ª can only have come
  // from the nosso número. In UTF-8 that letter takes two bytes, and the message must hold both.
  t.NossoNumero = "12\u00aa4";
  try {
    t.DigitoNossoNumero();
    ADD_FAILURE() << "a letter in the nosso número";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'\u00aa' não é um número inteiro válido");
  }
}

TEST(Registro, ThirtyOneBanksWithNames) {
  const auto bancos = BancosRegistrados();
  EXPECT_EQ(bancos.size(), 31u);
  std::set<std::string_view> codigos;
  for (const auto& b : bancos) codigos.insert(b.Codigo);
  // The set drops repeats, so a size equal to the vector's proves that no two entries share a
  // code.
  EXPECT_EQ(codigos.size(), 31u);
  EXPECT_EQ(ProcurarBanco("212")->GetNomeBanco(), " Banco Original S/A");
  // 229 is a second code for the 237 entry: both lookups give the same pointer, and 229 does not
  // add to the 31.
  EXPECT_EQ(ProcurarBanco("229"), ProcurarBanco("237"));
  // The lookup neither pads a short code nor matches a prefix; "34" finds neither 033 nor 341.
  EXPECT_EQ(ProcurarBanco("34"), nullptr);
}

TEST(Registro, BankCodeWriteRuleDigitAndName) {
  TbkBanco b;
  // A written code is left-padded with zeros to three digits or cut to its last three, so "41"
  // gives "041" and "1234" gives "234". A code that amounts to zero is stored as empty, which
  // stands for no bank.
  const std::pair<const char*, const char*> casos[] = {
      {"41", "041"}, {"000", ""}, {"0", ""}, {"", ""}, {"1234", "234"}, {"1", "001"}};
  for (const auto& [escrito, lido] : casos) {
    b.SetCodigo(escrito);
    EXPECT_EQ(b.Codigo(), lido) << escrito;
  }
  b.SetCodigo("1");
  EXPECT_EQ(b.Digito(), "9");
  EXPECT_EQ(b.Nome(), "Banco do Brasil SA");
  // With no bank set the digit is merely empty, but asking for the name throws, and the message
  // shows the empty code as 000.
  b.SetCodigo("");
  EXPECT_EQ(b.Digito(), "");
  try {
    (void)b.Nome();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O banco 000 não está disponível");
  }
}

// The 31 bank classes by their three-digit code, with the name each reports; 107 and 741 (printed
// as 237 by the issuing run) and any other code have none.
TEST(Registro, EveryRegisteredBankByItsCode) {
  // Codes such as "1", "33" and "94" are written without their zeros on purpose of the lookup:
  // SetCodigo must pad them before the name can be found.
  const std::pair<const char*, const char*> bancos[] = {
      {"707", "DAYCOVAL"},
      {"237", "BRADESCO S.A."},
      {"1", "Banco do Brasil SA"},
      {"4", "BANCO DO NORDESTE"},
      {"275", "Banco Real S.A."},
      {"356", "Banco Real ABN AMRO"},
      {"33", "Santander"},
      {"341", "Banco Itaú S.A."},
      {"453", "BANCO RURAL"},
      {"422", "Banco Safra"},
      {"399", "HSBC"},
      {"479", "Bank Boston"},
      {"409", "UNIBANCO"},
      {"347", "SUDAMERIS"},
      {"653", "Banco Indusval S. A. - Voiter"},
      {"745", "CITIBANK"},
      {"748", "SICREDI"},
      {"756", "SICOOB"},
      {"104", "Caixa Econ. Federal"},
      {"246", "ABC do Brasil"},
      {"212", " Banco Original S/A"},
      {"643", "Banco Pine S/A"},
      {"224", "BANCO FIBRA"},
      {"21", "BANESTES"},
      {"604", "BANCO INDUSTRIAL DO BRASIL"},
      {"329", "QI SCD"},
      {"457", "UY3"},
      {"94", "Banco FINAXIS"},
      {"274", "Banco BMP"},
      {"594", "ASA SCD."},
      {"133", "CRESOL"},
  };
  TbkBanco b;
  for (const auto& [codigo, nome] : bancos) {
    b.SetCodigo(codigo);
    EXPECT_EQ(b.Nome(), nome) << codigo;
  }
  // Setting an unregistered code is accepted; it is Nome() that throws, naming the code in its
  // message.
  for (const char* codigo : {"107", "741", "999"}) {
    b.SetCodigo(codigo);
    try {
      (void)b.Nome();
      ADD_FAILURE() << codigo;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("O banco ") + codigo + " não está disponível");
    }
  }
}

// Every bank writes exactly its 25 characters in place, in both of its layouts, and nothing past
// them.
TEST(CampoLivre, EveryBankWritesTwentyFiveCharactersInPlace) {
  for (const TbkBancoRegras& banco : BancosRegistrados()) {
    SCOPED_TRACE(std::string(banco.Codigo));
    TbkTitulo t = TituloExemplo(std::string(banco.Codigo));
    for (int variante = 0; variante < 2; ++variante) {
      // The second pass takes the other layout of the banks that have two.
      if (variante == 1) {
        // These four values together meet the conditions of several banks at once: the six-digit
        // agreement selects another layout for 001, the unregistered title with a long nosso
        // número does so for 399, and correspondent 422 does so for 237. Banks that look at none
        // of them simply write their one layout again.
        t.Cedente.CodigoConvenio = "123456";
        t.NossoNumero = "1234567890123";
        t.CobrancaRegistrada = 0;
        t.Cedente.ContaBancaria.BancoCorrespondente = "422";
      }
      // The buffer is larger than the field, so the 15 characters after it act as a guard against
      // writing too far.
      std::string lugar(40, '#');
      EXPECT_EQ(banco.CampoLivreEm(t, lugar.data(), kCampoLivre), kCampoLivre);
      EXPECT_EQ(lugar.substr(kCampoLivre), std::string(40 - kCampoLivre, '#'));
      // The first '#' left must be at offset 25. An earlier one would mean that the bank skipped a
      // position inside its field.
      EXPECT_EQ(lugar.find('#'), kCampoLivre);
    }
    // One character short of the field: the rules must refuse the buffer by throwing instead of
    // writing a partial field.
    char curto[kCampoLivre - 1];
    EXPECT_THROW(banco.CampoLivreEm(t, curto, sizeof curto), std::logic_error);
  }
}

// Each piece is cut and filled as FormatarCampo does, whether it is a text of digits written in
// place or any other text: too long keeps its last (left-aligned: first) characters, empty is all
// zeros, blanks are trimmed and letters upper-cased.
TEST(CampoLivre, PiecesAreCutAndFilledAsFormatarCampo) {
  // One change to the sample title and the slice of the free field it should affect. The lambdas
  // capture nothing, so they convert to the plain function pointer.
  struct Caso {
    const char* banco;
    void (*ajustar)(TbkTitulo&);
    size_t inicio, largura;
    const char* esperado;
  };
  // Offsets are zero-based sums of the widths before the piece. For bank 004 the nosso número
  // starts at 4 + 7 + 1 = 12, and the portfolio at 12 + 7 + 1 = 20, so a portfolio of "7" reads
  // "07" followed by the fixed "000".
  const Caso casos[] = {
      // Bank 004: AG(4) + CC(7) + DC(1) + NN(7) + DV + CART(2) + "000".
      {"004", [](TbkTitulo& t) { t.NossoNumero = "123456789"; }, 12, 7, "3456789"},
      {"004", [](TbkTitulo& t) { t.NossoNumero = " 12 "; }, 12, 7, "0000012"},
      {"004", [](TbkTitulo& t) { t.NossoNumero = ""; }, 12, 7, "0000000"},
      {"004", [](TbkTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "12345678901"; }, 4, 7,
       "5678901"},
      {"004", [](TbkTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "9876a"; }, 4, 7, "009876A"},
      {"004", [](TbkTitulo& t) { t.Carteira = "7"; }, 20, 5, "07000"},
      // Bank 756 ends with PARC(3, left).
      {"756", [](TbkTitulo& t) { t.Parcela = "1234"; }, 22, 3, "123"},
      {"756", [](TbkTitulo& t) { t.Parcela = ""; }, 22, 3, "000"},
      {"756", [](TbkTitulo& t) { t.Parcela = "ab"; }, 22, 3, "AB0"},
  };
  for (const Caso& c : casos) {
    TbkTitulo t = TituloExemplo(c.banco);
    c.ajustar(t);
    const std::string campo = CampoLivreDe(t);
    // Stops the test on a wrong length, before substr could throw on an offset past the end.
    ASSERT_EQ(campo.size(), kCampoLivre) << c.banco << " " << c.esperado;
    EXPECT_EQ(campo.substr(c.inicio, c.largura), c.esperado) << c.banco;
  }
}

TEST(CampoLivre, CompositionsTheBanksState) {
  TbkTitulo t = TituloExemplo("104");
  t.Cedente.Cedente7posicoes = true;
  // The 17 digits are split up in the field: 24, 000, 000 and 000000001 come out as 000, 2, 000,
  // 4, 000000001 after the seven-digit beneficiary code. That makes 24 characters, and the modulo
  // 11 digit over them is the 25th.
  t.NossoNumero = "24000000000000001";
  const std::string k =
      "1234567"
      "000"
      "2"
      "000"
      "4"
      "000000001";
  EXPECT_EQ(CampoLivreDe(t), k + DigitoModulo11(k));

  t = TituloExemplo("001");
  // The length of the agreement picks the layout of bank 001. Six digits give an 11-digit nosso
  // número followed by agency, account and portfolio; seven digits give six zeros and a 17-digit
  // nosso número, with no agency or account.
  t.Cedente.CodigoConvenio = "123456";
  EXPECT_EQ(CampoLivreDe(t),
            "00012345678"
            "1234"
            "01234567"
            "09");
  t.Cedente.CodigoConvenio = "1234567";
  EXPECT_EQ(CampoLivreDe(t),
            "000000"
            "00000000012345678"
            "09");

  t = TituloExemplo("033");
  t.NossoNumero = "1234567";
  EXPECT_EQ(CampoLivreDe(t),
            "9"
            "1234567"
            "00000"
            "1234567" +
                t.DigitoNossoNumero() +
                "0"
                "109");
  // Seven or eight digits both fill the same twelve positions ahead of the check digit:
  // 000001234567 before, 000012345678 now.
  t.NossoNumero = "12345678";
  EXPECT_EQ(CampoLivreDe(t),
            "9"
            "1234567"
            "000012345678" +
                t.DigitoNossoNumero() +
                "0"
                "109");

  t = TituloExemplo("748");
  // With a beneficiary code of "0" the five-digit piece becomes 98765, both in the check digit and
  // in the field. The slip text for 748 further down, where the code is left alone, shows 34567
  // instead.
  t.Cedente.CodigoCedente = "0";
  const std::string dv = t.DigitoNossoNumero();
  EXPECT_EQ(dv, DigitoModulo11("1234"
                               "07"
                               "98765"
                               "12345678"));
  // The digit of the nosso número is itself part of the 24 characters that the closing digit
  // covers, so it has to be worked out first.
  const std::string k748 =
      "1"
      "9"
      "12345678" +
      dv +
      "1234"
      "07"
      "98765"
      "10";
  EXPECT_EQ(CampoLivreDe(t), k748 + DigitoModulo11(k748));

  t = TituloExemplo("756");
  // The installment is filled with zeros on the right, so the zeros the caller writes count: "1",
  // "01" and "001" give three different endings.
  for (const auto& [parcela, fim] :
       {std::pair{"1", "100"}, std::pair{"01", "010"}, std::pair{"001", "001"}}) {
    t.Parcela = parcela;
    EXPECT_EQ(CampoLivreDe(t).substr(22), fim);
  }

  t = TituloExemplo("399");
  // The account and its digit share seven positions either way. Correspondent 637 takes six for
  // the account and one for the digit; without a correspondent it is five and two, so the digit 5
  // becomes 05.
  t.Cedente.ContaBancaria.BancoCorrespondente = "637";
  t.Cedente.ContaBancaria.DigitoConta = "5";
  EXPECT_EQ(CampoLivreDe(t).substr(15, 7),
            "098765"
            "5");
  t.Cedente.ContaBancaria.BancoCorrespondente = "";
  EXPECT_EQ(CampoLivreDe(t).substr(15, 7),
            "98765"
            "05");
  // An unregistered title switches 399 to another layout. The nosso número drops its last three
  // digits and is filled to 13, so 1234567890123 becomes 0001234567890.
  t.CobrancaRegistrada = 0;
  t.NossoNumero = "1234567890123";
  EXPECT_EQ(CampoLivreDe(t),
            "1234567"
            "0001234567890"
            "3655"
            "2");

  // The nosso número loses its last three characters, not bytes.
  t.NossoNumero = "123456789012\u00c934";
  EXPECT_EQ(CampoLivreDe(t).substr(7, 13), "0123456789012");

  // Bank 237 through correspondent 422 takes the year of the title's issue, not today's: a
  // title of December 2025 printed again in 2026 keeps its bar code.
  t = TituloExemplo("237");
  t.Cedente.ContaBancaria.BancoCorrespondente = "422";
  EXPECT_EQ(CampoLivreDe(t),
            "1234"
            "09"
            "26"
            "12345678" +
                DigitoModulo11Alternativo("12345678") +
                "0098765"
                "0");
  t.DataDocumento = EncodeDate(2025, 12, 20);
  // Offset 6 follows the four digits of the agency and the two of the portfolio.
  EXPECT_EQ(CampoLivreDe(t).substr(6, 2), "25");
  // Correspondent 707 has no year: the nosso número is filled to 11 digits instead, and the seven
  // digits before the final zero are 1234567 rather than 0098765.
  t.Cedente.ContaBancaria.BancoCorrespondente = "707";
  EXPECT_EQ(CampoLivreDe(t),
            "1234"
            "09"
            "00012345678"
            "1234567"
            "0");
}

TEST(CampoLivre, NossoNumeroDigitsOfTheBanks) {
  struct Caso {
    const char* banco;
    std::string esperado;
  };
  // Expected digits are computed with the same helpers the library offers, so the table pins which
  // pieces are fed in, at what width and in which order, not the arithmetic itself. Bank 021 has
  // two digits, the second taken over the number with the first already appended.
  const Caso casos[] = {
      {"341", DigitoModulo10("1234"
                             "98765"
                             "109"
                             "12345678")},
      {"237", DigitoP7("09"
                       "00012345678")},
      {"021", DigitoModulo11("12345678") +
                  DigitoModulo11("12345678" + DigitoModulo11("12345678"), 10, false)},
      {"453", DigitoPesos1973("1234"
                              "12"
                              "3456789"
                              "1"
                              "2345678")},
      {"756", DigitoSicoob("1234",
                           "001234567"
                           "8",
                           "2345678")},
      {"422", DigitoModulo11Alternativo("12345678")},
      {"653", DigitoModulo10("12345678")},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(TituloExemplo(c.banco).DigitoNossoNumero(), c.esperado) << c.banco;
  }
  EXPECT_EQ(TituloExemplo("021").DigitoNossoNumero().size(), 2u);
}

// The texts are listed in the order agency and beneficiary, nosso número, portfolio, document
// kind, bank use. The nosso número is a pattern whose ending tells the loop whether a check digit
// has to be added.
struct CasoFace {
  const char* nome;
  void (*ajustar)(TbkTitulo&);
  TbkTextosBoleto esperado;
};

TEST(FaceBoleto, BankTextsOfTheBoxes) {
  const CasoFace casos[] = {
      {"237 standard rule off keeps USO",
       [](TbkTitulo& t) {
         // With the standard rule off, the bank-use text is printed as it stands, blanks included;
         // the next case turns the rule on and expects it filled to seven digits, 0008650.
         t.Cedente.ContaBancaria.Banco.SetCodigo("237");
         t.Cedente.ContaBancaria.UsoBanco = " 8650 ";
       },
       {"1234-5/1234567-8", "09/00012345678-", "09", "DM", " 8650 "}},
      {"237 standard rule on",
       [](TbkTitulo& t) {
         t.Cedente.ContaBancaria.Banco.SetCodigo("237");
         t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1;
         t.Cedente.ContaBancaria.UsoBanco = "8650";
       },
       {"1234-5/1234567-8", "109/1234/2345678-", "109", "DM", "0008650"}},
      {"237 correspondent 422 without USO",
       [](TbkTitulo& t) {
         t.Cedente.ContaBancaria.Banco.SetCodigo("237");
         t.Cedente.ContaBancaria.BancoCorrespondente = "422";
         // Nine digits, to show that the beneficiary code is not cut to the usual seven. The
         // expected nosso número carries the year 26 and a digit of its own before the title's
         // check digit is appended.
         t.Cedente.CodigoCedente = "123456789";
       },
       {"1234-5/123456789-8", "09/2612345678" + DigitoModulo11Alternativo("12345678") + "-", "09",
        "DM", "CIP130"}},
      {"001 seven-digit agreement with digit",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; },
       {"1234-5/01234567-8", "00000000012345678-", "09", "DM", ""}},
      {"021 two-digit check",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("021"); },
       {"1234/00001234567-8", "12345678-", "09", "DM", ""}},
      {"033 long nosso numero",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("033"); },
       {"1234/1234567", "000012345678-", "109", "DM", ""}},
      {"212 agency of five",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("212"); },
       {"01234/012345678", "12345/109/0012345678-", "109", "DM", ""}},
      {"224",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("224"); },
       {"1234/0012345678", "1234/109/0012345678-", "109", "DM", ""}},
      {"399 registered",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("399"); },
       {"1234/98765-04", "0012345678-", "caller", "", ""}},
      {"453 contract portfolio",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("453"); },
       {"1234 00.0098765-4", "2345678-", "CV", "DM", "0000000000"}},
      {"748 branch post",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("748"); },
       {"1234.07.34567", "12/345678-", "109", "DM", "caller"}},
      {"643 without hyphen",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("643"); },
       {"1234/1234567", "1234/109/0012345678#", "109", "DM", ""}},
      {"745 keeps the portfolio",
       [](TbkTitulo& t) {
         t.Cedente.ContaBancaria.Banco.SetCodigo("745");
         t.EspecieDocumento = edDuplicataMercantialIndicacao;
       },
       {"1234/007654321", "0012345678-", "caller", "DMI", ""}},
      {"399 unregistered leaves the boxes",
       [](TbkTitulo& t) {
         t.Cedente.ContaBancaria.Banco.SetCodigo("399");
         // Not registered, so every box must keep what the caller had put there.
         t.CobrancaRegistrada = 0;
       },
       {"caller", "caller", "caller", "", "caller"}},
      {"756 without digit",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("756"); },
       {"1234/2345678", "2345678", "9", "DM", ""}},
      {"104 with edOutros",
       [](TbkTitulo& t) {
         t.Cedente.ContaBancaria.Banco.SetCodigo("104");
         t.EspecieDocumento = edOutros;
       },
       {"1234/234567-8", "00000000012345678-", "10", "", ""}},
      {"347 shows no digit",
       [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("347"); },
       {"1234.1234567." + DigitoModulo10("0000012345678"
                                         "1234"
                                         "1234567"),
        "0000012345678", "10", "01", ""}},
  };
  for (const CasoFace& c : casos) {
    SCOPED_TRACE(c.nome);
    // Every case starts from the sample for bank 001 and changes the bank code afterwards, so the
    // differences between cases come from ajustar alone.
    TbkTitulo t = TituloExemplo("001");
    c.ajustar(t);
    // "caller" marks a box before the call. Where it is still expected afterwards, the bank must
    // leave that box alone.
    TbkTextosBoleto x{"caller", "caller", "caller", "", "caller"};
    ProcurarBanco(t.Cedente.ContaBancaria.Banco.Codigo())->FormatarBoleto(t, x);
    TbkTextosBoleto esperado = c.esperado;
    // "-" at the end is followed by the title's own check digit; "#" stands for it.
    std::string& nn = esperado.NossoNumero;
    if (!nn.empty() && nn.back() == '#') nn.pop_back();
    // Looks at the untouched pattern in c.esperado because nn may just have lost its '#'. So
    // "0012345678-" keeps the hyphen and gains the digit, "0012345678#" gains only the digit, and
    // a pattern with neither mark, as for 756, gets none. The empty() checks come first because
    // back() on an empty string is undefined.
    if (!c.esperado.NossoNumero.empty() &&
        (c.esperado.NossoNumero.back() == '-' || c.esperado.NossoNumero.back() == '#')) {
      nn += t.DigitoNossoNumero();
    }
    EXPECT_EQ(x.AgenciaCodigoCedente, esperado.AgenciaCodigoCedente);
    EXPECT_EQ(x.NossoNumero, esperado.NossoNumero);
    EXPECT_EQ(x.Carteira, esperado.Carteira);
    EXPECT_EQ(x.EspecieDocumento, esperado.EspecieDocumento);
    EXPECT_EQ(x.UsoBanco, esperado.UsoBanco);
  }
}

// Also reaches the registered banks that have no case in the table above; only the absence of an
// exception is checked.
TEST(FaceBoleto, EveryBankFillsItsBoxesWithoutError) {
  for (const TbkBancoRegras& banco : BancosRegistrados()) {
    TbkTitulo t = TituloExemplo(std::string(banco.Codigo));
    TbkTextosBoleto x{"caller", "caller", "caller", "", "caller"};
    EXPECT_NO_THROW(banco.FormatarBoleto(t, x)) << banco.Codigo;
  }
}

TEST(Titulo, AssignAndListKeepIndependentCopies) {
  TbkTitulo trabalho = TituloExemplo("341");
  trabalho.DataJuliana = "1234";
  trabalho.Cedente.IdentificacaoEmpresa = "EMP";
  trabalho.Cedente.ContaBancaria.CIP = "130";
  TbkTituloList lista;
  // The same work title is changed and added three times. If the list kept references instead of
  // copies, every item would read "3".
  for (const char* nn : {"1", "2", "3"}) {
    trabalho.NossoNumero = nn;
    lista.Add(trabalho);
  }
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].NossoNumero, "1");
  EXPECT_EQ(lista[2].NossoNumero, "3");
  EXPECT_EQ(lista[1].Cedente.ContaBancaria.Banco.Codigo(), "341");
  EXPECT_EQ(lista[1].Sacado.Endereco.Cidade, "Chapecó");
  // Not copied by Assign.
  EXPECT_EQ(lista[1].DataJuliana, "");
  EXPECT_EQ(lista[1].Cedente.IdentificacaoEmpresa, "");
  EXPECT_EQ(lista[1].Cedente.ContaBancaria.CIP, "");
  // Remove takes the item's address and returns the index it had. The item behind moves up, so
  // slot 1 then holds the title numbered "3" and the count drops to two, which puts index 2 out of
  // range.
  EXPECT_EQ(lista.Remove(&lista[1]), 1);
  EXPECT_EQ(lista.IndexOf(&lista[1]), 1);
  EXPECT_EQ(lista[1].NossoNumero, "3");
  EXPECT_THROW(lista.GetItem(2), Exception);

  TbkEndereco e;
  // These fields cut a text that is too long and keep its first characters, two for the state and
  // eight for the postal code, unlike the bank code, which keeps its last three.
  e.Estado = "SCX";
  e.CEP = "898010001";
  EXPECT_EQ(e.Estado.str(), "SC");
  EXPECT_EQ(e.CEP.str(), "89801000");
}

}  // namespace
}  // namespace kapro
