// Taxes of billed invoices: ICMS by the product's group and the customer's region, base
// reduction, ICMS ST, IPI of taxpaying companies; freight, insurance and other expenses in the
// bases; PIS and COFINS by the fiscal class; the CFOP by destination and the refusal of an item
// without treatment; the order's discounts on the invoice and its titles; the MDF-e of an undone
// billing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "tests/database/database_fixture.h"

namespace kapro::billing {
namespace {

class FaturamentoImpostosTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    for (const char* sql :
         {"DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 91",
          "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (91, '7')",
          "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
          "ATIVA) VALUES (7401, 'VENDA', 1)",
          // Customers in SP (region 1) and MG (region 2), each with its NF-e recipient.
          "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
          "VALUES (7401, 'CLIENTE SP', 'SP', '11444777000161', 97401)",
          "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
          "VALUES (7402, 'CLIENTE MG', 'MG', '19131243000197', 97402)",
          // The SP customer a taxpayer that resells (its state registration), the MG one
          // without registration.
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, "
          "BAIRRO, CIDADE, UF) VALUES (97401, 'CLIENTE SP', '11444777000161', '244556677118', "
          "'RUA A', 'CENTRO', 'CAMPINAS', 'SP')",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, "
          "CIDADE, UF) VALUES (97402, 'CLIENTE MG', '19131243000197', 'RUA B', 'CENTRO', "
          "'UBERLANDIA', 'MG')",
          // Group 7401: 12 %, CST 020, reduction 10 % to SP; 7 %, CST 000 to MG. Group
          // 7499: 18 %, CST 000. Group 7402: CST 010 with ST, margin 40 %, internal 18 %.
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (74011, 7401, 1, 7401, '020', "
          "12, 10)",
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (74012, 7401, 2, 7401, '000', 7)",
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (74991, 7499, 1, 7401, '000', 18)",
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, MARGEM_LUCRO, ICMS_INTERNO) VALUES (74021, "
          "7402, 1, 7401, '010', 12, 40, 18)",
          // Fiscal class with IPI at 10 %.
          "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
          "CODIGO_NCM, ALIQUOTA_IPI) VALUES (7401, '02013000', 10)",
          "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
          "SEQUENCIAL_GRUPO_ICMS) VALUES (74001, 'CORTE A', 74001, 7401)",
          "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
          "SEQUENCIAL_GRUPO_ICMS) VALUES (74002, 'CORTE B', 74002, 7499)",
          "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
          "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL, TRIBUTA_IPI) VALUES (74003, "
          "'EMBUTIDO', 74003, 7402, 7401, 1)",
          "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
          "VALUES (7401, '30/60')",
          "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
          "PERCENTUAL) VALUES (7401, 1, 30, 50)",
          "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
          "PERCENTUAL) VALUES (7401, 2, 60, 50)"})
      conn->ExecSQL(sql);
  }

  struct ItemTeste {
    int Produto;
    const char* Tipo;
    double Quantidade, Unitario;
  };
  void Romaneio(int r) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA) VALUES (:R, :R, 91, TRUNC(SYSDATE))",
        {Variant(r)});
  }
  void Pedido(int p, int r, int cliente, const std::vector<ItemTeste>& itens) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, "
        "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:P, :P, 91, :C, 7401, 7401, TRUNC(SYSDATE), 'A', "
        ":R)",
        {Variant(p), Variant(cliente), Variant(r)});
    int n = 0;
    for (const ItemTeste& i : itens)
      conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
          "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_PESO) "
          "VALUES (:I, :P, :PR, :PR, :Q, :T, :V, :Q)",
          {Variant(p * 10 + ++n), Variant(p), Variant(i.Produto), Variant(i.Quantidade),
           Variant(i.Tipo), Variant(i.Unitario)});
  }
  OpcoesFaturamento Opcoes(bool mdfe = false) {
    OpcoesFaturamento o;
    o.RamoAtividade = "FRIG";
    o.DataFaturamento = TDateTime(std::floor(conn->SysDate().Value));
    o.MdfeAutomatico = mdfe;
    return o;
  }
  // The rows of a query: columns joined by "|", rows by " "; numbers with two decimals.
  std::string Linha(const std::string& sql, const std::vector<Variant>& params) {
    auto q = conn->Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
    q->Execute();
    std::string linhas;
    while (q->Next()) {
      if (!linhas.empty()) linhas += " ";
      for (int c = 0; c < q->ColumnCount(); ++c) {
        const Variant v = q->Value(c);
        std::string texto;
        if (v.IsNumeric()) {
          char numero[32];
          std::snprintf(numero, sizeof numero, "%.2f", v.AsFloat());
          texto = numero;
        } else if (!v.IsNullOrEmpty()) {
          texto = v.AsString();
        }
        linhas += (c ? "|" : "") + texto;
      }
    }
    return linhas;
  }
  double Numero(const std::string& sql, const std::vector<Variant>& params = {}) {
    const Variant v = conn->SelectValue(sql, params);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::unique_ptr<db::Connection> conn;
};

