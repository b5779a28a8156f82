// The server-mode trip tab on the demo trip 7410 (CT-e 510 in typing, closed, with its
// receivable title, carrying invoice 4201 of load list 4200): the billing reversal and its
// refusals, the observations of a CT-e in typing, and the load list followed to its trip with
// the tab changes.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/aba_viagem.h"
#include "edoc/abas_cte.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class Viagem : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Viagem() {
    db::Connection& conn = *base.Conn;
    for (const std::string& c : db::SplitStatements(ReadFileBytes(
             std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_carta_frete.sql")))
      conn.ExecSQL(c);
    base.ApontaServidor(1);
    LimpaClausulaIn(conn, 14);
    InsereClausulaIn(conn, 14, Variant(7410));
    tela = std::make_unique<TF_eDoc>(conn);
  }
  TAbaViagem& aba() { return *tela->abaViagem(); }
  std::string Cte(const char* coluna) {
    return base.Valor(std::string("SELECT ") + coluna + " FROM KAPRO_FIS.CTE WHERE ID_CTE = 7410");
  }
  std::string Titulos() {
    return base.Valor(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 74010");
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

// The CT-e in typing is marked on opening; "Desfazer Manifestação" asks, takes its title away
// and opens it again for typing, so it leaves the listing.
TEST_F(Viagem, DesfazManifestacaoDoCTe) {
  ASSERT_TRUE(aba().PreparaViagem());
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
  ASSERT_EQ(aba().Q_Viagem.FieldByName("SEL").AsString(), "1");
  EXPECT_EQ(aba().Q_Viagem.FieldByName("VALOR_PRESTACAO_SERVICO_TOTAL").DisplayFormat, "#,0.00");
  const size_t antes = dialogs.Messages().size();
  dialogs.Answer(ui::ModalResult::Yes);
  aba().btnDesfazerFaturamentoCTe->Click();
  const auto mensagens = dialogs.Messages();
  ASSERT_EQ(mensagens.size(), antes + 2);
  EXPECT_EQ(mensagens[antes].text, "Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?");
  EXPECT_EQ(mensagens[antes + 1].text, "Processamento Concluído!");
  EXPECT_EQ(Titulos(), "0");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = 7410"),
            "0");
  EXPECT_EQ(Cte("FECHADO"), "0");
  EXPECT_TRUE(aba().Q_Viagem.IsEmpty());
}

// Refused before the question: a user without the billing permission, a CT-e no longer in
// typing (unless a third party's import); a received title rolls the reversal back and the
// error reaches the caller.
TEST_F(Viagem, DesfazManifestacaoRecusada) {
  ASSERT_TRUE(aba().PreparaViagem());
  const auto tenta = [&] {
    const size_t antes = dialogs.Messages().size();
    aba().btnDesfazerFaturamentoCTe->Click();
    const auto mensagens = dialogs.Messages();
    return mensagens.size() > antes ? mensagens.back().text : std::string();
  };
  base.Conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 0");
  EXPECT_NE(tenta().find("não tem Permissão para Manifestar um CTe"), std::string::npos);
  base.Conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 1");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = 7410");
  EXPECT_EQ(tenta(), "Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!");
  EXPECT_EQ(Titulos(), "1");

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET CTE_IMPORTADO_TERCEIRO = 1 WHERE ID_CTE = 7410");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 100 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "74010");
  dialogs.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(aba().btnDesfazerFaturamentoCTeClick(), std::exception);
  EXPECT_EQ(Titulos(), "1");
  EXPECT_EQ(Cte("FECHADO"), "1");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
}

// Observations only of a CT-e in typing; the dialog writes the CT-e's own observations.
TEST_F(Viagem, ObservacoesDoCTeEmDigitacao) {
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = 7410");
  ASSERT_TRUE(aba().PreparaViagem());
  aba().btnObservacoesViagem->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Somente é permitido alterar observações de conhecimento de transporte em digitaçao!");

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE = 7410");
  std::string memo;
  ui::ModalRunner modal;
  modal.Then([&memo](QWidget* janela) {
    auto* d = dynamic_cast<TF_eDocObservacao*>(janela);
    ASSERT_NE(d, nullptr);
    memo = d->DBMemo1->Text();
    d->DBMemo1->SetText("Descarga pela manhã");
    d->gravaObservacoes();
    ui::CloseWindow(janela);
  });
  aba().btnObservacoesViagem->Click();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(memo, "ENTREGA AGENDADA");
  EXPECT_EQ(Cte("OBSERVACAO"), "Descarga pela manhã\r\n");
}

// The load list under the cursor shows its trip tab once; the tabs change the print label and
// the load list's mode list names the company's contingency server.
TEST_F(Viagem, RomaneioSegueViagemETrocaDeAba) {
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  ASSERT_TRUE(tela->PreparaRomaneio());
  ui::PageControl* paginas = tela->PageControl1;
  const int viagem = paginas->indexOf(aba().TabSheetViagem);
  tela->Q_Romaneio.First();
  aba().Q_RomaneioAfterScroll();
  EXPECT_TRUE(paginas->isTabVisible(viagem));
  EXPECT_EQ(aba().v_sequencial_romaneio_viagem, 4200);
  EXPECT_EQ(aba().v_id_viagem_romaneio, 7410);
  // Another row of the same load list changes nothing.
  paginas->setTabVisible(viagem, false);
  tela->Q_Romaneio.Next();
  EXPECT_FALSE(paginas->isTabVisible(viagem));
  paginas->setTabVisible(viagem, true);

  for (const auto& [uf, svc] : {std::pair{"SP", "SVC-AN"}, {"MT", "SVC-RS"}}) {
    base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET UF = :U WHERE CODIGO_EMPRESA = 1",
                       {Variant(uf)});
    paginas->SetActivePage(aba().TabSheetViagem);
    EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
    EXPECT_FALSE(tela->btnDesfazer->isVisibleTo(tela.get()));
    EXPECT_EQ(aba().Q_Viagem.FieldByName("ID_CTE").AsInteger(), 7410);
    paginas->SetActivePage(tela->TabSheetRomaneio);
    EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DANFE");
    EXPECT_TRUE(tela->btnDesfazer->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->comboModo->Items(), (std::vector<std::string>{"Normal", "FS-DA", svc, "EPEC"}));
  }
  // Opened on trips again, the listing is the trips' of key 14, not the load list's.
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_VIAGEM_PEDIDO = 7410");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(7410));
  ASSERT_TRUE(aba().PreparaViagem());
  EXPECT_EQ(aba().Q_Viagem.FieldByName("ID_CTE").AsInteger(), 7410);
}

// The manifests follow the trip grid and the load list: the trip's closed manifests on the
// MDF-e tab once per trip (the load-list tab showing, the trip scroll leaves them), the load
// list's own after its scroll, and the change to the MDF-e tab sets its buttons and label.
TEST_F(Viagem, MDFeSegueViagemERomaneio) {
  for (const auto& [id, viagem, romaneio, fechamento] :
       {std::tuple{82001, 7410, 0, "F"}, {82002, 7410, 0, "A"}, {82003, 0, 4200, "F"}})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, SITUACAO_MDFE, "
        "SITUACAO_FECHAMENTO, EMITENTE_CNPJ, ID_CTE_VIAGEM, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, "
        ":I, '1', 'A', :F, '11222333000181', :V, :R)",
        {Variant(id), Variant(fechamento), viagem ? Variant(viagem) : Variant(),
         romaneio ? Variant(romaneio) : Variant()});
  ui::PageControl* paginas = tela->PageControl1;
  const int mdfe = paginas->indexOf(tela->TabSheetMDFe);
  const auto listados = [&] {
    std::vector<int> ids;
    for (tela->Q_MDFe.First(); !tela->Q_MDFe.Eof(); tela->Q_MDFe.Next())
      ids.push_back(tela->Q_MDFe.FieldByName("ID_MDFE").AsInteger());
    return ids;
  };

  ASSERT_TRUE(aba().PreparaViagem());
  EXPECT_TRUE(paginas->isTabVisible(mdfe));
  EXPECT_EQ(listados(), std::vector<int>{82001});
  EXPECT_EQ(tela->v_sequencial_viagem_selecionada, 7410);
  // The same trip under the cursor again runs nothing.
  paginas->setTabVisible(mdfe, false);
  aba().Q_Viagem.First();
  EXPECT_FALSE(paginas->isTabVisible(mdfe));
  paginas->setTabVisible(mdfe, true);

  // Beside the trip tab, the MDF-e tab takes its buttons, label and the manifests' issuer; the
  // service status that cannot be reached is logged.
  paginas->SetActivePage(tela->TabSheetMDFe);
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DAMDFE");
  EXPECT_TRUE(tela->btnEncerra->isVisibleTo(tela.get()));
  EXPECT_FALSE(tela->btnDocumentos->isVisibleTo(tela.get()));
  EXPECT_EQ(tela->comboModo->Items(), (std::vector<std::string>{"Normal", "Contingência"}));
  EXPECT_EQ(listados(), std::vector<int>{82001});
  ASSERT_FALSE(tela->Log().empty());
  EXPECT_EQ(tela->Log().back().Cor, kCorVermelho);

  // On the load-list tab the load list's manifests come; the trip grid's scroll then changes
  // nothing.
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  ASSERT_TRUE(tela->PreparaRomaneio());
  tela->Q_Romaneio.First();
  aba().Q_RomaneioAfterScroll();
  EXPECT_EQ(listados(), std::vector<int>{82003});
  tela->v_sequencial_viagem_selecionada = 0;
  aba().Q_ViagemAfterScroll();
  EXPECT_EQ(listados(), std::vector<int>{82003});
  EXPECT_EQ(tela->v_sequencial_viagem_selecionada, 0);

  // Back from the manifests to the load list (no trip tab beside them): the invoices' label,
  // buttons and modes again.
  paginas->setTabVisible(paginas->indexOf(aba().TabSheetViagem), false);
  paginas->SetActivePage(tela->TabSheetMDFe);
  ASSERT_EQ(tela->LblDanfeDacte->text().toStdString(), "DAMDFE");
  EXPECT_FALSE(tela->btnComprovante->isVisibleTo(tela.get()));
  paginas->SetActivePage(tela->TabSheetRomaneio);
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DANFE");
  EXPECT_TRUE(tela->btnDocumentos->isVisibleTo(tela.get()));
  EXPECT_TRUE(tela->btnComprovante->isVisibleTo(tela.get()));
  EXPECT_EQ(tela->comboModo->Items(),
            (std::vector<std::string>{"Normal", "FS-DA", "SVC-AN", "EPEC"}));
}

