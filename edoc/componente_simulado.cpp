#include "edoc/componente_simulado.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "boleto/bkCodigoBarra.h"
#include "core/chave_acesso.h"

namespace kapro::edoc {

namespace {

const char* const kNs = "http://www.portalfiscal.inf.br/nfe";

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Agora() {
  return QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss").toStdString() + "-03:00";
}

std::string Escapa(const std::string& texto) {
  std::string s;
  for (const char c : texto) {
    if (c == '&')
      s += "&amp;";
    else if (c == '<')
      s += "&lt;";
    else if (c == '>')
      s += "&gt;";
    else if (c == '"')
      s += "&quot;";
    else
      s += c;
  }
  return s;
}

std::string Elemento(const char* nome, const std::string& valor) {
  return std::string("<") + nome + ">" + Escapa(valor) + "</" + nome + ">";
}

// An answer of the simulated service, every motive marked as simulated.
std::string Raiz(const char* nome, const std::string& conteudo) {
  std::string marcado;
  const std::string fim = "</xMotivo>";
  size_t de = 0;
  for (size_t i; (i = conteudo.find(fim, de)) != std::string::npos; de = i + fim.size())
    marcado += conteudo.substr(de, i - de) + " (simulado)" + fim;
  marcado += conteudo.substr(de);
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + nome + " xmlns=\"" + kNs +
         "\" versao=\"4.00\">" + marcado + "</" + nome + ">";
}

// What a proxy in the way answers instead of the authority.
const char* const kPaginaInvalida =
    "<html><head><title>502 Bad Gateway</title></head><body>502 Bad Gateway</body></html>";

// The fields of one TX2 document the stand-in carries, by name in any letter case.
struct CamposLote {
  std::map<std::string, std::string> valores;
  std::string operator()(const char* nome) const {
    const auto i = valores.find(Minusculas(nome));
    return i == valores.end() ? std::string() : i->second;
  }
};

std::string NFeSimulada(const CamposLote& c) {
  const std::string id = c("ID_A03");
  if (id.size() != 47 || id.compare(0, 3, "NFe") != 0)
    throw Exception("Lote TX2 sem a chave de acesso (ID_A03) do documento.");
  return "<NFe><infNFe Id=\"" + Escapa(id) + "\" versao=\"4.00\"><ide>" +
         Elemento("serie", c("serie_B07")) + Elemento("nNF", c("nNF_B08")) +
         Elemento("dhEmi", c("dhEmi_B09")) + Elemento("tpNF", c("tpNF_B11")) + "</ide><emit>" +
         Elemento("CNPJ", c("CNPJ_C02")) + Elemento("xNome", c("xNome_C03")) +
         Elemento("UF", c("UF_C12")) + "</emit><dest>" + Elemento("CNPJ", c("CNPJ_E02")) +
         Elemento("CPF", c("CPF_E03")) + Elemento("xNome", c("xNome_E04")) +
         Elemento("UF", c("UF_E12")) + "</dest><total><ICMSTot>" + Elemento("vNF", c("vNF_W16")) +
         "</ICMSTot></total></infNFe></NFe>";
}

std::string ChaveDe(pugi::xml_node nfe) {
  const std::string id = nfe.child("infNFe").attribute("Id").value();
  return id.size() > 3 ? id.substr(3) : std::string();
}

}  // namespace

TRoteiroSimulado LeRoteiroSimulado(const std::string& Texto) {
  TRoteiroSimulado r;
  std::string desfecho = Minusculas(Texto);
  const auto doisPontos = desfecho.find(':');
  if (doisPontos != std::string::npos) {
    try {
      size_t lidos = 0;
      r.ConsultasEmProcessamento = std::stoi(desfecho.substr(doisPontos + 1), &lidos);
      if (lidos != desfecho.size() - doisPontos - 1 || r.ConsultasEmProcessamento < 0)
        throw std::invalid_argument(desfecho);
    } catch (const std::logic_error&) {
      throw Exception("Roteiro simulado inválido: \"" + Texto + "\".");
    }
    desfecho.resize(doisPontos);
  }
  if (desfecho == "autorizada")
    r.Desfecho = TDesfechoSimulado::Autorizada;
  else if (desfecho == "denegada")
    r.Desfecho = TDesfechoSimulado::Denegada;
  else if (desfecho == "rejeitada")
    r.Desfecho = TDesfechoSimulado::Rejeitada;
  else if (desfecho == "duplicidade")
    r.Desfecho = TDesfechoSimulado::Duplicidade;
  else if (desfecho == "invalida")
    r.Desfecho = TDesfechoSimulado::Invalida;
  else
    throw Exception("Roteiro simulado inválido: \"" + Texto + "\".");
  return r;
}

TServicoNFeSimulado::TServicoNFeSimulado(const TspdComponente& Componente)
    : FComponente(Componente), FVencimento(Date() + 365) {}

void TServicoNFeSimulado::Roteirizar(const std::string& ChaveAcesso,
                                     const TRoteiroSimulado& Roteiro) {
  FRoteiros[ChaveAcesso] = Roteiro;
}

void TServicoNFeSimulado::DefinirStatus(const std::string& CStat, const std::string& XMotivo) {
  FStatus = CStat;
  FMotivoStatus = XMotivo;
}

TRoteiroSimulado TServicoNFeSimulado::RoteiroDe(const std::string& chave) const {
  const auto i = FRoteiros.find(chave);
  return i == FRoteiros.end() ? FPadrao : i->second;
}

std::string TServicoNFeSimulado::NovoProtocolo() {
  char texto[32];
  std::snprintf(texto, sizeof texto, "1%s%012lld", FComponente.Ambiente == 1 ? "35" : "99",
                ++FSequencia);
  return texto;
}

std::string TServicoNFeSimulado::ConverterLoteParaXml(const std::string& Lote) {
  std::string documentos;
  CamposLote campos;
  bool aberto = false, ignorarModo = false;
  std::istringstream in(Lote);
  for (std::string linha; std::getline(in, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (Minusculas(linha) == "ignorarmodo=true") {
      ignorarModo = true;
    } else if (linha == "INCLUIR") {
      campos = {};
      aberto = true;
    } else if (linha == "SALVAR" && aberto) {
      documentos += NFeSimulada(campos);
      aberto = false;
    } else if (const auto igual = linha.find('='); aberto && igual != std::string::npos) {
      // The first occurrence of a name is the header's (items and groups come after it).
      campos.valores.emplace(Minusculas(linha.substr(0, igual)), linha.substr(igual + 1));
    }
  }
  if (documentos.empty()) throw Exception("Lote TX2 sem documento (INCLUIR ... SALVAR).");
  // A batch that ignores the mode goes to the normal authority whatever the component's mode.
  return Raiz("enviNFe", std::string("<idLote>1</idLote><indSinc>0</indSinc>") +
                             (ignorarModo ? "<ignorarModo>1</ignorarModo>" : "") + documentos);
}

std::string TServicoNFeSimulado::AssinarNota(const std::string& Xml) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str())) throw Exception("XML da NF-e inválido para assinatura.");
  for (pugi::xml_node nfe : doc.document_element().children("NFe"))
    if (!nfe.child("Signature"))
      nfe.append_child("Signature").append_attribute("xmlns") =
          "http://www.w3.org/2000/09/xmldsig#";
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

