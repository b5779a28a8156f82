// The cost shares of payable titles over the demo database: following the inbound invoice's
// distribution, locked by a closed invoice or a tax, the right to change them, the share's
// refusals and dialog, the apportionment table and the unified chart of accounts.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// The stored shares of a title, in key order: "object/item/value/origin" ("-" for an empty code).
std::string Cotas(db::Connection& conn, double titulo) {
  auto st = conn.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM FROM KAPRO_FIN.CUSTO_TITULO_PAGAR "
      "WHERE SEQUENCIAL_TITULO_PAGAR = :T ORDER BY ID_CUSTO_TITULO_PAGAR");
  st->SetParam("T", Variant(titulo));
  st->Execute();
  std::string texto;
  while (st->Next()) {
    for (int i : {0, 1}) texto += (st->IsNull(i) ? "-" : std::to_string(st->AsInteger(i))) + "/";
    texto += FormatFloat("0.00", st->AsFloat(2)) + "/" + st->AsString(3) + ";";
  }
  return texto;
}

// Title 9113 of invoice 9101 takes the invoice's distribution: each pair of cost object and
// expense item its share of the title's value (rounded, the last taking the cents left), the
// header's pair for an invoice without rows, nothing changed for an invoice without either.
TEST_F(Pagar, DistribuicaoDoTituloSegueADaNota) {
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 9101");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (9190, 9113, 9102, 5001, 7800, "
      "'D')");
  auto gera = [&] {
    conn_->ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(9101, 9113); END;");
  };
  gera();
  EXPECT_EQ(Cotas(*conn_, 9113), "9102/5001/7800,00/D;");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_OBJETO_CUSTO = 9101, CODIGO_EMPENHO = 5001 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 9101");
  gera();
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/7800,00/A;");
  int id = 9190;
  auto linha = [&](const char* objeto, const char* item, const char* valor) {
    conn_->ExecSQL(std::string("INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, "
                               "SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, "
                               "VALOR) VALUES (") +
                   std::to_string(id++) + ", 9101, " + objeto + ", " + item + ", " + valor + ")");
  };
  // Equal thirds of 100,00, the same pair twice counted once, a row of 0 left out.
  linha("9101", "5001", "10");
  linha("9102", "5001", "20");
  linha("NULL", "5002", "0");
  linha("9101", "5002", "20");
  linha("9101", "5001", "10");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 100 WHERE SEQUENCIAL_TITULO_PAGAR = 9113");
  gera();
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/33,33/A;9102/5001/33,33/A;9101/5002/33,34/A;");
  // A title that is not stored is left alone.
  conn_->ExecSQL(
      "BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(9101, 99999); END;");
  EXPECT_EQ(Cotas(*conn_, 99999), "");
}

// The detail form regenerates the distribution of an invoice's title entered from the
// cost-system date on: on reaching its tab when it has none, and after a new value (saved
// first); a title issued before that date keeps what it has.
TEST_F(Pagar, DetalheRegeneraADistribuicaoDaNota) {
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 9101");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) VALUES (9190, 9101, 9101, 5001, 300)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) VALUES (9191, 9101, 9102, 5002, 100)");
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = :D",
                 {Variant(TDateTime(kHoje.Value - 20))});
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  SoOTitulo(lista, 9113);
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  q.Edit();
  d.FormShow();
  // Showing stored the portfolio value, and a stored title without rows takes the invoice's.
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/5850,00/A;9102/5002/1950,00/A;");
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9113");
  d.AbreCusto();
  d.PageControl1->setCurrentIndex(d.PageControl1->indexOf(d.findChild<QWidget*>("TabCusto")));
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/5850,00/A;9102/5002/1950,00/A;");
  EXPECT_EQ(d.Q_Custo_Titulo_Pagar.RecordCount(), 2);
  EXPECT_EQ(d.L_Distribuido->text().toStdString(), "Distribuído: 7.800,00");
  EXPECT_EQ(d.L_ADistribuir->text().toStdString(), "A Distribuir: 0,00");
  q.FieldByName("VALOR").SetAsFloat(8000);
  d.DBEdit7Exit();
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9113"),
            8000);
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/6000,00/A;9102/5002/2000,00/A;");
  EXPECT_EQ(q.State(), data::DataSetState::Edit);
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = :D",
                 {Variant(TDateTime(kHoje.Value - 10))});
  q.FieldByName("VALOR").SetAsFloat(9000);
  d.DBEdit7Exit();
  EXPECT_EQ(Cotas(*conn_, 9113), "9101/5001/6000,00/A;9102/5002/2000,00/A;");
  q.Cancel();
}

