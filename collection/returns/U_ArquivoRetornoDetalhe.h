#pragma once
// "Importação do Arquivo Retorno": one return's rows, the import of a bank return file into
// them, the exclusion of lines and the processing. Every command reads the return's state from
// the database when it runs, whatever the buttons show.
#include <optional>
#include <string>

#include <QProgressBar>

#include "collection/returns/importa_retorno.h"
#include "collection/returns/processa_retorno.h"
#include "collection/webservice/retorno_plugboleto.h"
#include "framework/forms/C_DetailGrid7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// The importer exported by Bancora under that name; null when the name is empty or unknown.
RotinaRetorno ImportadorExportado(std::string_view nome);

// An audit row of the return forms in KAPRO.LOG_KAPRO (the session user, the server's time),
// written only when the configuration's ativa_log_auditoria is 0. False when it is not, or
// when the insert fails (never shown: the audit does not stop the user).
bool GravaAuditoriaRetorno(db::Connection& conn, const std::string& form, const std::string& acao,
                           const std::string& observacao);

class TF_ArquivoRetornoDetalhe : public TCF_DetailGrid7 {
 public:
  // `empresa`: the company filter of the list (its collection parameters are used).
  TF_ArquivoRetornoDetalhe(db::Connection& conn, double sequencialRetorno, double empresa,
                           QWidget* owner = nullptr);
  ~TF_ArquivoRetornoDetalhe() override;

  // The rows of the return with the account's and the title's display columns.
  data::Query cdsRetorno;
  data::DataSource DTS_Retorno;
  // The error rows of the return (lines not read, lines a processing run rejected).
  data::Query cdsErros;
  data::DataSource DTS_Erros;

  ui::SpeedButton* B_ImportarArquivo;
  ui::SpeedButton* B_ProcessarRetorno;
  ui::Edit* cxDBDateEditDATA;
  ui::Label* LBL_Banco;
  ui::Label* LBL_Arquivo;
  ui::Edit* DBEContaCorrente;
  // The account search (also F3 in DBEContaCorrente).
  ui::SpeedButton* kqPesquisa1;
  ui::Label* Label6;
  ui::RadioGroup* rgLayout;
  // The rows panel: the grid, its legend and its buttons.
  ui::Panel* pnlTitulos;
  ui::DBGrid* DtvRetorno;
  ui::DBGrid* DtvErros;
  ui::Button* btnExcluir;
  ui::Button* btnDetalhes;
  ui::Button* B_Corrige;
  ui::Button* b_SelecionarTodos;
  ui::Button* b_DesmarcarTodos;
  ui::Button* b_InverterSelecao;

  // The boleto web service's panel, in front for accounts of kind "PM"/"PA": the return's rows
  // as the service reported them, the consult and the exclusion of rows.
  ui::Panel* PNL_RetornoPlugBoleto;
  data::Query CDS_RetornoPlugBoleto;
  data::DataSource DS_RetornoPlugBoleto;
  ui::DBGrid* CXG_RetornoPlugBoletoDBTV;
  ui::Button* B_ConsultaRetornoPlugBoleto;
  ui::Button* B_ExcluiTituloPlugBoleto;
  ui::Button* B_MarcarTodosPlugBoleto;
  ui::Button* B_DesmarcarTodosPlugBoleto;
  ui::Button* B_InverterSelecaoPlugBoleto;
  ui::Label* LBL_SituacaoProcessamento;
  ui::Label* LBL_SituacaoPB;
  // The service's settings; unset: the installation's (environment and kapro.ini).
  LeitorConfiguracao ConfiguracaoServicoWeb;

  // The return was processed while the form is open.
  bool processou = false;
  // The results of the last import and processing run.
  ResultadoImportacao UltimaImportacao;
  // Shown during an import (lines read of the file's lines) and a processing run (lines
  // posted of the return's lines).
  QProgressBar* ProgressaoImportacao;
  // Shown during a processing run: stops it before its next lot, nothing of it posted.
  ui::Button* btnCancelaProcesso;
  // Also told the import's and the processing's progress (the host's terminal), when set.
  ProgressoImportacao AoProgredir;
  ResultadoProcessamento UltimoProcessamento;

  void FormShow();
  // The account typed in DBEContaCorrente becomes the return's account.
  void DBEContaCorrenteExit();
  // The account chosen in the search becomes the return's account.
  void kqPesquisa1Click();
  void B_ImportarArquivoClick();
  void B_ProcessarRetornoClick();
  void btnExcluirClick();
  // The title dialog for the current row's title.
  void btnDetalhesClick();
  void B_CorrigeClick();
  // The current row's title chosen by hand in the search dialog (the button of the "Chave
  // Título" cell, or F3 in it): only on a row without a title number of an open return. The
  // row is filled as the import fills a line matched to that title and written at once; a
  // changed key is audited in the same write.
  void DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
  // Sets SELECIONA of every row: 1, 0, or inverted (-1).
  void MarcaTodos(int valor);
  void B_ConsultaRetornoPlugBoletoClick();
  void B_ExcluiTituloPlugBoletoClick();
  // Sets SELECIONA_EXCLUI of every web-service row: 1, 0, or inverted (-1).
  void MarcaPlugBoleto(int valor);

 private:
  int Mensagem(const std::string& texto, TtipoMensagem tipo, const std::string& titulo = {});
  void AbreLinhas();
  void AtualizaBotoes();
  // The account's remittances go through the boleto web service.
  bool ServicoWeb();
  ContextoPlugBoleto ContextoServico();
  void ImportaServicoWeb();
  // The service state shown and the web-service buttons enabled from it.
  void AtualizaBotoesPlugBoleto(bool verificaToken);
  bool RegraCorrecao();
  // Stores `conta` as the return's account and shows it.
  void GravaConta(double conta);

  db::Connection& conn_;
  double sequencialRetorno_;
  double empresa_;
  DadosRetorno retorno_;
};

}  // namespace kapro
