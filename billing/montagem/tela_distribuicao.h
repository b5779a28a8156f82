#pragma once
// What the two marchant distribution forms share: small field and control makers, the grid
// column maker, the exit rule of their fields and the steps both take on their datasets.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace kapro::montagem::tela {

inline double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

inline std::string Inteiro(double v) {
  return FormatFloat("0", v);
}

// The number typed in an edit (0 when it is not one).
inline double Campo(const ui::Edit* e) {
  double v = 0;
  return TryStrToFloat(e->Text(), v) ? v : 0;
}

inline bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

inline void Rotulo(ui::Label* rotulo, const std::string& texto) {
  rotulo->setText(QString::fromStdString(texto));
}

inline void Info(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

inline void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

inline ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                          const char* banda = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.Band = banda;
  return c;
}

inline void Formata(data::DataSet& q, std::initializer_list<const char*> campos,
                    const char* formato) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// The exit handler of a field of `form`: a field is left when the focus goes to another control
// of the form, not when a dialog or a search opens over it.
inline std::function<void()> Saida(ui::Form* form, std::function<void()> handler) {
  return [form, handler = std::move(handler)] {
    QWidget* foco = QApplication::focusWidget();
    if (form->isVisible() && foco != nullptr && !form->isAncestorOf(foco)) return;
    form->RunAction(handler);
  };
}

// Focuses `campo` and stops the action silently.
[[noreturn]] inline void Volta(QWidget* campo) {
  if (campo->isEnabled()) campo->setFocus();
  Abort();
}

// The field of an open query; null while it is closed.
Variant Valor(const data::Query& q, const char* campo);
// Reopens `q` with its one parameter.
void Abre(data::Query& q, const char* parametro, const Variant& valor);
// What is left of one product of the order (an empty code asks for product 0).
void AbreProduto(data::Query& q, const Variant& pedido, const Variant& codigo);
void AbreDistribuicao(data::Query& q, const Variant& pedido, double cliente, double distribuicao);
// The product search over `produtos` with the order's number in place of its parameter.
std::string SqlPesquisaProdutos(const std::string& produtos, const Variant& pedido);
// The chosen product into the item (put in edit); false when nothing was chosen.
bool PoeProduto(data::Query& item, const Variant& codigo);
// The searches over a statement of clients and over the client's payment conditions.
std::string SqlPesquisaClientes(const std::string& clientes);
std::string SqlPesquisaCondicoes(double cliente);
// Opens the search and writes the chosen code into `campo`; null when nothing was chosen.
Variant PesquisaCodigo(db::Connection& conn, QWidget* dono, ui::Edit* campo, PesquisaArgs args);
Variant SequencialCondicao(db::Connection& conn, double codigo);
// The payment condition's description when the client may use it; null otherwise.
Variant DescricaoCondicao(db::Connection& conn, double cliente, double codigo);
// The keys of a new item of `distribuicao`.
void NovoItem(db::Connection& conn, data::DataSet& item, double distribuicao);
// Inserts a distribution of the order with a new key.
void NovaDistribuicao(db::Connection& conn, data::Query& d, const Variant& pedido);
// Posts and applies the distribution in a transaction of its own (unless one is open): `confere`
// may refuse before the post, `reabre` runs after the apply; a failure undoes the edit.
void GravaDistribuicao(db::Connection& conn, data::Query& d, const std::function<void()>& confere,
                       const std::function<void()>& reabre);
void CancelaEdicao(data::Query& d);
// The order's distributions without items are deleted, with the notice.
void ExcluiVazias(db::Connection& conn, const Variant& pedido);
// A distribution without items: the notice, the focus on `foco`, `atualiza`, and a silent stop.
void RecusaSemItens(db::Connection& conn, double distribuicao, QWidget* foco,
                    const std::function<void()>& atualiza);
// Undoes the distribution of `campo` once confirmed and clears the field; false when declined.
bool DesfazConfirmada(db::Connection& conn, ui::Edit* campo);
// With products still to distribute, leaving is confirmed; a refusal focuses `foco`.
bool SaidaConfirmada(data::Query& produtos, QWidget* foco);
ui::Edit* CampoCodigo(const char* nome, QWidget* pai);
ui::SpeedButton* BotaoBusca(const char* nome, QWidget* pai);
ui::DBEdit* CampoItem(const char* nome, const char* coluna, data::DataSource* ds, QWidget* pai);
ui::DBText* TextoItem(const char* nome, const char* coluna, data::DataSource* ds, QWidget* pai);
// A read-only grid over `ds`.
ui::DBGrid* Grade(const char* nome, data::DataSource* ds, QWidget* pai);
// F3 in `campo` clicks `botao`.
void F3Clica(ui::Edit* campo, ui::SpeedButton* botao);

// Opens `Form` for the load list the host names, as the billing desk does; with a customer
// (CODIGO_CLIENTE) the clerk's first steps follow: the customer typed and `atualiza` clicked.
template <class Form>
void AbreNoRomaneio(db::Connection& conn, const ArgumentosForm& argumentos,
                    ui::SpeedButton* Form::*atualiza) {
  Form f(conn, ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO"));
  const double cliente = ArgumentoNumero(argumentos, "CODIGO_CLIENTE");
  if (cliente != 0)
    QTimer::singleShot(0, &f, [&f, cliente, atualiza] {
      f.RunAction([&f, cliente, atualiza] {
        f.Edit_Cliente->SetText(std::to_string(static_cast<long long>(cliente)));
        f.Edit_ClienteExit();
        (f.*atualiza)->Click();
      });
    });
  f.ShowModal();
}

}  // namespace kapro::montagem::tela
