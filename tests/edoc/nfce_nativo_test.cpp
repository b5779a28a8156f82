// The native manager's coupons against the local e-document server and SAT device: an NFC-e
// sent, printed, cancelled (kept only when the server confirms), voided and discarded; the
// re-send that asks the server first; a coupon sent as NF-e; the delimited replies; the
// emission modes of the server and of the terminals; a CF-e SAT re-sent and cancelled, and sent
// by the server-mode form's coupon operations.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "edoc/U_eDoc_Nativo.h"
#include "edoc/nfce_cupom.h"
#include "edoc/nfce_nativo.h"
#include "edoc/nfce_servidor.h"
#include "edoc/texto_edoc.h"
#include "platform/data/query.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

// Key of coupon `id` (75001 on), emission form `forma` in its 35th digit.
std::string Chave(int id, char forma = '1') {
  // The number is the id less 75000, padded to nine digits: 75001 gives 000000001 after the 25
  // fixed digits, then the form as digit 35, then 00075001 and a constant closing 3, 44 digits in
  // all. The length holds only for five-digit ids above 75000.
  const std::string numero = std::to_string(id - 75000);
  return "3526121122233300018165001" + std::string(9 - numero.size(), '0') + numero + forma +
         "000" + std::to_string(id) + "3";
}

bool Tem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// Each test gets a fresh server, database base and manager, with nine seeded coupons; a scenario
// takes a coupon of its own, so its outcome does not depend on the one before it. The base is
// declared before the manager built on its connection, and the dialog recorder before the scope
// that refers to it, so both outlive their users.
class CupomNativo : public ::testing::Test {
 protected:
  // The fixture holds a QTextEdit, and Qt needs an application object before any widget is built.
  // This runs once, ahead of the first fixture object.
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    base.ApontaServidor(servidor.Porta());
    // The parameter row of company 1 is deleted before it is inserted, so the values below are the
    // only ones for that company. The printer name of terminal 75 is the one the print test
    // expects back from the server.
    for (const std::string& sql : std::vector<std::string>{
             "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, "
             "NFCE_IMPRESSORA, FORMA_IMPRESSAO) VALUES (75, 1, 'CAIXA 75', 'BALCAO 75', 'E')",
             "DELETE FROM KAPRO_PDV.PARAMETROS WHERE CODIGO_EMPRESA = 1",
             "INSERT INTO KAPRO_PDV.PARAMETROS (CODIGO_EMPRESA, IDENTIFICACAO_AMBIENTE_NFCE) "
             "VALUES (1, 2)",
             "INSERT INTO KAPRO_PDV.DESCRICAO_SITUACAO (SITUACAO, DESCRICAO) VALUES ('A', "
             "'Autorizada')",
             "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE) VALUES (7501, "
             "'ACEM BOVINO', 'KG')",
             "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
             "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7561, 'DINHEIRO', '01')",
             "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
             "CODIGO_FORMA_PGTO_SEFAZ, ATIVO) VALUES (7565, 'CREDITO LOJA', '05', 1)"})
      base.Conn->ExecSQL(sql);
    for (int id = 75001; id <= 75009; ++id) Cupom(id);
    // The manager works on this same connection, so seed rows left uncommitted would be lost
    // together with a refused cancellation when that is rolled back. The tests commit after their
    // own updates for the same reason.
    base.Conn->Commit();
    nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 75, TOrigemEnvio_Log::oePDV);
  }
  // A coupon in typing paid half in cash, half on store credit, both already sent on.
  void Cupom(int id) {
    // Coupon number and invoice number are both the id less 75000, while the two series differ: 1
    // for the coupon, 3 for the NF-e. Coupon 75007 sent as NF-e must therefore show number 7 and
    // series 3. The key is stored from the start, so a re-send can ask for it even if the coupon
    // was never sent.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
        "SERIE, NUMERO_DOCUMENTO, SERIE_NFE, CPF, SITUACAO, CHAVE_ACESSO, TIPO_EMISSAO_NFCE, "
        "DATA_EMISSAO, CRIACAO_DATA) VALUES (:ID, 1, 75, :N, '1', :N2, '3', '12345678909', 'D', "
        ":C, 1, SYSDATE, SYSDATE)",
        {Variant(id), Variant(id - 75000), Variant(id - 75000), Variant(Chave(id))});
    // Two units at 20 make 40, which the two payments of 20 below cover exactly.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
        "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
        "ALIQUOTA_ICMS, CST_PIS, CST_COFINS) VALUES (:I, :ID, 1, 7501, '5102', 2, 20, 0, '000', "
        "18, '01', '01')",
        {Variant(id * 10), Variant(id)});
    // Payment ids are the coupon id times ten plus 1 or 2, so 75001 gets 750011 and 750012 and no
    // two coupons collide. Both start with the sent-on flag at 1, so a 0 read later can only come
    // from the operation under test.
    for (const auto& [recebimento, forma] : {std::pair{1, 7561}, std::pair{2, 7565}})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
          "ID_FORMA_PAGAMENTO, VALOR, ORIGEM, RECEBIMENTO_ENVIADO) VALUES (:R, :ID, :F, 20, 'M', "
          "1)",
          {Variant(id * 10 + recebimento), Variant(id), Variant(forma)});
  }
  // The column text goes into the SELECT as it is, so callers can pass a whole expression, such as
  // several columns joined by bars, and compare one string. It is meant for literals written in
  // the tests.
  std::string Cupom(int id, const std::string& coluna) {
    return base.Valor("SELECT " + coluna +
                      " FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = " + std::to_string(id));
  }
  // The sent-on flags of the coupon's cash and store-credit payments.
  std::string Enviados(int id) {
    // Each CASE is null for the rows of the other payment form and MIN skips nulls, so the two
    // payment rows fold into one. The text reads cash first, then store credit: 1/0 means that
    // only the store credit was reopened.
    return base.Valor(
        "SELECT MIN(CASE WHEN ID_FORMA_PAGAMENTO = 7561 THEN RECEBIMENTO_ENVIADO END) || '/' || "
        "MIN(CASE WHEN ID_FORMA_PAGAMENTO = 7565 THEN RECEBIMENTO_ENVIADO END) FROM "
        "KAPRO_PDV.CUPOM_RECEBIMENTO WHERE ID_CUPOM = " +
        std::to_string(id));
  }
  void Autoriza(int id) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the steps after it
    // still run and may fail as a consequence.
    ASSERT_TRUE(nfce.EnviarNFCe(id, &fita, TFormaEmissao{}));
    ASSERT_EQ(Cupom(id, "SITUACAO"), "A");
  }
  std::string Fita() const { return fita.toPlainText().toStdString(); }

  ServidorEdocLocal servidor;
  BaseEdoc base;
  TNFCeNativo nfce{*base.Conn};
  QTextEdit fita;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
};

