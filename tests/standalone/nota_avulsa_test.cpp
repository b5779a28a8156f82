// The standalone invoice on the database: numbering by category (the generator's numbers never
// given twice, even when the save that was to use them fails), closing with and without
// divergences, an NF-e sent outside the system authorised and cancelled, reopening, the
// cancellation that writes off titles with bank instructions, and the generated tax lines.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>

#include "core/exceptions.h"
#include "database/loader.h"
#include "framework/app/library_database.h"
#include "framework/db/regras_fiscais.h"
#include "platform/data/query.h"
#include "platform/ui/recording_dialogs.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"

namespace kapro::avulsa {
namespace {

using database::testing::BancoCarregado;

// Base fixture of the standalone invoice tests. SetUp builds a fresh BancoCarregado, seeds company
// 1, six order categories and some numbered invoices, and routes dialogs to a recorder. The tests
// then change rows freely and read them back over the same connection. Expected numbers such as 42
// or 2000001 follow from these seeds, so another seeded invoice can shift several tests at once.
class NotaAvulsaBanco : public ::testing::Test {
 protected:
  void SetUp() override {
    // banco_ owns the connection and conn_ only borrows it, so conn_ is usable from here until
    // TearDown resets banco_.
    banco_ = std::make_unique<BancoCarregado>("kapro-nota-avulsa");
    conn_ = banco_->conn.get();
    // The session user is read back later: the cancellation test expects DEMO in
    // USUARIO_CANCELAMENTO.
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    // Inbound document 6 (5000000, ORIGEM 'C') is a decoy. If numbering counted it, the next RM/U
    // number would be 5000001 instead of 2000001. Document 5 (1999999, ORIGEM 'D') does count.
    for (const char* sql : {
             "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) "
             "VALUES (1, 'FRIGORIFICO TESTE', 'ALIM')",
             "INSERT INTO KAPRO.CONFIG_KAPRO (MOEDA_NACIONAL, CALCULO_FATURAMENTO) VALUES (1, "
             "'METODO_C')",
             // 10 NF-e; 11 with a series of its own; 12 NFS-e; 13 rural producer; 14 without
             // fiscal validity; 15 NF-e sent outside the system.
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "PERMITE_NOTA_AVULSA) VALUES (10, 'REMESSA', 1)",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "UTILIZA_SERIE_ESPECIFICA, SERIE_ESPECIFICA, ESPECIE_ESPECIFICA) VALUES "
             "(11, 'EXPORTACAO', 1, '7', 'NFe')",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "NOTA_SERVICO_ELETRONICA) VALUES (12, 'SERVICOS', 1)",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "NFE_PRODUTOR_RURAL) VALUES (13, 'PRODUTOR', 1)",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "GERA_DOC_SEM_VALIDADE_FISCAL, ESPECIE, SERIE) VALUES (14, 'ROMANEIO', 1, 'RM', "
             "'U')",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "NFE_TRANSMITIDA_FORA_SISTEMA) VALUES (15, 'FORA', 1)",
             // Invoices already numbered: NF-e series 1 up to 41, series 7 up to 999999, an
             // unnumbered text; documents RM/U up to 1999999 (one of them inbound).
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
             "SERIE, ESPECIE) VALUES (1, 1, '41', '1', 'NFe')",
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
             "SERIE, ESPECIE) VALUES (2, 1, '999999', '7', 'NFe')",
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
             "SERIE, ESPECIE) VALUES (3, 1, 'S/N', '1', 'NFe')",
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
             "SERIE, ESPECIE) VALUES (4, 1, '1999998', 'U', 'rm')",
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
             "NOTA_ENTRADA, SERIE, ESPECIE, ORIGEM) VALUES (5, 1, '1999999', 'U', 'RM', 'D')",
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
             "NOTA_ENTRADA, SERIE, ESPECIE, ORIGEM) VALUES (6, 1, '5000000', 'U', 'RM', 'C')",
         })
      conn_->ExecSQL(sql);
    // The column list and the value list pair up by position. The last pair gives settlement code
    // 77, which the cancellation test finds on the receipt it generates. CONTROLA_NUMERACAO_NOTA
    // stays 0, which the numbering case without control relies on.
    database::testing::ParametrosVendas(*conn_, 1,
                                        "ESPECIE, SERIE, ESPECIE_NFSE, SERIE_NFSE, "
                                        "CONTROLA_NUMERACAO_NOTA, CODIGO_BAIXA_CANCELAMENTO_NOTA",
                                        "'NFe', '1', 'NFSe', '900', 0, 77");
    // From here on messages land in dialogs_, where a test can count them and read their text, and
    // nobody has to answer a window.
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  // Runs after the test body, so the queries and transactions a test holds as locals are already
  // gone when the connection goes away with banco_.
  void TearDown() override {
    // The redirection ends before the database is dropped, and well before dialogs_, the recorder
    // it points to, is destroyed.
    dialogos_.reset();
    banco_.reset();
  }

  // A new invoice row of the list, as the detail form holds it while it is inserted.
  std::unique_ptr<data::Query> NovaNota(int categoria, double chave = 500) {
    // No seeded invoice has key 0, so the query opens empty and serves only to give a blank row
    // with the right fields. The default key 500 is visible in one result: under METODO_A the
    // invoice number is the key itself.
    auto q = std::make_unique<data::Query>(conn_);
    q->SQL.SetText(
        "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_EMPRESA, ESPECIE, "
        "SERIE, NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 0");
    // With cached updates the inserted row stays in memory, and nothing here applies it.
    // Validating a category therefore adds no row to NOTA_SAIDA; a test that needs the invoice
    // stored has to insert it with its own SQL.
    q->SetCachedUpdates(true);
    q->Open();
    q->Insert();
    q->FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(chave);
    q->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsInteger(categoria);
    q->FieldByName("CODIGO_EMPRESA").SetAsInteger(1);
    return q;
  }
  // Puts the three fields that numbering fills into one comparable text. An unset field leaves its
  // place empty, as in NFe||500 for an invoice without a series.
  std::string Campos(data::DataSet& q) {
    return q.FieldByName("ESPECIE").AsString() + "|" + q.FieldByName("SERIE").AsString() + "|" +
           q.FieldByName("NOTA_SAIDA").AsString();
  }
  // Reads through the tests' own connection, so inside an open transaction it also sees what has
  // not been committed yet.
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }

