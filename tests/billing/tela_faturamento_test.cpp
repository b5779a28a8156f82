// The billing desk over the demo database, offscreen: billing load lists from the form (numbers,
// titles, NF-e rows, the list's letters), the refusals of its checks, the truck weighing, the
// billing dates, a failure inside the billing transaction and one after it, the hand-offs, the
// configured routines and the form's tabs shown whole.
#include <gtest/gtest.h>

#include <zip.h>

#include <QDir>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "billing/faturamento/U_DocumentosInconsistentes.h"
#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_FaturamentoAntecipadoContainer.h"
#include "billing/faturamento/U_Faturamento_Agrupar_Romaneios.h"
#include "billing/faturamento/U_Faturamento_Consulta_Pedidos.h"
#include "billing/faturamento/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "billing/faturamento/U_VerificaPeso.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/faturamento/telas_externas.h"
#include "billing/romaneio/U_Faturamento_Detalhe.h"
#include "core/digest.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "database/routines/routines.h"
#include "framework/app/exports.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/sql_text.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/billing/fake_smtp.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class Faturamento : public testing::MesaDemo {
 protected:
  Faturamento() : MesaDemo("kapro-faturamento") {}
  void SetUp() override {
    MesaDemo::SetUp();
    database::testing::ParametrosVendas(*conn_, 1, "IDENTIFICACAO_AMBIENTE_NFE", "1");
  }
  void TearDown() override {
    form_.reset();
    MesaDemo::TearDown();
  }
  TF_Faturamento& Abre() {
    form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
    form_->Show();
    return *form_;
  }
  // The state letter of each listed load list, all four boxes ticked.
  std::map<int, std::string> Letras(TF_Faturamento& f) {
    for (ui::CheckBox* c : {f.cbPendentes, f.cbAptosFaturar, f.cbFaturados, f.cbAutorizados})
      c->setChecked(true);
    f.b_executaClick();
    std::map<int, std::string> letras;
    data::Query& q = f.Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next())
      letras[static_cast<int>(q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat())] =
          q.FieldByName("TIPO_ROMANEIO").AsString();
    return letras;
  }
  // Ticks the load list alone and presses "&Faturar", confirming the billing.
  void Fatura(TF_Faturamento& f, double romaneio) {
    Letras(f);
    f.MarcaRomaneio(romaneio, true);
    dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
    f.b_faturar->Click();
  }
  double NotasDoRomaneio(int romaneio) {
    return Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
                  {Variant(romaneio)});
  }

  std::unique_ptr<TF_Faturamento> form_;
};

// The demo's 3401 taken back from its billing release: pending.
const char* const kSem3401Liberado =
    "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = NULL WHERE "
    "SEQUENCIAL_ROMANEIO = 3401";

TEST_F(Faturamento, LetrasDosRomaneiosPorPedidosENotas) {
  Exec(kSem3401Liberado);
  TF_Faturamento& f = Abre();
  // 3404: three orders, one cancelled and two billed, invoices not authorised yet.
  std::map<int, std::string> letras = Letras(f);
  EXPECT_EQ(letras[3401], "P");  // no plate
  EXPECT_EQ(letras[3402], "A");
  EXPECT_EQ(letras[3404], "F");
  EXPECT_EQ(letras[3405], "I");
  EXPECT_EQ(letras[3411], "I");  // a cancelled and a denied invoice count as printed
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3404)}));
  EXPECT_EQ(f.Q_Romaneio.FieldByName("PEDIDOS").AsFloat(), 2);
  EXPECT_EQ(f.Q_Romaneio.FieldByName("PEDIDOS_FATURADOS").AsFloat(), 2);
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 3404");
  // A billing-release user makes a load list without invoices apt; an order with a return
  // invoice hides its load list.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'DEMO' "
      "WHERE SEQUENCIAL_ROMANEIO = 3401");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (1, 340501)");
  letras = Letras(f);
  EXPECT_EQ(letras[3404], "I");
  EXPECT_EQ(letras[3401], "A");
  EXPECT_EQ(letras.count(3405), 0u);
  // Only the ticked letters are listed.
  f.cbAptosFaturar->setChecked(false);
  f.cbFaturados->setChecked(false);
  f.cbAutorizados->setChecked(false);
  f.b_executaClick();
  EXPECT_TRUE(f.Q_Romaneio.IsEmpty());
}

TEST_F(Faturamento, DuasCargasSeguidasNumeradasComTitulosENfeEALetraF) {
  TF_Faturamento& f = Abre();
  const double ultima = Numero(
      "SELECT MAX(TO_NUMBER(NOTA_SAIDA)) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 1 "
      "AND SERIE = '1'");
  Fatura(f, 3402);
  Fatura(f, 3403);
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
  EXPECT_EQ(NotasDoRomaneio(3403), 1);
  // Consecutive numbers after the series' last, none repeated.
  EXPECT_EQ(Valor("SELECT MIN(TO_NUMBER(NOTA_SAIDA)) || '/' || MAX(TO_NUMBER(NOTA_SAIDA)) || '/' "
                  "|| COUNT(DISTINCT NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA "
                  "WHERE SEQUENCIAL_ROMANEIO IN (3402, 3403)")
                .AsString(),
            FormatFloat("0", ultima + 1) + "/" + FormatFloat("0", ultima + 3) + "/3");
  for (int pedido : {340201, 340202, 340301}) {
    const Variant p(pedido);
    EXPECT_DOUBLE_EQ(
        Numero("SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
               "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
               "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = :P",
               {p}),
        Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P", {p}))
        << pedido;
  }
  // 28/56 gives two titles, "a vista" one.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO = 340201"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO = 340202"),
            1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF "
                   "ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'D' AND "
                   "NS.SEQUENCIAL_ROMANEIO IN (3402, 3403)"),
            3);
  // The weighing was within the fleet type's tolerance: stored as 0, no release asked.
  EXPECT_EQ(Numero("SELECT DIFERENCA_PESO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
                   "3403"),
            0);
  const std::map<int, std::string> letras = Letras(f);
  EXPECT_EQ(letras.at(3402), "F");
  EXPECT_EQ(letras.at(3403), "F");
}

TEST_F(Faturamento, RecusasAntesDoFaturamento) {
  TF_Faturamento& f = Abre();
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::vector<double> marcados;
    const char* mensagem;
  };
  const std::vector<Caso> casos = {
      {"nenhum", [] {}, {}, "Não foi selecionado um romaneio para gerar as notas fiscais."},
      {"dois", [] {}, {3402, 3403}, "É permitido selecionar apenas 1 romaneio para gerar"},
      {"pendente",
       [this] { Exec(kSem3401Liberado); },
       {3401},
       "Para faturar o Romaneio deve estar com a situação"},
      {"hora de saida",
       [this] { Exec("UPDATE KAPRO_VEN.PARAMETROS SET HORA_SAIDA_FATURAMENTO = 1"); },
       {3402},
       "O horário de saída deve ser preenchido manualmente"},
      {"pesagem obrigatoria",
       [this] {
         Exec("UPDATE KAPRO_VEN.PARAMETROS SET HORA_SAIDA_FATURAMENTO = 0");
         Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_PESAGEM = NULL WHERE SEQUENCIAL_ROMANEIO = 3403");
       },
       {3403},
       "é obrigatório a pesagem do caminhão"},
      {"sem peso bruto",
       [this] {
         Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_PESAGEM = 3401 WHERE SEQUENCIAL_ROMANEIO = 3403");
         Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_BRUTO = 0 WHERE ID_PESAGEM = 3401");
       },
       {3403},
       "não possui \"Peso Bruto\" informado!"},
  };
  for (const Caso& c : casos) {
    c.prepara();
    Letras(f);
    for (double r : c.marcados) f.MarcaRomaneio(r, true);
    const size_t antes = dialogs_.Messages().size();
    f.b_faturar->Click();
    ASSERT_GT(dialogs_.Messages().size(), antes) << c.nome;
    EXPECT_NE(dialogs_.Messages().back().text.find(c.mensagem), std::string::npos)
        << c.nome << ": " << dialogs_.Messages().back().text;
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO IN "
                   "(3401, 3402, 3403)"),
            0);
}

TEST_F(Faturamento, ErroNoMdfeDentroDaTransacaoNaoDeixaNada) {
  // The company's own carrier issues the MDF-e, and the MDF-e fails.
  Exec(
      "UPDATE KAPRO_VEN.TRANSPORTADORA SET GERA_MDFE_AUTOMATICO = 1 "
      "WHERE CGC = '11222333000181'");
  conn_->RegisterRoutine("KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO",
                         database::routines::Funcao(2, [](db::RoutineCall&) -> Variant {
                           db::RaiseApplicationError(-20001, "MDFe indisponível");
                         }));
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  EXPECT_TRUE(Mostrou("MDFe indisponível"));
  EXPECT_FALSE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(NotasDoRomaneio(3402), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO IN (340201, 340202)"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE SEQUENCIAL_ROMANEIO = 3402"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                   "SEQUENCIAL_ITEM_PEDIDO IN (3402011, 3402012, 3402021)"),
            0);
  EXPECT_EQ(Letras(f).at(3402), "A");
}

