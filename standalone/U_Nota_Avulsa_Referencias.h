#pragma once
// The dialogs of a standalone invoice's references: the documents it refers to (e-documents of
// the system or another issuer's access key), one service order with its container, and one
// discount.
#include <string>

#include "framework/forms/C_Consult_Form.h"
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::avulsa {

class TF_Nota_Avulsa_Detalhe;

// "Detalhes da Nota Fiscal de Saída Manual - Documentos Referenciados": e-documents of one
// entity and period ticked, or another issuer's access key typed, added to the invoice's
// references in one transaction.
class TF_Nota_Avulsa_Detalhe_Documentos_Referenciados : public TF_Consult_Form {
 public:
  TF_Nota_Avulsa_Detalhe_Documentos_Referenciados(db::Connection& conn,
                                                  TF_Nota_Avulsa_Detalhe& nota, QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe_Documentos_Referenciados() override { DestroyControls(); }

  // The invoice receiving the references (spelled as the callers know it).
  double vSeqeuncialNotaSaida = 0;

  ui::SpeedButton *b_localizar, *b_confirmar, *b_cancelar;
  ui::RadioGroup* rgTipo;  // 0 "Entrada", 1 "Saída", 2 "Terceiro"
  ui::Panel *pnlFiltro, *pnlChave;
  ui::Edit *edtCategoria, *edtEntidade, *edtDataInicial, *edtDataFinal, *edtChaveAcesso;
  ui::SpeedButton *b_categoria, *b_entidade;
  ui::Label *lblCategoria, *lblEntidade;
  data::Query Q_Documentos;
  data::DataSource DS_Documentos{&Q_Documentos};
  ui::DBGrid* GridDocumentos;

  void FormShow() override;
  void edtEntidadeExit();
  void edtCategoriaExit();
  void b_entidadeClick();
  void b_categoriaClick();
  void rgTipoClick();
  void b_localizarClick();
  void b_confirmarClick();

 private:
  db::Connection& conn_;
  TF_Nota_Avulsa_Detalhe& nota_;
};

// "Detalhes Container": one service order of another company and its container.
class TF_Nota_Avulsa_Detalhe_Container : public TF_DetailGrid2 {
 public:
  TF_Nota_Avulsa_Detalhe_Container(db::Connection& conn, TF_Nota_Avulsa_Detalhe& nota,
                                   QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe_Container() override { DestroyControls(); }

  ui::DBEdit *DBEdit1, *DBEdit2;
  ui::DBLookupComboBox* DBLookupComboBox1;
  data::Query Q_TipoContainer;
  data::DataSource DS_TipoContainer{&Q_TipoContainer};

  void FormShow() override;
};

// "Detalhes Desconto": one discount of the invoice. Its controls follow DS_Desconto, which
// the invoice form leaves without a data set.
class TF_Nota_Avulsa_Detalhe_Desconto : public TF_DetailGrid2 {
 public:
  TF_Nota_Avulsa_Detalhe_Desconto(TF_Nota_Avulsa_Detalhe& nota, QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe_Desconto() override { DestroyControls(); }

  data::DataSource DS_Desconto;
  ui::DBRadioGroup* RadiveDBRadioGroup1;
  ui::DBEdit *txtPercentualDesconto, *txtValorDesconto;

  void FormShow() override;
  // VALOR from PERCENTUAL over the invoice's products total, its decimals as they come.
  void CalculaValorDesconto();

 private:
  TF_Nota_Avulsa_Detalhe& nota_;
};

}  // namespace kapro::avulsa
