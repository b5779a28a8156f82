// The NF-e text export over the database: billed sales, supply purchases, cattle purchases,
// returns from customers and to suppliers and members' milk against files written by hand from
// the layout, the archive rows, the invoices left out, the numbering of test runs, and runs that
// fail or write nothing.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTableWidget>

#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "servicos/U_NFe.h"
#include "servicos/nfe_conferencia.h"
#include "tests/database/parametros_vendas.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// Prepares a database with one company, its customers, two outbound invoices and the sales
// parameters, plus a folder that receives the exported files. A test adds the rows its invoice
// type needs, then runs the export, which reads the invoices through a source chosen by a type
// code and returns the file's path, a count and the invoices left out. The helpers compare that
// file with a hand-written one and read back the archive tables, which differ for outbound and
// inbound invoices. Rows and parameters changed between two runs take effect in the next one, and
// many tests rely on this to cover several cases in sequence.
class ExportacaoNFeTeste : public BaseConsultas {
 protected:
  // The base set-up has to run first, because the connection and the working folder used below
  // come from it. The order after that matters too: folder, rows, parameters, then the destination
  // path stored in the parameters row.
  void SetUp() override {
    BaseConsultas::SetUp();
    saida_ = pasta_ / "nfe";
    // The folder must exist before a run: an export pointed at a missing folder fails instead of
    // creating it, as a later test checks.
    std::filesystem::create_directories(saida_);
    // Invoice 118 is built so that its figures agree. Picanha is sold by weight, 152.3 x 42.50 =
    // 6472.75, and costela by unit, 16 x 90.00 = 1440.00, giving 7912.75 in products and 8062.75
    // with the freight of 150.00. The net weight is 152.3 + 80 = 232.3, the two lots of the
    // picanha add up to 80.1 + 72.2 = 152.3, and the two titles to 4031.37 + 4031.38 = 8062.75.
    // Changing one figure means changing the others and the expected files.
    const char* comandos[] = {
        "UPDATE KAPRO_FIS.EMPRESA SET NOME_FANTASIA = 'FRIGOTESTE', ENDERECO = 'RUA DAS "
        "PALMEIRAS', NUMERO = '120', BAIRRO = 'CENTRO', CEP = '13270-000', CIDADE = 'VALINHOS', "
        "INSCRICAO_ESTADUAL = '123.456.789.012', FONE = '(19) 3871-2000' WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 'VALINHOS', 'SP', 3556206)",
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(2, 'CAMPINAS', 'SP', 3509502)",
        "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13270-000', 1)",
        "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13070-000', 2)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES "
        "(10, 'SUPERMERCADO BOA CARNE LTDA', 'J')",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES "
        "(11, 'TRANSPORTES RAPIDO LTDA', 'J')",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES "
        "(12, 'ACOUGUE DO ZE', 'F')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC, "
        "INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CEP, UF, FONE, CIDADE, ID_ENTIDADE) VALUES "
        "(500, 'SUPERMERCADO BOA CARNE LTDA', 'J', '44.555.666/0001-72', '987654321098', "
        "'AV BRASIL', '1500', 'JARDIM AMERICA', '13070-000', 'SP', '(19) 93241-5500', 'CAMPINAS', "
        "10)",
        // A customer whose postal code is not registered: the header query leaves it out.
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC, CEP, UF, "
        "ID_ENTIDADE) VALUES (501, 'ACOUGUE DO ZE', 'F', '123.456.789-09', '99999-999', 'SP', 12)",
        "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
        "GERA_DOC_SEM_VALIDADE_FISCAL, CALCULA_ICMS_SOBRE_FRETE, CATEGORIA_SEROSA, "
        "VENDA_ORGAO_PUBLICO, VALIDA_SUFRAMA) VALUES (3, 'VENDA', 0, 0, 0, 0, 0)",
        "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO, "
        "TIPO_CONDICAO) VALUES (7, '30/60', 1)",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, CODIGO_CONDICAO_PAGAMENTO) VALUES "
        "(900, 7788, 1, 500, TO_DATE('2026-12-17', 'YYYY-MM-DD'), 7)",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, "
        "UF_PLACA, NUMERO_LACRE, NOME_MOTORISTA) VALUES (4410, 1, 'ABC-1D23', 'SP', 'L5521', "
        "'JOAO DA SILVA')",
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
        "RAZAO_SOCIAL, ENDERECO, NUMERO, CIDADE, UF, CGC, INSCRICAO_ESTADUAL) VALUES (30, 11, "
        "'TRANSPORTES RAPIDO LTDA', 'ROD ANHANGUERA', '1000', 'Jundiai', 'SP', "
        "'77.888.999/0001-55', 'ISENTO')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
        "(5101, 'VENDA DE PRODUCAO DO ESTABELECIMENTO')",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
        "(1, '0201.30.00')",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
        "(2, '0202.20.90')",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (1010, 'PICANHA BOVINA RESFRIADA', 'KG', 1)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (2040, 'COSTELA BOVINA CONGELADA', 'KG', 2)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, DATA_SAIDA, CHAVE_ACESSO_NFE, ID_NOTA_FISCAL, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, TOTAL_PRODUTOS, DESCONTO_VALOR, VALOR_IPI, "
        "DESPESAS_ACESSORIAS, VALOR_TOTAL, QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, MARCA, "
        "PESO_LIQUIDO, PESO_BRUTO, OBSERVACOES, OBSERVACOES_ADICIONAIS) VALUES (100000118, 1, "
        "'118', '1', TO_DATE('2026-12-18', 'YYYY-MM-DD'), TO_DATE('2026-12-18', 'YYYY-MM-DD'), "
        "'35261211222333000181550010000001181000001185', 7001, 900, 4410, 500, 3, 30, 'C', 150, "
        "7912.75, 0, 0, 0, 8062.75, 30, 'CAIXAS', 'FRIGOTESTE', 232.3, 250, 'PEDIDO CONFERIDO', "
        "'Entrega agendada')",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, "
        "SEQUENCIAL_CATEGORIA_PEDIDO, VALOR_TOTAL) VALUES (100000119, 1, '119', '1', "
        "TO_DATE('2026-12-18', 'YYYY-MM-DD'), 7002, 4410, 501, 3, 10)",
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, PESO, VALOR_UNITARIO, DESCONTO, "
        "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, ALIQUOTA_ICMS, "
        "VALOR_ICMS, ALIQUOTA_REDUCAO, VALOR_TOTAL) VALUES (1, 100000118, 1010, 'P', 10, 152.3, "
        "42.5, 0, '5101', '000', 6472.75, 12, 776.73, 0, 6472.75)",
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, PESO, VALOR_UNITARIO, DESCONTO, "
        "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, ALIQUOTA_ICMS, "
        "VALOR_ICMS, ALIQUOTA_REDUCAO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA) VALUES (2, 100000118, "
        "2040, 'U', 16, 80, 90, 0, '5101', '041', 0, 0, 0, 0, 1440, 'CX')",
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, "
        "ID_ITEM_SAIDA_PRODUTO, PESO) VALUES (1, 1, 80.1)",
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, "
        "ID_ITEM_SAIDA_PRODUTO, PESO) VALUES (2, 1, 72.2)",
        "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
        "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
        "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
        "(1, 100000118, 1, 1, 5101, 6472.75, 12, 776.73)",
        "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
        "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
        "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
        "(2, 100000118, 3, 1, 5101, 7912.75, 1.65, 130.56)",
        "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
        "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
        "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
        "(3, 100000118, 4, 1, 5101, 7912.75, 7.6, 601.37)",
        "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
        "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
        "ALIQUOTA, IMPOSTO_DEBITADO) VALUES (4, 100000119, 1, 1, 10, 12, 1.2)",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, "
        "IMPRESSAO_VENCIMENTO_FAT) VALUES (1, 'BOLETO', 'V')",
        "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES "
        "(1, 'NORMAL', 'N')",
        "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, "
        "ID_TIPO_COMISSAO) VALUES (40, 'REPRESENTANTE', 1)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CODIGO_REPRESENTANTE) VALUES (61, 1, 500, '118-1', 'DM', 1, "
        "TO_DATE('2026-12-18', 'YYYY-MM-DD'), TO_DATE('2027-01-17', 'YYYY-MM-DD'), 4031.37, 40)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CODIGO_REPRESENTANTE) VALUES (62, 1, 500, '118-2', 'DM', 1, "
        "TO_DATE('2026-12-18', 'YYYY-MM-DD'), TO_DATE('2027-02-16', 'YYYY-MM-DD'), 4031.38, 40)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (1, 61, 900)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (2, 62, 900)",
    };
    // The list runs from top to bottom, with towns, entities, customers, products and the order
    // placed ahead of the invoices and items that name their keys. New rows should keep that
    // order.
    for (const char* sql : comandos) conn_->ExecSQL(sql);
    // Columns and values are two separate lists matched by position, so an added parameter needs
    // an entry at the same place in both. Environment 2 makes these test runs, in which a first
    // number can replace the stored one, and emitter 2 writes a text file, while 1 stands for the
    // web application. The blanks around the IP address are deliberate: a later test expects it
    // back without them.
    database::testing::ParametrosVendas(
        *conn_, 1,
        "VERSAO_XML_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR, VERSAO_PROCESSO_EMISSAO_NFE, "
        "FORMATO_IMPRESSAO_DANFE, EXIBE_VALOR_FRETE_NFE, IMPRIME_ICMS_FRETE_NOTA, "
        "EXIBE_PESO_NFE_SAIDA, CASA_DECIMAL_PESO_NFE, IP_NFE, PORTA_NFE",
        "'1.10', 2, 2, '2.0.4', 1, 1, 0, 1, 3, ' 10.0.0.5 ', 8080");
    // An UPDATE changes only rows that are already there, so this has to follow the parameters
    // call above. The path is known only at run time and goes in as a bound value, not as part of
    // the SQL text.
    conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET PASTA_DESTINO_NFE = :p",
                   {Variant(saida_.string())});
    // Fixes the moment the run takes as now, 18/12/2026 at 09:05:07. It reaches the file names as
    // day, month, year, hour, minute and second, which is why tests can look for
    // "_18122026090507"; with the real clock those names could not be predicted.
    agora_ = EncodeDateTime({2026, 12, 18}, {9, 5, 7, 0});
  }

  // Runs one export and returns its result. The type code selects the kind of invoice: "F" is a
  // billed sale, and other tests pass "ES", "FE", "DS", "DE", "EC" or "A". `nfini` is the first
  // number of a test run, with -1 for none. Source and exporter are built anew on each call, so a
  // test may change parameters or rows and call again to see the effect.
  ResultadoNFe Exporta(std::vector<double> chaves, double nfini = -1, const char* tipo = "F") {
    // The exporter receives a reference to the source, so the source is declared first and, locals
    // being destroyed in reverse order, outlives it.
    const std::unique_ptr<FonteNFe> fonte = CriaFonteNFe(*conn_, tipo);
    ExportacaoNFe exportacao(*conn_, *fonte, tipo);
    return exportacao.Executa(chaves, nfini);
  }

  // The hand-written file `nome` of tests/servicos/golden.
  static std::string Golden(const char* nome) {
    // The path starts from the source directory known at build time, so the tests find their files
    // whatever directory they are started from. The content is read as bytes because the records
    // end in a bare "\r", which must reach the comparison unchanged.
    return ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/servicos/golden" / nome);
  }

  // The run's file: its name starts with `prefixo` and it holds `esperado`.
  static void ConfereArquivo(const ResultadoNFe& r, const std::string& prefixo,
                             const std::string& esperado) {
    // `rfind` with position 0 can match only at the very start, so a result of 0 means the name
    // begins with the prefix and any other name gives `npos`. The rest of the name, with its time
    // stamp, is left to the tests that care about it.
    EXPECT_EQ(std::filesystem::path(r.Arquivo).filename().string().rfind(prefixo, 0), 0u)
        << r.Arquivo;
    // The whole content is compared, so a changed blank, decimal place or record order anywhere in
    // the file fails the test.
    EXPECT_EQ(ReadFileBytes(r.Arquivo), esperado);
  }

  // The file archived for inbound invoice `nota`.
  Variant ArquivoEntrada(int nota) {
    // Returned as a Variant and not as text, so that a caller can tell an invoice that was never
    // archived, which reads as null, from one with a text. Inbound invoices have an archive table
    // of their own, separate from the one read by `Arquivados`.
    return conn_->SelectValue(
        "SELECT NFE FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
        {Variant(nota)});
  }

  // Returns the archived texts of the outbound invoices, one per row. The rows are sorted by
  // invoice key so that a comparison with a list does not depend on the order the database returns
  // them in, and the list is empty when nothing was archived.
  std::vector<std::string> Arquivados() {
    std::vector<std::string> textos;
    auto q = conn_->Prepare(
        "SELECT NFE FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE ORDER BY SEQUENCIAL_NOTA_SAIDA");
    q->Execute();
    while (q->Next()) textos.push_back(q->AsString(0));
    return textos;
  }

  // Destination folder of the runs, below the test's working folder. It is kept as a member so
  // that tests can check that it is still empty or that a message names it.
  std::filesystem::path saida_;
};

