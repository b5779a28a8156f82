#pragma once
// "Justificativa Diferença de Peso": the written reason a user gives when a load list is released
// for billing although the truck's scale weight differs from the loaded weight beyond the limit.
// The reason is stored on the load lists of the weighing and mailed to the user's superiors
// through the company's mail account (kind "P"); a truck-tare divergence (kind "T") only keeps
// the reason for its caller.
#include <array>
#include <optional>
#include <string>

#include "core/datetime.h"
#include "framework/forms/C_Form.h"
#include "platform/db/connection.h"
#include "platform/net/smtp.h"
#include "platform/ui/controls.h"

namespace kapro {

struct TDadosJustificativa {
  double codigoEmpresa = 0;
  char tipo = 'P';
  double idPesagem = 0;
  double pesagem1 = 0;
  double pesagem2 = 0;
  double diferenca = 0;
  double limiteMenor = 0;
  double limiteMaior = 0;
  std::string romaneio;
  TDateTime ultimaPesagem;
  std::string placa;
  std::string strMensagem;
  std::string usuario;
  std::string strJustificativa;
};

class TF_PesagemJustificativaDivergenciaCarregamento : public TF_Single_Form5 {
 public:
  explicit TF_PesagemJustificativaDivergenciaCarregamento(db::Connection& conn,
                                                          QWidget* owner = nullptr);
  ~TF_PesagemJustificativaDivergenciaCarregamento() override;

  TDadosJustificativa dadosJustificativa;

  ui::Label* pnlMensagemSuperior;
  ui::Panel* pnlColunas;
  ui::Panel* pnlLinhas;
  std::array<ui::Label*, 5> pnlCol{};  // pnlCol01 ... pnlCol05
  std::array<ui::Label*, 5> pnlLin{};  // pnlLin01 ... pnlLin05
  ui::Label* lblMensagemJustificativa;
  ui::Memo* memoJustificativa;
  ui::SpeedButton* btnGravar;
  // The mail bodies: expressions of the database's SQL over the bound values.
  ui::Memo* mmNotificacaoPeso;
  ui::Memo* mmNotificacaoTara;

  void FormShow() override;
  void CarregaDados();
  void LimpaCampos();
  // Lays the five title and value cells side by side in rows `largura` wide.
  void AjustaGrade();
  void btnGravarClick();
  // False after its warning when the trimmed reason is shorter than 10 characters.
  bool ValidaJustificativa();
  // False after its error when the load lists could not be written.
  bool GravaJustificativa();
  void EnviaEmail();
  // The mail of the release; none without the company's mail settings or a recipient.
  std::optional<net::SmtpMessage> MontaEmail();

 private:
  db::Connection& conn_;
};

}  // namespace kapro
