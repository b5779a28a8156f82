// The Filcor firm's standalone-invoice form: not laid out on the text printer but written as a
// text file with its own ESC/P codes, 36 lines a form (16 of header, 14 of items, discounts and
// titles, 3 of footer), 12 rows a form with the page's amount carried, and sent to the
// printer as it is (EnviaBruto). Every listed invoice is written; each is marked printed once
// the file has gone out.
#include <cmath>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/layout/envio_bruto.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using namespace campos;

// Besides the items, discounts and titles, the line that brings the amount forward and the heading
// of the titles count towards these 12.
constexpr int kLinhasFormulario = 12;
const std::string kEsc = "\x1B";

// The invoices are those whose numbers stand in KAPRO.CLAUSULA_IN under CHAVE = 0, so that list
// must be filled before the form is printed. An origin other than 'M' is left out.
const char* const kSqlCabecalho = R"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.DATA_EMISSAO,
  N.VALOR_TOTAL, N.OBSERVACOES_CORPO AS OBSERVACAO_NOTA, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE, C.BAIRRO AS BAIRRO_CLIENTE,
  C.CGC AS CGC_CLIENTE, C.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, C.CEP AS CEP_CLIENTE, C.UF AS UF_CLIENTE, C.TIPO_PESSOA,
  KAPRO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
  AND N.ORIGEM = 'M'
ORDER BY N.SEQUENCIAL_NOTA_SAIDA)";

// Items (I), discounts (D) and the titles by due date and value (T).
const char* const kSqlLinhas = R"(SELECT 'I' AS TIPO, I.DESCRICAO, I.QUANTIDADE, I.VALOR_UNITARIO,
  I.VALOR_TOTAL, 1 AS ORDEM, I.SEQUENCIAL_ITEM_NOTA_SERVICO AS CHAVE, NULL AS VENCIMENTO
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 'D', CASE D.TIPO WHEN 'PR' THEN 'DESCONTO PROMOCIONAL'
    WHEN 'ES' THEN '(#) DESCONTO ESPECIAL' WHEN 'CO' THEN 'DESCONTO CONCEDIDO'
    WHEN 'TR' THEN 'DESCONTO PROMOCIONAL **' ELSE '' END,
  0, D.PERCENTUAL, D.VALOR, 2, D.SEQUENCIAL_NOTA_SAIDA_DESCONTO, NULL
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 'T', NVL(TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY'), 'C/APRES'), 0, NVL(T.VALOR, 0), 0, 3,
  0, T.DATA_VENCIMENTO
FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
GROUP BY T.DATA_VENCIMENTO, T.VALOR
ORDER BY 6, 7, 8)";

const char* const kSqlMarca = R"(UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I'
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";
// Used when the forms are not controlled: it stores the series and the number along with the
// printed status.
const char* const kSqlMarcaNumero = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = 'U', NOTA_SAIDA = :NOTA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// Text then blanks to exactly `tamanho` characters.
std::string AlinhaEsquerda(std::string_view texto, int tamanho) {
  // Adding the full width in blanks before the cut covers both cases: with width 5, "ABC" gets two
  // blanks and "ABCDEFG" becomes "ABCDE".
  return Primeiros(std::string(texto) + Espacos(tamanho), tamanho);
}

std::string Dinheiro(const char* formato, double valor, int largura) {
  return AlinhaDireita(FormatFloat(formato, valor), largura);
}

// Collects the text of all the invoices in memory, so nothing reaches the printer until the last
// one is written.
class Arquivo {
 public:
  // The line end is added even to a line holding nothing but printer codes, so each call moves the
  // paper and counts in the form's 36 lines.
  void Linha(const std::string& texto = {}) { texto_ += texto + "\r\n"; }
  void PulaLinhas(int n) {
    for (int k = 0; k < n; ++k) Linha();
  }
  const std::string& Texto() const { return texto_; }

 private:
  std::string texto_;
};

