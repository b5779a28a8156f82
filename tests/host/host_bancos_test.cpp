// The host's bank and fiscal runs: web-service and CNAB remittances, payment runs and their
// answers, return files imported and processed, the billing desk and the NF-e send.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/host/host_fixture.h"

namespace kapro::host {
namespace host_teste {
namespace {

// The demo remittances of the boleto web-service accounts go to the service the settings
// name: "PM" stores the bank file the service built, "PA" records what it sent. Without
// settings nothing is sent and the remittance stays open.
TEST_F(HostTest, RemessaSendsWebServiceRemittancesToTheConfiguredService) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"remessa", db, "6000", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("O serviço de boletos não está configurado")) << r.err.toStdString();

  teste::ServicoFalso servico;
  const std::string arquivo = "REMESSA DO SERVICO\r\n";
  servico.Responde("POST", "/api/v1/remessas/lote",
                   {200, R"({"_dados":{"_sucesso":[{"arquivo":"CB1612.REM","remessa":")" +
                             CodificaBase64Bytes(arquivo) +
                             R"(","situacao":"GERADA","mensagem":"ok"}],"_falha":[]}})"});
  const Settings servicoWeb = {
      {"KAPRO_PLUGBOLETO_PRODUCAO", "0"},
      {"KAPRO_PLUGBOLETO_URL_SANDBOX", QString::fromStdString(servico.Endereco())},
      {"KAPRO_PLUGBOLETO_CNPJ_SH", "11111111000191"},
      {"KAPRO_PLUGBOLETO_TOKEN_SH", "0123456789abcdef0123456789abcdef"}};
  r = RunHost({"remessa", db, "6000", "--dir", dir.path()}, "R0LE-HOST-TESTE", servicoWeb);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString salvo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(salvo, QDir(dir.path()).filePath("CB1612.REM"));
  QFile f(salvo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), arquivo + "\r\n");
  ASSERT_EQ(servico.Pedidos().size(), 1u);
  EXPECT_EQ(servico.Pedidos()[0].Corpo, R"(["Hk3vQ2-6001","Hk3vQ2-6002"])");
  EXPECT_FALSE(r.out.contains("0123456789abcdef")) << "the token is never shown";

  r = RunHost({"remessa", db, "6010", "--dir", dir.path()}, "R0LE-HOST-TESTE", servicoWeb);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Remessa Automática enviada ao PlugBoleto com sucesso!"));
  r = RunHost({"sql", db,
               "select SITUACAO || '|' || MENSAGEM from KAPRO_FIN.REMESSA where "
               "SEQUENCIAL_REMESSA = 6010"});
  EXPECT_TRUE(r.out.contains("E|Remessa Encaminhada ao Banco")) << r.out.toStdString();
}

