// Importing received CT-e XML into inbound invoices on a fresh database: the documents a CT-e
// references, the freight mapping it teaches, the freight value distributed by the category
// and the parameters' account, the carrier's installment plan, and the earlier generation's
// own mapping of CT-e components and NF-e items.
#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {
namespace {

// A CT-e's referenced documents: one not found is read from its key; an inbound invoice that
// is not closed and an outgoing one whose NF-e is not authorised are marked.
TEST_F(Importacao, DocumentosReferenciadosDoCTeEOQueOsMarca) {
  // An access key is 44 digits: state, year and month, CNPJ, model, series, number, emission type,
  // code and check digit. This one holds model 55, series 001 and number 000001234, which is all
  // there is to show when no invoice is found by it.
  const std::string nfe = "35261212345678000195550010000012341000012345";
  // Prepares the CT-e afresh on every call, so each expectation below sees the invoices as the
  // database holds them at that moment, not as they were on an earlier load.
  const auto referenciados = [&] {
    std::string lido;
    for (const TDocumentoReferenciado& d : CTePreparado("cte_300.xml").DocumentosReferenciados) {
      std::string aviso;
      // The result and the text come together: 0 leaves the text empty, 1 marks an inbound invoice
      // missing or not closed, 2 an outgoing one whose NF-e is not authorised.
      const AvisoDocumento a = AvisoDoDocumento(d, aviso);
      // Position 34 is just after the number, so only the last ten digits of the key are shown,
      // 1000012345, enough to tell that the key itself was kept.
      lido += d.chaveacesso.substr(34) + "|" + d.tipo_doc + "|" + d.especie + "|" + d.serie + "|" +
              d.Nota + "|" + d.Mod + "|" + d.situacao + "|" + std::to_string(static_cast<int>(a)) +
              "|" + aviso + "\n";
    }
    return lido;
  };
  // Series and number keep the zeros of the key (001, 000001234), since they are cut out of it;
  // the registered invoices below give 1 and 1234. The situation is empty because there is no
  // invoice to take it from.
  EXPECT_EQ(referenciados(),
            "1000012345|Não Encon.|NFe|001|000001234|55||1|Documento Referenciado não "
            "encontrado\n");

  TImportacao entrada = NFePreparada();
  Grava(*conn_, entrada, kHoje);
  // An unclosed invoice gives the same code 1 as a missing one, but its type, series, number and
  // situation are already filled from the registered row, and the text differs.
  const std::string naoFechada =
      "|Entrada|NFe|1|1234|55|A|1|Documento referenciado não encontrado em Notas Entrada ou a "
      "Nota de Entrada não está fechada\n";
  EXPECT_EQ(referenciados(), "1000012345" + naoFechada);
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'");
  EXPECT_EQ(referenciados(), "1000012345|Entrada|NFe|1|1234|55|F|0|\n");

  // The same key now has to lead to the outgoing invoice, so no inbound one may hold it.
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA");
  // The situation tested for an outgoing invoice is the one of this NF-e row, reached through
  // ID_NOTA_FISCAL 9901; the NOTA_SAIDA row below carries none. That is why the update from D to A
  // further down is enough to clear the warning.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, MODELO_NF) VALUES "
      "(9901, 'D', '55')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, CHAVE_ACESSO_NFE, ID_NOTA_FISCAL) VALUES (9901, 1, '1234', '1', '" +
      nfe + "', 9901)");
  EXPECT_EQ(referenciados(),
            "1000012345|Saida|NFe|1|1234|55|D|2|Documento referenciado como Nota de Saída não "
            "autorizado.\n");
  conn_->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
  EXPECT_EQ(referenciados(), "1000012345|Saida|NFe|1|1234|55|A|0|\n");
}

