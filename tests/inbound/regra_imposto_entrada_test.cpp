// The entry-tax rule lookups on a fresh database: the best level wins for each tax, validity by
// whole days, the not-found array, the automatic-tax switch, and a table that cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/datetime.h"
#include "database/loader.h"
#include "inbound/forms/U_MsgRegraNaoLocalizada.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "inbound/regra_imposto_entrada.h"
#include "platform/data/query.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::entrada {
namespace {

namespace fs = std::filesystem;

// Exercises the rule lookups, the rules view, the rules screen and the missing-rule notice against
// rows seeded here, each known by a fixed id. ICMS rules are 1 to 7, IPI 11 to 13 and PIS/COFINS
// 21 to 25, so a wrong id in a failure also tells which row won. The fixture inserts these rows
// into a new database for each test, and the lookups return an array whose element 0 is that id.
// Categories, states and dates overlap on purpose, so a row added to category 1 can change the
// winner in several tests.
const char* const kRegras[] = {
    // ICMS, category 1, SP to MS. 1 is the fallback; 5 ended on 10/03, 6 starts on 21/03.
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, CODIGO_NATUREZA_OPERACAO, "
    "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CREDITA_ICMS) VALUES (1, 1, 'SP', 'MS', 2101, '000', "
    "12, 1)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
    "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
    "ALIQUOTA_REDUCAO, CREDITA_ICMS, CREDITA_ICMS_ST, CREDITA_DIFERENCIAL_ALIQUOTA, "
    "ALIQUOTA_DESTINO, DIFAL_FORMA_CALCULO) VALUES (2, 1, 'SP', 'MS', 2, 7, 2401, '020', 12, "
    "33.33, 1, 0, 1, 100, 'D')",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, ENQUADRAMENTO_ESTABELECIMENTO, "
    "ID_CLASSIFICACAO_FISCAL) VALUES (3, 1, 'SP', 'MS', 1, 7)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO) VALUES (4, 2, 'SP', 'MS')",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
    "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, DATA_FINAL) VALUES (5, 1, 'SP', "
    "'MS', 2, 1, 7, TO_DATE('10/03/2026 00:00', 'DD/MM/YYYY HH24:MI'))",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
    "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, DATA_INICIAL) VALUES (6, 1, 'SP', "
    "'MS', 2, 1, 7, TO_DATE('21/03/2026 23:00', 'DD/MM/YYYY HH24:MI'))",
    // Importers, ad rem fuel CST 015, valid through 20/03 (stored at midnight).
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
    "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, CODIGO_SITUACAO_TRIBUTARIA, "
    "ALIQUOTA, ALIQUOTA_AD_REM_ICMS_RET_ANT, DATA_FINAL) VALUES (7, 1, 'SP', 'MS', 4, 0, 0, "
    "'015', 1.12, 1.05, TO_DATE('20/03/2026', 'DD/MM/YYYY'))",
    // IPI, category 1.
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE, "
    "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CREDITA_IPI, DEBITA_IPI) VALUES (11, 1, 7, 10, '00', "
    "5, 1, 0)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE) VALUES (12, 1, 7, 20)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
    "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (13, 1)",
    // PIS/COFINS, category 1.
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL) VALUES (21, 1, 7)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ENQUADRAMENTO_ESTABELECIMENTO, "
    "ID_ENTIDADE, CODIGO_BASE_CREDITO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, "
    "ALIQUOTA_COFINS, CREDITA_PIS, CREDITA_COFINS) VALUES (22, 1, 7, 1, 10, '01', '50', 1.65, "
    "7.6, 1, 1)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ENQUADRAMENTO_ESTABELECIMENTO, "
    "ID_ENTIDADE) VALUES (23, 1, 7, 1, 0)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ENQUADRAMENTO_ESTABELECIMENTO, "
    "ID_ENTIDADE) VALUES (24, 1, 7, 0, 40)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (25, 1)",
};