TEST_F(ExportacaoNFeTeste, SaleFileMatchesTheHandWrittenFileAndIsArchived) {
  // Both invoices are asked for, but 119 belongs to customer 501, whose postal code is not
  // registered. Invoice 119 does have a tax line, so the postal code is what keeps it out.
  const ResultadoNFe r = Exporta({100000118, 100000119});
  const std::string esperado = Golden("nfe_romaneio_4410.txt");
  const std::string nome = std::filesystem::path(r.Arquivo).filename().string();
  // The two numbers in the name are the first and last invoice written, not the first and last
  // asked for: with 119 left out the range is 118-118.
  EXPECT_EQ(nome.rfind("NFe_118-118_", 0), 0u) << nome;
  // After the range come the time stamp and, for a sale that left on a load list, that list's
  // number in parentheses. Exports without a load list end right after the stamp.
  EXPECT_NE(nome.find("_18122026090507(Romaneio_4410).txt"), std::string::npos) << nome;
  EXPECT_EQ(ReadFileBytes(r.Arquivo), esperado);
  // The archive holds the same text as the file, and there is one row because one invoice was
  // exported.
  EXPECT_EQ(Arquivados(), std::vector<std::string>{esperado});
  EXPECT_EQ(r.Exportadas, 1);

  // The invoice whose customer's postal code is not registered is listed, not exported.
  ASSERT_EQ(r.NaoGeradas.size(), 1u);
  // Position 0 of a listed invoice is its key; the next three are texts ready for display, with
  // the number padded to nine digits and the series to three. The dialog that shows the list
  // counts its columns from position 1.
  EXPECT_EQ(r.NaoGeradas[0][0], "100000119");
  EXPECT_EQ(r.NaoGeradas[0][1], "Nota: 000000119");
  EXPECT_EQ(r.NaoGeradas[0][2], "Série: 001");
  EXPECT_EQ(r.NaoGeradas[0][3], "Destinatário: 501 - ACOUGUE DO ZE");

  // A second run updates the invoice's archive row instead of adding one.
  Exporta({100000118});
  // The invoice already has an archive row from the first run, so a run that inserted without
  // looking would bring the count to 2.
  EXPECT_EQ(conn_->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ARQUIVO_TEXTO_NFE").AsInteger(), 1);
}

// A plant of the producers' setting with an S.I.F. number opens the sale's complementary
// information with its producer line, under the setting's name or else its legal name.
TEST_F(ExportacaoNFeTeste, ProducerLineOfAConfiguredPlantLeadsTheComplementaryInformation) {
  // Runs the export again on each call, so it sees the S.I.F. number and the setting of the
  // current case. It takes the text after the "\r" that opens record Z up to the word "Romaneio:",
  // hence the length: position of that word minus z minus 1. What remains is the invoice's own
  // remarks and, if present, the producer line.
  const auto complemento = [this] {
    const std::string texto = ReadFileBytes(Exporta({100000118}).Arquivo);
    const size_t z = texto.find("\rZ|");
    return texto.substr(z + 1, texto.find("Romaneio:", z) - z - 1);
  };
  // One combination of the plant's S.I.F. number and the producers' setting, with the start of
  // record Z it must give. An empty number stands for a plant without one.
  struct Caso {
    const char *sif, *produtores, *esperado;
  };
  // The cases cover an empty setting; a list separated by ";" whose second CNPJ, written with
  // punctuation, is the plant's, so its legal name is used; a CNPJ followed by "=" and a name,
  // which replaces the legal name; and a plant in the setting but without a number. Only the two
  // middle cases produce the line, which shows that both the number and the setting are needed.
  for (const Caso& c : {
           Caso{"1234", "", "Z|PEDIDO CONFERIDO|"},
           Caso{"1234", "99888777000166; 11.222.333/0001-81",
                "Z|PEDIDO CONFERIDO|MERCADORIA PRODUZIDA POR FRIGORIFICO TESTE LTDA SIF 1234. "},
           Caso{"1234", "11222333000181=FRIGORIFICO VARZEA S/A",
                "Z|PEDIDO CONFERIDO|MERCADORIA PRODUZIDA POR FRIGORIFICO VARZEA S/A SIF 1234. "},
           Caso{"", "11222333000181", "Z|PEDIDO CONFERIDO|"},
       }) {
    // An empty string in the case table is stored as null, so the last case tests a plant with no
    // number at all.
    conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET SIF = :S WHERE CODIGO_EMPRESA = 1",
                   {c.sif[0] ? Variant(c.sif) : Variant::Null()});
    // The last argument makes the call overwrite the value left by the case before; with 0 the
    // first value would stay in place for all the cases.
    setenv("KAPRO_NFE_PRODUTORES", c.produtores, 1);
    EXPECT_EQ(complemento(), c.esperado) << c.produtores;
  }
  // The environment belongs to the whole process, not to the test, so a value left behind would
  // put producer lines into the files of tests that run later.
  unsetenv("KAPRO_NFE_PRODUTORES");
}

// A billed item goes out under the product's billing description (its export description for a
// customer abroad) and with the PIS, COFINS and ICMS ST billing worked out for it: 1.440,00 at
// 1,65 % gives 23,76 and at 7,60 % 109,44.
TEST_F(ExportacaoNFeTeste, BilledItemCarriesItsBillingDescriptionAndItsPisAndCofins) {
  // Both descriptions are stored at once, so each check below proves that the right one was chosen
  // for the customer, not that the other was missing. The "(16)" after the description is the
  // quantity of the item.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET DESCRICAO_FATURAMENTO = 'COSTELA CONGELADA CX 20KG', "
      "DESCRICAO_EXPORTACAO = 'FROZEN BEEF RIBS' WHERE CODIGO_PRODUTO = 2040");
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET CODIGO_SITUACAO_PIS_COFINS = '01', "
      "BASE_CALCULO_PIS_COFINS = 1440, ALIQUOTA_PIS = 1.65, VALOR_PIS = 23.76, "
      "ALIQUOTA_COFINS = 7.6, VALOR_COFINS = 109.44 WHERE SEQUENCIAL_ITEM_SAIDA = 2");
  // The costela is the second item row in the database but goes out as number 3, so the cut starts
  // at "H|3|". The length W minus h, counted from h + 1, includes the "\r" in front of record W,
  // which is why the expected text ends in "\r".
  const auto terceiro = [this] {
    const std::string texto = ReadFileBytes(Exporta({100000118}).Arquivo);
    const size_t h = texto.find("\rH|3|");
    return texto.substr(h + 1, texto.find("\rW|", h) - h);
  };
  EXPECT_EQ(terceiro(),
            "H|3| |\rI|2040| |COSTELA CONGELADA CX 20KG (16)|02022090| | |5101|CX|16.0000|"
            "90.0000|1440.00| |CX|16.0000|90.0000| | | |\rM|\rN|\rN06|0|41|\rQ|\r"
            "Q02|01|1440.00|1.65|23.76|\rR|23.76|\rR02|1440.00|1.65|\rS|\r"
            "S02|01|1440.00|7.60|109.44|\r");
  // An item under ICMS ST: billing's ST base, rate and value with modality 4.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET CODIGO_SITUACAO_TRIBUTARIA = '010', "
      "BASE_CALCULO_ICMS_ST = 7000, ALIQUOTA_ICMS_ST = 18, VALOR_ICMS_ST = 483.27 WHERE "
      "SEQUENCIAL_ITEM_SAIDA = 1");
  // Situation '010' goes out as two fields, origin 0 and situation 10. The ST value agrees with
  // the other figures: 7000.00 at 18 % is 1260.00, less the item's own ICMS of 776.73 leaves
  // 483.27. The text searched for starts at record N and stops at Q, so an extra ICMS record in
  // between would also fail.
  const std::string texto = ReadFileBytes(Exporta({100000118}).Arquivo);
  EXPECT_NE(texto.find("\rN|\rN03|0|10|3|6472.75|12.00|776.73|4| | |7000.00|18.00|483.27|\rQ|"),
            std::string::npos);
  // Turns the customer into one abroad. This comes last because the change also alters the
  // recipient's data in later files.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = 'E', UF = 'EX' WHERE CODIGO_CLIENTE = 500");
  // The same item that went out above as "COSTELA CONGELADA CX 20KG" now carries its export
  // description, still followed by the quantity.
  EXPECT_NE(terceiro().find("|FROZEN BEEF RIBS (16)|"), std::string::npos);
}

TEST_F(ExportacaoNFeTeste, TestRunsNumberFromTheFirstFormNumber) {
  // The stored number is 118. In the test environment the first form number, 500, replaces it for
  // this run.
  const ResultadoNFe r = Exporta({100000118}, 500);
  const std::string texto = ReadFileBytes(r.Arquivo);
  // The replacement has to reach the places that show the number: the identification record here,
  // the billing record Y02 below and the range in the file name. If they disagreed, the invoice
  // would go out under two numbers.
  EXPECT_NE(texto.find("|1|55|1|500|2026-12-18|"), std::string::npos);
  EXPECT_NE(texto.find("\rY02|500|8062.75|"), std::string::npos);
  EXPECT_EQ(std::filesystem::path(r.Arquivo).filename().string().rfind("NFe_500-500_", 0), 0u);

  // In production the stored number stands.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1");
  // The same first number is passed again, so the only difference from the run above is the
  // environment. Number 118 coming back shows that a real invoice cannot be renumbered by this
  // argument.
  const std::string producao = ReadFileBytes(Exporta({100000118}, 500).Arquivo);
  EXPECT_NE(producao.find("|1|55|1|118|2026-12-18|"), std::string::npos);
}

TEST_F(ExportacaoNFeTeste, RunsThatWriteNoFile) {
  // No selected invoice is returned: no file, every invoice listed.
  const ResultadoNFe nenhuma = Exporta({100000119});
  EXPECT_TRUE(nenhuma.Arquivo.empty());
  EXPECT_EQ(nenhuma.NaoGeradas.size(), 1u);
  // An empty path in the result could hide a file created before the run found nothing to export,
  // so the folder itself is checked as well.
  EXPECT_TRUE(std::filesystem::is_empty(saida_));

  // The web application collects the invoices' NF-e records only.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET TIPO_EMISSOR = 1");
  // Invoice 119 is included although a file export would list it. For the web application the list
  // stays empty, since no text is built and nothing can be left out of one.
  const ResultadoNFe web = Exporta({100000118, 100000119});
  EXPECT_TRUE(web.Arquivo.empty());
  EXPECT_TRUE(web.NaoGeradas.empty());
  // The address is stored with a blank on each side and comes back without them, and the numeric
  // port comes back as text. Both are later joined into the address that is opened.
  EXPECT_EQ(web.Parametros.IP, "10.0.0.5");
  EXPECT_EQ(web.Parametros.Porta, "8080");
  // Covers both runs so far: neither the one that found no invoice nor the one for the web
  // application may leave an archive row.
  EXPECT_TRUE(Arquivados().empty());

  // An emitter the system does not know is refused before anything is read.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET TIPO_EMISSOR = 3");
  // Invoice 118 exports without trouble under emitter 2, so the exception can only come from the
  // unknown emitter 3.
  EXPECT_THROW(Exporta({100000118}), Exception);
}