TEST_F(CupomNativo, SentPrintedCancelledVoidedAndDiscarded) {
  Autoriza(75001);
  nfce.ImprimirNFCe(Chave(75001), &fita);
  const auto impressoes = servidor.Impressoes();
  // Two prints: the first comes from the authorised send itself, the second from the explicit
  // request, and only that one is checked for the second-copy text.
  ASSERT_EQ(impressoes.size(), 2u);
  EXPECT_EQ(impressoes[1].TextoLivre, "SEGUNDA VIA");
  EXPECT_EQ(impressoes[1].Impressora, "BALCAO 75");

  // Cancelled once the server confirms; only the store-credit payment goes back to the
  // terminals.
  nfce.CancelarNFCe(75001, Chave(75001), "Venda em duplicidade", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(Cupom(75001, "SITUACAO || '|' || CANCELAMENTO_MOTIVO || '|' || CANCELAMENTO_USER"),
            "C|Venda em duplicidade|DEMO");
  EXPECT_FALSE(Cupom(75001, "CANCELAMENTO_DATA").empty());
  EXPECT_EQ(Enviados(75001), "1/0");
  EXPECT_TRUE(Tem(Fita(), "   Evento Registrado e Vinculado a NFCe!"));

  // Refused by the server: the mark written in the same transaction goes back with it.
  servidor.Roteiriza(Chave(75002), {ServidorEdocLocal::Desfecho::Autoriza, 0, false});
  // The script still authorises the send; it is the cancellation that the server will turn down.
  // Without an authorised coupon there would be nothing to cancel.
  Autoriza(75002);
  nfce.CancelarNFCe(75002, Chave(75002), "Venda em duplicidade", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  // NVL turns a missing reason into a dash, so a reason left behind by the rollback would show in
  // the comparison.
  EXPECT_EQ(Cupom(75002, "SITUACAO || '|' || NVL(CANCELAMENTO_MOTIVO, '-')"), "A|-");
  // Compare with 1/0 for the confirmed cancellation above: the store-credit flag must return to 1
  // with the coupon, or the payment would be reopened for a sale that still stands.
  EXPECT_EQ(Enviados(75002), "1/1");
  EXPECT_TRUE(Tem(Fita(), "   Rejeição: Duplicidade de evento"));

  // After the cash closing of the terminal nothing is asked of the server.
  Autoriza(75003);
  // The closing is dated one day ahead, so it is later than the coupon issued at SYSDATE. It is
  // inserted after the authorisation, because the coupon has to be authorised for the closing to
  // be what stops the cancellation.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.FECHAMENTO (ID_FECHAMENTO, SEQUENCIAL_PDV, DATA_FECHAMENTO) VALUES "
      "(7581, 75, SYSDATE + 1)");
  base.Conn->Commit();
  // The sends above have already left requests at the server; clearing them makes the empty list
  // below speak for this cancellation alone.
  servidor.LimpaPedidos();
  nfce.CancelarNFCe(75003, Chave(75003), "Venda em duplicidade", &fita, "DEMO",
                    TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(Cupom(75003, "SITUACAO"), "A");
  EXPECT_TRUE(servidor.Pedidos().empty());
  // An ASSERT, because back() on an empty list is undefined behaviour.
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.");

  // The closing row is still in the table: it stops cancellations but not the voiding of numbers
  // 40 to 41, nor the sends further down. The seeded coupons use numbers 1 to 9, so the range
  // touches none of them.
  const TRetornoManager inutilizada =
      nfce.InutilizarNFCe("1", "40", "41", "Falha na impressora", true, TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(inutilizada.codigoRetorno, "102");

  // A document the server received is discarded there.
  servidor.Roteiriza(Chave(75004), {ServidorEdocLocal::Desfecho::Autoriza, 5, true});
  // The send returns false without a rejection: the server holds the document but has not settled
  // it, and the coupon waits in P.
  EXPECT_FALSE(nfce.EnviarNFCe(75004, &fita, TFormaEmissao{}));
  EXPECT_EQ(Cupom(75004, "SITUACAO"), "P");
  nfce.DescartarNFCe(75004, Chave(75004), &fita, TTipoEnvioNFCe::teNFCE);
  // An empty status is how the local server answers for a key it does not hold, so this shows the
  // document is gone, not merely marked.
  EXPECT_EQ(servidor.Situacao(Chave(75004)), "");
  EXPECT_TRUE(Tem(Fita(), "   Descartando NFCe..."));

  // The resolve logs the time the authority took; an XML asked without a key says so.
  servidor.Roteiriza(Chave(75005), {ServidorEdocLocal::Desfecho::Autoriza, 2, true});
  EXPECT_FALSE(nfce.EnviarNFCe(75005, &fita, TFormaEmissao{}));
  nfce.ResolverNFCe(75005, Chave(75005), &fita, TTipoEnvioNFCe::teNFCE);
  // Only hours and minutes are pinned; the seconds depend on the run, so the check holds for any
  // time under one minute.
  EXPECT_TRUE(Tem(Fita(), "Tempo de processamento Sefaz..: 00:00:")) << Fita();
  nfce.RecuperarXMLNFCe("", &fita, 75005, TTipoEnvioNFCe::teNFCE);
  EXPECT_TRUE(Tem(Fita(), "Não existe chave gerada para recuperar o xml."));
}

// The re-send asks the server first: what it has authorised or cancelled is only brought into
// the coupon; a document still in process is resolved; an unknown key is sent again.
TEST_F(CupomNativo, ResendFollowsWhatTheServerKnows) {
  // In this test the result is true exactly where the coupon ends in A, whether by consult, by
  // resolving or by a new send. A coupon found cancelled, one marked as not transmitted and one
  // without a key give false.
  const auto reenvia = [this](int id, int pendente = 0) {
    return nfce.ReenviarNFCe(id, &fita, TFormaEmissao{}, "DEMO", TTipoEnvioNFCe::teNFCE, pendente);
  };
  // Without a key nothing is asked.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET CHAVE_ACESSO = NULL WHERE ID_CUPOM = 75009");
  base.Conn->Commit();
  EXPECT_FALSE(reenvia(75009));
  EXPECT_TRUE(servidor.Pedidos().empty());

  // Authorised at the server, in process here.
  Autoriza(75001);
  // The protocol is cleared along with the status, so a non-empty protocol afterwards can only
  // have been brought back from the server.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'P', NUMERO_PROTOCOLO = NULL WHERE ID_CUPOM = "
      "75001");
  base.Conn->Commit();
  fita.clear();
  EXPECT_TRUE(reenvia(75001));
  EXPECT_EQ(Cupom(75001, "SITUACAO"), "A");
  EXPECT_FALSE(Cupom(75001, "NUMERO_PROTOCOLO").empty());
  EXPECT_TRUE(Tem(Fita(), "O Cupom está AUTORIZADO na SEFAZ e no sistema não."));
  // Authorised on both sides: nothing written.
  fita.clear();
  // The log box was cleared just before, since it gathers the lines of successive operations; an
  // empty box now shows that the re-send logged nothing when both sides agree.
  EXPECT_TRUE(reenvia(75001));
  EXPECT_EQ(Fita(), "");

  // Cancelled at the server only: the cancellation is recorded and the answer is false.
  Autoriza(75002);
  // The cancellation is posted straight to the server through the manager's client. Going through
  // CancelarNFCe would also update the coupon, and the two sides would no longer differ.
  edoc::ClienteEdoc cliente = nfce.Cliente();
  cliente.Post("/ManagerAPIWeb/nfce/cancela",
               {{"ChaveNota", Chave(75002)}, {"Justificativa", "Cancelamento da NFCe"}});
  // The user recorded below comes from the re-send's own argument, since the direct request
  // carried only the key and the justification.
  EXPECT_FALSE(reenvia(75002));
  EXPECT_EQ(Cupom(75002, "SITUACAO || '|' || CANCELAMENTO_MOTIVO || '|' || CANCELAMENTO_USER"),
            "C|Cancelamento da NFCe|DEMO");

  // Still in process at the server: resolved.
  servidor.Roteiriza(Chave(75003), {ServidorEdocLocal::Desfecho::Autoriza, 5, true});
  // This first send leaves the coupon unsettled, as with 75004 in the test above; the re-send then
  // has to finish that document rather than send a second one.
  EXPECT_FALSE(nfce.EnviarNFCe(75003, &fita, TFormaEmissao{}));
  EXPECT_TRUE(reenvia(75003));
  EXPECT_EQ(Cupom(75003, "SITUACAO"), "A");

  // Unknown to the server: a coupon in process is sent again; an annulled one not ignored is
  // marked as not transmitted.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 75005");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'I', SITUACAO_CUPOM_IGNORADO = 'N' WHERE ID_CUPOM = "
      "75006");
  base.Conn->Commit();
  EXPECT_TRUE(reenvia(75005));
  EXPECT_EQ(Cupom(75005, "SITUACAO"), "A");
  EXPECT_EQ(servidor.Situacao(Chave(75005)), "AUTORIZADA");
  EXPECT_FALSE(reenvia(75006));
  EXPECT_EQ(Cupom(75006, "SITUACAO"), "B");
  // Still unknown to the server after the re-send, which proves that nothing was transmitted for
  // the annulled coupon.
  EXPECT_EQ(servidor.Situacao(Chave(75006)), "");
  EXPECT_TRUE(Tem(Fita(), "Documento Não encontrado. Cupom foi ANULADA"));
}

// A coupon sent as NF-e goes to the NF-e service with the model 55 and its invoice number; the
// consult that leaves out the return code is read by its own fields; its log starts at the
// dashes.
TEST_F(CupomNativo, CouponSentAsNFe) {
  ASSERT_TRUE(nfce.EnviarNFCe(75007, &fita, TFormaEmissao{}, TTipoEnvioNFCe::TeNFE));
  const std::string tx2 = servidor.Tx2(Chave(75007));
  // The line end added to each expected line closes the value, so SERIE_B07=3 cannot pass on a
  // series of 30. Number 7 is 75007 less 75000, and series 3 is the NF-e series of the coupon, not
  // its own series 1.
  for (const std::string& linha : std::vector<std::string>{
           "ID_A03=NFE" + Chave(75007), "MOD_B06=55", "SERIE_B07=3", "NNF_B08=7", "TPIMP_B21=1"})
    EXPECT_TRUE(Tem(tx2, linha + "\r\n")) << linha;
  EXPECT_FALSE(Tem(tx2, "Impressora="));
  // The list is held in a local variable so that begin, end and the iterator found below belong to
  // the same container.
  const auto pedidos = servidor.Pedidos();
  const auto consulta =
      std::find_if(pedidos.begin(), pedidos.end(), [](const ServidorEdocLocal::Pedido& p) {
        // Picks the first NF-e consult that carries an order field; a request to the same path
        // without one is passed over. The ASSERT after it guards the dereference when none
        // matches.
        return p.Caminho == "/ManagerAPIWeb/nfe/consulta" && !p.Campo("Ordem").empty();
      });
  ASSERT_NE(consulta, pedidos.end());
  EXPECT_EQ(consulta->Campo("Campos"),
            "nprotenvio,chave,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,"
            "serie,nprotcanc,xmldestinatario");
  EXPECT_EQ(Cupom(75007, "SITUACAO || '|' || CHAVE_ACESSO"), "A|" + Chave(75007));
  const std::string protocolo = Cupom(75007, "NUMERO_PROTOCOLO");
  EXPECT_EQ(protocolo.size(), 15u);
  EXPECT_TRUE(Tem(Fita(), "   Autorizado o uso da NFe"));
  EXPECT_TRUE(Tem(Fita(), "Término do Envio da NFe a SEFAZ"));
  // Its log starts at the dashes, with no empty line before them.
  const std::string inicio = "   " + std::string(40, '-') + "\n   Início do Envio da NFe a SEFAZ\n";
  // substr returns what there is when the log is shorter than the expected opening, so a short log
  // fails the comparison instead of throwing, and the failure prints the real text.
  EXPECT_EQ(Fita().substr(0, inicio.size()), inicio);

  // With the server numbering NF-e itself the send is refused.
  servidor.DefineNumeracaoAutomatica(true);
  EXPECT_FALSE(nfce.EnviarNFCe(75008, &fita, TFormaEmissao{}, TTipoEnvioNFCe::TeNFE));
  EXPECT_TRUE(Tem(Fita(), "O ducumento NF-e está com numeração"));
  // The status is still the seeded D, so a send refused over the numbering leaves the coupon as it
  // was, ready for another attempt.
  EXPECT_EQ(Cupom(75008, "SITUACAO"), "D");
}

// The offline-resolution mark, the emission date before a send and the stored return.
TEST_F(CupomNativo, CouponRecords) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET RESOLVER_CONTINGENCIA_OFFLINE = 1 WHERE ID_CUPOM IN (75001, "
      "75002)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET DATA_EMISSAO = TO_DATE('10/01/2020 08:00:00', 'DD/MM/YYYY "
      "HH24:MI:SS') WHERE ID_CUPOM = 75003");
  base.Conn->Commit();
  // Both coupons start with the mark at 1. The rejection for a late emission date clears it; the
  // one for a duplicate leaves it in place.
  nfce.TratarRejeicaoManagerNFCe("Rejeicao: Data-Hora de Emissao atrasada", 75001);
  nfce.TratarRejeicaoManagerNFCe("Rejeicao: Duplicidade de NF-e", 75002);
  EXPECT_EQ(Cupom(75001, "RESOLVER_CONTINGENCIA_OFFLINE"), "0");
  EXPECT_EQ(Cupom(75002, "RESOLVER_CONTINGENCIA_OFFLINE"), "1");

  nfce.atualizarDataEmissaoCupom(75003);
  // The stored date of 2020 must survive the call for this coupon, which is still in status D. The
  // explicit formats keep the comparison independent of the session's date settings.
  EXPECT_EQ(Cupom(75003, "TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY')"), "10/01/2020");

  edoc::GravarXMLRetornoSefaz(*base.Conn, "<![CDATA[<nfeProc>Açougue São João</nfeProc>]]>",
                              "retorno", 75004);
  // The CDATA wrapper is removed before storing, and the accented letters must come back
  // unchanged.
  EXPECT_EQ(Cupom(75004, "XML_SEFAZ"), "<nfeProc>Açougue São João</nfeProc>");
  // No row is seeded for this number; the lookup answers with an empty string instead of throwing.
  EXPECT_EQ(edoc::obterIntermediadorCategoriaPDV(*base.Conn, 987654), "");

  TNFCe cupom;
  // Only the id is filled in; the access key checked below has to be read from the coupon's row
  // while the text is assembled. The send text is a list of lines framed by INCLUIR and SALVAR.
  cupom.id_NFCe = 75005;
  nfce.montarTX2NFCe(cupom, TTipoEnvioNFCe::teNFCE);
  EXPECT_EQ(cupom.chave_acesso, Chave(75005));
  EXPECT_EQ(cupom.NFCe.front() + "|" + cupom.NFCe.back(), "INCLUIR|SALVAR");
}

