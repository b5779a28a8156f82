#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>

#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include "collection/returns/U_ArquivoRetornoDetalheTitulo.h"
#include "core/textfile.h"
#include "framework/app/exports.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/telas_retorno.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class FormsRetorno : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { teste::PreparaTelasRetorno(); }
  std::string Demo() {
    const fs::path copia = base.Pasta / "CB281226.RET";
    fs::copy_file(fs::path(KAPRO_SOURCE_DIR) / "database/demo/CB281226.RET", copia,
                  fs::copy_options::overwrite_existing);
    return copia.string();
  }
  int64_t Linhas(double retorno) {
    return base.Conta(
        "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
        {Variant(static_cast<int64_t>(retorno))});
  }

  teste::BaseRetorno base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

// The list creates the return; the import form reads the file, offers the processing (No),
// then processes on its button; a processed return can no longer be imported nor processed.
TEST_F(FormsRetorno, ImportAndProcessThroughTheForms) {
  double retorno = 0;
  {
    TF_ArquivoRetorno lista(*base.Conn);
    lista.nedtCodBanco->SetText("756");
    retorno = lista.NovoRetorno(10, false);
  }
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  EXPECT_EQ(form.rgLayout->ItemIndex(), 0);
  EXPECT_FALSE(form.B_ProcessarRetorno->isEnabled());
  dialogos.AnswerFile(Demo()).Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
  form.B_ImportarArquivo->Click();
  EXPECT_TRUE(form.UltimaImportacao.Importado);
  EXPECT_EQ(form.cdsRetorno.RecordCount(), 3);
  EXPECT_TRUE(form.B_ProcessarRetorno->isEnabled());
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja processar o retorno?");

  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  form.B_ProcessarRetorno->Click();
  EXPECT_TRUE(form.UltimoProcessamento.Processado);
  EXPECT_EQ(form.UltimoProcessamento.Postados, 3);
  EXPECT_FALSE(form.B_ProcessarRetorno->isEnabled());
  EXPECT_FALSE(form.B_ImportarArquivo->isEnabled());
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO"), 2);
}

// Processing shows its progress lot by lot with the form's commands off; a cancel stops it
// before its next lot, keeping the lots finished (the rows of their titles in later lots left
// as they were), and the next run goes on after them. 1,200 lines of 700 titles: line i pays
// title i % 700, so the lines after the 700th find their titles settled and post no receipt.
TEST_F(FormsRetorno, ProcessingShowsItsProgressAndCancelKeepsTheFinishedLots) {
  const double retorno = base.NovoRetorno(40);
  const Variant chave(static_cast<int64_t>(retorno));
  base.PreencheLinhas(retorno, 1200, 700);
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  form.show();
  ASSERT_TRUE(form.B_ProcessarRetorno->isEnabled());
  std::vector<int> valores;
  bool cancela = true;
  form.AoProgredir = [&](size_t feitas, size_t total) {
    EXPECT_EQ(total, 1200u);
    EXPECT_TRUE(form.ProgressaoImportacao->isVisible());
    EXPECT_TRUE(form.btnCancelaProcesso->isVisible());
    EXPECT_FALSE(form.ToolBar1->isEnabled());
    valores.push_back(form.ProgressaoImportacao->value());
    if (cancela && feitas >= 500) form.btnCancelaProcesso->click();
  };
  const auto conta = [&](const char* sql) { return base.Conta(sql, {chave}); };
  const auto recebimentos = [&] {
    return base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO");
  };
  const char* instrucoes =
      "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_RETORNO = :R";
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  form.B_ProcessarRetorno->Click();
  EXPECT_EQ(valores, (std::vector<int>{0, 500}));
  EXPECT_FALSE(form.UltimoProcessamento.Processado);
  EXPECT_EQ(form.UltimoProcessamento.Lotes, 1);
  EXPECT_EQ(form.UltimoProcessamento.Postados, 500);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Processamento cancelado! 1 lote foi processado (500 de 1200 linhas); as demais "
            "linhas ficam para o próximo processamento.");
  EXPECT_EQ(recebimentos(), 500);
  EXPECT_EQ(conta(instrucoes), 500);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND PROCESSADO = 1 AND LINHA <= 501"),
            500);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND (NVL(PROCESSADO, 0) = 1 OR SITUACAO IS NOT NULL) AND LINHA > 501"),
            0);
  EXPECT_EQ(conta("SELECT NVL(PROCESSADO, 0) FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R"),
            0);
  EXPECT_FALSE(form.ProgressaoImportacao->isVisible());
  EXPECT_TRUE(form.ToolBar1->isEnabled());
  EXPECT_TRUE(form.B_ProcessarRetorno->isEnabled());
  // Its lines are not replaced by another import: the posted ones would be posted again.
  dialogos.AnswerFile(Demo()).Answer(ui::ModalResult::Ok);
  form.B_ImportarArquivo->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Este retorno já foi processado em parte e não pode ser importado novamente. "
            "Processe-o para lançar as demais linhas.");
  EXPECT_EQ(Linhas(retorno), 1200);

  cancela = false;
  valores.clear();
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  form.B_ProcessarRetorno->Click();
  EXPECT_EQ(valores, (std::vector<int>{500, 1000, 1200}));
  EXPECT_TRUE(form.UltimoProcessamento.Processado);
  EXPECT_EQ(form.UltimoProcessamento.Postados, 1200);
  EXPECT_EQ(recebimentos(), 700);
  EXPECT_EQ(conta(instrucoes), 1200);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND PROCESSADO = 1"),
            1200);
}

