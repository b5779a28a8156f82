// The NF-e batch's groups of demo note 4202 made a return of an imported, indirectly exported
// fuel item, compared with a golden written from the layout's groups; the refusals and the
// choices around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/datetime.h"
#include "core/textfile.h"
#include "edoc/nfe_xml.h"
#include "edoc/tx2_nfe.h"
#include "edoc/tx2_nfe_partes.h"
#include "platform/db/sql_lexer.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

const char* const kChaveDevolvida = "35251144555666000343550010000123451000012346";
const char* const kChaveExportada = "35251044555666000343550010000099881000099888";
const char* const kChaveCupom = "35251211222333000181650010000000551000000557";
const char* const kChaveExportacao = "35251011222333000181550010000096001000096003";

void Executa(db::Connection& conn, std::initializer_list<const char*> comandos) {
  for (const char* sql : comandos) conn.ExecSQL(sql);
}

// Note 4202 returns inbound invoice 9001 and lists it again among its documents, with NF-e 4201;
// its item came in under an import declaration of two additions, carries a presumed credit, is
// exported through inbound invoice 9002 with a drawback and is a fuel of two origins; it is
// collected by boleto. The invoice was issued for coupon 4321 of ECF 12 and for a coupon that
// NFC-e 55 stands for, leaves the country through Paranaguá, and invoice 9001 it returns had
// gone into the indirect export of invoice 9600; its product, diesel of ANP code 820101034
// with 14% biodiesel, ships in a container of the order to a recipient in SP.
void MontaNota4202(BaseEdoc& base) {
  auto& c = *base.Conn;
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (9001, 1, :A)",
      {Variant(std::string(kChaveDevolvida))});
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (9002, 1, :B)",
      {Variant(std::string(kChaveExportada))});
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_SAIDA, CHAVE_ACESSO) VALUES (2, 4202, :A)",
      {Variant(std::string(kChaveDevolvida))});
  Executa(
      c,
      {"INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES "
       "(91, 4202)",
       "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, "
       "SEQUENCIAL_NOTA_ENTRADA) VALUES (91, 9001)",
       "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
       "SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL_REFERENCIADA) VALUES (1, 4202, 4201)",
       "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
       "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, NUMERO_DRAWNBACK) VALUES (9101, 9100, 1003, "
       "12, 'P', 26, '20250012345')",
       "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, "
       "SEQUENCIAL_ITEM, QUANTIDADE_EXPORTADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
       "NUMERO_RE) VALUES (9201, 9101, 12, 9002, 1, '2512345678901234')",
       "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
       "NUMERO_DI, DATA_REGISTRO_DI, LOCAL_DESEMBARACO, UF_DESEMBARACO, DATA_DESEMBARACO, "
       "TPVIA_TRANSPORTE_INTERMEDIARIO, IMPORT_VALOR_ADICIONAL_RENOV, IMPORT_TIPO_INTERMEDIADOR, "
       "ID_ENTIDADE_EXPORTADOR) VALUES (9301, 9001, '2512345678', TO_DATE('20/11/2025', "
       "'DD/MM/YYYY'), 'SANTOS', 'sp', TO_DATE('25/11/2025', 'DD/MM/YYYY'), 1, 150.5, 1, 4201)",
       "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, "
       "SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO, CODIGO_FABRICANTE, DESCONTO) VALUES (9401, 9301, "
       "'001', 4201, 10)",
       "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_ADICAO (ID_ITEM_ENTRADA_ADICAO, "
       "SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO, CODIGO_FABRICANTE) VALUES (9402, 9301, '001', "
       "4202)",
       "INSERT INTO KAPRO_FIS.PARAMETRO_LIVROS (CODIGO_EMPRESA, ENVIA_GRUPO_CRED_PRESUMIDO_XML) "
       "VALUES (1, 1)",
       "UPDATE KAPRO_NFE.ITEM_NOTA SET SEQUENCIAL_ITEM_PEDIDO = 9101, SEQUENCIAL_ITEM_ENTRADA = "
       "9301, CODIGO_CRED_PRESUMIDO = 'SP000001', PERCENTUAL_CRED_PRESUMIDO = 5, "
       "VALOR_CRED_PRESUMIDO = 15.6 WHERE ID_ITEM_NOTA = 420201",
       "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_PRODUTO_ANP, "
       "INDICE_MISTURA) VALUES (1003, 'OLEO DIESEL B S10', '820101034', 14)",
       "UPDATE KAPRO_VEN.ENTIDADE SET UF = 'SP' WHERE ID_ENTIDADE = 4202",
       "INSERT INTO KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL (ID_PRODUTO_ORIGEM_COMBUSTIVEL, "
       "CODIGO_PRODUTO, CODIGO_UF_ORIGEM, PERCENTUAL_ORIGEM) VALUES (1, 1003, 35, 60)",
       "INSERT INTO KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL (ID_PRODUTO_ORIGEM_COMBUSTIVEL, "
       "CODIGO_PRODUTO, INDICADOR_IMPORTACAO, CODIGO_UF_ORIGEM, PERCENTUAL_ORIGEM) VALUES (2, "
       "1003, 1, 41, 40)",
       "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
       "(9501, 'BOLETO', 'CO')",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9501 WHERE SEQUENCIAL_NOTA_SAIDA "
       "= 4202",
       "INSERT INTO KAPRO_FIN.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, CODIGO_PDV, NOME) VALUES "
       "(9700, 1, '12', 'CAIXA 12')",
       "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
       "NUMERO_DOCUMENTO, SERIE) VALUES (9800, 1, 9700, 4321, 55, '1')",
       "INSERT INTO KAPRO_VEN.PORTO (SEQUENCIAL_PORTO, DESCRICAO, UF) VALUES (9900, "
       "'PORTO DE PARANAGUA', 'pr')",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = 9700, NUMERO_CUPOM_FISCAL = 4321, "
       "ID_CUPOM = 9800, SEQUENCIAL_PORTO = 9900 WHERE SEQUENCIAL_NOTA_SAIDA = 4202",
       "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA) "
       "VALUES (9600, 1, '9600')",
       "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
       "SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9600)",
       "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
       "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
       "QUANTIDADE_EXPORTADA) VALUES (9602, 9601, 9001, 1, 5)",
       "UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 9120 WHERE SEQUENCIAL_ITEM = 9101",
       "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, NUMERO_CONTAINER) "
       "VALUES (9910, 9100, 'MSCU1234565')",
       "INSERT INTO KAPRO_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, ID_INVOICE, "
       "SEQUENCIAL_PRODUTO, NUMERO_DRAWNBACK, NUMERO_RE) VALUES (9911, 9910, 1, 9120, "
       "'20250099999', '251234500001')"});
  c.ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
      "NUMERO_DOCUMENTO, SERIE, SITUACAO, TIPO_DOCUMENTO, MODELO_NF) VALUES (9801, 1, :C, 55, "
      "'1', 'A', 1, '65')",
      {Variant(std::string(kChaveCupom))});
  c.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CHAVE_ACESSO_NFE = :E WHERE SEQUENCIAL_NOTA_SAIDA = "
      "9600",
      {Variant(std::string(kChaveExportacao))});
}

