// The standalone invoice list and its detail form over the demo database: the situation
// filters, the deletion refusals, a new invoice numbered by its category with a product and a
// service whose taxes and totals follow, closing with divergences and without, reopening, and
// the cancellation dialog writing off the titles with bank instructions; the screens, the
// numbering, the freight modalities and the header by the parameters.
#include "core/format.h"
#include "tests/standalone/nota_avulsa_form_fixture.h"

namespace kapro::avulsa::teste {
namespace {

TEST_F(NotaAvulsaForm, SituationFiltersAndRowRights) {
  // Open, divergent and closed by default; the print demo's invoice 4501 is closed and the
  // reference demo's 5510, 5511, 5513 and 5517, the export demo's 5530 and the fuel demo's
  // 87100 are open.
  EXPECT_EQ(Notas(),
            (std::set<double>{4501, 5501, 5502, 5503, 5510, 5511, 5513, 5517, 5530, 87100}));
  lista_->CkbDivergentes->setChecked(false);
  lista_->CkbEmEmissao->setChecked(false);
  lista_->B_LocalizaClick();
  EXPECT_EQ(Notas(), (std::set<double>{5501, 5510, 5511, 5513, 5517, 5530, 87100}))
      << "a divergent invoice needs its own box";
  for (ui::CheckBox* c : {lista_->CkbDivergentes, lista_->CkbEmEmissao, lista_->CkbEmitidas,
                          lista_->CkbCanceladas, lista_->CkbDenegadas})
    c->setChecked(true);
  lista_->B_LocalizaClick();
  EXPECT_EQ(Notas().size(), 14u);
  // Cancelled and denied: neither change nor delete; issued: delete only when printed by hand.
  struct Caso {
    double nota;
    bool altera, exclui;
  };
  for (const Caso& c : {Caso{5505, false, false}, Caso{5506, false, false}, Caso{5504, true, true},
                        Caso{5507, true, false}, Caso{5501, true, true}}) {
    Vai(c.nota);
    EXPECT_EQ(lista_->B_Altera->isEnabled(), c.altera) << c.nota;
    EXPECT_EQ(lista_->B_Exclui->isEnabled(), c.exclui) << c.nota;
  }
  // An invoice whose currency has no index row is never listed.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_INDICE = 99 WHERE SEQUENCIAL_NOTA_SAIDA = 5501");
  lista_->B_LocalizaClick();
  EXPECT_EQ(Notas().count(5501), 0u);
}

// Demo invoice 5501 adds up as its NF-e must: products 1.000,00 + 600,00, IPI 30,00, other
// expenses 20,00 and freight 40,00 make 1.690,00, the value of its one title.
TEST_F(NotaAvulsaForm, DemoInvoiceAddsUp) {
  EXPECT_EQ(Valor("SELECT SUM(VALOR_TOTAL) || '|' || SUM(IPI_VALOR) FROM "
                  "KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = 5501")
                .AsString(),
            "1600|30");
  EXPECT_EQ(Valor("SELECT N.TOTAL_PRODUTOS || '|' || N.VALOR_IPI || '|' || "
                  "N.DESPESAS_ACESSORIAS || '|' || N.FRETE || '|' || N.VALOR_TOTAL || '|' || "
                  "T.VALOR FROM KAPRO_MAT.NOTA_SAIDA N JOIN KAPRO_FIN.TITULO_RECEBER T ON "
                  "T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA WHERE "
                  "N.SEQUENCIAL_NOTA_SAIDA = 5501")
                .AsString(),
            "1600|30|20|40|1690|1690");
}

TEST_F(NotaAvulsaForm, DeletionIsRefusedWithItemsOrTitles) {
  Vai(5501);  // items and a title
  lista_->B_ExcluiClick();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção. A nota possui item(ns), é necessário excluir ele(s) primeiro e depois "
            "excluir a nota.");
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = 5501");
  lista_->B_ExcluiClick();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção. A nota possui Título(s) a Receber, é necessário excluir ele(s) primeiro e "
            "depois excluir a nota.");
  EXPECT_FALSE(Valor("SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5501")
                   .IsNullOrEmpty());
  // Without items or titles the invoice goes after the confirmation.
  Vai(5503);
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->B_ExcluiClick();
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5503")
                  .IsNullOrEmpty());
}

