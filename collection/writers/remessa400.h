#pragma once
// The frame of the collection remittances of 400 positions (CNAB 400 and the layouts of the
// banks and factoring firms that vary it). A writer is a declaration: the layouts it accepts,
// its records as tables of fields, the rules that give the fields their values by name, and
// how it numbers its records. The frame guards the layout, reads the rows once, renders every
// record and hands the whole file to the generation; a value that does not fit its field
// refuses the title naming it, and then no file is written.
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collection/remittance/U_InterfaceRemessa.h"
#include "core/encoding.h"
#include "core/registro_fixo.h"

namespace kapro {

class Linha400;

// A text without its leading and trailing blanks.
inline std::string_view Aparada(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  return texto;
}

// The value of a field, from the current row (and what the frame read once from the first).
using Regra400 = std::string (*)(const Linha400& linha);
// The same as a view of the row or of what the row keeps, valid while the row does: no copy.
using RegraVista400 = std::string_view (*)(const Linha400& linha);
// A column of the row as it is, trimmed; free text is also folded and upper-cased, a code may be
// upper-cased, and a column the layout cuts is its first characters the field holds. The frame
// finds the column once per run and writes it straight into the record.
struct Coluna400 {
  std::string_view nome;
  bool livre = false;
  bool maiusculas = false;
  bool primeiros = false;
};
constexpr Coluna400 ColunaLivre(std::string_view nome) {
  return {nome, true};
}
constexpr Coluna400 ColunaMaiuscula(std::string_view nome) {
  return {nome, false, true};
}
constexpr Coluna400 ColunaCortada(std::string_view nome, bool maiusculas = false) {
  return {nome, false, maiusculas, true};
}
// A field of value of a record as the frame writes it, resolved when the writer first renders
// its layout: a value goes straight into the field's bytes where its kind's writer takes it,
// else through SetIndice (which keeps a refusal for the record's build).
struct CampoEscrito400 {
  RegistroFixo* Registro;
  size_t Indice;
  char* Bytes;
  size_t Largura;
  TipoCampo Tipo;
  RegistroFixo::Escritor Escreve;

  [[gnu::always_inline]] void Valor(std::string_view valor) const {
    if (!Escreve(Bytes, Largura, valor)) Registro->SetIndice(Indice, valor);
  }
  // A whole number as its digits (a negative one with its sign, which a number field refuses).
  void Inteiro(long long valor) const;
  // An amount in hundredths as the digits of its whole number, as Centavos gives them.
  void Centavos(double valor, bool bancario = false) const;
  // A text upper-cased, as Maiusculas gives it.
  void Maiusculo(std::string_view texto) const;
  // A text zero-filled on the left to `largura` characters, as RetZero gives it (never cut),
  // and upper-cased first when asked.
  void Zerado(std::string_view texto, size_t largura, bool maiusculas = false) const;
  // Free text folded and upper-cased, as Livre gives it of a text already trimmed: a text
  // field takes it folded into its bytes.
  void Livre(std::string_view texto) const;
};
// A rule that writes the field's value itself, through the field's writers above: no text kept
// in between.
using RegraEscrita400 = void (*)(const Linha400& linha, const CampoEscrito400& campo);
struct RegraCampo {
  constexpr RegraCampo(std::string_view c, Regra400 r) : campo(c), regra(r) {}
  constexpr RegraCampo(std::string_view c, RegraVista400 r) : campo(c), vista(r) {}
  constexpr RegraCampo(std::string_view c, RegraEscrita400 r) : campo(c), escrita(r) {}
  constexpr RegraCampo(std::string_view c, Coluna400 col) : campo(c), coluna(col) {}
  std::string_view campo;
  Regra400 regra = nullptr;
  RegraVista400 vista = nullptr;
  RegraEscrita400 escrita = nullptr;
  Coluna400 coluna;
};

// Whether an optional record follows the row's detail.
using Condicao400 = bool (*)(const Linha400& linha);

// Record numbers: the query's line numbers (SEQUENCIAL_LINHA, TOTAL_LINHAS), or the writer's
// own counter, which also numbers the optional records.
enum class Numeracao400 : uint8_t { Consulta, Contador };

// The field the frame fills with the record's number.
inline constexpr std::string_view kCampoSequencial = "SEQUENCIAL";

struct Opcional400 {
  const LayoutFixo* Layout = nullptr;
  Condicao400 Condicao = nullptr;
};

struct Escritor400 {
  // Messages for the layout choices refused: CNAB 240 (0) and any other.
  std::string_view MensagemCnab240;
  std::string_view MensagemLayout;
  // The message for CNAB 444 (2) when it has one of its own.
  std::string_view MensagemCnab444;
  bool AceitaCnab444 = false;
  // The messages end with a blank, the first row's NOME_BANCO_REMESSA and a full stop.
  bool MensagemNomeiaBanco = false;
  Numeracao400 Numeracao = Numeracao400::Consulta;
  const LayoutFixo* Header = nullptr;
  const LayoutFixo* Detalhe = nullptr;
  // The detail of rows whose LAYOUT_REMESSA is 2 (CNAB 444): the access key follows; null when
  // the writer never extends it.
  const LayoutFixo* Detalhe444 = nullptr;
  const LayoutFixo* Trailer = nullptr;
  // Records after the detail, in this order, of the rows for which their condition holds.
  std::array<Opcional400, 3> Opcionais{};
  // Looks up the guarantor's address once, by the first row's CPF_CNPJ_AVALISTA.
  bool EnderecoAvalista = false;
  // Columns the trailer reads of the first row.
  std::span<const std::string_view> ColunasPrimeiraLinha;
  // The query the writer reads: the form's writer query, or a bank's own query the generation
  // opened for it.
  data::Query TInterfaceRemessa::*Consulta = &TInterfaceRemessa::qryRemessaCNAB400;
  // Writes its layout whatever the account's layout choice.
  bool QualquerLayout = false;
  // The writer's own rules, then its family's, found before the frame's by the same name.
  std::span<const RegraCampo> Regras;
  std::span<const RegraCampo> RegrasFamilia;
};

// The current row of qryRemessaCNAB400 as the rules read it.
class Linha400 {
 public:
  Linha400(TInterfaceRemessa& form, data::Query& consulta, bool enderecoAvalista,
           std::span<const std::string_view> colunasPrimeiraLinha);
  Linha400(const Linha400&) = delete;
  Linha400& operator=(const Linha400&) = delete;

