/*
 * Chooses the fiscal component an installation works with, packs and unpacks the docZip contents
 * of the distribution service, and supplies a simulated component that answers from memory.
 * ComponentesDaInstalacao looks in an ini file and yields either the simulation or an exception.
 * The simulation builds its answers with Distribuicao, which compresses the document as the
 * service does, so callers go through LeDistribuicao and DescompactaDocZip just as they would with
 * a real answer. ComponentesSimulados shares one simulated component among all the objects it
 * hands out.
 */
#include "inbound/componente_fiscal.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <pugixml.hpp>

#include "core/digest.h"
#include "core/exceptions.h"
#include "framework/app/session_setup.h"
#include "platform/net/http.h"

namespace kapro::entrada {

namespace {

// deflate/inflate over a whole text; windowBits 15 + 16 writes gzip, 15 + 32 reads gzip or zlib.
std::string Zlib(const std::string& entrada, bool compacta) {
  z_stream z{};
  const int ok =
      compacta ? deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY)
               : inflateInit2(&z, 15 + 32);
  if (ok != Z_OK) throw Exception("Falha ao iniciar a compactação do docZip.");
  // The cast is there because zlib declares its input pointer without const.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
  z.avail_in = static_cast<uInt>(entrada.size());
  // A small docZip can inflate to gigabytes: the body is held to an answer's limit.
  const size_t limite = net::MaxAnswerBytes();
  std::string saida;
  char bloco[16384];
  int r = Z_OK;
  // One loop serves both directions, adding up to 16384 bytes a turn until the stream ends.
  // Z_BUF_ERROR is no failure in itself: it only means that no progress was possible with the
  // buffers given.
  do {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    r = compacta ? deflate(&z, Z_FINISH) : inflate(&z, Z_NO_FLUSH);
    // Real errors, such as corrupt data, leave before the block is added, and r then leads to the
    // exception below.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) break;
    saida.append(bloco, sizeof bloco - z.avail_out);
    // Tested on every turn, so the text passes the limit by one block at most before the loop
    // stops.
    if (!compacta && saida.size() > limite) break;
    // Input cut short never reaches Z_STREAM_END: once it is used up, inflate keeps giving
    // Z_BUF_ERROR, and without this exit the loop would not end. An empty input leaves here too
    // and is reported as invalid.
    if (!compacta && r == Z_BUF_ERROR && z.avail_in == 0) break;
  } while (r != Z_STREAM_END);
  // The zlib state is released before the two checks below, whose exceptions would otherwise leave
  // it allocated.
  if (compacta)
    deflateEnd(&z);
  else
    inflateEnd(&z);
  // Comes before the stream check because stopping at the limit usually leaves r at Z_OK, which
  // would be reported as invalid content. The shift turns bytes into MB: 67108864 would show as
  // 64.
  if (!compacta && saida.size() > limite)
    throw Exception("Conteúdo do docZip maior que o limite de " + std::to_string(limite >> 20) +
                    " MB.");
  if (r != Z_STREAM_END) throw Exception("Conteúdo do docZip inválido.");
  return saida;
}

// With empty content the answer carries only the status and reason, with no docZip. Otherwise the
// document goes in as compressed base64, so its own markup cannot mix with that of the envelope.
std::string Distribuicao(const char* ns, const std::string& cStat, const std::string& motivo,
                         const std::string& nsu, const std::string& schema,
                         const std::string& conteudo) {
  std::string r = "<retDistDFeInt xmlns=\"" + std::string(ns) + "\"><cStat>" + cStat +
                  "</cStat><xMotivo>" + motivo + "</xMotivo>";
  if (!conteudo.empty())
    r += "<loteDistDFeInt><docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         CompactaDocZip(conteudo) + "</docZip></loteDistDFeInt>";
  return r + "</retDistDFeInt>";
}

const char kNsNFe[] = "http://www.portalfiscal.inf.br/nfe";
const char kNsCTe[] = "http://www.portalfiscal.inf.br/cte";

}  // namespace

std::string CompactaDocZip(const std::string& xml) {
  return CodificaBase64Bytes(Zlib(xml, true));
}

