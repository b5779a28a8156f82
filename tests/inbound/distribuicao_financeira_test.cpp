// The financial distribution of invoice 95001 (8.872,50 of company 1, entered yesterday): when
// the cost system distributes it, the payable buttons wait for the whole value; a line is
// checked before it is stored.
#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class DistribuicaoFinanceira : public NotaEntrada {
 protected:
  void SetUp() override {
    NotaEntrada::SetUp();
    // The demo's system line goes: the lines are each test's.
    Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  }
  void Linha(double id, double empenho, const Variant& objeto, double valor) {
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES "
        "(:I, 95001, :E, :O, :V, 'M')",
        {Variant(id), Variant(empenho), objeto, Variant(valor)});
  }
  // Posts a new line of the commitment and cost object (0: none); the refusal's text, empty
  // when stored.
  std::string Grava(TF_Nota_Entrada_Detalhe_Novo& d, double empenho, double objeto) {
    data::Query& c = d.Q_DistribuicaoCusto;
    c.Insert();
    c.FieldByName("CODIGO_EMPENHO").SetAsFloat(empenho);
    if (objeto != 0) c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(objeto);
    return Posta(c);
  }
  // Sets `campo` of `dados` to `codigo` and runs the exit `saida`: the refusal's text, empty when
  // accepted.
  std::string Sai(data::DataSet& dados, const char* campo, double codigo,
                  const std::function<void()>& saida) {
    dialogs_ = ui::RecordingDialogs();
    dados.FieldByName(campo).SetAsFloat(codigo);
    try {
      saida();
      return "";
    } catch (const EAbort&) {
      return UltimaMensagem();
    }
  }
  std::string Posta(data::Query& c) {
    dialogs_ = ui::RecordingDialogs();
    try {
      c.Post();
      return "";
    } catch (const EAbort&) {
      c.Cancel();
      return UltimaMensagem();
    }
  }
};

// Shown and gating from the start date on (the entry date itself included): the buttons wait
// while anything is left, short or over; before the date, or without one, nothing waits.
TEST_F(DistribuicaoFinanceira, TitulosAguardamOValorInteiroDistribuido) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  struct Caso {
    const char* desde;  // DATA_SISTEMA_CUSTO_NE
    std::vector<double> linhas;
    bool exibe, bloqueia;
    const char *distribuido, *resta;
  };
  const Caso casos[] = {
      {"NULL", {}, false, false, "0,00", "8.872,50"},
      {"TRUNC(SYSDATE) - 2", {}, true, true, "0,00", "8.872,50"},
      {"TRUNC(SYSDATE) - 1", {8000}, true, true, "8.000,00", "872,50"},
      {"TRUNC(SYSDATE) - 2", {8000, 872.5}, true, false, "8.872,50", "0,00"},
      {"TRUNC(SYSDATE) - 2", {8000, 1000}, true, true, "9.000,00", "-127,50"},
      {"TRUNC(SYSDATE)", {8000}, false, false, "8.000,00", "872,50"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.desde) + " " + c.distribuido);
    Exec(std::string("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = ") + c.desde);
    Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
    double id = 95101;
    for (double v : c.linhas) Linha(id++, 5003, Variant(9101.0), v);
    d.AbreDetalhes();
    EXPECT_EQ(!d.GrCusto->isHidden(), c.exibe);
    for (QWidget* b : {d.b_add_vencimento, d.b_modifica_vencimento, d.b_exclui_vencimento})
      EXPECT_EQ(!b->isEnabled(), c.bloqueia) << b->objectName().toStdString();
    EXPECT_TRUE(d.grd_Titulo_Pagar->isEnabled());
    EXPECT_EQ(d.L_ValorNota->text().toStdString(), "8.872,50");
    EXPECT_EQ(d.L_Distribuido->text().toStdString(), c.distribuido);
    EXPECT_EQ(d.L_Distribuir->text().toStdString(), c.resta);
  }
}

// Without the unified chart: the pair allowed to the user for the company, then a commitment
// of an expense or non-operating group; a line without commitment is not checked.
TEST_F(DistribuicaoFinanceira, LinhaRecusadaAntesDeGravar) {
  // 9103 nobody's; 9104 the user's, but energy (5003) is not split over it.
  Exec(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
      "(9103, 'Expedição', 1)");
  Exec(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
      "(9104, 'Manutenção', 1)");
  Exec(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) "
      "VALUES (9104, 1)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  const std::string par = "Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!";
  const std::string grupo =
      "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !";
  struct Caso {
    double empenho, objeto;
    std::string recusa;
  } const casos[] = {
      {5003, 9101, ""},  {5003, 9102, ""}, {5003, 0, ""},     {5003, 9103, par},
      {5003, 9104, par}, {5001, 0, grupo}, {5001, 9101, par},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.empenho) + "/" + std::to_string(c.objeto));
    EXPECT_EQ(Grava(d, c.empenho, c.objeto), c.recusa);
  }
}

