// The checks before an inbound invoice header is stored, on a fresh database: a valid invoice
// passes, and each refusal that matters shows its one message and stops the post.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "database/loader.h"
#include "inbound/validacao_nota_entrada.h"
#include "platform/data/query.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// Drives ValidaNotaEntrada against real tables and one invoice row that stays in edit. The fixture
// builds a database in its own folder, runs these inserts and fills the row with Preenche. A test
// then alters fields through Campo, or the stored tables through conn_, and runs the validator. A
// refusal arrives as EAbort, so its text is read from a dialog recorder. Tests that loop over
// cases cancel and refill the row before each one and install a recorder of their own, because the
// row, detalhe, lista and the database are shared by the whole test.
const char* const kCadastros[] = {
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, "
    "'FRIGORIFICO MODELO LTDA', '11222333000181', 'MS')",
    "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ) VALUES ('SP', 'SAO PAULO', 35)",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (10, 'EMBALAGENS', 1)",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (11, 'INATIVA', 0)",
    "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE, "
    "SITUACAO, FORMA_CALCULO_DIFAL) VALUES (100, 'EMBALAGENS PAULISTA SA', '12345678000195', "
    "'SP', 10, 'A', 'D')",
    "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, UF, ID_ENTIDADE, "
    "SITUACAO) VALUES (101, 'FORNECEDOR INATIVO', 'SP', 11, 'A')",
    "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD VALUES (1, '55', 'NF-e', 1)",
    "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD VALUES (2, '01', 'Nota Fiscal', 0)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "ATIVA) VALUES (1, 'COMPRA DE EMBALAGENS', 1)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "ATIVA) VALUES (2, 'CATEGORIA DESATIVADA', 0)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "ATIVA, UTILIZA_PERMISSAO_USUARIO) VALUES (3, 'COMPRA RESTRITA', 1, 1)",
    "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
    "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, ESPECIE, ORIGEM, SITUACAO) VALUES (900, 1, 100, "
    "'4711', '1', 'nfe', 'M', 'A')",
    "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
    "SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, VALOR_ORDEM, VALOR_ENTREGUE) "
    "VALUES (1, 77, 5001, "
    "TO_DATE('20/03/2025', 'DD/MM/YYYY'), 100, 100)",
};

// 35 (SP), 25/03, the supplier's CNPJ, model 55, series 1, number 4712, check digit.
const char* const kChave = "35250312345678000195550010000047121000047120";

