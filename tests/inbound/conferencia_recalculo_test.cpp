// A second reading of the inbound invoice form's money and states: the header's expenses and
// discount spread over the lines with the rounding cent on the largest, the write-off's
// refusals, types and a long justification, the workflow on closed invoices and invoices in
// analysis, the sending for analysis from a warning invoice, the payment protocol and the
// pending value of an expense contract.
#include "inbound/forms/U_Consulta_Divergencia_Baixar.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class SegundaLeitura : public NotaEntrada {
 protected:
  using MsgIcon = ui::MsgIcon;
  // Invoice 95001 made of three lines, 200.00, 50.00 and 50.00 of products, taxed at 12 %; the
  // first line's distribution holds its 200.00.
  void TresLinhas() {
    Exec(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 300, VALOR_IPI = 0, VALOR_TOTAL = 300 "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
    Exec(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 200, VALOR_TOTAL = 200, VALOR_IPI = "
        "0 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
    Exec(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 50, VALOR_TOTAL = 50, VALOR_IPI = 0 "
        "WHERE SEQUENCIAL_ITEM_ENTRADA = 95002");
    Exec(
        "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
        "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, "
        "QUANTIDADE_UND, VALOR_UNITARIO, VALOR_TOTAL, VALOR_MERCADORIA, ICMS, "
        "CODIGO_TIPO_TRIBUTACAO, CODIGO_SITUACAO_TRIBUTARIA) VALUES (95009, 95001, 95003, 951, "
        "2101, 10, 10, 5, 50, 50, 12, 1, '000')");
    Exec(
        "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = 200 WHERE "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101");
  }
  // DESPESAS_ACESSORIAS / ACRESCIMO_NOTA / BASE_CALCULO_ICMS / VALOR_ICMS_NFE of a line.
  std::string Linha(int item) {
    return Valor(
               "SELECT DESPESAS_ACESSORIAS || '/' || ACRESCIMO_NOTA || '/' || BASE_CALCULO_ICMS "
               "|| '/' || VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
               "SEQUENCIAL_ITEM_ENTRADA = :I",
               {Variant(item)})
        .AsString();
  }
  std::string Texto(const char* valores) {
    return Valor(std::string("SELECT ") + valores + " FROM DUAL").AsString();
  }
  double Rateio() {
    return Numero(
        "SELECT VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101");
  }
  MsgIcon UltimoIcone() {
    const auto m = dialogs_.Messages();
    return m.empty() ? MsgIcon::None : m.back().icon;
  }
};

// Expenses of 2.00 over 200/50/50: 1.33 + 0.33 + 0.33 leave 0.01 for the largest line, whose
// base stays that of its computed share (200 + 1.33, ICMS 24.16); its distribution moves by the
// share (+1.33) and then takes the cent (201.34). Down to 1.00: 0.67 + 0.17 + 0.17 is a cent
// too many, taken back from the largest line (0.66; base 200.67, ICMS 24.08), whose
// distribution moves by 0.67 - 1.34 and gives the cent back (200.66).
TEST_F(SegundaLeitura, DespesasRepartidasComOCentavoNaMaiorLinha) {
  TresLinhas();
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  ASSERT_DOUBLE_EQ(d.old_despesas_acessorias, 0);
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(2);
  d.DBEdit_DespesasExit();
  EXPECT_EQ(Linha(95001), Texto("1.34 || '/' || 1.34 || '/' || 201.33 || '/' || 24.16"));
  EXPECT_EQ(Linha(95002), Texto("0.33 || '/' || 0.33 || '/' || 50.33 || '/' || 6.04"));
  EXPECT_EQ(Linha(95009), Texto("0.33 || '/' || 0.33 || '/' || 50.33 || '/' || 6.04"));
  EXPECT_DOUBLE_EQ(Rateio(), 201.34);
  EXPECT_DOUBLE_EQ(d.old_despesas_acessorias, 2);

  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(1);
  d.DBEdit_DespesasExit();
  EXPECT_EQ(Linha(95001), Texto("0.66 || '/' || 0.66 || '/' || 200.67 || '/' || 24.08"));
  EXPECT_EQ(Linha(95002), Texto("0.17 || '/' || 0.17 || '/' || 50.17 || '/' || 6.02"));
  EXPECT_EQ(Linha(95009), Texto("0.17 || '/' || 0.17 || '/' || 50.17 || '/' || 6.02"));
  EXPECT_DOUBLE_EQ(Rateio(), 200.66);
}

// A discount taken back (100.00 to 0, no expenses) recalculates: the shares 75.74 and 24.26
// return to 0, the ICMS to 12 % of the whole 6,400.00 (768.00) and 2,050.00 (246.00), and the
// first line's distribution by the share it gave back (6,324.26 + 75.74).
TEST_F(SegundaLeitura, DescontoRetiradoDevolveAsParcelas) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("DESCONTOS").SetAsFloat(100);
  d.DBEdit8Exit();
  EXPECT_DOUBLE_EQ(Rateio(), 6324.26);
  n.FieldByName("DESCONTOS").SetAsFloat(0);
  d.DBEdit8Exit();
  auto linha = [&](int item) {
    return Valor(
               "SELECT NVL(DESCONTO_NOTA, 0) || '/' || BASE_CALCULO_ICMS || '/' || VALOR_ICMS_NFE "
               "FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
               {Variant(item)})
        .AsString();
  };
  EXPECT_EQ(linha(95001), Texto("0 || '/' || 6400 || '/' || 768"));
  EXPECT_EQ(linha(95002), Texto("0 || '/' || 2050 || '/' || 246"));
  EXPECT_DOUBLE_EQ(Rateio(), 6400);
  EXPECT_DOUBLE_EQ(d.old_descontos, 0);
}

// A line whose material puts its IPI into the ICMS base keeps it there when the header's
// discount is recalculated: 6,400.00 and its 640.00 of IPI give a base of 7,040.00, ICMS 844.80.
TEST_F(SegundaLeitura, IpiNaBaseDoIcmsFicaNaBaseRecalculada) {
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_IPI = 640, DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE "
      "SEQUENCIAL_ITEM_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("DESCONTOS").SetAsFloat(100);
  d.DBEdit8Exit();
  n.FieldByName("DESCONTOS").SetAsFloat(0);
  d.DBEdit8Exit();
  EXPECT_EQ(Valor("SELECT BASE_CALCULO_ICMS || '/' || VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_ENTRADA "
                  "WHERE SEQUENCIAL_ITEM_ENTRADA = 95001")
                .AsString(),
            Texto("7040 || '/' || 844.8"));
}

// The discount given on the lines (2,050.00 less 50.00 on the second) is not spread, and the
// header's 50.00 that states it is no remainder: no line takes it again. Expenses of 100.00
// share by merchandise over the 8,450.00 of products: 75.74 and 23.67, the 0.59 left on the
// largest line (76.33); the lines then add up to the invoice's 8,922.50.
TEST_F(SegundaLeitura, DescontoDasLinhasNaoVoltaNaMaiorLinha) {
  Exec(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 2000, VALOR_DESCONTO_ITEM = 50 WHERE "
      "SEQUENCIAL_ITEM_ENTRADA = 95002");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET DESCONTOS = 50 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(100);
  d.DBEdit_DespesasExit();
  auto linha = [&](int item) {
    return Valor(
               "SELECT NVL(DESCONTO_NOTA, 0) || '/' || DESPESAS_ACESSORIAS FROM "
               "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
               {Variant(item)})
        .AsString();
  };
  EXPECT_EQ(linha(95001), Texto("0 || '/' || 76.33"));
  EXPECT_EQ(linha(95002), Texto("0 || '/' || 23.67"));
  EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), 8922.5);
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(VALOR_MERCADORIA + VALOR_IPI + NVL(DESPESAS_ACESSORIAS, 0) "
                          "- NVL(DESCONTO_NOTA, 0)) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001"),
                   8922.5);
}

