/*
 * Edits one row that ties a freight invoice to another invoice, named by supplier and number. The
 * user may type both or pick them in search dialogs; the supplier comes first, because the invoice
 * searches filter by it and by the company of the header row. The row is finally linked by
 * SEQUENCIAL_NOTA_RATEADA, which ObtemSequencialNota works out from supplier and number just
 * before the base class handles the save or new button.
 */
#include "inbound/forms/U_Nota_Entrada_Frete_Novo.h"

#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Nota_Entrada_Frete_Novo::TF_Nota_Entrada_Frete_Novo(db::Connection& conn,
                                                       data::DataSource& fretes,
                                                       data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), fretes_(fretes), nota_(nota) {
  setObjectName("F_Nota_Entrada_Frete_Novo");
  SetCaption("Rateio de Frete");
  resize(560, 150);
  auto edit = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, Client());
    e->SetDataSource(&fretes);
    e->SetDataField(campo);
    return e;
  };
  DBEdit1 = edit("DBEdit1", "CODIGO_FORNECEDOR");
  DBEdit2 = edit("DBEdit2", "NOTA_ENTRADA");
  DBText1 = new ui::DBText("DBText1", Client());
  DBText1->SetDataSource(&fretes);
  DBText1->SetDataField("RAZAO_SOCIAL");
  QFont negrito = DBText1->font();
  negrito.setBold(true);
  DBText1->setFont(negrito);
  DBText1->setStyleSheet("color: navy");
  b_fornecedor = new ui::SpeedButton("b_fornecedor", "...", Client());
  b_Nota = new ui::SpeedButton("b_Nota", "...", Client());
  FirstTabField = DBEdit1;
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({{"lblFornecedor",
                            "Fornecedor",
                            {ui::Chars(DBEdit1, 8), b_fornecedor, ui::Grow(DBText1)}},
                           {"lblNotaEntrada", "Nota Entrada", {ui::Chars(DBEdit2, 12), b_Nota}}}),
               ui::Stretch()}));
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  // F3 does the same as the search button. Setting key to 0 follows the VCL convention for a key
  // that has been dealt with.
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    key = 0;
    b_fornecedor->Click();
  };
  b_fornecedor->OnClick = [this] { RunAction([this] { b_fornecedorClick(); }); };
  b_Nota->OnClick = [this] { RunAction([this] { b_NotaClick(); }); };
}

data::DataSet& TF_Nota_Entrada_Frete_Novo::Link() {
  return *fretes_.GetDataSet();
}

void TF_Nota_Entrada_Frete_Novo::FormShow() {
  DBEdit1->setFocus();
  // Stays disabled until a supplier is known. The focus starts in DBEdit1, so leaving that field
  // runs DBEdit1Exit, which enables the button.
  b_Nota->setEnabled(false);
  TF_DetailGrid2::FormShow();
}

void TF_Nota_Entrada_Frete_Novo::b_fornecedorClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaFornecedoresFrete;
  a.ResultField = 2;
  const Variant v = pesquisa.Open(a);
  // A search closed without a choice leaves the row as it was.
  if (v.IsNullOrEmpty()) return;
  Link().FieldByName("CODIGO_FORNECEDOR").SetValue(v);
  // The code was written by the program, with the focus still in the field, so the exit handler is
  // called directly to refresh the name and the invoice button.
  DBEdit1Exit();
}

void TF_Nota_Entrada_Frete_Novo::DBEdit1Exit() {
  Link()
      .FieldByName("RAZAO_SOCIAL")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR",
                                "", Link().FieldByName("CODIGO_FORNECEDOR").Value()));
  // Depends on the text in the field, not on whether the lookup found a supplier.
  b_Nota->setEnabled(!DBEdit1->Text().empty());
}

Variant TF_Nota_Entrada_Frete_Novo::PesquisaNotas(const char* sql, int coluna,
                                                  const std::string& numero) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  // The text goes in first because the parameters set below come from it.
  pesquisa.Query.SQL.SetText(sql);
  // Only the search by number has this parameter; b_NotaClick passes an empty string and its query
  // must not be asked for NUMERO.
  if (!numero.empty()) pesquisa.Query.ParamByName("NUMERO").SetAsString(numero);
  pesquisa.Query.ParamByName("FORNECEDOR")
      .SetValue(Link().FieldByName("CODIGO_FORNECEDOR").Value());
  pesquisa.Query.ParamByName("EMPRESA").SetValue(nota_.FieldByName("CODIGO_EMPRESA").Value());
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = coluna;
  a.DefaultField = 2;
  return pesquisa.Open(a);
}

void TF_Nota_Entrada_Frete_Novo::b_NotaClick() {
  DBEdit2->setFocus();
  const Variant v = PesquisaNotas(entrada::kSqlPesquisaNotasFrete, 1, "");
  // Stores just the visible number. The link itself is resolved when the row is saved, as for a
  // typed number.
  if (!v.IsNullOrEmpty()) Link().FieldByName("NOTA_ENTRADA").SetAsString(v.AsString());
}

// Turns supplier, company and number into the key of the linked invoice. No match leaves the row
// untouched, one match is taken silently, and several let the user choose, since a number alone
// need not be unique for a supplier.
void TF_Nota_Entrada_Frete_Novo::ObtemSequencialNota() {
  data::DataSet& q = Link();
  const std::string texto = DBEdit2->Text();
  // The number as a whole number: a text that is none raises the conversion error.
  const std::string numero = std::to_string(StrToInt(texto));
  const std::vector<double> notas =
      entrada::NotasDoFornecedor(conn_, numero, q.FieldByName("CODIGO_FORNECEDOR").Value(),
                                 nota_.FieldByName("CODIGO_EMPRESA").Value());
  if (notas.empty()) return;
  if (notas.size() == 1) {
    q.FieldByName("SEQUENCIAL_NOTA_RATEADA").SetAsFloat(notas[0]);
    return;
  }
  ui::MessageBox("Existe  mais de uma Nota de Entrada com o Número " + texto +
                     " cadastrada para este Fornecedor\rPor favor clique em OK e selecione a "
                     "Nota desejada",
                 "Atenção", ui::MsgIcon::Warning);
  const Variant v = PesquisaNotas(entrada::kSqlPesquisaNotasDoNumero, 6, numero);
  // Cancelling the choice keeps whatever key the row already had, and the caller carries on with
  // its base handler.
  if (!v.IsNullOrEmpty()) q.FieldByName("SEQUENCIAL_NOTA_RATEADA").SetValue(v);
}

void TF_Nota_Entrada_Frete_Novo::B_GravaClick() {
  // Must precede the base handler so that the key is on the row when it is saved. A conversion
  // error raised here also keeps the base handler from running.
  ObtemSequencialNota();
  TF_DetailGrid2::B_GravaClick();
}

void TF_Nota_Entrada_Frete_Novo::B_NovoClick() {
  // The lookup concerns the row being left, so it has to happen before the base handler, after
  // which the dataset may stand on another row.
  ObtemSequencialNota();
  TF_DetailGrid2::B_NovoClick();
}

}  // namespace kapro
