// The e-document server client against the local server: the Cookie, the form fields, the
// exception convention and the consult rows.
#include <gtest/gtest.h>

#include <tuple>

#include "edoc/envio_nfe.h"
#include "edoc/servidor_edoc.h"
#include "edoc/servidor_edoc_local.h"
#include "platform/net/http.h"

namespace kapro::edoc {
namespace {

// Exercises the e-document client and the reading of its answers. The transport tests talk HTTP
// over loopback, one to a local server that records what it gets and one to a port with no
// listener; the rest hand literal rows and records straight to the functions. A TRetornoManager is
// the shared carrier: lerRetornoManager fills it from a row, and aplicaRegrasContingencia or
// LinhaResultadoNFe work on a filled one, so the reader has to come first wherever a row is
// involved.
ClienteEdoc Cliente(int porta, const std::string& d = "|") {
  ClienteEdoc c;
  // The password holds &, = and ;, the separators of form fields and Cookies, so a credential sent
  // unencoded would break the header apart.
  c.Configura({"127.0.0.1", std::to_string(porta), "GRUPO 1", "edoc", "s&nha=1;", d,
               "11222333000181", 2000, 5000});
  return c;
}

TEST(ServidorEdoc, CookieCarriesEncodedCredentialsAndFieldsAreFormEncoded) {
  ServidorEdocLocal servidor;
  const ClienteEdoc c = Cliente(servidor.Porta());
  EXPECT_EQ(c.ServerURL(), "http://127.0.0.1:" + std::to_string(servidor.Porta()));
  // Sent raw, 1&2=3 would split into chaveNota=1 and a second field 2=3; reading the whole value
  // back shows the body was encoded.
  c.Post("/ManagerAPIWeb/nfe/resolve", {{"chaveNota", "1&2=3"}});
  const auto pedidos = servidor.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(pedidos[0].Cookie.starts_with("ManagerAPIWeb=cnpj=11222333000181&grupo="));
  EXPECT_NE(pedidos[0].Cookie.find("&usuario=edoc&senha="), std::string::npos);
  EXPECT_EQ(pedidos[0].Campo("chaveNota"), "1&2=3");
}

TEST(ServidorEdoc, ExceptionAnswerBecomesClassAndMessage) {
  EXPECT_NO_THROW(validaException("OK|123|Lote recebido", "|"));
  try {
    // The second field is the class and the third the message; what() joins them with one space
    // and drops the leading EXCEPTION.
    validaException("EXCEPTION|EspdManNFeException|Falha na assinatura", "|");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "EspdManNFeException Falha na assinatura");
  }
  EXPECT_TRUE(validaExceptionSemRetornarExcecao("erro: exception"));
}

TEST(ServidorEdoc, TransportFailureNamesNoPassword) {
  const ClienteEdoc c = Cliente(1);  // nothing listens on port 1
  try {
    c.Get("/ManagerAPIWeb/nfe/status");
    FAIL();
  } catch (const net::ENetError& e) {
    // Both spellings are searched: the raw start of the password, and nha%3D, which its
    // percent-encoded form would contain because = becomes %3D.
    EXPECT_EQ(std::string(e.what()).find("s&nha"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("nha%3D"), std::string::npos);
  }
}

TEST(ServidorEdoc, ConsultRowsMapToSituations) {
  // The prefix shows what the reader asked a description for: "desc A" below means it passed the
  // mapped letter, not the word AUTORIZADA.
  const auto desc = [](const std::string& s) { return "desc " + s; };
  struct Caso {
    std::string linha;
    std::string situacao;
    bool epec;
  };
  // The 35th digit is the emission type: 1 in the first key, 4 in the second, and that 4 is what
  // makes the sixth row EPEC.
  const std::string chave = "35251211222333000181550010000042011104242015";
  const std::string epec = "35251211222333000181550010000042064104242067";
  // The message can outweigh the word: REJEITADA gives D with a schema failure but P with
  // Duplicidade, and AUTORIZADA gives P while the message speaks of processing. A word without a
  // letter, such as ENVIADA, comes back unchanged.
  const std::vector<Caso> casos = {
      {"1|" + chave + "|100|Autorizado o uso|AUTORIZADA|0||||4201|1|", "A", false},
      {"|" + chave + "|302|Uso Denegado|DENEGADA|0||||4201|1|", "G", false},
      {"|" + chave + "|225|Rejeição: Falha no Schema|REJEITADA|0||||4201|1|", "D", false},
      {"|" + chave + "|204|Rejeição: Duplicidade de NF-e|REJEITADA|0||||4201|1|", "P", false},
      {"1|" + chave + "|100|Lote em processamento|AUTORIZADA|0||||4201|1|", "P", false},
      {"|" + epec + "|225|Rejeição|REJEITADA|0||||4206|1|", "P", true},
      {"|" + chave + "|105|Em espera|ENVIADA|0||||4201|1|", "ENVIADA", false},
      {"|" + chave + "|135|Cancelada|CANCELADA|0||16/12/2025 11:30:00||4201|1|99", "C", false},
  };
  for (const Caso& c : casos) {
    TRetornoManager r;
    lerRetornoManager(c.linha, "|", 7, AbaEdoc::NFe, r, desc);
    EXPECT_EQ(r.situacao, c.situacao) << c.linha;
    EXPECT_EQ(r.EPEC, c.epec) << c.linha;
    EXPECT_EQ(r.id_documento, 7);
  }
  TRetornoManager r;
  lerRetornoManager(
      "9|" + chave + "|100|ok|AUTORIZADA|0||||4201|1||<![CDATA[<nfeProc>x</nfeProc>]]>", "|", 1,
      AbaEdoc::NFe, r, desc);
  EXPECT_EQ(r.xmlDestinatario, "<nfeProc>x</nfeProc>");
  EXPECT_EQ(r.descricaoSituacao, "desc A");
  // The row has no field for the model or the check digit; both come from the key, 55 from digits
  // 21 and 22 and 5 from the last.
  EXPECT_EQ(r.modeloDocumento, "55");
  EXPECT_EQ(r.digitoChaveAcesso, "5");

  // A page in place of the row: the clerk's message, nothing read.
  try {
    lerRetornoManager("<html><body>502 Bad Gateway</body></html>", "|", 1, AbaEdoc::NFe, r, desc);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "A resposta recebida não é um retorno válido: \"<html><body>502 Bad "
                  "Gateway</body></html>\".\rNada foi alterado: o documento continua em "
                  "Processamento."),
              std::string::npos);
  }
}