// A closed invoice's title and an invoice's tax title open read-only but for the distribution's
// and modalities' "Modifica"; the tax title keeps its remarks, occurrences and the modalities'
// deletion. The next title shown is writable again.
TEST_F(Pagar, NotaFechadaEImpostoTravamOTitulo) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  auto mostra = [&](double chave, bool fechada) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
    q.Edit();
    d.v_nota_entrada_fechado = fechada;
    d.FormShow();
  };
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SEQUENCIAL_TRIBUTACAO_ENTRADA = 1 WHERE "
      "SEQUENCIAL_TITULO_PAGAR = 9102");
  struct Caso {
    double titulo;
    bool fechada;
    bool imposto;
  } casos[] = {{9102, false, true}, {9101, true, false}, {9101, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    mostra(c.titulo, c.fechada);
    const bool trava = c.fechada || c.imposto;
    for (const char* campo : {"VALOR", "NUMERO_TITULO", "CODIGO_FORNECEDOR", "DESCONTO"})
      EXPECT_EQ(d.Edits.at(campo)->ReadOnly(), trava) << campo;
    EXPECT_EQ(d.b_adiciona->isEnabled(), !trava);
    EXPECT_EQ(d.b_exclui->isEnabled(), !trava);
    if (trava) {
      EXPECT_FALSE(d.b_parcela->isEnabled());
    }
    EXPECT_TRUE(d.b_modifica->isEnabled());
    EXPECT_TRUE(d.SpeedButton2->isEnabled());
    EXPECT_EQ(d.SpeedButton3->isEnabled(), !c.fechada);
    EXPECT_EQ(d.b_add_ocorrencia->isEnabled(), !c.fechada);
    EXPECT_EQ(d.DBMemo_Observacao->isEnabled(), !c.fechada);
    q.Cancel();
  }
}

// While the list shows, a loose title may only become "Outras Despesas" (and a stored one opened
// there has its origin locked whole); hidden behind another form's call, its origin choices
// stay; "Conversão" is offered only to a conversion's title, "Adiantamento" only from a
// supplier advance and "Folha Pagamento" never while editing.
TEST_F(Pagar, TituloAvulsoSoViraOutrasDespesas) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  SoOTitulo(lista, 9101);
  auto itens = [&] {
    std::string texto;
    for (QRadioButton* b : d.RG_Origem->findChildren<QRadioButton*>())
      texto += b->isEnabledTo(d.RG_Origem) ? "1" : "0";
    return texto;
  };
  q.Edit();
  d.FormShow();
  EXPECT_EQ(itens(), "1101100");
  q.Cancel();
  lista.show();
  q.Edit();
  d.FormShow();
  EXPECT_EQ(itens(), "0001000");
  EXPECT_FALSE(d.RG_Origem->isEnabled());
  q.Cancel();
  lista.hide();
}

