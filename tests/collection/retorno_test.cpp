#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/returns/importador_retorno.h"
#include "collection/returns/layouts_retorno.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;
using teste::Registro;
using teste::Zeros;

std::string Fixture(const std::string& caminho) {
  return ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / caminho);
}

TDateTime Dia(int d, int m, int a) {
  return EncodeDate(a, m, d);
}

// The stored rows of a return, in line order, as "column=value" texts of the columns asked.
std::vector<std::map<std::string, Variant>> Linhas(db::Connection& conn, double retorno) {
  auto q = conn.Prepare(
      "SELECT * FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
      "ORDER BY LINHA, ID_ARQUIVO_RETORNO");
  q->SetParam("R", Variant(static_cast<int64_t>(retorno)));
  q->Execute();
  std::vector<std::map<std::string, Variant>> linhas;
  while (q->Next()) {
    std::map<std::string, Variant> l;
    for (int c = 0; c < q->ColumnCount(); ++c) l[q->ColumnAt(c).Name] = q->Value(c);
    linhas.push_back(l);
  }
  return linhas;
}

// The error rows of a return's import: line and message, in the order written.
std::vector<std::pair<int64_t, std::string>> Erros(db::Connection& conn, double retorno) {
  auto e = conn.Prepare(
      "SELECT E.LINHA, E.MENSAGEM FROM KAPRO_FIN.LOG_RETORNO_ERRO E "
      "INNER JOIN KAPRO_FIN.LOG_RETORNO L ON L.ID_LOG_RETORNO = E.ID_LOG_RETORNO "
      "WHERE L.SEQUENCIAL_RETORNO = :R ORDER BY E.ID_LOG_RETORNO_ERRO");
  e->SetParam("R", Variant(static_cast<int64_t>(retorno)));
  e->Execute();
  std::vector<std::pair<int64_t, std::string>> erros;
  while (e->Next()) erros.emplace_back(e->AsInteger(0), e->AsString(1));
  return erros;
}

double N(const Variant& v) {
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}
std::string T(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

TEST(RetornoConversoes, DatesNumbersAndMotives) {
  struct Data {
    const char* texto;
    Conversao conversao;
    double esperado;  // 0: Null
  };
  const Data datas[] = {
      {"000000", Conversao::DataCurta, 0},
      {"010100", Conversao::DataCurta, Dia(1, 1, 2000).Value},
      {"311275", Conversao::DataCurta, Dia(31, 12, 2075).Value},  // 2026: 76..99 are 19xx
      {"010176", Conversao::DataCurta, Dia(1, 1, 1976).Value},
      {"310299", Conversao::DataCurta, 0},
      {"3112", Conversao::DataCurta, 0},
      {"  ", Conversao::DataCurta, 0},
      {"29122026", Conversao::DataLonga, Dia(29, 12, 2026).Value},
      {"00000000", Conversao::DataLonga, 0},
      {"32012026", Conversao::DataLonga, 0},
  };
  for (const Data& d : datas) {
    const Variant v = DataRetorno(d.texto, d.conversao, 2026);
    if (d.esperado == 0)
      EXPECT_TRUE(v.IsNull()) << d.texto;
    else
      EXPECT_EQ(v.AsDateTime().Value, d.esperado) << d.texto;
  }
  EXPECT_DOUBLE_EQ(NumeroRetorno("0000000012345") / 100, 123.45);
  EXPECT_DOUBLE_EQ(NumeroRetorno("             "), 0);
  EXPECT_DOUBLE_EQ(NumeroRetorno("12A"), 0);
  EXPECT_DOUBLE_EQ(NumeroRetorno(" 000000001001 "), 1001);

  const ImportadorRetorno* bradesco = ImportadorPorNome("ex_importa_retorno_cobranca_bradesco");
  const ImportadorRetorno* brasil = ImportadorPorNome("ex_importa_retorno_cobranca_brasil");
  const ImportadorRetorno* finaxis = ImportadorPorNome("ex_importa_retorno_cobranca_finaxis");
  const ImportadorRetorno* bmp = ImportadorPorNome("ex_importa_retorno_cobranca_BMP");
  const ImportadorRetorno* factoring =
      ImportadorPorNome("ex_importa_retorno_cobranca_factoring_na");
  const ImportadorRetorno* hsbc = ImportadorPorNome("ex_importa_retorno_cobranca_hsbc");
  ASSERT_TRUE(bradesco && brasil && finaxis && bmp && factoring && hsbc);
  struct Motivos {
    const ImportadorRetorno* imp;
    int ocorrencia;
    const char* campo;
    const char* texto;
  };
  const Motivos motivos[] = {
      {bradesco, 2, "  0000  ", "Ocorrência aceita, Ocorrência aceita"},
      {bradesco, 3, "2147", "Espécie do Título inválida, "},
      {bradesco, 3, "4721", "Espécie do Título inválida"},
      {bradesco, 6, "00", ""},
      {bradesco, 27, "42", "Código para baixa/devolução via Telebradesco inválido"},
      {finaxis, 27, "42", "Código para baixa/devolução via Telefinaxis inválido"},
      {bmp, 27, "07", "Agência/Conta/dígito inválidos"},
      {bmp, 27, "09", "Nosso Número Duplicado"},
      {bmp, 2, "0038", "Ocorrência aceita, "},
      {bradesco, 2, "0038", "Ocorrência aceita, Prazo para protesto inválido"},
      {bmp, 6, "15", "Crédito Indisponível"},
      {hsbc, 6, "92", "Liquidação Auto Atendimento."},
      {hsbc, 2, "92", ""},
      {factoring, 3, "06", ""},
      {factoring, 39, "06", "Nosso Número Inválido"},
      {factoring, 39, "01", "CEP Inválido"},
      {factoring, 2, "01", ""},
      {brasil, 6, "01", "Liquidação Normal"},
      {brasil, 15, "01", "Liquidação Normal"},
      {brasil, 20, "00", "Solicitada pelo Cliente"},
      {brasil, 2, "01", ""},
      {brasil, 6, "1 ", ""},
  };
  for (const Motivos& m : motivos)
    EXPECT_EQ(TextoMotivos(*m.imp, m.ocorrencia, m.campo), m.texto)
        << m.ocorrencia << " " << m.campo;
}

TEST(RetornoLayouts, EveryReaderLayoutIsSound) {
  for (const LayoutFixo* layout : LayoutsRetorno())
    EXPECT_EQ(VerificarLayout(*layout), std::vector<std::string>{}) << layout->nome;
}

// The import finds each record's fields once, before reading a line: a name its layout lacks
// would stop every import of the importer.
TEST(RetornoLayouts, EveryTestAndCutNamesAFieldOfItsLayout) {
  for (const ImportadorRetorno* imp : Importadores())
    for (const VarianteRetorno& v : imp->variantes)
      for (const RegistroRetorno& r : v.registros) {
        for (const Teste& t : r.testes)
          EXPECT_NO_THROW(CampoDoLayout(*r.layout, t.campo)) << imp->exportacao;
        for (const Corte& c : r.cortes) {
          if (!c.campo.empty()) {
            EXPECT_NO_THROW(CampoDoLayout(*r.layout, c.campo)) << imp->exportacao;
          }
        }
      }
}

class Retorno : public ::testing::Test {
 protected:
  teste::BaseRetorno base;

  std::string DemoCnab240() { return Fixture("database/demo/CB281226.RET"); }
  // The Bradesco fixture read by another importer of the family, for account 40.
  std::vector<std::map<std::string, Variant>> BradescoLidoPor(const std::string& rotina) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = :R WHERE CODIGO_BANCO = 237",
        {Variant(rotina)});
    const double retorno = base.NovoRetorno(40);
    EXPECT_TRUE(
        base.Importa(retorno, "CB.RET", Fixture("tests/collection/fixtures/retorno_bradesco.ret"))
            .Importado);
    return Linhas(*base.Conn, retorno);
  }
};

