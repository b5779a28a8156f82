// Importing received NF-e XML into inbound invoices on a fresh database: reading the
// documents, the mapping by the category's DE-PARA and by learned supplier codes, the rows one
// NF-e import writes (against a golden table written by hand from the XML), the refusals
// before and inside the transaction, an import that fails at its titles leaving nothing, the
// purchase orders' costs, the category's sections, the supplier's advances and the CFOPs and
// tax situations the category proposes.
#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {
namespace {

TEST(DocumentoXml, LeCabecalhoItensImpostosEDuplicatasDaNFe) {
  const TDocumentoXml d = LeDocumentoXml(Fixture("nfe_1234.xml"));
  EXPECT_FALSE(d.CTe);
  EXPECT_EQ(d.Versao, "4.00");
  EXPECT_EQ(d.ChaveAcessoNFe, "NFe35261212345678000195550010000012341000012345");
  EXPECT_EQ(d.DataEmissao, "15/12/2026");
  EXPECT_EQ(d.Especie, "55");
  EXPECT_EQ(d.ValorTotal, "1340.00");
  EXPECT_EQ(d.PesoBruto, "110.000");
  EXPECT_EQ(d.ModFrete, "1");
  EXPECT_EQ(d.CNPJTomador, "98765432000110");
  ASSERT_EQ(d.Itens.size(), 3u);
  const TImpostosItem& a = d.Itens[0].Impostos;
  EXPECT_EQ(a.CstICMS, "000");
  EXPECT_EQ(a.BaseICMS, "1000.00");
  EXPECT_EQ(a.CstIPI, "50");
  EXPECT_EQ(a.ValorIPI, "50.00");
  EXPECT_EQ(a.CstPIS, "01");
  EXPECT_EQ(a.AliquotaCOFINS, "7.60");
  // ICMS20 gives the base reduction; the not-taxed groups give their CST only.
  const TImpostosItem& b = d.Itens[1].Impostos;
  EXPECT_EQ(b.CstICMS, "020");
  EXPECT_EQ(b.AliquotaICMSReducao, "33.33");
  EXPECT_EQ(b.CstIPI, "53");
  EXPECT_EQ(b.AliquotaIPI, "");
  EXPECT_EQ(b.CstCOFINS, "07");
  EXPECT_EQ(b.ValorCOFINS, "");
  ASSERT_EQ(d.Duplicatas.size(), 2u);
  EXPECT_EQ(d.Duplicatas[1].dVenc, "2026-12-10");
}

TEST(DocumentoXml, LeCTeDasDuasVersoesERecusaOQueNaoEDocumento) {
  for (const char* arquivo : {"cte_300.xml", "cte_400.xml"}) {
    const TDocumentoXml d = LeDocumentoXml(Fixture(arquivo));
    EXPECT_TRUE(d.CTe);
    // The 47-character Id loses its "CTe".
    EXPECT_EQ(d.ChaveAcessoNFe.size(), 44u) << arquivo;
    EXPECT_EQ(d.Especie, "57");
    EXPECT_EQ(d.ValorTotal, "250.00");
    EXPECT_EQ(d.UFFim, "MS");
    EXPECT_EQ(d.CNPJTomador, "98765432000110");
    EXPECT_EQ(d.ImpostosCTe.CstICMS, "00");
    ASSERT_EQ(d.ChavesReferenciadas.size(), 1u);
    ASSERT_EQ(d.Duplicatas.size(), 1u);
    EXPECT_EQ(d.Duplicatas[0].vDup, "250.00");
  }
  EXPECT_EQ(LeDocumentoXml(Fixture("cte_400.xml")).Versao, "4.00");
  for (const std::string& texto :
       {Fixture("malformado.xml"), std::string("<outro/>"), std::string("")}) {
    try {
      LeDocumentoXml(texto);
      ADD_FAILURE() << texto;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Arquivo XML inválido: ", 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(DataDoXml(""), "//");
}

// A date that names no day refuses the document with the field and the value, whichever date
// of the document it is.
TEST(DocumentoXml, DataImpossivelRecusaODocumentoComOCampoEOValor) {
  const struct {
    const char* arquivo;
    const char* de;
    const char* para;
    const char* motivo;
  } casos[] = {
      {"nfe_1234.xml", "<dVenc>2026-12-20<", "<dVenc>2027-13-45<",
       "o vencimento da duplicata 001 (dVenc) não é uma data válida: 2027-13-45"},
      {"nfe_1234.xml", "<dhEmi>2026-12-15T10:30", "<dhEmi>2026-02-30T10:30",
       "a data de emissão (ide/dhEmi) não é uma data válida: 2026-02-30T10:30:00-03:00"},
      {"nfe_1234.xml", "<dhEmi>2026-12-15T10:30", "<dhEmi>2026-12-15T25:30",
       "a data de emissão (ide/dhEmi) não é uma data válida: 2026-12-15T25:30:00-03:00"},
      {"cte_104_777.xml", "<dEmi>2010-11-09<", "<dEmi>09/11/2010<",
       "a data de emissão da nota 5555 (infNF/dEmi) não é uma data válida: 09/11/2010"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    std::string xml = Fixture(c.arquivo);
    ASSERT_NE(xml.find(c.de), std::string::npos);
    xml.replace(xml.find(c.de), std::strlen(c.de), c.para);
    try {
      LeDocumentoXml(xml, true);
      ADD_FAILURE() << "lido";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), "Arquivo XML inválido: " + std::string(c.motivo));
    }
  }
  EXPECT_EQ(LeDataXml("2027-02-28"), EncodeDate(2027, 2, 28));
  EXPECT_EQ(LeDataXml("2024-03-05T10:15:00-03:00"),
            EncodeDate(2024, 3, 5) + EncodeTime(10, 15, 0, 0).Value);
}

TEST_F(Importacao, MapeiaPorCodigoAprendidoEPeloDeParaDaCategoria) {
  TImportacao imp = Carregado("", Fixture("nfe_1234.xml"), 1);
  EXPECT_EQ(imp.codFornec, 100);
  EXPECT_EQ(imp.UfDestinatario, "MS");
  EXPECT_EQ(imp.DataEmissao, EncodeDate(2026, 12, 15));
  ASSERT_EQ(imp.Titulos.size(), 2u);
  MapeiaItens(*conn_, imp);
  ASSERT_EQ(imp.Itens.size(), 3u);
  // Unmapped lines come first (material 0), then the learned code 200.
  const TItemImportacao& carne = imp.Itens[0];
  EXPECT_EQ(carne.ProdutoDe, "ABC-100");
  EXPECT_EQ(carne.ProdutoPara, 0);
  EXPECT_EQ(carne.CfopPara, "1101");
  EXPECT_EQ(carne.IcmsPara, "090");
  EXPECT_EQ(carne.IpiPara, "050");
  EXPECT_EQ(carne.CofinsPara, "50");
  EXPECT_DOUBLE_EQ(carne.ProdutoValorLiquido, 1050);
  // The IPI goes into the net value; PIS keeps the document's base, as COFINS does.
  EXPECT_DOUBLE_EQ(carne.BaseCalculoPIS, 1000);
  EXPECT_DOUBLE_EQ(carne.BaseCalculoCofins, 1000);
  const TItemImportacao& emb = imp.Itens[2];
  EXPECT_EQ(emb.ProdutoDe, "200");
  EXPECT_EQ(emb.ProdutoPara, 5002);
  EXPECT_EQ(emb.UnidadeMaterial, "CX");
  EXPECT_DOUBLE_EQ(emb.QuantidadeConvertida, 120);
  EXPECT_EQ(emb.CodigoAlmoxarifado, 951);
  EXPECT_EQ(emb.AplicacaoDireta, 1);
  EXPECT_EQ(emb.CfopPara, "");
  EXPECT_DOUBLE_EQ(emb.ProdutoValorLiquido, 190);

  TImportacao outro = imp;
  outro.Xml = "<nfeProc><NFe><infNFe><emit><CNPJ>1</CNPJ></emit></infNFe></NFe></nfeProc>";
  try {
    Carrega(*conn_, outro);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Entidade não cadastrada");
  }
}

TEST_F(Importacao, ImpostosAutomaticosVemDasRegrasDeEntrada) {
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/12/2026', "
      "'DD/MM/YYYY')");
  if (Conta("KAPRO.CONFIG_KAPRO") == 0)
    conn_->ExecSQL(
        "INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES "
        "(TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, CODIGO_NATUREZA_OPERACAO, "
      "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (31, 1, 'SP', 'MS', 2101, '000', 7)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (32, 1, '53', "
      "0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) "
      "VALUES (33, 1, '70', 0, 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('53', 'NAO TRIBUTADA', 2, 'E')");
  // The rule is for goods from SP, sold out of the state (6xxx) to the company in MS.
  std::string xml = Fixture("nfe_1234.xml");
  for (size_t p = xml.find("<CFOP>5"); p != std::string::npos; p = xml.find("<CFOP>5", p))
    xml[p + 6] = '6';
  TImportacao imp = NFePreparada(xml);
  ASSERT_TRUE(imp.ImpostoEntradaAutomatico);
  for (const TItemImportacao& it : imp.Itens) {
    if (it.CfopDe == "6102") continue;  // completed by hand
    EXPECT_EQ(it.CfopPara, "2101");
    EXPECT_EQ(it.IcmsPara, "000");
    EXPECT_EQ(it.IdRegraIcms, 31);
    EXPECT_EQ(it.IdRegraPisCofins, 33);
    // No document values are taken in automatic mode.
    EXPECT_DOUBLE_EQ(it.ValorIcms, 0);
  }
  Grava(*conn_, imp, kHoje);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                              "LIBERADO_VALOR_ICMS_NFE = 0 AND ID_PARAMETRO_IMP_ENT_ICMS = 31 "
                              "AND ID_PARAMETRO_IMP_ENT_IPI = 32")
                .AsInteger(),
            2);
  // The rule's 7 % on the item's own base (1000) gives the ICMS value.
  EXPECT_DOUBLE_EQ(conn_
                       ->SelectValue("SELECT VALOR_ICMS_NFE FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                                     "CODIGO_MATERIAL = 5001")
                       .AsFloat(),
                   70);
}

