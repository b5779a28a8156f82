#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/U_ValidacaoHomologacaoRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "collection/writers/layouts_cnab240.h"
#include "core/registro_fixo.h"
#include "core/textfile.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/golden400.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// A writer whose second record was split by a line break.
void EscritorQuebrado(TInterfaceRemessa& form) {
  form.GravaArquivo("ABCDEF\r\nABC\nDE\r\n");
}
void RotinaQuebrada(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, EscritorQuebrado);
}

RotinaRemessa Exportadas(std::string_view nome) {
  if (nome == "ex_gera_remessa_cobranca_cnab240") return teste::RotinaCnab240;
  if (nome == "teste_quebrado") return RotinaQuebrada;
  return nullptr;
}

class Remessa : public ::testing::Test {
 protected:
  ResultadoGeracao Gera(double seq) {
    OpcoesGeracao opcoes;
    opcoes.Pasta = base.Saida;
    opcoes.Resolvedor = Exportadas;
    return GeraArquivoRemessa(*base.Conn, seq, opcoes);
  }
  bool Estampada(double seq) {
    return !base.Conn
                ->SelectValue(
                    "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(seq)})
                .IsNull();
  }
  bool PastaVazia() { return fs::is_empty(base.Saida); }

  // The file byte for byte against its golden; every record 240 characters and CR LF.
  void ComparaGolden(const ResultadoGeracao& r, const std::string& golden, size_t registros) {
    ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
    const std::string bytes = ReadFileBytes(r.NomeArquivo);
    ASSERT_EQ(bytes.size(), registros * 242);
    for (size_t i = 0; i < registros; ++i) {
      EXPECT_EQ(bytes.substr(i * 242 + 240, 2), "\r\n") << "record " << i + 1;
      EXPECT_EQ(bytes.find_first_of("\r\n", i * 242), i * 242 + 240);
    }
    const fs::path esperado = fs::path(KAPRO_SOURCE_DIR) / "tests/collection/golden" / golden;
    if (!fs::exists(esperado)) {
      // Approving a golden is a deliberate step: inspect this copy, then move it into place.
      const fs::path copia = teste::CopiaParaConferir(r.NomeArquivo, golden);
      FAIL() << "golden " << esperado << " missing; the file written is at " << copia;
    }
    EXPECT_EQ(bytes, ReadFileBytes(esperado))
        << "compare " << r.NomeArquivo << " with " << esperado;
  }

  teste::BaseCobranca base;
};

TEST_F(Remessa, WriterInterfaceQueryPreparesTheColumns) {
  TInterfaceRemessa form(*base.Conn);
  data::Query& q = form.qryRemessaCNAB400;
  q.SQL.SetText(SqlRemessaCNAB400());
  q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(2));
  q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
  q.Open();
  const auto coluna = [&](const char* nome) { return q.FieldByName(nome).AsString(); };
  ASSERT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(coluna("SEQUENCIAL_LINHA"), "000002");
  EXPECT_EQ(coluna("TOTAL_LINHAS"), "000005");
  EXPECT_EQ(coluna("QTD_TITULOS"), "3");
  EXPECT_EQ(coluna("NOTA_FISCAL"), "4711");  // first invoice of a title linked to two
  EXPECT_EQ(coluna("ENDERECO_CLIENTE_FORMATADO"), "Rua das Flores 123");
  q.Next();
  EXPECT_EQ(coluna("SEQUENCIAL_LINHA"), "000003");
  EXPECT_EQ(coluna("TOTAL_LINHAS"), "000005");
  EXPECT_EQ(coluna("NOTA_FISCAL"),
            "12346");  // no invoice: the title number up to its last separator
  EXPECT_EQ(coluna("ENDERECO_CLIENTE_FORMATADO"), "Avenida Independênci 2500");  // billing address
  EXPECT_EQ(coluna("CEP_CLIENTE"), "14025000");
  q.Close();
  q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(3));
  q.Open();
  EXPECT_EQ(coluna("DATA_VENCIMENTO"), "100227");  // due-date change: the complement's date
}

