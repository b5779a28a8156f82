/*
 * Runs the detail window of one inbound invoice: category and status decide the visible pages and
 * enabled fields, and buttons save, close or reopen the invoice. The header row stays in the list
 * form's Q_Nota_Entrada, so that form must outlive this one; lines, taxes, freight, costs and
 * titles come from queries here, keyed by Nota(). FormShow sets the starting state and field exits
 * recompute from it. Routines that work by invoice id on stored rows are preceded by GravaEAltera
 * and followed by reopening the queries. The old_/new_ totals and the caption of b_conferir_nota
 * are state shared between the methods.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"

#include <QAction>
#include <QTabBar>
#include <QTimer>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_financeira_nota.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/linhas_nota_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/tab_order.h"

#include "inbound/forms/grade_nota_entrada.h"

namespace kapro {
namespace {

using entrada::tela::EmEdicao;
using entrada::tela::Num;
using entrada::tela::Recusa;

// The supplier code an issuer exit leaves, kept also when the exit is refused.
struct LembraFornecedor {
  // Holds references, so it must be a local of the exit that uses it. The destructor reads the
  // field when the exit ends, which also happens while an exception unwinds, and so stores the
  // code the load left rather than the one typed before it.
  std::string& antigo;
  data::DataSet& n;
  ~LembraFornecedor() { antigo = n.FieldByName("CODIGO_FORNECEDOR").AsString(); }
};

}  // namespace

// ---------------------------------------------------------------- detail form

TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(db::Connection& conn,
                                                           TF_Nota_Entrada_Novo& lista,
                                                           QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_DivergenciaCompra(&conn),
      Q_ItensOcorencias(&conn),
      qryWorkflow(&conn),
      Q_Item_Entrada(&conn),
      Q_Grid_Tributacao(&conn),
      Q_Frete_Nota(&conn),
      Q_DistribuicaoCusto(&conn),
      Q_Titulo_Pagar(&conn),
      Q_NotaEntradaAnexos(&conn),
      Q_Compra(&conn),
      Q_Ordem_Compra_Entregue(&conn),
      Q_BO(&conn),
      Q_Titulo_Compensacao(&conn),
      Q_ItensOrdemCompra(&conn),
      qryOrdCompAnimais(&conn),
      Q_OrdemAbastecimento(&conn),
      Q_HistoricoEquip(&conn),
      Q_NotaEntradaInvoice(&conn),
      q_DocumentosRelacionados(&conn),
      Q_TipoDocRelacionados(&conn),
      conn_(conn),
      lista_(lista) {
  // The control pointers used below have to be set by the time these building calls return, so a
  // new handler goes after them. The header query belongs to the list form and is only wired here,
  // not created.
  setObjectName("F_Nota_Entrada_Detalhe_Novo");
  SetCaption("Detalhes Nota Entrada");
  resize(1180, 780);
  b_conferir_nota = ToolBar1->AddButton("b_conferir_nota", "&Fechar Nota", "Fecha/Reabre a Nota");
  btnProtocolo = ToolBar1->AddButton("btnProtocolo", "Protocolo", "Imprime Protocolo de Pagamento");
  MontaTela();
  LigaConsultas();
  LigaAnexos();
  PreparaOutrosImpostos();
  PreparaTributacao();
  b_conferir_nota->OnClick = [this] { RunAction([this] { b_conferir_notaClick(); }); };
  // CarregaTributacao follows only when the user presses the button. RecalculaImpostoItens calls
  // b_gera_tributacaoClick directly and gets the regenerated lines without that second step.
  b_gera_tributacao->OnClick = [this] {
    RunAction([this] {
      b_gera_tributacaoClick();
      CarregaTributacao();
    });
  };
  b_add_item->OnClick = [this] { RunAction([this] { b_add_itemClick(); }); };
  b_add_ordem->OnClick = [this] { RunAction([this] { b_add_ordemClick(); }); };
  b_exclui_ordem->OnClick = [this] { RunAction([this] { b_exclui_ordemClick(); }); };
  b_Historico_OC->OnClick = [this] { RunAction([this] { b_Historico_OCClick(); }); };
  // The supplier's code of the line arriving, unless the move only ticks lines.
  Q_Item_Entrada.AfterScroll = [this](data::DataSet& q) {
    // The item form must exist whenever this query moves, because its Edit1 is written from here.
    // With the query closed or empty the text of the last line stays in the edit.
    if (!vSelecao && q.Active() && !q.IsEmpty())
      F_Nota_Entrada_Detalhe_Item_Novo->Edit1->SetText(
          q.FieldByName("CODIGO_MATERIAL_FORNECEDOR").AsString());
    // Runs for every scroll, also while vSelecao suppresses the supplier's code above, since the
    // button depends on the line the cursor is on.
    AtualizaBotaoHistoricoOC();
  };
  btnAdicionaOc->OnClick = [this] { RunAction([this] { btnAdicionaOcClick(); }); };
  btnExcluiOc->OnClick = [this] { RunAction([this] { btnExcluiOcClick(); }); };
  view_OrdCompAnimais->Popup = new ui::PopupMenu("PopupMenuOrdCompAnimais", this);
  // The menu presses the button instead of calling the handler, so both ways share one path. The
  // deletion item of the fuelling popup further down is the exception and calls its handler
  // directly.
  view_OrdCompAnimais->Popup->Add("MenuItem21", "Adiciona", QKeySequence(Qt::Key_Insert),
                                  [this] { btnAdicionaOc->Click(); });
  view_OrdCompAnimais->Popup->Add("MenuItem23", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                  [this] { btnExcluiOc->Click(); });
  btnAdicionaOrdemAbastecimento->OnClick = [this] {
    RunAction([this] { btnAdicionaOrdemAbastecimentoClick(); });
  };
  btnExcluiOrdemAbastecimento->OnClick = [this] {
    RunAction([this] { btnExcluiOrdemAbastecimentoClick(); });
  };
  view_OrdemAbastecimento->Popup = new ui::PopupMenu("PopupMenuAbastecimento", this);
  view_OrdemAbastecimento->Popup->Add("MenuItem13", "Adiciona", QKeySequence(Qt::Key_Insert),
                                      [this] { btnAdicionaOrdemAbastecimento->Click(); });
  // The popup unlinks also while the button is disabled.
  view_OrdemAbastecimento->Popup->Add(
      "MenuItem15", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
      [this] { RunAction([this] { btnExcluiOrdemAbastecimentoClick(); }); });
  // The edit has no enter event to assign here, so an event filter supplies it. The filter is
  // created with the edit as its argument, and the lookup by name is checked for null before
  // anything is installed.
  if (auto* produtos = findChild<ui::DBEdit*>("DBEdit_Produtos"))
    produtos->installEventFilter(
        new AoEntrar(produtos, [this] { RunAction([this] { DBEdit_ProdutosEnter(); }); }));
  b_modifica_item->OnClick = [this] { RunAction([this] { b_modifica_itemClick(); }); };
  b_exclui_item->OnClick = [this] { RunAction([this] { b_exclui_itemClick(); }); };
  b_add_frete->OnClick = [this] { RunAction([this] { b_add_freteClick(); }); };
  b_exclui_frete->OnClick = [this] { RunAction([this] { b_exclui_freteClick(); }); };
  b_rateia_frete->OnClick = [this] { RunAction([this] { b_rateia_freteClick(); }); };
  b_AdicionaCusto->OnClick = [this] { RunAction([this] { b_AdicionaCustoClick(); }); };
  b_ModificaCusto->OnClick = [this] { RunAction([this] { b_ModificaCustoClick(); }); };
  b_ExcluiCusto->OnClick = [this] { RunAction([this] { b_ExcluiCustoClick(); }); };
  grd_Custo->Popup = new ui::PopupMenu("PopupMenuCusto", this);
  // Each menu entry captures its button pointer by value. The tuples live only as long as this
  // loop, so a capture by reference would be left pointing at nothing when the menu is used.
  for (auto [nome, legenda, tecla, botao] :
       {std::tuple{"MenuItem2", "Adiciona", QKeySequence(Qt::Key_Insert), b_AdicionaCusto},
        std::tuple{"MenuItem4", "Modifica", QKeySequence(Qt::Key_Return), b_ModificaCusto},
        std::tuple{"MenuItem5", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_ExcluiCusto}})
    grd_Custo->Popup->Add(nome, legenda, tecla, [botao] { botao->Click(); });
  grd_Custo->OnDblClick = [this] { b_ModificaCusto->Click(); };
  b_add_vencimento->OnClick = [this] { RunAction([this] { b_add_vencimentoClick(); }); };
  b_modifica_vencimento->OnClick = [this] { RunAction([this] { b_modifica_vencimentoClick(); }); };
  b_exclui_vencimento->OnClick = [this] { RunAction([this] { b_exclui_vencimentoClick(); }); };
  b_AdicionaHistorico->OnClick = [this] { RunAction([this] { b_AdicionaHistoricoClick(); }); };
  btnContrato->OnClick = [this] { RunAction([this] { btnContratoClick(); }); };
  btnParcela->OnClick = [this] { RunAction([this] { btnParcelaClick(); }); };
  SbtContaCorrente->OnClick = [this] { RunAction([this] { SbtContaCorrenteClick(); }); };
  b_comissaoentidade->OnClick = [this] { RunAction([this] { b_comissaoentidadeClick(); }); };
  // F3 searches: the contract and its parcel only while their buttons are enabled.
  for (auto [caixa, botao, sempre] :
       {std::tuple{edtContrato, btnContrato, false}, std::tuple{edtParcela, btnParcela, false},
        std::tuple{DBContaCorrente, SbtContaCorrente, true},
        std::tuple{DBE_ComissaoEntidade, b_comissaoentidade, true}})
    caixa->OnKeyDown = [botao, sempre](int& key, int) {
      // With sempre true the search opens whatever the state of the button, as for the two
      // commission closings; with false a disabled button also turns F3 off. OnClick is called
      // directly for this reason, so the test on this line is the only gate.
      if (key != Qt::Key_F3 || (!sempre && !botao->isEnabled())) return;
      key = 0;
      botao->OnClick();
    };
  b_ModificaHist->OnClick = [this] { RunAction([this] { b_ModificaHistClick(); }); };
  b_ExcluiHistorico->OnClick = [this] { RunAction([this] { b_ExcluiHistoricoClick(); }); };
  view_HistoricoEquip->OnDblClick = [this] { b_ModificaHist->Click(); };
  view_HistoricoEquip->Popup = new ui::PopupMenu("PopupMenuHistorico", this);
  for (auto [nome, texto, tecla, botao] :
       {std::tuple{"MenuItem6", "Adiciona", QKeySequence(Qt::Key_Insert), b_AdicionaHistorico},
        std::tuple{"MenuItem7", "Modifica", QKeySequence(Qt::Key_Return), b_ModificaHist},
        std::tuple{"MenuItem8", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   b_ExcluiHistorico}})
    view_HistoricoEquip->Popup->Add(nome, texto, tecla, [botao] { botao->Click(); });
  SpeedButton4->OnClick = [this] { RunAction([this] { SpeedButton4Click(); }); };
  SpeedButton6->OnClick = [this] { RunAction([this] { SpeedButton6Click(); }); };
  b_NumeroInvoice->OnClick = [this] {
    RunAction([this] { cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(); });
  };
  b_addDocumentosRelacionados->OnClick = [this] {
    RunAction([this] { b_addDocumentosRelacionadosClick(); });
  };
  B_modificaRef->OnClick = [this] { RunAction([this] { B_modificaRefClick(); }); };
  b_delDocumentosRelacionados->OnClick = [this] {
    RunAction([this] { b_delDocumentosRelacionadosClick(); });
  };
  // Qt sends activated only when the user picks an entry, unlike currentIndexChanged, which also
  // fires when code or a record change sets the index. Loading an invoice therefore does not run
  // dbcomboTipoCloseUp.
  QObject::connect(dbcomboTipo, QOverload<int>::of(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { dbcomboTipoCloseUp(); }); });
  // The signal comes only when the tick changes, so it keeps column 0 in step afterwards but does
  // not set the column's state at the start.
  QObject::connect(checkRateioManual, &QCheckBox::toggled, this,
                   [this](bool marcado) { view_DocRelacionados->setColumnHidden(0, !marcado); });
  SBConsultaSEFAZ->OnClick = [this] { RunAction([this] { SBConsultaSEFAZClick(); }); };
  SBSinconizaSEFAZ->OnClick = [this] { RunAction([this] { SBSinconizaSEFAZClick(); }); };
  DBEdit_ChaveAcessoNFe->OnExit = [this] { RunAction([this] { DBEdit_ChaveAcessoNFeExit(); }); };
  // A refusal of an exit shows its message and gives the focus back.
  auto saida = [this](ui::DBEdit* e, std::function<void()> f) {
    // The edit and the action are captured by value because they outlive this constructor. Only
    // ERecusaNota is turned into a message here; other exceptions go on to RunAction. The focus is
    // returned before Recusa is called, so it is back on the edit whatever Recusa does.
    e->OnExit = [this, e, f] {
      RunAction([e, f] {
        try {
          f();
        } catch (const entrada::ERecusaNota& r) {
          e->setFocus();
          Recusa(r);
        }
      });
    };
  };
  saida(DBEdtModeloDocumento, [this] { DBEdtModeloDocumentoExit(); });
  saida(findChild<ui::DBEdit*>("DBEdit_Transp"),
        [this] { entrada::SaidaTransportadora(conn_, lista_.Q_Nota_Entrada); });
  saida(findChild<ui::DBEdit*>("DBEdit17"), [this] { DBEdit17Exit(); });
  // The transport page's searches; F3 on an edit clicks its button while it is enabled.
  for (auto [caixa, botao, clique] :
       {std::tuple<const char*, const char*, std::function<void()>>{
            "DBEdit_Transp", "b_transportadora", [this] { b_transportadoraClick(); }},
        {"DBEdit17", "b_modalidade", [this] { b_modalidadeClick(); }},
        {"DBEdit19", "btnCidadeOrigem", [this] { btnCidadeClick(true); }},
        {"DBEdit22", "btnCidadeDestino", [this] { btnCidadeClick(false); }}}) {
    // The names must match the object names given to the controls: findChild returns null for an
    // unknown name and these results are used without a test. A renamed edit or button has to be
    // renamed in this table as well.
    auto* b = findChild<ui::SpeedButton*>(botao);
    b->OnClick = [this, clique] { RunAction(clique); };
    findChild<ui::DBEdit*>(caixa)->OnKeyDown = [b](int& key, int) {
      if (key != Qt::Key_F3 || !b->isEnabled()) return;
      key = 0;
      b->Click();
    };
  }
  // Each row ties a city edit to its code field and its description field, for example DBEdit19 to
  // ORIGEM_FRETE and CID_ORIG_DESC. btnCidadeClick uses the same pairing of edit and code field,
  // so the two must change together.
  for (auto [edit, cidade, descricao] : {std::tuple{"DBEdit19", "ORIGEM_FRETE", "CID_ORIG_DESC"},
                                         std::tuple{"DBEdit22", "DESTINO_FRETE", "CID_DEST_DESC"}})
    saida(findChild<ui::DBEdit*>(edit), [this, cidade, descricao] {
      entrada::SaidaCidadeFrete(conn_, lista_.Q_Nota_Entrada, cidade, descricao);
    });
  B_ModeloDocumento->OnClick = [this] { RunAction([this] { B_ModeloDocumentoClick(); }); };
  b_NF_Origem->OnClick = [this] { RunAction([this] { b_NF_OrigemClick(); }); };
  dbNFOrigem->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_NF_Origem->isEnabled()) {
      key = 0;
      b_NF_Origem->Click();
    }
  };
  saida(DBEdit1, [this] {
    // The supplier is loaded again only when it changed: loading clears the contract parcel.
    data::DataSet& n = lista_.Q_Nota_Entrada;
    const std::string codigo = n.FieldByName("CODIGO_FORNECEDOR").AsString();
    // Created after the typed code has been read and before the load. The comparison below still
    // sees the previous supplier, and the new one is remembered on every way out.
    const LembraFornecedor lembra{vCGCFornecedorold, n};
    // With 123 remembered, leaving the edit with 123 loads nothing and keeps the contract parcel,
    // while 456 loads the new supplier. An empty code or 0 goes through the load every time, even
    // when it was already the remembered value.
    if (codigo != vCGCFornecedorold || codigo.empty() || codigo == "0")
      entrada::CarregaFornecedor(conn_, n, false);
    atualizaTransportadoraCTe();
  });
  saida(DBEdtCNPJPessoa, [this] { DBEdtCNPJPessoaExit(); });
  saida(DBEdit_Cliente, [this] { DBEdit_ClienteExit(); });
  saida(DBEdit16, [this] { DBEdit16Exit(); });
  saida(findChild<ui::DBEdit*>("DBDateEdit1"), [this] { DBDateEdit1Exit(); });
  SpeedButton7->OnClick = [this] { RunAction([this] { SpeedButton7Click(); }); };
  // F3 acts only while the button is enabled and is then set to zero, so the caller gets the key
  // back as used.
  DBEdit16->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && SpeedButton7->isEnabled()) {
      key = 0;
      SpeedButton7->Click();
    }
  };
  SpeedButton8->OnClick = [this] { RunAction([this] { SpeedButton8Click(); }); };
  SpeedButton9->OnClick = [this] { RunAction([this] { SpeedButton9Click(); }); };
  grd_BO->Popup = new ui::PopupMenu("PopupMenu10", this);
  grd_BO->Popup->Add("Adiciona1", "Adiciona", QKeySequence(Qt::Key_Insert),
                     [this] { SpeedButton8->Click(); });
  grd_BO->Popup->Add("Exclui1", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     [this] { SpeedButton9->Click(); });
  saida(DBEdit5, [this] { entrada::SaidaEmpresa(conn_, lista_.Q_Nota_Entrada); });
  saida(findChild<ui::DBEdit*>("DBEdit_Produtos"), [this] { DBEdit_ProdutosExit(); });
  saida(DBEdit8, [this] { DBEdit8Exit(); });
  saida(findChild<ui::DBEdit*>("DBEdit_Despesas"), [this] { DBEdit_DespesasExit(); });
  saida(DBEdit28, [this] { DBEdit28Exit(); });
  saida(DBEdit31, [this] { entrada::SaidaMoeda(conn_, lista_.Q_Nota_Entrada); });
  saida(edtContrato, [this] { edtContratoExit(); });
  saida(edtParcela, [this] { edtParcelaExit(); });
  saida(edtDataVencimento, [this] { edtDataVencimentoExit(); });
  DBContaCorrente->OnExit = [this] { RunAction([this] { DBContaCorrenteExit(); }); };
  DBE_ComissaoEntidade->OnExit = [this] { RunAction([this] { DBE_ComissaoEntidadeExit(); }); };
  // Connected after the pages have been built, because QTabWidget also sends currentChanged when
  // its first page is added. From here on a page change made by code, such as those in FormShow,
  // runs PageControl1Change just as a click on a tab does.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this](int) { RunAction([this] { PageControl1Change(); }); });
  FirstTabField = DBEdit1;
  // The header's code fields, the tables that hold their codes and the names shown beside them
  // ("": none).
  const char* const codigos[][5] = {
      {"CODIGO_EMPRESA", "Empresa", "KAPRO_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA"},
      {"CODIGO_FORNECEDOR", "Fornecedor", "KAPRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR",
       "RAZAO_SOCIAL_FORNECEDOR"},
      {"CODIGO_CLIENTE", "Cliente", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE"},
      {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA",
       "SEQUENCIAL_CATEGORIA_ENTRADA", "NOME_CATEGORIA"},
      {"CODIGO_INDICE", "Moeda", "KAPRO_FIN.INDICE", "CODIGO_INDICE", "DESCRICAO_INDICE"},
      {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", "KAPRO_VEN.TRANSPORTADORA",
       "SEQUENCIAL_TRANSPORTADORA", ""},
      {"ID_CONTRATO", "Contrato", "KAPRO_FIN.CONTRATO", "ID_CONTRATO", ""},
  };
  // The declarations are made once, on the list form's query. A row with an empty last entry
  // passes an empty list of names, as for Transportadora and Contrato; the others pass a single
  // name field.
  for (const auto& c : codigos)
    DeclaraCodigo(conn_, lista_.Q_Nota_Entrada, c[0], c[1], c[2], c[3], ChaveCodigo::Campo,
                  *c[4] ? std::vector<std::string>{c[4]} : std::vector<std::string>{});
  // The commission closings, whose exits refuse an unknown closing in their own words.
  DeclaraCodigoNaGravacao(conn_, lista_.Q_Nota_Entrada, "ID_CONTA_CORRENTE_AGENTE",
                          "Fechamento Comissão Venda", "KAPRO_FIN.CONTA_CORRENTE_AGENTE",
                          "ID_CONTA_CORRENTE_AGENTE");
  DeclaraCodigoNaGravacao(conn_, lista_.Q_Nota_Entrada, "ID_CONTA_CORRENTE_ENTIDADE",
                          "Fechamento Comissão Compra", "KAPRO_VEN.CONTA_CORRENTE_ENTIDADE",
                          "ID_CONTA_CORRENTE_ENTIDADE");
  // Tab follows the screen: down the header's first column, the second, the password, then the
  // totals column by column.
  const auto e = [this](const char* nome) -> QWidget* { return findChild<ui::DBEdit*>(nome); };
  // The order is kept by hand and by object name, so a new header edit has to be inserted at its
  // place. A name that matches no DBEdit reaches TabOrder as a null pointer.
  ui::TabOrder({e("DBEdit5"),        e("DBDateEdit1"),
                e("DBEdit1"),        e("DBEdit_Cliente"),
                e("DBEdit28"),       e("DBEdit_ChaveAcessoNFe"),
                e("DBEdit31"),       e("DBEdtModeloDocumento"),
                e("DBEdit2"),        e("DBEdit3"),
                e("dbDataEmissao"),  e("DBEdit_UF"),
                e("DBEdit4"),        e("DBEdit25"),
                e("dbNFOrigem"),     e("dbSerieOrigem"),
                e("DBEdit7"),        e("DBEdit_Produtos"),
                e("DBEdit6"),        e("DBEdit_Despesas"),
                e("DBEdit27"),       e("DBEdit26"),
                e("DBEdit_Servico"), e("DBEdit8"),
                e("DBEdit_Total")});
}

// The helper forms go first, then this form's controls, both while the query members still exist.
// Members are destroyed only after this body, and Qt would delete the child widgets later still,
// in the base class, when the data they are bound to is gone. Nothing may move Q_Item_Entrada
// after the first delete, since its AfterScroll handler writes to that form.
TF_Nota_Entrada_Detalhe_Novo::~TF_Nota_Entrada_Detalhe_Novo() {
  delete F_Nota_Entrada_Detalhe_Item_Novo;
  delete F_Nota_Entrada_Detalhe_Custo_Novo;
  delete F_Nota_Entrada_Frete_Novo;
  delete F_Consulta_Divergencia_Detalhe_Novo;
  delete F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
  delete F_Nota_Entrada_Detalhe_Ordem_Novo;
  delete F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
  delete F_Nota_Entrada_Detalhe_Tributacao_Novo;
  DestroyControls();
}

// Read from the header at each call, so the result changes when the list's query moves or is read
// again. b_conferir_notaClick and FormClose copy it to a local before they refresh the list for
// that reason.
double TF_Nota_Entrada_Detalhe_Novo::Nota() {
  return Num(lista_.Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA"));
}

// Reopens the dependent queries for the current invoice. Closing them loses the selected rows and
// whatever was still pending in them, so actions that depend on pending changes save before they
// call this. A new query keyed by SEQUENCIAL_NOTA_ENTRADA belongs in the list below.
void TF_Nota_Entrada_Detalhe_Novo::AbreDetalhes() {
  for (data::Query* q :
       {&Q_Item_Entrada, &Q_Grid_Tributacao, &Q_Frete_Nota, &Q_DistribuicaoCusto, &Q_Titulo_Pagar,
        &Q_NotaEntradaAnexos, &Q_Compra, &Q_Ordem_Compra_Entregue, &Q_BO, &Q_HistoricoEquip,
        &Q_NotaEntradaInvoice, &qryOrdCompAnimais, &Q_OrdemAbastecimento}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q->Open();
  }
  AbreOutrosImpostos();
  AbreDocumentosRelacionados();
  if (PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice))) SomaInvoices();
  AtualizaTotalCusto();
}

void TF_Nota_Entrada_Detalhe_Novo::AtualizaTotalCusto() {
  // The distributed and remaining amounts are asked from the database by invoice id, whereas the
  // invoice value is taken from the header on screen. A header total that has not been saved yet
  // shows in the first label only.
  const entrada::TotalCustoNota total = entrada::TotalCusto(conn_, Nota());
  const auto mostra = [](ui::Label* l, double v) {
    l->setText(QString::fromStdString(FormatFloat(",0.00", v)));
  };
  mostra(L_ValorNota, Num(lista_.Q_Nota_Entrada.FieldByName("VALOR_TOTAL")));
  mostra(L_Distribuido, total.Distribuido);
  mostra(L_Distribuir, total.ADistribuir);
  const entrada::EstadoDistribuicao e =
      entrada::EstadoDistribuicaoNota(conn_, lista_.Q_Nota_Entrada);
  GrCusto->setVisible(e.Exibe);
  // The title buttons need both conditions: a distribution that does not block titles and an
  // origin other than R. Disabling the panel blocks the buttons in it without touching their own
  // enabled flags, which other methods set.
  pnBotoesTitulos->setEnabled(!e.TitulosBloqueados &&
                              lista_.Q_Nota_Entrada.FieldByName("ORIGEM").AsString() != "R");
}

void TF_Nota_Entrada_Detalhe_Novo::FormShow() {
  // The previous invoice's lock gives the controls back before this invoice sets them.
  DevolveEstadoAntesBloqueio();
  TF_DetailGrid2::FormShow();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  Tipo_Operacao = "N";
  // The number the invoice had when it was shown, for the audit of a changed number.
  if (n.State() == data::DataSetState::Edit)
    numero_antigo = n.FieldByName("NOTA_ENTRADA").AsString();
  // These values are the baseline for later exits. The model and the category must be stored
  // before DBEdit28Exit runs below: configuraTransporte compares the fields with them, and on
  // showing an invoice it has to find no change.
  vCGCFornecedorold = n.FieldByName("CODIGO_FORNECEDOR").AsString();
  v_codigo_fornecedor_old = vCGCFornecedorold;
  v_codigo_cliente_old = n.FieldByName("CODIGO_CLIENTE").AsString();
  v_codigo_modelo_documento_old = n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  v_sequencial_categoria_entrada_old = n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString();
  ChaveSefaz = entrada::EstadoChave();
  v_ChaveAcessoNfe.clear();
  LblResultadoSefaz->setText("");
  const Variant modo =
      BuscaValorCampo(conn_, "KAPRO_MAT.PARAMETRO_MATERIAIS", "RESSARCIMENTO_AUTOMATICO",
                      "CODIGO_EMPRESA", "", n.FieldByName("CODIGO_EMPRESA").Value());
  // A company without the parameter works with N, and a missing GERAR_ITEM_ENTRADA counts as 0, so
  // neither setting has to exist.
  V_Ressarcimento_Automatico = modo.IsNullOrEmpty() ? "N" : modo.AsString();
  const Variant gerar = LeConfiguracao(conn_, "GERAR_ITEM_ENTRADA");
  GERAR_ITEM_ENTRADA = gerar.IsNullOrEmpty() ? 0 : static_cast<int>(gerar.AsFloat());
  AbreDetalhes();
  MostraContabil();
  // A company of country 5860 pays IVA in place of the Brazilian taxes.
  GrIcmsIpi->setTitle(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA").AsString() == "5860"
                          ? "IVA"
                          : " ICMS/IPI/PIS/COFINS/ISS ");
  // The plate goes with the invoice's modality; without one it shows.
  exibePlacaVeiculo(n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").AsString().empty() ||
                    Num(n.FieldByName("UTILIZA_PLACA")) == 1);
  // Showing an invoice applies its category just as leaving the category edit does. This must come
  // before ativaDesativaTela, which reads the flags set here, such as
  // v_credito_icms_ativo_permanente, and before the sharing panel is hidden, because the exit
  // shows that panel for a freight category.
  DBEdit28Exit();
  // The sharing table is offered once a freight category is chosen, not on showing.
  pnDistribuicaoFinanceiraTopo->setVisible(false);
  // Old and new start equal, so no recalculation is due until an exit changes a new_ value. With
  // products of 1000, typing 1200 gives the pair 1000 and 1200, which RecalculaImpostoItens then
  // hands to PrecisaRecalcular.
  new_total_produtos = old_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  new_descontos = old_descontos = Num(n.FieldByName("DESCONTOS"));
  new_despesas_acessorias = old_despesas_acessorias = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  const bool modelo55 =
      entrada::ConsultaChaveAcessoSefaz(conn_, Num(n.FieldByName("CODIGO_EMPRESA")),
                                        n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString());
  PainelConsultaChave = modelo55;
  SBConsultaSEFAZ->setVisible(modelo55);
  SBSinconizaSEFAZ->setVisible(modelo55);
  // encontrouDivergencia comes from the last closing in b_conferir_notaClick; when it is set the
  // window opens on the check page. A PaginaInicial of 0 or more, applied at the end, takes
  // precedence over this choice.
  PageControl1->SetActivePage(encontrouDivergencia ? TabSheetConferencia : TabSheetItens);
  const std::string s = n.FieldByName("SITUACAO").AsString();
  // The broad switch comes first and the finer rules after it. In the other order a cancelled
  // state would be undone: for status C, ativaDesativaTela disables b_conferir_nota, and
  // habilitaEdicaoNota(true) would enable it again.
  habilitaEdicaoNota(s != "O");
  ativaDesativaTela(s != "F" && s != "C" && s != "R" && s != "O");
  configurarCampoDesconto(0, 0, "N");
  verificaWorkflow();
  AtualizaBotaoHistoricoOC();
  valida_ordem_compra_animais = true;
  if (PaginaInicial >= 0) PageControl1->setCurrentIndex(PaginaInicial);
}

// Turns the category into the layout of the window: pages, panels, flags and the enabled numbering
// fields. FormShow calls it as well as the exit of the edit, so it has to give the same layout
// when it is run again for an unchanged category.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit28Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const entrada::EfeitosCategoria e = entrada::SaidaCategoria(conn_, n);
  // The company's own NF-e takes species, series and number from the parameters and counter.
  const bool propria = entrada::NumeracaoPropria(conn_, n, e, lista_.utiliza_nfe == 1);
  for (const char* nome : {"DBEdit2", "DBEdit3", "DBEdit4"})
    if (auto* w = findChild<QWidget*>(nome)) w->setEnabled(!propria);
  // When the category is not found, the freight mark already on the header decides, so the freight
  // page does not vanish because of a failed lookup.
  const bool frete = e.Encontrada ? e.Frete : Num(n.FieldByName("EH_FRETE")) == 1;
  // The freight apportionment belongs to freight invoices.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetFrete), frete);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetImpostos), e.Impostos);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsTransporte), e.Transporte);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetEquipamento), e.Equipamento);
  PageControl1->setTabVisible(PageControl1->indexOf(tsDocumentosRelacionados),
                              e.RelacionarDocumentos);
  PageControl1->setTabVisible(PageControl1->indexOf(TabInvoice), e.Invoices);
  vNF_Frete = frete;
  pnDistribuicaoFinanceiraTopo->setVisible(frete);
  vNFE_Produtor_Rural = e.ProdutorRural ? 1 : 0;
  // The flag is set before the panels below are worked out, since the purchase order group further
  // down is hidden when it is 1.
  contrato_despesa = e.ContratoDespesa ? 1 : 0;
  valida_comissao = e.ValidaComissao;
  valida_comissao_compra = e.ValidaComissaoCompra;
  valida_fechamento_frete_compra = e.ValidaFreteCompra;
  grbContratoDespesas->setVisible(contrato_despesa == 1);
  // The sales-commission closing, else the purchase commission or freight closing.
  PnlContaCorrente->setVisible(valida_comissao);
  // The sales commission takes precedence: if it is validated, this panel stays hidden even when
  // the purchase commission is validated too. With both purchase flags set the panel is shown
  // once, under the commission title.
  Pnl_FechamentoComissaEntidade->setVisible(
      !valida_comissao && (valida_comissao_compra || valida_fechamento_frete_compra));
  Pnl_FechamentoComissaEntidade->setTitle(valida_comissao_compra ? "Fechamento Comissão Compra"
                                                                 : "Fechamento Frete Compra");
  v_credito_icms_ativo_permanente = e.CreditoAtivo ? 1 : 0;
  v_nf_importacao_cat108 = e.ImportacaoCat108;
  // The header group: occurrence reports, else fuelling orders, else the expense contract,
  // else purchase orders; cattle orders take the place of reports and purchase orders.
  FsolicitarBoletimOcorrencia = e.SolicitarBoletim ? 1 : 0;
  solicita_boletim_ocorrencia = e.SolicitarBoletim ? 1 : 0;
  // The reports win over fuelling: a category asking for both gives 0 here and shows only the
  // reports group. The && binds tighter than the ?:, so the whole condition chooses between 1 and
  // 0.
  exige_ordem_abastecimento = !e.SolicitarBoletim && e.ExigeAbastecimento ? 1 : 0;
  GroupBox6->setVisible(e.SolicitarBoletim);
  gbOrdemAbastecimento->setVisible(exige_ordem_abastecimento == 1);
  GroupBox1->setVisible(!e.SolicitarBoletim && !e.ExigeAbastecimento && contrato_despesa == 0);
  groupOrdemCompraAnimais->setVisible(e.ExigeAnimais);
  // This has to follow the general rules above, because it takes back what they showed. It also
  // clears solicita_boletim_ocorrencia, while FsolicitarBoletimOcorrencia keeps what the category
  // itself asked for.
  if (e.ExigeAnimais) {
    GroupBox6->setVisible(false);
    GroupBox1->setVisible(false);
    solicita_boletim_ocorrencia = 0;
  }
  HabilitaBoletins();
  DBDateEdit1Exit();
  // Without a category found, both the report flag and the reception panel keep their last state.
  if (e.Encontrada) {
    v_atualiza_boletim = !e.ImprimeNota;
    PnRecepcao->setVisible(e.SolicitaRecepcao);
  }
  MostraCompensacao();
  configuraAbaEnergia();
  configuraTransporte();
  // Stored last, because configuraTransporte just above still needs the previous category to see
  // that it changed. Moved higher, a new category would look like the old one there.
  v_sequencial_categoria_entrada_old = n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString();
}

// Fits the transport page to model and category. It stops while the page is hidden, so the page's
// visibility must be set first, as DBEdit28Exit does. ativaDesativaTela calls it again after
// opening the whole page, to restore the locks.
void TF_Nota_Entrada_Detalhe_Novo::configuraTransporte() {
  if (!PageControl1->isTabVisible(PageControl1->indexOf(tbsTransporte))) return;
  // The list of modalities is opened on first need and then kept open; it is not read again for
  // each invoice.
  if (!Q_ModalidadeFrete.Active()) Q_ModalidadeFrete.Open();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const bool mudou =
      n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString() !=
          v_sequencial_categoria_entrada_old ||
      n.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString() != v_codigo_modelo_documento_old;
  // ConfiguraTransporte is told whether category or model differ from the remembered values. On
  // showing an invoice they are equal, so mudou is false; after the user picks another category it
  // is true.
  const entrada::ConfiguracaoTransporte c = entrada::ConfiguraTransporte(conn_, n, mudou);
  if (!c.Aplica) return;
  // The whole page is opened or locked in one step, and the single fields that stay free on a
  // locked page are opened afterwards. Reversing the order would lock them again.
  HabilitaEdicaoControles(tbsTransporte, c.Livre ? 1 : 0);
  if (!c.Livre && c.TipoFreteLivre) HabilitaCampo(DBLookupComboBox2, true);
  if (!c.Livre && c.ModalidadeLivre) {
    HabilitaCampo(findChild<ui::DBEdit*>("DBEdit17"), true);
    for (const char* nome : {"Label20", "b_modalidade"})
      if (auto* w = findChild<QWidget*>(nome)) w->setEnabled(true);
  }
  // The plate follows the modality here only after a change; at other times FormShow and the exit
  // of the modality edit have already decided whether it shows.
  if (mudou && !n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").AsString().empty())
    exibePlacaVeiculo(Num(n.FieldByName("UTILIZA_PLACA")) == 1);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit17Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The exit routine runs before UTILIZA_PLACA is read, so the plate is decided from the header as
  // that routine leaves it.
  entrada::SaidaModalidadeTransporte(conn_, n);
  // Cleared, the modality leaves the plate as it was.
  if (EmEdicao(n) &&
      !RetiraEspacos(n.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").AsString()).empty())
    exibePlacaVeiculo(Num(n.FieldByName("UTILIZA_PLACA")) == 1);
}

namespace {

// The choice of a word search into `campo`; false when none.
bool EscolhePorPalavra(db::Connection& conn, QWidget* dono, const char* sql, int resultado,
                       data::DataSet& n, const char* campo) {
  // resultado names the column of the chosen row that is returned, which depends on the SQL: the
  // carriers' search uses 2 and the modalities' search 1. When nothing is chosen the field is not
  // touched, and the callers then skip the exit.
  TF_PesquisaGlobal pesquisa(&conn, dono);
  pesquisa.Query.SQL.SetText(sql);
  pesquisa.ResultField = resultado;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return false;
  n.FieldByName(campo).SetValue(v);
  return true;
}

}  // namespace

// A picked carrier is treated like a typed one: the code goes into the header and the edit's exit
// handler is run by hand, since setting the field does not move the focus. The user's real exit
// later runs the same handler again. Leaving the search without a choice runs nothing.
void TF_Nota_Entrada_Detalhe_Novo::b_transportadoraClick() {
  auto* caixa = findChild<ui::DBEdit*>("DBEdit_Transp");
  caixa->setFocus();
  if (EscolhePorPalavra(conn_, this, entrada::kSqlPesquisaTransportadoras, 2, lista_.Q_Nota_Entrada,
                        "SEQUENCIAL_TRANSPORTADORA"))
    caixa->OnExit();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modalidadeClick() {
  auto* caixa = findChild<ui::DBEdit*>("DBEdit17");
  caixa->setFocus();
  if (EscolhePorPalavra(conn_, this, entrada::kSqlPesquisaModalidadesTransporte, 1,
                        lista_.Q_Nota_Entrada, "CODIGO_MODALIDADE_TRANSPORTE"))
    caixa->OnExit();
}

// One handler serves both cities; origem selects the edit and the field. The exit is called by
// hand after the pick so that the description is handled as for a typed code.
void TF_Nota_Entrada_Detalhe_Novo::btnCidadeClick(bool origem) {
  auto* caixa = findChild<ui::DBEdit*>(origem ? "DBEdit19" : "DBEdit22");
  caixa->setFocus();
  const Variant v = Pesquisa5(entrada::kSqlPesquisaCidadesFrete, 1, 2);
  if (v.IsNullOrEmpty()) return;
  lista_.Q_Nota_Entrada.FieldByName(origem ? "ORIGEM_FRETE" : "DESTINO_FRETE").SetValue(v);
  caixa->OnExit();
}

void TF_Nota_Entrada_Detalhe_Novo::exibePlacaVeiculo(bool exibe) {
  for (const char* nome : {"lblPlaca", "DBEdit_Placa", "DBEdit_UFPlaca"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(exibe);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdtCNPJPessoaExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // As in the exit of DBEdit1, the supplier is remembered even if the load refuses. Unlike there,
  // the load is not skipped for an unchanged value, and it receives a search it can open for SQL
  // of its own.
  const LembraFornecedor lembra{vCGCFornecedorold, n};
  entrada::CarregaFornecedor(conn_, n, true,
                             [this](const std::string& sql) { return Pesquisa5(sql, 1, 1); });
  atualizaTransportadoraCTe();
}

void TF_Nota_Entrada_Detalhe_Novo::configuraAbaEnergia() {
  const bool energia = entrada::ConfiguraAbaEnergia(conn_, lista_.Q_Nota_Entrada);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsEnergia), energia);
  // Both lookups are closed in either case and opened again only for a category with the energy
  // page, so they are fresh when the page shows and closed when it does not.
  for (data::Query* q : {&Q_TipoLigacao, &Q_GrupoTensao}) {
    q->Close();
    if (energia) q->Open();
  }
}

// Shows the receivable titles beside the payable ones only if compensation is in use and the
// invoice is not a return. b_add_vencimentoClick calls it again after linking titles, so it always
// reads them anew.
void TF_Nota_Entrada_Detalhe_Novo::MostraCompensacao() {
  const bool mostra = entrada::UtilizaCompensacao(conn_) &&
                      Num(lista_.Q_Nota_Entrada.FieldByName("DEVOLUCAO")) == 0;
  pgcTitulos->setTabVisible(pgcTitulos->indexOf(tbsTituloReceber), mostra);
  // With a single page left the tab bar is hidden too, and the group title takes over as the
  // heading of the payable titles; with both pages the tabs carry the names and the title is
  // emptied.
  pgcTitulos->tabBar()->setVisible(mostra);
  GrTitulo->setTitle(mostra ? "" : " Títulos a Pagar ");
  Q_Titulo_Compensacao.Close();
  if (!mostra) return;
  Q_Titulo_Compensacao.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Titulo_Compensacao.Open();
}

// Applies the invoice's status to the controls. The caller passes whether the invoice may change,
// while the finer rules read SITUACAO again, so the header must already hold the new status. The
// blocks go from broad to narrow, and later ones take back what earlier ones enabled.
void TF_Nota_Entrada_Detalhe_Novo::ativaDesativaTela(bool status) {
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  // The caption is more than text: b_conferir_notaClick, B_GravaClick and B_NovoClick compare it
  // to know whether the next step is closing. Both strings must stay identical in all of them.
  // With status F the argument is false and the button offers to reopen; with O it still says
  // close, but is disabled below.
  b_conferir_nota->setText(status || s == "O" ? "&Fechar Nota" : "&Reabrir Nota");
  b_conferir_nota->setEnabled(s != "C" && s != "R" && s != "O");
  for (QWidget* w : std::initializer_list<QWidget*>{
           b_add_item,           b_exclui_item,   b_gera_tributacao, b_add_tributacao,
           b_exclui_tributacao,  b_add_frete,     b_exclui_frete,    b_rateia_frete,
           b_AdicionaCusto,      b_ExcluiCusto,   b_add_vencimento,  b_exclui_vencimento,
           b_AdicionaHistorico,  b_ModificaHist,  b_ExcluiHistorico, SpeedButton4,
           SpeedButton6,         b_NumeroInvoice, DBEdit4,           DBEdit8,
           DBEdit_ChaveAcessoNFe})
    w->setEnabled(status);
  // The header, totals and transport data are edited only while the invoice may change;
  // what is computed or read from elsewhere stays read-only.
  for (QWidget* area : std::initializer_list<QWidget*>{Panel1, Panel3, tbsTransporte, tbsEnergia})
    HabilitaEdicaoControles(area, status ? 1 : 0);
  // The areas above are opened as a whole, which includes these computed or foreign values, so
  // they are made read-only afterwards, whether the invoice may change or not.
  for (const char* nome : {"DBEdit7", "DBEdit_Total", "DBEdit_DataBaixa", "DBEdit_UsuarioBaixa",
                           "DBEdit_Justificativa"})
    if (auto* e = findChild<ui::DBEdit*>(nome)) e->SetReadOnly(true);
  // Company and category are chosen on a new invoice only.
  const bool insere = lista_.Q_Nota_Entrada.State() == data::DataSetState::Insert;
  // These two are set after the general opening of the panels for the same reason. On a stored
  // invoice both stay disabled, even when everything else may be edited.
  DBEdit28->setEnabled(status && insere);
  DBEdit5->setEnabled(status && insere);
  // HabilitaFornecedorOuCliente: a return's party is a client, any other a supplier.
  const bool devolucao = Num(lista_.Q_Nota_Entrada.FieldByName("DEVOLUCAO")) == 1;
  // Only one of the two edits is ever enabled: with DEVOLUCAO at 1 the client, otherwise the
  // supplier, and neither of them when the invoice may not change.
  DBEdit1->setEnabled(status && !devolucao);
  DBEdit_Cliente->setEnabled(status && devolucao);
  // The fixed-asset ICMS credit pays no titles.
  if (v_credito_icms_ativo_permanente == 1)
    for (QWidget* w : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
      w->setEnabled(false);
  // The write-off is offered for statuses V and D, the payment slip for F only. These depend on
  // the status itself and not on the argument, as do the contract fields below, which are closed
  // for V although such an invoice may still change.
  b_baixar->setEnabled(s == "V" || s == "D");
  btnProtocolo->setEnabled(s == "F");
  // The expense contract is chosen while the invoice is open.
  for (QWidget* w : std::initializer_list<QWidget*>{edtContrato, btnContrato, edtParcela,
                                                    btnParcela, edtDataVencimento})
    w->setEnabled(s == "A" || s == "D");
  B_Grava->setEnabled(s != "O");
  // Orders are linked to an open invoice typed here; an imported one brings its own.
  const bool importada = Num(lista_.Q_Nota_Entrada.FieldByName("IMPORTADA")) == 1 && !insere;
  b_add_ordem->setEnabled(status && !importada && (s == "A" || s == "D"));
  for (QWidget* w :
       std::initializer_list<QWidget*>{b_exclui_ordem, btnAdicionaOc, btnExcluiOc,
                                       btnAdicionaOrdemAbastecimento, btnExcluiOrdemAbastecimento})
    w->setEnabled(status);
  // An invoice of origin R takes no orders, items nor payable titles by hand.
  const bool origemR = lista_.Q_Nota_Entrada.FieldByName("ORIGEM").AsString() == "R";
  GroupBox1->setEnabled(!origemR && s != "O");
  pnDistribuicaoFinanceiraTopo->setEnabled(status);
  // Only takes away: the item buttons were already set by status above, so an origin other than R
  // leaves them as they are.
  if (origemR)
    for (QWidget* w : {b_add_item, b_exclui_item}) w->setEnabled(false);
  HabilitaBoletins();
  // An invoice that may change has the transport page its model and category allow.
  if (status) configuraTransporte();
}

// Opens or closes the whole window for status O. It sets every page and group box to the same
// state, so any finer rule must be applied after it.
void TF_Nota_Entrada_Detalhe_Novo::habilitaEdicaoNota(bool Habilita) {
  for (QWidget* w : std::initializer_list<QWidget*>{B_Grava, b_conferir_nota, btnProtocolo})
    w->setEnabled(Habilita);
  // Goes through nested page controls too. The item, check and purchase divergence pages are left
  // alone, so they can still be read while the rest is locked.
  for (QTabWidget* paginas : findChildren<QTabWidget*>())
    for (int i = 0; i < paginas->count(); ++i)
      if (QWidget* t = paginas->widget(i);
          t != TabSheetItens && t != TabSheetConferencia && t != tbsDivergenciaCompra)
        t->setEnabled(Habilita);
  for (ui::GroupBox* g : findChildren<ui::GroupBox*>()) g->setEnabled(Habilita);
  // Enabled whatever the argument. In Qt this sets only the button's own flag; inside a disabled
  // parent it would still not respond.
  b_EnviarAnalise->setEnabled(true);
}

// Does the work a page needs when it is entered. Since code can change the page too, this also
// runs on the page changes made by FormShow and by the closing of an invoice.
void TF_Nota_Entrada_Detalhe_Novo::PageControl1Change() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // A page can change while the header is closed, and then there is no invoice to read.
  if (n.State() == data::DataSetState::Inactive) return;
  if (PageControl1->ActivePage() == TabSheetImpostos) EntraImpostos();
  if (PageControl1->ActivePage() == TabSheetItens) EntraItens();
  if (PageControl1->ActivePage() == TabSheetCusto && n.FieldByName("SITUACAO").AsString() != "F" &&
      !Bloqueado) {
    // Entering the cost page saves the header and pending lines first, because the cost routine
    // and the totals read stored rows by invoice id. A closed or locked invoice skips this block
    // and is only shown.
    GravaEAltera();
    // From the cost-system date on, the system's cost row follows the invoice.
    if (entrada::DistribuicaoVigente(conn_, n.FieldByName("DATA_ENTRADA").Value())) {
      db::Transaction t(conn_);
      conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(:N); END;",
                    {Variant(Nota())});
      t.Commit();
    }
    // The routine writes cost rows in the database, which the open queries do not see until they
    // are read again.
    AbreDetalhes();
  }
  // Kept after the block above: the buttons depend on whether Q_Titulo_Pagar has rows, and
  // AbreDetalhes may just have read it again.
  if (PageControl1->ActivePage() == TabSheetCusto) controlaBotoesTitulosPagar();
  if (PageControl1->ActivePage() == TabSheetEquipamento) {
    Q_HistoricoEquip.Close();
    Q_HistoricoEquip.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    Q_HistoricoEquip.Open();
  }
  if (PageControl1->ActivePage() == TabSheetConferencia) TabSheetConferenciaShow();
  // A workflow request decided meanwhile shows at every change of page.
  verificaWorkflow();
}

// Recomputes VALOR_TOTAL from the header's fields. It returns silently unless the header is being
// inserted or edited, so callers need not check the state, and it leaves the typed total alone for
// the import category flagged in v_nf_importacao_cat108.
void TF_Nota_Entrada_Detalhe_Novo::Valor_Total() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (v_nf_importacao_cat108) return;
  if (n.State() != data::DataSetState::Insert && n.State() != data::DataSetState::Edit) return;
  // An empty field is passed as no value rather than as 0, so the distinction reaches
  // ValorTotalNota. Rounding is applied once, to the finished total, and not to the parts.
  auto v = [&](const char* c) -> std::optional<double> {
    const data::Field& f = n.FieldByName(c);
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
  };
  fiscal::TotaisNota t;
  t.TotalProdutos = v("TOTAL_PRODUTOS");
  t.Frete = v("FRETE");
  t.DespesasAcessorias = v("DESPESAS_ACESSORIAS");
  t.ValorIpi = v("VALOR_IPI");
  t.IcmsMonofasicoRetido = v("VICMSMONORETEN");
  t.SubstituicaoIcms = v("SUBSTITUICAO_ICMS");
  t.ValorServico = v("VALOR_SERVICO");
  t.Descontos = v("DESCONTOS");
  n.FieldByName("VALOR_TOTAL").SetAsFloat(fiscal::ArredondaFiscal(fiscal::ValorTotalNota(t)));
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ProdutosExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  // With products at 0 the total is left as it stands; new_total_produtos is still updated,
  // because the check and the comparison in RecalculaImpostoItens need the typed value.
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) Valor_Total();
  new_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_DespesasExit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  new_despesas_acessorias = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) Valor_Total();
  RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit8Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!EmEdicao(n)) return;
  new_descontos = Num(n.FieldByName("DESCONTOS"));
  // A discount is given either on the header or on the lines.
  const bool itens = new_descontos <= 0;
  F_Nota_Entrada_Detalhe_Item_Novo->DBEdit12->setEnabled(itens);
  F_Nota_Entrada_Detalhe_Item_Novo->DBEdit17->setEnabled(itens);
  if (Num(n.FieldByName("TOTAL_PRODUTOS")) > 0) Valor_Total();
  RecalculaImpostoItens();
}

// Brings the lines into agreement with changed header totals. The three exits put their typed
// value into the matching new_ field first; this method compares old with new, asks if manual
// taxes would be lost, rewrites the lines and regenerates the taxes.
void TF_Nota_Entrada_Detalhe_Novo::RecalculaImpostoItens() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Accessory expenses need a base: 30 of expenses with no products and no services is refused,
  // while the same 30 with a service value passes. The focus goes to the products edit before
  // Abort, which ends the method.
  if (new_despesas_acessorias > 0 && new_total_produtos == 0 &&
      Num(n.FieldByName("VALOR_SERVICO")) == 0) {
    ui::MessageDlg(
        "Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    if (auto* e = findChild<ui::DBEdit*>("DBEdit_Produtos")) e->setFocus();
    Abort();
  }
  entrada::TotaisRecalculo t;
  t.ProdutosAntigo = old_total_produtos;
  t.ProdutosNovo = new_total_produtos;
  t.DescontosAntigo = old_descontos;
  t.DescontosNovo = new_descontos;
  t.DespesasAntigo = old_despesas_acessorias;
  t.DespesasNovo = new_despesas_acessorias;
  // Neither this return nor the next one moves the old_ values. A header total changed while the
  // invoice has no lines therefore still counts as a change once there are some.
  if (!entrada::PrecisaRecalcular(t)) return;
  const entrada::MarcaManual marca = entrada::LeMarcaManual(conn_, Nota());
  if (marca.Linhas == 0) return;
  if (marca.AlgumaManual &&
      ui::MessageDlg("Existem tributações que foram alteradas manualmente, devido a essa "
                     "alteração as tributações serão reprocessadas e as alterações manuais serão "
                     "perdidas, deseja continuar?",
                     ui::MsgDlgType::Warning,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    // On a refusal both the fields and the new_ values go back: products changed from 1000 to 1200
    // become 1000 again, and the next exit finds no difference. VALOR_TOTAL is not recomputed
    // here; Grava does that before saving.
    n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(old_total_produtos);
    n.FieldByName("DESCONTOS").SetAsFloat(old_descontos);
    n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(old_despesas_acessorias);
    new_total_produtos = old_total_produtos;
    new_descontos = old_descontos;
    new_despesas_acessorias = old_despesas_acessorias;
    return;
  }
  // The whole recalculation is one transaction.
  entrada::CabecalhoRecalculo c;
  // The amounts are read from the header being edited and handed over, because the stored invoice
  // may still have the old ones: the header is saved only later, by b_gera_tributacaoClick.
  c.Produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  c.Servicos = Num(n.FieldByName("VALOR_SERVICO"));
  c.Descontos = Num(n.FieldByName("DESCONTOS"));
  c.Despesas = Num(n.FieldByName("DESPESAS_ACESSORIAS"));
  {
    db::Transaction transacao(conn_);
    entrada::RecalculaLinhas(conn_, Nota(), c);
    transacao.Commit();
  }
  // The lines are read again before b_gera_tributacaoClick, because that saves first and Grava
  // applies what Q_Item_Entrada holds. It must work on the rewritten lines and not on those read
  // before.
  Q_Item_Entrada.Close();
  Q_Item_Entrada.Open();
  b_gera_tributacaoClick();
  // Moved only after everything has succeeded. If a step above throws, the old values remain and
  // the next exit tries the recalculation again.
  old_total_produtos = new_total_produtos;
  old_descontos = new_descontos;
  old_despesas_acessorias = new_despesas_acessorias;
}

// Saves header and details together. A locked invoice is refused before anything is changed, and
// the total is brought up to date so that the stored header matches its parts.
void TF_Nota_Entrada_Detalhe_Novo::Grava() {
  RecusaSeBloqueado();
  Valor_Total();
  // The detail tables are written in the header's transaction, after it.
  OnCommit = [this](bool excluindo) {
    if (excluindo) return;
    for (data::Query* q : {&Q_Item_Entrada, &Q_Frete_Nota, &Q_DistribuicaoCusto})
      if (q->Active()) q->ApplyUpdates();
  };
  // The base class saves the header and calls OnCommit on the way. CommitUpdates follows only when
  // that has returned: it drops the pending changes, so after a failed save they are still there
  // to be applied again.
  TF_DetailGrid2::Grava();
  for (data::Query* q : {&Q_Item_Entrada, &Q_Frete_Nota, &Q_DistribuicaoCusto})
    if (q->Active()) q->CommitUpdates();
  EnviaWebHookPendente();
}

// Stores the invoice and leaves the header in edit. Routines that work by invoice id need the row
// in the database, which for a new invoice happens only here, and the user can go on typing
// afterwards. A header already in insert or edit is saved from that state.
void TF_Nota_Entrada_Detalhe_Novo::GravaEAltera() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.State() == data::DataSetState::Browse) n.Edit();
  Grava();
  if (n.State() == data::DataSetState::Browse) n.Edit();
}

void TF_Nota_Entrada_Detalhe_Novo::EnviaWebHookPendente() {
  if (EnviaWebHooks != "S" || (Tipo_Operacao != "I" && Tipo_Operacao != "D")) return;
  try {
    entrada::PostReclassificacao(conn_, Nota(), Tipo_Operacao);
    // Cleared only after the post has gone through. If PostReclassificacao throws, the S stays and
    // the failure becomes a warning, so a save that is already done is not reported as failed.
    EnviaWebHooks = "N";
  } catch (const std::exception& e) {
    // The invoice is stored; the post is sent again with the next save.
    ui::MessageDlg(
        std::string(e.what()) + "\rA nota foi gravada; o envio será repetido na próxima gravação.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  }
}

void TF_Nota_Entrada_Detalhe_Novo::B_GravaClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string s = n.FieldByName("SITUACAO").AsString();
  // Saving an invoice that can still be closed closes it first, as if the button had been pressed.
  // For status A with no divergence write-off date the closing runs; for status F the caption
  // offers reopening and the invoice is only saved.
  if (s != "F" && s != "C" && s != "R" && n.FieldByName("DATA_BAIXA_DIVERGENCIA").IsNull() &&
      b_conferir_nota->isEnabled() && b_conferir_nota->text() == "&Fechar Nota")
    b_conferir_notaClick();
  // A changed number is written to the audit log. Going from 100 to 101 gives a text beginning
  // "(Alteração) Numero Antigo da Nota: 100 - Numero Novo da Nota: 101", followed by user and
  // server date. An invoice still being inserted has no earlier number to record.
  if (n.State() != data::DataSetState::Insert &&
      n.FieldByName("NOTA_ENTRADA").AsString() != numero_antigo) {
    Usuario = UsuarioBanco(conn_);
    Log_Kapro = "(Alteração) Numero Antigo da Nota: " + numero_antigo + " - " +
                "Numero Novo da Nota: " + n.FieldByName("NOTA_ENTRADA").AsString() +
                " - Usuário: " + Usuario +
                " - Data: " + FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
    GravaLogAuditoria(conn_, Log_Kapro, "update", "F_Nota_Entrada_Detalhe");
  }
  Grava();
  Close();
}

// Closes or reopens the invoice, as the caption says. It saves, runs the entrada routine, reloads
// list and details, then applies the resulting status to the controls.
void TF_Nota_Entrada_Detalhe_Novo::b_conferir_notaClick() {
  const bool fechar = b_conferir_nota->text() == "&Fechar Nota";
  // Reset before the save: GravaEAltera ends in EnviaWebHookPendente, which would otherwise post
  // the operation left by an earlier closing. The new values are set from the result further down
  // and posted then.
  Tipo_Operacao = "N";
  EnviaWebHooks = "N";
  GravaEAltera();
  entrada::ContextoFechamento ctx;
  ctx.Importacao = lista_.NotaImportada;
  ctx.RessarcimentoAutomatico = V_Ressarcimento_Automatico;
  ctx.Componentes = Componentes;
  // The closing rules can ask the user through this callback without knowing about dialogs.
  // Anything but Yes, including closing the box, counts as a refusal.
  ctx.Confirma = [](const std::string& pergunta) {
    return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                          {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
  };
  entrada::ResultadoFechamento r;
  // Copied because AtualizaConsulta below reads the list again, and the divergence form still
  // needs the same invoice afterwards.
  const double nota = Nota();
  try {
    r = fechar ? entrada::FechaNota(conn_, nota, ctx) : entrada::ReabreNota(conn_, nota, ctx);
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  encontrouDivergencia = r.EncontrouDivergencia;
  // The order matters: the header is refreshed from the database, put back into edit, and only
  // then are the details opened, since they take their key from the header through Nota().
  lista_.AtualizaConsulta(nota);
  lista_.Q_Nota_Entrada.Edit();
  AbreDetalhes();
  Tipo_Operacao = r.TipoOperacao;
  EnviaWebHooks = r.EnviaWebHooks;
  EnviaWebHookPendente();
  ativaDesativaTela(r.Situacao != "F" && r.Situacao != "C" && r.Situacao != "R" &&
                    r.Situacao != "O");
  // Follows ativaDesativaTela, which enables the title buttons by status alone. This call then
  // withdraws those that the category or the expense contract does not allow.
  if (PageControl1->ActivePage() == TabSheetCusto) controlaBotoesTitulosPagar();
  // Statuses D and V lead to the check page, except for an import, which must not stop at a
  // window. The divergence form opens only if the list does not use the divergence console and
  // Abre returns true.
  if ((r.Situacao == "D" || r.Situacao == "V") && !ctx.Importacao) {
    PageControl1->SetActivePage(TabSheetConferencia);
    if (lista_.utiliza_console_divergencia == 0 && F_Consulta_Divergencia_Detalhe_Novo->Abre(nota))
      F_Consulta_Divergencia_Detalhe_Novo->ShowModal();
  }
}

void TF_Nota_Entrada_Detalhe_Novo::B_NovoClick() {
  RecusaSeBloqueado();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const std::string s = n.FieldByName("SITUACAO").AsString();
  // The same test as in B_GravaClick: an invoice that can still be closed is closed before a new
  // one is started. Both copies must be kept equal.
  if (s != "F" && s != "C" && s != "R" && n.FieldByName("DATA_BAIXA_DIVERGENCIA").IsNull() &&
      b_conferir_nota->isEnabled() && b_conferir_nota->text() == "&Fechar Nota") {
    b_conferir_notaClick();
    // An invoice left with divergences stays on screen.
    if (n.FieldByName("SITUACAO").AsString() == "D") {
      // Puts the header back into edit so that the user can go on with the divergences, and Abort
      // keeps the new record from being started.
      if (n.State() == data::DataSetState::Browse) n.Edit();
      Abort();
    }
  }
  TF_DetailGrid2::B_NovoClick();
}

void TF_Nota_Entrada_Detalhe_Novo::FormClose(ui::CloseAction& action) {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Asked only if the invoice page is visible. The difference is measured against 0.000001 because
  // both sums are doubles: a rounding rest passes without a question, while 99.99 against 100.00
  // differs by 0.01 and asks.
  if (PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice)) && n.Active() &&
      Q_NotaEntradaInvoice.Active() &&
      std::fabs(valor_total_invoice - Num(n.FieldByName("VALOR_TOTAL"))) > 0.000001 &&
      ui::MessageDlg(
          "A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja "
          "continuar?",
          ui::MsgDlgType::Confirmation,
          {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    action = ui::CloseAction::caNone;
    return;
  }
  if (!lista_.v_AprovacaoTituloPagar && n.Active() && n.FieldByName("SITUACAO").AsString() == "D" &&
      ui::MessageDlg("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    // Staying in the window means the header must be editable again; caNone tells the caller to
    // keep the form open.
    if (n.State() == data::DataSetState::Browse) n.Edit();
    action = ui::CloseAction::caNone;
    return;
  }
  // The pending change is asked for first; the data sets close only when the form does.
  TF_DetailGrid2::FormClose(action);
  // The base class can turn the action into caNone as well, for example over pending changes.
  // Closing the queries before this test would leave an open window without data.
  if (action == ui::CloseAction::caNone) return;
  for (data::Query* q : {&Q_Item_Entrada, &Q_Grid_Tributacao, &Q_Frete_Nota, &Q_DistribuicaoCusto,
                         &Q_Titulo_Pagar, &Q_NotaEntradaAnexos, &Q_Compra, &Q_Ordem_Compra_Entregue,
                         &Q_BO, &Q_HistoricoEquip, &Q_Outra_Tributacao})
    q->Close();
  // Stopped so that it does not fire on a closed form. It is looked up by name and may not exist.
  if (auto* timer = findChild<QTimer*>("TimerSefaz")) timer->stop();
  if (n.State() != data::DataSetState::Insert && n.Active() && !n.IsEmpty()) {
    // The id is taken first, since both cancelling and the new search can move the header to
    // another row. The header is usually still in edit here because saves put it back there, so
    // what remains is cancelled before the list is read again.
    const double nota = Nota();
    if (n.State() == data::DataSetState::Edit) n.Cancel();
    // The list shows the stored state again, on the same invoice when its filter keeps it.
    lista_.B_PesquisaClick();
    n.Locate("SEQUENCIAL_NOTA_ENTRADA", {Variant(nota)});
  }
}

// Saves before regenerating, because the routine builds the tax lines from the stored invoice. The
// grid is read again only after the commit, keeping the invoice id it already had as parameter.
void TF_Nota_Entrada_Detalhe_Novo::b_gera_tributacaoClick() {
  GravaEAltera();
  {
    // The automatic lines again; typed ones stay.
    db::Transaction t(conn_);
    entrada::RegeneraTributacao(conn_, Nota());
    t.Commit();
  }
  Q_Grid_Tributacao.Close();
  Q_Grid_Tributacao.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_freteClick() {
  // Tested again here, so the rule holds for callers other than the button. The invoice is saved
  // before the freight form opens, so a new invoice already has a stored row for the freight to
  // belong to.
  if (!b_add_frete->isEnabled()) return;
  GravaEAltera();
  F_Nota_Entrada_Frete_Novo->NovoRegistro(Q_Frete_Nota);
  Q_Frete_Nota.Close();
  Q_Frete_Nota.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Frete_Nota.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_freteClick() {
  if (!b_exclui_frete->isEnabled() || Q_Frete_Nota.IsEmpty()) return;
  // Asked first, and written at once.
  F_Nota_Entrada_Frete_Novo->ExcluiRegistro(Q_Frete_Nota);
}

void TF_Nota_Entrada_Detalhe_Novo::b_rateia_freteClick() {
  // Runs the same database routine as the cost page does on entry, but on request and without
  // testing the cost-system date. The save comes first because the routine reads the stored
  // invoice.
  GravaEAltera();
  {
    db::Transaction t(conn_);
    conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE(:N); END;",
                  {Variant(Nota())});
    t.Commit();
  }
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::RecusaAntesDoSistemaCusto() {
  const Variant entrada = lista_.Q_Nota_Entrada.FieldByName("DATA_ENTRADA").Value();
  // Three cases pass: no start date configured, no entry date typed yet, or an entry date for
  // which the distribution is in force. Otherwise the user is warned and Abort ends the calling
  // action before it has saved anything.
  if (LeConfiguracao(conn_, "DATA_SISTEMA_CUSTO_NE").IsNullOrEmpty() || entrada.IsNullOrEmpty() ||
      entrada::DistribuicaoVigente(conn_, entrada))
    return;
  ui::MessageDlg("Data de Entrada menor que a Data do Sistema de Custo!!!", ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaCustoClick() {
  if (!b_AdicionaCusto->isEnabled()) return;
  RecusaAntesDoSistemaCusto();
  GravaEAltera();
  // An invoice of value 0 with nothing distributed yet still takes a line.
  const entrada::TotalCustoNota total = entrada::TotalCusto(conn_, Nota());
  // With 100 to distribute and 100 distributed nothing remains and a new line is refused. With a
  // value of 0 and nothing distributed the remainder is also 0, but the second condition lets the
  // line through. Both go through fiscal::Centavos instead of being compared as raw doubles.
  if (fiscal::Centavos(total.ADistribuir) == 0 && fiscal::Centavos(total.Distribuido) > 0) {
    ui::MessageDlg("Não há mais Saldo a ser Distribuído!!!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  F_Nota_Entrada_Detalhe_Custo_Novo->NovoRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::PermissaoDistribuicao(int operacao, bool todosTitulos) {
  auto recusa = [](const std::string& m) {
    ui::MessageDlg(m, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  };
  // The user's right, then the titles already approved: from the current one to the last on
  // a change, the current one on a deletion (without titles, the right alone).
  do {
    // The loop body runs at least once, so the user's right is checked even without titles. With
    // three titles and the cursor on the second, a change checks the second and third. The cursor
    // is moved along the way; both callers reopen the query afterwards, and a refusal leaves it on
    // the title concerned.
    if (const pagar::Recusa r = pagar::PermissaoDistribuicao(conn_, Q_Titulo_Pagar, operacao))
      recusa(r.Mensagem);
    if (!Q_Titulo_Pagar.IsEmpty()) Q_Titulo_Pagar.Next();
  } while (todosTitulos && !Q_Titulo_Pagar.Eof());
}

void TF_Nota_Entrada_Detalhe_Novo::b_ModificaCustoClick() {
  if (Q_DistribuicaoCusto.IsEmpty()) return;
  auto informa = [](const std::string& m) {
    ui::MessageDlg(m, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  };
  // MIN(1) makes the query return exactly one row: 1 if the distribution comes from an item, null
  // if it does not. Such a line is refused because its source is the item's own distribution.
  if (!conn_
           .SelectValue(
               "SELECT MIN(1) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_EMPENHO = :E",
               {Variant(Nota()), Q_DistribuicaoCusto.FieldByName("CODIGO_EMPENHO").Value()})
           .IsNullOrEmpty())
    informa(
        "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
        "distribuição do item. Por favor, altere a distribuição pelo item !");
  if (Q_DistribuicaoCusto.FieldByName("ORIGEM").AsString() == "A")
    informa(
        "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
        "distribuição do item.\rCaso deseje alterá-lo, verifique as configurações de Conta "
        "Contábil e Objeto de Custo do Material!");
  // Tested after the two refusals above, so their explanation does not depend on the state of the
  // button.
  if (!b_ModificaCusto->isEnabled()) return;
  lista_.NotaImportada = false;
  PermissaoDistribuicao(1, true);
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (EmEdicao(n) && n.FieldByName("SITUACAO").AsString() != "F") {
    // A header the save refuses loses its pending changes; the line is edited all the same.
    try {
      GravaEAltera();
    } catch (const std::exception& e) {
      // EAbort is the silent exception: the code that raised it has already told the user, so no
      // second message is shown. Any other failure is displayed before the header is cancelled.
      if (dynamic_cast<const EAbort*>(&e) == nullptr)
        ui::MessageBox(e.what(), "Atenção", ui::MsgIcon::Warning);
      // A new header is kept: cancelling it would drop the invoice.
      if (n.State() == data::DataSetState::Edit) n.Cancel();
      if (n.State() == data::DataSetState::Browse) n.Edit();
    }
  }
  F_Nota_Entrada_Detalhe_Custo_Novo->AlteraRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiCustoClick() {
  if (!b_ExcluiCusto->isEnabled() || Q_DistribuicaoCusto.IsEmpty()) return;
  // The system's own row (ORIGEM A) is rebuilt by the cost routine, never deleted by hand.
  if (Q_DistribuicaoCusto.FieldByName("ORIGEM").AsString() == "A") return;
  // Operation 2 is the deletion, checked against the current title only; the change above uses
  // operation 1 and goes on to the last title.
  PermissaoDistribuicao(2, false);
  F_Nota_Entrada_Detalhe_Custo_Novo->ExcluiRegistro(Q_DistribuicaoCusto);
  AbreDetalhes();
}

// Adds a payable title in stages: checks on cost and withholding, a save, advances, the amount
// still to bill, an offer to compensate receivables, and then titles by the carrier's rule or one
// typed by the clerk. Each stage can change what is left for the next, so the amount is asked only
// after the advances.
void TF_Nota_Entrada_Detalhe_Novo::b_add_vencimentoClick() {
  // No title while a line's cost distribution is off.
  const std::string divergentes = entrada::DivergenciaRateioItens(conn_, Nota());
  if (!divergentes.empty()) {
    ui::MessageDlg("Existem os itens (" + divergentes +
                       ") com divergência de rateio de custo. Necessário ajustar antes de "
                       "adicionar os títulos a pagar!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  if (const std::string semParametro = entrada::RetidosSemParametro(conn_, Nota());
      !semParametro.empty()) {
    ui::MessageBox(semParametro, "Atenção", ui::MsgIcon::Warning);
    return;
  }
  GravaEAltera();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Advances while the invoice is not paid yet: those of the delivered purchase orders go with
  // it by themselves, the others are picked in the advance dialog.
  auto usado = [this] {
    // SUM gives null when the invoice has no titles, which counts as 0. It is a function because
    // the sum is asked again after advances have been linked: with a total of 500, 200 used still
    // offers the others, and 500 used skips the dialog.
    const Variant u = conn_.SelectValue(
        "SELECT SUM(VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
        {Variant(Nota())});
    return u.IsNullOrEmpty() ? 0.0 : u.AsFloat();
  };
  const double total = Num(n.FieldByName("VALOR_TOTAL"));
  if (usado() < total) {
    // The dialog calls back whenever the titles have to be read again, so the grid behind it stays
    // current. The form is a local and ends with this block.
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento adiantamentos(conn_, Nota(), [this] {
      Q_Titulo_Pagar.Close();
      Q_Titulo_Pagar.Open();
    });
    adiantamentos.Abre(n.FieldByName("CGC_FORNECEDOR").Value(),
                       n.FieldByName("CODIGO_EMPRESA").Value());
    const std::vector<std::string> vinculos =
        entrada::VinculaAdiantamentoOrdemCompra(conn_, Nota(), total);
    for (const std::string& m : vinculos)
      ui::MessageDlg(m, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    // The candidates were read before the purchase orders' advances were linked, so they are read
    // again if any link was made. The dialog then shows only if part of the total is uncovered and
    // something is left to pick.
    if (!vinculos.empty())
      adiantamentos.Abre(n.FieldByName("CGC_FORNECEDOR").Value(),
                         n.FieldByName("CODIGO_EMPRESA").Value());
    if (usado() < total && !adiantamentos.Q_Titulo_Adiantamento.IsEmpty())
      adiantamentos.ShowModal();
    AbreDetalhes();
  }
  double valor = 0;
  try {
    valor = entrada::ValorTituloAGerar(conn_, Nota());
  } catch (const entrada::ERecusaNota& e) {
    Recusa(e);
  }
  // Cleared at each run, because OfereceCompensacao sets it only when its dialog has actually been
  // shown. Otherwise the answer of an earlier title would reach VinculaCompensacaoTitulo.
  InseriuCompensacao = false;
  const bool compensa = entrada::UtilizaCompensacao(conn_);
  if (Num(n.FieldByName("DEVOLUCAO")) == 0) {
    LimpaClausulaIn(conn_, entrada::kClausulaCompensacao);
    if (compensa) OfereceCompensacao();
  }
  // The taxes withheld at source come off the amount once; when they take it all, no title.
  const double liquido =
      fiscal::ArredondaFiscal(valor) - fiscal::ArredondaFiscal(entrada::RetidoNota(conn_, Nota()));
  // Stays 0 when no title is created. An amount of 1000 with 46.50 withheld leaves 953.50 for the
  // title; with all 1000 withheld nothing remains and the first branch creates none. Both figures
  // are rounded before the subtraction.
  double novo = 0;
  if (fiscal::Centavos(liquido) <= 0) {
    // Nothing to generate.
  } else if (const auto parcelas = entrada::ParcelasTransportadora(conn_, Nota());
             !parcelas.empty()) {
    // A freight invoice of a carrier with a parcel rule gets its titles by the rule.
    try {
      // The supplier is checked before any title is written, in this branch and in the manual one.
      // The manual branch also checks the title's kind.
      entrada::ChecaFornecedorTitulo(conn_, Nota());
      novo = entrada::GeraTitulosParcelas(conn_, Nota(), liquido, parcelas);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
    Q_Titulo_Pagar.Close();
    Q_Titulo_Pagar.Open();
    Q_Titulo_Pagar.Last();
  } else {
    try {
      entrada::ChecaFornecedorTitulo(conn_, Nota());
      entrada::ChecaEspecieTituloManual(conn_, Nota());
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
    novo = AdicionaTituloManual(liquido);
  }
  if (!compensa || Q_Titulo_Pagar.IsEmpty()) return;
  // If this run created nothing, the invoice's last title takes the compensation. The empty case
  // has already returned above, so there is a row to read.
  if (novo == 0) {
    Q_Titulo_Pagar.Last();
    novo = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  }
  entrada::VinculaCompensacaoTitulo(conn_, Nota(), novo, InseriuCompensacao);
  MostraCompensacao();
}

// Opens the payables form for one new title of this amount and returns its id, or 0 if none was
// added. The form reads the invoice's data through the global NotaEntradaAberta, so that has to be
// set before the form is created.
double TF_Nota_Entrada_Detalhe_Novo::AdicionaTituloManual(double valor) {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The title the payables form adds is the one not among the invoice's titles before it.
  std::set<double> antes;
  for (Q_Titulo_Pagar.First(); !Q_Titulo_Pagar.Eof(); Q_Titulo_Pagar.Next())
    antes.insert(Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR")));
  pagar::NotaEntradaDoTitulo dados;
  dados.Sequencial = Variant(Nota());
  dados.Empresa = n.FieldByName("CODIGO_EMPRESA").Value();
  dados.Fornecedor = n.FieldByName("CODIGO_FORNECEDOR").Value();
  dados.Cliente = n.FieldByName("CODIGO_CLIENTE").Value();
  dados.ValorTotal = Variant(valor);
  dados.Numero = n.FieldByName("NOTA_ENTRADA").Value();
  dados.Categoria = n.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value();
  const entrada::VencimentoTitulo vencimento = entrada::VencimentoNovoTitulo(conn_, Nota());
  InsereDataVencimentoTitulo = vencimento.DaCondicao ? "S" : "";
  // A title stored before the clerk sees it needs its due date; otherwise the clerk types it
  // unless the payment terms give one.
  const Variant automatico = LeConfiguracao(conn_, "INSERE_TITULO_AUTOMATICO_NF");
  const bool gravaAntes = !automatico.IsNullOrEmpty() && automatico.AsFloat() == 1;
  // A date from the payment terms is passed on in either mode. Any other date is passed only when
  // the title is stored ahead of the clerk; otherwise the field stays empty for typing. The
  // discount below is worked out from the date in both cases.
  if (vencimento.DaCondicao || gravaAntes) dados.Vencimento = vencimento.Data;
  const entrada::DescontoTitulo desconto = entrada::DescontoContratualTitulo(
      conn_, Nota(), entrada::ValorNotaTitulos(conn_, Nota()), vencimento.Data);
  dados.TaxaDesconto = desconto.Taxa;
  dados.DataDesconto = desconto.Data;
  // dados is a local, so the global pointer must not outlast this method. The destructor clears it
  // on every exit, including an exception. As titulos is declared later it is destroyed earlier,
  // so the payables form still finds the data while it closes.
  struct Restaura {
    ~Restaura() { pagar::NotaEntradaAberta = nullptr; }
  } restaura;
  pagar::NotaEntradaAberta = &dados;
  TF_Titulo_Pagar titulos(conn_);
  titulos.Filtro = pagar::Filtro();
  titulos.Filtro.Chave = 1;
  titulos.AbreTitulos();
  TF_Titulo_Pagar_Detalhe& detalhe = *titulos.F_Titulo_Pagar_Detalhe;
  // New records are blocked in the form because this method reports a single id.
  detalhe.B_Novo->setVisible(false);
  detalhe.RG_Origem->setEnabled(false);
  if (gravaAntes)
    GravaTituloAntes(titulos);
  else
    detalhe.NovoRegistro(titulos.Q_TituloPagar);
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
  // With titles 10 and 11 before and 10, 11 and 12 now, the result is 12. If the clerk left
  // without saving, each id is found in the set and 0 is returned.
  double novo = 0;
  for (Q_Titulo_Pagar.First(); !Q_Titulo_Pagar.Eof(); Q_Titulo_Pagar.Next())
    if (const double t = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
        !antes.contains(t))
      novo = t;
  return novo;
}

void TF_Nota_Entrada_Detalhe_Novo::GravaTituloAntes(TF_Titulo_Pagar& titulos) {
  TF_Titulo_Pagar_Detalhe& detalhe = *titulos.F_Titulo_Pagar_Detalhe;
  data::Query& q = titulos.Q_TituloPagar;
  // Set by hand because the record is inserted and saved here without NovoRegistro, and Grava has
  // to know which table it works on.
  detalhe.MainTable = &q;
  q.Insert();
  // An amount of zero or less is not worth storing, so the insert is withdrawn and the clerk sees
  // no form.
  if (Num(q.FieldByName("VALOR")) <= 0) {
    q.Cancel();
    return;
  }
  detalhe.Grava();
  const double titulo = Num(q.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  // The filter is narrowed to the title just stored, so the form opens on exactly that row for
  // changing.
  titulos.Filtro.Chave = titulo;
  titulos.AbreTitulos();
  // Cleared after the save made by this method, so that afterwards it speaks only of the clerk's
  // own save. That answer decides whether the title is kept or removed below.
  detalhe.Gravou = false;
  detalhe.AtivaOuDesativa = true;
  detalhe.AlteraRegistro(q);
  if (detalhe.Gravou) return;
  // Left without saving: the title stored for the clerk goes with its distribution.
  db::Transaction t(conn_);
  // The distribution rows carry the title's id and go before the title itself. Both deletions
  // share one transaction, so a failure cannot leave the title without its distribution.
  conn_.ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                {Variant(titulo)});
  conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                {Variant(titulo)});
  t.Commit();
}

void TF_Nota_Entrada_Detalhe_Novo::OfereceCompensacao() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const double cliente = Num(n.FieldByName("CODIGO_CLIENTE_FORNECEDOR"));
  // The client comes from CODIGO_CLIENTE_FORNECEDOR, the header's link between the supplier and a
  // client. With no open receivables there is no question, and the flag stays false as the caller
  // set it.
  if (entrada::ReceberEmAberto(conn_, cliente) <= 0) return;
  if (ui::MessageDlg("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  TF_Nota_Entrada_Detalhe_Titulos_Compensacao dialogo(conn_);
  dialogo.vSequencialNotaEntrada = Nota();
  dialogo.AbreCandidatos(cliente, Num(n.FieldByName("CODIGO_INDICE")),
                         Num(n.FieldByName("CODIGO_EMPRESA")));
  if (dialogo.Q_Titulo_Compensacao.IsEmpty()) return;
  dialogo.ShowModal();
  // Copied out before the dialog is destroyed, for VinculaCompensacaoTitulo in
  // b_add_vencimentoClick. When the user declines or there are no candidates, this line is not
  // reached.
  InseriuCompensacao = dialogo.InseriuCompensacao;
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_vencimentoClick() {
  if (Q_Titulo_Pagar.IsEmpty()) return;
  lista_.NotaImportada = false;
  TF_Titulo_Pagar titulos(conn_);
  titulos.Filtro = pagar::Filtro();
  titulos.Filtro.Chave = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  titulos.AbreTitulos();
  // The filter asks for one existing title, so an empty result is taken to mean that this user may
  // not see it.
  if (titulos.Q_TituloPagar.IsEmpty()) {
    ui::MessageDlg("Usuário não possui direitos para alterar este vencimento !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
  titulos.F_Titulo_Pagar_Detalhe->B_Novo->setVisible(false);
  titulos.F_Titulo_Pagar_Detalhe->RG_Origem->setEnabled(false);
  // A closed invoice's titles, and those a carrier's parcel rule makes, are not changed.
  titulos.F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado =
      s == "C" || s == "F" || s == "R" || !entrada::ParcelasTransportadora(conn_, Nota()).empty();
  titulos.B_AlteraClick();
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
}

// Narrows the title buttons by category and contract. When neither case applies it changes
// nothing, so it relies on ativaDesativaTela having set them before, and on Q_Titulo_Pagar being
// open.
void TF_Nota_Entrada_Detalhe_Novo::controlaBotoesTitulosPagar() {
  const Variant obrigatorio =
      BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "OBRIGATORIO_TITULO_PAGAR",
                      "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                      lista_.Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value());
  const bool titulos = !Q_Titulo_Pagar.IsEmpty();
  // A category with the value 2 turns all three buttons off and takes precedence over the contract
  // rule. For an expense contract titles are neither added nor deleted by hand, but an existing
  // one can be changed unless the fixed-asset credit applies.
  if (!obrigatorio.IsNullOrEmpty() && obrigatorio.AsFloat() == 2) {
    for (QWidget* w : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
      w->setEnabled(false);
  } else if (contrato_despesa == 1) {
    b_add_vencimento->setEnabled(false);
    b_exclui_vencimento->setEnabled(false);
    b_modifica_vencimento->setEnabled(titulos && v_credito_icms_ativo_permanente == 0);
  }
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_vencimentoClick() {
  if (!b_exclui_vencimento->isEnabled() || Q_Titulo_Pagar.IsEmpty()) return;
  // Id and origin are copied before any branch runs, since the title may be gone or the query
  // reopened by the end.
  const double titulo = Num(Q_Titulo_Pagar.FieldByName("SEQUENCIAL_TITULO_PAGAR"));
  const std::string origem = Q_Titulo_Pagar.FieldByName("ORIGEM").AsString();
  if (!entrada::ParcelasTransportadora(conn_, Nota()).empty()) {
    // The titles of a carrier's parcel rule go all at once, without a question.
    entrada::ExcluiTitulosNota(conn_, Nota());
  } else if (origem == "A" || origem == "T") {
    // Only an advance (A) asks before it is detached; origin T is detached at once. In both cases
    // the title is unlinked from the invoice instead of going through the payables form's
    // deletion, as other origins do.
    if (origem == "A" &&
        ui::MessageDlg("Deseja DESVINCULAR o título de adiantamento da Nota?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
    entrada::DesvinculaTitulo(conn_, Nota(), titulo);
  } else {
    TF_Titulo_Pagar titulos(conn_);
    titulos.Filtro = pagar::Filtro();
    titulos.Filtro.Chave = titulo;
    titulos.AbreTitulos();
    if (titulos.Q_TituloPagar.IsEmpty()) {
      ui::MessageDlg("Usuário não possui direitos para excluir este vencimento !",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      // Set before the deletion starts, so that the payables form already has the origin when
      // ExcluiRegistro runs.
      titulos.v_origem = "O";
      titulos.F_Titulo_Pagar_Detalhe->ExcluiRegistro(titulos.Q_TituloPagar);
    }
  }
  // Read again on every path, also after a refusal for lack of rights. AbreDetalhes then refreshes
  // the cost totals and the state of the title panel, which can change with the titles.
  Q_Titulo_Pagar.Close();
  Q_Titulo_Pagar.Open();
  AbreDetalhes();
}

}  // namespace kapro
