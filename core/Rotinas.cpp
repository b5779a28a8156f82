/*
 * Turns text, numbers and dates into the forms that records and screens need: blanks trimmed,
 * fields padded by character count, accents folded, CPF and CNPJ numbers masked and checked,
 * amounts rounded or read from typed text. The padding functions share one fill calculation, the
 * maskers go through the zero-filling path, and both accent functions use one table class with
 * different tables. Nothing is kept between calls, since the two tables are constant. Failure
 * shows in several ways: the maskers throw, the checks and the typed-amount reader return false,
 * and ConverteValor gives back the caller's default.
 */
#include "core/Rotinas.h"

#include "core/acento.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

// The digits of S, or nullopt when S holds a character outside digits and `allowed`.
std::optional<std::string> Digits(std::string_view S, std::string_view allowed) {
  // An empty result differs from nullopt: text made only of allowed separators gives "", which the
  // validators accept, while one foreign character gives nullopt, which they refuse. Separators
  // may stand anywhere; their position is not checked.
  std::string digits;
  for (char c : S) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (allowed.find(c) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  return digits;
}

// Needs i below s.size() and a digit there, so callers check the length first.
int Digit(const std::string& s, size_t i) {
  return s[i] - '0';
}

// One character replaced by one ASCII character, so a translated text keeps its length in
// characters even when it loses bytes.
struct Troca {
  char32_t De;
  char Para;
};

// À-Ä, Ç, È-Ë, Ì-Ï, Ñ, Ò-Ö, Ù-Ü and their lower-case forms.
constexpr Troca kAcentos[] = {
    {U'À', 'A'}, {U'Á', 'A'}, {U'Â', 'A'}, {U'Ã', 'A'}, {U'Ä', 'A'}, {U'Ç', 'C'}, {U'È', 'E'},
    {U'É', 'E'}, {U'Ê', 'E'}, {U'Ë', 'E'}, {U'Ì', 'I'}, {U'Í', 'I'}, {U'Î', 'I'}, {U'Ï', 'I'},
    {U'Ñ', 'N'}, {U'Ò', 'O'}, {U'Ó', 'O'}, {U'Ô', 'O'}, {U'Õ', 'O'}, {U'Ö', 'O'}, {U'Ù', 'U'},
    {U'Ú', 'U'}, {U'Û', 'U'}, {U'Ü', 'U'}, {U'à', 'a'}, {U'á', 'a'}, {U'â', 'a'}, {U'ã', 'a'},
    {U'ä', 'a'}, {U'ç', 'c'}, {U'è', 'e'}, {U'é', 'e'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'ì', 'i'},
    {U'í', 'i'}, {U'î', 'i'}, {U'ï', 'i'}, {U'ñ', 'n'}, {U'ò', 'o'}, {U'ó', 'o'}, {U'ô', 'o'},
    {U'õ', 'o'}, {U'ö', 'o'}, {U'ù', 'u'}, {U'ú', 'u'}, {U'û', 'u'}, {U'ü', 'u'},
};

// The bank-file table. Ü, ü, ð and × are deliberately absent.
constexpr Troca kRemoveAcentos[] = {
    {U'"', ' '}, {U'\'', ' '}, {U'£', ' '}, {U'¤', ' '}, {U'©', ' '}, {U'¬', ' '}, {U'±', ' '},
    {U'¶', ' '}, {U'¼', ' '},  {U'½', ' '}, {U'¾', ' '}, {U'¿', ' '}, {U'Þ', ' '}, {U'÷', ' '},
    {U'þ', ' '}, {U'”', ' '},  {U'†', ' '}, {U'‡', ' '}, {U'¡', 'I'}, {U'Ì', 'I'}, {U'Í', 'I'},
    {U'Î', 'I'}, {U'Ï', 'I'},  {U'¢', 'c'}, {U'ç', 'c'}, {U'¥', 'y'}, {U'ý', 'y'}, {U'ÿ', 'y'},
    {U'¦', 'a'}, {U'ª', 'a'},  {U'à', 'a'}, {U'á', 'a'}, {U'â', 'a'}, {U'ã', 'a'}, {U'ä', 'a'},
    {U'å', 'a'}, {U'æ', 'a'},  {U'§', 'o'}, {U'°', 'o'}, {U'º', 'o'}, {U'ò', 'o'}, {U'ó', 'o'},
    {U'ô', 'o'}, {U'õ', 'o'},  {U'ö', 'o'}, {U'ø', 'o'}, {U'²', '2'}, {U'³', '3'}, {U'µ', 'u'},
    {U'ù', 'u'}, {U'ú', 'u'},  {U'û', 'u'}, {U'À', 'A'}, {U'Á', 'A'}, {U'Â', 'A'}, {U'Ã', 'A'},
    {U'Ä', 'A'}, {U'Å', 'A'},  {U'Æ', 'A'}, {U'Ç', 'C'}, {U'È', 'E'}, {U'É', 'E'}, {U'Ê', 'E'},
    {U'Ë', 'E'}, {U'Ð', 'D'},  {U'Ñ', 'N'}, {U'Ò', 'O'}, {U'Ó', 'O'}, {U'Ô', 'O'}, {U'Õ', 'O'},
    {U'Ö', 'O'}, {U'Ø', 'O'},  {U'Ù', 'U'}, {U'Ú', 'U'}, {U'Û', 'U'}, {U'Ý', 'Y'}, {U'Ÿ', 'Y'},
    {U'ß', 'b'}, {U'è', 'e'},  {U'é', 'e'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'ì', 'i'}, {U'í', 'i'},
    {U'î', 'i'}, {U'ï', 'i'},  {U'ñ', 'n'}, {U'Œ', 'R'}, {U'œ', 'S'}, {U'Š', 'S'}, {U'Ž', 'Z'},
    {U'ž', 'z'}, {U'ƒ', 'f'},
};

// A table indexed by the Latin-1 code points, with the few others searched.
template <size_t N>
class Tabela {
 public:
  // Entries below 256 go into the direct table, where 0 means "no replacement"; an entry such as
  // 'Š' is found only through the search. The array is held by reference and must outlive the
  // object.
  constexpr explicit Tabela(const Troca (&trocas)[N]) : trocas_(trocas) {
    for (const Troca& t : trocas)
      if (t.De < latin1_.size()) latin1_[t.De] = t.Para;
  }

  std::string Traduz(std::string_view texto) const {
    // ASCII text needs no decoding, but it still goes through the table because an entry may
    // itself be ASCII, as the quotes that RemoveAcentos blanks.
    if (IsAscii(texto)) {
      std::string ascii(texto);
      for (char& c : ascii)
        if (latin1_[static_cast<unsigned char>(c)]) c = latin1_[static_cast<unsigned char>(c)];
      return ascii;
    }
    return MapCodePoints(texto, [this](char32_t c) { return Traduz(c); });
  }

  char32_t Traduz(char32_t c) const {
    // A Latin-1 character without an entry returns here unchanged, so only code points from 256 up
    // pay for the search.
    if (c < latin1_.size()) return latin1_[c] ? static_cast<char32_t>(latin1_[c]) : c;
    for (const Troca& t : trocas_)
      if (t.De == c) return static_cast<char32_t>(t.Para);
    return c;
  }

 private:
  const Troca (&trocas_)[N];
  std::array<char, 256> latin1_{};
};

// Both tables are built from constants by a constexpr constructor, so they are ready before any
// dynamic initializer runs.
const Tabela kTabelaAcentos(kAcentos);
const Tabela kTabelaRemoveAcentos(kRemoveAcentos);

// The padding routines: (Tamanho - length of Texto) fill characters around the trimmed text.
std::string Preenchimento(std::string_view texto, int tamanho, char fill) {
  // Length is counted in characters, so "ção" is 3, not its 5 bytes. A text already too long gives
  // a negative difference and no fill: the padding functions never cut.
  const int falta = tamanho - static_cast<int>(Utf8Length(texto));
  return std::string(falta > 0 ? falta : 0, fill);
}

// The digits read as a number, written with at least `largura` digits.
std::string NumeroComZeros(std::string_view texto, int largura) {
  std::string digitos = SoNumeros(texto);
  const size_t primeiro = digitos.find_first_not_of('0');
  // Leading zeros go first so that a number already padded wider can fit: "000123" at width 5
  // gives "00123". All zeros leave an empty text, which is then filled back to the full width.
  digitos.erase(0, primeiro == std::string::npos ? digitos.size() : primeiro);
  return CompletaZeros(digitos, largura);
}

// Each "9" of the mask takes the next digit; digits beyond the mask are dropped.
std::string Mascara(std::string_view numero, int largura, std::string_view mascara) {
  // Without this check a text with no digits would be masked as a number of zeros. The mask must
  // not hold more "9"s than `largura`, or the loop below would read past the digits.
  if (SoNumeros(numero).empty()) throw NaoENumero("");
  const std::string digitos = NumeroComZeros(numero, largura);
  std::string out;
  size_t i = 0;
  for (char c : mascara) out += c == '9' ? digitos[i++] : c;
  return out;
}

}  // namespace

