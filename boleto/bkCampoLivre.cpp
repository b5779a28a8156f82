#include "boleto/bkCampoLivre.h"

#include <cstring>
#include <stdexcept>

#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/encoding.h"

namespace kapro {
namespace {

using F = Fonte;

std::string Z(std::string_view s, int n) {
  return FormatarCampo(s, n, false, '0');
}

size_t Tamanho(std::string_view s) {
  return Utf8Length(s);
}

// `n` characters copied a word at a time, the last word overlapping, with no call.
[[gnu::always_inline]] inline void CopiarCurto(char* destino, const char* origem, size_t n) {
  const auto palavras = [&](auto palavra) {
    constexpr size_t k = sizeof palavra;
    for (size_t i = 0; i + k <= n; i += k) {
      std::memcpy(&palavra, origem + i, k);
      std::memcpy(destino + i, &palavra, k);
    }
    std::memcpy(&palavra, origem + n - k, k);
    std::memcpy(destino + n - k, &palavra, k);
  };
  if (n >= 8) {
    palavras(uint64_t{});
  } else if (n >= 4) {
    palavras(uint32_t{});
  } else if (n >= 2) {
    palavras(uint16_t{});
  } else if (n == 1) {
    *destino = *origem;
  }
}

// Zero-filled pieces joined on the stack: the texts the check-digit rules read.
class Juncao {
 public:
  Juncao& Z(std::string_view s, int n) {
    FormatarCampoEm(texto_ + tamanho_, s, n, false, '0');
    tamanho_ += static_cast<size_t>(n);
    return *this;
  }
  // A part already formatted to its width, as it is.
  Juncao& Pronta(std::string_view s) {
    CopiarCurto(texto_ + tamanho_, s.data(), s.size());
    tamanho_ += s.size();
    return *this;
  }
  std::string_view Texto() const { return {texto_, tamanho_}; }

 private:
  char texto_[64];
  size_t tamanho_ = 0;
};

const TbkContaBancaria& Conta(const TbkTitulo& t) {
  return t.Cedente.ContaBancaria;
}

// The year of today's date as two digits.
// The year of the title's issue (today's without one), so a reprint keeps its bar code.
std::string AnoEmissao(const TbkTitulo& t) {
  const TDateTime emissao = t.DataDocumento.Value != 0 ? t.DataDocumento : t.Relogio();
  return Z(std::to_string(DecodeDate(emissao).Year % 100), 2);
}

constexpr RegraDigito kP7 =
    RegraDigito{{2, 3, 4, 5, 6, 7}, 6, false, 11, false, true, {{{1, 'P'}, {0, '0'}}}}.Expandida();
constexpr RegraDigito kA11 =
    RegraDigito{{2, 3, 4, 5, 6, 7, 8, 9}, 8, false, 11, false, true, {{{0, '1'}, {1, '0'}}}}
        .Expandida();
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
// A one-character source written in place.
void Um(CampoLivre& c, Fonte f, char caractere) {
  char* p = c.Reservar(1);
  *p = caractere;
  c[f] = std::string_view(p, 1);
}
// DigitoModulo11(s, 9, false), through the engine's configurable routine.
std::string M11(std::string_view s) {
  return std::string(1, CalcularDigito(s, kModulo11));
}

// Puts the sources common to most banks.
void Base(CampoLivre& c, std::span<const Peca> layout, const TbkTitulo& t) {
  c.layout = layout;
  const auto& conta = Conta(t);
  c[F::AG] = conta.CodigoAgencia;
  c[F::CC] = conta.NumeroConta;
  c[F::CED] = t.Cedente.CodigoCedente;
  c[F::NN] = t.NossoNumero;
  c[F::CART] = t.Carteira;
}

// ---- 001
std::string Digito001(const TbkTitulo& t) {
  return M11(Juncao().Z(t.NossoNumero, Tamanho(t.Cedente.CodigoConvenio) == 7 ? 17 : 11).Texto());
}
constexpr Peca k001Conv7[] = {{F::Constante, 6, "000000"}, {F::NN, 17}, {F::CART, 2}};
constexpr Peca k001[] = {{F::NN, 11}, {F::AG, 4}, {F::CED, 8}, {F::CART, 2}};
void Campo001(const TbkTitulo& t, CampoLivre& c) {
  return Base(c,
              Tamanho(t.Cedente.CodigoConvenio) == 7 ? std::span<const Peca>(k001Conv7)
                                                     : std::span<const Peca>(k001),
              t);
}

// ---- 004
char Digito004(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, 7).Texto());
}
constexpr Peca k004[] = {{F::AG, 4},
                         {F::CC, 7},
                         {F::DC, 1},
                         {F::NN, 7},
                         {F::DV, 1},
                         {F::CART, 2},
                         {F::Constante, 3, "000"}};