// The demo remittance through the detail form: one CNAB 240 file of 240-character records
// ended by CR LF in Windows-1252, the path on the last line; a second run is refused.
TEST_F(HostTest, RemessaGeneratesTheDemoRemittanceAndRefusesItsRepetition) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"remessa", db, "900", "--dir", dir.path()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList linhas = r.out.trimmed().split("\n");
  const QString arquivo = linhas.back();
  EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  const QByteArray bytes = f.readAll();
  ASSERT_FALSE(bytes.isEmpty());
  ASSERT_EQ(bytes.size() % 242, 0);
  for (qsizetype i = 0; i < bytes.size(); i += 242) {
    EXPECT_EQ(bytes.mid(i, 240).indexOf('\r'), -1) << "record at " << i;
    EXPECT_EQ(bytes.mid(i + 240, 2), "\r\n") << "record at " << i;
  }
  EXPECT_TRUE(bytes.startsWith("756")) << "bank code of the header";
  // Title 12346/01 (250,00 with a 5 % discount until 10/01/2027): its segment P (the file's
  // sixth record) holds the discount code, date and value at 142-165.
  EXPECT_EQ(bytes.mid(5 * 242 + 141, 24), "110012027000000000001250");
  EXPECT_EQ(bytes.mid(bytes.size() - 242 + 7, 1), "9") << "file trailer last";
  r = RunHost(
      {"sql", db, "select NOME_ARQUIVO from KAPRO_FIN.REMESSA where SEQUENCIAL_REMESSA = 900"});
  EXPECT_TRUE(r.out.contains(arquivo));

  r = RunHost({"remessa", db, "900", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Esta remessa já foi gerada.")) << r.err.toStdString();
  // Undone, it is generated again without --dir into the account's folder, under the name
  // stored: the file-name dialog is confirmed as proposed.
  const QString pastaConta = dir.filePath("conta");
  ASSERT_TRUE(QDir().mkpath(pastaConta));
  r = RunHost({"sql", db,
               "update KAPRO_FIN.CONTA_CORRENTE set DIRETORIO_REMESSA_CONTA = '" + pastaConta +
                   "' where SEQUENCIAL_CONTA_CORRENTE = (select SEQUENCIAL_CONTA_CORRENTE from "
                   "KAPRO_FIN.REMESSA where SEQUENCIAL_REMESSA = 900)"});
  ASSERT_EQ(r.out, "1 linha(s) alterada(s)\n") << r.err.toStdString();
  RunHost(
      {"sql", db, "update KAPRO_FIN.REMESSA set DATA_ENVIO = NULL where SEQUENCIAL_REMESSA = 900"});
  r = RunHost({"remessa", db, "900"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString deNovo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(QFileInfo(deNovo).absolutePath(), QFileInfo(pastaConta).absoluteFilePath());
  EXPECT_EQ(QFileInfo(deNovo).fileName(), QFileInfo(arquivo).fileName());
  // A stored name the file-name dialog would refuse ("..") gives way to a new name.
  RunHost({"sql", db,
           "update KAPRO_FIN.REMESSA set DATA_ENVIO = NULL, NOME_ARQUIVO = NOME_ARQUIVO || '..' "
           "where SEQUENCIAL_REMESSA = 900"});
  r = RunHost({"remessa", db, "900"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(r.out.trimmed().split("\n").back()).fileName(),
            QFileInfo(arquivo).fileName());

  r = RunHost({"remessa", db, "12345", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Remessa 12345 não encontrada.")) << r.err.toStdString();
  EXPECT_EQ(RunHost({"remessa", db, "x"}).code, 2);

  // The remittance list, modal and modeless, saved and closed; the modeless one is freed
  // before the library goes.
  for (const char* modo : {"--modal", "--offscreen"}) {
    const QString png = dir.filePath(QString("lista%1.png").arg(modo));
    r = RunHost({"call", db, "Bancora", "Ex_F_ArquivoRemessa", modo, "--screenshot", png});
    EXPECT_FALSE(r.crashed) << modo;
    EXPECT_EQ(r.code, 0) << modo << r.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull()) << modo;
  }
}

// The demo remittances of 400 positions, each through the writer its account or bank names:
// Bradesco (950), the factoring account at Bradesco (951), Safra (960, a rebate in a record of
// its own) and Banco do Nordeste (970).
TEST_F(HostTest, RemessaGeneratesTheDemoCnab400Remittances) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const struct {
    const char* remessa;
    qsizetype registros;
    const char* banco;  // at 77 of the header
  } casos[] = {{"950", 4, "237BRADESCO"},
               {"951", 4, "237BRADESCO"},
               {"960", 5, "422BANCO SAFRA"},
               {"970", 4, "004B.DO NORDESTE"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.remessa);
    const Result r = RunHost({"remessa", db, caso.remessa, "--dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(r.out.trimmed().split("\n").back());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), caso.registros * 402);
    for (qsizetype i = 0; i < bytes.size(); i += 402) EXPECT_EQ(bytes.mid(i + 400, 2), "\r\n");
    EXPECT_TRUE(bytes.startsWith("01REMESSA01COBRANCA"));
    EXPECT_EQ(bytes.mid(76, qstrlen(caso.banco)), caso.banco);
    EXPECT_EQ(bytes.mid((caso.registros - 1) * 402, 1), "9");
  }
}

// The demo payment run through Finarel's CNAB 240 writer, then the bank's answer to that file
// read back by the return reader of its bank.
TEST_F(HostTest, PagamentoSendsTheDemoRunAndRetornoPagamentoReadsTheBanksAnswer) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pasta = dir.filePath("Pagamentos BB");
  ASSERT_TRUE(QDir().mkpath(pasta));
  Result r = RunHost({"pagamento", db, "900", "--dir", pasta});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString arquivo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(pasta).absoluteFilePath());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  QList<QByteArray> linhas = f.readAll().split('\n');
  ASSERT_EQ(linhas.takeLast(), "");
  ASSERT_EQ(linhas.size(), 18);  // header, 4 batches (6 + 3 + 3 + 4 records), trailer
  r = RunHost({"sql", db,
               "select SITUACAO from KAPRO_FIN.PAGAMENTO_ELETRONICO "
               "where SEQUENCIAL_PAGAMENTO = 900"});
  EXPECT_EQ(r.out, "SITUACAO\nE\n");
  // The run sent is not written again.
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(
      "erp-host: Esta remessa já foi gerada. Desfaça a remessa para gerá-la novamente. "
      "Arquivo gerado: " +
      QFileInfo(arquivo).completeBaseName() + ".\n"))
      << r.err.toStdString();
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QFileInfo(arquivo).fileName()});

  // The bank's answer: a return code in the header, every payment confirmed.
  for (QByteArray& l : linhas) {
    l.chop(1);
    if (l[7] == '0') l[142] = '2';
    if (l[7] == '3') {
      l.replace(230, 2, "00");
      if (l[13] == 'A') l.replace(154, 23, "17032025" + l.mid(119, 15));
    }
  }
  QFile retorno(dir.filePath("retorno.ret"));
  ASSERT_TRUE(retorno.open(QIODevice::WriteOnly));
  retorno.write(linhas.join("\r\n") + "\r\n");
  retorno.close();
  r = RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "001"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "OK\t00\t\t\t\t\tDISTRIBUIDORA DE EMBALAGENS SA\t900\t9000\t2350.40\t17/03/2025\n"
            "OK\t00\t\t\t\t\tFRIGORIFICO DEMONSTRACAO LTDA\t900\t900\t15000.00\t17/03/2025\n"
            "OK\t00\t\t\t\t\tSANEAMENTO MUNICIPAL\t902\t9002\t312.77\t17/03/2025\n"
            "OK\t00\t\t\t\t\tFRIGORIFICO DEMONSTRACAO LTDA\t903\t9003\t1210.55\t17/03/2025\n"
            "OK\t00\t\t\t\t\tDISTRIBUIDORA DE EMBALAGENS SA\t901\t9001\t980.00\t17/03/2025\n");
  r = RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "341"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(
      "erp-host: Arquivo de retorno do banco 001: este leitor lê os retornos do banco 341!\n"))
      << r.err.toStdString();
  EXPECT_EQ(RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "x"}).code, 1);
  EXPECT_EQ(RunHost({"retorno-pagamento", db, retorno.fileName()}).code, 2);

  // A run whose directory is not set is refused and stays as it was.
  RunHost({"sql", db, "update KAPRO_FIN.PAGAMENTO_ELETRONICO set SITUACAO = NULL"});
  r = RunHost({"pagamento", db, "900"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("É necessário parametrizar o diretório do arquivo de remessa!"))
      << r.err.toStdString();
  // A problem of a payment cancels the run with the problem report (shown and closed too).
  RunHost({"sql", db,
           "update KAPRO_FIN.TITULO_PAGAR_MODALIDADE set CARTEIRA = NULL "
           "where ID_TITULO_PAGAR_MODALIDADE = 901"});
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(r.crashed);
  EXPECT_TRUE(
      r.err.contains("DUP-5502\t900\tDistribuidora de Embalagens São Jorge\tO campo "
                     "\"carteira\" não pode ser zero"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Envio do arquivo cancelado !")) << r.err.toStdString();
  // An account whose writer Finarel lacks is refused before anything runs.
  RunHost({"sql", db,
           "update KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
           "set REMESSA_PAGAMENTO_ELETRONICO = 'ex_gera_pagamento_eletronico_nenhum'"});
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("ex_gera_pagamento_eletronico_nenhum")) << r.err.toStdString();
  EXPECT_EQ(RunHost({"pagamento", db, "12345"}).code, 1);
  EXPECT_EQ(RunHost({"pagamento", db}).code, 2);
}

// Payment runs over the demo's captured modalities written by erp-host pagamento: Banco do
// Brasil's segments A and B credit the favoured party and account the modality holds (not the
// title's supplier), Bradesco CNAB 240's segment J pays the boleto cut into the modality and its
// J-52 names the modality's beneficiary.
TEST_F(HostTest, PagamentoWritesWhatTheModalityCaptured) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  struct Campo {
    int linha;  // of the file, from 0
    char segmento;
    int posicao;  // 1-based, as the layout counts
    const char* valor;
  };
  const struct {
    const char *run, *conta, *modalidade;
    std::vector<Campo> campos;
  } casos[] = {
      {"9302",
       "2002",
       "9201",
       {{2, 'A', 21, "00103344X0000005566778 JOSE CARLOS PEREIRA           "},
        {2, 'A', 94, "21122026"},
        {3, 'B', 18, "100012345678909"}}},
      {"9301",
       "2001",
       "9204",
       {{2, 'J', 18, "23791123400001250000452090000001234500123450EMBALAGENS PAULISTA S.A."},
        {2, 'J', 145, "21122026"},
        {3, 'J', 18, "522"},
        {3, 'J', 76, "2023456789000104EMBALAGENS PAULISTA S.A."}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modalidade);
    ASSERT_EQ(RunHost({"sql", db,
                       QString("INSERT INTO KAPRO_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, "
                               "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, NUMERO_PAGAMENTO, "
                               "DATA_PAGAMENTO, REMESSA_PIX) VALUES (%1, 1, %2, 7, "
                               "TO_DATE('21/12/2026', 'DD/MM/YYYY'), 0)")
                           .arg(caso.run, caso.conta)})
                  .code,
              0);
    ASSERT_EQ(
        RunHost({"sql", db,
                 QString("INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO "
                         "(SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_PAGAMENTO, "
                         "SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, VALOR_PAGAMENTO) "
                         "SELECT %1, %1, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
                         "VALOR FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE "
                         "WHERE ID_TITULO_PAGAR_MODALIDADE = %2")
                     .arg(caso.run, caso.modalidade)})
            .code,
        0);
    const Result r = RunHost({"pagamento", db, caso.run, "--dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(r.out.trimmed().split("\n").back());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("PECUARIA BOA VISTA"));  // the titles' own supplier
    QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.takeLast(), "");
    ASSERT_EQ(linhas.size(), 6);  // header, batch header, two details, batch trailer, trailer
    for (QByteArray& l : linhas) {
      ASSERT_TRUE(l.endsWith('\r'));
      l.chop(1);
      EXPECT_EQ(l.size(), 240);
    }
    for (const Campo& c : caso.campos) {
      SCOPED_TRACE(c.valor);
      const QByteArray& l = linhas[c.linha];
      EXPECT_EQ(l.mid(7, 1) + l.mid(13, 1), QByteArray("3") + c.segmento);
      EXPECT_EQ(l.mid(c.posicao - 1, qstrlen(c.valor)), c.valor);
    }
    EXPECT_EQ(RunHost({"sql", db,
                       QString("select SITUACAO from KAPRO_FIN.PAGAMENTO_ELETRONICO "
                               "where SEQUENCIAL_PAGAMENTO = %1")
                           .arg(caso.run)})
                  .out,
              "SITUACAO\nE\n");
  }
}

// One return file of each bank layout family, imported by erp-host through the demo account
// of its importer: each detail becomes a row of its title.
TEST_F(HostTest, RetornoImportsAFileOfEachBankFamily) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const teste::RetornoExemplo& e : teste::RetornosDeExemplo()) {
    SCOPED_TRACE(e.familia);
    const teste::ContaRetorno& c = teste::ContaDoImportador(e.exportacao);
    QFile arquivo(dir.filePath(QString::fromStdString(e.familia) + ".ret"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(e.bytes.data(), static_cast<qint64>(e.bytes.size()));
    arquivo.close();
    const Result r =
        RunHost({"retorno", db, arquivo.fileName(), "--conta", QString::number(c.conta, 'f', 0)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("retorno ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("2 linha(s) importada(s)\t0 linha(s) com erro"))
        << r.out.toStdString();
    const QString titulo = QString::number(teste::Titulo(c, 1), 'f', 0);
    EXPECT_TRUE(r.out.contains(QRegularExpression("\nlinha\t2\t6\t[^\t]*\t" + titulo + "\t")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(
        "#linha\tlinha do arquivo\tocorrência\tnosso número\ttítulo\tvalor pago\tsituação\t"
        "observação\n")))
        << r.out.toStdString();
  }
}

// The whole road of a hand-written return of the demo's account 10 (titles 1001 paid 1,480.50
// of 1,500.50, 1002 written off, 1003 paid 1,000.00 of 3,210.40; the demo company accepts what
// the bank paid, the difference a discount): erp-host imports and processes it, every title
// and the account end as worked out by hand, and another copy of the file is refused.
TEST_F(HostTest, RetornoProcessarPostsAHandWrittenReturnOnce) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  QStringList copias;
  for (const char* pasta : {"a", "b"}) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(pasta));
    copias << dir.filePath(QString(pasta) + "/CB281226.RET");
    ASSERT_TRUE(QFile::copy(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret",
                            copias.back()));
  }
  Result r = RunHost({"retorno", db, copias[0], "--conta", "10", "--processar"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(
      "processado\t3 linha(s) postada(s)\t0 retida(s) para conferência\t0 rejeitada(s)"))
      << r.out.toStdString();
  // 1001 and 1003 paid and settled, 1002 written off and still open.
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("#postado\ttítulo\tocorrência\tvalor pago\tliquidado\tmotivo\n"
                        "postado\t1001\t6\t1.480,50\tSim\t\npostado\t1002\t9\t0,00\tNão\t\n"
                        "postado\t1003\t6\t1.000,00\tSim\t\n")))
      << r.out.toStdString();
  const QString titulos =
      "SELECT SEQUENCIAL_TITULO_RECEBER AS T, "
      "TO_CHAR(ROUND((VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0)) * 100)) AS ABERTO, "
      "TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') AS BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1002, 1003) ORDER BY 1";
  const QString movimentos =
      "SELECT TO_CHAR(ROUND(VALOR * 100)) AS CENTAVOS, TO_CHAR(DATA, 'DD/MM/YYYY') AS DIA, "
      "SEQUENCIAL_CONTA_CORRENTE AS CONTA FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
      "WHERE ORIGEM = 'R' ORDER BY 1";
  const QString esperadoTitulos =
      "T\tABERTO\tBAIXA\n1001\t0\t28/12/2026\n1002\t25000\t\n1003\t0\t28/12/2026\n";
  const QString esperadoMovimentos =
      "CENTAVOS\tDIA\tCONTA\n100000\t28/12/2026\t10\n148050\t28/12/2026\t10\n";
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, esperadoTitulos);
  EXPECT_EQ(RunHost({"sql", db, movimentos}).out, esperadoMovimentos);

  r = RunHost({"retorno", db, copias[1], "--conta", "10", "--processar"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE((r.out + r.err).contains("Este arquivo já foi importado no retorno"))
      << r.out.toStdString();
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, esperadoTitulos);
  EXPECT_EQ(RunHost({"sql", db, movimentos}).out, esperadoMovimentos);
}

// The hand-written return of the demo's account 10 with `troca` applied (a piece of a line,
// counted from 0, replaced by text of the same width), written under `pasta`.
QString RetornoAlterado(const QString& pasta,
                        const std::vector<std::tuple<int, int, QString>>& troca) {
  QFile modelo(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret");
  EXPECT_TRUE(modelo.open(QIODevice::ReadOnly));
  QList<QByteArray> linhas = modelo.readAll().split('\n');
  for (const auto& [linha, posicao, texto] : troca)
    linhas[linha].replace(posicao - 1, texto.size(), texto.toLatin1());
  QDir().mkpath(pasta);
  const QString arquivo = pasta + "/CB281226.RET";
  QFile f(arquivo);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(linhas.join('\n'));
  return arquivo;
}

// Title 1003's line names a nosso número and a document no title has: the processing stops on
// it. As the desk's clerk does, --excluir-nao-localizados excludes it and processes the rest:
// 1001 and 1002 are posted, the line is ignored, 1003 stays open.
TEST_F(HostTest, RetornoExcludesTheLinesWhoseTitleIsNotFoundWhenAsked) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const std::vector<std::tuple<int, int, QString>> semTitulo = {
      {6, 38, "0000000097"}, {6, 59, "1999"}, {6, 106, "0000000010000000000001999"}};
  Result r = RunHost({"retorno", db, RetornoAlterado(dir.filePath("a"), semTitulo), "--conta", "10",
                      "--processar"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Existe 1 linha(s) com inconsistência no Retorno."))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(
      "não processado\t0 linha(s) postada(s)\t0 retida(s) para conferência\t1 rejeitada(s)"))
      << r.err.toStdString();
  // The same file again: its return, imported and not processed, is processed now.
  r = RunHost({"retorno", db, RetornoAlterado(dir.filePath("b"), semTitulo), "--conta", "10",
               "--processar", "--excluir-nao-localizados"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QString::fromUtf8("excluída\tlinha 3\ttítulo não localizado\n")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("postado\t1001\t6\t1.480,50\tSim\t\npostado\t1002\t9\t0,00\tNão\t\n")))
      << r.out.toStdString();
  EXPECT_TRUE(
      r.out.contains("processado\t2 linha(s) postada(s)\t0 retida(s) para conferência\t0 "
                     "rejeitada(s)\t1 ignorada(s)"))
      << r.out.toStdString();
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT SEQUENCIAL_TITULO_RECEBER AS T, TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') "
                     "AS BAIXA FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN "
                     "(1001, 1003) ORDER BY 1"})
                .out,
            "T\tBAIXA\n1001\t28/12/2026\n1003\t\n");
}