// The demo remittance as the CNAB 240 writer writes it, answered by the bank with every title
// paid: imported and processed into one receipt and one bank movement per title.
TEST_F(Retorno, RoundTripOfTheDemoRemittanceInCnab240) {
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Pasta;
  opcoes.Resolvedor = [](std::string_view nome) -> RotinaRemessa {
    return nome == "ex_gera_remessa_cobranca_cnab240" ? teste::RotinaCnab240 : nullptr;
  };
  const ResultadoGeracao remessa = GeraArquivoRemessa(*base.Conn, 900, opcoes);
  ASSERT_TRUE(remessa.Gerada);
  const std::string retorno240 = teste::RetornoCnab240DaRemessa(ReadFileBytes(remessa.NomeArquivo),
                                                                "06", "28122026", "29122026");

  const double retorno = base.NovoRetorno(10);
  const ResultadoImportacao importacao = base.Importa(retorno, "CB281226.RET", retorno240);
  ASSERT_TRUE(importacao.Importado) << base.Mensagens.back();
  EXPECT_EQ(importacao.Linhas, 3);
  EXPECT_EQ(importacao.Erros, 0);
  const auto linhas = Linhas(*base.Conn, retorno);
  ASSERT_EQ(linhas.size(), 3u);
  const double titulos[] = {1001, 1002, 1003};
  const double valores[] = {1500.5, 250, 3210.4};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(N(linhas[i].at("LINHA")), static_cast<double>(i + 1));
    EXPECT_EQ(N(linhas[i].at("SEQUENCIAL_TITULO_RECEBER")), titulos[i]);
    EXPECT_EQ(N(linhas[i].at("SEQUENCIAL_CONTA_CORRENTE")), 10);
    EXPECT_DOUBLE_EQ(N(linhas[i].at("VALOR_PAGO")), valores[i]);
    EXPECT_EQ(N(linhas[i].at("EXECUTA_MOV_BANCARIO")), 1);
    EXPECT_EQ(linhas[i].at("DATA_CREDITO").AsDateTime(), Dia(29, 12, 2026));
    EXPECT_EQ(T(linhas[i].at("OBS_IMPORTACAO")), "");
  }

  const ResultadoProcessamento p = base.Processa(retorno);
  ASSERT_TRUE(p.Processado) << base.Mensagens.back();
  EXPECT_EQ(p.Postados, 3);
  auto q = base.Conn->Prepare(
      "SELECT R.SEQUENCIAL_TITULO_RECEBER, R.VALOR_LIQUIDO, R.DATA, M.VALOR, "
      "M.SEQUENCIAL_CONTA_CORRENTE, T.DATA_BAIXA FROM KAPRO_FIN.RECEBIMENTO_TITULO R "
      "INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
      "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO "
      "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
      "ORDER BY R.SEQUENCIAL_TITULO_RECEBER");
  q->Execute();
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(q->AsFloat(0), titulos[i]);
    EXPECT_DOUBLE_EQ(q->AsFloat(1), valores[i]);
    EXPECT_EQ(q->AsDateTime(2), Dia(28, 12, 2026));
    EXPECT_DOUBLE_EQ(q->AsFloat(3), valores[i]);
    EXPECT_EQ(q->AsFloat(4), 10);
    EXPECT_EQ(q->AsDateTime(5), Dia(28, 12, 2026));
  }
  EXPECT_FALSE(q->Next());
}

// The Bradesco titles of the company answered in a CNAB 400 return built field by field (every
// title paid in full, its control number as the remittance writes it): imported and processed
// into one receipt per title.
TEST_F(Retorno, RoundTripOfBradescoTitlesInCnab400) {
  std::vector<std::string> registros{
      Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {380, "301226"}, {395, "000001"}})};
  auto q = base.Conn->Prepare(
      "SELECT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, "
      "ROUND(VALOR * 100) FROM KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_BANCO = 237 "
      "AND CODIGO_EMPRESA = 1 AND SEQUENCIAL_CONTA_CORRENTE = 40 ORDER BY 1");
  q->Execute();
  std::vector<std::pair<double, double>> titulos;
  while (q->Next()) {
    const long long centavos = q->AsInteger(3);
    titulos.emplace_back(q->AsFloat(0), static_cast<double>(centavos) / 100);
    registros.push_back(
        Registro(400, {{1, "1"},
                       {21, "00090123400123456"},
                       {38, Zeros(q->AsInteger(1), 10) + Zeros(q->AsInteger(0), 15)},
                       {71, Zeros(std::stoll(q->AsString(2)), 11)},
                       {108, "9"},
                       {109, "06"},
                       {111, "281226"},
                       {254, Zeros(centavos, 13)},
                       {296, "301226"},
                       {395, Zeros(static_cast<long long>(registros.size()) + 1, 6)}}));
  }
  ASSERT_EQ(titulos.size(), 2u);
  registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(4, 6)}}));
  const double retorno = base.NovoRetorno(40);
  ASSERT_TRUE(base.Importa(retorno, "CB301226.RET", teste::Arquivo(registros)).Importado);
  const ResultadoProcessamento p = base.Processa(retorno);
  ASSERT_TRUE(p.Processado) << base.Mensagens.back();
  auto r = base.Conn->Prepare(
      "SELECT R.SEQUENCIAL_TITULO_RECEBER, R.VALOR_LIQUIDO, R.DATA, M.SEQUENCIAL_CONTA_CORRENTE "
      "FROM KAPRO_FIN.RECEBIMENTO_TITULO R INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
      "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO ORDER BY 1");
  r->Execute();
  for (const auto& [titulo, valor] : titulos) {
    ASSERT_TRUE(r->Next());
    EXPECT_EQ(r->AsFloat(0), titulo);
    EXPECT_DOUBLE_EQ(r->AsFloat(1), valor);
    EXPECT_EQ(r->AsDateTime(2), Dia(28, 12, 2026));
    EXPECT_EQ(r->AsFloat(3), 40);
  }
  EXPECT_FALSE(r->Next());
}

// A file long enough to be checked in parts, one a thread: the first unreadable amount is told,
// whichever part holds it, and nothing is written.
TEST_F(Retorno, TheFirstUnreadableLineOfALongFileIsTold) {
  constexpr int kDetalhes = 9000;
  const auto arquivo = [&](const std::vector<int>& ruins) {
    std::vector<std::string> registros{
        Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {380, "301226"}, {395, "000001"}})};
    for (int i = 0; i < kDetalhes; ++i) {
      const bool ruim = std::count(ruins.begin(), ruins.end(), i + 2) > 0;
      registros.push_back(Registro(400, {{1, "1"},
                                         {21, "00090123400123456"},
                                         {71, "99999999999"},
                                         {108, "9"},
                                         {109, "06"},
                                         {111, "281226"},
                                         {254, ruim ? "00000000001A0" : Zeros(i + 1, 13)},
                                         {296, "301226"},
                                         {395, Zeros(i + 2, 6)}}));
    }
    registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(kDetalhes + 2, 6)}}));
    return teste::Arquivo(registros);
  };
  const struct {
    std::vector<int> ruins;  // line numbers in the file
    int contada;
  } casos[] = {{{8500}, 8500}, {{7000, 3000}, 3000}, {{4600, 4700}, 4600}};
  for (const auto& c : casos) {
    const double retorno = base.NovoRetorno(40);
    base.Mensagens.clear();
    EXPECT_THROW(base.Importa(retorno, "CB301226.RET", arquivo(c.ruins)), EAbort);
    ASSERT_FALSE(base.Mensagens.empty());
    EXPECT_EQ(base.Mensagens.back().rfind(
                  "A linha " + std::to_string(c.contada) + " do arquivo tem \"00000000001A0\"", 0),
              0u)
        << base.Mensagens.back();
    EXPECT_EQ(
        base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
                   ":R",
                   {Variant(static_cast<int64_t>(retorno))}),
        0);
  }
}