TEST_F(NotaAvulsaForm, SavingRulesOfTheInvoiceRow) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  data::Query& nota = lista_->Q_Nota_Saida;
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
      "PERMITE_NOTA_AVULSA) VALUES (5590, 'SO PEDIDOS', 1, 0)");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"emission date", [&] { nota.FieldByName("DATA_EMISSAO").SetValue(Variant::Null()); },
       "É necessário informar a Data de Emissão da Nota! Por favor, verifique!"},
      {"currency", [&] { nota.FieldByName("CODIGO_INDICE").SetValue(Variant::Null()); },
       "É necessário informar a Moeda! Por favor, verifique!"},
      {"rural-producer series",
       [&] {
         d.vCategoria = 1;
         nota.FieldByName("SERIE").SetAsString("919");
       },
       "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
       "verifique configuração nos Parametros Comerciais, aba Faturamento!"},
      {"category", [&] { nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(5590); },
       "Categoria informada não permite fazer nota avulsa."},
  };
  for (const Caso& c : casos) {
    Vai(5502);
    nota.Edit();
    c.prepara();
    EXPECT_THROW(d.Grava(), EAbort) << c.nome;
    EXPECT_EQ(UltimaMensagem(), c.mensagem) << c.nome;
    nota.Cancel();
    d.vCategoria = 0;
  }
  // Series 920 is accepted for a rural producer.
  Vai(5502);
  nota.Edit();
  d.vCategoria = 1;
  nota.FieldByName("SERIE").SetAsString("920");
  d.Grava();
  d.vCategoria = 0;

  // A changed total: a title with an instruction keeps the invoice as it was; without one the
  // titles and their links go, to be generated again.
  auto titulos = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
               "SEQUENCIAL_NOTA_SAIDA = 5501")
                   .AsInteger() *
               10 +
           Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = "
               "5501")
               .AsInteger();
  };
  EXPECT_EQ(titulos(), 11);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (88002, 1, 5501, "
      "SYSDATE)");
  Vai(5501);
  nota.Edit();
  nota.FieldByName("VALOR_TOTAL").SetAsFloat(1700);
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "A Atualização do valor do Titulo não será permitida, pois existem instruções "
            "cadastras para este Título");
  nota.Cancel();
  EXPECT_EQ(titulos(), 11);
  conn_->ExecSQL(
      "DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 88002");
  Vai(5501);
  nota.Edit();
  nota.FieldByName("VALOR_TOTAL").SetAsFloat(1700);
  d.Grava();
  EXPECT_EQ(titulos(), 0);

  // Saved with an issue date before the list's period: it leaves the list, and the clerk is
  // told.
  Vai(5502);
  nota.Edit();
  const TDateTime inicio = lista_->Q_Nota_Saida.ParamByName("DATA_INICIAL").AsDateTime();
  const TDateTime fim = lista_->Q_Nota_Saida.ParamByName("DATA_FINAL").AsDateTime();
  nota.FieldByName("DATA_EMISSAO").SetAsDateTime(TDateTime(inicio.Value - 5));
  d.B_Grava->Click();
  EXPECT_FALSE(lista_->Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(5502)}));
  EXPECT_EQ(UltimaMensagem(), "A nota " +
                                  Valor("SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                        "SEQUENCIAL_NOTA_SAIDA = 5502")
                                      .AsString() +
                                  " foi gravada com emissão em " +
                                  FormatDateTime("dd/mm/yyyy", TDateTime(inicio.Value - 5)) +
                                  ", fora do período da lista (" +
                                  FormatDateTime("dd/mm/yyyy", inicio) + " a " +
                                  FormatDateTime("dd/mm/yyyy", fim) +
                                  "): ela aparece na lista com um período que inclua essa data.");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET DATA_EMISSAO = :D WHERE SEQUENCIAL_NOTA_SAIDA = 5502",
      {Variant(fim)});
  lista_->AtualizaLista();

  // Printed by hand: saved as issued.
  Vai(5502);
  nota.Edit();
  nota.FieldByName("NOTA_MANUAL").SetAsFloat(1);
  d.Grava();
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5502")
                .AsString(),
            "I");
}

TEST_F(NotaAvulsaForm, TitlesOfTheInvoice) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  auto naoLidas = [&] { return dialogs_.Messages().size(); };
  Vai(5502);  // 500.00, no titles, no payment condition
  d.AbreTitulos();
  EXPECT_FALSE(d.edtCliente->ReadOnly());
  d.tsTitulosShow();  // the first visit generates them
  data::Query& t = d.Q_Titulo_Receber;
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("CODIGO_ESPECIE").AsString() + "|" + t.FieldByName("ORIGEM").AsString() +
                "|" + t.FieldByName("VALOR").AsString() + "|" +
                t.FieldByName("CODIGO_CLIENTE").AsString(),
            "DUP|F|500|3002");
  EXPECT_TRUE(d.edtCliente->ReadOnly()) << "the customer is fixed once a title exists";
  // Totals compared to the cent as the texts show them.
  const size_t antes = naoLidas();
  for (const auto& [total, avisa] : {std::pair{500.004, false}, std::pair{500.01, true}}) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_TOTAL = :V WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 5502",
        {Variant(total)});
    lista_->AtualizaLista();
    d.Total_Titulo();
    EXPECT_EQ(naoLidas() > antes, avisa) << total;
  }
  EXPECT_EQ(UltimaMensagem(),
            "AVISO: O valor total das duplicatas ( 500,00 ) não confere com o total da nota ( "
            "500,01 ) !");
  // A title added here gets the invoice's company, customer, origin F, species DUP.
  std::string novo;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* detalhe = dynamic_cast<DetailFormBase*>(w);
    ASSERT_NE(detalhe, nullptr);
    data::DataSet& q = *detalhe->MainTable;
    novo = q.FieldByName("ORIGEM").AsString() + "|" + q.FieldByName("CODIGO_ESPECIE").AsString() +
           "|" + q.FieldByName("CODIGO_CLIENTE").AsString() + "|" +
           q.FieldByName("CODIGO_EMPRESA").AsString();
    Fecha(*detalhe, w);
  });
  d.ComandoTitulo(0);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(novo, "F|DUP|3002|1");
  // Deleting the last title frees the customer again.
  dialogs_.Answer(ui::ModalResult::Yes);
  d.ComandoTitulo(2);
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_FALSE(d.edtCliente->ReadOnly());
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = 5502")
                  .IsNullOrEmpty());
  // Closing an invoice with a payment condition and a collection species but no title offers
  // to generate them: No leaves it without, Yes generates.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CONDICAO_PAGAMENTO = 1, ID_ESPECIE_COBRANCA = 1 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5502");
  lista_->AtualizaLista();
  for (const auto& [resposta, titulos] :
       {std::pair{ui::ModalResult::No, 0}, std::pair{ui::ModalResult::Yes, 1}}) {
    dialogs_.Answer(resposta);
    ui::CloseAction acao = ui::CloseAction::caHide;
    d.FormClose(acao);
    EXPECT_EQ(UltimaMensagem(),
              "Não existe título gerado para esta nota! Deseja gerar um título neste momento?");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = 5502")
                  .AsInteger(),
              titulos);
  }
  d.AbreTitulos();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.ComandoTitulo(2);
  // A category without titles generates and adds none.
  d.vObrigatorioTituloReceber = 2;
  d.tsTitulosShow();
  EXPECT_EQ(t.RecordCount(), 0);
  d.ComandoTitulo(0);
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Para esta Categoria de Saída está configurado que não é permitido "
            "lançamento de Título a Receber! Verifique!");
}