// GoogleTest builds a new instance for each TEST_F, so whatever one test does to the tables, the
// row, detalhe or lista does not reach the next. The members are public because the Recusas
// lambdas work on the fixture from outside, through a reference.
class ValidacaoNotaEntrada : public ::testing::Test {
 public:
  // The steps depend on one another: the folder must exist before the database is created in it,
  // the session carries its user and company before the first statement runs, and the seeds are in
  // place before the query opens.
  ValidacaoNotaEntrada() {
    // The counter outlives the fixture instances, so a second test in the same process gets suffix
    // 1 after suffix 0, while the process id keeps two test programs running at once apart.
    // Without both, two tests could open the same base.db.
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-entrada-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "base.db").string(), servidor_);
    database::testing::CreateTestDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    // Array order is execution order: entities 10 and 11 go in before the suppliers that name
    // them, and supplier 100 before invoice 900. A new seed belongs after the rows it refers to.
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
    nota_ = std::make_unique<data::Query>(conn_.get());
    // No seeded invoice has number 0, so the query opens empty and serves just to give the row its
    // columns. The CAST(NULL ...) entries add names that the joined tables do not supply here,
    // such as RAZAO_SOCIAL_CLIENTE, so that they exist as fields with a type and a length.
    nota_->SQL.SetText(
        "SELECT N.*, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, "
        "CAST(NULL AS VARCHAR2(100)) RAZAO_SOCIAL_CLIENTE, CAST(NULL AS VARCHAR2(20)) CGC_CLIENTE, "
        "F.UF UF_CLIENTE_FORNECEDOR, CAST(NULL AS VARCHAR2(100)) RAZAO_SOCIAL, "
        "CAST(NULL AS VARCHAR2(100)) NOME FROM KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN "
        "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
        "WHERE N.SEQUENCIAL_NOTA_ENTRADA = 0");
    nota_->SetCachedUpdates(true);
    nota_->Open();
    Preenche();
  }
  // A new row of a valid NF-e of supplier 100.
  void Preenche() {
    // Starts a fresh row and leaves it in insert state, without a Post. When an earlier row is
    // still pending, the caller cancels it first, as the loops below do; the constructor has none
    // to cancel.
    nota_->Insert();
    // Number 1 belongs to no seeded row: invoice 900 and the purchase order link of invoice 77
    // stay unrelated to it unless a case takes one of those numbers.
    Campo("SEQUENCIAL_NOTA_ENTRADA", Variant(1.0));
    Campo("CODIGO_EMPRESA", Variant(1.0));
    Campo("CODIGO_FORNECEDOR", Variant(100.0));
    Campo("RAZAO_SOCIAL_FORNECEDOR", Variant("EMBALAGENS PAULISTA SA"));
    Campo("CGC_FORNECEDOR", Variant("12345678000195"));
    Campo("UF_CLIENTE_FORNECEDOR", Variant("SP"));
    // Seeded invoice 900 already holds 4711, series 1, for this supplier, so the valid row takes
    // the next number, which is also the one inside kChave.
    Campo("NOTA_ENTRADA", Variant("4712"));
    Campo("SERIE", Variant("1"));
    Campo("ESPECIE", Variant("NFE"));
    Campo("ORIGEM", Variant("M"));
    Campo("SITUACAO", Variant("A"));
    Campo("SEQUENCIAL_CATEGORIA_ENTRADA", Variant(1.0));
    Campo("ID_MODELO_DOCUMENTO_EFD", Variant(1.0));
    Campo("CODIGO_MODELO_DOCUMENTO", Variant("55"));
    // The key repeats data held in other fields: emission month, supplier CNPJ, model, series and
    // number. A case that changes one of them while the model stays electronic can be refused for
    // the mismatch, as number 4713 is, so a case about something else should switch to model 01 or
    // be checked earlier than the key.
    Campo("CHAVE_ACESSO_NFE", Variant(kChave));
    Campo("DATA_EMISSAO", Variant(EncodeDate(2025, 3, 25)));
    Campo("DATA_ENTRADA", Variant(EncodeDate(2025, 3, 26)));
    Campo("VALOR_TOTAL", Variant(1500.0));
  }
  // The query goes before its connection, and the connection before the server object. The resets
  // are explicit because members are destroyed after this body ends, which would leave the
  // database open while its folder is being deleted. remove_all takes an error_code so that a
  // failed deletion does not throw out of a destructor.
  ~ValidacaoNotaEntrada() override {
    nota_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code e;
    fs::remove_all(pasta_, e);
  }
  void Campo(const char* nome, const Variant& valor) { nota_->FieldByName(nome).SetValue(valor); }
  // The chain's outcome: "" when the row may be stored, else the first message shown.
  std::string Valida() {
    try {
      // A normal return is the acceptance; the validator may still have changed fields of the row
      // on the way, which the tests read afterwards.
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
      return "";
    } catch (const EAbort&) {
      // The text comes from the recorder, not from the exception. An abort with no message gives a
      // marker instead of "", which would read as acceptance. The recorder is not emptied between
      // calls, so after an earlier message in the same test this would return that older text.
      return dialogs.Messages().empty() ? "<silêncio>" : dialogs.Messages().front().text;
    }
  }

  // Declaration order matters here: members are built from top to bottom and destroyed in reverse.
  // servidor_ therefore already exists, empty, when the constructor body passes it to
  // LoaderTarget.
  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  std::unique_ptr<data::Query> nota_;
  EstadoDetalheNota detalhe;
  ParametrosListaNota lista;
  ui::RecordingDialogs dialogs;
  // Declared after dialogs because it is built on it, and so destroyed before it. Being a member,
  // it is in force before the constructor body runs.
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(ValidacaoNotaEntrada, NotaValidaPassaEComplementaDoCadastro) {
  EXPECT_EQ(Valida(), "");
  EXPECT_TRUE(dialogs.Messages().empty());
  // Preenche leaves this field unset; the 'D' is the value in supplier 100's seeded record, so
  // finding it here shows that the validator filled it in.
  EXPECT_EQ(nota_->FieldByName("FORMA_CALCULO_DIFAL").AsString(), "D");
  EXPECT_EQ(nota_->FieldByName("CHAVE_ACESSO_NFE").AsString(), kChave);
}