// A file of thousands of lines, gone through in parts, cut ahead of the reading in blocks and
// matched on one thread while another writes, gives each line's row in its place: its title,
// its value, the defaults of the table, the settlement date of a title already settled; and the
// line that fails, whether reading it or writing its row, gives its error row and no row.
TEST_F(Retorno, ManyLinesKeepTheirOrderTitlesAndErrors) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA, TIPO_DESCONTO_COBRANCA) VALUES (2, 'I')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) VALUES "
      "(6201, 1, 100, '6201/01', 'DM', 237, 40, '6201', TO_DATE('01/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('20/12/2026', 'DD/MM/YYYY'), 10, 2)");
  auto q = base.Conn->Prepare(
      "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_BANCO = 237 "
      "AND CODIGO_EMPRESA = 1 AND SEQUENCIAL_CONTA_CORRENTE = 40 "
      "AND SEQUENCIAL_TITULO_RECEBER <> 6201 ORDER BY 1");
  q->Execute();
  std::vector<long long> titulos;
  while (q->Next()) titulos.push_back(q->AsInteger(0));
  ASSERT_EQ(titulos.size(), 2u);
  // The first title is already settled: its rows take its settlement date.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('15/12/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(static_cast<int64_t>(titulos[0]))});
  // Details 1500 and 3333 name a title whose parameters fail; with `recusa` the table refuses
  // the row of detail 2000 (a SQLite trigger).
  constexpr int kDetalhes = 5000, kRecusada = 2000;
  const std::vector<int> titulosQueFalham{1500, 3333};
  for (const bool recusa : {false, true}) {
    if (recusa && base.Servidor) continue;
    // Line i: a title by key, or no key and a nosso número no title has.
    const auto titulo = [&](int i) -> long long {
      if (std::count(titulosQueFalham.begin(), titulosQueFalham.end(), i)) return 6201;
      return i % 3 == 2 ? 0 : titulos[static_cast<size_t>(i % 3)];
    };
    // The file's name in the header (95-100 its date) tells the two files apart: the same
    // content is not imported twice for an account.
    std::vector<std::string> registros{Registro(400, {{1, "02RETORNO01COBRANCA"},
                                                      {77, "237"},
                                                      {95, recusa ? "291226" : "281226"},
                                                      {380, "301226"},
                                                      {395, "000001"}})};
    for (int i = 0; i < kDetalhes; ++i)
      registros.push_back(Registro(400, {{1, "1"},
                                         {21, "00090123400123456"},
                                         {38, Zeros(40, 10) + Zeros(titulo(i), 15)},
                                         {71, "99999999999"},
                                         {108, "9"},
                                         {109, "06"},
                                         {111, "281226"},
                                         {254, Zeros(i + 1, 13)},
                                         {296, "301226"},
                                         {395, Zeros(i + 2, 6)}}));
    registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(kDetalhes + 2, 6)}}));
    if (recusa)
      base.Conn->ExecSQL(
          "CREATE TEMP TRIGGER F_LINHA BEFORE INSERT ON KAPRO_FIN.ARQUIVO_RETORNO "
          "WHEN NEW.LINHA = " +
          std::to_string(kRecusada + 2) + " BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
    const double retorno = base.NovoRetorno(40);
    const ResultadoImportacao r = base.Importa(retorno, "CB301226.RET", teste::Arquivo(registros));
    if (recusa) base.Conn->ExecSQL("DROP TRIGGER F_LINHA");
    std::vector<int> falhas = titulosQueFalham;
    if (recusa) falhas.insert(falhas.begin() + 1, kRecusada);
    ASSERT_TRUE(r.Importado) << recusa;
    EXPECT_EQ(r.Linhas, kDetalhes - static_cast<int>(falhas.size())) << recusa;
    EXPECT_EQ(r.Erros, static_cast<int>(falhas.size())) << recusa;
    const auto l = Linhas(*base.Conn, retorno);
    ASSERT_EQ(l.size(), kDetalhes - falhas.size()) << recusa;
    double id = 0;
    size_t k = 0;
    for (int i = 0; i < kDetalhes; ++i) {
      if (std::count(falhas.begin(), falhas.end(), i)) continue;
      ASSERT_EQ(N(l[k].at("LINHA")), i + 2) << recusa << " " << k;
      EXPECT_EQ(N(l[k].at("SEQUENCIAL_TITULO_RECEBER")), static_cast<double>(titulo(i))) << i;
      EXPECT_DOUBLE_EQ(N(l[k].at("VALOR_PAGO")), (i + 1) / 100.0) << i;
      EXPECT_GT(N(l[k].at("ID_ARQUIVO_RETORNO")), id) << i;
      id = N(l[k].at("ID_ARQUIVO_RETORNO"));
      // Columns left at the table's defaults are stored as the defaults, not Null.
      EXPECT_FALSE(l[k].at("VALOR_DESPESA").IsNull()) << i;
      EXPECT_EQ(T(l[k].at("CONCILIADO")), "S") << i;
      EXPECT_TRUE(l[k].at("IDENTIFICADOR_TITULO_BANCO").IsNull()) << i;
      if (titulo(i) == titulos[0])
        EXPECT_EQ(l[k].at("DATA_BAIXA").AsDateTime(), Dia(15, 12, 2026)) << i;
      else
        EXPECT_TRUE(l[k].at("DATA_BAIXA").IsNull()) << i;
      ++k;
    }
    const auto erros = Erros(*base.Conn, retorno);
    ASSERT_EQ(erros.size(), falhas.size()) << recusa;
    for (size_t e = 0; e < erros.size(); ++e) {
      EXPECT_EQ(erros[e].first, falhas[e] + 2);
      EXPECT_NE(erros[e].second.find(falhas[e] == kRecusada ? "falha injetada" : "Desconto"),
                std::string::npos)
          << erros[e].second;
    }
  }
}

// Titles of bank 237 on account 40 by their key, number, nosso número and value.
std::unique_ptr<db::Statement> InsereTitulos(db::Connection& conn) {
  return conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) VALUES "
      "(:SEQ, 1, 100, :NUMERO, 'DM', 237, 40, :NN, TO_DATE('01/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('20/12/2026', 'DD/MM/YYYY'), :VALOR, 1)");
}

// The records and their trailer imported into a new return of account 40, every line without
// an error and matched to the titles from `primeiro` on in its order; the rows.
std::vector<std::map<std::string, Variant>> ImportaCasando(teste::BaseRetorno& base,
                                                           const std::string& nome,
                                                           std::vector<std::string> registros,
                                                           int primeiro) {
  const int linhas = static_cast<int>(registros.size()) - 1;
  registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(linhas + 2, 6)}}));
  const double retorno = base.NovoRetorno(40);
  const ResultadoImportacao r = base.Importa(retorno, nome, teste::Arquivo(registros));
  EXPECT_TRUE(r.Importado);
  EXPECT_EQ(r.Erros, 0);
  auto l = Linhas(*base.Conn, retorno);
  for (size_t i = 0; i < l.size(); ++i)
    EXPECT_EQ(N(l[i].at("SEQUENCIAL_TITULO_RECEBER")), primeiro + static_cast<int>(i)) << i;
  return l;
}

// A caller that writes titles and imports in one open transaction (as a desk does for a file it
// made the return for) gets its own titles matched, in a file of many lots of titles.
TEST_F(Retorno, TitlesOfTheCallersOpenTransactionAreMatched) {
  constexpr int kTitulos = 1500, kPrimeiro = 70001;
  db::Transaction tx(*base.Conn);
  auto insere = InsereTitulos(*base.Conn);
  std::vector<std::string> registros{
      Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {95, "271226"}, {395, "000001"}})};
  for (int i = 0; i < kTitulos; ++i) {
    insere->SetParam("SEQ", Variant(int64_t{kPrimeiro + i}));
    insere->SetParam("NUMERO", Variant(std::to_string(kPrimeiro + i) + "/01"));
    insere->SetParam("NN", Variant(std::to_string(kPrimeiro + i)));
    insere->SetParam("VALOR", Variant(i + 1.0));
    insere->Execute();
    registros.push_back(Registro(400, {{1, "1"},
                                       {21, "00090123400123456"},
                                       {38, Zeros(40, 10) + Zeros(kPrimeiro + i, 15)},
                                       {108, "9"},
                                       {109, "06"},
                                       {111, "271226"},
                                       {254, Zeros(i + 1, 13)},
                                       {395, Zeros(i + 2, 6)}}));
  }
  const auto l = ImportaCasando(base, "CB271226.RET", registros, kPrimeiro);
  ASSERT_EQ(l.size(), static_cast<size_t>(kTitulos));
  for (int i = 0; i < kTitulos; ++i) {
    EXPECT_DOUBLE_EQ(N(l[i].at("VALOR_TITULO")), i + 1.0) << i;
    EXPECT_EQ(T(l[i].at("NUMERO_TITULO")), std::to_string(kPrimeiro + i) + "/01") << i;
  }
}

// A title of bank 237 valued 10, with its company, account, correspondent bank's account and
// nosso número (SQL values, NULL for none).
void InsereTitulo237(db::Connection& c, const std::string& chave, const std::string& empresa,
                     const std::string& conta, const std::string& correspondente,
                     const std::string& nosso) {
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "SEQ_CONTA_CORRESPONDENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
      "CODIGO_EMPRESA_LOCAL) VALUES (" +
      chave + ", " + empresa + ", 100, '" + chave + "/01', 'DM', 237, " + conta + ", " +
      correspondente + ", " + nosso +
      ", TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 10, " + empresa +
      ")");
}

// A Bradesco file whose lines name their titles by these keys (0: none) and nosso números,
// imported into a new return of account 40; the return.
double ImportaBradesco(teste::BaseRetorno& base,
                       const std::vector<std::pair<long long, std::string>>& titulos) {
  std::vector<std::string> registros{
      Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {380, "301226"}, {395, "000001"}})};
  for (const auto& [chave, nosso] : titulos)
    registros.push_back(
        Registro(400, {{1, "1"},
                       {21, "00090123400123456"},
                       {38, Zeros(40, 10) + Zeros(chave, 15)},
                       {71, nosso},
                       {108, "9"},
                       {109, "06"},
                       {111, "281226"},
                       {254, Zeros(1000, 13)},
                       {296, "301226"},
                       {395, Zeros(static_cast<long long>(registros.size()) + 1, 6)}}));
  registros.push_back(
      Registro(400, {{1, "9"}, {395, Zeros(static_cast<long long>(registros.size()) + 1, 6)}}));
  const double retorno = base.NovoRetorno(40);
  EXPECT_TRUE(base.Importa(retorno, "CB301226.RET", teste::Arquivo(registros)).Importado);
  return retorno;
}

double ImportaPorNossoNumero(teste::BaseRetorno& base, const std::vector<std::string>& nossos) {
  std::vector<std::pair<long long, std::string>> titulos;
  for (const std::string& nosso : nossos) titulos.emplace_back(0, nosso);
  return ImportaBradesco(base, titulos);
}

// Lines without a title key find their titles by the digits of the nosso número, read for
// the whole file at once: the first title by key among equal numbers, never another company's,
// and a title named by two lines twice.
TEST_F(Retorno, TitlesFoundByNossoNumeroWithoutAKey) {
  const char* titulos[][4] = {{"6101", "1", "40", "'777'"},
                              {"6102", "1", "40", "'0000777'"},
                              {"6103", "2", "NULL", "'888'"},
                              {"6104", "1", "40", "'A-4/44'"}};
  for (const auto& t : titulos) InsereTitulo237(*base.Conn, t[0], t[1], t[2], "NULL", t[3]);
  const double retorno =
      ImportaPorNossoNumero(base, {"00000000777", "00000000888", "00000000444", "00000000777"});
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 6101);
  EXPECT_EQ(T(l[0].at("NUMERO_TITULO")), "6101/01");
  EXPECT_EQ(N(l[1].at("SEQUENCIAL_TITULO_RECEBER")), 0);
  EXPECT_NE(T(l[1].at("OBS_IMPORTACAO")).find("não encontrado"), std::string::npos);
  EXPECT_EQ(N(l[2].at("SEQUENCIAL_TITULO_RECEBER")), 6104);
  EXPECT_EQ(T(l[2].at("NUMERO_TITULO")), "6104/01");
  EXPECT_DOUBLE_EQ(N(l[2].at("VALOR_TITULO")), 10);
  EXPECT_EQ(N(l[3].at("SEQUENCIAL_TITULO_RECEBER")), 6101);
}