// Writes exactly 16 lines, those with codes alone included; one more or less would shift
// everything below on the form. ESC G and ESC H turn double-strike on and off around the number.
void Cabecalho(Arquivo& a, const Registro& r, double numero, bool continuacao) {
  a.Linha(kEsc + "0");
  a.Linha(kEsc + "2");
  a.Linha(kEsc + "G");
  a.Linha(kEsc + "\x12" + Espacos(69) + AlinhaDireita(FormatFloat("#######0", numero), 8));
  a.Linha(kEsc + "H");
  a.Linha();
  a.Linha(Espacos(60) + AlinhaEsquerda(r.Texto("CODIGO_NATUREZA_OPERACAO"), 7));
  a.Linha(Espacos(60) + r.Texto("DATA_EMISSAO"));
  a.PulaLinhas(2);
  a.Linha(Espacos(8) + AlinhaEsquerda(r.Texto("RAZAO_SOCIAL_CLIENTE"), 44) +
          Espacos(continuacao ? 13 : 4) + r.Texto("CEP_CLIENTE"));
  // Fixed widths keep the second field in place whatever the length of the first: 8 + 35 + 13 here
  // and 8 + 27 + 21 on the next line both put it after 56 characters.
  a.Linha(Espacos(8) + AlinhaEsquerda(r.Texto("ENDERECO_CLIENTE"), 35) + Espacos(13) +
          AlinhaEsquerda(r.Texto("BAIRRO_CLIENTE"), 17));
  a.Linha(Espacos(8) + AlinhaEsquerda(r.Texto("CIDADE_CLIENTE"), 27) + Espacos(21) +
          r.Texto("UF_CLIENTE"));
  a.Linha(Espacos(8) + AlinhaEsquerda(DocumentoPorTipo(r), 23) + Espacos(24) +
          AlinhaEsquerda(r.Texto("INSCRICAO_ESTADUAL_CLIENTE"), 16));
  a.PulaLinhas(2);
}

