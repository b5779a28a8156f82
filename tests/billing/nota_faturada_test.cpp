// The billed-invoice list over the demo database, offscreen: the invoices of a load list with
// their state, totals and counters, the commands each row allows, manual addition (numbering,
// refusals, a row without number removed) and the billing form holding the list.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"
#include "billing/faturamento/U_Nota_Faturada_Dialogos.h"
#include "billing/faturamento/U_Nota_Fiscal_Cancela.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "billing/faturamento/telas_externas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/reports/U_Preview.h"
#include "freight/U_Fretes_CTRC.h"
#include "freight/U_GerarFrete.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/chamador.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "servicos/U_NFe.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

using faturamento::TF_AtualizaObservacaoNota;
using faturamento::TF_Faturamento_Mensagem;
using faturamento::TF_Faturamento_Nota_Saida;
using faturamento::TF_Faturamento_Nota_Saida_Item;
using faturamento::TF_Nota_Faturada;
using faturamento::TF_Nota_Faturada_Volumes;
using faturamento::TF_Nota_Fiscal_Cancela;
using faturamento::TF_Numero_Nota;
using TF_Nota_Faturada_Contrato = kapro::TF_Nota_Faturada;

class NotaFaturada : public testing::MesaDemo {
 protected:
  NotaFaturada() : MesaDemo("kapro-nota-faturada") {}
  void SetUp() override {
    MesaDemo::SetUp();
    database::testing::ParametrosVendas(*conn_, 1, "SERIE", "'1'");
  }
  void TearDown() override {
    form_.reset();
    MesaDemo::TearDown();
  }
  // The list shown on `romaneio` of company 1 as the billing form would hand it over.
  TF_Nota_Faturada& Abre(double romaneio, bool distribuido = false) {
    RomaneioNotaFaturada r;
    r.romaneio = romaneio;
    r.empresa = r.empresaCombo = 1;
    r.distribuido = distribuido;
    form_ = std::make_unique<TF_Nota_Faturada>(*conn_, [r] { return r; });
    form_->Show();
    return *form_;
  }
  // Adds an invoice through the list's detail form: customer 5001, category 3401, order 340401,
  // 10,00; `antes` looks at the new row before it is typed.
  void AdicionaNota(TF_Nota_Faturada& f, const std::function<void(data::Query&)>& antes) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* detalhe = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
      ASSERT_NE(detalhe, nullptr);
      data::Query& q = f.Q_Nota_Fiscal;
      antes(q);
      q.FieldByName("CODIGO_CLIENTE").SetAsFloat(5001);
      q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(3401);
      q.FieldByName("SEQUENCIAL_PEDIDO").SetAsFloat(340401);
      q.FieldByName("VALOR_TOTAL").SetAsFloat(10);
      detalhe->B_Grava->Click();
      ui::CloseWindow(w);
    });
    f.b_Adiciona->Click();
  }
  void Vai(TF_Nota_Faturada& f, const char* nota) {
    ASSERT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string(nota))})) << nota;
  }

  std::unique_ptr<TF_Nota_Faturada> form_;
};

TEST_F(NotaFaturada, ListaAsNotasDoRomaneioComSituacaoTotaisEContadores) {
  // A standalone invoice on the same load list is never listed (a cancelled one: the total
  // leaves it out too).
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "SEQUENCIAL_ROMANEIO, ORIGEM, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, VALOR_TOTAL, "
      "SITUACAO) VALUES (341199, 1, '9999', '1', 3411, 'M', 5001, 3401, 50, 'C')");
  TF_Nota_Faturada& f = Abre(3411);
  EXPECT_EQ(f.windowTitle().toStdString(), "Notas Faturadas  -  Romaneio: 3411");
  data::Query& q = f.Q_Nota_Fiscal;
  ASSERT_EQ(q.RecordCount(), 2);
  struct Linha {
    const char *nota, *situacao, *fantasia, *boleto, *duplicata;
  } linhas[] = {{"9009", "Cancelada", "SABOR DO CAMPO", "", ""},
                {"9010", "Denegada", "NORTE ALIMENTOS", "", ""}};
  for (const Linha& l : linhas) {
    Vai(f, l.nota);
    EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), l.situacao) << l.nota;
    EXPECT_EQ(q.FieldByName("NOME_FANTAZIA").AsString(), l.fantasia) << l.nota;
    EXPECT_EQ(q.FieldByName("LINHA").AsFloat(), 2);
    EXPECT_EQ(q.FieldByName("MAIOR_NOTA").AsFloat(), 9010);
    // Cancelled and denied invoices print nothing and cannot be cancelled.
    EXPECT_FALSE(f.b_imprime_nota->isEnabled()) << l.nota;
    EXPECT_FALSE(f.b_Cancelar->isEnabled()) << l.nota;
    EXPECT_FALSE(f.NotaFiscal1->isEnabled()) << l.nota;
  }
  // Neither counts in the total; the quantity counts both.
  EXPECT_EQ(f.Label3->text().toStdString(), "2");
  EXPECT_EQ(f.Label4->text().toStdString(), "0,00");
  // FRIG: the trade name instead of the company name.
  EXPECT_FALSE(f.DBGrid1->Model()->Columns()[4].Visible);
  EXPECT_TRUE(f.DBGrid1->Model()->Columns()[5].Visible);

  // 3404: two generated invoices, boleto and duplicata by their orders' collection species.
  TF_Nota_Faturada& g = Abre(3404);
  EXPECT_EQ(g.Label4->text().toStdString(),
            FormatFloat("###,###,##0.00",
                        Numero("SELECT SUM(VALOR_TOTAL) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                               "SEQUENCIAL_ROMANEIO = 3404")));
  Vai(g, "9001");
  EXPECT_EQ(g.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Gerada");
  EXPECT_TRUE(g.b_imprime_nota->isEnabled());
  EXPECT_TRUE(g.SpeedButton2->isEnabled());
}

TEST_F(NotaFaturada, UsuarioSemFuncionarioVeListaVazia) {
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET USERNAME = 'OUTRO' WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& f = Abre(3404);
  EXPECT_TRUE(f.Q_Nota_Fiscal.IsEmpty());
  EXPECT_FALSE(f.b_imprime_nota->isEnabled());
  EXPECT_EQ(f.Label3->text().toStdString(), "0");
}

// Load list 4200's invoices name no customer and no order category: each is listed all the
// same, so the grid holds what the total sums (1.875,40 + 312,00 + 980,00 + 2.450,75 + 640,00;
// the denied 4205 and the cancelled 4207 are listed and left out of the total).
TEST_F(NotaFaturada, InvoicesWithoutCustomerOrCategoryAreListed) {
  TF_Nota_Faturada& f = Abre(4200);
  data::Query& q = f.Q_Nota_Fiscal;
  std::vector<std::string> notas;
  for (q.First(); !q.Eof(); q.Next()) notas.push_back(q.FieldByName("NOTA_SAIDA").AsString());
  EXPECT_EQ(notas,
            (std::vector<std::string>{"4201", "4202", "4203", "4204", "4205", "4206", "4207"}));
  EXPECT_EQ(f.Label3->text().toStdString(), "7");
  EXPECT_EQ(f.Label4->text().toStdString(), "6.258,15");
  ASSERT_NE(f.DBGrid1->Model(), nullptr);
  EXPECT_EQ(f.DBGrid1->Model()->rowCount(), 7);
}

// Load list 5001 of company 1 carries invoice 5004 of company 2, which has no company row: the
// list shows all five invoices the footer counts (6.461,95 + 858,00 + 6.006,00 + 429,00 +
// 429,00), and its trade-name column the company name of customers without a trade name.
TEST_F(NotaFaturada, ListaAsNotasDeOutraEmpresaENomeDoClienteSemFantasia) {
  TF_Nota_Faturada& f = Abre(5001);
  EXPECT_EQ(f.Label3->text().toStdString(), "5");
  EXPECT_EQ(f.Label4->text().toStdString(), "14.183,95");
  ui::DataSetModel* m = f.DBGrid1->Model();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Columns()[5].FieldName, "NOME_FANTAZIA");
  std::vector<std::string> linhas;
  for (int r = 0; r < m->rowCount(); ++r) linhas.push_back(m->Text(r, 2) + "|" + m->Text(r, 5));
  const std::string distribuidora = "DISTRIBUIDORA DE CARNES NOBRES SÃO JOSÉ DO RIO PRETO LTDA";
  EXPECT_EQ(linhas, (std::vector<std::string>{"5001|" + distribuidora, "5002|JOÃO DA SILVA",
                                              "5003|" + distribuidora, "5004|" + distribuidora,
                                              "5006|MEAT IMPORTERS OF LISBON"}));
}

TEST_F(NotaFaturada, ComandosPorLinha) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P', FATURAMENTO_MANUAL = 1");
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1, ALTERAR_NOTA_SAIDA = 1 "
      "WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.B_Desfazer->isVisible());
  ASSERT_TRUE(f.b_Adiciona->isVisible());
  // Only the highest invoice of the list starts an undo.
  Vai(f, "9001");
  EXPECT_FALSE(f.B_Desfazer->isEnabled());
  EXPECT_TRUE(f.b_modifica->isEnabled());
  EXPECT_TRUE(f.b_excluir->isEnabled());
  Vai(f, "9002");
  EXPECT_TRUE(f.B_Desfazer->isEnabled());
  // A sister invoice of the order cancelled: this one cannot be deleted here.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "SEQUENCIAL_PEDIDO, SITUACAO) VALUES (340499, 1, '8999', '1', 340402, 'C')");
  f.Ativa_Query(3404);
  Vai(f, "9002");
  EXPECT_FALSE(f.b_excluir->isEnabled());
  EXPECT_TRUE(f.b_modifica->isEnabled());

  // Printed: no change or deletion, cancellation by the user's right, no undo.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE NOTA_SAIDA = '9002'");
  f.Ativa_Query(3404);
  Vai(f, "9002");
  EXPECT_FALSE(f.b_modifica->isEnabled());
  EXPECT_FALSE(f.b_excluir->isEnabled());
  EXPECT_TRUE(f.b_Cancelar->isEnabled());
  EXPECT_FALSE(f.B_Desfazer->isEnabled());
  EXPECT_TRUE(f.SpeedButton1->isEnabled() || !f.SpeedButton1->isVisible());

  // Without the right to change invoices nothing is added, changed or deleted.
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 0, CANCELAR_PEDIDO = 0 "
      "WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& g = Abre(3404);
  Vai(g, "9001");
  EXPECT_FALSE(g.b_Adiciona->isEnabled());
  EXPECT_FALSE(g.b_modifica->isEnabled());
  Vai(g, "9002");
  EXPECT_FALSE(g.b_Cancelar->isEnabled());
}

// Invoice 9001 of load list 3404 with a title, as the list deletes it by hand.
class ExclusaoNota : public NotaFaturada {
 protected:
  void SetUp() override {
    NotaFaturada::SetUp();
    Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1");
    Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "SELECT 990011, CODIGO_EMPRESA, CODIGO_CLIENTE, '9001-1', 'DP', TRUNC(SYSDATE), "
        "TRUNC(SYSDATE), 100 FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9001'");
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 990011, "
        "990011, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
        "NOTA_SAIDA = '9001'");
  }
  void Exclui() {
    TF_Nota_Faturada& f = Abre(3404);
    Vai(f, "9001");
    ASSERT_TRUE(f.b_excluir->isEnabled());
    dialogs_.Answer(ui::ModalResult::Yes);
    f.b_excluirClick();
  }
  // The title and the invoice row still there.
  std::string Restam() {
    return FormatFloat("0", Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                   "SEQUENCIAL_TITULO_RECEBER = 990011")) +
           "/" +
           FormatFloat("0", Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                                   "'9001'"));
  }
};

