// The taxes of a standalone invoice's items over the demo database: the complementary and IVA
// invoices' tax page, the referenced invoice's taxes, PIS/COFINS of the classification by method
// B, IPI in the ICMS base and the product's single-phase taxation, the ICMS transfer item, the
// withheld ST format and freight in cents.
#include "tests/standalone/nota_avulsa_form_fixture.h"

namespace kapro::avulsa::teste {
namespace {

TEST_F(NotaAvulsaForm, PaginaDeImpostosDaNotaComplementarEDoIva) {
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_COMPLEMENTO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 5501");
  auto [d, item, itens] = AbreRelida(5502);
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto visivel = [](ui::PageControl* p, QWidget* pagina) {
    return p->isTabVisible(p->indexOf(pagina));
  };
  auto icms = [&] { return item.PageControl1->findChild<QWidget*>("tsICMS"); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(item.v_nota_complementar, 1);
    EXPECT_TRUE(visivel(item.PageControl1, item.TabSheetComplemento));
    EXPECT_FALSE(visivel(item.PageControl1, icms()));
    EXPECT_FALSE(visivel(item.pcImpostosComplemento, item.tsIVA));
    EXPECT_TRUE(visivel(item.pcImpostosComplemento, item.tsPIS));
    // PIS and COFINS follow the typed base and rate, an empty one counting as 0.
    itens.FieldByName("BASE_CALCULO_PIS").SetAsFloat(1000);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
    item.ImpostoComplementoExit(true);
    EXPECT_DOUBLE_EQ(numero("VALOR_PIS_NFE"), 16.5);
    itens.FieldByName("BASE_CALCULO_COFINS").SetAsFloat(1000);
    itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetValue(Variant());
    item.ImpostoComplementoExit(false);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_COFINS"), 0);
    EXPECT_DOUBLE_EQ(numero("VALOR_COFINS_NFE"), 0);
    // The situations are named; an unknown one leaves the name empty without a message.
    const size_t mensagens = dialogs_.Messages().size();
    itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("49");
    item.DBEdit29Exit();
    EXPECT_EQ(itens.FieldByName("DESCRICAO_SITUACAO_PIS").AsString(), "Outras operações de saída");
    itens.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString("98");
    item.DBEdit40Exit();
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_COFINS").IsNull());
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    // An interstate CFOP opens the complement page's DIFAL tab, never the goods one; its
    // "Calcular" runs the DIFAL (no destination rate: no DIFAL).
    for (const char* cfop : {"6101", "5101"}) {
      itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsString(cfop);
      item.ConfiguraAbaDifal();
      EXPECT_EQ(visivel(item.pcImpostosComplemento, item.TabSheetDifal), cfop[0] == '6') << cfop;
      EXPECT_FALSE(visivel(item.PageControl1, item.TabDIFAL)) << cfop;
    }
    itens.FieldByName("FORMA_CALCULO_DIFAL").SetAsString("U");
    item.btnCalculoDifal2->Click();
    EXPECT_EQ(itens.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "N");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // A company of the IVA country: the IVA tab alone, its "Rubro" checked.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  ui::ModalRunner iva;
  iva.Then([&](QWidget* w) {
    EXPECT_TRUE(visivel(item.PageControl1, item.TabSheetComplemento));
    EXPECT_FALSE(visivel(item.PageControl1, item.tsPatrimonio));
    EXPECT_TRUE(visivel(item.pcImpostosComplemento, item.tsIVA));
    EXPECT_FALSE(visivel(item.pcImpostosComplemento, item.tsPIS));
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.edtRubroExit();
    EXPECT_EQ(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(),
              "Tributada integralmente");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("999");
    EXPECT_THROW(item.edtRubroExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Rubro inválido ou não cadastrado!");
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").IsNull());
    const size_t mensagens = dialogs_.Messages().size();
    itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetAsString("X");
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("  ");
    item.edtRubroExit();
    EXPECT_TRUE(itens.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").IsNull());
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(iva.Done());
}

// A complement invoice's ICMS ST page under a situation with substitution: the reduction is
// open only with a reduction type (otherwise cleared), a save with it open and not positive is
// refused, and an empty ST base mode takes the ICMS one.
TEST_F(NotaAvulsaForm, StDaNotaComplementar) {
  Executa(
      {"UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_COMPLEMENTO = 1 WHERE "
       "SEQUENCIAL_CATEGORIA_PEDIDO = 5501",
       "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('170', "
       "'Reduzida com ST', 1, 1, 1)",
       "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('110', "
       "'Tributada com ST', 1, 0, 1)"});
  auto [d, item, itens] = AbreRelida(5502);
  const char* const recusa =
      "Os Valores do ICMS ST Devem ser Preenchidos Para a Situação Tributária ICMS Selecionada.";
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    item.PageControl1->SetActivePage(item.TabSheetComplemento);
    itens.FieldByName("MODALIDADE_ICMS").SetAsFloat(1);
    itens.FieldByName("MODALIDADE_ICMS_ST").SetValue(Variant());
    itens.FieldByName("ALIQUOTA_ICMS_ST").SetAsFloat(18);
    itens.FieldByName("REDUCAO_BASE_ICMS_ST").SetAsFloat(0);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("170");
    item.DBEdit25Exit();
    EXPECT_TRUE(item.DBEdit42->isEnabled());
    EXPECT_TRUE(item.DBEdit41->isEnabled());
    EXPECT_TRUE(item.cxDBRadioGroup1->isEnabled());
    EXPECT_DOUBLE_EQ(itens.FieldByName("MODALIDADE_ICMS_ST").AsFloat(), 1);
    EXPECT_THROW(item.B_GravaClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), recusa);
    EXPECT_EQ(dialogs_.Messages().back().icon, ui::MsgIcon::Information);
    // A situation without a reduction type closes the reduction and clears it.
    itens.FieldByName("REDUCAO_BASE_ICMS_ST").SetAsFloat(10);
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("110");
    item.DBEdit25Exit();
    EXPECT_FALSE(item.DBEdit42->isEnabled());
    EXPECT_TRUE(item.DBEdit41->isEnabled());
    EXPECT_DOUBLE_EQ(itens.FieldByName("REDUCAO_BASE_ICMS_ST").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(itens.FieldByName("ALIQUOTA_ICMS_ST").AsFloat(), 18);
    // Without substitution the whole complement ST is closed.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    for (QWidget* e : std::initializer_list<QWidget*>{item.cxDBRadioGroup1, item.DBEdit22,
                                                      item.DBEdit41, item.DBEdit42, item.DBEdit23})
      EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_DOUBLE_EQ(itens.FieldByName("ALIQUOTA_ICMS_ST").AsFloat(), 0);
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
}

// A new item starts with zero values, the ICMS base not from the guideline price and no base
// released; the ICMS and ST base modes and the PIS/COFINS revenue nature and remark are stored,
// and a released-base flag left empty is stored as 0.
TEST_F(NotaAvulsaForm, ModalidadesEBasesLiberadasDoItem) {
  auto [d, item, itens] = Abre(5501);
  ui::ModalRunner novo;
  novo.Then([&](QWidget* w) {
    for (const char* c : {"QUANTIDADE",
                          "VALOR_UNITARIO",
                          "VALOR_TOTAL",
                          "PESO",
                          "INSS",
                          "IRRF",
                          "ISS",
                          "IPI",
                          "ICMS",
                          "REDUCAO_BASE_ICMS",
                          "DESCONTO_PERCENTUAL",
                          "DESCONTO_VALOR",
                          "IPI_VALOR",
                          "DESPESAS_ACESSORIAS",
                          "ICMS_DIFERIDO",
                          "PERCENTUAL_INDICE_MISTURA",
                          "BASE_ICMS_MANUAL",
                          "BASE_ICMS_ST_MANUAL",
                          "BASE_PIS_MANUAL",
                          "BASE_COFINS_MANUAL"}) {
      EXPECT_FALSE(itens.FieldByName(c).IsNull()) << c;
      EXPECT_EQ(itens.FieldByName(c).AsFloat(), 0) << c;
    }
    EXPECT_EQ(itens.FieldByName("MODALIDADE_ICMS").AsFloat(), 3);
    EXPECT_EQ(itens.FieldByName("MOTREDADREM").AsFloat(), 9);
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(novo.Done());
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    itens.FieldByName("MODALIDADE_ICMS").SetAsFloat(1);
    itens.FieldByName("MODALIDADE_ICMS_ST").SetAsFloat(4);
    itens.FieldByName("BASE_COFINS_MANUAL").SetValue(Variant());
    // The revenue nature and remark the classification's PIS/COFINS rule gives.
    itens.FieldByName("ID_NATUREZA_RECEITA_PIS_COFINS").SetAsFloat(301);
    itens.FieldByName("ID_OBSERVACAO_PIS_COFINS").SetAsFloat(7);
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
  EXPECT_EQ(Valor("SELECT MODALIDADE_ICMS || '|' || MODALIDADE_ICMS_ST || '|' || "
                  "BASE_COFINS_MANUAL || '|' || ID_NATUREZA_RECEITA_PIS_COFINS || '|' || "
                  "ID_OBSERVACAO_PIS_COFINS FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsString(),
            "1|4|0|301|7");
}

// The ICMS taken out of the PIS and COFINS bases: by the company's rule, or by the rule of the
// ICMS treatment of the item's product when that treatment has an exception of its own. Item
// 5503: 45 kg at 10,00 = 450,00, ICMS 12% = 54,00, so a base less the ICMS is 396,00.
TEST_F(NotaAvulsaForm, IcmsDeduzidoDasBasesDePisECofins) {
  TratamentoDaNota5502(*conn_);
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET DEDUZ_ICMS_PIS = 1 WHERE CODIGO_EMPRESA = 1");
  struct Caso {
    const char* nome;
    double basePis, pis, baseCofins, cofins;
  };
  const Caso empresa{"the company's rule: PIS only", 396, 6.534, 450, 34.2};
  const Caso grupo{"the treatment's exception: COFINS only", 450, 7.425, 396, 30.096};
  auto confere = [&](const Caso& c) {
    auto [d, item, itens] = AbreRelida(5502);
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
    auto n = [&](const char* campo) { return itens.FieldByName(campo).AsFloat(); };
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      SCOPED_TRACE(c.nome);
      itens.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
      itens.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(7.6);
      item.Recalcula();
      EXPECT_DOUBLE_EQ(n("VALOR_TOTAL"), 450);
      EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 54);
      EXPECT_DOUBLE_EQ(n("BASE_CALCULO_PIS"), c.basePis);
      EXPECT_NEAR(n("VALOR_PIS_NFE"), c.pis, 1e-9);
      EXPECT_DOUBLE_EQ(n("BASE_CALCULO_COFINS"), c.baseCofins);
      EXPECT_NEAR(n("VALOR_COFINS_NFE"), c.cofins, 1e-9);
      Fecha(item, w);
    });
    item.AlteraRegistro(itens);
    EXPECT_TRUE(runner.Done());
  };
  confere(empresa);
  // A treatment of the group of the product's material for the customer's region and the
  // invoice's category.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 94501 WHERE CODIGO_PRODUTO = 4501");
  conn_->ExecSQL(
      "DELETE FROM KAPRO_VEN.ITEM_GRUPO_ICMS WHERE DESTINO = :D AND SEQUENCIAL_CATEGORIA_PEDIDO = "
      "5501 AND SEQUENCIAL_GRUPO_ICMS = (SELECT SEQUENCIAL_GRUPO_ICMS FROM KAPRO_VEN.PRODUTO "
      "WHERE CODIGO_PRODUTO = 4501)",
      {Variant(std::stod(RegiaoUFCliente(*conn_, 4501)))});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
      "POSSUI_EXCECAO_BASE_PIS_COFINS, DEDUZ_ICMS_BASE_PIS, DEDUZ_ICMS_BASE_COFINS) SELECT 5652, "
      "SEQUENCIAL_GRUPO_ICMS, :D, 5501, '000', 12, 1, 0, 1 FROM KAPRO_VEN.PRODUTO WHERE "
      "CODIGO_PRODUTO = 4501",
      {Variant(std::stod(RegiaoUFCliente(*conn_, 4501)))});
  confere(grupo);
}

// A complement invoice of the e-invoice 5520: a new item takes the CFOP and the tax rules of
// that invoice's item of the same product, or of its first item; a modified item keeps its own.
TEST_F(NotaAvulsaForm, ImpostosDaNotaReferenciada) {
  TratamentoDaNota5502(*conn_);
  Executa(
      {"UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_COMPLEMENTO = 1 WHERE "
       "SEQUENCIAL_CATEGORIA_PEDIDO = 5501",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL_REFERENCIA = 5520 WHERE "
       "SEQUENCIAL_NOTA_SAIDA = 5502",
       "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO, SUBSTITUICAO_TRIBUTARIA) VALUES ('070', "
       "'Com redução e substituição', 1, 1, 1)",
       "UPDATE KAPRO_NFE.ITEM_NOTA SET CST_ICMS = '070', MODALIDADE_ICMS_ST = 4, ALIQUOTA_ICMS_ST "
       "= 17, "
       "ALIQUOTA_REDUCAO_ST = 10, IVA_INCISO = 'II', ALIQ_ICMS_INTERNA_UF_DESTINO = 19, "
       "PERCENTUAL_ICMS_INTER_PART = 100, ALIQ_INT_REDUCAO_DEST_DIFAL = 5, ALIQUOTA_ICMS_INTER = "
       "7, PERCENTUAL_COMBATE_POBREZA = 2 WHERE ID_ITEM_NOTA = 552002"});
  auto [d, item, itens] = AbreRelida(5502);
  struct Copia {
    const char* produto;
    double codigo;
    std::vector<std::pair<const char*, const char*>> campos;  // column, value as text
  };
  const Copia picanha{"the e-invoice's item of the product",
                      5542,
                      {{"CODIGO_NATUREZA_OPERACAO", "5101"},
                       {"DESCRICAO_NATUREZA_OPERACAO", "VENDA DE PRODUCAO DO ESTABELECIMENTO"},
                       {"CODIGO_SITUACAO_TRIBUTARIA", "070"},
                       {"DESCRICAO_SITUACAO_TRIBUTARIA", "Com redução e substituição"},
                       {"ICMS", "18"},
                       {"REDUCAO_BASE_ICMS", "33.33"},
                       {"MODALIDADE_ICMS", "3"},
                       {"ICMS_DIFERIDO", "0"},
                       {"MODALIDADE_ICMS_ST", "4"},
                       {"ALIQUOTA_ICMS_ST", "17"},
                       {"REDUCAO_BASE_ICMS_ST", "10"},
                       {"SITUACAO_TRIBUTARIA_IPI", "50"},
                       {"DESCRICAO_SITUACAO_IPI", "Saída tributada"},
                       {"IPI", "5"},
                       {"SITUACAO_TRIBUTARIA_PIS", "06"},
                       {"DESCRICAO_SITUACAO_PIS", "Operação tributável a alíquota zero"},
                       {"SITUACAO_TRIBUTARIA_COFINS", "06"},
                       {"DESCRICAO_SITUACAO_COFINS", "Operação tributável a alíquota zero"},
                       {"ALIQUOTA_PERCENTUAL_PIS", "0"},
                       {"ALIQUOTA_PERCENTUAL_COFINS", "0"},
                       {"IVA_INCISO", "II"},
                       {"ALIQ_ICMS_INTERNA_UF_DESTINO", "19"},
                       {"PERCENTUAL_ICMS_INTER_PART", "100"},
                       {"ALIQ_INT_REDUCAO_DEST_DIFAL", "5"},
                       {"ALIQUOTA_ICMS_INTER", "7"},
                       {"PERCENTUAL_COMBATE_POBREZA", "2"}}};
  const Copia contrafile{"a product the e-invoice lacks takes its first item",
                         4501,
                         {{"CODIGO_SITUACAO_TRIBUTARIA", "000"},
                          {"DESCRICAO_SITUACAO_TRIBUTARIA", "Tributada integralmente"},
                          {"ICMS", "12"},
                          {"REDUCAO_BASE_ICMS", "0"},
                          {"SITUACAO_TRIBUTARIA_IPI", "53"},
                          {"DESCRICAO_SITUACAO_IPI", "Saída não tributada"},
                          {"SITUACAO_TRIBUTARIA_PIS", "01"},
                          {"SITUACAO_TRIBUTARIA_COFINS", "01"},
                          {"ALIQUOTA_PERCENTUAL_PIS", "1.65"},
                          {"ALIQUOTA_PERCENTUAL_COFINS", "7.6"},
                          {"MODALIDADE_ICMS_ST", ""},
                          {"IVA_INCISO", ""},
                          {"ALIQ_ICMS_INTERNA_UF_DESTINO", ""}}};
  auto texto = [&](const char* c) {
    const Variant v = itens.FieldByName(c).Value();
    if (v.IsNullOrEmpty() || v.Type() == VarType::String) return v.AsString();
    std::ostringstream numero;
    numero << v.AsFloat();
    return numero.str();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (const Copia* c : {&picanha, &contrafile}) {
      SCOPED_TRACE(c->produto);
      itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(c->codigo);
      item.edtProdutoExit();
      for (const auto& [campo, valor] : c->campos) EXPECT_EQ(texto(campo), valor) << campo;
    }
    EXPECT_EQ(item.lblSituacaoIcms2->text().toStdString(), "Tributada integralmente");
    EXPECT_EQ(item.lblSituacaoIpi2->text().toStdString(), "Saída não tributada");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  const std::string cst = texto("CODIGO_SITUACAO_TRIBUTARIA"), icms = texto("ICMS");
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    EXPECT_EQ(texto("CODIGO_SITUACAO_TRIBUTARIA"), cst);
    EXPECT_EQ(texto("ICMS"), icms);
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

// METODO_B: a product's PIS/COFINS come from its classification's rule; a CFOP whose rule
// names no situation is refused and empties them; a product without classification is refused.
TEST_F(NotaAvulsaForm, PisCofinsDaClassificacaoNoMetodoB) {
  TratamentoDaNota5502(*conn_);
  Executa({"UPDATE KAPRO.CONFIG_KAPRO SET METODO_PIS_COFINS = 'METODO_B'",
           "UPDATE KAPRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = 0 WHERE CODIGO_CLIENTE = 4501",
           "UPDATE KAPRO_VEN.ENTIDADE SET TIPO_ENTIDADE = 'J' WHERE ID_ENTIDADE = (SELECT "
           "ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 4501)",
           "UPDATE KAPRO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_SITUACAO_PIS_COFINS = '01', "
           "ALIQUOTA_PIS = 1.65, ALIQUOTA_COFINS = 7.6, ID_NATUREZA_RECEITA_PIS_COFINS = 301 WHERE "
           "ID_CLASSIFICACAO_FISCAL = 5542"});
  auto [d, item, itens] = AbreRelida(5502);
  auto texto = [&](const char* c) { return itens.FieldByName(c).AsString(); };
  auto numero = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    itens.FieldByName("TIPO").SetAsString("P");
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(5542);
    item.edtProdutoExit();
    EXPECT_EQ(texto("SITUACAO_TRIBUTARIA_PIS"), "01");
    EXPECT_EQ(texto("SITUACAO_TRIBUTARIA_COFINS"), "01");
    EXPECT_EQ(texto("DESCRICAO_SITUACAO_PIS"), "Operação tributável com alíquota básica");
    EXPECT_EQ(texto("DESCRICAO_SITUACAO_COFINS"), "Operação tributável com alíquota básica");
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_PIS"), 1.65);
    EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PERCENTUAL_COFINS"), 7.6);
    EXPECT_DOUBLE_EQ(numero("ID_NATUREZA_RECEITA_PIS_COFINS"), 301);
    // The CFOP's variation without a situation.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_FISCAL_PC, "
        "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO) VALUES (5542, 5542, 5102)");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
        "TIPO_NATUREZA, OPERACAO) VALUES (5102, 'Venda de mercadoria', 'DE', 'S')");
    itens.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5102);
    EXPECT_THROW(item.DBEdit15Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "O Código da situação tributária para PIS/COFINS deve ser preenchido no cadastro "
              "de classificação fiscal: 5542 para variação por cfop: 5102");
    for (const char* c :
         {"SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "DESCRICAO_SITUACAO_PIS", "ID_NATUREZA_RECEITA_PIS_COFINS", "SITUACAO_TRIBUTARIA_COFINS"})
      EXPECT_TRUE(itens.FieldByName(c).IsNull()) << c;
    EXPECT_EQ(item.old_produto, "0");
    // Leaving the product again looks it up again; without classification it is refused.
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = NULL WHERE "
        "CODIGO_PRODUTO = 5542");
    EXPECT_THROW(item.edtProdutoExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Classificação Fiscal não informada para o produto selecionado, deve ser informada "
              "no Cadastro do produto! Verifique também se o almoxarifado padrão está "
              "preenchido!");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(runner.Done());
  // Saved without a PIS situation, an item takes its classification's rule.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET ID_CLASSIFICACAO_FISCAL = 5542, "
      "SITUACAO_TRIBUTARIA_PIS = NULL, SITUACAO_TRIBUTARIA_IPI = '50' WHERE "
      "SEQUENCIAL_ITEM_NOTA_SERVICO = 5503");
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5503.0)}));
  ui::ModalRunner grava;
  grava.Then([&](QWidget* w) {
    item.Grava();
    EXPECT_EQ(itens.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsString(), "01");
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(grava.Done());
  EXPECT_EQ(Valor("SELECT SITUACAO_TRIBUTARIA_PIS || '|' || SITUACAO_TRIBUTARIA_COFINS FROM "
                  "KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5503")
                .AsString(),
            "01|01");
  EXPECT_DOUBLE_EQ(Valor("SELECT ALIQUOTA_PERCENTUAL_COFINS FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
                         "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5503")
                       .AsFloat(),
                   7.6);
}

TEST_F(NotaAvulsaForm, IpiNaBaseDoIcmsETributacaoMonofasicaDoProduto) {
  // Invoice 87100 (category 4501, customer 4501 of SP) holds 1000 litres of the monophasic
  // diesel 87100 (blend index 14%) under CST 015 at 1.17 per litre; the beef cut 4501's IPI
  // enters the ICMS base in that category. A CST 061 treatment of the diesel: retained before
  // at 1.2 per litre.
  Executa(
      {"INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO, TRIBUTACAO_MONOFASICA) VALUES ('061', 'Cobrada anteriormente "
       "por tributação monofásica', 1, 1)",
       "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
       "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ADREMICMSRET) "
       "VALUES (87101, 87100, 1, 4501, '061', 0, 1.2)"});
  auto [d, item, itens] = Abre(87100);
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  auto produto = [&](double codigo) {
    itens.FieldByName("CODIGO_PRODUTO").SetAsFloat(codigo);
    item.edtProdutoExit();
  };
  ui::ModalRunner novo;
  novo.Then([&](QWidget* w) {
    // The IPI value typed at a rate of 0 enters the ICMS base by the product's rule, and leaves
    // it once the rule is gone (taken again on leaving the code, even unchanged).
    produto(4501);
    EXPECT_TRUE(item.Pn_TributacaoMonofasica->isHidden());
    EXPECT_EQ(item.V_SomaIpiBaseCalculoIcms, 1);
    itens.FieldByName("QUANTIDADE").SetAsFloat(10);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(10);
    itens.FieldByName("IPI").SetAsFloat(0);
    itens.FieldByName("IPI_VALOR").SetAsFloat(12.5);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("IPI_VALOR"), 12.5);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 112.5);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 13.5);
    conn_->ExecSQL(
        "DELETE FROM KAPRO_MAT.REGRA_IPI_BASE_ICMS WHERE ID_REGRA_IPI_BASE_ICMS = 87100");
    produto(4501);
    EXPECT_EQ(item.V_SomaIpiBaseCalculoIcms, 0);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 100);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 12);
    // The diesel: the group's CST 015 and ad rem rate, the panel, the base in litres less the
    // blend, which the retention takes: 200 litres, 28 of them blend.
    produto(87100);
    EXPECT_FALSE(item.Pn_TributacaoMonofasica->isHidden());
    EXPECT_EQ(itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "015");
    EXPECT_DOUBLE_EQ(n("ICMS"), 1.17);
    EXPECT_DOUBLE_EQ(n("ADREMICMSRETEN"), 1.17);
    EXPECT_DOUBLE_EQ(n("PERCENTUAL_INDICE_MISTURA"), 14);
    EXPECT_EQ(itens.FieldByName("CODIGO_PRODUTO_ANP").AsString(), "820101034");
    EXPECT_TRUE(item.BEdt_adRemICMSReten->isEnabled());
    EXPECT_FALSE(item.DBEdit10->isEnabled()) << "CST 015 takes the group's reduction";
    itens.FieldByName("QUANTIDADE").SetAsFloat(200);
    itens.FieldByName("VALOR_UNITARIO").SetAsFloat(6);
    itens.FieldByName("IPI_VALOR").SetAsFloat(0);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("VALOR_TOTAL"), 1200);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 172);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 201.24);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 28);
    EXPECT_DOUBLE_EQ(n("VICMSMONORETEN"), 32.76);
    itens.FieldByName("ADREMICMSRETEN").SetAsFloat(2);
    item.AdRemExit(true);
    EXPECT_DOUBLE_EQ(n("VICMSMONORETEN"), 56);
    EXPECT_EQ(item.Label11->text().toStdString(), "Valor ad rem");
    Fecha(item, w);
  });
  item.NovoRegistro(itens);
  EXPECT_TRUE(novo.Done());

  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(87100.0)}));
  ui::ModalRunner altera;
  altera.Then([&](QWidget* w) {
    EXPECT_FALSE(item.Pn_TributacaoMonofasica->isHidden()) << "a monophasic product";
    itens.FieldByName("QUANTIDADE").SetAsFloat(500);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 430);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 503.1);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 70);
    // CST 061: no own ICMS; the quantity retained before at the group's rate.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("061");
    item.DBEdit25Exit();
    EXPECT_DOUBLE_EQ(n("ICMS"), 0);
    EXPECT_DOUBLE_EQ(n("BASE_CALCULO_ICMS"), 0);
    EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), 0);
    EXPECT_DOUBLE_EQ(n("QBCMONORETEN"), 0);
    EXPECT_DOUBLE_EQ(n("PERCENTUAL_INDICE_MISTURA"), 0);
    EXPECT_DOUBLE_EQ(n("ADREMICMSRET"), 1.2);
    EXPECT_DOUBLE_EQ(n("QBCMONORET"), 500);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 600);
    EXPECT_TRUE(item.Edt_adRemICMSRet->isEnabled());
    EXPECT_FALSE(item.BEdt_adRemICMSReten->isEnabled());
    EXPECT_FALSE(item.DBEdit6->isEnabled());
    itens.FieldByName("ADREMICMSRET").SetAsFloat(1.5);
    item.AdRemExit(false);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 750);
    // Sold by the kilo, the quantity retained is its weight, not its 500 boxes.
    itens.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("KG");
    itens.FieldByName("PESO").SetAsFloat(800);
    item.Recalcula();
    EXPECT_DOUBLE_EQ(n("QBCMONORET"), 800);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 1200);
    // An ordinary CST: the monophasic columns go.
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    item.DBEdit25Exit();
    EXPECT_DOUBLE_EQ(n("QBCMONORET"), 0);
    EXPECT_DOUBLE_EQ(n("VICMSMONORET"), 0);
    EXPECT_FALSE(item.Edt_adRemICMSRet->isEnabled());
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(altera.Done());
}

