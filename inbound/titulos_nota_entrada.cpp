/*
 * Works out how much of an inbound invoice still needs payable titles, creates them, links
 * supplier advances and removes both again. The amount comes from ValorNotaTitulos, on which
 * TotalCusto and ValorTituloAGerar build. Two tables carry the state: TITULO_PAGAR holds the
 * titles and the invoice they belong to, VENCIMENTOS_NOTA how much of a title an invoice consumes,
 * so one advance can serve several invoices. VencimentoNovoTitulo must fill the CLAUSULA_IN list
 * before BuscaVencimentoCondicaoPagamento reads it for sales orders. Business refusals leave as
 * ERecusaNota with a severity; missing rows and failed calls leave as Exception.
 */
#include "inbound/titulos_nota_entrada.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/linhas_nota_entrada.h"
#include "platform/net/http.h"

namespace kapro::entrada {

// Scalar subquery meant to be spliced into a larger statement, which must bind :ESP itself.
// GeraTitulosParcelas uses the same bind for the species column, so both columns describe one
// species; an unknown or null species gives a null code.
const char* const kSqlCodigoEspecie =
    "(SELECT CODIGO_ESPECIE FROM KAPRO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = :ESP)";

// Own titles and linked titles in one list. The first half takes titles that point at the invoice
// and have no VENCIMENTOS_NOTA row, the second those with a row for it, so a linked title is not
// listed twice. VALOR is the full value, VALOR_TITULO the part this invoice uses: an advance of
// 1000 with 300 consumed here shows 1000 and 300. ExcluiTitulosNota reads columns by position (0,
// 1, 3 and 9), so a change of column order must be carried there. ORDER BY 3 is the due date.
const char* const kSqlTitulosNota =
    "SELECT /*PRG #1754*/ T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_VENCIMENTO, "
    "T.ORIGEM, T.MULTA, T.MORA_DIARIA, I.CIFRA, NVL(T.VALOR, T.VALOR_TITULO) VALOR, "
    "NVL(T.VALOR, T.VALOR_TITULO) VALOR_TITULO, T.DATA_BAIXA, T.CODIGO_FORNECEDOR, "
    "T.SITUACAO_APROVACAO, T.SEQUENCIAL_TRIBUTACAO_ENTRADA FROM KAPRO_FIN.TITULO_PAGAR T LEFT JOIN "
    "KAPRO_FIN.INDICE I ON "
    "I.CODIGO_INDICE = T.CODIGO_INDICE WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA X WHERE X.SEQUENCIAL_TITULO_PAGAR "
    "= T.SEQUENCIAL_TITULO_PAGAR) "
    "UNION ALL SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.ORIGEM, "
    "T.MULTA, T.MORA_DIARIA, I.CIFRA, NVL(T.VALOR, T.VALOR_TITULO) VALOR, V.VALOR_PAGO "
    "VALOR_TITULO, T.DATA_BAIXA, T.CODIGO_FORNECEDOR, T.SITUACAO_APROVACAO, "
    "T.SEQUENCIAL_TRIBUTACAO_ENTRADA FROM KAPRO_MAT.VENCIMENTOS_NOTA V JOIN KAPRO_FIN.TITULO_PAGAR "
    "T ON T.SEQUENCIAL_TITULO_PAGAR = "
    "V.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = "
    "T.CODIGO_INDICE WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY 3";

// Advances and contract titles with a balance left. The supplier matches by its own CGC, as head
// office, as branch or as sister branch under the same CGC_MATRIZ; the company matches itself, its
// head and the branches of either. The balance counts the consumption of all invoices: 1000 with
// 300 used shows VALOR_ABERTO 700, and once the other 700 is used the title drops out. Unpaid
// titles are listed too, so whoever links one must test DATA_BAIXA. The LEFT JOIN keeps titles
// without an advance record, with null order columns.
const char* const kSqlAdiantamentos =
    "SELECT /*PRG 1766*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, T.DATA_EMISSAO, "
    "T.NUMERO_TITULO, T.DATA_VENCIMENTO, NVL(T.VALOR, T.VALOR_TITULO) VALOR, T.DATA_BAIXA, "
    "NVL(T.VALOR, T.VALOR_TITULO) - NVL((SELECT SUM(V.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA "
    "V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_ABERTO, "
    "NVL((SELECT SUM(R.VALOR) FROM KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO AR JOIN "
    "KAPRO_FIN.TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER "
    "WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR AND R.DATA_BAIXA IS "
    "NULL), 0) RESSARCIMENTO_ABERTO, CASE T.ORIGEM WHEN 'M' THEN 'Materiais' WHEN 'T' THEN "
    "'Contratos' WHEN 'A' THEN 'Adiantamento' WHEN 'D' THEN 'Diversos' WHEN 'P' THEN "
    "'Previsões' ELSE '' END DESCRICAO_ORIGEM, T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL "
    "RAZAO_SOCIAL_FORNECEDOR, CASE WHEN NVL(A.ANO_ORDEM_COMPRA, 0) <> 0 AND "
    "NVL(A.NUMERO_ORDEM_COMPRA, 0) <> 0 THEN A.ANO_ORDEM_COMPRA || '/' || A.NUMERO_ORDEM_COMPRA "
    "END OC, A.ANO_ORDEM_COMPRA, A.NUMERO_ORDEM_COMPRA, CASE WHEN T.SITUACAO_APROVACAO = 'A' "
    "THEN 1 ELSE 0 END SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_PAGAR T JOIN "
    "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR LEFT JOIN "
    "KAPRO_FIN.ADIANTAMENTO_FORNECEDOR A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR "
    "WHERE T.ORIGEM IN ('A', 'T') AND (F.CGC = :CGC_FORNECEDOR OR F.CGC_MATRIZ = "
    ":CGC_FORNECEDOR OR F.CGC_MATRIZ IN (SELECT X.CGC_MATRIZ FROM KAPRO_MAT.FORNECEDOR X WHERE "
    "X.CGC = :CGC_FORNECEDOR) OR F.CGC IN (SELECT X.CGC_MATRIZ FROM KAPRO_MAT.FORNECEDOR X WHERE "
    "X.CGC = :CGC_FORNECEDOR)) AND (T.CODIGO_EMPRESA = "
    ":CODIGO_EMPRESA OR T.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FI "
    "WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA) OR T.CODIGO_EMPRESA IN (SELECT "
    "FI.CODIGO_EMPRESA_FILIAL FROM KAPRO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "OR FI.CODIGO_EMPRESA IN (SELECT FM.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FM WHERE "
    "FM.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) AND NVL(T.VALOR, T.VALOR_TITULO) > "
    "NVL((SELECT SUM(V.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE "
    "V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) ORDER BY A.ANO_ORDEM_COMPRA, "
    "A.NUMERO_ORDEM_COMPRA, T.DATA_VENCIMENTO";

namespace {

// An advance or contract title leaves the invoice: its invoice and its VENCIMENTOS_NOTA row.
void Desvincula(db::Connection& conn, double nota, double titulo) {
  // The title itself survives with its value. Nothing commits here: both callers hold a
  // transaction, so the two halves of the link go together.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(titulo)});
  // Limited to this invoice, because the same title may have rows for other invoices whose
  // consumption must stay. Removing the row gives the amount back to the balance in
  // kSqlAdiantamentos.
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(nota), Variant(titulo)});
}

// The species of the invoice's category, when the database user may issue it.
const char* const kEspecieCategoriaDoUsuario =
    "SELECT U.SEQUENCIAL_ESPECIE_TITULO FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
    "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "N.SEQUENCIAL_CATEGORIA_ENTRADA JOIN KAPRO_FIN.ESPECIE_TITULO_USUARIO U ON "
    "U.SEQUENCIAL_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO WHERE N.SEQUENCIAL_NOTA_ENTRADA = "
    ":NOTA AND U.USUARIO = UPPER(TRIM(USER))";

// Runs a query whose one bind is the invoice and reads its first value as a number.
double Valor(db::Connection& conn, const char* sql, double nota) {
  // Null or empty counts as 0, so callers cannot tell a missing invoice from a zero amount.
  const Variant v = conn.SelectValue(sql, {Variant(nota)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

}  // namespace

// Adds up the credited tax of the invoice's lines of tax type 1, leaving out tributation type 2
// and lines that are not positive. An invoice id of 0 or less answers 0 without a query.
double ValorNotaTransferenciaICMS(db::Connection& conn, double nota) {
  if (nota <= 0) return 0;
  return Valor(conn,
               "SELECT NVL(SUM(IMPOSTO_CREDITADO), 0) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND CODIGO_TIPO_IMPOSTO = 1 AND "
               "NVL(CODIGO_TIPO_TRIBUTACAO, 0) <> 2 AND IMPOSTO_CREDITADO > 0",
               nota);
}

// The amount the titles of the invoice must add up to: its total or, for a zero total in a
// category marked NOTA_TRANSFERENCIA_ICMS, the transferred tax.
double ValorNotaTitulos(db::Connection& conn, double nota) {
  const double total = Valor(conn,
                             "SELECT NVL(VALOR_TOTAL, 0) FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                             "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                             nota);
  // The category is queried just when the total is 0, thanks to the short circuit. A total of 500
  // returns 500 whatever the category; a total of 0 with the flag at 1 and 180 of credited tax
  // returns 180; a total of 0 without the flag stays 0.
  if (total != 0 ||
      Valor(conn,
            "SELECT NVL(C.NOTA_TRANSFERENCIA_ICMS, 0) FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
            "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
            "N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
            nota) != 1)
    return total;
  return ValorNotaTransferenciaICMS(conn, nota);
}

// Compares the cost rows of the invoice with the same base the titles use: an amount of 1000 with
// 600 in cost rows leaves 400 to distribute. The difference is not clamped, so it is negative when
// the rows exceed the amount.
TotalCustoNota TotalCusto(db::Connection& conn, double nota) {
  TotalCustoNota t;
  t.Distribuido = Valor(conn,
                        "SELECT NVL(SUM(VALOR), 0) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                        "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                        nota);
  t.ADistribuir = ValorNotaTitulos(conn, nota) - t.Distribuido;
  return t;
}

// What a new title may still be worth. The two sums do not overlap, since the second skips titles
// that have a VENCIMENTOS_NOTA row: with a total of 1000, an advance consumed for 300 and an own
// title of 200, the answer is 500.
double ValorTituloAGerar(db::Connection& conn, double nota) {
  const double total = ValorNotaTitulos(conn, nota);
  // What titles already pay: linked ones by what the invoice consumes, own ones by value. A
  // title of a withheld tax or of the DIFAL (it carries its tax line) pays no part of the
  // supplier's amount: the withholding is taken off the new title apart.
  const double usado =
      Valor(conn,
            "SELECT NVL(SUM(V.VALOR_PAGO), 0) FROM KAPRO_MAT.VENCIMENTOS_NOTA V JOIN "
            "KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR "
            "WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
            nota) +
      Valor(conn,
            "SELECT NVL(SUM(NVL(T.VALOR, T.VALOR_TITULO)), 0) FROM KAPRO_FIN.TITULO_PAGAR T WHERE "
            "T.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(T.ORIGEM, 'M') NOT IN ('A', 'T') AND "
            "T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL AND NOT EXISTS (SELECT 1 FROM "
            "KAPRO_MAT.VENCIMENTOS_NOTA X WHERE X.SEQUENCIAL_TITULO_PAGAR = "
            "T.SEQUENCIAL_TITULO_PAGAR)",
            nota);
  // Amounts are compared through Centavos, so a floating-point residue of the sums does not decide
  // the outcome. A zero total with titles already present does not stop here but at the next test.
  if (fiscal::Centavos(usado) == 0 && fiscal::Centavos(total) == 0)
    throw ERecusaNota(
        "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!",
        TipoRecusa::Advertencia);
  // Titles equal to the total pass, and the result is then 0; a caller must be ready for that.
  if (fiscal::Centavos(usado) > fiscal::Centavos(total))
    throw ERecusaNota(
        "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao "
        "valor total da nota!",
        TipoRecusa::Advertencia);
  return fiscal::ArredondaFiscal(total - usado);
}

// Withheld tax to take off the supplier's amount. A withholding without a title of its own counts
// as it is; one that generates a title counts only if its type also has CONSIDERA_VALOR_FINANCEIRO
// at 1. ValorTituloAGerar does not deduct this sum.
double RetidoNota(db::Connection& conn, double nota) {
  return Valor(conn,
               "SELECT NVL(SUM(TE.IMPOSTO_CREDITADO), 0) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE JOIN "
               "KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = TE.CODIGO_TIPO_IMPOSTO WHERE "
               "TE.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(TI.RETENCAO_FONTE, 0) = 1 AND "
               "((NVL(TI.GERA_TITULO_PAGAR, 0) = 1 AND NVL(TI.CONSIDERA_VALOR_FINANCEIRO, 0) = 1) "
               "OR NVL(TI.GERA_TITULO_PAGAR, 0) = 0)",
               nota);
}

// Lists the withheld taxes of the invoice that must generate a title but have no
// TIPO_IMPOSTO_TITULO row for the invoice's company. An empty answer means nothing is missing.
// DISTINCT keeps a tax spread over several lines from being named repeatedly.
std::string RetidosSemParametro(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT DISTINCT TI.CODIGO_TIPO_IMPOSTO, TI.DESCRICAO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA TE "
      "JOIN KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = TE.CODIGO_TIPO_IMPOSTO JOIN "
      "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = TE.SEQUENCIAL_NOTA_ENTRADA WHERE "
      "TE.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(TI.RETENCAO_FONTE, 0) = 1 AND "
      "NVL(TI.GERA_TITULO_PAGAR, 0) = 1 AND NOT EXISTS (SELECT 1 FROM "
      "KAPRO_FIS.TIPO_IMPOSTO_TITULO P WHERE P.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND "
      "P.CODIGO_TIPO_IMPOSTO = TI.CODIGO_TIPO_IMPOSTO) ORDER BY TI.CODIGO_TIPO_IMPOSTO");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  // Each type is preceded by its own line break, giving "\r3-Name\r7-Name", so the heading needs
  // no break after it and an untouched string still means that no row came.
  std::string tipos;
  while (st->Next()) tipos += "\r" + FormatFloat("0", st->AsFloat(0)) + "-" + st->AsString(1);
  if (tipos.empty()) return {};
  return "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo "
         "Imposto!\rTipo Imposto: " +
         tipos;
}

// The parcels in which a freight invoice is paid to its carrier. The list is empty unless the
// category is freight, the supplier shares its ID_ENTIDADE with a carrier that has a parcel rule,
// and the financial freight closing is switched on.
std::vector<ParcelaTransportadora> ParcelasTransportadora(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT P.NUMERO, P.PERCENTUAL, NVL(P.DIAS_VENCIMENTO, 0), (SELECT MAX(U.NUMERO) FROM "
      "KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS U WHERE U.ID_TRANSP_PARAMETROS_REGRAS = "
      "T.ID_TRANSP_PARAMETROS_REGRAS), NVL(T.CRITERIO_APROVACAO_PARCELAS, 'T') FROM "
      "KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON "
      "C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA JOIN KAPRO_MAT.FORNECEDOR "
      "F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR JOIN KAPRO_VEN.TRANSPORTADORA T ON "
      "T.ID_ENTIDADE = F.ID_ENTIDADE JOIN KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS P ON "
      "P.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS WHERE "
      "N.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(C.FRETE, 0) = 1 AND "
      "NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0) > 0 AND (SELECT "
      "NVL(MAX(K.UTILIZA_FECHAMENTO_FIN_FRETE), "
      "0) FROM KAPRO.CONFIG_KAPRO K) = 1 ORDER BY P.NUMERO");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  std::vector<ParcelaTransportadora> parcelas;
  // Values are placed by position, so the SELECT order must follow the member order of
  // ParcelaTransportadora. The fourth column is the highest parcel number of the rule, the same in
  // every row; ordering by number matters because the last entry later absorbs the rounding.
  while (st->Next())
    parcelas.push_back({static_cast<int>(st->AsFloat(0)), st->AsFloat(1),
                        static_cast<int>(st->AsFloat(2)), static_cast<int>(st->AsFloat(3)),
                        st->AsString(4)});
  return parcelas;
}

// Splits a value by percentages so that the parts add up to it exactly. The caller chooses the
// rounding of all parts but the last.
std::vector<double> ValoresParcelas(const std::vector<double>& percentuais, double valor,
                                    double (*arredonda)(double)) {
  std::vector<double> valores;
  double somado = 0;
  for (size_t i = 0; i < percentuais.size(); ++i) {
    // The last part is the remainder and its percentage is not used. Three parts of 33.33 on 100
    // give 33.33, 33.33 and 33.34; a single part takes the whole value, and an empty list gives no
    // parts.
    if (i + 1 == percentuais.size()) {
      // Rounded although it is a plain difference, to clear the residue left by subtracting
      // doubles.
      valores.push_back(Arredonda(2, valor - somado));
    } else {
      valores.push_back(arredonda(percentuais[i] * valor / 100));
      somado += valores.back();
    }
  }
  return valores;
}

// Hands the cost split to the database package. The title must already be inserted, and the call
// opens no transaction, so it belongs to whatever transaction the caller has open.
void GeraCustoTitulo(db::Connection& conn, double nota, double titulo) {
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:N, :T); END;",
               {Variant(nota), Variant(titulo)});
}

