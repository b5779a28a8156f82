/*
 * Builds payment receipts for the selected payable titles and lays them out for printing. Monta
 * reads the titles with their payments, works out totals and wording, and writes finished rows
 * into the Recibos table; RelatorioRecibo then places labels and fields over those rows. Monta has
 * to run before the report is constructed, because the constructor chooses the page design from
 * the Layout that Monta stored. Layout A gives one receipt per title, while B to F group titles,
 * and C and D keep just those with a payment on the receipt's date. The selection comes from
 * KAPRO.CLAUSULA_IN under key 0, which must hold the title keys before Monta is called.
 */
#include "payables/recibos_pagar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <QString>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/extenso.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::pagar {

using print::Align;
using print::ReportFont;
using print::ReportItem;

namespace {

// NULL and empty both become 0, so sums and products further on need no null test; after this call
// a missing amount can't be told from a real zero.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}
// Rounds half away from zero: 10.126 becomes 1012.6, then 1013, then 10.13. Amounts go through
// here before they are compared or stored, so the residue of floating-point sums doesn't make
// equal values differ.
double Centavos(double v) {
  return std::round(v * 100.0) / 100.0;
}
// The whole day number with the time cut off, so two moments of the same day compare equal. NULL
// gives day 0.
double Dia(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : std::floor(v.AsDateTime().Value);
}
// NULL gives an empty text, which Junta then leaves out of a list of dates.
std::string Data(const Variant& v) {
  return v.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy", v.AsDateTime());
}
// Puts the separator in only when both sides have text. That lets callers build a list from an
// empty start: "1", then "", then "3" with ", " gives "1, 3".
std::string Junta(const std::string& a, const char* separador, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + separador + b;
}
// Blank-filled on the right and cut to `largura` characters.
std::string Coluna(const std::string& texto, size_t largura) {
  // Counts code points rather than bytes, so an accented letter takes one column and the cut can't
  // split a UTF-8 sequence. The resize does both jobs, filling and cutting.
  std::u32string s = Utf8ToU32(texto);
  s.resize(largura, U' ');
  return U32ToUtf8(s);
}
// A registration number masked by the person type; left as it is when it has no digit.
std::string Documento(const std::string& tipo, std::string numero) {
  if (SoNumeros(numero).empty()) return numero;
  // Any type but "F", an empty one included, takes the CNPJ mask.
  return tipo == "F" ? FormataCPF(numero) : FormataCNPJ(numero);
}
std::string Extenso(double valor) {
  TExtenso e;
  e.Value = valor;
  return "(" + e.Text() + ")";
}

const char* const kFecho =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada "
    "mais tendo a receber. ";
// Chosen for layout F while the titles are open, since the longer closing declares that nothing
// more is to be received.
const char* const kFechoSimples = "Por ser verdade, firmo o presente recibo. ";

// One payment of a title as the receipt describes it.
struct Pagamento {
  TDateTime Data;
  // Signed: the row that a reversal generates carries a negative amount, so a plain sum cancels
  // the payment it takes back.
  double Valor = 0;
  int TipoBaixa = 0;
  std::string DescricaoBaixa, Documento, Banco, NomeBanco, Observacao;
  bool Pagadora = false;  // settlement kind PAGAR 1, TIPO "B", "C" or "D"
  // Marks a rebate that sits among the payments so it can be listed in date order; it counts
  // neither in the settled net value nor as a settlement.
  bool Ocorrencia = false;
};

// One selected title with its payee and its payments.
struct Titulo {
  // Favorecido holds a client code or a supplier code depending on Cliente, so it identifies a
  // payee only together with that flag.
  double Chave = 0, Empresa = 0, Favorecido = 0;
  bool Cliente = false, Liquidado = false;
  std::string Numero, Observacao, Cifra;
  Variant Emissao, Vencimento, VencimentoOriginal, Baixa;
  // Mora, Desconto and DescontoDiario are rates that CalculaTermos multiplies by days; Juros and
  // Abatimento are used as they stand. Multa is a daily rate in layout A and a single amount in
  // the others.
  double Valor = 0, Multa = 0, Mora = 0, Juros = 0, Desconto = 0, Abatimento = 0,
         DescontoDiario = 0, Liquido = 0;
  std::string TipoPessoa, Nome, Endereco, Uf, Cidade, Cnpj, Fone, Banco, Agencia, Conta;
  std::string EmpresaNome, EmpresaCidade;
  // Monta keeps pointers to these elements while it groups, so the list must not change once
  // LeTitulos has returned.
  std::vector<Pagamento> Pagamentos;
};

// LeTitulos reads these columns by position: 0 to 17 are the title and its currency sign, 18 to 30
// the supplier, 31 to 38 the client, 39 and 40 the company. A column added in the middle shifts
// every index after it. The left joins keep a title that has no supplier, client or index.
const char* const kSqlTitulos =
    "SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.CODIGO_FORNECEDOR, "
    "T.CODIGO_CLIENTE, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, "
    "NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO), T.DATA_BAIXA, T.VALOR, T.MULTA, "
    "T.MORA_DIARIA, T.VALOR_JUROS, T.DESCONTO, T.ABATIMENTO, T.DESCONTO_DIARIO, T.OBSERVACAO, "
    "I.CIFRA, F.TIPO_PESSOA, F.RAZAO_SOCIAL, F.ENDERECO, F.NUMERO, F.UF, F.CIDADE, F.CGC, F.FONE, "
    "F.CODIGO_BANCO, F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR, "
    "F.DIGITO_CONTA_CORRENTE, C.TIPO_PESSOA, C.RAZAO_SOCIAL, C.ENDERECO, C.NUMERO, C.UF, C.CIDADE, "
    "C.CGC, C.FONE, E.RAZAO_SOCIAL, E.CIDADE "
    "FROM KAPRO_FIN.TITULO_PAGAR T "
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0) "
    "AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) "
    "ORDER BY T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR";

