/*
 * Checks the fixed-width layouts of the bank and payment files and the helpers that fill them.
 * VerificarLayout is run over the registered layouts and then over a deliberately broken one, to
 * prove that it reports each kind of mistake. The other tests cover the text conversions, the
 * padding helpers and the numbering a CNAB 240 file gives its lots, segments and records.
 */
#include <gtest/gtest.h>

#include "bankfiles/cnab240.h"
#include "bankfiles/texto_remessa.h"
#include "boleto/bkArquivosBanco.h"
#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "collection/writers/layouts_cnab240.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "platform/db/oracle_format.h"

namespace kapro {
namespace {

// Every layout the bank and payment files write or read.
std::vector<const LayoutFixo*> TodosLayouts() {
  std::vector<const LayoutFixo*> todos;
  for (const auto lista :
       {LayoutsRemessaCnab240(), LayoutsCnab400(), LayoutsCnab240(), LayoutsPagamento240()}) {
    todos.insert(todos.end(), lista.begin(), lista.end());
  }
  // The elements of one braced range must share a type, which each of the two loops keeps for its
  // own lists.
  for (const auto& remessas400 : {LayoutsRemessa400(), LayoutsBancos400()}) {
    todos.insert(todos.end(), remessas400.begin(), remessas400.end());
  }
  return todos;
}

TEST(LayoutFixo, EveryRegisteredLayoutIsSound) {
  const std::vector<const LayoutFixo*> todos = TodosLayouts();
  // The exact count catches a list that comes back short, which the loop below would pass without
  // notice. It changes whenever a layout is registered or dropped.
  EXPECT_EQ(todos.size(), 223u);
  for (const LayoutFixo* layout : todos) {
    EXPECT_EQ(VerificarLayout(*layout), std::vector<std::string>{}) << layout->nome;
  }
}

TEST(LayoutFixo, CheckerFailsOnABrokenLayout) {
  using T = TipoCampo;
  static constexpr CampoFixo kQuebrado[] = {
      Campo("A", 1, 3, T::Numero),          Campo("B", 3, 2, T::Texto),  // overlaps A
      Campo("C", 7, 2, T::Texto),                                        // gap before
      Campo("C", 9, 1, T::Constante, "00"),  // repeated name, constant too wide
      Entre(11, 10, "D", T::Codigo),         // no width
      Campo("", 11, 1, T::Numero),           // a value without a name
      Campo("E", 12, 2, T::Brancos),         // past the end
  };
  const LayoutFixo quebrado{"QUEBRADO", 12, kQuebrado};
  const std::vector<std::string> esperado = {
      "QUEBRADO.B (3-4): sobrepõe o campo anterior",
      "QUEBRADO.C (7-8): lacuna antes dele",
      "QUEBRADO.C (9-9): constante de outra largura",
      "QUEBRADO.C (9-9): nome repetido",
      "QUEBRADO.D (11-10): sem largura",
      "QUEBRADO.D (11-10): lacuna antes dele",
      "QUEBRADO. (11-11): campo de valor sem nome",
      "QUEBRADO.E (12-13): além do fim do registro",
      "QUEBRADO: campos somam 11 posições, o registro tem 12"};
  // Messages follow the order of the fields, several for one field where it breaks several rules,
  // with the sum last. D runs from 11 to 10 and adds nothing, so the widths give 3+2+2+1+0+1+2 =
  // 11 against a record of 12.
  EXPECT_EQ(VerificarLayout(quebrado), esperado);
  // A reader's layout may leave gaps and need not add up, but keeps the order.
  const LayoutFixo parcial{"PARCIAL", 12, std::span(kQuebrado).subspan(2, 1), false};
  // The one field kept is C at 7-8: positions 1-6 and 9-12 stay uncovered without a complaint.
  EXPECT_EQ(VerificarLayout(parcial), std::vector<std::string>{});
  static constexpr CampoFixo kTrocados[] = {Campo("B", 8, 2, T::Texto), Campo("A", 3, 2, T::Texto)};
  const LayoutFixo trocados{"TROCADOS", 12, kTrocados, false};
  EXPECT_EQ(VerificarLayout(trocados), std::vector<std::string>{"TROCADOS.A (3-4): fora de ordem"});
}

// Case goes first: é becomes É, and then É becomes E. Apostrophes turn into blanks, while the
// ampersand stays.
TEST(TextoRemessa, UpperCasesTheWholeTextBeforeFoldingAccents) {
  EXPECT_EQ(TextoNome("José"), "JOSE");
  EXPECT_EQ(TextoNome("maria ângela d'ávila"), "MARIA ANGELA D AVILA");
  EXPECT_EQ(TextoNome("Açúcar & Cia"), "ACUCAR & CIA");
  // Latin-1 characters and runs of ASCII go by table: the same text as a character at a time.
  for (const char* texto : {"\"Aspas\" e 'apóstrofo'", "ÿ œ š ž ß ñ", "łódź", "αβγ жук",
                            "ascii 123", "\xC2\x80\xC2\xA0ÀÉÎÕÜçãé·×÷þ", "Ação №1 “x”"}) {
    // db::UnicodeUpper is the reference for the faster path, also for characters outside the
    // table, such as Greek and Cyrillic letters.
    EXPECT_EQ(Maiusculas(texto), db::UnicodeUpper(texto)) << texto;
  }
  // Texts already as they go pass eight bytes at a time: a byte that changes is found wherever
  // it stands.
  const std::string limpo = "ABC 123 & CIA - RUA DAS FLORES, 45";
  EXPECT_EQ(TextoNome(limpo), limpo);
  EXPECT_EQ(Maiusculas(limpo), limpo);
  // The text has 34 bytes, four blocks of eight and a tail of two, so moving the changed byte
  // through each position tries every place in a block and the tail.
  for (size_t p = 0; p < limpo.size(); ++p) {
    struct Caso {
      char byte;
      char nome, maiuscula;  // the byte after TextoNome and after Maiusculas
    };
    // a and z are the ends of the lower-case range, and the backquote and the brace are the bytes
    // just outside it, which must stay. Quotes, the tab and 0x7F become blanks in TextoNome but
    // pass through Maiusculas.
    for (const Caso c : {Caso{'a', 'A', 'A'}, Caso{'z', 'Z', 'Z'}, Caso{'"', ' ', '"'},
                         Caso{'\'', ' ', '\''}, Caso{'\t', ' ', '\t'}, Caso{'\x7F', ' ', '\x7F'},
                         Caso{'`', '`', '`'}, Caso{'{', '{', '{'}}) {
      std::string texto = limpo, nome = limpo, maiusculas = limpo;
      texto[p] = c.byte;
      nome[p] = c.nome;
      maiusculas[p] = c.maiuscula;
      EXPECT_EQ(TextoNome(texto), nome) << p << " " << int(c.byte);
      EXPECT_EQ(Maiusculas(texto), maiusculas) << p << " " << int(c.byte);
    }
  }
  // TextoBanco keeps the case and blanks the apostrophes, one blank for each, so the text keeps
  // its length.
  EXPECT_EQ(TextoBanco("Rua das Flores, 45 'fundos'"), "Rua das Flores, 45  fundos ");
  // Malformed UTF-8, as Maiusculas refuses it.
  for (const char* texto : {"\xC3",
                            "A\xC3"
                            "B",
                            "\xC0\x80", "\xBF"}) {
    // The cases are a sequence cut at the end, one broken by a letter, an overlong form and a lone
    // continuation byte. The second literal is split because \xC3B would be read as a single
    // longer escape.
    EXPECT_THROW(TextoNome(texto), EConvertError) << texto;
    EXPECT_THROW(Maiusculas(texto), EConvertError) << texto;
  }
}

// RetZero and RetSpace pad but do not cut, so a longer value keeps its length. FormataCampo trims
// first, and its numeric case cuts 123456 to its first four digits. The X case trims without
// padding.
TEST(InterfaceRemessa, FixedWidthHelpers) {
  using F = TInterfaceRemessa;
  EXPECT_EQ(F::RetZero("12345", 3), "12345");
  EXPECT_EQ(F::RetZero("12", 5), "00012");
  EXPECT_EQ(F::RetSpace("AB", 4), "AB  ");
  EXPECT_EQ(F::RetSpace("ABCDE", 4), "ABCDE");
  EXPECT_EQ(F::FormataCampo(" 12 ", 'N', 5, true), "00012");
  EXPECT_EQ(F::FormataCampo("123456", 'N', 4, true), "1234");
  EXPECT_EQ(F::FormataCampo("ABC", 'A', 5, false), "ABC  ");
  EXPECT_EQ(F::FormataCampo(" ABC ", 'X', 5, false), "ABC");
}

// A record with every field that takes a value left empty.
RegistroFixo Vazio(const LayoutFixo& layout) {
  RegistroFixo r(layout);
  for (const CampoFixo& c : layout.campos) {
    if (c.TemValor()) r.Set(c.nome, "");
  }
  return r;
}

// Two rounds of segments P, Q and R give six in one lot. With the lot's header and trailer and
// those of the file, that makes ten lines.
TEST(Arquivo240, NumbersSegmentsAndCountsRecords) {
  Arquivo240 arquivo{Vazio(kHeaderArquivo240), Vazio(kTrailerArquivo240)};
  Lote240& lote = arquivo.NovoLote(Vazio(kHeaderLote240), Vazio(kTrailerLote240));
  for (int i = 0; i < 2; ++i) {
    for (const LayoutFixo* l : {&kSegmentoP240, &kSegmentoQ240, &kSegmentoR240}) {
      RegistroFixo s = Vazio(*l);
      lote.AdicionaSegmento(s, "T");
    }
  }
  const std::vector<std::string> linhas = arquivo.Linhas();
  ASSERT_EQ(linhas.size(), 10u);
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 240u);
  EXPECT_EQ(linhas[1].substr(3, 4), "0001");
  EXPECT_EQ(linhas[2].substr(8, 5), "00001");
  // The sequence runs on through the lot and does not restart at the second P, so the last R is
  // number 6.
  EXPECT_EQ(linhas[7].substr(8, 6), "00006R");
  EXPECT_EQ(linhas[8].substr(17, 6), "000008");  // lot: header, 6 segments, trailer
  // The file trailer holds one lot and ten records, its own line included.
  EXPECT_EQ(linhas[9].substr(17, 12), "000001000010");
}

}  // namespace
}  // namespace kapro