// The unified chart: the commitment is the account's number. An account with one cost object
// puts it on a new line, whatever was typed, and refuses another on a stored line; of several,
// one not the user's is refused; a commitment without an account of the company is refused.
// An account without cost centres clears a typed one on a new line and refuses it on a stored
// line.
TEST_F(DistribuicaoFinanceira, PlanoUnificadoObjetoDaConta) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1");
  Exec(
      "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, "
      "TIPO_EMPENHO_FINANCEIRO) VALUES (410203, 'Energia Elétrica Industrial', 5001, 1, 1)");
  Exec(
      "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, "
      "TIPO_EMPENHO_FINANCEIRO) VALUES (410299, 'Sem conta', 5001, 1, 1)");
  Exec(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
      "(9103, 'Expedição', 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9120, 9101)");
  Linha(95101, 410203, Variant(), 100);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& c = d.Q_DistribuicaoCusto;
  auto objetoDaLinhaGravada = [&](double objeto) {
    c.CancelUpdates();
    d.AbreDetalhes();
    EXPECT_TRUE(c.Locate("ID_NOTA_ENTRADA_CUSTO", {Variant(95101.0)}));
    c.Edit();
    c.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(objeto);
    return Posta(c);
  };
  EXPECT_EQ(Grava(d, 410203, 9102), "");
  EXPECT_EQ(c.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9101);
  EXPECT_EQ(c.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Compra de Gado");
  EXPECT_EQ(objetoDaLinhaGravada(9102),
            "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
  EXPECT_EQ(Grava(d, 410299, 0),
            "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
            "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
  Exec(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9120, 9103)");
  EXPECT_EQ(Grava(d, 410203, 9103),
            "Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!");
  EXPECT_EQ(Grava(d, 410203, 9101), "");
  Exec(
      "UPDATE KAPRO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 0 WHERE CODIGO_CONTA_CONTABIL = "
      "9120");
  Exec("DELETE FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = 9120");
  EXPECT_EQ(Grava(d, 410203, 9102), "");
  EXPECT_TRUE(c.FieldByName("CODIGO_OBJETO_CUSTO").IsNull());
  EXPECT_EQ(objetoDaLinhaGravada(9102),
            "Objeto de Custo não Permitido! A Conta Contábil 410203 não requer Objeto de Custo! "
            "Verifique o Cadastro de Plano de Contas !");
}

// The header's page "Contábil": shown by UTILIZA_OBJETO_CUSTO_ENTRADA; leaving the commitment
// names it and refuses an inactive or non-financial one (a code that does not exist only leaves
// the name empty); leaving the cost object refuses one missing or inactive. Under the unified
// chart the account's only cost object fills and locks the header's.
TEST_F(DistribuicaoFinanceira, ContabilDoCabecalho) {
  {
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsContabil)));
  }
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_OBJETO_CUSTO_ENTRADA = 1");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsContabil)));
  EXPECT_EQ(d.L_Empenho->text().toStdString(), "Empenho");
  const auto legenda = [](TF_Nota_Entrada_Detalhe_Novo& f) {
    return f.grd_Custo->model()->headerData(1, Qt::Horizontal).toString().toStdString();
  };
  EXPECT_EQ(legenda(d), "Empenho");
  data::DataSet& n = lista_->Q_Nota_Entrada;
  auto sai = [&](const char* campo, double codigo, void (TF_Nota_Entrada_Detalhe_Novo::*f)()) {
    return Sai(n, campo, codigo, [&] { (d.*f)(); });
  };
  const auto empenho = &TF_Nota_Entrada_Detalhe_Novo::DBEdit23Exit;
  const auto objeto = &TF_Nota_Entrada_Detalhe_Novo::DBEdit24Exit;
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5003, empenho), "");
  EXPECT_EQ(n.FieldByName("DESCRICAO_EMPENHO").AsString(), "Energia Elétrica");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5999, empenho), "");
  EXPECT_TRUE(n.FieldByName("DESCRICAO_EMPENHO").IsNull());
  Exec("UPDATE KAPRO_GER.EMPENHO SET TIPO_EMPENHO_FINANCEIRO = 0 WHERE CODIGO_EMPENHO = 5003");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5003, empenho), "Empenho não ativado para Financeiro!!");
  Exec("UPDATE KAPRO_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 5003");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5003, empenho), "Empenho Desativado!!");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9101, objeto), "");
  EXPECT_EQ(n.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Compra de Gado");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9199, objeto), "Objeto de Custo não esta Ativo!!");
  Exec("UPDATE KAPRO_GER.OBJETO_CUSTO SET ATIVO = 0 WHERE CODIGO_OBJETO_CUSTO = 9102");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9102, objeto), "Objeto de Custo não esta Ativo!!");

  Exec("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1");
  Exec(
      "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, "
      "TIPO_EMPENHO_FINANCEIRO) VALUES (410203, 'Energia Elétrica Industrial', 5001, 1, 1)");
  Exec(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9120, 9101)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_EMPENHO = NULL, CODIGO_OBJETO_CUSTO = NULL "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& u = Abre(95001);
  EXPECT_EQ(u.L_Empenho->text().toStdString(), "Conta Contábil");
  EXPECT_EQ(legenda(u), "Conta Contábil");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 410203, empenho), "");
  EXPECT_EQ(n.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9101);
  EXPECT_FALSE(u.b_objeto_custo->isEnabled());
  EXPECT_TRUE(u.DBEdit24->ReadOnly());
  // Two cost objects: the header's is free.
  Exec(
      "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
      "CODIGO_OBJETO_CUSTO) VALUES (9120, 9102)");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 410203, empenho), "");
  EXPECT_TRUE(u.b_objeto_custo->isEnabled());
  EXPECT_FALSE(u.DBEdit24->ReadOnly());
  Exec("UPDATE KAPRO_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 410203");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 410203, empenho), "Conta Contábil Desativada!!");
  // A closed invoice keeps what it was stored with, locked.
  Exec("DELETE FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 9102");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'F', CODIGO_EMPENHO = 410203, "
      "CODIGO_OBJETO_CUSTO = 9102 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& f = Abre(95001);
  EXPECT_DOUBLE_EQ(n.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9102);
  EXPECT_FALSE(f.b_objeto_custo->isEnabled());
}

