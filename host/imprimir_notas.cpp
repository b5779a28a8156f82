/*
 * Prepares the billed-invoice form for printing without its window. Both functions look up each
 * requested invoice, list the accepted ids for the print selects and set the form fields that the
 * caller's print routine then reads. They share key 0 of the IN-clause table and each clears it
 * first, so printing must follow its own preparation before the other one runs. A false result
 * means the reason is already on `err` and the form is only partly prepared.
 */
#include "host/imprimir_notas.h"

#include "prints/duplicatas/sql_duplicatas.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

namespace kapro::host {
namespace {

// Column 0 is the invoice's situation and column 1 its company. The order's company wins over the
// invoice's own; the LEFT JOIN keeps invoices that have no order.
const char* const kSqlNota = R"(SELECT NS.SITUACAO, NVL(P.CODIGO_EMPRESA, NS.CODIGO_EMPRESA)
FROM KAPRO_MAT.NOTA_SAIDA NS
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA)";

const char* const kSqlNfe = R"(SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)";

}  // namespace

bool PreparaDuplicatas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                       std::ostream& err) {
  namespace dup = prints::duplicatas;
  LimpaClausulaIn(conn, 0);
  LimpaClausulaIn(conn, 1);
  double empresa = 0;
  for (double id : notas) {
    auto st = conn.Prepare(kSqlNota);
    st->SetParam("NOTA", Variant(id));
    st->Execute();
    if (!st->Next()) {
      err << "erp-host: não há nota fiscal de saída " << FloatToStr(id) << "\n";
      return false;
    }
    // The first invoice listed decides the company, and so the select, for the whole batch:
    // invoices of companies 3 and 5, in that order, use company 3.
    if (empresa == 0) empresa = st->AsFloat(1);
    InsereClausulaIn(conn, 0, Variant(id));
    InsereClausulaIn(conn, 1, Variant(id));
  }
  // The select the form sets when it is shown, by the line of business of the current
  // invoice's company and the load list's distribution.
  const std::string ramo = RamoAtividadeEmpresa(conn, empresa);
  // The order of the tests matters: other lines of business take the general select without the
  // form being queried, and distribution is tested before marchant, so it wins when both counts
  // are above 0.
  if (ramo != "FRIG" && ramo != "SOAP")
    form.sql_impressao_duplicata = dup::kSqlImpressaoDuplicata;
  else if (form.VerificaDistribuicao() > 0)
    form.sql_impressao_duplicata = dup::kSqlDuplicataMarchant;
  else if (form.VerificaMarchant() > 0)
    form.sql_impressao_duplicata = dup::kSqlDuplicataSemTitulo;
  else
    form.sql_impressao_duplicata = dup::kSqlImpressaoDuplicataMetodoC;
  form.VerificouCondEspeciais = false;
  return true;
}

bool PreparaNotas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                  std::optional<double> numeroInicial, std::ostream& err) {
  form.clausula_in.clear();
  LimpaClausulaIn(conn, 0);
  for (double id : notas) {
    auto st = conn.Prepare(kSqlNota);
    st->SetParam("NOTA", Variant(id));
    st->Execute();
    if (!st->Next()) {
      err << "erp-host: não há nota fiscal de saída " << FloatToStr(id) << "\n";
      return false;
    }
    const std::string situacao = st->AsString(0);
    // A skipped invoice must still exist, since the lookup above comes first. A batch of only
    // cancelled or denied ones leaves both lists empty and can still return true.
    if (situacao == "C" || situacao == "D") continue;  // cancelled or denied
    const std::string ramo = RamoAtividadeEmpresa(conn, st->AsFloat(1));
    // The list is chosen per invoice, so one batch can fill both: 10 of a FRIG company with 11 and
    // 12 of others gives key 0 the id 10 and `clausula_in` the text "11,12".
    if (ramo == "FRIG" || ramo == "SOAP") {
      InsereClausulaIn(conn, 0, Variant(id));
    } else {
      if (!form.clausula_in.empty()) form.clausula_in += ",";
      form.clausula_in += FloatToStr(id);
    }
  }
  const Variant controla = LeConfiguracao(conn, "controla_formulario");
  form.controla_formulario = controla.IsNull() ? 0 : controla.AsFloat();
  // A null setting counts as 0, and then `numero_nota_inicial` keeps whatever value the form had.
  if (form.controla_formulario > 0) {
    if (!numeroInicial) {
      err << "erp-host: a configuração controla a numeração dos formulários: informe "
             "--numero-inicial N\n";
      return false;
    }
    form.numero_nota_inicial = *numeroInicial;
  }
  // The NF-e test uses the session's company, not the companies of the invoices listed.
  const Variant empresa = EmpresaAtual(conn);
  auto st = conn.Prepare(kSqlNfe);
  st->SetParam("EMPRESA", empresa);
  st->Execute();
  if (st->Next()) {
    const double utiliza = st->IsNull(0) ? 0 : st->AsFloat(0);
    const double ambiente = st->IsNull(1) ? 0 : st->AsFloat(1);
    // Refused unless NF-e is unused or is 1 in environment 2: the pair 1 and 2 prints, 1 and 1
    // does not. Nulls read as 0, and a company without a parameter row passes.
    if (utiliza != 0 && !(utiliza == 1 && ambiente == 2)) {
      err << "erp-host: a empresa " << empresa.AsString()
          << " emite notas fiscais eletrônicas: suas notas não são impressas em formulário\n";
      return false;
    }
  }
  return true;
}

}  // namespace kapro::host
