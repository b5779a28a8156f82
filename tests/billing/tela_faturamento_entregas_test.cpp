// The billing desk's hand-offs over the demo database, offscreen: XML exports, the e-document
// desk, closing and advance billing, order lists, grouping, delivery orders, CT-e lists, the
// configured routines, the form's tabs shown whole and the weighing justification.
#include "tests/billing/tela_faturamento_fixture.h"

namespace kapro {
namespace tela_faturamento_teste {
namespace {

// One form instance goes through four exports in a row. The three ticks set for the XML archive
// stay set and are used again by both DANFE attempts, so the order of the blocks matters.
TEST_F(Faturamento, ExportaXmlDeUmaEDeVariasNotas) {
  TF_Faturamento& f = Abre();
  f.pgcPrincipal->SetActivePage(f.tbsConsulta);
  f.b_executaClick();
  // Fatal on purpose: the steps below position on records 1 to 3, which must exist.
  ASSERT_GE(f.Q_ConsultaNFe.RecordCount(), 3);
  const fs::path destino = pasta_ / "exportados";
  fs::create_directories(destino);
  f.Q_ConsultaNFe.First();
  // The tick is the row's own SELECAO_EDOC field, so it is written through the dataset and posted
  // before the export counts the selection.
  f.Q_ConsultaNFe.Edit();
  f.Q_ConsultaNFe.FieldByName("SELECAO_EDOC").SetAsInteger(1);
  f.Q_ConsultaNFe.Post();
  // Read while the cursor is still on the first row. The same key is looked up later inside both
  // archives, because row 1 is ticked again there.
  const std::string chave = f.Q_ConsultaNFe.FieldByName("CHAVE_ACESSO").AsString();
  // The answer must be queued before the click that opens the dialog. It is a folder: the export
  // chooses the file names itself, the plain key for one note and an archive for several.
  dialogs_.AnswerFile(destino.string());
  f.btnXMLConsulta->Click();
  EXPECT_EQ(Textos().back(), "XML(s) exportado(s) com sucesso!");
  std::ifstream um(destino / (chave + ".xml"));
  // A file that is missing or unreadable yields an empty string, so the failure shows up in the
  // search below and not as a crash.
  std::string xml((std::istreambuf_iterator<char>(um)), {});
  EXPECT_NE(xml.find("NFe" + chave), std::string::npos);
  // Three notes: one archive named by the kind, the files by their keys.
  f.MarcaNotasConsulta(0);
  for (int i = 0; i < 3; ++i) {
    // Record numbers start at 1, so i = 0, 1, 2 ticks rows 1, 2 and 3.
    f.Q_ConsultaNFe.SetRecNo(i + 1);
    f.Q_ConsultaNFe.Edit();
    f.Q_ConsultaNFe.FieldByName("SELECAO_EDOC").SetAsInteger(1);
    f.Q_ConsultaNFe.Post();
  }
  EXPECT_EQ(f.QuantidadeNotasSelecionadas(), 3);
  dialogs_.AnswerFile(destino.string());
  f.btnXMLConsulta->Click();
  int erro = 0;
  zip_t* zip = zip_open((destino / "ArquivosCompactados - XML.zip").c_str(), ZIP_RDONLY, &erro);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip_get_num_entries(zip, 0), 3);
  EXPECT_GE(zip_name_locate(zip, (chave + ".xml").c_str(), 0), 0);
  zip_close(zip);
  // The export must leave no rows behind under list key 22, or they would mix with the next use of
  // that key.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 22"), 0);
  // The DANFE needs the NF-e component, which is not available: nothing is reported written.
  dialogs_.AnswerFile(destino.string());
  f.cxButton7->Click();
  // A search from position 0 backwards can match only at the start, so this compares the prefix
  // and leaves the detail after the line break free.
  EXPECT_EQ(Textos().back().rfind(" Falha ao obter a DANFE da NFe!\r", 0), 0u);
  // With the fiscal components installed, the native manager's component renders each DANFE.
  const fs::path componentes = pasta_ / "componentes";
  fs::create_directories(componentes);
  // The stream is a temporary, closed at the end of this statement, so the configuration is on
  // disk before the click reads it.
  std::ofstream(componentes / "nfeConfig.ini") << "[Componente]\nImplementacao=Simulado\n";
  ::setenv("KAPRO_EDOC_PASTA_CONFIG", componentes.c_str(), 1);
  dialogs_.AnswerFile(destino.string());
  // The environment variable belongs to the whole process. It is set for this click and removed
  // straight after, so that other tests do not find a component by accident.
  f.cxButton7->Click();
  ::unsetenv("KAPRO_EDOC_PASTA_CONFIG");
  zip = zip_open((destino / "ArquivosCompactados - Danfe.zip").c_str(), ZIP_RDONLY, &erro);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip_get_num_entries(zip, 0), 3);
  EXPECT_GE(zip_name_locate(zip, (chave + ".pdf").c_str(), 0), 0);
  zip_close(zip);
}

// Load list 3406 is made a child of 3405 before the form opens. Ticking 3405 alone must then hand
// over both.
TEST_F(Faturamento, EdocRecebeOsRomaneiosFaturadosEOsFilhos) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 3405 WHERE "
      "SEQUENCIAL_ROMANEIO = 3406");
  TF_Faturamento& f = Abre();
  Letras(f);
  // The manager as a recorder of the load lists billing hands it.
  struct Gerenciador : IImplementsEdoc {
    db::Connection& c;
    std::vector<double> recebidos;
    explicit Gerenciador(db::Connection& c) : c(c) {}
    void parametroControleDataFaturamento(int, const std::string&, int) override {}
    void gerenciarRomaneio() override {
      // The hand-off travels through the table and not through arguments: the load lists wait
      // under list key 14. Sorting makes the recorded order independent of the order in which they
      // were inserted.
      auto q = c.Prepare("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14 ORDER BY 1");
      q->Execute();
      while (q->Next()) recebidos.push_back(q->AsFloat(0));
      // Emptied once read, so a second hand-off would record its own load lists only.
      LimpaClausulaIn(c, 14);
    }
    void gerenciarCTe() override {}
    void gerenciarMDFe() override {}
    void gerenciarViagem() override {}
    void gerenciarNFSe(int) override {}
    void gerenciarOrdemCompra(int) override {}
    TNFe gerenciarNFe(int) override { return {}; }
    void fncSetIdentificador(const std::string&) override {}
    void fncSetEmitenteCTe(double) override {}
    // The method returns a reference and there is no query here to refer to, so an unexpected call
    // ends in an exception.
    data::Query& selecionarNFe() override { throw Exception("not used"); }
    data::Query& selecionarCTe() override { throw Exception("not used"); }
  } gerenciador(*conn_);
  std::vector<double>& recebidos = gerenciador.recebidos;
  // The factory in force is kept and put back below. The replacement returns a reference to a
  // local object, so it must not stay installed after this test ends.
  const FabricaEdoc antes = DefineFabricaEdoc(
      [&](db::Connection&, int, double) -> IImplementsEdoc& { return gerenciador; });
  // A ticked load list not billed stops the hand-off.
  f.MarcaRomaneio(3405, true);
  // 3402 is still unbilled. One such load list among the ticked ones is enough to hold back the
  // billed 3405 as well.
  f.MarcaRomaneio(3402, true);
  f.b_eDoc->Click();
  EXPECT_NE(Textos().back().find("devem estar na situação \"Faturado\" ou \"Autorizado\""),
            std::string::npos);
  EXPECT_TRUE(recebidos.empty());
  f.MarcaRomaneio(3402, false);
  f.b_eDoc->Click();
  // Put back before the checks, while the recorder still exists.
  DefineFabricaEdoc(antes);
  // 3406 was never ticked; it arrives through SEQUENCIAL_ROMANEIO_MESTRE.
  EXPECT_EQ(recebidos, (std::vector<double>{3405, 3406}));
  EXPECT_EQ(f.exibindoNotasPaineis(), 0);
}