// A nosso número finds a title of the return's account, of a correspondent bank the account
// collects for, or of no account; the bank's title of another account is refused with a note:
// by the file's search, and by a search with the file's numbers given or alone.
TEST_F(Retorno, NossoNumeroOfAnotherAccountsTitleIsRefused) {
  // key, account, correspondent's account, nosso número
  const char* titulos[][4] = {{"6301", "41", "NULL", "'771'"},
                              {"6302", "41", "NULL", "'772'"},
                              {"6303", "40", "NULL", "'772'"},
                              {"6304", "NULL", "NULL", "'773'"},
                              {"6305", "41", "40", "'774'"}};
  for (const auto& t : titulos) InsereTitulo237(*base.Conn, t[0], "1", t[1], t[2], t[3]);
  const std::vector<std::string> nossos = {"00000000771", "00000000772", "00000000773",
                                           "00000000774"};
  const double esperados[] = {0, 6303, 6304, 6305};
  const double retorno = ImportaPorNossoNumero(base, nossos);
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), nossos.size());
  for (size_t i = 0; i < nossos.size(); ++i)
    EXPECT_EQ(N(l[i].at("SEQUENCIAL_TITULO_RECEBER")), esperados[i]) << nossos[i];
  EXPECT_EQ(T(l[0].at("OBS_IMPORTACAO")),
            "Chave Tít(6301) de outra conta corrente: recusada. Chave Tít(0) não encontrado!");
  for (const bool dados : {true, false}) {
    TInterfaceRetorno form(*base.Conn, LeRetorno(*base.Conn, retorno));
    if (dados) form.NossosNumerosDoArquivo(nossos);
    for (size_t i = 0; i < nossos.size(); ++i)
      EXPECT_EQ(form.LocalizaSequencialTitulo(237, 0, nossos[i], 0), esperados[i])
          << nossos[i] << (dados ? " given" : " alone");
  }
}

// A nosso número of zeros is the number 0: a title whose number is zeros, never one that has no
// number (none stored, or "."), by the file's search or by a search alone.
TEST_F(Retorno, NossoNumeroOfZerosIsNoTitleWithoutANumber) {
  InsereTitulo237(*base.Conn, "6501", "1", "40", "NULL", "NULL");
  InsereTitulo237(*base.Conn, "6502", "1", "40", "NULL", "'.'");
  const double retorno = ImportaPorNossoNumero(base, {"00000000000"});
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 0);
  InsereTitulo237(*base.Conn, "6503", "1", "40", "NULL", "'000'");
  TInterfaceRetorno form(*base.Conn, LeRetorno(*base.Conn, retorno));
  EXPECT_EQ(form.LocalizaSequencialTitulo(237, 0, "00000000000", 0), 6503);
}

// A title named by its key is taken when it is of the return's account, of a correspondent
// bank's account the account collects for, of no account, or of the file's account; another
// account's title is refused with one note, also when its nosso número names it again.
TEST_F(Retorno, TitleKeyOfAnotherAccountIsRefused) {
  // key, account, correspondent's account, nosso número
  const char* titulos[][4] = {{"6401", "41", "NULL", "'781'"},
                              {"6402", "40", "NULL", "'782'"},
                              {"6403", "NULL", "NULL", "'783'"},
                              {"6404", "41", "40", "'784'"}};
  for (const auto& t : titulos) InsereTitulo237(*base.Conn, t[0], "1", t[1], t[2], t[3]);
  const double retorno = ImportaBradesco(
      base,
      {{6401, "00000000781"}, {6402, "00000000782"}, {6403, "00000000783"}, {6404, "00000000784"}});
  const auto l = Linhas(*base.Conn, retorno);
  const double esperados[] = {0, 6402, 6403, 6404};
  ASSERT_EQ(l.size(), std::size(esperados));
  for (size_t i = 0; i < l.size(); ++i)
    EXPECT_EQ(N(l[i].at("SEQUENCIAL_TITULO_RECEBER")), esperados[i]) << i;
  EXPECT_EQ(T(l[0].at("OBS_IMPORTACAO")),
            "Chave Tít(6401) de outra conta corrente: recusada. Chave Tít(0) não encontrado!");
  TInterfaceRetorno form(*base.Conn, LeRetorno(*base.Conn, retorno));
  EXPECT_EQ(form.LocalizaSequencialTitulo(237, 6401, "", 0), 0);
  EXPECT_EQ(form.LocalizaSequencialTitulo(237, 6401, "", 41), 6401);
}

// A bank with more titles than one part of their read: a number two titles share, far apart
// by key, is the first one's, and every other line finds its own title.
TEST_F(Retorno, TitlesFoundByNossoNumeroAmongManyTitles) {
  constexpr int kTitulos = 9000, kPrimeiro = 200001, kNosso = 80000000;
  {
    db::Transaction tx(*base.Conn);
    auto insere = InsereTitulos(*base.Conn);
    insere->SetParam("VALOR", Variant(10));
    for (int i = 0; i <= kTitulos; ++i) {
      insere->SetParam("SEQ", Variant(int64_t{kPrimeiro + i}));
      insere->SetParam("NUMERO", Variant(std::to_string(kPrimeiro + i) + "/01"));
      // The last title's number is the first's with zeros before it.
      insere->SetParam(
          "NN", Variant(i < kTitulos ? std::to_string(kNosso + i) : "00" + std::to_string(kNosso)));
      insere->Execute();
    }
    tx.Commit();
  }
  std::vector<std::string> registros{
      Registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}, {380, "301226"}, {395, "000001"}})};
  for (int i = 0; i < kTitulos; ++i)
    registros.push_back(Registro(400, {{1, "1"},
                                       {21, "00090123400123456"},
                                       {38, Zeros(40, 10) + Zeros(0, 15)},
                                       {71, Zeros(kNosso + i, 11)},
                                       {108, "9"},
                                       {109, "06"},
                                       {111, "281226"},
                                       {254, Zeros(1000, 13)},
                                       {296, "301226"},
                                       {395, Zeros(i + 2, 6)}}));
  EXPECT_EQ(ImportaCasando(base, "CB301226.RET", registros, kPrimeiro).size(),
            static_cast<size_t>(kTitulos));
}

// The bank's titles read before the import's transaction are read again when another desk
// committed in between: the line finds the title that has its nosso número now.
TEST_F(Retorno, TitlesReadBeforeTheImportAreReadAgainAfterAnotherDesksCommit) {
  if (base.Servidor) GTEST_SKIP() << "read ahead on the embedded database only";
  auto insere = InsereTitulos(*base.Conn);
  insere->SetParam("VALOR", Variant(10));
  for (int seq : {6201, 6202}) {
    insere->SetParam("SEQ", Variant(int64_t{seq}));
    insere->SetParam("NUMERO", Variant(std::to_string(seq) + "/01"));
    insere->SetParam("NN", Variant(seq == 6201 ? "555" : "556"));
    insere->Execute();
  }
  TInterfaceRetorno form(*base.Conn, LeRetorno(*base.Conn, base.NovoRetorno(40)));
  form.AdiantaTitulosDoBanco({0}, {"00555"});
  // Time for the read ahead to see the titles as they were.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto outra = base.Conn->ReaderOpener()();
  outra->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = CASE SEQUENCIAL_TITULO_RECEBER "
      "WHEN 6201 THEN '557' ELSE '555' END WHERE SEQUENCIAL_TITULO_RECEBER IN (6201, 6202)");
  form.ChavesDoArquivo({0});
  form.NossosNumerosDoArquivo({"00555"});
  form.ComecaGravacao();
  double achado = 0;
  ASSERT_TRUE(
      form.LeEmParalelo([&] { achado = form.LocalizaSequencialTitulo(237, 0, "00555", 0); }));
  EXPECT_EQ(achado, 6202);
}

