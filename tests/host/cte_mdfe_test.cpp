// A fresh demo's load lists billed as the clerks bill them and their manifests made, then each
// manifest and two of the demo's CT-e built by `erp-host mdfe` / `erp-host cte`, checked against
// the official schemas and sent to the local e-document server, which checks them again before
// it authorises them.
#include <gtest/gtest.h>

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
  ASSERT_EQ(manifestos.size(), 2);

  const QString arquivo = dir.filePath("mdfe.xml");
  const Result esquema =
      RunHost(QStringList{"mdfe", db} + manifestos + QStringList{"--xml", arquivo});
  EXPECT_EQ(esquema.code, 0) << esquema.out.toStdString();
  EXPECT_EQ(esquema.out.count(" esquema OK\n"), 2) << esquema.out.toStdString();
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  // 3401's truck, driver and town of unloading; 75001's exact weight and its two towns.
  for (const char* trecho :
       {"<placa>FRI3A41</placa><RENAVAM>00912345678</RENAVAM><tara>7200</tara>",
        "<condutor><xNome>JOSE CARLOS DA SILVA</xNome><CPF>12345678909</CPF></condutor>"
        "<tpRod>03</tpRod><tpCar>02</tpCar>",
        "<UFFim>SP</UFFim>", "<qCarga>210.0000</qCarga>", "<qCarga>674.4000</qCarga>",
        "<cMunDescarga>3509502</cMunDescarga>", "<cMunDescarga>3106200</cMunDescarga>",
        "<cMunDescarga>3550308</cMunDescarga>"})
    EXPECT_TRUE(xml.contains(trecho)) << trecho;

  const Result enviado = RunHost(QStringList{"mdfe", db} + manifestos + QStringList{"--enviar"});
  EXPECT_EQ(enviado.code, 0) << enviado.out.toStdString() << enviado.err.toStdString();
  EXPECT_EQ(enviado.out.count(" AUTORIZADA"), 2) << enviado.out.toStdString();

  const Result cte = RunHost({"cte", db, "4601", "7301", "--enviar"});
  EXPECT_EQ(cte.code, 0) << cte.out.toStdString() << cte.err.toStdString();
  EXPECT_EQ(cte.out.count(" esquema OK AUTORIZADA"), 2) << cte.out.toStdString();
  EXPECT_EQ(Linhas(RunHost({"sql", db,
                            "SELECT SITUACAO FROM KAPRO_FIS.CTE WHERE ID_CTE IN (4601, 7301) "
                            "ORDER BY ID_CTE"})),
            QStringList({"A", "A"}));
}

// A manifest of a load list without its truck's register data nor a registered driver is
// refused naming what it lacks, and the run fails.
TEST_F(HostTest, AnIncompleteRoadManifestIsRefusedNamingWhatItLacks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  ASSERT_EQ(
      RunHost({"sql", db, "UPDATE KAPRO_FIS.MDFE SET VEICULO1_TARA = NULL WHERE ID_MDFE = 7201"})
          .code,
      0);
  ASSERT_EQ(RunHost({"sql", db, "DELETE FROM KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7201"}).code,
            0);
  const Result r = RunHost({"mdfe", db, "7201"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(
      r.out.contains("7201 falha: Atenção! O MDF-e 201 não pode ser gerado: faltam os "
                     "dados exigidos pelo leiaute: tara do veículo de tração, condutor "
                     "com nome e CPF."))
      << r.out.toStdString();
}

}  // namespace
}  // namespace kapro::host
