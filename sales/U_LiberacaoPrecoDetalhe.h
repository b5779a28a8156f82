#pragma once
// "Detalhes da Liberação de Preço": one release of the list's data set. Typed codes become
// keys and names, the customer's table and condition are proposed, the table price is read,
// the customer's commercial agreement shown, and a discount beyond the user's ranges warned
// about; saving posts the list's data set and so runs the release checks.
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_LiberacaoPreco;

class TF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
 public:
  TF_LiberacaoPrecoDetalhe(db::Connection& conn, TF_LiberacaoPreco& lista);
  ~TF_LiberacaoPrecoDetalhe() override;

  ui::Panel *Panel1, *Panel2, *Panel3;
  ui::DBEdit *DBEdit3, *DBEdit1, *DBEdit5, *DBEdit6, *DBEdit2, *RadiveDBDateTimeEdit1, *DBEdit9,
      *DBEdit4, *DBEdit7, *DBEdit8;
  ui::DBText *DBText3, *DBText1, *DBText5, *DBText6, *DBText2, *DBText4, *DBText8, *DBText7;
  ui::SpeedButton *SpeedButton2, *SpeedButton8, *SpeedButton3, *SpeedButton4, *SpeedButton1;
  ui::DBCheckBox *ckhLiberarRede, *RadiveDBCheckBox1, *cxDBCheckBox1, *DBChk_VendaLiberada;
  ui::GroupBox* gbAcordoComercial;
  ui::Label *dblblDescontoFixo, *lblVlrValorTabela;
  ui::CheckBox* chkDescontoAcrescido;
  bool CondicaoAtiva = true;
  bool Ativo = false;

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void DBEdit3Exit();
  void DBEdit1Exit();
  void DBEdit5Exit();
  void DBEdit6Exit();
  void DBEdit2Exit();
  void RadiveDBDateTimeEdit1Exit();
  void DBEdit4Exit();
  void RadiveDBCheckBox1Click();
  void cxDBCheckBox1Click();

 private:
  void SugereTabelaCondicao();
  void SugereTabelaPreco();
  void SugereCondicaoPagamento();
  void HabilitaCondicao(bool ativa);
  void ExibeQuantidadePrevista(bool exibe);
  void AtualizaAcordoComercial();
  // Fills the release from the order's request and leaves only the released price and the
  // flags editable.
  void CarregaLiberacaoTelaPedido();
  // The entity exits: the code of the representative's or customer's row and its trade name.
  void EntidadeExit(const char* campoEntidade, const char* campoCodigo, const char* campoNome,
                    const char* tabela, const char* naoCadastrado, const char* inativo,
                    bool aceitaZero);
  void FlagClick(ui::DBCheckBox* caixa, ui::DBEdit* edit, const char* campo);
  bool Editando() const;
  bool Descentralizada() const;
  Variant Campo(const char* nome) const;
  void Poe(const char* nome, const Variant& valor);
  void LimpaCondicao();
  db::Connection& conn_;
  TF_LiberacaoPreco& lista_;
  data::DataSource& ds_;
};

}  // namespace kapro