TEST_F(ValidacaoNotaEntrada, ModeloNaoEletronicoLimpaAChave) {
  // The row holds the model twice, as an id and as a code, so both change together: id 2 is the
  // seeded '01', whose last column is 0 where the NF-e has 1. The key from Preenche is still there
  // when the validator starts, so the null at the end is its doing.
  Campo("ID_MODELO_DOCUMENTO_EFD", Variant(2.0));
  Campo("CODIGO_MODELO_DOCUMENTO", Variant("01"));
  EXPECT_EQ(Valida(), "");
  EXPECT_TRUE(nota_->FieldByName("CHAVE_ACESSO_NFE").IsNull());
}

// A producer's NF-e issued under the rural property's CNPJ: the key is checked against the
// property's document, not the supplier's.
TEST_F(ValidacaoNotaEntrada, ChaveDaPropriedadeRural) {
  // Both properties belong to entity 10, the entity of supplier 100, so ownership cannot tell them
  // apart. Property 7 has the CNPJ that is inside kChave and property 8 has another.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ID_ENTIDADE, "
      "CNPJ_PROPRIEDADE) VALUES (7, 'FAZENDA BOA VISTA', 10, '12345678000195')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ID_ENTIDADE, "
      "CNPJ_PROPRIEDADE) VALUES (8, 'FAZENDA OUTRA', 10, '99888777000166')");
  lista.CnpjEmpresaLista = "11222333000181";
  // The same key meets three documents: with no property it is compared with the CPF 12345678909
  // and refused, with property 7 the CNPJ 12345678000195 matches, and with property 8 the CNPJ
  // 99888777000166 does not.
  const struct {
    Variant propriedade;
    bool aceita;
  } casos[] = {{Variant::Null(), false}, {Variant(7.0), true}, {Variant(8.0), false}};
  for (const auto& c : casos) {
    nota_->Cancel();
    Preenche();
    // The supplier is the farmer, under his CPF.
    Campo("CGC_FORNECEDOR", Variant("12345678909"));
    Campo("ID_PROPRIEDADE_RURAL", c.propriedade);
    // A recorder for this case alone, so that a message from the previous refusal cannot satisfy
    // the check below.
    ui::RecordingDialogs gravados;
    ui::ScopedDialogs caso(gravados);
    bool aceita = true;
    try {
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
    } catch (const EAbort&) {
      aceita = false;
    }
    EXPECT_EQ(aceita, c.aceita) << c.propriedade.AsString();
    if (!c.aceita) {
      // A fatal check, since back() on an empty list is undefined behaviour.
      ASSERT_FALSE(gravados.Messages().empty());
      // A fragment is enough: the divergence is one line inside a longer text, as the full message
      // for a wrong number in Recusas shows.
      EXPECT_NE(gravados.Messages().back().text.find("CNPJ/CPF inválido"), std::string::npos);
    }
  }
}

