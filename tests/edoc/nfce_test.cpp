// Checkout coupons issued as NFC-e through the local e-document server: the send and the
// coupon's situations by the server's answer, the first print and the second copy, the
// cancellation, the number voiding, the discard, and the receipt log by the call's origin.
#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>

#include "core/chave_acesso.h"
#include "core/textfile.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfce_edoc.h"
#include "edoc/nfe_xml.h"
#include "edoc/texto_edoc.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

// Key of coupon `id`: number id - 88000, emission form `forma` (its 35th digit).
std::string Chave(int id, char forma = '1') {
  // Ids have to be above 88000, so that the difference gives a positive coupon number: 88001 gives
  // "1" and 88010 gives "10".
  const std::string numero = std::to_string(id - 88000);
  // The pieces add up to 44 digits: 25 fixed ones (UF 35, year and month 2612, issuer
  // 11222333000181, model 65, series 001), the number filled with zeros to nine, the emission
  // form, eight digits made of "000" and the id, and a closing 3 that is the same for each coupon.
  // For 88001 the tail is 000000001, 1, 00088001, 3. An id with more or fewer than five digits
  // would change the length.
  return "3526121122233300018165001" + std::string(9 - numero.size(), '0') + numero + forma +
         "000" + std::to_string(id) + "3";
}

// Each test gets its own server, database rows, sender and log box, and starts with nine coupons
// in typing (situation D). The sender and the tests share one connection, so a row written through
// base.Conn is seen by the next call on nfce even before a commit.
class Nfce : public ::testing::Test {
 protected:
  // Runs before the first fixture object is built: the log box is a Qt widget, and a widget can't
  // be created without an application object.
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    // The server's address goes in before setarParametrosEDocNFCe at the end of SetUp, because
    // that call refuses to go on when a setting of the server is blank.
    base.ApontaServidor(servidor.Porta());
    // Checkout 8 prints on BALCAO 01, the name the print tests expect back. The company's
    // parameters are deleted first so that a single row remains, the one with environment 2; that
    // row is why the documents carry TPAMB_B24=2 and the homologation texts.
    const std::vector<std::string> linhas = {
        "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, NFCE_IMPRESSORA, "
        "FORMA_IMPRESSAO) VALUES (8, 1, 'CAIXA 08', 'BALCAO 01', 'E')",
        "DELETE FROM KAPRO_PDV.PARAMETROS WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_PDV.PARAMETROS (CODIGO_EMPRESA, IDENTIFICACAO_AMBIENTE_NFCE) VALUES "
        "(1, 2)",
        "INSERT INTO KAPRO_PDV.DESCRICAO_SITUACAO (SITUACAO, DESCRICAO) VALUES ('A', "
        "'Autorizada')",
        "INSERT INTO KAPRO_PDV.DESCRICAO_SITUACAO (SITUACAO, DESCRICAO) VALUES ('P', 'Em "
        "Processamento')",
        "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE) VALUES (8801, "
        "'COSTELA BOVINA', 'KG')",
        "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
        "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8861, 'DINHEIRO', '01')",
    };
    for (const std::string& sql : linhas) base.Conn->ExecSQL(sql);
    // Coupons 88001 to 88009 differ just in id, number and key, except 88007, which is keyed with
    // emission form 9 for the contingency check. Coupon 88010 doesn't exist here; the golden test
    // inserts it itself.
    for (int id = 88001; id <= 88009; ++id) Cupom(id, id == 88007 ? '9' : '1');
    base.Conn->Commit();
    // Company 1, checkout 8, calls coming from the checkout. Tests that change the layout versions
    // or the origin of the log call this again.
    nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 8, TOrigemEnvio_Log::oePDV);
  }
  // Writes one coupon whose amounts many expected values come from: one item of 1.5 x 30.00 =
  // 45.00 at 18% ICMS, paid by a cash receipt of 45 with 5 of change. The overload below, with a
  // text as its second argument, reads a coupon instead of writing one.
  void Cupom(int id, char forma) {
    // The form is stored twice and the two have to agree: as a digit inside the key and as a
    // number in TIPO_EMISSAO_NFCE, where '9' - '0' gives 9.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
        "SERIE, CPF, SITUACAO, CHAVE_ACESSO, TIPO_EMISSAO_NFCE, DATA_EMISSAO, VALOR_TROCO) "
        "VALUES (:ID, 1, 8, :N, '1', '12345678909', 'D', :C, :F, SYSDATE, 5)",
        {Variant(id), Variant(id - 88000), Variant(Chave(id, forma)), Variant(forma - '0')});
    // Item and receipt ids are the coupon's id times ten, so 88003 takes 880030 and leaves 880031
    // to 880039 free for the rows a test adds to the same coupon.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
        "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
        "ALIQUOTA_ICMS, CST_PIS, CST_COFINS) VALUES (:I, :ID, 1, 8801, '5102', 1.5, 30, 0, "
        "'000', 18, '01', '01')",
        {Variant(id * 10), Variant(id)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (:R, :ID, 8861, 45, 'M')",
        {Variant(id * 10), Variant(id)});
  }
  // Takes any SQL expression over the coupon's row, not just a column name, so several columns can
  // be joined and compared in one query. A column with no value reads as an empty text.
  std::string Cupom(int id, const std::string& coluna) {
    return base.Valor("SELECT " + coluna +
                      " FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = " + std::to_string(id));
  }
  // The tests don't empty the box between calls, so a search here also finds lines written by
  // earlier sends of the same test.
  std::string Fita() const { return fita.toPlainText().toStdString(); }

  ServidorEdocLocal servidor;
  BaseEdoc base;
  // Declared after base because it is built from base's connection; members are created in this
  // order and destroyed in the reverse one.
  TNFCeEdoc nfce{*base.Conn};
  QTextEdit fita;
};

