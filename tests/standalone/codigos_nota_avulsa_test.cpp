// The code fields of the manual outgoing invoice on the demo's invoice 5501: a code its table
// does not hold is refused, the field named, as the field is left and again at the save, and
// nothing of it is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "standalone/U_Nota_Avulsa.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/codigo_recusado.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::avulsa {
namespace {

class CodigosNotaAvulsa : public teste::TabelaDeCodigos {
 protected:
  CodigosNotaAvulsa()
      : TabelaDeCodigos("KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5501") {}
};

TEST_F(CodigosNotaAvulsa, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  using D = TF_Nota_Avulsa_Detalhe;
  const struct {
    ui::DBEdit* D::*edit;
    const char* coluna;
    const char* guardada;  // the invoice's column the field decides
    const char* mensagem;
  } casos[] = {
      {&D::edtCategoria, "SEQUENCIAL_CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO",
       "Categoria: código 99999 não cadastrado!"},
      {&D::edtCodigoCondicao, "CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
       "Condição Pagamento: código 99999 não cadastrado!"},
      {&D::edtMoeda, "CODIGO_INDICE", "CODIGO_INDICE", "Moeda: código 99999 não cadastrado!"},
      {&D::edtEspecieCobranca, "ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA",
       "Espécie Cobrança: código 99999 não cadastrado!"},
      {&D::edtTransportadora, "SEQUENCIAL_TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
       "Transportadora: código 99999 não cadastrado!"},
      {&D::edtPorto, "SEQUENCIAL_PORTO", "SEQUENCIAL_PORTO",
       "Porto Embarque: código 99999 não cadastrado!"},
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.coluna);
      teste::RecusadoSemGravar(
          w, d.*c.edit, *d.MainTable, c.coluna, "99999", nullptr, c.mensagem, dialogs,
          [&d] { d.Grava(); }, [&] { return Guardado(c.guardada); });
    }
    d.MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(*conn, "TF_Nota_Avulsa_Detalhe", {"SEQUENCIAL_NOTA_SAIDA=5501", "ABA=0"},
                          runner);
}

// The item's codes on the demo's item 5501: the ICMS and IPI situations, the unit and the
// asset's write-off kind, cost object and location refused as they are left; the CFOP and the
// PIS/COFINS situation, refused on leaving in their own words, again at the save with the field
// named; nothing stored.
TEST_F(CodigosNotaAvulsa, UnknownTaxCodesOfTheItemAreRefusedAndNothingIsStored) {
  using I = TF_Nota_Avulsa_Detalhe_Item;
  const struct {
    ui::DBEdit* I::*edit;
    const char* coluna;
    const char* codigo;
    const char* saida;  // the exit's own refusal ("": not checked), nullptr: the shared one
    const char* mensagem;
  } casos[] = {
      {&I::edtCst, "CODIGO_SITUACAO_TRIBUTARIA", "999", nullptr,
       "Situação Tributária ICMS: código 999 não cadastrado!"},
      {&I::DBEdit18, "SITUACAO_TRIBUTARIA_IPI", "98", nullptr,
       "Situação Tributária IPI: código 98 não cadastrado!"},
      {&I::edtUnidade, "CODIGO_UNIDADE_MEDIDA", "ZZ", nullptr,
       "Unidade: código ZZ não cadastrado!"},
      {&I::DBEdit26, "ID_TIPO_BAIXA_BEM", "99999", nullptr,
       "Tipo Baixa: código 99999 não cadastrado!"},
      {&I::DBEdit27, "CODIGO_OBJETO_CUSTO_BEM", "99999", nullptr,
       "Objeto Custo: código 99999 não cadastrado!"},
      {&I::DBEdit28, "ID_LOCAL_BEM", "99999", nullptr, "Local: código 99999 não cadastrado!"},
      {&I::DBEdit43, "SITUACAO_TRIBUTARIA_PIS", "98", "Situação Tributária não cadastrada!",
       "Situação Tributária PIS/COFINS: código 98 não cadastrado!"},
      {&I::edtCfop, "CODIGO_NATUREZA_OPERACAO", "9999", "", "CFOP: código 9999 não cadastrado!"},
  };
  const auto guardado = [this](const std::string& coluna) {
    return Texto("SELECT " + coluna +
                 " FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 5501");
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& item = dynamic_cast<I&>(*w);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.coluna);
      teste::RecusadoSemGravar(
          w, item.*c.edit, *item.MainTable, c.coluna, c.codigo, c.saida, c.mensagem, dialogs,
          [&item] { item.Grava(); }, [&] { return guardado(c.coluna); });
    }
    item.MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(
      *conn, "TF_Nota_Avulsa_Detalhe_Item",
      {"SEQUENCIAL_NOTA_SAIDA=5501", "SEQUENCIAL_ITEM_NOTA_SERVICO=5501", "ABA=0"}, runner);
}

// Tab follows the item's screen: down the first column (the CFOP below the unit), then the
// second.
TEST_F(CodigosNotaAvulsa, TabOfTheItemFollowsTheScreen) {
  using I = TF_Nota_Avulsa_Detalhe_Item;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& item = dynamic_cast<I&>(*w);
    const std::vector<ui::DBEdit*> ordem = {
        item.edtProduto,      item.edtDescricao,    item.edtUnidade,      item.edtNomeUnidade,
        item.edtCfop,         item.edtPauta,        item.edtAlmoxarifado, item.edtNomeAlmoxarifado,
        item.edtQuantidade,   item.edtPeso,         item.edtUnitario,     item.edtTotal,
        item.edtDescontoPerc, item.edtDescontoValor};
    for (size_t i = 0; i + 1 < ordem.size(); ++i)
      EXPECT_EQ(teste::ProximaEdicao(ordem[i]), ordem[i + 1])
          << "after " << ordem[i]->objectName().toStdString();
    item.MainTable->Cancel();
    w->hide();
  });
  teste::AbrePeloRegistro(
      *conn, "TF_Nota_Avulsa_Detalhe_Item",
      {"SEQUENCIAL_NOTA_SAIDA=5501", "SEQUENCIAL_ITEM_NOTA_SERVICO=5501", "ABA=0"}, runner);
}

}  // namespace
}  // namespace kapro::avulsa
