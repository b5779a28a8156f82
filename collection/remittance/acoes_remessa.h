#pragma once
// The actions of a remittance besides generating it: removing instructions and undoing a
// generated remittance. Rights are checked when the action runs, whatever buttons a form
// shows; confirmations and messages go through the caller's message function.
#include <functional>
#include <string>
#include <vector>

#include "collection/remittance/U_InterfaceRemessa.h"

namespace kapro {

// SQL condition on an instruction I: approved, when the configuration asks for approval.
extern const char* const kSqlInstrucaoAprovada;

using FuncaoMensagem = std::function<bool(const std::string& texto, TtipoMensagem tipo)>;

// kapro.pkg_kapro.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE of the session.
enum class Direito { Inserir, Alterar, Excluir };
bool PossuiDireito(db::Connection& conn, Direito direito);

// True when the connected user's employee row allows undoing remittances; no row, another
// value or any error means no.
bool PermiteDesfazerRemessa(db::Connection& conn);

// Detaches the marked instructions from the remittance. Refused (false, with a message) when
// the user may not delete, when the remittance was already generated, or when a title would
// leave only some of its instructions behind (those titles keep all their instructions; the
// others' marked instructions are removed).
bool RemoveInstrucoesMarcadas(db::Connection& conn, double sequencialRemessa,
                              const std::vector<double>& instrucoes,
                              const FuncaoMensagem& mensagem);
// Detaches every instruction of an open remittance after confirmation.
bool RemoveTodasInstrucoes(db::Connection& conn, double sequencialRemessa,
                           const FuncaoMensagem& mensagem);
// The remittance's approved titles keep, in TITULO_RECEBER.TIPO_REMESSA, the remittance mode
// of its account.
void AtualizaTipoRemessaTitulos(db::Connection& conn, double sequencialRemessa);
// The number of a new remittance of the company on the account: the highest number of its
// remittances plus one, 1 when there is none; with the account's yearly numbering
// (NUMERACAO_REMESSA_ANUAL = 1) only the remittances of the year of `data` count.
double ProximoNumeroRemessa(db::Connection& conn, double empresa, double conta, TDateTime data);
// Runs `inclusao`, the prepared UPDATE that moves pending instructions into the remittance, in
// one write transaction that first reads the remittance's state: a remittance generated in the
// meantime (by another workstation, say) takes nothing, and the instructions stay pending.
// False, with a message after the rollback, when the remittance is generated or gone, or when
// no instruction qualifies (kNenhumaInstrucaoIncluida).
inline constexpr const char* kNenhumaInstrucaoIncluida =
    "Nenhuma instrução pendente atende à seleção; nada foi incluído na remessa.\n"
    "Entram na remessa as instruções ainda não enviadas de títulos do banco, da empresa e da "
    "conta da remessa, com boleto emitido (quando a carteira imprime boleto) e NF-e "
    "autorizada.";
bool IncluiInstrucoesRemessa(db::Connection& conn, double sequencialRemessa,
                             db::Statement& inclusao, const FuncaoMensagem& mensagem);
// Clears DATA_ENVIO of a generated remittance after confirmation; NOME_ARQUIVO and USUARIO
// keep their values.
bool DesfazRemessa(db::Connection& conn, double sequencialRemessa, const FuncaoMensagem& mensagem);

}  // namespace kapro