// A CT-e service the category has no freight mapping for teaches it from the item written, in
// every import (not once per process).
TEST_F(Importacao, CTeEnsinaOMapeamentoDoFreteEmCadaImportacao) {
  // Renaming the existing mapping leaves the service FRETE without one, while the category still
  // has a row that must not be taken for the learned one.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE SET MATERIAL_DESCRICAO_DE = 'OUTRO SERVICO'");
  // The invoice the CT-e refers to must exist and be closed, or Grava would refuse the import
  // before teaching anything.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO) VALUES (500, 1, '1234', "
      "'35261212345678000195550010000012341000012345', 'F')");
  // The second round starts without the learned row, deleted at the end of the first, so it passes
  // only if Grava writes the mapping again.
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    TImportacao imp = CTePreparado("cte_300.xml");
    ASSERT_EQ(imp.Itens.size(), 1u);
    TItemImportacao& frete = imp.Itens[0];
    // Zero is an item with no material mapped. The codes set next stand for what a user would
    // choose on the form.
    EXPECT_EQ(frete.ProdutoPara, 0);
    frete.ProdutoPara = 5003;
    frete.IcmsPara = "000";
    frete.IpiPara = "053";
    frete.CofinsPara = "70";
    // Called once the material is chosen, since it completes the item from that material. The unit
    // UN expected in the learned row is never set by this test.
    CompletaMaterial(*conn_, imp, frete);
    const double nota = Grava(*conn_, imp, kHoje);
    EXPECT_EQ(conn_
                  ->SelectValue("SELECT MATERIAL_DESCRICAO_DE || '|' || CODIGO_MATERIAL || '|' || "
                                "UNIDADE_MEDIDA || '|' || CST_ICMS || '|' || CST_IPI || '|' || "
                                "CST_PIS_COFINS FROM KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE WHERE "
                                "SEQUENCIAL_CATEGORIA_ENTRADA = 2 AND MATERIAL_DESCRICAO_DE <> "
                                "'OUTRO SERVICO'")
                  .AsString(),
              "FRETE|5003|UN|000|053|70");
    conn_->ExecSQL(
        "DELETE FROM KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE WHERE MATERIAL_DESCRICAO_DE = 'FRETE'");
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)});
    // Only the CT-e's own invoice is deleted. Invoice 500 has to stay, because the CT-e of the
    // next round refers to it too.
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)});
  }
}

// A mapped freight item is refused while the invoice it refers to is missing, refused again while
// that invoice is in situation A, and saved once it is F. The three attempts use the same import,
// so a refusal must leave it fit to be saved again.
TEST_F(Importacao, CTeDoFreteComDocumentoReferenciado) {
  TImportacao imp = CTePreparado("cte_300.xml");
  ASSERT_EQ(imp.Itens.size(), 1u);
  const TItemImportacao& frete = imp.Itens[0];
  EXPECT_EQ(frete.ProdutoDescricao, "FRETE");
  EXPECT_EQ(frete.ProdutoPara, 5003);
  EXPECT_EQ(frete.CfopPara, "2352");
  EXPECT_EQ(frete.IcmsPara, "000");
  EXPECT_EQ(frete.CodigoAlmoxarifado, 952);
  // The NF-e it carries is not registered yet.
  try {
    Grava(*conn_, imp, kHoje);
    // Reached only if Grava did not throw; without it a save that wrongly succeeds would skip the
    // catch and pass unnoticed.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Não foi encontrada a Nota de Entrada ou Saída"),
              std::string::npos)
        << e.what();
  }
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO) VALUES (500, 1, '1234', "
      "'35261212345678000195550010000012341000012345', 'A')");
  // The invoice is now found by its key, so what refuses the import here is its situation A alone.
  EXPECT_THROW(Grava(*conn_, imp, kHoje), Exception);
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'");
  const double nota = Grava(*conn_, imp, kHoje);
  // Taxed ICMS of a CT-e takes the document total as its base.
  EXPECT_DOUBLE_EQ(conn_
                       ->SelectValue("SELECT BASE_CALCULO_ICMS FROM KAPRO_MAT.ITEM_ENTRADA "
                                     "WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                                     {Variant(nota)})
                       .AsFloat(),
                   250);
  // Three columns read as one text: C, CTe and NE. The last is the kind of related document, which
  // the current generation records and the previous one leaves empty, as checked further down.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT TIPO_FRETE || ESPECIE || TIPO_DOCUMENTOS_RELACIONADOS "
                              "FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                              {Variant(nota)})
                .AsString(),
            "CCTeNE");
  // E with the SEQUENCIAL_NOTA_ENTRADA of the invoice inserted above: the link is made by that
  // sequence, not by the invoice number 1234.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT TIPO || NOTA_ENTRADA_RELACIONADA FROM "
                              "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS")
                .AsString(),
            "E500");
  EXPECT_EQ(conn_->SelectValue("SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_PAGAR").AsString(),
            "77-1");
  // The previous generation writes the document but not the kind it reached.
  {
    // The copy was loaded and mapped by the current generation and only the flag changes
    // afterwards, so the difference seen here comes from Grava alone.
    TImportacao anterior = imp;
    anterior.GeracaoAnterior = true;
    // The first save is removed in full, so the CT-e can be written again and the unfiltered query
    // on the document links finds just the new row.
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS");
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)});
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)});
    const double outra = Grava(*conn_, anterior, kHoje);
    EXPECT_TRUE(conn_
                    ->SelectValue("SELECT TIPO_DOCUMENTOS_RELACIONADOS FROM KAPRO_MAT.NOTA_ENTRADA "
                                  "WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                                  {Variant(outra)})
                    .IsNullOrEmpty());
    EXPECT_EQ(conn_
                  ->SelectValue("SELECT TIPO || NOTA_ENTRADA_RELACIONADA FROM "
                                "KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS")
                  .AsString(),
              "E500");
  }
}

