#pragma once
// TF_SEFAZ ("Consulta Cadastro"): whether a CNPJ is an enabled taxpayer in a state, and the
// registration the tax authority answers, asked through the company's e-document server (or
// the fiscal component in process) and kept for a day in KAPRO.CACHE_CADASTRO. Callers use it
// without showing it (ConsultaCNPJ) or as a dialog that also offers the postal code's address.
#include <functional>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "servicos/U_CEP.h"

namespace kapro {

// The taxpayer consult as its callers see it.
class ConsultaCadastroSefaz {
 public:
  virtual ~ConsultaCadastroSefaz() = default;
  // 0 registration enabled, 1 not enabled, -1 no usable answer; `xml` gets the answer's text.
  virtual int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF,
                           std::string& xml) = 0;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

struct TXMLCadastro {
  std::string XML, SituacaoRetorno, MotivoRetorno, SituacaoCadastro, Nome, Fantasia, CNPJ, IE,
      Endereco, Numero, Bairro, Cidade, CEP, UF, RegimeApuracao, CNAE;
};

// The company's parameters a consult in process hands to the fiscal component, with the
// component's configuration file; all empty when the program's folder has no "nfeConfig.ini"
// (the component then runs unconfigured).
struct ParametrosConsultaComponente {
  std::string Cnpj, UF, CaminhoCertificado, SenhaCertificado, ArquivoConfiguracao;
};
// The consult through the fiscal component (mode "N"): the authority's answer. The e-document
// library installs it; without it a consult in process fails with the component's message.
using ConsultaCadastroComponente =
    std::function<std::string(const ParametrosConsultaComponente& parametros,
                              const std::string& CNPJ, const std::string& UF)>;
void DefineConsultaCadastroComponente(ConsultaCadastroComponente consulta);

// The text between the first <tag> and the first </tag>; empty unless both occur.
std::string GetValueTag(const std::string& sTag, const std::string& sXML);
bool FindString(const std::string& sSubString, const std::string& sString);
// &amp;, &lt;, &gt;, &quot;, &apos;, the accented letters' names and &#N; / &#xH;.
std::string DecodificaEntidadesHtml(const std::string& texto);

// The consult itself, without a screen: what the callers that never show the form use. Each
// step's text goes to `Progresso` when set.
class ConsultaCadastroContribuinte : public ConsultaCadastroSefaz {
 public:
  explicit ConsultaCadastroContribuinte(db::Connection& conn) : conn_(conn) {}

  int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
  int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF,
                   std::string& xml) override;
  // Clears the answer's fields.
  void Inicializa() { XMLCadastro = TXMLCadastro{}; }

  TXMLCadastro XMLCadastro;
  std::function<void(const std::string&)> Progresso;
  // The answer's registration was read into XMLCadastro (a "111" answer, or a "112" block
  // with an address): the dialog shows it.
  std::function<void()> CadastroLido;

 private:
  void ConsultaCadastro(const std::string& Documento, const std::string& UF,
                        TXMLCadastro& Cadastro);
  void Avisa(const std::string& texto) {
    if (Progresso) Progresso(texto);
  }
  std::string CidadePorCodigo(const std::string& cMun, const std::string& UF);
  void LeEndereco(const std::string& bloco, TXMLCadastro& c);

  db::Connection& conn_;
};

class TF_SEFAZ : public ui::Form, public ConsultaCadastroSefaz {
 public:
  explicit TF_SEFAZ(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_SEFAZ() override;

  int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
  int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF,
                   std::string& xml) override;
  // The dialog: 0 enabled (or postal code found), 1 not enabled, 3 postal code not found,
  // 9 postal-code service failure, -1 no registration.
  int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);
  void Inicializa(double CodigoEmpresa);
  std::string NomeDocumento() const;

  // "&Prosseguir" and "C&onfirmar" of the dialog.
  void Prosseguir();
  void Confirmar();

 private:
  ConsultaCadastroContribuinte consulta_;

 public:
  TXMLCadastro& XMLCadastro = consulta_.XMLCadastro;
  // The dialog's postal-code form.
  TF_CEP& CEP() { return *_F_CEP; }

  ui::ComboBox* cmbUF;
  ui::Label *LTipoDocumento, *LProgresso, *L_nome, *L_cep;
  ui::Edit* edDocumento;
  ui::Button *btnProsseguir, *btnConfirmar;
  ui::Panel* Panel1;
  ui::RadioButton *R_endereco1, *R_endereco2;

 private:
  void Progresso(const std::string& texto);
  void MostraCadastro();

  double _CodigoEmpresa = 0;
  TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
  std::string _Documento;
  int _Resultado = -1;
  std::unique_ptr<TF_CEP> _F_CEP;
  int v_Height = 0;
};

}  // namespace kapro
