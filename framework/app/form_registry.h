#pragma once
// The forms a library opens by class name for trying and testing (the host's "abrir"). Each
// form registers itself in its own source file with the keys its opener hands over and a
// routine that opens it as that opener does, so a library holds exactly the forms it links.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro {

// KEY=VALUE arguments, by key.
using ArgumentosForm = std::map<std::string, std::string>;
// Opens the form on the library's database and returns when it is closed.
using AbreForm = std::function<void(db::Connection& conn, const ArgumentosForm& argumentos)>;

// A static object of the form's source file registers the form at load.
struct RegistraForm {
  RegistraForm(const char* classe, std::vector<std::string> chaves, AbreForm abre);
};

// The registered class names, in alphabetical order.
std::vector<std::string> FormsRegistrados();
// The keys the registered form `classe` takes, in its order; empty for an unknown class.
std::vector<std::string> ChavesDoForm(const std::string& classe);

// The value of `chave` as a number; the routines of RegistraForm read their keys with it.
double ArgumentoNumero(const ArgumentosForm& argumentos, const std::string& chave);

// What AbreFormRegistrado reports.
enum class ResultadoAbertura { Aberto = 0, Falhou = 1, Desconhecido = 2 };

// Opens form `classe` with `argumentos` ("KEY=VALUE" texts). Refuses, before anything opens, an
// argument that is not KEY=VALUE, a key the form does not take and a key it takes that is
// missing. `mensagem` receives why it failed (for an unknown class, the registered ones).
ResultadoAbertura AbreFormRegistrado(db::Connection& conn, const std::string& classe,
                                     const std::vector<std::string>& argumentos,
                                     const std::function<void(const std::string&)>& mensagem);

}  // namespace kapro