// The CFOP search offers the kind the states ask; the tax-type search the country's outgoing
// types that are not generated; a choice runs the edit's check.
TEST_F(NotaAvulsaForm, TaxLineSearches) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Tributacao& f = *d.F_Nota_Avulsa_Detalhe_Tributacao;
  Vai(5501);  // the company is in SP, the customer in SC
  d.AbreDetalhes();
  data::Query& t = d.Q_Tributacao;
  t.Append();
  std::set<std::string> oferecidos;
  auto escolhe = [&](const std::string& valor, int coluna) {
    return [&, valor, coluna](QWidget* w) {
      data::Query* q = nullptr;
      if (auto* p2 = dynamic_cast<SearchDialogBase*>(w)) q = &p2->Query;
      if (auto* p1 = dynamic_cast<TF_PesquisaGlobal*>(w)) q = &p1->Query;
      ASSERT_NE(q, nullptr);
      oferecidos.clear();
      for (q->First(); !q->Eof(); q->Next()) oferecidos.insert(q->Fields(coluna).AsString());
      ASSERT_TRUE(q->Locate(q->Fields(coluna).FieldName(), {Variant(valor)}));
      if (auto* p2 = dynamic_cast<SearchDialogBase*>(w)) p2->B_OK->Click();
      if (auto* p1 = dynamic_cast<TF_PesquisaGlobal*>(w)) p1->B_OK->Click();
    };
  };
  ui::ModalRunner runner;
  runner.Then(escolhe("6101", 1));
  f.b_nopClick();
  EXPECT_EQ(oferecidos, (std::set<std::string>{"6101"}));
  EXPECT_EQ(t.FieldByName("NOME_NATUREZA_OPERACAO").AsString(),
            "VENDA DE PRODUÇÃO DO ESTABELECIMENTO");
  runner.Then(escolhe("20", 0));
  f.b_impostoClick();
  EXPECT_EQ(oferecidos, (std::set<std::string>{"20"}));
  EXPECT_EQ(t.FieldByName("DESCRICAO_TIPO_IMPOSTO").AsString(), "FUNRURAL");
  EXPECT_TRUE(runner.Done());
  t.Cancel();
}

TEST_F(NotaAvulsaForm, ATaxLineTypedThroughItsDialog) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Tributacao& f = *d.F_Nota_Avulsa_Detalhe_Tributacao;
  Vai(5501);  // the company is in SP, the customer in SC
  d.AbreDetalhes();
  data::Query& t = d.Q_Tributacao;
  std::string refusa, nome, descricao;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5101);
    try {
      f.DBEdit1Exit();
    } catch (const EAbort&) {
      refusa = UltimaMensagem();
    }
    t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(6101);
    f.DBEdit1Exit();
    nome = t.FieldByName("NOME_NATUREZA_OPERACAO").AsString();
    t.FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(20);
    f.DBEdit3Exit();
    descricao = t.FieldByName("DESCRICAO_TIPO_IMPOSTO").AsString();
    t.FieldByName("BASE_CALCULO").SetAsFloat(1000.55);
    t.FieldByName("ALIQUOTA").SetAsFloat(12);
    f.DBEdit5Exit();
    f.Grava();
    Fecha(f, w);
  });
  d.ComandoTributacao(0);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(refusa, "Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!");
  EXPECT_EQ(nome, "VENDA DE PRODUÇÃO DO ESTABELECIMENTO");
  EXPECT_EQ(descricao, "FUNRURAL");
  EXPECT_EQ(Valor("SELECT IMPOSTO_DEBITADO || '|' || CODIGO_NATUREZA_OPERACAO || '|' || "
                  "NVL(ORIGEM, '-') FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                  "5501 AND CODIGO_TIPO_IMPOSTO = 20")
                .AsString(),
            "120,07|6101|-");

  // A generated type typed by hand is refused when the line is stored.
  ui::ModalRunner gerado;
  gerado.Then([&](QWidget* w) {
    t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(6101);
    t.FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(1);
    try {
      f.Grava();
    } catch (const EAbort&) {
    }
    Fecha(f, w);
  });
  d.ComandoTributacao(0);
  EXPECT_EQ(UltimaMensagem(),
            "Tipo imposto inválido, não é permitido cadastrar manualmente o imposto informado!");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                  "5501")
                .AsInteger(),
            3);

  // A company that issues NF-e may not change or delete a generated line.
  for (int nfe : {0, 1}) {
    lista_->utiliza_nfe = nfe;
    d.AbreDetalhes();
    ASSERT_TRUE(t.Locate("ORIGEM", {Variant("A")}));
    EXPECT_EQ(d.b_modifica_trib->isEnabled(), nfe == 0);
    EXPECT_EQ(d.b_exclui_trib->isEnabled(), nfe == 0);
  }
}