// A cancel before the first lot ends posts nothing.
TEST_F(FormsRetorno, CancelBeforeTheFirstLotPostsNothing) {
  const double retorno = base.NovoRetorno(40);
  base.PreencheLinhas(retorno, 600, 600);
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  form.AoProgredir = [&](size_t, size_t) { form.btnCancelaProcesso->click(); };
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  form.B_ProcessarRetorno->Click();
  EXPECT_EQ(form.UltimoProcessamento.Lotes, 0);
  EXPECT_EQ(dialogos.Messages().back().text, "Processamento cancelado! Nada foi lançado.");
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO"), 0);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE PROCESSADO = 1"), 0);
}

// An excluded line is passed over by the processing and logged "Linha Ignorada".
TEST_F(FormsRetorno, ExcludedLineIsNotPosted) {
  const double retorno = base.NovoRetorno(10);
  TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
  dialogos.AnswerFile(Demo()).Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
  form.B_ImportarArquivo->Click();
  ASSERT_EQ(form.cdsRetorno.RecordCount(), 3);
  form.cdsRetorno.First();
  form.cdsRetorno.Edit();
  form.cdsRetorno.FieldByName("SELECIONA").SetValue(Variant(1));
  form.cdsRetorno.Post();
  dialogos.Answer(ui::ModalResult::Yes);
  form.btnExcluir->Click();
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE EXCLUIDO = 1"), 1);
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  form.B_ProcessarRetorno->Click();
  EXPECT_EQ(form.UltimoProcessamento.Postados, 2);
  EXPECT_EQ(form.UltimoProcessamento.Excluidos, 1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.LOG_RETORNO_ITEM WHERE MOTIVO = "
                       "'Linha Ignorada' AND SEQUENCIAL_TITULO_RECEBER = 1001"),
            1);
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 1001"),
            0);
}

// The title dialog shows the current row's title; a return without rows is deleted from the
// list, one whose lines are all ignored is marked instead.
TEST_F(FormsRetorno, TitleDialogAndDeletingAReturn) {
  // The list's company filter ("< Todas >" here: the session has no granted company).
  TF_ArquivoRetorno lista(*base.Conn);
  lista.nedtCodBanco->SetText("756");
  const double retorno = lista.NovoRetorno(10, false);
  {
    TF_ArquivoRetornoDetalhe form(*base.Conn, retorno, 1);
    dialogos.AnswerFile(Demo()).Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
    form.B_ImportarArquivo->Click();
    std::string numero;
    ui::ModalRunner janelas;
    janelas.Then([&numero](QWidget* w) {
      auto* dialogo = dynamic_cast<TF_ArquivoRetornoDetalheTitulo*>(w);
      ASSERT_NE(dialogo, nullptr);
      numero = dialogo->LBL_NumeroTitulo->text().toStdString();
      ui::CloseWindow(w);
    });
    form.cdsRetorno.First();
    form.btnDetalhes->Click();
    EXPECT_EQ(numero, "12345/01");
  }
  const double vazio = lista.NovoRetorno(10, false);
  lista.B_LocalizaClick();
  ASSERT_EQ(lista.Main_CDS.RecordCount(), 2);
  // The newest first: the empty return is deleted.
  lista.Main_CDS.First();
  EXPECT_EQ(lista.Main_CDS.FieldByName("SEQUENCIAL_RETORNO").AsFloat(), vazio);
  EXPECT_TRUE(lista.ValidacaoRetornoExcluir());
  EXPECT_EQ(base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                       {Variant(static_cast<int64_t>(vazio))}),
            0);
  // A return with lines still to process is refused.
  lista.B_LocalizaClick();
  dialogos.Answer(ui::ModalResult::Ok);
  EXPECT_THROW(lista.ValidacaoRetornoExcluir(), EAbort);
  EXPECT_EQ(Linhas(retorno), 3);
}

