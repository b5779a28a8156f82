/*
 * Copies the rows of the data set into records in one pass, then checks, draws and numbers the
 * titles from those copies. The three steps must walk the records in the same order, because each
 * counts up from the first number on its own: the title at index k is checked, printed and stored
 * with first + k. The later functions build the items that the banks' layouts are made of; their
 * lambdas run only when a page is drawn, with that title's record.
 */
#include "prints/boletos/boletos.h"

#include <algorithm>

#include "boleto/encargos_titulo.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::prints::boletos {
namespace {

// P is the title about to be numbered and serves only to find its bank; T is whichever title of
// that bank holds the number, possibly P itself.
constexpr const char* kSqlNumeroEmUso =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER T "
    "JOIN KAPRO_FIN.TITULO_RECEBER P ON P.CODIGO_BANCO = T.CODIGO_BANCO "
    "WHERE P.SEQUENCIAL_TITULO_RECEBER = :SEQ AND T.NUMERO_TITULO_BANCO = :NUMERO";

constexpr const char* kSqlNumeraTitulo =
    "update KAPRO_FIN.TITULO_RECEBER\n"
    "set NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'\n"
    "where SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber";

constexpr const char* kSqlObservacoes =
    "Select Observacao2 from Kapro_Fin.Titulo_Receber_Observacao "
    " where sequencial_titulo_receber = :seq ";

// Plain digits, used both for the search and for the stored value, so the two compare equal; the
// printed number is formatted separately.
std::string NumeroTexto(double n) {
  return FormatFloat("0", n);
}

// "Nota Fiscal: " and the title's observations joined by "/", cut in the two lines of the form;
// nothing without a cooperative code.
void Observacoes(db::Connection& conn, Registro& r) {
  const Variant cooperativa = LeConfiguracao(conn, "CODIGO_COOPERATIVA");
  if (cooperativa.IsNull() || cooperativa.AsFloat() <= 0) return;
  auto st = conn.Prepare(kSqlObservacoes);
  st->SetParam("seq", Variant(static_cast<int64_t>(r.Numero("SEQUENCIAL_TITULO_RECEBER"))));
  st->Execute();
  // Two rows "123" and "124" give "Nota Fiscal: 123/124".
  std::string texto;
  while (st->Next()) texto += (texto.empty() ? "Nota Fiscal: " : "/") + st->Value(0).AsString();
  if (texto.empty()) return;
  r.Define("OBSERVACAO_1", Variant(Trecho(texto, 1, 55)));
  r.Define("OBSERVACAO_2", Variant(Trecho(texto, 56, 111)));
}

// A title of the run may keep the number it holds; any other title of its bank may not.
void RecusaNumerosEmUso(db::Connection& conn, const std::vector<Registro>& titulos, double n) {
  // A number held within the run is no conflict, since Numera replaces it. If A holds 101 and B
  // holds 102, a reprint from 102 gives A 102 and B 103.
  std::vector<double> daCorrida;
  for (const Registro& t : titulos) daCorrida.push_back(t.Numero("SEQUENCIAL_TITULO_RECEBER"));
  for (const Registro& t : titulos) {
    auto st = conn.Prepare(kSqlNumeroEmUso);
    st->SetParam("SEQ", t.Valor("SEQUENCIAL_TITULO_RECEBER"));
    st->SetParam("NUMERO", Variant(NumeroTexto(n)));
    st->Execute();
    while (st->Next())
      if (std::find(daCorrida.begin(), daCorrida.end(), st->Value(0).AsFloat()) == daCorrida.end())
        throw Exception("O número de boleto " + NumeroTexto(n) +
                        " já foi dado a outro título deste banco. Informe outro número inicial!");
    ++n;
  }
}

void Numera(db::Connection& conn, const std::vector<Registro>& titulos, double n) {
  // Joins a transaction the caller has open and leaves its commit or rollback to the caller.
  // Otherwise it opens its own, so a failure part way leaves no title numbered.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    for (const Registro& t : titulos)
      conn.ExecSQL(kSqlNumeraTitulo,
                   {Variant(NumeroTexto(n++)), t.Valor("SEQUENCIAL_TITULO_RECEBER")});
    if (propria) conn.Commit();
  } catch (...) {
    if (propria) conn.Rollback();
    // Passed on so that ImprimeBoletos stops before it sends the pages.
    throw;
  }
}

}  // namespace

