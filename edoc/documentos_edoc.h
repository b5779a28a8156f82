#pragma once
// The auxiliary documents the e-document managers preview after billing: the return voucher of
// an NF-e, the customers' invoices whose delivery stub has not come back, and the pallet
// voucher of a load-list invoice. Each opens its query, previews its report when there are rows
// and says whether it did; the company logo is loaded once per object, or once per form for
// the reports whose logo the form keeps.
#include <QImage>
#include <functional>
#include <string>

#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro::edoc {

// The company logo of one report of a form: read on the form's first print of that report (its
// tag set, a failure leaving it blank) and kept for the form's later prints.
struct LogoRelatorio {
  bool carregado = false;
  QImage imagem;
};

// A report over one query, with the company logo in its image items.
class DocumentoAuxiliar {
 public:
  explicit DocumentoAuxiliar(db::Connection& conn);
  virtual ~DocumentoAuxiliar() = default;
  DocumentoAuxiliar(const DocumentoAuxiliar&) = delete;
  DocumentoAuxiliar& operator=(const DocumentoAuxiliar&) = delete;

  // The logo kept by the form that prints this report (else this object's own, read once).
  void LogoDoFormulario(LogoRelatorio& logo) { logo_ = &logo; }

  data::Query Consulta;
  print::BandReport Relatorio;

 protected:
  // Opens the query afresh (its parameters set by the caller); previews the report when it has
  // rows. The query is closed afterwards.
  bool Visualiza();
  // The same on the screen or, without the print dialog, on the default printer.
  bool Emite(bool visualiza);

 private:
  db::Connection& conn_;
  print::DataSetRows linhas_;
  LogoRelatorio logoProprio_;
  LogoRelatorio* logo_ = &logoProprio_;
};

// QVoucher / ppVoucher: the unused credit vouchers (option 'C') of the return-occurrence reports
// bound to the inbound invoice behind the NF-e.
class ValeDevolucao : public DocumentoAuxiliar {
 public:
  explicit ValeDevolucao(db::Connection& conn);
  bool Imprime(double idNotaFiscal);
};

// Q_Relatorio / ppRelatorio: the outgoing invoices of the customers of the load lists under list
// key 14 that are not cancelled and have no returned stub, for companies whose sales parameters
// ask for the list at billing.
class CanhotosPendentes : public DocumentoAuxiliar {
 public:
  explicit CanhotosPendentes(db::Connection& conn);
  bool Imprime();
};

// Q_ValePallet / ValePallet: four copies (two for the customer, two for the carrier) of the
// pallet voucher of each invoice of the NF-e that belongs to a load list and whose order has a
// pallet count; cancelled invoices are left out.
class ValePallet : public DocumentoAuxiliar {
 public:
  explicit ValePallet(db::Connection& conn);
  bool Imprime(double idNotaFiscal);
};

// Relatorio on Q_DanfeConferencia: the check copy of the NF-e under list key 5 that have no DANFE
// yet, one page group per NF-e: the parties, the key and the values, its instalments
// (Q_DanfeConferenciaFatura, reopened before each group header) and its items
// (Q_DanfeConferenciaItem, reopened before each detail band), under a three-word stamp the
// caller sets ("Documento", "para", "Conferência", or "Documento", " ", "Cancelado").
class DanfeConferencia : public DocumentoAuxiliar {
 public:
  explicit DanfeConferencia(db::Connection& conn);
  ~DanfeConferencia() override;
  void Carimbo(const std::string& linha1, const std::string& linha2, const std::string& linha3);
  // On the screen, or on the default printer.
  bool Imprime(bool visualiza = true);

  data::Query Q_DanfeConferenciaItem, Q_DanfeConferenciaFatura;

 private:
  print::DataSetRows itens_;
};

// DacteConferencia on Q_DacteConferencia: the check copy of the CT-e under list key 5 that have
// no DACTE yet, one page per CT-e: the parties, the key and the values, and the documents it
// carries (Q_DocDacte: an NF-e by its key and the number inside it, another document by its
// series and number), its service components and cargo quantities (Q_ServicoDacte). The page
// label reads "1/" and the count of CT-e printed so far.
class DacteConferencia : public DocumentoAuxiliar {
 public:
  explicit DacteConferencia(db::Connection& conn);
  ~DacteConferencia() override;
  bool Imprime();