// One coupon is followed through its whole life, typing to authorised to cancelled, so each step
// depends on the one before. The voiding at the end is independent of it and uses numbers 90 to
// 95, which no coupon of the fixture holds.
TEST_F(Nfce, SentPrintedAsSecondCopyCancelledAndVoided) {
  const std::string chave = Chave(88001);
  // An empty TFormaEmissao asks for a normal send. The check is an ASSERT because without an
  // authorised coupon the prints and the cancellation below would mean nothing.
  ASSERT_TRUE(nfce.EnviarNFCe(88001, &fita, TFormaEmissao{}));
  // Three facts in one text: situation A, the transmitted mark 1, and the key unchanged by the
  // send. A missing mark would read as 0 and give "A0" before the key.
  EXPECT_EQ(Cupom(88001, "SITUACAO || NVL(ID_TRANSMITIDO, 0) || CHAVE_ACESSO"), "A1" + chave);
  EXPECT_FALSE(Cupom(88001, "NUMERO_PROTOCOLO").empty());
  EXPECT_FALSE(Cupom(88001, "DATA_AUTORIZACAO").empty());
  // The text kept on the coupon is the request's, with its format and batch lines in front of the
  // document.
  EXPECT_TRUE(Cupom(88001, "TXT2").starts_with("Formato=tx2\r\nNumLote="));
  EXPECT_NE(Cupom(88001, "RETORNO_SEFAZ").find("|AUTORIZADA|"), std::string::npos);
  // Read back from the server, so the lines below are checked as they arrived, with their CRLF
  // endings.
  const std::string tx2 = servidor.Tx2(chave);
  // The amounts follow from the fixture: 1.5 x 30.00 = 45.00, 18% of 45.00 = 8.10, and 45.00
  // received plus 5.00 of change = 50.00 in vPag_YA03. Each line is searched together with its
  // line end, so NNF_B08=1 can't be satisfied by NNF_B08=10.
  for (const std::string& linha : std::vector<std::string>{
           "INCLUIR", "ID_A03=NFCE" + chave, "MOD_B06=65", "NNF_B08=1", "TPAMB_B24=2",
           "CPF_E03=12345678909",
           "XNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
           "XPROD_I04=NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
           "VPROD_I11=45.00", "VBC_N15=45.00", "VICMS_N17=8.10", "VNF_W16=45.00", "INCLUIRPARTE=YA",
           "tPag_YA02=01", "vPag_YA03=50.00", "vTroco_YA09=5.00", "Impressora=BALCAO 01", "SALVAR"})
    EXPECT_NE(tx2.find(linha + "\r\n"), std::string::npos) << linha;
  // The log holds both the sender's own progress lines and the authority's message, the latter
  // indented by three spaces.
  EXPECT_NE(Fita().find("Início do Envio da NFCe a SEFAZ"), std::string::npos);
  EXPECT_NE(Fita().find("   Autorizado o uso da NFCe"), std::string::npos);
  // The checkout's log is kept on the coupon.
  EXPECT_NE(Cupom(88001, "LOG_OPERACAO_VENDA").find("Aguardando retorno da SEFAZ"),
            std::string::npos);

  // The server prints the authorised coupon on the batch's printer; the second copy is asked
  // for by the checkout's printer name.
  nfce.ImprimirNFCe(chave, &fita);
  auto impressoes = servidor.Impressoes();
  // One print came from the send itself and one from ImprimirNFCe. The count is asserted because
  // the list is indexed below.
  ASSERT_EQ(impressoes.size(), 2u);
  for (const auto& i : impressoes) {
    EXPECT_EQ(i.Chave, chave);
    EXPECT_EQ(i.Impressora, "BALCAO 01");
    EXPECT_FALSE(i.Pdf);
  }
  // Only the free text tells the copies apart: the print made by the send has none, the one asked
  // for afterwards is marked.
  EXPECT_EQ(impressoes[0].TextoLivre, "");
  EXPECT_EQ(impressoes[1].TextoLivre, "SEGUNDA VIA");

  // The request list is emptied before each operation under test, so that front() is the first
  // request of that operation and not one left from the send.
  servidor.LimpaPedidos();
  nfce.CancelarNFCe(88001, chave, "Cliente desistiu da compra", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(servidor.Situacao(chave), "CANCELADA");
  // The four columns are joined with bars, so a value that lands in the wrong column fails as well
  // as a missing one. SITUACAO_WS_OFFLINE is set to P by the cancellation.
  EXPECT_EQ(Cupom(88001,
                  "SITUACAO || '|' || CANCELAMENTO_MOTIVO || '|' || CANCELAMENTO_USER || "
                  "'|' || SITUACAO_WS_OFFLINE"),
            "C|Cliente desistiu da compra|DEMO|P");
  EXPECT_FALSE(Cupom(88001, "CANCELAMENTO_PROTOCOLO").empty());
  // Kept as a copy, since the list is cleared again further down.
  const auto cancela = servidor.Pedidos().front();
  EXPECT_EQ(cancela.Caminho, "/ManagerAPIWeb/nfce/cancela");
  // The same fourteen digits that stand in the key after the year and month.
  EXPECT_EQ(cancela.Campo("CNPJ"), "11222333000181");
  EXPECT_EQ(cancela.Campo("Justificativa"), "Cliente desistiu da compra");
  EXPECT_NE(Fita().find("   Evento Registrado e Vinculado a NFCe!"), std::string::npos);
  // Only an authorised coupon is cancelled.
  ui::RecordingDialogs dialogs;
  // In force until the end of the test. It is declared after the recorder it points to, so it is
  // undone first.
  ui::ScopedDialogs escopo{dialogs};
  servidor.LimpaPedidos();
  // The coupon is in situation C by now, so this second attempt has to stop at the check of the
  // situation: one message, and no request to the server.
  nfce.CancelarNFCe(88001, chave, "Outra vez", &fita, "DEMO", TTipoEnvioNFCe::teNFCE);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na "
            "situação \"Autorizada\"!");
  EXPECT_TRUE(servidor.Pedidos().empty());

  servidor.LimpaPedidos();
  // Here the answer comes back as a value, with the server's code in codigoRetorno; a rejection
  // takes another way out, as the next call shows.
  const TRetornoManager inutilizada = nfce.InutilizarNFCe(
      "1", "90", "95", "Numeros pulados por falha", true, TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(inutilizada.codigoRetorno, "102");
  const auto inutiliza = servidor.Pedidos().front();
  EXPECT_EQ(inutiliza.Caminho, "/ManagerAPIWeb/nfce/inutiliza");
  EXPECT_EQ(inutiliza.Campo("NFIni") + "-" + inutiliza.Campo("NFFin"), "90-95");
  // The very same call is repeated with the server told to reject it, so the only difference
  // between the two outcomes is the answer.
  servidor.RoteirizaInutilizacao(ServidorEdocLocal::Inutilizacao::Rejeitada);
  try {
    nfce.InutilizarNFCe("1", "90", "95", "Numeros pulados por falha", true, TTipoEnvioNFCe::teNFCE);
    // Reached only if nothing was thrown. FAIL leaves the test by returning, so the catch below
    // doesn't take it for the expected exception.
    FAIL();
  } catch (const Exception& e) {
    // The text of the exception is exactly the server's reason, with no prefix added.
    EXPECT_STREQ(e.what(), "Rejeição: Um número da faixa já foi utilizado");
  }
}

// The payment groups: cash with its change; a terminal card sale with its operator's tax
// number, brand and authorisation (a sale the terminal cancelled is left out); a typed card
// payment whose operator is found by network and administrator.
TEST_F(Nfce, CardPaymentsNameOperatorBrandAndAuthorisation) {
  // Four receipts end up on coupon 88003. The fixture's cash one is 880030; 880031 has a single
  // CRT terminal record and stays; 880032 has a CRT and a CNC, which makes it the cancelled sale;
  // 880033 is typed and has no operator id, so its operator has to be found from REDE and "Elo
  // Debito", which matches "ELO DEBITO" in spite of the letter case.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
           "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8862, 'CARTAO CREDITO', '03')",
           "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
           "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8863, 'CARTAO DEBITO', '04')",
           "INSERT INTO KAPRO_PDV.OPERADORA_CARTAO (ID_OPERADORA_CARTAO, DESCRICAO, REDE, CNPJ) "
           "VALUES (8871, 'CIELO MASTERCARD', 'CIELO', '01027058000191')",
           "INSERT INTO KAPRO_PDV.OPERADORA_CARTAO (ID_OPERADORA_CARTAO, DESCRICAO, REDE, CNPJ) "
           "VALUES (8872, 'ELO DEBITO', 'REDE', '01425787000104')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
           "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, ID_OPERADORA_CARTAO, CODIGO_AUTORIZACAO) VALUES "
           "(880031, 88003, 8862, 20, 'T', 8871, 'A1B2C3')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
           "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, ID_OPERADORA_CARTAO, CODIGO_AUTORIZACAO) VALUES "
           "(880032, 88003, 8862, 20, 'T', 8871, 'X9')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
           "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, TIPO_PAGAMENTO, REDE, NOME_ADMINISTRADORA, "
           "CODIGO_AUTORIZACAO) VALUES (880033, 88003, 8863, 10, 'M', 3, 'REDE', 'Elo Debito', "
           "'998877')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
           "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (1, 880031, 'CRT')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
           "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (2, 880032, 'CRT')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
           "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (3, 880032, 'CNC')"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  ASSERT_TRUE(nfce.EnviarNFCe(88003, &fita, TFormaEmissao{}));
  const std::string tx2 = servidor.Tx2(Chave(88003));
  // The span runs from the first opening line to the last closing one, so the comparison covers
  // all the groups at once and a group too many would also fail.
  const size_t inicio = tx2.find("INCLUIRPARTE=YA");
  const size_t fim = tx2.rfind("SALVARPARTE=YA\r\n");
  // A missing closing line has to stop the test here, because the length computed next would be
  // meaningless.
  ASSERT_NE(fim, std::string::npos);
  // The 16 added to the length is the closing line itself: 14 characters of "SALVARPARTE=YA" and
  // its CRLF. In the groups, origin T gives tpIntegra 1 and origin M gives 2. "CIELO MASTERCARD"
  // also contains the letters ELO and still gets brand 02 and not 06, which is what the search by
  // longest name protects. The cancelled sale, with authorisation X9, must not show up.
  EXPECT_EQ(tx2.substr(inicio, fim + 16 - inicio),
            "INCLUIRPARTE=YA\r\ntPag_YA02=01\r\nvPag_YA03=50.00\r\nvTroco_YA09=5.00\r\n"
            "SALVARPARTE=YA\r\n"
            "INCLUIRPARTE=YA\r\ntPag_YA02=03\r\nvPag_YA03=20.00\r\ntpIntegra_YA04a=1\r\n"
            "CNPJ_YA05=01027058000191\r\ntBand_YA06=02\r\ncAut_YA07=A1B2C3\r\n"
            "SALVARPARTE=YA\r\n"
            "INCLUIRPARTE=YA\r\ntPag_YA02=04\r\nvPag_YA03=10.00\r\ntpIntegra_YA04a=2\r\n"
            "CNPJ_YA05=01425787000104\r\ntBand_YA06=06\r\ncAut_YA07=998877\r\n"
            "SALVARPARTE=YA\r\n");

  // The brands by their names, the longest name first.
  const std::pair<const char*, const char*> bandeiras[] = {{"Visa Electron", "01"},
                                                           {"AMERICAN EXPRESS", "03"},
                                                           {"American Card Express", "03"},
                                                           {"HIPERCARD BANCO", "07"},
                                                           {"HIPER", "17"},
                                                           {"ALELO", "10"},
                                                           {"DINERS", "99"},
                                                           {"Ticket Alimentacao", "27"},
                                                           {"VR BENEFICIOS", "26"},
                                                           {"", "99"}};
  // The pairs cover the traps of a search by part of the name: "HIPERCARD BANCO" contains HIPER
  // but gives 07, not 17; "American Card Express" has a word in the middle and still gives 03;
  // "Ticket Alimentacao" shows that letter case doesn't matter. DINERS comes out as 99.
  for (const auto& [nome, codigo] : bandeiras)
    EXPECT_EQ(TNFCeEdoc::BandeiraCartao(nome), codigo) << nome;
}

// From technical note 2023.004 (version 1.11) on, a card payment also names its payer
// institution, the operator's tax number with its UF (both, or neither when the UF is not
// known), and the issuer as receiver.
TEST_F(Nfce, TheCardsPayerAndReceiverFromTechnicalNote2023004) {
  // The two card payments differ where the new fields depend on it: operator 8871 has a UF and
  // 8872 has none. The typed payment names its operator by id here, so no search by network is
  // involved.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
           "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8862, 'CARTAO CREDITO', '03')",
           "INSERT INTO KAPRO_PDV.OPERADORA_CARTAO (ID_OPERADORA_CARTAO, DESCRICAO, REDE, CNPJ, "
           "UF) VALUES (8871, 'CIELO MASTERCARD', 'CIELO', '01027058000191', 'SP')",
           "INSERT INTO KAPRO_PDV.OPERADORA_CARTAO (ID_OPERADORA_CARTAO, DESCRICAO, REDE, CNPJ) "
           "VALUES (8872, 'ELO CREDITO', 'REDE', '01425787000104')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
           "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, ID_OPERADORA_CARTAO, CODIGO_AUTORIZACAO) VALUES "
           "(880031, 88003, 8862, 20, 'T', 8871, 'A1B2C3')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
           "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, TIPO_PAGAMENTO, ID_OPERADORA_CARTAO, "
           "CODIGO_AUTORIZACAO) VALUES (880032, 88003, 8862, 10, 'M', 3, 8872, '998877')",
           "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
           "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (1, 880031, 'CRT')"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  // Builds the document anew on each call without sending it, so the same coupon can be compared
  // before and after the technical note's row is inserted.
  const auto pagamentos = [this] {
    std::string texto;
    bool dentro = false;
    for (const std::string& l : nfce.gerarTX2NFCe(88003, TTipoEnvioNFCe::teNFCE)) {
      // The flag turns on at an opening line before the text is added, and turns off at a closing
      // line after it is added. Both border lines are therefore kept and what lies between or
      // outside the groups is dropped.
      dentro = dentro || l == "INCLUIRPARTE=YA";
      if (dentro) texto += l + "\n";
      dentro = dentro && l != "SALVARPARTE=YA";
    }
    return texto;
  };
  // Expected unchanged in both comparisons: the note adds nothing to a cash payment.
  const std::string dinheiro =
      "INCLUIRPARTE=YA\ntPag_YA02=01\nvPag_YA03=50.00\nvTroco_YA09=5.00\nSALVARPARTE=YA\n";
  // With no row for the note, neither payment has a payer or a receiver, although operator 8871
  // already has its UF.
  EXPECT_EQ(pagamentos(),
            dinheiro +
                "INCLUIRPARTE=YA\ntPag_YA02=03\nvPag_YA03=20.00\ntpIntegra_YA04a=1\n"
                "CNPJ_YA05=01027058000191\ntBand_YA06=02\ncAut_YA07=A1B2C3\nSALVARPARTE=YA\n"
                "INCLUIRPARTE=YA\ntPag_YA02=03\nvPag_YA03=10.00\ntpIntegra_YA04a=2\n"
                "CNPJ_YA05=01425787000104\ntBand_YA06=06\ncAut_YA07=998877\nSALVARPARTE=YA\n");

  // The row has to fit the document in model and environment: 65 is the NFC-e, and H goes with
  // environment 2 of the fixture. Its date is in the past, so the note is in force at once.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
      "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (8892, '2023.004', 1.11, '65', 'H', "
      "TO_DATE('01/09/2024', 'DD/MM/YYYY'))");
  base.Conn->Commit();
  // The new row alone changes the result; the parameters are not loaded again. The first card
  // gains CNPJPag and UFPag. The second, whose operator has no UF, gets neither, but it still
  // names the receiver, the company's own tax number 11222333000181.
  EXPECT_EQ(pagamentos(),
            dinheiro +
                "INCLUIRPARTE=YA\ntPag_YA02=03\nvPag_YA03=20.00\nCNPJPag_YA03c=01027058000191\n"
                "UFPag_YA03d=SP\ntpIntegra_YA04a=1\nCNPJ_YA05=01027058000191\ntBand_YA06=02\n"
                "cAut_YA07=A1B2C3\nCNPJReceb_YA07a=11222333000181\nSALVARPARTE=YA\n"
                "INCLUIRPARTE=YA\ntPag_YA02=03\nvPag_YA03=10.00\ntpIntegra_YA04a=2\n"
                "CNPJ_YA05=01425787000104\ntBand_YA06=06\ncAut_YA07=998877\n"
                "CNPJReceb_YA07a=11222333000181\nSALVARPARTE=YA\n");
  // In the layout's places: the payer after the amount, the receiver last in the card.
  ASSERT_TRUE(nfce.EnviarNFCe(88003, &fita, TFormaEmissao{}));
  // In the XML the payer's two fields stand outside the card element and the receiver inside it, a
  // difference the flat tx2 lines can't show.
  const std::string xml = servidor.Xml(Chave(88003));
  EXPECT_NE(xml.find("<vPag>20.00</vPag><CNPJPag>01027058000191</CNPJPag><UFPag>SP</UFPag><card>"
                     "<tpIntegra>1</tpIntegra><CNPJ>01027058000191</CNPJ><tBand>02</tBand>"
                     "<cAut>A1B2C3</cAut><CNPJReceb>11222333000181</CNPJReceb></card>"),
            std::string::npos)
      << xml;
}