// Walks the closing button from its refusals to the forms it opens, then tries to bill while the
// freight is open. Each refusal is checked by its message, and the list of opened windows shows
// that none of them got as far as a form.
TEST_F(Faturamento, FechamentoDoRomaneioERecusas) {
  TF_Faturamento& f = Abre();
  std::vector<std::string> abertas;
  ui::ModalRunner runner;
  // The fallback takes whatever window appears, notes its name and closes it. An unexpected form
  // is therefore recorded and does not leave the test waiting.
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    ui::CloseWindow(w);
  });
  Letras(f);
  f.b_fechamento->Click();
  EXPECT_EQ(Textos().back(), "Não foi selecionado um romaneio para realizar o Fechamento.");
  f.MarcaRomaneio(3402, true);
  f.MarcaRomaneio(3403, true);
  f.b_fechamento->Click();
  EXPECT_EQ(Textos().back(),
            "É permitido selecionar apenas 1 romaneio para realizar o Fechamento .");
  // Leaves 3402 as the single ticked load list, so the count rule passes and the transfer order is
  // what stops the closing.
  f.MarcaRomaneio(3403, false);
  // Closed by a slaughter transfer order: told so, the detail form does not open.
  Exec(
      "INSERT INTO KAPRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_ROMANEIO) "
      "VALUES (1, 3402)");
  f.b_fechamento->Click();
  EXPECT_NE(Textos().back().find("Ordem de Transferência Abate"), std::string::npos);
  EXPECT_TRUE(abertas.empty());
  // Freight closing when the rule is on and the modality is 0.
  Exec("DELETE FROM KAPRO_PCP.ORDEM_TRANSFERENCIA");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
  // The parameter row was changed after the form was opened, so the query is reopened to let the
  // form see the new rule.
  f.Q_Parametros.Close();
  f.Q_Parametros.Open();
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_fechamento->Click();
  // Compared with the whole list: this is the first window opened since the test began, and the
  // only one.
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Faturamento_Detalhe_Romaneio"});
  EXPECT_TRUE(f.frete);
  // Modality 3 without an order charging freight: ordinary closing.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 3 WHERE SEQUENCIAL_ROMANEIO = "
      "3402");
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_fechamento->Click();
  // The previous closing left the flag true, so this also shows that it is set anew for each
  // closing.
  EXPECT_FALSE(f.frete);
  // Billing with the freight rule on and the freight not closed is refused.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = "
      "3402");
  // Back to modality 0 with the freight rule still on, the combination that requires the freight
  // to be closed first.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_NE(Textos().back().find("É necessário calcular o frete na tela de fechamento"),
            std::string::npos);
  EXPECT_EQ(NotasDoRomaneio(3402), 0);
}

// Bills load list 3402 twice. The first attempt is confirmed without an invoice and aborts; the
// second picks invoice 9001 and ties the orders to it without issuing another.
TEST_F(Faturamento, FaturamentoAntecipadoPelaNotaInformada) {
  // Order 340201 belongs to load list 3402. A container of it marked for advance billing is what
  // makes the billing ask for an invoice.
  Exec(
      "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, FATURAMENTO_ANTECIPADO) "
      "VALUES (1, 340201, 1)");
  // Invoice 9001 in typing in normal emission is not eligible; once authorised and of a customer
  // of the load list's orders it is.
  const auto elegivel = [&] {
    Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 340401");
    // Any customer of the load list's orders will do; MIN reduces them to one value, as the
    // assignment needs a single row.
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = (SELECT MIN(CODIGO_CLIENTE) FROM "
        "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402) WHERE SEQUENCIAL_NOTA_SAIDA = "
        "340401");
  };
  TF_Faturamento& f = Abre();
  std::string rotulo;
  double escolhida = -1;
  ui::ModalRunner runner;
  // The steps are used in order, one for each window: the first serves the first billing click,
  // the second serves the second click.
  runner
      .Then([](QWidget* w) {
        static_cast<TF_FaturamentoAntecipadoContainer*>(w)->btnConfirmar->Click();
      })
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_FaturamentoAntecipadoContainer*>(w);
        d->edtNotaFiscal->SetText("9001");
        // The search hangs on leaving the field. Setting the text does not leave it, so the
        // handler is called by hand.
        d->edtNotaFiscalExit();
        // Copied now, because the second search below replaces the value.
        escolhida = d->SequencialNotaFiscalAntecipada;
        elegivel();
        // The same number typed again: between the two searches only the invoice's data changed,
        // so the different result comes from eligibility alone.
        d->edtNotaFiscal->SetText("9001");
        d->edtNotaFiscalExit();
        rotulo = d->txtNotaFiscal->text().toStdString();
        d->btnConfirmar->Click();
      });
  // Confirmed without an invoice: refused, nothing billed.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "ATENÇÃO! Nota Fiscal Antecipada não informada. O Faturamento será abortado.");
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  // Looked for among the messages shown and not as the last one, since the billing went on after
  // this refusal.
  EXPECT_TRUE(Mostrou("ATENÇÃO! Nota Fiscal não localizada. Por favor verifique."));
  EXPECT_EQ(escolhida, 0);
  // The label is the invoice number, a hyphen and a date. Today is taken from the database, so a
  // clock that differs on the test machine does not matter.
  EXPECT_EQ(rotulo, "9001-" + FormatDateTime("dd/mm/yyyy", Valor("SELECT TRUNC(SYSDATE) FROM "
                                                                 "DUAL")
                                                               .AsDateTime()));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402 AND "
                   "SITUACAO = 'F'"),
            2);
  // The invoice that already existed is attached to the load list that it bills.
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                   "SEQUENCIAL_NOTA_SAIDA = 340401"),
            3402);
  EXPECT_EQ(NotasDoRomaneio(3402), 1);  // no new invoice
}

