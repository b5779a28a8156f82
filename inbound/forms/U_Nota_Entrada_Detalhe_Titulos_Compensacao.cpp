/*
 * Offers open receivables with a checkbox on each row and hands the checked ones to
 * InsereCompensacao for one invoice. The caller sets vSequencialNotaEntrada, calls AbreCandidatos
 * and, after the dialog closes, can read InseriuCompensacao to learn whether anything was
 * inserted. The marks live in the SELECIONADO field of the query itself, and the mark, invert,
 * count and collect operations share one row walk, PercorreLinhas, which puts the cursor back
 * afterwards.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"

#include "core/exceptions.h"
#include "framework/forms/U_KAPRO.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The column name is derived from the field: VALOR_ABERTO gives colVALOR_ABERTO.
ui::GridColumn Col(const char* campo, const char* legenda, int largura) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  return c;
}

}  // namespace

TF_Nota_Entrada_Detalhe_Titulos_Compensacao::TF_Nota_Entrada_Detalhe_Titulos_Compensacao(
    db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), Q_Titulo_Compensacao(&conn), conn_(conn) {
  setObjectName("F_Nota_Entrada_Detalhe_Titulos_Compensacao");
  SetCaption("Adicionar Títulos a Receber");
  btnAdiciona = ToolBar1->AddButton("btnAdiciona", "&OK", "Adiciona à Compensação");
  btnAdiciona->Tag = 1;
  B_Sair->setText("&Cancela");
  B_Sair->Tag = 2;
  GroupBox1 = new ui::GroupBox("GroupBox1", " Selecionar Títulos ", Client());
  auto* grade = new ui::CxGrid("grdTitulo", "view_Titulo", GroupBox1);
  view_Titulo = grade->View;
  view_Titulo->SetDataSource(&DS_Titulo_Compensacao);
  ui::GridColumn marca = Col("SELECIONADO", "", 30);
  marca.CheckBox = true;
  ui::GridColumn valor = Col("VALOR_ABERTO", "Valor", 110);
  valor.Footer = ui::Summary::Sum;
  valor.FooterFormat = ",0.00";
  view_Titulo->SetColumns(
      {marca, Col("CODIGO_EMPRESA", "Empresa", 60),
       Col("CODIGO_EMPRESA_LOCAL", "Empresa Local", 90), Col("CODIGO_ESPECIE", "Espécie", 60),
       Col("SEQUENCIAL_TITULO_RECEBER", "Chave", 80), Col("NUMERO_TITULO", "Título", 110),
       Col("DATA_EMISSAO", "Emissão", 85), Col("DATA_VENCIMENTO", "Vencimento", 85),
       Col("FAVORECIDO", "Favorecido", 260), Col("CIFRA", "Moeda", 50), valor});
  grade->ShowFooter = true;
  grade->RefreshFooter();
  b_DesmarcarTodos = new ui::Button("b_DesmarcarTodos", "Desmarcar Todos", GroupBox1);
  b_MarcarTodos = new ui::Button("b_MarcarTodos", "Selecionar Todos", GroupBox1);
  b_InverterSelecao = new ui::Button("b_InverterSelecao", "Inverter Seleção", GroupBox1);
  ui::Lay(GroupBox1, ui::Column({ui::Grow(grade), ui::Row({b_DesmarcarTodos, b_MarcarTodos,
                                                           b_InverterSelecao, ui::Stretch()})}));
  ui::Lay(Client(), ui::Column({ui::Grow(GroupBox1)}));
  resize(1040, 420);
  Q_Titulo_Compensacao.SQL.SetText(entrada::kSqlCandidatosCompensacao);
  // Checking a row edits and posts it. With cached updates those posts stay in the dataset's
  // memory, and nothing in this form applies them to the database.
  Q_Titulo_Compensacao.SetCachedUpdates(true);
  // Set up after each opening, when the fields exist. Everything but the mark is read-only, so the
  // grid can't alter the title's own data.
  Q_Titulo_Compensacao.AfterOpen = [this](data::DataSet& q) {
    q.FieldByName("VALOR_ABERTO").DisplayFormat = "###,###,##0.00";
    for (int i = 0; i < q.FieldCount(); ++i)
      q.Fields(i).ReadOnly = q.Fields(i).FieldName() != "SELECIONADO";
  };
  btnAdiciona->OnClick = [this] { btnAdicionaClick(); };
  b_DesmarcarTodos->OnClick = [this] { b_DesmarcarTodosClick(); };
  b_MarcarTodos->OnClick = [this] { b_MarcarTodosClick(); };
  b_InverterSelecao->OnClick = [this] { b_InverterSelecaoClick(); };
  BindSingleFormEvents(this);
}

// The body runs before the members are destroyed, so the query and data source that the grid is
// bound to still exist during DestroyControls().
TF_Nota_Entrada_Detalhe_Titulos_Compensacao::~TF_Nota_Entrada_Detalhe_Titulos_Compensacao() {
  DestroyControls();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::AbreCandidatos(double cliente, double moeda,
                                                                 double empresa) {
  Q_Titulo_Compensacao.Close();
  Q_Titulo_Compensacao.ParamByName("CODIGO_CLIENTE").SetAsFloat(cliente);
  Q_Titulo_Compensacao.ParamByName("MOEDA").SetAsFloat(moeda);
  Q_Titulo_Compensacao.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  // Taken from the member, not from an argument: vSequencialNotaEntrada must be set before this
  // call.
  Q_Titulo_Compensacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(vSequencialNotaEntrada);
  Q_Titulo_Compensacao.Open();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::FormShow() {
  TF_Single_Form::FormShow();
  OrganizaToolBar(ToolBar1);
  // Clears the result of an earlier showing, so a reused dialog doesn't report an old insertion.
  InseriuCompensacao = false;
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::PercorreLinhas(
    const std::function<void()>& passo) {
  data::DataSet& q = Q_Titulo_Compensacao;
  // The row is remembered by its key, since the walk moves the cursor. On an empty dataset the
  // variant stays empty and the Locate below is skipped.
  const Variant atual =
      q.IsEmpty() ? Variant() : q.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value();
  q.DisableControls();
  // Restores in the destructor, so a step that throws can't leave the controls disabled. The
  // cursor goes back before the controls are enabled, which keeps the grid from showing the walk.
  struct Restaura {
    data::DataSet& q;
    const Variant& atual;
    ~Restaura() {
      if (!atual.IsNullOrEmpty()) q.Locate("SEQUENCIAL_TITULO_RECEBER", {atual});
      q.EnableControls();
    }
  } restaura{q, atual};
  for (q.First(); !q.Eof(); q.Next()) passo();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::MarcaSelecao(int valor) {
  data::DataSet& q = Q_Titulo_Compensacao;
  PercorreLinhas([&] {
    // Rows that already have the value are not edited. The return leaves only this step; the walk
    // goes on with the next row.
    if (q.FieldByName("SELECIONADO").AsInteger() == valor) return;
    q.Edit();
    q.FieldByName("SELECIONADO").SetAsInteger(valor);
    q.Post();
  });
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::b_InverterSelecaoClick() {
  data::DataSet& q = Q_Titulo_Compensacao;
  PercorreLinhas([&] {
    // A 1 becomes 0 and any other value becomes 1.
    const int valor = q.FieldByName("SELECIONADO").AsInteger() == 1 ? 0 : 1;
    q.Edit();
    q.FieldByName("SELECIONADO").SetAsInteger(valor);
    q.Post();
  });
}

int TF_Nota_Entrada_Detalhe_Titulos_Compensacao::QuantidadeSelecionados() {
  int n = 0;
  // The comparison counts as 1 or 0, so n grows by one for each checked row.
  PercorreLinhas([&] { n += Q_Titulo_Compensacao.FieldByName("SELECIONADO").AsInteger() == 1; });
  return n;
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::btnAdicionaClick() {
  data::DataSet& q = Q_Titulo_Compensacao;
  // The last checkbox may still be in an unposted edit; posting it first makes the walk below see
  // it.
  if (q.State() != data::DataSetState::Browse) q.Post();
  std::vector<double> escolhidos;
  PercorreLinhas([&] {
    if (q.FieldByName("SELECIONADO").AsInteger() == 1)
      escolhidos.push_back(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
  });
  // The keys were collected beforehand and go over in a single call, an empty list included. A
  // refusal aborts before Close(), so the dialog stays open with its marks.
  try {
    entrada::InsereCompensacao(conn_, vSequencialNotaEntrada, escolhidos);
  } catch (const entrada::ERecusaNota& e) {
    ui::MessageDlg(e.what(), ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  // Set only once the insertion has returned without an exception, and before closing, so the
  // caller can rely on it.
  InseriuCompensacao = true;
  Close();
}

void TF_Nota_Entrada_Detalhe_Titulos_Compensacao::B_SairClick() {
  TF_Single_Form::B_SairClick();
  // Leaving by this button reports no insertion, whatever the flag held before.
  InseriuCompensacao = false;
}

}  // namespace kapro
