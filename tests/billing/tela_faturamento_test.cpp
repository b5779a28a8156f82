// The billing desk over the demo database, offscreen: billing load lists from the form (numbers,
// titles, NF-e rows, the list's letters), the refusals of its checks, the truck weighing, the
// billing dates, a failure inside the billing transaction and one after it, and the MDF-e panel.
#include "tests/billing/tela_faturamento_fixture.h"

namespace kapro {
namespace tela_faturamento_teste {
namespace {

// Runs the search over three sets of conditions: the demo rows, the rows after a release, a return
// and a new invoice state, and finally a narrowed set of ticked letters.
TEST_F(Faturamento, LetrasDosRomaneiosPorPedidosENotas) {
  Exec(kSem3401Liberado);
  TF_Faturamento& f = Abre();
  // 3404: three orders, one cancelled and two billed, invoices not authorised yet.
  std::map<int, std::string> letras = Letras(f);
  // A load list missing from the map reads as an empty string here, so its absence fails the
  // comparison too.
  EXPECT_EQ(letras[3401], "P");  // no plate
  EXPECT_EQ(letras[3402], "A");
  EXPECT_EQ(letras[3404], "F");
  EXPECT_EQ(letras[3405], "I");
  EXPECT_EQ(letras[3411], "I");  // a cancelled and a denied invoice count as printed
  // Letras left the query past its last row, so the row is found again before its counters are
  // read. Of the three orders the cancelled one is left out, which gives 2 and 2.
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3404)}));
  EXPECT_EQ(f.Q_Romaneio.FieldByName("PEDIDOS").AsFloat(), 2);
  EXPECT_EQ(f.Q_Romaneio.FieldByName("PEDIDOS_FATURADOS").AsFloat(), 2);
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 3404");
  // A billing-release user makes a load list without invoices apt; an order with a return
  // invoice hides its load list.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'DEMO' "
      "WHERE SEQUENCIAL_ROMANEIO = 3401");
  // Invoice 340501 belongs to 3405, so this return is what takes 3405 off the list.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (1, 340501)");
  letras = Letras(f);
  EXPECT_EQ(letras[3404], "I");
  EXPECT_EQ(letras[3401], "A");
  // Uses count because operator[] would insert the key. The entry created by the earlier
  // letras[3405] is gone, since the assignment above replaced the whole map.
  EXPECT_EQ(letras.count(3405), 0u);
  // Only the ticked letters are listed.
  f.cbAptosFaturar->setChecked(false);
  // With these boxes cleared only cbPendentes stays ticked. 3401 has just become A, so no pending
  // load list is left to show.
  f.cbFaturados->setChecked(false);
  f.cbAutorizados->setChecked(false);
  f.b_executaClick();
  EXPECT_TRUE(f.Q_Romaneio.IsEmpty());
}

// Bills two load lists one after the other on the same form, then checks numbering, receivable
// titles, NF-e rows, the stored weight difference and the final letter.
TEST_F(Faturamento, DuasCargasSeguidasNumeradasComTitulosENfeEALetraF) {
  TF_Faturamento& f = Abre();
  // Read before any billing, as the later check counts on from it. TO_NUMBER makes the maximum
  // numeric; compared as text, '9' would rank above '10'.
  const double ultima = Numero(
      "SELECT MAX(TO_NUMBER(NOTA_SAIDA)) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 1 "
      "AND SERIE = '1'");
  Fatura(f, 3402);
  Fatura(f, 3403);
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
  EXPECT_EQ(NotasDoRomaneio(3403), 1);
  // Consecutive numbers after the series' last, none repeated.
  EXPECT_EQ(Valor("SELECT MIN(TO_NUMBER(NOTA_SAIDA)) || '/' || MAX(TO_NUMBER(NOTA_SAIDA)) || '/' "
                  "|| COUNT(DISTINCT NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA "
                  "WHERE SEQUENCIAL_ROMANEIO IN (3402, 3403)")
                .AsString(),
            FormatFloat("0", ultima + 1) + "/" + FormatFloat("0", ultima + 3) + "/3");
  // Whatever the payment terms, the titles of an order must add up to the total of its invoice.
  // The second query relies on each of these orders having a single invoice.
  for (int pedido : {340201, 340202, 340301}) {
    const Variant p(pedido);
    EXPECT_DOUBLE_EQ(
        Numero("SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
               "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
               "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = :P",
               {p}),
        Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P", {p}))
        << pedido;
  }
  // 28/56 gives two titles, "a vista" one.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO = 340201"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO = 340202"),
            1);
  // The inner join drops invoices without an NF-e row, so a count of 3 shows that all three
  // invoices have one and that each is in state 'D'.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF "
                   "ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'D' AND "
                   "NS.SEQUENCIAL_ROMANEIO IN (3402, 3403)"),
            3);
  // The weighing was within the fleet type's tolerance: stored as 0, no release asked.
  EXPECT_EQ(Numero("SELECT DIFERENCA_PESO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
                   "3403"),
            0);
  const std::map<int, std::string> letras = Letras(f);
  // at() throws when the load list is absent, so a missing row is not mistaken for an empty
  // letter.
  EXPECT_EQ(letras.at(3402), "F");
  EXPECT_EQ(letras.at(3403), "F");
}

