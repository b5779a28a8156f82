#pragma once
// The freight payment of a load list and its two child dialogs: "Detalhes Pagamento de Frete"
// edits one payment of the detail form's list (who pays, cash or instalments, the contract and
// the bank account or the payment institution with its PIX key) with its components and
// instalments; "Detalhes Componentes do Pagamento do Frete" and "Detalhes Informações do
// Pagamento a Prazo" edit one row of each. Every row is stored as its dialog saves.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Faturamento_Detalhe_RomaneioPagamentoFrete : public TF_DetailGrid5 {
 public:
  // `pagamentos`: the detail form's payment list, the dialog's main table.
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete(db::Connection& conn, data::DataSource& pagamentos,
                                                QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_RomaneioPagamentoFrete() override;

  ui::DBEdit *DBEResponsavel, *DBEValorFrete, *DBECNPJ, *DBEBanco, *DBEAgencia, *DBEDigito,
      *DBEChavePix, *DBEValorContrato, *DBEVALORADIANTAMENTO;
  ui::DBText *DBTEntidade, *DBT_Banco;
  ui::SpeedButton *B_Entidade, *B_Banco;
  ui::DBLookupComboBox *DBLK_TipoPagamento, *DBLookupComboBox1;
  ui::DBCheckBox *DBCKAltoDesempenho, *DBCKAntecipaAdiantamento;
  ui::PageControl* PGC_Informacoes;
  ui::TabSheet *TBS_Componentes, *TBS_PagamentoPrazo;
  ui::Button *B_AddCompPag, *B_ModPagFrete, *B_ExcluiPagFrete, *B_AddInfoPrazo, *B_ModPagPrazo,
      *B_ExcluiPagPrazo;
  ui::DBGrid *CXG_Componentes, *CXG_InformacoesPag;

  data::Query Q_Tipo, Q_Antecipacao, Q_ComponentesPagFrete, Q_InformacoesPagPrazo;
  data::UpdateSQL UPD_ComponentesPagFrete, UPD_InformacoesPagPrazo;
  data::DataSource DS_Tipo{&Q_Tipo}, DS_Antecipacao{&Q_Antecipacao},
      DS_ComponentesPagFrete{&Q_ComponentesPagFrete},
      DS_InformacoesPagPrazo{&Q_InformacoesPagPrazo};

  void FormShow() override;
  // The stored components and instalments must add up to the contract before the dialog closes.
  void FormClose(ui::CloseAction& action) override;

  void DBEResponsavelExit();
  void DBEBancoExit();
  void DBEAgenciaExit();
  void DBEDigitoExit();
  void DBECNPJExit();
  void DBEVALORADIANTAMENTOExit();
  void DBLK_TipoPagamentoCloseUp();
  void B_EntidadeClick();
  void B_BancoClick();
  void B_AddCompPagClick();
  void B_ModPagFreteClick();
  void B_ExcluiPagFreteClick();
  void B_AddInfoPrazoClick();
  void B_ModPagPrazoClick();
  void B_ExcluiPagPrazoClick();

 private:
  data::Query& Pagamento() { return *MainTable; }
  bool Editando();
  double IdPagamento();
  void ReabreFilhos();
  // The bank data is offered only without an institution's CNPJ, and the CNPJ only without
  // bank data.
  void HabilitaCnpjIpef(bool habilita);
  void HabilitaDadosBancarios(bool habilita);
  // The anticipation box only with an advance; true when it has just been enabled.
  bool HabilitaAntecipacaoAdiantamento();
  bool PossuiParcelas();
  // Saves a payment being edited so that its children have a parent row, and edits it again.
  void GravaPagamento();
  void Q_InformacoesPagPrazoBeforePost();

  db::Connection& conn_;
};

class TF_Faturamento_Detalhe_RomaneioCompPagFrete : public TF_DetailGrid5 {
 public:
  TF_Faturamento_Detalhe_RomaneioCompPagFrete(db::Connection& conn, data::DataSource& componentes,
                                              QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_RomaneioCompPagFrete() override;

  ui::DBLookupComboBox* DBLK_Tipo;
  ui::DBEdit *DBEValorComponente, *DBEDescricao;
  data::Query Q_TipoComponente;
  data::DataSource DS_TipoComponente{&Q_TipoComponente};

  void FormShow() override;
  // The description only for type '99' (other); any other type clears it.
  void DBLK_TipoCloseUp();
};

class TF_Faturamento_Detalhe_RomaneioInfoPagPrazo : public TF_DetailGrid5 {
 public:
  TF_Faturamento_Detalhe_RomaneioInfoPagPrazo(data::DataSource& parcelas, QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_RomaneioInfoPagPrazo() override { DestroyControls(); }

  ui::DBEdit *DBDE_Vencimento, *DBEValorContrato;
};

}  // namespace kapro
