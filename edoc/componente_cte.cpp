/*
 * Routes each document call of TspdCTe to the one service object in FServico and implements the
 * two services it can hold, one that refuses every call and one that answers locally. A new
 * component starts with the refusing service, so calls made before CriaServico has installed the
 * simulated one throw. The simulated service turns a TX2 batch into a small XML tree, leaves
 * signing, sending, consulting and cancelling to FAutoridade, and handles voided ranges and DACTE
 * output itself. Its sent XMLs, printed keys and voided ranges live only in memory and vanish when
 * CriaServico replaces the service.
 */
#include "edoc/componente_cte.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "edoc/componente_simulado.h"
#include "edoc/resposta_simulada.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

namespace {

const char* const kNsCTe = "http://www.portalfiscal.inf.br/cte";

// Fills FServico whenever no working service is configured, so the forwarding methods need no null
// test. The text is fixed at construction and becomes the message of each exception.
class TServicoCTeIndisponivel : public IServicoCTe {
 public:
  explicit TServicoCTeIndisponivel(std::string texto) : FTexto(std::move(texto)) {}
  std::string GerarXMLporTX2(const std::string&) override { Falha(); }
  std::string AssinarCT(const std::string&) override { Falha(); }
  std::string EnviarCTSincrono(const std::string&) override { Falha(); }
  std::string ConsultarCT(const std::string&) override { Falha(); }
  std::string CancelarCTEvento(const TEventoCancelamento&) override { Falha(); }
  std::string InutilizarCT(const TInutilizacao&) override { Falha(); }
  std::string StatusDoServico() override { Falha(); }
  TDateTime VencimentoCertificado() override { Falha(); }
  void ExportarDACTEParaPDF(const std::string&, const std::string&, const std::string&,
                            int) override {
    Falha();
  }
  void ImprimirDACTE(const std::string&, const std::string&, const std::string&) override {
    Falha();
  }

