#pragma once
// The modality rules of the banks whose payment forms the database lists per bank: Banrisul
// (41), Safra (422), Sofisa (637) and Sicoob (756). For the record's payment form they give the
// sub-page and what the page proposes in the record (the panel step), and, on a new record,
// what is cleared and set by default (the reset step).
#include <optional>
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::pagar {

// The banks these rules serve.
bool BancoListaDoBanco(int banco);

// A payment-form code is one of the items of a list written as text ("01, 03, 45" holds "01",
// not "1"); an empty code is in no list.
bool NaLista(const std::string& codigo, const char* lista);

// The sub-page a payment form shows.
enum class SubPaginaBanco { Nenhuma, Credito, Titulo, Contas, Tributo, Pix };

// What the panel step decided for the form's controls.
struct PainelBanco {
  SubPaginaBanco Pagina = SubPaginaBanco::Nenhuma;
  bool CamaraHabilitada = true;   // the clearing-house choice
  bool PixHabilitado = false;     // Banrisul's key type and key, Sofisa's key (form "45")
  bool QrCodeHabilitado = false;  // Sofisa's QR code (form "47")
  // Banrisul's and Sofisa's tax page: the period's caption and length, and whether the
  // reference number and payment code show (DARF "16" only); 0 for another page.
  std::string LegendaExercicio;
  int TamanhoExercicio = 0;
  bool ReferenciaVisivel = false;
  std::string LegendaPagina;  // Safra's account and title pages; empty: unchanged
  bool BancoCredito = false;  // the account page's bank is to be checked (it is above 0)
};

// The panel step of `banco` for the record `m` (its state says edit or insert).
PainelBanco PassoPainelBanco(int banco, data::DataSet& m);

// What the reset step asks of the form beyond the record.
struct LimpezaBanco {
  bool Agiu = false;                     // the record was being inserted
  std::optional<bool> CamaraHabilitada;  // the clearing-house choice, where an account form set it
  bool DescartaTitulo = false;           // the title page's bar-code edit emptied, its grid closed
  bool LimpaRotulosTitulo = false;       // the title page's bank and type labels emptied
};

// The reset step of `banco` on a record being inserted. `anterior` is the payment form the
// last reset handled (updated here); `fornecedor` is the title's supplier, whose PIX key a
// Banrisul PIX form takes when it has none.
LimpezaBanco PassoLimpezaBanco(db::Connection& conn, int banco, data::DataSet& m,
                               std::string& anterior, const Variant& fornecedor);

}  // namespace kapro::pagar
