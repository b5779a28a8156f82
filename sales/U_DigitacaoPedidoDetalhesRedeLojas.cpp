/*
 * Lets the user choose which stores of a chain take part in an order's distribution. FormShow
 * loads one row per store into a memory table, ticked if the store already has a column, and keeps
 * that first state in OLD_SELECAO. Each later tick passes through SelecionadoAlterado, which
 * refuses blocked stores and ticks over the limit while keeping qtdeAdicionada equal to the number
 * of ticked rows. Confirming compares the two fields and passes on just the differences. The flag
 * revertendo_ silences the change handler while the form itself writes ticks.
 */
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"

#include <QColor>

#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/pedido_distribuicao.h"

namespace kapro {

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(db::Connection& conn,
                                                                         const Variant& pedido,
                                                                         QWidget* owner)
    : TCF_Single_Form7(owner), conn_(conn), pedido_(pedido) {
  setObjectName("F_DigitacaoPedidoDetalhesRedeLojas");
  SetCaption("Redes Lojas");
  B_Adicionar = ToolBar1->AddButton("B_Adicionar", "&Confirmar", "Adicionar Lojas Selecionadas");
  B_Adicionar->OnClick = [this] { RunAction([this] { B_AdicionarClick(); }); };
  using data::FieldType;
  for (const char* c :
       {"SELECIONADO", "OLD_SELECAO", "QTDE_ADICIONADA", "COLUNA", "CODIGO_CLIENTE"})
    Q_RedesLojas.AddFieldDef(c, FieldType::Float);
  for (const char* c :
       {"CGC", "NOME_FANTAZIA", "RAZAO_SOCIAL", "SITUACAO_CLIENTE", "DESCRICAO_SIT_CLIENTE"})
    Q_RedesLojas.AddFieldDef(c, FieldType::String, 200);
  Q_RedesLojas.CreateDataSet();
  // The handler is attached to the field object, so the data set has to be created first.
  Q_RedesLojas.FieldByName("SELECIONADO").OnChange = [this](data::Field& f) {
    SelecionadoAlterado(f);
  };
  cxGridRedesLojasDBTV = new ui::DBGrid("cxGridRedesLojasDBTV", Client());
  ui::GridColumn tick = ui::GridColumn::Of("colSelecionado", "SELECIONADO", " ");
  tick.CheckBox = true;
  tick.Editable = true;
  tick.Width = 24;
  const auto oculta = [](const char* nome, const char* campo) {
    ui::GridColumn c = ui::GridColumn::Of(nome, campo);
    c.Visible = false;
    return c;
  };
  cxGridRedesLojasDBTV->SetColumns(
      {tick, oculta("colOldSelecao", "OLD_SELECAO"), oculta("colColuna", "COLUNA"),
       ui::GridColumn::Of("colCodigo", "CODIGO_CLIENTE", "Código"),
       ui::GridColumn::Of("colCgc", "CGC", "CNPJ"),
       ui::GridColumn::Of("colFantasia", "NOME_FANTAZIA", "Fantasia"),
       ui::GridColumn::Of("colRazao", "RAZAO_SOCIAL", "Razão Social"),
       oculta("colSituacaoCliente", "SITUACAO_CLIENTE"),
       ui::GridColumn::Of("colSituacao", "DESCRICAO_SIT_CLIENTE", "Situação")});
  cxGridRedesLojasDBTV->SetDataSource(&DS_RedesLojas);
  // Blocked stores in red.
  cxGridRedesLojasDBTV->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    // A position without a record keeps the colours it came with.
    const data::Record* r = Q_RedesLojas.VisibleRecord(posicao);
    if (r == nullptr) return;
    // The value is taken from the record being painted. FieldByName supplies only the column index
    // here, because its own value would be that of the cursor's row.
    const Variant& v =
        r->values[static_cast<size_t>(Q_RedesLojas.FieldByName("SITUACAO_CLIENTE").Index())];
    texto = !v.IsNullOrEmpty() && v.AsString() == "B" ? QColor(Qt::red) : QColor(Qt::black);
  };
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridRedesLojasDBTV)}));
  resize(760, 420);
  OnShow = [this] { FormShow(); };
}

