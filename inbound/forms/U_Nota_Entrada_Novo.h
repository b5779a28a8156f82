#pragma once
// "Notas Entrada": the inbound invoices of a company by situation and entry period. Its data set
// Q_Nota_Entrada is the record the detail form edits in place; its events hold the defaults
// of a new invoice, the checks before it is stored and the rule before a deletion.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "inbound/caixa/forms/U_Caixa_Entrada_MultiCTe.h"
#include "inbound/caixa/forms/U_Caixa_Entrada_XML.h"
#include "inbound/nota_entrada.h"
#include "inbound/validacao_nota_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Novo : public TF_Global_Form {
 public:
  explicit TF_Nota_Entrada_Novo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Novo() override;

  ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui, *b_cancela_nota, *B_Sair;
  ui::SpeedButton *b_imprime_nota, *BtnImprime1, *b_recibo;
  // What the print routine the configuration names receives.
  print::TRDprint RDprint;
  ui::ComboBox* Combo_Empresa;
  ui::Edit *edtDataInicial, *edtDataFinal;
  ui::CheckBox *CkbAbertas, *CkbAdvertencia, *CkbDivergentes, *CkbCanceladas, *CkbDenegadas,
      *CkbFechadas, *ChkAgAnalise, *ChkAnalisado;
  ui::SpeedButton* B_Pesquisa;
  // The search bar over the pages: field, operator and text; "&Localiza" searches the page in
  // front.
  ui::ComboBox *ComboCampo, *ComboOperador;
  ui::Edit* Word_Search;
  ui::SpeedButton *btnLocaliza, *btnPesquisaEmitente;
  ui::Label* lbEmitente;
  ui::DBGrid* DBGrid1;
  // "e&Doc": the e-document manager on the current invoice's NF-e; "Exportar para Excel": the
  // invoice grid as a spreadsheet (only with rows).
  ui::SpeedButton *BtneDoc, *btn_ExportaExcelNotaEntrada;
  void BtneDocClick();
  void btn_ExportaExcelNotaEntradaClick();
  ui::PageControl* pgPrincipal;
  TF_Caixa_Entrada_XML* PaginaXml;
  TF_Caixa_Entrada_MultiCTe* PaginaMultiCTe;

  data::Query Q_Nota_Entrada;
  data::UpdateSQL Upd_Nota_Entrada;
  data::DataSource DS_Nota_Entrada{&Q_Nota_Entrada};
  TF_Nota_Entrada_Detalhe_Novo* F_Nota_Entrada_Detalhe_Novo = nullptr;

  // The configuration allows the form; otherwise it closes as soon as it is shown.
  bool vAtivaCadNotaEntrada = true;
  std::string SQLOriginalNotaEntrada;
  int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0;
  int utiliza_console_divergencia = 0;
  // FLUXO_ENTRADA of the sales parameters of the first listed invoice's company.
  std::string vFluxoEntrada;
  bool v_AprovacaoTituloPagar = false;
  // An XML import stored the invoice and no change command ran since.
  bool NotaImportada = false;

  void FormShow();
  void B_PesquisaClick();
  entrada::PesquisaCaixa Pesquisa() const;
  void btnLocalizaClick();
  void ComboCampoCloseUp();
  void Word_SearchChange();
  // "Código Emitente": the supplier's name beside the code, and the supplier search.
  void Word_SearchExit();
  void btnPesquisaEmitenteClick();
  // "Posicionar na Inconsistência" of a Multi CTe row: the invoice of its key (opened for change
  // while open or divergent), else its received document; the search bar is left as it was.
  void PosicionaInconsistencia(const std::string& chave, double nota, const std::string& situacao);
  // The list again on the current invoice (or on `chave`).
  void AtualizaConsulta(double chave = 0);
  // The refresh after an XML import: the list on the new invoice, opened by the change command
  // as an imported one.
  void AbreNotaImportada(double nota);
  void B_NovoClick();
  void B_AlteraClick();
  void B_ExcluiClick();
  void b_cancela_notaClick();
  // After the "Impressão" dialog: the NF-e text (kind "ES") when the company issues NF-e, the
  // configured print routine when it does not or works in homologation.
  void b_imprime_notaClick();
  // The single-invoice print dialog on the current invoice.
  void BtnImprime1Click();
  // The current invoice's receipt, once the session's user confirms with the password; printed
  // in the copies the print dialog asks.
  void b_reciboClick();
  double EmpresaSelecionada() const;

  void Q_Nota_EntradaAfterInsert();
  void Q_Nota_EntradaBeforePost();
  void Q_Nota_EntradaBeforeDelete();

 private:
  // The company box back on the session's company (when it is listed).
  void SelecionaEmpresaAtual();
  // "<Todas>" is no company: says so and goes back to the session's company.
  bool EmpresaEscolhida();
  db::Connection& conn_;
  std::vector<double> empresas_;
};

}  // namespace kapro
