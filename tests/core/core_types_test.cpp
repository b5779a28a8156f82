#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "core/variant.h"
#include "tests/core/disco_cheio.h"

namespace kapro {
namespace {

TEST(TDateTime, EncodesAroundTheEpoch) {
  EXPECT_EQ(EncodeDate(1899, 12, 30).Value, 0.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29).Value, -1.0);
  EXPECT_EQ(EncodeDate(2024, 2, 29).Value, 45351.0);
  EXPECT_EQ(EncodeDate(1, 1, 1).Value, -693593.0);
  // Before the epoch the fraction still counts forward from midnight.
  const TDateTime t = EncodeDateTime({1899, 12, 29}, {6, 0, 0, 0});
  EXPECT_EQ(t.Value, -1.25);
  const DateParts d = DecodeDate(t);
  EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, 18991229);
  EXPECT_EQ(DecodeTime(t).Hour, 6);
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 29)), 6);  // a Friday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);    // a Tuesday
}

TEST(TDateTime, RoundingToMidnightMovesToTheNextDayOnBothSides) {
  const double almost = 1.0 - 1e-10;
  DateParts d = DecodeDate(TDateTime(-1 - almost));  // 1899-12-29 23:59:59.99999
  EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, 18991230);
  d = DecodeDate(TDateTime(45351 + almost));
  EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, 20240301);
  EXPECT_EQ(DecodeTime(TDateTime(45351 + almost)).Hour, 0);
}

TEST(TDateTime, LeapYearsAndInvalidParts) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  TDateTime out;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, out));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
  EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
  EXPECT_THROW(DecodeDate(TDateTime(1e300)), EConvertError);
  EXPECT_THROW(DecodeDate(TDateTime(std::nan(""))), EConvertError);
}

TEST(TDateTime, IncMonthKeepsMonthEndsAndTheTime) {
  const TDateTime jan31 = EncodeDateTime({2024, 1, 31}, {10, 30, 0, 0});
  EXPECT_EQ(IncMonth(jan31), EncodeDateTime({2024, 2, 29}, {10, 30, 0, 0}));
  EXPECT_EQ(IncMonth(jan31, 13), EncodeDateTime({2025, 2, 28}, {10, 30, 0, 0}));
  EXPECT_EQ(IncMonth(jan31, -2), EncodeDateTime({2023, 11, 30}, {10, 30, 0, 0}));
  EXPECT_EQ(IncMonth(EncodeDate(1899, 12, 29), -1), EncodeDate(1899, 11, 29));
  struct Caso {
    DateParts base;
    int meses;
    DateParts esperado;
  } casos[] = {
      {{2025, 2, 28}, 1, {2025, 3, 31}},   // the last day of February
      {{2025, 2, 28}, 2, {2025, 4, 30}},   //
      {{2025, 4, 30}, 1, {2025, 5, 31}},   // the last day of April
      {{2024, 2, 28}, 1, {2024, 3, 28}},   // not the last day in a leap year
      {{2024, 2, 29}, 12, {2025, 2, 28}},  // a day the target lacks
      {{2025, 3, 31}, -1, {2025, 2, 28}},  //
      {{2025, 1, 15}, 1, {2025, 2, 15}},   // any other day stays
  };
  for (const Caso& c : casos)
    EXPECT_EQ(IncMonth(EncodeDate(c.base.Year, c.base.Month, c.base.Day), c.meses),
              EncodeDate(c.esperado.Year, c.esperado.Month, c.esperado.Day))
        << c.base.Day << "/" << c.base.Month << " + " << c.meses;
  EXPECT_EQ(StartOfTheMonth(jan31), EncodeDate(2024, 1, 1));
  EXPECT_EQ(EndOfTheMonth(EncodeDate(1899, 11, 5)),
            EncodeDateTime({1899, 11, 30}, {23, 59, 59, 999}));
  EXPECT_EQ(EndOfTheMonth(jan31), EncodeDateTime({2024, 1, 31}, {23, 59, 59, 999}));
}

