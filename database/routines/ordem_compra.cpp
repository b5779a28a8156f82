#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

// KAPRO_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA (invoice): what the invoice's items deliver is
// received on the lines of the purchase orders it delivers (ORDEM_COMPRA_ENTREGUE). Each item's
// quantity goes to the open lines of its material, oldest order and line first, each line up
// to what it still lacks; a quantity above what is open is not received. The caller runs it
// once per invoice, inside its own transaction.
Variant AtualizaOrdemCompra(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  struct Item {
    Variant Material;
    double Quantidade = 0;
  };
  std::vector<Item> itens;
  auto st = conn.Prepare(
      "SELECT CODIGO_MATERIAL, NVL(QUANTIDADE, 0) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY SEQUENCIAL_ITEM_ENTRADA");
  st->SetParam("NOTA", nota);
  st->Execute();
  while (st->Next()) itens.push_back({st->Value(0), st->AsFloat(1)});
  st->Close();
  for (const Item& item : itens) {
    double resta = item.Quantidade;
    struct Linha {
      Variant Id;
      double Aberto = 0;
    };
    std::vector<Linha> linhas;
    auto abertas = conn.Prepare(
        "SELECT I.ID_ITEM_COMPRA, NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_RECEBIDA, 0) FROM "
        "KAPRO_MAT.ITEM_COMPRA I JOIN KAPRO_MAT.ORDEM_COMPRA_ENTREGUE E ON E.ANO_ORDEM_COMPRA = "
        "I.ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA WHERE "
        "E.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND I.CODIGO_MATERIAL = :MATERIAL AND "
        "NVL(I.QUANTIDADE, 0) > NVL(I.QUANTIDADE_RECEBIDA, 0) ORDER BY I.ANO_ORDEM_COMPRA, "
        "I.NUMERO_ORDEM_COMPRA, I.ID_ITEM_COMPRA");
    abertas->SetParam("NOTA", nota);
    abertas->SetParam("MATERIAL", item.Material);
    abertas->Execute();
    while (abertas->Next()) linhas.push_back({abertas->Value(0), abertas->AsFloat(1)});
    abertas->Close();
    for (const Linha& l : linhas) {
      if (resta <= 0) break;
      const double recebe = resta < l.Aberto ? resta : l.Aberto;
      conn.ExecSQL(
          "UPDATE KAPRO_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = NVL(QUANTIDADE_RECEBIDA, 0) + "
          ":Q WHERE ID_ITEM_COMPRA = :I",
          {Variant(recebe), l.Id});
      resta -= recebe;
    }
  }
  return Variant();
}

}  // namespace

void RegisterOrdemCompra(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA",
                       Funcao(1, AtualizaOrdemCompra));
}

}  // namespace kapro::database::routines