// The layout versions: the NF-e's (company) decides the header's term of payment, the date
// field, the FCP totals, the NF-e's payment groups and the change after the document; the
// NFC-e's decides the consumer's indicator and the change inside the cash payment.
TEST_F(Nfce, LayoutVersionsOfTheCouponsTx2) {
  // One pair of layout versions and what the document must and must not contain. An entry with "="
  // is a whole line; one without it is a field name and stands for that field with any value.
  struct Caso {
    const char *nfe, *nfce;
    TTipoEnvioNFCe tipo;
    std::vector<std::string> com, sem;
    std::string fim;  // the lines from "SALVAR" on
  };
  const auto NFe = TTipoEnvioNFCe::TeNFE;
  const auto NFCe = TTipoEnvioNFCe::teNFCE;
  // Follow the 5.00 of change through the cases. With the NFC-e on 4.00 it is inside the cash
  // payment, 45.00 + 5.00 = 50.00. With 3.00 or 3.10 the payment stays at 45.00 and has no change
  // field. With the company's NF-e on 3.10 it comes as ValorTroco after SALVAR, for either
  // document type. Under 4.00/3.00 neither place has it. VERSAO_A02 takes the version of the
  // document's own type.
  const Caso casos[] = {
      {"4.00",
       "4.00",
       NFCe,
       {"VERSAO_A02=4.00", "INDIEDEST_E16A=9", "VICMSDESON_W04A=0.00", "VFCP_W04H=0.00",
        "VFCPST_W06A=0.00", "VFCPSTRET_W06B=0.00", "VIPIDEVOL_W12A=0", "vPag_YA03=50.00",
        "vTroco_YA09=5.00"},
       {"INDPAG_B05=0", "DEMI_B09"},
       "SALVAR"},
      {"3.10",
       "4.00",
       NFe,
       {"ID_A03=NFE" + Chave(88001), "VERSAO_A02=3.10", "INDPAG_B05=0"},
       {"VFCP_W04H", "VICMSDESON_W04A", "VFCPST_W06A", "VIPIDEVOL_W12A", "INCLUIRPARTE=YA",
        "DEMI_B09"},
       "SALVAR\nValorTroco=5.00"},
      {"2.00",
       "4.00",
       NFe,
       {"VERSAO_A02=2.00", "VFCP_W04H=0.00"},
       {"DHEMI_B09", "INCLUIRPARTE=YA", "INDPAG_B05"},
       "SALVAR"},
      {"4.00",
       "3.00",
       NFCe,
       {"VERSAO_A02=3.00", "vPag_YA03=45.00"},
       {"INDIEDEST_E16A", "vTroco_YA09", "INDPAG_B05"},
       "SALVAR"},
      // An NFC-e under a company on NF-e 3.10: its payments stay, the change follows it.
      {"3.10",
       "3.10",
       NFCe,
       {"VERSAO_A02=3.10", "INDPAG_B05=0", "INCLUIRPARTE=YA", "vPag_YA03=45.00",
        "INDIEDEST_E16A=9"},
       {"VICMSDESON_W04A", "vTroco_YA09"},
       "SALVAR\nValorTroco=5.00"},
  };
  for (const Caso& c : casos) {
    // The two versions live in different tables: the NF-e's in the company's e-document
    // parameters, the NFC-e's in the checkout's.
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_XML = :V WHERE CODIGO_EMPRESA = 1",
                       {Variant(std::string(c.nfe))});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_PDV.PARAMETROS SET VERSAO_XML_NFCE = :V WHERE CODIGO_EMPRESA = 1",
        {Variant(std::string(c.nfce))});
    base.Conn->Commit();
    // Loaded again for each case, so that the document is built with the pair of versions just
    // written.
    nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 8, TOrigemEnvio_Log::oePDV);
    const std::vector<std::string> tx2 = nfce.gerarTX2NFCe(88001, c.tipo);
    const std::string rotulo = std::string(c.nfe) + "/" + c.nfce;
    // A bare name is matched from the start of the line up to its "=", so DEMI_B09 is not found in
    // a DHEMI_B09 line. An entry with a value has to equal the whole line.
    const auto tem = [&tx2](const std::string& linha) {
      return std::any_of(tx2.begin(), tx2.end(), [&linha](const std::string& l) {
        return linha.find('=') == std::string::npos ? l.starts_with(linha + "=") : l == linha;
      });
    };
    for (const std::string& linha : c.com) EXPECT_TRUE(tem(linha)) << rotulo << " " << linha;
    for (const std::string& linha : c.sem) EXPECT_FALSE(tem(linha)) << rotulo << " " << linha;
    // Compares whole lines, so SALVARITEM and SALVARPARTE=YA, which come earlier, are not mistaken
    // for the end of the document.
    const auto salvar = std::find(tx2.begin(), tx2.end(), "SALVAR");
    // Without this stop, a document that was never closed would just give an empty ending.
    ASSERT_NE(salvar, tx2.end()) << rotulo;
    std::string fim;
    // Joins the closing line and whatever follows it with line feeds, none in front: "SALVAR"
    // alone, or "SALVAR", a line feed and "ValorTroco=5.00".
    for (auto l = salvar; l != tx2.end(); ++l) fim += (fim.empty() ? "" : "\n") + *l;
    EXPECT_EQ(fim, c.fim) << rotulo;
  }
  // On credit at the store: the term of payment 1.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
      "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8865, 'CREDITO LOJA', '05')");
  // Changes the form of the coupon's only receipt from cash to store credit.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM_RECEBIMENTO SET ID_FORMA_PAGAMENTO = 8865 WHERE ID_CUPOM = 88001");
  base.Conn->Commit();
  // Still runs with the versions of the last case, 3.10 and 3.10. That matters: the company's 3.10
  // is what makes the term of payment appear at all, and with cash it was 0.
  const std::vector<std::string> tx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::teNFCE);
  EXPECT_NE(std::find(tx2.begin(), tx2.end(), "INDPAG_B05=1"), tx2.end());
}