// A title's payments: by a bank movement, by invoice (no bank; the document is the species and
// the title's number) and the reversed ones, on the movement that paid them and, as what they
// take back, on the movement the reversal generated (the last column: 0, 1 and 2).
const char* const kSqlPagamentos =
    "SELECT /*PRG #4044*/ P.DATA_PAGAMENTO, P.VALOR_LIQUIDO, P.CODIGO_TIPO_BAIXA, TB.DESCRICAO, "
    "TB.PAGAR, TB.TIPO, MB.CODIGO_ESPECIE_MOVIMENTO, MB.DOCUMENTO, CC.CODIGO_BANCO, BC.NOME, "
    "P.OBSERVACAO, 0 ESTORNO, P.SEQUENCIAL_PAGAMENTO_TITULO CHAVE FROM KAPRO_FIN.PAGAMENTO_TITULO "
    "P "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA "
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO MB ON "
    "MB.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "MB.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = CC.CODIGO_BANCO "
    "WHERE P.SEQUENCIAL_TITULO_PAGAR = :T "
    "UNION ALL SELECT F.DATA, F.VALOR_LIQUIDO, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, TB.PAGAR, "
    "TB.TIPO, ES.CODIGO_ESPECIE, T.NUMERO_TITULO, NULL, NULL, F.OBSERVACAO, 0, "
    "F.SEQUENCIAL_PAGAMENTO_FATURA FROM KAPRO_FIN.PAGAMENTO_FATURA F "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR "
    "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA "
    "WHERE F.SEQUENCIAL_TITULO_PAGAR = :T "
    "UNION ALL SELECT CASE WHEN R.N = 1 THEN E.DATA_PAGAMENTO ELSE EP.DATA END, "
    "CASE WHEN R.N = 1 THEN E.VALOR_LIQUIDO ELSE -E.VALOR_LIQUIDO END, E.CODIGO_TIPO_BAIXA, "
    "TB.DESCRICAO, TB.PAGAR, TB.TIPO, MB.CODIGO_ESPECIE_MOVIMENTO, MB.DOCUMENTO, CC.CODIGO_BANCO, "
    "BC.NOME, E.OBSERVACAO, R.N, E.ID_ESTORNO_PAGAMENTO_TITULO "
    "FROM KAPRO_FIN.ESTORNO_PAGAMENTO_TITULO E INNER JOIN KAPRO_FIN.ESTORNO_PAGAMENTO EP ON "
    "EP.ID_ESTORNO_PAGAMENTO = E.ID_ESTORNO_PAGAMENTO "
    "CROSS JOIN (SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL) R "
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = E.CODIGO_TIPO_BAIXA "
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = CASE "
    "WHEN R.N = 1 THEN EP.SEQUENCIAL_MOVIMENTO_ORIGINAL ELSE EP.SEQUENCIAL_MOVIMENTO_ESTORNO END "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "MB.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = CC.CODIGO_BANCO "
    "WHERE E.SEQUENCIAL_TITULO_PAGAR = :T "
    "ORDER BY 1, 12, 13";

// Rebates that change the title: numeric complements of rebate occurrences.
const char* const kSqlAbatimentos =
    "SELECT /*PRG #4044*/ H.DATA, H.COMPLEMENTO FROM KAPRO_FIN.HISTORICO_OCORRENCIA H "
    "INNER JOIN KAPRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR "
    "WHERE H.SEQUENCIAL_TITULO_PAGAR = :T AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' "
    "AND O.ATUALIZA_TITULO = 1 AND O.CAMPO_MODIFICACAO = 'A' ORDER BY H.DATA, "
    "H.ID_HISTORICO_OCORRENCIA";

// Appends the payments and then the rebates of one title, and merges both by date. A reversed
// payment of 100 arrives as two rows, +100 on the payment date and -100 on the reversal date, so
// it adds nothing to a total.
void LePagamentos(db::Connection& conn, Titulo& t) {
  auto st = conn.Prepare(kSqlPagamentos);
  st->SetParam("T", Variant(t.Chave));
  st->Execute();
  while (st->Next()) {
    Pagamento p;
    // The time is dropped so that the sort below treats payments of one day as equal and keeps
    // their query order.
    p.Data = TDateTime(Dia(st->Value(0)));
    p.Valor = Num(st->Value(1));
    p.TipoBaixa = static_cast<int>(Num(st->Value(2)));
    p.DescricaoBaixa = st->AsString(3);
    const std::string tipo = st->AsString(5);
    // A reversal pays nothing on the day: it is counted in the amount paid, never listed.
    p.Pagadora = Num(st->Value(4)) == 1 && (tipo == "B" || tipo == "C" || tipo == "D") &&
                 Num(st->Value(11)) == 0;
    p.Documento = "(" + st->AsString(6) + ") " + st->AsString(7);
    p.Banco = st->AsString(8);
    p.NomeBanco = st->AsString(9);
    p.Observacao = RetiraEspacos(st->AsString(10));
    t.Pagamentos.push_back(std::move(p));
  }
  st = conn.Prepare(kSqlAbatimentos);
  st->SetParam("T", Variant(t.Chave));
  st->Execute();
  while (st->Next()) {
    Pagamento p;
    p.Data = TDateTime(Dia(st->Value(0)));
    // The complement is read as text, so one that doesn't parse as a number is skipped and leaves
    // no entry at all.
    if (!TryStrToFloat(st->AsString(1), p.Valor)) continue;
    p.Ocorrencia = true;
    // Takes the place of the bracketed species and number that a real payment shows.
    p.Documento = "(OCOR.)";
    t.Pagamentos.push_back(std::move(p));
  }
  // Stability matters here: on the same day payments keep the order of the query and stay ahead of
  // rebates, which were appended later. The first payment of a day decides the reference text in
  // layouts C and D.
  std::stable_sort(t.Pagamentos.begin(), t.Pagamentos.end(),
                   [](const Pagamento& a, const Pagamento& b) { return a.Data < b.Data; });
}