TEST_F(FaturamentoImpostosTest, IcmsPeloGrupoDoProdutoEDestinoComReducaoStEIpi) {
  struct Caso {
    int Cliente, Produto;
    const char* Tipo;
    double Quantidade, Unitario;
    int RecuperaIpi;
    // CST | rate | reduction | base | ICMS | IPI | ST base | ST; then the invoice's ICMS base
    // and total.
    const char* Item;
    double Base, Total;
  };
  const Caso casos[] = {
      // 300 kg x 18,90 = 5.670,00; base 5.670,00 - 10 % = 5.103,00; ICMS 12 % = 612,36.
      {7401, 74001, "P", 300, 18.90, 0, "020|12.00|10.00|5103.00|612.36|0.00|0.00|0.00", 5103.00,
       5670.00},
      // The other group of the same category: 18 %, no reduction.
      {7401, 74002, "U", 10, 100.00, 0, "000|18.00|0.00|1000.00|180.00|0.00|0.00|0.00", 1000.00,
       1000.00},
      // The same group to MG: 7 % on the full value.
      {7402, 74001, "P", 300, 18.90, 0, "000|7.00|0.00|5670.00|396.90|0.00|0.00|0.00", 5670.00,
       5670.00},
      // ST: IPI 10 % = 100,00; ST base (1.000 + 100) x 1,40 = 1.540,00; ST 1.540 x 18 % - 120.
      {7401, 74003, "U", 20, 50.00, 1, "010|12.00|0.00|1000.00|120.00|100.00|1540.00|157.20",
       1000.00, 1257.20},
      // A company that does not pay IPI: ST base 1.000 x 1,40 = 1.400,00; ST 252 - 120.
      {7401, 74003, "U", 20, 50.00, 0, "010|12.00|0.00|1000.00|120.00|0.00|1400.00|132.00", 1000.00,
       1132.00},
      // Situations without ICMS of their own carry no base and no ICMS, a rate typed or not:
      // 50 kg x 14,25 = 712,50 not taxed (041); 10 x 100,00 exempt (040) at 12 %; ICMS charged
      // before by ST (060).
      {7401, 74004, "P", 50, 14.25, 0, "041|0.00|0.00|0.00|0.00|0.00|0.00|0.00", 0, 712.50},
      {7401, 74005, "U", 10, 100.00, 0, "040|12.00|0.00|0.00|0.00|0.00|0.00|0.00", 0, 1000.00},
      {7401, 74006, "U", 10, 100.00, 0, "060|0.00|0.00|0.00|0.00|0.00|0.00|0.00", 0, 1000.00},
      // A group with two treatments for the same destination and category takes its first:
      // 10 x 100,00 at 7 % = 70,00 (not the 18 % of the later row).
      {7401, 74007, "U", 10, 100.00, 0, "000|7.00|0.00|1000.00|70.00|0.00|0.00|0.00", 1000.00,
       1000.00},
  };
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74041, 7404, 1, 7401, '041', 0)",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74051, 7405, 1, 7401, '040', 12)",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74061, 7406, 1, 7401, '060', 0)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (74004, 'CORTE NT', 74004, 7404)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (74005, 'CORTE ISENTO', 74005, 7405)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (74006, 'CORTE ST', 74006, 7406)",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74072, 7407, 1, 7401, '000', 18)",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74071, 7407, 1, 7401, '000', 7)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (74007, 'CORTE DOIS TRATAMENTOS', 74007, 7407)"})
    conn->ExecSQL(sql);
  int romaneio = 7410;
  for (const Caso& c : casos) {
    SCOPED_TRACE(romaneio);
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET RECUPERA_IPI = :R", {Variant(c.RecuperaIpi)});
    Romaneio(romaneio);
    Pedido(romaneio * 10, romaneio, c.Cliente, {{c.Produto, c.Tipo, c.Quantidade, c.Unitario}});
    ASSERT_TRUE(FaturaRomaneio(*conn, romaneio, Opcoes()).Faturado);
    EXPECT_EQ(Linha("SELECT I.CODIGO_SITUACAO_TRIBUTARIA, I.ALIQUOTA_ICMS, I.ALIQUOTA_REDUCAO, "
                    "I.BASE_CALCULO_ICMS, I.VALOR_ICMS, I.VALOR_IPI, I.BASE_CALCULO_ICMS_ST, "
                    "I.VALOR_ICMS_ST FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
                    "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                    "I.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO = :R",
                    {Variant(romaneio)}),
              c.Item);
    EXPECT_DOUBLE_EQ(Numero("SELECT BASE_CALCULO_ICMS FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                            "SEQUENCIAL_ROMANEIO = :R",
                            {Variant(romaneio)}),
                     c.Base);
    EXPECT_DOUBLE_EQ(
        Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
               {Variant(romaneio)}),
        c.Total);
    ++romaneio;
  }
}

