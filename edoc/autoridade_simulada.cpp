#include "edoc/autoridade_simulada.h"

#include <cctype>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "core/exceptions.h"
#include "edoc/componente_fiscal.h"
#include "edoc/resposta_simulada.h"
#include "edoc/texto_edoc.h"

namespace kapro::edoc {

TRoteiroEnvio LeRoteiroEnvio(const std::string& Texto, const std::string& SufixoRecusa,
                             const char* Documento) {
  TRoteiroEnvio r;
  std::string envio = Trim(Texto);
  for (char& c : envio) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (envio.size() > SufixoRecusa.size() &&
      envio.compare(envio.size() - SufixoRecusa.size(), SufixoRecusa.size(), SufixoRecusa) == 0) {
    r.RecusaCancelamento = true;
    envio.resize(envio.size() - SufixoRecusa.size());
  }
  if (envio == "autorizada")
    r.Desfecho = TRoteiroEnvio::Envio::Autorizada;
  else if (envio == "denegada")
    r.Desfecho = TRoteiroEnvio::Envio::Denegada;
  else if (envio == "rejeitada")
    r.Desfecho = TRoteiroEnvio::Envio::Rejeitada;
  else if (envio == "processamento")
    r.Desfecho = TRoteiroEnvio::Envio::Processamento;
  else
    throw Exception(std::string("Roteiro simulado de ") + Documento + " inválido: \"" + Texto +
                    "\".");
  return r;
}

std::optional<std::vector<std::pair<std::string, std::string>>> CamposTx2(const std::string& Tx2,
                                                                          const char* abre,
                                                                          const char* fecha) {
  std::vector<std::pair<std::string, std::string>> campos;
  const std::string inicio = Maiusculas(abre), fim = Maiusculas(fecha);
  bool aberto = false;
  std::istringstream in(Tx2);
  for (std::string linha; std::getline(in, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string verbo = Maiusculas(linha);
    if (verbo == inicio) {
      aberto = true;
    } else if (verbo == fim && aberto) {
      return campos;
    } else if (const auto igual = linha.find('='); aberto && igual != std::string::npos) {
      campos.emplace_back(Maiusculas(linha.substr(0, igual)), linha.substr(igual + 1));
    }
  }
  return std::nullopt;
}

TAutoridadeSimulada::TAutoridadeSimulada(const PerfilAutoridade& perfil,
                                         const TspdComponente& componente,
                                         std::function<std::string()> pasta)
    : FPerfil(perfil), FComponente(componente), FPasta(std::move(pasta)) {}

void TAutoridadeSimulada::Roteirizar(const std::string& ChaveAcesso, const TRoteiroEnvio& Roteiro) {
  FRoteiros[ChaveAcesso] = Roteiro;
}

void TAutoridadeSimulada::DefinirStatus(const std::string& CStat, const std::string& XMotivo) {
  FStatus = CStat;
  FMotivoStatus = XMotivo;
}

TRoteiroEnvio TAutoridadeSimulada::RoteiroDe(const std::string& chave) const {
  const auto i = FRoteiros.find(chave);
  return i == FRoteiros.end() ? FPadrao : i->second;
}

TAutoridadeSimulada::Documento* TAutoridadeSimulada::Busca(const std::string& chave) {
  const auto i = FDocumentos.find(chave);
  return i == FDocumentos.end() ? nullptr : &i->second;
}

std::string TAutoridadeSimulada::NovoProtocolo() {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%c%s%012lld", FPerfil.prefixoProtocolo,
                FComponente.Ambiente == 1 ? "35" : "99", ++FSequencia);
  return texto;
}

std::string TAutoridadeSimulada::TpAmb() const {
  return std::to_string(FComponente.Ambiente);
}

std::string TAutoridadeSimulada::Motivo(bool autorizada) const {
  return autorizada ? std::string("Autorizado o uso do ") + FPerfil.documento
                    : "Uso Denegado: Irregularidade fiscal do emitente";
}

std::string TAutoridadeSimulada::Assina(const std::string& Xml) const {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()) ||
      std::string(doc.document_element().name()) != FPerfil.elemento)
    throw Exception(std::string("XML do ") + FPerfil.documento + " inválido para assinatura.");
  if (!doc.document_element().child("Signature"))
    doc.document_element().append_child("Signature").append_attribute("xmlns") =
        "http://www.w3.org/2000/09/xmldsig#";
  return SerializaXml(doc.document_element());
}

