// The conference of an inbound invoice: the write-off of its divergences, directly or through
// the workflow and its lock, the analysis in the purchasing console, the conference pages and
// the payment protocol's masks and bands.
#include "inbound/divergencias_nota_entrada.h"
#include "inbound/forms/U_Consulta_Divergencia_Baixar.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class Conferencia : public NotaEntrada {
 protected:
  // Invoice 95003 ("D"): its items made whole leave only the purchase-order warning.
  void SoAdvertencia() {
    Exec(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 5000 WHERE SEQUENCIAL_NOTA_ENTRADA "
        "= 95003");
  }
  std::string Cabecalho() {
    return Valor(
               "SELECT SITUACAO || '/' || NVL(USUARIO_BAIXA_DIVERGENCIA, '-') || '/' || "
               "NVL(JUSTIFICATIVA_BAIXA_DIVERGEN, '-') FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = 95003")
        .AsString();
  }
  double Pedidos() {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95003");
  }
  // The justification dialog answered with `texto` (nullopt: cancelled).
  static ui::ModalRunner::Step Justifica(std::optional<std::string> texto) {
    return [texto](QWidget* w) {
      auto* j = dynamic_cast<TF_Consulta_Divergencia_Baixar*>(w);
      ASSERT_NE(j, nullptr);
      if (!texto) return j->B_Cancela->Click();
      j->Memo1->SetText(*texto);
      j->B_OK->Click();
    };
  }
};

TEST_F(Conferencia, BaixaDiretaPedeJustificativaEFechaANota) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  // An obligatory divergence refuses before the justification is asked, also one written off.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R' WHERE TIPO = 'O'");
  {
    ui::ModalRunner nenhum;
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_EQ(nenhum.Unscripted(), 0);
  }
  EXPECT_EQ(UltimaMensagem(),
            "É necessário resolver todas as divergências do tipo \"Obrigatório!\"");
  EXPECT_EQ(Cabecalho(), "D/-/-");

  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE TIPO = 'O'");
  SoAdvertencia();
  // Cancelled: nothing changes.
  {
    ui::ModalRunner runner;
    runner.Then(Justifica(std::nullopt));
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Cabecalho(), "D/-/-");
  // An empty memo keeps the dialog open; blanks are a justification.
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& j = dynamic_cast<TF_Consulta_Divergencia_Baixar&>(*w);
      j.B_OK->Click();
      EXPECT_EQ(UltimaMensagem(), "Justificativa inválida !");
      EXPECT_TRUE(j.isVisible());
      j.Memo1->SetText("   ");
      j.B_OK->Click();
    });
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Cabecalho(), "F/DEMO/   ");
  EXPECT_FALSE(Valor("SELECT DATA_BAIXA_DIVERGENCIA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95003")
                   .IsNull());
  EXPECT_EQ(lista_->Q_Nota_Entrada.FieldByName("DESCRICAO_SITUACAO").AsString(), "FECHADA");
  EXPECT_EQ(d.Tipo_Operacao, "I");
  // The direct mode shows the write-off's data, not the workflow.
  EXPECT_TRUE(d.b_reabrir->isHidden() && !d.b_reabrir->isEnabled() && !d.Panel36->isHidden());
  EXPECT_FALSE(d.ReabrirDivergncias1->isEnabled());
  // Closed, and open without closing, the menu's write-off neither asks nor writes.
  for (const char* situacao : {"F", "A", "O"}) {
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE SEQUENCIAL_NOTA_ENTRADA = 95003",
         {Variant(situacao)});
    Abre(95003);
    ui::ModalRunner nenhum;
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_EQ(nenhum.Unscripted(), 0);
    EXPECT_EQ(Situacao(95003), situacao);
  }
  EXPECT_EQ(Cabecalho(), "O/DEMO/   ");
}

