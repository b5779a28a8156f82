// The standalone invoice list and its detail form over the demo database: the situation
// filters, the deletion refusals, a new invoice numbered by its category with a product and a
// service whose taxes and totals follow, closing with divergences and without, reopening, and
// the cancellation dialog writing off the titles with bank instructions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/exceptions.h"
#include "database/loader.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "standalone/U_Nota_Avulsa.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::avulsa {
namespace {

// Closes a detail form without saving (an answered "save?" would keep it open).
void Fecha(DetailFormBase& f, QWidget* w) {
  if (f.MainTable && f.MainTable->State() != data::DataSetState::Browse) f.MainTable->Cancel();
  f.Cancela();
  w->close();
}

class NotaAvulsaForm : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    conn_ = Open();
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    conn_->SetClock([] { return TDateTime(EncodeDate(2026, 12, 19).Value + 0.5); });
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Nota_Avulsa>(*conn_);
    lista_->FormShow();
  }
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    conn_.reset();
    DatabaseTest::TearDown();
  }
  std::set<double> Notas() {
    std::set<double> notas;
    data::Query& q = lista_->Q_Nota_Saida;
    for (q.First(); !q.Eof(); q.Next())
      notas.insert(q.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat());
    return notas;
  }
  void Vai(double nota) {
    ASSERT_TRUE(lista_->Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(nota)})) << nota;
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? std::string() : m.back().text;
  }

  std::unique_ptr<db::Connection> conn_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Nota_Avulsa> lista_;
};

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

}  // namespace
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

// The assets that leave with an item of a transfer category: linked up to the item's quantity,
// never one written off or already linked, removed after the question; a transfer's write-off
// types of classification "T" only, the locations of the cost object and those without one; an
// inactive cost object, another write-off type or more assets than items refuse the save.
TEST_F(NotaAvulsaForm, BensDoItemDeUmaTransferencia) {
  for (const char* sql :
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
        "'PÁTIO DESATIVADO', 5622)"})
    conn_->ExecSQL(sql);
  auto coluna = [&](const std::string& sql, int c) {
    std::set<double> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.insert(st->AsFloat(c));
    return r;
  };
  EXPECT_EQ(coluna(SqlTiposBaixa("T"), 1), (std::set<double>{2}));
  EXPECT_EQ(coluna(SqlTiposBaixa("B"), 1), (std::set<double>{1, 2}));
  // The demo's location 9502 has no cost object; its assets 9501 and 9502 are in use.
  EXPECT_EQ(coluna(SqlLocais(5621), 1), (std::set<double>{5621, 5622, 9502}));

  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(562101.0)}));
  auto bens = [&] { return coluna(SqlBensDisponiveis(562101), 2); };
  // The asset search answers with the asset's key (its third column).
  auto escolhe = [](double bem) {
    return [bem](QWidget* w) {
      auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(p->Query.Locate("ID", {Variant(bem)}));
      p->B_OK->Click();
    };
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(item.PageControl1->isTabVisible(item.PageControl1->indexOf(item.tsPatrimonio)));
    EXPECT_TRUE(item.pcPatrimonio->isTabVisible(item.pcPatrimonio->indexOf(item.tsBaixa)));
    EXPECT_TRUE(item.pcPatrimonio->isTabVisible(item.pcPatrimonio->indexOf(item.tsLocalizacao)));
    EXPECT_EQ(bens(), (std::set<double>{5621, 5622, 5624, 9501, 9502}));
    for (const double bem : {5621.0, 5624.0}) {
      ui::ModalRunner pesquisa;
      pesquisa.Then(escolhe(bem));
      item.B_AdicionaAdiantamentoClick();
      EXPECT_TRUE(pesquisa.Done());
    }
    EXPECT_EQ(item.Q_Bens.RecordCount(), 2);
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
      itens.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
      EXPECT_THROW(item.Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), mensagem);
    }
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    struct Caso {
      const char* campo;
      double valor;
      const char* mensagem;
    } recusas[] = {
        {"CODIGO_OBJETO_CUSTO_BEM", 5622, "Objeto de Custo não está ativo! "},
        {"ID_TIPO_BAIXA_BEM", 1, "É necessário informar um Tipo de Baixa de Transferência! "},
    };
    for (const Caso& c : recusas) {
      SCOPED_TRACE(c.campo);
      itens.FieldByName(c.campo).SetAsFloat(c.valor);
      EXPECT_THROW(item.Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      itens.FieldByName(c.campo).Clear();
    }
    itens.FieldByName("CODIGO_OBJETO_CUSTO_BEM").SetAsFloat(5621);
    itens.FieldByName("ID_TIPO_BAIXA_BEM").SetAsFloat(2);
    itens.FieldByName("ID_LOCAL_BEM").SetAsFloat(5621);
    itens.FieldByName("RESPONSAVEL_BEM").SetAsString("JOÃO DA SILVA");
    item.DBEdit26Exit();
    EXPECT_EQ(item.lblTipoBaixa->text().toStdString(), "TRANSFERÊNCIA ENTRE FILIAIS");
    item.Grava();
    // The first link removed after the question.
    item.Q_Bens.First();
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
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(562101.0)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  item.ExcluiRegistro(itens);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM").AsInteger(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "ID_ITEM_NOTA_EXPORTACAO = 2")
                .AsInteger(),
            1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO IN (562101, 562199)")
                .AsInteger(),
            1);
}

