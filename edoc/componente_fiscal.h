#pragma once
// The fiscal-document components the native manager drives in process (TspdNFe, TspdCTe,
// TspdMDFe, TspdNFCe). Each component holds its configuration (software house, company,
// certificate, environment, mode, folders, printed-document logo) and hands every call that
// reaches the tax authority to its service. The service is chosen by the component's own
// configuration file (LoadConfig): without one, or with any value but "Simulado" in
// [Componente] Implementacao, every such call fails with EComponenteIndisponivel and the
// documents stay as they are. The simulated service answers with the authority's own XML,
// scripted per access key (componente_simulado.h).
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"

namespace kapro::edoc {

// A call that needs the tax authority on an installation without the fiscal components.
class EComponenteIndisponivel : public Exception {
 public:
  using Exception::Exception;
};

enum class TModoOperacao { moNormal, moSVCAN, moSVCRS, moEPEC };

// "Simulado" picks the simulated service; anything else the unavailable one.
enum class TImplementacaoComponente { Indisponivel, Simulado };

// The cancellation event of one document.
struct TEventoCancelamento {
  std::string ChaveAcesso, Protocolo, IdLote = "1", FusoHorario;
  int Sequencia = 1;
  std::string DataHoraEvento;  // "yyyy-mm-ddThh:nn:ss"
  std::string Justificativa;
};

// A number range to void.
struct TInutilizacao {
  std::string IdNota, Ano, CnpjCpf, Modelo, Serie, NumeroInicial, NumeroFinal, Justificativa;
};

// The NF-e calls that need the tax authority (or the component's own conversion and signing).
class IServicoNFe {
 public:
  virtual ~IServicoNFe() = default;
  // The TX2 batch as the layout's XML batch.
  virtual std::string ConverterLoteParaXml(const std::string& Lote) = 0;
  virtual std::string AssinarNota(const std::string& Xml) = 0;
  // The authority's answer to the batch (retEnviNFe). In EPEC mode, unless the batch ignores
  // the mode ("ignorarmodo=true"), its receipt answers each note with the EPEC registration
  // (124).
  virtual std::string EnviarNF(const std::string& NumeroLote, const std::string& Xml) = 0;
  virtual std::string ConsultarRecibo(const std::string& Recibo) = 0;
  virtual std::string ConsultarNF(const std::string& ChaveAcesso) = 0;
  virtual std::string CancelarNFeEvento(const TEventoCancelamento& Evento) = 0;
  virtual std::string InutilizarNF(const TInutilizacao& Faixa) = 0;
  virtual std::string StatusDoServico() = 0;
  // The taxpayer registry's answer (retConsCad) for a document of kind "CNPJ", "IE" or "CPF".
  virtual std::string ConsultarCadastro(const std::string& Documento,
                                        const std::string& TipoDocumento,
                                        const std::string& UF) = 0;
  virtual TDateTime VencimentoCertificado() = 0;
  // The DANFE of the document's XML as a PDF file `ArquivoPdf`, from the template `Modelo`.
  virtual void ExportarDanfe(const std::string& NumeroLote, const std::string& Xml,
                             const std::string& Modelo, const std::string& ArquivoPdf) = 0;
  // The DANFE of the document's XML on the printer `Impressora` (empty: the default one).
  virtual void ImprimirDanfe(const std::string& NumeroLote, const std::string& Xml,
                             const std::string& Modelo, const std::string& Impressora) = 0;
};

// The component's e-mail to a document's recipient: the company's SMTP account (a login only
// with a user) and the message. The password goes to the mail server only.
struct TEmailComponente {
  std::string ServidorSmtp, Remetente, Usuario, Senha;
  int Porta = 25;
  std::string Destinatario, ComCopia, ComCopiaOculta, Assunto, Mensagem;
};

class TspdNFe;

// Installation settings of every component: the software house's tax number and token
// (KAPRO_EDOC_CNPJ_SH / CnpjSoftwareHouse and KAPRO_EDOC_TOKEN_SH / TokenSoftwareHouse of
// [eDoc]). The token is never logged nor shown.
struct TSoftwareHouse {
  std::string Cnpj, Token;
};
TSoftwareHouse LeSoftwareHouse();

// What every component kind has in common.
class TspdComponente;
// "Produção" or "Homologação", followed by " (simulado)" for the simulated service.
std::string DescricaoAmbiente(const TspdComponente& c);

class TspdComponente {
 public:
  virtual ~TspdComponente() = default;