// What the rules view joins.
const char* const kCadastros[] = {
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) "
    "VALUES (1, 'COMPRA DE COMBUSTIVEIS')",
    "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES (7, "
    "'27101259')",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "TRIBUTACAO_MONOFASICA) VALUES ('015', 1)",
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
    "TRIBUTACAO_MONOFASICA) VALUES ('020', 0)",
    "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE, "
    "SITUACAO) VALUES (100, 'DISTRIBUIDORA PAULISTA SA', '12345678000195', 'SP', 10, 'A')",
};

// A moment in March 2026, the month the dated seed rules turn on. The hour is added as a fraction
// of a day: Dia(20, 18) is 20/03 plus 0.75.
TDateTime Dia(int dia, int hora = 0) {
  return EncodeDate(2026, 3, dia) + EncodeTime(hora, 0, 0, 0).Value;
}

// googletest builds a new fixture for each TEST_F, so a test may delete rules, change the
// configuration or drop a table without disturbing the others.
class RegraImpostoEntrada : public ::testing::Test {
 public:
  RegraImpostoEntrada() {
    // The process id keeps apart test programs running at the same time, and the counter keeps
    // apart fixtures within one process, so no two share a folder.
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-regra-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    // The string returned here, not the plain file path, is what the database is both created and
    // opened with; the two calls must get the same one.
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "base.db").string(), servidor_);
    database::testing::CreateTestDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    // Set before the first statement, so the seeding and every lookup run as this user and
    // company.
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    // Rules go in before the records they refer to, and rule 4 names category 2, which kCadastros
    // does not register. The seeding therefore depends on the test database accepting such
    // references.
    for (const char* sql : kRegras) conn_->ExecSQL(sql);
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
  }
  ~RegraImpostoEntrada() override {
    // The connection goes first, then the server object it may depend on, and the folder with the
    // database file last.
    conn_.reset();
    servidor_.reset();
    std::error_code e;
    // The overload with an error code does not throw when the folder cannot be removed; an
    // exception leaving a destructor would end the whole test program.
    fs::remove_all(pasta_, e);
  }
  // The id of the rule found, 0 when none.
  static double Id(const TRetornaRegra& r) { return RegraEncontrada(r) ? r[0].AsFloat() : 0; }

  // The row the rules view's statement `sql` shows for `id`; empty when none.
  std::map<std::string, Variant> Visualiza(const char* sql, const char* parametro, double id) {
    // The parameter name differs by tax, so the caller passes it along with the matching
    // statement.
    auto st = conn_->Prepare(sql);
    st->SetParam(parametro, Variant(id));
    st->Execute();
    // Keyed by the column name as the statement reports it. Reading an absent name with [] yields
    // a default Variant instead of failing, so a test expecting an empty value must spell the
    // column exactly.
    std::map<std::string, Variant> linha;
    if (st->Next())
      for (int i = 0; i < st->ColumnCount(); ++i) linha[st->ColumnAt(i).Name] = st->Value(i);
    // An id must give at most one row; a join that multiplied the rule would fail here.
    EXPECT_FALSE(st->Next());
    st->Close();
    return linha;
  }

  fs::path pasta_;
  // Declared before conn_ because members are destroyed in reverse order: if the constructor
  // throws after the connection is open, the connection still closes before this object goes.
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
};