// Each case starts from the valid row and changes just what its rule needs, so the message can be
// put down to that change. When a change breaks two rules, the expected text also fixes which
// check speaks first.
TEST_F(ValidacaoNotaEntrada, Recusas) {
  struct Caso {
    const char* nome;
    // Runs after Preenche and may touch both the row and detalhe. The lambdas take auto&, which
    // std::function binds to the fixture type.
    std::function<void(ValidacaoNotaEntrada&)> prepara;
    // An owned string, not a pointer, because two of the messages are assembled at run time around
    // kChave.
    std::string mensagem;
  };
  const Caso casos[] = {
      {"API contábil", [](auto& t) { t.Campo("IMPORTACAO_QUORVANE_API", Variant("X1")); },
       "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
       "utilizar o cadastro de Manutenção Nota Entrada! "},
      {"chave cancelada", [](auto& t) { t.detalhe.ErroChaveAcessoSefaz = "CANCELADA"; },
       std::string("Não é permitido gravar essa Nota com a Chave de acesso ") + kChave +
           " pois ela se encontra com a situação CANCELADA, na SEFAZ! Por favor,verifique! "},
      {"chave não localizada", [](auto& t) { t.detalhe.ErroChaveAcessoSefaz = "NÃO LOCALIZADA "; },
       std::string("Não é permitido gravar essa Nota com a Chave de acesso ") + kChave +
           " pois ela se encontra com a situação NÃO LOCALIZADA , na SEFAZ! Por favor,verifique! "},
      {"série de produtor rural 919",
       [](auto& t) {
         // The two series cases stand just outside the allowed range, 919 below 920 and 970 above
         // 969. Both series also disagree with series 1 in the key, yet the range message is the
         // one expected, so this check has to come before the key's.
         t.detalhe.vNFE_Produtor_Rural = 1;
         t.Campo("SERIE", Variant("919"));
       },
       "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
       "verifique configuração nos Parametros Comerciais, aba Faturamento!"},
      {"série de produtor rural 970",
       [](auto& t) {
         t.detalhe.vNFE_Produtor_Rural = 1;
         t.Campo("SERIE", Variant("970"));
       },
       "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
       "verifique configuração nos Parametros Comerciais, aba Faturamento!"},
      {"sem fornecedor", [](auto& t) { t.Campo("CODIGO_FORNECEDOR", Variant::Null()); },
       "Informe o Fornecedor para prosseguir com o cadastro da Nota de Entrada"},
      {"fornecedor inativo",
       [](auto& t) {
         // Supplier 101 itself has SITUACAO 'A'; what is inactive is its entity, 11, seeded with
         // ATIVA 0. The case therefore covers the state reached through the entity.
         t.Campo("CODIGO_FORNECEDOR", Variant(101.0));
         t.Campo("RAZAO_SOCIAL_FORNECEDOR", Variant("FORNECEDOR INATIVO"));
       },
       "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
      {"fornecedor inexistente",
       [](auto& t) {
         // No supplier 555 is seeded, and the name is emptied as well, because the one set by
         // Preenche would otherwise stay in the row beside an unknown code.
         t.Campo("CODIGO_FORNECEDOR", Variant(555.0));
         t.Campo("RAZAO_SOCIAL_FORNECEDOR", Variant::Null());
       },
       "Fornecedor inexistente ou inativo!"},
      {"sem modelo", [](auto& t) { t.Campo("CODIGO_MODELO_DOCUMENTO", Variant::Null()); },
       "É necessário informar o Modelo do Documento na Aba Dados! "},
      {"categoria inativa", [](auto& t) { t.Campo("SEQUENCIAL_CATEGORIA_ENTRADA", Variant(2.0)); },
       "Categoria informada não está ativa!"},
      {"categoria sem permissão",
       [](auto& t) { t.Campo("SEQUENCIAL_CATEGORIA_ENTRADA", Variant(3.0)); },
       "Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!"},
      {"eletrônico sem chave", [](auto& t) { t.Campo("CHAVE_ACESSO_NFE", Variant::Null()); },
       "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!"},
      {"série não numérica", [](auto& t) { t.Campo("SERIE", Variant("A")); },
       "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!"},
      {"chave de outro número", [](auto& t) { t.Campo("NOTA_ENTRADA", Variant("4713")); },
       "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Número "
       "inválido\r\nPor Favor Corrija a Informação e Tente Novamente!"},
      {"nota complementa a si mesma",
       [](auto& t) {
         // Equal to the row's own number and series, 4712 and 1, which makes the invoice its own
         // complement.
         t.Campo("NOTA_COMPLEMENTO", Variant(4712.0));
         t.Campo("SERIE_COMPLEMENTO", Variant("1"));
       },
       "O N° da NF(4712/1) não pode ser igual ao N° da NF Complementar(4712/1)"},
      {"total negativo", [](auto& t) { t.Campo("VALOR_TOTAL", Variant(-0.01)); },
       "O valor total não pode ser negativo! Por favor, verifique se já foi informado o valor "
       "total dos Produtos ou dos Serviços ou se o valor do desconto não está deixando o total "
       "da nota com valor Negativo!"},
      {"CT-e sem município de origem",
       [](auto& t) {
         // Model 57 has no seeded record, so the row borrows id 2, and the code is what makes the
         // origin municipality mandatory.
         t.Campo("ID_MODELO_DOCUMENTO_EFD", Variant(2.0));
         t.Campo("CODIGO_MODELO_DOCUMENTO", Variant("57"));
       },
       "Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município "
       "Origem. Por favor, verifique!"},
      {"ordem de compra posterior",
       [](auto& t) {
         // The seeded purchase order link belongs to invoice 77, so the row takes that number to
         // be matched with it. The order was issued on 20/03 and the invoice is set to 19/03, one
         // day earlier, which is enough for the refusal.
         t.Campo("SEQUENCIAL_NOTA_ENTRADA", Variant(77.0));
         t.Campo("ID_MODELO_DOCUMENTO_EFD", Variant(2.0));
         t.Campo("CODIGO_MODELO_DOCUMENTO", Variant("01"));
         t.Campo("DATA_EMISSAO", Variant(EncodeDate(2025, 3, 19)));
       },
       "ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !"},
  };
  for (const Caso& c : casos) {
    ui::RecordingDialogs gravados;
    ui::ScopedDialogs caso(gravados);
    // Cases write into detalhe as well as into the row, and Cancel does not undo that: without the
    // reset, a key marked CANCELADA would still be set in the cases after it.
    detalhe = EstadoDetalheNota();
    nota_->Cancel();
    Preenche();
    // Has to follow Preenche, which would write the valid values back over the case's changes.
    c.prepara(*this);
    try {
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
      // Reached when nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.nome << ": stored";
    } catch (const EAbort&) {
      // Exactly one message: a second would mean that the checks went on after the refusal. It is
      // fatal, which ends the whole table but also protects front() from an empty list.
      ASSERT_EQ(gravados.Messages().size(), 1u) << c.nome;
      EXPECT_EQ(gravados.Messages().front().text, c.mensagem) << c.nome;
    }
  }
}

// The physical reception: a category that asks for it refuses an invoice without one; in the
// entry flow ("EN") a reception announced for the supplier's number and series refuses an
// invoice of a category that does not update stock, and one of a category that does while the
// invoice names no reception.
TEST_F(ValidacaoNotaEntrada, RecepcaoFisicaDaNota) {
  // The reception matches the row from Preenche by company 1, number 4712, series 1 and entity 10,
  // the supplier's. Number 4713 matches none, which is how the cases get an invoice without an
  // announced reception.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
      "NUMERO_NOTA_ENTRADA, SERIE, ID_ENTIDADE) VALUES (31, 1, 4712, '1', 10)");
  const std::string pede =
      "A categoria usada esta marcada que Solicita Recepção , porém não existe recepção para "
      "esta nota.\rInforme uma Recepção!";
  const std::string naoAtualiza =
      "A categoria usada é do tipo \"não atualiza estoque entrada\", porém existe recepção para "
      "esta nota.\rNão é possível gravar a nota.";
  // The category: whether it updates stock ("S"/"N") and asks for the reception (1/0).
  const struct {
    const char* fluxo;
    std::string categoria;
    const char* numero;
    Variant recepcao;
    std::string mensagem;
  } casos[] = {
      {"", "S1", "4712", Variant::Null(), pede},
      {"", "S1", "4712", Variant(31.0), ""},
      {"", "N0", "4712", Variant::Null(), ""},
      {"EN", "N0", "4712", Variant::Null(), naoAtualiza},
      {"EN", "N0", "4713", Variant::Null(), ""},
      {"EN", "S0", "4712", Variant::Null(), ""},
      {"EN", "S1", "4712", Variant::Null(),
       "Não existe recepção para esta nota. É necessário recepcionar a mercadoria."},
      {"EN", "S1", "4713", Variant::Null(), pede},
  };
  for (const auto& c : casos) {
    // Category 1 is rewritten for each case, so none inherits the flags of the one before. The
    // code splits by position: "S1" gives "S" for the stock flag and 1 for the reception flag.
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ATUALIZA_ESTOQUE_ENTRADA = :A, "
        "SOLICITA_NUMERO_RECEPCAO = :S WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1",
        {Variant(c.categoria.substr(0, 1)), Variant(std::stoi(c.categoria.substr(1)))});
    // Set in each round, "" included, because lista belongs to the fixture and would otherwise
    // keep the previous flow.
    lista.vFluxoEntrada = c.fluxo;
    ui::RecordingDialogs gravados;
    ui::ScopedDialogs caso(gravados);
    nota_->Cancel();
    Preenche();
    // Not electronic, so the other number keeps its key out of the way.
    Campo("ID_MODELO_DOCUMENTO_EFD", Variant(2.0));
    Campo("CODIGO_MODELO_DOCUMENTO", Variant("01"));
    Campo("NOTA_ENTRADA", Variant(c.numero));
    Campo("ID_RECEPCAO_PRODUTO", c.recepcao);
    // Stays empty when the validator returns normally, so "" in the table means accepted.
    std::string lida;
    try {
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
    } catch (const EAbort&) {
      lida = gravados.Messages().empty() ? "<silêncio>" : gravados.Messages().front().text;
    }
    EXPECT_EQ(lida, c.mensagem) << c.fluxo << c.categoria << c.numero;
  }
}

