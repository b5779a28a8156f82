// The import of NF-e 2.00 and CT-e 1.04 documents on a fresh database: reading them, mapping
// their lines by the categories' DE-PARA and the CT-e service parameters, the checks of the
// PARA codes, the carrier's parcel titles, the rows each import writes (against golden tables
// written by hand from the documents), and the refusals before and inside the transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "inbound/diferencial_aliquota_item.h"
#include "inbound/importacao/primeira_geracao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/inbound/linhas_gravadas.h"

namespace kapro::entrada::importacao::primeira {
namespace {

using entrada::testing::Fixture;
using entrada::testing::LinhasGravadas;

// Rows shared by the fixture's tests, on top of the common ones. Category 1 serves the NF-e and
// category 2 the CT-e. Several gaps are deliberate test data: only supplier code 100 has a learned
// material, category 1 maps only CFOP 5101, and PEDAGIO has neither a service parameter nor a
// conversion factor. Filling a gap here changes what NFePreparada and CTePreparado must complete
// by hand, and with it the golden tables. Material 5002 is the only one with APLICACAO_DIRETA 1,
// and 5009 the only blocked one.
const char* const kCadastros[] = {
    "INSERT INTO KAPRO.CONFIG_KAPRO (UTILIZA_FECHAMENTO_FIN_FRETE) VALUES (1)",
    // The carrier pays its freight in three parcels, the first approved at once.
    "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
    "RAZAO_SOCIAL, ID_TRANSP_PARAMETROS_REGRAS, CRITERIO_APROVACAO_PARCELAS) VALUES (300, 20, "
    "'TRANSPORTES RAPIDO', 7, 'S')",
    "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (1, 7, 1, 30, 15)",
    "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (2, 7, 2, 30, 30)",
    "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (3, 7, 3, 40, 45)",
    "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES (951, "
    "1, 'CAMARA FRIA')",
    "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES (952, "
    "1, 'SERVICOS')",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA, "
    "CODIGO_ALMOXARIFADO) VALUES (5001, 'CARNE BOVINA', 'KG', 0, 951)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA, "
    "CODIGO_ALMOXARIFADO) VALUES (5002, 'CAIXA PAPELAO', 'UN', 1, 951)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA, "
    "CODIGO_ALMOXARIFADO) VALUES (5003, 'FRETE SOBRE COMPRAS', 'UN', 0, 952)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA, "
    "CODIGO_ALMOXARIFADO) VALUES (5004, 'PEDAGIO', 'UN', 0, 952)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, SITUACAO) VALUES "
    "(5009, 'MATERIAL BLOQUEADO', 'UN', 'B')",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (951, 5001)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (951, 5002)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (952, 5003)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (952, 5004)",
    "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (5001, 'KG', 1, 1)",
    "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (5002, 'CX', 25, 0)",
    "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (5003, 'UN', 1, 1)",
    // The supplier's code 100 was learned by an earlier import.
    "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
    "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
    "CODIGO_MATERIAL_FORNECEDOR) VALUES (900, 100, 5001, 'CARNE BOVINA', 'KG', '100')",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) "
    "VALUES (1, 'COMPRA DE MATERIAIS')",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "FRETE, RELACIONAR_DOCUMENTOS) VALUES (2, 'FRETE SOBRE COMPRAS', 1, 1)",
    "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_DEFAULT) "
    "VALUES (1, 4)",
    "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, SEQUENCIAL_ESPECIE_TITULO) "
    "VALUES ('DUP', 'DUPLICATA', 4)",
    "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO) VALUES "
    "(7, '55')",
    "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO) VALUES "
    "(8, '57')",
    // Entry operations from another state; the freight one defaults its IPI situation.
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2102, 'COMPRA PARA COMERCIALIZACAO', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO, CST_PADRAO_IPI) VALUES (2352, 'AQUISICAO DE SERVICO DE TRANSPORTE', 'FE', 'E', "
    "'053')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (1101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')",
    // The categories' DE-PARA as users left it.
    "INSERT INTO KAPRO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (901, 1, '5101', '2101')",
    "INSERT INTO KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA VALUES (901, 1, '000', '000')",
    "INSERT INTO KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI VALUES (901, 1, '050', '050')",
    "INSERT INTO KAPRO_MAT.DEPARA_ST_PIS_COFINS VALUES (901, 1, '01', '50')",
    "INSERT INTO KAPRO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (902, 2, '6352', '2352')",
    "INSERT INTO KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA VALUES (902, 2, '00', '000')",
    // The freight service's parameters; their ICMS situation gives way to the DE-PARA.
    "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
    "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
    "ALIQUOTA_COFINS) VALUES (90, 2, 'FRETE PESO', 5003, 'UN', '090', 12, '053', 0, '70', 0, 0)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO) VALUES ('000', 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO) VALUES ('040', 2)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO) VALUES ('090', 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('050', 'ENTRADA TRIBUTADA', 1, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('053', 'ENTRADA NAO TRIBUTADA', 2, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('099', 'SAIDA', 1, 'S')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
    "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('50', "
    "'CREDITO', 1, 0, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
    "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) VALUES ('70', "
    "'SEM CREDITO', 2, 0, 'E')",
    // An outgoing e-document of the company that the CT-e carried.
    "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
    "NUMERO_DOCUMENTO, SERIE, TIPO_DOCUMENTO, SEQUENCIAL_NOTA, DATA_EMISSAO) VALUES (1, 1, "
    "'50101198765432000110550010000088011000088012', 8801, '1', 1, 8001, TO_DATE('08/11/2010', "
    "'DD/MM/YYYY'))",
    // The purchase order of the boxes: two items whose requests charge two accounts.
    "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_FORNECEDOR, VALOR_TOTAL) VALUES (2010, 31, 100, 120)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (1, 2010, 31, 5002, 30)",
    "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_MATERIAL, VALOR_TOTAL) VALUES (2, 2010, 31, 5002, 90)",
    "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
    "CODIGO_MATERIAL, TIPO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (1, 1, 5002, 2, 3001, "
    "7001)",
    "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
    "CODIGO_MATERIAL, TIPO, CODIGO_EMPENHO) VALUES (2, 2, 5002, 2, 3002)",
};

// The day handed to Grava as today, so that results do not depend on the clock. It stands one day
// after the entry date set by Le, and before the 01/01/2027 that the refusal test uses as a future
// emission date.
const TDateTime kHoje = EncodeDate(2026, 12, 19);

// GoogleTest builds a new fixture object for each TEST_F, so each test gets its own loaded
// database and may update or delete rows freely. The usual path is Le, then ConfirmaCategoria,
// then the manual completion of the lines, then Grava; the last three steps take the same
// connection, and the TImportacao carries the state between them.
class PrimeiraGeracao : public ::testing::Test {
 public:
  // The body runs after the members are initialised, so conn_ already refers to an open
  // connection. The session's user and company are set before any statement runs; company 1 is the
  // same one that Le puts in the import.
  PrimeiraGeracao() {
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    // The common rows go in first and this file's rows after them.
    for (const char* sql : entrada::testing::kCadastrosComuns) conn_->ExecSQL(sql);
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
  }

