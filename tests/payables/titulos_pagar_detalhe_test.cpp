// The payable title's detail form over the demo database: its tabs, the locks of an opened or
// approved title, its currency, the invoice's due dates, advances by source and the closing
// checks.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// Every tab of the detail form over the demo title that fills it: no control cut; with
// KAPRO_SCREENSHOTS set the pictures are kept in that folder.
TEST_F(Pagar, AbasDoDetalheLegiveisSobreODemo) {
  TF_Titulo_Pagar lista(*conn_);
  lista.show();
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  const std::pair<double, const char*> abas[] = {{9101, "TabDocumento"},
                                                 {9101, "TabCusto"},
                                                 {9101, "TabFavorecido"},
                                                 {9101, "TabModalidade"},
                                                 {9109, "TabBaixa"},
                                                 {9107, "TabBaixa"},
                                                 {9104, "TabOcorrencias"},
                                                 {9101, "tabAnexos"},
                                                 {9113, "TabNotaEntrada"},
                                                 {9110, "TabNotaEntrada"},
                                                 {9104, "TabHistoricoCancelamentoPagFor"},
                                                 {9111, "TabConversao"},
                                                 {9104, "TabTitulosAdiantamento"},
                                                 {9104, "TabHistoricoCancelamento"},
                                                 {9106, "TabAprovacao"}};
  for (const auto& [chave, nome] : abas) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    d.MainTable = &q;
    q.Edit();
    d.FormShow();
    d.resize(1100, 730);
    d.show();
    QWidget* aba = d.PageControl1->findChild<QWidget*>(nome);
    ASSERT_NE(aba, nullptr) << nome;
    EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(aba))) << nome << chave;
    d.PageControl1->setCurrentWidget(aba);
    EXPECT_EQ(ui::CutControls(&d), std::vector<std::string>{}) << nome;
    const QPixmap imagem = d.grab();
    if (const char* pasta = std::getenv("KAPRO_SCREENSHOTS"))
      imagem.save(QString::fromStdString(std::string(pasta) + "/pagar_" + nome + "_" +
                                         FormatFloat("0", chave) + ".png"));
    d.hide();
    q.Cancel();
  }
}

// An inbound invoice's title given an origin without invoices: refused, it keeps its origin and
// its invoice; confirmed, the invoice and the maturities are unlinked at once.
TEST_F(Pagar, OrigemSemNotaDesvinculaAsNotasSeConfirmado) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9901, 9113, 100, 9101)");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  SoOTitulo(lista, 9113);
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  q.Edit();
  d.FormShow();
  ASSERT_FALSE(d.Q_NotaEntrada.IsEmpty());
  const auto botoes = d.RG_Origem->findChildren<QRadioButton*>();
  ASSERT_GT(botoes.size(), 3);
  auto nota = [&] {
    return Valor(
        "SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_FIN.TITULO_PAGAR WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 9113");
  };
  auto vencimentos = [&] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 9113");
  };
  dialogs_.Answer(ui::ModalResult::No);
  botoes[3]->click();
  EXPECT_EQ(UltimaMensagem(),
            "As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?");
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "M");
  EXPECT_EQ(d.RG_Origem->ItemIndex(), 0);
  EXPECT_FALSE(nota().IsNullOrEmpty());
  EXPECT_EQ(vencimentos(), 1);
  dialogs_.Answer(ui::ModalResult::Yes);
  botoes[4]->click();
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "P");
  EXPECT_TRUE(nota().IsNullOrEmpty());
  EXPECT_EQ(vencimentos(), 0);
  EXPECT_TRUE(d.Q_NotaEntrada.IsEmpty());
  EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabNotaEntrada)));
  q.Cancel();
}

// A stored title opened from the list screen cannot change what identifies it nor its amount,
// whatever its approval; a forecast not yet approved still can, and a hidden list (as the
// inbound invoice form drives it) leaves them open.
TEST_F(Pagar, TituloAbertoPelaListaTravaIdentificacaoEValor) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  const char* const travados[] = {"CODIGO_EMPRESA",      "CODIGO_ESPECIE",  "NUMERO_TITULO",
                                  "CODIGO_FORNECEDOR",   "DATA_VENCIMENTO", "VALOR",
                                  "NUMERO_TITULO_BANCO", "DESCONTO",        "DATA_DESCONTO"};
  const struct {
    double titulo;
    bool visivel, travado;
  } casos[] = {{9101, true, true}, {9101, false, false}, {9108, true, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.titulo) + (c.visivel ? " shown" : " hidden"));
    lista.setVisible(c.visivel);
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = c.titulo;
    lista.AbreTitulos();
    q.Edit();
    d.FormShow();
    for (const char* coluna : {"VALOR", "NUMERO_TITULO", "DATA_VENCIMENTO"})
      EXPECT_EQ(d.Edits.at(coluna)->isEnabled(), !c.travado) << coluna;
    if (c.travado) {
      for (const char* coluna : travados) EXPECT_FALSE(d.Edits.at(coluna)->isEnabled()) << coluna;
      EXPECT_FALSE(d.Botoes.at("CODIGO_FORNECEDOR")->isEnabled());
      EXPECT_FALSE(d.RG_Origem->isEnabled());
    }
    q.Cancel();
  }
  lista.setVisible(false);
}

