// Processing returns: what a hand-written return leaves on each title and account under the
// company's and the account's rules, returns processed once whatever happens, the web
// service's returns, and the demo's numbering.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "tests/collection/base_retorno.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// Titles 1001 (1,500.50), 1002 (250.00, 5% off until 10/01/2027) and 1003 (3,210.40) of the
// demo's account 10: 1001 paid 1,480.50, 1002 written off (occurrence 09, nothing paid), 1003
// paid 1,000.00; each on 28/12/2026, credited on 29/12/2026 (1002 without a credit).
std::string ArquivoLiquidacoes() {
  return ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) /
                       "tests/collection/fixtures/retorno_liquidacoes.ret");
}

TDateTime Dia(int d, int m, int a) {
  return EncodeDate(a, m, d);
}

int64_t Chave(double v) {
  return static_cast<int64_t>(v);
}

// What a title ends with: received, still open, settled on, and the money the account got
// for it (and on which day).
struct Titulo {
  double recebido = 0, aberto = 0;
  std::optional<TDateTime> baixa;
  double movimento = 0;
  std::optional<TDateTime> dataMovimento;
};

Titulo LeTitulo(db::Connection& conn, double titulo) {
  auto q = conn.Prepare(
      "SELECT NVL(T.VALOR_RECEBIDO, 0), T.VALOR - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0), "
      "T.DATA_BAIXA, (SELECT SUM(M.VALOR) FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
      "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R "
      "ON R.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
      "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), "
      "(SELECT MAX(M.DATA) FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
      "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R "
      "ON R.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO "
      "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) "
      "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :T");
  q->SetParam("T", Variant(Chave(titulo)));
  q->Execute();
  EXPECT_TRUE(q->Next());
  Titulo t;
  t.recebido = q->AsFloat(0);
  t.aberto = q->AsFloat(1);
  if (!q->IsNull(2)) t.baixa = q->AsDateTime(2);
  t.movimento = q->IsNull(3) ? 0 : q->AsFloat(3);
  if (!q->IsNull(4)) t.dataMovimento = q->AsDateTime(4);
  return t;
}

class Processa : public ::testing::Test {
 protected:
  // A new return of account 10 with the file imported, its path kept.
  double Importado(const std::string& nome = "CB281226.RET") {
    const double retorno = base.NovoRetorno(10);
    EXPECT_TRUE(base.Importa(retorno, nome, ArquivoLiquidacoes()).Importado)
        << base.Mensagens.back();
    return retorno;
  }
  int64_t Movimentos() {
    return base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'");
  }

  teste::BaseRetorno base;
};