TEST_F(ExclusaoNota, LevaOsTitulosComANota) {
  Exclui();
  EXPECT_EQ(Restam(), "0/0");
}

// The titles go in the deletion's one transaction: when the invoice row cannot be deleted, its
// title is still there.
TEST_F(ExclusaoNota, NotaQueNaoSaiDeixaOsTitulos) {
  KAPRO_SQLITE_ONLY("a SQLite trigger as the fault");
  Exec(
      "CREATE TEMP TRIGGER falha_exclusao BEFORE DELETE ON KAPRO_MAT.NOTA_SAIDA WHEN "
      "OLD.NOTA_SAIDA = '9001' BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
  EXPECT_THROW(Exclui(), std::exception);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Restam(), "1/1");
}

TEST_F(NotaFaturada, AdicionaNumeraNaSerieERemoveASemNumero) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1, ATIVA_LOG_AUDITORIA = 0");
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET SEQUENCIAL_TRANSPORTADORA = 3401 WHERE CODIGO_EMPRESA = 1");
  struct Caso {
    const char* serie;
    const char* esperado;
  } casos[] = {{"1", nullptr}, {"77", "1"}};
  for (const Caso& c : casos) {
    Exec("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = :1 WHERE CODIGO_EMPRESA = 1",
         {Variant(std::string(c.serie))});
    const std::string esperado =
        c.esperado ? c.esperado
                   : FormatFloat("0", Numero("SELECT MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA))) "
                                             "FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '1'") +
                                          1);
    TF_Nota_Faturada& f = Abre(3404);
    AdicionaNota(f, [](data::Query& q) {
      EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "G");
      EXPECT_EQ(q.FieldByName("ESPECIE_VOLUMES").AsString(), "CARNE BOVINA");
    });
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = :1 AND NOTA_SAIDA "
                     "= :2 AND SEQUENCIAL_ROMANEIO = 3404 AND SITUACAO = 'G' AND "
                     "SEQUENCIAL_TRANSPORTADORA = 3401",
                     {Variant(std::string(c.serie)), Variant(esperado)}),
              1)
        << c.serie;
    EXPECT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(esperado)}));
  }
  // Each addition is audited before the detail opens, each save after it.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Faturada' AND "
                   "ACTION = 'insert' AND OBSERVACAO LIKE '(Inclusão) - Usuário: DEMO - Data: %'"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Faturada' AND "
                   "OBSERVACAO LIKE '(Gravação) -  Nota Saída: % - Valor Total: 10 - Usuário: "
                   "DEMO - Data: %'"),
            2);

  // A row saved without number is removed again; an order of another load list is refused.
  TF_Nota_Faturada& f = Abre(3404);
  const double antes = Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA");
  f.novo_registro = 1;
  f.Q_Nota_Fiscal.Insert();
  f.Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").SetAsString("");
  f.Q_Nota_Fiscal.Post();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA"), antes);
  f.Q_Nota_Fiscal.Insert();
  f.Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").SetAsFloat(340501);
  EXPECT_THROW(f.Q_Nota_Fiscal.Post(), EAbort);
  EXPECT_TRUE(Mostrou("O Pedido digitado não consta no Romaneio a ser Faturado !"));
  f.Q_Nota_Fiscal.Cancel();
  // Without "Adiciona" no row is inserted.
  f.novo_registro = 0;
  EXPECT_THROW(f.Q_Nota_Fiscal.Insert(), EAbort);
  EXPECT_NE(f.Q_Nota_Fiscal.State(), data::DataSetState::Insert);
}

// Another desk takes the number proposed to the invoice being added (series 77, number 1) while
// it is typed: the save gives it the next number, 2.
TEST_F(NotaFaturada, NumeroPropostoTomadoPorOutraMesaVaiAoSeguinte) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1");
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = '77' WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3404);
  AdicionaNota(f, [&](data::Query& q) {
    EXPECT_EQ(q.FieldByName("NOTA_SAIDA").AsString(), "1");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE) VALUES (990077, 1, '1', '77', "
        "TRUNC(SYSDATE), 'G', 5001)");
  });
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '77' AND NOTA_SAIDA "
                   "= '2' AND SEQUENCIAL_ROMANEIO = 3404"),
            1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '77'"), 2);
}