// The item tax groups of a coupon: ICMS 00 with PIS/COFINS by rate, 60 with untaxed
// contributions, CSOSN 102 with a discount, 20 with base reduction and FCP; the totals sum them.
// The golden was written from the layout and the coupon below.
TEST_F(Nfce, ItemTaxGroupsAndTotalsEqualTheGolden) {
  // The items are worth 2 x 10 = 20, 1 x 15 = 15, 3 x 5 less 1 of discount = 14, and 100. The
  // first gives only the rates of its contributions, leaving the amounts to be worked out. The
  // last brings its own bases and values: 0.65% of 100 = 0.65 and 3% of 100 = 3.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) "
           "VALUES (8890, '2202.10.00')",
           "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE, "
           "ID_CLASSIFICACAO_FISCAL, CEST) VALUES (8802, 'REFRIGERANTE COLA 2L', 'UN', 8890, "
           "'03.007.00')",
           "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
           "SERIE, CPF, SITUACAO, CHAVE_ACESSO, TIPO_EMISSAO_NFCE, DATA_EMISSAO) VALUES (88010, "
           "1, 8, 10, '1', '12345678909', 'D', NULL, 1, SYSDATE)",
           "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
           "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
           "ALIQUOTA_ICMS, CST_PIS, ALIQUOTA_PIS, CST_COFINS, ALIQUOTA_COFINS) VALUES (880101, "
           "88010, 1, 8802, '5405', 2, 10, 0, '000', 18, '01', 1.65, '01', 7.6)",
           "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
           "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
           "CST_PIS, CST_COFINS) VALUES (880102, 88010, 2, 8802, '5405', 1, 15, 0, '060', '06', "
           "'06')",
           "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
           "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, ORIGEM, "
           "CODIGO_ICMS, CST_PIS, ALIQUOTA_PIS, CST_COFINS, ALIQUOTA_COFINS) VALUES (880103, "
           "88010, 3, 8801, '5102', 3, 5, 1, 0, '102', '49', 0, '49', 0)",
           "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
           "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
           "ALIQUOTA_ICMS, REDUCAO_BASE_ICMS, ALIQUOTA_FCP, CST_PIS, BASE_PIS, ALIQUOTA_PIS, "
           "VALOR_PIS, CST_COFINS, BASE_COFINS, ALIQUOTA_COFINS, VALOR_COFINS) VALUES (880104, "
           "88010, 4, 8801, '5102', 1, 100, 0, '020', 12, 40, 2, '01', 100, 0.65, 0.65, '01', 100, "
           "3, 3)",
       })
    base.Conn->ExecSQL(sql);
  // The coupon is inserted without a key and receives it here, where it can be computed by Chave.
  // No commit is needed, since the document is read through the same connection.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET CHAVE_ACESSO = :C WHERE ID_CUPOM = 88010",
                     {Variant(Chave(88010))});
  const std::vector<std::string> tx2 = nfce.gerarTX2NFCe(88010, TTipoEnvioNFCe::teNFCE);
  // The slice goes from the first total to the end of the last item; in the tx2 the totals stand
  // before the items. The last SALVARITEM is searched from the back, and base() of that reverse
  // position points just after it, so the line itself is included.
  const auto inicio = std::find_if(tx2.begin(), tx2.end(),
                                   [](const std::string& l) { return l.starts_with("VBC_W03="); });
  const auto fim = std::find(tx2.rbegin(), tx2.rend(), "SALVARITEM").base();
  // Guards the slice. If there were no SALVARITEM, fim would be the beginning of the document and
  // the comparison inicio < fim would fail instead of building an invalid range.
  ASSERT_TRUE(inicio != tx2.end() && inicio < fim);
  // Compared line by line and in order, so a field that moves counts as a difference too.
  EXPECT_EQ(std::vector<std::string>(inicio, fim), LinhasGolden("nfce_88010_itens.tx2"));
}

// The header's issuer and operation come from the data: Campinas (3509502) as the town of the
// event and of the issuer, the phone 1932145000 in twelve digits less the first (01932145000),
// regime 3, and the nature of the larger operation: 5102 (1.5 x 30.00 = 45.00) over 5405 (2 x
// 10.00 = 20.00), by its code and name.
TEST_F(Nfce, TheHeaderTakesTheIssuersTownPhoneRegimeAndTheNatureOfOperation) {
  // The town is "Campinas" in the table and "CAMPINAS" in the company, so the match must not
  // depend on letter case. The added item has its own id and sequence 91, away from the fixture's
  // item, and both stay on the coupon: two operations compete for the header's nature.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
           "(5102, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS')",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(88099, 'Campinas', 'SP', 3509502)",
           "UPDATE KAPRO_FIS.EMPRESA SET CIDADE = 'CAMPINAS', UF = 'SP', FONE = '(19) 3214-5000', "
           "CRT = 3 WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
           "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
           "CST_PIS, CST_COFINS) VALUES (880191, 88001, 91, 8801, '5405', 2, 10, 0, '060', '06', "
           "'06')",
       })
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  const std::vector<std::string> tx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::teNFCE);
  // The issuer's phone is filled with zeros on the left, (19) 3214-5000 becoming 01932145000; the
  // consumer's FONE_E16 in the last test has just its digits.
  for (const char* linha :
       {"NATOP_B04=5102 VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS",
        "CMUNFG_B12=3509502", "CMUN_C10=3509502", "FONE_C16=01932145000", "CRT_C21=3"})
    EXPECT_NE(std::find(tx2.begin(), tx2.end(), linha), tx2.end()) << linha;
}

