#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/U_ArquivoRetornoAtencao.h"
#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include "collection/returns/U_ArquivoRetornoDetalheTitulo.h"
#include "core/textfile.h"
#include "framework/app/exports.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/telas_retorno.h"
#include "tests/framework/forms/digita_campo.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class TelasRetorno : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { teste::PreparaTelasRetorno(); }

  // A return of account 10 holding the demo file's three lines.
  double RetornoImportado() {
    const fs::path copia = base.Pasta / "CB281226.RET";
    fs::copy_file(fs::path(KAPRO_SOURCE_DIR) / "database/demo/CB281226.RET", copia,
                  fs::copy_options::overwrite_existing);
    const double retorno = base.NovoRetorno(10);
    TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
    dialogos.AnswerFile(copia.string()).Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
    form.B_ImportarArquivo->Click();
    arquivo = copia.string();
    return retorno;
  }

  // The window at the size it opens with: every caption, field and button whole. A picture of
  // it goes to the temporary folder.
  void Confere(QWidget* tela, const std::string& nome) {
    if (!tela->isVisible()) tela->show();
    EXPECT_EQ(ui::CutControls(tela), std::vector<std::string>{}) << nome;
    const auto png = fs::temp_directory_path() / ("kapro_" + nome + ".png");
    EXPECT_TRUE(tela->grab().save(QString::fromStdString(png.string())));
  }

  int64_t Chave(const std::string& condicao) {
    return base.Conta("SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE " +
                      condicao);
  }

  teste::BaseRetorno base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  std::string arquivo;
};

TEST_F(TelasRetorno, FormsShowEveryCaptionWholeAndTheRowsAtTheirSize) {
  const double retorno = RetornoImportado();
  {
    TF_ArquivoRetorno lista(*base.Conn);
    lista.nedtCodBanco->SetText("756");
    lista.nedtCodBanco->OnExit();
    lista.B_LocalizaClick();
    lista.ExibeAtencao(true);
    Confere(&lista, "arquivo_retorno");
    TF_ArquivoRetornoAtencao pendentes(*base.Conn, lista);
    Confere(&pendentes, "arquivo_retorno_atencao");
  }
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  Confere(&form, "arquivo_retorno_detalhe");
  // The rows take most of the form: every line of the file shows, with room for more.
  EXPECT_GE(form.DtvRetorno->viewport()->height(), 8 * form.DtvRetorno->rowHeight(0));
  // The tool bar's captions do not run into each other.
  EXPECT_LE(form.B_ImportarArquivo->geometry().right(), form.B_ProcessarRetorno->geometry().left());

  TF_ArquivoRetornoDetalheTitulo titulo(*base.Conn);
  titulo.chave_titulo = 1001;
  titulo.Show();
  Confere(&titulo, "arquivo_retorno_titulo");
}

// The account typed on a new return is looked up among the accounts of the return's bank:
// 12345 of Sicoob is one (Itaú's 12345 is another bank's), Bradesco's 0123456 is three, and the
// one picked in the search (F3) is the return's, without asking again.
TEST_F(TelasRetorno, AccountSharedAtTheBankIsTheOnePickedInTheSearch) {
  const auto novo = [this](int banco) {
    const double retorno = base.NovoRetorno(10);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.RETORNO SET CODIGO_BANCO = :B, SEQUENCIAL_CONTA_CORRENTE = NULL "
        "WHERE SEQUENCIAL_RETORNO = :R",
        {Variant(banco), Variant(static_cast<int64_t>(retorno))});
    return retorno;
  };
  const auto contaDo = [this](double retorno) {
    return base.Conta(
        "SELECT NVL(SEQUENCIAL_CONTA_CORRENTE, 0) FROM KAPRO_FIN.RETORNO "
        "WHERE SEQUENCIAL_RETORNO = :R",
        {Variant(static_cast<int64_t>(retorno))});
  };
  const auto digita = [](TF_ArquivoRetornoDetalhe& form, const char* numero) {
    form.show();
    teste::DigitaESai(&form, form.DBEContaCorrente, numero);
  };
  const double sicoob = novo(756);
  {
    TF_ArquivoRetornoDetalhe form(*base.Conn, sicoob, 1);
    digita(form, "12345");
    EXPECT_TRUE(dialogos.Messages().empty());
    EXPECT_EQ(contaDo(sicoob), 10);
  }

  const double bradesco = novo(237);
  TF_ArquivoRetornoDetalhe form(*base.Conn, bradesco, 1);
  digita(form, "0123456");
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text,
            "Existe mais de uma conta com esse número, por favor, use a pesquisa.");
  EXPECT_EQ(contaDo(bradesco), 0);
  ui::ModalRunner janelas;
  janelas.Then([&](QWidget* w) {
    auto& pesquisa = dynamic_cast<TF_PesquisaGlobal7&>(*w);
    // The three are offered; the clerk takes the last one.
    for (const int conta : {950, 2001, 3002})
      EXPECT_TRUE(pesquisa.Query.Locate("ID", {Variant(conta)})) << conta;
    pesquisa.B_OK->Click();
  });
  form.DBEContaCorrente->setFocus();
  QTest::keyClick(form.DBEContaCorrente, Qt::Key_F3);
  ASSERT_TRUE(janelas.Done());
  EXPECT_EQ(contaDo(bradesco), 3002);
  EXPECT_EQ(form.DBEContaCorrente->Text(), "0123456");
  QTest::keyClick(form.DBEContaCorrente, Qt::Key_Tab);
  EXPECT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(contaDo(bradesco), 3002);
}