// First case traced: on 20/03 with nature 2, framing 1 and classification 7, rules 1, 2 and 3 all
// fit. Rule 2 fixes nature and classification, rule 3 framing and classification, rule 1 nothing,
// so 2 wins. With nature 3, rule 2 drops out and 3 wins; with classification 9 and framing 2 only
// the fallback 1 is left.
TEST_F(RegraImpostoEntrada, IcmsEscolheONivelMaisBaixoEmVigencia) {
  struct Caso {
    int categoria;
    const char* origem;
    int natureza, enquadramento, classificacao;
    TDateTime entrada;
    double regra;
  } casos[] = {
      // nature given, framing empty (3) beats nature empty, framing given (4); 5 and 6 are out.
      {1, "SP", 2, 1, 7, Dia(20, 10), 2},
      {1, "SP", 3, 1, 7, Dia(20), 3},
      {1, "SP", 3, 2, 9, Dia(20), 1},
      // The last day of a rule still applies, whatever the time of day.
      {1, "SP", 4, 1, 9, Dia(20, 18), 7},
      {1, "SP", 4, 1, 9, Dia(21), 1},
      // The first day of a rule applies although it starts later that day.
      {1, "SP", 2, 1, 7, Dia(21, 8), 6},
      {1, "SP", 2, 1, 7, Dia(10, 23), 5},
      // Rules of other categories and states never match.
      {3, "SP", 2, 1, 7, Dia(20), 0},
      {1, "RJ", 2, 1, 7, Dia(20), 0},
  };
  for (const Caso& c : casos) {
    // The destination is fixed at MS, as in all the seed ICMS rules, so only the origin state
    // varies between cases.
    const TRetornaRegra r =
        buscaRegraImpostoEntradaICMS(*conn_, c.categoria, c.origem, "MS", c.natureza,
                                     c.enquadramento, c.classificacao, c.entrada);
    EXPECT_EQ(Id(r), c.regra) << c.categoria << c.origem << c.natureza << c.enquadramento
                              << c.classificacao << " " << c.entrada.Value;
    // The array's length also tells the outcome: all the agreed elements for a rule found, a
    // single one when none applies.
    EXPECT_EQ(r.size(), c.regra ? size_t{kIcmsElementos} : size_t{1});
  }
}

TEST_F(RegraImpostoEntrada, IcmsDevolveAsColunasNaOrdemCombinada) {
  const TRetornaRegra r = buscaRegraImpostoEntradaICMS(*conn_, 1, "SP", "MS", 2, 1, 7, Dia(20));
  // Stops the test before the indexing below, since a not-found array has one element and the
  // later positions would lie past its end.
  ASSERT_EQ(r.size(), size_t{kIcmsElementos});
  EXPECT_EQ(r[1].AsInteger(), 1);
  EXPECT_EQ(r[2].AsString(), "SP");
  EXPECT_EQ(r[3].AsString(), "MS");
  // The CFOP element comes from the rule's CODIGO_NATUREZA_OPERACAO, 2401 in rule 2.
  EXPECT_DOUBLE_EQ(r[kIcmsCfop].AsFloat(), 2401);
  EXPECT_EQ(r[kIcmsCst].AsString(), "020");
  EXPECT_DOUBLE_EQ(r[kIcmsAliquota].AsFloat(), 12);
  EXPECT_DOUBLE_EQ(r[kIcmsReducao].AsFloat(), 33.33);
  // Rule 2 is stored without this value, and the lookup passes the Null on instead of turning it
  // into 0.
  EXPECT_TRUE(r[kIcmsStMva].IsNull());
  EXPECT_EQ(r[kIcmsCredita].AsInteger(), 1);
  EXPECT_EQ(r[kIcmsCreditaSt].AsInteger(), 0);
  EXPECT_EQ(r[kIcmsCreditaDifal].AsInteger(), 1);
  // CST 020 is not an ad rem one, so the rate of 12 stays in the ordinary rate element and this
  // one is 0.
  EXPECT_DOUBLE_EQ(r[kIcmsAdRemRetencao].AsFloat(), 0);
  EXPECT_DOUBLE_EQ(r[kIcmsPercentualDestino].AsFloat(), 100);
  // CST 015 carries its rate as the ad rem retention rate.
  const TRetornaRegra adRem = buscaRegraImpostoEntradaICMS(*conn_, 1, "SP", "MS", 4, 0, 0, Dia(1));
  // Rule 7 has an end date but no start date, so it already applies on 01/03.
  ASSERT_EQ(Id(adRem), 7);
  EXPECT_DOUBLE_EQ(adRem[kIcmsAdRemRetencao].AsFloat(), 1.12);
  // The two ad rem rates have separate sources: 1.12 is the rule's ALIQUOTA, 1.05 its
  // ALIQUOTA_AD_REM_ICMS_RET_ANT.
  EXPECT_DOUBLE_EQ(adRem[kIcmsAdRemRetido].AsFloat(), 1.05);
  EXPECT_TRUE(adRem[kIcmsMotivoAdRem].IsNull());
}