TEST_F(NotaAvulsaForm, ReferenciasDeExportacaoDoItem) {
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
  auto chaves = [&](const std::string& sql) {
    std::set<double> r;
    auto st = conn_->Prepare(sql);
    st->Execute();
    while (st->Next()) r.insert(st->AsFloat(0));
    return r;
  };
  EXPECT_EQ(chaves(SqlNotasEntradaExportacao(563101, 5631)), (std::set<double>{5631}));
  EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), (std::set<double>{5631}));
  auto escolhe = [](double chave) {
    return [chave](QWidget* w) {
      auto* p = dynamic_cast<TF_PesquisaGlobal5*>(w);
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(p->Query.Locate("Código", {Variant(chave)}) ||
                  p->Query.Locate("Chave", {Variant(chave)}));
      p->B_OK->Click();
    };
  };
  const std::string menor =
      "Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a "
      "quantidade do item da Nota! Quantidade exportada:6, Quantidade do item:10.  Por Favor "
      "verifique!";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(item.PageControl1->isTabVisible(item.PageControl1->indexOf(item.TabSheetExport)));
    EXPECT_TRUE(item.pgExportacao->isTabVisible(item.pgExportacao->indexOf(item.tbNotaEntrada)));
    EXPECT_TRUE(item.pgExportacao->isTabVisible(item.pgExportacao->indexOf(item.tbNotaSaidaRef)));
    itens.FieldByName("NUMERO_DRAWNBACK").SetAsString("20260001234");
    // An inbound reference: searched, then refused without R.E. and without a quantity; an R.E.
    // of blanks is kept as typed.
    ui::ModalRunner inclui;
    inclui.Then([&](QWidget* f) {
      ui::ModalRunner pesquisa;
      pesquisa.Then(escolhe(5631));
      entrada.btnNEClick();
      EXPECT_TRUE(pesquisa.Done());
      data::Query& r = item.Q_ItemExportacao;
      EXPECT_EQ(r.FieldByName("NOTA_ENTRADA").AsString(), "7001");
      EXPECT_EQ(r.FieldByName("FORNECEDOR").AsString(), "5631-FRIGORÍFICO PARCEIRO");
      EXPECT_EQ(r.FieldByName("CODIGO_MATERIAL").AsInteger(), 5631);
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
      r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(6);
      entrada.B_GravaClick();
      EXPECT_FALSE(f->isVisible());
    });
    item.btnincluiNEEXP->Click();
    EXPECT_TRUE(inclui.Done());
    EXPECT_EQ(item.Q_ItemExportacao.RecordCount(), 1);
    EXPECT_NE(item.grdNotaEntrada->FooterCaption().find("6,000"), std::string::npos)
        << item.grdNotaEntrada->FooterCaption();
    EXPECT_EQ(chaves(SqlNotasEntradaExportacao(563101, 5631)), std::set<double>{})
        << "referenced by the item already";
    // 6 of 10 exported: the save, "Novo" and closing refuse with both totals.
    EXPECT_THROW(item.B_GravaClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), menor);
    EXPECT_THROW(item.B_NovoClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), menor);
    const size_t antes = dialogs_.Messages().size();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs_.Messages().size(), antes + 1);
    EXPECT_EQ(UltimaMensagem(), menor);
    // A remittance reference: typed, more than its lot refused, then 4 of its 8.
    auto remete = [&] {
      ui::ModalRunner runner;
      runner.Then([&](QWidget*) {
        data::Query& r = item.Q_ItemExportacaoSaida;
        r.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(5631);
        remessa.DBEditnotaExit();
        EXPECT_EQ(r.FieldByName("NOTA_SAIDA").AsString(), "8801");
        EXPECT_EQ(r.FieldByName("CLIENTE").AsString(), "TRADING DO PORTO");
        EXPECT_DOUBLE_EQ(r.FieldByName("QUANTIDADE_LOTE").AsFloat(), 8);
        r.FieldByName("NUMERO_RE").SetAsString("RE-2");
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
    EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), std::set<double>{})
        << "a referenced remittance is no longer offered";
    // Changing the reference keeps its remittance without a lookup; the lot listed does not
    // count the reference itself. Another remittance reference for the same invoice is refused.
    ui::ModalRunner altera;
    altera.Then([&](QWidget* f) {
      data::Query& r = item.Q_ItemExportacaoSaida;
      EXPECT_DOUBLE_EQ(remessa.vOldSequencialNotaSaida, 5631);
      const size_t mensagens = dialogs_.Messages().size();
      remessa.DBEditnotaExit();
      EXPECT_EQ(dialogs_.Messages().size(), mensagens);
      EXPECT_DOUBLE_EQ(r.FieldByName("QUANTIDADE_LOTE").AsFloat(), 8);
      r.FieldByName("QUANTIDADE_EXPORTADA").SetAsFloat(5);
      r.FieldByName("NUMERO_RE").SetAsString("RE-3");
      Fecha(remessa, f);
    });
    item.btnAlterarSaidaRef->Click();
    EXPECT_TRUE(altera.Done());
    ui::ModalRunner outra;
    outra.Then([&](QWidget* f) {
      item.Q_ItemExportacaoSaida.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(5631);
      EXPECT_THROW(remessa.DBEditnotaExit(), EAbort);
      EXPECT_EQ(UltimaMensagem(), kNotaExportacaoEsgotada);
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
      return Valor(
                 "SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                 "SEQUENCIAL_NOTA_SAIDA = 5631")
          .AsInteger();
    };
    dialogs_.Answer(ui::ModalResult::No);
    item.btnExcluirRemessaLote->Click();
    EXPECT_EQ(referenciasRemessa(), 1);
    dialogs_.Answer(ui::ModalResult::Yes);
    item.btnExcluirRemessaLote->Click();
    EXPECT_EQ(referenciasRemessa(), 0);
    EXPECT_EQ(item.Q_ItemExportacaoSaida.RecordCount(), 0);
    EXPECT_EQ(chaves(SqlNotasRemessaExportacao(*conn_, "5631")), (std::set<double>{5631}));
    remete();
    EXPECT_EQ(item.Q_ItemExportacaoSaida.RecordCount(), 1);
    // Changing tabs reopens the list in front.
    item.Q_ItemExportacao.Close();
    item.pgExportacao->SetActivePage(item.tbNotaSaidaRef);
    item.pgExportacao->SetActivePage(item.tbNotaEntrada);
    EXPECT_TRUE(item.Q_ItemExportacao.Active());
    // 6 + 4 match the quantity: saved and closed.
    item.B_GravaClick();
    EXPECT_FALSE(w->isVisible());
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT NUMERO_DRAWNBACK FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 563101")
                .AsString(),
            "20260001234");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 563101 AND CODIGO_MATERIAL = 5631 AND "
                  "((SEQUENCIAL_NOTA_ENTRADA = 5631 AND NUMERO_RE = '   ' AND "
                  "QUANTIDADE_EXPORTADA = 6) OR (SEQUENCIAL_NOTA_SAIDA = 5631 AND NUMERO_RE = "
                  "'RE-2' AND QUANTIDADE_EXPORTADA = 4))")
                .AsInteger(),
            2);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO IN (563101, 563102)")
                .AsInteger(),
            2);
}