// The search lists the bank's accounts by number, then by key, on every back end, whatever
// order they were stored in.
TEST_F(TelasRetorno, AccountSearchListsByNumberThenKey) {
  for (const char* comando :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (997, 'Banco Teste')",
        "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
        "NOME) VALUES (9970, 997, '0001', '0', 'Teste Centro')"}) {
    base.Conn->ExecSQL(comando);
  }
  for (const auto& [chave, numero] :
       std::vector<std::pair<int, const char*>>{{9973, "111"}, {9971, "888"}, {9972, "111"}}) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, ATIVA, "
        "LAYOUT_REMESSA, LAYOUT_RETORNO, TIPO_REMESSA) "
        "VALUES (:C, 1, 997, 9970, :N, '0', 'Teste', 'S', 1, 1, 'SM')",
        {Variant(chave), Variant(numero)});
  }
  const double retorno = base.NovoRetorno(9971);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.RETORNO SET SEQUENCIAL_CONTA_CORRENTE = NULL WHERE SEQUENCIAL_RETORNO = :R",
      {Variant(static_cast<int64_t>(retorno))});
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  std::vector<std::string> ids;
  ui::ModalRunner janelas;
  janelas.Then([&](QWidget* w) {
    auto& pesquisa = dynamic_cast<TF_PesquisaGlobal7&>(*w);
    for (pesquisa.Query.First(); !pesquisa.Query.Eof(); pesquisa.Query.Next())
      ids.push_back(pesquisa.Query.FieldByName("ID").AsString());
    ui::CloseWindow(w);
  });
  form.kqPesquisa1Click();
  ASSERT_TRUE(janelas.Done());
  // The number is text: "111" before "888"; the two of "111" by key.
  EXPECT_EQ(ids, (std::vector<std::string>{"9972", "9973", "9971"}));
}