TEST_F(ExportacaoNFeTeste, AFolderThatDoesNotExistFailsTheRunAndKeepsNoArchiveRow) {
  // A folder below the existing working folder that is never created, so the failure does not
  // depend on what the machine running the test has on its disk.
  const std::string pasta = (pasta_ / "nao-existe").string();
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET PASTA_DESTINO_NFE = :p", {Variant(pasta)});
  try {
    Exporta({100000118});
    // Reached only if the export returns normally, in which case a missing exception would
    // otherwise pass unnoticed. The try block is used instead of EXPECT_THROW because the message
    // has to be examined.
    ADD_FAILURE();
  } catch (const Exception& e) {
    const std::string m = e.what();
    // The message opens with the blank and dash and names the file that could not be saved. Only
    // the start is compared, because the rest of the file name holds the time stamp.
    EXPECT_EQ(m.rfind(" - Erro ao salvar o arquivo: NFe_118-118_", 0), 0u) << m;
    EXPECT_NE(m.find("\rVerifique se o caminho " + pasta + " está acessível.\r"), std::string::npos)
        << m;
  }
  // Archive and file must agree: an invoice whose text could not be saved may not look exported,
  // so the failed run leaves no row behind.
  EXPECT_TRUE(Arquivados().empty());
}

TEST_F(ExportacaoNFeTeste, FarmDeliveryPlaceAndFiscalPriceList) {
  // The update of the invoices has no WHERE and gives property 77 to 118 and 119 alike, though
  // only 118 is exported. In price list 8, costela costs 95.00 against the 90.00 it was sold for,
  // and picanha 40.00 against 42.50, so one item lies below its list price and the other above.
  // The property has neither number nor district, which exercises the texts written in their
  // place.
  const char* comandos[] = {
      "UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI'",
      "INSERT INTO KAPRO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CIDADE, "
      "CEP, UF, INSCRICAO_ESTADUAL) VALUES (77, 'FAZENDA SAO JOSE', 'ESTRADA MUNICIPAL KM 5', "
      "'VALINHOS', '13270-000', 'SP', '55.66.77')",
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 77",
      "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
      "NUMERO, BAIRRO, CIDADE, CEP, UF) VALUES (5, 500, 'RUA DO DEPOSITO', '45', "
      "'DISTRITO INDUSTRIAL', 'CAMPINAS', '13070-000', 'SP')",
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_LOCAL_ENTREGA = 5",
      "INSERT INTO KAPRO.CONFIG_KAPRO (TABELA_PAUTA) VALUES (8)",
      "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
      "PRECO_TABELA) VALUES (8, 2040, 95)",
      "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
      "PRECO_TABELA) VALUES (8, 1010, 40)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  // Property and delivery place have different postal codes on purpose: 13270-000 leads to
  // Valinhos, 3556206, and 13070-000 to Campinas, 3509502. Swapping the two addresses, or taking
  // the customer's town for the farm, would show at once.
  const std::string t = ReadFileBytes(Exporta({100000118}).Arquivo);
  // The farm's address with the customer's name and CNPJ; the delivery place before the items.
  EXPECT_NE(t.find("\rE|SUPERMERCADO BOA CARNE LTDA|556677| |\rE02|44555666000172|\r"
                   "E05|ESTRADA MUNICIPAL KM 5|SN| |Sem bairro|3556206|Valinhos|SP|13270000|"
                   "1058|BRASIL| |\r"
                   "G|44555666000172|RUA DO DEPOSITO|45| |DISTRITO INDUSTRIAL|3509502|Campinas|"
                   "SP|\rH|1| |\r"),
            std::string::npos)
      << t;
  // Only the item sold below its fiscal price carries the note.
  EXPECT_NE(t.find("\rH|3|Pauta Fiscal: Prod.: 2040 Valor Pauta: 95.00.|\r"), std::string::npos);
  // Item 2 has an empty field where item 3 has its price note, so the note belongs to the item and
  // not to the invoice.
  EXPECT_NE(t.find("\rH|2| |\r"), std::string::npos);
}

// A billed invoice keeps its products before the items' discount rates (the boxes' 1.440,00
// less 10 % = 1.296,00, discount 144,00); its items go out at their net price, so do its
// products: 6.472,75 + 1.296,00 = 7.768,75.
TEST_F(ExportacaoNFeTeste, BilledProductsGoOutNetOfTheItemsDiscountRate) {
  // Rate and total are changed together, since the export takes both from the row: 1440.00 less 10
  // % is 1296.00.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET DESCONTO = 10, VALOR_TOTAL = 1296 WHERE "
      "SEQUENCIAL_ITEM_SAIDA = 2");
  // Only the discount changes here. The stored products stay at 7912.75, still before the
  // discount, and 7912.75 - 144.00 = 7768.75 is the figure the totals record must show.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET DESCONTO = 144 WHERE SEQUENCIAL_NOTA_SAIDA = 100000118");
  const std::string t = ReadFileBytes(Exporta({100000118}).Arquivo);
  // The unit price stays at 90.00 while the total is net, so in this record quantity times price,
  // 16 x 90.00 = 1440.00, no longer equals the total of the item.
  EXPECT_NE(t.find("|CX|16.0000|90.0000|1296.00|"), std::string::npos) << t;
  EXPECT_NE(t.find("\rW|\rW02|6472.75|776.73|0.00|0.00|7768.75|150.00|"), std::string::npos) << t;
}

TEST_F(ExportacaoNFeTeste, CarrierCustomerAndTitlesRules) {
  // A carrier without CNPJ on a freight paid by the issuer: the issuer stands in.
  conn_->ExecSQL("UPDATE KAPRO_VEN.TRANSPORTADORA SET CGC = NULL");
  std::string t = ReadFileBytes(Exporta({100000118}).Arquivo);
  // The whole carrier record changes over to the issuer: name, state registration, street with
  // number, town and CNPJ. Mixing the carrier's name with the issuer's CNPJ would describe a
  // company that does not exist.
  EXPECT_NE(t.find("\rX03|FRIGORIFICO TESTE LTDA|123456789012|RUA DAS PALMEIRAS 120|SP|"
                   "VALINHOS|\rX04|11222333000181|\r"),
            std::string::npos)
      << t;

  // Any other freight type cannot name a carrier: the invoice is refused, and the archive keeps
  // the text of the run before.
  const std::vector<std::string> antes = Arquivados();
  ASSERT_EQ(antes.size(), 1u);
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TIPO_FRETE = 'T'");
  try {
    Exporta({100000118});
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The message is compared in full because it has to name the invoice number and the freight
    // type, the two things a user needs to find and correct the invoice.
    EXPECT_STREQ(e.what(), "Nota 118: transportador sem CNPJ/CPF para o tipo de frete 'T'.");
  }
  // The refused run must neither delete nor overwrite the earlier text: the archive still holds
  // exactly what the last successful run wrote.
  EXPECT_EQ(Arquivados(), antes);

  // A marchant order's titles show no duplicates; the totals still count them.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TIPO_FRETE = 'C'");
  // The commission type hangs on the representative of both titles, so this one change turns the
  // whole order into a marchant order. The invoice total stays 8062.75 in record Y02, while the
  // Y07 lines with the single titles disappear.
  conn_->ExecSQL("UPDATE KAPRO_FIN.TIPO_COMISSAO SET COMPOSICAO = 'R'");
  // A foreign customer: no number, the exterior town and the entity's country.
  conn_->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = 'E' WHERE CODIGO_CLIENTE = 500");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME, CODIGO_BACEN) VALUES (3, '249', "
      "'Estados Unidos', '2496')");
  // The country is reached through the customer's entity. Its BACEN code, 2496, goes into the
  // address record, not the other code, 249, and the name is written there in capitals but in the
  // remarks as stored.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ID_PAIS = 3 WHERE ID_ENTIDADE = 10");
  t = ReadFileBytes(Exporta({100000118}).Arquivo);
  EXPECT_NE(t.find("\rY|\rY02|118|8062.75| |8062.75|\rZ|"), std::string::npos) << t;
  EXPECT_EQ(t.find("Y07|"), std::string::npos);
  EXPECT_NE(t.find("\rE03| |\rE05|AV BRASIL|1500| |JARDIM AMERICA|9999999|Exterior|EX|13070000|"
                   "2496|ESTADOS UNIDOS|9932415500|\r"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("|PEDIDO CONFERIDO|Pais destino: Estados Unidos. Romaneio: 4410. "),
            std::string::npos);
}

TEST_F(ExportacaoNFeTeste, FormReportsTheFileItWrote) {
  // Message boxes are recorded and answered from a prepared reply, so the form can run without a
  // user. The answer is queued and the recorder installed before the form runs, and the scope
  // object ends the replacement with the test.
  ui::RecordingDialogs dialogos;
  dialogos.Answer(ui::ModalResult::Ok);
  ui::ScopedDialogs escopo(dialogos);
  TF_NFe tela(*conn_);
  // The braces set every slot of the list to zero. Only the first is filled, and the count passed
  // to the form tells it how many slots to use.
  TNronf notas{};
  notas[0] = 100000118;
  tela.gerarNFe(notas, 1, "F", -1, 1);
  EXPECT_EQ(tela.lblBuscandoNFs->text().toStdString(), "Buscando dados da Nota Fiscal");
  // The progress bar ends on the number of invoices handled, here one.
  EXPECT_EQ(tela.GaugeProgressao->value(), 1);
  const std::vector<ui::MessageRequest> m = dialogos.Messages();
  // One message is expected, which also shows that nothing was listed as left out. The assertion
  // stops the test if the count is wrong, since the next lines read the first message.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text.rfind("Arquivo NFe_118-118_", 0), 0u) << m[0].text;
  // Checks the rest of the name, with the load list, and the folder taken from the parameters. The
  // time stamp between the two checked parts is passed over.
  EXPECT_NE(m[0].text.find("(Romaneio_4410).txt gerado com sucesso!\rSalvo em: " + saida_.string()),
            std::string::npos)
      << m[0].text;
  EXPECT_EQ(Arquivados().size(), 1u);
}

