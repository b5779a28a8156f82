#include "inbound/diferencial_aliquota_item.h"

#include <string>

#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/item_entrada.h"

namespace kapro::entrada {

namespace {

// A column of the item or the invoice; one the data set lacks reads as Null.
Variant Coluna(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr ? Variant::Null() : f->Value();
}

Variant TextoOuNulo(const std::string& t) {
  return t.empty() ? Variant::Null() : Variant(t);
}

double Valor(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

double Numero(const data::DataSet& d, const char* c) {
  return Valor(Coluna(d, c));
}

// The items of a cancelled, closed, awaiting or denied invoice keep their difference of rates.
bool DiferencialAberto(const data::DataSet& item, const data::DataSet& nota) {
  const std::string situacao = Coluna(nota, "SITUACAO").AsString();
  const char inicial = situacao.empty() ? ' ' : situacao[0];
  return inicial != 'C' && inicial != 'F' && inicial != 'O' && inicial != 'R' &&
         (item.State() == data::DataSetState::Edit || item.State() == data::DataSetState::Insert);
}

}  // namespace

std::string FormaCalculoDifal(db::Connection& conn, const TArgumentosDifal& a) {
  // A rule's column of 0 or null, or an argument of 0 or null, matches.
  auto livre = [](const char* coluna, const char* parametro) {
    return std::string("(NVL(R.") + coluna + ", 0) = 0 OR NVL(" + parametro + ", 0) = 0 OR R." +
           coluna + " = " + parametro + ")";
  };
  auto tem = [](const char* coluna) { return std::string("NVL(R.") + coluna + ", 0) <> 0"; };
  const std::string nat = tem("NATUREZA_ESTABELECIMENTO"),
                    enq = tem("ENQUADRAMENTO_ESTABELECIMENTO"),
                    cls = tem("ID_CLASSIFICACAO_FISCAL");
  const std::string sql =
      "SELECT ORDEM, FORMA FROM (SELECT CASE WHEN " + nat + " AND " + enq + " AND " + cls +
      " THEN 0 WHEN " + nat + " AND " + enq + " THEN 1 WHEN " + nat + " AND " + cls +
      " THEN 2 WHEN " + enq + " AND " + cls + " THEN 3 WHEN " + nat + " THEN 4 WHEN " + cls +
      " THEN 5 WHEN " + enq +
      " THEN 6 ELSE 7 END ORDEM, R.DIFAL_FORMA_CALCULO FORMA FROM "
      "KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS R WHERE :AUTO = 1 AND R.UF_ORIGEM = :UFO AND "
      "R.UF_DESTINO = :UFD AND R.SEQUENCIAL_CATEGORIA_ENTRADA = :CAT AND (R.DATA_INICIAL IS "
      "NULL OR TRUNC(R.DATA_INICIAL) <= :DIA) AND (R.DATA_FINAL IS NULL OR TRUNC(R.DATA_FINAL) "
      ">= :DIA) AND " +
      livre("NATUREZA_ESTABELECIMENTO", ":NAT") + " AND " +
      livre("ENQUADRAMENTO_ESTABELECIMENTO", ":ENQ") + " AND " +
      livre("ID_CLASSIFICACAO_FISCAL", ":CLS") + " AND " +
      livre("CODIGO_NATUREZA_OPERACAO", ":CFOP") +
      " AND (NVL(R.CODIGO_SITUACAO_TRIBUTARIA, '0') IN ('0', '') OR NVL(:CST, '0') IN ('0', '') "
      "OR R.CODIGO_SITUACAO_TRIBUTARIA = :CST) UNION ALL SELECT 9 ORDEM, C.FORMA_CALCULO_DIFAL "
      "FORMA FROM KAPRO_MAT.MATERIAL M JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL C ON "
      "C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :MAT AND "
      "NVL(C.POSSUI_EXCECAO_REGRA_DIFAL, 0) = 1 UNION ALL SELECT 10 ORDEM, F.FORMA_CALCULO_DIFAL "
      "FORMA FROM KAPRO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :FORN) CANDIDATAS ORDER BY "
      "ORDEM";
  const bool automatico =
      conn.SelectValue(
              "SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO WHERE INICIO_IMPOSTO_ENTRADA_AUTO IS NOT "
              "NULL AND NVL(ATIVA_NOTA_ENTRADA_UNIFICADA, 0) > 0")
          .AsInteger() > 0;
  auto st = conn.Prepare(sql);
  int i = 0;
  for (const Variant& v :
       {Variant(automatico ? 1 : 0), TextoOuNulo(a.UfOrigem), TextoOuNulo(a.UfDestino),
        Variant(a.Categoria), Variant(DateOf(a.DataEntrada)), Variant(a.Natureza),
        Variant(a.Enquadramento), Variant(a.Classificacao), Variant(a.Cfop), TextoOuNulo(a.Cst),
        Variant(a.Material), Variant(a.Fornecedor)})
    st->SetParam(i++, v);
  st->Execute();
  std::string forma = "U";
  if (st->Next()) forma = st->IsNull(1) ? std::string() : st->AsString(1);
  st->Close();
  return forma;
}

Difal CalculaDifal(db::Connection& conn, const std::string& forma, double mercadoria,
                   double diferencial, double origem, double interna, bool liberaBase,
                   double baseDiferencial) {
  Difal d;
  d.Base = Valor(conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA(:F, :V, :D, :O, :I, :L, :B) "
      "FROM DUAL",
      {TextoOuNulo(forma), Variant(mercadoria), Variant(diferencial), Variant(origem),
       Variant(interna), Variant(liberaBase ? 1 : 0), Variant(baseDiferencial)}));
  d.Valor = Valor(conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA(:F, :V, :B, :D, :I, :O) FROM "
      "DUAL",
      {TextoOuNulo(forma), Variant(mercadoria), Variant(d.Base), Variant(diferencial),
       Variant(interna), Variant(origem)}));
  return d;
}