// The refusals come in the Part's order and with their types: physical reception before the
// login, the login's right before the justification.
TEST_F(SegundaLeitura, RecusasDaBaixaNaOrdemECadaTipo) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95007);
  Exec("UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 1");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VERSAO_CONTROLE_ESTOQUE = 2");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, SITUACAO, TIPO_DIVERGENCIA, DESCRICAO, VALOR_A, VALOR_B) "
      "VALUES (95091, 95007, 'A', 'R', 'RF', 'Peso recebido', 10, 12)");
  {
    ui::ModalRunner nenhum;
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_EQ(nenhum.Unscripted(), 0);
  }
  EXPECT_EQ(UltimaMensagem(), "Não é possível baixar divergências do tipo Recepção Física.");
  EXPECT_EQ(UltimoIcone(), MsgIcon::Warning);
  // Version 1: the login is asked; a user without the right is warned.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VERSAO_CONTROLE_ESTOQUE = 1");
  {
    ui::ModalRunner runner;
    runner.Then([](QWidget* w) {
      auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
      login.Usuario->setText("demo");
      login.conectou = true;
      login.close();
    });
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(runner.Unscripted(), 0);
  }
  EXPECT_EQ(UltimoIcone(), MsgIcon::Warning);
  EXPECT_EQ(Situacao(95007), "V");
  // The obligatory refusal is an information; the empty justification an error.
  Exec("UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 0");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, SITUACAO, TIPO_DIVERGENCIA, DESCRICAO, VALOR_A, VALOR_B) "
      "VALUES (95092, 95007, 'O', 'R', 'IT', 'Itens', 1, 2)");
  EXPECT_THROW(d.b_baixarClick(), EAbort);
  EXPECT_EQ(UltimoIcone(), MsgIcon::Information);
}

