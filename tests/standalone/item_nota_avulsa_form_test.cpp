// The item form of a standalone invoice over the demo database: a transfer's assets, the export
// references, the ICMS group rules by the product code, ICMS with exemption, CFOP and DIFAL,
// the IPI and PIS/COFINS situations, ISS, product or service, the warehouse, DIFAL, ST and
// presumed credit on a new item, and the typed discounts and values.
#include "tests/standalone/nota_avulsa_form_fixture.h"

namespace kapro::avulsa::teste {
namespace {

// The assets that leave with an item of a transfer category: linked up to the item's quantity,
// never one written off or already linked, removed after the question; a transfer's write-off
// types of classification "T" only, the locations of the cost object and those without one; an
// inactive cost object, another write-off type or more assets than items refuse the save.
TEST_F(NotaAvulsaForm, BensDoItemDeUmaTransferencia) {
  // Category 5621 switches patrimonial control on with operation 'T', and invoice 5502 moves to
  // it, which brings up the asset pages. Item 562101 has quantity 2, so two links are the exact
  // number it takes. Asset 5623 carries a write-off date, cost object 5622 is inactive, and
  // write-off type 1 has classification 'V': these are the rows the form must refuse or leave out.
  Executa(
      {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
       "CONTROLE_PATRIMONIAL, OPERACAO_CONTROLE_PATRIMONIAL) VALUES (5621, 'TRANSFERÊNCIA DE "
       "BENS', 1, 1, 'T')",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 5621 WHERE "
       "SEQUENCIAL_NOTA_SAIDA = 5502",
       "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
       "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, "
       "VALOR_TOTAL) VALUES (562101, 5502, 'P', 4501, 'BALANÇA RODOVIÁRIA', 2, 250, 500)",
       "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (5621, 1001, "
       "'BALANÇA RODOVIÁRIA 80 T')",
       "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (5622, 1002, "
       "'BALANÇA DE PLATAFORMA')",
       "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO, DATA_BAIXA) VALUES (5623, "
       "1003, 'BALANÇA ANTIGA', TO_DATE('01/12/2026', 'DD/MM/YYYY'))",
       "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES (5624, 1004, "
       "'EMPILHADEIRA')",
       "INSERT INTO KAPRO_FIS.TIPO_BAIXA_BEM (ID_TIPO_BAIXA_BEM, DESCRICAO, CLASSIFICACAO) "
       "VALUES (1, 'VENDA', 'V')",
       "INSERT INTO KAPRO_FIS.TIPO_BAIXA_BEM (ID_TIPO_BAIXA_BEM, DESCRICAO, CLASSIFICACAO) "
       "VALUES (2, 'TRANSFERÊNCIA ENTRE FILIAIS', 'T')",
       "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
       "(5621, 'FILIAL CAMPINAS', 1)",
       "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
       "(5622, 'FILIAL DESATIVADA', 0)",
       "INSERT INTO KAPRO_FIS.LOCAL (ID_LOCAL, DESCRICAO, CODIGO_OBJETO_CUSTO) VALUES (5621, "
       "'PÁTIO CAMPINAS', 5621)",
       "INSERT INTO KAPRO_FIS.LOCAL (ID_LOCAL, DESCRICAO) VALUES (5622, 'ALMOXARIFADO GERAL')",
       "INSERT INTO KAPRO_FIS.LOCAL (ID_LOCAL, DESCRICAO, CODIGO_OBJETO_CUSTO) VALUES (5623, "
       "'PÁTIO DESATIVADO', 5622)"});
  // The item above was inserted without tax situations, and the post refuses a goods item that
  // lacks them. They have to be in place before the form saves, or Grava would stop on a tax
  // message instead of reaching the asset rules.
  SituacoesDemoNosItens(5502);
  // Runs a query and collects one column, counted from 0, as a set. Row order and duplicates
  // therefore do not matter in the comparisons.
  auto coluna = [&](const std::string& sql, int c) {
    std::set<double> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.insert(st->AsFloat(c));
    return r;
  };
  // 'T' leaves only type 2. 'B' returns both rows, so it does not act as a filter on the
  // classification letter as 'T' does.
  EXPECT_EQ(coluna(SqlTiposBaixa("T"), 1), (std::set<double>{2}));
  EXPECT_EQ(coluna(SqlTiposBaixa("B"), 1), (std::set<double>{1, 2}));
  // The demo's location 9502 has no cost object; its assets 9501 and 9502 are in use.
  EXPECT_EQ(coluna(SqlLocais(5621), 1), (std::set<double>{5621, 5622, 9502}));

  // Opened after the SQL, so that the form works with the changed category and the inserted item.
  auto [d, item, itens] = AbreRelida(5502);
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(562101.0)}));
  // The query is prepared and run again on every call, so the answer follows the links made or
  // removed in the meantime.
  auto bens = [&] { return coluna(SqlBensDisponiveis(562101), 2); };
  // The asset search answers with the asset's key (its third column).
  auto escolhe = [](double bem) {
    // The key is captured by value because the callback runs later, when the search dialog is
    // open. Locate has to succeed before OK is clicked, otherwise the dialog would answer with
    // whichever row happens to be current.
    return [bem](QWidget* w) {
      auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(p->Query.Locate("ID", {Variant(bem)}));
      p->B_OK->Click();
    };
  };
  // AlteraRegistro is modal and returns after the dialog closes, so everything to be done inside
  // it is registered beforehand. Done() afterwards shows that the callback did run; without it, a
  // dialog that never opened would pass unnoticed.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(item.PageControl1->isTabVisible(item.PageControl1->indexOf(item.tsPatrimonio)));
    EXPECT_TRUE(item.pcPatrimonio->isTabVisible(item.pcPatrimonio->indexOf(item.tsBaixa)));
    EXPECT_TRUE(item.pcPatrimonio->isTabVisible(item.pcPatrimonio->indexOf(item.tsLocalizacao)));
    // 5623 is missing because it is written off. The demo's 9501 and 9502 are offered beside the
    // three usable assets inserted here.
    EXPECT_EQ(bens(), (std::set<double>{5621, 5622, 5624, 9501, 9502}));
    for (const double bem : {5621.0, 5624.0}) {
      // The add button opens a second modal dialog on top of the item form, so each pass needs its
      // own runner, armed before the click.
      ui::ModalRunner pesquisa;
      pesquisa.Then(escolhe(bem));
      item.B_AdicionaAdiantamentoClick();
      EXPECT_TRUE(pesquisa.Done());
    }
    EXPECT_EQ(item.Q_Bens.RecordCount(), 2);
    // The two linked assets have left the offer although the item has not been saved yet: the
    // availability query already sees links made in the open form.
    EXPECT_EQ(bens(), (std::set<double>{5622, 9501, 9502}));
    // Two assets on two items: a third is refused before any search.
    EXPECT_THROW(item.B_AdicionaAdiantamentoClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), kMaisBensQueItens);
    // A quantity other than the links' count refuses the save, naming both counts.
    for (const auto& [quantidade, mensagem] :
         {std::pair{1.0,
                    "A quantidade de bens (2) deve ser igual à quantidade total de itens (1)!"},
          std::pair{3.0,
                    "A quantidade de bens (2) deve ser igual à quantidade total de itens (3)!"}}) {
      // 1 and 3 lie on either side of the 2 links, so the rule is equality: too few assets is
      // refused just like too many.
      itens.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
      EXPECT_THROW(item.Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), mensagem);
    }
    // Back to the matching count, or the quantity refusal would come up in place of the cost
    // object and write-off messages checked next.
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    struct Caso {
      const char* campo;
      double valor;
      const char* mensagem;
    } recusas[] = {
        {"CODIGO_OBJETO_CUSTO_BEM", 5622, "Objeto de Custo não está ativo! "},
        {"ID_TIPO_BAIXA_BEM", 1, "É necessário informar um Tipo de Baixa de Transferência! "},
    };
    // One field is wrong per pass, and its message must be the last one shown. Cost object 5622
    // exists but is inactive; write-off type 1 exists but has classification 'V'.
    for (const Caso& c : recusas) {
      SCOPED_TRACE(c.campo);
      itens.FieldByName(c.campo).SetAsFloat(c.valor);
      EXPECT_THROW(item.Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      // Emptied so that the next case is refused for its own field. A leftover 5622 would still be
      // refused as an inactive cost object.
      itens.FieldByName(c.campo).Clear();
    }
    // The values that pass: an active cost object, a type of classification 'T', and location
    // 5621, which belongs to that same cost object.
    itens.FieldByName("CODIGO_OBJETO_CUSTO_BEM").SetAsFloat(5621);
    itens.FieldByName("ID_TIPO_BAIXA_BEM").SetAsFloat(2);
    itens.FieldByName("ID_LOCAL_BEM").SetAsFloat(5621);
    itens.FieldByName("RESPONSAVEL_BEM").SetAsString("JOÃO DA SILVA");
    // Setting a field from code moves no focus, so the exit handler is called by hand. It looks up
    // the name of write-off type 2 for the label.
    item.DBEdit26Exit();
    EXPECT_EQ(item.lblTipoBaixa->text().toStdString(), "TRANSFERÊNCIA ENTRE FILIAIS");
    item.Grava();
    // The first link removed after the question.
    item.Q_Bens.First();
    // The answer is queued before the click, because the question is asked inside the click
    // handler. The removal comes after the save, so the stored quantity stays 2 while one link
    // remains, which is the count read below.
    dialogs_.Answer(ui::ModalResult::Yes);
    item.B_ExcluiAdiantamentoClick();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 562101")
                .AsInteger(),
            1);
  // The four asset fields are joined with '|', so a single comparison covers them and shows which
  // one differs.
  EXPECT_EQ(Valor("SELECT CODIGO_OBJETO_CUSTO_BEM || '|' || ID_TIPO_BAIXA_BEM || '|' || "
                  "ID_LOCAL_BEM || '|' || RESPONSAVEL_BEM FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 562101")
                .AsString(),
            "5621|2|5621|JOÃO DA SILVA");
  // Deleting the item takes its links and export references with it, not another item's.
  for (const char* sql : {"INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
                          "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                          "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (1, 562101, 5, 1, 1, 'RE1')",
                          "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
                          "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, CODIGO_MATERIAL, "
                          "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (2, 562199, 7, 1, 1, 'RE2')"})
    conn_->ExecSQL(sql);
  // ExcluiRegistro works on the current row, so the cursor is put on 562101 first. The delete
  // question then takes the queued "Yes".
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(562101.0)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  item.ExcluiRegistro(itens);
  // Counted without a filter: the link left over from the dialog was the last one in the table.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM").AsInteger(), 0);
  // Reference 2 belongs to item 562199 and has to survive, which shows that the delete is limited
  // to the item's own key.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "ID_ITEM_NOTA_EXPORTACAO = 2")
                .AsInteger(),
            1);
  // One row is left for the two items together. As reference 2 is still there, reference 1 of the
  // deleted item is gone.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO IN (562101, 562199)")
                .AsInteger(),
            1);
}