// A null approval counts as 'N' and is therefore approved; the condition leaves an approved title
// untouched.
void AprovaTitulo(db::Connection& conn, double titulo) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = "
      ":T AND NVL(SITUACAO_APROVACAO, 'N') <> 'A'",
      {Variant(titulo)});
}

// Guards the creation of a title: somebody on the invoice must be payable as a supplier. MIN(1) in
// the subquery yields a null instead of dropping the row when the customer has no relationship of
// type 3.
void ChecaFornecedorTitulo(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT NVL(N.CODIGO_FORNECEDOR, 0), (SELECT MIN(1) FROM KAPRO_VEN.ENTIDADE E JOIN "
      "KAPRO_VEN.RELACIONAMENTO_ENTIDADE RE ON RE.ID_ENTIDADE = E.ID_ENTIDADE JOIN "
      "KAPRO_VEN.TIPO_ENTIDADE TE ON TE.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE WHERE "
      "E.CODIGO_ENTIDADE = N.CODIGO_CLIENTE AND TE.CODIGO_TIPO_ENTIDADE = 3) FROM "
      "KAPRO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  // Passes in three cases: the invoice has no row, it names a supplier, or its customer has the
  // supplier relationship. The refusal therefore needs an existing invoice with supplier 0 or null
  // and a null second column.
  const bool fornecedor = !st->Next() || st->AsFloat(0) != 0 || !st->IsNull(1);
  st->Close();
  if (!fornecedor)
    throw ERecusaNota("Atenção! Este cliente não é um fornecedor!", TipoRecusa::Advertencia);
}

// Either species is enough: that of the invoice's category or, failing it, the default of the
// invoice's company. GeraTitulosParcelas is stricter and accepts the category's alone.
void ChecaEspecieTituloManual(db::Connection& conn, double nota) {
  if (!conn.SelectValue(kEspecieCategoriaDoUsuario, {Variant(nota)}).IsNullOrEmpty()) return;
  if (conn.SelectValue(
              "SELECT MIN(1) FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.PARAMETRO_MATERIAIS P ON "
              "P.CODIGO_EMPRESA = N.CODIGO_EMPRESA JOIN KAPRO_FIN.ESPECIE_TITULO_USUARIO U ON "
              "U.SEQUENCIAL_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_DEFAULT WHERE "
              "N.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND U.USUARIO = UPPER(TRIM(USER))",
              {Variant(nota)})
          .IsNullOrEmpty())
    throw ERecusaNota("Espécie de Título não permitida para o usuário! Verifique!",
                      TipoRecusa::Erro);
}

// Creates one title per parcel and answers the id of the last one, or 0 for an empty list. All
// lookups and refusals come before the transaction, so a refused invoice leaves no writes behind.
double GeraTitulosParcelas(db::Connection& conn, double nota, double valor,
                           const std::vector<ParcelaTransportadora>& parcelas) {
  const Variant especie = conn.SelectValue(kEspecieCategoriaDoUsuario, {Variant(nota)});
  if (especie.IsNullOrEmpty())
    throw ERecusaNota("Espécie de Título não permitida para o usuário! Por favor, verifique!",
                      TipoRecusa::Advertencia);
  const Variant sessao = EmpresaAtual(conn);
  auto st = conn.Prepare(
      "SELECT N.CODIGO_FORNECEDOR, N.DATA_ENTRADA, N.CODIGO_EMPRESA, N.CODIGO_INDICE, "
      "N.NOTA_ENTRADA, N.NUMERO_COMPLEMENTO, P.SEQUENCIAL_ESPECIE_DEFAULT FROM "
      "KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN KAPRO_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = "
      "N.CODIGO_EMPRESA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  if (!st->Next()) throw Exception("Nota " + FloatToStr(nota) + " não encontrada.");
  // The columns are copied out before the statement is closed, since they are used throughout the
  // inserts below.
  const Variant fornecedor = st->Value(0), entrada = st->Value(1), empresa = st->Value(2),
                indice = st->Value(3), especieTitulo = st->Value(6);
  std::string numero = st->AsString(4);
  // An invoice covering a range of numbers gets both ends: 120 with complement 125 becomes "120 a
  // 125".
  if (!st->IsNull(5) && !st->AsString(5).empty()) numero += " a " + st->AsString(5);
  st->Close();
  // The local company that pays: the financial parameter, the user's collection place, the
  // session's company.
  Variant local = BuscaValorCampo(conn, "KAPRO_FIN.PARAMETROS", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR",
                                  "CODIGO_EMPRESA", "", sessao);
  if (local.IsNullOrEmpty())
    local = conn.SelectValue(
        "SELECT MAX(CODIGO_EMPRESA_LOCAL) FROM KAPRO_FIN.PARAMETRO_LOCAL_COBRANCA WHERE USUARIO "
        "= UPPER(TRIM(USER)) AND CODIGO_EMPRESA = :E",
        {empresa});
  if (local.IsNullOrEmpty()) local = sessao;
  std::vector<double> percentuais;
  for (const ParcelaTransportadora& p : parcelas) percentuais.push_back(p.Percentual);
  // Keeps the order of the parcels, so index i means the same parcel in both vectors.
  const std::vector<double> valores =
      ValoresParcelas(percentuais, valor, [](double v) { return Arredonda(2, v); });
  // One transaction for the whole set: a failure at the second parcel skips the commit, as titles
  // for part of the value would distort the amount still to generate.
  db::Transaction t(conn);
  double titulo = 0;
  for (size_t i = 0; i < parcelas.size(); ++i) {
    const ParcelaTransportadora& p = parcelas[i];
    // The id is drawn before the insert because the cost split and the approval need it
    // afterwards.
    titulo = ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_PAGAR");
    // Dates count in days, so the term is simply added to the entry date: 10 March plus 30 gives 9
    // April.
    const TDateTime vencimento(entrada.AsDateTime().Value + p.DiasVencimento);
    // Values follow the order in which the bind names first appear: :VALOR and :ESP occur twice
    // but are supplied once. Origin 'M' makes this an own title, which ValorTituloAGerar counts by
    // value and ExcluiTitulosNota deletes instead of unlinking. The invoice's entry date serves as
    // emission date.
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
        "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
        "NUMERO_TITULO, "
        "CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA_LOCAL, MULTA, MORA_DIARIA, "
        "DESCONTO, VALOR_PAGO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, "
        "ORIGEM, NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE, CODIGO_ESPECIE) "
        "VALUES (:T, :F, :EMISSAO, :V1, :V2, :VALOR, :VALOR, :NUMERO, :E, :NOTA, :L, 0, 0, 0, 0, "
        "0, 0, 0, "
        "0, 0, 'M', '.', :ESP, :INDICE, " +
            std::string(kSqlCodigoEspecie) + ")",
        {Variant(titulo), fornecedor, entrada, Variant(vencimento), Variant(vencimento),
         Variant(valores[i]), Variant(numero), empresa, Variant(nota), local, especieTitulo,
         indice});
    GeraCustoTitulo(conn, nota, titulo);
    // With criterion "S" the first of several parcels is approved at once and the others wait: of
    // three, number 1 passes and 2 and 3 do not. A single parcel is not approved here, nor is any
    // under the default "T".
    if (p.CriterioAprovacao == "S" && p.Numero == 1 && p.UltimaParcela > 1)
      AprovaTitulo(conn, titulo);
  }
  t.Commit();
  return titulo;
}

// The due date the payment terms give, or null when they give none. Origin 0 reads the sales
// orders of a return, any other value the purchase orders delivered with the invoice.
Variant BuscaVencimentoCondicaoPagamento(db::Connection& conn, double nota, int origem) {
  const Variant emissao = conn.SelectValue(
      "SELECT DATA_EMISSAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(nota)});
  if (emissao.IsNullOrEmpty()) return Variant();
  // Drops the time of day, so that added days give whole dates.
  const double dia = std::floor(emissao.AsDateTime().Value);
  auto data = [&](double dias) { return Variant(TDateTime(dia + dias)); };
  // A return's sales orders: the shortest parcel of their terms, from its order's emission.
  if (origem == 0) {
    // Depends on CLAUSULA_IN having been filled under this key. The first row decides, with ties
    // going to the lowest order id: terms of 30 and 15 days use the 15 and count from the emission
    // of the order they belong to. Without a row the answer is null, and the purchase terms below
    // are not tried.
    auto pedidos = conn.Prepare(
        "SELECT P.DATA_EMISSAO, PC.DIAS FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.PARCELA_CONDICAO "
        "PC ON PC.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO WHERE "
        "P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :K) ORDER BY "
        "PC.DIAS, P.SEQUENCIAL_PEDIDO");
    pedidos->SetParam("K", Variant(kClausulaPedidosVencimento));
    pedidos->Execute();
    Variant vencimento;
    if (pedidos->Next())
      vencimento = Variant(
          TDateTime(std::floor(pedidos->Value(0).AsDateTime().Value) + pedidos->AsFloat(1)));
    pedidos->Close();
    return vencimento;
  }
  // Reaches the payment terms through the purchase process behind each delivered order, earliest
  // due date first.
  auto st = conn.Prepare(
      "SELECT NVL(F.DIAS, 0) FROM KAPRO_MAT.PAGAMENTO_COMPRA P JOIN KAPRO_MAT.ORDEM_COMPRA O ON "
      "O.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR AND O.ANO_PROCESSO = P.ANO_PROCESSO AND "
      "O.NUMERO_PROCESSO = P.NUMERO_PROCESSO JOIN KAPRO_MAT.ORDEM_COMPRA_ENTREGUE E ON "
      "E.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA "
      "JOIN KAPRO_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO "
      "WHERE E.SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY P.DATA_VENCIMENTO");
  st->SetParam("N", Variant(nota));
  st->Execute();
  // The first term that is not negative wins. A null term was read as 0, so it is accepted too and
  // means the invoice's emission date.
  while (st->Next())
    if (const double dias = st->AsFloat(0); dias >= 0) return data(dias);
  st->Close();
  const Variant minimo = conn.SelectValue(
      "SELECT P.DIAS_MINIMO_VENCIMENTO FROM KAPRO_FIN.PARAMETROS P JOIN KAPRO_MAT.NOTA_ENTRADA N "
      "ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(nota)});
  // The company's minimum term stands in when no purchase term was found; a null, zero or negative
  // minimum gives no date at all.
  return !minimo.IsNullOrEmpty() && minimo.AsFloat() > 0 ? data(minimo.AsFloat()) : Variant();
}

// Proposes the due date of a new title: the later of the entry date plus the company's minimum
// days and the date of the payment terms.
VencimentoTitulo VencimentoNovoTitulo(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT N.DATA_ENTRADA, P.DIAS_MINIMO_VENCIMENTO, (SELECT COUNT(*) FROM "
      "KAPRO_MAT.ORDEM_COMPRA_ENTREGUE E WHERE E.SEQUENCIAL_NOTA_ENTRADA = "
      "N.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN KAPRO_FIN.PARAMETROS P "
      "ON P.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N");
  st->SetParam("N", Variant(nota));
  st->Execute();
  VencimentoTitulo v;
  // An unknown invoice answers the default result, with the order list left as it was.
  if (!st->Next()) return v;
  const Variant entrada = st->Value(0);
  const double minimo = st->IsNull(1) ? 0 : st->AsFloat(1);
  const bool ordens = st->AsFloat(2) > 0;
  st->Close();
  // A missing or negative minimum adds nothing, leaving the entry date itself.
  if (!entrada.IsNullOrEmpty())
    v.Data = Variant(TDateTime(std::floor(entrada.AsDateTime().Value) + (minimo > 0 ? minimo : 0)));
  // Entries from an earlier call under the same key would otherwise bring foreign orders into the
  // search.
  LimpaClausulaIn(conn, kClausulaPedidosVencimento);
  auto pedidos = conn.Prepare(
      "SELECT SEQUENCIAL_PEDIDO FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :N");
  pedidos->SetParam("N", Variant(nota));
  pedidos->Execute();
  bool boletins = false;
  std::vector<Variant> lista;
  while (pedidos->Next()) lista.push_back(pedidos->Value(0));
  pedidos->Close();
  // The ids were read completely and the cursor closed before these inserts begin.
  for (const Variant& p : lista) {
    if (!p.IsNullOrEmpty())
      InsereClausulaIn(conn, kClausulaPedidosVencimento, Variant(p.AsFloat()));
    // Set even for a return without an order, so a return takes precedence over purchase orders.
    // If none of its rows names an order, the list stays empty, no term is found and the base date
    // stands.
    boletins = true;
  }
  Variant condicao;
  if (boletins)
    condicao = BuscaVencimentoCondicaoPagamento(conn, nota, 0);
  else if (ordens)
    condicao = BuscaVencimentoCondicaoPagamento(conn, nota, 1);
  if (condicao.IsNullOrEmpty()) return v;
  // Marks that terms were found, even if their date loses the comparison. With a base date of the
  // 15th, terms giving the 12th leave the 15th and terms giving the 20th replace it; the flag is
  // true in both.
  v.DaCondicao = true;
  if (v.Data.IsNullOrEmpty() || condicao.AsDateTime().Value > v.Data.AsDateTime().Value)
    v.Data = condicao;
  return v;
}

// The contractual discount of a return's title. The result stays at its defaults unless the
// invoice's company has the commercial agreement parameter at 1 and a returned product carries a
// rate in its order.
DescontoTitulo DescontoContratualTitulo(db::Connection& conn, double nota, double valor,
                                        const Variant& vencimento) {
  DescontoTitulo d;
  const Variant gera = conn.SelectValue(
      "SELECT NVL(P.GERA_DESC_TIT_ACORDO_COMERCIAL, 0) FROM KAPRO_VEN.PARAMETROS P JOIN "
      "KAPRO_MAT.NOTA_ENTRADA N ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE "
      "N.SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(nota)});
  if (gera.IsNullOrEmpty() || gera.AsFloat() != 1) return d;
  // Several returned products may have different rates; the highest applies to the whole value.
  const Variant taxa = conn.SelectValue(
      "SELECT MAX(NVL(IP.DESCONTO_CONTRATUAL, 0)) FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN "
      "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.ID_BOLETIM_OCORRENCIA_DEV = "
      "B.ID_BOLETIM_OCORRENCIA_DEV JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = "
      "B.SEQUENCIAL_PEDIDO AND IP.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO WHERE "
      "B.SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(nota)});
  const double q = taxa.IsNullOrEmpty() ? 0 : taxa.AsFloat();
  // Tests the rounded amount, not the rate: 2 on 500 gives 10 and is kept, while a rate whose
  // amount rounds to nothing yields no discount.
  if (fiscal::ArredondaFiscal(q * valor / 100) <= 0) return d;
  d.Taxa = q;
  const TDateTime hoje(std::floor(DataServidor(conn).Value));
  // The discount date is not earlier than today: a missing or past due date becomes today's date,
  // a later one is kept.
  d.Data = vencimento.IsNullOrEmpty() || vencimento.AsDateTime().Value < hoje.Value ? Variant(hoje)
                                                                                    : vencimento;
  return d;
}

// Links a paid advance to the invoice and answers what the package function reports, a null
// counting as 0. An unknown title raises Exception, an unpaid one a refusal naming its number;
// both happen before the transaction opens.
double VinculaAdiantamento(db::Connection& conn, double nota, double titulo) {
  auto st = conn.Prepare(
      "SELECT NUMERO_TITULO, DATA_BAIXA FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T");
  st->SetParam("T", Variant(titulo));
  st->Execute();
  if (!st->Next()) throw Exception("Título " + FloatToStr(titulo) + " não encontrado.");
  const std::string numero = st->AsString(0);
  const bool liquidado = !st->IsNull(1);
  st->Close();
  if (!liquidado)
    throw ERecusaNota("O adiantamento não está liquidado! Efetue a liquidação deste título (" +
                          numero + ") para poder inclui-lo nos Vencimentos desta Nota!",
                      TipoRecusa::Erro);
  db::Transaction t(conn);
  const Variant parte = conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_NOTA_ENTRADA.VINCULA_ADIANTAMENTO(:NOTA, :T) FROM DUAL",
      {Variant(nota), Variant(titulo)});
  t.Commit();
  return parte.IsNullOrEmpty() ? 0 : parte.AsFloat();
}

// Links the advances of the purchase orders delivered with the invoice, in the order of their
// delivery records, and answers one message per link for the user.
std::vector<std::string> VinculaAdiantamentoOrdemCompra(db::Connection& conn, double nota,
                                                        double valorTotal) {
  auto st = conn.Prepare(
      "SELECT NVL(ANO_ORDEM_COMPRA, 0), NUMERO_ORDEM_COMPRA FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY ID_ORDEM_COMPRA_ENTREGUE");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  std::vector<std::pair<double, double>> ordens;
  while (st->Next()) ordens.emplace_back(st->AsFloat(0), st->AsFloat(1));
  st->Close();
  const Variant cgc = conn.SelectValue(
      "SELECT F.CGC FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.FORNECEDOR F ON "
      "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  const Variant empresa = conn.SelectValue(
      "SELECT CODIGO_EMPRESA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  std::vector<std::string> mensagens;
  for (const auto& [ano, numero] : ordens) {
    // Read again for every order because the previous link changed the sum. Once the linked amount
    // reaches the invoice total, the remaining orders are passed over.
    if (Valor(conn,
              "SELECT NVL(SUM(VALOR_PAGO), 0) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
              "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
              nota) >= valorTotal)
      continue;
    // The order's first advance in the advance dialog's list.
    auto adiantamento = conn.Prepare(
        std::string("SELECT X.SEQUENCIAL_TITULO_PAGAR, X.NUMERO_TITULO, X.DATA_BAIXA FROM (") +
        kSqlAdiantamentos +
        ") X WHERE NVL(X.ANO_ORDEM_COMPRA, 0) = :ANO AND X.NUMERO_ORDEM_COMPRA = :OC ORDER BY "
        "X.DATA_VENCIMENTO, X.SEQUENCIAL_TITULO_PAGAR");
    // These two names belong to the embedded kSqlAdiantamentos, the next two to the outer filter;
    // the embedded list also requires that the advance still has a balance.
    adiantamento->SetParam("CGC_FORNECEDOR", cgc);
    adiantamento->SetParam("CODIGO_EMPRESA", empresa);
    adiantamento->SetParam("ANO", Variant(ano));
    adiantamento->SetParam("OC", Variant(numero));
    adiantamento->Execute();
    // Just the first advance in due-date order is considered. If there is none or it is unpaid,
    // the order is skipped silently, which also avoids the refusal VinculaAdiantamento would
    // throw.
    if (!adiantamento->Next() || adiantamento->IsNull(2)) continue;
    const double titulo = adiantamento->AsFloat(0);
    const std::string numeroTitulo = adiantamento->AsString(1);
    adiantamento->Close();
    // Runs in its own transaction per advance, so it is not undone by this loop if a later order
    // fails.
    VinculaAdiantamento(conn, nota, titulo);
    // The amount actually consumed is read back for the message, as it can be less than the value
    // of the title.
    const Variant usado = conn.SelectValue(
        "SELECT SUM(VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = "
        ":NOTA AND SEQUENCIAL_TITULO_PAGAR = :T",
        {Variant(nota), Variant(titulo)});
    mensagens.push_back(
        "Atenção! Adiantamento gerado a partir da Ordem de Compra " + FormatFloat("0", ano) + "/" +
        FormatFloat("0", numero) + " incluído automaticamente.\rTítulo: " + numeroTitulo +
        " Valor Compensado: " + FormatFloat("0.00", usado.IsNullOrEmpty() ? 0 : usado.AsFloat()));
  }
  return mensagens;
}

// Gives Desvincula the transaction it lacks, for a single title.
void DesvinculaTitulo(db::Connection& conn, double nota, double titulo) {
  db::Transaction t(conn);
  Desvincula(conn, nota, titulo);
  t.Commit();
}

// Takes all titles off the invoice: own ones are deleted, advances and contracts are merely
// unlinked. The list is read and checked in full before the first write, so a paid own title stops
// the operation with nothing changed.
void ExcluiTitulosNota(db::Connection& conn, double nota) {
  std::vector<std::pair<double, bool>> titulos;
  auto st = conn.Prepare(kSqlTitulosNota);
  st->SetParam("SEQUENCIAL_NOTA_ENTRADA", Variant(nota));
  st->Execute();
  while (st->Next()) {
    const std::string origem = st->AsString(3);
    // Linked titles skip the payment check, because an advance has to be paid before it can be
    // linked.
    const bool vinculado = origem == "A" || origem == "T";
    // A paid title keeps its payment: none of the invoice's titles goes.
    if (!vinculado && !st->Value(9).IsNullOrEmpty())
      throw Exception("O título " + st->AsString(1) +
                      " já foi baixado: os títulos da nota não podem ser excluídos.");
    titulos.emplace_back(st->AsFloat(0), vinculado);
  }
  st->Close();
  db::Transaction t(conn);
  for (const auto& [titulo, vinculado] : titulos) {
    if (vinculado) {
      Desvincula(conn, nota, titulo);
      continue;
    }
    // Cost rows go before the title they refer to, so none is left pointing at a missing title.
    for (const char* sql :
         {"DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
          "DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"})
      conn.ExecSQL(sql, {Variant(titulo)});
  }
  t.Commit();
}

// Notifies the webhook of a reclassification. True covers both a delivered call and an invoice
// with nothing to send; a failed call shows up as an exception, not as false.
bool PostReclassificacao(db::Connection& conn, double nota, const std::string& operacao) {
  // Only invoices whose lines were broken down into stocked components are reclassified.
  if (!IntegracaoRecursoHabilitado(conn, "QuorvaneWebhooks", "Reclassificacao") ||
      !ExistemItensCompostosEstoque(conn, nota))
    return true;
  // Takes the first filled URL of an integration whose name contains the text, in any case, and
  // which has the resource; the ordering makes the choice stable when several match.
  const Variant url = conn.SelectValue(
      "SELECT A.URL FROM KAPRO_MAT.INTEGRACAO_API A JOIN KAPRO_MAT.INTEGRACAO_RECURSO R ON "
      "R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API WHERE INSTR(UPPER(A.NOME), "
      "'QUORVANEWEBHOOKS') > 0 AND UPPER(R.NOME_RECURSO) = 'RECLASSIFICACAO' AND A.URL IS NOT "
      "NULL ORDER BY A.ID_INTEGRACAO_API, R.ID_INTEGRACAO_RECURSO");
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = net::WithScheme(url.AsString());
  pedido.Headers = {{"Content-Type", "application/json"}};
  // The invoice id travels as a JSON string, not as a number.
  pedido.Body = "{\"AId_Reclassificacao\":\"" + FloatToStr(nota) + "\",\"AOperacao\":\"" +
                operacao + "\",\"ATipoReclassificacao\":\"NF\",\"AJsonRetorno\":\"N\"}";
  try {
    net::SendOk(pedido);
  } catch (const std::exception& e) {
    // Rethrown as the program's own Exception, with a prefix that tells the user which service
    // failed while keeping the original text.
    throw Exception(std::string("Erro ao comunicar com o WebHooks ") + e.what());
  }
  return true;
}

}  // namespace kapro::entrada
