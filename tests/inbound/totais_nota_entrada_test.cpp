// The totals and the transport set-up of the header. The total of demo import invoice 95006
// (products 27.350,00 and accessory expenses 1.850,00: 29.200,00): a freight of 100,00 makes
// it 29.300,00, unless its category imports under the CAT 108/2013 rule, which keeps the total the
// invoice was given.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

TEST_F(NotaEntrada, TotalDaImportacaoCat108) {
  for (const auto& [cat108, total] : {std::pair{0, 29300.0}, {1, 29200.0}}) {
    SCOPED_TRACE(cat108);
    Exec(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET PORTARIA_CAT108_2013 = :C WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 9504",
        {Variant(cat108)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95006);
    data::DataSet& n = lista_->Q_Nota_Entrada;
    if (n.State() == data::DataSetState::Browse) n.Edit();
    n.FieldByName("FRETE").SetAsFloat(100);
    d.Valor_Total();
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), total);
    n.Cancel();
  }
}

// The CT-e 95004 (freight type "F", category 9502 without transport defaults) moved to
// categories 9509 (freight type "C") and 9510 (freight type "C" and the road modality, with
// plates); the air modality has none.
TEST_F(NotaEntrada, TransporteDaCategoriaDoCTe) {
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATIVA, LIVRO_FISCAL, FRETE, CODIGO_MODELO_DOCUMENTO, TIPO_FRETE) VALUES "
           "(9509, 'FRETE CIF', 1, 1, 1, '57', 'C')",
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATIVA, LIVRO_FISCAL, FRETE, CODIGO_MODELO_DOCUMENTO, TIPO_FRETE, "
           "ID_MODALIDADE_TRANSPORTE) VALUES (9510, 'FRETE RODOVIARIO', 1, 1, 1, '57', 'C', 3)",
           "INSERT INTO KAPRO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, "
           "CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO_MODALIDADE_TRANSP, UTILIZA_PLACA) VALUES (3, "
           "'ROD', 'RODOVIARIO', 1)",
           "INSERT INTO KAPRO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, "
           "CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO_MODALIDADE_TRANSP, UTILIZA_PLACA) VALUES (4, "
           "'AER', 'AEREO', 0)",
       })
    Exec(sql);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  auto livres = [&] {
    std::string r;
    r += d.DBLookupComboBox2->ReadOnly() ? '-' : 'E';
    for (const char* nome : {"DBEdit_Transp", "DBEdit_Placa"})
      r += d.findChild<ui::DBEdit*>(nome)->ReadOnly() ? '-' : 'E';
    return r;
  };
  EXPECT_EQ(livres(), "EEE");
  // A typed modality without plates hides the plate; cleared, it leaves the plate hidden.
  auto placa = [&] { return !d.findChild<ui::DBEdit*>("DBEdit_Placa")->isHidden(); };
  EXPECT_TRUE(placa());
  n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").SetAsString("AER");
  d.DBEdit17Exit();
  EXPECT_EQ(n.FieldByName("ID_MODALIDADE_TRANSPORTE").AsString() + "/" +
                n.FieldByName("DESCRICAO_MODALIDADE_TRANSP").AsString(),
            "4/AEREO");
  EXPECT_FALSE(placa());
  n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").SetAsString("");
  d.DBEdit17Exit();
  EXPECT_TRUE(n.FieldByName("ID_MODALIDADE_TRANSPORTE").IsNull());
  EXPECT_EQ(n.FieldByName("UTILIZA_PLACA").AsFloat(), 0);
  EXPECT_FALSE(placa());
  n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").SetAsString("XYZ");
  try {
    d.DBEdit17Exit();
    ADD_FAILURE() << "not refused";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()), "Modalidade de Transporte não encontrada!");
  }
  // The searches fill the edit and run its exit.
  auto escolhe = [](const char* coluna, const Variant& valor) {
    return [coluna, valor](QWidget* w) {
      auto* g = dynamic_cast<TF_PesquisaGlobal*>(w);
      auto* p = dynamic_cast<SearchDialogBase*>(w);
      ASSERT_TRUE(g != nullptr || p != nullptr);
      data::Query& q = g != nullptr ? g->Query : p->Query;
      ASSERT_TRUE(q.Locate(coluna, {valor}));
      (g != nullptr ? g->B_OK : p->B_OK)->Click();
    };
  };
  {
    ui::ModalRunner runner;
    runner.Then(escolhe("Código", Variant("AER")));
    d.b_modalidadeClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(n.FieldByName("ID_MODALIDADE_TRANSPORTE").AsString(), "4");
  {
    ui::ModalRunner runner;
    runner.Then(escolhe("Código", Variant(3001)));
    d.btnCidadeClick(false);
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(n.FieldByName("DESTINO_FRETE").AsFloat(), 3001);
  EXPECT_FALSE(n.FieldByName("CID_DEST_DESC").AsString().empty());
  n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").SetAsString("");
  // The modality list: code 0 stores "C", 1 "F", the others their code.
  std::string codigos;
  for (d.Q_ModalidadeFrete.First(); !d.Q_ModalidadeFrete.Eof(); d.Q_ModalidadeFrete.Next())
    codigos += d.Q_ModalidadeFrete.FieldByName("CODIGO").AsString();
  EXPECT_EQ(codigos, "CF2349");
  EXPECT_EQ(d.DBLookupComboBox2->Text(),
            "1 - Contratação do Frete por conta do Destinatário (FOB)");
  // The category's freight type is taken and locked with the page.
  n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9509);
  d.DBEdit28Exit();
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString(), "C");
  EXPECT_EQ(livres(), "---");
  // Leaving the category again without a change keeps what the header holds.
  n.FieldByName("TIPO_FRETE").SetAsString("F");
  d.DBEdit28Exit();
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString(), "F");
  EXPECT_EQ(livres(), "---");
  // Freeing the form (a reopening) keeps the page as the category says.
  d.ativaDesativaTela(true);
  EXPECT_EQ(livres(), "---");
  // A modality frees the page of an open invoice, and is taken too.
  n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9510);
  d.DBEdit28Exit();
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString() + "/" +
                n.FieldByName("ID_MODALIDADE_TRANSPORTE").AsString() + "/" +
                n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").AsString(),
            "C/3/ROD");
  EXPECT_EQ(livres(), "EEE");
  EXPECT_TRUE(placa());
  n.Cancel();
}

