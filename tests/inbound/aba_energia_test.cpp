// The energy page of demo invoice 95001 (company 1): shown for the energy and utility models,
// which take the company's connection type and voltage group where the invoice has none; any
// other model hides it and zeroes both.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// Each test writes the company defaults and the invoice's own codes to the tables first and then
// opens the detail form. Campo and Nulo read the list's invoice dataset afterwards, so they see
// what opening the form left there and not just what Prepara stored.
class AbaEnergia : public NotaEntrada {
 protected:
  // The invoice's pair comes first and the company's pair second, both as type then group. All
  // four are Variants, so a swapped pair compiles and only the expected values show it. Call it
  // before Abre.
  void Prepara(const char* modelo, const Variant& tipo, const Variant& grupo,
               const Variant& tipoPadrao, const Variant& grupoPadrao) {
    Exec(
        "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET CODIGO_TIPO_LIGACAO = :T, "
        "CODIGO_GRUPO_TENSAO = :G WHERE CODIGO_EMPRESA = 1",
        {tipoPadrao, grupoPadrao});
    Exec(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_MODELO_DOCUMENTO = :M, CODIGO_TIPO_LIGACAO = "
        ":T, CODIGO_GRUPO_TENSAO = :G WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
        {Variant(std::string(modelo)), tipo, grupo});
  }
  // The tab is looked up by its page because visibility is asked by index. A page missing from the
  // control gives index -1, which reads as hidden.
  static bool Visivel(TF_Nota_Entrada_Detalhe_Novo& d) {
    return d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tbsEnergia));
  }
  double Campo(const char* nome) { return lista_->Q_Nota_Entrada.FieldByName(nome).AsFloat(); }
  bool Nulo(const char* nome) { return lista_->Q_Nota_Entrada.FieldByName(nome).IsNull(); }
};

TEST_F(AbaEnergia, ModeloDecideAPaginaEOsPadroesDaEmpresa) {
  const Variant n = Variant::Null();
  struct Caso {
    const char* modelo;
    Variant tipo, grupo, tipoPadrao, grupoPadrao;
    bool visivel;
    double tipoFinal, grupoFinal;
  };
  // Type and group are decided apart. In the first case the type is null and takes the default 2,
  // while the group keeps its 5 although the default is 0. In the second, a type of 0 on the
  // invoice counts as empty and becomes 2. Model 55 loses its own 3 and 8.
  const Caso casos[] = {
      // The group chosen stays; a zero default is no default.
      {"06", n, Variant(5), Variant(2), Variant(0), true, 2, 5},
      {"66", Variant(0), n, Variant(2), Variant(7), true, 2, 7},
      {"28", Variant(3), n, n, Variant(9), true, 3, 9},
      {"29", Variant(1), Variant(4), Variant(2), Variant(7), true, 1, 4},
      {"55", Variant(3), Variant(8), Variant(2), Variant(7), false, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    Prepara(c.modelo, c.tipo, c.grupo, c.tipoPadrao, c.grupoPadrao);
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    EXPECT_EQ(Visivel(d), c.visivel);
    EXPECT_EQ(Campo("CODIGO_TIPO_LIGACAO"), c.tipoFinal);
    EXPECT_EQ(Campo("CODIGO_GRUPO_TENSAO"), c.grupoFinal);
    EXPECT_FALSE(Nulo("CODIGO_TIPO_LIGACAO"));
    // Every case reopens the same invoice through the same dataset, so the changes of this one are
    // dropped before the next Prepara and Abre.
    lista_->Q_Nota_Entrada.Cancel();
  }
}

// A null default and a zero default end alike: the field stays null. It does not become the zero
// that a hidden page gets.
TEST_F(AbaEnergia, SemPadraoOCampoVazioFicaVazio) {
  Prepara("06", Variant::Null(), Variant::Null(), Variant::Null(), Variant(0));
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(Visivel(d));
  EXPECT_TRUE(Nulo("CODIGO_TIPO_LIGACAO"));
  EXPECT_TRUE(Nulo("CODIGO_GRUPO_TENSAO"));
}

TEST_F(AbaEnergia, TrocaDoModeloAbreAPaginaComAsListas) {
  Exec(
      "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO, "
      "DESCRICAO, ELETRONICO) VALUES (9596, '06', 'NOTA FISCAL DE ENERGIA ELETRICA', 0)");
  Prepara("55", Variant::Null(), Variant::Null(), Variant(3), Variant(12));
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_FALSE(Visivel(d));
  EXPECT_EQ(Campo("CODIGO_TIPO_LIGACAO"), 0);
  // Setting the field does not run the form's rule here, so the exit handler is called by hand, as
  // if the user had left the model field.
  lista_->Q_Nota_Entrada.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("06");
  d.DBEdtModeloDocumentoExit();
  EXPECT_TRUE(Visivel(d));
  // Model 55 had put zeros in both fields on opening. They count as empty now, so the change to 06
  // brings in the defaults 3 and 12.
  EXPECT_EQ(Campo("CODIGO_TIPO_LIGACAO"), 3);
  EXPECT_EQ(Campo("CODIGO_GRUPO_TENSAO"), 12);
  // The three connection types and the fourteen voltage groups, by code.
  EXPECT_EQ(d.Q_TipoLigacao.RecordCount(), 3);
  EXPECT_EQ(d.Q_GrupoTensao.RecordCount(), 14);
  d.Q_GrupoTensao.Last();
  EXPECT_EQ(d.Q_GrupoTensao.FieldByName("DESCRICAO").AsString(),
            "B4b - Iluminação Pública - bulbo de lâmpada");
  // Back to an NF-e: hidden, both zero.
  lista_->Q_Nota_Entrada.FieldByName("CODIGO_MODELO_DOCUMENTO").SetAsString("55");
  d.DBEdtModeloDocumentoExit();
  EXPECT_FALSE(Visivel(d));
  EXPECT_EQ(Campo("CODIGO_GRUPO_TENSAO"), 0);
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
