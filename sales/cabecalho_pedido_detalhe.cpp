/*
 * Fills and checks the header of a sales order: representative, team, customer, section, category,
 * price table, payment condition and charge kind. A search button writes the code found into
 * Q_Pedido and then calls the field's exit handler, so searched and typed codes take the same
 * path. Exit handlers validate against the database, copy descriptions and set the _OK flags; a
 * refusal shows a message, usually returns the focus, and calls Abort. CabecalhoCompleto reads
 * those flags on a new order and either moves the focus or opens item entry. Choosing a customer
 * cascades into region, category, table, condition and charge kind, in that order, because later
 * proposals take earlier ones as input.
 */
#include "sales/U_DigitacaoPedidoDetalhe.h"

#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/cartao/checkout_cartao.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/consulta_sefaz_cliente.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

namespace {

// The order's agent or customer is an inactive entity.
[[noreturn]] void RecusaInativo(const std::string& quem) {
  // The message must come first: Abort does not return, so whatever the caller had left to do is
  // dropped.
  ui::MessageDlg("Atenção! Esse " + quem +
                     " encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                 ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Abort();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::B_ClienteClick() {
  Edits.at("DBEdit4")->setFocus();
  const bool porEquipe = PorEquipe();
  // An empty entity column counts as no representative, even if CODIGO_REPRESENTANTE still holds a
  // code; 0 is then passed to the search.
  const double representante = Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty()
                                   ? 0
                                   : Num(Pedido("CODIGO_REPRESENTANTE"));
  const Variant v = Pesquisa(
      pedido::SqlPesquisaCliente(porEquipe, representante, Num(Pedido("SEQUENCIAL_REGIAO_VENDA"))),
      1, 2, 3);
  // An empty result means nothing was chosen, and the order stays as it was. The other search
  // buttons follow the same rule.
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_ENTIDADE_CLIENTE", v);
  // The representative tested here is the one read before the search. Without one, or when selling
  // by team, the region and the possible representatives are first derived from the customer;
  // otherwise the customer is checked against the representative already on the order.
  if (porEquipe || representante <= 0)
    CarregaClienteRegiao();
  else
    DBEdit4Exit();
}

Variant TF_DigitacaoPedidoDetalhe::Pesquisa(const std::string& sql, int resultado, int coluna,
                                            int operador) {
  return tela_pedido::Pesquisa(conn_, this, sql, resultado, coluna, operador);
}

void TF_DigitacaoPedidoDetalhe::MostraSecao(bool visivel) {
  Edits.at("DBEdit9")->setVisible(visivel);
  Botoes.at("b_secao")->setVisible(visivel);
  // The labels are looked up by object name and skipped when the form has none, so only the edit
  // and its button are required to exist.
  for (const char* nome : {"lblDBEdit9", "DBTextDBEdit9"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(visivel);
}

// Finds the representative tied to the database user through the employee record, and remembers
// whether there is one and of which type. On a new order it also fills the representative's
// columns; an existing order keeps its own.
void TF_DigitacaoPedidoDetalhe::RepresentanteDigitando() {
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, R.TIPO_AGENTE, "
      "R.NOME_FANTASIA, R.VENDA_PADRAO FROM KAPRO_FIN.REPRESENTANTE R INNER JOIN "
      "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE INNER JOIN KAPRO_RH.FUNCIONARIO F "
      "ON F.ID_ENTIDADE = R.ID_ENTIDADE WHERE F.USERNAME = USER");
  st->Execute();
  // Only the first row is read. The statement stays on it, so the Value calls further down still
  // refer to this representative.
  vRepresentanteDigitando = st->Next();
  // A null type and a user who is no representative both give an empty string, so
  // vRepresentanteDigitando is what tells the two apart.
  vTipoRepresentante = vRepresentanteDigitando && !st->IsNull(2) ? st->AsString(2) : "";
  if (!PedidoNovo()) return;
  const std::pair<const char*, int> colunas[] = {{"CODIGO_ENTIDADE_REPRESENTANTE", 0},
                                                 {"CODIGO_REPRESENTANTE", 1},
                                                 {"NOME_FANTASIA_REPRESENTANTE", 3},
                                                 {"FORMA_PEDIDO", 4}};
  // A representative's new order is his own; anyone else's starts without one.
  for (const auto& [coluna, i] : colunas)
    Poe(coluna, vRepresentanteDigitando ? st->Value(i) : Variant());
  // The team is proposed only when the order has none, so a team already present is not replaced.
  // dbEquipeVendaExit then completes its id and description.
  if (vRepresentanteDigitando && PorEquipe() && Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty()) {
    const std::string equipe =
        pedido::EquipeVendaRepresentante(conn_, st->Value(1), UsuarioBanco(conn_));
    if (!equipe.empty()) {
      Poe("CODIGO_EQUIPE_VENDA", Variant(equipe));
      dbEquipeVendaExit();
    }
  }
}

void TF_DigitacaoPedidoDetalhe::b_representanteClick() {
  Edits.at("DBEdit1")->setFocus();
  const bool porEquipe = PorEquipe();
  // The search is narrowed by region, customer and team as they stand now; Num turns each column
  // into the number the SQL builder takes.
  const Variant v = Pesquisa(pedido::SqlPesquisaRepresentante(
                                 porEquipe, Num(Pedido("SEQUENCIAL_REGIAO_VENDA")),
                                 Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EQUIPE_VENDA"))),
                             1, 2, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_ENTIDADE_REPRESENTANTE", v);
  DBEdit1Exit();
  // A new representative may not serve the customer already on the order, so the customer's exit
  // check runs again. When selling by team it runs even without a customer, in which case it just
  // empties the customer's columns.
  if (porEquipe || !Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) DBEdit4Exit();
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick() {
  Edits.at("dbEquipeVenda")->setFocus();
  const Variant v = Pesquisa(pedido::SqlPesquisaEquipeVenda(), 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_EQUIPE_VENDA", v);
  dbEquipeVendaExit();
}

// Completes the team from its typed code. A code not found for the user empties the id and
// description but leaves the code itself, and no message is shown.
void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit() {
  if (Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty() || !RegistroAlterado(&Q_Pedido)) return;
  const auto equipe = pedido::EquipeDoUsuario(conn_, Pedido("CODIGO_EQUIPE_VENDA"));
  Poe("ID_EQUIPE_VENDA", equipe ? equipe->Id : Variant());
  Poe("DESCRICAO_EQUIPE_VENDA", equipe ? Variant(equipe->Descricao) : Variant());
}

void TF_DigitacaoPedidoDetalhe::b_secaoClick() {
  Edits.at("DBEdit9")->setFocus();
  const Variant v = Pesquisa(pedido::SqlPesquisaSecao(Num(Pedido("CODIGO_CLIENTE"))), 2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("ID_SECAO_COMERCIAL", v);
  DBEdit9Exit();
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick() {
  Edits.at("DBEdit5")->setFocus();
  const Variant v =
      Pesquisa(pedido::SqlPesquisaTabelaPreco(
                   Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_REPRESENTANTE")),
                   Num(Pedido("CODIGO_EMPRESA")), Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1),
               2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  // The search returns the table's number, not its sequence; DBEdit5Exit validates it and fills
  // SEQUENCIAL_TABELA_PRECO.
  Poe("NUMERO_TABELA", v);
  DBEdit5Exit();
}

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick() {
  Edits.at("DBEdit6")->setFocus();
  const Variant v = Pesquisa(
      pedido::SqlPesquisaCondicao(Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EMPRESA")),
                                  Num(Pedido("SEQUENCIAL_TABELA_PRECO"))),
      2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_CONDICAO_PAGAMENTO", v);
  DBEdit6Exit();
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick() {
  Edits.at("DBEdit11")->setFocus();
  // With this parameter on, the system proposes the charge kind itself, so the button does no more
  // than move the focus.
  if (Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) return;
  // A customer with charge kinds of its own restricts the search to them; otherwise the
  // representative's kinds apply. especie_pagamento_cliente was counted by CarregaCliente, so the
  // choice reflects the last customer loaded.
  const bool doCliente = especie_pagamento_cliente != 0;
  const std::string sql = pedido::SqlPesquisaEspecie(
      Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")), doCliente,
      Num(Pedido(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")));
  // The same SQL is run once just to see whether it has a row, so that an empty list gives an
  // explanation instead of an empty search window.
  auto st = conn_.Prepare(sql);
  st->Execute();
  const bool alguma = st->Next();
  st->Close();
  if (!alguma) {
    ui::MessageDlg(doCliente ? "As Espécies de Cobrança permitidas neste Cliente não estão "
                               "cadastradas na Condição, verifique!"
                             : "As Espécies de Cobrança permitidas neste Representante não estão "
                               "cadastradas na Condição, verifique!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v = Pesquisa(sql, 2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("ID_ESPECIE_COBRANCA", v);
  DBEdit11Exit();
}

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick() {
  Edits.at("DBEdit3")->setFocus();
  const Variant v = Pesquisa(
      pedido::SqlPesquisaCategoria(static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")),
                                   Num(Pedido("CODIGO_REPRESENTANTE")),
                                   Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EMPRESA"))),
      1, 2, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_CATEGORIA_PEDIDO", v);
  DBEdit3Exit();
}

// Lets an authorised user enable an order by hand: it checks the situation and the permission,
// asks for a login and a reason, then saves the order together with an occurrence on the customer.
void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick() {
  // F is the value this method writes further down, so an order already enabled by hand is refused
  // here as well as those in B or H.
  const std::string situacao = Txt(Pedido("SITUACAO_SINTEGRA"));
  if (situacao == "B" || situacao == "H" || situacao == "F") {
    ui::MessageDlg("Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                       txtSituacaoConsultaSefaz->text().toStdString(),
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  if (Num(conn_.SelectValue("SELECT LIBERA_PEDIDO_SEM_SINTEGRA FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = TRIM(USER)")) != 1) {
    ui::MessageDlg("Usuário sem permissão para Habilitar o Pedido", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  std::unique_ptr<TF_Login_Confirmacao> login(ui::CreateForm<TF_Login_Confirmacao>(&conn_, this));
  // OnCommit is borrowed for a single save. The previous hook is kept so that it can be chained
  // inside the new one and put back afterwards.
  const auto hook = OnCommit;
  try {
    login->ShowModal();
    // Giving up at the login or at the reason leaves before anything is written, so the order and
    // the hook are unchanged.
    if (!login->conectou) return;
    std::unique_ptr<TF_MotivoSintegra> motivo(ui::CreateForm<TF_MotivoSintegra>(this));
    motivo->ShowModal();
    if (!motivo->ok) return;
    txtSituacaoConsultaSefaz->setText(QString::fromStdString("HABILITADO PELO USUÁRIO"));
    data::Query& m = Q_Pedido;
    if (m.State() == data::DataSetState::Browse) m.Edit();
    m.FieldByName("SITUACAO_SINTEGRA").SetAsString("F");
    // The occurrence and the order's new state are saved together.
    const std::string historico = motivo->Memo1->Text();
    // The lambda takes its own copies of the reason and the earlier hook, so it does not depend on
    // the dialog, which is destroyed before Grava. The earlier hook runs first, and a deletion
    // records no occurrence.
    OnCommit = [this, historico, hook](bool excluindo) {
      if (hook) hook(excluindo);
      if (excluindo) return;
      conn_.ExecSQL(
          "INSERT INTO KAPRO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, "
          "CODIGO_CLIENTE, "
          "DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO) VALUES "
          "(KAPRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :C, SYSDATE, 'O', 0, :H, SYSDATE, USER)",
          {Pedido("CODIGO_CLIENTE"), Variant(historico)});
    };
    btnHabilitaPedido->setEnabled(false);
    motivo.reset();
    Grava();
    // Without this, every later save of the order would insert the same occurrence again. The
    // catch block repeats it because Grava may throw before this line is reached.
    OnCommit = hook;
    // The order goes back to edit state after the save, so the clerk can go on changing it.
    m.Edit();
  } catch (const std::exception&) {
    OnCommit = hook;  // the enabling ends without a word
  }
}

// Shows or hides the export and remittance tabs according to the category and, when the order is
// being edited, empties the columns of a tab that no longer applies.
void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria() {
  auto cat = conn_.Prepare(
      "SELECT NVL(SUB_OPERACAO, ' '), NVL(GERAR_NOTA_REMESSA, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  cat->SetParam("C", Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
  cat->Execute();
  bool exportacao = false, remessa = false;
  // If the category is not found both flags stay false and both tabs are hidden, even for a
  // customer whose state is EX. Once it is found, either EXP in the category or EX in the customer
  // is enough for the export tab.
  if (cat->Next()) {
    exportacao = cat->AsString(0) == "EXP" || Txt(Pedido("UF_CLIENTE")) == "EX";
    remessa = cat->AsFloat(1) == 1;
  }
  cat->Close();
  // Poe would switch a browsed record to edit, so in Browse only the tabs follow and no column is
  // emptied.
  const bool editando = Q_Pedido.State() != data::DataSetState::Browse;
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), exportacao);
  if (!exportacao && editando && !Pedido("SEQUENCIAL_PORTO").IsNullOrEmpty())
    Poe("SEQUENCIAL_PORTO", Variant());
  PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), remessa);
  // The conditions are ordered so that the database is asked only when the tab applies and a
  // remittance customer with a positive code is present.
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(
      remessa && Num(Pedido("CODIGO_CLIENTE_REMESSA")) > 0 &&
      pedido::ClienteInativoSefaz(conn_, Pedido("CODIGO_CLIENTE_REMESSA")));
  if (!remessa && editando) {
    // Columns that are already empty are not written again.
    if (!Pedido("CODIGO_CLIENTE_REMESSA").IsNullOrEmpty()) Poe("CODIGO_CLIENTE_REMESSA", Variant());
    if (!Txt(Pedido("OBSERVACAO_NOTA_REMESSA")).empty()) Poe("OBSERVACAO_NOTA_REMESSA", Variant());
  }
}

// Single point through which this code writes order columns. Writing in Browse opens an edit,
// which is why handlers test the state before emptying columns; an insert stays an insert.
void TF_DigitacaoPedidoDetalhe::Poe(const char* campo, const Variant& valor) {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName(campo).SetValue(valor);
}

bool TF_DigitacaoPedidoDetalhe::PedidoNovo() {
  return Q_Pedido.State() == data::DataSetState::Insert;
}

void TF_DigitacaoPedidoDetalhe::Foca(const char* controle) {
  ui::DBEdit* e = Edits.at(controle);
  // A hidden or disabled field is passed over silently and the focus stays where it is.
  // CabecalhoCompleto meets this case with DBEdit9, which MostraSecao hides for customers without
  // sections.
  if (e->isVisible() && e->isEnabled()) e->setFocus();
}

// Gives the order list the actions it may ask of this form. The lambdas hold a bare pointer to the
// form, so they may be called only while it exists.
void TF_DigitacaoPedidoDetalhe::LigaLista() {
  lista::TF_DigitacaoPedido::EstadoDetalhe& d = lista_.Detalhe;
  d.UltrapassouLimiteCredito = [this] { return UltrapassouLimiteCredito(0, false); };
  d.UltrapassouLimitePedido = [this] { return UltrapassouLimitePedido(0); };
  d.ativaConsultaSEFAZ = [this](double categoria) {
    return ativaConsultaSEFAZ(Variant(categoria));
  };
  // The delivery place's look-up is bound to the order's own column: nothing to copy.
  d.Foca = [this](const std::string& nome) {
    QWidget* w =
        nome == "PageControl1" ? PageControl1 : findChild<QWidget*>(QString::fromStdString(nome));
    // In Qt, isHidden is true only for a widget hidden itself, so one that is merely inside a
    // parent not yet shown still qualifies. The result tells the caller whether the focus was
    // moved.
    if (w == nullptr || w->isHidden() || !w->isEnabled()) return false;
    w->setFocus();
    return true;
  };
  d.HabilitaEspecie = [this] {
    ui::DBEdit* e = Edits.at("DBEdit11");
    e->SetReadOnly(false);
    e->setEnabled(true);
    Botoes.at("B_EspeciePagamento")->setEnabled(true);
  };
  d.CancelaEFecha = [this] {
    Q_Pedido.Cancel();
    Q_Pedido.CancelUpdates();
    // Must be set before close: DBEdit1Exit and DBEdit4Exit look at sair to skip their checks,
    // which would otherwise hold back a clerk who is cancelling.
    sair = true;
    close();
  };
  d.MostraPagina = [this](int pagina) { PageControl1->setCurrentIndex(pagina); };
  d.RecusaCategoria = [this] { Categoria_OK = false; };
  d.MarcaDataEntrega = [this] {
    CheckBox1->setChecked(true);
    HabilitaDataEntrega();
  };
  d.MostraSituacaoSefaz = [this](const std::string& texto, bool habilitaPedido) {
    txtSituacaoConsultaSefaz->setText(QString::fromStdString(texto));
    btnHabilitaPedido->setEnabled(habilitaPedido);
  };
  d.AposGravar = [this] {
    // The price table is locked once the order has been saved; the field and its search button go
    // together so that neither gives a way round the other.
    Edits.at("DBEdit5")->setEnabled(false);
    Botoes.at("B_TabelaPreco")->setEnabled(false);
  };
  d.FocaAposGravar = [this] {
    // The names are tried in order and the first control that accepts the focus ends the search;
    // if none does, the focus is not moved.
    for (const char* nome : {"DBEdit1", "dbEquipeVenda", "Panel_AgenteCliente", "PageControl1"})
      if (lista_.Detalhe.Foca(nome)) return;
  };
}

// Copies this form's state into the structure the list reads. These are values, not links, so the
// method has to run again after a change before the list relies on them.
void TF_DigitacaoPedidoDetalhe::InformaLista() {
  lista::TF_DigitacaoPedido::EstadoDetalhe& d = lista_.Detalhe;
  d.pnlNumeroReservadoVisivel = !pnlNumeroReservado->isHidden();
  d.B_TabelaPrecoHabilitado = Botoes.at("B_TabelaPreco")->isEnabled();
  d.especie_pagamento_cliente = especie_pagamento_cliente != 0;
  d.GravandoPedido = GravandoPedido;
  d.modifica_item = modifica_item;
  // True only when the export tab is showing and the item query is open with at least one row; the
  // query is tested for being open before it is asked whether it is empty.
  d.Tab_ExpComItens = PageControl1->isTabVisible(PageControl1->indexOf(Tab_Exp)) &&
                      Q_Item_Pedido.Active() && !Q_Item_Pedido.IsEmpty();
  d.pnlNotaDevolucaoVisivel = !pnlNotaDevolucao->isHidden();
  d.CheckBox1Marcado = CheckBox1->isChecked();
}

// Called at the end of successful exit handlers. It does nothing for an existing order or before
// the representative is accepted; with each flag set it goes straight on to adding an item.
void TF_DigitacaoPedidoDetalhe::CabecalhoCompleto() {
  if (!PedidoNovo() || !Agente_OK) return;
  // The field before the first one missing, in the header's order.
  const std::pair<bool, const char*> ordem[] = {{Cliente_OK, "DBEdit1"},
                                                {Secao_OK, "DBEdit4"},
                                                {Categoria_OK, "DBEdit9"},
                                                {TabelaPreco_OK, "DBEdit3"},
                                                {CondicaoPagamento_OK, "DBEdit5"},
                                                {EspeciePagamento_OK, "DBEdit6"},
                                                {NotaDevolucao_Ok, "DBEdit11"},
                                                {DataEntrega_OK, "RadiveDBDateTimeEdit1"},
                                                {QuantidadePrevista_OK, "edtQuantidadePrevista"}};
  // The first false flag decides. If Cliente_OK and Secao_OK are true and Categoria_OK is false,
  // the control is DBEdit9, and flags further down are not looked at.
  for (const auto& [pronto, controle] : ordem)
    if (!pronto) {
      // When the clerk has already picked another control in this form, the focus is left there;
      // the header still counts as incomplete.
      if (!focoEscolhido) Foca(controle);
      return;
    }
  B_AdicionaClick();
}

// Runs a field's exit handler while remembering whether the clerk chose where to go next, which
// CabecalhoCompleto reads through focoEscolhido.
void TF_DigitacaoPedidoDetalhe::SaiDoCampo(QWidget* campo,
                                           void (TF_DigitacaoPedidoDetalhe::*saida)()) {
  // The focus has already gone where the clerk sent it when the field hears of its leaving.
  QWidget* destino = QApplication::focusWidget();
  // The destructor puts the flag back even when the handler leaves by exception. It restores the
  // earlier value rather than false, so a field left during another one's exit does not disturb
  // the outer call.
  struct Restaura {
    bool& flag;
    bool antes;
    ~Restaura() { flag = antes; }
  } restaura{focoEscolhido, focoEscolhido};
  // Only a different control inside this form counts as a choice. Focus gone to another window, to
  // nothing, or still on the same field gives false, and the header may then move it.
  focoEscolhido = destino != nullptr && destino != campo && isAncestorOf(destino);
  RunAction([this, saida] { (this->*saida)(); });
}

// Checks that the user may use the representative, copies its columns into the order, and sets
// Agente_OK. The refusal comes before the copy, so a refused code does not bring its columns
// along.
void TF_DigitacaoPedidoDetalhe::DBEdit1Exit() {
  const Variant entidade = Pedido("CODIGO_ENTIDADE_REPRESENTANTE");
  const bool alterado = RegistroAlterado(&Q_Pedido);
  // Entity 0 means none. The permission check needs a changed field and is skipped while the form
  // is closing.
  if (Num(entidade) != 0 && alterado && !sair) {
    const auto representante = pedido::LeRepresentante(conn_, entidade);
    if (auto r = pedido::RepresentanteDoUsuario(
            conn_, PorEquipe(), representante ? representante->Codigo : Variant(),
            Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_EQUIPE_VENDA"),
            UsuarioBanco(conn_))) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      // Refusals move the focus whatever focoEscolhido says, so the clerk is brought back to the
      // field at fault.
      Foca("DBEdit1");
      Abort();
    }
  }
  const auto representante =
      Num(entidade) != 0 ? pedido::LeRepresentante(conn_, entidade) : std::nullopt;
  // The representative's columns follow a typed change only: leaving the field unchanged
  // leaves the order as it was read.
  if (representante && alterado) {
    Poe("CODIGO_REPRESENTANTE", representante->Codigo);
    Poe("NOME_FANTASIA_REPRESENTANTE", Variant(representante->Fantasia));
    Poe("FORMA_PEDIDO", Variant(representante->VendaPadrao));
    if (PorEquipe() && Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty()) {
      const std::string equipe =
          pedido::EquipeVendaRepresentante(conn_, representante->Codigo, UsuarioBanco(conn_));
      if (!equipe.empty()) Poe("CODIGO_EQUIPE_VENDA", Variant(equipe));
      // Safe to call when no team was found, since an empty code makes dbEquipeVendaExit return at
      // once.
      dbEquipeVendaExit();
    }
  } else if (!representante && alterado) {
    // The field was changed to nothing or to an unknown code, so the columns of the previous
    // representative must not remain.
    for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
      Poe(c, Variant());
  }
  Visualiza_Descontos();
  // Set even when the field was not changed, so leaving it on an order read from the database
  // still marks a known representative as accepted.
  Agente_OK = representante.has_value();
  if (representante && EntidadeAtiva(conn_, Num(representante->IdEntidade)) == 0)
    RecusaInativo("Agente");
}

// Derives the region from the customer and, through it, the representatives this user may sell
// with. Either one missing is a message and an Abort.
void TF_DigitacaoPedidoDetalhe::CarregaClienteRegiao() {
  const auto regiao = pedido::RegiaoDoCliente(conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!regiao) {
    ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  // The region is written before DBEdit1Exit can run below, because the representative check reads
  // it from the order.
  Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
  Poe("REGIAO_VENDA", Variant(regiao->Nome));
  const auto representantes = pedido::RepresentantesDoCliente(
      conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"), regiao->Sequencial, UsuarioBanco(conn_));
  if (representantes.empty()) {
    ui::MessageDlg("Não existe Representante relacionado com este cliente!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit4");
    Abort();
  }
  // A single representative is taken without asking. With two or more the representative column is
  // left alone, and the clerk has to choose.
  if (representantes.size() == 1) {
    Poe("CODIGO_ENTIDADE_REPRESENTANTE", representantes[0]);
    DBEdit1Exit();
  }
}

// Writes the kind first and then looks up its details for the current condition. A kind not
// allowed with that condition keeps its id but has its description, type and minimum instalment
// emptied.
void TF_DigitacaoPedidoDetalhe::PoeEspecie(const Variant& especie) {
  Poe("ID_ESPECIE_COBRANCA", especie);
  const auto e = pedido::EspeciePermitida(conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
  Poe("DESCRICAO_ESPECIE_COBRANCA", e ? Variant(e->Descricao) : Variant());
  Poe("TIPO_ESPECIE_COBRANCA", e ? Variant(e->Tipo) : Variant());
  Poe("DESCR_VALOR_MIN_PARCELA", e ? Variant(e->MinimoParcela) : Variant());
}

// Loads the customer and proposes the rest of the header from it. The steps depend on one another:
// the table is needed to look up the condition, and the condition to look up the charge kind.
void TF_DigitacaoPedidoDetalhe::CarregaCliente(bool alterado) {
  // The earlier charge kind may not suit the new customer, so it goes first; it stays empty unless
  // a proposal is found at the end.
  Poe("ID_ESPECIE_COBRANCA", Variant());
  const Variant cliente = Pedido("CODIGO_ENTIDADE_CLIENTE");
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ CODIGO_CLIENTE, RAZAO_SOCIAL, UF, ID_ENTIDADE, NVL(TEM_SECAO, 0), "
      "TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C");
  st->SetParam("C", ValorChave(cliente));
  st->Execute();
  const bool achou = st->Next();
  const Variant codigo = achou ? st->Value(0) : Variant();
  Poe("CODIGO_CLIENTE", codigo);
  Poe("NOME_CLIENTE", achou ? st->Value(1) : Variant());
  Poe("UF_CLIENTE", achou ? st->Value(2) : Variant());
  Poe("ID_ENTIDADE_CLIENTE", achou ? st->Value(3) : Variant());
  const bool secoes = achou && st->AsFloat(4) > 0;
  MostraSecao(secoes);
  // The last value taken from the row; the reads have to stay above Close.
  const bool porDia = achou && st->AsString(5) == "D";
  st->Close();
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), Txt(Pedido("UF_CLIENTE")) == "EX");
  // An unknown customer leaves its columns empty, and nothing is proposed.
  if (!achou) return;
  Label20->setText(QString::fromStdString(porDia ? "Limite p/ Dia" : "Limite p/ Pedido"));
  Cliente_OK = true;
  AbreLocalEntrega(check_outro->isChecked());
  // Region: kept for the same customer, else the customer's.
  if (!(Num(Pedido("SEQUENCIAL_REGIAO_VENDA")) > 0 && vcodClienteAntigo == vcodClienteNovo)) {
    // DBEdit4Exit sets vcodClienteNovo before this call and vcodClienteAntigo after it, which
    // makes the comparison possible. With region 7 and customer 120 both before and after, region
    // 7 stays; changing to customer 130 reads the region again.
    const auto regiao = pedido::RegiaoDoCliente(conn_, codigo);
    if (!regiao) {
      ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
    Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
    Poe("REGIAO_VENDA", Variant(regiao->Nome));
  }
  // Category.
  if (Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty() || alterado) {
    const bool semCategoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty();
    const auto categoria = pedido::CategoriaPadrao(
        pedido::CategoriasDoFiltro(conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")),
                                   Pedido("CODIGO_REPRESENTANTE"), codigo));
    // On an existing order a category already chosen is respected; the default goes in only if the
    // order is new or has none.
    if (categoria && (PedidoNovo() || semCategoria)) {
      Poe("SEQUENCIAL_CATEGORIA_PEDIDO", categoria->Codigo);
      Poe("DESCRICAO_CATEGORIA", Variant(categoria->Descricao));
      DBEdit3Exit();
    }
  }
  Categoria_OK = Num(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0;
  // Price table, for a customer without commercial sections.
  if (!secoes) {
    // No section to choose, so that step counts as done. For a customer with sections the table is
    // left to DBEdit9Exit, which takes it from the section.
    Secao_OK = true;
    if (Txt(Pedido("NUMERO_TABELA")).empty() || alterado) {
      const bool descentralizada = Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1;
      // The customer's own tables come first, and the first is proposed even if there are several.
      // The representative's are a fallback and count only when there is exactly one: two of them
      // leave the table unproposed.
      auto tabelas =
          pedido::TabelasDoCliente(conn_, codigo, Pedido("CODIGO_EMPRESA"), descentralizada);
      bool unica = tabelas.size() == 1;
      if (tabelas.empty()) {
        tabelas = pedido::TabelasDoRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"),
                                                 Pedido("CODIGO_EMPRESA"), descentralizada);
        unica = tabelas.size() == 1;
        if (!unica) tabelas.clear();
      }
      if (!tabelas.empty()) {
        const pedido::Tabela& t = tabelas.front();
        Poe("NUMERO_TABELA", Variant(t.Numero));
        Poe("DESCRICAO_TABELA_PRECO", Variant(t.Descricao));
        // Besides the columns, this sets TabelaPreco_OK, so a proposed table needs no further
        // confirmation from the clerk.
        PoeTabela(t);
      }
    }
  }
  // Payment condition.
  if (Pedido("CODIGO_CONDICAO_PAGAMENTO").IsNullOrEmpty() || alterado) {
    bool unica = false;
    // The table number is read from the order here, so it includes the table just proposed above.
    if (const auto condicao = pedido::CondicaoPadrao(conn_, codigo, Pedido("CODIGO_EMPRESA"),
                                                     Txt(Pedido("NUMERO_TABELA")), unica)) {
      Poe("CODIGO_CONDICAO_PAGAMENTO", Variant(condicao->Codigo));
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(condicao->Descricao));
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao->Sequencial);
      // A default among several conditions is filled in but leaves the header incomplete; only a
      // sole condition is accepted outright.
      CondicaoPagamento_OK = unica;
    }
  }
  // Charge kind: the customer's single one allowed with the condition, its default, the
  // representative's single one, or the one the system proposes.
  const Variant condicao = Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO");
  const pedido::EspeciesCliente proprias = pedido::EspeciesDoCliente(conn_, codigo, condicao);
  // Kept in the form because the charge kind's search and its exit check both need to know whether
  // the customer has kinds of its own.
  especie_pagamento_cliente = proprias.Quantidade;
  Variant especie;
  // With one kind it is taken and accepted. With three kinds of which one is the default, that one
  // is filled in but EspeciePagamento_OK stays false, so the clerk has to confirm it.
  if (proprias.Quantidade == 1 || proprias.Padroes == 1) {
    especie = proprias.Primeira;
    EspeciePagamento_OK = proprias.Quantidade == 1;
  } else if (proprias.Quantidade == 0 && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
    especie = Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), codigo, Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"), condicao,
        Parametro("ID_ESPECIE_COBRANCA_PADRAO")));
    EspeciePagamento_OK = Num(especie) != 0;
  } else {
    especie = pedido::EspecieUnicaRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"));
    // The representative's kind is accepted only when the customer has none of its own; if the
    // customer has several without a single default, it is a suggestion.
    EspeciePagamento_OK = proprias.Quantidade == 0 && !especie.IsNullOrEmpty();
  }
  if (Num(especie) != 0) PoeEspecie(especie);
  // The customer's address.
  if (auto r = pedido::VerificaEnderecoCliente(conn_, codigo)) {
    ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit() {
  data::Query& m = Q_Pedido;
  // An emptied customer takes its columns with it, but only while the order is being edited. The
  // rest of the handler is skipped.
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("CODIGO_CLIENTE", Variant());
      Poe("NOME_CLIENTE", Variant());
      Poe("UF_CLIENTE", Variant());
      Poe("ID_ENTIDADE_CLIENTE", Variant(0.0));
    }
    return;
  }
  const bool alterado = RegistroAlterado(&m);
  // May settle on the customer's only representative. The column is read again below, so in that
  // case the customer is validated and loaded in the same pass.
  if (Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado && !sair)
    CarregaClienteRegiao();
  vcodClienteNovo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado) {
    const bool porEquipe = PorEquipe();
    if (auto r = pedido::ClienteDoRepresentante(
            conn_, porEquipe, Pedido("CODIGO_ENTIDADE_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
            Pedido("SEQUENCIAL_REGIAO_VENDA"), vcodClienteAntigo == vcodClienteNovo)) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      // By team the typed customer stays for correction; otherwise it is removed, since it does
      // not belong to the representative.
      if (!porEquipe) Poe("CODIGO_ENTIDADE_CLIENTE", Variant());
      Foca("DBEdit4");
      Abort();
    }
    if (!sair) CarregaCliente(alterado);
  }
  Visualiza_Descontos();
  // A different customer invalidates the credit limit update already done and calls for its own
  // default freight mode.
  if (vcodClienteAntigo != vcodClienteNovo) {
    vExecutouAtualizacaoLimiteCredCliente = false;
    ModalidadeFretePadrao();
  }
  // Has to follow CarregaCliente, which compares the two codes. If a step above aborts, the old
  // code remains and the next exit still sees a change of customer.
  vcodClienteAntigo = vcodClienteNovo;
  AtualizaCreditoCliente();
  if (Cliente_OK && EntidadeAtiva(conn_, Num(Pedido("ID_ENTIDADE_CLIENTE"))) == 0)
    RecusaInativo("Cliente");
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit() {
  data::Query& m = Q_Pedido;
  const Variant categoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO");
  if (categoria.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_CATEGORIA", Variant());
    return;
  }
  if (Num(categoria) == 0 || !RegistroAlterado(&m)) return;
  // The tabs are arranged before validation, so they follow the typed category even if it is then
  // refused.
  ConfiguraAbasCategoria();
  Poe("DESCRICAO_CATEGORIA",
      conn_.SelectValue("SELECT DESCRICAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                        "SEQUENCIAL_CATEGORIA_PEDIDO = :C AND ATIVA = 1",
                        {ValorChave(categoria)}));
  // Validates the category with the same filter used to propose one, this time narrowed to the
  // typed code; no row means it is not allowed for this representative and customer.
  const auto achadas = pedido::CategoriasDoFiltro(
      conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_CLIENTE"), categoria);
  Categoria_OK = !achadas.empty();
  AtualizaCreditoCliente();
  if (achadas.empty()) {
    ui::MessageDlg(pedido::kCategoriaNaoLocalizada, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit3");
    Abort();
  }
  // A category that bills missing products asks for the returned invoice.
  const bool devolucao = achadas.front().FaturamentoProdutoFalta == 1;
  // While false, this flag keeps CabecalhoCompleto from reaching item entry. For a category that
  // asks for no returned invoice it is set at once, and a number left from an earlier category is
  // erased.
  NotaDevolucao_Ok = !devolucao;
  pnlNotaDevolucao->setVisible(devolucao);
  if (!devolucao && !Pedido("NOTA_DEVOLUCAO").IsNullOrEmpty()) Poe("NOTA_DEVOLUCAO", Variant());
  gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(categoria));
  // The category is one of the inputs of the system's charge kind, so a new category means working
  // the kind out again.
  if (Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 1)
    PoeEspecie(Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"), categoria,
        Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Parametro("ID_ESPECIE_COBRANCA_PADRAO"))));
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit() {
  data::Query& m = Q_Pedido;
  const std::string codigo = Txt(Pedido("CODIGO_CONDICAO_PAGAMENTO"));
  if (codigo.empty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant());
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant());
    }
    return;
  }
  if (!RegistroAlterado(&m)) return;
  const pedido::CondicaoDigitada r =
      pedido::ValidaCondicaoPagamento(conn_, codigo, Pedido("CODIGO_CLIENTE"),
                                      Pedido("CODIGO_EMPRESA"), Txt(Pedido("NUMERO_TABELA")));
  // The validation can report that nothing is to be changed; the order and its flags are then left
  // as they are.
  if (!r.Altera) return;
  // Written before the refusal is shown, so the clerk sees which condition the message is about.
  Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(r.Valor.Descricao));
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", r.Valor.Sequencial);
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem,
                   r.Motivo->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Foca("DBEdit6");
    Abort();
  }
  CondicaoPagamento_OK = true;
  CabecalhoCompleto();
  // The condition takes part in the discount look-up, so the discounts are read again after it
  // changes.
  Visualiza_Descontos();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit() {
  data::Query& m = Q_Pedido;
  const Variant especie = Pedido("ID_ESPECIE_COBRANCA");
  if (especie.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse)
      for (const char* c :
           {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
        Poe(c, Variant());
    return;
  }
  if (Num(especie) == 0 || !RegistroAlterado(&m)) return;
  const pedido::EspecieDigitada r = pedido::ValidaEspecieCobranca(
      conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0, especie_pagamento_cliente,
      Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"));
  if (r.Valor) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant(r.Valor->Descricao));
    Poe("TIPO_ESPECIE_COBRANCA", Variant(r.Valor->Tipo));
    Poe("DESCR_VALOR_MIN_PARCELA", Variant(r.Valor->MinimoParcela));
  } else if (Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")) > 0) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant());
    Poe("DESCR_VALOR_MIN_PARCELA", Variant());
  }
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit11");
    Abort();
  }
  EspeciePagamento_OK = true;
  // A card order shows its payment's situation; the link comes when it is saved or closed.
  const bool cartao = Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT";
  pnlSituacaoPagamento->setVisible(cartao);
  // Only an empty situation receives the waiting text, so one already recorded for the payment is
  // preserved.
  if (cartao && Pedido("DESCRICAO_CARTAO_SITUACAO").IsNullOrEmpty())
    Poe("DESCRICAO_CARTAO_SITUACAO", Variant(std::string("Aguardando geração do link.")));
  CabecalhoCompleto();
  if (CheckBox1->isVisible() && CheckBox1->isEnabled()) CheckBox1->setFocus();
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar() {
  // Cleared first, so that an index from an earlier table does not survive when the country
  // differs or the new table has none. Zero means no index.
  vIndiceDolar = 0;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) != 5860) return;
  if (const auto indice =
          pedido::IndiceDaTabela(conn_, Txt(Pedido("NUMERO_TABELA")), Pedido("CODIGO_EMPRESA")))
    vIndiceDolar = indice->Codigo;
}

bool TF_DigitacaoPedidoDetalhe::ValoresEmMoedaEstrangeira() {
  // The test against zero matters: without it, an unset index would equal an unset currency
  // setting. Index 2 with MOEDA_ESTRANGEIRA1 equal to 2 gives true.
  return vIndiceDolar != 0 && Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860 &&
         Num(LeConfiguracao(conn_, "MOEDA_ESTRANGEIRA1")) == vIndiceDolar;
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit() {
  data::Query& m = Q_Pedido;
  const std::string numero = Txt(Pedido("NUMERO_TABELA"));
  if (numero.empty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_TABELA_PRECO", Variant());
    return;
  }
  // Table number 0 is treated as not filled in, and an unchanged field is not validated again.
  if (numero == "0" || !RegistroAlterado(&m)) return;
  const pedido::TabelaDigitada r = pedido::ValidaTabelaPreco(
      conn_, numero, Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_EMPRESA"), Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1);
  // The refusal comes before any column is written, so the sequence and price type of the previous
  // table remain.
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit5");
    Abort();
  }
  // Relies on the validation returning a table whenever it gives no reason for refusal.
  const pedido::Tabela& t = *r.Valor;
  PoeTabela(t);
  Poe("TIPO_PRECO", Variant(r.TipoPreco));
  std::string descricao = t.Descricao;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860) {
    const auto indice = pedido::IndiceDaTabela(conn_, numero, Pedido("CODIGO_EMPRESA"));
    vIndiceDolar = indice ? indice->Codigo : 0;
    // The index is added only to the text: a table described as Varejo with an index described as
    // X is shown as Varejo - X.
    if (indice) descricao += " - " + indice->Descricao;
  }
  Poe("DESCRICAO_TABELA_PRECO", Variant(descricao));
  CabecalhoCompleto();
}

// Puts a table's data on the order and marks the table as accepted. It validates nothing itself,
// so callers pass only tables they have looked up or checked.
void TF_DigitacaoPedidoDetalhe::PoeTabela(const pedido::Tabela& t) {
  Poe("SEQUENCIAL_TABELA_PRECO", t.Sequencial);
  Poe("VARIACAO_UNIDADE_VENDIDA", t.VariacaoUnidadeVendida);
  Poe("TIPO_QTDE_NEGOCIADA", Variant(t.TipoQtdeNegociada));
  vExibirQtdeNegociadaMixProduto = t.TipoQtdeNegociada == "P" && Num(t.VariacaoUnidadeVendida) == 1;
  vQtdeNegociadaPorItem = t.TipoQtdeNegociada == "I" && Num(t.VariacaoUnidadeVendida) == 1;
  TabelaPreco_OK = true;
  AtualizaBotaoFechar();
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit() {
  if (Pedido("ID_SECAO_COMERCIAL").IsNullOrEmpty() || !RegistroAlterado(&Q_Pedido)) return;
  const auto secao =
      pedido::SecaoDoCliente(conn_, Pedido("CODIGO_CLIENTE"), Pedido("ID_SECAO_COMERCIAL"));
  // An unknown section changes nothing and shows no message.
  if (!secao) return;
  Poe("DESCRICAO_SECAO_COMERCIAL", Variant(secao->Descricao));
  Poe("SEQUENCIAL_TABELA_PRECO", secao->TabelaPreco.Sequencial);
  Poe("NUMERO_TABELA", Variant(secao->TabelaPreco.Numero));
  Poe("DESCRICAO_TABELA_PRECO", Variant(secao->TabelaPreco.Descricao));
  // The section brings its own price table, so both steps of the header are done at once.
  Secao_OK = TabelaPreco_OK = true;
  CabecalhoCompleto();
}

// Reads the discounts that apply to the order, shows the matching fields, and writes the values
// the system fixes. Callers run it after the representative, customer or condition changes.
void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
  const pedido::Descontos d = pedido::LeDescontos(
      conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_REPRESENTANTE"), Pedido("CODIGO_CLIENTE"),
      Pedido("ID_ESPECIE_COBRANCA"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"), Pedido("DATA_EMISSAO"));
  // The special discount needs both permission and its own grant.
  const bool especial = d.PermiteEspecial && d.Especial;
  const int aba = PageControl1->indexOf(TabSheet1);
  PageControl1->setTabVisible(aba, d.Promocional || d.Concedido || d.ValorPromocional > 0 ||
                                       d.Financeiro > 0 || d.Suframa || especial);
  // With nothing to show, the discount columns are left as stored.
  if (!PageControl1->isTabVisible(aba)) return;
  // A billed order keeps its discounts: only what is shown follows.
  const bool podeGravar = Txt(Pedido("SITUACAO")) != "F";
  // Comparing first keeps an unchanged order from being put into edit: a stored 5 against a
  // computed 5 writes nothing.
  auto grava = [&](const char* coluna, double valor) {
    if (podeGravar && Num(Pedido(coluna)) != valor) Poe(coluna, Variant(valor));
  };
  // Shows or hides one discount with its caption and sign together. The last argument decides
  // whether the clerk may type in it.
  auto mostra = [&](const char* edit, const char* legenda, const char* sinal, bool visivel,
                    bool habilitado) {
    Edits.at(edit)->setVisible(visivel);
    Edits.at(edit)->setEnabled(habilitado);
    for (const char* nome : {legenda, sinal})
      if (auto* l = TabSheet1->findChild<QWidget*>(nome)) l->setVisible(visivel);
  };
  // Promotional: the Suframa rate, else what the representative grants; a commercial condition's
  // discount replaces either.
  Label34->setVisible(d.Suframa);
  if (d.Suframa) {
    mostra("DBEdit2", "Label14", "Label19", true, false);
    grava("DESCONTO_PROMOCIONAL", d.AliquotaSuframa);
  } else {
    // A discount granted by the representative is typed by the clerk, so its value is kept; if not
    // granted, the field is hidden and the value becomes 0.
    mostra("DBEdit2", "Label14", "Label19", d.Promocional, true);
    if (!d.Promocional) grava("DESCONTO_PROMOCIONAL", 0);
  }
  // Comes after both branches on purpose: the later write wins. A Suframa rate of 7 followed by a
  // condition discount of 3 ends as 3, locked against typing.
  if (d.ValorPromocional > 0) {
    grava("DESCONTO_PROMOCIONAL", d.ValorPromocional);
    mostra("DBEdit2", "Label14", "Label19", true, false);
  }
  // Financial.
  mostra("DBEdit8", "Label16", "Label22", d.Concedido, true);
  // When not granted, the value is set to 0 and then possibly replaced: a fixed rate of 2 writes 0
  // first and 2 afterwards, with the field visible and locked.
  if (!d.Concedido) grava("DESCONTO_DUPLICATA", 0);
  if (d.Financeiro > 0) {
    grava("DESCONTO_DUPLICATA", d.Financeiro);
    mostra("DBEdit8", "Label16", "Label22", true, false);
  }
  // Special.
  mostra("DBEdit7", "Label15", "Label21", especial, true);
  if (!especial) grava("DESCONTO_ESPECIAL", 0);
  // A fixed special rate overrides what was just shown and written, in the same way as for the
  // other two discounts.
  if (d.ValorEspecial > 0) {
    grava("DESCONTO_ESPECIAL", d.ValorEspecial);
    mostra("DBEdit7", "Label15", "Label21", true, false);
  }
}

}  // namespace kapro