// The detail's show: a title with payments keeps its currency; a contract's title offers no
// "&Novo", nor does a goods return's.
TEST_F(Pagar, MoedaDoTituloPagoENovoDoContrato) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  const struct {
    double titulo;
    int devolucao;
    bool moeda, novoVisivel, novo;
  } casos[] = {{9101, 0, true, true, true},
               {9105, 0, false, true, true},
               {9112, 0, true, false, false},
               {9101, 1, true, true, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.titulo) + "/" + std::to_string(c.devolucao));
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = c.titulo;
    lista.AbreTitulos();
    lista.utiliza_devolucao = c.devolucao;
    q.Edit();
    d.FormShow();
    EXPECT_EQ(d.Edits.at("CODIGO_INDICE")->isEnabled(), c.moeda);
    EXPECT_EQ(d.B_Novo->isVisibleTo(&d), c.novoVisivel);
    EXPECT_EQ(d.B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(d.Novo1->isEnabled(), c.novo);
    q.Cancel();
  }
  lista.utiliza_devolucao = 0;
}

// Under payment approval an approved title in edit keeps its approved values but its number and
// remarks, and the employee's right decides its distribution; a pending one stays open.
TEST_F(Pagar, TituloAprovadoTravaOQueFoiAprovado) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 1");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  auto mostra = [&](double chave) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    q.Edit();
    d.FormShow();
  };
  const auto nota = [&] {
    return d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabNotaEntrada));
  };
  for (const char* direito : {"0", "1"}) {
    SCOPED_TRACE(direito);
    conn_->ExecSQL(std::string("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = ") +
                   direito + " WHERE USERNAME = 'DEMO'");
    mostra(9106);
    for (const char* c : {"VALOR", "CODIGO_FORNECEDOR", "DATA_VENCIMENTO", "DATA_EMISSAO",
                          "CODIGO_ESPECIE", "DESCONTO"})
      EXPECT_FALSE(d.Edits.at(c)->isEnabled()) << c;
    EXPECT_FALSE(d.Botoes.at("CODIGO_FORNECEDOR")->isEnabled());
    EXPECT_TRUE(d.Edits.at("NUMERO_TITULO")->isEnabled());
    EXPECT_FALSE(d.RG_Origem->isEnabled());
    EXPECT_TRUE(nota());
    EXPECT_EQ(d.b_adiciona->isEnabled(), std::string(direito) == "1");
    q.Cancel();
  }
  mostra(9101);
  for (const char* c : {"VALOR", "CODIGO_FORNECEDOR", "DATA_VENCIMENTO", "CODIGO_ESPECIE"})
    EXPECT_TRUE(d.Edits.at(c)->isEnabled()) << c;
  EXPECT_TRUE(d.RG_Origem->isEnabled());
  q.Cancel();
}

// Billing integration: the issue date reads as the movement's; a title not integrated may move
// its local company while due more than a day away or still pending, an integrated one always.
TEST_F(Pagar, IntegracaoDoFaturamentoLiberaAEmpresaLocal) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  struct Caso {
    double diasAteVencer;
    const char* situacao;
    const char* recno;
    bool local;
  } casos[] = {{20, "R", "NULL", true},
               {1, "R", "NULL", false},
               {1, "N", "NULL", true},
               {1, "R", "5", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.diasAteVencer) + c.situacao + c.recno);
    conn_->ExecSQL(std::string("UPDATE KAPRO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = '") +
                       c.situacao + "', NUMERO_RECNO_DATAFLEX = " + c.recno +
                       ", DATA_VENCIMENTO_ORIGINAL = :V WHERE SEQUENCIAL_TITULO_PAGAR = 9101",
                   {Variant(TDateTime(kHoje.Value + c.diasAteVencer))});
    SoOTitulo(lista, 9101);
    q.Edit();
    d.FormShow();
    EXPECT_EQ(d.Edits.at("CODIGO_EMPRESA_LOCAL")->isEnabled(), c.local);
    EXPECT_EQ(d.Botoes.at("CODIGO_EMPRESA_LOCAL")->isEnabled(), c.local);
    q.Cancel();
  }
  const auto* rotulo = d.findChild<QLabel*>("lblDATA_EMISSAO");
  ASSERT_NE(rotulo, nullptr);
  EXPECT_EQ(rotulo->text().toStdString(), "Movimento");
}

