/*
 * Turns the error text raised by the database into the sentence meant for the user. MensagemErro
 * looks first for a violated unique key with a text of its own in a fixed table, then for the
 * first application error in the ORA- stack, and otherwise hands the message back as it came.
 * RegisterPkgErro exposes this under two routine names.
 */
#include <string_view>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

// "ORA-20001: " at `pos`: the length of the prefix when it is an application error, else 0.
size_t ApplicationPrefix(std::string_view text, size_t pos) {
  // At least 11 characters must remain from `pos`, which keeps the fixed offsets read below inside
  // the text.
  if (text.substr(pos, 4) != "ORA-" || text.size() < pos + 11) return 0;
  const std::string_view code = text.substr(pos + 4, 5);
  for (char c : code)
    if (c < '0' || c > '9') return 0;
  // Both sides have five digits, so comparing them as text orders them as numbers: "06512" falls
  // below the range.
  if (code < "20000" || code > "20999" || text[pos + 9] != ':') return 0;
  // "ORA-20001: Pedido" gives 11 and "ORA-20001:Pedido" gives 10, so the message starts at its
  // first letter either way.
  return text.size() > pos + 10 && text[pos + 10] == ' ' ? 11 : 10;
}

// The system's texts of the unique keys that keep a number or a document from being stored
// twice.
struct TextoChave {
  std::string_view Chave, Texto;
};
constexpr TextoChave kChaves[] = {
    {"KAPRO_MAT.UX_NOTA_SAIDA_NUMERO",
     "Já existe uma Nota Fiscal de Saída com este número nesta série da empresa. A nota não foi "
     "gravada."},
    {"KAPRO_NFE.UX_NOTA_FISCAL_NUMERO",
     "Já existe uma NF-e com este número nesta série e modelo da empresa. A NF-e não foi "
     "gravada."},
    {"KAPRO_MAT.UX_NOTA_ENTRADA_CHAVE",
     "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema"},
    {"KAPRO_MAT.UX_NUMERACAO_NFE",
     "A numeração desta série da empresa já existe. Tente novamente."},
};

}  // namespace

// The key must match in full, owner and case included; an empty result means it has no text here.
std::string TextoChaveUnica(const std::string& chave) {
  for (const TextoChave& t : kChaves)
    if (t.Chave == chave) return std::string(t.Texto);
  return {};
}

std::string MensagemErro(const std::string& message) {
  constexpr std::string_view kInicio = "unique constraint (", kFim = ") violated";
  if (const size_t inicio = message.find(kInicio); inicio != std::string::npos) {
    const size_t fim = message.find(kFim, inicio);
    const std::string texto = fim == std::string::npos
                                  ? std::string()
                                  : TextoChaveUnica(message.substr(inicio + kInicio.size(),
                                                                   fim - inicio - kInicio.size()));
    // An unlisted key or a missing closing part leaves the text empty, and the scan below takes
    // over.
    if (!texto.empty()) return texto;
  }
  for (size_t pos = message.find("ORA-"); pos != std::string::npos;
       pos = message.find("ORA-", pos + 1)) {
    const size_t prefix = ApplicationPrefix(message, pos);
    if (prefix == 0) continue;
    const size_t start = pos + prefix;
    // The text ends where the next error line ("ORA-nnnnn") of the stack begins.
    size_t end = message.find("\nORA-", start);
    if (end == std::string::npos) end = message.size();
    while (end > start && (message[end - 1] == '\r' || message[end - 1] == '\n')) --end;
    return message.substr(start, end - start);
  }
  return message;
}

void RegisterPkgErro(db::Connection& conn) {
  // A null or empty argument gives null without reaching MensagemErro.
  db::RoutineSpec spec{[](db::RoutineCall& call) {
                         const Variant& message = call.Arg(0);
                         if (message.IsNullOrEmpty()) return Variant::Null();
                         return Variant(MensagemErro(message.AsString()));
                       },
                       1,
                       1,
                       {}};
  conn.RegisterRoutine("KAPRO.PKG_ERRO.MENSAGEM_ERRO", spec);
  conn.RegisterRoutine("KAPRO.PKG_ERRO.MENSAGEM_PKG", spec);
}

}  // namespace kapro::database::routines