TEST(RespostaDelimitada, ThreeFieldsAndRejections) {
  TRetornoManager r;
  // Only the first two delimiters split the text; the third field takes all that remains. The bar
  // inside the description therefore survives: 123, 100, then "Autorizado o uso|da NF-e".
  edoc::lerRetornoManager("123|100|Autorizado o uso|da NF-e", "|", r);
  EXPECT_EQ(r.protocolo + "/" + r.codigoRetorno + "/" + r.descricaoRetorno,
            "123/100/Autorizado o uso|da NF-e");
  // With no delimiter there are no fields to take, so protocol and code stay empty and the whole
  // reply becomes the description; the server's words are not lost.
  const TRetornoManager c = edoc::lerRetornoCancelamentoManager("sem delimitador", "|");
  EXPECT_EQ(c.protocoloCancelamento + "/" + c.codigoRetorno + "/" + c.descricaoRetorno,
            "//sem delimitador");
  // The rejection word is matched whatever its case, and the exception carries the third field
  // alone. The reply with code 102 throws although it holds no such word, so a text without it is
  // not enough to be accepted.
  const struct {
    const char* resposta;
    const char* erro;  // "" when accepted
  } casos[] = {
      {"135|135|Evento registrado", ""},
      {"0|225|Rejeicao: Falha no schema", "Rejeicao: Falha no schema"},
      {"0|225|rejeicao: minusculas", "rejeicao: minusculas"},
      {"9|102|Inutilizacao homologada", "Inutilizacao homologada"},
      {"EXCEPTION|EspdManException|Servidor parado", "Servidor parado"},
  };
  for (const auto& caso : casos) {
    // Declared inside the loop so that each case starts empty: an accepted reply throws nothing
    // and leaves it so, which lets one comparison check both outcomes.
    std::string erro;
    try {
      edoc::validarRejeicaoManager(caso.resposta, "|");
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, caso.erro) << caso.resposta;
  }
}