  std::unique_ptr<BancoCarregado> banco_;
  // Borrowed from banco_, never deleted here.
  db::Connection* conn_ = nullptr;
  ui::RecordingDialogs dialogs_;
  // Declared after dialogs_ so that it is destroyed first, since members are destroyed in reverse
  // order.
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

// Runs one category after another against the same database. The rows are never stored, so when a
// second NF-e gets 43, that comes from the generator having moved on and not from a new greatest
// number in the table.
TEST_F(NotaAvulsaBanco, NumberingByCategory) {
  struct Caso {
    const char* nome;
    // These feed ContextoNumeracao in the same order, after the company.
    int categoria, servico, produtor, utilizaNfe, ambiente;
    const char* calculo;
    const char* esperado;  // species|series|number
  };
  // The order of the cases matters: the second expects 43 only because the first has drawn 42. The
  // rural producer still gets 42 after both, because its separate counter starts from the stored
  // maximum, 41. Series 7 goes from 999999 to 1000000, so the generator does not skip round
  // millions, while the count without control does.
  const Caso casos[] = {
      // NF-e in production: the generator starts past the series' greatest number.
      {"nfe", 10, 0, 0, 1, 1, "METODO_C", "NFe|1|42"},
      {"nfe again", 10, 0, 0, 1, 1, "METODO_C", "NFe|1|43"},
      // A category's own series: its own counter, from the greatest number of that series.
      {"specific series", 11, 0, 0, 1, 1, "METODO_C", "NFe|7|1000000"},
      // Service e-invoice: NFSe species, NFS-e series, type NFS.
      {"nfse", 12, 1, 0, 1, 1, "METODO_C", "NFSe|900|1"},
      // Rural producer: type NSP, a counter of its own on the same series.
      {"rural producer", 13, 0, 1, 1, 1, "METODO_C", "NFe|1|42"},
      // Without NF-e and METODO_A the number is the key; the series is not the parameters'.
      {"metodo a", 10, 0, 0, 0, 0, "METODO_A", "NFe||500"},
      // Without NF-e nor numbering control: species NF only (none here), inbound of own issue
      // (1999999) counts: the next is 2000000, skipped to 2000001.
      {"no control", 10, 0, 0, 0, 0, "", "NFe|1|2000001"},
  };
  for (const Caso& c : casos) {
    // An empty method in the table is bound as NULL, which stands for a company with no billing
    // method set. The setting is rewritten for each case, so none inherits it from the one before.
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :C",
                   {c.calculo[0] ? Variant(c.calculo) : Variant::Null()});
    auto nota = NovaNota(c.categoria);
    // The closing true asks for a drawn number, not a suggestion. Without it the second NF-e case
    // would get 42 again.
    ContextoNumeracao ctx{1, c.servico, c.produtor, c.utilizaNfe, c.ambiente, true};
    std::string tipo;
    ValidarCategoria_ComValidacao(*conn_, *nota, ctx, tipo);
    EXPECT_EQ(Campos(*nota), c.esperado) << c.nome;
  }
  // Without fiscal validity: the category's species and series, the next free number over
  // outgoing and own-issue inbound invoices of that species in any case: 1999999 -> 2000001.
  auto nota = NovaNota(14);
  // This path receives neither the numbering type nor the request to draw: it looks for the next
  // free number in the stored invoices.
  ValidarCategoria_SemValidacao(*conn_, *nota, ContextoNumeracao{1, 0, 0, 1, 1});
  EXPECT_EQ(Campos(*nota), "RM|U|2000001");
  // A number whose last six digits are all zero moves up by one, and others come back unchanged.
  // 999999 must stay as it is, because the skip looks at the number given and not at the one after
  // it.
  EXPECT_EQ(PulaSeisZeros(1000000), 1000001);
  EXPECT_EQ(PulaSeisZeros(999999), 999999);
  EXPECT_EQ(PulaSeisZeros(1000001), 1000001);
}

TEST_F(NotaAvulsaBanco, AMissingSeriesIsRefusedOnlyWhenTakenFromTheParameters) {
  // Only SERIE is cleared. SERIE_NFSE keeps 900, which is why the service invoice further down
  // still finds its series.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = NULL");
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG'");
  auto nota = NovaNota(10);
  std::string tipo;
  // With NF-e off and the seeded METODO_C, the series has to come from the sales parameters, where
  // it is now missing. The user is told in a dialog first and EAbort then stops the operation, so
  // a caller need not show a second message.
  EXPECT_THROW(ValidarCategoria_ComValidacao(*conn_, *nota, ContextoNumeracao{1, 0, 0, 0, 0}, tipo),
               EAbort);
  // A fatal assertion, because the next check reads element 0 and must not run on an empty list.
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text,
            "É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba "
            "Faturamento, para a empresa 1.");
  // The species is written before the series is looked up, so a refusal leaves the row partly
  // filled. Code that catches the abort must not take the row as untouched.
  EXPECT_EQ(nota->FieldByName("ESPECIE").AsString(), "NFe") << "the species stays set";
  // An electronic service invoice is not refused.
  auto servico = NovaNota(12);
  ValidarCategoria_ComValidacao(*conn_, *servico, ContextoNumeracao{1, 1, 0, 1, 1}, tipo);
  EXPECT_EQ(Campos(*servico), "NFSe|900|1");
  // Still the single message of the refusal: the service invoice raised none.
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

// The category's number is a suggestion; the save draws it inside its transaction, so a save
// that fails (before its commit, at a statement or at the commit) gives it back: the next save
// takes it and the series has no gap. A stored number is never given again.
TEST_F(NotaAvulsaBanco, TheSaveDrawsTheNumberAndAFailedSaveGivesItBack) {
  std::string tipo;
  // Reserva is left out here and so stays off: validating only suggests a number.
  ContextoNumeracao ctx{1, 0, 0, 1, 1};
  auto sugestao = NovaNota(10, 600);
  ValidarCategoria_ComValidacao(*conn_, *sugestao, ctx, tipo);
  // Validating twice is the point: had the first call drawn 42, the second would show 43.
  ValidarCategoria_ComValidacao(*conn_, *sugestao, ctx, tipo);
  EXPECT_EQ(sugestao->FieldByName("NOTA_SAIDA").AsString(), "42") << "a suggestion draws none";
  // The lambda below captures ctx by reference, so every save it makes draws its number.
  ctx.Reserva = true;
  // Plays one whole save and returns the number it got. The argument falha picks the ending: 0
  // leaves without committing, 1 has a statement rejected, 2 has the commit itself rejected, and 3
  // commits.
  auto grava = [&](int chave, int falha) {
    // Opened before the number is drawn, so the draw belongs to the transaction. Every ending but
    // 3 leaves the lambda without a successful commit, and the destructor then undoes both the
    // invoice and the draw. A draw made before this line would survive the failure and leave a
    // gap.
    db::Transaction tx(*conn_);
    auto nota = NovaNota(10, chave);
    ValidarCategoria_ComValidacao(*conn_, *nota, ctx, tipo);
    const std::string numero = nota->FieldByName("NOTA_SAIDA").AsString();
    // The row is stored with plain SQL because the one in the query never leaves its cache. It
    // carries the drawn number in series 1, so a committed save also raises the stored maximum.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, ORIGEM) VALUES (:K, 1, :N, '1', 'M')",
        {Variant(chave), Variant(numero)});
    if (falha == 1) {
      // A null key is rejected by the database. Only this statement fails; the invoice inserted
      // just before is still pending and is undone when tx goes out of scope.
      EXPECT_THROW(conn_->ExecSQL("INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA) "
                                  "VALUES (NULL)"),
                   EDatabaseError);
    }
    if (falha == 2) {
      // The hook receives a pointer to this counter. With 1 it refuses the first commit (1 > 0,
      // counter now 0) and would let a later one pass.
      int falhas = 1;
      // SQLite calls the hook during COMMIT, and a nonzero result turns the commit into a
      // rollback. That gives a failure at the last possible moment, after every statement has
      // succeeded.
      sqlite3_commit_hook(
          static_cast<sqlite3*>(conn_->NativeHandle()),
          [](void* restam) { return (*static_cast<int*>(restam))-- > 0 ? 1 : 0; }, &falhas);
      EXPECT_THROW(tx.Commit(), EDatabaseError);
      // Removed inside the same block because the hook points at a local variable. Left in place,
      // the next commit would read a counter that no longer exists.
      sqlite3_commit_hook(static_cast<sqlite3*>(conn_->NativeHandle()), nullptr, nullptr);
    }
    if (falha == 3) tx.Commit();
    return numero;
  };
  // The third failure depends on the SQLite commit hook, so on a server only the first two run.
  // Each round must see 42 again, which shows that the round before gave it back.
  for (int falha = 0; falha < (db::testing::OnServer() ? 2 : 3); ++falha)
    EXPECT_EQ(grava(600 + falha, falha), "42") << "failure " << falha;
  // Keys 600 to 602 belong to the failed saves, and none of them may have left a row.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA >= 600")
                .AsInteger(),
            0);
  // The first save that commits takes the number the failed ones gave back, and the next one gets
  // 43 with no gap between them.
  EXPECT_EQ(grava(610, 3), "42");
  EXPECT_EQ(grava(611, 3), "43");
  // Back to a context without Reserva: the suggestion follows the two stored saves and shows 44,
  // still without drawing it.
  ValidarCategoria_ComValidacao(*conn_, *sugestao, ContextoNumeracao{1, 0, 0, 1, 1}, tipo);
  EXPECT_EQ(sugestao->FieldByName("NOTA_SAIDA").AsString(), "44");
}

