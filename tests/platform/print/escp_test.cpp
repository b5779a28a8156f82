/*
 * Pins the exact bytes EncodeEscP makes from a TextDocument. Longer streams are compared with
 * golden files, short ones with literals written out here, where each escape sequence can be read.
 * Together they cover clipping, styles, page geometry, column placement and control characters
 * inside the text. In the literals a hex escape takes in every hex digit after it, so strings are
 * split before letters such as C: "\x1B" "C" is two bytes, while "\x1BC" would be a single escape.
 */
#include "platform/print/escp.h"

#include <gtest/gtest.h>

#include "golden_path.h"
#include "platform/print/testing/golden.h"

namespace kapro::print {
namespace {

using namespace std::string_literals;

TextPage Page(int lines, int columns, TLinha lpi = TLinha::Seis, TSize pitch = TSize::S10cpp) {
  TextPage page;
  page.lines = lines;
  page.columns = columns;
  page.linesPerInch = lpi;
  page.pitch = pitch;
  return page;
}

TEST(EscPTest, ASmallDocumentMatchesItsGoldenStream) {
  TextDocument document;
  document.pages.push_back(Page(4, 20));
  TextPage& first = document.pages.back();
  first.Write(1, 3, "NOTA 123", DefaultStyle(TSize::S10cpp, {}));
  first.Write(3, 1, "Açúcar", DefaultStyle(TSize::S10cpp, {}));
  // Rows and columns count from 1. This text starts at column 15 of 20, so 6 of its 13 characters
  // lie on the page; the next one is on row 6 of a page with 4 lines.
  first.Write(3, 15, "10,00 cortado", DefaultStyle(TSize::S10cpp, {}));
  first.Write(6, 1, "fora da pagina", DefaultStyle(TSize::S10cpp, {}));
  document.pages.push_back(Page(4, 20));
  document.pages.back().Write(1, 1, "FIM", DefaultStyle(TSize::S10cpp, {}));
  EXPECT_TRUE(MatchesGolden(EncodeEscP(document), GoldenPath("small_page.escp")));
}

TEST(EscPTest, StylesAndPitchesMatchTheirGoldenStream) {
  TextDocument document;
  document.pages.push_back(Page(3, 40));
  TextPage& page = document.pages.back();
  page.Write(1, 1, "NEGRITO", FontStyle(TSize::S10cpp, TTipoFonte::negrito));
  page.Write(1, 10, "italico", FontStyle(TSize::S10cpp, TTipoFonte::italico));
  page.Write(1, 20, "SUB LINHA", FontStyle(TSize::S10cpp, TTipoFonte::sublinhado));
  page.Write(1, 32, "EX", FontStyle(TSize::S10cpp, TTipoFonte::expandido));
  // Twelve characters at about 17 per inch end near 0.7 inch, off the 10 per inch grid, so blanks
  // alone would not bring the head to column 15.
  page.Write(2, 1, "condensado17", FontStyle(TSize::S10cpp, TTipoFonte::comp17));
  page.Write(2, 15, "x", DefaultStyle(TSize::S10cpp, {}));  // placed with ESC $
  page.Write(2, 20, "vinte", FontStyle(TSize::S10cpp, TTipoFonte::comp20));
  page.Write(2, 30, "doze", FontStyle(TSize::S10cpp, {TTipoFonte::comp12, TTipoFonte::negrito}));
  page.Write(3, 1, "quinze", FontStyle(TSize::S10cpp, TTipoFonte::comp15));
  page.Write(3, 10, "normal", FontStyle(TSize::S10cpp, TTipoFonte::normal));
  EXPECT_TRUE(MatchesGolden(EncodeEscP(document), GoldenPath("styles.escp")));
}

TEST(EscPTest, LineSpacingAndFormLengthFollowEachPage) {
  TextDocument document;
  document.pages = {Page(33, 80, TLinha::Oito), Page(33, 80, TLinha::Oito),
                    Page(66, 80, TLinha::Oito), Page(150, 80, TLinha::Seis)};
  // The s suffix builds the string with its length, so the zero byte in the last form length is
  // kept. ESC C takes a count of lines (0x21 is 33, 0x42 is 66); followed by a zero byte it takes
  // inches instead, here 0x16, or 22.
  EXPECT_EQ(EncodeEscP(document),
            "\x1B@"
            "\x1B"
            "0\x1B"
            "C\x21"
            "\f"  // 8 lines per inch, 33 lines
            "\f"  // same geometry: nothing again
            "\x1B"
            "C\x42"
            "\f"  // 66 lines
            "\x1B"
            "2\x1B"
            "C\0\x16\f"s);  // 150 lines at 6 per inch: 25 inches, at most 22
}

TEST(EscPTest, ColumnsFollowTheDefaultPitch) {
  TextDocument document;
  document.pages.push_back(Page(1, 40, TLinha::Seis, TSize::S17cpp));
  // Column 5 means four blanks before the text, sent after the condensed code so that they have
  // the width of the page's own pitch.
  document.pages.back().Write(1, 5, "abc", DefaultStyle(TSize::S17cpp, {}));
  // Blanks in the default pitch keep the head on the columns: no ESC $.
  EXPECT_EQ(EncodeEscP(document),
            "\x1B@\x1B"
            "2\x1B"
            "C\x01\x0F    abc\r\n\f");
}

// A condensed text takes fewer columns on paper than it has characters: a later text in the
// cells it would take still prints after it, and both print whole.
TEST(EscPTest, ANarrowerTextKeepsItsCharactersBesideALaterOne) {
  TextDocument document;
  document.pages.push_back(Page(1, 40));
  document.pages.back().Write(1, 2, "ABCDEFGHIJKLMNOPQRST",
                              FontStyle(TSize::S10cpp, TTipoFonte::comp17));
  document.pages.back().Write(1, 15, "XY", FontStyle(TSize::S10cpp, TTipoFonte::comp20));
  // ESC $ takes a position in 1/60 inch, low byte first. Column 2 at 10 per inch is 0.1 inch, or
  // 6; column 15 is 1.4 inches, or 84 (0x54). The 20 condensed characters end near 1.27 inches, so
  // XY can keep its own column.
  EXPECT_EQ(EncodeEscP(document),
            "\x1B@\x1B"
            "2\x1B"
            "C\x01"
            "\x1B$\x06\0\x0F"
            "ABCDEFGHIJKLMNOPQRST"
            "\x1B$\x54\0\x1BMXY\r\n\f"s);
}

TEST(EscPTest, ControlCharactersInTextNeverReachThePrinter) {
  TextDocument document;
  document.pages.push_back(Page(1, 10));
  document.pages.back().Write(1, 1,
                              "a\x1B@b\x0C"
                              "c",
                              DefaultStyle(TSize::S10cpp, {}));
  // The escape and the form feed each become one blank, which keeps the columns; the '@' stays as
  // ordinary text and no longer resets the printer.
  EXPECT_EQ(EncodeEscP(document),
            "\x1B@\x1B"
            "2\x1B"
            "C\x01"
            "a @b c\r\n\f");
}

}  // namespace
}  // namespace kapro::print
