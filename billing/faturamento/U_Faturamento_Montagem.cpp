/*
 * Runs two tabs of the billing desk: one finds an order and records what was shipped, the other
 * gathers shipped orders into a load list and releases it for billing. The load list is built in
 * two memory tables, Q_RomaneioTMP for the header and Q_Pedido_RomaneioTMP for the orders. A new
 * list reaches the database when btnGravaRomaneioClick releases it in one transaction, while
 * orders added to or removed from an existing list are linked and unlinked at once. EntraRomaneio
 * resets the second tab and fills its choices, so it comes before work there. The registrations at
 * the end open the desk straight on either tab.
 */
#include "billing/faturamento/U_Faturamento_Montagem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/montagem/montagem_romaneio.h"
#include "billing/romaneio/regras_romaneio.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/tab_order.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "sales/lista/romaneio_pedidos.h"

namespace kapro {

namespace {

namespace mr = billing::montagem;
using data::DataSetState;
using data::FieldType;

// This text is also the state of the screen: Novo() compares edtRomaneio with it, and it is the
// first entry of the combo. Code that shows a new list must set exactly this text.
const char* const kNovo = "Novo";

// A null reads as 0, so marks, counts and codes can be compared directly. Where null and 0 must
// differ, the code below asks IsNull() itself.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}
double Num(const data::Field& f) {
  return Num(f.Value());
}

// Numbers are held as doubles; this gives them without decimals, so 1234.0 becomes "1234".
std::string Texto(double v) {
  return FormatFloat("0", v);
}

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// The width is the larger of the expected characters and the caption, plus 14. With a digit 8
// wide, 7 characters give 56; a caption 45 wide then leaves 56 + 14 = 70.
ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.DisplayFormat = formato;
  const QFontMetrics medida(QApplication::font());
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            14;
  return c;
}

// The tick is the column SELECIONA itself, where 1 means ticked. Marca writes it and the counting
// methods read it.
ui::GridColumn ColunaMarca() {
  ui::GridColumn c = ui::GridColumn::Of("colSELECIONA", "SELECIONA", " ");
  c.CheckBox = true;
  c.Width = 26;
  return c;
}

// Works on a copy of the column and returns it, so the calls can be nested while the list of
// columns is written.
ui::GridColumn Banda(ui::GridColumn c, const char* banda, bool editavel = false) {
  c.Band = banda;
  c.Editable = editavel;
  return c;
}

void Formata(data::DataSet& q, std::initializer_list<const char*> campos, const char* formato) {
  // A name the data set lacks is skipped, so a changed statement does not break the opening of the
  // query.
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// The columns of the load list being built: the pick list's and those the release writes.
const std::vector<std::pair<const char*, FieldType>> kColunasPedidos = {
    {"SELECIONA", FieldType::Float},
    {"SEQUENCIAL_PEDIDO", FieldType::Float},
    {"NUMERO_PEDIDO", FieldType::Float},
    {"CODIGO_EMPRESA", FieldType::Float},
    {"DATA_EMISSAO", FieldType::DateTime},
    {"DATA_ENTREGA", FieldType::DateTime},
    {"VALOR_TOTAL", FieldType::Float},
    {"CODIGO_CLIENTE", FieldType::Float},
    {"NOME_CLIENTE", FieldType::String},
    {"LOCAL_ENTREGA", FieldType::String},
    {"CODIGO_MODALIDADE_FRETE", FieldType::Float},
    {"SEQUENCIAL_REGIAO_VENDA", FieldType::Float},
    {"CIDADE", FieldType::String},
    {"BAIRRO", FieldType::String},
    {"PESO_TOTAL_PEDIDO", FieldType::Float},
    {"ORDEM_CARREGAMENTO", FieldType::Float},
    {"COMPOSICAO", FieldType::String},
    {"QTDE_MARCHANT", FieldType::Float},
};

// The header of the load list being built.
const std::vector<std::pair<const char*, FieldType>> kColunasCabecalho = {
    {"SEQUENCIAL_ROMANEIO", FieldType::Float},
    {"CODIGO_EMPRESA", FieldType::Float},
    {"DATA", FieldType::DateTime},
    {"DATA_SAIDA", FieldType::DateTime},
    {"USUARIO_VISTO", FieldType::String},
    {"SEQUENCIAL_REGIAO_VENDA", FieldType::Float},
    {"FRETE", FieldType::String},
    {"CODIGO_OBJETO_CUSTO", FieldType::Float},
    {"CODIGO_MODALIDADE_FRETE", FieldType::Float},
    {"NUMERO_LACRE", FieldType::String},
    {"HORARIO_LACRE", FieldType::DateTime},
    {"OBSERVACOES", FieldType::String},
    {"PLACA_VEICULO", FieldType::String},
    {"UF_PLACA", FieldType::String},
    {"SEQUENCIAL_TRANSPORTADORA", FieldType::Float},
    {"RAZAO_SOCIAL", FieldType::String},
    {"ID_CTE_PEDIDO", FieldType::Float},
    {"CODIGO_VEICULO", FieldType::Float},
    {"VEICULO_DESCRICAO", FieldType::String},
    {"CAPACIDADE_CARGA", FieldType::Float},
    {"CODIGO_MOTORISTA", FieldType::Float},
    {"MOTORISTA_NOME", FieldType::String},
    {"CODIGO_ENTREGADOR", FieldType::Float},
    {"ENTREGADOR_NOME", FieldType::String},
    {"CODIGO_ENTREGADOR2", FieldType::Float},
    {"ENTREGADOR_NOME2", FieldType::String},
};

// Leaves the table closed and with fresh definitions; CreateDataSet must follow before rows can be
// added. Text columns get room for 1024 characters.
void Define(data::MemTable& m, const std::vector<std::pair<const char*, FieldType>>& colunas) {
  m.Close();
  m.FieldDefs.clear();
  for (const auto& [nome, tipo] : colunas)
    m.AddFieldDef(nome, tipo, tipo == FieldType::String ? 1024 : 0);
}

// The fields of `destino` that `origem` has, copied into the row being appended or edited.
void CopiaCampos(const data::DataSet& origem, data::DataSet& destino) {
  // The destination decides what is copied, and the names must match. Columns the source lacks
  // keep what they have, which is why callers set the differently named ones, such as VALOR_TOTAL,
  // themselves.
  for (const std::string& nome : destino.FieldNames())
    if (const data::Field* f = origem.FindField(nome))
      destino.FieldByName(nome).SetValue(f->Value());
}

}  // namespace

MontagemRomaneio::MontagemRomaneio(TF_Faturamento& form, db::Connection& conn)
    : QObject(&form), f_(form), conn_(conn) {
  // The data sets are set up before the controls that use them, and CriaRomaneio comes last
  // because it ends by disabling the header controls.
  DefineConjuntos();
  CriaExpedicao();
  CriaRomaneio();
}

// The tabs' controls observe the data sets of this object: they go first.
MontagemRomaneio::~MontagemRomaneio() {
  // Only direct children are deleted, since each of them deletes its own descendants. A recursive
  // list would name widgets already destroyed.
  for (QWidget* aba :
       {static_cast<QWidget*>(f_.tbsExpedicao), static_cast<QWidget*>(f_.tbsRomaneio)})
    qDeleteAll(aba->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void MontagemRomaneio::DefineConjuntos() {
  Q_Pedido.SetConnection(&conn_);
  Q_Pedido.SQL.SetText(mr::kSqlPedidoExpedicao);
  Q_Item_Pedido.SetConnection(&conn_);
  Q_Item_Pedido.SQL.SetText(mr::kSqlItensExpedicao);
  // A posted row goes to the cache first. The handlers below then apply it with the statement in
  // upd_, so this flag, the update object and AfterPost belong together.
  Q_Item_Pedido.SetCachedUpdates(true);
  upd_.ModifySQL.SetText(mr::kSqlGravaItemExpedicao);
  Q_Item_Pedido.SetUpdateObject(&upd_);
  Q_Item_Pedido.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"QUANTIDADE_EXPEDIDO", "QUANTIDADE_UND_PEDIDO"}, ",0.00");
    Formata(q,
            {"QUANTIDADE_PESO", "QUANTIDADE_PESO_BRUTO", "quantidade_quilos",
             "quantidade_quilos_bruto", "QUANTIDADE_PESO_PEDIDO"},
            ",0.000");
  };
  // Items come from the order and can only be edited: a new row or a deletion in the grid is
  // cancelled.
  Q_Item_Pedido.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_Item_Pedido.BeforeDelete = [](data::DataSet&) { Abort(); };
  // Zero is accepted for quantity and weight; null and negative values are not. The Abort()
  // cancels the post, so AfterPost does not run and nothing is written. This also covers the rows
  // that btnConcluirExpedicaoClick posts.
  Q_Item_Pedido.BeforePost = [this](data::DataSet& q) {
    auto recusa = [this](const std::string& texto) {
      Aviso(texto);
      viewPedidoExpedicao->setFocus();
      Abort();
    };
    const data::Field& qtde = q.FieldByName("QUANTIDADE_EXPEDIDO");
    if (qtde.IsNull() || qtde.AsFloat() < 0)
      recusa("A \"quantidade\" não pode ser menor que zero!");
    const data::Field& peso = q.FieldByName("QUANTIDADE_PESO");
    if (peso.IsNull() || peso.AsFloat() < 0) recusa("O \"peso\" não pode ser menor zero!");
  };
  // Each posted item is written at once, then dropped from the cache so that it is not applied
  // again with the next one.
  Q_Item_Pedido.AfterPost = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };

  // The pick list's statement is kept as the form made it and rebuilt from this copy.
  Q_PedidosExpedidos.SetConnection(&conn_);
  Q_PedidosExpedidos.SQL.SetText(mr::kSqlPedidosExpedidos);
  // The ticks are posted to this cache and nothing here applies them, so marking an order changes
  // no data. They disappear when the query is reopened.
  Q_PedidosExpedidos.SetCachedUpdates(true);
  Q_PedidosExpedidos.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"DATA_EMISSAO", "DATA_ENTREGA"}, "dd/mm/yyyy");
  };
  Q_RomaneiosNaoFaturados.SetConnection(&conn_);
  Q_RomaneiosNaoFaturados.SQL.SetText(faturamento::kSqlRomaneio);
  Q_ModalidadePadrao.SetConnection(&conn_);
  Q_ModalidadePadrao.SQL.SetText(mr::kSqlModalidadePadrao);

  Define(Q_Pedido_RomaneioTMP, kColunasPedidos);
  // Kept in loading order.
  Q_Pedido_RomaneioTMP.CreateDataSet();
  // The index makes the row move as soon as its ORDEM_CARREGAMENTO changes. Loops that write this
  // column therefore find their rows by order number and do not rely on the cursor.
  Q_Pedido_RomaneioTMP.SetIndexFieldNames("ORDEM_CARREGAMENTO");
  Q_Pedido_RomaneioTMP.Close();
  Define(Q_RomaneioTMP, kColunasCabecalho);
  // A header without a modality takes the first of the list.
  Q_RomaneioTMP.OnNewRecord = [this](data::DataSet& q) {
    // The default depends on Q_ModalidadePadrao, which EntraRomaneio opens. For a stored load list
    // the value set here is then overwritten by CopiaCampos.
    if (q.FieldByName("CODIGO_MODALIDADE_FRETE").IsNull() && Q_ModalidadePadrao.Active() &&
        !Q_ModalidadePadrao.IsEmpty())
      q.FieldByName("CODIGO_MODALIDADE_FRETE")
          .SetValue(Q_ModalidadePadrao.FieldByName("CODIGO_MODALIDADE_FRETE").Value());
  };
  // Header fields become usable only while the load list has orders.
  Q_RomaneioTMP.AfterEdit = [this](data::DataSet&) {
    HabilitaDadosRomaneio(Q_Pedido_RomaneioTMP.Active() && !Q_Pedido_RomaneioTMP.IsEmpty());
  };
}