std::vector<std::string> Lote(BaseEdoc& base, int64_t id, const std::string& ambiente = "P") {
  edoc::OpcoesTx2 opcoes;
  opcoes.Ambiente = ambiente;
  TNFe fe;
  fe.id_nota = id;
  edoc::montarTx2NFe(*base.Conn, fe, opcoes);
  return fe.NFe;
}

// The lines from the first group on (the header has its own golden).
std::vector<std::string> DesdeGrupos(const std::vector<std::string>& lote) {
  const auto inicio = std::find_if(lote.begin(), lote.end(), [](const std::string& l) {
    return l.starts_with("INCLUIRPARTE=") || l == "INCLUIRITEM";
  });
  return {inicio, lote.end()};
}

bool Tem(const std::vector<std::string>& lote, const std::string& linha) {
  return std::find(lote.begin(), lote.end(), linha) != lote.end();
}

TEST(Tx2Partes, ReturnOfAnImportedExportedFuelEqualsTheGolden) {
  BaseEdoc base;
  MontaNota4202(base);
  std::istringstream in(ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                      "tests/edoc/golden/nfe_4202_grupos.tx2"));
  std::vector<std::string> golden;
  for (std::string l; std::getline(in, l);) golden.push_back(l);
  EXPECT_EQ(DesdeGrupos(Lote(base, 4202)), golden);
}

