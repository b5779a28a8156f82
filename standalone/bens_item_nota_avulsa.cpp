/*
 * Links fixed assets to an item of a standalone invoice and checks the write-off type, cost object
 * and location typed for them. ConfiguraPatrimonio has to run first: it reads the invoice's
 * category into members that decide which tabs show and that DBEdit26Exit and ValidaPatrimonio
 * consult later. Assets are added and removed through Q_Bens, each change applied and committed in
 * its own transaction, while the other fields belong to the item record in MainTable.
 * ValidaPatrimonio resolves the typed asset code to its ID and notes the asset's current state on
 * the item.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

const char* const kMaisBensQueItens =
    "A quantidade de bens não pode ser maior que a quantidade total de itens!";

// Puts both figures in the message so the user sees the gap: 2 assets against a quantity of 3
// reads "(2) deve ser igual à quantidade total de itens (3)".
std::string BensDiferentesDosItens(int bens, double quantidade) {
  return "A quantidade de bens (" + std::to_string(bens) +
         ") deve ser igual à quantidade total de itens (" + FloatToStr(quantidade) + ")!";
}

// Operation "T" narrows the list to types classified 'T', the same condition DBEdit26Exit and
// ValidaPatrimonio apply, so a type picked here also passes there. The three must change together.
std::string SqlTiposBaixa(const std::string& operacao) {
  return std::string(
             "SELECT /*PRG# 4489*/ T.DESCRICAO \"Descrição\", T.ID_TIPO_BAIXA_BEM "
             "\"Código\" FROM KAPRO_FIS.TIPO_BAIXA_BEM T") +
         (operacao == "T" ? " WHERE T.CLASSIFICACAO = 'T'" : "");
}

// Offers assets not yet written off and not already linked to this item. The NOT EXISTS looks at
// this item only, so an asset linked to another item is still listed. The key goes into the text
// as a whole number, since the search dialog receives finished SQL without parameters.
std::string SqlBensDisponiveis(double item) {
  return "SELECT /*PRG# 4489*/ B.DESCRICAO \"Descrição\", B.CODIGO_BEM \"Código\", B.ID_BEM "
         "\"ID\" FROM KAPRO_FIS.BEM B WHERE B.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM "
         "KAPRO_MAT.ITEM_NOTA_SERVICO_BEM L WHERE L.ID_BEM = B.ID_BEM AND "
         "L.SEQUENCIAL_ITEM_NOTA_SERVICO = " +
         FormatFloat("0", item) + ")";
}

// Locations without a cost object are offered along with those of the given one, so the list is
// not limited to exact matches.
std::string SqlLocais(double objetoCusto) {
  return "SELECT /*PRG# 4489*/ L.DESCRICAO \"Local\", L.ID_LOCAL \"Código\" FROM "
         "KAPRO_FIS.LOCAL L WHERE L.CODIGO_OBJETO_CUSTO = " +
         FormatFloat("0", objetoCusto) + " OR L.CODIGO_OBJETO_CUSTO IS NULL";
}

// Adapts the item form to the invoice's category: which value is typed, which tabs show and which
// descriptions appear. It reads the category from the invoice record, so it has to run again if
// that record's category changes.
void TF_Nota_Avulsa_Detalhe_Item::ConfiguraPatrimonio() {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(CONTROLE_PATRIMONIAL, 0), NVL(NOTA_SERVICO_ELETRONICA, 0), "
      "OPERACAO_CONTROLE_PATRIMONIAL, OPERACAO, NVL(LANCAR_ITEM_VALOR_TOTAL, 0), "
      "NVL(NOTA_COMPLEMENTO, 0), NVL(NOTA_TRANSFERENCIA_ICMS, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  st->SetParam("C", nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value().IsNullOrEmpty()
                        ? Variant(0.0)
                        : nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  st->Execute();
  // Cleared before the fetch, so when no category row comes back these three flags stay at 0 and
  // the unit value remains the one typed.
  v_lancar_item_valor_total = v_nota_complementar = NFE_transferencia_icms = 0;
  if (st->Next()) {
    v_lancar_item_valor_total = Numero(st->Value(4)) != 0 ? 1 : 0;
    nota_servico_eletronica = static_cast<int>(Numero(st->Value(1)));
    // Depends on nota_servico_eletronica from the line above, so the order of the two matters. A
    // category with CONTROLE_PATRIMONIAL 1 and NOTA_SERVICO_ELETRONICA 1 gives 0 here and the
    // asset tab stays hidden; v_nota_complementar follows the same rule.
    v_controle_patrimonial = Numero(st->Value(0)) == 1 && nota_servico_eletronica == 0 ? 1 : 0;
    operacao_controle_patrimonial = st->IsNull(2) ? std::string() : st->AsString(2);
    v_operacao = st->IsNull(3) ? std::string() : st->AsString(3);
    v_nota_complementar = Numero(st->Value(5)) == 1 && nota_servico_eletronica == 0 ? 1 : 0;
    NFE_transferencia_icms = Numero(st->Value(6)) == 1 ? 1 : 0;
  }
  st->Close();
  // A category that enters the item total types the total, the others the unit value.
  edtUnitario->setEnabled(v_lancar_item_valor_total == 0);
  edtTotal->setEnabled(v_lancar_item_valor_total == 1);
  const int pagina = PageControl1->indexOf(tsPatrimonio);
  PageControl1->setTabVisible(pagina, v_controle_patrimonial == 1);
  if (v_controle_patrimonial == 1) {
    const std::string& op = operacao_controle_patrimonial;
    // "B" shows the write-off tab only, "T" shows write-off and location, and another or empty
    // operation shows location only.
    pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsBaixa), op == "B" || op == "T");
    pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsLocalizacao), op != "B");
    pcPatrimonio->SetActivePage(tbBens);
  }
  ConfiguraAbasImpostos(Numero(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860);
  AbreBens();
  // The exit handlers are called directly to fill the three description labels for the loaded
  // item. They come after the category is read because DBEdit26Exit filters by
  // operacao_controle_patrimonial.
  DBEdit26Exit();
  DBEdit27Exit();
  DBEdit28Exit();
}

