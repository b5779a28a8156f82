/*
 * Keeps the rows of KAPRO_FIS.BEM in step with one inbound item, whose data is read and written by
 * column name in a data set. On save, GravaBensItem either has GeraBem remove and create the
 * item's assets again or has AtualizaDadosBem change the first one. SEQUENCIAL_ITEM_ENTRADA ties
 * assets, unit rows and location rows to the item. The look-up functions fill the item's keys and
 * descriptions from the codes typed, and the checks return a message, where empty text means there
 * is nothing to report.
 */
#include "inbound/bem_item_entrada.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::entrada {

// Filled by AplicaCategoriaBem, DescricoesBem, CopiaBemExistente and AplicaAgregado.
// CALCULAR_DEPRECIACAO is among them although it holds a switch and not a description.
const char* const kColunasDescricaoBem[7] = {
    "DESC_CATEGORIA",    "CALCULAR_DEPRECIACAO", "DESC_MARCA_BEM", "DESC_MODELO_BEM",
    "DESC_OBJETO_CUSTO", "DESC_LOCAL",           "DESC_AGREGADO"};

namespace {

// A column the data set does not have reads as Null instead of failing, so the functions below
// also work on items loaded without some of the page's columns.
Variant Valor(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f ? f->AsVariant() : Variant::Null();
}
// Null, empty and a missing column all become 0, so a blank cannot be told from a typed zero here.
// Where that matters, as with CODIGO_BEM_INICIAL, the callers ask Vazio first.
double N(const data::DataSet& d, const char* c) {
  const Variant v = Valor(d, c);
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}
bool Vazio(const data::DataSet& d, const char* c) {
  return Valor(d, c).IsNullOrEmpty();
}
// A missing column is skipped silently. The data set's state is not tested here, which is why
// GeraBem, CopiaBemExistente and AplicaAgregado ask Editando before they write.
void Poe(data::DataSet& d, const char* c, const Variant& v) {
  if (data::Field* f = d.FindField(c)) f->SetValue(v);
}
// Text parameters: a Null column gives an empty text; numbers: 0.
Variant Texto(const data::DataSet& d, const char* c) {
  return Variant(Vazio(d, c) ? std::string() : Valor(d, c).AsString());
}
Variant Numero(const data::DataSet& d, const char* c) {
  return Variant(N(d, c));
}

bool Editando(const data::DataSet& d) {
  return d.State() == data::DataSetState::Edit || d.State() == data::DataSetState::Insert;
}

// Whether any of the `unidades` codes from `primeiro` on belongs to an asset of another item.
bool FaixaUsada(db::Connection& conn, double primeiro, double unidades, double item) {
  // The range is inclusive: first code 100 with 5 units tests 100 to 104, and zero units still
  // test the first code. NVL turns an asset without an item into item -1, so it counts as
  // another's; a plain comparison with Null would overlook it. The item's own assets do not count,
  // so it can keep its codes.
  return conn.SelectValue(
                 "SELECT COUNT(1) FROM KAPRO_FIS.BEM WHERE CODIGO_BEM BETWEEN :P AND :U AND "
                 "NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :I",
                 {Variant(primeiro), Variant(primeiro + std::max(unidades, 1.0) - 1),
                  Variant(item)})
             .AsFloat() > 0;
}

}  // namespace

// Codes continue after the highest one and gaps are not reused: 1, 2 and 7 give 8. DECODE covers
// the empty table, where MAX is Null. The code is only read, not reserved, so it has to be used
// within the same transaction.
double ProximoCodigoBem(db::Connection& conn) {
  return conn
      .SelectValue(
          "SELECT DECODE(COUNT(CODIGO_BEM), 0, 1, MAX(CODIGO_BEM) + 1) PROXIMO FROM KAPRO_FIS.BEM")
      .AsFloat();
}

