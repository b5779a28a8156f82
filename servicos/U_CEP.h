#pragma once
// TF_CEP ("Pesquisa CEP"): a postal code looked up, or addresses searched by street, district,
// city and state, through the postal-code SOAP service; a city or postal code the service
// returns and the database lacks is added to KAPRO_FIN.CIDADE and KAPRO_FIN.CEP.
#include <QSpinBox>
#include <string>
#include <vector>

#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace kapro {

struct TDadosCEP {
  double IDCidade = 0;
  std::string CodigoMunicipio;
  std::string CEP;  // "99999-999"
  std::string Endereco, UF, Municipio, Bairro;
};

// One address of the service; `cep` has 8 digits.
struct CepStruct {
  std::string cod_munic, cep, endereco, uf, nome_munic, bairro;
};
using CepStructArray = std::vector<CepStruct>;

// The service's address and the fixed parts of its request token: KAPRO_CEP_URL /
// Endereco, KAPRO_CEP_PREFIXO / Prefixo, KAPRO_CEP_SUFIXO / Sufixo and KAPRO_CEP_CHAMADOR /
// Chamador of [CEP]. The token parts are never logged nor shown.
struct ConfiguracaoServicoCep {
  std::string Endereco, Prefixo, Sufixo, Chamador;
};
ConfiguracaoServicoCep LeConfiguracaoServicoCep();

// The client of the interface IJXQCep (SOAP 1.1, RPC style) at `endereco` (scheme, host and
// port; the service's path is added). A transport failure, an error status or a fault raises.
class IJXQCep {
 public:
  static constexpr const char* kCaminho = "/WS/ConsultaCepWS.dll/soap/IJXQCep";
  static constexpr const char* kNamespace = "urn:U_JXQ-IJXQCep";
  explicit IJXQCep(std::string endereco);
  CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep,
                             const std::string& pInfo) const;
  CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                  const std::string& bairro, const std::string& nome_munic,
                                  const std::string& uf, int limit, const std::string& pInfo) const;

 private:
  CepStructArray Chama(const std::string& operacao,
                       const std::vector<std::pair<std::string, std::string>>& argumentos) const;
  std::string url_;
};

// The addresses of an RPC answer (elements inline or referenced by href), in order.
CepStructArray LeRespostaCep(const std::string& xml);

// MD4 of prefix + Valor + suffix, 32 upper-case hexadecimal digits.
std::string GeraTokenConsulta(const std::string& Valor, const ConfiguracaoServicoCep& c);
// The database name in upper case followed by the digits of the session company's CNPJ;
// empty when the company has no row.
std::string IdentificacaoEmpresa(db::Connection& conn);
// "SR:" server " CL:" client " DB:" database " U:" operating-system user " UC:" session user.
std::string ContextoSessao(db::Connection& conn);

class TF_CEP : public ui::Form {
 public:
  explicit TF_CEP(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_CEP() override;

  // 0 found (Dados filled, tables in step), -1 malformed ("99999-999" expected) or not
  // found, 9 the request or the database failed.
  int Consulta(const std::string& pCEP);
  // The search dialog: -2 when not confirmed, else Consulta of the chosen row's code.
  int Pesquisa();
  void Inicializa();
  void SincronizaTabelas();
  // "&Localizar": the addresses of the filters into the grid. A failure reaches the caller
  // and the grid keeps its rows.
  void Localizar();

  TDadosCEP Dados;
  ConfiguracaoServicoCep Configuracao;

  ui::Edit *edtUf, *edtMunic, *edtEnd, *edtBairro;
  QSpinBox* spnLimite;
  ui::SpeedButton *btnOK, *btnCancela, *btnLocalizar;
  ui::DBGrid* grdResultado;
  data::MemTable mtCep;
  data::DataSource dsCep;

 private:
  std::string Token();
  db::Connection& conn_;
};

}  // namespace kapro