void MontagemRomaneio::CriaExpedicao() {
  QWidget* aba = f_.tbsExpedicao;
  edtPedidoExpedicao = new ui::Edit("edtPedidoExpedicao", aba);
  btnLocalizaPedidos = new ui::Button("btnLocalizaPedidos", "&Localizar", aba);
  lblData = new ui::Label("lblData", "", aba);
  lblCategoria = new ui::Label("lblCategoria", "", aba);
  lblCliente = new ui::Label("lblCliente", "", aba);
  lblRepresentante = new ui::Label("lblRepresentante", "", aba);
  viewPedidoExpedicao = new ui::DBGrid("viewPedidoExpedicao", aba);
  viewPedidoExpedicao->SetDataSource(&DS_Item_Pedido);
  viewPedidoExpedicao->SetColumns({
      Coluna("CODIGO_PRODUTO", "Produto", 7, "0"),
      Coluna("DESCRICAO", "Descrição", 40),
      Banda(Coluna("QUANTIDADE_PESO_PEDIDO", "Peso", 10), "Vendido"),
      Banda(Coluna("QUANTIDADE_UND_PEDIDO", "Quantidade", 10), "Vendido"),
      Banda(Coluna("QUANTIDADE_EXPEDIDO", "Quantidade", 10), "Expedido", true),
      Banda(Coluna("QUANTIDADE_PESO", "Peso", 10), "Expedido", true),
  });
  btnConcluirExpedicao = new ui::Button("btnConcluirExpedicao", "&Concluir Expedição", aba);
  btnEditarPedido = new ui::Button("btnEditarPedido", "&Editar Pedido", aba);
  ui::Lay(
      aba,
      ui::Column({
          ui::Row({ui::Caption("lblPedidoExpedicao", "Pedido"), ui::Chars(edtPedidoExpedicao, 12),
                   btnLocalizaPedidos, ui::Stretch()}),
          ui::Fields({{"lblCaptionData", "Data", {ui::Grow(lblData)}},
                      {"lblCaptionCategoria", "Categoria", {ui::Grow(lblCategoria)}},
                      {"lblCaptionCliente", "Cliente", {ui::Grow(lblCliente)}},
                      {"lblCaptionRepresentante", "Representante", {ui::Grow(lblRepresentante)}}}),
          ui::Grow(viewPedidoExpedicao),
          ui::Row({ui::Stretch(), btnEditarPedido, btnConcluirExpedicao}),
      }));
  // Clicks go through the form's RunAction, because many of these handlers end in Abort(). The
  // action is moved into the inner lambda, which has to outlive this method.
  auto acao = [this](std::function<void()> a) {
    return [this, a = std::move(a)] { f_.RunAction(a); };
  };
  btnLocalizaPedidos->OnClick = acao([this] { btnLocalizaPedidosClick(); });
  btnConcluirExpedicao->OnClick = acao([this] { btnConcluirExpedicaoClick(); });
  btnEditarPedido->OnClick = acao([this] { btnEditarPedidoClick(); });
  // Enter searches before the form's own Enter (the next control) would take the key.
  edtPedidoExpedicao->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    key = 0;
    btnLocalizaPedidosClick();
  };
  // The shortcut answers only while the focus is inside this tab, so F5 stays free for the other
  // pages. It presses the button instead of calling the handler, which keeps the same route as a
  // mouse click.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), aba, nullptr, nullptr,
                           Qt::WidgetWithChildrenShortcut);
  QObject::connect(f5, &QShortcut::activated, this, [this] { btnConcluirExpedicao->Click(); });
}

