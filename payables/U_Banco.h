#pragma once
// The bank register: "Banco", the list of KAPRO_FIN.BANCO, and "Detalhes do Banco", the row
// edited in place with its electronic payment settings, its cheque layout (a drawing whose parts
// open the dialog of each printed element) and its bar-code types; "Tipo de CodBar" with the
// field entries that cut a boleto into the payment modality ("Detalhes Pagamento Eletrônico"),
// and the copy of a type with its entries to another bank.
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Form.h"
#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Banco;
class TF_Banco_Detalhe;
class TF_TipoCodBar;

// One printed element of the cheque: its line and column in the bank row (and, for the year and
// the due date, one more setting).
class TF_Detalhe_Banco_Cheque : public TF_Single_Form {
 public:
  enum class Elemento { Valor, Extenso, Extenso2, Nominal, Data, Ano, Vencimento };
  TF_Detalhe_Banco_Cheque(Elemento elemento, data::DataSource& banco, QWidget* owner);
  ~TF_Detalhe_Banco_Cheque() override { DestroyControls(); }
  ui::DBEdit *Linha, *Coluna;
  ui::DBComboBox* QuantidadeCasas = nullptr;
  ui::DBEdit* Descricao = nullptr;
  void FormShow() override;
  void B_SairClick() override;
};

// "Detalhes Pagamento Eletrônico": one field entry of a bar-code type.
class TF_Config_Boleto : public TF_DetailGrid2 {
 public:
  TF_Config_Boleto(db::Connection& conn, TF_TipoCodBar& tipo, QWidget* owner);
  ~TF_Config_Boleto() override { DestroyControls(); }
  ui::DBEdit *DBEditOrdem, *DBEditCampo, *DBEditDescricao, *DBEditPosicao, *DBEditTamanho;
  ui::DBRadioGroup* rgTipo;
  // Leaving "Campo": a column of the modality record, copied into an empty description of a new
  // entry.
  void DBEditCampoExit();

 private:
  db::Connection& conn_;
  TF_TipoCodBar& tipo_;
};

// "Tipo de CodBar": the bank detail form's current type and its field entries.
class TF_TipoCodBar : public TF_DetailGrid2 {
 public:
  TF_TipoCodBar(db::Connection& conn, TF_Banco_Detalhe& banco, QWidget* owner);
  ~TF_TipoCodBar() override { DestroyControls(); }
  data::Query Q_Config_Boleto;
  data::UpdateSQL Upd_Config_Boleto;
  data::DataSource DS_Config_Boleto{&Q_Config_Boleto};
  ui::DBEdit* DBEditDescricao;
  ui::DBCheckBox* ckPadrao;
  ui::DBGrid* cxGridCampos;
  ui::Button *B_Adiciona, *B_Modifica, *B_Exclui;
  TF_Config_Boleto* F_Config_Boleto;
  void FormShow() override;
  void AbreCampos();
  // "Adiciona", "Modifica" and "Exclui" of the field entries.
  void ChamaCadastroConfigBoleto(ui::Button* comando);
  double IdTipo();

 private:
  db::Connection& conn_;
  TF_Banco_Detalhe& banco_;
};

// "Copiar Configuração do Boleto de um Banco para Outro".
class TF_Copia_Config_Boleto : public TF_Single_Form {
 public:
  TF_Copia_Config_Boleto(db::Connection& conn, QWidget* owner);
  ~TF_Copia_Config_Boleto() override { DestroyControls(); }
  double codigoBancoOrigem = 0, idTipoCodBarOrigem = 0;
  ui::Label *L_BancoOrigem, *L_TipoCodBarOrigem;
  ui::Edit* edtBancoDestino;
  ui::SpeedButton* B_OK;
  // The type and its entries copied to the typed bank in one transaction.
  void B_OKClick();

 private:
  db::Connection& conn_;
};