std::string TServicoNFeSimulado::EnviarNF(const std::string&, const std::string& Xml) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str())) throw Exception("XML do lote de NF-e inválido.");
  const std::string dh = Agora();
  const bool epec = FComponente.ModoOperacao == TModoOperacao::moEPEC &&
                    !doc.document_element().child("ignorarModo");
  // An enviNFe batch, or signed documents one after the other (NFe or nfeProc elements).
  std::vector<pugi::xml_node> nfes;
  for (pugi::xml_node raiz : doc.children()) {
    const std::string nome = raiz.name();
    if (nome == "NFe")
      nfes.push_back(raiz);
    else if (nome == "nfeProc" && raiz.child("NFe"))
      nfes.push_back(raiz.child("NFe"));
    else
      for (pugi::xml_node nfe : raiz.children("NFe")) nfes.push_back(nfe);
  }
  std::vector<std::string> chaves;
  for (pugi::xml_node nfe : nfes) {
    std::ostringstream texto;
    nfe.print(texto, "", pugi::format_raw);
    const std::string chave = ChaveDe(nfe);
    if (!nfe.child("Signature"))
      return Raiz("retEnviNFe", Elemento("tpAmb", std::to_string(FComponente.Ambiente)) +
                                    "<cStat>297</cStat><xMotivo>Rejeição: Assinatura difere do "
                                    "calculado</xMotivo>");
    Documento& d = FDocumentos[chave];
    d.xml = texto.str();
    chaves.push_back(chave);
    if (epec) {
      // The EPEC event is registered; the NF-e itself still has to reach the authority.
      d.estado = Estado::EPEC;
      d.protocoloEvento = NovoProtocolo();
      d.dhEvento = dh;
    } else {
      d.estado = Estado::Recebida;
    }
  }
  if (chaves.empty()) throw Exception("Lote de NF-e sem documento.");
  const std::string recibo = chaves.front().substr(0, 2) + "1" + NovoProtocolo().substr(3);
  Lote& lote = FLotes[recibo];
  lote.chaves = chaves;
  lote.dhRecbto = dh;
  for (const std::string& chave : chaves)
    lote.emProcessamento =
        std::max(lote.emProcessamento, RoteiroDe(chave).ConsultasEmProcessamento);
  return Raiz("retEnviNFe", Elemento("tpAmb", std::to_string(FComponente.Ambiente)) +
                                "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>" +
                                Elemento("cUF", chaves.front().substr(0, 2)) + "<infRec>" +
                                Elemento("nRec", recibo) + Elemento("dhRecbto", dh) + "</infRec>");
}