  // Reads a fixture document up to the point where the user would choose a category. The text must
  // be in imp.Xml before ExecutaWS reads it, and Carrega then fills the import from the database.
  // No category is confirmed here, so the DE-PARA of a category has not yet been applied to the
  // lines.
  TImportacao Le(const char* arquivo) {
    TImportacao imp;
    imp.CodigoEmpresa = 1;
    imp.Xml = Fixture(arquivo);
    ExecutaWS(imp);
    Carrega(*conn_, imp);
    // Grava refuses an import without an entry date, so one is set here. Tests about dates rely on
    // this 18/12/2026, for instance when it is compared with the start of order receipt at the
    // closing.
    imp.DataEntrada = EncodeDate(2026, 12, 18);
    return imp;
  }

  // The NF-e of category 1 as the user completes it: the second cut of beef to the same
  // material as the first, the boxes to the packaging, and the codes no DE-PARA had.
  TImportacao NFePreparada() {
    // Starts again from the file on each call, so a caller that already holds an import loses its
    // changes when it assigns this result. OrdensCompra is still empty while the lines are
    // completed.
    TImportacao imp = Le("nfe_200_4321.xml");
    ConfirmaCategoria(*conn_, imp, 1);
    for (TItemImportacao& l : imp.Itens) {
      if (l.ProdutoDe == "101") l.ProdutoPara = 5001;
      if (l.ProdutoDe == "ABC-7") {
        // The box line needs all its PARA codes, since no DE-PARA of the category matches it. An
        // IPI code left empty here would make Grava refuse the import.
        l.ProdutoPara = 5002;
        l.CfopPara = "2102";
        l.IcmsPara = "040";
        l.IpiPara = "053";
        l.CofinsPara = "70";
      }
      // Must follow the assignments above, because it looks up the material in ProdutoPara. It
      // also settles direct application and warehouse, using the purchase orders listed in the
      // import at that moment; here there are none, so the material's own record decides.
      CarregaMaterial(*conn_, imp, l);
    }
    return imp;
  }

  // The CT-e of category 2, the toll service mapped by hand.
  TImportacao CTePreparado() {
    // Confirming category 2 does most of the work: FRETE PESO finds its parameter row, the CFOP
    // and ICMS come from the DE-PARA, and the document's bill gives way to the carrier's parcels.
    // Only the toll is left to complete.
    TImportacao imp = Le("cte_104_777.xml");
    ConfirmaCategoria(*conn_, imp, 2);
    for (TItemImportacao& l : imp.Itens)
      if (l.ProdutoDescricao == "PEDAGIO") {
        l.ProdutoPara = 5004;
        CarregaMaterial(*conn_, imp, l);
        // Material 5004 has no conversion row in kCadastros, so the factor is given by hand. A
        // factor of 1 keeps the quantity as sent; a line with factor 0 is refused by Grava for
        // having no quantity.
        AplicaFator(l, 1);
        l.CofinsPara = "70";
      }
    return imp;
  }

  // Returns the rows as text, one line for each row: the table name without its schema, then each
  // column with its value, as in "ITEM_COMPRA|ID_ITEM_COMPRA=1|QUANTIDADE_RECEBIDA=100". An empty
  // column reads NULL. Callers compare whole strings, so ordem must fix the row order; the default
  // condition takes the entire table.
  std::string Linhas(const std::string& tabela, const std::string& colunas,
                     const std::string& ordem, const std::string& condicao = "1 = 1") {
    return LinhasGravadas(*conn_, tabela, colunas, ordem, condicao);
  }

  // Builds the text compared with a golden file by joining the rows of each table an import can
  // touch. The order of the tables and of their columns is part of the comparison, so a change
  // here must be made in both golden files. The invoice's own sequence number only filters rows
  // and is not among the listed columns, which keeps a generated number out of the goldens.
  std::string Gravado(double nota, int categoria) {
    // The invoice number is held as a double; std::to_string on a double would write six decimals,
    // so 12 would become 12.000000. The conversion to int gives plain digits.
    const std::string daNota = "SEQUENCIAL_NOTA_ENTRADA = " + std::to_string(int(nota));
    const std::string daCategoria = "SEQUENCIAL_CATEGORIA_ENTRADA = " + std::to_string(categoria);
    // Invoice, items, cost objects, titles and related documents are filtered by invoice.
    // MATERIAL_FORNECEDOR and CONVERSAO_UNIDADE have no invoice to filter by and are read whole,
    // so the seeded rows appear beside the learned ones. The DE-PARA and the CT-e parameters are
    // read for one category, which shows whether the import taught it new codes.
    return Linhas("KAPRO_MAT.NOTA_ENTRADA",
                  "CODIGO_FORNECEDOR, CODIGO_CLIENTE, NOTA_ENTRADA, SERIE, "
                  "ID_MODELO_DOCUMENTO_EFD, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, DATA_LIVRO, "
                  "SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, CODIGO_EMPRESA, UF, TIPO_FRETE, "
                  "DESPESAS_ACESSORIAS, VALOR_TOTAL, DESCONTOS, VALOR_IPI, FRETE, PESO_BRUTO, "
                  "PESO_LIQUIDO, SUBSTITUICAO_ICMS, VALOR_SERVICO, TOTAL_PRODUTOS, "
                  "ESPECIE_VOLUMES, PLACA_VEICULO, UF_PLACA, CHAVE_ACESSO_NFE, CONFERIDA, "
                  "SITUACAO, ORIGEM, CODIGO_INDICE, IMPORTADA",
                  "1", daNota) +
           Linhas("KAPRO_MAT.ITEM_ENTRADA",
                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, CODIGO_UNIDADE_MEDIDA, "
                  "QUANTIDADE, QUANTIDADE_CONVERSAO, UNIDADE_ENTRADA, QUANTIDADE_UND, "
                  "VALOR_MERCADORIA, VALOR_TOTAL, VALOR_UNITARIO, VALOR_UNITARIO_ITEM, VALOR_IPI, "
                  "CREDITA_IPI, ALIQUOTA_IPI_NFE, BASE_CALCULO_IPI, IPI, VALOR_IPI_NFE, ICMS, "
                  "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, CREDITA_ICMS, CREDITA_ICMS_ST, "
                  "REDUCAO_ICMS, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
                  "BASE_CALCULO_ICMS, BASE_CALCULO_ICMS_ST, SITUACAO_TRIBUTARIA_IPI, "
                  "SITUACAO_TRIBUTARIA_PIS, ALIQUOTA_PIS, ALIQUOTA_COFINS, VALOR_PIS_NFE, "
                  "VALOR_COFINS_NFE, CREDITA_PIS, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, "
                  "VALOR_DESCONTO_ITEM",
                  "CODIGO_MATERIAL", daNota) +
           Linhas("KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, "
                  "VALOR",
                  "CODIGO_EMPENHO", daNota) +
           Linhas("KAPRO_FIN.TITULO_PAGAR",
                  "NUMERO_TITULO, CODIGO_FORNECEDOR, DATA_EMISSAO, DATA_VENCIMENTO, "
                  "DATA_VENCIMENTO_ORIGINAL, VALOR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                  "SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, CODIGO_INDICE, NUMERO_TITULO_BANCO, "
                  "ORIGEM, "
                  "SITUACAO_APROVACAO",
                  "NUMERO_TITULO", daNota) +
           Linhas("KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS",
                  "TIPO, MODELO, CHAVE_ACESSO, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, "
                  "SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO",
                  "ID_NOTA_ENTRADA_DOCUMENTOS", daNota) +
           Linhas("KAPRO_MAT.MATERIAL_FORNECEDOR",
                  "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                  "CODIGO_MATERIAL_FORNECEDOR",
                  "CODIGO_MATERIAL") +
           Linhas("KAPRO_MAT.CONVERSAO_UNIDADE",
                  "CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT",
                  "1, 2") +
           Linhas("KAPRO_MAT.DEPARA_NATUREZA_OPERACAO",
                  "CODIGO_NATUREZA_OPERACAO_DE, CODIGO_NATUREZA_OPERACAO_PARA", "1", daCategoria) +
           Linhas("KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE, CODIGO_ST_PARA", "1",
                  daCategoria) +
           Linhas("KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI",
                  "CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA", "1", daCategoria) +
           Linhas("KAPRO_MAT.DEPARA_ST_PIS_COFINS",
                  "CODIGO_ST_PIS_COFINS_DE, CODIGO_ST_PIS_COFINS_PARA", "1", daCategoria) +
           Linhas("KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE",
                  "MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, "
                  "ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
                  "ALIQUOTA_COFINS",
                  "1", daCategoria);
  }

