// KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE: one item of an NF-e made again from its source item
// (after GERAR_NFE put the NF-e back in "D").
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The values of inbound item :I in the outgoing items' column order (as the NF-e text of a
// supply purchase declares it): the material, the item's details or the material's name, the
// operation, its ICMS (without a situation "040", exempt) with its base in the value of the
// operation, its ST, IPI (without a situation "52"), PIS and COFINS as the item holds them; then
// its invoice, and its number among the invoice's items.
const char* const kItemEntrada =
    "SELECT TO_CHAR(I.CODIGO_MATERIAL), SUBSTR(NVL(TRIM(I.DETALHES), M.DESCRICAO), 1, 120), "
    "CF.CODIGO_NCM, TO_CHAR(TRUNC(I.CODIGO_NATUREZA_OPERACAO)), NVL(I.UNIDADE_ENTRADA, "
    "I.CODIGO_UNIDADE_MEDIDA), I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL, "
    "NVL(NVL(TRIM(I.CODIGO_SITUACAO_TRIBUTARIA), TRIM(I.SITUACAO_TRIBUTARIA)), '040'), "
    "I.ALIQUOTA_ICMS_NFE, 3, I.REDUCAO_ICMS, I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE, CASE WHEN "
    "NVL(I.BASE_CALCULO_ICMS_ST, 0) > 0 THEN 3 END, I.BASE_CALCULO_ICMS_ST, I.VALOR_ICMS_ST, "
    "NVL(TRIM(I.SITUACAO_TRIBUTARIA_IPI), '52'), I.ALIQUOTA_IPI_NFE, I.BASE_CALCULO_IPI, "
    "I.VALOR_IPI_NFE, I.SITUACAO_TRIBUTARIA_PIS, I.ALIQUOTA_PERCENTUAL_PIS, I.BASE_CALCULO_PIS, "
    "I.VALOR_PIS_NFE, I.SITUACAO_TRIBUTARIA_COFINS, I.ALIQUOTA_PERCENTUAL_COFINS, "
    "I.BASE_CALCULO_COFINS, I.VALOR_COFINS_NFE, I.VALOR_DESCONTO_ITEM, I.VALOR_FRETE, NULL, "
    "NULL, I.CODIGO_MATERIAL, NULL, I.DESPESAS_ACESSORIAS, I.ALIQUOTA_ICMS_ST, NULL, "
    "I.ALIQUOTA_REDUCAO_ICMS_ST, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, I.BASE_CALCULO_ICMS_ST_RETIDO, I.ALIQUOTA_ICMS_ST_RETIDO, I.VALOR_ICMS_ST_RETIDO, "
    "I.SEQUENCIAL_NOTA_ENTRADA, (SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA O WHERE "
    "O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND O.SEQUENCIAL_ITEM_ENTRADA <= "
    "I.SEQUENCIAL_ITEM_ENTRADA) FROM KAPRO_MAT.ITEM_ENTRADA I LEFT JOIN KAPRO_MAT.MATERIAL M ON "
    "M.CODIGO_MATERIAL = I.CODIGO_MATERIAL LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
    "CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I";
constexpr int kColunasItemEntrada = 53;

// A cattle purchase's items: the operation of its invoice's ICMS lines; the ICMS (without a
// situation "040", exempt; its base modality, else 3), ST, IPI (without a situation "52"), PIS and
// COFINS as the item holds them.
#define KAPRO_OPERACAO_GADO                                                                    \
  "(SELECT TO_CHAR(TRUNC(MAX(T.CODIGO_NATUREZA_OPERACAO))) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA " \
  "T WHERE T.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA)"
#define KAPRO_IMPOSTOS_GADO                                                                      \
  "NVL(TRIM(I.CODIGO_SITUACAO_TRIBUTARIA), '040'), I.ALIQUOTA_ICMS_NFE, "                        \
  "NVL(I.MODALIDADE_BASE_CALCULO, 3), I.REDUCAO_ICMS, I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE, "   \
  "I.MODALIDADE_BASE_CALCULO_ST, I.BASE_CALCULO_ICMS_ST, I.VALOR_ICMS_ST, "                      \
  "NVL(TRIM(I.SITUACAO_TRIBUTARIA_IPI), '52'), I.ALIQUOTA_IPI_NFE, I.BASE_CALCULO_IPI, "         \
  "I.VALOR_IPI_NFE, I.SITUACAO_TRIBUTARIA_PIS, I.ALIQUOTA_PERCENTUAL_PIS, I.BASE_CALCULO_PIS, "  \
  "I.VALOR_PIS_NFE, I.SITUACAO_TRIBUTARIA_COFINS, I.ALIQUOTA_PERCENTUAL_COFINS, "                \
  "I.BASE_CALCULO_COFINS, I.VALOR_COFINS_NFE, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "        \
  "I.ALIQUOTA_ICMS_ST, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, " \
  "NULL, NULL, NULL, NULL, I.SEQUENCIAL_NOTA_ENTRADA"