// The previous generation also refers a CT-e's paper invoices: a producer's invoice of the day,
// number, series and value is linked ("R"), another kept by number ("I"); the current
// generation refers only the keys.
TEST_F(Importacao, GeracaoAnteriorReferenciaAsNotasDePapelDoCTe) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO) VALUES (500, 1, '1234', "
      "'35261212345678000195550010000012341000012345', 'F')");
  // It agrees with the first paper invoice inserted below in series 1, number 5555, date
  // 10/12/2026 and value 1000. Number 5556 has no counterpart here, which is what sends it to the
  // other branch.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ESPECIE, SERIE, "
      "NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, VALOR_TOTAL) VALUES (61, 'NFP', '1', 5555, "
      "TO_DATE('10/12/2026', 'DD/MM/YYYY'), 1000)");
  std::string xml = Fixture("cte_300.xml");
  const std::string infDoc = "<infDoc>";
  // The insertion point is right after the opening tag, so the two paper invoices come before
  // whatever the fixture already has inside infDoc.
  xml.insert(xml.find(infDoc) + infDoc.size(),
             "<infNF><mod>04</mod><serie>1</serie><nDoc>5555</nDoc><dEmi>2026-12-10</dEmi>"
             "<vNF>1000.00</vNF></infNF><infNF><mod>04</mod><serie>1</serie><nDoc>5556</nDoc>"
             "<dEmi>2026-12-10</dEmi><vNF>900.00</vNF></infNF>");
  for (const bool anterior : {true, false}) {
    // Unlike the preparation used in the tests above, this only loads the document, for category 2
    // and the given generation; the items are mapped by the explicit call below, after the
    // referenced documents have been checked.
    TImportacao imp = Carregado("CTE", xml, 2, anterior);
    // The form's referenced documents: the paper invoices first, then the key's invoice 1234.
    std::string listados;
    for (const TDocumentoReferenciado& d : imp.DocumentosReferenciados)
      listados += d.especie + " " + d.Nota + "|";
    // The key's invoice is listed here with an empty kind, hence the leading space. Its number is
    // 1234 and not 000001234, so it was found among the registered ones.
    EXPECT_EQ(listados, std::string(anterior ? "NFP 5555|NFP 5556|" : "") + " 1234|");
    MapeiaItens(*conn_, imp);
    ASSERT_EQ(imp.Itens.size(), 1u);
    // The previous generation looks for a parameter of the component FRETE PESO, which this test
    // does not register, so the codes are given by hand. Doing so in both rounds keeps the two
    // saves comparable.
    imp.Itens[0].ProdutoPara = 5003;
    imp.Itens[0].CfopPara = "2352";
    imp.Itens[0].IcmsPara = "000";
    imp.Itens[0].IpiPara = "053";
    imp.Itens[0].CofinsPara = "70";
    CompletaMaterial(*conn_, imp, imp.Itens[0]);
    const double nota = Grava(*conn_, imp, kHoje);
    // A linked producer's invoice keeps only its identifier, 61, and leaves series, number and
    // date null. One kept by number is the reverse: 1, 5556 and its date, with no identifier. The
    // filter by invoice keeps the rows of one round out of the other.
    EXPECT_EQ(
        Linhas("NOTA_ENTRADA_DOCUMENTOS",
               "TIPO, MODELO, ID_NOTA_FISCAL_PRODUTOR, SERIE, NUMERO_DOCUMENTO, "
               "DATA_EMISSAO, NOTA_ENTRADA_RELACIONADA",
               "ID_NOTA_ENTRADA_DOCUMENTOS", "SEQUENCIAL_NOTA_ENTRADA = " + FormatFloat("0", nota)),
        std::string(anterior ? "NOTA_ENTRADA_DOCUMENTOS|TIPO=R|MODELO=NFP|"
                               "ID_NOTA_FISCAL_PRODUTOR=61|SERIE=NULL|NUMERO_DOCUMENTO=NULL|"
                               "DATA_EMISSAO=NULL|NOTA_ENTRADA_RELACIONADA=NULL\n"
                               "NOTA_ENTRADA_DOCUMENTOS|TIPO=I|MODELO=NFP|"
                               "ID_NOTA_FISCAL_PRODUTOR=NULL|SERIE=1|NUMERO_DOCUMENTO=5556|"
                               "DATA_EMISSAO=10/12/2026|NOTA_ENTRADA_RELACIONADA=NULL\n"
                             : "") +
            "NOTA_ENTRADA_DOCUMENTOS|TIPO=E|MODELO=NFE|ID_NOTA_FISCAL_PRODUTOR=NULL|"
            "SERIE=NULL|NUMERO_DOCUMENTO=NULL|DATA_EMISSAO=NULL|"
            "NOTA_ENTRADA_RELACIONADA=500\n")
        << anterior;
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(nota)});
  }
}