std::string SoNumeros(std::string_view Texto) {
  std::string out;
  for (char c : Texto)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string RetiraEspacosDireita(std::string_view Texto) {
  const size_t end = Texto.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : Texto.substr(0, end + 1));
}

std::string RetiraEspacosEsquerda(std::string_view Texto) {
  const size_t start = Texto.find_first_not_of(' ');
  return std::string(start == std::string_view::npos ? std::string_view() : Texto.substr(start));
}

std::string RetiraEspacos(std::string_view Texto) {
  // The inner call's temporary string lives until the whole expression ends, so the view passed to
  // the outer call stays valid.
  return RetiraEspacosEsquerda(RetiraEspacosDireita(Texto));
}

std::string ReplicaCaractere(char32_t Caractere, int Quantidade) {
  // The character is encoded once and its bytes repeated, so Quantidade counts characters,
  // whatever their width in UTF-8.
  return ReplicaTexto(U32ToUtf8(std::u32string_view(&Caractere, 1)), Quantidade);
}

std::string ReplicaTexto(std::string_view Texto, int Quantidade) {
  std::string out;
  // Must come before the reserve, where a negative count would convert to a huge size.
  if (Quantidade <= 0) return out;
  out.reserve(Texto.size() * Quantidade);
  for (int i = 0; i < Quantidade; ++i) out.append(Texto);
  return out;
}

