#pragma once
// "Título Pagar Detalhe": one payable title, edited in place on the list's Q_TituloPagar, with
// the tabs of its document, cost distribution, favoured party, payment modalities, payment
// history, occurrences, attachments, inbound invoice and approval history; and the small
// dialogs it opens (occurrence, attachment, cost share, installments).
#include <QLabel>
#include <QTabWidget>
#include <map>
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Form.h"
#include "framework/forms/C_Global_Form.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Titulo_Pagar;
class TF_Titulo_Pagar_Detalhe;

// One new occurrence, bound to the detail form's occurrence data set.
class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
 public:
  TF_Titulo_Pagar_Detalhe_Ocorrencia(db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe,
                                     QWidget* owner);
  ui::DBEdit *DBEdit_Data, *DBEdit1;
  ui::DBText* DBText_Descricao;
  ui::Edit* RadiveMaskEdit1;
  ui::DBMemo* DBMemo_Observacao;
  ui::SpeedButton* b_ocorrencia;
  void FormShow() override;
  // Leaving the occurrence type: permission, complement field and description.
  void DBEdit1Exit();
  // The occurrence types the user may use, searched by their description (also F3).
  void b_ocorrenciaClick();

 private:
  db::Connection& conn_;
  TF_Titulo_Pagar_Detalhe& detalhe_;
};

// "Observação": an occurrence's whole remark, read-only.
class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
 public:
  explicit TF_Titulo_Pagar_Ocorrencia(QWidget* owner);
  ~TF_Titulo_Pagar_Ocorrencia() override { DestroyControls(); }
  ui::Memo* mObservacao;
};

// One attachment: the chosen file and its description.
class TF_Titulo_Pagar_Detalhe_Anexos : public TF_Global_Form {
 public:
  TF_Titulo_Pagar_Detalhe_Anexos(db::Connection& conn, QWidget* owner);
  ui::Edit* edtArquivo;
  ui::Memo* edtDescricao;
  ui::SpeedButton *B_Anexo, *B_Grava;
  std::string arquivoAnexado;  // full path of the chosen file
  double Titulo = 0;           // the title, or the inbound invoice of an invoice's attachment
  double Anexo = 0;            // 0: a new attachment
  pagar::OrigemAnexo Origem = pagar::OrigemAnexo::Titulo;
  bool Gravou = false;
  void B_AnexoClick();
  void B_GravaClick();

 private:
  db::Connection& conn_;
};

// One share of the cost distribution: value, destination (cost object and expense item), note
// and accounting history, with their searches (F3) and checks on leaving.
class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
 public:
  TF_Titulo_Pagar_Detalhe_Custo(db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe,
                                QWidget* owner);
  ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;  // value, cost object, item, history
  ui::SpeedButton *b_objeto, *b_empenho, *btn_historico;
  ui::GroupBox* gbDestino;
  ui::Panel* pnlHistorico;
  ui::Label *L_Distribuido, *L_ADistribuir;
  // The share's accounting account ("number - description"), without the unified chart.
  ui::Label* L_Conta_Contabil;
  // A share of origin "A" keeps its destination; a closed invoice's share is only looked at;
  // the history panel only where the accounting parameter asks for it.
  void FormShow() override;
  // A goods-return title's share is stored at once, without the base form's save.
  void B_GravaClick() override;
  void FormClose(ui::CloseAction& action) override;
  void DBEdit2Exit();  // cost object: assigned to the user and paired with the item
  void DBEdit3Exit();  // expense item: active, financial, of an expense group, the user's
  void DBEdit4Exit();  // history: its description
  // With the unified chart of accounts: the item's account fills and locks its only cost
  // object, frees the cost object when it takes cost centres, or clears it. Returns the account.
  pagar::ContaEmpenho verifica_conta_contabil(const Variant& codigo_empenho);
  int plano_contas_unificado = 0;
  void b_objetoClick();
  void b_empenhoClick();
  void btn_historicoClick();
  // The distributed and left amounts of the title.
  void MostraTotais();

 private:
  // The search of a column; a choice goes into the row and its exit runs.
  void Pesquisa(ui::DBEdit* edit, const char* coluna, const PesquisaArgs& args,
                void (TF_Titulo_Pagar_Detalhe_Custo::*saida)());
  // The account label from the share's expense item, company and cost object
  // (KAPRO_FIN.PROCURA_CONTA_EMPENHO).
  void MostraContaContabil();
  data::DataSet& Linha();
  db::Connection& conn_;
  TF_Titulo_Pagar_Detalhe& detalhe_;
};