// A justification of 250 characters with accents is kept whole, on both write-offs.
TEST_F(SegundaLeitura, JustificativaLongaComAcentosInteira) {
  const std::string justificativa = std::string(240, 'a') + "çãoéíóúâ ê";
  ASSERT_EQ(QString::fromStdString(justificativa).size(), 250);
  auto justifica = [&](QWidget* w) {
    auto& j = dynamic_cast<TF_Consulta_Divergencia_Baixar&>(*w);
    j.Memo1->SetText(justificativa);
    EXPECT_EQ(j.Memo1->Text(), justificativa);
    j.B_OK->Click();
  };
  auto guardada = [&] {
    return Valor(
               "SELECT JUSTIFICATIVA_BAIXA_DIVERGEN FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = 95007")
        .AsString();
  };
  // The workflow request keeps the invoice in "V".
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95007);
  {
    ui::ModalRunner runner;
    runner.Then(justifica);
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(guardada(), justificativa);
  EXPECT_EQ(Situacao(95007), "V");
  // The direct write-off closes it.
  Exec("DELETE FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 0");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET JUSTIFICATIVA_BAIXA_DIVERGEN = NULL");
  d.b_reabrirClick();
  {
    ui::ModalRunner runner;
    runner.Then(justifica);
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(guardada(), justificativa);
  EXPECT_EQ(Situacao(95007), "F");
}

// With the workflow, a closed invoice neither locks nor frees: a pending request leaves its
// controls as closing set them and only the reopening of divergences is refused.
TEST_F(SegundaLeitura, WorkflowNaoTravaNotaFechada) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
  Exec(
      "INSERT INTO KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, "
      "SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO) VALUES (95050, 95002, SYSDATE, 'DEMO', "
      "'P')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95002);
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Reabrir Nota");
  EXPECT_EQ(d.qryWorkflow.FieldByName("SITUACAO").AsString(), "Pendente");
  EXPECT_FALSE(d.Bloqueado);
  EXPECT_FALSE(d.b_reabrir->isEnabled());
  EXPECT_FALSE(d.b_reabrir->isHidden());
  EXPECT_TRUE(d.b_conferir_nota->isEnabled() && d.B_Grava->isEnabled());
  EXPECT_FALSE(d.DBEdit8->isEnabled());
}

// Sent for analysis from "V", undone back to "V" with nothing kept.
TEST_F(SegundaLeitura, AnaliseDeNotaComAdvertencia) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
  // The demo's console occurrence of the warning, its situation not yet given.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA SET SITUACAO = NULL WHERE "
      "ID_NOTA_ENTRADA_OCORRENCIA = 9501");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95007);
  d.PageControl1->SetActivePage(d.TabSheetConferencia);
  // Held by the console: off the invoice's page, on the orders' page while its occurrence
  // (null counted as pending) is not resolved.
  EXPECT_TRUE(d.Q_Compra.IsEmpty());
  d.pgcConferencia->SetActivePage(d.tbsDivergenciaCompra);
  ASSERT_EQ(d.Q_DivergenciaCompra.RecordCount(), 1);
  EXPECT_EQ(d.Q_DivergenciaCompra.FieldByName("SITUACAO_OCORRENCIA").AsString(), "Pendente");
  ASSERT_TRUE(d.b_EnviarAnalise->isEnabled());
  dialogs_.Answer(ui::ModalResult::No);
  EXPECT_THROW(d.b_EnviarAnaliseClick(), EAbort);
  EXPECT_EQ(Situacao(95007), "V");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_EnviarAnaliseClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || SITUACAO_ANTERIOR FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95007")
                .AsString(),
            "O/V");
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("SITUACAO").AsString(), "O");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_EnviarAnaliseClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || NVL(SITUACAO_ANTERIOR, '-') FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95007")
                .AsString(),
            "V/-");
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("SITUACAO").AsString(), "V");
}

