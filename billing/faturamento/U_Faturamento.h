#pragma once
// "Faturamento de Saída": the billing desk. Lists the load lists of a period and company with
// their billing state, bills the ticked one through the database (with its checks, the truck
// weighing and the documents after billing), opens and closes billing dates, closes a load
// list, hands billed load lists to the e-document manager, trip monitoring and the CT-e
// platform, prints the delivery order, and watches the day's invoices in the panel, the MDF-e
// list and the invoice consultation.
#include <QTimer>
#include <string>
#include <vector>

#include "boleto/issuing/U_MensagemNossoNumero.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro {

namespace faturamento {
class TF_Nota_Faturada;
}
class TF_Faturamento_Impressao_Parametros;
class MontagemRomaneio;

class TF_Faturamento : public TF_Single_Form {
 public:
  explicit TF_Faturamento(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Faturamento() override;

  // Configuration read at show.
  std::string calculo_faturamento, Metodo_Faturamento, Calculo_Mora, forma_faturamento;
  double Utiliza_Liberacao_Romaneio = 0, utiliza_pedido_balcao = 0;
  std::string vRamoAtividade;
  // The company the current action works for.
  double empresa = 0;
  int FparametroControleDataFaturamento = 0;
  bool ProcessoSimplificadoExpedicaoManual = false;
  int vTimerAtivo = 0;
  bool frete = false, grava_romaneio = false, distribuido = false, GravandoFreteRomaneio = false;
  int exibindoNotasPaineis() const { return FexibindoNotasPaineis; }
  void SetExibindoNotasPaineis(int valor) { FexibindoNotasPaineis = valor; }

  // Tool bar and top panel.
  ui::SpeedButton *B_Localiza, *b_frete, *b_distribuir, *b_ordem_entrega, *SpeedButton2;
  ui::Panel* pnlTopoPrincipalFaturamento;
  ui::ComboBox* combo_empresas;
  ui::Panel *pnl_dataFaturamentoOriginal, *pnl_DataFaturamento;
  ui::Edit *RadiveDateTimeEdit3, *RadiveDateTimeEdit3_new;
  ui::Label* pnl_EtiquetaSituacaoFat;
  ui::Button *btn_abrir, *btn_Fechar, *btnAtualizar;
  ui::DBText *DBTXT_UsuarioAbertura, *DBTXT_UsuarioFechamento;
  // Panel counters.
  ui::Panel *pnl_faturados, *pnl_autorizadas, *pnl_digitacao, *pnl_processamento, *pnl_contingencia,
      *pnl_anteriores, *pnl_Denegadas, *pnl_Canceladas;
  ui::DBText *DBTXT_Faturadas, *DBTXT_Autorizadas, *DBTXT_Digitacao, *DBTXT_Processamento,
      *DBTXT_Contingencia, *DBTXT_Anteriores, *DBTXT_Denegadas, *DBTXT_Canceladas;

  ui::PageControl* pgcPrincipal;
  ui::TabSheet *tbsExpedicao, *tbsRomaneio, *tbsFaturamento, *tbsMDFe, *tbsConsulta;
  // Faturamento tab.
  ui::ComboBox* ComboPeriodo;
  ui::Panel* pnData;
  ui::Edit *DataInicial, *DataFinal;
  ui::CheckBox *cbPendentes, *cbAptosFaturar, *cbFaturados, *cbAutorizados;
  ui::Panel* pnlBotoesFuncoes;
  ui::Button *b_Pedidos, *b_fechamento, *b_faturar, *b_eDoc, *b_MultiCTe, *b_Monitoramento,
      *b_Agrupar;
  ui::DBGrid* cxGrid1DBTableView1;
  ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
  ui::Label* LblMensagem;
  ui::GroupBox* gpbObservacoesFaturamento;
  ui::DBGrid* grdObservacaoFaturamento;
  // MDF-e tab.
  ui::ComboBox* comboPeriodoMDfe;
  ui::Panel* pnDataMDFe;
  ui::Edit *DataIniMDFe, *DataFimMDFe;
  ui::CheckBox *cbMDFeAbertos, *cbMDFeEmitidos, *cbMDFeDenegados, *cbMDFeEncerrados, *cbSemMDFe,
      *cbMDFeCancelados;
  ui::Button *b_eDocMDFe, *btnGerarMDFe;
  ui::DBGrid* grdMDFeDBTableView1;
  ui::Button *SpeedButton11, *SpeedButton10, *SpeedButton9;
  // Consulta tab.
  ui::Edit *dtInicialConsulta, *dtFinalConsulta;
  ui::CheckBox *cbAutorizadasConsulta, *cbCanceladasConsulta, *cbDenegadasConsulta;
  ui::Button *btnXMLConsulta, *cxButton7;
  ui::DBGrid* cxDBTConsulta;
  ui::Button *btnSelecionarTodosConsulta, *btnDesmarcarTodosConsulta, *btnInverterSelecaoConsulta;

  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *Faturar1, *Pedido1, *eDoc1, *Fechamento1, *Frete1, *ExecutaConsulta1, *Distribuir1;
  QTimer Timer1, TMR_Painel;

  data::Query Q_Empresa, Q_Parametros, Q_Romaneio, Q_ObservacaoFaturamento,
      Q_ControleDataFaturamento, Q_Painel, Q_MDFe, Q_ConsultaNFe, Q_ParametrosNFe, Q_Pesagem,
      Q_PesoRomaneios, Q_PesoTipoFrota, Q_Notas, Q_ContaTipoParametroCR;
  data::DataSource DS_Romaneio{&Q_Romaneio}, DS_ObservacaoFaturamento{&Q_ObservacaoFaturamento},
      DS_ControleDataFaturamento{&Q_ControleDataFaturamento}, DS_Painel{&Q_Painel},
      DS_MDFe{&Q_MDFe}, DS_ConsultaNFe{&Q_ConsultaNFe}, DsPesagem{&Q_Pesagem},
      DsPesoRomaneios{&Q_PesoRomaneios};

  TF_Faturamento_Impressao_Parametros* F_Faturamento_Impressao_Parametros = nullptr;
  // The Expedição and Romaneio tabs.
  MontagemRomaneio* Montagem() const { return montagem_; }
  // The billed-invoice list, created hidden with the form; it shows the current load list.
  faturamento::TF_Nota_Faturada* NotaFaturada() const { return notaFaturada_; }

  // Frame (creation, show, company, search, timer).
  void FormCreate() override;
  void FormShow() override;
  void FormKeyDown(int key);
  void b_executaClick();
  void combo_empresasCloseUp();
  void ComboPeriodoCloseUp();
  void Timer1Timer();
  void RadiveDateTimeEdit2Exit();
  void pgcPrincipalChange();
  // The company combo's key (0 for "<Todas>").
  double EmpresaCombo() const;
  TDateTime DataFaturamentoEscolhida() const;

  // Load-list list.
  void AtualizaBotoesRomaneio();
  void AtualizaRomaneios(double romaneio);
  int QuantidadeRomaneiosSelecionados();
  void MarcaRomaneios(int valor);
  void InverteSelecaoRomaneios();
  // The ticked load lists, in grid order.
  std::vector<double> RomaneiosSelecionados();
  // Ticks (or unticks) the load list in the list.
  void MarcaRomaneio(double romaneio, bool marcado);

  // Billing.
  void b_faturarClick();
  void faturar();
  void faturamentoAntecipado();
  // The invoices of a load list built by hand ("Gera Nota Fiscal"), its "Detalhes" showing the
  // billed invoices of the load list.
  void GeraNotasManuais(double romaneio);
  int UtilizaICMSSTRet(double ARomaneio);
  bool VerificaICMSRetido(double ASequencial);
  bool ExisteQtdSuficiente(double AEmpresa, double AMaterial, double AQtd);
  double RetornaMaterial(double ASequencial);
  bool GeraLogKAPRO(double sequencial);
  void AtualizaDiferencaPeso(double idPesagem, double diferenca);
  // The weighing check before billing: the difference to store on the load lists of the
  // weighing and the weighing's id (0 without one); stops the action silently after its
  // message when billing must not go on.
  void ConferePesagem(double& diferencaGravar, double& idPesagem);
  void GeraBoletosFaturamento(bool SomenteLinhaDigitavel, double romaneio);
  bool BoletosHomologados();
  // The nosso-número range check with its warning form; reads no state of the form.
  static bool AcabouFaixaNN(db::Connection& conn, const Variant& CodigoBanco,
                            const Variant& SeqContaCorrente) {
    return kapro::AcabouFaixaNN(conn, CodigoBanco, SeqContaCorrente);
  }
  bool GeraMDFeAutomaticoEmpresa(double codigoEmpresa);
  void EnviaReclassificacaoWebhook(const std::string& romaneio, const std::string& operacao);
  bool PossuiItemContaCorrenteProduto(double romaneio);
  void GeraArquivosExportacaoPedido(double romaneio);
  void ExcluiEnvioArquivoFaturamento(double romaneio);
  std::string DiretorioTemporario();

  // Billing dates and load-list closing.
  void AtualizaControleDataFaturamento();
  void btn_abrirClick();
  void btn_FecharClick();
  void b_fechamentoClick();
  void b_freteClick();
  bool RomaneioOrdemTransferenciaAbate(double sequencial_romaneio);
  bool cobrarFreteCliente(double sequencialRomaneio);

  // Hand-offs.
  void b_eDocClick();
  void b_eDocMDFeClick();
  void btnGerarMDFeClick();
  void b_MonitoramentoClick();
  void b_MultiCTeClick();
  void ExportaDocumentosConsulta(int tipo);
  void b_ordem_entregaClick();

  // Panel, MDF-e list and consultation.
  void AtualizaPainel();
  void ExibeDocumentosPainel(const std::string& codigo);
  int QuantidadeRomaneiosMDFeSelecionados();
  int QuantidadeNotasSelecionadas();
  void MarcaRomaneiosMDFe(int valor);
  void InverteSelecaoMDFe();
  void MarcaNotasConsulta(int valor);
  void InverteSelecaoConsulta();

 private:
  // A tick column of `grid` set to `valor` on every row (or inverted when `valor` < 0).
  void MarcaGrade(ui::DBGrid* grade, data::Query& q, const char* campo, int valor);
  int QuantidadeMarcada(data::Query& q, const char* campo);
  // Timer1 back on after an action when the company searches by itself.
  void ReligaTimer();
  bool PesquisaAutomatica();
  double ParametroNumero(const char* coluna);
  std::string ParametroTexto(const char* coluna);
  // The period of a preset item of the period combos, from the server's date.
  void PreenchePeriodo(int item, ui::Edit* inicial, ui::Edit* final);
  bool PeriodoPersonalizadoValido(ui::ComboBox* periodo, ui::Edit* inicial, ui::Edit* final,
                                  data::Query& lista);
  void PesquisaFaturamento();
  void PesquisaMDFe();
  void PesquisaConsulta();
  void LeDataFaturamento();
  void AjustaBotoesIntegracao();

  db::Connection& conn_;
  int FexibindoNotasPaineis = 0;
  std::vector<double> empresas_;
  faturamento::TF_Nota_Faturada* notaFaturada_ = nullptr;
  MontagemRomaneio* montagem_ = nullptr;
  std::string pastaTemporaria_;
};

extern TF_Faturamento* F_Faturamento;

namespace faturamento {
// "Ordem de Entrega" of the invoices in "G" or "I" of the load lists from `inicial` to `final`,
// listed under key 0 of KAPRO.CLAUSULA_IN, in the preview; without any, "Não há ordens de
// entrega a serem impressas !" and a silent abort.
void ImprimeOrdemEntrega(db::Connection& conn, double inicial, double final);
}  // namespace faturamento

}  // namespace kapro
