/*
 * Turns a list of invoices into printed pages or one opened PDF by way of the e-document server.
 * ImprimeDocumentos and VisualizaDocumentos sort the documents by ImprimivelNoServidor, ask the
 * server to print each printable one or to give the address of its PDF, and gather the outcomes in
 * a ResultadoImpressao. A failure of one document is noted in falhas and the loop goes on;
 * merging, printing and opening the files come after the loop, outside that catch. ResumoImpressao
 * turns the result into text.
 */
#include "edoc/impressao_edoc.h"

#include <QUrl>
#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/texto_edoc.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/net/http.h"
#include "platform/ui/environment.h"

namespace kapro::edoc {

std::string BaixaDoServidor(const ClienteEdoc& cliente, const std::string& endereco,
                            const std::string& tipo) {
  const std::string alvo = Trim(endereco);
  const QUrl url(QString::fromStdString(alvo));
  const QUrl servidor(QString::fromStdString(cliente.ServerURL()));
  // QUrl gives scheme and host in lower case, so a difference of case alone does not refuse an
  // address. One without a scheme, such as a bare path, is refused.
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
      url.host() != servidor.host())
    throw Exception("O endereço do " + tipo +
                    " não é do servidor de documentos eletrônicos: " + alvo);
  net::HttpRequest pedido;
  pedido.Url = alvo;
  pedido.TimeoutMs = TimeoutServidorEdoc();
  return net::SendOk(pedido).Body;
}