// A species item ('FEA'): the species and its group's NCM, head of cattle ("CB") without a unit;
// numbered first among the invoice's items.
const char* const kItemEspecie =
    "SELECT TO_CHAR(I.ID_ESPECIE), SUBSTR(ES.DESCRICAO, 1, 120), "
    "CF.CODIGO_NCM, " KAPRO_OPERACAO_GADO
    ", NVL(TRIM(I.UNIDADE), 'CB'), I.QUANTIDADE, I.VALOR_UNITARIO, "
    "I.VALOR_TOTAL, " KAPRO_IMPOSTOS_GADO
    ", (SELECT COUNT(*) FROM KAPRO_PEC.ITEM_ESPECIE_NOTA O WHERE O.SEQUENCIAL_NOTA_ENTRADA = "
    "I.SEQUENCIAL_NOTA_ENTRADA AND O.ID_ITEM_ESPECIE_NOTA <= I.ID_ITEM_ESPECIE_NOTA) FROM "
    "KAPRO_PEC.ITEM_ESPECIE_NOTA I JOIN KAPRO_PEC.ESPECIE ES ON ES.ID_ESPECIE = I.ID_ESPECIE LEFT "
    "JOIN KAPRO_PEC.GRUPO_ESPECIE G ON G.ID_GRUPO_ESPECIE = ES.ID_GRUPO_ESPECIE LEFT JOIN "
    "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = G.ID_CLASSIFICACAO_FISCAL "
    "WHERE I.ID_ITEM_ESPECIE_NOTA = :I";
// A described item ('FEM'): its own text and NCM, its weight when it has no quantity; numbered
// after the species items when the invoice's NF-e holds both ('FE').
const char* const kItemDescricao =
    "SELECT TO_CHAR(I.ID_ITEM_DESCRICAO_NOTA), SUBSTR(I.DESCRICAO, 1, 120), "
    "CF.CODIGO_NCM, " KAPRO_OPERACAO_GADO
    ", I.UNIDADE, CASE WHEN NVL(I.QUANTIDADE, 0) = 0 THEN I.PESO ELSE "
    "I.QUANTIDADE END, I.VALOR_UNITARIO, I.VALOR_TOTAL_ITEM, " KAPRO_IMPOSTOS_GADO
    ", (SELECT COUNT(*) FROM KAPRO_PEC.ITEM_DESCRICAO_NOTA O WHERE O.SEQUENCIAL_NOTA_ENTRADA = "
    "I.SEQUENCIAL_NOTA_ENTRADA AND O.ID_ITEM_DESCRICAO_NOTA <= I.ID_ITEM_DESCRICAO_NOTA) + (SELECT "
    "COUNT(*) FROM KAPRO_PEC.ITEM_ESPECIE_NOTA O JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = O.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
    "NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE O.SEQUENCIAL_NOTA_ENTRADA = "
    "I.SEQUENCIAL_NOTA_ENTRADA AND NF.ORIGEM = 'FE') FROM KAPRO_PEC.ITEM_DESCRICAO_NOTA I LEFT "
    "JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "I.ID_CLASSIFICACAO_FISCAL WHERE I.ID_ITEM_DESCRICAO_NOTA = :I";
#undef KAPRO_IMPOSTOS_GADO
#undef KAPRO_OPERACAO_GADO

// The inbound items written again by their kind, and whether the NF-e item keeps the inbound
// item it was made from.
struct ItemEntradaNfe {
  const char* tipo;
  const char* sql;
  bool ligaItemEntrada;
};
const ItemEntradaNfe kItensEntrada[] = {
    {"ES", kItemEntrada, true},
    {"FEA", kItemEspecie, false},
    {"FEM", kItemDescricao, false},
};