// The bases of each item: its share of the invoice's discount, freight, insurance and other
// expenses (by value, the last item taking the rest); ICMS (less the reduction), IPI and ST on
// its value less its discount plus its freight, insurance and expenses; PIS and COFINS on its
// value less its discount, by the fiscal class (its natural-person columns for a person, its row
// for the customer where one exists).
TEST_F(FaturamentoImpostosTest, BasesComFreteDescontoReducaoStIpiPisECofins) {
  for (const char* sql :
       {// Class 7402: PIS 1,65 % and COFINS 7,6 % (CST 01); for persons 0,65 % and 3 %; for
        // customer 7402 2,1 % and 9 %. Class 7401 (IPI 10 %): CST 06, no contribution.
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
        "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, CODIGO_SITUACAO_PC_FISICA, "
        "ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA) VALUES (7402, '02013000', '01', 1.65, 7.6, "
        "'01', 0.65, 3)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_CLIENTE (ID_CLASSIF_FISCAL_CLIENTE, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_CLIENTE, CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, "
        "ALIQUOTA_COFINS) VALUES (7401, 7402, 7402, '01', 2.1, 9)",
        "UPDATE KAPRO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_SITUACAO_PIS_COFINS = '06', "
        "ALIQUOTA_PIS = 1.65, ALIQUOTA_COFINS = 7.6 WHERE ID_CLASSIFICACAO_FISCAL = 7401",
        "UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 7402 WHERE CODIGO_PRODUTO IN "
        "(74001, 74002)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, TIPO_PESSOA, CGC, "
        "ID_ENTIDADE) VALUES (7403, 'CONSUMIDOR SP', 'SP', 'F', '12345678909', 97403)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, "
        "UF) VALUES (97403, 'CONSUMIDOR SP', '12345678909', 'RUA C', 'CENTRO', 'CAMPINAS', 'SP')",
        "UPDATE KAPRO.CONFIG_KAPRO SET RECUPERA_IPI = 1"})
    conn->ExecSQL(sql);
  struct Caso {
    int Cliente;
    std::vector<ItemTeste> Itens;
    double Especial, Frete, Seguro, Despesas;
    // Per item: discount | freight | insurance | expenses | ICMS base | ICMS | IPI | ST base |
    // ST | PIS/COFINS CST | PIS/COFINS base | PIS | COFINS; then the invoice's discount, ICMS
    // base, ICMS, IPI, ST, PIS, COFINS and total.
    const char* Itens_;
    const char* Nota;
  };
  const Caso casos[] = {
      // SP, 300 kg x 18,90 = 5.670,00 (CST 020, 12 %, less 10 %) and 20 x 50,00 = 1.000,00
      // (CST 010, IPI 10 %, margin 40 %, internal 18 %); special discount 2,5 % of 6.670,00 =
      // 166,75: 166,75 x 5.670/6.670 = 141,75 and 25,00; freight 150,00: 127,51 and 22,49.
      // Item 1: (5.670 - 141,75 + 127,51) x 0,90 = 5.090,18, ICMS 610,82; PIS on 5.528,25:
      // 91,22, COFINS 420,15. Item 2: 1.000 - 25 + 22,49 = 997,49, ICMS 119,70, IPI 99,75; ST
      // base (997,49 + 99,75) x 1,40 = 1.536,14, ST 276,51 - 119,70 = 156,81; CST 06: no base.
      // Total 6.670 + 99,75 + 156,81 + 150 - 166,75 = 6.909,81.
      {7401,
       {{74001, "P", 300, 18.90}, {74003, "U", 20, 50.00}},
       2.5,
       150,
       0,
       0,
       "141.75|127.51|0.00|0.00|5090.18|610.82|0.00|0.00|0.00|01|5528.25|91.22|420.15 "
       "25.00|22.49|0.00|0.00|997.49|119.70|99.75|1536.14|156.81|06|0.00|0.00|0.00",
       "166.75|6087.67|730.52|99.75|156.81|91.22|420.15|6909.81"},
      // A person in SP: the class's natural-person rates, 0,65 % and 3 % of 189,00; ICMS on
      // 189,00 x 0,90 = 170,10, 20,41.
      {7403,
       {{74001, "P", 10, 18.90}},
       0,
       0,
       0,
       0,
       "0.00|0.00|0.00|0.00|170.10|20.41|0.00|0.00|0.00|01|189.00|1.23|5.67",
       "0.00|170.10|20.41|0.00|0.00|1.23|5.67|189.00"},
      // Customer 7402 in MG has its own row: 2,1 % and 9 % of 5.670,00; ICMS 7 % = 396,90.
      {7402,
       {{74001, "P", 300, 18.90}},
       0,
       0,
       0,
       0,
       "0.00|0.00|0.00|0.00|5670.00|396.90|0.00|0.00|0.00|01|5670.00|119.07|510.30",
       "0.00|5670.00|396.90|0.00|0.00|119.07|510.30|5670.00"},
      // Insurance 40,00 and other expenses 10,00 on the invoice (CST 000, 18 %): 1.000,00 and
      // 500,00 share them as 26,67 and 13,33, 6,67 and 3,33. Item 1: 1.033,34, ICMS 186,00;
      // item 2: 516,66, ICMS 93,00. PIS and COFINS on the values alone. Total 1.550,00.
      {7401,
       {{74002, "U", 10, 100.00}, {74002, "U", 5, 100.00}},
       0,
       0,
       40,
       10,
       "0.00|0.00|26.67|6.67|1033.34|186.00|0.00|0.00|0.00|01|1000.00|16.50|76.00 "
       "0.00|0.00|13.33|3.33|516.66|93.00|0.00|0.00|0.00|01|500.00|8.25|38.00",
       "0.00|1550.00|279.00|0.00|0.00|24.75|114.00|1550.00"},
  };
  int romaneio = 7440;
  for (const Caso& c : casos) {
    SCOPED_TRACE(romaneio);
    Romaneio(romaneio);
    Pedido(romaneio * 10, romaneio, c.Cliente, c.Itens);
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_ESPECIAL = :E, VALOR_FRETE = :F, TIPO_FRETE = "
        "'C' WHERE SEQUENCIAL_PEDIDO = :P",
        {Variant(c.Especial), Variant(c.Frete), Variant(romaneio * 10)});
    ASSERT_TRUE(FaturaRomaneio(*conn, romaneio, Opcoes()).Faturado);
    const Variant nota = conn->SelectValue(
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
    if (c.Seguro > 0 || c.Despesas > 0) {
      // Typed on the invoice, then its taxes again.
      conn->ExecSQL(
          "UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_SEGURO = :S, DESPESAS_ACESSORIAS = :D WHERE "
          "SEQUENCIAL_NOTA_SAIDA = :N",
          {Variant(c.Seguro), Variant(c.Despesas), nota});
      conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {nota});
    }
    EXPECT_EQ(Linha("SELECT VALOR_DESCONTO, VALOR_FRETE, VALOR_SEGURO, VALOR_OUTRAS_DESPESAS, "
                    "BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_IPI, BASE_CALCULO_ICMS_ST, "
                    "VALOR_ICMS_ST, CODIGO_SITUACAO_PIS_COFINS, BASE_CALCULO_PIS_COFINS, "
                    "VALOR_PIS, VALOR_COFINS FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                    "SEQUENCIAL_NOTA_SAIDA = :N ORDER BY SEQUENCIAL_ITEM_SAIDA",
                    {nota}),
              c.Itens_);
    EXPECT_EQ(Linha("SELECT NVL(DESCONTO, 0), BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_IPI, "
                    "VALOR_ICMS_ST, VALOR_PIS, VALOR_COFINS, VALOR_TOTAL FROM "
                    "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                    {nota}),
              c.Nota);
    ++romaneio;
  }
}

