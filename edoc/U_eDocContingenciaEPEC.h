#pragma once
// TF_eDocContingenciaEPEC: the NF-e issued in EPEC contingency that the authority has not
// authorised yet. The user ticks some and hands them to the owner manager's resolve, following
// the run in the counters and the progress pane.
#include <QTextEdit>
#include <set>
#include <string>

#include "core/variant.h"
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_eDoc;

class TF_eDocContingenciaEPEC : public TCF_Global_Form7 {
 public:
  explicit TF_eDocContingenciaEPEC(TF_eDoc& manager, QWidget* owner = nullptr);
  ~TF_eDocContingenciaEPEC() override;

  ui::SpeedButton *B_Transmitir, *B_Resolver, *B_Localiza, *B_Sair;
  ui::Button *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;
  // Hidden: exports the grid to a workbook when the list is not empty.
  ui::Button* btnExportarExcel;
  ui::DBGrid* DBGridNotas;
  ui::Label *lblEnviados, *lblAutorizados, *lblErros;
  QTextEdit* RichProgresso;
  data::Query Q_Nota;
  data::DataSource DS_Nota;

  bool vEnviandoSefaz = false;
  int qtdEnvio = 0;

  void AbreLista();
  // 0 unticks every row, 1 ticks every row, 2 inverts the ticks.
  void marcarNotas(int modo);
  // The ticked documents become the manager's selection and go to its resolve; with
  // `regenerar` each one's NF-e is first made again from its source invoice and items.
  void transmitirNotas(bool regenerar);
  // GERAR_NFE and GERAR_ITEM_NFE of every source item, committed, inside the replication switch.
  void regerarNFe(const Variant& sequencialNota, const std::string& origem);
  void FormShow();

 private:
  void AtualizaContadores();
  void habilitaBotoes(bool habilitar);
  TF_eDoc& manager_;
  std::set<int64_t> passados_;
};

}  // namespace kapro
