/*
 * Builds two reports on chosen cheques, a list of issued cheques grouped by supplier and the
 * receipts, plus the small form that starts the receipts. Constructors only set up the layout;
 * DefineCheques writes the cheque keys to KAPRO.CLAUSULA_IN and opens the query, whose SQL picks
 * its cheques from that table, so it has to run before printing. Both reports store their keys
 * under the same kChaveChequesRelatorio, so filling the list for one replaces the other's.
 * TF_Relatorio_Recibo takes the keys from the cheque form, fills a TF_Recibo_Cheque and prints or
 * previews it.
 */
#include "payments/cheques/relatorios_cheque.h"

#include "core/encoding.h"
#include "platform/db/unicode_case.h"

#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "payments/cheques/U_Impressao_Cheque_Zamtro.h"
#include "payments/cheques/impressao_cheque.h"
#include "platform/print/report_output.h"
#include "platform/ui/dialogs.h"

namespace kapro {

using print::Align;
using print::ReportFont;
using print::ReportItem;

namespace {

// The condition reads the keys from a table, so the SQL text stays the same however many cheques
// are chosen. It must stay defined above kSqlRelacao, which copies it while the file's constants
// are initialised in order.
const std::string kListaCheques = " IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = " +
                                  std::to_string(kChaveChequesRelatorio) + ")";

// The first half gives one row per title paid, with the net amount of that payment, so a cheque
// paying three titles takes three rows. The second half gives one row, with the cheque's own
// amount and supplier code 0, to a cheque that pays no title. UNION ALL matches the halves by
// position, so a column added to one needs its counterpart at the same place in the other. Where
// no supplier is found, name and code come from the client.
const std::string kSqlRelacao =
    "SELECT M.DOCUMENTO, "
    "CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.CODIGO_CONTA_CONTABIL "
    "ELSE F.CODIGO_CONTA_CONTABIL END CODIGO_CONTA_CONTABIL, "
    "CASE WHEN F.CODIGO_FORNECEDOR IS NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END "
    "RAZAO_SOCIAL_FORNECEDOR, "
    "CASE WHEN F.CODIGO_FORNECEDOR IS NULL THEN T.CODIGO_CLIENTE ELSE T.CODIGO_FORNECEDOR END "
    "CODIGO_FORNECEDOR, "
    "M.NOMINAL, P.VALOR_LIQUIDO VALOR, T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, "
    "T.NUMERO_TITULO_BANCO, T.DATA_VENCIMENTO, M.DATA "
    "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
    "INNER JOIN KAPRO_FIN.PAGAMENTO_TITULO P "
    "ON P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO" +
    kListaCheques +
    " UNION ALL "
    "SELECT M.DOCUMENTO, 0, M.NOMINAL, 0, M.NOMINAL, M.VALOR, 0, NULL, NULL, NULL, M.DATA "
    "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO" +
    kListaCheques +
    " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.PAGAMENTO_TITULO P "
    "WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "AND P.SEQUENCIAL_TITULO_PAGAR > 0) "
    "ORDER BY Data, Codigo_Fornecedor, Documento ";

// The receipts: a cheque paying titles has one per supplier of its titles, with the sums of
// its payments; a cheque paying none has one with its own amount.
std::string SqlRecibo(bool obrigatorioBanco) {
  // The first half groups by cheque and supplier: a cheque paying titles of two suppliers gives
  // two receipts. Titles of kind 'REC' count only when their origin is 'F', and the bank condition
  // touches this half alone. A cheque whose titles are all filtered out gets no receipt, because
  // the second half takes only cheques without title payments. That half fills the supplier's
  // address with NULL and takes the company from GET_EMPRESA instead of the :empresa parameter.
  // Both halves must keep the same 20 columns in the same order.
  return "SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, "
         "M.DATA, SUM(P.VALOR) VALOR_BRUTO, SUM(P.ACRESCIMO1) ACRESCIMO1, "
         "SUM(P.ACRESCIMO2) ACRESCIMO2, SUM(P.DESCONTO1) DESCONTO1, SUM(P.DESCONTO2) DESCONTO2, "
         "SUM(P.VALOR_LIQUIDO) VALOR_LIQUIDO, M.VALOR LIQUIDO, "
         "KAPRO_FIN.DESCRICAO_TITULO(MIN(T.SEQUENCIAL_TITULO_PAGAR)) RAZAO_SOCIAL, "
         "F.ENDERECO || ' ' || F.NUMERO ENDERECO, F.UF, F.CIDADE, F.CGC, "
         "E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA, "
         "KAPRO_FIN.F_TITULOS_PAGOS_CHEQUE(M.SEQUENCIAL_MOVIMENTO_BANCARIO) RELACAO_TITULOS, "
         "B.CODIGO_BANCO || ' - ' || B.NOME NOME_BANCO "
         "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
         "INNER JOIN KAPRO_FIN.PAGAMENTO_TITULO P "
         "ON P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
         "INNER JOIN KAPRO_FIN.TITULO_PAGAR T "
         "ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
         "INNER JOIN KAPRO_FIN.ESPECIE_TITULO ET ON ET.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
         "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
         "ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE "
         "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
         "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
         "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
         "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
         "WHERE ((ET.CODIGO_ESPECIE <> 'REC' AND T.ORIGEM <> 'F') OR (T.ORIGEM = 'F')) "
         "AND T.CODIGO_EMPRESA = :empresa "
         "AND M.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAl_conta_corrente "
         "AND M.SEQUENCIAL_MOVIMENTO_BANCARIO" +
         kListaCheques + (obrigatorioBanco ? " AND T.CODIGO_BANCO IS not NULL" : "") +
         " GROUP BY M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, "
         "M.DATA, M.VALOR, F.CODIGO_FORNECEDOR, F.ENDERECO, F.NUMERO, F.UF, F.CIDADE, F.CGC, "
         "E.RAZAO_SOCIAL, E.CIDADE, B.CODIGO_BANCO, B.NOME "
         "UNION ALL "
         "SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.DATA, "
         "M.VALOR, 0, 0, 0, 0, M.VALOR, M.VALOR, M.NOMINAL, NULL, NULL, NULL, NULL, "
         "E.RAZAO_SOCIAL, E.CIDADE, "
         "KAPRO_FIN.F_TITULOS_PAGOS_CHEQUE(M.SEQUENCIAL_MOVIMENTO_BANCARIO), "
         "B.CODIGO_BANCO || ' - ' || B.NOME "
         "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
         "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
         "ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE "
         "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
         "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
         "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = KAPRO.PKG_KAPRO.GET_EMPRESA "
         "WHERE M.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAl_conta_corrente "
         "AND M.SEQUENCIAL_MOVIMENTO_BANCARIO" +
         kListaCheques +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.PAGAMENTO_TITULO P "
         "WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
         "AND P.SEQUENCIAL_TITULO_PAGAR > 0) "
         "ORDER BY DOCUMENTO, DATA";
}

// The old keys go first, otherwise cheques of an earlier report would print again. An empty vector
// leaves no keys, and so no rows.
void ListaMovimentos(db::Connection& conn, const std::vector<double>& movimentos) {
  LimpaClausulaIn(conn, kChaveChequesRelatorio);
  for (double m : movimentos) InsereClausulaIn(conn, kChaveChequesRelatorio, Variant(m));
}

std::string Maiusculas(const std::string& texto) {
  return MapCodePoints(texto, db::UnicodeUpperChar);
}

}  // namespace