// A category with physical reception: the reception of the invoice's goods gives an open
// invoice its entry day (26/03, issued 25/03) when the user agrees; goods received before the
// issue are refused.
TEST_F(ValidacaoNotaEntrada, RecepcaoFisicaDaDataDeEntrada) {
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET POSSUI_RECEPCAO_FISICA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
  // The date is left null here because every case sets its own before validating.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
      "NUMERO_NOTA_ENTRADA, SERIE, ID_ENTIDADE, DATA_RECEPCAO) VALUES (31, 1, 4712, '1', 10, "
      "NULL)");
  const std::string pergunta =
      "Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das "
      "mercadorias! Recepção Física no. 31 feita na data: 27/03/2025! Deseja atualizar a Data "
      "Entrada da Nota? (S/N)";
  // Preenche issues the invoice on 25/03 and enters it on 26/03. A reception on the 26th agrees,
  // so nothing is asked. One on the 27th raises the question: Yes moves the entry to the 27th and
  // the invoice passes, No aborts and leaves the 26th. One on the 24th precedes the issue and is
  // refused whatever answer is prepared.
  const struct {
    int dia;  // of the reception, in March 2025
    ui::ModalResult resposta;
    const char* mensagem;  // the first message, "" none
    bool aborta;
    int entrada;  // the entry day left
  } casos[] = {
      {26, ui::ModalResult::Yes, "", false, 26},
      {27, ui::ModalResult::Yes, pergunta.c_str(), false, 27},
      {27, ui::ModalResult::No, pergunta.c_str(), true, 26},
      {24, ui::ModalResult::Yes,
       "Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data Emissão da Nota "
       "está maior que a Data da Recepção Física das mercadorias! Recepção Física no. 31 feita "
       "na data: 24/03/2025! Verifique!",
       true, 26},
  };
  for (const auto& c : casos) {
    // No WHERE is needed, since reception 31 is the one row this test puts in the table.
    conn_->ExecSQL("UPDATE KAPRO_VEN.RECEPCAO_PRODUTO SET DATA_RECEPCAO = :D",
                   {Variant(EncodeDate(2025, 3, c.dia))});
    ui::RecordingDialogs gravados;
    // The answer has to be waiting before the validator runs, because the question is put in the
    // middle of that call.
    gravados.Answer(c.resposta);
    ui::ScopedDialogs caso(gravados);
    nota_->Cancel();
    Preenche();
    bool abortou = false;
    try {
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
    } catch (const EAbort&) {
      abortou = true;
    }
    EXPECT_EQ(abortou, c.aborta) << c.dia;
    EXPECT_EQ(gravados.Messages().empty() ? "" : gravados.Messages().front().text, c.mensagem)
        << c.dia;
    // Checked after an abort too: a refusal must leave the entry day as Preenche set it.
    EXPECT_EQ(nota_->FieldByName("DATA_ENTRADA").AsDateTime().Value,
              EncodeDate(2025, 3, c.entrada).Value)
        << c.dia;
  }
}