// Works in two passes. The title rows are read to the end and the statement closed, and then each
// title gets its own queries for payments and, where needed, for its updated value.
std::vector<Titulo> LeTitulos(db::Connection& conn, TDateTime hoje) {
  std::vector<Titulo> titulos;
  auto st = conn.Prepare(kSqlTitulos);
  st->Execute();
  while (st->Next()) {
    Titulo t;
    auto txt = [&](int i) { return st->AsString(i); };
    t.Chave = Num(st->Value(0));
    t.Empresa = Num(st->Value(1));
    // When a title has both codes filled in, the client wins: the code, name, address and
    // registration number all come from the client.
    t.Cliente = !st->Value(3).IsNullOrEmpty();
    t.Favorecido = Num(st->Value(t.Cliente ? 3 : 2));
    t.Numero = txt(4);
    t.Emissao = st->Value(5);
    t.Vencimento = st->Value(6);
    t.VencimentoOriginal = st->Value(7);
    t.Baixa = st->Value(8);
    t.Liquidado = !t.Baixa.IsNullOrEmpty();
    t.Valor = Num(st->Value(9));
    t.Multa = Num(st->Value(10));
    t.Mora = Num(st->Value(11));
    t.Juros = Num(st->Value(12));
    t.Desconto = Num(st->Value(13));
    t.Abatimento = Num(st->Value(14));
    t.DescontoDiario = Num(st->Value(15));
    t.Observacao = RetiraEspacos(txt(16));
    // A title with no currency sign falls back to R$.
    t.Cifra = txt(17).empty() ? "R$" : txt(17);
    // Both blocks list type, name, street, number, state, city, registration number and phone in
    // the same order, so one offset serves both. For instance p + 6 is column 24 for a supplier
    // and column 37 for a client.
    const int p = t.Cliente ? 31 : 18;  // the payee's columns
    t.TipoPessoa = txt(p);
    t.Nome = txt(p + 1);
    t.Endereco = Junta(txt(p + 2), ", ", txt(p + 3));
    t.Uf = txt(p + 4);
    t.Cidade = txt(p + 5);
    t.Cnpj = Documento(t.TipoPessoa, txt(p + 6));
    t.Fone = txt(p + 7);
    // The query brings bank details for suppliers alone; for a client these texts stay empty.
    if (!t.Cliente) {
      t.Banco = txt(26);
      t.Agencia = Junta(txt(27), "-", txt(28));
      t.Conta = Junta(txt(29), "-", txt(30));
    }
    t.EmpresaNome = txt(39);
    t.EmpresaCidade = txt(40);
    titulos.push_back(std::move(t));
  }
  st->Close();
  for (Titulo& t : titulos) {
    LePagamentos(conn, t);
    // Rebates are left out because no money changed hands. Payments of 100 and 50 with the 50
    // reversed sum to 100 + 50 - 50 = 100. If the sum isn't above zero, even a settled title takes
    // the value computed by the database.
    double pago = 0;
    for (const Pagamento& p : t.Pagamentos)
      if (!p.Ocorrencia) pago += p.Valor;
    // Settled: what its payments paid; open: the updated value today.
    t.Liquido = t.Liquidado && pago > 0
                    ? Centavos(pago)
                    : Num(conn.SelectValue(
                          "SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:T, :HOJE) FROM DUAL",
                          {Variant(t.Chave), Variant(hoje)}));
  }
  return titulos;
}

// The additions and deductions of a title on the receipt.
struct Termos {
  // Amounts already multiplied by their days, not rates.
  double Multa = 0, Mora = 0, Juros = 0, Desconto = 0, Abatimento = 0, DescontoDiario = 0;
  int Dias = 0;  // days after the first due date
  double Acrescimos() const { return Multa + Mora + Juros; }
  double Descontos() const { return Desconto + Abatimento + DescontoDiario; }
};

// Works out what is added to and taken from a title as of hoje. Take a value of 1000, a net of
// 1050, a first due date five days ago, Multa 2 and Mora 1: the late interest is 5 x 1 = 5, and
// the fine is 5 x 2 = 10 in layout A but a flat 2 in the others.
Termos CalculaTermos(const Titulo& t, TDateTime hoje, bool layoutA) {
  Termos r;
  const double dia = std::floor(hoje.Value);
  // Measured from the first due date, so postponing a title doesn't reset the count. The query
  // supplies the current due date where there is no original one.
  const double atraso = dia - Dia(t.VencimentoOriginal);
  r.Dias = static_cast<int>(std::max(0.0, atraso));
  // Both sides are rounded first, so a residue below a cent isn't taken for a difference. When
  // they match, Desconto and layout A's fine stay at zero.
  const bool diferente = Centavos(t.Valor) != Centavos(t.Liquido);
  if (layoutA)
    r.Multa = diferente ? r.Dias * t.Multa : 0;
  else
    r.Multa = atraso > 0 ? t.Multa : 0;
  r.Mora = r.Dias * t.Mora;
  r.Juros = t.Juros;
  if (diferente) {
    // The discount period closes on the settlement date for a settled title and today for an open
    // one, unlike the delay above, which runs to today in both cases.
    const double fim = t.Liquidado ? Dia(t.Baixa) : dia;
    r.Desconto = (fim - Dia(t.Vencimento)) * t.Desconto;
  }
  r.Abatimento = t.Abatimento;
  // Counts the days still left before the first due date: three days early at a rate of 2 gives
  // -(-3) x 2 = 6. It can't occur together with late interest, since Dias is 0 whenever atraso is
  // negative.
  r.DescontoDiario = atraso < 0 ? -atraso * t.DescontoDiario : 0;
  return r;
}

// The names declared here are the ones Monta sets and the layouts print, so a rename has to be
// made in all three places.
void DefineCampos(data::MemTable& m) {
  using data::FieldType;
  // Text columns share one generous width because several of them hold lists that grow with the
  // titles of a group.
  for (const char* c : {"ATUAL_EMISSAO",
                        "TIPO_PESSOA",
                        "RAZAO_SOCIAL_FORNECEDOR",
                        "ENDERECO_FORNECEDOR",
                        "UF",
                        "CIDADE_FORNECEDOR",
                        "CNPJ",
                        "FONE",
                        "CODIGO_BANCO",
                        "CODIGO_AGENCIA",
                        "CONTA_CORRENTE_FORNECEDOR",
                        "RAZAO_SOCIAL_EMPRESA",
                        "CIDADE_EMPRESA",
                        "NUMERO_TITULO",
                        "EMISSAO",
                        "VENCIMENTO",
                        "OBSERVACAO",
                        "DATA_VENCIMENTO",
                        "DATA_VENCIMENTO_DESC",
                        "RECEBEMOS_DE",
                        "EXTENSO",
                        "REFERENCIA",
                        "FORMAS",
                        "OBSERVACOES",
                        "FECHO",
                        "FORMA_TIPO",
                        "FORMA_DOCUMENTO",
                        "FORMA_DATA",
                        "FORMA_VALOR"})
    m.AddFieldDef(c, FieldType::String, 4000);
  // Kept as numbers so that the report items can apply their own format. BAIXA_LIQUIDADA holds 1
  // or 0.
  for (const char* c : {"CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "VALOR", "VALOR_LIQUIDO",
                        "ACRESCIMOS", "DESCONTOS", "VALOR_TOTAL", "VALOR_TITULO", "VALOR_PAGO",
                        "VALOR_RECIBO", "BAIXA_LIQUIDADA", "DIAS", "SEQUENCIAL_TITULO_PAGAR"})
    m.AddFieldDef(c, FieldType::Float);
}