TEST_F(NotaAvulsaForm, RegrasDoGrupoIcmsPeloCodigoDoProduto) {
  // The demo product 4501 (unit CX, ICMS group 4001) gets a treatment for the region of the
  // customer 4501, made the customer of 5502, and its category 5501; 5641 has no unit and 5642
  // a group without one.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 4501, UF = 'SP' WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  const std::string destino = RegiaoUFCliente(*conn_, 4501);
  ASSERT_FALSE(destino.empty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO, "
      "ICMS_DIFERIDO, CST_CONSUMIDOR_FINAL, ALIQUOTA_CONSUMIDOR_FINAL, "
      "ICMS_DIFERIDO_CONSUMIDOR_FINAL, CODIGO_NATUREZA_OPERACAO) VALUES (5641, 4001, :D, 5501, "
      "'000', 12, 0, 33.33, '040', 18, 66.67, 5101)",
      {Variant(std::stod(destino))});
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_GRUPO_ICMS) VALUES (5641, "
        "'SEM UNIDADE', 4001)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_UNIDADE_MEDIDA, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (5642, 'SEM TRATAMENTO', 'CX', 5649)"})
    conn_->ExecSQL(sql);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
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
    conn_->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = :F WHERE CODIGO_CLIENTE = 4501",
                   {Variant(c.consumidorFinal)});
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_THROW(produto(5641), EAbort);
      EXPECT_EQ(UltimaMensagem(),
                "ATENÇÃO: O produto informado não possui unidade de medida cadastrado. Por favor "
                "verifique no cadastro de produtos!");
      EXPECT_THROW(produto(5642), EAbort);
      EXPECT_EQ(UltimaMensagem(),
                "Verifique o Grupo de ICMS: 5649. Não localizado Item para o "
                "Destino: " +
                    destino + " e Categoria: 5501");
      produto(4501);
      EXPECT_EQ(itens.FieldByName("DESCRICAO").AsString(), "CONTRAFILE BOVINO");
      EXPECT_EQ(itens.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "CX");
      EXPECT_EQ(itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), c.cst);
      EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS").AsFloat(), c.icms);
      EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS_DIFERIDO").AsFloat(), c.diferido);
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
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(564101.0)}));
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    produto(4501);
    EXPECT_EQ(itens.FieldByName("DESCRICAO").AsString(), "CONTRAFILE BOVINO");
    EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS").AsFloat(), 4);
    EXPECT_DOUBLE_EQ(itens.FieldByName("ICMS_DIFERIDO").AsFloat(), 7);
    EXPECT_TRUE(itens.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull());
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

TEST_F(NotaAvulsaForm, IcmsDoItemDesoneracaoCfopEDifal) {
  for (const char* sql :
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
        "UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5591 WHERE CODIGO_CLIENTE = 3001"})
    conn_->ExecSQL(sql);
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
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
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("020");
    item.DBEdit25Exit();
    EXPECT_EQ(n("REDUCAO_BASE_ICMS"), 20);
    EXPECT_NEAR(n("VALOR_DESONERACAO"), 27.2727, 1e-4);
    EXPECT_EQ(n("MOTIVO_DESONERACAO_ICMS"), 9);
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
    EXPECT_EQ(item.Label11->text().toStdString(), "Valor ad rem");
    EXPECT_EQ(item.Label90->text().toStdString(), "Base ICMS Monofásico");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_EQ(item.Label84->text().toStdString(), "Valor Imposto");

    // The customer is in SC, the company in SP: a CFOP within the state is refused.
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5101);
    EXPECT_THROW(item.DBEdit15Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!");
    // The search offers the CFOPs of another state only, and its choice is checked.
    std::set<std::string> oferecidos;
    ui::ModalRunner pesquisa;
    pesquisa.Then([&](QWidget* p) {
      auto* dlg = dynamic_cast<SearchDialogBase*>(p);
      ASSERT_NE(dlg, nullptr);
      for (dlg->Query.First(); !dlg->Query.Eof(); dlg->Query.Next())
        oferecidos.insert(dlg->Query.Fields(1).AsString());
      ASSERT_TRUE(dlg->Query.Locate(dlg->Query.Fields(1).FieldName(), {Variant("6101")}));
      dlg->B_OK->Click();
    });
    item.b_NaturezaOperacao->Click();
    EXPECT_TRUE(pesquisa.Done());
    EXPECT_EQ(oferecidos, (std::set<std::string>{"6101"}));
    EXPECT_EQ(n("CODIGO_NATUREZA_OPERACAO"), 6101);
    EXPECT_EQ(itens.FieldByName("DESCRICAO_NATUREZA_OPERACAO").AsString(),
              "VENDA DE PRODUÇÃO DO ESTABELECIMENTO");
    EXPECT_TRUE(difalVisivel());

    // A non-taxpayer: single base over the ICMS base, the whole DIFAL to the destination.
    itens.FieldByName("ICMS").SetAsFloat(12);
    itens.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(1000);
    itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(120);
    itens.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetAsFloat(18);
    itens.FieldByName("PERCENTUAL_COMBATE_POBREZA").SetAsFloat(2);
    const size_t antes = dialogs_.Messages().size();
    item.btnCalculoDifal1Click();
    EXPECT_EQ(dialogs_.Messages().size(), antes) << "nothing to ask while the values are empty";
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 60, 1e-9);
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_REM"), 0, 1e-9);
    EXPECT_NEAR(n("VALOR_COMBATE_POBREZA"), 20, 1e-9);
    EXPECT_EQ(n("PERCENTUAL_ICMS_INTER_PART"), 100);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "U");
    // Computed values are recomputed only after the question.
    itens.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetAsFloat(17);
    dialogs_.Answer(ui::ModalResult::No);
    item.btnCalculoDifal1Click();
    EXPECT_EQ(UltimaMensagem(),
              "Deseja recalcular o DIFAL? Os valores da aba DIFAL serão atualizados.");
    EXPECT_NEAR(n("VALOR_ICMS_INTER_UF_DESTINO"), 60, 1e-9);
    // A taxpayer final consumer whose ICMS group computes no DIFAL: told, and nothing computed.
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET NAO_CONTRIBUINTE_ICMS = 0, CONSUMIDOR_FINAL = 1 WHERE "
        "CODIGO_CLIENTE = 3001");
    dialogs_.Answer(ui::ModalResult::Yes);
    item.btnCalculoDifal1Click();
    EXPECT_EQ(UltimaMensagem(), kDifalNaoConfigurado);
    EXPECT_EQ(n("VALOR_ICMS_INTER_UF_DESTINO") + n("VALOR_ICMS_INTER_UF_REM") +
                  n("VALOR_COMBATE_POBREZA"),
              0);
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "N");
    // A customer with a valid SUFRAMA registration takes the plain relief: rate x total.
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = "
        "TO_DATE('31/12/2027', 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 3001");
    itens.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(7);
    item.DBEditaliqdesonExit();
    EXPECT_NEAR(n("VALOR_DESONERACAO"), RedondaValores(0.07 * n("VALOR_TOTAL"), 2), 1e-9);
    EXPECT_GT(n("VALOR_DESONERACAO"), 0);
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT CODIGO_NATUREZA_OPERACAO || '|' || FORMA_CALCULO_DIFAL || '|' || "
                  "CODIGO_SITUACAO_TRIBUTARIA FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsString(),
            "6101|N|000");
}