// A writer's columns are selected from the whole query flattened into one select, so that no
// other column is computed, and the rows keep the index order without a sort. Without the line
// number and the totals the instructions are walked once; asked for them, L and TOT come back.
TEST_F(Remessa, DeclaredColumnsQueryIsFlattenedAndUnsorted) {
  KAPRO_SQLITE_ONLY("the embedded database's query plan");
  const auto plano = [&](const std::vector<std::string>& colunas) {
    auto st = base.Conn->Prepare("EXPLAIN QUERY PLAN " + SqlRemessaCNAB400(colunas));
    st->SetParam("SEQUENCIAL_REMESSA", Variant(2));
    st->SetParam("CODIGO_BANCO", Variant(756));
    st->Execute();
    std::string texto;
    while (st->Next()) {
      const std::string passo = st->AsString(3);
      texto += passo + "\n";
      EXPECT_FALSE(st->AsInteger(1) == 0 && passo.starts_with("CO-ROUTINE")) << passo;
      EXPECT_EQ(passo.find("FOR ORDER BY"), std::string::npos) << passo;
    }
    return texto;
  };
  const auto vezes = [](const std::string& texto, const std::string& passo) {
    size_t n = 0;
    for (size_t p = texto.find(passo); p != std::string::npos; p = texto.find(passo, p + 1)) ++n;
    return n;
  };
  const std::string simples = plano({"UTILIZA_COBREBEMX", "NOSSO_NUMERO", "CEP_CLIENTE"});
  EXPECT_EQ(vezes(simples, "SEARCH I USING INDEX"), 1u) << simples;
  EXPECT_EQ(simples.find("MATERIALIZE L"), std::string::npos) << simples;
  EXPECT_EQ(simples.find("MATERIALIZE TOT"), std::string::npos) << simples;
  EXPECT_EQ(simples.find("SEARCH RT"), std::string::npos) << simples;  // no invoice column
  for (const char* coluna : {"SEQUENCIAL_LINHA", "VALOR_COBRANCA_SIMPLES"}) {
    const std::string totais = plano({"NOSSO_NUMERO", coluna});
    EXPECT_NE(totais.find("MATERIALIZE L"), std::string::npos) << totais;
    EXPECT_NE(totais.find("MATERIALIZE TOT"), std::string::npos) << totais;
  }
}

// Every column of the whole query, asked for alone, has the same values in the same rows: the
// columns a query without L and TOT computes on its own pass included.
TEST_F(Remessa, EachColumnAloneKeepsTheWholeQueryValues) {
  const auto linhas = [&](double remessa, int banco, std::span<const std::string> colunas) {
    auto st = base.Conn->Prepare(SqlRemessaCNAB400(colunas));
    st->SetParam("SEQUENCIAL_REMESSA", Variant(remessa));
    st->SetParam("CODIGO_BANCO", Variant(banco));
    st->Execute();
    std::vector<std::vector<std::string>> valores;
    while (st->Next()) {
      auto& linha = valores.emplace_back();
      for (int i = 0; i < st->ColumnCount(); ++i)
        linha.push_back(st->IsNull(i) ? "<null>" : st->Value(i).AsString());
    }
    return valores;
  };
  for (const auto& [remessa, banco] : {std::pair{2.0, 756}, {3.0, 756}, {4.0, 1}}) {
    const auto todas = linhas(remessa, banco, {});
    ASSERT_FALSE(todas.empty());
    auto st = base.Conn->Prepare(SqlRemessaCNAB400());
    for (int c = 0; c < st->ColumnCount(); ++c) {
      const std::vector<std::string> coluna = {st->ColumnAt(c).Name};
      if (coluna[0].find(':') != std::string::npos) continue;  // a repeated name: the first wins
      const auto sozinha = linhas(remessa, banco, coluna);
      ASSERT_EQ(sozinha.size(), todas.size()) << coluna[0];
      for (size_t l = 0; l < todas.size(); ++l)
        EXPECT_EQ(sozinha[l][0], todas[l][static_cast<size_t>(c)]) << coluna[0] << " row " << l;
    }
  }
}

