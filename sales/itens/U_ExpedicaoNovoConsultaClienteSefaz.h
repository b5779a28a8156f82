#pragma once
// "Consulta Cliente Sefaz": before a load list is billed, stored or sent to shipping, the
// customers of its orders (and their remittance recipients) are consulted at the tax registry.
// The result is a table with one line per customer; each order gets the customer's state letter
// ("H" enabled, "B" blocked, "N" not consulted), a customer the registry shows as not enabled is
// blocked, and a user with the right may release a load list whose customers could not all be
// consulted by confirming his own password.
#include <QProgressBar>
#include <QTextEdit>
#include <map>
#include <memory>
#include <string>

#include "framework/forms/C_Form.h"
#include "framework/forms/login_dialog.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"
#include "sales/lista/consulta_sefaz_cliente.h"

namespace kapro {

// What the check before billing and the one before shipping differ in.
struct VarianteConsultaSefaz {
  // The orders of every load list whose master the load list is are consulted too.
  bool romaneiosMestre;
  // Customers whose entity ignores the consult stay out, and of a load list shipped from "M"
  // only the orders shipped from "L" are consulted.
  bool filtraExpedicao;
  // GERAR_NOTA_REMESSA of a category that leaves it empty.
  int remessaPadrao;
  // The order's state column of the customer's own consult.
  const char* colunaSituacao;
  // The line's tail for a customer that is not a legal entity.
  const char* caudaPessoaFisica;
};
extern const VarianteConsultaSefaz kConsultaSefazFaturamento;
extern const VarianteConsultaSefaz kConsultaSefazExpedicao;

// The dialog of both checks. `bloqueado`, `qtdeNaoConsultado` and `mensagem` (the codes of the
// blocked customers, each after a CR) are read by the caller after gerenciaConsultaClienteSefaz.
// Each customer is consulted and listed once per run; every order gets its state.
class ConsultaClienteSefazDialogo : public TF_Single_Form5, public ConsultaClienteSefazRomaneio {
 public:
  // Without `sefaz` the dialog makes its own taxpayer consult.
  ConsultaClienteSefazDialogo(db::Connection& conn, const VarianteConsultaSefaz& variante,
                              QWidget* owner = nullptr,
                              std::unique_ptr<ConsultaCadastroSefaz> sefaz = nullptr);
  ~ConsultaClienteSefazDialogo() override;

  double romaneioConsulta = 0;

  ui::Panel* pnlTopo;
  ui::Label* lblConsultandoRomaneio;
  QProgressBar* barraProgressoConsulta;
  QTextEdit* redtResultado;

  // Shows the dialog, which consults as it opens, when the load list needs the check; otherwise
  // leaves nothing blocked and nothing unconsulted.
  void gerenciaConsultaClienteSefaz(double romaneio) override;
  void executaConsultaSefaz();
  // Raises the silent abort when the session's user may not release; otherwise true only after
  // he confirmed his password.
  bool validarPedidosSemConsulta() override;

  // Some order of the load list has a category that asks for the consult.
  bool romaneioExigeConsulta(double romaneio);
  // TIPO of the customer's latest block entry; "N" when he has none.
  std::string ultimoTipoBloqueio(double codigoCliente);

 private:
  void consultarClientesRomaneio(double romaneio);
  void adicionarLinha(const std::string& texto, const QColor& cor);
  void gravarOcorrenciaCliente(double cliente, const std::string& cgc, const std::string& xml,
                               const std::string& historico);
  void gravarBloqueioCliente(double cliente);
  void atualizarSituacaoSefazPedido(const std::string& situacao, int tipo, double pedido);

  db::Connection& conn_;
  const VarianteConsultaSefaz& variante_;
  std::unique_ptr<ConsultaCadastroSefaz> sefaz_;
  bool consultou_ = false;
};

// The check of a load list being stored or sent to shipping.
class TF_ExpedicaoNovoConsultaClienteSefaz : public ConsultaClienteSefazDialogo {
 public:
  explicit TF_ExpedicaoNovoConsultaClienteSefaz(
      db::Connection& conn, QWidget* owner = nullptr,
      std::unique_ptr<ConsultaCadastroSefaz> sefaz = nullptr);
};

// "Login": the session's user confirms his password. Another user typed is refused as a wrong
// password is.
class TF_ExpedicaoLogin : public LoginDialogBase {
 public:
  explicit TF_ExpedicaoLogin(db::Connection* connection, QWidget* owner = nullptr);
  int Conectou = 0;
  std::string Current_User;
  int Codigo_User = 0;

  void B_OKClick() override;
  void B_CancelaClick() override;
  void FormKeyPress(QWidget*, QChar&) override {}

 private:
  bool provando_ = false;
};

// Links the check's dialogs into a library that opens them only by name.
void VinculaFormsConsultaSefaz();

}  // namespace kapro