// Without automatic entry taxes the document's values are released: ICMS, IPI and ISS on
// both generations, PIS and COFINS on the previous one only.
TEST_F(Importacao, ValoresLiberadosSemImpostosAutomaticos) {
  const char* const sql =
      "SELECT MIN(LIBERADO_VALOR_ICMS_NFE) || MIN(LIBERADO_VALOR_IPI_NFE) || "
      "MIN(LIBERADO_VALOR_ISS) || MIN(LIBERADO_VALOR_PIS_NFE) || MIN(LIBERADO_VALOR_COFINS_NFE) "
      "|| MAX(LIBERADO_VALOR_ICMS_NFE) || MAX(LIBERADO_VALOR_IPI_NFE) || MAX(LIBERADO_VALOR_ISS) "
      "|| MAX(LIBERADO_VALOR_PIS_NFE) || MAX(LIBERADO_VALOR_COFINS_NFE) FROM "
      "KAPRO_MAT.ITEM_ENTRADA";
  for (const bool anterior : {false, true}) {
    TImportacao imp = NFePreparada();
    ASSERT_FALSE(imp.ImpostoEntradaAutomatico);
    imp.GeracaoAnterior = anterior;
    Grava(*conn_, imp, kHoje);
    EXPECT_EQ(conn_->SelectValue(sql).AsString(), anterior ? "1111111111" : "1110011100");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  }
}

// Each item takes the lowest PIS/COFINS credit type and base its entry CFOP allows (the
// catalogues of types and bases, by their codes, change nothing); a CFOP that allows none leaves
// them empty.
TEST_F(Importacao, CreditoPisCofinsPeloCfop) {
  for (const char* sql : {"INSERT INTO KAPRO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, "
                          "DESCRICAO) VALUES ('101', 'Aquisição no mercado interno')",
                          "INSERT INTO KAPRO_FIS.BASE_CREDITO_PIS_COFINS (CODIGO_BASE_CREDITO, "
                          "DESCRICAO) VALUES ('01', 'Aquisição de bens para revenda')",
                          "INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (1102, '106')",
                          "INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (1102, '101')",
                          "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (1102, '13')",
                          "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (1102, '01')"})
    conn_->ExecSQL(sql);
  TImportacao imp = NFePreparada();
  Grava(*conn_, imp, kHoje);
  const auto conta = [&](const char* condicao) {
    return conn_
        ->SelectValue(std::string("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE ") + condicao)
        .AsInteger();
  };
  ASSERT_GT(conta("CODIGO_NATUREZA_OPERACAO = 1102"), 0);
  EXPECT_EQ(conta("CODIGO_TIPO_CREDITO = '101' AND CODIGO_BASE_CREDITO = '01'"),
            conta("CODIGO_NATUREZA_OPERACAO = 1102"));
  EXPECT_EQ(conta("CODIGO_TIPO_CREDITO IS NULL AND CODIGO_BASE_CREDITO IS NULL"),
            conta("CODIGO_NATUREZA_OPERACAO <> 1102"));
}

// A missing entry-tax rule stops the mapping with what it was looked up by, the sender's
// nature and enquadramento included; the previous generation stops too, its report carrying the
// abort that follows its warning with the rule's text.
TEST_F(Importacao, RegraDeImpostoQueFaltaParaOMapeamento) {
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/12/2026', "
      "'DD/MM/YYYY')");
  if (Conta("KAPRO.CONFIG_KAPRO") == 0)
    conn_->ExecSQL(
        "INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES "
        "(TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  const char* const regras[] = {
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, CODIGO_NATUREZA_OPERACAO, "
      "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (31, 1, 'SP', 'MS', 1101, '000', 7)",
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (32, 1, '53', "
      "0)",
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS) "
      "VALUES (33, 1, '70', 0, 0)"};
  const std::string produto =
      " para entrada desse produto: \r Produto: 0 - \r Categoria: 1 - COMPRA DE MATERIAIS";
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET NATUREZA_ESTABELECIMENTO = 2, SIMPLES_NACIONAL = 1 WHERE "
      "ID_ENTIDADE = 10");
  const std::string estados =
      "\r UF Origem: SP\r UF Destino: MS\r Natureza: 2\r Enquadramento: Simples Nacional";
  struct Caso {
    const char* falta;  // the rule table left empty
    std::string mensagem;
  } casos[] = {
      {"PARAMETRO_IMP_ENT_ICMS",
       "Ocorreu um erro ao buscar as Regras de Impostos de ICMS: \rNão foi encontrado uma Regra "
       "de impostos de ICMS" +
           produto + estados + "\r Data Entrada: 18/12/2026"},
      {"PARAMETRO_IMP_ENT_IPI",
       "Ocorreu um erro ao buscar as Regras de Impostos de IPI: \rNão foi encontrado uma Regra de "
       "impostos de IPI" +
           produto +
           "\r Fornecedor: 10 - FRIGORIFICO PAULISTA LTDA\r Data Entrada: "
           "18/12/2026\rClassificação "
           "Fiscal: 0"},
      {"PARAMETRO_IMP_ENT_PISCOFINS",
       "Ocorreu um erro ao buscar as Regras de Impostos de PISCOFINS: \rNão foi encontrado uma "
       "Regra de impostos de PISCOFINS" +
           produto + estados},
  };
  for (const Caso& c : casos) {
    for (const char* t :
         {"PARAMETRO_IMP_ENT_ICMS", "PARAMETRO_IMP_ENT_IPI", "PARAMETRO_IMP_ENT_PISCOFINS"})
      conn_->ExecSQL(std::string("DELETE FROM KAPRO_FIS.") + t);
    for (const char* sql : regras)
      if (std::string(sql).find(c.falta) == std::string::npos) conn_->ExecSQL(sql);
    TImportacao imp = NFeCarregada();
    EXPECT_EQ(ErroDoMapeamento(imp), c.mensagem) << c.falta;
    EXPECT_EQ(imp.Itens.size(), 0u) << c.falta;  // it fails on the first item
    TImportacao anterior = imp;
    anterior.GeracaoAnterior = true;
    try {
      MapeiaItens(*conn_, anterior);
      ADD_FAILURE() << c.falta;
    } catch (const FalhaRegraImposto& e) {
      const std::string texto = c.mensagem.substr(c.mensagem.find('\r') + 1);
      EXPECT_EQ(e.Aviso, texto) << c.falta;
      EXPECT_EQ(std::string(e.what()),
                c.mensagem.substr(0, c.mensagem.find('\r') + 1) + "Operation aborted")
          << c.falta;
    }
  }
}