TEST_F(Conferencia, LoginPermissaoERecepcaoFisicaRecusam) {
  SoAdvertencia();
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  // Physical-reception divergences are never written off under stock control version 2.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, SITUACAO, TIPO_DIVERGENCIA, DESCRICAO, VALOR_A, VALOR_B) "
      "VALUES (95090, 95003, 'A', 'P', 'RF', 'Peso recebido', 10, 12)");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VERSAO_CONTROLE_ESTOQUE = 2");
  for (int forma : {0, 1}) {
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = :F",
         {Variant(forma)});
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Não é possível baixar divergências do tipo Recepção Física.");
  }
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET VERSAO_CONTROLE_ESTOQUE = 1");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 0");

  // The write-off asks for the login of an allowed user: cancelled, it ends silently.
  Exec("UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 1");
  auto entra = [](const char* usuario, bool conectou) {
    return [usuario, conectou](QWidget* w) {
      auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
      login.Usuario->setText(usuario);
      login.conectou = conectou;
      login.close();
    };
  };
  const size_t mensagens = dialogs_.Messages().size();
  {
    ui::ModalRunner runner;
    runner.Then(entra("demo", false));
    EXPECT_THROW(d.b_baixarClick(), EAbort);
  }
  EXPECT_EQ(dialogs_.Messages().size(), mensagens);
  // A user who logs in but is not listed for the company is refused.
  {
    ui::ModalRunner runner;
    runner.Then(entra(" demo ", true));
    EXPECT_THROW(d.b_baixarClick(), EAbort);
  }
  EXPECT_EQ(UltimaMensagem(),
            "ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de "
            "Materiais, aba Compras, sub-aba Usuários!");
  // Listed (the name compared trimmed and upper-cased): the write-off goes on.
  Exec(
      "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP (CODIGO_EMPRESA, USUARIO) VALUES "
      "(1, 'DEMO')");
  {
    ui::ModalRunner runner;
    runner.Then(entra(" demo ", true)).Then(Justifica("Aceita pelo comprador"));
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Cabecalho(), "F/DEMO/Aceita pelo comprador");
}

TEST_F(Conferencia, WorkflowArquivaPedidoETravaANota) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET FORMA_BAIXAR_DIVERGENCIA = 1");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  EXPECT_TRUE(!d.b_reabrir->isHidden() && d.Panel36->isHidden() && !d.pnlWorkflow->isHidden());
  // Obligatory divergences: refused before the justification, nothing filed.
  {
    ui::ModalRunner nenhum;
    EXPECT_THROW(d.b_baixarClick(), EAbort);
    EXPECT_EQ(nenhum.Unscripted(), 0);
  }
  EXPECT_EQ(UltimaMensagem(),
            "Para baixar divergências pelo workflow é necessário resolver todas as divergências "
            "do tipo \"Obrigatório!\"");
  EXPECT_EQ(Pedidos(), 0);
  // Without a warning nothing is filed and nothing is asked.
  Exec(
      "UPDATE KAPRO_MAT.ORDEM_COMPRA_ENTREGUE SET VALOR_ENTREGUE = 5000 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  SoAdvertencia();
  {
    ui::ModalRunner nenhum;
    d.b_baixarClick();
    EXPECT_EQ(nenhum.Unscripted(), 0);
  }
  EXPECT_EQ(Pedidos(), 0);

  // A warning: the request is filed with the justification; the invoice keeps its situation
  // and the form locks while it waits.
  Exec(
      "UPDATE KAPRO_MAT.ORDEM_COMPRA_ENTREGUE SET VALOR_ENTREGUE = 4800 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  {
    ui::ModalRunner runner;
    runner.Then(Justifica("Diferença aceita pelo comprador"));
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || USUARIO FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW "
                  "WHERE SEQUENCIAL_NOTA_ENTRADA = 95003")
                .AsString(),
            "P/DEMO");
  EXPECT_EQ(Cabecalho(), "D/-/Diferença aceita pelo comprador");
  EXPECT_EQ(d.qryWorkflow.FieldByName("SITUACAO").AsString(), "Pendente");
  auto travada = [&] {
    return d.Bloqueado && !d.B_Grava->isEnabled() && !d.B_Novo->isEnabled() &&
           d.B_Sair->isEnabled() && d.b_reabrir->isEnabled() && !d.b_baixar->isEnabled() &&
           !d.b_conferir_nota->isEnabled() && !d.b_add_item->isEnabled() &&
           !d.DBEdit8->isEnabled() && !d.FecharNota1->isEnabled() &&
           !d.BaixarDivergncias1->isEnabled() && d.ReabrirDivergncias1->isEnabled();
  };
  EXPECT_TRUE(travada());
  // The handlers refuse too, whatever drives them.
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_THROW(d.B_NovoClick(), EAbort);
  EXPECT_THROW(d.b_baixarClick(), EAbort);
  EXPECT_THROW(d.b_EnviarAnaliseClick(), EAbort);
  EXPECT_EQ(Pedidos(), 1);
  EXPECT_EQ(Situacao(95003), "D");
  // Endorsed still waits; shown again, the form locks again.
  Exec("UPDATE KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'V'");
  d.FormShow();
  EXPECT_EQ(d.qryWorkflow.FieldByName("SITUACAO").AsString(), "Vistado");
  EXPECT_TRUE(travada());
  // Rejected: reopening the divergences frees the form (the number and series stay closed).
  Exec("UPDATE KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'R'");
  d.b_reabrirClick();
  EXPECT_FALSE(d.Bloqueado);
  EXPECT_TRUE(d.B_Grava->isEnabled() && d.B_Novo->isEnabled() && d.b_baixar->isEnabled() &&
              d.b_conferir_nota->isEnabled() && d.DBEdit8->isEnabled());
  EXPECT_FALSE(d.b_reabrir->isEnabled());
  EXPECT_FALSE(d.DBEdit4->isEnabled());
  EXPECT_TRUE(d.FecharNota1->isEnabled() && !d.ReabrirDivergncias1->isEnabled());
  // A new request after the rejection is the one that counts: the form locks again.
  {
    ui::ModalRunner runner;
    runner.Then(Justifica("Nova justificativa"));
    d.b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Pedidos(), 2);
  EXPECT_TRUE(travada());
  Exec("DELETE FROM KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW WHERE SITUACAO = 'P'");
  // Approved: the handlers no longer refuse; what approval does to the invoice is outside.
  Exec("UPDATE KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW SET SITUACAO = 'A'");
  d.b_reabrirClick();
  EXPECT_FALSE(d.Bloqueado);
  EXPECT_EQ(d.qryWorkflow.FieldByName("SITUACAO").AsString(), "Aprovado");
}