// Who may change a distribution: the employee's right, and under payment approval the right on
// approved or seen titles (a forecast needs none).
TEST_F(Pagar, PermissaoDeAlterarADistribuicao) {
  TF_Titulo_Pagar lista(*conn_);
  data::Query& q = lista.Q_TituloPagar;
  auto recusa = [&](double titulo, int operacao) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = titulo;
    lista.AbreTitulos();
    return pagar::PermissaoDistribuicao(*conn_, q, operacao).Mensagem;
  };
  struct Caso {
    const char *permite, *aprovados, *aprovacao;
    double titulo;
    int operacao;
    const char* mensagem;
  } casos[] = {
      {"NULL", "1", "0", 9101, 0,
       "Usuário não possui permissão para adicionar a Distribuição Financeira !"},
      {"0", "1", "0", 9101, 2,
       "Usuário não possui permissão para excluir a Distribuição Financeira !"},
      {"1", "0", "0", 9106, 1, ""},
      {"1", "0", "1", 9106, 1,
       "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados "
       "ou Vistados !"},
      {"1", "1", "1", 9106, 1, ""},
      {"1", "0", "1", 9101, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.permite) + c.aprovados + c.aprovacao);
    conn_->ExecSQL(std::string("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = ") +
                   c.permite + ", ALTERAR_DISTRIBUICAO = " + c.aprovados +
                   " WHERE USERNAME = 'DEMO'");
    conn_->ExecSQL(std::string("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = ") +
                   c.aprovacao);
    EXPECT_EQ(recusa(c.titulo, c.operacao), c.mensagem);
  }
  // The command stops before any dialog.
  conn_->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0");
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  recusa(9101, 0);
  d.AbreCusto();
  EXPECT_THROW(d.b_excluiClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Usuário não possui permissão para excluir a Distribuição Financeira !");
  EXPECT_EQ(Cotas(*conn_, 9101), "9101/-/10000,00/D;9102/-/2500,00/D;");
  // Deleting warns of what is left to distribute; the last share, of the whole value.
  conn_->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1");
  for (const char* falta : {"10.000,00", "12.500,00"}) {
    dialogs_.Answer(ui::ModalResult::Yes);
    d.b_excluiClick();
    EXPECT_EQ(UltimaMensagem(), std::string("Atenção! Faltam ") + falta +
                                    " a serem distribuídos na apuração dos custos!!!");
  }
  EXPECT_EQ(Cotas(*conn_, 9101), "");
  // The last share of a title of no value: nothing distributed, the notice still given.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 0 WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_EMPENHO, VALOR) VALUES (9190, 9101, 5003, 0)");
  recusa(9101, 2);
  d.AbreCusto();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_excluiClick();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Faltam 0,00 a serem distribuídos na apuração dos custos!!!");
  EXPECT_EQ(Cotas(*conn_, 9101), "");
}