// An item of an export category refers to inbound invoices bought for export and to remittances
// for lot formation. Both kinds count towards the item's quantity of 10: 6 from the inbound
// invoice alone is refused, 6 plus 4 from the remittance is saved. The steps inside the dialog
// build on one another, so their order matters.
TEST_F(NotaAvulsaForm, ReferenciasDeExportacaoDoItem) {
  // The category's two export flags bring up the two reference tabs. Inbound invoices 5631 and
  // 5632 hold the same material and differ in the CFOP, 1501 against 1101. The remittance ties
  // together an outbound invoice, its e-document in situation 'A' and an e-document item of CFOP
  // 5505, whose 8 is the lot quantity.
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
           "SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA, VENDA_EXPORTACAO_LOTE) VALUES (5631, "
           "'EXPORTAÇÃO INDIRETA', 1, 'EXP', 1, 1)",
           "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 5631 WHERE "
           "SEQUENCIAL_NOTA_SAIDA = 5502",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (5631, "
           "'CARNE BOVINA CONGELADA', 5631)",
           // Two items: the references go to the first one, opened from the list.
           "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
           "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
           "QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL) VALUES (563101, 5502, 'P', 5631, "
           "'CARNE BOVINA CONGELADA', 'CX', 10, 200, 50, 500)",
           "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
           "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
           "QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL) VALUES (563102, 5502, 'P', 5631, "
           "'CARNE BOVINA CONGELADA', 'CX', 1, 20, 50, 50)",
           // Inbound 5631 bought for export (6 of the material), 5632 a plain purchase.
           "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (5631, "
           "'FRIGORÍFICO PARCEIRO')",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
           "NOTA_ENTRADA, SERIE, DATA_ENTRADA) VALUES (5631, 5631, '7001', '1', "
           "TO_DATE('01/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
           "NOTA_ENTRADA, SERIE, DATA_ENTRADA) VALUES (5632, 5631, '7002', '1', "
           "TO_DATE('02/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
           "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE) VALUES (563101, 5631, 5631, "
           "1501, 6)",
           "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
           "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE) VALUES (563201, 5632, 5631, "
           "1101, 50)",
           // Remittance 5631 for lot formation: 8 of the material under an authorised e-document.
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
           "REMESSA_FORMACAO_LOTE) VALUES (5505, 'REMESSA PARA FORMAÇÃO DE LOTE', 1)",
           "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
           "NOME_DEST, DATA_EMISSAO) VALUES (5631, 8801, '1', 'A', 'TRADING DO PORTO', "
           "TO_DATE('05/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
           "CODIGO_PRODUTO, CFOP, QUANTIDADE, UNIDADE) VALUES (5631, 5631, 1, '5631', '5505', 8, "
           "'CX')",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, "
           "DATA_EMISSAO, CODIGO_CLIENTE, ID_NOTA_FISCAL) VALUES (5631, '8801', '1', "
           "TO_DATE('05/12/2026', 'DD/MM/YYYY'), 4501, 5631)",
       })
    conn_->ExecSQL(sql);
  SituacoesDemoNosItens(5502);
  // The list is refreshed before moving to 5502, so that its row carries the new category when the
  // details are opened.
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  TF_Nota_Avulsa_Detalhe_item_exportacao& entrada = *item.F_Nota_Avulsa_Detalhe_item_exportacao;
  TF_NotaAvulsaDetalheItemExportacaoRemessa& remessa =
      *item.F_NotaAvulsaDetalheItemExportacaoRemessa;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(563101.0)}));
  // Collects the first column of a query, the key of the invoices offered. It is run afresh on
  // each call, so it can be compared before and after a reference is made.
  auto chaves = [&](const std::string& sql) {
    std::set<double> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.insert(st->AsFloat(0));
    return r;
  };
  // Inbound 5632 holds 50 of the same material but under CFOP 1101, so it is not offered.
  EXPECT_EQ(chaves(SqlNotasEntradaExportacao(563101, 5631)), (std::set<double>{5631}));
  EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), (std::set<double>{5631}));
  auto escolhe = [](double chave) {
    return [chave](QWidget* w) {
      auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
      ASSERT_NE(p, nullptr);
      // The key is looked for under "Código" and, if that finds nothing, under "Chave", so the
      // helper does not depend on which of the two names the search gives its key column.
      ASSERT_TRUE(p->Query.Locate("Código", {Variant(chave)}) ||
                  p->Query.Locate("Chave", {Variant(chave)}));
      p->B_OK->Click();
    };
  };
  // The full text with both totals, compared character by character, double space included. The
  // save, "Novo" and closing the window have to give this same message.
  const std::string menor =
      "Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a "
      "quantidade do item da Nota! Quantidade exportada:6, Quantidade do item:10.  Por Favor "
      "verifique!";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // Category 5631 has sub-operation 'EXP' and both export flags set, so the export page and its
    // two inner tabs are visible.
    EXPECT_TRUE(item.PageControl1->isTabVisible(item.PageControl1->indexOf(item.TabSheetExport)));
    EXPECT_TRUE(item.pgExportacao->isTabVisible(item.pgExportacao->indexOf(item.tbNotaEntrada)));
    EXPECT_TRUE(item.pgExportacao->isTabVisible(item.pgExportacao->indexOf(item.tbNotaSaidaRef)));
    // Typed before the reference dialogs open and read back from the table at the end, so it has
    // to survive the refused saves and the work in the nested dialogs.
    itens.FieldByName("NUMERO_DRAWNBACK").SetAsString("20260001234");
    // An inbound reference: searched, then refused without R.E. and without a quantity; an R.E.
    // of blanks is kept as typed.
    ui::ModalRunner inclui;
    inclui.Then([&](QWidget* f) {
      ui::ModalRunner pesquisa;
      pesquisa.Then(escolhe(5631));
      // The search writes the chosen invoice into the reference being edited: its number, the
      // supplier as code and name, and the material that the reference will count for.
      entrada.btnNEClick();
      EXPECT_TRUE(pesquisa.Done());
      data::Query& r = item.Q_ItemExportacao;
      EXPECT_EQ(r.FieldByName("NOTA_ENTRADA").AsString(), "7001");
      EXPECT_EQ(r.FieldByName("FORNECEDOR").AsString(), "5631-FRIGORÍFICO PARCEIRO");
      EXPECT_EQ(r.FieldByName("CODIGO_MATERIAL").AsInteger(), 5631);
      // The R.E. is checked before the quantity: with both missing, the R.E. message comes first.
      // Three blanks pass as an R.E., so the second case gets as far as the zero quantity.
      struct Recusa {
        const char *re, *mensagem;
        double quantidade;
      } recusas[] = {
          {"",
           "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor "
           "verifique!",
           0},
          {"   ", "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
           0},
      };
      for (const Recusa& c : recusas) {
        r.FieldByName("NUMERO_RE").SetAsString(c.re);
        r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(c.quantidade);
        EXPECT_THROW(entrada.B_GravaClick(), EAbort);
        EXPECT_EQ(UltimaMensagem(), c.mensagem);
      }
      // 6 is the whole quantity of inbound item 563101. The accepted save also closes the
      // reference dialog, while the two refusals left it open for correction.
      r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(6);
      entrada.B_GravaClick();
      EXPECT_FALSE(f->isVisible());
    });
    item.btnincluiNEEXP->Click();
    EXPECT_TRUE(inclui.Done());
    EXPECT_EQ(item.Q_ItemExportacao.RecordCount(), 1);
    // The grid's footer shows the sum of the references, with three decimals and a decimal comma.
    EXPECT_NE(item.grdNotaEntrada->FooterCaption().find("6,000"), std::string::npos)
        << item.grdNotaEntrada->FooterCaption();
    EXPECT_EQ(chaves(SqlNotasEntradaExportacao(563101, 5631)), std::set<double>{})
        << "referenced by the item already";
    // 6 of 10 exported: the save, "Novo" and closing refuse with both totals.
    EXPECT_THROW(item.B_GravaClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), menor);
    EXPECT_THROW(item.B_NovoClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), menor);
    // The last message is already the expected text, so comparing the text alone would not show
    // that closing asked again. The counter does: exactly one more message, and the window stays
    // open.
    const size_t antes = dialogs_.Messages().size();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs_.Messages().size(), antes + 1);
    EXPECT_EQ(UltimaMensagem(), menor);
    // A remittance reference: typed, more than its lot refused, then 4 of its 8.
    auto remete = [&] {
      // This helper adds the remittance reference from start to finish and is used twice, so the
      // second run also shows that a deleted reference leaves nothing behind that would block a
      // new one.
      ui::ModalRunner runner;
      runner.Then([&](QWidget*) {
        data::Query& r = item.Q_ItemExportacaoSaida;
        // The key is set as if typed, and the exit handler then looks the remittance up: number
        // 8801, the recipient named on the e-document and the lot's 8.
        r.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(5631);
        remessa.DBEditnotaExit();
        EXPECT_EQ(r.FieldByName("NOTA_SAIDA").AsString(), "8801");
        EXPECT_EQ(r.FieldByName("CLIENTE").AsString(), "TRADING DO PORTO");
        EXPECT_DOUBLE_EQ(r.FieldByName("QUANTIDADE_LOTE").AsFloat(), 8);
        r.FieldByName("NUMERO_RE").SetAsString("RE-2");
        // 9 exceeds the lot's 8 and is refused, with the dialog still open. 4 is within the lot
        // and brings the item's total to 6 + 4 = 10.
        r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(9);
        EXPECT_THROW(remessa.B_GravaClick(), EAbort);
        EXPECT_EQ(
            UltimaMensagem(),
            "Atenção! A quantidade exportada não poderá ser maior que a quantidade disponível "
            "no lote! Por favor verifique!");
        r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(4);
        remessa.B_GravaClick();
      });
      item.btnAddNFRemessaLote->Click();
      EXPECT_TRUE(runner.Done());
    };
    remete();
    // The remittance leaves the offer on its first reference, although 4 of its 8 were not used.
    EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), std::set<double>{})
        << "a referenced remittance is no longer offered";
    // Changing the reference keeps its remittance without a lookup; the lot listed does not
    // count the reference itself. Another remittance reference for the same invoice is refused.
    ui::ModalRunner altera;
    altera.Then([&](QWidget* f) {
      data::Query& r = item.Q_ItemExportacaoSaida;
      // The form remembers the remittance the reference had when opened. Leaving the field with
      // that same key skips the lookup, which would otherwise find the remittance already
      // referenced and refuse it, as the next dialog shows for a new reference.
      EXPECT_DOUBLE_EQ(remessa.vOldSequencialNotaSaida, 5631);
      const size_t mensagens = dialogs_.Messages().size();
      remessa.DBEditnotaExit();
      EXPECT_EQ(dialogs_.Messages().size(), mensagens);
      // Still 8 and not 8 - 4 = 4: the reference's own quantity is not held against it while it is
      // being changed.
      EXPECT_DOUBLE_EQ(r.FieldByName("QUANTIDADE_LOTE").AsFloat(), 8);
      r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(5);
      r.FieldByName("NUMERO_RE").SetAsString("RE-3");
      Fecha(remessa, f);
    });
    item.btnAlterarSaidaRef->Click();
    EXPECT_TRUE(altera.Done());
    ui::ModalRunner outra;
    outra.Then([&](QWidget* f) {
      // The same remittance on a new reference has no earlier key to match, so the lookup runs and
      // refuses it.
      item.Q_ItemExportacaoSaida.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(5631);
      EXPECT_THROW(remessa.DBEditnotaExit(), EAbort);
      EXPECT_EQ(UltimaMensagem(), kNotaExportacaoEsgotada);
      // An emptied key is accepted without a refusal and clears the number shown, so the dialog
      // can be left. It closes without a save, which is why the list still has one reference.
      item.Q_ItemExportacaoSaida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Clear();
      remessa.DBEditnotaExit();
      EXPECT_TRUE(item.Q_ItemExportacaoSaida.FieldByName("NOTA_SAIDA").IsNull());
      Fecha(remessa, f);
    });
    item.btnAddNFRemessaLote->Click();
    EXPECT_TRUE(outra.Done());
    EXPECT_EQ(item.Q_ItemExportacaoSaida.RecordCount(), 1);
    // Deleting asks first: "Não" keeps the reference, "Sim" deletes it and frees the
    // remittance, which is then referenced again.
    auto referenciasRemessa = [&] {
      // Counts in the table and not in the grid, so a row that merely vanished from the screen
      // would still be noticed.
      return Valor(
                 "SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                 "SEQUENCIAL_NOTA_SAIDA = 5631")
          .AsInteger();
    };
    // After "Não" the row must still be there for the second click, which gets "Sim". The two
    // answers are queued one at a time, each just before its own question.
    dialogs_.Answer(ui::ModalResult::No);
    item.btnExcluirRemessaLote->Click();
    EXPECT_EQ(referenciasRemessa(), 1);
    dialogs_.Answer(ui::ModalResult::Yes);
    item.btnExcluirRemessaLote->Click();
    EXPECT_EQ(referenciasRemessa(), 0);
    EXPECT_EQ(item.Q_ItemExportacaoSaida.RecordCount(), 0);
    EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), (std::set<double>{5631}));
    // Added again because the item needs the 4: with 6 alone, the save at the end would be refused
    // once more.
    remete();
    EXPECT_EQ(item.Q_ItemExportacaoSaida.RecordCount(), 1);
    // Changing tabs reopens the list in front.
    item.Q_ItemExportacao.Close();
    // Two changes are needed: away from the inbound tab and back to it. Its list was closed just
    // before, so an active query here can only come from the tab change.
    item.pgExportacao->SetActivePage(item.tbNotaSaidaRef);
    item.pgExportacao->SetActivePage(item.tbNotaEntrada);
    EXPECT_TRUE(item.Q_ItemExportacao.Active());
    // 6 + 4 match the quantity: saved and closed.
    item.B_GravaClick();
    // The same button that was refused at 6 of 10 now saves and closes the window by itself, so no
    // separate closing step follows.
    EXPECT_FALSE(w->isVisible());
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT NUMERO_DRAWNBACK FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 563101")
                .AsString(),
            "20260001234");
  // Two rows must match exactly: the inbound one with 6 and the R.E. of three blanks kept as
  // typed, and the remittance one with 4 and 'RE-2'. Both carry material 5631.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 563101 AND CODIGO_MATERIAL = 5631 AND "
                  "((SEQUENCIAL_NOTA_ENTRADA = 5631 AND NUMERO_RE = '   ' AND "
                  "QUANTIDADE_EXPORTADA = 6) OR (SEQUENCIAL_NOTA_SAIDA = 5631 AND NUMERO_RE = "
                  "'RE-2' AND QUANTIDADE_EXPORTADA = 4))")
                .AsInteger(),
            2);
  // Counted over both items of the invoice, the total is still 2: nothing was attached to 563102
  // and no extra row was left behind.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO IN (563101, 563102)")
                .AsInteger(),
            2);
}