// The bank's 15-digit paid value at its largest, 9.999.999.999.999,99, on title 1001 of
// 1.500,50: no charge of the title comes near it, so the line is held for the clerk (not
// settled): no receipt, no movement, the title open; the other lines post. The summary and the
// closing message count it as held, not posted; the log's total still takes it in.
TEST_F(HostTest, RetornoHoldsAPaidValueFarBeyondTheTitle) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const Result r =
      RunHost({"retorno", db, RetornoAlterado(dir.filePath("a"), {{3, 78, "999999999999999"}}),
               "--conta", "10", "--processar"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("retido\t1001\t6\t9.999.999.999.999,99\tNão\tValor pago acima do dobro "
                        "do título\npostado\t1002\t9\t0,00\tNão\t\npostado\t1003\t6\t")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QString::fromUtf8(
      "processado\t2 linha(s) postada(s)\t1 retida(s) para conferência\t0 rejeitada(s)\t0 "
      "ignorada(s)\n")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QString::fromUtf8(
      "Foram processadas 3 linhas.\n1 linha(s) retida(s) para conferência: valor pago acima do "
      "dobro do valor do título, nada foi baixado.")))
      << r.out.toStdString();
  EXPECT_EQ(RunHost({"sql", db, "SELECT IMPORTADOS FROM KAPRO_FIN.LOG_RETORNO"}).out,
            "IMPORTADOS\n3\n");
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT SEQUENCIAL_TITULO_RECEBER AS T, TO_CHAR(ROUND((VALOR - "
                     "NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0)) * 100)) AS ABERTO, "
                     "TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') AS BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1003) ORDER BY 1"})
                .out,
            "T\tABERTO\tBAIXA\n1001\t150050\t\n1003\t0\t28/12/2026\n");
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT TO_CHAR(ROUND(VALOR * 100)) AS CENTAVOS FROM "
                     "KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R' ORDER BY 1"})
                .out,
            "CENTAVOS\n100000\n");
}