// A new title's value leaving its edit: in euros the national amount at today's quotation and
// the issue date's rate; in the national currency the value as it is.
TEST_F(Pagar, ValorDoNovoTituloConvertidoNaSaida) {
  TF_Titulo_Pagar lista(*conn_);
  data::Query& q = lista.Q_TituloPagar;
  NovoTitulo(lista, "NF-CONV", 100);
  q.FieldByName("CODIGO_INDICE").SetAsFloat(5600);
  q.FieldByName("DATA_EMISSAO").SetValue(Variant(TDateTime(kHoje.Value - 1)));
  lista.F_Titulo_Pagar_Detalhe->Edits.at("VALOR")->OnExit();
  EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 100);
  EXPECT_NEAR(q.FieldByName("VALOR_TITULO").AsFloat(), 608.72, 1e-9);
  EXPECT_NEAR(q.FieldByName("VALOR_ATUALIZADO").AsFloat(), 608.72, 1e-9);
  EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_ABERTO").AsFloat(), 100);
  EXPECT_NEAR(q.FieldByName("VALOR_CAMBIO").AsFloat(), 6.1045, 1e-9);
  EXPECT_NEAR(q.FieldByName("COTACAO_HOJE").AsFloat(), 6.1045, 1e-9);
  q.FieldByName("CODIGO_INDICE").SetAsFloat(1);
  q.FieldByName("VALOR").SetAsFloat(250);
  lista.F_Titulo_Pagar_Detalhe->Edits.at("VALOR")->OnExit();
  for (const char* c : {"VALOR_TOTAL", "VALOR_TITULO", "VALOR_ATUALIZADO", "VALOR_ABERTO"})
    EXPECT_DOUBLE_EQ(q.FieldByName(c).AsFloat(), 250) << c;
  q.Cancel();
}

// The invoice's maturities: its own title once even when a split maturity lists it too, the
// other maturities' titles, with the package's open and paid values.
TEST_F(Pagar, VencimentosDaNotaListamCadaTituloUmaVez) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9901, 9113, 100, 9101)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9902, 9105, 50, 9101)");
  TF_Titulo_Pagar_Vencimentos_Notas_Entrada f(*conn_, nullptr);
  f.pb_Sequencial_Nota_Entrada = 9101;
  f.FormShow();
  data::Query& q = f.Q_VencimentosNotaEntrada;
  std::vector<int> chaves;
  for (q.First(); !q.Eof(); q.Next()) {
    const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
    chaves.push_back(static_cast<int>(chave.AsInteger()));
    EXPECT_DOUBLE_EQ(
        q.FieldByName("VALOR_ABERTO").AsFloat(),
        Numero("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:T) FROM DUAL", {chave}));
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_LIQUIDADO").AsFloat(),
                     Numero("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(:T) FROM DUAL", {chave}));
  }
  std::sort(chaves.begin(), chaves.end());
  EXPECT_EQ(chaves, (std::vector<int>{9105, 9113}));
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(9113.0)}));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Notas de Entradas");
  EXPECT_EQ(f.windowTitle().toStdString(), "Vencimentos da Nota de Entrada");
}

