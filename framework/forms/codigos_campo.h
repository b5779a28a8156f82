#pragma once
// Code fields of the desks: a field that holds a code of a table (a customer, a bank, a
// collection kind ...) takes only the codes the table holds. A code it does not hold is
// refused, the field named, as the field's edit is left and again when the record is saved;
// nothing is stored.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro {

// The refusal of a code the table lacks: "<legenda>: código <código> não cadastrado!".
std::string MensagemCodigoNaoCadastrado(const std::string& legenda, const std::string& codigo);

// How the typed code meets the table's key: as the field holds it, or as a number (a text
// field whose key column is numeric: "021" is code 21, a text that is no number no code).
enum class ChaveCodigo { Campo, Numero };

// Refuses `field`, a code of `tabela` (its codes in `chave`), when the table lacks it: the
// refusal shown as an error and the step ended silently. Empty and 0 are the desks' "none".
void RecusaCodigoNaoCadastrado(db::Connection& conn, const data::Field& field,
                               const std::string& legenda, const std::string& tabela,
                               const std::string& chave, ChaveCodigo tipo = ChaveCodigo::Campo);
// As above for a code typed in an edit bound to no field (a dialog's own edit).
void RecusaCodigoNaoCadastrado(db::Connection& conn, const std::string& codigo,
                               const std::string& legenda, const std::string& tabela,
                               const std::string& chave, ChaveCodigo tipo = ChaveCodigo::Campo);

// Declares `campo` of `dados` a code of `tabela`, whose column `chave` holds the codes: an
// unknown code shows the refusal as an error and ends the step silently (the edit keeps the
// typed code and the focus; the save stops before writing). Code 0 stands for none. The fields
// `descricoes` show what the code names (read by the field's exit step): a refused code clears
// them, so nothing of the code it replaced stays beside it.
void DeclaraCodigo(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                   const std::string& legenda, const std::string& tabela, const std::string& chave,
                   ChaveCodigo tipo = ChaveCodigo::Campo,
                   const std::vector<std::string>& descricoes = {});

// As DeclaraCodigo for a form that shows what the code names outside the data set (labels beside
// the field): `limpa` clears it when a code is refused.
void DeclaraCodigoComRotulos(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                             const std::string& legenda, const std::string& tabela,
                             const std::string& chave, const std::function<void()>& limpa);

// As DeclaraCodigo for a field whose own exit step refuses an unknown code in its own words:
// leaving the field is left to that step, and the save refuses the code the same way.
void DeclaraCodigoNaGravacao(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                             const std::string& legenda, const std::string& tabela,
                             const std::string& chave, ChaveCodigo tipo = ChaveCodigo::Campo,
                             const std::vector<std::string>& descricoes = {});

}  // namespace kapro