std::string ChecaCodigoBemInicial(db::Connection& conn, const data::DataSet& item, double empresa) {
  // A blank code is accepted because GeraBem then picks one itself.
  if (Vazio(item, "CODIGO_BEM_INICIAL")) return {};
  // Tests just the first code and just this company, while FaixaUsada later tests the whole range
  // over every company. A code that passes here can therefore still be replaced when the assets
  // are generated.
  const double usados =
      conn.SelectValue(
              "SELECT COUNT(1) QUANTIDADE FROM KAPRO_FIS.BEM WHERE CODIGO_BEM = :C AND "
              "NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :I AND CODIGO_EMPRESA = :E",
              {Numero(item, "CODIGO_BEM_INICIAL"), Numero(item, "SEQUENCIAL_ITEM_ENTRADA"),
               Variant(empresa)})
          .AsFloat();
  return usados > 0 ? "O Código do Bem informado já existe! Por favor verifique" : "";
}

// Rebuilds all the item's assets: unit rows, removal of the former assets, choice of the first
// code, inclusion. The order matters, since the code is chosen after the removal and the item
// learns it only at the end. Without CIAP control, or with no asset data, nothing is touched, not
// even existing assets.
void GeraBem(db::Connection& conn, data::DataSet& item, const ControlePatrimonial& c) {
  if (!c.Ciap()) return;
  // One filled field among these four is enough to go on, and GERAR_CIAP_BEM = 1 is enough by
  // itself. Other asset fields, such as the location, do not start the generation alone.
  if (Vazio(item, "DESCRICAO_BEM") && Vazio(item, "ID_CATEGORIA_BEM") &&
      Vazio(item, "CODIGO_MARCA_BEM") && Vazio(item, "CODIGO_MODELO_BEM") &&
      N(item, "GERAR_CIAP_BEM") != 1)
    return;
  const Variant chave = Numero(item, "SEQUENCIAL_ITEM_ENTRADA");
  // The next code is read and taken in one write transaction (the caller's, when open).
  std::optional<db::Transaction> transacao;
  // A transaction is opened only when the caller has none. Inside the caller's, this work is kept
  // or undone together with the rest of the save.
  if (!conn.InTransaction()) transacao.emplace(conn);
  conn.ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM(:SEQUENCIAL_ITEM_ENTRADA, "
      ":QUANTIDADE_NEW); END;",
      {chave, Numero(item, "QUANTIDADE_UND")});
  // Removing the former assets before the code is chosen frees their numbers: if the item held 8
  // to 10 and these were the highest, the next free code is 8 again and not 11.
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM(:SEQUENCIAL_ITEM_ENTRADA); END;",
               {chave});
  double codigo = N(item, "CODIGO_BEM_INICIAL");
  // The whole batch moves when any code in its range is taken. With 50 typed for 3 units and 51
  // belonging to another item, all three assets start at the next free code, and the typed 50 is
  // replaced without a message.
  if (Vazio(item, "CODIGO_BEM_INICIAL") ||
      FaixaUsada(conn, codigo, N(item, "QUANTIDADE_UND"), chave.AsFloat()))
    codigo = ProximoCodigoBem(conn);
  // The values follow the order of the markers in the INCLUIR_BEM call below, so a new parameter
  // must go into the same place in both. Two entries differ from their markers:
  // VALOR_UNITARIO_ITEM is passed as :VALOR_TOTAL, and the first code goes as text without
  // decimals and is the chosen one, not the item's field.
  const std::vector<Variant> args = {Numero(item, "SEQUENCIAL_NOTA_ENTRADA"),
                                     Numero(item, "QUANTIDADE_UND"),
                                     chave,
                                     Texto(item, "DESCRICAO_BEM"),
                                     Texto(item, "COMPLEMENTO_BEM"),
                                     Numero(item, "ID_CATEGORIA_BEM"),
                                     Numero(item, "ID_MARCA_BEM"),
                                     Numero(item, "ID_MODELO_BEM"),
                                     Numero(item, "VALOR_UNITARIO_ITEM"),
                                     Numero(item, "VALOR_BASE_DEPRECIACAO_BEM"),
                                     Numero(item, "VIDA_UTIL_BEM"),
                                     Numero(item, "TAXA_DEPRECIACAO_BEM"),
                                     Numero(item, "VALOR_DEPRECIACAO_ACUMULADA"),
                                     Texto(item, "CODIGO_OBJETO_CUSTO_BEM"),
                                     Texto(item, "ID_LOCAL_BEM"),
                                     Texto(item, "RESPONSAVEL_BEM"),
                                     Numero(item, "ID_BEM"),
                                     Texto(item, "OBSERVACAO_LOCAL_BEM"),
                                     Variant(FormatFloat("0", codigo)),
                                     Numero(item, "VALOR_BASE_CIAP_BEM"),
                                     Numero(item, "CREDITA_PIS"),
                                     Numero(item, "ALIQUOTA_PIS"),
                                     Numero(item, "CREDITA_COFINS"),
                                     Numero(item, "ALIQUOTA_COFINS"),
                                     Texto(item, "ID_AGREGADO"),
                                     Numero(item, "NUMERO_PARCELA_CIAP_BEM"),
                                     Numero(item, "VALOR_ORIGINAL_CIAP_BEM")};
  conn.ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM(:SEQUENCIAL_NOTA_ENTRADA, :QUANTIDADE, "
      ":SEQUENCIAL_ITEM_ENTRADA, :DESCRICAO_BEM, :COMPLEMENTO_BEM, :ID_CATEGORIA_BEM, "
      ":ID_MARCA_BEM, :ID_MODELO_BEM, :VALOR_TOTAL, :VALOR_BASE_DEPRECIACAO_BEM, :VIDA_UTIL_BEM, "
      ":TAXA_DEPRECIACAO_BEM, :VALOR_DEPRECIACAO_ACUMULADA, :CODIGO_OBJETO_CUSTO_BEM, "
      ":ID_LOCAL_BEM, :RESPONSAVEL_BEM, :ID_BEM, :OBSERVACAO_LOCAL_BEM, :CODIGO_BEM_INICIAL, "
      ":VALOR_BASE_CIAP, :CREDITA_PIS, :ALIQUOTA_PIS, :CREDITA_COFINS, :ALIQUOTA_COFINS, "
      ":ID_AGREGADO, :NUMERO_PARCELA_CIAP_BEM, :VALOR_ORIGINAL_CIAP_BEM); END;",
      args);
  // Commits only the transaction opened here; the caller's own stays open for the caller to
  // finish.
  if (transacao) transacao->Commit();
  // The item receives the code really used, which may differ from the typed one. GravaBensItem
  // later compares this field with the stored assets, so a stale value would cause another
  // generation.
  if (Editando(item)) Poe(item, "CODIGO_BEM_INICIAL", Variant(codigo));
}