// The billing desk bills the demo's load list 3402 as a confirming user: its two invoices with
// the ICMS of group 4001 (12 %, base less 10 %) and their titles; the load list billed, a second
// run fails saying so.
TEST_F(HostTest, FaturarBillsTheDemoLoadListOnceWithItsTaxesAndTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"faturar", db, "3402"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  QStringList notas, titulos;
  for (const QString& l : r.out.split('\n')) {
    const QStringList c = l.split('\t');
    if (c.first() == "nota") notas << c.mid(4).join('|');
    if (c.first() == "titulo") titulos << c.last();
  }
  // 340201: 300 kg x 18,90 + 10 x 45,00 = 6.120,00; base 5.508,00; ICMS 660,96. 340202: 12 x
  // 45,00 = 540,00; base 486,00; ICMS 58,32. Order, products, discount, base, ICMS, ST, IPI, total.
  EXPECT_EQ(notas, (QStringList{"340201|6.120,00|0,00|5.508,00|660,96|0,00|0,00|6.120,00",
                                "340202|540,00|0,00|486,00|58,32|0,00|0,00|540,00"}));
  EXPECT_EQ(titulos, (QStringList{"3.060,00", "3.060,00", "540,00"}));
  // Each kind of line under a header naming its columns.
  EXPECT_TRUE(r.out.contains(QString::fromUtf8(
      "#nota\tsequencial\tnúmero\tsérie\tpedido\tprodutos\tdesconto\tbase ICMS\tICMS\t"
      "ICMS ST\tIPI\ttotal\nnota\t")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("\n#titulo\tnota\tsequencial\tnúmero\tvencimento\tvalor\ntitulo\t")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("romaneio 3402 faturado"));
  EXPECT_TRUE(r.err.contains("Confirma a geração do Faturamento ?"));
  r = RunHost({"faturar", db, "3402"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("erp-host: Romaneio 3402 já faturado.")) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("nota\t")) << r.out.toStdString();
}

// A demo note in typing sent as the server-mode manager sends it, through the local e-document
// server: the key, the server's answer, the authorisation stored with the note's text and XML;
// a note that does not exist is named and fails the run.
TEST_F(HostTest, NfeEnviarSendsEachNoteThroughTheLocalServerAndStoresItsSituation) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal edoc;
  ApontaServidorEdoc(edoc.Porta());
  const Result r = RunHost({"nfe", db, "4201", "--enviar"});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  const QStringList partes = r.out.trimmed().split(' ');
  ASSERT_GE(partes.size(), 4) << r.out.toStdString();
  EXPECT_EQ(partes[0], "4201");
  EXPECT_TRUE(QRegularExpression("^\\d{44}$").match(partes[1]).hasMatch())
      << partes[1].toStdString();
  EXPECT_EQ(partes[2], "100") << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith(" situacao A\n")) << r.out.toStdString();
  const Result guardada = RunHost(
      {"sql", db,
       "SELECT SITUACAO, CHAVE_ACESSO, CASE WHEN ARQUIVO_TX2 LIKE '%INCLUIR%' THEN 1 ELSE 0 END T, "
       "CASE WHEN ARQUIVO_NFE IS NULL THEN 0 ELSE 1 END X, CASE WHEN NUMERO_PROTOCOLO IS NULL "
       "THEN 0 ELSE 1 END P FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"});
  EXPECT_EQ(guardada.out.split('\n').value(1), "A\t" + partes[1] + "\t1\t1\t1")
      << guardada.out.toStdString();

  const Result falta = RunHost({"nfe", db, "999", "--enviar"});
  EXPECT_EQ(falta.code, 1);
  EXPECT_EQ(falta.out, "999 falha: não há NF-e 999\n");
}

}  // namespace
}  // namespace host_teste
}  // namespace kapro::host