TEST_F(NotaAvulsaForm, SituacoesIpiEPisCofinsDoItem) {
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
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
    itens.FieldByName("BASE_PIS_MANUAL").SetAsFloat(1);
    item.LiberaBases();
    EXPECT_TRUE(item.DBEdt_BaseCalculoPIS->isEnabled());
    itens.FieldByName("BASE_CALCULO_PIS").SetAsFloat(800);
    item.Recalcula();
    EXPECT_EQ(n("BASE_CALCULO_PIS"), 800);
    EXPECT_NEAR(n("VALOR_PIS_NFE"), 13.2, 1e-9);
    itens.FieldByName("BASE_PIS_MANUAL").SetAsFloat(0);
    item.Recalcula();
    EXPECT_NE(n("BASE_CALCULO_PIS"), 800);
    // An unknown code is refused and kept.
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("98");
    EXPECT_THROW(item.DBEdit43Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Situação Tributária não cadastrada!");
    EXPECT_EQ(s("SITUACAO_TRIBUTARIA_COFINS"), "01");
    // Exempt: rates and values go, the bases stay.
    const double base = n("BASE_CALCULO_PIS");
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("07");
    item.DBEdit43Exit();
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
    item.DBEdit25Exit();
    EXPECT_EQ(n("VALOR_ICMS_ST"), 113.8);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_EQ(n("BASE_CALCULO_ICMS_ST") + n("ALIQUOTA_ICMS_ST") + n("VALOR_ICMS_ST"), 0);
    EXPECT_FALSE(item.edtAliquotaP->isEnabled());
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT SITUACAO_TRIBUTARIA_IPI || '|' || DESCRICAO_SITUACAO_IPI || '|' || "
                  "SITUACAO_TRIBUTARIA_COFINS FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
                  "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsString(),
            "53|Saída não tributada|49");
  EXPECT_EQ(Valor("SELECT IPI_VALOR FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsFloat(),
            0);
}

TEST_F(NotaAvulsaForm, IssDeUmaNotaDeServicoEletronica) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 5503 WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    struct Caso {
      double iss, valor;
    };
    for (const Caso& c : {Caso{5, 22.5}, Caso{0, 0}}) {
      itens.FieldByName("ISS").SetAsFloat(c.iss);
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
    for (const char* pagina : {"tsICMS", "tbICMSST", "TabDIFAL", "tsOutros", "TabSheetComplemento"})
      EXPECT_FALSE(visivel(pagina)) << pagina;
    EXPECT_FALSE(item.DBEdiBaseISS->isEnabled());
    EXPECT_FALSE(item.DBEdiVALORiss->isEnabled());
    itens.FieldByName("ISS").SetAsFloat(2);
    item.DBEditBaseISS->OnExit();
    EXPECT_NEAR(n("VALOR_ISS"), 9, 1e-9);
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
}

// The invoice 5502 sold to the customer 4501, whose region gets a treatment of the demo ICMS
// group 4001 in the category 5501.
void TratamentoDaNota5502(db::Connection& conn) {
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 4501, UF = 'SP' WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
      "CODIGO_NATUREZA_OPERACAO) VALUES (5651, 4001, :D, 5501, '000', 12, 5101)",
      {Variant(std::stod(RegiaoUFCliente(conn, 4501)))});
}

TEST_F(NotaAvulsaForm, ProdutoOuServicoDoItem) {
  TratamentoDaNota5502(*conn_);
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, "
        "HABILITA_FATURAMENTO) VALUES (5651, 'FRETE BLOQUEADO', 'S', 0)",
        "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (5652, "
        "'SERVIÇO SEM UNIDADE', 'S')",
        "UPDATE KAPRO_MAT.MATERIAL SET ID_CLASSIFICACAO_FISCAL = 4501 WHERE CODIGO_MATERIAL = 5541",
        "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 391",
        "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "PRECO_TABELA) VALUES (391, 5542, 31.5)"})
    conn_->ExecSQL(sql);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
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
      const size_t antes = dialogs_.Messages().size();
      itens.FieldByName("TIPO").SetAsString(c.tipo);
      itens.FieldByName("CODIGO_PRODUTO").SetValue(Variant());
      itens.FieldByName("CODIGO_MATERIAL").SetValue(Variant());
      if (c.codigo != 0) itens.FieldByName(c.campo).SetAsFloat(c.codigo);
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
    item.RadiveDBRadioGroup1->SetItemIndex(1);
    item.RadiveDBRadioGroup1Click();
    EXPECT_EQ(texto("TIPO"), "S");
    EXPECT_EQ(item.lblProduto->text().toStdString(), "Serviço");
    for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA",
                          "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_NATUREZA_OPERACAO"})
      EXPECT_TRUE(itens.FieldByName(c).IsNull()) << c;
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE").AsFloat(), 0);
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
    EXPECT_TRUE(itens.FieldByName("SEQUENCIAL_PRODUTO").IsNull());
    EXPECT_TRUE(itens.FieldByName("CODIGO_NCM").IsNull());
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 952 WHERE CODIGO_MATERIAL = 5541");
    item.edtProdutoExit();
    EXPECT_EQ(texto("CODIGO_NCM"), "16010000");
    EXPECT_EQ(texto("ID_CLASSIFICACAO_FISCAL"), "4501");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
}