// The groups in the note's XML as the local server makes it: the import declaration with the
// state of its clearance, a direct export with its drawback only, an indirect one with the
// export record, the key of the note the goods came in by and the quantity; the fuel group with
// its ANP product, state of consumption and blend around its two origins.
TEST(Tx2Partes, GroupsInTheXml) {
  BaseEdoc base;
  MontaNota4202(base);
  const std::string xml = edoc::XmlNFeDoTx2(edoc::TextoTx2(Lote(base, 4202)));
  for (const char* trecho :
       {"<xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb><dDesemb>2025-11-25</dDesemb>",
        "<detExport><nDraw>20250099999</nDraw></detExport>",
        "<detExport><nDraw>20250012345</nDraw><exportInd><nRE>251234567890</nRE><chNFe>"
        "35251044555666000343550010000099881000099888</chNFe><qExport>12.0000</qExport></"
        "exportInd></detExport>",
        "<comb><cProdANP>820101034</cProdANP><descANP>OLEO DIESEL B S10</descANP><UFCons>SP</"
        "UFCons><pBio>14.0000</pBio><origComb><indImport>0</indImport><cUFOrig>35</"
        "cUFOrig><pOrig>60.0000</pOrig></origComb><origComb><indImport>1</"
        "indImport><cUFOrig>41</cUFOrig><pOrig>40.0000</pOrig></origComb></comb></prod>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho;
}

// Presumed credit needs the company's flag and note 2019.001 in force; without the order item's
// export rows the drawback number goes alone; a declaration without additions is empty; without
// port, coupons or a container in force their lines are left out.
TEST(Tx2Partes, GroupsLeftOutOrReducedWithoutTheirData) {
  BaseEdoc base;
  MontaNota4202(base);
  Executa(
      *base.Conn,
      {"DELETE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO", "DELETE FROM KAPRO_MAT.ITEM_ENTRADA_ADICAO",
       "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/01/2099', "
       "'DD/MM/YYYY') WHERE CODIGO = '2019.001'",
       "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PORTO = NULL, NUMERO_CUPOM_FISCAL = NULL, "
       "ID_CUPOM = NULL WHERE SEQUENCIAL_NOTA_SAIDA = 4202",
       "UPDATE KAPRO_VEN.CONTAINER SET SITUACAO = 'C'"});
  const std::vector<std::string> lote = DesdeGrupos(Lote(base, 4202));
  for (const std::string prefixo :
       {"UFSaidaPais_ZA02=", "xLocExporta_ZA03=", "mod_BA21=", "nRE_I53=251234500001"})
    EXPECT_TRUE(std::none_of(lote.begin(), lote.end(), [&](const std::string& l) {
      return l.starts_with(prefixo);
    })) << prefixo;
  EXPECT_FALSE(Tem(lote, std::string("refNFe_BA02=") + kChaveCupom));
  EXPECT_FALSE(Tem(lote, "INCLUIRPARTE=I05G"));
  EXPECT_FALSE(Tem(lote, "INCLUIRPARTE=ExportInd"));
  EXPECT_FALSE(Tem(lote, "INCLUIRPARTE=ADI"));
  const auto di = std::find(lote.begin(), lote.end(), "INCLUIRPARTE=DI");
  ASSERT_NE(di, lote.end());
  EXPECT_EQ(di[10], "SALVARPARTE=DI");  // the nine DI fields, nothing between them and the end
  const auto exp = std::find(lote.begin(), lote.end(), "INCLUIRPARTE=detExport");
  ASSERT_LE(exp + 3, lote.end());
  EXPECT_EQ(std::vector<std::string>(exp, exp + 3),
            (std::vector<std::string>{"INCLUIRPARTE=detExport", "nDraw_I51=20250012345",
                                      "SALVARPARTE=detExport"}));
  // The note now referenced only by the returns and the document list, each once.
  EXPECT_EQ(std::count(lote.begin(), lote.end(), std::string("refNFe_BA02=") + kChaveDevolvida), 1);
  EXPECT_FALSE(Tem(lote, std::string("refNFe_BA02=") + kChaveExportada));
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.PARAMETRO_LIVROS SET ENVIA_GRUPO_CRED_PRESUMIDO_XML = 0");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/04/2020', "
      "'DD/MM/YYYY') WHERE CODIGO = '2019.001'");
  EXPECT_FALSE(Tem(Lote(base, 4202), "INCLUIRPARTE=I05G"));
}

// The payment means: declared on the NF-e, else from the collection species, 99 on entries;
// 90 pays nothing.
TEST(Tx2Partes, PaymentMeans) {
  BaseEdoc base;
  MontaNota4202(base);
  struct Caso {
    const char* Tipo;
    const char* Declarado;
    int Documento;
    std::vector<std::string> Linhas;
  };
  const std::vector<Caso> casos = {
      {"AV", nullptr, 1, {"tPag_YA02=01", "vPag_YA03=312.00"}},
      {"CH", nullptr, 1, {"tPag_YA02=02", "vPag_YA03=312.00"}},
      {"CA", nullptr, 1, {"tPag_YA02=05", "vPag_YA03=312.00"}},
      // Means 99 described by the collection species (9501, "BOLETO").
      {"XX", nullptr, 1, {"tPag_YA02=99", "xPag_YA02a=BOLETO", "vPag_YA03=312.00"}},
      {"CO", nullptr, 0, {"tPag_YA02=99", "xPag_YA02a=BOLETO", "vPag_YA03=312.00"}},
      {"CO", "99", 1, {"tPag_YA02=99", "xPag_YA02a=BOLETO", "vPag_YA03=312.00"}},
      {"CO", "03", 1, {"tPag_YA02=03", "vPag_YA03=312.00"}},
      {"CO", "90", 1, {"tPag_YA02=90", "vPag_YA03=0.00"}},
  };
  for (const Caso& caso : casos) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = :T WHERE "
        "ID_ESPECIE_COBRANCA = 9501",
        {Variant(std::string(caso.Tipo))});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = :F, TIPO_DOCUMENTO = :D WHERE "
        "ID_NOTA_FISCAL = 4202",
        {caso.Declarado ? Variant(std::string(caso.Declarado)) : Variant::Null(),
         Variant(caso.Documento)});
    const std::vector<std::string> lote = Lote(base, 4202);
    const auto ya = std::find(lote.begin(), lote.end(), "INCLUIRPARTE=YA");
    const auto fim = std::find(ya, lote.end(), "SALVARPARTE=YA");
    ASSERT_NE(fim, lote.end()) << caso.Tipo;
    EXPECT_EQ(std::vector<std::string>(ya + 1, fim), caso.Linhas) << caso.Tipo;
  }
}