// Each case prepares the data, marks load lists, presses the button and looks for the expected
// refusal. The cases share one database and their changes are not undone, so their order matters.
TEST_F(Faturamento, RecusasAntesDoFaturamento) {
  TF_Faturamento& f = Abre();
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::vector<double> marcados;
    // A fragment is enough: it is searched for inside the last message shown.
    const char* mensagem;
  };
  const std::vector<Caso> casos = {
      {"nenhum", [] {}, {}, "Não foi selecionado um romaneio para gerar as notas fiscais."},
      {"dois", [] {}, {3402, 3403}, "É permitido selecionar apenas 1 romaneio para gerar"},
      {"pendente",
       [this] { Exec(kSem3401Liberado); },
       {3401},
       "Para faturar o Romaneio deve estar com a situação"},
      {"hora de saida",
       [this] { Exec("UPDATE KAPRO_VEN.PARAMETROS SET HORA_SAIDA_FATURAMENTO = 1"); },
       {3402},
       "O horário de saída deve ser preenchido manualmente"},
      {"pesagem obrigatoria",
       [this] {
         // Takes back the parameter set by the previous case; left at 1, the departure time rule
         // would still be in force here.
         Exec("UPDATE KAPRO_VEN.PARAMETROS SET HORA_SAIDA_FATURAMENTO = 0");
         Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_PESAGEM = NULL WHERE SEQUENCIAL_ROMANEIO = 3403");
       },
       {3403},
       "é obrigatório a pesagem do caminhão"},
      {"sem peso bruto",
       [this] {
         // Gives 3403 a weighing again after the previous case removed it. The check on the gross
         // weight can then be reached, and the 0 written next makes it fail.
         Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_PESAGEM = 3401 WHERE SEQUENCIAL_ROMANEIO = 3403");
         Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_BRUTO = 0 WHERE ID_PESAGEM = 3401");
       },
       {3403},
       "não possui \"Peso Bruto\" informado!"},
  };
  for (const Caso& c : casos) {
    c.prepara();
    // Searching after prepara brings the changed rows into the list and starts from fresh marks.
    // If marks carried over from "dois", the case "pendente" would have three load lists marked
    // instead of one.
    Letras(f);
    for (double r : c.marcados) f.MarcaRomaneio(r, true);
    // Taken before the click, so that a message left by an earlier case cannot pass for this one.
    // The ASSERT below also guarantees that back() has an element to return.
    const size_t antes = dialogs_.Messages().size();
    f.b_faturar->Click();
    ASSERT_GT(dialogs_.Messages().size(), antes) << c.nome;
    EXPECT_NE(dialogs_.Messages().back().text.find(c.mensagem), std::string::npos)
        << c.nome << ": " << dialogs_.Messages().back().text;
  }
  // Checked once after all cases: no refusal may have left an invoice behind, whichever load list
  // it concerned.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO IN "
                   "(3401, 3402, 3403)"),
            0);
}

// An error raised inside the billing transaction must reach the user and undo every row written so
// far, leaving the load list ready to be billed again.
TEST_F(Faturamento, ErroNoMdfeDentroDaTransacaoNaoDeixaNada) {
  // The company's own carrier issues the MDF-e, and the MDF-e fails.
  Exec(
      "UPDATE KAPRO_VEN.TRANSPORTADORA SET GERA_MDFE_AUTOMATICO = 1 "
      "WHERE CGC = '11222333000181'");
  // Replaces the routine on this connection with one that raises an application error, so the
  // failure happens on every call and does not depend on the demo data.
  conn_->RegisterRoutine("KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO",
                         database::routines::Funcao(2, [](db::RoutineCall&) -> Variant {
                           db::RaiseApplicationError(-20001, "MDFe indisponível");
                         }));
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  EXPECT_TRUE(Mostrou("MDFe indisponível"));
  // The error alone is not enough: the completion message must also be absent, since nothing was
  // billed.
  EXPECT_FALSE(Mostrou("Processamento Concluído!"));
  // Invoices, titles, NF-e rows and item outputs are counted separately, because a partial commit
  // could leave rows in just one of these tables.
  EXPECT_EQ(NotasDoRomaneio(3402), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO IN (340201, 340202)"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE SEQUENCIAL_ROMANEIO = 3402"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                   "SEQUENCIAL_ITEM_PEDIDO IN (3402011, 3402012, 3402021)"),
            0);
  // Back at A, the letter it had before the attempt, and not F or I.
  EXPECT_EQ(Letras(f).at(3402), "A");
}

