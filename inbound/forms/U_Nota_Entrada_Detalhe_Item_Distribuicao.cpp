/*
 * Two dialogs spread an item's value over accounts, cost objects and assets. The first edits one
 * distribution line in the caller's dataset; Grupos, AplicacaoDireta, OrdemServicoFrotas,
 * QuantidadeItem and Empresa have to be set before FormShow, which fits the fields to them. The
 * exits of its codes check the code and fill its description, or abort with the focus on the
 * field. The second lists trip expenses: Abre loads them for a company and supplier, the user
 * filters and ticks rows, and btnGravarClick hands the ticked ones to GravaDespesasViagem.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/forms/campo_dados.h"
#include "inbound/forms/campos_item_entrada.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Field writes need one of these two states, so the exits return without it and the searches call
// Edit first.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// The description of `codigo` in `sql` (one parameter) into the line's `campo`; false when
// the code is not found.
bool Descricao(db::Connection& conn, data::DataSet& linha, const char* coluna, const char* campo,
               const char* sql) {
  const data::Field& codigo = linha.FieldByName(coluna);
  // An empty code is accepted and empties the description with it.
  if (codigo.IsNull()) {
    linha.FieldByName(campo).SetValue(Variant::Null());
    return true;
  }
  const Variant d = conn.SelectValue(sql, {codigo.AsVariant()});
  // An unknown code clears the description too, so the previous code's name does not stay beside
  // it.
  linha.FieldByName(campo).SetValue(d.IsNullOrEmpty() ? Variant::Null() : d);
  return !d.IsNullOrEmpty();
}

std::string Valor(double v) {
  return FormatFloat(",0.00", v);
}

}  // namespace

// Builds all the groups once, whatever the category; FormShow decides which are seen. saldo
// returns the distributed value first and the value left second.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
        db::Connection& conn, data::DataSource& linhas,
        std::function<std::pair<double, double>()> saldo, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), ds_(linhas), saldo_(std::move(saldo)) {
  setObjectName("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo");
  SetCaption("Detalhes da Distribuição Financeira");
  resize(620, 276);
  auto edit = [&](QWidget* host, const char* nome, const char* coluna, bool leitura = false) {
    return entrada::tela::CampoDados(host, ds_, nome, coluna, leitura);
  };
  auto* topo = new ui::GroupBox("PNtopo", "", Client());
  DBText3 = new ui::Label("DBText3", "", topo);
  DBText4 = new ui::Label("DBText4", "", topo);
  DBEdit3 = edit(topo, "DBEdit3", "VALOR");
  FirstTabField = DBEdit3;
  ui::Lay(topo,
          ui::Row({ui::Fields({{"lblDistribuido", "Distribuído R$ ", {DBText3}},
                               {"lblADistribuir", "A Distribuir R$ ", {DBText4}}}),
                   ui::Stretch(), ui::Fields({{"lblValor", "Valor", {ui::Chars(DBEdit3, 14)}}})}));
  auto* destino = new ui::GroupBox("GroupBoxDestino", "Destino", Client());
  DBEdit2 = edit(destino, "DBEdit2", "CODIGO_EMPENHO");
  DBEdit1 = edit(destino, "DBEdit1", "CODIGO_OBJETO_CUSTO");
  DBEdit4 = edit(destino, "DBEdit4", "CODIGO_BEM");
  auto* empenho = edit(destino, "DBEditDescricaoEmpenho", "DESCRICAO_EMPENHO", true);
  auto* objeto = edit(destino, "DBEditDescricaoObjeto", "DESCRICAO_OBJETO_CUSTO", true);
  auto* bem = edit(destino, "DBEditDescricaoBem", "DESCRICAO_BEM", true);
  auto* lblBem = new ui::Label("lblBem", "Bem", destino);
  // The asset's code and description share one widget, so that a single setVisible hides both.
  linhaBem_ = new QWidget(destino);
  ui::Lay(linhaBem_, ui::Row({ui::Chars(DBEdit4, 10), ui::Grow(bem)}));
  b_empenho = entrada::tela::BotaoPesquisa(destino, "b_empenho", DBEdit2);
  b_objeto_custo = entrada::tela::BotaoPesquisa(destino, "b_objeto_custo", DBEdit1);
  b_empenho->OnClick = [this] { RunAction([this] { b_empenhoClick(); }); };
  b_objeto_custo->OnClick = [this] { RunAction([this] { b_objeto_custoClick(); }); };
  ui::Lay(
      destino,
      ui::Fields(
          {{"lblEmpenho", "Conta Contábil", {ui::Chars(DBEdit2, 10), b_empenho, ui::Grow(empenho)}},
           {lblBem, {ui::Grow(linhaBem_)}},
           {"lblObjeto",
            "Objeto Custo",
            {ui::Chars(DBEdit1, 10), b_objeto_custo, ui::Grow(objeto)}}}));
  // The label lies outside that widget, so the row carries a pointer to it and FormShow can hide
  // the two together.
  linhaBem_->setProperty("rotulo", QVariant::fromValue<QObject*>(lblBem));
  gpbFrotas = new ui::GroupBox("gpbFrotas", "Frotas", Client());
  edtQuantidadeComb = edit(gpbFrotas, "edtQuantidadeComb", "QUANTIDADE_COMBUSTIVEL");
  edtKMAtual = edit(gpbFrotas, "edtKMAtual", "KM_ATUAL");
  ui::Lay(
      gpbFrotas,
      ui::Row(
          {ui::Fields({{"lblQuantidadeComb", "Quantidade", {ui::Chars(edtQuantidadeComb, 12)}}}),
           ui::Fields({{"lblKMAtual", "KM Atual", {ui::Chars(edtKMAtual, 12)}}}), ui::Stretch()}));
  // The two maintenance groups: industrial and fleet orders.
  auto grupoOrdem = [&](const char* nome, const char* legenda, const char* quantidade,
                        const char* ordem, const char* coluna) {
    auto* g = new ui::GroupBox(nome, legenda, Client());
    // Both groups write the same quantity column and differ only in the order's column, so a line
    // holds one quantity whichever group is shown.
    ui::DBEdit* q = edit(g, quantidade, "QUANTIDADE_OS_MANUTENCAO");
    ui::DBEdit* o = edit(g, ordem, coluna);
    ui::Lay(
        g,
        ui::Row({ui::Fields({{std::string("lbl") + quantidade, "Quantidade", {ui::Chars(q, 12)}}}),
                 ui::Fields({{std::string("lbl") + ordem, "Ordem Serviço", {ui::Chars(o, 12)}}}),
                 ui::Stretch()}));
    return std::tuple{g, q, o};
  };
  std::tie(grpManutencaoIndustrial, DBEditQTOS, DBEditNROS) =
      grupoOrdem("grpManutencaoIndustrial", "Manutenção Industrial", "DBEditQTOS", "DBEditNROS",
                 "NUM_OS_MANUTENCAO_INDUSTRIAL");
  std::tie(gpOrdemServicoFrotas, DBEdit5, DBEdit6) = grupoOrdem(
      "gpOrdemServicoFrotas", "Ordem de Serviço Frotas", "DBEdit5", "DBEdit6", "NUM_OS_FROTAS");
  ui::Lay(Client(), ui::Column({topo, destino, gpbFrotas, grpManutencaoIndustrial,
                                gpOrdemServicoFrotas, ui::Stretch()}));
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  DBEdit3->OnExit = [this] { Atualiza_Valores(); };
}

// The steps depend on their order. The groups are shown and a new line gets its proposed order
// first, then a trip expense's line is locked, then the account sets the state of the cost object.
// The check of the stored account comes last, because it runs only if the lock left DBEdit2
// enabled.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  // The destination's codes, whose exits refuse an unknown code in their own words.
  data::DataSet& linha = *ds_.GetDataSet();
  DeclaraCodigoNaGravacao(conn_, linha, "CODIGO_EMPENHO", "Conta Contábil", "KAPRO_GER.EMPENHO",
                          "CODIGO_EMPENHO");
  DeclaraCodigoNaGravacao(conn_, linha, "CODIGO_OBJETO_CUSTO", "Objeto Custo",
                          "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO");
  DeclaraCodigoNaGravacao(conn_, linha, "CODIGO_BEM", "Bem", "KAPRO_FIS.BEM", "CODIGO_BEM");
  // The asset, when the category asks for one, comes before the cost object it proposes.
  linhaBem_->setVisible(Grupos.Bem);
  if (auto* rotulo = qobject_cast<QWidget*>(linhaBem_->property("rotulo").value<QObject*>()))
    rotulo->setVisible(Grupos.Bem);
  if (Grupos.Bem) {
    // Tab goes account, asset, cost object when the asset is shown, and skips straight to the cost
    // object when it is not.
    setTabOrder(DBEdit2, DBEdit4);
    setTabOrder(DBEdit4, DBEdit1);
  } else {
    setTabOrder(DBEdit2, DBEdit1);
  }
  gpbFrotas->setVisible(Grupos.Frotas);
  // Only the height changes: 352 makes room for the fleet group, 276 is the height given by the
  // constructor.
  resize(width(), Grupos.Frotas ? 352 : 276);
  grpManutencaoIndustrial->setVisible(Grupos.ManutencaoIndustrial);
  gpOrdemServicoFrotas->setVisible(OrdemServicoFrotas);
  // A new line of an industrial order proposes the first order of the invoice's purchase
  // orders for the item's whole quantity.
  if (Grupos.ManutencaoIndustrial && linha.State() == data::DataSetState::Insert) {
    const std::vector<double> ordens = entrada::OrdensServicoDasOrdensCompra(
        conn_, linha.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
    // With orders 501 and 502 and an item quantity of 8, the line gets order 501 and quantity 8.
    // With no order both fields stay as they are.
    if (!ordens.empty()) {
      linha.FieldByName("QUANTIDADE_OS_MANUTENCAO").SetAsFloat(QuantidadeItem);
      linha.FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").SetAsFloat(ordens.front());
    }
  }
  // A line made from a trip expense is changed only there.
  const bool daDespesa = linha.State() != data::DataSetState::Insert &&
                         conn_.SelectValue(
                                  "SELECT COUNT(*) FROM KAPRO_FIS.CTE_VIAGEM_DESPESA WHERE "
                                  "ID_OBJETO_CUSTO_ITEM_ENTRADA = :L",
                                  {linha.FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").AsVariant()})
                                 .AsFloat() > 0;
  // Both the lock and the bold type are set in either direction, so a field locked for one line is
  // open and plain again when the form shows another.
  for (ui::DBEdit* e : {DBEdit2, DBEdit1, DBEdit3, DBEdit4, edtQuantidadeComb, edtKMAtual}) {
    e->setEnabled(!daDespesa);
    QFont fonte = e->font();
    fonte.setBold(daDespesa);
    e->setFont(fonte);
  }
  for (ui::SpeedButton* b : {b_empenho, b_objeto_custo}) b->setEnabled(!daDespesa);
  // A line being changed under the unified chart takes its account's cost-object state.
  if (Grupos.Conta && linha.State() == data::DataSetState::Edit)
    verifica_conta_contabil(linha, Empresa);
  Atualiza_Valores();
  // A code already on the line is checked and its description refreshed; a refused one keeps
  // the focus, the dialog stays open.
  if (DBEdit2->isEnabled()) try {
      DBEdit2Exit();
    } catch (const EAbort&) {
    }
}

// Keeps the pair it displays in saldoMostrado_, because B_NovoClick decides by the balance on the
// screen and does not ask saldo_ again.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Atualiza_Valores() {
  saldoMostrado_ = saldo_();
  DBText3->setText(QString::fromStdString(Valor(saldoMostrado_.first)));
  DBText4->setText(QString::fromStdString(Valor(saldoMostrado_.second)));
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::B_NovoClick() {
  // With 100 distributed and 0 left a new line is refused. With 0 and 0 it is allowed, since
  // nothing has been distributed yet.
  if (saldoMostrado_.second == 0 && saldoMostrado_.first > 0) {
    ExibeMensagem("Não há mais Saldo a ser Distribuído!!!", TtipoMensagem::alerta);
    return;
  }
  TF_DetailGrid2::B_NovoClick();
}

// Applies the account's rule to the line's cost object and returns the account for the caller's
// own filter. With CentroCusto 1 and Objetos 1 the only cost object is written in and locked; with
// CentroCusto 0 it is emptied and locked; with CentroCusto 1 and Objetos 3 the value stays and the
// field is open. It writes to the line, so callers must read the cost object after this call, not
// before.
pagar::ContaEmpenho TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::verifica_conta_contabil(
    data::DataSet& linha, const Variant& empresa) {
  const pagar::ContaEmpenho conta =
      pagar::ContaContabilEmpenho(conn_, linha.FieldByName("CODIGO_EMPENHO").AsVariant(), empresa);
  // The assignments below need an editable line, so one that is only being viewed is put into edit
  // state.
  if (!Editando(linha)) linha.Edit();
  data::Field& objeto = linha.FieldByName("CODIGO_OBJETO_CUSTO");
  data::Field& descricao = linha.FieldByName("DESCRICAO_OBJETO_CUSTO");
  const bool unico = conta.CentroCusto == 1 && conta.Objetos == 1;
  if (unico) {
    objeto.SetValue(conta.ObjetoUnico);
    descricao.SetValue(conta.DescricaoObjeto);
  } else if (conta.CentroCusto == 0) {
    objeto.Clear();
    descricao.Clear();
  }
  // Set on each call, so changing to an account with several cost objects opens the field again.
  DBEdit1->SetReadOnly(unico || conta.CentroCusto == 0);
  return conta;
}

namespace {

// Turns a code into bare digits for joining into SQL text: 1234 gives 1234 with no separator, and
// an empty value gives 0, so the statement stays complete.
std::string Numero(const Variant& v) {
  return FormatFloat("0", v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
}

}  // namespace

// The classic rule for a commitment: financial, in a group of type D or I, and split by the
// company over at least one cost object linked to the database session's user. The text works only
// in a query that names the commitment P and its group GE, and empresa must already be digits from
// Numero. The search and the exit share it, so both accept the same codes.
std::string TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::CondicaoClassica(
    const std::string& empresa) {
  return "P.TIPO_EMPENHO_FINANCEIRO = 1 AND GE.TIPO IN ('D', 'I') AND EXISTS (SELECT 1 FROM "
         "KAPRO_GER.EMPENHO_CONTA EC JOIN KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON "
         "OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO JOIN KAPRO_RH.FUNCIONARIO F ON "
         "F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO WHERE EC.CODIGO_EMPENHO = P.CODIGO_EMPENHO "
         "AND EC.CODIGO_EMPRESA = " +
         empresa + " AND F.USERNAME = USER)";
}

// Builds the filter for a query that names the cost object table O. The search and DBEdit1Exit
// both use it, so a code that can be picked is also one that can be typed.
std::string TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::CondicaoObjetos(
    const data::DataSet& linha, const pagar::ContaEmpenho& conta) const {
  // Active and the user's; in the classic mode one the company splits the line's expense item
  // over; under the unified chart, of an account with several cost objects, one of them.
  std::string c =
      "NVL(O.ATIVO, 0) = 1 AND EXISTS (SELECT 1 FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN "
      "KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO WHERE "
      "OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND F.USERNAME = USER)";
  // Direct application is left out here, so it asks only for an active cost object of the user's,
  // unless the account narrows it below.
  if (!Grupos.Conta && !AplicacaoDireta)
    c += " AND EXISTS (SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = "
         "O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = " +
         Numero(linha.FieldByName("CODIGO_EMPENHO").AsVariant()) +
         " AND EC.CODIGO_EMPRESA = " + Numero(Empresa) + ")";
  // A single cost object has already been written in by verifica_conta_contabil, so the list needs
  // narrowing only from two on.
  if (conta.Objetos > 1)
    c += " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE "
         "CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND CO.CODIGO_CONTA_CONTABIL = " +
         Numero(conta.Codigo) + ")";
  return c;
}

// Builds one of three account lists, runs the search over it and sends the choice through
// DBEdit2Exit. Direct application is tested first and so wins over the unified chart, as it does
// in that exit; the classic list is what remains. Each branch has to leave the description first,
// under the name Descrição, and the code second.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_empenhoClick() {
  DBEdit2->setFocus();
  data::DataSet& linha = *ds_.GetDataSet();
  const std::string empresa = Numero(Empresa);
  // The accounts of the mode, as their exits accept them.
  const std::string deDespesa =
      " FROM KAPRO_GER.EMPENHO P JOIN KAPRO_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = "
      "P.CODIGO_GRUPO_EMPENHO";
  std::string sql;
  if (AplicacaoDireta) {
    // The group's own account, those of the material's family in the group, or any when the
    // group allows every consumption account; of an expense or non-operating group.
    const std::string doMaterial =
        ", KAPRO_MAT.MATERIAL M JOIN KAPRO_MAT.GRUPO G ON G.CODIGO_GRUPO = M.CODIGO_GRUPO WHERE "
        "M.CODIGO_MATERIAL = " +
        Numero(linha.FieldByName("CODIGO_MATERIAL").AsVariant()) +
        " AND NVL(P.ATIVO, 0) = 1 AND GE.TIPO IN ('D', 'I') AND ";
    const std::string conta = "SELECT P.DESCRICAO, P.CODIGO_EMPENHO" + deDespesa + doMaterial;
    // The three branches exclude one another. A group that does not allow all accounts and has
    // account 300 lists only 300; without an account of its own it lists those of the material's
    // family; a group that allows all lists them all. The shared text ends in AND, so each branch
    // must add a condition.
    sql = "SELECT DESCRICAO \"Descrição\", CODIGO_EMPENHO \"Conta Contábil\" FROM (" + conta +
          "NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO = P.CODIGO_EMPENHO "
          "UNION " +
          conta +
          "NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND G.CODIGO_EMPENHO IS NULL AND EXISTS "
          "(SELECT 1 FROM KAPRO_MAT.GRUPO_OBJETO_EMPENHO O WHERE O.CODIGO_GRUPO = M.CODIGO_GRUPO "
          "AND O.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND O.CODIGO_EMPENHO = P.CODIGO_EMPENHO) "
          "UNION " +
          conta + "G.PERMITE_TODAS_CONTAS_CONSUMO = 1) CONTAS";
  } else if (Grupos.Conta) {
    sql =
        "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\" FROM "
        "KAPRO_GER.EMPENHO E JOIN KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = "
        "E.CODIGO_GRUPO_EMPENHO WHERE " +
        pagar::CondicaoContaVisivelFinanceiro(empresa, true);
  } else {
    sql = "SELECT P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Código Empenho\"" + deDespesa +
          " WHERE NVL(P.ATIVO, 0) = 1 AND " + CondicaoClassica(empresa);
  }
  TF_PesquisaGlobal pesquisa(&conn_, this);
  // Wrapping the list lets one filter serve all three modes, since it reads the Descrição alias
  // and not a table's column. ResultField 2 then takes the code.
  pesquisa.Query.SQL.SetText("SELECT /*PRG# 5049*/ * FROM (" + sql +
                             ") PESQUISA WHERE UPPER(\"Descrição\") LIKE :WordSearch");
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant codigo = pesquisa.Open();
  if (codigo.IsNullOrEmpty()) return;
  // Edit comes only after a choice, so a cancelled search leaves the line's state as it was.
  if (!Editando(linha)) linha.Edit();
  linha.FieldByName("CODIGO_EMPENHO").SetValue(codigo);
  DBEdit2Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_objeto_custoClick() {
  data::DataSet& linha = *ds_.GetDataSet();
  // The account is checked before the search opens, because the filter needs it and the check may
  // itself fill or empty the cost object. The classic mode passes an empty account.
  const pagar::ContaEmpenho conta =
      Grupos.Conta ? verifica_conta_contabil(linha, Empresa) : pagar::ContaEmpenho();
  DBEdit1->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG# 5049*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM "
      "KAPRO_GER.OBJETO_CUSTO O WHERE UPPER(O.DESCRICAO) LIKE :WordSearch AND " +
      CondicaoObjetos(linha, conta));
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant codigo = pesquisa.Open();
  if (codigo.IsNullOrEmpty()) return;
  if (!Editando(linha)) linha.Edit();
  linha.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(codigo);
  DBEdit1Exit();
}

