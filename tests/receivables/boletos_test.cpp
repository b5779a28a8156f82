#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "boleto/bkCodigoBarra.h"
#include "core/pasta_privada.h"
#include "database/loader.h"
#include "framework/app/form_registry.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"
#include "tests/receivables/base_boletos.h"

namespace kapro {
namespace {

using teste::BoletosTitulo;
using teste::CodigoDaLinha;
namespace fs = std::filesystem;

// The dialog's first answer for the run: a justification, then "Visualiza".
ui::ModalRunner::Step Visualiza(const std::string& justificativa) {
  return [justificativa](QWidget* w) {
    auto* d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto*>(w);
    ASSERT_NE(d, nullptr);
    d->mmJustificativa->SetText(justificativa);
    // Shown whole at its size; its picture kept in the user's scratch folder.
    EXPECT_EQ(ui::CutControls(d), std::vector<std::string>{});
    d->grab().save(QString::fromStdString((std::filesystem::path(PastaTemporariaPrivada()) /
                                           "kapro_titulo_receber_novo_detalhe_boleto.png")
                                              .string()));
    d->B_Visualiza->click();
  };
}

TEST_F(BoletosTitulo, TheListIssuesTheMarkedTitlesOnceAndTheStoredPdfScansToTheEngineCode) {
  AbreLista({9101, 9102});
  dialogos.Answer(ui::ModalResult::Yes);
  ui::ModalRunner modal;
  modal.Then(Visualiza("Boleto pedido pelo cliente"));
  lista->b_BoletoClick();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(dialogos.Messages().front().text,
            "Confirma a geração dos boletos dos Títulos selecionados?");
  for (double t : {9101.0, 9102.0}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Boletos(t), 1);
    const std::string codigo = CodigoDaLinha(Linha(t));
    ASSERT_EQ(codigo.size(), 44u);
    TbkCobCodBar barras;
    barras.Codigo = codigo;
    EXPECT_EQ(barras.LinhaDigitavel(), Linha(t));
    EXPECT_EQ(BarrasGravadas(t), codigo + "\n");
    EXPECT_TRUE(Inconsistencias(t).empty());
  }
  // The second title reused the first one's choices without a dialog; both were viewed.
  EXPECT_EQ(dialogos.opened.size(), 2u);
  EXPECT_EQ(Valor("SELECT JUSTIFICATIVA FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9102")
                .AsString(),
            "Boleto pedido pelo cliente");
  EXPECT_EQ(Boletos(9103), 0);
  // Reopened: the marks are gone and the titles read as generated.
  data::DataSet& q = lista->Q_Titulo_Receber;
  for (q.First(); !q.Eof(); q.Next()) EXPECT_EQ(q.FieldByName("check").AsInteger(), 0);
}

TEST_F(BoletosTitulo, StoredBoletosAreViewedAndRefusalsBecomeInconsistencies) {
  // 9101 already has its boleto; 9103 is settled with a stored one; 9104 has no account.
  AbreLista({9101});
  dialogos.Answer(ui::ModalResult::Yes);
  {
    ui::ModalRunner modal;
    modal.Then(Visualiza("Primeira via do boleto"));
    lista->b_BoletoClick();
  }
  ASSERT_EQ(Boletos(9101), 1);
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
      "SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, ORIGEM, DATA_CRIACAO) VALUES "
      "(99001, 9103, 'x.pdf', 'M', CURRENT_DATE)");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = CURRENT_DATE "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9103");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = NULL "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9104");
  AbreLista({9101, 9103, 9104});
  dialogos.opened.clear();
  dialogos.Answer(ui::ModalResult::Yes);
  ui::ModalRunner modal;
  modal.Then(Visualiza("Segunda via do boleto"));
  lista->b_Boleto->click();
  // The dialog came up for 9101, the first stored one, with its inputs open (9104 had no
  // boleto): its "Visualiza" issues a new boleto of the title.
  EXPECT_EQ(Boletos(9101), 2);
  EXPECT_EQ(Inconsistencias(9103),
            std::vector<std::string>{"Não é permitido gerar boleto de títulos liquidados!"});
  EXPECT_EQ(Inconsistencias(9104),
            std::vector<std::string>{"Não foi informado a Conta Corrente no Título a Receber!"});
  EXPECT_EQ(dialogos.opened.size(), 1u);
  // The run ends telling the clerk what it refused.
  EXPECT_EQ(dialogos.Messages().back().text,
            "Título 9104/01: Não foi informado a Conta Corrente no Título a Receber!\n"
            "Título 9103/02: Não é permitido gerar boleto de títulos liquidados!");
}

