/*
 * Builds, for each bank, the free field of the bar code and the check digit of the nosso número
 * from a title's texts. kTabela pairs the two functions of a bank. A Campo function lays
 * fixed-width pieces into the caller's buffer through Escrita and returns the end of what it
 * wrote; a Digito function joins its pieces, often in a Juncao, and hands them to a digit rule.
 * The widths of every layout add up to 25, so a wider piece has to be balanced by a narrower one.
 * PrimeiraPecaQueNaoCabe runs the same Campo function with a thread-local check switched on, so
 * Escrita can report a title text that was cut.
 */
#include "boleto/bkCampoLivre.h"

#include <cstring>
#include <stdexcept>

#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/encoding.h"

namespace kapro {
namespace {

// Returns the piece as its own string, for rules that concatenate strings: Z("45", 4) gives
// "0045".
std::string Z(std::string_view s, int n) {
  return FormatarCampo(s, n, false, '0');
}

// Counts characters, not bytes, because layouts are chosen by text length: "ç" is two bytes but
// counts as one.
size_t Tamanho(std::string_view s) {
  return Utf8Length(s);
}

// `n` characters copied `k` at a time, the last copy overlapping the one before.
template <typename Palavra>
[[gnu::always_inline]] inline void CopiarPalavras(char* destino, const char* origem, size_t n) {
  // `n` must be at least `k`, since the last copy starts at n - k. With n = 11 and k = 8 the loop
  // copies bytes 0-7 and the last copy bytes 3-10; with n = 8 the last copy repeats the first.
  constexpr size_t k = sizeof(Palavra);
  Palavra palavra;
  for (size_t i = 0; i + k <= n; i += k) {
    std::memcpy(&palavra, origem + i, k);
    std::memcpy(destino + i, &palavra, k);
  }
  std::memcpy(&palavra, origem + n - k, k);
  std::memcpy(destino + n - k, &palavra, k);
}

// `n` characters copied a word at a time, with no call.
[[gnu::always_inline]] inline void CopiarCurto(char* destino, const char* origem, size_t n) {
  // Sizes are tried from the largest down, so the chosen word fits in `n`. With n = 0 no branch
  // runs and neither pointer is read.
  if (n >= 8) {
    CopiarPalavras<uint64_t>(destino, origem, n);
  } else if (n >= 4) {
    CopiarPalavras<uint32_t>(destino, origem, n);
  } else if (n >= 2) {
    CopiarPalavras<uint16_t>(destino, origem, n);
  } else if (n == 1) {
    *destino = *origem;
  }
}

// Whether a text holds ASCII digits only, a word at a time.
[[gnu::always_inline]] inline bool SoAlgarismos(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  if (n >= 8) {
    uint64_t oito;
    // Stops short of the final word, which is read at n - 8 after the loop: 8 characters need just
    // that read, 17 are read at 0, 8 and 9.
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&oito, p + i, 8);
      if (!AsciiDigits8(oito)) return false;
    }
    std::memcpy(&oito, p + n - 8, 8);
    return AsciiDigits8(oito);
  }
  // Four to seven characters fill one word with two overlapping halves: "12345" is tested as
  // "1234" and "2345".
  if (n >= 4) {
    uint32_t primeiros, ultimos;
    std::memcpy(&primeiros, p, 4);
    std::memcpy(&ultimos, p + n - 4, 4);
    return AsciiDigits8(primeiros | uint64_t{ultimos} << 32);
  }
  for (size_t i = 0; i < n; ++i) {
    // The unsigned cast wraps characters below '0' to large values, so one comparison rejects both
    // sides of the range.
    if (static_cast<unsigned char>(p[i] - '0') > 9) return false;
  }
  // An empty text counts as digits, and Colocar then writes a piece of zeros.
  return true;
}

// The check of PrimeiraPecaQueNaoCabe while it writes a free field on this thread.
struct Verificacao {
  const TbkTitulo& titulo;
  const char* inicio;  // the free field being written
  const char* fim;
  std::optional<PecaQueNaoCabe> achada;
};
// Null except while PrimeiraPecaQueNaoCabe runs, which is what Colocar tests. Being per thread, a
// check here does not see fields written by other threads.
thread_local Verificacao* verificacao = nullptr;

const TbkContaBancaria& Conta(const TbkTitulo& t) {
  return t.Cedente.ContaBancaria;
}