void AtualizaDiferencialAliquota(data::DataSet& item, const data::DataSet& nota) {
  if (!DiferencialAberto(item, nota)) return;
  item.FieldByName("DIFERENCIAL_ALIQUOTA")
      .SetAsFloat(fiscal::DiferencialAliquota(Numero(item, "ALIQUOTA_ICMS_INTERNO"),
                                              Numero(item, "ALIQUOTA_ESTADO_ORIGEM")));
}

std::string FormaDifalDoItem(db::Connection& conn, const data::DataSet& item,
                             const data::DataSet& nota) {
  if (CategoriaSolicitaBoletim(conn, nota)) return Coluna(item, "FORMA_CALCULO_DIFAL").AsString();
  const data::Field* entrada = nota.FindField("DATA_ENTRADA");
  const TArgumentosDifal a{
      .Cst = Coluna(item, "CODIGO_SITUACAO_TRIBUTARIA").AsString(),
      .UfOrigem = Coluna(nota, "UF_CLIENTE_FORNECEDOR").AsString(),
      .UfDestino = Coluna(nota, "UF_EMPRESA").AsString(),
      .Fornecedor = Numero(nota, "CODIGO_FORNECEDOR"),
      .Material = Numero(item, "CODIGO_MATERIAL"),
      .Categoria = Numero(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"),
      .Natureza = Numero(nota, "NATUREZA_ESTABELECIMENTO"),
      .Enquadramento = Numero(nota, "ENQUADRAMENTO"),
      .Classificacao = Numero(item, "ID_CLASSIFICACAO_FISCAL"),
      .Cfop = Numero(item, "CODIGO_NATUREZA_OPERACAO"),
      .DataEntrada = entrada == nullptr || entrada->IsNull() ? TDateTime() : entrada->AsDateTime()};
  return FormaCalculoDifal(conn, a);
}

void RecalculaDiferencialAliquota(db::Connection& conn, data::DataSet& item,
                                  const data::DataSet& nota) {
  if (!DiferencialAberto(item, nota)) return;
  for (const char* c : {"CODIGO_MATERIAL", "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO",
                        "CODIGO_SITUACAO_TRIBUTARIA"})
    if (Coluna(item, c).AsString().find_first_not_of(' ') == std::string::npos) return;
  const std::string forma = FormaDifalDoItem(conn, item, nota);
  if (!CategoriaSolicitaBoletim(conn, nota))
    item.FieldByName("FORMA_CALCULO_DIFAL").SetValue(TextoOuNulo(forma));
  if (Numero(item, "VALOR_MERCADORIA") <= 0 ||
      fiscal::SituacaoMonofasica(Coluna(item, "CODIGO_SITUACAO_TRIBUTARIA").AsString()))
    return;
  const Difal d = CalculaDifal(
      conn, forma, Numero(item, "BASE_CALCULO_ICMS"), Numero(item, "DIFERENCIAL_ALIQUOTA"),
      Numero(item, "ALIQUOTA_ESTADO_ORIGEM"), Numero(item, "ALIQUOTA_ICMS_INTERNO"),
      Numero(item, "LIBERA_BASE_DIF_ALIQUOTA") == 1, Numero(item, "BASE_DIFERENCIAL_ALIQUOTA"));
  item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").SetAsFloat(d.Base);
  item.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA").SetAsFloat(d.Valor);
}

}  // namespace kapro::entrada