// A new invoice to the demo's customer 5001, in the company's state (SP): its tax line takes the
// CFOP within the state and refuses the one to another state, and its product 4501 finds the
// category's treatment within the state.
TEST_F(NotaAvulsaForm, NewInvoiceInTheCompanysStateTakesTheCfopWithinTheState) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Tributacao& f = *d.F_Nota_Avulsa_Detalhe_Tributacao;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& nota = lista_->Q_Nota_Saida;
  data::Query& t = d.Q_Tributacao;
  std::string fora, dentro, icms;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(5501);
    d.edtCategoriaExit();
    nota.FieldByName("CODIGO_CLIENTE").SetAsInteger(5001);
    d.edtClienteExit();
    d.ComandoTributacao(0);
    d.b_add_itemClick(0);
    Fecha(d, w);
  });
  runner.Then([&](QWidget* w) {
    t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(6101);
    try {
      f.DBEdit1Exit();
    } catch (const EAbort&) {
      fora = UltimaMensagem();
    }
    t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5101);
    const size_t antes = dialogs_.Messages().size();
    f.DBEdit1Exit();
    if (dialogs_.Messages().size() != antes) dentro = UltimaMensagem();
    Fecha(f, w);
  });
  runner.Then([&](QWidget* w) {
    d.Q_Item_Servico.FieldByName("CODIGO_PRODUTO").SetAsFloat(4501);
    try {
      item.edtProdutoExit();
    } catch (const EAbort&) {
    }
    icms = d.Q_Item_Servico.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString() + "|" +
           d.Q_Item_Servico.FieldByName("CODIGO_NATUREZA_OPERACAO").AsString();
    Fecha(item, w);
  });
  lista_->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(fora, "Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!");
  EXPECT_EQ(dentro, "");
  EXPECT_EQ(icms, "000|5101");
}

