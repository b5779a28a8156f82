#pragma once
// The cargo insurer's endorsement of CT-e driven by a manager: each CT-e of a listing endorsed
// (or, once cancelled, its cancellation), then the cancelled CT-e whose endorsement is still
// pending and due for a retry; each answer logged and stored on the CT-e's insurance rows, with
// the MDF-e endorsement numbers of the manifests that carry the CT-e kept in step.
#include <functional>
#include <string>

#include "platform/data/query.h"
#include "servicos/U_AverbacaoSeguro.h"

namespace kapro {

class TAverbacaoCTe {
 public:
  using Log = std::function<void(const std::string& texto, int cor)>;
  // `endereco`: the insurer service's address (empty: the setting).
  TAverbacaoCTe(db::Connection& conn, Log log, std::string endereco = {});

  // The list table's key of the pending CT-e: its own, so the user's selection (key 1) stays.
  static constexpr int kChavePendentes = 18;

  // The rows of `ctes` (ID_CTE, SITUACAO, NUMERO_DOCUMENTO), then the pending ones; `remarcar`
  // refreshes the caller's grid and marks its rows again, also after a failure, which is
  // logged in red and never raised.
  void AverbaSeguroCTes(data::DataSet& ctes, const std::function<void()>& remarcar);
  void ProcessaAverbacoes(data::DataSet& ctes);
  // The cancelled CT-e with a pending endorsement of their issuer's insurance, answered before
  // by an insurer that retries, and issued at most its NUMERO_DIA_ENVIO days ago.
  data::Query& selecionarCTeAverbacaoPendente();
  void GravaRetornoAverbacao(const TXMLAverbacao& retorno, bool cancelamento, double idCte);

  data::Query Q_CTePendente;

 private:
  db::Connection& conn_;
  Log log_;
  std::string endereco_;
};

}  // namespace kapro