// The PIS/COFINS rule of a classification: the customer's variation first, then the CFOP's
// (the natural-person table for a final consumer or a natural person), then the
// classification's own columns for the one or the other.
TEST_F(NotaAvulsaBanco, PisCofinsRuleOfTheClassification) {
  // Customer 1 has a variation of its own, and CFOP 5101 has a row in both CFOP tables while 6101
  // has none. Customer 2 is a final consumer by its flag, customer 3 a natural person through
  // entity 3 (type F), and customer 4 is neither.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
           "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, "
           "ID_NATUREZA_RECEITA_PIS_COFINS, ID_OBSERVACAO_PIS_COFINS, CODIGO_SITUACAO_PC_FISICA, "
           "ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA, ID_NATUREZA_RECEITA_PC_FISICA, "
           "ID_OBSERVACAO_PC_FISICA) VALUES (7, '01', 1.65, 7.6, 101, 201, '06', NULL, NULL, "
           "102, 202)",
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_CLIENTE (ID_CLASSIF_FISCAL_CLIENTE, "
           "ID_CLASSIFICACAO_FISCAL, CODIGO_CLIENTE, CODIGO_SITUACAO_PIS_COFINS) VALUES (1, 7, "
           "1, '49')",
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_FISCAL_PC, "
           "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
           "ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (1, 7, 5101, '02', 2.1, 9.65)",
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA (ID_CLASSIF_FISCAL_PC_FISICA, "
           "ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS) "
           "VALUES (1, 7, 5101, '07')",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE) "
           "VALUES (1, 1, 'ATACADO', 'J')",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE) "
           "VALUES (3, 3, 'JOSE', 'F')",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE, "
           "CONSUMIDOR_FINAL) VALUES (1, 'ATACADO', 1, 0)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE, "
           "CONSUMIDOR_FINAL) VALUES (2, 'RESTAURANTE', 1, 1)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE, "
           "CONSUMIDOR_FINAL) VALUES (3, 'JOSE', 3, 0)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE, "
           "CONSUMIDOR_FINAL) VALUES (4, 'MERCADO', 1, 0)",
       })
    conn_->ExecSQL(sql);
  struct Caso {
    const char* nome;
    double cliente, cfop;
    // The level that answered: 1 the customer's variation, 2 the CFOP table for natural persons, 3
    // the ordinary CFOP table, 4 the classification itself.
    int regra;
    const char* situacao;
    double pis, cofins, natureza;
    bool consumidor;
  };
  // Customer 1 also matches the CFOP row with 2.1 and 9.65 but must get 49 with zero rates: the
  // winning level is taken whole, and its empty rates are not filled from a lower one. Customer 3
  // with 6101 falls through to the classification's natural-person columns, so 06 and nature 102
  // replace 01 and 101.
  for (const Caso& c : {
           Caso{"the customer's variation", 1, 5101, 1, "49", 0, 0, 0, false},
           Caso{"the CFOP's", 4, 5101, 3, "02", 2.1, 9.65, 0, false},
           Caso{"the CFOP's for a final consumer", 2, 5101, 2, "07", 0, 0, 0, true},
           Caso{"the classification's", 4, 6101, 4, "01", 1.65, 7.6, 101, false},
           Caso{"the classification's for a natural person", 3, 6101, 4, "06", 0, 0, 102, true},
       }) {
    SCOPED_TRACE(c.nome);
    const std::optional<RegraPisCofins> r = RegraPisCofinsMetodoB(*conn_, c.cliente, c.cfop, 7);
    // Fatal because the lines below dereference the optional; a missing rule also ends the
    // remaining cases.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Regra, c.regra);
    EXPECT_EQ(r->Situacao, c.situacao);
    EXPECT_DOUBLE_EQ(r->AliquotaPis, c.pis);
    EXPECT_DOUBLE_EQ(r->AliquotaCofins, c.cofins);
    // The revenue nature can be null, unlike the rates, which come back as 0. The table writes 0
    // for no nature, and the null is mapped to that before comparing.
    EXPECT_DOUBLE_EQ(r->NaturezaReceita.IsNullOrEmpty() ? 0 : r->NaturezaReceita.AsFloat(),
                     c.natureza);
    EXPECT_EQ(r->ConsumidorFinal, c.consumidor);
  }
  // An unknown classification yields no rule at all instead of a rule with zero rates. Customer
  // 1's variation does not help, because it belongs to classification 7.
  EXPECT_FALSE(RegraPisCofinsMetodoB(*conn_, 1, 5101, 8).has_value());
}

