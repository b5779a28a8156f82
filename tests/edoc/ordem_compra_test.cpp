// The manager over the invoices of a cattle purchase order's settlements: which invoices the
// tab lists, its marks and selection, and the closed slaughter tally and the ICMS collection
// guides that refuse their cancellation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edoc/U_eDoc_Nativo.h"
#include "platform/ui/modal.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class OrdemCompra : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  OrdemCompra() {
    // Settlement 91 of order 90 is closed, 92 is open; 93 belongs to order 95.
    Executa(
        {"INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, "
         "SEQ_NOTA_SAIDA_DEVOLUCAO, SEQ_NOTA_ENTRADA_DEVOLUCAO) VALUES (91, 90, 1, 9103, "
         "9105)",
         "INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO) VALUES "
         "(92, 90, 0)",
         "INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO) VALUES "
         "(93, 95, 1)",
         "INSERT INTO KAPRO_PEC.ACERTO_NOTA_COMPLEMENTAR (ID_ACERTO_NOTA_COMPLEMENTAR, "
         "ID_ACERTO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 91, 9104)"});
    // Inbound invoices: the settlement, its kind (F producer, P purchase, none) and situation.
    struct Entrada {
      int Id, Acerto;
      const char* Tipo;
      const char* Situacao;
    };
    for (const Entrada& e : std::vector<Entrada>{{9101, 91, "F", "D"},
                                                 {9102, 91, "P", "A"},
                                                 {9108, 91, nullptr, "D"},
                                                 {9106, 92, "F", "D"},
                                                 {9107, 92, "F", "C"},
                                                 {9109, 93, "F", "D"}}) {
      Nota(e.Id, e.Situacao, 0);
      Entrada_(e.Id);
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
          "SEQUENCIAL_NOTA_ENTRADA, TIPO_NOTA) VALUES (:ID, :ACERTO, :ID2, :TIPO)",
          {Variant(e.Id), Variant(e.Acerto), Variant(e.Id),
           e.Tipo ? Variant(std::string(e.Tipo)) : Variant()});
    }
    Nota(9105, "G", 0);  // the return inbound invoice
    Entrada_(9105);
    for (const auto& [id, situacao] :
         std::vector<std::pair<int, const char*>>{{9103, "P"}, {9104, "D"}}) {
      Nota(id, situacao, 1);
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "ID_NOTA_FISCAL) VALUES (:ID, 1, :NUMERO, :ID2)",
          {Variant(id), Variant(std::to_string(id)), Variant(id)});
    }
  }
  void Executa(const std::vector<const char*>& sqls) {
    for (const char* sql : sqls) base.Conn->ExecSQL(sql);
  }
  void Nota(int id, const char* situacao, int tipoDocumento) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO, ESPECIE, MODELO_NF, ID_ENTIDADE_DEST, "
        "VALOR_TOTAL) VALUES (:ID, 1, :NUMERO, '1', :SITUACAO, 1, :TIPO, 'NFe', '55', 4202, "
        "1500)",
        {Variant(id), Variant(id), Variant(std::string(situacao)), Variant(tipoDocumento)});
  }
  void Entrada_(int id) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
        "ID_NOTA_FISCAL) VALUES (:ID, 1, :ID2)",
        {Variant(id), Variant(id)});
  }
  // The rows of the tab: "type id mark".
  std::vector<std::string> Linhas() {
    std::vector<std::string> linhas;
    data::Query& q = tela.Q_OrdemCompra;
    for (q.First(); !q.Eof(); q.Next())
      linhas.push_back(q.FieldByName("TIPO").AsString() + " " +
                       q.FieldByName("ID_NOTA_FISCAL").AsString() + " " +
                       q.FieldByName("SEL").AsString());
    q.First();
    return linhas;
  }
  std::vector<std::string> Selecionadas() {
    std::vector<std::string> ids;
    data::Query& q = tela.selecionarNFe();
    for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("ID_NOTA_FISCAL").AsString());
    return ids;
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela{*base.Conn};
};

