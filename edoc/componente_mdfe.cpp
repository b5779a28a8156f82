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
  [[noreturn]] void Falha() const { throw EComponenteIndisponivel(FTexto); }
  std::string FTexto;
};

constexpr auto Agora = &AgoraSimulado;

// The answers are built as trees, so every value is escaped by the writer.
struct Resposta : RespostaSimulada {
  explicit Resposta(const char* nome) : RespostaSimulada(nome, kNsMDFe, "3.00") {}
};

constexpr auto Filho = &FilhoXml;

std::string TpAmb(const TspdMDFe& c) {
  return std::to_string(c.Ambiente + 1);
}

constexpr auto Serializa = &SerializaXml;

// The manifest's document element, or a raise with `acao` in the text.
pugi::xml_node Manifesto(pugi::xml_document& doc, const std::string& Xml, const char* acao) {
  if (!doc.load_string(Xml.c_str()) || std::string(doc.document_element().name()) != "MDFe")
    throw Exception(std::string("XML do MDF-e inválido para ") + acao + ".");
  return doc.document_element();
}

std::string ChaveDe(pugi::xml_node mdfe) {
  const std::string id = mdfe.child("infMDFe").attribute("Id").value();
  return id.size() > 4 ? id.substr(4) : std::string();
}

const char* MotivoAutorizada() {
  return "Autorizado o uso do MDF-e";
}
const char* MotivoDenegada() {
  return "Uso Denegado: Irregularidade fiscal do emitente";
}

}  // namespace

// ---- The component ----

TspdMDFe::TspdMDFe() : FServico(std::make_unique<TServicoMDFeIndisponivel>(TextoIndisponivel())) {}

TspdMDFe::~TspdMDFe() = default;