// The counterpart of the MDF-e failure: here the error comes after the commit, so it is reported
// but the invoices and titles stay.
TEST_F(Faturamento, BoletoFalhandoDepoisDoCommitDeixaOFaturamento) {
  // Turns on the step that fills in the digitable line, which is where the routine registered
  // below raises its error.
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET INCLUIR_LINHA_DIGITAVEL_DANFE = 1");
  conn_->RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.ATUALIZA_LINHA_DIGITAVEL",
                         database::routines::Funcao(2, [](db::RoutineCall&) -> Variant {
                           db::RaiseApplicationError(-20001, "Linha digitável indisponível");
                         }));
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  EXPECT_TRUE(Mostrou("Linha digitável indisponível"));
  // Both messages are expected: the late error does not replace the report that billing was
  // concluded.
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
  // Two titles for order 340201 and one for 340202 make 3. All of them exist but have no digitable
  // line, because the routine that fills it failed.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO IN (340201, 340202) "
                   "AND T.LINHA_DIGITAVEL_BOLETO IS NULL"),
            3);
}

// An item of 3402 drawn from a product current account whose product's material has an EFD
// item type, with one box of an existing product.
void ItemDeContaCorrenteProduto(db::Connection& conn) {
  // The rows form a chain: item type, material, product, current account, order item, box. Each
  // statement uses a key set by an earlier one, and the test below breaks one link at a time.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO, DESCRICAO) "
      "VALUES (3401, '04', 'PRODUTO ACABADO')");
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) "
      "VALUES (3402, 'CARNE RECLASSIFICADA', 3401)");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3402 WHERE SEQUENCIAL_PRODUTO = 4001");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
      "SEQUENCIAL_PRODUTO) VALUES (3401, 4001)");
  // Sets the account on every item of the order, while the box below is attached to just one of
  // them.
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = 3401 "
      "WHERE SEQUENCIAL_PEDIDO = 340201");
  // MIN without GROUP BY returns exactly one row, so a single box is inserted even if the order
  // has several items.
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_PRODUTO) SELECT 3401, MIN(SEQUENCIAL_ITEM), 4001 FROM "
      "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 340201");
}

// Checks PossuiItemContaCorrenteProduto with the chain whole and then with each of five links
// missing, showing that no single link can be left out.
TEST_F(Faturamento, ItemDeContaCorrenteProdutoPedeTipoEfdECaixasDeProdutoExistente) {
  struct Caso {
    // The statement that breaks one link; null leaves the chain whole, which is the one case that
    // expects true.
    const char* desfaz;
    bool possui;
  } casos[] = {
      {nullptr, true},
      {"UPDATE KAPRO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL WHERE CODIGO_MATERIAL = 3402", false},
      {"DELETE FROM KAPRO_FIS.TIPO_ITEM_EFD", false},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_PRODUTO = 999999", false},
      {"DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 3401", false},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = NULL", false},
  };
  TF_Faturamento& f = Abre();
  for (const Caso& c : casos) {
    // Each case builds the chain with the same fixed keys. The rollback removes them, so the next
    // case can insert them again and starts with no broken link from the one before.
    conn_->StartTransaction();
    ItemDeContaCorrenteProduto(*conn_);
    if (c.desfaz) Exec(c.desfaz);
    // EXPECT and not ASSERT: a wrong result is recorded and the loop still goes on to the
    // rollback.
    EXPECT_EQ(f.PossuiItemContaCorrenteProduto(3402), c.possui) << (c.desfaz ? c.desfaz : "");
    conn_->Rollback();
  }
}