// With the console, a divergence it holds leaves the invoice's page for the page of the
// purchase orders until its occurrence is resolved; the invoice goes to analysis and back.
TEST_F(Conferencia, ConsoleEAnalise) {
  SoAdvertencia();
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA (ID_NOTA_ENTRADA_OCORRENCIA, "
      "SEQUENCIAL_NOTA_ENTRADA, SITUACAO) VALUES (95001, 95003, 'P')");
  Exec(
      "INSERT INTO KAPRO_MAT.OCORRENCIAS_COMPRAS (ID_OCORRENCIAS_COMPRAS, DESCRICAO, "
      "NECESSITA_APROVACAO) VALUES (7, 'ACEITAR DIFERENCA', 1)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_NOTA_ENTRADA_OCORR_ITEM, "
      "ID_NOTA_ENTRADA_OCORRENCIA, ID_NOTA_ENTRADA_DIVERGENCIA, ID_OCORRENCIAS_COMPRAS, "
      "TIPO_DIVERGENCIA, SITUACAO, USUARIO_CRIACAO) VALUES (95001, 95001, 95001, 7, 'NO', 'N', "
      "'COMPRAS')");
  d.PageControl1->SetActivePage(d.TabSheetConferencia);
  EXPECT_TRUE(d.pgcConferencia->isTabVisible(d.pgcConferencia->indexOf(d.tbsDivergenciaCompra)));
  // 95001 is the console's; the other divergence stays on the invoice's page.
  EXPECT_EQ(d.Q_Compra.RecordCount(), 1);
  EXPECT_EQ(d.Q_Compra.FieldByName("ID_NOTA_ENTRADA_DIVERGENCIA").AsFloat(), 95002);
  d.pgcConferencia->SetActivePage(d.tbsDivergenciaCompra);
  ASSERT_EQ(d.Q_DivergenciaCompra.RecordCount(), 1);
  EXPECT_EQ(d.Q_DivergenciaCompra.FieldByName("SITUACAO_OCORRENCIA").AsString(), "Pendente");
  EXPECT_EQ(d.Q_DivergenciaCompra.FieldByName("SITUACAO").AsString(), "P");
  EXPECT_TRUE(d.b_EnviarAnalise->isEnabled());
  EXPECT_EQ(d.b_EnviarAnalise->text().toStdString(), "Enviar para Análise");

  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_EnviarAnaliseClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || SITUACAO_ANTERIOR FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95003")
                .AsString(),
            "O/D");
  EXPECT_EQ(d.b_EnviarAnalise->text().toStdString(), "Desfazer Envio");
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Fechar Nota");
  EXPECT_FALSE(d.b_conferir_nota->isEnabled());
  EXPECT_FALSE(d.TabSheetCusto->isEnabled());
  d.pgcConferenciaChange();
  EXPECT_EQ(d.b_EnviarAnalise->text().toStdString(), "Desfazer Envio");
  // Undone only while every divergence is still pending.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'R' WHERE "
      "ID_NOTA_ENTRADA_DIVERGENCIA = 95002");
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(d.b_EnviarAnaliseClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "É necessário desfazer a Resolução no Console de Divergências Compras Suprimentos "
            "antes de Desfazer o Envio!");
  EXPECT_EQ(Situacao(95003), "O");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA SET SITUACAO = 'P'");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_EnviarAnaliseClick();
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || NVL(SITUACAO_ANTERIOR, '-') FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95003")
                .AsString(),
            "D/-");
  EXPECT_EQ(d.b_EnviarAnalise->text().toStdString(), "Enviar para Análise");
  EXPECT_TRUE(d.b_conferir_nota->isEnabled());
  EXPECT_TRUE(d.TabSheetCusto->isEnabled());

  // Resolved by the console: listed on the last page with its descriptions.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA SET SITUACAO = 'R'");
  d.pgcConferencia->SetActivePage(d.tbsDivergenciaNota);
  d.pgcConferencia->SetActivePage(d.tbsDivergenciaCompra);
  EXPECT_TRUE(d.Q_DivergenciaCompra.IsEmpty());
  EXPECT_FALSE(d.b_EnviarAnalise->isEnabled());
  d.pgcConferencia->SetActivePage(d.tbsDivergenciaResolvida);
  ASSERT_EQ(d.Q_ItensOcorencias.RecordCount(), 1);
  EXPECT_EQ(d.Q_ItensOcorencias.FieldByName("DESCRICAO_TIPO_DIVERGENCIA").AsString(),
            "Nota Entrada x Ordem Compra");
  EXPECT_EQ(d.Q_ItensOcorencias.FieldByName("DESCRICAO_SITUACAO").AsString(),
            "Aguardando Aprovação");
  EXPECT_EQ(d.Q_ItensOcorencias.FieldByName("DESCRICAO_OCORRENCIA_COMPRAS").AsString(),
            "ACEITAR DIFERENCA");
  EXPECT_EQ(d.Q_ItensOcorencias.FieldByName("SITUACAO_OCORRENCIA").AsString(), "Resolvida");
  EXPECT_EQ(d.Q_ItensOcorencias.FieldByName("NECESSITA_JUSTIFICATIVA").AsFloat(), 0);
}