// The advance 9110 (1.500,00, distributed on a budget account) paid 500,00 and 1.000,00 of two
// titles: its balance panel as each source joins or leaves it.
TEST_F(Pagar, SaldoDoAdiantamentoPorFonte) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  auto saldo = [&](double chave) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    d.MainTable = &lista.Q_TituloPagar;
    d.AbreSubTabelas();
    std::string linha;
    for (const char* c : {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"})
      linha += d.L_Total.at(c)->text().toStdString() + ";";
    return linha;
  };
  EXPECT_EQ(saldo(9110), "1.500,00;1.500,00;0,00;0,00;");
  EXPECT_EQ(d.Q_TipoBaixa.RecordCount(), 2);
  // Without the titles it paid (the title alone): its whole value is left.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO SET SEQUENCIAL_TITULO_ADIANTAMENTO = 0");
  EXPECT_EQ(saldo(9110), "1.500,00;0,00;0,00;1.500,00;");
  // An invoice maturity it paid compensates that much (and the title alone no longer counts).
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9901, 9110, 400, 9101)");
  EXPECT_EQ(saldo(9110), "1.500,00;400,00;0,00;1.100,00;");
  // A receivable that reimburses it: what that receivable already received.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, VALOR_ADIANTAMENTO) VALUES (9901, 9110, 1500)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
      "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) VALUES (9901, 9901, 5101)");
  const double recebido = Numero(
      "SELECT VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER, "
      "TRUNC(SYSDATE)) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5101");
  EXPECT_EQ(saldo(9110), "1.500,00;400,00;" + FormatFloat("##,###,##0.00", recebido) + ";" +
                             FormatFloat("##,###,##0.00", 1100 - recebido) + ";");
  // A travel advance, or one not approved, has no balance here.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, "
      "ID_ADIANTAMENTO_FORNECEDOR) VALUES (9901, 9901)");
  EXPECT_EQ(saldo(9110), ";;;;");
  conn_->ExecSQL("DELETE FROM KAPRO_VEN.ADIANTAMENTO_VIAGEM");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'R' WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9110");
  EXPECT_EQ(saldo(9110), ";;;;");
  // Only an advance shows the panel.
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9101;
  lista.AbreTitulos();
  lista.Q_TituloPagar.Edit();
  d.FormShow();
  EXPECT_TRUE(d.p_Total->isHidden());
  lista.Q_TituloPagar.Cancel();
}

// The payment history's currency panels: a national title shows the national one alone; a
// title in euros paid in euros and in dollars, with the payments' own currencies counted,
// shows both settled rows, and showing it again repeats no symbol.
TEST_F(Pagar, PaineisDeMoedaDoHistorico) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  auto mostra = [&] {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = 9109;
    lista.AbreTitulos();
    d.MainTable = &q;
    q.Edit();
    d.FormShow();
    q.Cancel();
  };
  auto texto = [](QLabel* l) { return l->text().toStdString(); };
  mostra();
  EXPECT_TRUE(d.pCotacao->isHidden());
  EXPECT_TRUE(d.pMoedaEstrangeira->isHidden());
  EXPECT_EQ(d.pMoedaNacional->width(), 608);
  EXPECT_EQ(texto(d.lbMoedaNacional), "Moeda Nacional (R$) ");
  EXPECT_EQ(texto(d.ValoresMoeda.at("N_Liquidado")), "3.000,00");
  EXPECT_TRUE(d.LinhasMoeda.at("Liquidado1").front()->isHidden());

  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, CIFRA, DESCRICAO) VALUES (5601, 'US$', "
      "'Dólar')");
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTA_MOEDA_INTERNACIONAL = 1");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_TITULO SET MOEDA_PAGAMENTO = CASE SEQUENCIAL_PAGAMENTO_TITULO "
      "WHEN 9109 THEN 5600 ELSE 5601 END WHERE SEQUENCIAL_TITULO_PAGAR = 9109");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET CODIGO_INDICE = 5600 WHERE SEQUENCIAL_TITULO_PAGAR = "
      "9109");
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    mostra();
    EXPECT_FALSE(d.pCotacao->isHidden());
    EXPECT_FALSE(d.pMoedaEstrangeira->isHidden());
    EXPECT_EQ(d.pMoedaNacional->width(), 409);
    EXPECT_EQ(texto(d.lbMoedaEstrangeira), "€ (€) ");
    EXPECT_EQ(texto(d.LinhasMoeda.at("Liquidado1").front()), "Liquidado (€) ");
    EXPECT_EQ(texto(d.LinhasMoeda.at("Liquidado2").front()), "Liquidado (US$) ");
    EXPECT_EQ(texto(d.ValoresMoeda.at("E_Liquidado1")), "1.000,00");
    EXPECT_EQ(texto(d.ValoresMoeda.at("E_Liquidado2")), "2.000,00");
    EXPECT_EQ(texto(d.ValoresMoeda.at("N_Liquidado")), "0,00");
  }
}

