// A fresh demo's load lists billed as the clerks bill them, their manifests made and their
// freight bills generated and released, then each manifest and CT-e built by `erp-host mdfe` /
// `erp-host cte`, checked against the official schemas and sent to the local e-document server,
// which checks them again before it authorises them; sent again, each is refused before any
// request, and a duplicate the authority answers leaves its protocol as it was.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_cte_xml.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

QStringList Linhas(const Result& r) {
  QStringList valores;
  for (const QString& l : r.out.split('\n').mid(1))
    if (!l.isEmpty()) valores << l.section('\t', 0, 0);
  return valores;
}

TEST_F(HostTest, BilledLoadListsManifestsAndTheDemosCTeAreCheckedAndAuthorised) {
  if (!edoc::EsquemasCTeDisponiveis() || !edoc::EsquemasMDFeDisponiveis())
    GTEST_SKIP() << "esquemas do CT-e e do MDF-e ausentes em " << edoc::PastaEsquemasCTe();
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  servidor.DefineValidacaoEsquema(true);
  ApontaServidorEdoc(servidor.Porta());
  ASSERT_EQ(RunHost({"sql", db,
                     "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'DEMO' "
                     "WHERE SEQUENCIAL_ROMANEIO = 3401"})
                .code,
            0);
  const Result faturado = RunHost({"faturar", db, "75001", "3401"});
  ASSERT_EQ(faturado.code, 0) << faturado.out.toStdString() << faturado.err.toStdString();
  for (const char* romaneio : {"75001", "3401"})
    ASSERT_EQ(
        RunHost(
            {"sql", db,
             QString("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(%1, 1); END;").arg(romaneio)})
            .code,
        0);
  const QStringList manifestos = Linhas(RunHost(
      {"sql", db,
       "SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO IN (3401, 75001) ORDER BY "
       "SEQUENCIAL_ROMANEIO"}));
  ASSERT_EQ(manifestos.size(), 3);  // 3401's; 75001's for SP and for MG

  const QString arquivo = dir.filePath("mdfe.xml");
  const Result esquema =
      RunHost(QStringList{"mdfe", db} + manifestos + QStringList{"--xml", arquivo});
  EXPECT_EQ(esquema.code, 0) << esquema.out.toStdString();
  EXPECT_EQ(esquema.out.count(" esquema OK\n"), 3) << esquema.out.toStdString();
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  // 3401's truck, driver and town of unloading; 75001's exact weights and its two towns, each
  // on its state's manifest.
  for (const char* trecho :
       {"<placa>FRI3A41</placa><RENAVAM>00912345675</RENAVAM><tara>7200</tara>",
        "<condutor><xNome>JOSE CARLOS DA SILVA</xNome><CPF>12345678909</CPF></condutor>"
        "<tpRod>03</tpRod><tpCar>02</tpCar>",
        "<UFFim>SP</UFFim>", "<UFFim>MG</UFFim>", "<qCarga>210.0001</qCarga>",
        "<qCarga>562.0001</qCarga>", "<qCarga>112.4001</qCarga>",
        "<cMunDescarga>3509502</cMunDescarga>", "<cMunDescarga>3106200</cMunDescarga>",
        "<cMunDescarga>3550308</cMunDescarga>"})
    EXPECT_TRUE(xml.contains(trecho)) << trecho;

  const Result enviado = RunHost(QStringList{"mdfe", db} + manifestos + QStringList{"--enviar"});
  EXPECT_EQ(enviado.code, 0) << enviado.out.toStdString() << enviado.err.toStdString();
  EXPECT_EQ(enviado.out.count(" AUTORIZADA"), 3) << enviado.out.toStdString();
  // Stored as the manager stores it; sent again, refused before any request.
  const QString sqlManifestos =
      "SELECT SITUACAO_MDFE || ' ' || NUMERO_PROTOCOLO || ' ' || CASE WHEN DATA_AUTORIZACAO IS "
      "NULL THEN 'sem data' ELSE 'com data' END FROM KAPRO_FIS.MDFE WHERE ID_MDFE IN (" +
      manifestos.join(", ") + ") ORDER BY ID_MDFE";
  const QStringList protocolos = Linhas(RunHost({"sql", db, sqlManifestos}));
  ASSERT_EQ(protocolos.size(), 3);
  // 1, the issuer's state (SP) and the year of the answer, as the NF-e's.
  const QString protocoloSp = "A 135" + QDate::currentDate().toString("yy");
  for (const QString& p : protocolos)
    EXPECT_TRUE(p.startsWith(protocoloSp) && p.endsWith(" com data")) << p.toStdString();
  EXPECT_EQ(Linhas(RunHost({"sql", db,
                            "SELECT DISTINCT USUARIO_TRANSMISSAO FROM KAPRO_FIS.MDFE WHERE "
                            "ID_MDFE IN (" +
                                manifestos.join(", ") + ")"})),
            QStringList({"DEMO"}));
  const QString numero =
      Linhas(RunHost({"sql", db,
                      "SELECT NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = " + manifestos[0]}))
          .value(0);
  const int pedidos = static_cast<int>(servidor.Pedidos().size());
  const Result reenvio =
      RunHost(QStringList{"mdfe", db} + manifestos.mid(0, 1) + QStringList{"--enviar"});
  EXPECT_EQ(reenvio.code, 1);
  EXPECT_TRUE(reenvio.out.contains(" esquema OK falha: Atenção! O MDF-e " + numero +
                                   " já está autorizado e não pode ser enviado novamente."))
      << reenvio.out.toStdString();
  EXPECT_EQ(static_cast<int>(servidor.Pedidos().size()), pedidos);
  // A manifest the database lost track of is a duplicate to the authority, which keeps its
  // protocol.
  ASSERT_EQ(
      RunHost({"sql", db,
               "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'D' WHERE ID_MDFE = " + manifestos[0]})
          .code,
      0);
  RunHost(QStringList{"mdfe", db} + manifestos.mid(0, 1) + QStringList{"--enviar"});
  EXPECT_EQ(Linhas(RunHost({"sql", db, sqlManifestos})), protocolos);

  // The clerk's road to the load lists' CT-e: "Gerar Frete" for every invoice (2 000 kg at
  // 250.00 a tonne shared by weight), each bill completed in its detail (CFOP, ICMS 12 %) and
  // released for emission, which makes its CT-e.
  for (const char* romaneio : {"3401", "75001"})
    ASSERT_EQ(
        RunHost({"sql", db,
                 QString("BEGIN INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, "
                         "SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                         "SEQUENCIAL_ROMANEIO = %1; KAPRO_PEC.PKG_FRETE_CTRC.GERAR_FRETE(%1, "
                         "9801, 0, 9801, 0, 'CARGA REFRIGERADA', 3401, 2000, 250, 0, 1); END;")
                     .arg(romaneio)})
            .code,
        0);
  const QString fretes =
      "SELECT F.ID_FRETE_CTRC FROM KAPRO_PEC.FRETE_CTRC F JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
      "NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO IN (3401, "
      "75001)";
  ASSERT_EQ(RunHost({"sql", db,
                     "UPDATE KAPRO_PEC.FRETE_CTRC SET CODIGO_NATUREZA_OPERACAO = CASE WHEN "
                     "ID_ENTIDADE_DESTINATARIO = 75002 THEN 6353 ELSE 5353 END, "
                     "SITUACAO_TRIBUTACAO_ICMS = '000', BASE_CALCULO = VALOR_TOTAL, ALIQUOTA = 12, "
                     "VALOR_ICMS = ROUND(VALOR_TOTAL * 0.12, 2) WHERE ID_FRETE_CTRC IN (" +
                         fretes + ")"})
                .code,
            0);
  for (const QString& frete : Linhas(RunHost({"sql", db, fretes})))
    ASSERT_EQ(
        RunHost({"sql", db,
                 "BEGIN KAPRO_PEC.PKG_FRETE_CTRC.GERA_NOTA(" + frete +
                     ", 0, '', SYSDATE, 0, 0, SYSDATE, '', 0, 0); UPDATE KAPRO_PEC.FRETE_CTRC "
                     "SET LIBERADO = 1, SITUACAO_CTE = 'D' WHERE ID_FRETE_CTRC = " +
                     frete + "; END;"})
            .code,
        0);
  const QStringList ctes = Linhas(RunHost(
      {"sql", db,
       "SELECT ID_CTE FROM KAPRO_FIS.CTE WHERE ID_FRETE_CTRC IN (" + fretes + ") ORDER BY 1"}));
  ASSERT_EQ(ctes.size(), 7);  // 3401's invoice and 75001's six
  const QString arquivoCte = dir.filePath("cte.xml");
  const Result cte =
      RunHost(QStringList{"cte", db} + ctes + QStringList{"--xml", arquivoCte, "--enviar"});
  EXPECT_EQ(cte.code, 0) << cte.out.toStdString() << cte.err.toStdString();
  EXPECT_EQ(cte.out.count(" esquema OK AUTORIZADA"), 7) << cte.out.toStdString();
  // Each CT-e declares its invoice's gross weight as the manifest does (98014: 210 kg gross,
  // 200 net; 75001's six: 112.4 kg gross, 108 net), not the bill's net weight.
  QFile fc(arquivoCte);
  ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
  const QString xmlCte = QString::fromUtf8(fc.readAll());
  const QString infQ = "<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>%1</qCarga></infQ>";
  EXPECT_EQ(xmlCte.count(infQ.arg("210.0000")), 1) << xmlCte.toStdString();
  EXPECT_EQ(xmlCte.count(infQ.arg("112.4000")), 6);
  EXPECT_EQ(xmlCte.count("<infQ>"), 7);
  const QString sqlCte =
      "SELECT SITUACAO || ' ' || NUMERO_PROTOCOLO FROM KAPRO_FIS.CTE WHERE ID_CTE = " + ctes[0];
  const QStringList protocoloCte = Linhas(RunHost({"sql", db, sqlCte}));
  ASSERT_EQ(protocoloCte.size(), 1);
  EXPECT_TRUE(protocoloCte[0].startsWith(protocoloSp)) << protocoloCte[0].toStdString();
  EXPECT_EQ(protocoloCte[0].size(), protocoloSp.size() + 10) << protocoloCte[0].toStdString();
  EXPECT_EQ(Linhas(RunHost({"sql", db,
                            "SELECT DISTINCT USUARIO_TRANSMISSAO FROM KAPRO_FIS.CTE WHERE ID_CTE "
                            "IN (" +
                                ctes.join(", ") + ")"})),
            QStringList({"DEMO"}));
  // The bill follows its CT-e.
  EXPECT_EQ(Linhas(RunHost({"sql", db,
                            "SELECT DISTINCT SITUACAO_CTE FROM KAPRO_PEC.FRETE_CTRC WHERE "
                            "ID_FRETE_CTRC IN (" +
                                fretes + ")"})),
            QStringList({"A"}));
  const Result cteReenvio = RunHost({"cte", db, ctes[0], "--enviar"});
  EXPECT_EQ(cteReenvio.code, 1);
  EXPECT_TRUE(cteReenvio.out.contains(" já está autorizado e não pode ser enviado novamente."))
      << cteReenvio.out.toStdString();
  ASSERT_EQ(
      RunHost({"sql", db, "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE = " + ctes[0]})
          .code,
      0);
  RunHost({"cte", db, ctes[0], "--enviar"});
  EXPECT_EQ(Linhas(RunHost({"sql", db, sqlCte})), protocoloCte);
}

// A manifest of a load list without its truck's register data nor a registered driver is
// refused naming what it lacks, and the run fails leaving no XML file behind.
TEST_F(HostTest, AnIncompleteRoadManifestIsRefusedNamingWhatItLacks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  ASSERT_EQ(
      RunHost({"sql", db, "UPDATE KAPRO_FIS.MDFE SET VEICULO1_TARA = NULL WHERE ID_MDFE = 7201"})
          .code,
      0);
  ASSERT_EQ(RunHost({"sql", db, "DELETE FROM KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7201"}).code,
            0);
  const QString arquivo = dir.filePath("recusado.xml");
  const Result r = RunHost({"mdfe", db, "7201", "--xml", arquivo, "--tx2", arquivo + ".tx2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(QFile::exists(arquivo));
  EXPECT_FALSE(QFile::exists(arquivo + ".tx2"));
  EXPECT_TRUE(
      r.out.contains("7201 falha: Atenção! O MDF-e 201 não pode ser gerado: faltam os "
                     "dados exigidos pelo leiaute: tara do veículo de tração, condutor "
                     "com nome e CPF."))
      << r.out.toStdString();
}

// Without the official schemas a document is said unchecked, not passed over in silence.
TEST_F(HostTest, ADocumentCheckedWithoutTheSchemasIsSaidUnchecked) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString vazia = dir.filePath("sem-esquemas");
  ASSERT_TRUE(QDir().mkpath(vazia));
  const Result mdfe =
      RunHost({"mdfe", db, "7201"}, "R0LE-HOST-TESTE", {{"KAPRO_MDFE_SCHEMAS", vazia}});
  EXPECT_TRUE(
      mdfe.out.contains(" esquema não verificado (esquemas oficiais ausentes em " + vazia + ")\n"))
      << mdfe.out.toStdString();
  const Result nfe =
      RunHost({"nfe", db, "4201"}, "R0LE-HOST-TESTE", {{"KAPRO_NFE_SCHEMAS", vazia}});
  EXPECT_TRUE(
      nfe.out.contains(" esquema não verificado (esquemas oficiais ausentes em " + vazia + ")\n"))
      << nfe.out.toStdString();
}

}  // namespace
}  // namespace kapro::host
