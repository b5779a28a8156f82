#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <set>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/form_envio.h"
#include "payments/remittance/gerador_pagamento.h"
#include "tests/payments/base_pagamentos.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

struct Envio {
  teste::BasePagamentos base;
  EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 700);
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);

  Envio() { (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = base.Saida.string(); }
  // Runs the generic writer; false when the run ended early (its messages say why).
  bool Gera() {
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, GeraPagamentoEletronicoCNAB240);
    return !senha.Falha;
  }
  std::string Situacao() {
    return base.Conn
        ->SelectValue(
            "SELECT SITUACAO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
            "WHERE SEQUENCIAL_PAGAMENTO = 700")
        .AsString();
  }
};

std::string Golden(const std::string& nome) {
  return ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/payments/golden" / nome);
}

TEST(PagamentoCNAB240, WritesTheFixtureRunAsTheGoldenFileAndMarksItSent) {
  Envio e;
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  const auto arquivo = e.base.Saida / "PG080301.REM";
  EXPECT_EQ(e.senha.ArquivoGerado, arquivo.string());
  EXPECT_EQ(ReadFileBytes(arquivo), Golden("cnab240_pagamento.rem"));
  EXPECT_EQ(e.mensagens.back(), "Arquivo " + arquivo.string() + " gerado !");
  EXPECT_EQ(e.Situacao(), "E");
}

TEST(PagamentoCNAB240, PixRunsAndBank41CarryTheirHeaderFields) {
  Envio e;
  e.envio.Q_Pagamento["REMESSA_PIX"] = 1;
  e.envio.Q_Pagamento["CODIGO_BANCO"] = 41;
  (*e.envio.Q_Parametro)["CODIGO_BANCO"] = 41;
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  const std::vector<std::string> linhas = ReadAnsiLines(e.senha.ArquivoGerado);
  EXPECT_EQ(linhas[0].substr(0, 3), "041");
  EXPECT_EQ(linhas[0].substr(171, 20), "PIX                 ");
  EXPECT_EQ(linhas[1].substr(11, 5), "01089");  // credits: the account's layout version
  EXPECT_EQ(linhas[7].substr(11, 5), "11012");
}

// Segment O's bill reference is written as every text of the segment: upper-cased, without
// accents, so no byte of the file is above 127.
TEST(PagamentoCNAB240, TheBillReferenceOfSegmentOIsCleaned) {
  Envio e;
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET NOSSO_NUMERO = 'Água-0327' "
      "WHERE ID_TITULO_PAGAR_MODALIDADE = 9904");
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  const std::string bytes = ReadFileBytes(e.senha.ArquivoGerado);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 128; }));
  const std::vector<std::string> linhas = ReadAnsiLines(e.senha.ArquivoGerado);
  const auto o = std::find_if(linhas.begin(), linhas.end(),
                              [](const std::string& l) { return l[7] == '3' && l[13] == 'O'; });
  ASSERT_NE(o, linhas.end());
  EXPECT_EQ(o->substr(142, 20), "AGUA-0327           ");
}

TEST(PagamentoCNAB240, ProblemsAreLoggedForTheRunAndCancelItWithoutAFile) {
  Envio e;
  e.base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_REMESSA_PAGFOR (SEQUENCIAL_PAGAMENTO, OBSERVACAO) "
      "VALUES (701, 'de outro pagamento')");
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('01/03/2025', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 901");
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_FORNECEDOR = NULL, "
      "MODALIDADE_PAGAMENTO = '45' WHERE ID_TITULO_PAGAR_MODALIDADE = 9903");
  EXPECT_FALSE(e.Gera());
  const std::vector<std::string> esperadas = {
      "Inconsistências Arquivo Remessa Pag-For",
      "Empresa: Frigorífico Açaí Ltda",
      "Número Pagamento: 700",
      "Data Pagamento: 10/03/2025",
      "901\t1001-1\t801\tJosé Açougue ME\tTítulo já está liquidado!",
      "903\tDUP-78\t801\tJosé Açougue ME\tModalidade de pagamento 45 não é enviada no arquivo CNAB "
      "240!",
      "Envio do arquivo cancelado !"};
  EXPECT_EQ(e.mensagens, esperadas);
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
  EXPECT_EQ(e.Situacao(), "");
  // The other run's row stays; this run's rows are what it found.
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.LOG_REMESSA_PAGFOR "
                              "WHERE SEQUENCIAL_PAGAMENTO = 701")
                .AsInteger(),
            1);
  // A second send starts from its own clean log.
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 901");
  e.mensagens.clear();
  e.senha.Falha = nullptr;
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens.size(), 6u);
}