TEST_F(NotaAvulsaForm, NewInvoiceWithAProductAndAServiceClosedReopenedAndCancelled) {
  database::testing::ParametrosVendas(
      *conn_, 1,
      "ESPECIE, SERIE, UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, CODIGO_BAIXA_CANCELAMENTO_NOTA",
      "'NFe', '1', 1, 2, 77");
  lista_->FormShow();
  const int64_t maior =
      Valor(
          "SELECT MAX(TO_NUMBER(NOTA_SAIDA)) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 1 "
          "AND SERIE = '1' AND KAPRO.SO_NUMERO(NOTA_SAIDA) = NOTA_SAIDA")
          .AsInteger();
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& nota = lista_->Q_Nota_Saida;
  data::Query& itens = d.Q_Item_Servico;
  struct Item {
    const char* tipo;
    const char* unidade;
    double quantidade, peso, unitario, icms, ipi;
  };
  // 100.555 kg at 10.00: 1005.55 (Truncar), ICMS 12% 120.666 -> 120.67, IPI 5% on the same
  // 1005.55; a service of 300.00 without ICMS.
  const Item lancados[] = {{"P", "KG", 10, 100.555, 10, 12, 5}, {"S", "UN", 1, 0, 300, 0, 0}};
  double chave = 0;
  std::string numero;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(5501);
    d.edtCategoriaExit();
    numero = nota.FieldByName("NOTA_SAIDA").AsString();
    nota.FieldByName("CODIGO_CLIENTE").SetAsInteger(3001);
    chave = nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat();
    d.b_add_itemClick(0);
    d.b_add_itemClick(0);
    d.Grava();
    Fecha(d, w);
  });
  for (const Item& i : lancados)
    runner.Then([&, i](QWidget* w) {
      itens.FieldByName("TIPO").SetAsString(i.tipo);
      // The demo's product 4501 and service 5541.
      itens.FieldByName(i.tipo[0] == 'P' ? "CODIGO_PRODUTO" : "CODIGO_MATERIAL")
          .SetAsFloat(i.tipo[0] == 'P' ? 4501 : 5541);
      itens.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString(i.unidade);
      itens.FieldByName("DESCRICAO").SetAsString(i.tipo[0] == 'P' ? "CARCACA BOVINA" : "DESOSSA");
      itens.FieldByName("QUANTIDADE").SetAsFloat(i.quantidade);
      itens.FieldByName("PESO").SetAsFloat(i.peso);
      itens.FieldByName("VALOR_UNITARIO").SetAsFloat(i.unitario);
      itens.FieldByName("ICMS").SetAsFloat(i.icms);
      itens.FieldByName("IPI").SetAsFloat(i.ipi);
      itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5101);
      SituacoesDemo(itens);
      item.Recalcula();
      item.Grava();
      Fecha(item, w);
    });
  lista_->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(runner.Unscripted(), 0);
  // The company issues NF-e: the generator's next number past the series' greatest.
  EXPECT_EQ(numero, std::to_string(maior + 1));
  auto linha = [&](const std::string& sql) { return Valor(sql, {Variant(chave)}); };
  EXPECT_EQ(linha("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N")
                .AsInteger(),
            2);
  EXPECT_NEAR(linha("SELECT VALOR_TOTAL FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = :N AND TIPO = 'P'")
                  .AsFloat(),
              1005.55, 1e-9);
  EXPECT_NEAR(linha("SELECT VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = :N AND TIPO = 'P'")
                  .AsFloat(),
              120.67, 1e-9);
  // Header totals: products 1305.55, IPI 50.28 (50.2775 stored to cents), total with the IPI.
  EXPECT_NEAR(linha("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = :N")
                  .AsFloat(),
              1305.55, 1e-9);
  EXPECT_NEAR(linha("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N")
                  .AsFloat(),
              1355.83, 0.005);
  // Tax lines generated per CFOP and rate.
  EXPECT_EQ(linha("SELECT COUNT(*) || '|' || SUM(IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA "
                  "WHERE SEQUENCIAL_NOTA_SAIDA = :N AND CODIGO_TIPO_IMPOSTO = 1")
                .AsString(),
            "2|120,67");
  EXPECT_EQ(linha("SELECT SUM(IMPOSTO_DEBITADO) FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N AND CODIGO_TIPO_IMPOSTO = 2")
                .AsString(),
            "50,28");

  // Closing with a header total the items do not give: divergent, still open.
  ASSERT_TRUE(nota.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(chave)}));
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 1300 WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(chave)});
  lista_->AtualizaLista();
  d.AtivaDesativaTela(true);
  d.B_FecharClick();
  EXPECT_EQ(nota.FieldByName("SITUACAO_NOTA").AsString(), "D");
  EXPECT_EQ(d.PageControl1->currentWidget(), d.tsDivergencias);
  EXPECT_EQ(d.Q_Divergencias.RecordCount(), 1);
  // Mended: closed for emission; then reopened.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 1305.55 WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(chave)});
  lista_->AtualizaLista();
  d.B_FecharClick();
  EXPECT_EQ(nota.FieldByName("SITUACAO").AsString(), "G");
  d.AtivaDesativaTela(false);
  EXPECT_EQ(d.B_Fechar->text().toStdString(), "&Reabrir");
  EXPECT_EQ(d.B_Fechar->toolTip().toStdString(), "Reabri a Nota Fiscal");
  d.B_FecharClick();
  EXPECT_TRUE(nota.FieldByName("SITUACAO").IsNull());
  EXPECT_EQ(nota.FieldByName("SITUACAO_NOTA").AsString(), "P");

  // Cancelled through the dialog: its title with a bank instruction is written off.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
      "SEQUENCIAL_NOTA_SAIDA) VALUES (88001, 1, 3001, '4568-1', 'DMA', SYSDATE, SYSDATE + 30, "
      "1355.83, :N)",
      {Variant(chave)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (88001, 88001, :N)",
      {Variant(chave)});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (88001, 1, 88001, "
      "SYSDATE)");
  dialogs_.Answer(ui::ModalResult::Yes);
  ui::ModalRunner cancelamento;
  cancelamento.Then([&](QWidget* w) {
    auto* dialogo = dynamic_cast<TF_Nota_Avulsa_Cancela*>(w);
    ASSERT_NE(dialogo, nullptr);
    dialogo->Edit1->SetText("Cliente desistiu");
    dialogo->B_OKClick();
  });
  lista_->b_cancelaClick();
  EXPECT_TRUE(cancelamento.Done());
  EXPECT_EQ(linha("SELECT SITUACAO || '|' || OBSERVACOES_LIVROS_FISCAIS FROM KAPRO_MAT.NOTA_SAIDA "
                  "WHERE SEQUENCIAL_NOTA_SAIDA = :N")
                .AsString(),
            "C|Cliente desistiu");
  EXPECT_NEAR(Valor("SELECT VALOR_RECEBIDO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                    "SEQUENCIAL_TITULO_RECEBER = 88001")
                  .AsFloat(),
              1355.83, 1e-9);
}

// The demo's customer 4501 has a CNPJ of right check digits: its open NF-e 87100 closes for
// emission through "Fechar" with no refusal of the document.
TEST_F(NotaAvulsaForm, TheDemoCustomersInvoiceCloses) {
  database::testing::ParametrosVendas(*conn_, 1, "ESPECIE, SERIE, UTILIZA_NFE", "'NFe', '1', 1");
  SituacoesDemoNosItens(87100);
  auto [d, item, itens] = AbreRelida(87100);
  const size_t antes = dialogs_.Messages().size();
  d.B_FecharClick();
  const auto mensagens = dialogs_.Messages();
  for (size_t i = antes; i < mensagens.size(); ++i)
    EXPECT_EQ(mensagens[i].text.find("verificador"), std::string::npos) << mensagens[i].text;
  EXPECT_EQ(lista_->Q_Nota_Saida.FieldByName("SITUACAO").AsString(), "G");
}