TEST_F(RegraImpostoEntrada, IpiEPisCofinsPorNivel) {
  // Entity 10 has its own rule, 11. Classification 9 has none, so the general rule 13 answers.
  // Category 2 has no IPI rule at all, and the general rule of category 1 does not stand in for
  // it.
  struct Ipi {
    int categoria, classificacao, entidade;
    double regra;
  } ipi[] = {
      {1, 7, 10, 11},
      {1, 9, 10, 13},
      {2, 7, 10, 0},
  };
  for (const Ipi& c : ipi)
    EXPECT_EQ(
        Id(buscaRegraImpostoEntradaIPI(*conn_, c.categoria, c.classificacao, c.entidade, Dia(20))),
        c.regra)
        << c.categoria << " " << c.classificacao << " " << c.entidade;
  // Without a rule of its own, the entity takes either rule of the classification.
  const double outra = Id(buscaRegraImpostoEntradaIPI(*conn_, 1, 7, 30, Dia(20)));
  // Rules 11 and 12 both belong to other entities and rank equally for entity 30, so either is
  // accepted; the general rule 13 must not win while they exist.
  EXPECT_TRUE(outra == 11 || outra == 12) << outra;
  const TRetornaRegra r = buscaRegraImpostoEntradaIPI(*conn_, 1, 7, 10, Dia(20));
  ASSERT_EQ(r.size(), size_t{kIpiElementos});
  EXPECT_EQ(r[kIpiCst].AsString(), "00");
  EXPECT_DOUBLE_EQ(r[kIpiAliquota].AsFloat(), 5);
  EXPECT_EQ(r[kIpiCredita].AsInteger(), 1);
  EXPECT_EQ(r[kIpiDebita].AsInteger(), 0);

  // All cases use category 1. Entity 30 with framing 1 takes 23, which fixes only the framing;
  // with framing 2 it drops to 21, which fixes only the classification. Entity 40 with framing 2
  // takes 24, whose framing is stored as 0 and so does not restrict it.
  struct Pis {
    int classificacao, enquadramento, entidade;
    double regra;
  } pis[] = {
      {7, 1, 10, 22},
      // Entity stored as 0 is empty at level 2.
      {7, 1, 30, 23},
      {7, 2, 40, 24},
      {7, 2, 30, 21},
      // Entity 0 matches a rule whose entity is Null at level 1.
      {7, 0, 0, 21},
      {9, 1, 10, 25},
  };
  for (const Pis& c : pis)
    EXPECT_EQ(Id(buscaRegraImpostoEntradaPISCOFINS(*conn_, 1, c.classificacao, c.enquadramento,
                                                   c.entidade, Dia(20))),
              c.regra)
        << c.classificacao << " " << c.enquadramento << " " << c.entidade;
  const TRetornaRegra p = buscaRegraImpostoEntradaPISCOFINS(*conn_, 1, 7, 1, 10, Dia(20));
  ASSERT_EQ(p.size(), size_t{kPisElementos});
  EXPECT_EQ(p[kPisBaseCredito].AsString(), "01");
  EXPECT_EQ(p[kPisCst].AsString(), "50");
  EXPECT_DOUBLE_EQ(p[kPisAliquotaPis].AsFloat(), 1.65);
  EXPECT_DOUBLE_EQ(p[kPisAliquotaCofins].AsFloat(), 7.6);
  EXPECT_EQ(p[kPisCreditaPis].AsInteger(), 1);
  EXPECT_EQ(p[kPisCreditaCofins].AsInteger(), 1);
  // Category 5 has no rules, and the general rule 25 belongs to category 1, so the result is the
  // one-element array.
  EXPECT_EQ(buscaRegraImpostoEntradaPISCOFINS(*conn_, 5, 7, 1, 10, Dia(20)).size(), size_t{1});
}