// Invoice 95001 pays its own title and the title of invoice 95002 through its installments;
// its advance is left out. Invoice 95002 then has nothing to print.
TEST_F(SegundaLeitura, ProtocoloDosTitulosDaNota) {
  Exec(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (95001, 95001, 95001)");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, "
      "ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, OBSERVACAO) SELECT 95110, '18734-1', 95001, "
      "9002, 1, 9101, 'M', DATA_EMISSAO, DATA_VENCIMENTO + 10, 4436.25, 'Primeira parcela' FROM "
      "KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 95001");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, "
      "ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) SELECT 95111, 'ADT-9', 95001, 9002, 1, "
      "9101, 'A', DATA_EMISSAO, DATA_VENCIMENTO - 30, 50 FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 95001");
  const std::string fornecedor =
      Valor(
          "SELECT '9002 - ' || RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR "
          "= 9002")
          .AsString();
  const std::string categoria =
      Valor(
          "SELECT '9501 - ' || DESCRICAO FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
          "SEQUENCIAL_CATEGORIA_ENTRADA = 9501")
          .AsString();
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::SqlProtocolo());
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95001);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  // First by due date: 95002's title with 95002's number, category and value.
  auto linha = [&] {
    std::string s;
    for (const char* c : {"CHAVE", "TITULO", "NOTA_ENTRADA", "CATEGORIA_NOTA", "VALOR_TITULO",
                          "VALOR_NOTA", "RAZAO_SOCIAL_FORNECEDOR"})
      s += q.FieldByName(c).AsString() + "|";
    return s;
  };
  EXPECT_EQ(linha(), "95001|18690|18690|" + categoria + "|1800|1800|" + fornecedor + "|");
  q.Next();
  EXPECT_EQ(linha(), "95110|18734-1|18734|" + categoria + "|4436,25|8872,5|" + fornecedor + "|");
  EXPECT_EQ(q.FieldByName("OBSERVACAO").AsString(), "Primeira parcela");

  // Printed: the values with the report's masks, the supplier's CNPJ formatted.
  q.First();
  entrada::RelatorioProtocolo relatorio(q, Variant());
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string texto = relatorio.Pages()[0].Text();
  for (const char* esperado :
       {"1.800,00", "4.436,25", "8.872,50", "23.456.789/0001-04", "07/01/2027", "17/01/2027",
        "341 - Banco Itaú S.A.", "Primeira parcela"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95002);
  d.btnProtocoloClick();
  EXPECT_EQ(UltimaMensagem(), "Não existe Protocolo a ser impresso!");
  EXPECT_EQ(UltimoIcone(), MsgIcon::Warning);
}

// An invoice sent for analysis ("O") stays read-only as the sending left it, with the workflow
// as without it, when it is shown again and when the page changes.
TEST_F(SegundaLeitura, NotaEmAnaliseNaoDestravaPeloWorkflow) {
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'O', SITUACAO_ANTERIOR = 'V' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95007");
  for (int forma : {0, 1}) {
    SCOPED_TRACE(forma);
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = :F",
         {Variant(forma)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95007);
    auto somenteLeitura = [&] {
      return !d.b_add_item->isEnabled() && !d.DBEdit8->isEnabled() && !d.b_reabrir->isEnabled() &&
             !d.Bloqueado;
    };
    EXPECT_TRUE(somenteLeitura());
    d.PageControl1->SetActivePage(d.TabSheetConferencia);
    d.PageControl1->SetActivePage(d.TabSheetItens);
    EXPECT_TRUE(somenteLeitura());
    EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Fechar Nota");
  }
}