// Notes `s` when it is one of the title's own texts, written into the free field at `destino`,
// and its significant digits are more than `n`.
void Verificar(std::string_view s, size_t n, const char* destino) {
  Verificacao& v = *verificacao;
  // The first piece found is kept. The range test skips texts written elsewhere, such as the
  // digits joined in a Juncao, whose widths can differ from the field's.
  if (v.achada || destino < v.inicio || destino >= v.fim) return;
  // Compares address and length, not content, so an account that happens to equal the nosso número
  // is not mistaken for it. A text copied to another buffer first is no longer recognised.
  const auto mesmo = [s](const std::string& campo) {
    return s.data() == campo.data() && s.size() == campo.size();
  };
  const std::string_view nome = mesmo(v.titulo.NossoNumero)            ? "nosso número"
                                : mesmo(Conta(v.titulo).CodigoAgencia) ? "agência"
                                : mesmo(Conta(v.titulo).NumeroConta)   ? "conta"
                                                                       : "";
  if (nome.empty()) return;
  const std::string_view valor = Aparar(s);
  // Leading zeros may be cut without loss: "0012345678" fits a width of 8, "112345678" does not. A
  // text of zeros alone has no significant digit and fits.
  const size_t inicio = valor.find_first_not_of('0');
  if (inicio != std::string_view::npos && Utf8Length(valor.substr(inicio)) > n) {
    v.achada = PecaQueNaoCabe{nome, valor, n};
  }
}

// Pieces written one after another, each cut or filled to its width as FormatarCampo does (fill
// "0"). A text of digits, the usual piece, is copied in place at the width the bank names; any
// other goes through ColocarCampo.
class Escrita {
 public:
  // The class does not know where the buffer ends, so the caller must provide room for the sum of
  // the widths.
  explicit Escrita(char* inicio) : inicio_(inicio), fim_(inicio) {}

  // X(n): right-aligned, zero-filled on the left.
  [[gnu::always_inline]] Escrita& Z(std::string_view s, size_t n) {
    Colocar(s, n, false);
    return *this;
  }
  // X(n, left): left-aligned, zero-filled on the right.
  [[gnu::always_inline]] Escrita& Esquerda(std::string_view s, size_t n) {
    Colocar(s, n, true);
    return *this;
  }
  // A constant, or a part the bank built at its width, as it is.
  [[gnu::always_inline]] Escrita& Pronta(std::string_view s) {
    // Neither width nor content is checked here; a piece of the wrong length would shift
    // everything after it.
    CopiarCurto(fim_, s.data(), s.size());
    fim_ += s.size();
    return *this;
  }
  // A computed digit.
  Escrita& Um(char c) {
    *fim_++ = c;
    return *this;
  }
  std::string_view Texto() const { return {inicio_, static_cast<size_t>(fim_ - inicio_)}; }
  char* Fim() const { return fim_; }

 private:
  [[gnu::always_inline]] void Colocar(std::string_view s, size_t n, bool esquerda) {
    const size_t k = s.size();
    // The non-digit case comes first because its byte length says nothing about the final width:
    // ColocarCampo may trim or fold the text.
    if (!SoAlgarismos(s)) {
      if (verificacao != nullptr) [[unlikely]]
        Verificar(s, n, fim_);
      ColocarCampo(fim_, n, s, esquerda, '0');
    } else if (k <= n) {
      // Zeros are laid over the whole width, then the digits on top: "123" at width 7 gives
      // "0000123", or "1230000" when left-aligned.
      std::memset(fim_, '0', n);
      CopiarCurto(fim_ + (esquerda ? 0 : n - k), s.data(), k);
    } else {
      // Digits are lost in this branch, so the check belongs here and not in the one above.
      // Right-aligned, "123456789" at width 7 becomes "3456789".
      if (verificacao != nullptr) [[unlikely]]
        Verificar(s, n, fim_);
      // Too long: its first or last `n` digits.
      CopiarCurto(fim_, s.data() + (esquerda ? 0 : k - n), n);
    }
    // Moves by the nominal width whatever the text's length, which keeps the later pieces in their
    // positions.
    fim_ += n;
  }

  char* inicio_;
  char* fim_;
};

// Pieces joined on the stack: the texts the check-digit rules read.
class Juncao : public Escrita {
 public:
  // The cursor points into the object itself, so a copy would still write to the original. A
  // temporary Juncao() lives to the end of the full expression, long enough for the digit call
  // around it, but a view from Texto() must not be kept longer.
  Juncao() : Escrita(texto_) {}

 private:
  // The longest text joined at present has 26 digits (DigitoReal: 15 + 4 + 7).
  char texto_[64];
};

// The year of the title's issue (today's without one) as two digits, so a reprint keeps its bar
// code.
std::string AnoEmissao(const TbkTitulo& t) {
  const TDateTime emissao = t.DataDocumento.Value != 0 ? t.DataDocumento : t.Relogio();
  // Padded so that 2005 gives "05", not "5".
  return Z(std::to_string(DecodeDate(emissao).Year % 100), 2);
}

