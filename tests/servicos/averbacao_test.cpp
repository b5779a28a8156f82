// The CT-e endorsement against a recording insurer service: which CT-e are endorsed at all, what
// is sent (account, code, the CT-e's or its cancellation's XML in ISO-8859-1) and how each kind
// of answer reads.
#include <gtest/gtest.h>

#include "servicos/U_AverbacaoSeguro.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// Makes one pass over the input, so an ampersand it writes itself is not escaped again: "<a&b>"
// becomes "&lt;a&amp;b&gt;". Quotes stay as they are, which element text allows.
std::string Escapa(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '<')
      r += "&lt;";
    else if (c == '>')
      r += "&gt;";
    else if (c == '&')
      r += "&amp;";
    else
      r += c;
  }
  return r;
}

// The answer's own XML goes inside the return element as escaped text, not as child elements. A
// reader therefore parses twice: first the envelope, then the text it finds in the return.
std::string Soap(const std::string& resposta) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\"><return>" +
         Escapa(resposta) +
         "</return></ns1:averbaCTe20Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A fragment without a root. The tests place it directly under AVERBADO, TESTE or ERRO, so its
// fields must be found under each of them.
const char* const kDocumento =
    "<NUMDOC>1520</NUMDOC><SERIEDOC>1</SERIEDOC><FILIALDOC>0001</FILIALDOC>"
    "<CNPJEMISSOR>11222333000181</CNPJEMISSOR>";
// Its place varies with the answer: beside the document's fields in AVERBADO and TESTE, but inside
// ERRODETALHE when the CT-e had been endorsed before.
const char* const kProtocolo =
    "<PROTOCOLO><DATA>2026-12-10</DATA><HORA>09:31:05</HORA>"
    "<PROTOCOLONUMERO>06513742000119001</PROTOCOLONUMERO></PROTOCOLO>";

// The seeded CT-e 55 meets the conditions for endorsement. A test that expects a refusal changes
// one column and leaves the others valid, so the result can be put down to that column.
class Averbacao : public BaseConsultas {
 protected:
  // The base must run first, because it opens conn_ and creates company 1, to which the CT-e
  // belongs.
  void SetUp() override {
    BaseConsultas::SetUp();
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, CODIGO_ATM, "
        "USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE) VALUES (7, 'SEGURADORA', 1, '41020', "
        "'frigo', 'segredo')");
    // The stored XML is UTF-8, while the request must be ISO-8859-1: the two bytes C3 A3 have to
    // leave as the single byte E3, and C3 A9 as E9. The same row also holds a cancellation event,
    // so one CT-e serves both kinds of request.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SITUACAO, TIPO_CTE, "
        "ARQUIVO_CTE, XML_CANCELAMENTO) VALUES (55, 1, 1520, 'A', 0, "
        "'<cteProc><xNome>S\xC3\xA3o Jos\xC3\xA9 & Cia</xNome></cteProc>', '<procEventoCTe/>')");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
        "RESPONSAVEL_SEGURO, SITUACAO_AVERBACAO) VALUES (1, 55, 7, 4, NULL)");
  }
  // Kind 0 sends ARQUIVO_CTE and kind 1 sends XML_CANCELAMENTO. The result starts fresh on each
  // call, so fields filled by an earlier answer cannot leak into the next case.
  TXMLAverbacao Averba(int tipo = 0) {
    TXMLAverbacao r;
    ExecutaAverbacao(*conn_, tipo, r, 55, fake_.Endereco());
    return r;
  }
};

TEST_F(Averbacao, OnlyANormalCTeInsuredByItsIssuerIsEndorsed) {
  struct Caso {
    const char* nome;
    const char* sql;
    TTipoRetorno esperado;
  } casos[] = {
      {"complement", "UPDATE KAPRO_FIS.CTE SET TIPO_CTE = 1", TTipoRetorno::trNaoPossuiSeguradora},
      {"insured by another party", "UPDATE KAPRO_FIS.CTE_SEGURO SET RESPONSAVEL_SEGURO = 3",
       TTipoRetorno::trNaoPossuiSeguradora},
      {"cancellation endorsed", "UPDATE KAPRO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'C'",
       TTipoRetorno::trNaoPossuiSeguradora},
      {"insurer without the service", "UPDATE KAPRO_FIS.SEGURADORA SET UTILIZA_WEB_SERVICE = 0",
       TTipoRetorno::trNaoUtilizaWebService},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The UPDATEs have no WHERE and would outlast their case. Without the rollback, TIPO_CTE = 1
    // from the first case would still refuse the CT-e in the later ones and hide what they check.
    conn_->StartTransaction();
    conn_->ExecSQL(c.sql);
    EXPECT_EQ(Averba().tipoRetorno, c.esperado);
    conn_->Rollback();
  }
  // Covers the four cases together: the decision is taken from the database before the insurer is
  // contacted.
  EXPECT_TRUE(fake_.Pedidos().empty());
}