  // Counts the whole table, seeded rows included. A table that starts with rows must therefore be
  // compared with its starting count and not with zero.
  int64_t Conta(const char* tabela) {
    return conn_->SelectValue(std::string("SELECT COUNT(*) FROM ") + tabela).AsInteger();
  }

  // Must stay declared before conn_: members are initialised in declaration order, and conn_ is a
  // reference bound to this object's connection.
  database::testing::BancoCarregado banco_{"kapro-primeira"};
  std::unique_ptr<db::Connection>& conn_ = banco_.conn;
};

// A plain TEST without the fixture, because reading a document needs no database. The fields keep
// the text of the XML, such as "1100.000" with its three decimals.
TEST(DocumentoPrimeirosLeiautes, LeONFe200EOCTe104) {
  const TDocumentoXml nfe = LeDocumentoXml(Fixture("nfe_200_4321.xml"), true);
  // The 2.00 layout has no dhEmi: its dEmi gives the date.
  EXPECT_EQ(nfe.DataEmissao, "05/11/2010");
  // The NF-e key keeps the "NFe" prefix of the document's Id, while the CT-e key below is expected
  // as its 44 digits alone.
  EXPECT_EQ(nfe.ChaveAcessoNFe, "NFe35101112345678000195550010000043211000043210");
  // The last of three volumes gives the weights and the species.
  EXPECT_EQ(nfe.PesoBruto, "1100.000");
  EXPECT_EQ(nfe.EspVol, "CAIXA");
  EXPECT_EQ(nfe.CNPJDestinatario, "98765432000110");
  ASSERT_EQ(nfe.Itens.size(), 3u);
  EXPECT_EQ(nfe.Itens[2].Impostos.CstICMS, "040");
  // This line has ICMS situation 040 and still carries a value. It is read only when the second
  // argument is true; the next check reads the same file without that argument and expects the
  // value to be empty.
  EXPECT_EQ(nfe.Itens[2].Impostos.ValorICMS, "3.50");
  EXPECT_EQ(LeDocumentoXml(Fixture("nfe_200_4321.xml")).Itens[2].Impostos.ValorICMS, "");

  const TDocumentoXml cte = LeDocumentoXml(Fixture("cte_104_777.xml"), true);
  EXPECT_EQ(cte.ChaveAcessoNFe, "50101111222333000181570010000007771000007775");
  EXPECT_EQ(cte.DataEmissao, "10/11/2010");
  EXPECT_EQ(cte.CNPJTomadorToma03, "98765432000110");
  // The toma03 form of a CT-e does not carry the taker's own data, only which party it is. The
  // CNPJ above is therefore the recipient's, and it equals the recipient of the NF-e in this test.
  EXPECT_EQ(cte.PapelTomador, "Destinatario");
  ASSERT_EQ(cte.Componentes.size(), 2u);
  EXPECT_EQ(cte.Componentes[1].xNome, "PEDAGIO");
  // One paper note and two electronic ones are kept in separate lists here. After loading they
  // form the three entries of imp.Documentos that the CT-e test counts.
  ASSERT_EQ(cte.NotasPapel.size(), 1u);
  EXPECT_EQ(cte.NotasPapel[0].nDoc, "5555");
  ASSERT_EQ(cte.NotasEletronicas.size(), 2u);
  // The first argument tells the two documents apart: false goes with the NF-e versions and true
  // with the CT-e one. Version 4.00 of the NF-e must be turned away, since it belongs to another
  // generation of layouts.
  EXPECT_TRUE(LeiauteDaPrimeiraGeracao(false, "2.0"));
  EXPECT_TRUE(LeiauteDaPrimeiraGeracao(true, "1.04"));
  EXPECT_FALSE(LeiauteDaPrimeiraGeracao(false, "4.00"));
}

// Checks the load first, then prepares a second import and compares everything it writes with the
// golden table.
TEST_F(PrimeiraGeracao, ONFeGravaOQueOGabaritoDiz) {
  TImportacao imp = Le("nfe_200_4321.xml");
  EXPECT_TRUE(imp.DataEmissaoDoDocumento);
  EXPECT_EQ(imp.DataEmissao, EncodeDate(2010, 11, 5));
  // Two different codes for the issuer: the import holds 10, the ID_ENTIDADE also used by the
  // supplier's branch in a later test, while its titles hold 100, the CODIGO_FORNECEDOR.
  EXPECT_EQ(imp.codFornec, 10);
  ASSERT_EQ(imp.Titulos.size(), 2u);
  EXPECT_EQ(imp.Titulos[0].Fornecedor, 100);
  imp = NFePreparada();
  ASSERT_EQ(imp.Itens.size(), 3u);
  // The learned code mapped the first line; the DE-PARA its CFOP, ICMS, IPI and PIS/COFINS.
  const TItemImportacao& primeira =
      *std::find_if(imp.Itens.begin(), imp.Itens.end(),
                    [](const TItemImportacao& l) { return l.ProdutoDe == "100"; });
  // CFOP 5101 becomes 2101 and PIS/COFINS 01 becomes 50 through the rows of category 1, with no
  // manual step for this line.
  EXPECT_EQ(primeira.CfopPara, "2101");
  EXPECT_EQ(primeira.IpiPara, "050");
  EXPECT_EQ(primeira.CofinsDe, "01");
  EXPECT_EQ(primeira.CofinsPara, "50");
  // Named after the lines are complete, so the order does not influence their direct application.
  // The result is still true for AplicacaoDireta, in keeping with the flag on the boxes' material
  // 5002.
  imp.OrdensCompra = {"2010/31"};
  // The blanks are added after ExecutaWS has read the text, so the imported data stays the same.
  // The last check compares the stored document with this longer text, so a cut or a trim of the
  // trailing blanks would fail it.
  imp.Xml += std::string(6000, ' ');  // a document of any length is kept
  const TResultado r = Grava(*conn_, imp, kHoje);
  EXPECT_TRUE(r.AplicacaoDireta);
  EXPECT_EQ(Gravado(r.Nota, 1), Fixture("golden/primeira_geracao_nfe_4321.txt"));
  // No filter is needed because the test saves a single invoice. The golden table shows the
  // model's internal id; this shows the model code itself.
  EXPECT_EQ(
      conn_->SelectValue("SELECT CODIGO_MODELO_DOCUMENTO FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
      "55");
  EXPECT_EQ(conn_->SelectValue("SELECT ARQUIVO_XML FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
            imp.Xml);
}

// The items take their CFOP's lowest PIS/COFINS credit type and base, and release the ISS
// value with the others.
TEST_F(PrimeiraGeracao, CreditoPisCofinsPeloCfopELiberacoes) {
  // Type 106 is inserted before 101 so that taking the first row stored would give the wrong
  // answer; only choosing the lowest gives 101.
  for (const char* sql : {"INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (2101, '106')",
                          "INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (2101, '101')",
                          "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (2101, '01')"})
    conn_->ExecSQL(sql);
  TImportacao imp = NFePreparada();
  Grava(*conn_, imp, kHoje);
  // The count is 1 although two lines have CFOP 2101: both cuts of beef are material 5001 and
  // become one item. The boxes use 2102, which has no credit rows here.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                              "CODIGO_NATUREZA_OPERACAO = 2101 AND CODIGO_TIPO_CREDITO = '101' "
                              "AND CODIGO_BASE_CREDITO = '01' AND LIBERADO_VALOR_ISS = 1")
                .AsInteger(),
            1);
}

// The boxes' code, mapped by hand, is learned as sent and maps the next load of the document.
TEST_F(PrimeiraGeracao, OCodigoComLetrasAprendidoMapeiaANotaSeguinte) {
  // The seeds know only the supplier's code 100, so the first import is the only source for ABC-7.
  // The code has letters and must be stored and compared as text.
  TImportacao imp = NFePreparada();
  Grava(*conn_, imp, kHoje);
  // A new load, with nothing completed by hand: the material found afterwards can only come from
  // the row the first Grava stored in MATERIAL_FORNECEDOR.
  imp = Le("nfe_200_4321.xml");
  ConfirmaCategoria(*conn_, imp, 1);
  const auto caixas = std::find_if(imp.Itens.begin(), imp.Itens.end(),
                                   [](const TItemImportacao& l) { return l.ProdutoDe == "ABC-7"; });
  ASSERT_NE(caixas, imp.Itens.end());
  EXPECT_EQ(caixas->ProdutoPara, 5002);
}

TEST_F(PrimeiraGeracao, OCTeGravaParcelasDoTransportadorEDocumentos) {
  TImportacao imp = Le("cte_104_777.xml");
  // Before the category, the document's bill.
  ASSERT_EQ(imp.Titulos.size(), 1u);
  // The single bill comes from the document itself. Confirming the freight category replaces it
  // with the parcels registered for the carrier, which the flag then reports.
  EXPECT_FALSE(imp.TitulosDoTransportador);
  imp = CTePreparado();
  // One title for each TRANSP_PARAMETROS_PARCELAS row of rule 7: 30, 30 and 40 percent.
  ASSERT_EQ(imp.Titulos.size(), 3u);
  EXPECT_TRUE(imp.TitulosDoTransportador);
  // The last parcel absorbs the rounding. On 100.01, 30 percent rounds to 30.00 twice and 40
  // percent would round to 40.00, leaving a cent over; 100.01 - 30.00 - 30.00 gives 40.01. Without
  // this the titles would not add up to the invoice.
  EXPECT_EQ(imp.Titulos[2].Valor, 40.01);
  ASSERT_EQ(imp.Itens.size(), 2u);
  EXPECT_EQ(imp.Itens[0].IcmsPara, "000");  // the DE-PARA over the parameter
  EXPECT_EQ(imp.Itens[1].IpiPara, "053");   // the CFOP's default
  // The paper note and the two electronic ones. The entry at index 1 is the company's own outgoing
  // document 8801, which the fixture seeds under its access key.
  ASSERT_EQ(imp.Documentos.size(), 3u);
  EXPECT_EQ(imp.Documentos[1].Nota, "8801");
  const TResultado r = Grava(*conn_, imp, kHoje);
  // Neither 5003 nor 5004 is marked for direct application, unlike the boxes of the NF-e.
  EXPECT_FALSE(r.AplicacaoDireta);
  EXPECT_EQ(Gravado(r.Nota, 2), Fixture("golden/primeira_geracao_cte_777.txt"));
  EXPECT_EQ(
      conn_->SelectValue("SELECT CODIGO_MODELO_DOCUMENTO FROM KAPRO_MAT.NOTA_ENTRADA").AsString(),
      "57");
}

// Covers the checks made on a code as it is typed, before any saving. Each returns the message to
// show, or an empty string when the code is accepted.
TEST_F(PrimeiraGeracao, OsCodigosParaSaoConferidos) {
  const TImportacao imp = Le("nfe_200_4321.xml");
  struct Caso {
    std::string Mensagem, Esperada;
  };
  // The validators run while this array is built; the loop only compares. The import is passed to
  // ValidaCfop because the same CFOP may fit one supplier and not another: 1101 is for purchases
  // inside the state. An empty code is accepted at this stage, and it is Grava that refuses a line
  // whose IPI code is still empty.
  const Caso casos[] = {
      {ValidaCfop(*conn_, imp, "1101"), "CFOP inválido."},  // inside the state
      {ValidaCfop(*conn_, imp, "2102"), ""},
      {ValidaCfop(*conn_, imp, ""), ""},
      {ValidaIcms(*conn_, "041"), "ICMS inválido."},
      {ValidaIpi(*conn_, "099"), "IPI inválido."},  // an outgoing situation
      {ValidaIpi(*conn_, "053"), ""},
      {ValidaPisCofins(*conn_, "99"), "PIS/Cofins inválido."},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.Mensagem, c.Esperada);
  // The optional last argument receives the CFOP's default IPI situation. CFOP 2352 is registered
  // with 053, which is how the toll line of the CT-e gets its IPI code without a DE-PARA row.
  std::string ipi;
  EXPECT_EQ(ValidaCfop(*conn_, imp, "2352", &ipi), "");
  EXPECT_EQ(ipi, "053");
  TItemImportacao l;
  l.ProdutoPara = 5009;
  {
    // Captures the message box so that the test neither waits for a user nor loses the text. The
    // inner block ends the capture, and since escopo is declared after dialogos it is destroyed
    // first, so the recorder outlives its use.
    ui::RecordingDialogs dialogos;
    ui::ScopedDialogs escopo(dialogos);
    CarregaMaterial(*conn_, imp, l);
    ASSERT_EQ(dialogos.Messages().size(), 1u);
    EXPECT_EQ(dialogos.Messages()[0].text, "Material não existe ou está bloqueado!");
    EXPECT_EQ(dialogos.Messages()[0].caption, "Material");
  }
  // A refused material does not stay in the line: the code is cleared to 0, the same value as a
  // line with no material chosen.
  EXPECT_EQ(l.ProdutoPara, 0);
  // A factor of 2.5 on 3.0001 gives 7.500.
  l.ProdutoQtde = 3.0001;
  // The product 3.0001 x 2.5 is 7.50025, which must be rounded to three decimals. An unrounded
  // result would fail the comparison with 7.5, whose tolerance is only a few units in the last
  // place.
  AplicaFator(l, 2.5);
  EXPECT_DOUBLE_EQ(l.QuantidadeConvertida, 7.5);
}

// A learned code whose material is now blocked: the box says so and the line stays without
// material, while every other line of the document still loads and maps.
TEST_F(PrimeiraGeracao, MaterialBloqueadoNaoInterrompeACargaDasLinhas) {
  // The block comes after the code was learned: the seeded MATERIAL_FORNECEDOR row for code 100
  // still points to 5001.
  conn_->ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 5001");
  TImportacao imp = Le("nfe_200_4321.xml");
  ui::RecordingDialogs dialogos;
  // The recorder is installed only after Le, so the single message checked below is raised by
  // ConfirmaCategoria, the step that applies the learned codes.
  ui::ScopedDialogs escopo(dialogos);
  ConfirmaCategoria(*conn_, imp, 1);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "Material não existe ou está bloqueado!");
  std::string linhas;
  for (const TItemImportacao& l : imp.Itens)
    linhas += l.ProdutoDe + "=" + FormatFloat("0", l.ProdutoPara) + "/" + l.CfopPara + " ";
  // The CFOP is mapped even where the material is 0, so the two mappings do not depend on each
  // other. The boxes show an empty CFOP because category 1 has no row for theirs.
  EXPECT_EQ(linhas, "100=0/2101 101=0/2101 ABC-7=0/ ");
}