// A title whose wallet has the company print the boleto is found by the nosso número as the
// bank prints it (check digits worked out by hand from each bank's rule), whatever its digits
// value: one title per bank, each on an account, agency and wallet of its own, and only by a
// return of any account or of its own.
TEST_F(Retorno, TitlesFoundByTheNossoNumeroEachBankPrints) {
  struct Caso {
    int banco;
    const char* agencia;
    const char* impressao;  // CARTEIRA_IMPRESSAO
    const char* remessa;    // CARTEIRA_REMESSA (NULL: none)
    const char* variacao;
    const char* posto;
    const char* cedente;
    const char* identificacao;
    const char* numero;    // NUMERO_TITULO_BANCO
    const char* impresso;  // as the return line carries it
  };
  const Caso casos[] = {
      {104, "0001", "14", "NULL", "NULL", "NULL", "NULL", "NULL", "123", "14000000000000123"},
      {653, "0001", "09", "NULL", "NULL", "NULL", "NULL", "NULL", "123", "000000001239"},
      {348, "0001", "09", "'02'", "NULL", "NULL", "NULL", "NULL", "456", "000000004564"},
      {399, "0001", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "1234567", "00012345674"},
      {637, "0001", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "7654321", "00076543216"},
      {320, "0123", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "55", "00000558"},
      {707, "0001", "1", "'3'", "'19'", "NULL", "NULL", "NULL", "789", "000000007898"},
      {409, "0001", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "2468", "00000024686"},
      {422, "0001", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "1357", "000013579"},
      {453, "0001", "1", "NULL", "NULL", "NULL", "NULL", "'12340112345671'", "99887766",
       "98877666"},
      {745, "0001", "1", "NULL", "NULL", "NULL", "NULL", "NULL", "321", "000000003212"},
      {748, "0710", "1", "NULL", "NULL", "'05'", "'12345'", "NULL", "24200015", "242000152"},
  };
  db::Connection& c = *base.Conn;
  int chave = 98100;
  for (const Caso& k : casos) {
    const std::string n = std::to_string(++chave), b = std::to_string(k.banco);
    c.ExecSQL("INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) SELECT " + b + ", 'Banco " + b +
              "' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = " +
              b + ")");
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, "
        "NOME) VALUES (" +
        n + ", " + b + ", '" + k.agencia + "', 'Agência')");
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, ATIVA, "
        "POSTO_AGENCIA, CODIGO_CEDENTE, IDENTIFICACAO_EMPRESA_COBRANCA) VALUES (" +
        n + ", 1, " + b + ", " + n + ", '" + n + "', '1', 'Cobrança', 'S', " + k.posto + ", " +
        k.cedente + ", " + k.identificacao + ")");
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
        "CARTEIRA_REMESSA, VARIACAO, IMPRIME_BOLETO) VALUES (" +
        n + ", " + b + ", '" + k.impressao + "', " + k.remessa + ", " + k.variacao + ", 1)");
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, "
        "CODIGO_BANCO, ID_CARTEIRA) VALUES (" +
        n + ", 'Simples', " + b + ", " + n + ")");
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, NUMERO_TITULO_BANCO, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) VALUES (" +
        n + ", 1, 100, '" + n + "/01', 'DM', " + b + ", " + n + ", " + n + ", '" + k.numero +
        "', TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 10, "
        "1)");
  }
  chave = 98100;
  for (const Caso& k : casos) {
    DadosRetorno r;
    r.CODIGO_BANCO = k.banco;
    r.CODIGO_EMPRESA = 1;
    TInterfaceRetorno form(c, r);
    // As a line gives it: blanks around it; the file announced it.
    form.NossosNumerosDoArquivo({std::string(" ") + k.impresso + "  "});
    EXPECT_EQ(form.LocalizaSequencialTitulo(k.banco, 0, std::string(" ") + k.impresso + "  ", 0),
              ++chave)
        << k.banco;
    // Not announced: searched alone.
    TInterfaceRetorno so(c, r);
    EXPECT_EQ(so.LocalizaSequencialTitulo(k.banco, 0, k.impresso, 0), chave) << k.banco;
    // A return of another account of the bank finds it neither way.
    r.SEQUENCIAL_CONTA_CORRENTE = chave + 1;
    TInterfaceRetorno outra(c, r), outraSo(c, r);
    outra.NossosNumerosDoArquivo({k.impresso});
    EXPECT_EQ(outra.LocalizaSequencialTitulo(k.banco, 0, k.impresso, 0), 0) << k.banco;
    EXPECT_EQ(outraSo.LocalizaSequencialTitulo(k.banco, 0, k.impresso, 0), 0) << k.banco;
  }
}

// The demo bank return, written field by field from the FEBRABAN layout.
TEST_F(Retorno, Cnab240FileGivesOneRowPerTAndUPair) {
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", DemoCnab240()).Importado);
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(T(l[0].at("SEU_NUMERO")), "0000000010000000000001001");
  EXPECT_EQ(T(l[0].at("NOSSO_NUMERO")), "0000000015");
  EXPECT_EQ(N(l[0].at("CODIGO_OCORRENCIA")), 6);
  EXPECT_EQ(T(l[0].at("DESCRICAO_OCORRENCIA")), "Liquidação");
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_DESPESA")), 2.5);
  EXPECT_EQ(l[0].at("DATA_MOVIMENTO").AsDateTime(), Dia(28, 12, 2026));
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 1);
  EXPECT_EQ(N(l[1].at("LINHA")), 2);
  EXPECT_EQ(N(l[1].at("CODIGO_OCORRENCIA")), 2);
  EXPECT_EQ(N(l[1].at("EXECUTA_MOV_BANCARIO")), 0);
  EXPECT_EQ(N(l[1].at("EXECUTA_RET_INSTRUCAO")), 1);
  EXPECT_TRUE(l[1].at("DATA_CREDITO").IsNull());
  EXPECT_EQ(N(l[2].at("SEQUENCIAL_TITULO_RECEBER")), 1003);
}

// A T segment's refused title keeps its note through the U segment, as a CNAB 400 line does;
// a matched title's row gets no note.
TEST_F(Retorno, Cnab240RowKeepsTheNoteOfItsRefusedTitle) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 20 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA = 2 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "1003");
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", DemoCnab240()).Importado);
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 0);
  EXPECT_EQ(T(l[0].at("OBS_IMPORTACAO")),
            "Chave Tít(1001) de outra conta corrente: recusada. Chave Tít(0) não encontrado!");
  EXPECT_EQ(N(l[1].at("SEQUENCIAL_TITULO_RECEBER")), 1002);
  EXPECT_EQ(T(l[1].at("OBS_IMPORTACAO")), "");
  EXPECT_EQ(N(l[2].at("SEQUENCIAL_TITULO_RECEBER")), 0);
  EXPECT_EQ(T(l[2].at("OBS_IMPORTACAO")),
            "Chave Tít(1003) de outra empresa ou banco: recusada. Chave Tít(0) não encontrado!");
}

TEST_F(Retorno, BradescoFileWithMotivesHeaderCreditDateAndARefusedTitle) {
  const double retorno = base.NovoRetorno(40);
  const ResultadoImportacao r = base.Importa(
      retorno, "CB301226.RET", Fixture("tests/collection/fixtures/retorno_bradesco.ret"));
  ASSERT_TRUE(r.Importado) << base.Mensagens.back();
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(N(l[0].at("LINHA")), 2);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 3001);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 40);
  EXPECT_EQ(N(l[0].at("CARTEIRA_BANCO")), 9);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_PAGO")), 1234.56);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_DESPESA")), 2.0);
  EXPECT_EQ(l[0].at("DATA_OPERACAO").AsDateTime(), Dia(28, 12, 2026));
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(30, 12, 2026));
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 1);
  EXPECT_EQ(N(l[0].at("VENCIDO")), 1);
  EXPECT_EQ(T(l[1].at("MOTIVO_REJEICAO")), "Ocorrência aceita, Ocorrência aceita");
  EXPECT_TRUE(l[1].at("DATA_CREDITO").IsNull());  // "000000": no header fallback
  // Another company's title key is refused and the line says why.
  EXPECT_EQ(N(l[2].at("SEQUENCIAL_TITULO_RECEBER")), 0);
  EXPECT_NE(T(l[2].at("OBS_IMPORTACAO")).find("Chave Tít(3003) de outra empresa ou banco"),
            std::string::npos);
  EXPECT_EQ(T(l[2].at("MOTIVO_REJEICAO")), "Espécie do Título inválida, ");
  EXPECT_EQ(l[2].at("DATA_CREDITO").AsDateTime(), Dia(30, 12, 2026));  // blank: the header's
  EXPECT_TRUE(l[3].at("DATA_MOVIMENTO").IsNull());                     // 310299
}

// Red Factoring reads the Bradesco layout without the operation date and the portfolio, takes
// the occurrence date as the credit date and settles by its own list of occurrences.
TEST_F(Retorno, RedFactoringMemberOfTheBradescoFamily) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET LIQUIDA_TITULO = 0 WHERE CODIGO_BANCO = 237");
  const auto l = BradescoLidoPor("ex_importa_retorno_RedFactoring");
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(28, 12, 2026));
  EXPECT_TRUE(l[0].at("DATA_OPERACAO").IsNull());
  EXPECT_TRUE(l[0].at("CARTEIRA_BANCO").IsNull());
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 1);  // occurrence 6 of its list
  EXPECT_EQ(N(l[1].at("EXECUTA_MOV_BANCARIO")), 0);
}

// Factoring NA: the collection charge alone, and a credit date "000000" gives way to the
// occurrence date.
TEST_F(Retorno, FactoringNaCreditDateAndCharges) {
  const auto l = BradescoLidoPor("ex_importa_retorno_cobranca_factoring_na");
  ASSERT_EQ(l.size(), 4u);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_DESPESA")), 1.5);
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(30, 12, 2026));
  EXPECT_EQ(l[1].at("DATA_CREDITO").AsDateTime(), Dia(15, 12, 2026));
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 0);  // 6 is not in its list
}