void TspdMDFe::CriaServico() {
  if (Implementacao() != TImplementacaoComponente::Simulado) {
    FServico = std::make_unique<TServicoMDFeIndisponivel>(TextoIndisponivel());
    return;
  }
  QSettings ini(QString::fromStdString(ArquivoConfiguracao()), QSettings::IniFormat);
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

std::string TspdMDFe::EnviaEmailXMLMDFe(const std::string& ArquivoXml,
                                        const std::string& ArquivoPdf,
                                        const std::string& Destinatario) {
  Email.Destinatario = Destinatario;
  EnviaEmail(QFileInfo(QString::fromStdString(ArquivoXml)).completeBaseName().toStdString(),
             {ArquivoXml, ArquivoPdf});
  return "Email enviado com sucesso";
}

// ---- The simulated service ----

TRoteiroMDFe LeRoteiroMDFe(const std::string& Texto) {
  return LeRoteiroEnvio(Texto, "+recusacancelamento", "MDF-e");
}

TServicoMDFeSimulado::TServicoMDFeSimulado(const TspdMDFe& Componente)
    : FComponente(Componente), FVencimento(Date() + 365) {}

void TServicoMDFeSimulado::Roteirizar(const std::string& ChaveAcesso, const TRoteiroMDFe& Roteiro) {
  FRoteiros[ChaveAcesso] = Roteiro;
}

TRoteiroMDFe TServicoMDFeSimulado::RoteiroDe(const std::string& chave) const {
  const auto i = FRoteiros.find(chave);
  return i == FRoteiros.end() ? FPadrao : i->second;
}

std::string TServicoMDFeSimulado::NovoProtocolo() {
  char texto[32];
  std::snprintf(texto, sizeof texto, "9%s%012lld", FComponente.Ambiente == 0 ? "35" : "99",
                ++FSequencia);
  return texto;
}

std::string TServicoMDFeSimulado::ConverterTx2ParaXml(const std::string& Tx2) {
  FLotes.push_back(Tx2);
  // The manifest's own fields, in their order, between incluirenviMDFe and salvarenviMDFe.
  std::vector<std::pair<std::string, std::string>> campos;
  bool aberto = false, lido = false;
  std::istringstream in(Tx2);
  for (std::string linha; std::getline(in, linha) && !lido;) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string verbo = Maiusculas(linha);
    if (verbo == "INCLUIRENVIMDFE") {
      aberto = true;
    } else if (verbo == "SALVARENVIMDFE" && aberto) {
      lido = true;
    } else if (const auto igual = linha.find('='); aberto && igual != std::string::npos) {
      campos.emplace_back(Maiusculas(linha.substr(0, igual)), linha.substr(igual + 1));
    }
  }
  // Field ids are the tag's name and its number: the first whose name is `nome`.
  const auto campo = [&campos](const char* nome) {
    const std::string p = Maiusculas(nome) + "_";
    for (const auto& [id, valor] : campos)
      if (id.compare(0, p.size(), p) == 0) return valor;
    return std::string();
  };
  const std::string id = campo("Id");
  if (!lido || id.size() != 48 || id.compare(0, 4, "MDFe") != 0)
    throw Exception(
        "Lote TX2 sem MDF-e (incluirenviMDFe ... salvarenviMDFe com a chave de acesso id_3).");
  pugi::xml_document doc;
  pugi::xml_node mdfe = doc.append_child("MDFe");
  mdfe.append_attribute("xmlns") = kNsMDFe;
  pugi::xml_node inf = mdfe.append_child("infMDFe");
  inf.append_attribute("Id") = id.c_str();
  inf.append_attribute("versao") = "3.00";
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

std::string TServicoMDFeSimulado::AssinarMDFe(const std::string& Xml) {
  pugi::xml_document doc;
  pugi::xml_node mdfe = Manifesto(doc, Xml, "assinatura");
  if (!mdfe.child("Signature"))
    mdfe.append_child("Signature").append_attribute("xmlns") = "http://www.w3.org/2000/09/xmldsig#";
  return Serializa(mdfe);
}

std::string TServicoMDFeSimulado::ProtMDFe(const std::string& chave, const Documento& d) const {
  const bool denegada = d.estado == Estado::Denegada;
  Resposta r("protMDFe");
  pugi::xml_node inf = r.raiz.append_child("infProt");
  Filho(inf, "tpAmb", TpAmb(FComponente));
  Filho(inf, "chMDFe", chave);
  Filho(inf, "dhRecbto", d.dhRecbto);
  Filho(inf, "nProt", d.protocolo);
  Filho(inf, "cStat", denegada ? "110" : "100");
  Filho(inf, "xMotivo", denegada ? MotivoDenegada() : MotivoAutorizada());
  return Serializa(r.raiz);
}

void TServicoMDFeSimulado::Decide(const std::string& chave, Documento& d) {
  if (d.estado != Estado::Recebida) return;
  d.dhRecbto = Agora();
  switch (RoteiroDe(chave).Desfecho) {
    case TRoteiroMDFe::Envio::Rejeitada:
      d.estado = Estado::Rejeitada;
      return;
    case TRoteiroMDFe::Envio::Denegada:
      d.estado = Estado::Denegada;
      break;
    default:
      d.estado = Estado::Autorizada;
  }
  d.protocolo = NovoProtocolo();
  if (d.estado != Estado::Autorizada) return;
  pugi::xml_document proc;
  pugi::xml_node raiz = proc.append_child("mdfeProc");
  raiz.append_attribute("xmlns") = kNsMDFe;
  raiz.append_attribute("versao") = "3.00";
  pugi::xml_document mdfe, prot;
  mdfe.load_string(d.xml.c_str());
  prot.load_string(ProtMDFe(chave, d).c_str());
  raiz.append_copy(mdfe.document_element());
  raiz.append_copy(prot.document_element());
  std::ostringstream out;
  proc.save(out, "", pugi::format_raw);
  EscreveArquivo(chave + "-mdfe.xml", out.str());
}

void TServicoMDFeSimulado::EscreveArquivo(const std::string& nome, const std::string& xml) const {
  EscreveArquivoSimulado(FComponente.DiretorioXmlDestinatario, nome, xml, "MDF-e");
}

std::string TServicoMDFeSimulado::EnviarMDFeSincrono(const std::string& Xml) {
  pugi::xml_document doc;
  const pugi::xml_node mdfe = Manifesto(doc, Xml, "o envio");
  const std::string chave = ChaveDe(mdfe);
  Resposta r("retMDFe");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  Filho(r.raiz, "cUF", chave.substr(0, 2));
  if (!mdfe.child("Signature")) {
    Filho(r.raiz, "cStat", "297");
    Filho(r.raiz, "xMotivo", "Rejeição: Assinatura difere do calculado");
    return r.Texto();
  }
  Documento& d = FDocumentos[chave];
  if (d.estado != Estado::Recebida && d.estado != Estado::Rejeitada) {
    Filho(r.raiz, "cStat", "204");
    Filho(r.raiz, "xMotivo", "Rejeição: Duplicidade de MDF-e");
    return r.Texto();
  }
  d = {};
  d.xml = Serializa(mdfe);
  if (RoteiroDe(chave).Desfecho == TRoteiroMDFe::Envio::Processamento) {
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
  Filho(r.raiz, "xMotivo", autorizada ? MotivoAutorizada() : MotivoDenegada());
  pugi::xml_document prot;
  prot.load_string(ProtMDFe(chave, d).c_str());
  r.raiz.append_copy(prot.document_element());
  return r.Texto();
}

std::string TServicoMDFeSimulado::ConsultarMDFe(const std::string& ChaveAcesso) {
  Resposta r("retConsSitMDFe");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  const auto i = FDocumentos.find(ChaveAcesso);
  if (i != FDocumentos.end()) Decide(ChaveAcesso, i->second);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  if (estado == Estado::Rejeitada) {
    Filho(r.raiz, "cStat", "217");
    Filho(r.raiz, "xMotivo", "Rejeição: MDF-e não consta na base de dados da SEFAZ");
    return r.Texto();
  }
  const Documento& d = i->second;
  switch (estado) {
    case Estado::Cancelada:
      Filho(r.raiz, "cStat", "101");
      Filho(r.raiz, "xMotivo", "Cancelamento de MDF-e homologado");
      break;
    case Estado::Encerrada:
      Filho(r.raiz, "cStat", "132");
      Filho(r.raiz, "xMotivo", "Encerramento de MDF-e homologado");
      break;
    default:
      Filho(r.raiz, "cStat", estado == Estado::Autorizada ? "100" : "110");
      Filho(r.raiz, "xMotivo",
            estado == Estado::Autorizada ? MotivoAutorizada() : MotivoDenegada());
  }
  Filho(r.raiz, "cUF", ChaveAcesso.substr(0, 2));
  pugi::xml_document prot;
  prot.load_string(ProtMDFe(ChaveAcesso, d).c_str());
  r.raiz.append_copy(prot.document_element());
  if (estado == Estado::Cancelada || estado == Estado::Encerrada) {
    pugi::xml_node proc = r.raiz.append_child("procEventoMDFe");
    proc.append_attribute("versao") = "3.00";
    pugi::xml_node ev = proc.append_child("retEventoMDFe").append_child("infEvento");
    Filho(ev, "tpEvento", estado == Estado::Cancelada ? "110111" : "110112");
    Filho(ev, "chMDFe", ChaveAcesso);
    Filho(ev, "cStat", "135");
    Filho(ev, "dhRegEvento", d.dhEvento);
    Filho(ev, "nProt", d.protocoloEvento);
  }
  return r.Texto();
}

namespace {

std::string RespostaEvento(const TspdMDFe& c, const std::string& chave, const char* tipo,
                           const char* descricao, int sequencia, const std::string& cStat,
                           const std::string& xMotivo, const std::string& dh,
                           const std::string& nProt) {
  Resposta r("retEventoMDFe");
  pugi::xml_node inf = r.raiz.append_child("infEvento");
  Filho(inf, "tpAmb", TpAmb(c));
  Filho(inf, "cOrgao", chave.substr(0, 2));
  Filho(inf, "cStat", cStat);
  Filho(inf, "xMotivo", xMotivo);
  Filho(inf, "chMDFe", chave);
  Filho(inf, "tpEvento", tipo);
  Filho(inf, "xEvento", descricao);
  Filho(inf, "nSeqEvento", std::to_string(sequencia));
  Filho(inf, "dhRegEvento", dh);
  if (!nProt.empty()) Filho(inf, "nProt", nProt);
  return r.Texto();
}

}  // namespace

std::string TServicoMDFeSimulado::CancelarMDFe(const std::string& ChaveAcesso,
                                               const std::string& Protocolo,
                                               const std::string& Justificativa, const std::string&,
                                               int Sequencia, const std::string&) {
  const auto i = FDocumentos.find(ChaveAcesso);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a MDF-e", nProt;
  const std::string dh = Agora();
  if (Trim(Justificativa).size() < 15) {
    cStat = "255";
    xMotivo = "Rejeição: Justificativa com menos de 15 caracteres";
  } else if (estado == Estado::Autorizada && i->second.protocolo != Protocolo) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (estado == Estado::Autorizada && RoteiroDe(ChaveAcesso).RecusaCancelamento) {
    cStat = "218";
    xMotivo = "Rejeição: MDF-e já está cancelado ou fora do prazo de cancelamento";
  } else if (estado == Estado::Autorizada) {
    i->second.estado = Estado::Cancelada;
    i->second.protocoloEvento = nProt = NovoProtocolo();
    i->second.dhEvento = dh;
  } else if (estado == Estado::Encerrada) {
    cStat = "609";
    xMotivo = "Rejeição: MDF-e já encerrado";
  } else {
    cStat = "217";
    xMotivo = "Rejeição: MDF-e não consta na base de dados da SEFAZ";
  }
  return RespostaEvento(FComponente, ChaveAcesso, "110111", "Cancelamento", Sequencia, cStat,
                        xMotivo, dh, nProt);
}

std::string TServicoMDFeSimulado::EncerrarMDFe(const TEventoEncerramento& Evento) {
  FEncerramentos.push_back(Evento);
  const auto i = FDocumentos.find(Evento.ChaveAcesso);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a MDF-e", nProt;
  const std::string dh = Agora();
  if (estado == Estado::Autorizada && i->second.protocolo != Evento.Protocolo) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (estado == Estado::Autorizada) {
    i->second.estado = Estado::Encerrada;
    i->second.protocoloEvento = nProt = NovoProtocolo();
    i->second.dhEvento = dh;
  } else {
    cStat = "609";
    xMotivo = "Rejeição: MDF-e não está autorizado";
  }
  return RespostaEvento(FComponente, Evento.ChaveAcesso, "110112", "Encerramento", Evento.Sequencia,
                        cStat, xMotivo, dh, nProt);
}

std::string TServicoMDFeSimulado::StatusDoServico() {
  Resposta r("retConsStatServMDFe");
  Filho(r.raiz, "tpAmb", TpAmb(FComponente));
  Filho(r.raiz, "cStat", "107");
  Filho(r.raiz, "xMotivo", "Serviço em Operação");
  Filho(r.raiz, "dhRecbto", Agora());
  return r.Texto();
}

void TServicoMDFeSimulado::ExportarMDFe(const std::string& Xml, const std::string&,
                                        const std::string& ArquivoPdf, int) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()))
    throw Exception("O XML do MDF-e não pôde ser lido para gerar o DAMDFE.");
  const pugi::xml_node inf = doc.select_node("//infMDFe").node();
  const std::string id = inf.attribute("Id").value();
  const std::string chave = id.size() > 4 ? id.substr(4) : std::string();
  if (chave.size() != 44) throw Exception("O XML do MDF-e não tem a chave de acesso.");
  const auto texto = [&](const char* caminho) {
    return std::string(inf.select_node(caminho).node().child_value());
  };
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