// A CT-e whose two services have no parameters: the document's ICMS (base 100.01, 12 %, 12.00)
// goes to the first line only, so that the invoice does not credit it twice.
TEST_F(PrimeiraGeracao, OIcmsDoCTeVaiAUmaSoLinhaSemParametros) {
  // The load is written out here instead of calling Le, because the text has to be altered before
  // ExecutaWS reads it. The entry date is left unset, as nothing is saved.
  TImportacao imp;
  imp.CodigoEmpresa = 1;
  imp.Xml = Fixture("cte_104_777.xml");
  const std::string servico = "FRETE PESO";
  // The parameter row is found by the service's description, so renaming FRETE PESO to TAXA leaves
  // it without a match. PEDAGIO has no row to begin with, which puts both services in the case
  // being tested.
  imp.Xml.replace(imp.Xml.find(servico), servico.size(), "TAXA");
  ExecutaWS(imp);
  Carrega(*conn_, imp);
  ConfirmaCategoria(*conn_, imp, 2);
  std::string linhas;
  for (const TItemImportacao& l : imp.Itens)
    linhas += l.ProdutoDescricao + ": " + FormatFloat("0.00", l.BaseCalculoIcms) + " " +
              FormatFloat("0.00", l.AliquotaIcms) + " " + FormatFloat("0.00", l.ValorIcms) + "; ";
  // FormatFloat writes a decimal comma here, whereas the text built by LinhasGravadas uses a
  // point. The second line shows zeros in base, rate and value alike.
  EXPECT_EQ(linhas, "TAXA: 100,01 12,00 12,00; PEDAGIO: 0,00 0,00 0,00; ");
}

