#pragma once
// What closing an inbound invoice asks of the fiscal-document components: the distribution
// consult of an NF-e by its key, the consult of a CT-e and the recipient's manifestation. The
// components are not part of this installation: the default factory says so and changes
// nothing; the simulated one answers from a script and records what it was asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kapro::entrada {

// One NF-e or CT-e component, created for a company with its e-document parameters.
class IComponenteFiscal {
 public:
  virtual ~IComponenteFiscal() = default;
  // The company's state and CNPJ as the component was configured.
  virtual std::string GetUF() = 0;
  virtual std::string GetCNPJ() = 0;
  // NF-e: the distribution consult by key; the answer's XML text.
  virtual std::string ConsultarDistribuicaoDFeChave(int orgao, const std::string& cnpj,
                                                    const std::string& chave) = 0;
  // NF-e: the document of a docZip node's text.
  virtual std::string DescompactarXMLZip(const std::string& docZip) = 0;
  // NF-e: the recipient's manifestation event; the answer's XML text.
  virtual std::string EnviarManifestacaoDestinatario(int tipo, const std::string& chave,
                                                     const std::string& orgao,
                                                     const std::string& fuso, int sequencia,
                                                     const std::string& dataHora,
                                                     const std::string& justificativa,
                                                     const std::string& cnpj) = 0;
  // CT-e: the consult by key; the answer's XML text.
  virtual std::string ConsultarCT(const std::string& chave) = 0;
};

// criarNFe / criarCTe: the component of `especie` ("NFE" or "CTE") for a company.
using FabricaComponente =
    std::function<std::unique_ptr<IComponenteFiscal>(double empresa, const std::string& especie)>;

// The factory of this installation: raises that the components are not available.
FabricaComponente ComponentesIndisponiveis();

// A component that answers what it is given and records every call ("consulta CHAVE",
// "manifesto CHAVE", "ct CHAVE"). The distribution answer wraps `SituacaoNFe` (the cSitNFe of a
// resNFe summary: 1 authorised, 3 cancelled) in a docZip, which DescompactarXMLZip reads back;
// an empty `RespostaConsulta` is the default answer.
class ComponenteFiscalSimulado : public IComponenteFiscal {
 public:
  std::string UF = "SP", CNPJ = "12345678000195";
  std::string SituacaoNFe = "1";
  std::string RespostaConsulta;  // the whole answer instead of the summary, when set
  std::string SituacaoCTe = "100";
  std::string SituacaoManifesto = "135", MotivoManifesto = "Evento registrado e vinculado a NF-e";
  std::vector<std::string> Chamadas;

  std::string GetUF() override { return UF; }
  std::string GetCNPJ() override { return CNPJ; }
  std::string ConsultarDistribuicaoDFeChave(int orgao, const std::string& cnpj,
                                            const std::string& chave) override;
  std::string DescompactarXMLZip(const std::string& docZip) override;
  std::string EnviarManifestacaoDestinatario(int tipo, const std::string& chave,
                                             const std::string& orgao, const std::string& fuso,
                                             int sequencia, const std::string& dataHora,
                                             const std::string& justificativa,
                                             const std::string& cnpj) override;
  std::string ConsultarCT(const std::string& chave) override;
};

// A factory that hands out `simulado` (shared, so the test reads its calls afterwards).
FabricaComponente ComponentesSimulados(std::shared_ptr<ComponenteFiscalSimulado> simulado);

}  // namespace kapro::entrada
