#pragma once
// The database helper routines of the libraries: the configuration row, the server's clock,
// sequences, the session's company and user, and single values by key. Each runs one
// statement on a query of its own on the connection it is given, keeps no state and never
// commits. Table, column, key-column, condition and sequence names are fixed texts of the
// calling code; values are always bound.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/params.h"
#include "platform/db/connection.h"

namespace kapro {

// Column Campo of the first row of KAPRO.CONFIG_KAPRO; Null when the table has no row.
Variant LeConfiguracao(db::Connection& conn, std::string_view Campo);
// The server's SYSDATE.
TDateTime DataServidor(db::Connection& conn);
// The next value of the sequence; any failure raises "Sequence <name> não existe!".
double ProximoSequencial(db::Connection& conn, std::string_view Sequence);
// The sequence's next `quantidade` values in order (db::NextValues).
std::vector<double> ProximosSequenciais(db::Connection& conn, std::string_view Sequence,
                                        size_t quantidade);
// KAPRO.PKG_KAPRO.Get_Empresa as an integer (0 when Null).
Variant EmpresaAtual(db::Connection& conn);
std::string UsuarioBanco(db::Connection& conn);
int64_t CodigoUsuarioBanco(db::Connection& conn);
std::string NomeBaseDados(db::Connection& conn);
// "<Todas>" for a company <= 0 (without a query); else RAZAO_SOCIAL in upper case, "" for
// no row.
std::string RazaoSocialEmpresa(db::Connection& conn, double CodigoEmpresa);
std::string RamoAtividadeEmpresa(db::Connection& conn, double CodigoEmpresa);
// The picture bytes of the session company's LOGOTIPO; empty when there is no row, the
// field is Null or anything fails.
std::string LogotipoEmpresa(db::Connection& conn);
// ATIVA of the entity, 0 for no row.
int64_t EntidadeAtiva(db::Connection& conn, double IdEntidade);
// The entity (ID_ENTIDADE) of the row of Tabela whose CampoChave is Codigo is not active, or
// there is no such row: a missing customer is refused as an inactive one. A row that has no
// entity has no activity to check.
bool EntidadeCadastroInativa(db::Connection& conn, std::string_view Tabela,
                             std::string_view CampoChave, const Variant& Codigo);
// KAPRO.pkg_erro.MENSAGEM_PKG of the message, or the message itself when that is blank.
std::string TraduzMensagemErro(db::Connection& conn, std::string_view Mensagem);

// The first column of the first row of Tabela whose CampoChave equals Valor (and meets
// Condicao when it is not empty); Null for no row.
Variant BuscaValorCampo(db::Connection& conn, std::string_view Tabela, std::string_view Campo,
                        std::string_view CampoChave, std::string_view Condicao,
                        const Variant& Valor);
// The same statement with a list of columns: one parameter per column, named and typed after
// it, holding the value as text ("" for Null); none for no row.
std::unique_ptr<data::Params> BuscaValoresCampos(db::Connection& conn, std::string_view Tabela,
                                                 std::string_view Campos,
                                                 std::string_view CampoChave,
                                                 std::string_view Condicao, const Variant& Valor);

// A key value as the statements bind it: a whole number held as a float binds as an integer,
// so it matches both numeric and text keys as its text form would.
Variant ValorChave(const Variant& Valor);

}  // namespace kapro