// The homologation check's rows: those of the writer query where the account and species pair
// differs from the previous row's, whatever the species of each title.
TEST_F(Remessa, PairChangesAreTheRowsWhereAccountOrSpeciesChanges) {
  using Linha = std::tuple<double, double, double>;  // (instruction, title, species)
  const auto linhas = [&](const std::string& sql, double instrucao = 0) {
    data::Query q(base.Conn.get());
    q.SQL.SetText(sql);
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(2));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
    if (instrucao != 0) q.ParamByName("SEQUENCIAL_INSTRUCAO_RECEBER").SetValue(Variant(instrucao));
    std::vector<Linha> lidas;
    for (q.Open(); !q.Eof(); q.Next()) {
      lidas.emplace_back(q.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").AsFloat(),
                         q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat(),
                         q.FieldByName("ID_ESPECIE_COBRANCA").AsFloat());
    }
    return lidas;
  };
  const std::vector<std::string> colunas = {"SEQUENCIAL_INSTRUCAO_RECEBER",
                                            "SEQUENCIAL_TITULO_RECEBER", "ID_ESPECIE_COBRANCA"};
  const auto ordem = linhas(SqlRemessaCNAB400());
  ASSERT_EQ(ordem.size(), 3u);
  for (const std::vector<int>& especies : {std::vector{1, 1, 1}, {1, 2, 2}, {2, 1, 2}, {1, 1, 2}}) {
    for (size_t i = 0; i < ordem.size(); ++i) {
      base.Conn->ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = :E "
          "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
          {Variant(especies[i]), Variant(std::get<1>(ordem[i]))});
    }
    // The account is the remittance's on every row: the species alone changes the pair.
    const auto todas = linhas(SqlRemessaCNAB400(colunas));
    ASSERT_EQ(todas.size(), 3u);
    std::vector<double> esperadas;
    for (size_t i = 0; i < todas.size(); ++i)
      if (i == 0 || std::get<2>(todas[i]) != std::get<2>(todas[i - 1]))
        esperadas.push_back(std::get<0>(todas[i]));
    EXPECT_EQ(MudancasRemessa(*base.Conn, 2, 756), esperadas)
        << especies[0] << especies[1] << especies[2];
    // Each instruction's own row is the one of the whole query.
    for (const Linha& linha : todas)
      EXPECT_EQ(linhas(SqlInstrucaoRemessa(colunas), std::get<0>(linha)), std::vector{linha});
  }
}

// A rebate of a title registered in the same remittance travels with the registration and is
// left out; a rebate of a title registered elsewhere is sent.
TEST_F(Remessa, RebateOfATitleRegisteredHereIsLeftOut) {
  for (const auto& [instrucao, titulo] : {std::pair{20, 1001}, {21, 1004}}) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (:I, 2, 4, :T, "
        "SYSDATE)",
        {Variant(instrucao), Variant(titulo)});
  }
  auto st = base.Conn->Prepare(
      SqlRemessaCNAB400(std::vector<std::string>{"SEQUENCIAL_INSTRUCAO_RECEBER"}));
  st->SetParam("SEQUENCIAL_REMESSA", Variant(2));
  st->SetParam("CODIGO_BANCO", Variant(756));
  st->Execute();
  std::vector<long long> instrucoes;
  while (st->Next()) instrucoes.push_back(st->AsInteger(0));
  EXPECT_EQ(instrucoes, (std::vector<long long>{2, 3, 4, 21}));
}

TEST_F(Remessa, OneTitleGoldenAndStamped) {
  base.Conn->SetClock([] { return TDateTime(46375.5); });
  const ResultadoGeracao r = Gera(1);
  ComparaGolden(r, "cnab240_756_um_titulo.rem", 7);
  EXPECT_EQ(fs::path(r.NomeArquivo).filename(), "CB15120007.REM");
  // Date and time of the header on the 24-hour clock: midnight is 000000, not 120000.
  EXPECT_EQ(ReadAnsiLines(r.NomeArquivo)[0].substr(143, 14), "15122026000000");
  EXPECT_TRUE(Estampada(1));
  EXPECT_EQ(
      base.Conn
          ->SelectValue("SELECT NOME_ARQUIVO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1")
          .AsString(),
      r.NomeArquivo);
  EXPECT_EQ(r.Mensagens.back(), "Processo de Geração do Arquivo concluído!");
}

TEST_F(Remessa, SeveralTitlesGoldenWithTotals) {
  const ResultadoGeracao r = Gera(2);
  // Title 1001 is linked to two invoices and reaches the file once: 3 titles, 13 records.
  ComparaGolden(r, "cnab240_756_varios_titulos.rem", 13);
  const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  EXPECT_EQ(linhas[11].substr(17, 6), "000011");  // lot records
  EXPECT_EQ(linhas[11].substr(23, 23),
            "000009"
            "00000000000185049");  // simple: 9 records, 1850,49
  EXPECT_EQ(linhas[12].substr(23, 6), "000013");
}

