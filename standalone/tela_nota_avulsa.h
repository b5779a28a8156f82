#pragma once
// What the standalone invoice's forms share: statements of their update objects, field editors
// and grid columns, the row's values read as numbers and texts, messages, and the recipient's
// place in the ICMS rules.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "standalone/calculo_nota_avulsa.h"

namespace kapro::avulsa::tela {

using ui::ModalResult;
using ui::MsgDlgType;

// Insert, modify and delete statements naming every column, the row found by its old key.
void DefineAtualizacao(data::UpdateSQL& upd, const char* tabela, const char* chave,
                       std::span<const char* const> lista,
                       bool (*zeroQuandoVazio)(const std::string&));
bool NuncaZero(const std::string&);

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo);
ui::DBText* Rotulo(const std::string& nome, QWidget* pai, data::DataSource* ds,
                   const std::string& campo);
ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "");

// The page's command buttons: the n-th runs `comando(n)`; a double click on the grid (when there
// is one) runs the second while that button is enabled.
void LigaComandos(QObject* dono, std::initializer_list<ui::Button*> botoes, ui::DBGrid* grade,
                  const std::function<void(int)>& comando);

bool Editando(const data::DataSet& q);
double Numero(const Variant& v);
std::string Texto(const Variant& v);
double Numero(data::DataSet& q, const char* campo);
std::string Texto(data::DataSet& q, const char* campo);

// The outgoing CFOPs of the kind the states ask, name first and code second. The kind is one of
// three constants, never typed text.
std::string SqlNaturezasSaida(const std::string& tipo);

[[noreturn]] void Recusa(const std::string& texto, MsgDlgType tipo = MsgDlgType::Error);
bool Confirma(const std::string& texto);
// The bar's shown buttons side by side, the exit button last.
void SairPorUltimo(ui::ToolBar* barra, QWidget* sair);

// The item row as the tax engine reads it.
ItemNotaAvulsa LeItem(data::DataSet& q);
// Whether the company of the invoice row `nota` reckons every item on its quantity (its line of
// business is "AGRI").
bool EmpresaAgri(db::Connection& conn, data::DataSet& nota);

// The region of the customer's state as the ICMS group stores it; Null when it has none.
Variant Destino(db::Connection& conn, data::DataSet& nota);

// The recipient as an ICMS payer, as its NF-e declares it: the registration indicator (1
// taxpayer, 2 exempt, 9 not a taxpayer, so NaoContribuinte), and the customer's final-consumer
// flag. An invoice to neither a customer nor a supplier reads nothing (no DIFAL).
struct Destinatario {
  int Indicador = 9;
  bool NaoContribuinte = false, ConsumidorFinal = false;
};
Destinatario LeDestinatario(db::Connection& conn, data::DataSet& nota);

}  // namespace kapro::avulsa::tela