// This rule can answer the letter 'P', one reason why check digits are handled as characters and
// not as numbers.
constexpr RegraDigito kP7 =
    RegraDigito{{2, 3, 4, 5, 6, 7}, 6, false, 11, false, true, {{{1, 'P'}, {0, '0'}}}}.Expandida();
constexpr RegraDigito kA11 =
    RegraDigito{{2, 3, 4, 5, 6, 7, 8, 9}, 8, false, 11, false, true, {{{0, '1'}, {1, '0'}}}}
        .Expandida();
// The 21 weights match the 21 digits Digito453 joins (4 + 2 + 7 + 1 + 7); the two have to change
// together.
constexpr RegraDigito kW1973 = RegraDigito{
    {0, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3},
    21,
    true,
    10,
    false,
    true,
    {{{0, '0'}}}}.Expandida();
constexpr RegraDigito kS3197 =
    RegraDigito{{3, 1, 9, 7}, 4, true, 11, false, true, {{{0, '0'}, {1, '0'}}}}.Expandida();

std::string M10(std::string_view s) {
  return DigitoModulo10(s);
}
// D10 and D11 give a character for Um; M10 and M11 give the same digits as strings for the table's
// functions.
char D10(std::string_view s) {
  return CalcularDigito(s, kModulo10);
}
char D11(std::string_view s) {
  return CalcularDigito(s, kModulo11);
}
// A digit rule of the table as the one-character text it answers.
template <char (*kDigito)(const TbkTitulo&)>
std::string Texto(const TbkTitulo& t) {
  return std::string(1, kDigito(t));
}
// DigitoModulo11(s, 9, false), through the engine's configurable routine.
std::string M11(std::string_view s) {
  return std::string(1, CalcularDigito(s, kModulo11));
}

// ---- 001
std::string Digito001(const TbkTitulo& t) {
  // Must use the same agreement-length test as Campo001: 17 digits for a seven-character
  // agreement, 11 otherwise.
  return M11(Juncao().Z(t.NossoNumero, Tamanho(t.Cedente.CodigoConvenio) == 7 ? 17 : 11).Texto());
}
char* Campo001(const TbkTitulo& t, char* c) {
  if (Tamanho(t.Cedente.CodigoConvenio) == 7) {
    // With a seven-character agreement the nosso número takes the place of branch and beneficiary:
    // 6 + 17 + 2 positions against 11 + 4 + 8 + 2.
    return Escrita(c).Pronta("000000").Z(t.NossoNumero, 17).Z(t.Carteira, 2).Fim();
  }
  return Escrita(c)
      .Z(t.NossoNumero, 11)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(t.Cedente.CodigoCedente, 8)
      .Z(t.Carteira, 2)
      .Fim();
}

// ---- 004
char Digito004(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, 7).Texto());
}
char* Campo004(const TbkTitulo& t, char* c) {
  const auto& conta = Conta(t);
  return Escrita(c)
      .Z(conta.CodigoAgencia, 4)
      .Z(conta.NumeroConta, 7)
      .Z(conta.DigitoConta, 1)
      .Z(t.NossoNumero, 7)
      .Um(Digito004(t))
      .Z(t.Carteira, 2)
      .Pronta("000")
      .Fim();
}

// ---- 021
// Weights 3..7, 2 from the right: the modulo-11 weights of the key once a digit follows it.
constexpr RegraDigito kChaveAsbace =
    RegraDigito{{3, 4, 5, 6, 7, 2}, 6, false, 11, false, false, {}}.Expandida();