// Each case spoils one thing in an import that would otherwise be accepted, and names the exact
// message expected.
TEST_F(PrimeiraGeracao, RecusasNadaGravam) {
  struct Caso {
    const char* Nome;
    // A plain function pointer, so the lambdas below cannot capture anything; whatever a case
    // needs must come through its two parameters.
    void (*Estraga)(TImportacao&, db::Connection&);
    const char* Mensagem;
  };
  // The cases share one database, and only the last one adds rows to it, so the others run on the
  // data as seeded. Index 2 in the factor case is the boxes' line: the lines keep the document's
  // order of 100, 101 and ABC-7.
  const Caso casos[] = {
      {"sem data de entrada", [](TImportacao& i, db::Connection&) { i.DataEntrada = {}; },
       "Operação não realizada! Data Entrada deve ser informada"},
      {"emissão futura",
       [](TImportacao& i, db::Connection&) { i.DataEmissao = EncodeDate(2027, 1, 1); },
       "Operação não realizada! Data Emissão não pode ser superior a data atual ou Data Emissão "
       "não informada."},
      {"linha do documento fora",
       [](TImportacao& i, db::Connection&) {
         // The check compares the lines kept with the items of the document, 2 against 3, and
         // names the absent item by its position there. Dropping a line in the import therefore
         // cannot silently shorten the invoice.
         std::erase_if(i.Itens, [](const TItemImportacao& l) { return l.ProdutoDe == "ABC-7"; });
       },
       "Operação não realizada! O documento tem 3 itens e a importação manteve 2. Itens não "
       "mapeados:\r Item 3: ABC-7 - CAIXA DE PAPELAO"},
      {"PARA do IPI vazio",
       [](TImportacao& i, db::Connection&) {
         // Empty passes the check made while typing, so this case reaches Grava's own check. The
         // message names the document's item and its original situation to tell the user which
         // line to complete.
         for (TItemImportacao& l : i.Itens)
           if (l.ProdutoDe == "ABC-7") l.IpiPara.clear();
       },
       "Existe campo Para do IPI que deve ser informado: item 3, situação 53. Informe a situação "
       "na coluna Para da importação, ou no DE-PARA de situação do IPI da categoria de entrada."},
      {"títulos a menor", [](TImportacao& i, db::Connection&) { i.Titulos[0].Valor = 500; },
       "Valor dos Títulos não confere com os itens da nota."},
      {"sem fator", [](TImportacao& i, db::Connection&) { i.Itens[2].FatorConversao = 0; },
       "Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário "
       "que a quantidade esteja preenchida! Por Favor Verifique os itens!"},
      // Fails inside the transaction, at the titles, after the invoice and its items.
      {"fornecedor do título inativo",
       [](TImportacao&, db::Connection& c) {
         // The supplier exists but its entity has ATIVA 0. That combination passes the choice of
         // supplier for the title and is refused only on saving.
         c.ExecSQL(
             "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (30, "
             "'FILIAL INATIVA', 0)");
         c.ExecSQL(
             "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, "
             "ID_ENTIDADE) VALUES (300, 'FILIAL INATIVA', 30)");
       },
       "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
  };
  for (const Caso& c : casos) {
    // A fresh import for each case, so the damage done by one does not reach the next.
    TImportacao imp = NFePreparada();
    c.Estraga(imp, *conn_);
    if (std::string(c.Nome) == "fornecedor do título inativo") {
      // Runs after Estraga, which has just inserted supplier 300. Choosing an inactive supplier is
      // accepted here and fills in its name. The case is recognised by its Nome, so the text in
      // the table and in this comparison must change together.
      FornecedorDoTitulo(*conn_, imp.Titulos[1], 300);
      EXPECT_EQ(imp.Titulos[1].RazaoSocial, "FILIAL INATIVA");
    }
    try {
      Grava(*conn_, imp, kHoje);
      // Reached only if Grava accepted the import. The failure is recorded without leaving the
      // loop, so the counts and the other cases are still checked.
      ADD_FAILURE() << c.Nome;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Mensagem) << c.Nome;
    }
    // For the refusals made before writing, these counts show that nothing was started. For the
    // inactive supplier they show the rollback: the invoice and its items were already inserted
    // when the titles failed.
    EXPECT_EQ(Conta("KAPRO_MAT.NOTA_ENTRADA"), 0) << c.Nome;
    EXPECT_EQ(Conta("KAPRO_MAT.ITEM_ENTRADA"), 0) << c.Nome;
    EXPECT_EQ(Conta("KAPRO_FIN.TITULO_PAGAR"), 0) << c.Nome;
    // The two seeded rows, one for each category. A count of 3 would mean that the boxes'
    // hand-made CFOP mapping was learned from an import that was refused.
    EXPECT_EQ(Conta("KAPRO_MAT.DEPARA_NATUREZA_OPERACAO"), 2) << c.Nome;
  }
  TTitulo t;
  // An unknown code throws at once, unlike the inactive supplier above, which is found and refused
  // later.
  EXPECT_THROW(FornecedorDoTitulo(*conn_, t, 999), Exception);
}

