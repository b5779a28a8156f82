// The banks' payment files: the fixture run 710 written by each bank's writer, held byte for
// byte against the file composed by hand from the bank's layout, and passed by the checker.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/format.h"
#include "core/textfile.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"
#include "payments/remittance/form_envio.h"
#include "payments/remittance/gerador_pagamento.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/returns/retorno_pagamento.h"
#include "platform/db/sql_lexer.h"
#include "tests/payments/base_pagamentos.h"

namespace kapro {
namespace {

// Run 710 with account 801 at `banco`, in layout `leiaute`, after the statements `preparo`.
struct EnvioBanco {
  // The test database and its folders. Both the loaded run and the file the writer leaves depend
  // on it, so it lives as long as the struct.
  teste::BasePagamentos base;
  // The messages shown to the user while the run is written, in order. The tests read the last one
  // for a success and search or count them for a refusal.
  std::vector<std::string> mensagens;
  // Built from `mensagens`, which must stay declared above it because members are initialised in
  // order of declaration. After a call of Gera it holds the failure, if there was one, and the
  // path of the generated file.
  SenhaPagamento senha = SenhaConfirmada(mensagens);
  EnvioPagamento envio;

  // The bank and layout go in first, then the statements of `preparo`, and only then is the run
  // loaded. A change made to these tables after the load would not be in `envio`.
  EnvioBanco(int banco, const std::string& leiaute, const std::string& preparo = {}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_BANCO = :B "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 801",
        {banco});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET LEIAUTE_PAGFOR = :L "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 801",
        {leiaute});
    // `preparo` may hold several statements joined by semicolons. They run one at a time and in
    // order, so a later UPDATE overrides an earlier one on the same row, which the Unibanco tests
    // rely on.
    for (const std::string& comando : db::SplitStatements(preparo)) base.Conn->ExecSQL(comando);
    // The output folder is replaced in the loaded parameters and not in the table, so the file
    // lands in this database's own folder and the tests can ask whether that folder is empty.
    envio = CarregaEnvioPagamento(*base.Conn, 710);
    (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = base.Saida.string();
  }
  // Calls the writer directly, whatever bank the account has, and tells success by `senha.Falha`
  // being unset. A refused run gives false rather than an exception, and the reasons are then in
  // `mensagens`.
  bool Gera(EscritorPagamento escritor) {
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, escritor);
    return !senha.Falha;
  }
};

// Read from the source tree, so the working directory does not matter, and as raw bytes, so that
// line ends and the encoding of accented letters count in the comparison.
std::string Golden(const std::string& nome) {
  return ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/payments/golden" / nome);
}

// One row of the parameterised test below. `nome` also becomes the end of the test's name, so it
// has to be unique among the rows and made of letters, digits or underscores.
struct CasoBanco {
  const char* nome;
  int banco;
  const char* leiaute;
  EscritorPagamento escritor;
  const char* golden;
  const char* preparo = nullptr;  // what the bank asks of the fixture run
};

// GoogleTest finds this by the argument's type and prints the bank's name for a failing case.
// Without it the struct would be dumped as bytes.
void PrintTo(const CasoBanco& caso, std::ostream* saida) {
  *saida << caso.nome;
}

// Takes the bill (904) and the tax (906) out of the run, which leaves titles 901 and 902 and the
// transfer. Both Pag-For writers are prepared with it.
constexpr const char* kPreparoPagfor =
    "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
    "AND SEQUENCIAL_TITULO_PAGAR IN (904, 906);"
    "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '1234567', "
    "CONTA_COMPLEMENTAR = '0012345' WHERE SEQUENCIAL_CONTA_CORRENTE = 801";

// Leaves the same payments as the Pag-For preparation. It ends without a semicolon, because the
// test of payments sharing a number joins its own UPDATE to it with one.
constexpr const char* kPreparoHSBC =
    "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
    "AND SEQUENCIAL_TITULO_PAGAR IN (904, 906);"
    "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '4321' "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = 801";

// Safra's own modality codes: a credit, a boleto paid by its bar code, a TED and a bill; the
// document kinds of the first two as the modality form stores them (the bill has none).
constexpr const char* kPreparoSafra =
    "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
    "AND SEQUENCIAL_TITULO_PAGAR = 906;"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = 'CC', "
    "INDICATIVO_FORMA_PAGAMENTO = '01', CODIGO_ISPB = '60746948', TIPO_DOCUMENTO = 'nf' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE = 9901;"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = 'COB', "
    "INDICATIVO_FORMA_PAGAMENTO = '01', TIPO_DOCUMENTO = 'DUP', "
    "CODIGO_BARRA_BOLETO = '34197102100002000001090000123456789012345678' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902;"
    "UPDATE KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA SET MODALIDADE_PAGAMENTO = 'TED' "
    "WHERE ID_ITEM_PAGAMENTO_TRANSF = 61;"
    "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '7654321' "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = 801";

// Unibanco pays no bills; its DARF is modality 06; the credit goes by TED (operation 3).
constexpr const char* kPreparoUnibanco =
    "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
    "AND SEQUENCIAL_TITULO_PAGAR = 904;"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '06', "
    "CODIGO_COMPENSACAO = '5' WHERE ID_TITULO_PAGAR_MODALIDADE = 9906;"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_COMPENSACAO = '3' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE = 9901";

// Itau asks every title's service type; the water bill goes by its digitable line (13).
constexpr const char* kPreparoItau =
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '01' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE IN (9904, 9906);"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '13', "
    "LINHA_DIGITAVEL_BOLETO = '826900000012345009712345678901234567890123456789' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE = 9904";

// Santander asks every title's service type, pays boletos by their bar code and knows the
// company by its code.
constexpr const char* kPreparoSantander =
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '01' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE IN (9904, 9906);"
    "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE "
    "SET CODIGO_BARRA_BOLETO = '34197102100002000001090000123456789012345678' "
    "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902;"
    "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET IDENTIFICACAO_EMPRESA = '123456789' "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = 801";

// The fixture holds no state: each case builds its own EnvioBanco and so starts from an untouched
// run 710.
class PagamentoBanco : public ::testing::TestWithParam<CasoBanco> {};