// The key's two check digits written at `digitos`: its modulo-10 digit d1, raised while the
// modulo-11 remainder (weights 2..7) of the key followed by d1 is 1, then 11 - r (0 for r = 0).
void EscreverDigitosChaveAsbace(std::string_view chave, char* digitos) {
  unsigned d1 = static_cast<unsigned>(CalcularDigito(chave, kModulo10) - '0');
  // The sum leaves d1 out and starts at weight 3, because d1 will stand at the right end with
  // weight 2. Adding 2 * d1 then gives the sum of the extended key without reading the key again.
  const unsigned soma = detalhe::SomaPonderada(chave, kChaveAsbace);
  unsigned r = (soma + 2 * d1) % 11;
  // A remainder of 1 would need 11 - 1 = 10, which is not one digit. One pass is enough: raising
  // d1 moves the remainder from 1 to 3, and the wrap from 9 to 0 moves it from 1 to 5.
  while (r == 1) {
    d1 = (d1 + 1) % 10;
    r = (soma + 2 * d1) % 11;
  }
  digitos[0] = static_cast<char>('0' + d1);
  // A remainder of 3 gives 8, and 0 gives 0; 1 cannot reach this line.
  digitos[1] = static_cast<char>('0' + (r > 1 ? 11 - r : 0));
}
std::string Digito021(const TbkTitulo& t) {
  const std::string nn = Z(t.NossoNumero, 8);
  const std::string d1 = M11(nn);
  // The second digit also covers the first, so the two cannot be computed in the other order.
  return d1 + DigitoModulo11(nn + d1, 10, false);
}
char* Campo021(const TbkTitulo& t, char* c) {
  // The key: the nosso número, the first 11 characters of the account joined to its digit, and
  // "4021"; then its two digits.
  const std::string_view conta = Conta(t).NumeroConta, digito = Conta(t).DigitoConta;
  // Account "12345" with digit "6" becomes "123456" and is filled to "00000123456". An account of
  // 11 characters or more leaves no room for its digit, and doDigito is then 0.
  const size_t daConta = std::min<size_t>(conta.size(), 11);
  const size_t doDigito = std::min(digito.size(), 11 - daConta);
  char contaEDigito[16];
  CopiarCurto(contaEDigito, conta.data(), daConta);
  CopiarCurto(contaEDigito + daConta, digito.data(), doDigito);
  Escrita chave(c);
  chave.Z(t.NossoNumero, 8)
      .Z(std::string_view(contaEDigito, daConta + doDigito), 11)
      .Pronta("4021");
  // The digits are written straight after the 23 characters of the key, past the cursor of
  // `chave`, hence the + 2 in the result.
  EscreverDigitosChaveAsbace(chave.Texto(), chave.Fim());
  return chave.Fim() + 2;
}

// ---- 033
bool NossoNumeroCurto(const TbkTitulo& t) {
  // Shared by Digito033 and Campo033, so the digit is computed at the width the field uses.
  return Tamanho(t.NossoNumero) <= 7;
}
char Digito033(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, NossoNumeroCurto(t) ? 7 : 12).Texto());
}
char* Campo033(const TbkTitulo& t, char* c) {
  Escrita e(c);
  e.Pronta("9").Z(t.Cedente.CodigoCedente, 7);
  // Both branches fill 12 positions, either five zeros and 7 digits or 12 digits, so the pieces
  // that follow do not move.
  if (NossoNumeroCurto(t)) {
    e.Pronta("00000").Z(t.NossoNumero, 7);
  } else {
    e.Z(t.NossoNumero, 12);
  }
  return e.Um(Digito033(t)).Pronta("0").Z(t.Carteira, 3).Fim();
}

// ---- 094
std::string Digito094(const TbkTitulo& t) {
  return DigitoP7(Z(t.Carteira, 2) + Z(t.NossoNumero, 10));
}
char* Campo094(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Z(t.Cedente.CodigoCedente, 12)
      .Z(t.NossoNumero, 10)
      .Z(t.Carteira, 2)
      .Pronta("3")
      .Fim();
}

// ---- 104
std::string Digito104(const TbkTitulo& t) {
  return M11(Juncao().Z(t.NossoNumero, 17).Texto());
}
char* Campo104(const TbkTitulo& t, char* c) {
  // The beneficiary, the nosso número's digits 3-5, 1, 6-8, 2 and 9-17, and their digit.
  Escrita e(c);
  // The beneficiary takes seven positions either way: a seven-digit code, or six digits and their
  // check digit.
  if (t.Cedente.Cedente7posicoes) {
    e.Z(t.Cedente.CodigoCedente, 7);
  } else {
    e.Z(t.Cedente.CodigoCedente, 6).Z(t.Cedente.DigitoCodigoCedente, 1);
  }
  char n[17];
  Escrita(n).Z(t.NossoNumero, 17);
  // The first two digits of the nosso número act as separators: "14000000012345678" is written as
  // "000", "1", "000", "4", "012345678".
  e.Pronta({n + 2, 3}).Um(n[0]).Pronta({n + 5, 3}).Um(n[1]).Pronta({n + 8, 9});
  // The argument is evaluated before Um writes, so the digit covers exactly the 24 characters
  // already in place.
  return e.Um(D11(e.Texto())).Fim();
}

// ---- 133, 274, 329, 457 (and the P7 digit of 237)
std::string DigitoP7Carteira(const TbkTitulo& t) {
  return DigitoP7(Z(t.Carteira, 2) + Z(t.NossoNumero, 11));
}
// AG(4) + CART(2) + NN(11) + the account or the beneficiary (7) + "0".
char* CampoP7(const TbkTitulo& t, char* c, std::string_view contaOuCedente) {
  // The account arrives as a view of the title's own text, which lets Verificar recognise it by
  // address.
  return Escrita(c)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(t.Carteira, 2)
      .Z(t.NossoNumero, 11)
      .Z(contaOuCedente, 7)
      .Pronta("0")
      .Fim();
}
char* CampoP7Conta(const TbkTitulo& t, char* c) {
  return CampoP7(t, c, Conta(t).NumeroConta);
}