// The server's emission modes through a scripted server, and the terminals' emission type.
class ModosNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    const std::string endereco = fake.Endereco();
    // The port is what follows the last colon of the address, so a colon in a scheme before it
    // does no harm; stoi stops at the first character that is not a digit.
    base.ApontaServidor(std::stoi(endereco.substr(endereco.rfind(':') + 1)));
    base.Conn->Commit();
    nfce.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 0, TOrigemEnvio_Log::oePDV);
  }
  // Needs at least one request already received, since back() on an empty list is undefined. It
  // returns path and query together, so the checks see the parameter's exact spelling.
  std::string UltimaConsulta() const { return fake.Pedidos().back().Alvo; }

  ServicoFalso fake;
  BaseEdoc base;
  TNFCeNativo nfce{*base.Conn};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
};

TEST_F(ModosNativo, ServerModesAndStatus) {
  fake.Responde("GET", "/ManagerAPIWeb/nfce/modo", {200, "OK|Modo alterado"});
  // Pairs of emission code and the value sent: 1 goes unchanged, 5 becomes FSDA, 9 becomes 10.
  // Code 2 has no value here, yet the request is still made with the parameter empty.
  for (const auto& [codigo, valor] : std::vector<std::pair<std::string, std::string>>{
           {"1", "1"}, {"5", "FSDA"}, {"9", "10"}, {"2", ""}}) {
    nfce.SetarModoManagerNFCe(codigo);
    EXPECT_EQ(UltimaConsulta(), "/ManagerAPIWeb/nfce/modo?modo=" + valor) << codigo;
  }
  EXPECT_TRUE(nfce.verificarManagerAtivoNFCe());

  fake.Responde("GET", "/ManagerAPIWeb/nfe/modo", {200, "OK"});
  nfce.AlterarModoNFeParametros("FS-DA");
  // The hyphen of the name shown to the user is dropped for the server. The parameter is spelled
  // Modo on this path and modo on the NFC-e one.
  EXPECT_EQ(UltimaConsulta(), "/ManagerAPIWeb/nfe/modo?Modo=FSDA");
  nfce.AlterarModoNFeParametros("Normal");
  // Exactly two messages, both from the NF-e mode changes: the four successful NFC-e changes above
  // raised no dialog. The contingency text ends in a carriage return, the normal one does not.
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Modo de Emissão alterado com sucesso para Contingência FS-DA\r");
  EXPECT_EQ(dialogs.Messages()[1].text, "Modo de Emissão alterado com sucesso para Normal");
  const size_t pedidos = fake.Pedidos().size();
  nfce.AlterarModoNFeParametros("");
  // An empty mode sends no request; the count taken just before makes this visible.
  EXPECT_EQ(fake.Pedidos().size(), pedidos);

  // A failure of the server ends in the dialog.
  fake.Responde("GET", "/ManagerAPIWeb/nfce/modo", {500, "erro interno"});
  nfce.SetarModoManagerNFCe("1");
  EXPECT_TRUE(dialogs.Messages().back().text.starts_with("Problemas ao alterar Modo!\r"));

  fake.Responde("GET", "/ManagerAPIWeb/nfe/status",
                {200, "Status: Certificado vencido em 10/12/2026 - renove o certificado digital"});
  // The reply holds a certificate warning instead of a status, so the status comes back empty. The
  // warning is read separately: it loses its leading label, gains the attention prefix and is cut
  // right after "renove" and its space.
  EXPECT_EQ(nfce.ConsultarStatusNFeParametros(), "");
  EXPECT_EQ(nfce.alertaCertificado(), "Atenção! Certificado vencido em 10/12/2026 - renove ");
  EXPECT_EQ(nfce.ConsultarStatusNFe(nullptr).Ambiente, "");
  // The server mode's status reports it the same way.
  TNFCeEdoc& servidorModo = nfce;
  // The qualified name bypasses virtual dispatch and runs the base class version on the same
  // object, so both implementations meet the same reply.
  EXPECT_EQ(servidorModo.TNFCeEdoc::ConsultarStatusNFe(nullptr).Ambiente, "");
  EXPECT_EQ(servidorModo.alertaCertificado(),
            "Atenção! Certificado vencido em 10/12/2026 - renove ");
  fake.Responde("GET", "/ManagerAPIWeb/nfe/status",
                {200,
                 "AMBIENTE=Produção|MODOATUAL=SVCRS|SCAN=107|Serviço SVC em Operação|NORMAL="
                 "108|Serviço Paralisado|[Estatística]"});
  const TStatusNFCe nfe = nfce.ConsultarStatusNFe(nullptr);
  EXPECT_EQ(nfe.Ambiente + "|" + std::to_string(nfe.Modo), "Produção|5");
  // A regular reply clears the alert left by the one before it; otherwise an old certificate
  // warning would go on being reported.
  EXPECT_EQ(nfce.alertaCertificado(), "");

  // The mapping is not reversible: FS and FSDA share code 1, EPEC and SVCAN share code 4. Code
  // that receives only the number cannot tell which name the server gave.
  const struct {
    const char* modo;
    int codigo;
  } modos[] = {{"Normal", 0}, {"FS", 1},   {"FSDA", 1},  {"DPEC", 2},
               {"SCAN", 3},   {"EPEC", 4}, {"SVCAN", 4}, {"SVCRS", 5}};
  for (const auto& m : modos) {
    // A static parser, so the text is passed in directly and no request is involved. The situation
    // is the field after each 107, without its leading "Serviço " and without a closing semicolon:
    // "Serviço SCAN em Operação;" gives "SCAN em Operação".
    const TStatusNFCe s = TNFCeNativo::ValidarStatusNFeParametros(
        std::string("[Status]\r\nAMBIENTE=Homologação|MODOATUAL=") + m.modo +
        "|SCAN=107|Serviço SCAN em Operação;|NORMAL=107|Serviço em Operação|[Estatística]");
    EXPECT_EQ(s.Modo, m.codigo) << m.modo;
    EXPECT_EQ(s.Ambiente, "Homologação");
    EXPECT_EQ(s.SitScan, "SCAN em Operação");
    EXPECT_EQ(s.SitSefaz, "em Operação");
  }
}