std::string Espacos(int Quantidade) {
  return std::string(Quantidade > 0 ? Quantidade : 0, ' ');
}

std::string CompletaEsquerda(std::string_view Texto, int Tamanho) {
  return Preenchimento(Texto, Tamanho, ' ') + RetiraEspacos(Texto);
}

std::string CompletaDireita(std::string_view Texto, int Tamanho) {
  return RetiraEspacos(Texto) + Preenchimento(Texto, Tamanho, ' ');
}

// Blanks around Texto count in its length before they are trimmed: " 12" at 5 gives "0012".
std::string CompletaZeros(std::string_view Texto, int Tamanho) {
  return Preenchimento(Texto, Tamanho, '0') + RetiraEspacos(Texto);
}

std::string TrocaCaractere(std::string_view Texto, char32_t De, char32_t Para) {
  // Working on whole code points lets De and Para have different UTF-8 lengths.
  std::u32string s = Utf8ToU32(Texto);
  for (char32_t& c : s)
    if (c == De) c = Para;
  return U32ToUtf8(s);
}

std::string DeletaTexto(std::string_view Texto, int Posicao, int Quantidade) {
  std::u32string s = Utf8ToU32(Texto);
  // Posicao counts characters from 1; outside the text nothing is deleted. A Quantidade that
  // passes the end deletes up to it.
  if (Posicao < 1 || Posicao > static_cast<int>(s.size()) || Quantidade <= 0)
    return std::string(Texto);
  s.erase(Posicao - 1, Quantidade);
  return U32ToUtf8(s);
}