// The native manager's trip tab offers the same reversal on its own listing.
TEST_F(Viagem, DesfazManifestacaoNoGerenciadorNativo) {
  TF_eDoc_Nativo nativo(*base.Conn);
  TAbasCTe& abas = nativo.abasCTe();
  abas.cte.Q_Viagem.Open();
  ASSERT_EQ(abas.cte.Q_Viagem.FieldByName("SEL").AsString(), "1");
  dialogs.Answer(ui::ModalResult::Yes);
  abas.btnDesfazerFaturamentoCTe->Click();
  EXPECT_EQ(dialogs.Messages().back().text, "Processamento Concluído!");
  EXPECT_EQ(Titulos(), "0");
  EXPECT_EQ(Cte("FECHADO"), "0");
  EXPECT_TRUE(abas.cte.Q_Viagem.IsEmpty());
}

// The trip lists the CT-e issued under its issuer's CPF/CNPJ (another entity of the same CNPJ
// too), and every CT-e of a trip recorded without an issuer.
TEST_F(Viagem, ListagemPeloEmitenteDaViagem) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES (83010, "
      "'FRIGODEMO TRANSPORTES FILIAL', '11222333000262', 'J')");
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET EMITENTE_ID_ENTIDADE = 7405 WHERE ID_CTE = 7410");
  for (const auto& [emitente, listado] : {std::pair{Variant(), true},
                                          {Variant(7405), true},
                                          {Variant(83010), true},
                                          {Variant(7404), false}}) {
    SCOPED_TRACE(emitente.AsString());
    conn.ExecSQL("UPDATE KAPRO_FIS.CTE_VIAGEM SET ID_EMITENTE = :E WHERE ID_CTE_VIAGEM = 7410",
                 {emitente});
    aba().PreparaViagem();
    EXPECT_EQ(aba().Q_Viagem.IsEmpty(), !listado);
  }
}

}  // namespace
}  // namespace kapro::teste
