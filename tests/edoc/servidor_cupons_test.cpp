// The local e-document server's NFC-e, NFS-e and print routes, through the e-document client:
// the documents it keeps, the NFS-e duplicate answer, prints on named printers and the PDFs
// it serves.
#include <gtest/gtest.h>

#include "edoc/servidor_edoc.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "platform/net/http.h"

namespace kapro::edoc {
namespace {

// Model 65, series 001 and number 000000007 can be read inside the key; the batches below send the
// matching series 1.
const std::string kChaveNfce = "35261211222333000181650010000000071000000070";

// The CNPJ given here is the one the NFS-e consults filter by, so both have to change together.
// The port comes from the server, so each test talks to its own instance.
ClienteEdoc Cliente(int porta) {
  ClienteEdoc c;
  c.Configura({"127.0.0.1", std::to_string(porta), "GRUPO 1", "edoc", "senha", "|",
               "11222333000181", 2000, 5000});
  return c;
}

// Each line ends in CRLF, the last one included.
std::string Lote(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

// The order of Campos fixes the position of each value in the reply: chave is 1, cstat 2, situacao
// 4, nnf 9 and serie 10. The text ends at "chave=" so that a test can append the key.
const std::string kConsultaNfce =
    "/ManagerAPIWeb/nfce/consulta?limite=1&Campos=nprotenvio,chave,cstat,xmotivo,situacao,"
    "envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao="
    "TspdNFCe&Filtro=chave=";

// A batch number sent again (another database on the same server) is consulted as the new
// batch: its own document's answer, not the one an earlier batch of that number got.
TEST(ServidorCupons, ABatchNumberSentAgainIsConsultedAsTheNewBatch) {
  ServidorEdocLocal servidor;
  const ClienteEdoc c = Cliente(servidor.Porta());
  const std::string outra = "35261211222333000181650010000000081000000089";
  // Both sends use batch 41 and differ in the key alone.
  for (const std::string& chave : {kChaveNfce, outra})
    EXPECT_EQ(
        c.Post("/ManagerAPIWeb/nfce/envia",
               {{"arquivo", Lote({"Formato=tx2", "NumLote=41", "INCLUIR", "ID_A03=NFCE" + chave,
                                  "SERIE_B07=1", "NNF_B08=8", "TPEMIS_B22=1", "SALVAR"})}}),
        "OK|41|Lote recebido com sucesso");
  const std::string linhas =
      c.Get("/ManagerAPIWeb/nfce/consulta?Campos=chave,cstat&Visao=TspdNFCe&Filtro=lote=41");
  // One row, for the later document. Had the first stayed attached to batch 41, it would be listed
  // as well.
  EXPECT_EQ(linhas, outra + "|100\r\n");
  // The earlier document is not lost: it is still found by its own key.
  EXPECT_EQ(Campos(c.Get(kConsultaNfce + kChaveNfce), "|")[2], "100");
}

TEST(ServidorCupons, NfceIsKeptByItsKeyPrintedAndCancelled) {
  ServidorEdocLocal servidor;
  const ClienteEdoc c = Cliente(servidor.Porta());
  const std::string lote = Lote({"Formato=tx2", "NumLote=41", "INCLUIR", "ID_A03=NFCE" + kChaveNfce,
                                 "SERIE_B07=1", "NNF_B08=7", "TPEMIS_B22=1", "SALVAR"});
  EXPECT_EQ(c.Post("/ManagerAPIWeb/nfce/envia", {{"arquivo", lote}}),
            "OK|41|Lote recebido com sucesso");
  // The status is read straight from the server, before any consult, so the authorisation came
  // with the send itself.
  EXPECT_EQ(servidor.Situacao(kChaveNfce), "AUTORIZADA");
  const std::vector<std::string> linha = Campos(c.Get(kConsultaNfce + kChaveNfce), "|");
  // Guards the indexes used below, the highest of which is 10.
  ASSERT_GE(linha.size(), 12u);
  EXPECT_EQ(linha[1], kChaveNfce);
  EXPECT_EQ(linha[2], "100");
  EXPECT_EQ(linha[4], "AUTORIZADA");
  EXPECT_EQ(linha[9], "7");
  EXPECT_EQ(linha[10], "1");

  // A second copy on a named printer, then the PDF of the "L" print.
  EXPECT_EQ(c.Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + kChaveNfce +
                  "&Url=0&ModoImpressao=impressora&Impressora=BALCAO%2001&quantidade=1"
                  "&TextoLivre=SEGUNDA%20VIA"),
            "OK|Documento impresso na impressora BALCAO 01");
  // The same route with url=1 returns an address instead of printing. The parameter name is in
  // lower case here and mixed case above, and both are accepted.
  const std::string endereco =
      c.Get("/ManagerAPIWeb/nfce/imprime?chavenota=" + kChaveNfce + "&url=1");
  EXPECT_EQ(endereco,
            "http://127.0.0.1:" + std::to_string(servidor.Porta()) + "/pdf/" + kChaveNfce + ".pdf");
  net::HttpRequest pedido;
  pedido.Url = endereco;
  const std::string pdf = net::SendOk(pedido).Body;
  EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
  const auto impressoes = servidor.Impressoes();
  // Asking for the PDF counts as a print too; the two are kept in the order requested and told
  // apart by the Pdf flag.
  ASSERT_EQ(impressoes.size(), 2u);
  EXPECT_EQ(impressoes[0].Documento, "nfce");
  EXPECT_EQ(impressoes[0].Impressora, "BALCAO 01");
  EXPECT_EQ(impressoes[0].TextoLivre, "SEGUNDA VIA");
  EXPECT_FALSE(impressoes[0].Pdf);
  EXPECT_TRUE(impressoes[1].Pdf);

  // Nothing is printed or served for a key the server does not hold.
  EXPECT_TRUE(c.Get("/ManagerAPIWeb/nfce/imprime?ChaveNota=1234&Url=0").starts_with("EXCEPTION|"));
  pedido.Url = "http://127.0.0.1:" + std::to_string(servidor.Porta()) + "/pdf/1234.pdf";
  // Send is used here because the status itself is what is checked.
  EXPECT_EQ(net::Send(pedido).Status, 404);

  EXPECT_EQ(c.Post("/ManagerAPIWeb/nfce/cancela",
                   {{"ChaveNota", kChaveNfce}, {"Justificativa", "Venda cancelada pelo cliente"}}),
            "OK|135|Cancelamento homologado");
  EXPECT_EQ(servidor.Situacao(kChaveNfce), "CANCELADA");
  EXPECT_EQ(c.Post("/ManagerAPIWeb/nfce/descarta", {{"chaveNota", kChaveNfce}}),
            "OK|Documento descartado");
  // An empty status means that the server no longer holds the document, unlike CANCELADA, which it
  // still reports after a cancellation.
  EXPECT_EQ(servidor.Situacao(kChaveNfce), "");
}

// Eleven names give eleven fields, the size asserted below; the protocol is 0 and the
// authorisation date 7. The filter is appended after the last equals sign.
const std::string kCamposNfse =
    "Campos=nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
    "nrps,serie,nprotcanc&visao=TspdNFSe&Filtro=";

TEST(ServidorCupons, NfseAnswersAHandlePerRpsAndNamesADuplicate) {
  ServidorEdocLocal servidor;
  // RPS 502 is scripted to answer once as still in process and then be authorised, while 501 has
  // no script and is authorised from the start.
  servidor.Roteiriza("502", {ServidorEdocLocal::Desfecho::Autoriza, 1});
  const ClienteEdoc c = Cliente(servidor.Porta());
  const std::string lote =
      Lote({"formato=tx2", "padrao=TecnoNFSe", "nomecidade=LINS", "INCLUIRRPS", "NumeroRps=123",
            "SerieRps=1", "idIntegracao=501", "SALVARRPS", "INCLUIRRPS", "NumeroRps=124",
            "SerieRps=1", "idIntegracao=502", "SALVARRPS"});
  const std::string resposta = c.Post("/ManagerAPIWeb/nfse/envia", {{"arquivo", lote}});
  // One line per RPS, in the order sent. The first field is the handle, numbered from 1, which
  // later consults and the discard use.
  EXPECT_EQ(resposta, "1|501|RPS recebido\r\n2|502|RPS recebido\r\n");

  // The fields in the order asked for: the integration id second, the message third and the
  // situation fourth; a row found again moves a document in process on.
  struct Caso {
    std::string filtro, id, motivo, situacao, rps;
  };
  // The order of the cases matters. The consult by idintegracao=502 finds it ENVIADA and uses up
  // its one waiting answer, so the next one, by number and series, finds it AUTORIZADA. The same
  // number under another CNPJ finds nothing.
  const Caso casos[] = {
      {"handle=1", "501", "Autorizado o uso da NF-e", "AUTORIZADA", "123"},
      {"idintegracao=502", "502", "Lote em processamento", "ENVIADA", "124"},
      {"cnpj=11222333000181+and+nrps=124+and+serie=1", "502", "Autorizado o uso da NF-e",
       "AUTORIZADA", "124"},
      {"cnpj=99999999000191+and+nrps=124+and+serie=1", "", "", "", ""},
      {"idintegracao=503", "", "", "", ""},
  };
  for (const Caso& caso : casos) {
    const std::string resposta = c.Get("/ManagerAPIWeb/nfse/consulta?" + kCamposNfse + caso.filtro);
    if (caso.id.empty()) {
      EXPECT_EQ(resposta, "Nenhum registro foi encontrado") << caso.filtro;
      // The "not found" sentence has no fields to split, so the checks below do not apply to it.
      continue;
    }
    const std::vector<std::string> linha = Campos(resposta, "|");
    ASSERT_EQ(linha.size(), 11u) << resposta;
    EXPECT_EQ(linha[1], caso.id) << caso.filtro;
    EXPECT_EQ(linha[2], caso.motivo) << caso.filtro;
    EXPECT_EQ(linha[3], caso.situacao) << caso.filtro;
    // Compares two truths: the protocol, and likewise the date below, must be empty exactly when
    // the RPS is not authorised.
    EXPECT_EQ(linha[0].empty(), caso.situacao != "AUTORIZADA") << caso.filtro;
    EXPECT_EQ(linha[7].empty(), caso.situacao != "AUTORIZADA") << caso.filtro;
    EXPECT_EQ(linha[8], caso.rps) << caso.filtro;
    EXPECT_EQ(linha[9], "1") << caso.filtro;
  }
  EXPECT_EQ(c.Get("/ManagerAPIWeb/nfse/consulta?limite=1&Campos=handle&Visao=TspdNFSe&Filtro="
                  "cnpj=11222333000181+and+idintegracao=502"),
            "2");

  // The same RPS sent again: the server names its number and series.
  const std::string duplicada =
      c.Post("/ManagerAPIWeb/nfse/envia",
             {{"arquivo", Lote({"formato=tx2", "INCLUIRRPS", "NumeroRps=123", "SerieRps=1",
                                "idIntegracao=501", "SALVARRPS"})}});
  // The refusal comes back as text that starts with EXCEPTION, which the client returns without
  // throwing. Number and series stand in brackets in the message.
  EXPECT_EQ(duplicada,
            "EXCEPTION|EspdManNFSeJaExisteException|Já existe uma NFS-e para o rps(123) e "
            "série(1) deste prestador\r\n");

  // The handle picks the RPS: the discard succeeds although the city differs from the batch's
  // LINS. A second discard of handle 2 is refused, as nothing is left under it.
  EXPECT_EQ(c.Post("/ManagerAPIWeb/nfse/descarta", {{"NomeCidade", "Birigui"}, {"handle", "2"}}),
            "OK|RPS descartado");
  EXPECT_EQ(servidor.SituacaoNfse("502"), "");
  EXPECT_TRUE(c.Post("/ManagerAPIWeb/nfse/descarta", {{"handle", "2"}}).starts_with("EXCEPTION|"));

  // Server print and PDF of an RPS.
  const std::string imprime =
      "/ManagerAPIWeb/nfse/imprime?NomeCidade=LINS&NumRPS=123&SerieRPS=1"
      "&ChaveNota=501";
  EXPECT_EQ(c.Get(imprime + "&Impressora=FISCAL&ModoImpressao=Impressora&quantidade=1&Url=0"),
            "OK|Documento impresso na impressora FISCAL");
  // The file is named after the RPS number, 123, and not after the integration id, 501, passed as
  // ChaveNota.
  EXPECT_EQ(c.Get(imprime + "&url=1"),
            "http://127.0.0.1:" + std::to_string(servidor.Porta()) + "/pdf/123.pdf");
}

}  // namespace
}  // namespace kapro::edoc
