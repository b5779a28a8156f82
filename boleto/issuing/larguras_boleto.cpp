/*
 * Checks a title's numbers against its bank's rules and throws for the first that doesn't fit:
 * "123456" in 5 places is refused with both the number and the 5 in the message.
 */
#include "boleto/issuing/larguras_boleto.h"

#include <string>

#include "boleto/bkBancos.h"
#include "boleto/bkCampoLivre.h"
#include "boleto/bkCobranca.h"
#include "core/exceptions.h"

namespace kapro {

void RecusaNumeroQueNaoCabe(const TbkTitulo& t) {
  const TbkBancoRegras* banco = ProcurarBanco(t.Cedente.ContaBancaria.Banco.Codigo());
  if (banco == nullptr) return;  // the bar code itself refuses an unknown bank
  if (const auto p = PrimeiraPecaQueNaoCabe(t, *banco->Boleto)) {
    throw Exception(std::string(p->nome) + " " + std::string(p->valor) + " maior que as " +
                    std::to_string(p->largura) + " posições do código de barras do banco " +
                    std::string(banco->Codigo) + ".");
  }
}

}  // namespace kapro