void GravaBensItem(db::Connection& conn, data::DataSet& item, const ControlePatrimonial& c,
                   double empresa) {
  // A new item goes straight to GeraBem, which itself does nothing without CIAP control. An edited
  // item without that control takes the update path.
  bool gera = item.State() == data::DataSetState::Insert;
  if (!gera && c.Ciap()) {
    // One pass gives both facts needed: how many assets the item has and whether one of them
    // carries its first code.
    auto st = conn.Prepare(
        "SELECT COUNT(*), SUM(CASE WHEN CODIGO_BEM = :C THEN 1 ELSE 0 END) FROM KAPRO_FIS.BEM "
        "WHERE SEQUENCIAL_ITEM_ENTRADA = :I");
    // Valor and not Numero, so a blank code stays Null. Null equals no code, the second figure is
    // then not 1, and the item goes to GeraBem, which picks a code if there is asset data.
    st->SetParam(0, Valor(item, "CODIGO_BEM_INICIAL"));
    st->SetParam(1, Numero(item, "SEQUENCIAL_ITEM_ENTRADA"));
    st->Execute();
    st->Next();
    const double bens = st->AsFloat(0);
    // SUM over no rows is Null, so an item that has no assets yet reads as 0 and goes to
    // generation.
    const double primeiro = st->Value(1).IsNullOrEmpty() ? 0 : st->AsFloat(1);
    st->Close();
    // The item keeps its assets only if exactly one has the first code and their number equals the
    // whole units. A quantity of 3.7 calls for 3 assets, so 3 stored ones are updated; raising it
    // to 4 makes them all again. A negative quantity counts as 0.
    gera = primeiro != 1 || bens != std::max(0.0, std::trunc(N(item, "QUANTIDADE_UND")));
  }
  if (gera)
    GeraBem(conn, item, c);
  else
    AtualizaDadosBem(conn, item, empresa);
}

