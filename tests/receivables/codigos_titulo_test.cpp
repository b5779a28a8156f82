// The code fields of the receivable title detail on the demo's title 5200: a code its table
// does not hold is refused, the field named, as the field is left and again at the save, and
// nothing of it is stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/codigo_recusado.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class CodigosTitulo : public teste::TabelaDeCodigos {
 protected:
  CodigosTitulo()
      : TabelaDeCodigos("KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5200") {}
  // Opens the detail of title 5200 as the title list does, `runner` walking it.
  void Abre5200(const ui::ModalRunner& runner) {
    teste::AbrePeloRegistro(*conn, "TF_Titulo_Receber_Novo_Detalhe",
                            {"SEQUENCIAL_TITULO_RECEBER=5200"}, runner);
  }
};

TEST_F(CodigosTitulo, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  const struct {
    const char* controle;
    const char* coluna;
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"DBEdit8", "ID_ESPECIE_COBRANCA", "99999", "Espécie Cobrança: código 99999 não cadastrado!"},
      {"DBEdit27", "CODIGO_BANCO", "999", "Banco: código 999 não cadastrado!"},
      {"DBEdit15", "CODIGO_OBJETO_CUSTO", "99999", "Objeto de Custo: código 99999 não cadastrado!"},
      {"DBEdit12", "CODIGO_ESPECIE", "ZZ", "Espécie: código ZZ não cadastrado!"},
      // A due date typed into the currency is no currency.
      {"DBEdit13", "CODIGO_INDICE", "15022027", "Moeda: código 15022027 não cadastrado!"},
      {"DBEdit30", "CODIGO_EMPRESA", "999", "Empresa: código 999 não cadastrado!"},
      {"DBEdit11", "CODIGO_EMPRESA_LOCAL", "999", "Local: código 999 não cadastrado!"},
      // Fields whose own exit refuses an inactive entity or account: a code without a row is
      // refused as not registered, before their own step.
      {"DBEdit2", "CODIGO_CLIENTE", "99999", "Cliente: código 99999 não cadastrado!"},
      {"DBEdit3", "CODIGO_EMPENHO", "99999", "Empenho: código 99999 não cadastrado!"},
      {"DBEdit16", "CODIGO_REPRESENTANTE", "99999", "Agente: código 99999 não cadastrado!"},
      {"DBEdit14", "CODIGO_CLIENTE_EMITENTE", "99999", "Emitente: código 99999 não cadastrado!"},
      {"edtCedente", "CODIGO_CEDENTE", "99999", "Cedente: código 99999 não cadastrado!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.controle);
    const std::string antes = Guardado(c.coluna);
    ui::RecordingDialogs dialogs;
    ui::ScopedDialogs scoped{dialogs};
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
      teste::RecusadoSemGravar(
          w, d.Edits.at(c.controle), c.codigo, nullptr, c.mensagem, dialogs, [&d] { d.Grava(); },
          [&] { return Guardado(c.coluna); });
      d.MainTable->Cancel();
      w->hide();
    });
    Abre5200(runner);
    EXPECT_EQ(Guardado(c.coluna), antes);
  }
}

// The account number's exit looks the account up in its own way (its refusal its own); the save
// refuses a number no account of the bank holds, the field named.
TEST_F(CodigosTitulo, UnknownAccountNumberIsRefusedAtTheSave) {
  const std::string antes = Guardado("SEQUENCIAL_CONTA_CORRENTE");
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
    teste::DigitaESai(w, d.Edits.at("DBEdit17"), "99999");
    const size_t base = dialogs.Messages().size();
    EXPECT_THROW(d.Grava(), EAbort);
    ASSERT_EQ(dialogs.Messages().size(), base + 1);
    EXPECT_EQ(dialogs.Messages()[base].text, "Conta Corrente: código 99999 não cadastrado!");
    EXPECT_EQ(Guardado("SEQUENCIAL_CONTA_CORRENTE"), antes);
    d.MainTable->Cancel();
    w->hide();
  });
  Abre5200(runner);
  EXPECT_EQ(Guardado("SEQUENCIAL_CONTA_CORRENTE"), antes);
}