TEST_F(Faturamento, BoletoFalhandoDepoisDoCommitDeixaOFaturamento) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET INCLUIR_LINHA_DIGITAVEL_DANFE = 1");
  conn_->RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.ATUALIZA_LINHA_DIGITAVEL",
                         database::routines::Funcao(2, [](db::RoutineCall&) -> Variant {
                           db::RaiseApplicationError(-20001, "Linha digitável indisponível");
                         }));
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  EXPECT_TRUE(Mostrou("Linha digitável indisponível"));
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO IN (340201, 340202) "
                   "AND T.LINHA_DIGITAVEL_BOLETO IS NULL"),
            3);
}

// An item of 3402 drawn from a product current account whose product's material has an EFD
// item type, with one box of an existing product.
void ItemDeContaCorrenteProduto(db::Connection& conn) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO, DESCRICAO) "
      "VALUES (3401, '04', 'PRODUTO ACABADO')");
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) "
      "VALUES (3402, 'CARNE RECLASSIFICADA', 3401)");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3402 WHERE SEQUENCIAL_PRODUTO = 4001");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
      "SEQUENCIAL_PRODUTO) VALUES (3401, 4001)");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = 3401 "
      "WHERE SEQUENCIAL_PEDIDO = 340201");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_PRODUTO) SELECT 3401, MIN(SEQUENCIAL_ITEM), 4001 FROM "
      "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 340201");
}

TEST_F(Faturamento, ItemDeContaCorrenteProdutoPedeTipoEfdECaixasDeProdutoExistente) {
  struct Caso {
    const char* desfaz;
    bool possui;
  } casos[] = {
      {nullptr, true},
      {"UPDATE KAPRO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL WHERE CODIGO_MATERIAL = 3402", false},
      {"DELETE FROM KAPRO_FIS.TIPO_ITEM_EFD", false},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_PRODUTO = 999999", false},
      {"DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 3401", false},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = NULL", false},
  };
  TF_Faturamento& f = Abre();
  for (const Caso& c : casos) {
    conn_->StartTransaction();
    ItemDeContaCorrenteProduto(*conn_);
    if (c.desfaz) Exec(c.desfaz);
    EXPECT_EQ(f.PossuiItemContaCorrenteProduto(3402), c.possui) << (c.desfaz ? c.desfaz : "");
    conn_->Rollback();
  }
}

TEST_F(Faturamento, WebhookFalhandoDepoisDoCommitDeixaOFaturamento) {
  ItemDeContaCorrenteProduto(*conn_);
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) "
      "VALUES (3401, 'QuorvaneWebhooks', 'https://127.0.0.1:1')");
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (3401, 3401, 'Reclassificacao')");
  std::vector<std::string> enviados;
  const PostReclassificacao antes =
      DefineReclassificacao([&](const std::string& id, const std::string& op,
                                const std::string& tipo, const std::string& json) {
        enviados.push_back(id + "/" + op + "/" + tipo + "/" + json);
        return std::string("Servidor fora do ar");
      });
  TF_Faturamento& f = Abre();
  Fatura(f, 3402);
  DefineReclassificacao(antes);
  EXPECT_EQ(enviados, std::vector<std::string>{"3402/I/FAT/N"});
  EXPECT_TRUE(Mostrou("Erro ao comunicar com o WebHooks \rServidor fora do ar"));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

TEST_F(Faturamento, PesagemDentroEForaDaTolerancia) {
  TF_Faturamento& f = Abre();
  // Net 8 000 kg against 7 750 kg shipped: 250 kg over the fleet type's 200.
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 8000 WHERE ID_PESAGEM = 3401");
  Letras(f);
  f.MarcaRomaneio(3403, true);
  ui::ModalRunner runner;
  std::string liberacao;
  runner.Then([&](QWidget* w) {
    liberacao = w->objectName().toStdString();
    ui::CloseWindow(w);
  });
  f.b_faturar->Click();
  EXPECT_EQ(liberacao, "F_VerificaPeso");
  // Declined: nothing billed and, inside the billing transaction, nothing stored.
  EXPECT_EQ(NotasDoRomaneio(3403), 0);
  EXPECT_TRUE(Valor("SELECT DIFERENCA_PESO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
                    "3403")
                  .IsNullOrEmpty());
  // Released by a user with the right, justified and mailed to his superior: billed with the
  // difference stored beside the release.
  teste::FakeSmtp smtp;
  Exec(
      "UPDATE KAPRO_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :P, MAIL_FATURAMENTO_SAIDA = "
      "'faturamento@frigorifico.com.br', SENHA_FATURAMENTO = 'segredo', "
      "UTILIZA_AUTENTICACAO_SERVIDOR = 1 WHERE CODIGO_EMPRESA = 1",
      {Variant(smtp.Port())});
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 1 WHERE USERNAME = "
      "'DEMO'");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ATIVO, ID_ENTIDADE) VALUES "
      "(34099, 'GERENTE DE EXPEDICAO', 1, 34099)");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO_SUBORDINADO (CODIGO_FUNCIONARIO, "
      "CODIGO_FUNCIONARIO_SUBORDINADO) SELECT 34099, CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO "
      "WHERE USERNAME = 'DEMO'");
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
      "VALUES (34099, 34099, 'PE', 'gerente@frigorifico.com.br')");
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
      "VALUES (34098, 34099, 'FA', 'faturas@frigorifico.com.br')");
  std::string mostrada, figuras;
  ui::ModalRunner libera;
  libera
      .Then([&](QWidget* w) {
        auto* v = static_cast<TF_VerificaPeso*>(w);
        mostrada = v->lbl_dif_peso_bruto->text().toStdString();
        EXPECT_FALSE(v->gbDiferencaLocais->isVisibleTo(v));
        v->btnLiberarDivergencia->Click();
      })
      .Then([&](QWidget* w) {
        auto* senha = static_cast<TF_Verifica_Senha*>(w);
        senha->Usuario->SetText("DEMO");
        senha->Senha->SetText(db::testing::kDemoPassword);
        senha->B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto* j = static_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
        for (ui::Label* l : j->pnlLin) figuras += l->text().toStdString() + "|";
        j->memoJustificativa->SetText("  Caminhao com estrado extra  ");
        j->btnGravar->Click();
      });
  Fatura(f, 3403);
  EXPECT_EQ(mostrada, "250,000");
  EXPECT_EQ(figuras, "8.000,000 Kg|7.750,000 Kg|250,000 Kg|200,000 Kg|100,000 Kg|");
  EXPECT_EQ(NotasDoRomaneio(3403), 1);
  EXPECT_EQ(Valor("SELECT DIFERENCA_PESO || '/' || USUARIO_LIBERACAO_PESO || '/' || "
                  "JUSTIFICATIVA_LIBERACAO_PESO FROM KAPRO_VEN.ROMANEIO WHERE "
                  "SEQUENCIAL_ROMANEIO = 3403")
                .AsString(),
            "250/DEMO/  Caminhao com estrado extra  ");
  const auto mensagens = smtp.Mensagens();
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].From, "faturamento@frigorifico.com.br");
  EXPECT_EQ(mensagens[0].To, std::vector<std::string>{"gerente@frigorifico.com.br"});
  EXPECT_FALSE(mensagens[0].Login.empty());
  const std::string& dados = mensagens[0].Data;
  const std::string corpo = dados.substr(dados.find("\r\n\r\n") + 4);
  const std::string romaneios =
      Valor("SELECT SUBSTR(KAPRO_VEN.CONCATENA_ROMANEIO(3401), 1, 200) FROM DUAL").AsString();
  const size_t assunto = dados.find("Subject: =?UTF-8?B?");
  ASSERT_NE(assunto, std::string::npos);
  const size_t inicio = assunto + 19;
  EXPECT_EQ(DecodificaBase64(dados.substr(inicio, dados.find("?=", inicio) - inicio)),
            "Liberação Romaneio " + romaneios + " com divergência de peso");
  const std::string data =
      FormatDateTime("dd/mm/yyyy", Valor("SELECT SYSDATE FROM DUAL").AsDateTime());
  EXPECT_EQ(corpo.substr(0, 3 + data.size()), "Em " + data);
  EXPECT_EQ(corpo.substr(corpo.find(" o usuário")),
            " o usuário DEMO, liberou para faturamento o romaneio " + romaneios +
                " que apresenta uma diferença de pesagem no Balanção de     250,000 kg. \r\n"
                "\r\n"
                "Peso Balanção:        8000 kg \r\n"
                "Peso Carregamento:    7750,000 kg \r\n"
                "\r\n"
                "Justificativa da liberação: Caminhao com estrado extra\r\n"
                "\r\n"
                "Para maiores detalhes sobre as diferenças apresentadas, utilizar o  "
                "\"Relatório de Divergências Balanção X Carregamento\"\r\n");
  // Without the fleet type the company's tolerances (none) hold: even 100 kg is outside.
  Exec("UPDATE KAPRO_FRO.TIPO_FROTA SET PESO_MINIMO_FROTA_BALANCAO = 0");
  double diferenca = 0, pesagem = 0;
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 7850 WHERE ID_PESAGEM = 3401");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET DATA_LIBERACAO_PESO = SYSDATE, USUARIO_LIBERACAO_PESO = "
      "'DEMO' WHERE SEQUENCIAL_ROMANEIO = 3403");
  Letras(f);
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3403)}));
  f.ConferePesagem(diferenca, pesagem);
  EXPECT_EQ(diferenca, 100);
  EXPECT_EQ(pesagem, 3401);
}