TEST_F(NotaFaturada, SeloJaImpressoRecusaAGravacao) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1 WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SELO_FISCAL = 'SF123' WHERE NOTA_SAIDA = '9003'");
  TF_Nota_Faturada& f = Abre(3404);
  EXPECT_TRUE(f.DBGrid1->Model()->Columns()[10].Visible);
  Vai(f, "9001");
  EXPECT_FALSE(f.DBGrid1->ReadOnly());
  f.Q_Nota_Fiscal.Edit();
  f.Q_Nota_Fiscal.FieldByName("SELO_FISCAL").SetAsString("SF123");
  EXPECT_THROW(f.Q_Nota_Fiscal.Post(), EAbort);
  EXPECT_TRUE(Mostrou(
      "Este número de Selo Fiscal já foi impresso em outra nota! Informe o número correto! "));
  f.Q_Nota_Fiscal.FieldByName("SELO_FISCAL").SetAsString("SF124");
  f.Q_Nota_Fiscal.Post();
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SELO_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'9001'")
                .AsString(),
            "SF124");
}

TEST_F(NotaFaturada, DesfazOPedidoDaMaiorNotaOuRecusaTudo) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ASSERT_TRUE(f.B_Desfazer->isEnabled());
  // An invoice already sent refuses the undo; nothing changes.
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(f.B_DesfazerClick(), std::exception);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404"),
            2);
  // No to the question changes nothing either.
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002')");
  dialogs_.Answer(ui::ModalResult::No);
  f.B_DesfazerClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404"),
            2);
  // Yes: only the current invoice's order is undone and back in "A".
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.B_DesfazerClick();
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"), 0);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                              "340402")
                .AsString(),
            "A");
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                              "340401")
                .AsString(),
            "F");
  EXPECT_EQ(f.Q_Nota_Fiscal.RecordCount(), 1);
  EXPECT_EQ(f.Label3->text().toStdString(), "1");
}

// Invoice 9002's title settled by the bank: the desk's undo is refused with the error form's
// text naming the title, and the invoice, its title and its order stay billed.
TEST_F(NotaFaturada, DesfazerRecusadoPorTituloBaixadoNomeiaOTitulo) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002')");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
      "VALOR_RECEBIDO, DATA_BAIXA) SELECT 990021, CODIGO_EMPRESA, CODIGO_CLIENTE, '9002-1', 'DP', "
      "TRUNC(SYSDATE), TRUNC(SYSDATE), 100, 100, TRUNC(SYSDATE) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
      "NOTA_SAIDA = '9002'");
  Exec(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 990021, "
      "990021, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
      "NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ASSERT_TRUE(f.B_Desfazer->isEnabled());
  dialogs_.Answer(ui::ModalResult::Yes);
  try {
    f.B_DesfazerClick();
    ADD_FAILURE() << "undone";
  } catch (const std::exception& e) {
    EXPECT_EQ(conn_->SelectValue("SELECT KAPRO.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL", {e.what()})
                  .AsString(),
              "O título 9002-1 da Nota Fiscal 9002 já foi baixado. Faturamento não desfeito.");
  }
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_FALSE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"), 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = 990021"),
            1);
  EXPECT_EQ(
      conn_->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 340402")
          .AsString(),
      "F");
}

class Cancelamento : public NotaFaturada {
 protected:
  // Cancels 9003 (load list 3405, order 340501) through the dialog with `motivo`, the re-print
  // box as `reimprime` and `resposta` to the confirmation.
  void Cancela(TF_Nota_Faturada& f, const std::string& motivo, bool reimprime,
               ui::ModalResult resposta, bool* caixaHabilitada = nullptr) {
    Vai(f, "9003");
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_Nota_Fiscal_Cancela*>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle().toStdString(), "Cancelamento de Nota Fiscal de Saída");
      if (caixaHabilitada) *caixaHabilitada = d->CheckBox1->isEnabled();
      d->Edit1->SetText(motivo);
      d->CheckBox1->setChecked(reimprime);
      dialogs_.Answer(resposta);
      if (resposta == ui::ModalResult::Yes) dialogs_.Answer(ui::ModalResult::Ok);
      d->B_OK->Click();
    });
    f.b_CancelarClick();
  }
  void SetUp() override {
    NotaFaturada::SetUp();
    Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (349001, 1, 5001, '9003/1', 'DP', TRUNC(SYSDATE), TRUNC(SYSDATE) + 28, 1950)");
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 349001, "
        "349001, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
        "NOTA_SAIDA = '9003'");
  }
  std::string Texto(const std::string& sql) { return conn_->SelectValue(sql).AsString(); }
};

TEST_F(Cancelamento, FrigComReimpressaoCancelaANotaEOPedido) {
  TF_Nota_Faturada& f = Abre(3405);
  ASSERT_TRUE(f.b_Cancelar->isEnabled());
  bool caixa = false;
  Cancela(f, "Avaria na carga", true, ui::ModalResult::Yes, &caixa);
  EXPECT_TRUE(caixa);
  EXPECT_TRUE(Mostrou("Cancelamento Concluído!"));
  EXPECT_EQ(Texto("SELECT SITUACAO || '/' || REIMPRIMIR_NOTA || '/' || OBSERVACOES_LIVROS_FISCAIS "
                  "FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'"),
            "C/1/Avaria na carga");
  EXPECT_EQ(Texto("SELECT SITUACAO || '/' || REIMPRIMIR_NOTA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 340501"),
            "C/1");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = 349001"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Cancelamento) - "
                   "Nota Saída: 9003 - Usuário: DEMO - Data: %'"),
            1);
  EXPECT_EQ(f.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Cancelada");
}

TEST_F(Cancelamento, RecusasENaoNadaMudam) {
  const std::string antes =
      "SELECT NVL(SITUACAO, '-') || '/' || NVL(OBSERVACOES_LIVROS_FISCAIS, "
      "'-') FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'";
  const std::string auditoria =
      "SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Cancelamento)%'";
  // No to the confirmation: nothing changes, no audit text either.
  TF_Nota_Faturada& f = Abre(3405);
  Cancela(f, "Desistencia", false, ui::ModalResult::No);
  EXPECT_EQ(Texto(antes), "I/-");
  EXPECT_EQ(Numero(auditoria), 0);
  // A settled title refuses the whole cancellation, the note included.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(SYSDATE) WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 349001");
  Cancela(f, "Avaria", false, ui::ModalResult::Yes);
  EXPECT_TRUE(Mostrou("A Nota Fiscal 9003 possui títulos baixados. Cancelamento não efetuado."));
  EXPECT_FALSE(Mostrou("Cancelamento Concluído!"));
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Texto(antes), "I/-");
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 340501"), "F");
  // The confirmed attempt is audited.
  EXPECT_EQ(Numero(auditoria), 1);
  // Billing method B: no re-print.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_B'");
  bool caixa = true;
  Cancela(f, "Avaria", false, ui::ModalResult::No, &caixa);
  EXPECT_FALSE(caixa);
}

TEST_F(Cancelamento, NfeEmProducaoPeloEmissorNaoAbreODialogo) {
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, "
      "TIPO_EMISSOR = 1 WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3405);
  Vai(f, "9003");
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_CancelarClick();
  EXPECT_TRUE(Mostrou("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor KAPRO."));
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'"), "I");
}

TEST_F(NotaFaturada, ObservacaoSoNasNotasGeradasSelecionadas) {
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Entregar pela manha' WHERE "
      "NOTA_SAIDA = '9001'");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I', OBSERVACOES_CORPO = NULL WHERE "
      "NOTA_SAIDA = '9002'");
  auto corpo = [&](const char* nota) {
    return conn_->SelectValue(std::string("SELECT OBSERVACOES_CORPO FROM KAPRO_MAT.NOTA_SAIDA "
                                          "WHERE NOTA_SAIDA = '") +
                              nota + "'");
  };
  struct Caso {
    bool acrescenta;
    const char* esperado;
  } casos[] = {{true, "Entregar pela manha Portaria 2"}, {false, "Portaria 2"}};
  for (const Caso& c : casos) {
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Entregar pela manha' WHERE "
        "NOTA_SAIDA = '9001'");
    TF_Nota_Faturada& f = Abre(3404);
    f.b_SelecionarClick();
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Memo1->Text(), "Entregar pela manha");
      EXPECT_TRUE(d->RadiveRadioButton1->isChecked());
      d->Memo1->SetText("Portaria 2");
      d->RadiveRadioButton2->setChecked(c.acrescenta);
      d->RadiveRadioButton1->setChecked(!c.acrescenta);
      d->B_OK->Click();
    });
    f.SpeedButton2Click();
    EXPECT_EQ(corpo("9001").AsString(), c.esperado);
    EXPECT_TRUE(corpo("9002").IsNull());  // printed: left unchanged
  }
  // "Acrescentar" on a generated invoice without observation: a blank, then the text.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
    d->Memo1->SetText("Fragil");
    d->RadiveRadioButton2->setChecked(true);
    d->B_OK->Click();
  });
  f.SpeedButton2Click();
  EXPECT_EQ(corpo("9002").AsString(), " Fragil");
  EXPECT_EQ(corpo("9001").AsString(), "Portaria 2");
}

