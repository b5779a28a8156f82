#pragma once
// The boleto homologation key of a collection account and species: while the pair is in
// homologation every boleto issued from the title screens records the account's boleto set-up as
// an enciphered key; once homologated, each boleto compares the set-up with that key and every
// difference becomes a row of KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO. The rows of a check are
// kept under the checked title, so checks of different titles (and users) do not empty each
// other's rows.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro {

// The values of the key that do not come straight from the title query.
struct PecasChaveBoleto {
  std::string PostoAgencia, DadosAgenciaBoleto, ObservacaoBoleto;
  std::string ImprimeComprovanteEntrega, DescontoAbatimentoBoleto;
};

// The version "1" key: 53 values joined by "|" (the agency data holds six of them), 58 items.
std::string MontaChaveHomologacaoBoleto(const data::DataSet& titulo, const PecasChaveBoleto& p);
// The labels of the 58 items, in item order.
const std::vector<std::string>& LegendasChaveBoleto();

// ValidaHomologacaoBoleto: the check of the title on which `titulo` stands. `aviso` receives
// "ATENÇÃO! Conta Corrente em Homologação!" for a pair in homologation and the count message of
// a key whose number of items changed. Database and cipher errors propagate.
void ValidaHomologacaoBoleto(db::Connection& conn, const data::DataSet& titulo,
                             const PecasChaveBoleto& pecas,
                             const std::function<void(const std::string&)>& aviso);
// True when the check of the title left divergence rows.
bool ExisteDivergenciaHomologacaoBoleto(db::Connection& conn, double SequencialTitulo);
// The title's divergences as report lines: "label: old -> new", by label.
std::vector<std::string> DivergenciasHomologacaoBoleto(db::Connection& conn,
                                                       double SequencialTitulo);

}  // namespace kapro