// Opens no transaction, so the three removals stand or fall together only inside one held by the
// caller. The assets go first, then the unit rows and location rows that share the item's key.
void ExcluiBensItem(db::Connection& conn, double sequencialItemEntrada) {
  const Variant item(sequencialItemEntrada);
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM(:SEQUENCIAL_ITEM_ENTRADA); END;",
               {item});
  conn.ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {item});
  conn.ExecSQL("DELETE FROM KAPRO_FIS.LOCALIZACAO_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {item});
}

double BuscaIdBem(db::Connection& conn, double codigo, double empresa) {
  const Variant id = conn.SelectValue(
      "SELECT ID_BEM FROM KAPRO_FIS.BEM WHERE CODIGO_EMPRESA = :E AND CODIGO_BEM = :C",
      {Variant(empresa), Variant(codigo)});
  return id.IsNullOrEmpty() ? 0 : id.AsFloat();
}

// Does nothing when the item has no first code or the company has no asset with that code. The
// other assets of an item with several units are left as they were.
void AtualizaDadosBem(db::Connection& conn, const data::DataSet& item, double empresa) {
  if (Vazio(item, "CODIGO_BEM_INICIAL")) return;
  const double id = BuscaIdBem(conn, N(item, "CODIGO_BEM_INICIAL"), empresa);
  if (id == 0) return;
  // Keys and texts are sent with Valor, so an emptied category, brand or location is stored as
  // Null and not as key 0. Amounts, rates and credits go through Numero and are stored as 0 when
  // blank. The order of the values must follow the markers, with ID_BEM last for the WHERE.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.BEM SET DESCRICAO = :DESCRICAO, COMPLEMENTO = :COMPLEMENTO, ID_CATEGORIA "
      "= :ID_CATEGORIA, ID_MARCA_BEM = :ID_MARCA_BEM, ID_MODELO_BEM = :ID_MODELO_BEM, "
      "VALOR_AQUISICAO = :VALOR_AQUISICAO, VALOR_BASE_DEPRECIACAO = :VALOR_BASE_DEPRECIACAO, "
      "VALOR_DEPRECIACAO_ACUMULADA = :VALOR_DEPRECIACAO_ACUMULADA, VIDA_UTIL = :VIDA_UTIL, "
      "TAXA_DEPRECIACAO = :TAXA_DEPRECIACAO, CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, "
      "ID_LOCAL = :ID_LOCAL, RESPONSAVEL = :RESPONSAVEL, OBSERVACAO_LOCAL = :OBSERVACAO_LOCAL, "
      "VALOR_BASE_CIAP = :VALOR_BASE_CIAP, CREDITA_PIS = :CREDITA_PIS, ALIQUOTA_PIS = "
      ":ALIQUOTA_PIS, CREDITA_COFINS = :CREDITA_COFINS, ALIQUOTA_COFINS = :ALIQUOTA_COFINS, "
      "NUMERO_PARCELA_CIAP = :NUMERO_PARCELA_CIAP, VALOR_ORIGINAL_CIAP = :VALOR_ORIGINAL_CIAP "
      "WHERE ID_BEM = :ID_BEM",
      {Valor(item, "DESCRICAO_BEM"),
       Valor(item, "COMPLEMENTO_BEM"),
       Valor(item, "ID_CATEGORIA_BEM"),
       Valor(item, "ID_MARCA_BEM"),
       Valor(item, "ID_MODELO_BEM"),
       Numero(item, "VALOR_UNITARIO_ITEM"),
       Numero(item, "VALOR_BASE_DEPRECIACAO_BEM"),
       Numero(item, "VALOR_DEPRECIACAO_ACUMULADA"),
       Numero(item, "VIDA_UTIL_BEM"),
       Numero(item, "TAXA_DEPRECIACAO_BEM"),
       Valor(item, "CODIGO_OBJETO_CUSTO_BEM"),
       Valor(item, "ID_LOCAL_BEM"),
       Valor(item, "RESPONSAVEL_BEM"),
       Valor(item, "OBSERVACAO_LOCAL_BEM"),
       Numero(item, "VALOR_BASE_CIAP_BEM"),
       Numero(item, "CREDITA_PIS"),
       Numero(item, "ALIQUOTA_PIS"),
       Numero(item, "CREDITA_COFINS"),
       Numero(item, "ALIQUOTA_COFINS"),
       Valor(item, "NUMERO_PARCELA_CIAP_BEM"),
       Numero(item, "VALOR_ORIGINAL_CIAP_BEM"),
       Variant(id)});
}