// A title that has its boleto keeps it when a later view fails (here the installation's cipher
// key is missing): the list still reads it as generated and the clerk is told why.
TEST_F(BoletosTitulo, AFailedViewOfAStoredBoletoKeepsTheTitleGenerated) {
  AbreLista({9101});
  dialogos.Answer(ui::ModalResult::Yes);
  {
    ui::ModalRunner modal;
    modal.Then(Visualiza("Primeira via do boleto"));
    lista->b_BoletoClick();
  }
  ASSERT_EQ(Boletos(9101), 1);
  const std::string chave = std::getenv("KAPRO_CIFRA_CHAVE");
  setenv("KAPRO_CIFRA_CHAVE", "", 1);
  AbreLista({9101});
  dialogos.Answer(ui::ModalResult::Yes);
  {
    ui::ModalRunner modal;
    modal.Then(Visualiza("Segunda via do boleto"));
    lista->b_BoletoClick();
  }
  setenv("KAPRO_CIFRA_CHAVE", chave.c_str(), 1);
  EXPECT_EQ(Boletos(9101), 1);
  EXPECT_TRUE(Inconsistencias(9101).empty());
  data::DataSet& q = lista->Q_Titulo_Receber;
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(9101.0)}));
  EXPECT_EQ(q.FieldByName("GERADO").AsString(), "Sim");
  EXPECT_NE(dialogos.Messages().back().text.find("KAPRO_CIFRA_CHAVE"), std::string::npos)
      << dialogos.Messages().back().text;
}

// "Visualiza" on a desk without a PDF viewer: the boleto is issued and the clerk is told why
// it does not show.
TEST_F(BoletosTitulo, AViewWithoutAPdfViewerSaysWhy) {
  AbreLista({9101});
  dialogos.opens = false;
  dialogos.Answer(ui::ModalResult::Yes);
  ui::ModalRunner modal;
  modal.Then(Visualiza("Boleto pedido pelo cliente"));
  lista->b_Boleto->click();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(Boletos(9101), 1);
  ASSERT_EQ(dialogos.opened.size(), 1u);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não foi possível mostrar o arquivo " + dialogos.opened[0] +
                ": esta estação não tem um programa que o abra (para PDF, um visualizador de "
                "PDF). O arquivo foi gravado e pode ser aberto por outro programa.");
}

TEST_F(BoletosTitulo, TheDialogRefusesAShortJustificationAndABaseDateBeforeTheDueDate) {
  TF_Titulo_Receber_Novo_Detalhe_Boleto d(*conn, nullptr);
  d.setSequencialTitulo(9101);
  d.FormShow();
  d.habilitaOpcaoValorDocumento(false);
  d.mmJustificativa->SetText("123456789");
  d.Gera(true);
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor "
            "verifique.");
  EXPECT_EQ(Boletos(9101), 0);
  // "Valor Atualizado" on a title due later proposes its due date and refuses an earlier one.
  d.mmJustificativa->SetText("1234567890");
  d.rdgValorDocumento->SetItemIndex(2);
  d.rdgValorDocumentoClick();
  EXPECT_EQ(d.edtDataBase->Text(), "30/04/2027");
  d.edtDataBase->SetText("29/04/2027");
  d.Gera(true);
  EXPECT_EQ(dialogos.Messages().back().text,
            "A Data Base não pode ser menor que a data de vencimento!");
  EXPECT_EQ(Boletos(9101), 0);
  // Viewing twice issues once.
  d.rdgValorDocumento->SetItemIndex(0);
  d.Gera(true);
  d.Gera(true);
  EXPECT_TRUE(d.getNovoBoletoGerado());
  EXPECT_EQ(Boletos(9101), 1);
  EXPECT_EQ(dialogos.opened.size(), 2u);
  EXPECT_FALSE(d.rdgValorDocumento->isEnabled());
}

