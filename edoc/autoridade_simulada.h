#pragma once
// The simulated authority behind the CT-e and MDF-e components: the documents it received by
// access key and what became of them (scripted per key), the synchronous send, the consult, the
// cancellation decision, the events' answers, the service status and the authorised document's
// file in the component's folder. What differs between the two kinds is their profile: element
// names, namespace, texts and the cancellation's refusal.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kapro::edoc {

class TspdComponente;

// What the simulated authority does with one document: the send's outcome ("autorizada",
// "denegada", "rejeitada" or "processamento", left in processing until a consult authorises
// it), and whether a cancellation is refused.
struct TRoteiroEnvio {
  enum class Envio { Autorizada, Denegada, Rejeitada, Processamento };
  Envio Desfecho = Envio::Autorizada;
  bool RecusaCancelamento = false;
};
// The outcomes above, `SufixoRecusa` after one for the refused cancellation; an unknown text
// raises naming `Documento`.
TRoteiroEnvio LeRoteiroEnvio(const std::string& Texto, const std::string& SufixoRecusa,
                             const char* Documento);

// The fields of the first record between the verbs `abre` and `fecha` of a TX2 batch, in their
// order, with upper-case names; none when the record is not closed.
std::optional<std::vector<std::pair<std::string, std::string>>> CamposTx2(const std::string& Tx2,
                                                                          const char* abre,
                                                                          const char* fecha);

struct PerfilAutoridade {
  const char* documento;  // "CT-e": the texts' name
  const char* elemento;   // the signed document's element ("CTe")
  const char* infId;      // its child holding the Id ("infCte")
  size_t prefixoId;       // letters before the key in the Id
  const char* ns;
  const char* versao;
  const char* sufixo;         // "CTe": prot-, ret-, retConsSit-, procEvento-, retEvento-, ch-
  const char* proc;           // the authorised document's element ("cteProc")
  const char* arquivo;        // its file after the key ("-cte.xml")
  const char* statusServico;  // the status answer's element
  char prefixoProtocolo;
  const char* cStatRecusa;  // a cancellation the script refuses
  const char* motivoRecusa;
};

class TAutoridadeSimulada {
 public:
  enum class Estado { Recebida, Autorizada, Denegada, Rejeitada, Cancelada, Encerrada };
  struct Documento {
    Estado estado = Estado::Recebida;
    std::string xml, protocolo, dhRecbto, protocoloEvento, dhEvento;
  };

  // `pasta`: the component's folder for the authorised documents' files, read when written.
  TAutoridadeSimulada(const PerfilAutoridade& perfil, const TspdComponente& componente,
                      std::function<std::string()> pasta);

  void DefinirPadrao(const TRoteiroEnvio& Roteiro) { FPadrao = Roteiro; }
  void Roteirizar(const std::string& ChaveAcesso, const TRoteiroEnvio& Roteiro);
  void DefinirStatus(const std::string& CStat, const std::string& XMotivo);
  TRoteiroEnvio RoteiroDe(const std::string& chave) const;

  // A signature element added to the document (an XML of another kind raises).
  std::string Assina(const std::string& Xml) const;
  // The answer to one signed document: 297 unsigned, 204 already decided, 105 in processing,
  // 215 rejected, else authorised (100) or denied (110) with its protocol.
  std::string EnviaSincrono(const std::string& Xml);
  // The document's situation with its protocol and, cancelled or closed, its event.
  std::string Consulta(const std::string& ChaveAcesso);
  // The cancellation event: refused with another protocol (222), by the script, for a document
  // cancelled (631), closed (609) or unknown (217).
  std::string Cancela(const std::string& ChaveAcesso, const std::string& Protocolo, int Sequencia);
  // The answer of an event `tipo` (`descricao`) with its outcome.
  std::string RespostaEvento(const std::string& chave, const char* tipo, const char* descricao,
                             int sequencia, const std::string& cStat, const std::string& xMotivo,
                             const std::string& dh, const std::string& nProt) const;
  std::string Status() const;

  // The document received under `chave` (none: nullptr).
  Documento* Busca(const std::string& chave);
  std::string NovoProtocolo();
  std::string TpAmb() const;
  // "Autorizado o uso do ..." or the denial's text.
  std::string Motivo(bool autorizada) const;

 private:
  std::string Prot(const std::string& chave, const Documento& d) const;
  // Authorises, denies or rejects a received document by its script.
  void Decide(const std::string& chave, Documento& d);
  std::string Nome(const char* prefixo) const { return prefixo + std::string(FPerfil.sufixo); }

  const PerfilAutoridade& FPerfil;
  const TspdComponente& FComponente;
  std::function<std::string()> FPasta;
  TRoteiroEnvio FPadrao;
  std::map<std::string, TRoteiroEnvio> FRoteiros;
  std::map<std::string, Documento> FDocumentos;
  std::string FStatus = "107", FMotivoStatus = "Serviço em Operação";
  long long FSequencia = 0;
};

}  // namespace kapro::edoc