// Before a share is stored: the expense item and cost object assigned to the user and paired
// for the company (the billing integration checks the pair only, and the cost object's
// assignment last); an expense item of an expense or non-operating group; the due-date
// window for the item unless the title was released; an inbound invoice's title from the
// cost-system date on keeps the invoice's items and cost objects (only values change), and
// deletes none.
TEST_F(Pagar, CotaRecusadaAntesDeGravar) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  data::Query& c = d.Q_Custo_Titulo_Pagar;
  auto abre = [&](double titulo) {
    lista.Filtro = pagar::Filtro();
    lista.Filtro.Chave = titulo;
    lista.AbreTitulos();
    d.AbreCusto();
  };
  auto nova = [&](const char* empenho, const char* objeto = nullptr) {
    c.Insert();
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(std::stod(empenho));
    if (objeto) c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(std::stod(objeto));
    const std::string r = pagar::VerificaCusto(*conn_, q, c).Mensagem;
    c.Cancel();
    return r;
  };
  abre(9101);  // 30 days from issue to due date
  // The demo user may split 5003 over 9101, 9102 or none; 5001 (a revenue) without cost object.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) "
      "VALUES (1, 5001, 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) "
      "VALUES (1, 5003, 9103)");
  struct Caso {
    const char *empenho, *objeto;
    bool metodoC;
    const char* mensagem;
  } casos[] = {
      {"5003", nullptr, false, ""},
      {"5003", "9101", false, ""},
      {"5002", nullptr, false, "Empenho Inexistente ou não permitido para o usuário!"},
      {"5003", "9103", false, "Objeto Custo Inexistente ou não permitido para o usuário!"},
      {"5002", nullptr, true, "Empenho não cadastrado ou não permitido para o objeto de custo!"},
      {"5001", "9101", true, "Empenho não cadastrado ou não permitido para o objeto de custo!"},
      {"5003", "9103", true, "Objeto Custo não cadastrado ou não permitido para o usuário!"},
      {"5001", nullptr, false,
       "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
       "Operacionais' !"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.empenho) + "/" + (k.objeto ? k.objeto : "-"));
    conn_->ExecSQL(std::string("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = '") +
                   (k.metodoC ? "METODO_C" : "METODO_A") + "'");
    EXPECT_EQ(nova(k.empenho, k.objeto), k.mensagem);
  }
  EXPECT_EQ(nova("5003"), "");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, CODIGO_EMPENHO, "
      "DIAS_MINIMO_VENCIMENTO) VALUES (1, 5003, 45)");
  EXPECT_EQ(nova("5003"), "O prazo de vencimento deve ser maior que 45 dias!");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.LIBERACAO_VENCIMENTO_PAGAR (ID_LIBERACAO_VENCIMENTO_PAGAR, "
      "CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, DATA_VENCIMENTO, USUARIO_LIBERADO) "
      "SELECT 1, 1, 9001, NUMERO_TITULO, DATA_VENCIMENTO, 'demo' FROM KAPRO_FIN.TITULO_PAGAR "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  EXPECT_EQ(nova("5003"), "");
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.PARAMETROS_EMPENHO");

  const std::string daNota =
      "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de "
      "Notas de Entrada, é necessário ajustar a Distribuição Financeira da Nota!";
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (9190, 9113, 9101, 5003, 7800, "
      "'A')");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'M' WHERE SEQUENCIAL_NOTA_ENTRADA = 9101");
  for (int dias : {-20, -10}) {  // the invoice entered 14 days ago
    SCOPED_TRACE(dias);
    const bool daNotaAgora = dias == -20;
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = :D",
                   {Variant(TDateTime(kHoje.Value + dias))});
    abre(9113);
    EXPECT_EQ(nova("5003"), daNotaAgora ? daNota : "");
    c.Edit();
    c.FieldByName("VALOR").SetAsFloat(7000);
    EXPECT_EQ(pagar::VerificaCusto(*conn_, q, c).Mensagem, "");
    c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
    EXPECT_EQ(pagar::VerificaCusto(*conn_, q, c).Mensagem, daNotaAgora ? daNota : "");
    c.Cancel();
    EXPECT_EQ(pagar::VerificaExclusaoCusto(*conn_, q).Mensagem, daNotaAgora ? daNota : "");
  }
  // The data set's own events run them.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = :D",
                 {Variant(TDateTime(kHoje.Value - 20))});
  abre(9113);
  EXPECT_THROW(c.Delete(), EAbort);
  EXPECT_EQ(UltimaMensagem(), daNota);
  EXPECT_EQ(c.RecordCount(), 1);
}