void Campo004(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k004, t);
  c[F::DC] = Conta(t).DigitoConta;
  Um(c, F::DV, Digito004(t));
}

// ---- 021
// Weights 3..7, 2 from the right: the modulo-11 weights of the key once a digit follows it.
constexpr RegraDigito kChaveAsbace =
    RegraDigito{{3, 4, 5, 6, 7, 2}, 6, false, 11, false, false, {}}.Expandida();
// The key's two check digits written at `digitos`: its modulo-10 digit d1, raised while the
// modulo-11 remainder (weights 2..7) of the key followed by d1 is 1, then 11 - r (0 for r = 0).
void EscreverDigitosChaveAsbace(std::string_view chave, char* digitos) {
  unsigned d1 = static_cast<unsigned>(CalcularDigito(chave, kModulo10) - '0');
  const unsigned soma = detalhe::SomaPonderada(chave, kChaveAsbace);
  unsigned r = (soma + 2 * d1) % 11;
  while (r == 1) {
    d1 = (d1 + 1) % 10;
    r = (soma + 2 * d1) % 11;
  }
  digitos[0] = static_cast<char>('0' + d1);
  digitos[1] = static_cast<char>('0' + (r > 1 ? 11 - r : 0));
}
std::string Digito021(const TbkTitulo& t) {
  const std::string nn = Z(t.NossoNumero, 8);
  const std::string d1 = M11(nn);
  return d1 + DigitoModulo11(nn + d1, 10, false);
}
constexpr Peca k021[] = {{F::NN, 8}, {F::X1, 11}, {F::Constante, 4, "4021"}, {F::X2, 2}};
void Campo021(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k021, t);
  // The first 11 characters of the account joined to its digit.
  const std::string_view conta = Conta(t).NumeroConta, digito = Conta(t).DigitoConta;
  const size_t daConta = std::min<size_t>(conta.size(), 11);
  const size_t doDigito = std::min(digito.size(), 11 - daConta);
  char* x1 = c.Reservar(daConta + doDigito);
  CopiarCurto(x1, conta.data(), daConta);
  CopiarCurto(x1 + daConta, digito.data(), doDigito);
  c[F::X1] = std::string_view(x1, daConta + doDigito);
  Juncao chave;
  chave.Z(t.NossoNumero, 8).Z(c[F::X1], 11).Pronta("4021");
  char* x2 = c.Reservar(2);
  EscreverDigitosChaveAsbace(chave.Texto(), x2);
  c[F::X2] = std::string_view(x2, 2);
}

// ---- 033
bool NossoNumeroCurto(const TbkTitulo& t) {
  return Tamanho(t.NossoNumero) <= 7;
}
char Digito033(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, NossoNumeroCurto(t) ? 7 : 12).Texto());
}
constexpr Peca k033Curto[] = {
    {F::Constante, 1, "9"}, {F::CED, 7}, {F::Constante, 5, "00000"}, {F::NN, 7}, {F::DV, 1},
    {F::Constante, 1, "0"}, {F::CART, 3}};
constexpr Peca k033[] = {{F::Constante, 1, "9"}, {F::CED, 7}, {F::NN, 12}, {F::DV, 1},
                         {F::Constante, 1, "0"}, {F::CART, 3}};
void Campo033(const TbkTitulo& t, CampoLivre& c) {
  Base(c, NossoNumeroCurto(t) ? std::span<const Peca>(k033Curto) : std::span<const Peca>(k033), t);
  Um(c, F::DV, Digito033(t));
}

// ---- 094
std::string Digito094(const TbkTitulo& t) {
  return DigitoP7(Z(t.Carteira, 2) + Z(t.NossoNumero, 10));
}
constexpr Peca k094[] = {{F::CED, 12}, {F::NN, 10}, {F::CART, 2}, {F::Constante, 1, "3"}};
void Campo094(const TbkTitulo& t, CampoLivre& c) {
  return Base(c, k094, t);
}