// An update that fails on one invoice leaves every selected invoice as it was.
TEST_F(NotaFaturada, ObservacaoQueFalhaNumaNotaNaoMudaNenhuma) {
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G', OBSERVACOES_CORPO = 'Antes'");
  Exec(
      "CREATE TRIGGER FALHA_9002 BEFORE UPDATE ON KAPRO_MAT.NOTA_SAIDA WHEN NEW.NOTA_SAIDA = "
      "'9002' AND NEW.OBSERVACOES_CORPO = 'Depois' BEGIN SELECT RAISE(ABORT, 'falha'); END");
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  TF_Nota_Faturada& f = Abre(3404);
  f.b_SelecionarClick();
  ASSERT_EQ(f.DBGrid1->SelectedPositions().size(), 2u);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
    ASSERT_NE(d, nullptr);
    d->Memo1->SetText("Depois");
    d->B_OK->Click();
    ui::CloseWindow(w);
  });
  f.SpeedButton2Click();
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "OBSERVACOES_CORPO = 'Depois'")
                .AsInteger(),
            0);
  EXPECT_FALSE(conn_->InTransaction());
}

TEST_F(NotaFaturada, VolumesGravadosPelaLista) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Nota_Faturada_Volumes*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Alterar Volumes Nota Fiscal Saída");
    EXPECT_FALSE(d->B_Novo->isVisible());
    f.Q_Nota_Fiscal.FieldByName("QUANTIDADE_VOLUMES").SetAsFloat(12);
    d->B_Grava->Click();
    ui::CloseWindow(w);
  });
  f.b_volumesClick();
  EXPECT_EQ(Numero("SELECT QUANTIDADE_VOLUMES FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"),
            12);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Gravação) -  "
                   "Nota Saída: 9002 - %'"),
            1);
}

TEST_F(NotaFaturada, NumeroDoFormularioEPerguntaDaImpressao) {
  TF_Nota_Faturada& f = Abre(3404);
  f.v_numero_aux = 512;
  for (bool confirma : {true, false}) {
    TF_Numero_Nota numero(f);
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_EQ(numero.CurrencyEdit1->Text(), "512");
      EXPECT_FALSE(numero.ok);
      numero.CurrencyEdit1->SetText("1512");
      (confirma ? numero.B_OK : numero.B_Cancela)->Click();
    });
    numero.ShowModal();
    // Cancelling still hands the typed number over.
    EXPECT_EQ(f.v_aux, "1512");
    EXPECT_EQ(numero.ok, confirma);
  }
  struct Caso {
    bool simVisivel;
    int tecla;  // 0: the "&Sim" button, -1: "&Não"
    bool confirma, fechou;
  } casos[] = {{true, 0, true, true},
               {true, -1, false, true},
               {false, Qt::Key_Return, false, true},
               {true, Qt::Key_Return, false, false}};
  for (const Caso& c : casos) {
    TF_Faturamento_Mensagem m;
    m.BitBtn3->setVisible(c.simVisivel);
    bool fechou = true;
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      if (c.tecla == 0)
        m.BitBtn3->Click();
      else if (c.tecla < 0)
        m.BitBtn2->Click();
      else {
        m.FormKeyDown(c.tecla);
        fechou = !m.isVisible() || m.GetModalResult() != ui::ModalResult::None;
        if (!fechou) m.Close();
      }
    });
    m.confirma = true;
    m.ShowModal();
    EXPECT_EQ(m.confirma, c.tecla == 0 ? c.confirma : (c.fechou ? c.confirma : true));
    EXPECT_EQ(fechou, c.fechou);
  }
}

TEST_F(NotaFaturada, LiberarNotasRenumeraEmGeradas) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '512', SITUACAO = 'I' WHERE NOTA_SAIDA = "
      "'9001'");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.SpeedButton1->isVisible());
  Vai(f, "512");
  EXPECT_TRUE(f.SpeedButton1->isEnabled());
  // Nothing selected: refused.
  f.DBGrid1->clearSelection();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_TRUE(Mostrou("ATENÇÃO: É necessário selecionar a(s) nota(s) !"));
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  dialogs_.Answer(ui::ModalResult::No);
  f.SpeedButton1Click();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '512'"), 1);
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_TRUE(Mostrou("Processo concluído com sucesso!"));
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'1512'")
                .AsString(),
            "G");
  // The invoice not selected keeps its number and state.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'9002'")
                .AsString(),
            "I");
  EXPECT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string("1512"))}));
}

TEST_F(NotaFaturada, OrdemDeEntregaDoRomaneioDaNotaAgri) {
  Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI' WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.b_ordem_entrega->isVisible());
  int paginas = -1;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* previa = dynamic_cast<TF_Preview*>(w);
    ASSERT_NE(previa, nullptr);
    paginas = previa->ppViewer1->PageCount();
    ui::CloseWindow(w);
  });
  f.b_ordem_entregaClick();
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0"), 2);
  // Only cancelled and denied invoices: nothing to deliver.
  TF_Nota_Faturada& g = Abre(3411);
  dialogs_.Answer(ui::ModalResult::Ok);
  EXPECT_THROW(g.b_ordem_entregaClick(), EAbort);
  EXPECT_TRUE(Mostrou("Não há ordens de entrega a serem impressas !"));
}

// A configured invoice print as the layouts behave: it records what the list handed over and
// numbers the invoices of key 0 from the typed number, marking them printed.
struct ChamadaImpressao {
  std::vector<double> chave0;
  std::string clausula_in;
  double numero_nota_inicial = 0;
  bool sqlDoFormulario = false;
};
std::vector<ChamadaImpressao> chamadasImpressao;
db::Connection* conexaoImpressao = nullptr;

void ImpressaoNotaTeste(TF_Nota_Faturada_Contrato* form) {
  ChamadaImpressao c;
  auto st = conexaoImpressao->Prepare(
      "SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY NUMERO");
  st->Execute();
  while (st->Next()) c.chave0.push_back(st->AsFloat(0));
  c.clausula_in = form->clausula_in;
  c.numero_nota_inicial = form->numero_nota_inicial;
  c.sqlDoFormulario = form->sql_impressao.find("FROM KAPRO_MAT.NOTA_SAIDA") != std::string::npos &&
                      !form->Sql(TF_Nota_Faturada_Contrato::Comando::ItemNota).empty();
  for (double id : c.chave0)
    conexaoImpressao->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = :N, SITUACAO = 'I' WHERE "
        "SEQUENCIAL_NOTA_SAIDA = :ID",
        {Variant(FormatFloat("0", form->numero_nota_inicial++)), Variant(id)});
  chamadasImpressao.push_back(c);
}

// A configured duplicata print: what the list handed over.
struct ChamadaDuplicata {
  std::vector<double> chave0, chave1;
  bool verificou = true;
  std::string sql;
};
std::vector<ChamadaDuplicata> chamadasDuplicata;

std::vector<double> Chave(int chave) {
  std::vector<double> ids;
  auto st = conexaoImpressao->Prepare(
      "SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :C ORDER BY NUMERO");
  st->SetParam("C", Variant(chave));
  st->Execute();
  while (st->Next()) ids.push_back(st->AsFloat(0));
  return ids;
}

void ImpressaoDuplicataTeste(TF_Nota_Faturada_Contrato* form) {
  chamadasDuplicata.push_back(
      {Chave(0), Chave(1), form->VerificouCondEspeciais, form->sql_impressao_duplicata});
}

const ExportEntry kExportacoesImpressao[] = {
    {"ex_impressao_nota_saida_lista_teste", reinterpret_cast<void*>(&ImpressaoNotaTeste)},
    {"ex_impressao_duplicata_lista_teste", reinterpret_cast<void*>(&ImpressaoDuplicataTeste)},
};
const RegistraRotinaConfigurada kImpressaoLista(TipoRotina::ImpressaoNotaSaida,
                                                "ex_impressao_nota_saida_lista_teste");