// Reopens the linked assets for the current item. The parameter is read only here, so the list
// does not follow MainTable to another item until this is called again.
void TF_Nota_Avulsa_Detalhe_Item::AbreBens() {
  Q_Bens.Close();
  Q_Bens.ParamByName("ID_ITEM_NOTA_SERVICO_BEM")
      .SetAsFloat(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"));
  Q_Bens.Open();
}

// Counts in the database instead of in Q_Bens, so the result does not depend on that query being
// open or up to date.
int TF_Nota_Avulsa_Detalhe_Item::QuantidadeBens() {
  return static_cast<int>(Numero(conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = "
      ":I",
      {Variant(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"))})));
}

// Common path of the item's searches: the second column of the chosen row goes into campo.
// Cancelling returns before Edit, so the record is not put into edit for nothing. saida may be
// empty; otherwise it runs after the value is set, because the exit handlers read the field and
// not the dialog's result.
void TF_Nota_Avulsa_Detalhe_Item::Pesquisa(const char* campo, ui::DBEdit* edit,
                                           const std::string& sql,
                                           const std::function<void()>& saida) {
  if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 2;
  a.Style = pgSingle;
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  data::DataSet& q = *MainTable;
  if (!Editando(q)) q.Edit();
  q.FieldByName(campo).SetValue(escolhido);
  if (saida) saida();
}

// Under operation "T" the lookup also demands classification 'T', so a type of another class gets
// no description here and is refused later by ValidaPatrimonio.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit26Exit() {
  const Variant tipo = MainTable->FieldByName("ID_TIPO_BAIXA_BEM").Value();
  lblTipoBaixa->setText(QString::fromStdString(
      tipo.IsNullOrEmpty()
          ? std::string()
          : Texto(BuscaValorCampo(
                conn_, "KAPRO_FIS.TIPO_BAIXA_BEM", "DESCRICAO", "ID_TIPO_BAIXA_BEM",
                operacao_controle_patrimonial == "T" ? "CLASSIFICACAO = 'T'" : "", tipo))));
}

// Only active cost objects are described, so an inactive code shows an empty label before
// ValidaPatrimonio refuses it.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit27Exit() {
  const Variant objeto = MainTable->FieldByName("CODIGO_OBJETO_CUSTO_BEM").Value();
  lblObjetoCusto->setText(QString::fromStdString(
      objeto.IsNullOrEmpty() ? std::string()
                             : Texto(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                                     "CODIGO_OBJETO_CUSTO", "ATIVO = 1", objeto))));
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit28Exit() {
  const Variant local = MainTable->FieldByName("ID_LOCAL_BEM").Value();
  lblLocal->setText(QString::fromStdString(
      local.IsNullOrEmpty()
          ? std::string()
          : Texto(BuscaValorCampo(conn_, "KAPRO_FIS.LOCAL", "DESCRICAO", "ID_LOCAL", "", local))));
}

// The asset link stores the item's key, so a pending item is saved first and then put back into
// edit for the user to go on. ligandoBem is raised only while Grava runs and is lowered on the
// exception path too, or later saves would still see it set.
void TF_Nota_Avulsa_Detalhe_Item::B_AdicionaAdiantamentoClick() {
  data::Query& q = *MainTable;
  if (Editando(q)) {
    ligandoBem = true;
    try {
      Grava();
    } catch (...) {
      ligandoBem = false;
      throw;
    }
    ligandoBem = false;
    q.Edit();
  }
  // Refuses once the count reaches the quantity: with quantity 2, a second asset is accepted while
  // 1 is linked, and a third is stopped at 2.
  if (QuantidadeBens() >= Numero(q, "QUANTIDADE")) {
    ui::MessageDlg(kMaisBensQueItens, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtQuantidade->isVisible() && edtQuantidade->isEnabled()) edtQuantidade->setFocus();
    Abort();
  }
  const double item = Numero(q, "SEQUENCIAL_ITEM_NOTA_SERVICO");
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlBensDisponiveis(item);
  // Columns count from 1: the result is the third, ID_BEM, which is what the link stores, and not
  // the visible code in column 2.
  a.ResultField = 3;
  a.DefaultField = 2;
  const Variant bem = pesquisa.Open(a);
  if (bem.IsNullOrEmpty()) return;
  db::Transaction t(conn_);
  Q_Bens.Append();
  Q_Bens.FieldByName("ID_BEM").SetValue(bem);
  Q_Bens.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").SetAsFloat(item);
  Q_Bens.Post();
  Q_Bens.ApplyUpdates();
  t.Commit();
  // The cached changes are discarded only after the database commit, so a failure before it leaves
  // them pending in Q_Bens. AbreBens then reads the list again from the database.
  Q_Bens.CommitUpdates();
  AbreBens();
}

// Does nothing on a closed or empty list, then asks before deleting the current row. The steps
// keep the order used when adding: apply, commit, then clear the cached changes.
void TF_Nota_Avulsa_Detalhe_Item::B_ExcluiAdiantamentoClick() {
  if (!Q_Bens.Active() || Q_Bens.IsEmpty()) return;
  if (!Confirma(IDS_0)) return;
  db::Transaction t(conn_);
  Q_Bens.Delete();
  Q_Bens.ApplyUpdates();
  t.Commit();
  Q_Bens.CommitUpdates();
}

// Checks the asset fields against the database and derives ID_BEM from CODIGO_BEM. Empty cost
// object and type pass, since only filled ones are looked up; the type is checked only under
// operation "T".
void TF_Nota_Avulsa_Detalhe_Item::ValidaPatrimonio() {
  data::DataSet& q = *MainTable;
  const Variant objeto = q.FieldByName("CODIGO_OBJETO_CUSTO_BEM").Value();
  if (!objeto.IsNullOrEmpty() &&
      BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO",
                      "ATIVO = 1", objeto)
          .IsNullOrEmpty())
    Recusa("Objeto de Custo não está ativo! ");
  const Variant tipo = q.FieldByName("ID_TIPO_BAIXA_BEM").Value();
  if (operacao_controle_patrimonial == "T" && !tipo.IsNullOrEmpty() &&
      BuscaValorCampo(conn_, "KAPRO_FIS.TIPO_BAIXA_BEM", "ID_TIPO_BAIXA_BEM", "ID_TIPO_BAIXA_BEM",
                      "CLASSIFICACAO = 'T'", tipo)
          .IsNullOrEmpty())
    Recusa("É necessário informar um Tipo de Baixa de Transferência! ");
  const Variant codigo = q.FieldByName("CODIGO_BEM").Value();
  const Variant bem = codigo.IsNullOrEmpty() ? Variant()
                                             : BuscaValorCampo(conn_, "KAPRO_FIS.BEM", "ID_BEM",
                                                               "CODIGO_BEM", "", codigo);
  // Compared with the stored value, not the one in edit, so saving the item again with the same
  // asset skips the copy below and keeps the earlier state recorded.
  const bool outro = Numero(bem) != Numero(q.FieldByName("ID_BEM").OldValue());
  q.FieldByName("ID_BEM").SetValue(bem);
  if (!outro || bem.IsNullOrEmpty()) return;
  // Where the asset stands as the item takes it, for the cancellation to put it back.
  auto atual = conn_.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, ID_LOCAL, RESPONSAVEL, SITUACAO, OBSERVACAO_LOCAL "
      "FROM KAPRO_FIS.BEM WHERE ID_BEM = :BEM");
  atual->SetParam("BEM", bem);
  atual->Execute();
  if (!atual->Next()) return;
  // The names pair by position with the columns of the SELECT above, CODIGO_OBJETO_CUSTO first and
  // OBSERVACAO_LOCAL last. A column added to or moved in one list needs the same change in the
  // other and in the loop's limit.
  const char* const anteriores[] = {"OBJETO_CUSTO_BEM_ANTERIOR", "ID_LOCAL_BEM_ANTERIOR",
                                    "RESPONSAVEL_BEM_ANTERIOR", "SITUACAO_ANTERIOR",
                                    "OBSERVACAO_LOCAL_BEM_ANTERIOR"};
  for (int c = 0; c < 5; ++c) q.FieldByName(anteriores[c]).SetValue(atual->Value(c));
}

}  // namespace kapro::avulsa
