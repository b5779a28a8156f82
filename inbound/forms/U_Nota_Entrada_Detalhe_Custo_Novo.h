#pragma once
// "Detalhes Distribuição Financeira": one line of the inbound invoice's financial distribution,
// its commitment ("Conta Contábil" under the unified chart) and cost object checked as they
// are left, with what is distributed and left of the invoice. A closed, cancelled or denied
// invoice shows its lines read only.
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

namespace pagar {
struct ContaEmpenho;
}

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_DetailGrid2 {
  db::Connection& conn_;
  data::DataSource& ds_;
  data::DataSet& nota_;  // the invoice header

 public:
  TF_Nota_Entrada_Detalhe_Custo_Novo(db::Connection& conn, data::DataSource& linhas,
                                     data::DataSet& nota, QWidget* owner);
  ~TF_Nota_Entrada_Detalhe_Custo_Novo() override { DestroyControls(); }
  void FormShow() override;
  void DBEdit2Enter();
  void DBEdit2Exit();
  void b_empenhoClick();
  void DBEdit1Exit();
  void b_ObjetoCustoClick();
  // The account of the line's commitment decides its cost object (nothing on a locked invoice).
  pagar::ContaEmpenho verifica_conta_contabil();

  ui::GroupBox* Destino;
  ui::Panel* Panel2;
  ui::DBEdit *DBEdit2, *DBEdit1, *DBEdit4;
  ui::SpeedButton *b_empenho, *b_ObjetoCusto;
  ui::Label *L_Empenho, *L_Distribuido, *L_ADistribuir;
  int plano_contas_unificado = 0;
  // The commitment when the field was entered and when it was left (0: empty).
  double old_conta = 0, new_conta = 0;

 private:
  // The cost objects the line may take (on O, whatever their ATIVO) and their parameters.
  std::string CondicaoObjetos();
  std::vector<std::pair<const char*, Variant>> ParametrosObjetos() const;
  // The search over `sql` with `parametros`; the chosen "Código" (2) goes into the line's
  // `campo`. False when nothing was chosen.
  bool Pesquisa(const std::string& sql,
                const std::vector<std::pair<const char*, Variant>>& parametros, const char* campo);
};

}  // namespace kapro