// The CT-e's 250.00 goes in one of three ways: whole and without an account, whole to the
// category's account and cost object, or split over the stock accounts of the referenced invoice's
// items. An account or cost object that is not registered refuses the import.
TEST_F(Importacao, FreteDistribuiOValorDoCTePelaCategoria) {
  // The split follows material, material group, then the group's account: 5001 is in group 1,
  // account code 41, number 3101; 5002 is in group 2, code 42, number 3102. The category's
  // EMPENHO_FRETE holds the account number, not the code.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "DESCRICAO) VALUES (41, 1, 3101, 'ESTOQUE DE CARNES')",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "DESCRICAO) VALUES (42, 1, 3102, 'ESTOQUE DE EMBALAGENS')",
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7001, "
           "'LOGISTICA')",
           "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_GRUPO = 1 WHERE CODIGO_MATERIAL = 5001",
           "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_GRUPO = 2 WHERE CODIGO_MATERIAL = 5002",
           "INSERT INTO KAPRO_MAT.GRUPO_CONTA_CONTABIL VALUES (1, 1, 41)",
           "INSERT INTO KAPRO_MAT.GRUPO_CONTA_CONTABIL VALUES (2, 1, 42)",
           // The closed invoice the CT-e carried: 300 of meat and 100 of packaging.
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO, VALOR_TOTAL) VALUES (500, 1, '1234', "
           "'35261212345678000195550010000012341000012345', 'F', 400)",
           "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
           "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (9001, 500, 5001, 300)",
           "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
           "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (9002, 500, 5002, 100)",
       })
    conn_->ExecSQL(sql);
  // The split is by the items' share of the referenced invoice: 250 x 300 / 400 = 187.5 for
  // account 3101 and 250 x 100 / 400 = 62.5 for 3102, which add up to the 250 again.
  struct Caso {
    const char* nome;
    const char* categoria;  // the category's freight columns
    const char* linhas;     // account|cost object|value, or the refusal
  } casos[] = {
      {"sem conta de frete: o valor inteiro sem conta", "EMPENHO_FRETE = NULL", "NULL|NULL|250\n"},
      {"conta e objeto de custo da categoria", "EMPENHO_FRETE = 3101, OBJETO_CUSTO_FRETE = 7001",
       "3101|7001|250\n"},
      {"pelas contas de estoque dos itens da nota referenciada",
       "OBTER_CONTA_DOC_REFERENCIADO = 1, OBJETO_CUSTO_FRETE = 7001",
       "3101|7001|187.5\n3102|7001|62.5\n"},
      {"conta que não existe", "EMPENHO_FRETE = 3999",
       "Erro ao importar nota 77 - Conta Contábil não existe!"},
      {"objeto de custo que não existe", "EMPENHO_FRETE = 3101, OBJETO_CUSTO_FRETE = 7999",
       "Erro ao importar nota 77 - Objeto de Custo não existe!"},
  };
  for (const Caso& c : casos) {
    // The three columns go back to neutral first, since each case sets only the ones it names and
    // would otherwise inherit the account or the flag of the case before it.
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET EMPENHO_FRETE = NULL, OBJETO_CUSTO_FRETE = "
        "NULL, OBTER_CONTA_DOC_REFERENCIADO = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    conn_->ExecSQL(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.categoria +
                   " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 2");
    TImportacao imp = CTePreparado("cte_300.xml");
    std::string linhas;
    try {
      Grava(*conn_, imp, kHoje);
      // The costs are read back by the freight item's material and warehouse, not by invoice, so
      // the rows of one case must be deleted before the next or they would be listed with it.
      linhas = Custos(5003, 952);
    } catch (const Exception& e) {
      linhas = e.what();
      // A refused distribution leaves no cost lines in the import, so saving it again does not add
      // to a half-made one.
      EXPECT_TRUE(imp.Custos.empty()) << c.nome;
    }
    EXPECT_EQ(linhas, c.linhas) << c.nome;
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA <> 500");
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
    conn_->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR");
  }
}

