/*
 * Edits the addition data of an invoice item straight in the caller's dataset, through controls
 * bound to the data source it passes in. The manufacturer code can be typed or picked in a search;
 * both ways end in `DBEdtCodFabricanteExit`, which hands the dataset to `SaidaFabricante`. The
 * connection and the data source are held by reference and must outlive the form.
 */
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"

#include "framework/forms/search_dialog.h"
#include "inbound/importacao_item_entrada.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_NotaEntradaDetalheItemAdicao_Novo::TF_NotaEntradaDetalheItemAdicao_Novo(db::Connection& conn,
                                                                           data::DataSource& adicao,
                                                                           QWidget* owner)
    : TF_DetailGrid5(owner), conn_(conn), adicao_(adicao) {
  setObjectName("F_NotaEntradaDetalheItemAdicao_Novo");
  SetCaption("Adição");
  resize(520, 200);
  // Binds each edit to its column at creation, so the form needs no code to load or store the
  // values.
  const auto edit = [&](const char* nome, const char* coluna) {
    auto* e = new ui::DBEdit(nome, Client());
    e->SetDataSource(&adicao_);
    e->SetDataField(coluna);
    return e;
  };
  DBEdtNumeroAdicao = edit("DBEdtNumeroAdicao", "NUMERO_ADICAO");
  DBEdtNumeroAdicao->setMaxLength(3);
  DBEdtCodFabricante = edit("DBEdtCodFabricante", "CODIGO_FORNECEDOR");
  DBEdtDesconto = edit("DBEdtDesconto", "DESCONTO");
  B_CodFabricante = new ui::SpeedButton("B_CodFabricante", "", Client());
  ui::SetGlyph(B_CodFabricante, ui::Glyph::Ellipsis);
  DBTxtFabricante = new ui::DBText("DBTxtFabricante", Client());
  DBTxtFabricante->SetDataSource(&adicao_);
  DBTxtFabricante->SetDataField("RAZAO_SOCIAL_FABRICANTE");
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({{"lblNumeroAdicao", "Número Adição", {ui::Chars(DBEdtNumeroAdicao, 5)}},
                           {"lblCodFabricante",
                            "Código Fabricante",
                            {ui::Chars(DBEdtCodFabricante, 10), B_CodFabricante,
                             ui::Grow(DBTxtFabricante)}},
                           {"lblDesconto", "Desconto", {ui::Chars(DBEdtDesconto, 14)}}}),
               ui::Stretch()}));
  FirstTabField = DBEdtNumeroAdicao;
  B_CodFabricante->OnClick = [this] { RunAction([this] { B_CodFabricanteClick(); }); };
  DBEdtCodFabricante->OnExit = [this] { RunAction([this] { DBEdtCodFabricanteExit(); }); };
  DBEdtCodFabricante->OnKeyDown = [this](int& key, int) {
    // F3 acts as the button, and only while the button is enabled, so the shortcut cannot get past
    // a disabled search. Zeroing the key marks it as handled.
    if (key == Qt::Key_F3 && B_CodFabricante->isEnabled()) {
      key = 0;
      B_CodFabricante->Click();
    }
  };
}

void TF_NotaEntradaDetalheItemAdicao_Novo::B_CodFabricanteClick() {
  DBEdtCodFabricante->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaFornecedorAtivo;
  a.DefaultField = 2;
  const Variant codigo = pesquisa.Open(a);
  // Closing the search without a choice leaves the current code untouched.
  if (codigo.IsNullOrEmpty()) return;
  adicao_.GetDataSet()->FieldByName("CODIGO_FORNECEDOR").SetValue(codigo);
  // Writing the field from code does not make the edit lose focus, so the exit step is called here
  // by hand.
  DBEdtCodFabricanteExit();
}

void TF_NotaEntradaDetalheItemAdicao_Novo::DBEdtCodFabricanteExit() {
  entrada::SaidaFabricante(conn_, *adicao_.GetDataSet());
}

}  // namespace kapro