TEST(Variant, NullRules) {
  const Variant null = Variant::Null();
  EXPECT_EQ(null.AsString(), "");
  EXPECT_THROW(null.AsInteger(), EVariantError);
  EXPECT_THROW(null.AsFloat(), EVariantError);
  EXPECT_THROW(null.AsBoolean(), EVariantError);
  EXPECT_FALSE(null == Variant(1));
  EXPECT_FALSE(Variant(1) == null);
  EXPECT_TRUE(null == Variant::Null());
  EXPECT_FALSE(null < Variant(1));
  EXPECT_FALSE(null > Variant(1));
  EXPECT_EQ(Variant().AsInteger(), 0);  // Empty reads as 0
  EXPECT_TRUE(Variant().IsNullOrEmpty());
}

TEST(Variant, Conversions) {
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // ties to even
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant("42").AsInteger(), 42);
  EXPECT_DOUBLE_EQ(Variant("1234,5").AsFloat(), 1234.5);
  EXPECT_EQ(Variant(1234.5).AsString(), "1234,5");
  EXPECT_EQ(Variant(Currency::FromScaled(15000)).AsString(), "1,5");
  EXPECT_EQ(Variant(EncodeDate(2024, 3, 5)).AsString(), "05/03/2024");
  EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
  EXPECT_TRUE(Variant("10") == Variant(10));
  EXPECT_TRUE(Variant("abc") < Variant("abd"));
  EXPECT_THROW(Variant("abc").AsInteger(), EVariantError);
}

TEST(Encoding, XmlDecodedToUtf8ByItsDeclaration) {
  const std::string ce = "\xC7\xC3O";  // "ÇÃO" in Windows-1252 and Latin-1
  const struct {
    std::string bytes, texto;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>" + ce + " \x80</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ÇÃO €</a>"},
      {"<?xml version='1.0' encoding = 'ISO-8859-1' standalone='yes'?><a>" + ce + "</a>",
       "<?xml version='1.0' encoding = 'UTF-8' standalone='yes'?><a>ÇÃO</a>"},
      // Declared so, but plain ASCII: only the declaration changes.
      {"<?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      // Not declared: UTF-8 when it is valid UTF-8, else Windows-1252.
      {"<a>" + ce + "</a>", "<a>ÇÃO</a>"},
      {"<a>ÇÃO</a>", "<a>ÇÃO</a>"},
      {"<?xml version=\"1.0\"?><a>" + ce + "</a>", "<?xml version=\"1.0\"?><a>ÇÃO</a>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ÇÃO</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ÇÃO</a>"},
      {"\xEF\xBB\xBF<a>ÇÃO</a>", "<a>ÇÃO</a>"},
      // A byte above 127 ahead of the encoding in the declaration (found by the fuzzer).
      {"<?xml v=\"\xE9\" encoding=\"latin1\"?><a>\xE9</a>",
       "<?xml v=\"é\" encoding=\"UTF-8\"?><a>é</a>"},
      {"", ""},
      {"<?xml encoding=\"", "<?xml encoding=\""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(XmlEmUtf8(c.bytes), c.texto) << c.bytes;
    EXPECT_EQ(XmlEmUtf8(XmlEmUtf8(c.bytes)), c.texto) << c.bytes;
  }
}

TEST(Encoding, Windows1252RoundTripAndRefusal) {
  const std::string text = "Ação € “citação” Ÿ ‰";
  const std::string bytes = Utf8ToCp1252(text);
  EXPECT_EQ(bytes.size(), Utf8Length(text));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 'A');
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE7);
  EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x80);
  EXPECT_EQ(Cp1252ToUtf8(bytes), text);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_THROW(Utf8ToCp1252("ação 中"), EConvertError);
  EXPECT_THROW(Utf8ToCp1252("\xC3"), EConvertError);  // truncated sequence
  try {
    (void)Utf8ToCp1252("中 \xC3");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Texto UTF-8 inválido");  // before any character is refused
  }
  EXPECT_TRUE(IsAscii("plain text 0123456789"));
  EXPECT_FALSE(IsAscii("0123456789abcdeç"));
  EXPECT_EQ(Utf8ToCp1252("plain text 0123456789"), "plain text 0123456789");
  EXPECT_THROW(Utf8ToU32("\xC0\xAF"), EConvertError);      // overlong
  EXPECT_THROW(Utf8ToU32("\xED\xA0\x80"), EConvertError);  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xFF"));
  EXPECT_EQ(Utf8ToU32("aç€😀"), U"aç€😀");
}

