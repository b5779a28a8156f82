/*
 * Supplies the payment modality pages with each bank's choices and with small builders for laying
 * out and binding the controls that show them. Payment forms pair code and name in one entry,
 * while service types sit in two parallel vectors, texts and stored values, joined only by
 * position. Grupo feeds such a pair to a radio group, and ValorDoGrupo later turns the selected
 * position back into the stored value. Grade builds a page as a two-column grid, caption on the
 * left and controls on the right, and counts its own rows. Acrescenta extends a finished grid by
 * inspecting the layout itself, so it does not advance a Grade's row counter.
 */
#include "payables/construcao_modalidade.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"

namespace kapro::modalidade {

// The payment-form lists of the banks' pages.
const std::vector<Forma> kFormasBB = {{"01", "Crédito em Conta Corrente"},
                                      {"02", "Crédito Administrativo"},
                                      {"03", "DOC/TED - Documento de Crédito"},
                                      {"04", "Cartão Salário"},
                                      {"05", "Crédito em Conta Poupança"},
                                      {"10", "OP à disposição"},
                                      {"30", "Liquidação de Títulos do próprio Banco"},
                                      {"31", "Pagamento de Títulos de outros Bancos"},
                                      {"11", "Pagamento de Contas e Tributos com Código de Barras"},
                                      {"16", "Tributo - DARF Normal"},
                                      {"17", "Tributo - GPS (Guia da Previdência Social)"},
                                      {"18", "Tributo - DARF Simples"},
                                      {"21", "Tributo - DARJ"},
                                      {"22", "Tributo - GARE-SP ICMS"},
                                      {"23", "Tributo - GARE-SP DR"},
                                      {"24", "Tributo - GARE-SP ITCMD"}};
// A Forma holds two pointers to string literals, so a code has to be compared by content, for
// instance through std::string; == on two `first` members would compare addresses.
const std::vector<Forma> kFormasSantander = {
    {"01", "Crédito em Conta Corrente"},
    {"03", "Transferências para outros bancos (DOC, TED CIP e TED STR)"},
    {"05", "Crédito em Conta Poupança"},
    {"10", "Ordem de Pagamento/Recibo"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras"},
    {"16", "Tributo - DARF Normal"},
    {"17", "Tributo - GPS (Guia da Previdência Social)"},
    {"18", "Tributo - DARF Simples"},
    {"20", "Caixa \"Autenticação\""},
    {"22", "Tributo - GARE SP ICMS"},
    {"23", "Tributo - GARE SP DR"},
    {"24", "Tributo - GARE SP ITCMD"},
    {"25", "Tributo - IPVA SP, RS e MG"},
    {"26", "Tributo - LICENCIAMENTO SP, RS e MG"},
    {"27", "Tributo - DPVAT SP, RS e MG"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Liquidação de Títulos outros Bancos"},
    {"35", "Ordem de Crédito por Teleprocessamento - OCT"}};
// Codes have meaning only within one bank's list: "05" is a real-time current account credit here,
// but a savings account credit for Banco do Brasil, Santander and Itaú.
const std::vector<Forma> kFormasBradesco = {{"01", "Crédito Conta Corrente"},
                                            {"02", "Cheque OP - Ordem Pagamento"},
                                            {"03", "DOC - Documento Ordem de Crédito"},
                                            {"05", "Crédito Conta Corrente Real Time"},
                                            {"07", "TED CIP"},
                                            {"08", "TED STR"},
                                            {"31", "Título de Terceiro (Boleto Bancário)"},
                                            {"30", "Rastreamento de Titulo (DDA)"}};
// Sorted by name; most names end in a tab, stored with the code's name as they stand.
const std::vector<Forma> kFormasCnab240 = {
    {"99", "Cadastro de favorecidos \t"},
    {"04", "Cartão Salário\t"},
    {"02", "Cheque Pagamento / Administrativo\t"},
    {"01", "Crédito em Conta Corrente\t"},
    {"05", "Crédito em Conta Poupança\t"},
    {"50", "Débito em Conta Corrente\t"},
    {"71", "Depósito Judicial em Conta Corrente\t"},
    {"72", "Depósito Judicial em Poupança\t"},
    {"03", "DOC/TED\t"},
    {"40", "Extrato de Conta Corrente\t"},
    {"73", "Extrato de Conta Investimento\t"},
    {"70", "Extrato para Gestão de Caixa\t"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"10", "OP à Disposição\t"},
    {"20", "Pagamento com Autenticação\t"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras\t"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"47", "Pix QR-CODE"},
    {"45", "Pix Transferência"},
    {"43", "TED - Mesma Titularidade \t"},
    {"41", "TED - Outra Titularidade \t"},
    {"44", "TED para Transferência de Conta Investimento\t"},
    {"16", "Tributo - DARF Normal\t"},
    {"18", "Tributo - DARF Simples\t"},
    {"21", "Tributo - DARJ\t"},
    {"27", "Tributo - DPVAT\t"},
    {"23", "Tributo - GARE-SP DR\t"},
    {"22", "Tributo - GARE-SP ICMS\t"},
    {"24", "Tributo - GARE-SP ITCMD\t"},
    {"17", "Tributo - GPS (Guia da Previdência Social)\t"},
    {"19", "Tributo - IPTU - Prefeituras\t"},
    {"25", "Tributo - IPVA\t"},
    {"26", "Tributo - Licenciamento\t"}};
// The order is not numeric, since "60" stands before "45" and "47", so a lookup by code has to
// scan the list rather than search it as sorted. Payroll card is "60" here and "04" in the CNAB
// 240 list.
const std::vector<Forma> kFormasItau = {{"01", "CRÉDITO EM CONTA CORRENTE NO ITAÚ"},
                                        {"02", "CHEQUE PAGAMENTO/ADMINISTRATIVO"},
                                        {"03", "DOC \"C\""},
                                        {"05", "CRÉDITO EM CONTA POUPANÇA NO ITAÚ"},
                                        {"06", "CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE"},
                                        {"07", "DOC \"D\""},
                                        {"10", "ORDEM DE PAGAMENTO À DISPOSIÇÃO"},
                                        {"13", "PAGAMENTO DE CONCESSIONÁRIAS"},
                                        {"16", "DARF NORMAL"},
                                        {"17", "GPS - GUIA DA PREVIDÊNCIA SOCIAL"},
                                        {"18", "DARF SIMPLES"},
                                        {"19", "IPTU"},
                                        {"22", "GARE - SP ICMS"},
                                        {"25", "IPVA"},
                                        {"27", "DPVAT"},
                                        {"28", "GR-PR - COM CÓDIGO DE BARRAS"},
                                        {"30", "PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ"},
                                        {"31", "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS"},
                                        {"41", "TED - OUTRO TITULAR"},
                                        {"43", "TED - MESMO TITULAR"},
                                        {"60", "CARTÃO SALÁRIO"},
                                        {"45", "PIX TRANSFERÊNCIA"},
                                        {"47", "PIX QR-CODE"}};
// "03" covers DOC and TED together, yet "41" and "43" also offer TED split by account holder, so a
// TED may be stored under any of the three codes.
const std::vector<Forma> kFormasReal = {
    {"01", "Crédito em Conta Corrente"},
    {"02", "Cheque Pagamento / Administrativo"},
    {"03", "DOC / TED"},
    {"10", "Recibo (OP à Disposição)"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras"},
    {"16", "Tributo - DARF Normal"},
    {"17", "Tributo - GPS (Guia da Previdência Social)"},
    {"18", "Tributo - DARF Simples"},
    {"20", "Pagamento com Autenticação"},
    {"22", "Tributo - GARE SP ICMS"},
    {"23", "Tributo - GARE SP DR"},
    {"24", "Tributo - GARE SP ITCMD"},
    {"25", "Tributo - IPVA SP"},
    {"26", "Tributo - Licenciamento SP"},
    {"27", "Tributo - DPVAT SP"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"41", "TED - Outra Titularidade"},
    {"43", "TED - Mesma Titularidade"}};
// Taxes take "05" to "07" here, where the other lists that name DARF and GPS use "16" to "18".
// Code "01" means a credit at other banks and "02" one at Unibanco itself.
const std::vector<Forma> kFormasUnibanco = {
    {"01", "Crédito em Conta Corrente de Outros Bancos (DOC / TED)"},
    {"02", "Crédito em Conta Corrente do Unibanco"},
    {"03", "OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial"},
    {"04", "Ordem Pagamento/Cheque Administrativo"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"05", "Tributo - DARF Simples"},
    {"06", "Tributo - DARF Normal"},
    {"07", "Tributo - GPS (Guia da Previdência Social)"}};
// These codes have three characters, unlike the two of every other list, so code that stores or
// compares a payment form must not assume a fixed length of two.
const std::vector<Forma> kFormasCitibank = {
    {"071", "DOC COMPE"},
    {"072", "Transf. de fundos de uma conta Citibank para outra conta Citibank"},
    {"073", "Cheque administrativo"},
    {"081", "Pagamento de título bancário (Ficha de Compensação)"},
    {"083", "TED (novo)"}};
// One code, "34", stands for federal taxes as a whole, and "07" is a salary cheque, where
// Bradesco's "07" is a TED.
const std::vector<Forma> kFormasHSBC = {
    {"01", "Crédito Conta Corrente"},
    {"02", "Crédito Administrativo"},
    {"03", "DOC - Documento de Crédito"},
    {"05", "Crédito em Conta Poupança"},
    {"07", "Emissão de Cheque Salário"},
    {"34", "Arrecadação de Tributos Federais"},
    {"30", "Liquidação de Títulos em Carteira de Cobrança no HSBC"},
    {"31", "Liquidação de Títulos em Carteira em outros Bancos"}};

// The CNAB 240 payment purposes of Bradesco's account and PIX pages and of Sofisa's PIX page.
const std::vector<std::string> kServicosCnab240 = {
    " Crédito em Conta",
    "Pagamento de Aluguel/Condomínio",
    "Pagamento de Duplicata/Títulos",
    "Pagamento de Dividendos",
    "Pagamento de Mensalidade Escolar",
    "Pagamento de Salários",
    "Pagamento a Fornecedores",
    "Operações de Câmbios/Fundos/Bolsa de Valores",
    "Repasse de Arrecadação/Pagamento de Tributos",
    "Transferência Internacional em Real",
    "DOC para Poupança",
    "DOC para Depósito Judicial",
    "Outros",
    "Pagamento de bolsa auxílio",
    "Remuneração à cooperado",
    "Pagamento de honorários",
    "Pagamento de prebenda (Remuneração a padres e sacerdotes)"};
// Entry i is the stored value of text i above, so both vectors must change together. The values
// skip from "13" to "16": position 12, "Outros", stores "13", and position 13, "Pagamento de bolsa
// auxílio", stores "16". Position plus one is therefore no substitute for this table.
const std::vector<std::string> kValoresServicosCnab240 = {"01", "02", "03", "04", "05", "06",
                                                          "07", "08", "09", "10", "11", "12",
                                                          "13", "16", "17", "18", "19"};
// Itaú's payment purposes, of its account and PIX pages.
const std::vector<std::string> kServicosItau = {"Dividendos",
                                                "Debêntures ",
                                                "Fornecedores",
                                                "Tributos",
                                                "Salários",
                                                "Fundos De Investimentos",
                                                "Sinistros De Seguros",
                                                "Despesas Viajante Em Trânsito",
                                                "Representantes Autorizados",
                                                "Benefícios",
                                                "Diversos"};
// Parallel to the texts above: position 2, "Fornecedores", stores "20". Inserting a text without
// its value would shift the meaning of all later choices.
const std::vector<std::string> kValoresServicosItau = {"10", "15", "20", "22", "30", "40",
                                                       "50", "60", "80", "90", "98"};
// Santander's service types, of its account and title pages.
const std::vector<std::string> kServicosSantander = {"Bloqueto Eletrônico",
                                                     "Pagamento Dividendos",
                                                     "Consulta de Tributos a Pagar",
                                                     "Pagamento Fornecedor",
                                                     "Pagamento de Contas, Tributos e Impostos",
                                                     "Alegação do Sacado",
                                                     "Pagamento Sinistros Segurados",
                                                     "Pagamento Despesas Viajante em Trânsito",
                                                     "Pagamento Autorizado",
                                                     "Pagamento Credenciados",
                                                     "Pagamento Representantes/Vendedores ",
                                                     "Pagamento Benefícios",
                                                     "Pagamentos Diversos"};
// Thirteen values for thirteen texts, matched by position: the fourth text, "Pagamento
// Fornecedor", stores "20".
const std::vector<std::string> kValoresServicosSantander = {
    "03", "10", "14", "20", "22", "29", "50", "60", "70", "75", "80", "90", "98"};
// The title pages' service types of Banco do Brasil and Banco Real.
const std::vector<std::string> kServicosTitulo = {"Consulta de Tributos a pagar",
                                                  "Pagamento de Contas, Tributos e Impostos",
                                                  "Pagamento Benefícios", "Pagamentos Diversos"};
// Matched by position as well: "Pagamentos Diversos", the last text, stores "98".
const std::vector<std::string> kValoresServicosTitulo = {"14", "22", "90", "98"};

// The name of the bank `codigo` ("" for none).
std::string NomeBanco(db::Connection& conn, const Variant& codigo) {
  const Variant nome = BuscaValorCampo(conn, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo);
  // A null result and an empty name both come back as "", so the caller cannot tell a missing bank
  // from one without a name.
  return nome.IsNullOrEmpty() ? std::string() : nome.AsString();
}

// The stored value of a choice's item ("" for none).
std::string ValorDoGrupo(const ui::DBRadioGroup* grupo) {
  // The index stays signed until it is known not to be negative; a cast of -1 to size_t would turn
  // "nothing selected" into a huge position.
  const int i = grupo->ItemIndex();
  // The upper bound is that of Values, not of the items shown, so an item without a stored value
  // also gives "". With kValoresServicosTitulo, index 1 gives "22" and index 4 gives "".
  return i >= 0 && static_cast<size_t>(i) < grupo->Values.size()
             ? grupo->Values[static_cast<size_t>(i)]
             : std::string();
}

// Null is answered before AsString is called, and any other value passes through RetiraEspacos, so
// callers can treat a null field and an empty text alike.
std::string Texto(const data::Field& f) {
  return f.IsNull() ? std::string() : RetiraEspacos(f.AsString());
}

// Reads the number from the field's text as Texto returns it. A result of 0 is ambiguous: the
// field may hold zero, or text that does not parse.
double Numero(const data::Field& f) {
  const std::string t = Texto(f);
  double v = 0;
  // The parse result decides, not `v`, so a failed conversion gives 0 whatever it may have left in
  // `v`.
  return TryStrToFloat(t, v) ? v : 0;
}

// A data-bound group stores the clicked item in its own click handler: `depois` runs after it.
void AposClique(ui::RadioGroup* grupo, std::function<void()> depois) {
  // The capture copies the current handler before the assignment replaces it. Call this after the
  // group's own handler is in place, because a later plain assignment to OnClick drops the whole
  // chain. Repeated calls nest, so the callbacks run in the order they were added.
  grupo->OnClick = [antes = grupo->OnClick, depois = std::move(depois)] {
    // A group may have had no handler yet, and calling an empty std::function throws. `depois`
    // gets no such test, so it must be callable.
    if (antes) antes();
    depois();
  };
}

// Shows or hides one tab without removing its page. A null control or page is ignored, so callers
// may pass pages that were not built.
void MostraAba(ui::PageControl* pc, QWidget* aba, bool visivel) {
  if (!pc || !aba) return;
  const int i = pc->indexOf(aba);
  // indexOf gives -1 for a widget that is not a page of this control, and then nothing changes.
  if (i >= 0) pc->setTabVisible(i, visivel);
}

// Creates an edit bound to `campo` of `ds`, with `pai` passed as its parent, and fixes its width.
ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo, int largura) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  ui::SetChars(e, largura);
  // Making the maximum equal to the minimum stops a layout from stretching the edit. It has to
  // follow SetChars, which sizes the edit from `largura`.
  e->setMaximumWidth(e->minimumWidth());
  return e;
}

// A choice group's items laid out in `colunas` columns, row by row.
void EmColunas(ui::RadioGroup* grupo, int colunas) {
  // The buttons must already exist, so this runs after the items are set; items created later
  // would not be placed by this call.
  const QList<QRadioButton*> itens = grupo->findChildren<QRadioButton*>();
  // A widget accepts only one layout, so the old one has to go before the grid is created on the
  // group. Deleting a layout leaves its buttons alive, as they belong to the group.
  delete grupo->layout();
  auto* g = new QGridLayout(grupo);
  // `colunas` must be at least 1, as it is the divisor. With 3 columns, the fifth item (i = 4)
  // lands in row 1, column 1.
  for (int i = 0; i < itens.size(); ++i) g->addWidget(itens[i], i / colunas, i % colunas);
}

// A choice bound to `campo`, its items in `colunas` columns.
ui::DBRadioGroup* Grupo(const std::string& nome, const std::string& legenda, QWidget* pai,
                        data::DataSource* ds, const char* campo,
                        const std::vector<std::string>& itens,
                        const std::vector<std::string>& valores, int colunas) {
  auto* r = new ui::DBRadioGroup(nome, legenda, pai);
  // Items come first because EmColunas rearranges the buttons they produce. `itens` and `valores`
  // must run in the same order and have the same length.
  r->SetItems(itens);
  EmColunas(r, colunas);
  // The stored values are in place before the group is tied to its field, so the binding never
  // meets a group that has items but no values.
  r->Values = valores;
  r->SetDataSource(ds);
  r->SetDataField(campo);
  return r;
}

// Rows of a whole line added at the end of a page's table; a stretching empty last row stays
// last.
void Acrescenta(QWidget* pagina, std::initializer_list<QWidget*> controles) {
  // The page must already have a QGridLayout, as Grade gives its host; the cast yields null for
  // any other layout, and the next line uses the pointer.
  auto* g = qobject_cast<QGridLayout*>(pagina->layout());
  int n = g->rowCount();
  // Recognises the filler row that Grade::Fim leaves: the last row, with a stretch factor and
  // nothing in column 0.
  const bool fim = n > 0 && g->rowStretch(n - 1) > 0 && !g->itemAtPosition(n - 1, 0);
  // The first new control takes over the filler row, so its stretch is cleared; otherwise that
  // control's row would also absorb spare height. With rows 0 to 4 and row 4 as filler, n goes
  // from 5 to 4.
  if (fim) g->setRowStretch(--n, 0);
  for (QWidget* w : controles) {
    w->setParent(pagina);
    // Each control spans both the caption and the control column, like Grade::Inteira.
    g->addWidget(w, n++, 0, 1, 2);
  }
  // `n` is now one past the last control. Continuing the example, two controls fill rows 4 and 5
  // and row 6 becomes the filler, so a further call finds it again. An empty list puts the stretch
  // back where it was.
  if (fim) g->setRowStretch(n, 1);
}

// The grid is handed to `host`, and Grade keeps only a plain pointer that it never deletes. A
// Grade can be a short-lived local, but must not be used after the layout is gone.
Grade::Grade(QWidget* host) : g(new QGridLayout) {
  ui::SetLayout(host, g);
}

// Adds one row, caption in column 0 and all controls side by side in column 1. Call it before Fim,
// which does not advance `linha`: a line added afterwards would land in the stretching row.
void Grade::Linha(const std::string& nome, const std::string& legenda,
                  std::initializer_list<QWidget*> controles) {
  auto* l = ui::Caption(nome, legenda);
  g->addWidget(l, linha, 0);
  auto* r = new QHBoxLayout;
  for (QWidget* c : controles) r->addWidget(c);
  // The trailing stretch takes the spare width, keeping the controls together at the start of the
  // row.
  r->addStretch();
  g->addLayout(r, linha, 1);
  // Advanced only after both cells are placed, since caption and controls share the row number;
  // Inteira continues from the same counter.
  ++linha;
}

}  // namespace kapro::modalidade