// The list, every tab of the detail form (invoice 5501 with a product, a service and a title, and
// the tabs other categories show) and every tab the item form shows for the product of 5501, the
// fuel of 87100, the price complement of 5511 and the export of 5530 show their controls whole;
// with KAPRO_SCREENSHOTS set the pictures are kept in that folder.
TEST_F(NotaAvulsaForm, TelasLegiveisSobreODemo) {
  auto fotografa = [](QWidget* janela, const std::string& nome) {
    EXPECT_EQ(ui::CutControls(janela), std::vector<std::string>{}) << nome;
    if (const char* pasta = std::getenv("KAPRO_SCREENSHOTS")) {
      EXPECT_TRUE(janela->grab().save(QString::fromStdString(std::string(pasta) + "/" + nome)));
    }
  };
  std::set<std::string> feitas;
  auto abas = [&](ui::PageControl* paginas, QWidget* janela, const std::string& prefixo) {
    for (int i = 0; i < paginas->count(); ++i) {
      const std::string nome = prefixo + paginas->widget(i)->objectName().toStdString() + ".png";
      if (!paginas->isTabVisible(i) || !feitas.insert(nome).second) continue;
      paginas->setCurrentIndex(i);
      fotografa(janela, nome);
    }
  };
  lista_->resize(1100, 600);
  lista_->show();
  fotografa(lista_.get(), "nota-avulsa-lista.png");
  lista_->hide();

  // The other categories of the reference demo show the referenced documents and containers.
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  for (double nota : {5501, 5510, 5511, 5513, 5517}) {
    Vai(nota);
    ui::ModalRunner detalhe;
    detalhe.Then([&](QWidget* w) {
      w->resize(1100, 640);
      abas(d.PageControl1, w, "nota-avulsa-detalhe-");
      Fecha(d, w);
    });
    lista_->B_AlteraClick();
    EXPECT_TRUE(detalhe.Done());
  }
  for (const char* aba : {"tsDocumentos", "tsContainer"})
    EXPECT_EQ(feitas.count(std::string("nota-avulsa-detalhe-") + aba + ".png"), 1u) << aba;

  struct Item {
    double nota, item;
    const char* nome;
  };
  for (const Item& c : {Item{5501, 5501, "produto"}, Item{87100, 87100, "combustivel"},
                        Item{5511, 5511, "complemento"}, Item{5530, 5530, "exportacao"}}) {
    Vai(c.nota);
    d.AbreDetalhes();
    ASSERT_TRUE(d.Q_Item_Servico.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(c.item)}));
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      w->resize(900, 480);
      abas(item.PageControl1, w, std::string("nota-avulsa-item-") + c.nome + "-");
      Fecha(item, w);
    });
    item.AlteraRegistro(d.Q_Item_Servico);
    EXPECT_TRUE(runner.Done());
  }
}

// An item whose ICMS situation has no reduction and whose reduction is empty shows 0 and, left
// untouched, closes with no question; a changed quantity still asks whether to save it.
TEST_F(NotaAvulsaForm, ItemIntocadoFechaSemPerguntar) {
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  for (const bool altera : {false, true}) {
    SCOPED_TRACE(altera);
    Vai(5501);
    d.AbreDetalhes();
    ASSERT_TRUE(d.Q_Item_Servico.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501)}));
    const size_t antes = dialogs_.Messages().size();
    dialogs_.Answer(ui::ModalResult::No);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      const data::Field& reducao = d.Q_Item_Servico.FieldByName("REDUCAO_BASE_ICMS");
      EXPECT_FALSE(reducao.IsNull());
      EXPECT_EQ(reducao.AsFloat(), 0);
      if (altera)
        d.Q_Item_Servico.FieldByName("QUANTIDADE")
            .SetAsFloat(d.Q_Item_Servico.FieldByName("QUANTIDADE").AsFloat() + 1);
      w->close();
    });
    item.AlteraRegistro(d.Q_Item_Servico);
    EXPECT_TRUE(runner.Done());
    ASSERT_EQ(dialogs_.Messages().size(), antes + (altera ? 1 : 0));
    if (altera) {
      EXPECT_EQ(UltimaMensagem(), "Dados alterados. Deseja gravar o registro?");
    }
  }
}

