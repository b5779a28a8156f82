/*
 * Runs the shared CNAB 240 generator with the base layout class, overriding none of it.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"

#include "payments/remittance/pagamento240.h"

namespace kapro {

void GeraPagamentoEletronicoCNAB240(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiautePagamento240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