// A means 99 always carries its description: the one given, trimmed and cut to 60, else
// "Outros" (one character is too short for the layout); other means none.
TEST(Tx2Partes, DescriptionOfTheOtherMeans) {
  const std::string longa(70, 'X');
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", "  PIX DA LOJA  "), "PIX DA LOJA");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", ""), "Outros");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", "X"), "Outros");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", longa), std::string(60, 'X'));
  // Characters, not bytes: an accented letter is never cut in two, nor counted twice.
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", std::string(57, 'P') + "ãçéõ"),
            std::string(57, 'P') + "ãçé");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", "é"), "Outros");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("99", "çã"), "çã");
  EXPECT_EQ(edoc::DescricaoMeioPagamento("01", "DINHEIRO"), std::nullopt);
}

// An order paid by card: one YA group with the integration, the acquirer's CNPJ, the brand's
// code by its name in any letter case (99 for another) and the latest transaction's
// authorisation; codes 16 to 19 are refused before note 2020.006 there too.
TEST(Tx2Partes, CardPaymentOfTheOrder) {
  BaseEdoc base;
  Executa(*base.Conn,
          {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
           "TIPO_INTEGRACAO_API) VALUES (9502, 'CARTAO LINK', 'CT', 1)",
           "INSERT INTO KAPRO_FIN.CREDENCIADORA_CARTAO (ID_CREDENCIADORA_CARTAO, "
           "ID_ESPECIE_COBRANCA, NOME, CNPJ) VALUES (1, 9502, 'ADQUIRENTE', "
           "'01.027.058/0001-91')",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, ID_ESPECIE_COBRANCA) VALUES (9100, 9100, 1, 4202, "
           "TO_DATE('18/12/2025', 'DD/MM/YYYY'), 9502)",
           "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9100 WHERE SEQUENCIAL_NOTA_SAIDA "
           "= 4202",
           "INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
           "SEQUENCIAL_PEDIDO, BANDEIRA, CODIGO_AUTORIZACAO) VALUES (1, 9100, 'VISA', '111111')",
           "INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
           "SEQUENCIAL_PEDIDO, BANDEIRA, CODIGO_AUTORIZACAO) VALUES (2, 9100, 'elo', '654321')"});
  const auto ya = [&base] {
    const std::vector<std::string> lote = Lote(base, 4202);
    const auto i = std::find(lote.begin(), lote.end(), "INCLUIRPARTE=YA");
    EXPECT_NE(i, lote.end());
    const auto f = std::find(i, lote.end(), "SALVARPARTE=YA");
    EXPECT_EQ(std::count(lote.begin(), lote.end(), std::string("INCLUIRPARTE=YA")), 1);
    return std::vector<std::string>(i, f == lote.end() ? f : f + 1);
  };
  EXPECT_EQ(ya(), (std::vector<std::string>{"INCLUIRPARTE=YA", "tPag_YA02=03", "vPag_YA03=312.00",
                                            "tpIntegra_YA04a=1", "CNPJ_YA05=01027058000191",
                                            "tBand_YA06=06", "cAut_YA07=654321", "vTroco_YA09=0.00",
                                            "SALVARPARTE=YA"}));
  for (const auto& [bandeira, codigo] :
       std::vector<std::pair<std::string, std::string>>{{"Mastercard", "02"},
                                                        {" TICKET ", "27"},
                                                        {"American Express", "03"},
                                                        {"ALELO REFEICAO", "10"},
                                                        {"Elo Debito", "06"},
                                                        {"NOVA BANDEIRA", "99"}}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO SET BANDEIRA = :B WHERE "
        "ID_HISTORICO_TRANSACAO_CARTAO = 2",
        {Variant(bandeira)});
    EXPECT_TRUE(Tem(ya(), "tBand_YA06=" + codigo)) << bandeira;
  }
  // Before note 2020.006 the header declares no intermediary, and codes 16 to 19 stop the batch.
  EXPECT_TRUE(Tem(Lote(base, 4202), "indIntermed_b25c=0"));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/03/2099', "
      "'DD/MM/YYYY') WHERE CODIGO = '2020.006'");
  const std::vector<std::string> antes = Lote(base, 4202);
  EXPECT_FALSE(std::any_of(antes.begin(), antes.end(),
                           [](const std::string& l) { return l.starts_with("indIntermed"); }));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '17' WHERE ID_NOTA_FISCAL = 4202");
  EXPECT_THROW(Lote(base, 4202), edoc::ENFeVoltaDigitacao);
}