// Runs the dialog's search list over a small table of invoice states, then checks the typed number
// against an order with containers. It is always invoice 340401, number 9001, that is changed.
TEST_F(Faturamento, NotasElegiveisAoFaturamentoAntecipado) {
  TF_Faturamento& f = Abre();
  Letras(f);
  // The dialog receives the billing form, so the form's current row is placed on 3402 before the
  // dialog is created.
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = (SELECT MIN(CODIGO_CLIENTE) FROM "
      "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402) WHERE SEQUENCIAL_NOTA_SAIDA = 340401");
  TF_FaturamentoAntecipadoContainer d(*conn_, f);
  // The dialog is never run modally here, so its show handler is called directly.
  d.FormShow();
  // The period asks for both dates.
  d.btnNotaFiscalClick();
  EXPECT_EQ(Textos().back(),
            "ATENÇÃO! É necessário preencher a Data Inicial e a Data Final. Por favor verifique.");
  // With the period switched off the dates are no longer asked for. The handler is called as well,
  // so that the dialog takes notice of the change.
  d.chkPeriodo->setChecked(false);
  d.chkPeriodoClick();
  // Opens the search, collects the invoice numbers it offers and closes it without choosing. The
  // runner has to be ready before the button handler, which does not return until the window
  // closes.
  auto listadas = [&] {
    std::vector<std::string> notas;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      // A cast to a reference throws when another kind of window opens, so a wrong window cannot
      // pass for an empty list.
      auto& s = dynamic_cast<SearchDialogBase&>(*w);
      for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
        notas.push_back(s.Query.FieldByName("Nota Saída").AsString());
      ui::CloseWindow(w);
    });
    d.btnNotaFiscalClick();
    return notas;
  };
  struct Caso {
    const char* nome;
    const char* situacao;
    int forma;
    bool faturouPedido;
    bool listada;
  };
  // Situation, emission form and an earlier billing decide together. Situation D is refused with
  // form 1 and listed with form 2; situation A with form 1 is listed until the invoice has billed
  // an order.
  const Caso casos[] = {
      {"em digitacao normal", "D", 1, false, false},
      {"em digitacao em contingencia", "D", 2, false, true},
      {"autorizada", "A", 1, false, true},
      {"ja faturou um pedido", "A", 1, true, false},
  };
  for (const Caso& c : casos) {
    Exec(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S, FORMA_EMISSAO = :F WHERE "
        "ID_NOTA_FISCAL = 340401",
        {Variant(c.situacao), Variant(c.forma)});
    // Written in each case, with null when not wanted, so no case inherits the link from the one
    // before it.
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = :P WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 340401",
        {c.faturouPedido ? Variant(340401) : Variant::Null()});
    const auto notas = listadas();
    // Listed means found exactly once: a join that doubled invoice 9001 would fail the cases that
    // expect it.
    EXPECT_EQ(std::count(notas.begin(), notas.end(), "9001") == 1, c.listada) << c.nome;
  }
  // An order with containers keeps its invoice out.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = NULL");
  // The last case left the invoice authorised with form 1, and its link has just been cleared.
  // That is the state listed above, so the container is the only reason left for refusing it.
  Exec("INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (2, 340401)");
  d.edtNotaFiscal->SetText("9001");
  d.edtNotaFiscalExit();
  // Zero stands for no invoice chosen.
  EXPECT_EQ(d.SequencialNotaFiscalAntecipada, 0);
  EXPECT_EQ(Textos().back(), "ATENÇÃO! Nota Fiscal não localizada. Por favor verifique.");
}

// With FORMA_FATURAMENTO at P the billing first shows the orders of the load list, and goes on
// only through that window's own button. The setting is written before the form opens.
TEST_F(Faturamento, ListaDePedidosAntesDeFaturar) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  TF_Faturamento& f = Abre();
  std::vector<std::string> pedidos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Faturamento_Consulta_Pedidos&>(*w);
    // The rows are read before the button is clicked, so the situation recorded is the one from
    // before billing.
    for (d.Q_Pedidos.First(); !d.Q_Pedidos.Eof(); d.Q_Pedidos.Next())
      pedidos.push_back(d.Q_Pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsString() + ":" +
                        d.Q_Pedidos.FieldByName("SITUACAO").AsString());
    d.B_Faturar->Click();
  });
  Fatura(f, 3402);
  // Shows that the list really opened; invoices alone would also come from a billing that skipped
  // it.
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(pedidos, (std::vector<std::string>{"340201:Aprovado", "340202:Aprovado"}));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

// "Pe&didos" needs exactly one ticked load list and lists its orders.
TEST_F(Faturamento, PedidosDeUmRomaneioMarcado) {
  TF_Faturamento& f = Abre();
  EXPECT_EQ(f.b_Pedidos->toolTip().toStdString(), "Exibir Pedidos do Romaneio");
  EXPECT_EQ(f.b_distribuir->toolTip().toStdString(), "Distribuir Pedidos");
  EXPECT_EQ(f.b_Agrupar->toolTip().toStdString(), "Agrupar romaneios faturados em único romaneio");
  Letras(f);
  f.b_Pedidos->Click();
  EXPECT_EQ(Textos().back(), "Não foi selecionado um romaneio para exibir os pedidos.");
  f.MarcaRomaneio(3402, true);
  // The order's own arrival date and its representative's name beside the code.
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (3499, "
      "'AGENTE DO LESTE LTDA')");
  // The delivery date is emptied so that the date shown can come from DATA_CHEGADA only.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 3499, DATA_ENTREGA = NULL, "
      "DATA_CHEGADA = TO_DATE('04/01/2027', 'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = 340201");
  std::vector<std::string> pedidos, legendas;
  std::string chegada, agente;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Faturamento_Detalhe&>(*w);
    for (d.Q_Pedido.First(); !d.Q_Pedido.Eof(); d.Q_Pedido.Next())
      pedidos.push_back(d.Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsString());
    // The loop above leaves the cursor past the last row, so the order is located again before its
    // fields are read.
    d.Q_Pedido.Locate("SEQUENCIAL_PEDIDO", {Variant(340201)});
    // The display text is taken, which checks the date format along with the value.
    chegada = d.Q_Pedido.FieldByName("DATA_CHEGADA").DisplayText();
    agente = d.Q_Pedido.FieldByName("RAZAO_SOCIAL_REPRESENTANTE").AsString();
    for (const ui::GridColumn& c : d.DBGrid2->Model()->Columns()) legendas.push_back(c.Caption);
    ui::CloseWindow(w);
  });
  f.b_Pedidos->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(pedidos, (std::vector<std::string>{"340201", "340202"}));
  EXPECT_EQ(chegada, "04/01/2027");
  EXPECT_EQ(agente, "AGENTE DO LESTE LTDA");
  // The order of the columns counts. "Razão Social" stands twice, after the customer and after the
  // representative.
  EXPECT_EQ(legendas, (std::vector<std::string>{
                          "Romaneio", "Número Pedido", "Sequência", "Data Emissão", "Data Chegada",
                          "Cliente", "Razão Social", "Agente", "Razão Social", "Situação"}));
  // Adding 3401 and 3403 takes the selection over the limit of one load list.
  for (double r : {3401.0, 3403.0}) f.MarcaRomaneio(r, true);
  f.b_Pedidos->Click();
  EXPECT_EQ(Textos().back(), "É permitido selecionar apenas 1 romaneio para exibir os pedidos .");
}