const RegistraRotinaConfigurada kDuplicataLista(TipoRotina::ImpressaoDuplicata,
                                                "ex_impressao_duplicata_lista_teste");

class ImpressaoNotas : public NotaFaturada {
 protected:
  void SetUp() override {
    NotaFaturada::SetUp();
    static const bool registrado = (RegisterExports(kExportacoesImpressao), true);
    (void)registrado;
    chamadasImpressao.clear();
    chamadasDuplicata.clear();
    conexaoImpressao = conn_.get();
    Exec(
        "UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1, IMPRIME_NOTA_SAIDA = "
        "'  ex_impressao_nota_saida_lista_teste '");
    Exec(
        "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET SERIE = '1', ESPECIE = 'CAIXA' WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 3401");
  }
  // The run over every invoice of the load list, typing `numero` in the number dialog (OK, or
  // Cancel when `confirma` is false).
  void Imprime(TF_Nota_Faturada& f, const std::string& numero, bool confirma = true) {
    f.DBGrid1->selectAll();
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      auto* dialogo = dynamic_cast<TF_Numero_Nota*>(w);
      ASSERT_NE(dialogo, nullptr);
      dialogo->CurrencyEdit1->SetText(numero);
      (confirma ? dialogo->B_OK : dialogo->B_Cancela)->Click();
    });
    f.b_imprime_notaClick();
  }
  std::string Nota(double id) {
    return conn_
        ->SelectValue(
            "SELECT SITUACAO || '/' || NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
            "SEQUENCIAL_NOTA_SAIDA = :ID",
            {Variant(id)})
        .AsString();
  }
};

// The typed number after the question on the last printed one goes to the configured routine
// (its name trimmed) with the selected invoices under key 0; the routine numbers them once and
// the list shows them printed; "Liberar Notas" then turns 512 into 1512, generated again.
TEST_F(ImpressaoNotas, TypedNumberReachesTheRoutineAndReleaseRenumbers) {
  TF_Nota_Faturada& f = Abre(3404);
  dialogs_.Answer(ui::ModalResult::Yes);
  Imprime(f, "512");
  ASSERT_EQ(chamadasImpressao.size(), 1u);
  const ChamadaImpressao& c = chamadasImpressao[0];
  EXPECT_EQ(c.chave0, (std::vector<double>{340401, 340402}));
  EXPECT_EQ(c.clausula_in, "");
  EXPECT_EQ(c.numero_nota_inicial, 512);
  EXPECT_TRUE(c.sqlDoFormulario);
  ASSERT_FALSE(dialogs_.Messages().empty());
  const std::string pergunta = dialogs_.Messages()[0].text;
  EXPECT_EQ(pergunta.rfind("A última Nota de Saída impressa foi a ", 0), 0u) << pergunta;
  EXPECT_NE(pergunta.find("\nConfirma a Impressão da Nota de número: 512?"), std::string::npos);
  EXPECT_EQ(Nota(340401), "I/512");
  EXPECT_EQ(Nota(340402), "I/513");
  EXPECT_EQ(f.numero_nota_inicial, 514);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA IN ('512', "
                   "'513')"),
            2);
  Vai(f, "512");
  EXPECT_EQ(f.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Impressa");

  f.DBGrid1->clearSelection();
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_EQ(Nota(340401), "G/1512");
  EXPECT_EQ(Nota(340402), "I/513");
}

// Each refusal prints nothing: an unresolved routine shows its failure text, a number that is
// not one, a refused question, a cancelled dialog (after the question), a number already used,
// a negative form control (no dialog at all).
TEST_F(ImpressaoNotas, RefusalsPrintNothing) {
  struct Caso {
    const char* nome;
    const char* config;  // CONFIG_KAPRO SET ...
    const char* numero;
    bool confirma;
    std::vector<ui::ModalResult> respostas;
    const char* mensagem;  // the last message shown
  } casos[] = {
      {"sem rotina",
       "IMPRIME_NOTA_SAIDA = '  '",
       "512",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       "Não foi possível executar a impressão da(s) nota(s)!"},
      {"outra caixa",
       "IMPRIME_NOTA_SAIDA = 'EX_IMPRESSAO_NOTA_SAIDA_LISTA_TESTE'",
       "512",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       "Não foi possível executar a impressão da(s) nota(s)!"},
      {"numero invalido",
       "CONTROLA_FORMULARIO = 1",
       "5x",
       true,
       {ui::ModalResult::Ok},
       "Número Inválido!"},
      {"pergunta recusada",
       "CONTROLA_FORMULARIO = 1",
       "512",
       true,
       {ui::ModalResult::No},
       "Confirma a Impressão da Nota de número: 512?"},
      {"dialogo cancelado",
       "CONTROLA_FORMULARIO = 1",
       "512",
       false,
       {ui::ModalResult::Yes},
       "Confirma a Impressão da Nota de número: 512?"},
      {"numero usado",
       "CONTROLA_FORMULARIO = 1",
       "9002",
       true,
       {ui::ModalResult::Yes, ui::ModalResult::Ok},
       " Já existe uma Nota impressa com este mesmo número!"},
      {"controle negativo", "CONTROLA_FORMULARIO = -1", "512", true, {}, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(std::string("UPDATE KAPRO.CONFIG_KAPRO SET ") + c.config);
    TF_Nota_Faturada& f = Abre(3404);
    const size_t antes = dialogs_.Messages().size();
    for (ui::ModalResult r : c.respostas) dialogs_.Answer(r);
    Imprime(f, c.numero, c.confirma);
    EXPECT_TRUE(chamadasImpressao.empty());
    EXPECT_EQ(Nota(340401), "G/9001");
    EXPECT_TRUE(dialogs_.ScriptDone());
    if (c.mensagem) {
      ASSERT_GT(dialogs_.Messages().size(), antes);
      const std::string ultima = dialogs_.Messages().back().text;
      EXPECT_NE(ultima.find(c.mensagem), std::string::npos) << ultima;
    } else {
      EXPECT_EQ(dialogs_.Messages().size(), antes);
    }
    Exec(
        "UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1, IMPRIME_NOTA_SAIDA = "
        "'ex_impressao_nota_saida_lista_teste'");
  }
}

// The duplicata print lists every selected invoice under key 1 and the meat-packing ones under
// key 0, cancelled and denied ones left out, for the configured routine; an empty configuration
// shows the kind's failure text.
TEST_F(ImpressaoNotas, DuplicatasGoToTheConfiguredRoutine) {
  // 9009 generated, 9010 denied.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 341101");
  TF_Nota_Faturada& f = Abre(3411);
  f.DBGrid1->clearSelection();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_imprime_duplicataClick();
  EXPECT_TRUE(Mostrou("ATENÇÃO: É necessário selecionar a(s) duplicata(s) !"));
  f.DBGrid1->selectAll();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_imprime_duplicataClick();
  EXPECT_TRUE(Mostrou("Não foi possível executar a impressão da(s) duplicata(s)!"));
  EXPECT_TRUE(chamadasDuplicata.empty());
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'ex_impressao_duplicata_lista_teste'");
  f.VerificouCondEspeciais = true;
  f.DBGrid1->selectAll();
  f.b_imprime_duplicataClick();
  ASSERT_EQ(chamadasDuplicata.size(), 1u);
  EXPECT_EQ(chamadasDuplicata[0].chave1, std::vector<double>{341101});
  EXPECT_EQ(chamadasDuplicata[0].chave0, chamadasDuplicata[0].chave1);
  EXPECT_FALSE(chamadasDuplicata[0].verificou);
  EXPECT_EQ(chamadasDuplicata[0].sql, f.sql_impressao_duplicata);
  EXPECT_FALSE(chamadasDuplicata[0].sql.empty());
  // Cancelled and denied only: no duplicata to print, the routine is not called.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 341101");
  f.Ativa_Query(3411);
  f.DBGrid1->selectAll();
  f.b_imprime_duplicataClick();
  EXPECT_EQ(chamadasDuplicata.size(), 1u);
}

// An order whose invoice is worth more than its titles stops at the question: "&Não" prints
// nothing; with the lock only "&Sair" is offered; "&Sim" goes on.
TEST_F(ImpressaoNotas, OrderValueAgainstItsTitles) {
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (340491, 1, 5001, '9001/1', 'DP', TRUNC(SYSDATE), TRUNC(SYSDATE) + 28, 472.49)");
  Exec(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (340491, "
      "340491, 340401, 340401)");
  struct Caso {
    bool trava;
    bool sim;
  } casos[] = {{false, false}, {true, false}, {false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.trava ? "trava" : (c.sim ? "sim" : "nao"));
    Exec(std::string("UPDATE KAPRO_VEN.PARAMETROS SET TRAVAR_FAT_VALOR_DIVERGENTE = ") +
         (c.trava ? "1" : "0"));
    TF_Nota_Faturada& f = Abre(3404);
    Vai(f, "9001");
    f.DBGrid1->selectAll();
    std::string label1, label2, botao;
    bool simVisivel = true;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      if (auto* m = dynamic_cast<TF_Faturamento_Mensagem*>(w)) {
        label1 = m->Label1->text().toStdString();
        label2 = m->Label2->text().toStdString();
        botao = m->BitBtn2->text().toStdString();
        simVisivel = m->BitBtn3->isVisible();
        (c.sim ? m->BitBtn3 : m->BitBtn2)->Click();
      } else if (auto* n = dynamic_cast<TF_Numero_Nota*>(w)) {
        n->CurrencyEdit1->SetText("700");
        n->B_OK->Click();
      }
    });
    dialogs_.Answer(ui::ModalResult::Yes);
    f.b_imprime_notaClick();
    EXPECT_EQ(label1, "O Valor do Pedido 340401 (R$ 472,50) não confere ");
    EXPECT_EQ(label2, c.trava ? "com o valor do Título (R$ 472,49)!"
                              : "com o valor do Título (R$ 472,49)! Deseja continuar?");
    EXPECT_EQ(botao, c.trava ? "&Sair" : "&Não");
    EXPECT_EQ(simVisivel, !c.trava);
    EXPECT_EQ(chamadasImpressao.size(), c.sim ? 1u : 0u);
  }
}