TEST_F(ModosNativo, TerminalEmissionTypeAndItsLog) {
  // Four terminals of one company: A online and already holding a contingency date, B online
  // without one, C offline, D inactive with type 1. Each differs in what the update and the log
  // have to tell apart.
  for (const std::string& sql : std::vector<std::string>{
           "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, "
           "MODO_INTEGRACAO, CONTINGENCIA_DATA) VALUES (7571, 1, 'CAIXA A', 1, 'ONLINE', "
           "TO_DATE('01/12/2026 08:00:00', 'DD/MM/YYYY HH24:MI:SS'))",
           "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, "
           "MODO_INTEGRACAO) VALUES (7572, 1, 'CAIXA B', 1, 'ONLINE')",
           "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, "
           "MODO_INTEGRACAO) VALUES (7573, 1, 'CAIXA C', 1, 'OFFLINE')",
           "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, ATIVO, "
           "MODO_INTEGRACAO, TIPO_EMISSAO) VALUES (7574, 1, 'CAIXA D', 0, 'ONLINE', '1')"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  // A TDateTime counts days, so 9.5 / 24 adds nine and a half hours and the stored time reads
  // 09:30.
  nfce.AtualizarTipoEmissaoPDVs("9", TTipoConexao::tcDBE, 1, "Sem internet",
                                EncodeDate(2026, 12, 20) + 9.5 / 24);
  EXPECT_EQ(base.Valor("SELECT TIPO_EMISSAO || '|' || TO_CHAR(CONTINGENCIA_DATA, 'DD/MM/YYYY "
                       "HH24:MI') || '|' || CONTINGENCIA_MOTIVO FROM KAPRO_PDV.PDV WHERE "
                       "SEQUENCIAL_PDV = 7572"),
            "9|20/12/2026 09:30|Sem internet");
  // Inactive terminal D keeps its type 1 while B moved to 9: the update reaches active terminals
  // only.
  EXPECT_EQ(base.Valor("SELECT TIPO_EMISSAO FROM KAPRO_PDV.PDV WHERE SEQUENCIAL_PDV = 7574"), "1");
  // Going back to type 1 with an empty date removes the contingency date from the active
  // terminals, including A, which had one before the test began.
  nfce.AtualizarTipoEmissaoPDVs("1", TTipoConexao::tcDBE, 1, "", TDateTime());
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_PDV.PDV WHERE CODIGO_EMPRESA = 1 AND ATIVO = 1 "
                       "AND CONTINGENCIA_DATA IS NOT NULL"),
            "0");

  // The update above cleared this date, so A needs it again: its log entry is expected to carry
  // the terminal's own contingency date, 01/12/2026 08:00.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.PDV SET CONTINGENCIA_DATA = TO_DATE('01/12/2026 08:00:00', 'DD/MM/YYYY "
      "HH24:MI:SS') WHERE SEQUENCIAL_PDV = 7571");
  base.Conn->Commit();
  // The reason has 14 + 230 = 244 characters. The prefix added for another terminal takes 46 more,
  // which makes 290 and forces a cut at 256; on its own the reason fits.
  const std::string motivo = "Queda do link " + std::string(230, 'x');
  nfce.InserirLogTipoEmissao(7572, 9, 31, 1, motivo, "DEMO", "OFFLINE", TTipoConexao::tcDBE);
  data::Query q(base.Conn.get());
  q.SQL.SetText(
      "SELECT SEQUENCIAL_PDV, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI') DATA, MOTIVO, TIPO_EMISSAO, "
      "USUARIO, ID_USUARIO, CONTINGENCIA_FORMA FROM KAPRO_PDV.PDV_LOG_TIPO_EMISSAO ORDER BY "
      "SEQUENCIAL_PDV");
  q.Open();
  // Two entries, for A and B: offline C and inactive D are left out although the call names the
  // whole company.
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PDV").Value().AsInteger(), 7571);
  EXPECT_EQ(q.FieldByName("DATA").Value().AsString(), "01/12/2026 08:00");
  const std::string prefixado = q.FieldByName("MOTIVO").Value().AsString();
  EXPECT_TRUE(prefixado.starts_with("Tipo Emissão Alterado pelo PDV:  7572 Motivo: Queda do link"));
  // Counted through QString because the limit is in characters: std::string counts bytes, and the
  // "ã" of the prefix takes two in UTF-8, which would give 257.
  EXPECT_EQ(QString::fromStdString(prefixado).size(), 256);
  EXPECT_EQ(q.FieldByName("USUARIO").Value().AsString() + "|" +
                q.FieldByName("ID_USUARIO").Value().AsString() + "|" +
                q.FieldByName("CONTINGENCIA_FORMA").Value().AsString() + "|" +
                q.FieldByName("TIPO_EMISSAO").Value().AsString(),
            "DEMO|31|OFFLINE|9");
  q.Next();
  // The terminal where the change was made gets the reason as given, without the prefix and uncut.
  EXPECT_EQ(q.FieldByName("MOTIVO").Value().AsString(), motivo);
}