// "Vencimentos da Nota de Entrada": every payable title of an inbound invoice with its open and
// paid amounts.
class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
 public:
  TF_Titulo_Pagar_Vencimentos_Notas_Entrada(db::Connection& conn, QWidget* owner);
  ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override { DestroyControls(); }
  double pb_Sequencial_Nota_Entrada = 0;
  data::Query Q_VencimentosNotaEntrada;
  data::DataSource DS_VencimentosNotaEntrada{&Q_VencimentosNotaEntrada};
  ui::DBGrid* cxGrid1;
  void FormShow() override;
};

// "Titulo Pagar Detalhe Anexos Nota Entrada": the attachments of an inbound invoice and of its
// titles, each opened on demand.
class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
 public:
  TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(db::Connection& conn, QWidget* owner);
  ~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() override { DestroyControls(); }
  data::Query Q_NotaEntradaAnexos;
  data::DataSource DS_NotaEntradaAnexos{&Q_NotaEntradaAnexos};
  ui::DBGrid* cxGridAnexos;
  // The invoice's attachments (`nota` its key); true when there is any.
  bool Abre(double nota);
  // Opens the current attachment from where it is kept.
  void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();

 private:
  db::Connection& conn_;
};

// "Gerar Parcelas Contas Pagar".
class TF_GerarParcelasContasPagar : public TF_Global_Form {
 public:
  TF_GerarParcelasContasPagar(db::Connection& conn, QWidget* owner);
  ui::Edit *Edit1, *Edit2, *cxDateEdit1, *EditEmpresaLocal, *cxDateEdit2;
  ui::Label *Label7, *Label10;
  ui::RadioGroup *RadiveRadioGroup1, *cxRadioGroup1;
  ui::Panel* Panel2;  // the forecast's paying company and issue date
  ui::SpeedButton *B_OK, *B_Local;
  double Titulo = 0;
  double v_new_sequencial = 0;
  // What the detail form holds: the first due date, the paying company and its name, the
  // issue date (the mode and the forecast panel start from them).
  std::string PrimeiroVencimento, EmpresaLocal, RazaoSocialLocal, Emissao;
  void FormShow();
  void B_OKClick();
  void RadiveRadioGroup1Click();
  void cxRadioGroup1Click();
  void B_LocalClick();
  void EditEmpresaLocalExit();
  void Edit1Exit();