// ---- 212, 224, 246, 594, 604, 643, 707
char DigitoConvenio(const TbkTitulo& t) {
  // The agreement is part of the free field but not of this digit.
  return D10(Juncao().Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 3).Z(t.NossoNumero, 10).Texto());
}
char* CampoConvenio(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(t.Carteira, 3)
      .Z(t.Cedente.CodigoConvenio, 7)
      .Z(t.NossoNumero, 10)
      .Um(DigitoConvenio(t))
      .Fim();
}

// ---- 237
const std::string& Correspondente(const TbkTitulo& t) {
  return Conta(t).BancoCorrespondente;
}
std::string Digito237(const TbkTitulo& t) {
  const std::string& bc = Correspondente(t);
  const std::string cart = Z(t.Carteira, 2);
  // For correspondent 320 the digit reads the correspondent's branch and nine digits, although
  // Campo237 lays out the field as for an ordinary account.
  if (bc == "320") {
    return DigitoP7(cart + Z(Conta(t).CodigoAgenciaCorrespondente, 2) + Z(t.NossoNumero, 9));
  }
  if (bc == "422") {
    const std::string nn = Z(t.NossoNumero, 8);
    return DigitoP7(cart + AnoEmissao(t) + nn + DigitoModulo11Alternativo(nn));
  }
  return DigitoP7(cart + Z(t.NossoNumero, 11));
}
char* Campo237(const TbkTitulo& t, char* c) {
  const std::string& bc = Correspondente(t);
  if (bc == "229" || bc == "707") return CampoP7(t, c, t.Cedente.CodigoCedente);
  if (bc != "422") return CampoP7Conta(t, c);
  // Through correspondent 422 the usual 11 positions of the nosso número hold the year (2), the
  // number (8) and its own digit (1), the same sequence Digito237 reads after the carteira.
  return Escrita(c)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(t.Carteira, 2)
      .Z(AnoEmissao(t), 2)
      .Z(t.NossoNumero, 8)
      .Z(DigitoModulo11Alternativo(Z(t.NossoNumero, 8)), 1)
      .Z(Conta(t).NumeroConta, 7)
      .Pronta("0")
      .Fim();
}

// ---- 275, 356
std::string DigitoReal(const TbkTitulo& t) {
  // Reads the nosso número at 15 digits, while Campo275 and Campo356 store 13; the digit itself is
  // not written into either field.
  return M10(Juncao()
                 .Z(t.NossoNumero, 15)
                 .Z(Conta(t).CodigoAgencia, 4)
                 .Z(Conta(t).NumeroConta, 7)
                 .Texto());
}
char* Campo275(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(Conta(t).NumeroConta, 7)
      .Z(Conta(t).DigitoConta, 1)
      .Z(t.NossoNumero, 13)
      .Fim();
}
// AG(4) + the account or the beneficiary (7) + M10(NN(13) + those two) + NN(13).
char* CampoM10NossoNumero(const TbkTitulo& t, char* c, std::string_view contaOuCedente) {
  // The digit reads the nosso número first, although the field stores it last.
  const char digito =
      D10(Juncao().Z(t.NossoNumero, 13).Z(Conta(t).CodigoAgencia, 4).Z(contaOuCedente, 7).Texto());
  return Escrita(c)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(contaOuCedente, 7)
      .Um(digito)
      .Z(t.NossoNumero, 13)
      .Fim();
}
char* Campo356(const TbkTitulo& t, char* c) {
  return CampoM10NossoNumero(t, c, Conta(t).NumeroConta);
}

// ---- 341
char Digito341(const TbkTitulo& t) {
  // The digit starts with branch and account, yet the field stores them after it, so it is
  // computed from the title and not from the text already written.
  return D10(Juncao()
                 .Z(Conta(t).CodigoAgencia, 4)
                 .Z(Conta(t).NumeroConta, 5)
                 .Z(t.Carteira, 3)
                 .Z(t.NossoNumero, 8)
                 .Texto());
}
char* Campo341(const TbkTitulo& t, char* c) {
  Escrita e(c);
  e.Z(t.Carteira, 3).Z(t.NossoNumero, 8).Um(Digito341(t));
  // The branch and account, then their own digit.
  Escrita agenciaConta(e.Fim());
  // A second Escrita starting at e.Fim() makes Texto() cover these nine digits alone. From here
  // the end of the field is the cursor of agenciaConta; that of `e` stays behind.
  agenciaConta.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 5);
  return agenciaConta.Um(D10(agenciaConta.Texto())).Pronta("000").Fim();
}

