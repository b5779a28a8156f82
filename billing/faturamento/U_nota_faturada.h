#pragma once
// "Notas Faturadas": the outgoing invoices billing generated for the load list current in its
// owner (the billing form or the standalone-invoice form), with their state, the footer totals
// and the actions on them: undo, prints, boletos, volumes, observation, freight bills, manual
// addition, change and deletion, cancellation and prescriptions. The owner creates it hidden and
// keeps it for its lifetime; the configured print routines read its data sets and members.
//
// The class lives in namespace kapro::faturamento: kapro::TF_Nota_Faturada is the contract the
// outgoing-invoice prints ask of this form (prints/outgoing/chamador.h).
#include <functional>
#include <string>

#include "billing/faturamento/U_Faturamento_Nota_Saida.h"
#include "billing/faturamento/telas_externas.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/forms/C_DetailGrid2.h"
#include "framework/reports/C_EntryGrid.h"
#include "freight/U_GerarFrete.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "receivables/titles/notas_titulo.h"

namespace kapro {

// The load list the list shows, as its owner has it current: the load list's number, company,
// MARCHANT count and DISTRIBUIR letter, the owner's company combo and its flag `distribuido`
// (set by the invoice generation's "Detalhes").
struct RomaneioNotaFaturada {
  double romaneio = 0, empresa = 0, marchant = 0, empresaCombo = 0;
  std::string distribuir;
  bool distribuido = false;
  // MARCHANT above 0 or DISTRIBUIR 'C': the invoices come from a distribution.
  bool Distribuicao() const { return marchant > 0 || distribuir == "C"; }
};

namespace faturamento {

class TF_Nota_Faturada_Volumes;
class TF_Receituarios;

class TF_Nota_Faturada : public TNotaFaturadaTitulos, public TF_EntryGrid2 {
 public:
  TF_Nota_Faturada(db::Connection& conn, std::function<RomaneioNotaFaturada()> origem,
                   QWidget* owner = nullptr);
  ~TF_Nota_Faturada() override;

  bool Permite_Cancelar = false;
  int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0, num = 0, novo_registro = 0;
  std::string sql_impressao, sql_generico, extenso, texto1, texto2, texto3, clausula_in,
      sql_impressao_duplicata, v_aux, forma_faturamento, CondEspeciais;
  bool VerificouCondEspeciais = false;
  double sequencial_romaneio = 0, numero_nota_inicial = 0, v_numero_aux = 0,
         controla_formulario = 0, numero_nota = 0;

  // Tool bar and panel.
  ui::SpeedButton *B_Desfazer, *b_imprime_nota, *b_imprime_boleto, *b_imprime_duplicata,
      *b_Selecionar, *b_volumes, *b_Exportacao_Frete, *SpeedButton2, *SpeedButton1,
      *b_ordem_entrega, *b_Adiciona, *b_modifica, *b_excluir, *b_Cancelar, *b_receituario;
  ui::PopupMenu* PopupMenu2;
  ui::MenuItem *NotaFiscal1, *Boleto1, *Duplicata1, *SelecionarTodos1, *Adiciona1, *Modifica1,
      *Exclui2, *Cancela1, *Legenda1;
  ui::DBGrid* DBGrid1;
  ui::Label *Label3, *Label4;
  ui::DBText* DBText1;

  data::Query Q_Total, Q_Peso_Romaneio, Q_Parametros, Q_Romaneio, Q_VerificaFreteCTRC,
      Q_VerificaMarchant, Q_VerificaDistribuicao, Q_Distribuido, Q_VerificaBExcluir, Q_Imprime_Nota,
      Q_Impressao_Duplicata, Q_Duplicata_Marchant, Q_Impressao_Duplicata_MetodoC,
      Q_DuplicataSemTitulo, Q_Receituario;
  // The print run's check of an order's value against its titles, and the document report of
  // invoices without fiscal validity: the documents, their titles and their items.
  data::Query Q_ConferePedido, Q_ConfereTitulo, Q_Doc, Q_Tit, Q_Item;
  data::UpdateSQL Upd_Nota_Fiscal;
  data::DataSource DS_Nota_Fiscal{&Q_Nota_Fiscal}, DS_Peso_Romaneio{&Q_Peso_Romaneio};