// Codes 16 to 19 before note 2020.006 stop the batch; before the note the intermediary
// indicator is not sent.
TEST(Tx2Partes, PaymentCodesAndIntermediaryBeforeTheirNote) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '17' WHERE ID_NOTA_FISCAL = 4201");
  EXPECT_TRUE(Tem(Lote(base, 4201, "H"), "tPag_YA02=17"));
  EXPECT_TRUE(Tem(Lote(base, 4201, "H"), "indIntermed_b25c=0"));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/03/2099', "
      "'DD/MM/YYYY') WHERE CODIGO = '2020.006' AND AMBIENTE = 'H'");
  try {
    Lote(base, 4201, "H");
    FAIL() << "no refusal";
  } catch (const edoc::ENFeVoltaDigitacao& e) {
    EXPECT_STREQ(e.what(),
                 "Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos "
                 "a partir do dia 01/03/2099 para o ambiente de H.");
  }
  // Production keeps its own start; code 15 passes in homologation, without the indicator.
  EXPECT_TRUE(Tem(Lote(base, 4201, "P"), "tPag_YA02=17"));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '15' WHERE ID_NOTA_FISCAL = 4201");
  const std::vector<std::string> lote = Lote(base, 4201, "H");
  EXPECT_TRUE(Tem(lote, "tPag_YA02=15"));
  EXPECT_FALSE(std::any_of(lote.begin(), lote.end(),
                           [](const std::string& l) { return l.starts_with("indIntermed"); }));
}