TEST_F(NotaAvulsaForm, AlmoxarifadoDoItem) {
  TratamentoDaNota5502(*conn_);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  auto almoxarifado = [&](double codigo) {
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(codigo);
    item.edtAlmoxarifadoExit();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    EXPECT_THROW(item.edtAlmoxarifadoExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "É Necessário Informar o Produtos!");
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    // The warehouse 951 of the company does not stock the material 5542.
    almoxarifado(951);
    EXPECT_EQ(UltimaMensagem(),
              "Almoxarifado não localizado ou inativo!\rVerifique se o código foi digitado "
              "corretamente.");
    EXPECT_TRUE(itens.FieldByName("CODIGO_ALMOXARIFADO").IsNull());
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_ALMOXARIFADO").IsNull());
    almoxarifado(952);
    EXPECT_EQ(itens.FieldByName("DESCRICAO_ALMOXARIFADO").AsString(), "CAMARA FRIA 2");
    almoxarifado(0);
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_ALMOXARIFADO").IsNull());
    // The item's before-post refuses a warehouse without the material's stock.
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(951);
    EXPECT_THROW(itens.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Almoxarifado não cadastrado para este material, verifique o cadastro de Materiais "
              "na Aba Estoque.");
    itens.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    itens.FieldByName("QUANTIDADE").SetAsFloat(2);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(40);
    item.Grava();
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT CODIGO_ALMOXARIFADO || ' ' || CODIGO_MATERIAL FROM "
                  "KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = 5502 AND "
                  "CODIGO_PRODUTO = 5542")
                .AsString(),
            "952 5542");
}

TEST_F(NotaAvulsaForm, DifalStECreditoPresumidoDoGrupoNoItemNovo) {
  TratamentoDaNota5502(*conn_);
  for (const char* sql :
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
        "ID_CLASSIFICACAO_FISCAL, PERCENTUAL_FUNDO_POBREZA) VALUES (5651, 'SP', 5542, 1)"})
    conn_->ExecSQL(sql);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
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
    EXPECT_DOUBLE_EQ(numero("PERCENTUAL_ICMS_INTER_PART"), 100);
    EXPECT_DOUBLE_EQ(numero("PERCENTUAL_COMBATE_POBREZA"), 2) << "the group's own rate";
    EXPECT_DOUBLE_EQ(numero("REDUCAO_BASE_ICMS_ST"), 10);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_ICMS_ST"), 18);
    EXPECT_EQ(itens.FieldByName("IVA_INCISO").AsString(), "A1");
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_DESONERACAO"), 7);
    EXPECT_DOUBLE_EQ(numero("POSSUI_RESOLUCAO_ICMS_SEFAZ"), 1);
    EXPECT_EQ(item.V_PossuiResolucaoSefaz_33, 1);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_CREDITO_PRESUMIDO"), 3);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_CREDITO_PRESUMIDO_MT"), 1.5);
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