// The CFOP's first digit is the destination's: in the company's state, in another state,
// abroad; stored as the digits alone on both back ends. A destination the product's ICMS group
// does not treat refuses the billing with the product and the missing treatment, and nothing is
// billed.
TEST_F(FaturamentoImpostosTest, CfopPeloDestinoEItemSemTratamentoRecusado) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (91, "
        "'EMPRESA SP', 'SP')",
        "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_NATUREZA_OPERACAO = 5101 WHERE "
        "SEQUENCIAL_GRUPO_ICMS = 7401",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CODIGO_NATUREZA_OPERACAO) VALUES (74013, 7401, "
        "9, 7401, '041', 0, 5101)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, ID_ENTIDADE) VALUES "
        "(7404, 'IMPORTADOR', 'EX', 97404)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ENDERECO, BAIRRO, CIDADE, UF) "
        "VALUES (97404, 'IMPORTADOR', 'CALLE 1', 'CENTRO', 'ASUNCION', 'EX')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
        "VALUES (7405, 'CLIENTE AM', 'AM', '19131243000197', 97405)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, "
        "UF) VALUES (97405, 'CLIENTE AM', '19131243000197', 'RUA D', 'CENTRO', 'MANAUS', 'AM')"})
    conn->ExecSQL(sql);
  const struct {
    int Cliente;
    const char* Cfop;
  } casos[] = {{7401, "5101"}, {7402, "6101"}, {7404, "7101"}};
  int romaneio = 7450;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cliente);
    Romaneio(romaneio);
    Pedido(romaneio * 10, romaneio, c.Cliente, {{74001, "P", 10, 18.90}});
    ASSERT_TRUE(FaturaRomaneio(*conn, romaneio, Opcoes()).Faturado);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
                     "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                     "I.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO = :R AND "
                     "I.CODIGO_NATUREZA_OPERACAO = :C",
                     {Variant(romaneio), Variant(c.Cfop)}),
              1);
    ++romaneio;
  }
  // AM (region 3) has no row of group 7401 for the category.
  Romaneio(7459);
  Pedido(74590, 7459, 7405, {{74002, "U", 1, 10.00}, {74001, "P", 10, 18.90}});
  try {
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R); END;", {Variant(7459)});
    ADD_FAILURE() << "billed";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Produto 74002 - CORTE B: Verifique o Grupo de ICMS: 7499. Não localizado Item "
                  "para o Destino: 3 e Categoria: VENDA"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 7459"),
            0);
  EXPECT_EQ(Linha("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 74590", {}),
            "A");
}