// Only a CT-e takes the category's transport: NF-e 95001 (freight type "C") moved to category
// 9621 (model 55, freight type "9", the road modality) keeps its freight type, no modality and
// a free page. CT-e 95004 moved to 9622 (freight type "2", no modality) takes "2" and locks the
// freight type and the carrier.
TEST_F(NotaEntrada, TransporteDaCategoriaSoNoConhecimento) {
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATIVA, LIVRO_FISCAL, CODIGO_MODELO_DOCUMENTO, TIPO_FRETE, "
           "ID_MODALIDADE_TRANSPORTE) VALUES (9621, 'COMPRA SEM FRETE', 1, 1, '55', '9', 3)",
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATIVA, LIVRO_FISCAL, FRETE, CODIGO_MODELO_DOCUMENTO, TIPO_FRETE) VALUES "
           "(9622, 'FRETE TERCEIROS', 1, 1, 1, '57', '2')",
           "INSERT INTO KAPRO_MAT.MODALIDADE_TRANSPORTE (ID_MODALIDADE_TRANSPORTE, "
           "CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO_MODALIDADE_TRANSP, UTILIZA_PLACA) VALUES (3, "
           "'ROD', 'RODOVIARIO', 1)",
       })
    Exec(sql);
  data::DataSet& n = lista_->Q_Nota_Entrada;
  auto livres = [&](TF_Nota_Entrada_Detalhe_Novo& d) {
    std::string r;
    r += d.DBLookupComboBox2->ReadOnly() ? '-' : 'E';
    r += d.findChild<ui::DBEdit*>("DBEdit_Transp")->ReadOnly() ? '-' : 'E';
    return r;
  };
  TF_Nota_Entrada_Detalhe_Novo& nfe = Abre(95001);
  n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9621);
  nfe.DBEdit28Exit();
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString() + "/" +
                n.FieldByName("ID_MODALIDADE_TRANSPORTE").AsString(),
            "C/");
  EXPECT_EQ(livres(nfe), "EE");
  n.Cancel();

  TF_Nota_Entrada_Detalhe_Novo& cte = Abre(95004);
  n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").SetAsFloat(9622);
  cte.DBEdit28Exit();
  EXPECT_EQ(n.FieldByName("TIPO_FRETE").AsString(), "2");
  EXPECT_EQ(livres(cte), "--");
  // The category names no modality: its edit stays open.
  EXPECT_FALSE(cte.findChild<ui::DBEdit*>("DBEdit17")->ReadOnly());
  n.Cancel();
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