 private:
  // [[noreturn]] is what lets the overrides with a result type end without a return statement.
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

constexpr auto Agora = &AgoraSimulado;

// The answers are built as trees, so every value is escaped by the writer.
struct Resposta : RespostaSimulada {
  explicit Resposta(const char* nome) : RespostaSimulada(nome, kNsCTe, "4.00") {}
};

constexpr auto Filho = &FilhoXml;

constexpr auto Serializa = &SerializaXml;

}  // namespace

// ---- The component ----

TspdCTe::TspdCTe() : FServico(std::make_unique<TServicoCTeIndisponivel>(TextoIndisponivel())) {}

TspdCTe::~TspdCTe() = default;

// The folder is read before the implementation is chosen, so it takes effect even when the
// refusing service is installed.
void TspdCTe::CriaServico() {
  QSettings ini(QString::fromStdString(ArquivoConfiguracao()), QSettings::IniFormat);
  // Without the key the member keeps its present value; reading it unconditionally would overwrite
  // that with an empty text.
  if (ini.contains("Componente/DiretorioXmlTomadorServico"))
    DiretorioXmlTomadorServico =
        ini.value("Componente/DiretorioXmlTomadorServico").toString().toStdString();
  if (Implementacao() != TImplementacaoComponente::Simulado) {
    FServico = std::make_unique<TServicoCTeIndisponivel>(TextoIndisponivel());
    return;
  }
  // The service receives a reference to this component, which owns it through FServico and so
  // outlives it.
  auto simulado = std::make_unique<TServicoCTeSimulado>(*this);
  const auto texto = [&ini](const QString& chave) {
    return ini.value(chave).toString().toStdString();
  };
  LeSimulacao(ini, ArquivoConfiguracao(), *simulado, LeRoteiroCTe);
  // The reason alone has no effect: it is read only when StatusServico is present, and is empty if
  // its own key is absent.
  if (ini.contains("Simulacao/StatusServico"))
    simulado->DefinirStatus(texto("Simulacao/StatusServico"),
                            texto("Simulacao/MotivoStatusServico"));
  // Installed last, so an exception while the script is read leaves the previous service in place.
  // The assignment destroys that service, and references obtained earlier from Servico() must not
  // be used afterwards.
  FServico = std::move(simulado);
}

// This method and the plain forwards below add no checks of their own; exceptions from the service
// reach the caller unchanged.
std::string TspdCTe::GerarXMLporTX2(const std::string& Tx2) {
  return FServico->GerarXMLporTX2(Tx2);
}
std::string TspdCTe::AssinarCT(const std::string& Xml) {
  return FServico->AssinarCT(Xml);
}
std::string TspdCTe::EnviarCTSincrono(const std::string& Xml) {
  return FServico->EnviarCTSincrono(Xml);
}
std::string TspdCTe::ConsultarCT(const std::string& ChaveAcesso) {
  return FServico->ConsultarCT(ChaveAcesso);
}
std::string TspdCTe::CancelarCTEvento(const TEventoCancelamento& Evento) {
  return FServico->CancelarCTEvento(Evento);
}
std::string TspdCTe::InutilizarCT(const TInutilizacao& Faixa) {
  return FServico->InutilizarCT(Faixa);
}
std::string TspdCTe::StatusDoServico() {
  return FServico->StatusDoServico();
}
void TspdCTe::ExportarDACTEParaPDF(const std::string& Xml, const std::string& Modelo,
                                   const std::string& ArquivoPdf, int Formato) {
  FServico->ExportarDACTEParaPDF(Xml, Modelo, ArquivoPdf, Formato);
}

void TspdCTe::ImprimirDACTE(const std::string& Xml, const std::string& Modelo,
                            const std::string& Impressora) {
  FServico->ImprimirDACTE(Xml, Modelo, Impressora);
}

void TspdCTe::EnviarConhecimentoTomadorAnexos(const std::string& ArquivoXml,
                                              const std::string& ArquivoPdf,
                                              const std::string& Anexo) {
  std::vector<std::string> anexos = {ArquivoXml, ArquivoPdf};
  if (!Anexo.empty()) anexos.push_back(Anexo);
  // completeBaseName drops the folder and only the last suffix: "/tmp/123-cte.xml" gives
  // "123-cte".
  EnviaEmail(QFileInfo(QString::fromStdString(ArquivoXml)).completeBaseName().toStdString(),
             anexos);
}

void TServicoCTeSimulado::ImprimirDACTE(const std::string& Xml, const std::string&,
                                        const std::string& Impressora) {
  pugi::xml_document doc;
  const std::string id = doc.load_string(Xml.c_str())
                             ? doc.select_node("//infCte").node().attribute("Id").value()
                             : std::string();
  // The Id is "CTe" plus the 44 digits of the access key, 47 characters. XML that does not parse
  // or has no infCte leaves the text empty and ends here too.
  if (id.size() != 47) throw Exception("O XML do CT-e não tem a chave de acesso.");
  // substr(3) drops the "CTe" prefix, so the list holds the bare key.
  FImpressos.emplace_back(id.substr(3), Impressora);
}

// Template and format are ignored; the drawing depends on the XML alone.
void TServicoCTeSimulado::ExportarDACTEParaPDF(const std::string& Xml, const std::string&,
                                               const std::string& ArquivoPdf, int) {
  DesenhaDacteSimulado(Xml, ArquivoPdf);
}

TDateTime TspdCTe::VencimentoCertificado() {
  return FServico->VencimentoCertificado();
}

// ---- The simulated service ----

namespace {

const PerfilAutoridade kPerfilCTe{"CT-e",
                                  "CTe",
                                  "infCte",
                                  3,
                                  kNsCTe,
                                  "4.00",
                                  "CTe",
                                  "cteProc",
                                  "-cte.xml",
                                  "retConsStatServCte",
                                  '1',
                                  "219",
                                  "Rejeição: Circulação do CT-e verificada"};

}  // namespace

TRoteiroCTe LeRoteiroCTe(const std::string& Texto) {
  return LeRoteiroEnvio(Texto, "+circulacao", "CT-e");
}

// The lambda holds the component by reference and reads the folder at each call, so a folder
// changed after construction is still honoured. The certificate expires 365 days after the service
// is created unless DefinirVencimentoCertificado sets another date.
TServicoCTeSimulado::TServicoCTeSimulado(const TspdCTe& Componente)
    : FAutoridade(kPerfilCTe, Componente,
                  [&Componente] { return Componente.DiretorioXmlTomadorServico; }),
      FVencimento(Date() + 365) {}

std::string TServicoCTeSimulado::GerarXMLporTX2(const std::string& Tx2) {
  // The bill's own fields: the first occurrence of each between incluirCTe and salvarCTe.
  const auto campos = CamposTx2(Tx2, "incluirCTe", "salvarCTe");
  // Looks a field up by its upper-cased name and stops at the first match; a field that is absent
  // gives an empty text, not an error.
  const auto campo = [&campos](const char* nome) {
    if (campos)
      for (const auto& [id, valor] : *campos)
        if (id == Maiusculas(nome)) return valor;
    return std::string();
  };
  const std::string id = campo("id_3");
  // Only the key is compulsory. The other fields may be missing and then go into the XML empty.
  if (!campos || id.size() != 47 || id.compare(0, 3, "CTe") != 0)
    throw Exception("Lote TX2 sem CT-e (incluirCTe ... salvarCTe com a chave de acesso id_3).");
  pugi::xml_document doc;
  pugi::xml_node cte = doc.append_child("CTe");
  cte.append_attribute("xmlns") = kNsCTe;
  pugi::xml_node inf = cte.append_child("infCte");
  inf.append_attribute("Id") = id.c_str();
  inf.append_attribute("versao") = campo("versao_2").c_str();
  pugi::xml_node ide = inf.append_child("ide");
  Filho(ide, "serie", campo("serie_11"));
  Filho(ide, "nCT", campo("nCT_12"));
  Filho(ide, "dhEmi", campo("dhEmi_13"));
  Filho(ide, "tpEmis", campo("tpEmis_15"));
  Filho(ide, "tpAmb", campo("tpAmb_17"));
  pugi::xml_node emitente = inf.append_child("emit");
  Filho(emitente, "CNPJ", campo("cnpj_95"));
  Filho(emitente, "xNome", campo("xNome_97"));
  Filho(inf.append_child("vPrest"), "vTPrest", campo("vTPrest_228"));
  return Serializa(cte);
}

std::string TServicoCTeSimulado::EnviarCTSincrono(const std::string& Xml) {
  // Recorded before the authority answers, so Enviados also shows an XML whose sending threw.
  FEnviados.push_back(Xml);
  return FAutoridade.EnviaSincrono(Xml);
}

std::string TServicoCTeSimulado::CancelarCTEvento(const TEventoCancelamento& Evento) {
  // Runs first, so if it throws the authority never sees the event and its state is unchanged.
  if (FAoCancelar) FAoCancelar();
  return FAutoridade.Cancela(Evento.ChaveAcesso, Evento.Protocolo, Evento.Sequencia);
}

// Two ranges of one series clash when each starts no later than the other ends. With 10 to 20
// voided, 15 to 25 is refused (15 <= 20 and 10 <= 25), while 21 to 30 passes because 21 > 20. The
// same numbers in another series do not clash.
std::string TServicoCTeSimulado::InutilizarCT(const TInutilizacao& Faixa) {
  const long long inicial = std::atoll(Faixa.NumeroInicial.c_str());
  const long long final = std::atoll(Faixa.NumeroFinal.c_str());
  Resposta r("retInutCTe");
  pugi::xml_node inf = r.raiz.append_child("infInut");
  Filho(inf, "tpAmb", FAutoridade.TpAmb());
  for (const auto& [serie, ini, fim] : FInutilizadas)
    if (serie == Faixa.Serie && inicial <= fim && ini <= final) {
      Filho(inf, "cStat", "256");
      MotivoSimulado(inf, "Rejeição: Um número da faixa já foi inutilizado");
      Filho(inf, "dhRecbto", Agora());
      return r.Texto();
    }
  // Reached only when no earlier range clashes, so a refused request leaves the list as it was and
  // uses up no protocol number.
  FInutilizadas.emplace_back(Faixa.Serie, inicial, final);
  const std::string nProt = FAutoridade.NovoProtocolo();
  // Only an accepted range gets an Id and an nProt, both from the same protocol number; the
  // refusal above carries neither.
  inf.prepend_attribute("Id") = ("ID" + nProt).c_str();
  Filho(inf, "cStat", "102");
  MotivoSimulado(inf, "Inutilização de número homologado");
  Filho(inf, "dhRecbto", Agora());
  Filho(inf, "nProt", nProt);
  return r.Texto();
}

}  // namespace kapro::edoc