// ---- 104
std::string Digito104(const TbkTitulo& t) {
  return M11(Juncao().Z(t.NossoNumero, 17).Texto());
}
constexpr Peca k104[] = {{F::X1, 7}, {F::X2, 17}, {F::X3, 1}};
void Campo104(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k104, t);
  // The beneficiary, the nosso número's digits 3-5, 1, 6-8, 2 and 9-17, and their digit.
  char* x = c.Reservar(7 + 17 + 1);
  if (t.Cedente.Cedente7posicoes) {
    FormatarCampoEm(x, t.Cedente.CodigoCedente, 7);
  } else {
    FormatarCampoEm(x, t.Cedente.CodigoCedente, 6);
    FormatarCampoEm(x + 6, t.Cedente.DigitoCodigoCedente, 1);
  }
  char n[17];
  FormatarCampoEm(n, t.NossoNumero, 17);
  char* x2 = x + 7;
  CopiarCurto(x2, n + 2, 3);
  x2[3] = n[0];
  CopiarCurto(x2 + 4, n + 5, 3);
  x2[7] = n[1];
  CopiarCurto(x2 + 8, n + 8, 9);
  x[24] = CalcularDigito(std::string_view(x, 24), kModulo11);
  c[F::X1] = std::string_view(x, 7);
  c[F::X2] = std::string_view(x2, 17);
  c[F::X3] = std::string_view(x + 24, 1);
}

// ---- 133, 274, 329, 457 (and the P7 digit of 237)
std::string DigitoP7Carteira(const TbkTitulo& t) {
  return DigitoP7(Z(t.Carteira, 2) + Z(t.NossoNumero, 11));
}
constexpr Peca kP7Conta[] = {
    {F::AG, 4}, {F::CART, 2}, {F::NN, 11}, {F::CC, 7}, {F::Constante, 1, "0"}};
void CampoP7Conta(const TbkTitulo& t, CampoLivre& c) {
  return Base(c, kP7Conta, t);
}

// ---- 212, 224, 246, 594, 604, 643, 707
char DigitoConvenio(const TbkTitulo& t) {
  return D10(Juncao().Z(Conta(t).CodigoAgencia, 4).Z(t.Carteira, 3).Z(t.NossoNumero, 10).Texto());
}
constexpr Peca kConvenio[] = {{F::AG, 4}, {F::CART, 3}, {F::CONV, 7}, {F::NN, 10}, {F::DV, 1}};
void CampoConvenio(const TbkTitulo& t, CampoLivre& c) {
  Base(c, kConvenio, t);
  c[F::CONV] = t.Cedente.CodigoConvenio;
  Um(c, F::DV, DigitoConvenio(t));
}

// ---- 237
const std::string& Correspondente(const TbkTitulo& t) {
  return Conta(t).BancoCorrespondente;
}
std::string Digito237(const TbkTitulo& t) {
  const std::string& bc = Correspondente(t);
  const std::string cart = Z(t.Carteira, 2);
  if (bc == "320") {
    return DigitoP7(cart + Z(Conta(t).CodigoAgenciaCorrespondente, 2) + Z(t.NossoNumero, 9));
  }
  if (bc == "422") {
    const std::string nn = Z(t.NossoNumero, 8);
    return DigitoP7(cart + AnoEmissao(t) + nn + DigitoModulo11Alternativo(nn));
  }
  return DigitoP7(cart + Z(t.NossoNumero, 11));
}
constexpr Peca k237Cedente[] = {
    {F::AG, 4}, {F::CART, 2}, {F::NN, 11}, {F::CED, 7}, {F::Constante, 1, "0"}};
constexpr Peca k237Safra[] = {{F::AG, 4}, {F::CART, 2},          {F::X1, 2}, {F::NN, 8}, {F::X2, 1},
                              {F::CC, 7}, {F::Constante, 1, "0"}};
void Campo237(const TbkTitulo& t, CampoLivre& c) {
  const std::string& bc = Correspondente(t);
  if (bc == "229" || bc == "707") return Base(c, k237Cedente, t);
  if (bc != "422") return Base(c, kP7Conta, t);
  Base(c, k237Safra, t);
  c[F::X1] = AnoEmissao(t);
  c[F::X2] = DigitoModulo11Alternativo(Z(t.NossoNumero, 8));
}

// ---- 275, 356
std::string DigitoReal(const TbkTitulo& t) {
  return M10(Juncao()
                 .Z(t.NossoNumero, 15)
                 .Z(Conta(t).CodigoAgencia, 4)
                 .Z(Conta(t).NumeroConta, 7)
                 .Texto());
}
constexpr Peca k275[] = {{F::AG, 4}, {F::CC, 7}, {F::DC, 1}, {F::NN, 13}};
void Campo275(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k275, t);
  c[F::DC] = Conta(t).DigitoConta;
}
constexpr Peca k356[] = {{F::AG, 4}, {F::CC, 7}, {F::X1, 1}, {F::NN, 13}};
void Campo356(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k356, t);
  Um(c, F::X1,
     D10(Juncao()
             .Z(t.NossoNumero, 13)
             .Z(Conta(t).CodigoAgencia, 4)
             .Z(Conta(t).NumeroConta, 7)
             .Texto()));
}

