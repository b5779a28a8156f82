/*
 * Sets up two small forms that edit an item's export references in data sets belonging to the item
 * form. MontaReferencia builds the same layout for both and connects the search button, F3 and the
 * exit of the key field to handlers supplied by each constructor. A search writes the chosen key
 * into the data set and then calls DBEditnotaExit directly, so a picked key passes the same check
 * as a typed one. That check either copies the invoice's details into the current record or warns
 * and aborts. No record is posted here.
 */
#include "standalone/U_Nota_Avulsa_Exportacao.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "standalone/U_Nota_Avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"

namespace kapro::avulsa {
namespace {

// A null or empty value counts as 0, so blank keys and codes can be compared and passed to the
// searches as plain numbers.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

ui::DBEdit* Campo(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
}

ui::DBText* Mostra(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBText(nome, pai), ds, coluna);
}

// The controls both reference forms share: R.E., the invoice key with its search button (also
// on F3) and the exported quantity, then what the reference shows of its invoice.
struct Legendas {
  // Both constructors fill these by position, and all are plain strings: a swapped pair still
  // compiles but binds the wrong column or shows the wrong caption.
  const char *campoChave, *chave, *nota, *campoNota, *data, *campoData, *pessoa, *campoPessoa;
};

// The control parameters are references to the form's own pointer members, which get their values
// here. The handlers copy pesquisa and saida, because these parameters may end with the call, but
// hold f by reference, so the form must outlive its controls.
void MontaReferencia(TF_DetailGrid5& f, data::DataSource* ds, const Legendas& l, ui::DBEdit*& re,
                     ui::DBEdit*& nota, ui::DBEdit*& qtd, ui::SpeedButton*& btn,
                     const std::function<void()>& pesquisa, const std::function<void()>& saida) {
  f.SetCaption("Detalhes Serviços Exportação");
  QWidget* c = f.Client();
  re = Campo(ds, "DBEditRE", "NUMERO_RE", c);
  nota = Campo(ds, "DBEditnota", l.campoChave, c);
  btn = new ui::SpeedButton("btnNE", "", c);
  ui::SetGlyph(btn, ui::Glyph::Search);
  qtd = Campo(ds, "DBEditqtd", "QUANTIDADE_EXPORTADA", c);
  ui::Lay(c,
          ui::Column(
              {ui::Fields(
                   {{"lblRE", "Número R.E.", {ui::Chars(re, 20)}},
                    {"lblChave", l.chave, {ui::Chars(nota, 12), btn}},
                    {"lblNota", l.nota, {ui::Chars(Mostra(ds, "txtNota", l.campoNota, c), 12)}},
                    {"lblSerie", "Série", {ui::Chars(Mostra(ds, "txtSerie", "SERIE", c), 6)}},
                    {"lblData", l.data, {ui::Chars(Mostra(ds, "txtData", l.campoData, c), 12)}},
                    {"lblPessoa", l.pessoa, {ui::Grow(Mostra(ds, "txtPessoa", l.campoPessoa, c))}},
                    {"lblQtd", "Quantidade Exportada", {ui::Chars(qtd, 14)}}}),
               ui::Stretch()}));
  btn->OnClick = [&f, pesquisa] { f.RunAction(pesquisa); };
  nota->OnKeyDown = [&f, pesquisa](int& key, int) {
    if (key == Qt::Key_F3) {
      // The key is handed back to the caller as 0, so F3 is used up by the search.
      key = 0;
      f.RunAction(pesquisa);
    }
  };
  nota->OnExit = [&f, saida] { f.RunAction(saida); };
  f.resize(560, 300);
}

// The search both forms open: list style, the key in the first column, the second preselected.
Variant Pesquisa(db::Connection& conn, QWidget* dono, ui::DBEdit* nota, const std::string& sql) {
  if (nota->isVisible() && nota->isEnabled()) nota->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn, dono);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  a.Style = pgSingle;
  return pesquisa.Open(a);
}