TEST_F(NotaAvulsaBanco, ProductRulesOfIpiInTheIcmsBaseAndOfMonophasicFuel) {
  // Products have two keys: code 1 is sequence 11, 2 is 12 and 3 is 13. The IPI rules store the
  // sequence, while the fuel origins store the code.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
           "UNIDADE_TRIBUTAVEL) VALUES (7, 'L')",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
           "ID_CLASSIFICACAO_FISCAL) VALUES (1, 'DIESEL', 11, 7)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO) VALUES (2, "
           "'GASOLINA', 12)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO) VALUES (3, "
           "'CARVAO', 13)",
           // Diesel monophasic (its origin without kind); petrol's origin not flagged.
           "INSERT INTO KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL (ID_PRODUTO_ORIGEM_COMBUSTIVEL, "
           "CODIGO_PRODUTO, CODIGO_UF_ORIGEM, PERCENTUAL_ORIGEM, TRIBUTACAO_MONOFASICA) VALUES "
           "(1, 1, 35, 60, 1)",
           "INSERT INTO KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL (ID_PRODUTO_ORIGEM_COMBUSTIVEL, "
           "CODIGO_PRODUTO, CODIGO_UF_ORIGEM, PERCENTUAL_ORIGEM, TRIBUTACAO_MONOFASICA) VALUES "
           "(2, 1, 41, 40, 0)",
           "INSERT INTO KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL (ID_PRODUTO_ORIGEM_COMBUSTIVEL, "
           "CODIGO_PRODUTO, CODIGO_UF_ORIGEM, PERCENTUAL_ORIGEM) VALUES (3, 2, 35, 100)",
           // Category 10 for anyone, but not for customer 5; product 12 never, except for
           // customer 5 in category 11.
           "INSERT INTO KAPRO_MAT.REGRA_IPI_BASE_ICMS (ID_REGRA_IPI_BASE_ICMS, "
           "SEQUENCIAL_CATEGORIA_PEDIDO, SOMA_IPI_BASE_ICMS) VALUES (1, 10, 1)",
           "INSERT INTO KAPRO_MAT.REGRA_IPI_BASE_ICMS (ID_REGRA_IPI_BASE_ICMS, "
           "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SOMA_IPI_BASE_ICMS) VALUES (2, 10, 5, 0)",
           "INSERT INTO KAPRO_MAT.REGRA_IPI_BASE_ICMS (ID_REGRA_IPI_BASE_ICMS, "
           "SEQUENCIAL_PRODUTO, SOMA_IPI_BASE_ICMS) VALUES (3, 12, 0)",
           "INSERT INTO KAPRO_MAT.REGRA_IPI_BASE_ICMS (ID_REGRA_IPI_BASE_ICMS, "
           "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_PRODUTO, SOMA_IPI_BASE_ICMS) "
           "VALUES (4, 11, 5, 12, 1)",
       })
    conn_->ExecSQL(sql);
  struct Soma {
    const char* nome;
    // The product's code as text, not its sequence. The function has to translate it to reach the
    // rules, which is why code 2 finds those written for 12.
    const char* produto;
    double categoria, cliente;
    int64_t soma;
  };
  // The rule with more matching criteria wins: for category 10 and customer 5, the rule naming
  // both gives 0 over the category's 1. Between two rules with one criterion each, the product's
  // beats the category's. An unregistered product gives 0 even in category 10, whose general rule
  // says 1.
  for (const Soma& c : {
           Soma{"the category's rule", "1", 10, 7, 1},
           Soma{"the customer's over the category's", "1", 10, 5, 0},
           Soma{"the product's over the category's", "2", 10, 7, 0},
           Soma{"the rule naming all three", "2", 11, 5, 1},
           Soma{"no rule", "1", 11, 7, 0},
           Soma{"a product not registered", "99", 10, 7, 0},
       }) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(SomaIPIBaseCalculoICMS(*conn_, c.produto, c.categoria, c.cliente), c.soma);
  }
  struct Monofasico {
    const char* tipo;
    // Here the product is given by its sequence, unlike in the IPI cases above.
    double produto;
    int64_t resultado;
  };
  // Product 11 has two origins and only one is flagged, which is enough for 1. The zeros come from
  // another item type, an origin with the flag left empty, a product without origins and a product
  // that does not exist.
  for (const Monofasico& c :
       {Monofasico{"P", 11, 1}, Monofasico{"X", 11, 0}, Monofasico{"P", 12, 0},
        Monofasico{"P", 13, 0}, Monofasico{"P", 99, 0}}) {
    SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.produto));
    EXPECT_EQ(ProdutoTributacaoMonofasica(*conn_, c.tipo, c.produto), c.resultado);
  }
  EXPECT_EQ(UnidadeTributavelProduto(*conn_, 11), "L");
  // Product 12 has no classification, so the unit comes back empty instead of raising an error.
  EXPECT_EQ(UnidadeTributavelProduto(*conn_, 12), "");
}