// An unmatched line (its title number blank text) gets its title by hand: the search lists the
// bank's titles, the chosen key is stored at once and the change is audited with the line and
// both keys.
TEST_F(TelasRetorno, TitleChosenByHandIsStoredAndAudited) {
  const double retorno = RetornoImportado();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET SEQUENCIAL_TITULO_RECEBER = 0, NUMERO_TITULO = ' ' "
      "WHERE SEQUENCIAL_RETORNO = :R AND LINHA = 1",
      {Variant(static_cast<int64_t>(retorno))});
  const std::string desta = "SEQUENCIAL_RETORNO = " + std::to_string(static_cast<int64_t>(retorno));
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  ASSERT_TRUE(form.cdsRetorno.Locate("LINHA", {Variant(1)}));

  std::vector<std::string> colunas;
  std::string valor;
  ui::ModalRunner janelas;
  janelas.Then([&](QWidget* w) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
    ASSERT_NE(pesquisa, nullptr);
    colunas = pesquisa->Query.FieldNames();
    EXPECT_EQ(pesquisa->ComboBox1->Text(), "N° Titulo");
    EXPECT_EQ(pesquisa->ComboBox2->Text(), "Contendo");
    ASSERT_TRUE(pesquisa->Query.Locate("Chave Título", {Variant(1002)}));
    valor = pesquisa->Query.FieldByName("Valor").AsString();
    pesquisa->Word_Search->SetText("12346");
    pesquisa->B_LocalizaClick();  // one title: chosen at once
  });
  form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
  ASSERT_TRUE(janelas.Done());
  EXPECT_EQ(colunas, (std::vector<std::string>{"Chave Título", "N° Titulo", "Valor",
                                               "Razão Social Cliente", "Nome Fantasia Cliente"}));
  EXPECT_EQ(valor.rfind("R$", 0), 0u) << valor;
  EXPECT_EQ(Chave(desta + " AND LINHA = 1"), 1002);
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT NUMERO_TITULO FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE " + desta +
                              " AND LINHA = 1")
                .AsString(),
            "12346/01");
  EXPECT_EQ(form.cdsRetorno.FieldByName("LINHA").AsInteger(), 1);
  EXPECT_EQ(
      base.Conta("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_ArquivoRetornoDetalhe' "
                 "AND ACTION = 'update' AND OBSERVACAO = :O",
                 {Variant("Alterou registro de retorno do arquivo \"" + arquivo +
                          "\": Linha(1), chave Tit. Antiga(0), chave Tit. Nova(1002)")}),
      1);

  // The line now has its title's number: the search is not offered again.
  {
    ui::ModalRunner nenhuma;
    form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
    EXPECT_EQ(nenhuma.Unscripted(), 0);
  }
  // Choosing the same title again, or cancelling, changes and audits nothing.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET NUMERO_TITULO = NULL WHERE SEQUENCIAL_RETORNO = :R "
      "AND LINHA = 1",
      {Variant(static_cast<int64_t>(retorno))});
  janelas.Then([](QWidget* w) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
    ASSERT_NE(pesquisa, nullptr);
    ASSERT_TRUE(pesquisa->Query.Locate("Chave Título", {Variant(1002)}));
    pesquisa->B_OK->Click();
  });
  janelas.Then([](QWidget* w) { ui::CloseWindow(w); });
  form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET NUMERO_TITULO = NULL WHERE SEQUENCIAL_RETORNO = :R "
      "AND LINHA = 1",
      {Variant(static_cast<int64_t>(retorno))});
  form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
  EXPECT_TRUE(janelas.Done());
  EXPECT_EQ(Chave(desta + " AND LINHA = 1"), 1002);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO"), 1);
}