TEST_F(Faturamento, DatasDeFaturamentoAbremEFecham) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  TF_Faturamento& f = Abre();
  ASSERT_EQ(f.FparametroControleDataFaturamento, 1);
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "ABERTO");
  EXPECT_FALSE(f.btn_abrir->isEnabled());
  EXPECT_TRUE(f.btn_Fechar->isEnabled());
  // Closing today's date; the contingency invoice of yesterday does not count for today.
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btn_Fechar->Click();
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "FECHADO");
  EXPECT_TRUE(f.btn_abrir->isEnabled());
  // Billing on a closed date is refused.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "Operação não permitida! A Data de Faturamento escolhida está Fechada!");
  // A closed date is not opened again: the routine's refusal as information.
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btn_abrir->Click();
  EXPECT_EQ(dialogs_.Messages().back().text.rfind("Erro: ", 0), 0u);
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "FECHADO");
  // Tomorrow has no row: not opened, then opened.
  const TDateTime amanha(std::floor(conn_->SysDate().Value) + 1);
  f.RadiveDateTimeEdit3_new->SetText(FormatDateTime("dd/mm/yyyy", amanha));
  EXPECT_FALSE(f.pnl_EtiquetaSituacaoFat->isVisible());
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "Operação não permitida! A Data de Faturamento escolhida não foi aberta!");
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btn_abrir->Click();
  EXPECT_EQ(f.pnl_EtiquetaSituacaoFat->text().toStdString(), "ABERTO");
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO WHERE CODIGO_EMPRESA "
                  "= 1 AND DATA_FATURAMENTO = :D",
                  {Variant(amanha)})
                .AsString(),
            "A");
  // The counters of the open date; "<Todas>" matches no control row.
  f.AtualizaPainel();
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_FATURADA").AsFloat(), 0);
}

TEST_F(Faturamento, PainelMdfeEConsulta) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  // Only the billing desk's demo invoices count.
  Exec(
      "DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE NVL(SEQUENCIAL_ROMANEIO, 0) NOT BETWEEN 3401 AND "
      "3411");
  TF_Faturamento& f = Abre();
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_AUTORIZADA").AsFloat(), 6);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_DIGITACAO").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_ANTERIORES").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_CANCELADA").AsFloat(), 1);
  EXPECT_EQ(f.Q_Painel.FieldByName("QTD_DENEGADA").AsFloat(), 1);
  // The drill-down of a counter with nothing to show.
  f.ExibeDocumentosPainel("P");
  EXPECT_EQ(Textos().back(), "Sem dados para exibir!");
  // MDF-e tab: every box ticked lists the authorised load lists with and without MDF-e.
  f.pgcPrincipal->SetActivePage(f.tbsMDFe);
  for (ui::CheckBox* c : {f.cbMDFeAbertos, f.cbMDFeEmitidos, f.cbMDFeDenegados, f.cbMDFeEncerrados,
                          f.cbSemMDFe, f.cbMDFeCancelados})
    c->setChecked(true);
  f.b_executaClick();
  std::map<int, std::string> situacoes;
  for (f.Q_MDFe.First(); !f.Q_MDFe.Eof(); f.Q_MDFe.Next())
    situacoes[static_cast<int>(f.Q_MDFe.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat())] =
        f.Q_MDFe.FieldByName("SITUACAO_DESCRICAO").AsString();
  EXPECT_EQ(situacoes[3405], "Emitido");
  EXPECT_EQ(situacoes[3406], "Encerrado");
  EXPECT_EQ(situacoes[3407], "");
  EXPECT_EQ(situacoes[3409], "Denegado");
  EXPECT_EQ(situacoes.count(3404), 0u);  // invoices not authorised
  // The manifest's closing state, type of carrier and the load list's vehicle.
  struct Manifesto {
    int romaneio;
    const char *encerramento, *tipo, *descricaoTipo;
  };
  for (const Manifesto& m : {Manifesto{3405, "Aberto", "ETC", "ETC"},
                             Manifesto{3406, "Fechado", "SC", ""}, Manifesto{3407, "", "SC", ""}}) {
    ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(m.romaneio)})) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_SITUACAO").AsString(), m.encerramento) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("TIPO_TRANSPORTADOR").AsString(), m.tipo) << m.romaneio;
    EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_TIPO_TRANSPORTADOR").AsString(), m.descricaoTipo)
        << m.romaneio;
  }
  Exec("UPDATE KAPRO_FIS.MDFE SET TIPO_TRANSPORTADOR = 'NS' WHERE ID_MDFE = 3406");
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET RENAVAM = '00998877665' WHERE CODIGO_EQUIPAMENTO = 3401");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_VEICULO = 3401 WHERE SEQUENCIAL_ROMANEIO = 3406");
  // The predominant product and its fiscal classification, cut to 100 characters.
  Exec(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, DESCRICAO) "
      "VALUES (3406, '02013000', :1)",
      {Variant(std::string(120, 'C'))});
  const Variant produto = Valor("SELECT MIN(CODIGO_PRODUTO) FROM KAPRO_VEN.PRODUTO");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 3406 WHERE CODIGO_PRODUTO = :1",
       {produto});
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQ_PRODUTO_PREDOMINANTE = :1 WHERE SEQUENCIAL_ROMANEIO = "
      "3406",
      {produto});
  f.b_executaClick();
  ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(3406)}));
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESC_TIPO_TRANSPORTADOR").AsString(), "Não selecionado");
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO").AsString(), "CAMINHAO BAU FRIGORIFICO");
  EXPECT_EQ(f.Q_MDFe.FieldByName("RENAVAM_VEICULO").AsString(), "00998877665");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO").AsString(),
            "TRANSPORTADORA CAMINHO BOM LTDA");
  // The manifest's trailers with their owners; the fourth vehicle is empty.
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO2").AsString(),
            "SEMIRREBOQUE FRIGORIFICO 3 EIX");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PLACA_VEICULO2").AsString(), "REB3A42");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO2").AsString(),
            "TRANSPORTADORA CAMINHO BOM LTDA");
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO3").AsString(), "DOLLY 2 EIXOS");
  EXPECT_EQ(f.Q_MDFe.FieldByName("RENAVAM_VEICULO3").AsString(), "00556677889");
  EXPECT_EQ(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO3").AsString(), "JOSE APARECIDO FERREIRA");
  EXPECT_TRUE(f.Q_MDFe.FieldByName("DESCRICAO_VEICULO4").IsNull());
  EXPECT_TRUE(f.Q_MDFe.FieldByName("PROPRIETARIO_VEICULO4").IsNull());
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_CATEGORIA_PEDIDO").AsString(), "VENDA MERCADO INTERNO");
  EXPECT_EQ(
      f.Q_MDFe.FieldByName("DESCRICAO_PRODUTO_PREDOMINANTE").AsString(),
      Valor("SELECT NOME FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1", {produto}).AsString());
  EXPECT_EQ(f.Q_MDFe.FieldByName("CODIGO_NCM").AsString(), "02013000");
  EXPECT_EQ(f.Q_MDFe.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL").AsString(),
            std::string(100, 'C'));
  // Generating the MDF-e of the load list without one.
  f.MarcaRomaneiosMDFe(0);
  ASSERT_TRUE(f.Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {Variant(3407)}));
  f.Q_MDFe.Edit();
  f.Q_MDFe.FieldByName("SELECAO").SetAsInteger(1);
  f.Q_MDFe.Post();
  f.btnGerarMDFe->Click();
  EXPECT_EQ(Textos().back(), "Operação concluída.");
  EXPECT_EQ(Valor("SELECT SITUACAO_MDFE || '/' || NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE "
                  "SEQUENCIAL_ROMANEIO = 3407")
                .AsString(),
            "D/11");
  // Consulta: authorised invoices by default, cancelled and denied when ticked.
  f.pgcPrincipal->SetActivePage(f.tbsConsulta);
  f.vTimerAtivo = 0;
  f.b_executaClick();
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 6);
  f.cbCanceladasConsulta->setChecked(true);
  f.cbDenegadasConsulta->setChecked(true);
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 8);
  // A timer tick since the last search keeps the list once.
  f.vTimerAtivo = 1;
  f.cbDenegadasConsulta->setChecked(false);
  EXPECT_EQ(f.Q_ConsultaNFe.RecordCount(), 8);
  EXPECT_EQ(f.vTimerAtivo, 0);
  // A return that names a supplier shows the supplier as the recipient; another, the customer.
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) "
      "VALUES (3405, 'FORNECEDOR DA DEVOLUÇÃO LTDA')");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_FORNECEDOR, REGIME_TRIBUTARIO, CONSUMIDOR_FINAL) VALUES (3405, 340501, 3405, 1, 1)");
  // The return references another invoice's NF-e and was issued by a checkout.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = 7, ID_NOTA_FISCAL_REFERENCIA = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601) "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340501");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (3406, 340601)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_TRANSPORTADORA = 3401 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  // An NF-e without its model takes the category's.
  Exec(
      "INSERT INTO KAPRO_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO_MODELO) "
      "VALUES (3406, '01')");
  Exec("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET ID_MODELO_DOCUMENTO_EFD = 3406");
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET MODELO_NF = NULL WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601)");
  f.b_executaClick();
  data::Query& c = f.Q_ConsultaNFe;
  ASSERT_TRUE(c.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(340501)}));
  EXPECT_EQ(c.FieldByName("ORIGEM_DOC").AsString(), "Devolução");
  EXPECT_EQ(c.FieldByName("CODIGO_CLIENTE_FORNECEDOR").AsFloat(), 3405);
  EXPECT_EQ(c.FieldByName("RAZAO_SOCIAL").AsString(), "FORNECEDOR DA DEVOLUÇÃO LTDA");
  EXPECT_EQ(c.FieldByName("REGIME_TRIBUTARIO").AsFloat(), 1);
  EXPECT_EQ(c.FieldByName("CONSUMIDOR_FINAL").AsFloat(), 1);
  EXPECT_EQ(c.FieldByName("SEQUENCIAL_PDV").AsFloat(), 7);
  EXPECT_EQ(c.FieldByName("MODELO_DOCUMENTO").AsString(), "55");
  const Variant referenciada = Valor(
      "SELECT NF.NUMERO_DOCUMENTO || '/' || NF.SERIE FROM KAPRO_NFE.NOTA_FISCAL NF JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE "
      "NS.SEQUENCIAL_NOTA_SAIDA = 340601");
  EXPECT_EQ(c.FieldByName("NOTA_REFERENCIADA").AsString() + "/" +
                c.FieldByName("SERIE_REFERENCIADA").AsString(),
            referenciada.AsString());
  const Variant cliente =
      Valor("SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  ASSERT_TRUE(c.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(340601)}));
  EXPECT_EQ(c.FieldByName("ORIGEM_DOC").AsString(), "Devolução");
  EXPECT_EQ(c.FieldByName("CODIGO_CLIENTE_FORNECEDOR").AsFloat(), cliente.AsFloat());
  EXPECT_EQ(c.FieldByName("MODELO_DOCUMENTO").AsString(), "01");
  // A return with no framing recorded, and an invoice with no reference and no checkout.
  EXPECT_TRUE(c.FieldByName("REGIME_TRIBUTARIO").IsNull());
  EXPECT_EQ(c.FieldByName("CONSUMIDOR_FINAL").AsFloat(), 0);
  EXPECT_TRUE(c.FieldByName("NOTA_REFERENCIADA").IsNull());
  EXPECT_TRUE(c.FieldByName("SEQUENCIAL_PDV").IsNull());
  EXPECT_EQ(c.FieldByName("NOME_TRANSPORTADORA").AsString(), "TRANSPORTADORA CAMINHO BOM LTDA");
}