// A successful writer is held to three effects: the bytes of the file, the closing message and the
// run's status in the database. A writer that produces the right file but does not mark the run
// fails here.
TEST_P(PagamentoBanco, WritesTheFixtureRunAsTheHandWrittenFileAndTheCheckerPassesIt) {
  const CasoBanco& caso = GetParam();
  // A case without preparation has a null pointer, and a std::string must not be built from null,
  // hence the empty string.
  EnvioBanco e(caso.banco, caso.leiaute, caso.preparo ? caso.preparo : "");
  // Fatal on failure, since everything below reads the generated file or the last message. The
  // messages are printed because they say why the writer refused.
  ASSERT_TRUE(e.Gera(caso.escritor)) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(ReadFileBytes(e.senha.ArquivoGerado), Golden(caso.golden));
  // Only the last message is compared, so a writer may say other things before it. The writer of
  // bank 33 puts no space before the exclamation mark, the others do.
  EXPECT_EQ(e.mensagens.back(),
            "Arquivo " + e.senha.ArquivoGerado + (caso.banco == 33 ? " gerado!" : " gerado !"));
  // Read back through SQL, so the status must have reached the table and not just the loaded form.
  // The run without payments, further down, must leave this same column null.
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                              "WHERE SEQUENCIAL_PAGAMENTO = 710")
                .AsString(),
            "E");
}