// "Tipo: ...", "Documento: ...", "Data: ...", "Valor : ..." of every payment, a line each.
void Formas(const std::vector<const Pagamento*>& pagamentos, std::string tipo[4]) {
  // Builds four parallel texts in which line n of each belongs to the same payment. The fixed
  // caption keeps every line non-empty, so Junta can't drop one and put the columns out of step.
  for (const Pagamento* p : pagamentos) {
    // A rebate has no settlement kind, so its place is filled with 30 blanks.
    const std::string linhas[4] = {
        "Tipo: " + Coluna(p->Ocorrencia ? std::string() : p->DescricaoBaixa, 30),
        "Documento: " + Coluna(p->Documento, 35), "Data: " + FormatDateTime("dd/mm/yyyy", p->Data),
        "Valor : " + FormatFloat("#,##0.00", p->Valor)};
    for (int i = 0; i < 4; ++i) tipo[i] = Junta(tipo[i], "\n", linhas[i]);
  }
}

}  // namespace

// NULL, an empty text and an unknown name all fall back to layout A. The comparison is
// case-sensitive.
LayoutRecibo LayoutDoRecibo(const Variant& configuracao) {
  const std::string c = RetiraEspacos(configuracao.IsNullOrEmpty() ? "" : configuracao.AsString());
  if (c == "LAYOUT_B") return LayoutRecibo::B;
  if (c == "LAYOUT_C") return LayoutRecibo::C;
  if (c == "LAYOUT_D") return LayoutRecibo::D;
  if (c == "LAYOUT_E") return LayoutRecibo::E;
  if (c == "LAYOUT_F") return LayoutRecibo::F;
  return LayoutRecibo::A;
}

// Monta applies this same test to filter titles by date, so a caller that asks it whether to
// request a date agrees with the rows that result.
bool PedeDataPagamento(LayoutRecibo layout) {
  return layout == LayoutRecibo::C || layout == LayoutRecibo::D;
}

// The latest payment of the kinds that count as paying, the same PAGAR and TIPO conditions as
// Pagadora. Reversals are not consulted, and with no matching payment MAX has no rows to work on
// and gives NULL.
Variant UltimaDataPagamento(db::Connection& conn, double titulo) {
  return conn.SelectValue(
      "SELECT MAX(P.DATA) FROM (SELECT P.DATA_PAGAMENTO DATA, P.CODIGO_TIPO_BAIXA FROM "
      "KAPRO_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :T UNION ALL SELECT "
      "F.DATA, F.CODIGO_TIPO_BAIXA FROM KAPRO_FIN.PAGAMENTO_FATURA F WHERE "
      "F.SEQUENCIAL_TITULO_PAGAR = :T) P INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON "
      "TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA WHERE TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', "
      "'D')",
      {Variant(titulo)});
}

// One settlement that closes the title is "total", the last of several is "final", and anything
// that leaves it open on that date is "parcial". So three settlements with the title closed on the
// date give "final", and two with it open give "parcial". With no settlement the text is empty.
std::string TextoReferencia(int quantidadeBaixas, bool liquidadoNaData) {
  if (quantidadeBaixas == 1)
    return liquidadoNaData ? "referente ao pagamento total do(s):"
                           : "referente ao pagamento parcial do(s):";
  if (quantidadeBaixas > 1)
    return liquidadoNaData ? "referente ao pagamento final do(s):"
                           : "referente ao pagamento parcial do(s):";
  return "";
}

// The day has no leading zero: the fifth gives "5 de", not "05 de".
std::string DataPorExtenso(TDateTime data) {
  PartesDataHora p;
  DecodificaDataHora(p, data);
  return std::to_string(p.Dia) + " de " + NomeMes(p.Mes) + " de " + std::to_string(p.Ano);
}

EmpresaRecibo LeEmpresaRecibo(db::Connection& conn, const Variant& empresa) {
  EmpresaRecibo e;
  auto st = conn.Prepare(
      "SELECT /*PRG #4043*/ RAZAO_SOCIAL, ENDERECO, NUMERO, CIDADE, CEP, UF, FONE, CGC, "
      "TIPO_PESSOA, INSCRICAO_ESTADUAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E");
  st->SetParam("E", empresa);
  st->Execute();
  // An unknown company gives an object with empty texts, so the receipt still prints with its
  // heading blank.
  if (!st->Next()) return e;
  e.RazaoSocial = st->AsString(0);
  // Filial carries street and number, while Endereco on the next line carries city and postal
  // code; the labels in Via are matched to this split.
  e.Filial = Junta(st->AsString(1), ", ", st->AsString(2));
  e.Endereco = Junta(st->AsString(3), "-", st->AsString(4));
  e.Cidade = st->AsString(3);
  e.CidadeUf = Junta(st->AsString(3), "-", st->AsString(5));
  e.Fone = st->AsString(6);
  e.Cnpj = Documento(st->AsString(8), st->AsString(7));
  e.InscricaoEstadual = st->AsString(9);
  return e;
}

// The fields are defined once here; Monta recreates the data set on each run but doesn't define
// them again.
RecibosPagar::RecibosPagar() {
  DefineCampos(Recibos);
}