void BaseDepreciacaoBem(data::DataSet& item, const ControlePatrimonial& c, bool valoresAlterados) {
  if (!c.Ativo) return;
  // A base of 0 counts as not yet set and is worked out on each call. Any other base, perhaps
  // typed by hand, is replaced only when valoresAlterados is true. A unit value of 1000 with 120
  // of CIAP gives 880.
  if (N(item, "VALOR_BASE_DEPRECIACAO_BEM") != 0 && !valoresAlterados) return;
  Poe(item, "VALOR_BASE_DEPRECIACAO_BEM",
      Variant(N(item, "VALOR_UNITARIO") - N(item, "VALOR_BASE_CIAP_BEM")));
}

void VidaUtilDaTaxa(data::DataSet& item) {
  const double taxa = N(item, "TAXA_DEPRECIACAO_BEM");
  // A yearly rate of 20 percent gives 5 years. A rate of 0 writes a life of 0, which avoids the
  // division and clears the earlier life.
  Poe(item, "VIDA_UTIL_BEM", Variant(taxa != 0 ? 100.0 / taxa : 0.0));
}

// The returned flags tell the page what to show and lock, while the values go straight into the
// item. The item's state is not tested here, so it must already be open for editing.
CategoriaBem AplicaCategoriaBem(db::Connection& conn, data::DataSet& item) {
  CategoriaBem r;
  auto st = conn.Prepare(
      "SELECT NVL(CALCULAR_DEPRECIACAO, 0), NVL(TAXA_DEPRECIACAO, 0), DESCRICAO FROM "
      "KAPRO_FIS.CATEGORIA WHERE ID_CATEGORIA = :C");
  st->SetParam(0, Valor(item, "ID_CATEGORIA_BEM"));
  st->Execute();
  double calcular = 0, taxa = 0;
  Variant descricao;
  // A blank or unknown category finds no row: the defaults then clear the description, set the
  // switch to 0 and return both flags false.
  if (st->Next()) {
    calcular = st->AsFloat(0);
    taxa = st->AsFloat(1);
    descricao = st->Value(2);
  }
  st->Close();
  Poe(item, "DESC_CATEGORIA", descricao);
  Poe(item, "CALCULAR_DEPRECIACAO", Variant(calcular));
  r.Depreciar = calcular == 1;
  // The category's rate counts only when it depreciates and the rate is not 0: a rate of 10 writes
  // 10 and a life of 10 years. Otherwise the rate and life already in the item stay.
  if (r.Depreciar && taxa != 0) {
    r.TaxaFixa = true;
    Poe(item, "TAXA_DEPRECIACAO_BEM", Variant(taxa));
    Poe(item, "VIDA_UTIL_BEM", Variant(100.0 / taxa));
  }
  return r;
}

