#include "core/registro_fixo.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace kapro {
namespace {

using T = TipoCampo;

constexpr CampoFixo kCampos[] = {
    Campo("NUMERO", 1, 5, T::Numero),
    Campo("NOME", 6, 6, T::Texto),
    Campo("CODIGO", 12, 3, T::Codigo),
    Campo("FIXO", 15, 2, T::Constante, "XY"),
    Entre(17, 18, "UF", T::TextoDireita),
    Entre(19, 22, "CEP", T::NumeroEsquerda),
    Campo("SEQUENCIA", 23, 3, T::NumeroCortado),
    Campo("", 26, 2, T::Brancos),
    Campo("", 28, 2, T::Zeros),
};
constexpr LayoutFixo kTeste{"TESTE", 29, kCampos};

RegistroFixo Preenchido() {
  RegistroFixo r(kTeste);
  r.Set("NUMERO", "42")
      .Set("NOME", "JOSÉ DA SILVA")
      .Set("CODIGO", "AB")
      .Set("UF", "S")
      .Set("CEP", "898")
      .Set("SEQUENCIA", "12345");
  return r;
}

std::string Erro(const RegistroFixo& r, std::string_view titulo) {
  try {
    (void)r.Monta(titulo);
  } catch (const ECampoRegistro& e) {
    return e.what();
  }
  return "no error";
}

TEST(RegistroFixo, FillsEachKindToItsWidth) {
  const std::string linha = Preenchido().Monta("T1");
  ASSERT_EQ(linha.size(), 29u);
  EXPECT_EQ(linha[8], '\xC9');  // Windows-1252
  EXPECT_EQ(Cp1252ToUtf8(linha), "00042JOSÉ DAB XY S8980345  00");
  RegistroFixo r = Preenchido();
  r.Set("SEQUENCIA", "7").Set("NUMERO", "1");  // out of layout order
  EXPECT_EQ(Cp1252ToUtf8(r.Monta("T1")), "00001JOSÉ DAB XY S8980007  00");
  // Names held in one buffer, changed between calls, still find their own fields.
  std::string nome = "NUMERO";
  r.Set(nome, "2");
  nome = "CEP";
  r.Set(nome, "5");
  EXPECT_EQ(Cp1252ToUtf8(r.Monta("T1")), "00002JOSÉ DAB XY S5000007  00");
}

TEST(RegistroFixo, RefusesWhatDoesNotFitNamingTitleAndField) {
  struct Caso {
    const char* campo;
    const char* valor;
    const char* erro;
  };
  const Caso casos[] = {
      {"NUMERO", "123456",
       "Título 12345/01: Valor \"123456\" não cabe no campo NUMERO (5 posições)"},
      {"NUMERO", "12a", "Título 12345/01: Valor \"12a\" não cabe no campo NUMERO (5 posições)"},
      {"NUMERO", "-1", "Título 12345/01: Valor \"-1\" não cabe no campo NUMERO (5 posições)"},
      {"CODIGO", "ABCD", "Título 12345/01: Valor \"ABCD\" não cabe no campo CODIGO (3 posições)"},
      {"CEP", "89801", "Título 12345/01: Valor \"89801\" não cabe no campo CEP (4 posições)"},
      {"SEQUENCIA", "1x", "Título 12345/01: Valor \"1x\" não cabe no campo SEQUENCIA (3 posições)"},
      // Long values are looked at eight bytes at a time: the bytes beside the digits.
      {"SEQUENCIA", "12345678:0",
       "Título 12345/01: Valor \"12345678:0\" não cabe no campo SEQUENCIA (3 posições)"},
      {"SEQUENCIA", "1234/678901",
       "Título 12345/01: Valor \"1234/678901\" não cabe no campo SEQUENCIA (3 posições)"},
      {"SEQUENCIA", "00000000012345", "no error"},
      {"NOME", "€ ok", "no error"},
      {"NOME", "\xE2\x82\xAC\xF0\x9F\x98\x80",
       "Título 12345/01: campo NOME: Caractere \"\xF0\x9F\x98\x80\" não pode ser gravado em "
       "Windows-1252"},
  };
  for (const Caso& c : casos) {
    RegistroFixo r = Preenchido();
    r.Set(c.campo, c.valor);
    EXPECT_EQ(Erro(r, "12345/01"), c.erro) << c.campo << " " << c.valor;
  }
  RegistroFixo r = Preenchido();
  r.Set("NUMERO", "123456");
  EXPECT_EQ(Erro(r, ""), "Valor \"123456\" não cabe no campo NUMERO (5 posições)");
}

// Free text carries only what the code page prints: a line break, tab, NUL or ESC is a blank
// in place (the record keeps its width and its line), and a code holding one is refused.
TEST(RegistroFixo, ControlCharactersNeverReachTheRecord) {
  RegistroFixo r = Preenchido();
  r.Set("NOME", std::string("A\r\nB\tC\0D", 9)).Set("UF", "\x1b\x7f");
  const std::string linha = r.Monta("T1");
  EXPECT_EQ(linha, "00042A  B CAB XY  8980345  00");
  r.Set("CODIGO", "A\nB");
  EXPECT_EQ(Erro(r, "T1"), "Título T1: campo CODIGO com caractere de controle");
}

// The file's bytes: each record exactly its width, CR LF after each; anything else is refused
// before a byte is returned.
TEST(RegistroFixo, FileOfRecordsChecksEachRecord) {
  const std::vector<std::string> bons = {"ABC", "D E"};
  EXPECT_EQ(ArquivoRegistros(bons, 3), "ABC\r\nD E\r\n");
  const auto erro = [](std::vector<std::string> registros) -> std::string {
    try {
      (void)ArquivoRegistros(registros, 3);
    } catch (const ECampoRegistro& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(erro({"ABC", "ABCD"}), "Registro 2 com 4 posições; o leiaute tem 3. Nada foi gravado.");
  EXPECT_EQ(erro({"AB"}), "Registro 1 com 2 posições; o leiaute tem 3. Nada foi gravado.");
  EXPECT_EQ(erro({"A\nB"}), "Registro 1: caractere de controle na posição 2. Nada foi gravado.");
  // Bytes handed over whole: records of the first one's width, split at CR LF only.
  EXPECT_NO_THROW(VerificarArquivo("ABC\r\nDEF\r\n"));
  EXPECT_NO_THROW(VerificarArquivo("ABC\r\nDEF"));
  EXPECT_THROW(VerificarArquivo("ABCDEF\r\nAB\nCDE\r\n"), ECampoRegistro);
  EXPECT_THROW(VerificarArquivo("ABC\r\nABCD\r\n"), ECampoRegistro);
  EXPECT_THROW(VerificarArquivo("ABC\r\nABC\r"), ECampoRegistro);
  // Long records are looked at several bytes at a time: each control byte is found wherever it
  // stands, and the bytes of the code page above 0x7F are no controls.
  const std::string limpo = "A\x80\xFF\xC9 ~!0123456789ABCDEFGHIJKLMNOPQRS";
  EXPECT_NO_THROW(VerificarArquivo(limpo + "\r\n" + limpo + "\r\n"));
  for (const char controle : {'\0', '\t', '\x1F', '\x7F'}) {
    for (size_t posicao = 0; posicao < limpo.size(); ++posicao) {
      std::string registro = limpo;
      registro[posicao] = controle;
      try {
        VerificarArquivo(limpo + "\r\n" + registro + "\r\n");
        ADD_FAILURE() << int(controle) << " at " << posicao;
      } catch (const ECampoRegistro& e) {
        EXPECT_EQ(e.what(), "Registro 2: caractere de controle na posição " +
                                std::to_string(posicao + 1) + ". Nada foi gravado.");
      }
    }
  }
}

// Values of every length up to past two words are checked and copied by words that overlap
// at their ends: a byte out of place is caught wherever it stands, and the record keeps every
// byte of the value.
TEST(RegistroFixo, ValuesOfEveryLengthAreCheckedWholeAndCopiedWhole) {
  static constexpr CampoFixo kLargos[] = {
      Campo("NUMERO", 1, 20, T::Numero),
      Campo("CODIGO", 21, 20, T::Codigo),
      Campo("TEXTO", 41, 20, T::Texto),
  };
  static constexpr LayoutFixo kLargo{"LARGO", 60, kLargos};
  const std::string digitos = "12345678901234567890", letras = "ABCDEFGHIJKLMNOPQRST";
  for (size_t n = 1; n <= 20; ++n) {
    const std::string numero = digitos.substr(0, n), codigo = letras.substr(0, n);
    RegistroFixo r(kLargo);
    r.Set("NUMERO", numero).Set("CODIGO", codigo).Set("TEXTO", codigo);
    EXPECT_EQ(r.Monta("T"), std::string(20 - n, '0') + numero + codigo + std::string(20 - n, ' ') +
                                codigo + std::string(20 - n, ' '))
        << n;
    for (size_t p = 0; p < n; ++p) {
      for (const char fora : {'/', ':', 'A', ' '}) {
        std::string errado = numero;
        errado[p] = fora;
        r.Set("NUMERO", errado);
        EXPECT_EQ(Erro(r, "T"),
                  "Título T: Valor \"" + errado + "\" não cabe no campo NUMERO (20 posições)")
            << n << " " << p;
      }
      r.Set("NUMERO", numero);
      for (const char controle : {'\0', '\n', '\x1F', '\x7F'}) {
        std::string errado = codigo;
        errado[p] = controle;
        r.Set("CODIGO", errado).Set("TEXTO", errado);
        EXPECT_EQ(Erro(r, "T"), "Título T: campo CODIGO com caractere de controle") << n << p;
        r.Set("CODIGO", codigo);
        std::string branco = codigo;
        branco[p] = ' ';
        EXPECT_EQ(r.Monta("T").substr(40), branco + std::string(20 - n, ' ')) << n << " " << p;
      }
    }
  }
}

// A writer that gives every field of a record in one pass: each kind's writer lays a value
// exactly as SetIndice does, or declines it with nothing written, and SetIndice then keeps the
// refusal as always.
TEST(RegistroFixo, KindWritersLayValuesAsSetIndiceOrDeclineThem) {
  const auto resultado = [](const RegistroFixo& r) {
    try {
      return Cp1252ToUtf8(r.Monta("T1"));
    } catch (const ECampoRegistro& e) {
      return std::string(e.what());
    }
  };
  const struct {
    size_t indice;
    const char* valor;
    bool escrito;
  } casos[] = {
      {0, "42", true},
      {0, "", true},
      {0, "123456", false},
      {0, "4a", false},
      {1, "JOSE DA SILVA", true},
      {1, "JOSÉ", false},
      {1, "A\tB", false},
      {2, "AB", true},
      {2, "ABCD", false},
      {2, "A\nB", false},
      {4, "RSP", true},
      {5, "898", true},
      {5, "12345", false},
      {6, "12345", true},
      {6, "1x", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor);
    const CampoFixo& c = kCampos[caso.indice];
    RegistroFixo esperado = Preenchido();
    esperado.Set(c.nome, caso.valor);
    RegistroFixo r = Preenchido();
    r.Inicia();
    const RegistroFixo::Escritor escreve = RegistroFixo::EscritorDe(c.tipo);
    const std::string antes = r.Monta("T1");
    EXPECT_EQ(escreve(r.Bytes(caso.indice), static_cast<size_t>(c.largura), caso.valor),
              caso.escrito);
    if (!caso.escrito) {
      EXPECT_EQ(r.Monta("T1"), antes);
      r.SetIndice(caso.indice, caso.valor);
    }
    EXPECT_EQ(resultado(r), resultado(esperado));
  }
  // Inicia counts every field as given and forgets the refusals of the record before.
  RegistroFixo r(kTeste);
  r.SetIndice(0, "x");
  r.Inicia();
  for (size_t i : {0, 1, 2, 4, 5, 6}) {
    const CampoFixo& c = kCampos[i];
    const std::string valor = Cp1252ToUtf8(Preenchido().Monta("T1").substr(
        static_cast<size_t>(c.inicio - 1), static_cast<size_t>(c.largura)));
    EXPECT_TRUE(RegistroFixo::EscritorDe(c.tipo)(r.Bytes(i), static_cast<size_t>(c.largura),
                                                 i == 1 ? "JOSE D" : valor));
  }
  EXPECT_EQ(resultado(r), "00042JOSE DAB XY S8980345  00");
}

// Numbers read from bank files: digits only, never a sign, blanks or hexadecimal.
TEST(RegistroFixo, NumbersReadAreDigitsOnly) {
  EXPECT_EQ(LerDigitos("000123"), 123);
  EXPECT_EQ(LerDigitos("999999999999999999"), 999999999999999999);
  // Zero-filled past 18 positions, as banks echo a number to their field's width.
  EXPECT_EQ(LerDigitos("000000000000000000000001201"), 1201);
  EXPECT_EQ(LerDigitos("00000000000000000000"), 0);
  for (const char* texto :
       {"", " 12", "+12", "-12", "$7FFF", "0x7FFF", "1 2", "1234567890123456789",
        "01234567890123456789", "1234567:9", "123456/89", "12345678\xB9"}) {
    EXPECT_THROW(LerDigitos(texto), EConvertError) << texto;
  }
  const std::string registro = "0004200000";
  EXPECT_EQ(LerNumero(kTeste, registro, "NUMERO"), 42);
  try {
    (void)LerNumero(kTeste, "0x7FF", "NUMERO");
    ADD_FAILURE() << "hexadecimal";
  } catch (const ECampoRegistro& e) {
    EXPECT_STREQ(e.what(),
                 "Campo NUMERO do registro TESTE: '0x7FF' não é um número inteiro válido");
  }
}

TEST(RegistroFixo, MissingAndUnknownFieldsAreErrors) {
  RegistroFixo r(kTeste);
  r.Set("NUMERO", "1");
  EXPECT_EQ(Erro(r, "T"), "Título T: campo NOME do registro TESTE sem valor");
  EXPECT_THROW(r.Set("NAO_EXISTE", "1"), ECampoRegistro);
  EXPECT_THROW(r.Set("FIXO", "XY"), ECampoRegistro);  // a constant takes no value
  EXPECT_EQ(r.Campo("CEP").inicio, 19);
  EXPECT_EQ(r.Campo("CEP").largura, 4);
  // A record cleared for the next title keeps none of the values of the last one.
  RegistroFixo reusado = Preenchido();
  reusado.Limpa();
  reusado.Set("NUMERO", "7");
  EXPECT_EQ(Erro(reusado, "U"), "Título U: campo NOME do registro TESTE sem valor");
  reusado.Set("NOME", "ANA")
      .Set("CODIGO", "C")
      .Set("UF", "RJ")
      .Set("CEP", "1")
      .Set("SEQUENCIA", "9");
  EXPECT_EQ(reusado.Monta({}), "00007ANA   C  XYRJ1000009  00");
}

TEST(RegistroFixo, PartialLayoutsWriteBlanksAndReadBack) {
  static constexpr CampoFixo kLidos[] = {Entre(3, 4, "A", T::Numero), Entre(8, 10, "B", T::Texto)};
  static constexpr LayoutFixo kParcial{"PARCIAL", 12, kLidos, false};
  RegistroFixo r(kParcial);
  const std::string linha = r.Set("A", "7").Set("B", "Ção").Monta({});
  EXPECT_EQ(Cp1252ToUtf8(linha), "  07   Ção  ");
  EXPECT_EQ(LerCampo(kParcial, linha, "A"), "07");
  EXPECT_EQ(LerCampo(kParcial, linha, "B"), "Ção");
  EXPECT_EQ(LerCampo(kParcial, "  0", "A"), "0");  // a short record gives what there is
  EXPECT_EQ(LerCampo(kParcial, "  07", "B"), "");
  EXPECT_THROW((void)LerCampo(kParcial, linha, "C"), ECampoRegistro);
}

}  // namespace
}  // namespace kapro