// Changes accented letters only: "Nº" stays as it is, whereas RemoveAcentos gives "No".
std::string SubstituiAcentos(std::string_view Texto) {
  return kTabelaAcentos.Traduz(Texto);
}

std::string RemoveAcentos(std::string_view Texto) {
  return kTabelaRemoveAcentos.Traduz(Texto);
}

// TextoNome applies this to each character after upper-casing it.
char32_t RemoveAcento(char32_t c) {
  return kTabelaRemoveAcentos.Traduz(c);
}

std::string CNPJSemMascara(std::string_view Texto) {
  // Unlike FormataCNPJ, a text without digits does not throw but gives 14 zeros.
  return NumeroComZeros(Texto, 14);
}

// Changes the argument and also returns it; when Mascara throws, the argument is left as it was.
std::string FormataCNPJ(std::string& CNPJ) {
  CNPJ = Mascara(CNPJ, 14, "99.999.999/9999-99");
  return CNPJ;
}

bool ValidaCNPJ(std::string_view S) {
  const std::optional<std::string> d = Digits(S, " -./");
  if (!d) return false;
  // A blank field counts as valid; callers that require a number must test for it themselves.
  if (d->empty()) return true;
  if (d->size() != 14) return false;
  static const int w1[] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  static const int w2[] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int s1 = 0, s2 = 0;
  for (size_t i = 0; i < 12; ++i) s1 += Digit(*d, i) * w1[i];
  for (size_t i = 0; i < 13; ++i) s2 += Digit(*d, i) * w2[i];
  // A remainder of 10 becomes check digit 0. For 11222333000181 the sums are 96 and 166, whose
  // remainders 8 and 1 match the last two digits.
  return Digit(*d, 12) == s1 % 11 % 10 && Digit(*d, 13) == s2 % 11 % 10;
}

bool ValidaCPF(std::string_view S) {
  const std::optional<std::string> d = Digits(S, " -.");
  if (!d) return false;
  if (d->empty()) return true;
  if (d->size() != 11) return false;
  int s1 = 0, s2 = 0;
  for (size_t i = 1; i <= 9; ++i) s1 += Digit(*d, i - 1) * static_cast<int>(i);
  const int first = s1 % 11 % 10;
  for (size_t i = 2; i <= 9; ++i) s2 += Digit(*d, i - 1) * static_cast<int>(i - 1);
  // The second sum skips the first digit and takes the computed check digit with weight 9. For
  // 11144477735 the sums are 234 and 225, giving 3 and 5.
  s2 += first * 9;
  return Digit(*d, 9) == first && Digit(*d, 10) == s2 % 11 % 10;
}

std::string FormataCPF(std::string& CPF) {
  // Zero-filled before masking: "12345" becomes "000.000.123-45".
  CPF = Mascara(CPF, 11, "999.999.999-99");
  return CPF;
}

std::string NomeMes(int Mes) {
  static constexpr const char* kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                           "Maio",     "Junho",     "Julho",    "Agosto",
                                           "Setembro", "Outubro",   "Novembro", "Dezembro"};
  // A month outside 1 to 12 gives an empty text.
  return Mes >= 1 && Mes <= 12 ? kMeses[Mes - 1] : "";
}

std::string MesPorExtenso(int Mes) {
  return NomeMes(Mes);
}

TDateTime PrimeiroDiaMes(TDateTime Data) {
  return StartOfTheMonth(Data);
}

