// The entry CFOPs an import offers and accepts, and how the mapped lines read the document:
// its encoding, grouped lines' PIS and COFINS bases and descriptions cut by characters.
#include "inbound/fechamento_nota_entrada.h"
#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {
namespace {

// The entry CFOPs offered and accepted: by the NF-e's document CFOP, by the CT-e carrier's
// state, or by the supplier's state; the category's exception of the recipient's state opens
// them all.
TEST_F(Importacao, CfopsPelaDirecaoEPelaExcecaoDaCategoria) {
  const auto lista = [&](const TImportacao& imp, const char* cfopDe) {
    TItemImportacao it;
    it.CfopDe = cfopDe;
    std::string r;
    auto st = conn_->Prepare(SqlPesquisaCfop(*conn_, imp, it));
    st->Execute();
    while (st->Next()) r += st->AsString(0) + " ";
    return r;
  };
  struct Caso {
    bool CTe;
    const char *UF, *CfopDe;
    bool Excecao;
    const char* Oferecidos;
  };
  for (const Caso& c :
       {Caso{false, "SP", "6102", false, "2101 2102 2352 2353 "},
        Caso{false, "SP", "5101", true, "1101 1102 1353 "},
        Caso{false, "SP", "7101", false, "3101 "},
        // No rule: the supplier (in SP) is out of the company's state.
        Caso{false, "SP", "1102", false, "2101 2102 2352 2353 3101 "},
        Caso{false, "SP", "1102", true, "1101 1102 1353 2101 2102 2352 2353 3101 "},
        Caso{true, "SP", "6353", false, "2101 2102 2352 2353 "},
        Caso{true, "EX", "7353", false, "3101 "},
        Caso{true, "MS", "5353", false, "1101 1102 1353 "},
        Caso{true, "MS", "5353", true, "1101 1102 1353 2101 2102 2352 2353 3101 "}}) {
    TImportacao imp;
    imp.CodigoEmpresa = 1;
    imp.Documento.CTe = c.CTe;
    imp.Documento.CNPJEmitente = "12345678000195";
    imp.UF = c.UF;
    imp.UfDestinatario = "MS";
    imp.ExcecaoUfCfop = c.Excecao;
    EXPECT_EQ(lista(imp, c.CfopDe), c.Oferecidos) << c.CTe << " " << c.UF << " " << c.CfopDe;
  }

  // The previous generation restricts a CT-e by its CFOP as an NF-e, and excepts no state.
  TImportacao anterior;
  anterior.CodigoEmpresa = 1;
  anterior.GeracaoAnterior = true;
  anterior.Documento.CTe = true;
  anterior.Documento.CNPJEmitente = "12345678000195";
  anterior.UF = anterior.UfDestinatario = "MS";
  anterior.ExcecaoUfCfop = true;
  EXPECT_EQ(lista(anterior, "6353"), "2101 2102 2352 2353 ");
  EXPECT_EQ(lista(anterior, "1353"), "2101 2102 2352 2353 3101 ");

  // A typed CFOP: offered passes; one of the wrong direction is refused by its direction, one
  // of the right direction that is not registered only reports false.
  TImportacao nfe;
  nfe.CodigoEmpresa = 1;
  TItemImportacao it;
  it.CfopDe = "6102";
  it.CfopPara = "2102";
  EXPECT_TRUE(CfopPermitido(*conn_, nfe, it));
  it.CfopPara = "2999";
  EXPECT_FALSE(CfopPermitido(*conn_, nfe, it));
  it.CfopPara = "1101";
  EXPECT_THROW(CfopPermitido(*conn_, nfe, it), Exception);
  it.CfopPara.clear();
  EXPECT_TRUE(CfopPermitido(*conn_, nfe, it));

  // The exception is the category's only when it permits interstate transport.
  TImportacao cte = CTePreparado("cte_300.xml");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.CATEGORIA_EXCECAO_UF_CFOP (SEQUENCIAL_CATEGORIA_ENTRADA, UF) VALUES "
      "(2, 'MS')");
  SecoesCategoria(*conn_, cte);
  EXPECT_FALSE(cte.ExcecaoUfCfop);
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET PERMITIR_TRANSP_INTERESTADUAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 2");
  SecoesCategoria(*conn_, cte);
  EXPECT_TRUE(cte.ExcecaoUfCfop);
  cte.UfDestinatario = "SP";
  SecoesCategoria(*conn_, cte);
  EXPECT_FALSE(cte.ExcecaoUfCfop);
}