TEST_F(Faturamento, ExportaXmlDeUmaEDeVariasNotas) {
  TF_Faturamento& f = Abre();
  f.pgcPrincipal->SetActivePage(f.tbsConsulta);
  f.b_executaClick();
  ASSERT_GE(f.Q_ConsultaNFe.RecordCount(), 3);
  const fs::path destino = pasta_ / "exportados";
  fs::create_directories(destino);
  f.Q_ConsultaNFe.First();
  f.Q_ConsultaNFe.Edit();
  f.Q_ConsultaNFe.FieldByName("SELECAO_EDOC").SetAsInteger(1);
  f.Q_ConsultaNFe.Post();
  const std::string chave = f.Q_ConsultaNFe.FieldByName("CHAVE_ACESSO").AsString();
  dialogs_.AnswerFile(destino.string());
  f.btnXMLConsulta->Click();
  EXPECT_EQ(Textos().back(), "XML(s) exportado(s) com sucesso!");
  std::ifstream um(destino / (chave + ".xml"));
  std::string xml((std::istreambuf_iterator<char>(um)), {});
  EXPECT_NE(xml.find("NFe" + chave), std::string::npos);
  // Three notes: one archive named by the kind, the files by their keys.
  f.MarcaNotasConsulta(0);
  for (int i = 0; i < 3; ++i) {
    f.Q_ConsultaNFe.SetRecNo(i + 1);
    f.Q_ConsultaNFe.Edit();
    f.Q_ConsultaNFe.FieldByName("SELECAO_EDOC").SetAsInteger(1);
    f.Q_ConsultaNFe.Post();
  }
  EXPECT_EQ(f.QuantidadeNotasSelecionadas(), 3);
  dialogs_.AnswerFile(destino.string());
  f.btnXMLConsulta->Click();
  int erro = 0;
  zip_t* zip = zip_open((destino / "ArquivosCompactados - XML.zip").c_str(), ZIP_RDONLY, &erro);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip_get_num_entries(zip, 0), 3);
  EXPECT_GE(zip_name_locate(zip, (chave + ".xml").c_str(), 0), 0);
  zip_close(zip);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 22"), 0);
  // The DANFE needs the NF-e component, which is not available: nothing is reported written.
  dialogs_.AnswerFile(destino.string());
  f.cxButton7->Click();
  EXPECT_EQ(Textos().back().rfind(" Falha ao obter a DANFE da NFe!\r", 0), 0u);
  // With the fiscal components installed, the native manager's component renders each DANFE.
  const fs::path componentes = pasta_ / "componentes";
  fs::create_directories(componentes);
  std::ofstream(componentes / "nfeConfig.ini") << "[Componente]\nImplementacao=Simulado\n";
  ::setenv("KAPRO_EDOC_PASTA_CONFIG", componentes.c_str(), 1);
  dialogs_.AnswerFile(destino.string());
  f.cxButton7->Click();
  ::unsetenv("KAPRO_EDOC_PASTA_CONFIG");
  zip = zip_open((destino / "ArquivosCompactados - Danfe.zip").c_str(), ZIP_RDONLY, &erro);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip_get_num_entries(zip, 0), 3);
  EXPECT_GE(zip_name_locate(zip, (chave + ".pdf").c_str(), 0), 0);
  zip_close(zip);
}

TEST_F(Faturamento, EdocRecebeOsRomaneiosFaturadosEOsFilhos) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 3405 WHERE "
      "SEQUENCIAL_ROMANEIO = 3406");
  TF_Faturamento& f = Abre();
  Letras(f);
  // The manager as a recorder of the load lists billing hands it.
  struct Gerenciador : IImplementsEdoc {
    db::Connection& c;
    std::vector<double> recebidos;
    explicit Gerenciador(db::Connection& c) : c(c) {}
    void parametroControleDataFaturamento(int, const std::string&, int) override {}
    void gerenciarRomaneio() override {
      auto q = c.Prepare("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14 ORDER BY 1");
      q->Execute();
      while (q->Next()) recebidos.push_back(q->AsFloat(0));
      LimpaClausulaIn(c, 14);
    }
    void gerenciarCTe() override {}
    void gerenciarMDFe() override {}
    void gerenciarViagem() override {}
    void gerenciarNFSe(int) override {}
    void gerenciarOrdemCompra(int) override {}
    TNFe gerenciarNFe(int) override { return {}; }
    void fncSetIdentificador(const std::string&) override {}
    void fncSetEmitenteCTe(double) override {}
    data::Query& selecionarNFe() override { throw Exception("not used"); }
    data::Query& selecionarCTe() override { throw Exception("not used"); }
  } gerenciador(*conn_);
  std::vector<double>& recebidos = gerenciador.recebidos;
  const FabricaEdoc antes = DefineFabricaEdoc(
      [&](db::Connection&, int, double) -> IImplementsEdoc& { return gerenciador; });
  // A ticked load list not billed stops the hand-off.
  f.MarcaRomaneio(3405, true);
  f.MarcaRomaneio(3402, true);
  f.b_eDoc->Click();
  EXPECT_NE(Textos().back().find("devem estar na situação \"Faturado\" ou \"Autorizado\""),
            std::string::npos);
  EXPECT_TRUE(recebidos.empty());
  f.MarcaRomaneio(3402, false);
  f.b_eDoc->Click();
  DefineFabricaEdoc(antes);
  EXPECT_EQ(recebidos, (std::vector<double>{3405, 3406}));
  EXPECT_EQ(f.exibindoNotasPaineis(), 0);
}

