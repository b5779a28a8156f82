#pragma once
// The import data of an inbound item, without widgets: the clearance state's name, the
// exporter and the intermediary looked up by what was typed, the intermediary page's two
// choices, and the additions of the import declaration with their manufacturer.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The item's additions, with the manufacturer's name and supplier code.
extern const char* const kSqlAdicao;
// The active suppliers, for the exporter and manufacturer searches (the code first).
extern const char* const kSqlPesquisaFornecedorAtivo;
// The states but "EX", for the clearance state's search.
extern const char* const kSqlPesquisaUf;
// Every entity, for the intermediary's search (the id first).
extern const char* const kSqlPesquisaEntidade;

// UF_DESEMBARACO_DESCRICAO: the state's name, empty without a state, Null for an unknown one or
// "EX".
void DescricaoUfDesembaraco(db::Connection& conn, data::DataSet& item);
// The exporter typed by its supplier code: its name and entity, both emptied when no active
// supplier has the code.
void SaidaExportador(db::Connection& conn, data::DataSet& item);
// The intermediary typed by its entity id: its name and id, both emptied when unknown.
void SaidaIntermediador(db::Connection& conn, data::DataSet& item);

// The transport way chosen (1 "Marítima" ... 13): true when the renewal surcharge shows; for any
// other way the surcharge becomes 0.
bool EscolheViaTransporte(data::DataSet& item);
// The kind of intermediation chosen: true when the intermediary shows (2 on account and order,
// 3 by order); otherwise its id and name are cleared.
bool EscolheTipoIntermediador(data::DataSet& item);

// The manufacturer typed in an addition by its supplier code: its name and entity, both emptied
// when no active supplier has the code.
void SaidaFabricante(db::Connection& conn, data::DataSet& adicao);
// The checks before an addition is posted: empty, or the refusal's message.
std::string ChecaAdicao(const data::DataSet& adicao);

}  // namespace kapro::entrada
