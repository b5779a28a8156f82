#include "sales/pedido_corte.h"

#include <algorithm>

#include "framework/db/helpers.h"

namespace kapro::pedido {

ItemCorte LeItemCorte(db::Connection& conn, const Variant& item) {
  auto st = conn.Prepare(
      "SELECT /*PRG #8959*/ I.CODIGO_PRODUTO, PR.NOME, NVL(I.QUANTIDADE, 0), "
      "NVL(I.VALOR_UNITARIO, 0), NVL(I.QUANTIDADE_ORIGINAL, 0), NVL(I.QUANTIDADE_CORTE, 0), "
      "I.TIPO_UNIDADE FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :ITEM");
  st->SetParam("ITEM", ValorChave(item));
  st->Execute();
  ItemCorte r;
  if (!st->Next()) return r;
  r.Sequencial = ValorChave(item);
  r.Codigo = st->Value(0).AsFloat();
  r.Nome = st->AsString(1);
  r.Quantidade = st->Value(2).AsFloat();
  r.ValorUnitario = st->Value(3).AsFloat();
  r.QuantidadeOriginal = st->Value(4).AsFloat();
  r.QuantidadeCortada = st->Value(5).AsFloat();
  r.PorPeso = st->AsString(6) == "P";
  return r;
}

void CortaItem(db::Connection& conn, const Variant& item, double quantidade,
               const std::string& justificativa) {
  db::Transaction t(conn);
  const Variant chave = ValorChave(item);
  const double atual = conn.SelectValue(
                               "SELECT /*PRG #8959*/ NVL(QUANTIDADE, 0) FROM "
                               "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :ITEM",
                               {chave})
                           .AsFloat();
  const double resta = std::max(atual - quantidade, 0.0);
  conn.ExecSQL(
      "UPDATE /*PRG #8959*/ KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE, "
      "QUANTIDADE_RESGATADA = 0, DATA_CORTE = :DATA_CORTE, USUARIO_CORTE = :USUARIO, "
      "QUANTIDADE_CORTE = NVL(QUANTIDADE_CORTE, 0) + :CORTE, JUSTIFICATIVA_CORTE = "
      ":JUSTIFICATIVA, EXPEDIDO = :EXPEDIDO WHERE SEQUENCIAL_ITEM = :ITEM",
      {Variant(resta), Variant(DataServidor(conn)), Variant(UsuarioBanco(conn)),
       Variant(quantidade), Variant(justificativa), Variant(resta == 0 ? 1.0 : 0.0), chave});
  t.Commit();
}

}  // namespace kapro::pedido