// The CT-e mode of both forms follows the server's FS-DA with its environment; each form's
// coupon operations are its own, only the server-mode form's sending CF-e.
TEST_F(ModosNativo, CTeModeAndCouponOperationsOfBothForms) {
  // Set before the forms are built, so that their configuration folder lies inside the test's own
  // directory.
  VariavelAmbiente configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string());
  for (const bool nativo : {false, true}) {
    SCOPED_TRACE(nativo);
    // Both forms are held through the base pointer, so the calls below reach whatever the native
    // form overrides.
    std::unique_ptr<TF_eDoc> tela = nativo ? std::make_unique<TF_eDoc_Nativo>(*base.Conn)
                                           : std::make_unique<TF_eDoc>(*base.Conn);
    // The forms take the client already aimed at the scripted server, so their CT-e requests get
    // the replies set here.
    tela->cliente_ = nfce.Cliente();
    fake.Responde("GET", "/ManagerAPIWeb/cte/modo", {200, "[Config]\r\nModoOperacao=Normal"});
    EXPECT_EQ(tela->retornaModoCTe(), "NORMAL");
    fake.Responde("GET", "/ManagerAPIWeb/cte/modo",
                  {200, "[Config]\r\nModoOperacao=FSDA\r\nAmbiente=2|"});
    EXPECT_EQ(tela->retornaModoCTe(), "CONTINGENCIA");
    EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação");
    EXPECT_EQ(tela->comboModo->currentText().toStdString(), "FS-DA");
    // isHidden is asked instead of isVisible because the form is never shown: a child of an
    // unshown window is not visible even when nothing has hidden it.
    EXPECT_FALSE(tela->GroupBoxMotivoContingencia->isHidden());
    // The same address twice shows that the form keeps one operations object and does not build a
    // new one for each call; state set on it would otherwise be lost.
    EXPECT_EQ(&tela->NFCe(), &tela->NFCe());
    EXPECT_EQ(dynamic_cast<TNFCeServidor*>(&tela->NFCe()) != nullptr, !nativo);
  }
}