void ImprimeBoletos(const LayoutBoleto& layout, db::Connection& conn, data::DataSet& boletos,
                    print::TRDprint& rd) {
  boletos.Open();
  // Read before the loop, while the data set stands on its first row.
  const double primeiro = boletos.FieldByName("numero_primeiro_boleto").AsFloat();
  const bool comMora = std::find(layout.colunas.begin(), layout.colunas.end(), "MORA_DIARIA") !=
                       layout.colunas.end();
  // The setting is read only for layouts that list MORA_DIARIA; the others need no interest.
  const Variant calculoMora = comMora ? LeConfiguracao(conn, "calculo_mora") : Variant();
  const std::string mora = calculoMora.IsNullOrEmpty() ? "" : calculoMora.AsString();
  boletos.First();
  std::vector<Registro> titulos;
  for (; !boletos.Eof(); boletos.Next()) {
    Registro r;
    for (const std::string& c : layout.colunas) r.Define(c, boletos.FieldByName(c).Value());
    // The record is not in the list yet, so the size is its index: from 1000, the third title gets
    // 1002.
    r.Define("NUMERO_BOLETO", Variant(primeiro + static_cast<double>(titulos.size())));
    // The layouts print the interest of a day as an amount.
    if (comMora)
      r.Define("MORA_DIARIA",
               Variant(ValorMoraTitulo(mora, r.Numero("VALOR"), r.Numero("MORA_DIARIA"))));
    if (layout.observacoes) Observacoes(conn, r);
    titulos.push_back(std::move(r));
  }
  // Must precede Abrir, so that a refused series leaves no print job open.
  RecusaNumerosEmUso(conn, titulos, primeiro);

  // Set before Abrir; a layout without a page leaves the caller's settings untouched.
  if (layout.pagina) {
    rd.FonteTamanhoPadrao = layout.pagina->passo;
    rd.TamanhoQteColunas = layout.pagina->colunas;
    rd.TamanhoQteLinhas = layout.pagina->linhas;
    if (layout.pagina->lpp) rd.TamanhoQteLPP = *layout.pagina->lpp;
  }
  rd.Abrir();
  for (size_t k = 0; k < titulos.size(); ++k) {
    // Breaks before each title but the first, so no blank page follows the last.
    if (k > 0) rd.Novapagina();
    Imprime(rd, layout.itens, titulos[k]);
  }
  // Asked after the pages are drawn and before any number is stored, so a cancel only has to
  // discard the drawn pages.
  if (!rd.Setup()) {
    rd.Descarta(0);
    return;
  }
  // Stored before the pages go out: if the update throws, Fechar is not reached and no boleto is
  // printed with an unsaved number.
  Numera(conn, titulos, primeiro);
  rd.Fechar();
}

Campo Direita(int linha, int k, std::function<std::string(const Registro&)> valor) {
  // The field starts at column 1 and is k - 1 wide, so k = 81 ends the text in column 80.
  return Calc(linha, 1, std::move(valor)).Alinha(k - 1);
}

Campo ValorTitulo(int linha, int k) {
  return Direita(linha, k, [](const Registro& r) {
    return FloatToStrF(r.Numero("VALOR"), FloatFormat::Number, 15, 2);
  });
}

Campo Moeda(int linha, int coluna, std::string coluna_dados) {
  // The column name is moved into the lambda because it is used at drawing time, after this
  // function has returned.
  return Calc(linha, coluna, [c = std::move(coluna_dados)](const Registro& r) {
    return FloatToStrF(r.Numero(c), FloatFormat::Currency, 15, 2);
  });
}

Campo Vencimento(int linha, int coluna) {
  return Txt(linha, coluna, "DATA_VENCIMENTO")
      .Em({print::TTipoFonte::negrito, print::TTipoFonte::comp12});
}

Campo NumeroBoleto(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    return FloatToStrF(r.Numero("NUMERO_BOLETO"), FloatFormat::Number, 15, 0);
  });
}

Campo Juntos(int linha, int coluna, std::vector<std::string> colunas_dados) {
  return Calc(linha, coluna, [cs = std::move(colunas_dados)](const Registro& r) {
    std::string texto;
    // The separator goes before each column but the first, even when a column is empty.
    for (size_t k = 0; k < cs.size(); ++k) texto += (k ? " - " : "") + r.Texto(cs[k]);
    return texto;
  });
}

Bloco Sacado(int linha, int coluna, std::optional<print::TFonte> fonte) {
  Bloco b{Juntos(linha, coluna, {"RAZAO_SOCIAL", "CNPJ_CLIENTE"}),
          Juntos(linha + 1, coluna, {"ENDERECO", "BAIRRO"}),
          Juntos(linha + 2, coluna, {"CEP", "CIDADE", "UF"})};
  // Without a font the items keep the one they were built with; a given font applies to the three
  // lines alike.
  if (fonte)
    for (Campo& c : b) c.fonte = fonte;
  return b;
}

Bloco SacadoNomeCgc(int linha, int coluna) {
  return {Txt(linha, coluna, "NOME_CGC_CLIENTE"), Juntos(linha + 1, coluna, {"ENDERECO", "BAIRRO"}),
          Juntos(linha + 2, coluna, {"CEP", "CIDADE"})};
}

Bloco LinhasObservacao(int linha) {
  return {Txt(linha, 1, "OBSERVACAO_1").Em(print::TTipoFonte::comp20),
          Txt(linha + 1, 1, "OBSERVACAO_2").Em(print::TTipoFonte::comp20)};
}

}  // namespace kapro::prints::boletos
