#pragma once
// "Solicitação de Limite de Crédito": the requests to change a customer's credit limit of a
// period, and their detail beside the customer's credit situation. The sales order form opens
// the detail for its customer through DadosCliente. Requests are created here and their value
// and reason changed while not approved; the analysis writes the rest.
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "framework/forms/C_Global_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Solicita_Alteracao_Limite_Credito;

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
 public:
  TF_Solicita_Alteracao_Limite_Credito_Detalhe(db::Connection& conn,
                                               TF_Solicita_Alteracao_Limite_Credito& lista,
                                               QWidget* owner);
  ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;
  ui::DBEdit *DBE_Codigo, *DBE_LimiteSolicitado;
  ui::DBMemo* DBM_Motivo;
  ui::SpeedButton* B_ProcuraCliente;
  ui::Label *lblCnpj, *lblRazao, *lblSituacaoSolicitacao, *lblSolicitante, *lblAprovador,
      *lblOrigem, *lblSituacaoCliente;
  data::Query Q_Situacao_Cliente;
  data::DataSource DS_Situacao_Cliente{&Q_Situacao_Cliente};
  ui::DBGrid* gridSituacao;

  // The sales order's entry: a new request of the customer with that origin, shown modally.
  void DadosCliente(double ACodigoCliente, const std::string& AOrigem);
  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void B_GravaClick() override;
  void DBE_CodigoExit();

 private:
  void AbreSituacao();
  // The document's and the name's captions by person type ("F" CPF and Nome, "J" CNPJ and
  // Razão Social); another type leaves them.
  void RotulosDaPessoa(const std::string& tipo);
  db::Connection& conn_;
  TF_Solicita_Alteracao_Limite_Credito& lista_;
};

class TF_Solicita_Alteracao_Limite_Credito : public TF_Global_Form {
 public:
  explicit TF_Solicita_Alteracao_Limite_Credito(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Solicita_Alteracao_Limite_Credito() override;

  ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Sair;
  ui::Edit *edtCliente, *edtDataInicio, *edtDataFinal;
  ui::Label* lblCliente;
  ui::DBGrid* gridManutencaoCredito;
  data::Query MainTable;
  data::UpdateSQL Upd_MainTable;
  data::DataSource DS_MainTable{&MainTable};
  TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Detalhe;

  // The parameter and the user's right; false (after the message) when refused.
  bool VerificaPermissao();
  void FormShow();
  void B_LocalizaClick();
  void edtClienteExit();
  void B_NovoClick();
  void B_AlteraClick();
  void B_ExcluiClick();

 private:
  db::Connection& conn_;
};

}  // namespace kapro
