// The code fields of the order form on demo order 39001: a code its table does not hold is
// refused, the field named, as the field is left and again at the save, and nothing is stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "core/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class CodigosPedido : public teste::BaseDigitacao {
 protected:
  CodigosPedido() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    UsuarioDaEmpresa();
  }
  void Abre(double pedido) {
    form.reset();
    lista = std::make_unique<lista::TF_DigitacaoPedido>(*conn);
    lista->FormShow();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
    form->AbrePedido(pedido);
    form->Q_Pedido.Edit();
    form->FormShow();
    form->show();
  }
  void AbreNovo() {
    form.reset();
    lista = std::make_unique<lista::TF_DigitacaoPedido>(*conn);
    lista->FormShow();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
    form->AbrePedido(0);
    form->Q_Pedido.Insert();
    form->FormShow();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  static std::string Foco() {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName().toStdString() : std::string();
  }
  static void Digita(const char* texto, Qt::Key tecla = Qt::Key_Tab) {
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), tecla);
    QApplication::processEvents();
  }
  std::string Campo(const char* coluna) { return form->Q_Pedido.FieldByName(coluna).AsString(); }
  std::string Guardado(const char* coluna) {
    const Variant v = Valor(std::string("SELECT ") + coluna +
                            " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001");
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<lista::TF_DigitacaoPedido> lista;
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form;
};

TEST_F(CodigosPedido, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  const struct {
    const char* controle;
    const char* guardada;  // the order's column the field decides
    const char* mensagem;
    const char* nome;  // shown beside the field, cleared by the refusal
  } casos[] = {
      {"DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE", "Agente: código 99999 não cadastrado!",
       "NOME_FANTASIA_REPRESENTANTE"},
      {"DBEdit4", "CODIGO_ENTIDADE_CLIENTE", "Cliente: código 99999 não cadastrado!",
       "NOME_CLIENTE"},
      {"DBEdit9", "ID_SECAO_COMERCIAL", "Seção Comercial: código 99999 não cadastrado!",
       "DESCRICAO_SECAO_COMERCIAL"},
      {"DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria: código 99999 não cadastrado!",
       "DESCRICAO_CATEGORIA"},
      {"DBEdit5", "SEQUENCIAL_TABELA_PRECO", "Tabela Preço: código 99999 não cadastrado!",
       "DESCRICAO_TABELA_PRECO"},
      {"DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento: código 99999 não cadastrado!",
       "DESCRICAO_CONDICAO_PAGAMENTO"},
      {"DBEdit11", "ID_ESPECIE_COBRANCA", "Espécie Cobrança: código 99999 não cadastrado!",
       "DESCRICAO_ESPECIE_COBRANCA"},
      {"dbEquipeVenda", "CODIGO_EQUIPE_VENDA", "Equipe de Venda: código 99999 não cadastrado!",
       "DESCRICAO_EQUIPE_VENDA"},
      {"DBEdit14", "SEQUENCIAL_PORTO", "Porto: código 99999 não cadastrado!", "DESCRICAO_PORTO"},
      {"DBEdit15", "CODIGO_CLIENTE_REMESSA", "Cliente Remessa: código 99999 não cadastrado!",
       "RAZAO_CLIENTE_REMESSA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.controle);
    const std::string antes = Guardado(c.guardada);
    Abre(39001);
    form->Q_Pedido.FieldByName(c.nome).SetAsString("ANTERIOR");
    teste::RecusadoAoSairEAoGravar(form.get(), form->Edits.at(c.controle), "99999", c.mensagem,
                                   dialogos, [this] { form->Grava(); });
    EXPECT_TRUE(form->Q_Pedido.FieldByName(c.nome).IsNull());
    EXPECT_EQ(Guardado(c.guardada), antes);
    form->Q_Pedido.Cancel();
    form->hide();
  }
}

// A new order typed as a clerk types it: Tab and a click take the focus where the clerk sends
// it, though the header still lacks a field, and what is typed next goes into that field.
TEST_F(CodigosPedido, ANewOrdersFieldsAreFilledInTheOrderTheClerkGoes) {
  AbreNovo();
  form->Edits.at("DBEdit1")->setFocus();
  Digita("391");
  EXPECT_EQ(Foco(), "DBEdit4");
  // The customer brings its category and charge kind; the price table is still to come.
  Digita("3901");
  EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"), "391");
  EXPECT_FALSE(form->TabelaPreco_OK);
  EXPECT_EQ(Foco(), "DBEdit3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Foco(), "RadiveDBDateTimeEdit1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(Foco(), "DBEdit3");
  ui::DBEdit* tabela = form->Edits.at("DBEdit5");
  QTest::mouseClick(tabela, Qt::LeftButton);
  EXPECT_EQ(Foco(), "DBEdit5");
  Digita("101");
  EXPECT_EQ(Campo("NUMERO_TABELA"), "101");
  EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"), "391");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE"), "391");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE"), "3901");
  EXPECT_EQ(Foco(), "DBEdit6");
  EXPECT_TRUE(dialogos.Messages().empty());
  form->Q_Pedido.Cancel();
  form->hide();
}

// Tab follows the screen: the number and date on top, down the header's first column (the
// hidden commercial section skipped), then the second.
TEST_F(CodigosPedido, TabFollowsTheOrderOnTheScreen) {
  Abre(39001);
  const char* ordem[] = {"DBEditNumero", "DBEditEmissao",         "DBEdit1", "DBEdit4",
                         "DBEdit3",      "RadiveDBDateTimeEdit1", "DBEdit5", "DBEdit6",
                         "DBEdit11",     "DBEditRegiao",          "DBEdit12"};
  for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
    QWidget* proximo = teste::ProximaEdicao(form->Edits.at(ordem[i]), form.get());
    ASSERT_NE(proximo, nullptr) << ordem[i];
    EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
  }
}

}  // namespace
}  // namespace kapro