// Worked out by hand from the rules: the bank's paid value settles the title's open value
// (the difference a discount), a partial-settlement company keeps the difference open, a
// rebate company rebates it; an account that settles by the open value credits the open value;
// an account that settles on the credit date dates everything on 29/12; the write-off of 1002
// moves no money under any rule and leaves it open.
TEST_F(Processa, EachRuleLeavesTheTitlesAndTheAccountAsWorkedOut) {
  const TDateTime d28 = Dia(28, 12, 2026), d29 = Dia(29, 12, 2026);
  const Titulo aberto1002{0, 250, std::nullopt, 0, std::nullopt};
  const struct Caso {
    const char* nome;
    const char* tipoDesconto;  // the company's TIPO_DESCONTO_COBRANCA
    const char* liquidar;      // the account's VALOR_LIQUIDAR_RETORNO
    const char* dataBaixa;     // the account's RETORNO_DATA_BAIXA_TITULO
    Titulo t1001, t1003;
  } casos[] = {
      {"discount accepted",
       nullptr,
       nullptr,
       nullptr,
       {1500.50, 0, d28, 1480.50, d28},
       {3210.40, 0, d28, 1000.00, d28}},
      {"partial settlement",
       "P",
       "P",
       nullptr,
       {1480.50, 20.00, std::nullopt, 1480.50, d28},
       {1000.00, 2210.40, std::nullopt, 1000.00, d28}},
      {"rebate instruction",
       "I",
       nullptr,
       "M",
       {1480.50, 0, d28, 1480.50, d28},
       {1000.00, 0, d28, 1000.00, d28}},
      {"settles the open value",
       nullptr,
       "A",
       nullptr,
       {1500.50, 0, d28, 1500.50, d28},
       {3210.40, 0, d28, 3210.40, d28}},
      {"on the credit date",
       nullptr,
       nullptr,
       "C",
       {1500.50, 0, d29, 1480.50, d29},
       {3210.40, 0, d29, 1000.00, d29}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::BaseRetorno nova;
    db::Connection& conn = *nova.Conn;
    const auto texto = [](const char* t) { return t ? Variant(t) : Variant::Null(); };
    conn.ExecSQL(
        "UPDATE KAPRO_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = :T, "
        "INSTRUCAO_ABATIMENTO_COBRANCA = 4 WHERE CODIGO_EMPRESA = 1",
        {texto(c.tipoDesconto)});
    conn.ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET VALOR_LIQUIDAR_RETORNO = :L, "
        "RETORNO_DATA_BAIXA_TITULO = :D WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
        {texto(c.liquidar), texto(c.dataBaixa)});
    const double retorno = nova.NovoRetorno(10);
    ASSERT_TRUE(nova.Importa(retorno, "CB281226.RET", ArquivoLiquidacoes()).Importado);
    const ResultadoProcessamento p = nova.Processa(retorno);
    ASSERT_TRUE(p.Processado) << nova.Mensagens.back();
    EXPECT_EQ(p.Postados, 3);
    for (const auto& [titulo, esperado] :
         {std::pair{1001.0, c.t1001}, std::pair{1002.0, aberto1002}, std::pair{1003.0, c.t1003}}) {
      SCOPED_TRACE(titulo);
      const Titulo t = LeTitulo(conn, titulo);
      EXPECT_NEAR(t.recebido, esperado.recebido, 0.001);
      EXPECT_NEAR(t.aberto, esperado.aberto, 0.001);
      EXPECT_EQ(t.baixa, esperado.baixa);
      EXPECT_NEAR(t.movimento, esperado.movimento, 0.001);
      EXPECT_EQ(t.dataMovimento, esperado.dataMovimento);
    }
    // Two receipts with their movements, none for the write-off, whose occurrence (the
    // system's instruction 52) stands on its title.
    EXPECT_EQ(nova.Conta("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"),
              2);
    EXPECT_EQ(nova.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_EQ(
        nova.Conta("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO "
                   "WHERE SEQUENCIAL_TITULO_RECEBER = 1002 AND CODIGO_INSTRUCAO_COBRANCA = 52 "
                   "AND SEQUENCIAL_RETORNO = :R",
                   {Variant(Chave(retorno))}),
        1);
    EXPECT_EQ(nova.Conta("SELECT LIQUIDADO FROM KAPRO_FIN.LOG_RETORNO_ITEM "
                         "WHERE SEQUENCIAL_TITULO_RECEBER = 1002"),
              0);
  }
}

// The rebate of a discount is an instruction with the discount as its complement, linked to
// the receipt it reduced; a partial settlement says so in the log.
TEST_F(Processa, RebateAndPartialSettlementAsTheLogAndInstructionsShowThem) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'I', "
      "INSTRUCAO_ABATIMENTO_COBRANCA = 4 WHERE CODIGO_EMPRESA = 1");
  const double retorno = Importado();
  ASSERT_TRUE(base.Processa(retorno).Processado) << base.Mensagens.back();
  auto q = conn.Prepare(
      "SELECT I.SEQUENCIAL_TITULO_RECEBER, I.COMPLEMENTO, R.VALOR_BRUTO, R.DESCONTO1 "
      "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.RELAC_ABATIMENTO_COBRANCA L "
      "ON L.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER "
      "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R ON R.ID_RECEBIMENTO_TITULO = "
      "L.ID_RECEBIMENTO_TITULO WHERE I.CODIGO_INSTRUCAO_COBRANCA = 4 "
      "ORDER BY I.SEQUENCIAL_TITULO_RECEBER");
  q->Execute();
  const struct {
    double titulo;
    const char* complemento;
    double bruto;
  } abatimentos[] = {{1001, "20", 1480.50}, {1003, "2210,4", 1000}};
  for (const auto& a : abatimentos) {
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(q->AsFloat(0), a.titulo);
    EXPECT_EQ(q->AsString(1), a.complemento);
    EXPECT_DOUBLE_EQ(q->AsFloat(2), a.bruto);
    EXPECT_EQ(q->AsFloat(3), 0);
  }
  EXPECT_FALSE(q->Next());

  teste::BaseRetorno parcial;
  parcial.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'P' WHERE CODIGO_EMPRESA = 1");
  const double outro = parcial.NovoRetorno(10);
  ASSERT_TRUE(parcial.Importa(outro, "CB281226.RET", ArquivoLiquidacoes()).Importado);
  ASSERT_TRUE(parcial.Processa(outro).Processado);
  auto itens = parcial.Conn->Prepare(
      "SELECT SEQUENCIAL_TITULO_RECEBER, MOTIVO, LIQUIDADO, VALOR_PAGO, DESCONTO "
      "FROM KAPRO_FIN.LOG_RETORNO_ITEM ORDER BY ID_LOG_RETORNO_ITEM");
  itens->Execute();
  const struct {
    double titulo;
    const char* motivo;
    int liquidado;
    double pago;
  } esperados[] = {{1001, "Liquidação Parcial", 0, 1480.50},
                   {1002, "", 0, 0},
                   {1003, "Liquidação Parcial", 0, 1000}};
  for (const auto& e : esperados) {
    ASSERT_TRUE(itens->Next());
    EXPECT_EQ(itens->AsFloat(0), e.titulo);
    EXPECT_EQ(itens->AsString(1), e.motivo);
    EXPECT_EQ(itens->AsInteger(2), e.liquidado);
    EXPECT_DOUBLE_EQ(itens->AsFloat(3), e.pago);
    EXPECT_EQ(itens->AsFloat(4), 0);
  }
}