// ---- 347
std::string Digito347(const TbkTitulo& t) {
  return M11(Z(t.Carteira, 2) + Z(t.NossoNumero, 6));
}
char* Campo347(const TbkTitulo& t, char* c) {
  return CampoM10NossoNumero(t, c, t.Cedente.CodigoCedente);
}

// ---- 399
std::string Digito399(const TbkTitulo& t) {
  // Registered collection pads the number to 10 digits and passes 7 where M11 stands for 9; the
  // unregistered case reads the number unpadded.
  if (t.CobrancaRegistrada != 0) return DigitoModulo11(Z(t.NossoNumero, 10), 7, false);
  return M11(t.NossoNumero);
}
char* Campo399(const TbkTitulo& t, char* c) {
  if (t.CobrancaRegistrada == 0) {
    const std::u32string nn = Utf8ToU32(t.NossoNumero);  // characters, not bytes
    return Escrita(c)
        .Z(t.Cedente.CodigoCedente, 7)
        .Z(U32ToUtf8(std::u32string_view(nn).substr(0, nn.size() > 3 ? nn.size() - 3 : 0)), 13)
        .Z(t.DataJuliana, 4)
        .Pronta("2")
        .Fim();
  }
  const std::string digito = DigitoModulo11(Z(t.NossoNumero, 10), 7, false);
  // The account block is formatted once, as a whole: CC(6) + DC through correspondent 637 with
  // a one-character digit, otherwise CC(5) + DC(2).
  const auto& conta = Conta(t);
  const bool seis = conta.BancoCorrespondente == "637" && Tamanho(conta.DigitoConta) == 1;
  Escrita e(c);
  e.Z(t.NossoNumero, 10).Z(digito, 1).Z(conta.CodigoAgencia, 4);
  e.Z(conta.NumeroConta, seis ? 6 : 5).Z(conta.DigitoConta, seis ? 1 : 2);
  return e.Pronta("001").Fim();
}

// ---- 409
std::string Digito409(const TbkTitulo& t) {
  return M11(Z(t.NossoNumero, 10));
}
char* Campo409(const TbkTitulo& t, char* c) {
  Escrita e(c);
  e.Pronta("04");
  // The due date as yymmdd.
  const DateParts d = DecodeDate(t.DataVencimento);
  // 5 March 2024 gives "240305"; each part is below 100, so two digits are enough.
  for (const int parte : {d.Year % 100, d.Month, d.Day}) {
    e.Um(static_cast<char>('0' + parte / 10)).Um(static_cast<char>('0' + parte % 10));
  }
  e.Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).DigitoAgencia, 1);
  // The nosso número and its digit, then the digit of "1" followed by both.
  Juncao digitos;
  digitos.Pronta("1").Z(t.NossoNumero, 10);
  // substr(1) skips the leading "1", which counts for the second digit alone.
  const char dv = CalcularDigito(digitos.Texto().substr(1), kModulo11);
  e.Pronta(digitos.Texto().substr(1)).Um(dv);
  // `dv` joins `digitos` only now; added earlier, it would appear twice in the field and enter its
  // own calculation.
  return e.Um(CalcularDigito(digitos.Um(dv).Texto(), kModulo11)).Fim();
}

// ---- 422
char Digito422(const TbkTitulo& t) {
  return CalcularDigito(Juncao().Z(t.NossoNumero, 8).Texto(), kA11);
}
char* Campo422(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Pronta("7")
      .Z(Conta(t).CodigoAgencia, 5)
      .Z(Conta(t).NumeroConta, 8)
      .Z(t.Cedente.DigitoCodigoCedente, 1)
      .Z(t.NossoNumero, 8)
      .Um(Digito422(t))
      .Pronta("2")
      .Fim();
}

// ---- 453
char Digito453(const TbkTitulo& t) {
  const auto& conta = Conta(t);
  // The branch enters the digit at four digits but the field at three: "1234" is read whole here
  // and stored as "234".
  return CalcularDigito(Juncao()
                            .Z(conta.CodigoAgencia, 4)
                            .Z(conta.TipoContrato, 2)
                            .Z(conta.NumeroContrato, 7)
                            .Z(conta.DigitoContrato, 1)
                            .Z(t.NossoNumero, 7)
                            .Texto(),
                        kW1973);
}
char* Campo453(const TbkTitulo& t, char* c) {
  const auto& conta = Conta(t);
  return Escrita(c)
      .Pronta("0")
      .Z(conta.CodigoAgencia, 3)
      .Z(conta.TipoContrato, 2)
      .Z(conta.NumeroContrato, 7)
      .Z(conta.DigitoContrato, 1)
      .Z(t.NossoNumero, 7)
      .Um(Digito453(t))
      .Pronta("000")
      .Fim();
}

