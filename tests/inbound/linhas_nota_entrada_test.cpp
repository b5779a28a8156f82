// The item lines of the inbound invoice form over the demo invoice 95001 (two lines of CFOP
// 2101: 6.400,00 with ICMS 768,00 and IPI 320,00; 2.050,00 with ICMS 246,00 and IPI 102,50;
// products 8.450,00, IPI 422,50): what a posted line writes, and what a deletion removes.
#include "inbound/linhas_nota_entrada.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

TEST_F(NotaEntrada, LinhaLancadaGravaTotaisETributacao) {
  Exec("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 2101");
  Exec(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
      "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')");
  Exec(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('T2', 2, 0, 'E')");
  // An automatic line of another tax goes with the regeneration; a typed one stays.
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (95901, 95001, 11, 1, 100, 5, 5)");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (95902, 95001, 12, 1, 100, 1.5, 1.5, 'M')");
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 1, CREDITA_IPI = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  itens.Insert();
  // A new line takes the category's credits, the last line's CFOP and ICMS situation, and
  // PIS/COFINS situation 72.
  EXPECT_EQ(itens.FieldByName("CREDITA_ICMS").AsFloat(), 1);
  EXPECT_EQ(itens.FieldByName("CREDITA_IPI").AsFloat(), 1);
  EXPECT_EQ(itens.FieldByName("CODIGO_NATUREZA_OPERACAO").AsFloat(), 2101);
  EXPECT_EQ(itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");
  EXPECT_EQ(itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsString(), "72");
  EXPECT_EQ(itens.FieldByName("SITUACAO_TRIBUTARIA_COFINS").AsString(), "72");
  EXPECT_EQ(itens.FieldByName("MOTREDADREM").AsFloat(), 9);
  // 10 x 3,20 = 32,00 with ICMS 12 % = 3,84, ST 1,50, freight 4,25 and an item discount 2,00.
  itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(95001);
  itens.FieldByName("QUANTIDADE").SetAsFloat(10);
  itens.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(3.2);
  itens.FieldByName("VALOR_MERCADORIA").SetAsFloat(32);
  itens.FieldByName("VALOR_UNITARIO").SetAsFloat(3.2);
  itens.FieldByName("VALOR_TOTAL").SetAsFloat(32);
  itens.FieldByName("VALOR_DESCONTO_ITEM").SetAsFloat(2);
  itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
  itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(32);
  itens.FieldByName("ICMS").SetAsFloat(12);
  itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(3.84);
  itens.FieldByName("VALOR_ICMS_ST").SetAsFloat(1.5);
  itens.FieldByName("FORMATO_ICMS_ST_RETIDO").SetAsFloat(1);
  itens.FieldByName("VALOR_ICMS_ST_RETIDO").SetAsFloat(1.5);
  itens.FieldByName("VALOR_FRETE").SetAsFloat(4.25);
  itens.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("03");
  itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("T2");
  itens.FieldByName("CODIGO_BASE_CREDITO").SetAsString("02");
  itens.FieldByName("CODIGO_TIPO_CREDITO").SetAsString("101");
  const double seq = itens.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  // The invoice carries item discounts: the header's discount is theirs.
  d.DBEdit8->setEnabled(false);
  try {
    itens.Post();
  } catch (...) {
    ADD_FAILURE() << UltimaMensagem();
    throw;
  }
  EXPECT_EQ(UltimaMensagem(), "");
  // Stored with the NF-e rates as the line's and empty amounts as 0.
  for (const auto& [coluna, valor] :
       {std::pair{"VALOR_ICMS_NFE", 3.84}, std::pair{"ALIQUOTA_ICMS_NFE", 12.0},
        std::pair{"ALIQUOTA_IPI_NFE", 0.0}, std::pair{"REDUCAO_ICMS", 0.0}}) {
    SCOPED_TRACE(coluna);
    EXPECT_EQ(Numero(std::string("SELECT NVL(") + coluna +
                         ", -1) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                     {Variant(seq)}),
              valor);
  }
  // The header as stored: ST 1,50, freight 4,25, discount 2,00; total 8.450,00 + 4,25 +
  // 422,50 + 1,50 - 2,00 = 8.876,25.
  auto cabecalho = [&](const char* coluna) {
    return Numero(std::string("SELECT ") + coluna +
                      " FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
                  {});
  };
  EXPECT_DOUBLE_EQ(cabecalho("SUBSTITUICAO_ICMS"), 1.5);
  EXPECT_DOUBLE_EQ(cabecalho("FRETE"), 4.25);
  EXPECT_DOUBLE_EQ(cabecalho("DESCONTOS"), 2);
  EXPECT_DOUBLE_EQ(cabecalho("VALOR_TOTAL"), 8876.25);
  // The tax lines again: ICMS 2101 on 6.400 + 2.050 + 32 = 8.482,00 worth 768 + 246 + 3,84 =
  // 1.017,84; IPI on 8.450,00 worth 422,50; the typed line stays, the automatic ISS is gone.
  auto st = conn_->Prepare(
      "SELECT CODIGO_TIPO_IMPOSTO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO FROM "
      "KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY "
      "CODIGO_TIPO_IMPOSTO");
  st->Execute();
  std::vector<std::vector<double>> linhas;
  while (st->Next())
    linhas.push_back({st->AsFloat(0), st->AsFloat(1), st->AsFloat(2), st->AsFloat(3)});
  const std::vector<std::vector<double>> esperadas = {
      {1, 8482, 12, 1017.84}, {2, 8450, 5, 422.5}, {12, 100, 1.5, 1.5}};
  EXPECT_EQ(linhas, esperadas);
  // A unit value of 0 stores nothing yet, but the taxes are generated again.
  Exec(
      "DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 AND "
      "CODIGO_TIPO_IMPOSTO = 1");
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(seq)}));
  itens.Edit();
  itens.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(0);
  itens.Post();
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_UNITARIO_ITEM FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = :I",
                          {Variant(seq)}),
                   3.2);
  EXPECT_DOUBLE_EQ(Numero("SELECT IMPOSTO_CREDITADO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_TIPO_IMPOSTO = 1",
                          {}),
                   1017.84);
  // Arriving on a line shows the supplier's own code of its material.
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  EXPECT_EQ(d.F_Nota_Entrada_Detalhe_Item_Novo->Edit1->Text(), "6040");
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(seq)}));
  // Ticking a line posts it without the checks and writes nothing.
  itens.Edit();
  itens.FieldByName("SELECIONADO").SetAsInteger(1);
  itens.Post();
  EXPECT_EQ(UltimaMensagem(), "");
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_UNITARIO_ITEM FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = :I",
                          {Variant(seq)}),
                   3.2);
}