// An entry CFOP the mapping proposes passes the CFOP check as a typed one would: a refusal
// stops the mapping with its message, the items before it kept.
TEST_F(Importacao, CfopRecusadoParaOMapeamento) {
  struct Caso {
    const char* Para;
    std::string Mensagem;
  };
  for (const Caso& c :
       {Caso{"2102",
             " - O CFOP informado 2102 está inválido para esta operação! Somente é permitido "
             "gravar CFOP de Entrada para utilização Dentro do Estado! Por favor, verifique!"},
        Caso{"1999", "CFOP Inválido, ou não cadastrado!"}}) {
    conn_->ExecSQL(
        "DELETE FROM KAPRO_MAT.DEPARA_NATUREZA_OPERACAO WHERE "
        "ID_DEPARA_NATUREZA_OPERACAO = 903");
    conn_->ExecSQL("INSERT INTO KAPRO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (903, 1, '5102', :P)",
                   {Variant(std::string(c.Para))});
    TImportacao imp = NFeCarregada();
    EXPECT_EQ(ErroDoMapeamento(imp), c.Mensagem);
    ASSERT_EQ(imp.Itens.size(), 1u) << c.Para;
    EXPECT_EQ(imp.Itens[0].CfopPara, "1101");
  }
}

// A proposed situation that is not registered stops the mapping with its check's message and
// the box's title; nothing of the item is kept.
TEST_F(Importacao, SituacaoRecusadaParaOMapeamento) {
  struct Caso {
    const char* Tabela;
    const char* Coluna;
    const char* Mensagem;
    const char* Titulo;
    const char* Cadastrado;
  };
  for (const Caso& c :
       {Caso{"DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_PARA", "ICMS inválido.", "ICMS", "090"},
        Caso{"DEPARA_SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI_PARA", "IPI inválido.", "IPI",
             "050"},
        Caso{"DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_PARA", "PIS/Cofins inválido.",
             "PIS/Cofins", "50"}}) {
    const std::string troca = std::string("UPDATE KAPRO_MAT.") + c.Tabela + " SET " + c.Coluna;
    conn_->ExecSQL(troca + " = '99'");
    TImportacao imp = NFeCarregada();
    try {
      MapeiaItens(*conn_, imp);
      ADD_FAILURE() << c.Titulo;
    } catch (const SituacaoRecusada& e) {
      EXPECT_EQ(std::string(e.what()), c.Mensagem);
      EXPECT_EQ(e.Titulo, c.Titulo);
    }
    EXPECT_TRUE(imp.Itens.empty()) << c.Titulo;
    conn_->ExecSQL(troca + " = :C", {Variant(std::string(c.Cadastrado))});
  }
}

TEST_F(Importacao, NFeGravaAsLinhasDaTabelaEscritaAMaoEDepoisERecusadaComoJaImportada) {
  TImportacao imp = NFePreparada();
  const double nota = Grava(*conn_, imp, kHoje);
  EXPECT_GT(nota, 0);
  EXPECT_EQ(Gravado(), Fixture("golden/nfe_1234.txt"));
  // The XML is kept with the invoice.
  EXPECT_EQ(conn_->SelectValue("SELECT ARQUIVO_XML FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
            imp.Xml);

  TImportacao outra = NFePreparada();
  try {
    Grava(*conn_, outra, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\r"
              "Documento: 1234\rData de Entrada: 18/12/2026\rChave de Acesso: "
              "35261212345678000195550010000012341000012345");
  }
  EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 1);
}

// The invoice keeps the code of the XML's model, which the detail form shows and its closing
// requires; a model not registered leaves the category's code.
TEST_F(Importacao, NotaGuardaOCodigoDoModeloOuODaCategoria) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CODIGO_MODELO_DOCUMENTO = '01' WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  struct Caso {
    const char* Antes;
    const char* Codigo;
    double Id;
  };
  for (const Caso& c :
       {Caso{"", "55", 7}, Caso{"DELETE FROM KAPRO_FIS.MODELO_DOCUMENTO_EFD", "01", 0}}) {
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
    if (*c.Antes) conn_->ExecSQL(c.Antes);
    TImportacao imp = NFePreparada();
    Grava(*conn_, imp, kHoje);
    EXPECT_EQ(
        conn_->SelectValue("SELECT CODIGO_MODELO_DOCUMENTO FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
        c.Codigo);
    EXPECT_EQ(
        conn_->SelectValue("SELECT ID_MODELO_DOCUMENTO_EFD FROM KAPRO_MAT.NOTA_ENTRADA").AsFloat(),
        c.Id);
  }
}

// The same supplier, number and series under another access key: the import asks as the manual
// form does; No stores nothing, Yes stores the second invoice.
TEST_F(Importacao, MesmaNotaSobOutraChavePerguntaAntes) {
  TImportacao primeira = NFePreparada();
  Grava(*conn_, primeira, kHoje);
  std::string xml = Fixture("nfe_1234.xml");
  for (size_t p; (p = xml.find("1000012345")) != std::string::npos;)
    xml.replace(p, 10, "1000054321");
  for (ui::ModalResult resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    ui::RecordingDialogs dialogos;
    dialogos.Answer(resposta);
    ui::ScopedDialogs escopo(dialogos);
    TImportacao outra = NFePreparada(xml);
    if (resposta == ui::ModalResult::No)
      EXPECT_THROW(Grava(*conn_, outra, kHoje), EAbort);
    else
      EXPECT_GT(Grava(*conn_, outra, kHoje), 0);
    ASSERT_EQ(dialogos.Messages().size(), 1u);
    EXPECT_EQ(dialogos.Messages()[0].text,
              "Já existe uma Nota Fiscal lançada com os dados informados, divergindo apenas "
              "caracteres em maiúsculo ou minúsculo no campo \"Espécie\".\rDeseja realmente "
              "gravar essa Nota Fiscal?");
    EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), resposta == ui::ModalResult::No ? 1 : 2);
    EXPECT_EQ(Conta("KAPRO_FIN.TITULO_PAGAR"), resposta == ui::ModalResult::No ? 2 : 4);
  }
}

TEST_F(Importacao, TituloDeOutroFornecedorPerguntaAntes) {
  for (ui::ModalResult resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    ui::RecordingDialogs dialogos;
    dialogos.Answer(resposta);
    ui::ScopedDialogs escopo(dialogos);
    TImportacao imp = NFePreparada();
    ASSERT_FALSE(imp.Titulos.empty());
    // Another code of the sender's entity (the carrier's branch, say).
    if (resposta == ui::ModalResult::No)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE, "
          "SITUACAO) SELECT 9901, RAZAO_SOCIAL, ID_ENTIDADE, 'A' FROM KAPRO_MAT.FORNECEDOR WHERE "
          "CODIGO_FORNECEDOR = :F",
          {Variant(imp.codFornec)});
    imp.Titulos.back().Fornecedor = 9901;
    if (resposta == ui::ModalResult::No) {
      try {
        Grava(*conn_, imp, kHoje);
        ADD_FAILURE();
      } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Operação não realizada!");
      }
    } else {
      EXPECT_GT(Grava(*conn_, imp, kHoje), 0);
    }
    ASSERT_EQ(dialogos.Messages().size(), 1u);
    EXPECT_EQ(dialogos.Messages()[0].text,
              "O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de "
              "Entrada.\nDeseja realmente importar a nota, sendo o fornecedor do título "
              "diferente do fornecedor da nota?");
    EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), resposta == ui::ModalResult::No ? 0 : 1);
  }
}