// Checks the account by the rules of its mode and then fetches its description. The unified and
// direct modes refuse in their own blocks with their own messages; the classic mode refuses at the
// end, through an empty description. A refusal puts the focus back before Abort throws, so the
// caller's next steps do not run. FormShow catches that exception, while the handlers pass it to
// RunAction.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit() {
  data::DataSet& linha = *ds_.GetDataSet();
  if (!Editando(linha)) return;
  // Under the unified chart the account must be one the company's financial module sees, filed
  // under the commitment's group.
  if (Grupos.Conta && !AplicacaoDireta && !linha.FieldByName("CODIGO_EMPENHO").IsNull()) {
    // Runs before the visibility test, so the cost object follows the new account as soon as the
    // code is left.
    verifica_conta_contabil(linha, Empresa);
    if (!pagar::ContaVisivelFinanceiro(conn_, linha.FieldByName("CODIGO_EMPENHO").AsVariant(),
                                       Empresa, true)) {
      ExibeMensagem(
          "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
          "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!",
          TtipoMensagem::alerta);
      DBEdit2->setFocus();
      Abort();
    }
  }
  if (AplicacaoDireta && !linha.FieldByName("CODIGO_EMPENHO").IsNull()) {
    // The group's own account, else those of the material's family in the group, or any
    // when the group allows every consumption account; active, whatever its account group.
    const Variant achou = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_GER.EMPENHO P, KAPRO_MAT.MATERIAL M JOIN KAPRO_MAT.GRUPO G "
        "ON G.CODIGO_GRUPO = M.CODIGO_GRUPO WHERE M.CODIGO_MATERIAL = :M AND P.CODIGO_EMPENHO = "
        ":E AND NVL(P.ATIVO, 0) = 1 AND (G.PERMITE_TODAS_CONTAS_CONSUMO = 1 OR "
        "(NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND (G.CODIGO_EMPENHO = P.CODIGO_EMPENHO OR "
        "(G.CODIGO_EMPENHO IS NULL AND EXISTS (SELECT 1 FROM KAPRO_MAT.GRUPO_OBJETO_EMPENHO O "
        "WHERE O.CODIGO_GRUPO = M.CODIGO_GRUPO AND O.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND "
        "O.CODIGO_EMPENHO = P.CODIGO_EMPENHO)))))",
        {linha.FieldByName("CODIGO_MATERIAL").AsVariant(),
         linha.FieldByName("CODIGO_EMPENHO").AsVariant()});
    if (achou.IsNullOrEmpty() || achou.AsFloat() == 0) {
      ExibeMensagem(
          "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar "
          "no grupo famila deste material! Verifique o cadastro de Conta Contábil!",
          TtipoMensagem::alerta);
      DBEdit2->setFocus();
      Abort();
    }
  }
  // Classic: a financial expense item of an expense group the company splits over a cost
  // object of the user's.
  const bool classico = !Grupos.Conta && !AplicacaoDireta;
  // In the classic mode the commitment's rule is tested first, and a failure skips the lookup. In
  // the other modes, or once the rule is met, the lookup asks for an active account. Any failure
  // leaves the description empty, and that is the one sign the test below reads.
  if (classico && !linha.FieldByName("CODIGO_EMPENHO").IsNull() &&
      conn_.SelectValue("SELECT /*PRG# 5049*/ COUNT(*) FROM KAPRO_GER.EMPENHO P JOIN "
                        "KAPRO_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = "
                        "P.CODIGO_GRUPO_EMPENHO WHERE P.CODIGO_EMPENHO = :E AND " +
                            CondicaoClassica(Numero(Empresa)),
                        {linha.FieldByName("CODIGO_EMPENHO").AsVariant()})
              .AsFloat() == 0)
    linha.FieldByName("DESCRICAO_EMPENHO").Clear();
  else if (!Descricao(conn_, linha, "CODIGO_EMPENHO", "DESCRICAO_EMPENHO",
                      "SELECT DESCRICAO FROM KAPRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :E AND "
                      "NVL(ATIVO, 0) = 1"))
    linha.FieldByName("DESCRICAO_EMPENHO").Clear();
  // An empty code passes: it has no description and needs none.
  if (!linha.FieldByName("CODIGO_EMPENHO").IsNull() &&
      linha.FieldByName("DESCRICAO_EMPENHO").IsNull()) {
    ExibeMensagem(
        "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
        "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
        TtipoMensagem::alerta);
    DBEdit2->setFocus();
    Abort();
  }
}