void MontagemRomaneio::CriaRomaneio() {
  QWidget* aba = f_.tbsRomaneio;
  ComboRomaneio = new ui::ComboBox("ComboRomaneio", aba);
  edtRomaneio = new ui::Edit("edtRomaneio", aba);
  // The number decides between a new and an existing list, so it is set by code alone and cannot
  // be typed.
  edtRomaneio->setReadOnly(true);
  edtRomaneio->SetText(kNovo);
  lblNumeroRomaneio = new ui::Label("lblNumeroRomaneio", "&Romaneio", aba);
  // Its "&" is the key that goes to the load lists (and shows underlined, not as a sign).
  lblNumeroRomaneio->setBuddy(ComboRomaneio);
  auto* grupoPedidos = new ui::GroupBox("gbPedidosExpedidos", "&Pedidos Expedidos", aba);
  viewPedidosExpedidos = new ui::DBGrid("viewPedidosExpedidos", grupoPedidos);
  viewPedidosExpedidos->SetDataSource(&DS_PedidosExpedidos);
  viewPedidosExpedidos->SetColumns({
      ColunaMarca(),
      Coluna("NUMERO_PEDIDO", "Pedido", 7, "0"),
      Coluna("DATA_EMISSAO", "Emissão", 10, "dd/mm/yyyy"),
      Coluna("DATA_ENTREGA", "Entrega", 10, "dd/mm/yyyy"),
      Coluna("VALOR_TOTAL", "Valor", 10, ",0.00;(-,0.00)"),
      Coluna("CODIGO_CLIENTE", "Cliente", 6, "0"),
      Coluna("NOME_CLIENTE", "Razão Social", 28),
      Coluna("LOCAL_ENTREGA", "Local de Entrega", 28),
      Coluna("CIDADE", "Cidade", 14),
      Coluna("PESO_TOTAL_PEDIDO", "Peso Bruto", 10, "###,###,##0.000"),
  });
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "Selecionar Todos", grupoPedidos);
  SpeedButton5 = new ui::SpeedButton("SpeedButton5", "Desmarcar Todos", grupoPedidos);
  SpeedButton6 = new ui::SpeedButton("SpeedButton6", "Inverter Seleção", grupoPedidos);
  ui::Lay(grupoPedidos,
          ui::Column({ui::Grow(viewPedidosExpedidos),
                      ui::Row({SpeedButton4, SpeedButton5, SpeedButton6, ui::Stretch()})}));

  btnAdicionar = new ui::SpeedButton("btnAdicionar", ">", aba, "Adicionar ao Romaneio");
  btnRemover = new ui::SpeedButton("btnRemover", "<", aba, "Remover do Romaneio");
  btnOrdemUp = new ui::SpeedButton("btnOrdemUp", "▲", aba, "Subir na ordem de carregamento");
  btnOrdemDown = new ui::SpeedButton("btnOrdemDown", "▼", aba, "Descer na ordem de carregamento");

  auto* grupoRomaneio = new ui::GroupBox("gbRomaneio", "Pedidos do Romaneio", aba);
  viewRomaneio = new ui::DBGrid("viewRomaneio", grupoRomaneio);
  viewRomaneio->SetDataSource(&DS_Pedido_RomaneioTMP);
  {
    // These three columns are made apart because they carry a footer: totals of weight and value,
    // and the number of orders.
    ui::GridColumn peso = Coluna("PESO_TOTAL_PEDIDO", "Peso Bruto", 10, "###,###,##0.000");
    peso.Footer = ui::Summary::Sum;
    peso.FooterFormat = "###,###,##0.000 KG";
    ui::GridColumn valor = Coluna("VALOR_TOTAL", "Valor", 10, ",0.00;(-,0.00)");
    valor.Footer = ui::Summary::Sum;
    valor.FooterFormat = ",0.00";
    ui::GridColumn pedido = Coluna("NUMERO_PEDIDO", "Pedido", 7, "0");
    pedido.Footer = ui::Summary::Count;
    pedido.FooterFormat = "0 Pedidos";
    viewRomaneio->SetColumns({
        ColunaMarca(),
        pedido,
        Coluna("DATA_EMISSAO", "Emissão", 10, "dd/mm/yyyy"),
        Coluna("DATA_ENTREGA", "Entrega", 10, "dd/mm/yyyy"),
        valor,
        Coluna("CODIGO_CLIENTE", "Cliente", 6, "0"),
        Coluna("NOME_CLIENTE", "Razão Social", 24),
        Coluna("LOCAL_ENTREGA", "Local de Entrega", 24),
        Coluna("CODIGO_MODALIDADE_FRETE", "Frete", 3, "0"),
        Coluna("CIDADE", "Cidade", 12),
        Coluna("BAIRRO", "Bairro", 12),
        peso,
        Coluna("ORDEM_CARREGAMENTO", "Ordem", 4, "0"),
    });
  }
  SpeedButton3 = new ui::SpeedButton("SpeedButton3", "Selecionar Todos", grupoRomaneio);
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "Desmarcar Todos", grupoRomaneio);
  SpeedButton8 = new ui::SpeedButton("SpeedButton8", "Inverter Seleção", grupoRomaneio);
  ui::Lay(grupoRomaneio,
          ui::Column({ui::Grow(viewRomaneio),
                      ui::Row({SpeedButton3, SpeedButton7, SpeedButton8, ui::Stretch()})}));

  // Header pages.
  pgcRomaneio = new ui::PageControl("pgcRomaneio", aba);
  ui::TabSheet* paginaRomaneio = pgcRomaneio->AddPage("tbsDadosRomaneio", " Romaneio ");
  ui::TabSheet* paginaTransporte = pgcRomaneio->AddPage("tbsTransporte", " Transporte ");
  // Edits made through this binder share the header's data source, so what is typed lands in
  // Q_RomaneioTMP and reaches the database on release.
  const ui::Binder b{&DS_RomaneioTMP};
  deDataRomaneio = b.Edit("deDataRomaneio", "DATA", ui::cls::TcxDBDateEdit);
  deDataSaida = b.Edit("deDataSaida", "DATA_SAIDA", ui::cls::TcxDBDateEdit);
  dbeLacre = b.Edit("dbeLacre", "NUMERO_LACRE");
  teHorarioLacre = b.Edit("teHorarioLacre", "HORARIO_LACRE", ui::cls::TcxDBDateEdit);
  dblkModalidadeFrete = new ui::DBLookupComboBox("dblkModalidadeFrete", paginaRomaneio);
  dblkModalidadeFrete->SetDataSource(&DS_RomaneioTMP);
  dblkModalidadeFrete->SetDataField("CODIGO_MODALIDADE_FRETE");
  dblkModalidadeFrete->SetList(&DS_ModalidadePadrao, "CODIGO_MODALIDADE_FRETE", "DESCRICAO");
  mmObservacoes = new ui::DBMemo("mmObservacoes", paginaRomaneio);
  mmObservacoes->SetDataSource(&DS_RomaneioTMP);
  mmObservacoes->SetDataField("OBSERVACOES");
  mmObservacoes->setFixedHeight(56);
  ui::Lay(
      paginaRomaneio,
      ui::Column(
          {ui::Fields({{"lblDataRomaneio",
                        "Data Romaneio",
                        {ui::Chars(deDataRomaneio, 10),
                         ui::Caption("lblModalidadeFrete", "Modalidade Frete"),
                         ui::Grow(dblkModalidadeFrete)}},
                       {"lblDataSaida",
                        "Data Saída",
                        {ui::Chars(deDataSaida, 10), ui::Caption("lblLacre", "Lacre"),
                         ui::Chars(dbeLacre, 12), ui::Caption("lblHorarioLacre", "Horário Lacre"),
                         ui::Chars(teHorarioLacre, 16), ui::Stretch()}},
                       {"lblObservacoes", "Observações", {ui::Grow(mmObservacoes)}}}),
           ui::Stretch()}));
  DBEdit1 = b.Edit("DBEdit1", "PLACA_VEICULO");
  cmbUF = new ui::DBComboBox("cmbUF", paginaTransporte);
  cmbUF->SetDataSource(&DS_RomaneioTMP);
  cmbUF->SetDataField("UF_PLACA");
  {
    // The first entry is blank, which lets a plate be left without a state.
    std::vector<std::string> ufs{""};
    auto st = conn_.Prepare(romaneio::kSqlUF);
    st->Execute();
    while (st->Next()) ufs.push_back(st->AsString(0));
    cmbUF->SetItems(ufs);
  }
  DBEdit2 = b.Edit("DBEdit2", "SEQUENCIAL_TRANSPORTADORA");
  DBEdit7 = b.Edit("DBEdit7", "CODIGO_VEICULO");
  DBEdit8 = b.Edit("DBEdit8", "CODIGO_MOTORISTA");
  DBEdit9 = b.Edit("DBEdit9", "CODIGO_ENTREGADOR");
  DBE_Entregador2 = b.Edit("DBE_Entregador2", "CODIGO_ENTREGADOR2");
  auto botao = [paginaTransporte](const char* nome) {
    auto* s = new ui::SpeedButton(nome, "", paginaTransporte);
    ui::SetGlyph(s, ui::Glyph::Ellipsis);
    return s;
  };
  b_transportadora = botao("b_transportadora");
  b_veiculo = botao("b_veiculo");
  b_motorista = botao("b_motorista");
  b_entregador = botao("b_entregador");
  b_entregador2 = botao("b_entregador2");
  lblTransportadora = new ui::Label("lblTransportadora", "", paginaTransporte);
  lblVeiculo = new ui::Label("lblVeiculo", "", paginaTransporte);
  lblMotorista = new ui::Label("lblMotorista", "", paginaTransporte);
  lblEntregador = new ui::Label("lblEntregador", "", paginaTransporte);
  lblEntregador2 = new ui::Label("lblEntregador2", "", paginaTransporte);
  ui::Lay(
      paginaTransporte,
      ui::Column({ui::Fields({
                      {"lblPlaca",
                       "Placa Veículo / UF",
                       {ui::Chars(DBEdit1, 9), ui::Chars(cmbUF, 4), ui::Stretch()}},
                      {"lblCaptionTransportadora",
                       "Transportadora",
                       {ui::Chars(DBEdit2, 8), b_transportadora, ui::Grow(lblTransportadora)}},
                      {"lblCaptionVeiculo",
                       "Veículo",
                       {ui::Chars(DBEdit7, 8), b_veiculo, ui::Grow(lblVeiculo)}},
                      {"lblCaptionMotorista",
                       "Motorista",
                       {ui::Chars(DBEdit8, 8), b_motorista, ui::Grow(lblMotorista)}},
                      {"lblCaptionEntregador",
                       "Entregador 1",
                       {ui::Chars(DBEdit9, 8), b_entregador, ui::Grow(lblEntregador)}},
                      {"lblCaptionEntregador2",
                       "Entregador 2",
                       {ui::Chars(DBE_Entregador2, 8), b_entregador2, ui::Grow(lblEntregador2)}},
                  }),
                  ui::Stretch()}));
  // The header's edits are placed after the lists made with their page, so Tab is told the
  // order they read in (the plate's UF after the plate, the modality after the date).
  ui::TabOrder(
      {deDataRomaneio, dblkModalidadeFrete, deDataSaida, dbeLacre, teHorarioLacre, mmObservacoes});
  ui::TabOrder({DBEdit1, cmbUF, DBEdit2, DBEdit7, DBEdit8, DBEdit9, DBE_Entregador2});
  btnGravaRomaneio = new ui::Button("btnGravaRomaneio", "&Grava", aba);
  btnCancelaRomaneio = new ui::Button("btnCancelaRomaneio", "&Cancela", aba);

  ui::Lay(
      aba,
      ui::Column({
          ui::Row({lblNumeroRomaneio, ui::Chars(ComboRomaneio, 40), ui::Chars(edtRomaneio, 10),
                   ui::Stretch()}),
          ui::Grow(ui::Row({ui::Grow(grupoPedidos),
                            ui::Column({ui::Stretch(), btnAdicionar, btnRemover, ui::Stretch()}),
                            ui::Grow(grupoRomaneio),
                            ui::Column({ui::Stretch(), btnOrdemUp, btnOrdemDown, ui::Stretch()})}),
                   2),
          ui::Row({ui::Grow(pgcRomaneio),
                   ui::Column({btnGravaRomaneio, btnCancelaRomaneio, ui::Stretch()})}),
      }));
  // The header keeps a fixed height, so a taller window gives its extra room to the two grids.
  pgcRomaneio->setFixedHeight(190);

  auto acao = [this](std::function<void()> a) {
    return [this, a = std::move(a)] { f_.RunAction(a); };
  };
  btnAdicionar->OnClick = acao([this] { btnAdicionarClick(); });
  btnRemover->OnClick = acao([this] { btnRemoverClick(); });
  btnOrdemUp->OnClick = acao([this] { btnOrdemUpClick(); });
  btnOrdemDown->OnClick = acao([this] { btnOrdemDownClick(); });
  btnGravaRomaneio->OnClick = acao([this] { btnGravaRomaneioClick(); });
  btnCancelaRomaneio->OnClick = acao([this] { btnCancelaRomaneioClick(); });
  SpeedButton4->OnClick = acao([this] { MarcaPedidosExpedidos(1); });
  SpeedButton5->OnClick = acao([this] { MarcaPedidosExpedidos(0); });
  SpeedButton6->OnClick = acao([this] { InverteSelecaoPedidosExpedidos(); });
  SpeedButton3->OnClick = acao([this] { MarcaPedidosRomaneio(1); });
  SpeedButton7->OnClick = acao([this] { MarcaPedidosRomaneio(0); });
  SpeedButton8->OnClick = acao([this] { InverteSelecaoPedidos(); });
  // Qt sends activated when the user picks an entry, not when code sets the index. EntraRomaneio
  // can thus go back to entry 0 without loading anything, and code that picks a list must call
  // ComboRomaneioCloseUp itself.
  QObject::connect(ComboRomaneio, &QComboBox::activated, this,
                   acao([this] { ComboRomaneioCloseUp(); }));
  // Ties one code field to its search button, its exit handler and F3, so the five lookups of the
  // transport page behave alike.
  auto liga = [this, acao](ui::SpeedButton* botao, ui::DBEdit* edit,
                           void (MontagemRomaneio::*busca)(), void (MontagemRomaneio::*saida)()) {
    botao->OnClick = acao([this, busca] { (this->*busca)(); });
    edit->OnExit = acao([this, saida] { (this->*saida)(); });
    // Limited to the edit that has the focus; otherwise the five F3 shortcuts of this page would
    // compete for the same key.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), edit, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, botao, [botao] { botao->Click(); });
  };
  using M = MontagemRomaneio;
  liga(b_transportadora, DBEdit2, &M::b_transportadoraClick, &M::DBEdit2Exit);
  liga(b_veiculo, DBEdit7, &M::b_veiculoClick, &M::DBEdit7Exit);
  liga(b_motorista, DBEdit8, &M::b_motoristaClick, &M::DBEdit8Exit);
  liga(b_entregador, DBEdit9, &M::b_entregadorClick, &M::DBEdit9Exit);
  liga(b_entregador2, DBE_Entregador2, &M::b_entregador2Click, &M::DBE_Entregador2Exit);
  // The header's codes; the vehicle's exit refuses an unknown vehicle in its own words.
  data::MemTable& r = Q_RomaneioTMP;
  // A refused code clears the name shown beside it, in the header and in its label.
  const auto limpa = [this](const char* nome, ui::Label* rotulo) {
    // Everything is captured by value because the callback runs long after this method has
    // returned.
    return [this, nome, rotulo] {
      PoeCabecalho(nome, Variant::Null());
      rotulo->setText("");
    };
  };
  DeclaraCodigoComRotulos(conn_, r, "SEQUENCIAL_TRANSPORTADORA", "Transportadora",
                          "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                          limpa("RAZAO_SOCIAL", lblTransportadora));
  // The vehicle has no clearing callback: DBEdit7Exit clears the description itself when the code
  // is unknown.
  DeclaraCodigoNaGravacao(conn_, r, "CODIGO_VEICULO", "Veículo", "KAPRO_FRO.EQUIPAMENTO",
                          "CODIGO_EQUIPAMENTO");
  // Driver and both deliverers are looked up in the same employee table; they differ in the header
  // column that receives the name and in the label.
  for (const auto& [campo, legenda, nome, rotulo] :
       {std::tuple{"CODIGO_MOTORISTA", "Motorista", "MOTORISTA_NOME", lblMotorista},
        std::tuple{"CODIGO_ENTREGADOR", "Entregador 1", "ENTREGADOR_NOME", lblEntregador},
        std::tuple{"CODIGO_ENTREGADOR2", "Entregador 2", "ENTREGADOR_NOME2", lblEntregador2}})
    DeclaraCodigoComRotulos(conn_, r, campo, legenda, "KAPRO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO",
                            limpa(nome, rotulo));
  // The tab starts with its header locked, since there are no orders yet.
  HabilitaDadosRomaneio(false);
}