// ---- 479
char Digito479(const TbkTitulo& t) {
  // Covers the last eight digits of the number, although the field stores 14.
  return D11(Juncao().Z(t.NossoNumero, 8).Texto());
}
char* Campo479(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Z(t.Cedente.CodigoCedente, 9)
      .Z(t.NossoNumero, 14)
      .Um(Digito479(t))
      .Pronta("8")
      .Fim();
}

// ---- 653
std::string Digito653(const TbkTitulo& t) {
  // The digit accompanies the printed number; Campo653 does not store it.
  return M10(Z(t.NossoNumero, 8));
}
char* Campo653(const TbkTitulo& t, char* c) {
  return Escrita(c)
      .Pronta("30000")
      .Z(t.NossoNumero, 8)
      .Z(t.Cedente.CodigoEmpresaBanco, 8)
      .Pronta("0000")
      .Fim();
}

// ---- 745
char Digito745(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, 11).Texto());
}
char* Campo745(const TbkTitulo& t, char* c) {
  // The agreement is trimmed by the formatting itself.
  return Escrita(c)
      .Pronta("3")
      .Z(t.Carteira, 3)
      .Z(t.Cedente.CodigoConvenio, 9)
      .Z(t.NossoNumero, 11)
      .Um(Digito745(t))
      .Fim();
}

// ---- 748
// The beneficiary code, or the account when the code is zero, written at `cinco`.
void Beneficiario748(const TbkTitulo& t, char* cinco) {
  FormatarCampoEm(cinco, t.Cedente.CodigoCedente, 5);
  // The comparison comes after formatting, so an empty code, "0" and "00000" all lead to the
  // account.
  if (std::string_view(cinco, 5) == "00000") FormatarCampoEm(cinco, Conta(t).NumeroConta, 5);
}
char DigitoNossoNumero748(const TbkTitulo& t, std::string_view beneficiario) {
  return CalcularDigito(Juncao()
                            .Z(Conta(t).CodigoAgencia, 4)
                            .Z(Conta(t).PostoAgencia, 2)
                            .Pronta(beneficiario)
                            .Z(t.NossoNumero, 8)
                            .Texto(),
                        kModulo11);
}
std::string Digito748(const TbkTitulo& t) {
  char beneficiario[5];
  Beneficiario748(t, beneficiario);
  return std::string(1, DigitoNossoNumero748(t, std::string_view(beneficiario, 5)));
}
char* Campo748(const TbkTitulo& t, char* c) {
  char beneficiario[5];
  Beneficiario748(t, beneficiario);
  const std::string_view q(beneficiario, 5);
  // The nosso número followed by its digit, as one piece: in place when it is short.
  const std::string_view nn = t.NossoNumero;
  // The digit is needed before the piece can be built, as both share one nine-position place.
  const char digito = DigitoNossoNumero748(t, q);
  std::string longo;
  char curto[32];
  std::string_view nnDigito;
  // The strict comparison leaves one position of `curto` for the digit.
  if (nn.size() < sizeof curto) {
    CopiarCurto(curto, nn.data(), nn.size());
    curto[nn.size()] = digito;
    nnDigito = std::string_view(curto, nn.size() + 1);
  } else {
    // `longo` owns the joined text, because the view would otherwise point to a destroyed
    // temporary.
    nnDigito = longo = t.NossoNumero + digito;
  }
  Escrita k(c);
  // A value of CobrancaRegistrada other than 1 is written as "3". The nine-position piece keeps
  // its right end: "1234" with digit 9 gives "000012349".
  k.Pronta(t.CobrancaRegistrada == 1 ? "1" : "3")
      .Z(t.Carteira, 1)
      .Z(nnDigito, 9)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(Conta(t).PostoAgencia, 2)
      .Pronta(q)
      .Pronta("10");
  // The last digit covers the 24 characters before it, the digit of the nosso número included.
  return k.Um(D11(k.Texto())).Fim();
}

