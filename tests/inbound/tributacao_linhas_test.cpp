// Lines typed in the item form on the demo invoice 95001 (two lines of CFOP 2101 at ICMS 12 %:
// 8.450,00 worth 1.014,00, IPI 5 % worth 422,50): the header's totals and the invoice's tax
// lines, one per CFOP and rate, after each post, a deletion and "Processar".
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

using Linhas = std::vector<std::vector<double>>;

class TributacaoLinhas : public NotaEntrada {
 protected:
  void SetUp() override {
    NotaEntrada::SetUp();
    for (const char* cfop : {"2101, 'COMPRA PARA INDUSTRIALIZACAO'", "1102, 'COMPRA'",
                             "1403, 'COMPRA COM SUBSTITUICAO TRIBUTARIA'"}) {
      const std::string codigo = std::string(cfop).substr(0, 4);
      Exec("DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = " + codigo);
      Exec(std::string("INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
                       "TIPO_NATUREZA, OPERACAO) VALUES (") +
           cfop + ", 'DE', 'E')");
      // The PIS/COFINS credit base and type the lines take.
      for (const char* tabela : {"TIPO_CREDITO_CFOP", "BASE_CREDITO_CFOP"})
        Exec(std::string("DELETE FROM KAPRO_FIS.") + tabela +
             " WHERE CODIGO_NATUREZA_OPERACAO = " + codigo);
      Exec("INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (" + codigo + ", '101')");
      Exec("INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (" + codigo + ", '02')");
    }
    Exec(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 1, CREDITA_IPI = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    // The lines are saved without lots: their materials take none.
    Exec("UPDATE KAPRO_MAT.MATERIAL SET UTILIZA_LOTE_VALIDADE = 'N' WHERE CODIGO_MATERIAL = 95001");
  }

  struct Linha {
    double Material, Cfop;
    const char* Cst;
    double Quantidade, Unitario, Desconto, Frete, Icms, Reducao;
    const char* CstIpi;
    double Ipi, BaseSt, AliquotaSt, ValorSt;
  };

  // Types the line into the item form as a clerk does, leaving each edit, and saves it.
  void Lanca(TF_Nota_Entrada_Detalhe_Novo& d, const Linha& l) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
      ASSERT_NE(f, nullptr);
      data::DataSet& item = d.Q_Item_Entrada;
      auto digita = [&](const char* edit, const Variant& valor) {
        auto* e = f->findChild<ui::DBEdit*>(edit);
        ASSERT_NE(e, nullptr) << edit;
        item.FieldByName(e->Link.FieldName()).SetValue(valor);
        if (e->OnExit) e->OnExit();
      };
      digita("DBEdit1", Variant(l.Material));
      digita("DBEdit11", Variant(951.0));
      digita("DBEdit18", Variant(l.Cfop));
      digita("DB_CODIGO_SITUACAO_TRIBUTARIA", Variant(l.Cst));
      digita("DB_SITUACAO_TRIBUTARIA_IPI", Variant(l.CstIpi));
      digita("DB_CODIGO_BASE_CREDITO", Variant("02"));
      digita("DB_CODIGO_TIPO_CREDITO", Variant("101"));
      digita("DBEdit13", Variant(l.Quantidade));
      digita("DBEdit3", Variant(l.Unitario));
      digita("DBEdit17", Variant(l.Desconto));
      digita("DBEdit46", Variant(l.Frete));
      digita("DB_ICMS", Variant(l.Icms));
      if (l.Reducao > 0) digita("DB_REDUCAO_ICMS", Variant(l.Reducao));
      digita("DB_IPI", Variant(l.Ipi));
      if (l.ValorSt > 0) {
        digita("DB_BASE_CALCULO_ICMS_ST", Variant(l.BaseSt));
        digita("DB_ALIQUOTA_ICMS_ST", Variant(l.AliquotaSt));
        digita("DB_VALOR_ICMS_ST", Variant(l.ValorSt));
      }
      // The category controls assets: the line without locations is saved all the same.
      dialogs_.Answer(ui::ModalResult::Yes);
      try {
        f->B_Grava->Click();
      } catch (...) {
        ADD_FAILURE() << UltimaMensagem();
      }
      if (f->isVisible()) {
        ADD_FAILURE() << "not saved: " << UltimaMensagem();
        f->Close();
      }
    });
    d.b_add_itemClick();
    EXPECT_TRUE(runner.Done());
  }

  double Cabecalho(const char* coluna) {
    return Numero(std::string("SELECT NVL(") + coluna +
                  ", 0) FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  }
  // Tax, kind, CFOP, base, rate, value of the invoice's tax lines.
  Linhas Tributacao() {
    auto st = conn_->Prepare(
        "SELECT CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, "
        "BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY 1, 2, 3, 5");
    st->Execute();
    Linhas l;
    while (st->Next())
      l.push_back({st->AsFloat(0), st->AsFloat(1), st->AsFloat(2), st->AsFloat(3), st->AsFloat(4),
                   st->AsFloat(5)});
    return l;
  }
};

TEST_F(TributacaoLinhas, TresLinhasNoCabecalhoENaTributacao) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  // A: 100 x 5,00 = 500,00 + freight 10,00; ICMS 7 % on 510,00 = 35,70; IPI 10 % on 510,00 =
  // 51,00.
  Lanca(d, {95003, 2101, "000", 100, 5, 0, 10, 7, 0, "00", 10, 0, 0, 0});
  // B: 50 x 20,00 = 1.000,00 less 20,00 = 980,00; reduced by 33,33 %: 980,00 - 326,63 = 653,37;
  // ICMS 18 % = 117,61; IPI untaxed: no rate nor value, its base the goods' 980,00.
  Lanca(d, {95002, 1102, "020", 50, 20, 20, 0, 18, 33.33, "03", 0, 0, 0, 0});
  // C: 10 x 30,00 = 300,00; ICMS 12 % = 36,00; ST on 420,00 at 18 %: 75,60 - 36,00 = 39,60; IPI
  // 5 % = 15,00.
  Lanca(d, {95001, 1403, "010", 10, 30, 0, 0, 12, 0, "00", 5, 420, 18, 39.6});

  // The lines as stored.
  auto st = conn_->Prepare(
      "SELECT CODIGO_NATUREZA_OPERACAO, VALOR_MERCADORIA, BASE_CALCULO_ICMS, ICMS, "
      "VALOR_ICMS_NFE, BASE_CALCULO_IPI, IPI, VALOR_IPI_NFE, VALOR_ICMS_ST, VALOR_FRETE, "
      "VALOR_DESCONTO_ITEM FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 AND "
      "SEQUENCIAL_ITEM_ENTRADA NOT IN (95001, 95002) ORDER BY SEQUENCIAL_ITEM_ENTRADA");
  st->Execute();
  Linhas itens;
  while (st->Next()) {
    std::vector<double> l;
    for (int i = 0; i < 11; ++i) l.push_back(std::round(st->AsFloat(i) * 100) / 100);
    itens.push_back(l);
  }
  EXPECT_EQ(itens, (Linhas{{2101, 500, 510, 7, 35.7, 510, 10, 51, 0, 10, 0},
                           {1102, 980, 653.37, 18, 117.61, 980, 0, 0, 0, 0, 20},
                           {1403, 300, 300, 12, 36, 300, 5, 15, 39.6, 0, 0}}));

  // The header: ST 39,60, freight 10,00, the lines' discount 20,00; products (8.450,00) and IPI
  // (422,50) stay as typed: 8.450,00 + 10,00 + 422,50 + 39,60 - 20,00 = 8.902,10.
  EXPECT_DOUBLE_EQ(Cabecalho("SUBSTITUICAO_ICMS"), 39.6);
  EXPECT_DOUBLE_EQ(Cabecalho("FRETE"), 10);
  EXPECT_DOUBLE_EQ(Cabecalho("DESCONTOS"), 20);
  EXPECT_NEAR(Cabecalho("VALOR_TOTAL"), 8902.1, 1e-9);

  // ICMS: 2101 at 12 % 8.450,00 / 1.014,00 and at 7 % 510,00 / 35,70; 1102 at 18 % 653,37 /
  // 117,61; 1403 at 12 % 300,00 / 36,00. IPI: 2101 at 5 % 8.450,00 / 422,50 and at 10 % 510,00
  // / 51,00; 1403 at 5 % 300,00 / 15,00.
  const Linhas esperadas = {{1, 1, 1102, 653.37, 18, 117.61}, {1, 1, 1403, 300, 12, 36},
                            {1, 1, 2101, 510, 7, 35.7},       {1, 1, 2101, 8450, 12, 1014},
                            {2, 1, 1403, 300, 5, 15},         {2, 1, 2101, 8450, 5, 422.5},
                            {2, 1, 2101, 510, 10, 51}};
  EXPECT_EQ(Tributacao(), esperadas);

  // "Processar" on the taxes page: a typed line stays, an automatic one of another tax goes,
  // the lines come again the same.
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES (95911, "
      "95001, 1, 3, 2101, 250, 0, 0, 'M')");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES (95912, 95001, "
      "3, 1, 2101, 100, 1.65, 1.65)");
  d.b_gera_tributacao->Click();
  Linhas comDigitada = esperadas;
  comDigitada.insert(comDigitada.begin() + 4, {1, 3, 2101, 250, 0, 0});
  EXPECT_EQ(Tributacao(), comDigitada);

  // Line A ticked and deleted: the header loses its freight, the tax lines its ICMS and IPI.
  d.Q_Item_Entrada.Locate("CODIGO_MATERIAL", {Variant(95003.0)});
  d.Q_Item_Entrada.Edit();
  d.Q_Item_Entrada.FieldByName("SELECIONADO").SetAsInteger(1);
  d.Q_Item_Entrada.Post();
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_exclui_itemClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = 95003 "
                   "AND SEQUENCIAL_NOTA_ENTRADA = 95001"),
            0);
  EXPECT_DOUBLE_EQ(Cabecalho("DESCONTOS"), 20);
  EXPECT_DOUBLE_EQ(Cabecalho("FRETE"), 0);
  EXPECT_DOUBLE_EQ(Cabecalho("SUBSTITUICAO_ICMS"), 39.6);
  // 8.450,00 + 422,50 + 39,60 - 20,00 = 8.892,10.
  EXPECT_NEAR(Cabecalho("VALOR_TOTAL"), 8892.1, 1e-9);
  EXPECT_EQ(Tributacao(), (Linhas{{1, 1, 1102, 653.37, 18, 117.61},
                                  {1, 1, 1403, 300, 12, 36},
                                  {1, 1, 2101, 8450, 12, 1014},
                                  {1, 3, 2101, 250, 0, 0},
                                  {2, 1, 1403, 300, 5, 15},
                                  {2, 1, 2101, 8450, 5, 422.5}}));
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
