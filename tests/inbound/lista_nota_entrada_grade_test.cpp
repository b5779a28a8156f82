// The inbound invoice list's grid over the demo database: its columns, the situation and issue
// mode of the company's own NF-e, the rows' colours, and the commands of each page.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

std::string Linha(TF_Nota_Entrada_Novo& lista) {
  std::string r;
  for (const char* c : {"DESC_SITUACAO", "DESC_FORMA_EMISSAO", "CRIACAO"})
    r += lista.Q_Nota_Entrada.FieldByName(c).AsString() + "|";
  return r;
}

QColor Cor(TF_Nota_Entrada_Novo& lista) {
  ui::DataSetModel* m = lista.DBGrid1->Model();
  return m->data(m->index(0, m->ColumnIndex("colNOTA_ENTRADA")), Qt::ForegroundRole)
      .value<QBrush>()
      .color();
}

// The visible columns in their order; the situation, the issue mode and the creation come from
// the invoice's NF-e only where the company issued it (EMITENTE 0), the creation from any.
TEST_F(NotaEntrada, GradeDaListaComASituacaoDaNFePropria) {
  std::string legendas;
  for (const ui::GridColumn& c : lista_->DBGrid1->Model()->Columns())
    if (c.Visible) legendas += c.Caption + "|";
  EXPECT_EQ(legendas,
            "Emp.|Mod.|Esp.|Série|Documento|Situação|Modo|Categoria|Remetente|Razão "
            "Social|Emissão|Entrada|Valor Total|Chave de Acesso|Criação|Importada|MDe|Multi Cte|");
  lista_->AtualizaConsulta(95001);
  EXPECT_EQ(Linha(*lista_), "ABERTA|||");
  Exec(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, "
      "FORMA_EMISSAO, EMITENTE, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (95901, 1, 'A', 4, 0, "
      "'DEMO', TO_DATE('18/12/2026 14:30', 'DD/MM/YYYY HH24:MI'))");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ID_NOTA_FISCAL = 95901 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95001");
  lista_->AtualizaConsulta(95001);
  EXPECT_EQ(Linha(*lista_), "Autorizada|EPEC|DEMO 18/12/2026 14:30|");
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET EMITENTE = 1, FORMA_EMISSAO = NULL");
  lista_->AtualizaConsulta(95001);
  EXPECT_EQ(Linha(*lista_), "ABERTA||DEMO 18/12/2026 14:30|");
}

// A row takes the colour of its situation letter, so a divergent invoice whose divergences
// were written off is still drawn as divergent.
TEST_F(NotaEntrada, CorDaLinhaPelaSituacao) {
  const struct {
    const char* situacao;
    QColor cor;
  } casos[] = {{"D", QColor(0xFF, 0, 0)},       {"V", QColor(0xC0, 0x80, 0)},
               {"C", QColor(0x80, 0x80, 0x80)}, {"F", QColor(0, 0, 0xFF)},
               {"A", QColor(0, 0, 0)},          {"O", QColor(0, 0, 0)}};
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_BAIXA_DIVERGENCIA = TO_DATE('18/12/2026', "
      "'DD/MM/YYYY') WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  for (const auto& c : casos) {
    Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
         {Variant(c.situacao)});
    lista_->AtualizaConsulta(95001);
    EXPECT_EQ(Cor(*lista_).name().toStdString(), c.cor.name().toStdString()) << c.situacao;
  }
}

// The invoice commands work only on the invoice page; coming back searches it again. The
// form's menu offers the e-document manager and the search.
TEST_F(NotaEntrada, ComandosDaListaSoNaPaginaDasNotas) {
  lista_->FormShow();
  ASSERT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
  const auto ligados = [&] {
    std::string r;
    for (ui::SpeedButton* b : {lista_->B_Novo, lista_->B_Altera, lista_->B_Exclui, lista_->BtneDoc})
      r += b->isEnabled() ? "1" : "0";
    return r;
  };
  EXPECT_EQ(ligados(), "1111");
  lista_->pgPrincipal->setCurrentIndex(2);
  EXPECT_EQ(ligados(), "0000");
  lista_->Q_Nota_Entrada.Close();
  lista_->pgPrincipal->setCurrentIndex(0);
  EXPECT_TRUE(lista_->Q_Nota_Entrada.Active());
  EXPECT_EQ(ligados(), "1111");
  std::string menu;
  for (QAction* a : lista_->Popup->actions()) menu += a->text().toStdString() + "|";
  EXPECT_EQ(menu, "eDoc|Importa XML|");
}

// The received documents and the Multi CTe bills are a company's: "<Todas>" is refused and the
// box goes back to the session's company; a company chosen in the box searches the page.
TEST_F(NotaEntrada, PaginasDaCaixaPedemUmaEmpresa) {
  lista_->FormShow();
  ui::ComboBox& caixa = *lista_->Combo_Empresa;
  const std::string atual = caixa.Text();
  for (int pagina : {1, 2}) {
    lista_->pgPrincipal->setCurrentIndex(pagina);
    caixa.SetItemIndex(caixa.findText("<Todas>"));
    const size_t antes = dialogs_.Messages().size();
    lista_->btnLocalizaClick();
    ASSERT_EQ(dialogs_.Messages().size(), antes + 1) << pagina;
    EXPECT_EQ(UltimaMensagem(), "Empresa não foi selecionada.");
    EXPECT_EQ(caixa.Text(), atual) << pagina;
  }
  lista_->pgPrincipal->setCurrentIndex(0);
  lista_->Q_Nota_Entrada.Close();
  emit caixa.activated(caixa.ItemIndex());
  EXPECT_TRUE(lista_->Q_Nota_Entrada.Active());
}

// An access key typed as the search disables the periods of all three pages with the six
// situation boxes; the analysis boxes keep their state.
TEST_F(NotaEntrada, ChaveDesligaOsPeriodosDasTresPaginas) {
  const auto ligados = [&] {
    std::string r;
    for (QWidget* w : std::initializer_list<QWidget*>{
             lista_->edtDataInicial, lista_->edtDataFinal, lista_->PaginaXml->cxDataInicial,
             lista_->PaginaXml->cxDataFinal, lista_->PaginaMultiCTe->cxDataInicialMultiCTE,
             lista_->PaginaMultiCTe->cxDataFinalMultiCTE, lista_->CkbDenegadas,
             lista_->ChkAgAnalise})
      r += w->isEnabled() ? "1" : "0";
    return r;
  };
  lista_->ComboCampo->SetItemIndex(1);
  lista_->Word_Search->SetText("35261223456789000104550010000045671000045678");
  EXPECT_EQ(ligados(), "00000001");
  lista_->Word_Search->SetText("");
  EXPECT_EQ(ligados(), "11111111");
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