// --- Expedição -----------------------------------------------------------------------------

void MontagemRomaneio::LimpaPedidoExpedicao() {
  // The typed number stays, so the user can correct it after a refusal. btnConcluirExpedicaoClick
  // empties that field on its own.
  Q_Item_Pedido.Close();
  Q_Pedido.Close();
  for (ui::Label* l : {lblData, lblCategoria, lblCliente, lblRepresentante}) l->setText("");
}

// Finds the order, opens its items, fills the labels and only then judges its state. While the
// warning is on screen the user can see which order it is about; after it everything is cleared
// again.
void MontagemRomaneio::btnLocalizaPedidosClick() {
  // Ends in Abort(), so the code after a call runs only when the test passed.
  auto recusa = [this](const std::string& texto) {
    Aviso(texto);
    LimpaPedidoExpedicao();
    edtPedidoExpedicao->setFocus();
    Abort();
  };
  const std::string texto = romaneio::Apara(edtPedidoExpedicao->Text());
  if (texto.empty()) recusa("Informe o número do pedido!");
  Q_Item_Pedido.Close();
  Q_Pedido.Close();
  // The search is bound to the company chosen on the desk; an order of another company is reported
  // as not found.
  Q_Pedido.ParamByName("CODIGO_EMPRESA").SetAsFloat(f_.EmpresaCombo());
  Q_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(StrToFloat(texto));
  Q_Pedido.Open();
  if (Q_Pedido.IsEmpty()) recusa("Pedido não encontrado!");
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO")
      .SetValue(Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").Value());
  Q_Item_Pedido.Open();
  lblData->setText(QString::fromStdString(
      FormatDateTime("dd/mm/yyyy", Q_Pedido.FieldByName("DATA_EMISSAO").AsDateTime())));
  lblCategoria->setText(QString::fromStdString(
      Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").IsNull()
          ? std::string()
          : Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").AsString() + " - " +
                Q_Pedido.FieldByName("DESCRICAO_CATEGORIA").AsString()));
  lblCliente->setText(QString::fromStdString(Q_Pedido.FieldByName("CODIGO_CLIENTE").AsString() +
                                             " - " +
                                             Q_Pedido.FieldByName("NOME_CLIENTE").AsString()));
  lblRepresentante->setText(
      QString::fromStdString(Q_Pedido.FieldByName("CODIGO_REPRESENTANTE").AsString() + " - " +
                             Q_Pedido.FieldByName("RAZAO_SOCIAL_REPRESENTANTE").AsString()));
  const std::string situacao = Q_Pedido.FieldByName("SITUACAO").AsString();
  const char* const aprovado = "Pedido deve estar com situação \"Aprovado\".";
  // An order already shipped may be opened again while it is "A", but not after billing, "F". An
  // order not yet shipped must be "A" as well.
  if (Num(Q_Pedido.FieldByName("EXPEDIDO")) == 1) {
    if (situacao == "F") recusa("Pedido já faturado. Nenhuma alteração será permitida.");
    if (situacao != "A") recusa(aprovado);
    // The question comes only when the whole order was shipped. With 5 items of which 3 are
    // shipped, the user goes on with the remaining ones without being asked.
    if (Num(Q_Pedido.FieldByName("QUANTIA_ITENS")) == Num(Q_Pedido.FieldByName("COUNT_EXPEDIDO")) &&
        !Confirma("Pedido já foi expedido. Deseja alterar os dados de expedição?")) {
      LimpaPedidoExpedicao();
      edtPedidoExpedicao->setFocus();
      Abort();
    }
  } else if (situacao != "A") {
    recusa(aprovado);
  }
  viewPedidoExpedicao->setFocus();
}

// Writes the items still without a stored quantity or weight, concludes the order and commits. The
// screen is cleared and the desk refreshed only after the commit, so an error leaves the order in
// view for another try.
void MontagemRomaneio::btnConcluirExpedicaoClick() {
  if (!Confirma("Deseja concluir a expedição do pedido?")) return;
  try {
    // An item the clerk did not type ships what the grid shows for it (the ordered quantity
    // and weight), written as a typed one: its quantity to bill with it.
    if (Q_Item_Pedido.Active())
      for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
        if (Num(Q_Item_Pedido.FieldByName("QUANTIDADE_EXPEDIDO_GRAVADO")) == 0 ||
            Num(Q_Item_Pedido.FieldByName("QUANTIDADE_PESO_GRAVADO")) == 0) {
          // An edit and post without a change is intended: AfterPost then writes the values on
          // screen for this item. BeforePost still checks them, and a refusal there ends the whole
          // conclusion.
          Q_Item_Pedido.Edit();
          Q_Item_Pedido.Post();
        }
    // Comes after the loop, because by then the items have been written.
    if (Q_Pedido.Active() && !Q_Pedido.IsEmpty())
      mr::ConcluiExpedicao(conn_, Num(Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO")));
    // The transaction is not started here, so the commit and the rollback both ask first whether
    // one is open.
    if (conn_.InTransaction()) conn_.Commit();
  } catch (...) {
    if (conn_.InTransaction()) conn_.Rollback();
    throw;
  }
  f_.AtualizaControleDataFaturamento();
  f_.AtualizaPainel();
  LimpaPedidoExpedicao();
  edtPedidoExpedicao->clear();
  // Focus is set only if the field can take it, as the refresh above may have left another page in
  // front.
  if (edtPedidoExpedicao->isVisible() && edtPedidoExpedicao->isEnabled())
    edtPedidoExpedicao->setFocus();
}

void MontagemRomaneio::btnEditarPedidoClick() {
  if (!Q_Item_Pedido.Active() || Q_Item_Pedido.IsEmpty()) return;
  // Both values are copied first: the search below closes Q_Item_Pedido, and the order may have
  // changed in the dialog.
  const double empresa = Num(Q_Item_Pedido.FieldByName("CODIGO_EMPRESA"));
  const double pedido = Num(Q_Item_Pedido.FieldByName("SEQUENCIAL_PEDIDO"));
  EditaPedidoDoRomaneio(conn_, empresa, pedido, &f_);
  edtPedidoExpedicao->SetText(Texto(pedido));
  // Searching again reloads the edited order and applies the state checks anew. If it no longer
  // qualifies, the search aborts and the grid does not get the focus.
  btnLocalizaPedidosClick();
  viewPedidoExpedicao->setFocus();
}

// --- Romaneio ------------------------------------------------------------------------------

bool MontagemRomaneio::Novo() const {
  return edtRomaneio->Text() == kNovo;
}

// Puts the tab in its starting state: no load list in memory, the modalities opened, the combo
// filled with the lists still to bill, and the header locked. An unreleased list on screen is
// dropped.
void MontagemRomaneio::EntraRomaneio() {
  edtRomaneio->SetText(kNovo);
  lblNumeroRomaneio->setText("&Romaneio");
  Q_Pedido_RomaneioTMP.Close();
  Q_RomaneioTMP.Close();
  Q_ModalidadePadrao.Close();
  {
    const std::string versao = f_.Q_Parametros.Active() && !f_.Q_Parametros.IsEmpty()
                                   ? f_.Q_Parametros.FieldByName("VERSAO_XML_NFE").AsString()
                                   : std::string();
    // The first digit of the version text is used, so "4.00" gives 4. An empty text, or one that
    // starts with something else, gives 0.
    Q_ModalidadePadrao.ParamByName("VERSAO").SetAsFloat(
        !versao.empty() && versao[0] >= '0' && versao[0] <= '9' ? versao[0] - '0' : 0);
  }
  Q_ModalidadePadrao.Open();
  // The load lists still to bill: "Novo" first, then by date and number, newest first.
  Q_RomaneiosNaoFaturados.Close();
  // The statement requires a date range, so it gets one wide enough that the date does not cut the
  // list.
  Q_RomaneiosNaoFaturados.ParamByName("DATA_INICIAL").SetValue(Variant(TDateTime(0)));
  Q_RomaneiosNaoFaturados.ParamByName("DATA_FINAL").SetValue(Variant(TDateTime(2958465)));
  Q_RomaneiosNaoFaturados.ParamByName("CODIGO_EMPRESA").SetAsFloat(f_.EmpresaCombo());
  // These four switches choose the situations: pending and ready lists are asked for, billed and
  // authorized ones are not.
  for (const char* p : {"PENDENTES", "APTOS"}) Q_RomaneiosNaoFaturados.ParamByName(p).SetAsFloat(1);
  for (const char* p : {"FATURADOS", "AURORIZADOS"})
    Q_RomaneiosNaoFaturados.ParamByName(p).SetAsFloat(0);
  Q_RomaneiosNaoFaturados.Open();
  struct Linha {
    double numero;
    TDateTime data;
    std::string texto;
  };
  std::vector<Linha> linhas;
  for (Q_RomaneiosNaoFaturados.First(); !Q_RomaneiosNaoFaturados.Eof();
       Q_RomaneiosNaoFaturados.Next()) {
    data::DataSet& q = Q_RomaneiosNaoFaturados;
    const double numero = Num(q.FieldByName("SEQUENCIAL_ROMANEIO"));
    const TDateTime data = q.FieldByName("DATA").AsDateTime();
    linhas.push_back({numero, data,
                      Texto(numero) + " | " + FormatDateTime("dd/mm/yyyy", data) + " | " +
                          Texto(Num(q.FieldByName("PEDIDOS"))) + " | " +
                          q.FieldByName("OBSERVACOES_ROMANEIO").AsString()});
  }
  // Only the day counts before the number. List 10 at 15:00 and list 12 at 09:00 of the same day
  // come out as 12, then 10, because the time of day is ignored.
  std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
    if (DateOf(a.data).Value != DateOf(b.data).Value) return a.data.Value > b.data.Value;
    return a.numero > b.numero;
  });
  // romaneios_ runs parallel to the combo entries: position i holds the number of entry i, and
  // position 0 is a 0 for "Novo". Both must be filled in the same order, or the combo would open
  // the wrong list.
  romaneios_.assign(1, 0);
  std::vector<std::string> itens{kNovo};
  for (const Linha& l : linhas) {
    romaneios_.push_back(l.numero);
    itens.push_back(l.texto);
  }
  ComboRomaneio->SetItems(itens);
  ComboRomaneio->SetItemIndex(0);
  // The memory tables were closed above, so no order is held back from the pick list.
  AtualizaPedidosExpedidos();
  HabilitaDadosRomaneio(false);
}

// Takes up the chosen list. The number must be written first, since CarregaRomaneioEdicao reads
// it, and the pick list comes after the load because it leaves out the orders just loaded.
void MontagemRomaneio::ComboRomaneioCloseUp() {
  const int i = ComboRomaneio->ItemIndex();
  lblNumeroRomaneio->setText("&Romaneio");
  // No choice, entry 0 or an index beyond the numbers known all mean a new list.
  edtRomaneio->SetText(i <= 0 || i >= static_cast<int>(romaneios_.size())
                           ? std::string(kNovo)
                           : Texto(romaneios_[static_cast<size_t>(i)]));
  CarregaRomaneioEdicao();
  AtualizaPedidosExpedidos();
  HabilitaDadosRomaneio(Q_Pedido_RomaneioTMP.Active() && !Q_Pedido_RomaneioTMP.IsEmpty());
}

void MontagemRomaneio::CarregaRomaneioEdicao() {
  // Creating both tables again discards what was on screen. For a new list, or a number not found,
  // they stay open and empty, which is what btnAdicionarClick expects.
  Q_RomaneioTMP.Close();
  Q_RomaneioTMP.CreateDataSet();
  Q_Pedido_RomaneioTMP.Close();
  Q_Pedido_RomaneioTMP.CreateDataSet();
  if (Novo()) return;
  const double romaneio = StrToFloat(edtRomaneio->Text());
  data::Query busca(&conn_);
  busca.SQL.SetText(mr::kSqlBuscaRomaneio);
  busca.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  busca.ParamByName("CODIGO_EMPRESA").SetAsFloat(f_.EmpresaCombo());
  busca.Open();
  if (busca.IsEmpty()) return;
  Q_RomaneioTMP.Append();
  // Append has already run OnNewRecord, so the stored modality replaces the default, even when the
  // stored one is null.
  CopiaCampos(busca, Q_RomaneioTMP);
  Q_RomaneioTMP.Post();
  data::Query pedidos(&conn_);
  pedidos.SQL.SetText(mr::kSqlBuscaPedidosRomaneio);
  pedidos.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  pedidos.ParamByName("CODIGO_EMPRESA").SetAsFloat(f_.EmpresaCombo());
  pedidos.Open();
  // A company that loads in the reverse of the delivery order shows the delivery order: the
  // release reverses what is shown, so an unchanged load list keeps its stored order.
  const std::optional<bool> entrega =
      mr::UtilizaOrdemEntrega(conn_, Num(busca.FieldByName("CODIGO_EMPRESA")));
  const int n = pedidos.RecordCount();
  int posicao = 0;
  for (pedidos.First(); !pedidos.Eof(); pedidos.Next()) {
    ++posicao;
    Q_Pedido_RomaneioTMP.Append();
    CopiaCampos(pedidos, Q_Pedido_RomaneioTMP);
    // The two statements name the total differently, so CopiaCampos cannot match it.
    Q_Pedido_RomaneioTMP.FieldByName("VALOR_TOTAL")
        .SetValue(pedidos.FieldByName("VALOR_TOTAL_PEDIDO").Value());
    Q_Pedido_RomaneioTMP.FieldByName("SELECIONA").SetAsFloat(0);
    // Positions run from 1 to n. With 5 orders and reversed loading, the first one read is shown
    // as 5 + 1 - 1 = 5 and the last as 1. When the company has no setting, the order read is kept.
    Q_Pedido_RomaneioTMP.FieldByName("ORDEM_CARREGAMENTO")
        .SetAsFloat(entrega.value_or(false) ? n + 1 - posicao : posicao);
    Q_Pedido_RomaneioTMP.Post();
  }
  Q_Pedido_RomaneioTMP.First();
}

// Gives the order numbers separated by commas, such as "101,102", or an empty text when there are
// none. The cursor goes back to its row, so the grid does not jump.
std::string MontagemRomaneio::ListaPedidosRomaneio() {
  std::string lista;
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  if (!t.Active() || t.IsEmpty()) return lista;
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.FieldByName("SEQUENCIAL_PEDIDO").IsNull()) continue;
    if (!lista.empty()) lista += ",";
    lista += Texto(Num(t.FieldByName("SEQUENCIAL_PEDIDO")));
  }
  if (atual > 0) t.SetRecNo(atual);
  return lista;
}