// A report that cannot be shown still cancels the run with its message, silently.
TEST(PagamentoCNAB240, AProblemReportThatFailsStillCancelsTheRun) {
  Envio e;
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('01/03/2025', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 901");
  e.senha.RelatorioLog = [](db::Connection&, const RegistroConsulta&) {
    throw Exception("sem impressora");
  };
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens, std::vector<std::string>{"Envio do arquivo cancelado !"});
  EXPECT_THROW(std::rethrow_exception(e.senha.Falha), EAbort);
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
}

TEST(PagamentoCNAB240, ThePaymentsOfNoBatchAreProblemsNotLeftOut) {
  Envio e;
  e.envio.SQLLote =
      "SELECT DISTINCT MODALIDADE_PAGAMENTO, FINALIDADE_DOC FROM KAPRO_FIN.V_ARQUIVO_PAGAMENTO "
      "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO AND MODALIDADE_PAGAMENTO <> '17' "
      "ORDER BY MODALIDADE_PAGAMENTO";
  EXPECT_FALSE(e.Gera());
  ASSERT_GE(e.mensagens.size(), 2u);
  EXPECT_EQ(e.mensagens[e.mensagens.size() - 2],
            "907\tGPS-0325\t803\tReceita Federal\tPagamento fora de todos os lotes do arquivo!");
  EXPECT_EQ(e.Situacao(), "");
}

// The run's total and count are worked out once per file, not again for every payment (which
// made a run's time grow with the square of its payments): in the file query's plan no
// subquery that depends on the payment's row reads the run's items.
TEST(PagamentoCNAB240, TheRunsTotalsAreReadOncePerFile) {
  Envio e;
  const RegistroConsulta& run = e.envio.Q_Pagamento;
  ConsultaPagamento pagamentos(*e.base.Conn, e.envio.SQLArquivo, run);
  ASSERT_TRUE(pagamentos.Proximo());
  EXPECT_EQ(
      pagamentos.Numero("QTD_PAGAMENTOS"),
      e.base.Conn
          ->SelectValue("SELECT (SELECT COUNT(*) FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO "
                        "WHERE SEQUENCIAL_PAGAMENTO = 700) + (SELECT COUNT(*) FROM "
                        "KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA WHERE SEQUENCIAL_PAGAMENTO = 700) "
                        "FROM DUAL")
          .AsFloat());
  KAPRO_SQLITE_ONLY("the plan is SQLite's");
  auto plano = e.base.Conn->Prepare("EXPLAIN QUERY PLAN " + e.envio.SQLArquivo);
  plano->SetParam("SEQUENCIAL_PAGAMENTO", Variant(700));
  plano->Execute();
  std::map<int64_t, int64_t> pai;
  std::set<int64_t> correlacionadas;
  std::string texto;
  while (plano->Next()) {
    const std::string passo = plano->AsString(3);
    texto += passo + "\n";
    pai[plano->AsInteger(0)] = plano->AsInteger(1);
    if (passo.starts_with("CORRELATED")) correlacionadas.insert(plano->AsInteger(0));
    for (int64_t no = plano->AsInteger(1); no != 0; no = pai[no]) {
      if (correlacionadas.contains(no)) {
        EXPECT_EQ(passo.find("ITEM_PAGAMENTO"), std::string::npos) << texto;
      }
    }
  }
  EXPECT_NE(texto.find("ITEM_PAGAMENTO_ELETRONICO"), std::string::npos) << texto;
}

