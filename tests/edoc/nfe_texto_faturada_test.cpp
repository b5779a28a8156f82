// The issuer program's NF-e text of a load list billed on the full demo: each item's ICMS, ST,
// PIS and COFINS records carry the figures billing worked out for it, and the totals their sums
// from the invoice's tax lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/textfile.h"
#include "servicos/U_NFe.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

class NfeTextoFaturada : public DemoNFe {
 protected:
  // Load list 57001: one order under ICMS situation 10 (18 %, margin 35 %, internal 18 %) with
  // 87.35 kg of beef at 61.37 and 7 boxes at 38.50 taxed 10 % of IPI, one under situation 00
  // with 33.333 kg at 45.90; every product's class pays PIS 1.65 % and COFINS 7.6 % (situation
  // 01).
  void Romaneio() {
    const char* comandos[] = {
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
        "CODIGO_CLASSIFICACAO, CODIGO_NCM, DESCRICAO, CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, "
        "ALIQUOTA_COFINS) VALUES (57001, '02013', '02013000', 'CARNE BOVINA DESOSSADA', '01', "
        "1.65, 7.6)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
        "CODIGO_CLASSIFICACAO, CODIGO_NCM, DESCRICAO, ALIQUOTA_IPI, CODIGO_SITUACAO_IPI, "
        "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (57003, '16025', "
        "'16025000', 'PREPARACOES DE CARNE', 10, '50', '01', 1.65, 7.6)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, SEQUENCIAL_PRODUTO, "
        "DESCRICAO_FATURAMENTO, CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (57001, 'MAMINHA', 'KG', 57001, 'MAMINHA BOVINA "
        "RESFRIADA', 'KG', 75001, 57001)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, SEQUENCIAL_PRODUTO, "
        "DESCRICAO_FATURAMENTO, CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS, "
        "ID_CLASSIFICACAO_FISCAL, TRIBUTA_IPI) VALUES (57002, 'ALMONDEGA', 'CX', 57002, "
        "'ALMONDEGA BOVINA CX 1 KG', 'CX', 75001, 57003, 1)",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, DATA_SAIDA, PLACA_VEICULO, UF_PLACA, SEQUENCIAL_TRANSPORTADORA, "
        "CODIGO_MODALIDADE_FRETE, SITUACAO) VALUES (57001, 57001, 1, TRUNC(SYSDATE), "
        "TRUNC(SYSDATE), 'KAP7A51', 'SP', 3401, 0, 'A')",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, EXPEDIDO, TIPO_FRETE) VALUES (570101, 570101, "
        "1, 75001, 3401, 3401, 5000, 75110, TRUNC(SYSDATE), 'A', 57001, 1, 1, 'C')",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, "
        "QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, PESO_LIQUIDO, PESO_BRUTO, SITUACAO_ITEM) VALUES "
        "(5701011, 570101, 57001, 57001, 9, 9, 'P', 61.37, 87.35, 90.1, 87.35, 90.1, 'A')",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, "
        "QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, PESO_LIQUIDO, PESO_BRUTO, SITUACAO_ITEM) VALUES "
        "(5701012, 570101, 57002, 57002, 7, 7, 'U', 38.5, 7, 7.7, 7, 7.7, 'A')",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, EXPEDIDO, TIPO_FRETE) VALUES (570102, 570102, "
        "1, 75001, 3401, 3401, 5000, 75100, TRUNC(SYSDATE), 'A', 57001, 2, 1, 'C')",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, "
        "QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, PESO_LIQUIDO, PESO_BRUTO, SITUACAO_ITEM) VALUES "
        "(5701021, 570102, 57001, 57001, 4, 4, 'P', 45.9, 33.333, 34.5, 33.333, 34.5, 'A')",
        // A third order under situation 60: 2 boxes at 38.50.
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, EXPEDIDO, TIPO_FRETE) VALUES (570103, 570103, "
        "1, 75001, 3401, 3401, 5000, 75160, TRUNC(SYSDATE), 'A', 57001, 3, 1, 'C')",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, "
        "QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, PESO_LIQUIDO, PESO_BRUTO, SITUACAO_ITEM) VALUES "
        "(5701031, 570103, 57002, 57002, 2, 2, 'U', 38.5, 2, 2.2, 2, 2.2, 'A')",
        "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(57001, SYSDATE); END;",
        // Load list 57002: 50 kg of that beef at 40.00 less 10 % on the item, the order with a
        // promotional discount of 5 %.
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, DATA_SAIDA, PLACA_VEICULO, UF_PLACA, SEQUENCIAL_TRANSPORTADORA, "
        "CODIGO_MODALIDADE_FRETE, SITUACAO) VALUES (57002, 57002, 1, TRUNC(SYSDATE), "
        "TRUNC(SYSDATE), 'KAP7A51', 'SP', 3401, 0, 'A')",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, EXPEDIDO, TIPO_FRETE, DESCONTO_PROMOCIONAL) "
        "VALUES (570201, 570201, 1, 75001, 3401, 3401, 5000, 75100, TRUNC(SYSDATE), 'A', 57002, "
        "1, 1, 'C', 5)",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, "
        "QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, PESO_LIQUIDO, PESO_BRUTO, SITUACAO_ITEM, "
        "DESCONTO) VALUES (5702011, 570201, 57001, 57001, 5, 5, 'P', 40, 50, 52, 50, 52, 'A', 10)",
        "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(57002, SYSDATE); END;",
    };
    for (const char* sql : comandos) conn->ExecSQL(sql);
  }

  // The text of the invoice of order `pedido` as the export writes it.
  std::string Texto(int pedido) {
    // In the test folder, named after the database (a file, or a server's database).
    const std::filesystem::path pasta =
        std::filesystem::path(::testing::TempDir()) /
        std::filesystem::path(banco->Params().Database).filename().replace_extension(".nfe");
    std::filesystem::create_directories(pasta);
    // The company issues its NF-e through the issuer program's text file, layout 1.10.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET PASTA_DESTINO_NFE = :P, TIPO_EMISSOR = 2, "
        "VERSAO_XML_NFE = '1.10', IDENTIFICACAO_AMBIENTE_NFE = 2 WHERE CODIGO_EMPRESA = 1",
        {Variant(pasta.string())});
    const double nota = conn->SelectValue(
                                "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                "SEQUENCIAL_PEDIDO = :P",
                                {Variant(pedido)})
                            .AsFloat();
    const std::unique_ptr<FonteNFe> fonte = CriaFonteNFe(*conn, "F");
    ExportacaoNFe exportacao(*conn, *fonte, "F");
    const ResultadoNFe r = exportacao.Executa({nota}, -1);
    return r.Arquivo.empty() ? std::string() : ReadFileBytes(r.Arquivo);
  }
};