std::string TServicoNFeSimulado::ProtNFe(const std::string& chave, const Documento& d,
                                         const std::string& cStat,
                                         const std::string& xMotivo) const {
  return "<protNFe versao=\"4.00\"><infProt>" +
         Elemento("tpAmb", std::to_string(FComponente.Ambiente)) + Elemento("chNFe", chave) +
         Elemento("dhRecbto", d.dhRecbto) +
         (d.protocolo.empty() ? std::string() : Elemento("nProt", d.protocolo)) +
         Elemento("cStat", cStat) + Elemento("xMotivo", xMotivo) + "</infProt></protNFe>";
}

void TServicoNFeSimulado::EscreveArquivo(const std::string& nome, const std::string& xml) const {
  if (FComponente.DiretorioXmlDestinatario.empty()) return;
  const QString pasta = QString::fromStdString(FComponente.DiretorioXmlDestinatario);
  QDir().mkpath(pasta);
  QFile arquivo(QDir(pasta).filePath(QString::fromStdString(nome)));
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      arquivo.write(xml.data(), static_cast<qint64>(xml.size())) != static_cast<qint64>(xml.size()))
    throw Exception("Não foi possível gravar o XML do destinatário em \"" +
                    arquivo.fileName().toStdString() + "\".");
}

std::string TServicoNFeSimulado::ConsultarRecibo(const std::string& Recibo) {
  const std::string cabecalho =
      Elemento("tpAmb", std::to_string(FComponente.Ambiente)) + Elemento("nRec", Recibo);
  const auto i = FLotes.find(Recibo);
  if (i == FLotes.end())
    return Raiz("retConsReciNFe",
                cabecalho + "<cStat>106</cStat><xMotivo>Lote não localizado</xMotivo>");
  Lote& lote = i->second;
  for (const std::string& chave : lote.chaves)
    if (RoteiroDe(chave).Desfecho == TDesfechoSimulado::Invalida) return kPaginaInvalida;
  if (lote.emProcessamento > 0) {
    --lote.emProcessamento;
    return Raiz("retConsReciNFe", cabecalho +
                                      "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo>" +
                                      Elemento("cUF", Recibo.substr(0, 2)));
  }
  std::string prot;
  for (const std::string& chave : lote.chaves) {
    Documento& d = FDocumentos[chave];
    // A key whose check digit is wrong is refused before anything else.
    if (d.estado == Estado::Recebida && !ChaveAcessoValida(chave)) {
      d.dhRecbto = Agora();
      d.estado = Estado::Rejeitada;
    }
    if (d.estado == Estado::Recebida) {
      d.dhRecbto = Agora();
      switch (RoteiroDe(chave).Desfecho) {
        case TDesfechoSimulado::Autorizada:
          d.estado = Estado::Autorizada;
          d.protocolo = NovoProtocolo();
          break;
        case TDesfechoSimulado::Denegada:
          d.estado = Estado::Denegada;
          d.protocolo = NovoProtocolo();
          break;
        case TDesfechoSimulado::Rejeitada:
          d.estado = Estado::Rejeitada;
          break;
        case TDesfechoSimulado::Duplicidade:
          d.estado = Estado::Duplicidade;
          break;
        case TDesfechoSimulado::Invalida:  // its batch is never answered
          break;
      }
    }
    std::string um;
    if (d.estado == Estado::EPEC) {
      Documento evento = d;
      evento.protocolo = d.protocoloEvento;
      evento.dhRecbto = d.dhEvento;
      um = ProtNFe(chave, evento, "124",
                   "124 - EPEC recebido pelo Sistema de Contingência Eletrônica");
    } else if (d.estado == Estado::Autorizada || d.estado == Estado::Cancelada)
      um = ProtNFe(chave, d, "100", "Autorizado o uso da NF-e");
    else if (d.estado == Estado::Denegada)
      um = ProtNFe(chave, d, "302", "Uso Denegado: Irregularidade fiscal do destinatário");
    else if (d.estado == Estado::Duplicidade)
      um = ProtNFe(chave, d, "204", "Rejeição: Duplicidade de NF-e");
    else if (!ChaveAcessoValida(chave))
      um = ProtNFe(chave, d, "253",
                   "Rejeição: Dígito Verificador da chave de acesso composta inválida");
    else
      um = ProtNFe(chave, d, "225", "Rejeição: Falha no Schema XML da NF-e");
    if (d.estado == Estado::Autorizada || d.estado == Estado::Denegada)
      EscreveArquivo(chave + "-nfe.xml",
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc xmlns=\"") +
                         kNs + "\" versao=\"4.00\">" + d.xml + um + "</nfeProc>");
    prot += um;
  }
  return Raiz("retConsReciNFe", cabecalho + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo>" +
                                    Elemento("cUF", Recibo.substr(0, 2)) +
                                    Elemento("dhRecbto", lote.dhRecbto) + prot);
}

