// A finished inventory against closing and reopening an inbound invoice, by the day and the hour
// of its count end or stock base date, and by the hour the invoice was created.
#include <cmath>

#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

const std::string kRecusa =
    " a Nota pois existe o Inventário 95901 finalizado com data "
    "posterior a data de Entrada da Nota.";

TEST_F(NotaEntrada, InventarioPeloDiaEPelaHora) {
  // Inventory 95901 of warehouse 951 (company 1) counts the materials of invoices 95001 (open)
  // and 95002 (closed); their categories do not move stock.
  for (const char* sql :
       {"UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = 'N'",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO) "
        "VALUES (95901, 'CAIXA', 95001, 95901)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO) "
        "VALUES (95902, 'ETIQUETA', 95003, 95902)",
        "INSERT INTO KAPRO_PCP.PARAMETROS (CODIGO_EMPRESA, UTILIZA_DATA_BASE_INVENTARIO) VALUES "
        "(1, 0)",
        "INSERT INTO KAPRO_PCP.INVENTARIO (ID_INVENTARIO, CODIGO_ALMOXARIFADO, SITUACAO) VALUES "
        "(95901, 951, 2)",
        "INSERT INTO KAPRO_PCP.INVENTARIO_PRODUTO (ID_INVENTARIO_PRODUTO, ID_INVENTARIO, "
        "SEQUENCIAL_PRODUTO) VALUES (95901, 95901, 95901)",
        "INSERT INTO KAPRO_PCP.INVENTARIO_PRODUTO (ID_INVENTARIO_PRODUTO, ID_INVENTARIO, "
        "SEQUENCIAL_PRODUTO) VALUES (95902, 95901, 95902)"})
    conn_->ExecSQL(sql);
  const auto entrada = [&](double nota) {
    return TDateTime(std::floor(Valor("SELECT DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                                      "SEQUENCIAL_NOTA_ENTRADA = :N",
                                      {Variant(nota)})
                                    .AsDateTime()
                                    .Value));
  };
  struct Caso {
    const char* nome;
    bool reabre;
    int pelaBase;    // UTILIZA_DATA_BASE_INVENTARIO
    double fim;      // count end, days after the entry day (noon = 0.5)
    double base;     // stock base date, days after the entry day
    double criacao;  // the invoice's creation, days after its entry day
    bool recusa;
  };
  const Caso casos[] = {
      // Closing compares whole days: a count ending at 18:00 of the entry day does not forbid.
      {"fecha, contagem no fim do dia da entrada", false, 0, 0.75, 0, 0, false},
      {"fecha, contagem no dia seguinte às 8h", false, 0, 1 + 1.0 / 3, 0, 0, true},
      {"fecha, base no próprio dia da entrada", false, 1, 0, 0, 0, false},
      {"fecha, base no meio-dia seguinte", false, 1, 0, 1.5, 0, true},
      // Reopening an invoice created on its entry day before the count ended forbids.
      {"reabre, criada às 10h, contagem até 18h", true, 0, 0.75, 0, 10.0 / 24, true},
      {"reabre, criada às 19h, contagem até 18h", true, 0, 0.75, 0, 19.0 / 24, false},
      {"reabre, criada dois dias depois", true, 0, 0.75, 0, 2.5, false},
      // The stock base date is compared as it is, hour included.
      {"reabre, base ao meio-dia da entrada", true, 1, 0, 0.5, 0.5, true},
      {"reabre, base na véspera", true, 1, 0, -0.5, 0.5, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const double nota = c.reabre ? 95002 : 95001;
    const TDateTime dia = entrada(nota);
    conn_->ExecSQL("UPDATE KAPRO_PCP.PARAMETROS SET UTILIZA_DATA_BASE_INVENTARIO = :U",
                   {Variant(c.pelaBase)});
    conn_->ExecSQL(
        "UPDATE KAPRO_PCP.INVENTARIO SET DATA_FIM_CONTAGEM = :F, DATA_BASE_ESTOQUE = :B WHERE "
        "ID_INVENTARIO = 95901",
        {Variant(dia + c.fim), Variant(dia + c.base)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_CRIACAO = :C WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
        {Variant(dia + c.criacao), Variant(nota)});
    const std::string antes = Situacao(nota);
    std::string recusa;
    try {
      entrada::ContextoFechamento ctx;
      c.reabre ? entrada::ReabreNota(*conn_, nota, ctx) : entrada::FechaNota(*conn_, nota, ctx);
    } catch (const entrada::ERecusaNota& e) {
      recusa = e.what();
    }
    const std::string inventario =
        std::string("Atenção! Não é possível ") + (c.reabre ? "Reabrir" : "Fechar") + kRecusa;
    if (c.recusa) {
      EXPECT_EQ(recusa, inventario);
      EXPECT_EQ(Situacao(nota), antes);
    } else {
      EXPECT_NE(recusa, inventario);
    }
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N",
        {Variant(antes), Variant(nota)});
  }
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