bool Contem(const std::string& texto, const std::string& trecho) {
  return texto.find(trecho) != std::string::npos;
}

// By hand: 87.35 x 61.37 = 5,360.67; ICMS 18 % = 964.92; ST base 5,360.67 x 1.35 = 7,236.90,
// 18 % = 1,302.64 - 964.92 = 337.72; PIS 1.65 % = 88.45, COFINS 7.6 % = 407.41. The boxes:
// 7 x 38.50 = 269.50, IPI 26.95, ICMS 48.51; ST base (269.50 + 26.95) x 1.35 = 400.21, 18 % =
// 72.04 - 48.51 = 23.53; PIS 4.45, COFINS 20.48. Situation 00: 33.333 x 45.90 = 1,529.98,
// ICMS 275.40, PIS 25.24, COFINS 116.28.
TEST_F(NfeTextoFaturada, EachItemCarriesBillingsIcmsStPisAndCofins) {
  Romaneio();
  const std::string st = Texto(570101);
  for (const char* trecho : {
           "|MAMINHA BOVINA RESFRIADA (9)|02013000| | |5401|KG|87.3500|61.3700|5360.67|",
           "\rN03|0|10|3|5360.67|18.00|964.92|4| | |7236.90|18.00|337.72|\r",
           "\rQ02|01|5360.67|1.65|88.45|\rR|88.45|\rR02|5360.67|1.65|\rS|\r"
           "S02|01|5360.67|7.60|407.41|\r",
           "|ALMONDEGA BOVINA CX 1 KG (7)|16025000| | |5401|CX|7.0000|38.5000|269.50|",
           "\rN03|0|10|3|269.50|18.00|48.51|4| | |400.21|18.00|23.53|\r",
           "\rQ02|01|269.50|1.65|4.45|\rR|4.45|\rR02|269.50|1.65|\rS|\r"
           "S02|01|269.50|7.60|20.48|\r",
           // The totals: ST base 7,236.90 + 400.21 = 7,637.11 and value 361.25; PIS 88.45 + 4.45
           // = 92.90, COFINS 407.41 + 20.48 = 427.89; 5,630.17 + 26.95 + 361.25 = 6,018.37.
           "\rW02|5630.17|1013.43|7637.11|361.25|5630.17|0.00| |0.00| |26.95|92.90|427.89|0.00|"
           "6018.37|\r",
           // Its two titles (3,009.19 and 3,009.18, index 1 without a quotation) sum the whole
           // note; without a representative they list no duplicate.
           "\rY|\rY02|98014|6018.37| |6018.37|\rZ|",
       })
    EXPECT_TRUE(Contem(st, trecho)) << trecho << "\n" << st;
  const std::string normal = Texto(570102);
  for (const char* trecho : {
           "|MAMINHA BOVINA RESFRIADA (4)|02013000| | |5101|KG|33.3330|45.9000|1529.98|",
           "\rN02|0|00|3|1529.98|18.00|275.40|\r",
           "\rQ02|01|1529.98|1.65|25.24|\rR|25.24|\rR02|1529.98|1.65|\rS|\r"
           "S02|01|1529.98|7.60|116.28|\r",
           "\rW02|1529.98|275.40|0.00|0.00|1529.98|0.00| |0.00| |0.00|25.24|116.28|0.00|1529.98|\r",
       })
    EXPECT_TRUE(Contem(normal, trecho)) << trecho << "\n" << normal;
  // The PIS and COFINS tax lines join the ICMS's in the complementary information.
  EXPECT_TRUE(Contem(normal,
                     "Valor ICMS Prod.: 275,40 Aliq.: 18,00 ;  Nat. Op.: 5101 Base Calc. Prod.: "
                     "1.529,98 Valor PIS Prod.: 25,24 Aliq.: 1,65 ;  Nat. Op.: 5101 Base Calc. "
                     "Prod.: 1.529,98 Valor COFINS Prod.: 116,28 Aliq.: 7,60 ;  |"))
      << normal;
}