// The producer and purchase invoices, the return outbound and inbound invoices and the
// complementary ones, of a closed settlement or once authorised, cancelled or denied; typing
// and processing invoices start marked.
TEST_F(OrdemCompra, NotasDosAcertosDaOrdem) {
  ASSERT_TRUE(tela.PreparaOrdemCompra(90));
  EXPECT_EQ(Linhas(), (std::vector<std::string>{"E 9101 1", "E 9102 0", "E 9105 0", "E 9107 0",
                                                "S 9103 1", "S 9104 1"}));
  EXPECT_EQ(tela.Q_OrdemCompra.FieldByName("NOME_DEST").AsString(), "JOSE CARLOS PEREIRA");
  EXPECT_EQ(tela.Q_OrdemCompra.FieldByName("VALOR_TOTAL").DisplayText(), "1.500,00");

  const auto visivel = [this](ui::TabSheet* aba) {
    return tela.PageControl1->isTabVisible(tela.PageControl1->indexOf(aba));
  };
  EXPECT_TRUE(visivel(tela.TabSheetOrdemCompra));
  EXPECT_FALSE(visivel(tela.TabSheetNFe));
  EXPECT_FALSE(visivel(tela.TabSheetRomaneio));
  EXPECT_EQ(tela.PageControl1->currentWidget(), tela.TabSheetOrdemCompra);
  EXPECT_FALSE(tela.Panel4->isHidden());
  EXPECT_TRUE(tela.btnDesfazer->isHidden());  // undo billing is of load lists
  EXPECT_TRUE(tela.btnExportaRomaneioExcel->isHidden());
  EXPECT_TRUE(tela.btnDocumentos->isHidden());
  EXPECT_FALSE(tela.DBTVOrdemCompra->Model()->Columns()[1].Visible);  // the NF-e id
  EXPECT_FALSE(tela.V_ValidaSigSifApuracaoFechamentoAbate);
  EXPECT_FALSE(tela.V_ExistGuiaRecolhimento);

  // The NF-e view afterwards shows neither the order's tab nor its selection bar.
  ASSERT_TRUE(tela.PreparaNFe(9101));
  EXPECT_FALSE(visivel(tela.TabSheetOrdemCompra));
  EXPECT_TRUE(tela.Panel4->isHidden());
  EXPECT_FALSE(tela.btnDocumentos->isHidden());
  EXPECT_FALSE(tela.Q_OrdemCompra.Active());
}

// A mode chosen in the window does not outlive it: the NF-e list is filled again, on Normal.
TEST_F(OrdemCompra, ListaDeModosRefeitaAoFechar) {
  tela.spdNFe->UF = "SP";
  ui::ModalRunner runner;
  runner.Then([this](QWidget* janela) {
    ASSERT_EQ(janela, &tela);
    tela.comboModo->SetItems({"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"});
    tela.comboModo->SetItemIndex(3);
    ui::CloseWindow(janela);
  });
  tela.gerenciarOrdemCompra(90);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(tela.comboModo->Items(), (std::vector<std::string>{"Normal", "SVC-AN", "EPEC"}));
  EXPECT_EQ(tela.comboModo->ItemIndex(), 0);
}

TEST_F(OrdemCompra, OrdemSemNotasNaoAbre) {
  base.Conn->ExecSQL("UPDATE KAPRO_PEC.ACERTO SET ENCERRADO = 0 WHERE ID_ACERTO = 93");
  for (int ordem : {95, 99}) {
    const size_t antes = dialogs.Messages().size();
    tela.gerenciarOrdemCompra(ordem);
    ASSERT_EQ(dialogs.Messages().size(), antes + 1) << ordem;
    EXPECT_EQ(dialogs.Messages().back().text,
              "Nenhum documento eletrônico (Próprio) a ser gerenciado");
  }
}

// The marks of the tab are the selection every operation works on.
TEST_F(OrdemCompra, MarcasESelecao) {
  ASSERT_TRUE(tela.PreparaOrdemCompra(90));
  EXPECT_EQ(Selecionadas(), (std::vector<std::string>{"9101", "9103", "9104"}));
  tela.btnInverterSelecao->click();
  EXPECT_EQ(Selecionadas(), (std::vector<std::string>{"9102", "9105", "9107"}));
  tela.btnSelecionarTodos->click();
  EXPECT_EQ(Selecionadas().size(), 6u);
  tela.btnDesmarcarTodos->click();
  EXPECT_TRUE(Selecionadas().empty());
  EXPECT_EQ(dialogs.Messages().size(), 0u);  // no 50-note question for an order
}

// Inbound invoice 9101 with the returns 9103 and 9104 in one send: refused before anything is
// marked or sent, in both managers.
TEST_F(OrdemCompra, EntradaEDevolucaoNaoVaoNoMesmoLote) {
  ASSERT_TRUE(tela.PreparaOrdemCompra(90));
  TRetornoManager r;
  const std::string recusa =
      "Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!";
  tela.enviarLoteNFe(tela.selecionarNFe(), r);
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text, recusa);
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 9101"),
            "D");
  TF_eDoc servidor(*base.Conn);
  ASSERT_TRUE(servidor.PreparaOrdemCompra(90));
  servidor.enviarLoteNFe(servidor.selecionarNFe(), r);
  EXPECT_EQ(dialogs.Messages().back().text, recusa);
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 9101"),
            "D");
}

