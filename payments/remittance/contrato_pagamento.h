#pragma once
// What the payment-file writers use of the host's send-payment form and password form, as
// records of their members: the run, the account's parameters, the statements of the host's
// queries, the accumulators the writers fill and the dialogs they show.
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// One row of a host query, by column name.
using RegistroConsulta = std::map<std::string, Variant, std::less<>>;

// TF_Enviar_Pagamento_Banco.
struct EnvioPagamento {
  db::Connection* Base = nullptr;
  // Q_Pagamento: the run to send (SEQUENCIAL_PAGAMENTO, DATA_PAGAMENTO, NUMERO_PAGAMENTO,
  // RAZAO_SOCIAL_EMPRESA, CODIGO_BANCO, LEIAUTE_PAGFOR, REMESSA_PIX,
  // SEQUENCIAL_CONTA_CORRENTE).
  RegistroConsulta Q_Pagamento;
  // Q_Parametro: the account's parameters, when it has them.
  std::optional<RegistroConsulta> Q_Parametro;
  // Base statement of Q_Arquivo (parameters SEQUENCIAL_PAGAMENTO and DATA_PAGAMENTO); the
  // payments are its rows (with the title's DATA_BAIXA and the run's VALOR_TOTAL and
  // QTD_PAGAMENTOS), its table alias is V.
  std::string SQLArquivo;
  // Q_Lote (parameter SEQUENCIAL_PAGAMENTO): one row per batch, MODALIDADE_PAGAMENTO and
  // FINALIDADE_DOC.
  std::string SQLLote;
  // Q_Remessa (parameter DATA): REMESSA, the number of the next file of the payment date.
  std::string SQLRemessa;
};

enum class TipoMensagem { Informacao, Aviso, Erro };

// TF_Enviar_Pagamento_Banco_Senha.
struct SenhaPagamento {
  // OpenDialog1: another full name for a file that exists; nullopt when the user cancels.
  std::function<std::optional<std::string>(const std::string& nome)> OpenDialog1;
  // A dialog shown to the user.
  std::function<void(TipoMensagem tipo, const std::string& texto)> Mensagem;
  // Shows the problem report of a cancelled run (the rows of KAPRO_FIN.LOG_REMESSA_PAGFOR of
  // the run Q_Pagamento).
  std::function<void(db::Connection& base, const RegistroConsulta& pagamento)> RelatorioLog;
  double ValorTotalArquivo = 0;
  double ValorTotalPagamento = 0;
  double QtdeRegistrosControle = 0;
  double QtdeRegistrosArquivo = 0;
  // What ended the writer's run early when it was called through its export (EAbort for a
  // cancelled or rejected run); null when the file was written and the run marked as sent.
  std::exception_ptr Falha;
  // The full name of the file written, once the run was marked as sent.
  std::string ArquivoGerado;
};

// A payment writer as its export calls it: the address of the host's variable holding the
// send-payment form, and the password form. A cancelled run ends with EAbort.
using EscritorPagamento = void (*)(EnvioPagamento** Envio, SenhaPagamento* Senha);

// Runs a writer behind its export: the exception that ends it is kept in Senha->Falha, so
// none crosses the library's boundary.
void ChamaEscritorPagamento(EnvioPagamento** Envio, SenhaPagamento* Senha,
                            EscritorPagamento escritor);

}  // namespace kapro