TF_DigitacaoPedidoDetalhesRedeLojas::~TF_DigitacaoPedidoDetalhesRedeLojas() {
  // The controls are destroyed while the table and data source they are bound to, both members of
  // this class, still exist.
  DestroyControls();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow() {
  // Filling SELECIONADO below fires its change handler. Without this flag, loading would change
  // the counter and could bring up the refusal for a blocked store that already has a column.
  revertendo_ = true;
  Q_RedesLojas.EmptyDataSet();
  const std::vector<pedido::LojaRede> lojas = pedido::LojasDaRede(conn_, pedido_);
  // Counted in a pass of its own because every row stores the total. Columns 1, 0 and 2 give
  // comColuna = 2, ticks 1, 0, 1 and COLUNA 1, null, 2.
  int comColuna = 0;
  for (const pedido::LojaRede& l : lojas) comColuna += l.Coluna > 0 ? 1 : 0;
  for (const pedido::LojaRede& l : lojas) {
    const double marcada = l.Coluna > 0 ? 1 : 0;
    Q_RedesLojas.Append();
    const std::pair<const char*, Variant> v[] = {
        {"SELECIONADO", Variant(marcada)},
        {"OLD_SELECAO", Variant(marcada)},
        {"QTDE_ADICIONADA", Variant(static_cast<double>(comColuna))},
        {"COLUNA", l.Coluna > 0 ? Variant(static_cast<double>(l.Coluna)) : Variant::Null()},
        {"CODIGO_CLIENTE", Variant(l.Cliente)},
        {"CGC", Variant(l.Cgc)},
        {"NOME_FANTAZIA", Variant(l.Fantasia)},
        {"RAZAO_SOCIAL", Variant(l.RazaoSocial)},
        {"SITUACAO_CLIENTE", Variant(l.Situacao)},
        {"DESCRICAO_SIT_CLIENTE",
         Variant(std::string(l.Situacao == "B" ? "Bloqueado" : "Desbloqueado"))}};
    for (const auto& [campo, valor] : v) Q_RedesLojas.FieldByName(campo).SetValue(valor);
    Q_RedesLojas.Post();
  }
  Q_RedesLojas.First();
  // The counter is set, not added to, so showing the form again starts from the stored
  // distribution.
  qtdeAdicionada = comColuna;
  revertendo_ = false;
}

// Runs on each change of a tick. Clearing one lowers the counter; setting one is either counted or
// refused and undone. The blocked check comes first, so a blocked store gets that message even
// when the limit is reached.
void TF_DigitacaoPedidoDetalhesRedeLojas::SelecionadoAlterado(data::Field& campo) {
  if (revertendo_) return;
  if (campo.IsNull() || campo.AsFloat() == 0) {
    --qtdeAdicionada;
    return;
  }
  const char* recusa = nullptr;
  if (Q_RedesLojas.FieldByName("SITUACAO_CLIENTE").AsString() == "B")
    recusa = "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.";
  else if (qtdeAdicionada + 1 > pedido::kLojasDistribuicao)
    recusa =
        "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.";
  if (recusa == nullptr) {
    ++qtdeAdicionada;
    return;
  }
  ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  // Writing 0 calls this handler again. Unsilenced, that call would take the clearing branch and
  // subtract a tick that was never counted, for example turning 50 into 49.
  revertendo_ = true;
  campo.SetAsFloat(0);
  revertendo_ = false;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick() {
  // The form closes only after the write; an exception from it skips the click, leaving the form
  // and its ticks in place.
  GravaLojasSelecionadas();
  B_Sair->Click();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::GravaLojasSelecionadas() {
  std::vector<double> desmarcadas, marcadas;
  ui::DataSetModel* m = cxGridRedesLojasDBTV->Model();
  // Goes through the grid model's rows and reads the records directly, which leaves the table's
  // cursor where it is. Rows that map to no record are skipped.
  for (int r = 0; r < m->rowCount(); ++r) {
    const data::Record* linha = Q_RedesLojas.VisibleRecord(m->RecordPosition(r));
    if (linha == nullptr) continue;
    const auto valor = [&](const char* c) {
      const Variant& v = linha->values[static_cast<size_t>(Q_RedesLojas.FieldByName(c).Index())];
      return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    };
    // Old 0 and new 1 is an added store, old 1 and new 0 a removed one. A store ticked and cleared
    // again before confirming ends in neither list.
    if (valor("OLD_SELECAO") == 0 && valor("SELECIONADO") == 1)
      marcadas.push_back(valor("CODIGO_CLIENTE"));
    else if (valor("OLD_SELECAO") == 1 && valor("SELECIONADO") == 0)
      desmarcadas.push_back(valor("CODIGO_CLIENTE"));
  }
  // The third argument is true when no store is left ticked.
  pedido::GravaLojasRede(conn_, pedido_, qtdeAdicionada == 0, desmarcadas, marcadas);
}

}  // namespace kapro