// The slaughter lots of the order's settlements against the federal-inspection tallies of
// their day: only a closed tally (closing date and a situation other than open) that counts the
// lot blocks the order.
TEST_F(OrdemCompra, LoteEmApuracaoFechada) {
  Executa(
      {"INSERT INTO KAPRO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA, ID_ORDEM_COMPRA_GADO) VALUES "
       "(81, TO_DATE('15/12/2025', 'DD/MM/YYYY'), 90)",
       "INSERT INTO KAPRO_PCP.SIGSIF_APURACAO_ABATE (ID_SIGSIF_APURACAO_ABATE, "
       "CODIGO_EMPRESA, DATA_ABATE, SITUACAO, FECHAMENTO_DATA) VALUES (71, 1, "
       "TO_DATE('15/12/2025', 'DD/MM/YYYY'), 'F', TO_DATE('16/12/2025', 'DD/MM/YYYY'))"});
  EXPECT_FALSE(tela.OrdemCompraComLoteApurado(90));  // the settlement pays for no lot
  Executa(
      {"INSERT INTO KAPRO_PEC.ACERTO_LOTE (ID_ACERTO_LOTE, ID_ACERTO, ID_LOTE_ABATE) VALUES "
       "(1, 92, 81)"});
  EXPECT_FALSE(tela.OrdemCompraComLoteApurado(90));  // the tally does not count the lot
  Executa(
      {"INSERT INTO KAPRO_PCP.SIGSIF_APURACAO_ABATE_LOTE (ID_SIGSIF_APURACAO_ABATE_LOTE, "
       "ID_SIGSIF_APURACAO_ABATE, ID_LOTE_ABATE) VALUES (1, 71, 81)"});
  struct Caso {
    const char* Ajuste;
    bool Apurado;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = 'F'", true},
           {"UPDATE KAPRO_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = 'A'", false},
           {"UPDATE KAPRO_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = 'F', FECHAMENTO_DATA = NULL",
            false},
           {"UPDATE KAPRO_PCP.SIGSIF_APURACAO_ABATE SET FECHAMENTO_DATA = DATA_ABATE, DATA_ABATE "
            "= TO_DATE('14/12/2025', 'DD/MM/YYYY')",
            false},
           {"UPDATE KAPRO_PCP.SIGSIF_APURACAO_ABATE SET DATA_ABATE = TO_DATE('15/12/2025', "
            "'DD/MM/YYYY')",
            true}}) {
    base.Conn->ExecSQL(c.Ajuste);
    EXPECT_EQ(tela.OrdemCompraComLoteApurado(90), c.Apurado) << c.Ajuste;
  }
  EXPECT_FALSE(tela.OrdemCompraComLoteApurado(95));
  ASSERT_TRUE(tela.PreparaOrdemCompra(90));
  EXPECT_TRUE(tela.V_ValidaSigSifApuracaoFechamentoAbate);
}

// An authorised invoice of the order is refused for cancellation while the slaughter day's tally
// is closed or while the order carries ICMS collection guides.
TEST_F(OrdemCompra, CancelamentoRecusado) {
  Executa(
      {"INSERT INTO KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, "
       "INFORMAR_GUIA_RECOLHIMENTO) VALUES (1, 1)",
       "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA_REC_ICMS, "
       "ID_ORDEM_COMPRA_GADO, NUMERO_GUIA) VALUES (1, 90, '2025000777')"});
  ASSERT_TRUE(tela.PreparaOrdemCompra(90));
  EXPECT_TRUE(tela.V_ExistGuiaRecolhimento);
  data::Query& q = tela.Q_OrdemCompra;
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("SEL").SetValue(
        Variant(q.FieldByName("ID_NOTA_FISCAL").AsInteger() == 9102 ? 1 : 0));
    q.Post();
  }
  struct Caso {
    bool Apurado, Guia;
    const char* Mensagem;
  };
  for (const Caso& c : std::vector<Caso>{
           {true, true,
            "Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de "
            "Abate SIGSIF. Caso seja necessário reabra a apuração.!"},
           {false, true,
            "Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) "
            "possui(em) Guia(s) de Recolhimento de ICMS vinculada(s). Deverá excluir todas as "
            "Guia Recolhimento ICMS Antes de prosseguir com o cancelamento."},
           {false, false, nullptr}}) {
    tela.V_ValidaSigSifApuracaoFechamentoAbate = c.Apurado;
    tela.V_ExistGuiaRecolhimento = c.Guia;
    const size_t antes = dialogs.Messages().size();
    data::Query& selecao = tela.selecionarNFe();
    ASSERT_EQ(selecao.RecordCount(), 1);
    if (c.Mensagem) {
      EXPECT_THROW(tela.verificaSelecaoCancelamento(selecao), EAbort);
      ASSERT_EQ(dialogs.Messages().size(), antes + 1);
      EXPECT_EQ(dialogs.Messages().back().text, c.Mensagem);
    } else {
      EXPECT_NO_THROW(tela.verificaSelecaoCancelamento(selecao));
      EXPECT_EQ(dialogs.Messages().size(), antes);
    }
  }
}

}  // namespace
}  // namespace kapro::teste