// A CF-e SAT coupon of checkout 76 at the local SAT device, authorised by the device there.
class SatNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    // The terminal's row carries the port of the device, which is already running because members
    // are built before SetUp. The delimiter stored in the parameters must equal the one the device
    // is built with, or its replies could not be split.
    for (const std::string& sql : std::vector<std::string>{
             "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, "
             "NFCE_IMPRESSORA, SAT_SERIE, SAT_PORTA, SAT_IP, SAT_VERSAO, SAT_SIGN_AC, "
             "FORMA_IMPRESSAO) VALUES (76, 1, 'CAIXA 76', 'BALCAO 76', '900001', '" +
                 std::to_string(dispositivo.Porta()) +
                 "', '127.0.0.1', '0.08', 'SGR-SAT SISTEMA DE GESTAO', 'E')",
             "DELETE FROM KAPRO_PDV.PARAMETROS WHERE CODIGO_EMPRESA = 1",
             "INSERT INTO KAPRO_PDV.PARAMETROS (CODIGO_EMPRESA, SAT_DELIMITADOR, "
             "CNPJ_SOFTWARE_HOUSE, IDENTIFICACAO_AMBIENTE_NFCE) VALUES (1, '|', '16716114000172', "
             "1)",
             "DELETE FROM KAPRO_PDV.PARAMETRO_EMPRESA WHERE CODIGO_EMPRESA = 1",
             "INSERT INTO KAPRO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA, SAT_ID_MODELO_DOCUMENTO) "
             "VALUES (1, 59)",
             "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE) VALUES (7601, "
             "'FRALDINHA BOVINA', 'KG')",
             "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
             "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7661, 'DINHEIRO', '01')"})
      base.Conn->ExecSQL(sql);
    // These coupons have no access key, unlike the NFC-e ones: it is known only once the device
    // has answered. One unit at 32.9 is matched by a single cash payment of the same value.
    for (int id : {75101, 75102, 75103}) {
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
          "CPF, SITUACAO, CRIACAO_DATA) VALUES (:ID, 1, 76, :N, '00000000000', 'D', SYSDATE)",
          {Variant(id), Variant(id - 75100)});
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
          "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, ORIGEM, CODIGO_ICMS, "
          "ALIQUOTA_ICMS, CST_PIS, CST_COFINS) VALUES (:I, :ID, 1, 7601, '5102', 1, 32.9, 0, "
          "'000', 18, '01', '01')",
          {Variant(id * 10), Variant(id)});
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
          "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (:R, :ID, 7661, 32.9, 'M')",
          {Variant(id * 10), Variant(id)});
    }
    base.Conn->Commit();
  }
  // The coupon sent to the device by the SAT client; its key.
  std::string Autoriza(double id) {
    // Sends through the SAT client directly, because the native manager does not send a coupon the
    // device lacks. The terminal's print settings are passed as an open query.
    TSAT sat(*base.Conn, id, TTipoConexao::tcDBE);
    data::Query parametros(base.Conn.get());
    parametros.SQL.SetText(
        "SELECT FORMA_IMPRESSAO, NFCE_IMPRESSORA FROM KAPRO_PDV.PDV WHERE SEQUENCIAL_PDV = 76");
    parametros.Open();
    TNFCe cfe;
    cfe.id_NFCe = id;
    const TRetornoManager r = sat.enviarCFESat(0, cfe, parametros);
    // An EXPECT, since the ASSERT macros need a function returning void; on failure the key is
    // still returned and the caller goes on.
    EXPECT_EQ(r.situacao, "A");
    return r.chaveAcesso;
  }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = " +
                      std::to_string(id));
  }
  void Cancela(int id, const std::string& chave) {
    nfce.CancelarCFe(id, chave, "Cliente desistiu", &fita, "DEMO", TTipoEnvioNFCe::TeCFE);
  }
  std::string Fita() const { return fita.toPlainText().toStdString(); }

  // Declared first, so the variables are set before the device, the base and the manager are
  // built, and outlive them all.
  VariavelAmbiente cnpj{"KAPRO_SAT_CNPJ", "11222333000181"}, grupo{"KAPRO_SAT_GRUPO", "CAIXAS"},
      usuario{"KAPRO_SAT_USUARIO", "sat"}, senha{"KAPRO_SAT_SENHA", "senha-sat"};
  ServidorEdocLocal dispositivo{"|", 0, ServidorEdocLocal::Papel::Sat};
  BaseEdoc base;
  TNFCeNativo nfce{*base.Conn};
  QTextEdit fita;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs escopo{dialogs};
};