 private:
  db::Connection& conn_;
};

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Titulo_Pagar_Detalhe(db::Connection& conn, TF_Titulo_Pagar& lista, QWidget* owner);
  ~TF_Titulo_Pagar_Detalhe() override;

  QTabWidget* PageControl1;
  std::map<std::string, ui::DBEdit*> Edits;        // by column
  std::map<std::string, ui::SpeedButton*> Botoes;  // search buttons, by column
  ui::DBRadioGroup* RG_Origem;
  ui::DBMemo *DBMemo_Observacao, *DBMemo_ObservacaoPagfor;
  ui::SpeedButton* b_parcela;
  // The distribution's totals: the title's value, what is distributed and what is left.
  ui::Label *L_ValorTitulo, *L_Distribuido, *L_ADistribuir;
  // "Tabela", with the unified chart of accounts: a sharing table (id, search, description)
  // whose percentages become the distribution.
  ui::Panel* pnlTabela;
  ui::Edit* Edit2;
  ui::SpeedButton *SpeedButton4, *SpeedButton5;
  ui::Label* Label44;
  void SpeedButton4Click();  // the sharing-table search
  void SpeedButton5Click();  // the distribution by the table, once confirmed
  void Edit2Exit();          // the table's description
  ui::Button *b_adiciona, *b_modifica, *b_exclui;
  // The modality tab's commands, also in the grid's pop-up menu (Insert, Enter, Ctrl+Del).
  ui::Button *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::PopupMenu* PopupMenu3;
  ui::MenuItem *MenuItem1, *MenuItem2, *MenuItem3;
  ui::Button *b_add_ocorrencia, *b_del_ocorrencia;
  ui::Button *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos, *B_AbreAnexo;
  ui::Button *b_imprimir, *SpeedButton6;
  ui::Label* L_TotalPago;
  ui::DBGrid *DBGrid_Custo, *DBGrid_Modalidade, *DBGrid_Baixa, *DBGrid4, *cxGridAnexos,
      *DBGrid_NotaEntrada, *DBGrid_Aprovacao, *DBGrid_TitulosAdiantamento, *DBGrid_Conversao,
      *dbg_Origem, *dbg_Destino, *DBGrid_HistoricoCancelamento, *DBGrid_CancelamentoPagFor,
      *DBGrid_TipoBaixa;
  // An advance's balance ("Valor Título", "Compensado", "Ressarcido", "Saldo"), by column.
  ui::Panel* p_Total;
  std::map<std::string, ui::Label*> L_Total;
  ui::GroupBox* gbTipoBaixa;
  // The payment history's currency panels: legend, national, quotation, foreign; their rows
  // by name ("Original", "Atualizado", "Liquidado", "Liquidado1", "Liquidado2", "EmAberto"),
  // the value labels by panel prefix ("N_", "E_") and row.
  ui::Panel *pLegenda, *pMoedaNacional, *pCotacao, *pMoedaEstrangeira;
  QLabel *lbMoedaNacional, *lbMoedaEstrangeira, *lbCotacaoHoje;
  std::map<std::string, std::vector<QLabel*>> LinhasMoeda;
  std::map<std::string, QLabel*> ValoresMoeda;
  // The quotation and foreign panels only for a title in another currency.
  void MostraPaineisMoeda(bool estrangeira);
  // The currency captions and the foreign settled rows of the title, and the amounts.
  void PaineisMoeda();

  data::Query Q_Custo_Titulo_Pagar, Q_Titulo_Modalidade, Q_Baixa, Q_HistoricoOcorrencia,
      Q_TituloPagarAnexos, Q_NotaEntrada, Q_HistoricoAprovacao, Q_TitulosAdiantamento, Q_Conversao,
      Q_ConversaoOrigem, Q_ConversaoDestino, Q_HistoricoCancelamento, Q_HistoricoCancelamentoPagFor,
      Q_Total, Q_TipoBaixa;
  data::UpdateSQL Upd_Custo, Upd_HistoricoOcorrencia;
  data::DataSource DS_Custo_Titulo_Pagar{&Q_Custo_Titulo_Pagar},
      DS_Titulo_Modalidade{&Q_Titulo_Modalidade}, DS_Baixa{&Q_Baixa},
      DS_HistoricoOcorrencia{&Q_HistoricoOcorrencia}, DS_TituloPagarAnexos{&Q_TituloPagarAnexos},
      DS_NotaEntrada{&Q_NotaEntrada}, DS_HistoricoAprovacao{&Q_HistoricoAprovacao},
      DS_TitulosAdiantamento{&Q_TitulosAdiantamento}, DS_Conversao{&Q_Conversao},
      DS_ConversaoOrigem{&Q_ConversaoOrigem}, DS_ConversaoDestino{&Q_ConversaoDestino},
      DS_HistoricoCancelamento{&Q_HistoricoCancelamento},
      DS_HistoricoCancelamentoPagFor{&Q_HistoricoCancelamentoPagFor}, DS_TipoBaixa{&Q_TipoBaixa};

  TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia;
  TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;
  TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

  bool AtivaOuDesativa = true;
  // Opened from a supplier advance: the origin "Adiantamento" may be chosen.
  bool AdiantamentoFornecedorDetalhe = false;
  bool v_nota_entrada_fechado = false;
  int gerou_parcela = 0;
  // Set when the clerk stored the title ("Gravar", or Yes to the close question); whoever
  // shows the form clears it before.
  bool Gravou = false;

  void FormShow() override;
  void B_GravaClick() override;
  // A stored title's distribution follows its inbound invoice's (GeraCustoTituloPagar).
  void Grava() override;
  // The distribution regenerated and checked before the base form's new record.
  void B_NovoClick() override;
  // After the save question: a species that needs its distribution keeps the form open until
  // the distribution adds up to the value; after installments, the list shows the title's.
  void FormClose(ui::CloseAction& action) override;
  // The title's number when its installments were generated, for the list's search on close.
  std::string numero;
  // The distribution has rows.
  bool TemDistribuicao();
  double Chave();
  // Focus the control of a column, when it can take it.
  void FocaCampo(const std::string& coluna);
  // The "Documento" tab made active and the field of `coluna` focused.
  void FocaDocumento(const std::string& coluna);
  // Reopens the sub-tables of the current title.
  void AbreSubTabelas();
  // The row takes the stored title again (an occurrence may have changed it), in edit.
  void RecarregaTitulo();
  // Saves the title when it is new or changed, so its sub-rows never point to nothing.
  void GravaSePreciso();
  // Saves the title and leaves it in edit: a goods-return title directly (Gravar), any other
  // through the form's save.
  void SalvaTitulo();
  // The goods-return wizard's save: posts the data set, writes its cached changes and commits
  // them, and puts it back in edit; on a failure it is back in edit and the error raised.
  void Gravar(data::DataSet& q);
  // Writes a data set's cached changes at once, in a transaction of its own, the record being
  // edited posted first; a failure rolls back and is raised again.
  void GravaDireto(data::DataSet& q);
  // A goods-return title's share shown in its dialog over the row inserted or put in edit;
  // what is left pending when it closes is dropped.
  void MostraCustoDevolucao();
  // A title of an inbound invoice entered from the configured cost-system date on
  // (DATA_SISTEMA_CUSTO_NE) takes the invoice's distribution, when it has none yet or its value
  // changed: the title is saved first, and a failure in the database is shown and passed over.
  void GeraCustoTituloPagar();
  // The distribution and what is left to distribute, read again.
  void AbreCusto();
  // The distribution's totals as they are stored.
  void MostraTotaisCusto();
  // The sum of the stored shares and the title's value being edited.
  double Distribuido();
  double ValorTitulo();
  // While the list is showing, a loose title ("D", "P") may only become "Outras Despesas".
  void desabilita_origem_avulso();
  // A forecast in edit not yet approved ("N") or only seen ("V") may change its value, dates,
  // number, species, remarks and distribution, and may only become "Outras Despesas".
  void habilita_origem_previsao();
  // A title of a closed inbound invoice, or an invoice's tax title, is read-only but for its
  // distribution's and modalities' "Modifica" (a tax title also its remarks, occurrences and
  // the modalities' deletion).
  void TravaNotaFechadaOuImposto();
  void b_parcelaClick();
  void b_adicionaClick();
  void b_modificaClick();
  void b_excluiClick();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  // A tab shown: the modalities read again, the payment history's currency panels, the
  // favoured party's document caption and mask.
  void PageControl1Change();
  void b_add_ocorrenciaClick();
  // A click on the description (the fifth column) shows the occurrence's whole remark.
  void DBGrid4CellClick(int coluna);
  void b_del_ocorrenciaClick();
  void B_AdicionaAnexosClick();
  void B_ModificaAnexosClick();
  void B_ExcluiAnexosClick();
  void AbreAnexoCorrente();
  // "Histórico Pagamento" of the title, in a preview.
  void b_imprimirClick();
  // The print's heading and summary: the title's amounts and the settled totals of the
  // currency panels, in the rows the panels show.
  ResumoHistoricoPagamento ResumoImpressao();
  // The origin and destination titles of the current conversion item.
  void AbreConversao();
  // Leaving a fine, interest or discount field: its rule, then the amount payable today.
  void SaidaValores(const std::string& coluna);
  // The exchange closing shows for a title in a foreign currency; one in the national currency
  // being edited has it cleared.
  void VerificaFechamentoCambio();
  // Leaving the currency: its name (a warning when empty), the day's quotation, the exchange
  // closing and the history's currency panels.
  void DBEdit4Exit();
  // The day's quotation shows for a currency other than the national and the first foreign one.
  bool MostraCotacaoDia();
  // The amount payable today into the record being edited.
  void Calcula_Valor_Liquido();
  // The amount payable today of the title as it stands in the record.
  double ValorPagarHoje();
  // The gross amount the payment history settled outside the modalities, reversals
  // subtracted.
  double ValorBaixadoSemModalidade();
  // After the modalities open: "Adiciona" while something is left to cover, the portfolio
  // value of an open title follows what is left (stored when it changed and the title may be
  // stored as it is), the favoured party free while there is no modality.
  void Q_Titulo_ModalidadeAfterOpen();
  // The favoured party is chosen only before the first modality (which pays it).
  void HabilitaFavorecido();
  void DBEdit1Exit();  // title number clean-up

  // The header's lookups: each search button fills its column and runs the column's exit;
  // F3 in the edit runs the button.
  void LigaCampos();
  void Pesquisa(const std::string& coluna);
  void DBEdit20Exit();       // company: permitted, name
  void DBEdit13Exit();       // local company: permitted, name
  void DBEdit15Exit();       // species permitted to the user
  void DBEdit2Exit();        // supplier: active supplier and entity
  void DBEdit10Exit();       // bank name
  void DBDateEdit2Exit();    // an empty due date takes the original one
  void DBEdit18Exit();       // a contract title's contract belongs to the supplier
  void edtFavorecidoExit();  // the favoured party among the supplier's account holders
  // The sales order's panel, shown for a title compensated against receivables, and the
  // order's description beside its edit (after the edit, and for the list's current row).
  ui::Panel* pnlOrdemVenda = nullptr;
  ui::Label* lblOrdemVenda = nullptr;
  void edtOrdemExpExit();
  void MostraOrdemVenda();
  bool CompensadoComReceber();
  // The origin's tabs and fields: the invoice tab for "M", "T" and "A", the contract for "T",
  // the document for "C".
  void RG_OrigemChange();
  // The show's rules under payment approval for a title in edit; true when what was approved
  // or seen is locked.
  bool RegrasAprovacao();
  // The show's rules of the billing integration (CALCULO_FATURAMENTO "METODO_C").
  void RegrasFaturamento();
  void DBEdit7Exit();        // value: the new title's amounts in both currencies
  void SpeedButton6Click();  // the maturities of the current inbound invoice
  // The attachments of the current inbound invoice and of its titles.
  void B_AnexosNotaEntradaClick();
  ui::Button* B_AnexosNotaEntrada;
  // A click on the origin group; `anterior` is the origin before it.
  void RG_OrigemClick(const Variant& anterior);
  // The favoured party's document caption by its person type.
  void MascaraFavorecido();
  QWidget* TabNotaEntrada = nullptr;
  QLabel* lblCNPJ = nullptr;

 private:
  void VerificaEmpresaPermitida(const Variant& empresa, const std::string& coluna);
  // The distribution regenerated from the invoice; `valorAlterado`: the title's value changed.
  void RegeneraCusto(bool valorAlterado);
  // The value being edited differs from the stored one.
  bool ValorAlterado();
  // The origin group's choices, in item order.
  std::vector<QWidget*> ItensOrigem();
  bool gerandoCusto_ = false;
  // Inside the clerk's own save: "Gravar" or the close question.
  bool confirmando_ = false;
  // The stored distribution adds up to the value where the species requires it; otherwise the
  // refusal is shown, the title left in edit, and false returned.
  bool RateioConfere();

 public:
  TF_Titulo_Pagar& Lista() { return lista_; }

 private:
  db::Connection& conn_;
  TF_Titulo_Pagar& lista_;
  // What the currency panels show as settled in the national and the first foreign row.
  double liquidadoNacional_ = 0, liquidadoEstrangeiro_ = 0;
};

}  // namespace kapro
