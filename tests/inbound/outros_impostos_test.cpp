// The other taxes of demo invoice 95001 (8.872,50, category 9501, company 1 in Brazil): the
// checks before a line is stored, the tax types a line may take and the lines the page lists.
#include <QRadioButton>

#include "inbound/forms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "inbound/outros_impostos_nota_entrada.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class OutrosImpostos : public NotaEntrada {
 protected:
  void SetUp() override {
    NotaEntrada::SetUp();
    for (const char* sql :
         {// IRRF withheld and declared; INSS at a fixed 11 %; a cumulative-base ISS; one
          // of another category only; a type of no country.
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
          "RETENCAO_FONTE, INCLUIR_DIRF) VALUES (60, 'IRRF', 1, 1, 1)",
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
          "TIPO_ALIQUOTA_IMP_RETENCAO, ALIQUOTA_FIXA_IMP_RETENCAO) VALUES (61, 'INSS', 1, "
          "'F', 11)",
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
          "BASE_CALCULO_CUMULATIVA) VALUES (62, 'FUNRURAL', 1, 1)",
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
          "PERMITIR_TODAS_CATEGORIAS) VALUES (63, 'SENAR', 1, 0)",
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA) "
          "VALUES (64, 'SEM PAIS', 1)",
          "INSERT INTO KAPRO_FIS.PAIS_TIPO_IMPOSTO (ID_PAIS, CODIGO_TIPO_IMPOSTO) SELECT "
          "E.ID_PAIS, T.CODIGO_TIPO_IMPOSTO FROM KAPRO_FIS.EMPRESA E, KAPRO_FIS.TIPO_IMPOSTO T "
          "WHERE E.CODIGO_EMPRESA = 1 AND T.CODIGO_TIPO_IMPOSTO IN (3, 60, 61, 62, 63)",
          "INSERT INTO KAPRO_FIS.TIPO_RETENCAO_IRRF (ID_TIPO_RETENCAO_IRRF, CODIGO_RETENCAO, "
          "DESCRICAO) VALUES (1, 1708, 'SERVICOS PROFISSIONAIS')",
          "INSERT INTO KAPRO_FIS.TIPO_RETENCAO_IRRF (ID_TIPO_RETENCAO_IRRF, CODIGO_RETENCAO, "
          "DESCRICAO) VALUES (2, 5952, 'CSRF')",
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO_RET_PERMITIDO (ID_TIPO_RETENCAO_IRRF, "
          "CODIGO_TIPO_IMPOSTO) VALUES (1, 60)"})
      Exec(sql);
    if (Numero("SELECT COUNT(*) FROM KAPRO_FIS.TIPO_IMPOSTO WHERE CODIGO_TIPO_IMPOSTO = 3") == 0)
      Exec(
          "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA) VALUES "
          "(3, 'PIS', 1)");
  }
};

