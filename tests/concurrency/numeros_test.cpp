// Desks at once on one database: each desk is a process of its own (fork) with its own
// connection, as workstations are, on the embedded database file and on the server
// (KAPRO_TEST_ON_SERVER=1). Every desk must finish all its work: a number given twice, a gap
// in a series, a document stored twice or any failure ("database is locked" among them) fails
// the test. Work killed midway (SIGKILL) must be finished, once, by running it again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "collection/returns/importa_retorno.h"
#include "core/textfile.h"
#include "platform/data/query.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "tests/collection/base_retorno.h"
#include "tests/database/database_fixture.h"
#include "tests/roads/nota_fornecedor.h"

namespace kapro {
namespace {

using billing::FaturaRomaneio;
using billing::OpcoesFaturamento;

constexpr int kRodadas = 50;

class Concorrencia : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    // Company 72 bills series "72" and issues standalone documents RM/U72; company 73 bills
    // series "73" alone.
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (72, '72')",
             "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (73, '73')",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "GERA_DOC_SEM_VALIDADE_FISCAL, ESPECIE, SERIE, PERMITE_NOTA_AVULSA) VALUES (7201, "
             "'ROMANEIO 72', 1, 'RM', 'U72', 1)",
         })
      conn->ExecSQL(sql);
  }

  // Load list `r` of `empresa` with one approved order of one item.
  void Romaneio(int r, int empresa) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, PLACA_VEICULO, UF_PLACA, NUMERO_LACRE) VALUES (:R, :R, :E, TRUNC(SYSDATE), "
        "'ABC1D23', 'SP', 'L1')",
        {Variant(r), Variant(empresa)});
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:R, :R, :E, 1, "
        "TRUNC(SYSDATE), 'A', :R)",
        {Variant(r), Variant(empresa)});
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (:R, :R, 1, 2, 'U', 10)",
        {Variant(r)});
  }

  struct Relato {
    int codigo = -1;  // the exit code (-1: killed)
    std::string texto;
  };

  // Runs `filho` in `n` processes that start together; gives each one's exit code and what it
  // wrote on the pipe `filho` is handed.
  static std::vector<Relato> Processos(int n,
                                       const std::function<void(int mesa, int saida)>& filho) {
    int largada[2];
    EXPECT_EQ(pipe(largada), 0);
    std::vector<std::pair<pid_t, int>> filhos;
    for (int i = 0; i < n; ++i) {
      int saida[2];
      EXPECT_EQ(pipe(saida), 0);
      const pid_t pid = fork();
      if (pid == 0) {
        close(largada[1]);
        close(saida[0]);
        char c;
        while (read(largada[0], &c, 1) > 0) {
        }
        filho(i, saida[1]);
        _exit(0);
      }
      close(saida[1]);
      filhos.emplace_back(pid, saida[0]);
    }
    close(largada[0]);
    close(largada[1]);  // every desk starts now
    std::vector<Relato> relatos;
    for (auto [pid, leitura] : filhos) {
      Relato r;
      char buffer[4096];
      for (ssize_t k; (k = read(leitura, buffer, sizeof buffer)) > 0;)
        r.texto.append(buffer, static_cast<size_t>(k));
      close(leitura);
      int estado = 0;
      waitpid(pid, &estado, 0);
      if (WIFEXITED(estado)) r.codigo = WEXITSTATUS(estado);
      EXPECT_EQ(r.texto.find("database is locked"), std::string::npos) << r.texto;
      relatos.push_back(std::move(r));
    }
    return relatos;
  }

  // Runs `mesa` in `n` processes that start together, each on a connection of its own; gives
  // what each returned. Every desk must finish its work.
  std::vector<std::string> Mesas(int n,
                                 const std::function<std::string(db::Connection&, int)>& mesa) {
    std::vector<std::string> textos;
    for (Relato& r : Processos(n, [&](int i, int saida) {
           std::string texto;
           int codigo = 0;
           try {
             auto desk = Open();
             texto = mesa(*desk, i);
           } catch (const std::exception& e) {
             texto = std::string("FALHA: ") + e.what();
             codigo = 1;
           }
           for (size_t feito = 0; feito < texto.size();) {
             const ssize_t k = write(saida, texto.data() + feito, texto.size() - feito);
             if (k <= 0) break;
             feito += static_cast<size_t>(k);
           }
           _exit(codigo);  // nothing of the parent's (its connections) is closed here
         })) {
      EXPECT_EQ(r.codigo, 0) << r.texto;
      textos.push_back(std::move(r.texto));
    }
    return textos;
  }

  // erp-host with `args` after the database in `n` processes that start together, as desks
  // run it: its output and errors.
  std::vector<Relato> Hosts(int n, const std::vector<std::string>& args) {
    std::vector<std::string> linha{KAPRO_HOST_EXE, args[0], path};
    linha.insert(linha.end(), args.begin() + 1, args.end());
    return Processos(n, [&](int, int saida) {
      dup2(saida, 1);
      dup2(saida, 2);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("KAPRO_ROLE_PASSWORD", database::testing::kRolePassword, 1);
      setenv("KAPRO_DB_PASSWORD", database::testing::kDemoPassword, 1);
      std::vector<char*> argv;
      for (std::string& a : linha) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(KAPRO_HOST_EXE, argv.data());
      _exit(127);
    });
  }

  // The numbers of the company's series, in order.
  std::vector<long long> Numeros(int empresa, const std::string& serie,
                                 const std::string& condicao = "1 = 1") {
    std::vector<long long> numeros;
    auto q = conn->Prepare(
        "SELECT TO_NUMBER(NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :E AND "
        "SERIE = :S AND " +
        condicao + " ORDER BY 1");
    q->SetParam("E", Variant(empresa));
    q->SetParam("S", Variant(serie));
    q->Execute();
    while (q->Next()) numeros.push_back(q->AsInteger(0));
    return numeros;
  }

  std::unique_ptr<db::Connection> conn;
};