// One rule per level for the same item: each one removed gives way to the next level down,
// whatever holds the empty columns (Null or 0); a rule out of its period is never taken.
TEST_F(RegraImpostoEntrada, CadaNivelCedeAoSeguinte) {
  // The rows stand in order of precedence, 801 for level 1 down to 808 for level 8. A rule with
  // nature and classification (803) comes before one with framing and classification (804), and
  // nature alone (805) before classification alone (806). The values are SQL text so that a column
  // can hold either NULL or 0.
  struct Regra {
    int id;
    const char *natureza, *enquadramento, *classificacao;
  } icms[] = {
      {801, "1", "2", "5"},    {802, "1", "2", "NULL"},       {803, "1", "0", "5"},
      {804, "NULL", "2", "5"}, {805, "1", "0", "0"},          {806, "NULL", "NULL", "5"},
      {807, "0", "2", "NULL"}, {808, "NULL", "NULL", "NULL"},
  };
  // No seed rule uses category 8 or the destination PR, so only the rows added here compete.
  for (const Regra& r : icms)
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
        "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL) VALUES (" +
        std::to_string(r.id) + ", 8, 'SP', 'PR', " + r.natureza + ", " + r.enquadramento + ", " +
        r.classificacao + ")");
  // Rule 800 has the same full key as 801 but ended on 19/03, the day before the lookups. If its
  // period were ignored, it would keep winning once 801 is deleted.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
      "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
      "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, DATA_FINAL) VALUES (800, 8, 'SP', "
      "'PR', 1, 2, 5, TO_DATE('19/03/2026', 'DD/MM/YYYY'))");
  // The current row must win while all the lower levels are still stored; deleting it then exposes
  // the next one. The array order is therefore part of the test.
  for (const Regra& r : icms) {
    EXPECT_EQ(Id(buscaRegraImpostoEntradaICMS(*conn_, 8, "SP", "PR", 1, 2, 5, Dia(20))), r.id);
    conn_->ExecSQL(
        "DELETE FROM KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS WHERE "
        "ID_PARAMETRO_IMP_ENT_ICMS = " +
        std::to_string(r.id));
  }
  // Only the expired rule 800 is left, and it counts as no rule.
  EXPECT_EQ(Id(buscaRegraImpostoEntradaICMS(*conn_, 8, "SP", "PR", 1, 2, 5, Dia(20))), 0);

  // IPI: the entity's own rule, then another entity's of the classification, then the general.
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE) VALUES (811, 8, 5, "
        "30)",
        "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE) VALUES (812, 8, 5, "
        "77)",
        "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE) VALUES (813, 8, 0, "
        "30)",
        "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, ID_CLASSIFICACAO_FISCAL, ID_ENTIDADE, DATA_INICIAL) VALUES "
        "(810, 8, 5, 30, TO_DATE('21/03/2026', 'DD/MM/YYYY'))"})
    conn_->ExecSQL(sql);
  // Rule 813 names the requested entity but has classification 0, and still yields to 812, which
  // has the right classification and another entity. Rule 810 would match exactly, but it starts
  // on 21/03 and the lookup is at 23:00 on 20/03.
  for (int id : {811, 812, 813}) {
    EXPECT_EQ(Id(buscaRegraImpostoEntradaIPI(*conn_, 8, 5, 30, Dia(20, 23))), id);
    conn_->ExecSQL("DELETE FROM KAPRO_FIS.PARAMETRO_IMP_ENT_IPI WHERE ID_PARAMETRO_IMP_ENT_IPI = " +
                   std::to_string(id));
  }
  // With the three deleted, only rule 810 remains, one hour short of its first day.
  EXPECT_EQ(Id(buscaRegraImpostoEntradaIPI(*conn_, 8, 5, 30, Dia(20, 23))), 0);
}