// PIS/COFINS of the items of one load list, each by its own class and customer: the class's row
// for the customer first, then its row for the CFOP (5101 in SP; the natural-person table for a
// person), then the class's own columns (the _FISICA ones for a person). Class 7410: no customer
// row; CFOP 5101 CST 02 2 % / 9,5 %, for persons CST 02 0,8 % / 3,5 %. Class 7411: customer 7401
// CST 01 1 % / 4,6 % (over its CFOP row 5101 CST 01 5 % / 5 %, which a person does not take);
// its own columns for persons CST 01 0,5 % / 2,5 %. A product without class: none.
TEST_F(FaturamentoImpostosTest, PisCofinsDeCadaItemPelaClasseEClienteNoMesmoRomaneio) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (91, "
        "'EMPRESA SP', 'SP')",
        "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_NATUREZA_OPERACAO = 5101 WHERE "
        "SEQUENCIAL_GRUPO_ICMS = 7401",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
        "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, CODIGO_SITUACAO_PC_FISICA, "
        "ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA) VALUES (7410, '02013000', '01', 1.65, 7.6, "
        "'01', 0.65, 3)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
        "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, CODIGO_SITUACAO_PC_FISICA, "
        "ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA) VALUES (7411, '02013000', '06', 0, 0, "
        "'01', 0.5, 2.5)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_FISCAL_PC, "
        "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
        "ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (7410, 7410, 5101, '02', 2, 9.5)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_FISCAL_PC, "
        "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
        "ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (7411, 7411, 5101, '01', 5, 5)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA (ID_CLASSIF_FISCAL_PC_FISICA, "
        "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
        "ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (7410, 7410, 5101, '02', 0.8, 3.5)",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_CLIENTE (ID_CLASSIF_FISCAL_CLIENTE, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_CLIENTE, CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, "
        "ALIQUOTA_COFINS) VALUES (7411, 7411, 7401, '01', 1, 4.6)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL) VALUES (74010, 'CORTE C', 74010, 7401, "
        "7410)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL) VALUES (74011, 'CORTE D', 74011, 7401, "
        "7411)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, TIPO_PESSOA, CGC, "
        "ID_ENTIDADE) VALUES (7406, 'CONSUMIDOR SP', 'SP', 'F', '12345678909', 97406)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, "
        "UF) VALUES (97406, 'CONSUMIDOR SP', '12345678909', 'RUA C', 'CENTRO', 'CAMPINAS', "
        "'SP')"})
    conn->ExecSQL(sql);
  Romaneio(7460);
  Pedido(74600, 7460, 7401, {{74010, "P", 10, 20}, {74011, "P", 10, 20}, {74001, "P", 10, 20}});
  Pedido(74601, 7460, 7406, {{74010, "P", 5, 20}, {74011, "P", 5, 20}});
  ASSERT_TRUE(FaturaRomaneio(*conn, 7460, Opcoes()).Faturado);
  EXPECT_EQ(Linha("SELECT NS.CODIGO_CLIENTE, I.SEQUENCIAL_PRODUTO, I.CODIGO_SITUACAO_PIS_COFINS, "
                  "I.ALIQUOTA_PIS, I.ALIQUOTA_COFINS FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
                  "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
                  "WHERE NS.SEQUENCIAL_ROMANEIO = :R ORDER BY NS.CODIGO_CLIENTE, "
                  "I.SEQUENCIAL_PRODUTO",
                  {Variant(7460)}),
            "7401.00|74001.00||0.00|0.00 7401.00|74010.00|02|2.00|9.50 "
            "7401.00|74011.00|01|1.00|4.60 7406.00|74010.00|02|0.80|3.50 "
            "7406.00|74011.00|01|0.50|2.50");
}

// The destination's ICMS of an interstate sale (DIFAL) by the recipient: group 7403 taxes 12 %
// with the destination's internal 18 % and a 2 % poverty fund, double base for a taxpayer
// final consumer. 10 x 100,00 = 1.000,00, ICMS 120,00. A customer without state registration:
// 180,00 - 120,00 = 60,00 to MG, fund 20,00. A taxpayer final consumer (double base): (1.000 -
// 120) / (1 - 0,20) = 1.100,00; 220,00 - 120,00 = 100,00 less the fund of 20,00 on the value:
// 80,00. A taxpayer: none (form "N"); a sale in the company's own state: no DIFAL rates at all.
// The invoice's total is the
// products': the DIFAL is the issuer's.
TEST_F(FaturamentoImpostosTest, DifalDoConsumidorInterestadual) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (91, "
        "'EMPRESA SP', 'SP')",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA, ALIQUOTA_INTERNA_DEST_DIFAL, TIPO_FUNDO_POBREZA_DIFAL, "
        "ALIQUOTA_FUNDO_POBREZA_DIFAL, FORMA_DIFAL_CONSUMIDOR_FINAL) VALUES (74032, 7403, 2, "
        "7401, '000', 12, 18, 'G', 2, 'D')",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA, ALIQUOTA_INTERNA_DEST_DIFAL, TIPO_FUNDO_POBREZA_DIFAL, "
        "ALIQUOTA_FUNDO_POBREZA_DIFAL) VALUES (74031, 7403, 1, 7401, '000', 12, 18, 'G', 2)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS) VALUES (74007, 'CORTE DIFAL', 74007, 7403)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
        "VALUES (7406, 'MERCADO MG', 'MG', '11222333000181', 97406)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, "
        "BAIRRO, CIDADE, UF) VALUES (97406, 'MERCADO MG', '11222333000181', '0623079040081', "
        "'RUA E', 'CENTRO', 'UBERLANDIA', 'MG')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE, "
        "CONSUMIDOR_FINAL) VALUES (7407, 'HOTEL MG', 'MG', '34028316000103', 97407, 1)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, "
        "BAIRRO, CIDADE, UF) VALUES (97407, 'HOTEL MG', '34028316000103', '0623079040162', "
        "'RUA F', 'CENTRO', 'UBERLANDIA', 'MG')"})
    conn->ExecSQL(sql);
  const struct {
    int Cliente;
    // Interstate rate | destination's base | fund | destination | issuer | form.
    const char* Difal;
  } casos[] = {{7402, "12.00|1000.00|20.00|60.00|0.00|U"},
               {7407, "12.00|1100.00|20.00|80.00|0.00|D"},
               {7406, "12.00|0.00|0.00|0.00|0.00|N"},
               {7401, "|||||"}};
  int romaneio = 7430;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cliente);
    Romaneio(romaneio);
    Pedido(romaneio * 10, romaneio, c.Cliente, {{74007, "U", 10, 100.00}});
    ASSERT_TRUE(FaturaRomaneio(*conn, romaneio, Opcoes()).Faturado);
    EXPECT_EQ(Linha("SELECT I.ALIQUOTA_ICMS_INTER, I.BASE_CALCULO_ICMS_UF_DESTINO, "
                    "I.VALOR_COMBATE_POBREZA, I.VALOR_ICMS_INTER_UF_DESTINO, "
                    "I.VALOR_ICMS_INTER_UF_REM, I.FORMA_CALCULO_DIFAL FROM "
                    "KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                    "NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE "
                    "NS.SEQUENCIAL_ROMANEIO = :R",
                    {Variant(romaneio)}),
              c.Difal);
    EXPECT_EQ(Linha("SELECT VALOR_ICMS, VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                    "SEQUENCIAL_ROMANEIO = :R",
                    {Variant(romaneio)}),
              "120.00|1000.00");
    ++romaneio;
  }
}

