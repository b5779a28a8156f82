/*
 * Holds the one factory that creates the outside boleto component, and reads that component's
 * settings. The factory starts as null, and until DefineFabricaComponenteBoletoExterno sets one,
 * creation raises ComponenteBoletoExternoIndisponivel.
 */
#include "boleto/issuing/componente_boleto_externo.h"

#include "framework/app/session_setup.h"

namespace kapro {

const char* const kComponenteBoletoExternoIndisponivel =
    "a conta imprime os boletos pelo componente de boletos externo, que não está disponível "
    "nesta instalação";

namespace {

// Returns a reference, so the setter assigns to the same static that the other functions read.
FabricaComponenteBoletoExterno& Fabrica() {
  static FabricaComponenteBoletoExterno fabrica = nullptr;
  return fabrica;
}

}  // namespace

std::unique_ptr<IComponenteBoletoExterno> CriaComponenteBoletoExterno() {
  if (!Fabrica()) throw ComponenteBoletoExternoIndisponivel();
  return Fabrica()();
}

bool ComponenteBoletoExternoInstalado() {
  return Fabrica() != nullptr;
}

void DefineFabricaComponenteBoletoExterno(FabricaComponenteBoletoExterno fabrica) {
  Fabrica() = fabrica;
}

ConfiguracaoComponenteBoleto LeConfiguracaoComponenteBoleto() {
  const char* const secao = "ComponenteBoleto";
  // The values fill the struct by position and are all strings: changing the order here or in the
  // struct would still compile and put the password in another field.
  return {ReadSetting("KAPRO_COMPONENTE_BOLETO_SMTP_USUARIO", "SmtpUsuario", secao),
          ReadSetting("KAPRO_COMPONENTE_BOLETO_SMTP_SENHA", "SmtpSenha", secao),
          ReadSetting("KAPRO_COMPONENTE_BOLETO_URL_IMAGENS", "UrlImagensCodigoBarras", secao),
          ReadSetting("KAPRO_COMPONENTE_BOLETO_URL_LOGOTIPO", "UrlLogotipo", secao)};
}

}  // namespace kapro