// Groups three load lists into the one with the lowest number. Orders and invoices move, each
// moved order remembers where it came from, and the loading sequence is renumbered so that the
// groups follow one another.
TEST_F(Faturamento, AgruparRomaneiosNoMenor) {
  for (int r : {9912, 9915, 9920})
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (:R, "
        "1, TRUNC(SYSDATE))",
        {Variant(r)});
  struct Pedido {
    int pedido, romaneio;
    const char* situacao;
    int ordem;
  };
  // The loading positions include a gap-free pair, a repeated 1 within 9915 and a 1 in each load
  // list, so that plain copying would leave clashes between the groups.
  for (const Pedido& p :
       {Pedido{991201, 9912, "A", 1}, Pedido{991202, 9912, "P", 1}, Pedido{991501, 9915, "A", 2},
        Pedido{991502, 9915, "A", 1}, Pedido{991503, 9915, "P", 1}, Pedido{992001, 9920, "A", 1}})
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES "
        "(:P, :P, 1, 3401, TRUNC(SYSDATE), :S, :R, :O)",
        {Variant(p.pedido), Variant(p.situacao), Variant(p.romaneio), Variant(p.ordem)});
  // An invoice on a load list that is going to be absorbed, to see that invoices follow the
  // orders.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SEQUENCIAL_ROMANEIO) VALUES (991501, 1, '99150', 9915)");
  LimpaClausulaIn(*conn_, 14);
  // Inserted with the lowest in the middle, so that taking the first one inserted as the target
  // would be noticed.
  for (int r : {9920, 9912, 9915}) InsereClausulaIn(*conn_, 14, Variant(r));
  data::Query grupo(conn_.get());
  grupo.SQL.SetText(kSqlGrupoRomaneios);
  grupo.Open();
  EXPECT_EQ(grupo.RecordCount(), 3);
  TF_Faturamento_Agrupar_Romaneios d(*conn_, grupo);
  // No changes nothing.
  dialogs_.Answer(ui::ModalResult::No);
  d.B_GravaClick();
  EXPECT_EQ(Textos().back(), "Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.");
  // Still just the two orders that 9912 had from the start.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9912"), 2);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.B_GravaClick();
  data::Query q(conn_.get());
  // The range of numbers keeps the demo data's own orders out of the comparison.
  q.SQL.SetText(
      "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_ANTERIOR, "
      "ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO BETWEEN 991000 AND "
      "993000 ORDER BY SEQUENCIAL_PEDIDO");
  q.Open();
  std::vector<std::string> linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas.push_back(q.Fields(0).AsString() + " " + q.Fields(1).AsString() + " " +
                     q.Fields(2).AsString() + " " + q.Fields(3).AsString());
  // Each group is shifted by the highest position before it. 9912 ends at 1, so the 2, 1, 1 of
  // 9915 become 3, 2, 2; that ends at 3, so the 1 of 9920 becomes 4. Orders already on 9912 keep
  // an empty previous load list, hence the double space.
  EXPECT_EQ(linhas, (std::vector<std::string>{"991201 9912  1", "991202 9912  1",
                                              "991501 9912 9915 3", "991502 9912 9915 2",
                                              "991503 9912 9915 2", "992001 9912 9920 4"}));
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                   "SEQUENCIAL_NOTA_SAIDA = 991501"),
            9912);
}

// The warning window lists documents, and its locate button passes their load lists on to the
// billing panel through list key 99.
TEST_F(Faturamento, DocumentosInconsistentesLevamOsRomaneiosAoPainel) {
  TF_Faturamento& f = Abre();
  std::vector<std::string> documentos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_DocumentosInconsistentes&>(*w);
    data::Query& q = d.Q_DocumentosInconsistentes;
    for (q.First(); !q.Eof(); q.Next())
      documentos.push_back(q.FieldByName("SEQUENCIAL_ROMANEIO").AsString() + "/" +
                           q.FieldByName("SITUACAO_NOTA").AsString() + "/" +
                           q.FieldByName("REENTREGA").AsString());
    // Clicked after the rows are collected, because it hands over the load lists and ends the
    // window's part.
    d.B_Localiza->Click();
  });
  f.RadiveDateTimeEdit3_new->SetText(
      FormatDateTime("dd/mm/yyyy", Valor("SELECT TRUNC(SYSDATE) FROM DUAL").AsDateTime()));
  f.ExibeDocumentosPainel("A");
  EXPECT_TRUE(runner.Done());
  // Fatal because the first element is read below. The message adds the last dialog text, with a
  // guard for the case where no dialog was shown.
  ASSERT_FALSE(documentos.empty()) << (Textos().empty() ? "" : Textos().back());
  // Every listed load list went to list key 99 and the panel shows from the first day.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99"),
            static_cast<double>(documentos.size()));
  EXPECT_EQ(f.exibindoNotasPaineis(), 1);
  EXPECT_TRUE(f.cbFaturados->isChecked() && f.cbAutorizados->isChecked());
  // The slash ties the match to the start of a field, so it is the redelivery column of the first
  // row that reads "Não".
  EXPECT_NE(documentos.front().find("/Não"), std::string::npos);
}

// Order 340201 made a marchant order: its representative 88201 is its customer's own entity, on
// a commission type composed by "R".
void PedidoMarchant(db::Connection& conn) {
  // Each row refers to the one before it: commission type, then representative, then order.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) "
      "VALUES (88101, 'REPASSE', 'R')");
  // Insert by select, so the representative takes whatever entity id customer 5002 has. The
  // equality that makes the order a marchant one does not rest on a number written here.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, "
      "ID_ENTIDADE, ID_TIPO_COMISSAO) SELECT 88201, 'MARCHANT', ID_ENTIDADE, 88101 FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 5002");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 88201 WHERE SEQUENCIAL_PEDIDO = 340201");
}

TEST_F(Faturamento, PedidosMarchantDaListaPelaComissaoDoRepresentante) {
  TF_Faturamento& f = Abre();
  // Reloads the list and goes back to 3402 each time, since the count is a column of the load-list
  // row and a change in the tables shows only after a new read.
  const auto marchant = [&] {
    Letras(f);
    EXPECT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
    return f.Q_Romaneio.FieldByName("MARCHANT").AsFloat();
  };
  // A representative code equal to the customer's entity id is no marchant order by itself.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTIDADE_CLIENTE = 77, CODIGO_REPRESENTANTE = 77 "
      "WHERE SEQUENCIAL_PEDIDO = 340201");
  // Both columns hold 77 and the count is still 0: a representative's code and an entity's id are
  // different kinds of number, even when they are equal.
  EXPECT_EQ(marchant(), 0);
  PedidoMarchant(*conn_);
  EXPECT_EQ(marchant(), 1);
  // The same representative on a standard commission.
  Exec("UPDATE KAPRO_FIN.TIPO_COMISSAO SET COMPOSICAO = 'S' WHERE ID_TIPO_COMISSAO = 88101");
  // Only the composition went from R to S; representative, entity and order are as before. The
  // commission type alone turns the count from 1 to 0.
  EXPECT_EQ(marchant(), 0);
}

