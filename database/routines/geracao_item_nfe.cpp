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

// A cattle purchase's items: the operation of its invoice's ICMS lines.
#define KAPRO_OPERACAO_GADO                                                                    \
  "(SELECT TO_CHAR(TRUNC(MAX(T.CODIGO_NATUREZA_OPERACAO))) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA " \
  "T WHERE T.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA)"
// The taxes of an item of a cattle purchase or of a return as the item holds them, from the ICMS
// situation (without one "040", exempt) to the ST retained: its ICMS base modality
// (`modalidade`) and ST modality (`modalidadeSt`), IPI (without a situation "52"), PIS and
// COFINS; then its invoice (`nota`).
#define KAPRO_IMPOSTOS_ITEM(modalidade, modalidadeSt, nota)                                        \
  "NVL(TRIM(I.CODIGO_SITUACAO_TRIBUTARIA), '040'), I.ALIQUOTA_ICMS_NFE, " modalidade               \
  ", I.REDUCAO_ICMS, I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE, " modalidadeSt                         \
  ", I.BASE_CALCULO_ICMS_ST, I.VALOR_ICMS_ST, NVL(TRIM(I.SITUACAO_TRIBUTARIA_IPI), '52'), "        \
  "I.ALIQUOTA_IPI_NFE, I.BASE_CALCULO_IPI, I.VALOR_IPI_NFE, I.SITUACAO_TRIBUTARIA_PIS, "           \
  "I.ALIQUOTA_PERCENTUAL_PIS, I.BASE_CALCULO_PIS, I.VALOR_PIS_NFE, I.SITUACAO_TRIBUTARIA_COFINS, " \
  "I.ALIQUOTA_PERCENTUAL_COFINS, I.BASE_CALCULO_COFINS, I.VALOR_COFINS_NFE, NULL, NULL, NULL, "    \
  "NULL, NULL, NULL, NULL, I.ALIQUOTA_ICMS_ST, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "   \
  "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, " nota
#define KAPRO_IMPOSTOS_GADO                                                                \
  KAPRO_IMPOSTOS_ITEM("NVL(I.MODALIDADE_BASE_CALCULO, 3)", "I.MODALIDADE_BASE_CALCULO_ST", \
                      "I.SEQUENCIAL_NOTA_ENTRADA")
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
// A customer's return ('DS', issued as an inbound invoice): the product returned (with its NCM)
// by its weight at its price, the item's operation; numbered by the return's invoices, then
// items.
const char* const kItemDevolucaoCliente =
    "SELECT TO_CHAR(P.CODIGO_PRODUTO), SUBSTR(P.NOME, 1, 120), NVL(P.CLASSIFICACAO_FISCAL, "
    "(SELECT CF.CODIGO_NCM FROM KAPRO_FIS.CLASSIFICACAO_FISCAL CF WHERE "
    "CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL)), "
    "TO_CHAR(TRUNC(I.CODIGO_NATUREZA_OPERACAO)), P.UNIDADE_MEDIDA, I.PESO, I.VALOR_UNITARIO, "
    "ROUND(I.PESO * I.VALOR_UNITARIO, 2), " KAPRO_IMPOSTOS_ITEM(
        "3", "I.MODALIDADE_ICMS_ST", "DC.SEQUENCIAL_NOTA_ENTRADA") ", (SELECT COUNT(*) FROM "
    "KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM O JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA ODN ON "
    "ODN.ID_DEVOLUCAO_CLIENTE_NOTA = O.ID_DEVOLUCAO_CLIENTE_NOTA WHERE ODN.ID_DEVOLUCAO_CLIENTE "
    "= DC.ID_DEVOLUCAO_CLIENTE AND (ODN.ID_DEVOLUCAO_CLIENTE_NOTA < DN.ID_DEVOLUCAO_CLIENTE_NOTA "
    "OR ODN.ID_DEVOLUCAO_CLIENTE_NOTA = DN.ID_DEVOLUCAO_CLIENTE_NOTA AND "
    "O.ID_DEVOLUCAO_CLIENTE_ITEM <= I.ID_DEVOLUCAO_CLIENTE_ITEM)) FROM "
    "KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DN ON "
    "DN.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE "
    "DC ON DC.ID_DEVOLUCAO_CLIENTE = DN.ID_DEVOLUCAO_CLIENTE JOIN KAPRO_VEN.PRODUTO P ON "
    "P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.ID_DEVOLUCAO_CLIENTE_ITEM = :I";
