// The header code fields of the inbound invoice detail on the demo's invoice 95001: a code its
// table does not hold is refused, the field named, as the field is left and again at the save,
// and nothing of it is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/codigo_recusado.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class CodigosNotaEntrada : public teste::TabelaDeCodigos {
 protected:
  CodigosNotaEntrada()
      : TabelaDeCodigos("KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001") {}
};

TEST_F(CodigosNotaEntrada, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  using D = TF_Nota_Entrada_Detalhe_Novo;
  const struct {
    const char* controle;
    const char* coluna;
    const char* mensagem;
    const char* nome = nullptr;  // shown beside the field, cleared by the refusal
  } casos[] = {
      {"DBEdit5", "CODIGO_EMPRESA", "Empresa: código 999 não cadastrado!", "RAZAO_SOCIAL_EMPRESA"},
      {"DBEdit1", "CODIGO_FORNECEDOR", "Fornecedor: código 999 não cadastrado!",
       "RAZAO_SOCIAL_FORNECEDOR"},
      {"DBEdit_Cliente", "CODIGO_CLIENTE", "Cliente: código 999 não cadastrado!",
       "RAZAO_SOCIAL_CLIENTE"},
      {"DBEdit28", "SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria: código 999 não cadastrado!",
       "NOME_CATEGORIA"},
      {"DBEdit31", "CODIGO_INDICE", "Moeda: código 999 não cadastrado!", "DESCRICAO_INDICE"},
      {"DBEdit_Transp", "SEQUENCIAL_TRANSPORTADORA", "Transportadora: código 999 não cadastrado!"},
      {"edtContrato", "ID_CONTRATO", "Contrato: código 999 não cadastrado!"},
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.controle);
      teste::RecusadoSemGravar(
          w, d.findChild<ui::DBEdit*>(c.controle), *d.MainTable, c.coluna, "999", nullptr,
          c.mensagem, dialogs, [&d] { d.Grava(); }, [&] { return Guardado(c.coluna); }, c.nome);
    }
    // The commission closings, refused on leaving by their own exits when the desk checks them,
    // are refused at the save in the shared words.
    for (const auto& [coluna, mensagem] :
         {std::pair{"ID_CONTA_CORRENTE_AGENTE",
                    "Fechamento Comissão Venda: código 999 não cadastrado!"},
          std::pair{"ID_CONTA_CORRENTE_ENTIDADE",
                    "Fechamento Comissão Compra: código 999 não cadastrado!"}}) {
      SCOPED_TRACE(coluna);
      const std::string antes = Guardado(coluna);
      if (d.MainTable->State() == data::DataSetState::Browse) d.MainTable->Edit();
      d.MainTable->FieldByName(coluna).SetAsString("999");
      EXPECT_THROW(d.Grava(), EAbort);
      ASSERT_FALSE(dialogs.Messages().empty());
      EXPECT_EQ(dialogs.Messages().back().text, mensagem);
      EXPECT_EQ(Guardado(coluna), antes);
      d.MainTable->FieldByName(coluna).SetAsString(antes);
    }
    d.MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(*conn, "TF_Nota_Entrada_Detalhe_Novo",
                          {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0"}, runner);
}

// The item's code fields on the demo invoice's first item: the tax situations, the asset's
// category, brand, model, cost object and location and the exporter refused as they are left;
// the material and the CFOP, refused on leaving in their own words, again at the save with the
// field named; nothing stored.
TEST_F(CodigosNotaEntrada, UnknownCodesOfTheItemAreRefusedAndNothingIsStored) {
  const struct {
    const char* campo;     // the item's field
    const char* guardada;  // its column in the table
    const char* codigo;
    bool propria;  // the exit refuses in its own words
    const char* mensagem;
    const char* nome = nullptr;  // shown beside the field, cleared by the refusal
  } casos[] = {
      {"CODIGO_SITUACAO_TRIBUTARIA", "SITUACAO_TRIBUTARIA", "999", false,
       "Situação Tributária ICMS: código 999 não cadastrado!"},
      {"SITUACAO_TRIBUTARIA_IPI", "SITUACAO_TRIBUTARIA_IPI", "98", true,
       "Situação Tributária IPI: código 98 não cadastrado!"},
      {"SITUACAO_TRIBUTARIA_PIS", "SITUACAO_TRIBUTARIA_PIS", "98", true,
       "Situação Tributária PIS/COFINS: código 98 não cadastrado!"},
      {"ID_CATEGORIA_BEM", "ID_CATEGORIA_BEM", "99999", false,
       "Categoria do Bem: código 99999 não cadastrado!"},
      {"CODIGO_MARCA_BEM", "CODIGO_MARCA_BEM", "99999", false,
       "Marca: código 99999 não cadastrado!"},
      {"CODIGO_MODELO_BEM", "CODIGO_MODELO_BEM", "99999", false,
       "Modelo: código 99999 não cadastrado!"},
      {"CODIGO_OBJETO_CUSTO_BEM", "CODIGO_OBJETO_CUSTO_BEM", "99999", false,
       "Objeto Custo: código 99999 não cadastrado!"},
      {"ID_LOCAL_BEM", "ID_LOCAL_BEM", "99999", false, "Local: código 99999 não cadastrado!"},
      {"CODIGO_FORNECEDOR_EXPORTADOR", "ID_ENTIDADE_EXPORTADOR", "99999", false,
       "Exportador: código 99999 não cadastrado!"},
      {"CODIGO_MATERIAL", "CODIGO_MATERIAL", "999999", true,
       "Material: código 999999 não cadastrado!", "NOME_MATERIAL"},
      {"CODIGO_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO", "9999", true,
       "CFOP: código 9999 não cadastrado!"},
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& item = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo&>(*w);
    const std::string chave = item.MainTable->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsString();
    const auto guardado = [&](const std::string& coluna) {
      return Texto("SELECT " + coluna +
                   " FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = " + chave);
    };
    const Variant almoxarifado = item.MainTable->FieldByName("CODIGO_ALMOXARIFADO").Value();
    // A warehouse the item's own check refuses takes the name of the one it replaced too.
    item.MainTable->FieldByName("NOME_ALMOXARIFADO").SetAsString("ANTERIOR");
    teste::DigitaESai(w, item.findChild<ui::DBEdit*>("DBEdit11"), "99999");
    EXPECT_TRUE(item.MainTable->FieldByName("NOME_ALMOXARIFADO").IsNull());
    item.MainTable->FieldByName("CODIGO_ALMOXARIFADO").SetValue(almoxarifado);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.campo);
      ui::DBEdit* edit = nullptr;
      for (QWidget* filho : item.findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::DBEdit*>(filho);
            edit == nullptr && e != nullptr && e->Link.FieldName() == c.campo)
          edit = e;
      teste::RecusadoSemGravar(
          w, edit, *item.MainTable, c.campo, c.codigo, c.propria ? "" : nullptr, c.mensagem,
          dialogs, [&item] { item.Grava(); }, [&] { return guardado(c.guardada); }, c.nome);
    }
    item.MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(*conn, "TF_Nota_Entrada_Detalhe_Item_Novo",
                          {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0", "PAGINA=0"}, runner);
}

// Tab follows the screen: down the header's first column, then the second.
TEST_F(CodigosNotaEntrada, TabFollowsTheOrderOnTheScreen) {
  const char* ordem[] = {"DBEdit5",       "DBDateEdit1",
                         "DBEdit1",       "DBEdit_Cliente",
                         "DBEdit28",      "DBEdit_ChaveAcessoNFe",
                         "DBEdit31",      "DBEdtModeloDocumento",
                         "DBEdit2",       "DBEdit3",
                         "dbDataEmissao", "DBEdit_UF",
                         "DBEdit4",       "DBEdit25"};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* proximo = teste::ProximaEdicao(w->findChild<ui::DBEdit*>(ordem[i]));
      ASSERT_NE(proximo, nullptr) << ordem[i];
      EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
    }
    w->hide();
  });
  teste::AbrePeloRegistro(*conn, "TF_Nota_Entrada_Detalhe_Novo",
                          {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0"}, runner);
}

// Tab of the item follows the screen: the code rows left to right, then the values column by
// column.
TEST_F(CodigosNotaEntrada, TabOfTheItemFollowsTheScreen) {
  const char* ordem[] = {
      "DBEdit1",   "DBEdit2",  "DBEdit11",          "DBEditAlmox",     "DBEdit18", "DBEditNatureza",
      "DBEditNCM", "DBEdit13", "DBLookupComboBox1", "DBTxtQdtEstoque", "DBEdit10", "DBEdit3",
      "DBEdit12",  "DBEdit17", "DBEdit14",          "DBEdit15",        "DBEdit46", "DBEditTotal"};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* proximo = teste::ProximaEdicao(w->findChild<ui::DBEdit*>(ordem[i]));
      ASSERT_NE(proximo, nullptr) << ordem[i];
      EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
    }
    dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo&>(*w).MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(*conn, "TF_Nota_Entrada_Detalhe_Item_Novo",
                          {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0", "PAGINA=0"}, runner);
}

}  // namespace
}  // namespace kapro