// The question about distribution has to come before the invoices are written, and the
// distribution form after they are committed. The number of invoices seen while the form opens
// tells the two apart.
TEST_F(Faturamento, DistribuicaoPerguntadaAntesDaTransacaoEAbertaDepois) {
  PedidoMarchant(*conn_);
  TF_Faturamento& f = Abre();
  std::vector<std::string> abertas;
  // A value no count can give, so a form that never opens is not taken for one that found no
  // invoices.
  int notasNaAbertura = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    notasNaAbertura = static_cast<int>(NotasDoRomaneio(3402));
    ui::CloseWindow(w);
  });
  Letras(f);
  f.MarcaRomaneio(3402, true);
  // Answers are used in the order the dialogs appear. A question added to or dropped from this
  // path shifts the rest, so the chain has to change with it.
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.b_faturar->Click();
  EXPECT_TRUE(Mostrou("Deseja distribuir?"));
  EXPECT_TRUE(f.distribuido);
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Gera_Nota_Saida"});
  EXPECT_EQ(notasNaAbertura, 2);  // the billing was committed before the form opened
}

// "Dis&tribuir" without a marchant distribution mode opens the invoice generation with the
// automatic search stopped, and starts it again afterwards.
TEST_F(Faturamento, DistribuirAbreAGeracaoDeNotasSemPesquisaAutomatica) {
  // Written before the form is opened, because the form starts its timer from this parameter.
  database::testing::ParametrosVendas(*conn_, 1, "PESQUISA_AUTOMATICA_ROMANEIO", "1");
  TF_Faturamento& f = Abre();
  Letras(f);
  // The load list is made the current row and is not ticked.
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
  // Checked first: if the timer were not running already, finding it stopped later would prove
  // nothing.
  ASSERT_TRUE(f.Timer1.isActive());
  std::vector<std::string> abertas;
  // Starts as true so that the check fails if no window ever opens.
  bool timerNaAbertura = true;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    // Has to be read inside the modal window; by the time the click returns, the timer is running
    // again.
    timerNaAbertura = f.Timer1.isActive();
    ui::CloseWindow(w);
  });
  f.b_distribuir->Click();
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Gera_Nota_Saida"});
  EXPECT_FALSE(timerNaAbertura);
  EXPECT_TRUE(f.Timer1.isActive());
}

// Prints the range 3405 to 3406 and counts the pages, then asks for a range with nothing to print.
TEST_F(Faturamento, OrdemDeEntregaUmaPaginaPorRomaneio) {
  TF_Faturamento& f = Abre();
  int paginas = -1;
  std::string texto;
  ui::ModalRunner runner;
  // Three windows in order: parameters and preview for the first print, parameters alone for the
  // second, which ends in a message without a preview.
  runner
      .Then([](QWidget* w) {
        auto* p = static_cast<TF_Faturamento_Impressao_Parametros*>(w);
        p->Romaneio_Inicial->SetText("3405");
        p->Romaneio_Final->SetText("3406");
        p->B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto* previa = static_cast<TF_Preview*>(w);
        // Counted before the preview is closed, as the viewer belongs to it.
        paginas = previa->ppViewer1->PageCount();
        ui::CloseWindow(w);
      })
      .Then([](QWidget* w) {
        auto* p = static_cast<TF_Faturamento_Impressao_Parametros*>(w);
        p->Romaneio_Inicial->SetText("1");
        p->Romaneio_Final->SetText("2");
        p->B_OK->Click();
      });
  f.b_ordem_entregaClick();
  EXPECT_EQ(paginas, 2);
  // Two rows remain under list key 0, the key from which the delivery order's query takes its
  // invoices.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0"), 2);
  f.b_ordem_entrega->setVisible(true);
  f.b_ordem_entrega->Click();
  EXPECT_EQ(Textos().back(), "Não há ordens de entrega a serem impressas !");
}

// Runs the delivery order's query itself, without the printed page, to check where each column
// gets its value when several sources could supply it.
TEST_F(Faturamento, OrdemDeEntregaItinerarioMotoristaEVolumes) {
  // 3405's invoice goes to a rural property; its driver is typed by name only. 3406 has a
  // registered driver besides a typed name. Product 4001 comes in boxes of 2 units.
  Exec(
      "INSERT INTO KAPRO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CIDADE, "
      "CEP, UF, COMPLEMENTO) VALUES (3405, 'SÍTIO BOA VISTA', 'ESTRADA DO CAFÉ KM 4', 'AMPARO', "
      "'13900000', 'SP', 'Pela SP-95, segunda entrada à direita')");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 3405 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "340501");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET NOME_MOTORISTA = 'JOSÉ DIGITADO' WHERE SEQUENCIAL_ROMANEIO = "
      "3405");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (3406, 'ANA "
      "CADASTRADA')");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 3406, NOME_MOTORISTA = 'OUTRO NOME' "
      "WHERE SEQUENCIAL_ROMANEIO = 3406");
  // The CX seen later in "3 CX" comes from this material's unit, while the description of the
  // quantity comes from the product's own unit, KGX.
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE) VALUES (3405, 'CAIXA', "
      "'CX')");
  Exec(
      "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KGX', "
      "'QUILO')");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3405, CODIGO_UNIDADE_MEDIDA = 'KGX', "
      "QUANTIDADE_CAIXA = 2, METODO_CONVERSAO_UNIDADE = 'E' WHERE CODIGO_PRODUTO = 4001");
  // Three rows for the same order item make three volumes. They are counted; their weight of 36
  // plays no part in the expected text.
  for (int caixa = 1; caixa <= 3; ++caixa)
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "PESO) VALUES (:I, 3405011, 36)",
        {Variant(caixa)});
  Exec("UPDATE KAPRO_FIS.EMPRESA SET FAX = '1932220000' WHERE CODIGO_EMPRESA = 1");
  LimpaClausulaIn(*conn_, 0);
  // The query has no parameter for invoices: it reads them from list key 0, which is emptied first
  // so that only these two count.
  for (int nota : {340501, 340601}) InsereClausulaIn(*conn_, 0, Variant(nota));
  auto q = AbreConsulta(*conn_, faturamento::kSqlOrdemCarregamento);
  struct Linha {
    double romaneio;
    std::string itinerario, endereco, motorista, unidade, volumes;
    double convertida;
    std::string fax;
  };
  std::vector<Linha> linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas.push_back(
        {q->FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(), q->FieldByName("ITINERARIO").AsString(),
         q->FieldByName("ENDERECO_PROPRIEDADE").AsString(),
         q->FieldByName("NOME_MOTORISTA").AsString(),
         q->FieldByName("DESCRICAO_UNIDADE").AsString(), q->FieldByName("VOLUMES").AsString(),
         q->FieldByName("QUANTIDADE_CONVERTIDA").AsFloat(),
         q->FieldByName("FAX_EMPRESA").AsString()});
  // Fatal, since both rows are read by index below.
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].romaneio, 3405);
  EXPECT_EQ(linhas[0].itinerario, "Pela SP-95, segunda entrada à direita");
  EXPECT_EQ(linhas[0].endereco, "ESTRADA DO CAFÉ KM 4");
  EXPECT_EQ(linhas[0].motorista, "JOSÉ DIGITADO");
  EXPECT_EQ(linhas[0].unidade, "QUILO");
  EXPECT_EQ(linhas[0].volumes, "3 CX");
  EXPECT_EQ(linhas[0].fax, "1932220000");
  EXPECT_DOUBLE_EQ(linhas[0].convertida, 5);  // 10 units in boxes of 2
  EXPECT_EQ(linhas[1].itinerario, "");        // the customer's own address: no itinerary
  EXPECT_EQ(linhas[1].motorista, "ANA CADASTRADA");
  EXPECT_EQ(linhas[1].volumes, "");  // nothing boxed for 3406's item
  // Multiplied by the box quantity with any other method.
  Exec("UPDATE KAPRO_VEN.PRODUTO SET METODO_CONVERSAO_UNIDADE = 'M' WHERE CODIGO_PRODUTO = 4001");
  // The maximum is over both invoices. 3405's 10 units give 10 x 2 = 20, so 22 comes from 3406: 11
  // units x 2. The query is wrapped as a subselect and must therefore stay a single plain select.
  EXPECT_DOUBLE_EQ(Numero("SELECT MAX(QUANTIDADE_CONVERTIDA) FROM (" +
                          std::string(faturamento::kSqlOrdemCarregamento) + ") X"),
                   22);
}

