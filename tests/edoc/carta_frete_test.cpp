// Freight letters on the demo letters: the first print (the hand-written page) with its issue
// record, which CT-e of a selection get a letter, the reprint by second-copy permission, the
// notices and header by CIOT and carrier, and the inbound invoices that pay the letters.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "edoc/carta_frete.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

int Ocorrencias(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

class CartaFrete : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  CartaFrete() : selecao(base.Conn.get()), impressao(*base.Conn) {
    db::Connection& conn = *base.Conn;
    for (const std::string& c : db::SplitStatements(ReadFileBytes(
             std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_carta_frete.sql")))
      conn.ExecSQL(c);
    conn.ExecSQL(
        "UPDATE KAPRO_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '244.123.456.110' WHERE "
        "CODIGO_EMPRESA = 1");
    selecao.SQL.SetText(
        "SELECT ID_CTE, NUMERO_DOCUMENTO, SITUACAO, FORMA_EMISSAO FROM KAPRO_FIS.CTE WHERE ID_CTE "
        "IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) ORDER BY NUMERO_DOCUMENTO");
    // Every preview's pages, in order.
    modal.SetFallback([this](QWidget* janela) {
      std::vector<std::string> paginas;
      for (const print::ReportPage& p : impressao.ppCartaFrete.Relatorio.Pages())
        paginas.push_back(p.Text());
      previas.push_back(paginas);
      ui::CloseWindow(janela);
    });
  }
  // The selection of these CT-e, printed on the screen.
  void Imprime(const std::vector<int>& ctes) {
    LimpaClausulaIn(*base.Conn, 1);
    for (int id : ctes) InsereClausulaIn(*base.Conn, 1, Variant(id));
    selecao.Close();
    selecao.Open();
    impressao.imprimeCartaFrete(selecao, false);
  }
  int Emissoes(int carta) {
    return std::stoi(base.Valor(
        "SELECT COUNT(*) FROM KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO WHERE ID_CTE_CARTA_FRETE = " +
        std::to_string(carta)));
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  data::Query selecao;
  edoc::ImpressaoCartaFrete impressao;
  ui::ModalRunner modal;
  std::vector<std::vector<std::string>> previas;
};

// A letter never printed: one page as written by hand, and one issue record by the user.
TEST_F(CartaFrete, PrimeiraImpressaoRegistraEmissao) {
  Imprime({7401});
  ASSERT_EQ(previas.size(), 1u);
  ASSERT_EQ(previas[0].size(), 1u);
  EXPECT_EQ(Linhas(previas[0][0]), LinhasGolden("carta_frete_7401.txt"));
  EXPECT_EQ(Emissoes(7401), 1);
  EXPECT_EQ(base.Valor("SELECT USUARIO FROM KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO WHERE "
                       "ID_CTE_CARTA_FRETE = 7401"),
            "DEMO");
  EXPECT_FALSE(base.Valor("SELECT DATA FROM KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO WHERE "
                          "ID_CTE_CARTA_FRETE = 7401")
                   .empty());
  EXPECT_TRUE(dialogs.Messages().empty());
}

// A CT-e in typing in the normal form is named and passed over; one in contingency still gets
// its letter; a letter of the company's own fleet never prints; an empty selection warns.
TEST_F(CartaFrete, SelecaoPorSituacaoFormaEFrota) {
  Imprime({7401, 7403, 7404, 7405});
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "O CT-e 503 Não esta com situação Autorizada! Por favor Verifique.");
  ASSERT_EQ(previas.size(), 1u);
  ASSERT_EQ(previas[0].size(), 2u);
  EXPECT_NE(previas[0][0].find("0000000000142\n"), std::string::npos);
  EXPECT_NE(previas[0][1].find("0000000000146\n"), std::string::npos);
  for (const auto& [carta, emissoes] : {std::pair{7401, 1}, {7403, 0}, {7404, 0}, {7405, 1}})
    EXPECT_EQ(Emissoes(carta), emissoes) << carta;

  Imprime({});
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
}

// A letter printed before: without the second-copy permission the copy says "Sem Valor" and
// nothing is recorded; with it the question decides, and only a real copy is recorded.
TEST_F(CartaFrete, ReimpressaoPorPermissao) {
  struct Caso {
    bool permissao;
    ui::ModalResult resposta;
    bool rascunho;
    int previas, semValor, emissoes;
  };
  for (const Caso& c : {Caso{false, ui::ModalResult::None, true, 1, 3, 1},
                        Caso{true, ui::ModalResult::Yes, true, 1, 3, 1},
                        Caso{true, ui::ModalResult::Yes, false, 1, 0, 2},
                        Caso{true, ui::ModalResult::No, true, 0, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.permissao) + " " + std::to_string(c.rascunho));
    base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.PARAMETROS_USUARIO_2VIA");
    base.Conn->ExecSQL(
        "DELETE FROM KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO WHERE ID_CTE_CARTA_FRETE_EMISSAO <> 7401");
    if (c.permissao)
      base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.PARAMETROS_USUARIO_2VIA (USUARIO) VALUES ('DEMO')");
    previas.clear();
    std::string pergunta;
    if (c.permissao)
      modal.Then([&](QWidget* janela) {
        auto* d = dynamic_cast<edoc::TF_ReimpressaoCartaFrete*>(janela);
        ASSERT_NE(d, nullptr);
        pergunta = d->findChild<ui::Label*>("lblMensagem")->text().toStdString();
        EXPECT_TRUE(d->cbxRascunho->isChecked());
        d->cbxRascunho->setChecked(c.rascunho);
        (c.resposta == ui::ModalResult::Yes ? d->btnSim : d->btnNao)->Click();
      });
    Imprime({7402});
    EXPECT_TRUE(modal.Done());
    if (c.permissao) {
      EXPECT_EQ(pergunta, "Carta Frete  Nº [143] já impressa.\nDeseja reimprimir?");
    }
    ASSERT_EQ(static_cast<int>(previas.size()), c.previas);
    if (c.previas > 0) {
      EXPECT_EQ(Ocorrencias(previas[0][0], "Sem Valor\n"), c.semValor);
    }
    EXPECT_EQ(Emissoes(7402), c.emissoes);
  }
}

// The notices and the title follow the letter's CIOT; a carrier that removes the header loses
// it (and the titles) without a CIOT, and keeps it with one, but never shows the contract title.
TEST_F(CartaFrete, AvisosECabecalhoPorCiotETransportadora) {
  const std::string ciot =
      "A T E N Ç Ã O\nNÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS\nREGISTRO NO "
      "CIOT: 123456789012\n";
  struct Caso {
    int cte;
    bool retira;
    int cabecalhos, avisosCiot;
    bool contrato, cartaFrete, titulos;
  };
  for (const Caso& c :
       {Caso{7401, false, 3, 0, false, true, true}, Caso{7402, false, 3, 3, true, false, true},
        Caso{7402, true, 3, 3, false, false, true}, Caso{7401, true, 0, 0, false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.cte) + (c.retira ? " retira" : ""));
    base.Conn->ExecSQL("DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    database::testing::ParametrosVendas(*base.Conn, 1,
                                        "SEQUENCIAL_TRANSPORTADORA, RETIRAR_CABECALHO_CARTA_FRETE",
                                        "7405, :R", {Variant(c.retira ? 1 : 0)});
    for (int chave : {1, 6}) {
      LimpaClausulaIn(*base.Conn, chave);
      InsereClausulaIn(*base.Conn, chave, Variant(c.cte));
    }
    previas.clear();
    ASSERT_TRUE(impressao.ppCartaFrete.Imprime(6, true));
    ASSERT_EQ(previas.size(), 1u);
    const std::string& pagina = previas[0][0];
    EXPECT_EQ(Ocorrencias(pagina, "FRIGORIFICO DEMONSTRACAO LTDA\nCNPJ:\n"), c.cabecalhos);
    EXPECT_EQ(Ocorrencias(pagina, ciot), c.avisosCiot);
    EXPECT_EQ(pagina.find("CONTRATO DE TRANSPORTES\nRODOVIÁRIO DE BENS\n") != std::string::npos,
              c.contrato);
    EXPECT_EQ(pagina.find("CARTA FRETE\n") != std::string::npos, c.cartaFrete);
    EXPECT_EQ(pagina.find("ADIANTAMENTO DE FRETE\n") != std::string::npos, c.titulos);
    EXPECT_EQ(pagina.find("\nMOTORISTA\n") != std::string::npos, c.titulos);
  }
}

// The letters just issued and those reprinted without an inbound invoice get one from the
// subcontracted carrier's supplier, once; a carrier that is no supplier is refused.
TEST_F(CartaFrete, NotasDeEntradaDasCartas) {
  Imprime({7401, 7402});
  ASSERT_EQ(previas.size(), 2u);
  impressao.geraNotaEntradaCartaFrete();
  impressao.geraNotaEntradaCartaFrete();
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE "
                       "IN (7401, 7402)"),
            "2");
  EXPECT_EQ(base.Valor("SELECT CODIGO_FORNECEDOR || ' ' || NOTA_ENTRADA || '/' || SERIE || ' ' || "
                       "VALOR_TOTAL || ' ' || SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                       "SEQUENCIAL_CARTA_FRETE = 7401"),
            "7401 42/1 2000 A");

  base.Conn->ExecSQL("DELETE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 7401");
  base.Conn->ExecSQL("DELETE FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = 7401");
  try {
    impressao.geraNotaEntradaCartaFrete();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("O subcontratado JOAO TRANSPORTES ME (74017401000190) não "
                                         "está cadastrado como fornecedor."),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kapro::teste