  TF_Faturamento_Nota_Saida* F_Faturamento_Nota_Saida = nullptr;
  TF_Nota_Faturada_Volumes* F_Nota_Faturada_Volumes = nullptr;
  TF_Receituarios* F_Receituarios = nullptr;
  // The prescription form's printer.
  print::TRDprint RDReceituario;

  void FormShow() override;
  void B_PrintClick() override {}
  void Ativa_Query(double Sequencial_Romaneio);
  void CalculaPeso();

  // Row rules and events of Q_Nota_Fiscal.
  void Q_Nota_FiscalAfterScroll();
  void Q_Nota_FiscalAfterInsert();
  void Q_Nota_FiscalBeforePost();
  void Q_Nota_FiscalAfterPost();
  void Q_Nota_FiscalBeforeDelete();
  void Q_Nota_FiscalAfterDelete();

  void b_AdicionaClick();
  void b_modificaClick();
  void b_excluirClick();
  void b_SelecionarClick();
  void b_volumesClick();
  void SpeedButton2Click();
  void b_Exportacao_FreteClick();
  void b_imprime_boletoClick();
  void DBGrid1DblClick();

  // Undo of the current invoice's order and cancellation of the current invoice.
  void B_DesfazerClick();
  void b_CancelarClick();
  // The actions other parts of billing build: their dialogs stand in until then.
  void b_imprime_notaClick();
  void b_imprime_duplicataClick();
  // "&Ordem Entrega" (AGRI): the delivery order of the current invoice's load list.
  void b_ordem_entregaClick();
  // The document report's printing-complete event: its invoices under key 0 become printed.
  void ppReport_DocPrintingComplete();
  void b_receituarioClick();
  // Prints the prescriptions under key 0.
  void Imprime_Receituario();
  // "Liberar Notas": the selected invoices numbered 1000 on, back in "G", to print again.
  void SpeedButton1Click();

  // The load list as the owner has it now.
  RomaneioNotaFaturada Romaneio() const { return origem_(); }

 private:
  // The activity branch of the company, "" for none.
  std::string Ramo(double empresa);
  bool FrigOuSoap(double empresa);
  std::string LinhaAuditoria(const std::string& acao, bool comNota, bool comValor);
  void AtualizaCaptionFrete();
  // A stand-in dialog of an action still to come, handed the invoice and load list.
  // The freight-bill generator's load list, its freight mode and the selected invoices.
  frete::ContextoGerarFrete ContextoFrete();
  bool SeloUsado();
  // The next number of the series of a company of branch FRIG or SOAP (1 for none), and the one
  // proposed to the invoice being added.
  std::string ProximoNumeroSerie(const std::string& serie);
  std::string numeroProposto_;
  void PosicionaReceituario();
  // The design-time statements of the print runs' own data sets.
  void PreparaConsultasImpressao();
  // The selected rows' positions; none, after the selection message, when nothing is selected
  // or the current row is not among them.
  std::vector<int> SelecaoComAtual();
  // The current row's order value matches its titles, or the user goes on all the same.
  bool ConfereValorPedido();
  // The number the form of the next invoice is suggested to carry.
  double SugereNumeroNota();
  // The NF-e text generator over the run's NF-e invoices.
  void GeraNFe(const std::vector<double>& notas, double nfini);
  // The document report of the invoices under key 0 whose category makes documents without
  // fiscal validity, in the preview.
  void ImprimeDocumentos();
  // The configured routine of `tipo` named by the configuration's `coluna`, called for this
  // form; a routine that cannot be resolved shows the kind's failure text.
  void ChamaRotinaImpressao(TipoRotina tipo, const char* coluna);
  // The tool bar's shown buttons side by side, "&Sair" last.
  void ArrumaBarra();

  db::Connection& conn_;
  std::function<RomaneioNotaFaturada()> origem_;
  bool faturamento_manual_ = false;
};

}  // namespace faturamento

// Text helpers of the print routines: ZEROS preceded by "0" up to QUANT characters, Rec preceded
// by blanks up to QUANT, Space followed by blanks and cut to exactly QUANT. A longer text is kept
// by the first two.
std::string RetZero(const std::string& ZEROS, int QUANT);
std::string RetRec(const std::string& Rec, int QUANT);
std::string RetSpace(const std::string& Space, int QUANT);

}  // namespace kapro
