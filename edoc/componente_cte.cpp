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
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

constexpr auto Agora = &AgoraSimulado;

// The answers are built as trees, so every value is escaped by the writer.
struct Resposta : RespostaSimulada {
  explicit Resposta(const char* nome) : RespostaSimulada(nome, kNsCTe, "4.00") {}
};

constexpr auto Filho = &FilhoXml;

std::string TpAmb(const TspdCTe& c) {
  return std::to_string(c.Ambiente + 1);
}

std::string ChaveDe(pugi::xml_node cte) {
  const std::string id = cte.child("infCte").attribute("Id").value();
  return id.size() > 3 ? id.substr(3) : std::string();
}

constexpr auto Serializa = &SerializaXml;

}  // namespace

// ---- The component ----

TspdCTe::TspdCTe() : FServico(std::make_unique<TServicoCTeIndisponivel>(TextoIndisponivel())) {}

TspdCTe::~TspdCTe() = default;

void TspdCTe::CriaServico() {
  QSettings ini(QString::fromStdString(ArquivoConfiguracao()), QSettings::IniFormat);
  if (ini.contains("Componente/DiretorioXmlTomadorServico"))
    DiretorioXmlTomadorServico =
        ini.value("Componente/DiretorioXmlTomadorServico").toString().toStdString();
  if (Implementacao() != TImplementacaoComponente::Simulado) {
    FServico = std::make_unique<TServicoCTeIndisponivel>(TextoIndisponivel());
    return;
  }
  auto simulado = std::make_unique<TServicoCTeSimulado>(*this);
  const auto texto = [&ini](const QString& chave) {
    return ini.value(chave).toString().toStdString();
  };
  LeSimulacao(ini, ArquivoConfiguracao(), *simulado, LeRoteiroCTe);
  if (ini.contains("Simulacao/StatusServico"))
    simulado->DefinirStatus(texto("Simulacao/StatusServico"),
                            texto("Simulacao/MotivoStatusServico"));
  FServico = std::move(simulado);
}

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
  EnviaEmail(QFileInfo(QString::fromStdString(ArquivoXml)).completeBaseName().toStdString(),
             anexos);
}

void TServicoCTeSimulado::ImprimirDACTE(const std::string& Xml, const std::string&,
                                        const std::string& Impressora) {
  pugi::xml_document doc;
  const std::string id = doc.load_string(Xml.c_str())
                             ? doc.select_node("//infCte").node().attribute("Id").value()
                             : std::string();
  if (id.size() != 47) throw Exception("O XML do CT-e não tem a chave de acesso.");
  FImpressos.emplace_back(id.substr(3), Impressora);
}

void TServicoCTeSimulado::ExportarDACTEParaPDF(const std::string& Xml, const std::string&,
                                               const std::string& ArquivoPdf, int) {
  DesenhaDacteSimulado(Xml, ArquivoPdf);
}

TDateTime TspdCTe::VencimentoCertificado() {
  return FServico->VencimentoCertificado();
}

// ---- The simulated service ----

TRoteiroCTe LeRoteiroEnvio(const std::string& Texto, const std::string& SufixoRecusa,
                           const char* Documento) {
  TRoteiroCTe r;
  std::string envio = Trim(Texto);
  for (char& c : envio) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (envio.size() > SufixoRecusa.size() &&
      envio.compare(envio.size() - SufixoRecusa.size(), SufixoRecusa.size(), SufixoRecusa) == 0) {
    r.RecusaCancelamento = true;
    envio.resize(envio.size() - SufixoRecusa.size());
  }
  if (envio == "autorizada")
    r.Desfecho = TRoteiroCTe::Envio::Autorizada;
  else if (envio == "denegada")
    r.Desfecho = TRoteiroCTe::Envio::Denegada;
  else if (envio == "rejeitada")
    r.Desfecho = TRoteiroCTe::Envio::Rejeitada;
  else if (envio == "processamento")
    r.Desfecho = TRoteiroCTe::Envio::Processamento;
  else
    throw Exception(std::string("Roteiro simulado de ") + Documento + " inválido: \"" + Texto +
                    "\".");
  return r;
}