// Refills the table from scratch, so one object can be used for several runs. Without a date, the
// receipt's day is hoje. The date picks the payments in layouts C and D, and in B to F it is also
// the date printed beside the city.
void RecibosPagar::Monta(db::Connection& conn, LayoutRecibo layout, const Variant& data,
                         TDateTime hoje) {
  Layout = layout;
  Recibos.Close();
  Recibos.CreateDataSet();
  const std::vector<Titulo> titulos = LeTitulos(conn, hoje);
  const double diaRecibo = data.IsNullOrEmpty() ? std::floor(hoje.Value) : Dia(data);
  const std::string emissao = DataPorExtenso(TDateTime(diaRecibo));
  // Accepts a payment made on the receipt's day that is neither a rebate nor a reversal and has a
  // paying settlement kind. This one test drives the title filter, the day's total and the list of
  // payment forms.
  auto pagaNaData = [&](const Pagamento& p) {
    return !p.Ocorrencia && p.Pagadora && std::floor(p.Data.Value) == diaRecibo;
  };

  if (layout == LayoutRecibo::A) {
    for (const Titulo& t : titulos) {
      // True selects the fine charged per day.
      const Termos r = CalculaTermos(t, hoje, true);
      Recibos.Append();
      // Writes to the current record, so it is valid only between Append and Post.
      auto set = [&](const char* c, const Variant& v) { Recibos.FieldByName(c).SetValue(v); };
      set("SEQUENCIAL_TITULO_PAGAR", Variant(t.Chave));
      set("CODIGO_EMPRESA", Variant(t.Empresa));
      set("CODIGO_FORNECEDOR", Variant(t.Favorecido));
      set("VALOR", Variant(t.Valor));
      set("NUMERO_TITULO", Variant(t.Numero));
      set("DIAS", Variant(static_cast<double>(r.Dias)));
      set("DATA_VENCIMENTO", Variant(Data(t.Vencimento)));
      set("VALOR_LIQUIDO", Variant(t.Liquido));
      set("ACRESCIMOS", Variant(r.Acrescimos()));
      set("DESCONTOS", Variant(r.Descontos()));
      set("TIPO_PESSOA", Variant(t.TipoPessoa));
      set("RAZAO_SOCIAL_FORNECEDOR", Variant(t.Nome));
      set("ENDERECO_FORNECEDOR", Variant(t.Endereco));
      set("UF", Variant(t.Uf));
      set("CIDADE_FORNECEDOR", Variant(t.Cidade));
      set("CNPJ", Variant(t.Cnpj));
      set("FONE", Variant(t.Fone));
      set("CODIGO_BANCO", Variant(t.Banco));
      set("CODIGO_AGENCIA", Variant(t.Agencia));
      set("CONTA_CORRENTE_FORNECEDOR", Variant(t.Conta));
      set("RAZAO_SOCIAL_EMPRESA", Variant(t.EmpresaNome));
      set("CIDADE_EMPRESA", Variant(t.EmpresaCidade));
      // Without a due date, the line ends after the city and its comma. The names beside it go
      // through QString because upper-casing byte by byte would leave accented UTF-8 letters
      // unchanged.
      const std::string vencimento =
          t.Vencimento.IsNullOrEmpty() ? "" : DataPorExtenso(t.Vencimento.AsDateTime());
      set("DATA_VENCIMENTO_DESC",
          Variant(QString::fromStdString(t.EmpresaCidade).toUpper().toStdString() + ", " +
                  vencimento));
      set("RECEBEMOS_DE",
          Variant("Recebemos de " + QString::fromStdString(t.EmpresaNome).toUpper().toStdString()));
      set("EXTENSO", Variant(Extenso(t.Valor)));
      Recibos.Post();
    }
    // Filling leaves the cursor on the last row, so it goes back to the first for whoever reads
    // next; the grouped path ends the same way.
    Recibos.First();
    return;
  }

  // One receipt per payee, company and settled state, in the order first met.
  using Chave = std::tuple<bool, double, double, bool>;
  // The map orders its keys by value, so this list is what preserves the order in which the groups
  // appeared.
  std::vector<Chave> ordem;
  std::map<Chave, std::vector<const Titulo*>> grupos;
  for (const Titulo& t : titulos) {
    // In layouts C and D a title with no payment on the day is left out altogether, so its value
    // and number don't reach the totals or lists either.
    if (PedeDataPagamento(layout) &&
        std::none_of(t.Pagamentos.begin(), t.Pagamentos.end(), pagaNaData))
      continue;
    // The settled state is part of the key because the closing text and BAIXA_LIQUIDADA hold for
    // the whole receipt and must be true of each title on it.
    const Chave k{t.Cliente, t.Favorecido, t.Empresa, t.Liquidado};
    if (!grupos.count(k)) ordem.push_back(k);
    grupos[k].push_back(&t);
  }
  for (const Chave& k : ordem) {
    const std::vector<const Titulo*>& g = grupos[k];
    // The first title can speak for the payee and the company, since the key makes them equal
    // throughout the group.
    const Titulo& p = *g.front();
    double valor = 0, liquido = 0, acrescimos = 0, descontos = 0, pago = 0, doDia = 0;
    std::string numeros, emissoes, vencimentos, observacoes;
    std::vector<const Pagamento*> todos, historico;
    // Finds the title behind a payment by its address, which stays valid because titulos is
    // constant until Monta returns.
    std::map<const Pagamento*, const Titulo*> donoDe;
    for (const Titulo* t : g) {
      // False selects the single fine, charged once when the title is late.
      const Termos r = CalculaTermos(*t, hoje, false);
      valor += t->Valor;
      liquido += t->Liquido;
      acrescimos += r.Acrescimos();
      descontos += r.Descontos();
      numeros = Junta(numeros, ", ", t->Numero);
      emissoes = Junta(emissoes, ", ", Data(t->Emissao));
      vencimentos = Junta(vencimentos, ", ", Data(t->Vencimento));
      observacoes = Junta(observacoes, "; ", t->Observacao);
      for (const Pagamento& pg : t->Pagamentos) {
        // Unlike the net value in LeTitulos, this sum takes in the rebates: a payment of 90 and a
        // rebate of 10 make VALOR_PAGO 100. Reversals enter with their sign.
        pago += pg.Valor;
        // Holds rebates and reversals too, for layouts that list everything; historico holds just
        // the day's payments.
        todos.push_back(&pg);
        donoDe[&pg] = t;
        if (pagaNaData(pg)) {
          historico.push_back(&pg);
          doDia += pg.Valor;
        }
      }
    }
    Recibos.Append();
    auto set = [&](const char* c, const Variant& v) { Recibos.FieldByName(c).SetValue(v); };
    set("ATUAL_EMISSAO", Variant(emissao));
    set("CODIGO_EMPRESA", Variant(p.Empresa));
    set("CODIGO_FORNECEDOR", Variant(p.Favorecido));
    set("VALOR_LIQUIDO", Variant(Centavos(liquido)));
    set("TIPO_PESSOA", Variant(p.TipoPessoa));
    set("RAZAO_SOCIAL_FORNECEDOR", Variant(p.Nome));
    set("ENDERECO_FORNECEDOR", Variant(p.Endereco));
    set("UF", Variant(p.Uf));
    set("CIDADE_FORNECEDOR", Variant(p.Cidade));
    set("CNPJ", Variant(p.Cnpj));
    set("FONE", Variant(p.Fone));
    set("CODIGO_BANCO", Variant(p.Banco));
    set("CODIGO_AGENCIA", Variant(p.Agencia));
    set("CONTA_CORRENTE_FORNECEDOR", Variant(p.Conta));
    set("RAZAO_SOCIAL_EMPRESA", Variant(p.EmpresaNome));
    set("CIDADE_EMPRESA", Variant(p.EmpresaCidade));
    set("ACRESCIMOS", Variant(Centavos(acrescimos)));
    set("DESCONTOS", Variant(Centavos(descontos)));
    set("NUMERO_TITULO", Variant(numeros));
    set("EMISSAO", Variant(emissoes));
    set("VENCIMENTO", Variant(vencimentos));
    set("OBSERVACAO", Variant(observacoes));
    set("VALOR_TOTAL", Variant(Centavos(valor)));
    set("VALOR_TITULO", Variant(Centavos(valor)));
    set("BAIXA_LIQUIDADA", Variant(p.Liquidado ? 1.0 : 0.0));
    set("SEQUENCIAL_TITULO_PAGAR", Variant(0.0));
    set("VALOR_PAGO", Variant(Centavos(pago)));
    const bool dataDoDia = PedeDataPagamento(layout);
    // Layouts C and D receipt what was paid on the day, the others what has been paid so far.
    const double recebido = dataDoDia ? Centavos(doDia) : Centavos(pago);
    set("VALOR_RECIBO", Variant(recebido));
    set("EXTENSO", Variant(Extenso(dataDoDia ? recebido : Centavos(valor))));
    set("FECHO", Variant(layout == LayoutRecibo::F && !p.Liquidado ? kFechoSimples : kFecho));
    if (dataDoDia) {
      // The first payment of the day tells the whole receipt's reference.
      const Pagamento* primeiro = historico.empty() ? nullptr : historico.front();
      std::string referencia;
      // The date filter leaves each group with at least one payment of the day, so the empty
      // reference is a fallback.
      if (primeiro != nullptr) {
        const Titulo& dono = *donoDe[primeiro];
        // Counts the paying settlements of that title on any date, not just today's: if one was
        // made last month and another today closes it, the count is 2 and the text says "final".
        const int baixas = static_cast<int>(
            std::count_if(dono.Pagamentos.begin(), dono.Pagamentos.end(),
                          [](const Pagamento& x) { return !x.Ocorrencia && x.Pagadora; }));
        referencia = TextoReferencia(baixas, dono.Liquidado && Dia(dono.Baixa) == diaRecibo);
      }
      set("REFERENCIA", Variant(referencia));
      // Layout C stops at four lines, in keeping with its shorter box in Via, while D lists them
      // all. The limit affects the list alone; VALOR_RECIBO still sums every payment of the day.
      const size_t limite = layout == LayoutRecibo::C ? 4 : historico.size();
      std::string formas, notas;
      std::map<const Titulo*, int> pagamentosDoTitulo;
      // Counted ahead of the loop so that the first line of a title already knows whether others
      // follow.
      for (const Pagamento* pg : historico) ++pagamentosDoTitulo[donoDe[pg]];
      for (size_t i = 0; i < historico.size() && i < limite; ++i) {
        const Pagamento& pg = *historico[i];
        const Titulo& dono = *donoDe[&pg];
        std::string d = pg.DescricaoBaixa;
        // Settlement kind 29 is described without its document number.
        if (pg.TipoBaixa != 29) d += " Nº " + pg.Documento;
        d += " do Banco " + pg.Banco + " - " + pg.NomeBanco;
        // The amount is spelled out when a title has more than one payment that day, because the
        // lines would otherwise not show how the money was split.
        if (pagamentosDoTitulo[&dono] > 1)
          d += " no valor de " + dono.Cifra + FormatFloat("#,##0.00", pg.Valor);
        formas = Junta(formas, "\n", d);
      }
      if (layout == LayoutRecibo::C) {
        std::map<const Titulo*, bool> citado;
        int listadas = 0;
        for (const Pagamento* pg : historico) {
          // The limit is on notes written, not payments visited, so payments without an
          // observation don't use it up.
          if (listadas == 4) break;
          if (pg->Observacao.empty()) continue;
          const Titulo* dono = donoDe[pg];
          const std::string prefixo =
              citado[dono] ? std::string(" ") : "Título No. " + dono->Numero + ": ";
          citado[dono] = true;
          notas = Junta(notas, "\n", prefixo + pg->Observacao);
          ++listadas;
        }
      }
      set("FORMAS", Variant(formas));
      set("OBSERVACOES", Variant(notas));
    } else {
      set("REFERENCIA", Variant(std::string("referente ao pagamento do(s):")));
      std::string colunas[4];
      // Goes over the full list, so rebates and both rows of a reversal show up as lines, the
      // latter with opposite signs.
      Formas(todos, colunas);
      set("FORMA_TIPO", Variant(colunas[0]));
      set("FORMA_DOCUMENTO", Variant(colunas[1]));
      set("FORMA_DATA", Variant(colunas[2]));
      set("FORMA_VALOR", Variant(colunas[3]));
    }
    Recibos.Post();
  }
  Recibos.First();
}