TEST_F(NotaAvulsaBanco, TaxLinesTypedByHand) {
  // TIPO_NATUREZA holds DE for operations inside the state, FE outside it and EI for foreign
  // trade. OPERACAO separates outgoing (S) from incoming (E), and 1101 is there as an existing but
  // incoming operation.
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
           "TIPO_NATUREZA, OPERACAO) VALUES (5101, 'Venda no estado', 'DE', 'S')",
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
           "TIPO_NATUREZA, OPERACAO) VALUES (6101, 'Venda fora', 'FE', 'S')",
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
           "TIPO_NATUREZA, OPERACAO) VALUES (7101, 'Exportacao', 'EI', 'S')",
           "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
           "TIPO_NATUREZA, OPERACAO) VALUES (1101, 'Compra', 'DE', 'E')",
       })
    conn_->ExecSQL(sql);
  const std::string dentro =
      "Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!";
  const std::string fora =
      "Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!";
  const std::string exterior =
      "Não pode utilizar esta Natureza de Operação, pois não é Exportação/Importação !";
  struct Caso {
    double cfop;
    const char* ufNota;
    std::string mensagem;
  };
  // The company is in SP throughout, so the invoice's state decides what is required: SP needs DE,
  // EX needs EI, and any other state needs FE. That is why 7101 to SC gets the outside-the-state
  // message. 1101 exists but is incoming, and it is refused with the same text as the unknown
  // 9999.
  const Caso casos[] = {
      {5101, "SP", ""},
      {6101, "SP", dentro},
      {6101, "SC", ""},
      {5101, "SC", fora},
      {7101, "EX", ""},
      {6101, "EX", exterior},
      {7101, "SC", fora},
      {1101, "SP", "Natureza de Operação inexistente !"},
      {9999, "SP", "Natureza de Operação inexistente !"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(VerificaNatureza(*conn_, Variant(c.cfop), "SP", c.ufNota).Mensagem, c.mensagem)
        << c.cfop << " " << c.ufNota;
  // An accepted operation also returns its name in capitals; it is stored as 'Venda fora'.
  EXPECT_EQ(VerificaNatureza(*conn_, Variant(6101), "SP", "SC").NomeMaiusculo, "VENDA FORA");

  // A tax type is accepted through the company's country: 1, 20 and 30 are linked to country 1058,
  // while 31 exists without that link. Type 30 is linked but not marked for outgoing invoices.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME) VALUES (1058, '55', 'BRASIL')",
           "UPDATE KAPRO_FIS.EMPRESA SET ID_PAIS = 1058",
           "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SAIDA) VALUES "
           "(1, 'ICMS', 1)",
           "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SAIDA) VALUES "
           "(20, 'FUNRURAL', 1)",
           "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SAIDA) VALUES "
           "(30, 'CREDITO', 0)",
           "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SAIDA) VALUES "
           "(31, 'OUTRO PAIS', 1)",
           "INSERT INTO KAPRO_FIS.PAIS_TIPO_IMPOSTO (ID_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, "
           "1)",
           "INSERT INTO KAPRO_FIS.PAIS_TIPO_IMPOSTO (ID_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, "
           "20)",
           "INSERT INTO KAPRO_FIS.PAIS_TIPO_IMPOSTO (ID_PAIS, CODIGO_TIPO_IMPOSTO) VALUES (1058, "
           "30)",
       })
    conn_->ExecSQL(sql);
  const std::string invalido = "Tipo imposto inválido !";
  // Each row fails one condition: 30 is not for outgoing invoices, 31 is not linked to the country
  // and 99 does not exist, all with the same message. ICMS (1) meets those conditions and is
  // refused separately, as a tax that may not be typed by hand.
  for (const auto& [tipo, mensagem] :
       {std::pair<double, std::string>{20, ""},
        {1, "Tipo imposto inválido, não é permitido cadastrar manualmente o imposto informado!"},
        {30, invalido},
        {31, invalido},
        {99, invalido}})
    EXPECT_EQ(VerificaTipoImposto(*conn_, Variant(1), Variant(tipo)), mensagem) << tipo;
  // 1000.55 at 12%: 12006.6 -> 12007 -> 120.07; an exact half goes to the even neighbour.
  EXPECT_DOUBLE_EQ(ImpostoDebitado(12, 1000.55), 120.07);
  // Rate times base gives cents: 5 x 0.5 = 2.5, which goes down to the even 2, so 0.02; the line
  // below, 10 x 0.15 = 1.5, goes up to 2, also 0.02. Rounding halves up would make this one 0.03.
  EXPECT_DOUBLE_EQ(ImpostoDebitado(5, 0.5), 0.02);
  EXPECT_DOUBLE_EQ(ImpostoDebitado(10, 0.15), 0.02);
  EXPECT_EQ(DescricaoTipoTributacao(5), "Substituicao");
  // A code without a description gives an empty text, not an error.
  EXPECT_EQ(DescricaoTipoTributacao(4), "");
}

// Adds one complete open invoice to the base data for closing, reopening and cancelling. Invoice
// 900 has items of 100 and 200 under a header of 300, so it closes without divergences until a
// test changes the header. It is tied to e-document 9900, which starts in situation D.
class FechamentoNotaAvulsa : public NotaAvulsaBanco {
 protected:
  void SetUp() override {
    // The base must run first: it creates the connection used below and category 10, which the
    // invoice refers to.
    NotaAvulsaBanco::SetUp();
    // The ICMS of the second item, 24.005, ends in half a cent on purpose: the tax line test uses
    // it to show how the sum is rounded. The freight of 10 does not divide evenly over the items,
    // which exercises the sharing.
    for (const char* sql : {
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
             "SERIE, ESPECIE, ORIGEM, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "TOTAL_PRODUTOS, FRETE, ID_NOTA_FISCAL, SITUACAO) VALUES (900, 1, '77', '1', 'NFe', "
             "'M', "
             "5, 10, 300, 10, 9900, NULL)",
             "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SERIE, "
             "CODIGO_EMPRESA, NUMERO_DOCUMENTO, TIPO_DOCUMENTO, SITUACAO) VALUES (9900, 900, '1', "
             "1, 77, 1, 'D')",
             "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
             "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, ICMS, "
             "BASE_CALCULO_ICMS, VALOR_ICMS_NFE, IPI, BASE_CALCULO_IPI, IPI_VALOR) VALUES "
             "(1, 900, 'P', 100, 5101, 12, 100, 12, 0, 100, 0)",
             "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
             "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, ICMS, "
             "BASE_CALCULO_ICMS, VALOR_ICMS_NFE, IPI, BASE_CALCULO_IPI, IPI_VALOR) VALUES "
             "(2, 900, 'P', 200, 5101, 12, 200, 24.005, 10, 200, 20)",
         })
      conn_->ExecSQL(sql);
  }
  // An open invoice has a null situation, which reads as an empty text here, so comparing with ""
  // means still open.
  std::string Situacao() {
    return Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 900")
        .AsString();
  }
};