// The items credit ICMS and IPI by the category's switches; the previous generation credits
// what its situations tax (the film's IPI 053 is not taxed), whatever the category says.
TEST_F(Importacao, CreditoDeIcmsEIpiDosItensPelaCategoria) {
  struct Caso {
    bool anterior;
    const char* creditos;
    const char* esperado;  // material: ICMS/IPI credited
  } casos[] = {
      {false, "CREDITA_ICMS = NULL, CREDITA_IPI = NULL", "5001:0/0 5002:0/0"},
      {false, "CREDITA_ICMS = 1, CREDITA_IPI = 0", "5001:1/0 5002:1/0"},
      {false, "CREDITA_ICMS = 0, CREDITA_IPI = 1", "5001:0/1 5002:0/1"},
      {true, "CREDITA_ICMS = 0, CREDITA_IPI = 0", "5001:1/1 5002:1/0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.creditos);
    conn_->ExecSQL(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.creditos +
                   " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    TImportacao imp = NFePreparada();
    imp.GeracaoAnterior = c.anterior;
    const double nota = Grava(*conn_, imp, kHoje);
    std::string lido;
    auto q = conn_->Prepare(
        "SELECT CODIGO_MATERIAL, CREDITA_ICMS, CREDITA_IPI FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY CODIGO_MATERIAL");
    q->SetParam("N", Variant(nota));
    q->Execute();
    while (q->Next())
      lido +=
          (lido.empty() ? "" : " ") + q->AsString(0) + ":" + q->AsString(1) + "/" + q->AsString(2);
    EXPECT_EQ(lido, c.esperado);
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  }
}

// The closing's stock cost leaves out the taxes the category credits: the rates stored with
// the items take the ICMS and IPI credits out (computed by hand from the item rows), and an IPI
// situation kept with two digits is found as it is stored ('03' is not taxed).
TEST_F(Importacao, CustoDoFechamentoSemOsImpostosCreditados) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = 1, CREDITA_IPI = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('03', 'ENTRADA NAO TRIBUTADA', 2, 'E')");
  struct Caso {
    const char* ipi;      // the meat line's IPI situation
    const char* gravado;  // its IPI rate, NF-e rate and base as stored
    double custoCarne;    // unit cost of 100 kg after the closing
  } casos[] = {
      // 1000 + 50 IPI - the credits as booked: 50 IPI, 120.00 ICMS, 16.50 PIS, 76.00 COFINS;
      // no share of the invoice discount, which a line carries itself: 787.50.
      {"050", "5|5|1000", 7.875},
      // Not taxed: no IPI credit, so the 50.00 IPI stays in the cost: 837.50.
      {"03", "0|0|0", 8.375},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ipi);
    TImportacao imp = NFePreparada();
    for (TItemImportacao& it : imp.Itens)
      if (it.ProdutoPara == 5001) it.IpiPara = c.ipi;
    const double nota = Grava(*conn_, imp, kHoje);
    AtualizaCustoMedioUnitario(*conn_, nota);
    auto q = conn_->Prepare(
        "SELECT CODIGO_MATERIAL, IPI, ALIQUOTA_IPI_NFE, BASE_CALCULO_IPI, VALOR_UNITARIO FROM "
        "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY CODIGO_MATERIAL");
    q->SetParam("N", Variant(nota));
    q->Execute();
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(q->AsString(1) + "|" + q->AsString(2) + "|" + q->AsString(3), c.gravado);
    EXPECT_NEAR(q->AsFloat(4), c.custoCarne, 1e-9);
    // The film: 290 - the 23.20 ICMS booked (15.20 + 8.00) = 266.80 over 180 units (stored to
    // six places); its IPI 053 and PIS/COFINS 70 give no credit.
    ASSERT_TRUE(q->Next());
    EXPECT_NEAR(q->AsFloat(4), 1.482222, 1e-9);
    q->Close();
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  }
}

TEST_F(Importacao, RecusasAntesEDentroDaTransacaoNaoDeixamNada) {
  struct Caso {
    const char* nome;
    void (*muda)(TImportacao&);
    const char* mensagem;
  } casos[] = {
      {"entrada amanhã", [](TImportacao& i) { i.DataEntrada = EncodeDate(2026, 12, 20); },
       "Operação não realizada! Data Entrada não pode ser superior a data atual."},
      {"sem categoria", [](TImportacao& i) { i.Categoria = 0; },
       "Operação não realizada! Categoria de Entrada deve ser informada."},
      {"geração anterior sem data de entrada",
       [](TImportacao& i) {
         i.GeracaoAnterior = true;
         i.DataEntrada = TDateTime();
       },
       " - Operação não realizada! Data Entrada deve ser informada"},
      {"geração anterior sem categoria",
       [](TImportacao& i) {
         i.GeracaoAnterior = true;
         i.Categoria = 0;
       },
       " - Operação não realizada! Categoria de Entrada deve ser informada."},
      {"sem ordem", [](TImportacao& i) { i.OrdensCompra.clear(); },
       "Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria "
       "Informada é Obrigatório."},
      {"linha do documento fora da importação",
       [](TImportacao& i) {
         std::erase_if(i.Itens, [](const TItemImportacao& it) { return it.id_item == 2; });
       },
       "Operação não realizada! O documento tem 3 itens e a importação manteve 2. Itens não "
       "mapeados:\r Item 2: 200 - EMBALAGEM PLASTICA"},
      {"nenhuma linha mapeada", [](TImportacao& i) { i.Itens.clear(); },
       "Operação não realizada! O documento tem 3 itens e a importação manteve 0. Itens não "
       "mapeados:\r Item 1: ABC-100 - CARNE BOVINA CONGELADA\r Item 2: 200 - EMBALAGEM "
       "PLASTICA\r Item 3: 300 - EMBALAGEM PLASTICA GRANDE"},
      {"documento sem itens",
       [](TImportacao& i) {
         i.Documento.Itens.clear();
         i.Itens.clear();
       },
       "Operação não realizada! O documento não possui itens."},
      {"total negativo", [](TImportacao& i) { i.Documento.ValorTotal = "-1340.00"; },
       "Operação não realizada! O Valor Total do documento não pode ser negativo."},
      {"material", [](TImportacao& i) { i.Itens[0].ProdutoPara = 0; },
       "Erro ao importar nota 1234 - Existe campo Para do produto que deve ser informado: item 1, "
       "código ABC-100 - CARNE BOVINA CONGELADA. Informe o material na coluna Para da importação, "
       "ou ligue o código do fornecedor ao material no Cadastro de Materiais (Material x "
       "Fornecedor)."},
      {"situação do IPI sem Para",
       [](TImportacao& i) {
         for (TItemImportacao& it : i.Itens)
           if (it.id_item == 2) {
             it.IpiDe = "52";
             it.IpiPara.clear();
           }
       },
       "Erro ao importar nota 1234 - Existe campo Para do IPI que deve ser informado: item 2, "
       "situação 52. Informe a situação na coluna Para da importação, ou no DE-PARA de situação "
       "do IPI da categoria de entrada."},
      {"agrupado sem material passa à próxima checagem",
       [](TImportacao& i) {
         i.Itens[0].ProdutoPara = 0;
         i.Itens[0].AgruparMaterial = true;
         i.Titulos[0].Valor = 670.004;
         i.Titulos[1].Valor = 1;
       },
       "Erro ao importar nota 1234 - Valor dos Títulos não confere com os itens da nota."},
      {"distribuição", [](TImportacao& i) { i.Custos[1].Valor = 89.99; },
       "Erro ao importar nota 1234 -  - Valor da Distribuição Financeira 289,99 não confere com "
       "os itens da nota. Item:5002 = 290"},
      {"distribuição da geração anterior, em inteiros",
       [](TImportacao& i) {
         i.GeracaoAnterior = true;
         i.Custos[1].Valor = 89.4;
       },
       "Importação não realizada!\r\n\r\nValor da Distribuição Financeira não confere com os "
       "itens da nota. Item:5002"},
      {"conta sem valor",
       [](TImportacao& i) {
         i.Custos.push_back({5002, 0, 3001, 0, 0, 0, "", ""});
       },
       "Erro ao importar nota 1234 - É necessário informar o Valor! "},
      {"CFOP fora da direção", [](TImportacao& i) { i.Itens[0].CfopPara = "2101"; },
       "Erro ao importar nota 1234 -  - O CFOP informado 2101 está inválido para esta operação! "
       "Somente é permitido gravar CFOP de Entrada para utilização Dentro do Estado! Por favor, "
       "verifique!"},
      {"CFOP de três dígitos na geração anterior",
       [](TImportacao& i) {
         i.GeracaoAnterior = true;
         i.Itens[0].CfopPara = "110";
       },
       "Importação não realizada!\r\n\r\n - O Campo CFOP Para 110 não pode ser menor que 4 "
       "dígitos."},
      {"almoxarifado", [](TImportacao& i) { i.Itens[0].CodigoAlmoxarifado = 952; },
       "Erro ao importar nota 1234 - ATENÇÃO: O almoxarifado 952 não está permitido para o "
       "material/produto 5001!\r\nVerifique no Cadastro de Materiais, aba Estoque, os "
       "almoxarifados permitidos."},
  };
  for (const Caso& c : casos) {
    TImportacao imp = NFePreparada();
    c.muda(imp);
    try {
      Grava(*conn_, imp, kHoje);
      ADD_FAILURE() << c.nome;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
    }
    EXPECT_FALSE(conn_->InTransaction());
    EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 0) << c.nome;
  }
  // The previous generation says it with its own prefix.
  TImportacao anterior = NFePreparada();
  anterior.GeracaoAnterior = true;
  anterior.Itens[0].ProdutoPara = 0;
  try {
    Grava(*conn_, anterior, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Importação não realizada!\r\n\r\nExiste campo Para do produto que deve ser "
              "informado: item 1, código ABC-100 - CARNE BOVINA CONGELADA. Informe o material na "
              "coluna Para da importação, ou ligue o código do fornecedor ao material no Cadastro "
              "de Materiais (Material x Fornecedor).");
  }
  // A unit unknown as written: the current generation upper-cases it first; the previous one
  // refuses it with its box's text, then fails as aborted.
  TImportacao unidade = NFePreparada();
  unidade.Itens[0].UnidadeMaterial = "xx";
  try {
    Grava(*conn_, unidade, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao importar nota 1234 - Unidade de Medida informada não existe! Por Favor "
              "verifique!");
  }
  unidade = NFePreparada();
  unidade.GeracaoAnterior = true;
  unidade.Itens[0].UnidadeMaterial = "kg";
  try {
    Grava(*conn_, unidade, kHoje);
    ADD_FAILURE();
  } catch (const FalhaGravacao& e) {
    EXPECT_EQ(e.Aviso, " - Unidade de Medida informada não existe! Por Favor verifique!");
    EXPECT_EQ(std::string(e.what()), "Importação não realizada!\r\n\r\nOperation aborted");
  }
  EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 0);
  // Titles whose sum is 1340.004 pass (both sides are taken to two decimals).
  TImportacao imp = NFePreparada();
  imp.Titulos[0].Valor = 670.004;
  EXPECT_NO_THROW(Grava(*conn_, imp, kHoje));
  // The previous generation takes 289.60 against 290 as equal whole numbers.
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  imp = NFePreparada();
  imp.GeracaoAnterior = true;
  imp.Custos[1].Valor = 89.6;
  EXPECT_NO_THROW(Grava(*conn_, imp, kHoje));
}