// The account and cost object come from the import's own parameters and are taken as given:
// neither 3101 nor 7001 is registered in this test. The single freight item receives the whole
// 250.
TEST_F(Importacao, MultiCTeDistribuiOFreteNaContaDosParametros) {
  TImportacao imp = CTePreparado("cte_300.xml");
  imp.ImportacaoAutomatica = true;
  imp.MultiCte_CONTA = 3101;
  imp.MultiCte_OBJETO_CUSTO = 7001;
  distribuiMultiCTe(imp);
  ASSERT_EQ(imp.Custos.size(), 1u);
  EXPECT_EQ(imp.Custos[0].CodigoContaContabil, 3101);
  EXPECT_EQ(imp.Custos[0].CodigoObjetoCusto, 7001);
  EXPECT_EQ(imp.Custos[0].Valor, 250);
  EXPECT_EQ(imp.Custos[0].ProdutoPara, 5003);
  // A user's import adds nothing.
  imp.Custos.clear();
  imp.ImportacaoAutomatica = false;
  distribuiMultiCTe(imp);
  EXPECT_TRUE(imp.Custos.empty());
}

TEST_F(Importacao, TitulosDoCTePeloPlanoDeParcelasDoTransportador) {
  // Each plan row ends with the parcel's number, its percentage and its days from the issue date.
  // From 16/12, 10 days give 26/12, 20 give 05/01 and 30 give 15/01. The carrier leads to the plan
  // through rule 7.
  for (const char* sql : {
           "INSERT INTO KAPRO.CONFIG_KAPRO (UTILIZA_FECHAMENTO_FIN_FRETE) VALUES (1)",
           "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
           "RAZAO_SOCIAL, ID_TRANSP_PARAMETROS_REGRAS) VALUES (300, 20, 'TRANSPORTES RAPIDO', 7)",
           // A parcel of 0 % makes no title.
           "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (1, 7, 1, 33.33, 10)",
           "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (2, 7, 2, 0, 15)",
           "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (3, 7, 3, 33.33, 20)",
           "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (4, 7, 4, 33.34, 30)",
       })
    conn_->ExecSQL(sql);
  auto titulos = [](const TImportacao& imp) {
    std::string r;
    for (const TTituloImportacao& t : imp.Titulos)
      r += FormatFloat("0.00", t.Valor) + "@" + FormatDateTime("dd/mm", t.DataVencimento) +
           (t.Aprovado ? "A" : "") + " ";
    return r;
  };
  // The CT-e of 250.00 issued on 16/12/2026 for the freight category.
  struct Caso {
    const char* Criterio;
    bool Carregando;
    const char* Titulos;
  } casos[] = {
      {"S", true, "83,33@26/12A 83,33@05/01 83,34@15/01 "},
      // The last parcel takes the rest: 250.00 - 166.66, not 33.34 % of 250.00.
      {"T", true, "83,33@26/12 83,33@05/01 83,34@15/01 "},
      {"T", false, "83,33@26/12A 83,33@05/01 83,34@15/01 "},
  };
  for (const Caso& c : casos) {
    conn_->ExecSQL(std::string("UPDATE KAPRO_VEN.TRANSPORTADORA SET CRITERIO_APROVACAO_PARCELAS "
                               "= '") +
                   c.Criterio + "'");
    TImportacao imp = CTePreparado("cte_300.xml");
    // CTePreparado has already made the titles as part of loading; false makes them again outside
    // it. The list must be replaced and not extended, or six titles would come out instead of
    // three.
    if (!c.Carregando) TitulosCTe(*conn_, imp, false);
    EXPECT_EQ(titulos(imp), c.Titulos) << c.Criterio << c.Carregando;
    ASSERT_FALSE(imp.Titulos.empty());
    // The title is owed to supplier 200; the 300 inserted above is the carrier's own sequence and
    // only serves to reach the plan.
    EXPECT_EQ(imp.Titulos[0].Fornecedor, 200);
  }
  // Saved under criterion "S": the first parcel approved, the others pending as the payables
  // desk reads them.
  conn_->ExecSQL("UPDATE KAPRO_VEN.TRANSPORTADORA SET CRITERIO_APROVACAO_PARCELAS = 'S'");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO) VALUES (500, 1, '1234', "
      "'35261212345678000195550010000012341000012345', 'F')");
  TImportacao salvo = CTePreparado("cte_300.xml");
  ASSERT_EQ(salvo.Itens.size(), 1u);
  salvo.Itens[0].ProdutoPara = 5003;
  salvo.Itens[0].IcmsPara = "000";
  salvo.Itens[0].IpiPara = "053";
  salvo.Itens[0].CofinsPara = "70";
  CompletaMaterial(*conn_, salvo, salvo.Itens[0]);
  Grava(*conn_, salvo, kHoje);
  std::string situacoes;
  // Ordering by due date brings the parcels back in plan order, so the approved one must come
  // first. A parcel not approved in the import is stored as N.
  auto st = conn_->Prepare(
      "SELECT VALOR, SITUACAO_APROVACAO, VALOR_TITULO FROM KAPRO_FIN.TITULO_PAGAR ORDER BY "
      "DATA_VENCIMENTO");
  st->Execute();
  // The title's value in both columns, as a title typed at the payables desk keeps it.
  while (st->Next())
    situacoes += FormatFloat("0.00", st->AsFloat(0)) + "/" + FormatFloat("0.00", st->AsFloat(2)) +
                 "=" + st->AsString(1) + " ";
  EXPECT_EQ(situacoes, "83,33/83,33=A 83,33/83,33=N 83,34/83,34=N ");
  // Another category: the document's bills.
  TImportacao imp = CTePreparado("cte_300.xml");
  // The titles of the plan are already in the import, made while it was loaded for the freight
  // category 2. Making them for category 1 must drop those as well, so no 83,33 may be left.
  imp.Categoria = 1;
  TitulosCTe(*conn_, imp, false);
  EXPECT_EQ(titulos(imp).find("83,33"), std::string::npos);
}