// ---- 341
char Digito341(const TbkTitulo& t) {
  return D10(Juncao()
                 .Z(Conta(t).CodigoAgencia, 4)
                 .Z(Conta(t).NumeroConta, 5)
                 .Z(t.Carteira, 3)
                 .Z(t.NossoNumero, 8)
                 .Texto());
}
constexpr Peca k341[] = {{F::CART, 3},
                         {F::NN, 8},
                         {F::DV, 1},
                         {F::AG, 4},
                         {F::CC, 5},
                         {F::X1, 1},
                         {F::Constante, 3, "000"}};
void Campo341(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k341, t);
  Um(c, F::DV, Digito341(t));
  Um(c, F::X1, D10(Juncao().Z(Conta(t).CodigoAgencia, 4).Z(Conta(t).NumeroConta, 5).Texto()));
}

// ---- 347
std::string Digito347(const TbkTitulo& t) {
  return M11(Z(t.Carteira, 2) + Z(t.NossoNumero, 6));
}
constexpr Peca k347[] = {{F::AG, 4}, {F::CED, 7}, {F::X1, 1}, {F::NN, 13}};
void Campo347(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k347, t);
  Um(c, F::X1,
     D10(Juncao()
             .Z(t.NossoNumero, 13)
             .Z(Conta(t).CodigoAgencia, 4)
             .Z(t.Cedente.CodigoCedente, 7)
             .Texto()));
}

// ---- 399
std::string Digito399(const TbkTitulo& t) {
  if (t.CobrancaRegistrada != 0) return DigitoModulo11(Z(t.NossoNumero, 10), 7, false);
  return M11(t.NossoNumero);
}
constexpr Peca k399Registrada[] = {
    {F::NN, 10}, {F::X1, 1}, {F::AG, 4}, Pronta(F::X2, 7), {F::Constante, 3, "001"}};
constexpr Peca k399[] = {{F::CED, 7}, {F::X1, 13}, {F::DJ, 4}, {F::Constante, 1, "2"}};
void Campo399(const TbkTitulo& t, CampoLivre& c) {
  if (t.CobrancaRegistrada == 0) {
    Base(c, k399, t);
    const std::u32string nn = Utf8ToU32(t.NossoNumero);  // characters, not bytes
    c[F::X1] = U32ToUtf8(std::u32string_view(nn).substr(0, nn.size() > 3 ? nn.size() - 3 : 0));
    c[F::DJ] = t.DataJuliana;
    return;
  }
  Base(c, k399Registrada, t);
  c[F::X1] = DigitoModulo11(Z(t.NossoNumero, 10), 7, false);
  const auto& conta = Conta(t);
  c[F::X2] = conta.BancoCorrespondente == "637" && Tamanho(conta.DigitoConta) == 1
                 ? Z(conta.NumeroConta, 6) + Z(conta.DigitoConta, 1)
                 : Z(conta.NumeroConta, 5) + Z(conta.DigitoConta, 2);
}

// ---- 409
std::string Digito409(const TbkTitulo& t) {
  return M11(Z(t.NossoNumero, 10));
}
constexpr Peca k409[] = {{F::Constante, 2, "04"},
                         {F::VENC, 6},
                         {F::AG, 4},
                         {F::DA, 1},
                         {F::NN, 10},
                         {F::DV, 1},
                         {F::X1, 1}};
void Campo409(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k409, t);
  // The due date as yymmdd, the nosso número's digit and the digit of "1", the number and it.
  char* x = c.Reservar(6 + 2);
  const DateParts d = DecodeDate(t.DataVencimento);
  const int partes[] = {d.Year % 100, d.Month, d.Day};
  for (size_t i = 0; i < 3; ++i) {
    x[2 * i] = static_cast<char>('0' + partes[i] / 10);
    x[2 * i + 1] = static_cast<char>('0' + partes[i] % 10);
  }
  Juncao digitos;
  digitos.Pronta("1").Z(t.NossoNumero, 10);
  x[6] = CalcularDigito(digitos.Texto().substr(1), kModulo11);
  x[7] = CalcularDigito(digitos.Pronta(std::string_view(x + 6, 1)).Texto(), kModulo11);
  c[F::VENC] = std::string_view(x, 6);
  c[F::DA] = Conta(t).DigitoAgencia;
  c[F::DV] = std::string_view(x + 6, 1);
  c[F::X1] = std::string_view(x + 7, 1);
}