// Accepts a cost object only if the filter of the search would list it, and writes its
// description. An empty code is accepted and gives an empty description.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit() {
  data::DataSet& linha = *ds_.GetDataSet();
  if (!Editando(linha)) return;
  // Has to come before the field is read: under the unified chart the account may have just
  // replaced or emptied the code, and it is the new value that gets checked.
  const pagar::ContaEmpenho conta =
      Grupos.Conta ? verifica_conta_contabil(linha, Empresa) : pagar::ContaEmpenho();
  const data::Field& objeto = linha.FieldByName("CODIGO_OBJETO_CUSTO");
  const Variant descricao =
      objeto.IsNull() ? Variant()
                      : conn_.SelectValue(
                            "SELECT /*PRG# 5049*/ O.DESCRICAO FROM KAPRO_GER.OBJETO_CUSTO O "
                            "WHERE O.CODIGO_OBJETO_CUSTO = :O AND " +
                                CondicaoObjetos(linha, conta),
                            {objeto.AsVariant()});
  // Written before the refusal, so a refused code stands without the description of the one before
  // it.
  linha.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(descricao);
  if (!objeto.IsNull() && descricao.IsNullOrEmpty()) {
    ExibeMensagem("Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!",
                  TtipoMensagem::alerta);
    DBEdit1->setFocus();
    Abort();
  }
}