TEST_F(Importacao, FalhaNosTitulosDesfazTudo) {
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO");
  const int64_t vinculos = Conta("KAPRO_MAT.MATERIAL_FORNECEDOR");
  TImportacao imp = NFePreparada();
  try {
    Grava(*conn_, imp, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Erro ao importar nota 1234 - Espécie de Título não permitida para o usuário! "
                 "Verifique!");
  }
  for (const char* t : {"KAPRO_MAT.NOTA_ENTRADA", "KAPRO_MAT.ITEM_ENTRADA",
                        "KAPRO_FIN.TITULO_PAGAR", "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                        "KAPRO_MAT.ORDEM_COMPRA_ENTREGUE", "KAPRO_MAT.CONVERSAO_UNIDADE"})
    EXPECT_EQ(Conta(t), std::string(t) == "KAPRO_MAT.CONVERSAO_UNIDADE" ? 1 : 0) << t;
  EXPECT_EQ(Conta("KAPRO_MAT.MATERIAL_FORNECEDOR"), vinculos);
  EXPECT_EQ(Conta("KAPRO_MAT.DEPARA_NATUREZA_OPERACAO"), 2);
}

// The order's two items of the packaging and the requests behind them; a direct order carries
// its own split instead.
const char* const kOrdens[] = {
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (1, 2026, 55, 5002, 100)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (2, 2026, 55, 5002, 300)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (3, 2026, 55, 5001, 1000)",
    "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
    "CODIGO_MATERIAL, TIPO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (1, 1, 5002, 2, 3001, "
    "7001)",
    "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
    "CODIGO_MATERIAL, TIPO, CODIGO_EMPENHO) VALUES (2, 2, 5002, 2, 3002)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, "
    "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (1, 1, 3003, 7002, 60)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, "
    "CODIGO_EMPENHO, VALOR) VALUES (2, 2, 3004, 40)",
};

TEST_F(Importacao, DistribuicaoDosItensDeAplicacaoDiretaPelasOrdensDeCompra) {
  for (const char* sql : kOrdens) conn_->ExecSQL(sql);
  // The packaging lines are 200 - 10 and 100; each line's value, discount, expenses, freight,
  // IPI and withheld ST are split by the orders' shares.
  struct Caso {
    const char* nome;
    int direta;
    bool manual, anterior;
    const char* linhas;
  } casos[] = {
      {"pelas solicitações (0,25 e 0,75)", 0, false, false,
       "3001|7001|47.5\n3001|7001|27\n3002|NULL|142.5\n3002|NULL|81\n"},
      {"ordem direta pelo rateio dos itens (0,6 e 0,4)", 1, false, false,
       "3003|7002|114\n3003|7002|64.8\n3004|NULL|76\n3004|NULL|43.2\n"},
      {"geração anterior sem IPI nem ST retido", 0, false, true,
       "3001|7001|47.5\n3001|7001|25\n3002|NULL|142.5\n3002|NULL|75\n"},
      {"linhas já informadas ficam como estão", 0, true, false, "3001|7001|200\n3001|NULL|90\n"},
  };
  for (const Caso& c : casos) {
    conn_->ExecSQL("UPDATE KAPRO_MAT.ORDEM_COMPRA SET DIRETA = :D", {Variant(c.direta)});
    TImportacao imp = NFePreparada();
    if (!c.manual) imp.Custos.clear();
    imp.GeracaoAnterior = c.anterior;
    // The withheld ST of the second packaging line is split by the current generation only.
    if (!c.manual)
      for (TItemImportacao& it : imp.Itens)
        if (it.ProdutoDe == "300") it.ValorIcmsST = it.ValorIcmsStRetido = 8;
    Grava(*conn_, imp, kHoje);
    EXPECT_EQ(Custos(5002, 951), c.linhas) << c.nome;
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
  }
}

// A material chosen by its search: a direct application when a listed order of the sender
// bought it for a direct-application request, its distribution proposed from the orders.
TEST_F(Importacao, MaterialEscolhidoViraAplicacaoDiretaPelaSolicitacaoDaOrdem) {
  for (const char* sql : kOrdens) conn_->ExecSQL(sql);
  const auto custos = [](const TImportacao& imp) {
    std::string r;
    for (const TCustoImportacao& c : imp.Custos)
      r += FormatFloat("0", c.ProdutoPara) + "|" + FormatFloat("0", c.CodigoContaContabil) + "|" +
           FormatFloat("0", c.CodigoObjetoCusto) + "|" + FormatFloat("0.##", c.Valor) + "\n";
    return r;
  };
  struct Caso {
    const char* nome;
    const char* sql;  // run before the choice
    bool custosAntes;
    int direta;
    const char* linhas;
  } casos[] = {
      {"pedido de aplicação direta", nullptr, false, 1, "5001|3001|0|1050\n"},
      {"ordem de outro fornecedor", "UPDATE KAPRO_MAT.ORDEM_COMPRA SET CODIGO_FORNECEDOR = 200",
       false, 0, ""},
      {"pedido de estoque",
       "UPDATE KAPRO_MAT.SOLICITACAO_COMPRA SET TIPO = 1 WHERE "
       "ID_SOLICITACAO_COMPRA = 3",
       false, 0, ""},
      {"o material já tem sua distribuição", nullptr, true, 1, "5001|3009|0|1050\n"},
  };
  for (const Caso& c : casos) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
        "CODIGO_MATERIAL, TIPO, CODIGO_EMPENHO) VALUES (3, 3, 5001, 2, 3001)");
    if (c.sql) conn_->ExecSQL(c.sql);
    TImportacao imp = NFePreparada();
    imp.Custos.clear();
    if (c.custosAntes) imp.Custos.push_back({5001, 951, 3009, 0, 1050, 1, "", ""});
    TItemImportacao& carne = imp.Itens.front();
    ASSERT_EQ(carne.ProdutoPara, 5001);
    EXPECT_EQ(AplicacaoDiretaPelasOrdens(*conn_, imp, carne), c.direta == 1) << c.nome;
    EXPECT_EQ(carne.AplicacaoDireta, c.direta) << c.nome;
    EXPECT_EQ(custos(imp), c.linhas) << c.nome;
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.SOLICITACAO_COMPRA WHERE ID_SOLICITACAO_COMPRA = 3");
    conn_->ExecSQL("UPDATE KAPRO_MAT.ORDEM_COMPRA SET CODIGO_FORNECEDOR = 100");
  }
  // A material that is a direct application by itself gets the proposal by the requests'
  // shares (0,25 and 0,75 of 200 - 10).
  TImportacao imp = NFePreparada();
  imp.Custos.clear();
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoDe == "200") {
      EXPECT_TRUE(AplicacaoDiretaPelasOrdens(*conn_, imp, it));
      EXPECT_EQ(custos(imp), "5002|3001|7001|47,5\n5002|3002|0|142,5\n");
    }
  // The previous generation proposes by the requests' accounts even for a direct order, and
  // leaves the line's IPI and withheld ST out of the shares.
  conn_->ExecSQL("UPDATE KAPRO_MAT.ORDEM_COMPRA SET DIRETA = 1");
  imp = NFePreparada();
  imp.Custos.clear();
  imp.GeracaoAnterior = true;
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoDe == "200") {
      it.ValorIPI = 10;
      it.ValorIcmsStRetido = 8;
      EXPECT_TRUE(AplicacaoDiretaPelasOrdens(*conn_, imp, it));
      EXPECT_EQ(custos(imp), "5002|3001|7001|47,5\n5002|3002|0|142,5\n");
    }
}