// campo names the field just left and selects a single branch; an empty or unlisted field changes
// nothing. The brand has to be resolved before the model, because the model is searched by the
// ID_MARCA_BEM that the brand branch writes.
void DescricoesBem(db::Connection& conn, data::DataSet& item, const std::string& campo) {
  auto busca = [&](const char* tabela, const char* coluna, const char* chave,
                   const std::string& condicao, const char* origem) {
    return BuscaValorCampo(conn, tabela, coluna, chave, condicao, Valor(item, origem));
  };
  if (campo == "CODIGO_OBJETO_CUSTO_BEM" && !Vazio(item, campo.c_str())) {
    // Only active cost objects are found, so the code of an inactive one gets no description.
    Poe(item, "DESC_OBJETO_CUSTO",
        busca("KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "ATIVO = 1",
              "CODIGO_OBJETO_CUSTO_BEM"));
  } else if (campo == "ID_LOCAL_BEM" && !Vazio(item, campo.c_str())) {
    Poe(item, "DESC_LOCAL", busca("KAPRO_FIS.LOCAL", "DESCRICAO", "ID_LOCAL", "", "ID_LOCAL_BEM"));
  } else if (campo == "CODIGO_MARCA_BEM" && !Vazio(item, campo.c_str())) {
    Poe(item, "ID_MARCA_BEM",
        busca("KAPRO_FIS.MARCA_BEM", "ID_MARCA_BEM", "CODIGO_MARCA_BEM", "", "CODIGO_MARCA_BEM"));
    Poe(item, "DESC_MARCA_BEM",
        busca("KAPRO_FIS.MARCA_BEM", "DESCRICAO", "CODIGO_MARCA_BEM", "", "CODIGO_MARCA_BEM"));
  } else if (campo == "CODIGO_MODELO_BEM" && !Vazio(item, campo.c_str()) &&
             !Vazio(item, "ID_MARCA_BEM")) {
    // A model code is looked up within its brand. The key is formatted without decimals, so brand
    // 12 gives "ID_MARCA_BEM = 12".
    const std::string marca = "ID_MARCA_BEM = " + FormatFloat("0", N(item, "ID_MARCA_BEM"));
    Poe(item, "ID_MODELO_BEM",
        busca("KAPRO_FIS.MODELO_BEM", "ID_MODELO_BEM", "CODIGO_MODELO_BEM", marca,
              "CODIGO_MODELO_BEM"));
    Poe(item, "DESC_MODELO_BEM",
        busca("KAPRO_FIS.MODELO_BEM", "DESCRICAO", "CODIGO_MODELO_BEM", marca,
              "CODIGO_MODELO_BEM"));
  }
}

