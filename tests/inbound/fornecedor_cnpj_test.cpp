// The supplier typed by CNPJ on demo invoice 95001: a CNPJ of one supplier fills it straight
// away; a CNPJ two suppliers share offers both, and the one picked (or none) is what stays.
#include "inbound/cabecalho_nota_entrada.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// Types a tax number into CGC_FORNECEDOR of an invoice held in edit mode, runs CarregaFornecedor,
// and reads the supplier fields back from the same dataset. The callback takes the place of the
// pick list: it receives the list's SQL and returns the chosen code, or null for no choice. SetUp
// has to run first, since it adds the second supplier that makes the CNPJ ambiguous.
class FornecedorCnpj : public NotaEntrada {
 protected:
  void SetUp() override {
    NotaEntrada::SetUp();
    Exec(
        "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, CGC, "
        "UF, SITUACAO) VALUES (95090, 'PECUARIA BOA VISTA FILIAL', 'J', '12345678000195', "
        "'MG', 'A')");
    lista_->AtualizaConsulta(95001);
    lista_->Q_Nota_Entrada.Edit();
  }
  data::DataSet& Nota() { return lista_->Q_Nota_Entrada; }
  std::string Texto(const char* campo) { return Nota().FieldByName(campo).AsString(); }
};

TEST_F(FornecedorCnpj, CnpjCompartilhadoEscolhidoNaLista) {
  struct Caso {
    Variant escolhido;
    std::string codigo, nome, uf, cgc;
  };
  const Caso casos[] = {
      {Variant(95090), "95090", "PECUARIA BOA VISTA FILIAL", "MG", "12345678000195"},
      {Variant(9001), "9001", "PECUARIA BOA VISTA LTDA", "SP", "12345678000195"},
      // Nothing picked: the supplier stays empty.
      {Variant::Null(), "", "", "", ""},
  };
  // The cases share one record, so each starts from what the last one left. With null after 9001,
  // the empty values expected show that filled fields were cleared, CGC_FORNECEDOR included.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    Nota().FieldByName("CGC_FORNECEDOR").SetAsString("12345678000195");
    std::string lista;
    entrada::CarregaFornecedor(*conn_, Nota(), true, [&](const std::string& sql) {
      lista = sql;
      return c.escolhido;
    });
    // Also fails if the callback never ran, because lista would still be empty.
    EXPECT_NE(lista.find("IN (9001, 95090)"), std::string::npos) << lista;
    EXPECT_EQ(Texto("CODIGO_FORNECEDOR"), c.codigo);
    EXPECT_EQ(Texto("CODIGO_CLIENTE_FORNECEDOR"), c.codigo);
    EXPECT_EQ(Texto("RAZAO_SOCIAL_FORNECEDOR"), c.nome);
    EXPECT_EQ(Texto("UF_CLIENTE_FORNECEDOR"), c.uf);
    EXPECT_EQ(Texto("CGC_FORNECEDOR"), c.cgc);
  }
}

TEST_F(FornecedorCnpj, CnpjDeUmSoFornecedorNaoAbreALista) {
  // Eleven digits, the length of a CPF, against the fourteen of a CNPJ.
  Nota().FieldByName("CGC_FORNECEDOR").SetAsString("12345678909");
  bool aberta = false;
  entrada::CarregaFornecedor(*conn_, Nota(), true, [&](const std::string&) {
    aberta = true;
    return Variant::Null();
  });
  EXPECT_FALSE(aberta);
  EXPECT_EQ(Texto("CODIGO_FORNECEDOR"), "9003");
  EXPECT_EQ(Texto("RAZAO_SOCIAL_FORNECEDOR"), "JOSE CARLOS PEREIRA");
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
