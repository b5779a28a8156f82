#pragma once
// Business rules shared by several areas: weighings of load lists, access keys of electronic
// documents, registration checks, integration switches and package calls of payables and
// receivables. Each runs its own queries on the
// connection it is given and commits nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro {

// The problems that keep a weighing from a load list, one per line; empty when it may be used.
std::string ValidaPesagemRomaneio(db::Connection& conn, double IdPesagem,
                                  double SequencialRomaneio);
// CODIGO_REGIAO_UF of the customer's state; empty when the customer has no state.
std::string RegiaoUFCliente(db::Connection& conn, double CodigoCliente);

// The database's kapro_mat.cnpj check; False for "N" and for the placeholder mask.
bool ValidaCNPJ(db::Connection& conn, std::string_view CNPJ);
// The problems of an access key against the document typed, one per line ended by CR LF;
// empty when it fits. Non-numeric positions raise EConvertError.
std::string ValidaChaveAcesso(std::string_view Chave, int UF, std::string_view CNPJ,
                              TDateTime DataEmissao, int Modelo, int Serie, int Numero,
                              std::string_view CNPJAlternativo);
bool IntegracaoRecursoHabilitado(db::Connection& conn, std::string_view NomeApi,
                                 std::string_view NomeRecurso);
// Origins: "ENTIDADE", "PEDIDO", "ROMANEIO", "EXPEDICAO", "FATSAIDA", "OCORIGINACAO",
// "FATORIGINACAO"; company 0 is the session's.
bool ConsultaSefazHabilitada(db::Connection& conn, std::string_view Origem, double CodigoEmpresa,
                             double IdEntidade);
// False only for an existing entity (IdEntidade not 0) whose IGNORAR_CONSULTA_SEFAZ is set.
bool IgnoraConsultaSefaz(db::Connection& conn, double IdEntidade);

int64_t VerificaLiberacaoVencimentoPagar(db::Connection& conn, std::string_view NumeroTitulo,
                                         std::string_view UsuarioLiberado, double CodigoEmpresa,
                                         double CodigoFornecedor, TDateTime DataVencimento);
std::string FormataNumeroTituloReceber(db::Connection& conn, std::string_view NumeroTitulo,
                                       std::string_view Separador, std::string_view Formato,
                                       double CodigoEmpresa, double Parcela);

}  // namespace kapro