TEST_F(Faturamento, FechamentoDoRomaneioERecusas) {
  TF_Faturamento& f = Abre();
  std::vector<std::string> abertas;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    ui::CloseWindow(w);
  });
  Letras(f);
  f.b_fechamento->Click();
  EXPECT_EQ(Textos().back(), "Não foi selecionado um romaneio para realizar o Fechamento.");
  f.MarcaRomaneio(3402, true);
  f.MarcaRomaneio(3403, true);
  f.b_fechamento->Click();
  EXPECT_EQ(Textos().back(),
            "É permitido selecionar apenas 1 romaneio para realizar o Fechamento .");
  f.MarcaRomaneio(3403, false);
  // Closed by a slaughter transfer order: told so, the detail form does not open.
  Exec(
      "INSERT INTO KAPRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_ROMANEIO) "
      "VALUES (1, 3402)");
  f.b_fechamento->Click();
  EXPECT_NE(Textos().back().find("Ordem de Transferência Abate"), std::string::npos);
  EXPECT_TRUE(abertas.empty());
  // Freight closing when the rule is on and the modality is 0.
  Exec("DELETE FROM KAPRO_PCP.ORDEM_TRANSFERENCIA");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET FECHAMENTO_FRETE_FATURAMENTO = 1");
  f.Q_Parametros.Close();
  f.Q_Parametros.Open();
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_fechamento->Click();
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Faturamento_Detalhe_Romaneio"});
  EXPECT_TRUE(f.frete);
  // Modality 3 without an order charging freight: ordinary closing.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 3 WHERE SEQUENCIAL_ROMANEIO = "
      "3402");
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_fechamento->Click();
  EXPECT_FALSE(f.frete);
  // Billing with the freight rule on and the freight not closed is refused.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = "
      "3402");
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_NE(Textos().back().find("É necessário calcular o frete na tela de fechamento"),
            std::string::npos);
  EXPECT_EQ(NotasDoRomaneio(3402), 0);
}

TEST_F(Faturamento, FaturamentoAntecipadoPelaNotaInformada) {
  Exec(
      "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, FATURAMENTO_ANTECIPADO) "
      "VALUES (1, 340201, 1)");
  // Invoice 9001 in typing in normal emission is not eligible; once authorised and of a customer
  // of the load list's orders it is.
  const auto elegivel = [&] {
    Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 340401");
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = (SELECT MIN(CODIGO_CLIENTE) FROM "
        "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402) WHERE SEQUENCIAL_NOTA_SAIDA = "
        "340401");
  };
  TF_Faturamento& f = Abre();
  std::string rotulo;
  double escolhida = -1;
  ui::ModalRunner runner;
  runner
      .Then([](QWidget* w) {
        static_cast<TF_FaturamentoAntecipadoContainer*>(w)->btnConfirmar->Click();
      })
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_FaturamentoAntecipadoContainer*>(w);
        d->edtNotaFiscal->SetText("9001");
        d->edtNotaFiscalExit();
        escolhida = d->SequencialNotaFiscalAntecipada;
        elegivel();
        d->edtNotaFiscal->SetText("9001");
        d->edtNotaFiscalExit();
        rotulo = d->txtNotaFiscal->text().toStdString();
        d->btnConfirmar->Click();
      });
  // Confirmed without an invoice: refused, nothing billed.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_EQ(Textos().back(),
            "ATENÇÃO! Nota Fiscal Antecipada não informada. O Faturamento será abortado.");
  Letras(f);
  f.MarcaRomaneio(3402, true);
  f.b_faturar->Click();
  EXPECT_TRUE(Mostrou("ATENÇÃO! Nota Fiscal não localizada. Por favor verifique."));
  EXPECT_EQ(escolhida, 0);
  EXPECT_EQ(rotulo, "9001-" + FormatDateTime("dd/mm/yyyy", Valor("SELECT TRUNC(SYSDATE) FROM "
                                                                 "DUAL")
                                                               .AsDateTime()));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402 AND "
                   "SITUACAO = 'F'"),
            2);
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                   "SEQUENCIAL_NOTA_SAIDA = 340401"),
            3402);
  EXPECT_EQ(NotasDoRomaneio(3402), 1);  // no new invoice
}

TEST_F(Faturamento, NotasElegiveisAoFaturamentoAntecipado) {
  TF_Faturamento& f = Abre();
  Letras(f);
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = (SELECT MIN(CODIGO_CLIENTE) FROM "
      "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 3402) WHERE SEQUENCIAL_NOTA_SAIDA = 340401");
  TF_FaturamentoAntecipadoContainer d(*conn_, f);
  d.FormShow();
  // The period asks for both dates.
  d.btnNotaFiscalClick();
  EXPECT_EQ(Textos().back(),
            "ATENÇÃO! É necessário preencher a Data Inicial e a Data Final. Por favor verifique.");
  d.chkPeriodo->setChecked(false);
  d.chkPeriodoClick();
  auto listadas = [&] {
    std::vector<std::string> notas;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& s = dynamic_cast<SearchDialogBase&>(*w);
      for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
        notas.push_back(s.Query.FieldByName("Nota Saída").AsString());
      ui::CloseWindow(w);
    });
    d.btnNotaFiscalClick();
    return notas;
  };
  struct Caso {
    const char* nome;
    const char* situacao;
    int forma;
    bool faturouPedido;
    bool listada;
  };
  const Caso casos[] = {
      {"em digitacao normal", "D", 1, false, false},
      {"em digitacao em contingencia", "D", 2, false, true},
      {"autorizada", "A", 1, false, true},
      {"ja faturou um pedido", "A", 1, true, false},
  };
  for (const Caso& c : casos) {
    Exec(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S, FORMA_EMISSAO = :F WHERE "
        "ID_NOTA_FISCAL = 340401",
        {Variant(c.situacao), Variant(c.forma)});
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = :P WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 340401",
        {c.faturouPedido ? Variant(340401) : Variant::Null()});
    const auto notas = listadas();
    EXPECT_EQ(std::count(notas.begin(), notas.end(), "9001") == 1, c.listada) << c.nome;
  }
  // An order with containers keeps its invoice out.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = NULL");
  Exec("INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (2, 340401)");
  d.edtNotaFiscal->SetText("9001");
  d.edtNotaFiscalExit();
  EXPECT_EQ(d.SequencialNotaFiscalAntecipada, 0);
  EXPECT_EQ(Textos().back(), "ATENÇÃO! Nota Fiscal não localizada. Por favor verifique.");
}

TEST_F(Faturamento, ListaDePedidosAntesDeFaturar) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  TF_Faturamento& f = Abre();
  std::vector<std::string> pedidos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Faturamento_Consulta_Pedidos&>(*w);
    for (d.Q_Pedidos.First(); !d.Q_Pedidos.Eof(); d.Q_Pedidos.Next())
      pedidos.push_back(d.Q_Pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsString() + ":" +
                        d.Q_Pedidos.FieldByName("SITUACAO").AsString());
    d.B_Faturar->Click();
  });
  Fatura(f, 3402);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(pedidos, (std::vector<std::string>{"340201:Aprovado", "340202:Aprovado"}));
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

// "Pe&didos" needs exactly one ticked load list and lists its orders.
TEST_F(Faturamento, PedidosDeUmRomaneioMarcado) {
  TF_Faturamento& f = Abre();
  EXPECT_EQ(f.b_Pedidos->toolTip().toStdString(), "Exibir Pedidos do Romaneio");
  EXPECT_EQ(f.b_distribuir->toolTip().toStdString(), "Distribuir Pedidos");
  EXPECT_EQ(f.b_Agrupar->toolTip().toStdString(), "Agrupar romaneios faturados em único romaneio");
  Letras(f);
  f.b_Pedidos->Click();
  EXPECT_EQ(Textos().back(), "Não foi selecionado um romaneio para exibir os pedidos.");
  f.MarcaRomaneio(3402, true);
  std::vector<std::string> pedidos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Faturamento_Detalhe&>(*w);
    for (d.Q_Pedido.First(); !d.Q_Pedido.Eof(); d.Q_Pedido.Next())
      pedidos.push_back(d.Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsString());
    ui::CloseWindow(w);
  });
  f.b_Pedidos->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(pedidos, (std::vector<std::string>{"340201", "340202"}));
  for (double r : {3401.0, 3403.0}) f.MarcaRomaneio(r, true);
  f.b_Pedidos->Click();
  EXPECT_EQ(Textos().back(), "É permitido selecionar apenas 1 romaneio para exibir os pedidos .");
}