// Changing a line stores the header first; a header its save refuses loses its pending
// changes and stays in edit, and the line's dialog opens all the same.
TEST_F(DistribuicaoFinanceira, AlteracaoGravaOCabecalhoAntes) {
  Linha(95101, 5003, Variant(9101.0), 8872.5);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  n.FieldByName("OBSERVACOES").SetAsString("alterada");
  n.FieldByName("CODIGO_FORNECEDOR").Clear();
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_Nota_Entrada_Detalhe_Custo_Novo*>(w), nullptr);
    EXPECT_EQ(n.State(), data::DataSetState::Edit);
    EXPECT_EQ(n.FieldByName("OBSERVACOES").AsString(), "Pedido de embalagens de dezembro");
    EXPECT_DOUBLE_EQ(n.FieldByName("CODIGO_FORNECEDOR").AsFloat(), 9002);
    w->close();
  });
  d.b_ModificaCustoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(Mostrou("para prosseguir com o cadastro da Nota de Entrada"));
  // A header the save accepts is stored before the dialog.
  n.FieldByName("OBSERVACOES").SetAsString("conferida");
  runner.Then([](QWidget* w) { w->close(); });
  d.b_ModificaCustoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACOES FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
                  "= 95001")
                .AsString(),
            "conferida");
}

// A closed, cancelled or denied invoice shows its line read only; an open one lets it change.
TEST_F(DistribuicaoFinanceira, LinhaDeNotaFechadaSoLeitura) {
  Linha(95101, 5003, Variant(9101.0), 8872.5);
  for (const char* situacao : {"F", "C", "R", "A"}) {
    SCOPED_TRACE(situacao);
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
         {Variant(situacao)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    const bool livre = std::string(situacao) == "A";
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Custo_Novo*>(w);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->DBEdit4->isEnabled(), livre);
      EXPECT_EQ(f->DBEdit2->isEnabled(), livre);
      EXPECT_EQ(f->B_Grava->isEnabled(), livre);
      EXPECT_EQ(f->B_Novo->isEnabled(), livre);
      EXPECT_EQ(f->L_Empenho->text().toStdString(), "Empenho");
      EXPECT_EQ(f->L_Distribuido->text().toStdString(), "8.872,50");
      EXPECT_EQ(f->L_ADistribuir->text().toStdString(), "0,00");
      w->close();
    });
    d.b_ModificaCustoClick();
    EXPECT_TRUE(runner.Done());
  }
}