  // A column as text ("" for Null), read in place: valid until the row changes.
  std::string_view Texto(std::string_view coluna) const {
    const data::Field* f = Campo(coluna);
    return f == nullptr ? std::string_view() : TextoDe(*f);
  }
  // The index of the query's column of that name, found once (-1 when the query lacks it).
  int Resolve(std::string_view coluna) const {
    const data::Field* campo = q_.FindField(coluna);
    return campo == nullptr ? -1 : campo->Index();
  }
  // A column rule's value from its column found by Resolve, as Texto and Livre read it by name,
  // written into the record's field: straight from the row into the field's bytes
  // (digits of a number, free text upper-cased in place) where it needs no converting. A text
  // of the row is written at once.
  void EscreveColuna(const CampoEscrito400& destino, int indice, const Coluna400& coluna) const {
    if (indice >= 0 && colunasDiretas_) [[likely]] {
      if (const std::string* texto = ValorEm(indice).StringIf()) {
        std::string_view aparado = Aparada(*texto);
        if (coluna.primeiros) aparado = Utf8Prefix(aparado, destino.Largura);
        if (coluna.livre) return destino.Livre(aparado);
        if (coluna.maiusculas) return destino.Maiusculo(aparado);
        return destino.Valor(aparado);
      }
    }
    EscreveOutraColuna(destino, indice, coluna);
  }
  // A column read as a number: an amount of digits with implied decimals is its whole number
  // of hundredths; empty is 0. Text that is not a number refuses the title naming the column.
  double Numero(std::string_view coluna) const;
  // A column read as a whole number (empty 0), refused as Numero.
  long long Inteiro(std::string_view coluna) const;
  bool Nulo(std::string_view coluna) const;
  // The row's title, as refusals name it.
  const std::string& Titulo() const { return titulo_; }
  void Avanca();

