#pragma once
// The database side of the received-documents inbox: the complete XML of a document fetched
// from the tax authority's distribution service (NF-e by key, CT-e by sequence number) and
// stored, XML files registered by hand, documents marked as ignored, and the recipient's
// manifestation events. Every step writes a coloured line of the inbox's result log; the
// fiscal-document components are reached through IComponenteFiscal. A document is stored
// with its signature checked (ASSINATURA_VALIDA 'S' or 'N'); a failed check does not refuse it.
#include <string>
#include <vector>

#include "inbound/componente_fiscal.h"
#include "platform/db/connection.h"

namespace kapro::entrada::caixa {

// Colours of the result log (the values the inbox draws).
enum Cor : int { kPreto = 0, kVermelho = 255, kVerde = 32768, kAzul = 16711680, kRoxo = 8388736 };

struct TLinha {
  std::string Texto;
  int Cor = kPreto;
  bool operator==(const TLinha&) const = default;
};
using TResultado = std::vector<TLinha>;

// One row of KAPRO_FIS.MDE_CONSULTARETORNO.
struct TDocumentoCaixa {
  double Id = 0;
  std::string Chave, Especie;  // "NFE" or "CTE"
  double Nsu = 0;
};
// The row by its id; raises when there is none.
TDocumentoCaixa LeDocumento(db::Connection& conn, double id);

// ConectarEdoc: the company's e-document server settings. Each missing one writes its red line
// and then "Atenção! Host não configurado para CNPJ " + the CNPJ is raised; otherwise the
// server's address is written in black and returned. The password is never written.
std::string ConectarEdoc(db::Connection& conn, double empresa, TResultado& log);

// CODIGO_ORGAO_SEFAZ of the state as text, empty when the state has no row.
std::string RetornaCodigoOrgaoSefaz(db::Connection& conn, const std::string& uf);
// The sequence number with zeros on the left to 15 digits.
std::string NsuCompleto(double nsu);

// The document's situation at the tax authority before an import (NF-e by the distribution
// consult, CT-e by its consult): true when it may not be imported. Cancelled (653, 101, 135,
// 151, 2 or 3): the row is marked CANCELADA and a red line says so. Neither cancelled nor
// authorised (100, 150, 1; an empty or unreadable answer included): a red line says the
// situation could not be verified, and the row stays for another try.
bool ConsultaCancelada(db::Connection& conn, IComponenteFiscal& componente,
                       const TDocumentoCaixa& doc, const std::string& cnpjEmpresa, TResultado& log);

// Fetches and stores the complete XML of the document. True when only the summary is
// available (the import skips the document). An NF-e failure writes its red line and raises
// again; a CT-e failure writes it and returns.
bool ForcaDownloadXml(db::Connection& conn, IComponenteFiscal& componente,
                      const TDocumentoCaixa& doc, const std::string& cnpjEmpresa, TResultado& log);

// Registers one NF-e or CT-e file addressed to the company (its CNPJ), under the lowest company
// code that shares that CNPJ. Refusals write a red line and change nothing; a file whose
// signature does not verify is registered as not verified, in red.
void RegistraXmlManual(db::Connection& conn, const std::string& cnpjEmpresa,
                       const std::string& texto, TResultado& log);

// IGNORAR_IMPORTACAO of the row: 1 takes it out of the import list, 0 puts it back.
void MarcaIgnorado(db::Connection& conn, double id, bool ignorar);

// The events of the manifestation dialog by position: 0 "Conhecimento da Operação", 1
// "Confirmação da Operação", 2 "Desconhecimento da Operação", 3 "Operação não realizada" (NF-e),
// 4 "Desacordo", 5 "Cancelamento Desacordo" (CT-e).
extern const char* const kEventosManifesto[6];

// The last events (their texts) of the marked CT-e keys: the first non-empty one is the
// reference; a text other than the reference while one of the two is "Desacordo" (case aside)
// mixes the selection. Texts met before there is a reference are not compared.
struct TSelecaoDesacordo {
  bool Misturada = false;
  bool Desacordo = false;  // the reference is "Desacordo": its cancellation is offered
};
TSelecaoDesacordo SelecaoDesacordo(const std::vector<std::string>& eventos);

// Sends the event of `posicao` for each key (1 to 50 of them) and records each accepted one
// in KAPRO_NFE.HISTORICO_MANIFESTO.
void EnviaManifestacao(db::Connection& conn, const FabricaComponente& componentes, double empresa,
                       const std::string& especie, const std::vector<std::string>& chaves,
                       int posicao, const std::string& justificativa, TResultado& log);

// The recipient's confirmation of the operation after an NF-e was imported: nothing is sent
// when the key already has one in the history; otherwise event 1 ("Confirmação") is sent with
// the database's time and the company's CNPJ. Empty when it was registered (135, and then
// recorded), else the authority's reason.
std::string ConfirmaOperacao(db::Connection& conn, const FabricaComponente& componentes,
                             double empresa, const std::string& chave, const std::string& cnpj);

// What the import of a received document hands to the import form: the stored XML of the key,
// after the checks of its layout version (NF-e 4.00, CT-e 3.00 or 4.00), of an inbound invoice
// already recorded with the key and of the supplier of an NF-e's emitter. A refusal writes its
// red line and returns an empty Xml.
struct TDocumentoImportacao {
  std::string Xml, Especie;
  double Fornecedor = 0;
};
TDocumentoImportacao PreparaImportacao(db::Connection& conn, double empresa,
                                       const TDocumentoCaixa& doc, TResultado& log);

// The question put before a document whose signature did not verify is imported; empty when
// it verified or was never checked.
std::string PerguntaAssinaturaNaoVerificada(db::Connection& conn, const TDocumentoCaixa& doc);

// The XML page's list (Q_ImportaXML): the documents of every company with the CNPJ :CNPJ
// without an inbound invoice, emitted from :DATA_INICIAL to :DATA_FINAL (or any day with
// :ELIMINAR_FILTRO_DATA = 1), ignored or not by :IGNORAR_IMPORTACAO; conditions go in at
// "/*FILTRO*/".
extern const char* const kSqlImportaXML;

// The legend colour of an XML list row (the label it takes its colour from).
enum class TLegendaXml {
  Nenhuma,  // black
  Riscada,  // not authorised: struck out
  Pendente,
  Manifestado,
  ManifestadoConfirmado,
  ManifestadoOperacaoNaoRealizada,
  XmlBaixado,
  XmlBaixadoManual
};
struct TLinhaXml {
  std::string MDe, XML, Cadastrado, Evento, Ciencia, Origem, Situacao;
};
TLegendaXml LegendaXml(const TLinhaXml& l);

}  // namespace kapro::entrada::caixa
