#pragma once
// The access key of a typed NF-e at the tax authority: the XML-database service's consult of
// the documents issued to the company (SOAP "ConsultaNotasDestinadas"), the e-document server's
// synchronisation request and the outcome the detail form shows. Passwords go only into the
// request's cookie, encoded, and never into a message.
#include <functional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The e-document settings of a company (KAPRO_NFE.PARAMETROS), the session's for 0.
struct ParametrosEDoc {
  Variant Host, Porta, Grupo, Usuario, Senha, Delimitador;
  std::string Cnpj;  // digits only
};
ParametrosEDoc LeParametrosEDoc(db::Connection& conn, double empresa = 0);
// The warning of each missing setting, in the order host, port, group, user, password,
// delimiter.
std::vector<std::string> AvisosServidorXML(const ParametrosEDoc& p);

// ConfiguraServidorXML: the label's warning of the last missing setting ("" when all are set),
// the server's address and the cookie line.
struct ServidorXml {
  std::string Aviso;
  std::string ServerURL;
  std::string Cookie;
};
ServidorXml ConfiguraServidorXML(const ParametrosEDoc& p);
// The error a request ends with when a setting is missing.
std::string MensagemServidorNaoConfigurado(const ParametrosEDoc& p);

// One document of the XML-database service's answer.
struct NFeStruct {
  std::string chave, situacao, serie, dtautorizacao, dtemissao, dtcancelamento, docdestinatario,
      nomedestinatario, cnpj, nnf, codnf, xmldestinatario, eventos, email;
};

// The address of the XML-database service: KAPRO_XMLDB_URL, else Endereco of [XmlDb].
std::string EnderecoXmlDb();

// The SOAP client of interface IJXQ (path /XmlDbWS.dll/soap/IJXQ of the address). An answer
// that is no SOAP envelope, or a SOAP fault, raises.
class ClienteXmlDb {
 public:
  explicit ClienteXmlDb(std::string endereco) : endereco_(std::move(endereco)) {}
  std::vector<NFeStruct> ConsultaNotasDestinadas(const std::string& grupo, const std::string& cnpj,
                                                 const std::string& datainicial,
                                                 const std::string& datafinal, int limit,
                                                 const std::string& customwhere);

 private:
  std::string endereco_;
};

// What the check panel shows.
enum class Marca { Nenhuma, Autorizada, Problema };
struct ResultadoChave {
  std::string Rotulo;     // label text ("" hidden)
  bool Vermelho = false;  // red font, else blue
  Marca Sinal = Marca::Nenhuma;
  std::string Dialogo;  // error dialog to show, "" none
};

// The synchronisation answer read by its codes (138, 137, 656, EXCEPTION, other); `consultar`
// tells whether the key is consulted next.
ResultadoChave InterpretaSincronizacao(const std::string& resposta, const std::string& delimitador,
                                       bool& consultar);

// The state of the check between calls.
struct EstadoChave {
  std::string ErroChaveAcessoSefaz = "N";
  int SincronizaTecnoSpeed = 0;
};

// The outside services the consult uses; the form gives the real ones, tests their fakes.
struct ServicosChave {
  std::function<std::vector<NFeStruct>(const std::string& grupo, const std::string& cnpj,
                                       const std::string& inicio, const std::string& fim,
                                       int limite, const std::string& filtro)>
      Consulta;
  // Posts "Documento=dfe" to ServerURL + "/ManagerAPIWeb/nfe/envia" with the cookie.
  std::function<std::string(const ServidorXml&)> Sincroniza;
};
ServicosChave ServicosReais(const std::string& enderecoXmlDb);

// SincronizaDocumentosSefaz (and the consult after a 137 or 138).
ResultadoChave SincronizaDocumentosSefaz(const ParametrosEDoc& p, const std::string& chave,
                                         const Variant& entrada, const Variant& emissao,
                                         EstadoChave& estado, const ServicosChave& servicos);
// ConsultaSituacaoChave: a key of digits only is consulted between the emission and entry
// dates (or the 15 days up to the entry); not found, one synchronisation runs first.
ResultadoChave ConsultaSituacaoChave(const ParametrosEDoc& p, const std::string& chave,
                                     const Variant& entrada, const Variant& emissao,
                                     EstadoChave& estado, const ServicosChave& servicos);

// CONSULTA_CHAVE_ACESSO_SEFAZ of the company above 0 and the model "55".
bool ConsultaChaveAcessoSefaz(db::Connection& conn, double empresa, const std::string& modelo);

}  // namespace kapro::entrada
