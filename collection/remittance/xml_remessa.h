#pragma once
// Sending the NF-e XML files of a remittance's titles: the files are zipped into one archive,
// named by access key, and queued as one e-mail notification to the address configured on the
// remittance's account.
#include <functional>
#include <string>
#include <vector>

#include "framework/reports/U_Notify.h"
#include "platform/db/connection.h"

namespace kapro {

// Queues the notifications; true when they were written. The list form's default writes them
// through TF_Notify.
using FuncaoNotificar = std::function<bool(const std::vector<TNotificacoes>&)>;
// Position reached and total of the NF-e being archived (0 and the total before the first).
using FuncaoProgresso = std::function<void(int posicao, int total)>;

struct OpcoesEnvioXML {
  // The user's temporary folder; the files go to its "pasta_xml/".
  std::string PastaTemporaria;
  FuncaoNotificar Notificar;
  FuncaoProgresso Progresso;
};

// The notification text of a remittance (Q_DadosEmail): parameter SEQUENCIAL_REMESSA.
extern const char* const kSqlDadosEmail;
// The NF-e of the remittance's titles (Q_XML): parameter SEQUENCIAL_REMESSA.
extern const char* const kSqlXML;

// Zips the NF-e XML of remittance `sequencialRemessa` and queues it to the account's address.
// Missing settings end it with an error message; a stored error text in place of an XML, or an
// access key that is not 44 digits, ends it with "Problemas ao exportar XML!" shown and raised.
void EnviaXMLRemessa(db::Connection& conn, double sequencialRemessa, const OpcoesEnvioXML& opcoes);

// Number of entries of the archive; raises Exception when it cannot be read.
int EntradasZip(const std::string& arquivo);

}  // namespace kapro