  // Read once from the first row, when first asked for (so that writers of other layouts take
  // agencies and accounts of other widths): the company at the bank (wallet 4, agency 5,
  // account 7, digit 1) and the account (wallet 3, agency 5, account 7, digit 1).
  const std::string& Beneficiario() const;
  const std::string& Conta() const;
  // The guarantor's address (street, postal code, city, state), then its kind and state
  // registration, of the lookup's first row; empty when the writer does not look it up or nothing
  // was found.
  const std::vector<std::string>& EnderecoAvalista() const { return endereco_; }
  // Some part of the guarantor's address is not blank.
  bool TemEnderecoAvalista() const;
  // A column of the first row the writer asked to keep ("" for any other).
  std::string PrimeiraLinha(std::string_view coluna) const;
  // The query's line number and line total, read as numbers (0 when empty).
  long long Sequencial() const;
  long long TotalLinhas() const { return totalLinhas_; }
  TInterfaceRemessa& Form() const { return form_; }
  // Values a writer works out once for the current row; emptied when the row changes.
  std::vector<std::string>& DadosLinha() const { return dados_; }

 private:
  std::string Identificacao(int carteira) const;
  // Rules name columns by literals: the same address asks for the same column (the name is
  // still compared), so each is looked up by name once, in a table probed from its address;
  // the entry of the address holds it but for a collision.
  const data::Field* Campo(std::string_view coluna) const {
    const CampoLido& lido = campos_[Entrada(coluna.data())];
    if (lido.Endereco == coluna.data() && semPercentual_ == nullptr && !(q_.Eof() && q_.Bof()) &&
        Iguais(lido.Nome, coluna)) {
      return lido.Campo;
    }
    return Procura(coluna);
  }
  const data::Field* Procura(std::string_view coluna) const;
  size_t Entrada(const char* endereco) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(endereco) * 0x9E3779B97F4A7C15ULL) >>
                               32) %
           campos_.size();
  }
  // Two names compared eight bytes at a time, without a call.
  static bool Iguais(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) {
      if (n < 4) return a == b;
      const auto metade = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
      };
      return metade(a.data()) == metade(b.data()) &&
             metade(a.data() + n - 4) == metade(b.data() + n - 4);
    }
    const auto palavra = [](const char* p) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (palavra(a.data() + i) != palavra(b.data() + i)) return false;
    }
    return palavra(a.data() + n - 8) == palavra(b.data() + n - 8);
  }
  std::string_view TextoDe(const data::Field& campo) const {
    if (const std::string* texto = Valor(campo).StringIf()) return *texto;
    return TextoOutro(campo);
  }
  std::string_view TextoOutro(const data::Field& campo) const;
  // EscreveColuna of a value that is not a text, or of a column read by name.
  void EscreveOutraColuna(const CampoEscrito400& destino, int indice,
                          const Coluna400& coluna) const;
  // A column rule's value where the row refuses rates or has no rows, by name.
  std::string_view ColunaPorNome(const Coluna400& coluna) const;
  // The digits of a whole number that is not a text, into `digitos`; empty for another value.
  static std::string_view DigitosDe(const Variant& valor, std::span<char, 24> digitos);
  // The same number itself; false for another value.
  static bool InteiroDe(const Variant& valor, long long& inteiro);
  // A column's value in the current row: from the row's values found when the row came, else
  // read from the query at once.
  const Variant& Valor(const data::Field& campo) const { return ValorEm(campo.Index()); }
  const Variant& ValorEm(int indice) const {
    return valores_ != nullptr ? valores_[indice] : q_.FieldValue(indice);
  }

  TInterfaceRemessa& form_;
  data::Query& q_;
  std::string titulo_;
  // The rates of the row, by the prefix of the columns that carry them: an interest or fine
  // amount on a title of value 0 has none (Null), and a writer that reads one refuses the title.
  struct Percentual {
    std::string_view Prefixo, Nome;
    const data::Field* Taxa = nullptr;
    const data::Field* Montante = nullptr;
  };
  std::array<Percentual, 2> percentuais_{};
  const Percentual* semPercentual_ = nullptr;  // into percentuais_: Linha400 is not copied
  // Columns found once may be read from the row: it refuses no rate and the query has rows.
  bool colunasDiretas_ = false;
  const Variant* valores_ = nullptr;  // the current row's, or null: read through the query
  mutable std::string beneficiario_, conta_;
  std::vector<std::string> endereco_;
  std::vector<std::pair<std::string_view, std::string>> primeiraLinha_;
  long long totalLinhas_ = 0;
  mutable std::vector<std::string> dados_;
  // The texts of columns that are not texts (numbers), by column, for the current row.
  mutable std::vector<std::string> textos_;
  // The last text of each column read as a number, and its value.
  struct Lido {
    std::string Texto;
    double Valor = 0;
  };
  mutable std::vector<Lido> lidos_;
  mutable std::string livre_;
  mutable std::string ponto_;  // a number of decimal comma read with a point
  // The columns found so far, by the address of the name they were asked by.
  struct CampoLido {
    const char* Endereco = nullptr;
    std::string Nome;
    const data::Field* Campo = nullptr;
  };
  mutable std::array<CampoLido, 512> campos_{};
};