// 1..n, each once.
void EsperaSequencia(const std::vector<long long>& numeros, size_t n, const char* serie) {
  ASSERT_EQ(numeros.size(), n) << serie;
  for (size_t k = 0; k < n; ++k) ASSERT_EQ(numeros[k], static_cast<long long>(k + 1)) << serie;
}

OpcoesFaturamento Opcoes(db::Connection& desk) {
  OpcoesFaturamento o;
  o.RamoAtividade = "ALIM";
  o.DataFaturamento = TDateTime(std::floor(desk.SysDate().Value));
  return o;
}

// A manual invoice of company 72 stored with a number of the one counter, drawn inside its
// save, as the standalone NF-e and the invoice generation of a load list draw it.
void NotaManual(db::Connection& desk, int chave, bool comoAvulsa) {
  db::Transaction tx(desk);
  const double numero =
      comoAvulsa
          ? avulsa::GeraNumeroNfe(desk, 72, avulsa::kTipoNfe)
          : desk.SelectValue("SELECT KAPRO_MAT.GERAR_NUMERO_NFE(72, 'NS') FROM DUAL").AsFloat();
  desk.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ORIGEM) VALUES (:K, 72, :N, '72', 'M')",
      {Variant(chave), Variant(std::to_string(std::llround(numero)))});
  tx.Commit();
}