// Checks the asset and proposes its cost object. Asset 15 filed under cost object 7 puts 7 in the
// line, and DBEdit1Exit then judges that 7 as if it had been typed. An empty asset changes
// nothing.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit() {
  data::DataSet& linha = *ds_.GetDataSet();
  if (!Editando(linha) || linha.FieldByName("CODIGO_BEM").IsNull()) return;
  // Code 0 means no asset: it skips both lookups and proposes cost object 0.
  const bool nenhum = linha.FieldByName("CODIGO_BEM").AsFloat() == 0;
  if (!nenhum && !Descricao(conn_, linha, "CODIGO_BEM", "DESCRICAO_BEM",
                            "SELECT DESCRICAO FROM KAPRO_FIS.BEM WHERE CODIGO_BEM = :B")) {
    ExibeMensagem("ATENÇÃO: O Bem não foi localizado !", TtipoMensagem::erro);
    DBEdit4->setFocus();
    Abort();
  }
  // An open cost object takes the asset's, 0 when it has none (which its check refuses).
  if (DBEdit1->ReadOnly()) return;
  const Variant objeto =
      nenhum
          ? Variant()
          : conn_.SelectValue("SELECT CODIGO_OBJETO_CUSTO FROM KAPRO_FIS.BEM WHERE CODIGO_BEM = :B",
                              {linha.FieldByName("CODIGO_BEM").AsVariant()});
  linha.FieldByName("CODIGO_OBJETO_CUSTO")
      .SetAsFloat(objeto.IsNullOrEmpty() ? 0 : objeto.AsFloat());
  DBEdit1Exit();
}