std::string TServicoNFeSimulado::ConsultarNF(const std::string& ChaveAcesso) {
  const std::string tpAmb = Elemento("tpAmb", std::to_string(FComponente.Ambiente));
  if (RoteiroDe(ChaveAcesso).Desfecho == TDesfechoSimulado::Invalida) return kPaginaInvalida;
  const auto i = FDocumentos.find(ChaveAcesso);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  switch (estado) {
    case Estado::Autorizada:
      return Raiz("retConsSitNFe",
                  tpAmb +
                      "<cStat>100</cStat><xMotivo>Autorizado o uso da "
                      "NF-e</xMotivo>" +
                      Elemento("chNFe", ChaveAcesso) +
                      ProtNFe(ChaveAcesso, i->second, "100", "Autorizado o uso da NF-e"));
    case Estado::Denegada:
      return Raiz("retConsSitNFe",
                  tpAmb +
                      "<cStat>302</cStat><xMotivo>Uso Denegado: Irregularidade fiscal do "
                      "destinatário</xMotivo>" +
                      Elemento("chNFe", ChaveAcesso) +
                      ProtNFe(ChaveAcesso, i->second, "302",
                              "Uso Denegado: Irregularidade fiscal do destinatário"));
    case Estado::Cancelada:
      return Raiz("retConsSitNFe",
                  tpAmb + "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>" +
                      Elemento("chNFe", ChaveAcesso) +
                      ProtNFe(ChaveAcesso, i->second, "100", "Autorizado o uso da NF-e") +
                      "<procEventoNFe versao=\"1.00\"><retEvento "
                      "versao=\"1.00\"><infEvento><tpEvento>110111</tpEvento>" +
                      Elemento("chNFe", ChaveAcesso) + "<cStat>135</cStat>" +
                      Elemento("dhRegEvento", i->second.dhEvento) +
                      Elemento("nProt", i->second.protocoloEvento) +
                      "</infEvento></retEvento></procEventoNFe>");
    default:
      return Raiz("retConsSitNFe", tpAmb +
                                       "<cStat>217</cStat><xMotivo>Rejeição: NF-e não consta na "
                                       "base de dados da SEFAZ</xMotivo>" +
                                       Elemento("chNFe", ChaveAcesso));
  }
}

