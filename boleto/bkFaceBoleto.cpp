// Per-bank texts of the boxes "Agência / Código Beneficiário", "Nosso Número", "Carteira",
// "Espécie Doc." and "Uso do Banco".
#include <array>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"

namespace kapro {
namespace {

using T = TbkTextosBoleto;

// Right-aligned with zeros in front: "12" at width 4 becomes "0012".
std::string Z(std::string_view s, int n) {
  return FormatarCampo(s, n, false, '0');
}
// Right-aligned like Z, but filled with blanks.
std::string B(std::string_view s, int n) {
  return FormatarCampo(s, n, false, ' ');
}
// Left-aligned, with the blanks after the text.
std::string EB(std::string_view s, int n) {
  return FormatarCampo(s, n, true, ' ');
}

// The account, beneficiary and title fields the boxes read.
struct Campos {
  // Both members are references into the title, so a Campos must not outlive it; each Face
  // function builds one for the length of its own call.
  const TbkTitulo& t;
  const TbkContaBancaria& conta;
  explicit Campos(const TbkTitulo& titulo) : t(titulo), conta(titulo.Cedente.ContaBancaria) {}
  std::string AG(int n) const { return Z(conta.CodigoAgencia, n); }
  // Returned as stored. An empty digit leaves the caller's hyphen with nothing after it, which is
  // why some boxes wrap this in Z with width 1 to print a 0 instead.
  const std::string& DA() const { return conta.DigitoAgencia; }
  std::string CC(int n) const { return Z(conta.NumeroConta, n); }
  const std::string& DC() const { return conta.DigitoConta; }
  std::string CED(int n) const { return Z(t.Cedente.CodigoCedente, n); }
  const std::string& DCED() const { return t.Cedente.DigitoCodigoCedente; }
  // CED zero-filled to 7, or whole when longer.
  std::string CEDw() const {
    // The width grows with the code: five characters ask for 7, nine ask for 9.
    const size_t n = t.Cedente.CodigoCedente.size();
    return CED(n > 7 ? static_cast<int>(n) : 7);
  }
  std::string NN(int n) const { return Z(t.NossoNumero, n); }
  std::string NNparte(size_t a, size_t b, int n) const {  // NN[a..b], 1-based
    const std::string& nn = t.NossoNumero;
    // A start past the end gives n zeros instead of a substr exception. With "123", the part 3 to
    // 8 at width 6 is "3" and prints as "000003".
    return Z(a <= nn.size() ? nn.substr(a - 1, b - a + 1) : std::string(), n);
  }
  std::string CART(int n) const { return Z(t.Carteira, n); }
  std::string DV() const { return t.DigitoNossoNumero(); }
  std::string UsoAparado() const { return std::string(Aparar(conta.UsoBanco)); }
  // USO(7) when USO is filled, else the caller's text.
  void Uso7(T& x) const {
    // With no text in the account the box is not written, so what x already held survives.
    if (!Aparar(conta.UsoBanco).empty()) x.UsoBanco = Z(conta.UsoBanco, 7);
  }
};

void Face001(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CED(8) + "-" + c.DCED();
  // A seven-character agreement code calls for the 17-position number; other lengths use 11.
  x.NossoNumero = c.NN(t.Cedente.CodigoConvenio.size() == 7 ? 17 : 11);
  // The check digit is an account option here, whereas most other banks' boxes append it
  // unconditionally.
  if (c.conta.ImprimirDigitoBoleto == 1) x.NossoNumero += "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face004(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CED(7) + "-" + c.DCED();
  x.NossoNumero = c.NN(7) + "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face021(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(11) + "-" + c.DCED();
  x.NossoNumero = c.NN(8) + "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face033(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Two widths only: a code of up to seven characters is filled to 7, and one of eight goes
  // straight to 9.
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(t.Cedente.CodigoCedente.size() <= 7 ? 7 : 9);
  // The same kind of switch: a number of up to seven characters prints at 7, a longer one at 12.
  x.NossoNumero = c.NN(t.NossoNumero.size() <= 7 ? 7 : 12) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face094(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CEDw() + "-" + c.DCED();
  // Only the first ten characters of the number are shown; the rest of a longer one is dropped.
  x.NossoNumero = c.NNparte(1, 10, 10) + "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  c.Uso7(x);
}

// A kind without an abbreviation here gives an empty box instead of an error. Both "Indicacao"
// kinds have their own text, unlike in Especie347.
std::string Especie104(TEspecieDocumento e) {
  switch (e) {
    case edApoliceSeguro:
      return "AP";
    case edCheque:
      return "CH";
    case edDuplicataMercantil:
      return "DM";
    case edDuplicataMercantialIndicacao:
      return "DMI";
    case edDuplicataRural:
      return "DR";
    case edDuplicataServico:
      return "DS";
    case edDuplicataServicoIndicacao:
      return "DSI";
    case edFatura:
      return "FAT";
    case edLetraCambio:
      return "LC";
    case edMensalidadeEscolar:
      return "ME";
    case edNotaCreditoComercial:
      return "NCC";
    case edNotaCreditoExportacao:
      return "NCE";
    case edNotaCreditoIndustrial:
      return "NCI";
    case edNotaCreditoRural:
      return "NCR";
    case edNotaDebito:
      return "ND";
    case edNotaPromissoria:
      return "NP";
    case edNotaPromissoriaRural:
      return "NPR";
    case edNotaSeguro:
      return "NS";
    case edParcelaConsorcio:
      return "PC";
    case edRecibo:
      return "RC";
    case edTriplicataMercantil:
      return "TM";
    case edTriplicataServico:
      return "TS";
    default:
      return "";
  }
}

void Face104(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The beneficiary code's width follows the Cedente7posicoes flag, not the length of the code as
  // in Face033.
  x.AgenciaCodigoCedente =
      c.AG(4) + "/" + c.CED(t.Cedente.Cedente7posicoes ? 7 : 6) + "-" + c.DCED();
  x.NossoNumero = c.NN(17) + "-" + c.DV();
  x.Carteira = EB(t.Carteira, 2);
  x.EspecieDocumento = Especie104(t.EspecieDocumento);
  x.UsoBanco = c.UsoAparado();
}

// 133, 274, 457
void FaceP7(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CEDw() + "-" + c.DCED();
  x.NossoNumero = c.CART(2) + "/" + c.NN(11) + "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.conta.UsoBanco;
}

// 212, 246
void FaceOriginal(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(5) + "/" + c.CED(8) + c.DCED();
  x.NossoNumero = c.AG(4) + Z(c.DA(), 1) + "/" + c.CART(3) + "/" + c.NN(10) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

// Differs from FaceOriginal in that the agency digit is left out of NossoNumero and the
// beneficiary code is 9 wide.
void Face224(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(9) + c.DCED();
  x.NossoNumero = c.AG(4) + "/" + c.CART(3) + "/" + c.NN(10) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.conta.UsoBanco;
}

void Face237(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The correspondent bank selects one of three formats. An empty value uses the first only when
  // NossoNumeroRegraPadrao is 1; otherwise it falls into the second, together with every
  // correspondent other than "422".
  const std::string& bc = c.conta.BancoCorrespondente;
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CEDw() + "-" + c.DCED();
  x.EspecieDocumento = "DM";
  if (bc.empty() && c.conta.NossoNumeroRegraPadrao == 1) {
    x.NossoNumero = c.CART(3) + "/" + c.NNparte(1, 4, 4) + "/" + c.NN(7) + "-" + c.DV();
    x.Carteira = c.CART(3);
    c.Uso7(x);
  } else if (bc != "422") {
    x.NossoNumero = c.CART(2) + "/" + c.NN(11) + "-" + c.DV();
    x.Carteira = c.CART(2);
    x.UsoBanco = c.conta.UsoBanco;
  } else {
    // The year comes from the title's Relogio, not from one of its dates, so the box depends on
    // when it is produced. Z restores the zero lost by the remainder: 2005 gives 5, then "05".
    const std::string ano = Z(std::to_string(DecodeDate(t.Relogio()).Year % 100), 2);
    // Two check digits are printed: the alternative modulo 11 is taken over the number as stored,
    // without zero filling, and the title's own digit follows the hyphen.
    x.NossoNumero =
        c.CART(2) + "/" + ano + c.NN(8) + DigitoModulo11Alternativo(t.NossoNumero) + "-" + c.DV();
    x.Carteira = c.CART(2);
    x.UsoBanco = c.UsoAparado();
    // The default applies only when the account supplies no text, so it has to come after the
    // assignment above.
    if (x.UsoBanco.empty()) x.UsoBanco = "CIP130";
  }
}

void Face275(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Identifies the beneficiary by account number and digit; the beneficiary code is not read.
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CC(7) + "-" + c.DC();
  x.NossoNumero = c.NN(15) + "-" + c.DV();
  x.Carteira = c.CART(1);
  // Clears a text x may already hold, so the box prints empty for this bank.
  x.EspecieDocumento.clear();
  x.UsoBanco = c.UsoAparado();
}

// 329, 594
void FaceQi(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CEDw() + "-" + c.DCED();
  x.NossoNumero = c.NNparte(1, 11, 11) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  c.Uso7(x);
}

void Face341(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(5) + "-" + c.DCED();
  x.NossoNumero = c.CART(3) + "/" + c.NN(8) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

// Numeric codes in place of abbreviations. A kind and its "Indicacao" variant share one code, and
// a kind not listed gives an empty box.
std::string Especie347(TEspecieDocumento e) {
  switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
      return "01";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
      return "08";
    case edNotaSeguro:
      return "03";
    case edRecibo:
      return "05";
    default:
      return "";
  }
}

void Face347(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The last digit is computed over number, agency and beneficiary code at widths 13, 4 and 7, the
  // same widths as printed. Changing a width in one place only would make the digit disagree with
  // the boxes.
  x.AgenciaCodigoCedente =
      c.AG(4) + "." + c.CED(7) + "." + DigitoModulo10(c.NN(13) + c.AG(4) + c.CED(7));
  // Printed without a check digit of its own; the digit in the box above already covers the
  // number.
  x.NossoNumero = c.NN(13);
  x.Carteira = EB(t.Carteira, 2);
  x.EspecieDocumento = Especie347(t.EspecieDocumento);
  x.UsoBanco = c.UsoAparado();
}

void Face356(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Same scheme as Face347, with the account number in place of the beneficiary code: the digit
  // covers 7 + 4 + 7 characters, and the number is again printed without its own.
  x.AgenciaCodigoCedente =
      c.AG(4) + "/" + c.CC(7) + "-" + DigitoModulo10(c.NN(7) + c.AG(4) + c.CC(7));
  x.NossoNumero = c.NN(7);
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face399(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.EspecieDocumento.clear();
  // For a title without registered collection only the document kind is cleared; the remaining
  // boxes keep what x held on entry.
  if (t.CobrancaRegistrada != 1) return;
  // Correspondent "637" with a one-character account digit prints six digits and that digit;
  // otherwise five digits and a two-character one. Account 12345 with digit 6 gives "012345-6" or
  // "12345-06".
  x.AgenciaCodigoCedente = c.conta.BancoCorrespondente == "637" && c.DC().size() == 1
                               ? c.AG(4) + "/" + c.CC(6) + "-" + c.DC()
                               : c.AG(4) + "/" + c.CC(5) + "-" + Z(c.DC(), 2);
  x.NossoNumero = c.NN(10) + "-" + c.DV();
  x.UsoBanco = c.UsoAparado();
}

void Face409(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The agency is filled with blanks here, not zeros, while empty check digits become 0.
  x.AgenciaCodigoCedente =
      B(c.conta.CodigoAgencia, 4) + "-" + Z(c.DA(), 1) + "/" + c.CED(6) + "-" + Z(c.DCED(), 1);
  // Kept because it is used twice: printed after the number, then included with the leading "1" in
  // the input of the final modulo-11 digit.
  const std::string dv = c.DV();
  x.NossoNumero = "1/" + c.NN(10) + dv + "/" + DigitoModulo11("1" + c.NN(10) + dv);
  x.Carteira = EB(t.Carteira, 3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face422(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Z turns an empty beneficiary digit into 0, so the hyphen is followed by a character.
  x.AgenciaCodigoCedente = c.AG(5) + "/" + c.CED(8) + "-" + Z(c.DCED(), 1);
  x.NossoNumero = c.NN(8) + "-" + c.DV();
  x.Carteira = c.CART(2);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face453(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + " " + Z(c.conta.TipoConta, 2) + "." + c.CC(7) + "-" + c.DC();
  x.NossoNumero = c.NN(7) + "-" + c.DV();
  // A fixed text; the title's own Carteira is not read.
  x.Carteira = "CV";
  x.EspecieDocumento = "DM";
  // Filled even when the account has no text, giving ten zeros, whereas Uso7 would leave the box
  // alone.
  x.UsoBanco = Z(c.conta.UsoBanco, 10);
}

void Face479(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Both codes are printed exactly as stored, with no padding, so their widths vary with the data.
  x.AgenciaCodigoCedente = c.conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
  x.NossoNumero = B(t.NossoNumero, 14) + "-" + c.DV();
  x.Carteira = EB(t.Carteira, 3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face604(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // Agency and beneficiary digits follow their numbers without hyphens; Z keeps a missing one as 0
  // so the groups do not shrink.
  x.AgenciaCodigoCedente = c.AG(4) + Z(c.DA(), 1) + "/" + c.CED(8) + Z(c.DCED(), 1);
  x.NossoNumero = c.AG(4) + Z(c.DA(), 1) + "/" + c.CART(3) + "/" + c.NN(10) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face643(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(7);
  // The check digit follows the number directly; a hyphen here would depart from this bank's
  // format, unlike Face224, which has one.
  x.NossoNumero = c.AG(4) + "/" + c.CART(3) + "/" + c.NN(10) + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.conta.UsoBanco;
}

void Face653(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "/" + c.CED(9) + "-" + c.DCED();
  // No check digit is appended for this bank.
  x.NossoNumero = c.NN(8);
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

void Face707(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "-" + c.DA() + "/" + c.CED(7) + "-" + c.DCED();
  // The agency digit is used as stored, so an empty one shortens this group, where Face604 would
  // print 0.
  x.NossoNumero = c.AG(4) + c.DA() + "/" + c.CART(3) + "/" + c.NN(10) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.conta.UsoBanco;
}

void Face745(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The agreement code fills the beneficiary half of this box, not CodigoCedente.
  x.AgenciaCodigoCedente = c.AG(4) + "/" + Z(Aparar(t.Cedente.CodigoConvenio), 9);
  x.NossoNumero = c.NN(10) + "-" + c.DV();
  // Only these two kinds write the box; for others x.EspecieDocumento keeps its earlier value, as
  // x.Carteira does for every title.
  if (t.EspecieDocumento == edDuplicataMercantil) x.EspecieDocumento = "DM";
  if (t.EspecieDocumento == edDuplicataMercantialIndicacao) x.EspecieDocumento = "DMI";
  x.UsoBanco = c.UsoAparado();
}

void Face748(const TbkTitulo& t, T& x) {
  const Campos c(t);
  x.AgenciaCodigoCedente = c.AG(4) + "." + c.conta.PostoAgencia + "." + c.CED(5);
  // The first two characters stand apart from the next six: "12345678" prints as "12/345678" plus
  // the hyphen and check digit. Characters after the eighth are not shown.
  x.NossoNumero = c.NNparte(1, 2, 2) + "/" + c.NNparte(3, 8, 6) + "-" + c.DV();
  x.Carteira = c.CART(3);
  x.EspecieDocumento = "DM";
  c.Uso7(x);
}

void Face756(const TbkTitulo& t, T& x) {
  const Campos c(t);
  // The code is reduced by ExtrairNumeroSignificativo before being filled to 6, and its digit
  // follows without a hyphen.
  x.AgenciaCodigoCedente =
      c.AG(4) + "/" + Z(ExtrairNumeroSignificativo(t.Cedente.CodigoCedente), 6) + c.DCED();
  x.NossoNumero = c.NN(7);
  // Optional through the same account setting as in Face001.
  if (c.conta.ImprimirDigitoBoleto == 1) x.NossoNumero += "-" + c.DV();
  x.Carteira = c.CART(1);
  x.EspecieDocumento = "DM";
  x.UsoBanco = c.UsoAparado();
}

// Each code appears once, in ascending order. Three functions serve more than one code: FaceP7,
// FaceOriginal and FaceQi. A new format takes effect only once it has a row here.
constexpr RegrasFaceBanco kTabela[] = {
    {"001", Face001}, {"004", Face004}, {"021", Face021},      {"033", Face033},
    {"094", Face094}, {"104", Face104}, {"133", FaceP7},       {"212", FaceOriginal},
    {"224", Face224}, {"237", Face237}, {"246", FaceOriginal}, {"274", FaceP7},
    {"275", Face275}, {"329", FaceQi},  {"341", Face341},      {"347", Face347},
    {"356", Face356}, {"399", Face399}, {"409", Face409},      {"422", Face422},
    {"453", Face453}, {"457", FaceP7},  {"479", Face479},      {"594", FaceQi},
    {"604", Face604}, {"643", Face643}, {"653", Face653},      {"707", Face707},
    {"745", Face745}, {"748", Face748}, {"756", Face756},
};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const RegrasFaceBanco> TabelaFaceBoleto() {
  return kTabela;
}

}  // namespace kapro