// The words and messages that move a row elsewhere than its word says, by tab: a message naming
// an authorisation, the EPEC mark or emission digit 4 of a model 55 key, and the messages that keep
// a document in process.
TEST(ServidorEdoc, ConsultRowsByMessageMarkAndTab) {
  struct Caso {
    std::string chave, codigo, motivo, palavra;
    AbaEdoc aba;
    std::string situacao;
    bool epec;
  };
  // Model and emission digit vary together here: 55 with 1, 55 with 4, 65 with 4 and 58 with 1.
  // The third shows that a 4 does not make a model 65 key EPEC.
  const std::string nfe = "35251211222333000181550010000042011104242015";
  const std::string epec = "35251211222333000181550010000042064104242067";
  const std::string nfce = "35251211222333000181650010000042014104242010";
  const std::string mdfe = "35251211222333000181580010000000111445901014";
  // INUTILIZADA gives D in form 1 yet stays a word under EPEC, while RECEBIDA stays a word until
  // the message says AUTORIZADO or the key is EPEC, which give P. The late issue date keeps an
  // MDF-e in process but returns an NF-e to typing.
  const Caso casos[] = {
      {nfe, "100", "Autorizado o uso", "autorizada", AbaEdoc::NFe, "A", false},
      {nfe, "539", "Rejeicao: ja Autorizado com outra chave", "REJEITADA", AbaEdoc::NFe, "P",
       false},
      {nfe, "102", "Inutilizacao homologada", "INUTILIZADA", AbaEdoc::NFe, "D", false},
      {epec, "102", "Inutilizacao homologada", "INUTILIZADA", AbaEdoc::NFe, "INUTILIZADA", true},
      {nfe, "103", "Lote recebido", "RECEBIDA", AbaEdoc::NFe, "RECEBIDA", false},
      {nfe, "103", "Ja AUTORIZADO", "RECEBIDA", AbaEdoc::NFe, "P", false},
      {epec, "103", "Lote recebido", "RECEBIDA", AbaEdoc::NFe, "P", true},
      {nfce, "225", "Rejeicao: Falha no Schema", "REJEITADA", AbaEdoc::NFe, "D", false},
      {nfe, "100", "Cancelamento indevido", "AUTORIZADA", AbaEdoc::NFe, "P", false},
      {nfe, "690", "Existe CT-e ja autorizado", "CANCELADA", AbaEdoc::CTe, "P", false},
      {mdfe, "100", "Encerrado", "ENCERRADA", AbaEdoc::MDFe, "E", false},
      {mdfe, "228", "Data de emissao posterior a data/hora", "REJEITADA", AbaEdoc::MDFe, "P",
       false},
      {nfe, "228", "Data de emissao posterior a data/hora", "REJEITADA", AbaEdoc::NFe, "D", false},
  };
  for (const Caso& c : casos) {
    TRetornoManager r;
    const std::string linha =
        "|" + c.chave + "|" + c.codigo + "|" + c.motivo + "|" + c.palavra + "|0||||11|1||";
    lerRetornoManager(linha, "|", 3, c.aba, r, [](const std::string& s) { return s; });
    EXPECT_EQ(r.situacao, c.situacao) << linha;
    EXPECT_EQ(r.EPEC, c.epec) << linha;
  }
  // The mark " EPEC " in the row makes an NF-e in form 1 an EPEC one: a rejection keeps it.
  TRetornoManager r;
  lerRetornoManager("|" + nfe + "|225|Rejeicao no Evento EPEC pendente|REJEITADA|0||||11|1||", "|",
                    3, AbaEdoc::NFe, r, [](const std::string& s) { return s; });
  EXPECT_TRUE(r.EPEC);
  EXPECT_EQ(r.situacao, "P");
}