// ---------------------------------------------------------------- layouts

RelatorioRecibo::RelatorioRecibo(RecibosPagar& recibos, const EmpresaRecibo& empresa,
                                 std::function<std::string()> logotipo)
    : linhas_(recibos.Recibos), empresa_(empresa) {
  Title = "Recibo";
  marginLeft = marginRight = marginTop = marginBottom = 10;
  // The design is fixed at construction; running Monta later with another layout would change the
  // rows but not the items placed here.
  const LayoutRecibo layout = recibos.Layout;
  if (layout == LayoutRecibo::A) {
    ReciboTitulo();
  } else if (layout == LayoutRecibo::D) {
    // 277 plus the top and bottom margins of 10 makes 297, the height of an A4 page, so each
    // receipt fills a page of its own. Layout D prints a single copy because its list of payment
    // forms has no limit.
    detail.height = 277;
    Via(0, "1ª Via", layout);
  } else {
    detail.height = 277;
    Via(0, "1ª Via", layout);
    // The second copy is the same set of items moved down by 139, about half of the 277 band, and
    // reads the same row.
    Via(139, "2ª Via", layout);
  }
  // The logo of every copy, read once before the print.
  BeforePrint = [this, logotipo, carregado = false](print::BandReport&) mutable {
    // The flag lives inside the callback and is set before the read, so a logo that fails to load
    // isn't tried again.
    if (carregado || !logotipo) return;
    carregado = true;
    QImage logo;
    try {
      const std::string bytes = logotipo();
      logo.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    } catch (...) {
      // A failure to fetch the logo is swallowed on purpose of printing: the image items stay
      // empty and the receipt goes on.
      return;
    }
    // Items are found by kind rather than by name, so the logos of both copies are filled in the
    // same pass.
    for (ReportItem& item : detail.items)
      if (item.kind == print::ItemKind::Image) item.image = logo;
  };
  SetRows(&linhas_);
}

