#pragma once
// TF_eDocCancelamento: the server manager's cancellation dialog. It asks the justification and,
// for billed invoices whose orders hold items shipped with the label reader, the reason
// ("Desistência da Venda" with a closed physical reception, or "Novo Faturamento" with a
// destination order the shipped boxes move to), checks them against the database and hands the
// answers to the manager (dadosCancelamento); it cancels nothing itself.
#include <string>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_eDoc;

class TF_eDocCancelamento : public TCF_Global_Form7 {
 public:
  // `notas` is the manager's in-memory set of the invoices to cancel; the dialog edits its rows.
  TF_eDocCancelamento(TF_eDoc& manager, data::Query& notas, QWidget* owner = nullptr);
  ~TF_eDocCancelamento() override;

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Sair;
  ui::Memo* MemoJustificativaCancelamento;
  ui::GroupBox* pnlMotivoCancelamento;
  ui::RadioButton *rdbDesistenciaVenda, *rdbNovoFaturamento;
  ui::GroupBox* pnlRecepcaoFisica;
  ui::Edit* edtRecepcaoFisica;
  ui::Button* btnPesquisaRecepcao;
  ui::GroupBox* pnlPedidoDestino;
  ui::Edit* edtPedidoDestino;
  ui::Button *btnPesquisaPedido, *btnTranferenciaExpedicao;
  ui::Panel* pnlRealizouTransferencia;
  ui::CheckBox* ckbRealizaTransferencia;
  ui::GroupBox* pnlDocumentosItensLeitor;
  // The rows' reception and destination are typed in their cells.
  ui::DBGrid* DBGridDocumentos;
  ui::Button *btnGridPesquisaRecepcao, *btnGridPesquisaPedido, *btnGridTransferencia;

  int imprime = 0;
  bool vConfirma = false;
  bool vExistePedidoItensLeitor = false;
  int vQtdNfeSelecComLeitor = 0;
  bool vExigeRecepcaoFisicaDesistencia = false;
  bool vRecepcaoAutomatica = false;
  bool vNotaFaturamento = false;
  bool vVariosDocumentosComLeitor = false;
  double oldPedido = 0, newPedido = 0;
  std::string vMotivoCancelamento = "D";
  int vRecepcaoFisica = 0;
  int vPedidoDestino = 0;

  // Public and without effect, as the managers call it before showing the dialog.
  void validaReimpressao(const std::string& tipo);
  // Fewer than 15 characters: the message and a silent abort.
  void validaJustificativa(const std::string& justificativa);
  // The opening steps (on show).
  void FormShow();
  void verificaItensLeitor();
  void contaDocumentosComLeitor();
  void configuraPaineis();
  void aplicaMotivo();
  void configuraTransferencia();
  void carregaDadosCancelamento();
  void B_OKClick();
  void B_SairClick();
  // "Desistência da Venda" clicked: the transfers made are undone first.
  void rdbDesistenciaVendaClick();

  // The checks of receptions and destination orders; false after the message.
  bool ValidarRecepcaoFisica();
  bool ValidaPedidoDestino();
  bool ValidaPedido(double vOrigem, double vDestino, double vOldDestino);
  // Leaving the reception and destination edits.
  void edtRecepcaoFisicaExit();
  void edtPedidoDestinoExit();
  // A reception or destination typed in the grid: the previous destination's transfer undone,
  // the row checked, the next row's cell next.
  void DBGridDocumentosCellEdited(int coluna, const Variant& antes);
  // The searches: the chosen value goes into the edit (or the row) and is checked.
  void PesquisaRecepcao(bool daGrade);
  void PesquisaPedido(bool daGrade);
  std::string sqlPesquisaRecepcaoFisica();
  std::string sqlPesquisaPedidoDestino();
  // Transfers of the shipped boxes and their undoing.
  void btnTranferenciaExpedicaoClick();
  void TransfereLinha();
  bool desfazTransferencias();
  bool desfazTransferenciaDocumento(double origem, double destino);
  bool validaTransferenciaConcluida();

 private:
  void Aviso(const std::string& texto);
  // Left without OK ("Sair" or the window's close): the manager is told to cancel nothing and
  // the set shows all its rows again.
  void Desiste();
  void LimpaDestinoLinha();
  double NumeroEdit(const ui::Edit* edit) const;
  // The row's field as a number (0 when null).
  double Linha(const char* campo) const;
  void GravaLinha(const char* campo, const Variant& valor);
  bool ConjuntoAberto() const;

  TF_eDoc& manager_;
  data::Query& notas_;
  data::DataSource DS_Notas;
};

}  // namespace kapro