// The IPI stays out of the ICMS base only between taxpayers: to a final consumer (marked so, or
// without state registration) the item's IPI enters the ICMS base and the DIFAL's. 10 units at
// 100,00 with IPI 10 % = 100,00: to the reseller base 1.000,00, ICMS 18 % = 180,00; to a final
// consumer base 1.100,00, ICMS 198,00. Interstate to MG at 12 % (internal 18 %, fund 2 %): to
// the consumer without registration ICMS 132,00, single base 1.100,00, 198,00 - 132,00 = 66,00,
// fund 22,00; to the registered hotel the double base (1.100 - 132) / 0,80 = 1.210,00,
// 242,00 - 132,00 = 110,00 less the fund 22,00 = 88,00.
TEST_F(FaturamentoImpostosTest, IpiNaBaseDoIcmsDoConsumidorFinal) {
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET RECUPERA_IPI = 1",
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (91, "
        "'EMPRESA SP', 'SP')",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA, ALIQUOTA_INTERNA_DEST_DIFAL, TIPO_FUNDO_POBREZA_DIFAL, "
        "ALIQUOTA_FUNDO_POBREZA_DIFAL, FORMA_DIFAL_CONSUMIDOR_FINAL) VALUES (74082, 7408, 2, "
        "7401, '000', 12, 18, 'G', 2, 'D')",
        "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
        "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
        "ALIQUOTA) VALUES (74081, 7408, 1, 7401, '000', 18)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_GRUPO_ICMS, ID_CLASSIFICACAO_FISCAL, TRIBUTA_IPI) VALUES (74008, "
        "'EMBUTIDO IPI', 74008, 7408, 7401, 1)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE, "
        "CONSUMIDOR_FINAL) VALUES (7408, 'RESTAURANTE SP', 'SP', '34028316000103', 97408, 1)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, "
        "BAIRRO, CIDADE, UF) VALUES (97408, 'RESTAURANTE SP', '34028316000103', '244556677118', "
        "'RUA G', 'CENTRO', 'CAMPINAS', 'SP')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
        "VALUES (7409, 'JOSE DA SILVA', 'SP', '52998224725', 97409)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, "
        "UF) VALUES (97409, 'JOSE DA SILVA', '52998224725', 'RUA H', 'CENTRO', 'CAMPINAS', 'SP')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE, "
        "CONSUMIDOR_FINAL) VALUES (7410, 'HOTEL MG', 'MG', '19131243000197', 97410, 1)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, RG_INSCRICAO, ENDERECO, "
        "BAIRRO, CIDADE, UF) VALUES (97410, 'HOTEL MG', '19131243000197', '0623079040162', "
        "'RUA I', 'CENTRO', 'UBERLANDIA', 'MG')"})
    conn->ExecSQL(sql);
  const struct {
    int Cliente;
    // Base | ICMS | IPI; then the DIFAL's base | fund | destination | form.
    const char* Item;
  } casos[] = {
      {7401, "1000.00|180.00|100.00||||"},
      {7408, "1100.00|198.00|100.00||||"},
      {7409, "1100.00|198.00|100.00||||"},
      {7402, "1100.00|132.00|100.00|1100.00|22.00|66.00|U"},
      {7410, "1100.00|132.00|100.00|1210.00|22.00|88.00|D"},
  };
  int romaneio = 7450;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cliente);
    Romaneio(romaneio);
    Pedido(romaneio * 10, romaneio, c.Cliente, {{74008, "U", 10, 100.00}});
    ASSERT_TRUE(FaturaRomaneio(*conn, romaneio, Opcoes()).Faturado);
    const std::string item = c.Item;
    EXPECT_EQ(Linha("SELECT I.BASE_CALCULO_ICMS, I.VALOR_ICMS, I.VALOR_IPI, "
                    "I.BASE_CALCULO_ICMS_UF_DESTINO, I.VALOR_COMBATE_POBREZA, "
                    "I.VALOR_ICMS_INTER_UF_DESTINO, I.FORMA_CALCULO_DIFAL FROM "
                    "KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                    "NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE "
                    "NS.SEQUENCIAL_ROMANEIO = :R",
                    {Variant(romaneio)}),
              item);
    // The invoice's totals: its base and ICMS; its value the products and the IPI.
    EXPECT_EQ(Linha("SELECT BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA "
                    "WHERE SEQUENCIAL_ROMANEIO = :R",
                    {Variant(romaneio)}),
              item.substr(0, 14) + "|1100.00");
    ++romaneio;
  }
}