// Builds the expense list with its filter row, bulk-tick buttons and total. The query text is set
// here, but no rows are read until Abre binds the company and supplier.
TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(
    db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), Q_ViagemDespesa(&conn), conn_(conn) {
  setObjectName("F_Nota_Entrada_Detalhe_Item_Despesa_Novo");
  SetCaption("Distribuição Financiera de Despesa");
  resize(980, 420);
  btnGravar = ToolBar1->AddButton("btnGravar", "&Grava", "Gravar as despesas selecionadas");
  btnLocalizar = ToolBar1->AddButton("btnLocalizar", "&Localizar", "Localizar as despesas");
  btnLocalizar->OnClick = [this] { RunAction([this] { btnLocalizarClick(); }); };
  auto* sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  sair->OnClick = [this] { Close(); };
  Q_ViagemDespesa.SQL.SetText(entrada::kSqlViagemDespesa);
  // Posted ticks and amounts stay in the dataset's cache, so the user can change them freely;
  // saving goes through the list that btnGravarClick collects.
  Q_ViagemDespesa.SetCachedUpdates(true);
  // A single tick or changed amount refreshes the total at once. During a bulk pass emLote_ holds
  // this back, because AtualizaTotal walks the same dataset and would repeat the full sum for each
  // row.
  Q_ViagemDespesa.AfterPost = [this](data::DataSet&) {
    if (!emLote_) AtualizaTotal();
  };
  auto col = [](const char* campo, const char* legenda, int largura, const char* banda) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    c.Band = banda;
    return c;
  };
  std::vector<ui::GridColumn> colunas = {
      col("SELECIONADO", "Selecionado", 80, ""),
      col("ID_CTE_VIAGEM", "Viagem", 70, ""),
      col("ID_BEM", "Cód. Veiculo", 80, "Veículo"),
      col("DESCRICAO_BEM", "Descrição Veiculo", 150, "Veículo"),
      col("CONTA_CONTABIL", "Conta", 70, "Conta contábil"),
      col("DESCRICAO_CONTA", "Descrição Conta", 150, "Conta contábil"),
      col("CODIGO_OBJETO_CUSTO", "Cód. Obj. Custo", 90, "Objeto de Custo"),
      col("DESCRICAO_OBJ_CUSTO", "Descrição Objeto Custo", 150, "Objeto de Custo"),
      col("DESPESA_VALOR", "Valor Despesa", 100, "")};
  // These indexes are positions in the list above, 0 for the tick and 8 for the amount, the two
  // columns the user may edit. A column added before them shifts the numbers.
  colunas[0].CheckBox = true;
  colunas[0].Editable = true;
  colunas[8].Editable = true;
  colunas[8].DisplayFormat = "0.00";
  colunas[8].Footer = ui::Summary::Sum;
  colunas[8].FooterFormat = " ,0.00;- ,0.00";
  grdClientes = new ui::DBGrid("grdClientes", Client());
  grdClientes->SetDataSource(&ds_ViagemDespesa);
  std::vector<std::string> legendas;
  // Read before the columns are moved into the grid. The order is the same, so an index in
  // ComboCampo is also the index of its column, which btnLocalizarClick relies on; the 2 set below
  // is Cód. Veiculo.
  for (const ui::GridColumn& c : colunas) legendas.push_back(c.Caption);
  grdClientes->SetColumns(std::move(colunas));
  ComboCampo = new ui::ComboBox("ComboCampo", Client());
  ComboCampo->SetItems(legendas);
  ComboCampo->SetItemIndex(2);
  ComboBox2 = new ui::ComboBox("ComboBox2", Client());
  ComboBox2->SetItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
  ComboBox2->SetItemIndex(0);
  edPesquisa = new ui::Edit("edPesquisa", Client());
  edPesquisa->OnExit = [this] {
    // Leaving an empty box does not search; the filter is removed with the button.
    if (!edPesquisa->Text().empty()) RunAction([this] { btnLocalizarClick(); });
  };
  lblTotal = new ui::Label("lblTotal", FormatFloat(",0000000000.00", 0), Client());
  // Sets the tick on all the rows the current search shows: 1 ticks, 0 clears and -1 inverts, as 1
  // minus 0 gives 1 and 1 minus 1 gives 0. Rows filtered out are not reached. emLote_ must be
  // false again before the next single edit, or the total would stop following it.
  auto marca = [this](int modo) {
    emLote_ = true;
    for (Q_ViagemDespesa.First(); !Q_ViagemDespesa.Eof(); Q_ViagemDespesa.Next()) {
      const double atual = Q_ViagemDespesa.FieldByName("SELECIONADO").AsFloat();
      const double novo = modo < 0 ? 1 - atual : modo;
      // Rows that already have the wanted tick are not edited or posted.
      if (novo == atual) continue;
      Q_ViagemDespesa.Edit();
      Q_ViagemDespesa.FieldByName("SELECIONADO").SetAsFloat(novo);
      Q_ViagemDespesa.Post();
    }
    emLote_ = false;
    AtualizaTotal();
  };
  auto* todos = new ui::Button("btnMarcarTodosImportar", "Selecionar Todos", Client());
  auto* nenhum = new ui::Button("btnDesmarcarTodosImportar", "Desmarcar Todos", Client());
  auto* inverte = new ui::Button("btnInverterTodosImportar", "Inverter Seleção", Client());
  // Each button keeps its own copy of marca, which holds only this, so it still works after the
  // constructor has returned.
  todos->OnClick = [marca] { marca(1); };
  nenhum->OnClick = [marca] { marca(0); };
  inverte->OnClick = [marca] { marca(-1); };
  ui::Lay(
      Client(),
      ui::Column({ui::Row({ui::Fields({{"lblCampo", "&Campo", {ui::Chars(ComboCampo, 22)}}}),
                           ui::Fields({{"lblOperador", "&Operador", {ui::Chars(ComboBox2, 10)}}}),
                           ui::Fields({{"lblConteudo", "Co&nteúdo", {ui::Grow(edPesquisa)}}})}),
                  ui::Grow(grdClientes),
                  ui::Row({todos, nenhum, inverte, ui::Stretch(),
                           ui::Caption("lblTotalSelecionado", "Total Selecionado:"), lblTotal})}));
}