// Text that does not parse gives an empty result instead of an exception, so callers must check
// cStat. That status is read only as a direct child of the root, while docZip is found at any
// depth and with any namespace prefix.
TDistribuicao LeDistribuicao(const std::string& resposta) {
  TDistribuicao r;
  pugi::xml_document doc;
  if (!doc.load_string(resposta.c_str())) return r;
  r.cStat = doc.document_element().child_value("cStat");
  for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='docZip']")) {
    if (r.Conteudo.empty()) r.Conteudo = n.node().child_value();
    r.Schema = n.node().attribute("schema").value();
  }
  return r;
}

// Undoes CompactaDocZip. It raises when the content is corrupt, cut short or larger than the
// answer limit.
std::string DescompactaDocZip(const std::string& docZip) {
  return Zlib(DecodificaBase64(docZip), false);
}

// Getting this factory costs nothing; the exception comes when a component is asked of it. Any
// kind other than "CTE" is named as NF-e in the message.
FabricaComponente ComponentesIndisponiveis() {
  return [](double, const std::string& especie) -> std::unique_ptr<IComponenteFiscal> {
    throw Exception("Os componentes de documentos fiscais (" +
                    std::string(especie == "CTE" ? "CT-e" : "NF-e") +
                    ") não estão disponíveis nesta instalação: a situação da chave de acesso "
                    "não pode ser consultada na SEFAZ.");
  };
}

// The configured folder wins, then the program's own folder. Qt needs an application object to
// know the latter, so without one the current folder is used.
std::string PastaComponentesFiscais() {
  const std::string pasta = ReadSetting("KAPRO_EDOC_PASTA_CONFIG", "PastaConfiguracao", "eDoc");
  if (!pasta.empty()) return pasta;
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString()
                                      : std::string(".");
}

// The ini file is read each time a component is asked for, so a change in it counts from the next
// request.
FabricaComponente ComponentesDaInstalacao() {
  return [](double empresa, const std::string& especie) -> std::unique_ptr<IComponenteFiscal> {
    const QString arquivo = QDir(QString::fromStdString(PastaComponentesFiscais()))
                                .filePath(especie == "CTE" ? "cteConfig.ini" : "nfeConfig.ini");
    QSettings ini(arquivo, QSettings::IniFormat);
    // A missing or unreadable file means not simulated, and so does any value but "Simulado" in
    // any letter case. The request then ends in the exception of ComponentesIndisponiveis.
    const bool simulado =
        QFileInfo(arquivo).isReadable() &&
        ini.value("Componente/Implementacao").toString().compare("Simulado", Qt::CaseInsensitive) ==
            0;
    if (!simulado) return ComponentesIndisponiveis()(empresa, especie);
    return std::make_unique<ComponenteFiscalSimulado>();
  };
}

// A preset RespostaConsulta wins over everything, then the full document stored under the key
// unless SoResumo holds that key. What remains gets a summary with SituacaoNFe, so an unknown key
// is still answered with 138, unlike an unknown NSU in ConsultarDistribuicaoDFe.
std::string ComponenteFiscalSimulado::ConsultarDistribuicaoDFeChave(int, const std::string&,
                                                                    const std::string& chave) {
  Chamadas.push_back("consulta " + chave);
  if (!RespostaConsulta.empty()) return RespostaConsulta;
  const auto doc = Documentos.find(chave);
  if (doc != Documentos.end() && !SoResumo.count(chave))
    return Distribuicao(kNsNFe, "138", "Documento localizado", "1", "procNFe_v4.00.xsd",
                        doc->second);
  const std::string resumo = "<resNFe xmlns=\"" + std::string(kNsNFe) + "\"><chNFe>" + chave +
                             "</chNFe><cSitNFe>" + SituacaoNFe + "</cSitNFe></resNFe>";
  return Distribuicao(kNsNFe, "138", "Documento localizado", "1", "resNFe_v1.01.xsd", resumo);
}

std::string ComponenteFiscalSimulado::DescompactarXMLZip(const std::string& docZip) {
  return DescompactaDocZip(docZip);
}

// Uses the same Documentos and SoResumo as the query by key, but looks them up by NSU. SoResumo
// counts only for an NSU that also has a document; listed there alone, it still gets 137 and no
// docZip.
std::string ComponenteFiscalSimulado::ConsultarDistribuicaoDFe(int, const std::string&,
                                                               const std::string& nsu) {
  Chamadas.push_back("nsu " + nsu);
  const auto doc = Documentos.find(nsu);
  if (doc == Documentos.end())
    return Distribuicao(kNsCTe, "137", "Nenhum documento localizado", nsu, "", "");
  if (SoResumo.count(nsu))
    return Distribuicao(kNsCTe, "138", "Documento localizado", nsu, "resCTe_v1.00.xsd",
                        "<resCTe xmlns=\"" + std::string(kNsCTe) + "\"/>");
  return Distribuicao(kNsCTe, "138", "Documento localizado", nsu, "procCTe_v3.00.xsd", doc->second);
}