TEST_F(NotaAvulsaForm, DescontosEValoresDigitaveisDoItem) {
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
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
    item.ValorEditado(false);
    ASSERT_DOUBLE_EQ(numero("VALOR_TOTAL"), 100);
    struct Caso {
      const char* nome;
      bool percentual;
      double digitado;
      double percentualDepois, valorDepois;
      const char* campoDepois;
    };
    item.campoDesconto = "";
    for (const Caso& c : {Caso{"percent", true, 10, 10, 10, "PERC"},
                          Caso{"negative percent changes nothing", true, -5, -5, 10, "PERC"},
                          Caso{"zero percent clears the value", true, 0, 0, 0, "PERC"},
                          Caso{"value", false, 20, 20, 20, "VALOR"},
                          Caso{"zero value clears the percent", false, 0, 0, 0, "VALOR"}}) {
      SCOPED_TRACE(c.nome);
      itens.FieldByName(c.percentual ? "DESCONTO_PERCENTUAL" : "DESCONTO_VALOR")
          .SetAsFloat(c.digitado);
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
    EXPECT_EQ(item.v_lancar_item_valor_total, 1);
    EXPECT_FALSE(item.edtUnitario->isEnabled());
    EXPECT_TRUE(item.edtTotal->isEnabled());
    item.ValorEditado(true);
    EXPECT_TRUE(item.edtUnitario->isEnabled());
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(total.Done());
}

TEST_F(NotaAvulsaForm, PaginaDeImpostosDaNotaComplementarEDoIva) {
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_COMPLEMENTO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 5501");
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto visivel = [](ui::PageControl* p, QWidget* pagina) {
    return p->isTabVisible(p->indexOf(pagina));
  };
  auto icms = [&] { return item.PageControl1->findChild<QWidget*>("tsICMS"); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(item.v_nota_complementar, 1);
    EXPECT_TRUE(visivel(item.PageControl1, item.TabSheetComplemento));
    EXPECT_FALSE(visivel(item.PageControl1, icms()));
    EXPECT_FALSE(visivel(item.pcImpostosComplemento, item.tsIVA));
    EXPECT_TRUE(visivel(item.pcImpostosComplemento, item.tsPIS));
    // PIS and COFINS follow the typed base and rate, an empty one counting as 0.
    itens.FieldByName("BASE_CALCULO_PIS").SetAsFloat(1000);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
    item.ImpostoComplementoExit(true);
    EXPECT_DOUBLE_EQ(numero("VALOR_PIS_NFE"), 16.5);
    itens.FieldByName("BASE_CALCULO_COFINS").SetAsFloat(1000);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetValue(Variant());
    item.ImpostoComplementoExit(false);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_COFINS"), 0);
    EXPECT_DOUBLE_EQ(numero("VALOR_COFINS_NFE"), 0);
    // The situations are named; an unknown one leaves the name empty without a message.
    const size_t mensagens = dialogs_.Messages().size();
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("49");
    item.DBEdit29Exit();
    EXPECT_EQ(itens.FieldByName("DESCRICAO_SITUACAO_PIS").AsString(), "Outras operações de saída");
    itens.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString("98");
    item.DBEdit40Exit();
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_COFINS").IsNull());
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    // An interstate CFOP opens the complement page's DIFAL tab, never the goods one; its
    // "Calcular" runs the DIFAL (no destination rate: no DIFAL).
    for (const char* cfop : {"6101", "5101"}) {
      itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsString(cfop);
      item.ConfiguraAbaDifal();
      EXPECT_EQ(visivel(item.pcImpostosComplemento, item.TabSheetDifal), cfop[0] == '6') << cfop;
      EXPECT_FALSE(visivel(item.PageControl1, item.TabDIFAL)) << cfop;
    }
    itens.FieldByName("FORMA_CALCULO_DIFAL").SetAsString("U");
    item.btnCalculoDifal2->Click();
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "N");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // A company of the IVA country: the IVA tab alone, its "Rubro" checked.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  ui::ModalRunner iva;
  iva.Then([&](QWidget* w) {
    EXPECT_TRUE(visivel(item.PageControl1, item.TabSheetComplemento));
    EXPECT_FALSE(visivel(item.PageControl1, item.tsPatrimonio));
    EXPECT_TRUE(visivel(item.pcImpostosComplemento, item.tsIVA));
    EXPECT_FALSE(visivel(item.pcImpostosComplemento, item.tsPIS));
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.edtRubroExit();
    EXPECT_EQ(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(),
              "Tributada integralmente");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("999");
    EXPECT_THROW(item.edtRubroExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Rubro inválido ou não cadastrado!");
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").IsNull());
    const size_t mensagens = dialogs_.Messages().size();
    itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetAsString("X");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("  ");
    item.edtRubroExit();
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").IsNull());
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(iva.Done());
}

// A complement invoice of the e-invoice 5520: a new item takes the CFOP and the tax rules of
// that invoice's item of the same product, or of its first item; a modified item keeps its own.
TEST_F(NotaAvulsaForm, ImpostosDaNotaReferenciada) {
  TratamentoDaNota5502(*conn_);
  for (const char* sql :
       {"UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_COMPLEMENTO = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 5501",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL_REFERENCIA = 5520 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 5502",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
        "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('070', "
        "'Com redução e substituição', 1, 1, 1)",
        "UPDATE KAPRO_NFE.ITEM_NOTA SET CST_ICMS = '070', MODALIDADE_ICMS_ST = 4, ALIQUOTA_ICMS_ST "
        "= 17, "
        "ALIQUOTA_REDUCAO_ST = 10, IVA_INCISO = 'II', ALIQ_ICMS_INTERNA_UF_DESTINO = 19, "
        "PERCENTUAL_ICMS_INTER_PART = 100, ALIQ_INT_REDUCAO_DEST_DIFAL = 5, ALIQUOTA_ICMS_INTER = "
        "7, PERCENTUAL_COMBATE_POBREZA = 2 WHERE ID_ITEM_NOTA = 552002"})
    conn_->ExecSQL(sql);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  struct Copia {
    const char* produto;
    double codigo;
    std::vector<std::pair<const char*, const char*>> campos;  // column, value as text
  };
  const Copia picanha{"the e-invoice's item of the product",
                      5542,
                      {{"CODIGO_NATUREZA_OPERACAO", "5101"},
                       {"DESCRICAO_NATUREZA_OPERACAO", "VENDA DE PRODUCAO DO ESTABELECIMENTO"},
                       {"CODIGO_SITUACAO_TRIBUTARIA", "070"},
                       {"DESCRICAO_SITUACAO_TRIBUTARIA", "Com redução e substituição"},
                       {"ICMS", "18"},
                       {"REDUCAO_BASE_ICMS", "33.33"},
                       {"MODALIDADE_ICMS", "3"},
                       {"ICMS_DIFERIDO", "0"},
                       {"MODALIDADE_ICMS_ST", "4"},
                       {"ALIQUOTA_ICMS_ST", "17"},
                       {"REDUCAO_BASE_ICMS_ST", "10"},
                       {"SITUACAO_TRIBUTARIA_IPI", "50"},
                       {"DESCRICAO_SITUACAO_IPI", "Saída tributada"},
                       {"IPI", "5"},
                       {"SITUACAO_TRIBUTARIA_PIS", "06"},
                       {"DESCRICAO_SITUACAO_PIS", "Operação tributável a alíquota zero"},
                       {"SITUACAO_TRIBUTARIA_COFINS", "06"},
                       {"DESCRICAO_SITUACAO_COFINS", "Operação tributável a alíquota zero"},
                       {"ALIQUOTA_PERCENTUAL_PIS", "0"},
                       {"ALIQUOTA_PERCENTUAL_COFINS", "0"},
                       {"IVA_INCISO", "II"},
                       {"ALIQ_ICMS_INTERNA_UF_DESTINO", "19"},
                       {"PERCENTUAL_ICMS_INTER_PART", "100"},
                       {"ALIQ_INT_REDUCAO_DEST_DIFAL", "5"},
                       {"ALIQUOTA_ICMS_INTER", "7"},
                       {"PERCENTUAL_COMBATE_POBREZA", "2"}}};
  const Copia contrafile{"a product the e-invoice lacks takes its first item",
                         4501,
                         {{"CODIGO_SITUACAO_TRIBUTARIA", "000"},
                          {"DESCRICAO_SITUACAO_TRIBUTARIA", "Tributada integralmente"},
                          {"ICMS", "12"},
                          {"REDUCAO_BASE_ICMS", "0"},
                          {"SITUACAO_TRIBUTARIA_IPI", "53"},
                          {"DESCRICAO_SITUACAO_IPI", "Saída não tributada"},
                          {"SITUACAO_TRIBUTARIA_PIS", "01"},
                          {"SITUACAO_TRIBUTARIA_COFINS", "01"},
                          {"ALIQUOTA_PERCENTUAL_PIS", "1.65"},
                          {"ALIQUOTA_PERCENTUAL_COFINS", "7.6"},
                          {"MODALIDADE_ICMS_ST", ""},
                          {"IVA_INCISO", ""},
                          {"ALIQ_ICMS_INTERNA_UF_DESTINO", ""}}};
  auto texto = [&](const char* c) {
    const Variant v = itens.FieldByName(c).Value();
    if (v.IsNullOrEmpty() || v.Type() == VarType::String) return v.AsString();
    std::ostringstream numero;
    numero << v.AsFloat();
    return numero.str();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (const Copia* c : {&picanha, &contrafile}) {
      SCOPED_TRACE(c->produto);
      itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(c->codigo);
      item.edtProdutoExit();
      for (const auto& [campo, valor] : c->campos) EXPECT_EQ(texto(campo), valor) << campo;
    }
    EXPECT_EQ(item.lblSituacaoIcms2->text().toStdString(), "Tributada integralmente");
    EXPECT_EQ(item.lblSituacaoIpi2->text().toStdString(), "Saída não tributada");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  const std::string cst = texto("CODIGO_SITUACAO_TRIBUTARIA"), icms = texto("ICMS");
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    EXPECT_EQ(texto("CODIGO_SITUACAO_TRIBUTARIA"), cst);
    EXPECT_EQ(texto("ICMS"), icms);
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

// METODO_B: a product's PIS/COFINS come from its classification's rule; a CFOP whose rule
// names no situation is refused and empties them; a product without classification is refused.
TEST_F(NotaAvulsaForm, PisCofinsDaClassificacaoNoMetodoB) {
  TratamentoDaNota5502(*conn_);
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET METODO_PIS_COFINS = 'METODO_B'",
        "UPDATE KAPRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = 0 WHERE CODIGO_CLIENTE = 4501",
        "UPDATE KAPRO_VEN.ENTIDADE SET TIPO_ENTIDADE = 'J' WHERE ID_ENTIDADE = (SELECT "
        "ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 4501)",
        "UPDATE KAPRO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_SITUACAO_PIS_COFINS = '01', "
        "ALIQUOTA_PIS = 1.65, ALIQUOTA_COFINS = 7.6, ID_NATUREZA_RECEITA_PIS_COFINS = 301 WHERE "
        "ID_CLASSIFICACAO_FISCAL = 5542"})
    conn_->ExecSQL(sql);
  lista_->AtualizaLista();
  Vai(5502);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  auto texto = [&](const char* c) { return itens.FieldByName(c).AsString(); };
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    itens.FieldByName("TIPO").SetAsString("P");
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    EXPECT_EQ(texto("SITUACAO_TRIBUTARIA_PIS"), "01");
    EXPECT_EQ(texto("SITUACAO_TRIBUTARIA_COFINS"), "01");
    EXPECT_EQ(texto("DESCRICAO_SITUACAO_PIS"), "Operação tributável com alíquota básica");
    EXPECT_EQ(texto("DESCRICAO_SITUACAO_COFINS"), "Operação tributável com alíquota básica");
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_PIS"), 1.65);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_COFINS"), 7.6);
    EXPECT_DOUBLE_EQ(numero("ID_NATUREZA_RECEITA_PIS_COFINS"), 301);
    // The CFOP's variation without a situation.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_FISCAL_PC, "
        "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO) VALUES (5542, 5542, 5102)");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
        "TIPO_NATUREZA, OPERACAO) VALUES (5102, 'Venda de mercadoria', 'DE', 'S')");
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5102);
    EXPECT_THROW(item.DBEdit15Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "O Código da situação tributária para PIS/COFINS deve ser preenchido no cadastro "
              "de classificação fiscal: 5542 para variação por cfop: 5102");
    for (const char* c :
         {"SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "DESCRICAO_SITUACAO_PIS", "ID_NATUREZA_RECEITA_PIS_COFINS", "SITUACAO_TRIBUTARIA_COFINS"})
      EXPECT_TRUE(itens.FieldByName(c).IsNull()) << c;
    EXPECT_EQ(item.old_produto, "0");
    // Leaving the product again looks it up again; without classification it is refused.
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = NULL WHERE "
        "CODIGO_PRODUTO = 5542");
    EXPECT_THROW(item.edtProdutoExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Classificação Fiscal não informada para o produto selecionado, deve ser informada "
              "no Cadastro do produto! Verifique também se o almoxarifado padrão está "
              "preenchido!");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // Saved without a PIS situation, an item takes its classification's rule.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET ID_CLASSIFICACAO_FISCAL = 5542, "
      "SITUACAO_TRIBUTARIA_PIS = NULL WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5503");
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  ui::ModalRunner grava;
  grava.Then([&](QWidget* w) {
    item.Grava();
    EXPECT_EQ(itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsString(), "01");
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(grava.Done());
  EXPECT_EQ(Valor("SELECT SITUACAO_TRIBUTARIA_PIS || '|' || SITUACAO_TRIBUTARIA_COFINS FROM "
                  "KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5503")
                .AsString(),
            "01|01");
  EXPECT_DOUBLE_EQ(Valor("SELECT ALIQUOTA_PERCENTUAL_COFINS FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
                         "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5503")
                       .AsFloat(),
                   7.6);
}

TEST_F(NotaAvulsaForm, IpiNaBaseDoIcmsETributacaoMonofasicaDoProduto) {
  // Invoice 87100 (category 4501, customer 4501 of SP) holds 1000 litres of the monophasic
  // diesel 87100 (blend index 14%) under CST 015 at 1.17 per litre; the beef cut 4501's IPI
  // enters the ICMS base in that category. A CST 061 treatment of the diesel: retained before
  // at 1.2 per litre.
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
        "CODIGO_TIPO_TRIBUTACAO, TRIBUTACAO_MONOFASICA) VALUES ('061', 'Cobrada anteriormente "
        "por tributação monofásica', 1, 1)",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
        "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ADREMICMSRET) "
        "VALUES (87101, 87100, 1, 4501, '061', 0, 1.2)"})
    conn_->ExecSQL(sql);
  Vai(87100);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  d.AbreDetalhes();
  data::Query& itens = d.Q_Item_Servico;
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto produto = [&](double codigo) {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(codigo);
    item.edtProdutoExit();
  };
  ui::ModalRunner novo;
  novo.Then([&](QWidget* w) {
    // The IPI value typed at a rate of 0 enters the ICMS base by the product's rule, and leaves
    // it once the rule is gone (taken again on leaving the code, even unchanged).
    produto(4501);
    EXPECT_TRUE(item.Pn_TributacaoMonofasica->isHidden());
    EXPECT_EQ(item.V_SomaIpiBaseCalculoIcms, 1);
    itens.FieldByName("QUANTIDADE").SetAsFloat(10);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(10);
    itens.FieldByName("IPI").SetAsFloat(0);
    itens.FieldByName("IPI_VALOR").SetAsFloat(12.5);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("IPI_VALOR"), 12.5);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 112.5);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 13.5);
    conn_->ExecSQL(
        "DELETE FROM KAPRO_MAT.REGRA_IPI_BASE_ICMS WHERE ID_REGRA_IPI_BASE_ICMS = 87100");
    produto(4501);
    EXPECT_EQ(item.V_SomaIpiBaseCalculoIcms, 0);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 100);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 12);
    // The diesel: the group's CST 015 and ad rem rate, the panel, the base in litres less the
    // blend, which the retention takes: 200 litres, 28 of them blend.
    produto(87100);
    EXPECT_FALSE(item.Pn_TributacaoMonofasica->isHidden());
    EXPECT_EQ(itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "015");
    EXPECT_DOUBLE_EQ(n("ICMS"), 1.17);
    EXPECT_DOUBLE_EQ(n("ADREMICMSRETEN"), 1.17);
    EXPECT_DOUBLE_EQ(n("PERCENTUAL_INDICE_MISTURA"), 14);
    EXPECT_EQ(itens.FieldByName("CODIGO_PRODUTO_ANP").AsString(), "820101034");
    EXPECT_TRUE(item.BEdt_adRemICMSReten->isEnabled());
    EXPECT_FALSE(item.DBEdit10->isEnabled()) << "CST 015 takes the group's reduction";
    itens.FieldByName("QUANTIDADE").SetAsFloat(200);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(6);
    itens.FieldByName("IPI_VALOR").SetAsFloat(0);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("VALOR_TOTAL"), 1200);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 172);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 201.24);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 28);
    EXPECT_DOUBLE_EQ(n("VICMSMONORETEN"), 32.76);
    itens.FieldByName("ADREMICMSRETEN").SetAsFloat(2);
    item.AdRemExit(true);
    EXPECT_DOUBLE_EQ(n("VICMSMONORETEN"), 56);
    EXPECT_EQ(item.Label11->text().toStdString(), "Valor ad rem");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(novo.Done());

  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(87100.0)}));
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    EXPECT_FALSE(item.Pn_TributacaoMonofasica->isHidden()) << "a monophasic product";
    itens.FieldByName("QUANTIDADE").SetAsFloat(500);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 430);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 503.1);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 70);
    // CST 061: no own ICMS; the quantity retained before at the group's rate.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("061");
    item.DBEdit25Exit();
    EXPECT_DOUBLE_EQ(n("ICMS"), 0);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 0);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 0);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 0);
    EXPECT_DOUBLE_EQ(n("PERCENTUAL_INDICE_MISTURA"), 0);
    EXPECT_DOUBLE_EQ(n("ADREMICMSRET"), 1.2);
    EXPECT_DOUBLE_EQ(n("QBCMONORET"), 500);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 600);
    EXPECT_TRUE(item.Edt_adRemICMSRet->isEnabled());
    EXPECT_FALSE(item.BEdt_adRemICMSReten->isEnabled());
    EXPECT_FALSE(item.DBEdit6->isEnabled());
    itens.FieldByName("ADREMICMSRET").SetAsFloat(1.5);
    item.AdRemExit(false);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 750);
    // An ordinary CST: the monophasic columns go.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_DOUBLE_EQ(n("QBCMONORET"), 0);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 0);
    EXPECT_FALSE(item.Edt_adRemICMSRet->isEnabled());
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