// The NF-e of an invoice that can still be made again: null without one; refuses one the
// authority answered.
Variant NfeAlteravel(db::Connection& conn, const char* sql, const Variant& nota,
                     const Variant& item) {
  auto st = conn.Prepare(sql);
  st->SetParam("N", nota);
  st->Execute();
  const bool tem = st->Next();
  const Variant nfe = tem ? st->Value(0) : Variant();
  const std::string situacao = tem ? Texto(st->Value(1)) : std::string();
  st->Close();
  if (tem && situacao != "D" && situacao != "P")
    db::RaiseApplicationError(-20001, "A NF-e do item " + Texto(item) +
                                          " já foi respondida pela SEFAZ e não pode ser "
                                          "gerada novamente.");
  return nfe;
}

// An inbound item written again into its invoice's NF-e, at its number among the invoice's items.
void GerarItemEntrada(db::Connection& conn, const Variant& item, const ItemEntradaNfe& tipo) {
  auto st = conn.Prepare(tipo.sql);
  st->SetParam("I", item);
  st->Execute();
  if (!st->Next()) {
    st->Close();
    db::RaiseApplicationError(-20001, "Item " + Texto(item) + " não encontrado.");
  }
  std::vector<Variant> valores;
  for (int c = 0; c < kColunasItemEntrada; ++c) valores.push_back(st->Value(c));
  const Variant nota = st->Value(kColunasItemEntrada);
  const int numero = static_cast<int>(st->Value(kColunasItemEntrada + 1).AsInteger());
  st->Close();
  const Variant nfe =
      NfeAlteravel(conn,
                   "SELECT NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
                   "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE "
                   "N.SEQUENCIAL_NOTA_ENTRADA = :N",
                   nota, item);
  if (nfe.IsNullOrEmpty()) return;
  TrocaItemNfeDigitado(conn, nfe, numero, std::move(valores));
  if (!tipo.ligaItemEntrada) return;
  conn.ExecSQL(
      "UPDATE KAPRO_NFE.ITEM_NOTA SET SEQUENCIAL_ITEM_ENTRADA = :I WHERE ID_NOTA_FISCAL = :F AND "
      "NUMERO_ITEM = :N",
      {item, nfe, Variant(numero)});
}

// GERAR_ITEM_NFE(item, kind, function): the item of a billed ('F', KAPRO_VEN.
// ITEM_SAIDA_PRODUTO) or typed ('A', KAPRO_MAT.ITEM_NOTA_SERVICO) outgoing invoice, of a supply
// purchase issued as an inbound invoice ('ES', KAPRO_MAT.ITEM_ENTRADA) or of a cattle purchase
// (its species items 'FEA', KAPRO_PEC.ITEM_ESPECIE_NOTA, and described items 'FEM',
// KAPRO_PEC.ITEM_DESCRICAO_NOTA), written again into its NF-e, at its number. An NF-e the
// authority answered is refused; other kinds have no NF-e writer and are refused.
Variant GerarItemNfe(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const std::string origem = Texto(call.Arg(1));
  const Variant item = call.Arg(0);
  for (const ItemEntradaNfe& tipo : kItensEntrada)
    if (origem == tipo.tipo) {
      GerarItemEntrada(conn, item, tipo);
      return Variant();
    }
  const char* sql = nullptr;
  if (origem == "F")
    sql =
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
        "SEQUENCIAL_ITEM_SAIDA = :I";
  else if (origem == "A")
    sql =
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
        "SEQUENCIAL_ITEM_NOTA_SERVICO = :I";
  else
    db::RaiseApplicationError(
        -20001, "Os itens da NF-e de origem " + origem + " não são gerados novamente.");
  const Variant nota = conn.SelectValue(sql, {item});
  if (nota.IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Item " + Texto(item) + " não encontrado.");
  const Variant nfe =
      NfeAlteravel(conn,
                   "SELECT NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA NS JOIN "
                   "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE "
                   "NS.SEQUENCIAL_NOTA_SAIDA = :N",
                   nota, item);
  if (nfe.IsNullOrEmpty()) return Variant();
  GravaItemNfeNotaSaida(conn, nota, nfe, origem == "F" ? 1 : 2, item);
  return Variant();
}

}  // namespace

void RegisterGeracaoItemNfe(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE", {GerarItemNfe, 3, 3, {}});
}

}  // namespace kapro::database::routines
