/*
 * Checks the tax fields of an item row and writes the names of the situations into it on the way.
 * Both public checks return the first refusal they meet, or nothing when the row passes, so fields
 * after the refused one are left unchecked. The page shown, taken from the context, decides which
 * checks apply and how strict they are. Codes are looked up through Nome, which keeps an absent
 * code apart from a registered one with a null name.
 */
#include "standalone/verificacao_item_nota_avulsa.h"

namespace kapro::avulsa {
namespace {

std::string Texto(data::DataSet& q, const char* campo) {
  const Variant v = q.FieldByName(campo).Value();
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The name of `codigo` in `sql` (its one parameter :C); nothing when the table lacks the code.
std::optional<Variant> Nome(db::Connection& conn, const char* sql, const std::string& codigo) {
  // The outer optional tells whether the row exists; the Variant inside may still be null when the
  // description is.
  auto q = conn.Prepare(sql);
  q->SetParam("C", Variant(codigo));
  q->Execute();
  if (!q->Next()) return std::nullopt;
  return q->Value(0);
}

const char* const kNomeIcms =
    "SELECT DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C";
const char* const kNomeIpi =
    "SELECT DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :C";
const char* const kNomePisCofins =
    "SELECT DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
    "CODIGO_SITUACAO_PIS_COFINS = :C";

// The code's name written into `destino`; false when the code is empty or the table lacks it
// or names it with nothing.
bool Nomeia(db::Connection& conn, data::DataSet& item, const char* sql, const char* codigo,
            const char* destino) {
  const std::string c = Texto(item, codigo);
  const std::optional<Variant> nome = c.empty() ? std::nullopt : Nome(conn, sql, c);
  // The name is written on failure too: an empty or unknown code clears the description, so the
  // name of an earlier code does not stay beside it.
  item.FieldByName(destino).SetValue(nome ? *nome : Variant::Null());
  return nome && !nome->IsNullOrEmpty();
}

}  // namespace

// The deferred share is checked before any lookup, so a refusal there leaves the descriptions
// untouched. The ICMS name is written before IPI is examined, and stays when IPI is refused.
std::optional<RecusaItem> VerificaImpostosItem(db::Connection& conn, data::DataSet& item,
                                               const ContextoVerificacaoItem& ctx) {
  const Variant diferido = item.FieldByName("ICMS_DIFERIDO").Value();
  // An empty share counts as 0 and passes; the limits 0 and 100 are both accepted.
  const double d = diferido.IsNullOrEmpty() ? 0 : diferido.AsFloat();
  if (d > 100)
    return RecusaItem{
        "Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!",
        CampoRecusado::Diferido, false, true};
  if (d < 0)
    return RecusaItem{
        "Atenção! Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
        "verifique!",
        CampoRecusado::Diferido, false, true};

  if (!Nomeia(conn, item, kNomeIcms, "CODIGO_SITUACAO_TRIBUTARIA",
              "DESCRICAO_SITUACAO_TRIBUTARIA")) {
    // The same failed ICMS lookup is reported as a missing heading on the IVA page, so that the
    // focus goes to the field named there.
    if (ctx.Paginas == PaginaImpostos::Iva)
      return RecusaItem{"Rubro não informado ou inválido!", CampoRecusado::Rubro};
    return RecusaItem{"Situação tributária do ICMS não informada ou inválida!",
                      CampoRecusado::SituacaoIcms};
  }
  // The page is tested first, so on the IVA page the IPI lookup does not run and its description
  // keeps its value.
  if (ctx.Paginas != PaginaImpostos::Iva &&
      !Nomeia(conn, item, kNomeIpi, "SITUACAO_TRIBUTARIA_IPI", "DESCRICAO_SITUACAO_IPI"))
    return RecusaItem{"Situação tributária do IPI não informada ou inválida!",
                      CampoRecusado::SituacaoIpi};
  return std::nullopt;
}

std::optional<RecusaItem> VerificaPisCofinsItem(db::Connection& conn, data::DataSet& item,
                                                const ContextoVerificacaoItem& ctx,
                                                const std::function<void()>& regraMetodoB) {
  if (ctx.Paginas == PaginaImpostos::Iva) return std::nullopt;
  const bool unica = ctx.Paginas == PaginaImpostos::Unica;
  if (Texto(item, "SITUACAO_TRIBUTARIA_PIS").empty()) {
    // Only the goods page under METODO_B lets an empty situation through. There the rule runs and
    // the check ends without looking up a name or copying PIS to COFINS.
    if (!ctx.MetodoB || !unica)
      return RecusaItem{"É necessário informar a situação tributária de PIS/COFINS!",
                        CampoRecusado::SituacaoPis};
    regraMetodoB();
    return std::nullopt;
  }
  auto nome = Nome(conn, kNomePisCofins, Texto(item, "SITUACAO_TRIBUTARIA_PIS"));
  // The classification's rule may give a registered situation in place of an unknown one.
  if (!nome && unica && ctx.MetodoB) {
    regraMetodoB();
    // The field is read again because the callback takes no arguments and returns nothing; a
    // replacement can reach this check only through the row.
    nome = Nome(conn, kNomePisCofins, Texto(item, "SITUACAO_TRIBUTARIA_PIS"));
  }
  if (!nome)
    return RecusaItem{"Situação Tributária do PIS/COFINS não cadastrada!",
                      CampoRecusado::SituacaoPis};
  // A registered code with a null description passes here, whereas Nomeia refuses one for ICMS and
  // IPI.
  item.FieldByName("DESCRICAO_SITUACAO_PIS").SetValue(*nome);
  // On the goods page COFINS is overwritten with the PIS situation, whatever it held. On the
  // complement page it is only compared, and a difference is refused as a warning.
  if (unica)
    item.FieldByName("SITUACAO_TRIBUTARIA_COFINS")
        .SetValue(item.FieldByName("SITUACAO_TRIBUTARIA_PIS").Value());
  else if (Texto(item, "SITUACAO_TRIBUTARIA_COFINS") != Texto(item, "SITUACAO_TRIBUTARIA_PIS"))
    return RecusaItem{"Situação Tributário da COFINS deve ser igual a Situação Tributária do PIS!",
                      CampoRecusado::SituacaoCofins, true};
  return std::nullopt;
}

}  // namespace kapro::avulsa