// The previous generation maps a CT-e line per service component, by its own freight
// parameter, and an NF-e without the IPI in the net value, default PIS/COFINS rates or withheld
// ST, keeping the orders its items name.
TEST_F(Importacao, GeracaoAnteriorMapeiaComponentesDoCTeEItensDaNFeASeuModo) {
  // The two parameters differ in material and ICMS situation, 5003 with 000 and 5001 with 090, so
  // each mapped line shows which of them it took.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
      "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
      "ALIQUOTA_COFINS) VALUES (2, 2, 'FRETE PESO', 5003, 'UN', '000', 12, '053', 0, '70', 0, 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
      "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
      "ALIQUOTA_COFINS) VALUES (3, 2, 'PEDAGIO', 5001, 'UN', '090', 0, '053', 0, '70', 0, 0)");
  const auto cte = [&](const std::string& componentes) {
    std::string xml = Fixture("cte_300.xml");
    const std::string de = "<Comp><xNome>FRETE PESO</xNome><vComp>250.00</vComp></Comp>";
    // If the fixture no longer had this exact component, find would return npos and replace would
    // throw, so the cases cannot run by accident on an unchanged document.
    xml.replace(xml.find(de), de.size(), componentes);
    TImportacao imp = Carregado("CTE", xml, 2, true);
    MapeiaItens(*conn_, imp);
    std::string r;
    for (const TItemImportacao& it : imp.Itens)
      r += std::to_string(it.id_item) + "|" + it.ProdutoDescricao + "|" +
           FormatFloat("0.##", it.ProdutoValor) + "|" + FormatFloat("0", it.ProdutoPara) + "|" +
           it.IcmsPara + "\n";
    return r;
  };
  // The number at the start is the component's position in the CT-e, counted from 0. The lines are
  // sorted by material, so PEDAGIO, the second component, comes before FRETE PESO: 5001 before
  // 5003.
  EXPECT_EQ(cte("<Comp><xNome>FRETE PESO</xNome><vComp>100.00</vComp></Comp><Comp><xNome>"
                "PEDAGIO</xNome><vComp>5.00</vComp></Comp>"),
            "1|PEDAGIO|5|5001|090\n0|FRETE PESO|100|5003|000\n");  // by material
  // Without components there is still one line, named FRETE and worth the CT-e's total of 250,
  // mapped by the parameter of that name.
  EXPECT_EQ(cte(""), "0|FRETE|250|5003|000\n");

  // The IPI of 50 stays out of the net value and the PIS base; the category's PIS/COFINS
  // situation brings no rates of its own.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 3, "
      "ALIQ_COFINS_NAO_CUMULATIVO = 9");
  std::string xml = Fixture("nfe_1234.xml");
  for (const char* produto : {"<cProd>ABC-100</cProd>", "<cProd>200</cProd>"}) {
    const size_t p = xml.find("</vProd>", xml.find(produto));
    // The search starts at the product's own code, so the closing tag found belongs to that item;
    // 8 is the length of that tag, which puts the order number right after it.
    xml.insert(p + 8, "<xPed>4521</xPed>");
  }
  TImportacao imp = Carregado("NFE", xml, 1, true);
  MapeiaItens(*conn_, imp);
  // One entry for each item that names an order, repeated numbers included.
  EXPECT_EQ(imp.OrdensDoDocumento, (std::vector<std::string>{"4521", "4521"}));
  for (const TItemImportacao& it : imp.Itens) {
    if (it.ProdutoDe != "ABC-100") continue;
    // With the IPI the net value would be 1050.
    EXPECT_DOUBLE_EQ(it.ProdutoValorLiquido, 1000);
    EXPECT_DOUBLE_EQ(it.ValorIPI, 50);
    EXPECT_DOUBLE_EQ(it.BaseCalculoPIS, 1000);
    // Not the 3 just written to the PIS/COFINS situations, which would show up here if the default
    // rates were applied.
    EXPECT_DOUBLE_EQ(it.AliquotaPis, 1.65);
    EXPECT_EQ(it.CofinsPara, "50");
    EXPECT_DOUBLE_EQ(it.ValorIcmsStRetido, 0);
  }
  EXPECT_FALSE(imp.permiteAlterarAliqPISCOFINS);
  EXPECT_EQ(imp.calcula_qtd, 0);

  // Its unit quantity: the purchase factor of the unit (12 for a box) times the quantity,
  // unless the category informs the auxiliary quantity.
  struct Qtd {
    double calcula;
    const char* unidade;
    double esperado;
  };
  // Of the two quantities passed, 30 is the auxiliary one and 2 the document's. CX gives 12 x 2 =
  // 24, KG has no factor to apply and stays at 2, and with calcula_qtd at 1 the 30 is returned as
  // it is, whatever the unit.
  for (const Qtd& c : {Qtd{0, "CX", 24}, Qtd{0, "KG", 2}, Qtd{1, "CX", 30}}) {
    imp.calcula_qtd = c.calcula;
    EXPECT_DOUBLE_EQ(RetornaQtd(*conn_, imp, c.unidade, 30, 2, 5002), c.esperado) << c.unidade;
  }
}