TEST_F(NotaEntrada, ExclusaoDosItensMarcados) {
  // A DIFAL title of the invoice's ICMS difference line and another title of the invoice; an
  // addition of the first line.
  Exec(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET GERAR_TITULO_PAGAR_DIFAL = 1 WHERE CODIGO_EMPRESA "
      "= 1");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO, DIFERENCIAL_ALIQUOTA) VALUES (95903, 95001, 1, 4, 8450, 6, "
      "507, 6)");
  for (const char* titulo : {"95903", "95904"})
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                     "CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, VALOR_TITULO, "
                     "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TRIBUTACAO_ENTRADA) VALUES (") +
         titulo + ", 1, 9002, 'T" + titulo + "', 507, 95001, " +
         (std::string(titulo) == "95903" ? "95903" : "NULL") + ")");
  Exec(
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA, "
      "NUMERO_ADICAO, CODIGO_FABRICANTE) VALUES (95901, 95001, '001', 9002)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  auto linhas = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
               "95001",
               {})
        .AsInteger();
  };
  auto marca = [&](double seq) {
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(seq)}));
    itens.Edit();
    itens.FieldByName("SELECIONADO").SetAsInteger(1);
    itens.Post();
  };
  // Nothing ticked; then one of two lines of an imported invoice.
  d.b_exclui_itemClick();
  EXPECT_EQ(UltimaMensagem(), "Não há ítens selecionados!");
  lista_->Q_Nota_Entrada.FieldByName("IMPORTADA").SetAsFloat(1);
  marca(95002);
  d.b_exclui_itemClick();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! \r\nSelecione Todos os itens para realizar a exclusão.\r\nNão é permitido "
            "excluir itens individuais quando a Nota Fiscal for importada por XML");
  EXPECT_EQ(linhas(), 2);
  // Both ticked and confirmed: the first goes; the second's printed labels are asked about,
  // and "No" keeps it (with the DIFAL title, the invoice still having a line).
  Exec(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
      "ETIQUETA_IMPRESSA) VALUES (95901, 95002, 1)");
  marca(95001);
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::No);
  EXPECT_THROW(d.b_exclui_itemClick(), EAbort);
  EXPECT_EQ(
      UltimaMensagem(),
      "Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a exclusão as "
      "etiquetas deverão ser substituídas!Deseja continuar?");
  EXPECT_EQ(linhas(), 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                   "95903"),
            1);
  // Again, answering "Yes": the last line, the addition and the DIFAL title go.
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  d.b_exclui_itemClick();
  EXPECT_EQ(linhas(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_ADICAO WHERE "
                  "SEQUENCIAL_ITEM_ENTRADA = 95001",
                  {})
                .AsInteger(),
            0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN "
                  "(95903, 95904)",
                  {})
                .AsInteger(),
            1);
  EXPECT_TRUE(itens.IsEmpty());
}

