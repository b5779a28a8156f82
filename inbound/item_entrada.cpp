/*
 * Recomputes an inbound item's taxes, credit flags and stock data in its dataset as its fields
 * change. VerificaSituacao is the centre: it clears what the ICMS situation does not admit, then
 * writes the ICMS, the IPI, PIS/COFINS and ISS and, for a monophase situation, the monophase
 * fields. Callers choose through FlagsSituacao which bases and values it may overwrite, and the
 * release fields set to 1 hold values those flags leave alone. ICMS goes first because it also
 * shares out the discount and expenses the other taxes use. The validations answer with the
 * refusal's text, empty when the step may go on.
 */
#include "inbound/item_entrada.h"

#include "core/format.h"
#include "framework/db/calcula_base_icms.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/diferencial_aliquota_item.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/regra_imposto_entrada.h"
#include "platform/data/query.h"

namespace kapro::entrada {

// Column names in the form ComandosTabela takes, without the table's key. The list does not hold
// everything written to an item here: CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA,
// BASE_CALCULO_ICMS and REDUCAO_ICMS are absent, so statements built from this list alone do not
// store them.
const std::vector<const char*> kColunasItemEntrada = {"QUANTIDADE_CONVERSAO",
                                                      "CODIGO_UNIDADE_MEDIDA",
                                                      "UNIDADE_ENTRADA",
                                                      "QUANTIDADE_CAIXA",
                                                      "VALOR_UNITARIO_ITEM",
                                                      "PERCENTUAL_DESCONTO_ITEM",
                                                      "VALOR_MERCADORIA",
                                                      "DETALHES",
                                                      "APLICACAO_DIRETA",
                                                      "CREDITA_ICMS",
                                                      "CREDITA_IPI",
                                                      "CREDITA_PIS",
                                                      "CREDITA_COFINS",
                                                      "CREDITA_ICMS_ST",
                                                      "CREDITA_DIFERENCIAL_ALIQUOTA",
                                                      "CODIGO_TIPO_TRIBUTACAO",
                                                      "DESTACA_IPI_BASE_CALCULO_ICMS",
                                                      "POSSUI_EXCECAO_BASE_PIS_COFINS",
                                                      "DEDUZ_ICMS_BASE_PIS",
                                                      "DEDUZ_ICMS_BASE_COFINS",
                                                      "DEDUZ_FECP_BASE_PIS",
                                                      "DEDUZ_FECP_BASE_COFINS",
                                                      "ICMS",
                                                      "VALOR_ICMS_NFE",
                                                      "VALOR_ICMS_DESTACADO_NFE",
                                                      "ALIQUOTA_DESONERACAO",
                                                      "VALOR_DESONERACAO",
                                                      "MOTIVO_DESONERACAO_ICMS",
                                                      "COD_AJUSTE_ICMS_DESONERADO",
                                                      "POSSUI_RESOLUCAO_ICMS_SEFAZ",
                                                      "TRIBUTACAO_ALTERADA_MANUAL",
                                                      "NAO_CONSIDERA_DESCONTO",
                                                      "BASE_CALCULO_ICMS_ST",
                                                      "ALIQUOTA_ICMS_ST",
                                                      "ALIQUOTA_REDUCAO_ICMS_ST",
                                                      "VALOR_ICMS_ST",
                                                      "FORMATO_ICMS_ST_RETIDO",
                                                      "BASE_CALCULO_ICMS_ST_RETIDO",
                                                      "ALIQUOTA_ICMS_ST_RETIDO",
                                                      "ALIQUOTA_RED_ICMS_ST_RETIDO",
                                                      "VALOR_ICMS_ST_RETIDO",
                                                      "QBCMONORETEN",
                                                      "ADREMICMSRETEN",
                                                      "VICMSMONORETEN",
                                                      "QBCMONORET",
                                                      "ADREMICMSRET",
                                                      "VICMSMONORET",
                                                      "VICMSMONOOP",
                                                      "VICMSMONODIF",
                                                      "MOTREDADREM",
                                                      "PERCENTUAL_DESTINO",
                                                      "PERCENTUAL_INDICE_MISTURA",
                                                      "ALIQUOTA_ESTADO_ORIGEM",
                                                      "BASE_DIFERENCIAL_ALIQUOTA",
                                                      "VALOR_DIFERENCIAL_ALIQUOTA",
                                                      "LIBERA_BASE_DIF_ALIQUOTA",
                                                      "FORMA_CALCULO_DIFAL",
                                                      "DIFAL_BASE_ICMS_DESTINO",
                                                      "DIFAL_ALIQUOTA_ICMS_DESTINO",
                                                      "DIFAL_VALOR_ICMS_DESTINO",
                                                      "DIFAL_ALIQUOTA_REDUCAO_DESTINO",
                                                      "DIFAL_PERCENTUAL_PARTILHA",
                                                      "DIFAL_PERCENTUAL_POBREZA",
                                                      "DIFAL_VALOR_COMBATE_POBREZA",
                                                      "DIFAL_VALOR_ICMS_INICIO",
                                                      "DIFAL_ALIQUOTA_INTERESTADUAL",
                                                      "IPI",
                                                      "SITUACAO_TRIBUTARIA_IPI",
                                                      "BASE_CALCULO_IPI",
                                                      "VALOR_IPI_NFE",
                                                      "SITUACAO_TRIBUTARIA_PIS",
                                                      "SITUACAO_TRIBUTARIA_COFINS",
                                                      "CODIGO_BASE_CREDITO",
                                                      "CODIGO_TIPO_CREDITO",
                                                      "ALIQUOTA_PERCENTUAL_PIS",
                                                      "ALIQUOTA_PERCENTUAL_COFINS",
                                                      "BASE_CALCULO_PIS",
                                                      "BASE_CALCULO_COFINS",
                                                      "VALOR_PIS_NFE",
                                                      "VALOR_COFINS_NFE",
                                                      "BASE_CALCULO_ISS",
                                                      "ALIQUOTA_ISS",
                                                      "VALOR_ISS",
                                                      "LIBERADO_VALOR_ICMS_NFE",
                                                      "LIBERADO_VALOR_IPI_NFE",
                                                      "LIBERADO_VALOR_PIS_NFE",
                                                      "LIBERADO_VALOR_COFINS_NFE",
                                                      "LIBERADO_VALOR_ISS",
                                                      "LIBERA_VALOR_DESONERACAO",
                                                      "IVA_INCISO",
                                                      "IVA_CAIXA",
                                                      "PREV_POSSUI_CONTRIBUICAO",
                                                      "CODIGO_TIPO_IMPOSTO",
                                                      "CODIGO_TIPO_SERVICO",
                                                      "PREV_BASE_CALCULO",
                                                      "PREV_ALIQUOTA",
                                                      "PREV_RETENCAO_SUBCONTRATADO",
                                                      "PREV_BASE_15_ANOS",
                                                      "PREV_BASE_20_ANOS",
                                                      "PREV_BASE_25_ANOS",
                                                      "PREV_ALIQUOTA_15_ANOS",
                                                      "PREV_ALIQUOTA_20_ANOS",
                                                      "PREV_ALIQUOTA_25_ANOS",
                                                      "PREV_RETENCAO_PRINCIPAL",
                                                      "PREV_RETENCAO_ADICIONAL",
                                                      "PREV_VALOR_PROCESSO_PRINCIPAL",
                                                      "PREV_VALOR_PROCESSO_ADICIONAL",
                                                      "LIBERA_RETENCAO_PRINCIPAL",
                                                      "LIBERA_RETENCAO_ADICIONAL",
                                                      "TIPO_DI",
                                                      "NUMERO_DI",
                                                      "DATA_REGISTRO_DI",
                                                      "NUMERO_ACDRAW",
                                                      "LOCAL_DESEMBARACO",
                                                      "DATA_DESEMBARACO",
                                                      "BASE_CALCULO_IMPORTACAO",
                                                      "DESPESAS_ADUANEIRAS",
                                                      "VALOR_IMPOSTO_IMPORTACAO",
                                                      "IOF",
                                                      "ID_ENTIDADE_EXPORTADOR",
                                                      "TPVIA_TRANSPORTE_INTERMEDIARIO",
                                                      "IMPORT_VALOR_ADICIONAL_RENOV",
                                                      "IMPORT_TIPO_INTERMEDIADOR",
                                                      "IMPORT_ID_ENTIDADE_INTER",
                                                      "ID_PARAMETRO_IMP_ENT_ICMS",
                                                      "ID_PARAMETRO_IMP_ENT_IPI",
                                                      "ID_PARAMETRO_IMP_ENT_PISCOFINS",
                                                      "NCM",
                                                      "DESCONTO_NOTA",
                                                      "DESPESAS_ACESSORIAS",
                                                      "CODIGO_BEM_INICIAL",
                                                      "CODIGO_BEM",
                                                      "ID_BEM",
                                                      "DESCRICAO_BEM",
                                                      "COMPLEMENTO_BEM",
                                                      "ID_CATEGORIA_BEM",
                                                      "CODIGO_MARCA_BEM",
                                                      "ID_MARCA_BEM",
                                                      "CODIGO_MODELO_BEM",
                                                      "ID_MODELO_BEM",
                                                      "NUMERO_SERIE_BEM",
                                                      "TAXA_DEPRECIACAO_BEM",
                                                      "VIDA_UTIL_BEM",
                                                      "VALOR_DEPRECIACAO_ACUMULADA",
                                                      "VALOR_BASE_DEPRECIACAO_BEM",
                                                      "CODIGO_OBJETO_CUSTO_BEM",
                                                      "ID_LOCAL_BEM",
                                                      "RESPONSAVEL_BEM",
                                                      "OBSERVACAO_LOCAL_BEM",
                                                      "CODIGO_AGREGADO",
                                                      "ID_AGREGADO",
                                                      "SEQUENCIAL_NOTA_SAIDA"};

// Builds the three statements from the names as they are, without quoting. With key ID and columns
// A and B the insert becomes "(ID, A, B) VALUES (:ID, :A, :B)" and the update "SET A = :A, B = :B
// WHERE ID = :OLD_ID". The key must not be repeated in `colunas`, or the insert would name it
// twice, and the list must not be empty, or the update would have nothing to set.
void ComandosTabela(data::UpdateSQL& upd, const std::string& tabela, const std::string& chave,
                    const std::vector<const char*>& colunas) {
  // The key enters the insert's two lists but not `sets`, so an update does not change it. Column
  // and parameter lists grow in the same loop and so stay in the same order.
  std::string lista = chave, valores = ":" + chave, sets;
  for (const char* c : colunas) {
    lista += std::string(", ") + c;
    valores += std::string(", :") + c;
    sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
  }
  upd.InsertSQL.SetText("INSERT INTO " + tabela + " (" + lista + ") VALUES (" + valores + ")");
  upd.ModifySQL.SetText("UPDATE " + tabela + " SET " + sets + " WHERE " + chave + " = :OLD_" +
                        chave);
  upd.DeleteSQL.SetText("DELETE FROM " + tabela + " WHERE " + chave + " = :OLD_" + chave);
}

namespace {

// A missing field and a Null one both read as 0, so the calculations also run on datasets that
// carry fewer fields. Code that must tell Null from 0 asks the field itself, as
// CalculaPartilhaDifalItem does.
double N(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// A missing field reads as empty text, the counterpart of N for codes.
std::string T(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr ? std::string() : f->AsString();
}

// Unlike the two readers above, the writer needs the field to exist, since FieldByName hands back
// a reference; fields that may be absent are written through FindField instead.
void Poe(data::DataSet& d, const char* c, double v) {
  d.FieldByName(c).SetAsFloat(v);
}

// Null and empty text read as 0. Query results go through here, so a lookup that finds nothing
// compares like a stored 0.
double V(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string S(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Exactly 1 means the value is released from the automatic calculation; callers then keep what the
// item holds.
bool Liberado(const data::DataSet& item, const char* c) {
  return N(item, c) == 1;
}

// Taxation type and flags of an ICMS situation; 0 everywhere when not registered.
struct SituacaoIcms {
  // Tipo 1 is the taxed one. Reducao is the kind of reduction and not a percentage:
  // VerificaSituacao only tests whether it is 0 before it lets REDUCAO_ICMS stand.
  int Tipo = 0, Substituicao = 0, Reducao = 0, Diferimento = 0;
};

// An empty code answers without a query. An unregistered code behaves like an untaxed situation
// without ST, reduction or deferral, so VerificaSituacao clears the matching fields for it.
SituacaoIcms LeSituacaoIcms(db::Connection& conn, const std::string& cst) {
  SituacaoIcms s;
  if (cst.empty()) return s;
  auto st = conn.Prepare(
      "SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0), NVL(SUBSTITUICAO_TRIBUTARIA, 0), "
      "NVL(CODIGO_TIPO_REDUCAO, 0), NVL(DIFERIMENTO, 0) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA "
      "WHERE CODIGO_SITUACAO_TRIBUTARIA = :CST");
  st->SetParam(0, Variant(cst));
  st->Execute();
  if (st->Next()) {
    s.Tipo = static_cast<int>(V(st->Value(0)));
    s.Substituicao = static_cast<int>(V(st->Value(1)));
    s.Reducao = static_cast<int>(V(st->Value(2)));
    s.Diferimento = static_cast<int>(V(st->Value(3)));
  }
  return s;
}

// The switch belongs to the invoice's category and is read again on each call, so a change of
// category counts from the next calculation on.
bool RegimeEspecial(db::Connection& conn, const data::DataSet& nota) {
  return V(conn.SelectValue("SELECT NVL(POSSUI_REGIME_ESPECIAL, 0) FROM "
                            "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA "
                            "= :C",
                            {Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"))})) == 1;
}

// Some line of the invoice carries a discount of its own: the other lines as stored, this one
// as it is now.
bool LinhasComDesconto(db::Connection& conn, const data::DataSet& item) {
  // The item's stored row is left out of the sum because the dataset may hold a newer discount.
  // With 0 on the other lines, 10 stored here and 0 in the dataset, the answer is false.
  const double outros = V(conn.SelectValue(
      "SELECT NVL(SUM(VALOR_DESCONTO_ITEM), 0) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_ITEM_ENTRADA <> :I",
      {Variant(N(item, "SEQUENCIAL_NOTA_ENTRADA")), Variant(N(item, "SEQUENCIAL_ITEM_ENTRADA"))}));
  return outros + N(item, "VALOR_DESCONTO_ITEM") != 0;
}

// exigeBeneficioFiscalICMS: the company requires a registered ICMS benefit for a relief.
bool ExigeBeneficioFiscalIcms(db::Connection& conn, const Variant& empresa) {
  // MAX gives one row even for an unknown company, and NVL turns its Null into 0, so such a
  // company requires nothing.
  return V(conn.SelectValue(
             "SELECT NVL(MAX(EXIGE_BENEFICIO_FISCAL_ICMS), 0) FROM KAPRO_FIS.EMPRESA "
             "WHERE CODIGO_EMPRESA = :E",
             {empresa})) == 1;
}

// liminarExcluirICMSBasePis: the header's supplier holds the court order; then what it takes out
// of the PIS/COFINS bases, by the item's PIS/COFINS situation when that has an exception, else
// by the company.
std::optional<fiscal::DeducaoBasePisCofins> LiminarPisCofins(db::Connection& conn,
                                                             const data::DataSet& item,
                                                             const data::DataSet& nota) {
  // Without the court order the answer is nullopt, which is not the same as four false switches:
  // those mean the order exists but takes nothing out. AtualizaIcmsDestacado and
  // PisCofinsAposDifal test only for its presence.
  if (V(conn.SelectValue("SELECT NVL(LIMINAR_EXCLUIR_ICMS_BASE_PIS, 0) FROM KAPRO_MAT.FORNECEDOR "
                         "WHERE CODIGO_FORNECEDOR = :F",
                         {Variant(N(nota, "CODIGO_FORNECEDOR"))})) != 1)
    return std::nullopt;
  // An exception on the item replaces the company's switches as a whole; a 0 in one of the item's
  // four fields does not fall back on the company's.
  if (N(item, "POSSUI_EXCECAO_BASE_PIS_COFINS") == 1)
    return fiscal::DeducaoBasePisCofins{
        N(item, "DEDUZ_ICMS_BASE_PIS") == 1, N(item, "DEDUZ_ICMS_BASE_COFINS") == 1,
        N(item, "DEDUZ_FECP_BASE_PIS") == 1, N(item, "DEDUZ_FECP_BASE_COFINS") == 1};
  fiscal::DeducaoBasePisCofins d;
  auto st = conn.Prepare(
      "SELECT NVL(DEDUZ_ICMS_PIS, 0), NVL(DEDUZ_ICMS_COFINS, 0), NVL(DEDUZ_FECP_BASE_PIS, 0), "
      "NVL(DEDUZ_FECP_BASE_COFINS, 0) FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E");
  st->SetParam(0, Variant(N(nota, "CODIGO_EMPRESA")));
  st->Execute();
  if (st->Next()) {
    d.IcmsPis = V(st->Value(0)) == 1;
    d.IcmsCofins = V(st->Value(1)) == 1;
    d.FcpPis = V(st->Value(2)) == 1;
    d.FcpCofins = V(st->Value(3)) == 1;
  }
  st->Close();
  return d;
}

}  // namespace

// Only the exact text "090" qualifies, and the database is asked only for that code.
// VerificaSituacao uses the answer twice: to keep the rate of a situation that is otherwise
// untaxed, and to pass SomenteValor to the base calculation.
bool TransferenciaIcms(db::Connection& conn, const data::DataSet& nota, const std::string& cst) {
  return cst == "090" &&
         V(conn.SelectValue("SELECT CASE WHEN NVL(NOTA_TRANSFERENCIA_ICMS, 0) = 1 OR "
                            "NVL(POSSUI_REGIME_ESPECIAL, 0) = 1 THEN 1 ELSE 0 END FROM "
                            "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA "
                            "= :C",
                            {Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"))})) == 1;
}

// Compares whether the old and the new situation are taxed. Without an old one, or from taxed to
// untaxed, the answer is Clique; from untaxed to taxed it is Desmarca when the rate was typed and
// Marca otherwise; two of the same kind give Nada. A monophase new situation also gives Nada, but
// the empty old code is tested first and wins over it.
ObsLivrosNaTroca ObsLivrosNaTrocaDeSituacao(db::Connection& conn, const std::string& antiga,
                                            const std::string& nova, bool taxaDigitada) {
  if (antiga.empty()) return ObsLivrosNaTroca::Clique;
  if (fiscal::SituacaoMonofasica(nova)) return ObsLivrosNaTroca::Nada;
  const bool eraTributada = LeSituacaoIcms(conn, antiga).Tipo == 1;
  const bool tributada = LeSituacaoIcms(conn, nova).Tipo == 1;
  if (!eraTributada && tributada)
    return taxaDigitada ? ObsLivrosNaTroca::Desmarca : ObsLivrosNaTroca::Marca;
  if (eraTributada && !tributada) return ObsLivrosNaTroca::Clique;
  return ObsLivrosNaTroca::Nada;
}

// Both sides are filled with zeros to three characters, so "50" and "050" find the same row
// whichever way the code is stored.
const char* const kSqlTipoSituacaoIpi =
    "SELECT CODIGO_TIPO_TRIBUTACAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE "
    "LPAD(CODIGO_SITUACAO_IPI, 3, '0') = LPAD(:C, 3, '0')";

namespace {

// Table and column names cannot be bound as parameters, so they are joined into the text and have
// to be literals of the program; only the code is bound. An empty or unknown code gives 0, which
// is not the taxed type 1.
int TipoTributacao(db::Connection& conn, const char* tabela, const char* chave,
                   const std::string& codigo) {
  if (codigo.empty()) return 0;
  return static_cast<int>(V(conn.SelectValue(
      std::string("SELECT CODIGO_TIPO_TRIBUTACAO FROM ") + tabela + " WHERE " + chave + " = :C",
      {Variant(codigo)})));
}

// The value a rule gives: stored when present (a text not empty, a number above 0).
void PoeRegraNumero(data::DataSet& item, const char* c, const Variant& v) {
  // A rule's 0 or Null leaves the item's number as it is, so a rule cannot clear a field through
  // this function.
  if (V(v) > 0) Poe(item, c, V(v));
}

void PoeRegraTexto(data::DataSet& item, const char* c, const Variant& v) {
  if (!S(v).empty()) item.FieldByName(c).SetAsString(S(v));
}

// This one writes in both directions: a Null, 0 or negative value from the rule turns the flag
// off, anything above 0 stores 1.
void PoeFlag(data::DataSet& item, const char* c, const Variant& v) {
  Poe(item, c, V(v) > 0 ? 1 : 0);
}

}  // namespace

// A return does not follow the rules, whatever the configuration says. With the switch on, a
// missing start date or a missing entry date counts as automatic. The casts drop the time of day,
// so an entry at 08:00 on the start day is included even when the start is stored with a later
// hour.
bool ImpostoEntradaAutomatico(db::Connection& conn, const data::DataSet& nota) {
  if (N(nota, "DEVOLUCAO") != 0) return false;
  if (!usaImpostoEntradaAutomatico(conn)) return false;
  const Variant inicio = inicioImpostoEntradaAutomatico(conn);
  const data::Field* entrada = nota.FindField("DATA_ENTRADA");
  if (inicio.IsNullOrEmpty() || entrada == nullptr || entrada->IsNull()) return true;
  return static_cast<long long>(entrada->AsDateTime().Value) >=
         static_cast<long long>(inicio.AsDateTime().Value);
}

// Looks up the ICMS, IPI and PIS/COFINS rules in that order and writes each one's values into the
// item. A tax without a rule keeps its fields and sets its flag in the result; a lookup that
// raises puts its message in Erro. Nothing is undone on an error, so the taxes already handled
// stay written.
FaltaRegras AplicaRegrasImpostoEntrada(db::Connection& conn, data::DataSet& item,
                                       const data::DataSet& nota) {
  FaltaRegras falta;
  const int categoria = static_cast<int>(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"));
  const int classificacao = static_cast<int>(N(item, "ID_CLASSIFICACAO_FISCAL"));
  const int enquadramento = static_cast<int>(N(nota, "ENQUADRAMENTO"));
  const TDateTime data = nota.FieldByName("DATA_ENTRADA").AsDateTime();
  // The party entity: the supplier's, else the customer's (returns).
  Variant entidade;
  if (N(nota, "CODIGO_FORNECEDOR") != 0)
    entidade = conn.SelectValue(
        "SELECT ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
        {Variant(N(nota, "CODIGO_FORNECEDOR"))});
  else if (N(nota, "CODIGO_CLIENTE") != 0)
    entidade =
        conn.SelectValue("SELECT ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                         {Variant(N(nota, "CODIGO_CLIENTE"))});
  // A party that was not found becomes 0. The IPI and PIS/COFINS lookups receive it; the ICMS
  // lookup goes by the two states and the nature of the establishment instead.
  const int parte = static_cast<int>(V(entidade));

  // Each tax's lookup and its values; a failure names its tax and stops the others.
  const auto passo = [&falta](const char* texto, const auto& regra) {
    // Only an error stops the later steps. A missing rule does not, so one call can report several
    // taxes without a rule.
    if (!falta.Erro.empty()) return;
    try {
      regra();
    } catch (const std::exception& e) {
      falta.Erro = std::string(texto) + e.what();
    }
  };
  passo("Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: \r",
        [&] {
          const TRetornaRegra icms = buscaRegraImpostoEntradaICMS(
              conn, categoria, T(nota, "UF_CLIENTE_FORNECEDOR"), T(nota, "UF_EMPRESA"),
              static_cast<int>(N(nota, "NATUREZA_ESTABELECIMENTO")), enquadramento, classificacao,
              data);
          if (RegraEncontrada(icms)) {
            Poe(item, "ID_PARAMETRO_IMP_ENT_ICMS", V(icms[kIcmsId]));
            PoeRegraNumero(item, "CODIGO_NATUREZA_OPERACAO", icms[kIcmsCfop]);
            PoeRegraTexto(item, "CODIGO_SITUACAO_TRIBUTARIA", icms[kIcmsCst]);
            // The situation's exit: its taxation type is in place before the rate is stored.
            if (!S(icms[kIcmsCst]).empty()) {
              FlagsSituacao situacao;
              situacao.ValorIcms = !Liberado(item, "LIBERADO_VALOR_ICMS_NFE");
              VerificaSituacao(conn, item, nota, situacao);
            }
            // These must follow VerificaSituacao, which zeroes the rate, reduction, ST and
            // deferral fields a situation does not admit; the rule's values have the last word.
            // They are stored even when 0, because here a 0 is the rule's answer.
            Poe(item, "ICMS", V(icms[kIcmsAliquota]));
            Poe(item, "REDUCAO_ICMS", V(icms[kIcmsReducao]));
            Poe(item, "ALIQUOTA_ICMS_ST", V(icms[kIcmsStMva]));
            Poe(item, "ALIQUOTA_REDUCAO_ICMS_ST", V(icms[kIcmsStReducao]));
            Poe(item, "ICMS_DIFERIDO", V(icms[kIcmsDiferimento]));
            // For the fields stored with PoeRegraNumero a 0 counts as not given and the item's
            // value stays, unlike the rates and reductions above.
            PoeRegraNumero(item, "DIFERENCIAL_ALIQUOTA", icms[kIcmsDiferencial]);
            PoeFlag(item, "CREDITA_ICMS", icms[kIcmsCredita]);
            PoeFlag(item, "CREDITA_ICMS_ST", icms[kIcmsCreditaSt]);
            PoeFlag(item, "CREDITA_DIFERENCIAL_ALIQUOTA", icms[kIcmsCreditaDifal]);
            // The retained-ST format is stored whenever the rule gives one, a 0 included, which
            // PoeRegraNumero would skip.
            if (!S(icms[kIcmsFormatoStRetido]).empty())
              Poe(item, "FORMATO_ICMS_ST_RETIDO", V(icms[kIcmsFormatoStRetido]));
            PoeRegraNumero(item, "ALIQUOTA_ESTADO_ORIGEM", icms[kIcmsAliquotaOrigem]);
            PoeRegraNumero(item, "ALIQUOTA_ICMS_INTERNO", icms[kIcmsAliquotaInterno]);
            PoeRegraNumero(item, "MOTREDADREM", icms[kIcmsMotivoAdRem]);
            PoeRegraNumero(item, "ADREMICMSRETEN", icms[kIcmsAdRemRetencao]);
            PoeRegraNumero(item, "ADREMICMSRET", icms[kIcmsAdRemRetido]);
            PoeRegraNumero(item, "PERCENTUAL_DESTINO", icms[kIcmsPercentualDestino]);
          } else {
            falta.Icms = true;
          }
        });
  passo("Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: \r",
        [&] {
          const TRetornaRegra ipi =
              buscaRegraImpostoEntradaIPI(conn, categoria, classificacao, parte, data);
          if (RegraEncontrada(ipi)) {
            Poe(item, "ID_PARAMETRO_IMP_ENT_IPI", V(ipi[kIpiId]));
            PoeRegraTexto(item, "SITUACAO_TRIBUTARIA_IPI", ipi[kIpiCst]);
            // The IPI rate is taken even when 0, while an empty situation in the rule leaves the
            // item's in place.
            Poe(item, "IPI", V(ipi[kIpiAliquota]));
            PoeFlag(item, "CREDITA_IPI", ipi[kIpiCredita]);
          } else {
            falta.Ipi = true;
          }
        });
  passo(
      "Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse produto: "
      "\r",
      [&] {
        const TRetornaRegra pis = buscaRegraImpostoEntradaPISCOFINS(conn, categoria, classificacao,
                                                                    enquadramento, parte, data);
        if (RegraEncontrada(pis)) {
          Poe(item, "ID_PARAMETRO_IMP_ENT_PISCOFINS", V(pis[kPisId]));
          PoeRegraTexto(item, "CODIGO_BASE_CREDITO", pis[kPisBaseCredito]);
          PoeRegraTexto(item, "CODIGO_TIPO_CREDITO", pis[kPisTipoCredito]);
          // The rule gives one situation, stored for PIS. The rates of both contributions come
          // from the same rule, and SITUACAO_TRIBUTARIA_COFINS is not written here.
          PoeRegraTexto(item, "SITUACAO_TRIBUTARIA_PIS", pis[kPisCst]);
          Poe(item, "ALIQUOTA_PERCENTUAL_PIS", V(pis[kPisAliquotaPis]));
          Poe(item, "ALIQUOTA_PERCENTUAL_COFINS", V(pis[kPisAliquotaCofins]));
          PoeFlag(item, "CREDITA_PIS", pis[kPisCreditaPis]);
          PoeFlag(item, "CREDITA_COFINS", pis[kPisCreditaCofins]);
        } else {
          falta.PisCofins = true;
        }
      });
  return falta;
}

// Writes Null and not 0, so an item without a rule can be told from one whose rule gives a rate of
// 0. Fields the dataset lacks are skipped. The credit flags, the ids of the rules and the
// monophase rates are not in the list and keep their values.
void LimpaImpostosRegra(data::DataSet& item) {
  for (const char* c :
       {"CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA", "ICMS", "REDUCAO_ICMS",
        "ICMS_DIFERIDO", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ICMS_ST",
        "ALIQUOTA_REDUCAO_ICMS_ST", "ALIQUOTA_ESTADO_ORIGEM", "FORMATO_ICMS_ST_RETIDO",
        "SITUACAO_TRIBUTARIA_IPI", "IPI", "CODIGO_BASE_CREDITO", "CODIGO_TIPO_CREDITO",
        "SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"})
    if (data::Field* f = item.FindField(c)) f->SetValue(Variant::Null());
}

// Gives the letter of the requirement the CFOP's kind misses, or 0 when it fits: "DE" is wanted
// for equal states, "EI" for a supplier in "EX" and "FE" for different states. With company SP,
// supplier SP and "FE" the answer is 'D'; with supplier RJ and "DE" it is 'F'; with supplier "EX"
// and "FE" it is 'E'. Two empty states count as equal.
char NaturezaForaDosEstados(const std::string& tipo, const std::string& ufEmpresa,
                            const std::string& ufFornecedor) {
  if (ufEmpresa == ufFornecedor && tipo != "DE") return 'D';
  if (ufFornecedor == "EX" && tipo != "EI") return 'E';
  if (ufEmpresa != ufFornecedor && ufFornecedor != "EX" && tipo != "FE") return 'F';
  return 0;
}

// The checks go from the CFOP's existence to its direction and then to the states, and the first
// refusal is returned. A freight invoice passes before the state check and without the description
// being written; otherwise the description is stored once all checks have passed.
std::string ValidaCfopItem(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  const Variant cfop = item.FieldByName("CODIGO_NATUREZA_OPERACAO").AsVariant();
  auto st = conn.Prepare(
      "SELECT TIPO_NATUREZA, NOME, OPERACAO FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
      "CODIGO_NATUREZA_OPERACAO = :C");
  st->SetParam(0, cfop);
  st->Execute();
  if (!st->Next()) return "É necessário informar um CFOP válido! Por favor verifique!";
  const std::string tipo = S(st->Value(0)), nome = S(st->Value(1)), operacao = S(st->Value(2));
  st->Close();
  // For this country code neither the direction nor the states are checked, but the CFOP must
  // still exist.
  const bool iva = V(LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA")) == 5860;
  if (!iva && operacao != "E") return "O CFOP informado não é de Entrada! Por favor, verifique! ";
  if (N(nota, "EH_FRETE") != 0) return {};
  if (!iva)
    switch (NaturezaForaDosEstados(tipo, T(nota, "UF_EMPRESA"), T(nota, "UF_CLIENTE_FORNECEDOR"))) {
      case 'D':
        return "Não pode utilizar este CFOP, pois não é de Dentro do Estado!";
      case 'E':
        return "Não pode utilizar esta CFOP, pois não é Exportação/Importação !";
      case 'F':
        return "Não pode utilizar este CFOP, pois não é Fora do Estado!";
      default:
        break;
    }
  if (data::Field* f = item.FindField("DESCRICAO_NATUREZA_OPERACAO")) f->SetAsString(nome);
  return {};
}

// Tries three sources in order: the material's own warehouse when it belongs to the company, the
// lowest-numbered warehouse with active stock of the company or of none, and last the material's
// own whatever its company. If the material has warehouse 7 of company 2, company 1 gets 3 when
// its active stock is in 3 and 5, and 7 when it has none.
Variant AlmoxarifadoPadrao(db::Connection& conn, const Variant& material, const Variant& empresa) {
  const Variant proprio = conn.SelectValue(
      "SELECT M.CODIGO_ALMOXARIFADO FROM KAPRO_MAT.MATERIAL M JOIN KAPRO_MAT.ALMOXARIFADO A ON "
      "A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO WHERE M.CODIGO_MATERIAL = :M AND "
      "A.CODIGO_EMPRESA = :E",
      {material, empresa});
  // An own warehouse of -1 ends the search with no warehouse at all; the stock is not consulted.
  if (!proprio.IsNullOrEmpty()) return V(proprio) == -1 ? Variant() : proprio;
  const Variant estoque = conn.SelectValue(
      "SELECT MIN(E.CODIGO_ALMOXARIFADO) FROM KAPRO_MAT.ESTOQUE E JOIN KAPRO_MAT.ALMOXARIFADO A "
      "ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO WHERE E.CODIGO_MATERIAL = :M AND "
      "E.ATIVO = 1 AND (A.CODIGO_EMPRESA = :E OR A.CODIGO_EMPRESA IS NULL)",
      {material, empresa});
  if (!estoque.IsNullOrEmpty()) return estoque;
  const Variant seu = conn.SelectValue(
      "SELECT CODIGO_ALMOXARIFADO FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M", {material});
  return seu.IsNullOrEmpty() ? Variant::Null() : seu;
}

// A CFOP's first digit tells where an entry comes from: 2 is another state and 3 is abroad. So
// "2102" gives true, while "1102" and an empty code give false.
bool CfopComDifal(const data::DataSet& item) {
  const std::string cfop = T(item, "CODIGO_NATUREZA_OPERACAO");
  return !cfop.empty() && (cfop[0] == '2' || cfop[0] == '3');
}

// This one switch steers several steps: whether bulletins can hold the values, whether relief is
// enabled, where the monophase rates are read and which materials the search lists.
bool CategoriaSolicitaBoletim(db::Connection& conn, const data::DataSet& nota) {
  return V(conn.SelectValue("SELECT NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0) FROM "
                            "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = "
                            ":C",
                            {Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"))})) == 1;
}

// A category that does not ask for bulletins lets the values change without looking for any, so
// bulletins linked to such an invoice do not hold them.
std::string BoletimPrendeValores(db::Connection& conn, const data::DataSet& nota) {
  if (!CategoriaSolicitaBoletim(conn, nota)) return {};
  data::Query boletins(&conn);
  boletins.SQL.SetText(SqlBoletinsNota());
  boletins.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(N(nota, "SEQUENCIAL_NOTA_ENTRADA"));
  boletins.Open();
  if (boletins.IsEmpty()) return {};
  return "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
         "vinculado na Nota de Entrada ";
}

// Only crossing the border between monophase and other situations is refused. A change between two
// monophase codes, or between two ordinary ones, passes, and so does an item being inserted, which
// has no stored situation to compare with.
std::string RecusaAlteracaoMonofasica(const std::string& situacaoGravada,
                                      const std::string& situacaoNova, bool inserindo) {
  if (inserindo) return {};
  const bool era = fiscal::SituacaoMonofasica(situacaoGravada),
             sera = fiscal::SituacaoMonofasica(situacaoNova);
  if (era && !sera)
    return "Não é possível gravar! A Situação Tributária de ICMS deste item é de Tributação "
           "Monofásica e não pode ser modificada para outra que não seja do mesmo tipo!";
  if (!era && sera)
    return "Não é possível gravar! A Situação Tributária de ICMS deste item NÃO é de Tributação "
           "Monofásica e não pode ser modificada para uma que seja do tipo Monofásico. A "
           "alteração deve ser feita para uma situação tributária do mesmo tipo.";
  return {};
}

// Reads the new situation from the item, so it has to run after that code is stored. For a
// monophase code it withdraws the four releases, which lets CalculaMonofasico write those
// quantities and values again. For another code it zeroes the monophase fields, so nothing of the
// earlier taxation stays in the item.
void TrocaSituacaoIcms(data::DataSet& item) {
  Poe(item, "VALOR_ICMS_DESTACADO_NFE", 0);
  if (fiscal::SituacaoMonofasica(T(item, "CODIGO_SITUACAO_TRIBUTARIA"))) {
    for (const char* c : {"LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORETEN", "LIBERA_QBCMONORET",
                          "LIBERA_VICMSMONORET"})
      Poe(item, c, 0);
    return;
  }
  for (const char* c : {"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "QBCMONORET",
                        "ADREMICMSRET", "VICMSMONORET", "VICMSMONOOP", "VICMSMONODIF"})
    Poe(item, c, 0);
  // 9 is also what CarregaTributacaoMonofasica stores when no other reason applies, so both paths
  // leave the same value.
  Poe(item, "MOTREDADREM", 9);
}

// Withdraws the releases a changed field makes stale, so that the next calculation may overwrite
// those values. QUANTIDADE_CAIXA withdraws none, VALOR_IPI the first three, VALOR_UNITARIO_ITEM
// all seven and another field six. A release the dataset does not carry is skipped.
void LimpaLiberacoes(data::DataSet& item, const std::string& campoAlterado) {
  if (campoAlterado == "QUANTIDADE_CAIXA") return;
  std::vector<const char*> caixas = {"TRIBUTACAO_ALTERADA_MANUAL", "LIBERADO_VALOR_ICMS_NFE",
                                     "LIBERADO_VALOR_IPI_NFE"};
  if (campoAlterado != "VALOR_IPI")
    caixas.insert(caixas.end(),
                  {"LIBERADO_VALOR_COFINS_NFE", "LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_ISS"});
  if (campoAlterado == "VALOR_UNITARIO_ITEM") caixas.push_back("LIBERA_VALOR_DESONERACAO");
  for (const char* c : caixas)
    if (data::Field* f = item.FindField(c)) f->SetAsFloat(0);
}

// Gathers the item's amounts as they stand and leaves the formula to fiscal::CustoItem; nothing is
// written back. The taxes must therefore be recomputed before the call, or the cost is built on
// the earlier values. `totalProdutos` and `descontos` are the whole invoice's, and
// ItensComDesconto tells the calculation whether lines carry discounts of their own. A credit flag
// counts only when it is exactly 1.
double CustoDoItem(db::Connection& conn, const data::DataSet& item, double totalProdutos,
                   double descontos) {
  fiscal::CustoItemEntrada c;
  c.ItensComDesconto = LinhasComDesconto(conn, item);
  c.ValorMercadoria = N(item, "VALOR_MERCADORIA");
  c.TotalProdutosNota = totalProdutos;
  c.DescontosNota = descontos;
  c.ValorFrete = N(item, "VALOR_FRETE");
  c.DespesasItem = N(item, "DESPESAS_ACESSORIAS");
  c.ValorIpi = N(item, "VALOR_IPI");
  c.Ipi = N(item, "IPI");
  c.ValorIpiNfe = N(item, "VALOR_IPI_NFE");
  c.ValorIcmsNfe = N(item, "VALOR_ICMS_NFE");
  c.ValorPis = N(item, "VALOR_PIS_NFE");
  c.ValorCofins = N(item, "VALOR_COFINS_NFE");
  c.ValorIcmsSt = N(item, "VALOR_ICMS_ST");
  c.ValorIcmsStRetido = N(item, "VALOR_ICMS_ST_RETIDO");
  c.ValorDiferencialAliquota = N(item, "VALOR_DIFERENCIAL_ALIQUOTA");
  c.CreditaIcms = N(item, "CREDITA_ICMS") == 1;
  c.CreditaIpi = N(item, "CREDITA_IPI") == 1;
  c.CreditaPis = N(item, "CREDITA_PIS") == 1;
  c.CreditaCofins = N(item, "CREDITA_COFINS") == 1;
  c.CreditaIcmsSt = N(item, "CREDITA_ICMS_ST") == 1;
  return fiscal::CustoItem(c);
}

// Asks for a full recalculation that still respects the releases. The bases of IPI, PIS/COFINS and
// ISS are taken again unconditionally, the ICMS base only without TRIBUTACAO_ALTERADA_MANUAL, and
// each tax value only while its own release is off. ValorDesoneracao is not set here, so a caller
// that wants the relief recomputed has to set it.
FlagsSituacao FlagsSituacao::TodosImpostos(const data::DataSet& item) {
  FlagsSituacao f;
  f.Base = !Liberado(item, "TRIBUTACAO_ALTERADA_MANUAL");
  f.ValorIcms = !Liberado(item, "LIBERADO_VALOR_ICMS_NFE");
  f.BaseIpi = f.BasePisCofins = f.BaseIss = true;
  f.ValorIpi = !Liberado(item, "LIBERADO_VALOR_IPI_NFE");
  f.ValorPis = !Liberado(item, "LIBERADO_VALOR_PIS_NFE");
  f.ValorCofins = !Liberado(item, "LIBERADO_VALOR_COFINS_NFE");
  f.ValorIss = !Liberado(item, "LIBERADO_VALOR_ISS");
  return f;
}

namespace {

// A rate or base of the IPI, PIS/COFINS and ISS tabs: the releases its change clears, the
// values it recomputes and whether the cost follows.
struct CampoTributo {
  // Campo is matched by its exact name. Liberacoes are withdrawn before the flags are worked out,
  // so a value released earlier is recomputed when its own rate or base changes.
  const char* Campo;
  std::vector<const char*> Liberacoes;
  bool Ipi, Pis, Cofins, Iss, Custo;
};
// The switches after each list are Ipi, Pis, Cofins, Iss and Custo, in that order. Changing
// BASE_CALCULO_COFINS recomputes both contributions but withdraws only the COFINS release, so a
// released PIS value stays; changing BASE_CALCULO_PIS withdraws both. The cost follows the three
// rates of IPI, PIS and COFINS, but no base and nothing of ISS.
const CampoTributo kCamposTributo[] = {
    {"IPI", {"LIBERADO_VALOR_IPI_NFE"}, true, false, false, false, true},
    {"BASE_CALCULO_IPI", {"LIBERADO_VALOR_IPI_NFE"}, true, false, false, false, false},
    {"BASE_CALCULO_PIS",
     {"LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE"},
     false,
     true,
     true,
     false,
     false},
    {"BASE_CALCULO_COFINS", {"LIBERADO_VALOR_COFINS_NFE"}, false, true, true, false, false},
    {"ALIQUOTA_PERCENTUAL_PIS", {"LIBERADO_VALOR_PIS_NFE"}, false, true, false, false, true},
    {"ALIQUOTA_PERCENTUAL_COFINS", {"LIBERADO_VALOR_COFINS_NFE"}, false, false, true, false, true},
    {"BASE_CALCULO_ISS", {"LIBERADO_VALOR_ISS"}, false, false, false, true, false},
    {"ALIQUOTA_ISS", {"LIBERADO_VALOR_ISS"}, false, false, false, true, false},
};

// The pointer leads into the constant table and stays valid for the whole run; nullptr means the
// field is not one of these.
const CampoTributo* AchaCampoTributo(const std::string& campo) {
  for (const CampoTributo& c : kCamposTributo)
    if (campo == c.Campo) return &c;
  return nullptr;
}

}  // namespace

// Gives nullopt for a field outside the table, which the caller can tell from flags that ask for
// nothing. If BASE_CALCULO_COFINS changed while PIS and COFINS were both released, the COFINS
// release is cleared first, so ValorCofins is true and ValorPis false. With `mudou` false no
// release is touched and released values stay. No base flag is set, so a base just typed is not
// replaced through them.
std::optional<FlagsSituacao> FlagsCampoTributo(data::DataSet& item, const std::string& campo,
                                               bool mudou) {
  const CampoTributo* c = AchaCampoTributo(campo);
  if (c == nullptr) return std::nullopt;
  if (mudou)
    for (const char* l : c->Liberacoes) Poe(item, l, 0);
  FlagsSituacao f;
  f.ValorIpi = c->Ipi && !Liberado(item, "LIBERADO_VALOR_IPI_NFE");
  f.ValorPis = c->Pis && !Liberado(item, "LIBERADO_VALOR_PIS_NFE");
  f.ValorCofins = c->Cofins && !Liberado(item, "LIBERADO_VALOR_COFINS_NFE");
  f.ValorIss = c->Iss && !Liberado(item, "LIBERADO_VALOR_ISS");
  return f;
}

// Covers the four ICMS fields and gives nullopt for others. A changed rate, reduction or base
// withdraws the release of the ICMS value, so the value follows it; ICMS_DIFERIDO does not, and a
// released value survives a change of the deferral.
std::optional<FlagsSituacao> FlagsCampoIcms(data::DataSet& item, const std::string& campo,
                                            bool mudou) {
  const bool base = campo == "BASE_CALCULO_ICMS";
  if (campo != "ICMS" && campo != "REDUCAO_ICMS" && !base && campo != "ICMS_DIFERIDO")
    return std::nullopt;
  if (mudou && campo != "ICMS_DIFERIDO") {
    Poe(item, "LIBERADO_VALOR_ICMS_NFE", 0);
    if (base)
      for (const char* c : {"LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE"}) Poe(item, c, 0);
  }
  FlagsSituacao f;
  f.ValorIcms = !Liberado(item, "LIBERADO_VALOR_ICMS_NFE");
  // Among these fields only the reduction takes the ICMS base again. For the base itself that
  // would overwrite what was just typed.
  f.Base = campo == "REDUCAO_ICMS" && !Liberado(item, "TRIBUTACAO_ALTERADA_MANUAL");
  // PIS and COFINS are recomputed, bases included, only when the ICMS base really changed. Their
  // two releases were cleared just above, so neither needs testing.
  f.BasePisCofins = f.ValorPis = f.ValorCofins = base && mudou;
  return f;
}

// False for a field outside the table, the ICMS ones included; for those the caller has to decide
// about the cost on its own.
bool CampoTributoRecalculaCusto(const std::string& campo) {
  const CampoTributo* c = AchaCampoTributo(campo);
  return c != nullptr && c->Custo;
}

// An invoice in situation "F" is left exactly as it is. Otherwise the steps run in a fixed order:
// clearing, ICMS with the shares of discount and expenses, IPI with PIS/COFINS and ISS, relief,
// and monophase. Each step reads from the dataset what the earlier ones stored, so swapping two of
// them makes a tax work on old amounts. The clearing does not depend on the flags.
void VerificaSituacao(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                      const FlagsSituacao& f) {
  if (T(nota, "SITUACAO") == "F") return;
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  const SituacaoIcms icms = LeSituacaoIcms(conn, cst);
  const bool monofasico = fiscal::SituacaoMonofasica(cst);
  const int tipoIpi = TipoTributacao(conn, "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI",
                                     "CODIGO_SITUACAO_IPI", T(item, "SITUACAO_TRIBUTARIA_IPI"));
  // The PIS situation decides for COFINS as well: the calculation takes one type for both, and
  // SITUACAO_TRIBUTARIA_COFINS is not read here.
  const int tipoPis =
      TipoTributacao(conn, "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
                     T(item, "SITUACAO_TRIBUTARIA_PIS"));
  const bool transferencia = TransferenciaIcms(conn, nota, cst);
  // Rate and reduction of an untaxed situation, or reduction of one without base reduction.
  if (icms.Tipo != 1) {
    // An ICMS transfer keeps its rate although its situation is untaxed, because the calculation
    // below still needs it for the value.
    if (!transferencia) Poe(item, "ICMS", 0);
    Poe(item, "REDUCAO_ICMS", 0);
  } else if (icms.Reducao == 0) {
    Poe(item, "REDUCAO_ICMS", 0);
  }
  // ICMS ST: with credit the retained ST is cleared, without credit the ST with credit.
  if (icms.Substituicao == 1) {
    item.FieldByName("FORMATO_ICMS_ST_RETIDO").SetValue(Variant::Null());
    for (const char* c :
         {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
      Poe(item, c, 0);
  } else {
    for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"})
      Poe(item, c, 0);
    const double formato = N(item, "FORMATO_ICMS_ST_RETIDO");
    // Under formats 1 and 2 VALOR_ICMS_ST is a copy of the retained ST, made by CopiaIcmsStRetido,
    // so it has to go when the retained value is 0. Under another format it is left alone.
    if ((formato == 1 || formato == 2) && N(item, "VALOR_ICMS_ST_RETIDO") == 0)
      Poe(item, "VALOR_ICMS_ST", 0);
  }
  if (icms.Diferimento != 1) Poe(item, "ICMS_DIFERIDO", 0);
  // With CREDITO_CIAP the ICMS base and value, the shares and the rate differential keep what the
  // item holds, and the other taxes below are computed with expenses and discount as 0.
  const bool ciap = N(nota, "CREDITO_CIAP") != 0;
  if (!ciap) {
    ArgumentosBaseICMS a;
    // These four are both input and result: they start with the item's values, and the
    // calculation's answers are read back from the same members.
    a.Aliquota = N(item, "ICMS");
    a.Reducao = N(item, "REDUCAO_ICMS");
    a.BaseCalculo = N(item, "BASE_CALCULO_ICMS");
    a.ValorICMS = N(item, "VALOR_ICMS_NFE");
    // As the invoice-wide recalculation does: the invoice's discount is shared only when no
    // line carries one of its own (the header then holds their sum), and the shares go by the
    // merchandise net of the line's own discount.
    a.DescontosNota = LinhasComDesconto(conn, item) ? 0 : N(nota, "DESCONTOS");
    a.ValorMercadoria = N(item, "VALOR_MERCADORIA");
    a.TotalNota = N(nota, "TOTAL_PRODUTOS") + N(nota, "VALOR_SERVICO");
    a.DespesasNota = N(nota, "DESPESAS_ACESSORIAS");
    a.ValorFrete = N(item, "VALOR_FRETE");
    if (N(item, "DESTACA_IPI_BASE_CALCULO_ICMS") == 1) a.ValorIPI = N(item, "VALOR_IPI");
    // The situation's own type, also on the first run after it changed.
    a.TipoTributacao = icms.Tipo;
    a.Rateia = 1;
    // An import or complement invoice keeps the base it was given.
    const bool mantemBase =
        (N(nota, "IMPORTACAO") == 1 || N(nota, "CATEGORIA_NOTA_COMPLEMENTO") == 1) &&
        N(item, "BASE_CALCULO_ICMS") != 0;
    // An import or complement invoice with a base of 500 keeps it even when the caller asks for a
    // new base; with a base of 0 the request goes through.
    a.AtualizaBase = f.Base && !mantemBase ? 1 : 0;
    a.SomenteValor = transferencia ? 1 : 0;
    a.CalculaValor = 1;
    a.SequencialNota = N(nota, "SEQUENCIAL_NOTA_ENTRADA");
    a.SequencialItem = N(item, "SEQUENCIAL_ITEM_ENTRADA");
    a.NaoConsideraDesconto = N(item, "NAO_CONSIDERA_DESCONTO") == 1 ? 1 : 0;
    a.PercentualDiferimento = N(item, "ICMS_DIFERIDO");
    // The official price list's value of the quantity, for a base taken from it.
    a.ModalidadeICMS = static_cast<int>(N(item, "MODALIDADE_ICMS"));
    // The list price applies to the quantity in QUANTIDADE_CONVERSAO: 10 units at 2.345 give
    // 23.45. Without a list price ValorPauta keeps its initial value.
    if (N(item, "VALOR_UNITARIO_PAUTA") > 0)
      a.ValorPauta =
          fiscal::Redonda(N(item, "QUANTIDADE_CONVERSAO") * N(item, "VALOR_UNITARIO_PAUTA"), 2);
    CalculaBaseICMS(conn, a);
    // A monophase situation gets its base and value from CalculaMonofasico at the end, so they are
    // not stored here. The shares of expenses and discount are stored in both cases, because the
    // taxes below read them from the item.
    if (!monofasico) {
      Poe(item, "ICMS", a.Aliquota);
      Poe(item, "REDUCAO_ICMS", a.Reducao);
      // An item whose base is still 0 takes the computed one even when the flags do not ask for
      // it, so a new item does not stay without a base.
      if (f.Base || N(item, "BASE_CALCULO_ICMS") == 0)
        Poe(item, "BASE_CALCULO_ICMS", a.BaseCalculo);
      if (f.ValorIcms) Poe(item, "VALOR_ICMS_NFE", a.ValorICMS);
    }
    Poe(item, "DESPESAS_ACESSORIAS", a.DespesasItem);
    Poe(item, "DESCONTO_NOTA", a.DescontoItem);
    RecalculaDiferencialAliquota(conn, item, nota);
  }
  // Stored on every run, also with CREDITO_CIAP, because IcmsDestacadoDigitavel decides by this
  // field and not by the situation table.
  Poe(item, "CODIGO_TIPO_TRIBUTACAO", icms.Tipo);

  fiscal::TributosItem t;
  // From here the amounts are read again from the item, so the expenses, the discount and the base
  // reductions are those the ICMS step has just left.
  t.ValorMercadoria = N(item, "VALOR_MERCADORIA");
  t.ValorFrete = N(item, "VALOR_FRETE");
  t.ValorIpi = N(item, "VALOR_IPI");
  t.Despesas = ciap ? 0 : N(item, "DESPESAS_ACESSORIAS");
  t.DescontoNota = ciap ? 0 : N(item, "DESCONTO_NOTA");
  t.Ipi = N(item, "IPI");
  t.BaseIpi = N(item, "BASE_CALCULO_IPI");
  t.ValorIpiNfe = N(item, "VALOR_IPI_NFE");
  t.AliquotaPis = N(item, "ALIQUOTA_PERCENTUAL_PIS");
  t.AliquotaCofins = N(item, "ALIQUOTA_PERCENTUAL_COFINS");
  t.BasePis = N(item, "BASE_CALCULO_PIS");
  t.BaseCofins = N(item, "BASE_CALCULO_COFINS");
  t.ValorPis = N(item, "VALOR_PIS_NFE");
  t.ValorCofins = N(item, "VALOR_COFINS_NFE");
  t.BaseIss = N(item, "BASE_CALCULO_ISS");
  t.AliquotaIss = N(item, "ALIQUOTA_ISS");
  t.ValorIss = N(item, "VALOR_ISS");
  t.IcmsDestacado = N(item, "VALOR_ICMS_DESTACADO_NFE");
  t.ValorCombatePobreza = N(item, "DIFAL_VALOR_COMBATE_POBREZA");
  fiscal::ContextoTributos c;
  c.TipoIpi = tipoIpi;
  c.TipoPisCofins = tipoPis;
  c.NaoConsideraDesconto = N(item, "NAO_CONSIDERA_DESCONTO") == 1;
  c.NotaComplemento = N(nota, "CATEGORIA_NOTA_COMPLEMENTO") != 0;
  // Asked on every run: nullopt tells the calculation that no court order applies, so nothing is
  // to be taken out of the PIS/COFINS bases on that account.
  c.Liminar = LiminarPisCofins(conn, item, nota);
  fiscal::RecalculoTributos r;
  r.BaseIpi = f.BaseIpi;
  r.ValorIpi = f.ValorIpi;
  r.BasePisCofins = f.BasePisCofins;
  r.ValorPis = f.ValorPis;
  r.ValorCofins = f.ValorCofins;
  r.BaseIss = f.BaseIss;
  r.ValorIss = f.ValorIss;
  fiscal::CalculaIpiPisCofinsIss(t, r, c);
  // The whole set is written back whatever was flagged; an amount the calculation left alone
  // returns with the value loaded above. ALIQUOTA_ISS is only an input and is not stored.
  Poe(item, "IPI", t.Ipi);
  Poe(item, "BASE_CALCULO_IPI", t.BaseIpi);
  Poe(item, "VALOR_IPI_NFE", t.ValorIpiNfe);
  Poe(item, "ALIQUOTA_PERCENTUAL_PIS", t.AliquotaPis);
  Poe(item, "ALIQUOTA_PERCENTUAL_COFINS", t.AliquotaCofins);
  Poe(item, "BASE_CALCULO_PIS", t.BasePis);
  Poe(item, "BASE_CALCULO_COFINS", t.BaseCofins);
  Poe(item, "VALOR_PIS_NFE", t.ValorPis);
  Poe(item, "VALOR_COFINS_NFE", t.ValorCofins);
  Poe(item, "BASE_CALCULO_ISS", t.BaseIss);
  Poe(item, "VALOR_ISS", t.ValorIss);
  // The special regime's relief comes off the ICMS; no other category's does.
  if (f.ValorDesoneracao && RegimeEspecial(conn, nota)) {
    // A relief rate rewrites both the ICMS value and the relief, so under the special regime the
    // ICMS value stored above is replaced even when ValorIcms was not asked for. Without a rate, a
    // relief left from before is zeroed and the ICMS value stays.
    if (N(item, "ALIQUOTA_DESONERACAO") > 0) {
      const fiscal::IcmsDesonerado d = fiscal::CalculaICMSDesonerado(
          N(item, "BASE_CALCULO_ICMS"), N(item, "ICMS"), N(item, "ALIQUOTA_DESONERACAO"));
      Poe(item, "VALOR_ICMS_NFE", d.ValorIcms);
      Poe(item, "VALOR_DESONERACAO", d.ValorDesonerado);
    } else if (N(item, "VALOR_DESONERACAO") > 0) {
      Poe(item, "VALOR_DESONERACAO", 0);
    }
  }
  // Runs last because it replaces the base and the ICMS value and zeroes the highlighted ICMS; a
  // step after it would work on fields a monophase item does not use.
  if (monofasico) CalculaMonofasico(conn, item);
}

namespace {

// The supplier's storage-remittance invoices (situation 'I') with an item of the material; both
// codes are numbers written by the program.
std::string DeNotasRemessa(double fornecedor, double material) {
  // Shared by the search list and the lookup, so a number picked from the list is found under the
  // same conditions. The text ends inside its WHERE, so callers may add "AND" conditions or a
  // GROUP BY but no second WHERE. The category is the order's when there is one, else the
  // invoice's own. The codes are written without decimals.
  return "FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = "
         "NS.CODIGO_CLIENTE JOIN KAPRO_MAT.FORNECEDOR FO ON FO.ID_ENTIDADE = CL.ID_ENTIDADE LEFT "
         "JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO JOIN "
         "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
         "NVL(PD.SEQUENCIAL_CATEGORIA_PEDIDO, NS.SEQUENCIAL_CATEGORIA_PEDIDO) WHERE NS.SITUACAO = "
         "'I' AND NVL(CP.REMESSA_ARMAZENAGEM, 0) = 1 AND FO.CODIGO_FORNECEDOR = " +
         FormatFloat("0", fornecedor) +
         " AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO IT JOIN KAPRO_VEN.PRODUTO PR "
         "ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO WHERE IT.SEQUENCIAL_NOTA_SAIDA = "
         "NS.SEQUENCIAL_NOTA_SAIDA AND PR.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + ")";
}

}  // namespace

// Grouping shows each invoice number once with its latest exit date. ORDER BY 2 sorts by that
// date, oldest first.
std::string SqlPesquisaNotaRemessa(double fornecedor, double material) {
  return "SELECT NS.NOTA_SAIDA \"Nota Saída\", MAX(NS.DATA_SAIDA) \"Data Saída\" " +
         DeNotasRemessa(fornecedor, material) + " GROUP BY NS.NOTA_SAIDA ORDER BY 2";
}

// Gives the key behind a typed number, or 0 when the number is empty or no remittance invoice
// matches. If several invoices carry the number, the highest key is taken. The number is bound as
// text, while the two codes are part of the statement.
double NotaRemessa(db::Connection& conn, double fornecedor, double material,
                   const std::string& numero) {
  if (numero.empty()) return 0;
  return V(conn.SelectValue("SELECT MAX(NS.SEQUENCIAL_NOTA_SAIDA) " +
                                DeNotasRemessa(fornecedor, material) + " AND NS.NOTA_SAIDA = :N",
                            {Variant(numero)}));
}

// Both codes are written into the text, so the statement runs without parameters. A warehouse is
// listed only when it holds an active stock row of the material, not merely because it belongs to
// the company.
std::string SqlPesquisaAlmoxarifado(double empresa, double material) {
  return "SELECT A.NOME \"Nome\", A.CODIGO_ALMOXARIFADO \"Código\" FROM KAPRO_MAT.V_ALMOXARIFADO A "
         "WHERE A.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = "
         "A.CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + " AND E.ATIVO = 1) ORDER BY A.NOME";
}

// Decides by the material's type: a product ("P") may not be applied directly, a service ("S") is
// applied directly without a choice, and a material ("M") follows its own registration unless a
// purchase order settles it. The answer tells whether the option is enabled and carries a
// refusal's text. The item is changed only while it is being edited or inserted; an unknown
// material gives the default answer.
AplicacaoDireta VerificaAplicacaoDireta(db::Connection& conn, data::DataSet& item,
                                        const data::DataSet& nota) {
  AplicacaoDireta r;
  auto st = conn.Prepare(
      "SELECT NVL(APLICACAO_DIRETA, 0), TIPO_MATERIAL FROM KAPRO_MAT.MATERIAL WHERE "
      "CODIGO_MATERIAL = :M");
  st->SetParam(0, Variant(N(item, "CODIGO_MATERIAL")));
  st->Execute();
  if (!st->Next()) return r;
  const bool padrao = V(st->Value(0)) == 1;
  const std::string tipo = S(st->Value(1));
  st->Close();
  const bool edicao =
      item.State() == data::DataSetState::Edit || item.State() == data::DataSetState::Insert;
  if (tipo == "P") {
    // A product is refused only when the option is marked, and the mark is taken off in the same
    // step, so the next call passes.
    if (N(item, "APLICACAO_DIRETA") == 1) {
      if (edicao) Poe(item, "APLICACAO_DIRETA", 0);
      r.Recusa =
          "ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um "
          "produto e Aplicação Direta somente é permitido para Material e Serviço. Por favor "
          "verifique.";
    }
    return r;
  }
  if (tipo == "S") {
    if (edicao) Poe(item, "APLICACAO_DIRETA", 1);
    r.Habilitada = false;
    return r;
  }
  // A material on an approved item of an order this invoice delivers keeps the user's choice.
  const bool naOrdem =
      V(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_MAT.V_ORDEM_COMPRA_ENTREGUE O JOIN KAPRO_MAT.ITEM_COMPRA IC "
          "ON IC.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA AND IC.ANO_ORDEM_COMPRA = "
          "O.ANO_ORDEM_COMPRA WHERE O.SEQUENCIAL_NOTA_ENTRADA = :N AND IC.CODIGO_MATERIAL = :M "
          "AND IC.APROVADO = 1",
          {Variant(N(nota, "SEQUENCIAL_NOTA_ENTRADA")), Variant(N(item, "CODIGO_MATERIAL"))})) > 0;
  // A registration with direct application marks the item and locks the option; one without it
  // enables the option and leaves the item's mark as it is.
  if (tipo == "M" && !naOrdem && edicao) {
    if (padrao) Poe(item, "APLICACAO_DIRETA", 1);
    r.Habilitada = !padrao;
  }
  return r;
}

// Does nothing when the automatic rules apply, since those give the credit flags themselves. ICMS
// and IPI need both the category's switch and a taxed situation, so a category that credits ICMS
// still stores 0 for a situation of type 2. ST follows the ICMS situation alone. PIS and COFINS
// share one answer from the PIS situation, which must be taxed and enter the average cost.
void AtualizaComposicaoCusto(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  if (ImpostoEntradaAutomatico(conn, nota)) return;
  double creditaIcms = 0, creditaIpi = 0;
  auto categoria = conn.Prepare(
      "SELECT NVL(CREDITA_ICMS, 0), NVL(CREDITA_IPI, 0) FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA "
      "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C");
  categoria->SetParam(0, Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA")));
  categoria->Execute();
  // Without a category row both switches stay 0, so ICMS and IPI are not credited.
  if (categoria->Next()) {
    creditaIcms = V(categoria->Value(0));
    creditaIpi = V(categoria->Value(1));
  }
  categoria->Close();
  const SituacaoIcms icms = LeSituacaoIcms(conn, T(item, "CODIGO_SITUACAO_TRIBUTARIA"));
  const int tipoIpi = TipoTributacao(conn, "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI",
                                     "CODIGO_SITUACAO_IPI", T(item, "SITUACAO_TRIBUTARIA_IPI"));
  const std::string pis = T(item, "SITUACAO_TRIBUTARIA_PIS");
  const bool pisNoCusto =
      !pis.empty() && V(conn.SelectValue("SELECT CASE WHEN CODIGO_TIPO_TRIBUTACAO = 1 AND "
                                         "NVL(INCIDE_CUSTO_MEDIO, 0) = 1 THEN 1 ELSE 0 END FROM "
                                         "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                                         "CODIGO_SITUACAO_PIS_COFINS = :C",
                                         {Variant(pis)})) == 1;
  Poe(item, "CREDITA_ICMS", creditaIcms == 1 && icms.Tipo == 1 ? 1 : 0);
  Poe(item, "CREDITA_ICMS_ST", icms.Substituicao == 1 ? 1 : 0);
  Poe(item, "CREDITA_IPI", creditaIpi == 1 && tipoIpi == 1 ? 1 : 0);
  Poe(item, "CREDITA_PIS", pisNoCusto ? 1 : 0);
  Poe(item, "CREDITA_COFINS", pisNoCusto ? 1 : 0);
}

// Copies what the PIS situation says into the item: the two credit flags, the five deduction
// switches and, on a change, the rates. True means the situation was found and applied. False
// leaves the item untouched, either because the invoice is in situation "F" or because the code is
// unknown.
bool AplicaSituacaoPisCofins(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                             bool mudou) {
  if (T(nota, "SITUACAO") == "F") return false;
  auto st = conn.Prepare(
      "SELECT NVL(S.CODIGO_TIPO_TRIBUTACAO, 0), NVL(S.INCIDE_CUSTO_MEDIO, 0), "
      "NVL(S.POSSUI_EXCECAO_BASE_PIS_COFINS, 0), NVL(S.DEDUZ_ICMS_BASE_PIS, 0), "
      "NVL(S.DEDUZ_ICMS_BASE_COFINS, 0), NVL(S.DEDUZ_FECP_BASE_PIS, 0), "
      "NVL(S.DEDUZ_FECP_BASE_COFINS, 0), CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN "
      "S.ALIQ_PIS_NAO_CUMULATIVO ELSE S.ALIQ_PIS_CUMULATIVO END, CASE WHEN "
      "NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_COFINS_NAO_CUMULATIVO ELSE "
      "S.ALIQ_COFINS_CUMULATIVO END FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S LEFT JOIN "
      "KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :E WHERE "
      "TO_NUMBER(S.CODIGO_SITUACAO_PIS_COFINS) = :C");
  st->SetParam(0, Variant(N(nota, "CODIGO_EMPRESA")));
  // The code is compared as a number on both sides, so "1", "01" and "001" find the same
  // situation; an empty one is looked up as 0.
  st->SetParam(1, Variant(V(item.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsVariant())));
  st->Execute();
  if (!st->Next()) {
    st->Close();
    return false;
  }
  const double credita = V(st->Value(0)) == 1 && V(st->Value(1)) == 1 ? 1 : 0;
  Poe(item, "CREDITA_PIS", credita);
  Poe(item, "CREDITA_COFINS", credita);
  const char* const deducoes[] = {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS",
                                  "DEDUZ_ICMS_BASE_COFINS", "DEDUZ_FECP_BASE_PIS",
                                  "DEDUZ_FECP_BASE_COFINS"};
  // Columns 2 to 6 of the query stand in the order of `deducoes`. A column added to the SELECT
  // must not shift them, nor the rates in 7 and 8.
  for (int i = 0; i < 5; ++i) Poe(item, deducoes[i], V(st->Value(2 + i)));
  // The rates are replaced only when the situation changed, so a rate typed afterwards survives a
  // repeated call. The query picks the non-cumulative pair when the company's regime is 1 or not
  // given, and the cumulative pair otherwise.
  if (mudou) {
    Poe(item, "ALIQUOTA_PERCENTUAL_PIS", V(st->Value(7)));
    Poe(item, "ALIQUOTA_PERCENTUAL_COFINS", V(st->Value(8)));
  }
  st->Close();
  return true;
}

// For a taxed situation the highlighted ICMS follows the ICMS value and is written only when the
// two differ. For an untaxed one it stays as typed, and a monophase one is not copied either. The
// recalculation after it runs in each of these cases, because the highlighted ICMS is an input of
// the PIS/COFINS calculation.
void AtualizaIcmsDestacado(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  if (item.State() != data::DataSetState::Edit && item.State() != data::DataSetState::Insert)
    return;
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  if (!fiscal::SituacaoMonofasica(cst) && LeSituacaoIcms(conn, cst).Tipo == 1 &&
      N(item, "VALOR_ICMS_DESTACADO_NFE") != N(item, "VALOR_ICMS_NFE"))
    Poe(item, "VALOR_ICMS_DESTACADO_NFE", N(item, "VALOR_ICMS_NFE"));
  // The PIS/COFINS values follow; their bases too under the supplier's court order.
  FlagsSituacao f;
  // Without the court order only the values are recomputed and the stored bases stay.
  f.BasePisCofins = LiminarPisCofins(conn, item, nota).has_value();
  f.ValorPis = !Liberado(item, "LIBERADO_VALOR_PIS_NFE");
  f.ValorCofins = !Liberado(item, "LIBERADO_VALOR_COFINS_NFE");
  VerificaSituacao(conn, item, nota, f);
}

// Collects the conditions for the ICMS relief and lets fiscal::CalculaDesoneracao judge them. Its
// answer clears the relief, defines it, or does neither, and in that last case the item stays as
// it is. When a relief is defined, the reason and the adjustment code follow it.
void CalculaValorDesoneracao(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  const Variant empresa(N(nota, "CODIGO_EMPRESA"));
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  const SituacaoIcms situacao = LeSituacaoIcms(conn, cst);
  fiscal::EntradaDesoneracao e;
  e.Metodo = S(LeConfiguracao(conn, "calculo_faturamento"));
  e.Resolucao = N(item, "POSSUI_RESOLUCAO_ICMS_SEFAZ") == 1;
  const data::Field* suframa = nota.FindField("SUFRAMA");
  // Null and empty text are kept apart: a missing or Null field sets SuframaNulo, while an empty
  // text leaves both SuframaNulo and TemSuframa false.
  e.SuframaNulo = suframa == nullptr || suframa->IsNull();
  e.TemSuframa = !T(nota, "SUFRAMA").empty();
  const data::Field* validade = nota.FindField("DATA_VALIDADE_SUFRAMA");
  // An entry dated exactly at the expiry still counts as valid. A registration without an expiry
  // date does not.
  e.SuframaValido =
      e.TemSuframa && validade != nullptr && !validade->IsNull() &&
      nota.FieldByName("DATA_ENTRADA").AsDateTime().Value <= validade->AsDateTime().Value;
  e.OrgaoPublico = N(nota, "ORGAO_PUBLICO") == 1;
  e.Aliquota = N(item, "ALIQUOTA_DESONERACAO");
  // A benefit counts only when the company requires one, the relief has a rate and the company has
  // the item's situation registered. The last query is skipped when an earlier condition fails.
  e.Beneficio = ExigeBeneficioFiscalIcms(conn, empresa) && e.Aliquota > 0 &&
                V(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.EMPRESA_BENEFICIO_ICMS WHERE "
                                   "CODIGO_EMPRESA = :E AND CODIGO_SITUACAO_TRIBUTARIA = :C",
                                   {empresa, Variant(cst)})) > 0;
  e.TipoTributacao = situacao.Tipo;
  e.Diferimento = situacao.Diferimento;
  e.TipoReducao = situacao.Reducao;
  e.Reducao = N(item, "REDUCAO_ICMS");
  e.ValorMercadoria = N(item, "VALOR_MERCADORIA");
  e.Base = N(item, "BASE_CALCULO_ICMS");
  const fiscal::ResultadoDesoneracao r = fiscal::CalculaDesoneracao(e);
  using Acao = fiscal::ResultadoDesoneracao::Efeito;
  if (r.Acao == Acao::Limpa) {
    // Reason and adjustment code are cleared only together with a relief above 0; when the relief
    // is already 0 they stay as they are.
    if (N(item, "VALOR_DESONERACAO") > 0) {
      Poe(item, "VALOR_DESONERACAO", 0);
      item.FieldByName("MOTIVO_DESONERACAO_ICMS").Clear();
      item.FieldByName("COD_AJUSTE_ICMS_DESONERADO").Clear();
    }
    return;
  }
  if (r.Acao != Acao::Define) return;
  Poe(item, "VALOR_DESONERACAO", r.Valor);
  // A defined relief of 0 or less ends here, so it gets no new reason or adjustment code.
  if (N(item, "VALOR_DESONERACAO") <= 0) return;
  Poe(item, "MOTIVO_DESONERACAO_ICMS", r.Motivo);
  if (!r.ComAjuste) return;
  std::string codigo = T(item, "COD_AJUSTE_ICMS_DESONERADO");
  // A code already in the item is kept. Otherwise the lowest code that the category has for the
  // company's state under 'ID' is taken, or an empty text when there is none.
  if (codigo.empty())
    codigo = S(conn.SelectValue(
        "SELECT MIN(CODIGO_AJUSTE) FROM KAPRO_MAT.CATEGORIA_AJUSTES_EFD WHERE UF = :U AND "
        "FINALIDADE = 'ID' AND SEQUENCIAL_CATEGORIA_ENTRADA = :C",
        {Variant(T(nota, "UF_EMPRESA")), Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"))}));
  item.FieldByName("COD_AJUSTE_ICMS_DESONERADO").SetAsString(codigo);
}

// Returns at once for other situations, so it can be called without testing first. This tax is
// charged per quantity, so QUANTIDADE_UND is converted to the taxable unit of the material's
// fiscal classification; QuantidadeEstoque has to have filled that field before. The releases go
// along, telling the calculation which base, quantities and values the user holds.
void CalculaMonofasico(db::Connection& conn, data::DataSet& item) {
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  if (!fiscal::SituacaoMonofasica(cst)) return;
  const std::string tributavel = S(conn.SelectValue(
      "SELECT CF.UNIDADE_TRIBUTAVEL FROM KAPRO_MAT.MATERIAL M JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL "
      "CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :M",
      {Variant(N(item, "CODIGO_MATERIAL"))}));
  const double q = fiscal::QuantidadeUnidadeTributavel(
      N(item, "QUANTIDADE_UND"), T(item, "CODIGO_UNIDADE_MEDIDA"), tributavel);
  fiscal::Monofasico m;
  m.Icms = N(item, "ICMS");
  m.Base = N(item, "BASE_CALCULO_ICMS");
  m.ValorIcms = N(item, "VALOR_ICMS_NFE");
  m.IcmsDiferido = N(item, "ICMS_DIFERIDO");
  m.QBCMonoReten = N(item, "QBCMONORETEN");
  m.AdRemReten = N(item, "ADREMICMSRETEN");
  m.VIcmsMonoReten = N(item, "VICMSMONORETEN");
  m.QBCMonoRet = N(item, "QBCMONORET");
  m.AdRemRet = N(item, "ADREMICMSRET");
  m.VIcmsMonoRet = N(item, "VICMSMONORET");
  m.IndiceMistura = N(item, "PERCENTUAL_INDICE_MISTURA");
  m.PercentualDestino = N(item, "PERCENTUAL_DESTINO");
  fiscal::LiberacaoMonofasico l;
  l.Base = Liberado(item, "TRIBUTACAO_ALTERADA_MANUAL");
  l.Valor = Liberado(item, "LIBERADO_VALOR_ICMS_NFE");
  // These four releases are the ones TrocaSituacaoIcms withdraws when the situation changes to a
  // monophase code.
  l.QBCMonoReten = Liberado(item, "LIBERA_QBCMONORETEN");
  l.VIcmsMonoReten = Liberado(item, "LIBERA_VICMSMONORETEN");
  l.QBCMonoRet = Liberado(item, "LIBERA_QBCMONORET");
  l.VIcmsMonoRet = Liberado(item, "LIBERA_VICMSMONORET");
  fiscal::CalculaIcmsMonofasico(m, cst, q, l, T(item, "CODIGO_PRODUTO_ANP"));
  // Only bases, quantities and values come back; the rates and percentages loaded above are
  // inputs, and CarregaTributacaoMonofasica is what stores them.
  Poe(item, "BASE_CALCULO_ICMS", m.Base);
  Poe(item, "VALOR_ICMS_NFE", m.ValorIcms);
  Poe(item, "QBCMONORETEN", m.QBCMonoReten);
  Poe(item, "VICMSMONORETEN", m.VIcmsMonoReten);
  Poe(item, "QBCMONORET", m.QBCMonoRet);
  Poe(item, "VICMSMONORET", m.VIcmsMonoRet);
  Poe(item, "VICMSMONOOP", m.VIcmsMonoOp);
  Poe(item, "VICMSMONODIF", m.VIcmsMonoDif);
  // A monophase item carries neither highlighted ICMS nor a base for the rate differential, so
  // both are zeroed whatever the calculation gave.
  Poe(item, "VALOR_ICMS_DESTACADO_NFE", 0);
  Poe(item, "BASE_DIFERENCIAL_ALIQUOTA", 0);
}

// Runs the contributions again once the rate differential is known, because the poverty fund's
// share it stores is an input of their calculation. Without highlighted ICMS or without the
// supplier's court order nothing is done. The amount is tested first, which spares the queries for
// most callers with no highlighted ICMS.
void PisCofinsAposDifal(db::Connection& conn, data::DataSet& item, const data::DataSet& nota) {
  if (N(item, "VALOR_ICMS_DESTACADO_NFE") <= 0 || !LiminarPisCofins(conn, item, nota)) return;
  FlagsSituacao f;
  f.BasePisCofins = true;
  f.ValorPis = !Liberado(item, "LIBERADO_VALOR_PIS_NFE");
  f.ValorCofins = !Liberado(item, "LIBERADO_VALOR_COFINS_NFE");
  VerificaSituacao(conn, item, nota, f);
}

// Only formats 1 and 2 carry the retained ST over. Under another one, a Null included,
// VALOR_ICMS_ST keeps its value.
void CopiaIcmsStRetido(data::DataSet& item) {
  const double formato = N(item, "FORMATO_ICMS_ST_RETIDO");
  if (formato == 1 || formato == 2) Poe(item, "VALOR_ICMS_ST", N(item, "VALOR_ICMS_ST_RETIDO"));
}

// Three answers: nullopt for a monophase situation, where this function does not decide; false
// without a situation or when the invoice's own situation begins with C, F, O or R; otherwise true
// only for an item that is not taxed. A taxed item is not typed because AtualizaIcmsDestacado
// copies its ICMS value. CODIGO_TIPO_TRIBUTACAO is read from the item, so VerificaSituacao must
// have stored it for the current situation.
std::optional<bool> IcmsDestacadoDigitavel(const data::DataSet& item,
                                           const std::string& situacaoNota) {
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  if (fiscal::SituacaoMonofasica(cst)) return std::nullopt;
  if (cst.empty() ||
      (!situacaoNota.empty() && std::string("CFOR").find(situacaoNota[0]) != std::string::npos))
    return false;
  return N(item, "CODIGO_TIPO_TRIBUTACAO") != 1;
}

// Tells whether the relief fields are enabled and clears them when nothing supports a relief. The
// special regime enables them by itself; a category with bulletins also needs a reason in the item
// or a company that requires a registered benefit. Nullopt means a monophase situation, which is
// left untouched.
std::optional<bool> HabilitaDesoneracao(db::Connection& conn, data::DataSet& item,
                                        const data::DataSet& nota) {
  if (fiscal::SituacaoMonofasica(T(item, "CODIGO_SITUACAO_TRIBUTARIA"))) return std::nullopt;
  const bool boletim = CategoriaSolicitaBoletim(conn, nota);
  const bool motivo = !T(item, "MOTIVO_DESONERACAO_ICMS").empty();
  const bool regime = RegimeEspecial(conn, nota);
  // The clearing is narrower than the answer: with bulletins on, no reason and a company without
  // the requirement the answer is false, yet the stored relief stays.
  if (!boletim && !motivo && !regime &&
      (item.State() == data::DataSetState::Edit || item.State() == data::DataSetState::Insert))
    for (const char* c : {"VALOR_DESONERACAO", "ALIQUOTA_DESONERACAO", "LIBERA_VALOR_DESONERACAO"})
      Poe(item, c, 0);
  return (boletim &&
          (motivo || ExigeBeneficioFiscalIcms(conn, Variant(N(nota, "CODIGO_EMPRESA"))))) ||
         regime;
}

// Works in two stages: it collects the rates, then stores only those the situation admits and
// zeroes the others. A category with bulletins takes them from the product's ICMS group for the
// customer's region and this situation. Other categories take the fuel's rate at the entry date
// and keep the remaining figures of the item. Outside Edit and Insert nothing is written.
void CarregaTributacaoMonofasica(db::Connection& conn, data::DataSet& item,
                                 const data::DataSet& nota) {
  const std::string cst = T(item, "CODIGO_SITUACAO_TRIBUTARIA");
  const double material = N(item, "CODIGO_MATERIAL");
  double aliquota = 0, retencao = 0, retido = 0, reducao = 0, motivo = 9, diferido = 0, destino = 0,
         mistura = 0;
  if (CategoriaSolicitaBoletim(conn, nota)) {
    auto st = conn.Prepare(
        "SELECT NVL(I.ALIQUOTA, 0), NVL(I.ADREMICMSRET, 0), NVL(I.REDUCAO, 0), "
        "NVL(I.MOTREDADREM, 9), NVL(I.ICMS_DIFERIDO, 0), NVL(I.ALIQUOTA_DESTINO, 0), "
        "NVL(PR.INDICE_MISTURA, 0) FROM KAPRO_VEN.ITEM_GRUPO_ICMS I JOIN KAPRO_VEN.PRODUTO PR ON "
        "PR.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS JOIN KAPRO_MAT.MATERIAL MA ON "
        "MA.CODIGO_MATERIAL = PR.CODIGO_MATERIAL WHERE PR.CODIGO_MATERIAL = :M AND I.DESTINO = :D "
        "AND I.CODIGO_SITUACAO_TRIBUTARIA = :S");
    const std::string regiao = RegiaoUFCliente(conn, N(nota, "CODIGO_CLIENTE"));
    st->SetParam("M", Variant(material));
    double codigoRegiao = 0;
    // A region that is not a number is bound as Null, which no DESTINO equals. No row is found
    // then, and the values keep their start: 0, and 9 for the reason.
    st->SetParam("D",
                 TryStrToFloat(regiao, codigoRegiao) ? Variant(codigoRegiao) : Variant::Null());
    st->SetParam("S", Variant(cst));
    st->Execute();
    if (st->Next()) {
      // The first column serves both the own rate and the retention rate. The loop fills the other
      // six from columns 1 to 6, so the list of pointers has to follow the order of the SELECT.
      aliquota = retencao = st->AsFloat(0);
      int coluna = 1;
      for (double* v : {&retido, &reducao, &motivo, &diferido, &destino, &mistura})
        *v = st->AsFloat(coluna++);
    }
    st->Close();
  } else {
    const data::Field* entrada = nota.FindField("DATA_ENTRADA");
    BuscaAdRemICMSCombustivel(
        conn, aliquota, mistura, material,
        entrada == nullptr || entrada->IsNull() ? TDateTime() : entrada->AsDateTime());
    reducao = N(item, "REDUCAO_ICMS");
    diferido = N(item, "ICMS_DIFERIDO");
    retencao = N(item, "ADREMICMSRETEN");
    motivo = item.FieldByName("MOTREDADREM").IsNull() ? 9 : N(item, "MOTREDADREM");
    destino = N(item, "PERCENTUAL_DESTINO");
    // Under the automatic rules the retained rate is the one AplicaRegrasImpostoEntrada stored;
    // otherwise the fuel's own rate takes its place.
    retido = ImpostoEntradaAutomatico(conn, nota) ? N(item, "ADREMICMSRET") : aliquota;
  }
  if (item.State() != data::DataSetState::Edit && item.State() != data::DataSetState::Insert)
    return;
  auto limpa = [&item](std::initializer_list<const char*> campos) {
    for (const char* c : campos) Poe(item, c, 0);
  };
  // The origin digit is dropped, so "015" and "115" are handled alike; a shorter code is used
  // whole.
  const std::string sufixo = cst.size() >= 2 ? cst.substr(cst.size() - 2) : cst;
  const bool aceita = SituacaoTributariaMonofasica(conn, cst);
  if (aceita && sufixo == "15") {
    // Only the own rate is reduced: 1.2571 with a reduction of 10 gives 1.13139, stored as 1.1314.
    // The retention rate is rounded to four decimals but not reduced.
    Poe(item, "ICMS", fiscal::Redonda(aliquota - aliquota * reducao / 100.0, 4));
    Poe(item, "ADREMICMSRETEN", fiscal::Redonda(retencao, 4));
    Poe(item, "REDUCAO_ICMS", reducao);
    Poe(item, "MOTREDADREM", motivo);
    Poe(item, "PERCENTUAL_INDICE_MISTURA", mistura);
    Poe(item, "PERCENTUAL_DESTINO", destino);
    limpa({"QBCMONORET", "ADREMICMSRET", "VICMSMONORET", "VICMSMONOOP", "VICMSMONODIF"});
    return;
  }
  // For this ending the tax was retained before, so the own rate becomes 0 and only the retained
  // rate is kept.
  if (aceita && sufixo == "61") {
    Poe(item, "ICMS", 0);
    Poe(item, "ADREMICMSRET", retido);
    Poe(item, "MOTREDADREM", 9);
    limpa({"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "VICMSMONOOP", "VICMSMONODIF",
           "PERCENTUAL_INDICE_MISTURA", "PERCENTUAL_DESTINO"});
    return;
  }
  // Reached by the endings 02 and 53 and by a situation that is not accepted. The first two keep
  // the full rate, 53 also its reduction and deferral, and the last one gets 0; the retention and
  // mixture fields are cleared for all of them.
  Poe(item, "ICMS", aceita && (sufixo == "02" || sufixo == "53") ? aliquota : 0);
  if (aceita && sufixo == "53") {
    Poe(item, "REDUCAO_ICMS", reducao);
    Poe(item, "ICMS_DIFERIDO", diferido);
  }
  limpa({"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "QBCMONORET", "ADREMICMSRET",
         "VICMSMONORET", "VICMSMONOOP", "VICMSMONODIF", "PERCENTUAL_INDICE_MISTURA",
         "PERCENTUAL_DESTINO"});
  Poe(item, "MOTREDADREM", 9);
}

// Loads the social security rates of the item's tax type and computes the retention at once. The
// type must be meant for entries, carry this retention and admit the invoice's category; otherwise
// the refusal's text is returned and the item stays unchanged. AliquotasDiversas passes on whether
// the type allows differing rates.
TipoImpostoPrevidencia AplicaTipoImpostoPrevidencia(db::Connection& conn, data::DataSet& item,
                                                    const data::DataSet& nota) {
  TipoImpostoPrevidencia r;
  auto st = conn.Prepare(
      "SELECT NVL(T.REINF_ALIQUOTA_PRINCIPAL, 0), NVL(T.REINF_ALIQUOTA_CPRB, 0), "
      "NVL(T.REINF_ALIQUOTA_15_ANOS, 0), NVL(T.REINF_ALIQUOTA_20_ANOS, 0), "
      "NVL(T.REINF_ALIQUOTA_25_ANOS, 0), NVL(T.PERMITIR_ALIQUOTAS_DIVERSAS, 0) FROM "
      "KAPRO_FIS.TIPO_IMPOSTO T WHERE T.CODIGO_TIPO_IMPOSTO = :C AND NVL(T.ENTRADA, 0) = 1 AND "
      "NVL(T.REINF_RETENCAO_PREVIDENCIARIA, 0) = 1 AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 "
      "OR (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 0 AND EXISTS (SELECT 1 FROM "
      "KAPRO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C WHERE C.CODIGO_TIPO_IMPOSTO = "
      "T.CODIGO_TIPO_IMPOSTO AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CAT)))");
  st->SetParam("C", Variant(N(item, "CODIGO_TIPO_IMPOSTO")));
  st->SetParam("CAT", Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA")));
  st->Execute();
  if (!st->Next()) {
    r.Recusa =
        "Código tipo imposto informado não foi encontrado.\n Verifique o cadastro de Tipo "
        "Imposto!";
    return r;
  }
  double a[6];
  // The array follows the SELECT: 0 principal, 1 on gross revenue, 2 to 4 for 15, 20 and 25 years,
  // 5 the switch for differing rates.
  for (int i = 0; i < 6; ++i) a[i] = V(st->Value(i));
  st->Close();
  const bool receitaBruta =
      V(conn.SelectValue("SELECT NVL(PREVIDENCIA_SOBRE_RECEITA_BRU, 0) FROM KAPRO_MAT.FORNECEDOR "
                         "WHERE CODIGO_FORNECEDOR = :F",
                         {Variant(N(nota, "CODIGO_FORNECEDOR"))})) == 1;
  // The supplier's registration chooses the rate: with 11 as principal and 3.5 on gross revenue, a
  // supplier who contributes on revenue gets 3.5.
  Poe(item, "PREV_ALIQUOTA", receitaBruta ? a[1] : a[0]);
  Poe(item, "PREV_ALIQUOTA_15_ANOS", a[2]);
  Poe(item, "PREV_ALIQUOTA_20_ANOS", a[3]);
  Poe(item, "PREV_ALIQUOTA_25_ANOS", a[4]);
  // Only Nulls become 0, so bases typed before survive a change of the tax type.
  for (const char* c : {"PREV_BASE_CALCULO", "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS",
                        "PREV_BASE_20_ANOS", "PREV_BASE_25_ANOS", "PREV_RETENCAO_ADICIONAL"})
    if (item.FieldByName(c).IsNull()) Poe(item, c, 0);
  // Has to come after the rates and bases are stored, because it reads them from the item.
  CalculaRetencaoPrevidencia(conn, item);
  r.AliquotasDiversas = a[5] != 0;
  return r;
}

// The database procedure computes the principal and the additional retention, and the totals are
// then worked out here. A retention whose release is set keeps the item's value. The totals read
// the fields after that choice, so they include released values and not the ones the procedure
// gave.
void CalculaRetencaoPrevidencia(db::Connection& conn, data::DataSet& item) {
  auto st = conn.Prepare(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA(:P_PREV_BASE_CALCULO, "
      ":P_PREV_ALIQUOTA, :P_VALOR_PRINCIPAL, :P_PREV_BASE_15_ANOS, :P_PREV_ALIQUOTA_15_ANOS, "
      ":P_PREV_BASE_20_ANOS, :P_PREV_ALIQUOTA_20_ANOS, :P_PREV_BASE_25_ANOS, "
      ":P_PREV_ALIQUOTA_25_ANOS, :P_VALOR_ADICIONAL); END;");
  // Each input parameter is named "P_" plus the item's field, so a field renamed here must also be
  // renamed in the block above.
  for (const char* c :
       {"PREV_BASE_CALCULO", "PREV_ALIQUOTA", "PREV_BASE_15_ANOS", "PREV_ALIQUOTA_15_ANOS",
        "PREV_BASE_20_ANOS", "PREV_ALIQUOTA_20_ANOS", "PREV_BASE_25_ANOS", "PREV_ALIQUOTA_25_ANOS"})
    st->SetParam(std::string("P_") + c, Variant(N(item, c)));
  // These two bring the results back. They are bound as numbers before the call and read by name
  // after it, while the statement is still open.
  st->SetParam("P_VALOR_PRINCIPAL", Variant(0.0));
  st->SetParam("P_VALOR_ADICIONAL", Variant(0.0));
  st->Execute();
  if (!Liberado(item, "LIBERA_RETENCAO_PRINCIPAL"))
    Poe(item, "PREV_RETENCAO_PRINCIPAL", V(st->Param(st->FindParam("P_VALOR_PRINCIPAL"))));
  if (!Liberado(item, "LIBERA_RETENCAO_ADICIONAL"))
    Poe(item, "PREV_RETENCAO_ADICIONAL", V(st->Param(st->FindParam("P_VALOR_ADICIONAL"))));
  st->Close();
  const fiscal::TotaisPrevidencia t = fiscal::CalculaTotaisPrevidencia(
      N(item, "PREV_RETENCAO_PRINCIPAL"), N(item, "PREV_RETENCAO_SUBCONTRATADO"),
      N(item, "PREV_VALOR_PROCESSO_PRINCIPAL"), N(item, "PREV_RETENCAO_ADICIONAL"),
      N(item, "PREV_VALOR_PROCESSO_ADICIONAL"));
  // The totals are stored only in the fields the dataset has; one without them still gets its two
  // retentions.
  for (auto [c, v] : {std::pair{"PREV_TOTAL_PRINCIPAL", t.Principal},
                      {"PREV_TOTAL_ADICIONAL", t.Adicional},
                      {"PREV_TOTAL_GERAL", t.Geral}})
    if (data::Field* f = item.FindField(c)) f->SetAsFloat(v);
}

// Proposes a base only while it is 0, so a typed one stays. With merchandise of 1000, expenses of
// 50 and a discount share of 30 the base is 1020; when the item does not consider the discount it
// is 1050. DESPESAS_ACESSORIAS and DESCONTO_NOTA are the shares VerificaSituacao stores, so that
// has to run first.
void BaseRetencaoPrevidencia(data::DataSet& item) {
  if (N(item, "PREV_BASE_CALCULO") != 0) return;
  const double desconto = N(item, "NAO_CONSIDERA_DESCONTO") == 1 ? 0 : N(item, "DESCONTO_NOTA");
  Poe(item, "PREV_BASE_CALCULO",
      N(item, "VALOR_MERCADORIA") + N(item, "DESPESAS_ACESSORIAS") - desconto);
}

// The statement grows with the situation: the supplier's code column and its join appear only when
// the invoice has a supplier and the configuration is not 1, and the bulletin condition only for a
// category that asks for bulletins. Column and join hang on the same switch, since the column
// reads from the joined table.
std::string SqlPesquisaMaterial(db::Connection& conn, const data::DataSet& nota) {
  const double fornecedor = N(nota, "CODIGO_FORNECEDOR");
  const bool codigos =
      V(LeConfiguracao(conn, "UTILIZA_MATERIAL_FORNECEDOR")) != 1 && fornecedor > 0;
  const bool boletim = CategoriaSolicitaBoletim(conn, nota);
  std::string sql =
      "SELECT /*PRG #1757*/ M.DESCRICAO \"Nome\", M.CODIGO_MATERIAL \"Código\", "
      "P.CODIGO_PRODUTO \"Código Produto\", CASE M.SITUACAO WHEN 'D' THEN 'Desbloqueado' WHEN "
      "'B' THEN 'Bloqueado' END \"Situação\"";
  if (codigos) sql += ", MF.CODIGO_MATERIAL_FORNECEDOR \"Código Fornecedor\"";
  sql +=
      " FROM KAPRO_MAT.MATERIAL M LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = "
      "M.CODIGO_MATERIAL";
  std::vector<std::string> condicoes;
  if (codigos) {
    sql += " LEFT JOIN KAPRO_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL";
    condicoes.push_back("(MF.CODIGO_FORNECEDOR = " + FormatFloat("0", fornecedor) +
                        " OR MF.CODIGO_FORNECEDOR IS NULL)");
  }
  if (boletim)
    condicoes.push_back(
        "EXISTS (SELECT 1 FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI WHERE "
        "BI.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)");
  // The first condition opens the WHERE and the second continues it with AND; with neither there
  // is no WHERE at all.
  for (size_t i = 0; i < condicoes.size(); ++i)
    sql += (i == 0 ? " WHERE " : " AND ") + condicoes[i];
  return sql + " ORDER BY M.DESCRICAO";
}

// Finds the material by the code its supplier uses. If the supplier links one code to several
// materials, the link with the lowest key wins. Unit and warehouse are the material's own, not the
// link's. Without a match the answer is nullopt.
std::optional<MaterialFornecedor> MaterialPorCodigoFornecedor(db::Connection& conn,
                                                              const data::DataSet& nota,
                                                              const std::string& codigo) {
  auto st = conn.Prepare(
      "SELECT M.CODIGO_MATERIAL, M.DESCRICAO, M.UNIDADE, M.CODIGO_ALMOXARIFADO FROM "
      "KAPRO_MAT.MATERIAL_FORNECEDOR MF JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
      "MF.CODIGO_MATERIAL WHERE MF.CODIGO_FORNECEDOR = :F AND MF.CODIGO_MATERIAL_FORNECEDOR = :C "
      "ORDER BY MF.SEQUENCIAL_MATERIAL_FORNECEDOR");
  st->SetParam(0, Variant(N(nota, "CODIGO_FORNECEDOR")));
  st->SetParam(1, Variant(codigo));
  st->Execute();
  std::optional<MaterialFornecedor> m;
  if (st->Next()) m = MaterialFornecedor{st->Value(0), st->Value(1), st->Value(2), st->Value(3)};
  st->Close();
  return m;
}

// QUANTIDADE_UND is the quantity in the material's stock unit: 3 boxes with a factor of 12 give
// 36. A factor the database does not give counts as 0 and makes the quantity 0. CalculaMonofasico
// reads this field, so it has to be refreshed after a change of quantity or unit.
void QuantidadeEstoque(db::Connection& conn, data::DataSet& item) {
  const Variant fator =
      conn.SelectValue("SELECT KAPRO_MAT.F_FATOR_CONVERSAO_COMPRA(:M, :U) FROM DUAL",
                       {item.FieldByName("CODIGO_MATERIAL").AsVariant(),
                        item.FieldByName("CODIGO_UNIDADE_MEDIDA").AsVariant()});
  Poe(item, "QUANTIDADE_UND", V(fator) * N(item, "QUANTIDADE_CONVERSAO"));
}

// Only the first letter of the category's operation is kept. Without a category row, or with an
// empty operation, the members keep their initial values.
ControlePatrimonial LeControlePatrimonial(db::Connection& conn, const data::DataSet& nota) {
  ControlePatrimonial c;
  auto st = conn.Prepare(
      "SELECT NVL(CONTROLE_PATRIMONIAL, 0), OPERACAO_CONTROLE_PATRIMONIAL FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C");
  st->SetParam(0, Variant(N(nota, "SEQUENCIAL_CATEGORIA_ENTRADA")));
  st->Execute();
  if (st->Next()) {
    c.Ativo = V(st->Value(0)) == 1;
    const std::string operacao = S(st->Value(1));
    if (!operacao.empty()) c.Operacao = operacao[0];
  }
  return c;
}

// Has the database create the installments of the ICMS credit on a fixed asset. An installment
// value of 0 means an even split: a credit of 4800 in 48 installments gives 100 each; a given
// value is passed on unchanged. Both refusals come before the division and the call, so a count of
// 0 cannot reach either.
std::string GeraParcelasCiap(db::Connection& conn, const data::DataSet& item, double valorParcela) {
  const double parcelas = N(item, "NUMERO_PARCELA_CIAP_BEM");
  if (parcelas <= 0) return "O número de parcelas do CIAP deve ser informado. Por favor verifique!";
  const double credito = N(item, "VALOR_BASE_CIAP_BEM");
  if (credito <= 0) return "O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!";
  if (valorParcela == 0) valorParcela = credito / parcelas;
  conn.ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA("
      ":SEQUENCIAL_ITEM_ENTRADA, :NUMERO_PARCELAS, :VALOR_CREDITO, :VALOR_PARCELA); END;",
      {Variant(N(item, "SEQUENCIAL_ITEM_ENTRADA")), Variant(parcelas), Variant(credito),
       Variant(valorParcela)});
  return {};
}

// Applies only when the category's asset control covers CIAP and the item asks for it. It then
// checks that installments exist, that their number is the one typed and that they sum to the
// credit, and returns the first mismatch. It reads the stored rows, so GeraParcelasCiap has to run
// again after the count or the credit changes.
std::string ValidaSomaParcelaCiap(db::Connection& conn, const data::DataSet& item,
                                  const ControlePatrimonial& c) {
  if (!c.Ciap() || N(item, "GERAR_CIAP_BEM") != 1) return {};
  auto st = conn.Prepare(
      "SELECT COUNT(*), ROUND(NVL(SUM(VALOR), 0), 4) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
      "SEQUENCIAL_ITEM_ENTRADA = :I");
  st->SetParam(0, Variant(N(item, "SEQUENCIAL_ITEM_ENTRADA")));
  st->Execute();
  // An aggregate without GROUP BY gives one row even when there are no installments, so the result
  // of Next needs no test.
  st->Next();
  const double linhas = V(st->Value(0)), soma = V(st->Value(1));
  st->Close();
  if (linhas == 0)
    return "As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro da "
           "aba Patrimônio!";
  if (linhas != N(item, "NUMERO_PARCELA_CIAP_BEM"))
    return "A quantidade de parcelas do CIAP não confere com o número de parcelas informado. "
           "\rPor favor, verifique na aba CIAP dentro da aba Patrimônio!";
  // Both sides are rounded to four decimals, which lets them be compared exactly. Three
  // installments of 33.3333 sum to 99.9999 and are refused against a credit of 100, so one
  // installment has to carry the remainder.
  const double credito = fiscal::Redonda(N(item, "VALOR_BASE_CIAP_BEM"), 4);
  if (soma != credito)
    return "A Soma das parcelas do CIAP (R$ " + FormatFloat("#,##0.00", soma) +
           ") não confere com o valor do Crédito (R$ " + FormatFloat("#,##0.00", credito) +
           "). \rPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!";
  return {};
}

// Removes all installments of the item in one statement, whatever the asset control says; an item
// without any is not an error.
void ExcluiCiapItem(db::Connection& conn, double sequencialItemEntrada) {
  conn.ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
               {Variant(sequencialItemEntrada)});
}

// Shares the rate differential between the states and stores the result in the item. The database
// computes base and value for the differential, and fiscal::CalculaPartilhaDifal splits them. The
// return value is not a success flag: true means the destination's rate is missing. An empty form
// of calculation is taken as "U" and stored as such.
bool CalculaPartilhaDifalItem(db::Connection& conn, data::DataSet& item) {
  fiscal::PartilhaDifal p;
  p.Forma = T(item, "FORMA_CALCULO_DIFAL");
  if (p.Forma.empty()) p.Forma = "U";
  p.Base = N(item, "BASE_CALCULO_ICMS");
  p.ValorMercadoria = N(item, "VALOR_MERCADORIA");
  p.AliquotaDestino = N(item, "DIFAL_ALIQUOTA_ICMS_DESTINO");
  p.AliquotaInterestadual = N(item, "DIFAL_ALIQUOTA_INTERESTADUAL");
  p.ReducaoDestino = N(item, "DIFAL_ALIQUOTA_REDUCAO_DESTINO");
  // A Null percentage stays unset so that the calculation can supply its own, while a 0 in the
  // item is passed on as a real 0.
  if (!item.FieldByName("DIFAL_PERCENTUAL_PARTILHA").IsNull())
    p.PercentualPartilha = N(item, "DIFAL_PERCENTUAL_PARTILHA");
  if (!item.FieldByName("DIFAL_PERCENTUAL_POBREZA").IsNull())
    p.PercentualPobreza = N(item, "DIFAL_PERCENTUAL_POBREZA");
  const double diferencial =
      fiscal::DiferencialAliquota(p.AliquotaDestino, p.AliquotaInterestadual);
  const Difal banco = CalculaDifal(conn, p.Forma, p.Base, diferencial, p.AliquotaInterestadual,
                                   p.AliquotaDestino, false, 0);
  // The database's result has to be in place before the split, which takes it from these two
  // members.
  p.BaseBanco = banco.Base;
  p.ValorBanco = banco.Valor;
  fiscal::CalculaPartilhaDifal(p);
  item.FieldByName("FORMA_CALCULO_DIFAL").SetAsString(p.Forma);
  // Both percentages are read without a test, so CalculaPartilhaDifal must have filled them even
  // when it computed nothing.
  Poe(item, "DIFAL_PERCENTUAL_PARTILHA", *p.PercentualPartilha);
  Poe(item, "DIFAL_PERCENTUAL_POBREZA", *p.PercentualPobreza);
  // When nothing was computed the four destination amounts keep their earlier values, although the
  // form and the percentages above were already stored.
  if (p.Calculado) {
    Poe(item, "DIFAL_BASE_ICMS_DESTINO", p.BaseDestino);
    Poe(item, "DIFAL_VALOR_ICMS_DESTINO", p.ValorDestino);
    Poe(item, "DIFAL_VALOR_ICMS_INICIO", p.ValorInicio);
    Poe(item, "DIFAL_VALOR_COMBATE_POBREZA", p.ValorPobreza);
  }
  return p.FaltaAliquotaDestino;
}

}  // namespace kapro::entrada