TEST(PagamentoCNAB240, ProblemRowsJoinTheCallersTransaction) {
  Envio e;
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = TO_DATE('01/03/2025', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_PAGAR = 901");
  e.base.Conn->StartTransaction();
  e.base.Conn->ExecSQL("UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = 43");
  EXPECT_FALSE(e.Gera());
  EXPECT_TRUE(e.base.Conn->InTransaction());
  e.base.Conn->Rollback();
  EXPECT_EQ(e.base.Conn->SelectValue("SELECT NUMERO_PAGAMENTO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO")
                .AsInteger(),
            42);
  // A run sent inside the caller's transaction is marked within it.
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 901");
  e.base.Conn->StartTransaction();
  e.senha = SenhaConfirmada(e.mensagens);  // the host hands its accumulators at zero
  e.mensagens.clear();
  EXPECT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.Situacao(), "E");
  e.base.Conn->Rollback();
  EXPECT_EQ(e.Situacao(), "");
}

TEST(PagamentoCNAB240, FolderAndFileName) {
  Envio sem;
  (*sem.envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = Variant::Null();
  EXPECT_FALSE(sem.Gera());
  EXPECT_EQ(sem.mensagens, std::vector<std::string>{
                               "É necessário parametrizar o diretório do arquivo de remessa!"});

  // The folder is used as given (mixed case) and joined with a separator; a taken name is
  // followed by the next free number.
  Envio e;
  const auto pasta = e.base.Saida / "Pagamentos BB";
  std::filesystem::create_directories(pasta);
  WriteFileBytes(pasta / "PG080301.REM", "anterior");
  (*e.envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = pasta.string();
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.mensagens.front(), "O arquivo " + (pasta / "PG080301.REM").string() +
                                     " já existe no diretório! Por favor, digite outro nome!");
  EXPECT_EQ(e.senha.ArquivoGerado, (pasta / "PG080302.REM").string());
  EXPECT_EQ(ReadFileBytes(pasta / "PG080301.REM"), "anterior");
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT NOME_ARQUIVO || '/' || SEQUENCIAL_PAGA_ELETRONICO "
                              "FROM KAPRO_FIN.V_PAGAMENTO_ELETRONICO P "
                              "JOIN KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO X "
                              "ON X.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE "
                              "WHERE P.SEQUENCIAL_PAGAMENTO = 700")
                .AsString(),
            "PG080302/5");
}

TEST(PagamentoCNAB240, ANameTypedInTheDialogIsUpperCasedInItsFolderAsGiven) {
  Envio e;
  const auto pasta = e.base.Saida / "Outra Pasta";
  std::filesystem::create_directories(pasta);
  WriteFileBytes(e.base.Saida / "PG080301.REM", "anterior");
  e.senha.OpenDialog1 = [&pasta](const std::string&) -> std::optional<std::string> {
    return (pasta / "remessa junho.rem").string();
  };
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.senha.ArquivoGerado, (pasta / "REMESSA JUNHO.REM").string());
  EXPECT_EQ(ReadFileBytes(pasta / "REMESSA JUNHO.REM"), Golden("cnab240_pagamento.rem"));
  EXPECT_FALSE(std::filesystem::exists(pasta / "remessa junho.rem"));
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT NOME_ARQUIVO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
                              "WHERE SEQUENCIAL_PAGAMENTO = 700")
                .AsString(),
            "REMESSA JUNHO");
}

TEST(PagamentoCNAB240, AValueThatDoesNotFitRefusesTheRunNamingTitleAndField) {
  Envio e;
  // The server's column holds 12 characters, so there the account cannot be longer.
  if (e.base.Servidor) GTEST_SKIP() << "CONTA_CORRENTE holds 12 characters on the server";
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CONTA_CORRENTE = '1234567890123' "
      "WHERE ID_TITULO_PAGAR_MODALIDADE = 9901");
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens,
            std::vector<std::string>{"Título 1001-1: Valor \"1234567890123\" não cabe no campo "
                                     "CONTA_FAVORECIDO (12 posições)"});
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
  EXPECT_EQ(e.Situacao(), "");
}