TEST_F(NotaAvulsaForm, ItemDeTransferenciaDeIcms) {
  // Invoice 5501's item 5501 (CST 000 at 12%) under a situation not taxed: an ICMS transfer
  // category keeps the rate and value, another clears them; on a transfer the situation exit
  // starts over without them, and 090 opens the rate, the value and the base's release box.
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
        "CODIGO_TIPO_TRIBUTACAO) VALUES ('041', 'Não tributada', 2)",
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
        "CODIGO_TIPO_TRIBUTACAO) VALUES ('090', 'Outras', 3)"})
    conn_->ExecSQL(sql);
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& itens = d.Q_Item_Servico;
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  for (int transferencia : {0, 1}) {
    SCOPED_TRACE(transferencia);
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_TRANSFERENCIA_ICMS = :T WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 5501",
        {Variant(transferencia)});
    d.AbreDetalhes();
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(item.NFE_transferencia_icms, transferencia);
      itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("041");
      itens.FieldByName("ICMS").SetAsFloat(12);
      itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(120);
      itens.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(10);
      item.DBEdit18Exit();
      EXPECT_DOUBLE_EQ(n("ICMS"), transferencia ? 12 : 0);
      EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), transferencia ? 120 : 0);
      EXPECT_DOUBLE_EQ(n("REDUCAO_BASE_ICMS"), transferencia ? 10 : 0);
      itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("090");
      item.DBEdit25Exit();
      EXPECT_EQ(item.DBEdit20->ReadOnly(), transferencia == 0);
      if (transferencia) {
        EXPECT_DOUBLE_EQ(n("ICMS"), 0);
        EXPECT_FALSE(item.DBEdit19->isEnabled()) << "the base follows its release box";
        EXPECT_TRUE(item.DBEdit6->isEnabled());
        EXPECT_TRUE(item.chkLiberadaBaseICMS->isEnabled());
      }
      Fecha(item, w);
    });
    item.AlteraRegistro(itens);
    EXPECT_TRUE(runner.Done());
  }
}

