/*
 * Implements the cargo-manifest component and its simulated tax authority. The component forwards
 * each operation to the service that CriaServico installed when the configuration was loaded. The
 * simulated service turns a TX2 batch into a reduced XML, draws the printed document from such
 * XML, and leaves the documents' states to FAutoridade. Sending, consulting, cancelling and
 * closing share that one object, so a closing succeeds only for a manifest it already holds as
 * authorised. Batches and closing events are also kept in arrival order for later inspection.
 */
#include "edoc/componente_mdfe.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "edoc/componente_simulado.h"
#include "edoc/resposta_simulada.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

const char* const kNsMDFe = "http://www.portalfiscal.inf.br/mdfe";

class TServicoMDFeIndisponivel : public IServicoMDFe {
 public:
  explicit TServicoMDFeIndisponivel(std::string texto) : FTexto(std::move(texto)) {}
  std::string ConverterTx2ParaXml(const std::string&) override { Falha(); }
  std::string AssinarMDFe(const std::string&) override { Falha(); }
  std::string EnviarMDFeSincrono(const std::string&) override { Falha(); }
  std::string ConsultarMDFe(const std::string&) override { Falha(); }
  std::string CancelarMDFe(const std::string&, const std::string&, const std::string&,
                           const std::string&, int, const std::string&) override {
    Falha();
  }
  std::string EncerrarMDFe(const TEventoEncerramento&) override { Falha(); }
  std::string StatusDoServico() override { Falha(); }
  TDateTime VencimentoCertificado() override { Falha(); }
  void ExportarMDFe(const std::string&, const std::string&, const std::string&, int) override {
    Falha();
  }

 private:
  // Throws the text fixed at construction. As it is noreturn, the overrides that promise a value
  // need no return statement.
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

// These three constants are function pointers giving shared helpers a short local name. A function
// pointer carries no default arguments, so calls through them must pass every argument.
constexpr auto Agora = &AgoraSimulado;

constexpr auto Filho = &FilhoXml;

constexpr auto Serializa = &SerializaXml;

}  // namespace

// ---- The component ----

TspdMDFe::TspdMDFe() : FServico(std::make_unique<TServicoMDFeIndisponivel>(TextoIndisponivel())) {}

TspdMDFe::~TspdMDFe() = default;

// Runs at the end of LoadConfig, once the implementation and file name are known. The new service
// replaces the old one only after its script has been read, so an exception while reading keeps
// the previous service.
void TspdMDFe::CriaServico() {
  if (Implementacao() != TImplementacaoComponente::Simulado) {
    FServico = std::make_unique<TServicoMDFeIndisponivel>(TextoIndisponivel());
    return;
  }
  QSettings ini(QString::fromStdString(ArquivoConfiguracao()), QSettings::IniFormat);
  // The service keeps a reference to this component. Owning it through FServico ensures that it
  // does not outlive the component.
  auto simulado = std::make_unique<TServicoMDFeSimulado>(*this);
  LeSimulacao(ini, ArquivoConfiguracao(), *simulado, LeRoteiroMDFe);
  FServico = std::move(simulado);
}

std::string TspdMDFe::ConverterTx2ParaXml(const std::string& Tx2) {
  return FServico->ConverterTx2ParaXml(Tx2);
}
std::string TspdMDFe::AssinarMDFe(const std::string& Xml) {
  return FServico->AssinarMDFe(Xml);
}
std::string TspdMDFe::EnviarMDFeSincrono(const std::string& Xml) {
  return FServico->EnviarMDFeSincrono(Xml);
}
std::string TspdMDFe::ConsultarMDFe(const std::string& ChaveAcesso) {
  return FServico->ConsultarMDFe(ChaveAcesso);
}
std::string TspdMDFe::CancelarMDFe(const std::string& ChaveAcesso, const std::string& Protocolo,
                                   const std::string& Justificativa,
                                   const std::string& DataHoraEvento, int Sequencia,
                                   const std::string& FusoHorario) {
  return FServico->CancelarMDFe(ChaveAcesso, Protocolo, Justificativa, DataHoraEvento, Sequencia,
                                FusoHorario);
}
std::string TspdMDFe::EncerrarMDFe(const TEventoEncerramento& Evento) {
  return FServico->EncerrarMDFe(Evento);
}
std::string TspdMDFe::StatusDoServico() {
  return FServico->StatusDoServico();
}
TDateTime TspdMDFe::VencimentoCertificado() {
  return FServico->VencimentoCertificado();
}
void TspdMDFe::ExportarMDFe(const std::string& Xml, const std::string& Modelo,
                            const std::string& ArquivoPdf, int Formato) {
  FServico->ExportarMDFe(Xml, Modelo, ArquivoPdf, Formato);
}