// ---- 422
char Digito422(const TbkTitulo& t) {
  return CalcularDigito(Juncao().Z(t.NossoNumero, 8).Texto(), kA11);
}
constexpr Peca k422[] = {{F::Constante, 1, "7"}, {F::AG, 5}, {F::CC, 8},
                         {F::DCED, 1},           {F::NN, 8}, {F::DV, 1},
                         {F::Constante, 1, "2"}};
void Campo422(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k422, t);
  c[F::DCED] = t.Cedente.DigitoCodigoCedente;
  Um(c, F::DV, Digito422(t));
}

// ---- 453
char Digito453(const TbkTitulo& t) {
  const auto& conta = Conta(t);
  return CalcularDigito(Juncao()
                            .Z(conta.CodigoAgencia, 4)
                            .Z(conta.TipoContrato, 2)
                            .Z(conta.NumeroContrato, 7)
                            .Z(conta.DigitoContrato, 1)
                            .Z(t.NossoNumero, 7)
                            .Texto(),
                        kW1973);
}
constexpr Peca k453[] = {{F::Constante, 1, "0"},
                         {F::AG, 3},
                         {F::TC, 2},
                         {F::NC, 7},
                         {F::DCT, 1},
                         {F::NN, 7},
                         {F::DV, 1},
                         {F::Constante, 3, "000"}};
void Campo453(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k453, t);
  c[F::TC] = Conta(t).TipoContrato;
  c[F::NC] = Conta(t).NumeroContrato;
  c[F::DCT] = Conta(t).DigitoContrato;
  Um(c, F::DV, Digito453(t));
}

// ---- 479
char Digito479(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, 8).Texto());
}
constexpr Peca k479[] = {{F::CED, 9}, {F::NN, 14}, {F::DV, 1}, {F::Constante, 1, "8"}};
void Campo479(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k479, t);
  Um(c, F::DV, Digito479(t));
}

// ---- 653
std::string Digito653(const TbkTitulo& t) {
  return M10(Z(t.NossoNumero, 8));
}
constexpr Peca k653[] = {
    {F::Constante, 5, "30000"}, {F::NN, 8}, {F::EMP, 8}, {F::Constante, 4, "0000"}};
void Campo653(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k653, t);
  c[F::EMP] = t.Cedente.CodigoEmpresaBanco;
}

// ---- 745
char Digito745(const TbkTitulo& t) {
  return D11(Juncao().Z(t.NossoNumero, 11).Texto());
}
constexpr Peca k745[] = {
    {F::Constante, 1, "3"}, {F::CART, 3}, {F::CONV, 9}, {F::NN, 11}, {F::DV, 1}};
void Campo745(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k745, t);
  c[F::CONV] = Aparar(t.Cedente.CodigoConvenio);
  Um(c, F::DV, Digito745(t));
}

// ---- 748
// The beneficiary code, or the account when the code is zero, written at `cinco`.
void Beneficiario748(const TbkTitulo& t, char* cinco) {
  FormatarCampoEm(cinco, t.Cedente.CodigoCedente, 5);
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
constexpr Peca k748[] = {{F::X1, 1},
                         {F::CART, 1},
                         {F::X2, 9},
                         {F::AG, 4},
                         {F::PA, 2},
                         Pronta(F::X3, 5),
                         {F::Constante, 2, "10"},
                         {F::X4, 1}};
void Campo748(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k748, t);
  c[F::X1] = t.CobrancaRegistrada == 1 ? "1" : "3";
  char* x3 = c.Reservar(5);
  Beneficiario748(t, x3);
  c[F::X3] = std::string_view(x3, 5);
  // The nosso número followed by its digit: in place when it is short.
  const std::string_view nn = t.NossoNumero;
  const char digito = DigitoNossoNumero748(t, c[F::X3]);
  if (nn.size() < 32) {
    char* x2 = c.Reservar(nn.size() + 1);
    CopiarCurto(x2, nn.data(), nn.size());
    x2[nn.size()] = digito;
    c[F::X2] = std::string_view(x2, nn.size() + 1);
  } else {
    c[F::X2] = t.NossoNumero + digito;
  }
  c[F::PA] = Conta(t).PostoAgencia;
  c[F::X4] = M11(Juncao()
                     .Z(c[F::X1], 1)
                     .Z(t.Carteira, 1)
                     .Z(c[F::X2], 9)
                     .Z(Conta(t).CodigoAgencia, 4)
                     .Z(c[F::PA], 2)
                     .Pronta(c[F::X3])
                     .Z("10", 2)
                     .Texto());
}