TEST_F(PrimeiraGeracao, AsOrdensEntreguesRecebemOsItens) {
  // The boxes' order lines lack 60 and 300 units; the invoice delivers 250.
  struct Caso {
    // An SQL expression pasted into the UPDATE, which lets one case use NULL and the others a
    // date.
    const char* Inicio;  // from when orders are received at the closing
    double Linha1, Linha2;
  };
  // The import has entry date 18/12/2026. With no start date, or one that begins the day after,
  // the import itself receives the orders. With a start on the entry day the quantities stay at 40
  // and 0, left for the closing. The 250 units fill the order lines in turn: the first lacks 60
  // and goes from 40 to 100, and the remaining 190 go to the second.
  const Caso casos[] = {{"NULL", 100, 190},
                        {"TO_DATE('19/12/2026', 'DD/MM/YYYY')", 100, 190},
                        {"TO_DATE('18/12/2026', 'DD/MM/YYYY')", 40, 0}};
  for (const Caso& c : casos) {
    conn_->ExecSQL(std::string("UPDATE KAPRO.CONFIG_KAPRO SET INICIO_BAIXA_OC_FECHAMENTO = ") +
                   c.Inicio);
    // Puts the quantities back to 100 and 300 ordered, 40 and 0 received, since the previous case
    // may have changed them.
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_COMPRA SET QUANTIDADE = CASE ID_ITEM_COMPRA WHEN 1 THEN 100 ELSE "
        "300 END, QUANTIDADE_RECEBIDA = CASE ID_ITEM_COMPRA WHEN 1 THEN 40 ELSE 0 END");
    TImportacao imp = NFePreparada();
    imp.OrdensCompra = {"2010/31", "2010/99"};  // an unknown order is skipped
    const TResultado r = Grava(*conn_, imp, kHoje);
    EXPECT_EQ(Linhas("KAPRO_MAT.ITEM_COMPRA", "ID_ITEM_COMPRA, QUANTIDADE_RECEBIDA", "1"),
              "ITEM_COMPRA|ID_ITEM_COMPRA=1|QUANTIDADE_RECEBIDA=" + FormatFloat("0", c.Linha1) +
                  "\nITEM_COMPRA|ID_ITEM_COMPRA=2|QUANTIDADE_RECEBIDA=" +
                  FormatFloat("0", c.Linha2) + "\n")
        << c.Inicio;
    // The three cases import the same document, and an access key can be stored only once, so the
    // invoice is removed before the next round.
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                   FormatFloat("0", r.Nota));
  }
}

TEST_F(PrimeiraGeracao, ANotaDePapelDoCTeAchaANotaDoProdutor) {
  // The CT-e carries paper note 5555, series 1, of 09/11/2010 and 1000.00.
  struct Caso {
    const char* Valor;
    const char* Documento;
  };
  // Only the value differs between the cases. With 1000 the producer's note matches, so the row
  // holds its id with type R, and series and number stay empty. With 999 there is no match, and
  // the row keeps the series and number from the CT-e with type I.
  const Caso casos[] = {
      {"1000", "TIPO=R|ID_NOTA_FISCAL_PRODUTOR=61|SERIE=NULL|NUMERO_DOCUMENTO=NULL"},
      {"999", "TIPO=I|ID_NOTA_FISCAL_PRODUTOR=NULL|SERIE=1|NUMERO_DOCUMENTO=5555"},
  };
  for (const Caso& c : casos) {
    // Both cases insert ids 61 and 62, so the rows of the previous one must go first.
    conn_->ExecSQL("DELETE FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR");
    // The note's date carries a time, 10:30, while the CT-e gives only the day. The first case
    // expects a match, so the comparison must be made by day.
    conn_->ExecSQL(
        std::string("INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
                    "ESPECIE, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, VALOR_TOTAL) "
                    "VALUES (61, 'NF', '1', 5555, TO_DATE('09/11/2010 10:30', 'DD/MM/YYYY "
                    "HH24:MI'), ") +
        c.Valor + ")");
    // A note with a key is an electronic one: never taken for the paper note.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ESPECIE, SERIE, "
        "NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, VALOR_TOTAL, CHAVE_ACESSO) VALUES (62, 'NF', "
        "'1', 5555, TO_DATE('09/11/2010', 'DD/MM/YYYY'), 999, '1')");
    TImportacao imp = CTePreparado();
    // An access key is stored once: the second case imports the document under another one.
    if (&c != casos) imp.Documento.ChaveAcessoNFe.back() = '0';
    const TResultado r = Grava(*conn_, imp, kHoje);
    // The filter on MODELO leaves only the paper note out of the three related documents. The
    // filter on the invoice matters in the second case, because the first invoice is still stored.
    EXPECT_EQ(Linhas("KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS",
                     "TIPO, ID_NOTA_FISCAL_PRODUTOR, SERIE, NUMERO_DOCUMENTO",
                     "ID_NOTA_ENTRADA_DOCUMENTOS",
                     "MODELO = 'NF' AND SEQUENCIAL_NOTA_ENTRADA = " + FormatFloat("0", r.Nota)),
              std::string("NOTA_ENTRADA_DOCUMENTOS|") + c.Documento + "\n")
        << c.Valor;
  }
}