// A title of value 0 without interest or fine, beside the others, is written whole: its rates
// are none (not set) or 0, never a division by zero. An interest or fine amount on it has no rate
// to send: the title is refused by its number and no file is written.
TEST_F(Remessa, ATitleOfValueZeroIsWrittenBesideTheOthers) {
  const std::string p =
      "7560001300010P 01"
      "0306900000000123456 "       // agency 03069-0, account 000000012345-6
      "000000019001014     "       // nosso número 19 and its check digit 0, 01, 01, 4
      "10 22"                      // wallet 1, boleto printed and sent by the company
      "12349/01       25012027"    // document number, due date
      "000000000000000"            // value 0,00
      "00000 02A04122026"          // collecting agency, species, acceptance, issue date
      "025012027000000000000000"   // no interest
      "000000000000000000000000"   // no discount
      "000000000000000"            // IOF
      "000000000000000"            // rebate
      "0000000010000000000001005"  // account 10 and title 1005
      "3000   090000000000 ";      // no protest, currency 09
  const std::string q =
      "7560001300011Q 012098765432000110JOSE DA CONCEICAO ACOUGUE E FRIGORIFICO RUA DAS FLORES "
      "123                      VILA MADALENA  01310100SAO PAULO      SP" +
      std::string(56, ' ') + "00000000000000000000000" + std::string(8, ' ');
  const std::string r =
      "7560001300012R 01"
      "000000000000000000000000"  // second discount
      "000000000000000000000000"  // third discount
      "025012027000000000000000"  // no fine
      + std::string(110, ' ') + "0000000000000000 000000000000  0" + std::string(9, ' ');
  const std::vector<std::string> golden = ReadAnsiLines(
      (fs::path(KAPRO_SOURCE_DIR) / "tests/collection/golden" / "cnab240_756_varios_titulos.rem")
          .string());
  ASSERT_EQ(golden.size(), 13u);
  std::vector<std::string> esperadas(golden.begin(), golden.begin() + 11);
  esperadas.insert(esperadas.end(), {p, q, r, golden[11], golden[12]});
  esperadas[14].replace(17, 12, "000014000012");  // 14 lot records, 12 of simple collection
  esperadas[15].replace(23, 6, "000016");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (1005, 1, 100, '12349/01', 'DM', 1, 756, 10, '19', "
      "TO_DATE('04/12/2026', 'DD/MM/YYYY'), TO_DATE('25/01/2027', 'DD/MM/YYYY'), 0)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES "
      "(22, 2, 1, 1005, TO_DATE('16/12/2026', 'DD/MM/YYYY'))");
  struct Caso {
    Variant mora, multa;
    const char* recusa;  // the refusal, or none
  };
  for (const Caso& c :
       std::initializer_list<Caso>{{Variant(), Variant(), nullptr},
                                   {Variant(0), Variant(0), nullptr},
                                   {Variant(1), Variant(),
                                    "Título 12349/01: mora diária de 1,00 sem percentual sobre o "
                                    "valor 0,00 do título"},
                                   {Variant(0), Variant(2.5),
                                    "Título 12349/01: multa de 2,50 sem percentual sobre o "
                                    "valor 0,00 do título"}}) {
    const std::string caso = c.mora.AsString() + "/" + c.multa.AsString();
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET MORA_DIARIA = :M, MULTA = :F "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 1005",
        {c.mora, c.multa});
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    if (c.recusa != nullptr) {
      try {
        Gera(2);
        ADD_FAILURE() << caso << ": written";
      } catch (const ECampoRegistro& e) {
        EXPECT_STREQ(e.what(), c.recusa) << caso;
      }
      EXPECT_FALSE(Estampada(2)) << caso;
      EXPECT_TRUE(PastaVazia()) << caso;
      continue;
    }
    const ResultadoGeracao g = Gera(2);
    ASSERT_TRUE(g.Gerada) << caso << ": " << (g.Mensagens.empty() ? "" : g.Mensagens.back());
    EXPECT_EQ(ReadAnsiLines(g.NomeArquivo), esperadas) << caso;
    fs::remove(g.NomeArquivo);
  }
}