// Held for analysis, only the items, the conference and its order page stay usable; the next
// invoice shown gets the form back.
TEST_F(Conferencia, AnaliseTravaAFicha) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'O', SITUACAO_ANTERIOR = 'D' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95003");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  EXPECT_EQ(d.b_conferir_nota->text().toStdString(), "&Fechar Nota");
  for (QWidget* w : std::initializer_list<QWidget*>{
           d.B_Grava, d.b_conferir_nota, d.btnProtocolo, d.TabSheetCusto, d.tabAnexos,
           d.tbsDivergenciaNota, d.tbsDivergenciaResolvida, d.GroupBox1, d.GrTitulo})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{d.TabSheetItens, d.TabSheetConferencia,
                                                    d.tbsDivergenciaCompra, d.b_EnviarAnalise})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

  Abre(95001);
  for (QWidget* w :
       std::initializer_list<QWidget*>{d.B_Grava, d.b_conferir_nota, d.TabSheetCusto, d.tabAnexos,
                                       d.tbsDivergenciaNota, d.GroupBox1, d.GrTitulo})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(d.btnProtocolo->isEnabled());
}

// Without the console only the invoice's page shows, every divergence on it: pending while
// the invoice is open, resolved once it is closed.
TEST_F(Conferencia, SemConsoleTodasAsDivergencias) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  d.PageControl1->SetActivePage(d.TabSheetConferencia);
  EXPECT_FALSE(d.pgcConferencia->isTabVisible(d.pgcConferencia->indexOf(d.tbsDivergenciaCompra)));
  EXPECT_FALSE(
      d.pgcConferencia->isTabVisible(d.pgcConferencia->indexOf(d.tbsDivergenciaResolvida)));
  ASSERT_EQ(d.Q_Compra.RecordCount(), 2);
  EXPECT_EQ(
      d.Q_Compra.FieldByName("TIPO").AsString() + d.Q_Compra.FieldByName("SITUACAO").AsString(),
      "OP");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'F' WHERE SEQUENCIAL_NOTA_ENTRADA = 95003");
  d.TabSheetConferenciaShow();
  EXPECT_EQ(d.Q_Compra.FieldByName("SITUACAO").AsString(), "R");
}

