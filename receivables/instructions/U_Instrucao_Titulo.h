#pragma once
// "Instruções": one bank collection instruction given to many open receivable titles. Titles
// are picked from a searchable list, the instruction added to the current or the selected
// titles goes into a pending list, and "&Confirmar" writes one instruction row per pending
// line. In goods-return mode (`devolucao`, opened by the return wizard) the list holds the
// returned order's titles, the complement comes from the return's totals, every row is linked
// to the return and closing checks the instructed total.
#include <string>
#include <vector>

#include "framework/forms/C_Filter.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// One bank account with its bank and agency.
class TContaCorrente {
 public:
  double sequencialContaCorrente = 0, numeroConta = 0, codigoBanco = 0;
  std::string descricaoConta, nomeBanco, codigoAgencia, nomeAgencia;
  void carregaDados(db::Connection& conn, double sequencial);
  void limpaDados();
  double getSequencialContaCorrente() const { return sequencialContaCorrente; }
};

class TF_Instrucao_Titulo;

// "Detalhes Instrução": date, complement and observation of the pending line being added.
class TF_Instrucao_Titulo_Detalhe : public TFilter {
 public:
  TF_Instrucao_Titulo_Detalhe(db::Connection& conn, TF_Instrucao_Titulo& form);
  ~TF_Instrucao_Titulo_Detalhe() override;

  ui::DBEdit* RadiveDBDateTimeEdit1;
  ui::DBEdit* DBEdit1;
  ui::DBMemo* DBMemo1;

  void FormShow();
  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  db::Connection& conn_;
  TF_Instrucao_Titulo& form_;
};

class TF_Instrucao_Titulo : public TF_Single_Form {
 public:
  explicit TF_Instrucao_Titulo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Instrucao_Titulo() override;

  std::string sql_anterior_titulo, sql_apos_pesquisa, sql_apos_pesquisa2;
  bool devolucao = false;
  double valor_total = 0;
  TContaCorrente contaCorrenteSelecionada;

  // Instruction panel
  ui::Edit* Edit_Instrucao;
  ui::SpeedButton* b_instrucao;
  ui::Label* Lb_Instrucao;
  ui::Edit* Edit_Especie;
  ui::SpeedButton* b_especie;
  ui::Label* Lb_Especie;
  ui::Panel* pnlContaCorrente;
  ui::Edit *EdtEmpresaLocal, *EdtContaCorrente;
  ui::SpeedButton *b_pesquisaEmpresaLocal, *b_pesquisaContaCorrente;
  ui::Label *lblDescricaoEmpresaLocal, *lblDescricaoContaCorrente, *lblDescricaoBanco,
      *lblDescricaoAgencia;
  ui::Panel* pnlMoraMulta;
  ui::Label *lblMoraDiariaValor, *lblMultaValor;
  ui::SpeedButton *b_adiciona, *b_remove, *b_confirmar;
  // " Títulos "
  ui::ComboBox *ComboBox1, *ComboBox2, *DBLookupComboBox1;
  ui::Edit* Word_Search;
  ui::RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
  ui::CheckBox* CheckBox1;
  ui::RadioButton *RadioButton1, *RadioButton2;
  ui::Edit *RadiveDateTimeEdit1, *RadiveDateTimeEdit2;
  ui::CheckBox *CheckBox2, *cbEspecie;
  ui::Edit* edEspecie;
  ui::SpeedButton* SpeedButton1;
  ui::Label* lbEspecie;
  ui::SpeedButton *B_Pesquisa, *SpeedButton2, *b_seleciona;
  ui::DBGrid* DBGrid1;
  // Pending lines
  ui::DBGrid* DBGrid2;
  ui::Label *Label5, *Label6;

  data::Query Q_Titulo, Q_Empresa, Q_Auxiliar;
  data::MemTable Q_Instrucao;
  data::DataSource DS_Titulo{&Q_Titulo}, DS_Instrucao{&Q_Instrucao};

  TF_Instrucao_Titulo_Detalhe* F_Instrucao_Titulo_Detalhe = nullptr;

  void FormShow() override;
  void Edit_InstrucaoExit();
  void b_instrucaoClick();
  void Edit_EspecieExit();
  void b_especieClick();
  void SelecionaEmpresaLocal(bool pesquisar);
  bool SelecionaContaCorrente(bool pesquisar);
  void b_adicionaClick();
  void b_removeClick();
  void b_confirmarClick();
  void B_PesquisaClick();
  // "Pesquisar e &Incluir": the found titles join the list (key 0) and the first listed
  // title gets the instruction.
  void SpeedButton2Click();
  void OrdenaPorColuna(const std::string& campo);
  void SpeedButton1Click();
  void edEspecieExit();
  void b_selecionaClick();
  void Montar_SQL_Titulo();
  void Atualiza_Dados();
  // The filter condition on the chosen column, the value bound as :VALOR_PESQUISA.
  std::string Predicado(const std::string& operador) const;
  // Valor to the cent, rounding from the third decimal.
  static double Truncar(double Valor);
  // Goods-return mode: the check of the instructed total; false keeps the form open.
  bool PodeFechar();

 private:
  bool InstrucaoAlteraEspecie();
  // The account panel is up (a species change to a registered collection), whether or not the
  // form itself is on the screen.
  bool ComContaCorrente() const { return !pnlContaCorrente->isHidden(); }
  void AtualizaMoraMulta(bool alteraEspecie, double idEspecie);
  void AbreTitulos(const std::string& sql);
  void Vincula(data::Query& q);
  // The search's base text: the period, the closed folders (and species) or the designed one.
  std::string TextoBase() const;
  std::string Operador() const;
  // The pending lines' titles under key 6; true when there is one.
  bool MarcaPendentes();
  void RegrasComplemento(const std::string& tipo, bool temComplemento);
  void PreencheLinha(const std::string& data, const std::string& complemento,
                     const std::string& observacao, bool comDados);
  std::string ComplementoDevolucao();
  void InstrucaoDaEspecie();
  void AtualizaMoraMultaTitulo(double titulo, double especie);
  void EstadoBotoes();
  double Empresa() const;
  db::Connection& conn_;
  std::vector<double> empresas_;
  // Return mode: the instructions this form confirmed, the only ones a "No" at closing deletes.
  std::vector<double> instrucoesConfirmadas_;
};

extern TF_Instrucao_Titulo* F_Instrucao_Titulo;

// The goods-return wizard's instruction step: the form in return mode over the titles of
// `pedido`, with `instrucao` chosen, modal; `soTitulos` also locks the status box, the company
// and the title selection (the abatement and other instructions).
void AbreInstrucaoDevolucao(db::Connection& conn, const std::string& sqlTitulos, double pedido,
                            double instrucao, QWidget* owner, bool soTitulos = false);

// Keeps these forms in a library that opens them only through the host's "abrir".
void LigaFormsInstrucao();

}  // namespace kapro