TEST_F(Retorno, BancoDoBrasilFileOfType7Records) {
  const double retorno = base.NovoRetorno(20);
  ASSERT_TRUE(
      base.Importa(retorno, "BB.RET", Fixture("tests/collection/fixtures/retorno_brasil.ret"))
          .Importado)
      << base.Mensagens.back();
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 2001);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 20);
  EXPECT_EQ(T(l[0].at("MOTIVO_REJEICAO")), "Liquidação Normal");
  EXPECT_EQ(N(l[0].at("TIPO_COBRANCA1")), 2);
  EXPECT_EQ(N(l[0].at("TIPO_COBRANCA2")), 1);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_PAGO")), 980.75);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_DESPESA")), 1.25);
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(30, 12, 2026));
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 1);
  EXPECT_EQ(T(l[1].at("MOTIVO_REJEICAO")), "");
  EXPECT_EQ(N(l[1].at("EXECUTA_MOV_BANCARIO")), 0);
}

TEST_F(Retorno, ItauFileAddsChargesToThePaidValueAndNotesUnregisteredTitles) {
  const double retorno = base.NovoRetorno(50);
  const ResultadoImportacao r =
      base.Importa(retorno, "IT.RET", Fixture("tests/collection/fixtures/retorno_itau.ret"));
  ASSERT_TRUE(r.Importado) << base.Mensagens.back();
  EXPECT_EQ(r.Erros, 0);  // the note on the rejected instruction is no unread line
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 5001);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 50);
  EXPECT_EQ(T(l[0].at("SEU_NUMERO")), "8001/01");
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_DESPESA")), 2.5);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_PAGO")), 102.5);
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(29, 12, 2026));
  EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), 1);
  EXPECT_EQ(T(l[1].at("MOTIVO_REJEICAO")), "TÍTULO NÃO REGISTRADO NO SISTEMA");
  EXPECT_TRUE(l[1].at("DATA_CREDITO").IsNull());
  EXPECT_EQ(T(l[2].at("MOTIVO_REJEICAO")),
            "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, ");
  EXPECT_TRUE(l[2].at("DATA_MOVIMENTO").IsNull());
  EXPECT_TRUE(l[2].at("DATA_OPERACAO").IsNull());
  auto e = base.Conn->Prepare("SELECT LINHA, MENSAGEM FROM KAPRO_FIN.LOG_RETORNO_ERRO");
  e->Execute();
  ASSERT_TRUE(e->Next());
  EXPECT_EQ(e->AsInteger(0), 3);
  EXPECT_EQ(e->AsString(1),
            "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, "
            "corrija antes de Processar! ");
  EXPECT_FALSE(e->Next());
}

// The generic CNAB 240 importer for bank 341: nosso número from 41-49 (47-57 with "CNAB 400"
// chosen), the account number from 31-35, and occurrence 8 settling on the T segment.
TEST_F(Retorno, Cnab240ColumnsOfBank341AndOfTheCnab400Item) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = "
      "'ex_importa_retorno_cobranca_cnab240' WHERE CODIGO_BANCO = 341");
  const auto arquivo = [](const std::string& ocorrencia, int posicaoNossoNumero,
                          const std::string& nossoNumero) {
    const std::string t = Registro(240, {{1, "3410001"},
                                         {8, "3"},
                                         {9, "00001"},
                                         {14, "T"},
                                         {16, ocorrencia},
                                         {24, "0000000"},
                                         {31, "72192"},
                                         {38, "109"},
                                         {posicaoNossoNumero, nossoNumero},
                                         {106, Zeros(0, 10) + Zeros(0, 15)}});
    const std::string u = Registro(240, {{1, "3410001"},
                                         {8, "3"},
                                         {9, "00002"},
                                         {14, "U"},
                                         {16, ocorrencia},
                                         {78, Zeros(10000, 15)},
                                         {108, Zeros(0, 15)},
                                         {138, "28122026"},
                                         {146, "29122026"}});
    return teste::Arquivo({Registro(240, {{1, "341"}, {4, "0000"}, {8, "0"}}),
                           Registro(240, {{1, "3410001"}, {8, "1"}}), t, u,
                           Registro(240, {{1, "3419999"}, {8, "9"}})});
  };
  const struct {
    int layout;
    const char* ocorrencia;
    const char* nossoNumero;
    int liquida;
  } casos[] = {{0, "08", "123456789", 1}, {1, "08", "12345678901", 1}, {0, "02", "123456789", 0}};
  for (const auto& c : casos) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET LAYOUT_RETORNO = :L WHERE SEQUENCIAL_CONTA_CORRENTE = "
        "50",
        {Variant(c.layout)});
    const double retorno = base.NovoRetorno(50);
    ASSERT_TRUE(base.Importa(retorno, "IT240.RET",
                             arquivo(c.ocorrencia, c.layout == 0 ? 41 : 47, c.nossoNumero))
                    .Importado)
        << base.Mensagens.back();
    const auto l = Linhas(*base.Conn, retorno);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(T(l[0].at("NOSSO_NUMERO")), c.nossoNumero);
    EXPECT_EQ(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 50);  // by its number 72192
    EXPECT_EQ(N(l[0].at("EXECUTA_MOV_BANCARIO")), c.liquida) << c.ocorrencia;
    EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_PAGO")), 100);
  }
}

// A bad file shows its message and leaves the rows of the earlier import as they were.
TEST_F(Retorno, BadFilesChangeNothingStored) {
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", DemoCnab240()).Importado);
  const auto antes = Linhas(*base.Conn, retorno);
  const std::string bom = DemoCnab240();
  std::string outroBanco = bom;
  outroBanco.replace(0, 3, "341");
  std::string longo = bom;
  longo.insert(242 * 3, "0");
  const struct {
    const char* nome;
    std::string bytes;
    const char* mensagem;
  } casos[] = {
      {"CB1.RET", "", "O arquivo de retorno está vazio."},
      {"CB2.RET", bom.substr(0, 242 * 4), "falta o registro trailer"},
      {"CB3.RET", longo, "A linha 4 do arquivo tem 241 posições; o layout do retorno tem 240."},
      {"CB4.RET", outroBanco, "O arquivo é do banco 341; este retorno é do banco 756."},
      {"CB5.RET",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10) +
           bom,
       "não é um arquivo"},
      {"CB6.RET", Fixture("tests/collection/fixtures/retorno_bradesco.ret"), "posições"},
      {"XX281226.TXT", bom, "Nome do arquivo fora do padrão para o Banco 756.\rVerifique"},
  };
  for (const auto& c : casos) {
    base.Mensagens.clear();
    EXPECT_THROW(base.Importa(retorno, c.nome, c.bytes), EAbort) << c.nome;
    ASSERT_FALSE(base.Mensagens.empty()) << c.nome;
    EXPECT_NE(base.Mensagens.back().find(c.mensagem), std::string::npos)
        << c.nome << ": " << base.Mensagens.back();
    const auto depois = Linhas(*base.Conn, retorno);
    ASSERT_EQ(depois.size(), antes.size()) << c.nome;
    for (size_t i = 0; i < antes.size(); ++i)
      EXPECT_EQ(N(depois[i].at("ID_ARQUIVO_RETORNO")), N(antes[i].at("ID_ARQUIVO_RETORNO")));
  }
}