// A return file an editor saved as UTF-8, with or without a byte-order mark, reads in the
// banks' code page; a file in that code page is left as it is.
TEST(Encoding, ReturnFilesReadInTheBanksCodePage) {
  EXPECT_EQ(TextoDoRetorno("\xEF\xBB\xBF"
                           "02RETORNO"),
            "02RETORNO");
  EXPECT_EQ(TextoDoRetorno("\xEF\xBB\xBF"
                           "JOS\xC3\x89"),
            "JOS\xC9");
  EXPECT_EQ(TextoDoRetorno("JOS\xC9"), "JOS\xC9");
  // In place: bytes that need no conversion are not copied; a byte-order mark is skipped.
  std::string convertido = "antes";
  const std::string bom =
      "\xEF\xBB\xBF"
      "02RETORNO";
  const std::string_view texto = TextoDoRetorno(bom, convertido);
  EXPECT_EQ(texto, "02RETORNO");
  EXPECT_EQ(texto.data(), bom.data() + 3);
  EXPECT_TRUE(convertido.empty());
  EXPECT_EQ(TextoDoRetorno("JOS\xC3\x89", convertido), "JOS\xC9");
  EXPECT_EQ(convertido, "JOS\xC9");
}

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kapro_core_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(TextFile, WritesCp1252WithCrLfAndReadsBack) {
  const auto path = dir_ / "remessa.txt";
  WriteAnsiLines(path, {"CABEÇALHO", "", "fim €"});
  EXPECT_EQ(ReadFileBytes(path),
            "CABE\xC7"
            "ALHO\r\n\r\nfim \x80\r\n");
  EXPECT_EQ(ReadAnsiLines(path), (std::vector<std::string>{"CABEÇALHO", "", "fim €"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temp left
}

TEST_F(TextFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const auto path = dir_ / "saida.txt";
  WriteAnsiLines(path, {"antigo"});
  EXPECT_THROW(WriteAnsiLines(path, {"novo 中"}), EConvertError);
  EXPECT_EQ(ReadAnsiLines(path), std::vector<std::string>{"antigo"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// Files of megabytes (whose room is taken before the write), replacing a longer and a shorter
// file, read back as written and of their own length, with no temporary left.
TEST_F(TextFile, LargeFilesReplaceOthersByteForByte) {
  const auto path = dir_ / "remessa.rem";
  const auto padrao = [](size_t tamanho, char inicio) {
    std::string bytes(tamanho, ' ');
    for (size_t i = 0; i < tamanho; ++i) bytes[i] = static_cast<char>(inicio + i % 23);
    return bytes;
  };
  const std::string longo = padrao((size_t{3} << 20) + 7, 'A');
  const std::string curto = padrao((size_t{1} << 20) + 1, 'a');
  const std::string medio = padrao(size_t{2} << 20, '0');
  WriteFileBytes(path, longo);
  EXPECT_EQ(ReadFileBytes(path), longo);
  WriteFileBytes(path, curto);
  EXPECT_EQ(std::filesystem::file_size(path), curto.size());
  EXPECT_EQ(ReadFileBytes(path), curto);
  WriteFileBytesSynced(path, medio);
  EXPECT_EQ(ReadFileBytes(path), medio);
  WriteFileBytesSynced(path, curto);
  EXPECT_EQ(ReadFileBytes(path), curto);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// Records of ten digits, the first numbered `desde`, each ended by CR LF.
std::string Registros(size_t n, size_t desde = 1) {
  std::string bytes;
  for (size_t i = desde; i < desde + n; ++i) {
    const std::string numero = std::to_string(i);
    bytes += std::string(10 - numero.size(), '0') + numero + "\r\n";
  }
  return bytes;
}

// Hands the bytes to the file record by record, as a writer builds them.
void Escreve(StreamedFile& arquivo, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); i += 12) {
    arquivo.Chunk().append(bytes.substr(i, 12));
    arquivo.Flush();
  }
}

// A file of no bytes, of less than a chunk (written by the caller) and of several (by the
// file's thread) is the bytes given, in place of the older file; the check saw each byte once,
// in order, in pieces cut after a CR LF.
TEST_F(TextFile, StreamedFileOfAnySizeIsTheBytesGiven) {
  const auto path = dir_ / "remessa.rem";
  for (const size_t registros : {size_t{0}, size_t{3}, 3 * StreamedFile::kChunk / 12 + 5}) {
    SCOPED_TRACE(registros);
    WriteFileBytes(path, "antigo");
    const std::string bytes = Registros(registros);
    std::string vistos;
    bool cortes = true;
    {
      StreamedFile arquivo(path, [&](std::string_view pedaco) {
        vistos += pedaco;
        cortes = cortes && (pedaco.empty() || pedaco.ends_with("\r\n"));
      });
      Escreve(arquivo, bytes);
      arquivo.Commit();
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(vistos, bytes);
    EXPECT_TRUE(cortes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  }
}

// A record the check refuses in a late chunk, a full disk, a caller that gives up midway or a
// folder that is not there: the older file stays as it was and no temporary is left. The
// refusal numbers its record in the whole file and comes before a failed write.
TEST_F(TextFile, StreamedFileRefusedOrFailedLeavesTheOlderFile) {
  const auto path = dir_ / "remessa.rem";
  const size_t muitos = 3 * StreamedFile::kChunk / 12;
  std::string recusado = Registros(muitos) + "0000000001\r\n" + Registros(9, muitos + 2);
  recusado[12 * muitos + 3] = '\t';
  const std::string arquivo = "\"" + path.string() + "\": ";
  const struct Caso {
    const char* nome;
    std::string bytes;
    int escritaQueFalha;  // 0: none
    bool desiste;
    std::filesystem::path destino;
    std::string mensagem;  // empty: no error
  } casos[] = {
      {"recusado", recusado, 0, false, path,
       "Registro " + std::to_string(muitos + 1) +
           ": caractere de controle na posição 4. Nada foi gravado."},
      {"recusado e disco cheio", recusado, 1, false, path,
       "Registro " + std::to_string(muitos + 1) +
           ": caractere de controle na posição 4. Nada foi gravado."},
      {"disco cheio", Registros(muitos), 2, false, path,
       "Não foi possível gravar o arquivo " + arquivo + "não há espaço no disco"},
      {"pequeno em disco cheio", Registros(3), 1, false, path,
       "Não foi possível gravar o arquivo " + arquivo + "não há espaço no disco"},
      {"desiste", Registros(muitos), 0, true, path, ""},
      {"sem pasta", Registros(muitos), 0, false, dir_ / "nao_existe" / "remessa.rem",
       "Não foi possível criar o arquivo \"" + (dir_ / "nao_existe" / "remessa.rem").string() +
           "\": arquivo ou pasta não encontrado"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    WriteFileBytes(path, "antigo");
    std::string mensagem;
    try {
      std::optional<teste::DiscoCheio> cheio;
      if (caso.escritaQueFalha != 0) cheio.emplace(caso.escritaQueFalha);
      const int larguras[] = {10};
      size_t anteriores = 0;
      StreamedFile streamed(caso.destino, [&](std::string_view pedaco) {
        anteriores = VerificarArquivo(pedaco, larguras, anteriores);
      });
      Escreve(streamed, caso.bytes);
      if (!caso.desiste) streamed.Commit();
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    EXPECT_EQ(mensagem, caso.mensagem);
    EXPECT_EQ(ReadFileBytes(path), "antigo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  }
}

// Another user's swap of the temporary once it is written: the file under its name traded for
// one of theirs or for a link is never put in place (the write fails, the older file and the
// link's target stay), and a folder of theirs put under the temporary folder's name is not the
// one the written file is taken from.
TEST_F(TextFile, ATemporarySwappedAfterItWasWrittenIsNeverPutInPlace) {
  namespace fs = std::filesystem;
  const fs::path path = dir_ / "remessa.rem", alvo = dir_ / "alvo.txt", levado = dir_ / "levado";
  enum class Troca { arquivo, link, pasta };
  const auto troca = [&](Troca t, const fs::path& temporario) {
    const fs::path trocado = t == Troca::pasta ? temporario.parent_path() : temporario;
    fs::rename(trocado, levado);
    if (t == Troca::pasta) fs::create_directory(trocado);
    if (t == Troca::link)
      fs::create_symlink(alvo, trocado);
    else
      WriteFileBytes(temporario, "do outro usuário");
  };
  struct Escritor {
    const char* nome;
    std::function<void(const std::function<void(const fs::path&)>&)> grava;
  };
  const std::vector<Escritor> escritores = {
      {"temporário",
       [&](const auto& antes) {
         TemporaryFile arquivo(path);
         arquivo.Write("novo");
         antes(arquivo.Temporary());
         arquivo.Commit();
       }},
      {"arquivo de banco",
       [&](const auto& antes) {
         TemporaryFile arquivo(path, true);
         arquivo.Write("novo");
         antes(arquivo.Temporary());
         arquivo.Commit();
       }},
      {"em blocos",
       [&](const auto& antes) {
         StreamedFile arquivo(path);
         arquivo.Chunk() = "novo";
         arquivo.Finish();
         antes(arquivo.Temporary());
         arquivo.Commit();
       }},
  };
  for (const Escritor& e : escritores) {
    for (const Troca t : {Troca::arquivo, Troca::link, Troca::pasta}) {
      SCOPED_TRACE(std::string(e.nome) + " " + std::to_string(static_cast<int>(t)));
      WriteFileBytes(path, "antigo");
      WriteFileBytes(alvo, "do outro usuário");
      std::string mensagem;
      try {
        e.grava([&](const fs::path& temporario) { troca(t, temporario); });
      } catch (const Exception& ex) {
        mensagem = ex.Message();
      }
      EXPECT_FALSE(fs::is_symlink(path));
      EXPECT_EQ(ReadFileBytes(alvo), "do outro usuário");
      if (t == Troca::pasta) {
        EXPECT_EQ(mensagem, "");
        EXPECT_EQ(ReadFileBytes(path), "novo");
      } else {
        EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo \"" + path.string() +
                                "\": o arquivo temporário foi trocado por outro");
        EXPECT_EQ(ReadFileBytes(path), "antigo");
      }
      for (const auto& entrada : fs::directory_iterator(dir_))
        if (entrada.path() != path && entrada.path() != alvo) fs::remove_all(entrada.path());
    }
  }
}

TEST_F(TextFile, UnwritableAndMissingPathsGiveClearErrors) {
  const auto path = dir_ / "nao_existe" / "arquivo.txt";
  try {
    WriteAnsiLines(path, {"x"});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(path.string()), std::string::npos) << e.Message();
  }
  EXPECT_THROW(ReadAnsiLines(path), Exception);
}

// Read in parts on threads (from 16 MB): each part lands at its own place, whatever the size.
TEST_F(TextFile, FilesReadInPartsAreTheirBytes) {
  const auto path = dir_ / "retorno.ret";
  for (const size_t tamanho : {size_t{0}, size_t{1000}, (size_t{16} << 20) + 5,
                               (size_t{33} << 20) + 3, (size_t{40} << 20) + 1}) {
    std::string bytes(tamanho, ' ');
    for (size_t i = 0; i < tamanho; ++i) bytes[i] = static_cast<char>('A' + i % 251 % 26);
    WriteFileBytes(path, bytes);
    const FileBytes lido = ReadFileBytesInParts(path);
    EXPECT_EQ(lido.View().size(), tamanho);
    EXPECT_TRUE(lido.View() == bytes) << tamanho;
  }
  try {
    ReadFileBytesInParts(dir_ / "nao_existe.ret");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().starts_with("Não foi possível abrir o arquivo")) << e.Message();
  }
}

TEST_F(TextFile, ReadsEveryLineEnding) {
  const auto path = dir_ / "retorno.txt";
  WriteAnsiText(path, "a\r\nb\nc\rd");
  EXPECT_EQ(ReadAnsiLines(path), (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace kapro