// The entry CFOP's direction: an NF-e by its document CFOP, a CT-e by the carrier's state
// unless the category excepts the recipient's.
TEST(ValidaCfopOperacao, DirecaoDaOperacao) {
  struct Caso {
    bool CTe;
    const char *UF, *CfopDe, *CfopPara, *Uso;  // Uso: empty when it passes
    bool Excecao = false, Anterior = false;
  };
  for (const Caso& c :
       {Caso{false, "", "6102", "1102", "Fora do Estado"}, Caso{false, "", "6102", "2102", ""},
        Caso{false, "", "7101", "1101", "em Exportação"}, Caso{false, "", "7101", "3101", ""},
        Caso{false, "", "5102", "2102", "Dentro do Estado"}, Caso{false, "", "1102", "2102", ""},
        Caso{true, "MS", "5353", "2353", "Dentro do Estado"},
        Caso{true, "SP", "6353", "1353", "Fora do Estado"}, Caso{true, "SP", "6353", "2353", ""},
        Caso{true, "MS", "5353", "2353", "", true},
        // The previous generation reads a CT-e by its CFOP, whatever the states.
        Caso{true, "MS", "6353", "1353", "Fora do Estado", false, true},
        Caso{true, "MS", "6353", "2353", "", false, true},
        Caso{true, "SP", "1353", "1353", "", false, true}}) {
    TImportacao imp;
    imp.Documento.CTe = c.CTe;
    imp.ExcecaoUfCfop = c.Excecao;
    imp.GeracaoAnterior = c.Anterior;
    imp.UF = c.UF;
    imp.UfDestinatario = "MS";
    TItemImportacao it;
    it.CfopDe = c.CfopDe;
    it.CfopPara = c.CfopPara;
    std::string erro;
    try {
      ValidaCfopOperacao(imp, it);
    } catch (const Exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, *c.Uso
                        ? std::string(c.Anterior ? "" : " - ") + "O CFOP informado " + c.CfopPara +
                              " está inválido para esta operação! Somente é permitido gravar "
                              "CFOP de Entrada para utilização " +
                              c.Uso + "! Por favor, verifique!"
                        : "")
        << c.CfopDe << " " << c.CfopPara;
  }
}

