/*
 * Maps a card brand's free-text name to its two-digit code, once in C++ and once as a SQL
 * expression. Both functions walk the same sorted table and stop at the first match, so a brand
 * added to Bandeiras() reaches both.
 */
#include "edoc/bandeiras_cartao.h"

#include <algorithm>
#include <vector>

#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

struct Bandeira {
  // Kept in upper case, because the name is upper-cased before the search.
  std::vector<std::string> Partes;
  const char* Codigo;
  // Counts the letters of the parts without what stands between them: AMERICAN and EXPRESS give 8
  // + 7 = 15.
  size_t Tamanho() const {
    size_t n = 0;
    for (const std::string& p : Partes) n += p.size();
    return n;
  }
};

const std::vector<Bandeira>& Bandeiras() {
  static const std::vector<Bandeira> bandeiras = [] {
    std::vector<Bandeira> b = {{{"VISA"}, "01"},
                               {{"MASTERCARD"}, "02"},
                               {{"AMERICAN", "EXPRESS"}, "03"},
                               {{"SOROCRED"}, "04"},
                               {{"DINERS", "CLUB"}, "05"},
                               {{"ELO"}, "06"},
                               {{"HIPERCARD"}, "07"},
                               {{"AURA"}, "08"},
                               {{"CABAL"}, "09"},
                               {{"ALELO"}, "10"},
                               {{"BANES CARD"}, "11"},
                               {{"CALCARD"}, "12"},
                               {{"CREDZ"}, "13"},
                               {{"DISCOVER"}, "14"},
                               {{"GOODCARD"}, "15"},
                               {{"GREENCARD"}, "16"},
                               {{"HIPER"}, "17"},
                               {{"JCB"}, "18"},
                               {{"MAIS"}, "19"},
                               {{"MAXVAN"}, "20"},
                               {{"POLICARD"}, "21"},
                               {{"REDECOMPRAS"}, "22"},
                               {{"SODEXO"}, "23"},
                               {{"VALECARD"}, "24"},
                               {{"VEROCHEQUE"}, "25"},
                               {{"VR"}, "26"},
                               {{"TICKET"}, "27"}};
    // Brands of equal length, such as VISA and MAIS, keep their table order; VR, with 2 letters,
    // is tried last.
    std::stable_sort(b.begin(), b.end(), [](const Bandeira& x, const Bandeira& y) {
      return x.Tamanho() > y.Tamanho();
    });
    return b;
  }();
  return bandeiras;
}

}  // namespace

std::string CodigoBandeiraCartao(const std::string& nome) {
  const std::string texto = Maiusculas(nome);
  for (const Bandeira& b : Bandeiras()) {
    size_t desde = 0;
    bool achou = true;
    for (const std::string& parte : b.Partes) {
      const size_t onde = texto.find(parte, desde);
      if (onde == std::string::npos) {
        achou = false;
        break;
      }
      // The next part must start after this one: in "DINERS CLUB" the search for CLUB starts at 6
      // and finds it at 7, while "CLUB DINERS" does not match.
      desde = onde + parte.size();
    }
    if (achou) return b.Codigo;
  }
  return "99";
}

// `coluna` goes into the text as written, so it must be a column name or expression.
std::string SqlCodigoBandeiraCartao(const std::string& coluna) {
  std::string sql = "CASE";
  for (const Bandeira& b : Bandeiras()) {
    // "%AMERICAN%EXPRESS%" asks for the same order of parts as the C++ search.
    std::string padrao = "%";
    for (const std::string& p : b.Partes) padrao += p + "%";
    sql += " WHEN UPPER(" + coluna + ") LIKE '" + padrao + "' THEN '" + b.Codigo + "'";
  }
  // A null column matches no LIKE and ends in '99' too.
  return sql + " ELSE '99' END";
}

}  // namespace kapro::edoc