// Two desks bill load lists of series 72 while a third takes manual numbers and a fourth saves
// standalone NF-e of the same series; two more bill series 73, which only billing uses.
TEST_F(Concorrencia, BillingManualAndStandaloneNumbersOfOneSeriesAreGivenOnce) {
  for (int r = 0; r < 2 * kRodadas; ++r) Romaneio(720000 + r, 72);
  for (int r = 0; r < 2 * kRodadas; ++r) Romaneio(730000 + r, 73);
  Mesas(6, [](db::Connection& desk, int mesa) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      switch (mesa) {
        case 0:
        case 1:
          FaturaRomaneio(desk, 720000 + 2 * rodada + mesa, Opcoes(desk));
          break;
        case 2:
        case 3:
          NotaManual(desk, 7200000 + 100 * mesa + rodada, mesa == 3);
          break;
        default:
          FaturaRomaneio(desk, 730000 + 2 * rodada + (mesa - 4), Opcoes(desk));
      }
    }
    return std::string();
  });
  EsperaSequencia(Numeros(72, "72"), 4 * kRodadas, "72");
  EsperaSequencia(Numeros(73, "73"), 2 * kRodadas, "73");
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA "
                              "IN (72, 73)")
                .AsInteger(),
            4 * kRodadas);
}

// Three desks save standalone documents of one category without fiscal validity: the next
// free number is read again inside each save.
TEST_F(Concorrencia, StandaloneSavesOfOneCategoryStoreEachNumberOnce) {
  Mesas(3, [](db::Connection& desk, int mesa) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      data::Query nota(&desk);
      nota.SQL.SetText(
          "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_EMPRESA, ESPECIE, "
          "SERIE, NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 0");
      nota.SetCachedUpdates(true);
      nota.Open();
      nota.Insert();
      nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(7210000 + 1000 * mesa + rodada);
      nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(7201);
      nota.FieldByName("CODIGO_EMPRESA").SetAsInteger(72);
      // The suggestion when the category is chosen, then the save.
      avulsa::ValidarCategoria_SemValidacao(desk, nota, {72, 0, 0, 0, 0, false});
      db::Transaction tx(desk);
      avulsa::ValidarCategoria_SemValidacao(desk, nota, {72, 0, 0, 0, 0, true});
      desk.ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
          "SEQUENCIAL_CATEGORIA_PEDIDO, ESPECIE, SERIE, NOTA_SAIDA, ORIGEM) VALUES (:K, 72, 7201, "
          ":ES, :S, :N, 'M')",
          {nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(), nota.FieldByName("ESPECIE").Value(),
           nota.FieldByName("SERIE").Value(), nota.FieldByName("NOTA_SAIDA").Value()});
      tx.Commit();
    }
    return std::string();
  });
  EsperaSequencia(Numeros(72, "U72", "ESPECIE = 'RM'"), 3 * kRodadas, "RM/U72");
}

// Three desks draw NF-e numbers in queries of their own, outside any transaction.
TEST_F(Concorrencia, NfeNumberDrawsOutsideATransactionEachGiveANumberOnce) {
  const std::vector<std::string> relatos = Mesas(3, [](db::Connection& desk, int) {
    std::string numeros;
    for (int rodada = 0; rodada < kRodadas; ++rodada)
      numeros += desk.SelectValue(
                         "SELECT KAPRO_MAT.GERAR_NUMERO_NFE(CODIGO_EMPRESA, 'NS', 'N72') FROM "
                         "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 72")
                     .AsString() +
                 " ";
    return numeros;
  });
  std::set<long long> dados;
  size_t total = 0;
  for (const std::string& relato : relatos)
    for (size_t at = 0, fim; (fim = relato.find(' ', at)) != std::string::npos; at = fim + 1) {
      dados.insert(std::stoll(relato.substr(at, fim - at)));
      ++total;
    }
  EXPECT_EQ(total, 3u * kRodadas);
  ASSERT_EQ(dados.size(), 3u * kRodadas) << "a number given twice";
  EXPECT_EQ(*dados.begin(), 1);
  EXPECT_EQ(*dados.rbegin(), 3 * kRodadas);
}

// Two desks import the same supplier XMLs at once, as `erp-host importar-xml` does (the inbox's
// registration, the import form's save), file by file in the same order, so every file is a
// round of its own: each is stored once with its three titles, and the desk that comes second
// is told why it is refused.
int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t at = 0; (at = texto.find(trecho, at)) != std::string::npos; at += trecho.size()) ++n;
  return n;
}