// The notification goes out after the commit, so an error text from the receiver is shown to the
// user while both invoices remain.
TEST_F(Faturamento, WebhookFalhandoDepoisDoCommitDeixaOFaturamento) {
  // Makes 3402 a load list with an item from a product current account, the condition for the
  // notification to be sent.
  ItemDeContaCorrenteProduto(*conn_);
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) "
      "VALUES (3401, 'QuorvaneWebhooks', 'https://127.0.0.1:1')");
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (3401, 3401, 'Reclassificacao')");
  std::vector<std::string> enviados;
  // Installs a substitute sender and keeps the previous one. The substitute records its four
  // arguments joined by slashes and answers with a text, which the form treats as an error.
  const PostReclassificacao antes =
      DefineReclassificacao([&](const std::string& id, const std::string& op,
                                const std::string& tipo, const std::string& json) {
        enviados.push_back(id + "/" + op + "/" + tipo + "/" + json);
        return std::string("Servidor fora do ar");
      });
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  // Put back before the checks, because the lambda refers to the local enviados and must not be
  // called once this test has ended.
  DefineReclassificacao(antes);
  // Comparing the whole vector also checks the number of calls: a second notification would fail
  // as surely as a wrong argument.
  EXPECT_EQ(enviados, std::vector<std::string>{"3402/I/FAT/N"});
  EXPECT_TRUE(Mostrou("Erro ao comunicar com o WebHooks \rServidor fora do ar"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

// Takes one load list through a weight difference that is declined, then one that is released and
// billed, and last calls the weight check directly with the fleet tolerance removed.
TEST_F(Faturamento, PesagemDentroEForaDaTolerancia) {
  TF_Faturamento& f = Abre();
  // Net 8 000 kg against 7 750 kg shipped: 250 kg over the fleet type's 200.
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 8000 WHERE ID_PESAGEM = 3401");
  Letras(f);
  f.MarcaRomaneio(3403, true);
  ui::ModalRunner runner;
  std::string liberacao;
  // The step is registered before the click, since the click does not return while the modal
  // window is open. It notes which window came up and closes it, which counts as declining.
  runner.Then([&](QWidget* w) {
    liberacao = w->objectName().toStdString();
    ui::CloseWindow(w);
  });
  // Clicked directly, without the answers that Fatura would queue; the runner handles the release
  // window.
  f.b_faturar->Click();
  EXPECT_EQ(liberacao, "F_VerificaPeso");
  // Declined: nothing billed and, inside the billing transaction, nothing stored.
  EXPECT_EQ(NotasDoRomaneio(3403), 0);
  // Empty is not the same as 0 here: 0 is what a billed load list within tolerance stores, while a
  // declined one must keep no value at all.
  EXPECT_TRUE(Valor("SELECT DIFERENCA_PESO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
                    "3403")
                  .IsNullOrEmpty());
  // Released by a user with the right, justified and mailed to his superior: billed with the
  // difference stored beside the release.
  teste::FakeSmtp smtp;
  // Points the company's outgoing mail at the local fake server. The port is taken from the
  // running object, so the server must be created before this statement.
  Exec(
      "UPDATE KAPRO_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :P, MAIL_FATURAMENTO_SAIDA = "
      "'faturamento@frigorifico.com.br', SENHA_FATURAMENTO = 'segredo', "
      "UTILIZA_AUTENTICACAO_SERVIDOR = 1 WHERE CODIGO_EMPRESA = 1",
      {Variant(smtp.Port())});
  // Gives DEMO the right to release a divergent load, which the password step below depends on.
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 1 WHERE USERNAME = "
      "'DEMO'");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ATIVO, ID_ENTIDADE) VALUES "
      "(34099, 'GERENTE DE EXPEDICAO', 1, 34099)");
  // Links the new employee 34099 to DEMO as the superior, which decides who receives the mail.
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO_SUBORDINADO (CODIGO_FUNCIONARIO, "
      "CODIGO_FUNCIONARIO_SUBORDINADO) SELECT 34099, CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO "
      "WHERE USERNAME = 'DEMO'");
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
      "VALUES (34099, 34099, 'PE', 'gerente@frigorifico.com.br')");
  // A second address of the same superior, under another type. The check on To shows that only the
  // 'PE' address is used.
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
      "VALUES (34098, 34099, 'FA', 'faturas@frigorifico.com.br')");
  std::string mostrada, figuras;
  ui::ModalRunner libera;
  // The steps run in the order in which the windows open: weight check, password, justification.
  // Each casts its window without testing the type, so the order here must match that of the form.
  libera
      .Then([&](QWidget* w) {
        auto* v = static_cast<TF_VerificaPeso*>(w);
        mostrada = v->lbl_dif_peso_bruto->text().toStdString();
        // isVisibleTo asks whether the group would show inside its window, whether or not the
        // window itself is on screen.
        EXPECT_FALSE(v->gbDiferencaLocais->isVisibleTo(v));
        v->btnLiberarDivergencia->Click();
      })
      .Then([&](QWidget* w) {
        auto* senha = static_cast<TF_Verifica_Senha*>(w);
        senha->Usuario->SetText("DEMO");
        senha->Senha->SetText(db::testing::kDemoPassword);
        senha->B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto* j = static_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
        // Joins the labels in the order they have in the panel, each closed by a bar, so one
        // comparison covers both their texts and their sequence.
        for (ui::Label* l : j->pnlLin) figuras += l->text().toStdString() + "|";
        // The spaces at both ends are deliberate: the load list stores the text with them, while
        // the mail shows it trimmed.
        j->memoJustificativa->SetText("  Caminhao com estrado extra  ");
        j->btnGravar->Click();
      });
  Fatura(f, 3403);
  // The comma is the decimal mark, so this is 250 kg: 8000 net on the scale less 7750 shipped.
  EXPECT_EQ(mostrada, "250,000");
  EXPECT_EQ(figuras, "8.000,000 Kg|7.750,000 Kg|250,000 Kg|200,000 Kg|100,000 Kg|");
  EXPECT_EQ(NotasDoRomaneio(3403), 1);
  // One query checks the difference, the user who released it and the untrimmed justification
  // together.
  EXPECT_EQ(Valor("SELECT DIFERENCA_PESO || '/' || USUARIO_LIBERACAO_PESO || '/' || "
                  "JUSTIFICATIVA_LIBERACAO_PESO FROM KAPRO_VEN.ROMANEIO WHERE "
                  "SEQUENCIAL_ROMANEIO = 3403")
                .AsString(),
            "250/DEMO/  Caminhao com estrado extra  ");
  const auto mensagens = smtp.Mensagens();
  // Stops the test here if no mail or more than one arrived, as the lines below read the first
  // element.
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].From, "faturamento@frigorifico.com.br");
  EXPECT_EQ(mensagens[0].To, std::vector<std::string>{"gerente@frigorifico.com.br"});
  // The company row asks for server authentication, so the session must have logged in.
  EXPECT_FALSE(mensagens[0].Login.empty());
  const std::string& dados = mensagens[0].Data;
  // The body starts after the first empty line; the 4 skips the two line ends that form it.
  const std::string corpo = dados.substr(dados.find("\r\n\r\n") + 4);
  // Read through the same database function and cut to 200 characters, so the expected text
  // follows the demo data instead of repeating it.
  const std::string romaneios =
      Valor("SELECT SUBSTR(KAPRO_VEN.CONCATENA_ROMANEIO(3401), 1, 200) FROM DUAL").AsString();
  const size_t assunto = dados.find("Subject: =?UTF-8?B?");
  ASSERT_NE(assunto, std::string::npos);
  // 19 is the length of the prefix just found: 9 characters for "Subject: " and 10 for
  // "=?UTF-8?B?". The Base64 text runs from there to the next "?=".
  const size_t inicio = assunto + 19;
  EXPECT_EQ(DecodificaBase64(dados.substr(inicio, dados.find("?=", inicio) - inicio)),
            "Liberação Romaneio " + romaneios + " com divergência de peso");
  const std::string data =
      FormatDateTime("dd/mm/yyyy", Valor("SELECT SYSDATE FROM DUAL").AsDateTime());
  // Compares "Em " and the ten characters of the date, 13 in all. Anything between the date and "
  // o usuário" is left out of both checks.
  EXPECT_EQ(corpo.substr(0, 3 + data.size()), "Em " + data);
  EXPECT_EQ(corpo.substr(corpo.find(" o usuário")),
            " o usuário DEMO, liberou para faturamento o romaneio " + romaneios +
                " que apresenta uma diferença de pesagem no Balanção de     250,000 kg. \r\n"
                "\r\n"
                "Peso Balanção:        8000 kg \r\n"
                "Peso Carregamento:    7750,000 kg \r\n"
                "\r\n"
                "Justificativa da liberação: Caminhao com estrado extra\r\n"
                "\r\n"
                "Para maiores detalhes sobre as diferenças apresentadas, utilizar o  "
                "\"Relatório de Divergências Balanção X Carregamento\"\r\n");
  // Without the fleet type the company's tolerances (none) hold: even 100 kg is outside.
  Exec("UPDATE KAPRO_FRO.TIPO_FROTA SET PESO_MINIMO_FROTA_BALANCAO = 0");
  double diferenca = 0, pesagem = 0;
  // 7850 less 7750 shipped gives 100 kg, which the fleet type's 200 would have accepted before it
  // was set to 0.
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 7850 WHERE ID_PESAGEM = 3401");
  // Records a release on the row beforehand, as no runner is waiting to handle a release window
  // during the direct call below.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET DATA_LIBERACAO_PESO = SYSDATE, USUARIO_LIBERACAO_PESO = "
      "'DEMO' WHERE SEQUENCIAL_ROMANEIO = 3403");
  Letras(f);
  // ConferePesagem is given no load list number and Letras ended past the last row, so the query
  // has to be placed on 3403 first.
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3403)}));
  // Both arguments are results: the difference in kilograms and the key of the weighing it was
  // computed from.
  f.ConferePesagem(diferenca, pesagem);
  EXPECT_EQ(diferenca, 100);
  EXPECT_EQ(pesagem, 3401);
}

