#pragma once
// Queries of forms: opening, refreshing on the same record, the change test, and the editing
// of SQL text at marker comments and named criterion blocks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro {

// A new query on the connection with the text SQL, opened; the caller owns it.
std::unique_ptr<data::Query> AbreConsulta(db::Connection& conn, std::string_view SQL);
// The same with the statement's lines and its parameters (name and value), as the helper
// routines open their own queries.
std::unique_ptr<data::Query> AbreConsulta(
    db::Connection& conn, const std::vector<std::string>& Linhas,
    const std::vector<std::pair<std::string, Variant>>& Parametros);
// Closes and reopens the data set and returns to the record it was on when it still exists.
void AtualizaConsulta(data::DataSet& DataSet);
// Closes every open query of the list (the queries a form owns).
void FechaConsultas(const std::vector<data::DataSet*>& Consultas);
// True when the query is in edit or insert state and a field holds a change: in edit a field
// whose new value differs from its old one as text, in insert a field that is not Null.
bool RegistroAlterado(data::DataSet* Query);

// Every occurrence of Marcador in every line of the query's SQL replaced by Texto.
void SubstituiMarcadorSQL(data::Query& Query, std::string_view Marcador, std::string_view Texto);
// Switches the blocks named in Criterios between the active form "/*N(I)*/ ... /*N(F)*/" and
// the commented form "/*N(R) ... N(R)*/"; inside a commented block every ":" is doubled so a
// commented ":name" is no parameter, and activating halves them again.
void AtivaCriterioSQL(data::Query& Query, const std::vector<std::string>& Criterios, bool Ativa);
// The same switch on a text.
std::string AtivaCriterioTexto(std::string Texto, const std::vector<std::string>& Criterios,
                               bool Ativa);
// In the lines of criteria block `bloco`, the placeholder operator "==" becomes the search
// operator the user chose ("Contendo", "Iniciado" and "Finalizado" are LIKE).
void TrocaOperadorCriterio(data::Query& Query, const std::string& bloco,
                           const std::string& operador);

}  // namespace kapro
