/*
 * Takes an import through its stages for the tests and reads the result back as text. Carregado
 * fills a TImportacao and calls Carrega, MapeiaItens then proposes codes from the seeded rows, and
 * NFePreparada adds the hand-made choices that leave the import ready for Grava. Each stage works
 * on what the one before left in the TImportacao, so the order is load, map, complete the items,
 * then costs and orders. The helpers share conn_, so a test that changes a seeded row must do so
 * before the stage that reads it. Linhas, Titulos and Gravado print a line per row, so one string
 * comparison covers many columns.
 */
#pragma once
// The import tests' fixture: a fresh database with the rows the imports need (a company, a
// supplier and a carrier, materials, categories, entry operations and the category's DE-PARA),
// the documents loaded and mapped as the user completes them, and the rows an import writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/datetime.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/documento_xml.h"
#include "inbound/importacao/importacao_xml.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/recalculo_itens_nota.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/inbound/linhas_gravadas.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::entrada::importacao::teste {

using testing::Fixture;

// Run in array order by the constructor, after the common rows. The codes are tied to each other
// and to the helpers below: 5002 is kept in UN and converts from CX by 12, so 10 boxes become 120
// units. Category 1 maps CFOP 5101 to 1101 but has no row for 5102 or 6102, which NFePreparada
// fills in. The DEPARA inserts name no columns, so their values must follow the tables' column
// order.
inline const char* const kCadastros[] = {
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA) "
    "VALUES (5001, 'CARNE BOVINA', 'KG', 0)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA) "
    "VALUES (5002, 'EMBALAGEM', 'UN', 1)",
    "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, APLICACAO_DIRETA) "
    "VALUES (5003, 'FRETE SOBRE COMPRAS', 'UN', 0)",
    "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
    "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (5002, 'CX', 12, 0)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (951, 5001)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (951, 5002)",
    "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (952, 5003)",
    // The supplier's code 200 was learned by an earlier import.
    "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
    "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
    "CODIGO_MATERIAL_FORNECEDOR) VALUES (900, 100, 5002, 'EMBALAGEM', 'UN', '200')",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "OBRIGATORIO_ORDEM_COMPRA, SEQUENCIAL_ESPECIE_TITULO) VALUES (1, 'COMPRA DE MATERIAIS', 1, "
    "4)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "FRETE, RELACIONAR_DOCUMENTOS, SEQUENCIAL_ESPECIE_TITULO) VALUES (2, 'FRETE SOBRE COMPRAS', "
    "1, 1, 4)",
    "INSERT INTO KAPRO_FIN.ESPECIE_TITULO_USUARIO (SEQUENCIAL_ESPECIE_TITULO, USUARIO) VALUES "
    "(4, 'DEMO')",
    "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, SEQUENCIAL_ESPECIE_TITULO) "
    "VALUES ('DUP', 'DUPLICATA', 4)",
    "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO) VALUES "
    "(7, '55')",
    // The entry operations the mappings propose, within the state and from outside it.
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (1101, 'COMPRA PARA INDUSTRIALIZACAO', 'DE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (1102, 'COMPRA PARA COMERCIALIZACAO', 'DE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (1353, 'AQUISICAO DE TRANSPORTE', 'DE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2101, 'COMPRA PARA INDUSTRIALIZACAO', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2102, 'COMPRA PARA COMERCIALIZACAO', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2352, 'AQUISICAO DE TRANSPORTE', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (2353, 'AQUISICAO DE TRANSPORTE', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (3101, 'COMPRA DO EXTERIOR', 'FE', 'E')",
    "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
    "OPERACAO) VALUES (5101, 'VENDA', 'DE', 'S')",
    // The category's DE-PARA as users left it.
    "INSERT INTO KAPRO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (901, 1, '5101', '1101')",
    "INSERT INTO KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA VALUES (901, 1, '000', '090')",
    "INSERT INTO KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI VALUES (901, 1, '050', '050')",
    "INSERT INTO KAPRO_MAT.DEPARA_ST_PIS_COFINS VALUES (901, 1, '01', '50')",
    "INSERT INTO KAPRO_MAT.DEPARA_NATUREZA_OPERACAO VALUES (902, 2, '6352', '2352')",
    "INSERT INTO KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, "
    "CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
    "ALIQUOTA_COFINS) VALUES (901, 2, 'FRETE', 5003, 'UN', '000', 12, '053', 0, '70', 0, 0)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO) VALUES ('090', 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO) VALUES ('020', 1, 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "CODIGO_TIPO_TRIBUTACAO) VALUES ('000', 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('050', 'SAIDA TRIBUTADA', 1, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, OPERACAO) VALUES ('053', 'SAIDA NAO TRIBUTADA', 2, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
    "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, INCIDE_CUSTO_MEDIO, OPERACAO) "
    "VALUES "
    "('50', 'CREDITO', 1, 0, 1, 'E')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
    "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, INCIDE_CUSTO_MEDIO, OPERACAO) "
    "VALUES "
    "('70', 'SEM CREDITO', 2, 0, 0, 'E')",
    "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
    "CODIGO_FORNECEDOR, DATA_EMISSAO, VALOR_TOTAL) VALUES (2026, 55, 100, "
    "TO_DATE('01/12/2026', 'DD/MM/YYYY'), 1340)",
};

// The day handed to Grava, one day after the entry date Carregado sets. Both are fixed, so the
// rows written do not depend on the clock.
inline const TDateTime kHoje = EncodeDate(2026, 12, 19);

// GoogleTest builds a new object of this class for each TEST_F, so the constructor seeds the rows
// again for each test and no TImportacao is carried from one test to the next.
class Importacao : public ::testing::Test {
 public:
  // The members are initialised before this body runs, so conn_ is already usable here.
  Importacao() {
    // The same user as in the ESPECIE_TITULO_USUARIO row, which links DEMO to title kind 4, the
    // kind both seeded categories use.
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    for (const char* sql : testing::kCadastrosComuns) conn_->ExecSQL(sql);
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
  }

  // The NF-e loaded and mapped for category 1, with what the user completes by hand: the
  // materials of the two lines without a learned code (the meat's line sent as `carne`), the
  // missing DE-PARA, the cost distribution of the direct-application packaging and the
  // purchase order.
  TImportacao NFePreparada(const std::string& xml = Fixture("nfe_1234.xml"),
                           const std::string& carne = "ABC-100") {
    // Mapping comes before the hand-made choices, as it would in use: the loop then writes over
    // what MapeiaItens proposed.
    TImportacao imp = NFeCarregada(xml);
    MapeiaItens(*conn_, imp);
    for (TItemImportacao& it : imp.Itens) {
      // A test whose XML sends the meat under another supplier code passes that code as `carne`;
      // otherwise the line would get no material here.
      if (it.ProdutoDe == carne) it.ProdutoPara = 5001;
      // Two supplier codes lead to the same material, so the note has two lines of 5002. Code 200
      // is set again although a seeded row already teaches it.
      if (it.ProdutoDe == "300" || it.ProdutoDe == "200") it.ProdutoPara = 5002;
      if (it.CfopDe == "5102" || it.CfopDe == "6102") {
        // The first digit keeps the origin: 5102, from within the state, becomes 1102, and 6102,
        // from outside it, becomes 2102. Both targets are seeded as entry operations, and the
        // three tax codes below are seeded as well.
        it.CfopPara = it.CfopDe == "5102" ? "1102" : "2102";
        it.IcmsPara = "020";
        it.IpiPara = "053";
        it.CofinsPara = "70";
      }
      // Must follow the choice of ProdutoPara, because the unit, warehouse, direct application and
      // converted quantity are worked out from that material. It runs for each item, including
      // those this loop left as mapped.
      CompletaMaterial(*conn_, imp, it);
    }
    // The two amounts, 200 and 90, add up to 290, the goods value of material 5002 once its two
    // lines are joined: 300.00 less a discount of 10.
    imp.Custos = {{5002, 0, 3001, 7001, 200, 0, "", ""}, {5002, 0, 3001, 0, 90, 0, "", ""}};
    // Year and number of the seeded order, for category 1, which has OBRIGATORIO_ORDEM_COMPRA set.
    // It is listed after the loop, so CompletaMaterial has not seen it; listed earlier, an order
    // that buys the material could change an item's warehouse and direct application.
    imp.OrdensCompra = {"2026/55"};
    return imp;
  }

  // A document of `especie` ("NFE", "CTE", "" unnamed) loaded for `categoria` on the entry day
  // 18/12/2026, by the earlier generation's rules when `anterior`; not mapped yet.
  TImportacao Carregado(const std::string& especie, const std::string& xml, double categoria,
                        bool anterior = false) {
    TImportacao imp;
    // The same company the constructor puts in the session.
    imp.CodigoEmpresa = 1;
    imp.nEspecie = especie;
    imp.Xml = xml;
    imp.DataEntrada = EncodeDate(2026, 12, 18);
    imp.Categoria = categoria;
    imp.GeracaoAnterior = anterior;
    // Last, because the species, XML, date, category and generation set above are its input. An
    // exception from it goes straight to the test; ErroDoMapeamento covers only the mapping.
    Carrega(*conn_, imp);
    return imp;
  }

  // The NF-e loaded for category 1, not mapped yet.
  TImportacao NFeCarregada(const std::string& xml = Fixture("nfe_1234.xml")) {
    return Carregado("NFE", xml, 1);
  }

  // What stops the mapping of `imp` (empty when it goes through).
  std::string ErroDoMapeamento(TImportacao& imp) {
    // Only Exception is turned into text; another type passes through to the test. `imp` is the
    // caller's own object, so after a failure it keeps whatever the mapping had changed by then.
    try {
      MapeiaItens(*conn_, imp);
    } catch (const Exception& e) {
      return e.what();
    }
    return {};
  }

  TImportacao CTePreparado(const char* arquivo) {
    // Category 2 is the freight one, seeded with CFOP 6352 to 2352 and with the 'FRETE' parameter
    // that leads to material 5003. The mapping's result is returned as it is, with no costs,
    // orders or hand-made codes added.
    TImportacao imp = Carregado("CTE", Fixture(arquivo), 2);
    MapeiaItens(*conn_, imp);
    return imp;
  }

  std::string Linhas(const std::string& tabela, const std::string& colunas,
                     const std::string& ordem, const std::string& condicao = "1 = 1") {
    // `tabela` comes without its schema, so only KAPRO_MAT tables can be read this way. The
    // default condition is true for each row and so keeps the whole table; "1" as the order sorts
    // by the first column listed.
    return testing::LinhasGravadas(*conn_, "KAPRO_MAT." + tabela, colunas, ordem, condicao);
  }

  std::string Gravado() {
    // The text depends on the order of the tables, columns and rows, so a change to any of them
    // changes what the tests compare. The note's sequence number only sorts and is not printed.
    // Seeded rows appear too, such as the supplier's code 200; the CFOP mapping is limited to
    // category 1, which leaves out the row from 6352 to 2352.
    return Linhas("NOTA_ENTRADA",
                  "CODIGO_FORNECEDOR, CODIGO_CLIENTE, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                  "ESPECIE, DATA_EMISSAO, DATA_ENTRADA, DESPESAS_ACESSORIAS, VALOR_TOTAL, "
                  "DESCONTOS, TOTAL_PRODUTOS, VALOR_SERVICO, CONFERIDA, VALOR_IPI, FRETE, "
                  "SITUACAO, SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, TIPO_FRETE, PESO_BRUTO, "
                  "PESO_LIQUIDO, ESPECIE_VOLUMES, DATA_LIVRO, SUBSTITUICAO_ICMS, ORIGEM, UF, "
                  "PLACA_VEICULO, CODIGO_INDICE, CHAVE_ACESSO_NFE, UF_PLACA, "
                  "ID_MODELO_DOCUMENTO_EFD, IMPORTADA",
                  "SEQUENCIAL_NOTA_ENTRADA") +
           Linhas("ITEM_ENTRADA",
                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, CODIGO_UNIDADE_MEDIDA, "
                  "UNIDADE_ENTRADA, QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO, "
                  "VALOR_UNITARIO, VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_TOTAL, "
                  "VALOR_DESCONTO_ITEM, REDUCAO_ICMS, CODIGO_NATUREZA_OPERACAO, "
                  "CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, "
                  "SITUACAO_TRIBUTARIA_COFINS, BASE_CALCULO_ICMS, ICMS, ALIQUOTA_ICMS_NFE, "
                  "VALOR_ICMS_NFE, CREDITA_ICMS_ST, BASE_CALCULO_ICMS_ST, VALOR_ICMS_ST, "
                  "FORMATO_ICMS_ST_RETIDO, BASE_CALCULO_IPI, IPI, ALIQUOTA_IPI_NFE, VALOR_IPI_NFE, "
                  "ALIQUOTA_PIS, ALIQUOTA_COFINS, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, "
                  "VALOR_PIS_NFE, VALOR_COFINS_NFE, CREDITA_PIS, CREDITA_COFINS, "
                  "LIBERADO_VALOR_ICMS_NFE, ID_PARAMETRO_IMP_ENT_ICMS",
                  "CODIGO_MATERIAL") +
           Titulos() +
           Linhas("OBJETO_CUSTO_ITEM_ENTRADA",
                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, "
                  "VALOR",
                  "VALOR DESC") +
           Linhas("ORDEM_COMPRA_ENTREGUE",
                  "ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, VALOR_ORDEM", "1") +
           Linhas("MATERIAL_FORNECEDOR",
                  "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                  "CODIGO_MATERIAL_FORNECEDOR",
                  "CODIGO_MATERIAL") +
           Linhas("CONVERSAO_UNIDADE",
                  "CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT",
                  "1") +
           Linhas("DEPARA_NATUREZA_OPERACAO",
                  "CODIGO_NATUREZA_OPERACAO_DE, CODIGO_NATUREZA_OPERACAO_PARA", "1",
                  "SEQUENCIAL_CATEGORIA_ENTRADA = 1") +
           Linhas("DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE, CODIGO_ST_PARA", "1") +
           Linhas("DEPARA_SITUACAO_TRIBUTARIA_IPI",
                  "CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA", "1") +
           Linhas("DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_DE, CODIGO_ST_PIS_COFINS_PARA",
                  "1");
  }

  std::string Titulos() {
    std::string r;
    // Titles live in KAPRO_FIN, out of reach of Linhas, so this builds lines of the same form,
    // "TITULO_PAGAR|COLUMN=value|...". With no titles the result is empty.
    auto st = conn_->Prepare(
        "SELECT NUMERO_TITULO, CODIGO_FORNECEDOR, DATA_EMISSAO, DATA_VENCIMENTO, "
        "DATA_VENCIMENTO_ORIGINAL, VALOR, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, ORIGEM, "
        "CODIGO_EMPRESA, "
        "CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO FROM "
        "KAPRO_FIN.TITULO_PAGAR ORDER BY NUMERO_TITULO");
    st->Execute();
    while (st->Next()) {
      r += "TITULO_PAGAR";
      for (int c = 0; c < st->ColumnCount(); ++c) {
        const Variant v = st->Value(c);
        std::string t = v.IsNull() ? "NULL" : v.AsString();
        // Dates are tested before the numbers, since a date is also not a String and would
        // otherwise be printed as a rounded number. Both branches skip nulls, which stay "NULL".
        // Numbers lose their decimals: 96.67 prints as 97, so a difference in cents may not show.
        if (!v.IsNull() && st->ColumnAt(c).Type == db::FieldType::Date)
          t = FormatDateTime("dd/mm/yyyy", v.AsDateTime());
        else if (!v.IsNull() && st->ColumnAt(c).Type != db::FieldType::String)
          t = std::to_string(static_cast<long long>(std::llround(v.AsFloat())));
        r += "|" + st->ColumnAt(c).Name + "=" + t;
      }
      r += "\n";
    }
    return r;
  }

  // The cost rows of a material and warehouse as "account|cost object|value" lines.
  std::string Custos(double material, double almoxarifado) {
    // The codes arrive as doubles; the "0" format writes them as whole digits for the condition,
    // 5002 as "5002".
    std::string r =
        Linhas("OBJETO_CUSTO_ITEM_ENTRADA", "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR",
               "CODIGO_EMPENHO, VALOR DESC",
               "CODIGO_MATERIAL = " + FormatFloat("0", material) +
                   " AND CODIGO_ALMOXARIFADO = " + FormatFloat("0", almoxarifado));
    // Cuts the table name with its bar, then each column label, wherever they occur, and leaves
    // the bars between the values:
    // "OBJETO_CUSTO_ITEM_ENTRADA|CODIGO_EMPENHO=7|CODIGO_OBJETO_CUSTO=8|VALOR=90" becomes
    // "7|8|90". The labels must match the columns asked for above.
    for (std::string_view prefixo :
         {"OBJETO_CUSTO_ITEM_ENTRADA|", "CODIGO_EMPENHO=", "CODIGO_OBJETO_CUSTO=", "VALOR="})
      for (size_t p; (p = r.find(prefixo)) != std::string::npos;) r.erase(p, prefixo.size());
    return r;
  }

  int64_t Conta(const char* tabela) {
    // Unlike Linhas, this needs the schema in the name, as in "KAPRO_MAT.ITEM_ENTRADA", because
    // the text goes into the query as given.
    return conn_->SelectValue(std::string("SELECT COUNT(*) FROM ") + tabela).AsInteger();
  }

  // Must stay declared before conn_, which is bound to a member of it: members are initialised in
  // declaration order.
  database::testing::BancoCarregado banco_{"kapro-importa"};
  // A reference to the pointer inside banco_, not a second owner; the connection still belongs to
  // banco_.
  std::unique_ptr<db::Connection>& conn_ = banco_.conn;
};

}  // namespace kapro::entrada::importacao::teste