TEST_F(FechamentoNotaAvulsa, ClosingWithAndWithoutDivergencesAndReopening) {
  // A header total that differs from the items: divergent, still open; freight spread anyway.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 250");
  // The header now says 250 while the items add up to 300. Closing does not throw for this: it
  // stores the divergence, returns how many there are and leaves the invoice open.
  ResultadoFechamento r = FechaNotaAvulsa(*conn_, Variant(900));
  EXPECT_EQ(r.Divergencias, 1);
  EXPECT_EQ(r.Situacao, "");
  EXPECT_EQ(Situacao(), "");
  // VALOR_A is the header's figure and VALOR_B the sum of the items.
  EXPECT_EQ(Valor("SELECT DESCRICAO || '|' || VALOR_A || '|' || VALOR_B FROM "
                  "KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_SAIDA = 900")
                .AsString(),
            "Total dos produtos difere da soma dos itens.|250|300");
  // Freight is shared by item value: 10 x 100 / 300 = 3.33 and 10 x 200 / 300 = 6.67, which
  // together give exactly 10.
  EXPECT_EQ(Valor("SELECT VALOR_FRETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 1")
                .AsFloat(),
            3.33);
  EXPECT_EQ(Valor("SELECT VALOR_FRETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 2")
                .AsFloat(),
            6.67);
  // The invoice's discounts are shared out the same way.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR) VALUES (1, 900, 'PR', 20)");
  // Called directly, so only the discount of 20 is shared out: 6.67 and 13.33, again adding up to
  // the whole amount.
  conn_->ExecSQL("BEGIN KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_DESCONTO(:N); END;",
                 {Variant(900)});
  EXPECT_EQ(Valor("SELECT DESCONTO_RATEADO FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 1")
                .AsFloat(),
            6.67);
  EXPECT_EQ(Valor("SELECT DESCONTO_RATEADO FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE "
                  "SEQUENCIAL_ITEM_NOTA_SERVICO = 2")
                .AsFloat(),
            13.33);
  // Mended: closed, the divergences gone, the e-document untouched.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 300");
  // Closing can be repeated on an invoice that stayed open, and each run validates again from the
  // current figures.
  r = FechaNotaAvulsa(*conn_, Variant(900));
  EXPECT_EQ(r.Divergencias, 0);
  // G is the closed situation under an ordinary category; one whose NF-e is sent outside the
  // system gives I.
  EXPECT_EQ(Situacao(), "G");
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL").AsString(), "D");
  // Reopening sets the situation back to null, the same state the invoice had before its first
  // closing.
  ReabreNotaAvulsa(*conn_, Variant(900));
  EXPECT_TRUE(Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 900")
                  .IsNullOrEmpty());
}

TEST_F(FechamentoNotaAvulsa, OutsideTheSystemClosingAuthorisesAndCancelsTheEDocument) {
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 15");
  EXPECT_TRUE(NFeTrasmitidaForaSistema(*conn_, Variant(15)));
  // Category 10 was inserted without the flag, and an empty flag counts as no.
  EXPECT_FALSE(NFeTrasmitidaForaSistema(*conn_, Variant(10)));
  const ResultadoFechamento r = FechaNotaAvulsa(*conn_, Variant(900));
  EXPECT_EQ(r.Situacao, "I");
  EXPECT_EQ(Situacao(), "I");
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL").AsString(), "A");
  // The caller supplies no reason here, so the routine writes a fixed justification on the
  // e-document as it moves the invoice to C.
  EXPECT_TRUE(CancelaNotaForaSistema(*conn_, Variant(900)));
  EXPECT_EQ(Situacao(), "C");
  EXPECT_EQ(Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL").AsString(),
            "Erro na Digitação da Nota Fiscal");
  // An invoice that does not exist is reported by the return value, not by an exception.
  EXPECT_FALSE(CancelaNotaForaSistema(*conn_, Variant(12345)));
}

TEST_F(FechamentoNotaAvulsa, AFailedClosingLeavesNothingHalfDone) {
  KAPRO_SQLITE_ONLY("the failure is injected by replacing a routine on the client side");
  // The freight spread fails after the validation and the situation were written.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 15");
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 250");
  // Leaves one stored divergence as the state to go back to. Without it, the last check could not
  // tell a rollback from a closing that had nothing to remove.
  FechaNotaAvulsa(*conn_, Variant(900));  // writes one divergence
  // Replaces the freight routine on this connection with one that raises an application error, so
  // the closing breaks in its last stretch.
  conn_->RegisterRoutine(
      "KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_FRETE",
      {[](db::RoutineCall&) -> Variant { db::RaiseApplicationError(-20001, "falha no rateio"); },
       1,
       1,
       {}});
  // With the header right again, the validation clears the old divergence and the closing goes on
  // to write the situation. There is then real work to undo when the freight fails.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 300");
  EXPECT_THROW(FechaNotaAvulsa(*conn_, Variant(900)), Exception);
  EXPECT_EQ(Situacao(), "");
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL").AsString(), "D");
  // The divergence removed by the failed run must be back, so validation, situation, e-document
  // and freight share a single transaction.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA").AsInteger(), 1)
      << "the earlier divergence is still there";
}