// One invoice's forms: rows 12 to a form, the form's amount carried to the next one.
void Formularios(Arquivo& a, db::Connection& conn, const Registro& r, double numero) {
  Cabecalho(a, r, numero, false);
  const auto linhas = Consulta(conn, kSqlLinhas, {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  int naFolha = 0;
  // The next line of the 14-line middle area, numbered 21 to 34; it decides how many blank lines
  // close the form, while naFolha decides when the form is full.
  int contador = 21;
  bool transporte = false;
  bool cabecalhoTitulos = true;
  double soma = 0;
  for (const Registro& l : linhas) {
    // The amount is brought forward only when another row follows, and soma then starts again from
    // 0. What is carried is the form's own sum: forms with items of 100 and 50 carry 100, then 50.
    if (transporte && soma != 0) {
      a.Linha(Espacos(7) + "DE TRANSPORTE" + Espacos(40) + Dinheiro("##,###,##0.00", soma, 12));
      soma = 0;
      transporte = false;
      ++naFolha;
    }
    ++naFolha;
    const std::string tipo = l.Texto("TIPO");
    if (tipo == "I") {
      a.Linha(" " + Dinheiro("#,###,##0", l.Numero("QUANTIDADE"), 8) + " " +
              AlinhaEsquerda(l.Texto("DESCRICAO"), 38) + " " +
              Dinheiro("##,###,##0.0000", l.Numero("VALOR_UNITARIO"), 9) + "  " +
              Dinheiro("#,###,##0.00", l.Numero("VALOR_TOTAL"), 10));
      // Only items add to the amount carried; discounts and titles print without changing it.
      soma += l.Numero("VALOR_TOTAL");
    } else if (tipo == "D") {
      // In a discount row the query puts the percentage in VALOR_UNITARIO; in a title row the same
      // column holds the title's value.
      a.Linha("  " +
              AlinhaEsquerda(l.Texto("DESCRICAO") + " (" +
                                 Dinheiro("##0.00%", l.Numero("VALOR_UNITARIO"), 7) + " )",
                             40) +
              Espacos(16) + Dinheiro("##,###,##0.00", l.Numero("VALOR_TOTAL"), 12));
    } else {
      // The query sorts the titles last, so the heading comes once per invoice, before the first
      // title. It takes a line of its own, hence the extra step of both counters.
      if (cabecalhoTitulos) {
        a.Linha(Espacos(12) + "VENCIMENTO(s):");
        ++naFolha;
        ++contador;
        cabecalhoTitulos = false;
      }
      a.Linha(Espacos(13) + l.Texto("DESCRICAO") + "  -  " +
              Dinheiro("##,###,##0.00", l.Numero("VALOR_UNITARIO"), 12));
    }
    // The test is >= because the titles' heading can take naFolha from 11 to 13 in a single row.
    if (naFolha >= kLinhasFormulario) {
      // Every full form breaks: the forms follow the rows actually written.
      transporte = true;
      a.Linha(kEsc + "\x12" + Espacos(5) + "A TRANSPORTAR" + Espacos(40) +
              Dinheiro("##,###,##0.00", soma, 12));
      // With 12 rows the form closes at 16 + 12 + 1 + 7 = 36 lines, and the next header starts at
      // the top of a new form.
      a.PulaLinhas(7);
      Cabecalho(a, r, numero, true);
      contador = 21;
      naFolha = 0;
    }
    ++contador;
  }
  // Fills the middle area: after three rows contador is 24, and 11 blank lines bring it to 14.
  for (; contador <= 34; ++contador) a.Linha();
  const std::string observacao = RemoveQuebraLinha(r.Texto("OBSERVACAO_NOTA"));
  const std::string total = Dinheiro("#,###,##0.00", r.Numero("VALOR_TOTAL"), 12);
  if (!observacao.empty()) {
    a.Linha(" " + Trecho(observacao, 1, 55));
    a.Linha(" " + AlinhaEsquerda(Trecho(observacao, 56, 55), 55));
    // The last piece is padded to 55 characters so that the total keeps its column. The remark
    // prints up to its 165th character.
    a.Linha(" " + AlinhaEsquerda(Trecho(observacao, 111, 55), 55) + " " + total);
  } else {
    a.PulaLinhas(2);
    a.Linha(Espacos(58) + total);
  }
  // contador comes out of the fill as 35, so this runs from 41 to 43: three blank lines, and 16 +
  // 14 + 3 + 3 = 36.
  for (contador += 6; contador <= 43; ++contador) a.Linha();
}

}  // namespace

void ImprimeNotaAvulsaFilcor(db::Connection& conn, FormNotaAvulsa*, print::TRDprint& rd) {
  const auto notas = Consulta(conn, kSqlCabecalho, {});
  const bool controlados = FormulariosControlados(conn);
  Arquivo arquivo;
  // The number printed and stored: the invoice's own.
  for (const Registro& r : notas) Formularios(arquivo, conn, r, r.Numero("NOTA_SAIDA"));
  // An exception here leaves the function before any update, so the invoices keep their status.
  EnviaBruto(rd.PortaComunicacao, Utf8ToCp1252(arquivo.Texto()), rd.Titulo);
  // The invoices are marked once the file has gone out, all together.
  const bool propria = !conn.InTransaction();
  // A transaction is opened only when the caller has none; otherwise the updates join the
  // caller's, which decides on commit or rollback.
  if (propria) conn.StartTransaction();
  try {
    for (const Registro& r : notas) {
      if (controlados)
        conn.ExecSQL(kSqlMarca, {r.Valor("SEQUENCIAL_NOTA_SAIDA")});
      else
        conn.ExecSQL(kSqlMarcaNumero, {Variant(FormatFloat("0", r.Numero("NOTA_SAIDA"))),
                                       r.Valor("SEQUENCIAL_NOTA_SAIDA")});
    }
    if (propria) conn.Commit();
  } catch (...) {
    // With a transaction of its own, one failed update undoes the marks of all the invoices,
    // though the text has already been sent. The error goes on to the caller either way.
    if (propria) conn.Rollback();
    throw;
  }
}

}  // namespace kapro::prints::avulsa