// Overwrites the recipient in Email, and the new value remains there after the call; the server,
// sender, subject and message must already be filled in. A failure leaves as an exception, so the
// returned text always means that sending finished without one.
std::string TspdMDFe::EnviaEmailXMLMDFe(const std::string& ArquivoXml,
                                        const std::string& ArquivoPdf,
                                        const std::string& Destinatario) {
  Email.Destinatario = Destinatario;
  // The XML's file name without its last extension only feeds the MIME boundary here: for
  // abc-mdfe.xml that is abc-mdfe.
  EnviaEmail(QFileInfo(QString::fromStdString(ArquivoXml)).completeBaseName().toStdString(),
             {ArquivoXml, ArquivoPdf});
  return "Email enviado com sucesso";
}

// ---- The simulated service ----

namespace {

// The values are matched to the fields of PerfilAutoridade by position, so a change in that
// structure's order must be repeated here.
const PerfilAutoridade kPerfilMDFe{
    "MDF-e",
    "MDFe",
    "infMDFe",
    4,
    kNsMDFe,
    "3.00",
    "MDFe",
    "mdfeProc",
    "-mdfe.xml",
    "retConsStatServMDFe",
    '9',
    "218",
    "Rejeição: MDF-e já está cancelado ou fora do prazo de cancelamento"};

}  // namespace

// The parser is shared with other documents; only the cancellation-refusal suffix and the document
// name given here are particular to the manifest.
TRoteiroMDFe LeRoteiroMDFe(const std::string& Texto) {
  return LeRoteiroEnvio(Texto, "+recusacancelamento", "MDF-e");
}

// The folder is passed as a function rather than a value, so a later change to the component's
// DiretorioXmlDestinatario is seen. The certificate expires 365 days from today until
// DefinirVencimentoCertificado sets another date.
TServicoMDFeSimulado::TServicoMDFeSimulado(const TspdMDFe& Componente)
    : FAutoridade(kPerfilMDFe, Componente,
                  [&Componente] { return Componente.DiretorioXmlDestinatario; }),
      FVencimento(Date() + 365) {}

std::string TServicoMDFeSimulado::ConverterTx2ParaXml(const std::string& Tx2) {
  // Recorded before any check, so a batch that is rejected below still appears in Lotes().
  FLotes.push_back(Tx2);
  // The manifest's own fields, in their order, between incluirenviMDFe and salvarenviMDFe.
  const auto campos = CamposTx2(Tx2, "incluirenviMDFe", "salvarenviMDFe");
  // Field ids are the tag's name and its number: the first whose name is `nome`.
  const auto campo = [&campos](const char* nome) {
    // The underscore ends the name: "Id" becomes "ID_", which matches ID_3 but not a longer name
    // that merely begins with ID. When a name occurs more than once, the earliest field wins.
    const std::string p = Maiusculas(nome) + "_";
    if (campos)
      for (const auto& [id, valor] : *campos)
        if (id.compare(0, p.size(), p) == 0) return valor;
    // A missing field and a batch without a manifest both give an empty text, so callers need not
    // tell them apart.
    return std::string();
  };
  const std::string id = campo("Id");
  // A full id has 48 characters: the 4 of "MDFe" and the 44 of the access key. Only the length and
  // the prefix are tested, not that the rest is numeric.
  if (!campos || id.size() != 48 || id.compare(0, 4, "MDFe") != 0)
    throw Exception(
        "Lote TX2 sem MDF-e (incluirenviMDFe ... salvarenviMDFe com a chave de acesso id_3).");
  pugi::xml_document doc;
  pugi::xml_node mdfe = doc.append_child("MDFe");
  mdfe.append_attribute("xmlns") = kNsMDFe;
  pugi::xml_node inf = mdfe.append_child("infMDFe");
  inf.append_attribute("Id") = id.c_str();
  inf.append_attribute("versao") = "3.00";
  // ExportarMDFe reads the series, number, issue, emitter and cargo value back by these element
  // names, so the two methods must change together.
  pugi::xml_node ide = inf.append_child("ide");
  Filho(ide, "serie", campo("serie"));
  Filho(ide, "nMDF", campo("nMDF"));
  Filho(ide, "dhEmi", campo("dhEmi"));
  Filho(ide, "tpEmis", campo("tpEmis"));
  Filho(ide, "tpAmb", campo("tpAmb"));
  pugi::xml_node emitente = inf.append_child("emit");
  Filho(emitente, "CNPJ", campo("CNPJ"));
  Filho(emitente, "xNome", campo("xNome"));
  Filho(inf.append_child("tot"), "vCarga", campo("vCarga"));
  return Serializa(mdfe);
}