// The month's interest rate of segment P (30 daily rates over the title's value) rounds on its
// decimals, half away from zero, as each bank's picture asks: 0,0335% a day on a title of 100,00
// is 1,005% a month, sent as 1,01 by Banco do Brasil; Sicoob rounds the daily rate first (0,03)
// and sends 0,90.
TEST_F(Remessa, MonthInterestRateRoundsOnItsDecimals) {
  struct Caso {
    double remessa, titulo;
    const char* juros;
  };
  for (const Caso& c :
       std::initializer_list<Caso>{{4, 2001, "000000000000101"}, {1, 1001, "000000000000090"}}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET MORA_DIARIA = 0.0335, VALOR = 100 "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(c.titulo)});
    const ResultadoGeracao r = Gera(c.remessa);
    ASSERT_TRUE(r.Gerada) << c.remessa << ": " << (r.Mensagens.empty() ? "" : r.Mensagens.back());
    const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
    EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "CODIGO_JUROS"), "2") << c.remessa;
    EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "JUROS"), c.juros) << c.remessa;
  }
}

// The writer adds the lot totals up as it walks the rows: the same as the query's totals for
// every kind of collection, amounts with cents the binary form does not hold exactly included.
TEST_F(Remessa, LotTotalsAreTheQueryTotalsForEveryKind) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = DECODE(MOD(SEQUENCIAL_TITULO_RECEBER, 3), 0, "
      "0.1, 1, 0.2, 1000.005)");
  for (const auto& [tipo, nome] :
       {std::pair{0, "SIMPLES"}, {4, "VINCULADA"}, {1, "CAUCIONADA"}, {2, "DESCONTADA"}}) {
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET TIPO_COBRANCA = :T WHERE ID_CARTEIRA = 1",
                       {Variant(tipo)});
    data::Query q(base.Conn.get());
    q.SQL.SetText(SqlRemessaCNAB400());
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(2));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
    q.Open();
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    const ResultadoGeracao r = Gera(2);
    ASSERT_TRUE(r.Gerada) << nome;
    const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
    const std::string& trailer = linhas[linhas.size() - 2];
    for (const char* medida : {"QTDE_", "VALOR_"}) {
      EXPECT_EQ(LerCampo(kTrailerLote240, trailer, medida + std::string(nome)),
                q.FieldByName(medida + std::string("COBRANCA_") + nome).AsString())
          << nome;
    }
  }
}

TEST_F(Remessa, InstructionsOtherThanRegistrationGolden) {
  const ResultadoGeracao r = Gera(3);
  ComparaGolden(r, "cnab240_756_alteracoes.rem", 10);
  const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  EXPECT_EQ(linhas[2].substr(15, 2), "06");
  EXPECT_EQ(linhas[2].substr(77, 8), "10022027");  // the new due date of the complement
  EXPECT_EQ(linhas[5].substr(15, 2), "02");
}

TEST_F(Remessa, BancoDoBrasilWithGuarantorGolden) {
  const ResultadoGeracao r = Gera(4);
  ComparaGolden(r, "cnab240_001_avalista.rem", 7);
}

TEST_F(Remessa, BankVariantsGolden) {
  // 133: its interest field, protest code 1 and title identification; 341 with layout 1:
  // the company's identification as the account block and its trailer zeros.
  ComparaGolden(Gera(7), "cnab240_133.rem", 7);
  ComparaGolden(Gera(8), "cnab240_341_layout1.rem", 7);
}

// Payer and company texts with line breaks, tabs, NUL and ESC reach the file as blanks: every
// record keeps its 240 characters on its own line. (The server stores no NUL in a text: there
// SOH, another control character, stands in its place.)
TEST_F(Remessa, ControlCharactersInTextsBecomeBlanks) {
  const std::string nulo = db::testing::OnServer() ? "CHR(1)" : "CHR(0)";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET ENDERECO = 'Rua das' || CHR(13) || CHR(10) || 'Flores', "
      "BAIRRO = 'Vila' || CHR(9) || 'Madalena', RAZAO_SOCIAL = 'Jose' || " +
      nulo + " || CHR(27) || 'Acougue' WHERE CODIGO_CLIENTE = 100");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorifico' || CHR(10) || 'Demo'");
  const ResultadoGeracao r = Gera(1);
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  ASSERT_EQ(linhas.size(), 7u);
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 240u) << l;
  EXPECT_EQ(LerCampo(kHeaderArquivo240, linhas[0], "NOME_EMPRESA"),
            "FRIGORIFICO DEMO              ");
  EXPECT_EQ(LerCampo(kSegmentoQ240, linhas[3], "NOME").substr(0, 12), "JOSE  ACOUGU");
  EXPECT_EQ(LerCampo(kSegmentoQ240, linhas[3], "ENDERECO").substr(0, 16), "RUA DAS  FLORES ");
  EXPECT_EQ(LerCampo(kSegmentoQ240, linhas[3], "BAIRRO"), "VILA MADALENA  ");
}