// Invoices without fiscal validity on an NF-e installation: the NF-e generator is called with an
// empty list from its own sequence, then the document report shows a page per invoice; printed
// to a PDF file, the invoices become printed. No pre-printed routine is called.
TEST_F(ImpressaoNotas, DocumentsWithoutFiscalValidityPrintAsAReport) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1");
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 3401");
  TF_Nota_Faturada& f = Abre(3404);
  f.DBGrid1->selectAll();
  const std::string pdf = (pasta_ / "documentos.pdf").string();
  // What the NF-e generator is handed.
  size_t quantas = 99;
  double nfini = 0;
  const ExportacaoTextoNFe antes =
      DefineExportacaoNFe([&](db::Connection&, const std::vector<double>& notas, const std::string&,
                              double inicial, int, QWidget*) {
        quantas = notas.size();
        nfini = inicial;
      });
  int paginas = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* previa = dynamic_cast<TF_Preview*>(w)) {
      paginas = previa->ppViewer1->PageCount();
      ui::PrintSettings destino;
      destino.printer = pdf;
      dialogs_.AnswerPrint(destino);
      previa->B_Imprime->Click();
      ui::CloseWindow(w);
    }
  });
  f.b_imprime_notaClick();
  DefineExportacaoNFe(antes);
  EXPECT_EQ(paginas, 2);
  EXPECT_EQ(nfini, -1);
  EXPECT_EQ(quantas, 0u);
  FILE* p = ::popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string info;
  char linha[256];
  while (std::fgets(linha, sizeof linha, p)) info += linha;
  ::pclose(p);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+2\\n"))) << info;
  EXPECT_EQ(Nota(340401), "I/9001");
  EXPECT_EQ(Nota(340402), "I/9002");
  EXPECT_TRUE(chamadasImpressao.empty());
}

// "&Nota Fiscal" on an NF-e installation runs the e-document services' export
// over the selected invoices of kind "F" (left under list key 1); the demo's invoices lack the
// customer's entity, the postal codes and the tax lines the export needs, so the run names both as
// not exported and writes no file. No pre-printed routine runs.
TEST_F(ImpressaoNotas, NfeInstallationRunsTheExportOverTheSelectedInvoices) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, "
      "TIPO_EMISSOR = 2, IMPRIME_DANFE_CONFERENCIA = 0, PASTA_DESTINO_NFE = '" +
      pasta_.string() + "'");
  TF_Nota_Faturada& f = Abre(3404);
  f.DBGrid1->selectAll();
  std::vector<std::string> naoGeradas;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* m = dynamic_cast<TF_NFe_Msg*>(w)) {
      for (int i = 0; i < m->StringGrid1->rowCount(); ++i)
        naoGeradas.push_back(m->StringGrid1->item(i, 0)->text().toStdString());
    }
    ui::CloseWindow(w);
  });
  f.b_imprime_notaClick();
  EXPECT_EQ(naoGeradas, (std::vector<std::string>{"Nota: 000009001", "Nota: 000009002"}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IN "
                   "(340401, 340402)"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE"), 0);
  EXPECT_TRUE(std::none_of(std::filesystem::directory_iterator(pasta_),
                           std::filesystem::directory_iterator(),
                           [](const auto& e) { return e.path().extension() == ".txt"; }));
  EXPECT_TRUE(chamadasImpressao.empty());
}

// More invoices than one run holds are refused before anything is exported.
TEST_F(ImpressaoNotas, NfeRunRefusesMoreInvoicesThanItHolds) {
  const std::vector<double> notas(201, 340401);
  EXPECT_THROW(GeraNFeNotas(*conn_, notas, "F", -1, 1, nullptr), Exception);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE"), 0);
}

// The detail of an invoice of an ordinary load list: items, number and freight locked; volumes,
// taxes and titles work (the title inputs refused one by one, then the titles by the condition,
// after which their inputs lock); what was typed and the totals are stored with the invoice.
TEST_F(NotaFaturada, DetailLocksItemsAndStoresWhatChanges) {
  Exec(
      "UPDATE KAPRO_VEN.CONDICAO_PAGAMENTO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 3401 WHERE "
      "CODIGO_CONDICAO_PAGAMENTO = 3401");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  const std::vector<std::pair<const char*, const char*>> titulo = {
      {"0", "Agente de Vendas deve ser informado!"},
      {"5000", "Espécie de cobrança deve ser informada!"},
  };
  std::string produtos, total;
  int titulos = -1;
  bool gerarTravado = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->DBEdit1->isEnabled());
    EXPECT_FALSE(d->Panel4->isEnabled());
    EXPECT_FALSE(d->DBEdit13->isEnabled());
    EXPECT_FALSE(d->DBEdit4->isEnabled());
    EXPECT_TRUE(d->DBEdit8->isEnabled());
    EXPECT_EQ(d->Q_Item_Saida.RecordCount(), 1);
    // The agent missing, then the species, then the condition.
    d->Edit1->SetText("0");
    d->Edit2->SetText("0");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Agente de Vendas deve ser informado!"));
    d->Edit2->SetText("5000");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Espécie de cobrança deve ser informada!"));
    d->Edit1->SetText("5000");
    d->Edit3->SetText("0");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Condição de Pagamento deve ser informada!"));
    d->Edit3->SetText("999");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Condição de Pagamento não cadastrada!"));
    d->Edit3->SetText("3401");
    d->b_GerarTituloClick();
    titulos = d->Q_Titulos.RecordCount();
    gerarTravado = !d->b_GerarTitulo->isEnabled() && !d->Edit1->isEnabled();
    d->b_gerarClick();
    f.Q_Nota_Fiscal.FieldByName("MARCA").SetAsString("FRIGODEMO");
    d->Atualiza_Totais();
    produtos = d->lblProdutos->text().toStdString();
    total = d->lblTotal->text().toStdString();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(titulos, 2);
  EXPECT_TRUE(gerarTravado);
  EXPECT_EQ(produtos, total);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT MARCA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "SEQUENCIAL_NOTA_SAIDA = 340401")
                .AsString(),
            "FRIGODEMO");
  EXPECT_EQ(FormatFloat(",0.00", Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                        "SEQUENCIAL_NOTA_SAIDA = 340401")),
            total);
  EXPECT_EQ(Numero("SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE RT.SEQUENCIAL_NOTA_SAIDA = 340401 AND "
                   "T.CODIGO_REPRESENTANTE = 5000"),
            Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                   "340401"));
}