std::string TServicoNFeSimulado::CancelarNFeEvento(const TEventoCancelamento& Evento) {
  if (FAoCancelar) FAoCancelar();
  const auto i = FDocumentos.find(Evento.ChaveAcesso);
  const Estado estado = i == FDocumentos.end() ? Estado::Rejeitada : i->second.estado;
  std::string cStat = "135", xMotivo = "Evento registrado e vinculado a NF-e", nProt, dh = Agora();
  if (estado == Estado::Autorizada && i->second.protocolo == Evento.Protocolo) {
    i->second.estado = Estado::Cancelada;
    i->second.protocoloEvento = nProt = NovoProtocolo();
    i->second.dhEvento = dh;
  } else if (estado == Estado::Autorizada) {
    cStat = "222";
    xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
  } else if (estado == Estado::Cancelada) {
    cStat = "573";
    xMotivo = "Rejeição: Duplicidade de Evento";
  } else if (estado == Estado::Denegada) {
    cStat = "205";
    xMotivo = "Rejeição: NF-e está denegada na base de dados da SEFAZ";
  } else {
    cStat = "217";
    xMotivo = "Rejeição: NF-e não consta na base de dados da SEFAZ";
  }
  const std::string resposta =
      Raiz("procEventoNFe",
           "<retEnvEvento versao=\"1.00\">" + Elemento("idLote", Evento.IdLote) +
               "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo><retEvento "
               "versao=\"1.00\"><infEvento>" +
               Elemento("chNFe", Evento.ChaveAcesso) + "<tpEvento>110111</tpEvento>" +
               Elemento("cStat", cStat) + Elemento("xMotivo", xMotivo) +
               "<xEvento>Cancelamento</xEvento>" + Elemento("dhRegEvento", dh) +
               (nProt.empty() ? std::string() : Elemento("nProt", nProt)) +
               "</infEvento></retEvento></retEnvEvento>");
  if (!nProt.empty()) EscreveArquivo(Evento.ChaveAcesso + "-caneve.xml", resposta);
  return resposta;
}