TEST(PagamentoCNAB240, AFileTheCheckerRejectsIsRenamedAndTheRunStaysUnsent) {
  Envio e;
  e.envio.Q_Pagamento["CODIGO_BANCO"] = 341;  // the checker holds the header against Itau
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens.front(), "Problemas com o Header do arquivo, tente gerá-lo novamente!");
  EXPECT_TRUE(std::filesystem::exists(e.base.Saida / "PG080301.REM.REJEITADO"));
  EXPECT_FALSE(std::filesystem::exists(e.base.Saida / "PG080301.REM"));
  EXPECT_EQ(e.Situacao(), "");
}

// A rejected file that cannot take the rejected name (a folder holds it) is removed instead.
TEST(PagamentoCNAB240, ARejectedFileThatCannotBeRenamedIsRemoved) {
  Envio e;
  e.envio.Q_Pagamento["CODIGO_BANCO"] = 341;
  std::filesystem::create_directories(e.base.Saida / "PG080301.REM.REJEITADO" / "ocupado");
  EXPECT_FALSE(e.Gera());
  EXPECT_FALSE(std::filesystem::exists(e.base.Saida / "PG080301.REM"));
  EXPECT_EQ(e.Situacao(), "");
}

TEST(PagamentoCNAB240, ARunAlreadySentIsRefusedNamingItsFile) {
  Envio e;
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  // The desk reloads the run and sends it again: refused, nothing written or counted.
  e.envio = CarregaEnvioPagamento(*e.base.Conn, 700);
  (*e.envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = e.base.Saida.string();
  e.mensagens.clear();
  e.senha = SenhaConfirmada(e.mensagens);
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens,
            std::vector<std::string>{"Esta remessa já foi gerada. Desfaça a remessa para gerá-la "
                                     "novamente. Arquivo gerado: PG080301."});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.base.Saida),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(e.base.Conn
                ->SelectValue("SELECT X.SEQUENCIAL_PAGA_ELETRONICO "
                              "FROM KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO X "
                              "JOIN KAPRO_FIN.PAGAMENTO_ELETRONICO P "
                              "ON X.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE "
                              "WHERE P.SEQUENCIAL_PAGAMENTO = 700")
                .AsInteger(),
            5);
}

// The sent mark fails once: the counter is not raised, the file takes the rejected name and the
// run stays unsent; sent again, the run is written and marked, one sendable file in the folder.
TEST(PagamentoCNAB240, ASentMarkThatFailsOnceLeavesOneSendableFileWhenSentAgain) {
  Envio e;
  auto& base = *e.base.Conn;
  if (e.base.Servidor)
    base.ExecSQL(
        "ALTER TABLE KAPRO_FIN.PAGAMENTO_ELETRONICO ADD CONSTRAINT FALHA_MARCA "
        "CHECK (SITUACAO IS NULL OR SITUACAO <> 'E') NOT VALID");
  else
    base.ExecSQL(
        "CREATE TRIGGER KAPRO_FIN.TR_FALHA_MARCA BEFORE UPDATE ON KAPRO_FIN.PAGAMENTO_ELETRONICO "
        "WHEN NEW.SITUACAO = 'E' BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
  const auto contador = [&] {
    return base
        .SelectValue(
            "SELECT SEQUENCIAL_PAGA_ELETRONICO FROM KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
            "WHERE SEQUENCIAL_CONTA_CORRENTE = 801")
        .AsInteger();
  };
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.Situacao(), "");
  EXPECT_EQ(contador(), 4);
  EXPECT_TRUE(std::filesystem::exists(e.base.Saida / "PG080301.REM.REJEITADO"));
  EXPECT_FALSE(std::filesystem::exists(e.base.Saida / "PG080301.REM"));
  base.ExecSQL(e.base.Servidor
                   ? "ALTER TABLE KAPRO_FIN.PAGAMENTO_ELETRONICO DROP CONSTRAINT FALHA_MARCA"
                   : "DROP TRIGGER KAPRO_FIN.TR_FALHA_MARCA");
  e.envio = CarregaEnvioPagamento(base, 700);
  (*e.envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = e.base.Saida.string();
  e.mensagens.clear();
  e.senha = SenhaConfirmada(e.mensagens);
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.Situacao(), "E");
  EXPECT_EQ(contador(), 5);
  std::vector<std::string> remessas;
  for (const auto& f : std::filesystem::directory_iterator(e.base.Saida))
    if (f.path().extension() == ".REM") remessas.push_back(f.path().filename().string());
  EXPECT_EQ(remessas, std::vector<std::string>{"PG080301.REM"});
  EXPECT_EQ(ReadFileBytes(e.base.Saida / "PG080301.REM"), Golden("cnab240_pagamento.rem"));
}