// Exercises the two ways of choosing the form: from the classification and supplier at first, then
// from the rule table once automatic entry taxes are turned on halfway through the test.
TEST_F(PrimeiraGeracao, AFormaDoDifal) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
      "POSSUI_EXCECAO_REGRA_DIFAL, FORMA_CALCULO_DIFAL) VALUES (41, 1, 'D')");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.MATERIAL SET ID_CLASSIFICACAO_FISCAL = 41 WHERE "
      "CODIGO_MATERIAL = 5002");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'U' WHERE "
      "CODIGO_FORNECEDOR = 200");
  // Rules of category 1 from SP to MS: one for any establishment, one for classification 41
  // only in 2026, one for CFOP 2102 only.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, DIFAL_FORMA_CALCULO) VALUES (1, 1, "
      "'SP', 'MS', 'U')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, ID_CLASSIFICACAO_FISCAL, "
      "DATA_INICIAL, DATA_FINAL, DIFAL_FORMA_CALCULO) VALUES (2, 1, 'SP', 'MS', 41, "
      "TO_DATE('01/01/2026', 'DD/MM/YYYY'), TO_DATE('31/12/2026', 'DD/MM/YYYY'), 'D')");
  // This rule belongs to category 3, where there is no open rule to fall back on. That makes a
  // CFOP that does not match visible as an empty form.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, CODIGO_NATUREZA_OPERACAO, "
      "DIFAL_FORMA_CALCULO) VALUES (3, 3, 'SP', 'MS', 2102, 'D')");
  auto forma = [&](double fornecedor, double material, double classificacao, double categoria,
                   double cfop, int ano) {
    TArgumentosDifal a;
    a.UfOrigem = "SP";
    a.UfDestino = "MS";
    a.Fornecedor = fornecedor;
    a.Material = material;
    a.Classificacao = classificacao;
    a.Categoria = categoria;
    a.Cfop = cfop;
    // Adding half a day gives noon on the first of June, an entry date with a time part. The year
    // is the parameter that moves it inside or outside the 2026 validity of the second rule.
    a.DataEntrada = EncodeDate(ano, 6, 1) + 0.5;
    return FormaCalculoDifal(*conn_, a);
  };
  // Automatic entry taxes off: the classification's exception, else the supplier's.
  EXPECT_EQ(forma(100, 5001, 0, 1, 0, 2026), "");   // the supplier's form is empty
  // With an unknown supplier the answer is U, whereas a supplier that exists with an empty form
  // gives an empty answer. The two situations are not interchangeable.
  EXPECT_EQ(forma(999, 5001, 0, 1, 0, 2026), "U");  // no supplier at all
  EXPECT_EQ(forma(200, 5001, 0, 1, 0, 2026), "U");
  // Supplier 200 says U, but classification 41 is flagged as an exception with form D, and the
  // exception wins.
  EXPECT_EQ(forma(200, 5002, 41, 1, 0, 2026), "D");
  // The start date lies before all the dates tested, so from here on the same arguments are
  // answered by the PARAMETRO_IMP_ENT_ICMS rules.
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/01/2020', "
      "'DD/MM/YYYY'), ATIVA_NOTA_ENTRADA_UNIFICADA = 1");
  // The classification's rule is more specific than the open one, and also takes an item
  // without a classification; the open one holds once the other is no longer valid.
  EXPECT_EQ(forma(100, 5001, 41, 1, 0, 2026), "D");
  EXPECT_EQ(forma(100, 5001, 0, 1, 0, 2026), "D");
  // In June 2027 the classification's rule has expired, so the open rule of the same category
  // answers with U.
  EXPECT_EQ(forma(100, 5001, 41, 1, 0, 2027), "U");
  EXPECT_EQ(forma(100, 5001, 0, 3, 2102, 2026), "D");
  EXPECT_EQ(forma(100, 5001, 0, 3, 2101, 2026), "");  // the CFOP's rule does not apply
}

TEST_F(PrimeiraGeracao, OCustoUnitarioLevaODifalEABaseDeDepreciacao) {
  TImportacao imp = NFePreparada();
  imp.OrdensCompra = {"2010/31"};
  // The invoice is saved first and its stored rows are then edited, because AtualizaCustoUnitario
  // works from what the tables hold and takes only the invoice number.
  const double nota = Grava(*conn_, imp, kHoje).Nota;
  // The beef comes in by the double base with 12 % at origin and 18 % inside; the category
  // controls assets, the boxes' depreciation base is already stored.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'D' WHERE "
      "CODIGO_FORNECEDOR = 100");
  // The difference of 6 is 18 minus 12. The 0.5 of CIAP base is per unit and is what separates the
  // depreciation base from the unit cost below.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET ALIQUOTA_ESTADO_ORIGEM = 12, ALIQUOTA_ICMS_INTERNO = "
      "18, DIFERENCIAL_ALIQUOTA = 6, VALOR_BASE_CIAP_BEM = 0.5 WHERE CODIGO_MATERIAL = 5001");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_BASE_DEPRECIACAO_BEM = 3 WHERE "
      "CODIGO_MATERIAL = 5002");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  // For the beef, (733.58 + 73.17) / 100 kg gives the unit value 8.0675, and taking off the 0.5 of
  // CIAP base gives 7.5675. The boxes come from the same supplier and also get form D, but no
  // rates were set for them, so their DIFAL is 0. Their stored depreciation base of 3 must
  // survive, as only an empty one is to be filled.
  AtualizaCustoUnitario(*conn_, nota);
  // Base (1000 - 120) / 0.82 = 1073.17; DIFAL 1073.17 x 18 % - 1000 x 12 % = 73.17 over the
  // 733.58 the 100 kg cost before.
  EXPECT_EQ(Linhas("KAPRO_MAT.ITEM_ENTRADA",
                   "CODIGO_MATERIAL, FORMA_CALCULO_DIFAL, BASE_DIFERENCIAL_ALIQUOTA, "
                   "VALOR_DIFERENCIAL_ALIQUOTA, VALOR_UNITARIO, VALOR_BASE_DEPRECIACAO_BEM",
                   "CODIGO_MATERIAL",
                   "CODIGO_MATERIAL IN (5001, 5002) AND SEQUENCIAL_NOTA_ENTRADA = " +
                       FormatFloat("0", nota)),
            "ITEM_ENTRADA|CODIGO_MATERIAL=5001|FORMA_CALCULO_DIFAL=D|BASE_DIFERENCIAL_ALIQUOTA="
            "1073.17|VALOR_DIFERENCIAL_ALIQUOTA=73.17|VALOR_UNITARIO=8.0675|VALOR_BASE_"
            "DEPRECIACAO_BEM=7.5675\n"
            "ITEM_ENTRADA|CODIGO_MATERIAL=5002|FORMA_CALCULO_DIFAL=D|BASE_DIFERENCIAL_ALIQUOTA="
            "115|VALOR_DIFERENCIAL_ALIQUOTA=0|VALOR_UNITARIO=0.47784|VALOR_BASE_DEPRECIACAO_BEM="
            "3\n");
}