// Three states are checked in turn: no configuration row, a row without a start date, and a row
// with one. Only the last switches the automatic tax on.
TEST_F(RegraImpostoEntrada, ImpostoAutomaticoSegueAConfiguracao) {
  EXPECT_FALSE(usaImpostoEntradaAutomatico(*conn_));
  EXPECT_TRUE(inicioImpostoEntradaAutomatico(*conn_).IsNull());
  conn_->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (CODIGO_PAIS_EMPRESA) VALUES (1058)");
  EXPECT_FALSE(usaImpostoEntradaAutomatico(*conn_));
  EXPECT_TRUE(inicioImpostoEntradaAutomatico(*conn_).IsNull());
  // Without a WHERE clause, this changes the single configuration row inserted above.
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/03/2026', "
      "'DD/MM/YYYY')");
  EXPECT_TRUE(usaImpostoEntradaAutomatico(*conn_));
  EXPECT_DOUBLE_EQ(inicioImpostoEntradaAutomatico(*conn_).AsFloat(), Dia(1).Value);
}

TEST_F(RegraImpostoEntrada, VisualizacaoMostraARegraGuardada) {
  auto icms = Visualiza(kSqlVisualizaRegraICMS, "id_parametro_imp_ent_icms", 2);
  ASSERT_FALSE(icms.empty());
  EXPECT_EQ(icms["SELECIONADO"].AsInteger(), 0);
  EXPECT_EQ(icms["DESCRICAO_CATEGORIA_ENTRADA"].AsString(), "COMPRA DE COMBUSTIVEIS");
  EXPECT_EQ(icms["DESCRICAO_NATUREZA"].AsString(), "Fabricante");
  // Rule 2 leaves the framing out, so its description is an empty text.
  EXPECT_EQ(icms["DESCRICAO_ENQUADRAMENTO"].AsString(), "");
  EXPECT_EQ(icms["CODIGO_NCM"].AsString(), "27101259");
  EXPECT_EQ(icms["DESCRICAO_DIFAL_FORMA_CALCULO"].AsString(), "Base Dupla (Por Dentro)");
  EXPECT_EQ(icms["TRIBUTACAO_MONOFASICA"].AsString(), "Não");
  // Rule 2 stores no reason for the ad rem reduction, yet the view shows 9, "Outros". The lookup
  // behaves differently: for rule 7, which also stores none, it returns Null.
  EXPECT_EQ(icms["MOTIVO_REDUCAO_AD_REM"].AsInteger(), 9);
  EXPECT_EQ(icms["DESC_MOTIVO_REDUCAO_AD_REM"].AsString(), "Outros");
  EXPECT_DOUBLE_EQ(icms["ALIQUOTA_DESTINO"].AsFloat(), 100);
  // A monophasic CST, no DIFAL form, no destination share.
  icms = Visualiza(kSqlVisualizaRegraICMS, "id_parametro_imp_ent_icms", 7);
  EXPECT_EQ(icms["DESCRICAO_NATUREZA"].AsString(), "Importador");
  // Rule 7 has no DIFAL form, and the view describes that as the single base; rule 2's 'D' gives
  // the double one.
  EXPECT_EQ(icms["DESCRICAO_DIFAL_FORMA_CALCULO"].AsString(), "Base Única (Por Fora)");
  EXPECT_EQ(icms["TRIBUTACAO_MONOFASICA"].AsString(), "Sim");
  EXPECT_DOUBLE_EQ(icms["ALIQUOTA_DESTINO"].AsFloat(), 0);
  EXPECT_DOUBLE_EQ(icms["ALIQUOTA_AD_REM_ICMS_RET_ANT"].AsFloat(), 1.05);
  // Id 0, and a rule whose category is missing, show nothing.
  EXPECT_TRUE(Visualiza(kSqlVisualizaRegraICMS, "id_parametro_imp_ent_icms", 0).empty());
  // Rule 4 exists, but its category 2 is not registered, and the view drops a rule without its
  // category.
  EXPECT_TRUE(Visualiza(kSqlVisualizaRegraICMS, "id_parametro_imp_ent_icms", 4).empty());

  // The rule stores only entity 10; the name and CGC come from supplier 100, which carries that
  // entity.
  auto ipi = Visualiza(kSqlVisualizaRegraIPI, "id_parametro_imp_ent_ipi", 11);
  EXPECT_EQ(ipi["RAZAO_SOCIAL"].AsString(), "DISTRIBUIDORA PAULISTA SA");
  EXPECT_EQ(ipi["CGC"].AsString(), "12345678000195");
  EXPECT_EQ(ipi["CODIGO_NCM"].AsString(), "27101259");
  EXPECT_TRUE(Visualiza(kSqlVisualizaRegraIPI, "id_parametro_imp_ent_ipi", 13)["RAZAO_SOCIAL"]
                  .IsNullOrEmpty());

  // Rule 24 stores framing 0 and rule 21 leaves it out; both must show an empty description.
  struct {
    double regra;
    const char* enquadramento;
  } pis[] = {{22, "Pessoa Jurídica"}, {24, ""}, {21, ""}};
  for (const auto& c : pis)
    EXPECT_EQ(Visualiza(kSqlVisualizaRegraPISCOFINS, "id_parametro_imp_ent_piscofins",
                        c.regra)["DESCRICAO_ENQUADRAMENTO"]
                  .AsString(),
              c.enquadramento)
        << c.regra;
}