// Company 1 is a meat packer: each item of demo invoice 5001 is valued by its own weight in
// kilos (50 x 38,50 = 1.925,00; 100,5 x 42,90 = 4.311,45), a unit item by its quantity
// (20 x 12,75 = 255,00): 6.491,45 of products, as stored.
TEST_F(NotaFaturada, DetailValuesItemsInKilosByTheirWeight) {
  TF_Nota_Faturada& f = Abre(5001);
  Vai(f, "5001");
  std::vector<std::string> valores;
  std::string produtos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    for (d->Q_Item_Saida.First(); !d->Q_Item_Saida.Eof(); d->Q_Item_Saida.Next())
      valores.push_back(d->Q_Item_Saida.FieldByName("VALOR_TOTAL").DisplayText());
    produtos = d->lblTotalItens->text().toStdString();
    ui::CloseWindow(w);
  });
  f.b_modificaClick();
  EXPECT_EQ(valores, (std::vector<std::string>{"1.925,00", "4.311,45", "255,00"}));
  EXPECT_EQ(produtos, "6.491,45");
}

// An item of 10 at 20,00 less its own 10 % (180,00) and two discount rows billing shared over
// it (15,00 and 5,00): deleting the first takes its share off the item, and the invoice keeps
// the products before discounts (200,00) and the discount as a value (20,00 + 5,00).
TEST_F(NotaFaturada, DeletedDiscountRowLeavesTheItemsAndTheStoredTotals) {
  Exec("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO = 340401");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET TIPO_UNIDADE_MEDIDA = 'U', CODIGO_UNIDADE_MEDIDA = "
      "NULL, QUANTIDADE = 10, PESO = 10, VALOR_UNITARIO = 20, DESCONTO = 10, VALOR_TOTAL = 180 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340401");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR) VALUES (990001, 340401, 'CO', 15)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR) VALUES (990002, 340401, 'TR', 5)");
  Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(340401); END;");
  const char* const itens =
      "SELECT SUM(VALOR_DESCONTO) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = "
      "340401";
  ASSERT_EQ(Numero(itens), 20);
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::string total;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Q_Desconto_Nota.RecordCount(), 2);
    d->Q_Desconto_Nota.First();
    dialogs_.Answer(ui::ModalResult::Yes);
    d->b_exclui_descontoClick();
    EXPECT_EQ(d->Q_Desconto_Nota.RecordCount(), 1);
    EXPECT_EQ(d->lblDescontos->text().toStdString(), "5,00");
    total = d->lblTotal->text().toStdString();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(total, "175,00");
  EXPECT_EQ(Numero(itens), 5);
  const char* const nota = " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340401";
  EXPECT_EQ(Numero(std::string("SELECT TOTAL_PRODUTOS") + nota), 200);
  EXPECT_EQ(Numero(std::string("SELECT DESCONTO") + nota), 25);
  EXPECT_EQ(Numero(std::string("SELECT VALOR_TOTAL") + nota), 175);
}

// A title added to the invoice through the receivable titles' detail form: refused without
// agent, then preset from the invoice and the collection species (no other origin, no new title
// from there), saved linked to the invoice; then changed through the same form.
// On a distribution load list whose boxes are not distributed yet the detail unlocks its
// buttons, but an invoice that already has titles still generates none.
TEST_F(NotaFaturada, DetailOfADistributionKeepsTitleGenerationLockedOverExistingTitles) {
  Exec(
      "UPDATE KAPRO_VEN.CONDICAO_PAGAMENTO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 3401 WHERE "
      "CODIGO_CONDICAO_PAGAMENTO = 3401");
  const Variant nota = conn_->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404 "
      "AND NOTA_SAIDA = '9001'");
  conn_->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:N, 5000, 5000, 3401); END;", {nota});
  RomaneioNotaFaturada r;
  r.romaneio = 3404;
  r.empresa = r.empresaCombo = 1;
  r.marchant = 1;
  form_ = std::make_unique<TF_Nota_Faturada>(*conn_, [r] { return r; });
  form_->Show();
  Vai(*form_, "9001");
  bool destravado = false, gerar = true, condicao = true;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    destravado = d->b_cliente->isEnabled();
    gerar = d->b_GerarTitulo->isEnabled();
    condicao = d->Edit3->isEnabled();
    d->B_Sair->Click();
  });
  form_->b_modificaClick();
  EXPECT_TRUE(destravado);
  EXPECT_FALSE(gerar);
  EXPECT_FALSE(condicao);
}

TEST_F(NotaFaturada, DetailAddsAndChangesATitleThroughTheReceivablesForm) {
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, SEQUENCIAL_ESPECIE_TITULO) "
      "VALUES ('DPF', 'Duplicata Faturada', 77)");
  Exec(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET SEQUENCIAL_ESPECIE_TITULO = 77, CODIGO_EMPENHO = "
      "5001 WHERE ID_ESPECIE_COBRANCA = 5000");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::vector<std::string> vistos;
  int titulos = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* t = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(w)) {
      data::DataSet& q = *t->MainTable;
      if (q.State() == data::DataSetState::Insert) {
        vistos.push_back(q.FieldByName("ORIGEM").AsString() + "/" +
                         q.FieldByName("CODIGO_ESPECIE").AsString() + "/" +
                         q.FieldByName("CODIGO_EMPENHO").AsString() + "/" +
                         q.FieldByName("CODIGO_REPRESENTANTE").AsString() + "/" +
                         q.FieldByName("CODIGO_CLIENTE").AsString());
        EXPECT_FALSE(t->RadiveDBRadioGroup1->isEnabled());
        EXPECT_FALSE(t->B_Novo->isVisibleTo(t));
        q.FieldByName("NUMERO_TITULO").SetAsString("9001-A");
        q.FieldByName("VALOR").SetAsFloat(150);
        q.FieldByName("DATA_VENCIMENTO").SetValue(q.FieldByName("DATA_EMISSAO").Value());
      } else {
        vistos.push_back("altera " + q.FieldByName("NUMERO_TITULO").AsString());
        q.FieldByName("VALOR").SetAsFloat(175);
      }
      t->B_Grava->Click();
      if (t->isVisible()) {
        for (const auto& m : dialogs_.Messages()) ADD_FAILURE() << m.text;
        ui::CloseWindow(w);
      }
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->Edit1->SetText("5000");
      d->Edit2->SetText("0");
      dialogs_.Answer(ui::ModalResult::Ok);
      d->b_adicionartituloClick();
      EXPECT_TRUE(Mostrou("Agente de Vendas deve ser informado!"));
      d->Edit2->SetText("5000");
      d->b_adicionartituloClick();
      titulos = d->Q_Titulos.RecordCount();
      d->b_modificartituloClick();
      d->B_Grava->Click();
    } else {
      ADD_FAILURE() << w->objectName().toStdString();
      ui::CloseWindow(w);
    }
  });
  f.b_modificaClick();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0], "F/DPF/5001/5000/" +
                           conn_
                               ->SelectValue("SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_SAIDA "
                                             "WHERE SEQUENCIAL_NOTA_SAIDA = 340401")
                               .AsString());
  EXPECT_EQ(vistos[1], "altera 9001-A");
  EXPECT_EQ(titulos, 1);
  EXPECT_EQ(Numero("SELECT T.VALOR FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE RT.SEQUENCIAL_NOTA_SAIDA = 340401 AND "
                   "T.NUMERO_TITULO = '9001-A'"),
            175);
}

// The customer search of an invoice with an order offers only its representative's customers,
// unless billing follows METODO_C.
TEST_F(NotaFaturada, DetailCustomerSearchKeepsToTheOrdersRepresentative) {
  Exec("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 391 WHERE SEQUENCIAL_PEDIDO = 340401");
  for (int cliente : {5001, 5003})
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) "
        "VALUES (:C, 391)",
        {Variant(cliente)});
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::vector<int> listados;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(w)) {
      pesquisa->Word_Search->SetText("");
      pesquisa->B_Pesquisa->Click();
      listados.push_back(pesquisa->Query.RecordCount());
      ui::CloseWindow(w);
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->b_clienteClick();
      Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
      d->b_clienteClick();
      ui::CloseWindow(w);
    }
  });
  f.b_modificaClick();
  ASSERT_EQ(listados.size(), 2u);
  EXPECT_EQ(listados[0], 2);
  EXPECT_GT(listados[1], 2);
}