TEST_F(NotaAvulsaForm, ItemDeTransferenciaDeIcms) {
  // Invoice 5501's item 5501 (CST 000 at 12%) under a situation not taxed: an ICMS transfer
  // category keeps the rate and value, another clears them; on a transfer the situation exit
  // starts over without them, and 090 opens the rate, the value and the base's release box.
  Executa(
      {"INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO) VALUES ('041', 'Não tributada', 2)",
       "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
       "CODIGO_TIPO_TRIBUTACAO) VALUES ('090', 'Outras', 3)"});
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& itens = d.Q_Item_Servico;
  auto n = [&](const char* c) { return itens.FieldByName(c).AsFloat(); };
  for (int transferencia : {0, 1}) {
    SCOPED_TRACE(transferencia);
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET NOTA_TRANSFERENCIA_ICMS = :T WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 5501",
        {Variant(transferencia)});
    d.AbreDetalhes();
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(item.NFE_transferencia_icms, transferencia);
      itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("041");
      itens.FieldByName("ICMS").SetAsFloat(12);
      itens.FieldByName("VALOR_ICMS_NFE").SetAsFloat(120);
      itens.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(10);
      item.DBEdit18Exit();
      EXPECT_DOUBLE_EQ(n("ICMS"), transferencia ? 12 : 0);
      EXPECT_DOUBLE_EQ(n("VALOR_ICMS_NFE"), transferencia ? 120 : 0);
      EXPECT_DOUBLE_EQ(n("REDUCAO_BASE_ICMS"), transferencia ? 10 : 0);
      itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("090");
      item.DBEdit25Exit();
      EXPECT_EQ(item.DBEdit20->ReadOnly(), transferencia == 0);
      if (transferencia) {
        EXPECT_DOUBLE_EQ(n("ICMS"), 0);
        EXPECT_FALSE(item.DBEdit19->isEnabled()) << "the base follows its release box";
        EXPECT_TRUE(item.DBEdit6->isEnabled());
        EXPECT_TRUE(item.chkLiberadaBaseICMS->isEnabled());
      }
      Fecha(item, w);
    });
    item.AlteraRegistro(itens);
    EXPECT_TRUE(runner.Done());
  }
}

