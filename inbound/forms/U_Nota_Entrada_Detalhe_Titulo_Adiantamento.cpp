#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"

#include "core/exceptions.h"
#include "inbound/fechamento_nota_entrada.h"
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

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(
    db::Connection& conn, double nota, std::function<void()> vinculados, QWidget* owner)
    : TF_Single_Form(owner),
      Q_Titulo_Adiantamento(&conn),
      conn_(conn),
      nota_(nota),
      vinculados_(std::move(vinculados)) {
  setObjectName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento");
  SetCaption("Titulo Adiantamento");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "Adiciona no Vencimento",
                                     "Adiciona os títulos selecionados nos vencimentos da nota");
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Titulo_Adiantamento);
  DBGrid1->SortOnTitleClick = true;
  DBGrid1->SetColumns(
      {Col("CODIGO_EMPRESA", "Empresa", 60), Col("DATA_EMISSAO", "Data Emissão", 85),
       Col("NUMERO_TITULO", "Número Título", 110), Col("OC", "Ordem Compra", 90),
       Col("DESCRICAO_ORIGEM", "Origem", 90), Col("DATA_VENCIMENTO", "Vencimento", 85),
       Col("VALOR", "Valor Título", 100, ",0.00"),
       Col("VALOR_ABERTO", "Valor Aberto", 100, ",0.00"),
       Col("RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto", 150, ",0.00"),
       Col("DATA_BAIXA", "Data Liquidação", 95), Col("CODIGO_FORNECEDOR", "Fornecedor", 70),
       Col("RAZAO_SOCIAL_FORNECEDOR", "Razão Social", 240)});
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(1180, 380);
  Q_Titulo_Adiantamento.SQL.SetText(entrada::kSqlAdiantamentos);
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Abre(const Variant& cgcFornecedor,
                                                       const Variant& empresa) {
  cgc_ = cgcFornecedor;
  empresa_ = empresa;
  Q_Titulo_Adiantamento.Close();
  Q_Titulo_Adiantamento.ParamByName("CGC_FORNECEDOR").SetValue(cgc_);
  Q_Titulo_Adiantamento.ParamByName("CODIGO_EMPRESA").SetValue(empresa_);
  Q_Titulo_Adiantamento.Open();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::FormShow() {
  TF_Single_Form::FormShow();
  // The order column only when some advance was paid for an order.
  bool ordem = false;
  for (Q_Titulo_Adiantamento.First(); !Q_Titulo_Adiantamento.Eof(); Q_Titulo_Adiantamento.Next())
    ordem = ordem || !Q_Titulo_Adiantamento.FieldByName("OC").AsString().empty();
  Q_Titulo_Adiantamento.First();
  DBGrid1->setColumnHidden(3, !ordem);
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::SpeedButton1Click() {
  std::vector<int> posicoes = DBGrid1->SelectedPositions();
  if (posicoes.empty()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    Abort();
  }
  std::sort(posicoes.begin(), posicoes.end());
  const int campo = Q_Titulo_Adiantamento.FieldByName("SEQUENCIAL_TITULO_PAGAR").Index();
  std::vector<double> titulos;
  for (int p : posicoes)
    if (const data::Record* r = Q_Titulo_Adiantamento.VisibleRecord(p))
      titulos.push_back(r->values[campo].AsFloat());
  struct Reabre {
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento& f;
    ~Reabre() {
      f.Abre(f.cgc_, f.empresa_);
      if (f.vinculados_) f.vinculados_();
    }
  } reabre{*this};
  for (double t : titulos) {
    try {
      entrada::VinculaAdiantamento(conn_, nota_, t);
    } catch (const entrada::ERecusaNota& e) {
      ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  }
}

}  // namespace kapro