// Sets up two load lists in opposite states, then reads the same columns with the platform
// integration off and on. The freight-bill counts change their source with that switch; the
// platform and monitoring situations do not.
TEST_F(Faturamento, ListaCtesMultiCteMonitoramentoERegiao) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_REGIAO_VENDA = 391 WHERE SEQUENCIAL_ROMANEIO = "
      "3405");
  // Carrier 3401 issues freight bills: 3405's invoice has one, authorised; 3406's is typed.
  Exec("INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, SITUACAO) VALUES (1, 1, 'A')");
  Exec("INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, SITUACAO) VALUES (2, 1, 'D')");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_CTE = 1 WHERE SEQUENCIAL_ROMANEIO = 3405");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_CTE = 2 WHERE SEQUENCIAL_ROMANEIO = 3406");
  // On the platform: 3405 has two bills, one authorised, both integrated; 3406 one not yet.
  const char* item =
      "INSERT INTO KAPRO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, INTEGRADO, "
      "CTE_CHAVE_ACESSO, CTE_SITUACAO) VALUES (:I, :R, :N, :C, :S)";
  Exec(item, {Variant(1), Variant(3405), Variant(1), Variant("3526"), Variant("A")});
  Exec(item, {Variant(2), Variant(3405), Variant(1), Variant("3527"), Variant("D")});
  // Not integrated and without an access key, so it should count as no freight bill at all.
  Exec(item, {Variant(3), Variant(3406), Variant(0), Variant::Null(), Variant::Null()});
  // Layout X: 3405 has every id but one invoice item's; 3406 has them all.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET ID_INTEGRACAO_MONITORAMENTO = 'R', "
      "ID_VIAGEM_MONITORAMENTO = 'V' WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'E' "
      "WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_INTEGRACAO_MONITORAMENTO = 'N' "
      "WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  // Only the item of 3406's invoice gets its id. That single gap is what keeps 3405 pending.
  Exec(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET ID_INTEGRACAO_MONITORAMENTO = 'I' "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X' WHERE CODIGO_EMPRESA = 1");
  TF_Faturamento& f = Abre();
  // Finds the row by load list before reading, so the result does not depend on how the list is
  // sorted.
  auto coluna = [&](double romaneio, const char* c) {
    EXPECT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)}));
    return f.Q_Romaneio.FieldByName(c).AsString();
  };
  struct Caso {
    int multiCte;
    double romaneio;
    std::string cte, autorizados, multi, monitoramento;
  };
  // Switch off, the bills are counted through the invoices: 3405 has one, authorised (1 and 1),
  // and 3406 one in typing (1 and 0). Switch on, through the platform items: 3405 has two, one
  // authorised (2 and 1), and 3406's item without a key gives 0 and 0.
  for (const Caso& c : {Caso{0, 3405, "1", "1", "Integrado", "Pendente"},
                        Caso{0, 3406, "1", "0", "Pendente", "Enviada"},
                        Caso{1, 3405, "2", "1", "Integrado", "Pendente"},
                        Caso{1, 3406, "0", "0", "Pendente", "Enviada"}}) {
    SCOPED_TRACE(std::to_string(c.multiCte) + " " + std::to_string(c.romaneio));
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = :M WHERE CODIGO_EMPRESA = 1",
        {Variant(c.multiCte)});
    // The list is read again after the switch, as the columns are worked out when it is loaded.
    Letras(f);
    EXPECT_EQ(coluna(c.romaneio, "QTD_CTE"), c.cte);
    EXPECT_EQ(coluna(c.romaneio, "QTD_CTE_AUTORIZADOS"), c.autorizados);
    EXPECT_EQ(coluna(c.romaneio, "SITUACAO_MULTI_CTE"), c.multi);
    EXPECT_EQ(coluna(c.romaneio, "MONITORAMENTO"), c.monitoramento);
  }
  EXPECT_EQ(coluna(3405, "DESCRICAO_REGIAO_VENDA"), "GRANDE CAMPINAS");
  // The names the load-list row carries for the detail form.
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (3499, 'RUI MOTORISTA')");
  // The same employee is driver and second delivery man, while the first is left empty. The empty
  // name checked below shows that each of the three is looked up by its own code.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 3499, CODIGO_ENTREGADOR2 = 3499, "
      "SEQ_PRODUTO_PREDOMINANTE = 4001 WHERE SEQUENCIAL_ROMANEIO = 3405");
  Letras(f);
  EXPECT_EQ(coluna(3405, "MOTORISTA_NOME"), "RUI MOTORISTA");
  EXPECT_EQ(coluna(3405, "ENTREGADOR_NOME"), "");
  EXPECT_EQ(coluna(3405, "ENTREGADOR_NOME2"), "RUI MOTORISTA");
  EXPECT_EQ(coluna(3405, "DESCRICAO_PRODUTO_PREDOMINANTE"),
            Valor("SELECT NOME FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = 4001").AsString());
  // Without its trip id the load list is pending again; a load list without platform items too.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = "
      "3406");
  Letras(f);
  // 3406 was "Enviada" before, and one missing id is enough to take it back.
  EXPECT_EQ(coluna(3406, "MONITORAMENTO"), "Pendente");
  EXPECT_EQ(coluna(3402, "SITUACAO_MULTI_CTE"), "Pendente");
}

