// KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE: one item of an NF-e made again from its source item
// (after GERAR_NFE put the NF-e back in "D").
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// GERAR_ITEM_NFE(item, origin, function): the item of a billed ('F', KAPRO_VEN.
// ITEM_SAIDA_PRODUTO) or typed ('A', KAPRO_MAT.ITEM_NOTA_SERVICO) outgoing invoice written again
// into its NF-e, at its number. An NF-e the authority answered is refused; other origins have no
// NF-e writer and are refused.
Variant GerarItemNfe(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const std::string origem = Texto(call.Arg(1));
  const Variant item = call.Arg(0);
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
  auto st = conn.Prepare(
      "SELECT NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA NS JOIN "
      "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE "
      "NS.SEQUENCIAL_NOTA_SAIDA = :N");
  st->SetParam("N", nota);
  st->Execute();
  const bool tem = st->Next();
  const Variant nfe = tem ? st->Value(0) : Variant();
  const std::string situacao = tem ? Texto(st->Value(1)) : std::string();
  st->Close();
  if (!tem) return Variant();
  if (situacao != "D" && situacao != "P")
    db::RaiseApplicationError(-20001, "A NF-e do item " + Texto(item) +
                                          " já foi respondida pela SEFAZ e não pode ser "
                                          "gerada novamente.");
  GravaItemNfeNotaSaida(conn, nota, nfe, origem == "F" ? 1 : 2, item);
  return Variant();
}

}  // namespace

void RegisterGeracaoItemNfe(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE", {GerarItemNfe, 3, 3, {}});
}

}  // namespace kapro::database::routines