// The share dialog: a share of origin "A" keeps its destination; the item and the cost object
// left are checked against the user's and the company's pairs and named; the history's code
// gives the share its history on posting; a closed invoice's share is only looked at.
TEST_F(Pagar, DialogoDaCotaConfereODestinoEOHistorico) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Custo& dlg = *d.F_Titulo_Pagar_Detalhe_Custo;
  data::Query& c = d.Q_Custo_Titulo_Pagar;
  SoOTitulo(lista, 9101);
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.CUSTO_TITULO_PAGAR SET ORIGEM = 'A' WHERE ID_CUSTO_TITULO_PAGAR = 9101");
  d.AbreCusto();
  dlg.MainTable = &c;
  c.Edit();
  dlg.FormShow();
  for (QWidget* w :
       std::initializer_list<QWidget*>{dlg.DBEdit2, dlg.DBEdit3, dlg.b_objeto, dlg.b_empenho})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(dlg.pnlHistorico->isVisibleTo(&dlg));
  c.Cancel();

  c.Insert();
  dlg.FormShow();
  EXPECT_TRUE(dlg.DBEdit3->isEnabled());
  struct Caso {
    const char* coluna;
    double valor;
    const char* recusa;  // nullptr: accepted
  } casos[] = {
      {"CODIGO_EMPENHO", 5002,
       "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
       "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"},
      {"CODIGO_EMPENHO", 5003, nullptr},
      {"CODIGO_OBJETO_CUSTO", 9103,
       "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
       "pode não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"},
      {"CODIGO_OBJETO_CUSTO", 9102, nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.valor);
    c.FieldByName(k.coluna).SetAsFloat(k.valor);
    const bool empenho = std::string(k.coluna) == "CODIGO_EMPENHO";
    if (k.recusa) {
      EXPECT_THROW(empenho ? dlg.DBEdit3Exit() : dlg.DBEdit2Exit(), EAbort);
      EXPECT_EQ(UltimaMensagem(), k.recusa);
    } else {
      EXPECT_NO_THROW(empenho ? dlg.DBEdit3Exit() : dlg.DBEdit2Exit());
    }
  }
  EXPECT_EQ(c.FieldByName("DESCRICAO_EMPENHO").AsString(), "(5003) Energia Elétrica");
  EXPECT_EQ(c.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Embalagens");
  // A history the table lacks is refused as the field is left and at the save, the name of the
  // one it replaced cleared.
  c.FieldByName("DESCRICAO_HISTORICO").SetAsString("ANTERIOR");
  c.FieldByName("CODIGO_HISTORICO").SetAsFloat(99999);
  EXPECT_THROW(dlg.DBEdit4->CheckTypedCode(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Histórico Contábil: código 99999 não cadastrado!");
  EXPECT_TRUE(c.FieldByName("DESCRICAO_HISTORICO").IsNull());
  EXPECT_THROW(c.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Histórico Contábil: código 99999 não cadastrado!");
  c.FieldByName("CODIGO_HISTORICO").SetAsFloat(102);
  dlg.DBEdit4Exit();
  EXPECT_EQ(c.FieldByName("DESCRICAO_HISTORICO").AsString(), "Despesa com energia");
  const double id = c.FieldByName("ID_CUSTO_TITULO_PAGAR").AsFloat();
  c.Post();
  c.ApplyUpdates();
  c.CommitUpdates();
  EXPECT_EQ(Numero("SELECT ID_HISTORICO FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                   "ID_CUSTO_TITULO_PAGAR = :I",
                   {Variant(id)}),
            9102);

  d.v_nota_entrada_fechado = true;
  c.Edit();
  dlg.FormShow();
  EXPECT_FALSE(dlg.DBEdit1->isEnabled());
  EXPECT_FALSE(dlg.B_Grava->isEnabled());
  EXPECT_FALSE(dlg.B_Novo->isEnabled());
  EXPECT_TRUE(dlg.DBEdit3->ReadOnly());
  c.Cancel();
}

// With the unified chart of accounts the distribution may come from a sharing table, once
// confirmed: each item its percentage of the value, the last the rest. A table without items
// and an id that is no number write nothing.
TEST_F(Pagar, DistribuicaoPelaTabelaDeRateio) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR = 1000.01 WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& q = lista.Q_TituloPagar;
  SoOTitulo(lista, 9101);
  d.MainTable = &q;
  d.AtivaOuDesativa = true;
  q.Edit();
  d.FormShow();
  EXPECT_FALSE(d.pnlTabela->isHidden());
  const std::string antes = Cotas(*conn_, 9101);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (9102, 'Vazia')");
  for (const char* tabela : {"x", "9102"}) {
    SCOPED_TRACE(tabela);
    d.Edit2->SetText(tabela);
    d.Edit2Exit();
    dialogs_.Answer(ui::ModalResult::Yes);
    EXPECT_ANY_THROW(d.SpeedButton5Click());
    EXPECT_EQ(Cotas(*conn_, 9101), antes);
  }
  d.Edit2->SetText("9101");
  d.Edit2Exit();
  EXPECT_EQ(d.Label44->text().toStdString(), "Energia: abate e embalagens");
  dialogs_.Answer(ui::ModalResult::No);
  d.SpeedButton5Click();
  EXPECT_EQ(Cotas(*conn_, 9101), antes);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.SpeedButton5Click();
  EXPECT_EQ(UltimaMensagem(),
            "Deseja incluir a Distribuição Financeira com base na Tabela Energia: abate e "
            "embalagens?");
  EXPECT_EQ(Cotas(*conn_, 9101), "9101/5003/600,01/D;9102/5003/400,00/D;");
  EXPECT_EQ(d.Q_Custo_Titulo_Pagar.RecordCount(), 2);
  q.Cancel();
}

// With the unified chart of accounts the share's account decides: a cost object linked to it,
// none kept where it takes no cost centres, and an account without children of the title's
// company.
TEST_F(Pagar, CotaNoPlanoDeContasUnificado) {
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "DESCRICAO, POSSUI_CENTRO_CUSTO) VALUES (9501, 1, 5003, 'Energia', 1)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9501, 9101)");
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  data::Query& c = d.Q_Custo_Titulo_Pagar;
  SoOTitulo(lista, 9101);
  d.AbreCusto();
  const std::string objetoNaoPermitido =
      "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ";
  const std::string contaInvalida =
      "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
      "cadastro de Plano de Contas! ";
  struct Caso {
    const char* preparo;  // nullptr: none
    double objeto;        // 0: none
    const char* mensagem;
    bool objetoFica;
  } casos[] = {
      {nullptr, 9101, "", true},
      {nullptr, 9102, objetoNaoPermitido.c_str(), true},
      {"DELETE FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO", 9102, "", true},
      {"UPDATE KAPRO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 0", 9102, "", false},
      {"INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
       "CODIGO_CONTA_PAI) VALUES (9502, 1, 50031, 9501)",
       0, contaInvalida.c_str(), true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.objeto);
    if (k.preparo) conn_->ExecSQL(k.preparo);
    c.Insert();
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
    if (k.objeto != 0) c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(k.objeto);
    EXPECT_EQ(pagar::VerificaCusto(*conn_, lista.Q_TituloPagar, c).Mensagem, k.mensagem);
    EXPECT_EQ(!c.FieldByName("CODIGO_OBJETO_CUSTO").IsNull(), k.objeto != 0 && k.objetoFica);
    c.Cancel();
  }
  // The dialog: an account of one cost object fills and locks it; the item must be a leaf.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 9502");
  conn_->ExecSQL("UPDATE KAPRO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9501, 9102)");
  TF_Titulo_Pagar_Detalhe_Custo& dlg = *d.F_Titulo_Pagar_Detalhe_Custo;
  dlg.MainTable = &c;
  c.Insert();
  dlg.FormShow();
  EXPECT_EQ(dlg.findChild<QLabel*>("lblEmpenho")->text().toStdString(), "Conta Contábil");
  c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
  dlg.DBEdit3Exit();
  EXPECT_EQ(c.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9102);
  EXPECT_EQ(c.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Embalagens");
  EXPECT_TRUE(dlg.DBEdit2->ReadOnly());
  EXPECT_FALSE(dlg.b_objeto->isEnabled());
  c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5001);
  EXPECT_THROW(dlg.DBEdit3Exit(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
            "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta "
            "Contábil!");
  c.Cancel();
}

// The unified chart of accounts, with the account 9501 of the item 5003 over the cost objects 9101
// and 9102.
void ContaDeDoisObjetos(db::Connection& conn) {
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
        "DESCRICAO, POSSUI_CENTRO_CUSTO) VALUES (9501, 1, 5003, 'Energia', 1)",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (9501, 9101)",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (9501, 9102)"})
    conn.ExecSQL(sql);
}