// The previous generation's CT-e of 30.00 ICMS on 250.00 at 12 %: a component with a freight
// parameter keeps the parameter's rate and no base; of the components without one only the
// first takes the document's ICMS, so that the invoice credits it once.
TEST_F(Importacao, GeracaoAnteriorCreditaOIcmsDoCTeUmaVez) {
  // The rate of 7 differs from the document's 12 on purpose of the check: the result shows which
  // of the two a line took.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
      "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
      "ALIQUOTA_COFINS) VALUES (2, 2, 'FRETE PESO', 5003, 'UN', '000', 7, '053', 0, '70', 0, 0)");
  std::string xml = Fixture("cte_300.xml");
  const std::string de = "<Comp><xNome>FRETE PESO</xNome><vComp>250.00</vComp></Comp>";
  // The components still add up to the document's 250.00 (200 + 45 + 5), and only the first of
  // them has a parameter.
  xml.replace(xml.find(de), de.size(),
              "<Comp><xNome>FRETE PESO</xNome><vComp>200.00</vComp></Comp><Comp><xNome>TAXA"
              "</xNome><vComp>45.00</vComp></Comp><Comp><xNome>PEDAGIO</xNome><vComp>5.00"
              "</vComp></Comp>");
  TImportacao imp = Carregado("CTE", xml, 2, true);
  MapeiaItens(*conn_, imp);
  // Keyed by the component's position, because the items themselves are ordered by material and
  // not as in the document.
  std::map<int, std::string> linhas;
  for (const TItemImportacao& it : imp.Itens)
    linhas[it.id_item] = it.ProdutoDescricao + ": " + FormatFloat("0.00", it.BaseCalculoIcms) +
                         " " + FormatFloat("0.00", it.AliquotaIcms) + " " +
                         FormatFloat("0.00", it.ValorIcms);
  // TAXA is the second component but the first without a parameter, so it takes the document's
  // whole base and not its own 45: 250 x 12 % = 30. PEDAGIO gets zeros, and FRETE PESO shows its
  // rate of 7 with no value, so the lines together credit 30.00.
  EXPECT_EQ(linhas, (std::map<int, std::string>{{0, "FRETE PESO: 0,00 7,00 0,00"},
                                                {1, "TAXA: 250,00 12,00 30,00"},
                                                {2, "PEDAGIO: 0,00 0,00 0,00"}}));
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