// A run whose earlier send recorded its file and stopped before the mark: the file in place is
// marked only while it holds what the run builds now (its header's time aside); refused (cut
// short, or a payment changed since), it is left as it is with the run unsent, never written
// again under another name; once it is gone, the run is written anew under its name.
TEST(PagamentoCNAB240, ARecordedFileLeftInPlaceIsCheckedNotWrittenAgain) {
  Envio e;
  const auto arquivo = e.base.Saida / "PG080301.REM";
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET ARQUIVO_RESERVADO = :A "
      "WHERE SEQUENCIAL_PAGAMENTO = 700",
      {arquivo.string()});
  std::string outroValor = Golden("cnab240_pagamento.rem");
  const size_t segundaLinha = outroValor.find("\r\n") + 2;
  outroValor[outroValor.find("\r\n", segundaLinha) + 2 + 130] ^= 1;  // a digit of an amount
  for (const std::string& deixado : {std::string("incompleto\r\n"), outroValor}) {
    WriteFileBytes(arquivo, deixado);
    e.mensagens.clear();
    e.senha = SenhaConfirmada(e.mensagens);
    EXPECT_FALSE(e.Gera());
    EXPECT_EQ(e.mensagens.back(),
              "O arquivo " + arquivo.string() +
                  ", gravado por um envio anterior desta remessa, não confere com os pagamentos "
                  "da remessa; o pagamento não foi marcado como enviado. Confira se ele foi "
                  "enviado ao banco e remova-o para gerá-lo novamente.");
    EXPECT_EQ(ReadFileBytes(arquivo), deixado);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.base.Saida),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(e.Situacao(), "");
  }
  // The host sends again with its forms as it passes them, the accumulators at zero.
  std::filesystem::remove(arquivo);
  e.mensagens.clear();
  e.senha = SenhaConfirmada(e.mensagens);
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.senha.ArquivoGerado, arquivo.string());
  EXPECT_EQ(ReadFileBytes(arquivo), Golden("cnab240_pagamento.rem"));
  EXPECT_EQ(e.Situacao(), "E");
}

// The recorded file of an earlier send lies in another folder than this send's (another desk
// sends it there, or the clerk changed the folder since): the send is refused naming it, writes
// nothing in its own folder and never reports that file as its own; a send to that folder
// finishes the run with it.
TEST(PagamentoCNAB240, ARecordedFileInAnotherFolderIsNamedNotTakenAsThisFoldersFile) {
  Envio e;
  const auto outra = e.base.Pasta / "outra";
  std::filesystem::create_directories(outra);
  const auto arquivo = outra / "PG080301.REM";
  WriteFileBytes(arquivo, Golden("cnab240_pagamento.rem"));
  e.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET ARQUIVO_RESERVADO = :A "
      "WHERE SEQUENCIAL_PAGAMENTO = 700",
      {arquivo.string()});
  EXPECT_FALSE(e.Gera());
  EXPECT_EQ(e.mensagens,
            std::vector<std::string>{
                "O arquivo " + arquivo.string() +
                ", gravado por um envio anterior desta remessa, está em outra pasta; o pagamento "
                "não foi marcado como enviado. Gere a remessa na pasta desse arquivo, ou confira "
                "se ele foi enviado ao banco e remova-o para gerá-la novamente."});
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
  EXPECT_EQ(e.Situacao(), "");
  (*e.envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = outra.string() + "/";
  e.mensagens.clear();
  e.senha = SenhaConfirmada(e.mensagens);
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.senha.ArquivoGerado, arquivo.string());
  EXPECT_EQ(e.Situacao(), "E");
}

