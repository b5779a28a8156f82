// KAPRO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO: the agronomic prescriptions of an
// outgoing invoice's pesticides. Like the billing routines it does not commit.
#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

constexpr int kErro = -20001;

// IMPRIME_RECEITUARIO(agronomist, invoice): one prescription per item and recommended pest for
// every item of the invoice that has none yet, whose product has a one-unit form (same material
// and unit, QUANTIDADE_CAIXA 1) and whose order names the crop; issued under the agronomist's
// first open record. Items without crop or recommendation are left as they are.
Variant ImprimeReceituario(db::RoutineCall& c) {
  db::Connection& conn = c.Conn;
  const Variant art = conn.SelectValue(
      "SELECT MIN(ID_AGRONOMO_ART) FROM KAPRO_AGR.AGRONOMO_ART WHERE ID_AGRONOMO = :A AND "
      "NVL(ENCERRADO, 0) = 0",
      {c.Arg(0)});
  if (art.IsNullOrEmpty())
    db::RaiseApplicationError(kErro, "O agrônomo escolhido não possui ART em aberto!");
  auto q = conn.Prepare(
      "SELECT ISP.SEQUENCIAL_ITEM_SAIDA, RP.ID_RECOMENDACAO_PRODUTO FROM "
      "KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA "
      "= ISP.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "ISP.SEQUENCIAL_PRODUTO JOIN (SELECT DISTINCT SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
      "ID_CULTURA FROM KAPRO_VEN.ITEM_PEDIDO WHERE ID_CULTURA IS NOT NULL) IP ON "
      "IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND IP.SEQUENCIAL_PRODUTO = "
      "ISP.SEQUENCIAL_PRODUTO JOIN KAPRO_AGR.RECOMENDACAO_PRODUTO RP ON RP.ID_CULTURA = "
      "IP.ID_CULTURA AND RP.SEQUENCIAL_PRODUTO = (SELECT MIN(PR.SEQUENCIAL_PRODUTO) FROM "
      "KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND PR.UNIDADE_MEDIDA = "
      "P.UNIDADE_MEDIDA AND PR.QUANTIDADE_CAIXA = 1) WHERE ISP.SEQUENCIAL_NOTA_SAIDA = :N AND "
      "NOT EXISTS (SELECT 1 FROM KAPRO_AGR.EMISSAO_RECEITUARIO ER WHERE "
      "ER.SEQUENCIAL_ITEM_SAIDA = ISP.SEQUENCIAL_ITEM_SAIDA) ORDER BY "
      "ISP.SEQUENCIAL_ITEM_SAIDA, RP.ID_RECOMENDACAO_PRODUTO");
  q->SetParam("N", c.Arg(1));
  q->Execute();
  std::vector<std::pair<Variant, Variant>> receitas;
  while (q->Next()) receitas.emplace_back(Variant(q->AsFloat(0)), Variant(q->AsFloat(1)));
  for (const auto& [item, recomendacao] : receitas)
    conn.ExecSQL(
        "INSERT INTO KAPRO_AGR.EMISSAO_RECEITUARIO (ID_EMISSAO_RECEITUARIO, NUMERO_RECEITA, "
        "SEQUENCIAL_ITEM_SAIDA, ID_AGRONOMO_ART, SEQUENCIAL_PRODUTO, ID_CULTURA, ID_PRAGA, "
        "ID_FORMA_APLICACAO, ID_UNIDADE_AREA, DOSE, NUMERO_APLICACAO, FORMULACAO, CONCENTRACAO, "
        "EPOCA_APLICACAO, INTERVALO_SEGURANCA, MANEJO, RECOMENDACAO, DATA_EMISSAO) SELECT "
        "(SELECT NVL(MAX(ID_EMISSAO_RECEITUARIO), 0) + 1 FROM KAPRO_AGR.EMISSAO_RECEITUARIO), "
        "(SELECT NVL(MAX(NUMERO_RECEITA), 0) + 1 FROM KAPRO_AGR.EMISSAO_RECEITUARIO), :I, :A, "
        "RP.SEQUENCIAL_PRODUTO, RP.ID_CULTURA, RP.ID_PRAGA, RP.ID_FORMA_APLICACAO, "
        "RP.ID_UNIDADE_AREA, RP.DOSE, RP.NUMERO_APLICACAO, RP.FORMULACAO, RP.CONCENTRACAO, "
        "RP.EPOCA_APLICACAO, RP.INTERVALO_SEGURANCA, RP.MANEJO, RP.RECOMENDACAO, SYSDATE FROM "
        "KAPRO_AGR.RECOMENDACAO_PRODUTO RP WHERE RP.ID_RECOMENDACAO_PRODUTO = :R",
        {item, art, recomendacao});
  return Variant();
}

}  // namespace

void RegisterReceituario(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO",
                       Funcao(2, ImprimeReceituario));
}

}  // namespace kapro::database::routines
