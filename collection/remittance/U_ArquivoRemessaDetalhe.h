#pragma once
// The detail window of one collection remittance: its instructions, its situation, and the
// commands that generate, undo and empty it. Every action checks its rights and the
// remittance's state in the database when it runs, whatever the buttons show.
#include <filesystem>
#include <set>
#include <string>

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

  data::Query Q_InstrucaoTitulo;
  data::DataSource DTS_InstrucaoTitulo;
  ui::DBGrid* DBG_InstrucaoTitulo;
  ui::Label* LBL_Situacao;
  ui::Label* LBL_Resumo;
  ui::Label* LBL_AvisoRemessa;
  ui::Button* b_Enviar;
  ui::Button* b_Adiciona;
  ui::Button* b_cancela;
  ui::Button* b_Exclui;
  ui::Button* b_remove;

  // Full path of the file the last generation wrote.
  std::string nome_arquivo;
  // Folder of the file; empty: the account's remittance folder, else the company's.
  std::filesystem::path Pasta;
  // The result of the last generation, messages included.
  ResultadoGeracao UltimaGeracao;
  // Instructions marked for removal ("Excluir" box), by SEQUENCIAL_INSTRUCAO_RECEBER.
  std::set<double> Marcadas;

  void b_EnviarClick();
  // Opens the add-titles dialog and reloads the instructions.
  void b_AdicionaClick();
  void b_cancelaClick();
  void b_ExcluiClick();
  void b_removeClick();
  void SelecionarTodos();
  void DesmarcarTodos();
  void InverterSelecao();
  // Marks or unmarks the grid's current instruction.
  void AlternaMarcaAtual();

  double SequencialRemessa() const { return sequencialRemessa_; }
  // Reopens the instructions and refreshes the situation and the buttons.
  void Atualiza();

 private:
  bool Mensagem(const std::string& texto, TtipoMensagem tipo);
  std::set<double> InstrucoesDaGrade();

  db::Connection& conn_;
  double sequencialRemessa_;
};

}  // namespace kapro