// Loads the expenses without a filter and keeps the company and supplier, because AplicaFiltro
// must bind them again for each new statement. Call it before a search can be made.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::Abre(double empresa, double fornecedor) {
  empresa_ = empresa;
  fornecedor_ = fornecedor;
  // The same text AplicaFiltro builds for an empty condition, so a search with an empty box right
  // after opening keeps the rows and their ticks.
  ultimaBusca_ = std::string(entrada::kSqlViagemDespesa) + '\n';
  Q_ViagemDespesa.Close();
  Q_ViagemDespesa.SQL.SetText(entrada::kSqlViagemDespesa);
  Q_ViagemDespesa.ParamByName("CODIGO_FORNECEDOR").SetAsFloat(fornecedor);
  Q_ViagemDespesa.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  Q_ViagemDespesa.Open();
  AtualizaTotal();
}

// Returns the right-hand side of the condition and changes valor to fit it. AB becomes %AB% for
// Contendo, AB% for Iniciado and %AB for Finalizado; an operator such as >= leaves valor alone and
// gives >= :PESQUISA. The operator joins the SQL as it is, so it has to be one of the entries of
// ComboBox2.
std::string TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::Predicado(const std::string& operador,
                                                                 std::string& valor) {
  if (operador == "Contendo") {
    valor = "%" + valor + "%";
    return "LIKE :PESQUISA";
  }
  if (operador == "Iniciado") {
    valor += "%";
    return "LIKE :PESQUISA";
  }
  if (operador == "Finalizado") {
    valor = "%" + valor;
    return "LIKE :PESQUISA";
  }
  return operador + " :PESQUISA";
}