// ---- 756
// DigitoSicoob of the branch, the beneficiary with its digit and the nosso número.
char Digito756(const TbkTitulo& t) {
  return CalcularDigito(Juncao()
                            .Z(Conta(t).CodigoAgencia, 4)
                            .Z(t.Cedente.CodigoCedente, 9)
                            .Z(t.Cedente.DigitoCodigoCedente, 1)
                            .Z(t.NossoNumero, 7)
                            .Texto(),
                        kS3197);
}
constexpr Peca k756[] = {{F::X1, 1},   {F::AG, 4}, {F::CART, 2}, {F::CED, 6},
                         {F::DCED, 1}, {F::NN, 7}, {F::DV, 1},   {F::PARC, 3, nullptr, true}};
void Campo756(const TbkTitulo& t, CampoLivre& c) {
  Base(c, k756, t);
  c[F::X1] = Z(t.Carteira, 1);
  c[F::CED] = ExtrairNumeroSignificativo(t.Cedente.CodigoCedente);
  c[F::DCED] = t.Cedente.DigitoCodigoCedente;
  Um(c, F::DV, Digito756(t));
  c[F::PARC] = t.Parcela;
}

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

void CampoLivre::Valor::operator=(std::string&& texto) {
  if (campo_.quantosGuardados_ == campo_.guardados_.size()) {
    throw std::logic_error("too many computed pieces in a free field");
  }
  std::string& guardado = campo_.guardados_[campo_.quantosGuardados_++];
  guardado = std::move(texto);
  campo_.valores[fonte_] = guardado;
}

char* CampoLivre::Reservar(size_t n) {
  if (n > sizeof espaco_ - reservado_)
    throw std::logic_error("too many computed pieces in a free field");
  char* p = espaco_ + reservado_;
  reservado_ += n;
  return p;
}

size_t MontarCampoLivreEm(char* destino, size_t capacidade, std::span<const Peca> layout,
                          const ValoresCampoLivre& valores) {
  size_t n = 0;
  for (const Peca& p : layout) {
    if (p.fonte != Fonte::Constante && !p.pronta) {
      if (n + p.largura > capacidade) throw std::logic_error("a free field wider than its place");
      ColocarCampo(destino + n, p.largura, valores[static_cast<size_t>(p.fonte)], p.esquerda, '0');
      n += p.largura;
      continue;
    }
    // A constant or a ready piece, copied as it is.
    const std::string_view valor = p.fonte == Fonte::Constante
                                       ? std::string_view(p.constante)
                                       : valores[static_cast<size_t>(p.fonte)];
    if (p.pronta && valor.size() != p.largura) {
      throw std::logic_error("a ready piece of another width");
    }
    if (n + valor.size() > capacidade) throw std::logic_error("a free field wider than its place");
    CopiarCurto(destino + n, valor.data(), valor.size());
    n += valor.size();
  }
  return n;
}

std::string MontarCampoLivre(std::span<const Peca> layout, const ValoresCampoLivre& valores) {
  char campo[kMaiorCampoLivre];
  return std::string(campo, MontarCampoLivreEm(campo, sizeof campo, layout, valores));
}

PecasCampoLivre DesmontarCampoLivre(std::span<const Peca> layout, std::string_view campo) {
  PecasCampoLivre valores;
  size_t pos = 0;
  for (const Peca& p : layout) {
    valores[static_cast<size_t>(p.fonte)] = std::string(campo.substr(pos, p.largura));
    pos += p.largura;
  }
  return valores;
}

std::span<const RegrasBoletoBanco> TabelaRegrasBoleto() {
  return kTabela;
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
std::string DigitoSicoob(std::string_view agencia, std::string_view cliente,
                         std::string_view nossoNumero) {
  std::string digitos(agencia);
  digitos.append(cliente).append(nossoNumero);
  return std::string(1, CalcularDigito(digitos, kS3197));
}

std::string DigitosChaveAsbace(std::string_view chave) {
  char digitos[2];
  EscreverDigitosChaveAsbace(chave, digitos);
  return std::string(digitos, 2);
}

}  // namespace kapro
