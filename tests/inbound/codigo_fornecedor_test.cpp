// The supplier's product codes an import learns and the next import of the same supplier looks
// up: each code is kept as the document sends it, letters and hyphens included.
#include <algorithm>

#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {
namespace {

void Troca(std::string& texto, const std::string& de, const std::string& para) {
  for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += para.size())
    texto.replace(p, de.size(), para);
}

class CodigoFornecedor : public Importacao {
 public:
  // The NF-e 1234 of supplier 100 under the four-digit number `numero` (and a key of its own),
  // its first line sent with the supplier's code `codigo`.
  static std::string NFe(const std::string& numero, const std::string& codigo) {
    std::string xml = Fixture("nfe_1234.xml");
    Troca(xml, "<cProd>ABC-100</cProd>", "<cProd>" + codigo + "</cProd>");
    Troca(xml, "<nNF>1234</nNF>", "<nNF>" + numero + "</nNF>");
    Troca(xml, "<nFat>1234</nFat>", "<nFat>" + numero + "</nFat>");
    Troca(xml, "0000012341000012345", "00000" + numero + "10000" + numero + "5");
    return xml;
  }

  // The material the lookup finds for the invoice's first line (0 when none).
  double Achado(const std::string& xml) {
    TImportacao imp = NFeCarregada(xml);
    MapeiaItens(*conn_, imp);
    return std::find_if(imp.Itens.begin(), imp.Itens.end(),
                        [](const TItemImportacao& it) { return it.id_item == 1; })
        ->ProdutoPara;
  }

  // The invoice completed as the user does (the meat's line sent as `carne` mapped by hand)
  // and saved.
  void Importa(const std::string& xml, const std::string& carne = "") {
    TImportacao imp = NFePreparada(xml, carne);
    EXPECT_GT(Grava(*conn_, imp, kHoje), 0);
  }
};

// The meat is linked as MT-01; the clerk links MT-02 to it as well, as the refusal of an
// unmapped line asks. An invoice with MT-02 leaves the MT-01 link alone, so the next one with
// MT-01 still finds the meat.
TEST_F(CodigoFornecedor, UmSegundoCodigoDoMaterialNaoApagaOPrimeiro) {
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
        "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_MATERIAL_FORNECEDOR) VALUES (901, 100, 5001, 'CARNE BOVINA', 'KG', 'MT-01')",
        "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
        "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_MATERIAL_FORNECEDOR) VALUES (902, 100, 5001, 'CARNE BOVINA', 'KG', 'MT-02')"})
    conn_->ExecSQL(sql);
  for (const auto& [numero, codigo] :
       {std::pair{"2001", "MT-02"}, {"2002", "MT-01"}, {"2003", "MT-02"}}) {
    SCOPED_TRACE(codigo);
    const std::string xml = NFe(numero, codigo);
    EXPECT_EQ(Achado(xml), 5001);
    Importa(xml);
  }
  EXPECT_EQ(Linhas("MATERIAL_FORNECEDOR",
                   "SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR",
                   "1", "CODIGO_MATERIAL = 5001"),
            "MATERIAL_FORNECEDOR|SEQUENCIAL_MATERIAL_FORNECEDOR=901|CODIGO_FORNECEDOR=100|"
            "CODIGO_MATERIAL_FORNECEDOR=MT-01\n"
            "MATERIAL_FORNECEDOR|SEQUENCIAL_MATERIAL_FORNECEDOR=902|CODIGO_FORNECEDOR=100|"
            "CODIGO_MATERIAL_FORNECEDOR=MT-02\n");
  EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 3);
}

// A code the user mapped by hand on a first invoice is found by the supplier's next invoice
// without a new mapping; a code without digits is not learned.
TEST_F(CodigoFornecedor, OCodigoMapeadoAMaoAchaOMaterialNaProximaNota) {
  struct Caso {
    const char* codigo;
    const char* vinculos;
    double achado;
  };
  const Caso casos[] = {
      {"AB-123", "CODIGO_FORNECEDOR=100|CODIGO_MATERIAL_FORNECEDOR=AB-123\n", 5001},
      {"4455", "CODIGO_FORNECEDOR=100|CODIGO_MATERIAL_FORNECEDOR=4455\n", 5001},
      {"ABC", "", 0},
  };
  int numero = 3001;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const std::string primeira = NFe(std::to_string(numero++), c.codigo);
    EXPECT_EQ(Achado(primeira), 0);
    Importa(primeira, c.codigo);
    std::string vinculos =
        Linhas("MATERIAL_FORNECEDOR", "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR", "1",
               "CODIGO_MATERIAL = 5001");
    Troca(vinculos, "MATERIAL_FORNECEDOR|", "");
    EXPECT_EQ(vinculos, c.vinculos);
    EXPECT_EQ(Achado(NFe(std::to_string(numero++), c.codigo)), c.achado);
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = 5001");
  }
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