void DecodificaDataHora(PartesDataHora& Partes, TDateTime Valor) {
  const DateParts d = DecodeDate(Valor);
  const TimeParts t = DecodeTime(Valor);
  Partes = {static_cast<uint16_t>(d.Year),       static_cast<uint16_t>(d.Month),
            static_cast<uint16_t>(d.Day),        static_cast<uint16_t>(t.Hour),
            static_cast<uint16_t>(t.Minute),     static_cast<uint16_t>(t.Second),
            static_cast<uint16_t>(t.MilliSecond)};
}

double Arredonda(int Casas, double Valor) {
  // With ties to even, 2.5 at 0 places gives 2 and 3.5 gives 4.
  const long double potencia = std::pow(10.0L, static_cast<long double>(Casas));
  // nearbyintl follows the default rounding mode: ties to even.
  return static_cast<double>(std::nearbyint(static_cast<long double>(Valor) * potencia) / potencia);
}

int64_t ArredondaInteiro(Currency Valor) {
  const int64_t scaled = Valor.Scaled();
  const int64_t inteiro = scaled / 10000;
  // The scaled value counts ten-thousandths. A positive half goes up, so 2.5 (25000) gives 3 where
  // Arredonda gives 2; a negative value just loses its fraction.
  return scaled >= 0 && scaled % 10000 >= 5000 ? inteiro + 1 : inteiro;
}

double ConverteValor(std::string_view Texto, double Padrao, const FormatSettings& fs) {
  // Points are dropped as thousands separators below, which only makes sense when the decimal
  // separator is a comma: "1.234,56" reads as 1234.56, and "1.50" as 150.
  if (fs.DecimalSeparator != ',') return Padrao;
  std::string semPontos;
  for (char c : Texto)
    if (c != '.') semPontos += c;
  return StrToFloatDef(semPontos, Padrao, fs);
}

// Valor is written only on success. Signs are refused, and so is a missing whole part, as in
// ",50".
bool ConverteValorDigitado(std::string_view Texto, double& Valor) {
  const auto digitos = [](std::string_view t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::string_view texto = Texto;
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  std::string_view inteira = texto, decimais;
  // A comma always starts the decimals. Without one, a single point does so only with at most two
  // characters after it: "1.50" is 1.5, but "1.500" is a group and gives 1500.
  if (const size_t virgula = texto.find(','); virgula != std::string_view::npos) {
    inteira = texto.substr(0, virgula);
    decimais = texto.substr(virgula + 1);
    if (!digitos(decimais)) return false;
  } else if (const size_t ponto = texto.find('.');
             ponto != std::string_view::npos && texto.size() - ponto <= 3 &&
             texto.find('.', ponto + 1) == std::string_view::npos) {
    inteira = texto.substr(0, ponto);
    decimais = texto.substr(ponto + 1);
    if (!digitos(decimais)) return false;
  }
  // The whole part: plain digits, or groups of three after the first, joined by ".".
  std::string numero;
  const size_t primeiro = inteira.find('.');
  if (primeiro == std::string_view::npos) {
    if (!digitos(inteira)) return false;
    numero = inteira;
  } else {
    if (primeiro == 0 || primeiro > 3 || !digitos(inteira.substr(0, primeiro))) return false;
    numero = inteira.substr(0, primeiro);
    // Each step covers a point and its three digits, so "1.234.56" fails at the short last group.
    for (size_t p = primeiro; p < inteira.size(); p += 4) {
      const std::string_view grupo = inteira.substr(p + 1, 3);
      if (inteira[p] != '.' || grupo.size() != 3 || !digitos(grupo)) return false;
      numero += grupo;
    }
  }
  if (!decimais.empty()) numero.append(".").append(decimais);
  // from_chars ignores the locale and expects a point, hence the number rebuilt with one.
  const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), Valor);
  return erro == std::errc() && fim == numero.data() + numero.size();
}

}  // namespace kapro
