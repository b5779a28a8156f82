#pragma once
// What the inbound invoices and the inbox ask of the fiscal-document components: the
// distribution consults (NF-e by key, CT-e by sequence number) and the decompression of their
// docZip (Base64 of a gzip-compressed XML), the consult of a CT-e, the recipient's manifestation
// and the CT-e disagreement. The components are not part of this installation: the default
// factory says so and changes nothing; the simulated one answers from a script and records
// what it was asked.
#include <functional>
#include <map>
#include <memory>
#include <set>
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
  // CT-e: the distribution consult of one sequence number (nkEspecifico, 15 digits).
  virtual std::string ConsultarDistribuicaoDFe(int orgao, const std::string& cnpj,
                                               const std::string& nsu) = 0;
  // CT-e: the taker's disagreement event; the answer's XML text.
  virtual std::string EnviarDesacordo(const std::string& chave, const std::string& dataHora,
                                      const std::string& observacao,
                                      const std::string& sequencia) = 0;
};

// The docZip of a document: Base64 of its gzip-compressed text, and back. A text that is not
// such a content raises.
std::string CompactaDocZip(const std::string& xml);
std::string DescompactaDocZip(const std::string& docZip);

// The status, the last docZip's schema and the first docZip's content of a distribution answer
// (all empty for a text that is not XML).
struct TDistribuicao {
  std::string cStat, Schema, Conteudo;
};
TDistribuicao LeDistribuicao(const std::string& resposta);

// criarNFe / criarCTe: the component of `especie` ("NFE" or "CTE") for a company.
using FabricaComponente =
    std::function<std::unique_ptr<IComponenteFiscal>(double empresa, const std::string& especie)>;

// A factory that raises that the components are not available.
FabricaComponente ComponentesIndisponiveis();

// The folder of the fiscal components' configuration files: the setting
// KAPRO_EDOC_PASTA_CONFIG / PastaConfiguracao of [eDoc], else the program's folder.
std::string PastaComponentesFiscais();

// The factory of this installation: the simulated component when the kind's configuration file
// ("nfeConfig.ini" for NF-e, "cteConfig.ini" for CT-e) in that folder says [Componente]
// Implementacao=Simulado, as the e-document managers' components read it; otherwise
// ComponentesIndisponiveis.
FabricaComponente ComponentesDaInstalacao();

// A component that answers what it is given and records every call ("consulta CHAVE",
// "manifesto CHAVE", "ct CHAVE", "nsu NSU", "desacordo CHAVE"). The distribution answer by key
// carries the whole document of `Documentos` (procNFe) when it holds the key, unless the key is
// in `SoResumo`; otherwise it wraps `SituacaoNFe` (the cSitNFe of a resNFe summary: 1
// authorised, 3 cancelled) in a docZip, which DescompactarXMLZip reads back; an empty
// `RespostaConsulta` is the default answer. By sequence number, `Documentos` is searched by the
// NSU (procCTe, or resCTe when in `SoResumo`); an unknown NSU answers 137.
class ComponenteFiscalSimulado : public IComponenteFiscal {
 public:
  std::string UF = "SP", CNPJ = "12345678000195";
  std::string SituacaoNFe = "1";
  std::string RespostaConsulta;  // the whole answer instead of the summary, when set
  std::string SituacaoCTe = "100";
  std::string SituacaoManifesto = "135", MotivoManifesto = "Evento registrado e vinculado a NF-e";
  std::string SituacaoDesacordo = "135";
  std::map<std::string, std::string> Documentos;
  std::set<std::string> SoResumo;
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
  std::string ConsultarDistribuicaoDFe(int orgao, const std::string& cnpj,
                                       const std::string& nsu) override;
  std::string EnviarDesacordo(const std::string& chave, const std::string& dataHora,
                              const std::string& observacao, const std::string& sequencia) override;
};

// A factory that hands out `simulado` (shared, so the test reads its calls afterwards).
FabricaComponente ComponentesSimulados(std::shared_ptr<ComponenteFiscalSimulado> simulado);

}  // namespace kapro::entrada