// The codes the return list's bank search offers for `palavra`; `escolhido`, when offered, is
// chosen, else the search is closed.
std::vector<int64_t> BancosOferecidos(TF_ArquivoRetorno& lista, const char* palavra,
                                      int64_t escolhido = 0) {
  ui::ModalRunner janelas;
  std::vector<int64_t> oferecidos;
  janelas.Then([&](QWidget* w) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(w);
    if (pesquisa == nullptr) {
      ADD_FAILURE() << "no bank search";
      ui::CloseWindow(w);
      return;
    }
    pesquisa->Word_Search->SetText(palavra);
    pesquisa->B_PesquisaClick();
    data::Query& q = pesquisa->Query;
    for (q.First(); !q.Eof(); q.Next()) oferecidos.push_back(q.Fields(1).AsInteger());
    for (q.First(); !q.Eof() && q.Fields(1).AsInteger() != escolhido; q.Next()) {
    }
    if (escolhido != 0 && !q.Eof())
      pesquisa->B_OK->Click();
    else
      ui::CloseWindow(w);
  });
  lista.btnBanco->Click();
  return oferecidos;
}

// With no bank typed the list holds every bank's returns, each with its bank; a bank narrows
// it. The bank's search finds it by name and fills the code and the name.
TEST_F(FormsRetorno, ReturnListOfEveryBankAndTheBankSearch) {
  TF_ArquivoRetorno lista(*base.Conn);
  lista.nedtCodBanco->SetText("756");
  const double sicoob = lista.NovoRetorno(10, false);
  lista.nedtCodBanco->SetText("237");
  const double bradesco = lista.NovoRetorno(40, false);
  const auto listados = [&] {
    std::vector<std::pair<double, double>> r;
    for (lista.Main_CDS.First(); !lista.Main_CDS.Eof(); lista.Main_CDS.Next())
      r.emplace_back(lista.Main_CDS.FieldByName("SEQUENCIAL_RETORNO").AsFloat(),
                     lista.Main_CDS.FieldByName("CODIGO_BANCO").AsFloat());
    return r;
  };
  lista.nedtCodBanco->SetText("");
  lista.B_LocalizaClick();
  EXPECT_EQ(listados(), (std::vector<std::pair<double, double>>{{bradesco, 237}, {sicoob, 756}}));
  lista.nedtCodBanco->SetText("756");
  lista.B_LocalizaClick();
  EXPECT_EQ(listados(), (std::vector<std::pair<double, double>>{{sicoob, 756}}));

  const std::vector<int64_t> oferecidos = BancosOferecidos(lista, "SANTANDER", 33);
  EXPECT_EQ(std::count(oferecidos.begin(), oferecidos.end(), 33), 1);
  EXPECT_EQ(lista.nedtCodBanco->Text(), "33");
  EXPECT_EQ(lista.lblBanco->text().toStdString(), "Banco Santander (Brasil) S.A.");
}

// The bank is one a return is read for: a bank without a return routine (of its own or of an
// account) is neither offered by the search nor taken when typed.
TEST_F(FormsRetorno, TheBankIsOneWithAReturnRoutine) {
  TF_ArquivoRetorno lista(*base.Conn);
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (990, 'BANCO SEM RETORNO')");
  lista.nedtCodBanco->SetText("990");
  dialogos.Answer(ui::ModalResult::Ok);
  lista.nedtCodBanco->OnExit();
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text,
            "Banco Não Encontrado ou sem Rotina de Retorno cadastrada");
  EXPECT_EQ(lista.lblBanco->text().toStdString(),
            "Banco Não Encontrado ou sem Rotina de Retorno cadastrada");
  lista.nedtCodBanco->SetText("756");
  lista.nedtCodBanco->OnExit();
  EXPECT_NE(lista.lblBanco->text().toStdString(),
            "Banco Não Encontrado ou sem Rotina de Retorno cadastrada");

  const std::vector<int64_t> oferecidos = BancosOferecidos(lista, "BANCO");
  EXPECT_FALSE(oferecidos.empty());
  EXPECT_EQ(std::count(oferecidos.begin(), oferecidos.end(), 990), 0);
}

}  // namespace
}  // namespace kapro