// With the unified chart of accounts: the commitment must be a postable account of the
// company; an account with cost objects takes only one of them; one without cost centres
// clears the cost object.
TEST_F(ValidacaoNotaEntrada, PlanoDeContasUnificado) {
  // An account is tied to a commitment by CONTA. Account 100 (3001) has cost centres and allows
  // object 7001 alone; account 101 (3002) is the parent of 102, so it cannot take postings;
  // account 103 (3003) has no children and its cost centre flag is 0. The configuration is deleted
  // first so that the inserted row is the only one.
  for (const char* sql : {
           "DELETE FROM KAPRO.CONFIG_KAPRO",
           "INSERT INTO KAPRO.CONFIG_KAPRO (PLANO_CONTAS_UNIFICADO) VALUES (1)",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (3001, 'EMBALAGENS')",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (3002, 'DESPESAS')",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (3003, 'FRETES')",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "POSSUI_CENTRO_CUSTO) VALUES (100, 1, 3001, 1)",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA) "
           "VALUES (101, 1, 3002)",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "CODIGO_CONTA_PAI) VALUES (102, 1, 9999, 101)",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "POSSUI_CENTRO_CUSTO) VALUES (103, 1, 3003, 0)",
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7001, "
           "'LINHA 1')",
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7002, "
           "'LINHA 2')",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (100, 7001)",
       })
    conn_->ExecSQL(sql);
  const std::string invalida =
      "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
      "É necessário configurá-la no cadastro de Plano de Contas! ";
  // The last column separates a refusal that keeps the object from one that has already changed
  // the row: 3001 with 7002 is refused and 7002 stays, while 3002 with 7002 is refused after the
  // object was cleared.
  const struct {
    double empenho, objeto;
    const char* mensagem;
    double objetoFica;  // 0: cleared
  } casos[] = {
      {3001, 7001, "", 7001},
      {3001, 7002,
       "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
       7002},
      // An account with children, and no cost centres: the object is cleared before the refusal.
      {3002, 7002, invalida.c_str(), 0},
      {3003, 7002, "", 0},
  };
  for (const auto& c : casos) {
    ui::RecordingDialogs gravados;
    ui::ScopedDialogs caso(gravados);
    nota_->Cancel();
    Preenche();
    Campo("CODIGO_EMPENHO", Variant(c.empenho));
    Campo("CODIGO_OBJETO_CUSTO", Variant(c.objeto));
    std::string lida;
    try {
      ValidaNotaEntrada(*conn_, *nota_, detalhe, lista);
    } catch (const EAbort&) {
      lida = gravados.Messages().empty() ? "<silêncio>" : gravados.Messages().front().text;
    }
    EXPECT_EQ(lida, c.mensagem) << c.empenho << "/" << c.objeto;
    // Read as a Variant so that a cleared field can be told from a number; null is then mapped to
    // the 0 used in the table.
    const Variant objeto = nota_->FieldByName("CODIGO_OBJETO_CUSTO").AsVariant();
    EXPECT_EQ(objeto.IsNull() ? 0 : objeto.AsFloat(), c.objetoFica) << c.empenho;
  }
  // Without the unified chart the commitment is not looked up.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 0");
  nota_->Cancel();
  Preenche();
  // Commitment 3002 is the one refused above as an invalid account, so its acceptance here comes
  // from the configuration change alone.
  Campo("CODIGO_EMPENHO", Variant(3002.0));
  EXPECT_EQ(Valida(), "");
}