// Follows the date control through today open, today closed, a refused reopening, and tomorrow
// first without a row and then opened.
TEST_F(Faturamento, DatasDeFaturamentoAbremEFecham) {
  // Set before Abre, because the form already has the parameter's value when it is opened, as the
  // ASSERT below confirms.
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  TF_Faturamento& f = Abre();
  ASSERT_EQ(f.FparametroControleDataFaturamento, 1);
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "ABERTO");
  EXPECT_FALSE(f.btn_abrir->isEnabled());
  EXPECT_TRUE(f.btn_Fechar->isEnabled());
  // Closing today's date; the contingency invoice of yesterday does not count for today.
  dialogs_.Answer(ui::ModalResult::Yes);
  // The click alone must update the label and the buttons; no new search is made before they are
  // checked.
  f.btn_Fechar->Click();
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "FECHADO");
  EXPECT_TRUE(f.btn_abrir->isEnabled());
  // Billing on a closed date is refused.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "Operação não permitida! A Data de Faturamento escolhida está Fechada!");
  // A closed date is not opened again: the routine's refusal as information.
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btn_abrir->Click();
  // With start position 0, rfind can match only at the beginning, so this tests that the message
  // starts with "Erro: ".
  EXPECT_EQ(dialogs_.Messages().back().text.rfind("Erro: ", 0), 0u);
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "FECHADO");
  // Tomorrow has no row: not opened, then opened.
  const TDateTime amanha(std::floor(conn_->SysDate().Value) + 1);
  // amanha is the whole day number plus 1, so a current value of 45000.75 gives 45001 with no time
  // part. Changing the text is enough to refresh the label.
  f.RadiveDateTimeEdit3_new->SetText(FormatDateTime("dd/mm/yyyy", amanha));
  EXPECT_FALSE(f.pnl_EtiquetaSituacaoFat->isVisible());
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "Operação não permitida! A Data de Faturamento escolhida não foi aberta!");
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btn_abrir->Click();
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "ABERTO");
  // The equality on the date works because amanha carries no time of day.
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO WHERE CODIGO_EMPRESA "
                  "= 1 AND DATA_FATURAMENTO = :D",
                  {Variant(amanha)})
                .AsString(),
            "A");
  // The counters of the open date; "<Todas>" matches no control row.
  f.AtualizaPainel();
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_FATURADA").AsFloat(), 0);
}