// 1001 paid 9.999.999.999.999,99 on its 1.500,50 open: held for the clerk, it counts as held,
// not posted, in the result, the closing message and after a cancelled run that kept its lot;
// the log's total of the return still takes it in (3 lines).
TEST_F(Processa, ALineHeldForTheClerkCountsAsHeldNotPosted) {
  for (const bool cancelaAntes : {false, true}) {
    SCOPED_TRACE(cancelaAntes ? "after a cancelled run" : "in one run");
    teste::BaseRetorno nova;
    const double retorno = nova.NovoRetorno(10);
    ASSERT_TRUE(nova.Importa(retorno, "CB281226.RET", ArquivoLiquidacoes()).Importado);
    nova.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET VALOR_PAGO = 9999999999999.99 "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
    if (cancelaAntes) {
      int chamadas = 0;
      const ResultadoProcessamento c = ProcessaRetorno(
          *nova.Conn, retorno, 1,
          [&](const std::string& texto, TtipoMensagem, const std::string&) {
            nova.Mensagens.push_back(texto);
            return true;
          },
          [&](int, int) { return ++chamadas == 1; });
      ASSERT_EQ(c.Lotes, 1) << nova.Mensagens.back();
      EXPECT_EQ(c.Postados, 2);
      EXPECT_EQ(c.Retidos, 1);
    }
    const ResultadoProcessamento p = nova.Processa(retorno);
    ASSERT_TRUE(p.Processado) << nova.Mensagens.back();
    EXPECT_EQ(p.Postados, 2);
    EXPECT_EQ(p.Retidos, 1);
    EXPECT_EQ(nova.Mensagens.back(),
              "Processamento concluído!\rForam processadas 3 linhas.\r1 linha(s) retida(s) para "
              "conferência: valor pago acima do dobro do valor do título, nada foi baixado.");
    EXPECT_EQ(nova.Conta("SELECT IMPORTADOS FROM KAPRO_FIN.LOG_RETORNO"), 3);
    EXPECT_EQ(nova.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO_ITEM WHERE "
                         "SEQUENCIAL_TITULO_RECEBER = 1001 AND LIQUIDADO = 0 AND MOTIVO = "
                         "'Valor pago acima do dobro do título'"),
              1);
    EXPECT_FALSE(LeTitulo(*nova.Conn, 1001).baixa.has_value());
  }
}

