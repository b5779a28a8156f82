#pragma once
// Printing NF-e and NFS-e from the e-document server: in server mode the server prints each
// printable document on the chosen printer (empty: its default); in PDF mode the PDFs it hands
// out are fetched (only from its own host, checked to be PDFs), merged and printed here. A
// document the server cannot print goes to the conference list instead.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edoc/servidor_edoc.h"

namespace kapro::edoc {

// The body at `endereco`, which must be on the e-document server's host (`tipo` names the
// document in the refusal).
std::string BaixaDoServidor(const ClienteEdoc& cliente, const std::string& endereco,
                            const std::string& tipo);

// Fetches the PDF at `endereco` into the private temporary folder as `nome` + ".pdf" (`nome`
// of letters and digits only) and returns its path; an address of another host, or an answer
// that is not a PDF, raises.
std::string BaixaPdfServidor(const ClienteEdoc& cliente, const std::string& endereco,
                             const std::string& nome);

struct DocumentoImpressao {
  int64_t id = 0;
  std::string chave, numero, serie, situacao;
  int formaEmissao = 1;
};

struct ResultadoImpressao {
  std::vector<int64_t> conferencia;       // list key 5: shown in the conference report
  std::vector<std::string> naoImpressos;  // numbers named in the summary
  std::vector<std::string> falhas;        // the server's failure per document, in the summary
  std::string arquivo;                    // the merged PDF (PDF mode)
  int impressos = 0;
};

struct OpcoesImpressao {
  bool nfse = false;            // the NFS-e tab is shown
  std::string cidade;           // the company's city (NFS-e)
  std::string impressora;       // the user's chosen e-document printer
  bool pdf = false;             // imprime_documento_pdf
  bool tarjaCancelada = false;  // NFE_TARJA_CANCELADA
};

// An invoice in A, or issued in a contingency form, is printable.
bool ImprimivelNoServidor(const DocumentoImpressao& d);

ResultadoImpressao ImprimeDocumentos(const ClienteEdoc& cliente,
                                     const std::vector<DocumentoImpressao>& documentos,
                                     const OpcoesImpressao& opcoes);

// The preview's downloads: each printable document's PDF fetched (one that fails stays out, with
// `log` told of each download), the others listed for the conference report; the merged file
// ("Danfe" and the time) opened.
ResultadoImpressao VisualizaDocumentos(const ClienteEdoc& cliente,
                                       const std::vector<DocumentoImpressao>& documentos,
                                       const OpcoesImpressao& opcoes,
                                       const std::function<void(const std::string&)>& log);

// The summary the manager shows ("" when every document was printed is the information text).
std::string ResumoImpressao(const ResultadoImpressao& r, size_t selecionados);

}  // namespace kapro::edoc