// A code of a row that is there but inactive keeps its own refusal on leaving, not the one of a
// code without a row.
TEST_F(CodigosTitulo, InactiveCodeKeepsItsOwnRefusal) {
  // Codes of rows with an entity, which is made inactive.
  const std::string cliente = Texto(
      "SELECT MIN(C.CODIGO_CLIENTE) FROM KAPRO_FIN.CLIENTE C JOIN KAPRO_VEN.ENTIDADE E ON "
      "E.ID_ENTIDADE = C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE NOT IN (SELECT CODIGO_CLIENTE FROM "
      "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5200)");
  const std::string agente = Texto(
      "SELECT MIN(R.CODIGO_REPRESENTANTE) FROM KAPRO_FIN.REPRESENTANTE R JOIN KAPRO_VEN.ENTIDADE "
      "E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
  const std::string empenho = Texto("SELECT MIN(CODIGO_EMPENHO) FROM KAPRO_GER.EMPENHO");
  ASSERT_FALSE(cliente.empty() || agente.empty() || empenho.empty());
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE IN (SELECT ID_ENTIDADE FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = " +
      cliente +
      " UNION SELECT ID_ENTIDADE FROM KAPRO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = " +
      agente + ")");
  conn->ExecSQL("UPDATE KAPRO_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = " + empenho);
  auto inativo = [](const char* papel) {
    return "Atenção! Esse " + std::string(papel) +
           " encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
  };
  const struct {
    const char* controle;
    std::string codigo, mensagem;
  } casos[] = {
      {"DBEdit2", cliente, inativo("Cliente")},     {"DBEdit14", cliente, inativo("Emitente")},
      {"edtCedente", cliente, inativo("Cedente")},  {"DBEdit16", agente, inativo("Agente")},
      {"DBEdit3", empenho, "Empenho Desativado!!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.controle);
    ui::RecordingDialogs dialogs;
    ui::ScopedDialogs scoped{dialogs};
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
      teste::DigitaESai(w, d.Edits.at(c.controle), c.codigo.c_str());
      EXPECT_EQ(dialogs.Messages().empty() ? "" : dialogs.Messages().back().text, c.mensagem);
      d.MainTable->Cancel();
      w->hide();
    });
    Abre5200(runner);
  }
}

// A code the table holds goes through, on leaving and at the save.
TEST_F(CodigosTitulo, KnownCodeIsTaken) {
  const std::string outroBanco = conn->SelectValue(
                                         "SELECT MIN(CODIGO_BANCO) FROM KAPRO_FIN.BANCO "
                                         "WHERE CODIGO_BANCO <> (SELECT NVL(CODIGO_BANCO, -1) FROM "
                                         "KAPRO_FIN.TITULO_RECEBER WHERE "
                                         "SEQUENCIAL_TITULO_RECEBER = 5200)")
                                     .AsString();
  ASSERT_FALSE(outroBanco.empty());
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
    ui::DBEdit* edit = d.Edits.at("DBEdit27");
    edit->setEnabled(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, outroBanco.c_str());
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    for (const auto& m : dialogs.Messages())
      EXPECT_EQ(m.text.find("não cadastrado"), std::string::npos) << m.text;
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(d.MainTable->FieldByName("CODIGO_BANCO").AsString(), outroBanco);
    d.MainTable->Cancel();
    w->hide();
  });
  Abre5200(runner);
}

// Tab follows the screen: down the first column, the second, then the dates, the currency
// (where leaving the first due date moves on to) and the value.
TEST_F(CodigosTitulo, TabFollowsTheOrderOnTheScreen) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
    const char* ordem[] = {"DBEdit1",
                           "DBEdit2",
                           "DBEdit3",
                           "DBEdit16",
                           "DBEdit15",
                           "DBEdit12",
                           "DBEdit8",
                           "DBEdit27",
                           "DBEdit17",
                           "DBEdit30",
                           "DBEdit11",
                           "DBEdit14",
                           "edtCedente",
                           "RadiveDBDateTimeEdit1",
                           "RadiveDBDateTimeEdit2",
                           "RadiveDBDateTimeEdit3",
                           "DBEdit13",
                           "DBEdit4"};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* proximo = teste::ProximaEdicao(d.Edits.at(ordem[i]));
      ASSERT_NE(proximo, nullptr) << ordem[i];
      EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
    }
    w->hide();
  });
  Abre5200(runner);
}

// The save of a refused code left with the focus in its field (the refusal's OK gives it back)
// shows the refusal once, in real message boxes: the box the save's check opens does not leave
// the field as a move to another one would.
TEST_F(CodigosTitulo, SaveShowsTheRefusalOnce) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(*w);
    std::vector<std::string> caixas;
    int empilhadas = 0;
    {
      ui::ModalRunner respostas;
      respostas.SetFallback([&](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        if (caixa == nullptr) return;
        caixas.push_back(caixa->text().toStdString());
        for (QWidget* t : QApplication::topLevelWidgets())
          if (t != caixa && t->isVisible() && qobject_cast<QMessageBox*>(t) != nullptr)
            ++empilhadas;
        caixa->accept();
      });
      ui::DBEdit* cedente = d.Edits.at("edtCedente");
      teste::DigitaESai(w, cedente, "99999");
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      QTest::qWait(50);
      ASSERT_TRUE(cedente->hasFocus());
      ASSERT_EQ(caixas.size(), 1u);
      d.B_Grava->Click();
      QTest::qWait(50);
    }
    const std::string recusa = "Cedente: código 99999 não cadastrado!";
    EXPECT_EQ(caixas, (std::vector<std::string>{recusa, recusa}));
    EXPECT_EQ(empilhadas, 0);
    EXPECT_TRUE(w->isVisible());
    d.MainTable->Cancel();
    w->hide();
  });
  Abre5200(runner);
}

}  // namespace
}  // namespace kapro