TEST_F(FaturamentoImpostosTest, DescontosDoPedidoChegamANotaEAosTitulos) {
  Romaneio(7420);
  Pedido(74200, 7420, 7401, {{74001, "P", 300, 18.90}, {74002, "U", 10, 100.00}});
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_PROMOCIONAL = 5, DESCONTO_ESPECIAL = 2, "
      "DESCONTO_DUPLICATA = 3 WHERE SEQUENCIAL_PEDIDO = 74200");
  ASSERT_TRUE(FaturaRomaneio(*conn, 7420, Opcoes()).Faturado);
  // Products 6.670,00: promotional 5 % = 333,50, special 2 % = 133,40.
  EXPECT_EQ(Linha("SELECT D.TIPO, D.PERCENTUAL, D.VALOR FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D "
                  "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                  "D.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO = :R ORDER BY D.TIPO DESC",
                  {Variant(7420)}),
            "PR|5.00|333.50 ES|2.00|133.40");
  // The 466,90 shared by value: 396,90 and 70,00. Item 1: (5.670 - 396,90) x 0,90 = 4.745,79,
  // ICMS 569,49; item 2: 930,00 at 18 % = 167,40. Total 6.670 - 466,90 = 6.203,10.
  EXPECT_EQ(Linha("SELECT DESCONTO, BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_TOTAL FROM "
                  "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
                  {Variant(7420)}),
            "466.90|5675.79|736.89|6203.10");
  EXPECT_EQ(Linha("SELECT MIN(I.VALOR_DESCONTO), MAX(I.VALOR_DESCONTO) FROM "
                  "KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                  "NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE "
                  "NS.SEQUENCIAL_ROMANEIO = :R",
                  {Variant(7420)}),
            "70.00|396.90");
  // Two titles of 3.101,55, each with the financial discount of 3 % (a rate of the title's
  // value, 93,05 of each) up to its due date.
  EXPECT_EQ(Linha("SELECT COUNT(*), SUM(T.VALOR), SUM(T.DESCONTO), "
                  "SUM(CASE WHEN T.DATA_DESCONTO = T.DATA_VENCIMENTO THEN 1 ELSE 0 END) FROM "
                  "KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
                  "R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER WHERE "
                  "R.SEQUENCIAL_PEDIDO = :P",
                  {Variant(74200)}),
            "2.00|6203.10|6.00|2.00");
}

// Items with a discount rate: the invoice declares its products before discounts and the
// discount as a value, as its NF-e does. Two items of 100 x 12,34 with 5 % off: 1.234,00 each,
// net 100 x 11,723 = 1.172,30, discount 61,70; ICMS 18 % = 211,01 each. Products 2.468,00,
// discount 123,40, total 2.344,60; taxing the invoice again keeps them.
TEST_F(FaturamentoImpostosTest, DescontoPercentualDosItensNaNotaENaNfe) {
  Romaneio(7425);
  Pedido(74250, 7425, 7401, {{74002, "U", 100, 12.34}, {74002, "U", 100, 12.34}});
  conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET DESCONTO = 5 WHERE SEQUENCIAL_PEDIDO = 74250");
  ASSERT_TRUE(FaturaRomaneio(*conn, 7425, Opcoes()).Faturado);
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 7425");
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    EXPECT_EQ(Linha("SELECT TOTAL_PRODUTOS, DESCONTO, VALOR_ICMS, VALOR_TOTAL FROM "
                    "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                    {nota}),
              "2468.00|123.40|422.02|2344.60");
    EXPECT_EQ(Linha("SELECT SUM(I.VALOR_TOTAL), SUM(I.VALOR_DESCONTO) FROM KAPRO_NFE.ITEM_NOTA I "
                    "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE "
                    "NS.SEQUENCIAL_NOTA_SAIDA = :N",
                    {nota}),
              "2468.00|123.40");
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {nota});
  }
}

