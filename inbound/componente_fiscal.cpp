#include "inbound/componente_fiscal.h"

#include "core/digest.h"
#include "core/exceptions.h"

namespace kapro::entrada {

FabricaComponente ComponentesIndisponiveis() {
  return [](double, const std::string& especie) -> std::unique_ptr<IComponenteFiscal> {
    throw Exception("Os componentes de documentos fiscais (" +
                    std::string(especie == "CTE" ? "CT-e" : "NF-e") +
                    ") não estão disponíveis nesta instalação: a situação da chave de acesso "
                    "não pode ser consultada na SEFAZ.");
  };
}

std::string ComponenteFiscalSimulado::ConsultarDistribuicaoDFeChave(int, const std::string&,
                                                                    const std::string& chave) {
  Chamadas.push_back("consulta " + chave);
  if (!RespostaConsulta.empty()) return RespostaConsulta;
  const std::string resumo = "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
                             chave + "</chNFe><cSitNFe>" + SituacaoNFe + "</cSitNFe></resNFe>";
  return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>138</cStat>"
         "<xMotivo>Documento localizado</xMotivo><loteDistDFeInt><docZip NSU=\"1\" "
         "schema=\"resNFe_v1.01.xsd\">" +
         CodificaBase64(resumo) + "</docZip></loteDistDFeInt></retDistDFeInt>";
}

std::string ComponenteFiscalSimulado::DescompactarXMLZip(const std::string& docZip) {
  return DecodificaBase64(docZip);
}

std::string ComponenteFiscalSimulado::EnviarManifestacaoDestinatario(
    int, const std::string& chave, const std::string&, const std::string&, int, const std::string&,
    const std::string&, const std::string&) {
  Chamadas.push_back("manifesto " + chave);
  return "<retornoManifestacao><retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<cStat>128</cStat><retEvento><infEvento><cStat>" +
         SituacaoManifesto + "</cStat><xMotivo>" + MotivoManifesto + "</xMotivo><chNFe>" + chave +
         "</chNFe></infEvento></retEvento></retEnvEvento></retornoManifestacao>";
}

std::string ComponenteFiscalSimulado::ConsultarCT(const std::string& chave) {
  Chamadas.push_back("ct " + chave);
  return "<retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><cStat>" + SituacaoCTe +
         "</cStat><xMotivo>Consulta</xMotivo></retConsSitCTe>";
}

FabricaComponente ComponentesSimulados(std::shared_ptr<ComponenteFiscalSimulado> simulado) {
  // Each call hands out a view of the shared component, which the caller frees.
  struct Vista : IComponenteFiscal {
    std::shared_ptr<ComponenteFiscalSimulado> c;
    std::string GetUF() override { return c->GetUF(); }
    std::string GetCNPJ() override { return c->GetCNPJ(); }
    std::string ConsultarDistribuicaoDFeChave(int o, const std::string& cnpj,
                                              const std::string& chave) override {
      return c->ConsultarDistribuicaoDFeChave(o, cnpj, chave);
    }
    std::string DescompactarXMLZip(const std::string& z) override {
      return c->DescompactarXMLZip(z);
    }
    std::string EnviarManifestacaoDestinatario(int t, const std::string& chave,
                                               const std::string& orgao, const std::string& fuso,
                                               int s, const std::string& d, const std::string& j,
                                               const std::string& cnpj) override {
      return c->EnviarManifestacaoDestinatario(t, chave, orgao, fuso, s, d, j, cnpj);
    }
    std::string ConsultarCT(const std::string& chave) override { return c->ConsultarCT(chave); }
  };
  return [simulado](double, const std::string&) -> std::unique_ptr<IComponenteFiscal> {
    auto v = std::make_unique<Vista>();
    v->c = simulado;
    return v;
  };
}

}  // namespace kapro::entrada