void MontagemRomaneio::AtualizaPedidosExpedidos() {
  // The statement is set from the original text on each call, because the previous one may have
  // replaced the marker. When the marker stays in place it is just an SQL comment and filters
  // nothing.
  Q_PedidosExpedidos.Close();
  Q_PedidosExpedidos.SQL.SetText(mr::kSqlPedidosExpedidos);
  // The orders already on the load list being built stay out, through the list table.
  const std::string lista = ListaPedidosRomaneio();
  // Cleared even when the list is empty, so that rows of an earlier call do not remain under this
  // key.
  LimpaClausulaIn(conn_, kChaveMontagem);
  if (!lista.empty()) {
    data::MemTable& t = Q_Pedido_RomaneioTMP;
    const int atual = t.RecNo();
    // Null numbers must stay out of the table: in SQL a NOT IN over a set that contains a null
    // matches no row, and the pick list would come up empty.
    for (t.First(); !t.Eof(); t.Next())
      if (!t.FieldByName("SEQUENCIAL_PEDIDO").IsNull())
        InsereClausulaIn(conn_, kChaveMontagem, t.FieldByName("SEQUENCIAL_PEDIDO").Value());
    if (atual > 0) t.SetRecNo(atual);
    SubstituiMarcadorSQL(Q_PedidosExpedidos, "/*FILTRO_ADICIONADOS*/",
                         " AND P.SEQUENCIAL_PEDIDO NOT IN (SELECT C.NUMERO FROM KAPRO.CLAUSULA_IN "
                         "C WHERE C.CHAVE = " +
                             std::to_string(kChaveMontagem) + ")");
  }
  // Reopening reads the rows again, so ticks made before are gone.
  Q_PedidosExpedidos.Open();
}

// Counts the ticked orders and, on the way, refills qtde_marchant and pedidoMarchant, which
// btnAdicionarClick reads right after. They are reset before the early return so that no earlier
// result survives.
int MontagemRomaneio::QuantidadePedidosSelecionados() {
  int n = 0;
  qtde_marchant = 0;
  pedidoMarchant.clear();
  data::Query& q = Q_PedidosExpedidos;
  if (!q.Active() || q.IsEmpty()) return 0;
  const int atual = q.RecNo();
  for (q.First(); !q.Eof(); q.Next()) {
    if (Num(q.FieldByName("SELECIONA")) != 1) continue;
    ++n;
    // An order counts as marchant when both hold: composition "R" and a positive marchant
    // quantity.
    if (q.FieldByName("COMPOSICAO").AsString() == "R" && Num(q.FieldByName("QTDE_MARCHANT")) > 0) {
      ++qtde_marchant;
      if (!pedidoMarchant.empty()) pedidoMarchant += ", ";
      pedidoMarchant += Texto(Num(q.FieldByName("NUMERO_PEDIDO")));
    }
  }
  if (atual > 0) q.SetRecNo(atual);
  return n;
}

// Same count for the orders on the load list, with the cursor put back on its row.
int MontagemRomaneio::QuantidadePedidosRomaneioSelecionados() {
  int n = 0;
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  if (!t.Active() || t.IsEmpty()) return 0;
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next())
    if (Num(t.FieldByName("SELECIONA")) == 1) ++n;
  if (atual > 0) t.SetRecNo(atual);
  return n;
}

// One loop serves the three buttons: valor 1 ticks, 0 unticks and -1 inverts. The grid argument is
// not used.
void MontagemRomaneio::Marca(ui::DBGrid*, data::DataSet& q, int valor) {
  if (!q.Active() || q.IsEmpty()) return;
  const int atual = q.RecNo();
  q.DisableControls();
  for (q.First(); !q.Eof(); q.Next()) {
    const double antes = Num(q.FieldByName("SELECIONA"));
    // When inverting, anything other than 1, a null included, becomes 1.
    const double novo = valor < 0 ? (antes == 1 ? 0 : 1) : valor;
    // Rows that already have the value are not written. A null is written even when the new value
    // is 0, as it would otherwise look equal.
    if (antes == novo && !q.FieldByName("SELECIONA").IsNull()) continue;
    q.Edit();
    q.FieldByName("SELECIONA").SetAsFloat(novo);
    q.Post();
  }
  if (atual > 0) q.SetRecNo(atual);
  q.EnableControls();
}

void MontagemRomaneio::MarcaPedidosExpedidos(int valor) {
  Marca(viewPedidosExpedidos, Q_PedidosExpedidos, valor);
}
void MontagemRomaneio::MarcaPedidosRomaneio(int valor) {
  Marca(viewRomaneio, Q_Pedido_RomaneioTMP, valor);
}
void MontagemRomaneio::InverteSelecaoPedidosExpedidos() {
  Marca(viewPedidosExpedidos, Q_PedidosExpedidos, -1);
}
void MontagemRomaneio::InverteSelecaoPedidos() {
  Marca(viewRomaneio, Q_Pedido_RomaneioTMP, -1);
}

// Closes the gaps after orders are added or removed: rows at 2, 5 and 6 become 1, 2 and 3 in the
// same sequence. Move() depends on this unbroken numbering from 1.
void MontagemRomaneio::RenumeraOrdemCarregamento() {
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  if (!t.Active() || t.IsEmpty()) return;
  // Positions in the order shown; the index keeps them sorted, so walk a copy of the keys.
  std::vector<double> pedidos;
  for (t.First(); !t.Eof(); t.Next()) pedidos.push_back(Num(t.FieldByName("SEQUENCIAL_PEDIDO")));
  double ordem = 0;
  for (double p : pedidos) {
    // Found by order number, since each post may have moved the rows under the index.
    if (!t.Locate("SEQUENCIAL_PEDIDO", {Variant(p)})) continue;
    t.Edit();
    t.FieldByName("ORDEM_CARREGAMENTO").SetAsFloat(++ordem);
    t.Post();
  }
  t.First();
}