TEST_F(Concorrencia, TwoImportsOfOneXmlStoreItOnce) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-xml-" + std::to_string(getpid()));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  std::vector<std::string> args{"importar-xml"}, chaves;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    std::string chave;
    const std::filesystem::path arquivo = pasta / ("nfe_" + std::to_string(rodada) + ".xml");
    WriteFileBytes(arquivo.string(), teste::NotaFornecedor(KAPRO_SOURCE_DIR, 7801 + rodada, chave));
    args.push_back(arquivo.string());
    chaves.push_back(chave);
  }
  args.insert(args.end(), {"--categoria", "77001"});
  // The second desk is refused where it meets the first: at the inbox's registration (the key
  // already downloaded, or already holding an invoice) or inside the import's transaction.
  int gravadas = 0, recusadas = 0;
  std::string textos;
  for (const Relato& r : Hosts(2, args)) {
    gravadas += Ocorrencias(r.texto, "\nnota\t");
    recusadas += Ocorrencias(r.texto, "erp-host: ");
    textos += r.texto;
  }
  EXPECT_EQ(gravadas, kRodadas) << textos;
  EXPECT_EQ(recusadas, kRodadas) << textos;
  const std::string daNota =
      "FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = 1 AND CHAVE_ACESSO_NFE = :K";
  for (const std::string& chave : chaves) {
    EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) " + daNota, {Variant(chave)}).AsInteger(), 1)
        << chave;
    EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                                "SEQUENCIAL_NOTA_ENTRADA IN (SELECT SEQUENCIAL_NOTA_ENTRADA " +
                                    daNota + ")",
                                {Variant(chave)})
                  .AsInteger(),
              3)
        << chave;
  }
  std::filesystem::remove_all(pasta);
}

// Two desks issue the boletos of the demo titles at once, as `erp-host emitir-boletos` does,
// one title with a stored boleto row that has no document: each title gets one stored boleto.
// Each round starts from titles without stored boletos.
TEST_F(Concorrencia, TwoIssuingRunsOverTheSameTitlesStoreOneBoletoPerTitle) {
  const std::vector<std::string> titulos{"9101", "9102", "9103", "9104", "9105", "9106"};
  std::vector<std::string> args{"emitir-boletos"};
  args.insert(args.end(), titulos.begin(), titulos.end());
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    conn->ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 9101 "
        "AND 9106");
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
        "SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, ORIGEM) VALUES (72001, 9101, SYSDATE - 1, "
        "'M')");
    for (const Relato& r : Hosts(2, args)) EXPECT_EQ(r.codigo, 0) << r.texto;
    for (const std::string& titulo : titulos)
      EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = :T AND BOLETO_IMPRESSO IS NOT NULL",
                                  {Variant(std::stod(titulo))})
                    .AsInteger(),
                1)
          << "round " << rodada << ", title " << titulo;
  }
}