// Processed once: the same return again, and another copy of its file imported into a new
// return, are refused and post nothing; the file is kept in the return and renamed.
TEST_F(Processa, AReturnAndAnotherCopyOfItsFileArePostedOnce) {
  const double retorno = Importado();
  ASSERT_TRUE(base.Processa(retorno).Processado);
  EXPECT_TRUE(fs::exists(base.Pasta / "CB281226.BAK"));
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                       "AND PROCESSADO = 1 AND ARQUIVO_RETORNO IS NOT NULL",
                       {Variant(Chave(retorno))}),
            1);
  const int64_t movimentos = Movimentos();
  ASSERT_EQ(movimentos, 2);

  EXPECT_FALSE(base.Processa(retorno).Processado);
  EXPECT_EQ(base.Mensagens.back(), "ATENÇÃO: Este retorno já foi processado!");

  // Another copy of the file is refused by the import already; a return stored before the
  // import kept its file's digest (an older database) meets the processing's own guard.
  const double recusada = base.NovoRetorno(10);
  bool importada = false;
  try {
    importada = base.Importa(recusada, "CB281226.RET", ArquivoLiquidacoes()).Importado;
  } catch (const EAbort&) {
  }
  EXPECT_FALSE(importada);
  EXPECT_EQ(base.Mensagens.back().rfind(
                "Este arquivo já foi importado no retorno " + std::to_string(Chave(retorno)), 0),
            0u)
      << base.Mensagens.back();
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.RETORNO SET DIGEST_ARQUIVO = NULL");
  const double copia = Importado();
  const ResultadoProcessamento p = base.Processa(copia);
  EXPECT_FALSE(p.Processado);
  EXPECT_EQ(base.Mensagens.back(),
            "ATENÇÃO: Este arquivo de retorno já foi processado no retorno " +
                std::to_string(Chave(retorno)) + "! Nada foi lançado.");
  EXPECT_EQ(Movimentos(), movimentos);
  EXPECT_TRUE(fs::exists(base.Pasta / "CB281226.RET")) << "the copy stays where it was";
}

// Two desks on their own connections process at once: the return, or two copies of its file
// in two returns, post once, and the other desk is told why.
TEST_F(Processa, TwoDesksAtOncePostOnce) {
  for (const bool copias : {false, true}) {
    SCOPED_TRACE(copias ? "two copies" : "the same return");
    teste::BaseRetorno mesa;
    double retornos[2];
    for (int m = 0; m < 2; ++m) {
      const std::string pasta = "mesa" + std::to_string(m);
      fs::create_directories(mesa.Pasta / pasta);
      if (m == 0 || copias) {
        // The copies as an older database holds them, imported before files were digested.
        mesa.Conn->ExecSQL("UPDATE KAPRO_FIN.RETORNO SET DIGEST_ARQUIVO = NULL");
        retornos[m] = mesa.NovoRetorno(10);
        ASSERT_TRUE(
            mesa.Importa(retornos[m], pasta + "/CB281226.RET", ArquivoLiquidacoes()).Importado);
      } else {
        retornos[m] = retornos[0];
      }
    }
    ResultadoProcessamento resultados[2];
    std::string mensagens[2];
    std::vector<std::thread> mesas;
    for (int m = 0; m < 2; ++m)
      mesas.emplace_back([&, m] {
        db::ConnectParams params;
        params.Database = mesa.Alvo;
        params.BusyTimeoutMs = 20000;
        auto conn = database::OpenDatabase(params);
        resultados[m] =
            ProcessaRetorno(*conn, retornos[m], 1,
                            [&, m](const std::string& texto, TtipoMensagem, const std::string&) {
                              mensagens[m] = texto;
                              return true;
                            });
      });
    for (std::thread& t : mesas) t.join();
    EXPECT_EQ(resultados[0].Processado + resultados[1].Processado, 1);
    EXPECT_EQ(mesa.Conta("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"),
              2);
    EXPECT_EQ(mesa.Conta("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO "
                         "WHERE SEQUENCIAL_RETORNO IS NOT NULL"),
              3);
    for (int m = 0; m < 2; ++m) {
      if (!resultados[m].Processado) {
        EXPECT_NE(mensagens[m].find("processado"), std::string::npos) << mensagens[m];
      }
    }
  }
}