std::string TServicoNFeSimulado::InutilizarNF(const TInutilizacao& Faixa) {
  // A number of a range voided before (same series) is refused.
  const auto numero = [](const std::string& t) { return std::atoll(t.c_str()); };
  const long long inicial = numero(Faixa.NumeroInicial), final = numero(Faixa.NumeroFinal);
  for (const auto& [serie, ini, fim] : FInutilizadas)
    if (serie == Faixa.Serie && inicial <= fim && ini <= final)
      return Raiz("retInutNFe",
                  "<infInut>" + Elemento("tpAmb", std::to_string(FComponente.Ambiente)) +
                      "<cStat>256</cStat><xMotivo>Rejeição: Uma NF-e da faixa já está "
                      "inutilizada na Base de dados da SEFAZ</xMotivo>" +
                      Elemento("dhRecbto", Agora()) + "</infInut>");
  FInutilizadas.emplace_back(Faixa.Serie, inicial, final);
  const std::string nProt = NovoProtocolo();
  return Raiz("retInutNFe", "<infInut Id=\"ID" + nProt + "\">" +
                                Elemento("tpAmb", std::to_string(FComponente.Ambiente)) +
                                "<cStat>102</cStat><xMotivo>Inutilização de número "
                                "homologado</xMotivo>" +
                                Elemento("dhRecbto", Agora()) + Elemento("nProt", nProt) +
                                "</infInut>");
}

std::string TServicoNFeSimulado::StatusDoServico() {
  return Raiz("retConsStatServ",
              Elemento("tpAmb", std::to_string(FComponente.Ambiente)) + Elemento("cStat", FStatus) +
                  Elemento("xMotivo", FMotivoStatus) + Elemento("dhRecbto", Agora()));
}

std::string TServicoNFeSimulado::ConsultarCadastro(const std::string& Documento,
                                                   const std::string& TipoDocumento,
                                                   const std::string& UF) {
  return Raiz("retConsCad", "<infCons>" + Elemento("cStat", "111") +
                                Elemento("xMotivo", "Consulta cadastro com uma ocorrencia") +
                                Elemento("UF", UF) + "<infCad>" + Elemento("IE", "ISENTO") +
                                Elemento(TipoDocumento == "CPF" ? "CPF" : "CNPJ", Documento) +
                                Elemento("UF", UF) + Elemento("cSit", "1") +
                                Elemento("xNome", "CONTRIBUINTE SIMULADO") + "</infCad></infCons>");
}

void DesenhaDocumentoAuxiliar(const std::string& ArquivoPdf, const std::string& titulo,
                              const std::string& descricao,
                              const std::vector<std::pair<std::string, std::string>>& linhas,
                              const std::string& chave, const std::string& protocolo) {
  QPdfWriter pdf(QString::fromStdString(ArquivoPdf));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  pdf.setTitle(QString::fromStdString(titulo + " " + chave));
  pdf.setCreator("Componente fiscal simulado");
  QPainter p;
  if (!p.begin(&pdf))
    throw Exception("Não foi possível gravar o " + titulo + " em \"" + ArquivoPdf + "\".");
  // Millimetres.
  const double mm = 300 / 25.4;
  p.scale(mm, mm);
  QFont fonte("Arial");
  const auto linha = [&](double y, const std::string& rotulo, const std::string& valor) {
    p.drawText(QPointF(15, y), QString::fromStdString(rotulo));
    p.drawText(QPointF(60, y), QString::fromStdString(valor));
  };
  fonte.setBold(true);
  fonte.setPixelSize(7);
  p.setFont(fonte);
  p.drawText(QPointF(15, 20), QString::fromStdString(titulo));
  fonte.setBold(false);
  fonte.setPixelSize(4);
  p.setFont(fonte);
  p.drawText(QPointF(15, 26), QString::fromStdString(descricao));
  double y = 36;
  for (const auto& [rotulo, valor] : linhas) {
    linha(y, rotulo, valor);
    y += 6;
  }
  std::string agrupada;
  for (size_t i = 0; i < chave.size(); i += 4) agrupada += (i ? " " : "") + chave.substr(i, 4);
  linha(y + 4, "Chave de acesso", agrupada);
  // The key's bars: one module 0.25 mm, 12 mm high.
  TbkCobCodBar barras;
  barras.Codigo = chave;
  const TbkImagemBarras imagem = barras.Imagem();
  for (int x = 0; x < imagem.Largura; ++x)
    if (imagem.Linha[static_cast<size_t>(x)])
      p.fillRect(QRectF(15 + x * 0.25, y + 8, 0.25, 12), Qt::black);
  if (!protocolo.empty()) linha(y + 28, "Protocolo", protocolo);
  p.drawText(QPointF(15, y + 38), "Emitido pelo componente fiscal simulado: sem valor fiscal.");
  if (!p.end())
    throw Exception("Não foi possível gravar o " + titulo + " em \"" + ArquivoPdf + "\".");
}

