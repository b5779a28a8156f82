/*
 * Builds and reads fixed-width records from a table of fields, and converts dates, times and
 * amounts to and from their digits. MontarRegistro walks the table in order to write a record,
 * while LerCampo searches it by name to read one field. Both take field positions as 1-based and
 * inclusive. MontarRegistro does not check the table itself; VerificarLayout reports the ordering
 * and width mistakes that would misplace its fields.
 */
#include "boleto/bkLayoutCnab.h"

#include <set>
#include <stdexcept>

#include "boleto/bkTexto.h"
#include "framework/core/encoding.h"
#include "framework/core/exceptions.h"
#include "framework/core/format.h"

namespace kapro {
namespace {

std::string Dois(int n) {
  return FormatarCampo(std::to_string(n), 2, false, '0');
}

bool SoZerosOuBrancos(std::string_view s) {
  for (char c : s) {
    if (c != '0' && c != ' ') return false;
  }
  return true;
}

// Characters of a field read from a record that may be short: what there is of them.
std::string_view Parte(std::string_view texto, size_t inicio, size_t n) {
  return inicio < texto.size() ? texto.substr(inicio, n) : std::string_view();
}

}  // namespace

std::string MontarRegistro(const LayoutCnab& layout, const ValoresCnab& valores) {
  std::string registro;
  registro.reserve(layout.tamanho);
  for (const CampoCnab& c : layout.campos) {
    const int largura = c.fim - c.inicio + 1;
    // Gaps between fields become blanks, but the write position never moves back: a field listed
    // out of order would land after the text already written.
    if (registro.size() < static_cast<size_t>(c.inicio - 1)) registro.resize(c.inicio - 1, ' ');
    if (c.tipo == TipoCampo::Constante) {
      // Appended at its own length, so a constant of another width would shift the fields after
      // it.
      registro += c.constante;
      continue;
    }
    if (c.tipo == TipoCampo::Brancos || c.tipo == TipoCampo::Zeros) {
      registro.append(largura, c.tipo == TipoCampo::Brancos ? ' ' : '0');
      continue;
    }
    const auto it = valores.find(c.nome);
    // A missing value stops the record instead of leaving a blank field. Values whose names the
    // layout lacks are ignored.
    if (it == valores.end()) {
      throw std::logic_error("no value for field " + std::string(c.nome) + " of " +
                             std::string(layout.nome));
    }
    // Side and fill are chosen separately: NumeroEsquerda is left-aligned yet filled with zeros,
    // and types not named in either test are right-aligned with blanks.
    const bool esquerda = c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::NumeroEsquerda;
    const char fill =
        c.tipo == TipoCampo::Numero || c.tipo == TipoCampo::NumeroEsquerda ? '0' : ' ';
    registro += FormatarCampo(it->second, largura, esquerda, fill);
  }
  // Fills the tail after the last field and cuts anything beyond the record length.
  registro.resize(layout.tamanho, ' ');
  return registro;
}

std::string LerCampo(const LayoutCnab& layout, std::string_view registro, std::string_view nome) {
  for (const CampoCnab& c : layout.campos) {
    if (c.nome == nome) {
      // A short record gives an empty text for a field past its end, and a partial one for a field
      // it cuts; an unknown name throws instead.
      if (c.inicio > registro.size()) return {};
      return Cp1252ToUtf8(registro.substr(c.inicio - 1, c.fim - c.inicio + 1));
    }
  }
  throw std::logic_error("no field " + std::string(nome) + " in " + std::string(layout.nome));
}

std::vector<std::string> VerificarLayout(const LayoutCnab& layout) {
  std::vector<std::string> problemas;
  const std::string nome(layout.nome);
  int esperado = 1, soma = 0;
  std::set<std::string_view> nomes;
  for (const CampoCnab& c : layout.campos) {
    const std::string campo = nome + " " + std::string(c.nome) + " " + std::to_string(c.inicio) +
                              "-" + std::to_string(c.fim);
    if (c.inicio > c.fim) problemas.push_back(campo + ": start after end");
    if (c.fim > layout.tamanho) problemas.push_back(campo + ": past the end of the record");
    // The next free position is tracked in esperado. After a field at 1-3 it is 4, so one starting
    // at 3 overlaps, and one starting at 5 is a gap if the layout must be complete.
    if (c.inicio < esperado) problemas.push_back(campo + ": overlaps the field before");
    if (layout.completo && c.inicio > esperado) problemas.push_back(campo + ": gap before it");
    if (c.tipo == TipoCampo::Constante &&
        static_cast<int>(c.constante.size()) != c.fim - c.inicio + 1) {
      problemas.push_back(campo + ": constant of another width");
    }
    // Unnamed fields are exempt, so fillers may repeat; a repeated name would make LerCampo return
    // only the first.
    if (!c.nome.empty() && !nomes.insert(c.nome).second) {
      problemas.push_back(campo + ": name repeated");
    }
    soma += c.fim - c.inicio + 1;
    esperado = c.fim + 1;
  }
  if (layout.completo && soma != layout.tamanho) {
    problemas.push_back(nome + ": widths add up to " + std::to_string(soma));
  }
  return problemas;
}

std::string DataDdMmAa(TDateTime data) {
  const DateParts d = DecodeDate(data);
  return Dois(d.Day) + Dois(d.Month) + Dois(d.Year % 100);
}

std::string DataDdMmAaaa(TDateTime data) {
  const DateParts d = DecodeDate(data);
  return Dois(d.Day) + Dois(d.Month) + FormatarCampo(std::to_string(d.Year), 4, false, '0');
}

std::string HoraHhMmSs(TDateTime data) {
  const TimeParts t = DecodeTime(data);
  return Dois(t.Hour) + Dois(t.Minute) + Dois(t.Second);
}

// Whole cents without a separator, so 12.34 becomes "1234"; LerValor reverses it.
std::string Centavos(Currency valor) {
  return std::to_string(ParaCentavos(valor));
}

int64_t LerInteiro(std::string_view texto) {
  return StrToInt(texto);
}

Currency LerValor(std::string_view texto) {
  return DeCentavos(LerInteiro(texto));
}

TDateTime LerDataDdMmAa(std::string_view texto) {
  // An all-zero, blank or empty field means no date and gives the default value; EncodeDate would
  // otherwise receive day and month 0.
  if (SoZerosOuBrancos(texto)) return TDateTime();
  const int ano = static_cast<int>(LerInteiro(Parte(texto, 4, 2)));
  // Two-digit years pivot at 69: "70" is read as 1970 and "69" as 2069.
  return EncodeDate(ano > 69 ? 1900 + ano : 2000 + ano,
                    static_cast<int>(LerInteiro(Parte(texto, 2, 2))),
                    static_cast<int>(LerInteiro(Parte(texto, 0, 2))));
}

TDateTime LerDataDdMmAaaa(std::string_view texto) {
  if (SoZerosOuBrancos(texto)) return TDateTime();
  return EncodeDate(static_cast<int>(LerInteiro(Parte(texto, 4, 4))),
                    static_cast<int>(LerInteiro(Parte(texto, 2, 2))),
                    static_cast<int>(LerInteiro(Parte(texto, 0, 2))));
}

}  // namespace kapro
