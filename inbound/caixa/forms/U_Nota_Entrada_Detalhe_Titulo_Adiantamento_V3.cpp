/*
 * Offers the sender's open advances in a read-only grid and moves the selected ones into the
 * titles of the import being edited. Abre runs the query for the document's emitter and company,
 * and a filter drops the advances that imp_.Titulos already holds. The button turns the selected
 * rows into entries of imp_.Adiantamentos, hands them to AdicionaAdiantamentos and opens the list
 * again, so the filter sees the new titles. The form works on the caller's import by reference, so
 * that object must outlive it.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

#include <algorithm>

#include "core/exceptions.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// The order matters: MostraOrdemCompraAdiantamento hides "OC" by its position, so a column put
// before it means changing the index there too.
std::vector<ui::GridColumn> ColunasTituloAdiantamento() {
  return {Col("CODIGO_EMPRESA", "Empresa", 60),
          Col("DATA_EMISSAO", "Data Emissão", 85),
          Col("NUMERO_TITULO", "Número Título", 110),
          Col("OC", "Ordem Compra", 90),
          Col("DESCRICAO_ORIGEM", "Origem", 90),
          Col("DATA_VENCIMENTO", "Vencimento", 85),
          Col("VALOR", "Valor Título", 100, ",0.00"),
          Col("VALOR_ABERTO", "Valor Aberto", 100, ",0.00"),
          Col("RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto", 150, ",0.00"),
          Col("DATA_BAIXA", "Data Liquidação", 95),
          Col("CODIGO_FORNECEDOR", "Fornecedor", 70),
          Col("RAZAO_SOCIAL_FORNECEDOR", "Razão Social", 240)};
}

void MostraOrdemCompraAdiantamento(ui::DBGrid& grade, data::DataSet& titulos) {
  bool ordem = false;
  for (titulos.First(); !titulos.Eof(); titulos.Next())
    ordem = ordem || !titulos.FieldByName("OC").AsString().empty();
  titulos.First();
  // Index 3 counts from 0, so it is the fourth column. An empty list leaves `ordem` false and
  // hides it.
  grade.setColumnHidden(3, !ordem);
}

std::vector<double> TitulosSelecionados(ui::DBGrid& grade, data::DataSet& titulos) {
  std::vector<int> posicoes = grade.SelectedPositions();
  // Sorted so the result follows the list whatever order the grid reports: positions {4, 1} are
  // read as 1, then 4. A position without a record is skipped.
  std::sort(posicoes.begin(), posicoes.end());
  const int campo = titulos.FieldByName("SEQUENCIAL_TITULO_PAGAR").Index();
  std::vector<double> r;
  for (int p : posicoes)
    if (const data::Record* registro = titulos.VisibleRecord(p))
      r.push_back(registro->values[campo].AsFloat());
  return r;
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(
    db::Connection& conn, entrada::importacao::TImportacao& imp, QWidget* owner)
    : TF_Single_Form(owner), Q_Titulo_Adiantamento(&conn), conn_(conn), imp_(imp) {
  setObjectName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3");
  SetCaption("Titulo Adiantamento");
  btnAdicionaVencimento =
      ToolBar1->AddButton("btnAdicionaVencimento", "Adiciona no Vencimento",
                          "Adiciona os títulos selecionados nos vencimentos da nota");
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Titulo_Adiantamento);
  DBGrid1->SortOnTitleClick = true;
  DBGrid1->SetColumns(ColunasTituloAdiantamento());
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(1180, 380);
  Q_Titulo_Adiantamento.SQL.SetText(entrada::kSqlAdiantamentos);
  // What the invoice already takes is not offered again.
  Q_Titulo_Adiantamento.OnFilterRecord = [this](data::DataSet& d, bool& aceita) {
    const double titulo = d.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    aceita = std::none_of(imp_.Titulos.begin(), imp_.Titulos.end(),
                          [&](const entrada::importacao::TTituloImportacao& t) {
                            // Both tests are needed: an ordinary title with the same number does
                            // not hide the advance.
                            return t.Adiantamento == 1 && t.SequencialTitulo == titulo;
                          });
  };
  Q_Titulo_Adiantamento.SetFiltered(true);
  btnAdicionaVencimento->OnClick = [this] { RunAction([this] { btnAdicionaVencimentoClick(); }); };
  // Comes last, since the SQL and the filter must be in place before the query opens.
  Abre();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::Abre() {
  Q_Titulo_Adiantamento.Close();
  Q_Titulo_Adiantamento.ParamByName("CGC_FORNECEDOR").SetAsString(imp_.Documento.CNPJEmitente);
  Q_Titulo_Adiantamento.ParamByName("CODIGO_EMPRESA").SetAsFloat(imp_.CodigoEmpresa);
  Q_Titulo_Adiantamento.Open();
}

// The column's visibility is settled here, on the rows the constructor loaded; Abre does not
// settle it again.
void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::FormShow() {
  TF_Single_Form::FormShow();
  MostraOrdemCompraAdiantamento(*DBGrid1, Q_Titulo_Adiantamento);
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::btnAdicionaVencimentoClick() {
  std::vector<entrada::importacao::TAdiantamentoAberto> escolhidos;
  for (double titulo : TitulosSelecionados(*DBGrid1, Q_Titulo_Adiantamento))
    for (const entrada::importacao::TAdiantamentoAberto& a : imp_.Adiantamentos)
      if (a.SequencialTitulo == titulo) escolhidos.push_back(a);
  try {
    entrada::importacao::AdicionaAdiantamentos(conn_, imp_, escolhidos);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // The total's checks warn; a missing choice or an unsettled advance is an error.
    const std::string texto = e.what();
    const bool aviso = texto.rfind("Atenção!", 0) == 0;
    // Advances added before the error stay in the import, so the list is reopened to leave them
    // out. A warning leaves the list as it is.
    if (!aviso) Abre();
    ui::MessageDlg(texto, aviso ? ui::MsgDlgType::Warning : ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    // Ends the click after the message, so the reopening below is reached on success alone.
    Abort();
  }
  Abre();
}

}  // namespace kapro
