/*
 * Renders fixed-width lines from field tables and checks those tables. A caller binds a Registro
 * to a layout, stores values by name with Set, and Monta then converts, checks and pads them in
 * table order. Monta appends field after field and does not look at Inicio, so the columns come
 * out right just for a layout in which VerificaLayout finds no problem. Layout problems are
 * returned as a list, while unknown names and bad values raise ECampoRemessa.
 */
#include "collection/writers/layout_registro.h"

#include <set>

#include "framework/core/encoding.h"

namespace kapro {

namespace {

std::string Local(const LayoutRegistro& l, const CampoLayout& c) {
  return std::string(l.Nome) + "." + std::string(c.Nome);
}

// Linear search, first match wins; a repeated name would leave the later field unreachable, which
// is why VerificaLayout reports it.
size_t IndiceCampo(const LayoutRegistro& layout, std::string_view nome) {
  for (size_t i = 0; i < layout.Campos.size(); ++i) {
    if (nome == layout.Campos[i].Nome) return i;
  }
  throw ECampoRemessa("Campo " + std::string(nome) + " inexistente no registro " + layout.Nome);
}

bool Ascii(std::string_view texto) {
  for (char c : texto) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string Recusa(std::string_view titulo, const CampoLayout& c, const std::string& valor) {
  std::string texto = "Valor \"" + valor + "\" não cabe no campo " + std::string(c.Nome) + " (" +
                      std::to_string(c.Largura) + " posições)";
  if (!titulo.empty()) texto = "Título " + std::string(titulo) + ": " + texto;
  return texto;
}

}  // namespace

// Collects all problems instead of stopping at the first. `proxima` is the position where the next
// field must start: after a field at 1 of width 5 it is 6, so a start at 5 overlaps and one at 8
// leaves a gap.
std::vector<std::string> VerificaLayout(const LayoutRegistro& layout) {
  std::vector<std::string> erros;
  std::set<std::string_view> nomes;
  int proxima = 1;
  for (const CampoLayout& c : layout.Campos) {
    if (!nomes.insert(c.Nome).second) erros.push_back(Local(layout, c) + ": nome repetido");
    if (c.Largura <= 0)
      erros.push_back(Local(layout, c) + ": largura " + std::to_string(c.Largura));
    if (c.Inicio < proxima) {
      erros.push_back(Local(layout, c) + ": sobrepõe a posição " + std::to_string(c.Inicio));
    } else if (c.Inicio > proxima) {
      erros.push_back(Local(layout, c) + ": lacuna antes da posição " + std::to_string(c.Inicio));
    }
    if (c.Fixo != nullptr && static_cast<int>(std::string_view(c.Fixo).size()) != c.Largura) {
      erros.push_back(Local(layout, c) + ": conteúdo fixo com largura errada");
    }
    // Continues from the field's own start, so one misplaced field is not reported again for those
    // that follow it.
    proxima = c.Inicio + c.Largura;
  }
  if (proxima - 1 != layout.Largura) {
    erros.push_back(std::string(layout.Nome) + ": campos somam " + std::to_string(proxima - 1) +
                    " posições, o registro tem " + std::to_string(layout.Largura));
  }
  return erros;
}

// The layout is held by reference and must outlive the record.
Registro::Registro(const LayoutRegistro& layout)
    : layout_(layout), valores_(layout.Campos.size()), definidos_(layout.Campos.size()) {}

// Stores the value unchecked; width and digits are tested in Monta. A second call for the same
// field replaces the first, and a value given to a fixed field is ignored there.
Registro& Registro::Set(std::string_view campo, std::string_view valor) {
  const size_t i = IndiceCampo(layout_, campo);
  valores_[i] = valor;
  definidos_[i] = true;
  return *this;
}

const CampoLayout& Registro::Campo(std::string_view nome) const {
  return layout_.Campos[IndiceCampo(layout_, nome)];
}

std::string Registro::Monta(std::string_view titulo) const {
  std::string linha;
  linha.reserve(static_cast<size_t>(layout_.Largura));
  for (size_t i = 0; i < layout_.Campos.size(); ++i) {
    const CampoLayout& c = layout_.Campos[i];
    const size_t largura = static_cast<size_t>(c.Largura);
    // Appended without padding or cutting, so its length must equal Largura.
    if (c.Fixo != nullptr) {
      linha += c.Fixo;
      continue;
    }
    std::string valor;
    try {
      // ASCII bytes are the same in Windows-1252 and skip the conversion. Widths are measured
      // after it, where a character is one byte: "ç" takes two bytes in UTF-8 but one position
      // here, and the cut below cannot split it.
      valor = Ascii(valores_[i]) ? valores_[i] : Utf8ToCp1252(valores_[i]);
    } catch (const EConvertError& e) {
      throw ECampoRemessa((titulo.empty() ? "" : "Título " + std::string(titulo) + ": ") +
                          "campo " + std::string(c.Nome) + ": " + e.what());
    }
    if (valor.size() > largura) {
      if (c.Tipo != TipoCampo::A) throw ECampoRemessa(Recusa(titulo, c, valores_[i]));
      valor.resize(largura);
    }
    if (c.Tipo == TipoCampo::N) {
      // Signs, separators and blanks are refused. An empty or unset value passes and becomes all
      // zeros; "123" in a width of 5 becomes "00123".
      if (valor.find_first_not_of("0123456789") != std::string::npos) {
        throw ECampoRemessa(Recusa(titulo, c, valores_[i]));
      }
      linha.append(largura - valor.size(), '0');
      linha += valor;
    } else {
      linha += valor;
      linha.append(largura - valor.size(), ' ');
    }
  }
  return linha;
}

}  // namespace kapro
