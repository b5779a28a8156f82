// Procure to pay on the demo database: a supplier's NF-e 4.00 (written by hand in
// fixtures/nfe_77001.xml: ICMS00, ICMS10 with ST, ICMS20 with a base reduction, IPI,
// PIS/COFINS, freight, a discount, a line bought in 12 kg boxes and three installments) is
// registered in the inbox, imported through the import form under category 77001, closed by
// the import's closing check (stock costs without the credited taxes), its titles found in the
// payables list, the first one given a TED modality and sent in a CNAB 240 payment run whose
// file is compared with segments written by hand, and the bank's return of that run read back
// with the title paid. Every expected value is worked out in the comments from the XML.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/format.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/componente_fiscal.h"
#include "inbound/importacao/documento_xml.h"
#include "payables/U_Titulo_Pagar.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/contrato_pagamento.h"
#include "payments/remittance/form_envio.h"
#include "payments/returns/retorno_pagamento.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_do_dia.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

const TDateTime kHoje = EncodeDate(2026, 12, 28);
const char* const kChave = "35261277123456000173550010000077011000770102";

std::string Fixture(const std::string& nome) {
  return ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/roads/fixtures" / nome);
}

// The demo's rows are dated from today, the database's clock is the entry day's.
class ProcureToPay : public database::testing::DemoDoDia {
 protected:
  ProcureToPay()
      : DemoDoDia(
            {.Prefixo = "kapro-p2p", .Arquivo = "p2p.db", .Hoje = kHoje, .DemoDoDia = false}) {}

  // The rows of a query as "a|b|c" lines, numbers with the digits they have.
  std::string Linhas(const std::string& sql, const std::vector<Variant>& ps = {}) {
    auto q = conn_->Prepare(sql);
    for (size_t i = 0; i < ps.size(); ++i) q->SetParam(static_cast<int>(i), ps[i]);
    q->Execute();
    std::string r;
    while (q->Next()) {
      for (int c = 0; c < q->ColumnCount(); ++c) {
        const Variant v = q->Value(c);
        std::string t = v.IsNull() ? "NULL" : v.AsString();
        if (!v.IsNull() && q->ColumnAt(c).Type == db::FieldType::Date)
          t = FormatDateTime("dd/mm/yyyy", v.AsDateTime());
        r += (c ? "|" : "") + t;
      }
      r += "\n";
    }
    return r;
  }

  // A supplier's file as the clerk takes it in: registered in the inbox, prepared and imported
  // by the import form under category 77001 on the entry day. The invoice made (0 when none)
  // and the lines the inbox wrote.
  struct Importada {
    double Nota = 0;
    std::string Chave;
    entrada::caixa::TResultado Log;
  };
  Importada Importa(const std::string& xml) {
    Importada r;
    entrada::caixa::RegistraXmlManual(*conn_, "11222333000181", xml, r.Log);
    r.Chave = SoNumeros(entrada::importacao::LeDocumentoXml(xml).ChaveAcessoNFe);
    const Variant id = conn_->SelectValue(
        "SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
        {Variant(r.Chave)});
    if (id.IsNullOrEmpty()) return r;
    const entrada::caixa::TDocumentoCaixa doc = entrada::caixa::LeDocumento(*conn_, id.AsFloat());
    const entrada::caixa::TDocumentoImportacao prep =
        entrada::caixa::PreparaImportacao(*conn_, 1, doc, r.Log);
    if (prep.Xml.empty()) return r;
    auto componente = std::make_shared<entrada::ComponenteFiscalSimulado>();
    componente->CNPJ = "11222333000181";
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
    f.CodigoEmpresa = 1;
    f.nChaveAcesso = doc.Chave;
    f.nEspecie = prep.Especie;
    f.Componentes = entrada::ComponentesSimulados(componente);
    f.ExecutaWS(prep.Xml);
    f.edt_Data->setText("28/12/2026");
    f.edt_CategoriaEntrada->setText("77001");
    f.edt_CategoriaEntradaExit();
    f.B_GravaClick();
    r.Nota = f.SequenceNotaEntradaImportacao;
    return r;
  }
};