// Locks or frees everything that belongs to the load list being built. Locking also empties the
// five name labels, which have no data source and would keep the names of the previous list.
void MontagemRomaneio::HabilitaDadosRomaneio(bool habilita) {
  std::vector<QWidget*> controles = {btnGravaRomaneio, btnCancelaRomaneio,
                                     SpeedButton3,     SpeedButton7,
                                     SpeedButton8,     deDataRomaneio,
                                     deDataSaida,      dblkModalidadeFrete,
                                     dbeLacre,         teHorarioLacre,
                                     mmObservacoes,    cmbUF,
                                     DBEdit1,          DBEdit2,
                                     DBEdit7,          DBEdit8,
                                     DBEdit9,          DBE_Entregador2,
                                     b_transportadora, b_veiculo,
                                     b_motorista,      b_entregador,
                                     b_entregador2,    lblTransportadora,
                                     lblVeiculo,       lblMotorista,
                                     lblEntregador,    lblEntregador2};
  for (QWidget* c : controles) c->setEnabled(habilita);
  viewRomaneio->setEnabled(habilita);
  if (!habilita)
    for (ui::Label* l :
         {lblTransportadora, lblVeiculo, lblMotorista, lblEntregador, lblEntregador2})
      l->setText("");
  // Locked edits take the window colour so that they look inactive; an empty style sheet restores
  // their own look.
  const char* cor = habilita ? "" : "QLineEdit, QPlainTextEdit { background: palette(window); }";
  for (QWidget* c : {static_cast<QWidget*>(deDataRomaneio), static_cast<QWidget*>(deDataSaida),
                     static_cast<QWidget*>(dbeLacre), static_cast<QWidget*>(teHorarioLacre),
                     static_cast<QWidget*>(mmObservacoes), static_cast<QWidget*>(DBEdit1),
                     static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit7),
                     static_cast<QWidget*>(DBEdit8), static_cast<QWidget*>(DBEdit9),
                     static_cast<QWidget*>(DBE_Entregador2)})
    c->setStyleSheet(cor);
}

// Moves the ticked orders into the load list, creating the header on the first one. For a new list
// all of this stays in memory; for an existing one each order is linked in the database as it is
// added.
void MontagemRomaneio::btnAdicionarClick() {
  // Must run before the marchant question, which uses the two members filled by this count.
  const int n = QuantidadePedidosSelecionados();
  if (n == 0) {
    Aviso("Não foi selecionado nenhum pedido para adicionar o Romaneio.");
    Abort();
  }
  if (qtde_marchant > 0 && !(qtde_marchant == 1 && n == 1) &&
      !Confirma("É necessário criar um Romaneio para cada Pedido de Representante do tipo "
                "Marchant. Ao continuar, os pedidos " +
                pedidoMarchant + " não serão incluidos no romaneio. Deseja Continuar?"))
    Abort();
  // The header table may be closed after a cancel or a release, so it is created when needed.
  if (!Q_RomaneioTMP.Active()) Q_RomaneioTMP.CreateDataSet();
  sequencial_romaneio.clear();
  data::Query& lista = Q_PedidosExpedidos;
  // The header is made once, at the first addition to a new list. Its company, departure date and
  // region come from the row on which the pick list's cursor stands.
  if (Novo() && Q_RomaneioTMP.IsEmpty()) {
    const double empresa = Num(lista.FieldByName("CODIGO_EMPRESA"));
    const std::string frete =
        mr::FreteInicial(conn_, lista.FieldByName("CODIGO_MODALIDADE_FRETE").Value(), empresa);
    Q_RomaneioTMP.Append();
    data::MemTable& c = Q_RomaneioTMP;
    // The number is drawn from the sequence now, so that it can be shown, although the list is
    // inserted only on release. A list that is given up leaves its number unused.
    c.FieldByName("SEQUENCIAL_ROMANEIO")
        .SetAsFloat(ProximoSequencial(conn_, "Kapro_Ven.SQ_Romaneio"));
    c.FieldByName("CODIGO_EMPRESA").SetAsFloat(empresa);
    c.FieldByName("DATA").SetValue(Variant(DataServidor(conn_)));
    c.FieldByName("DATA_SAIDA").SetValue(lista.FieldByName("DATA_EMISSAO").Value());
    c.FieldByName("USUARIO_VISTO").SetAsString(UsuarioBanco(conn_));
    c.FieldByName("SEQUENCIAL_REGIAO_VENDA")
        .SetValue(lista.FieldByName("SEQUENCIAL_REGIAO_VENDA").Value());
    c.FieldByName("FRETE").SetAsString(frete);
    const Variant objeto =
        mr::ObjetoCustoPedido(conn_, Num(lista.FieldByName("SEQUENCIAL_PEDIDO")));
    // Without a cost object the column stays null.
    if (!objeto.IsNullOrEmpty()) c.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(objeto);
    c.Post();
    lblNumeroRomaneio->setText(
        QString::fromStdString("&Romaneio  - " + Texto(Num(c.FieldByName("SEQUENCIAL_ROMANEIO")))));
  }
  sequencial_romaneio = Texto(Num(Q_RomaneioTMP.FieldByName("SEQUENCIAL_ROMANEIO")));
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  if (!t.Active()) t.CreateDataSet();
  // Starts from the highest position stored for this list; the loop below raises it to the highest
  // one on screen. With 3 stored and 5 shown, the first new order gets 6.
  ordem_carregamento = mr::MaiorOrdemCarregamento(conn_, StrToFloat(sequencial_romaneio));
  // Appended after every order already shown.
  for (t.First(); !t.Eof(); t.Next())
    ordem_carregamento = std::max(ordem_carregamento, Num(t.FieldByName("ORDEM_CARREGAMENTO")));
  // The keys are collected first, and each order is then located again, so the adding does not
  // depend on where the cursor is.
  std::vector<double> marcados;
  for (lista.First(); !lista.Eof(); lista.Next())
    if (Num(lista.FieldByName("SELECIONA")) == 1)
      marcados.push_back(Num(lista.FieldByName("SEQUENCIAL_PEDIDO")));
  for (double pedido : marcados) {
    if (!lista.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) continue;
    if (lista.FieldByName("COMPOSICAO").AsString() == "R" &&
        Num(lista.FieldByName("QTDE_MARCHANT")) > 0)
      continue;
    ordem_carregamento += 1;
    t.Append();
    CopiaCampos(lista, t);
    t.FieldByName("ORDEM_CARREGAMENTO").SetAsFloat(ordem_carregamento);
    t.FieldByName("SELECIONA").SetAsFloat(0);
    t.Post();
    // The order is linked straight away. If that fails, its row is taken out again and the reason
    // shown, while the other orders go on; an Abort is passed up and stops the loop.
    if (!Novo()) {
      try {
        mr::VinculaPedido(conn_, pedido, StrToFloat(edtRomaneio->Text()), UsuarioBanco(conn_),
                          DataServidor(conn_), ordem_carregamento);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        if (t.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) t.Delete();
        Aviso(e.what());
      }
    }
  }
  // An order that failed, or positions that started above 1, leave gaps, and this closes them.
  RenumeraOrdemCarregamento();
  // Rows without an order number are dropped.
  for (t.First(); !t.Eof();) {
    if (t.FieldByName("SEQUENCIAL_PEDIDO").IsNull())
      t.Delete();
    else
      t.Next();
  }
  t.First();
  AtualizaPedidosExpedidos();
  // If none of the orders could be added the list is still empty and the header stays locked.
  HabilitaDadosRomaneio(!t.IsEmpty());
}

// Takes the ticked orders off the load list. For an existing list each one is unlinked in the
// database at once; a new list has nothing stored to undo.
void MontagemRomaneio::btnRemoverClick() {
  if (QuantidadePedidosRomaneioSelecionados() == 0) {
    Aviso("Não foi selecionado um pedido para remover do Romaneio.");
    Abort();
  }
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  // The keys are collected before anything is deleted, because a deletion would shift the rows
  // under the loop.
  std::vector<double> marcados;
  for (t.Last(); !t.Bof(); t.Prior()) {
    if (Num(t.FieldByName("SELECIONA")) == 1)
      marcados.push_back(Num(t.FieldByName("SEQUENCIAL_PEDIDO")));
    // Ends the backward walk at the first row even if Prior() does not report the beginning.
    if (t.RecNo() <= 1) break;
  }
  for (double pedido : marcados) {
    if (!t.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) continue;
    if (!Novo()) {
      try {
        mr::DesvinculaPedido(conn_, pedido);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        Aviso(e.what());
      }
    }
    if (t.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) t.Delete();
  }
  RenumeraOrdemCarregamento();
  // The list of orders to leave out is built again from the rows that remain, so a removed order
  // may show up in the pick list once more.
  AtualizaPedidosExpedidos();
  HabilitaDadosRomaneio(!t.IsEmpty());
}

// Swaps the current order with its neighbour, up for -1 and down for +1. This changes the screen
// only; the positions are stored when the list is released.
void MontagemRomaneio::Move(int passo) {
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  if (!t.Active() || t.RecordCount() <= 1) return;
  const double pedido = Num(t.FieldByName("SEQUENCIAL_PEDIDO"));
  const double p = Num(t.FieldByName("ORDEM_CARREGAMENTO"));
  const double alvo = p + passo;
  // The first order cannot go up, as its target would be 0, nor the last one down.
  if (alvo < 1 || alvo > t.RecordCount()) return;
  t.DisableControls();
  // Moving up from 3: the neighbour at 2 gets 3 first. For a moment two rows have position 3, so
  // the moved one is then found by its order number and gets 2. Locating it by position could hit
  // the neighbour.
  if (t.Locate("ORDEM_CARREGAMENTO", {Variant(alvo)})) {
    t.Edit();
    t.FieldByName("ORDEM_CARREGAMENTO").SetAsFloat(p);
    t.Post();
  }
  if (t.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) {
    t.Edit();
    t.FieldByName("ORDEM_CARREGAMENTO").SetAsFloat(alvo);
    t.Post();
  }
  t.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)});
  t.EnableControls();
}

void MontagemRomaneio::btnOrdemUpClick() {
  Move(-1);
}
void MontagemRomaneio::btnOrdemDownClick() {
  Move(+1);
}

