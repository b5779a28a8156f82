#pragma once
// The MDF-e component (TspdMDFe): the calls the native manager makes for cargo manifests (the
// batch turned into XML, signed, sent synchronously, consulted, cancelled and closed by event,
// the DAMDFE, the e-mail, the service status). Like the other components it hands every call to
// the service its configuration file (mdfeConfig.ini) names: the simulated one answers with
// the authority's XML, scripted per access key; without it every call raises
// EComponenteIndisponivel.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edoc/componente_cte.h"

namespace kapro::edoc {

// The closing event of one manifest, at the municipality and state where the trip ended.
struct TEventoEncerramento {
  std::string ChaveAcesso, Protocolo, FusoHorario, CodigoMunicipio, CodigoUF;
  std::string DataEncerramento;  // "yyyy-mm-dd"
  int Sequencia = 1;
  std::string DataHoraEvento;  // "yyyy-mm-ddThh:nn:ss" and the zone
};

class IServicoMDFe {
 public:
  virtual ~IServicoMDFe() = default;
  virtual std::string ConverterTx2ParaXml(const std::string& Tx2) = 0;
  virtual std::string AssinarMDFe(const std::string& Xml) = 0;
  // The authority's answer to one signed manifest (retMDFe with its protMDFe).
  virtual std::string EnviarMDFeSincrono(const std::string& Xml) = 0;
  virtual std::string ConsultarMDFe(const std::string& ChaveAcesso) = 0;
  virtual std::string CancelarMDFe(const std::string& ChaveAcesso, const std::string& Protocolo,
                                   const std::string& Justificativa,
                                   const std::string& DataHoraEvento, int Sequencia,
                                   const std::string& FusoHorario) = 0;
  virtual std::string EncerrarMDFe(const TEventoEncerramento& Evento) = 0;
  virtual std::string StatusDoServico() = 0;
  virtual TDateTime VencimentoCertificado() = 0;
  // The DAMDFE of the manifest's XML as the PDF file `ArquivoPdf` (template `Modelo`, empty
  // for the component's own; `Formato` 1 for PDF).
  virtual void ExportarMDFe(const std::string& Xml, const std::string& Modelo,
                            const std::string& ArquivoPdf, int Formato) = 0;
};

class TspdMDFe : public TspdComponente {
 public:
  TspdMDFe();
  ~TspdMDFe() override;

  std::string ConverterTx2ParaXml(const std::string& Tx2);
  std::string AssinarMDFe(const std::string& Xml);
  std::string EnviarMDFeSincrono(const std::string& Xml);
  std::string ConsultarMDFe(const std::string& ChaveAcesso);
  std::string CancelarMDFe(const std::string& ChaveAcesso, const std::string& Protocolo,
                           const std::string& Justificativa, const std::string& DataHoraEvento,
                           int Sequencia, const std::string& FusoHorario);
  std::string EncerrarMDFe(const TEventoEncerramento& Evento);
  std::string StatusDoServico();
  TDateTime VencimentoCertificado();
  void ExportarMDFe(const std::string& Xml, const std::string& Modelo,
                    const std::string& ArquivoPdf, int Formato);
  // Sends `Email` with the manifest's XML and DAMDFE files; the answer's text on success.
  std::string EnviaEmailXMLMDFe(const std::string& ArquivoXml, const std::string& ArquivoPdf,
                                const std::string& Destinatario);

  IServicoMDFe& Servico() { return *FServico; }

 protected:
  void CriaServico() override;
  const char* Documento() const override { return "MDF-e"; }

 private:
  std::unique_ptr<IServicoMDFe> FServico;
};

// What the simulated authority does with one manifest: the outcomes of a CT-e's
// (autoridade_simulada.h), "+recusacancelamento" for a cancellation refused (218).
using TRoteiroMDFe = TRoteiroEnvio;
// An unknown text raises.
TRoteiroMDFe LeRoteiroMDFe(const std::string& Texto);

class TServicoMDFeSimulado : public IServicoMDFe {
 public:
  explicit TServicoMDFeSimulado(const TspdMDFe& Componente);

  void DefinirPadrao(const TRoteiroMDFe& Roteiro) { FAutoridade.DefinirPadrao(Roteiro); }
  void Roteirizar(const std::string& ChaveAcesso, const TRoteiroMDFe& Roteiro) {
    FAutoridade.Roteirizar(ChaveAcesso, Roteiro);
  }
  void DefinirVencimentoCertificado(TDateTime Vencimento) { FVencimento = Vencimento; }
  // The TX2 batches received, in order.
  const std::vector<std::string>& Lotes() const { return FLotes; }
  // The closing events received, in order.
  const std::vector<TEventoEncerramento>& Encerramentos() const { return FEncerramentos; }

  // The stand-in XML carries the key, series, number, issue, emitter, plate and cargo value of
  // the batch's manifest; a batch without one raises.
  std::string ConverterTx2ParaXml(const std::string& Tx2) override;
  std::string AssinarMDFe(const std::string& Xml) override { return FAutoridade.Assina(Xml); }
  std::string EnviarMDFeSincrono(const std::string& Xml) override {
    return FAutoridade.EnviaSincrono(Xml);
  }
  std::string ConsultarMDFe(const std::string& ChaveAcesso) override {
    return FAutoridade.Consulta(ChaveAcesso);
  }
  // A justification under 15 characters is refused (255).
  std::string CancelarMDFe(const std::string& ChaveAcesso, const std::string& Protocolo,
                           const std::string& Justificativa, const std::string& DataHoraEvento,
                           int Sequencia, const std::string& FusoHorario) override;
  // Only an authorised manifest with its own protocol is closed (132 at the next consult).
  std::string EncerrarMDFe(const TEventoEncerramento& Evento) override;
  std::string StatusDoServico() override { return FAutoridade.Status(); }
  TDateTime VencimentoCertificado() override { return FVencimento; }
  void ExportarMDFe(const std::string& Xml, const std::string& Modelo,
                    const std::string& ArquivoPdf, int Formato) override;

 private:
  TAutoridadeSimulada FAutoridade;
  std::vector<std::string> FLotes;
  std::vector<TEventoEncerramento> FEncerramentos;
  TDateTime FVencimento;
};

}  // namespace kapro::edoc