TEST_F(ExportacaoNFeTeste, ConferenceCopyPrintsTheRunsRecordsOrSaysThereAreNone) {
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_DANFE_CONFERENCIA = 1");
  // The copy prints the recipient's address and CNPJ from the entity, which the common rows leave
  // without them. The CNPJ is stored as bare digits and expected on the page with its punctuation.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '44555666000172', ENDERECO = 'AV BRASIL', "
      "NUMERO = '1500', CIDADE = 'CAMPINAS', UF = 'SP' WHERE ID_ENTIDADE = 10");
  // This record carries the key 7001, the ID_NOTA_FISCAL of invoice 118. Through that link the
  // copy can print what belongs to the invoice and not to the record: carrier, plate, volumes and
  // duplicates.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, TIPO_DOCUMENTO, "
      "NOME_DEST, ID_ENTIDADE_DEST, CHAVE_ACESSO, NATUREZA_OPERACAO, DATA_EMISSAO, "
      "VALOR_PRODUTOS, VALOR_TOTAL) VALUES (7001, 1, '1', 1, 'SUPERMERCADO BOA CARNE LTDA', 10, "
      "'35261211222333000181550010000001181000001185', 'VENDA DE PRODUCAO', "
      "TO_DATE('2026-12-18', 'YYYY-MM-DD'), 7912.75, 8062.75)");
  // The tax base is 6000.00, below the item's total of 6472.75, so a page that printed the product
  // value as the base would be noticed. At 12 % it gives 720.00.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, DESCRICAO, NCM, CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "CST_ICMS, BASE_CALCULO_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, VALOR_FRETE, ALIQUOTA_IPI, "
      "VALOR_IPI) VALUES (1, 7001, 1, '1010', 'PICANHA BOVINA RESFRIADA', '02013000', '5101', "
      "'KG', 152.3, 42.5, 6472.75, '020', 6000, 12, 720, 150, 0, 0)");

  // The copy of the records under list key 2.
  InsereClausulaIn(*conn_, 2, Variant(7001));
  // The second argument supplies the logo, here a text that is no image. The page still has to be
  // prepared, so a broken logo file may not prevent the copy.
  ConferenciaNFe copia(*conn_, [] { return std::string("não é uma imagem"); });
  // One record gives one page. The assertion guards the access to the first page in the next line.
  ASSERT_EQ(copia.Prepare(), 1);
  const std::string pagina = copia.Pages()[0].Text();
  for (const char* texto :
       {"FRIGORIFICO TESTE LTDA", "11.222.333/0001-81", "00007001", "SUPERMERCADO BOA CARNE LTDA",
        "44.555.666/0001-72", "AV BRASIL,1500", "18/12/2026", "VENDA DE PRODUCAO",
        "PICANHA BOVINA RESFRIADA", "02013000", "152,3000", "42,5000", "6.472,75", "8.062,75",
        "Dados do Produto/Serviço", "Dados Adicionais",
        // The tax totals sum the items: a base of 6,000.00 at 12% (720.00), freight 150.00.
        "BASE DE CÁLCULO DO ICMS", "6.000,00", "720,00", "VALOR DO FRETE", "150,00", "12,00",
        "VALOR DO IPI", "BC ICMS",
        // The invoice's carrier, freight paid by the issuer (CIF: 1), the load list's plate,
        // the volumes and weights.
        "Transportador / Volumes Transportados", "TRANSPORTES RAPIDO LTDA\nFRETE POR CONTA\n1\n",
        "1-Emitente", "2-Destinatario", "ABC-1D23", "CAIXAS", "250,000", "232,300",
        // The sale's order is on terms of type 1; its two titles are the duplicates.
        "Fatura\nPAGAMENTO A PRAZO\nNúmero\n118-1\nData Vencimento\n17/01/2027\nValor\n"
        "4.031,37\nNúmero\n118-2\nData Vencimento\n16/02/2027\nValor\n4.031,38\n"})
    EXPECT_NE(pagina.find(texto), std::string::npos) << texto << "\n" << pagina;

  // Four duplicates fill a line of the grid: a fifth opens another and moves the totals down
  // by a line (7.5 mm); without titles the totals follow the payment form.
  auto topoTotais = [&copia] {
    copia.Prepare();
    for (const print::PageOp& op : copia.Pages()[0].ops)
      if (op.name == "lbCalculo") return op.rect.top();
    return -1.0;
  };
  // Starting point with the two titles of the order, which take up one line of the grid. Both
  // movements below are measured from here, one downwards and one upwards, so the absolute
  // position does not matter.
  const double comDuas = topoTotais();
  // Adds the titles 118-3, 118-4 and 118-5, the suffix being t - 60. With the two existing ones
  // that makes five: four fill the first line and the fifth needs a second.
  for (int t = 63; t <= 65; ++t) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (:t, 1, 500, :n, 'DM', TO_DATE('2026-12-18', 'YYYY-MM-DD'), "
        "TO_DATE('2027-03-18', 'YYYY-MM-DD'), 10)",
        {Variant(t), Variant("118-" + std::to_string(t - 60))});
    // These titles are tied to the invoice, while the first two are tied to its order, number 900.
    // Finding all five on the page shows that both ways of relating a title are followed. The name
    // :t appears twice in the statement but is bound once.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:t, :t, 100000118)",
        {Variant(t)});
  }
  // Five titles need two lines where two needed one, so the totals move by exactly one line
  // height.
  EXPECT_DOUBLE_EQ(topoTotais() - comDuas, 7.5);
  EXPECT_NE(copia.Pages()[0].Text().find("118-5\nData Vencimento\n18/03/2027\nValor\n10,00"),
            std::string::npos);
  // Removing the relations is enough, since the titles themselves are not reachable from the
  // invoice without them.
  conn_->ExecSQL("DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER");
  // The operands are swapped because the totals now move up: with no title the single line
  // disappears, and the position becomes smaller than the starting point.
  EXPECT_DOUBLE_EQ(comDuas - topoTotais(), 7.5);
  EXPECT_EQ(copia.Pages()[0].Text().find("Data Vencimento"), std::string::npos);
  // Key 2 is shared with the form used below. Emptying it here means that the final count of zero
  // is the work of the form and not of this test.
  LimpaClausulaIn(*conn_, 2);

  // From the run: the preview of the invoice's record, the list emptied after it; a run whose
  // invoices have no record says so.
  for (const bool registrada : {true, false}) {
    if (!registrada) conn_->ExecSQL("DELETE FROM KAPRO_NFE.NOTA_FISCAL");
    ui::RecordingDialogs dialogos;
    dialogos.Answer(ui::ModalResult::Ok);
    ui::ScopedDialogs escopo(dialogos);
    ui::ModalRunner runner;
    // The value -1 means that no preview was opened, which keeps that case apart from a preview
    // without pages.
    int paginas = -1;
    // Called for the modal windows that open during the run. It notes the page count if the window
    // is the preview and then closes it; without the closing, the run would wait for a user.
    runner.SetFallback([&paginas](QWidget* w) {
      if (auto* preview = dynamic_cast<TF_Preview*>(w)) paginas = preview->ppViewer1->PageCount();
      ui::CloseWindow(w);
    });
    TF_NFe tela(*conn_);
    TNronf notas{};
    notas[0] = 100000118;
    tela.gerarNFe(notas, 1, "F", -1, 1);
    const std::vector<ui::MessageRequest> m = dialogos.Messages();
    // The last message is read below, which is not defined on an empty list.
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(paginas, registrada ? 1 : -1);
    // Compares two truth values: the last message is the notice about missing records exactly when
    // the record was deleted. The notice missing in the second pass and the notice appearing in
    // the first both fail.
    EXPECT_EQ(m.back().text ==
                  "Nenhuma das notas possui registro de NF-e: não há cópia de "
                  "conferência a imprimir.",
              !registrada)
        << m.back().text;
    // Checked in both passes, so the list is emptied after a preview and also when there was
    // nothing to print. Entries left under the key would turn up in the next copy.
    EXPECT_EQ(
        conn_->SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2").AsInteger(),
        0);
  }
}

TEST_F(ExportacaoNFeTeste, WebApplicationIsOfferedWithTheConferenceCopyAndOpenedOnYes) {
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET TIPO_EMISSOR = 1, IMPRIME_DANFE_CONFERENCIA = 1");
  // A record with nothing but its key is enough here, because the test counts previews and does
  // not read the page. It belongs to invoice 118; invoice 119 has no record and must not prevent
  // the preview.
  conn_->ExecSQL("INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL) VALUES (7001)");
  // One combination of the conference copy parameter and the user's answer, with the number of
  // questions and the addresses it must lead to.
  struct Caso {
    int conferencia;
    ui::ModalResult resposta;
    size_t perguntas;
    std::vector<std::string> abertos;
  };
  // The third case prepares the answer Yes although no question should come. If the form opened
  // the address without asking, or asked with the copy switched off, it would show up here.
  const Caso casos[] = {
      {1, ui::ModalResult::Yes, 1, {"http://10.0.0.5:8080/kapro-nfe/"}},
      {1, ui::ModalResult::No, 1, {}},
      {0, ui::ModalResult::Yes, 0, {}},
  };
  for (const Caso& caso : casos) {
    conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_DANFE_CONFERENCIA = :c",
                   {Variant(caso.conferencia)});
    ui::RecordingDialogs dialogos;
    dialogos.Answer(caso.resposta);
    ui::ScopedDialogs escopo(dialogos);
    ui::ModalRunner runner;
    int previews = 0;
    // Adds one for each window that is a preview and closes every window it receives, so the modal
    // calls return.
    runner.SetFallback([&previews](QWidget* w) {
      previews += dynamic_cast<TF_Preview*>(w) != nullptr;
      ui::CloseWindow(w);
    });
    TF_NFe tela(*conn_);
    std::vector<std::string> abertos;
    // Replaces the step that opens the address by one that records it, so no browser starts during
    // the test. Returning true reports to the form that the address was opened.
    tela.AbreEndereco = [&abertos](const std::string& e) {
      abertos.push_back(e);
      return true;
    };
    TNronf notas{};
    notas[0] = 100000118;
    notas[1] = 100000119;
    tela.gerarNFe(notas, 2, "F", -1, 1);
    const std::vector<ui::MessageRequest> m = dialogos.Messages();
    // Without the conference copy there is no question at all, so the expected count is 0 or 1.
    // The assertion names the parameter's value, since the cases share this code.
    ASSERT_EQ(m.size(), caso.perguntas) << caso.conferencia;
    if (!m.empty()) {
      EXPECT_EQ(m[0].text, "NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?");
    }
    // Yes leads to one address although two invoices were passed: the application is opened once
    // for the run and not once per invoice.
    EXPECT_EQ(abertos, caso.abertos);
    // The parameter's value, 1 or 0, is also the number of previews expected, whatever the user
    // answers to the question.
    EXPECT_EQ(previews, caso.conferencia);
  }
  // After all three cases the folder is still empty, because with this emitter the invoices go to
  // the web application and no text file is written.
  EXPECT_TRUE(std::filesystem::is_empty(saida_));

  // The address comes from the parameters: only a host name or IP and a numeric port.
  ParametrosNFe p;
  // The four pairs are a host with a path and a query mark, a port with a letter, an empty host
  // and an empty port. Each is wrong in one part only, so each check is needed by itself. Refusing
  // them matters because host and port are put straight into the address that is opened.
  for (const auto& [ip, porta] : std::vector<std::pair<std::string, std::string>>{
           {"evil.com/x?", "80"}, {"10.0.0.5", "80a"}, {"", "80"}, {"nfe-host", ""}}) {
    p.IP = ip;
    p.Porta = porta;
    EXPECT_THROW(EnderecoAplicacaoNFe(p), Exception) << ip << ":" << porta;
  }
  // A name with a hyphen and a dot must still be accepted, so the check may not be limited to
  // digits and dots. The path behind the port is fixed and does not come from the parameters.
  p.IP = "nfe-host.local";
  p.Porta = "9090";
  EXPECT_EQ(EnderecoAplicacaoNFe(p), "http://nfe-host.local:9090/kapro-nfe/");
}

