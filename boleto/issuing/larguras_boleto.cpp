#include "boleto/issuing/larguras_boleto.h"

#include <string>
#include <string_view>

#include "boleto/bkBancos.h"
#include "boleto/bkCampoLivre.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/encoding.h"
#include "core/exceptions.h"

namespace kapro {

namespace {

const char* NomeDaFonte(Fonte f) {
  switch (f) {
    case Fonte::NN:
      return "nosso número";
    case Fonte::AG:
      return "agência";
    case Fonte::CC:
      return "conta";
    default:
      return nullptr;
  }
}

}  // namespace

void RecusaNumeroQueNaoCabe(const TbkTitulo& t) {
  const TbkBancoRegras* banco = ProcurarBanco(t.Cedente.ContaBancaria.Banco.Codigo());
  if (banco == nullptr) return;  // the bar code itself refuses an unknown bank
  CampoLivre c;
  banco->Boleto->compor(t, c);
  for (const Peca& p : c.layout) {
    const char* nome = NomeDaFonte(p.fonte);
    if (nome == nullptr || p.pronta) continue;
    const std::string_view valor = Aparar(c.valores[static_cast<size_t>(p.fonte)]);
    const size_t inicio = valor.find_first_not_of('0');
    const std::string_view significativo =
        inicio == std::string_view::npos ? std::string_view() : valor.substr(inicio);
    if (Utf8Length(significativo) > p.largura)
      throw Exception(std::string(nome) + " " + std::string(valor) + " maior que as " +
                      std::to_string(p.largura) + " posições do código de barras do banco " +
                      std::string(banco->Codigo) + ".");
  }
}

}  // namespace kapro