// With the unified chart of accounts, an account of several cost objects is checked against the
// user's cost objects and the account's links before a share is stored.
TEST_F(Pagar, CotaDeContaComVariosObjetosNoPlanoUnificado) {
  ContaDeDoisObjetos(*conn_);
  for (const char* sql :
       {"INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9103, "
        "'Manutenção', 1)",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (9501, 9103)"})
    conn_->ExecSQL(sql);
  TF_Titulo_Pagar lista(*conn_);
  data::Query& c = lista.F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
  SoOTitulo(lista, 9101);
  lista.F_Titulo_Pagar_Detalhe->AbreCusto();
  struct Caso {
    const char* preparo;  // nullptr: none
    bool metodoC;
    double objeto;  // 0: none
    const char* mensagem;
  } casos[] = {
      {nullptr, false, 9101, ""},
      // The account has several cost objects: one must be chosen.
      {nullptr, false, 0, "Conta Contábil não cadastrada ou não permitida para o objeto de custo!"},
      // 9103 is linked to the account but not assigned to the user.
      {nullptr, false, 9103,
       "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
       "verifique no Plano de Contas Unificado, aba Objeto Custo!"},
      {nullptr, true, 9103, "Objeto Custo não cadastrado ou não permitido para o usuário!"},
      {"UPDATE KAPRO_GER.OBJETO_CUSTO SET ATIVO = 0 WHERE CODIGO_OBJETO_CUSTO IN (9101, 9102)",
       false, 9101, "Conta Contábil Inexistente ou não permitida para o usuário!"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.objeto);
    if (k.preparo) conn_->ExecSQL(k.preparo);
    conn_->ExecSQL(std::string("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = '") +
                   (k.metodoC ? "METODO_C" : "METODO_A") + "'");
    c.Insert();
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
    if (k.objeto != 0) c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(k.objeto);
    EXPECT_EQ(pagar::VerificaCusto(*conn_, lista.Q_TituloPagar, c).Mensagem, k.mensagem);
    c.Cancel();
  }
}

// The share dialog names the share's accounting account without the unified chart; with it,
// its searches offer the accounts visible to the financial module and, for an account of
// several cost objects, the user's cost objects linked to it.
TEST_F(Pagar, DialogoDaCotaMostraAContaEPesquisaPeloPlano) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Custo& dlg = *d.F_Titulo_Pagar_Detalhe_Custo;
  data::Query& c = d.Q_Custo_Titulo_Pagar;
  SoOTitulo(lista, 9101);
  d.AbreCusto();
  dlg.MainTable = &c;
  c.Insert();
  dlg.FormShow();
  EXPECT_TRUE(dlg.L_Conta_Contabil->isVisibleTo(&dlg));
  EXPECT_EQ(dlg.L_Conta_Contabil->text().toStdString(), "");
  c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
  dlg.DBEdit3Exit();
  EXPECT_EQ(dlg.L_Conta_Contabil->text().toStdString(), "410203 - Energia Elétrica Industrial");
  // The account follows the cost object, also where the cost object is locked; none where the
  // company does not split the item over it.
  c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
  dlg.DBEdit2Exit();
  EXPECT_EQ(dlg.L_Conta_Contabil->text().toStdString(), "410204 - Energia Elétrica Embalagens");
  conn_->ExecSQL(
      "DELETE FROM KAPRO_GER.EMPENHO_CONTA WHERE CODIGO_EMPENHO = 5003 AND CODIGO_OBJETO_CUSTO = "
      "9102");
  dlg.DBEdit2->setEnabled(false);
  dlg.DBEdit2Exit();
  EXPECT_EQ(dlg.L_Conta_Contabil->text().toStdString(), "");
  c.Cancel();

  ContaDeDoisObjetos(*conn_);
  for (const char* sql :
       {"INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9104, "
        "'Frota', 1)",
        "INSERT INTO KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) "
        "SELECT 9104, CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = 'DEMO'"})
    conn_->ExecSQL(sql);
  c.Insert();
  dlg.FormShow();
  EXPECT_FALSE(dlg.L_Conta_Contabil->isVisibleTo(&dlg));
  // What a search offers, by its second column, with that column's caption.
  auto oferecidos = [&](void (TF_Titulo_Pagar_Detalhe_Custo::*busca)()) {
    std::string lista;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* p = dynamic_cast<SearchDialogBase*>(w);
      ASSERT_NE(p, nullptr);
      lista = p->Query.Fields(1).FieldName() + ":";
      for (p->Query.First(); !p->Query.Eof(); p->Query.Next())
        lista += " " + p->Query.Fields(1).AsString();
      p->B_Cancela->Click();
    });
    (dlg.*busca)();
    EXPECT_TRUE(runner.Done());
    return lista;
  };
  EXPECT_EQ(oferecidos(&TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick), "Conta Contábil: 5003");
  c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
  EXPECT_EQ(oferecidos(&TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick), "Código: 9101 9102");
  // An account without linked cost objects leaves every one of the user's to choose from.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO");
  EXPECT_EQ(oferecidos(&TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick), "Código: 9101 9102 9104");
  c.Cancel();
}