TEST_F(FechamentoNotaAvulsa, CancellationWritesOffOnlyTitlesWithInstructionsOnce) {
  // Title 31 has a value of 150 with 20 already received, and two instructions. Title 32 belongs
  // to the same invoice but has none.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
           "VALOR_RECEBIDO) VALUES (31, 1, 5, '77/1', 'DM', SYSDATE, SYSDATE + 30, 150, 20)",
           "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
           "VALUES (32, 1, 5, '77/2', 'DM', SYSDATE, SYSDATE + 60, 150)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 31, 900)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (2, 32, 900)",
           "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
           "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (1, 1, 31, SYSDATE)",
           "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
           "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (2, 6, 31, SYSDATE)",
       })
    conn_->ExecSQL(sql);
  CancelaNotaAvulsa(*conn_, Variant(900), Variant(1),
                    "Cliente desistiu da compra antes da entrega da mercadoria");
  EXPECT_EQ(Situacao(), "C");
  // The reason is cut to its first 40 characters instead of being refused for its length.
  EXPECT_EQ(Valor("SELECT OBSERVACOES_LIVROS_FISCAIS FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = 900")
                .AsString(),
            "Cliente desistiu da compra antes da entr");
  EXPECT_EQ(Valor("SELECT USUARIO_CANCELAMENTO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = 900")
                .AsString(),
            "DEMO");
  // One receipt although title 31 has two instructions: a plain join to the instructions would
  // write it off twice. The amount is the open balance, 150 - 20 = 130, and 77 is the settlement
  // code from the sales parameters.
  EXPECT_EQ(Valor("SELECT COUNT(*) || '|' || SUM(VALOR_BRUTO) || '|' || MAX(CODIGO_TIPO_BAIXA) "
                  "FROM KAPRO_FIN.RECEBIMENTO_FATURA")
                .AsString(),
            "1|130|77");
  EXPECT_FALSE(Valor("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                     "SEQUENCIAL_TITULO_RECEBER = 31")
                   .IsNullOrEmpty());
  // Without bank instructions title 32 stays open, even though its invoice is cancelled.
  EXPECT_TRUE(Valor("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                    "SEQUENCIAL_TITULO_RECEBER = 32")
                  .IsNullOrEmpty());
}

// Under a category with asset control the cancellation puts each item's asset back where the
// item found it (no longer written off); an asset no item took is left alone, and without asset
// control nothing moves.
TEST_F(FechamentoNotaAvulsa, CancellationPutsTheItemsAssetsBack) {
  // Asset 71 is in its current place (9, 90, FILIAL) and written off, while the item keeps the
  // place it came from (3, 30, MATRIZ). Asset 72 shares the current place but no item refers to
  // it, so it shows whether the restore touches more than it should.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_OBJETO_CUSTO, ID_LOCAL, "
           "RESPONSAVEL, OBSERVACAO_LOCAL, SITUACAO, DATA_BAIXA) VALUES (71, 71, 9, 90, 'FILIAL', "
           "'Na filial', 'B', SYSDATE)",
           "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_OBJETO_CUSTO, ID_LOCAL, "
           "SITUACAO) VALUES (72, 72, 9, 90, 'B')",
           "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET ID_BEM = 71, OBJETO_CUSTO_BEM_ANTERIOR = 3, "
           "ID_LOCAL_BEM_ANTERIOR = 30, RESPONSAVEL_BEM_ANTERIOR = 'MATRIZ', "
           "SITUACAO_ANTERIOR = 'A', OBSERVACAO_LOCAL_BEM_ANTERIOR = 'Galpao 2' "
           "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 1",
       })
    conn_->ExecSQL(sql);
  // Ends in an open comparison so that the asset's id can be appended. The write-off date is
  // reduced to 'aberto' or 'baixado', because its exact value changes with each run.
  const std::string bem =
      "SELECT CODIGO_OBJETO_CUSTO || '|' || ID_LOCAL || '|' || RESPONSAVEL || '|' || "
      "OBSERVACAO_LOCAL || '|' || SITUACAO || '|' || CASE WHEN DATA_BAIXA IS NULL THEN 'aberto' "
      "ELSE 'baixado' END FROM KAPRO_FIS.BEM WHERE ID_BEM = ";
  // The row count is asserted because an update that matched nothing would leave the no-control
  // case proving nothing.
  ASSERT_EQ(conn_->ExecSQL("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET CONTROLE_PATRIMONIAL = 0 WHERE "
                           "SEQUENCIAL_CATEGORIA_PEDIDO = 10"),
            1);
  {
    // The cancellation works inside the caller's transaction, and leaving the block without a
    // commit undoes it. The same invoice is therefore open again for the second cancellation, this
    // time with asset control.
    db::Transaction t(*conn_);
    CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "");
    EXPECT_EQ(Valor(bem + "71").AsString(), "9|90|FILIAL|Na filial|B|baixado");
  }  // rolled back
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET CONTROLE_PATRIMONIAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 10");
  CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "");
  EXPECT_EQ(Situacao(), "C");
  // Every column returns to the value kept on the item, and the write-off date is cleared as well.
  EXPECT_EQ(Valor(bem + "71").AsString(), "3|30|MATRIZ|Galpao 2|A|aberto");
  EXPECT_EQ(Valor("SELECT SITUACAO || ID_LOCAL FROM KAPRO_FIS.BEM WHERE ID_BEM = 72").AsString(),
            "B90");
}