// Closing a stored invoice of a category that asks for the equipment: a distribution line
// without its asset is refused, and a fuel's line without its quantity or odometer; an invoice
// already closed, or of another category, is not checked.
TEST_F(ValidacaoNotaEntrada, EquipamentoAoFecharANota) {
  // Invoice 900 is used because this check needs a stored invoice. It moves to category 4, which
  // asks for the equipment, and to model 01, so that its missing access key does not get in the
  // way. Material 950 has group 7 and family 8, the same pair the company's parameters give for
  // fuel.
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, ATIVA, INFORMAR_EQUIPAMENTO_ITEM) VALUES (4, 'MANUTENCAO DE FROTA', 1, 1)",
           "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 4, "
           "ID_MODELO_DOCUMENTO_EFD = 2, CODIGO_MODELO_DOCUMENTO = '01' WHERE "
           "SEQUENCIAL_NOTA_ENTRADA = 900",
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_GRUPO, "
           "CODIGO_FAMILIA) VALUES (950, 'OLEO DIESEL S10', 7, 8)",
           "INSERT INTO KAPRO_FRO.PARAMETRO_EMPRESA (CODIGO_EMPRESA, CODIGO_GRUPO_COMBUSTIVEL, "
           "CODIGO_FAMILIA_COMBUSTIVEL) VALUES (1, 7, 8)",
       })
    conn_->ExecSQL(sql);
  const std::string patrimonio =
      "Atenção! Na Distribuição Financeira, o Patrimônio não foi informado!\r\nPor favor, "
      "verifique!";
  const std::string frotas =
      "Atenção! Na Distribuição Financeira, Favor informar em Frotas - Quantidade e KM Atual "
      "!\r\nPor favor, verifique!";
  // Plays the closing of invoice 900 from scratch and returns the first message, or "" when it is
  // accepted. Both returns build a std::string because the lambda's return type is deduced and has
  // to be the same in each.
  const auto fecha = [&]() {
    // A new query for each call, so that it reads the data as the last step left it.
    data::Query q(conn_.get());
    q.SQL.SetText(
        "SELECT N.*, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, F.UF "
        "UF_CLIENTE_FORNECEDOR FROM KAPRO_MAT.NOTA_ENTRADA N LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
        "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR WHERE N.SEQUENCIAL_NOTA_ENTRADA = 900");
    q.SetCachedUpdates(true);
    q.Open();
    q.Edit();
    // The new status is set in the open row and not posted, so the table still holds the old one.
    // That difference is what counts as closing: with 'A' stored the lines are checked, with 'F'
    // stored they are not.
    q.FieldByName("SITUACAO").SetAsString("F");
    ui::RecordingDialogs gravados;
    ui::ScopedDialogs caso(gravados);
    try {
      ValidaNotaEntrada(*conn_, q, detalhe, lista);
      return std::string();
    } catch (const EAbort&) {
      return gravados.Messages().empty() ? std::string("<silêncio>")
                                         : gravados.Messages().front().text;
    }
  };
  // The starting point: the category already asks for equipment, but with no distribution line
  // there is nothing to refuse.
  EXPECT_EQ(fecha(), "");
  // Each change to the stored data, and what closing the invoice then says.
  const std::pair<std::string, std::string> passos[] = {
      {"INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
       "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, ID_BEM, VALOR, QUANTIDADE_COMBUSTIVEL, "
       "KM_ATUAL) VALUES (1, 900, 950, NULL, 300, 120, 45000)",
       patrimonio},
      {"UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET ID_BEM = 5", ""},
      {"UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET KM_ATUAL = NULL", frotas},
      {"UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET KM_ATUAL = 45000, "
       "QUANTIDADE_COMBUSTIVEL = 0",
       frotas},
      // A material outside the fuel family needs no fleet data.
      {"UPDATE KAPRO_MAT.MATERIAL SET CODIGO_FAMILIA = 9 WHERE CODIGO_MATERIAL = 950", ""},
      {"UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET ID_BEM = 0", patrimonio},
      // Already closed: it is not being closed now.
      {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'F'", ""},
      {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A'", patrimonio},
      {"UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 0 WHERE "
       "SEQUENCIAL_CATEGORIA_ENTRADA = 4",
       ""},
  };
  // The steps build on one another, so their order matters. When the material leaves family 8, the
  // fuel quantity is still 0 from the step before, and the invoice passes because the fleet data
  // no longer applies. Setting ID_BEM to 0 then brings back the refusal first seen with null, and
  // that line stays unchanged while the invoice status and the category flag turn the check off
  // and on.
  for (const auto& [sql, mensagem] : passos) {
    conn_->ExecSQL(sql);
    EXPECT_EQ(fecha(), mensagem) << sql;
  }
}

}  // namespace
}  // namespace kapro