TEST_F(SatNativo, ResentAndCancelled) {
  const std::string chave = Autoriza(75101);
  // The device has it authorised: the re-send only brings that in.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 75101");
  base.Conn->Commit();
  EXPECT_TRUE(nfce.ReenviarCFe(75101, &fita, TFormaEmissao{}, "DEMO", TTipoEnvioNFCe::TeCFE));
  EXPECT_EQ(Situacao(75101), "A");
  EXPECT_TRUE(Tem(Fita(), "Atualização realizada!"));

  // After the cash closing the cancellation fails in its dialog; the coupon stays authorised.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.FECHAMENTO (ID_FECHAMENTO, SEQUENCIAL_PDV, DATA_FECHAMENTO) VALUES "
      "(7681, 76, SYSDATE + 1)");
  base.Conn->Commit();
  Cancela(75101, chave);
  EXPECT_EQ(Situacao(75101), "A");
  // A single message so far: neither the authorisation nor the re-send raised a dialog.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.");
  // With the closing still present the cancellation below would be stopped like the one above.
  base.Conn->ExecSQL("DELETE FROM KAPRO_PDV.FECHAMENTO WHERE SEQUENCIAL_PDV = 76");
  base.Conn->Commit();

  Cancela(75101, chave);
  EXPECT_EQ(base.Valor("SELECT SITUACAO || '|' || CANCELAMENTO_MOTIVO || '|' || "
                       "CANCELAMENTO_USER FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 75101"),
            "C|Cliente desistiu|DEMO");
  EXPECT_TRUE(Tem(Fita(), "   Evento Registrado e Vinculado a CFe!"));
  // A cancelled coupon: the device is not asked again, and its re-send answers true.
  const size_t pedidos = dispositivo.Pedidos().size();
  Cancela(75101, chave);
  EXPECT_EQ(dispositivo.Pedidos().size(), pedidos);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!");
  EXPECT_TRUE(nfce.ReenviarCFe(75101, &fita, TFormaEmissao{}, "DEMO", TTipoEnvioNFCe::TeCFE));

  // Refused by the device: the mark is rolled back.
  dispositivo.Roteiriza("75102", {ServidorEdocLocal::Desfecho::Autoriza, 0, false});
  // The script is registered under the coupon id, because the key does not exist until the device
  // has authorised the coupon.
  const std::string outra = Autoriza(75102);
  Cancela(75102, outra);
  EXPECT_EQ(Situacao(75102), "A");
  EXPECT_TRUE(Tem(Fita(), "Problema ao Cancelar CFe pelo SAT."));

  // Unknown to the device: the native form sends nothing.
  EXPECT_FALSE(nfce.ReenviarCFe(75103, &fita, TFormaEmissao{}, "DEMO", TTipoEnvioNFCe::TeCFE));
  EXPECT_EQ(Situacao(75103), "D");
}

// The colour ("#rrggbb") of the first line of the box holding `texto`; empty when none does.
std::string Cor(const QTextEdit& fita, const std::string& texto) {
  // The colour comes from the first fragment of the first matching line, so clear the box before
  // checking a later send with the same texts. A line with no colour set also reads "#000000", the
  // colour of Qt's default brush.
  for (QTextBlock b = fita.document()->begin(); b.isValid(); b = b.next())
    if (b.text().toStdString().find(texto) != std::string::npos)
      return b.begin().fragment().charFormat().foreground().color().name().toStdString();
  return {};
}

// The server-mode form sends a coupon the device does not have: the re-send authorises it, the
// outcome in green; a rejection in red with the coupon left in processing; the ICMS 900 check.
TEST_F(SatNativo, ServerModeSendsWhatTheDeviceLacks) {
  // Both roles fall to one local server here: the server-mode operations are pointed at the port
  // of the SAT device.
  base.ApontaServidor(dispositivo.Porta());
  TNFCeServidor servidor(*base.Conn);
  servidor.setarParametrosEDocNFCe(1, TTipoConexao::tcDBE, 76, TOrigemEnvio_Log::oePDV);
  // The same coupon that the native manager leaves in D when the device does not know it.
  EXPECT_TRUE(servidor.ReenviarCFe(75103, &fita, TFormaEmissao{}, "DEMO", TTipoEnvioNFCe::TeCFE));
  EXPECT_EQ(Situacao(75103), "A");
  const std::string fita1 = Fita();
  EXPECT_TRUE(Tem(fita1, "Início do Envio da CFe ao SAT"));
  // Positions in the captured log prove the order of the steps, not only their presence.
  EXPECT_LT(fita1.find("Enviando arquivo..."), fita1.find("Processando retorno do SAT..."));
  EXPECT_LT(fita1.find("   Autorizado o uso da CFe"), fita1.find("Término do Envio da CFe ao SAT"));
  EXPECT_EQ(Cor(fita, "Autorizado o uso da CFe"), "#008000");
  EXPECT_EQ(Cor(fita, "Término do Envio"), "#000000");
  // The device printed it on the checkout's printer.
  ASSERT_FALSE(dispositivo.Impressoes().empty());
  EXPECT_EQ(dispositivo.Impressoes().back().Impressora, "BALCAO 76");

  // Rejected: the reason in red, in the answer, and the coupon stays in processing.
  dispositivo.Roteiriza("75102", {ServidorEdocLocal::Desfecho::Rejeita, 0, true});
  // Without this the colour and text checks below could match lines of the send before.
  fita.clear();
  TRetornoManager r;
  servidor.EnviarCFeSAT(75102, &fita, TFormaEmissao{}, TTipoEnvioNFCe::TeCFE, r);
  EXPECT_NE(r.situacao, "A");
  EXPECT_TRUE(Tem(r.descricaoRetorno, "Problema ao Enviar CFe ao SAT")) << r.descricaoRetorno;
  EXPECT_EQ(Cor(fita, "Problema ao Enviar CFe ao SAT"), "#ff0000");
  EXPECT_TRUE(Tem(Fita(), "Término do Envio da CFe ao SAT"));
  EXPECT_EQ(Situacao(75102), "P");

  // Without a box the lines still reach the coupon, the last one kept.
  dispositivo.Roteiriza("75102", {});
  servidor.EnviarCFeSAT(75102, nullptr, TFormaEmissao{}, TTipoEnvioNFCe::TeCFE, r);
  EXPECT_EQ(r.situacao, "A");
  // Each logged line replaces the previous one in the column, so what remains is the closing row
  // of 40 dashes.
  EXPECT_EQ(base.Valor("SELECT LOG_OPERACAO_ENVIO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 75102"),
            std::string(40, '-'));

  // The check goes by the item's ICMS code: 75101 is changed to 900, while 75102 keeps the seeded
  // 000 and must answer false.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.CUPOM_ITEM SET CODIGO_ICMS = '900' WHERE ID_CUPOM = 75101");
  base.Conn->Commit();
  EXPECT_TRUE(servidor.existeCST900(75101));
  EXPECT_FALSE(servidor.existeCST900(75102));
}

}  // namespace
}  // namespace kapro::teste