// An NF-e from the checkout carries the item's IPI; an NFC-e never does. The ST group comes from
// the item's own ST values and enters the note's total.
TEST_F(Nfce, IpiOnlyOnTheCheckoutsNFeAndTheStGroup) {
  // The ST values fit the coupon's one item: 45.00 with a margin of 40% gives the base 63.00, 18%
  // of it is 11.34, and less the item's own ICMS of 8.10 leaves 3.24. The row also has IPI data,
  // so its absence from the NFC-e below comes from the document type and not from missing data.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM_ITEM SET CODIGO_ICMS = '010', MODALIDADE_ICMS_ST = 4, MVA_ICMS_ST "
      "= 40, BASE_ICMS_ST = 63, ALIQUOTA_ICMS_ST = 18, VALOR_ICMS_ST = 3.24, CST_IPI = '50', "
      "ALIQUOTA_IPI = 10 WHERE ID_CUPOM = 88001");
  const auto tem = [](const std::vector<std::string>& tx2, const std::string& linha) {
    return std::find(tx2.begin(), tx2.end(), linha) != tx2.end();
  };
  // Both documents are built from the same rows and nothing is sent, so any difference between
  // them comes from the type asked for.
  const std::vector<std::string> nfceTx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::teNFCE);
  const std::vector<std::string> nfeTx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::TeNFE);
  for (const char* linha :
       {"CST_N12=10", "MODBCST_N18=4", "PMVAST_N19=40.00", "VBCST_N21=63.00", "PICMSST_N22=18.00",
        "VICMSST_N23=3.24", "VBCST_W05=63.00", "VST_W06=3.24"}) {
    EXPECT_TRUE(tem(nfceTx2, linha)) << linha;
    EXPECT_TRUE(tem(nfeTx2, linha)) << linha;
  }
  // 45.00 of goods plus 3.24 of ST, and on the NF-e 4.50 of IPI.
  EXPECT_TRUE(tem(nfceTx2, "VNF_W16=48.24"));
  // The total 48.24 leaves the IPI out, and so must the item's lines.
  EXPECT_FALSE(tem(nfceTx2, "CST_O09=50"));
  EXPECT_TRUE(tem(nfeTx2, "VNF_W16=52.74"));
  // 10% of 45.00 = 4.50, once in the item and once in the totals. The framing code 999 is not in
  // the rows of this test; the sender supplies it.
  for (const char* linha : {"CENQ_O06=999", "CST_O09=50", "vBC_O10=45.00", "pIPI_O13=10.00",
                            "vIPI_O14=4.50", "VIPI_W12=4.50"})
    EXPECT_TRUE(tem(nfeTx2, linha)) << linha;
}

// The purchase intermediary of the coupon's order category: declared, named in the card
// payment and in its own group only while technical note 2020.006 is in force (for a sale in
// presence, its version 1.10 too); before the note's date the codes of payment 16 to 19 are
// refused.
TEST_F(Nfce, TheIntermediaryOnlyWhileTheTechnicalNoteIsInForce) {
  // Four coupons get the category with the intermediary because each is sent once: a coupon that
  // has been authorised is no longer in typing and would be refused. Coupon 88006 has its payment
  // changed to code 17 for the refusal at the end.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
           "UTILIZA_INTERMEDIADOR, CNPJ_INTERMEDIADOR, IDENTIFICACAO_PERFIL) VALUES (8890, 1, "
           "'03007331000141', 'LOJA-FRIGO-88')",
           "UPDATE KAPRO_PDV.CUPOM SET SEQUENCIAL_CATEGORIA_PEDIDO = 8890 WHERE ID_CUPOM IN "
           "(88004, 88005, 88006, 88008)",
           "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
           "CODIGO_FORMA_PGTO_SEFAZ) VALUES (8864, 'PIX', '17')",
           "UPDATE KAPRO_PDV.CUPOM_RECEBIMENTO SET ID_FORMA_PAGAMENTO = 8864 WHERE ID_CUPOM = "
           "88006"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  // The note's version `versao` in force since 05/04/2021 for model 65 in homologation.
  const auto vigente = [this](int id, double versao) {
    // Adds a row and leaves the earlier ones, so after the second call versions 1.00 and 1.10
    // exist side by side.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.NOTA_TECNICA_VIGENCIA (ID_NOTA_TECNICA_VIGENCIA, CODIGO, VERSAO, "
        "MODELO, AMBIENTE, DATA_VIGENCIA) VALUES (:ID, '2020.006', :V, '65', 'H', "
        "TO_DATE('05/04/2021', 'DD/MM/YYYY'))",
        {Variant(id), Variant(versao)});
    base.Conn->Commit();
  };
  // Not in force, then in force only from version 1.00: a coupon sold in presence declares
  // its intermediary from the note's version 1.10 on.
  std::string tx2;
  // Coupon 88004 is sent with no row for the note and 88005 with version 1.00 in force. Both go
  // out, and neither may say anything about an intermediary.
  for (int cupom : {88004, 88005}) {
    if (cupom == 88005) vigente(8891, 1);
    ASSERT_TRUE(nfce.EnviarNFCe(cupom, &fita, TFormaEmissao{}));
    tx2 = servidor.Tx2(Chave(cupom));
    EXPECT_EQ(tx2.find("indIntermed_B25c"), std::string::npos) << tx2;
    // The group with the intermediary's data has to be missing along with the indicator; one
    // without the other would be half a declaration.
    EXPECT_EQ(tx2.find("INCLUIRPARTE=YB"), std::string::npos);
  }
  vigente(8892, 1.10);
  ASSERT_TRUE(nfce.EnviarNFCe(88008, &fita, TFormaEmissao{}));
  tx2 = servidor.Tx2(Chave(88008));
  // The search spans neighbouring lines, so it also checks the place: the indicator comes right
  // after the one for presence, and the group YB right after the last payment.
  EXPECT_NE(tx2.find("\r\nINDPRES_B25B=1\r\nindIntermed_B25c=1\r\n"), std::string::npos);
  EXPECT_NE(tx2.find("SALVARPARTE=YA\r\nINCLUIRPARTE=YB\r\nCNPJ_YB02=03007331000141\r\n"
                     "idCadIntTran_YB03=LOJA-FRIGO-88\r\nSALVARPARTE=YB\r\n"),
            std::string::npos)
      << tx2;

  // The note starts tomorrow: the coupon paid by code 17 is not sent.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = SYSDATE + 1 WHERE "
      "ID_NOTA_TECNICA_VIGENCIA = 8891");
  base.Conn->Commit();
  // Only row 8891, version 1.00, was moved to tomorrow; 8892 has been in force since 2021. The
  // refusal of code 17 therefore goes by the first version's date.
  EXPECT_FALSE(nfce.EnviarNFCe(88006, &fita, TFormaEmissao{}));
  // The message is searched without its ending, which holds a date that changes with the day of
  // the run.
  EXPECT_NE(Fita().find("   Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só "
                        "estarão válidos a partir do dia "),
            std::string::npos);
  // The server has no document under this key: the refusal came before anything was handed over.
  EXPECT_TRUE(servidor.Tx2(Chave(88006)).empty());
}

