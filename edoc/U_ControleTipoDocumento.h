#pragma once
// The contract of the two e-document managers (IImplementsEdoc and the records that cross it),
// the factory that picks the manager from the company's messenger code, the company's
// e-document parameters, and the readers of the tax authority's XML returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro {

namespace data {
class Query;
}

namespace edoc {
class TspdNFe;
class TspdCTe;
class TspdMDFe;
class TspdNFCe;
}  // namespace edoc

// One document while its TX2 text is built, and its state when the manager closes.
struct TNFe {
  int64_t id_nota = 0;
  std::vector<std::string> NFe;  // the note's TX2 lines
  std::string chave_acesso;
  std::string descricaoFormaEmissao;
  std::string situacao;
  std::string descricao_situacao;
};

struct TFormaEmissao {
  int codigo = 1;
  std::string descricao = "Normal";
  std::string MotivoContingencia;
};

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
// application: a caller never frees one.
class IImplementsEdoc {
 public:
  virtual void parametroControleDataFaturamento(int pParametroDataFaturamento,
                                                const std::string& pDataFaturamento,
                                                int pCodigoEmpresa) = 0;
  virtual void gerenciarRomaneio() = 0;
  virtual void gerenciarCTe() = 0;
  virtual void gerenciarMDFe() = 0;
  virtual void gerenciarViagem() = 0;
  virtual void gerenciarNFSe(int id_nota_fiscal) = 0;
  virtual void gerenciarOrdemCompra(int id_ordem_compra) = 0;
  virtual TNFe gerenciarNFe(int id_nota_fiscal) = 0;
  virtual void fncSetIdentificador(const std::string& pIdentificador) = 0;
  virtual void fncSetEmitenteCTe(double pEmitente) = 0;
  virtual data::Query& selecionarNFe() = 0;
  virtual data::Query& selecionarCTe() = 0;

 protected:
  ~IImplementsEdoc() = default;
};

// The company values the component configuration reads, as the last load left them.
struct ParametrosEdoc {
  std::string MENSAGEIRO, CNPJ, UF, CaminhoCertificado, SenhaCertificado, arquivo_logo;
};
const ParametrosEdoc& ParametrosEdocCarregados();

void carregarParametrosEdoc(db::Connection& conn, double CodigoEmpresa);
void obterMensageiro(db::Connection& conn, int CodigoEmpresa, std::string& Mensageiro);

// The factory: the server-mode manager for MENSAGEIRO "M" exactly, else the native one. A new
// manager per call; the previous manager of the same kind is freed first, unless it is showing
// (then it lives until the application ends).
void obterTelaEdoc(unsigned char Tipo, IImplementsEdoc*& Tela, db::Connection& conn,
                   double CodigoEmpresa);

// The fiscal components' configuration: the kind's file ("nfeConfig.ini", "cteConfig.ini",
// "mdfeConfig.ini", "nfceConfig.ini") in the host program's folder (or the folder of the
// setting KAPRO_EDOC_PASTA_CONFIG / PastaConfiguracao of [eDoc]), then the software house and
// the company values of the last load. Without the file the component is left untouched.
namespace edoc {
std::string pastaConfiguracaoComponentes();
void configurarNFe(TspdNFe& c);
void configurarCTe(TspdCTe& c);
void configurarMDFe(TspdMDFe& c);
void configurarNFCe(TspdNFCe& c);
// A new component configured for the company (its values loaded first).
std::unique_ptr<TspdNFe> criarNFe(db::Connection& conn, int CodigoEmpresa);
std::unique_ptr<TspdCTe> criarCTe(db::Connection& conn, int CodigoEmpresa);
std::unique_ptr<TspdNFCe> criarNFCe(db::Connection& conn, int CodigoEmpresa);
}  // namespace edoc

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