TEST_F(NotaAvulsaForm, FormatoDoIcmsStRetido) {
  // A situation with substitution opens the format list (empty first, then the two formats);
  // the chosen one is stored with the item (the demo's 060, charged before by substitution).
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& itens = d.Q_Item_Servico;
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_FALSE(item.cxFormato->isEnabled());
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("060");
    item.DBEdit25Exit();
    EXPECT_TRUE(item.cxFormato->isEnabled());
    std::vector<std::string> formatos;
    for (item.Q_ICMSST.First(); !item.Q_ICMSST.Eof(); item.Q_ICMSST.Next())
      formatos.push_back(item.Q_ICMSST.FieldByName("CODIGO").AsString() + "|" +
                         item.Q_ICMSST.FieldByName("DESCRICAO").AsString());
    EXPECT_EQ(formatos, (std::vector<std::string>{
                            "|", "1|ICMS Retido por ST",
                            "2|ICMS/ST Apurado no Momento da Entrada no Estabelecimento"}));
    itens.FieldByName("FORMATO_ICMS_ST_RETIDO").SetAsInteger(2);
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT FORMATO_ICMS_ST_RETIDO FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsInteger(),
            2);
}

// Money in cents and weights in grams on the invoice row: the freight shows two decimals.
TEST_F(NotaAvulsaForm, FreteEmCentavos) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET FRETE = 1234.5, PESO_BRUTO = 12.5 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5501");
  lista_->AtualizaLista();
  Vai(5501);
  EXPECT_EQ(lista_->Q_Nota_Saida.FieldByName("FRETE").DisplayText(), "1.234,50");
  EXPECT_EQ(lista_->Q_Nota_Saida.FieldByName("PESO_BRUTO").DisplayText(), "12,500");
}

}  // namespace kapro::avulsa