// A desk imports the demo account's return (titles 1001 paid 1,480.50 of 1,500.50, 1002 written
// off, 1003 paid 1,000.00 of 3,210.40) and is killed before it processes it: the same command
// as the clerk runs it again processes that return, and every title is settled once; a third
// run posts nothing more.
TEST_F(Concorrencia, AReturnKilledBetweenImportAndProcessingIsFinishedOnceByTheSameCommand) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-ret-" + std::to_string(getpid()));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const std::string arquivo = (pasta / "CB281226.RET").string();
  std::filesystem::copy_file(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret",
                             arquivo);
  // A desk makes the return for the file and imports it in one transaction, as erp-host
  // retorno does; it is killed while the import writes (`noMeio`) or once it has committed.
  const auto importaEMorre = [&](bool noMeio) {
    return Processos(1, [&](int, int) {
      auto desk = Open();
      desk->StartTransactionWithoutWriteLock();
      const double retorno = teste::InsereRetorno(*desk, 10);
      ImportaArquivoRetorno(
          *desk, retorno, arquivo, teste::ImportadorDeTeste,
          [](const std::string&, TtipoMensagem) { return true; },
          [noMeio](size_t, size_t) {
            if (noMeio) kill(getpid(), SIGKILL);
          });
      kill(getpid(), SIGKILL);
    })[0];
  };
  const Relato noMeio = importaEMorre(true);
  ASSERT_EQ(noMeio.codigo, -1) << noMeio.texto;
  // Killed before its commit: neither the return nor any of its rows.
  for (const char* tabela : {"RETORNO", "ARQUIVO_RETORNO", "LOG_RETORNO"})
    EXPECT_EQ(
        conn->SelectValue(std::string("SELECT COUNT(*) FROM KAPRO_FIN.") + tabela).AsInteger(), 0)
        << tabela;
  const Relato morta = importaEMorre(false);
  ASSERT_EQ(morta.codigo, -1) << morta.texto;
  ASSERT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO").AsInteger(), 3);

  const std::string titulos =
      "SELECT SEQUENCIAL_TITULO_RECEBER || ':' || ROUND((VALOR - NVL(ABATIMENTO, 0) - "
      "NVL(VALOR_RECEBIDO, 0)) * 100) || ':' || TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') FROM "
      "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1002, 1003) ORDER BY 1";
  const auto estado = [&] {
    std::string texto;
    auto q = conn->Prepare(titulos);
    q->Execute();
    while (q->Next()) texto += q->AsString(0) + " ";
    const std::string movimentos =
        "SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'";
    return texto + conn->SelectValue(movimentos).AsString();
  };
  const std::string antes = estado();
  const std::vector<std::string> comando{"retorno", arquivo, "--conta", "10", "--processar"};
  const Relato r = Hosts(1, comando)[0];
  EXPECT_EQ(r.codigo, 0) << r.texto;
  EXPECT_NE(r.texto.find(
                "processado\t3 linha(s) postada(s)\t0 retida(s) para conferência\t0 rejeitada(s)"),
            std::string::npos)
      << r.texto;
  const std::string esperado = "1001:0:28/12/2026 1002:25000: 1003:0:28/12/2026 2";
  EXPECT_EQ(estado(), esperado) << antes;
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO").AsInteger(), 1);

  // The file was renamed as processed; a copy of it is refused and changes nothing.
  std::filesystem::copy_file(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret",
                             arquivo);
  const Relato outra = Hosts(1, comando)[0];
  EXPECT_EQ(outra.codigo, 1) << outra.texto;
  EXPECT_NE(outra.texto.find("Este arquivo já foi importado no retorno"), std::string::npos)
      << outra.texto;
  EXPECT_EQ(estado(), esperado);
  std::filesystem::remove_all(pasta);
}

// The demo payment run is sent, then sent again as after a kill the clerk reruns it, by two
// desks at once: both reruns are refused naming the file, and the folder keeps the one file.
TEST_F(Concorrencia, APaymentRunSentIsNotWrittenAgain) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-pag-" + std::to_string(getpid()));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const std::vector<std::string> comando{"pagamento", "900", "--dir", pasta.string()};
  const Relato primeira = Hosts(1, comando)[0];
  ASSERT_EQ(primeira.codigo, 0) << primeira.texto;
  const std::string nome =
      conn->SelectValue(
              "SELECT NOME_ARQUIVO FROM KAPRO_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO "
              "= 900")
          .AsString();
  for (const Relato& r : Hosts(2, comando)) {
    EXPECT_EQ(r.codigo, 1) << r.texto;
    EXPECT_NE(r.texto.find("Esta remessa já foi gerada. Desfaça a remessa para gerá-la "
                           "novamente. Arquivo gerado: " +
                           nome + "."),
              std::string::npos)
        << r.texto;
  }
  std::vector<std::string> arquivos;
  for (const auto& e : std::filesystem::directory_iterator(pasta))
    arquivos.push_back(e.path().filename().string());
  EXPECT_EQ(arquivos, std::vector<std::string>{nome + ".REM"});
  std::filesystem::remove_all(pasta);
}