// Each row pairs a writer with the bank, layout and preparation it needs. Pagfor and PagforV2
// share all three and differ in the writer and the golden file. The lambda at the end names each
// test after its row, as in Bancos/PagamentoBanco followed by the test name and /Pagfor.
INSTANTIATE_TEST_SUITE_P(
    Bancos, PagamentoBanco,
    ::testing::Values(
        CasoBanco{"BradescoCNAB240", 237, "CNAB 240", GeraPagamentoEletronicoBradescoCNAB240,
                  "bradesco240.rem"},
        // Banco do Brasil pays boletos under the service "pagamentos diversos".
        CasoBanco{"Brasil", 1, "CNAB 240", GeraPagamentoEletronicoBrasil, "brasil240.rem",
                  "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '98' "
                  "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902"},
        // Pagfor pays no bills or taxes; the company has its Pagfor code.
        CasoBanco{"Pagfor", 237, "CNAB 500", GeraPagamentoEletronicoBradesco, "pagfor.rem",
                  kPreparoPagfor},
        CasoBanco{"PagforV2", 237, "CNAB 500", GeraPagamentoEletronicoBradescoV2, "pagfor_v2.rem",
                  kPreparoPagfor},
        CasoBanco{"Real", 356, "CNAB 240", GeraPagamentoEletronicoReal, "real240.rem"},
        // HSBC pays neither bills nor taxes; the company has its HSBC code.
        CasoBanco{"HSBC", 399, "CNAB 240", GeraPagamentoEletronicoHSBC, "hsbc240.rem",
                  kPreparoHSBC},
        CasoBanco{"Safra", 422, "CNAB 400", GeraPagamentoEletronicoSafra, "safra.rem",
                  kPreparoSafra},
        CasoBanco{"CitiBank", 745, "CNAB 600", GeraPagamentoEletronicoCitiBank, "citibank.rem"},
        CasoBanco{"Unibanco", 409, "CNAB 320", GeraPagamentoEletronicoUnibanco, "unibanco.rem",
                  kPreparoUnibanco},
        CasoBanco{"Itau", 341, "CNAB 240", GeraPagamentoEletronicoItau, "itau240.rem",
                  kPreparoItau},
        CasoBanco{"Santander", 33, "CNAB 240", GeraPagamentoEletronicoSantander, "santander240.txt",
                  kPreparoSantander}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The additions and deductions of Pag-For, Itau and Santander on title 901 of run 710 (item
// 1201), the clock on 08/03/2025.
TEST(ValoresAtraso, LateFeesRebateDiscountAndDailyDiscount) {
  // Each case changes title 901, the payment date and the item's amount, and gives the additions
  // and deductions expected from them.
  struct Caso {
    // Pasted into the UPDATE as text, because each case sets different columns and a bound
    // parameter can only stand for a value.
    const char* titulo;  // SET clause of title 901
    // The run's payment date as DD/MM/YYYY. It is a different date from the clock's 08/03/2025,
    // and the cases depend on which of the two is used.
    const char* pagamento;
    // `valor` is the base of the percentage: 5 % of 200 is 10, and with the rebate of 10 the
    // deduction is 20. In the first case 2 + 0.9 gives 2.9, the interest amount entering once
    // although the title is three days late; with expenses of 1 it is left out and 2 + 1 gives 3.
    double valor, acrescimos, desconto;
  } casos[] = {
      // Three days late: fine and interest; beside expenses only the fine.
      {"DATA_VENCIMENTO = TO_DATE('07/03/2025', 'DD/MM/YYYY'), MULTA = 2, VALOR_MORA = 0.9",
       "10/03/2025", 200, 2.9, 0},
      {"DATA_VENCIMENTO = TO_DATE('07/03/2025', 'DD/MM/YYYY'), MULTA = 2, VALOR_MORA = 0.9, "
       "DESPESAS = 1",
       "10/03/2025", 200, 3, 0},
      // A rebate and a discount of 5 % still valid on the payment date.
      {"ABATIMENTO = 10, TIPO_DESCONTO = 'P', DESCONTO = 5, "
       "DATA_DESCONTO1 = TO_DATE('10/03/2025', 'DD/MM/YYYY')",
       "10/03/2025", 200, 0, 20},
      // The discount date passed: no discount.
      {"TIPO_DESCONTO = 'V', DESCONTO = 5, DATA_DESCONTO1 = TO_DATE('09/03/2025', 'DD/MM/YYYY')",
       "10/03/2025", 200, 0, 0},
      // Seven days ahead at 1.50 a day.
      {"DATA_VENCIMENTO = TO_DATE('15/03/2025', 'DD/MM/YYYY'), DESCONTO_DIARIO = 1.5", "10/03/2025",
       200, 0, 10.5},
      // A due date already past today earns no daily discount, never a negative one.
      {"DATA_VENCIMENTO = TO_DATE('06/03/2025', 'DD/MM/YYYY'), DESCONTO_DIARIO = 1.5", "05/03/2025",
       200, 0, 0},
  };
  // A new database for each case, so that the columns set by one do not leak into the next.
  for (const Caso& caso : casos) {
    teste::BasePagamentos base;
    // Clears the fixture's interest, so that a case that says nothing of VALOR_MORA expects none.
    // It must run before the case's own SET clause, which may give the column a value again.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_PAGAR SET VALOR_MORA = 0 WHERE SEQUENCIAL_TITULO_PAGAR = 901");
    base.Conn->ExecSQL(std::string("UPDATE KAPRO_FIN.TITULO_PAGAR SET ") + caso.titulo +
                       " WHERE SEQUENCIAL_TITULO_PAGAR = 901");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET DATA_PAGAMENTO = TO_DATE(:D, 'DD/MM/YYYY') "
        "WHERE SEQUENCIAL_PAGAMENTO = 710",
        {std::string(caso.pagamento)});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_PAGAMENTO = :V "
        "WHERE SEQUENCIAL_ITEM_PAGAMENTO = 1201",
        {caso.valor});
    // Loaded after all the updates, since the payment date passed to ValoresAtraso below comes
    // from this loaded run.
    const EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 710);
    // The same view row by row, narrowed to item 1201, so the query has a single payment to stand
    // on.
    ConsultaPagamento p(*base.Conn,
                        "SELECT * FROM KAPRO_FIN.V_ARQUIVO_PAGAMENTO "
                        "WHERE SEQUENCIAL_ITEM_PAGAMENTO = 1201",
                        envio.Q_Pagamento);
    // The query must be moved to its first row before the row's fields can be read.
    ASSERT_TRUE(p.Proximo());
    // Two dates go in. Lateness and the validity of a discount are judged on the payment date,
    // while the daily discount counts from today: due on 15/03 with the clock on 08/03 gives 7 x
    // 1.50 = 10.50, where counting from the payment on 10/03 would give 7.50.
    const ValoresPagamento v =
        ValoresAtraso(p, envio.Q_Pagamento.at("DATA_PAGAMENTO").AsDateTime(), base.Conn->SysDate());
    // Compared with a tolerance because sums such as 2 + 0.9 are not exact in binary floating
    // point. The SET clause printed on failure tells which case it was.
    EXPECT_NEAR(v.acrescimos, caso.acrescimos, 1e-9) << caso.titulo;
    EXPECT_NEAR(v.desconto, caso.desconto, 1e-9) << caso.titulo;
  }
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The list must not be empty, otherwise the loop would check nothing and the test would still
// pass.
TEST(LayoutsPagamento, EveryBanksLayoutIsSound) {
  ASSERT_FALSE(LayoutsPagamentoBancos().empty());
  // VerificarLayout returns the problems it finds as text. Comparing with an empty list, rather
  // than testing for emptiness, makes a failure print those problems beside the layout's name.
  for (const LayoutFixo* layout : LayoutsPagamentoBancos())
    EXPECT_EQ(VerificarLayout(*layout), std::vector<std::string>{}) << layout->nome;
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The generated file as lines, to be called only after Gera has succeeded. The tests index these
// lines from 0, so position 18 of a layout is index 17 here.
std::vector<std::string> Linhas(const EnvioBanco& e) {
  return ReadAnsiLines(e.senha.ArquivoGerado);
}

// The preparation leaves title 901 as the only payment of the run, so the file has a single lot
// and the records can be addressed by fixed line numbers.
TEST(PagamentoBradescoCNAB240, APixQrCodePaymentWritesItsFourRecords) {
  EnvioBanco e(237, "CNAB 240",
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
               "AND SEQUENCIAL_TITULO_PAGAR <> 901;"
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA;"
               "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '47', "
               "TIPO_CHAVE = 'CPF', CHAVE_PIX = 'chave@pix', INFORMACAO_PIX = 'Pedido 12', "
               "PIX_QRCODE = '00020126QR' WHERE ID_TITULO_PAGAR_MODALIDADE = 9901");
  ASSERT_TRUE(e.Gera(GeraPagamentoEletronicoBradescoCNAB240))
      << ::testing::PrintToString(e.mensagens);
  const std::vector<std::string> l = Linhas(e);
  // File header, lot header, four records for the payment, lot trailer and file trailer. Fatal,
  // because the lines are indexed below.
  ASSERT_EQ(l.size(), 8u);
  // The record's number within the lot, five digits, followed by the segment letter. The four
  // records must run from 00001 to 00004 without a gap.
  EXPECT_EQ(l[2].substr(8, 6), "00001A");
  // Positions 18-43, where a credit to an account carries its bank and account, hold just 009 and
  // blanks: a payment by QR code names no account.
  EXPECT_EQ(l[2].substr(17, 26), "009" + std::string(23, ' '));
  EXPECT_EQ(l[2].substr(177, 9), "Pedido 12");
  // The type of the key follows the segment letter directly. The QR code, the free text and the
  // key itself then have their own places further along the same record.
  EXPECT_EQ(l[3].substr(8, 9), "00002BCPF");
  EXPECT_EQ(l[3].substr(32, 10), "00020126QR");
  EXPECT_EQ(l[3].substr(62, 9), "Pedido 12");
  EXPECT_EQ(l[3].substr(127, 9), "chave@pix");
  // There is no boleto behind this payment, so the 44 digits of the bar code are zeros.
  EXPECT_EQ(l[4].substr(8, 6) + l[4].substr(17, 44), "00003J" + std::string(44, '0'));
  // The fourth record is again a segment J, told from the one before it by the 52 in positions
  // 18-19. It repeats the QR code and the key.
  EXPECT_EQ(l[5].substr(8, 6) + l[5].substr(15, 4), "00004J0152");
  EXPECT_EQ(l[5].substr(131, 10) + l[5].substr(210, 9), "00020126QRchave@pix");
  // The lot trailer counts its own lot: header, four records and trailer make 6. The two records
  // of the file itself are not in it.
  EXPECT_EQ(l[6].substr(17, 6), "000006");
}

// With title 901 alone in the run, the counts in the two trailers show directly whether segment D
// was included.
TEST(PagamentoHSBC, AnInssPaymentNumbersAndCountsItsSegmentD) {
  EnvioBanco e(399, "CNAB 240",
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
               "AND SEQUENCIAL_TITULO_PAGAR <> 901;"
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA;"
               "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '34', "
               "CODIGO_PARAMETRO_PAG_INSS = '2100' WHERE ID_TITULO_PAGAR_MODALIDADE = 9901");
  ASSERT_TRUE(e.Gera(GeraPagamentoEletronicoHSBC)) << ::testing::PrintToString(e.mensagens);
  const std::vector<std::string> l = Linhas(e);
  // File header, lot header, segments A, B and D, lot trailer and file trailer.
  ASSERT_EQ(l.size(), 7u);
  // The numbering goes on from B to D: a D that did not advance the counter would repeat 00002 or
  // leave the next record with a number already used.
  EXPECT_EQ(l[2].substr(8, 6) + l[3].substr(8, 6) + l[4].substr(8, 6), "00001A00002B00003D");
  // Bank 0, agency 0 and no account for an INSS payment.
  EXPECT_EQ(l[2].substr(20, 22), "237" + std::string(5, '0') + " " + std::string(12, '0') + "0");
  // The supplier's CNPJ in digits only, the payment code 2100 set by the preparation, and the
  // month and year, side by side from position 40.
  EXPECT_EQ(l[4].substr(39, 24),
            "98765432000110"
            "2100"
            "032025");
  // 1500.00 written in cents, zero-filled to 15 digits.
  EXPECT_EQ(l[4].substr(63, 15), "000000000150000");
  // Lot header, A, B, D and lot trailer: 5. Without the D it would be 4.
  EXPECT_EQ(l[5].substr(17, 6), "000005");
  // The whole file: the 5 records of the lot and the header and trailer of the file make 7.
  EXPECT_EQ(l[6].substr(23, 6), "000007");
}

// The agreement code has 19 digits and the field 9. The writer must refuse the run, since a code
// cut to fit would be a different code. The preparation of the other Santander tests, which sets a
// nine-digit company code, is deliberately absent here.
TEST(PagamentoSantander, AnOctTransferWithAnAgreementCodeLongerThanItsFieldIsRefused) {
  EnvioBanco e(33, "CNAB 240",
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
               "AND SEQUENCIAL_TITULO_PAGAR <> 901;"
               "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA;"
               "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '35' "
               "WHERE ID_TITULO_PAGAR_MODALIDADE = 9901");
  EXPECT_FALSE(e.Gera(GeraPagamentoEletronicoSantander));
  // The whole list is compared, so this has to be the only message. It names the title, the value,
  // the field and the field's width.
  EXPECT_EQ(e.mensagens, std::vector<std::string>{
                             "Título 1001-1: Valor \"0331234000000000000\" não cabe no campo "
                             "CONVENIO (9 posições)"});
  // The refusal must leave nothing in the output folder, not even a file begun before the problem
  // was met.
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
}

// An unknown modality must stop the run with a message that names the title, instead of yielding a
// record with missing fields.
TEST(PagamentoBancos, AModalityTheFileHasNoRecordForIsAProblemNotAShortLine) {
  const std::pair<EscritorPagamento, std::string> casos[] = {
      {GeraPagamentoEletronicoBradesco, "não é enviada no arquivo Pag-For!"},
      {GeraPagamentoEletronicoUnibanco, "não é enviada no arquivo Unibanco!"},
      {GeraPagamentoEletronicoReal, "não é enviada no arquivo CNAB 240!"}};
  // Each writer gets a run of its own. The account stays at bank 237 for all three, because the
  // writer is called directly and is not chosen by the account.
  for (const auto& [escritor, fim] : casos) {
    EnvioBanco e(237, "CNAB 500",
                 "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '19' "
                 "WHERE ID_TITULO_PAGAR_MODALIDADE = 9904");
    EXPECT_FALSE(e.Gera(escritor));
    // A problem line has its fields separated by tabs: title, document, supplier's code,
    // supplier's name and the problem. Only the end of the text differs between the writers.
    const std::string esperado =
        "904\tAGUA-0325\t802\tCompanhia de Água\tModalidade de pagamento "
        "19 " +
        fim;
    // Looked for among the messages and not compared with the whole list, because the run is not
    // prepared for these banks and other titles may have problems of their own.
    EXPECT_NE(std::find(e.mensagens.begin(), e.mensagens.end(), esperado), e.mensagens.end())
        << ::testing::PrintToString(e.mensagens);
  }
}

// A nosso número that fills its field keeps every character, accented ones included, in the
// boleto records of Banco do Brasil, Banco Real and Unibanco.
TEST(PagamentoBancos, ANossoNumeroOfTwentyAccentedCharactersFillsItsField) {
  // Both banks write the nosso número at the same place of segment J, so a single check serves
  // them. Unibanco has another layout and is tested after the loop.
  const struct {
    int banco;
    EscritorPagamento escritor;
  } casos[] = {{1, GeraPagamentoEletronicoBrasil}, {356, GeraPagamentoEletronicoReal}};
  for (const auto& [banco, escritor] : casos) {
    EnvioBanco e(banco, "CNAB 240",
                 "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET NOSSO_NUMERO = "
                 "'Á234567890123456789Ç', FINALIDADE_DOC = '98' "
                 "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902");
    ASSERT_TRUE(e.Gera(escritor)) << ::testing::PrintToString(e.mensagens);
    const std::vector<std::string> linhas = AnsiLines(ReadFileBytes(e.senha.ArquivoGerado));
    // The first segment J that is not a J-52, which shares the letter but has other fields. The
    // length is tested first so that the positions looked at exist.
    const auto j = std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) {
      return l.size() > 17 && l[13] == 'J' && l.substr(17, 2) != "52";
    });
    // Fatal, as the iterator is dereferenced next.
    ASSERT_NE(j, linhas.end()) << banco;
    // The line is read back in UTF-8: two bytes for each accented letter.
    EXPECT_EQ(j->substr(202, 22), "Á234567890123456789Ç") << banco;
  }
  // Unibanco's boleto by bar code (31) at 197-216.
  EnvioBanco e(409, "CNAB 320",
               std::string(kPreparoUnibanco) +
                   ";UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET NOSSO_NUMERO = "
                   "'Á234567890123456789Ç' WHERE ID_TITULO_PAGAR_MODALIDADE = 9902");
  ASSERT_TRUE(e.Gera(GeraPagamentoEletronicoUnibanco)) << ::testing::PrintToString(e.mensagens);
  // The third line of the file is the boleto. Twenty characters, two of them accented, make 22
  // bytes in UTF-8. A writer that counted bytes to fill the field would have cut the last ones.
  EXPECT_EQ(AnsiLines(ReadFileBytes(e.senha.ArquivoGerado)).at(2).substr(196, 22),
            "Á234567890123456789Ç");
}