TRoteiroCTe LeRoteiroCTe(const std::string& Texto) {
  return LeRoteiroEnvio(Texto, "+circulacao", "CT-e");
}

TServicoCTeSimulado::TServicoCTeSimulado(const TspdCTe& Componente)
    : FComponente(Componente), FVencimento(Date() + 365) {}

void TServicoCTeSimulado::Roteirizar(const std::string& ChaveAcesso, const TRoteiroCTe& Roteiro) {
  FRoteiros[ChaveAcesso] = Roteiro;
}

void TServicoCTeSimulado::DefinirStatus(const std::string& CStat, const std::string& XMotivo) {
  FStatus = CStat;
  FMotivoStatus = XMotivo;
}

TRoteiroCTe TServicoCTeSimulado::RoteiroDe(const std::string& chave) const {
  const auto i = FRoteiros.find(chave);
  return i == FRoteiros.end() ? FPadrao : i->second;
}

std::string TServicoCTeSimulado::NovoProtocolo() {
  char texto[32];
  std::snprintf(texto, sizeof texto, "1%s%012lld", FComponente.Ambiente == 0 ? "35" : "99",
                ++FSequencia);
  return texto;
}

std::string TServicoCTeSimulado::GerarXMLporTX2(const std::string& Tx2) {
  // The bill's own fields: the first occurrence of each between incluirCTe and salvarCTe.
  std::map<std::string, std::string> campos;
  bool aberto = false, lido = false;
  std::istringstream in(Tx2);
  for (std::string linha; std::getline(in, linha) && !lido;) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string verbo = Maiusculas(linha);
    if (verbo == "INCLUIRCTE") {
      aberto = true;
    } else if (verbo == "SALVARCTE" && aberto) {
      lido = true;
    } else if (const auto igual = linha.find('='); aberto && igual != std::string::npos) {
      campos.emplace(Maiusculas(linha.substr(0, igual)), linha.substr(igual + 1));
    }
  }
  const auto campo = [&campos](const char* nome) {
    const auto i = campos.find(Maiusculas(nome));
    return i == campos.end() ? std::string() : i->second;
  };
  const std::string id = campo("id_3");
  if (!lido || id.size() != 47 || id.compare(0, 3, "CTe") != 0)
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

std::string TServicoCTeSimulado::AssinarCT(const std::string& Xml) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()) || std::string(doc.document_element().name()) != "CTe")
    throw Exception("XML do CT-e inválido para assinatura.");
  if (!doc.document_element().child("Signature"))
    doc.document_element().append_child("Signature").append_attribute("xmlns") =
        "http://www.w3.org/2000/09/xmldsig#";
  return Serializa(doc.document_element());
}

std::string TServicoCTeSimulado::ProtCTe(const std::string& chave, const Documento& d) const {
  const bool autorizada = d.estado == Estado::Autorizada || d.estado == Estado::Cancelada;
  const std::string cStat = autorizada ? "100" : "110";
  Resposta r("protCTe");
  pugi::xml_node inf = r.raiz.append_child("infProt");
  Filho(inf, "tpAmb", TpAmb(FComponente));
  Filho(inf, "chCTe", chave);
  Filho(inf, "dhRecbto", d.dhRecbto);
  Filho(inf, "nProt", d.protocolo);
  Filho(inf, "cStat", cStat);
  Filho(
      inf, "xMotivo",
      autorizada ? "Autorizado o uso do CT-e" : "Uso Denegado: Irregularidade fiscal do emitente");
  return Serializa(r.raiz);
}

