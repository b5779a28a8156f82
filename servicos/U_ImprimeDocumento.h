#pragma once
// "Impressão de Documentos": any document template the user's document groups may use, its
// visible parameters as input rows, previewed or printed. Report-kind templates go through the
// template engine; word-processor templates are OpenDocument files filled per record in the
// temporary folder and opened or printed by the desktop's program. Without being shown, the public
// methods load a template, take the caller's values and preview or print it.
#include <QScrollArea>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/variant.h"
#include "framework/reports/C_Print_Form5.h"
#include "platform/data/params.h"
#include "platform/ui/controls.h"
#include "servicos/modelos_documento.h"

namespace kapro {

class TF_ImprimeDocumento : public TF_Print_Form5 {
 public:
  explicit TF_ImprimeDocumento(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_ImprimeDocumento() override;

  ui::Edit* edtDocumento;
  ui::SpeedButton* btnDocumento;
  ui::Label* lblDocumento;
  ui::GroupBox* gbParametros;

  std::string NovoDocumento, AntigoDocumento;

  void btnDocumentoClick();
  void edtDocumentoEnter() { NovoDocumento.clear(); }
  void edtDocumentoChange();
  // A new number: the old template's objects released, its rows cleared, the new template's
  // description and rows; a template not found or not in the user's groups warns and aborts.
  void edtDocumentoExit();
  // Preview (B_Visualiza) or print (B_Imprime) of the template in the edit.
  void B_VisualizaClick(QObject* comando);

  void VisualizaDocumentoSemTela(double id, const data::Params& params, QObject* sender);
  void ImprimeDocumentoSemTela(double id, const data::Params& params, QObject* sender);

  // The input control of parameter `nome` (a text edit, a date edit or a list memo); nullptr.
  QWidget* Parametro(const std::string& nome) const;

  // Lookups of parameters with PESQUISA_DESCRICAO = 1 ("psq" + name beside the control): the
  // lookup query of the parameter (its text; "" without one).
  std::string ComandoPesquisa(const std::string& nome) const;
  // The search dialog on the lookup query: the result becomes the edit's text.
  void PesquisaParametro(const std::string& nome);
  // The lookup query with the other controls' values as literals; the result is added as a
  // new last line of the memo.
  void PesquisaListaValores(const std::string& nome);
  // The description "lblPsq" + name: the lookup's second column for the edit's text.
  void ParametroExit(const std::string& nome);

 private:
  struct Linha {
    std::string nome, tipo;
    int ordem = 0;
    QWidget* controle = nullptr;
    ui::Label* descricao = nullptr;  // "lblPsq" + name, text edits with a lookup
  };
  const Linha* LinhaDe(const std::string& nome) const;
  void CriaParametros(double id);
  void LimpaParametros();
  void AjustaAltura();
  servicos::ValoresModelo Valores() const;
  void SemTela(double id, const data::Params& params, bool imprime);
  double Numero() const;
  // The word-processor kind: the filled copies opened (preview) or printed by the desktop.
  void Texto(QObject* comando, double id);

  db::Connection& conn_;
  servicos::MotorModelos motor_;
  std::vector<Linha> linhas_;
  std::vector<QWidget*> controles_;
  QScrollArea* rolagem_;
  QWidget* quadro_;  // the rows, inside rolagem_
};

// Keeps the screen (and its "abrir" entry) in a library that names nothing else of it.
void LigaImprimeDocumento();

// A template's file name as a name inside the temporary folder: its last component, no leading
// dots, control characters as "_".
std::string NomeNaPasta(const std::string& nome);

// The filled copies of a word-processor template opened by the desktop's program, or printed
// as PDF through the office converter; without a converter the user is told where the copies
// were saved. False, after the message, when they were not opened or printed.
bool EntregaCopias(const std::vector<std::string>& copias, bool imprimir);

// `sql` with each ":NAME" of `literais` (the name in exact case, not continued by a letter,
// digit or underscore) replaced by its literal; the literals themselves are left as they are.
std::string SubstituiParametrosPesquisa(
    const std::string& sql, const std::vector<std::pair<std::string, std::string>>& literais);

}  // namespace kapro