TEST_F(Faturamento, AgruparRomaneiosNoMenor) {
  for (int r : {9912, 9915, 9920})
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (:R, "
        "1, TRUNC(SYSDATE))",
        {Variant(r)});
  struct Pedido {
    int pedido, romaneio;
    const char* situacao;
    int ordem;
  };
  for (const Pedido& p :
       {Pedido{991201, 9912, "A", 1}, Pedido{991202, 9912, "P", 1}, Pedido{991501, 9915, "A", 2},
        Pedido{991502, 9915, "A", 1}, Pedido{991503, 9915, "P", 1}, Pedido{992001, 9920, "A", 1}})
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES "
        "(:P, :P, 1, 3401, TRUNC(SYSDATE), :S, :R, :O)",
        {Variant(p.pedido), Variant(p.situacao), Variant(p.romaneio), Variant(p.ordem)});
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SEQUENCIAL_ROMANEIO) VALUES (991501, 1, '99150', 9915)");
  LimpaClausulaIn(*conn_, 14);
  for (int r : {9920, 9912, 9915}) InsereClausulaIn(*conn_, 14, Variant(r));
  data::Query grupo(conn_.get());
  grupo.SQL.SetText(kSqlGrupoRomaneios);
  grupo.Open();
  EXPECT_EQ(grupo.RecordCount(), 3);
  TF_Faturamento_Agrupar_Romaneios d(*conn_, grupo);
  // No changes nothing.
  dialogs_.Answer(ui::ModalResult::No);
  d.B_GravaClick();
  EXPECT_EQ(Textos().back(), "Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9912"), 2);
  dialogs_.Answer(ui::ModalResult::Yes);
  d.B_GravaClick();
  data::Query q(conn_.get());
  q.SQL.SetText(
      "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_ANTERIOR, "
      "ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO BETWEEN 991000 AND "
      "993000 ORDER BY SEQUENCIAL_PEDIDO");
  q.Open();
  std::vector<std::string> linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas.push_back(q.Fields(0).AsString() + " " + q.Fields(1).AsString() + " " +
                     q.Fields(2).AsString() + " " + q.Fields(3).AsString());
  EXPECT_EQ(linhas, (std::vector<std::string>{"991201 9912  1", "991202 9912  1",
                                              "991501 9912 9915 3", "991502 9912 9915 2",
                                              "991503 9912 9915 2", "992001 9912 9920 4"}));
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                   "SEQUENCIAL_NOTA_SAIDA = 991501"),
            9912);
}

TEST_F(Faturamento, DocumentosInconsistentesLevamOsRomaneiosAoPainel) {
  TF_Faturamento& f = Abre();
  std::vector<std::string> documentos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_DocumentosInconsistentes&>(*w);
    data::Query& q = d.Q_DocumentosInconsistentes;
    for (q.First(); !q.Eof(); q.Next())
      documentos.push_back(q.FieldByName("SEQUENCIAL_ROMANEIO").AsString() + "/" +
                           q.FieldByName("SITUACAO_NOTA").AsString() + "/" +
                           q.FieldByName("REENTREGA").AsString());
    d.B_Localiza->Click();
  });
  f.RadiveDateTimeEdit3_new->SetText(
      FormatDateTime("dd/mm/yyyy", Valor("SELECT TRUNC(SYSDATE) FROM DUAL").AsDateTime()));
  f.ExibeDocumentosPainel("A");
  EXPECT_TRUE(runner.Done());
  ASSERT_FALSE(documentos.empty()) << (Textos().empty() ? "" : Textos().back());
  // Every listed load list went to list key 99 and the panel shows from the first day.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99"),
            static_cast<double>(documentos.size()));
  EXPECT_EQ(f.exibindoNotasPaineis(), 1);
  EXPECT_TRUE(f.cbFaturados->isChecked() && f.cbAutorizados->isChecked());
  EXPECT_NE(documentos.front().find("/Não"), std::string::npos);
}

// Order 340201 made a marchant order: its representative 88201 is its customer's own entity, on
// a commission type composed by "R".
void PedidoMarchant(db::Connection& conn) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) "
      "VALUES (88101, 'REPASSE', 'R')");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, "
      "ID_ENTIDADE, ID_TIPO_COMISSAO) SELECT 88201, 'MARCHANT', ID_ENTIDADE, 88101 FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 5002");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 88201 WHERE SEQUENCIAL_PEDIDO = 340201");
}

TEST_F(Faturamento, PedidosMarchantDaListaPelaComissaoDoRepresentante) {
  TF_Faturamento& f = Abre();
  const auto marchant = [&] {
    Letras(f);
    EXPECT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
    return f.Q_Romaneio.FieldByName("MARCHANT").AsFloat();
  };
  // A representative code equal to the customer's entity id is no marchant order by itself.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTIDADE_CLIENTE = 77, CODIGO_REPRESENTANTE = 77 "
      "WHERE SEQUENCIAL_PEDIDO = 340201");
  EXPECT_EQ(marchant(), 0);
  PedidoMarchant(*conn_);
  EXPECT_EQ(marchant(), 1);
  // The same representative on a standard commission.
  Exec("UPDATE KAPRO_FIN.TIPO_COMISSAO SET COMPOSICAO = 'S' WHERE ID_TIPO_COMISSAO = 88101");
  EXPECT_EQ(marchant(), 0);
}

TEST_F(Faturamento, DistribuicaoPerguntadaAntesDaTransacaoEAbertaDepois) {
  PedidoMarchant(*conn_);
  TF_Faturamento& f = Abre();
  std::vector<std::string> abertas;
  int notasNaAbertura = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    notasNaAbertura = static_cast<int>(NotasDoRomaneio(3402));
    ui::CloseWindow(w);
  });
  Letras(f);
  f.MarcaRomaneio(3402, true);
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.b_faturar->Click();
  EXPECT_TRUE(Mostrou("Deseja distribuir?"));
  EXPECT_TRUE(f.distribuido);
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Gera_Nota_Saida"});
  EXPECT_EQ(notasNaAbertura, 2);  // the billing was committed before the form opened
}

// "Dis&tribuir" without a marchant distribution mode opens the invoice generation with the
// automatic search stopped, and starts it again afterwards.
TEST_F(Faturamento, DistribuirAbreAGeracaoDeNotasSemPesquisaAutomatica) {
  database::testing::ParametrosVendas(*conn_, 1, "PESQUISA_AUTOMATICA_ROMANEIO", "1");
  TF_Faturamento& f = Abre();
  Letras(f);
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3402)}));
  ASSERT_TRUE(f.Timer1.isActive());
  std::vector<std::string> abertas;
  bool timerNaAbertura = true;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    abertas.push_back(w->objectName().toStdString());
    timerNaAbertura = f.Timer1.isActive();
    ui::CloseWindow(w);
  });
  f.b_distribuir->Click();
  EXPECT_EQ(abertas, std::vector<std::string>{"F_Gera_Nota_Saida"});
  EXPECT_FALSE(timerNaAbertura);
  EXPECT_TRUE(f.Timer1.isActive());
}

