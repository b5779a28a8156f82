#pragma once
// Closing and reopening an inbound invoice, the write-off of its divergences and the
// workflow request, without widgets. The checks run in their fixed order; the validation and
// the new situation are written in one transaction, so a failure leaves the invoice as it was.
// A refusal raises ERecusaNota with its message; the form shows it and aborts.
#include <functional>
#include <string>

#include "core/exceptions.h"
#include "inbound/componente_fiscal.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

enum class TipoRecusa { Erro, Advertencia, Informacao };

class ERecusaNota : public Exception {
 public:
  ERecusaNota(const std::string& mensagem, TipoRecusa tipo) : Exception(mensagem), Tipo(tipo) {}
  TipoRecusa Tipo;
};

struct ContextoFechamento {
  // An XML import closes the invoice it wrote (NotaGeradaImportacao): the tax-authority check
  // and the emission date are skipped and divergences only mark EncontrouDivergencia.
  bool Importacao = false;
  // V_Ressarcimento_Automatico: 'N' never, 'P' ask, anything else automatic.
  std::string RessarcimentoAutomatico = "N";
  // The fiscal-document components that consult the access key at the tax authority and send
  // the recipient's manifestation ("100", "150" and "1" are authorised; the cancelled codes
  // refuse the close, any other answer too, as not verified).
  FabricaComponente Componentes = ComponentesDaInstalacao();
  // The CNPJ of the invoice's company the manifestation is sent with (the list's Q_Empresa);
  // empty: the company's row.
  std::string CnpjEmpresa;
  // A yes/no question (the reimbursement of mode 'P').
  std::function<bool(const std::string&)> Confirma;
};

struct ResultadoFechamento {
  std::string Situacao, Descricao;
  std::string TipoOperacao = "N", EnviaWebHooks = "N";
  int Obrigatorias = 0, Advertencias = 0;
  bool EncontrouDivergencia = false;
};

// b_conferir_nota captioned "&Fechar Nota": the checks, then the validation and the situation
// ("F", "D" or "V") in one transaction.
ResultadoFechamento FechaNota(db::Connection& conn, double nota, const ContextoFechamento& ctx);
// "&Reabrir Nota": the checks, then the invoice back to "A" in one transaction.
ResultadoFechamento ReabreNota(db::Connection& conn, double nota, const ContextoFechamento& ctx);

// A recipient's NF-e event the tax authority took: registered (135), or a duplicate of one it
// already holds (573, the key confirmed before).
bool ManifestacaoAceita(const std::string& situacao);

// The situation codes of the tax authority that mean a cancelled document.
bool SituacaoSefazCancelada(const std::string& codigo);
// Those that mean an authorised one (100, 150, or the summary's 1).
bool SituacaoSefazAutorizada(const std::string& codigo);

// The balance of the linked advances beyond the invoice, as VALOR_RESSARCIMENTO takes it.
double CalculaValorRessarcimento(db::Connection& conn, double nota, const std::string& modo,
                                 const std::function<bool(const std::string&)>& confirma);

// Write-off of the divergences: FORMA_BAIXAR_DIVERGENCIA of the company.
int FormaBaixarDivergencia(db::Connection& conn, double empresa);
// Direct write-off: refused while an obligatory divergence exists; closes the invoice with
// the user, the date and the justification, in one transaction.
ResultadoFechamento BaixaDivergencias(db::Connection& conn, double nota,
                                      const std::string& justificativa,
                                      const ContextoFechamento& ctx);
// Workflow: refused while an obligatory divergence exists; with warnings files a request
// ("P") with the justification; returns false when there was nothing to file.
bool SolicitaBaixaWorkflow(db::Connection& conn, double nota, const std::string& justificativa);

}  // namespace kapro::entrada