TEST_F(Importacao, SecoesDaCategoriaEAsRecusasDoQueElasExigem) {
  struct Caso {
    const char* nome;
    const char* categoria;  // the category's switches
    const char* secoes;  // boxes shown: O orders, B report, R financial rule, C contract, A animals
    const char* recusa;
  } casos[] = {
      {"ordens", "CONTRATO_DESPESA = 0", "O", nullptr},
      {"contrato", "CONTRATO_DESPESA = 1", "C",
       "Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria "
       "Informada é Obrigatório."},
      {"boletim sem a nova devolução", "SOLICITAR_BOLETIM_OCORRENCIA = 1", "B",
       "Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na Categoria "
       "Informada é Obrigatório."},
      {"animais acima do boletim",
       "SOLICITAR_BOLETIM_OCORRENCIA = 1, EXIGE_ORDEM_COMPRA_ANIMAIS = 1", "A",
       "Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na "
       "Categoria Informada é Obrigatório."},
  };
  for (const Caso& c : casos) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 0, "
        "SOLICITAR_BOLETIM_OCORRENCIA = 0, EXIGE_ORDEM_COMPRA_ANIMAIS = 0 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    conn_->ExecSQL(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.categoria +
                   " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    TImportacao imp = NFePreparada();
    std::string secoes;
    if (imp.gbOrdemCompra) secoes += "O";
    if (imp.gbBoletimOcorrencia) secoes += "B";
    if (imp.GRB_RegraFinanceira) secoes += "R";
    if (imp.gbContratoDespesas) secoes += "C";
    if (imp.gbOrdemCompraAnimais) secoes += "A";
    EXPECT_EQ(secoes, c.secoes) << c.nome;
    if (!c.recusa) continue;
    try {
      Grava(*conn_, imp, kHoje);
      ADD_FAILURE() << c.nome;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.recusa) << c.nome;
    }
    // The previous generation asks for none of it.
    imp.GeracaoAnterior = true;
    EXPECT_NO_THROW(Grava(*conn_, imp, kHoje)) << c.nome;
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  }
  // A contract whose instalment falls due before the entry.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 0, "
      "EXIGE_ORDEM_COMPRA_ANIMAIS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  TImportacao imp = NFePreparada();
  imp.contrato_despesa = 1;
  imp.Contrato = "12";
  imp.DataVencimentoContrato = EncodeDate(2026, 12, 17);
  EXPECT_THROW(Grava(*conn_, imp, kHoje), Exception);
  imp.DataVencimentoContrato = EncodeDate(2026, 12, 18);
  EXPECT_NO_THROW(Grava(*conn_, imp, kHoje));
  // The financial rule from the configured day on.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_NOVA_DEV_FINANCEIRA) VALUES (TO_DATE('18/12/2026', "
      "'DD/MM/YYYY'))");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1, "
      "EXIGE_ORDEM_COMPRA_ANIMAIS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  EXPECT_TRUE(NFePreparada().GRB_RegraFinanceira);
}

TEST_F(Importacao, AsSecoesDaCategoriaFicamLigadasANotaGravada) {
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
           "(61, 'CARTAO', 'CT')",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, ID_ESPECIE_COBRANCA) VALUES (81, 81, 1, 1, SYSDATE, 61)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "SEQUENCIAL_PEDIDO, OPERACAO) VALUES (71, 81, 'P')",
           // A redelivery is never an inbound invoice's.
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "SEQUENCIAL_PEDIDO, OPERACAO) VALUES (72, 81, 'R')",
           "INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_NOVA_DEV_FINANCEIRA) VALUES "
           "(TO_DATE('01/12/2026', 'DD/MM/YYYY'))",
           // A service category of road transport.
           "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SERVICOS = 1, ID_MODALIDADE_TRANSPORTE = "
           "3 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1",
       })
    conn_->ExecSQL(sql);
  struct Caso {
    const char* nome;
    const char* categoria;
    void (*Preenche)(TImportacao&);
    const char* cabecalho;  // ID_CONTRATO, VENCIMENTO_PARCELA, REGRA_FINANCEIRA_DEVOLUCAO
    const char* ligados;    // the animal orders, then the reports and their mark
  } casos[] = {
      {"contrato", "CONTRATO_DESPESA = 1",
       [](TImportacao& i) {
         i.Contrato = "12";
         i.DataVencimentoContrato = EncodeDate(2026, 12, 20) + 0.5;
       },
       "12|20/12/2026|NULL", "|71:NULL:0"},
      {"boletins", "SOLICITAR_BOLETIM_OCORRENCIA = 1",
       [](TImportacao& i) {
         i.BoletinsOcorrencia = {"71", "72"};
       },
       "NULL|NULL|R", "|71:N:1"},
      {"animais", "EXIGE_ORDEM_COMPRA_ANIMAIS = 1",
       [](TImportacao& i) {
         i.OrdensCompraAnimais = {"501", "502"};
       },
       "NULL|NULL|NULL", "501 502 |71:NULL:0"},
  };
  for (const Caso& c : casos) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 0, "
        "SOLICITAR_BOLETIM_OCORRENCIA = 0, EXIGE_ORDEM_COMPRA_ANIMAIS = 0 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    conn_->ExecSQL(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.categoria +
                   " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL, "
        "NOTA_ENTRADA = 0");
    TImportacao imp = NFePreparada();
    c.Preenche(imp);
    for (TItemImportacao& it : imp.Itens) it.QtdeCxPc = it.ProdutoPara == 5001 ? 12 : 0;
    const double nota = Grava(*conn_, imp, kHoje);
    EXPECT_EQ(conn_
                  ->SelectValue("SELECT QUANTIDADE_CAIXA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                                "CODIGO_MATERIAL = 5001 AND SEQUENCIAL_NOTA_ENTRADA = " +
                                FormatFloat("0", nota))
                  .AsFloat(),
              12)
        << c.nome;
    const std::string n = FormatFloat("0", nota);
    auto texto = [](const Variant& v, const char* formato = "") {
      if (v.IsNullOrEmpty()) return std::string("NULL");
      return *formato ? FormatDateTime(formato, v.AsDateTime()) : FormatFloat("0", v.AsFloat());
    };
    const auto cab = conn_->Prepare(
        "SELECT ID_CONTRATO, VENCIMENTO_PARCELA, REGRA_FINANCEIRA_DEVOLUCAO, TOTAL_PRODUTOS, "
        "VALOR_SERVICO, ID_MODALIDADE_TRANSPORTE, CODIGO_TIPO_LIGACAO FROM KAPRO_MAT.NOTA_ENTRADA "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = " +
        n);
    cab->Execute();
    ASSERT_TRUE(cab->Next()) << c.nome;
    EXPECT_EQ(texto(cab->Value(0)) + "|" + texto(cab->Value(1), "dd/mm/yyyy") + "|" +
                  (cab->IsNull(2) ? std::string("NULL") : cab->Value(2).AsString()),
              c.cabecalho)
        << c.nome;
    // The services' value, not the products'; the category's modality; no utility model.
    EXPECT_EQ(cab->AsFloat(3), 0) << c.nome;
    EXPECT_EQ(cab->AsFloat(4), 1300) << c.nome;
    EXPECT_EQ(cab->AsFloat(5), 3) << c.nome;
    EXPECT_TRUE(cab->IsNull(6)) << c.nome;
    cab->Close();
    std::string ligados;
    auto ordens = conn_->Prepare(
        "SELECT ID_ORDEM_COMPRA_GADO FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = " +
        n + " ORDER BY 1");
    ordens->Execute();
    while (ordens->Next()) ligados += texto(ordens->Value(0)) + " ";
    ordens->Close();
    auto boletins = conn_->Prepare(
        "SELECT ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA FROM "
        "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE SEQUENCIAL_NOTA_ENTRADA IS NOT NULL OR "
        "ID_BOLETIM_OCORRENCIA_DEV = 71 ORDER BY 1");
    boletins->Execute();
    while (boletins->Next())
      ligados +=
          "|" + texto(boletins->Value(0)) + ":" +
          (boletins->IsNull(1) ? std::string("NULL") : (boletins->AsFloat(1) == nota ? "N" : "?")) +
          ":" + texto(boletins->Value(2));
    boletins->Close();
    EXPECT_EQ(ligados, c.ligados) << c.nome;
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO");
  }
  // An animal order that cannot be written undoes the whole import.
  TImportacao imp = NFePreparada();
  imp.OrdensCompraAnimais = {"501", "OC-X"};
  try {
    Grava(*conn_, imp, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao importar nota 1234 -  - Operação não "
                                          "realizada! Problemas ao adicionar o Ordem de Compra "
                                          "de Animais!",
                                          0),
              0u)
        << e.what();
  }
  EXPECT_EQ(conn_->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA").AsInteger(), 0);
  EXPECT_EQ(conn_->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO")
                .AsInteger(),
            0);
}