// The shown tool buttons stand side by side from the left, "Envia" only when the company
// e-mails boletos, the separator before "Sair".
TEST_F(BoletosTitulo, TheDialogsToolbarHasNoGap) {
  for (int envia : {0, 1}) {
    SCOPED_TRACE(envia);
    conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = :E", {Variant(envia)});
    TF_Titulo_Receber_Novo_Detalhe_Boleto d(*conn, nullptr);
    d.setSequencialTitulo(9101);
    d.FormShow();
    std::vector<QWidget*> esperados{d.B_Visualiza, d.B_Imprime};
    if (envia == 1) esperados.push_back(d.B_Envia);
    esperados.push_back(d.ToolButton1);
    esperados.push_back(d.B_Sair);
    EXPECT_EQ(d.B_Envia->isHidden(), envia == 0);
    int esquerda = 0;
    for (QWidget* w : esperados) {
      EXPECT_EQ(w->x(), esquerda) << w->objectName().toStdString();
      esquerda += w->width();
    }
  }
}

// "Envia": the same justification rule (its own text); the boleto issued once and mailed to the
// client's entity through the company's notification process, a missing address reported.
TEST_F(BoletosTitulo, TheDialogsEnviaIssuesOnceAndQueuesTheEmail) {
  // The demo company mails boletos; the client's entity has no finance address at first.
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 9999 WHERE CODIGO_CLIENTE = 3001");
  const auto notificacoes = [&] {
    return Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO").AsInteger();
  };
  const int64_t antes = notificacoes();
  TF_Titulo_Receber_Novo_Detalhe_Boleto d(*conn, nullptr);
  d.setSequencialTitulo(9101);
  d.FormShow();
  d.habilitaOpcaoValorDocumento(false);
  d.mmJustificativa->SetText("123456789");
  d.B_EnviaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor "
            "verifique.");
  EXPECT_EQ(Boletos(9101), 0);
  // No address: the boleto is made, the mail is not.
  d.mmJustificativa->SetText("Enviar ao financeiro");
  d.B_EnviaClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Falha ao gerar Notificação de Envio de E-mail.");
  EXPECT_EQ(Boletos(9101), 1);
  EXPECT_EQ(notificacoes(), antes);
  // With the entity's finance addresses the boleto already made is mailed.
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 9001 WHERE CODIGO_CLIENTE = 3001");
  d.B_EnviaClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Notificação de Envio de E-mail gerado com sucesso!");
  EXPECT_EQ(Boletos(9101), 1);
  EXPECT_EQ(notificacoes(), antes + 1);
}

// The host's openers of the title's dialogs, each over the title's detail as its button opens
// it; closing them writes nothing.
TEST_F(BoletosTitulo, TheTitleDialogsOpenAloneOverTheTitle) {
  const std::pair<const char*, std::function<bool(QWidget*)>> casos[] = {
      {"TF_Titulo_Receber_Novo_Detalhe_Boleto",
       [](QWidget* w) {
         return dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto*>(w) != nullptr;
       }},
      {"TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar",
       [](QWidget* w) {
         return dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar*>(w) != nullptr;
       }},
      {"TF_Titulo_Receber_Novo_Detalhe_Instrucao",
       [](QWidget* w) {
         return dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Instrucao*>(w) != nullptr;
       }},
  };
  for (const auto& [classe, eDele] : casos) {
    SCOPED_TRACE(classe);
    bool visto = false;
    ui::ModalRunner runner;
    runner.Then([&, eDele = eDele](QWidget* w) {
      visto = eDele(w);
      // The instruction's new row asks whether to save it: No.
      if (dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Instrucao*>(w) != nullptr)
        dialogos.Answer(ui::ModalResult::No);
      w->close();
    });
    std::string erro;
    EXPECT_EQ(AbreFormRegistrado(*conn, classe, {"SEQUENCIAL_TITULO_RECEBER=9101"},
                                 [&](const std::string& m) { erro = m; }),
              ResultadoAbertura::Aberto)
        << erro;
    EXPECT_TRUE(visto);
  }
  EXPECT_EQ(Boletos(9101), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 9101")
                .AsInteger(),
            0);
}

}  // namespace
}  // namespace kapro