// A supplier's NF-e in Windows-1252, declared so or (Latin-1) not declared at all: its accents
// are read; the declared one is imported and its XML kept in UTF-8, saying so; the invoice
// written is the same.
TEST_F(Importacao, NFeEmWindows1252ImportaComOsAcentos) {
  std::string utf8 = Fixture("nfe_1234.xml");
  const auto troca = [&](const std::string& de, const std::string& para) {
    ASSERT_NE(utf8.find(de), std::string::npos) << de;
    utf8.replace(utf8.find(de), de.size(), para);
  };
  troca("FRIGORIFICO PAULISTA LTDA", "FRIGORÍFICO SÃO JOSÉ AÇOUGUE LTDA");
  std::string declarado = utf8, semDeclaracao = utf8;
  declarado.replace(0, declarado.find("?>") + 2,
                    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
  semDeclaracao.erase(0, semDeclaracao.find("?>") + 2);
  // Latin-1 without a declaration is read as the declared text is.
  EXPECT_EQ(LeDocumentoXml(Utf8ToCp1252(semDeclaracao)).NomeEmitente,
            "FRIGORÍFICO SÃO JOSÉ AÇOUGUE LTDA");
  const std::string bytes = Utf8ToCp1252(declarado);
  EXPECT_EQ(LeDocumentoXml(bytes).NomeEmitente, "FRIGORÍFICO SÃO JOSÉ AÇOUGUE LTDA");
  TImportacao imp = NFePreparada(bytes);
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(Gravado(), Fixture("golden/nfe_1234.txt"));
  EXPECT_EQ(conn_->SelectValue("SELECT ARQUIVO_XML FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8.substr(utf8.find("?>") + 2));
}

// Two lines of one material become one item whose PIS and COFINS are the rates over the
// summed base: 20,20 x 1,65 % = 0,3333 gives 0,33 (the lines' own 0,17 + 0,17 would be 0,34),
// 20,20 x 7,6 % = 1,5352 gives 1,54.
TEST_F(Importacao, ItemDeLinhasAgrupadasTemPisECofinsDaBaseSomada) {
  std::string xml = Fixture("nfe_1234.xml");
  auto troca = [&xml](const std::string& de, const std::string& para) {
    for (size_t p; (p = xml.find(de)) != std::string::npos;) xml.replace(p, de.size(), para);
  };
  troca("<PIS><PISNT><CST>07</CST></PISNT></PIS>",
        "<PIS><PISAliq><CST>01</CST><vBC>10.10</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS>"
        "</PISAliq></PIS>");
  troca("<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>",
        "<COFINS><COFINSAliq><CST>01</CST><vBC>10.10</vBC><pCOFINS>7.60</pCOFINS>"
        "<vCOFINS>0.77</vCOFINS></COFINSAliq></COFINS>");
  TImportacao imp = NFePreparada(xml);
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoPara == 5002) it.CofinsPara = "50";
  const double nota = Grava(*conn_, imp, kHoje);
  const std::string esperado =
      "ITEM_ENTRADA|BASE_CALCULO_PIS=20.2|ALIQUOTA_PIS=1.65|VALOR_PIS_NFE=0.33|"
      "BASE_CALCULO_COFINS=20.2|ALIQUOTA_COFINS=7.6|VALOR_COFINS_NFE=1.54\n";
  const auto pisCofins = [&] {
    return Linhas("ITEM_ENTRADA",
                  "BASE_CALCULO_PIS, ALIQUOTA_PIS, VALOR_PIS_NFE, BASE_CALCULO_COFINS, "
                  "ALIQUOTA_COFINS, VALOR_COFINS_NFE",
                  "1", "CODIGO_MATERIAL = 5002");
  };
  EXPECT_EQ(pisCofins(), esperado);
  // The closing's recalculation of the items keeps them.
  entrada::FechaNota(*conn_, nota, entrada::ContextoFechamento());
  EXPECT_EQ(pisCofins(), esperado);
}

// An item keeps the freight of all its lines, the rates and reductions the item form and the
// posting checks read (the percentage PIS/COFINS rates, the ST reduction, the withheld ST rate
// and its reduction) and its material's "IPI in the ICMS base".
TEST_F(Importacao, ItemGuardaFreteDasLinhasEAsAliquotasQueOFormularioLe) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE CODIGO_MATERIAL = "
      "5001");
  TImportacao imp = NFePreparada();
  for (TItemImportacao& it : imp.Itens) {
    if (it.ProdutoDe == "200") it.ValorFrete = 3;
    if (it.ProdutoDe == "300") it.ValorFrete = 2;
    if (it.ProdutoPara == 5002) {
      it.AliquotaIcmsStRetido = 18;
      it.AliquotaRedIcmsStRetido = 10;
    }
  }
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(Linhas("ITEM_ENTRADA",
                   "CODIGO_MATERIAL, VALOR_FRETE, ALIQUOTA_PERCENTUAL_PIS, "
                   "ALIQUOTA_PERCENTUAL_COFINS, ALIQUOTA_REDUCAO_ICMS_ST, "
                   "ALIQUOTA_ICMS_ST_RETIDO, ALIQUOTA_RED_ICMS_ST_RETIDO, "
                   "DESTACA_IPI_BASE_CALCULO_ICMS",
                   "CODIGO_MATERIAL"),
            "ITEM_ENTRADA|CODIGO_MATERIAL=5001|VALOR_FRETE=0|ALIQUOTA_PERCENTUAL_PIS=1.65|"
            "ALIQUOTA_PERCENTUAL_COFINS=7.6|ALIQUOTA_REDUCAO_ICMS_ST=0|"
            "ALIQUOTA_ICMS_ST_RETIDO=0|ALIQUOTA_RED_ICMS_ST_RETIDO=0|"
            "DESTACA_IPI_BASE_CALCULO_ICMS=1\n"
            "ITEM_ENTRADA|CODIGO_MATERIAL=5002|VALOR_FRETE=5|ALIQUOTA_PERCENTUAL_PIS=0|"
            "ALIQUOTA_PERCENTUAL_COFINS=0|ALIQUOTA_REDUCAO_ICMS_ST=33.33|"
            "ALIQUOTA_ICMS_ST_RETIDO=18|ALIQUOTA_RED_ICMS_ST_RETIDO=10|"
            "DESTACA_IPI_BASE_CALCULO_ICMS=0\n");
}

// Descriptions are cut by characters: a product of the document and a material whose accents
// straddle the 40th and 60th bytes keep their first 40 and 60 characters, and the learned code
// of the material is stored with its description whole up to there.
TEST_F(Importacao, DescricoesCortadasPorCaracteres) {
  const std::string produto = std::string(39, 'C') + "ÃO BOVINO";
  const std::string material = std::string(59, 'M') + "ÇÃO";
  conn_->ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET DESCRICAO = :D WHERE CODIGO_MATERIAL = 5001",
                 {Variant(material)});
  std::string xml = Fixture("nfe_1234.xml");
  const std::string antes = "CARNE BOVINA CONGELADA";
  xml.replace(xml.find(antes), antes.size(), produto);
  TImportacao imp = NFePreparada(xml);
  const auto carne = std::find_if(imp.Itens.begin(), imp.Itens.end(),
                                  [](const TItemImportacao& it) { return it.ProdutoPara == 5001; });
  ASSERT_NE(carne, imp.Itens.end());
  EXPECT_EQ(carne->ProdutoDescricao, std::string(39, 'C') + "Ã");
  EXPECT_EQ(carne->DescricaoProdutoPara, std::string(59, 'M') + "Ç");
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(conn_
                ->SelectValue(
                    "SELECT DESCRICAO FROM KAPRO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = "
                    "5001 AND CODIGO_FORNECEDOR = 100")
                .AsString(),
            std::string(59, 'M') + "Ç");
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