// An order category sold through a platform: the header says so and the YB group of its CNPJ
// and profile follows the payments; before note 2020.006 neither goes.
TEST(Tx2Partes, IntermediaryOfTheOrderCategory) {
  BaseEdoc base;
  Executa(*base.Conn,
          {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
           "CNPJ_INTERMEDIADOR, IDENTIFICACAO_PERFIL) VALUES (9701, '33444555000166', "
           "'LOJA-FRIGODEMO')",
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET CATEGORIA = 9701 WHERE ID_NOTA_FISCAL = 4201"});
  const std::vector<std::string> lote = Lote(base, 4201);
  EXPECT_TRUE(Tem(lote, "indIntermed_b25c=1"));
  const auto ya = std::find(lote.begin(), lote.end(), "SALVARPARTE=YA");
  ASSERT_LE(ya + 5, lote.end());
  EXPECT_EQ(std::vector<std::string>(ya + 1, ya + 5),
            (std::vector<std::string>{"INCLUIRPARTE=YB", "CNPJ_YB02=33444555000166",
                                      "idCadIntTran_YB03=LOJA-FRIGODEMO", "SALVARPARTE=YB"}));
  EXPECT_EQ(edoc::obterPerfilNota(*base.Conn, 4202), "");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/03/2099', "
      "'DD/MM/YYYY') WHERE CODIGO = '2020.006'");
  const std::vector<std::string> antes = Lote(base, 4201);
  EXPECT_FALSE(Tem(antes, "indIntermed_b25c=1"));
  EXPECT_FALSE(Tem(antes, "INCLUIRPARTE=YB"));
}

// For an MDF-e: its company and model 58; a note starting exactly on 01/01/2021 is not in force,
// and an MDF-e that does not exist dates every note 01/01/2021.
TEST(Tx2Partes, TechnicalNoteOfAnMdfe) {
  BaseEdoc base;
  base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA) VALUES (9901, 1)");
  const auto registra = [&](const char* data) {
    base.Conn->ExecSQL("DELETE FROM KAPRO_PDV.NOTA_TECNICA_VIGENCIA WHERE CODIGO = '2021.001'");
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
        "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (90, '2021.001', 1.01, '58', 'P', "
        "TO_DATE(:D, 'DD/MM/YYYY'))",
        {Variant(std::string(data))});
  };
  registra("01/01/2021");
  EXPECT_FALSE(edoc::notaTecnica2021001Vigente(*base.Conn, 9901, ""));
  registra("02/01/2021");
  EXPECT_TRUE(edoc::notaTecnica2021001Vigente(*base.Conn, 9901, ""));
  EXPECT_FALSE(edoc::notaTecnica2021001Vigente(*base.Conn, 9901, "H"));  // not registered there
  registra("01/01/2099");
  EXPECT_FALSE(edoc::notaTecnica2021001Vigente(*base.Conn, 9901, "P"));
  EXPECT_EQ(edoc::DataVigenciaNotaTecnicaMDFe(*base.Conn, "2021.001", 1.01, 1, "P"),
            EncodeDate(2021, 1, 1));
}

// An inbound NF-e of a cattle purchase refers to the documents of its inbound invoice: another
// invoice and a producer note by key, then a paper producer note by its fields.
TEST(Tx2Partes, DocumentsOfAnInboundInvoice) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (9001, 1, :A)",
      {Variant(std::string(kChaveDevolvida))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO, NP_CHAVE_ACESSO) VALUES (2, 9010, 'P', :B)",
      {Variant(std::string(kChaveExportada))});
  Executa(*base.Conn,
          {"INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "ID_NOTA_FISCAL) VALUES (9010, 1, 4202)",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
           "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA) VALUES (1, 9010, 'E', 9001)",
           "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, "
           "INSCRICAO_PRODUTOR) VALUES (9020, 'FAZENDA BOA VISTA', '28.345.678-9')",
           "UPDATE KAPRO_VEN.ENTIDADE SET UF = 'ms', CIDADE = 'DOURADOS' WHERE ID_ENTIDADE = 4202",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(4202, 'DOURADOS', 'MS', 5003702)",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
           "SEQUENCIAL_NOTA_ENTRADA, TIPO, NP_MODELO_DOCUMENTO_FISCAL, NP_SERIE, "
           "NP_NUMERO_NOTA_FISCAL_PRODUTOR, NP_ID_PROPRIEDADE_RURAL, NP_ID_ENTIDADE, "
           "NP_DATA_EMISSAO) VALUES (3, 9010, 'R', 4, '1', 5512, 9020, 4202, "
           "TO_DATE('10/12/2025', 'DD/MM/YYYY'))"});
  const std::vector<std::string> lote = DesdeGrupos(Lote(base, 4202));
  ASSERT_GE(lote.size(), 15u);
  EXPECT_EQ(
      std::vector<std::string>(lote.begin(), lote.begin() + 15),
      (std::vector<std::string>{"INCLUIRPARTE=Nref", std::string("refNFe_BA02=") + kChaveDevolvida,
                                "SALVARPARTE=Nref", "INCLUIRPARTE=Nref",
                                std::string("refNFe_BA02=") + kChaveExportada, "SALVARPARTE=Nref",
                                "INCLUIRPARTE=Nref", "cUF_BA11=50", "AAMM_BA12=2512",
                                "CPF_BA14=52998224725", "IE_BA15=283456789", "mod_BA16=04",
                                "serie_BA17=1", "nNF_BA18=5512", "SALVARPARTE=Nref"}));
  EXPECT_EQ(lote[15], "INCLUIRITEM");
}

