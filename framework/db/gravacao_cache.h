#pragma once
// What the list forms of titles and invoices share in reading and writing their rows: the
// company filter's list, and a data set whose changes wait in cache until its update statements
// write them.
#include <string>

#include "platform/data/dataset.h"
#include "platform/data/update_sql.h"

namespace kapro {

// The companies the user may see, "(NN) legal name", and 0 "<Todas>", by name.
extern const char* const kSqlEmpresasPermitidas;

// The insert, change and delete statements of a data set's table.
using ComandosGravacaoTabela = void (*)(std::string& insere, std::string& altera,
                                        std::string& exclui);

// `q` keeps its changes in cache; `upd` writes them with the statements `comandos` builds.
void GravaEmCache(data::DataSet& q, data::UpdateSQL& upd, ComandosGravacaoTabela comandos);

// The fields of the open `q` whose names `daTabela` refuses are read, never written.
void SoLeitura(data::DataSet& q, bool (*daTabela)(const std::string& coluna));

}  // namespace kapro