// A send while another desk holds the database's write lock waits the desk's lock wait, then
// ends with the busy database named, no file written and the run unsent; once the other desk
// is done, the send writes its one file.
TEST(PagamentoCNAB240, ASendWaitsForAnotherDesksLockOnlyItsBoundedWait) {
  Envio e;
  db::ConnectParams params = e.base.Parametros;
  params.BusyTimeoutMs = 300;
  auto desk = database::OpenDatabase(params);
  desk->SetClock(
      [] { return TDateTime(EncodeDate(2025, 3, 8).Value + EncodeTime(14, 30, 15, 0).Value); });
  EnvioPagamento envio = CarregaEnvioPagamento(*desk, 700);
  (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = e.base.Saida.string();
  auto outra = database::OpenDatabase(e.base.Parametros);
  outra->StartTransaction();
  outra->ExecSQL("UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = SITUACAO");
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);
  auto envia = std::async(std::launch::async, [&] {
    EnvioPagamento* formulario = &envio;
    ChamaEscritorPagamento(&formulario, &senha, GeraPagamentoEletronicoCNAB240);
  });
  const bool terminou = envia.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(terminou) << "the send still waits for the other desk";
  outra->Rollback();
  envia.get();
  ASSERT_TRUE(senha.Falha);
  try {
    std::rethrow_exception(senha.Falha);
  } catch (const EDatabaseError& erro) {
    EXPECT_NE(std::string(erro.what()).find("Outra conexão ocupou"), std::string::npos)
        << erro.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(e.base.Saida));
  EXPECT_EQ(e.Situacao(), "");
  ASSERT_TRUE(e.Gera()) << ::testing::PrintToString(e.mensagens);
  EXPECT_EQ(e.senha.ArquivoGerado, (e.base.Saida / "PG080301.REM").string());
  EXPECT_EQ(e.Situacao(), "E");
}

// The checker on files made line by line.
struct Verificacao {
  teste::BasePagamentos base;
  EnvioPagamento envio;
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);

  std::vector<std::string> Verifica(int banco, const std::string& leiaute,
                                    const std::vector<std::string>& linhas, double titulos) {
    envio.Q_Pagamento = {{"CODIGO_BANCO", banco}, {"LEIAUTE_PAGFOR", leiaute}};
    ExecucaoPagamento execucao{envio, senha, *base.Conn, 0, titulos, {}, {}, 0};
    execucao.NomeArquivo = (base.Pasta / "arquivo.rem").string();
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    WriteFileBytes(execucao.NomeArquivo, bytes);
    mensagens.clear();
    ValidaArquivoRemessa(execucao);
    EXPECT_EQ(execucao.ErroRemessa, mensagens.empty() ? 0 : 1);
    return mensagens;
  }
};

std::string Registro(const std::string& banco, char tipo, size_t largura = 240) {
  std::string l = banco + "0000" + tipo;
  l.resize(largura, ' ');
  return l;
}

