/*
 * Leads a goods return through a set of pages laid over the open goods-return form, whose kind,
 * scope and weight-break box decide which page follows which. That form, reached through
 * Retorno(), holds the returned order, client, invoice, items and the return's id; the wizard adds
 * the reason, the order to abate and the number of the new order. B_GerarPedidoClick records the
 * return in one transaction, and atualiza_item then tells the later steps that it exists. Work
 * buttons enable the button that goes on, so enabled states and captions are part of the control
 * flow. Conclui ends a return as done, while Cancela deletes the recorded return and empties the
 * items. CarregaDevolucao fills the form from an order when the wizard is opened through the form
 * registry.
 */
#include "standalone/U_DevolucaoMercadoriaAssistente.h"

#include <QTabBar>

#include "sales/expedidos/U_ExportacaoProdutosExpedidos.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_Form.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/stored_proc.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/instructions/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "sales/pedido_cabecalho.h"
#include "standalone/U_DevolucaoDigitacaoPedido.h"
#include "standalone/U_MotivoDevolucao.h"
#include "standalone/pedido_devolucao.h"

namespace kapro::avulsa {

namespace {

// These captions double as state: SpeedButton2Click, SpeedButton3Click and SpeedButton42Click
// compare their button's caption with kConcluir to choose between finishing and going on. Writing
// the finishing caption in any other spelling, the ampersand included, would turn a finishing
// click into another step.
constexpr const char* kConcluir = "&Concluir";
constexpr const char* kAvancar = "&Avançar >";

// Null and empty both read as 0, so a caller cannot tell them from a stored zero. The checks below
// rely on this and take 0 as "none", as with a region or a sales team.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Null reads as empty text, so a comparison such as the category's operation with "B" is simply
// false when there is no value.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Blank or non-numeric text gives 0, which both exit checks take as "nothing informed". An edit
// holding "12" gives 12; one holding "abc" gives 0.
double NumeroEdit(const ui::Edit* e) {
  return StrToFloatDef(RetiraEspacos(e->Text()), 0);
}

// Gives the caption back as it was set, so that it can be compared with the constants above.
std::string Legenda(const ui::SpeedButton* b) {
  return b->text().toStdString();
}

void Legenda(ui::SpeedButton* b, const std::string& texto) {
  b->setText(QString::fromStdString(texto));
}

void Habilita(std::initializer_list<ui::SpeedButton*> botoes, bool sim) {
  for (ui::SpeedButton* b : botoes) b->setEnabled(sim);
}

// Orders of the client and representative that still have an unpaid receivable title.
const char* const kSqlValidaPedido =
    "SELECT P.SEQUENCIAL_PEDIDO AS \"Pedido\", P.CODIGO_EMPRESA AS \"Empresa\", "
    "P.SEQUENCIAL_ROMANEIO AS \"Romaneio\", P.DATA_EMISSAO AS \"Emissão\" "
    "FROM KAPRO_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE "
    "AND P.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE "
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "R.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "AND T.DATA_BAIXA IS NULL)";

// One order that is not cancelled, with the descriptions its entry shows.
const char* const kSqlPedido =
    "SELECT /* PRG #5123 */ P.*, TRUNC(P.DATA_EMISSAO) AS EMISSAO, RV.NOME AS REGIAO_VENDA, "
    "EM.RAZAO_SOCIAL, EC.FANTASIA AS NOME_FANTASIA_CLIENTE, C.RAZAO_SOCIAL AS "
    "RAZAO_SOCIAL_CLIENTE, ER.FANTASIA AS NOME_FANTASIA_REPRESENTANTE, T.NUMERO_TABELA, "
    "T.DESCRICAO AS DESCRICAO_TABELA_PRECO, (SELECT MIN(X.SEQUENCIAL_TABELA_PRECO) FROM "
    "KAPRO_FIN.CLIENTE_TABELA_PRECO X WHERE X.CODIGO_CLIENTE = P.CODIGO_CLIENTE) AS "
    "TABELA_CLIENTE, CP.DESCRICAO AS DESCRICAO_CONDICAO_PAGAMENTO, ES.DESCRICAO AS "
    "DESCRICAO_ESPECIE_COBRANCA, G.DESCRICAO AS DESCRICAO_CATEGORIA, SC.DESCRICAO AS "
    "DESCRICAO_SECAO_COMERCIAL, EV.DESCRICAO AS DESCRICAO_EQUIPE_VENDA, (SELECT COUNT(*) FROM "
    "KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS QUANTIA_ITENS "
    "FROM KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = "
    "P.SEQUENCIAL_REGIAO_VENDA LEFT JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = "
    "P.CODIGO_EMPRESA LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE LEFT "
    "JOIN KAPRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE LEFT JOIN "
    "KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE LEFT JOIN "
    "KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE LEFT JOIN KAPRO_VEN.TABELA_PRECO T "
    "ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO LEFT JOIN "
    "KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "P.SEQUENCIAL_CONDICAO_PAGAMENTO LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA ES ON "
    "ES.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO G ON "
    "G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO LEFT JOIN "
    "KAPRO_VEN.SECAO_COMERCIAL SC ON SC.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL LEFT JOIN "
    "KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA WHERE "
    "P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(P.SITUACAO, 'A') <> 'C'";

// Shows a refusal of the order and aborts the post.
[[noreturn]] void Recusa(const std::string& mensagem, ui::MsgDlgType tipo) {
  ui::MessageDlg(mensagem, tipo, {ui::ModalResult::Ok});
  // Does not return, which is why the checks in Q_PedidoBeforePost can use a call of Recusa as
  // their way out, with no return after it.
  Abort();
}

}  // namespace

// The weight break wins over the kind: a re-billing with it gives "Q", not "R". Kinds without a
// case of their own, such as a plain return or a classification, go as "D". The letter is sent to
// the database package with the return and with each item, and B_InstrucaoClick later tests it for
// "O", so a new letter has to be known in both places.
std::string CodigoTipoDevolucao(int tipo, bool quebraPeso) {
  if (quebraPeso) return "Q";
  switch (tipo) {
    case kRefaturamento:
      return "R";
    case kBonificacao:
    case kRetornoBonificacao:
      return "B";
    case kAbatimentoOutraVenda:
      return "O";
    default:
      return "D";
  }
}