void TServicoCTeSimulado::Decide(const std::string& chave, Documento& d) {
  if (d.estado != Estado::Recebida) return;
  d.dhRecbto = Agora();
  switch (RoteiroDe(chave).Desfecho) {
    case TRoteiroCTe::Envio::Rejeitada:
      d.estado = Estado::Rejeitada;
      return;
    case TRoteiroCTe::Envio::Denegada:
      d.estado = Estado::Denegada;
      break;
    default:
      d.estado = Estado::Autorizada;
  }
  d.protocolo = NovoProtocolo();
  if (d.estado == Estado::Autorizada) {
    pugi::xml_document proc;
    pugi::xml_node raiz = proc.append_child("cteProc");
    raiz.append_attribute("xmlns") = kNsCTe;
    raiz.append_attribute("versao") = "4.00";
    pugi::xml_document cte, prot;
    cte.load_string(d.xml.c_str());
    prot.load_string(ProtCTe(chave, d).c_str());
    raiz.append_copy(cte.document_element());
    raiz.append_copy(prot.document_element());
    std::ostringstream out;
    proc.save(out, "", pugi::format_raw);
    EscreveArquivo(chave + "-cte.xml", out.str());
  }
}

void TServicoCTeSimulado::EscreveArquivo(const std::string& nome, const std::string& xml) const {
  EscreveArquivoSimulado(FComponente.DiretorioXmlTomadorServico, nome, xml, "CT-e");
}

std::string TServicoCTeSimulado::EnviarCTSincrono(const std::string& Xml) {
  FEnviados.push_back(Xml);
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()) || std::string(doc.document_element().name()) != "CTe")
    throw Exception("XML do CT-e inválido para o envio.");
  const pugi::xml_node cte = doc.document_element();
  const std::string chave = ChaveDe(cte);
  Resposta r("retCTe");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  Filho(r.raiz, "cUF", chave.substr(0, 2));
  if (!cte.child("Signature")) {
    Filho(r.raiz, "cStat", "297");
    Filho(r.raiz, "xMotivo", "Rejeição: Assinatura difere do calculado");
    return r.Texto();
  }
  Documento& d = FDocumentos[chave];
  if (d.estado == Estado::Autorizada || d.estado == Estado::Cancelada) {
    Filho(r.raiz, "cStat", "204");
    Filho(r.raiz, "xMotivo", "Rejeição: Duplicidade de CT-e");
    return r.Texto();
  }
  d = {};
  d.xml = Serializa(cte);
  if (RoteiroDe(chave).Desfecho == TRoteiroCTe::Envio::Processamento) {
    Filho(r.raiz, "cStat", "105");
    Filho(r.raiz, "xMotivo", "Lote em processamento");
    return r.Texto();
  }
  Decide(chave, d);
  if (d.estado == Estado::Rejeitada) {
    Filho(r.raiz, "cStat", "215");
    Filho(r.raiz, "xMotivo", "Rejeição: Falha no schema XML");
    return r.Texto();
  }
  const bool autorizada = d.estado == Estado::Autorizada;
  Filho(r.raiz, "cStat", autorizada ? "100" : "110");
  Filho(
      r.raiz, "xMotivo",
      autorizada ? "Autorizado o uso do CT-e" : "Uso Denegado: Irregularidade fiscal do emitente");
  pugi::xml_document prot;
  prot.load_string(ProtCTe(chave, d).c_str());
  r.raiz.append_copy(prot.document_element());
  return r.Texto();
}

std::string TServicoCTeSimulado::ConsultarCT(const std::string& ChaveAcesso) {
  Resposta r("retConsSitCTe");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  const auto i = FDocumentos.find(ChaveAcesso);
  if (i != FDocumentos.end()) Decide(ChaveAcesso, i->second);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  if (estado == Estado::Rejeitada) {
    Filho(r.raiz, "cStat", "217");
    Filho(r.raiz, "xMotivo", "Rejeição: CT-e não consta na base de dados da SEFAZ");
    return r.Texto();
  }
  const Documento& d = i->second;
  if (estado == Estado::Cancelada) {
    Filho(r.raiz, "cStat", "101");
    Filho(r.raiz, "xMotivo", "Cancelamento de CT-e homologado");
  } else {
    Filho(r.raiz, "cStat", estado == Estado::Autorizada ? "100" : "110");
    Filho(r.raiz, "xMotivo",
          estado == Estado::Autorizada ? "Autorizado o uso do CT-e"
                                       : "Uso Denegado: Irregularidade fiscal do emitente");
  }
  Filho(r.raiz, "cUF", ChaveAcesso.substr(0, 2));
  pugi::xml_document prot;
  prot.load_string(ProtCTe(ChaveAcesso, d).c_str());
  r.raiz.append_copy(prot.document_element());
  if (estado == Estado::Cancelada) {
    pugi::xml_node proc = r.raiz.append_child("procEventoCTe");
    proc.append_attribute("versao") = "4.00";
    pugi::xml_node ev = proc.append_child("retEventoCTe").append_child("infEvento");
    Filho(ev, "tpEvento", "110111");
    Filho(ev, "chCTe", ChaveAcesso);
    Filho(ev, "cStat", "135");
    Filho(ev, "dhRegEvento", d.dhEvento);
    Filho(ev, "nProt", d.protocoloEvento);
  }
  return r.Texto();
}

