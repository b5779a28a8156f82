// The import form kept for a batch of documents: made as new before each document, it holds
// what a form just built holds, and loads the next document as a new form does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <string>

#include "core/format.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "platform/ui/grid.h"
#include "tests/inbound/caixa_forms_fixture.h"
#include "tests/inbound/linhas_gravadas.h"

namespace kapro {
namespace {

using Form = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

// What the form shows and keeps, a line a widget: whether it would show with the form, whether
// it is enabled, its text; a grid's columns and cells; then the caller's settings and results.
std::string Estado(Form& f) {
  std::string s;
  for (QWidget* w : f.findChildren<QWidget*>()) {
    if (w->objectName().isEmpty()) continue;
    s += w->objectName().toStdString() + (w->isVisibleTo(&f) ? " shown" : " hidden") +
         (w->isEnabled() ? "" : " off");
    if (auto* e = qobject_cast<QLineEdit*>(w)) s += " [" + e->text().toStdString() + "]";
    if (auto* l = qobject_cast<QLabel*>(w)) s += " [" + l->text().toStdString() + "]";
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
      s += " [" + t->toPlainText().toStdString() + "]";
    if (auto* t = qobject_cast<QTextEdit*>(w)) s += " [" + t->toPlainText().toStdString() + "]";
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isChecked()) s += " checked";
    if (auto* g = dynamic_cast<ui::DBGrid*>(w)) {
      const ui::DataSetModel& m = *g->Model();
      s += g->ReadOnly() ? " read-only" : "";
      for (const ui::GridColumn& c : m.Columns())
        s += "\n  " + c.Name + (c.Visible ? "" : " hidden") + (c.Editable ? " typed" : "");
      for (int r = 0; r < m.rowCount(); ++r) {
        s += "\n  |";
        for (int c = 0; c < m.columnCount(); ++c) s += m.Text(r, c) + "|";
      }
    }
    s += "\n";
  }
  return s + "empresa " + FormatFloat("0", f.CodigoEmpresa) + " chave " + f.nChaveAcesso +
         " espécie " + f.nEspecie + " nota " + FormatFloat("0", f.SequenceNotaEntradaImportacao) +
         " quantidades " + (f.QuantidadesEditaveis ? "typed" : "fixed") + " parcela " +
         FormatFloat("0", f.SeqTituloPagar) + " " + f.NumeroTitulo + " cliente " +
         FormatFloat("0", f.ClienteBOCodigo) + " " + f.ClienteBOCnpj + " categoria " +
         FormatFloat("0", f.Importacao().Categoria) + " itens " +
         std::to_string(f.Importacao().Itens.size());
}

TEST_F(CaixaForms, FormDoLoteFeitoComoNovoACadaDocumento) {
  Form novo(*conn_);
  const std::string construido = Estado(novo);

  // A CT-e with its referenced document, then an NF-e under a category with a contract box, its
  // film typed over to a direct-application material: boxes, panels, columns and rows change.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, UF) VALUES (9398, "
      "'TRANSPORTADORA DEMONSTRACAO', 1, '11222333000181', 'MS')");
  Form& lote = FormImportacaoDoLote(*conn_);
  lote.CodigoEmpresa = 1;
  lote.nEspecie = "CTE";
  lote.ExecutaWS(entrada::testing::Fixture("cte_300.xml"));
  ASSERT_FALSE(lote.gbDocumentos->isHidden());
  ASSERT_FALSE(lote.pnlDocRefNaoEncontrado->isHidden());
  EXPECT_EQ(&FormImportacaoDoLote(*conn_), &lote);
  EXPECT_EQ(Estado(lote), construido);

  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTRATO_DESPESA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  AbreComItemDeAplicacaoDireta(lote);
  ASSERT_FALSE(lote.GBDistribuicao->isHidden());
  ASSERT_FALSE(lote.gbContratoDespesas->isHidden());
  lote.edtContrato->SetText("9611");
  lote.Memo_OrdemCompra->SetText("2026/15");
  EXPECT_EQ(&FormImportacaoDoLote(*conn_), &lote);
  EXPECT_EQ(Estado(lote), construido);

  // The next document loads in the kept form as in a new one.
  CarregaNfe4567(novo);
  novo.edt_CategoriaEntrada->setText("9501");
  novo.edt_CategoriaEntradaExit();
  CarregaNfe4567(lote);
  lote.edt_CategoriaEntrada->setText("9501");
  lote.edt_CategoriaEntradaExit();
  EXPECT_EQ(Estado(lote), Estado(novo));
  EXPECT_GT(lote.RxMemoryData.RecordCount(), 0);

  // Discarded, the next call builds another.
  DescartaFormImportacaoDoLote();
  Form& outro = FormImportacaoDoLote(*conn_);
  EXPECT_EQ(Estado(outro), construido);
  DescartaFormImportacaoDoLote();
}

}  // namespace
}  // namespace kapro