TEST_F(ProcureToPay, DoXmlAoTituloPago) {
  // 1. The inbox registers the file; it is not signed, so it stays not verified and its import
  // asks first. 2. The import form, as the clerk leaves it: the entry day and the category; the
  // learned codes and the category's DE-PARA map the three lines.
  const Importada importada = Importa(Fixture("nfe_77001.xml"));
  ASSERT_GE(importada.Log.size(), 2u);
  EXPECT_EQ(importada.Log[1].Texto, "Importada a chave " + std::string(kChave) +
                                        " com a assinatura digital não verificada");
  const double id = conn_
                        ->SelectValue(
                            "SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO "
                            "WHERE CHAVE = :K",
                            {Variant(std::string(kChave))})
                        .AsFloat();
  EXPECT_FALSE(entrada::caixa::PerguntaAssinaturaNaoVerificada(
                   *conn_, entrada::caixa::LeDocumento(*conn_, id))
                   .empty());
  ASSERT_GT(importada.Nota, 0) << importada.Log.back().Texto;
  EXPECT_EQ(dialogs_.Messages().back().text, "Documento 7701 - Dados Importados com sucesso.");
  const std::string porChave =
      "SEQUENCIAL_NOTA_ENTRADA = (SELECT SEQUENCIAL_NOTA_ENTRADA FROM "
      "KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :K)";
  const std::vector<Variant> chave = {Variant(std::string(kChave))};

  // 3. The invoice: the XML's totals (vNF 2696.90 = 2600.00 - 30.00 + 20.00 + ST 32.40 + IPI
  // 74.50), closed by the import's check.
  EXPECT_EQ(Linhas("SELECT NOTA_ENTRADA, SERIE, CODIGO_FORNECEDOR, VALOR_TOTAL, TOTAL_PRODUTOS, "
                   "DESCONTOS, FRETE, VALOR_IPI, SUBSTITUICAO_ICMS, SITUACAO FROM "
                   "KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :K",
                   chave),
            "7701|1|77001|2696,9|2600|30|20|74,5|32,4|F\n");
  // The items with their entry taxes. Butter: 1500.00 - 30.00 discount = 1470.00 goods, plus
  // the 74.50 IPI (5 % of 1490.00 = goods + 20.00 freight); ICMS 18 % of 1490.00 = 268.20; IPI
  // '00' and PIS/COFINS '50' as the category maps 50 and 01. Cream cheese: 10 boxes of 12 kg
  // = 120 kg; ICMS 18 % of 600.00 = 108.00, ST 18 % of 780.00 less 108.00 = 32.40, credited ST
  // (situation 010); IPI '03' not taxed, so no base and no rate. Pots: ICMS 12 % of the base
  // reduced by 33.33 % (333.35) = 40.00. PIS and COFINS on the same base: 1.65 % and 7.6 %.
  EXPECT_EQ(Linhas("SELECT CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, "
                   "QUANTIDADE_CONVERSAO, VALOR_MERCADORIA, VALOR_TOTAL, VALOR_DESCONTO_ITEM, "
                   "VALOR_FRETE, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
                   "SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, BASE_CALCULO_ICMS, ICMS, "
                   "VALOR_ICMS_NFE, REDUCAO_ICMS, BASE_CALCULO_ICMS_ST, VALOR_ICMS_ST, "
                   "CREDITA_ICMS_ST, BASE_CALCULO_IPI, IPI, VALOR_IPI, BASE_CALCULO_PIS, "
                   "VALOR_PIS_NFE, BASE_CALCULO_COFINS, VALOR_COFINS_NFE, CREDITA_ICMS, "
                   "CREDITA_IPI, CREDITA_PIS FROM KAPRO_MAT.ITEM_ENTRADA WHERE " +
                       porChave + " ORDER BY CODIGO_MATERIAL",
                   chave),
            "77001|KG|50|50|1470|1544,5|30|20|1101|000|00|50|1490|18|268,2|0|0|0|0|1490|5|74,5|"
            "1490|24,59|1490|113,24|1|1|1\n"
            "77002|CX|120|10|600|600|0|0|1403|010|03|50|600|18|108|0|780|32,4|1|0|0|0|600|9,9|600|"
            "45,6|1|1|1\n"
            "77003|UN|200|200|500|500|0|0|1102|020|03|50|333,35|12|40|33,33|0|0|0|0|0|0|500|8,25|"
            "500|38|1|1|1\n");
  // 4. The closing's stock costs, each discount and expense once and the credits as booked.
  // The 30.00 discount is the butter line's own (its goods are already net of it), so no share
  // of the header's discount is taken:
  //   butter 1470.00 + 74.50 IPI - 74.50 IPI credit - 268.20 ICMS - 24.59 - 113.24
  //          + 20.00 freight = 1083.97 / 50 kg = 21.6794;
  //   cheese 600.00 - 108.00 ICMS - 9.90 - 45.60 + 32.40 ST = 468.90 / 120 kg = 3.9075;
  //   pots   500.00 - 40.00 ICMS - 8.25 - 38.00 = 413.75 / 200 = 2.06875.
  EXPECT_EQ(Linhas("SELECT CODIGO_MATERIAL, VALOR_UNITARIO FROM KAPRO_MAT.ITEM_ENTRADA WHERE " +
                       porChave + " ORDER BY CODIGO_MATERIAL",
                   chave),
            "77001|21,6794\n77002|3,9075\n77003|2,06875\n");

  // 5. The payables desk sees the three installments, species "DUP" of the category, pending
  // approval.
  TF_Titulo_Pagar lista(*conn_);
  lista.Filtro = pagar::Filtro();
  lista.AbreTitulos();
  std::string vistos;
  std::vector<double> titulos;
  for (lista.Q_TituloPagar.First(); !lista.Q_TituloPagar.Eof(); lista.Q_TituloPagar.Next()) {
    if (lista.Q_TituloPagar.FieldByName("CODIGO_FORNECEDOR").AsFloat() != 77001) continue;
    titulos.push_back(lista.Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat());
    for (const char* c : {"NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR", "CODIGO_ESPECIE",
                          "DESCRICAO_ESPECIE_TITULO", "RAZAO_SOCIAL_FORNECEDOR", "SITUACAO"})
      vistos += lista.Q_TituloPagar.FieldByName(c).AsString() + "|";
    vistos += "\n";
  }
  EXPECT_EQ(vistos,
            "7701-1|20/01/2027|898,97|DUP|Duplicata|LATICINIOS SERRA AZUL LTDA|Pendente|\n"
            "7701-2|19/02/2027|898,97|DUP|Duplicata|LATICINIOS SERRA AZUL LTDA|Pendente|\n"
            "7701-3|21/03/2027|898,96|DUP|Duplicata|LATICINIOS SERRA AZUL LTDA|Pendente|\n");
  ASSERT_EQ(titulos.size(), 3u);
  // The invoice's "Financeiro" tab opens each one by its key.
  for (double t : titulos) {
    TF_Titulo_Pagar um(*conn_);
    um.Filtro = pagar::Filtro();
    um.Filtro.Chave = t;
    um.AbreTitulos();
    EXPECT_EQ(um.Q_TituloPagar.RecordCount(), 1) << t;
  }

  // 6. The first installment paid by TED (form 41, clearing 018) to the supplier's Bradesco
  // account, in run 77001 of the demo's Banco do Brasil CNAB 240 account 70 on its due day.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, MODALIDADE_PAGAMENTO, FINALIDADE_DOC, CODIGO_COMPENSACAO, "
      "COMP_TIPO_SERVICO, CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, "
      "DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE) VALUES (77001, :T, '41', "
      "'01', '018', '01', '237', '2345', '6', '778899', '0')",
      {Variant(titulos[0])});
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, CODIGO_EMPRESA, "
      "SEQUENCIAL_CONTA_CORRENTE, NUMERO_PAGAMENTO, DATA_PAGAMENTO, REMESSA_PIX) VALUES (77001, 1, "
      "70, 2, TO_DATE('20/01/2027', 'DD/MM/YYYY'), 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
      "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
      "VALOR_PAGAMENTO) VALUES (77001, 77001, :T, 77001, 898.97)",
      {Variant(titulos[0])});
  EnvioPagamento envio = CarregaEnvioPagamento(*conn_, 77001);
  (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = pasta_.string();
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);
  EnvioPagamento* formulario = &envio;
  ChamaEscritorPagamento(&formulario, &senha, GeraPagamentoEletronicoCNAB240);
  ASSERT_FALSE(senha.Falha) << ::testing::PrintToString(mensagens);
  // 7. The file, field by field from the FEBRABAN CNAB 240 layout: the account (bank 001,
  // agency 1234-3, account 44556-7, agreement 778899) of company 11222333000181, written on
  // 28/12/2026 at 12:00:00 as file 2 (the run's number), version 089, density 01600; one lot of
  // form 41 (TED) with segment A (clearing 018, Bradesco 02345-6, account 000000778899-0, the
  // run item "D77001", 20/01/2027, BRL 898.97, finality 01 / 00001, current account "CC")
  // and segment B (the supplier's CNPJ and address, due 20/01/2027, 898.97); the lot holds 4
  // records and 898.97, the file 1 lot and 6 records.
  const std::string b9(9, ' ');
  const std::string esperado =
      "001"
      "0000"
      "0" +
      b9 +
      "2"
      "11222333000181"
      "778899              "
      "01234"
      "3"
      "000000044556"
      "7"
      " "
      "FRIGORIFICO DEMONSTRACAO LTDA "
      "BANCO DO BRASIL S.A.          " +
      std::string(10, ' ') +
      "1"
      "28122026"
      "120000"
      "000002"
      "089"
      "01600" +
      std::string(69, ' ') + "\r\n" +
      "001"
      "0001"
      "1"
      "C"
      "01"
      "41"
      "045"
      " "
      "2"
      "11222333000181"
      "000778899           "
      "01234"
      "3"
      "000000044556"
      "7"
      " "
      "FRIGORIFICO DEMONSTRACAO LTDA " +
      std::string(40, ' ') + "RODOVIA DOS FRIGORIFICOS, KM 1" + std::string(20, ' ') +
      "CAMPINAS            "
      "13000"
      "000"
      "SP"
      "01" +
      std::string(16, ' ') + "\r\n" +
      "001"
      "0001"
      "3"
      "00001"
      "A"
      "0"
      "00"
      "018"
      "237"
      "02345"
      "6"
      "000000778899"
      "0"
      " "
      "LATICINIOS SERRA AZUL LTDA    "
      "D77001              "
      "20012027"
      "BRL"
      "000000000000000"
      "000000000089897" +
      std::string(20, ' ') +
      "00000000"
      "000000000000000" +
      std::string(40, ' ') +
      "01"
      "00001"
      "CC"
      "   "
      "0" +
      std::string(10, ' ') + "\r\n" +
      "001"
      "0001"
      "3"
      "00002"
      "B"
      "   "
      "2"
      "77123456000173"
      "ESTRADA DO LEITE 500          " +
      std::string(20, ' ') +
      "ZONA RURAL     "
      "AMPARO              "
      "13900"
      "000"
      "SP"
      "20012027"
      "000000000089897" +
      std::string(60, '0') + std::string(15, ' ') +
      "0"
      "000000" +
      std::string(8, ' ') + "\r\n" +
      "001"
      "0001"
      "5" +
      b9 +
      "000004"
      "000000000000089897"
      "000000000000000000"
      "000000" +
      std::string(175, ' ') + "\r\n" +
      "001"
      "9999"
      "9" +
      b9 +
      "000001"
      "000006"
      "000000" +
      std::string(205, ' ') + "\r\n";
  EXPECT_EQ(ReadFileBytes(senha.ArquivoGerado), esperado);
  EXPECT_EQ(Linhas("SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO WHERE "
                   "SEQUENCIAL_PAGAMENTO = 77001"),
            "E\n");

  // 8. The bank's return of the run: the same records as a return (143 "2"), segment A paid on
  // 20/01/2027 with 898.97 and occurrence 00 ("crédito ou débito efetivado").
  std::string retorno = esperado;
  retorno[142] = '2';
  const size_t a = retorno.find("D77001") - 73;
  retorno.replace(a + 154, 8, "20012027");
  retorno.replace(a + 162, 15, "000000000089897");
  retorno.replace(a + 230, 10, "00        ");
  const fs::path caminho = pasta_ / "retorno_77001.ret";
  WriteFileBytes(caminho, retorno);
  ProcessarRetornoForm form;
  form.EditArquivo = caminho.string();
  form.Aviso = [&mensagens](const std::string& texto) { mensagens.push_back(texto); };
  form.ConsultaItemPagamento = ConsultaItemPagamentoBase(*conn_);
  LeitorDoBanco("001", caminho.string())(*conn_, form);
  ASSERT_FALSE(form.Falha);
  ASSERT_EQ(form.DadosRetorno.size(), 1u);
  // The title paid: verdict OK with occurrence 00, the supplier, the title's key, the run's
  // item, the value and the day paid.
  EXPECT_EQ(LinhaTabulada(form.DadosRetorno[0]), "OK\t00\t\t\t\t\tLATICINIOS SERRA AZUL LTDA\t" +
                                                     FormatFloat("0", titulos[0]) +
                                                     "\t77001\t898.97\t20/01/2027");
}