  // Reads the component's configuration file (an ini file): [Componente] Implementacao,
  // Ambiente (the authority's tpAmb: 1 production, 2 homologation), DiretorioXmlDestinatario,
  // DiretorioTemplates, LogotipoEmitente, and, for the simulated service, [Simulacao]. A file
  // without NumeracaoAmbiente=tpAmb numbers Ambiente the old way (0 production, 1
  // homologation): its value is read that way once, written back in tpAmb with the marker, and
  // a line is logged. A file that cannot be read, or an Ambiente out of range, raises.
  void LoadConfig(const std::string& Arquivo);

  TImplementacaoComponente Implementacao() const { return FImplementacao; }
  // "O componente fiscal de " + kind + " não está disponível..."
  std::string TextoIndisponivel() const;
  // Raises EComponenteIndisponivel with that text unless a service of ours is configured.
  void ExigeServico() const;
  const std::string& ArquivoConfiguracao() const { return FArquivoConfiguracao; }

  std::string CnpjSoftwareHouse, TokenSoftwareHouse;
  bool AtualizarArquivoServidores = true;
  std::string CNPJ, UF, CaminhoCertificado, SenhaCertificado;
  int Ambiente = 2;  // the authority's tpAmb: 1 production, 2 homologation
  TModoOperacao ModoOperacao = TModoOperacao::moNormal;
  std::string DiretorioXmlDestinatario;
  std::string DiretorioTemplates;  // the printed documents' templates
  // The printed document's settings (DANFE, DACTE, DAMDFE or DANFCE).
  struct {
    std::string LogotipoEmitente;
  } Impressao;

  // The e-mail the component sends to a document's recipient.
  TEmailComponente Email;

 protected:
  // Sends `Email` with the files `Anexos` attached (each under its own file name; the MIME
  // boundary is made of `ChaveAcesso`). Needs the component like every call of it; a refused or
  // unreachable mail server raises ENetError.
  void EnviaEmail(const std::string& ChaveAcesso, const std::vector<std::string>& Anexos);

  // The kind's service for the implementation the file names.
  virtual void CriaServico() = 0;
  virtual const char* Documento() const = 0;

 private:
  TImplementacaoComponente FImplementacao = TImplementacaoComponente::Indisponivel;
  std::string FArquivoConfiguracao;
};

class TspdNFe : public TspdComponente {
 public:
  TspdNFe();
  ~TspdNFe() override;

  void ConfigurarSoftwareHouse(const std::string& Cnpj, const std::string& Token);

  std::string ConverterLoteParaXml(const std::string& Lote);
  std::string AssinarNota(const std::string& Xml);
  std::string EnviarNF(const std::string& NumeroLote, const std::string& Xml);
  std::string ConsultarRecibo(const std::string& Recibo);
  std::string ConsultarNF(const std::string& ChaveAcesso);
  std::string CancelarNFeEvento(const TEventoCancelamento& Evento);
  std::string InutilizarNF(const TInutilizacao& Faixa);
  std::string StatusDoServico();
  std::string ConsultarCadastro(const std::string& Documento, const std::string& TipoDocumento,
                                const std::string& UF);
  TDateTime VencimentoCertificado();
  void ExportarDanfe(const std::string& NumeroLote, const std::string& Xml,
                     const std::string& Modelo, const std::string& ArquivoPdf);
  void ImprimirDanfe(const std::string& NumeroLote, const std::string& Xml,
                     const std::string& Modelo, const std::string& Impressora);

  // Sends `Email` to its recipient with the files `Anexos` attached.
  void EnviarNotaDestinatarioAnexos(const std::string& ChaveAcesso,
                                    const std::vector<std::string>& Anexos) {
    EnviaEmail(ChaveAcesso, Anexos);
  }

  // The service in use (the simulated one's script is set through it in tests).
  IServicoNFe& Servico() { return *FServico; }

 protected:
  void CriaServico() override;
  const char* Documento() const override { return "NF-e"; }

 private:
  std::unique_ptr<IServicoNFe> FServico;
};

// The other kinds hold their configuration; their calls come with their own documents (the
// CT-e component: componente_cte.h, the MDF-e one: componente_mdfe.h).
class TspdNFCe : public TspdComponente {
 protected:
  void CriaServico() override {}
  const char* Documento() const override { return "NFC-e"; }
};

}  // namespace kapro::edoc

#include "edoc/componente_cte.h"  // IWYU pragma: export