// A return of the boleto web service posts its rows: the amounts worked out from the title
// (paid 1,200.00 of 1,234.56 open: a discount of 34.56), and an instruction the title already
// holds gets its date refreshed instead of a second row.
TEST_F(Processa, WebServiceReturnPostsItsRows) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "40");
  for (const auto& [codigo, ocorrencia] : {std::pair{80, 2}, std::pair{81, 6}})
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
        "GERA_REMESSA, OCORRENCIA_PLUGBOLETO) VALUES (:C, 'Serviço', 0, :O)",
        {Variant(codigo), Variant(ocorrencia)});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) "
      "VALUES (7001, 80, 3002, TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
  const double retorno = base.NovoRetorno(40);
  // The rows as the service's consult writes them.
  const struct {
    double titulo;
    const char* nossoNumero;
    int ocorrencia, liquida;
    double pago;
  } linhas[] = {{3001, "150", 81, 1, 1200}, {3002, "160", 80, 0, 0}};
  for (const auto& l : linhas)
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, "
        "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_CONTA_ORIGINAL, "
        "SEQUENCIAL_TITULO_RECEBER, NOSSO_NUMERO, NUMERO_TITULO, CODIGO_OCORRENCIA, "
        "EXECUTA_RET_INSTRUCAO, EXECUTA_MOV_BANCARIO, VALOR_PAGO, DATA_MOVIMENTO, DATA_OPERACAO, "
        "DATA_CREDITO, CONCILIADO) VALUES (KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL, :R, 1, 40, 40, "
        ":T, :NN, 'DOC', :O, 1, :L, :P, TO_DATE('28/12/2026', 'DD/MM/YYYY'), "
        "TO_DATE('28/12/2026', 'DD/MM/YYYY'), TO_DATE('29/12/2026', 'DD/MM/YYYY'), 'S')",
        {Variant(Chave(retorno)), Variant(l.titulo), Variant(l.nossoNumero), Variant(l.ocorrencia),
         Variant(l.liquida), Variant(l.pago)});
  const ResultadoProcessamento p = base.Processa(retorno);
  ASSERT_TRUE(p.Processado) << base.Mensagens.back();
  EXPECT_EQ(p.Postados, 2);
  const Titulo t = LeTitulo(conn, 3001);
  EXPECT_NEAR(t.recebido, 1234.56, 0.001);
  EXPECT_NEAR(t.aberto, 0, 0.001);
  EXPECT_EQ(t.baixa, Dia(28, 12, 2026));
  EXPECT_NEAR(t.movimento, 1200, 0.001);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 3001 AND VALOR_BRUTO = 1234.56 AND "
                       "DESCONTO1 = 34.56 AND VALOR_LIQUIDO = 1200"),
            1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 3002 AND CODIGO_INSTRUCAO_COBRANCA = 80"),
            1);
  EXPECT_GT(conn.SelectValue("SELECT DATA FROM KAPRO_FIN.INSTRUCAO_TITULO "
                             "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 7001")
                .AsDateTime()
                .Value,
            Dia(1, 12, 2026).Value);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 3001 AND CODIGO_INSTRUCAO_COBRANCA = 81"),
            1);
  EXPECT_EQ(conn.SelectValue("SELECT SITUACAO_PLUGBOLETO FROM KAPRO_FIN.RETORNO "
                             "WHERE SEQUENCIAL_RETORNO = :R",
                             {Variant(Chave(retorno))})
                .AsString(),
            "Processado");
  EXPECT_FALSE(base.Processa(retorno).Processado);
}