// Leaving the product code looks for the treatment in the product's ICMS group by destination
// region and invoice category, and copies its CST, rate, deferred share and CFOP to a new item. A
// final consumer gets the treatment's separate set of values.
TEST_F(NotaAvulsaForm, RegrasDoGrupoIcmsPeloCodigoDoProduto) {
  // The demo product 4501 (unit CX, ICMS group 4001) gets a treatment for the region of the
  // customer 4501, made the customer of 5502, and its category 5501; 5641 has no unit and 5642
  // a group without one.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 4501, UF = 'SP' WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  // The region is asked for rather than fixed, as it goes into both the treatment and the expected
  // message. An empty answer stops the test here, because std::stod would throw on it.
  const std::string destino = RegiaoUFCliente(*conn_, 4501);
  ASSERT_FALSE(destino.empty());
  // One treatment holds both sets: '000', 12 and 33.33 for the ordinary customer, '040', 18 and
  // 66.67 for the final consumer. Different values in every position show at once if the wrong set
  // is taken.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO, "
      "ICMS_DIFERIDO, CST_CONSUMIDOR_FINAL, ALIQUOTA_CONSUMIDOR_FINAL, "
      "ICMS_DIFERIDO_CONSUMIDOR_FINAL, CODIGO_NATUREZA_OPERACAO) VALUES (5641, 4001, :D, 5501, "
      "'000', 12, 0, 33.33, '040', 18, 66.67, 5101)",
      {Variant(std::stod(destino))});
  // 5641 has an ICMS group but no unit, and 5642 has a unit but points to group 5649, which has no
  // treatment. Each therefore trips one check of the lookup and not the other.
  Executa(
      {"INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_GRUPO_ICMS) VALUES (5641, "
       "'SEM UNIDADE', 4001)",
       "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_UNIDADE_MEDIDA, "
       "SEQUENCIAL_GRUPO_ICMS) VALUES (5642, 'SEM TRATAMENTO', 'CX', 5649)"});
  auto [d, item, itens] = AbreRelida(5502);
  auto produto = [&](double codigo) {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(codigo);
    item.edtProdutoExit();
  };
  struct Caso {
    const char* nome;
    int consumidorFinal;
    const char* cst;
    double icms, diferido;
  };
  for (const Caso& c :
       {Caso{"plain", 0, "000", 12, 33.33}, Caso{"final consumer", 1, "040", 18, 66.67}}) {
    SCOPED_TRACE(c.nome);
    // Changed before the dialog opens, so the new item is filled with the customer already in the
    // state the case asks for.
    conn_->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = :F WHERE CODIGO_CLIENTE = 4501",
                   {Variant(c.consumidorFinal)});
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_THROW(produto(5641), EAbort);
      EXPECT_EQ(UltimaMensagem(),
                "ATENÇÃO: O produto informado não possui unidade de medida cadastrado. Por favor "
                "verifique no cadastro de produtos!");
      EXPECT_THROW(produto(5642), EAbort);
      // The message names the three things the treatment was searched by: the product's group, the
      // destination region and the category, so the missing registration can be identified from
      // it.
      EXPECT_EQ(UltimaMensagem(),
                "Verifique o Grupo de ICMS: 5649. Não localizado Item para o "
                "Destino: " +
                    destino + " e Categoria: 5501");
      // After two refusals the same open item accepts a good code, so a refused product does not
      // block the record.
      produto(4501);
      EXPECT_EQ(itens.FieldByName("DESCRICAO").AsString(), "CONTRAFILE BOVINO");
      EXPECT_EQ(itens.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "CX");
      EXPECT_EQ(itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), c.cst);
      EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS").AsFloat(), c.icms);
      EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS_DIFERIDO").AsFloat(), c.diferido);
      // The form keeps the group's deferred share in a member of its own besides the field, and
      // the two have to agree after the lookup.
      EXPECT_DOUBLE_EQ(item.vicmsDiferidoGrupoICMS, c.diferido);
      EXPECT_EQ(itens.FieldByName("CODIGO_NATUREZA_OPERACAO").AsInteger(), 5101)
          << "the CFOP of the treatments for the invoice's own region";
      EXPECT_EQ(itens.FieldByName("TIPO").AsString(), "P");
      Fecha(item, w);
    });
    item.NovoRegistro(itens);
    EXPECT_TRUE(runner.Done());
  }
  // An item being modified takes the new product's description but keeps its taxes and CFOP.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, CODIGO_SITUACAO_TRIBUTARIA, ICMS, ICMS_DIFERIDO, "
      "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (564101, 5502, 'P', 'AVULSO', '000', 4, 7, "
      "1, 10, 10)");
  // Item 564101 was inserted behind the form's back, so the details are opened again before it can
  // be located.
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(564101.0)}));
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    produto(4501);
    EXPECT_EQ(itens.FieldByName("DESCRICAO").AsString(), "CONTRAFILE BOVINO");
    // The customer is still a final consumer at this point, so a new item would have received 18
    // and 66.67. The item being changed keeps its 4 and 7, and its empty CFOP does not become
    // 5101.
    EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS").AsFloat(), 4);
    EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS_DIFERIDO").AsFloat(), 7);
    EXPECT_TRUE(itens.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull());
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