std::string TServicoCTeSimulado::CancelarCTEvento(const TEventoCancelamento& Evento) {
  if (FAoCancelar) FAoCancelar();
  const auto i = FDocumentos.find(Evento.ChaveAcesso);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a CT-e", nProt;
  const std::string dh = Agora();
  if (estado == Estado::Autorizada && i->second.protocolo != Evento.Protocolo) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (estado == Estado::Autorizada && RoteiroDe(Evento.ChaveAcesso).RecusaCancelamento) {
    cStat = "219";
    xMotivo = "Rejeição: Circulação do CT-e verificada";
  } else if (estado == Estado::Autorizada) {
    i->second.estado = Estado::Cancelada;
    i->second.protocoloEvento = nProt = NovoProtocolo();
    i->second.dhEvento = dh;
  } else if (estado == Estado::Cancelada) {
    cStat = "631";
    xMotivo = "Rejeição: Duplicidade de evento";
  } else {
    cStat = "217";
    xMotivo = "Rejeição: CT-e não consta na base de dados da SEFAZ";
  }
  Resposta r("retEventoCTe");
  pugi::xml_node inf = r.raiz.append_child("infEvento");
  Filho(inf, "tpAmb", TpAmb(FComponente));
  Filho(inf, "cOrgao", Evento.ChaveAcesso.substr(0, 2));
  Filho(inf, "cStat", cStat);
  Filho(inf, "xMotivo", xMotivo);
  Filho(inf, "chCTe", Evento.ChaveAcesso);
  Filho(inf, "tpEvento", "110111");
  Filho(inf, "xEvento", "Cancelamento");
  Filho(inf, "nSeqEvento", std::to_string(Evento.Sequencia));
  Filho(inf, "dhRegEvento", dh);
  if (!nProt.empty()) Filho(inf, "nProt", nProt);
  return r.Texto();
}

std::string TServicoCTeSimulado::InutilizarCT(const TInutilizacao& Faixa) {
  const long long inicial = std::atoll(Faixa.NumeroInicial.c_str());
  const long long final = std::atoll(Faixa.NumeroFinal.c_str());
  Resposta r("retInutCTe");
  pugi::xml_node inf = r.raiz.append_child("infInut");
  Filho(inf, "tpAmb", TpAmb(FComponente));
  for (const auto& [serie, ini, fim] : FInutilizadas)
    if (serie == Faixa.Serie && inicial <= fim && ini <= final) {
      Filho(inf, "cStat", "256");
      Filho(inf, "xMotivo", "Rejeição: Um número da faixa já foi inutilizado");
      Filho(inf, "dhRecbto", Agora());
      return r.Texto();
    }
  FInutilizadas.emplace_back(Faixa.Serie, inicial, final);
  const std::string nProt = NovoProtocolo();
  inf.prepend_attribute("Id") = ("ID" + nProt).c_str();
  Filho(inf, "cStat", "102");
  Filho(inf, "xMotivo", "Inutilização de número homologado");
  Filho(inf, "dhRecbto", Agora());
  Filho(inf, "nProt", nProt);
  return r.Texto();
}

std::string TServicoCTeSimulado::StatusDoServico() {
  Resposta r("retConsStatServCte");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  Filho(r.raiz, "cStat", FStatus);
  Filho(r.raiz, "xMotivo", FMotivoStatus);
  Filho(r.raiz, "dhRecbto", Agora());
  return r.Texto();
}

}  // namespace kapro::edoc
