/*
 * Builds two printed reports for an incoming invoice, a listing of its items and a receipt, plus
 * the dialog that prints or previews the listing. Both reports take the header from the same SQL
 * and are laid out in code as bands whose text labels start empty and are filled just before
 * printing. They differ in who opens the data: the listing opens its own queries in BeforePrint,
 * while the receipt relies on Abre having been called with the invoice number. The dialog takes
 * the invoice from the current row of the list form.
 */
#include "inbound/forms/relatorios_nota_entrada.h"

#include "core/format.h"
#include "framework/reports/U_Preview.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "platform/print/report_output.h"

namespace kapro {

namespace {

using print::Align;
using print::ReportFont;
using print::ReportItem;

const ReportFont kTexto{"DejaVu Sans", 9};
const ReportFont kNegrito{"DejaVu Sans", 9, true};

// The invoice's parties: the supplier, or the client of a return.
const char* const kSqlNota =
    "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, N.DATA_EMISSAO, N.DATA_ENTRADA, "
    "N.TOTAL_PRODUTOS, N.VALOR_IPI, N.FRETE, N.DESCONTOS, N.VALOR_TOTAL, E.RAZAO_SOCIAL "
    "RAZAO_SOCIAL_EMPRESA, E.CGC CGC_EMPRESA, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) RAZAO_SOCIAL, "
    "NVL(F.CGC, C.CGC) CGC FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_FIS.EMPRESA E ON "
    "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE "
    "= N.CODIGO_CLIENTE WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA";

// A null date prints as nothing, so the caption before it stands alone.
std::string Data(const data::Field& f) {
  return f.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
}

// Unlike a date, a null amount prints as zero with two decimals, so the totals line keeps its
// shape.
std::string Valor(const data::Field& f) {
  return FormatFloat("###,###,##0.00", f.IsNull() ? 0 : f.AsFloat());
}

// The field name doubles as the item's name, so an item can be found in its band by the column it
// shows. An empty format leaves the value without a mask.
ReportItem Campo(const char* campo, QRectF r, const char* formato = "",
                 Align alinha = Align::Left) {
  ReportItem i = ReportItem::Field(campo, campo, r, kTexto, alinha);
  i.format = formato;
  return i;
}

}  // namespace

// The constructor only sets up the layout and the parameters and opens no query. linhas_ is built
// over Q_Itens, so the detail band repeats once per item.
RelatorioNotaEntradaUnica::RelatorioNotaEntradaUnica(db::Connection& conn, double nota)
    : Q_Nota(&conn), Q_Itens(&conn), linhas_(Q_Itens) {
  Title = "Nota de Entrada";
  Q_Nota.SQL.SetText(kSqlNota);
  Q_Nota.ParamByName("SEQUENCIAL_NOTA").SetAsFloat(nota);
  // The unit falls back from the item to the material, and the price from VALOR_UNITARIO_ITEM to
  // VALOR_UNITARIO. The LEFT JOIN keeps items whose material is not found; they print with an
  // empty description instead of dropping out.
  Q_Itens.SQL.SetText(
      "SELECT I.CODIGO_MATERIAL, M.DESCRICAO, NVL(I.UNIDADE_ENTRADA, M.UNIDADE) UNIDADE, "
      "I.QUANTIDADE, NVL(I.VALOR_UNITARIO_ITEM, I.VALOR_UNITARIO) VALOR_UNITARIO, I.VALOR_TOTAL "
      "FROM KAPRO_MAT.ITEM_ENTRADA I LEFT JOIN "
      "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE "
      "I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
  Q_Itens.ParamByName("SEQUENCIAL_NOTA").SetAsFloat(nota);
  const double w = BandWidth();
  title.name = "TitleBand";
  title.height = 34;
  // Adds an empty, full-width line to the title band. BeforePrint later looks it up by the name
  // given here, so the two must match.
  auto linha = [this](const char* nome, double y, ReportFont fonte = kTexto) {
    title.items.push_back(ReportItem::Label(nome, "", QRectF(0, y, BandWidth(), 5), fonte));
  };
  title.items.push_back(ReportItem::Label("lblTitulo", "NOTA FISCAL DE ENTRADA", QRectF(0, 0, w, 7),
                                          {"DejaVu Sans", 12, true}, Align::Center));
  linha("lblEmpresa", 9, kNegrito);
  linha("lblNota", 15);
  linha("lblParte", 20);
  linha("lblDatas", 25);
  columnHeader.name = "ColumnHeaderBand";
  columnHeader.height = 6;
  // Each column starts one unit after the former one ends: 0+20 leads to 21, 21+80 to 102, 102+10
  // to 113, 113+25 to 139 and 139+25 to 165. The last takes what is left, w - 165. The detail band
  // repeats these rectangles, so a width changed here must change there too.
  const std::pair<const char*, QRectF> colunas[] = {
      {"Material", QRectF(0, 0, 20, 5)},   {"Descrição", QRectF(21, 0, 80, 5)},
      {"Un.", QRectF(102, 0, 10, 5)},      {"Quantidade", QRectF(113, 0, 25, 5)},
      {"Unitário", QRectF(139, 0, 25, 5)}, {"Total", QRectF(165, 0, w - 165, 5)}};
  int n = 0;
  for (const auto& [legenda, r] : colunas)
    columnHeader.items.push_back(
        ReportItem::Label("lblColuna" + std::to_string(++n), legenda, r, kNegrito));
  detail.name = "DetailBand";
  detail.height = 5;
  detail.items = {Campo("CODIGO_MATERIAL", QRectF(0, 0, 20, 5)),
                  Campo("DESCRICAO", QRectF(21, 0, 80, 5)),
                  Campo("UNIDADE", QRectF(102, 0, 10, 5)),
                  Campo("QUANTIDADE", QRectF(113, 0, 25, 5), "###,##0.0000", Align::Right),
                  Campo("VALOR_UNITARIO", QRectF(139, 0, 25, 5), "###,##0.00####", Align::Right),
                  Campo("VALOR_TOTAL", QRectF(165, 0, w - 165, 5), "###,###,##0.00", Align::Right)};
  summary.name = "SummaryBand";
  summary.height = 7;
  summary.items.push_back(
      ReportItem::Label("lblTotais", "", QRectF(0, 1, w, 5), kNegrito, Align::Right));
  // Closing before opening makes each run read the invoice again, so a second print shows later
  // changes. The lambda captures this, and SetRows gets the address of a member, so the report
  // object must stay in place: a copy's handler would still fill the original.
  BeforePrint = [this](print::BandReport&) {
    Q_Nota.Close();
    Q_Nota.Open();
    Q_Itens.Close();
    Q_Itens.Open();
    // With no invoice found the labels are left as they are and no field is read from an empty
    // result.
    if (Q_Nota.IsEmpty()) return;
    auto f = [this](const char* c) -> const data::Field& { return Q_Nota.FieldByName(c); };
    title.Item("lblEmpresa").text =
        f("RAZAO_SOCIAL_EMPRESA").AsString() + "  CNPJ " + f("CGC_EMPRESA").AsString();
    title.Item("lblNota").text = "Nota " + f("NOTA_ENTRADA").AsString() + "  Série " +
                                 f("SERIE").AsString() + "  Senha " +
                                 FormatFloat("0", f("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
    title.Item("lblParte").text =
        f("RAZAO_SOCIAL").AsString() + "  CNPJ/CPF " + f("CGC").AsString();
    title.Item("lblDatas").text =
        "Emissão " + Data(f("DATA_EMISSAO")) + "  Entrada " + Data(f("DATA_ENTRADA"));
    summary.Item("lblTotais").text = "Produtos " + Valor(f("TOTAL_PRODUTOS")) + "  IPI " +
                                     Valor(f("VALOR_IPI")) + "  Frete " + Valor(f("FRETE")) +
                                     "  Descontos " + Valor(f("DESCONTOS")) + "  Total " +
                                     Valor(f("VALOR_TOTAL"));
  };
  SetRows(&linhas_);
}

TF_Rel_Nota_Entrada_Unica::TF_Rel_Nota_Entrada_Unica(db::Connection& conn,
                                                     TF_Nota_Entrada_Novo& lista)
    : TF_Print_Form(&lista), conn_(conn), lista_(lista) {
  setObjectName("F_Rel_Nota_Entrada_Unica");
  SetCaption("Impressão da Nota de Entrada");
  resize(360, 120);
  // Both buttons share one handler, which tells them apart by the pointer passed in.
  B_Visualiza->OnClick = [this] { RunAction([this] { B_ImprimeClick(B_Visualiza); }); };
  B_Imprime->OnClick = [this] { RunAction([this] { B_ImprimeClick(B_Imprime); }); };
}

void TF_Rel_Nota_Entrada_Unica::FormShow() {
  TF_Print_Form::FormShow();
  // Checked at each showing, because the list may have been closed or emptied since. Active()
  // comes first so IsEmpty() is asked only of an open query.
  const bool nota = lista_.Q_Nota_Entrada.Active() && !lista_.Q_Nota_Entrada.IsEmpty();
  B_Visualiza->setEnabled(nota);
  B_Imprime->setEnabled(nota);
}

void TF_Rel_Nota_Entrada_Unica::B_ImprimeClick(ui::SpeedButton* sender) {
  data::Query& q = lista_.Q_Nota_Entrada;
  // The test is repeated here, as the list can change while the dialog is open.
  if (!q.Active() || q.IsEmpty()) return;
  // The report lives on the stack, so printing or preview must be finished with it before this
  // handler returns.
  RelatorioNotaEntradaUnica relatorio(conn_, q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
  if (sender == B_Imprime) {
    print::PrintReport(relatorio);
    return;
  }
  TF_Preview preview(this);
  preview.Execute(relatorio);
}

// Lays out the whole receipt in one detail band, 100 high, repeated for each row of Q_Recibo. The
// parameters are not set here; Abre does that.
TF_Relatorio_Recibo_Nota::TF_Relatorio_Recibo_Nota(db::Connection& conn)
    : Q_Recibo(&conn),
      Q_Ordem_Compra(&conn),
      Q_Executor(&conn),
      Q_Autorizante(&conn),
      linhas_(Q_Recibo) {
  Title = "Recibo";
  Q_Recibo.SQL.SetText(kSqlNota);
  Q_Ordem_Compra.SQL.SetText(
      "SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA ORDER BY ID_ORDEM_COMPRA_ENTREGUE");
  // The two names come by different routes: this one through the invoice's employee code, the
  // authoriser's below through the user name recorded on the invoice. Both are inner joins, so an
  // unmatched person gives no row and a blank name.
  Q_Executor.SQL.SetText(
      "SELECT F.NOME FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_RH.FUNCIONARIO F ON "
      "F.CODIGO_FUNCIONARIO = N.CODIGO_FUNCIONARIO WHERE N.SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA");
  Q_Autorizante.SQL.SetText(
      "SELECT F.NOME FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_RH.FUNCIONARIO F ON F.USERNAME = "
      "N.USUARIO WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA");
  const double w = BandWidth();
  detail.name = "DetailBand1";
  detail.height = 100;
  auto& itens = detail.items;
  itens.push_back(ReportItem::Label("QRLabel1", "R E C I B O", QRectF(0, 2, w, 8),
                                    {"DejaVu Sans", 14, true}, Align::Center));
  itens.push_back(Campo("RAZAO_SOCIAL_EMPRESA", QRectF(0, 14, w, 5)));
  ReportItem texto = ReportItem::Label("QRLabel2", "", QRectF(0, 22, w, 15), kTexto);
  texto.wordWrap = true;
  itens.push_back(texto);
  // The captions below are paired with these names by position, so both lists must keep the same
  // order. QRLabel9 gives a bold "lblQRLabel9" reading "Executor:" at height 44, 40 wide, and an
  // empty value label starting at 41. AntesDoRecibo sets no text for QRLabel22, which leaves a
  // blank beside "Conferido por:".
  const std::pair<const char*, double> rotulos[] = {
      {"QRLabel9", 44}, {"QRLabel20", 54}, {"QRLabel21", 64}, {"QRLabel22", 74}};
  const char* const legendas[] = {
      "Executor:", "Autorizante:", "Ordens de Compra:", "Conferido por:"};
  int i = 0;
  for (const auto& [nome, y] : rotulos) {
    itens.push_back(
        ReportItem::Label(std::string("lbl") + nome, legendas[i++], QRectF(0, y, 40, 5), kNegrito));
    itens.push_back(ReportItem::Label(nome, "", QRectF(41, y, w - 41, 5), kTexto));
  }
  itens.push_back(ReportItem::Line("QRShape1", QRectF(60, 92, 110, 0)));
  itens.push_back(
      ReportItem::Label("QRLabel3", "Assinatura", QRectF(60, 93, 110, 5), kTexto, Align::Center));
  detail.BeforePrint = [this](print::Band& band) { AntesDoRecibo(band); };
  SetRows(&linhas_);
}

// Has to run before printing, since nothing else in this class opens the queries. All four use the
// same parameter name, so one loop serves them; each is closed first so that it runs again with
// the new number.
void TF_Relatorio_Recibo_Nota::Abre(double nota) {
  for (data::Query* q : {&Q_Recibo, &Q_Ordem_Compra, &Q_Executor, &Q_Autorizante}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA").SetAsFloat(nota);
    q->Open();
  }
}

void TF_Relatorio_Recibo_Nota::AntesDoRecibo(print::Band& band) {
  data::Query& r = Q_Recibo;
  band.Item("QRLabel2").text =
      "Recebemos de " + r.FieldByName("RAZAO_SOCIAL").AsString() + ", CNPJ/CPF " +
      r.FieldByName("CGC").AsString() + ", as mercadorias da Nota Fiscal " +
      r.FieldByName("NOTA_ENTRADA").AsString() + " série " + r.FieldByName("SERIE").AsString() +
      ", emitida em " + Data(r.FieldByName("DATA_EMISSAO")) + ", no valor de R$ " +
      Valor(r.FieldByName("VALOR_TOTAL")) + ".";
  // Returns an empty text when the query has no row, before a field is touched. Only the first row
  // counts.
  auto nome = [](data::Query& q) { return q.IsEmpty() ? std::string() : q.Fields(0).AsString(); };
  band.Item("QRLabel9").text = nome(Q_Executor);
  band.Item("QRLabel20").text = nome(Q_Autorizante);
  std::string ordens;
  // First() rewinds the query, so the list is complete again when the same report is previewed and
  // then printed. The comma goes before each order but the first: numbers 15 and 16 of year 2020
  // give "2020/15, 2020/16", and no orders give an empty text.
  for (Q_Ordem_Compra.First(); !Q_Ordem_Compra.Eof(); Q_Ordem_Compra.Next())
    ordens += (ordens.empty() ? "" : ", ") +
              FormatFloat("0", Q_Ordem_Compra.FieldByName("ANO_ORDEM_COMPRA").AsFloat()) + "/" +
              FormatFloat("0", Q_Ordem_Compra.FieldByName("NUMERO_ORDEM_COMPRA").AsFloat());
  band.Item("QRLabel21").text = ordens;
}

}  // namespace kapro