// The search is not offered on a line that has its title's number, nor on a processed or an
// ignored return.
TEST_F(TelasRetorno, TitleSearchIsRefusedWhereTheLineCannotChange) {
  const double retorno = RetornoImportado();
  const Variant r(static_cast<int64_t>(retorno));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET NUMERO_TITULO = NULL WHERE SEQUENCIAL_RETORNO = :R "
      "AND LINHA = 2",
      {r});
  struct Caso {
    const char* nome;
    int linha;
    std::vector<const char*> preparo;
  };
  const Caso casos[] = {
      {"line with a title number", 1, {}},
      {"ignored return",
       2,
       {"UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_RETORNO = :R"}},
      {"processed return",
       2,
       {"UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = 0 WHERE SEQUENCIAL_RETORNO = :R",
        "UPDATE KAPRO_FIN.LOG_RETORNO SET PROCESSADO = 1 WHERE SEQUENCIAL_RETORNO = :R"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
    // The state changes after the form opened: the command reads it again.
    for (const char* sql : caso.preparo) base.Conn->ExecSQL(sql, {r});
    ASSERT_TRUE(form.cdsRetorno.Locate("LINHA", {Variant(caso.linha)}));
    ui::ModalRunner nenhuma;
    form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
    EXPECT_EQ(nenhuma.Unscripted(), 0);
  }
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO"), 0);
}

// The rows a query returns, each value as text, one row a line.
std::string Linhas(db::Connection& conn, const std::string& sql) {
  auto q = conn.Prepare(sql);
  q->Execute();
  std::string texto;
  while (q->Next()) {
    for (int i = 0; i < q->ColumnCount(); ++i)
      texto += q->ColumnAt(i).Name + "=" + (q->IsNull(i) ? "null" : q->AsString(i)) + " ";
    texto += "\n";
  }
  return texto;
}

// What posting line 1 (title 1001, paid 1,500.50) leaves: the receipt, the title and the
// money the account got.
std::string Lancado(db::Connection& conn) {
  return Linhas(conn,
                "SELECT R.CODIGO_TIPO_BAIXA, R.DATA, R.VALOR_BRUTO, R.VALOR_LIQUIDO, R.ACRESCIMO1, "
                "R.CONTA_ACRESCIMO1, R.DESCONTO1, R.CONTA_DESCONTO1, M.ORIGEM, "
                "M.CODIGO_HISTORICO, M.VALOR, M.SEQUENCIAL_CONTA_CORRENTE, M.DATA AS DATA_MOV, "
                "M.CODIGO_ESPECIE_MOVIMENTO, M.CODIGO_EMPRESA "
                "FROM KAPRO_FIN.RECEBIMENTO_TITULO R LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
                "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO "
                "WHERE R.SEQUENCIAL_TITULO_RECEBER = 1001 ORDER BY R.ID_RECEBIMENTO_TITULO") +
         Linhas(conn, "SELECT VALOR_RECEBIDO, " + SqlValorAberto("") +
                          " AS ABERTO, DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                          "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
}

// A line the import could not match, given its title by hand, is stored and posted as the same
// line matched by the import: its twin, in a database of its own, imported with the title found.
TEST_F(TelasRetorno, LineGivenItsTitleByHandPostsAsTheLineTheImportMatched) {
  const std::string linha1 =
      "SELECT * FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE LINHA = 1 AND SEQUENCIAL_RETORNO = ";
  teste::BaseRetorno gemeo;
  const double retornoGemeo = gemeo.NovoRetorno(10);
  ASSERT_TRUE(gemeo
                  .Importa(retornoGemeo, "CB281226.RET",
                           ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "database/demo/CB281226.RET"))
                  .Importado);
  const std::string casadaGemeo =
      Linhas(*gemeo.Conn, linha1 + std::to_string(static_cast<int64_t>(retornoGemeo)));

  // Title 1001 is of another bank while the file is read: line 1 matches no title.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "1001");
  const double retorno = RetornoImportado();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 756 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "1001");
  const std::string desta = "SEQUENCIAL_RETORNO = " + std::to_string(static_cast<int64_t>(retorno));
  ASSERT_EQ(Chave(desta + " AND LINHA = 1"), 0);
  {
    TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
    ASSERT_TRUE(form.cdsRetorno.Locate("LINHA", {Variant(1)}));
    ui::ModalRunner janelas;
    janelas.Then([](QWidget* w) {
      auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
      ASSERT_NE(pesquisa, nullptr);
      ASSERT_TRUE(pesquisa->Query.Locate("Chave Título", {Variant(1001)}));
      pesquisa->B_OK->Click();
    });
    form.DtvRetornoSEQUENCIAL_TITULO_RECEBERPropertiesButtonClick();
    ASSERT_TRUE(janelas.Done());
  }
  EXPECT_EQ(Linhas(*base.Conn, linha1 + std::to_string(static_cast<int64_t>(retorno))),
            casadaGemeo);

  const ResultadoProcessamento gemeoProcessado = gemeo.Processa(retornoGemeo);
  const ResultadoProcessamento processado = base.Processa(retorno);
  EXPECT_TRUE(processado.Processado);
  EXPECT_EQ(processado.Postados, gemeoProcessado.Postados);
  EXPECT_EQ(processado.Rejeitados, gemeoProcessado.Rejeitados);
  const std::string lancado = Lancado(*gemeo.Conn);
  EXPECT_NE(lancado.find("VALOR_BRUTO=1500,5 "), std::string::npos) << lancado;
  EXPECT_EQ(Lancado(*base.Conn), lancado);
}

TEST_F(TelasRetorno, AuditIsWrittenOnlyWhenTheConfigurationAsksForIt) {
  base.Conn->Session().User = "DEMO";
  EXPECT_TRUE(GravaAuditoriaRetorno(*base.Conn, "F_ArquivoRetornoDetalhe", "update", "texto"));
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 1");
  EXPECT_FALSE(GravaAuditoriaRetorno(*base.Conn, "F_ArquivoRetornoDetalhe", "update", "outro"));
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO"), 1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO = 'texto' AND "
                       "USUARIO = 'DEMO' AND DATA IS NOT NULL"),
            1);
}

}  // namespace
}  // namespace kapro