// The preview: the PDF the server's NF-e print makes of the key, fetched and opened here; the
// NF-e service's status read from its text.
TEST_F(Nfce, PreviewAndTheNFeServiceStatus) {
  const std::string chave = Chave(88002);
  // The coupon has to be at the server before the preview, because the PDF is requested by key and
  // not built from the database.
  ASSERT_TRUE(nfce.EnviarNFCe(88002, &fita, TFormaEmissao{}));
  // Records the files the code asks to open, so no viewer starts during the test.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
  servidor.LimpaPedidos();
  nfce.PreviewNFCe(chave, &fita);
  // Asserted because the file's path is read from the list in the next lines.
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(dialogs.opened[0].ends_with(chave + ".pdf")) << dialogs.opened[0];
  // Reads the saved file, to show that the server's bytes reached the disk and not just a name.
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  // The coupon is an NFC-e, yet its preview goes through the NF-e address.
  EXPECT_EQ(servidor.Pedidos().front().Caminho, "/ManagerAPIWeb/nfe/imprime");
  // The last print on record is this one; the send's own print is before it in the list.
  EXPECT_TRUE(servidor.Impressoes().back().Pdf);
  EXPECT_NE(Fita().find("  Gerando PDF..."), std::string::npos);

  // The server mode logs nothing for an XML asked without a key.
  const size_t linhas = fita.document()->lineCount();
  nfce.RecuperarXMLNFCe("", &fita, 88002, TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(fita.document()->lineCount(), linhas);

  // Uses no coupon: the answer is about the service, and the same parsing is tried with other
  // texts in NfceStatus below.
  const TStatusNFCe s = nfce.ConsultarStatusNFe(&fita);
  EXPECT_EQ(servidor.Pedidos().back().Caminho, "/ManagerAPIWeb/nfe/status");
  EXPECT_EQ(s.Ambiente, "=Homologação");  // the sign kept
  EXPECT_EQ(s.SitSefaz, "Serviço em Operação");
  EXPECT_NE(Fita().find("   [Status]"), std::string::npos);
}

// The authorised XML kept as the key's file and shown on request; the company's contingency
// reasons offered with none chosen.
TEST_F(Nfce, XmlOfAnAuthorisedCouponAndTheContingencyReasons) {
  ASSERT_TRUE(nfce.EnviarNFCe(88001, &fita, TFormaEmissao{}));
  const std::filesystem::path pasta = base.Pasta / "xml";
  std::filesystem::create_directories(pasta);
  ui::FixedEnvironment ambiente;
  // The folder ends with a slash, and the file is expected directly inside it under the key's
  // name.
  ambiente.tempFolder = pasta.string() + "/";
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  ui::RecordingDialogs dialogs;
  // Queued before the call, which asks whether the file should be shown. The test follows the path
  // where the user agrees.
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ScopedDialogs escopo{dialogs};
  // The coupon's id is passed beside the key; the question names it as 88001.
  nfce.RecuperarXMLNFCe(Chave(88001), &fita, 88001, TTipoEnvioNFCe::teNFCE);
  const std::filesystem::path arquivo = pasta / (Chave(88001) + ".xml");
  const std::string xml = ReadFileBytes(arquivo);
  // The whole document: the coupon's NF-e as sent and its authorisation.
  EXPECT_TRUE(xml.starts_with(
      "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "));
  EXPECT_NE(xml.find("<chNFe>" + Chave(88001) + "</chNFe>"), std::string::npos);
  EXPECT_TRUE(xml.ends_with("</protNFe></nfeProc>"));
  // Exactly one file was opened, the one that was saved.
  EXPECT_EQ(dialogs.opened, std::vector<std::string>{arquivo.string()});
  EXPECT_EQ(dialogs.Messages().at(0).text,
            "Deseja visualizar o arquivo XML referente ao cupom nº 88001?");

  QComboBox motivos;
  nfce.CarregarMotivosContingenciaNFCe(motivos);
  // Asserted first, since the text of the second entry is read next.
  ASSERT_EQ(motivos.count(), 2);
  EXPECT_EQ(motivos.itemText(1).toStdString(), "Serviço da SEFAZ paralisado momentaneamente");
  // A combo box selects its first entry by itself when it is filled from empty, so -1 shows that
  // the selection was cleared afterwards. The user has to choose a reason.
  EXPECT_EQ(motivos.currentIndex(), -1);
}

// The cancellation is kept only once the server confirms it; a cash closing of the checkout
// after the coupon refuses it before any request.
TEST_F(Nfce, CancellationRefusedByTheServerOrByTheCashClosingLeavesTheCouponAuthorised) {
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
  // The coupon is still authorised by this script; the false in the third place makes the server
  // turn down the cancellation that follows.
  servidor.Roteiriza(Chave(88002), {ServidorEdocLocal::Desfecho::Autoriza, 0, false});
  ASSERT_TRUE(nfce.EnviarNFCe(88002, &fita, TFormaEmissao{}));
  nfce.CancelarNFCe(88002, Chave(88002), "Cliente desistiu da compra", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  // Situation A and no reason stored: "A-" shows that nothing of the attempt stayed on the coupon.
  EXPECT_EQ(Cupom(88002, "SITUACAO || NVL(CANCELAMENTO_MOTIVO, '-')"), "A-");
  EXPECT_NE(Fita().find("   Rejeição: Duplicidade de evento"), std::string::npos);

  ASSERT_TRUE(nfce.EnviarNFCe(88003, &fita, TFormaEmissao{}));
  // The closing is dated a day ahead, so it is later than the coupon however quickly the test
  // runs.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.FECHAMENTO (ID_FECHAMENTO, SEQUENCIAL_PDV, DATA_FECHAMENTO) VALUES "
      "(1, 8, SYSDATE + 1)");
  base.Conn->Commit();
  // Drops the send's requests, so the empty list checked below speaks of the cancellation alone.
  servidor.LimpaPedidos();
  nfce.CancelarNFCe(88003, Chave(88003), "Cliente desistiu da compra", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(Cupom(88003, "SITUACAO"), "A");
  // Asked of the server too, so that both sides are known to agree that the coupon stands.
  EXPECT_EQ(servidor.Situacao(Chave(88003)), "AUTORIZADA");
  EXPECT_TRUE(servidor.Pedidos().empty());
  // The recorder has been in place since the start of the test, so a single message also tells
  // that the server's earlier rejection went to the log only and opened no dialog.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.");

  // An authorised coupon is not resolved.
  servidor.LimpaPedidos();
  // The coupon is in situation A here, which is outside the list in the message.
  nfce.ResolverNFCe(88003, Chave(88003), &fita, TTipoEnvioNFCe::teNFCE);
  EXPECT_NE(Fita().find("Somente os Cupons com a situação em: Processamento, Registrado, Enviado "
                        "ou Recebido podem ser resolvidos!"),
            std::string::npos);
  // The attempt still makes one request, unlike the refused cancellation, which made none.
  EXPECT_EQ(servidor.Pedidos().size(), 1u);
}

// Works on plain texts through a static method, so it needs neither the fixture, nor a database,
// nor a server.
TEST(NfceStatus, TheStatusTextGivesEnvironmentModeAndSituations) {
  struct Caso {
    std::string texto, ambiente;
    int modo;
    std::string scan, sefaz;
  };
  // The texts vary what a server may send: bars or semicolons between the parts, a section title
  // in front, a missing SCAN part. The mode is 0 for Normal, 3 for SCAN and 1 for FSDA, and EPEC
  // also gives 0. In the second text the word SCAN appears first as the mode and then as a field,
  // and only the field has a description: "Em operação", the part after its code 107.
  const Caso casos[] = {
      {"[Status]\r\nAMBIENTE=Homologação|MODOATUAL=Normal|SCAN=107|Serviço SCAN em "
       "Operação|NORMAL=107|Serviço em Operação|[Estatística]\r\nDocumentos=3",
       "=Homologação", 0, "Serviço SCAN em Operação", "Serviço em Operação"},
      {"AMBIENTE=Produção;MODOATUAL=SCAN;SCAN=107;Em operação;NORMAL=108;Paralisado "
       "momentaneamente;[Estatística]",
       "=Produção", 3, "Em operação", "Paralisado momentaneamente"},
      {"AMBIENTE=Produção|MODOATUAL=FSDA|SCAN=999|Sem SCAN|NORMAL=108|Paralisado|[Estatística]",
       "=Produção", 1, "Sem SCAN", "Paralisado"},
      {"AMBIENTE=Produção|MODOATUAL=EPEC|NORMAL=107|x|[Estatística]", "=Produção", 0, "", "x"},
  };
  // The whole input is printed when a check fails, because the cases have no names.
  for (const Caso& c : casos) {
    const TStatusNFCe s = TNFCeEdoc::ValidarStatusNFCe(c.texto);
    EXPECT_EQ(s.Ambiente, c.ambiente) << c.texto;
    EXPECT_EQ(s.Modo, c.modo) << c.texto;
    EXPECT_EQ(s.SitScan, c.scan) << c.texto;
    EXPECT_EQ(s.SitSefaz, c.sefaz) << c.texto;
  }
}

// The coupon's situation and the send's result by the server's answer.
TEST_F(Nfce, TheAnswerDecidesTheCouponsSituation) {
  // The expected outcome as seen from four sides: the value returned by the send, the situation on
  // the coupon, the situation at the server (empty when it holds nothing) and the number of prints
  // the send caused.
  struct Caso {
    int cupom;
    ServidorEdocLocal::Desfecho desfecho;
    TFormaEmissao forma;
    bool resultado;
    std::string situacao, servidor;
    size_t impressoes;
  };
  // Form 9 has to come with a reason; a blank one is refused, as RefusalsBeforeAnyRequest shows.
  const TFormaEmissao offline{9, "OFFLINE", "Sem comunicação com a SEFAZ"};
  // The returned value doesn't simply mean authorised: a denied coupon returns true with situation
  // G, and one registered offline returns true while going back to D. Situation P is kept where
  // the outcome has yet to be settled by a resolve, for a duplicate and for a failed transport.
  const Caso casos[] = {
      {88002, ServidorEdocLocal::Desfecho::Denega, {}, true, "G", "DENEGADA", 0},
      // Rejected: discarded at the server and back in typing.
      {88003, ServidorEdocLocal::Desfecho::Rejeita, {}, false, "D", "", 0},
      {88004, ServidorEdocLocal::Desfecho::Duplicidade, {}, false, "P", "REJEITADA", 0},
      // The server refused the batch and holds nothing: typed again, the error in red.
      {88005, ServidorEdocLocal::Desfecho::Excecao, {}, false, "D", "", 0},
      // The transport failed: left in processing, for the resolve.
      {88008, ServidorEdocLocal::Desfecho::Falha, {}, false, "P", "", 0},
      // Registered offline: typed again, printed, and the send counts as done.
      {88006, ServidorEdocLocal::Desfecho::Contingencia, offline, true, "D", "REGISTRADA", 1},
  };
  for (const Caso& c : casos) {
    const std::string chave = Chave(c.cupom);
    // The script belongs to one key, so the cases don't disturb each other and could be put in
    // another order.
    servidor.Roteiriza(chave, {c.desfecho, 0});
    // The server's list of prints grows through the loop, so each case counts the increase and not
    // the total.
    const size_t antes = servidor.Impressoes().size();
    EXPECT_EQ(nfce.EnviarNFCe(c.cupom, &fita, c.forma), c.resultado) << c.cupom;
    EXPECT_EQ(Cupom(c.cupom, "SITUACAO"), c.situacao) << c.cupom;
    EXPECT_EQ(servidor.Situacao(chave), c.servidor) << c.cupom;
    EXPECT_EQ(servidor.Impressoes().size() - antes, c.impressoes) << c.cupom;
  }
  // Started as 1 in the fixture: the offline send writes its own form on the coupon.
  EXPECT_EQ(Cupom(88006, "TIPO_EMISSAO_NFCE"), "9");
  EXPECT_NE(Fita().find("   NFCe emitida em Contingência OFFLINE"), std::string::npos);
  // Comes from the case of coupon 88005, whose error text is still in the box after the later
  // sends.
  EXPECT_NE(Fita().find("EspdManNFeException Falha na assinatura"), std::string::npos);

  // Still in process at the server: kept in processing, then resolved to authorised.
  servidor.Roteiriza(Chave(88009), {ServidorEdocLocal::Desfecho::Autoriza, 5});
  // With 5 in the second place of the script, where the other cases have 0, the send ends before
  // the server has finished. It returns false, though nothing was rejected.
  EXPECT_FALSE(nfce.EnviarNFCe(88009, &fita, TFormaEmissao{}));
  EXPECT_EQ(Cupom(88009, "SITUACAO"), "P");
  nfce.ResolverNFCe(88009, Chave(88009), &fita, TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(Cupom(88009, "SITUACAO"), "A");
  // The resolve only asks about the coupon and doesn't send it again; the last request is a query.
  EXPECT_EQ(servidor.Pedidos().back().Caminho, "/ManagerAPIWeb/nfce/consulta");

  // A coupon keyed in contingency and sent normally asks the server to ignore its mode.
  ASSERT_TRUE(nfce.EnviarNFCe(88007, &fita, TFormaEmissao{}));
  // Coupon 88007 has form 9 in its key and in its row but is sent with an empty TFormaEmissao. The
  // line is searched with both line breaks, so it has to stand alone.
  EXPECT_NE(Cupom(88007, "TXT2").find("\r\nignorarmodo=true\r\n"), std::string::npos);
  // Coupon 88001 takes no part in this test, so its text is still empty: the sends wrote on their
  // own rows only.
  EXPECT_EQ(Cupom(88001, "TXT2"), "");
}

TEST_F(Nfce, RefusalsBeforeAnyRequest) {
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
  // Put in processing by hand, so that the send meets a coupon that is no longer in typing.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 88001");
  base.Conn->Commit();
  servidor.LimpaPedidos();
  EXPECT_FALSE(nfce.EnviarNFCe(88001, &fita, TFormaEmissao{}));
  // The reason is a single space, which counts as not given.
  EXPECT_FALSE(nfce.EnviarNFCe(88002, &fita, TFormaEmissao{9, "OFFLINE", " "}));
  // Taken once after both attempts, so the order of the two messages is checked as well.
  const auto mensagens = dialogs.Messages();
  ASSERT_EQ(mensagens.size(), 2u);
  EXPECT_EQ(mensagens[0].text,
            "Atenção! Somente é permitido enviar NFCe em Digitação!\rUtilize o botão resolver "
            "caso tenha NFCe em Processamento.");
  EXPECT_EQ(mensagens[1].text, "Atenção! Informe o motivo da Contingência para prosseguir! ");
  EXPECT_TRUE(servidor.Pedidos().empty());

  // Server numbering is refused, and the coupon stays in typing... after being put in process.
  servidor.DefineNumeracaoAutomatica(true);
  // The earlier refusals opened a message; this one is written to the log. The coupon is put in
  // process before the refusal, so the check for D below shows that it was taken back to typing.
  EXPECT_FALSE(nfce.EnviarNFCe(88002, &fita, TFormaEmissao{}));
  EXPECT_NE(Fita().find("numeração"), std::string::npos);
  EXPECT_EQ(Cupom(88002, "SITUACAO"), "D");

  // Every setting of the server is required, in order.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET XML_GRUPO = ' ' WHERE CODIGO_EMPRESA = 1");
  // A second sender on the same connection, so that the failed setup doesn't touch the one
  // prepared by the fixture.
  TNFCeEdoc outro(*base.Conn);
  try {
    // The group was replaced by a space, which is treated as not configured, and the message names
    // that setting.
    outro.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 8, TOrigemEnvio_Log::oePDV);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Atenção! Grupo não configurado!");
  }
}

TEST_F(Nfce, TheManagersLogIsKeptOnlyWhenAskedAndAfterThePreviousOne) {
  // Gives the coupon an earlier log, to see that it survives and stays in front of the new one.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET LOG_OPERACAO_VENDA = 'Venda registrada' WHERE ID_CUPOM = "
      "88001");
  base.Conn->Commit();
  // With this origin a line goes to the box only; with the checkout's, used elsewhere, the
  // coupon's log is written as the operation runs.
  nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 8, TOrigemEnvio_Log::oeGerenciadoreDOC);
  nfce.RegistrarLogNFCe("Consultando...", &fita, 88001);
  // A line from this call is indented by three spaces in the box.
  EXPECT_EQ(Fita(), "   Consultando...");
  EXPECT_EQ(Cupom(88001, "LOG_OPERACAO_VENDA"), "Venda registrada");
  // The text "Gravar" is a command and not a message: it stores what the box holds after the log
  // already on the coupon, with a line feed between them, and adds no line of its own to the box.
  nfce.RegistrarLogNFCe("Gravar", &fita, 88001);
  EXPECT_EQ(Cupom(88001, "LOG_OPERACAO_VENDA"), "Venda registrada\n   Consultando...");
  EXPECT_EQ(Fita(), "   Consultando...");

  // From the checkout without a box, the line itself.
  nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 8, TOrigemEnvio_Log::oePDV);
  // With no box to write in, the line goes to LOG_OPERACAO_ENVIO, a different column from the one
  // used above, and without the indentation.
  nfce.RegistrarLogNFCe("Reenvio pendente", nullptr, 88001);
  EXPECT_EQ(Cupom(88001, "LOG_OPERACAO_ENVIO"), "Reenvio pendente");
}