// The guarantor's name is trimmed before it is cut; a wallet whose boleto printing is not set
// sends no nosso número; a bank number stored as "." is no number.
TEST_F(Remessa, GuarantorNameAndNossoNumeroEdges) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET SACADOR_AVALISTA = '   Açúcar & Cia' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 20");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = NULL WHERE ID_CARTEIRA = 2");
  ResultadoGeracao r = Gera(4);
  ASSERT_TRUE(r.Gerada) << r.Mensagens.back();
  std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  EXPECT_EQ(LerCampo(kSegmentoQ240, linhas[3], "NOME_AVALISTA"),
            "ACUCAR & CIA" + std::string(28, ' '));
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "NOSSO_NUMERO"), std::string(20, ' '));
  // A wallet the bank prints for (0) sends the bank number, "." as none.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0 WHERE ID_CARTEIRA = 2");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '.' WHERE "
      "SEQUENCIAL_TITULO_RECEBER "
      "= 2001");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
  r = Gera(4);
  ASSERT_TRUE(r.Gerada) << r.Mensagens.back();
  linhas = ReadAnsiLines(r.NomeArquivo);
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "NOSSO_NUMERO"), "0" + std::string(19, ' '));
}

// Banco do Brasil on the FEBRABAN layout: the agency's and the account's digits, the wallet,
// the title's number and the bank's number are their first characters, not refusals.
TEST_F(Remessa, FebrabanLayoutWritesTheFirstCharactersOfItsCutFields) {
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.AGENCIA SET DIGITO = 'x9' WHERE SEQUENCIAL_AGENCIA = 2");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET DIGITO = '07' WHERE SEQUENCIAL_CONTA_CORRENTE = 20");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CARTEIRA SET IMPRIME_BOLETO = 0, CARTEIRA_IMPRESSAO = ' 17' "
      "WHERE ID_CARTEIRA = 2");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'pedido-abcdefghij/03', "
      "NUMERO_TITULO_BANCO = '12345678901234567890' WHERE SEQUENCIAL_TITULO_RECEBER = 2001");
  const ResultadoGeracao r = Gera(4);
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  ASSERT_EQ(linhas.size(), 7u);
  EXPECT_EQ(LerCampo(kHeaderArquivo240, linhas[0], "CONTA"),
            "01234X0000000987650"
            "0");
  EXPECT_EQ(LerCampo(kHeaderLote240, linhas[1], "CONTA"), "01234X0000000987650 ");
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "CONTA"), "01234X0000000987650 ");
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "NOSSO_NUMERO"), "12345678901234567   ");
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "CARTEIRA"), "0");
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[2], "NUMERO_DOCUMENTO"), "PEDIDO-ABCDEFGH");
}

// A rebate given in the remittance that registers the title reaches the bank on the
// registration, added to the title's own; its own row stays out of the file.
TEST_F(Remessa, RebateGivenWithTheRegistrationIsSentOnIt) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES "
      "(20, 2, 4, 1002, SYSDATE, '1.234,50')");
  const ResultadoGeracao r = Gera(2);
  ASSERT_TRUE(r.Gerada) << r.Mensagens.back();
  const std::vector<std::string> linhas = ReadAnsiLines(r.NomeArquivo);
  ASSERT_EQ(linhas.size(), 13u);
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[5], "NUMERO_DOCUMENTO").substr(0, 8), "12346/01");
  // 10,00 of the title and 1.234,50 given in this remittance.
  EXPECT_EQ(LerCampo(kSegmentoP240, linhas[5], "ABATIMENTO"), "000000000124450");
}

// A rebate whose complement is not an amount stops the generation naming the title.
TEST_F(Remessa, RebateThatIsNotAnAmountNamesTheTitle) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES "
      "(20, 3, 4, 1002, SYSDATE, '12.34.5')");
  try {
    Gera(3);
    FAIL() << "a rebate that is not an amount";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Título 12346/01: o complemento \"12.34.5\" da instrução não é um valor"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(Estampada(3));
  EXPECT_TRUE(PastaVazia());
}