// "Banco Extrato Bancário": one statement description and its credit and debit histories.
class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
 public:
  TF_Banco_Detalhe_Extrato_Bancario(db::Connection& conn, TF_Banco_Detalhe& banco, QWidget* owner);
  ~TF_Banco_Detalhe_Extrato_Bancario() override { DestroyControls(); }
  ui::DBRadioGroup* rgFormaBusca;
  ui::DBEdit *DBEditDescricao, *DBEditCredito, *DBEditDebito;
  ui::DBCheckBox* ckAtualizaExtrato;
  void FormShow() override;
  // Leaving a history code: it exists and its species is of `tipo` ('C' or 'D').
  void HistoricoExit(bool credito);
  void PesquisaHistorico(bool credito);

 private:
  db::Connection& conn_;
  TF_Banco_Detalhe& banco_;
};

class TF_Banco_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Banco_Detalhe(db::Connection& conn, TF_Banco& lista, QWidget* owner);
  ~TF_Banco_Detalhe() override { DestroyControls(); }
  ui::DBEdit *DBEditCodigo, *DBEditNome, *DBEditHomePage, *DBEditISPB;
  ui::DBCheckBox* ckCorrespondente;
  ui::PageControl* PageControl1;
  data::Query Q_TipoCodBar;
  data::UpdateSQL Upd_TipoCodBar;
  data::DataSource DS_TipoCodBar{&Q_TipoCodBar};
  ui::DBGrid* DBGridTipos;
  ui::Button *B_AdicionaTipo, *B_ModificaTipo, *B_ExcluiTipo, *B_CopiaTipo;
  TF_TipoCodBar* F_TipoCodBar;
  data::Query Q_HistConcBanco;
  data::UpdateSQL Upd_HistConcBanco;
  data::DataSource DS_HistConcBanco{&Q_HistConcBanco};
  ui::DBGrid* DBGridExtrato;
  ui::Button *B_AdicionaExtrato, *B_ModificaExtrato, *B_ExcluiExtrato;
  TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario;
  data::Query Q_ProdutoFinanceiro;
  data::UpdateSQL Upd_ProdutoFinanceiro;
  data::DataSource DS_ProdutoFinanceiro{&Q_ProdutoFinanceiro};
  ui::DBGrid* DBGridProdutos;
  ui::Button *B_AdicionaProduto, *B_ExcluiProduto;
  TF_Banco& Lista() { return lista_; }
  // A financial product the bank does not offer yet, chosen and linked at once.
  void AdicionaProduto();
  // The current product link, deleted at once once confirmed.
  void ExcluiProduto();
  // "Adiciona" (0), "Modifica" (1) and "Exclui" (2) of the statement mappings.
  void ComandoExtrato(int comando);

  void FormShow() override;
  // A bank with boleto homologations (directly or through a correspondent account).
  bool BancoPossuiHomologacao(double banco);
  void HabilitaCamposChave(bool habilita);
  bool ExisteOutroTipoPadrao(double banco, double tipo);
  // Leaving the code: the name and home page of a stored bank.
  void DBEditCodigoExit();
  void AbreCheque(TF_Detalhe_Banco_Cheque::Elemento elemento);
  void AdicionaOuModificaTipo(bool novo);
  void ExcluiTipo();
  void CopiaTipo();
  // Saves a pending bank edit and leaves the row in edit.
  void GravaBanco();

 private:
  db::Connection& conn_;
  TF_Banco& lista_;
};

class TF_Banco : public TF_EntryGrid2 {
 public:
  explicit TF_Banco(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Banco() override;
  data::Query Q_Banco;
  data::UpdateSQL Upd_Banco;
  data::DataSource DS_Banco{&Q_Banco};
  ui::DBGrid* DBGrid1;
  TF_Banco_Detalhe* F_Banco_Detalhe;
  void B_NovoClick();
  void B_AlteraClick() override;
  void B_ExcluiClick() override;

 private:
  db::Connection& conn_;
};

}  // namespace kapro
