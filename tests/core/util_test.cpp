/*
 * Checks the shared helpers for text cleaning, variants, the program path and station name, then
 * the digest and Base64 functions, the text cipher and the writing of amounts in Portuguese words.
 * Encoders are tested both against known results and by decoding their own output, since a round
 * trip alone would miss an error made alike in both directions. The digest, Base64 and cipher
 * functions take text as one byte per character and throw EConvertError for a character without
 * such a form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/cifra.h"
#include "core/digest.h"
#include "core/exceptions.h"
#include "core/extenso.h"
#include "core/kapro_util.h"

namespace kapro {
namespace {

TEST(KaproUtil, CharacterCleaning) {
  EXPECT_EQ(LimpaCMC7("<12345678<0010203>Ç999:?!ç"), "123456780010203999");
  EXPECT_EQ(NomeArquivoValido("a\"b*c/d:e<f>g?h\\i|j ção"), "a-b-c-d-e-f-g-h-i-j ção");
}

TEST(KaproUtil, SubstituiTextoNeverRescansInsertedText) {
  // The search goes on after the inserted text. If it looked at that text again, replacing "a" by
  // "aa" would never end.
  EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(SubstituiTexto("linha1\nlinha2\n", "\n", ""), "linha1linha2");
  EXPECT_EQ(SubstituiTexto("abcabc", "bc", "X"), "aXaX");
  EXPECT_EQ(SubstituiTexto("abc", "", "X"), "abc");
  EXPECT_EQ(SubstituiTexto("", "a", "b"), "");
}

TEST(KaproUtil, RemoveQuebraLinha) {
  // Each line is trimmed before the lines are joined with one space, and CR, LF and CR LF all end
  // a line.
  EXPECT_EQ(RemoveQuebraLinha("  um  \r\n dois\ntres\r quatro "), "um dois tres quatro");
  EXPECT_EQ(RemoveQuebraLinha("a\r\n\r\nb"), "a  b");  // an empty line leaves two spaces
  EXPECT_EQ(RemoveQuebraLinha("a\r\n"), "a");
  EXPECT_EQ(RemoveQuebraLinha(""), "");
}

TEST(KaproUtil, QuebrasDeLinha) {
  EXPECT_EQ(QuebrasDeLinha("Processamento concluído!\rForam processadas 3 linhas."),
            "Processamento concluído!\nForam processadas 3 linhas.");
  // CR LF and LF CR each count as one break, but two equal characters in a row are two breaks, so
  // blank lines survive.
  EXPECT_EQ(QuebrasDeLinha("a\r\nb\n\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(QuebrasDeLinha("sistema\r\rDocumento: 9876\r"), "sistema\n\nDocumento: 9876\n");
  EXPECT_EQ(QuebrasDeLinha("sem quebra"), "sem quebra");
}

TEST(KaproUtil, SeparaTexto) {
  using V = std::vector<std::string>;
  // Every character of the second argument is a separator on its own, and two side by side give an
  // empty piece.
  EXPECT_EQ(SeparaTexto("a|b;;c", "|;"), (V{"a", "b", "", "c"}));
  // Line breaks are dropped, not treated as separators, so "ab" and "cd" join into one piece.
  EXPECT_EQ(SeparaTexto("ab\r\ncd|e\n", "|"), (V{"abcd", "e"}));
  // One separator alone yields two empty pieces, while an empty text yields no piece at all.
  EXPECT_EQ(SeparaTexto("|", "|"), (V{"", ""}));
  EXPECT_EQ(SeparaTexto("", "|"), V{});
  EXPECT_EQ(SeparaTexto("ação·b", "·"), (V{"ação", "b"}));
}

TEST(KaproUtil, NvlAndIIf) {
  EXPECT_EQ(Nvl(Variant::Null(), 5).AsInteger(), 5);
  EXPECT_EQ(Nvl(3, 5).AsInteger(), 3);
  EXPECT_TRUE(Nvl(Variant(), 5).IsEmpty());  // Empty is not Null
  EXPECT_EQ(IIf(true, "s", "n").AsString(), "s");
  EXPECT_EQ(IIf(0, "s", "n").AsString(), "n");
  EXPECT_EQ(IIf("True", 1, 2).AsInteger(), 1);
  // A condition must convert to a boolean, as 0 and "True" do. Null doesn't count as false.
  EXPECT_THROW(IIf(Variant::Null(), 1, 2), EVariantError);
}

TEST(KaproUtil, CaminhoModuloIsThisProgram) {
  const std::filesystem::path caminho = CaminhoModulo();
  EXPECT_TRUE(caminho.is_absolute());
  // Relies on /proc, so this test needs Linux.
  EXPECT_EQ(caminho, std::filesystem::canonical("/proc/self/exe"));
}

TEST(KaproUtil, NomeEstacao) {
  const char* antes = std::getenv("ClientName");
  // The value is copied before setenv runs, as the pointer from getenv may no longer be valid
  // afterwards.
  const std::string anterior = antes ? antes : "";
  setenv("ClientName", "caixa-03", 1);
  EXPECT_EQ(NomeEstacao(), "CAIXA-03");
  char host[256] = {};
  // The zeroed buffer and the size less one keep a final zero even if the host name is cut, which
  // gethostname doesn't promise.
  gethostname(host, sizeof host - 1);
  std::string esperado = std::string(host).substr(0, 15);
  for (char& c : esperado) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Values like these are not accepted as a station name; the result is then the host name, cut to
  // 15 characters and in upper case.
  for (const char* inutil : {"", "   ", "Console", "MS Sans Serif", "abc", "ca?xa", "caixÿa"}) {
    setenv("ClientName", inutil, 1);
    EXPECT_EQ(NomeEstacao(), esperado) << inutil;
  }
  // The environment belongs to the whole process, so the old state is put back for later tests. A
  // variable that was missing is removed, not set to empty.
  if (antes)
    setenv("ClientName", anterior.c_str(), 1);
  else
    unsetenv("ClientName");
}

TEST(Digest, Sha1AndBase64) {
  // The 64-character text fills a SHA-1 block exactly, which forces the padding into a second
  // block.
  const std::pair<const char*, const char*> sha1[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",  // 64 characters
       "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {"çã", "2bf6ad853f646e5bb66501451ea2d6cda8aead09"},  // one byte per character
  };
  for (const auto& [texto, hexa] : sha1) {
    TSHA1Digest digest{};
    CalculaSHA1(texto, digest);
    EXPECT_EQ(SHA1Hexa(digest), hexa) << texto;
  }
  EXPECT_EQ(CodificaBase64("abc"), "YWJj");
  EXPECT_EQ(CodificaBase64("ab"), "YWI=");
  EXPECT_EQ(CodificaBase64("a"), "YQ==");
  EXPECT_EQ(CodificaBase64(""), "");
  // "Ação" is encoded from the four bytes 41 E7 E3 6F, not from its six UTF-8 bytes; four bytes
  // leave one over after a group of three, hence the "==".
  EXPECT_EQ(CodificaBase64("Ação"), "Qefjbw==");
  TSHA1Digest digest{};
  EXPECT_THROW(CalculaSHA1("€", digest), EConvertError);
  EXPECT_THROW(CodificaBase64("€"), EConvertError);
  for (const std::string bytes : {"", "a", "ab", "abc", "\r\n\x00\xff\xe9"})
    EXPECT_EQ(DecodificaBase64(CodificaBase64Bytes(bytes)), bytes);
  EXPECT_EQ(DecodificaBase64("YW\r\nJj"), "abc");
  // In turn: a length that isn't a multiple of 4, data after padding, too much padding, a
  // character outside the alphabet, padding alone, and markup.
  for (const char* ruim : {"YWJ", "YW=j", "Y===", "YWJj!", "====", "<html>"})
    EXPECT_THROW(DecodificaBase64(ruim), EConvertError) << ruim;
}

TEST(CifraTexto, RoundTripsWithChangingSeeds) {
  const CifraSettings k{"chave interna de teste"};
  const std::string texto = "0341|1234|56789-0|Açúcar & Cia";
  std::set<std::string> cifrados;
  for (int i = 0; i < 8; ++i) {
    const std::string c = CifraTexto("E", texto, "", k);
    // The text has 30 characters, though ç and ú take two bytes each in UTF-8, so the result has 2
    // x 31 = 62 hex digits.
    EXPECT_EQ(c.size(), 2 * (1 + 30));  // the seed, then one pair per character
    EXPECT_EQ(c.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(CifraTexto("D", c, "", k), texto);
    cifrados.insert(c);
  }
  EXPECT_GT(cifrados.size(), 1u);  // random seeds
}

TEST(CifraTexto, EdgeCases) {
  const CifraSettings k{"chave interna de teste"};
  const std::string vazio = CifraTexto("E", "", "", k);
  EXPECT_EQ(vazio.size(), 2u);
  EXPECT_EQ(CifraTexto("D", vazio, "", k), "");
  const std::string c = CifraTexto("E", "segredo", "minha", k);
  EXPECT_EQ(CifraTexto("D", c, "minha", k), "segredo");
  EXPECT_NE(CifraTexto("D", c, "outra", k), "segredo");        // a wrong key gives another text
  EXPECT_EQ(CifraTexto("D", c + "A", "minha", k), "segredo");  // odd length: last digit ignored
  // The operation letter must be a capital E or D. Anything else gives an empty text without an
  // exception, so a caller must not take "" as proof of success.
  EXPECT_EQ(CifraTexto("e", "x", "", k), "");
  EXPECT_EQ(CifraTexto("X", "x", "", k), "");
  EXPECT_THROW(CifraTexto("D", "00ZZ", "", k), EConvertError);
  EXPECT_THROW(CifraTexto("E", "中", "", k), EConvertError);
  // Another internal key cannot read the text.
  const CifraSettings outra{"outra chave interna"};
  EXPECT_EQ(CifraTexto("D", CifraTexto("E", "abc", "", outra), "", outra), "abc");
  EXPECT_NE(CifraTexto("D", CifraTexto("E", "abc", "", outra), "", k), "abc");
}

TEST(CifraTexto, DeciphersAKnownText) {
  // Seed 0x10, key "K": s = ((0x10 + 'a') mod 255) xor 'K' = 0x71 xor 0x4B = 0x3A.
  CifraSettings k{"K"};
  // Deciphering goes backwards: 0x3A xor 0x4B = 0x71, less the seed 0x10 = 0x61, which is 'a'. A
  // fixed cipher text also guards the format, because texts already stored must stay readable.
  EXPECT_EQ(CifraTexto("D", "103A", "", k), "a");
}

TEST(TExtenso, Words) {
  // "e" joins the last group when it is below 100 or a whole hundred: 1001 and 1100 take it, 1234
  // doesn't. "de" comes before the currency when nothing follows the millions or billions. One
  // thousand is "mil", without "um", and zero reais are left out when there are cents.
  const std::pair<double, const char*> cases[] = {
      {0, "zero reais"},
      {0.01, "um centavo"},
      {0.5, "cinquenta centavos"},
      {1, "um real"},
      {2, "dois reais"},
      {15.1, "quinze reais e dez centavos"},
      {100, "cem reais"},
      {101, "cento e um reais"},
      {1000, "mil reais"},
      {1001, "mil e um reais"},
      {1100, "mil e cem reais"},
      {1234.78, "mil duzentos e trinta e quatro reais e setenta e oito centavos"},
      {21000, "vinte e um mil reais"},
      {1000000, "um milhão de reais"},
      {2000000.5, "dois milhões de reais e cinquenta centavos"},
      {1200000, "um milhão e duzentos mil reais"},
      {1234567.89,
       "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e "
       "nove centavos"},
      {2345678.91,
       "dois milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito reais e "
       "noventa e um centavos"},
      {3000000000, "três bilhões de reais"},
      {999.999, "mil reais"},  // rounded to cents
      {-5, "menos cinco reais"},
  };
  for (const auto& [valor, texto] : cases) {
    TExtenso e;
    e.Value = valor;
    EXPECT_EQ(e.Text(), texto) << valor;
  }
}

TEST(TExtenso, PlainNumbersAndLimits) {
  TExtenso e;
  // Empty currency names leave the bare number in words.
  e.Currency = {"", "", "", ""};
  e.Value = 2024;
  EXPECT_EQ(e.Text(), "dois mil e vinte e quatro");
  e.Value = 17;
  EXPECT_EQ(e.Text(), "dezessete");
  e.Value = 1e15;
  // The range is checked in Text(), not when Value is set, so the exception comes from the call
  // that writes the words.
  EXPECT_THROW(e.Text(), EConvertError);
  e.Value = std::nan("");
  EXPECT_THROW(e.Text(), EConvertError);
}

}  // namespace
}  // namespace kapro