TEST_F(ExportacaoNFeTeste, SupplyPurchaseFileMatchesTheHandWrittenFileAndIsArchived) {
  // Invoice 45 adds up as 700.00 of salt plus 500.00 of packaging, 1200.00, and 75.00 freight,
  // 1275.00. The salt is taxed, with 18 % of 700.00 = 126.00 ICMS, 11.55 PIS and 53.20 COFINS, and
  // the tax rows repeat these sums; the packaging is exempt and brings no tax row. The invoice and
  // its carrier carry different plates, so the expected file also settles which one is written.
  const char* comandos[] = {
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, RG_INSCRICAO, "
      "ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, FONE) VALUES (20, 'COOPERATIVA AGRO INSUMOS "
      "LTDA', 'J', '22333444000105', '111.222.333.444', 'RUA DO COMERCIO', '88', "
      "'VILA NOVA', '13070-000', 'CAMPINAS', 'SP', '1932220000')",
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(300, 'COOPERATIVA AGRO INSUMOS LTDA', 20)",
      "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) "
      "VALUES (5, 'COMPRA SUPRIMENTO')",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(1102, 'COMPRA PARA COMERCIALIZACAO')",
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(3, '2501.00.19')",
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(4, '3923.21.90')",
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_CLASSIFICACAO_FISCAL) "
      "VALUES (8001, 'SAL GROSSO', 3)",
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_CLASSIFICACAO_FISCAL) "
      "VALUES (8002, 'EMBALAGEM PLASTICA', 4)",
      "UPDATE KAPRO_VEN.TRANSPORTADORA SET PLACA_VEICULO = 'XYZ-9876'",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, "
      "CHAVE_ACESSO_NFE, SEQUENCIAL_CATEGORIA_ENTRADA, TOTAL_PRODUTOS, DESCONTOS, FRETE, "
      "DESPESAS_ACESSORIAS, ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, TIPO_FRETE, "
      "SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO, OBSERVACOES, OBSERVACOES_ADICIONAIS) VALUES "
      "(200000045, 1, 300, '45', '2', TO_DATE('2026-12-15', 'YYYY-MM-DD'), "
      "TO_DATE('2026-12-16', 'YYYY-MM-DD'), 1275, "
      "'35261211222333000181550020000000451200000453', 5, 1200, 0, 75, 0, 'SACOS', 1010, 1000, "
      "'F', 30, 'AAA1111', 'Compra mensal', 'Pedido 55')",
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "UNIDADE_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, ALIQUOTA_ICMS_NFE, "
      "VALOR_ICMS_NFE, REDUCAO_ICMS, SITUACAO_TRIBUTARIA_PIS, BASE_CALCULO_PIS, "
      "ALIQUOTA_PERCENTUAL_PIS, VALOR_PIS_NFE, SITUACAO_TRIBUTARIA_COFINS, BASE_CALCULO_COFINS, "
      "ALIQUOTA_PERCENTUAL_COFINS, VALOR_COFINS_NFE, QUANTIDADE_UND) VALUES (1, 200000045, 8001, "
      "1102, 20, 35, 700, 'SC', '000', 700, 18, 126, 0, '01', 700, 1.65, 11.55, '01', 700, 7.6, "
      "53.2, 20)",
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "UNIDADE_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, DETALHES, SITUACAO_TRIBUTARIA_PIS, "
      "SITUACAO_TRIBUTARIA_COFINS, QUANTIDADE_UND) VALUES (2, 200000045, 8002, 1102, 500, 1, "
      "500, 'UN', '040', 'Sacos plasticos 50x80', '06', '06', 10)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES "
      "(1, 200000045, 1, 1, 1102, 700, 18, 126)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (2, 200000045, 3, 1, 700, 1.65, 11.55)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (3, 200000045, 4, 1, 700, 7.6, 53.2)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  // The first number 500 is passed in the test environment, where a billed sale would take it. The
  // supply purchase keeps its own number, 45, as the file name below shows.
  const ResultadoNFe r = Exporta({200000045}, 500, "ES");
  const std::string esperado = Golden("nfe_entrada_45.txt");
  const std::string nome = std::filesystem::path(r.Arquivo).filename().string();
  EXPECT_EQ(nome.rfind("NFe_45-45_", 0), 0u) << nome;
  // The stamp is followed directly by the extension, because a purchase has no load list to name.
  EXPECT_NE(nome.find("_18122026090507.txt"), std::string::npos) << nome;
  EXPECT_EQ(ReadFileBytes(r.Arquivo), esperado);
  EXPECT_EQ(ArquivoEntrada(200000045).AsString(), esperado);
  // The text went into the inbound table, so the outbound one has to stay empty. The same key
  // column could not serve both, since outbound and inbound invoices are numbered separately.
  EXPECT_TRUE(Arquivados().empty());
  // Type codes are compared exactly: the lower-case form of a valid code is refused, and the
  // refusal comes when the source is created, before any invoice is read.
  EXPECT_THROW(CriaFonteNFe(*conn_, "es"), Exception);
  // An entity without a phone of its own is reached at its rural property's.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET FONE = NULL WHERE ID_ENTIDADE = 20");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, TELEFONE) VALUES "
      "(79, 'SITIO BOA ESPERANCA', '(19) 98877-6655')");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = 79 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 200000045");
  EXPECT_NE(ReadFileBytes(Exporta({200000045}, 500, "ES").Arquivo)
                .find("\rE05|RUA DO COMERCIO|88| |VILA NOVA|3509502|Campinas|SP|13070000|1058|"
                      "BRASIL|9988776655|\r"),
            std::string::npos);
}