// What each line gets before it is stored: the refusal, or nothing.
TEST_F(OutrosImpostos, LinhaRecusadaOuGravada) {
  ASSERT_EQ(entrada::CodigoPaisEmpresa(*conn_, Variant(1.0)), "55");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& q = d.Q_Outra_Tributacao;
  struct Caso {
    const char* nome;
    double tipo;
    Variant retencao;
    double base;
    const char* mensagem;  // "" the line posts
  };
  const Caso casos[] = {
      {"PIS não é outro imposto", 3, Variant(), 100, "Tipo imposto inválido !"},
      {"tipo de nenhum país", 64, Variant(), 100, "Tipo imposto inválido !"},
      {"tipo de outra categoria", 63, Variant(), 100, "Tipo imposto inválido !"},
      {"IRRF sem código de retenção", 60, Variant(), 100,
       "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique."},
      {"retenção de outro imposto", 60, Variant(5952.0), 100,
       "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro "
       "de Tipo Imposto!"},
      {"base acima do total", 61, Variant(), 8872.51,
       "ATENÇÃO: a base de cálculo informada (8872,51) está maior que o total da nota "
       "(8872,50)"},
      // 8.872,504 is 8.872,50 to the cent.
      {"base igual ao total nos centavos", 61, Variant(), 8872.504, ""},
      {"base cumulativa acima do total", 62, Variant(), 10000, ""},
      {"IRRF com sua retenção", 60, Variant(1708.0), 8872.5, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dialogs_ = ui::RecordingDialogs();
    q.Insert();
    q.FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(c.tipo);
    q.FieldByName("CODIGO_RETENCAO").SetValue(c.retencao);
    q.FieldByName("BASE_CALCULO").SetAsFloat(c.base);
    q.FieldByName("ALIQUOTA").SetAsFloat(1.5);
    if (std::string(c.mensagem).empty()) {
      q.Post();
      EXPECT_EQ(UltimaMensagem(), "");
    } else {
      EXPECT_THROW(q.Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      q.Cancel();
    }
  }
  q.ApplyUpdates();
  q.CommitUpdates();
  // The IRRF is withheld (not shown on the document) under its retention; every typed line is
  // the user's ('M'); null amounts are stored as 0.
  EXPECT_EQ(Valor("SELECT DESTACADO || '/' || ID_TIPO_RETENCAO_IRRF || '/' || ORIGEM || '/' || "
                  "IMPOSTO_CREDITADO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_TIPO_IMPOSTO = 60")
                .AsString(),
            "0/1/M/0");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M' AND DESTACADO = 1"),
            2);
  // The items' taxes generated again keep the typed lines, and the page lists them, not ICMS.
  d.b_gera_tributacaoClick();
  d.AbreOutrosImpostos();
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_TRUE(d.b_modifica_tributacao->isEnabled());
  EXPECT_TRUE(d.b_del_tributacao->isEnabled());
  // A line the generation made can be neither changed nor deleted.
  Exec("UPDATE KAPRO_MAT.TRIBUTACAO_ENTRADA SET ORIGEM = NULL WHERE CODIGO_TIPO_IMPOSTO = 62");
  d.AbreOutrosImpostos();
  ASSERT_TRUE(q.Locate("CODIGO_TIPO_IMPOSTO", {Variant(62.0)}));
  EXPECT_FALSE(d.b_modifica_tributacao->isEnabled());
  EXPECT_FALSE(d.b_del_tributacao->isEnabled());
  // "Processar" makes the automatic lines again: that one goes, the typed ones stay.
  d.b_gera_tributacaoClick();
  d.AbreOutrosImpostos();
  EXPECT_FALSE(q.Locate("CODIGO_TIPO_IMPOSTO", {Variant(62.0)}));
  EXPECT_EQ(q.RecordCount(), 2);
}

// The type's exit: its name, a fixed rate, the retention a declared type asks for, a type of
// another category refused; the value is the rate over the base until it is typed.
TEST_F(OutrosImpostos, TipoERetencaoDoDialogo) {
  entrada::TipoOutroImposto t =
      entrada::LeTipoOutroImposto(*conn_, Variant(61.0), Variant(9501.0), false);
  EXPECT_TRUE(t.Existe);
  EXPECT_TRUE(t.AliquotaFixa);
  EXPECT_DOUBLE_EQ(t.Aliquota, 11);
  EXPECT_EQ(t.Recusa, "");
  t = entrada::LeTipoOutroImposto(*conn_, Variant(63.0), Variant(9501.0), false);
  EXPECT_EQ(t.Recusa,
            "Atenção! Este tipo de imposto não é permitido para esta operação de entrada! "
            "Verifique o cadastro de Tipo Imposto!");
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA (CODIGO_TIPO_IMPOSTO, "
      "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (63, 9501)");
  EXPECT_EQ(entrada::LeTipoOutroImposto(*conn_, Variant(63.0), Variant(9501.0), false).Recusa, "");
  // PIS is not offered to an ordinary invoice.
  EXPECT_FALSE(entrada::LeTipoOutroImposto(*conn_, Variant(3.0), Variant(9501.0), false).Existe);
  EXPECT_EQ(entrada::BuscaRetencao(*conn_, Variant(0.0), Variant(60.0)).Recusa,
            "Atenção! Código Retenção não localizado. Por favor verifique.");
  EXPECT_EQ(entrada::BuscaRetencao(*conn_, Variant(1708.0), Variant(60.0)).Descricao,
            "SERVICOS PROFISSIONAIS");

  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& q = d.Q_Outra_Tributacao;
  TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo& f =
      *d.F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
  q.Insert();
  q.FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(61);
  f.DBEdit4Exit();
  EXPECT_EQ(q.FieldByName("NOME_IMPOSTO").AsString(), "INSS");
  EXPECT_DOUBLE_EQ(q.FieldByName("ALIQUOTA").AsFloat(), 11);
  EXPECT_FALSE(f.DBEdit2->isEnabled());
  EXPECT_FALSE(f.PanelCodigoRetencao->isVisible());
  // 11 % of 1.234,56 = 135,8016.
  q.FieldByName("BASE_CALCULO").SetAsFloat(1234.56);
  f.DBEdit1Exit();
  EXPECT_DOUBLE_EQ(q.FieldByName("IMPOSTO_CREDITADO").AsFloat(), 135.8016);
  // Typed and released, the value stays while base and rate do not change.
  q.FieldByName("LIBERADO_IMPOSTO_CREDITADO").SetAsFloat(1);
  q.FieldByName("IMPOSTO_CREDITADO").SetAsFloat(130);
  f.DBEdit1Exit();
  EXPECT_DOUBLE_EQ(q.FieldByName("IMPOSTO_CREDITADO").AsFloat(), 130);
  // A new base unchecks the box and computes again.
  q.FieldByName("BASE_CALCULO").SetAsFloat(1000);
  f.DBEdit1Exit();
  EXPECT_DOUBLE_EQ(q.FieldByName("LIBERADO_IMPOSTO_CREDITADO").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(q.FieldByName("IMPOSTO_CREDITADO").AsFloat(), 110);
  q.Cancel();
}

// Entering the taxes page of 95001 without tax lines generates them from the items (ICMS 12 %
// of 6.400,00 + 2.050,00 = 1.014,00; IPI 5 % = 422,50); deleting one keeps the other, deleting
// the last generates them again; an empty grid has nothing to delete.
TEST_F(OutrosImpostos, LinhasDosItensNaEntradaDaPagina) {
  Exec("DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.EntraImpostos();
  data::Query& g = d.Q_Grid_Tributacao;
  auto linhas = [&] {
    std::string r;
    auto st = conn_->Prepare(
        "SELECT CODIGO_TIPO_IMPOSTO, BASE_CALCULO, IMPOSTO_CREDITADO FROM "
        "KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY "
        "CODIGO_TIPO_IMPOSTO");
    st->Execute();
    while (st->Next())
      r += FormatFloat("0", st->AsFloat(0)) + ":" + FormatFloat("0.00", st->AsFloat(1)) + "/" +
           FormatFloat("0.00", st->AsFloat(2)) + ";";
    return r;
  };
  EXPECT_EQ(linhas(), "1:8450,00/1014,00;2:8450,00/422,50;");
  ASSERT_EQ(g.RecordCount(), 2);
  ASSERT_TRUE(g.Locate("CODIGO_TIPO_IMPOSTO", {Variant(2.0)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_exclui_tributacaoClick();
  EXPECT_EQ(linhas(), "1:8450,00/1014,00;");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.b_exclui_tributacaoClick();
  EXPECT_EQ(linhas(), "1:8450,00/1014,00;2:8450,00/422,50;");
  Exec("DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  g.Close();
  g.Open();
  EXPECT_THROW(d.b_exclui_tributacaoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Não existe Tributação gerada para ser removida!");
}

// The tax group is named by the company's country, at every show.
TEST_F(OutrosImpostos, GrupoDeImpostosPeloPais) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  EXPECT_EQ(Abre(95001).GrIcmsIpi->title().toStdString(), "IVA");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 1058");
  EXPECT_EQ(Abre(95001).GrIcmsIpi->title().toStdString(), " ICMS/IPI/PIS/COFINS/ISS ");
}

// A typed ICMS line of nature 2101: created as "Isentas" with its remark (the company's, or
// one for every company), only "Isentas" or "Outras" to choose, no rate nor value; "Processar"
// keeps it. Without a nature nothing is added.
TEST_F(OutrosImpostos, LinhaDigitadaDeIcms) {
  for (const char* sql :
       {"DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
        "INSERT INTO KAPRO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, "
        "SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
        "CODIGO_EMPRESA, OBSERVACAO) VALUES (95901, 2101, 1, 2, NULL, 'ISENTO: ART. 6')",
        "INSERT INTO KAPRO_MAT.OBSERVACAO_IMPOSTO (SEQUENCIAL_OBSERVACAO_IMPOSTO, "
        "SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
        "CODIGO_EMPRESA, OBSERVACAO) VALUES (95902, 2101, 1, 3, 2, 'OUTRAS DA EMPRESA 2')"})
    Exec(sql);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.EntraImpostos();
  ASSERT_EQ(d.Edit1->Text(), "2101");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Tributacao_Novo*>(w);
    ASSERT_NE(f, nullptr);
    data::DataSet& l = d.Q_Grid_Tributacao;
    EXPECT_EQ(l.FieldByName("CODIGO_TIPO_IMPOSTO").AsFloat(), 1);
    EXPECT_EQ(l.FieldByName("CODIGO_TIPO_TRIBUTACAO").AsFloat(), 2);
    EXPECT_TRUE(f->DBEditBase->isEnabled());
    EXPECT_FALSE(f->DBEditAliquota->isEnabled());
    EXPECT_FALSE(f->DBEditValor->isEnabled());
    const QList<QRadioButton*> tipos = f->cx->findChildren<QRadioButton*>();
    ASSERT_EQ(tipos.size(), 5);
    for (qsizetype i = 0; i < tipos.size(); ++i)
      EXPECT_EQ(tipos[i]->isEnabled(), i == 1 || i == 2) << i;
    l.FieldByName("BASE_CALCULO").SetAsFloat(500);
    // "Outras" has a remark of another company only; "Isentas" one for every company.
    tipos[2]->click();
    EXPECT_EQ(l.FieldByName("CODIGO_TIPO_TRIBUTACAO").AsFloat(), 3);
    EXPECT_EQ(l.FieldByName("OBSERVACOES").AsString(), "");
    tipos[1]->click();
    EXPECT_EQ(l.FieldByName("OBSERVACOES").AsString(), "ISENTO: ART. 6");
    f->B_Grava->Click();
  });
  d.b_adiciona_tributacaoClick();
  EXPECT_TRUE(runner.Done());
  const auto digitadas = [&] {
    return Valor(
               "SELECT CODIGO_TIPO_IMPOSTO || '/' || CODIGO_TIPO_TRIBUTACAO || '/' || "
               "CODIGO_NATUREZA_OPERACAO || '/' || BASE_CALCULO || '/' || ALIQUOTA || '/' || "
               "IMPOSTO_CREDITADO || '/' || OBSERVACOES FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'")
        .AsString();
  };
  EXPECT_EQ(digitadas(), "1/2/2101/500/0/0/ISENTO: ART. 6");
  ASSERT_TRUE(d.Q_Grid_Tributacao.Locate("CODIGO_TIPO_TRIBUTACAO", {Variant(2.0)}));
  EXPECT_EQ(d.Q_Grid_Tributacao.FieldByName("TRIBUTACAO").AsString(), "Isentas");
  d.b_gera_tributacaoClick();
  EXPECT_EQ(digitadas(), "1/2/2101/500/0/0/ISENTO: ART. 6");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            3);
  // No nature: the message, and no dialog.
  d.Edit1->SetText("");
  ui::ModalRunner nenhum;
  nenhum.SetFallback([](QWidget* w) {
    ADD_FAILURE() << "a dialog";
    w->close();
  });
  d.b_adiciona_tributacaoClick();
  EXPECT_EQ(UltimaMensagem(), "Informe a Natureza de Operação!");
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