// Lines of a CNAB 240 return the system cannot read are refused with their line and field (the
// demo's file: header, lot header, T/U of titles 1001 (1,500.50), 1002 (250.00) and 1003
// (3,210.40), lot trailer of 8 records, file trailer of 1 lot and 10 records); trailer totals
// are compared when the bank informs them, and widths are characters, whatever the file's
// encoding.
TEST_F(Retorno, Cnab240LinesAndTrailersThatDoNotAddUpAreRefused) {
  std::vector<std::string> demo;
  const std::string bytes = DemoCnab240();
  for (size_t i = 0; i + 240 <= bytes.size(); i += 242) demo.push_back(bytes.substr(i, 240));
  ASSERT_EQ(demo.size(), 10u);
  const auto com = [&](const std::vector<std::pair<size_t, std::pair<int, std::string>>>& trocas,
                       std::initializer_list<size_t> sem = {}) {
    std::vector<std::string> linhas = demo;
    for (const auto& [linha, troca] : trocas)
      linhas[linha - 1].replace(static_cast<size_t>(troca.first - 1), troca.second.size(),
                                troca.second);
    for (auto k = std::rbegin(sem); k != std::rend(sem); ++k)
      linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(*k - 1));
    return teste::Arquivo(linhas);
  };
  std::string utf8 = com({});
  utf8.replace(utf8.find("CLIENTE DEMO"), 12, "JOSÉ CLIENTE");  // 241 bytes, 240 characters
  std::string latin1 = com({});
  latin1.replace(latin1.find("CLIENTE DEMO"), 12, "JOS\xC9 CLIENTE");
  const struct {
    std::string bytes;
    const char* mensagem;  // empty: accepted, three rows
  } casos[] = {
      {com({{4, {78, "0000000001500A0"}}}),
       "A linha 4 do arquivo tem \"0000000001500A0\" no campo VALOR_PAGO, que não é um valor."},
      {com({{6, {108, "ABC"}}}),
       "A linha 6 do arquivo tem \"ABC000000000000\" no campo VALOR_DESPESA, que não é um valor."},
      {com({{4, {78, "0000000001500,5"}}}),
       "A linha 4 do arquivo tem \"0000000001500,5\" no campo VALOR_PAGO, que não é um valor."},
      {com({{4, {78, "-00000000150050"}}}),
       "A linha 4 do arquivo tem \"-00000000150050\" no campo VALOR_PAGO, que não é um valor."},
      {com({{4, {78, "+00000000150050"}}}),
       "A linha 4 do arquivo tem \"+00000000150050\" no campo VALOR_PAGO, que não é um valor."},
      {com({{4, {78, std::string(15, ' ')}}}),
       "A linha 4 do arquivo tem o campo VALOR_PAGO em branco, que não é um valor."},
      {com({{4, {78, "      000150050"}}}), ""},
      {com({{4, {138, "28A22026"}}}),
       "A linha 4 do arquivo tem \"28A22026\" no campo DATA_OCORRENCIA, que não é uma data."},
      {com({{6, {146, "30022026"}}}),
       "A linha 6 do arquivo tem \"30022026\" no campo DATA_CREDITO, que não é uma data."},
      {com({{2, {200, "2812 026"}}}),
       "A linha 2 do arquivo tem \"2812 026\" no campo DATA_CREDITO, que não é uma data."},
      {com({{4, {138, "00000000"}}, {4, {146, std::string(8, ' ')}}}), ""},
      {com({}, {4}), "A linha 3 do arquivo é um segmento T sem o segmento U que o completa."},
      {com({}, {8}), "A linha 7 do arquivo é um segmento T sem o segmento U que o completa."},
      {com({{9, {18, "000007"}}}),
       "A linha 9 do arquivo (trailer de lote) informa 7 registros; o lote tem 8."},
      {com({{9, {24, "000003" + std::string("00000000000496091")}}}),
       "A linha 9 do arquivo (trailer de lote) informa 3 título(s) somando R$ 4.960,91; o lote "
       "tem 3 somando R$ 4.960,90."},
      {com({{9, {24, "000002" + std::string("00000000000175050")}},
            {9, {47, "000001"}},
            {9, {53, "00000000000321040"}}}),
       ""},
      {com({{10, {24, "000011"}}}),
       "A linha 10 do arquivo (trailer de arquivo) informa 11 registros; o arquivo tem 10."},
      {com({{10, {18, "000002"}}}),
       "A linha 10 do arquivo (trailer de arquivo) informa 2 lote(s); o arquivo tem 1."},
      {utf8, ""},
      {latin1, ""},
  };
  for (const auto& c : casos) {
    const double retorno = base.NovoRetorno(10);
    base.Mensagens.clear();
    if (*c.mensagem == 0) {
      const ResultadoImportacao r = base.Importa(retorno, "CB281226.RET", c.bytes);
      EXPECT_TRUE(r.Importado) << ::testing::PrintToString(base.Mensagens);
      EXPECT_EQ(r.Linhas, 3);
      EXPECT_EQ(r.Erros, 0);
      base.Conn->ExecSQL("UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_RETORNO = :R",
                         {Variant(static_cast<int64_t>(retorno))});
      continue;
    }
    EXPECT_THROW(base.Importa(retorno, "CB281226.RET", c.bytes), EAbort) << c.mensagem;
    ASSERT_FALSE(base.Mensagens.empty()) << c.mensagem;
    EXPECT_EQ(base.Mensagens.back(), std::string(c.mensagem) + "\rNada foi alterado no retorno.");
    EXPECT_EQ(Linhas(*base.Conn, retorno).size(), 0u) << c.mensagem;
  }
  // The file saved again as UTF-8 is the same file as the bank's.
  const double primeiro = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(primeiro, "CB281226.RET", latin1).Importado);
  const double segundo = base.NovoRetorno(10);
  base.Mensagens.clear();
  EXPECT_THROW(base.Importa(segundo, "CB281226.RET", utf8), EAbort);
  ASSERT_FALSE(base.Mensagens.empty());
  EXPECT_EQ(
      base.Mensagens.back().rfind(
          "Este arquivo já foi importado no retorno " + FormatFloat("0", primeiro) + " de ", 0),
      0u)
      << base.Mensagens.back();
}

// The content of a file imported by one return of the account is refused by another, naming
// the first; the same return takes it again, an ignored return does not count, and a refused
// import stores nothing, not even its digest.
TEST_F(Retorno, SameFileIsImportedOnceForTheAccount) {
  EXPECT_EQ(DigestArquivoRetorno("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string bytes = Fixture("tests/collection/fixtures/retorno_bradesco.ret");
  const double primeiro = base.NovoRetorno(40);
  ASSERT_TRUE(base.Importa(primeiro, "CB301226.RET", bytes).Importado);
  const auto digest = [&](double retorno) {
    return T(base.Conn->SelectValue(
        "SELECT DIGEST_ARQUIVO FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
        {Variant(static_cast<int64_t>(retorno))}));
  };
  EXPECT_EQ(digest(primeiro), DigestArquivoRetorno(bytes));
  ASSERT_TRUE(base.Importa(primeiro, "CB301226.RET", bytes).Importado);

  const double segundo = base.NovoRetorno(40);
  base.Mensagens.clear();
  EXPECT_THROW(base.Importa(segundo, "CB301227.RET", bytes), EAbort);
  const std::string data = FormatDateTime("dd/mm/yyyy", base.Conn->SysDate());
  EXPECT_EQ(base.Mensagens,
            std::vector<std::string>{"Este arquivo já foi importado no retorno " +
                                     FormatFloat("0", primeiro) + " de " + data +
                                     ".\rO mesmo arquivo não pode ser importado novamente. O "
                                     "retorno " +
                                     FormatFloat("0", primeiro) +
                                     " ainda não foi processado: processe-o."});
  const std::vector<Variant> r{Variant(static_cast<int64_t>(segundo))};
  EXPECT_EQ(
      base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R", r),
      0);
  EXPECT_EQ(
      base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R", r), 0);
  EXPECT_EQ(digest(segundo), "");

  base.Conn->ExecSQL("UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_RETORNO = :R",
                     {Variant(static_cast<int64_t>(primeiro))});
  EXPECT_TRUE(base.Importa(segundo, "CB301227.RET", bytes).Importado);
}

// The import tells its progress on the caller's thread: lines read of the file's lines, never
// backwards, ending with every line.
// A file imported before is refused before the question whether to overwrite the return's
// rows, which stay as they were.
TEST_F(Retorno, ARepeatedFileIsRefusedBeforeAnyQuestion) {
  const std::string bytes = Fixture("tests/collection/fixtures/retorno_bradesco.ret");
  ASSERT_TRUE(base.Importa(base.NovoRetorno(40), "CB301226.RET", bytes).Importado);
  // Another file (its header's date) fills the second return first.
  std::string outro = bytes;
  outro.replace(outro.find("281226"), 6, "291226");
  const double segundo = base.NovoRetorno(40);
  ASSERT_TRUE(base.Importa(segundo, "CB301227.RET", outro).Importado);
  const std::vector<Variant> r{Variant(static_cast<int64_t>(segundo))};
  const auto linhas = [&] {
    return base.Conta(
        "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R", r);
  };
  const int64_t antes = linhas();
  ASSERT_GT(antes, 0);
  base.Mensagens.clear();
  EXPECT_THROW(base.Importa(segundo, "CB301228.RET", bytes), EAbort);
  ASSERT_EQ(base.Mensagens.size(), 1u);
  EXPECT_TRUE(base.Mensagens[0].starts_with("Este arquivo já foi importado no retorno "))
      << base.Mensagens[0];
  EXPECT_EQ(linhas(), antes);
}

TEST_F(Retorno, ProgressCountsTheLinesOnTheCallersThread) {
  const std::string bytes = DemoCnab240();
  const size_t total = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const double retorno = base.NovoRetorno(10);
  const auto arquivo = base.Pasta / "CB281226.RET";
  WriteFileBytes(arquivo, bytes);
  std::vector<std::pair<size_t, size_t>> passos;
  bool outraThread = false;
  const auto thread = std::this_thread::get_id();
  ASSERT_TRUE(ImportaArquivoRetorno(
                  *base.Conn, retorno, arquivo.string(), teste::ImportadorDeTeste,
                  [](const std::string&, TtipoMensagem) { return true; },
                  [&](size_t lidas, size_t de) {
                    outraThread = outraThread || std::this_thread::get_id() != thread;
                    passos.emplace_back(lidas, de);
                  })
                  .Importado);
  EXPECT_FALSE(outraThread);
  ASSERT_FALSE(passos.empty());
  EXPECT_EQ(passos.back(), std::make_pair(total, total));
  for (size_t i = 1; i < passos.size(); ++i) {
    EXPECT_LT(passos[i - 1].first, passos[i].first);
    EXPECT_EQ(passos[i].second, total);
  }
}

// On the server an import holds its return's rows while it reads, not the database's write
// lock: another desk's write transaction goes through in the middle of it.
TEST_F(Retorno, AnotherDeskWritesWhileAnImportReads) {
  if (!base.Servidor) GTEST_SKIP() << "the embedded database has one writer";
  db::ConnectParams params;
  params.Database = base.Servidor->Params().Database;
  const std::unique_ptr<db::Connection> outra = database::OpenDatabase(params);
  const double retorno = base.NovoRetorno(10);
  const auto arquivo = base.Pasta / "CB281226.RET";
  WriteFileBytes(arquivo, DemoCnab240());
  std::future<void> escrita;
  bool durante = false;
  ASSERT_TRUE(
      ImportaArquivoRetorno(
          *base.Conn, retorno, arquivo.string(), teste::ImportadorDeTeste,
          [](const std::string&, TtipoMensagem) { return true; },
          [&](size_t, size_t) {
            if (escrita.valid()) return;
            escrita = std::async(std::launch::async, [&] {
              db::Transaction tx(*outra);
              outra->ExecSQL("UPDATE KAPRO_FIN.BANCO SET NOME = NOME WHERE CODIGO_BANCO = 1");
              tx.Commit();
            });
            durante = escrita.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
          })
          .Importado);
  ASSERT_TRUE(escrita.valid());
  escrita.get();
  EXPECT_TRUE(durante);
}

// A record that fails while read becomes an error row; the U segment after its T segment
// edits no other line's row.
TEST_F(Retorno, FailedRecordBecomesAnErrorRowAndItsUSegmentEditsNothing) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA, TIPO_DESCONTO_COBRANCA) VALUES (2, 'I')");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 2 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  const double retorno = base.NovoRetorno(10);
  const ResultadoImportacao r = base.Importa(retorno, "CB281226.RET", DemoCnab240());
  ASSERT_TRUE(r.Importado);
  EXPECT_EQ(r.Linhas, 2);
  EXPECT_EQ(r.Erros, 1);
  EXPECT_NE(base.Mensagens.back().find("1 linha(s) do arquivo não importada(s)"),
            std::string::npos);
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_TITULO_RECEBER")), 1001);
  EXPECT_DOUBLE_EQ(N(l[0].at("VALOR_PAGO")), 1500.5);  // not the next U's 0
  EXPECT_EQ(l[0].at("DATA_MOVIMENTO").AsDateTime(), Dia(28, 12, 2026));
  EXPECT_EQ(N(l[1].at("LINHA")), 3);  // the failed T still counts
  const auto erros = Erros(*base.Conn, retorno);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, 2);
  EXPECT_NE(erros[0].second.find("Forma de Desconto"), std::string::npos);

  // A U segment with no T segment before it is an error row too (1002 still fails).
  const std::string so = DemoCnab240();
  std::string semT = so.substr(0, 242 * 2) + so.substr(242 * 3);
  semT.replace(242 * 7 + 17, 6, "000007");  // the trailers count the records left
  semT.replace(242 * 8 + 23, 6, "000009");
  const double outro = base.NovoRetorno(10);
  const ResultadoImportacao r2 = base.Importa(outro, "CB281227.RET", semT);
  EXPECT_EQ(r2.Linhas, 1);
  EXPECT_EQ(r2.Erros, 2);
}