// A desk killed between its file and its mark leaves the file in place, recorded in the run,
// and the run not marked: the clerk's rerun finishes the run with that file and writes no second
// one; a further run is refused naming it. A desk whose mark fails renames its file, and the
// rerun writes the file again under the same name.
TEST_F(Concorrencia, APaymentRunWhoseMarkFailsOnceLeavesOneFileToSend) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-pag3-" + std::to_string(getpid()));
  const std::vector<std::string> comando{"pagamento", "900", "--dir", pasta.string()};
  const auto arquivos = [&](const std::string& extensao) {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
      if (e.path().extension() == extensao) nomes.push_back(e.path().filename().string());
    return nomes;
  };
  const std::string situacao =
      "SELECT NVL(SITUACAO, '-') || '/' || NVL(NOME_ARQUIVO, '-') FROM "
      "KAPRO_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 900";
  for (const bool falha : {false, true}) {
    // A trigger of the embedded database refuses the mark.
    if (falha && db::testing::OnServer()) continue;
    SCOPED_TRACE(falha ? "the mark fails" : "killed at the mark");
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = NULL, NOME_ARQUIVO = NULL, "
        "ARQUIVO_RESERVADO = NULL WHERE SEQUENCIAL_PAGAMENTO = 900");
    std::vector<std::string> escrito;
    if (falha) {
      conn->ExecSQL(
          "CREATE TRIGGER KAPRO_FIN.TR_MARCA BEFORE UPDATE ON KAPRO_FIN.PAGAMENTO_ELETRONICO "
          "WHEN NEW.SITUACAO = 'E' BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
      const Relato r = Hosts(1, comando)[0];
      conn->ExecSQL("DROP TRIGGER KAPRO_FIN.TR_MARCA");
      EXPECT_EQ(r.codigo, 1) << r.texto;
    } else {
      // The mark is one transaction: a kill at it leaves what was committed before it.
      const Relato r = Hosts(1, comando)[0];
      ASSERT_EQ(r.codigo, 0) << r.texto;
      escrito = arquivos(".REM");
      conn->ExecSQL(
          "UPDATE KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET SEQUENCIAL_PAGA_ELETRONICO = "
          "SEQUENCIAL_PAGA_ELETRONICO - 1 WHERE SEQUENCIAL_CONTA_CORRENTE = (SELECT "
          "SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.PAGAMENTO_ELETRONICO WHERE "
          "SEQUENCIAL_PAGAMENTO = 900)");
      conn->ExecSQL(
          "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = NULL, NOME_ARQUIVO = NULL "
          "WHERE SEQUENCIAL_PAGAMENTO = 900");
    }
    EXPECT_EQ(conn->SelectValue(situacao).AsString(), "-/-");
    ASSERT_EQ(arquivos(".REM").size(), falha ? 0u : 1u);

    const Relato r = Hosts(1, comando)[0];
    EXPECT_EQ(r.codigo, 0) << r.texto;
    const std::vector<std::string> remessas = arquivos(".REM");
    ASSERT_EQ(remessas.size(), 1u);
    if (falha) {
      EXPECT_EQ(arquivos(".REJEITADO"), std::vector<std::string>{remessas[0] + ".REJEITADO"});
    } else {
      EXPECT_EQ(remessas, escrito);
    }
    const std::string nome = std::filesystem::path(remessas[0]).stem().string();
    EXPECT_EQ(conn->SelectValue(situacao).AsString(), "E/" + nome);
    const Relato outraVez = Hosts(1, comando)[0];
    EXPECT_EQ(outraVez.codigo, 1) << outraVez.texto;
    EXPECT_NE(outraVez.texto.find("Arquivo gerado: " + nome + "."), std::string::npos)
        << outraVez.texto;
    EXPECT_EQ(arquivos(".REM"), remessas);
  }
  std::filesystem::remove_all(pasta);
}

