// The payable title list's company list and the detail's currency exit, over the demo database.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// The companies of the listed titles, in order of code.
std::set<int> EmpresasListadas(data::Query& q) {
  std::set<int> empresas;
  for (q.First(); !q.Eof(); q.Next())
    empresas.insert(static_cast<int>(q.FieldByName("CODIGO_EMPRESA").AsInteger()));
  return empresas;
}

// The detail form on the list's current title, put in edit.
TF_Titulo_Pagar_Detalhe& EmEdicao(TF_Titulo_Pagar& lista) {
  TF_Titulo_Pagar_Detalhe& d = *lista.F_Titulo_Pagar_Detalhe;
  d.MainTable = &lista.Q_TituloPagar;
  lista.Q_TituloPagar.Edit();
  return d;
}

// Closing the company list reloads the titles of the chosen company, "PagFor" as last
// searched; "<Todas>" lists every permitted company again, and so does showing the list.
TEST_F(Pagar, FecharListaDeEmpresasRecarregaOsTitulos) {
  // A second permitted company, with no title.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) SELECT USER, "
      "MAX(E.CODIGO_EMPRESA) FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA NOT IN (SELECT "
      "P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P)");
  TF_Titulo_Pagar lista(*conn_);
  lista.CheckBox1->setChecked(true);
  lista.CheckBox2->setChecked(true);
  lista.CheckBox3->setChecked(true);
  lista.B_PesquisaClick();
  const std::set<int> todas = EmpresasListadas(lista.Q_TituloPagar);
  ASSERT_FALSE(todas.empty());
  const std::vector<std::string> itens = lista.Combo_Empresa->Items();
  auto escolhe = [&](const std::string& item) {
    const auto i = std::find(itens.begin(), itens.end(), item);
    ASSERT_NE(i, itens.end()) << item;
    const int indice = static_cast<int>(i - itens.begin());
    lista.Combo_Empresa->SetItemIndex(indice);
    emit lista.Combo_Empresa->activated(indice);
  };
  std::string semTitulos;
  for (const std::string& item : itens)
    if (item != "<Todas>" && !todas.count(std::stoi(item.substr(1, 3)))) semTitulos = item;
  ASSERT_FALSE(semTitulos.empty());
  lista.CheckBox4->setChecked(true);
  escolhe(semTitulos);
  EXPECT_TRUE(lista.Q_TituloPagar.IsEmpty());
  EXPECT_FALSE(lista.Filtro.RetornoPagfor);
  EXPECT_EQ(lista.Filtro.Empresa, std::stoi(semTitulos.substr(1, 3)));

  lista.CheckBox4->setChecked(false);
  escolhe("<Todas>");
  EXPECT_EQ(EmpresasListadas(lista.Q_TituloPagar), todas);

  // Showing the list reads the companies again and lists them all.
  escolhe(semTitulos);
  conn_->ExecSQL("DELETE FROM KAPRO.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = " +
                 std::to_string(std::stoi(semTitulos.substr(1, 3))));
  lista.FormShow();
  EXPECT_EQ(lista.Combo_Empresa->Text(), "<Todas>");
  EXPECT_EQ(lista.Combo_Empresa->Items().size(), itens.size() - 1);
  EXPECT_EQ(EmpresasListadas(lista.Q_TituloPagar), todas);
}

// Leaving the currency: a currency other than the national and the first foreign one shows the
// day's quotation, the first foreign one hides it; the history's foreign caption follows; an
// empty currency is warned and kept.
TEST_F(Pagar, SaidaDaMoedaMostraACotacaoDoDia) {
  TF_Titulo_Pagar lista(*conn_);
  SoOTitulo(lista, 9112);
  data::Query& q = lista.Q_TituloPagar;
  TF_Titulo_Pagar_Detalhe& d = EmEdicao(lista);
  auto sai = [&](const char* indice) {
    q.FieldByName("COTACAO_DIA").Clear();
    q.FieldByName("CODIGO_INDICE").SetAsString(indice);
    d.Edits.at("CODIGO_INDICE")->SetText(indice);
    d.Edits.at("CODIGO_INDICE")->OnExit();
    return std::string(d.Edits.at("COTACAO_DIA")->isHidden() ? "oculta " : "mostra ") +
           q.FieldByName("COTACAO_DIA").AsString();
  };
  // The euro at 6,0872 on the tests' day.
  EXPECT_EQ(sai("5600"), "mostra 19/12/2026 - 6,087");
  EXPECT_EQ(q.FieldByName("DESCRICAO_INDICE").AsString(), "Euro");
  EXPECT_EQ(d.lbMoedaEstrangeira->text().toStdString(), "€");
  EXPECT_EQ(sai("2"), "oculta ");
  EXPECT_EQ(sai("1"), "oculta ");
  const size_t antes = dialogs_.Messages().size();
  EXPECT_EQ(sai(""), "oculta ");
  ASSERT_EQ(dialogs_.Messages().size(), antes + 1);
  EXPECT_EQ(dialogs_.Messages().back().text, "Moeda Inválida");
  EXPECT_TRUE(q.FieldByName("CODIGO_INDICE").IsNull());
  q.Cancel();
}