// Adds one full copy of the receipt to the detail band. Vertical positions are relative to y, and
// via is both printed and appended to the item names, which keeps the two copies' names distinct.
void RelatorioRecibo::Via(double y, const std::string& via, LayoutRecibo layout) {
  const double w = BandWidth();
  const ReportFont titulo{"DejaVu Sans", 14, true};
  const ReportFont rotulo{"DejaVu Sans", 8, true};
  const ReportFont texto{"DejaVu Sans", 8};
  const ReportFont valor{"DejaVu Sans", 11, true};
  auto& it = detail.items;
  auto label = [&](const std::string& n, const std::string& t, double x, double yy, double ww,
                   ReportFont f = {"DejaVu Sans", 8, true}, Align a = Align::Left) {
    it.push_back(ReportItem::Label(n + via, t, QRectF(x, y + yy, ww, 4.5), f, a));
  };
  // The text comes from the current row at print time, whereas label fixes its text at
  // construction.
  auto field = [&](const std::string& n, const char* campo, double x, double yy, double ww,
                   double h = 4.5, bool quebra = false, const char* formato = "") {
    ReportItem i = ReportItem::Field(n + via, campo, QRectF(x, y + yy, ww, h), texto);
    i.wordWrap = quebra;
    i.format = formato;
    it.push_back(i);
  };
  const bool f = layout == LayoutRecibo::F;
  ReportItem logo;
  logo.name = "Logo" + via;
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(0, y, 30, 14);
  it.push_back(logo);
  label("Titulo", "  Recibo", 32, 0, 50, titulo);
  label("Via", via, w - 25, 0, 25, rotulo, Align::Right);
  label("lEmpresa", "Empresa", 32, 7, 20);
  // The heading and the declaration use empresa_ rather than the row's company, so they read the
  // same on each receipt of a run.
  label("Empresa", empresa_.RazaoSocial, 52, 7, w - 52, texto);
  label("lFilial", "Filial", 32, 11.5, 20);
  label("Filial", empresa_.Filial, 52, 11.5, 70, texto);
  label("lEndereco", "Endereço", 124, 11.5, 18);
  label("Endereco", empresa_.Endereco, 142, 11.5, w - 142, texto);
  label("lInscricao", f ? "Inscrição Estadual" : "Inscr. Est.", 32, 16, f ? 30 : 20);
  // Layout F has the longer caption, so its value starts at 62 instead of 52.
  label("Inscricao", empresa_.InscricaoEstadual, f ? 62 : 52, 16, 40, texto);
  label("lCnpj", "CNPJ", 104, 16, 10);
  label("Cnpj", empresa_.Cnpj, 114, 16, 40, texto);
  label("lFone", "Fone/Fax", 156, 16, 16);
  label("Fone", empresa_.Fone, 172, 16, w - 172, texto);
  it.push_back(ReportItem::Line("Linha1" + via, QRectF(0, y + 21, w, 0)));
  label("lValor", "Valor Recebido", w - 75, 23, 30, rotulo);
  label("Rs", "R$", w - 44, 23, 6, rotulo);
  {
    ReportItem v = ReportItem::Field("Valor" + via, "VALOR_RECIBO", QRectF(w - 38, y + 22, 38, 6),
                                     valor, Align::Right);
    v.format = "#,0.00;-#,0.00";
    it.push_back(v);
  }
  label("Declaro",
        std::string(f ? "DECLARO, para os devidos fins de direito, ter recebido da empresa "
                      : "DECLARO, para os devidos fins de direito, ter recebido da firma") +
            " " + empresa_.RazaoSocial,
        0, 31, w, texto);
  label("lImportancia", "a importância líquida de R$", 0, 36, 45, texto);
  {
    ReportItem v = ReportItem::Field("Importancia" + via, "VALOR_RECIBO",
                                     QRectF(45, y + 36, 28, 4.5), rotulo, Align::Left);
    v.format = "#,0.00;-#,0.00";
    it.push_back(v);
  }
  field("Extenso", "EXTENSO", 73, 36, w - 73, 9, true);
  field("Referencia", "REFERENCIA", 0, 45.5, w);
  label("lTitulos", "Título(s):", 0, 50, 22);
  field("Titulos", "NUMERO_TITULO", 22, 50, w - 22, 4.5, true);
  label("lEmissao", f ? "Data de Emissão:" : "Emissão(ões):", 0, 55, 28);
  field("Emissao", "EMISSAO", 28, 55, w - 28, 4.5, true);
  // Running position below the fixed part; each optional block moves it down by its own height. It
  // ends at 60 in layout B, 65 in E, 95 in D, 106 in C and 93 in F, and the closing text and
  // signature hang from it.
  double proximo = 60;
  if (layout == LayoutRecibo::E) {
    label("lVencimento", "Vencimento(s):", 0, 60, 28);
    field("Vencimento", "VENCIMENTO", 28, 60, w - 28, 4.5, true);
    proximo = 65;
  }
  if (layout == LayoutRecibo::C || layout == LayoutRecibo::D) {
    label("lFormas", "Através das formas de pagamento:", 0, proximo, w);
    // The height of the box and the step below go together: 4.5 of caption plus 18 fits in 23, and
    // 4.5 plus 30 fits in 35. Change one and the other has to follow.
    field("Formas", "FORMAS", 4, proximo + 4.5, w - 4, layout == LayoutRecibo::C ? 18 : 30, true);
    proximo += layout == LayoutRecibo::C ? 23 : 35;
  }
  if (layout == LayoutRecibo::C) {
    label("lObservacoes", "Observações:", 0, proximo, w);
    field("Observacoes", "OBSERVACOES", 4, proximo + 4.5, w - 4, 18, true);
    proximo += 23;
  }
  if (f) {
    label("lFormas", "Através das formas de Pagamento:", 0, proximo, w);
    // Four boxes side by side, starting at 4, 64, 130 and 158, with the same top and font. Since
    // Formas writes one line per payment in each, a payment reads across; a box too narrow for its
    // text would wrap and break that.
    field("FormaTipo", "FORMA_TIPO", 4, proximo + 4.5, 60, 18, true);
    field("FormaDocumento", "FORMA_DOCUMENTO", 64, proximo + 4.5, 66, 18, true);
    field("FormaData", "FORMA_DATA", 130, proximo + 4.5, 28, 18, true);
    field("FormaValor", "FORMA_VALOR", 158, proximo + 4.5, w - 158, 18, true);
    label("lObservacao", "Observação:", 0, proximo + 23, 22);
    field("Observacao", "OBSERVACAO", 22, proximo + 23, w - 22, 9, true);
    proximo += 33;
  }
  field("Fecho", "FECHO", 0, proximo, w, 9, true);
  // Right-aligned to end at 50, just before the date at 52, so the two read as one phrase.
  label("Cidade", (f ? empresa_.CidadeUf : empresa_.Cidade) + ",", 0, proximo + 11, 50, texto,
        Align::Right);
  field("Data", "ATUAL_EMISSAO", 52, proximo + 11, 60);
  it.push_back(ReportItem::Line("Assinatura" + via, QRectF(110, y + proximo + 20, w - 110, 0)));
  label("lAssinatura", "Assinatura", 110, proximo + 21, w - 110, texto, Align::Center);
  // The payee block starts no higher than 100, which puts it at the same place in B and E (87 and
  // 92 are both raised to 100). In the longer layouts it follows the signature: 93 + 27 = 120 in
  // F.
  const double pessoa = std::max(proximo + 27, 100.0);
  label("lNome", "Nome", 0, pessoa, 18);
  field("Nome", "RAZAO_SOCIAL_FORNECEDOR", 18, pessoa, w - 18);
  label("lEnderecoPessoa", "Endereço", 0, pessoa + 4.5, 18);
  field("EnderecoPessoa", "ENDERECO_FORNECEDOR", 18, pessoa + 4.5, w - 18);
  label("lCidadePessoa", "Cidade", 0, pessoa + 9, 18);
  field("CidadePessoa", "CIDADE_FORNECEDOR", 18, pessoa + 9, 80);
  field("UfPessoa", "UF", 100, pessoa + 9, 10);
  label("lDocumento", "CPF/CNPJ:", 112, pessoa + 9, 18);
  field("DocumentoPessoa", "CNPJ", 130, pessoa + 9, w - 130);
}