// The result line of a note by its situation and the form it went in: green without the code
// for a note in process in a contingency that registers it, a cancelled or an authorised one;
// red with the code for one in process otherwise, in typing or denied; black with it else.
TEST(ServidorEdoc, ResultLineByStateAndForm) {
  struct Caso {
    std::string situacao, forma, codigo, descricao, texto;
    int cor;
  };
  // The code is trimmed and followed by two spaces: " 105 " prints as Código 105 and then the
  // message. Colours carry red in the lowest byte, so 255 is red and 0x8000 green.
  const Caso casos[] = {
      {"P", "EPEC", "124", "NFe emitida em Contingência EPEC",
       "NFe: 4201 : NFe emitida em Contingência EPEC", 0x8000},
      {"P", "FS-DA", "999", "NFe emitida em Contingência FS-DA",
       "NFe: 4201 : NFe emitida em Contingência FS-DA", 0x8000},
      {"P", "SVC-AN", " 105 ", "Lote em processamento",
       "NFe: 4201 : Código 105  Lote em processamento", 255},
      {"C", "Normal", "135", "Cancelamento homologado", "NFe: 4201 : Cancelamento homologado",
       0x8000},
      {"G", "Normal", "302", "Uso Denegado", "NFe: 4201 : Código 302  Uso Denegado", 255},
      {"D", "Normal", "225", "Rejeição", "NFe: 4201 : Código 225  Rejeição", 255},
      {"ENVIADA", "Normal", "103", "Lote recebido", "NFe: 4201 : Código 103  Lote recebido", 0},
      {"A", "Normal", "100", "Autorizado o uso da NF-e", "NFe: 4201 : Autorizado o uso da NF-e",
       0x8000},
  };
  for (const Caso& c : casos) {
    TRetornoManager r;
    // Assignment goes by position across the two ties; as all four are strings, a changed order on
    // one side would compile and mix up the fields.
    std::tie(r.situacao, r.descricaoFormaEmissao, r.codigoRetorno, r.descricaoRetorno) =
        std::tie(c.situacao, c.forma, c.codigo, c.descricao);
    r.numero_documento = "4201";
    const LinhaResultado l = LinhaResultadoNFe(r, "NFe");
    EXPECT_EQ(l.Texto, c.texto);
    EXPECT_EQ(l.Cor, c.cor) << c.texto;
  }
}

TEST(ServidorEdoc, EpecRegistrationBecomesProcessingInContingency) {
  TRetornoManager r;
  const std::string linha =
      "|35251211222333000181550010000042064104242067|124|Evento EPEC recebido pelo Sistema|"
      "REGISTRADA|0||||4206|1|";
  lerRetornoManager(linha, "|", 1, AbaEdoc::NFe, r, [](const std::string&) { return ""; });
  aplicaRegrasContingencia(r, linha, "EPEC");
  EXPECT_EQ(r.situacao, "P");
  EXPECT_EQ(r.codigoRetorno, "124");
  EXPECT_EQ(r.descricaoRetorno, "NFe emitida em Contingência EPEC");
  // The same row under the Normal form does not count as registered in contingency, so the row
  // alone does not decide.
  EXPECT_FALSE(registradaEmContingencia(linha, "Normal"));
}

}  // namespace
}  // namespace kapro::edoc
