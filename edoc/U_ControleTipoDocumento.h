#pragma once
// The contract of the two e-document managers (IImplementsEdoc and the records that cross it),
// the factory that picks the manager from the company's messenger code, the company's
// e-document parameters; the answers' record and readers are in servicos/retornos_sefaz.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "platform/db/connection.h"
#include "servicos/retornos_sefaz.h"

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

}  // namespace kapro
