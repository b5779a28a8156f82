// The readers of the tax authority's returns over fixtures of the public return schemas.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "edoc/U_ControleTipoDocumento.h"

namespace kapro {
namespace {

// The path starts from KAPRO_SOURCE_DIR and not from the directory the test is run in. The content
// goes to the readers as raw bytes, so accented text is theirs to decode.
std::string Fixture(const std::string& nome) {
  return ReadFileBytes(std::string(KAPRO_SOURCE_DIR) + "/tests/edoc/fixtures/" + nome);
}

TEST(RetornosSefaz, AuthorisedAnswerGivesKeyProtocolAndDate) {
  TRetornoManager r;
  lerRetornoSefaz(Fixture("autorizada.xml"), r);
  // This is the status of the batch; the key, protocol and date below belong to the note inside
  // it.
  EXPECT_EQ(r.situacao, "104");
  EXPECT_EQ(r.descricaoSituacao, "Lote processado");
  EXPECT_EQ(r.chaveAcesso, "35251211222333000181550010000042041104242041");
  EXPECT_EQ(r.protocolo, "135250000004204");
  EXPECT_EQ(r.dataAutorizacao, "17/12/2025 15:12:31");
  EXPECT_GT(r.XML.size(), 10u);
}

// The second argument is the batch size and caps protNFe: the same file gives one entry for 1 and
// two for 2.
TEST(RetornosSefaz, ReceiptAnswerFillsOneEntryPerNoteUpToTheBatchSize) {
  TRetornoRecibo r;
  lerRetornoConsultaRecibo(Fixture("denegada.xml"), 1, r);
  EXPECT_EQ(r.nRec, "351000012345678");
  EXPECT_EQ(r.cStat, "104");
  EXPECT_EQ(r.dhRecbto, "17/12/2025 16:00:05");
  EXPECT_TRUE(r.cUF.empty());
  ASSERT_EQ(r.protNFe.size(), 1u);  // the second note is beyond the batch
  EXPECT_EQ(r.protNFe[0].situacao, "302");
  EXPECT_EQ(situacaoPorCodigoSefaz(302), "G");
  // The record is used again on purpose: ending with two entries, not three, shows that a new
  // reading replaces the earlier entries.
  lerRetornoConsultaRecibo(Fixture("denegada.xml"), 2, r);
  ASSERT_EQ(r.protNFe.size(), 2u);
  EXPECT_EQ(r.protNFe[1].descricaoSituacao, "Rejeição: Falha no Schema XML da NF-e");
}

TEST(RetornosSefaz, SendAnswerInProcessGivesTheReceipt) {
  TRetornoManager r;
  lerRetornoEnvio(Fixture("envio_processando.xml"), r);
  EXPECT_EQ(r.recibo, "351000098765432");
  EXPECT_EQ(r.situacao, "103");
  EXPECT_EQ(situacaoPorCodigoSefaz(103), "P");
}

TEST(RetornosSefaz, CancellationJoinsMotiveAndEvent) {
  TRetornoManager r;
  lerRetornoCancelamento(Fixture("cancelamento.xml"), r);
  EXPECT_EQ(r.codigoRetorno, "135");
  EXPECT_EQ(r.descricaoRetorno, "Evento registrado e vinculado a NF-e. Cancelamento");
  EXPECT_EQ(r.protocoloCancelamento, "135250000014207");
  EXPECT_EQ(r.dataCancelamento, "16/12/2025 11:30:00");
  // A fresh record, so the values below can only come from lerRetornoSefaz, which must understand
  // a cancellation answer as well.
  TRetornoManager s;
  lerRetornoSefaz(Fixture("cancelamento.xml"), s);
  EXPECT_EQ(s.protocoloCancelamento, "135250000014207");
  EXPECT_EQ(s.chaveAcesso, "35251211222333000181550010000042071104242078");
}

// One record passes through four readers, so each must overwrite what it reports: protocolo
// changes from the event's number to the voiding's and then to the queried note's. The status code
// lands in codigoRetorno for a voiding but in situacao for the others.
TEST(RetornosSefaz, EpecEventVoidingStatusAndSituation) {
  TRetornoManager r;
  lerRetornoEvento(Fixture("epec.xml"), r);
  EXPECT_EQ(r.situacao, "136");
  EXPECT_EQ(r.protocolo, "891250000000042");
  EXPECT_EQ(r.dataAutorizacao, "18/12/2025 07:51:10");
  lerRetornoInutilizacao(Fixture("inutilizacao.xml"), r);
  EXPECT_EQ(r.codigoRetorno, "102");
  EXPECT_EQ(r.protocolo, "135250000009999");
  lerRetornoStatusServico(Fixture("status.xml"), r);
  EXPECT_EQ(r.situacao, "107");
  EXPECT_EQ(r.descricaoRetorno, "Serviço em Operação");
  // A later element overwrites an earlier one: the protocol's status wins.
  lerRetornoConsultaSituacao(Fixture("situacao.xml"), r);
  EXPECT_EQ(r.situacao, "100");
  EXPECT_EQ(r.protocolo, "135250000004207");
}

TEST(RetornosSefaz, MalformedXmlRaisesAndNoDocumentElementGivesEmptyRecord) {
  TRetornoManager r;
  EXPECT_THROW(lerRetornoSefaz(Fixture("malformado.xml"), r), EXmlInvalido);
  // A leftover value, so the empty field below proves the reader clears the record even when it
  // finds nothing to read.
  r.situacao = "x";
  lerRetornoSefaz(Fixture("sem_elemento.xml"), r);
  EXPECT_TRUE(r.situacao.empty());
  EXPECT_TRUE(r.chaveAcesso.empty());
}

// The letters do not follow ranges of codes: 303 gives G while 304 gives D, and 204 gives P while
// 205 gives G.
TEST(RetornosSefaz, CodesDatesAndTags) {
  const std::vector<std::pair<int, std::string>> codigos = {
      {1, "A"},   {100, "A"}, {138, "A"}, {135, "C"}, {151, "C"}, {105, "P"},
      {204, "P"}, {110, "G"}, {205, "G"}, {301, "G"}, {302, "G"}, {303, "G"},
      {132, "E"}, {656, "X"}, {2, "D"},   {225, "D"}, {304, "D"}};
  for (const auto& [codigo, letra] : codigos)
    EXPECT_EQ(situacaoPorCodigoSefaz(codigo), letra) << codigo;
  // The offset is dropped without converting the time: 14:07:09-03:00 stays 14:07:09.
  EXPECT_EQ(formatarDataHoraSefaz("2024-03-05T14:07:09-03:00"), "05/03/2024 14:07:09");
  EXPECT_EQ(formatarDataHoraXml("-03:00", EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0).Value),
            "2024-03-05T14:07:09-03:00");
  // The opening tag is passed without its ">", yet the result is "135", so the reader skips to the
  // end of that tag before taking the value.
  EXPECT_EQ(extrairValorTag("<a><cStat>135</cStat></a>", "<cStat", "</cStat>"), "135");
  EXPECT_EQ(extrairValorTag("<a></a>", "<cStat", "</cStat>"), "");
  EXPECT_EQ(extrairDocZip("<r><loteDistDFeInt><docZip>H4sI</docZip></loteDistDFeInt></r>"), "H4sI");
}

}  // namespace
}  // namespace kapro