// One open item goes through the benefit of the CST, the CFOP and the DIFAL, in this order. The
// DIFAL page opens with the interstate CFOP, and each DIFAL case starts from the values left by
// the one before it, so steps cannot be moved freely.
TEST_F(NotaAvulsaForm, IcmsDoItemDesoneracaoCfopEDifal) {
  // SC is registered as region 4, the destination of treatment 5591. Its benefit row supplies the
  // reduction of 20 and the adjustment code, the company has a benefit for CST '020' alone, and
  // the treatment's form 'N' is what later stops the DIFAL of a final consumer.
  Executa(
      {"INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SC', 'SANTA "
       "CATARINA', 4)",
       "UPDATE KAPRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1 WHERE CODIGO_EMPRESA = 1",
       "INSERT INTO KAPRO_FIS.EMPRESA_BENEFICIO_ICMS (CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA, "
       "CODIGO_BENEFICIO) VALUES (1, '020', 'B20')",
       "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
       "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
       "FORMA_DIFAL_CONSUMIDOR_FINAL) VALUES (5591, 4001, 4, 5501, '020', 12, 'N')",
       "INSERT INTO KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, "
       "SEQUENCIAL_ITEM_GRUPO_ICMS, TIPO_BENEFICIO, POSSUI_RESOLUCAO_SEFAZ_33, "
       "ALIQUOTA_BENEFICIO_FISCAL, REDUCAO_BENEFICIO_FISCAL, CODIGO_AJUSTE) VALUES (5591, 5591, "
       "'ID', 1, 12, 20, 'SC850033')",
       "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET POSSUI_RESOLUCAO_ICMS_SEFAZ = 1 WHERE "
       "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501",
       "UPDATE KAPRO_FIN.CLIENTE SET NAO_CONTRIBUINTE_ICMS = 1 WHERE CODIGO_CLIENTE = 3001",
       "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, RG_INSCRICAO) VALUES "
       "(5591, 'CASA DE CARNES BOI GORDO', 'J', '254000111')",
       "UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5591 WHERE CODIGO_CLIENTE = 3001"});
  auto [d, item, itens] = Abre(5501);
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  // Asks the page control anew on each call, as the page appears when the CFOP changes while the
  // dialog is open.
  auto difalVisivel = [&] {
    return item.PageControl1->isTabVisible(item.PageControl1->indexOf(item.TabDIFAL));
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_FALSE(item.pnlDesoneracao->isHidden()) << "the company requires the benefit";
    EXPECT_FALSE(difalVisivel()) << "CFOP 5101 is within the state";
    // 100 kg at 10.00 with a relief of 12%: CST 020 takes the benefit's reduction of 20% and
    // the resolution's relief 1000 x (1 - 0.12 x 0.8) / 0.88 - 1000.
    itens.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(12);
    // The relief rate is set first, because it is the exit from the CST that calculates. Setting
    // the field alone would leave the reduction and the relief as they were.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("020");
    item.DBEdit25Exit();
    EXPECT_EQ(n("REDUCAO_BASE_ICMS"), 20);
    // 0.12 x 0.8 = 0.096, so 1000 x 0.904 / 0.88 = 1027.2727, and less the 1000 the relief is
    // 27.2727. The tolerance allows for the rest of the decimals.
    EXPECT_NEAR(n("VALOR_DESONERACAO"), 27.2727, 1e-4);
    EXPECT_EQ(n("MOTIVO_DESONERACAO_ICMS"), 9);
    // The adjustment code comes from benefit row 5591 and reaches the item together with the
    // reduction, so the two cannot come from different benefits.
    EXPECT_EQ(itens.FieldByName("COD_AJUSTE_ICMS_DESONERADO").AsString(), "SC850033");
    EXPECT_EQ(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(),
              "Com redução de base de cálculo");
    // Leaving the same CST again computes nothing: a relief typed meanwhile stays.
    itens.FieldByName("VALOR_DESONERACAO").SetAsFloat(30);
    item.DBEdit25Exit();
    EXPECT_EQ(n("VALOR_DESONERACAO"), 30);
    // CST 000 has no reduction and no benefit of the company: both go.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_EQ(n("REDUCAO_BASE_ICMS"), 0);
    EXPECT_EQ(n("VALOR_DESONERACAO"), 0);
    EXPECT_TRUE(itens.FieldByName("MOTIVO_DESONERACAO_ICMS").IsNull());
    // A monophasic situation captions an ad rem value and the monophasic base.
    EXPECT_EQ(item.Label11->text().toStdString(), "Alíquota");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("015");
    item.DBEdit25Exit();
    // The captions follow the CST: '015' changes what the fields are called, and going back to
    // '000' has to restore the usual captions, or the next item would show the wrong names.
    EXPECT_EQ(item.Label11->text().toStdString(), "Valor ad rem");
    EXPECT_EQ(item.Label90->text().toStdString(), "Base ICMS Monofásico");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_EQ(item.Label84->text().toStdString(), "Valor Imposto");

    // The customer is in SC, the company in SP: a CFOP within the state is refused.
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5101);
    // 5101 was accepted on the stored item when it was opened; the check runs on leaving the
    // field. The window stays open after the refusal, so the search below can supply another code.
    EXPECT_THROW(item.DBEdit15Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!");
    // The search offers the CFOPs of another state only, and its choice is checked.
    std::set<std::string> oferecidos;
    ui::ModalRunner pesquisa;
    pesquisa.Then([&](QWidget* p) {
      auto* dlg = dynamic_cast<SearchDialogBase*>(p);
      ASSERT_NE(dlg, nullptr);
      // All rows offered are read before one is chosen, as the dialog and its query are gone after
      // OK. The second column holds the code, and Locate takes that column's name from the query
      // itself.
      for (dlg->Query.First(); !dlg->Query.Eof(); dlg->Query.Next())
        oferecidos.insert(dlg->Query.Fields(1).AsString());
      ASSERT_TRUE(dlg->Query.Locate(dlg->Query.Fields(1).FieldName(), {Variant("6101")}));
      dlg->B_OK->Click();
    });
    item.b_NaturezaOperacao->Click();
    EXPECT_TRUE(pesquisa.Done());
    EXPECT_EQ(oferecidos, (std::set<std::string>{"6101"}));
    // The choice writes both the code and its description. With an interstate CFOP in place the
    // DIFAL page, hidden under 5101, becomes visible.
    EXPECT_EQ(n("CODIGO_NATUREZA_OPERACAO"), 6101);
    EXPECT_EQ(itens.FieldByName("DESCRICAO_NATUREZA_OPERACAO").AsString(),
              "VENDA DE PRODUÇÃO DO ESTABELECIMENTO");
    EXPECT_TRUE(difalVisivel());

    // A non-taxpayer: single base over the ICMS base, the whole DIFAL to the destination.
    itens.FieldByName("ICMS").SetAsFloat(12);
    // Base 1000 at the destination's 18 % gives 180.00, less the 120.00 of own ICMS leaves 60.00.
    // The poverty fund is a separate 2 % of the same base, 20.00. With a share of 100 % to the
    // destination, the remitter's part is 0.
    itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(1000);
    itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(120);
    itens.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetAsFloat(18);
    itens.FieldByName("PERCENTUAL_COMBATE_POBREZA").SetAsFloat(2);
    const size_t antes = dialogs_.Messages().size();
    item.btnCalculoDifal1Click();
    // The question appears only when there are values to overwrite, so the first calculation must
    // add no message.
    EXPECT_EQ(dialogs_.Messages().size(), antes) << "nothing to ask while the values are empty";
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 60, 1e-9);
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_REM"), 0, 1e-9);
    EXPECT_NEAR(n("VALOR_COMBATE_POBREZA"), 20, 1e-9);
    EXPECT_EQ(n("PERCENTUAL_ICMS_INTER_PART"), 100);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "U");
    // Computed values are recomputed only after the question.
    itens.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetAsFloat(17);
    // The rate is already 17 by now. After "Não" the result stays at the 60.00 calculated with 18,
    // so the refusal leaves rate and values apart until the next calculation.
    dialogs_.Answer(ui::ModalResult::No);
    item.btnCalculoDifal1Click();
    EXPECT_EQ(UltimaMensagem(),
              "Deseja recalcular o DIFAL? Os valores da aba DIFAL serão atualizados.");
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 60, 1e-9);
    // Without state registration the recipient is not a taxpayer either, unmarked, as its NF-e
    // declares it (indIEDest 9): single base at the new 17 %, 170.00 - 120.00 = 50.00.
    Executa({"UPDATE KAPRO_FIN.CLIENTE SET NAO_CONTRIBUINTE_ICMS = 0 WHERE CODIGO_CLIENTE = 3001",
             "UPDATE KAPRO_VEN.ENTIDADE SET RG_INSCRICAO = NULL WHERE ID_ENTIDADE = 5591"});
    // The customer's data were changed by SQL with the dialog open, so the calculation has to read
    // them at the moment it runs. 17 % of 1000 is 170.00, less 120.00 leaves 50.00; the fund does
    // not depend on that rate and stays at 20.00.
    dialogs_.Answer(ui::ModalResult::Yes);
    item.btnCalculoDifal1Click();
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 50, 1e-9);
    EXPECT_NEAR(n("VALOR_COMBATE_POBREZA"), 20, 1e-9);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "U");
    // The state registration is put back so that the next case rests on the final consumer and the
    // group's form 'N' alone. Without it the recipient would still count as a non-taxpayer and get
    // the single base.
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.ENTIDADE SET RG_INSCRICAO = '254000111' WHERE ID_ENTIDADE = "
        "5591");
    // A taxpayer final consumer whose ICMS group computes no DIFAL: told, and nothing computed.
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET NAO_CONTRIBUINTE_ICMS = 0, CONSUMIDOR_FINAL = 1 WHERE "
        "CODIGO_CLIENTE = 3001");
    // The 50.00 and 20.00 from the previous case are still there, so the question comes first and
    // needs its "Yes". The notice follows it and is therefore the last message.
    dialogs_.Answer(ui::ModalResult::Yes);
    item.btnCalculoDifal1Click();
    EXPECT_EQ(UltimaMensagem(), kDifalNaoConfigurado);
    // The old values are cleared as well, not just left uncalculated, and the form 'N' is recorded
    // on the item.
    EXPECT_EQ(n("VALOR_ICMS_INTER_UF_DESTINO") + n("VALOR_ICMS_INTER_UF_REM") +
                  n("VALOR_COMBATE_POBREZA"),
              0);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "N");
    // A customer with a valid SUFRAMA registration takes the plain relief: rate x total.
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = "
        "TO_DATE('31/12/2027', 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 3001");
    // 7 % of the item's total, 70.00 on 1,000.00, with no reduction and no division as in the
    // resolution's formula above.
    itens.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(7);
    item.DBEditaliqdesonExit();
    EXPECT_NEAR(n("VALOR_DESONERACAO"), RedondaValores(0.07 * n("VALOR_TOTAL"), 2), 1e-9);
    // Guards the comparison before it: with a total of zero both sides would be 0 and it would
    // pass without a relief having been calculated.
    EXPECT_GT(n("VALOR_DESONERACAO"), 0);
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // The stored row has the CFOP picked in the search, the form left by the last DIFAL calculation
  // and the CST set back to '000'.
  EXPECT_EQ(Valor("SELECT CODIGO_NATUREZA_OPERACAO || '|' || FORMA_CALCULO_DIFAL || '|' || "
                  "CODIGO_SITUACAO_TRIBUTARIA FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsString(),
            "6101|N|000");
}

