/*
 * Prints promissory notes for a set of receivable titles: the title keys go into a database list,
 * one statement reads a row per note, and the rows stay in memory so that computed texts can be
 * added to them. While the report prints, each note's band loads the settled titles linked to that
 * note and the sub-report walks them. The list must therefore be filled before the rows are read,
 * and the rows read before the preview opens.
 */
#include "receivables/settlement/U_RRelatorioNotaPromissoria.h"

#include <cmath>

#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_Preview.h"
#include "receivables/settlement/liquidacao.h"

namespace kapro {

using print::Align;
using print::ReportFont;
using print::ReportItem;

namespace {

const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                              "Maio",     "Junho",     "Julho",    "Agosto",
                              "Setembro", "Outubro",   "Novembro", "Dezembro"};

// The titles come from list key 0, which ImprimeNotasPromissorias fills first. Both joins are
// inner, so a title without its client or company row gives no note. Oracle treats a null piece of
// a concatenation as empty text, so a missing house number still leaves its separators.
const char* const kSqlRelatorio =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_VENCIMENTO, T.NUMERO_TITULO, T.VALOR, "
    "E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, E.CGC AS CGC_EMPRESA, "
    "E.CIDADE || '/' || E.UF AS CIDADE_UF, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, "
    "C.CGC AS CGC_CLIENTE, 'RG: ' || C.INSCRICAO_ESTADUAL AS RG_CLIENTE, "
    "C.ENDERECO || ' ' || C.NUMERO || ' - ' || C.BAIRRO || ' - ' || C.CIDADE || '/' || C.UF "
    "AS ENDERECO_CLIENTE, E.CIDADE || '/' || E.UF || ', ' || TO_CHAR(T.DATA_EMISSAO, "
    "'DD/MM/YYYY') AS DATA_EMISSAO "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
    "WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT K.NUMERO FROM KAPRO.CLAUSULA_IN K "
    "WHERE K.CHAVE = 0) ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// L ties the note's own title to receipts, and T is the title each receipt settled, not the note.
// A note with no linked receipts yields no rows.
const char* const kSqlTitulos =
    "SELECT T.NUMERO_TITULO, T.VALOR, R.VALOR_LIQUIDO FROM KAPRO_FIN.LINK_RECEBIMENTO_NOTA L "
    "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R ON R.ID_RECEBIMENTO_TITULO = "
    "L.ID_RECEBIMENTO_TITULO INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON "
    "T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
    "WHERE L.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER ORDER BY T.NUMERO_TITULO";

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Every row of a statement into memory, its columns by name.
void Le(db::Connection& conn, const char* sql, const std::vector<Variant>& params,
        LinhasMemoria& destino) {
  // Old rows go first, since the same object is refilled for one note after another.
  destino.Linhas.clear();
  auto q = conn.Prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
  q->Execute();
  while (q->Next()) {
    std::map<std::string, LinhasMemoria::Campo> linha;
    for (int c = 0; c < q->ColumnCount(); ++c)
      linha[q->ColumnAt(c).Name] = {q->Value(c), Texto(q->Value(c))};
    destino.Linhas.push_back(std::move(linha));
  }
}

const ReportFont kFonte{"DejaVu Sans", 10};
const ReportFont kFonte11{"DejaVu Sans", 11, true};
// Millimetres available to the first line of the date and of the amount in words. The printed
// fields and the line breaking both take them from here, so the break falls where the field ends.
constexpr double kLinha1Data = 162, kLinha1Valor = 132;

}  // namespace

// Past the last row, or for a column the row lacks, the answer is null rather than an error.
// Fields that AbreRelatorio leaves out count on this.
Variant LinhasMemoria::Value(const std::string& field) const {
  if (Eof()) return Variant::Null();
  auto i = Linhas[atual_].find(field);
  return i == Linhas[atual_].end() ? Variant::Null() : i->second.valor;
}

std::string LinhasMemoria::Text(const std::string& field) const {
  if (Eof()) return {};
  auto i = Linhas[atual_].find(field);
  return i == Linhas[atual_].end() ? std::string() : i->second.texto;
}

std::pair<std::string, std::string> TF_RRelatorioNotaPromissoria::DuasLinhas(
    const std::string& texto, double largura, const ReportFont& fonte) {
  // Words go to the first line while they fit; the rest, as far as it goes, to the second.
  std::string linhas[2];
  // A greedy fill: `atual` is the line being filled and `i` the start of the next word. Once
  // `atual` reaches 2 the loop stops and the remaining words are dropped.
  int atual = 0;
  size_t i = 0;
  while (i < texto.size() && atual < 2) {
    size_t fim = texto.find(' ', i);
    if (fim == std::string::npos) fim = texto.size();
    const std::string palavra = texto.substr(i, fim - i);
    const std::string tentativa = linhas[atual].empty() ? palavra : linhas[atual] + " " + palavra;
    // A word that does not fit switches lines without advancing `i`, so it is tried again on the
    // next line. The test for an empty line lets a word wider than the line stand alone; otherwise
    // both lines would refuse it and it would be lost.
    if (!linhas[atual].empty() && print::TextWidth(tentativa, fonte) > largura) {
      ++atual;
      continue;
    }
    linhas[atual] = tentativa;
    i = fim + 1;
  }
  // The 80 pairs are added without measuring, so the result can run past its field. A text that
  // needs one line still gets a second one made of asterisks alone.
  std::string estrelas;
  for (int k = 0; k < 80; ++k) estrelas += " *";
  return {linhas[0] + estrelas, linhas[1] + estrelas};
}

TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria(db::Connection& conn) : conn_(conn) {
  Title = "Nota Promissória";
  pageWidth = 210.08;
  pageHeight = 137.58;
  marginLeft = marginTop = marginRight = marginBottom = 10;
  pageHeader.height = 0;  // no page header nor footer: the base's bands stay, unprinted
  pageFooter.height = 0;
  const double w = BandWidth();
  auto rotulo = [&](const char* nome, const char* texto, double x, double y, double largura,
                    ReportFont f = kFonte, Align a = Align::Left) {
    detail.items.push_back(ReportItem::Label(nome, texto, QRectF(x, y, largura, 5.5), f, a));
  };
  auto campo = [&](const char* nome, double x, double y, double largura, ReportFont f = kFonte,
                   Align a = Align::Left, const char* formato = "") {
    ReportItem item = ReportItem::Field(nome, nome, QRectF(x, y, largura, 5.5), f, a);
    item.format = formato;
    detail.items.push_back(item);
  };
  detail.name = "QRBand1";
  // The frame takes 79.1 mm; the extra 6 mm hold the column captions of the linked titles, set at
  // y = 80.
  detail.height = 79.1 + 6;
  ReportItem moldura;
  moldura.name = "QRShape1";
  moldura.kind = print::ItemKind::Frame;
  moldura.rect = QRectF(0, 0, w, 79.1);
  detail.items.push_back(moldura);
  rotulo("QRLabel1", "Vencimento", 96, 2, 24);
  campo("DIA_VENCIMENTO", 121, 2, 8);
  rotulo("QRLabel2", "de", 130, 2, 6);
  campo("MES_VENCIMENTO", 137, 2, 24);
  rotulo("QRLabel3", "de", 162, 2, 6);
  campo("ANO_VENCIMENTO", 169, 2, 14);
  rotulo("QRLabel4", "Nº", 3, 9, 8, kFonte11);
  campo("NUMERO_TITULO", 12, 9, 60, kFonte11);
  campo("VALOR", 130, 9, 57, kFonte11, Align::Right, "R$,0.00");
  rotulo("QRLabel5", "Ao (s)", 3, 17, 14);
  campo("DATA_EXTENSO1", 18, 17, kLinha1Data);
  campo("DATA_EXTENSO2", 3, 24, 95);
  rotulo("QRLabel6", "pagarei por esta única via de NOTA PROMISSÓRIA", 99, 24, 88);
  rotulo("QRLabel7", "ao", 3, 31, 6);
  campo("RAZAO_SOCIAL_EMPRESA", 10, 31, 110);
  rotulo("QRLabel8", "CPF/CNPJ", 121, 31, 19);
  campo("CGC_EMPRESA", 141, 31, 46);
  rotulo("QRLabel9", "ou à sua ordem, a quantia de", 3, 38, 52);
  campo("VALOR_EXTENSO1", 57, 38, kLinha1Valor);
  campo("VALOR_EXTENSO2", 3, 45, 184);
  rotulo("QRLabel10", "em moeda corrente deste país, pagável em ", 3, 52, 76);
  campo("CIDADE_UF", 80, 52, 80);
  rotulo("QRLabel11", "Emitente:", 3, 59, 18);
  campo("RAZAO_SOCIAL_CLIENTE", 22, 59, 95);
  campo("DATA_EMISSAO", 120, 59, 67, kFonte, Align::Center);
  detail.items.push_back(ReportItem::Line("QRShape2", QRectF(120, 72, 67, 0)));
  rotulo("QRLabel12", "CPF/CNPJ:", 3, 66, 19);
  campo("CGC_CLIENTE", 23, 66, 45);
  campo("RG_CLIENTE", 70, 66, 45);
  rotulo("QRLabel13", "Endereço:", 3, 73, 18);
  campo("ENDERECO_CLIENTE", 22, 73, 165);
  // The header of the linked titles closes the note band.
  rotulo("QRLabel14", "Número Título", 85, 80, 34);
  rotulo("QRLabel15", "Valor Título", 120, 80, 33, kFonte, Align::Right);
  rotulo("QRLabel16", "Valor Liquidado", 154, 80, 33, kFonte, Align::Right);
  // Runs as each note's band starts: it loads that note's linked titles before the sub-report
  // walks them, and sets the counter back so the caption shows once per note.
  detail.BeforePrint = [this](print::Band&) {
    AbreTitulos(Rows()->Value("SEQUENCIAL_TITULO_RECEBER"));
    linhaTitulo_ = 0;
  };
  subReport.rows = &Q_Titulos;
  subReport.detail.height = 5;
  subReport.detail.items.push_back(ReportItem::Label(
      "QRLabel17", "Nota Promissória referente ao(s) Título(s) :", QRectF(3, 0, 80, 5), kFonte));
  for (auto [nome, x, a, formato] : {std::tuple{"NUMERO_TITULO", 85.0, Align::Left, ""},
                                     std::tuple{"VALOR", 120.0, Align::Right, ",0.00"},
                                     std::tuple{"VALOR_LIQUIDO", 154.0, Align::Right, ",0.00"}}) {
    ReportItem item = ReportItem::Field(nome, nome, QRectF(x, 0, 33, 5), kFonte, a);
    item.format = formato;
    subReport.detail.items.push_back(item);
  }
  // The counter is 0 only for a note's first linked title, so the caption is visible there and
  // switched off for the following ones.
  subReport.detail.BeforePrint = [this](print::Band& b) {
    b.Item("QRLabel17").visible = linhaTitulo_++ == 0;
  };
  // The closing line after each note's titles, whether it has any.
  print::ReportGroup nota;
  nota.field = "SEQUENCIAL_TITULO_RECEBER";
  nota.footer.name = "QRBand3";
  nota.footer.height = 2;
  nota.footer.items.push_back(ReportItem::Line("QRShape3", QRectF(0, 1, w, 0)));
  groups.push_back(nota);
  SetRows(&Q_Relatorio);
}