// Reopens the list with the given condition, or with the plain query when it is empty. The
// condition must name its columns through V and hold its value as :PESQUISA. Reopening reads the
// rows afresh, so unsaved ticks are lost with the old search.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::AplicaFiltro(const std::string& Condicao,
                                                             const Variant& valor) {
  // The expenses' query, as a sub-select so that the condition reads its column names.
  std::string sql = entrada::kSqlViagemDespesa;
  if (!Condicao.empty()) {
    // Cuts the query at its last ORDER BY, since the outer select sorts again by trip and expense.
    const size_t ordem = sql.rfind(" ORDER BY ");
    sql = "SELECT * FROM (" + sql.substr(0, ordem) + ") V WHERE " + Condicao +
          " ORDER BY V.ID_CTE_VIAGEM, V.ID_CTE_VIAGEM_DESPESA";
  }
  // The same search (statement and value) keeps the rows and their ticks.
  const std::string busca = sql + '\n' + (valor.IsNullOrEmpty() ? "" : valor.AsString());
  // Letter case is ignored because the search compares upper-case text anyway. The company and
  // supplier are not part of the key: they change only in Abre, which sets ultimaBusca_ itself.
  if (Q_ViagemDespesa.Active() &&
      QString::fromStdString(busca).compare(QString::fromStdString(ultimaBusca_),
                                            Qt::CaseInsensitive) == 0)
    return;
  ultimaBusca_ = busca;
  Q_ViagemDespesa.Close();
  Q_ViagemDespesa.SQL.SetText(sql);
  Q_ViagemDespesa.ParamByName("CODIGO_FORNECEDOR").SetAsFloat(fornecedor_);
  Q_ViagemDespesa.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa_);
  // PESQUISA exists only in a filtered statement, so it is bound only then.
  if (!Condicao.empty()) Q_ViagemDespesa.ParamByName("PESQUISA").SetValue(valor);
  Q_ViagemDespesa.Open();
  AtualizaTotal();
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnLocalizarClick() {
  // With nothing selected the index is -1, which max turns into 0, the first column.
  const ui::GridColumn& coluna =
      grdClientes->Model()->Columns().at(static_cast<size_t>(std::max(ComboCampo->ItemIndex(), 0)));
  std::string texto = QString::fromStdString(edPesquisa->Text()).trimmed().toStdString();
  // Blanks alone count as empty and bring back the unfiltered list.
  if (texto.empty()) {
    AplicaFiltro("");
    return;
  }
  const data::Field& campo = Q_ViagemDespesa.FieldByName(coluna.FieldName);
  const bool numerico = campo.DataType() != data::FieldType::String;
  const std::string operador = ComboBox2->currentText().toStdString();
  double numero = 0;
  // Even a LIKE search on a numeric column needs text that reads as a number, so 12a is refused
  // there.
  if (numerico && !TryStrToFloat(texto, numero)) {
    ExibeMensagem("Valor Inválido!", TtipoMensagem::erro);
    return;
  }
  // Matches the UPPER put around text columns below, which makes the search ignore case.
  texto = QString::fromStdString(texto).toUpper().toStdString();
  const bool like = operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado";
  // A number is compared as a number, or as its text by LIKE.
  const std::string colunaSql =
      numerico
          ? (like ? "CAST(V." + coluna.FieldName + " AS VARCHAR2(40))" : "V." + coluna.FieldName)
          : "UPPER(V." + coluna.FieldName + ")";
  // Must run before the value is packed, because it adds the wildcards to texto. On a numeric
  // ID_BEM, 12 with Contendo compares the column's text with %12% and finds 12, 112 and 120; with
  // = the number 12 is bound and only 12 is found.
  const std::string predicado = Predicado(operador, texto);
  AplicaFiltro(colunaSql + " " + predicado, numerico && !like ? Variant(numero) : Variant(texto));
}

