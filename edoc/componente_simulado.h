#pragma once
// The simulated NF-e service: it answers each call with the tax authority's XML, scripted per
// access key, keeps what it authorised, denied, cancelled or received in EPEC, and writes the
// recipient's files (key + "-nfe.xml", key + "-caneve.xml") into the component's recipient
// folder. Its "XML" is a
// stand-in carrying the batch's keys, parties and values: it converts and signs nothing. Every
// motive (xMotivo) it answers ends in " (simulado)", so that no screen takes its answers for the
// authority's.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "edoc/componente_fiscal.h"

namespace kapro::edoc {

enum class TDesfechoSimulado { Autorizada, Denegada, Rejeitada, Duplicidade, Invalida };

struct TRoteiroSimulado {
  TDesfechoSimulado Desfecho = TDesfechoSimulado::Autorizada;
  int ConsultasEmProcessamento = 0;  // receipt consults answered "105" first
};

// "autorizada", "denegada", "rejeitada", "duplicidade" (204, the note left in processing),
// "invalida" (the receipt and the key consults answer a page that is not a return),
// optionally followed by ":N" (N consults in process).
// An unknown text raises.
TRoteiroSimulado LeRoteiroSimulado(const std::string& Texto);

class TServicoNFeSimulado : public IServicoNFe {
 public:
  explicit TServicoNFeSimulado(const TspdComponente& Componente);

  void DefinirPadrao(const TRoteiroSimulado& Roteiro) { FPadrao = Roteiro; }
  void Roteirizar(const std::string& ChaveAcesso, const TRoteiroSimulado& Roteiro);
  void DefinirVencimentoCertificado(TDateTime Vencimento) { FVencimento = Vencimento; }
  void DefinirStatus(const std::string& CStat, const std::string& XMotivo);

  std::string ConverterLoteParaXml(const std::string& Lote) override;
  std::string AssinarNota(const std::string& Xml) override;
  std::string EnviarNF(const std::string& NumeroLote, const std::string& Xml) override;
  std::string ConsultarRecibo(const std::string& Recibo) override;
  std::string ConsultarNF(const std::string& ChaveAcesso) override;
  // Run as a cancellation event arrives, before it is answered (a throw stands for a
  // transport failure).
  void AoCancelar(std::function<void()> Acao) { FAoCancelar = std::move(Acao); }
  std::string CancelarNFeEvento(const TEventoCancelamento& Evento) override;
  std::string InutilizarNF(const TInutilizacao& Faixa) override;
  std::string StatusDoServico() override;
  // Every document an enabled taxpayer of the state asked.
  std::string ConsultarCadastro(const std::string& Documento, const std::string& TipoDocumento,
                                const std::string& UF) override;
  TDateTime VencimentoCertificado() override { return FVencimento; }
  // A one-page DANFE of the XML (an NFe or nfeProc): number, series, parties, total, the
  // access key with its bar code (interleaved 2 of 5) and the authorisation's protocol, marked
  // as a document of no fiscal value. The template is not read.
  void ExportarDanfe(const std::string& NumeroLote, const std::string& Xml,
                     const std::string& Modelo, const std::string& ArquivoPdf) override;
  // Records the key of the XML and the printer; an XML without a key raises.
  void ImprimirDanfe(const std::string& NumeroLote, const std::string& Xml,
                     const std::string& Modelo, const std::string& Impressora) override;
  // The DANFE printed: the access key and the printer of each, in order.
  const std::vector<std::pair<std::string, std::string>>& Impressos() const { return FImpressos; }

 private:
  std::function<void()> FAoCancelar;
  enum class Estado { Recebida, Autorizada, Denegada, Rejeitada, Duplicidade, Cancelada, EPEC };
  struct Documento {
    Estado estado = Estado::Recebida;
    std::string xml;  // the signed stand-in <NFe>
    std::string protocolo, dhRecbto, protocoloEvento, dhEvento;
  };
  struct Lote {
    std::vector<std::string> chaves;
    int emProcessamento = 0;
    std::string dhRecbto;
  };

  TRoteiroSimulado RoteiroDe(const std::string& chave) const;
  std::string NovoProtocolo();
  std::string ProtNFe(const std::string& chave, const Documento& d, const std::string& cStat,
                      const std::string& xMotivo) const;
  // A file of the recipient folder (none without a folder).
  void EscreveArquivo(const std::string& nome, const std::string& xml) const;

  const TspdComponente& FComponente;
  TRoteiroSimulado FPadrao;
  std::map<std::string, TRoteiroSimulado> FRoteiros;
  std::map<std::string, Documento> FDocumentos;
  std::map<std::string, Lote> FLotes;
  std::vector<std::tuple<std::string, long long, long long>> FInutilizadas;  // series, range
  TDateTime FVencimento;
  std::string FStatus = "107", FMotivoStatus = "Serviço em Operação";
  long long FSequencia = 0;
  std::vector<std::pair<std::string, std::string>> FImpressos;
};

// A one-page auxiliary document of no fiscal value: the title and what it stands for, one line
// per label and value, the access key grouped by four and as bars (interleaved 2 of 5), and the
// protocol when there is one.
void DesenhaDocumentoAuxiliar(const std::string& ArquivoPdf, const std::string& titulo,
                              const std::string& descricao,
                              const std::vector<std::pair<std::string, std::string>>& linhas,
                              const std::string& chave, const std::string& protocolo);

// The simulated components' DACTE: one page of a CT-e's XML (number, series, parties, the
// service's value, the key and its bars, the protocol), marked as of no fiscal value.
void DesenhaDacteSimulado(const std::string& Xml, const std::string& ArquivoPdf);

}  // namespace kapro::edoc