// An inbound complementary invoice refers to the invoice it complements (same number and series
// of the same supplier): by key when it has one, first and once even when its documents list the
// key again; else by the fields of a model 01 invoice or of a producer note.
TEST(Tx2Partes, ComplementedInboundInvoice) {
  struct Caso {
    const char* Ajuste;
    std::vector<std::string> Grupo;
  };
  const std::vector<Caso> casos = {
      {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_MODELO_DOCUMENTO = '55' WHERE "
       "SEQUENCIAL_NOTA_ENTRADA = 9001",
       {std::string("refNFe_BA02=") + kChaveDevolvida}},
      {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL WHERE SEQUENCIAL_NOTA_ENTRADA "
       "= 9001",
       {"cUF_BA04=35", "AAMM_BA05=2511", "CNPJ_BA06=11222333000181", "mod_BA07=01", "serie_BA08=2",
        "nNF_BA09=777"}},
      {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = NULL, CODIGO_MODELO_DOCUMENTO = "
       "'04' WHERE SEQUENCIAL_NOTA_ENTRADA = 9001",
       {"cUF_BA11=50", "AAMM_BA12=2511", "CPF_BA14=52998224725", "IE_BA15=ISENTO", "mod_BA16=04",
        "serie_BA17=2", "nNF_BA18=777"}},
  };
  for (const Caso& caso : casos) {
    BaseEdoc base;
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, CHAVE_ACESSO_NFE) VALUES (9001, 1, "
        "9050, '777', '2', TO_DATE('05/11/2025', 'DD/MM/YYYY'), :A)",
        {Variant(std::string(kChaveDevolvida))});
    Executa(*base.Conn,
            {"INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, "
             "ID_ENTIDADE) VALUES (9050, 'FRIGORIFICO VALE', '11.222.333/0001-81', 'sp', 4202)",
             "UPDATE KAPRO_VEN.ENTIDADE SET UF = 'MS', CIDADE = 'DOURADOS' WHERE ID_ENTIDADE = "
             "4202",
             "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
             "VALUES (4202, 'DOURADOS', 'MS', 5003702)",
             // Another invoice of the same number from another supplier is not the one.
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
             "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, CHAVE_ACESSO_NFE) VALUES (9002, 1, 9051, "
             "'777', '2', '35251099888777000166550020000007771000007779')",
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
             "CODIGO_FORNECEDOR, ID_NOTA_FISCAL, NOTA_COMPLEMENTO, SERIE_COMPLEMENTO) VALUES "
             "(9010, 1, 9050, 4202, 777, '2')",
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
             "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA) VALUES (1, 9010, 'E', "
             "9001)",
             caso.Ajuste});
    std::vector<std::string> esperado = {"INCLUIRPARTE=Nref"};
    esperado.insert(esperado.end(), caso.Grupo.begin(), caso.Grupo.end());
    esperado.push_back("SALVARPARTE=Nref");
    esperado.push_back("INCLUIRITEM");
    const std::vector<std::string> lote = DesdeGrupos(Lote(base, 4202));
    ASSERT_GE(lote.size(), esperado.size()) << caso.Ajuste;
    EXPECT_EQ(std::vector<std::string>(lote.begin(), lote.begin() + esperado.size()), esperado)
        << caso.Ajuste;
  }
}

