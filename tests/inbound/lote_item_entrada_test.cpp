// The lots of an inbound item on the demo database: the products "Adiciona" offers and what a
// lot's change writes on a returned invoice.
#include "inbound/lote_item_entrada.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/datetime.h"
#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"

namespace kapro::entrada {
namespace {

class LoteItemEntradaTest : public DatabaseTest {
 protected:
  // Material 95001 (unit UN) with only the products `produtos` (code, unit, box quantity).
  void Produtos(const std::vector<std::tuple<double, const char*, double>>& produtos) {
    conn().ExecSQL("DELETE FROM KAPRO_VEN.PRODUTO WHERE CODIGO_MATERIAL = 95001");
    for (const auto& [codigo, unidade, caixa] : produtos)
      conn().ExecSQL(
          "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
          "CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, QUANTIDADE_CAIXA) VALUES (:C, 'P' || :C, :C, "
          "95001, :U, :Q)",
          {Variant(codigo), Variant(std::string(unidade)), Variant(caixa)});
  }
  // The product codes the search lists.
  std::vector<double> Oferecidos() {
    data::Query q(&conn());
    q.SQL.SetText(SqlProdutosLote(conn(), Variant(95001.0)));
    q.ParamByName("MATERIAL").SetAsFloat(95001);
    q.ParamByName("WordSearch").SetAsString("%");
    q.Open();
    std::vector<double> codigos;
    for (; !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("Código").AsFloat());
    return codigos;
  }
};

TEST_F(LoteItemEntradaTest, ProdutosOferecidos) {
  // One product by the piece in the material's unit: every product is offered.
  Produtos({{7711, "UN", 1}});
  EXPECT_EQ(Oferecidos(), (std::vector<double>{7711}));
  Produtos({{7712, "CX", 10}});
  EXPECT_EQ(Oferecidos(), (std::vector<double>{7712}));
  // Several products: only those in another unit.
  Produtos({{7711, "UN", 1}, {7712, "CX", 10}, {7713, "FD", 5}});
  EXPECT_EQ(Oferecidos(), (std::vector<double>{7712, 7713}));
}

TEST_F(LoteItemEntradaTest, NotaDevolvidaSoAlteraValidade) {
  struct Caso {
    const char* origem;
    double quantidade;  // stored after the change to 7
  };
  for (const Caso c : {Caso{"R", 3}, Caso{"M", 7}}) {
    SCOPED_TRACE(c.origem);
    conn().ExecSQL("DELETE FROM KAPRO_MAT.LOTE_VALIDADE WHERE ID_LOTE_VALIDADE = 77101");
    conn().ExecSQL(
        "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
        "QUANTIDADE, DATA_VALIDADE, NUMERO_LOTE_FABRICA) VALUES (77101, 7701, 3, "
        "TO_DATE('01/06/2026', 'DD/MM/YYYY'), 'L1')");
    data::Query nota(&conn());
    nota.SQL.SetText(std::string("SELECT '") + c.origem + "' ORIGEM FROM DUAL");
    nota.Open();
    data::UpdateSQL upd;
    ComandosLote(upd, nota);
    data::Query lote(&conn());
    lote.SQL.SetText(
        "SELECT ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "DATA_VALIDADE, NUMERO_LOTE_FABRICA, DOCUMENTO, REFERENCIA, REFERENCIA2 FROM "
        "KAPRO_MAT.LOTE_VALIDADE WHERE ID_LOTE_VALIDADE = 77101");
    lote.SetCachedUpdates(true);
    lote.SetUpdateObject(&upd);
    lote.Open();
    lote.Edit();
    lote.FieldByName("QUANTIDADE").SetAsFloat(7);
    lote.FieldByName("DATA_VALIDADE").SetAsDateTime(EncodeDate(2026, 9, 1));
    lote.Post();
    lote.ApplyUpdates();
    lote.CommitUpdates();
    EXPECT_DOUBLE_EQ(conn()
                         .SelectValue("SELECT QUANTIDADE FROM KAPRO_MAT.LOTE_VALIDADE WHERE "
                                      "ID_LOTE_VALIDADE = 77101")
                         .AsFloat(),
                     c.quantidade);
    EXPECT_EQ(conn()
                  .SelectValue("SELECT DATA_VALIDADE FROM KAPRO_MAT.LOTE_VALIDADE WHERE "
                               "ID_LOTE_VALIDADE = 77101")
                  .AsDateTime()
                  .Value,
              EncodeDate(2026, 9, 1).Value);
  }
}

}  // namespace
}  // namespace kapro::entrada