// The cattle invoice adds up as 10 x 450.00 = 4500.00, 8 x 400.00 = 3200.00 and 300.5 x 2.00 =
// 601.00 for the hide, together 8301.00, less 50.00 discount = 8251.00. The titles pay 4000.00 +
// 3251.00 = 7251.00, the rest after the advance of 1000.00. They are inserted with the later due
// date first, so the order in the file cannot come from the order of insertion. Of the two
// weighings of the same day the first has no plate and must be passed over.
TEST_F(ExportacaoNFeTeste, CattlePurchaseFileMatchesTheHandWrittenFileAndIsArchived) {
  // Invoice 61 of settlement 80: two species items, one described item weighed rather than
  // counted, and the ICMS the settlement paid at the origin as a fourth item; both cattle
  // receipts came with carrier 30, the first weighing with a plate gives the plate.
  const char* comandos[] = {
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, CEP, CIDADE, "
      "UF, FONE) VALUES (40, 'JOAO PECUARISTA', 'F', '52998224725', '13070-000', 'CAMPINAS', "
      "'SP', '(19) 98877-6655')",
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, "
      "ID_ENTIDADE) VALUES (400, 'JOAO PECUARISTA', 'F', 40)",
      "INSERT INTO KAPRO_PEC.PECUARISTA (ID_PECUARISTA, ID_ENTIDADE, POSSUI_CNPJ, CPF_CNPJ, "
      "DESTACA_FUNRURAL) VALUES (1, 40, 0, '529.982.247-25', 1)",
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CEP, "
      "INSCRICAO_PRODUTOR, BAIRRO) VALUES (70, 'FAZENDA BOA VISTA', 'ESTRADA MUNICIPAL KM 12', "
      "'13070-000', '123.456.789.000', 'ZONA RURAL')",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(1101, 'COMPRA PARA INDUSTRIALIZACAO')",
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(5, '0102.29.90')",
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(6, '4101.20.10')",
      "INSERT INTO KAPRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO, ID_CLASSIFICACAO_FISCAL) "
      "VALUES (1, 'BOVINOS', 5)",
      "INSERT INTO KAPRO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO, ID_GRUPO_ESPECIE) VALUES "
      "(1, 'BOI GORDO', 1)",
      "INSERT INTO KAPRO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO, ID_GRUPO_ESPECIE) VALUES "
      "(2, 'VACA GORDA', 1)",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, "
      "CHAVE_ACESSO_NFE, TOTAL_PRODUTOS, DESCONTOS, FRETE, DESPESAS_ACESSORIAS, VALOR_IPI, "
      "TIPO_FRETE, UF, ID_PROPRIEDADE_RURAL, CODIGO_NATUREZA_OPERACAO, OBSERVACOES, "
      "OBSERVACOES_ADICIONAIS) VALUES (200000061, 1, 400, '61', '1', "
      "TO_DATE('2026-12-10', 'YYYY-MM-DD'), TO_DATE('2026-12-11', 'YYYY-MM-DD'), 8251, "
      "'35261211222333000181550010000000611000000617', 8301, 50, 0, 0, 0, 'F', 'SP', 70, 1101, "
      "'Gado recebido', 'Lote 7')",
      "INSERT INTO KAPRO_PEC.ITEM_ESPECIE_NOTA (ID_ITEM_ESPECIE_NOTA, SEQUENCIAL_NOTA_ENTRADA, "
      "ID_ESPECIE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, "
      "SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS) VALUES (1, 200000061, 1, 10, 450, "
      "4500, '040', '07', '07')",
      "INSERT INTO KAPRO_PEC.ITEM_ESPECIE_NOTA (ID_ITEM_ESPECIE_NOTA, SEQUENCIAL_NOTA_ENTRADA, "
      "ID_ESPECIE, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, "
      "BASE_CALCULO_ICMS, ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, SITUACAO_TRIBUTARIA_PIS, "
      "BASE_CALCULO_PIS, ALIQUOTA_PERCENTUAL_PIS, VALOR_PIS_NFE, SITUACAO_TRIBUTARIA_COFINS, "
      "BASE_CALCULO_COFINS, ALIQUOTA_PERCENTUAL_COFINS, VALOR_COFINS_NFE) VALUES (2, 200000061, "
      "2, 'CB', 8, 400, 3200, '000', 3200, 12, 384, '01', 3200, 1.65, 52.8, '01', 3200, 7.6, "
      "243.2)",
      "INSERT INTO KAPRO_PEC.ITEM_DESCRICAO_NOTA (ID_ITEM_DESCRICAO_NOTA, SEQUENCIAL_NOTA_ENTRADA, "
      "DESCRICAO, ID_CLASSIFICACAO_FISCAL, UNIDADE, QUANTIDADE, PESO, VALOR_UNITARIO, "
      "VALOR_TOTAL_ITEM) VALUES (31, 200000061, 'COURO SALGADO', 6, 'KG', 0, 300.5, 2, 601)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES "
      "(11, 200000061, 1, 1, 1101, 3200, 12, 384)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (12, 200000061, 3, 1, 3200, 1.65, 52.8)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (13, 200000061, 4, 1, 3200, 7.6, 243.2)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (14, 200000061, 5, 1, 8301, 1.5, 15.5)",
      "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, "
      "ID_PROPRIEDADE_RURAL) VALUES (90, 40, 70)",
      "INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, VALOR_ADIANTAMENTO, "
      "ENCERRADO, ICMS_ORIGEM, VALOR_FUNRURAL) VALUES (80, 90, 1000, 1, 120, 123.45)",
      "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
      "SEQUENCIAL_NOTA_ENTRADA, TIPO_NOTA) VALUES (1, 80, 200000061, 'F')",
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "SEQUENCIAL_TRANSPORTADORA) VALUES (91, 90, 30)",
      "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
      "SEQUENCIAL_TRANSPORTADORA) VALUES (92, 90, 30)",
      "INSERT INTO KAPRO_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, DATA_PESAGEM, "
      "PLACA_CAMINHAO, UF_PLACA, PESO_LIQUIDO, PESO_BRUTO) VALUES (1, 90, "
      "TO_DATE('2026-12-09', 'YYYY-MM-DD'), NULL, NULL, 1000, 1100)",
      "INSERT INTO KAPRO_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, DATA_PESAGEM, "
      "PLACA_CAMINHAO, UF_PLACA, PESO_LIQUIDO, PESO_BRUTO) VALUES (2, 90, "
      "TO_DATE('2026-12-09', 'YYYY-MM-DD'), 'BOI-2A34', 'MG', 5200.5, 5600)",
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(5, '30 DIAS', 30)",
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR_TITULO) VALUES (702, 1, 400, "
      "'61-2', TO_DATE('2027-02-10', 'YYYY-MM-DD'), 3251)",
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR_TITULO) VALUES (701, 1, 400, "
      "'61-1', TO_DATE('2027-01-10', 'YYYY-MM-DD'), 4000)",
      "INSERT INTO KAPRO_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_FORMA_PAGAMENTO) VALUES (1, 80, 702, 5)",
      "INSERT INTO KAPRO_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, "
      "SEQUENCIAL_TITULO_PAGAR, CODIGO_FORMA_PAGAMENTO) VALUES (2, 80, 701, 5)",
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, "
      "ID_ENTIDADE, ID_PROPRIEDADE_RURAL, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, "
      "VALOR_TOTAL, ALIQUOTA_ICMS) VALUES (1, 90, 40, 70, 1501, TO_DATE('2026-12-08', "
      "'YYYY-MM-DD'), 4600, 12)",
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, "
      "ID_ENTIDADE, ID_PROPRIEDADE_RURAL, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, "
      "VALOR_TOTAL, ALIQUOTA_ICMS) VALUES (2, 90, 40, 70, 1502, TO_DATE('2026-12-09', "
      "'YYYY-MM-DD'), 3300, 7)",
      // A producer invoice of another species is no part of the total.
      "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, "
      "ID_ENTIDADE, ID_PROPRIEDADE_RURAL, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, "
      "VALOR_TOTAL, ALIQUOTA_ICMS) VALUES (3, 90, 41, 70, 1600, TO_DATE('2026-12-09', "
      "'YYYY-MM-DD'), 999, 4)",
      "INSERT INTO KAPRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_ITEM_NOTA_FISCAL_PRODUTOR, "
      "ID_NOTA_FISCAL_PRODUTOR, ID_ESPECIE, QUANTIDADE) VALUES (1, 1, 1, 10)",
      "INSERT INTO KAPRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_ITEM_NOTA_FISCAL_PRODUTOR, "
      "ID_NOTA_FISCAL_PRODUTOR, ID_ESPECIE, QUANTIDADE) VALUES (2, 2, 2, 8)",
      "INSERT INTO KAPRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_ITEM_NOTA_FISCAL_PRODUTOR, "
      "ID_NOTA_FISCAL_PRODUTOR, ID_ESPECIE, QUANTIDADE) VALUES (3, 3, 9, 1)",
      "INSERT INTO KAPRO_PEC.PARAMETROS (CODIGO_EMPRESA, SEQUENCIAL_GRUPO_ICMS, "
      "DESCRICAO_FUNRURAL, FUNRURAL_PESSOA_FISICA) VALUES (1, 600, ' FUNRURAL ', 1.5)",
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "CODIGO_NATUREZA_OPERACAO, OBSERVACAO) VALUES (601, 600, 1101, 'ICMS diferido conforme "
      "RICMS')",
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "CODIGO_NATUREZA_OPERACAO, OBSERVACAO) VALUES (602, 600, 5101, 'Outra natureza')",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  // The source is kept for the whole test, while each later run builds a new exporter around it.
  // The changes made to settlement, receipts and invoice in between therefore have to be seen by
  // the same source object.
  const std::unique_ptr<FonteNFe> fonte = CriaFonteNFe(*conn_, "FE");
  ExportacaoNFe exportacao(*conn_, *fonte, "FE");
  const ResultadoNFe r = exportacao.Executa({200000061}, -1);
  const std::string esperado = Golden("nfe_gado_61.txt");
  ConfereArquivo(r, "NFe_61-61_", esperado);
  // A cattle purchase is an inbound invoice too, so its text is archived in the same table as that
  // of a supply purchase.
  EXPECT_EQ(ArquivoEntrada(200000061).AsString(), esperado);

  // A settlement of one slaughter lot that took part of the cattle marks its producer
  // invoices; with a second lot it does not.
  for (const char* sql :
       {"INSERT INTO KAPRO_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, INTEGRAL) VALUES "
        "(95, 90, 0)",
        "INSERT INTO KAPRO_PEC.ACERTO_LOTE (ID_ACERTO_LOTE, ID_ACERTO, ID_LOTE_ABATE) VALUES (1, "
        "80, 95)"})
    conn_->ExecSQL(sql);
  // The two producer invoices are named together with the later of their dates, 09/12/2026.
  // Invoice 1600, of another species, does not appear in the list.
  const char* const kParcial = "NFP n. 1501 e 1502 de 09/12/2026 ENTRADA PARCIAL; Lote 7.";
  // The lot was stored with INTEGRAL = 0, meaning that only part of the cattle was taken, and it
  // is the settlement's only lot. Both conditions are needed for the mark.
  EXPECT_NE(ReadFileBytes(ExportacaoNFe(*conn_, *fonte, "FE").Executa({200000061}, -1).Arquivo)
                .find(kParcial),
            std::string::npos);
  for (const char* sql :
       {"INSERT INTO KAPRO_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, INTEGRAL) VALUES "
        "(96, 90, 1)",
        "INSERT INTO KAPRO_PEC.ACERTO_LOTE (ID_ACERTO_LOTE, ID_ACERTO, ID_LOTE_ABATE) VALUES (2, "
        "80, 96)"})
    conn_->ExecSQL(sql);
  // Lot 95 still has INTEGRAL = 0, so the mark disappears only because lot 96 was added. The check
  // is for the words themselves, since the rest of the sentence may remain.
  EXPECT_EQ(ReadFileBytes(ExportacaoNFe(*conn_, *fonte, "FE").Executa({200000061}, -1).Arquivo)
                .find("ENTRADA PARCIAL"),
            std::string::npos);

  // Receipts with two carriers: no carrier, plate or state, and the indicator 2.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, CGC) VALUES (31, 11, 'OUTRA TRANSPORTADORA', '11.111.111/0001-91')");
  // The two receipts of purchase order 90 now name carriers 30 and 31. Neither can be taken for
  // the whole invoice, so the export has to leave the carrier blank and not pick the first one.
  conn_->ExecSQL(
      "UPDATE KAPRO_PEC.RECEBIMENTO_GADO SET SEQUENCIAL_TRANSPORTADORA = 31 WHERE "
      "ID_RECEBIMENTO_GADO = 92");
  const std::string texto =
      ReadFileBytes(ExportacaoNFe(*conn_, *fonte, "FE").Executa({200000061}, -1).Arquivo);
  // The records X03, X05 and X18 are still written, but with empty fields. The missing plate is
  // notable, since the weighing that supplied it is unchanged.
  for (const char* registro : {"INDUSTRIALIZACAO|2|55|", "\rX03| | | | | |\rX05| |\rX18| | | |\r"})
    EXPECT_NE(texto.find(registro), std::string::npos) << registro;
  // The record with the carrier's CNPJ is left out altogether and not written empty, unlike its
  // neighbours.
  EXPECT_EQ(texto.find("X04|"), std::string::npos);

  // Without its settlement the invoice's own carrier and plate, its payment term's indicator
  // (days adding up to 0), and neither the origin's ICMS item nor the settlement's texts.
  for (const char* sql :
       {"DELETE FROM KAPRO_PEC.ACERTO_NOTA_FISCAL",
        "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
        "PERCENTUAL) VALUES (7, 1, 0, 100)",
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SEQUENCIAL_TRANSPORTADORA = 30, PLACA_VEICULO = "
        "'AAA-1111', UF_PLACA = 'PR', CODIGO_CONDICAO_PAGAMENTO = 7, PESO_LIQUIDO = 5000"})
    conn_->ExecSQL(sql);
  // Without the settlement the invoice's own columns take over: carrier 30, plate AAA1111 without
  // its hyphen, and state PR. The 18 volumes are the 10 + 8 head of the two species items, and the
  // weight is the invoice's 5000. The remarks keep what belongs to the invoice, the discount of
  // 50.00 and the IRRF of 15.50 from its tax rows, and the ICMS text of its operation.
  const std::string semAcerto =
      ReadFileBytes(ExportacaoNFe(*conn_, *fonte, "FE").Executa({200000061}, -1).Arquivo);
  for (const char* registro :
       {"INDUSTRIALIZACAO|0|55|", "\rX04|77888999000155|\rX18|AAA1111|PR| |\r",
        "\rX26|18|BOVINOS| | |5000.000| |\r",
        "\rZ|Gado recebido|Desconto: 50,00. IRRF: 15,50. Lote 7. ICMS diferido conforme RICMS;  "
        "|\r"})
    EXPECT_NE(semAcerto.find(registro), std::string::npos) << registro;
  // The two species items and the hide remain as items 1 to 3. The fourth was the origin's ICMS,
  // which comes from the settlement and goes with it.
  EXPECT_EQ(semAcerto.find("H|4|"), std::string::npos);
}

TEST_F(ExportacaoNFeTeste, CustomerReturnFileMatchesTheHandWrittenFileAndIsArchived) {
  // The return of invoices 118 (with its access key) and 119 (without), carried by a carrier
  // registered without CNPJ on freight "F": the customer stands in. Return 47 has no inbound
  // tax line, so the export leaves it out and lists it.
  const char* comandos[] = {
      "UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_PRODUTO = CODIGO_PRODUTO",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(1201, 'DEV VENDA PRODUCAO')",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(1202, 'DEV VENDA MERCADORIA')",
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, CIDADE, UF) VALUES (31, 11, 'FRETE DO CLIENTE', 'CAMPINAS', 'SP')",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, "
      "CHAVE_ACESSO_NFE, TOTAL_PRODUTOS, DESCONTOS, FRETE, DESPESAS_ACESSORIAS, VALOR_IPI, "
      "ESPECIE_VOLUMES, PESO_LIQUIDO, PESO_BRUTO, TIPO_FRETE, SEQUENCIAL_TRANSPORTADORA, "
      "OBSERVACOES, OBSERVACOES_ADICIONAIS) VALUES (200000046, 1, 500, '46', '2', "
      "TO_DATE('2026-12-19', 'YYYY-MM-DD'), TO_DATE('2026-12-19', 'YYYY-MM-DD'), 1561.45, "
      "'35261211222333000181550020000000461200000466', 1536.25, 0, 0, 0, 0, 'CAIXAS', 42.5, 45, "
      "'F', 31, 'Devolução por avaria', ' Coleta na loja ')",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, TIPO_FRETE, "
      "SEQUENCIAL_TRANSPORTADORA) VALUES (200000047, 1, 500, '47', '2', "
      "TO_DATE('2026-12-19', 'YYYY-MM-DD'), TO_DATE('2026-12-19', 'YYYY-MM-DD'), 10, 'F', 31)",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, "
      "SITUACAO) VALUES (700, 200000046, 'N')",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, "
      "SITUACAO) VALUES (701, 200000047, 'N')",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, "
      "ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_SAIDA) VALUES (9001, 700, 100000118)",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, "
      "ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_SAIDA) VALUES (9002, 700, 100000119)",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, "
      "ID_DEVOLUCAO_CLIENTE_NOTA, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, REDUCAO_ICMS, "
      "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, SITUACAO_TRIBUTARIA_PIS, BASE_CALCULO_PIS, "
      "ALIQUOTA_PERCENTUAL_PIS, VALOR_PIS_NFE, SITUACAO_TRIBUTARIA_COFINS, BASE_CALCULO_COFINS, "
      "ALIQUOTA_PERCENTUAL_COFINS, VALOR_COFINS_NFE) VALUES (1, 9001, 1010, 2, 42.5, 30.5, 1201, "
      "'000', 1296.25, 0, 12, 155.55, '01', 1296.25, 1.65, 21.39, '01', 1296.25, 7.6, 98.52)",
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, "
      "ID_DEVOLUCAO_CLIENTE_NOTA, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, REDUCAO_ICMS, "
      "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, MODALIDADE_ICMS_ST, BASE_CALCULO_ICMS_ST, "
      "ALIQUOTA_ICMS_ST, VALOR_ICMS_ST, SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS, "
      "BASE_CALCULO_COFINS, ALIQUOTA_PERCENTUAL_COFINS, VALOR_COFINS_NFE) VALUES (2, 9002, 2040, "
      "1, 20, 12, 1202, '090', 240, 0, 12, 28.8, 4, 300, 18, 25.2, '07', '99', 240, 3, 7.2)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (11, 200000046, 1, 1, 1536.25, 12, 184.35)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (12, 200000046, 1, 2, 300, 18, 25.2)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (13, 200000046, 3, 1, 1296.25, 1.65, 21.39)",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_CREDITADO) VALUES (14, 200000046, 4, 1, 1536.25, 7.6, 105.72)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  // The invoice that cannot be exported comes first in the list, so the run has to go on past it
  // to reach the other.
  const ResultadoNFe r = Exporta({200000047, 200000046}, -1, "DS");
  const std::string esperado = Golden("nfe_devolucao_46.txt");
  ConfereArquivo(r, "NFe_46-46_", esperado);
  EXPECT_EQ(ArquivoEntrada(200000046).AsString(), esperado);
  // Null and not an empty text: the invoice that was left out has no archived content, even though
  // it was part of a run that succeeded.
  EXPECT_TRUE(ArquivoEntrada(200000047).IsNull());
  ASSERT_EQ(r.NaoGeradas.size(), 1u);
  EXPECT_EQ(r.NaoGeradas[0][1], "Nota: 000000047");
  EXPECT_EQ(r.NaoGeradas[0][2], "Série: 002");
  // The recipient of a customer return is the customer, shown by code and name as for a sale.
  // Everything else in the invoice is present, so its missing tax row is what put it on the list.
  EXPECT_EQ(r.NaoGeradas[0][3], "Destinatário: 500 - SUPERMERCADO BOA CARNE LTDA");
}