// Under METODO_B the invoice's weights follow its items: the routine weighs an item without
// weight by its product's unit weights, and deleting an item from the detail recomputes them
// and rereads the list on the same invoice.
TEST_F(NotaFaturada, DetailUnderMethodBRecomputesTheWeights) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_B'");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET PESO_LIQUIDO = 5, PESO_BRUTO = 5.2 WHERE CODIGO_PRODUTO = "
      "4002");
  Exec("UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET PESO = 0 WHERE SEQUENCIAL_NOTA_SAIDA = 340402");
  conn_->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B(:N); END;", {Variant(340402)});
  auto peso = [&](const char* coluna) {
    return Numero(std::string("SELECT ") + coluna +
                  " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340402");
  };
  EXPECT_DOUBLE_EQ(peso("PESO_LIQUIDO"), 25);  // 5 units of 5 kg
  EXPECT_DOUBLE_EQ(peso("PESO_BRUTO"), 26);    // and 0.2 kg of tare each
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  std::string nota;
  double liquidoLista = -1;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    dialogs_.Answer(ui::ModalResult::Yes);
    d->B_ExcluiClick();
    nota = f.Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").AsString();
    liquidoLista = f.Q_Nota_Fiscal.FieldByName("PESO_LIQUIDO").AsFloat();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(nota, "9002");
  EXPECT_EQ(liquidoLista, 0);
  EXPECT_EQ(peso("PESO_BRUTO"), 0);
}

// The header's lookups on a meat-packing invoice: an order outside the load list refused, one of
// it filling the order and category and locking the category, a blocked customer refused.
TEST_F(NotaFaturada, DetailOrderAndCustomerChecks) {
  Exec(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (990001, 5001, 1, SYSDATE, 'B')");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  double pedido = 0, categoria = -1;
  bool categoriaTravada = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& nota = f.Q_Nota_Fiscal;
    if (nota.State() == data::DataSetState::Browse) nota.Edit();
    nota.FieldByName("NUMERO_PEDIDO").SetAsString("999999");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->DBEdit4Exit();
    EXPECT_TRUE(Mostrou("O Pedido digitado não consta no Romaneio a ser Faturado !!!"));
    nota.FieldByName("NUMERO_PEDIDO").SetAsString("340402");
    d->DBEdit4Exit();
    pedido = nota.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
    categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").AsFloat();
    categoriaTravada = !d->DBEdit11->isEnabled() && !d->b_categoria->isEnabled();
    dialogs_.Answer(ui::ModalResult::Ok);
    d->DBEdit5Exit();
    EXPECT_TRUE(Mostrou("Não é possível realizar esta operação com um cliente bloqueado !"));
    nota.Cancel();
    ui::CloseWindow(w);
  });
  dialogs_.Answer(ui::ModalResult::No);
  f.b_modificaClick();
  EXPECT_EQ(pedido, 340402);
  EXPECT_EQ(categoria, 3401);
  EXPECT_TRUE(categoriaTravada);
}

// An item changed from the invoice detail: 5 units at 0.025 are worth 0.12 (half to even), stored
// with the item.
TEST_F(NotaFaturada, DetailChangesAnItemRoundingHalfToEven) {
  // The item has no ICMS group of its own product: the save is refused until it carries its
  // rates.
  Exec("DELETE FROM KAPRO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 74001");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  int gravacoes = 0;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* item = dynamic_cast<TF_Faturamento_Nota_Saida_Item*>(w)) {
      item->MainTable->FieldByName("VALOR_UNITARIO").SetAsFloat(0.025);
      item->Valor_Total();
      dialogs_.Answer(ui::ModalResult::Ok);
      ++gravacoes;
      item->B_Grava->Click();
      if (!item->isVisible()) return;
      for (const char* campo : {"CODIGO_NATUREZA_OPERACAO", "ALIQUOTA_ICMS", "ALIQUOTA_REDUCAO"})
        item->MainTable->FieldByName(campo).SetAsString("12");
      ++gravacoes;
      item->B_Grava->Click();
      if (item->isVisible()) ui::CloseWindow(w);
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->B_ModificaClick();
      d->B_Grava->Click();
    }
  });
  f.b_modificaClick();
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_NOTA_SAIDA = 340402"),
                   0.12);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_NOTA_SAIDA = 340402"),
                   0.025);
  EXPECT_EQ(gravacoes, 2);
  EXPECT_TRUE(Mostrou("Grupo Icms não encontrado para o produto!"));
}

TEST(NotaFaturadaTextos, RetZeroRetRecRetSpace) {
  EXPECT_EQ(RetZero("7", 3), "007");
  EXPECT_EQ(RetZero("1234", 3), "1234");
  EXPECT_EQ(RetRec("7", 3), "  7");
  EXPECT_EQ(RetRec("abc", 2), "abc");
  EXPECT_EQ(RetSpace("abc", 2), "ab");
  EXPECT_EQ(RetSpace("a", 3), "a  ");
}

TEST_F(NotaFaturada, FormularioDeFaturamentoGuardaALista) {
  std::unique_ptr<TF_Faturamento> fat(ui::CreateForm<TF_Faturamento>(*conn_));
  ASSERT_NE(fat->NotaFaturada(), nullptr);
  EXPECT_EQ(F_Nota_Faturada, static_cast<TNotaFaturadaTitulos*>(fat->NotaFaturada()));
  EXPECT_FALSE(fat->NotaFaturada()->isVisible());
  fat.reset();
  EXPECT_EQ(F_Nota_Faturada, nullptr);
}

// The freight-bill options: "Editar CTRC" hands the load list's first freight bill's company and
// date, today and the three states to the freight-bill list; "Gerar CTRC" opens the generator.
TEST_F(NotaFaturada, FreightBillOptionsHandTheLoadListsBillsOver) {
  Exec(
      "INSERT INTO KAPRO_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, NUMERO_CTRC, "
      "DATA_EMISSAO, SITUACAO, CODIGO_EMPRESA) VALUES (1, 340402, 77, :D, 'P', 1)",
      {Variant(TDateTime{46000})});
  faturamento::TF_Nota_Faturada_CTRC opcoes(*conn_, 3404);
  EXPECT_EQ(opcoes.windowTitle().toStdString(), "Opções");
  EXPECT_EQ(opcoes.cxRadioGroup1->ItemIndex(), 0);
  // "Editar CTRC": the freight-bill list on the load list's bills, from the first one's day.
  std::string filtro;
  {
    ui::ModalRunner r;
    r.Then([&](QWidget* w) {
      auto* l = dynamic_cast<frete::TF_Fretes_CTRC*>(w);
      ASSERT_NE(l, nullptr);
      filtro = std::to_string(l->editar_frete) + " " + FormatFloat("0", l->EmpresaSelecionada()) +
               " " + l->DataInicial->Text() + " " + l->DataFinal->Text() + " " +
               std::to_string(l->cbPendentes->isChecked() && l->cbImpressos->isChecked() &&
                              l->cbCancelados->isChecked()) +
               " " + std::to_string(l->Q_Fretes.RecordCount());
      w->close();
    });
    opcoes.SpeedButton2Click();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(filtro, "1 1 " + FormatDateTime("dd/mm/yyyy", TDateTime{46000}) + " " +
                        FormatDateTime("dd/mm/yyyy", ambiente_.now) + " 1 1");
  // "Gerar CTRC": the freight-bill generator with the invoices the list hands over.
  opcoes.Contexto = [] { return frete::ContextoGerarFrete{1, 3404, "E", {{340402, 340402}}}; };
  opcoes.cxRadioGroup1->SetItemIndex(1);
  bool gerador = false;
  {
    ui::ModalRunner r;
    r.Then([&](QWidget* w) {
      gerador = dynamic_cast<frete::TF_GerarFrete*>(w) != nullptr;
      w->close();
    });
    opcoes.SpeedButton2Click();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_TRUE(gerador);
}

}  // namespace
}  // namespace kapro
