#pragma once
// A local e-document server for the tests and for trying the managers by hand: it keeps the
// NF-e, NFC-e, NFS-e and CT-e documents it receives by access key, handle and integration id,
// answers in the company's delimiter, plays a scripted outcome per document, prints on named
// printers or serves the documents' PDFs, and records every request. In the SAT role it answers as
// a checkout's SAT device instead (its coupons by integration id).
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kapro::edoc {

namespace local {
// Now (or `dias` days ahead) in `formato` (strftime), and the lines of a text without their
// carriage returns.
std::string Agora(const char* formato = "%d/%m/%Y %H:%M:%S", int dias = 0);
std::vector<std::string> Linhas(const std::string& texto);
// The refusal of a CT-e ("cte") or MDF-e ("mdfe") text that lacks a field its layout requires
// (naming each) or whose key's check digit is wrong; empty when the text has them all.
std::string FaltasLayout(const std::string& modelo, const std::string& tx2);
// That refusal, else, with the official schemas installed, the document's XML checked against
// them (and the road modal's content against the modal's), each failing element named, then for
// an MDF-e its route (618 when its states of start and end do not border each other and it
// declares no `infPercurso`) and its check digits (RegrasDocumentos); the refusal's code in
// `cStat` (225 for the layout and the schemas).
std::string FalhaDocumento(const std::string& modelo, const std::string& tx2, std::string& cStat);
// The check digits of every CNPJ, CPF and RENAVAM a CT-e, MDF-e or NF-e XML carries: the refusal
// naming the first that fails (its path and value), with its code in `cStat`; empty when all pass.
std::string RegrasDocumentos(const std::string& xml, std::string& cStat);
// The authority's validation rules on a received NF-e/NFC-e 4.00 XML (after its schema): the
// rejection's text, with its code in `cStat`; empty when the note passes them all
// (servidor_edoc_local_nfe.cpp). Its emission is checked against `recebimento`, the server's
// clock (2027-01-01T10:30:00) read as the issuer's local time, as the system writes `dhEmi`.
std::string RegrasNFe(const std::string& xml, std::string& cStat, const std::string& recebimento);
// The authorised (or denied) document: the NF-e received (`nfe`, its XML) and the authority's
// answer.
std::string NfeProc(const std::string& nfe, const std::string& chave, const std::string& protocolo,
                    const std::string& recebimento, bool denegada);
// A cancellation's justification as the event's schema takes it (xJust): 15 to 255 characters,
// the first and the last not blank.
bool JustificativaValida(const std::string& justificativa);
// The refusal of a cancellation event whose justification the schema does not take.
inline constexpr const char* kJustificativaInvalida =
    "Rejeição: Falha no Schema XML do evento (xJust: de 15 a 255 caracteres)";
// A situation the authority gave and keeps: a key sent again in it is answered as a duplicate
// (204) and the document stays as it was.
inline bool Respondido(const std::string& situacao) {
  return situacao == "AUTORIZADA" || situacao == "DENEGADA" || situacao == "CANCELADA" ||
         situacao == "ENCERRADA";
}
// A server time (dd/mm/yyyy hh:mm:ss) as the authority writes it in its answers (Brasília's
// offset); now when empty.
std::string DataHoraAutoridade(const std::string& data);
// The authority's protocol number of a NF-e, CT-e or MDF-e: 1, the document's state (cUF), the
// year of the answer (two digits) and a sequence of ten.
std::string Protocolo(const std::string& cUF, const std::string& ano, long sequencial);
// The protocol of an answer given now about the document of access key `chave`.
std::string ProtocoloAgora(const std::string& chave, long sequencial);
// A consult of a document received or in process: while its script keeps it in process the
// consult moves one on and answers 105; true when the outcome is due now.
template <class D>
bool EmProcessoNaConsulta(D& d) {
  if (d.Situacao != "RECEBIDA" && d.Situacao != "ENVIADA") return false;
  if (d.Consultas >= d.Script.ConsultasEmProcesso) return true;
  ++d.Consultas;
  d.Situacao = "ENVIADA";
  d.CStat = "105";
  d.Motivo = "Lote em processamento";
  return false;
}
}  // namespace local

class ServidorEdocLocal {
 public:
  enum class Desfecho {
    Autoriza,      // authorised
    Denega,        // denied (302)
    Rejeita,       // rejected in its schema (225): back to typing
    Duplicidade,   // rejected as a duplicate (204): stays in process
    Contingencia,  // registered in EPEC, waiting for the authority
    Excecao,       // the send answers the server's exception
    Falha,         // the send fails in transport (HTTP 500)
  };
  struct Roteiro {
    Desfecho Envio = Desfecho::Autoriza;
    int ConsultasEmProcesso = 0;  // consults answered "in process" before the outcome
    bool CancelamentoAceito = true;
    bool CancelamentoFalha = false;      // the cancellation fails in transport (HTTP 500)
    std::chrono::milliseconds Atraso{};  // every answer about the document waits this long
  };
  struct Pedido {
    std::string Metodo, Caminho, Consulta, Corpo, Cookie;
    // A form field of the body (or of the query), decoded.
    std::string Campo(const std::string& nome) const;
  };

  enum class Papel { Edoc, Sat };
  // A print the server was asked for: on a printer (Impressora, "" for its default) or as the
  // address of a PDF (Pdf), with its free text ("SEGUNDA VIA").
  struct Impressao {
    std::string Documento;  // "nfe", "nfce", "nfse", "cte", "mdfe", "sat", "printmanager"
    std::string Chave, Impressora, TextoLivre;
    bool Pdf = false;
  };

  // Listens on 127.0.0.1:porta (0: a free port) until destroyed.
  explicit ServidorEdocLocal(std::string delimitador = "|", int porta = 0,
                             Papel papel = Papel::Edoc);
  ~ServidorEdocLocal();
  ServidorEdocLocal(const ServidorEdocLocal&) = delete;
  ServidorEdocLocal& operator=(const ServidorEdocLocal&) = delete;

  int Porta() const { return porta_; }
  // Scripts the outcome of the document of this access key, of the NFS-e or SAT coupon of this
  // integration id (others: authorised at once).
  void Roteiriza(const std::string& chave, Roteiro roteiro);
  // The outcome of the next number-range voiding: accepted, rejected or the server's exception.
  enum class Inutilizacao { Aceita, Rejeitada, Excecao };
  void RoteirizaInutilizacao(Inutilizacao i);
  // The server's current NF-e mode ("Normal", "FSDA", "SVCAN", "SVCRS", "EPEC").
  std::string Modo() const;
  void DefineModo(const std::string& modo);
  // The expiry date (dd/mm/yyyy, maybe with a time) of the company's certificate it answers for
  // every kind; empty: none registered. Ten days from the start by default. A date past makes
  // the NF-e status report the expired certificate.
  void DefineVencimentoCertificado(const std::string& data);
  // Whether the server numbers the documents itself (refused by the send).
  void DefineNumeracaoAutomatica(bool automatica);
  // With the schema check on, each NF-e received is turned into its 4.00 XML and validated
  // against the official schema; one that fails is rejected (225) with the schema's message.
  void DefineValidacaoEsquema(bool valida);

  std::vector<Pedido> Pedidos() const;
  void LimpaPedidos();
  std::vector<Impressao> Impressoes() const;
  // The situation word of the NFS-e of an integration id ("" when unknown).
  std::string SituacaoNfse(const std::string& idIntegracao) const;
  // The situation word the server holds for a key ("" when unknown).
  std::string Situacao(const std::string& chave) const;
  // The TX2 block last received for a key, and the NF-e XML the schema check made of it.
  std::string Tx2(const std::string& chave) const;
  std::string Xml(const std::string& chave) const;
  // The server's current CT-e mode ("Normal", "FSDA", "SVCRS", "SVCSP").
  std::string ModoCTe() const;
  // MDF-e (servidor_edoc_local_mdfe.cpp): the situation word of a manifest ("" when unknown),
  // its TX2 as received and the drivers (name and CPF) its new-driver events added.
  std::string SituacaoMdfe(const std::string& chave) const;
  std::string Tx2Mdfe(const std::string& chave) const;
  std::vector<std::string> CondutoresMdfe(const std::string& chave) const;

 private:
  struct Documento {
    std::string Chave, Numero, Serie, Lote, Tx2, TipoEmissao, Cnpj, IdIntegracao;
    std::string Modelo, Impressora;  // "nfe", "nfce" or "cte"; the batch's printer line
    std::string Emails;              // a CT-e's "emaildestinatario" line
    long Handle = 0;
    Roteiro Script;
    int Consultas = 0;
    std::string Situacao = "RECEBIDA", CStat = "103", Motivo = "Lote recebido com sucesso";
    std::string Protocolo, DataAutorizacao, ProtocoloCancelamento, DataCancelamento;
    std::string Xml, FalhaEsquema;       // the schema check's document and its message
    std::string CStatRegra, FalhaRegra;  // the validation rule it breaks: code and text
  };
  void Atende(const httplib::Request& req, httplib::Response& res);
  std::string Responde(const std::string& metodo, const std::string& caminho, const Pedido& pedido,
                       int& status);
  std::string Recebe(const std::string& arquivo, int& status);
  std::string Consulta(const Pedido& pedido);
  std::string Imprime(const std::string& documento, const Pedido& pedido);
  std::string EnderecoPdf(const std::string& nome) const;
  // NFS-e: a batch of RPS, one answer line each; the consults by handle, integration id or RPS.
  std::string RecebeNfse(const Pedido& pedido);
  std::string ConsultaNfse(const Pedido& pedido);
  Documento* AchaNfse(const std::string& filtro);
  // CT-e: batches (idLote) answered by the consults, a single CT-e (layout 4.00) at once.
  std::string RespondeCTe(const std::string& operacao, const Pedido& pedido, int& status);
  std::string RecebeCTe(const std::string& arquivo, int& status);
  std::string ConsultaCTe(const Pedido& pedido);
  // The SAT role's answers.
  std::string RespondeSat(const std::string& comando, const Pedido& pedido, int& status);
  // One consult row; a document still in process moves one consult on.
  std::string Linha(Documento& d, const std::vector<std::string>& campos);
  void Conclui(Documento& d);
  // The scripts of the documents received: the answer of the first that fails (HTTP 500 or the
  // server's exception with `tipo`), "" when all go on.
  std::string AplicaRoteiros(std::vector<Documento>& recebidos, const std::string& tipo,
                             const std::string& documento, int& status);
  Documento* Acha(const std::string& filtro);
  // A batch number sent again names the new batch: the documents of the earlier one keep their
  // answers by key and handle, but its consults by batch give the new one's only.
  static void LiberaLote(std::map<std::string, Documento>& documentos,
                         std::vector<Documento>& repetidos, const std::string& lote);
  // The MDF-e routes: send, consult, resolve, discard, cancel, close, new driver, e-mail, XML,
  // status and mode.
  struct Manifestos;
  std::string RespondeMdfe(const std::string& operacao, const std::string& metodo,
                           const Pedido& pedido, int& status);
  std::shared_ptr<Manifestos> mdfe_;

  std::string d_;
  std::unique_ptr<httplib::Server> servidor_;
  std::thread linha_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::vector<Pedido> pedidos_;
  std::map<std::string, Roteiro> roteiros_;
  std::map<std::string, Documento> documentos_;
  std::vector<Documento> reenvios_;          // batches' answers to a key already answered
  std::map<long, Documento> nfses_;          // by handle
  std::map<std::string, Documento> cupons_;  // SAT coupons by integration id
  std::map<std::string, Documento> ctes_;    // by access key
  std::vector<Documento> ctesDuplicados_;    // answered 204, for their batch's consult
  std::vector<Impressao> impressoes_;
  std::set<std::string> pdfs_;                   // the PDF names handed out
  std::map<std::string, std::string> xmlsNfse_;  // the NFS-e XML handed out, by number
  Papel papel_;
  Inutilizacao inutilizacao_ = Inutilizacao::Aceita;
  std::string modo_ = "Normal", modoCte_ = "Normal";
  std::string vencimentoCertificado_;
  bool numeracaoAutomatica_ = false;
  bool validaEsquema_ = false;
  long proximoHandle_ = 1;
  long proximoProtocolo_ = 135250000000001;
  long proximoCupom_ = 1;
};

}  // namespace kapro::edoc