// The header of an open invoice of a company with controlled numbering and a fiscal seal: the
// seal and complement number shown as the parameters ask, the number proposed on leaving the
// species or series, and a tab change refused without a customer, saving the header otherwise.
TEST_F(NotaAvulsaForm, NumeracaoSeloEMudancaDeAba) {
  database::testing::ParametrosVendas(
      *conn_, 1, "ESPECIE, SERIE, UTILIZA_SELO_FISCAL, CONTROLA_NUMERACAO_NOTA",
      "'NFe', '1', 1, 1");
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET VISUALIZA_NUMERO_COMPLEMENTO = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ESPECIE, DATA_EMISSAO) VALUES (9901, 1, '999999', '8', 'NFe', "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  data::Query& nota = lista_->Q_Nota_Saida;
  nota.Edit();
  d.FormShow();
  EXPECT_TRUE(d.edtSeloFiscal->isVisibleTo(&d));
  EXPECT_EQ(d.edtSeloFiscal->inputMask().toStdString(), "0000000 0");
  // The plate is typed and shown as "AAA 9A99" and stored without the space.
  nota.FieldByName("PLACA_VEICULO").SetText("ABC 1D23");
  EXPECT_EQ(nota.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
  EXPECT_EQ(d.edtPlaca->text().toStdString(), "ABC 1D23");
  EXPECT_TRUE(d.edtComplemento->isVisibleTo(&d));
  for (QWidget* e : {static_cast<QWidget*>(d.edtNumero), static_cast<QWidget*>(d.edtEspecie),
                     static_cast<QWidget*>(d.edtSerie)})
    EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
  const std::string primeiro = nota.FieldByName("NOTA_SAIDA").AsString();

  struct Caso {
    const char *serie, *numero;
  } casos[] = {{"8", "1000001"}, {"6", "1"}, {"1", primeiro.c_str()}};
  for (const Caso& c : casos) {
    nota.FieldByName("SERIE").SetAsString(c.serie);
    d.NumeraNotaSaida();
    EXPECT_EQ(nota.FieldByName("NOTA_SAIDA").AsString(), c.numero) << c.serie;
  }

  const std::string cliente = d.edtCliente->Text();
  d.edtCliente->SetText("  ");
  d.PageControl1->SetActivePage(d.tsTitulos);
  d.PageControl1Change();
  EXPECT_EQ(UltimaMensagem(),
            "Cliente não informado, não é permitido mudar de aba antes de informar o cliente!");
  EXPECT_EQ(d.PageControl1->ActivePage(), d.tsNota);
  EXPECT_EQ(nota.State(), data::DataSetState::Edit);

  d.edtCliente->SetText(cliente);
  nota.FieldByName("SELO_FISCAL").SetAsString("12345678");
  d.PageControl1->SetActivePage(d.tsTributacao);
  d.PageControl1Change();
  EXPECT_EQ(Valor("SELECT SELO_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                  "5501")
                .AsString(),
            "12345678");
  EXPECT_EQ(nota.State(), data::DataSetState::Edit);
  EXPECT_EQ(d.B_Reprocessar->isVisibleTo(&d),
            Valor("SELECT P.CODIGO_PAIS FROM KAPRO_FIS.EMPRESA E INNER JOIN KAPRO_FIS.PAIS P ON "
                  "P.ID_PAIS = E.ID_PAIS WHERE E.CODIGO_EMPRESA = 1")
                    .AsString() == "55");
  nota.Cancel();

  // Without the parameters' seal and the configuration's complement both stay hidden.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 0");
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET VISUALIZA_NUMERO_COMPLEMENTO = 0");
  d.FormShow();
  EXPECT_FALSE(d.edtSeloFiscal->isVisibleTo(&d));
  EXPECT_FALSE(d.edtComplemento->isVisibleTo(&d));
}

// The freight modalities offered: 0 to 4 and 9 up to layout 3, every one from layout 4; the
// first two stored as 'C' and 'F', the others by their digit.
TEST_F(NotaAvulsaForm, ModalidadesDeFretePelaVersaoDoLeiaute) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES "
      "(5, 'Modalidade de outro leiaute')");
  database::testing::ParametrosVendas(*conn_, 1, "", "");
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  for (const char* versao : {"", "4.00"}) {
    SCOPED_TRACE(versao);
    conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VERSAO_XML_NFE = :V",
                   {*versao ? Variant(std::string(versao)) : Variant::Null()});
    d.FormShow();
    std::vector<std::string> codigos;
    data::Query& q = d.Q_ModalidadeFrete;
    for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("CODIGO").AsString());
    std::vector<std::string> esperado{"C", "F", "2", "3", "4"};
    if (*versao) esperado.push_back("5");
    esperado.push_back("9");
    EXPECT_EQ(codigos, esperado);
    ASSERT_TRUE(q.Locate("CODIGO", {Variant(std::string("F"))}));
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(),
              "1 - Contratação do Frete por conta do Destinatário (FOB)");
  }
}

// The order shown or hidden by the parameters (left as it is for another value), the
// printed-by-hand box under "METODO_A" and the deferral text of a new invoice under "METODO_E".
TEST_F(NotaAvulsaForm, CabecalhoPelosParametrosEConfiguracao) {
  database::testing::ParametrosVendas(*conn_, 1, "", "");
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  struct Caso {
    const char* exibe;
    bool pedido;
    const char* calculo;
    bool manual;
  } casos[] = {{"0", false, "METODO_A", true},
               {"2", false, "METODO_C", false},
               {"1", true, "METODO_C", false},
               {"2", true, "METODO_A", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.exibe) + " " + c.calculo);
    conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET EXIBIR_PEDIDO_NOTA_AVULSA = :E",
                   {Variant(std::string(c.exibe))});
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :C",
                   {Variant(std::string(c.calculo))});
    d.FormShow();
    EXPECT_EQ(d.edtPedido->isVisibleTo(&d), c.pedido);
    EXPECT_EQ(d.ckNotaManual->isVisibleTo(&d), c.manual);
    EXPECT_TRUE(d.edtSerie->isEnabled());
  }
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_E'");
  data::Query& nota = lista_->Q_Nota_Saida;
  nota.Edit();
  d.FormShow();
  EXPECT_TRUE(nota.FieldByName("OBSERVACOES_ADICIONAIS").IsNull());
  nota.Cancel();
  nota.Insert();
  d.FormShow();
  EXPECT_EQ(nota.FieldByName("OBSERVACOES_ADICIONAIS").AsString(),
            "ICMS DIFERIDO NOS TERMOS DO ARTIGO 364 DO RICMS / 00 - DECRETO 45.490/00.");
  nota.Cancel();
}

