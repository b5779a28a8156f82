// The nature of operation of demo invoice 95001's taxes page (supplier and company both in SP):
// the page shows its tax lines' nature and name, a nature typed must exist and fit the parties'
// states (not on a freight invoice), "Processar" waits for a nature, and a clicked line shows
// its own.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class NaturezaTributacao : public NotaEntrada {
 protected:
  void SetUp() override {
    NotaEntrada::SetUp();
    for (const char* sql :
         {"DELETE FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO IN (2101, "
          "1101, 1556)",
          "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
          "TIPO_NATUREZA, OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')",
          "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
          "TIPO_NATUREZA, OPERACAO) VALUES (1101, 'COMPRA FORA DO ESTADO', 'FE', 'E')",
          "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
          "TIPO_NATUREZA, OPERACAO) VALUES (1556, 'COMPRA DE MATERIAL DE USO', 'DE', 'E')",
          "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
          "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
          "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) VALUES "
          "(95921, 95001, 1, 3, 1556, 100, 0, 0, 'M')"})
      Exec(sql);
  }
  // The nature typed into the page and left.
  void Digita(TF_Nota_Entrada_Detalhe_Novo& d, const std::string& natureza) {
    d.Edit1->SetText(natureza);
    d.Edit1Exit();
  }
  std::string Rotulo(TF_Nota_Entrada_Detalhe_Novo& d) { return d.Label32->text().toStdString(); }
};

// On the demo as loaded, the taxes page of 95001 opens on its lines' nature 2101 with no refusal.
TEST_F(NotaEntrada, PaginaDeImpostosDoDemoAbreNaNaturezaDasLinhas) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.EntraImpostos();
  EXPECT_EQ(dialogs_.Messages().size(), 0u) << UltimaMensagem();
  EXPECT_EQ(d.Edit1->Text(), "2101");
  EXPECT_EQ(d.Label32->text().toStdString(), "COMPRA PARA INDUSTRIALIZACAO");
}

TEST_F(NaturezaTributacao, NaturezaDaPaginaEChecadaPelosEstados) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.EntraImpostos();
  // The first nature of the invoice's lines (1556 before the demo's 2101).
  EXPECT_EQ(d.Edit1->Text(), "1556");
  EXPECT_EQ(Rotulo(d), "COMPRA DE MATERIAL DE USO");
  EXPECT_TRUE(d.b_gera_tributacao->isEnabled());
  EXPECT_EQ(dialogs_.Messages().size(), 0u) << UltimaMensagem();

  // An unknown nature and one from outside the state on an invoice within it are refused and
  // mark the divergence.
  const struct {
    const char* natureza;
    const char* mensagem;
  } recusas[] = {{"9999", "CFOP inexistente !"},
                 {"1101", "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!"}};
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.natureza);
    d.encontrouDivergencia = false;
    const size_t antes = dialogs_.Messages().size();
    Digita(d, r.natureza);
    ASSERT_EQ(dialogs_.Messages().size(), antes + 1);
    EXPECT_EQ(UltimaMensagem(), r.mensagem);
    EXPECT_TRUE(d.encontrouDivergencia);
  }

  // A nature within the state takes its name; "Processar" waits for a nature other than 0.
  Digita(d, "2101");
  EXPECT_EQ(Rotulo(d), "COMPRA PARA INDUSTRIALIZACAO");
  for (const char* vazia : {"", "0"}) {
    Digita(d, vazia);
    EXPECT_FALSE(d.b_gera_tributacao->isEnabled()) << vazia;
  }

  // A freight invoice checks no states.
  lista_->Q_Nota_Entrada.FieldByName("EH_FRETE").SetAsFloat(1);
  const size_t antes = dialogs_.Messages().size();
  Digita(d, "1101");
  EXPECT_EQ(dialogs_.Messages().size(), antes);
  EXPECT_EQ(Rotulo(d), "COMPRA FORA DO ESTADO");
}

TEST_F(NaturezaTributacao, LinhaClicadaMostraSuaNatureza) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.EntraImpostos();
  // The items' lines (2101) beside the typed one.
  d.b_gera_tributacao->Click();
  EXPECT_EQ(d.Edit1->Text(), "1556");
  ASSERT_TRUE(d.Q_Grid_Tributacao.Locate("CODIGO_NATUREZA_OPERACAO", {Variant(2101.0)}));
  emit d.grd_Tributacao->clicked(d.grd_Tributacao->currentIndex());
  EXPECT_EQ(d.Edit1->Text(), "2101");
  EXPECT_EQ(Rotulo(d), "COMPRA PARA INDUSTRIALIZACAO");
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