// Whatever writer hands over a file, a record of another width or split by a line break stops
// the generation before anything is written.
TEST_F(Remessa, AFileWithASplitRecordIsNotWritten) {
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET REMESSA_COBRANCA_ELETRONICA = 'teste_quebrado'");
  EXPECT_THROW(Gera(1), ECampoRegistro);
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());
}

TEST_F(Remessa, WriterNotFoundLeavesTheRemittanceOpen) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET REMESSA_COBRANCA_ELETRONICA = "
      "'ex_gera_remessa_cobranca_CNAB240'");
  const ResultadoGeracao r = Gera(1);
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(), "Não foi possível gerar o arquivo de remessa!");
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());
}

TEST_F(Remessa, RefusedLayoutLeavesNoFileAndNoStamp) {
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET LAYOUT_REMESSA = 2");
  const ResultadoGeracao r = Gera(1);
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(), "Layout não disponível para o Banco informado.");
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());
}

TEST_F(Remessa, BadDataIsRefusedAndLeavesTheRemittanceAsItWas) {
  // A payer without address.
  try {
    Gera(5);
    FAIL() << "a payer without address must stop generation";
  } catch (const ECampoRegistro& e) {
    EXPECT_NE(std::string(e.what()).find("Título 12348/01"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(Estampada(5));
  EXPECT_TRUE(PastaVazia());
  // An instruction without translation for the bank.
  ResultadoGeracao r = Gera(6);
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(),
            "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de "
            "Cobrança para o Banco 756. Por favor verifique!\n9-Protestar");
  // A number that does not fit its field names the title and the field.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 1234567890123.45 WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 1001");
  try {
    Gera(1);
    FAIL() << "an amount longer than its field must stop generation";
  } catch (const ECampoRegistro& e) {
    // The amount itself, not the picture's "#" signs.
    EXPECT_STREQ(e.what(),
                 "Título 12345/01: Valor 1.234.567.890.123,45 não cabe no campo VALOR (15 "
                 "posições)");
  }
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());
}

// The checks of the instructions' codes and of the titles' homologation run beside the writer's
// walk: where they meet the writer's refusal or a folder problem, their message is still the
// only one, nothing is written and the remittance stays open.
TEST_F(Remessa, TheInstructionChecksWinOverWhatTheWriterMeets) {
  const std::string semCodigo =
      "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de "
      "Cobrança para o Banco 756. Por favor verifique!\n9-Protestar";
  const std::string naoHomologada =
      "Não foi possível Gerar a Remessa porque ela contém títulos da Espécie de Cobrança \n"
      "1 - Boleto Sicoob,\nnão homologada para esta Conta Corrente! Por favor, exclua os "
      "títulos destacados em vermelho ou verifique\nos Parametros de Cobrança!";
  const std::string codigo9 =
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (20, 2, 9, 1001, "
      "TO_DATE('16/12/2026', 'DD/MM/YYYY'))";
  const std::string grande =
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 1234567890123.45 WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 1002";
  const std::string homologacao =
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET HOMOLOGACAO = 0 WHERE SEQUENCIAL_TITULO_RECEBER = 1002";
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;
    bool semPasta;
    std::string mensagem;
    std::vector<double> instrucoes;
  };
  const Caso casos[] = {
      {"code only", {codigo9}, false, semCodigo, {20}},
      {"code and an amount too long", {codigo9, grande}, false, semCodigo, {20}},
      {"code and no folder", {codigo9}, true, semCodigo, {20}},
      {"species and an amount too long", {homologacao, grande}, false, naoHomologada, {3}},
      {"code and species", {codigo9, homologacao}, false, semCodigo, {20}},
  };
  for (const Caso& caso : casos) {
    teste::BaseCobranca propria("kapro-cobranca-verificacoes");
    for (const std::string& sql : caso.sql) propria.Conn->ExecSQL(sql);
    OpcoesGeracao opcoes;
    opcoes.Pasta = caso.semPasta ? propria.Pasta / "nao-existe" : propria.Saida;
    opcoes.Resolvedor = Exportadas;
    const ResultadoGeracao r = GeraArquivoRemessa(*propria.Conn, 2, opcoes);
    EXPECT_FALSE(r.Gerada) << caso.nome;
    EXPECT_EQ(r.Mensagens, std::vector<std::string>{caso.mensagem}) << caso.nome;
    EXPECT_EQ(r.InstrucoesAdvertencia, caso.instrucoes) << caso.nome;
    EXPECT_TRUE(propria.Conn
                    ->SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA "
                                  "WHERE SEQUENCIAL_REMESSA = 2")
                    .IsNull())
        << caso.nome;
    EXPECT_TRUE(fs::is_empty(propria.Saida)) << caso.nome;
  }
}