// Two cuts of beef with a 33.33 % base reduction make one item reduced by 33.33 %, not by
// their sum, and the unit cost credits the ICMS of the reduced base.
TEST_F(PrimeiraGeracao, OItemAgrupadoTomaAReducaoDoGrupo) {
  TImportacao imp = NFePreparada();
  // Both lines of the group receive the same reduction; adding them would give 66.66.
  for (TItemImportacao& l : imp.Itens)
    if (l.ProdutoPara == 5001) l.ReducaoIcms = 33.33;
  // Compared with no reduction, the ICMS credit falls from 119.46 (12 percent of 995.54) to 79.65.
  // The 39.81 no longer credited raises the cost of the 100 kg from 733.58 to 773.39, so the unit
  // value expected is 7.7339.
  const double nota = Grava(*conn_, imp, kHoje).Nota;
  // Gross 1000 less its share of the 5.00 discount (89.28 %: 4.46) is 995.54, reduced to
  // 663.73, whose 12 % is 79.65; 1000 - 50 IPI - 79.65 - 16.50 - 76 - 4.46 = 773.39 for 100 kg.
  EXPECT_EQ(
      Linhas("KAPRO_MAT.ITEM_ENTRADA",
             "CODIGO_MATERIAL, REDUCAO_ICMS, ALIQUOTA_REDUCAO_ICMS_ST, VALOR_UNITARIO",
             "CODIGO_MATERIAL",
             "CODIGO_MATERIAL = 5001 AND SEQUENCIAL_NOTA_ENTRADA = " + FormatFloat("0", nota)),
      "ITEM_ENTRADA|CODIGO_MATERIAL=5001|REDUCAO_ICMS=33.33|ALIQUOTA_REDUCAO_ICMS_ST=33.33|"
      "VALOR_UNITARIO=7.7339\n");
}

// Covers what the listed orders do to a line's material, then the listing of their items, then the
// search that offers open orders to the user.
TEST_F(PrimeiraGeracao, AsOrdensListadasDecidemAAplicacaoEListamSeusItens) {
  // A branch of the beef supplier sells through a direct order (2010/32) and an order whose
  // request is a direct application into the services' warehouse (2010/33, already received).
  const char* const cadastros[] = {
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ, "
      "ID_ENTIDADE) VALUES (101, 'FRIGORIFICO PAULISTA FILIAL', '12345678000276', "
      "'12345678000195', 10)",
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, VALOR_TOTAL, DIRETA, NUMERO_ORDEM, ENVIADA, APROVADO, CODIGO_EMPRESA) "
      "VALUES (2010, 32, 101, 50, 1, 'PED-32', 1, 'S', 1)",
      "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_MATERIAL, VALOR_TOTAL, TIPO_APLICACAO, QUANTIDADE, QUANTIDADE_RECEBIDA, "
      "CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (3, 2010, 32, 5001, 50, 'A', 10, 4, 'KG', "
      "5)",
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, VALOR_TOTAL, ENVIADA, APROVADO, CODIGO_EMPRESA) VALUES (2010, 33, 100, "
      "20, 1, 'S', 1)",
      "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_MATERIAL, VALOR_TOTAL, QUANTIDADE, QUANTIDADE_RECEBIDA) VALUES (4, 2010, 33, 5001, "
      "20, 2, 2)",
      "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
      "CODIGO_MATERIAL, TIPO, CODIGO_ALMOXARIFADO) VALUES (3, 4, 5001, 2, 952)",
  };
  for (const char* sql : cadastros) conn_->ExecSQL(sql);
  TImportacao imp = Le("nfe_200_4321.xml");
  struct Caso {
    std::vector<std::string> Ordens;
    int Aplicacao;
    double Almoxarifado;
  };
  // Without orders, or with one that does not contain the beef, the material's own values hold:
  // not direct, warehouse 951. Order 32 is direct itself but names no warehouse, so 951 stays.
  // Order 33 is direct through its request, which also names warehouse 952; being fully received
  // does not prevent it from deciding.
  const Caso casos[] = {{{}, 0, 951},
                        {{"2010/31"}, 0, 951},  // nothing of the beef in it
                        {{"2010/32"}, 1, 951},
                        {{"2010/33", "2010/32"}, 1, 952}};
  for (const Caso& c : casos) {
    imp.OrdensCompra = c.Ordens;
    // A new line for each case, so that the application and warehouse found for one list do not
    // carry over to the next.
    TItemImportacao l;
    l.ProdutoPara = 5001;
    CarregaMaterial(*conn_, imp, l);
    EXPECT_EQ(l.AplicacaoDireta, c.Aplicacao) << c.Ordens.size();
    EXPECT_EQ(l.CodigoAlmoxarifado, c.Almoxarifado) << c.Ordens.size();
  }
  // The query below is run without parameters, so the orders it returns depend on this call having
  // been made on the same connection. They are passed as 32, 31 and come back as 31, 32, which
  // shows that the query sorts them. Order 31 appears twice because it has two items of the same
  // material.
  ListaOrdensCompra(*conn_, {"2010/32", "2010/31"});
  auto itens = conn_->Prepare(kItensCompra);
  itens->Execute();
  std::string lidos;
  while (itens->Next())
    lidos += itens->Value(0).AsString() + " " + FormatFloat("0", itens->AsFloat(1)) + " " +
             itens->Value(2).AsString() + ";";
  itens->Close();
  EXPECT_EQ(lidos,
            "2010/31 5002 CAIXA PAPELAO;2010/31 5002 CAIXA PAPELAO;2010/32 5001 CARNE "
            "BOVINA;");
  // Only the branch's order is still open to delivery: 6 kg of 5.00 pending.
  auto busca = conn_->Prepare(SqlPesquisaOrdensCompra(imp.CNPJEmitente, 1, kHoje));
  busca->Execute();
  ASSERT_TRUE(busca->Next());
  EXPECT_EQ(busca->Value(0).AsString(), "2010/32");
  EXPECT_EQ(busca->Value(1).AsString(), "PED-32");
  // Column 6 is the order's total and column 7 what is still to be delivered: (10 - 4) kg x 5.00 =
  // 30.
  EXPECT_DOUBLE_EQ(busca->AsFloat(6), 50);
  EXPECT_DOUBLE_EQ(busca->AsFloat(7), 30);
  EXPECT_FALSE(busca->Next());
  busca->Close();
  // The same search for company 2: the orders belong to company 1, so not even the open one may be
  // offered.
  auto outra = conn_->Prepare(SqlPesquisaOrdensCompra(imp.CNPJEmitente, 2, kHoje));
  outra->Execute();
  EXPECT_FALSE(outra->Next());  // another company's
  outra->Close();
}

}  // namespace
}  // namespace kapro::entrada::importacao::primeira