// The return to supplier 302 of invoice 130 (a cattle purchase, invoice 60 without access key,
// and a material purchase, invoice 61), carried by a carrier without CNPJ.
void DevolucaoFornecedor(db::Connection& conn) {
  // Invoice 130 returns 100 x 5.00 = 500.00 of cardboard and 2 x 600.00 = 1200.00 of cattle,
  // 1700.00 in all. The two kinds of item come from tables in different schemas and are joined by
  // the same return, number 40. The rows build on the common ones, such as entity 11 for the
  // carrier and the registered postal codes, so the function needs the fixture's set-up to have
  // run. It can be called once per test, since its keys are fixed.
  const char* comandos[] = {
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, CGC, "
      "INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP, UF, FONE) VALUES (302, "
      "'CURTUME SANTA RITA LTDA', 'J', '55.666.777/0001-88', '555.666.777.888', 'ROD SP 101', "
      "'', '', 'CAMPINAS', '13070-000', 'SP', '(19) 3244-5566')",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(5202, 'DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO')",
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (8003, "
      "'EMBALAGEM PAPELAO')",
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, CIDADE, UF) VALUES (32, 11, 'FRETE PROPRIO', 'VALINHOS', 'SP')",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, DATA_EMISSAO, DATA_SAIDA, CHAVE_ACESSO_NFE, TOTAL_PRODUTOS, DESCONTO_VALOR, "
      "VALOR_IPI, FRETE, DESPESAS_ACESSORIAS, VALOR_TOTAL) VALUES (100000130, 1, '130', '1', "
      "TO_DATE('2026-12-19', 'YYYY-MM-DD'), TO_DATE('2026-12-19', 'YYYY-MM-DD'), "
      "'35261211222333000181550010000001301000001300', 1700, 0, 0, 0, 0, 1700)",
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_FORNECEDOR, TIPO_FRETE, SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO, UF_PLACA, "
      "QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, PESO_LIQUIDO) VALUES (40, 100000130, 302, 'C', 32, "
      "'DEF-4567', 'SP', 2, 'FARDOS', 500)",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO) VALUES (200000060, 1, 302, '60', "
      "'1', TO_DATE('2026-11-20', 'YYYY-MM-DD'))",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, CHAVE_ACESSO_NFE) VALUES "
      "(200000061, 1, 302, '61', '1', TO_DATE('2026-11-25', 'YYYY-MM-DD'), "
      "'35261155666777000188550010000000611000000615')",
      "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA) "
      "VALUES (40, 200000060)",
      "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA) "
      "VALUES (40, 200000061)",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, ID_NOTA_DEVOLUCAO, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE, VALOR_UNITARIO, "
      "CODIGO_UNIDADE_DIGITADA, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
      "BASE_CALCULO_ICMS, REDUCAO_ICMS, ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, "
      "SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS) VALUES (1, 40, 200000061, 8003, 100, "
      "5, 'UN', 5202, '000', 500, 0, 12, 60, '07', '07')",
      "INSERT INTO KAPRO_PEC.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, ID_NOTA_DEVOLUCAO, "
      "SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_PIS, BASE_CALCULO_PIS, "
      "ALIQUOTA_PERCENTUAL_PIS, VALOR_PIS_NFE, SITUACAO_TRIBUTARIA_COFINS, BASE_CALCULO_COFINS, "
      "ALIQUOTA_PERCENTUAL_COFINS, VALOR_COFINS_NFE) VALUES (1, 40, 200000060, "
      "'BOVINOS MACHOS PARA ABATE', 'CB', 2, 600, 1200, '041', '99', 1200, 1.65, 19.8, '03', "
      "1200, 7.6, 91.2)",
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
      "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
      "(21, 100000130, 1, 1, 5202, 500, 12, 60)",
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
      "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
      "(22, 100000130, 3, 1, 5202, 1200, 1.65, 19.8)",
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
      "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES "
      "(23, 100000130, 4, 1, 5202, 1200, 7.6, 91.2)",
  };
  for (const char* sql : comandos) conn.ExecSQL(sql);
}

TEST_F(ExportacaoNFeTeste, ReturnToASupplierFileMatchesTheHandWrittenFileAndIsArchived) {
  // The return of a cattle purchase (invoice 60, without access key) and of a material purchase
  // (invoice 61): the cattle first, then the materials; the carrier has no CNPJ and the freight
  // is the issuer's, who stands in; an invoice without observations closes with ". .".
  DevolucaoFornecedor(*conn_);
  // Although it goes to a supplier, the return is an outbound invoice, which is why its key is in
  // the same range as the sales and its text is read from the outbound archive below.
  const ResultadoNFe r = Exporta({100000130}, -1, "DE");
  const std::string esperado = Golden("nfe_devolucao_fornecedor_130.txt");
  ConfereArquivo(r, "NFe_130-130_", esperado);
  // No other outbound invoice was exported in this test, so the list holds this one text.
  EXPECT_EQ(Arquivados(), std::vector<std::string>{esperado});
}

// A return naming a rural property goes to it: the livestock property's registration, street,
// number (SN when empty), district and postal code with its town; without one, the agricultural
// property's registration, street and way (as the district), and the supplier's postal code.
TEST_F(ExportacaoNFeTeste, ReturnToASupplierNamingARuralProperty) {
  DevolucaoFornecedor(*conn_);
  // Exports again and cuts out the recipient's records, from E up to the first item. As the length
  // is counted from one position after e, the "\r" in front of record H is part of the result.
  const auto destinatario = [this] {
    const std::string texto = ReadFileBytes(Exporta({100000130}, -1, "DE").Arquivo);
    const size_t e = texto.find("\rE|"), fim = texto.find("\rH|");
    return texto.substr(e + 1, fim - e);
  };
  // Number 77 exists as a livestock property only. Its postal code is 13270-000, while the
  // supplier's is 13070-000, so the town shows which of the two addresses was used.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, NUMERO, "
      "CEP, INSCRICAO_PRODUTOR, BAIRRO) VALUES (77, 'SITIO AGUA LIMPA', 'ESTRADA DO SITIO', '', "
      "'13270-000', '987.654.321', 'ZONA RURAL')");
  // Number 78 exists as an agricultural property only, which forces the second lookup. It has no
  // postal code, so the supplier's has to be used to find the town.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CEP, "
      "INSCRICAO_ESTADUAL, COMPLEMENTO) VALUES (78, 'FAZENDA MATA', 'ROD SP 340 KM 9', NULL, "
      "'111.222.333', 'ESTRADA VELHA')");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 77 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "100000130");
  // Name, CNPJ and phone remain those of the supplier; the property supplies the registration and
  // the address. The empty number becomes SN, and the town is Valinhos, found through the
  // property's postal code.
  EXPECT_EQ(destinatario(),
            "E|CURTUME SANTA RITA LTDA|987654321| |\rE02|55666777000188|\rE05|ESTRADA DO SITIO|"
            "SN| |ZONA RURAL|3556206|Valinhos|SP|13270000|1058|BRASIL|1932445566|\r");
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 78 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "100000130");
  // The town is now Campinas, because the postal code comes from the supplier, whereas street and
  // registration are still the property's. The agricultural table has no number here either, so SN
  // appears again.
  EXPECT_EQ(destinatario(),
            "E|CURTUME SANTA RITA LTDA|111222333| |\rE02|55666777000188|\rE05|ROD SP 340 KM 9|"
            "SN| |ESTRADA VELHA|3509502|Campinas|SP|13070000|1058|BRASIL|1932445566|\r");
}