// The boleto paid by its nosso número (30) and the tax of modality 07, by operation 7.
TEST(PagamentoUnibanco, ModalitiesThirtyAndSevenFieldByField) {
  // These statements run after those of kPreparoUnibanco and override them: title 906 is first
  // given modality 06 and operation 5, then 07 and 7.
  EnvioBanco e(409, "CNAB 320",
               std::string(kPreparoUnibanco) +
                   ";UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '30' "
                   "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902;"
                   "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '07', "
                   "CODIGO_COMPENSACAO = '7' WHERE ID_TITULO_PAGAR_MODALIDADE = 9906;"
                   "UPDATE KAPRO_FIN.TITULO_PAGAR SET TIPO_DOCUMENTO = '3' "
                   "WHERE SEQUENCIAL_TITULO_PAGAR = 906");
  ASSERT_TRUE(e.Gera(GeraPagamentoEletronicoUnibanco)) << ::testing::PrintToString(e.mensagens);
  const std::vector<std::string> linhas = Linhas(e);
  // File header, four payments and file trailer: this layout has no lot records.
  ASSERT_EQ(linhas.size(), 6u);
  // Fills the boleto's line up to position 314. The fields before it take 167 positions, so 167 +
  // 147 = 314, and the record's number in the last six closes the 320.
  const std::string brancos(147, ' ');
  // The company's account three times, the item 1202 in 25, nosso número 12345678 in 11, the
  // payment date, the document's 2000.00, no interest, the 10 % discount of 180.00 and the
  // amount 1980.00.
  EXPECT_EQ(linhas[2],
            "1123409876501234098765012340987650"
            "01"
            "       "
            "0000000000000000000001202"
            "14"
            "01"
            "00012345678"
            "100325"
            "0000000200000"
            "0000000000000"
            "0000000000000"
            "0000000018000"
            "0000000198000"
            "0000000000000" +
                brancos + "000003");
  // Operation 7, document kind 3, the DARF's taxpayer, revenue 0561, period 280220, 450.10
  // without deductions or additions; control (0 + 45010) x 7.
  EXPECT_EQ(linhas[3], "212340987650" + std::string(38, ' ') +
                           "40"
                           "7"
                           "0"
                           "0000000045010"
                           "3"
                           "12345678000195"
                           "080325"
                           "100325"
                           "FRIGORIFICO ACAI LTDA         "
                           "0561"
                           "280220"
                           "0000000045010"
                           "0000000000000"
                           "0000000000000" +
                           std::string(61, ' ') +
                           "14"
                           "2" +
                           std::string(10, ' ') +
                           "00000001206"
                           "01"
                           "  "
                           "000000000000315070" +
                           std::string(34, ' ') + "000004");
  // The trailer: record type 9, 4 payments, their total in cents and 6 lines in the file. The
  // total is 1500.00 + 1980.00 + 450.10 + 5000.00 = 8930.10, for the credit, the boleto, the tax
  // and the transfer.
  EXPECT_EQ(linhas[5].substr(0, 26), "90000040000000893010000006");
}