TEST_F(NotaAvulsaForm, FormatoDoIcmsStRetido) {
  // A situation with substitution opens the format list (empty first, then the two formats);
  // the chosen one is stored with the item (the demo's 060, charged before by substitution).
  Vai(5501);
  TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
  TF_Nota_Avulsa_Detalhe_Item& item = *d.F_Nota_Avulsa_Detalhe_Item;
  data::Query& itens = d.Q_Item_Servico;
  d.AbreDetalhes();
  ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {Variant(5501.0)}));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_FALSE(item.cxFormato->isEnabled());
    itens.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("060");
    item.DBEdit25Exit();
    EXPECT_TRUE(item.cxFormato->isEnabled());
    std::vector<std::string> formatos;
    for (item.Q_ICMSST.First(); !item.Q_ICMSST.Eof(); item.Q_ICMSST.Next())
      formatos.push_back(item.Q_ICMSST.FieldByName("CODIGO").AsString() + "|" +
                         item.Q_ICMSST.FieldByName("DESCRICAO").AsString());
    EXPECT_EQ(formatos, (std::vector<std::string>{
                            "|", "1|ICMS Retido por ST",
                            "2|ICMS/ST Apurado no Momento da Entrada no Estabelecimento"}));
    itens.FieldByName("FORMATO_ICMS_ST_RETIDO").SetAsInteger(2);
    item.Grava();
    Fecha(item, w);
  });
  item.AlteraRegistro(itens);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT FORMATO_ICMS_ST_RETIDO FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 5501")
                .AsInteger(),
            2);
}

// Money in cents and weights in grams on the invoice row: the freight shows two decimals.
TEST_F(NotaAvulsaForm, FreteEmCentavos) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET FRETE = 1234.5, PESO_BRUTO = 12.5 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5501");
  lista_->AtualizaLista();
  Vai(5501);
  EXPECT_EQ(lista_->Q_Nota_Saida.FieldByName("FRETE").DisplayText(), "1.234,50");
  EXPECT_EQ(lista_->Q_Nota_Saida.FieldByName("PESO_BRUTO").DisplayText(), "12,500");
}

}  // namespace
}  // namespace kapro::avulsa::teste
