#pragma once
// The tax authority's answers as the e-document managers and the inbound invoices read them:
// the record of one answer and the readers of the authority's XML returns.
#include <functional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "platform/db/connection.h"

namespace kapro {

// One document's answer of the tax authority or of the e-document server.
struct TRetornoManager {
  double id_documento = 0;
  std::string recibo;
  std::string protocolo;
  std::string chaveAcesso;
  std::string digitoChaveAcesso;
  std::string formaEmissao;
  std::string modeloDocumento;
  std::string codigoRetorno;
  std::string descricaoRetorno;
  std::string situacao;
  std::string descricaoSituacao;
  std::string eMailEnviado;
  std::string destinatariosEmail;
  std::string descricaoFormaEmissao;
  std::string dataCancelamento;  // "dd/mm/yyyy hh:mm:ss"
  std::string dataAutorizacao;   // same form
  std::string numero_documento;
  std::string serie_documento;
  std::string protocoloCancelamento;
  std::string xmlDestinatario;
  std::string dataEncerramento;
  std::string protocoloEncerramento;
  std::string retorno_completo;
  bool EPEC = false;
  std::vector<std::string> XML;  // the whole answer, one line per line
};

using TArrayRetornoSefaz = std::vector<TRetornoManager>;

struct TRetornoRecibo {
  std::string nRec, cStat, xMotivo, cUF, dhRecbto;
  TArrayRetornoSefaz protNFe;
};

// The twelve operations both managers offer their callers. The managers are forms owned by the

// Readers of the tax authority's returns. A text that is not well-formed XML raises
// EXmlInvalido; a text without a document element gives the empty record.
class EXmlInvalido : public Exception {
 public:
  using Exception::Exception;
};
void lerRetornoStatusServico(const std::string& Xml, TRetornoManager& r);
void lerRetornoEnvio(const std::string& Xml, TRetornoManager& r);
void lerRetornoEvento(const std::string& Xml, TRetornoManager& r);
void lerRetornoSefaz(const std::string& Xml, TRetornoManager& r);
void lerRetornoConsultaRecibo(const std::string& Xml, int Quantidade, TRetornoRecibo& r);
void lerRetornoCancelamento(const std::string& Xml, TRetornoManager& r);
void lerRetornoInutilizacao(const std::string& Xml, TRetornoManager& r);
void lerRetornoConsultaSituacao(const std::string& Xml, TRetornoManager& r);
// A CT-e's or MDF-e's consult answer (`TagChave` "chCTe" or "chMDFe"). An answer the reader
// refuses that still carries a cStat is scanned for its cStat, nProt, key and xMotivo, each into
// its own field; without a key the answer is of `Chave`.
void lerRetornoConsultaDocumento(const std::string& Texto, const std::string& TagChave,
                                 const std::string& Chave, TRetornoManager& r);

// Runs `ler` on the text the authority's service answered; when the text is not one of its
// returns (not XML, or without a numeric status code) raises the clerk's message: what was
// received, that nothing changed and what to do.
void lerRetornoValido(const std::string& Recebido, const std::function<std::string()>& ler);
std::string mensagemRetornoInvalido(const std::string& Recebido);

// 100 -> "A", 135 -> "C", the denials 110, 205 and 301-303 -> "G", ... any other code "D".
std::string situacaoPorCodigoSefaz(int Codigo);
// "2024-03-05T14:07:09-03:00" -> "05/03/2024 14:07:09".
std::string formatarDataHoraSefaz(const std::string& Valor);
// "yyyy-mm-ddThh:nn:ss" + Fuso.
std::string formatarDataHoraXml(const std::string& Fuso, TDateTime Valor);
// The text between the start marker (given without its ">") and the end marker.
std::string extrairValorTag(const std::string& Texto, const std::string& MarcaInicio,
                            const std::string& MarcaFim);
std::string extrairDocZip(const std::string& Xml);
std::string obterFusoHorario(db::Connection& conn, const std::string& UF);
// The user's private scratch folder (PastaTemporariaPrivada); empty past 260 characters.
std::string obterDiretorioTemporario();

}  // namespace kapro