std::string TAutoridadeSimulada::Prot(const std::string& chave, const Documento& d) const {
  const bool denegada = d.estado == Estado::Denegada;
  RespostaSimulada r(Nome("prot").c_str(), FPerfil.ns, FPerfil.versao);
  pugi::xml_node inf = r.raiz.append_child("infProt");
  FilhoXml(inf, "tpAmb", TpAmb());
  FilhoXml(inf, Nome("ch").c_str(), chave);
  FilhoXml(inf, "dhRecbto", d.dhRecbto);
  FilhoXml(inf, "nProt", d.protocolo);
  FilhoXml(inf, "cStat", denegada ? "110" : "100");
  MotivoSimulado(inf, Motivo(!denegada));
  return SerializaXml(r.raiz);
}

void TAutoridadeSimulada::Decide(const std::string& chave, Documento& d) {
  if (d.estado != Estado::Recebida) return;
  d.dhRecbto = AgoraSimulado();
  switch (RoteiroDe(chave).Desfecho) {
    case TRoteiroEnvio::Envio::Rejeitada:
      d.estado = Estado::Rejeitada;
      return;
    case TRoteiroEnvio::Envio::Denegada:
      d.estado = Estado::Denegada;
      break;
    default:
      d.estado = Estado::Autorizada;
  }
  d.protocolo = NovoProtocolo();
  if (d.estado != Estado::Autorizada) return;
  pugi::xml_document proc;
  pugi::xml_node raiz = proc.append_child(FPerfil.proc);
  raiz.append_attribute("xmlns") = FPerfil.ns;
  raiz.append_attribute("versao") = FPerfil.versao;
  pugi::xml_document documento, prot;
  documento.load_string(d.xml.c_str());
  prot.load_string(Prot(chave, d).c_str());
  raiz.append_copy(documento.document_element());
  raiz.append_copy(prot.document_element());
  std::ostringstream out;
  proc.save(out, "", pugi::format_raw);
  EscreveArquivoSimulado(FPasta(), chave + FPerfil.arquivo, out.str(), FPerfil.documento);
}

std::string TAutoridadeSimulada::EnviaSincrono(const std::string& Xml) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()) ||
      std::string(doc.document_element().name()) != FPerfil.elemento)
    throw Exception(std::string("XML do ") + FPerfil.documento + " inválido para o envio.");
  const pugi::xml_node elemento = doc.document_element();
  const std::string id = elemento.child(FPerfil.infId).attribute("Id").value();
  const std::string chave = id.size() > FPerfil.prefixoId ? id.substr(FPerfil.prefixoId) : "";
  RespostaSimulada r(Nome("ret").c_str(), FPerfil.ns, FPerfil.versao);
  FilhoXml(r.raiz, "tpAmb", TpAmb());
  FilhoXml(r.raiz, "cUF", chave.substr(0, 2));
  const auto rejeita = [&r](const char* cStat, const std::string& xMotivo) {
    FilhoXml(r.raiz, "cStat", cStat);
    MotivoSimulado(r.raiz, xMotivo);
    return r.Texto();
  };
  if (!elemento.child("Signature"))
    return rejeita("297", "Rejeição: Assinatura difere do calculado");
  Documento& d = FDocumentos[chave];
  if (d.estado != Estado::Recebida && d.estado != Estado::Rejeitada)
    return rejeita("204", std::string("Rejeição: Duplicidade de ") + FPerfil.documento);
  d = {};
  d.xml = SerializaXml(elemento);
  if (RoteiroDe(chave).Desfecho == TRoteiroEnvio::Envio::Processamento)
    return rejeita("105", "Lote em processamento");
  Decide(chave, d);
  if (d.estado == Estado::Rejeitada) return rejeita("215", "Rejeição: Falha no schema XML");
  const bool autorizada = d.estado == Estado::Autorizada;
  FilhoXml(r.raiz, "cStat", autorizada ? "100" : "110");
  MotivoSimulado(r.raiz, Motivo(autorizada));
  pugi::xml_document prot;
  prot.load_string(Prot(chave, d).c_str());
  r.raiz.append_copy(prot.document_element());
  return r.Texto();
}

