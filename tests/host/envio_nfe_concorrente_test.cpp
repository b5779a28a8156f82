// The NF-e send of erp-host when desks meet: three clerks sending the same billed notes at once,
// and a note a crash left in process after the authority had authorised it.
#include <gtest/gtest.h>

#include <QProcess>
#include <array>
#include <memory>

#include "edoc/servidor_edoc_local.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// The rows of a `sql` answer, its header left out.
QStringList Linhas(const Result& r) {
  QStringList linhas;
  for (const QString& l : r.out.split('\n').mid(1))
    if (!l.isEmpty()) linhas << l;
  return linhas;
}

// Load lists 75001 (six notes), 3402 (two) and 3403 (one) billed; three runs of `nfe --enviar`
// of the nine notes start together. Whichever desk reaches a note first sends it; the others
// find it authorised or are answered a duplicate of it: every note ends authorised with the
// authority's protocol, sent by the logged-on user DEMO, and the server holds each authorised.
TEST_F(HostTest, TresEnviosDasMesmasNotasTerminamTodasAutorizadas) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  ApontaServidorEdoc(servidor.Porta());
  const Result faturado = RunHost({"faturar", db, "75001", "3402", "3403"});
  ASSERT_EQ(faturado.code, 0) << faturado.err.toStdString();
  const QStringList notas = Linhas(RunHost(
      {"sql", db,
       "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO IN (75001, "
       "3402, 3403) AND ID_NOTA_FISCAL IS NOT NULL ORDER BY ID_NOTA_FISCAL"}));
  ASSERT_EQ(notas.size(), 9);
  std::array<std::unique_ptr<QProcess>, 3> processos;
  for (auto& p : processos) {
    p = std::make_unique<QProcess>();
    p->setProcessEnvironment(HostEnvironment("R0LE-HOST-TESTE"));
    p->start(KAPRO_HOST_EXE, QStringList{"nfe", db} + notas + QStringList{"--enviar"});
  }
  for (auto& p : processos) {
    ASSERT_TRUE(p->waitForFinished(120000));
    const Result r = Finished(*p);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("situacao P")) << r.out.toStdString();
  }
  const QString sql =
      "SELECT SITUACAO, CASE WHEN NUMERO_PROTOCOLO IS NULL THEN 'sem' ELSE 'com' END, "
      "USUARIO_TRANSMISSAO, CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (" +
      notas.join(", ") + ")";
  const QStringList estados = Linhas(RunHost({"sql", db, sql}));
  ASSERT_EQ(estados.size(), 9);
  for (const QString& e : estados) {
    EXPECT_EQ(e.section('\t', 0, 2).toStdString(), "A\tcom\tDEMO") << e.toStdString();
    EXPECT_EQ(servidor.Situacao(e.section('\t', 3, 3).toStdString()), "AUTORIZADA");
  }
}

// A crash after the server authorised note 3403's and before 'A' was stored leaves it in process
// with no protocol. One send settles it: the server answers a duplicate naming the first
// protocol ("204 Rejeição: Duplicidade de NF-e [nProt:...]"), which is the authorisation, stored
// with that protocol and its date.
TEST_F(HostTest, UmaNotaAutorizadaDeixadaEmProcessamentoTerminaAutorizadaComSeuProtocolo) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal servidor;
  ApontaServidorEdoc(servidor.Porta());
  ASSERT_EQ(RunHost({"faturar", db, "3403"}).code, 0);
  const QString nota = Linhas(RunHost({"sql", db,
                                       "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                       "SEQUENCIAL_ROMANEIO = 3403"}))
                           .value(0);
  ASSERT_FALSE(nota.isEmpty());
  ASSERT_EQ(RunHost({"nfe", db, nota, "--enviar"}).code, 0);
  const QString sql =
      "SELECT SITUACAO, NUMERO_PROTOCOLO, TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS') "
      "FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
      nota;
  const QString autorizada = Linhas(RunHost({"sql", db, sql})).value(0);
  ASSERT_TRUE(autorizada.startsWith("A\t1")) << autorizada.toStdString();
  ASSERT_EQ(RunHost({"sql", db,
                     "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', NUMERO_PROTOCOLO = NULL, "
                     "DATA_AUTORIZACAO = NULL WHERE ID_NOTA_FISCAL = " +
                         nota})
                .code,
            0);
  const Result enviado = RunHost({"nfe", db, nota, "--enviar"});
  EXPECT_EQ(enviado.code, 0) << enviado.out.toStdString();
  EXPECT_TRUE(enviado.out.contains(" situacao A\n")) << enviado.out.toStdString();
  EXPECT_EQ(Linhas(RunHost({"sql", db, sql})).value(0).toStdString(), autorizada.toStdString());
}

}  // namespace
}  // namespace kapro::host