// Billing must ask before it goes on when a product needs the tax retained earlier and no stock
// covers it. The same load list is tried with No and then with Yes.
TEST_F(Faturamento, IcmsStRetidoSemEstoquePerguntaERegistra) {
  // Product 4001 of load list 3402 calculates the ICMS-ST retained earlier for customers of
  // region 1 (SP); no inbound invoice holds it.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE IN (5002, 5003)");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
      "CALCULA_ICMSST_RETIDO_ANT) VALUES (3401, 4001, '1', 3401, '060', 12, 1)");
  Exec("INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (3401, 'LINGUICA')");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3401 WHERE CODIGO_PRODUTO = 4001");
  TF_Faturamento& f = Abre();
  // These two results together lead to the question: the load list uses the retained tax, and the
  // check of what is held fails.
  EXPECT_GT(f.UtilizaICMSSTRet(3402), 0);
  EXPECT_FALSE(f.VerificaICMSRetido(3402));
  // No: nothing billed, nothing logged.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  // One answer is enough, because the refusal ends the billing before any further question.
  dialogs_.Answer(ui::ModalResult::No);
  f.b_faturar->Click();
  EXPECT_TRUE(Mostrou("ICMS-ST Retido Anteriormente"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO"), 0);
  // Yes: the audit entry, then billing.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  // The first Yes answers the ICMS-ST question, in the place where No was given before; the others
  // go to the dialogs of the billing itself.
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.b_faturar->Click();
  // Read as a single value, the log having been empty until here.
  EXPECT_EQ(Valor("SELECT FORM || '/' || ACTION FROM KAPRO.LOG_KAPRO").AsString(),
            "F_Faturamento/Insert");
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

// A routine of the order-export kind, exported under the name the test registers.
std::vector<double> exportados;
// Has the shape the order export calls: one dataset standing on the order to export. It is called
// through a plain function pointer and can hold no state, so the orders go to a global list.
void ExportaPedidoTeste(data::DataSet* consulta) {
  exportados.push_back(consulta->FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
}
// Both names lead to the same function, so a name refused below is refused for its kind and not
// for lack of an address.
const ExportEntry kExportacoesTeste[] = {
    {"ex_exporta_pedido_teste", reinterpret_cast<void*>(&ExportaPedidoTeste)},
    {"ex_impressao_nota_saida_teste", reinterpret_cast<void*>(&ExportaPedidoTeste)},
};
// Being exported is not enough: a name must also be registered for its kind. These objects do that
// while the program starts, one kind for each name.
const RegistraRotinaConfigurada kRotinaTeste(TipoRotina::ExportacaoPedido,
                                             "ex_exporta_pedido_teste");
const RegistraRotinaConfigurada kImpressaoTeste(TipoRotina::ImpressaoNotaSaida,
                                                "ex_impressao_nota_saida_teste");

TEST(RotinasConfiguradas, ResolvemSoPeloNomeExatoDoSeuTipo) {
  // The static makes the registration happen once however often the test body runs. The other test
  // that needs the table repeats it, so either can be run alone.
  static const bool registrado = (RegisterExports(kExportacoesTeste), true);
  (void)registrado;
  const void* rotina = reinterpret_cast<void*>(&ExportaPedidoTeste);
  // Blanks around the configured name are dropped for this kind.
  EXPECT_EQ(ResolveRotina(TipoRotina::ExportacaoPedido, "  ex_exporta_pedido_teste "), rotina);
  // Empty, another case, another kind, blanks around a bank name, not exported.
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "  "), ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "EX_EXPORTA_PEDIDO_TESTE"),
               ErroCarregandoDll);
  // Exported and registered, but for another kind, so it must not be run with this kind's
  // arguments.
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "ex_impressao_nota_saida_teste"),
               ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::ImpressaoDuplicata, "ex_exporta_pedido_teste"),
               ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::BoletoBanco, " ex_exporta_pedido_teste"),
               ErroCarregandoDll);
  EXPECT_EQ(ResolveRotina(TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_teste "),
            rotina);
  EXPECT_STREQ(MensagemFalhaRotina(TipoRotina::ImpressaoDuplicata),
               "Não foi possível executar a impressão da(s) duplicata(s)!");
}

// One customer's order points to a command that does not exist and the next one's to a good
// routine. The first must be reported without stopping the second.
TEST_F(Faturamento, ExportacaoDePedidosSegueDepoisDeUmaRotinaQueFalta) {
  static const bool registrado = (RegisterExports(kExportacoesTeste), true);
  (void)registrado;
  // The list is global and may hold orders from an earlier run.
  exportados.clear();
  Exec(
      "INSERT INTO KAPRO_VEN.ARQUIVO_FATURAMENTO (ID_ARQUIVO_FATURAMENTO, COMANDO) VALUES "
      "(1, 'ex_nao_existe'), (2, ' ex_exporta_pedido_teste ')");
  Exec("UPDATE KAPRO_FIN.CLIENTE SET ID_ARQUIVO_FATURAMENTO = 1 WHERE CODIGO_CLIENTE = 5001");
  Exec("UPDATE KAPRO_FIN.CLIENTE SET ID_ARQUIVO_FATURAMENTO = 2 WHERE CODIGO_CLIENTE = 5002");
  TF_Faturamento& f = Abre();
  f.GeraArquivosExportacaoPedido(3404);
  // The whole list of messages is compared, so the failure is reported exactly once and nothing
  // else is said.
  EXPECT_EQ(Textos(), std::vector<std::string>{
                          "Não foi possível gerar os arquivos de Exportação de Pedido!"});
  // Only the order that goes through command 2 reaches the routine; its name was stored with
  // blanks around it.
  EXPECT_EQ(exportados, std::vector<double>{340402});
  // The unsent requests of the load list go; sent ones stay.
  Exec(
      "INSERT INTO KAPRO_VEN.ENVIO_ARQUIVO_FATURAMENTO (ID_ENVIO_ARQUIVO_FATURAMENTO, "
      "SEQUENCIAL_PEDIDO, SITUACAO_ENVIO) VALUES (1, 340401, 0), (2, 340402, 1)");
  // Request 1 is unsent and goes, request 2 is marked sent and stays, which leaves one.
  f.ExcluiEnvioArquivoFaturamento(3404);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);
}