void TF_RRelatorioNotaPromissoria::AbreTitulos(const Variant& titulo) {
  Le(conn_, kSqlTitulos, {titulo}, Q_Titulos);
}

// The computed fields are written into the rows just read, so reading again rebuilds them. For a
// due date of 5 March 2024 the parts are "05", "Março" and "2024", and the lines in words spell
// out the day and the year around the month name.
void TF_RRelatorioNotaPromissoria::AbreRelatorio() {
  Le(conn_, kSqlRelatorio, {}, Q_Relatorio);
  for (auto& linha : Q_Relatorio.Linhas) {
    const Variant vencimento = linha["DATA_VENCIMENTO"].valor;
    std::string dia, mes, ano;
    // Without a due date the three date parts are stored as empty text and the two lines in words
    // are not added at all; they then read as empty.
    if (!vencimento.IsNullOrEmpty()) {
      int d, m, a;
      DecodeDate(vencimento.AsDateTime(), a, m, d);
      dia = (d < 10 ? "0" : "") + std::to_string(d);
      mes = kMeses[m - 1];
      ano = std::to_string(a);
      const auto data = DuasLinhas(
          NumeroPorExtenso(d) + " dia(s) do mês de " + mes + " do ano de " + NumeroPorExtenso(a),
          kLinha1Data, kFonte);
      linha["DATA_EXTENSO1"] = {Variant(data.first), data.first};
      linha["DATA_EXTENSO2"] = {Variant(data.second), data.second};
    }
    linha["DIA_VENCIMENTO"] = {Variant(dia), dia};
    linha["MES_VENCIMENTO"] = {Variant(mes), mes};
    linha["ANO_VENCIMENTO"] = {Variant(ano), ano};
    const Variant valor = linha["VALOR"].valor;
    const auto extenso = DuasLinhas(ValorPorExtenso(valor.IsNullOrEmpty() ? 0 : valor.AsFloat()),
                                    kLinha1Valor, kFonte);
    linha["VALOR_EXTENSO1"] = {Variant(extenso.first), extenso.first};
    linha["VALOR_EXTENSO2"] = {Variant(extenso.second), extenso.second};
  }
}

void ImprimeNotasPromissorias(db::Connection& conn, const std::vector<double>& titulos) {
  // Emptying the key first keeps the titles of an earlier print out of this one. AbreRelatorio
  // reads the list once, so it has to be complete by then.
  LimpaClausulaIn(conn, 0);
  for (double t : titulos) InsereClausulaIn(conn, 0, Variant(t));
  TF_RRelatorioNotaPromissoria relatorio(conn);
  relatorio.AbreRelatorio();
  TF_Preview preview;
  preview.Execute(relatorio);
}

// Items whose target title is null are left out. A conversion without targets returns an empty
// list, and the report then has no notes.
std::vector<double> TitulosDestinoConversao(db::Connection& conn, double conversao) {
  auto q = conn.Prepare(
      "SELECT I.SEQUENCIAL_TITULO_DESTINO SEQUENCIAL FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER I "
      "WHERE I.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO AND I.SEQUENCIAL_TITULO_DESTINO IS NOT "
      "NULL ORDER BY 1");
  q->SetParam("SEQUENCIAL_CONVERSAO", Variant(conversao));
  q->Execute();
  std::vector<double> titulos;
  while (q->Next()) titulos.push_back(q->AsFloat(0));
  q->Close();
  return titulos;
}

}  // namespace kapro
