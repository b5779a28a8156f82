// The payment modality tab of the payable title detail form.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

using namespace detalhe_pagar;

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen() {
  for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA",
                        "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
    if (data::Field* f = Q_Titulo_Modalidade.FindField(c)) f->DisplayFormat = "##,###,##0.00";
  data::Query& t = lista_.Q_TituloPagar;
  const bool edita = t.State() == data::DataSetState::Edit;
  if (!t.Active() || (t.IsEmpty() && t.State() != data::DataSetState::Insert)) return;
  HabilitaFavorecido();
  const double aPagar = ValorPagarHoje() - ValorBaixadoSemModalidade();
  const double lancado = pagar::LeTotaisModalidade(conn_, Chave()).Total();
  SpeedButton1->setEnabled(aPagar - lancado > 0 && !v_nota_entrada_fechado);
  // A settled title, or one only looked at, keeps what is stored; the save below reopens
  // nothing, and the flag keeps a reopen during it from saving again.
  if (lista_.v_atualiza_modalidade || !t.FieldByName("DATA_BAIXA").IsNull() ||
      (!edita && t.State() != data::DataSetState::Insert))
    return;
  const bool semModalidade = Q_Titulo_Modalidade.IsEmpty();
  if (!semModalidade && aPagar <= 0) return;
  const double carteira = std::max(0.0, semModalidade ? aPagar : aPagar - lancado);
  if (std::fabs(carteira - Num(t.FieldByName("VALOR_CARTEIRA"))) < 0.005) return;
  t.FieldByName("VALOR_CARTEIRA").SetAsFloat(carteira);
  Calcula_Valor_Liquido();
  // A new title stores it with its first save, and one the checks would refuse with the
  // user's own save: opening the modalities shows no refusal. Only the form editing the title
  // stores it.
  if (!edita || MainTable != &t || lista_.VerificaTitulo()) return;
  lista_.v_atualiza_modalidade = true;
  try {
    GravaSePreciso();
  } catch (...) {
    lista_.v_atualiza_modalidade = false;
    throw;
  }
  lista_.v_atualiza_modalidade = false;
}

void TF_Titulo_Pagar_Detalhe::HabilitaFavorecido() {
  const bool livre = Q_Titulo_Modalidade.Active() && Q_Titulo_Modalidade.IsEmpty() &&
                     lista_.Q_TituloPagar.FieldByName("ORIGEM").AsString() != "L";
  Edits.at("CODIGO_FAVORECIDO")->setEnabled(livre);
  Botoes.at("CODIGO_FAVORECIDO")->setEnabled(livre);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click() {
  if (!SpeedButton1->isEnabled()) return;
  GravaSePreciso();
  F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(Q_Titulo_Modalidade);
  AbreSubTabelas();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click() {
  if (Q_Titulo_Modalidade.IsEmpty()) return;
  if (lista_.Q_TituloPagar.State() == data::DataSetState::Insert) GravaSePreciso();
  F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(Q_Titulo_Modalidade);
  AbreSubTabelas();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click() {
  if (!SpeedButton3->isEnabled() || Q_Titulo_Modalidade.IsEmpty()) return;
  F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(Q_Titulo_Modalidade);
  AbreSubTabelas();
}

}  // namespace kapro