// A record whose account is not found never takes the pledge flag of the record before it.
TEST_F(Retorno, PledgeFlagDoesNotCarryIntoTheNextRecord) {
  const auto detalhe = [](int seq, int conta, const std::string& credito) {
    return Registro(400, {{1, "1"},
                          {21, "00090123409999996"},
                          {38, Zeros(conta, 10) + Zeros(3002, 15)},
                          {71, "00000000160"},
                          {109, "02"},
                          {111, "151226"},
                          {296, credito},
                          {395, Zeros(seq, 6)}});
  };
  const std::string bytes = teste::Arquivo(
      {Registro(400, {{1, "02RETORNO"}, {77, "237"}, {395, "000001"}}), detalhe(2, 41, "201226"),
       detalhe(3, 99, "211226"), Registro(400, {{1, "9"}, {395, "000004"}})});
  const double retorno = base.NovoRetorno(40);
  ASSERT_TRUE(base.Importa(retorno, "CB.RET", bytes).Importado);
  const auto l = Linhas(*base.Conn, retorno);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 41);
  EXPECT_EQ(l[0].at("DATA_CREDITO").AsDateTime(), Dia(15, 12, 2026));  // pledged: occurrence
  EXPECT_EQ(N(l[1].at("SEQUENCIAL_CONTA_CORRENTE")), 0);
  EXPECT_EQ(l[1].at("DATA_CREDITO").AsDateTime(), Dia(21, 12, 2026));  // its own column
}

// An account key of another bank or company is refused.
TEST_F(Retorno, AccountKeyOfAnotherBankIsRefused) {
  std::string bytes = DemoCnab240();
  // The first T segment names account 20 (Banco do Brasil) in its control number.
  bytes.replace(242 * 2 + 105, 10, "0000000020");
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", bytes).Importado);
  const auto l = Linhas(*base.Conn, retorno);
  EXPECT_NE(N(l[0].at("SEQUENCIAL_CONTA_CORRENTE")), 20);
  EXPECT_NE(T(l[0].at("OBS_IMPORTACAO")).find("Chave Conta Corrente(20) de outra empresa ou banco"),
            std::string::npos);
}

int64_t Postagens(teste::BaseRetorno& base) {
  return base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO") +
         // The demo's cheque account 8000 holds movements of its own.
         base.Conta(
             "SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
             "WHERE SEQUENCIAL_CONTA_CORRENTE <> 8000") +
         base.Conta(
             "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_RETORNO IS NOT "
             "NULL") +
         // The demo's settlements (titles 5901 to 5907) are not the run's.
         base.Conta(
             "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE (DATA_BAIXA IS NOT NULL "
             "OR VALOR_RECEBIDO IS NOT NULL) AND SEQUENCIAL_TITULO_RECEBER NOT BETWEEN 5901 AND "
             "5907");
}

// Every write of the processing fails in turn: each failing run leaves nothing posted and the
// return unprocessed; the run without a failure posts everything, once.
TEST_F(Retorno, ProcessingIsAllOrNothingAndNeverTwice) {
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", DemoCnab240()).Importado);
  db::Connection& c = *base.Conn;
  c.ExecSQL("CREATE TABLE KAPRO.FALHA (N INTEGER, ALVO INTEGER)");
  c.ExecSQL("INSERT INTO KAPRO.FALHA (N, ALVO) VALUES (0, 0)");
  const char* tabelas[] = {"TITULO_RECEBER",     "ARQUIVO_RETORNO",    "INSTRUCAO_TITULO",
                           "MOVIMENTO_BANCARIO", "RECEBIMENTO_TITULO", "LOG_RETORNO",
                           "LOG_RETORNO_ITEM",   "LOG_RETORNO_ERRO",   "RETORNO"};
  for (const char* t : tabelas)
    for (const char* evento : {"INSERT", "UPDATE"})
      db::testing::FalhaAoEscrever(
          c, std::string("F_") + t + "_" + evento, std::string("KAPRO_FIN.") + t, evento,
          "UPDATE KAPRO.FALHA SET N = N + 1", "EXISTS (SELECT 1 FROM KAPRO.FALHA WHERE N = ALVO)");
  int falhas = 0;
  for (int alvo = 1; alvo < 200; ++alvo) {
    c.ExecSQL("UPDATE KAPRO.FALHA SET N = 0, ALVO = :A", {Variant(alvo)});
    ResultadoProcessamento p;
    try {
      p = base.Processa(retorno);
    } catch (const std::exception&) {
    }
    if (p.Processado) break;
    ++falhas;
    EXPECT_EQ(Postagens(base), 0) << "write " << alvo;
    EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO WHERE PROCESSADO = 1"), 0);
  }
  EXPECT_GT(falhas, 10);
  c.ExecSQL("UPDATE KAPRO.FALHA SET N = 0, ALVO = -1");
  ASSERT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO"), 2);
  const int64_t postagens = Postagens(base);
  const ResultadoProcessamento segunda = base.Processa(retorno);
  EXPECT_FALSE(segunda.Processado);
  EXPECT_EQ(base.Mensagens.back(), "ATENÇÃO: Este retorno já foi processado!");
  EXPECT_EQ(Postagens(base), postagens);
}

// A settling line without its title rejects the run: nothing is posted, the line is marked
// and its error outlives the rollback.
TEST_F(Retorno, RejectedRunMarksTheLineAndKeepsItsError) {
  std::string bytes = DemoCnab240();
  bytes.replace(242 * 2 + 105, 25, "0000000010000000000009999");  // no such title
  bytes.replace(242 * 2 + 37, 20, "99999               ");
  const double retorno = base.NovoRetorno(10);
  ASSERT_TRUE(base.Importa(retorno, "CB281226.RET", bytes).Importado);
  const ResultadoProcessamento p = base.Processa(retorno);
  EXPECT_FALSE(p.Processado);
  EXPECT_EQ(p.Rejeitados, 1);
  EXPECT_EQ(Postagens(base), 0);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
                       ":R AND SITUACAO = 'R' AND REJEITADO = 1",
                       {Variant(static_cast<int64_t>(retorno))}),
            1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO_ERRO"), 1);
  EXPECT_EQ(base.Conta("SELECT REJEITADOS FROM KAPRO_FIN.LOG_RETORNO"), 1);
  EXPECT_EQ(base.Mensagens.back(),
            "Existe 1 linha(s) com inconsistência no Retorno.\rAcerte essas inconsistências e "
            "tente processar novamente.");
}

}  // namespace
}  // namespace kapro