// Situation 60: the boxes' ICMS was charged before, so billing charges neither ICMS nor ST
// (base and value 0); 77.00 of products with IPI 10 % = 7.70, PIS 1.65 % = 1.27 (1.2705) and
// COFINS 7.6 % = 5.85 (5.852).
TEST_F(NfeTextoFaturada, ASituation60ItemDeclaresItsStBaseAndValue) {
  Romaneio();
  const std::string texto = Texto(570103);
  for (const char* trecho : {
           "|ALMONDEGA BOVINA CX 1 KG (2)|16025000| | |5405|CX|2.0000|38.5000|77.00|",
           "\rN|\rN08|0|60|0.00|0.00|\rO|",
           "\rQ02|01|77.00|1.65|1.27|\r",
           "\rS02|01|77.00|7.60|5.85|\r",
           "\rW02|0.00|0.00|0.00|0.00|77.00|0.00| |0.00| |7.70|1.27|5.85|0.00|84.70|\r",
       })
    EXPECT_TRUE(Contem(texto, trecho)) << trecho << "\n" << texto;
}

// By hand: 50 kg at 40.00 less 10 % = 1,800.00 of products; the promotional 5 % of them, 90.00,
// is the invoice's discount; the note 1,710.00, its ICMS 18 % on 1,710.00 = 307.80, its PIS
// 1.65 % = 28.22 (28.215 half away) and COFINS 7.6 % = 129.96.
TEST_F(NfeTextoFaturada, TheTotalsDeclareTheInvoicesDiscount) {
  Romaneio();
  const std::string texto = Texto(570201);
  EXPECT_TRUE(Contem(texto,
                     "|MAMINHA BOVINA RESFRIADA (5)|02013000| | |5101|KG|50.0000|40.0000|"
                     "1800.00| |KG|50.0000|40.0000| | | |\r"))
      << texto;
  EXPECT_TRUE(Contem(
      texto,
      "\rW02|1710.00|307.80|0.00|0.00|1800.00|0.00| |90.00| |0.00|28.22|129.96|0.00|1710.00|\r"))
      << texto;
}

}  // namespace
}  // namespace kapro::teste
