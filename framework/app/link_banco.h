#pragma once
// The database links the data name (a company's or a production unit's DBLINK): the database
// another company's data lie in. The database of link NOME is named by the settings
// KAPRO_LINK_<NOME>, KAPRO_LINK_<NOME>_USUARIO and KAPRO_LINK_<NOME>_SENHA (in "kapro.ini":
// Link<Nome>, Link<Nome>Usuario and Link<Nome>Senha, the name capitalised, as LinkMaster).
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace kapro {

// The linked database's parameters. A name that is not one word of letters, digits, "_", "$"
// and "#" never reaches a setting or a statement: it raises Exception, as does a link whose
// database no setting names.
db::ConnectParams ParametrosLink(const std::string& nome);
// Some setting names the database of link `nome` (a valid name).
bool LinkConfigurado(const std::string& nome);
// A connection of its own to the linked database (checked as ParametrosLink checks it), its
// session of `local`'s user and company.
std::unique_ptr<db::Connection> AbreLink(db::Connection& local, const std::string& nome);

}  // namespace kapro