// The numbers processing draws start above the keys of the demo's own rows.
TEST_F(Processa, DemoSequencesStartAboveTheDemoKeys) {
  const struct {
    const char* sequencia;
    const char* tabela;
    const char* chave;
  } casos[] = {
      {"KAPRO_FIN.SQ_INSTRUCAO_TITULO", "KAPRO_FIN.INSTRUCAO_TITULO",
       "SEQUENCIAL_INSTRUCAO_RECEBER"},
      {"KAPRO_FIN.SQ_MOVIMENTO_BANCARIO", "KAPRO_FIN.MOVIMENTO_BANCARIO",
       "SEQUENCIAL_MOVIMENTO_BANCARIO"},
      {"KAPRO_FIN.SQ_RECEBIMENTO_FATURA", "KAPRO_FIN.RECEBIMENTO_FATURA",
       "SEQUENCIAL_RECEBIMENTO_FATURA"},
      {"KAPRO_FIN.SQ_RECEB_TITULO", "KAPRO_FIN.RECEBIMENTO_TITULO", "ID_RECEBIMENTO_TITULO"},
      {"KAPRO_FIN.SQ_RELAC_ABATIMENTO_COBRANCA", "KAPRO_FIN.RELAC_ABATIMENTO_COBRANCA",
       "ID_RELAC_ABATIMENTO_COBRANCA"},
      {"KAPRO_FIN.SQ_LOG_RETORNO", "KAPRO_FIN.LOG_RETORNO", "ID_LOG_RETORNO"},
      {"KAPRO_FIN.SQ_LOG_RETORNO_ITEM", "KAPRO_FIN.LOG_RETORNO_ITEM", "ID_LOG_RETORNO_ITEM"},
      {"KAPRO_FIN.SQ_LOG_RETORNO_ERRO", "KAPRO_FIN.LOG_RETORNO_ERRO", "ID_LOG_RETORNO_ERRO"},
      {"KAPRO_FIN.SQ_ARQUIVO_RETORNO", "KAPRO_FIN.ARQUIVO_RETORNO", "ID_ARQUIVO_RETORNO"},
      {"KAPRO_FIN.SQ_RETORNO", "KAPRO_FIN.RETORNO", "SEQUENCIAL_RETORNO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sequencia);
    const int64_t maior =
        base.Conta(std::string("SELECT NVL(MAX(") + c.chave + "), 0) FROM " + c.tabela);
    EXPECT_GT(base.Conta(std::string("SELECT ") + c.sequencia + ".NEXTVAL FROM DUAL"), maior);
  }
}

// The lots' writes go to the server together, a lot's while the next one's lines run: one the
// server refuses in either lot still names its own line (`linha`, changed by `muda`), and
// nothing is posted.
void RecusadaNomeiaSuaLinha(teste::BaseRetorno& base, const std::string& muda, int linha) {
  SCOPED_TRACE(linha);
  const double retorno = base.NovoRetorno(40);
  base.PreencheLinhas(retorno, 600, 600);
  const Variant r(static_cast<int64_t>(retorno));
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET " + muda +
                         " WHERE SEQUENCIAL_RETORNO = :R AND LINHA = :L",
                     {r, Variant(linha)});
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 100550");
  const ResultadoProcessamento p = base.Processa(retorno);
  EXPECT_FALSE(p.Processado);
  EXPECT_EQ(p.Rejeitados, 1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO_ERRO E "
                       "INNER JOIN KAPRO_FIN.LOG_RETORNO L ON L.ID_LOG_RETORNO = E.ID_LOG_RETORNO "
                       "WHERE L.SEQUENCIAL_RETORNO = :R AND E.LINHA = :L",
                       {r, Variant(linha)}),
            1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE "
                       "SEQUENCIAL_RETORNO = :R AND REJEITADO = 1",
                       {r}),
            1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER >= 100000"),
            0);
}

// An update: a bank number wider than the title's column.
TEST_F(Processa, AWriteTheServerRefusesNamesItsLine) {
  if (!db::testing::OnServer()) GTEST_SKIP() << "the server alone refuses a text too wide";
  for (const int linha : {52, 552}) {
    teste::BaseRetorno nova;
    RecusadaNomeiaSuaLinha(
        nova, "ATUALIZA_NOSSO_NUMERO = 1, NOSSO_NUMERO = '1234567890123456789012345'", linha);
  }
}

// A row the lot inserts: a document number wider than the bank movement's.
TEST_F(Processa, ARowTheServerRefusesNamesItsLine) {
  if (!db::testing::OnServer()) GTEST_SKIP() << "the server alone refuses a text too wide";
  for (const int linha : {51, 551}) {
    teste::BaseRetorno nova;
    RecusadaNomeiaSuaLinha(nova, "NUMERO_TITULO = '12345678901234567890123456789012345'", linha);
  }
}