// The values have up to 18 digits, while a double is exact only up to 2^53, about 9.0 x 10^15. The
// first case needs every digit: 23743210001234567 + 150000 = 23743210001384567, and three times
// that is 71229630004153701.
TEST(PagamentoUnibanco, ControlValueInExactDigits) {
  // (payee data + cents) x operation, its last 18 digits.
  EXPECT_EQ(ValorControleUnibanco("023743210001234567", "0000000150000", "3"),
            "071229630004153701");
  // With no payee data the result is just 123456 x 7 = 864192, zero-filled on the left to 18
  // digits.
  EXPECT_EQ(ValorControleUnibanco("000000000000000000", "0000000123456", "7"),
            "000000000000864192");
  // The sum is 10^18, one digit more than the field. Operation 0 gives zero in any case.
  EXPECT_EQ(ValorControleUnibanco("999999999999999999", "0000000000001", "0"),
            "000000000000000000");
  // The same sum times 9 is 9 x 10^18, whose last 18 digits are all zeros: the leading 9 is
  // dropped and not reported as an overflow.
  EXPECT_EQ(ValorControleUnibanco("999999999999999999", "0000000000001", "9"),
            "000000000000000000");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The same configuration and the same supplier go through two writers: the Pag-For writer refuses
// the invalid CNPJ, the Banco do Brasil writer sends the file.
TEST(PagamentoBancos, TheSuppliersCnpjIsCheckedWhereTheConfigurationAndTheWriterAskForIt) {
  // The inserted row turns the check on. The bill and the tax leave the run because Pag-For does
  // not pay them and would report them as well.
  constexpr const char* kValida =
      "INSERT INTO KAPRO.CONFIG_KAPRO (VALIDAR_CNPJ_CPF) VALUES (1);"
      "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710 "
      "AND SEQUENCIAL_TITULO_PAGAR IN (904, 906)";
  EnvioBanco pagfor(237, "CNAB 500", kValida);
  EXPECT_FALSE(pagfor.Gera(GeraPagamentoEletronicoBradesco));
  // Exactly once: the whole line is counted, so a supplier reported twice fails as surely as one
  // not reported.
  EXPECT_EQ(std::count(pagfor.mensagens.begin(), pagfor.mensagens.end(),
                       "901\t1001-1\t801\tJosé Açougue ME\tCNPJ 98.765.432/0001-10 está inválido!"),
            1);
  // The transfer is not checked, nor are the files of Banco do Brasil.
  EXPECT_EQ(pagfor.mensagens.size(), 7u) << ::testing::PrintToString(pagfor.mensagens);
  // The purpose 98 is what this bank asks of a boleto. With it in place, the CNPJ is the only
  // thing left that could refuse the run.
  EnvioBanco brasil(1, "CNAB 240",
                    std::string(kValida) +
                        ";UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '98' "
                        "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902");
  EXPECT_TRUE(brasil.Gera(GeraPagamentoEletronicoBrasil))
      << ::testing::PrintToString(brasil.mensagens);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Having nothing to pay is not a failure: the writer returns normally, but says nothing, writes no
// file and leaves the run's status alone.
TEST(PagamentoBancos, ARunWithoutPaymentsEndsWithoutAFileWhereTheLayoutSaysSo) {
  // Both tables have to be emptied, because a run pays titles and transfers, and either alone
  // would give the file a payment.
  constexpr const char* kVazio =
      "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 710;"
      "DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA WHERE SEQUENCIAL_PAGAMENTO = 710";
  EnvioBanco safra(422, "CNAB 400", kVazio);
  EXPECT_TRUE(safra.Gera(GeraPagamentoEletronicoSafra));
  EXPECT_TRUE(safra.mensagens.empty()) << ::testing::PrintToString(safra.mensagens);
  // Not even a file with just its header and trailer may be left behind.
  EXPECT_TRUE(std::filesystem::is_empty(safra.base.Saida));
  // NVL turns a null status into a dash, which can be compared as text. A dash here means that the
  // run was not marked, where a run that was sent has E.
  EXPECT_EQ(safra.base.Conn
                ->SelectValue("SELECT NVL(SITUACAO, '-') FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                              "WHERE SEQUENCIAL_PAGAMENTO = 710")
                .AsString(),
            "-");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Our own payment files as their banks answer them, read back by the bank's return reader.
struct RetornoDoEnvio {
  // Keeps the database of the sent run open while the answer is read: the reader has to find the
  // payments by what is stored there.
  EnvioBanco envio;
  // Receives the lines read, in `DadosRetorno`, and the failure, if the reader had one.
  ProcessarRetornoForm form;

  // Writes the run first, so that the tests can build the bank's answer from the file really sent.
  // GoogleTest's fatal assertions cannot be used in a constructor, so a refusal is recorded here
  // and the test goes on.
  RetornoDoEnvio(int banco, const std::string& leiaute, const std::string& preparo,
                 EscritorPagamento escritor)
      : envio(banco, leiaute, preparo) {
    EXPECT_TRUE(envio.Gera(escritor)) << ::testing::PrintToString(envio.mensagens);
  }
  // The lines sent, returned as new strings: a test patches them into an answer without touching
  // the file.
  std::vector<std::string> Escritas() const {
    return LinhasArquivoBanco(envio.senha.ArquivoGerado);
  }
  // Writes `linhas` as the bank's answer, each ended by CR LF, and passes it to `leitor`. A second
  // call overwrites the file and reuses the same form.
  void Le(const std::vector<std::string>& linhas, LeitorRetorno leitor) {
    form.EditArquivo = (envio.base.Pasta / "retorno.ret").string();
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    WriteFileBytes(form.EditArquivo, bytes);
    ProcessarRetornoForm* f = &form;
    ChamaLeitorRetorno(*envio.base.Conn, &f, leitor);
    // The reader's exception is kept in the form, not thrown. It is turned into a test failure
    // here, or the tests would only see lines missing.
    if (form.Falha) ADD_FAILURE() << Falha();
  }
  // An exception pointer gives no access to its text, so it is thrown again and caught. Call it
  // only when `form.Falha` is set, as rethrowing a null pointer is undefined.
  std::string Falha() const {
    try {
      std::rethrow_exception(form.Falha);
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // The first line read for a title's modality, or null when the reader matched none. The pointer
  // leads into `form.DadosRetorno`, so it should not be kept across another Le. A transfer has 0
  // in this column and cannot be picked out by it.
  const LinhaRetorno* Da(int modalidade) const {
    for (const LinhaRetorno& r : form.DadosRetorno)
      if (r.ID_TITULO_PAGAR_MODALIDADE.AsInteger() == modalidade) return &r;
    return nullptr;
  }
};

// Safra echoes our "D" + item zero-filled to 24 digits in 38-62: each item is found by it.
TEST(RetornoDoEnvio, SafraFindsItsItemsByTheZeroFilledNumberTheWriterSent) {
  RetornoDoEnvio r(422, "CNAB 400", kPreparoSafra, GeraPagamentoEletronicoSafra);
  std::vector<std::string> retorno = {"02" + std::string(398, ' ')};
  for (const std::string& l : r.Escritas()) {
    // Only payment records whose number begins with D are answered, which are the titles. The TED
    // of the same run is left out.
    if (l[0] != '1' || l[37] != 'D') continue;
    // A blank record with just the fields the reader takes. Amount, date and status are the same
    // for all three items, so the echoed number is the only thing that tells them apart.
    std::string d(400, ' ');
    d.replace(37, 25, l.substr(37, 25));
    d.replace(107, 3, "L02");
    // 1000.00 in cents, in 13 digits, whatever was really sent for the item.
    d.replace(152, 13, "0000000100000");
    d.replace(217, 13, "0000000100000");
    d.replace(384, 6, "100325");
    retorno.push_back(d);
  }
  retorno.push_back("9" + std::string(399, ' '));
  // Header, the three titles and trailer. A letter or a position changed in the writer would show
  // up here as missing records, before the reader is tried.
  ASSERT_EQ(retorno.size(), 5u);
  // The letter and 24 digits make the 25 positions echoed.
  EXPECT_EQ(retorno[1].substr(37, 25), "D000000000000000000001201");
  r.Le(retorno, ProcessarRetornoSafra);
  std::vector<std::string> lidas;
  for (const LinhaRetorno& l : r.form.DadosRetorno)
    lidas.push_back(LinhaTabulada(l) + "\t" + l.ID_TITULO_PAGAR_MODALIDADE.AsString());
  // The reader must strip the D and the zeros, giving 1201, and reach the right modality, 9901, in
  // the last column.
  EXPECT_EQ(lidas, (std::vector<std::string>{
                       "OK\t00\t00\t00\t00\t00\t\t\t1201\t1000.00\t10/03/2025\t9901",
                       "OK\t00\t00\t00\t00\t00\t\t\t1202\t1000.00\t10/03/2025\t9902",
                       "OK\t00\t00\t00\t00\t00\t\t\t1204\t1000.00\t10/03/2025\t9904"}));
}

// A CNAB 240 bank that echoes the number of a credit zero-filled to 20 digits in 74-93.
TEST(RetornoDoEnvio, ItauAndSantanderFindACreditByItsZeroFilledNumber) {
  // The writer and the reader of each bank are tried as a pair, as both must agree on where the
  // number stands.
  const struct {
    int banco;
    const char* preparo;
    EscritorPagamento escritor;
    LeitorRetorno leitor;
  } casos[] = {
      {341, kPreparoItau, GeraPagamentoEletronicoItau, ProcessarRetornoItau},
      {33, kPreparoSantander, GeraPagamentoEletronicoSantander, ProcessarRetornoSantander},
  };
  for (const auto& c : casos) {
    RetornoDoEnvio r(c.banco, "CNAB 240", c.preparo, c.escritor);
    std::vector<std::string> retorno;
    // Taken by value: the line is changed into its answer before being stored.
    for (std::string l : r.Escritas()) {
      // Position 8 is the record type, 0 for the file header, and position 143 of that header
      // tells a return, 2, from a file sent.
      if (l[7] == '0') l[142] = '2';
      // The occurrence code 00 in positions 231-232 of each detail record, which the readers
      // report as OK.
      if (l[7] == '3') l.replace(230, 2, "00");
      // The writer left-aligns the number and pads it with blanks to 20. Only the credit's record
      // is changed to the zero-filled form, the other payments come back as written.
      if (l[7] == '3' && l[13] == 'A' && l.substr(73, 20) == "1201                ")
        l.replace(73, 20, "00000000000000001201");
      retorno.push_back(l);
    }
    r.Le(retorno, c.leitor);
    const LinhaRetorno* credito = r.Da(9901);
    ASSERT_NE(credito, nullptr) << c.banco;
    // The number is kept as the bank wrote it, zeros included. It is the search for the item that
    // has to look past them, and the title found below proves that it did.
    EXPECT_EQ(credito->NUMERO_PAGAMENTO.AsString(), "00000000000000001201") << c.banco;
    EXPECT_EQ(credito->NUMERO_TITULO.AsString(), "901") << c.banco;
  }
}

// A line for each payment of run 710 whose item shares its number 61 with the run's transfer,
// as each CNAB 240 bank that writes the bare number answers them: the number without its
// kind, the credited account telling them apart. Each line confirms its own payment.
TEST(RetornoDoEnvio, ACreditAndATransferOfTheSameNumberConfirmEachItsOwnPayment) {
  const struct {
    int banco;
    const char* codigo;
    // A std::string, not a pointer, so that it can be tested for emptiness and joined with the
    // statement that renumbers the item.
    std::string preparo;
    EscritorPagamento escritor;
    LeitorRetorno leitor;
    // The same account in each bank's arrangement: Itau has a blank before the check digit, the
    // others put the digit right after the number.
    const char* contaCredito;  // positions 18-43 of each segment A, as the bank's layout has them
    const char* contaTransferencia;
  } casos[] = {
      {341, "341", kPreparoItau, GeraPagamentoEletronicoItau, ProcessarRetornoItau,
       "00023704321 000001234567 8", "00000101234 000000055555 X"},
      {1, "001",
       "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET FINALIDADE_DOC = '98' "
       "WHERE ID_TITULO_PAGAR_MODALIDADE = 9902",
       GeraPagamentoEletronicoBrasil, ProcessarRetornoBrasil, "0002370432190000012345678 ",
       "000001012343000000055555X "},
      {33, "033", kPreparoSantander, GeraPagamentoEletronicoSantander, ProcessarRetornoSantander,
       "00023704321 0000012345678 ", "00000101234 000000055555X "},
      {356, "356", "", GeraPagamentoEletronicoReal, ProcessarRetornoREAL,
       "0002370432190000012345678 ", "000001012343000000055555X "},
      {399, "399", kPreparoHSBC, GeraPagamentoEletronicoHSBC, ProcessarRetornoHSBC,
       "00023704321 0000012345678 ", "00000101234 000000055555X "},
  };
  for (const auto& c : casos) {
    // Gives item 1201 the number 61, which the transfer already has, so that the number alone no
    // longer identifies a payment. The semicolon is added only when there is a preparation to
    // separate from.
    RetornoDoEnvio r(c.banco, "CNAB 240",
                     (c.preparo.empty() ? "" : c.preparo + ";") +
                         "UPDATE KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO SET "
                         "SEQUENCIAL_ITEM_PAGAMENTO = 61 WHERE SEQUENCIAL_ITEM_PAGAMENTO = 1201",
                     c.escritor);
    // Builds a segment A by hand. The opening fields take 17 positions, the account 26 and the
    // name 30, so they end at 73, just where the number begins. `sequencia` must have a single
    // digit and `nome` exactly 30 characters for this to hold.
    const auto credito = [&](int sequencia, const char* conta, const char* nome,
                             const char* valor) {
      std::string l(240, ' ');
      const std::string campos = std::string(c.codigo) + "00013" + "0000" +
                                 std::to_string(sequencia) + "A000" + conta + nome;
      l.replace(0, campos.size(), campos);
      // The bare number, the same in both lines, with nothing to say whether it belongs to an item
      // or a transfer.
      l.replace(73, 2, "61");
      l.replace(93, 8, "10032025");
      // The amount stands twice in the record, as sent and as settled, 15 digits in cents each.
      for (size_t p : {119, 162}) l.replace(p, 15, valor);
      l.replace(154, 8, "10032025");
      l.replace(230, 2, "00");
      return l;
    };
    const std::string a1 =
        credito(1, c.contaCredito, "JOSE ACOUGUE ME               ", "000000000150000");
    const std::string a2 =
        credito(3, c.contaTransferencia, "FRIGORIFICO ACAI LTDA         ", "000000000500000");
    // The file sent carries what the answer echoes: the accounts, names, number and date.
    std::vector<std::string> enviadas;
    // Positions 18-101: the account (26), the name (30), the number (20) and the date (8), 84 in
    // all.
    for (const std::string& l : r.Escritas())
      if (l[7] == '3' && l[13] == 'A') enviadas.push_back(l.substr(17, 84));
    // Ties the hand-made answer to the real file. Were the writer to change one of these fields,
    // the test would stop here instead of going on with an answer no bank would give.
    ASSERT_EQ(enviadas, (std::vector<std::string>{a1.substr(17, 84), a2.substr(17, 84)}))
        << c.codigo;
    // A record with only the bank's code, the lot and the record type, which fill the first 8
    // positions.
    const auto registro = [&](const char* lote, char tipo) {
      std::string l(240, ' ');
      l.replace(0, 8, std::string(c.codigo) + lote + tipo);
      return l;
    };
    std::string header = registro("0000", '0');
    header[142] = '2';
    header[180] = '0';  // HSBC: a confirmation of payments
    std::string lote = registro("0001", '1');
    lote.replace(8, 5, "C0101");
    r.Le({header, lote, a1, a2, registro("0001", '5'), registro("9999", '9')}, c.leitor);
    std::vector<std::string> lidas;
    for (const LinhaRetorno& l : r.form.DadosRetorno)
      lidas.push_back(LinhaTabulada(l) + "\t" + l.TIPO.AsString() + "\t" +
                      l.ID_TITULO_PAGAR_MODALIDADE.AsString());
    // Both lines carry the number 61, yet the first leads to title 901, kind D, and the second to
    // the transfer, kind T, which has no modality and shows 0.
    EXPECT_EQ(lidas,
              (std::vector<std::string>{
                  "OK\t00\t\t\t\t\tJOSE ACOUGUE ME\t901\t61\t1500.00\t10/03/2025\tD\t9901",
                  "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t61\t61\t5000.00\t10/03/2025\tT\t0"}))
        << c.codigo;
    // The transfer confirmed by that answer: a second answer's line for it, still crediting
    // the company's own account, matches nothing, not the item of its number.
    r.envio.base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA SET RETORNO = 'O' "
        "WHERE ID_ITEM_PAGAMENTO_TRANSF = 61");
    // The same answer read again. The credit's item was not marked, so its line still matches; the
    // transfer's line must not fall back on the item that shares its number.
    r.Le({header, lote, a1, a2, registro("0001", '5'), registro("9999", '9')}, c.leitor);
    lidas.clear();
    for (const LinhaRetorno& l : r.form.DadosRetorno)
      lidas.push_back(LinhaTabulada(l) + "\t" + l.TIPO.AsString());
    EXPECT_EQ(lidas, (std::vector<std::string>{
                         "OK\t00\t\t\t\t\tJOSE ACOUGUE ME\t901\t61\t1500.00\t10/03/2025\tD"}))
        << c.codigo;
  }
}

// Itau's segment N of each tax, 14-digit amounts where that tax's block has them, read back as
// written: title 906 (450.10, due 20/03/2025) of run 710, paid 10/03/2025.
TEST(RetornoDoEnvio, ItauReadsEachTaxSegmentWhereTheWriterPutsItsAmountsAndDates) {
  // Begins with a semicolon, to follow kPreparoItau, and ends inside the SET list, so each case
  // must complete it with its columns and the WHERE clause.
  constexpr const char* kModalidade =
      ";UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET ID_CONTRIBUINTE = '12.345.678/0001-95', ";
  const struct {
    std::string preparo;
    const char* bloco;  // positions 18-135 as written, up to the payment date
    // The due date expected from the reader. The first block has no due date of its own, only the
    // payment date, and that is what is expected there.
    const char* vencimento;
  } casos[] = {
      {std::string(kModalidade) +
           "MODALIDADE_PAGAMENTO = '17', CODIGO_PARAMETRO_PAG_INSS = '2100', "
           "EXERCICIO = '032025' WHERE ID_TITULO_PAGAR_MODALIDADE = 9906",
       "01"
       "2100"
       "032025"
       "12345678000195"
       "00000000045010"
       "00000000000000"
       "00000000000000"
       "00000000045010"
       "10032025",
       "10/03/2025"},
      {"",  // the fixture's DARF
       "02"
       "0561"
       "0"
       "12345678000195"
       "28022025"
       "00000000000012345"
       "00000000045010"
       "00000000000000"
       "00000000000000"
       "00000000045010"
       "20032025"
       "10032025",
       "20/03/2025"},
      {std::string(kModalidade) +
           "MODALIDADE_PAGAMENTO = '25', TIPO_CONTRIBUINTE = 2, EXERCICIO = '2025', "
           "RENAVAM = '1234-5678-9', UNIDADE_FEDERATIVA = 'SP', CODIGO_MUNICIPIO = '12345', "
           "PLACA = 'ABC1D23', NUMERO_PARCELA_NOTIFICACAO = '1' "
           "WHERE ID_TITULO_PAGAR_MODALIDADE = 9906",
       "07"
       "    "
       "2"
       "12345678000195"
       "2025"
       "123456789"
       "SP"
       "12345"
       "0000123"
       "1"
       "00000000045010"
       "00000000000000"
       "00000000045010"
       "20032025"
       "10032025",
       "20/03/2025"},
  };
  for (const auto& c : casos) {
    RetornoDoEnvio r(341, "CNAB 240", std::string(kPreparoItau) + c.preparo,
                     GeraPagamentoEletronicoItau);
    std::vector<std::string> retorno;
    std::string n;
    for (std::string l : r.Escritas()) {
      if (l[7] == '0') l[142] = '2';
      if (l[7] == '3') l.replace(230, 2, "00");
      // The run has one tax, title 906, so there is one segment N to keep.
      if (l[7] == '3' && l[13] == 'N') n = l;
      retorno.push_back(l);
    }
    const std::string bloco = c.bloco;
    // The blocks differ in length and in where the amounts begin, so each is compared over its own
    // length. This makes sure of what was written before the reader is asked to find it.
    ASSERT_EQ(n.substr(17, bloco.size()), bloco);
    r.Le(retorno, ProcessarRetornoItau);
    const LinhaRetorno* linha = r.Da(9906);
    ASSERT_NE(linha, nullptr) << bloco.substr(0, 2);
    // The same line for the three taxes: a reader that used one tax's positions for another would
    // show a wrong amount or date here.
    EXPECT_EQ(LinhaTabulada(*linha),
              "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t906\t1206\t450.10\t10/03/2025")
        << bloco.substr(0, 2);
    // The document's amount and the due date are not in the tabulated line, so they are checked
    // apart.
    EXPECT_DOUBLE_EQ(linha->VALOR_DOCUMENTO.AsFloat(), 450.10) << bloco.substr(0, 2);
    // The slashes are quoted in the format so that they are taken as literal text.
    EXPECT_EQ(FormatDateTime("dd\"/\"mm\"/\"yyyy", linha->DATA_VENCIMENTO.AsDateTime()),
              c.vencimento)
        << bloco.substr(0, 2);
  }
}

}  // namespace
}  // namespace kapro