// A new invoice as the clerk sees it: the header above the tabs, the body's captions and the
// fields they edit, the computed values locked, the access key locked with the number, all
// inside a 1366 x 768 screen; the observations typed reach the columns the e-invoice reads; the
// category is chosen only while the invoice has no item.
TEST_F(NotaAvulsaForm, DetailShowsTheHeaderAndBodyFieldsAndStoresTheObservations) {
  database::testing::ParametrosVendas(
      *conn_, 1, "ESPECIE, SERIE, UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE", "'NFe', '1', 1, 1");
  lista_->FormShow();
  // An invoice with items keeps its category.
  const Aberta comItens = Abre(5501);
  EXPECT_FALSE(comItens.d.edtCategoria->isEnabled());
  EXPECT_FALSE(comItens.d.b_categoria->isEnabled());
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  data::Query& nota = lista_->Q_Nota_Saida;
  double chave = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Detalhes da Nota Fiscal de Saída Manual");
    EXPECT_TRUE(d.edtCategoria->isEnabled());
    EXPECT_EQ(d.F_Nota_Avulsa_Detalhe_Item->windowTitle().toStdString(), "Detalhes Serviços");
    std::vector<std::string> abas;
    for (int i = 0; i < d.PageControl1->count(); ++i)
      abas.push_back(d.PageControl1->tabText(i).toStdString());
    EXPECT_EQ(std::vector<std::string>(abas.begin(), abas.begin() + 3),
              (std::vector<std::string>{"Corpo da Nota", "Transportador/Volumes", "Itens"}));
    struct Campo {
      const char* rotulo;
      const char* legenda;
      QWidget* controle;
      const char* coluna;
      bool cabecalho;  // in the header above the tabs, else on "Corpo da Nota"
    };
    for (const Campo& c :
         {Campo{"lblNumero", "Nota Fiscal", d.edtNumero, "NOTA_SAIDA", true},
          {"lblChaveAcesso", "Chave de acesso NFe", d.edtChaveAcesso, "CHAVE_ACESSO_NFE", true},
          {"lblCliente1", "Cliente", d.edtCliente, "CODIGO_CLIENTE", true},
          {"lblPedido", "Pedido", d.edtPedido, "NUMERO_PEDIDO", true},
          {"lblProdutos", "Valor Produtos", d.txtValorProdutos, "TOTAL_PRODUTOS", false},
          {"lblFrete", "Valor Frete", d.edtFrete, "FRETE", false},
          {"lblDesconto", "Descontos", d.edtDesconto, "DESCONTO_VALOR", false},
          {"lblAliquotaFrete", "Alíquota Frete", d.edtAliquotaFrete, "ALIQUOTA_FRETE", false},
          {"lblIcmsSt", "Subst. ICMS", d.edtIcmsSt, "VALOR_ICMS_ST", false},
          {"lblObservacoesAdicionais", "Observações Adicionais", d.memoObservacoesAdicionais,
           "OBSERVACOES_ADICIONAIS", false}}) {
      const auto* rotulo = d.findChild<QLabel*>(c.rotulo);
      ASSERT_NE(rotulo, nullptr) << c.rotulo;
      EXPECT_EQ(rotulo->text().remove('&').toStdString(), c.legenda);
      EXPECT_EQ(d.pnlCabecalho->isAncestorOf(c.controle), c.cabecalho) << c.legenda;
      EXPECT_EQ(d.tsNota->isAncestorOf(c.controle), !c.cabecalho) << c.legenda;
      const auto* ligado = dynamic_cast<const ui::DataBound*>(c.controle);
      ASSERT_NE(ligado, nullptr) << c.legenda;
      EXPECT_EQ(ligado->Link.FieldName(), c.coluna) << c.legenda;
    }
    EXPECT_NE(d.findChild<QLabel*>("lblSeloFiscal"), nullptr);
    for (QWidget* travado : std::initializer_list<QWidget*>{d.edtIpi, d.edtIcmsSt, d.edtDesconto,
                                                            d.edtNumero, d.edtChaveAcesso})
      EXPECT_FALSE(travado->isEnabled()) << travado->objectName().toStdString();
    EXPECT_TRUE(d.b_categoria->isEnabled());
    d.resize(1366, 768);
    d.grab();
    EXPECT_LE(d.minimumSizeHint().width(), 1366);
    EXPECT_LE(d.minimumSizeHint().height(), 768);

    nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(5501);
    d.edtCategoriaExit();
    nota.FieldByName("CODIGO_CLIENTE").SetAsInteger(3001);
    chave = nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat();
    d.memoObservacoes->setPlainText("ENTREGA NO CD DE JUNDIAI");
    d.memoObservacoesAdicionais->setPlainText("PEDIDO DO CLIENTE 778");
    d.Grava();
    Fecha(d, w);
  });
  lista_->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACOES_CORPO || '|' || OBSERVACOES_ADICIONAIS FROM "
                  "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                  {Variant(chave)})
                .AsString(),
            "ENTREGA NO CD DE JUNDIAI|PEDIDO DO CLIENTE 778");
}

}  // namespace
}  // namespace kapro::avulsa::teste