// The invoice's generated tax lines, one per tax, CFOP and rate, keyed in that order: items of
// one CFOP and rate summed (10 x 100,00 and 5 x 100,00 at 12 % less 10 %: 900,00 + 450,00, ICMS
// 162,00); an IPI without rate exempt and without base (1.000,00 + 500,00 + 500,00 of 5101);
// the ST only where it is charged (20 x 50,00: IPI 100,00, ST base 1.540,00, ST 157,20); no PIS
// or COFINS without rate. Taxing the invoice again writes the same lines and keeps a typed one.
TEST_F(FaturamentoImpostosTest, LinhasDeImpostoPorCfopEAliquota) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (91, "
        "'EMPRESA SP', 'SP')",
        "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_NATUREZA_OPERACAO = 5101 WHERE "
        "SEQUENCIAL_ITEM_GRUPO_ICMS IN (74011, 74991)",
        "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_NATUREZA_OPERACAO = 5401 WHERE "
        "SEQUENCIAL_ITEM_GRUPO_ICMS = 74021",
        "UPDATE KAPRO.CONFIG_KAPRO SET RECUPERA_IPI = 1"})
    conn->ExecSQL(sql);
  Romaneio(7460);
  Pedido(74600, 7460, 7401,
         {{74001, "U", 10, 100.00},
          {74002, "U", 10, 50.00},
          {74001, "U", 5, 100.00},
          {74003, "U", 20, 50.00}});
  ASSERT_TRUE(FaturaRomaneio(*conn, 7460, Opcoes()).Faturado);
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 7460");
  const std::string linhas =
      "SELECT CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, "
      "BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, ORIGEM FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N ORDER BY SEQUENCIAL_TRIBUTACAO_SAIDA";
  const std::string geradas =
      "1.00|1.00|5101.00|1350.00|12.00|162.00|A 1.00|1.00|5101.00|500.00|18.00|90.00|A "
      "1.00|1.00|5401.00|1000.00|12.00|120.00|A 2.00|2.00|5101.00|0.00|0.00|0.00|A "
      "2.00|1.00|5401.00|1000.00|10.00|100.00|A 1.00|5.00|5401.00|1540.00|18.00|157.20|A";
  EXPECT_EQ(Linha(linhas, {nota}), geradas);
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_DEBITADO, ORIGEM) VALUES (999999, :N, 5949, 1, 1, 10, 12, 1.2, 'D')",
      {nota});
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {nota});
  EXPECT_EQ(Linha(linhas, {nota}), geradas + " 1.00|1.00|5949.00|10.00|12.00|1.20|D");
}

// A product without a classification text of its own declares its fiscal class's NCM.
TEST_F(FaturamentoImpostosTest, OProdutoSemClassificacaoPropriaDeclaraONcmDaClasse) {
  Romaneio(7431);
  Pedido(74310, 7431, 7401, {{74003, "U", 2, 50.00}});
  ASSERT_TRUE(FaturaRomaneio(*conn, 7431, Opcoes()).Faturado);
  EXPECT_EQ(Linha("SELECT I.NCM FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                  "NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_ROMANEIO = :R",
                  {Variant(7431)}),
            "02013000");
}

TEST_F(FaturamentoImpostosTest, DesfazerLevaOMdfeEReFaturarFazOutro) {
  Romaneio(7430);
  Pedido(74300, 7430, 7401, {{74002, "U", 10, 100.00}});
  Pedido(74301, 7430, 7401, {{74002, "U", 5, 100.00}});
  ASSERT_TRUE(FaturaRomaneio(*conn, 7430, Opcoes(true)).Faturado);
  const std::string mdfe =
      "SELECT COUNT(*), MAX(QUANTIDADE_NFE), MAX(VALOR_TOTAL_MERCADORIA) FROM KAPRO_FIS.MDFE "
      "WHERE SEQUENCIAL_ROMANEIO = :R";
  EXPECT_EQ(Linha(mdfe, {Variant(7430)}), "1.00|2.00|1500.00");
  // Undoing one order leaves the manifest with the other invoice only.
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(7430, 74301); END;");
  EXPECT_EQ(Linha(mdfe, {Variant(7430)}), "1.00|1.00|1000.00");
  const std::string linhasSoltas =
      "SELECT COUNT(*) FROM KAPRO_FIS.TRIBUTACAO_SAIDA T WHERE NOT EXISTS (SELECT 1 FROM "
      "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA)";
  // A tax line of each invoice (these items name no CFOP, so billing generated none).
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ORIGEM) SELECT KAPRO_FIS.SQ_TRIBUTACAO_SAIDA.NEXTVAL, SEQUENCIAL_NOTA_SAIDA, 5101, 1, 1, "
      "100, 'A' FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 7430");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(7430); END;");
  EXPECT_EQ(Linha(mdfe, {Variant(7430)}), "0.00||");
  // The invoices' tax lines went with them.
  EXPECT_EQ(Numero(linhasSoltas), 0);
  // Billed again with a changed quantity, the new manifest carries the new values.
  conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 2 WHERE SEQUENCIAL_PEDIDO = 74300");
  ASSERT_TRUE(FaturaRomaneio(*conn, 7430, Opcoes(true)).Faturado);
  EXPECT_EQ(Linha(mdfe, {Variant(7430)}), "1.00|2.00|700.00");
  // A manifest already sent refuses the undo and keeps everything.
  conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE SEQUENCIAL_ROMANEIO = 7430");
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(7430); END;"),
               std::exception);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 7430"),
            2);
}

}  // namespace
}  // namespace kapro::billing