void TServicoNFeSimulado::ImprimirDanfe(const std::string&, const std::string& Xml,
                                        const std::string&, const std::string& Impressora) {
  pugi::xml_document doc;
  const std::string chave =
      doc.load_string(Xml.c_str()) ? ChaveDe(doc.select_node("//infNFe").node().parent()) : "";
  if (chave.size() != 44) throw Exception("O XML da NF-e não tem a chave de acesso.");
  FImpressos.emplace_back(chave, Impressora);
}

void TServicoNFeSimulado::ExportarDanfe(const std::string&, const std::string& Xml,
                                        const std::string&, const std::string& ArquivoPdf) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()))
    throw Exception("O XML da NF-e não pôde ser lido para gerar o DANFE.");
  const pugi::xml_node inf = doc.select_node("//infNFe").node();
  const std::string chave = ChaveDe(inf.parent());
  if (chave.size() != 44) throw Exception("O XML da NF-e não tem a chave de acesso.");
  const auto texto = [&](const char* caminho) {
    return std::string(inf.select_node(caminho).node().child_value());
  };
  const pugi::xml_node prot = doc.select_node("//protNFe/infProt").node();
  const std::string documento =
      texto("dest/CNPJ").empty() ? "CPF " + texto("dest/CPF") : "CNPJ " + texto("dest/CNPJ");
  DesenhaDocumentoAuxiliar(
      ArquivoPdf, "DANFE", "Documento Auxiliar da Nota Fiscal Eletrônica",
      {{"Número / Série", texto("ide/nNF") + " / " + texto("ide/serie")},
       {"Emissão", texto("ide/dhEmi")},
       {"Emitente", texto("emit/xNome") + "  CNPJ " + texto("emit/CNPJ")},
       {"Destinatário", texto("dest/xNome") + "  " + documento},
       {"Valor total da nota", texto("total/ICMSTot/vNF")}},
      chave,
      prot ? std::string(prot.child_value("nProt")) + " - " + prot.child_value("dhRecbto")
           : std::string());
}

void DesenhaDacteSimulado(const std::string& Xml, const std::string& ArquivoPdf) {
  pugi::xml_document doc;
  if (!doc.load_string(Xml.c_str()))
    throw Exception("O XML do CT-e não pôde ser lido para gerar o DACTE.");
  const pugi::xml_node inf = doc.select_node("//infCte").node();
  const std::string id = inf.attribute("Id").value();
  const std::string chave = id.size() > 3 ? id.substr(3) : std::string();
  if (chave.size() != 44) throw Exception("O XML do CT-e não tem a chave de acesso.");
  const auto texto = [&](const char* caminho) {
    return std::string(inf.select_node(caminho).node().child_value());
  };
  const pugi::xml_node prot = doc.select_node("//protCTe/infProt").node();
  DesenhaDocumentoAuxiliar(
      ArquivoPdf, "DACTE", "Documento Auxiliar do Conhecimento de Transporte Eletrônico",
      {{"Número / Série", texto("ide/nCT") + " / " + texto("ide/serie")},
       {"Emissão", texto("ide/dhEmi")},
       {"Emitente", texto("emit/xNome") + "  CNPJ " + texto("emit/CNPJ")},
       {"Remetente", texto("rem/xNome")},
       {"Destinatário", texto("dest/xNome")},
       {"Valor da prestação", texto("vPrest/vTPrest")}},
      chave,
      prot ? std::string(prot.child_value("nProt")) + " - " + prot.child_value("dhRecbto")
           : std::string());
}

}  // namespace kapro::edoc