// Eight documents of the supplier in a row on one demo database (the second one on reads the
// category's mappings the first ones taught): each keeps all its lines, with the stock costs
// worked out by hand below (each discount and expense once, the credits as booked: the ICMS,
// the IPI under a rate, and PIS/COFINS of situation 50); the one whose total does not add up is
// held open with the divergence named; the denied one is refused. The first two are the demo's
// sample files (database/demo/files).
TEST_F(ProcureToPay, DocumentosDoFornecedorEmSequencia) {
  const fs::path amostras = fs::path(KAPRO_SOURCE_DIR) / "database/demo/files";
  const std::string itens =
      "SELECT CODIGO_MATERIAL, VALOR_MERCADORIA, VALOR_FRETE, DESPESAS_ACESSORIAS, "
      "VALOR_ICMS_NFE, VALOR_IPI, VALOR_PIS_NFE, VALOR_COFINS_NFE, VALOR_ICMS_ST, VALOR_UNITARIO "
      "FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY CODIGO_MATERIAL";
  const std::string cabecalho =
      "SELECT NOTA_ENTRADA, VALOR_TOTAL, DESPESAS_ACESSORIAS, SITUACAO, (SELECT COUNT(*) FROM "
      "KAPRO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) FROM "
      "KAPRO_MAT.NOTA_ENTRADA N WHERE SEQUENCIAL_NOTA_ENTRADA = :N";
  // The header-only discount's document with freight 10.00, insurance 5.00 and other expenses
  // 2.01 on its header only, and no discount.
  std::string despesasCabecalho = Fixture("nfe_77001_desconto_nota.xml");
  for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
           {"35261277123456000173550010000077191771900197",
            "35261277123456000173550010000077201772000204"},
           {"<nNF>7719<", "<nNF>7720<"},
           {"<vFrete>0.00<", "<vFrete>10.00<"},
           {"<vSeg>0.00<", "<vSeg>5.00<"},
           {"<vDesc>0.03<", "<vDesc>0.00<"},
           {"<vOutro>0.00<", "<vOutro>2.01<"},
           {"<vNF>999.97<", "<vNF>1017.01<"},
           {"<vDup>999.97<", "<vDup>1017.01<"}})
    for (size_t at; (at = despesasCabecalho.find(de)) != std::string::npos;)
      despesasCabecalho.replace(at, de.size(), para);
  const struct {
    std::string arquivo, cabecalho, itens;
  } documentos[] = {
      // Plain, three installments of 590.00: butter 1270.00 - ICMS 228.60 - PIS 20.96 (1.65 %
      // of 1270.00 = 20.955, half away from zero) - COFINS 96.52 = 923.92 / 50 kg; pots
      // 500.00 - 60.00 - 8.25 - 38.00 = 393.75 / 200. IPI 53 is not taxed.
      {(amostras / "nfe_serra_azul_7711.xml").string(), "7711|1770|0|F|3\n",
       "77001|1270|0|0|228,6|0|20,96|96,52|0|18,4784\n"
       "77003|500|0|0|60|0|8,25|38|0|1,96875\n"},
      // ST (situation 010, credited): 300.00 - 54.00 - 4.95 - 22.80 + ST 16.20 (18 % of 390.00
      // less 54.00) = 234.45 / 60 kg (5 boxes of 12 kg).
      {Fixture("nfe_77001_st.xml"), "7713|316,2|0|F|1\n",
       "77002|300|0|0|54|0|4,95|22,8|16,2|3,9075\n"},
      // IPI 5 % of 600.00, credited: 600.00 + 30.00 - 30.00 - 108.00 - 9.90 - 45.60 = 436.50 /
      // 20 kg.
      {Fixture("nfe_77001_ipi.xml"), "7714|630|0|F|1\n",
       "77001|600|0|0|108|30|9,9|45,6|0|21,825\n"},
      // The line's own discount 40.00 (the goods net of it, no share of the header's), freight
      // 30.00, insurance 10.00 and other expenses 20.00 (together 30.00 of expenses):
      // 960.00 - ICMS 122.40 (12 % of 1020.00) - 15.84 - 72.96 + 30.00 + 30.00 = 808.80 / 400.
      {(amostras / "nfe_serra_azul_7712.xml").string(), "7712|1020|30|F|1\n",
       "77003|960|30|30|122,4|0|15,84|72,96|0|2,022\n"},
      // Base reduced by 33.33 %: ICMS 12 % of 166.68 = 20.00; PIS 1.65 % of 250.00 = 4.125 ->
      // 4.13: 250.00 - 20.00 - 4.13 - 19.00 = 206.87 / 100.
      {Fixture("nfe_77001_reducao.xml"), "7715|250|0|F|1\n",
       "77003|250|0|0|20|0|4,13|19|0|2,0687\n"},
      // An ISO-8859-1 file, IPI 050 read through the mapping learned as 000: 300.00 + 15.00 -
      // 15.00 - 54.00 - 4.95 - 22.80 = 218.25 / 10 kg.
      {Fixture("nfe_77001_latin1.xml"), "7716|315|0|F|1\n",
       "77001|300|0|0|54|15|4,95|22,8|0|21,825\n"},
      // Only the header's discount of 0.03 on two lines of 500.00: each line's share is 0.015 ->
      // 0.02, so the lines with their taxes make 999.96 against 999.97, within the cent.
      // Butter 500.00 - 0.02 - 90.00 - 8.25 - 38.00 = 363.73 / 20 kg; pots 500.00 - 0.02 -
      // 60.00 - 8.25 - 38.00 = 393.73 / 200.
      {Fixture("nfe_77001_desconto_nota.xml"), "7719|999,97|0|F|1\n",
       "77001|500|0|0|90|0|8,25|38|0|18,1865\n"
       "77003|500|0|0|60|0|8,25|38|0|1,96865\n"},
      // Only the header's freight 10.00 and expenses 7.01 (insurance 5.00 and other 2.01),
      // shared as its discount: freight 5.00 and 5.00; expenses 3.50 (350.5 cents, half to
      // even) and the 3.51 left. Closed, the lines making 1017.01. Butter 500.00 - 90.00 -
      // 8.25 - 38.00 + 5.00 + 3.50 = 372.25 / 20 kg; pots 500.00 - 60.00 - 8.25 - 38.00 +
      // 5.00 + 3.51 = 402.26 / 200.
      {despesasCabecalho, "7720|1017,01|7,01|F|1\n",
       "77001|500|5|3,5|90|0|8,25|38|0|18,6125\n"
       "77003|500|5|3,51|60|0|8,25|38|0|2,0113\n"},
  };
  for (const auto& d : documentos) {
    const std::string xml =
        d.arquivo.find('<') == std::string::npos ? ReadFileBytes(d.arquivo) : d.arquivo;
    const Importada r = Importa(xml);
    SCOPED_TRACE(r.Chave);
    ASSERT_GT(r.Nota, 0) << (r.Log.empty() ? "" : r.Log.back().Texto)
                         << ::testing::PrintToString(dialogs_.Messages().size());
    EXPECT_EQ(Linhas(cabecalho, {Variant(r.Nota)}), d.cabecalho);
    EXPECT_EQ(Linhas(itens, {Variant(r.Nota)}), d.itens);
  }
  EXPECT_EQ(Linhas("SELECT I.DESCONTO_NOTA FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
                   "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
                   "I.SEQUENCIAL_NOTA_ENTRADA WHERE N.NOTA_ENTRADA = 7719 ORDER BY "
                   "I.CODIGO_MATERIAL"),
            "0,02\n0,02\n");
  // The ISO-8859-1 names read as they are written.
  EXPECT_EQ(Linhas("SELECT NOME_EMITENTE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = "
                   "'35261277123456000173550010000077161771600167'"),
            "LATICÍNIOS SERRA AZUL LTDA\n");
  // The mappings the first documents taught, filled to three characters.
  EXPECT_EQ(Linhas("SELECT CODIGO_SITUACAO_IPI_DE, CODIGO_SITUACAO_IPI_PARA FROM "
                   "KAPRO_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI WHERE SEQUENCIAL_CATEGORIA_ENTRADA = "
                   "77001 ORDER BY 1"),
            "050|000\n053|003\n");

  // 10.00 more than its goods: saved with its title, held open with the divergence named.
  const Importada aMais = Importa(Fixture("nfe_77001_nao_confere.xml"));
  ASSERT_GT(aMais.Nota, 0);
  EXPECT_EQ(Linhas(cabecalho, {Variant(aMais.Nota)}), "7717|260|0|D|1\n");
  EXPECT_EQ(Linhas("SELECT TIPO, TIPO_DIVERGENCIA, DESCRICAO, VALOR_A, VALOR_B FROM "
                   "KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                   {Variant(aMais.Nota)}),
            "O|VT|Total dos itens com impostos e despesas diferente do Valor Total da nota|250|"
            "260\n");

  // Denied at the tax authority by its own protocol: refused with the reason, nothing made.
  const Importada denegada = Importa(Fixture("nfe_77001_denegada.xml"));
  EXPECT_EQ(denegada.Nota, 0);
  ASSERT_FALSE(denegada.Log.empty());
  EXPECT_EQ(denegada.Log.back().Texto,
            "Uso Denegado na SEFAZ (110 - Uso Denegado): o documento não pode gerar nota de "
            "entrada! Chave de Acesso: 35261277123456000173550010000077181771800187");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = "
                   "'35261277123456000173550010000077181771800187'"),
            "0\n");
}

}  // namespace
}  // namespace kapro