// Saving and starting another invoice closes 95003 first: left with divergences it stays on
// screen in edit, and no new invoice is begun.
TEST_F(Conferencia, GravaENovaFicaNaNotaComDivergencias) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95003);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  const double notas = Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA");
  {
    ui::ModalRunner runner;
    runner.Then([](QWidget* w) { w->close(); });
    EXPECT_THROW(d.B_NovoClick(), EAbort);
  }
  EXPECT_EQ(Situacao(95003), "D");
  EXPECT_EQ(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 95003);
  EXPECT_EQ(n.State(), data::DataSetState::Edit);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA"), notas);
}

TEST(MascaraProtocolo, NumerosDoParaguai) {
  const struct {
    const char *mascara, *texto, *esperado;
  } casos[] = {
      {"000-###-#######;0;_", "0010020001234", "001-002-0001234"},
      {"000-###-#######;0;_", "00100212", "001-002-12_____"},
      {"000-###-#######-#;0;", "00100200012345", "001-002-0001234-5"},
      {"000-###-#######-#;0;", "0010020001234", "001-002-0001234- "},
  };
  for (const auto& c : casos)
    EXPECT_EQ(entrada::AplicaMascara(c.mascara, c.texto), c.esperado) << c.texto;
}

// Three protocols fill a page: the third loses its cut line; a favoured supplier without a
// seller or bank prints neither region; a company in Paraguay masks the numbers.
TEST_F(NotaEntrada, ProtocoloPorPagina) {
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET NOME_VENDEDOR = NULL, CODIGO_BANCO = NULL WHERE "
      "CODIGO_FORNECEDOR = 9002");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = '0010020018690' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95002");
  for (int i = 2; i <= 4; ++i)
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, "
        "DATA_EMISSAO, DATA_VENCIMENTO, VALOR) SELECT 95100 + :I, '1869' || :I, 95002, 9002, 1, "
        "9101, DATA_EMISSAO, DATA_VENCIMENTO + :I, 100 FROM KAPRO_FIN.TITULO_PAGAR WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 95001",
        {Variant(i)});
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::SqlProtocolo());
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95002);
  q.Open();
  entrada::RelatorioProtocolo relatorio(q, Variant(5860));
  ASSERT_EQ(relatorio.Prepare(), 2);
  auto linhas = [&](int pagina, const std::string& nome) {
    int n = 0;
    for (const print::PageOp& op : relatorio.Pages()[static_cast<size_t>(pagina)].ops)
      if (op.name == nome) ++n;
    return n;
  };
  EXPECT_EQ(linhas(0, "ppLine1"), 2);
  EXPECT_EQ(linhas(1, "ppLine1"), 1);
  EXPECT_EQ(linhas(0, "NOME_VENDEDOR_FAV") + linhas(0, "BANCO_FAV"), 0);
  const std::string texto = relatorio.Pages()[0].Text();
  EXPECT_NE(texto.find("001-002-0018690"), std::string::npos);
  EXPECT_NE(texto.find("186-90 -       - "), std::string::npos) << texto;
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