TEST_F(Faturamento, OrdemDeEntregaUmaPaginaPorRomaneio) {
  TF_Faturamento& f = Abre();
  int paginas = -1;
  std::string texto;
  ui::ModalRunner runner;
  runner
      .Then([](QWidget* w) {
        auto* p = static_cast<TF_Faturamento_Impressao_Parametros*>(w);
        p->Romaneio_Inicial->SetText("3405");
        p->Romaneio_Final->SetText("3406");
        p->B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto* previa = static_cast<TF_Preview*>(w);
        paginas = previa->ppViewer1->PageCount();
        ui::CloseWindow(w);
      })
      .Then([](QWidget* w) {
        auto* p = static_cast<TF_Faturamento_Impressao_Parametros*>(w);
        p->Romaneio_Inicial->SetText("1");
        p->Romaneio_Final->SetText("2");
        p->B_OK->Click();
      });
  f.b_ordem_entregaClick();
  EXPECT_EQ(paginas, 2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0"), 2);
  f.b_ordem_entrega->setVisible(true);
  f.b_ordem_entrega->Click();
  EXPECT_EQ(Textos().back(), "Não há ordens de entrega a serem impressas !");
}

TEST_F(Faturamento, OrdemDeEntregaItinerarioMotoristaEVolumes) {
  // 3405's invoice goes to a rural property; its driver is typed by name only. 3406 has a
  // registered driver besides a typed name. Product 4001 comes in boxes of 2 units.
  Exec(
      "INSERT INTO KAPRO_AGR.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, ENDERECO, CIDADE, "
      "CEP, UF, COMPLEMENTO) VALUES (3405, 'SÍTIO BOA VISTA', 'ESTRADA DO CAFÉ KM 4', 'AMPARO', "
      "'13900000', 'SP', 'Pela SP-95, segunda entrada à direita')");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 3405 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "340501");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET NOME_MOTORISTA = 'JOSÉ DIGITADO' WHERE SEQUENCIAL_ROMANEIO = "
      "3405");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (3406, 'ANA "
      "CADASTRADA')");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 3406, NOME_MOTORISTA = 'OUTRO NOME' "
      "WHERE SEQUENCIAL_ROMANEIO = 3406");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE) VALUES (3405, 'CAIXA', "
      "'CX')");
  Exec(
      "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KGX', "
      "'QUILO')");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3405, CODIGO_UNIDADE_MEDIDA = 'KGX', "
      "QUANTIDADE_CAIXA = 2, METODO_CONVERSAO_UNIDADE = 'E' WHERE CODIGO_PRODUTO = 4001");
  for (int caixa = 1; caixa <= 3; ++caixa)
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "PESO) VALUES (:I, 3405011, 36)",
        {Variant(caixa)});
  Exec("UPDATE KAPRO_FIS.EMPRESA SET FAX = '1932220000' WHERE CODIGO_EMPRESA = 1");
  LimpaClausulaIn(*conn_, 0);
  for (int nota : {340501, 340601}) InsereClausulaIn(*conn_, 0, Variant(nota));
  auto q = AbreConsulta(*conn_, faturamento::kSqlOrdemCarregamento);
  struct Linha {
    double romaneio;
    std::string itinerario, endereco, motorista, unidade, volumes;
    double convertida;
    std::string fax;
  };
  std::vector<Linha> linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas.push_back(
        {q->FieldByName("SEQUENCIAL_ROMANEIO").AsFloat(), q->FieldByName("ITINERARIO").AsString(),
         q->FieldByName("ENDERECO_PROPRIEDADE").AsString(),
         q->FieldByName("NOME_MOTORISTA").AsString(),
         q->FieldByName("DESCRICAO_UNIDADE").AsString(), q->FieldByName("VOLUMES").AsString(),
         q->FieldByName("QUANTIDADE_CONVERTIDA").AsFloat(),
         q->FieldByName("FAX_EMPRESA").AsString()});
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].romaneio, 3405);
  EXPECT_EQ(linhas[0].itinerario, "Pela SP-95, segunda entrada à direita");
  EXPECT_EQ(linhas[0].endereco, "ESTRADA DO CAFÉ KM 4");
  EXPECT_EQ(linhas[0].motorista, "JOSÉ DIGITADO");
  EXPECT_EQ(linhas[0].unidade, "QUILO");
  EXPECT_EQ(linhas[0].volumes, "3 CX");
  EXPECT_EQ(linhas[0].fax, "1932220000");
  EXPECT_DOUBLE_EQ(linhas[0].convertida, 5);  // 10 units in boxes of 2
  EXPECT_EQ(linhas[1].itinerario, "");        // the customer's own address: no itinerary
  EXPECT_EQ(linhas[1].motorista, "ANA CADASTRADA");
  EXPECT_EQ(linhas[1].volumes, "");  // nothing boxed for 3406's item
  // Multiplied by the box quantity with any other method.
  Exec("UPDATE KAPRO_VEN.PRODUTO SET METODO_CONVERSAO_UNIDADE = 'M' WHERE CODIGO_PRODUTO = 4001");
  EXPECT_DOUBLE_EQ(Numero("SELECT MAX(QUANTIDADE_CONVERTIDA) FROM (" +
                          std::string(faturamento::kSqlOrdemCarregamento) + ") X"),
                   22);
}

TEST_F(Faturamento, ListaCtesMultiCteMonitoramentoERegiao) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_REGIAO_VENDA = 391 WHERE SEQUENCIAL_ROMANEIO = "
      "3405");
  // Carrier 3401 issues freight bills: 3405's invoice has one, authorised; 3406's is typed.
  Exec("INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, SITUACAO) VALUES (1, 1, 'A')");
  Exec("INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, SITUACAO) VALUES (2, 1, 'D')");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_CTE = 1 WHERE SEQUENCIAL_ROMANEIO = 3405");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_CTE = 2 WHERE SEQUENCIAL_ROMANEIO = 3406");
  // On the platform: 3405 has two bills, one authorised, both integrated; 3406 one not yet.
  const char* item =
      "INSERT INTO KAPRO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, INTEGRADO, "
      "CTE_CHAVE_ACESSO, CTE_SITUACAO) VALUES (:I, :R, :N, :C, :S)";
  Exec(item, {Variant(1), Variant(3405), Variant(1), Variant("3526"), Variant("A")});
  Exec(item, {Variant(2), Variant(3405), Variant(1), Variant("3527"), Variant("D")});
  Exec(item, {Variant(3), Variant(3406), Variant(0), Variant::Null(), Variant::Null()});
  // Layout X: 3405 has every id but one invoice item's; 3406 has them all.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET ID_INTEGRACAO_MONITORAMENTO = 'R', "
      "ID_VIAGEM_MONITORAMENTO = 'V' WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'E' "
      "WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_INTEGRACAO_MONITORAMENTO = 'N' "
      "WHERE SEQUENCIAL_ROMANEIO IN (3405, 3406)");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET ID_INTEGRACAO_MONITORAMENTO = 'I' "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340601");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X' WHERE CODIGO_EMPRESA = 1");
  TF_Faturamento& f = Abre();
  auto coluna = [&](double romaneio, const char* c) {
    EXPECT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)}));
    return f.Q_Romaneio.FieldByName(c).AsString();
  };
  struct Caso {
    int multiCte;
    double romaneio;
    std::string cte, autorizados, multi, monitoramento;
  };
  for (const Caso& c : {Caso{0, 3405, "1", "1", "Integrado", "Pendente"},
                        Caso{0, 3406, "1", "0", "Pendente", "Enviada"},
                        Caso{1, 3405, "2", "1", "Integrado", "Pendente"},
                        Caso{1, 3406, "0", "0", "Pendente", "Enviada"}}) {
    SCOPED_TRACE(std::to_string(c.multiCte) + " " + std::to_string(c.romaneio));
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = :M WHERE CODIGO_EMPRESA = 1",
        {Variant(c.multiCte)});
    Letras(f);
    EXPECT_EQ(coluna(c.romaneio, "QTD_CTE"), c.cte);
    EXPECT_EQ(coluna(c.romaneio, "QTD_CTE_AUTORIZADOS"), c.autorizados);
    EXPECT_EQ(coluna(c.romaneio, "SITUACAO_MULTI_CTE"), c.multi);
    EXPECT_EQ(coluna(c.romaneio, "MONITORAMENTO"), c.monitoramento);
  }
  EXPECT_EQ(coluna(3405, "DESCRICAO_REGIAO_VENDA"), "GRANDE CAMPINAS");
  // The names the load-list row carries for the detail form.
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (3499, 'RUI MOTORISTA')");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 3499, CODIGO_ENTREGADOR2 = 3499, "
      "SEQ_PRODUTO_PREDOMINANTE = 4001 WHERE SEQUENCIAL_ROMANEIO = 3405");
  Letras(f);
  EXPECT_EQ(coluna(3405, "MOTORISTA_NOME"), "RUI MOTORISTA");
  EXPECT_EQ(coluna(3405, "ENTREGADOR_NOME"), "");
  EXPECT_EQ(coluna(3405, "ENTREGADOR_NOME2"), "RUI MOTORISTA");
  EXPECT_EQ(coluna(3405, "DESCRICAO_PRODUTO_PREDOMINANTE"),
            Valor("SELECT NOME FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = 4001").AsString());
  // Without its trip id the load list is pending again; a load list without platform items too.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = "
      "3406");
  Letras(f);
  EXPECT_EQ(coluna(3406, "MONITORAMENTO"), "Pendente");
  EXPECT_EQ(coluna(3402, "SITUACAO_MULTI_CTE"), "Pendente");
}

TEST_F(Faturamento, IcmsStRetidoSemEstoquePerguntaERegistra) {
  // Product 4001 of load list 3402 calculates the ICMS-ST retained earlier for customers of
  // region 1 (SP); no inbound invoice holds it.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE IN (5002, 5003)");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
      "CALCULA_ICMSST_RETIDO_ANT) VALUES (3401, 4001, '1', 3401, '060', 12, 1)");
  Exec("INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (3401, 'LINGUICA')");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3401 WHERE CODIGO_PRODUTO = 4001");
  TF_Faturamento& f = Abre();
  EXPECT_GT(f.UtilizaICMSSTRet(3402), 0);
  EXPECT_FALSE(f.VerificaICMSRetido(3402));
  // No: nothing billed, nothing logged.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  dialogs_.Answer(ui::ModalResult::No);
  f.b_faturar->Click();
  EXPECT_TRUE(Mostrou("ICMS-ST Retido Anteriormente"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO"), 0);
  // Yes: the audit entry, then billing.
  Letras(f);
  f.MarcaRomaneio(3402, true);
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.b_faturar->Click();
  EXPECT_EQ(Valor("SELECT FORM || '/' || ACTION FROM KAPRO.LOG_KAPRO").AsString(),
            "F_Faturamento/Insert");
  EXPECT_EQ(NotasDoRomaneio(3402), 2);
}

// A routine of the order-export kind, exported under the name the test registers.
std::vector<double> exportados;
void ExportaPedidoTeste(data::DataSet* consulta) {
  exportados.push_back(consulta->FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
}
const ExportEntry kExportacoesTeste[] = {
    {"ex_exporta_pedido_teste", reinterpret_cast<void*>(&ExportaPedidoTeste)},
    {"ex_impressao_nota_saida_teste", reinterpret_cast<void*>(&ExportaPedidoTeste)},
};
const RegistraRotinaConfigurada kRotinaTeste(TipoRotina::ExportacaoPedido,
                                             "ex_exporta_pedido_teste");
const RegistraRotinaConfigurada kImpressaoTeste(TipoRotina::ImpressaoNotaSaida,
                                                "ex_impressao_nota_saida_teste");

TEST(RotinasConfiguradas, ResolvemSoPeloNomeExatoDoSeuTipo) {
  static const bool registrado = (RegisterExports(kExportacoesTeste), true);
  (void)registrado;
  const void* rotina = reinterpret_cast<void*>(&ExportaPedidoTeste);
  EXPECT_EQ(ResolveRotina(TipoRotina::ExportacaoPedido, "  ex_exporta_pedido_teste "), rotina);
  // Empty, another case, another kind, blanks around a bank name, not exported.
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "  "), ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "EX_EXPORTA_PEDIDO_TESTE"),
               ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::ExportacaoPedido, "ex_impressao_nota_saida_teste"),
               ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::ImpressaoDuplicata, "ex_exporta_pedido_teste"),
               ErroCarregandoDll);
  EXPECT_THROW(ResolveRotina(TipoRotina::BoletoBanco, " ex_exporta_pedido_teste"),
               ErroCarregandoDll);
  EXPECT_EQ(ResolveRotina(TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_teste "),
            rotina);
  EXPECT_STREQ(MensagemFalhaRotina(TipoRotina::ImpressaoDuplicata),
               "Não foi possível executar a impressão da(s) duplicata(s)!");
}

