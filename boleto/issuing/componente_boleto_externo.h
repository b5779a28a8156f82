#pragma once
// The outside boleto component of accounts flagged UTILIZA_COBREBEMX: an account object that the
// caller configures, fills with collection documents and asks to print without preview. The
// objects below hold what the callers set and read back; the component behind the interface
// decides the layouts, the check digit and the printing. No such component is installed here:
// creating one refuses with ComponenteBoletoExternoIndisponivel, and tests install a simulated one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"

namespace kapro {

// The refusal of a title whose account prints through the component while none is installed.
extern const char* const kComponenteBoletoExternoIndisponivel;

class ComponenteBoletoExternoIndisponivel : public Exception {
 public:
  ComponenteBoletoExternoIndisponivel() : Exception(kComponenteBoletoExternoIndisponivel) {}
};

// One collection document (DocumentosCobranca.Add).
struct DocumentoCobrancaExterno {
  std::string NumeroDocumento, NomeSacado, CPFSacado, CNPJSacado, EnderecoSacado, BairroSacado,
      CidadeSacado, EstadoSacado, CepSacado, DataDocumento, DataVencimento, DataProcessamento,
      NossoNumero;
  double ValorDocumento = 0;
  // Only the members the caller sets are set.
  std::optional<double> ValorJurosDiaAtraso, PercentualJurosDiaAtraso, valorMultaAtraso,
      PercentualMultaAtraso;
  double ValorDesconto = 0, ValorOutrosAcrescimos = 0;
  bool CalculaDacNossoNumero = false;
  struct {
    std::string Demonstrativo, InstrucoesCaixa;
  } PadroesBoleto;
  struct EnderecoEmail {
    std::string Nome, Endereco;
  };
  std::vector<EnderecoEmail> EnderecosEmailSacado;
  struct {
    int Imprime = 0, EnviaEmail = 0, GravaRemessa = 0;
  } ControleProcessamentoDocumento;
};

// The account object ("CobreBemX.ContaCorrente") with its boleto defaults and documents.
struct ContaCorrenteExterna {
  std::string CodigoAgencia, NumeroContaCorrente, CodigoCedente, InicioNossoNumero, FimNossoNumero,
      ProximoNossoNumero;
  struct {
    struct {
      std::string Servidor;
      int Porta = 0;
      std::string Usuario, Senha;
    } SMTP;
    std::string URLImagensCodigoBarras, URLLogotipo;
    struct {
      std::string Assunto;
      struct {
        std::string Endereco, Nome;
      } EmailFrom;
      int FormaEnvio = 0;
    } PadroesEmail;
  } PadroesBoletoEmail;
  struct {
    std::string LayoutBoleto, HTMLReciboPersonalizado, CaminhoImagensCodigoBarras, ArquivoLogotipo;
    int MargemSuperior = 0;
  } PadroesBoletoImpresso;
  std::vector<DocumentoCobrancaExterno> DocumentosCobranca;
};

// The component's behaviour the callers rely on.
class IComponenteBoletoExterno {
 public:
  virtual ~IComponenteBoletoExterno() = default;
  // MascaraNossoNumero: the length of the account's nosso-número mask.
  virtual int MascaraNossoNumero(const ContaCorrenteExterna& conta) = 0;
  // ImprimeBoletosSemPreview: prints the account's documents at once.
  virtual void ImprimeBoletosSemPreview(const ContaCorrenteExterna& conta) = 0;
};

// A new instance of the installed component; ComponenteBoletoExternoIndisponivel without one.
using FabricaComponenteBoletoExterno = std::unique_ptr<IComponenteBoletoExterno> (*)();
std::unique_ptr<IComponenteBoletoExterno> CriaComponenteBoletoExterno();
// True when a component is installed (CriaComponenteBoletoExterno gives one).
bool ComponenteBoletoExternoInstalado();
// Replaces the factory (nullptr: the default again).
void DefineFabricaComponenteBoletoExterno(FabricaComponenteBoletoExterno fabrica);

// The component's mail account and web addresses, installation settings (section
// [ComponenteBoleto] of kapro.ini or KAPRO_COMPONENTE_BOLETO_*), never logged.
struct ConfiguracaoComponenteBoleto {
  std::string SmtpUsuario, SmtpSenha, UrlImagensCodigoBarras, UrlLogotipo;
};
ConfiguracaoComponenteBoleto LeConfiguracaoComponenteBoleto();

}  // namespace kapro