// A closing step that fails (here the log's store at the commit) is told with what the user
// is to do, and nothing of the run stays: no money moved, the return open.
TEST_F(Processa, AFailedClosingStepSaysWhatToDo) {
  const double retorno = Importado();
  db::testing::FalhaAoEscrever(*base.Conn, "TR_FALHA", "KAPRO_FIN.LOG_RETORNO", "UPDATE");
  try {
    base.Processa(retorno);
    ADD_FAILURE() << "processed";
  } catch (const Exception& e) {
    const std::string texto = e.what();
    EXPECT_NE(texto.find("falha injetada"), std::string::npos) << texto;
    EXPECT_TRUE(texto.ends_with(
        "\rProblemas ao executar processo.\rVerifique os erros e tente processar novamente!"))
        << texto;
  }
  EXPECT_EQ(Movimentos(), 0);
  EXPECT_EQ(LeRetorno(*base.Conn, retorno).PROCESSADO, 0);
}

// Several lines of one title in one lot: each line's receipt adds to what the title received,
// and the line that pays the rest settles it (the lines after the first see the title as the
// ones before left it).
TEST_F(Processa, LinesOfOneTitleInALotEachAddToIt) {
  const double retorno = base.NovoRetorno(40);
  base.PreencheLinhas(retorno, 6, 2);  // titles 100000 and 100001, three lines each
  const Variant r(static_cast<int64_t>(retorno));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET VALOR_PAGO = 50, VALOR_BRUTO = 50, VALOR_TITULO = 50 "
      "WHERE SEQUENCIAL_RETORNO = :R",
      {r});
  // The last line of title 100001 pays its last 50.25.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET VALOR_PAGO = 50.25, VALOR_BRUTO = 50.25 "
      "WHERE SEQUENCIAL_RETORNO = :R AND LINHA = 7",
      {r});
  const ResultadoProcessamento p = base.Processa(retorno);
  ASSERT_TRUE(p.Processado) << base.Mensagens.back();
  EXPECT_EQ(p.Postados, 6);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER >= 100000"),
            6);
  // 3 x 50 = 150.00 of 150.25: open; 50 + 50 + 50.25 = 150.25: settled.
  EXPECT_EQ(base.Conta("SELECT ROUND(VALOR_RECEBIDO * 100) FROM KAPRO_FIN.TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 100000 AND DATA_BAIXA IS NULL"),
            15000);
  EXPECT_EQ(base.Conta("SELECT ROUND(VALOR_RECEBIDO * 100) FROM KAPRO_FIN.TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 100001 AND DATA_BAIXA IS NOT NULL"),
            15025);
}

// A title a file names twice, each line paying all of it: the first line settles it, the
// second finds it settled, records the bank's instruction again and moves no money, and its log
// item says it settled nothing.
TEST_F(Processa, ASecondLineOfATitleTheFirstSettledSettlesNothing) {
  const double retorno = base.NovoRetorno(40);
  base.PreencheLinhas(retorno, 2, 1);  // title 100000 (150.25), two lines paying 150.25
  const ResultadoProcessamento p = base.Processa(retorno);
  ASSERT_TRUE(p.Processado) << base.Mensagens.back();
  EXPECT_EQ(p.Postados, 2);
  const Titulo t = LeTitulo(*base.Conn, 100000);
  EXPECT_DOUBLE_EQ(t.recebido, 150.25);
  EXPECT_TRUE(t.baixa);
  EXPECT_DOUBLE_EQ(t.movimento, 150.25);  // one receipt, one movement
  EXPECT_EQ(Movimentos(), 1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 100000"),
            2);
  auto q = base.Conn->Prepare(
      "SELECT I.LIQUIDADO, ROUND(I.VALOR_PAGO * 100) FROM KAPRO_FIN.LOG_RETORNO_ITEM I "
      "INNER JOIN KAPRO_FIN.LOG_RETORNO L ON L.ID_LOG_RETORNO = I.ID_LOG_RETORNO "
      "WHERE L.SEQUENCIAL_RETORNO = :R ORDER BY I.ID_LOG_RETORNO_ITEM");
  q->SetParam("R", Variant(Chave(retorno)));
  q->Execute();
  std::vector<std::pair<int64_t, int64_t>> itens;
  while (q->Next()) itens.emplace_back(q->AsInteger(0), q->AsInteger(1));
  EXPECT_EQ(itens, (std::vector<std::pair<int64_t, int64_t>>{{1, 15025}, {0, 15025}}));
}

}  // namespace
}  // namespace kapro