TEST(ValidaArquivoRemessa, LengthsHeaderTrailerCountAndTotal) {
  Verificacao v;
  std::vector<std::string> itau = {Registro("341", '0'), Registro("341", '1')};
  for (int i = 0; i < 6; ++i) itau.push_back(Registro("341", '3'));
  itau.push_back(Registro("341", '5'));
  itau.push_back(Registro("341", '3'));  // the trailer is missing: 10 lines
  v.senha.QtdeRegistrosArquivo = 10;
  v.senha.QtdeRegistrosControle = 3;
  EXPECT_EQ(v.Verifica(341, "CNAB 240", itau, 7),
            std::vector<std::string>{
                "Problemas com o registro Trailler(linha 9)! Tente gerá-lo novamente!"});
  itau.back() = Registro("341", '9');
  itau[2].resize(239);
  v.senha.ValorTotalArquivo = 10.004;
  v.senha.ValorTotalPagamento = 10.001;
  EXPECT_EQ(v.Verifica(341, "CNAB 240", itau, 6),
            (std::vector<std::string>{
                "Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!",
                "A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a "
                "quantidade gerada!"}));
  v.senha.ValorTotalPagamento = 11;
  EXPECT_EQ(v.Verifica(999, "CNAB 240", {Registro("999", '0')}, 0),
            std::vector<std::string>{
                "O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada "
                "título!"});
  v.senha.ValorTotalPagamento = 10;
  EXPECT_EQ(v.Verifica(999, "CNAB 999", {Registro("999", '0')}, 0),
            std::vector<std::string>{
                "Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"});
  EXPECT_EQ(v.Verifica(1, "CNAB 240", {Registro("001", '0'), Registro("001", '3')}, 0),
            std::vector<std::string>{"Problemas com o Header do Lote, tente gerá-lo novamente!"});
  // Citibank's file has no header: a trailer counting its PAY lines passes, a PAY line missing
  // is found.
  std::string pay = "PAY";
  pay.resize(600, ' ');
  const std::string trl = "TRL000000000000002" + std::string(82, ' ');
  EXPECT_TRUE(v.Verifica(745, "CNAB 600", {pay, pay, trl}, 0).empty());
  EXPECT_EQ(v.Verifica(745, "CNAB 600", {pay, trl}, 0),
            std::vector<std::string>{"Faltando linhas no arquivo, tente gerá-lo novamente!"});
}

TEST(DigitosPagamento, PostalCodeAndBarCodeCheckDigit) {
  for (const auto& [cep, esperado] :
       std::vector<std::pair<std::string, std::string>>{{"12345-678", "12345678"},
                                                        {"1234-567", "01234567"},
                                                        {"", "00000000"},
                                                        {"abc", "00000000"},
                                                        {"000000000123", "00000123"},
                                                        {"123456789", "123456789"}})
    EXPECT_EQ(CEPSemMascara(cep), esperado) << cep;
  EXPECT_EQ(DigitoCodigoBarras(""), 1);
  EXPECT_EQ(DigitoCodigoBarras(std::string(44, '1')), 2);
  EXPECT_EQ(DigitoCodigoBarras("1234"), 3);
  EXPECT_EQ(DigitoCodigoBarras("0001"), 2);
  EXPECT_EQ(DigitoCodigoBarras("00019"), DigitoCodigoBarras("00010"));
  EXPECT_EQ(DigitoCodigoBarras("A234"), DigitoCodigoBarras("0234"));
  EXPECT_EQ(DigitoCodigoBarras(std::string(44, '1') + "9"), 2);
  // Bank files' lines end with CR LF, LF or CR; a last line without an ending still counts.
  EXPECT_EQ(SeparaLinhas("a\r\nb\nc\rd"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(SeparaLinhas("x\r\n"), std::vector<std::string_view>{"x"});
  EXPECT_EQ(SeparaLinhas("a\r\r\nb"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_TRUE(SeparaLinhas("").empty());
  // Amounts in cents round half away from zero on their 15 significant digits.
  for (const auto& [valor, centavos] :
       std::vector<std::pair<double, std::string>>{{1.005, "101"},
                                                   {2.675, "268"},
                                                   {0.1 + 0.2, "30"},
                                                   {1500, "150000"},
                                                   {-0.5, "-50"},
                                                   {123.454999, "12345"}})
    EXPECT_EQ(Centavos(valor), centavos) << valor;
}

}  // namespace
}  // namespace kapro