namespace {

// Q_Bem: an asset by its code with the descriptions of what it refers to.
std::unique_ptr<db::Statement> LeBem(db::Connection& conn, const Variant& codigo) {
  // Callers read the result by position: CopiaBemExistente pairs every column with its target list
  // and AplicaAgregado uses columns 0 and 1, so new columns belong at the end. The LEFT JOINs keep
  // an asset that has no brand, model, cost object or location. The statement is returned executed
  // but before its first row; the caller steps and closes it.
  auto st = conn.Prepare(
      "SELECT B.ID_BEM, B.DESCRICAO, B.COMPLEMENTO, B.ID_CATEGORIA, B.ID_MARCA_BEM, "
      "B.ID_MODELO_BEM, B.NUMERO_SERIE, B.VALOR_BASE_DEPRECIACAO, B.VIDA_UTIL, "
      "B.TAXA_DEPRECIACAO, B.VALOR_DEPRECIACAO_ACUMULADA, B.CODIGO_OBJETO_CUSTO, B.ID_LOCAL, "
      "B.RESPONSAVEL, CAT.DESCRICAO DESC_CATEGORIA, MAR.CODIGO_MARCA_BEM, MAR.DESCRICAO "
      "DESC_MARCA_BEM, MDL.CODIGO_MODELO_BEM, MDL.DESCRICAO DESC_MODELO_BEM, OC.DESCRICAO "
      "DESC_OBJETO_CUSTO, LOC.DESCRICAO DESC_LOCAL FROM KAPRO_FIS.BEM B LEFT JOIN "
      "KAPRO_FIS.CATEGORIA CAT ON CAT.ID_CATEGORIA = B.ID_CATEGORIA LEFT JOIN KAPRO_FIS.MARCA_BEM "
      "MAR ON MAR.ID_MARCA_BEM = B.ID_MARCA_BEM LEFT JOIN KAPRO_FIS.MODELO_BEM MDL ON "
      "MDL.ID_MODELO_BEM = B.ID_MODELO_BEM LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON "
      "OC.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_CUSTO LEFT JOIN KAPRO_FIS.LOCAL LOC ON "
      "LOC.ID_LOCAL = B.ID_LOCAL WHERE B.CODIGO_BEM = :CODIGO_BEM");
  st->SetParam(0, codigo);
  st->Execute();
  return st;
}

}  // namespace

// True means that the asset exists, even when the item is not being edited and nothing was copied.
bool CopiaBemExistente(db::Connection& conn, data::DataSet& item) {
  if (Vazio(item, "CODIGO_BEM")) return false;
  auto st = LeBem(conn, Valor(item, "CODIGO_BEM"));
  if (!st->Next()) return false;
  if (Editando(item)) {
    // Each name stands at the position of its source column in LeBem: 0 is ID_BEM, 7 the
    // depreciation base, 20 the location's description. Null columns are copied as well and
    // replace what the item held.
    static const char* const kDestino[] = {"ID_BEM",
                                           "DESCRICAO_BEM",
                                           "COMPLEMENTO_BEM",
                                           "ID_CATEGORIA_BEM",
                                           "ID_MARCA_BEM",
                                           "ID_MODELO_BEM",
                                           "NUMERO_SERIE_BEM",
                                           "VALOR_BASE_DEPRECIACAO_BEM",
                                           "VIDA_UTIL_BEM",
                                           "TAXA_DEPRECIACAO_BEM",
                                           "VALOR_DEPRECIACAO_ACUMULADA",
                                           "CODIGO_OBJETO_CUSTO_BEM",
                                           "ID_LOCAL_BEM",
                                           "RESPONSAVEL_BEM",
                                           "DESC_CATEGORIA",
                                           "CODIGO_MARCA_BEM",
                                           "DESC_MARCA_BEM",
                                           "CODIGO_MODELO_BEM",
                                           "DESC_MODELO_BEM",
                                           "DESC_OBJETO_CUSTO",
                                           "DESC_LOCAL"};
    for (size_t i = 0; i < std::size(kDestino); ++i)
      Poe(item, kDestino[i], st->Value(static_cast<int>(i)));
  }
  st->Close();
  return true;
}

void AplicaAgregado(db::Connection& conn, data::DataSet& item) {
  if (!Editando(item)) return;
  if (Vazio(item, "CODIGO_AGREGADO")) {
    Poe(item, "DESC_AGREGADO", Variant(std::string()));
    Poe(item, "ID_AGREGADO", Variant::Null());
    return;
  }
  // The aggregate is itself an asset, so the same query serves: column 1 is its description and
  // column 0 its key.
  auto st = LeBem(conn, Valor(item, "CODIGO_AGREGADO"));
  if (st->Next()) {
    Poe(item, "DESC_AGREGADO", st->Value(1));
    Poe(item, "ID_AGREGADO", st->Value(0));
  }
  st->Close();
}