std::string BaixaPdfServidor(const ClienteEdoc& cliente, const std::string& endereco,
                             const std::string& nome) {
  // The name becomes a file name, so separators, dots and spaces are refused: "123" passes, "12/3"
  // and "" raise.
  const bool seguro = !nome.empty() && std::all_of(nome.begin(), nome.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (!seguro) throw Exception("Nome de documento inválido: " + nome);
  const std::string pdf = BaixaDoServidor(cliente, endereco, "PDF");
  // Tested before the file is opened, so an answer that is no PDF leaves an earlier file of that
  // name untouched.
  if (!pdf.starts_with("%PDF-")) throw Exception("O arquivo recebido não é um PDF.");
  const std::filesystem::path destino =
      std::filesystem::path(ui::Env().TempFolder()) / (nome + ".pdf");
  std::ofstream saida(destino, std::ios::binary | std::ios::trunc);
  saida << pdf;
  // Closing writes out the buffered bytes, so a full disk may show only here; the state is tested
  // after it for that reason.
  saida.close();
  if (!saida) throw Exception("Não foi possível gravar " + destino.string());
  return destino.string();
}

bool ImprimivelNoServidor(const DocumentoImpressao& d) {
  // A cancelled invoice ("C") of form 1 is refused, while the same one issued in form 2 passes.
  return d.situacao == "A" || d.formaEmissao != 1;
}

namespace {

// The server's print request of a document, without its mode fields.
std::string CaminhoImpressao(const DocumentoImpressao& d, const OpcoesImpressao& o) {
  const std::string chave = net::FormEncode(d.chave);
  return o.nfse ? "/ManagerAPIWeb/nfse/imprime?NomeCidade=" + net::FormEncode(o.cidade) +
                      "&NumRPS=" + net::FormEncode(d.numero) +
                      "&SerieRPS=" + net::FormEncode(d.serie) + "&ChaveNota=" + chave
                : "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave;
}

// The document's PDF fetched into the temporary folder; empty when it could not be, with the
// failure noted.
std::string BaixaPdfDocumento(const ClienteEdoc& cliente, const DocumentoImpressao& d,
                              const OpcoesImpressao& o, std::vector<std::string>& falhas) {
  // The try spans the request, the download and the writing, so whatever fails costs this document
  // only and the caller sees an empty path.
  try {
    const std::string endereco =
        cliente.Get(CaminhoImpressao(d, o) + (o.nfse ? "&url=1" : "&url=1&ModoImpressao=PDF"));
    validaException(endereco, cliente.Delimitador());
    return BaixaPdfServidor(cliente, endereco, o.nfse ? d.numero : d.chave);
  } catch (const std::exception& e) {
    falhas.push_back("Documento " + d.numero + ": " + e.what());
    return {};
  }
}

std::string NomeArquivoJunto() {
  // In this mask mm is the month and nn the minutes.
  return "Danfe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf";
}

}  // namespace

ResultadoImpressao ImprimeDocumentos(const ClienteEdoc& cliente,
                                     const std::vector<DocumentoImpressao>& documentos,
                                     const OpcoesImpressao& o) {
  ResultadoImpressao r;
  std::vector<std::string> arquivos;
  const std::string impressora = net::FormEncode(o.impressora);
  for (const DocumentoImpressao& d : documentos) {
    if (!ImprimivelNoServidor(d)) {
      // In PDF mode a refused document goes to the conference list uncounted. In server mode only
      // a cancelled one with tarjaCancelada goes there, and it already counts as printed; the rest
      // are named in the summary.
      if (o.pdf) {
        r.conferencia.push_back(d.id);
      } else if (d.situacao == "C" && o.tarjaCancelada) {
        r.conferencia.push_back(d.id);
        ++r.impressos;
      } else {
        r.naoImpressos.push_back(d.numero);
      }
      continue;
    }
    if (o.pdf) {
      // A document whose address is not a reachable PDF stays out of the merged file.
      if (std::string pdf = BaixaPdfDocumento(cliente, d, o, r.falhas); !pdf.empty())
        arquivos.push_back(std::move(pdf));
    } else {
      try {
        validaException(cliente.Get(CaminhoImpressao(d, o) + "&Impressora=" + impressora +
                                    "&ModoImpressao=Impressora&quantidade=1&Url=0"),
                        cliente.Delimitador());
        // Reached only when the request and the check of its answer raised nothing: three
        // documents with the second failing give 2 here and one entry in falhas.
        ++r.impressos;
      } catch (const std::exception& e) {
        r.falhas.push_back("Documento " + d.numero + ": " + e.what());
      }
    }
  }
  if (!arquivos.empty()) {
    r.arquivo = JuntaPDFs(arquivos, NomeArquivoJunto());
    // The merged file is one print job, so its documents are counted together and only if it was
    // printed: five documents with one failed download add 4.
    if (ImprimeArquivo(r.arquivo)) r.impressos += static_cast<int>(arquivos.size());
  }
  return r;
}

ResultadoImpressao VisualizaDocumentos(const ClienteEdoc& cliente,
                                       const std::vector<DocumentoImpressao>& documentos,
                                       const OpcoesImpressao& o,
                                       const std::function<void(const std::string&)>& log) {
  ResultadoImpressao r;
  std::vector<std::string> arquivos;
  for (const DocumentoImpressao& d : documentos) {
    if (!ImprimivelNoServidor(d)) {
      r.conferencia.push_back(d.id);
      continue;
    }
    log(std::string(o.nfse ? "Realizando download da NFS-e " : "Realizando download da NF-e ") +
        d.numero + " ...");
    if (std::string pdf = BaixaPdfDocumento(cliente, d, o, r.falhas); !pdf.empty())
      arquivos.push_back(std::move(pdf));
  }
  if (!arquivos.empty()) {
    log("Donwload realizado com sucesso, abrindo arquivo ...");
    r.arquivo = JuntaPDFs(arquivos, NomeArquivoJunto());
    AbreArquivo(r.arquivo);
    // Here the count is of documents in the opened file, not of printed ones.
    r.impressos = static_cast<int>(arquivos.size());
  }
  return r;
}

std::string ResumoImpressao(const ResultadoImpressao& r, size_t) {
  std::string lista;
  for (const std::string& n : r.naoImpressos) lista += (lista.empty() ? "" : ", ") + n;
  std::string texto;
  // Refused numbers 10 and 12 read "10, 12"; the sentence on the others needs at least one
  // printed. Documents of the conference list are not mentioned, so the text can be empty while
  // that list is not.
  if (!lista.empty()) {
    texto = "Os Documentos " + lista +
            " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!";
    if (r.impressos > 0) texto += "\rOS outros Documentos Selecionados foram impressos!";
  }
  for (const std::string& f : r.falhas) texto += (texto.empty() ? "" : "\r") + f;
  return texto;
}

}  // namespace kapro::edoc