TEST_F(Importacao, AdiantamentosDoFornecedorPagamParteDaNota) {
  // Two open advances of the sender: one settled (800, approved), one not (100).
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, DATA_BAIXA, "
      "SITUACAO_APROVACAO) VALUES (95101, 1, 100, 'ADT-1', 'A', :V, 800, 800, :B, 'A')",
      {Variant(EncodeDate(2026, 12, 1)), Variant(EncodeDate(2026, 12, 2))});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES "
      "(95102, 1, 100, 'ADT-2', 'A', :V, 100, 100)",
      {Variant(EncodeDate(2026, 12, 3))});
  TImportacao imp = NFePreparada();
  ASSERT_EQ(imp.Adiantamentos.size(), 2u);
  EXPECT_EQ(imp.Adiantamentos[0].NumeroTitulo, "ADT-1");
  EXPECT_TRUE(imp.Adiantamentos[0].Liquidado);
  EXPECT_FALSE(imp.Adiantamentos[1].Liquidado);
  const TAdiantamentoAberto liquidado = imp.Adiantamentos[0], aberto = imp.Adiantamentos[1];
  auto titulos = [&] {
    std::string r;
    for (const TTituloImportacao& t : imp.Titulos)
      r += t.NumeroDuplicata + "=" + FormatFloat("0.00", t.Valor) + "/" +
           std::to_string(t.Adiantamento) + std::to_string(t.Aprovado) + " ";
    return r;
  };
  EXPECT_EQ(titulos(), "001=670,00/00 002=670,00/00 ");

  struct Recusada {
    std::vector<TAdiantamentoAberto> Escolhidos;
    const char* Mensagem;
  };
  TAdiantamentoAberto grande = liquidado;
  grande.ValorAberto = 1000;
  for (const Recusada& c : std::vector<Recusada>{
           {{}, "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"},
           {{grande, grande},
            "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao "
            "valor total da nota!"}}) {
    try {
      AdicionaAdiantamentos(*conn_, imp, c.Escolhidos);
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.Mensagem);
    }
    EXPECT_EQ(titulos(), "001=670,00/00 002=670,00/00 ");
  }

  // The advance is taken once, from the duplicate due first (002, covered whole) then 001.
  AdicionaAdiantamentos(*conn_, imp, {liquidado});
  EXPECT_EQ(titulos(), "ADT-1=800,00/11 001=540,00/00 ");
  ASSERT_EQ(imp.Adiantamentos.size(), 1u);
  EXPECT_EQ(imp.Adiantamentos[0].NumeroTitulo, "ADT-2");
  // A taken advance is skipped; an unsettled one stops the pass and keeps what is there.
  try {
    AdicionaAdiantamentos(*conn_, imp, {liquidado, aberto});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "O adiantamento não está liquidado! Efetue a liquidação deste título (ADT-2) "
                 "para poder inclui-lo nos Vencimentos desta Nota!");
  }
  EXPECT_EQ(titulos(), "ADT-1=800,00/11 001=540,00/00 ");

  // The save settles the advance through the invoice and issues only the new title.
  const double nota = Grava(*conn_, imp, kHoje);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                              "ORIGEM = 'M' AND VALOR = 540")
                .AsInteger(),
            1);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = 95101")
                .AsFloat(),
            nota);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SUM(VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = 95101")
                .AsFloat(),
            800);
  EXPECT_EQ(Conta("KAPRO_FIN.TITULO_PAGAR"), 3);
}

// The storage remittances an item returns: only the sender's issued remittance invoices of the
// item's material are accepted, a category that asks for them refuses an item without one, and
// the save writes each item's remittance.
TEST_F(Importacao, NotaRemessaDosItensDeUmaCategoriaDeRetorno) {
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
           "(610, 'FRIGORIFICO PAULISTA LTDA', 10)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
           "(620, 'TRANSPORTES RAPIDO LTDA', 20)",
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
           "REMESSA_ARMAZENAGEM) VALUES (71, 'REMESSA PARA ARMAZENAGEM', 1)",
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) "
           "VALUES (72, 'VENDA')",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, "
           "SEQUENCIAL_PRODUTO) VALUES (81, 'CARNE BOVINA', 5001, 81)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, "
           "SEQUENCIAL_PRODUTO) VALUES (82, 'EMBALAGEM', 5002, 82)",
       })
    conn_->ExecSQL(sql);
  // Number, situation, order category, customer and product of each outgoing invoice.
  struct Saida {
    int Id;
    const char *Numero, *Situacao;
    int Categoria, Cliente, Produto, Dia;
  };
  for (const Saida& s :
       {Saida{601, "R-1", "I", 71, 610, 81, 3}, Saida{602, "R-2", "I", 72, 610, 81, 2},
        Saida{603, "R-3", "N", 71, 610, 81, 2}, Saida{604, "R-4", "I", 71, 620, 81, 2},
        Saida{605, "R-5", "I", 71, 610, 82, 2}, Saida{606, "R-6", "I", 71, 610, 81, 1}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, DATA_SAIDA) VALUES (:S, 1, :N, "
        ":SIT, :C, :CL, :D)",
        {Variant(s.Id), Variant(s.Numero), Variant(s.Situacao), Variant(s.Categoria),
         Variant(s.Cliente), Variant(EncodeDate(2026, 12, s.Dia))});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO) VALUES (:I, :S, :P)",
        {Variant(s.Id), Variant(s.Id), Variant(s.Produto)});
  }
  TImportacao imp = NFePreparada();
  // The meat's remittances, by exit date: another order category, another situation, another
  // customer and another material are left out.
  auto st = conn_->Prepare(SqlPesquisaNotaRemessa(imp, 5001));
  st->Execute();
  std::string listadas;
  while (st->Next()) listadas += st->AsString(0) + " ";
  EXPECT_EQ(listadas, "R-6 R-1 ");
  TItemImportacao carne =
      *std::find_if(imp.Itens.begin(), imp.Itens.end(),
                    [](const TItemImportacao& it) { return it.ProdutoPara == 5001; });
  for (const auto& [numero, sequencial] : std::vector<std::pair<const char*, double>>{
           {"R-1", 601}, {"R-2", 0}, {"R-3", 0}, {"R-4", 0}, {"R-5", 0}, {"", 0}}) {
    carne.NotaRemessa = numero;
    carne.SequencialNotaSaida = 999;
    EXPECT_EQ(ValidaNotaRemessa(*conn_, imp, carne), sequencial != 0 || !*numero) << numero;
    EXPECT_EQ(carne.SequencialNotaSaida, sequencial) << numero;
  }

  // The category asks for the remittances: an item without one refuses the save.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET REALIZAR_APONTAMENTO_RET_REM = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  SecoesCategoria(*conn_, imp);
  imp.OrdensCompra = {"2026/55"};
  ASSERT_EQ(imp.vRealizaApontamentoRetornoNotaRemessa, 1);
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoPara == 5001) it.SequencialNotaSaida = 601;
  try {
    Grava(*conn_, imp, kHoje);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Erro ao importar nota 1234 - Existe campo Nota Remessa que deve ser "
                 "informado.");
  }
  EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 0);
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoPara == 5002) it.SequencialNotaSaida = 605;
  const double nota = Grava(*conn_, imp, kHoje);
  EXPECT_EQ(Linhas("ITEM_ENTRADA", "CODIGO_MATERIAL, SEQUENCIAL_NOTA_SAIDA", "CODIGO_MATERIAL",
                   "SEQUENCIAL_NOTA_ENTRADA = " + FormatFloat("0", nota)),
            "ITEM_ENTRADA|CODIGO_MATERIAL=5001|SEQUENCIAL_NOTA_SAIDA=601\n"
            "ITEM_ENTRADA|CODIGO_MATERIAL=5002|SEQUENCIAL_NOTA_SAIDA=605\n");
}