std::string ChecaCiapUnitario(const data::DataSet& item) {
  const double ciap = N(item, "VALOR_BASE_CIAP_BEM"), unitario = N(item, "VALOR_UNITARIO_ITEM");
  // Equal values are refused too: 99.99 against 100.00 passes, 100.00 against 100.00 does not.
  if (ciap < unitario) return {};
  return "ATENÇÃO! O valor ICMS unitário do CIAP " + FloatToStrF(ciap, FloatFormat::Number, 8, 2) +
         " (Aba Patrimônio) deve ser menor que o valor unitário do item " +
         FloatToStrF(unitario, FloatFormat::Number, 8, 2);
}

std::string ChecaSomaLocalizacao(double soma, const data::DataSet& item) {
  // A blank purchase quantity counts as 0, so any positive sum is then refused. With a quantity of
  // 10, a sum of 10 passes and 11 does not.
  if (soma > 0 && soma > N(item, "QUANTIDADE_CONVERSAO"))
    return "A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ";
  return {};
}

std::string PerguntaSomaLocalizacao(double soma, const data::DataSet& item) {
  // Without a purchase quantity there is nothing to compare and no question. Otherwise any
  // difference asks, including a sum of 0 when no location row was entered.
  if (Vazio(item, "QUANTIDADE_CONVERSAO") || soma == N(item, "QUANTIDADE_CONVERSAO")) return {};
  return "A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo deverá "
         "ser igual a quantidade Compra do Item da Nota! Deseja continuar?";
}

// NVL gives 0 for an item without location rows, where SUM alone would be Null. The result is the
// kind of sum the two checks above take.
double SomaLocalizacao(db::Connection& conn, double sequencialItemEntrada) {
  return conn
      .SelectValue(
          "SELECT NVL(SUM(QUANTIDADE), 0) FROM KAPRO_FIS.LOCALIZACAO_BEM WHERE "
          "SEQUENCIAL_ITEM_ENTRADA = :I",
          {Variant(sequencialItemEntrada)})
      .AsFloat();
}

void DistribuiObjetosCusto(db::Connection& conn, double sequencialItemEntrada) {
  // Reads a whole result into memory and closes the statement, so no query on the assets is still
  // open while the loop below updates them.
  auto le = [&](const char* sql) {
    auto st = conn.Prepare(sql);
    st->SetParam(0, Variant(sequencialItemEntrada));
    st->Execute();
    std::vector<std::pair<Variant, double>> linhas;
    while (st->Next())
      linhas.emplace_back(st->Value(0), st->Value(1).IsNullOrEmpty() ? 0 : st->AsFloat(1));
    st->Close();
    return linhas;
  };
  const auto locais =
      le("SELECT CODIGO_OBJETO_CUSTO, QUANTIDADE FROM KAPRO_FIS.LOCALIZACAO_BEM WHERE "
         "SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY ID_LOCALIZACAO_BEM");
  // The constant 0 only fills the second half of the pair, so that the same reader serves both
  // queries. Ordering by key makes a repeated run hand out the assets in the same way.
  const auto bens =
      le("SELECT ID_BEM, 0 FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY ID_BEM");
  // Shared by all location rows and only moving forward, so no asset is given to two rows. Assets
  // left over after the last row keep the cost object they had.
  size_t proximo = 0;
  for (const auto& [objeto, quantidade] : locais) {
    int tomados = 0;
    // Each row takes at least one asset: the count is compared after each update.
    while (proximo < bens.size()) {
      conn.ExecSQL("UPDATE KAPRO_FIS.BEM SET CODIGO_OBJETO_CUSTO = :O WHERE ID_BEM = :B",
                   {objeto, bens[proximo++].first});
      // Rows of 2 and 3 with 4 assets: the first row takes assets 1 and 2 and stops, the second
      // takes 3 and 4 and ends because none are left. Decimals are cut, so 2.7 takes 2.
      if (++tomados == static_cast<int>(quantidade)) break;
    }
  }
}

}  // namespace kapro::entrada