TEST(RegraNaoLocalizada, TextosDaNaturezaEDoEnquadramento) {
  // Codes 0 and 5 lie just outside the known range of 1 to 4 and give an empty text rather than an
  // error.
  const char* naturezas[] = {"", "Distribuidor", "Fabricante", "Operador Logístico", "Importador",
                             ""};
  for (int n = 0; n <= 5; ++n) EXPECT_EQ(DescricaoNaturezaEstabelecimento(n), naturezas[n]);
  // The same code means different things for the two taxes: 1 has a text only for ICMS and 2 only
  // for PIS/COFINS, so the two functions cannot replace each other.
  EXPECT_EQ(DescricaoEnquadramentoICMS(1), "Consumidor");
  EXPECT_EQ(DescricaoEnquadramentoICMS(2), "");
  EXPECT_EQ(DescricaoEnquadramentoPISCOFINS(2), "Simples Nacional");
  EXPECT_EQ(DescricaoEnquadramentoPISCOFINS(1), "");
  EXPECT_EQ(DescricaoEnquadramentoPISCOFINS(3), "");
}

// Each showing re-reads the rules by the ids it was given, with the view's formats.
TEST_F(RegraImpostoEntrada, TelaDeRegrasReleAsRegrasDoItem) {
  // Qt needs its application object before any widget is created, so this comes before the form.
  EnsureQtApp();
  TF_Nota_Entrada_Detalhe_Item_RegrasImposto tela(*conn_);
  // The ids must be set before FormShow, which reads the rules by them.
  tela.vID_ParametroICMS = 2;
  tela.vID_ParametroIPI = 11;
  tela.vID_ParametroPISCOFINS = 22;
  tela.FormShow();
  // Each field has its own format: the ICMS rate shows four decimals, the reduction and the COFINS
  // rate two, all with a decimal comma.
  EXPECT_EQ(tela.Q_ICMS.FieldByName("ALIQUOTA").DisplayText(), "12,0000");
  EXPECT_EQ(tela.Q_ICMS.FieldByName("ALIQUOTA_REDUCAO").DisplayText(), "33,33");
  EXPECT_EQ(tela.Q_IPI.FieldByName("RAZAO_SOCIAL").AsString(), "DISTRIBUIDORA PAULISTA SA");
  EXPECT_EQ(tela.Q_PISCOFINS.FieldByName("ALIQUOTA_COFINS").DisplayText(), "7,60");
  // The same form is shown again with other ids. Id 0 stands for no rule, so the IPI query must
  // come back empty instead of keeping rule 11 from the first showing.
  tela.vID_ParametroICMS = 7;
  tela.vID_ParametroIPI = 0;
  tela.vID_ParametroPISCOFINS = 21;
  tela.FormShow();
  EXPECT_EQ(tela.Q_ICMS.FieldByName("ID_PARAMETRO_IMP_ENT_ICMS").AsInteger(), 7);
  EXPECT_EQ(tela.Q_ICMS.FieldByName("DATA_FINAL").DisplayText(), "20/03/2026 00:00");
  EXPECT_TRUE(tela.Q_IPI.IsEmpty());
  EXPECT_EQ(tela.Q_PISCOFINS.FieldByName("ID_PARAMETRO_IMP_ENT_PISCOFINS").AsInteger(), 21);
}

