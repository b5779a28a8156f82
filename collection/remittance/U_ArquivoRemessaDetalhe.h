#pragma once
// The detail window of one collection remittance: its instructions, a summary by instruction,
// its situation, and the commands that generate, undo and empty it. Every action checks its
// rights and the remittance's state in the database when it runs, whatever the buttons show.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "framework/forms/C_DetailGrid7.h"
#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// The writer exported by Bancora under that name; null when the name is empty or unknown.
RotinaRemessa RotinaExportada(std::string_view nome);

class TF_ArquivoRemessaDetalhe : public TCF_DetailGrid7 {
 public:
  TF_ArquivoRemessaDetalhe(db::Connection& conn, double sequencialRemessa,
                           QWidget* owner = nullptr);
  ~TF_ArquivoRemessaDetalhe() override;

  // The instructions of the remittance (SELECIONA and SITUACAO change in memory only).
  data::Query Q_InstrucaoTitulo;
  data::DataSource DTS_InstrucaoTitulo;
  // One row per instruction code: titles and amount.
  data::Query Q_Resumo;
  data::DataSource DTS_Resumo;
  // The remittance with its account, shown by the header.
  data::Query Q_SituacaoRemessa;
  data::DataSource DTS_SituacaoRemessa;

  ui::SpeedButton* b_Enviar;
  ui::SpeedButton* b_cancela;
  ui::Edit* cxDBDateEditDATA;
  ui::Edit* DBEditNUMERO_CONTA;
  ui::Label* LBL_NomeConta;
  ui::Edit* DBEditNUMERO_REMESSA;
  ui::Label* DBT_TipoRemessa;
  ui::Label* DBT_Situacao;
  ui::Label* DBT_Arquivo;
  ui::Label* LBL_Mensagem;
  ui::RadioGroup* rgLayout;
  ui::PageControl* PageControl1;
  ui::TabSheet* TS_Remessa;
  ui::TabSheet* TS_Resumo;
  ui::DBGrid* cxGrid1DBTableView1;
  ui::DBGrid* cxGrid2DBTableView1;
  ui::Button* b_Adiciona;
  ui::Button* b_Exclui;
  ui::Button* b_remove;
  ui::Button* B_SelecionarTodos;
  ui::Button* B_DesmarcarTodos;
  ui::Button* B_InverterSelecao;
  ui::Label* LBL_AvisoRemessa;

  // Full path of the file the last generation wrote.
  std::string nome_arquivo;
  // Folder of the file in place of the account's remittance folder; empty: the account's.
  std::filesystem::path Pasta;
  // The result of the last generation, messages included.
  ResultadoGeracao UltimaGeracao;

  // Reopens the instructions, the summary and the situation and sets the buttons.
  void FormShow();
  void b_EnviarClick();
  // Opens the add-titles dialog and reloads the instructions.
  void b_AdicionaClick();
  void b_cancelaClick();
  void b_ExcluiClick();
  void b_removeClick();
  void B_SelecionarTodosClick() { AlteraSelecao(0, 1); }
  void B_DesmarcarTodosClick() { AlteraSelecao(1, 0); }
  void B_InverterSelecaoClick() { InverteSelecao(); }
  // Lists the rejections the web service returned for the remittance.
  void EvMostraErrosRemessa();
  // Opens the generated file with the desktop's program, or says it is missing.
  void DBT_ArquivoClick();
  void VisualizaArquivoPlugBoleto();

  // SEQUENCIAL_INSTRUCAO_RECEBER of the rows whose "Excluir" box is set.
  std::vector<double> InstrucoesMarcadas();

 protected:
  // A click on the file name views the file; one on the count of failures lists them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Mensagem(const std::string& texto, TtipoMensagem tipo);
  void AbreInstrucoes();
  void AbreSituacao();
  void AtualizaMensagensRemessa();
  void AtualizaBotoes();
  // Sets SELECIONA to `para` on every row where it is `de`.
  void AlteraSelecao(int de, int para);
  void InverteSelecao();
  // Runs `acao` on every row of the instructions, keeping the current one.
  void ParaCadaInstrucao(const std::function<void()>& acao);
  // Marks the rows of these instructions "Advertência" (drawn red).
  void DestacaInstrucoes(const std::vector<double>& instrucoes);
  // The file-name dialog: true when confirmed, `nome` then holds the name typed.
  bool EscolheNome(const std::string& pasta, std::string& nome);
  std::optional<std::string> EscolheArquivo(const std::string& pasta, const std::string& nome);
  void MostraDivergencias();
  bool Enviada();
  std::string TipoRemessa();

  db::Connection& conn_;
  double sequencialRemessa_;
  int falhas_ = 0;  // the web service's rejections of the remittance
};

}  // namespace kapro