// Runs the frame for a writer: refuses a layout not accepted with its message and writes
// nothing; otherwise renders header, details, optional records and trailer and writes the
// file through form.GravaArquivo. ECampoRegistro leaves it with no file written.
void GeraRemessa400(const Escritor400& escritor, TInterfaceRemessa& form);

// Text fields: trimmed; free text also upper-cased and accents folded (Aparada above).
std::string Aparado(std::string_view texto);
std::string Livre(std::string_view texto);
// A discounted title (TIPO_COBRANCA 2) whose instruction is more than a rebate: the rebate
// travels within the discount.
bool DescontoDobrado(const Linha400& linha);
// The title has a fine by its percentage column (of two decimals).
bool MultaPercentual(const Linha400& linha);
// The remittance names the company (TIPO_CNPJ_REMESSA "E"), not the agency or the
// correspondent bank.
bool PelaEmpresa(const Linha400& linha);
// The title has an invoice (NOTA_SAIDA not null).
bool TemNotaSaida(const Linha400& linha);
// The nosso número upper-cased and zero-filled to `largura`, the string or into a field.
std::string NossoNumeroPreenchido(const Linha400& linha, int largura);
void NossoNumeroPreenchido(const Linha400& linha, size_t largura, const CampoEscrito400& destino);
// The nosso número's first `largura` characters, upper-cased and zero-filled into a field.
void NossoNumeroPrimeiros(const Linha400& linha, size_t largura, const CampoEscrito400& destino);
// The correspondent's nosso número (its first 11) of the titles in the wallet given; zeros for
// others.
void NossoNumeroCarteira(const Linha400& linha, std::string_view carteira,
                         const CampoEscrito400& destino);
// The acceptance's first character, upper-cased, is "S".
bool AceiteSim(const Linha400& linha);
// The digits of a column without its leading zeros: the last digits of a wider column for a
// narrower field, which refuses them when a significant digit does not fit.
std::string_view SemZerosAEsquerda(const Linha400& linha, std::string_view coluna);
// A column trimmed and zero-filled to `largura`; longer refuses the title naming the column.
std::string Ajustado(const Linha400& linha, std::string_view coluna, int largura);
// Every character but the digits and the letters A to Z (either case) made a blank.
std::string SoAlfanumericos(std::string_view texto);
// The first or last n characters of a UTF-8 text.
std::string Primeiros(std::string_view texto, size_t n);
std::string Ultimos(std::string_view texto, size_t n);
// An amount in hundredths, as the digits of its whole number: rounded half away from zero, or
// half to even (`bancario`).
std::string Centavos(double valor, bool bancario = false);
// A number written back as its whole decimal digits; a negative one refuses the title.
std::string Inteiro(double valor, const Linha400& linha, std::string_view campo);
// The same written into a field.
void Inteiro(double valor, const Linha400& linha, std::string_view campo,
             const CampoEscrito400& destino);

// A layout made of another with some fields replaced: every field of the base that overlaps a
// field of `trocas` gives way to it. The width grows to the last field when it passes the base.
class LayoutDerivado {
 public:
  LayoutDerivado(std::string_view nome, const LayoutFixo& base,
                 std::initializer_list<CampoFixo> trocas);
  LayoutDerivado(const LayoutDerivado&) = delete;
  LayoutDerivado& operator=(const LayoutDerivado&) = delete;
  const LayoutFixo& Layout() const { return layout_; }
  operator const LayoutFixo&() const { return layout_; }  // NOLINT: a layout where one is asked

 private:
  std::vector<CampoFixo> campos_;
  LayoutFixo layout_;
};

// The columns of qryRemessaCNAB400 the writers of 400 positions read, as they declare them.
const std::vector<std::string>& ColunasRemessa400();

}  // namespace kapro