TEST_F(Remessa, FolderProblemsLeaveTheRemittanceAsItWas) {
  OpcoesGeracao opcoes;
  opcoes.Resolvedor = Exportadas;
  opcoes.Pasta = base.Pasta / "nao-existe";
  ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, 1, opcoes);
  EXPECT_EQ(r.Mensagens.back(),
            "Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente");
  EXPECT_FALSE(Estampada(1));
  // A prefix that would leave the folder.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET PREFIXO_REMESSA = '../CB' WHERE CODIGO_BANCO = 756");
  EXPECT_THROW(Gera(1), Exception);
  EXPECT_FALSE(Estampada(1));
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET PREFIXO_REMESSA = 'CB' WHERE CODIGO_BANCO = 756");
  // A file that cannot be written: a folder stands where it would go.
  fs::create_directory(base.Saida / "CB15120007.REM");
  EXPECT_THROW(Gera(1), Exception);
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(fs::is_empty(base.Saida / "CB15120007.REM"));
  fs::remove(base.Saida / "CB15120007.REM");
  EXPECT_TRUE(PastaVazia());
}

TEST_F(Remessa, AFailedStampRemovesTheFile) {
  db::testing::FalhaAoEscrever(*base.Conn, "TR_FALHA", "KAPRO_FIN.REMESSA", "UPDATE");
  try {
    Gera(1);
    ADD_FAILURE() << "generated";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("falha injetada"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());
}

TEST_F(Remessa, OutsideBoletoComponentAccounts) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  ResultadoGeracao r = Gera(1);  // the substitute in place refuses
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(),
            "Esta conta corrente gera remessas pelo componente externo de boletos, que não está "
            "instalado.");
  EXPECT_FALSE(Estampada(1));
  EXPECT_TRUE(PastaVazia());

  struct Componente : IComponenteBoleto {
    bool GeraRemessa(TInterfaceRemessa& form) override {
      ++chamadas;
      valor = form.qryRemessaCNAB400.FieldByName("VALOR").AsString();  // unformatted for it
      reivindicada = estampada();
      WriteAnsiLines(form.nome_arquivo, {"COMPONENTE"});
      return true;
    }
    std::function<bool()> estampada;
    int chamadas = 0;
    bool reivindicada = false;
    std::string valor;
  } componente;
  componente.estampada = [this] { return Estampada(1); };
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Saida;
  opcoes.Componente = &componente;
  r = GeraArquivoRemessa(*base.Conn, 1, opcoes);
  EXPECT_TRUE(r.Gerada);
  EXPECT_EQ(componente.valor, "1500,5");
  EXPECT_TRUE(componente.reivindicada) << "the component wrote before the remittance was claimed";
  EXPECT_TRUE(Estampada(1));

  // Another desk generates it while this one confirms the file's name: the component does not
  // run, and the other desk's file stays as it wrote it.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = 1");
  fs::remove(r.NomeArquivo);
  opcoes.EscolheNome = [&](const std::string& pasta, std::string& nome) {
    WriteFileBytes(fs::path(pasta) / nome, "OUTRA");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = SYSDATE WHERE SEQUENCIAL_REMESSA = 1");
    return true;
  };
  r = GeraArquivoRemessa(*base.Conn, 1, opcoes);
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(componente.chamadas, 1);
  ASSERT_FALSE(r.Mensagens.empty());
  EXPECT_NE(r.Mensagens.back().find("gerada em outra estação"), std::string::npos);
  ASSERT_EQ(std::distance(fs::directory_iterator(base.Saida), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadFileBytes(fs::directory_iterator(base.Saida)->path()), "OUTRA");
}

TEST_F(Remessa, AGeneratedRemittanceIsNotGeneratedTwice) {
  ASSERT_TRUE(Gera(1).Gerada);
  const ResultadoGeracao r = Gera(1);
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(),
            "Esta remessa já foi gerada. Desfaça a remessa para gerá-la novamente.");
}

}  // namespace
}  // namespace kapro