TEST_F(Faturamento, ExportacaoDePedidosSegueDepoisDeUmaRotinaQueFalta) {
  static const bool registrado = (RegisterExports(kExportacoesTeste), true);
  (void)registrado;
  exportados.clear();
  Exec(
      "INSERT INTO KAPRO_VEN.ARQUIVO_FATURAMENTO (ID_ARQUIVO_FATURAMENTO, COMANDO) VALUES "
      "(1, 'ex_nao_existe'), (2, ' ex_exporta_pedido_teste ')");
  Exec("UPDATE KAPRO_FIN.CLIENTE SET ID_ARQUIVO_FATURAMENTO = 1 WHERE CODIGO_CLIENTE = 5001");
  Exec("UPDATE KAPRO_FIN.CLIENTE SET ID_ARQUIVO_FATURAMENTO = 2 WHERE CODIGO_CLIENTE = 5002");
  TF_Faturamento& f = Abre();
  f.GeraArquivosExportacaoPedido(3404);
  EXPECT_EQ(Textos(), std::vector<std::string>{
                          "Não foi possível gerar os arquivos de Exportação de Pedido!"});
  EXPECT_EQ(exportados, std::vector<double>{340402});
  // The unsent requests of the load list go; sent ones stay.
  Exec(
      "INSERT INTO KAPRO_VEN.ENVIO_ARQUIVO_FATURAMENTO (ID_ENVIO_ARQUIVO_FATURAMENTO, "
      "SEQUENCIAL_PEDIDO, SITUACAO_ENVIO) VALUES (1, 340401, 0), (2, 340402, 1)");
  f.ExcluiEnvioArquivoFaturamento(3404);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);
}

TEST_F(Faturamento, AbasInteirasSobreOsDadosDeDemonstracao) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1");
  TF_Faturamento& f = Abre();
  for (ui::CheckBox* c : {f.cbPendentes, f.cbAptosFaturar, f.cbFaturados, f.cbAutorizados})
    c->setChecked(true);
  for (ui::TabSheet* aba : {f.tbsFaturamento, f.tbsMDFe, f.tbsConsulta}) {
    f.pgcPrincipal->SetActivePage(aba);
    f.vTimerAtivo = 0;
    f.b_executaClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::CutControls(&f), std::vector<std::string>{}) << aba->objectName().toStdString();
    f.grab().save(
        QDir::temp().filePath(QString("kapro_faturamento_%1.png").arg(aba->objectName())));
  }
  EXPECT_GT(f.Q_MDFe.RecordCount(), 0);
  EXPECT_GT(f.Q_ConsultaNFe.RecordCount(), 0);
  // Dates read as dates in every list.
  const std::string hoje = FormatDateTime("dd/mm/yyyy", conn_->SysDate());
  ui::DataSetModel* m = f.cxGrid1DBTableView1->Model();
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_ROMANEIO")), hoje)
      << static_cast<int>(f.Q_Romaneio.FieldByName("DATA_ROMANEIO").DataType());
  m = f.grdMDFeDBTableView1->Model();
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_ROMANEIO")), hoje);
  m = f.cxDBTConsulta->Model();
  EXPECT_EQ(m->Text(0, m->ColumnIndex("colDATA_EMISSAO")), hoje);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Opened by itself on demo load list 3403, the justification shows what the billing check
// would: the scale's 7.850 kg against the 7.750 kg shipped, within the limits of the truck's
// fleet type (200 and 100 kg), every weight of the load with its three places.
TEST_F(Faturamento, JustificativaAbertaSoMostraOsLimitesDaFrota) {
  std::string figuras;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* j = dynamic_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
    ASSERT_NE(j, nullptr);
    for (ui::Label* l : j->pnlLin) figuras += l->text().toStdString() + "|";
    w->hide();
  });
  EXPECT_EQ(AbreFormRegistrado(*conn_, "TF_PesagemJustificativaDivergenciaCarregamento",
                               {"SEQUENCIAL_ROMANEIO=3403", "USUARIO=DEMO"},
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  EXPECT_EQ(figuras, "7.850,000 Kg|7.750,000 Kg|100,000 Kg|200,000 Kg|100,000 Kg|");
}

TEST_F(Faturamento, JustificativaDaDivergenciaRecusasESemEmail) {
  auto justifica = [&](char tipo, const char* texto) {
    TF_PesagemJustificativaDivergenciaCarregamento j(*conn_);
    j.dadosJustificativa.tipo = tipo;
    j.dadosJustificativa.idPesagem = 3401;
    j.dadosJustificativa.codigoEmpresa = 1;
    j.dadosJustificativa.usuario = "DEMO";
    j.memoJustificativa->SetText(texto);
    j.btnGravarClick();
    return std::pair{j.GetModalResult() == ui::ModalResult::Ok,
                     j.dadosJustificativa.strJustificativa};
  };
  auto liberacao = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE ID_PESAGEM = 3401 AND "
               "USUARIO_LIBERACAO_PESO = 'DEMO' AND DATA_LIBERACAO_PESO IS NOT NULL")
        .AsInteger();
  };
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_PESO = NULL, DATA_LIBERACAO_PESO = NULL");
  // Nine characters between blanks are refused, nothing stored.
  EXPECT_FALSE(justifica('P', "   123456789   ").first);
  EXPECT_TRUE(Mostrou("A justificativa deverá conter pelo menos 10 (Dez) caracteres!"));
  EXPECT_EQ(liberacao(), 0);
  // Ten are stored as typed; without superiors nothing is mailed and nothing is said.
  const size_t avisos = dialogs_.Messages().size();
  EXPECT_TRUE(justifica('P', " 1234567890 ").first);
  EXPECT_GT(liberacao(), 0);
  EXPECT_EQ(dialogs_.Messages().size(), avisos);
  // A tare divergence keeps the trimmed reason for its caller and writes nothing.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_PESO = NULL, DATA_LIBERACAO_PESO = NULL");
  EXPECT_EQ(justifica('T', "  tara trocada na balança  "),
            (std::pair<bool, std::string>{true, "tara trocada na balança"}));
  EXPECT_EQ(liberacao(), 0);
}

TEST_F(Faturamento, LiberarDivergenciaSemPermissao) {
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_CARREGAMENTO_DIVERGENTE = 0");
  TF_Faturamento& f = Abre();
  Letras(f);
  ASSERT_TRUE(f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(3403)}));
  double diferenca = 0, pesagem = 0;
  Exec("UPDATE KAPRO_PEC.PESAGEM SET PESO_LIQUIDO = 8000 WHERE ID_PESAGEM = 3401");
  ui::ModalRunner fecha;
  fecha.Then([](QWidget* w) { ui::CloseWindow(w); });
  EXPECT_THROW(f.ConferePesagem(diferenca, pesagem), EAbort);
  TF_VerificaPeso v(*conn_, f);
  v.FormShow();
  ui::ModalRunner senha;
  senha.Then([](QWidget* w) {
    auto* s = static_cast<TF_Verifica_Senha*>(w);
    s->Usuario->SetText("DEMO");
    s->Senha->SetText(db::testing::kDemoPassword);
    s->B_OK->Click();
  });
  v.btnLiberarDivergenciaClick();
  EXPECT_TRUE(Mostrou("Usuário sem permissão para Liberar Divergência de Peso!"));
  EXPECT_NE(v.GetModalResult(), ui::ModalResult::Ok);
}

}  // namespace
}  // namespace kapro