std::string TServicoMDFeSimulado::CancelarMDFe(const std::string& ChaveAcesso,
                                               const std::string& Protocolo,
                                               const std::string& Justificativa, const std::string&,
                                               int Sequencia, const std::string&) {
  // The text is trimmed before it is measured, so fifteen spaces count as zero and are refused.
  // The refusal returns before Cancela is reached, leaving the manifest's state untouched and the
  // event protocol empty.
  if (Trim(Justificativa).size() < 15)
    return FAutoridade.RespostaEvento(ChaveAcesso, "110111", "Cancelamento", Sequencia, "255",
                                      "Rejeição: Justificativa com menos de 15 caracteres", Agora(),
                                      "");
  return FAutoridade.Cancela(ChaveAcesso, Protocolo, Sequencia);
}

std::string TServicoMDFeSimulado::EncerrarMDFe(const TEventoEncerramento& Evento) {
  // Refused closings are recorded too, since this comes before the state is examined.
  FEncerramentos.push_back(Evento);
  TAutoridadeSimulada::Documento* d = FAutoridade.Busca(Evento.ChaveAcesso);
  // Covers an unknown key as well, for which d is null. The branches below dereference d only when
  // this is true.
  const bool autorizada = d && d->estado == TAutoridadeSimulada::Estado::Autorizada;
  // Starts from the accepted answer, and the refusing branches replace the code and text. nProt
  // stays empty unless the closing is accepted.
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a MDF-e", nProt;
  // Read once, so that the time stored in the document and the one in the answer are the same.
  const std::string dh = Agora();
  // The protocol is compared only for an authorised manifest, giving 222 when it differs. An
  // unknown, cancelled or already closed one gets 609 whatever its protocol.
  if (autorizada && d->protocolo != Evento.Protocolo) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (autorizada) {
    // Leaving the authorised state is what makes a second closing of the same manifest fall into
    // the 609 branch.
    d->estado = TAutoridadeSimulada::Estado::Encerrada;
    d->protocoloEvento = nProt = FAutoridade.NovoProtocolo();
    d->dhEvento = dh;
  } else {
    cStat = "609";
    xMotivo = "Rejeição: MDF-e não está autorizado";
  }
  return FAutoridade.RespostaEvento(Evento.ChaveAcesso, "110112", "Encerramento", Evento.Sequencia,
                                    cStat, xMotivo, dh, nProt);
}

// The template and the format are ignored here: the simulated drawing has one layout.
void TServicoMDFeSimulado::ExportarMDFe(const std::string& Xml, const std::string&,
                                        const std::string& ArquivoPdf, int) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()))
    throw Exception("O XML do MDF-e não pôde ser lido para gerar o DAMDFE.");
  // The search covers any depth, so a bare manifest and one wrapped together with its protocol
  // both work. If nothing is found, pugixml gives a null node whose attributes read as empty, and
  // the key test below raises.
  const pugi::xml_node inf = doc.select_node("//infMDFe").node();
  const std::string id = inf.attribute("Id").value();
  // Drops the "MDFe" prefix, so a 48-character id leaves the 44-character key. The length test
  // avoids the exception substr throws when the start lies beyond the end.
  const std::string chave = id.size() > 4 ? id.substr(4) : std::string();
  if (chave.size() != 44) throw Exception("O XML do MDF-e não tem a chave de acesso.");
  // Paths are relative to infMDFe. An absent element gives an empty text, so the document is still
  // drawn with that field blank.
  const auto texto = [&](const char* caminho) {
    return std::string(inf.select_node(caminho).node().child_value());
  };
  // A manifest without a protocol is drawn as well, with an empty authorisation text; otherwise
  // the text is the protocol number, a hyphen and the time of receipt.
  const pugi::xml_node prot = doc.select_node("//protMDFe/infProt").node();
  DesenhaDocumentoAuxiliar(
      ArquivoPdf, "DAMDFE", "Documento Auxiliar do Manifesto Eletrônico de Documentos Fiscais",
      {{"Número / Série", texto("ide/nMDF") + " / " + texto("ide/serie")},
       {"Emissão", texto("ide/dhEmi")},
       {"Emitente", texto("emit/xNome") + "  CNPJ " + texto("emit/CNPJ")},
       {"Valor da carga", texto("tot/vCarga")}},
      chave,
      prot ? std::string(prot.child_value("nProt")) + " - " + prot.child_value("dhRecbto")
           : std::string());
}

}  // namespace kapro::edoc