// A goods-return title's shares are written at once: the dialog stores the row itself (a
// refused row keeps the dialog open), a deletion asks nothing. A title only looked at is first
// put in edit.
TEST_F(Pagar, CotaDoTituloDeDevolucaoGravadaDireto) {
  TF_Titulo_Pagar lista(*conn_);
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  TF_Titulo_Pagar_Detalhe_Custo& dlg = *d.F_Titulo_Pagar_Detalhe_Custo;
  data::Query& q = lista.Q_TituloPagar;
  SoOTitulo(lista, 9101);
  lista.utiliza_devolucao = 1;
  d.MainTable = &q;
  d.AbreSubTabelas();
  const std::string antes = Cotas(*conn_, 9101);
  {
    ui::ModalRunner nenhum;
    d.b_adicionaClick();
    EXPECT_EQ(nenhum.Unscripted(), 0);
  }
  EXPECT_EQ(q.State(), data::DataSetState::Edit);
  EXPECT_EQ(Cotas(*conn_, 9101), antes);

  q.FieldByName("VALOR").SetAsFloat(20100);
  bool aberto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    ASSERT_EQ(w, &dlg);
    data::DataSet& c = d.Q_Custo_Titulo_Pagar;
    EXPECT_EQ(c.State(), data::DataSetState::Insert);
    EXPECT_FALSE(dlg.B_Novo->isEnabled());
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5002);
    dlg.B_Grava->Click();
    EXPECT_EQ(UltimaMensagem(), "Empenho Inexistente ou não permitido para o usuário!");
    aberto = dlg.isVisible();
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003);
    c.FieldByName("VALOR").SetAsFloat(100);
    dlg.B_Grava->Click();
  });
  d.b_adicionaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(aberto);
  EXPECT_FALSE(dlg.isVisible());
  // The title's new value was stored before its share.
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                   "9101"),
            20100);
  const char* const daDevolucao =
      "SELECT COUNT(*) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9101 AND "
      "CODIGO_EMPENHO = 5003 AND VALOR = 100 AND ORIGEM IS NULL";  // typed: no origin
  EXPECT_EQ(Numero(daDevolucao), 1);
  EXPECT_EQ(q.State(), data::DataSetState::Edit);

  const size_t mensagens = dialogs_.Messages().size();
  ASSERT_TRUE(d.Q_Custo_Titulo_Pagar.Locate("CODIGO_EMPENHO", {Variant(5003.0)}));
  d.b_excluiClick();
  EXPECT_EQ(Cotas(*conn_, 9101), antes);
  ASSERT_EQ(dialogs_.Messages().size(), mensagens + 1);  // no question, only the notice
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Faltam 7.600,00 a serem distribuídos na apuração dos custos!!!");
  q.Cancel();
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
