// "Imprime na OBS. dos Livros" of the item's ICMS tab: the supplier's ICMS situation, rate,
// reduction, base and value the books print in their observation.
#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/campos_item_entrada.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/item_entrada.h"

namespace kapro {
namespace {

// The order matters: habilitaObsLivros sets the first entry, the situation code, to null and the
// others to 0. EstadoObsLivros also builds the edits' names from these, as "DB_" plus the column.
const char* const kCamposObsLivros[] = {"IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS",
                                        "IMPRIME_OBS_ALIQUOTA_REDUCAO",
                                        "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS"};

}  // namespace

// Builds the group under host and wires it: the box opens or closes the fields, and the code's
// edit and search button both end in DBEditCSTOBSExit, which fills the description.
QWidget* TF_Nota_Entrada_Detalhe_Item_Novo::CriaObsLivros(QWidget* host) {
  auto* grupo = new ui::GroupBox("GrObsLivros", "", host);
  dbCheckImprimeObsLivros =
      new ui::DBCheckBox("dbCheckImprimeObsLivros", "Imprime na OBS. dos Livros", grupo);
  dbCheckImprimeObsLivros->SetDataSource(&ds_);
  dbCheckImprimeObsLivros->SetDataField("IMPRIME_OBS_LIVROS");
  auto* campos = new QWidget(grupo);
  const std::vector<ui::DBEdit*> edits =
      entrada::tela::Aba(campos, ds_,
                         {{"IMPRIME_OBS_CST_ICMS_NOTA", "CST Nota"},
                          {"IMPRIME_OBS_ALIQUOTA_ICMS", "Alíquota"},
                          {"IMPRIME_OBS_ALIQUOTA_REDUCAO", "Alíquota Redução"},
                          {"IMPRIME_OBS_BASE_CALCULO_ICMS", "Base Cálculo"},
                          {"IMPRIME_OBS_VALOR_ICMS", "Valor"}},
                         5);
  for (ui::DBEdit* e : edits) ui::Chars(e, 9);
  // edits.front() is the situation code because that column is first in the list above. A column
  // placed before it would take over the search button and the exit handler.
  b_cst_obsicms = entrada::tela::BotaoPesquisa(grupo, "b_cst_obsicms", edits.front());
  auto* descricao = new ui::DBText("DBTextCSTOBS", grupo);
  descricao->SetDataSource(&ds_);
  descricao->SetDataField("DESC_CST_OBS_ICMS");
  ui::Lay(grupo, ui::Column({ui::Row({dbCheckImprimeObsLivros, b_cst_obsicms, ui::Grow(descricao)}),
                             campos}));
  edits.front()->OnExit = [this] { RunAction([this] { DBEditCSTOBSExit(); }); };
  b_cst_obsicms->OnClick = [this] { RunAction([this] { b_cst_obsicmsClick(); }); };
  // Qt emits clicked for a click and not for setChecked, so moving to another record does not
  // clear its values. TrocaObsLivros has to make the same call itself.
  QObject::connect(dbCheckImprimeObsLivros, &QAbstractButton::clicked, this, [this] {
    RunAction([this] {
      if (isVisible()) habilitaObsLivros(dbCheckImprimeObsLivros->isChecked());
    });
  });
  return grupo;
}

// Switching on just opens the fields; switching off also clears the description, the five values
// and the flag.
void TF_Nota_Entrada_Detalhe_Item_Novo::habilitaObsLivros(bool habilita) {
  EstadoObsLivros(habilita);
  if (habilita) return;
  if (auto* descricao = findChild<ui::Label*>("DBTextCSTOBS")) descricao->setText("");
  data::DataSet& item = *ds_.GetDataSet();
  // Outside edit or insert the fields are closed on screen but the stored values are left, since a
  // dataset takes values only while editing.
  if (!entrada::tela::EmEdicao(item)) return;
  item.FieldByName(kCamposObsLivros[0]).SetValue(Variant::Null());
  for (const char* c : kCamposObsLivros)
    if (c != kCamposObsLivros[0]) item.FieldByName(c).SetAsFloat(0);
  item.FieldByName("IMPRIME_OBS_LIVROS").SetAsFloat(0);
}

// Adjusts the box when the item's tax situation changes from situacaoAntiga_ to nova. The outcome
// is to tick, untick, apply the present value again or do nothing.
void TF_Nota_Entrada_Detalhe_Item_Novo::TrocaObsLivros(const std::string& nova) {
  // A closed invoice's box stays locked.
  if (nota_.FieldByName("SITUACAO").AsString() == "F") {
    dbCheckImprimeObsLivros->setEnabled(false);
    return;
  }
  if (!vHabilitaCheck) dbCheckImprimeObsLivros->setEnabled(true);
  data::DataSet& item = *ds_.GetDataSet();
  // This reads the field, not the box, so the field has to be written before it is called.
  auto clique = [&] {
    if (isVisible()) habilitaObsLivros(item.FieldByName("IMPRIME_OBS_LIVROS").AsFloat() == 1);
  };
  const entrada::ObsLivrosNaTroca troca =
      entrada::ObsLivrosNaTrocaDeSituacao(conn_, situacaoAntiga_, nova, vHabilitaCheck);
  switch (troca) {
    case entrada::ObsLivrosNaTroca::Marca:
    case entrada::ObsLivrosNaTroca::Desmarca:
      // The comparison turns into the stored value: 1 for Marca, 0 for Desmarca.
      item.FieldByName("IMPRIME_OBS_LIVROS").SetAsFloat(troca == entrada::ObsLivrosNaTroca::Marca);
      clique();
      break;
    case entrada::ObsLivrosNaTroca::Clique:
      clique();
      break;
    case entrada::ObsLivrosNaTroca::Nada:
      break;
  }
}

// Changes only the look and the access of the fields, never the data. An edit that is not found by
// name is skipped.
void TF_Nota_Entrada_Detalhe_Item_Novo::EstadoObsLivros(bool habilita) {
  for (const char* c : kCamposObsLivros)
    if (auto* e = findChild<ui::DBEdit*>(QString("DB_") + c)) {
      e->setEnabled(habilita);
      ui::SetColor(e, habilita ? QColor(Qt::white) : ui::MenuColor());
    }
  b_cst_obsicms->setEnabled(habilita);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_cst_obsicmsClick() {
  if (auto* e = findChild<ui::DBEdit*>("DB_IMPRIME_OBS_CST_ICMS_NOTA")) e->setFocus();
  PesquisaArgs situacoes;
  situacoes.SQL =
      "SELECT DESCRICAO \"Descrição\", CODIGO_SITUACAO_TRIBUTARIA \"Código\" FROM "
      "KAPRO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO";
  // Counted from 1, this is the "Código" column, so the search returns the code while the user
  // reads descriptions.
  situacoes.ResultField = 2;
  const Variant codigo = TF_PesquisaGlobal2(&conn_, this).Open(situacoes);
  // With nothing chosen the item is neither put in edit nor changed.
  if (codigo.IsNullOrEmpty()) return;
  data::DataSet& item = *ds_.GetDataSet();
  if (!entrada::tela::EmEdicao(item)) item.Edit();
  item.FieldByName("IMPRIME_OBS_CST_ICMS_NOTA").SetValue(codigo);
  // The code was set by program, not by leaving the edit, so the description is filled by a direct
  // call.
  DBEditCSTOBSExit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditCSTOBSExit() {
  data::DataSet& item = *ds_.GetDataSet();
  data::Field* descricao = item.FindField("DESC_CST_OBS_ICMS");
  // A dataset without the description column has nothing to fill.
  if (descricao == nullptr) return;
  // An empty code clears the description and stops the action through EAbort, so the lookup is not
  // run for it.
  if (item.FieldByName("IMPRIME_OBS_CST_ICMS_NOTA").AsString().empty()) {
    descricao->SetValue(Variant::Null());
    Abort();
  }
  descricao->SetAsString(BuscaValorCampo(conn_, "KAPRO_FIS.SITUACAO_TRIBUTARIA", "DESCRICAO",
                                         "CODIGO_SITUACAO_TRIBUTARIA", "",
                                         item.FieldByName("IMPRIME_OBS_CST_ICMS_NOTA").Value())
                             .AsString());
}

}  // namespace kapro
