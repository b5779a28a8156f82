#pragma once
// The Multi CTe manager's operations on one load list: what each button reads before calling
// the platform and writes after, with the progress lines of every step.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "freight/multicte.h"

namespace kapro::frete::multicte {

// The header and NF-e list of the load list (parameter SEQUENCIAL_ROMANEIO), for the manager's
// form and its operations alike.
extern const char* const kSqlCabecalhoCarga;
extern const char* const kSqlNotasCarga;

// The load list with its live platform load; Existe is false when the load list has none but a
// cancelled one (or is not there).
struct CabecalhoCarga {
  bool Existe = false;
  double CodigoEmpresa = 0;
  std::string Protocolo, SituacaoCarga, SituacaoCancelamento, SituacaoMDFe;
};

// One NF-e of the load list with its order's live item.
struct NotaCarga {
  double IdNotaFiscal = 0, SequencialPedido = 0, IdItem = 0, CteNumero = 0;
  std::string NumeroDocumento, Situacao, SituacaoNota;
  bool Integrado = false;
  std::string ProtocoloPedido, ProtocoloCarga, CteSituacao;
  // What the CT-e import registers in the company's inbox.
  double CodigoEmpresa = 0, ValorTotal = 0;
  std::string CteChave, CteSerie;
  TDateTime CteEmissao;
};

class Gerenciador {
 public:
  Gerenciador(db::Connection& conn, double romaneio, Progresso log);

  CabecalhoCarga LeCabecalho() const;
  // The NF-e of the load list by document number.
  std::vector<NotaCarga> LeNotas() const;

  // "Envia" ("Reenvia" when `reenvio`): after the configuration and NF-e checks, each authorised
  // NF-e not yet integrated (every one on a resend) is added to the platform load as an order;
  // the NF-e that leaves no other to send closes the load and stores its protocol. The first
  // failure stops the send with its red line; the situation refresh runs in every case.
  void Envia(bool reenvio);
  // The load request of one NF-e.
  Carga MontaCarga(const NotaCarga& nota, const DadosAPI& api, bool fechaCarga) const;

  // "Resolve": the cancellation query while one is under way; else every authorised NF-e not
  // yet integrated gets its XML sent and integrated, then the CT-e and the MDF-e are fetched.
  // A failure ends that part with its red line; the authorised CT-e are imported after it in
  // every case, and the situation refresh runs last.
  void Resolve();
  // The import of one NF-e's authorised CT-e as an inbound invoice of the load list's company:
  // a CT-e already in the company's inbox is passed over; otherwise it is registered there and
  // imported, each problem kept on its item. False when the company's import configuration is
  // missing, which leaves the load list's other CT-e for the next "Resolve".
  bool ImportaCTe(const NotaCarga& nota, double codigoEmpresa);
  // The company's import configuration (automatic entry taxes in force on the CT-e's emission
  // day, Multi CTe category, account and, for an account with cost centres, cost object): the
  // first problem's text, empty when none.
  std::string ConfereImportacaoCTe(double codigoEmpresa, TDateTime emissao) const;
  // "Cancela" after the reason dialog closed with OK; the situation refresh runs in every case.
  void Cancela(const std::string& motivo, const std::string& usuario);
  // The platform's situation of the load on the live row of that protocol (none: nothing is
  // asked); never fails.
  void AtualizaSituacaoCarga(const std::string& protocolo);

  // The documents' PDF files for "Visualizar" and "Imprimir": each one written to the temporary
  // folder ("CTe_<number>.PDF", "MDFe_<number>.PDF"), then merged into "Merge.pdf" there, whose
  // path is returned. A document without a PDF gives no file; no file at all raises.
  std::string PDFCTes(const std::vector<double>& itens) const;
  std::string PDFMDFe(double idRomaneioMultiCTe) const;

  // The steps, each raising on a refused answer.
  std::string EnviaXMLNFe(const NotaCarga& nota);
  void IntegraNotaFiscal(const NotaCarga& nota, const std::string& token);
  void BuscaCTesPorCarga(const std::string& protocolo, int limite);
  void BuscaMDFesPorCarga(const std::string& protocolo, int limite);
  void SolicitaCancelamentoCarga(const std::string& protocolo, const std::string& motivo,
                                 const std::string& usuario);
  void ConsultaCancelamentoCarga(const std::string& protocolo);

 private:
  // A new client of the company's Multi CTe API for every call.
  Cliente NovoCliente() const;
  std::string Romaneio() const;
  // One document's PDF in the temporary folder; empty without a PDF.
  std::string GravaArquivoPDF(const char* sql, double id) const;
  static std::string JuntaArquivos(const std::vector<std::string>& arquivos);
  // The inbox row of a CT-e issued by the platform.
  void RegistraCTe(const NotaCarga& nota);

  db::Connection& conn_;
  double romaneio_;
  Progresso log_;
};

}  // namespace kapro::frete::multicte