// A return of cattle ('DE', issued as an outgoing invoice): its text, "CFOP" and the operation of
// the outgoing invoice's tax lines as its code, that operation; numbered first, by the inbound
// invoices returned, then items.
#define KAPRO_OPERACAO_DEVOLUCAO                                                               \
  "(SELECT TO_CHAR(TRUNC(MAX(T.CODIGO_NATUREZA_OPERACAO))) FROM KAPRO_FIS.TRIBUTACAO_SAIDA T " \
  "WHERE T.SEQUENCIAL_NOTA_SAIDA = ND.SEQUENCIAL_NOTA_SAIDA)"
const char* const kItemDevolucaoGado =
    "SELECT 'CFOP' || " KAPRO_OPERACAO_DEVOLUCAO ", SUBSTR(I.DESCRICAO, 1, 120), NULL, "
    KAPRO_OPERACAO_DEVOLUCAO ", I.UNIDADE, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL, "
    KAPRO_IMPOSTOS_ITEM("3", "I.MODALIDADE_ICMS_ST", "ND.SEQUENCIAL_NOTA_SAIDA")
    ", (SELECT COUNT(*) FROM KAPRO_PEC.ITEM_NOTA_DEVOLUCAO O WHERE O.ID_NOTA_DEVOLUCAO = "
    "I.ID_NOTA_DEVOLUCAO AND (O.SEQUENCIAL_NOTA_ENTRADA < I.SEQUENCIAL_NOTA_ENTRADA OR "
    "O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND O.ID_ITEM_NOTA_DEVOLUCAO <= "
    "I.ID_ITEM_NOTA_DEVOLUCAO)) FROM KAPRO_PEC.ITEM_NOTA_DEVOLUCAO I JOIN "
    "KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO E ON E.ID_NOTA_DEVOLUCAO = I.ID_NOTA_DEVOLUCAO AND "
    "E.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_MAT.NOTA_DEVOLUCAO ND ON "
    "ND.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO WHERE I.ID_ITEM_NOTA_DEVOLUCAO = :I";
#undef KAPRO_OPERACAO_DEVOLUCAO
#undef KAPRO_IMPOSTOS_ITEM
#undef KAPRO_OPERACAO_GADO

// The NF-e of an inbound and of an outgoing invoice.
const char* const kNfeEntrada =
    "SELECT NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
    "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE "
    "N.SEQUENCIAL_NOTA_ENTRADA = :N";
const char* const kNfeSaida =
    "SELECT NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA N JOIN "
    "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE "
    "N.SEQUENCIAL_NOTA_SAIDA = :N";

// The items read in the outgoing items' column order, by their kind: the read, the NF-e of
// their invoice, and whether the NF-e item keeps the inbound item it was made from.
struct ItemFonteNfe {
  const char* tipo;
  const char* sql;
  const char* nfe;
  bool ligaItemEntrada;
};
const ItemFonteNfe kItensFonte[] = {
    {"ES", kItemEntrada, kNfeEntrada, true},      {"FEA", kItemEspecie, kNfeEntrada, false},
    {"FEM", kItemDescricao, kNfeEntrada, false},  {"DS", kItemDevolucaoCliente, kNfeEntrada, false},
    {"DE", kItemDevolucaoGado, kNfeSaida, false},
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

// An item written again into its invoice's NF-e, at its number among the invoice's items.
void GerarItemFonte(db::Connection& conn, const Variant& item, const ItemFonteNfe& tipo) {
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
  const Variant nfe = NfeAlteravel(conn, tipo.nfe, nota, item);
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
// KAPRO_PEC.ITEM_DESCRICAO_NOTA), of a customer's return ('DS', KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM)
// or of a return of cattle ('DE', KAPRO_PEC.ITEM_NOTA_DEVOLUCAO), written again into its NF-e, at
// its number. An NF-e the authority answered is refused; other kinds are refused.
Variant GerarItemNfe(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const std::string origem = Texto(call.Arg(1));
  const Variant item = call.Arg(0);
  for (const ItemFonteNfe& tipo : kItensFonte)
    if (origem == tipo.tipo) {
      GerarItemFonte(conn, item, tipo);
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
  const Variant nfe = NfeAlteravel(conn, kNfeSaida, nota, item);
  if (nfe.IsNullOrEmpty()) return Variant();
  GravaItemNfeNotaSaida(conn, nota, nfe, origem == "F" ? 1 : 2, item);
  return Variant();
}

}  // namespace

void RegisterGeracaoItemNfe(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE", {GerarItemNfe, 3, 3, {}});
}

}  // namespace kapro::database::routines