// Control never returns from here. The exit handlers depend on that: they dereference the optional
// result right after this call, with no else branch.
[[noreturn]] void NotaEsgotada() {
  ui::MessageDlg(kNotaExportacaoEsgotada, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

}  // namespace

TF_Nota_Avulsa_Detalhe_item_exportacao::TF_Nota_Avulsa_Detalhe_item_exportacao(
    db::Connection& conn, TF_Nota_Avulsa_Detalhe_Item& item)
    : TF_DetailGrid5(&item), conn_(conn), item_(item) {
  setObjectName("F_Nota_Avulsa_Detalhe_item_exportacao");
  MontaReferencia(
      *this, &item.DS_ItemExportacao,
      {"SEQUENCIAL_NOTA_ENTRADA", "Chave Nota de Entrada", "Nota de Entrada", "NOTA_ENTRADA",
       "Data de Entrada", "DATA_ENTRADA", "Fornecedor", "FORNECEDOR"},
      DBEditRE, DBEditnota, DBEditqtd, btnNE, [this] { btnNEClick(); },
      [this] { DBEditnotaExit(); });
}

void TF_Nota_Avulsa_Detalhe_item_exportacao::btnNEClick() {
  // The search is narrowed by the sequence and product of the item table's current record; a blank
  // one goes in as 0.
  data::DataSet& itens = *item_.MainTable;
  const Variant escolhida = Pesquisa(
      conn_, this, DBEditnota,
      SqlNotasEntradaExportacao(Numero(itens.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value()),
                                Numero(itens.FieldByName("CODIGO_PRODUTO").Value())));
  // A search closed without a choice leaves the key and its details as they were.
  if (escolhida.IsNullOrEmpty()) return;
  item_.Q_ItemExportacao.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(escolhida);
  DBEditnotaExit();
}

void TF_Nota_Avulsa_Detalhe_item_exportacao::DBEditnotaExit() {
  // The typed text has to reach the field first, since the check reads the data set and not the
  // control.
  DBEditnota->UpdateRecord();
  data::DataSet& q = item_.Q_ItemExportacao;
  const Variant chave = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
  if (chave.IsNullOrEmpty()) return;
  // This runs on each exit with a key filled in, whether or not the key changed.
  const auto nota = ConfereNotaEntradaExportacao(conn_, chave);
  if (!nota) NotaEsgotada();
  q.FieldByName("NOTA_ENTRADA").SetValue(nota->NOTA_ENTRADA);
  q.FieldByName("DATA_ENTRADA").SetValue(nota->DATA_ENTRADA);
  q.FieldByName("SERIE").SetValue(nota->SERIE);
  q.FieldByName("FORNECEDOR").SetAsString(nota->FORNECEDOR);
}

TF_NotaAvulsaDetalheItemExportacaoRemessa::TF_NotaAvulsaDetalheItemExportacaoRemessa(
    db::Connection& conn, TF_Nota_Avulsa_Detalhe_Item& item)
    : TF_DetailGrid5(&item), conn_(conn), item_(item) {
  setObjectName("F_NotaAvulsaDetalheItemExportacaoRemessa");
  MontaReferencia(
      *this, &item.ds_ItemExportacaoSaida,
      {"SEQUENCIAL_NOTA_SAIDA", "Chave Nota de Saída", "Nota de Saída", "NOTA_SAIDA",
       "Data Emissão", "DATA_EMISSAO", "Cliente", "CLIENTE"},
      DBEditRE, DBEditnota, DBEditqtd, btnNE, [this] { btnNEClick(); },
      [this] { DBEditnotaExit(); });
}

void TF_NotaAvulsaDetalheItemExportacaoRemessa::FormShow() {
  // The base form's show code runs first; the key is then taken from the record current at that
  // moment, again at each show.
  TF_DetailGrid5::FormShow();
  vOldSequencialNotaSaida =
      Numero(item_.Q_ItemExportacaoSaida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
}

void TF_NotaAvulsaDetalheItemExportacaoRemessa::btnNEClick() {
  const Variant material = item_.Q_ItemExportacaoSaida.FieldByName("CODIGO_MATERIAL").Value();
  const Variant escolhida =
      Pesquisa(conn_, this, DBEditnota,
               SqlNotasRemessaExportacao(conn_, FormatFloat("0", Numero(material))));
  if (escolhida.IsNullOrEmpty()) return;
  item_.Q_ItemExportacaoSaida.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetValue(escolhida);
  DBEditnotaExit();
}

void TF_NotaAvulsaDetalheItemExportacaoRemessa::DBEditnotaExit() {
  DBEditnota->UpdateRecord();
  data::DataSet& q = item_.Q_ItemExportacaoSaida;
  const Variant chave = q.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  if (chave.IsNullOrEmpty()) {
    for (const char* c : {"NOTA_SAIDA", "DATA_EMISSAO", "SERIE", "CLIENTE"})
      q.FieldByName(c).Clear();
    return;
  }
  // With 500 remembered at show, a key of 500 returns here and 501 goes on to the check. A new
  // reference remembers 0, so its first real key is checked.
  if (Numero(chave) == vOldSequencialNotaSaida) return;
  const auto nota =
      ConfereNotaRemessaExportacao(conn_, chave, q.FieldByName("CODIGO_MATERIAL").Value());
  if (!nota) NotaEsgotada();
  q.FieldByName("NOTA_SAIDA").SetValue(nota->NOTA_SAIDA);
  q.FieldByName("DATA_EMISSAO").SetValue(nota->DATA_EMISSAO);
  q.FieldByName("SERIE").SetValue(nota->SERIE);
  q.FieldByName("CLIENTE").SetValue(nota->CLIENTE);
  // The lot quantity comes from the same check result as the invoice details, so no second query
  // is needed.
  q.FieldByName("QUANTIDADE_LOTE").SetAsFloat(nota->QUANTIDADE_LOTE);
}

}  // namespace kapro::avulsa
