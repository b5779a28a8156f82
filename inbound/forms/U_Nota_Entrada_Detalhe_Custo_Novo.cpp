/*
 * Edits one line of an invoice's financial distribution in place: the fields write into the
 * caller's dataset, and leaving a code looks it up and puts its description beside it. FormShow
 * has to run first, since it sets plano_contas_unificado, which picks the queries, messages and
 * label used afterwards. A search button stores its choice in the line and then calls the same
 * exit as typing, so both ways pass one check. Under the unified chart verifica_conta_contabil
 * also opens or locks the cost object, depending on whether the commitment changed between
 * old_conta and new_conta.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/distribuicao_financeira_nota.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/campo_dados.h"
#include "inbound/forms/campos_item_entrada.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::tela::EmEdicao;
using entrada::tela::Num;

// Ends the calling exit by throwing through Abort, so no caller runs past a refusal and no
// description is written for a refused code. The focus goes back first, because nothing after
// Abort runs.
[[noreturn]] void Alerta(QWidget* campo, const std::string& mensagem) {
  ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  campo->setFocus();
  Abort();
}

}  // namespace

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(db::Connection& conn,
                                                                       data::DataSource& linhas,
                                                                       data::DataSet& nota,
                                                                       QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), ds_(linhas), nota_(nota) {
  setObjectName("F_Nota_Entrada_Detalhe_Custo_Novo");
  SetCaption("Detalhes Distribuição Financeira");
  resize(560, 220);
  using entrada::tela::BotaoPesquisa;
  using entrada::tela::CampoDados;
  Destino = new ui::GroupBox("Destino", "Destino", Client());
  DBEdit2 = CampoDados(Destino, ds_, "DBEdit2", "CODIGO_EMPENHO");
  DBEdit1 = CampoDados(Destino, ds_, "DBEdit1", "CODIGO_OBJETO_CUSTO");
  b_empenho = BotaoPesquisa(Destino, "b_empenho", DBEdit2);
  b_ObjetoCusto = BotaoPesquisa(Destino, "b_ObjetoCusto", DBEdit1);
  L_Empenho = new ui::Label("L_Empenho", "Empenho", Destino);
  ui::Lay(Destino,
          ui::Fields(
              {{L_Empenho,
                {ui::Chars(DBEdit2, 10), b_empenho,
                 ui::Grow(CampoDados(Destino, ds_, "DBText2", "DESCRICAO_EMPENHO", true))}},
               {"lblObjetoCusto",
                "Objeto Custo",
                {ui::Chars(DBEdit1, 10), b_ObjetoCusto,
                 ui::Grow(CampoDados(Destino, ds_, "DBText1", "DESCRICAO_OBJETO_CUSTO", true))}}}));
  Panel2 = new ui::Panel("Panel2", Client());
  DBEdit4 = CampoDados(Panel2, ds_, "DBEdit4", "VALOR");
  L_Distribuido = new ui::Label("L_Distribuido", "", Panel2);
  L_ADistribuir = new ui::Label("L_ADistribuir", "", Panel2);
  ui::Lay(Panel2,
          ui::Row({ui::Fields({{"lblValor", "Valor", {ui::Chars(DBEdit4, 14)}}}), ui::Stretch(),
                   ui::Fields({{"lblDistribuido", "Distribuído R$ ", {L_Distribuido}},
                               {"lblADistribuir", "A Distribuir R$ ", {L_ADistribuir}}})}));
  ui::Lay(Client(), ui::Column({Destino, Panel2, ui::Stretch()}));
  FirstTabField = DBEdit4;
  b_empenho->OnClick = [this] { RunAction([this] { b_empenhoClick(); }); };
  b_ObjetoCusto->OnClick = [this] { RunAction([this] { b_ObjetoCustoClick(); }); };
  DBEdit2->installEventFilter(new AoEntrar(DBEdit2, [this] { DBEdit2Enter(); }));
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::FormShow() {
  data::DataSet& linha = *ds_.GetDataSet();
  // Both start from the stored commitment, so opening a line for editing does not count as a
  // change: with 10 stored, old and new are both 10.
  old_conta = new_conta = Num(linha.FieldByName("CODIGO_EMPENHO"));
  TF_DetailGrid2::FormShow();
  const Variant unificado = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  // Only a setting of exactly 1 turns the unified chart on; a missing or empty one, or a 2, gives
  // 0 and the classic commitment rules.
  plano_contas_unificado = !unificado.IsNullOrEmpty() && unificado.AsFloat() == 1 ? 1 : 0;
  const std::string s = nota_.FieldByName("SITUACAO").AsString();
  // These three states lock the line. The controls are set after the base FormShow, so that these
  // are the last states they take here.
  const bool livre = s != "F" && s != "C" && s != "R";
  for (QWidget* w : std::initializer_list<QWidget*>{Destino, Panel2, B_Novo, B_Grava})
    w->setEnabled(livre);
  if (plano_contas_unificado == 1 && linha.State() == data::DataSetState::Edit)
    verifica_conta_contabil();
  L_Empenho->setText(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
  const entrada::TotalCustoNota total =
      entrada::TotalCusto(conn_, Num(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA")));
  L_Distribuido->setText(QString::fromStdString(FormatFloat(",0.00", total.Distribuido)));
  L_ADistribuir->setText(QString::fromStdString(FormatFloat(",0.00", total.ADistribuir)));
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Enter() {
  old_conta = Num(ds_.GetDataSet()->FieldByName("CODIGO_EMPENHO"));
}

// Looks up the account for the invoice's company and lets ObjetoPelaConta decide whether the cost
// object stays open. nova is true for an inserted line, or for an edited one whose commitment
// changed: old 10 and new 12 give true, 10 and 10 give false. Both values stand until the field is
// entered again, so a check started from the cost object sees the same change. A locked invoice
// gets its account back before a control or the line is touched.
pagar::ContaEmpenho TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil() {
  data::DataSet& linha = *ds_.GetDataSet();
  const pagar::ContaEmpenho conta =
      pagar::ContaContabilEmpenho(conn_, linha.FieldByName("CODIGO_EMPENHO").Value(),
                                  nota_.FieldByName("CODIGO_EMPRESA").Value());
  const std::string s = nota_.FieldByName("SITUACAO").AsString();
  if (s == "C" || s == "F" || s == "R") return conta;
  const bool nova = linha.State() == data::DataSetState::Insert ||
                    (linha.State() == data::DataSetState::Edit && new_conta != old_conta);
  const bool livre = entrada::ObjetoPelaConta(conta, linha, nova);
  b_ObjetoCusto->setEnabled(livre);
  DBEdit1->SetReadOnly(!livre);
  return conta;
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit() {
  data::DataSet& linha = *ds_.GetDataSet();
  if (!EmEdicao(linha)) return;
  // Moves the typed text into the field first, as everything below reads the line and not the
  // control.
  DBEdit2->UpdateRecord();
  new_conta = Num(linha.FieldByName("CODIGO_EMPENHO"));
  if (linha.FieldByName("CODIGO_EMPENHO").IsNull() || DBEdit1->ReadOnly()) return;
  const bool unificado = plano_contas_unificado == 1;
  if (unificado) verifica_conta_contabil();
  // The values are bound in order: the commitment fills :E, and the company fills the parameter
  // that CondicaoEmpenhoLinha brings, which the search binds by name as EMPRESA.
  const Variant descricao = conn_.SelectValue(
      "SELECT E.DESCRICAO FROM KAPRO_GER.EMPENHO E JOIN KAPRO_GER.GRUPO_EMPENHO G ON "
      "G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = :E AND " +
          entrada::CondicaoEmpenhoLinha(unificado),
      {linha.FieldByName("CODIGO_EMPENHO").Value(), nota_.FieldByName("CODIGO_EMPRESA").Value()});
  if (descricao.IsNullOrEmpty())
    Alerta(DBEdit2, unificado
                        ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou "
                          "não estar marcada como visível para o módulo financeiro! Verifique o "
                          "cadastro de Conta Contábil!"
                        : "Este empenho pode não estar cadastrado ou então não permitido para o "
                          "usuário, pode não estar ativo ou não ser um empenho financeiro! "
                          "Verifique no cadastro de empenho!");
  linha.FieldByName("DESCRICAO_EMPENHO").SetValue(descricao);
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_empenhoClick() {
  // The focus moves before the search, so that entering the field records the old commitment
  // before the choice replaces it.
  DBEdit2->setFocus();
  const bool unificado = plano_contas_unificado == 1;
  const std::string sql =
      std::string("SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO ") +
      (unificado ? "\"Conta Contábil\"" : "\"Código Empenho\"") +
      " FROM KAPRO_GER.EMPENHO E JOIN KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = "
      "E.CODIGO_GRUPO_EMPENHO WHERE " +
      entrada::CondicaoEmpenhoLinha(unificado) + " ORDER BY E.DESCRICAO";
  // The focus is already in this field, so its exit is called by hand to check the choice and
  // fetch its description.
  if (Pesquisa(sql, {{"EMPRESA", nota_.FieldByName("CODIGO_EMPRESA").Value()}}, "CODIGO_EMPENHO"))
    DBEdit2Exit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit() {
  data::DataSet& linha = *ds_.GetDataSet();
  if (!EmEdicao(linha)) return;
  DBEdit1->UpdateRecord();
  if (linha.FieldByName("CODIGO_OBJETO_CUSTO").IsNull() || DBEdit1->ReadOnly()) return;
  auto st = conn_.Prepare(
      "SELECT O.DESCRICAO, NVL(O.ATIVO, 0) FROM KAPRO_GER.OBJETO_CUSTO O "
      "WHERE O.CODIGO_OBJETO_CUSTO = :OBJETO AND " +
      CondicaoObjetos());
  // CondicaoObjetos has already run inside Prepare, so the code bound here is the one left after
  // the account's check.
  st->SetParam("OBJETO", linha.FieldByName("CODIGO_OBJETO_CUSTO").Value());
  for (const auto& [nome, valor] : ParametrosObjetos()) st->SetParam(nome, valor);
  st->Execute();
  const bool existe = st->Next();
  const Variant descricao = existe ? st->Value(0) : Variant();
  // ATIVO is read as a column, not put in the condition, so that an inactive cost object gets its
  // own message.
  const bool ativo = existe && st->AsInteger(1) != 0;
  st->Close();
  if (!existe) Alerta(DBEdit1, "Objeto Custo não cadastrado ou não permitido para o usuário!");
  if (!ativo) Alerta(DBEdit1, "Objeto de Custo não esta Ativo!!");
  linha.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(descricao);
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ObjetoCustoClick() {
  DBEdit1->setFocus();
  if (Pesquisa("SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM "
               "KAPRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND " +
                   CondicaoObjetos() + " ORDER BY O.DESCRICAO",
               ParametrosObjetos(), "CODIGO_OBJETO_CUSTO"))
    DBEdit1Exit();
}

// Not a plain getter: under the unified chart it runs verifica_conta_contabil, which may open or
// lock the cost object. The account is passed on only when it has more than one cost object; with
// 0 or 1 an empty value goes instead.
std::string TF_Nota_Entrada_Detalhe_Custo_Novo::CondicaoObjetos() {
  Variant conta;
  if (plano_contas_unificado == 1) {
    const pagar::ContaEmpenho c = verifica_conta_contabil();
    if (c.Objetos > 1) conta = c.Codigo;
  }
  return entrada::CondicaoObjetoLinha(plano_contas_unificado == 1, conta);
}

std::vector<std::pair<const char*, Variant>> TF_Nota_Entrada_Detalhe_Custo_Novo::ParametrosObjetos()
    const {
  // The unified condition takes its account as an argument of CondicaoObjetoLinha, so nothing is
  // left to bind here.
  if (plano_contas_unificado == 1) return {};
  return {{"EMPENHO", ds_.GetDataSet()->FieldByName("CODIGO_EMPENHO").Value()},
          {"EMPRESA", nota_.FieldByName("CODIGO_EMPRESA").Value()}};
}

bool TF_Nota_Entrada_Detalhe_Custo_Novo::Pesquisa(
    const std::string& sql, const std::vector<std::pair<const char*, Variant>>& parametros,
    const char* campo) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(sql);
  for (const auto& [nome, valor] : parametros) pesquisa.Query.ParamByName(nome).SetValue(valor);
  PesquisaArgs a;
  a.SQL = sql;
  // Takes the second column of the row, so a query passed in must select the description first and
  // the code second.
  a.ResultField = 2;
  return entrada::tela::PoeEscolha(pesquisa.Open(a), *ds_.GetDataSet(), campo);
}

}  // namespace kapro