// Opens each of the three tabs on demo data and looks for controls that are cut off, then checks
// how the lists show their dates.
TEST_F(Faturamento, AbasInteirasSobreOsDadosDeDemonstracao) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  TF_Faturamento& f = Abre();
  // The four situations are ticked so that no load list is left out because of its state.
  for (ui::CheckBox* c : {f.cbPendentes, f.cbAptosFaturar, f.cbFaturados, f.cbAutorizados})
    c->setChecked(true);
  for (ui::TabSheet* aba : {f.tbsFaturamento, f.tbsMDFe, f.tbsConsulta}) {
    f.pgcPrincipal->SetActivePage(aba);
    f.vTimerAtivo = 0;
    f.b_executaClick();
    // Lets pending layout and paint events run; measured earlier, the controls could still have
    // their old sizes.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::CutControls(&f), std::vector<std::string>{}) << aba->objectName().toStdString();
    // Written for a person to look at. The result of saving is not checked, so a temporary folder
    // that cannot be written does not fail the test.
    f.grab().save(
        QDir::temp().filePath(QString("kapro_faturamento_%1.png").arg(aba->objectName())));
  }
  EXPECT_GT(f.Q_MDFe.RecordCount(), 0);
  EXPECT_GT(f.Q_ConsultaNFe.RecordCount(), 0);
  // Dates read as dates in every list.
  const std::string hoje = FormatDateTime("dd/mm/yyyy", conn_->SysDate());
  ui::DataSetModel* m = f.cxGrid1DBTableView1->Model();
  // If the text is not a date, the message gives the field's data type, which tells a wrong type
  // from a wrong display.
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_ROMANEIO")), hoje)
      << static_cast<int>(f.Q_Romaneio.FieldByName("DATA_ROMANEIO").DataType());
  m = f.grdMDFeDBTableView1->Model();
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_ROMANEIO")), hoje);
  m = f.cxDBTConsulta->Model();
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_EMISSAO")), hoje);
}

// Opened by itself on demo load list 3403, the justification shows what the billing check
// would: the scale's 7.850 kg against the 7.750 kg shipped, within the limits of the truck's
// fleet type (200 and 100 kg), every weight of the load with its three places.
TEST_F(Faturamento, JustificativaAbertaSoMostraOsLimitesDaFrota) {
  std::string figuras;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* j = dynamic_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
    // Leaves only this lambda when it fails, not the test; the comparison of the figures below
    // then fails too.
    ASSERT_NE(j, nullptr);
    for (ui::Label* l : j->pnlLin) figuras += l->text().toStdString() + "|";
    w->hide();
  });
  // Opened by its registered name with text arguments, without a billing form behind it. An error
  // reported through the callback counts as a failure.
  EXPECT_EQ(AbreFormRegistrado(*conn_, "TF_PesagemJustificativaDivergenciaCarregamento",
                               {"SEQUENCIAL_ROMANEIO=3403", "USUARIO=DEMO"},
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  // In order: scale, shipped, difference and the two limits. 7.850 - 7.750 = 100 kg, which is
  // under the 200 and exactly at the 100, so a difference equal to the limit is still within it.
  EXPECT_EQ(figuras, "7.850,000 Kg|7.750,000 Kg|100,000 Kg|200,000 Kg|100,000 Kg|");
}

TEST_F(Faturamento, JustificativaDaDivergenciaRecusasESemEmail) {
  // Builds a new form for each attempt, so nothing typed or decided earlier carries over. It
  // returns whether the form was accepted and the reason it keeps for its caller.
  auto justifica = [&](char tipo, const char* texto) {
    TF_PesagemJustificativaDivergenciaCarregamento j(*conn_);
    j.dadosJustificativa.tipo = tipo;
    j.dadosJustificativa.idPesagem = 3401;
    j.dadosJustificativa.codigoEmpresa = 1;
    j.dadosJustificativa.usuario = "DEMO";
    j.memoJustificativa->SetText(texto);
    j.btnGravarClick();
    return std::pair{j.GetModalResult() == ui::ModalResult::Ok,
                     j.dadosJustificativa.strJustificativa};
  };
  // Counts load lists of the weighing with both user and date filled in, so a release stored by
  // halves does not count.
  auto liberacao = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE ID_PESAGEM = 3401 AND "
               "USUARIO_LIBERACAO_PESO = 'DEMO' AND DATA_LIBERACAO_PESO IS NOT NULL")
        .AsInteger();
  };
  // Clears releases already present in the data, which would otherwise be counted as the form's
  // work.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_PESO = NULL, DATA_LIBERACAO_PESO = NULL");
  // Nine characters between blanks are refused, nothing stored.
  EXPECT_FALSE(justifica('P', "   123456789   ").first);
  EXPECT_TRUE(Mostrou("A justificativa deverá conter pelo menos 10 (Dez) caracteres!"));
  EXPECT_EQ(liberacao(), 0);
  // Ten are stored as typed; without superiors nothing is mailed and nothing is said.
  const size_t avisos = dialogs_.Messages().size();
  EXPECT_TRUE(justifica('P', " 1234567890 ").first);
  EXPECT_GT(liberacao(), 0);
  EXPECT_EQ(dialogs_.Messages().size(), avisos);
  // A tare divergence keeps the trimmed reason for its caller and writes nothing.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_PESO = NULL, DATA_LIBERACAO_PESO = NULL");
  // Type T returns the reason without its outer blanks and leaves the storing to the caller.
  EXPECT_EQ(justifica('T', "  tara trocada na balança  "),
            (std::pair<bool, std::string>{true, "tara trocada na balança"}));
  EXPECT_EQ(liberacao(), 0);
}

// The divergence is first found by the billing check, then its release is tried by a user who
// lacks the permission.
TEST_F(Faturamento, LiberarDivergenciaSemPermissao) {
  // Taken from every employee, so it does not matter which one the demo user is linked to.
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 0");
  TF_Faturamento& f = Abre();
  Letras(f);
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3403)}));
  double diferenca = 0, pesagem = 0;
  // 8.000 kg on the scale against the 7.750 kg shipped is 250 kg, over both fleet limits of 200
  // and 100.
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 8000 WHERE ID_PESAGEM = 3401");
  ui::ModalRunner fecha;
  // Closing the divergence window without a release is what makes the check abort.
  fecha.Then([](QWidget* w) { ui::CloseWindow(w); });
  EXPECT_THROW(f.ConferePesagem(diferenca, pesagem), EAbort);
  TF_VerificaPeso v(*conn_, f);
  v.FormShow();
  ui::ModalRunner senha;
  senha.Then([](QWidget* w) {
    auto* s = static_cast<TF_Verifica_Senha*>(w);
    s->Usuario->SetText("DEMO");
    // The right password, so that the refusal comes from the missing permission and not from a
    // failed login.
    s->Senha->SetText(db::testing::kDemoPassword);
    s->B_OK->Click();
  });
  v.btnLiberarDivergenciaClick();
  EXPECT_TRUE(Mostrou("Usuário sem permissão para Liberar Divergência de Peso!"));
  // The dialog must not end as accepted, since its caller would take that for a release.
  EXPECT_NE(v.GetModalResult(), ui::ModalResult::Ok);
}

}  // namespace
}  // namespace tela_faturamento_teste
}  // namespace kapro