// The pending value of an expense contract for an invoice: its open parcels that no other
// invoice holds, 1,234.56 + 98,765.43 for invoice 95001; invoice 95003, which holds the
// 5,000.00 parcel, counts it too; the settled 700.00 never counts.
TEST_F(SegundaLeitura, ValorPendenteDoContrato) {
  Exec(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9611, 9101, 9002, 'VIGILANCIA')");
  const char* parcelas[][4] = {{"96111", "1234.56", "NULL", "NULL"},
                               {"96112", "98765.43", "NULL", "NULL"},
                               {"96113", "5000", "NULL", "95003"},
                               {"96114", "700", "SYSDATE", "NULL"}};
  for (const auto& p : parcelas) {
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                     "CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, ID_CONTRATO, "
                     "DATA_VENCIMENTO, DATA_BAIXA, VALOR, VALOR_TITULO) VALUES (") +
         p[0] + ", 1, 9002, 'VG-" + p[0] + "', 'T', 9611, TRUNC(SYSDATE) + 10, " + p[2] + ", " +
         p[1] + ", " + p[1] + ")");
    if (std::string(p[3]) != "NULL")
      Exec(std::string("UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_CONTRATO = 9611, "
                       "SEQUENCIAL_TITULO_PAGAR = ") +
           p[0] + " WHERE SEQUENCIAL_NOTA_ENTRADA = " + p[3]);
  }
  auto pendente = [&](double nota) {
    return Valor("SELECT X.\"Valor Pendente\" FROM (" + entrada::SqlPesquisaContrato(9002, nota) +
                 ") X WHERE X.\"Contrato\" = 9611")
        .AsString();
  };
  EXPECT_EQ(pendente(95001), "99.999,99");
  EXPECT_EQ(pendente(95003), "104.999,99");
}

// The write-off's login proves the typed password: a wrong one keeps the dialog open with its
// own message, the right one of a listed user lets the write-off close the invoice.
TEST_F(SegundaLeitura, LoginDaBaixaProvaASenha) {
  Exec("UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 1");
  Exec(
      "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP (CODIGO_EMPRESA, USUARIO) VALUES "
      "(1, 'DEMO')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95007);
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
        login.Usuario->SetText("DEMO");
        login.Senha->SetText("errada");
        login.B_OK->Click();
        EXPECT_EQ(UltimaMensagem(), "Senha e usuário não combinam !");
        EXPECT_TRUE(login.isVisible());
        login.Senha->SetText(db::testing::kDemoPassword);
        login.B_OK->Click();
      })
      .Then([](QWidget* w) {
        auto& j = dynamic_cast<TF_Consulta_Divergencia_Baixar&>(*w);
        j.Memo1->SetText("Conferido");
        j.B_OK->Click();
      });
  d.b_baixarClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Situacao(95007), "F");
}

// The detail form shown again on other invoices after one whose request waited: the lock
// goes with that invoice, every control of a closed and of an open invoice is as it was when
// that invoice was shown before the lock ("Novo", the searches, the item and title buttons,
// the read-only boxes and the grids).
TEST_F(SegundaLeitura, TravaDoWorkflowFicaComANota) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
  auto estado = [&](TF_Nota_Entrada_Detalhe_Novo& d) {
    std::map<std::string, bool> m;
    for (QWidget* w : d.findChildren<QWidget*>())
      if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
        m[w->objectName().toStdString() + "@" +
          (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "")] =
            w->isEnabled();
    return m;
  };
  for (double nota : {95002.0, 95001.0}) {
    SCOPED_TRACE(nota);
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(nota);
    const auto antes = estado(d);
    lista_->Q_Nota_Entrada.Cancel();
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, "
        "SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO) VALUES (:I, 95007, SYSDATE, 'DEMO', "
        "'P')",
        {Variant(nota)});
    Abre(95007);
    ASSERT_TRUE(d.Bloqueado && !d.B_Novo->isEnabled() && !d.B_ModeloDocumento->isEnabled());
    lista_->Q_Nota_Entrada.Cancel();
    Abre(nota);
    EXPECT_FALSE(d.Bloqueado);
    EXPECT_TRUE(d.B_Novo->isEnabled());
    const auto depois = estado(d);
    for (const auto& [nome, habilitado] : antes) EXPECT_EQ(depois.at(nome), habilitado) << nome;
    lista_->Q_Nota_Entrada.Cancel();
    Exec("DELETE FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW");
  }
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
