#pragma once
// The wizard that opens in place of a new remittance for accounts of the boleto web service
// ("PM"/"PA"): step one attaches the pending instructions chosen by one of five modes to new
// remittances, one per kind of instruction the service knows, so that each remittance is one
// batch; step two lists the remittances of the run. Cancelling step one undoes the run.
#include <functional>
#include <string>

#include "collection/remittance/selecao_instrucoes.h"
#include "framework/forms/C_Global_Form7.h"
#include "framework/forms/kqPesquisa.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// What the wizard needs of the remittance list that opened it.
struct ListaRemessasPlugBoleto {
  double Banco = 0, Empresa = 0, Conta = 0;
  double RemessaAtual = 0;  // the list's current remittance (0: none)
  std::string DescricaoConta;
  // Creates a remittance of the account through the list (its key, number and date given
  // there) and returns its key.
  std::function<double()> NovaRemessa;
  // Reopens the list and deletes its remittances left without instructions.
  std::function<void()> Atualiza;
};

class TF_RemessaPlugBoleto : public TCF_Global_Form7 {
 public:
  TF_RemessaPlugBoleto(db::Connection& conn, ListaRemessasPlugBoleto lista,
                       QWidget* owner = nullptr);
  ~TF_RemessaPlugBoleto() override;

  ui::RadioButton* RB_Todas;
  ui::RadioButton* RB_GeradasEm;
  ui::Edit* CXD_DataInicial;
  ui::Edit* CXD_DataFinal;
  ui::RadioButton* RB_TituloAvuslo;
  ui::Edit* EDT_Avulso;
  TkqPesquisa* kqP_Avulsos;
  ui::RadioButton* RB_Bordero;
  ui::Edit* EDT_Bordero;
  TkqPesquisa* kqP_Bordero;
  ui::RadioButton* RB_PastaFechada;
  ui::CheckBox* CHK_Especie;
  ui::Edit* EDT_Especie;
  TkqPesquisa* kqP_Especie;
  ui::Edit* CXD_DataRemessa;
  ui::Label* LBL_Conta;
  ui::Label* LBL_Aviso;
  ui::DBGrid* CXG_TitulosDBTV;
  ui::Button* B_Adiciona;
  ui::Button* B_Remove;
  ui::Button* B_SelecionarTodos;
  ui::Button* B_DesmarcarTodos;
  ui::Button* B_InverterSelecao;
  ui::Button* B_Proximo;
  ui::Button* B_Sair;
  // The instructions attached in this run (remittances under list key 99).
  data::Query CDS_InstrucaoTitulo;
  data::DataSource DTS_InstrucaoTitulo;

  bool ConcluiuWizard = false;
  const ListaRemessasPlugBoleto& Lista() const { return lista_; }

  void FormShow();
  void ModoAlterado();
  void CHK_EspecieClick();
  void B_AdicionaClick();
  void B_RemoveClick();
  void B_ProximoClick();
  void B_SairClick();
  void B_SelecionarTodosClick();
  void B_DesmarcarTodosClick();
  void B_InverterSelecaoClick();

 private:
  ModoSelecao ModoEscolhido() const;
  // Checks the inputs of the chosen mode; false after its message.
  bool Valida();
  void AnexaInstrucoes();
  void AbreInstrucoes();
  void Marca(const std::function<int(int)>& novo);
  void Aviso(const std::string& texto, const std::string& titulo = "Atenção");

  db::Connection& conn_;
  ListaRemessasPlugBoleto lista_;
};

class TF_RemessaPlugBoleto_Detalhe : public TCF_Global_Form7 {
 public:
  TF_RemessaPlugBoleto_Detalhe(db::Connection& conn, TF_RemessaPlugBoleto& anterior);
  ~TF_RemessaPlugBoleto_Detalhe() override;

  ui::Edit* CXD_DataRemessa;
  ui::Label* LBL_Conta;
  ui::DBGrid* CXG_RemessasDBTV;
  ui::Button* B_Voltar;
  ui::Button* B_Concluir;
  data::Query Q_Geradas;
  data::DataSource DTS_Geradas;

  void FormShow();
  void B_VoltarClick();
  void B_ConcluirClick();

 private:
  db::Connection& conn_;
  TF_RemessaPlugBoleto& anterior_;
};

}  // namespace kapro