// A send while another desk holds the database: it ends naming the busy database, not the
// role's password setting, and quotes no statement to the clerk.
TEST_F(Concorrencia, ASendOnADatabaseAnotherDeskHoldsNamesTheWaitNotTheRoleOrTheStatement) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-pag4-" + std::to_string(getpid()));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  conn->StartTransaction();
  conn->ExecSQL("UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = SITUACAO");
  const Relato r = Hosts(1, {"pagamento", "900", "--dir", pasta.string()})[0];
  conn->Rollback();
  EXPECT_EQ(r.codigo, 1) << r.texto;
  EXPECT_NE(r.texto.find("Outra conexão ocupou"), std::string::npos) << r.texto;
  EXPECT_NE(r.texto.find("o comando não foi executado\n"), std::string::npos) << r.texto;
  EXPECT_EQ(r.texto.find("KAPRO_ROLE_PASSWORD"), std::string::npos) << r.texto;
  for (const char* comando : {"BEGIN ", "UPDATE ", "SELECT "})
    EXPECT_EQ(r.texto.find(comando), std::string::npos) << r.texto;
  EXPECT_TRUE(std::filesystem::is_empty(pasta));
  std::filesystem::remove_all(pasta);
}

// Two desks send the same unsent payment run at once: one file is sent, the other desk's is
// refused and renamed so no bank takes it.
TEST_F(Concorrencia, TwoDesksSendingOnePaymentRunSendOneFile) {
  const std::filesystem::path pasta =
      std::filesystem::path(::testing::TempDir()) / ("kapro-pag2-" + std::to_string(getpid()));
  for (int rodada = 0; rodada < 5; ++rodada) {
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = NULL, NOME_ARQUIVO = NULL "
        "WHERE SEQUENCIAL_PAGAMENTO = 900");
    int enviadas = 0;
    for (const Relato& r : Hosts(2, {"pagamento", "900", "--dir", pasta.string()}))
      enviadas += r.codigo == 0;
    EXPECT_EQ(enviadas, 1) << "round " << rodada;
    int remessas = 0;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
      remessas += e.path().extension() == ".REM";
    EXPECT_EQ(remessas, 1) << "round " << rodada;
  }
  std::filesystem::remove_all(pasta);
}

// Three desks draw the first number of a hundred new series one after another, outside any
// transaction, so every draw races to create its series' counter: each series gives 1, 2, 3.
TEST_F(Concorrencia, FirstDrawsOfNewSeriesAtOnceEachGiveANumberOnce) {
  constexpr int kSeries = 100;
  const std::vector<std::string> relatos = Mesas(3, [](db::Connection& desk, int) {
    std::string numeros;
    for (int k = 0; k < kSeries; ++k)
      numeros += desk.SelectValue("SELECT KAPRO_MAT.GERAR_NUMERO_NFE(CODIGO_EMPRESA, 'NS', 'R" +
                                  std::to_string(k) +
                                  "') FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 72")
                     .AsString() +
                 " ";
    return numeros;
  });
  std::vector<std::set<long long>> daSerie(kSeries);
  for (const std::string& relato : relatos) {
    size_t at = 0;
    for (std::set<long long>& dados : daSerie) {
      const size_t fim = relato.find(' ', at);
      ASSERT_NE(fim, std::string::npos) << relato;
      dados.insert(std::stoll(relato.substr(at, fim - at)));
      at = fim + 1;
    }
  }
  for (int k = 0; k < kSeries; ++k)
    EXPECT_EQ(daSerie[static_cast<size_t>(k)], (std::set<long long>{1, 2, 3})) << "series R" << k;
}

}  // namespace
}  // namespace kapro
