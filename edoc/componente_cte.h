#pragma once
// The CT-e component (TspdCTe): its operation mode, the tomador's XML folder and the calls the
// native manager makes for CT-e (the batch turned into XML, signed, sent synchronously,
// consulted, cancelled by event, a number range voided, the service status). Like the NF-e
// component it hands every call to the service its configuration file (cteConfig.ini) names:
// the simulated one answers with the authority's XML, scripted per access key; without it every
// call raises EComponenteIndisponivel.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "edoc/autoridade_simulada.h"
#include "edoc/componente_fiscal.h"

namespace kapro::edoc {

enum class TModoOperacaoCTe { moNormal, moFSDA, moSVCRS, moSVCSP, moEPEC, moNFF };

class IServicoCTe {
 public:
  virtual ~IServicoCTe() = default;
  // The TX2 batch as the CT-e's XML.
  virtual std::string GerarXMLporTX2(const std::string& Tx2) = 0;
  virtual std::string AssinarCT(const std::string& Xml) = 0;
  // The authority's answer to one signed CT-e (retCTe with its protCTe).
  virtual std::string EnviarCTSincrono(const std::string& Xml) = 0;
  virtual std::string ConsultarCT(const std::string& ChaveAcesso) = 0;
  // The answer to the cancellation event (retEventoCTe).
  virtual std::string CancelarCTEvento(const TEventoCancelamento& Evento) = 0;
  virtual std::string InutilizarCT(const TInutilizacao& Faixa) = 0;
  virtual std::string StatusDoServico() = 0;
  virtual TDateTime VencimentoCertificado() = 0;
  // The DACTE of the CT-e's XML as the PDF file `ArquivoPdf` (template `Modelo`, empty for the
  // component's own; `Formato` 1 for portrait).
  virtual void ExportarDACTEParaPDF(const std::string& Xml, const std::string& Modelo,
                                    const std::string& ArquivoPdf, int Formato) = 0;
  // The DACTE of the CT-e's XML printed on `Impressora` (empty: the default printer).
  virtual void ImprimirDACTE(const std::string& Xml, const std::string& Modelo,
                             const std::string& Impressora) = 0;
};

class TspdCTe : public TspdComponente {
 public:
  TspdCTe();
  ~TspdCTe() override;

  TModoOperacaoCTe ModoOperacaoCTe = TModoOperacaoCTe::moNormal;
  // Where the authorised CT-e's file (key + "-cte.xml") is left; [Componente]
  // DiretorioXmlTomadorServico of the configuration file.
  std::string DiretorioXmlTomadorServico;

  std::string GerarXMLporTX2(const std::string& Tx2);
  std::string AssinarCT(const std::string& Xml);
  std::string EnviarCTSincrono(const std::string& Xml);
  std::string ConsultarCT(const std::string& ChaveAcesso);
  std::string CancelarCTEvento(const TEventoCancelamento& Evento);
  std::string InutilizarCT(const TInutilizacao& Faixa);
  std::string StatusDoServico();
  TDateTime VencimentoCertificado();
  void ExportarDACTEParaPDF(const std::string& Xml, const std::string& Modelo,
                            const std::string& ArquivoPdf, int Formato);
  void ImprimirDACTE(const std::string& Xml, const std::string& Modelo,
                     const std::string& Impressora);
  // Sends `Email` to the taker with the CT-e's XML and DACTE files and, when given, one more
  // attachment.
  void EnviarConhecimentoTomadorAnexos(const std::string& ArquivoXml, const std::string& ArquivoPdf,
                                       const std::string& Anexo);

  IServicoCTe& Servico() { return *FServico; }

 protected:
  void CriaServico() override;
  const char* Documento() const override { return "CT-e"; }

 private:
  std::unique_ptr<IServicoCTe> FServico;
};

// What the simulated authority does with one CT-e; "+circulacao" after the outcome refuses its
// cancellation (219). An unknown text raises.
using TRoteiroCTe = TRoteiroEnvio;
TRoteiroCTe LeRoteiroCTe(const std::string& Texto);

class TServicoCTeSimulado : public IServicoCTe {
 public:
  explicit TServicoCTeSimulado(const TspdCTe& Componente);

  void DefinirPadrao(const TRoteiroCTe& Roteiro) { FAutoridade.DefinirPadrao(Roteiro); }
  void Roteirizar(const std::string& ChaveAcesso, const TRoteiroCTe& Roteiro) {
    FAutoridade.Roteirizar(ChaveAcesso, Roteiro);
  }
  void DefinirStatus(const std::string& CStat, const std::string& XMotivo) {
    FAutoridade.DefinirStatus(CStat, XMotivo);
  }
  void DefinirVencimentoCertificado(TDateTime Vencimento) { FVencimento = Vencimento; }
  // The XMLs the service received, in order.
  const std::vector<std::string>& Enviados() const { return FEnviados; }
  // The DACTE printed: the access key and the printer of each, in order.
  const std::vector<std::pair<std::string, std::string>>& Impressos() const { return FImpressos; }

  // The stand-in XML carries the key, series, number, issue, emitter and service total of the
  // batch's CT-e; a batch without one raises.
  std::string GerarXMLporTX2(const std::string& Tx2) override;
  std::string AssinarCT(const std::string& Xml) override { return FAutoridade.Assina(Xml); }
  std::string EnviarCTSincrono(const std::string& Xml) override;
  std::string ConsultarCT(const std::string& ChaveAcesso) override {
    return FAutoridade.Consulta(ChaveAcesso);
  }
  // Run as a cancellation event arrives, before it is answered (a throw stands for a
  // transport failure).
  void AoCancelar(std::function<void()> Acao) { FAoCancelar = std::move(Acao); }
  std::string CancelarCTEvento(const TEventoCancelamento& Evento) override;
  // A number of a range voided before (same series) is refused (256).
  std::string InutilizarCT(const TInutilizacao& Faixa) override;
  std::string StatusDoServico() override { return FAutoridade.Status(); }
  TDateTime VencimentoCertificado() override { return FVencimento; }
  void ExportarDACTEParaPDF(const std::string& Xml, const std::string& Modelo,
                            const std::string& ArquivoPdf, int Formato) override;
  // Recorded (the XML must carry the key); no printer is spoken to.
  void ImprimirDACTE(const std::string& Xml, const std::string& Modelo,
                     const std::string& Impressora) override;

 private:
  std::function<void()> FAoCancelar;
  TAutoridadeSimulada FAutoridade;
  std::vector<std::tuple<std::string, long long, long long>> FInutilizadas;
  std::vector<std::string> FEnviados;
  std::vector<std::pair<std::string, std::string>> FImpressos;
  TDateTime FVencimento;
};

}  // namespace kapro::edoc