// Builds the pages first, then ties the buttons to their steps, and last sets the SQL and events
// of the queries. Buttons have to exist before the wiring, since the lambdas and liga take the
// pointers as they are at that moment or read the members later.
TF_DevolucaoMercadoriaAssistente::TF_DevolucaoMercadoriaAssistente(db::Connection& conn,
                                                                   QWidget* owner)
    : ui::Form(owner),
      Q_ValidaPedido(&conn),
      Q_PedidoAgrupado(&conn),
      Q_Verifica_Categoria(&conn),
      Q_Pedido(&conn),
      conn_(conn) {
  setObjectName("F_DevolucaoMercadoriaAssistente");
  SetCaption("Assistente - Devolução Mercadoria");
  setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint);
  resize(560, 330);
  PageControl1 = new ui::PageControl("PageControl1", this);
  // With the tab bar hidden the user cannot pick a page, so pages change through the buttons and
  // their enabled states keep the order of the steps.
  PageControl1->tabBar()->hide();
  for (size_t i = 0; i < Pagina.size(); ++i) {
    Pagina[i] = PageControl1->AddPage("Pagina" + std::to_string(i), "Pagina" + std::to_string(i));
    Cancelar[i] = new ui::SpeedButton("Cancelar" + std::to_string(i), "&Cancelar", Pagina[i]);
    // Page 6 asks for the reason, normally before anything is recorded, so its cancel skips the
    // confirmation; the other pages ask first. The index is captured by value because the handler
    // runs long after the loop has ended.
    Cancelar[i]->OnClick = [this, i] { RunAction([this, i] { Cancela(i != 6); }); };
  }
  ui::Lay(this, ui::Column({ui::Grow(PageControl1)}));

  auto botao = [](ui::TabSheet* p, const char* nome, const std::string& legenda) {
    return new ui::SpeedButton(nome, legenda, p);
  };
  // One page: its lines of text, its command buttons and its navigation buttons, the cancel last.
  auto monta = [this](int i, std::initializer_list<const char*> linhas,
                      std::initializer_list<ui::Item> comandos,
                      std::initializer_list<ui::SpeedButton*> navegacao) {
    ui::TabSheet* p = Pagina[static_cast<size_t>(i)];
    // The cast is needed because addSpacing and addStretch belong to QBoxLayout and not to
    // QLayout. It holds as long as ui::Column and ui::Row return box layouts.
    auto* coluna = static_cast<QBoxLayout*>(ui::Column({}));
    int n = 0;
    for (const char* l : linhas)
      coluna->addWidget(
          new ui::Label("Label" + std::to_string(i) + "_" + std::to_string(n++), l, p));
    coluna->addSpacing(12);
    coluna->addLayout(ui::Row(comandos));
    coluna->addStretch(1);
    // The leading stretch takes the free width and pushes the navigation buttons to the right
    // edge.
    auto* nav = static_cast<QBoxLayout*>(ui::Row({ui::Stretch()}));
    for (ui::SpeedButton* b : navegacao) nav->addWidget(b);
    nav->addWidget(Cancelar[static_cast<size_t>(i)]);
    coluna->addLayout(nav);
    ui::SetLayout(p, coluna);
  };

  // Page 0 records the return. Its forward button waits for atualiza_item, which
  // B_GerarPedidoClick sets once the commit has gone through.
  ui::TabSheet* p = Pagina[0];
  B_GerarPedido = botao(p, "B_GerarPedido", "&Atualiza Pedido Devolvido");
  SpeedButton1 = botao(p, "SpeedButton1", "< &Voltar");
  SpeedButton2 = botao(p, "SpeedButton2", kAvancar);
  monta(0,
        {"Clique no Botão Atualiza Pedido Devolvido para atualizar",
         "os Valores de Desconto e quantidade devolvida no ", "Pedido que está sendo devolvido.",
         "Clique em Avançar  para continuar, e Cancelar para encerrar."},
        {B_GerarPedido, ui::Stretch()}, {SpeedButton1, SpeedButton2});

  // Page 1 opens the instruction. SpeedButton3 finishes the wizard for most routes, but
  // SpeedButton2Click gives it the advancing caption for a bonus return, which still has page 7 to
  // go through.
  p = Pagina[1];
  B_Instrucao = botao(p, "B_Instrucao", "&Instrução");
  SpeedButton5 = botao(p, "SpeedButton5", "< &Voltar");
  SpeedButton3 = botao(p, "SpeedButton3", kConcluir);
  monta(1, {"Clique no Botão Instrução para realizar o a Concessão de ", "Abatimento."},
        {B_Instrucao, ui::Stretch()}, {SpeedButton5, SpeedButton3});

  p = Pagina[2];
  SpeedButton6 = botao(p, "SpeedButton6", "&Instrução");
  SpeedButton9 = botao(p, "SpeedButton9", "< &Voltar");
  SpeedButton7 = botao(p, "SpeedButton7", kAvancar);
  monta(2, {"Clique no Botão Instrução para realizar o a Devolução ", "Integral."},
        {SpeedButton6, ui::Stretch()}, {SpeedButton9, SpeedButton7});

  p = Pagina[3];
  B_BaixaTitulo = botao(p, "B_BaixaTitulo", "&Baixa Título");
  SpeedButton12 = botao(p, "SpeedButton12", "< &Voltar");
  SpeedButton10 = botao(p, "SpeedButton10", kConcluir);
  monta(3, {"Clique no Botão Baixa Título para efetuar a Baixa do(s) ", "Título(s)."},
        {B_BaixaTitulo, ui::Stretch()}, {SpeedButton12, SpeedButton10});

  p = Pagina[4];
  b_Pedido = botao(p, "b_Pedido", "&Gerar Pedido");
  SpeedButton16 = botao(p, "SpeedButton16", "< &Voltar");
  SpeedButton15 = botao(p, "SpeedButton15", kAvancar);
  monta(4,
        {"Clique no Botão Gerar Pedido para Gerar um Novo Pedido", "para os produtos devolvidos."},
        {b_Pedido, ui::Stretch()}, {SpeedButton16, SpeedButton15});

  // Page 5 serves two routes: the instructions-only kind starts here, and the abatement on another
  // sale arrives from page 0.
  p = Pagina[5];
  SpeedButton4 = botao(p, "SpeedButton4", "&Instrução");
  SpeedButton11 = botao(p, "SpeedButton11", "< &Voltar");
  SpeedButton8 = botao(p, "SpeedButton8", kConcluir);
  monta(5, {"Clique no Botão Instrução para realizar a Instrução desejada."},
        {SpeedButton4, ui::Stretch()}, {SpeedButton11, SpeedButton8});

  // Page 6 is where the wizard starts for every kind but the instructions-only one.
  p = Pagina[6];
  CurrencyEdit1 = ui::Chars(new ui::Edit("CurrencyEdit1", p), 8);
  // Without a validator any text can be typed; NumeroEdit turns what is not a number into 0, and
  // CurrencyEdit1Exit then asks for the reason again.
  CurrencyEdit1->setValidator(nullptr);
  SpeedButton17 = botao(p, "SpeedButton17", "");
  ui::SetGlyph(SpeedButton17, ui::Glyph::Search);
  SpeedButton21 = botao(p, "SpeedButton21", "Motivos");
  Label16 = new ui::Label("Label16", "", p);
  SpeedButton14 = botao(p, "SpeedButton14", "&Avançar>");
  Legenda(Cancelar[6], "&Cancelar");
  monta(6, {"Informe o motivo da Devolução:"},
        {ui::Caption("Label15", "Motivo"), CurrencyEdit1, SpeedButton17, SpeedButton21,
         ui::Grow(Label16)},
        {SpeedButton14});

  p = Pagina[7];
  SpeedButton20 = botao(p, "SpeedButton20", "&Título a Receber");
  SpeedButton19 = botao(p, "SpeedButton19", "< &Voltar");
  SpeedButton18 = botao(p, "SpeedButton18", kConcluir);
  monta(7, {"Clique no botão abaixo para lançar o Título a Receber:"},
        {SpeedButton20, ui::Stretch()}, {SpeedButton19, SpeedButton18});

  // Page 8 belongs to re-billing and comes after the new order has been entered, since the export
  // needs that order as its destination. Whether b_ExpManual shows is decided in
  // SpeedButton15Click, each time the page is entered from page 4.
  p = Pagina[8];
  SpeedButton22 = botao(p, "SpeedButton22", "Exportação dos Produtos Expedidos");
  b_ExpManual = botao(p, "b_ExpManual", "Exportação dos Produtos - Manual");
  SpeedButton24 = botao(p, "SpeedButton24", "< &Voltar");
  SpeedButton23 = botao(p, "SpeedButton23", kAvancar);
  monta(8,
        {"Se desejar tranportar os Produtos Expedidos do Pedido",
         "Devolvido para o Pedido a ser Refaturado, clique no", "botão abaixo."},
        {SpeedButton22, b_ExpManual, ui::Stretch()}, {SpeedButton24, SpeedButton23});

  // Page 9 is the classification's last page: either the instruction or the payable title enables
  // SpeedButton34 to finish.
  p = Pagina[9];
  SpeedButton33 = botao(p, "SpeedButton33", "&Instrução");
  SpeedButton37 = botao(p, "SpeedButton37", "&Título Pagar");
  SpeedButton35 = botao(p, "SpeedButton35", "< &Voltar");
  SpeedButton34 = botao(p, "SpeedButton34", kConcluir);
  monta(9,
        {"Clique no Botão Instrução para realizar a Concessão de ",
         "Abatimento, ou no Botão Titulo Pagar para fazer um ", "lançamento no valor do desconto."},
        {SpeedButton33, SpeedButton37, ui::Stretch()}, {SpeedButton35, SpeedButton34});

  p = Pagina[10];
  CurrencyEdit2 = ui::Chars(new ui::Edit("CurrencyEdit2", p), 10);
  // Read-only, so the number comes from the search button or F3, whose list holds just the orders
  // of the same client and representative with an unpaid title.
  CurrencyEdit2->SetReadOnly(true);
  SpeedButton38 = botao(p, "SpeedButton38", "");
  ui::SetGlyph(SpeedButton38, ui::Glyph::Search);
  SpeedButton40 = botao(p, "SpeedButton40", "< &Voltar");
  SpeedButton39 = botao(p, "SpeedButton39", kAvancar);
  monta(10, {"Informe o Pedido de Venda para Abatimento:"},
        {ui::Caption("Label20", "Pedido"), CurrencyEdit2, SpeedButton38, ui::Stretch()},
        {SpeedButton40, SpeedButton39});

  p = Pagina[11];
  cxRadioGroup1 = new ui::RadioGroup("cxRadioGroup1", "", p);
  // The order of the two items matters: SpeedButton42Click takes index 0 as the instruction and
  // anything else as the payable title.
  cxRadioGroup1->SetItems({"Instrução", "Título a Pagar"});
  cxRadioGroup1->SetItemIndex(0);
  SpeedButton43 = botao(p, "SpeedButton43", "< &Voltar");
  SpeedButton42 = botao(p, "SpeedButton42", kAvancar);
  monta(11, {}, {cxRadioGroup1, ui::Stretch()}, {SpeedButton43, SpeedButton42});

  // liga ties a button to a member handler and vai to a short lambda. Both capture their step by
  // value, because the parameters are gone by the time the button is clicked.
  auto liga = [this](ui::SpeedButton* b, void (TF_DevolucaoMercadoriaAssistente::*h)()) {
    b->OnClick = [this, h] { RunAction([this, h] { (this->*h)(); }); };
  };
  auto vai = [this](ui::SpeedButton* b, std::function<void()> passo) {
    b->OnClick = [this, passo] { RunAction(passo); };
  };
  liga(B_GerarPedido, &TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick);
  vai(SpeedButton1, [this] { VaiPara(6); });
  liga(SpeedButton2, &TF_DevolucaoMercadoriaAssistente::SpeedButton2Click);
  for (ui::SpeedButton* b : {B_Instrucao, SpeedButton4, SpeedButton33})
    liga(b, &TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick);
  for (ui::SpeedButton* b : {SpeedButton5, SpeedButton11, SpeedButton35})
    liga(b, &TF_DevolucaoMercadoriaAssistente::VoltaInstrucao);
  liga(SpeedButton3, &TF_DevolucaoMercadoriaAssistente::SpeedButton3Click);
  liga(SpeedButton6, &TF_DevolucaoMercadoriaAssistente::SpeedButton6Click);
  // The settlement page opens with its finish button locked; B_BaixaTituloClick unlocks it.
  vai(SpeedButton7, [this] {
    VaiPara(3);
    SpeedButton12->setEnabled(true);
    SpeedButton10->setEnabled(false);
  });
  // Goes back to the page that fits the kind: a whole re-billing to page 4, a whole plain return
  // to page 0. Any other combination stays where it is.
  vai(SpeedButton9, [this] {
    if (Integral() && Tipo() == kRefaturamento) VaiPara(4);
    if (Integral() && Tipo() == kDevolucao) VaiPara(0);
  });
  liga(B_BaixaTitulo, &TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick);
  vai(SpeedButton12, [this] { VaiPara(2); });
  // These four buttons do no check of their own. They rely on being disabled until the step of
  // their page has run: settlement for SpeedButton10, receivable title for SpeedButton18,
  // instruction for SpeedButton8, and instruction or payable title for SpeedButton34.
  for (ui::SpeedButton* b : {SpeedButton10, SpeedButton18, SpeedButton34, SpeedButton8})
    vai(b, [this] { Conclui(); });
  liga(b_Pedido, &TF_DevolucaoMercadoriaAssistente::b_PedidoClick);
  vai(SpeedButton16, [this] {
    if (Tipo() == kRefaturamento) VaiPara(0);
  });
  liga(SpeedButton15, &TF_DevolucaoMercadoriaAssistente::SpeedButton15Click);
  liga(SpeedButton17, &TF_DevolucaoMercadoriaAssistente::SpeedButton17Click);
  liga(SpeedButton21, &TF_DevolucaoMercadoriaAssistente::SpeedButton21Click);
  liga(SpeedButton14, &TF_DevolucaoMercadoriaAssistente::SpeedButton14Click);
  liga(SpeedButton20, &TF_DevolucaoMercadoriaAssistente::SpeedButton20Click);
  // Going back locks SpeedButton3 again, so the instruction has to be opened once more before page
  // 7 can be reached.
  vai(SpeedButton19, [this] {
    VaiPara(1);
    SpeedButton5->setEnabled(true);
    SpeedButton3->setEnabled(false);
  });
  liga(SpeedButton22, &TF_DevolucaoMercadoriaAssistente::SpeedButton22Click);
  liga(b_ExpManual, &TF_DevolucaoMercadoriaAssistente::b_ExpManualClick);
  // Page 11 is entered with all its buttons enabled, because SpeedButton42Click may have disabled
  // SpeedButton43 on an earlier pass.
  vai(SpeedButton23, [this] {
    VaiPara(11);
    Habilita({SpeedButton43, SpeedButton42, Cancelar[11]}, true);
  });
  // The new order has already been entered by now, so page 4 reopens with its way back closed and
  // its forward button ready.
  vai(SpeedButton24, [this] {
    VaiPara(4);
    SpeedButton16->setEnabled(false);
    SpeedButton15->setEnabled(true);
  });
  liga(SpeedButton37, &TF_DevolucaoMercadoriaAssistente::SpeedButton37Click);
  liga(SpeedButton38, &TF_DevolucaoMercadoriaAssistente::SpeedButton38Click);
  vai(SpeedButton40, [this] { VaiPara(6); });
  // From the order to abate the route joins the common one at page 0, where the return still has
  // to be recorded before SpeedButton2 opens.
  vai(SpeedButton39, [this] {
    VaiPara(0);
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(false);
  });
  liga(SpeedButton42, &TF_DevolucaoMercadoriaAssistente::SpeedButton42Click);
  vai(SpeedButton43, [this] { VaiPara(8); });

  CurrencyEdit1->OnExit = [this] { RunAction([this] { CurrencyEdit1Exit(); }); };
  AoTeclar(
      CurrencyEdit1, [this] { SpeedButton17Click(); }, [this] { CurrencyEdit1Exit(); });
  CurrencyEdit2->OnExit = [this] { RunAction([this] { CurrencyEdit2Exit(); }); };
  AoTeclar(
      CurrencyEdit2, [this] { SpeedButton38Click(); }, [this] { CurrencyEdit2Exit(); });

  // The check of one order is the search's own statement with one more condition, so the list and
  // the check accept the same orders. A change of the rule belongs in kSqlValidaPedido, where it
  // reaches both.
  Q_ValidaPedido.SQL.SetText(std::string(kSqlValidaPedido) +
                             " AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
  // From an order that was split out of a distribution this finds the distribution's own order and
  // its invoice, provided that order has a receivable title linked to it. PedidoAgrupado reads the
  // first row, so the ORDER BY makes the lowest invoice key win when there are several.
  Q_PedidoAgrupado.SQL.SetText(
      "SELECT D.SEQUENCIAL_PEDIDO, N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.VALOR_TOTAL "
      "FROM KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I INNER JOIN KAPRO_VEN.DISTRIBUICAO_PEDIDO D ON "
      "D.ID_DISTRIBUICAO_PEDIDO = I.ID_DISTRIBUICAO_PEDIDO INNER JOIN KAPRO_MAT.NOTA_SAIDA N ON "
      "N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
      "AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE "
      "R.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO) ORDER BY N.SEQUENCIAL_NOTA_SAIDA");
  Q_Verifica_Categoria.SQL.SetText(
      "SELECT C.DESCRICAO, C.OPERACAO AS OPERACAO_CATEGORIA FROM KAPRO_VEN.PEDIDO P "
      "INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
  Q_Pedido.SQL.SetText(kSqlPedido);
  // kSqlPedido joins many tables, so the writing is left to the statements of UPD_Pedido, which
  // touch PEDIDO alone. Joined columns such as NUMERO_TABELA or DESCRICAO_EQUIPE_VENDA can be set
  // on the row for display, but none of those statements saves them.
  Q_Pedido.SetCachedUpdates(true);
  Q_Pedido.SetUpdateObject(&UPD_Pedido);
  // Blank discounts are stored as 0 and a blank client order number as 'S/N'. Each marker is
  // filled from the field of the same name in Q_Pedido, so a column added here must also come out
  // of kSqlPedido.
  UPD_Pedido.InsertSQL.SetText(
      "INSERT INTO /* PRG #5123 */ KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, "
      "CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
      "CODIGO_ENTIDADE_CLIENTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "CODIGO_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE, CODIGO_ENTIDADE_REPRESENTANTE, "
      "DATA_CHEGADA, DESCONTO_PROMOCIONAL, DESCONTO_DUPLICATA, DESCONTO_ESPECIAL, PEDIDO_CLIENTE, "
      "OBSERVACAO, OBSERVACAO_NOTA, USUARIO_DIGITACAO, FORMA_PEDIDO, ID_ESPECIE_COBRANCA, "
      "SITUACAO, "
      "MERCADO, ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO, DATA_ENTREGA, "
      "ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, PERCENTUAL_FATURAMENTO, "
      "PERCENTUAL_RECEBIMENTO) VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, "
      ":DATA_EMISSAO, :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_CLIENTE, :CODIGO_ENTIDADE_CLIENTE, "
      ":SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CONDICAO_PAGAMENTO, "
      ":CODIGO_REPRESENTANTE, :CODIGO_ENTIDADE_REPRESENTANTE, :DATA_CHEGADA, "
      "NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_DUPLICATA, 0), NVL(:DESCONTO_ESPECIAL, 0), "
      "NVL(:PEDIDO_CLIENTE, 'S/N'), :OBSERVACAO, :OBSERVACAO_NOTA, :USUARIO_DIGITACAO, "
      ":FORMA_PEDIDO, :ID_ESPECIE_COBRANCA, :SITUACAO, :MERCADO, :ORDEM_CARREGAMENTO, "
      ":SEQUENCIAL_REGIAO_VENDA, :DATA_CANCELAMENTO, :DATA_ENTREGA, :ID_SECAO_COMERCIAL, "
      ":ID_EQUIPE_VENDA, :CODIGO_EQUIPE_VENDA, :PERCENTUAL_FATURAMENTO, :PERCENTUAL_RECEBIMENTO)");
  // The order's number, company, situation, loading order and the two percentages are written by
  // the insert and left out here, so changing them on an existing order does not reach the table.
  // The freight value is the opposite case: it is written here and not by the insert. The OLD_
  // marker finds the row by the key it had before the edit.
  UPD_Pedido.ModifySQL.SetText(
      "UPDATE /* PRG #5123 */ KAPRO_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO, "
      "SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = "
      ":CODIGO_CLIENTE, CODIGO_ENTIDADE_CLIENTE = :CODIGO_ENTIDADE_CLIENTE, "
      "SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO = "
      ":SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO, "
      "CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, CODIGO_ENTIDADE_REPRESENTANTE = "
      ":CODIGO_ENTIDADE_REPRESENTANTE, DATA_CHEGADA = :DATA_CHEGADA, DESCONTO_PROMOCIONAL = "
      "NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), "
      "DESCONTO_ESPECIAL = NVL(:DESCONTO_ESPECIAL, 0), PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, "
      "'S/N'), OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA, USUARIO_DIGITACAO = "
      ":USUARIO_DIGITACAO, FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = "
      ":ID_ESPECIE_COBRANCA, MERCADO = NVL(:MERCADO, 'I'), SEQUENCIAL_REGIAO_VENDA = "
      ":SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO = :DATA_CANCELAMENTO, DATA_ENTREGA = "
      ":DATA_ENTREGA, ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA = "
      ":ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA, VALOR_FRETE = :VALOR_FRETE "
      "WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
  UPD_Pedido.DeleteSQL.SetText(
      "DELETE FROM /* PRG #5123 */ KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
      ":OLD_SEQUENCIAL_PEDIDO");
  // The defaults and the save checks hang on the query and not on a form, so they run for the
  // order-entry form as well, which inserts and posts through this same Q_Pedido.
  Q_Pedido.AfterInsert = [this](data::DataSet&) { Q_PedidoAfterInsert(); };
  Q_Pedido.BeforePost = [this](data::DataSet&) { Q_PedidoBeforePost(); };
  OnShow = [this] { FormShow(); };
}

// Both steps run in the destructor's body, while the queries and buttons that the event lambdas
// reach still exist; after the body the members themselves are destroyed.
TF_DevolucaoMercadoriaAssistente::~TF_DevolucaoMercadoriaAssistente() {
  Q_Pedido.Close();
  DestroyControls();
}

// Nearly every step goes through here, so the goods-return form has to outlive the wizard. Without
// an open form the step ends with an exception and no null pointer is followed.
TF_DevolucaoMercadoria& TF_DevolucaoMercadoriaAssistente::Retorno() const {
  if (F_DevolucaoMercadoria == nullptr) throw Exception("Devolução de Produtos não está aberta.");
  return *F_DevolucaoMercadoria;
}

// Read from the form each time and not kept, so the kind is whatever the radio group shows now.
// The group's items must stand in the order of the kind constants, because the index is compared
// with them directly.
int TF_DevolucaoMercadoriaAssistente::Tipo() const {
  return Retorno().RadiveRadioGroup1->ItemIndex();
}

// Index 1 is the whole return; any other index, no choice included, counts as partial.
bool TF_DevolucaoMercadoriaAssistente::Integral() const {
  return Retorno().RadiveRadioGroup2->ItemIndex() == 1;
}

bool TF_DevolucaoMercadoriaAssistente::QuebraPeso() const {
  return Retorno().CheckBox1->isChecked();
}

int TF_DevolucaoMercadoriaAssistente::PaginaAtual() const {
  for (size_t i = 0; i < Pagina.size(); ++i)
    if (PageControl1->ActivePage() == Pagina[i]) return static_cast<int>(i);
  return -1;
}

// Changes the page and nothing else: the caller sets the enabled states that the new page needs.
// The index is not checked, so it must be one of the pages built in the constructor, 0 to 11.
void TF_DevolucaoMercadoriaAssistente::VaiPara(int pagina) {
  PageControl1->SetActivePage(Pagina[static_cast<size_t>(pagina)]);
}

// devolucao_concluida tells a finished wizard from a cancelled one, for which Cancela sets it to
// false. It is set before Close, so the form already holds the outcome when the wizard goes away.
void TF_DevolucaoMercadoriaAssistente::Conclui() {
  Retorno().devolucao_concluida = true;
  Close();
}

// F3 opens the field's search. Enter runs the exit check by hand, since the key does not itself
// move the focus out of the field; both the main and the keypad Enter count.
void TF_DevolucaoMercadoriaAssistente::AoTeclar(ui::Edit* edit,
                                                const std::function<void()>& pesquisa,
                                                const std::function<void()>& confere) {
  edit->OnKeyDown = [this, pesquisa, confere](int& key, int) {
    if (key == Qt::Key_F3) RunAction(pesquisa);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) RunAction(confere);
  };
}

// Puts the wizard back to its starting state each time it is shown. The captions are restored too,
// because a caption left at the finishing text from an earlier run would make the first click end
// the wizard.
void TF_DevolucaoMercadoriaAssistente::FormShow() {
  sequencial_pedido_abatimento = 0;
  atualiza_item = false;
  B_GerarPedido->setEnabled(true);
  Legenda(SpeedButton2, kAvancar);
  Legenda(SpeedButton3, kConcluir);
  Legenda(SpeedButton42, kAvancar);
  CurrencyEdit1->SetText("0");
  CurrencyEdit2->SetText("0");
  Label16->setText("");
  // The instructions-only kind records no return, so it needs no reason and starts at the
  // instruction page with no way back. Its finish button opens after B_InstrucaoClick.
  if (Tipo() == kInstrucoes) {
    VaiPara(5);
    Habilita({SpeedButton11, SpeedButton8}, false);
    SpeedButton4->setEnabled(true);
  } else {
    VaiPara(6);
    SpeedButton14->setEnabled(false);
  }
  SpeedButton1->setEnabled(false);
  Retorno().assistente_em_uso = 1;
}

// A nonzero code fetches its description for Label16 and enables the forward button. Zero, which
// also stands for blank or non-numeric text, clears the label, locks the button and asks again.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1Exit() {
  const double motivo = NumeroEdit(CurrencyEdit1);
  if (motivo != 0) {
    Label16->setText(QString::fromStdString(
        Texto(BuscaValorCampo(conn_, "KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA", "DESCRICAO",
                              "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "", Variant(motivo)))));
    SpeedButton14->setEnabled(true);
    return;
  }
  Label16->setText("");
  SpeedButton14->setEnabled(false);
  ui::MessageDlg("É necessário informar o motivo da Devolução! ", ui::MsgDlgType::Information,
                 {ui::ModalResult::Ok});
  // The focus goes back only when the edit is visible, as the exit can also come from the page
  // being hidden.
  if (CurrencyEdit1->isVisible()) CurrencyEdit1->setFocus();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton17Click() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT codigo_motivo_devolucao_venda \"Código\", descricao \"Descrição\" "
      "FROM kapro_ven.motivo_devolucao_venda";
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  CurrencyEdit1->SetText(FormatFloat("0", escolhido.AsFloat()));
  // Setting the text does not count as leaving the field, so the check is called by hand to show
  // the description and open the way forward.
  CurrencyEdit1Exit();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton21Click() {
  TF_MotivoDevolucao f(conn_, this);
  f.ShowModal();
}

// The abatement on another sale first goes to page 10 for the order to abate; the
// instructions-only and the rejected return do not move from here. The others go to page 0, where
// forward is open just when the return has already been recorded.
void TF_DevolucaoMercadoriaAssistente::SpeedButton14Click() {
  switch (Tipo()) {
    case kAbatimentoOutraVenda:
      VaiPara(10);
      SpeedButton39->setEnabled(false);
      Habilita({SpeedButton40, Cancelar[10]}, true);
      break;
    case kInstrucoes:
    case kDevolucaoRejeitada:
      break;
    default:
      VaiPara(0);
      SpeedButton1->setEnabled(true);
      SpeedButton2->setEnabled(atualiza_item);
  }
}

// Looked up from the returned order at each call and shared by the search and the check of the
// order to abate, so both filter by the same representative.
double TF_DevolucaoMercadoriaAssistente::RepresentanteDevolvido() const {
  return Numero(BuscaValorCampo(conn_, "KAPRO_VEN.PEDIDO", "CODIGO_REPRESENTANTE",
                                "SEQUENCIAL_PEDIDO", "", Variant(Retorno().pedido_devolvido)));
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton38Click() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  // Client and representative are keys read from the database.
  a.SQL = std::string(kSqlValidaPedido);
  // The dialog receives finished SQL, so the two markers are replaced by their values. The lengths
  // are those of the markers with their colon: 15 for ":CODIGO_CLIENTE" and 21 for
  // ":CODIGO_REPRESENTANTE". Renaming a marker in kSqlValidaPedido means changing both the text
  // and the length here; a marker that is not found makes replace throw.
  a.SQL.replace(a.SQL.find(":CODIGO_CLIENTE"), 15,
                FormatFloat("0", Retorno().codigo_cliente_devolucao));
  a.SQL.replace(a.SQL.find(":CODIGO_REPRESENTANTE"), 21,
                FormatFloat("0", RepresentanteDevolvido()));
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  CurrencyEdit2->SetText(FormatFloat("0", escolhido.AsFloat()));
  CurrencyEdit2Exit();
}

// Confirms the chosen order against the database and keeps it in sequencial_pedido_abatimento. An
// order that does not qualify sets the member back to 0 and locks the forward button; a zero or
// negative number leaves everything as it was.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2Exit() {
  const double abatimento = NumeroEdit(CurrencyEdit2);
  if (abatimento <= 0) return;
  Q_ValidaPedido.Close();
  Q_ValidaPedido.ParamByName("CODIGO_CLIENTE").SetAsFloat(Retorno().codigo_cliente_devolucao);
  Q_ValidaPedido.ParamByName("CODIGO_REPRESENTANTE").SetValue(Variant(RepresentanteDevolvido()));
  Q_ValidaPedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(abatimento);
  Q_ValidaPedido.Open();
  const bool valido = !Q_ValidaPedido.IsEmpty();
  sequencial_pedido_abatimento = valido ? abatimento : 0;
  SpeedButton39->setEnabled(valido);
}

// Gives a column of the distribution's order when the returned order is part of one, otherwise the
// value passed in. With returned order 100 and a distribution order 250, asking for
// SEQUENCIAL_PEDIDO gives 250; if the order is not grouped or the query finds no row it gives 100.
// A null column in a found row gives 0, not the default. The column name must be one that
// Q_PedidoAgrupado selects.
double TF_DevolucaoMercadoriaAssistente::PedidoAgrupado(const char* coluna, double padrao) {
  if (!Retorno().pedido_agrupado) return padrao;
  Q_PedidoAgrupado.Close();
  Q_PedidoAgrupado.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(Retorno().pedido_devolvido);
  Q_PedidoAgrupado.Open();
  if (Q_PedidoAgrupado.IsEmpty()) return padrao;
  return Numero(Q_PedidoAgrupado.FieldByName(coluna).Value());
}

void TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick() {
  // A return that has been recorded is not recorded again; Cancela clears the flag after deleting
  // it.
  if (atualiza_item) return;
  if (ui::MessageDlg("Confirma atualização do pedido? ", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  TF_DevolucaoMercadoria& r = Retorno();
  try {
    // Kept in a member because B_InstrucaoClick reads it later to decide whose titles the
    // instruction is for.
    tipo_devolucao = CodigoTipoDevolucao(Tipo(), QuebraPeso());
    const double motivo = NumeroEdit(CurrencyEdit1);
    // In the wizard 0 means that there is no order to abate; the database gets null for it.
    const Variant abatimento =
        sequencial_pedido_abatimento != 0 ? Variant(sequencial_pedido_abatimento) : Variant::Null();
    // For a grouped order the invoice is the one of the distribution's order, not the one found
    // for the returned order itself.
    const double nota = PedidoAgrupado("SEQUENCIAL_NOTA_SAIDA", r.nota_devolvida);
    // The return and every item's update stand or fall together.
    db::Transaction t(conn_);
    data::StoredProc inclui(&conn_);
    inclui.StoredProcName = "KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO";
    data::Params& p = inclui.GetParams();
    p.Add("P_SEQUENCIAL_PEDIDO", data::ParamDirection::Input).SetAsFloat(r.pedido_devolvido);
    p.Add("P_SEQUENCIAL_NOTA_SAIDA", data::ParamDirection::Input).SetAsFloat(nota);
    p.Add("P_CODIGO_MOTIVO_DEVOLUCAO", data::ParamDirection::Input).SetAsFloat(motivo);
    p.Add("P_TIPO_DEVOLUCAO", data::ParamDirection::Input).SetAsString(tipo_devolucao);
    p.Add("P_SEQUENCIAL_PEDIDO_ABATIMENTO", data::ParamDirection::Input).SetValue(abatimento);
    p.Add("P_ID_DEVOLUCAO_PEDIDO", data::ParamDirection::Output);
    inclui.ExecProc();
    // The procedure hands back the key of the new return, and every item update below needs it, so
    // the header has to be recorded before the items.
    const double id = Numero(inclui.ParamByName("P_ID_DEVOLUCAO_PEDIDO").Value());
    // Walks the form's own dataset, so its current row moves with the loop and ends after the last
    // item.
    data::DataSet& itens = r.Q_ItensDevolvidos;
    for (itens.First(); !itens.Eof(); itens.Next())
      conn_.ExecSQL(
          "BEGIN /* PRG #5123 */ kapro_ven.pkg_devolucao_pedido.atualiza_pedido("
          ":id_devolucao_pedido, :sequencial_pedido, :codigo_motivo_devolucao, "
          ":sequencial_produto, :tipo_devolucao, :desconto, :quantidade_devolvida, "
          ":sequencial_pedido_abatimento); END;",
          {Variant(id), Variant(r.pedido_devolvido), Variant(motivo),
           itens.FieldByName("SEQUENCIAL_PRODUTO").Value(), Variant(tipo_devolucao),
           itens.FieldByName("DESCONTO").Value(), itens.FieldByName("QUANTIDADE").Value(),
           abatimento});
    t.Commit();
    // The id reaches the form only after the commit, so Cancela is never given the id of a return
    // that did not stay in the database.
    r.id_devolucao_pedido = id;
  } catch (...) {
    // The transaction was declared inside the try, so it has already ended without a commit when
    // this runs. The buttons go back to the state before the attempt, which lets the user try
    // again or return to the reason, and the error is passed on.
    atualiza_item = false;
    SpeedButton2->setEnabled(false);
    SpeedButton1->setEnabled(true);
    B_GerarPedido->setEnabled(true);
    throw;
  }
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  // Marks the return as recorded and turns the page around: recording and going back are locked,
  // because the reason and the order to abate are now stored with the return, and forward opens.
  atualiza_item = true;
  SpeedButton1->setEnabled(false);
  SpeedButton2->setEnabled(true);
  B_GerarPedido->setEnabled(false);
}

// Chooses the route once the return is recorded. A plain return and a bonus go to the instruction
// on page 1, a re-billing to the new order on page 4, a classification to page 9 and an abatement
// on another sale to page 5. The payable-title kind stays on page 0 and does its work from this
// button.
void TF_DevolucaoMercadoriaAssistente::SpeedButton2Click() {
  switch (Tipo()) {
    case kDevolucao:
    case kBonificacao:
      VaiPara(1);
      SpeedButton5->setEnabled(true);
      Legenda(SpeedButton3, kConcluir);
      SpeedButton3->setEnabled(false);
      B_Instrucao->setEnabled(true);
      break;
    case kRefaturamento:
      VaiPara(4);
      SpeedButton16->setEnabled(true);
      SpeedButton15->setEnabled(false);
      break;
    case kClassificacao:
      VaiPara(9);
      Habilita({SpeedButton33, SpeedButton37}, true);
      SpeedButton34->setEnabled(false);
      break;
    case kRetornoBonificacao: {
      Q_Verifica_Categoria.Close();
      Q_Verifica_Categoria.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(Retorno().pedido_devolvido);
      Q_Verifica_Categoria.Open();
      // If the returned order's category is itself a bonus operation, the wizard ends here with no
      // instruction. Otherwise the route is instruction first and then, through the advancing
      // caption set below, the receivable title of page 7.
      if (!Q_Verifica_Categoria.IsEmpty() &&
          Texto(Q_Verifica_Categoria.FieldByName("OPERACAO_CATEGORIA").Value()) == "B") {
        Conclui();
        return;
      }
      VaiPara(1);
      SpeedButton5->setEnabled(true);
      Legenda(SpeedButton3, kAvancar);
      SpeedButton3->setEnabled(false);
      B_Instrucao->setEnabled(true);
      break;
    }
    case kTituloPagar: {
      // One button serves two clicks. The first opens the payable title; once a title was saved
      // the caption changes to the finishing one and the next click ends the wizard. If none was
      // saved, the caption stays an advancing one and the next click opens the entry again.
      if (Legenda(SpeedButton2) == kConcluir) {
        Conclui();
        return;
      }
      const bool titulo = LancaTituloPagar() != 0;
      Legenda(SpeedButton2, titulo ? kConcluir : "&Avançar");
      SpeedButton2->setEnabled(true);
      // Once a title exists, going back and cancelling on this page are locked; without one both
      // stay open.
      Habilita({SpeedButton1, Cancelar[0]}, !titulo);
      B_GerarPedido->setEnabled(!titulo && !atualiza_item);
      break;
    }
    case kAbatimentoOutraVenda:
      VaiPara(5);
      SpeedButton11->setEnabled(true);
      SpeedButton8->setEnabled(false);
      SpeedButton4->setEnabled(true);
      break;
    default:
      break;
  }
}

// The instruction handler's pages share this way back. A re-billing returns to the choice on page
// 11; the instructions-only and the rejected return have no earlier page and stay. For the rest,
// page 0 reopens with going back or going forward enabled, according to whether the return has
// been recorded.
void TF_DevolucaoMercadoriaAssistente::VoltaInstrucao() {
  const int k = Tipo();
  if (k == kRefaturamento) {
    VaiPara(11);
  } else if (k != kInstrucoes && k != kDevolucaoRejeitada) {
    VaiPara(0);
    SpeedButton1->setEnabled(!atualiza_item);
    SpeedButton2->setEnabled(atualiza_item);
  }
}

void TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick() {
  // Once the instruction has been opened, page 9 no longer offers the payable title as the other
  // way to finish.
  SpeedButton37->setEnabled(false);
  TF_DevolucaoMercadoria& r = Retorno();
  const int k = Tipo();
  const bool integral = Integral();
  double titulos = r.pedido_devolvido;
  // The instruction falls on the titles of the order being abated when the return was recorded as
  // "O". In the other cases it falls on the returned order, or on its distribution's order when it
  // is grouped, as that is where the titles are linked.
  if (tipo_devolucao == "O")
    titulos = sequencial_pedido_abatimento;
  else
    titulos = PedidoAgrupado("SEQUENCIAL_PEDIDO", r.pedido_devolvido);
  const ParametrosDevolucao& par = r.Q_Parametros;
  double instrucao = 0;
  // The order of the tests matters: a plain return with weight break must be caught here, before
  // the general return branch. For example, a whole plain return takes the integral instruction,
  // but with weight break it takes CLASSIFICACAO_SEM_ENVIO whatever the scope. Kinds without a
  // branch pass 0.
  if (k == kClassificacao || (k == kDevolucao && QuebraPeso()))
    instrucao = par.CLASSIFICACAO_SEM_ENVIO;
  else if (k == kDevolucao || k == kRefaturamento)
    instrucao = integral ? par.codigo_instrucao_integral : par.codigo_instrucao_parcial;
  else if (k == kBonificacao || k == kRetornoBonificacao)
    instrucao = par.CODIGO_BONIFICACAO;
  else if (k == kAbatimentoOutraVenda)
    instrucao = par.devolucao_outra_venda_s_envio;
  // The destructor acts as a "finally": the finish buttons open and the ways back close however
  // the instruction form ends, an exception included. It sets the buttons of pages 1, 5 and 9
  // together because one handler serves all three. The object has to be declared before the call
  // it surrounds.
  struct Depois {
    TF_DevolucaoMercadoriaAssistente& a;
    ~Depois() {
      Habilita({a.SpeedButton3, a.SpeedButton8, a.SpeedButton34}, true);
      Habilita({a.SpeedButton5, a.SpeedButton35}, false);
    }
  } depois{*this};
  AbreInstrucaoDevolucao(conn_, r.Q_InstrucaoTitulo, titulos, instrucao, this, true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton6Click() {
  TF_DevolucaoMercadoria& r = Retorno();
  const int k = Tipo();
  double instrucao = 0;
  // Only a plain return and a re-billing have an instruction by scope here; any other kind passes
  // 0. Unlike B_InstrucaoClick, the titles are those of the returned order itself, with no look at
  // a distribution.
  if (k == kDevolucao || k == kRefaturamento)
    instrucao = Integral() ? r.Q_Parametros.codigo_instrucao_integral
                           : r.Q_Parametros.codigo_instrucao_parcial;
  // Going forward opens and going back closes even if the instruction form ends by an exception.
  struct Depois {
    TF_DevolucaoMercadoriaAssistente& a;
    ~Depois() {
      a.SpeedButton9->setEnabled(false);
      a.SpeedButton7->setEnabled(true);
    }
  } depois{*this};
  AbreInstrucaoDevolucao(conn_, r.Q_InstrucaoTitulo, r.pedido_devolvido, instrucao, this);
}

void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick() {
  TF_DevolucaoMercadoria& r = Retorno();
  const int k = Tipo();
  // The scope counts for a plain return and a re-billing; for the other kinds the settlement is
  // opened as partial even if the form says whole.
  const bool integral = (k == kDevolucao || k == kRefaturamento) && Integral();
  // Opens the finish button and closes the way back on every exit, as the scope ends after the
  // settlement form has been left.
  struct Depois {
    TF_DevolucaoMercadoriaAssistente& a;
    ~Depois() {
      a.SpeedButton12->setEnabled(false);
      a.SpeedButton10->setEnabled(true);
    }
  } depois{*this};
  AbreLiquidacaoDevolucao(conn_, r.Q_TitulosPendentes, r.codigo_cliente_devolucao, integral, this);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton3Click() {
  // The caption decides: with the finishing text this is the end, with the advancing text, set for
  // a bonus return, the receivable title of page 7 comes next.
  if (Legenda(SpeedButton3) == kConcluir) {
    Conclui();
    return;
  }
  VaiPara(7);
  SpeedButton18->setEnabled(false);
  Habilita({SpeedButton19, SpeedButton20}, true);
}

void TF_DevolucaoMercadoriaAssistente::b_PedidoClick() {
  // Empties list 0, to which Q_PedidoBeforePost adds the key of each order being posted, so that
  // keys of an earlier entry do not stay in it.
  LimpaClausulaIn(conn_, 0);
  struct Depois {
    TF_DevolucaoMercadoriaAssistente& a;
    ~Depois() {
      a.SpeedButton16->setEnabled(false);
      a.SpeedButton15->setEnabled(true);
    }
  } depois{*this};
  // NovoRegistro works on an open Q_Pedido, so the query is opened first, on the returned order.
  // The new record then gets its defaults from Q_PedidoAfterInsert.
  AbrePedido(Retorno().pedido_devolvido);
  TF_DevolucaoDigitacaoPedido digitacao(conn_, *this, this);
  digitacao.NovoRegistro(Q_Pedido);
}

// The query must be closed and opened again for a new key to take effect. A cancelled order gives
// an empty result, because the statement leaves out situation 'C'; a null situation counts as 'A'
// and is found.
void TF_DevolucaoMercadoriaAssistente::AbrePedido(double sequencialPedido) {
  Q_Pedido.Close();
  Q_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(sequencialPedido);
  Q_Pedido.Open();
}

// Gives a new order its key and defaults. The sequence comes from the company's parameters, with
// Kapro_Ven.SQ_Pedido when none is set. The key is also kept in the member pedido, which
// SpeedButton22Click later uses as the destination of the export, so it always holds the last
// order started.
void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterInsert() {
  TF_DevolucaoMercadoria& r = Retorno();
  const Variant empresa(r.Empresa());
  std::string sequencia = LeParametrosPedido(conn_, empresa).SequenciaPedido;
  if (sequencia.empty()) sequencia = "Kapro_Ven.SQ_Pedido";
  pedido = ProximoSequencial(conn_, sequencia);
  data::DataSet& q = Q_Pedido;
  const TDateTime hoje = Date();
  q.FieldByName("SEQUENCIAL_PEDIDO").SetAsFloat(pedido);
  q.FieldByName("CODIGO_EMPRESA").SetValue(empresa);
  q.FieldByName("USUARIO_DIGITACAO").SetAsString(UsuarioBanco(conn_));
  q.FieldByName("MERCADO").SetAsString("I");
  q.FieldByName("SITUACAO").SetAsString("A");
  q.FieldByName("DATA_CHEGADA").SetAsDateTime(hoje);
  q.FieldByName("DATA_EMISSAO").SetAsDateTime(hoje);
  q.FieldByName("PERCENTUAL_FATURAMENTO").SetAsString("0");
  q.FieldByName("PERCENTUAL_RECEBIMENTO").SetAsString("0");
  // The visible number is the key written without decimals: key 5120 gives number "5120".
  q.FieldByName("NUMERO_PEDIDO").SetAsString(FormatFloat("0", pedido));
  q.FieldByName("ORDEM_CARREGAMENTO").SetAsFloat(0);
  v_controla_numeracao_pedido =
      static_cast<int>(Numero(LeConfiguracao(conn_, "controla_numeracao_pedido")));
  // With numbering control on, the occurrence row is committed here in a transaction of its own,
  // while the order is still an unsaved record. It therefore does not depend on the order being
  // posted afterwards.
  if (v_controla_numeracao_pedido == 1) {
    db::Transaction t(conn_);
    conn_.ExecSQL(
        "BEGIN /* PRG #5123 */ INSERT INTO kapro_ven.ocorrencia_pedido (id_ocorrencia_pedido, "
        "sequencial_pedido, codigo_empresa, data_ult_alteracao, status_pedido, "
        "usuario_ult_alt_pedido, status_faturamento, data_pedido) VALUES (:id, :pedido, "
        ":empresa, SYSDATE, 0, :usuario, 0, SYSDATE); END;",
        {Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_OCORRENCIA_PEDIDO")), Variant(pedido),
         empresa, Variant(UsuarioBanco(conn_))});
    t.Commit();
  }
}

// Checks an order before it is posted and turns the codes the user typed into the keys that are
// stored: team, price table and payment condition. Any refusal aborts the post. Some checks use
// values filled in earlier in this method, so their order matters; the region, for one, has to be
// settled before the representative is checked against it.
void TF_DevolucaoMercadoriaAssistente::Q_PedidoBeforePost() {
  data::DataSet& q = Q_Pedido;
  // Reads the field at the moment of the call, so it sees values set further up in this method.
  // Client, representative and company are copied once, as they are not changed here.
  auto v = [&q](const char* campo) { return q.FieldByName(campo).Value(); };
  const Variant cliente = v("CODIGO_CLIENTE"), representante = v("CODIGO_REPRESENTANTE"),
                empresa = v("CODIGO_EMPRESA");
  // Null when the order is posted without the entry form. The parameters are then read from the
  // database and the steps that move the focus are skipped.
  const TF_DevolucaoDigitacaoPedido* digitacao = F_DevolucaoDigitacaoPedido;
  const ParametrosPedido par =
      digitacao ? digitacao->parametros : LeParametrosPedido(conn_, empresa);
  // Always taken from the representative's record, so a value already in the field is overwritten
  // on every post.
  q.FieldByName("FORMA_PEDIDO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.REPRESENTANTE", "VENDA_PADRAO",
                                "CODIGO_REPRESENTANTE", "", representante));
  // Asked just for new orders, and only if the client already has another order that day, as the
  // tests run from left to right. Anything but Yes gives up the post.
  if (q.State() == data::DataSetState::Insert &&
      PedidoNoDia(conn_, cliente, v("SEQUENCIAL_PEDIDO")) &&
      ui::MessageDlg(kPedidoNoDia, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    Abort();
  if (ClienteBloqueado(conn_, cliente)) Recusa(kClienteBloqueado, ui::MsgDlgType::Error);
  if (!ClienteDoRepresentante(conn_, cliente, representante))
    Recusa(kClienteNaoERepresentante, ui::MsgDlgType::Error);
  // A blank region is filled from the client's record; if the client has none either, the order is
  // refused. Filling it now lets the later check of the representative read the final region.
  if (Numero(v("SEQUENCIAL_REGIAO_VENDA")) == 0) {
    const Variant regiao = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA",
                                           "CODIGO_CLIENTE", "", cliente);
    if (Numero(regiao) == 0)
      Recusa(
          " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o "
          "cliente ou informe uma região \r na tela de seleção de pedidos.",
          ui::MsgDlgType::Information);
    q.FieldByName("SEQUENCIAL_REGIAO_VENDA").SetValue(regiao);
  }
  const std::string usuario = "\"" + UsuarioBanco(conn_) + "\"";
  // The team matters only under filter "E"; under any other filter its key is cleared, so none is
  // stored from an earlier choice. With "E", a typed code must be a team of this user, and the key
  // and description are taken from that team.
  if (par.FiltroDigitacao != "E") {
    q.FieldByName("ID_EQUIPE_VENDA").Clear();
  } else if (Numero(v("CODIGO_EQUIPE_VENDA")) != 0) {
    const auto equipe = pedido::EquipeDoUsuario(conn_, v("CODIGO_EQUIPE_VENDA"));
    if (!equipe) {
      ui::MessageDlg("O usuário " + usuario +
                         " não possui permissão de cadastro de pedidos\rna Equipe de Venda "
                         "informada ou a equipe de venda não existe.\r\rInforme uma Equipe de "
                         "Venda válida!",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      if (digitacao && digitacao->edtEquipe->isVisible()) digitacao->edtEquipe->setFocus();
      Abort();
    }
    q.FieldByName("ID_EQUIPE_VENDA").SetValue(equipe->Id);
    q.FieldByName("DESCRICAO_EQUIPE_VENDA").SetAsString(equipe->Descricao);
  } else {
    // With no team typed, the user's own teams decide: none refuses the order, exactly one is
    // filled in without asking, and two or more send the user to the team field to choose.
    const std::vector<EquipeUsuario> equipes = EquipesDoUsuario(conn_);
    if (equipes.empty())
      Recusa("O usuário " + usuario +
                 " não possui permissão de cadastro de pedidos\rem nenhuma Equipe de Venda. "
                 "Complemente o cadastro de Equipe de Vendas por usuários.",
             ui::MsgDlgType::Information);
    if (equipes.size() > 1) {
      ui::MessageDlg("O usuário " + usuario +
                         " possui permissão de cadastro de pedidos \rem várias Equipes de "
                         "Vendas. Informe a Equipe de Vendas para continuar.",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      if (digitacao && digitacao->edtEquipe->isVisible()) digitacao->edtEquipe->setFocus();
      Abort();
    }
    q.FieldByName("CODIGO_EQUIPE_VENDA").SetValue(equipes[0].Codigo);
    q.FieldByName("ID_EQUIPE_VENDA").SetValue(equipes[0].Id);
    q.FieldByName("DESCRICAO_EQUIPE_VENDA").SetAsString(equipes[0].Descricao);
  }
  if (!CategoriaPermitida(conn_, par.FiltroCategoria, representante, cliente, empresa,
                          v("SEQUENCIAL_CATEGORIA_PEDIDO")))
    Recusa(CategoriaInvalida(par.FiltroCategoria), ui::MsgDlgType::Information);
  const std::string numero = Texto(v("NUMERO_TABELA"));
  // The user types the table's number; what is stored is the key found for that number and
  // company. If none is found the key becomes null, so an earlier table does not stay on the
  // order.
  const auto tabela = TabelaDoNumero(conn_, numero, empresa, par.TabelaDescentralizada);
  q.FieldByName("SEQUENCIAL_TABELA_PRECO").SetValue(tabela ? tabela->Sequencial : Variant());
  // The table is checked against the representative only while the entry form lets the user choose
  // it; with the button disabled, or with no form open, this check is skipped.
  if (digitacao && digitacao->b_tabela->isEnabled() &&
      !TabelaDoRepresentante(conn_, numero, representante, empresa, par.TabelaDescentralizada))
    Recusa("Essa Tabela de Preço não pertence a este Representante!", ui::MsgDlgType::Error);
  const Variant condicao = v("CODIGO_CONDICAO_PAGAMENTO");
  Variant sequencialCondicao;
  // The typed code must be among the conditions allowed for this client, and the key is taken from
  // the match. Codes are compared as numbers, so their formatting does not matter. There is no
  // early exit: if two conditions had the same code, the last one would be taken.
  for (const CondicaoPagamento& c : CondicoesDaSituacao(conn_, cliente))
    if (Numero(c.Codigo) == Numero(condicao)) sequencialCondicao = c.Sequencial;
  if (sequencialCondicao.IsNullOrEmpty())
    Recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", ui::MsgDlgType::Error);
  q.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").SetValue(sequencialCondicao);
  // Tells RecusaEspecie whether the client has charge kinds of its own. The open entry form
  // already knows; without it they are counted in the database.
  const bool doCliente = digitacao ? digitacao->especie_pagamento_cliente != 0
                                   : EspeciesDoCliente(conn_, cliente).Quantidade > 0;
  if (const auto recusa =
          RecusaEspecie(conn_, v("ID_ESPECIE_COBRANCA"), doCliente, cliente, representante))
    Recusa(*recusa, ui::MsgDlgType::Error);
  // Under filter "R" the representative must belong to the order's region, which by now is either
  // the typed one or the client's.
  if (par.FiltroDigitacao == "R" &&
      !RepresentanteDaRegiao(conn_, representante, v("SEQUENCIAL_REGIAO_VENDA"),
                             LePermissao(conn_).Visualizar == 0))
    Recusa("Este não é um agente válido! ", ui::MsgDlgType::Information);
  InsereClausulaIn(conn_, 0, v("SEQUENCIAL_PEDIDO"));
  // For a client with sections, a blank section is accepted but a typed one must be the client's.
  // For a client without sections the field is cleared, so a section left from another client is
  // not stored.
  if (SecoesDoCliente(conn_, cliente) > 0) {
    if (Numero(v("ID_SECAO_COMERCIAL")) != 0 &&
        !pedido::SecaoDoCliente(conn_, cliente, v("ID_SECAO_COMERCIAL")))
      Recusa("Seção inválida para o cliente informado !", ui::MsgDlgType::Error);
  } else {
    q.FieldByName("ID_SECAO_COMERCIAL").Clear();
  }
}

// Entering page 8 enables its buttons again and shows the manual export only when the billing
// method configured is METODO_E. An unset configuration reads as empty text and hides it.
void TF_DevolucaoMercadoriaAssistente::SpeedButton15Click() {
  VaiPara(8);
  b_ExpManual->setVisible(Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO")) == "METODO_E");
  Habilita({SpeedButton22, SpeedButton23, SpeedButton24}, true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton22Click() {
  TF_DevolucaoMercadoria& r = Retorno();
  TF_ExportacaoProdutosExpedidos f(conn_, this);
  // The form is filled before it is used in either way, shown or not: origin is the returned
  // order, destination the one that Q_PedidoAfterInsert numbered.
  f.executandoDevolucao = true;
  f.nedtPedOrigem->SetText(FormatFloat("0", r.pedido_devolvido));
  f.nedtPedDestino->SetText(FormatFloat("0", pedido));
  // Only a whole re-billing can move everything at once; in the other cases the user picks the
  // boxes in the form. For the whole one the form is never shown: its exit checks are called in
  // the order a user would leave the fields, and the first that fails stops the export.
  if (Tipo() != kRefaturamento || !Integral()) {
    f.ShowModal();
    return;
  }
  if (ui::MessageDlg("Deseja exportar todas as caixas do pedido origem (" +
                         FormatFloat("0", r.pedido_devolvido) + ") para o pedido destino (" +
                         FormatFloat("0", pedido) + ") gerado?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Every box of the returned order, without the user choosing them.
  if (!f.nedtPedOrigemExit() || !f.nedtPedDestinoExit() || !f.Edt_ItemOrigemExit() ||
      !f.Edt_ItemDestinoExit())
    return;
  f.btnOrigemDestinoTodosClick();
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick() {
  TF_DevolucaoExportacaoProdutosManual f(conn_, this);
  ui::ShowModal(&f);
}

// Opens the entry of one payable title and gives its key, or 0 if none was saved. The list form is
// not shown; it serves as the holder of the query and of the detail form, so both references taken
// from it are valid only while lista exists.
double TF_DevolucaoMercadoriaAssistente::LancaTituloPagar() {
  TF_DevolucaoMercadoria& r = Retorno();
  TF_Titulo_Pagar lista(conn_, this);
  lista.Filtro = pagar::Filtro();
  // No existing title: the list holds only the one saved here.
  lista.Filtro.Chave = -1;
  lista.AbreTitulos();
  // The return's company, client and value are handed over before NovoRegistro opens the entry.
  lista.utiliza_devolucao = 1;
  lista.v_EmpresaDevolucao = r.Empresa();
  lista.v_ClienteDevolucao = r.cliente_titulo_pagar;
  lista.v_ValorDevolucao = r.valor_devolucao;
  TF_Titulo_Pagar_Detalhe& detalhe = *lista.F_Titulo_Pagar_Detalhe;
  detalhe.AtivaOuDesativa = true;
  detalhe.b_parcela->setEnabled(false);
  detalhe.NovoRegistro(lista.Q_TituloPagar);
  data::DataSet& t = lista.Q_TituloPagar;
  // The list started empty, so a row found after the entry is the title just saved, and no row
  // means that the user gave up.
  gerou_titulo = t.IsEmpty() ? 0 : Numero(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  // Ties the title to the recorded return, whose id comes from B_GerarPedidoClick. Without a title
  // nothing is written.
  if (gerou_titulo != 0)
    conn_.ExecSQL(
        "INSERT INTO kapro_ven.devolucao_pedido_pagar (id_devolucao_pedido_pagar, "
        "id_devolucao_pedido, sequencial_titulo_pagar) VALUES "
        "(kapro_ven.sq_devolucao_pedido_pagar.NEXTVAL, :id_devolucao_pedido, "
        ":sequencial_titulo_pagar)",
        {Variant(r.id_devolucao_pedido), Variant(gerou_titulo)});
  return gerou_titulo;
}

// The other way to finish a classification. A saved title closes the way back, but the finish
// button opens in either case, so the user can finish without a title.
void TF_DevolucaoMercadoriaAssistente::SpeedButton37Click() {
  const bool titulo = LancaTituloPagar() != 0;
  Habilita({SpeedButton35, Cancelar[0]}, !titulo);
  B_GerarPedido->setEnabled(!titulo && !atualiza_item);
  SpeedButton34->setEnabled(true);
}

// Works like SpeedButton2Click's payable title: the caption tells a first click from the finishing
// one. Index 0 of the choice goes to the instruction page, prepared so that its button finishes
// the wizard; otherwise the title is entered here, and a saved one turns this button into the
// finishing one and locks the way back.
void TF_DevolucaoMercadoriaAssistente::SpeedButton42Click() {
  if (Legenda(SpeedButton42) == kConcluir) {
    Conclui();
    Retorno().assistente_em_uso = 0;
    return;
  }
  if (cxRadioGroup1->ItemIndex() == 0) {
    VaiPara(1);
    SpeedButton5->setEnabled(true);
    Legenda(SpeedButton3, kConcluir);
    SpeedButton3->setEnabled(false);
    B_Instrucao->setEnabled(true);
    return;
  }
  const bool titulo = LancaTituloPagar() != 0;
  Legenda(SpeedButton42, titulo ? kConcluir : "&Avançar");
  SpeedButton42->setEnabled(true);
  SpeedButton43->setEnabled(!titulo);
  Cancelar[11]->setEnabled(true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click() {
  TF_Titulo_Receber_Novo lista(conn_, this);
  lista.Filtro = FiltroTitulos();
  lista.Filtro.Chave = 0;
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  titulo_devolucao = true;
  // Opens the finish button whether the entry of the title ends normally, is given up or throws.
  struct Depois {
    TF_DevolucaoMercadoriaAssistente& a;
    ~Depois() { a.SpeedButton18->setEnabled(true); }
  } depois{*this};
  // Goes straight to a new title, so the user does not have to start it from the list.
  lista.B_NovoClick();
}

// Undoes in this order: the return recorded in the database, then the items on the form, then the
// done mark. If the deletion throws, the items are still there and the wizard stays open.
void TF_DevolucaoMercadoriaAssistente::Cancela(bool pergunta) {
  if (pergunta &&
      ui::MessageDlg("Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ",
                     ui::MsgDlgType::Warning,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  TF_DevolucaoMercadoria& r = Retorno();
  // Deletes only what this run recorded. The id and the flag are cleared after the commit, so a
  // further cancel does not ask the package to delete the same return twice.
  if (atualiza_item && r.id_devolucao_pedido != 0) {
    db::Transaction t(conn_);
    conn_.ExecSQL("BEGIN kapro_ven.pkg_devolucao_pedido.exclui_devolucao(:id); END;",
                  {Variant(r.id_devolucao_pedido)});
    t.Commit();
    r.id_devolucao_pedido = 0;
    atualiza_item = false;
  }
  // Items go out through the form's own delete handler, so whatever it does besides removing the
  // row also happens here. The loop ends when the dataset is empty, which means that each call has
  // to take a row away.
  data::DataSet& itens = r.Q_ItensDevolvidos;
  itens.First();
  while (!itens.IsEmpty()) r.B_ExcluiItemClick();
  r.devolucao_concluida = false;
  Close();
}

// Fills the goods-return form from an order, as if every item were being returned. Columns are
// read by position, so the order of each SELECT list and the indexes below must change together.
void CarregaDevolucao(db::Connection& conn, TF_DevolucaoMercadoria& r, double pedido) {
  auto q = conn.Prepare(
      "SELECT P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, R.PLACA_VEICULO, R.NUMERO_LACRE, "
      "R.SEQUENCIAL_TRANSPORTADORA, (SELECT MIN(N.SEQUENCIAL_NOTA_SAIDA) FROM "
      "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND "
      "(N.SITUACAO IS NULL OR N.SITUACAO <> 'C')), (SELECT COUNT(*) FROM "
      "KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) "
      "FROM KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
      "P.SEQUENCIAL_ROMANEIO WHERE P.SEQUENCIAL_PEDIDO = :P");
  q->SetParam("P", Variant(pedido));
  q->Execute();
  // An unknown order stops here, before any field of the form has been changed.
  if (!q->Next()) throw Exception("Pedido " + FormatFloat("0", pedido) + " não encontrado.");
  const double empresa = Numero(q->Value(0));
  r.pedido_devolvido = pedido;
  r.Edit_Pedido->SetText(FormatFloat("0", pedido));
  r.DBLookupComboBox1->SetText(FormatFloat("0", empresa));
  r.codigo_cliente_devolucao = r.cliente_titulo_pagar = Numero(q->Value(1));
  r.Edit_Cliente->SetText(FormatFloat("0", r.codigo_cliente_devolucao));
  r.placa_veiculo_devolucao = Texto(q->Value(2));
  r.numero_lacre_devolucao = Texto(q->Value(3));
  r.transportadora_devolucao = Numero(q->Value(4));
  // The lowest invoice key of the order that is not cancelled, or 0 when it has none.
  r.nota_devolvida = Numero(q->Value(5));
  // One item in a distribution is enough to make the order a grouped one: a count of 3 gives true,
  // 0 gives false. PedidoAgrupado depends on this mark.
  r.pedido_agrupado = Numero(q->Value(6)) > 0;
  q->Close();
  auto par = conn.Prepare(
      "SELECT CODIGO_INSTRUCAO_INTEGRAL, CODIGO_INSTRUCAO_PARCIAL, CLASSIFICACAO_SEM_ENVIO, "
      "CODIGO_BONIFICACAO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO FROM KAPRO_FIN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :E");
  par->SetParam("E", Variant(empresa));
  par->Execute();
  // Reset first, so that a company without parameters gets the defaults and not the codes of an
  // order loaded earlier.
  r.Q_Parametros = ParametrosDevolucao();
  if (par->Next()) {
    r.Q_Parametros.codigo_instrucao_integral = Numero(par->Value(0));
    r.Q_Parametros.codigo_instrucao_parcial = Numero(par->Value(1));
    r.Q_Parametros.CLASSIFICACAO_SEM_ENVIO = Numero(par->Value(2));
    r.Q_Parametros.CODIGO_BONIFICACAO = Numero(par->Value(3));
    r.Q_Parametros.devolucao_outra_venda_s_envio = Numero(par->Value(4));
  }
  par->Close();
  // Every item of the order returned whole, one row per product, with its unit, boxes, unit
  // value and billing unit.
  data::Query itens(&conn);
  // Rows of the same product are merged: amounts are summed, while unit values and units take the
  // highest. Two rows of 10 at 2.00 and 5 at 2.50 become 15 at 2.50 with a total of 32.50, which
  // is the sum of the rows and not 15 times 2.50. Where no shipped amount is recorded, the ordered
  // quantity counts as boxes.
  itens.SQL.SetText(
      "SELECT I.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE) AS QUANTIDADE, 0 AS DESCONTO, "
      "MAX(I.TIPO_UNIDADE) AS TIPO_UNIDADE_MEDIDA, SUM(NVL(I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE)) "
      "AS QUANTIDADE_CAIXAS, MAX(I.VALOR_UNITARIO) AS VALOR_UNITARIO, "
      "MAX(I.UNIDADE_MEDIDA_FATURAMENTO) AS UNIDADE_MEDIDA_FATURAMENTO, "
      "SUM(I.QUANTIDADE_FATURAMENTO) AS QUANTIDADE_FATURAMENTO, MAX(I.VALOR_UNITARIO_FATURAMENTO) "
      "AS VALOR_UNITARIO_FATURAMENTO, MAX(I.VALOR_UNITARIO_TABELA) AS VALOR_UNITARIO_TABELA, "
      "SUM(I.VALOR_TOTAL) AS VALOR_TOTAL FROM KAPRO_VEN.ITEM_PEDIDO I WHERE "
      "I.SEQUENCIAL_PEDIDO = :P GROUP BY I.SEQUENCIAL_PRODUTO ORDER BY I.SEQUENCIAL_PRODUTO");
  itens.ParamByName("P").SetAsFloat(pedido);
  itens.Open();
  // The total is built by adding, so it has to start from zero on each load; it then becomes the
  // return's value, which LancaTituloPagar hands to the payable title.
  r.Q_WorkItemPedido = TotaisDevolucao();
  for (itens.First(); !itens.Eof(); itens.Next())
    r.Q_WorkItemPedido.TOTAL_GERAL += Numero(itens.FieldByName("VALOR_TOTAL").Value());
  r.Q_ItensDevolvidos.Close();
  r.Q_ItensDevolvidos.LoadFrom(itens);
  r.valor_devolucao = r.Q_WorkItemPedido.TOTAL_GERAL;
  r.Q_ItensDevolvidos.First();
}

// The connection is dereferenced at once and must not be null. With an owner, Qt deletes the
// wizard together with it; with a null owner that is left to the caller.
QWidget* CriaAssistenteDevolucao(db::Connection* conn, QWidget* owner) {
  return new TF_DevolucaoMercadoriaAssistente(*conn, owner);
}

// Has nothing to run, but a call to it refers to this unit, which makes a linker take the unit
// from a static library together with the registration object below.
void LigaFormsDevolucao() {}

namespace {

// The goods-return form over a returned order (PEDIDO), of a kind (TIPO 0 to 8, scope INTEGRAL
// 0 or 1, QUEBRA_PESO 0 or 1), and its wizard over it, shown on page PAGINA (-1: where it starts).
const RegistraForm kAssistente(
    "TF_DevolucaoMercadoriaAssistente", {"PEDIDO", "TIPO", "INTEGRAL", "QUEBRA_PESO", "PAGINA"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      // Declared before the wizard, so it is destroyed after it. The wizard is a local object and
      // also a child of this form; going first, it leaves its parent's list of children and is not
      // deleted a second time.
      TF_DevolucaoMercadoria retorno(conn);
      CarregaDevolucao(conn, retorno, ArgumentoNumero(a, "PEDIDO"));
      // Kind and scope are set before the wizard is shown, because FormShow picks the first page
      // by the kind.
      retorno.RadiveRadioGroup1->SetItemIndex(static_cast<int>(ArgumentoNumero(a, "TIPO")));
      retorno.RadiveRadioGroup2->SetItemIndex(static_cast<int>(ArgumentoNumero(a, "INTEGRAL")));
      retorno.CheckBox1->setChecked(ArgumentoNumero(a, "QUEBRA_PESO") == 1);
      TF_DevolucaoMercadoriaAssistente assistente(conn, &retorno);
      const double pagina = ArgumentoNumero(a, "PAGINA");
      if (pagina >= 0 && pagina < 12)
        assistente.OnShow = [&assistente, pagina] {
          assistente.FormShow();
          assistente.PageControl1->SetActivePage(assistente.Pagina[static_cast<size_t>(pagina)]);
        };
      ui::ShowModal(&assistente);
    });

}  // namespace

}  // namespace kapro::avulsa