// Only the IPI rule is missing: the item group and the IPI group, with the invoice's values.
TEST_F(RegraImpostoEntrada, AvisoMostraSoOsGruposDasRegrasQueFaltam) {
  EnsureQtApp();
  // Both queries select constants from DUAL under the column names the notice reads, so no invoice
  // or item has to be stored.
  data::Query nota(conn_.get()), item(conn_.get());
  nota.SQL.SetText(
      "SELECT 1 SEQUENCIAL_CATEGORIA_ENTRADA, 'COMPRA DE COMBUSTIVEIS' NOME_CATEGORIA, "
      "TO_DATE('20/03/2026 15:30', 'DD/MM/YYYY HH24:MI') DATA_ENTRADA, 'SP' "
      "UF_CLIENTE_FORNECEDOR, 'MS' UF_EMPRESA, 2 NATUREZA_ESTABELECIMENTO, 2 ENQUADRAMENTO, 100 "
      "CODIGO_FORNECEDOR, 'DISTRIBUIDORA PAULISTA SA' RAZAO_SOCIAL_FORNECEDOR FROM DUAL");
  item.SQL.SetText(
      "SELECT 95001 CODIGO_MATERIAL, 'OLEO DIESEL S10' NOME_MATERIAL, '27101921' CODIGO_NCM "
      "FROM DUAL");
  // The queries are opened before the form gets them, so their current rows hold the values to
  // show.
  nota.Open();
  item.Open();
  TF_MsgRegraNaoLocalizada aviso(nota, item);
  aviso.Preenche(false, true, false);
  // The form is never shown here, so isVisible would be false for every group; isHidden tells
  // which ones were hidden explicitly.
  EXPECT_FALSE(aviso.GroupBoxItem->isHidden());
  EXPECT_TRUE(aviso.GroupBoxICMS->isHidden());
  EXPECT_FALSE(aviso.GroupBoxIPI->isHidden());
  EXPECT_TRUE(aviso.GroupBoxPISCOFINS->isHidden());
  EXPECT_EQ(aviso.edtProduto->Text(), "95001 - OLEO DIESEL S10");
  EXPECT_EQ(aviso.edtCategoria->Text(), "1 - COMPRA DE COMBUSTIVEIS");
  // The invoice's entry carries 15:30, and the notice shows only the day.
  EXPECT_EQ(aviso.edtDataEntrada->Text(), "20/03/2026");
  EXPECT_EQ(aviso.edtFornecedorIPI->Text(), "100 - DISTRIBUIDORA PAULISTA SA");
  EXPECT_EQ(aviso.edtNCM_IPI->Text(), "27101921");
  EXPECT_EQ(aviso.edtNatureza->Text(), "Fabricante");
  // Framing 2 has no ICMS text, so this field is empty while the PIS/COFINS one is filled from the
  // same column.
  EXPECT_EQ(aviso.edtEnquadramentoICMS->Text(), "");
  EXPECT_EQ(aviso.edtEnquadramentoPISCOFINS->Text(), "Simples Nacional");
  // The user cannot resize it.
  EXPECT_EQ(aviso.minimumSize(), aviso.maximumSize());
}

// A rule table that cannot be read is an error the caller sees, not a missing rule.
TEST_F(RegraImpostoEntrada, TabelaIlegivelChegaAoChamador) {
  conn_->ExecSQL("DROP TABLE KAPRO_FIS.PARAMETRO_IMP_ENT_IPI");
  // With the table in place these arguments find rule 11. A one-element array here would look to
  // the caller like an item with no rule.
  EXPECT_ANY_THROW(buscaRegraImpostoEntradaIPI(*conn_, 1, 7, 10, Dia(20)));
}

}  // namespace
}  // namespace kapro::entrada
