/*
 * Keeps a map of the forms that can be opened by class name, filled by RegistraForm objects.
 * AbreFormRegistrado finds the class, has LeArgumentos check the texts against the registered keys
 * and calls the form's routine, turning standard exceptions into a message and a result code.
 */
#include "framework/app/form_registry.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

struct FormRegistrado {
  std::vector<std::string> Chaves;
  AbreForm Abre;
};

std::map<std::string, FormRegistrado>& Registro() {
  // A function-local static is created on first use, so a RegistraForm object in another source
  // file can register whatever the order of static initialisation.
  static std::map<std::string, FormRegistrado> registro;
  return registro;
}

std::string Lista(const std::vector<std::string>& nomes) {
  std::string texto;
  for (const std::string& n : nomes) texto += (texto.empty() ? "" : ", ") + n;
  return texto.empty() ? "nenhuma" : texto;
}

// The first loop refuses malformed and unknown arguments, the second finds missing keys. Only the
// first equals sign splits: B=x=y gives key B the value x=y. An empty value, as in A=, counts as
// given, and a repeated key keeps its last value.
ArgumentosForm LeArgumentos(const std::string& classe, const FormRegistrado& form,
                            const std::vector<std::string>& argumentos) {
  ArgumentosForm lidos;
  for (const std::string& a : argumentos) {
    const size_t igual = a.find('=');
    if (igual == std::string::npos || igual == 0)
      throw Exception("os argumentos são CHAVE=VALOR: " + a);
    const std::string chave = a.substr(0, igual);
    if (std::find(form.Chaves.begin(), form.Chaves.end(), chave) == form.Chaves.end())
      throw Exception(classe + " não recebe " + chave + " (as suas chaves: " + Lista(form.Chaves) +
                      ")");
    lidos[chave] = a.substr(igual + 1);
  }
  for (const std::string& chave : form.Chaves)
    if (!lidos.contains(chave)) throw Exception(classe + " precisa de " + chave + "=VALOR");
  return lidos;
}

}  // namespace

RegistraForm::RegistraForm(const char* classe, std::vector<std::string> chaves, AbreForm abre) {
  // Registering a class name again replaces the earlier entry.
  Registro()[classe] = {std::move(chaves), std::move(abre)};
}

std::vector<std::string> FormsRegistrados() {
  std::vector<std::string> nomes;
  for (const auto& [nome, form] : Registro()) nomes.push_back(nome);
  return nomes;
}

std::vector<std::string> ChavesDoForm(const std::string& classe) {
  const auto it = Registro().find(classe);
  return it == Registro().end() ? std::vector<std::string>() : it->second.Chaves;
}

double ArgumentoNumero(const ArgumentosForm& argumentos, const std::string& chave) {
  const auto it = argumentos.find(chave);
  double valor = 0;
  // A missing key and a text that is not a number both throw; the message quotes the text only
  // when there is one.
  if (it == argumentos.end() || !TryStrToFloat(it->second, valor))
    throw Exception(chave + " recebe um número" +
                    (it == argumentos.end() ? std::string() : ": " + it->second));
  return valor;
}

ResultadoAbertura AbreFormRegistrado(db::Connection& conn, const std::string& classe,
                                     const std::vector<std::string>& argumentos,
                                     const std::function<void(const std::string&)>& mensagem) {
  const auto it = Registro().find(classe);
  if (it == Registro().end()) {
    mensagem("formulário desconhecido " + classe +
             "; os formulários que abre: " + Lista(FormsRegistrados()));
    return ResultadoAbertura::Desconhecido;
  }
  try {
    // Arguments are parsed inside the try, so a refusal also ends as Falhou with its text passed
    // to mensagem.
    it->second.Abre(conn, LeArgumentos(classe, it->second, argumentos));
    return ResultadoAbertura::Aberto;
  } catch (const EAbort&) {
    // Caught ahead of the general clause so that an abort gives this fixed text, not the
    // exception's own.
    mensagem(classe + " não foi aberto");
  } catch (const std::exception& e) {
    mensagem(e.what());
  }
  return ResultadoAbertura::Falhou;
}

}  // namespace kapro