// Leaving a new value: the fine and the daily interest follow their percentages of it.
TEST_F(Pagar, SaidaDoValorRefazMultaEMora) {
  TF_Titulo_Pagar lista(*conn_);
  SoOTitulo(lista, 9112);
  data::Query& q = lista.Q_TituloPagar;
  TF_Titulo_Pagar_Detalhe& d = EmEdicao(lista);
  q.FieldByName("VALOR").SetAsFloat(1000);
  q.FieldByName("JUROS_MULTA").SetAsFloat(2);
  q.FieldByName("MULTA").SetAsFloat(20);
  q.FieldByName("JUROS_MORA").SetAsFloat(0.1);
  q.FieldByName("MORA_DIARIA").SetAsFloat(1);
  q.FieldByName("VALOR").SetAsFloat(2500);
  d.Edits.at("VALOR")->OnExit();
  EXPECT_DOUBLE_EQ(q.FieldByName("MULTA").AsFloat(), 50);
  EXPECT_DOUBLE_EQ(q.FieldByName("MORA_DIARIA").AsFloat(), 2.5);
  q.Cancel();
}

// The fine and the daily interest from their rates are stored unrounded; the updated value
// multiplies the daily interest by the days late and rounds only its total to the cent.
TEST_F(Pagar, MultaEMoraDasTaxasGravadasSemArredondar) {
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET ABATIMENTO = 0, VALOR_JUROS = 0, DATA_BAIXA = NULL, "
      "DATA_VENCIMENTO_ORIGINAL = :V, DATA_VENCIMENTO = :V WHERE SEQUENCIAL_TITULO_PAGAR = 9112",
      {Variant(TDateTime(kHoje.Value - 10))});
  for (const char* t : {"PAGAMENTO_TITULO", "PAGAMENTO_FATURA"})
    conn_->ExecSQL(std::string("DELETE FROM KAPRO_FIN.") + t +
                   " WHERE SEQUENCIAL_TITULO_PAGAR = 9112");
  TF_Titulo_Pagar lista(*conn_);
  SoOTitulo(lista, 9112);
  data::Query& q = lista.Q_TituloPagar;
  TF_Titulo_Pagar_Detalhe& d = EmEdicao(lista);
  q.FieldByName("VALOR").SetAsFloat(1234.56);
  for (const auto& [taxa, valor] : {std::pair{"JUROS_MULTA", 2.0}, std::pair{"JUROS_MORA", 0.28}}) {
    q.FieldByName(taxa).SetAsFloat(valor);
    d.SaidaValores(taxa);
  }
  d.Grava();
  const Variant chave(9112.0);
  EXPECT_NEAR(Numero("SELECT MULTA FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                     {chave}),
              24.6912, 1e-9);
  EXPECT_NEAR(Numero("SELECT MORA_DIARIA FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = :T",
                     {chave}),
              3.456768, 1e-9);
  // 1234,56 + 24,6912 + 10 x 3,456768 = 1293,81888 (rounded rates would give 1293,85).
  EXPECT_NEAR(Numero("SELECT KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:T, :H) FROM DUAL",
                     {chave, Variant(kHoje)}),
              1293.82, 1e-9);
}

// Generating installments ends on the "Documento" tab, whichever tab it started from; a title
// without a value generates none.
TEST_F(Pagar, ParcelasVoltamAoDocumento) {
  TF_Titulo_Pagar lista(*conn_);
  SoOTitulo(lista, 9101);
  TF_Titulo_Pagar_Detalhe& d = EmEdicao(lista);
  d.AtivaOuDesativa = false;
  d.PageControl1->setCurrentIndex(1);
  ui::ModalRunner runner;
  bool dialogo = false;
  runner.Then([&](QWidget* w) {
    dialogo = true;
    w->close();
  });
  d.b_parcelaClick();
  EXPECT_TRUE(dialogo);
  EXPECT_EQ(d.PageControl1->currentWidget()->objectName().toStdString(), "TabDocumento");
  EXPECT_EQ(d.gerou_parcela, 1);
  lista.Q_TituloPagar.FieldByName("VALOR").Clear();
  EXPECT_THROW(d.b_parcelaClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Valor deve ser digitado !");
  lista.Q_TituloPagar.Cancel();
}

// The captions of the amounts on the "Documento" tab.
TEST_F(Pagar, LegendasDosValoresDoDocumento) {
  TF_Titulo_Pagar lista(*conn_);
  const std::pair<const char*, const char*> legendas[] = {
      {"lblMULTA", "Multa"},
      {"lblJUROS_MULTA", "%"},
      {"lblMORA_DIARIA", "Mora Diária"},
      {"lblJUROS_MORA", "%"},
      {"lblVALOR_JUROS", "Valor Juros"},
      {"lblDESCONTO", "Desconto"},
      {"lblDATA_DESCONTO", "Até"},
      {"lblDESCONTO_DIARIO", "Desconto Diário"},
      {"lblAteVencimento", "Até Vencimento"},
      {"lblTAXA_BOLETO", "Taxa de Boleto"},
      {"lblVALOR_ATUALIZADO", "Valor Atualizado"},
      {"lblDATA_FECHAMENTO_CAMBIO", "Fechamento Câmbio"}};
  for (const auto& [nome, texto] : legendas) {
    auto* l = lista.F_Titulo_Pagar_Detalhe->findChild<QLabel*>(nome);
    ASSERT_TRUE(l) << nome;
    EXPECT_EQ(l->text().remove('&').toStdString(), texto) << nome;
  }
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