// The two receipts hold 1500.4 and 1200.3 litres of type 1 at 2.35, together 2700.7, and another
// 800 litres of the same type at 2.40, which stay apart because of the price. The composition rows
// give 0.05 per litre for the same 1500.4 and 1200.3 litres. Row 4 is of type 3, which has
// IMPRIME_NOTA = 0, and row 5 has no litres; these are the two that must not appear. Member and
// property differ in CNPJ, street and postal code, so a mix-up shows in the file.
TEST_F(ExportacaoNFeTeste, MembersMilkFileMatchesTheHandWrittenFile) {
  // Two receipts of one member: litres by milk type and price, then the quality bonus of their
  // composition; a type not printed on invoices and a receipt of no litres are left out. The
  // member's property, with a CNPJ of its own, is the recipient; the invoice's plate is not
  // written.
  const char* comandos[] = {
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, ENDERECO, "
      "BAIRRO, CEP, CIDADE, UF, FONE) VALUES (21, 'JOSE DA SILVA PRODUTOR', 'F', "
      "'123.456.789-09', 'SITIO BOA VISTA', 'ZONA RURAL', '13070-000', 'CAMPINAS', 'SP', "
      "'1932221111')",
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
      "(301, 'JOSE DA SILVA PRODUTOR', 21)",
      "INSERT INTO KAPRO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, "
      "ENDERECO, BAIRRO, CEP, INSCRICAO_ESTADUAL, CNPJ, TELEFONE) VALUES (50, 21, 'SITIO BOA "
      "VISTA', 'ESTRADA MUNICIPAL KM 5', 'BAIRRO DOS PIRES', '13270-000', '123.456.789.110', "
      "'33.444.555/0001-66', '(19) 99876-5432')",
      "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) "
      "VALUES (6, 'COMPRA LEITE')",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
      "(1101, 'COMPRA PARA INDUSTRIALIZACAO')",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, "
      "CHAVE_ACESSO_NFE, SEQUENCIAL_CATEGORIA_ENTRADA, TOTAL_PRODUTOS, DESCONTOS, FRETE, "
      "DESPESAS_ACESSORIAS, TIPO_FRETE, ID_PROPRIEDADE_RURAL, PLACA_VEICULO, OBSERVACOES) VALUES "
      "(200000050, 1, 301, '50', '3', TO_DATE('2026-12-01', 'YYYY-MM-DD'), "
      "TO_DATE('2026-12-01', 'YYYY-MM-DD'), 8402.4, "
      "'35261211222333000181550030000000501200000508', 6, 8402.4, 0, 0, 0, 'F', 50, 'BBB2222', "
      "'Leite de novembro')",
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
      "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES "
      "(21, 200000050, 1, 1, 1101, 0, 0, 0)",
      "INSERT INTO KAPRO_COOP.LEITE (ID_LEITE, DESCRICAO, DESCRICAO_FATURAMENTO, IMPRIME_NOTA) "
      "VALUES (1, 'LEITE TIPO A', 'LEITE CRU REFRIGERADO TIPO A', 1)",
      "INSERT INTO KAPRO_COOP.LEITE (ID_LEITE, DESCRICAO, DESCRICAO_FATURAMENTO, IMPRIME_NOTA) "
      "VALUES (2, 'QUALIDADE', 'BONIFICACAO POR QUALIDADE DO LEITE', 1)",
      "INSERT INTO KAPRO_COOP.LEITE (ID_LEITE, DESCRICAO, DESCRICAO_FATURAMENTO, IMPRIME_NOTA) "
      "VALUES (3, 'DESCARTE', 'LEITE DESCARTADO', 0)",
      "INSERT INTO KAPRO_COOP.RECEBIMENTO_LEITE (ID_RECEBIMENTO_LEITE, SEQUENCIAL_NOTA_ENTRADA, "
      "ID_PROPRIEDADE_RURAL) VALUES (1, 200000050, 50)",
      "INSERT INTO KAPRO_COOP.RECEBIMENTO_LEITE (ID_RECEBIMENTO_LEITE, SEQUENCIAL_NOTA_ENTRADA, "
      "ID_PROPRIEDADE_RURAL) VALUES (2, 200000050, 50)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO (ID_ITEM_RECEBIMENTO, ID_RECEBIMENTO_LEITE, "
      "ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (1, 1, 1, 1500.4, 2.35)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO (ID_ITEM_RECEBIMENTO, ID_RECEBIMENTO_LEITE, "
      "ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (2, 2, 1, 1200.3, 2.35)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO (ID_ITEM_RECEBIMENTO, ID_RECEBIMENTO_LEITE, "
      "ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (3, 2, 1, 800, 2.4)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO (ID_ITEM_RECEBIMENTO, ID_RECEBIMENTO_LEITE, "
      "ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (4, 2, 3, 50, 2.35)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO (ID_ITEM_RECEBIMENTO, ID_RECEBIMENTO_LEITE, "
      "ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (5, 1, 1, 0, 2.5)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO_COMPOSICAO (ID_ITEM_RECEBIMENTO_COMPOSICAO, "
      "ID_ITEM_RECEBIMENTO, ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (1, 1, 2, 1500.4, "
      "0.05)",
      "INSERT INTO KAPRO_COOP.ITEM_RECEBIMENTO_COMPOSICAO (ID_ITEM_RECEBIMENTO_COMPOSICAO, "
      "ID_ITEM_RECEBIMENTO, ID_LEITE, QUANTIDADE_CONVERTIDA, PRECO) VALUES (2, 2, 2, 1200.3, "
      "0.05)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  const ResultadoNFe r = Exporta({200000050}, -1, "EC");
  const std::string esperado = Golden("nfe_cooperados_50.txt");
  ConfereArquivo(r, "NFe_50-50_", esperado);
  // Members' milk is archived with the inbound invoices, like the other purchases.
  EXPECT_EQ(ArquivoEntrada(200000050).AsString(), esperado);
}

TEST_F(ExportacaoNFeTeste, StandaloneInvoiceComplementingAnotherOne) {
  // The invoice is worth 150 x 0.60 = 90.00 in products plus 20.00 freight, 110.00. It refers to
  // 7001, the record number of invoice 118, and not to that invoice's key. Its discount stands in
  // two rows, 4.00 + 6.00 = 10.00, which equals the discount of its item. It has no order and no
  // load list, so payment term and plate come from the invoice itself.
  const char* comandos[] = {
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "GERA_DOC_SEM_VALIDADE_FISCAL, CALCULA_ICMS_SOBRE_FRETE, CATEGORIA_SEROSA, "
      "NOTA_COMPLEMENTO) VALUES (4, 'COMPLEMENTO', 0, 1, 0, 1)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, DATA_EMISSAO, DATA_SAIDA, CHAVE_ACESSO_NFE, CODIGO_CLIENTE, "
      "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_NOTA_FISCAL_REFERENCIA, "
      "TIPO_FRETE, FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, PLACA_VEICULO, UF_PLACA, "
      "OBSERVACOES_ADICIONAIS) VALUES (100000121, 1, '121', '1', "
      "TO_DATE('2026-12-19', 'YYYY-MM-DD'), TO_DATE('2026-12-19', 'YYYY-MM-DD'), "
      "'35261211222333000181550010000001211000001210', 500, 4, 7, 7001, 'F', 20, 90, 110, "
      "'DEF-4G56', 'MG', 'Diferenca de preco')",
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_UNIDADE_PESO = 'KG' WHERE CODIGO_PRODUTO = 1010",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, VALOR) VALUES (1, 100000121, 4)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, VALOR) VALUES (2, 100000121, 6)",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, VALOR_UNITARIO, "
      "VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, DESCONTO_VALOR) "
      "VALUES (1, 100000121, 1010, 'PICANHA BOVINA RESFRIADA', 1, 150, 0.6, 90, 5101, '041', "
      "10)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  // The first number 500 is passed in the test environment, yet the invoice keeps its number 121
  // in the expected record: only some types take the number from the argument.
  const ResultadoNFe r = Exporta({100000121}, 500, "A");
  const std::string t = ReadFileBytes(r.Arquivo);
  // A complementary invoice (finNFe 2) on the invoice's own payment term, referring to the
  // complemented invoice's access key; no load list in the file name.
  EXPECT_NE(t.find("\rB|35|100000121|VENDA DE PRODUCAO DO ESTABELECIMENTO|1|55|1|121|2026-12-19|"
                   "2026-12-19|1|3556206|1|1|0|2|2|3|2.0.4|\r"
                   "B13|35261211222333000181550010000001181000001185|\rC|"),
            std::string::npos)
      << t;
  EXPECT_NE(std::filesystem::path(r.Arquivo).filename().string().find("_18122026090507.txt"),
            std::string::npos);
  // The item by weight (the product's unit is KG) with its discount; no seal record.
  EXPECT_NE(t.find("\rI|1010| |PICANHA BOVINA RESFRIADA (1)|02013000| | |5101|KG|150.0000|"
                   "0.6000|90.00| |KG|150.0000|0.6000| | |10.00|\rM|\rN|\rN06|0|41|\r"),
            std::string::npos)
      << t;
  // The discount is the sum of the invoice's discount rows; no carrier.
  EXPECT_NE(t.find("\rW02|0.00|0.00|0.00|0.00|90.00|20.00| |10.00| |0.00|0.00|0.00|0.00|110.00|\r"
                   "X|1|\rX03| | | | | |\rX05||\r"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\rX18|DEF4G56|MG| |\rX26| | | | |0.000|0.000|\rY|\rY02|||||\rZ|"),
            std::string::npos)
      << t;
  // The seal number belongs to the load list of a sale. This invoice has none, so the record is
  // left out and not written empty.
  EXPECT_EQ(t.find("X33|"), std::string::npos);
  EXPECT_NE(t.find("\rZ||Vlr frete: 20,00. Diferenca de preco. Nota Complementar referente a: "
                   "Nota fiscal Nro. 118 emitida em: 18/12/2026|\r"),
            std::string::npos)
      << t;
  // One row is expected, as invoice 118 is only referred to here and was not exported itself.
  EXPECT_EQ(Arquivados().size(), 1u);
  // An item typed with its base modality and under ST with its own modality: the typed ST base,
  // reduction, rate and value.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_SITUACAO_TRIBUTARIA = '010', "
      "MODALIDADE_ICMS = 0, MODALIDADE_ICMS_ST = 4, BASE_CALCULO_ICMS = 90, ALIQUOTA_ICMS_NFE = "
      "12, VALOR_ICMS_NFE = 10.8, BASE_CALCULO_ICMS_ST = 120, REDUCAO_BASE_ICMS_ST = 10, "
      "ALIQUOTA_ICMS_ST = 18, VALOR_ICMS_ST = 10.8 WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 1");
  // The typed ST value agrees with the other figures: 120.00 at 18 % is 21.60, less the item's own
  // 10.80 leaves 10.80. The modality 4 and the reduction of 10.00 come from the item's own ST
  // columns.
  EXPECT_NE(ReadFileBytes(Exporta({100000121}, 500, "A").Arquivo)
                .find("\rN|\rN03|0|10|0|0.00|12.00|10.80|4| |10.00|120.00|18.00|10.80|\rQ|"),
            std::string::npos);
  // Situation 60 without an ST modality nor values: its ST base and value 0.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_SITUACAO_TRIBUTARIA = '060', "
      "MODALIDADE_ICMS_ST = NULL, BASE_CALCULO_ICMS_ST = NULL, VALOR_ICMS_ST = NULL WHERE "
      "SEQUENCIAL_ITEM_NOTA_SERVICO = 1");
  // The missing ST base and value are written as 0.00 and not as blanks. Situation '060' is split
  // like the others, into origin 0 and situation 60, and has a record of its own, N08, in place of
  // the N03 seen above.
  EXPECT_NE(
      ReadFileBytes(Exporta({100000121}, 500, "A").Arquivo).find("\rN|\rN08|0|60|0.00|0.00|\rQ|"),
      std::string::npos);
}

// Settlement 71 has two inbound invoices to choose from: its purchase, number 72, and the return
// entered for it, number 71. The expected texts name 71, so the entered return takes precedence;
// settlement 70 has no such return and is referred to by its purchase invoice.
TEST_F(ExportacaoNFeTeste, StandaloneReturnOfLivestockSettlementsToACattleProperty) {
  // Invoice 122 returns the cattle of settlement 70 (its inbound invoice 70, with key) and of
  // settlement 71, whose return was also entered (inbound return invoice 71, without key), to
  // the customer's cattle property.
  const char* comandos[] = {
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, BAIRRO, "
      "CEP, INSCRICAO_PRODUTOR) VALUES (60, 'FAZENDA BOA ESPERANCA', 'FAZENDA BOA ESPERANCA', "
      "'ZONA RURAL', '13270-000', '123.456.789.000')",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, DATA_EMISSAO, DATA_SAIDA, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "TOTAL_PRODUTOS, VALOR_TOTAL, ID_PROPRIEDADE_RURAL) VALUES (100000122, 1, '122', '1', "
      "TO_DATE('2026-12-19', 'YYYY-MM-DD'), TO_DATE('2026-12-19', 'YYYY-MM-DD'), 500, 3, 0, 0, "
      "60)",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, SERIE, DATA_EMISSAO, CHAVE_ACESSO_NFE) VALUES (200000070, 1, '70', '2', "
      "TO_DATE('2026-12-01', 'YYYY-MM-DD'), '35261211222333000181550020000000701000000708')",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, SERIE, DATA_EMISSAO) VALUES (200000071, 1, '71', '2', "
      "TO_DATE('2026-12-02', 'YYYY-MM-DD'))",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "NOTA_ENTRADA, SERIE, DATA_EMISSAO) VALUES (200000072, 1, '72', '2', "
      "TO_DATE('2026-11-28', 'YYYY-MM-DD'))",
      "INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, SEQ_NOTA_SAIDA_DEVOLUCAO) VALUES (70, "
      "100000122)",
      "INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, SEQ_NOTA_SAIDA_DEVOLUCAO, "
      "SEQ_NOTA_ENTRADA_DEVOLUCAO) VALUES (71, 100000122, 200000071)",
      "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 70, 200000070)",
      "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
      "SEQUENCIAL_NOTA_ENTRADA) VALUES (2, 71, 200000072)",
  };
  for (const char* sql : comandos) conn_->ExecSQL(sql);
  const std::string t = ReadFileBytes(Exporta({100000122}, -1, "A").Arquivo);
  // An invoice with an access key is referred to by record B13. One without it needs B14, which
  // identifies it by parts: state 35, year and month 2612 from its date of 02/12/2026, the CNPJ,
  // model 01, series 2 and number 71. The search text runs on to record C, so a third reference
  // would fail the test.
  EXPECT_NE(t.find("|2|1|3|2.0.4|\rB13|35261211222333000181550020000000701000000708|\r"
                   "B14|35|2612|11222333000181|01|2|71|\rC|"),
            std::string::npos)
      << t;
  // The property's address and producer registration; the customer's name, CNPJ and phone.
  EXPECT_NE(t.find("\rE|SUPERMERCADO BOA CARNE LTDA|123456789000| |\rE02|44555666000172|\r"
                   "E05|FAZENDA BOA ESPERANCA|SN| |ZONA RURAL|3556206|Valinhos|SP|13270000|1058|"
                   "BRASIL|9932415500|\r"),
            std::string::npos)
      << t;
  // The remarks list the same two invoices as the reference records and in the same order, each
  // with its own issue date.
  EXPECT_NE(t.find("Saida devolucao referente a: Nota fiscal Nro. 70 emitida em: 01/12/2026 "
                   "Nota fiscal Nro. 71 emitida em: 02/12/2026|\r"),
            std::string::npos)
      << t;
}

TEST_F(ExportacaoNFeTeste, DialogListsTheInvoicesWithoutFileAndTogglesItsTips) {
  TF_NFe_Msg dialogo;
  // Each row has the four texts of an invoice left out of a run, the key first, and the second
  // argument is the number of rows. The dialog can be filled before it is shown.
  dialogo.preencher_grid(
      {{"100000119", "Nota: 000000119", "Série: 001", "Destinatário: 501 - ACOUGUE DO ZE"}}, 1);
  dialogo.show();
  // The handler is called directly, so the checks below see the dialog in its opening state.
  dialogo.OnShow();
  EXPECT_EQ(dialogo.StringGrid1->rowCount(), 1);
  // The key is not displayed: column 0 of the grid holds position 1 of the row, and column 2 holds
  // position 3, the recipient.
  EXPECT_EQ(dialogo.StringGrid1->item(0, 0)->text().toStdString(), "Nota: 000000119");
  EXPECT_EQ(dialogo.StringGrid1->item(0, 2)->text().toStdString(),
            "Destinatário: 501 - ACOUGUE DO ZE");
  // The dialog opens with its tips hidden, at the smaller of its two heights.
  EXPECT_EQ(dialogo.height(), 233);
  // The button switches between the two states: the first click opens the tips, raising the height
  // from 233 to 370, and turns the arrows on its caption.
  dialogo.BitBtn_DicaClick();
  EXPECT_EQ(dialogo.height(), 370);
  EXPECT_EQ(dialogo.BitBtn_Dica->text().toStdString(), "Dica <<");
  // The second click has to restore the starting height and caption exactly, so that the dialog
  // does not grow when it is used repeatedly.
  dialogo.BitBtn_DicaClick();
  EXPECT_EQ(dialogo.height(), 233);
  EXPECT_EQ(dialogo.BitBtn_Dica->text().toStdString(), "Dica >>");
}

}  // namespace
}  // namespace kapro::teste