std::string TAutoridadeSimulada::Consulta(const std::string& ChaveAcesso) {
  RespostaSimulada r(Nome("retConsSit").c_str(), FPerfil.ns, FPerfil.versao);
  FilhoXml(r.raiz, "tpAmb", TpAmb());
  Documento* d = Busca(ChaveAcesso);
  if (d) Decide(ChaveAcesso, *d);
  const Estado estado = d ? d->estado : Estado::Rejeitada;
  const std::string documento = FPerfil.documento;
  if (estado == Estado::Rejeitada) {
    FilhoXml(r.raiz, "cStat", "217");
    MotivoSimulado(r.raiz, "Rejeição: " + documento + " não consta na base de dados da SEFAZ");
    return r.Texto();
  }
  switch (estado) {
    case Estado::Cancelada:
      FilhoXml(r.raiz, "cStat", "101");
      MotivoSimulado(r.raiz, "Cancelamento de " + documento + " homologado");
      break;
    case Estado::Encerrada:
      FilhoXml(r.raiz, "cStat", "132");
      MotivoSimulado(r.raiz, "Encerramento de " + documento + " homologado");
      break;
    default:
      FilhoXml(r.raiz, "cStat", estado == Estado::Autorizada ? "100" : "110");
      MotivoSimulado(r.raiz, Motivo(estado == Estado::Autorizada));
  }
  FilhoXml(r.raiz, "cUF", ChaveAcesso.substr(0, 2));
  pugi::xml_document prot;
  prot.load_string(Prot(ChaveAcesso, *d).c_str());
  r.raiz.append_copy(prot.document_element());
  if (estado == Estado::Cancelada || estado == Estado::Encerrada) {
    pugi::xml_node proc = r.raiz.append_child(Nome("procEvento").c_str());
    proc.append_attribute("versao") = FPerfil.versao;
    pugi::xml_node ev = proc.append_child(Nome("retEvento").c_str()).append_child("infEvento");
    FilhoXml(ev, "tpEvento", estado == Estado::Cancelada ? "110111" : "110112");
    FilhoXml(ev, Nome("ch").c_str(), ChaveAcesso);
    FilhoXml(ev, "cStat", "135");
    FilhoXml(ev, "dhRegEvento", d->dhEvento);
    FilhoXml(ev, "nProt", d->protocoloEvento);
  }
  return r.Texto();
}

std::string TAutoridadeSimulada::Cancela(const std::string& ChaveAcesso,
                                         const std::string& Protocolo, int Sequencia) {
  Documento* d = Busca(ChaveAcesso);
  const Estado estado = d ? d->estado : Estado::Rejeitada;
  const std::string documento = FPerfil.documento;
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a " + documento, nProt;
  const std::string dh = AgoraSimulado();
  if (estado == Estado::Autorizada && d->protocolo != Protocolo) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (estado == Estado::Autorizada && RoteiroDe(ChaveAcesso).RecusaCancelamento) {
    cStat = FPerfil.cStatRecusa;
    xMotivo = FPerfil.motivoRecusa;
  } else if (estado == Estado::Autorizada) {
    d->estado = Estado::Cancelada;
    d->protocoloEvento = nProt = NovoProtocolo();
    d->dhEvento = dh;
  } else if (estado == Estado::Cancelada) {
    cStat = "631";
    xMotivo = "Rejeição: Duplicidade de evento";
  } else if (estado == Estado::Encerrada) {
    cStat = "609";
    xMotivo = "Rejeição: " + documento + " já encerrado";
  } else {
    cStat = "217";
    xMotivo = "Rejeição: " + documento + " não consta na base de dados da SEFAZ";
  }
  return RespostaEvento(ChaveAcesso, "110111", "Cancelamento", Sequencia, cStat, xMotivo, dh,
                        nProt);
}

std::string TAutoridadeSimulada::RespostaEvento(const std::string& chave, const char* tipo,
                                                const char* descricao, int sequencia,
                                                const std::string& cStat,
                                                const std::string& xMotivo, const std::string& dh,
                                                const std::string& nProt) const {
  RespostaSimulada r(Nome("retEvento").c_str(), FPerfil.ns, FPerfil.versao);
  pugi::xml_node inf = r.raiz.append_child("infEvento");
  FilhoXml(inf, "tpAmb", TpAmb());
  FilhoXml(inf, "cOrgao", chave.substr(0, 2));
  FilhoXml(inf, "cStat", cStat);
  MotivoSimulado(inf, xMotivo);
  FilhoXml(inf, Nome("ch").c_str(), chave);
  FilhoXml(inf, "tpEvento", tipo);
  FilhoXml(inf, "xEvento", descricao);
  FilhoXml(inf, "nSeqEvento", std::to_string(sequencia));
  FilhoXml(inf, "dhRegEvento", dh);
  if (!nProt.empty()) FilhoXml(inf, "nProt", nProt);
  return r.Texto();
}

std::string TAutoridadeSimulada::Status() const {
  RespostaSimulada r(FPerfil.statusServico, FPerfil.ns, FPerfil.versao);
  FilhoXml(r.raiz, "tpAmb", TpAmb());
  FilhoXml(r.raiz, "cStat", FStatus);
  MotivoSimulado(r.raiz, FMotivoStatus);
  FilhoXml(r.raiz, "dhRecbto", AgoraSimulado());
  return r.Texto();
}

}  // namespace kapro::edoc