// Of the arguments only the key is used, in the record of calls and in the answer;
// SituacaoDesacordo decides the status.
std::string ComponenteFiscalSimulado::EnviarDesacordo(const std::string& chave, const std::string&,
                                                      const std::string&, const std::string&) {
  Chamadas.push_back("desacordo " + chave);
  return "<retEventoCTe xmlns=\"" + std::string(kNsCTe) + "\"><infEvento><cStat>" +
         SituacaoDesacordo +
         "</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
         "<chCTe>" +
         chave + "</chCTe></infEvento></retEventoCTe>";
}

// The answer has two cStat: the outer one is fixed at 128 and the one inside infEvento carries
// SituacaoManifesto. Code that takes the first one it meets sees 128 whatever was set.
std::string ComponenteFiscalSimulado::EnviarManifestacaoDestinatario(
    int, const std::string& chave, const std::string&, const std::string&, int, const std::string&,
    const std::string&, const std::string&) {
  Chamadas.push_back("manifesto " + chave);
  return "<retornoManifestacao><retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<cStat>128</cStat><retEvento><infEvento><cStat>" +
         SituacaoManifesto + "</cStat><xMotivo>" + MotivoManifesto + "</xMotivo><chNFe>" + chave +
         "</chNFe></infEvento></retEvento></retEnvEvento></retornoManifestacao>";
}

// The status comes from SituacaoCTe whatever the key, so one setting answers for all CT-e.
std::string ComponenteFiscalSimulado::ConsultarCT(const std::string& chave) {
  Chamadas.push_back("ct " + chave);
  return "<retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><cStat>" + SituacaoCTe +
         "</cStat><xMotivo>Consulta</xMotivo></retConsSitCTe>";
}

FabricaComponente ComponentesSimulados(std::shared_ptr<ComponenteFiscalSimulado> simulado) {
  // Each call hands out a view of the shared component, which the caller frees.
  struct Vista : IComponenteFiscal {
    // Shared ownership keeps the component alive when a view is freed, so whoever created it can
    // set its answers and read Chamadas after the views are gone. A method added to the interface
    // must be forwarded here as well to reach it.
    std::shared_ptr<ComponenteFiscalSimulado> c;
    std::string GetUF() override { return c->GetUF(); }
    std::string GetCNPJ() override { return c->GetCNPJ(); }
    std::string ConsultarDistribuicaoDFeChave(int o, const std::string& cnpj,
                                              const std::string& chave) override {
      return c->ConsultarDistribuicaoDFeChave(o, cnpj, chave);
    }
    std::string DescompactarXMLZip(const std::string& z) override {
      return c->DescompactarXMLZip(z);
    }
    std::string EnviarManifestacaoDestinatario(int t, const std::string& chave,
                                               const std::string& orgao, const std::string& fuso,
                                               int s, const std::string& d, const std::string& j,
                                               const std::string& cnpj) override {
      return c->EnviarManifestacaoDestinatario(t, chave, orgao, fuso, s, d, j, cnpj);
    }
    std::string ConsultarCT(const std::string& chave) override { return c->ConsultarCT(chave); }
    std::string ConsultarDistribuicaoDFe(int o, const std::string& cnpj,
                                         const std::string& nsu) override {
      return c->ConsultarDistribuicaoDFe(o, cnpj, nsu);
    }
    std::string EnviarDesacordo(const std::string& chave, const std::string& d,
                                const std::string& obs, const std::string& s) override {
      return c->EnviarDesacordo(chave, d, obs, s);
    }
  };
  // Company and document kind are ignored: NF-e and CT-e requests reach the same component, and
  // their calls land in one Chamadas in the order made.
  return [simulado](double, const std::string&) -> std::unique_ptr<IComponenteFiscal> {
    auto v = std::make_unique<Vista>();
    v->c = simulado;
    return v;
  };
}

}  // namespace kapro::entrada