// The material search lists the listed orders' materials before the others; a memo line that is not
// an order key is left out of the query rather than written into it.
TEST_F(Importacao, PesquisaDeMateriaisPelasOrdensListadas) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (1, 2026, 55, 5002, 100)");
  const auto lista = [&](const std::vector<std::string>& ordens) {
    auto st = conn_->Prepare(SqlPesquisaMaterial(ordens));
    st->Execute();
    std::string r;
    while (st->Next()) {
      r += FormatFloat("0", st->AsFloat(0));
      if (st->ColumnCount() == 3) r += "(" + st->AsString(1) + ")";
      r += " ";
    }
    return r;
  };
  EXPECT_EQ(lista({}), "5001 5002 5003 ");
  EXPECT_EQ(lista({"2026/55", "2026/55' OR 1=1 --", "x/1"}), "5002(2026/55) 5001() 5002() 5003() ");
  EXPECT_EQ(lista({"2026/55' OR 1=1 --"}), "5001 5002 5003 ");
}

// The PIS/COFINS situation the category maps proposes the rates of the company's regime; the
// items without a PIS/COFINS base take their net value.
TEST_F(Importacao, SituacaoPisCofinsDaCategoriaPropoeAsAliquotasDoRegime) {
  conn_->ExecSQL("INSERT INTO KAPRO_MAT.DEPARA_ST_PIS_COFINS VALUES (902, 1, '07', '70')");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, "
      "ALIQ_COFINS_NAO_CUMULATIVO = 7.6, ALIQ_PIS_CUMULATIVO = 0.65, ALIQ_COFINS_CUMULATIVO = 3 "
      "WHERE CODIGO_SITUACAO_PIS_COFINS = '70'");
  struct Caso {
    const char* incidencia;
    double pis, cofins;
  };
  for (const Caso& c : {Caso{"NULL", 1.65, 7.6}, Caso{"1", 1.65, 7.6}, Caso{"2", 0.65, 3}}) {
    conn_->ExecSQL(std::string("UPDATE KAPRO_FIS.EMPRESA SET INCIDENCIA_TRIB_PIS_COFINS = ") +
                   c.incidencia);
    TImportacao imp = NFeCarregada();
    MapeiaItens(*conn_, imp);
    EXPECT_TRUE(imp.permiteAlterarAliqPISCOFINS) << c.incidencia;
    for (const TItemImportacao& it : imp.Itens) {
      if (it.ProdutoDe != "300") continue;  // net value 100, no PIS base in the document
      EXPECT_EQ(it.CofinsPara, "70");
      EXPECT_DOUBLE_EQ(it.AliquotaPis, c.pis) << c.incidencia;
      EXPECT_DOUBLE_EQ(it.BaseCalculoPIS, 100);
      EXPECT_DOUBLE_EQ(it.ValorPIS, c.pis);
      EXPECT_DOUBLE_EQ(it.AliquotaCofins, c.cofins);
      EXPECT_DOUBLE_EQ(it.BaseCalculoCofins, 100);
      EXPECT_DOUBLE_EQ(it.ValorCofins, c.cofins);
    }
  }
  // A situation without rates leaves the document's and does not open the columns.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = NULL, "
      "ALIQ_COFINS_NAO_CUMULATIVO = NULL");
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET INCIDENCIA_TRIB_PIS_COFINS = 1");
  TImportacao imp = NFePreparada();
  EXPECT_FALSE(imp.permiteAlterarAliqPISCOFINS);
  EXPECT_DOUBLE_EQ(imp.Itens.front().AliquotaPis, 1.65);  // the document's
}

// A typed PIS/COFINS situation proposes its rates unless it is taxed; the rate columns follow
// the situations on a CT-e and stay closed on an NF-e.
TEST_F(Importacao, SituacoesInformadasDecidemAliquotasEColunas) {
  conn_->ExecSQL("UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET OPERACAO = 'E'");
  conn_->ExecSQL("UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI SET OPERACAO = 'E'");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_CUMULATIVO = 0.65, "
      "ALIQ_COFINS_NAO_CUMULATIVO = 7.6 WHERE CODIGO_SITUACAO_PIS_COFINS = '70'");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 9, "
      "ALIQ_COFINS_NAO_CUMULATIVO = 9 WHERE CODIGO_SITUACAO_PIS_COFINS = '50'");
  struct Situacao {
    const char* codigo;
    bool existe;
    double pis, cofins, base;
  };
  for (const Situacao& c : {Situacao{"70", true, 0.65, 7.6, 95}, Situacao{"50", true, 1, 2, 0},
                            Situacao{"99", false, 1, 2, 0}, Situacao{"", true, 1, 2, 0}}) {
    TItemImportacao it;
    it.ProdutoValorLiquido = 95;
    it.AliquotaPis = 1;
    it.AliquotaCofins = 2;
    it.CofinsPara = c.codigo;
    EXPECT_EQ(AplicaSituacaoPisCofins(*conn_, it), c.existe) << c.codigo;
    EXPECT_DOUBLE_EQ(it.AliquotaPis, c.pis) << c.codigo;
    EXPECT_DOUBLE_EQ(it.AliquotaCofins, c.cofins) << c.codigo;
    EXPECT_DOUBLE_EQ(it.BaseCalculoPIS, c.base) << c.codigo;
    EXPECT_DOUBLE_EQ(it.BaseCalculoCofins, c.base) << c.codigo;
  }

  struct Coluna {
    bool CTe, permite;
    const char *campo, *codigo;
    bool editavel;
    double aliquota;  // the item's rate after the change (PIS's for CofinsPara)
  };
  for (const Coluna& c : {Coluna{false, false, "IcmsPara", "000", false, 5},
                          Coluna{false, false, "IpiPara", "050", false, 5},
                          Coluna{false, true, "CofinsPara", "70", true, 5},
                          Coluna{true, false, "IcmsPara", "000", true, 5},
                          Coluna{true, false, "IcmsPara", "999", false, 0},
                          Coluna{true, false, "IpiPara", "050", true, 5},
                          Coluna{true, false, "IpiPara", "053", false, 0},
                          Coluna{true, false, "CofinsPara", "50", true, 5},
                          Coluna{true, false, "CofinsPara", "70", false, 0},
                          Coluna{true, true, "CofinsPara", "70", true, 0}}) {
    TImportacao imp;
    imp.Documento.CTe = c.CTe;
    imp.permiteAlterarAliqPISCOFINS = c.permite;
    TItemImportacao it;
    it.AliquotaIcms = it.AliquotaIPI = it.AliquotaPis = it.AliquotaCofins = 5;
    it.IcmsPara = it.IpiPara = it.CofinsPara = c.codigo;
    const std::string campo = c.campo;
    EXPECT_EQ(AliquotaEditavel(*conn_, imp, campo, it), c.editavel) << c.campo << " " << c.codigo;
    const double aliquota = campo == "IcmsPara"  ? it.AliquotaIcms
                            : campo == "IpiPara" ? it.AliquotaIPI
                                                 : it.AliquotaPis;
    EXPECT_DOUBLE_EQ(aliquota, c.aliquota) << c.campo << " " << c.codigo;
    if (campo == "CofinsPara") {
      EXPECT_DOUBLE_EQ(it.AliquotaCofins, c.aliquota);
    }
  }
}

// Item ABC-100 of 1000.00 with 50.00 IPI: the current generation's total carries the IPI, the
// previous generation's is the value the document gives; both keep the IPI in its column.
TEST_F(Importacao, GeracaoAnteriorGravaOTotalDoItemSemOIpi) {
  for (const bool anterior : {false, true}) {
    SCOPED_TRACE(anterior);
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
    TImportacao imp = NFePreparada();
    imp.GeracaoAnterior = anterior;
    Grava(*conn_, imp, kHoje);
    const auto coluna = [&](const std::string& c) {
      return conn_
          ->SelectValue("SELECT " + c + " FROM KAPRO_MAT.ITEM_ENTRADA WHERE CODIGO_MATERIAL = 5001")
          .AsFloat();
    };
    EXPECT_DOUBLE_EQ(coluna("VALOR_MERCADORIA"), 1000);
    EXPECT_DOUBLE_EQ(coluna("VALOR_IPI"), 50);
    EXPECT_DOUBLE_EQ(coluna("VALOR_TOTAL"), anterior ? 1000 : 1050);
  }
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