// An invoice to a supplier takes the supplier's entity, its NF-e's recipient, never a final
// consumer: without state registration it is not a taxpayer, so the single base, 18 % of
// 1,000.00 less the 120.00 at 12 % = 60.00 to the destination.
TEST_F(NotaAvulsaForm, DifalDeUmaNotaAoFornecedorPelaSuaEntidade) {
  // The entity has no state registration, and the invoice loses its customer in the same step as
  // it gains the supplier. The taxpayer question can therefore be answered only from the
  // supplier's entity.
  Executa(
      {"INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES (5592, "
       "'FRIGORIFICO SEM IE', 'J')",
       "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
       "(5592, 'FRIGORIFICO SEM IE', 5592)",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = NULL, CODIGO_FORNECEDOR = 5592 WHERE "
       "SEQUENCIAL_NOTA_SAIDA = 5501"});
  auto [d, item, itens] = AbreRelida(5501);
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    itens.FieldByName("ICMS").SetAsFloat(12);
    itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(1000);
    itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(120);
    itens.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetAsFloat(18);
    // Called directly with the ICMS values already typed. No answer is queued, since a first
    // calculation has nothing to overwrite and asks nothing.
    item.btnCalculoDifal1Click();
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 60, 1e-9);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "U");
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
}

// The situation code decides which tax fields are open and which amounts may stay: a taxed code
// opens the rates, an exempt one clears rates and values, and another operation clears the bases
// too. The cases run on one open item, each starting from the amounts left by the previous one.
TEST_F(NotaAvulsaForm, SituacoesIpiEPisCofinsDoItem) {
  auto [d, item, itens] = Abre(5501);
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto s = [&](const char* c) { return itens.FieldByName(c).AsString(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // One code for both taxes; the rates stay open for a taxed situation.
    itens.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("50");
    item.DBEdit18Exit();
    EXPECT_EQ(s("DESCRICAO_SITUACAO_IPI"), "Saída tributada");
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("01");
    // PIS and COFINS share the code typed for PIS: leaving the field checks it, fills the
    // description and copies it to COFINS.
    item.DBEdit43Exit();
    EXPECT_EQ(s("SITUACAO_TRIBUTARIA_COFINS"), "01");
    EXPECT_EQ(s("DESCRICAO_SITUACAO_PIS"), "Operação tributável com alíquota básica");
    EXPECT_TRUE(item.DBEdit44->isEnabled());
    EXPECT_TRUE(item.DBEdit1->isEnabled());
    itens.FieldByName("IPI").SetAsFloat(3);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(7.6);
    item.Recalcula();
    EXPECT_GT(n("VALOR_PIS_NFE"), 0);
    // A released base is typed and kept by the recalculation.
    EXPECT_TRUE(item.chkLiberadaBasePIS->isEnabled());
    EXPECT_FALSE(item.DBEdt_BaseCalculoPIS->isEnabled());
    // The manual flag and LiberaBases go together: the flag tells the recalculation to leave the
    // base alone, and LiberaBases opens the edit accordingly. Until then the edit is closed.
    itens.FieldByName("BASE_PIS_MANUAL").SetAsFloat(1);
    item.LiberaBases();
    EXPECT_TRUE(item.DBEdt_BaseCalculoPIS->isEnabled());
    itens.FieldByName("BASE_CALCULO_PIS").SetAsFloat(800);
    item.Recalcula();
    // The typed base survives, and the value is calculated from it: 800 x 1.65 % = 13.20.
    EXPECT_EQ(n("BASE_CALCULO_PIS"), 800);
    EXPECT_NEAR(n("VALOR_PIS_NFE"), 13.2, 1e-9);
    // With the flag off, the recalculation owns the base again and replaces the typed 800.
    itens.FieldByName("BASE_PIS_MANUAL").SetAsFloat(0);
    item.Recalcula();
    EXPECT_NE(n("BASE_CALCULO_PIS"), 800);
    // An unknown code is refused and kept.
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("98");
    // The check comes before the copy to COFINS, so after a refused '98' COFINS still has the '01'
    // accepted earlier.
    EXPECT_THROW(item.DBEdit43Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Situação Tributária não cadastrada!");
    EXPECT_EQ(s("SITUACAO_TRIBUTARIA_COFINS"), "01");
    // Exempt: rates and values go, the bases stay.
    const double base = n("BASE_CALCULO_PIS");
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("07");
    item.DBEdit43Exit();
    // The four amounts are added up to compare them in one step. They were non-zero under '01', so
    // a sum of 0 shows that the change of code cleared them.
    EXPECT_EQ(n("ALIQUOTA_PERCENTUAL_PIS") + n("VALOR_PIS_NFE") + n("ALIQUOTA_PERCENTUAL_COFINS") +
                  n("VALOR_COFINS_NFE"),
              0);
    EXPECT_EQ(n("BASE_CALCULO_PIS"), base);
    EXPECT_FALSE(item.DBEdit44->isEnabled());
    // Another operation: the bases too.
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("49");
    item.DBEdit43Exit();
    EXPECT_EQ(n("BASE_CALCULO_PIS") + n("BASE_CALCULO_COFINS"), 0);
    // An IPI situation not taxed clears rate and value and closes them.
    itens.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("53");
    item.DBEdit18Exit();
    EXPECT_EQ(n("IPI") + n("IPI_VALOR"), 0);
    EXPECT_FALSE(item.DBEdit1->isEnabled());
    // The ICMS ST is typed under a situation with substitution (the demo's 010) and goes with
    // it.
    EXPECT_FALSE(item.edtAliquotaP->isEnabled());
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("010");
    item.DBEdit25Exit();
    EXPECT_TRUE(item.edtAliquotaP->isEnabled());
    itens.FieldByName("BASE_CALCULO_ICMS_ST").SetAsFloat(1300);
    itens.FieldByName("ALIQUOTA_ICMS_ST").SetAsFloat(18);
    itens.FieldByName("VALOR_ICMS_ST").SetAsFloat(113.8);
    // Leaving the field with the same '010' does not touch the ST amounts typed meanwhile; the
    // change to '000' below is what clears them and closes the edits.
    item.DBEdit25Exit();
    EXPECT_EQ(n("VALOR_ICMS_ST"), 113.8);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_EQ(n("BASE_CALCULO_ICMS_ST") + n("ALIQUOTA_ICMS_ST") + n("VALOR_ICMS_ST"), 0);
    EXPECT_FALSE(item.edtAliquotaP->isEnabled());
    // The withheld INSS and IRRF rates show on the goods page's "Outros Impostos".
    QWidget* outros = item.PageControl1->findChild<QWidget*>("tsOutros");
    // isVisibleTo asks whether the edit would show once its page is in front, since a page behind
    // the current tab makes isVisible false. Only the first two characters are compared, so the
    // number of decimals shown does not matter.
    for (auto [edit, campo] : {std::pair{item.DBEdit5, "INSS"}, std::pair{item.DBEdit4, "IRRF"}}) {
      EXPECT_TRUE(edit->isVisibleTo(outros)) << campo;
      itens.FieldByName(campo).SetAsFloat(11);
      EXPECT_EQ(edit->Text().substr(0, 2), "11") << campo;
    }
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // The stored COFINS code is the last one accepted for PIS, and the description belongs to the
  // IPI code 53 that is stored with it.
  EXPECT_EQ(Valor("SELECT SITUACAO_TRIBUTARIA_IPI || '|' || DESCRICAO_SITUACAO_IPI || '|' || "
                  "SITUACAO_TRIBUTARIA_COFINS FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
                  "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsString(),
            "53|Saída não tributada|49");
  // Saving does not bring the IPI back: the value cleared by the untaxed situation is still 0 in
  // the table.
  EXPECT_EQ(Valor("SELECT IPI_VALOR FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsFloat(),
            0);
}

// Category 5503 turns the item into a service: its kind is fixed, its ISS page replaces the goods
// tax pages, and the ISS is recalculated from the rate without touching the item's total.
TEST_F(NotaAvulsaForm, IssDeUmaNotaDeServicoEletronica) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 5503 WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  auto [d, item, itens] = AbreRelida(5502);
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    struct Caso {
      double iss, valor;
    };
    // The goods item of a service e-invoice opens as a service, its kind locked.
    EXPECT_EQ(itens.FieldByName("TIPO").AsString(), "S");
    EXPECT_FALSE(item.RadiveDBRadioGroup1->isEnabled());
    EXPECT_EQ(item.lblProduto->text().toStdString(), "Serviço");
    for (const Caso& c : {Caso{5, 22.5}, Caso{0, 0}}) {
      itens.FieldByName("ISS").SetAsFloat(c.iss);
      // 450 x 5 % = 22.50. The rate 0 comes second, so it has to overwrite that amount with 0 and
      // not just leave an empty field empty. The base stays at 450 both times.
      item.edtIss->OnExit();
      EXPECT_EQ(n("BASE_CALCULO_ISS"), 450) << c.iss;
      EXPECT_NEAR(n("VALOR_ISS"), c.valor, 1e-9) << c.iss;
      EXPECT_EQ(n("VALOR_TOTAL"), 450) << "the rate recomputes the ISS alone";
    }
    // Its own "Impostos" page in place of the goods tax pages, the rate typed there.
    auto visivel = [&](const char* pagina) {
      return item.PageControl1->isTabVisible(
          item.PageControl1->indexOf(item.PageControl1->findChild<QWidget*>(pagina)));
    };
    EXPECT_TRUE(visivel("TabSheetNFSE"));
    // These pages belong to goods and are hidden together; the one left for the tax is the ISS
    // page checked above.
    for (const char* pagina : {"tsICMS", "tbICMSST", "TabDIFAL", "tsOutros", "TabSheetComplemento"})
      EXPECT_FALSE(visivel(pagina)) << pagina;
    // Base and value are results and stay closed; the rate is what gets typed. At 2 % of 450 the
    // value becomes 9.00.
    EXPECT_FALSE(item.DBEdiBaseISS->isEnabled());
    EXPECT_FALSE(item.DBEdiVALORiss->isEnabled());
    itens.FieldByName("ISS").SetAsFloat(2);
    item.DBEditBaseISS->OnExit();
    EXPECT_NEAR(n("VALOR_ISS"), 9, 1e-9);
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // Another invoice's item opens with its kind free again.
  auto [d2, item2, itens2] = AbreRelida(5501);
  ASSERT_TRUE(itens2.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  ui::ModalRunner outra;
  outra.Then([&](QWidget* w) {
    // The lock set for the service invoice must not carry over to an item of 5501.
    EXPECT_TRUE(item2.RadiveDBRadioGroup1->isEnabled());
    Fecha(item2, w);
  });
  item2.AlteraRegistro(itens2);
  EXPECT_TRUE(outra.Done());
}

// Validates the code first, then follows one new item as it changes from product to service. A
// product fills the item through the sale key, the class and the treatment, a service through its
// material, and changing the kind empties what the other one filled.
TEST_F(NotaAvulsaForm, ProdutoOuServicoDoItem) {
  // A product whose group has no treatment for the invoice's destination and category is refused,
  // so product 5542 needs one before its code can be accepted.
  TratamentoDaNota5502(*conn_);
  // Material 5651 is barred from invoicing and 5652 has no unit, one for each refusal. The price
  // 31.5 sits in table 391, which the configuration names as the guideline table.
  Executa(
      {"INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, "
       "HABILITA_FATURAMENTO) VALUES (5651, 'FRETE BLOQUEADO', 'S', 0)",
       "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (5652, "
       "'SERVIÇO SEM UNIDADE', 'S')",
       "UPDATE KAPRO_MAT.MATERIAL SET ID_CLASSIFICACAO_FISCAL = 4501 WHERE CODIGO_MATERIAL = 5541",
       "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 391",
       "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
       "PRECO_TABELA) VALUES (391, 5542, 31.5)"});
  auto [d, item, itens] = AbreRelida(5502);
  auto texto = [&](const char* c) { return itens.FieldByName(c).AsString(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    struct Caso {
      const char *tipo, *campo;
      double codigo;
      const char* mensagem;  // empty: refused without a message
    };
    for (const Caso& c :
         {Caso{"P", "CODIGO_PRODUTO", 0, ""},
          Caso{"P", "CODIGO_PRODUTO", 5659,
               "Código de produto inexistente. Por favor informe um produto válido!"},
          Caso{"S", "CODIGO_MATERIAL", 95001,
               "Código de serviço inexistente. Por favor informe um serviço válido!"},
          Caso{"S", "CODIGO_MATERIAL", 5651,
               "Este produto / material não está habilitado para faturamento. Por favor verificar "
               "no cadastro correspondente!"}}) {
      SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.codigo));
      // The case without a message cannot be told from the last message, which would be an older
      // one. The counter shows whether this call added one.
      const size_t antes = dialogs_.Messages().size();
      itens.FieldByName("TIPO").SetAsString(c.tipo);
      // Both codes are emptied in every pass, so the result depends on the case's own code. Code 0
      // leaves both null, the one refusal that shows no message.
      itens.FieldByName("CODIGO_PRODUTO").SetValue(Variant());
      itens.FieldByName("CODIGO_MATERIAL").SetValue(Variant());
      if (c.codigo != 0) itens.FieldByName(c.campo).SetAsFloat(c.codigo);
      // Reports the refusal by returning false and does not throw, unlike the exit handler used
      // further down.
      EXPECT_FALSE(item.ValidaProdutoServico());
      EXPECT_EQ(dialogs_.Messages().size(), antes + (*c.mensagem ? 1 : 0));
      if (*c.mensagem) {
        EXPECT_EQ(UltimaMensagem(), c.mensagem);
      }
    }
    // A product: its sale key, unit name, NCM, class, material and warehouse, the IPI of its
    // class and the guideline price.
    itens.FieldByName("TIPO").SetAsString("P");
    itens.FieldByName("CODIGO_MATERIAL").SetValue(Variant());
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    // Everything below comes from the one product code. The IPI rate and situation come with the
    // fiscal class and the guideline price from table 391.
    item.edtProdutoExit();
    EXPECT_EQ(texto("SEQUENCIAL_PRODUTO"), "5542");
    EXPECT_EQ(texto("DESCRICAO"), "PICANHA BOVINA RESFRIADA");
    EXPECT_EQ(texto("CODIGO_UNIDADE_MEDIDA"), "KG");
    EXPECT_EQ(texto("UNIDADE_MEDIDA"), "QUILOGRAMA");
    EXPECT_EQ(texto("CODIGO_NCM"), "02013000");
    EXPECT_EQ(texto("ID_CLASSIFICACAO_FISCAL"), "5542");
    EXPECT_EQ(texto("CODIGO_MATERIAL"), "5542");
    EXPECT_EQ(texto("CODIGO_ALMOXARIFADO"), "952");
    EXPECT_EQ(texto("DESCRICAO_ALMOXARIFADO"), "CAMARA FRIA 2");
    EXPECT_DOUBLE_EQ(itens.FieldByName("IPI").AsFloat(), 5);
    EXPECT_EQ(texto("SITUACAO_TRIBUTARIA_IPI"), "50");
    EXPECT_EQ(texto("DESCRICAO_SITUACAO_IPI"), "Saída tributada");
    EXPECT_DOUBLE_EQ(itens.FieldByName("VALOR_UNITARIO_PAUTA").AsFloat(), 31.5);
    // "Serviço": the code follows the material, the item starts over.
    itens.FieldByName("QUANTIDADE").SetAsFloat(3);
    // Index 1 is the service choice. Setting it from code is followed by the click handler, which
    // changes the kind and empties the item.
    item.RadiveDBRadioGroup1->SetItemIndex(1);
    item.RadiveDBRadioGroup1Click();
    EXPECT_EQ(texto("TIPO"), "S");
    EXPECT_EQ(item.lblProduto->text().toStdString(), "Serviço");
    for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA",
                          "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_NATUREZA_OPERACAO"})
      EXPECT_TRUE(itens.FieldByName(c).IsNull()) << c;
    // The quantity goes from 3 back to 0, so an amount typed for the product is not carried over
    // to the service.
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE").AsFloat(), 0);
    // Material 5652 exists and may be invoiced, so the lookup gets past the earlier checks and
    // stops at the missing unit.
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(5652);
    EXPECT_THROW(item.edtProdutoExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "ATENÇÃO: O serviço informado não possui unidade de medida cadastrado. Por favor "
              "verifique no cadastro de serviços!");
    // A service's class gives its NCM only once the material has a warehouse.
    itens.FieldByName("CODIGO_MATERIAL").SetAsFloat(5541);
    item.edtProdutoExit();
    EXPECT_EQ(texto("DESCRICAO"), "SERVIÇO DE DESOSSA E EMBALAGEM");
    EXPECT_EQ(texto("CODIGO_UNIDADE_MEDIDA"), "UN");
    // A service has no sale product, so that key stays empty. Class 4501 is already set on the
    // material, yet the NCM is still empty while the material has no warehouse.
    EXPECT_TRUE(itens.FieldByName("SEQUENCIAL_PRODUTO").IsNull());
    EXPECT_TRUE(itens.FieldByName("CODIGO_NCM").IsNull());
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 952 WHERE CODIGO_MATERIAL = 5541");
    // The code has not changed, but leaving the field reads the material again, so the warehouse
    // added by SQL is noticed and the class now supplies the NCM.
    item.edtProdutoExit();
    EXPECT_EQ(texto("CODIGO_NCM"), "16010000");
    EXPECT_EQ(texto("ID_CLASSIFICACAO_FISCAL"), "4501");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
}

// The warehouse is checked twice: when its field is left, which only informs and empties the
// field, and before the record is posted, which refuses it. The second check covers a code that
// reached the item without passing through the field.
TEST_F(NotaAvulsaForm, AlmoxarifadoDoItem) {
  TratamentoDaNota5502(*conn_);
  auto [d, item, itens] = AbreRelida(5502);
  auto almoxarifado = [&](double codigo) {
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(codigo);
    item.edtAlmoxarifadoExit();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    // The check needs the product's material, so a warehouse typed before the product is refused
    // even though 952 turns out to be a valid one for 5542.
    EXPECT_THROW(item.edtAlmoxarifadoExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "É Necessário Informar o Produtos!");
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    // The warehouse 951 of the company does not stock the material 5542.
    almoxarifado(951);
    // Here the handler shows a message and returns without throwing. The code and its description
    // are both emptied, so the rejected warehouse cannot be saved by mistake.
    EXPECT_EQ(UltimaMensagem(),
              "Almoxarifado não localizado ou inativo!\rVerifique se o código foi digitado "
              "corretamente.");
    EXPECT_TRUE(itens.FieldByName("CODIGO_ALMOXARIFADO").IsNull());
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_ALMOXARIFADO").IsNull());
    almoxarifado(952);
    EXPECT_EQ(itens.FieldByName("DESCRICAO_ALMOXARIFADO").AsString(), "CAMARA FRIA 2");
    // 0 counts as no warehouse: it clears the description left by 952.
    almoxarifado(0);
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_ALMOXARIFADO").IsNull());
    // The item's before-post refuses a warehouse without the material's stock.
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    // Fills in the tax situations, so that the post is not refused for one of them and gets to the
    // warehouse rule.
    SituacoesDemo(itens);
    EXPECT_THROW(itens.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Almoxarifado não cadastrado para este material, verifique o cadastro de Materiais "
              "na Aba Estoque.");
    // The refused post leaves the record open for editing, so the same item is corrected and
    // completed here and then saved.
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(40);
    item.Grava();
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // The material was never typed; it came with product 5542 and is stored beside the warehouse
  // accepted for it.
  EXPECT_EQ(Valor("SELECT CODIGO_ALMOXARIFADO || ' ' || CODIGO_MATERIAL FROM "
                  "KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = 5502 AND "
                  "CODIGO_PRODUTO = 5542")
                .AsString(),
            "952 5542");
}

// A goods item is stored only with a deferred ICMS share between 0 and 100 and with its ICMS,
// IPI and PIS/COFINS situations; stored, it carries the situations' names, COFINS follows PIS
// and a negative DIFAL value becomes 0.
TEST_F(NotaAvulsaForm, SituacoesExigidasAoGravarOItem) {
  TratamentoDaNota5502(*conn_);
  auto [d, item, itens] = AbreRelida(5502);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // The item is completed first, so that in the cases below one spoiled field is the only reason
    // for the refusal.
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(40);
    SituacoesDemo(itens);
    struct Caso {
      const char* campo;
      Variant valor;
      const char* mensagem;
    };
    // 100.5 and -0.5 lie just outside the two limits. The others leave one situation empty at a
    // time, and PIS and COFINS share a message because they share the code.
    const Caso casos[] = {
        {"ICMS_DIFERIDO", Variant(100.5),
         "Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
        {"ICMS_DIFERIDO", Variant(-0.5),
         "Atenção! Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
         "verifique!"},
        {"CODIGO_SITUACAO_TRIBUTARIA", Variant::Null(),
         "Situação tributária do ICMS não informada ou inválida!"},
        {"SITUACAO_TRIBUTARIA_IPI", Variant::Null(),
         "Situação tributária do IPI não informada ou inválida!"},
        {"SITUACAO_TRIBUTARIA_PIS", Variant::Null(),
         "É necessário informar a situação tributária de PIS/COFINS!"},
    };
    // Every case must add exactly one message: the caption check after the loop counts five back
    // from the end to reach the box of the first case.
    for (const Caso& c : casos) {
      // The good value is kept and put back after the refusal, or the next case would be stopped
      // by the field spoiled before it.
      const Variant antes = itens.FieldByName(c.campo).Value();
      itens.FieldByName(c.campo).SetValue(c.valor);
      EXPECT_THROW(itens.Post(), EAbort) << c.campo;
      EXPECT_EQ(UltimaMensagem(), c.mensagem) << c.campo;
      itens.FieldByName(c.campo).SetValue(antes);
    }
    // The deferred share's refusals are boxes captioned "Atenção".
    EXPECT_EQ(dialogs_.Messages().at(dialogs_.Messages().size() - std::size(casos)).caption,
              "Atenção");
    // '50' differs on purpose from the '01' of PIS and -3 from a valid DIFAL value. The save has
    // to replace both, which the two queries after the dialog read back as '01' and 0.
    itens.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString("50");
    itens.FieldByName("VALOR_ICMS_INTER_UF_REM").SetAsFloat(-3);
    item.Grava();
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  const char* const gravado =
      " FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = 5502 AND CODIGO_PRODUTO = "
      "5542";
  EXPECT_EQ(Valor(std::string("SELECT DESCRICAO_SITUACAO_TRIBUTARIA || '|' || "
                              "DESCRICAO_SITUACAO_IPI || '|' || SITUACAO_TRIBUTARIA_COFINS") +
                  gravado)
                .AsString(),
            "Tributada integralmente|Saída tributada|01");
  EXPECT_EQ(Valor(std::string("SELECT VALOR_ICMS_INTER_UF_REM") + gravado).AsFloat(), 0);
}

// On a new item the group's treatment also supplies the DIFAL rates, the substitution data, the
// relief and the presumed credit. The second dialog changes the same rows and shows which of these
// depend on a condition.
TEST_F(NotaAvulsaForm, DifalStECreditoPresumidoDoGrupoNoItemNovo) {
  TratamentoDaNota5502(*conn_);
  // Two sources give a poverty-fund rate, 2 in the treatment and 1 in the state's table for the
  // class, and the type decides between them: 'G' takes the first, 'A' the second. The presumed
  // credit has two rows as well, told apart by company and state, 9 for company 2 in MT and 3 for
  // company 1 in SP.
  Executa(
      {"UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET ALIQUOTA_INTERNA_DEST_DIFAL = 17, "
       "ALIQ_INT_REDUCAO_DEST_DIFAL = 5, TIPO_FUNDO_POBREZA_DIFAL = 'G', "
       "ALIQUOTA_FUNDO_POBREZA_DIFAL = 2, REDUCAO_SUBSTITUICAO = 10, ICMS_INTERNO = 18, "
       "IVA_INCISO = 'A1' WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 5651",
       "INSERT INTO KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, "
       "SEQUENCIAL_ITEM_GRUPO_ICMS, TIPO_BENEFICIO, POSSUI_RESOLUCAO_SEFAZ_33, "
       "ALIQUOTA_DESONERACAO) VALUES (5651, 5651, 'ID', 1, 7)",
       // Another company's crédito-presumido is not this invoice's.
       "INSERT INTO KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, "
       "SEQUENCIAL_ITEM_GRUPO_ICMS, TIPO_BENEFICIO, CODIGO_EMPRESA, UF, "
       "ALIQUOTA_CREDITO_PRESUMIDO) VALUES (5652, 5651, 'CP', 2, 'MT', 9)",
       "INSERT INTO KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, "
       "SEQUENCIAL_ITEM_GRUPO_ICMS, TIPO_BENEFICIO, CODIGO_EMPRESA, UF, "
       "ALIQUOTA_CREDITO_PRESUMIDO, ALIQUOTA_CUSTO_ICMS, ALIQUOTA_RETENCAO, "
       "GERAR_TITULO_PAGAR_RETENCAO, CODIGO_AJUSTE, CODIGO_AJUSTE_APURACAO, ID_HISTORICO_ICMS, "
       "OBSERVACAO) VALUES (5653, 5651, 'CP', 1, 'SP', 3, 1.5, 2, 1, 'SP020001', 'SP120001', 17, "
       "'CRÉDITO PRESUMIDO')",
       "INSERT INTO KAPRO_VEN.ALIQUOTA_FUNDO_POBREZA (ID_ALIQUOTA_FUNDO_POBREZA, UF, "
       "ID_CLASSIFICACAO_FISCAL, PERCENTUAL_FUNDO_POBREZA) VALUES (5651, 'SP', 5542, 1)"});
  auto [d, item, itens] = AbreRelida(5502);
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto produto = [&] {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    produto();
    EXPECT_DOUBLE_EQ(numero("ALIQ_ICMS_INTERNA_UF_DESTINO"), 17);
    EXPECT_DOUBLE_EQ(numero("ALIQ_INT_REDUCAO_DEST_DIFAL"), 5);
    // The share is set to 100 along with the destination's internal rate. In the second dialog
    // that rate is 0 and the share stays empty.
    EXPECT_DOUBLE_EQ(numero("PERCENTUAL_ICMS_INTER_PART"), 100);
    EXPECT_DOUBLE_EQ(numero("PERCENTUAL_COMBATE_POBREZA"), 2) << "the group's own rate";
    EXPECT_DOUBLE_EQ(numero("REDUCAO_BASE_ICMS_ST"), 10);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_ICMS_ST"), 18);
    EXPECT_EQ(itens.FieldByName("IVA_INCISO").AsString(), "A1");
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_DESONERACAO"), 7);
    EXPECT_DOUBLE_EQ(numero("POSSUI_RESOLUCAO_ICMS_SEFAZ"), 1);
    // The form keeps the resolution flag in a member besides the item's field, and the lookup has
    // to set both.
    EXPECT_EQ(item.V_PossuiResolucaoSefaz_33, 1);
    // 3 comes from row 5653, for the invoice's company and state, and not the 9 of company 2. The
    // 1.5 below is that row's cost rate, stored in the item's field with the MT suffix.
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_CREDITO_PRESUMIDO"), 3);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_CREDITO_PRESUMIDO_MT"), 1.5);
    // Copied because the benefit also generates a payable title. With that flag off, as in the
    // second dialog, the item gets no retention rate.
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_RETENCAO"), 2);
    EXPECT_EQ(itens.FieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").AsString(), "SP020001");
    EXPECT_EQ(itens.FieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").AsString(), "SP120001");
    EXPECT_DOUBLE_EQ(numero("ID_HISTORICO_CRED_PRESUMIDO"), 17);
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // The state's poverty-fund rate for the product's class; a benefit without its history and a
  // retention without its payable title.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET TIPO_FUNDO_POBREZA_DIFAL = 'A', "
      "ALIQUOTA_INTERNA_DEST_DIFAL = 0 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 5651");
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL SET ID_HISTORICO_ICMS = NULL, "
      "GERAR_TITULO_PAGAR_RETENCAO = 0 WHERE ID_GRUPO_ICMS_BENEFICIO_FISCAL = 5653");
  ui::ModalRunner semHistorico;
  semHistorico.Then([&](QWidget* w) {
    // The missing history stops the lookup, but the poverty-fund rate was already written by then
    // and now shows the state's 1. The refusal does not undo the fields filled before it.
    EXPECT_THROW(produto(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "ATENÇÃO: Grupo de ICMS possui alíquota de Crédito Presumido informada para o "
              "estado de SP, porém não foi informado o Histórico da Apuração e EFDPor favor, "
              "corrija a parametrização ou contacte o Suporte!");
    EXPECT_DOUBLE_EQ(numero("PERCENTUAL_COMBATE_POBREZA"), 1);
    EXPECT_TRUE(itens.FieldByName("ALIQUOTA_RETENCAO").IsNull());
    EXPECT_TRUE(itens.FieldByName("PERCENTUAL_ICMS_INTER_PART").IsNull());
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(semHistorico.Done());
}

// Unit value and total are typed one at a time, the other being derived, and the category decides
// which one starts open. Discount percent and value work the same way, with campoDesconto
// remembering which of the two was typed last.
TEST_F(NotaAvulsaForm, DescontosEValoresDigitaveisDoItem) {
  auto [d, item, itens] = AbreRelida(5502);
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(item.edtUnitario->isEnabled());
    EXPECT_FALSE(item.edtTotal->isEnabled());
    // Without quantity nor weight, leaving the unit value opens the total.
    item.ValorEditado(false);
    EXPECT_TRUE(item.edtTotal->isEnabled());
    itens.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("UN");
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    itens.FieldByName("PESO").SetAsFloat(2);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(50);
    // Quantity and weight are both 2, so the total is 2 x 50 = 100 whichever of them the unit
    // value is multiplied by. Each percent of discount is then worth exactly 1.00.
    item.ValorEditado(false);
    ASSERT_DOUBLE_EQ(numero("VALOR_TOTAL"), 100);
    struct Caso {
      const char* nome;
      bool percentual;
      double digitado;
      double percentualDepois, valorDepois;
      const char* campoDepois;
    };
    // Emptied before the cases, so the first "PERC" can only have been written by DescontoEditado.
    item.campoDesconto = "";
    // The cases run on one item and each builds on the last. -5 is kept as typed but leaves the
    // value at the 10 of the case before, while 0 does clear it. A value of 20 on a total of 100
    // gives 20 %, and a value of 0 takes the percent back to 0.
    for (const Caso& c : {Caso{"percent", true, 10, 10, 10, "PERC"},
                          Caso{"negative percent changes nothing", true, -5, -5, 10, "PERC"},
                          Caso{"zero percent clears the value", true, 0, 0, 0, "PERC"},
                          Caso{"value", false, 20, 20, 20, "VALOR"},
                          Caso{"zero value clears the percent", false, 0, 0, 0, "VALOR"}}) {
      SCOPED_TRACE(c.nome);
      itens.FieldByName(c.percentual ? "DESCONTO_PERCENTUAL" : "DESCONTO_VALOR")
          .SetAsFloat(c.digitado);
      // The argument tells which of the two fields was typed, and the other one is calculated from
      // it.
      item.DescontoEditado(c.percentual);
      EXPECT_NEAR(numero("DESCONTO_PERCENTUAL"), c.percentualDepois, 1e-9);
      EXPECT_NEAR(numero("DESCONTO_VALOR"), c.valorDepois, 1e-9);
      EXPECT_EQ(item.campoDesconto, c.campoDepois);
    }
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // A category that enters the item total: the total is typed, the unit value derived.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET LANCAR_ITEM_VALOR_TOTAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 5501");
  ui::ModalRunner total;
  total.Then([&](QWidget* w) {
    // The flag is read again for the new item, so the category changed by SQL takes effect without
    // opening the invoice anew. The enabled fields are the reverse of the first dialog.
    EXPECT_EQ(item.v_lancar_item_valor_total, 1);
    EXPECT_FALSE(item.edtUnitario->isEnabled());
    EXPECT_TRUE(item.edtTotal->isEnabled());
    // The argument true stands for the total having been edited. Leaving it opens the unit value,
    // mirroring how leaving the unit value opened the total at the start.
    item.ValorEditado(true);
    EXPECT_TRUE(item.edtUnitario->isEnabled());
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(total.Done());
}

}  // namespace
}  // namespace kapro::avulsa::teste
