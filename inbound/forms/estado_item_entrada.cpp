// The item form by the invoice's state: what a closed invoice's item and a header discount
// leave open, and the save and leave of the item.
#include <string>
#include <vector>

#include "framework/app/ExibeMensagem.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/linhas_nota_entrada.h"

namespace kapro {

using entrada::tela::EmEdicao;

namespace {

// The fields the entry-tax rules fill, each in its edit "DB_" + field (the CFOP's DBEdit18);
// from the ST format on they stay as the lock left them when a rule leaves them empty.
const char* const kCamposRegra[] = {"CODIGO_SITUACAO_TRIBUTARIA",
                                    "ICMS",
                                    "REDUCAO_ICMS",
                                    "ICMS_DIFERIDO",
                                    "SITUACAO_TRIBUTARIA_IPI",
                                    "IPI",
                                    "CODIGO_BASE_CREDITO",
                                    "CODIGO_TIPO_CREDITO",
                                    "SITUACAO_TRIBUTARIA_PIS",
                                    "ALIQUOTA_PERCENTUAL_PIS",
                                    "ALIQUOTA_PERCENTUAL_COFINS",
                                    "FORMATO_ICMS_ST_RETIDO",
                                    "DIFERENCIAL_ALIQUOTA",
                                    "ALIQUOTA_ICMS_INTERNO",
                                    "ALIQUOTA_ESTADO_ORIGEM",
                                    "ALIQUOTA_ICMS_ST",
                                    "ALIQUOTA_REDUCAO_ICMS_ST"};
constexpr int kCamposRegraAbertos = 11;

// The cost-credit boxes the rules tick.
const char* const kCaixasRegra[] = {"cbIcms",   "cbIpi",    "cbPis",
                                    "cbCofins", "CBICMSST", "cbxDifAliquota"};

}  // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::TravaCamposRegra(bool trava) {
  std::vector<QWidget*> campos = {findChild<QWidget*>("DBEdit18")};
  for (const char* c : kCamposRegra) campos.push_back(findChild<QWidget*>(QString("DB_") + c));
  for (const char* c : kCaixasRegra) campos.push_back(findChild<QWidget*>(c));
  for (QWidget* w : campos)
    if (w != nullptr) w->setEnabled(!trava);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreCamposDaRegra() {
  const data::DataSet& item = *ds_.GetDataSet();
  const auto vazio = [&item](const char* coluna) {
    const data::Field* f = item.FindField(coluna);
    return f == nullptr || f->IsNull() ||
           (f->DataType() == data::FieldType::String ? f->AsString().empty() : f->AsFloat() <= 0);
  };
  if (auto* cfop = findChild<QWidget*>("DBEdit18"))
    cfop->setEnabled(vazio("CODIGO_NATUREZA_OPERACAO"));
  for (int i = 0; i < kCamposRegraAbertos; ++i)
    if (auto* e = findChild<QWidget*>(QString("DB_") + kCamposRegra[i]))
      e->setEnabled(vazio(kCamposRegra[i]));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaDescontos() {
  // A discount is given on the invoice or on its items, never both: the header's edit is
  // closed while the items carry discounts.
  const bool itens = nota_.FieldByName("DESCONTOS").AsFloat() == 0 ||
                     entrada::SomaDescontosItens(
                         conn_, nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(), 0, 0) != 0;
  DBEdit12->setEnabled(itens);
  DBEdit17->setEnabled(itens);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::TravaPelaSituacao() {
  const std::string situacao = nota_.FieldByName("SITUACAO").AsString();
  const bool livre = situacao != "F" && situacao != "O";
  // The pages stay browsable; what they hold is read only.
  std::vector<QWidget*> areas = {findChild<QWidget*>("pnlCodigo"),
                                 findChild<QWidget*>("pnlValores"),
                                 findChild<QWidget*>("GroupBoxEstoque")};
  for (ui::PageControl* p : {PageControl4, PageControl1})
    for (int i = 0; i < p->count(); ++i) areas.push_back(p->widget(i));
  for (QWidget* w : areas)
    if (w != nullptr) w->setEnabled(livre);
  B_Novo->setEnabled(livre);
  B_Grava->setEnabled(livre);
  Novo1->setEnabled(livre);
  Grava1->setEnabled(livre);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_SairClick() {
  // A locked invoice's item leaves without a word, whatever was typed dropped.
  if (!B_Grava->isEnabled() && MainTable != nullptr) {
    MainTable->CancelUpdates();
    MainTable->Cancel();
  }
  TF_DetailGrid2::B_SairClick();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_GravaClick() {
  data::DataSet& item = *ds_.GetDataSet();
  if (EmEdicao(item)) entrada::RecalculaCusto(conn_, item, nota_);
  if (item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat() == 1 &&
      (item.FieldByName("CODIGO_TIPO_IMPOSTO").AsFloat() == 0 ||
       item.FieldByName("CODIGO_TIPO_SERVICO").AsFloat() == 0)) {
    ExibeMensagem(
        "Atenção! Esta Nota exige que seja informado o Tipo Imposto e Tipo Serviço do item da "
        "Nota de Entrada!",
        TtipoMensagem::alerta);
    return;
  }
  TF_DetailGrid2::B_GravaClick();
}

}  // namespace kapro