// An inbound NF-e whose entry does not update stock is refused until its category names the
// reversal movement type; the check is logged.
TEST(Tx2Partes, InboundCategoryNeedsItsReversalMovement) {
  BaseEdoc base;
  Executa(*base.Conn,
          {"INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATUALIZA_ESTOQUE_ENTRADA) VALUES (9030, 'ENTRADA SEM ESTOQUE', 'N')",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (9010, 1, 9030)",
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET TIPO_DOCUMENTO = 0, ORIGEM = 'ES', SEQUENCIAL_NOTA = "
           "9010 WHERE ID_NOTA_FISCAL = 4202"});
  std::vector<std::string> log;
  edoc::OpcoesTx2 opcoes;
  opcoes.Log = [&log](const std::string& l) { log.push_back(l); };
  TNFe fe;
  fe.id_nota = 4202;
  try {
    edoc::montarTx2NFe(*base.Conn, fe, opcoes);
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Atenção! Operação não permitida! É necessário parametrizar o Tipo de "
                 "Movimentação de Estorno(Saída) na Categoria da Nota!\rCategoria de Entrada: "
                 "9030-ENTRADA SEM ESTOQUE");
  }
  EXPECT_EQ(log, std::vector<std::string>{"Validando Categoria da Nota de Entrada"});
  for (const char* sql :
       {"UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET "
        "TIPO_MOVIMENTACAO_CANCELAMENTO = 5",
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET "
        "TIPO_MOVIMENTACAO_CANCELAMENTO = NULL, ATUALIZA_ESTOQUE_ENTRADA = 'S'"}) {
    base.Conn->ExecSQL(sql);
    log.clear();
    edoc::montarTx2NFe(*base.Conn, fe, opcoes);
    EXPECT_EQ(log, (std::vector<std::string>{"Validando Categoria da Nota de Entrada",
                                             "Categoria da Nota de Entrada Validada!!"}));
  }
}

// A company's own start date wins over the one of every company; an unknown note is not in force.
TEST(Tx2Partes, TechnicalNoteStartByCompany) {
  BaseEdoc base;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
      "MODELO, AMBIENTE, CODIGO_EMPRESA, DATA_VIGENCIA) VALUES (9, '2020.006', 1, '55', 'P', 1, "
      "TO_DATE('01/01/2099', 'DD/MM/YYYY'))");
  EXPECT_FALSE(edoc::NotaTecnicaVigente(*base.Conn, "2020.006", 1, 1, "55", "P"));
  EXPECT_TRUE(edoc::NotaTecnicaVigente(*base.Conn, "2020.006", 1, 2, "55", "P"));
  EXPECT_TRUE(edoc::NotaTecnicaVigente(*base.Conn, "2020.006", 1, 2, "", ""));
  EXPECT_FALSE(edoc::NotaTecnicaVigente(*base.Conn, "2099.001", 1, 2, "55", "P"));
  EXPECT_TRUE(edoc::DataVigenciaNotaTecnica(*base.Conn, "2099.001", 1, 2, "55", "P").IsNull());
}

// A standalone invoice's item (the demo's 5530: 500 kg under drawback 20260000123) exports 300 kg
// bought on an inbound invoice and 200 kg of a lot formed by an outgoing remittance: each
// reference is an indirect-export group with its record number, the key of the invoice the goods
// came by and the quantity, under the item's drawback.
TEST(Tx2Partes, StandaloneItemExportsFromInboundAndLotInvoices) {
  BaseEdoc base;
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_avulsa_exportacao.sql")))
    base.Conn->ExecSQL(c);
  const char* const entrada = "35261244555666000343550010000071011000071019";
  const char* const remessa = "35261211222333000181550010000007771000007771";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CHAVE_ACESSO_NFE = :C WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 5530",
      {Variant(std::string(entrada))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "CHAVE_ACESSO_NFE) VALUES (89990, 1, '777', :C)",
      {Variant(std::string(remessa))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO) VALUES (95530, 95530, 1, 5530)");
  std::vector<std::string> linhas;
  edoc::GeraPartesExportacaoItem(*base.Conn, linhas, 95530);
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "INCLUIRPARTE=detExport", "nDraw_I51=20260000123", "INCLUIRPARTE=ExportInd",
                        "nRE_I53=261234567001", std::string("chNFe_I54=") + entrada,
                        "qExport_I55=300.0000", "SALVARPARTE=ExportInd", "SALVARPARTE=detExport",
                        "INCLUIRPARTE=detExport", "nDraw_I51=20260000123", "INCLUIRPARTE=ExportInd",
                        "nRE_I53=261234567002", std::string("chNFe_I54=") + remessa,
                        "qExport_I55=200.0000", "SALVARPARTE=ExportInd", "SALVARPARTE=detExport"}));
}

}  // namespace
}  // namespace kapro::teste
