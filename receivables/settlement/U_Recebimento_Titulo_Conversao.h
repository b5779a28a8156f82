#pragma once
// "Detalhes Recebimento" of a conversion: the settlement form's lines (one client) replaced by
// new titles, promissory notes by default. The new titles are kept in the dialog until OK,
// which writes them, the conversion with its items and the origin titles' settlement in one
// transaction; Cancela leaves nothing.
#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Filter.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Conversao;

class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Recebimento_Titulo_Conversao_Detalhe(db::Connection& conn,
                                          TF_Recebimento_Titulo_Conversao& dialogo);
  ~TF_Recebimento_Titulo_Conversao_Detalhe() override;
  int plano_contas_unificado = 0;
  std::map<std::string, ui::DBEdit*> Campos;  // by column
  ui::Label *lbCliente, *lbEmpenho;
  void FormShow() override;
  void VencimentoOriginalExit();

 private:
  db::Connection& conn_;
  TF_Recebimento_Titulo_Conversao& dialogo_;
};

class TF_Recebimento_Titulo_Conversao : public TFilter {
 public:
  TF_Recebimento_Titulo_Conversao(db::Connection& conn, TF_Recebimento_Titulo& form);
  ~TF_Recebimento_Titulo_Conversao() override;

  double valor_novo_titulo = 0;
  ui::Label* lbCliente;
  ui::DBGrid* DBGrid1;  // origins
  ui::SpeedButton* b_exclui_origem;
  ui::Label* lbTotalOrigem;
  ui::DBGrid* DBGrid2;  // new titles
  ui::SpeedButton *b_adiciona, *b_modifica, *b_exclui, *B_Imprime;
  ui::Label* lbTotalTitulo;

  data::Query Q_Titulo_Destino;
  data::UpdateSQL Upd_Titulo_Destino;
  data::DataSource DS_Titulo_Destino{&Q_Titulo_Destino};

  TF_Recebimento_Titulo& Form() { return form_; }
  TF_Recebimento_Titulo_Conversao_Detalhe* Detalhe() { return detalhe_; }

  void FormShow();
  double TotalOrigem();
  void Total_Titulo();
  void b_exclui_origemClick();
  void b_adicionaClick();
  void b_modificaClick();
  void b_excluiClick();
  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  double SomaDestinos();
  void NovoTitulo(data::DataSet& q);
  void ConfereTitulo(data::DataSet& q);
  db::Connection& conn_;
  TF_Recebimento_Titulo& form_;
  TF_Recebimento_Titulo_Conversao_Detalhe* detalhe_;
};

extern TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao;

}  // namespace kapro
