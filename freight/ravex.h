#pragma once
// What the Ravex operations of the trip-monitoring integration share: the shape of one
// operation and the reading of their data sets.
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "freight/json_texto.h"
#include "freight/monitoramento_viagens.h"

namespace kapro::frete {

namespace ravex {

inline constexpr const char* kVerique = ", verique no console de integração";
inline constexpr const char* kVerifique = ", verifique no console de integração";

}  // namespace ravex

// What tells one Ravex operation from another: its lines, names and failure texts.
struct IntegracaoMonitoramento::PassoRavex {
  // A: a failed precondition stops in silence; B: it marks the step and still sends;
  // BSemEnvio: it marks the step and sends nothing.
  enum class Pre { A, B, BSemEnvio };
  // What an answer that is not a success does: nothing (the step counts as done), nothing but
  // a false result, its text in red (with vErro, or with a false result), a highlight line, a
  // raise, or its text in red only when "success" reads "false".
  enum class Recusa {
    Nada,
    NadaFalso,
    Vermelho,
    VermelhoErro,
    VermelhoFalso,
    Destaque,
    Excecao,
    FalsoVermelho
  };
  const char* NomeFalha;  // the resource name recorded on a failure
  const char* Inicio = nullptr;
  bool InicioAposPrecondicoes = false;
  const char* Metodo = "POST";
  Pre Precondicao = Pre::A;
  const char* Sucesso = nullptr;   // green line
  const char* Identificador = "";  // log identifier of the success row
  const char* Pendente = nullptr;  // failure context; the identifier + " Pendente" by default
  const char* Falha = "";          // red line of a raise, before the answer
  const char* Console = ravex::kVerique;
  Recusa AoRecusar = Recusa::Excecao;
  const char* Destaque = "";
  bool ErroNaExcecao = false;   // a raise sets vErro
  bool ParaNaExcecao = false;   // a raise ends in the silent stop
  const char* Membro = "data";  // the answer's member with the partner's id
};

// What a successful operation hands its update: the id the partner answered, and the log
// row's identifier and key, which the update may change.
struct IntegracaoMonitoramento::ResultadoRavex {
  std::string Dado, Identificador, Chave;
};

namespace ravex {

// The ISO 8601 text the partner reads for a date and time (the value as it stands, no zone).
std::string DataIso(TDateTime t);
// The rows of a query, each parameter named in the list bound when the query has it.
std::vector<LinhaRavex> LeLinhas(db::Connection& conn, const std::string& sql,
                                 const std::vector<std::pair<const char*, Variant>>& params);
std::string Campo(const LinhaRavex& linha, const char* nome);
// A value's text with every decimal comma turned into a point.
std::string Ponto(const std::string& texto);
double Numero(const std::string& texto);
std::string SemMudar(const std::string& url);
json Texto(const LinhaRavex& linha, const char* coluna);
json ComPonto(const LinhaRavex& linha, const char* coluna);

}  // namespace ravex

}  // namespace kapro::frete