// Decides whether an order of this client may join the list, and leaves in usuarioInclusaoRomaneio
// and dataInclusaoRomaneio who allowed it and when. The two members are valid for the caller only
// after a true result; after a false one they still hold values of an earlier order.
bool MontagemRomaneio::ValidaClienteInadimplente(double empresa, double cliente) {
  const std::optional<TDateTime> desde = romaneio::VencidoDesde(conn_, empresa, cliente);
  // No overdue title: the inclusion is recorded under the user of the current connection.
  if (!desde) {
    usuarioInclusaoRomaneio = UsuarioBanco(conn_);
    dataInclusaoRomaneio = DataServidor(conn_);
    return true;
  }
  const std::string nome = conn_
                               .SelectValue(
                                   "SELECT /*PRG# 0231*/ RAZAO_SOCIAL FROM "
                                   "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                                   {Variant(cliente)})
                               .AsString();
  if (ui::MessageBox("O cliente \"" + Texto(cliente) + " - " + nome +
                         "\" possui título vencido desde " + FormatDateTime("dd/mm/yyyy", *desde) +
                         ". Confirma a inclusão deste pedido no Romaneio?",
                     ".:Aviso:.", ui::MsgIcon::Question,
                     ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
    return false;
  // For a client with overdue titles the answer Yes is not enough. Someone has to log in, and that
  // person needs the permission for clients in debt; cancelling the login keeps the order out.
  TF_Login_Confirmacao login(&conn_, &f_);
  ui::ShowModal(&login);
  if (!login.conectou) return false;
  if (!login.permiteClienteDevRomaneio()) {
    ui::MessageBox(
        "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem "
        "de Romaneio!",
        ".:Aviso:.", ui::MsgIcon::Error, ui::MsgBoxButtons::Ok);
    return false;
  }
  // The person who gave the permission is recorded, not the user of the desk.
  usuarioInclusaoRomaneio = login.current_user;
  dataInclusaoRomaneio = DataServidor(conn_);
  return true;
}

// Counts the modalities of the orders linked in the database, not those on screen. It must
// therefore run after the orders are linked and on the same connection, where the uncommitted
// links are visible.
bool MontagemRomaneio::ValidaModalidadeFreteRomaneio(double romaneio) {
  const double valida = f_.Q_Parametros.Active() && !f_.Q_Parametros.IsEmpty()
                            ? Num(f_.Q_Parametros.FieldByName("VALIDAR_TIPO_FRETE_ROMANEIO"))
                            : 0;
  if (valida == 0) return true;
  const double modalidades = Num(conn_.SelectValue(
      "SELECT /*PRG# 0231*/ COUNT(DISTINCT CODIGO_MODALIDADE_FRETE) FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_ROMANEIO = :R",
      {Variant(romaneio)}));
  // COUNT(DISTINCT) ignores nulls, so orders with modality 1 mixed with orders without one count
  // as 1 and pass.
  if (modalidades <= 1) return true;
  ui::MessageBox(
      "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
      "diferentes. Verifique!",
      "Atenção", ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
  return false;
}

// Releases the load list: inserts it if new, links the orders, runs the freight and Sefaz checks,
// sets the loading order and updates the header, all in one transaction. Any refusal after the
// start leaves by exception and rolls the whole back.
void MontagemRomaneio::btnGravaRomaneioClick() {
  data::MemTable& t = Q_Pedido_RomaneioTMP;
  data::MemTable& c = Q_RomaneioTMP;
  if (!t.Active() || t.IsEmpty()) {
    Aviso("Não há pedidos selecionados.");
    Abort();
  }
  // A code the header's tables lack is refused before the question.
  c.CheckChangedCodes();
  if (!Confirma("Deseja liberar o Romaneio para o Faturamento?")) return;
  // Values still being edited are posted now, because the steps below read the header's row.
  if (c.State() == DataSetState::Edit || c.State() == DataSetState::Insert) c.Post();
  t.DisableControls();
  c.DisableControls();
  // Gives the grids back on each way out, including an Abort, as its destructor runs when the
  // method ends.
  struct Religa {
    data::DataSet &a, &b;
    ~Religa() {
      a.EnableControls();
      b.EnableControls();
    }
  } religa{t, c};
  // An open transaction is joined, and the commit or rollback below then ends that one.
  if (!conn_.InTransaction()) conn_.StartTransaction();
  try {
    const double numero = Num(c.FieldByName("SEQUENCIAL_ROMANEIO"));
    sequencial_romaneio = Texto(numero);
    if (Novo()) {
      // The load list row goes in first, since the orders are linked to its number next.
      mr::InsereRomaneio(conn_, c, mr::AlteraPedidos(conn_, UsuarioBanco(conn_)));
      lblNumeroRomaneio->setText(QString::fromStdString("&Romaneio  - " + sequencial_romaneio));
    }
    for (t.First(); !t.Eof(); t.Next()) {
      if (!ValidaClienteInadimplente(Num(t.FieldByName("CODIGO_EMPRESA")),
                                     Num(t.FieldByName("CODIGO_CLIENTE"))))
        continue;
      mr::VinculaPedido(conn_, Num(t.FieldByName("SEQUENCIAL_PEDIDO")), numero,
                        usuarioInclusaoRomaneio, dataInclusaoRomaneio,
                        Num(t.FieldByName("ORDEM_CARREGAMENTO")));
    }
    if (!ValidaModalidadeFreteRomaneio(numero)) Abort();
    const double empresa = Num(c.FieldByName("CODIGO_EMPRESA"));
    if (ConsultaSefazHabilitada(conn_, "FATSAIDA", empresa, 0)) {
      // When consultaSefaz is set it supplies the query object in place of the dialog. The rest
      // uses only the common interface, so both behave alike here.
      std::unique_ptr<ConsultaClienteSefazRomaneio> consulta =
          consultaSefaz
              ? consultaSefaz(&f_)
              : std::make_unique<ConsultaClienteSefazDialogo>(conn_, kConsultaSefazExpedicao, &f_);
      consulta->gerenciaConsultaClienteSefaz(numero);
      // The orders are already linked at this point, though not committed, so the Abort() also
      // undoes the links.
      if (consulta->bloqueado) {
        ui::MessageDlg("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + sequencial_romaneio +
                           ") possui Cliente(s) Bloqueado(s). \r" + consulta->mensagem,
                       ui::MsgDlgType::Error, {ui::ModalResult::Ok});
        Abort();
      }
      // Asks first and validates only after a Yes; a No ends the release without calling
      // validarPedidosSemConsulta.
      if (consulta->qtdeNaoConsultado > 0 &&
          (!Confirma("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                     "Romaneio para Expedição?") ||
           !consulta->validarPedidosSemConsulta()))
        Abort();
    }
    const std::optional<bool> entrega = mr::UtilizaOrdemEntrega(conn_, f_.EmpresaCombo());
    // No setting is different from false here: the release stops until the company's type of
    // loading order is configured.
    if (!entrega) {
      Aviso(
          "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de "
          "vendas. ");
      Abort();
    }
    // Comes after the links, because it reverses the positions they stored. Three orders shown as
    // 1, 2, 3 are stored as 3, 2, 1, and CarregaRomaneioEdicao turns them round again for display.
    if (*entrega) romaneio::InverteOrdem(conn_, numero);
    mr::AtualizaRomaneio(conn_, c);
    if (conn_.InTransaction()) conn_.Commit();
  } catch (...) {
    // The memory tables are untouched by the rollback, so the user finds the list as it was and
    // can correct it and try again with the same number.
    HabilitaDadosRomaneio(true);
    if (conn_.InTransaction()) conn_.Rollback();
    throw;
  }
  pgcRomaneio->setCurrentIndex(0);
  // Closed before the pick list is refreshed, so that the refresh does not leave out orders on
  // account of the finished list.
  t.Close();
  c.Close();
  AtualizaPedidosExpedidos();
  EntraRomaneio();
}

// Drops the list on screen and goes back to "Novo". No database change is undone here: orders
// linked to or removed from an existing list in the meantime stay that way.
void MontagemRomaneio::btnCancelaRomaneioClick() {
  if (!Confirma("Deseja cancelar a liberação do Romaneio?")) return;
  Q_Pedido_RomaneioTMP.Close();
  Q_RomaneioTMP.Close();
  lblNumeroRomaneio->setText("&Romaneio");
  edtRomaneio->SetText(kNovo);
  ComboRomaneio->SetItemIndex(0);
  HabilitaDadosRomaneio(false);
  AtualizaPedidosExpedidos();
}

// --- Transport lookups ----------------------------------------------------------------------

bool MontagemRomaneio::EmEdicao() const {
  // The exit handlers below do nothing unless this is true, so passing through the fields of a
  // header that is only shown neither queries the database nor changes it.
  return Q_RomaneioTMP.State() == DataSetState::Edit ||
         Q_RomaneioTMP.State() == DataSetState::Insert;
}

void MontagemRomaneio::PoeCabecalho(const char* campo, const Variant& v) {
  // An equal value is not written again, which spares the field a change when nothing is new.
  if (!(Q_RomaneioTMP.FieldByName(campo).Value() == v))
    Q_RomaneioTMP.FieldByName(campo).SetValue(v);
}

// Common search for the vehicle and employee codes. The header is put into edit first, because the
// exit handler ignores it otherwise. The chosen code is set by the program, so the handler is then
// called directly to fill the name and run its checks. Without a choice the old code stays.
void MontagemRomaneio::Pesquisa(ui::DBEdit* edit, const std::string& sql, const char* campo,
                                void (MontagemRomaneio::*saida)()) {
  if (!Q_RomaneioTMP.Active() || Q_RomaneioTMP.IsEmpty()) return;
  if (!EmEdicao()) Q_RomaneioTMP.Edit();
  edit->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, &f_);
  PesquisaArgs a;
  a.SQL = sql;
  // Counted from 1: the code is expected in the second column of the statement.
  a.ResultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  PoeCabecalho(campo, v);
  (this->*saida)();
}

// Follows the same steps as Pesquisa, but with a dialog that searches by words through
// :wordsearch, so it prepares its own query.
void MontagemRomaneio::b_transportadoraClick() {
  if (!Q_RomaneioTMP.Active() || Q_RomaneioTMP.IsEmpty()) return;
  if (!EmEdicao()) Q_RomaneioTMP.Edit();
  DBEdit2->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, &f_);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG#4407*/ T.RAZAO_SOCIAL \"Razão Social\", T.SEQUENCIAL_TRANSPORTADORA "
      "\"Código\" FROM KAPRO_VEN.TRANSPORTADORA T INNER JOIN KAPRO_VEN.V_ENTIDADE E ON "
      "E.ID_ENTIDADE = T.ID_ENTIDADE WHERE T.RAZAO_SOCIAL LIKE :wordsearch ORDER BY 1");
  // The second column of the statement above, the code; the first one is the name shown to the
  // user.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  PoeCabecalho("SEQUENCIAL_TRANSPORTADORA", v);
  DBEdit2Exit();
}

void MontagemRomaneio::b_veiculoClick() {
  Pesquisa(DBEdit7, romaneio::kSqlPesquisaVeiculo, "CODIGO_VEICULO",
           &MontagemRomaneio::DBEdit7Exit);
}
void MontagemRomaneio::b_motoristaClick() {
  Pesquisa(DBEdit8, romaneio::kSqlPesquisaFuncionario, "CODIGO_MOTORISTA",
           &MontagemRomaneio::DBEdit8Exit);
}
void MontagemRomaneio::b_entregadorClick() {
  Pesquisa(DBEdit9, romaneio::kSqlPesquisaFuncionario, "CODIGO_ENTREGADOR",
           &MontagemRomaneio::DBEdit9Exit);
}
void MontagemRomaneio::b_entregador2Click() {
  Pesquisa(DBE_Entregador2, romaneio::kSqlPesquisaFuncionario, "CODIGO_ENTREGADOR2",
           &MontagemRomaneio::DBE_Entregador2Exit);
}

void MontagemRomaneio::DBEdit2Exit() {
  if (!EmEdicao()) return;
  data::MemTable& r = Q_RomaneioTMP;
  // Both start as null, so an empty or unknown code clears the name in the header and in the label
  // below.
  Variant nome, entidade;
  if (!r.FieldByName("SEQUENCIAL_TRANSPORTADORA").IsNull()) {
    auto st = conn_.Prepare(
        "SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KAPRO_VEN.TRANSPORTADORA WHERE "
        "SEQUENCIAL_TRANSPORTADORA = :T");
    st->SetParam("T", r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value());
    st->Execute();
    if (st->Next()) {
      nome = st->Value(0);
      entidade = st->Value(1);
    }
  }
  PoeCabecalho("RAZAO_SOCIAL", nome);
  // The CT-e link belongs to the carrier, so it goes away together with it.
  if (nome.IsNullOrEmpty()) PoeCabecalho("ID_CTE_PEDIDO", Variant::Null());
  lblTransportadora->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  // An inactive carrier is refused after its name has been shown, so the user sees which one the
  // message is about.
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(conn_, entidade.AsFloat()) == 0) {
    ui::MessageDlg(
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

// Checks the vehicle and fills in what is known about it: description, load capacity, usual crew
// and plate. Crew and plate are proposals, and they do not replace what the header already has.
void MontagemRomaneio::DBEdit7Exit() {
  if (!EmEdicao()) return;
  data::MemTable& r = Q_RomaneioTMP;
  if (r.FieldByName("CODIGO_VEICULO").IsNull()) {
    PoeCabecalho("VEICULO_DESCRICAO", Variant::Null());
    lblVeiculo->setText("");
    return;
  }
  const double veiculo = std::trunc(Num(r.FieldByName("CODIGO_VEICULO")));
  // The plate of the trailer is preferred; the vehicle's own plate is used when there is none.
  auto v = conn_.Prepare(
      "SELECT /*PRG#4407*/ SUBSTR(DESCRICAO_EQUIPAMENTO, 1, 30), CAPACIDADE_CARGA, "
      "ATIVO_INATIVO, NVL(PLACA_CARRETA, PLACA), UF_PLACA FROM KAPRO_FRO.EQUIPAMENTO WHERE "
      "CODIGO_EQUIPAMENTO = :V");
  v->SetParam("V", Variant(veiculo));
  v->Execute();
  const bool existe = v->Next();
  const Variant descricao = existe ? v->Value(0) : Variant::Null();
  const Variant capacidade = existe ? v->Value(1) : Variant::Null();
  const std::string ativo = existe ? v->AsString(2) : std::string();
  const Variant placa = existe ? v->Value(3) : Variant::Null();
  const Variant uf = existe ? v->Value(4) : Variant::Null();
  // The values were copied to locals, so the statement can be closed before any message or further
  // query.
  v->Close();
  // The checks and the copy to the header run when the code differs from the last one handled.
  // Leaving the field again with the same vehicle does not repeat them.
  if (veiculo != vCodigoVeiculoOld) {
    vCodigoVeiculoOld = veiculo;
    if (!existe) {
      // Nothing of the vehicle it replaced stays beside it.
      PoeCabecalho("VEICULO_DESCRICAO", Variant::Null());
      lblVeiculo->setText("");
      Aviso("Atenção! Veículo não localizado. Verifique!");
      Abort();
    }
    if (ativo != "A") {
      Aviso("Atenção! Veículo encontra-se Inativo no sistema. Verifique!");
      Abort();
    }
    PoeCabecalho("VEICULO_DESCRICAO", descricao);
    PoeCabecalho("CAPACIDADE_CARGA", capacidade);
  }
  lblVeiculo->setText(
      QString::fromStdString(descricao.IsNullOrEmpty() ? "" : descricao.AsString()));
  // Both must be empty: once either a driver or a deliverer is set, the usual crew is not
  // proposed.
  if (r.FieldByName("CODIGO_MOTORISTA").IsNull() && r.FieldByName("CODIGO_ENTREGADOR").IsNull()) {
    // The vehicle's usual crew.
    auto e = conn_.Prepare(
        "SELECT NVL((SELECT F.CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO F WHERE "
        "F.CODIGO_FUNCIONARIO = P.CODIGO_MOTORISTA), 0), NVL((SELECT F.CODIGO_FUNCIONARIO FROM "
        "KAPRO_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = P.CODIGO_ENTREGADOR), 0) FROM "
        "KAPRO_VEN.PARAMETRO_EQUIPAMENTO P WHERE P.CODIGO_EQUIPAMENTO = :V");
    e->SetParam("V", Variant(veiculo));
    e->Execute();
    double motorista = 0, entregador = 0;
    if (e->Next()) {
      motorista = e->AsFloat(0);
      entregador = e->AsFloat(1);
    }
    e->Close();
    if (motorista > 0) {
      PoeCabecalho("CODIGO_MOTORISTA", Variant(motorista));
      // The code was set by the program, so the exit handler is called by hand to bring the name.
      // It also refuses an inactive person, and in that case the deliverer and the plate are not
      // filled.
      DBEdit8Exit();
    }
    if (entregador > 0) {
      PoeCabecalho("CODIGO_ENTREGADOR", Variant(entregador));
      DBEdit9Exit();
    }
  }
  // State and plate are set as a pair, so the state always belongs to the plate beside it.
  if (r.FieldByName("PLACA_VEICULO").IsNull() && !placa.IsNullOrEmpty()) {
    PoeCabecalho("PLACA_VEICULO", placa);
    PoeCabecalho("UF_PLACA", uf);
  }
}

// Shared by the driver and the two deliverers. Fills the name column and the label from the code,
// clears both when the code is empty or unknown, and refuses an inactive person with the message
// given by the caller.
void MontagemRomaneio::SaidaFuncionario(const char* campo, const char* nome, ui::Label* rotulo,
                                        const char* inativo) {
  if (!EmEdicao()) return;
  data::MemTable& r = Q_RomaneioTMP;
  Variant valor, entidade;
  if (!r.FieldByName(campo).IsNull()) {
    auto st = conn_.Prepare(
        "SELECT NOME, ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :C");
    st->SetParam("C", r.FieldByName(campo).Value());
    st->Execute();
    if (st->Next()) {
      valor = st->Value(0);
      entidade = st->Value(1);
    }
  }
  // Runs before the test for inactivity, so header and label agree with the code even when the
  // Abort() follows.
  PoeCabecalho(nome, valor);
  rotulo->setText(QString::fromStdString(valor.IsNullOrEmpty() ? "" : valor.AsString()));
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(conn_, entidade.AsFloat()) == 0) {
    ui::MessageDlg(inativo, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void MontagemRomaneio::DBEdit8Exit() {
  SaidaFuncionario("CODIGO_MOTORISTA", "MOTORISTA_NOME", lblMotorista,
                   "Atenção! Esse Motorista encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}
void MontagemRomaneio::DBEdit9Exit() {
  SaidaFuncionario("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", lblEntregador,
                   "Atenção! Esse Entregador 1 encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}
void MontagemRomaneio::DBE_Entregador2Exit() {
  SaidaFuncionario("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", lblEntregador2,
                   "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
}

}  // namespace kapro

namespace kapro {

namespace {

// The desk in front on `aba`, shown whatever the company's parameters hide: a hidden tab put in
// front would leave the tab bar over another page.
void NaAba(TF_Faturamento& f, ui::TabSheet* aba) {
  f.pgcPrincipal->setTabVisible(f.pgcPrincipal->indexOf(aba), true);
  f.pgcPrincipal->SetActivePage(aba);
}

// The desk opened on its Expedição tab with the order found, as the user types it.
const RegistraForm kExpedicao("TF_Faturamento_Expedicao", {"SEQUENCIAL_PEDIDO"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                const double pedido = ArgumentoNumero(a, "SEQUENCIAL_PEDIDO");
                                std::unique_ptr<TF_Faturamento> form(
                                    ui::CreateForm<TF_Faturamento>(conn));
                                TF_Faturamento* f = form.get();
                                // The work waits for the activation, when the desk is already on
                                // screen. The plain pointer is valid there because form lives
                                // until ShowModal returns.
                                f->OnActivate = [f, pedido] {
                                  NaAba(*f, f->tbsExpedicao);
                                  MontagemRomaneio& m = *f->Montagem();
                                  m.edtPedidoExpedicao->SetText(FormatFloat("0", pedido));
                                  // Pressing the button runs the search with the same checks and
                                  // warnings as for a typed number.
                                  m.btnLocalizaPedidos->Click();
                                };
                                form->ShowModal();
                              });

// The desk opened on its Romaneio tab with the load list ROMANEIO taken up (0: a new one).
const RegistraForm kRomaneio(
    "TF_Faturamento_Romaneio", {"ROMANEIO"}, [](db::Connection& conn, const ArgumentosForm& a) {
      const double romaneio = ArgumentoNumero(a, "ROMANEIO");
      std::unique_ptr<TF_Faturamento> form(ui::CreateForm<TF_Faturamento>(conn));
      TF_Faturamento* f = form.get();
      f->OnActivate = [f, romaneio] {
        NaAba(*f, f->tbsRomaneio);
        MontagemRomaneio& m = *f->Montagem();
        // Must come first: it fills the combo that the loop below searches.
        m.EntraRomaneio();
        // The entries begin with the number, a blank and a bar. With the bar included, 12 finds
        // "12 | ..." but not "123 | ...". For 0 no entry fits, and the tab stays on "Novo".
        const QString numero = QString::fromStdString(FormatFloat("0", romaneio) + " |");
        for (int i = 1; i < m.ComboRomaneio->count(); ++i)
          if (m.ComboRomaneio->itemText(i).startsWith(numero)) {
            m.ComboRomaneio->SetItemIndex(i);
            // Setting the index from code does not load the list, so the handler is called here.
            m.ComboRomaneioCloseUp();
          }
      };
      form->ShowModal();
    });

}  // namespace

}  // namespace kapro