  data::Query Q_DocDacte, Q_ServicoDacte;

 protected:
  // The CT-e of list key `chaveLista`.
  bool Imprime(int chaveLista);

 private:
  print::DataSetRows documentos_;
  int paginas_ = 0;
};

// ppRCT on the same pipeline: the check copy of the manually issued CT-e of list key 25 (a
// category with DOCUMENTO_MANUAL), one page each under the road freight bill's title and
// without an access key, with the vehicles that carried it (Q_DacteTransportador, reopened before
// each detail band: traction or trailer by wheel type, plate, state and owner's RNTRC).
class ConhecimentoManual : public DacteConferencia {
 public:
  explicit ConhecimentoManual(db::Connection& conn);
  ~ConhecimentoManual() override;
  bool Imprime();

  data::Query Q_DacteTransportador;
};

// The previews of a CT-e selection's documents without a DACTE: the check copy of the normal
// ones (list key 5) and then the manual report (key 25); `habilita` turns the manager's
// buttons off while each preview shows and on again after it.
void ConferenciasCTe(db::Connection& conn, bool normais, bool manuais,
                     const std::function<void(bool)>& habilita);

// Q_ComprovanteQuebra / ppComprovante: the delivery receipt of each NF-e of the working
// selection (list key 1), its items cut into pages of `linhas` (Q_Comprovante, reopened for
// each page); the last page of an invoice carries its totals (Q_ComprovanteTotal) and its
// receivable titles (Q_ComprovanteTitulos), the others a filler. The slaughter traceability of
// the invoices' orders (list key 13, Q_ComprovanteRastreabilidade) follows on a page of its
// own; without it, the payment receipt text closes each invoice when the company's sales
// parameter IMPRIME_RECIBO_PGTO_ENTREGA is 1. Each page is captioned "1a. Via", or "2a. Via"
// once the receipts are laid out again (printed from the preview).
class ComprovanteEntrega : public DocumentoAuxiliar {
 public:
  explicit ComprovanteEntrega(db::Connection& conn);
  ~ComprovanteEntrega() override;
  // False when no invoice of the selection has items.
  bool Imprime(int linhas, bool visualiza);

  data::Query Q_Comprovante, Q_ComprovanteTotal, Q_ComprovanteTitulos, Q_ComprovanteRastreabilidade;

 private:
  print::DataSetRows itens_, rastreabilidade_;
  int linhas_ = 13;
  int execucoes_ = 0;
  // Of the page's invoice: the footer prints once the next page's row is current.
  bool ultimaPagina_ = false;
  bool recibo_ = false;
  std::string cliente_, documento_, empresa_;
};

// Q_Canhotos / ppCanhotos: the stub list of the NF-e outgoing invoices under list key 13, one
// stub per invoice (the company, the invoice's series and number, the customer, date, total,
// load list, plate, order and key), on the screen or on the printer.
class RelacaoCanhotos : public DocumentoAuxiliar {
 public:
  explicit RelacaoCanhotos(db::Connection& conn);
  // False when no invoice is listed.
  bool Imprime(bool visualiza);
};

// RelatorioNFSe on Q_DanfeConferenciaNFSe: the check copy of the service invoices under list key
// 5 the server cannot print, one page per note: the provider, the RPS, the service taker, its
// instalments (Q_DanfeConferenciaFatura, reopened before each group header), the total and the
// services (Q_DanfeConferenciaNFSeItem, reopened before each detail band).
class NFSeConferencia : public DocumentoAuxiliar {
 public:
  explicit NFSeConferencia(db::Connection& conn);
  ~NFSeConferencia() override;
  bool Imprime();

  data::Query Q_DanfeConferenciaNFSeItem, Q_DanfeConferenciaFatura;

 private:
  print::DataSetRows itens_;
};

}  // namespace kapro::edoc