// An invoice of origin R takes no purchase orders, items nor payable titles by hand; its grids
// stay enabled.
TEST_F(DistribuicaoFinanceira, OrigemRSemItensNemTitulosAMao) {
  for (const char* origem : {"R", "M"}) {
    SCOPED_TRACE(origem);
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = :O WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
         {Variant(origem)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    const bool livre = std::string(origem) == "M";
    for (QWidget* w :
         {static_cast<QWidget*>(d.GroupBox1), static_cast<QWidget*>(d.b_add_item),
          static_cast<QWidget*>(d.b_exclui_item), static_cast<QWidget*>(d.b_add_vencimento),
          static_cast<QWidget*>(d.b_modifica_vencimento),
          static_cast<QWidget*>(d.b_exclui_vencimento)})
      EXPECT_EQ(w->isEnabled(), livre) << w->objectName().toStdString();
    EXPECT_TRUE(d.grd_Titulo_Pagar->isEnabled());
    EXPECT_TRUE(d.grd_Itens->isEnabled());
  }
}

// A sharing table (9101: energy 60 % slaughter, 40 % packaging) splits what the typed lines
// leave of the 8.872,50, asked first; the system's line that held it goes. Nothing left is
// refused, and so is an invoice entered before the cost system's start date.
TEST_F(DistribuicaoFinanceira, DistribuicaoPorTabela) {
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (95001, 95001, 9102, 7872.5, 'A')");
  Linha(95101, 5003, Variant(9101.0), 1000);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.Edit2->SetText("9101");
  d.Edit2Exit();
  EXPECT_EQ(d.Label39->text().toStdString(), "Energia: abate e embalagens");
  dialogs_ = ui::RecordingDialogs();
  dialogs_.Answer(ui::ModalResult::No);
  d.SpeedButton3Click();
  EXPECT_EQ(UltimaMensagem(),
            "Deseja incluir a Distribuição Financeira com base na Tabela Energia: abate e "
            "embalagens?");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
  dialogs_ = ui::RecordingDialogs();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.SpeedButton3Click();
  auto st = conn_->Prepare(
      "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY VALOR DESC");
  st->Execute();
  const std::vector<std::tuple<double, double, double, std::string>> esperadas = {
      {5003, 9101, 4723.5, "M"}, {5003, 9102, 3149, "M"}, {5003, 9101, 1000, "M"}};
  for (const auto& [empenho, objeto, valor, origem] : esperadas) {
    ASSERT_TRUE(st->Next());
    EXPECT_DOUBLE_EQ(st->AsFloat(0), empenho);
    EXPECT_DOUBLE_EQ(st->AsFloat(1), objeto);
    EXPECT_DOUBLE_EQ(st->AsFloat(2), valor);
    EXPECT_EQ(st->AsString(3), origem);
  }
  EXPECT_FALSE(st->Next());
  st->Close();
  EXPECT_EQ(d.L_Distribuir->text().toStdString(), "0,00");
  dialogs_ = ui::RecordingDialogs();
  dialogs_.Answer(ui::ModalResult::Yes);
  try {
    d.SpeedButton3Click();
    ADD_FAILURE() << "nothing left was distributed again";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Não há mais Saldo a ser Distribuído!!!"),
              std::string::npos);
  }
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE)");
  dialogs_ = ui::RecordingDialogs();
  EXPECT_THROW(d.SpeedButton3Click(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Data de Entrada menor que a Data do Sistema de Custo!!!");
}

// The line dialog names the commitment and cost object as they are left, and refuses one the
// user may not use, an inactive cost object, or a commitment outside the company's splits.
TEST_F(DistribuicaoFinanceira, DialogoConfereEmpenhoEObjeto) {
  Exec(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
      "(9103, 'Expedição', 1)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  auto& f = dynamic_cast<TF_Nota_Entrada_Detalhe_Custo_Novo&>(*d.F_Nota_Entrada_Detalhe_Custo_Novo);
  data::Query& c = d.Q_DistribuicaoCusto;
  c.Insert();
  auto sai = [&](const char* campo, double codigo,
                 void (TF_Nota_Entrada_Detalhe_Custo_Novo::*g)()) {
    return Sai(c, campo, codigo, [&] { (f.*g)(); });
  };
  const auto empenho = &TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit;
  const auto objeto = &TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit;
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5001, empenho),
            "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
            "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
  EXPECT_EQ(sai("CODIGO_EMPENHO", 5003, empenho), "");
  EXPECT_EQ(c.FieldByName("DESCRICAO_EMPENHO").AsString(), "Energia Elétrica");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9103, objeto),
            "Objeto Custo não cadastrado ou não permitido para o usuário!");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9102, objeto), "");
  EXPECT_EQ(c.FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Embalagens");
  Exec("UPDATE KAPRO_GER.OBJETO_CUSTO SET ATIVO = 0 WHERE CODIGO_OBJETO_CUSTO = 9102");
  EXPECT_EQ(sai("CODIGO_OBJETO_CUSTO", 9102, objeto), "Objeto de Custo não esta Ativo!!");
  c.Cancel();
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