// Adds the amounts of the ticked rows in the current search. The walk moves the dataset's cursor,
// so the row is marked first and restored if its bookmark still holds; otherwise each tick would
// throw the user to the end of the list. A closed dataset gives 0.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::AtualizaTotal() {
  double total = 0;
  if (Q_ViagemDespesa.Active()) {
    const data::Bookmark atual = Q_ViagemDespesa.GetBookmark();
    for (Q_ViagemDespesa.First(); !Q_ViagemDespesa.Eof(); Q_ViagemDespesa.Next())
      if (Q_ViagemDespesa.FieldByName("SELECIONADO").AsFloat() == 1)
        total += Q_ViagemDespesa.FieldByName("DESPESA_VALOR").AsFloat();
    if (Q_ViagemDespesa.BookmarkValid(atual)) Q_ViagemDespesa.GotoBookmark(atual);
  }
  lblTotal->setText(QString::fromStdString(FormatFloat(",00000000.00", total)));
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnGravarClick(const data::DataSet& item) {
  // A tick or amount still being edited is posted first, so that the pass below collects it.
  if (Editando(Q_ViagemDespesa)) Q_ViagemDespesa.Post();
  emLote_ = true;
  std::vector<entrada::DespesaEscolhida> escolhidas;
  // Each ticked row gives its expense id and the amount as it now stands in the grid, which the
  // user may have changed.
  for (Q_ViagemDespesa.First(); !Q_ViagemDespesa.Eof(); Q_ViagemDespesa.Next())
    if (Q_ViagemDespesa.FieldByName("SELECIONADO").AsFloat() == 1)
      escolhidas.push_back({Q_ViagemDespesa.FieldByName("ID_CTE_VIAGEM_DESPESA").AsFloat(),
                            Q_ViagemDespesa.FieldByName("DESPESA_VALOR").AsFloat()});
  // Closes the form when the method ends, also when GravaDespesasViagem throws. A failure in the
  // Post or the pass above comes before this guard exists and leaves the form open.
  struct Fecha {
    TF_Nota_Entrada_Detalhe_Item_Despesa_Novo* f;
    ~Fecha() { f->Close(); }
  } fecha{this};
  entrada::GravaDespesasViagem(conn_, item, escolhidas);
}

}  // namespace kapro