// A transfer to a company whose data lie behind a database link: that company's inbound invoice
// of the same number, supplier and emission date refuses the cancellation; another date, or a
// receiving company without a link, lets it through. The link's name is checked before use.
TEST_F(FechamentoNotaAvulsa, TransferCancellationAsksTheLinkedReceivingCompany) {
  // The opener is shared by the whole program and is used to reach the database behind a link. It
  // has to be cleared at the end so that later tests do not inherit it.
  LibraryDatabase::SetOpener(database::OpenDatabase);
  database::testing::BancoCarregado destino("kapro-nota-avulsa-destino");
  // The link needs a target to open: on a server the second database's own name, otherwise the
  // path of its file.
  const std::string alvo =
      destino.servidor ? destino.servidor->Params().Database : (destino.pasta / "base.db").string();
  ::setenv("KAPRO_LINK_FILIAL2", alvo.c_str(), 1);
  // The receiving company is found step by step: invoice 900, its transfer, warehouse 20, company
  // 2 and that company's DBLINK. The link is stored in lower case while the setting ends in
  // FILIAL2, so case must not matter. Customer 5 and supplier 8 share entity 55, which ties the
  // two sides of the transfer.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, DBLINK) VALUES (2, "
           "'FILIAL DESTINO', 'filial2')",
           "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES "
           "(20, 2, 'DEPOSITO FILIAL')",
           "INSERT INTO KAPRO_MAT.TRANSFERENCIA (ID_TRANSFERENCIA, SEQUENCIAL_NOTA_SAIDA, "
           "CODIGO_ALMOXARIFADO_DESTINO) VALUES (1, 900, 20)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (5, "
           "'FILIAL DESTINO', 55)",
           "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) "
           "VALUES (8, 'FRIGORIFICO TESTE', 55)",
           "UPDATE KAPRO_MAT.NOTA_SAIDA SET DATA_EMISSAO = TO_DATE('02/03/2026', 'DD/MM/YYYY') "
           "WHERE SEQUENCIAL_NOTA_SAIDA = 900",
       })
    conn_->ExecSQL(sql);
  // This row goes into the second database only. It matches on number, supplier and emission date;
  // the entry date is a day later and must not prevent the match.
  destino.conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, DATA_EMISSAO, DATA_ENTRADA) VALUES (1, 2, 8, '77', "
      "TO_DATE('02/03/2026', 'DD/MM/YYYY'), TO_DATE('03/03/2026', 'DD/MM/YYYY'))");
  // Caught by hand because the whole message is compared, including its trailing blank.
  try {
    CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "");
    ADD_FAILURE() << "cancelled";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Não é possível cancelar a Nota de Saída porque já existe uma Nota de Entrada de "
                 "mesmo número ligada à ela! ");
  }
  EXPECT_EQ(Situacao(), "");
  // A refusal must also end the transaction the cancellation opened; otherwise the next statements
  // would run inside it unnoticed.
  EXPECT_FALSE(conn_->InTransaction());

  // A name that is not a link name never reaches a setting; a link no setting names fails.
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET DBLINK = 'FILIAL2 X' WHERE CODIGO_EMPRESA = 2");
  // The blank makes this an invalid link name, and the cancellation is refused instead of going on
  // without asking the other company.
  EXPECT_THROW(CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), ""), Exception);
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET DBLINK = 'FILIAL3' WHERE CODIGO_EMPRESA = 2");
  // FILIAL3 is a valid name with no setting behind it. Being unable to ask counts as a failure,
  // not as permission to cancel.
  EXPECT_THROW(CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), ""), Exception);
  EXPECT_EQ(Situacao(), "");

  // Without a link the receiving company is not asked.
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET DBLINK = NULL WHERE CODIGO_EMPRESA = 2");
  {
    // Rolled back on leaving the block, since the last case needs the invoice open again.
    db::Transaction t(*conn_);
    CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "");
    EXPECT_EQ(Situacao(), "C");
  }  // rolled back
  // Entered under another emission date: not the same invoice.
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET DBLINK = 'FILIAL2' WHERE CODIGO_EMPRESA = 2");
  // Only the emission date changes, from the 2nd to the 1st. Number and supplier still match, so
  // the date alone decides the outcome.
  destino.conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_EMISSAO = TO_DATE('01/03/2026', 'DD/MM/YYYY')");
  CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "");
  EXPECT_EQ(Situacao(), "C");
  ::unsetenv("KAPRO_LINK_FILIAL2");
  // Takes back the opener set at the top of the test.
  LibraryDatabase::SetOpener({});
}

TEST_F(FechamentoNotaAvulsa, ACancellationThatFailsChangesNothing) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (31, 1, 5, '77/1', 'DM', SYSDATE, SYSDATE + 30, 150)");
  // Without this relation the title would not belong to invoice 900, and the cancellation would
  // have nothing to write off.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 31, 900)");
  // The instruction is what forces the write-off. Without it the title would be left alone and the
  // missing settlement code would never be needed.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (1, 1, 31, SYSDATE)");
  // Without the company's cancellation settlement type the write-off is refused.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CODIGO_BAIXA_CANCELAMENTO_NOTA = NULL");
  // The write-off is part of the cancellation: when it is refused, the invoice stays open and no
  // receipt remains.
  EXPECT_THROW(CancelaNotaAvulsa(*conn_, Variant(900), Variant(1), "x"), Exception);
  EXPECT_EQ(Situacao(), "");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_FATURA").AsInteger(), 0);
}

TEST_F(FechamentoNotaAvulsa, CancellationDialogOrEDocumentManagerAndTaxLines) {
  // False sends the user to the e-document manager, true to the cancellation dialog. Changing only
  // the second of the three numbers from 1 to 2 turns the answer.
  EXPECT_FALSE(CancelamentoPeloDialogo(*conn_, Variant(900), 1, 1, 1));
  EXPECT_TRUE(CancelamentoPeloDialogo(*conn_, Variant(900), 1, 2, 1));
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_MANUAL = 1");
  // The same arguments gave false above: marking the invoice as manual is enough to bring it back
  // to the dialog.
  EXPECT_TRUE(CancelamentoPeloDialogo(*conn_, Variant(900), 1, 1, 1));

  // A typed line stays; the generated ones are written again per CFOP and rate.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO) "
      "VALUES (5000, 900, 11, 1, 5101, 50)");
  // The second item under ST: base 280.00 at 18 %, 50.40 - 24.00 of its own ICMS = 26.40.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET BASE_CALCULO_ICMS_ST = 280, ALIQUOTA_ICMS_ST = 18, "
      "VALOR_ICMS_ST = 26.4 WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 2");
  // Run twice on purpose: the second run has to replace its own lines. If it only added, every
  // generated line would appear twice in the text compared below.
  for (int vez = 0; vez < 2; ++vez)
    conn_->ExecSQL(
        "BEGIN KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {Variant(900)});
  // Sorted by tax and then by rate, so the joined text is stable. NVL shows a missing origin as a
  // dash: generated lines carry A, and the dash marks the line typed by hand.
  auto q = conn_->Prepare(
      "SELECT CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ALIQUOTA, "
      "IMPOSTO_DEBITADO, NVL(ORIGEM, '-') FROM KAPRO_FIS.TRIBUTACAO_SAIDA ORDER BY 1, 4");
  q->Execute();
  std::string linhas;
  while (q->Next()) {
    // Joins the six columns with blanks and ends each row with a semicolon. Numbers appear with a
    // decimal comma, and null columns as nothing, which explains the run of blanks in the typed
    // line that has neither rate nor tax.
    for (int i = 0; i < 6; ++i) linhas += q->Value(i).AsString() + (i < 5 ? " " : ";");
  }
  // ICMS 12% on 300: 36.01 (24.005 rounded half away); the ST by substitution (5); IPI exempt
  // on 100, 10% on 200.
  EXPECT_EQ(linhas,
            "1 1 300 12 36,01 A;1 5 280 18 26,4 A;2 2 0 0 0 A;2 1 200 10 20 A;11 1 50   -;");
  // The invoice's ST totals are its substitution lines'.
  for (const auto& [funcao, valor] : {std::pair<const char*, double>{"BASE_ICMS_SUBSTITUICAO", 280},
                                      {"VALOR_ICMS_SUBSTITUICAO", 26.4},
                                      {"BASE_ICMS", 300}})
    EXPECT_NEAR(Valor(std::string("SELECT KAPRO_FIS.") + funcao + "(900) FROM DUAL").AsFloat(),
                valor, 0.001)
        << funcao;
}

}  // namespace
}  // namespace kapro::avulsa