TEST_F(Averbacao, AnEndorsedCTeReadsItsProtocolAndTheRequestCarriesTheAccount) {
  fake_.Responde("POST", "/index.soap",
                 {200, Soap(std::string("<Resposta><AVERBADO>") + kDocumento + kProtocolo +
                            "</AVERBADO></Resposta>")});
  const TXMLAverbacao r = Averba();
  EXPECT_EQ(r.tipoRetorno, TTipoRetorno::trAverbado);
  // Compared as text because the protocol begins with a zero, which a numeric conversion would
  // drop.
  EXPECT_EQ(r.ProtocoloAverbacao, "06513742000119001");
  EXPECT_EQ(r.DataAverbacao, "2026-12-10");
  EXPECT_EQ(r.HoraAverbacao, "09:31:05");
  EXPECT_EQ(r.NumDoc, "1520");
  EXPECT_EQ(r.CNPJEmissor, "11222333000181");
  // XML holds the unescaped answer, so the tag is found with its real angle brackets.
  EXPECT_NE(r.XML.find("<AVERBADO>"), std::string::npos);

  const auto pedidos = fake_.Pedidos();
  // Stops the test here if the count differs, since the lines below index the first request.
  ASSERT_EQ(pedidos.size(), 1u);
  // The quotes are part of the header's value.
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"urn:ATMWebSvr#averbaCTe20\"");
  EXPECT_EQ(pedidos[0].Cabecalho("Content-Type"), "text/xml; charset=ISO-8859-1");
  const std::string& corpo = pedidos[0].Corpo;
  EXPECT_NE(corpo.find("<usuario xsi:type=\"xsd:string\">frigo</usuario>"), std::string::npos);
  EXPECT_NE(corpo.find("<senha xsi:type=\"xsd:string\">segredo</senha>"), std::string::npos);
  EXPECT_NE(corpo.find("<codatm xsi:type=\"xsd:string\">41020</codatm>"), std::string::npos);
  // The CT-e's XML as text, in ISO-8859-1.
  EXPECT_NE(corpo.find("&lt;xNome&gt;S\xE3o Jos\xE9 &amp; Cia&lt;/xNome&gt;"), std::string::npos);
}

// An ERRO element is not always a failure. Code 001 arrives with the earlier protocol and reads as
// trAverbado, while CodigoErro still keeps "001"; code 917 has no protocol and reads as
// trErroAverbacao.
TEST_F(Averbacao, TheCancellationSendsItsEventAndAnswersReadByKind) {
  struct Caso {
    const char* nome;
    std::string resposta;
    TTipoRetorno tipo;
    const char* protocolo;
    const char* erro;
  } casos[] = {
      {"test environment",
       std::string("<Resposta><TESTE>") + kDocumento + kProtocolo + "</TESTE></Resposta>",
       TTipoRetorno::trTeste, "06513742000119001", ""},
      {"endorsed before",
       std::string("<Resposta><ERRO>") + kDocumento +
           "<ERRODETALHE><CODIGO>001</CODIGO><DESCCOMPLETA>Documento ja averbado</DESCCOMPLETA>" +
           kProtocolo + "</ERRODETALHE></ERRO></Resposta>",
       TTipoRetorno::trAverbado, "06513742000119001", "001"},
      {"refused",
       std::string("<Resposta><ERRO>") + kDocumento +
           "<ERRODETALHE><CODIGO>917</CODIGO><VALORENVIADO>10</VALORENVIADO><LIMITE>5</LIMITE>"
           "<DESCCOMPLETA>Valor acima do limite</DESCCOMPLETA></ERRODETALHE></ERRO></Resposta>",
       TTipoRetorno::trErroAverbacao, "", "917"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fake_.Responde("POST", "/index.soap", {200, Soap(c.resposta)});
    const TXMLAverbacao r = Averba(1);
    EXPECT_EQ(r.tipoRetorno, c.tipo);
    EXPECT_EQ(r.ProtocoloAverbacao, c.protocolo);
    EXPECT_EQ(r.CodigoErro, c.erro);
  }
  // The event appears escaped, as text inside the request, and in the requests of the three cases
  // alike.
  for (const auto& p : fake_.Pedidos())
    EXPECT_NE(p.Corpo.find("&lt;procEventoCTe/&gt;"), std::string::npos);
  // Calls the reader directly with the bare answer, without the envelope that ExecutaAverbacao
  // removes first. Index 2 is the refused case, the one carrying LIMITE and DESCCOMPLETA, so
  // reordering the table breaks these checks.
  TXMLAverbacao r;
  LeRetornoAverbacao(casos[2].resposta, r);
  EXPECT_EQ(r.DescCompletaErro, "Valor acima do limite");
  EXPECT_EQ(r.Limite, "5");
}

TEST_F(Averbacao, FaultsAndUnreadableAnswersReachTheManager) {
  // The failures lie at different depths: an HTTP 500 with a SOAP fault, a page that is not XML, a
  // good envelope around text that is not XML, and well-formed XML with an unknown element. The
  // first entry spells out its pair type because the loop deduces the list's element type from it;
  // bare braces give none.
  for (const std::pair<int, std::string>& resposta :
       {std::pair<int, std::string>{500,
                                    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap."
                                    "org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
                                    "<faultstring>usuario invalido</faultstring></SOAP-ENV:Fault>"
                                    "</SOAP-ENV:Body></SOAP-ENV:Envelope>"},
        {200, "pagina de erro"},
        {200, Soap("nao e xml")},
        {200, Soap("<Resposta><OUTRO/></Resposta>")}}) {
    fake_.Responde("POST", "/index.soap", {resposta.first, resposta.second});
    EXPECT_THROW(Averba(), Exception) << resposta.second;
  }
  // Called without Averba, which passes the fake's address; an empty address must throw too.
  TXMLAverbacao r;
  EXPECT_THROW(ExecutaAverbacao(*conn_, 0, r, 55, ""), Exception);
}

}  // namespace
}  // namespace kapro::teste