// Layout A: a single copy per title, with the amounts itemised rather than declared as received.
void RelatorioRecibo::ReciboTitulo() {
  const double w = BandWidth();
  // Two bands of 138 take 276 of the 277 available, so two receipts fit on a page.
  detail.height = 138;
  const ReportFont titulo{"DejaVu Sans", 14, true};
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  auto& it = detail.items;
  ReportItem logo;
  logo.name = "Logo";
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(0, 0, 30, 14);
  it.push_back(logo);
  it.push_back(
      ReportItem::Label("Titulo", "R E C I B O", QRectF(0, 2, w, 8), titulo, Align::Center));
  const std::pair<const char*, const char*> valores[] = {
      {"VALOR .....................", "VALOR"},
      {"ACRÉSCIMOS..........", "ACRESCIMOS"},
      {"DESCONTOS...........", "DESCONTOS"},
      {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
  double y = 18;
  // The field name also serves as the item name, with "l" and "rs" in front for the caption and
  // the currency sign. The rows fall at 18, 24, 30 and 36, ending above the amount in words at 44.
  for (const auto& [legenda, campo] : valores) {
    it.push_back(
        ReportItem::Label(std::string("l") + campo, legenda, QRectF(w - 90, y, 42, 5), rotulo));
    it.push_back(
        ReportItem::Label(std::string("rs") + campo, "R$", QRectF(w - 46, y, 6, 5), rotulo));
    ReportItem v =
        ReportItem::Field(campo, campo, QRectF(w - 38, y, 38, 5), texto, print::Align::Right);
    v.format = "#,0.00;-#,0.00";
    it.push_back(v);
    y += 6;
  }
  it.push_back(
      ReportItem::Label("lImportancia", "A Importância de :", QRectF(0, 44, 36, 5), rotulo));
  ReportItem extenso = ReportItem::Field("Extenso", "EXTENSO", QRectF(36, 44, w - 36, 10), texto);
  extenso.wordWrap = true;
  it.push_back(extenso);
  it.push_back(ReportItem::Label("lReferente", "Referente a:", QRectF(0, 56, 36, 5), rotulo));
  it.push_back(ReportItem::Field("Referente", "NUMERO_TITULO", QRectF(36, 56, w - 36, 5), texto));
  const std::pair<const char*, const char*> banco[] = {
      {"BANCO", "CODIGO_BANCO"},
      {"AGENCIA", "CODIGO_AGENCIA"},
      {"C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR"}};
  double x = 0;
  // Three pairs of caption and value, each 60 wide, start at 0, 62 and 124.
  for (const auto& [legenda, campo] : banco) {
    it.push_back(
        ReportItem::Label(std::string("l") + campo, legenda, QRectF(x, 63, 24, 5), rotulo));
    it.push_back(ReportItem::Field(campo, campo, QRectF(x + 24, 63, 36, 5), texto));
    x += 62;
  }
  it.push_back(ReportItem::Line("Assinatura", QRectF(0, 84, 110, 0)));
  const std::pair<const char*, const char*> pessoa[] = {
      {"", "RAZAO_SOCIAL_FORNECEDOR"}, {"", "ENDERECO_FORNECEDOR"}, {"", "CIDADE_FORNECEDOR"}};
  // The rows land on 86, 91 and 96, the last being the city; the state is placed at 96 as well, to
  // stand on the same line.
  y = 86;
  for (const auto& [legenda, campo] : pessoa) {
    (void)legenda;
    it.push_back(ReportItem::Field(campo, campo, QRectF(0, y, 110, 5), texto));
    y += 5;
  }
  it.push_back(ReportItem::Field("UF", "UF", QRectF(112, 96, 10, 5), texto));
  it.push_back(ReportItem::Label("lCnpj", "CNPJ/CPF:", QRectF(0, 101, 20, 5), rotulo));
  it.push_back(ReportItem::Field("CNPJ", "CNPJ", QRectF(20, 101, 50, 5), texto));
  it.push_back(ReportItem::Label("lFone", "FONE:", QRectF(72, 101, 12, 5), rotulo));
  it.push_back(ReportItem::Field("FONE", "FONE", QRectF(84, 101, 40, 5), texto));
  it.push_back(ReportItem::Field("RecebemosDe", "RECEBEMOS_DE", QRectF(0, 110, w, 5), rotulo));
  it.push_back(ReportItem::Field("DataVencimentoDesc", "DATA_VENCIMENTO_DESC", QRectF(0, 117, w, 5),
                                 texto, Align::Right));
  // Drawn inside the band, 4 above its lower edge, so it separates this receipt from the next one
  // on the page.
  it.push_back(ReportItem::Line("Corte", QRectF(0, 134, w, 0)));
}

}  // namespace kapro::pagar