// Walks through the status panel, the MDF-e tab and the invoice search on one form. Later parts
// build on rows and ticked boxes left by earlier ones.
TEST_F(Faturamento, PainelMdfeEConsulta) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  // Only the billing desk's demo invoices count.
  Exec(
      "DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE NVL(SEQUENCIAL_ROMANEIO, 0) NOT BETWEEN 3401 AND "
      "3411");
  TF_Faturamento& f = Abre();
  // Read straight after opening, with no search in between: the panel is already filled when the
  // form is shown.
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_AUTORIZADA").AsFloat(), 6);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_DIGITACAO").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_ANTERIORES").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_CANCELADA").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_DENEGADA").AsFloat(), 1);
  // The drill-down of a counter with nothing to show.
  f.ExibeDocumentosPainel("P");
  EXPECT_EQ(Textos().back(), "Sem dados para exibir!");
  // MDF-e tab: every box ticked lists the authorised load lists with and without MDF-e.
  f.pgcPrincipal->SetActivePage(f.tbsMDFe);
  for (ui::CheckBox* c : {f.cbMDFeAbertos, f.cbMDFeEmitidos, f.cbMDFeDenegados, f.cbMDFeEncerrados,
                          f.cbSemMDFe, f.cbMDFeCancelados})
    c->setChecked(true);
  // The same button serves every tab; with the MDF-e page active it fills Q_MDFe instead of
  // Q_Romaneio.
  f.b_executaClick();
  std::map<int, std::string> situacoes;
  for (f.Q_MDFe.First(); !f.Q_MDFe.Eof(); f.Q_MDFe.Next())
    situacoes[static_cast<int>(f.Q_MDFe.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat())] =
        f.Q_MDFe.FieldByName("SITUACAO_DESCRICAO").AsString();
  EXPECT_EQ(situacoes[3405], "Emitido");
  EXPECT_EQ(situacoes[3406], "Encerrado");
  // An empty text would also come from a missing key, so the presence of 3407 is really shown by
  // the Locate in the loop below.
  EXPECT_EQ(situacoes[3407], "");
  EXPECT_EQ(situacoes[3409], "Denegado");
  EXPECT_EQ(situacoes.count(3404), 0u);  // invoices not authorised
  // The manifest's closing state, type of carrier and the load list's vehicle.
  struct Manifesto {
    int romaneio;
    const char *encerramento, *tipo, *descricaoTipo;
  };
  // Covers an open manifest, a closed one and a load list without any. The last has no closing
  // state but still reports the type "SC", with an empty description, as 3406 does.
  for (const Manifesto& m : {Manifesto{3405, "Aberto", "ETC", "ETC"},
                             Manifesto{3406, "Fechado", "SC", ""}, Manifesto{3407, "", "SC", ""}}) {
    ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(m.romaneio)})) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_SITUACAO").AsString(), m.encerramento) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("TIPO_TRANSPORTADOR").AsString(), m.tipo) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_TIPO_TRANSPORTADOR").AsString(), m.descricaoTipo)
        << m.romaneio;
  }
  Exec("UPDATE KAPRO_FIS.MDFE SET TIPO_TRANSPORTADOR = 'NS' WHERE ID_MDFE = 3406");
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET RENAVAM = '00998877665' WHERE CODIGO_EQUIPAMENTO = 3401");
  // Ties the vehicle to the load list, so its description, RENAVAM and owner can appear in the row
  // of 3406.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_VEICULO = 3401 WHERE SEQUENCIAL_ROMANEIO = 3406");
  // The predominant product and its fiscal classification, cut to 100 characters.
  Exec(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, DESCRICAO) "
      "VALUES (3406, '02013000', :1)",
      {Variant(std::string(120, 'C'))});
  // Picks an existing product without fixing its code; its name is read back later with the same
  // value.
  const Variant produto = Valor("SELECT MIN(CODIGO_PRODUTO) FROM KAPRO_VEN.PRODUTO");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 3406 WHERE CODIGO_PRODUTO = :1",
       {produto});
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQ_PRODUTO_PREDOMINANTE = :1 WHERE SEQUENCIAL_ROMANEIO = "
      "3406",
      {produto});
  // The updates above are visible only after a new search, as the query still holds the rows it
  // loaded before.
  f.b_executaClick();
  ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(3406)}));
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_TIPO_TRANSPORTADOR").AsString(), "Não selecionado");
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO").AsString(), "CAMINHAO BAU FRIGORIFICO");
  // Compared as text, so the leading zeros have to survive.
  EXPECT_EQ(f.Q_MDFe.FieldByName("RENAVAM_VEICULO").AsString(), "00998877665");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO").AsString(),
            "TRANSPORTADORA CAMINHO BOM LTDA");
  // The manifest's trailers with their owners; the fourth vehicle is empty.
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO2").AsString(),
            "SEMIRREBOQUE FRIGORIFICO 3 EIX");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PLACA_VEICULO2").AsString(), "REB3A42");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO2").AsString(),
            "TRANSPORTADORA CAMINHO BOM LTDA");
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO3").AsString(), "DOLLY 2 EIXOS");
  EXPECT_EQ(f.Q_MDFe.FieldByName("RENAVAM_VEICULO3").AsString(), "00556677889");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO3").AsString(), "JOSE APARECIDO FERREIRA");
  EXPECT_TRUE(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO4").IsNull());
  EXPECT_TRUE(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO4").IsNull());
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_CATEGORIA_PEDIDO").AsString(), "VENDA MERCADO INTERNO");
  EXPECT_EQ(
      f.Q_MDFe.FieldByName("DESCRICAO_PRODUTO_PREDOMINANTE").AsString(),
      Valor("SELECT NOME FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1", {produto}).AsString());
  EXPECT_EQ(f.Q_MDFe.FieldByName("CODIGO_NCM").AsString(), "02013000");
  // The description was stored with 120 characters and must come back with 100.
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL").AsString(),
            std::string(100, 'C'));
  // Generating the MDF-e of the load list without one.
  f.MarcaRomaneiosMDFe(0);
  // All marks were cleared just above, so that 3407 is the only load list chosen for generation.
  ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(3407)}));
  // A field can be changed only while the row is in edit mode, and Post is what keeps the new mark
  // in the row before the button is pressed.
  f.Q_MDFe.Edit();
  f.Q_MDFe.FieldByName("SELECAO").SetAsInteger(1);
  f.Q_MDFe.Post();
  f.btnGerarMDFe->Click();
  EXPECT_EQ(Textos().back(), "Operação concluída.");
  EXPECT_EQ(Valor("SELECT SITUACAO_MDFE || '/' || NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE "
                  "SEQUENCIAL_ROMANEIO = 3407")
                .AsString(),
            "D/11");
  // Consulta: authorised invoices by default, cancelled and denied when ticked.
  f.pgcPrincipal->SetActivePage(f.tbsConsulta);
  // At 0 the next search really runs; a value left at 1 would make it keep the old list.
  f.vTimerAtivo = 0;
  f.b_executaClick();
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 6);
  // Ticking a box repeats the search by itself, as no button is pressed before the count is read.
  // The 6 authorised, 1 cancelled and 1 denied invoices of the panel make 8.
  f.cbCanceladasConsulta->setChecked(true);
  f.cbDenegadasConsulta->setChecked(true);
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 8);
  // A timer tick since the last search keeps the list once.
  f.vTimerAtivo = 1;
  // Unticking would normally bring the list down to 7. With the flag at 1 the search is skipped,
  // so it stays at 8, and the flag goes back to 0 for the next one.
  f.cbDenegadasConsulta->setChecked(false);
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 8);
  EXPECT_EQ(f.vTimerAtivo, 0);
  // A return that names a supplier shows the supplier as the recipient; another, the customer.
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) "
      "VALUES (3405, 'FORNECEDOR DA DEVOLUÇÃO LTDA')");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_FORNECEDOR, REGIME_TRIBUTARIO, CONSUMIDOR_FINAL) VALUES (3405, 340501, 3405, 1, 1)");
  // The return references another invoice's NF-e and was issued by a checkout.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = 7, ID_NOTA_FISCAL_REFERENCIA = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601) "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340501");
  // This return names no supplier and leaves the tax regime empty, in contrast to the one for
  // 340501.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (3406, 340601)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = 3401 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  // An NF-e without its model takes the category's.
  Exec(
      "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO) "
      "VALUES (3406, '01')");
  // Has no WHERE clause, so the fallback model '01' holds whatever category the order of 340601
  // belongs to.
  Exec("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET ID_MODELO_DOCUMENTO_EFD = 3406");
  // Clears the model of this NF-e only; 340501 keeps its own, so the two rows show both sides of
  // the rule.
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET MODELO_NF = NULL WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601)");
  // The flag was reset to 0 by the skipped search, so this one runs and picks up the rows changed
  // above.
  f.b_executaClick();
  data::Query& c = f.Q_ConsultaNFe;
  ASSERT_TRUE(c.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(340501)}));
  EXPECT_EQ(c.FieldByName("ORIGEM_DOC").AsString(), "Devolução");
  EXPECT_EQ(c.FieldByName("CODIGO_CLIENTE_FORNECEDOR").AsFloat(), 3405);
  EXPECT_EQ(c.FieldByName("RAZAO_SOCIAL").AsString(), "FORNECEDOR DA DEVOLUÇÃO LTDA");
  EXPECT_EQ(c.FieldByName("REGIME_TRIBUTARIO").AsFloat(), 1);
  EXPECT_EQ(c.FieldByName("CONSUMIDOR_FINAL").AsFloat(), 1);
  EXPECT_EQ(c.FieldByName("SEQUENCIAL_PDV").AsFloat(), 7);
  // The NF-e has its own model, so the '01' now set on every category does not replace it.
  EXPECT_EQ(c.FieldByName("MODELO_DOCUMENTO").AsString(), "55");
  // Reads the number and series of the NF-e of 340601, the one that 340501 was made to refer to,
  // as the expected pair.
  const Variant referenciada = Valor(
      "SELECT NF.NUMERO_DOCUMENTO || '/' || NF.SERIE FROM KAPRO_NFE.NOTA_FISCAL NF JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE "
      "NS.SEQUENCIAL_NOTA_SAIDA = 340601");
  EXPECT_EQ(c.FieldByName("NOTA_REFERENCIADA").AsString() + "/" +
                c.FieldByName("SERIE_REFERENCIADA").AsString(),
            referenciada.AsString());
  const Variant cliente =
      Valor("SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  ASSERT_TRUE(c.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(340601)}));
  EXPECT_EQ(c.FieldByName("ORIGEM_DOC").AsString(), "Devolução");
  // With no supplier on the return, the recipient falls back to the customer of the invoice
  // itself.
  EXPECT_EQ(c.FieldByName("CODIGO_CLIENTE_FORNECEDOR").AsFloat(), cliente.AsFloat());
  EXPECT_EQ(c.FieldByName("MODELO_DOCUMENTO").AsString(), "01");
  // A return with no framing recorded, and an invoice with no reference and no checkout.
  EXPECT_TRUE(c.FieldByName("REGIME_TRIBUTARIO").IsNull());
  EXPECT_EQ(c.FieldByName("CONSUMIDOR_FINAL").AsFloat(), 0);
  EXPECT_TRUE(c.FieldByName("NOTA_REFERENCIADA").IsNull());
  EXPECT_TRUE(c.FieldByName("SEQUENCIAL_PDV").IsNull());
  EXPECT_EQ(c.FieldByName("NOME_TRANSPORTADORA").AsString(), "TRANSPORTADORA CAMINHO BOM LTDA");
}

}  // namespace
}  // namespace tela_faturamento_teste
}  // namespace kapro