// ---- 756
// DigitoSicoob of the branch, the beneficiary with its digit and the nosso número.
char Digito756(const TbkTitulo& t) {
  // The beneficiary is read at nine digits here and stored at six in Campo756.
  return CalcularDigito(Juncao()
                            .Z(Conta(t).CodigoAgencia, 4)
                            .Z(t.Cedente.CodigoCedente, 9)
                            .Z(t.Cedente.DigitoCodigoCedente, 1)
                            .Z(t.NossoNumero, 7)
                            .Texto(),
                        kS3197);
}
char* Campo756(const TbkTitulo& t, char* c) {
  // The carteira is stored twice, at widths 1 and 2: "1" gives "1" and later "01". The instalment
  // is the one piece in these layouts that is aligned to the left.
  return Escrita(c)
      .Z(t.Carteira, 1)
      .Z(Conta(t).CodigoAgencia, 4)
      .Z(t.Carteira, 2)
      .Z(ExtrairNumeroSignificativo(t.Cedente.CodigoCedente), 6)
      .Z(t.Cedente.DigitoCodigoCedente, 1)
      .Z(t.NossoNumero, 7)
      .Um(Digito756(t))
      .Esquerda(t.Parcela, 3)
      .Fim();
}

// ObterRegistro looks rows up by code and keeps pointers to them, which the static storage of this
// table allows. Texto<> adapts the rules that answer a single character.
constexpr RegrasBoletoBanco kTabela[] = {
    {"001", Digito001, Campo001},
    {"004", Texto<Digito004>, Campo004},
    {"021", Digito021, Campo021},
    {"033", Texto<Digito033>, Campo033},
    {"094", Digito094, Campo094},
    {"104", Digito104, Campo104},
    {"133", DigitoP7Carteira, CampoP7Conta},
    {"212", Texto<DigitoConvenio>, CampoConvenio},
    {"224", Texto<DigitoConvenio>, CampoConvenio},
    {"237", Digito237, Campo237},
    {"246", Texto<DigitoConvenio>, CampoConvenio},
    {"274", DigitoP7Carteira, CampoP7Conta},
    {"275", DigitoReal, Campo275},
    {"329", DigitoP7Carteira, CampoP7Conta},
    {"341", Texto<Digito341>, Campo341},
    {"347", Digito347, Campo347},
    {"356", DigitoReal, Campo356},
    {"399", Digito399, Campo399},
    {"409", Digito409, Campo409},
    {"422", Texto<Digito422>, Campo422},
    {"453", Texto<Digito453>, Campo453},
    {"457", DigitoP7Carteira, CampoP7Conta},
    {"479", Texto<Digito479>, Campo479},
    {"594", Texto<DigitoConvenio>, CampoConvenio},
    {"604", Texto<DigitoConvenio>, CampoConvenio},
    {"643", Texto<DigitoConvenio>, CampoConvenio},
    {"653", Digito653, Campo653},
    {"707", Texto<DigitoConvenio>, CampoConvenio},
    {"745", Texto<Digito745>, Campo745},
    {"748", Digito748, Campo748},
    {"756", Texto<Digito756>, Campo756},
};

}  // namespace

std::span<const RegrasBoletoBanco> TabelaRegrasBoleto() {
  return kTabela;
}

std::optional<PecaQueNaoCabe> PrimeiraPecaQueNaoCabe(const TbkTitulo& t,
                                                     const RegrasBoletoBanco& regras) {
  char campo[kCampoLivre];
  // The bounds are those of the scratch field, so Verificar can tell its pieces from texts joined
  // elsewhere.
  Verificacao v{t, campo, campo + sizeof campo, std::nullopt};
  verificacao = &v;
  // The destructor clears the pointer even if the bank's function throws; otherwise later writes
  // on this thread would use a dead `v`. It runs after the result has been copied, while `v` still
  // exists.
  struct Fim {
    ~Fim() { verificacao = nullptr; }
  } fim;
  regras.campo(t, campo);
  return v.achada;
}

std::string DigitoP7(std::string_view digitos) {
  return std::string(1, CalcularDigito(digitos, kP7));
}
std::string DigitoModulo11Alternativo(std::string_view digitos) {
  return std::string(1, CalcularDigito(digitos, kA11));
}
std::string DigitoPesos1973(std::string_view digitos) {
  return std::string(1, CalcularDigito(digitos, kW1973));
}
// Joins the parts as given, without padding. To match Digito756 they need its widths: 4 for the
// branch, 10 for the beneficiary with its digit, and 7 for the nosso número.
std::string DigitoSicoob(std::string_view agencia, std::string_view cliente,
                         std::string_view nossoNumero) {
  std::string digitos(agencia);
  digitos.append(cliente).append(nossoNumero);
  return std::string(1, CalcularDigito(digitos, kS3197));
}

// Gives as text the two digits Campo021 writes in place; both go through the same routine and so
// agree for the same key.
std::string DigitosChaveAsbace(std::string_view chave) {
  char digitos[2];
  EscreverDigitosChaveAsbace(chave, digitos);
  return std::string(digitos, 2);
}

}  // namespace kapro
