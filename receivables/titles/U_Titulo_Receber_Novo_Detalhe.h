#pragma once
// "Detalhes do Título a Receber": one receivable title, edited on the list's title data set.
// The edit rules lock fields by origin, right and approval, and the same rules refuse a save
// that changed a locked field; the title, its observations and its commissions are saved in
// one transaction.
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/search_dialog.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "receivables/titles/titulos_receber.h"

namespace kapro {

class TF_Titulo_Receber_Novo;
class AbasTituloReceber;
class AbaBoletoTitulo;
class TF_GerarParcelasContasReceber;
struct CampoTitulo;

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Titulo_Receber_Novo_Detalhe(db::Connection& conn, TF_Titulo_Receber_Novo& lista,
                                 QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo_Detalhe() override;

  QTabWidget* PageControl1;
  std::map<std::string, ui::DBEdit*> Edits;  // by control name (DBEdit1, ...)
  // The search buttons beside the code fields, by the field's control name.
  std::map<std::string, ui::SpeedButton*> Botoes;
  ui::DBRadioGroup* RadiveDBRadioGroup1;
  ui::Label* pnlSituacaoAprovacao;
  ui::SpeedButton* b_parcela;
  ui::SpeedButton* B_EnviarAprovacao;
  // "Gerar Parcelas" (made with the form, owned by it).
  TF_GerarParcelasContasReceber* F_GerarParcelasContasReceber = nullptr;
  // The goods-return wizard, made with the form and owned by it where the library has one (set by
  // DefineAssistenteDevolucao); none otherwise.
  QWidget* F_DevolucaoMercadoriaAssistente = nullptr;
  ui::DBGrid* DBGrid3;       // observations
  ui::DBGrid* Grd_Comissao;  // read-only: the agents' current account of the title
  ui::Button* b_add_pagar;
  ui::Button* b_modifica_pagar;
  ui::Button* b_exclui_pagar;
  // The currency symbol beside the value fields, and the day's quotation of the title's index.
  ui::DBText* DBTextMoeda1;
  ui::DBText* DBTextMoeda2;
  ui::Panel* pnCotacaoDia;
  ui::Label* Label45;
  ui::DBText* DBText28;
  // Number, species and series of the return invoice (DBEdit21 to DBEdit23), shown when the
  // title has one.
  ui::Panel* pnNotaEntrada;
  // The correspondent bank and account under the tabs (read-only), and who created and who
  // approved the title, when.
  ui::Panel* Panel8;
  ui::GroupBox* GroupBoxUsuarios;
  // "Documento Origem": the invoice a billed title comes from, shown for that origin.
  ui::Label* Label40;
  ui::DBText* DBText26;
  data::Query Q_Documento;
  data::DataSource DS_Documento{&Q_Documento};
  void MostraDocumentoOrigem();
  data::Query Q_Observacao;
  data::Query Q_Comissao;
  data::UpdateSQL UPD_Observacao;
  data::DataSource DS_Observacao{&Q_Observacao};
  data::DataSource DS_Comissao{&Q_Comissao};
  // Instructions, negotiation, settlement history, conversions, credit bureau, profit and
  // loss, comments and cancelled settlements.
  std::unique_ptr<AbasTituloReceber> Abas;
  // "Boleto": the title's stored boletos and their actions.
  std::unique_ptr<AbaBoletoTitulo> Boleto;

  int gerou_parcela = 0;
  // 1 once an instruction left the title with nothing to receive (closing searches again).
  int gerou_abatimento_integral = 0;
  ContaValidada Conta;

  void FormShow() override;
  void FormActivate() override;
  void FormClose(ui::CloseAction& action) override;
  void B_NovoClick() override;
  // The rules in force for the current row.
  EntradaRegras EntradaAtual();
  // Applies the edit rules to the controls.
  void AplicaRegras(const std::map<std::string, EstadoCampo>& regras);
  // Refuses (message and silent abort) a save that changed a field the rules lock.
  void VerificaCamposTravados();
  // Refuses (message naming the field and silent abort) a save with an account number, changed
  // or new, that no account of the bank holds.
  void RecusaContaSemCadastro();
  // Opens "Gerar Parcelas Contas Receber" on the title; afterwards the list stands on the last
  // title made.
  void b_parcelaClick();
  // The installments of the title, saved with it when it is being edited (all or nothing); a
  // refusal shows its message and stops silently.
  ResultadoParcelas GeraParcelas(int n, bool fixo, int dias);
  void B_EnviarAprovacaoClick();
  void ConfiguraEnvioAprovacao();
  // The company of the title requires approval of manual titles.
  bool AprovacaoObrigatoria();
  void b_add_pagarClick();
  // "Exclui": the current observation is deleted at once.
  void b_exclui_pagarClick();
  // Leaving a code field: its name is read into the row's name column.
  void LeNome(const CampoTitulo& campo);
  // F3 in a code field: the search of its table; the chosen code is written and its name read.
  void PesquisaCodigo(const CampoTitulo& campo);
  // Leaving a typed account number: the account of that number at the title's bank (chosen in
  // a search when there are several); another bank's account is refused.
  void DBEdit17Exit();
  bool PesquisarConta = false;  // the account number was typed
  // The accounts of the title's bank in the search form; column `colunaRetorno` of the chosen
  // one, Null when cancelled.
  Variant pesquisaContaCorrente(int colunaRetorno);
  // The same over the accounts of a bank (and of a local company, when accounts are kept per
  // local company).
  Variant pesquisaContaCorrente(int colunaRetorno, const Variant& banco,
                                const Variant& empresaLocal);
  // Key and name of the accounts of a number at a bank, restricted as the search.
  std::vector<std::pair<Variant, Variant>> ContasDoNumero(const Variant& numero,
                                                          const Variant& banco,
                                                          const Variant& empresaLocal);
  // Key and number of the bank's default account (of the company, under the same rule).
  std::pair<Variant, Variant> ContaPadraoBanco(const Variant& banco, const Variant& empresa);
  // Why an accounting account (empenho) cannot take the company's titles; empty when it can.
  std::string RecusaEmpenho(const Variant& empenho, const Variant& empresa);
  void b_conta_correnteClick();

  // Cost-object rule of the account's accounting account (unified chart): the only cost
  // object is filled and locked; an account without cost centre takes none.
  ContaContabil verifica_conta_contabil(double empenho);
  // Field lookups and value steps (campos_titulo_receber.cpp).
  ui::Label* Label32;          // the client's CNPJ
  ui::Label* Label36;          // "Aprovação" or "Reprovação" on the approval banner
  double mora = 0, multa = 0;  // interest and fine of the collection kind
  double OldCodBanco = 0, NewCodBanco = 0;
  int plano_contas_unificado = 0;
  // Leaving a field: its own step, or its name read into the row.
  void SaidaCampo(const CampoTitulo& campo);
  void DBEdit2Exit();     // client
  void edtCedenteExit();  // beneficiary
  void DBEdit3Exit();     // account
  void DBEdit16Exit();    // agent
  void DBEdit30Exit();    // company
  void DBEdit8Exit();     // collection kind
  void DBEdit27Enter();   // bank
  void DBEdit27Exit();
  void DBEdit4Exit();   // value: conversion at the day's quotation, interest and fine
  void DBEdit13Exit();  // currency index: symbols and the day's quotation
  void DBEdit7Enter();  // discount
  void DBEdit7Exit();
  void AjustaDataDesconto();
  void RadiveDBDateTimeEdit2Exit();  // first due date
  void DBEdit14Exit();               // issuer
  void DBEdit15Exit();               // cost object
  // The user chose another origin: approval button, client, account, bank and issuer.
  void RadiveDBRadioGroup1Change();
  // On a new title only the manual origins can be chosen.
  void HabilitaItensOrigem();
  // The search that F3 opens in a coded field: its statement and the column it returns.
  PesquisaArgs PesquisaDoCampo(const std::string& controle);
  bool PossuiInstrucaoModificacao(const std::string& campo);
  void HabilitaDesconto(bool habilita);
  void HabilitaEmpresaLocal(bool habilita);
  void HabilitaDataEmissao();
  void FocaPrimeiroCampoEditavel();
  void LimpaContaCorrente();
  void ExibeSituacaoAprovacao();
  std::string CifraMoeda(double indice);
  // The quotation of a foreign index at the server's date; 1 when it has none.
  double CotacaoIndiceHoje(const Variant& indice);
  // The title's index is the national currency (a title without an index counts as such).
  bool MoedaNacional();
  // Tab change: the tabs' own steps, the discount and local-company locks, then the quotation
  // of a fully settled title.
  void PageControl1Change();

  // The list's row takes the stored values of the title (after an instruction was written in
  // the running transaction) and has no pending change; a title no longer stored leaves the
  // row as it was. The row is left in edit.
  void RecarregaTituloReceber(bool);

  // The emission date accepted by the save's check turns read-only.
  void TravaDataEmissao();
  // Under data replication the company of a saved title no longer changes.
  void TravaEmpresa();

 private:
  void LigaCampos();
  // A client, beneficiary, issuer or agent without a row or of an inactive entity: message and
  // silent stop.
  void RecusaInativo(const char* tabela, const char* chave, const Variant& codigo,
                     const char* papel);
  void AbreSubTabelas();
  void GravaSubTabelas();
  db::Connection& conn_;
  TF_Titulo_Receber_Novo& lista_;
  // Installments to create inside the save's transaction (set while "Gerar Parcelas" runs).
  std::function<void()> parcelas_;
};

// Makes the detail's goods-return wizard, owned by `owner`; set by the library that holds the
// wizard (none by default, or after it is set to nullptr).
using FabricaAssistenteDevolucao = QWidget* (*)(db::Connection* conn, QWidget* owner);
void DefineAssistenteDevolucao(FabricaAssistenteDevolucao fabrica);

}  // namespace kapro