// Species TIT needs its distribution: the detail form stays open until it adds up.
TEST_F(Pagar, FecharSemRateioObrigatorioMantemOFormulario) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  lista.Filtro = pagar::Filtro();
  lista.Filtro.Chave = 9107;
  lista.AbreTitulos();
  d.MainTable = &lista.Q_TituloPagar;
  d.AtivaOuDesativa = true;
  ui::CloseAction acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(),
            "O total do rateio custo ( 0,00 ) não confere com o \nvalor do título ( 4.000,00 ) !");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (9107, 9107, 9102, 4000, 'D')");
  lista.Q_TituloPagar.Cancel();
  acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caHide);
}

// The due-date window on close: the local company's minimum, an expense item's minimum while
// the title has unsaved changes, and a title converted from others let through.
TEST_F(Pagar, FecharRecusaVencimentoAntesDoPrazoMinimo) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET CODIGO_EMPRESA_LOCAL = 1, DATA_EMISSAO = :E, "
      "DATA_VENCIMENTO = :V WHERE SEQUENCIAL_TITULO_PAGAR = 9101",
      {Variant(TDateTime(kHoje.Value + 0.7)), Variant(TDateTime(kHoje.Value + 20.2))});
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.CUSTO_TITULO_PAGAR SET CODIGO_EMPENHO = 77 WHERE "
      "ID_CUSTO_TITULO_PAGAR = 9101");
  TF_Titulo_Pagar lista(*conn_);
  SoOTitulo(lista, 9101);
  data::Query& q = lista.Q_TituloPagar;
  struct Caso {
    const char* parametro;  // the company's minimum; nullptr: no parameter row
    const char* item;       // the expense item's minimum; nullptr: none
    bool alterado;
    int esperado;
  } casos[] = {{nullptr, nullptr, false, 0}, {"30", nullptr, false, 30}, {"20", nullptr, false, 0},
               {"30", "10", false, 30},      {"30", "10", true, 0},      {"0", "45", true, 45},
               {"30", "0", true, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.parametro ? c.parametro : "-") + "/" + (c.item ? c.item : "-"));
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.PARAMETROS_EMPENHO");
    if (c.parametro)
      conn_->ExecSQL(
          std::string("INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) "
                      "VALUES (1, ") +
          c.parametro + ")");
    if (c.item)
      conn_->ExecSQL(std::string("INSERT INTO KAPRO_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, "
                                 "CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO) VALUES (1, 77, ") +
                     c.item + ")");
    EXPECT_EQ(pagar::PrazoVencimentoCurto(*conn_, q, c.alterado), c.esperado);
  }
  conn_->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 30");
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  ui::CloseAction acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(), "O prazo de vencimento deve ser maior que 30 dias!");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_PAGAR (ID_ITEM_CONVERSAO_PAGAR, SEQUENCIAL_CONVERSAO, "
      "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (9901, 9901, 9104, "
      "9101, 10)");
  acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caHide);
}

TEST_F(Pagar, ListagemMostraAsCaixasEOsTotais) {
  TF_Titulo_Pagar lista(*conn_);
  lista.CheckBox2->setChecked(true);
  lista.B_PesquisaClick();
  CabecalhoTitulosPagar cabecalho;
  cabecalho.Abertos = cabecalho.Liquidados = true;
  cabecalho.Empresa = "<Todas>";
  cabecalho.Usuario = "DEMO";
  TRelatorioTitulosPagar relatorio(lista.Q_TituloPagar, cabecalho);
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string texto = relatorio.Pages()[0].Text();
  for (const char* esperado :
       {"Listagem de Títulos a Pagar", "[X] Abertos", "[X] Liquidados", "[  ] Vencidos",
        "[  ] PagFor", "Empresa:", "<Todas>", "Vr. Original", "Vr. Aberto", "Vr.Pago",
        "JOSE CARLOS PEREIRA", "Total", "KAPRO - Sistemas Corporativos", "Usuário: DEMO"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // Not yet due or settled: the 9 open titles not due and 9105, 9109 and 9110.
  double original = 0, pago = 0;
  for (lista.Q_TituloPagar.First(); !lista.Q_TituloPagar.Eof(); lista.Q_TituloPagar.Next()) {
    original += lista.Q_TituloPagar.FieldByName("VALOR").AsFloat();
    pago += lista.Q_TituloPagar.FieldByName("VALOR_PAGO").AsFloat();
  }
  EXPECT_EQ(lista.Q_TituloPagar.RecordCount(), 12);
  EXPECT_NE(texto.find(FormatFloat("##,##0.00", original)), std::string::npos);
  EXPECT_NE(texto.find(FormatFloat("##,##0.00", pago)), std::string::npos);
  EXPECT_EQ(PaginasDoPreview([&] { lista.B_PrintClick(); }), 1);
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