// The consumer's address, registration and SUFRAMA number, the coupon's observations and the
// technical responsible: a company buyer named by its CNPJ with the customer's address (town by
// its postal code, in initial capitals; no number gives "S/N"); on the NF-e its registration
// makes it a contributor. A rural property with its own CNPJ stands in for the buyer; an exempt
// one is indicator 2; an unidentified consumer and a foreigner have no consumer at all. Every
// document passes the official schema, and the local server authorises the NFC-e with its checks.
TEST_F(Nfce, TheConsumersAddressRegistrationObservationsAndTechnicalResponsible) {
  // Three coupons share customer 8891. Coupon 88001 is the company itself, with no street number;
  // 88002 has a personal tax number but points to the rural property and is marked ISENTO; 88003
  // has a tax number of zeros. The two postal codes lead to different towns, so it shows whether
  // the customer's or the property's address was used. Punctuation in registrations and phones is
  // there to be removed.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES "
           "(5102, 'VENDA DE MERCADORIA')",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(88099, 'CAMPINAS', 'SP', 3509502)",
           "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
           "(88098, 'SAO JOAO DA BOA VISTA', 'SP', 3549102)",
           "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13015100', 88099)",
           "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13870970', 88098)",
           "UPDATE KAPRO_FIS.EMPRESA SET CIDADE = 'CAMPINAS', UF = 'SP', INSCRICAO_ESTADUAL = "
           "'244.000.111.119' WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) "
           "VALUES (8891, '0201.20.20')",
           "UPDATE KAPRO_PDV.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 8891 WHERE CODIGO_PRODUTO = "
           "8801",
           "UPDATE KAPRO_NFE.PARAMETROS SET CNPJ_RESP_TECNICO = '03007331000141', "
           "NOME_RESP_TECNICO = 'SUPORTE FISCAL', EMAIL_RESP_TECNICO = 'fiscal@exemplo.com.br', "
           "FONE_RESP_TECNICO = '(11) 4004-1000' WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_PDV.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, "
           "CEP, UF, FONE, INSCRICAO_ESTADUAL, SUFRAMA) VALUES (8891, 'ACOUGUE BOI GORDO LTDA', "
           "'RUA DAS PALMEIRAS', NULL, 'CENTRO', '13015100', 'SP', '(19) 3232-1100', "
           "'244.123.456.119', '20.000.123-4')",
           "INSERT INTO KAPRO_PDV.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, CODIGO_CLIENTE, "
           "DESCRICAO, CNPJ_PROPRIEDADE, ENDERECO, NUMERO, BAIRRO, CEP, FONE) VALUES (8891, 8891, "
           "'FAZENDA SANTA RITA', '45.612.378/0001-84', 'ESTRADA DO CAFE', 'KM 4', 'ZONA RURAL', "
           "'13870970', '1936331200')",
           "UPDATE KAPRO_PDV.CUPOM SET CPF = '77889966000156', CODIGO_CLIENTE = 8891, OBSERVACOES "
           "= 'ENTREGAR NA DOCA 2', EMAIL = NULL, SERIE_NFE = '2', NUMERO_DOCUMENTO = 501 WHERE "
           "ID_CUPOM = 88001",
           "UPDATE KAPRO_PDV.CUPOM SET CPF = '12345678909', CODIGO_CLIENTE = 8891, "
           "ID_PROPRIEDADE_RURAL = 8891, INSCRICAO_ESTADUAL = 'ISENTO', SERIE_NFE = '2', "
           "NUMERO_DOCUMENTO = 502 WHERE ID_CUPOM = 88002",
           "UPDATE KAPRO_PDV.CUPOM SET CPF = '00000000000', CODIGO_CLIENTE = 8891 WHERE ID_CUPOM "
           "= 88003",
       })
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  // The generator returns bare lines, while the conversion to XML used below takes one text with
  // CRLF endings.
  const auto bloco = [](const std::vector<std::string>& tx2) {
    std::string texto;
    for (const std::string& l : tx2) texto += l + "\r\n";
    return texto;
  };
  // From the first consumer line to the technical responsible's phone.
  const auto consumidor = [](const std::vector<std::string>& tx2) {
    // Starts at whichever tax number comes first, company or person.
    const auto de = std::find_if(tx2.begin(), tx2.end(), [](const std::string& l) {
      return l.starts_with("CNPJ_E02=") || l.starts_with("CPF_E03=");
    });
    const auto ate = std::find_if(tx2.begin(), tx2.end(),
                                  [](const std::string& l) { return l.starts_with("FONE_ZD06="); });
    // A document without a consumer gives an empty list, because its start is then the end of the
    // document and can't be before the other position.
    return de < ate ? std::vector<std::string>(de, ate + 1) : std::vector<std::string>();
  };
  // The same coupon as both document types, with nothing sent in between.
  const std::vector<std::string> nfceTx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::teNFCE);
  const std::vector<std::string> nfeTx2 = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::TeNFE);
  // The town comes from the postal code and is rewritten from CAMPINAS to Campinas, the empty
  // number becomes S/N, and the phone keeps only its digits. The country lines are not in the
  // rows; the generator supplies them.
  const std::vector<std::string> endereco = {
      "XLGR_E06=RUA DAS PALMEIRAS", "NRO_E07=S/N",        "XBAIRRO_E09=CENTRO", "CMUN_E10=3509502",
      "XMUN_E11=Campinas",          "UF_E12=SP",          "CEP_E13=13015100",   "CPAIS_E14=1058",
      "XPAIS_E15=BRASIL",           "FONE_E16=1932321100"};
  const std::vector<std::string> responsavel = {
      "CNPJ_ZD02=03007331000141", "XCONTATO_ZD04=SUPORTE FISCAL",
      "EMAIL_ZD05=fiscal@exemplo.com.br", "FONE_ZD06=1140041000"};
  std::vector<std::string> esperado = {
      "CNPJ_E02=77889966000156",
      "XNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR "
      "FISCAL"};
  esperado.insert(esperado.end(), endereco.begin(), endereco.end());
  // Copied at this point, while the list holds just the tax number, name and address the two
  // documents have in common; what follows differs by type.
  std::vector<std::string> esperadoNfe = esperado;
  esperado.insert(esperado.end(), {"INDIEDEST_E16A=9", "ISUF_E18=200001234",
                                   "INFCPL_Z03=ENTREGAR NA DOCA 2", "VICMSDESON_W04A=0.00"});
  esperado.insert(esperado.end(), responsavel.begin(), responsavel.end());
  EXPECT_EQ(consumidor(nfceTx2), esperado);
  esperadoNfe.insert(esperadoNfe.end(), {"IE_E17=244123456119", "INDIEDEST_E16A=1",
                                         "ISUF_E18=200001234", "INFCPL_Z03=ENTREGAR NA DOCA 2"});
  esperadoNfe.insert(esperadoNfe.end(), responsavel.begin(), responsavel.end());
  EXPECT_EQ(consumidor(nfeTx2), esperadoNfe);
  // The key's numeric code, of eight digits, and the nature's code and name.
  for (const char* linha : {"CNF_B03=00088001", "NATOP_B04=5102 VENDA DE MERCADORIA"})
    EXPECT_NE(std::find(nfceTx2.begin(), nfceTx2.end(), linha), nfceTx2.end()) << linha;

  // The property's CNPJ and address; exempt of registration on the NF-e.
  const std::vector<std::string> propriedade = nfce.gerarTX2NFCe(88002, TTipoEnvioNFCe::TeNFE);
  // The property's CNPJ takes the place of the coupon's personal tax number, and the address is
  // the property's too, with "KM 4" kept as its number. The SUFRAMA number still comes from the
  // customer. There is no IE_E17 line for an exempt buyer and no INFCPL_Z03, since this coupon has
  // no observations.
  std::vector<std::string> esperadoPropriedade = {
      "CNPJ_E02=45612378000184",
      "XNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
      "XLGR_E06=ESTRADA DO CAFE",
      "NRO_E07=KM 4",
      "XBAIRRO_E09=ZONA RURAL",
      "CMUN_E10=3549102",
      "XMUN_E11=Sao Joao Da Boa Vista",
      "UF_E12=SP",
      "CEP_E13=13870970",
      "CPAIS_E14=1058",
      "XPAIS_E15=BRASIL",
      "FONE_E16=1936331200",
      "INDIEDEST_E16A=2",
      "ISUF_E18=200001234"};
  esperadoPropriedade.insert(esperadoPropriedade.end(), responsavel.begin(), responsavel.end());
  EXPECT_EQ(consumidor(propriedade), esperadoPropriedade);

  // No consumer: eleven zeros, or a customer abroad.
  const std::vector<std::string> anonimo = nfce.gerarTX2NFCe(88003, TTipoEnvioNFCe::teNFCE);
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CLIENTE SET UF = 'EX' WHERE CODIGO_CLIENTE = 8891");
  // Both postal codes lose their town, so no address inside the country can be derived from them.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CEP SET CODIGO_CIDADE = 0");
  base.Conn->Commit();
  const std::vector<std::string> exterior = nfce.gerarTX2NFCe(88001, TTipoEnvioNFCe::teNFCE);
  // The consumer's fields end in _E and a number, so this one search covers the tax number, name,
  // address and indicator together.
  for (const auto* tx2 : {&anonimo, &exterior})
    for (const std::string& l : *tx2) EXPECT_EQ(l.find("_E"), std::string::npos) << l;

  // The validation returns the errors as text, so an empty one means the document passed. The two
  // coupon types, the property and the document without a consumer go through it; the one for the
  // customer abroad isn't part of the list.
  for (const auto* tx2 : {&nfceTx2, &nfeTx2, &propriedade, &anonimo})
    EXPECT_EQ(edoc::ValidaEsquemaNFe(edoc::XmlNFeDoTx2(bloco(*tx2))), "") << bloco(*tx2);

  // Brings the customer back to the country before the real send. Only postal code 13015100 is
  // restored, because only coupon 88001 is sent.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE = 8891");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CEP SET CODIGO_CIDADE = 88099 WHERE CEP = '13015100'");
  base.Conn->Commit();
  // The authority's rules need the key of this month.
  PartesChaveAcesso partes;
  partes.Uf = 35;
  // The month is taken from the database's clock, the same one that dated the coupon with SYSDATE.
  partes.Aamm = Cupom(88001, "TO_CHAR(SYSDATE, 'YYMM')");
  partes.Emitente = "11222333000181";
  partes.Modelo = 65;
  partes.Serie = 1;
  // Model, series and number repeat what coupon 88001 already has; a different number here would
  // make the key contradict the document.
  partes.Numero = 1;
  // Eight digits of its own choosing, unlike the ones made from the id, so that the cNF in the XML
  // can be seen to come from the key.
  partes.Codigo = 12345678;
  // Also puts the key's check digit in place, where Chave has a constant.
  const std::string chave = MontaChaveAcesso(partes);
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET CHAVE_ACESSO = :C WHERE ID_CUPOM = 88001",
                     {Variant(chave)});
  base.Conn->Commit();
  // Turned on only for this last send; the other sends in these tests use keys with a fixed month.
  servidor.DefineValidacaoEsquema(true);
  // The log is printed on failure because the server's reason for a rejection is written there.
  ASSERT_TRUE(nfce.EnviarNFCe(88001, &fita, TFormaEmissao{})) << Fita();
  EXPECT_EQ(Cupom(88001, "SITUACAO"), "A");
  const std::string xml = servidor.Xml(chave);
  EXPECT_NE(xml.find("<infNFe Id=\"NFe" + chave + "\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<cNF>12345678</cNF>"), std::string::npos) << xml;
  // Each fragment covers several neighbouring elements, so their order and nesting are checked
  // along with their values. The NFC-e keeps indicator 9 and goes from it straight to the SUFRAMA
  // number, with no registration between them.
  for (const char* parte :
       {"<enderDest><xLgr>RUA DAS PALMEIRAS</xLgr><nro>S/N</nro><xBairro>CENTRO</xBairro>"
        "<cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF><CEP>13015100</CEP>",
        "<indIEDest>9</indIEDest><ISUF>200001234</ISUF></dest>",
        "<infAdic><infCpl>ENTREGAR NA DOCA 2</infCpl></infAdic>",
        "<infRespTec><CNPJ>03007331000141</CNPJ><xContato>SUPORTE FISCAL</xContato>"})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
}

}  // namespace
}  // namespace kapro::teste