// The search box: by code (a text that is no number is said so and searches 0), by a name's
// beginning in any case.
TEST_F(NotaEntrada, PesquisaDosItens) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& itens = d.Q_Item_Entrada;
  auto atual = [&] { return itens.FieldByName("CODIGO_MATERIAL").AsFloat(); };
  d.cbCampoPesq->SetItemIndex(1);
  d.edtPesq->SetText("filme plas");
  EXPECT_EQ(atual(), 95002);
  d.cbCampoPesq->SetItemIndex(0);
  d.edtPesq->SetText("95001");
  EXPECT_EQ(atual(), 95001);
  d.edtPesq->SetText("caixa");
  EXPECT_EQ(UltimaMensagem(),
            "O valor inserido não é válido. Por favor, insira um número ou escolha a opção "
            "\"DESCRIÇÃO\" no campo de Pesquisa");
  EXPECT_EQ(atual(), 95001);
}

// Entering the items page of an invoice without lines makes them from the pending items of the
// orders it delivers, when the configuration asks for it.
TEST_F(NotaEntrada, AbaDeItensGeraAsLinhasDasOrdens) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_ITEM_ENTRADA = 1");
  Exec("DELETE FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, NUMERO_ORDEM, DATA_EMISSAO, VALOR_TOTAL, ENVIADA, APROVADO, "
      "CODIGO_EMPRESA) VALUES (2026, 9711, 9002, 'OC-9711', TRUNC(SYSDATE) - 5, 62, 1, 'S', 1)");
  for (const char* i : {"97211, 95001, 10, 4, 3.25", "97212, 95002, 2, 0, 8.5"})
    Exec(std::string("INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, "
                     "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, "
                     "VALOR_UNITARIO, APROVADO) SELECT ") +
         std::string(i).insert(std::string(i).find(','), ", 2026, 9711") + ", 1 FROM DUAL");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (97311, 95001, 2026, "
      "9711)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.edtPesq->SetText("9");
  d.EntraItens();
  // 10 - 4 = 6 x 3,25 = 19,50 and 2 x 8,50 = 17,00.
  auto st = conn_->Prepare(
      "SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_TOTAL FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY CODIGO_MATERIAL");
  st->Execute();
  std::vector<std::vector<double>> linhas;
  while (st->Next()) linhas.push_back({st->AsFloat(0), st->AsFloat(1), st->AsFloat(2)});
  EXPECT_EQ(linhas, (std::vector<std::vector<double>>{{95001, 6, 19.5}, {95002, 2, 17}}));
  EXPECT_EQ(d.Q_Item_Entrada.RecordCount(), 2);
  EXPECT_EQ(d.edtPesq->Text(), "");
  EXPECT_EQ(d.cbCampoPesq->Text(), "Código");
  // With lines already there, nothing more is made.
  d.EntraItens();
  EXPECT_EQ(d.Q_Item_Entrada.RecordCount(), 2);
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
