/*
 * Reacts to the tax codes and amounts typed or picked on an invoice item and has the `entrada`
 * functions work out its bases, taxes and cost. The IPI and PIS/COFINS exits pass through
 * EntraSituacao, which compares the code with the one held before, drops released values and
 * validates; they then set flags for what to compute again, recalculate the cost and end in
 * GuardaValores. A search writes its choice into the item and hands the field to
 * RecalculaImpostos. The social security handlers share the PREV_ fields and the same item
 * dataset, with `nota_` supplying the invoice's data.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <string>
#include <tuple>

#include "core/exceptions.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/situacao_tributaria_item.h"

// The item form's tax tabs: the IPI, PIS/COFINS and IVA codes' exits and searches, the
// withholding tab, the entry-tax rules button and the monophasic captions.
namespace kapro {

using entrada::tela::EmEdicao;

void TF_Nota_Entrada_Detalhe_Item_Novo::MostraMonofasico(bool monofasico) {
  PageControl4->setTabVisible(PageControl4->indexOf(tbMonofasico), monofasico);
  for (auto [coluna, comum, combustivel] :
       {std::tuple{"ICMS", "Alíquota", "Valor ad rem"},
        {"BASE_CALCULO_ICMS", "Base Cálculo", "Base ICMS Monofásico"},
        {"VALOR_ICMS_NFE", "Valor Imposto", "Valor ICMS"}})
    if (auto* rotulo = tbICMS->findChild<ui::Label*>(QString("lbl") + coluna))
      rotulo->setText(QString::fromUtf8(monofasico ? combustivel : comum));
}

// `campo` decides how much is computed. A changed rate (ICMS) recalculates the cost and asks for
// base and value; a changed base marks the item as manual and asks for the value only; a changed
// VALOR_ICMS_NFE marks it and skips VerificaSituacao, which keeps the typed amount from being
// computed over.
void TF_Nota_Entrada_Detalhe_Item_Novo::IvaExit(const std::string& campo, bool mudou) {
  data::DataSet& item = *ds_.GetDataSet();
  // A typed base or value is the user's; a new rate computes the base and the tax again.
  if (campo != "ICMS" && mudou) item.FieldByName("TRIBUTACAO_ALTERADA_MANUAL").SetAsFloat(1);
  if (campo == "ICMS") entrada::RecalculaCusto(conn_, item, nota_);
  if (campo != "VALOR_ICMS_NFE") {
    entrada::FlagsSituacao f;
    f.ValorIcms = mudou;
    f.Base = mudou && campo == "ICMS";
    entrada::VerificaSituacao(conn_, item, nota_, f);
  }
  GuardaValores();
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::EmpresaIva() {
  return LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA").AsString() == "5860";
}

// True tells the caller to stop. The message is shown for every refusal, but it stops nothing for
// a company that EmpresaIva recognises.
bool TF_Nota_Entrada_Detalhe_Item_Novo::RecusaSituacao(const std::string& recusa, ui::TabSheet* aba,
                                                       const char* campo) {
  if (recusa.empty()) return false;
  ExibeMensagem(recusa, TtipoMensagem::erro);
  if (EmpresaIva()) return false;
  // Changing the page and the focus can fire another field's exit and lead back here. The flag
  // makes that nested call refuse without moving the focus again, so two invalid fields do not
  // pull it back and forth.
  if (retomandoFoco_) return true;
  retomandoFoco_ = true;
  PageControl4->SetActivePage(aba);
  if (auto* e = findChild<ui::DBEdit*>(QString("DB_") + campo); e != nullptr && e->isEnabled())
    e->setFocus();
  retomandoFoco_ = false;
  return true;
}

// The result has three states: nullopt when the code is empty or refused and the exit must end,
// false for a valid code that did not change, true for a new valid one.
std::optional<bool> TF_Nota_Entrada_Detalhe_Item_Novo::EntraSituacao(
    const char* campo, const std::string& antiga, std::initializer_list<const char*> liberacoes,
    ui::TabSheet* aba, const std::function<std::string(data::DataSet&)>& valida) {
  data::DataSet& item = *ds_.GetDataSet();
  const std::string nova = item.FieldByName(campo).AsString();
  if (nova.empty()) return std::nullopt;
  const bool mudou = nova != antiga;
  // Releases fall only with a different code: going from "A" to "B" zeroes them, while leaving the
  // field with "A" again keeps the user's released amounts. This happens before the validation, so
  // `valida` already sees the item without them.
  if (mudou) {
    for (const char* l : liberacoes) item.FieldByName(l).SetAsFloat(0);
    AplicaLiberacoes();
  }
  if (RecusaSituacao(valida(item), aba, campo)) return std::nullopt;
  return mudou;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SituacaoIpiExit() {
  data::DataSet& item = *ds_.GetDataSet();
  const std::optional<bool> mudou = EntraSituacao(
      "SITUACAO_TRIBUTARIA_IPI", situacaoIpiAntiga_, {"LIBERADO_VALOR_IPI_NFE"}, tbIPI,
      [this](data::DataSet& i) { return entrada::ValidaSituacaoTributariaIPI(conn_, i, false); });
  // This tests whether there is a result at all; an unchanged code is a present false and goes on,
  // read below as `*mudou`.
  if (!mudou) return;
  // A new situation decides again what the item's cost credits.
  if (*mudou) entrada::AtualizaComposicaoCusto(conn_, item, nota_);
  entrada::FlagsSituacao f;
  f.BaseIpi = *mudou;
  // A released IPI amount is the user's and is not computed again. With the code unchanged and the
  // release at 1 both flags are false; a new code has just zeroed the release, so both are true.
  f.ValorIpi = item.FieldByName("LIBERADO_VALOR_IPI_NFE").AsFloat() != 1;
  entrada::VerificaSituacao(conn_, item, nota_, f);
  entrada::RecalculaCusto(conn_, item, nota_);
  GuardaValores();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SituacaoPisCofinsExit() {
  data::DataSet& item = *ds_.GetDataSet();
  // A new code gives up the typed PIS and COFINS values.
  const std::optional<bool> mudou =
      EntraSituacao("SITUACAO_TRIBUTARIA_PIS", situacaoPisAntiga_,
                    {"LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE"}, tbPisCofins,
                    [this](data::DataSet& i) {
                      return entrada::ValidaSituacaoTributariaPISCOFINS(conn_, i, false);
                    });
  if (!mudou) return;
  // A true result closes both credit boxes; a false one leaves them as they are, since nothing
  // here enables them again.
  if (entrada::AplicaSituacaoPisCofins(conn_, item, nota_, *mudou))
    for (const char* caixa : {"cbPis", "cbCofins"})
      if (auto* c = findChild<ui::DBCheckBox*>(caixa)) c->setEnabled(false);
  if (*mudou) entrada::AtualizaComposicaoCusto(conn_, item, nota_);
  entrada::FlagsSituacao f;
  f.BasePisCofins = *mudou;
  // PIS and COFINS are released separately: with PIS at 1 and COFINS at 0, only the COFINS value
  // is computed again.
  f.ValorPis = item.FieldByName("LIBERADO_VALOR_PIS_NFE").AsFloat() != 1;
  f.ValorCofins = item.FieldByName("LIBERADO_VALOR_COFINS_NFE").AsFloat() != 1;
  entrada::VerificaSituacao(conn_, item, nota_, f);
  entrada::RecalculaCusto(conn_, item, nota_);
  GuardaValores();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::TipoImpostoExit(ui::DBEdit& edit) {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item) || item.FieldByName("CODIGO_TIPO_IMPOSTO").IsNull()) return;
  const entrada::TipoImpostoPrevidencia t =
      entrada::AplicaTipoImpostoPrevidencia(conn_, item, nota_);
  // A refusal warns and returns without Abort(), before the rate edits are touched, so they keep
  // their previous read-only state.
  if (!t.Recusa.empty()) {
    ExibeMensagem(t.Recusa, TtipoMensagem::alerta);
    edit.setFocus();
    return;
  }
  // The four rates can be typed only when the tax type has AliquotasDiversas.
  for (const char* c :
       {"PREV_ALIQUOTA", "PREV_ALIQUOTA_15_ANOS", "PREV_ALIQUOTA_20_ANOS", "PREV_ALIQUOTA_25_ANOS"})
    if (auto* e = findChild<ui::DBEdit*>(QString("DB_") + c)) e->SetReadOnly(!t.AliquotasDiversas);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaPrevidencia() {
  data::DataSet& item = *ds_.GetDataSet();
  // While executaVerificaSituacao is false the withholding is left alone, even with the item in
  // edit.
  if (!EmEdicao(item) || !executaVerificaSituacao) return;
  entrada::CalculaRetencaoPrevidencia(conn_, item);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreProcessosPrevidencia(int tipo,
                                                                 const std::string& campo) {
  data::DataSet& item = *ds_.GetDataSet();
  if (item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat() != 1) return;
  // The item is saved before SEQUENCIAL_ITEM_ENTRADA is read, because the dialog ties its
  // processes to that key.
  GravaItem();
  TF_Nota_Entrada_Detalhe_Item_Processos processos(
      conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat(), tipo == 0 ? "P" : "A",
      nota_.FieldByName("CODIGO_EMPRESA").AsFloat());
  processos.ShowModal();
  // The total is taken however the dialog was closed, and the withholding is calculated after it
  // so that it counts the new amount.
  item.FieldByName(campo).SetAsFloat(processos.valorTotalDosProcessos());
  entrada::CalculaRetencaoPrevidencia(conn_, item);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PesquisaCodigoImposto(const std::string& campo) {
  data::DataSet& item = *ds_.GetDataSet();
  // The IVA code is the ICMS situation's field, on its own tab.
  const bool rubro = campo == "CODIGO_SITUACAO_TRIBUTARIA";
  // The IVA code's edit is looked up inside tbIVA, the others in the whole form, so the focus
  // lands on the right tab's field.
  if (auto* e = (rubro ? static_cast<QWidget*>(tbIVA) : this)
                    ->findChild<ui::DBEdit*>(QString::fromStdString("DB_" + campo)))
    e->setFocus();
  PesquisaArgs a;
  if (rubro) {
    a.SQL =
        "SELECT DESCRICAO \"Descrição\", CODIGO_SITUACAO_TRIBUTARIA \"Código\" FROM "
        "KAPRO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO";
    a.ResultField = 2;
  } else if (campo == "SITUACAO_TRIBUTARIA_IPI") {
    a.SQL =
        "SELECT DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Código\" FROM "
        "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'E' ORDER BY DESCRICAO";
    a.ResultField = 2;
  } else if (campo == "SITUACAO_TRIBUTARIA_PIS") {
    a.SQL =
        "SELECT CODIGO_SITUACAO_PIS_COFINS \"Código\", DESCRICAO \"Descrição\" FROM "
        "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E' ORDER BY "
        "CODIGO_SITUACAO_PIS_COFINS";
  } else {
    // The two credit searches depend on the item's CFOP, and any field not named above ends up
    // here: all but CODIGO_BASE_CREDITO get the credit type's list.
    const double cfop = item.FieldByName("CODIGO_NATUREZA_OPERACAO").AsFloat();
    a.SQL = campo == "CODIGO_BASE_CREDITO" ? entrada::SqlPesquisaBaseCreditoCFOP(cfop)
                                           : entrada::SqlPesquisaTipoCreditoCFOP(cfop);
  }
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  const Variant codigo = pesquisa.Open(a);
  if (codigo.IsNullOrEmpty()) return;
  if (!EmEdicao(item)) item.Edit();
  item.FieldByName(campo).SetAsString(codigo.AsString());
  // A chosen PIS/COFINS situation is the COFINS one too.
  if (campo == "SITUACAO_TRIBUTARIA_PIS")
    item.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString(codigo.AsString());
  // Comes last because it works from the code just written, including the COFINS copy.
  RecalculaImpostos(campo);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnVisualizaRegrasImpostosClick() {
  const data::DataSet& item = *ds_.GetDataSet();
  const auto id = [&item](const char* c) {
    const data::Field& f = item.FieldByName(c);
    // A null rule id goes to the screen as 0, so an item with only an ICMS rule sends its id
    // followed by 0 and 0.
    return f.IsNull() ? 0.0 : f.AsFloat();
  };
  F_Nota_Entrada_Detalhe_Item_RegrasImposto->ChamaTela(id("ID_PARAMETRO_IMP_ENT_ICMS"),
                                                       id("ID_PARAMETRO_IMP_ENT_IPI"),
                                                       id("ID_PARAMETRO_IMP_ENT_PISCOFINS"));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PossuiContribuicaoClick() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  const bool possui = item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat() == 1;
  HabilitaCamposPrevidencia(possui);
  // The base is filled only when the contribution is ticked; unticking closes the fields without
  // clearing their values.
  if (possui) entrada::BaseRetencaoPrevidencia(item);
  for (const char* caixa : {"chkLiberaRetencaoPrincipal", "chkLiberaRetencaoAdicional"})
    if (auto* c = findChild<ui::DBCheckBox*>(caixa)) c->setEnabled(possui);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaCamposPrevidencia(bool habilita) {
  for (ui::DBEdit* e : tbPrevidencia->findChildren<ui::DBEdit*>()) e->setEnabled(habilita);
  // The processes of a closed invoice, or one awaiting analysis, stay as they are.
  const std::string situacao = nota_.FieldByName("SITUACAO").AsString();
  // Both conditions must hold: with the contribution ticked on an invoice in "F", the edits above
  // are enabled but the process buttons stay closed.
  for (ui::Button* b : {lblPrevProcessoPrincipal, lblPrevProcessoAdicional})
    b->setEnabled(habilita && situacao != "F" && situacao != "O");
}

}  // namespace kapro