// Months count from 1, so 3 gives "MARÇO"; a number outside 1 to 12 gives an empty text instead of
// reading past the table.
std::string NomeMesMaiusculo(int mes) {
  static constexpr const char* kMeses[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                           "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                           "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
  return mes >= 1 && mes <= 12 ? kMeses[mes - 1] : "";
}

// Sets up bands and SQL but opens nothing; DefineCheques does that. The logo callback keeps a
// reference to the connection, which therefore has to outlive the report.
TF_Rel_Cheque_Emitido::TF_Rel_Cheque_Emitido(db::Connection& conn)
    : TF_Relatorio_Default([&conn] { return LogotipoEmpresa(conn); }),
      Q_Relatorio(&conn),
      conn_(conn),
      linhas_(Q_Relatorio) {
  Title = "Relação Cheques Emitidos";
  SetTitulo(Title);
  // Letter paper; the page footer is switched off.
  pageWidth = 215.9;
  pageHeight = 279.4;
  pageFooter.items.clear();
  pageFooter.height = 0;
  const ReportFont texto{"DejaVu Sans", 8};
  const ReportFont negrito{"DejaVu Sans", 8, true};
  pageHeader.height = 34;
  // DefineCheques finds this label by its name to add the bank, so the name has to match there.
  pageHeader.items.push_back(
      ReportItem::Label("QRLabel2", "Banco: ", QRectF(0, 22, 150, 5), negrito));
  struct Coluna {
    const char *legenda, *campo;
    double esquerda, largura;
    Align alinhamento;
  };
  // One table drives both the captions and the detail fields, which keeps them aligned. The last
  // column ends at 172 + 23.9 = 195.9, the right edge that the group total (152 + 43.9) and the
  // grand total (140 + 55.9) share.
  const Coluna colunas[] = {{"Cta. Contabil", "CODIGO_CONTA_CONTABIL", 0, 23, Align::Left},
                            {"No. Título", "NUMERO_TITULO", 24, 22, Align::Left},
                            {"No. Tit. Banco", "NUMERO_TITULO_BANCO", 47, 24, Align::Left},
                            {"Data", "DATA", 72, 18, Align::Left},
                            {"Cheque", "DOCUMENTO", 91, 15, Align::Left},
                            {"Favorecido", "NOMINAL", 107, 64, Align::Left},
                            {"Valor", "VALOR", 172, 23.9, Align::Right}};
  for (const Coluna& c : colunas) {
    pageHeader.items.push_back(ReportItem::Label(std::string("h") + c.campo, c.legenda,
                                                 QRectF(c.esquerda, 28, c.largura, 5), negrito,
                                                 c.alinhamento));
    ReportItem campo = ReportItem::Field(c.campo, c.campo, QRectF(c.esquerda, 0.5, c.largura, 4),
                                         texto, c.alinhamento);
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    if (std::string(c.campo) == "VALOR") campo.format = "###,###,##0.00";
    if (std::string(c.campo) == "DATA") campo.format = "dd/mm/yyyy";
    detail.items.push_back(campo);
  }
  pageHeader.items.push_back(ReportItem::Line("QRShape3", QRectF(0, 33.5, BandWidth(), 0)));
  detail.height = 5;

  print::ReportGroup grupo;
  // The query sorts by date before supplier code, so a supplier paid on several dates can head
  // more than one group.
  grupo.field = "CODIGO_FORNECEDOR";
  grupo.header.height = 6;
  grupo.header.items.push_back(
      ReportItem::Label("QRLabel3", "Fornecedor", QRectF(0, 1, 20, 4.5), negrito));
  grupo.header.items.push_back(ReportItem::Field(
      "RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", QRectF(21, 1, 150, 4.5), negrito));
  grupo.footer.height = 6;
  ReportItem soma =
      ReportItem::Field("QRExpr1", "VALOR", QRectF(152, 0.5, 43.9, 4.5), negrito, Align::Right);
  soma.kind = print::ItemKind::Summary;
  soma.format = "###,###,##0.00";
  grupo.footer.items.push_back(ReportItem::Line("QRShape4", QRectF(152, 0.2, 43.9, 0)));
  grupo.footer.items.push_back(soma);
  groups.push_back(grupo);

  summary.height = 8;
  // The grand total reuses the group total's item: only name and place change, while field, kind
  // and format stay the same.
  soma.name = "QRExpr2";
  soma.rect = QRectF(140, 2, 55.9, 5);
  summary.items.push_back(ReportItem::Line("QRShape5", QRectF(0, 1, BandWidth(), 0)));
  summary.items.push_back(ReportItem::Label("QRLabel4", "Total", QRectF(0, 2, 30, 5), negrito));
  summary.items.push_back(soma);
  Q_Relatorio.SQL.SetText(kSqlRelacao);
  // The report keeps a pointer to its own member, so the object must stay where it was built.
  SetRows(&linhas_);
}

// The keys have to be in the table before Open, since the query selects its cheques when it runs.
// Closing first lets the same report be filled again with another list.
void TF_Rel_Cheque_Emitido::DefineCheques(const std::vector<double>& movimentos,
                                          const std::string& banco) {
  pageHeader.Item("QRLabel2").text = "Banco: " + banco;
  ListaMovimentos(conn_, movimentos);
  Q_Relatorio.Close();
  Q_Relatorio.Open();
}

// Each row of the query prints one tall detail band, a whole receipt. Most texts are fields of the
// row; QRLabel10, QRRichText1 and QRLabel13 are labels that AntesDoRecibo rewrites for each
// receipt, finding them by name.
TF_Recibo_Cheque::TF_Recibo_Cheque(db::Connection& conn)
    : Q_Recibo(&conn), conn_(conn), linhas_(Q_Recibo) {
  Title = "Recibo";
  const ReportFont texto{"DejaVu Sans Mono", 10};
  const ReportFont negrito{"DejaVu Sans Mono", 10, true};
  const double w = BandWidth();
  detail.name = "DetailBand1";
  detail.height = 135;
  auto& itens = detail.items;
  itens.push_back(ReportItem::Label("QRLabel1", "R E C I B O", QRectF(0, 2, w, 8),
                                    {"DejaVu Sans Mono", 16, true}, Align::Center));
  itens.push_back(
      ReportItem::Label("QRLabel2", "NUMERO DO CHEQUE:", QRectF(0, 14, 45, 5), negrito));
  itens.push_back(ReportItem::Field("DOCUMENTO", "DOCUMENTO", QRectF(46, 14, 40, 5), negrito));
  itens.push_back(ReportItem::Label("QRLabel3", "Banco: ", QRectF(95, 14, 16, 5), texto));
  itens.push_back(
      ReportItem::Field("NOME_BANCO", "NOME_BANCO", QRectF(111, 14, w - 111, 5), texto));
  // The captions are all 23 characters long, so in the fixed-width font their "R$" line up.
  const std::pair<const char*, const char*> valores[] = {
      {"VALOR............... R$", "VALOR_BRUTO"}, {"ACRÉSCIMOS.......... R$", "ACRESCIMO1"},
      {".....................R$", "ACRESCIMO2"},  {"DESCONTOS........... R$", "DESCONTO1"},
      {".....................R$", "DESCONTO2"},   {"LÍQUIDO............. R$", "VALOR_LIQUIDO"}};
  // Six amounts at steps of 5 run from 24 to 54, just above the "Recebemos de" line at 58; a
  // seventh would overlap it.
  double y = 24;
  for (const auto& [legenda, campo] : valores) {
    itens.push_back(
        ReportItem::Label(std::string("L") + campo, legenda, QRectF(100, y, 60, 5), texto));
    ReportItem valor =
        ReportItem::Field(campo, campo, QRectF(160, y, w - 160, 5), texto, Align::Right);
    valor.format = "##,###,##0.00";
    itens.push_back(valor);
    y += 5;
  }
  itens.push_back(ReportItem::Label("QRLabel10", "Recebemos de ", QRectF(0, 58, w, 5), texto));
  itens.push_back(
      ReportItem::Label("QRLabel11", "A Importância de :", QRectF(0, 65, 40, 5), texto));
  // Left empty here; the amount in words can be long, so it wraps within a height of 10.
  ReportItem extenso = ReportItem::Label("QRRichText1", "", QRectF(41, 65, w - 41, 10), texto);
  extenso.wordWrap = true;
  itens.push_back(extenso);
  itens.push_back(ReportItem::Label("QRLabel12", "Referente a:", QRectF(0, 77, 40, 5), texto));
  ReportItem relacao =
      ReportItem::Field("RELACAO_TITULOS", "RELACAO_TITULOS", QRectF(41, 77, w - 41, 10), texto);
  relacao.wordWrap = true;
  itens.push_back(relacao);
  itens.push_back(ReportItem::Label("QRLabel13", "", QRectF(0, 90, w, 5), texto, Align::Right));
  itens.push_back(ReportItem::Line("QRShape1", QRectF(60, 108, 110, 0)));
  // Name and address of the payee under the line. For a cheque without titles the name is its
  // NOMINAL and the address fields are null.
  itens.push_back(
      ReportItem::Field("RAZAO_SOCIAL", "RAZAO_SOCIAL", QRectF(60, 109, 130, 5), texto));
  itens.push_back(ReportItem::Field("ENDERECO", "ENDERECO", QRectF(60, 114, 130, 5), texto));
  itens.push_back(ReportItem::Field("CIDADE", "CIDADE", QRectF(60, 119, 60, 5), texto));
  itens.push_back(ReportItem::Field("UF", "UF", QRectF(122, 119, 10, 5), texto));
  itens.push_back(ReportItem::Label("QRLabel14", "CNPJ/CPF", QRectF(60, 124, 22, 5), texto));
  itens.push_back(ReportItem::Field("CGC", "CGC", QRectF(83, 124, 60, 5), texto));
  detail.BeforePrint = [this](print::Band& band) { AntesDoRecibo(band); };
  // Every print run reads the rows afresh from the first one. The query uses the text and
  // parameters left by DefineCheques and the keys then in the table, so a list filled in between
  // by another report would change the receipts.
  BeforePrint = [this](print::BandReport&) {
    Q_Recibo.Close();
    Q_Recibo.Open();
  };
  SetRows(&linhas_);
}

// The SQL is rebuilt on each call because the setting can add a condition to it, so the order is
// close, new text, parameters that the text names, open.
void TF_Recibo_Cheque::DefineCheques(const std::vector<double>& movimentos, const Variant& empresa,
                                     const Variant& contaCorrente) {
  ListaMovimentos(conn_, movimentos);
  const Variant obrigatorio = LeConfiguracao(conn_, "obrigatorio_banco_pagar");
  Q_Recibo.Close();
  // Only the value 1 asks for titles with a bank; a missing or empty setting counts as off and is
  // tested before it is read as a number.
  Q_Recibo.SQL.SetText(SqlRecibo(!obrigatorio.IsNullOrEmpty() && obrigatorio.AsFloat() == 1));
  Q_Recibo.ParamByName("empresa").SetValue(empresa);
  // Both halves of the query use this parameter name, so a cheque of another account is left out
  // even when its key is in the list.
  Q_Recibo.ParamByName("SEQUENCIAl_conta_corrente").SetValue(contaCorrente);
  Q_Recibo.Open();
}

// Runs before each receipt prints and reads the query's current row, so the labels match the
// fields of the same band.
void TF_Recibo_Cheque::AntesDoRecibo(print::Band& band) {
  band.Item("QRLabel10").text =
      "Recebemos de " + Maiusculas(Q_Recibo.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString());
  // LIQUIDO is the amount of the cheque itself, while the VALOR_LIQUIDO shown above it sums the
  // payments to one supplier.
  band.Item("QRRichText1").text = ExtensoCheque(Q_Recibo.FieldByName("LIQUIDO").AsFloat());
  // The parts are cut out by position: "05/03/2024" gives "05", month 3 and "2024", which print as
  // "05 de MARÇO de 2024" after the city.
  const std::string data = FormatDateTime("dd/mm/yyyy", Q_Recibo.FieldByName("DATA").AsDateTime());
  band.Item("QRLabel13").text =
      Maiusculas(Q_Recibo.FieldByName("CIDADE_EMPRESA").AsString()) + ", " + data.substr(0, 2) +
      " de " + NomeMesMaiusculo(std::stoi(data.substr(3, 2))) + " de " + data.substr(6, 4);
}

// Both buttons lead to one handler, which tells print from preview by the button passed to it. The
// cheque form is held by reference and supplies the keys, the connection and the preview.
TF_Relatorio_Recibo::TF_Relatorio_Recibo(TF_Impressao_Cheque_Zamtro& cheques)
    : TF_Print_Form(&cheques), cheques_(cheques) {
  setObjectName("F_Relatorio_Recibo");
  SetCaption("Impressão de Recibos");
  resize(360, 120);
  B_Visualiza->OnClick = [this] { B_ImprimeClick(B_Visualiza); };
  B_Imprime->OnClick = [this] { B_ImprimeClick(B_Imprime); };
}

void TF_Relatorio_Recibo::FormShow() {
  TF_Print_Form::FormShow();
  // Enabled after the base class has shown the form, so that both buttons can be used whatever
  // state it leaves them in.
  B_Visualiza->setEnabled(true);
  B_Imprime->setEnabled(true);
}

void TF_Relatorio_Recibo::B_ImprimeClick(ui::SpeedButton* sender) {
  // The print dialog comes first for the preview as well; cancelling it ends both.
  if (!ui::Dialogs().Print(ui::PrintSettings{})) return;
  const std::vector<double> chaves = cheques_.ChavesSelecionadas();
  const bool imprime = sender == B_Imprime;
  TF_Recibo_Cheque recibo(cheques_.Conexao());
  // With no cheque selected nothing is listed or printed, and the keys of an earlier report stay
  // in the table.
  if (chaves.empty()) return;
  // The account comes from the current row of the cheque list and applies to all the selected
  // keys.
  data::Query& lista = cheques_.TB_Work_Cheque;
  recibo.DefineCheques(chaves, EmpresaAtual(cheques_.Conexao()),
                       lista.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value());
  if (imprime)
    print::PrintReport(recibo);
  else
    cheques_.Visualiza(recibo);
}

}  // namespace kapro
