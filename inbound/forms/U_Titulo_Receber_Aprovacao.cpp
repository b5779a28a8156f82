/*
 * Shows one receivable title by driving the receivables list itself: the list is filtered down to
 * that title, its detail form is locked, and the list's own alter button is clicked.
 */
#include "inbound/forms/U_Titulo_Receber_Aprovacao.h"

#include <memory>

#include "framework/forms/U_KAPRO.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/abas_titulo_receber.h"

namespace kapro {

void ExibeTituloReceberAprovacao(db::Connection& conn, QWidget* lista,
                                 const AprovacaoTituloReceber& aprovacao) {
  // Declared before the list, so it is destroyed after it: on return or on an exception the list
  // goes first, then the refresh resumes. An empty callback is skipped. It keeps a reference, so
  // `aprovacao` must live until then.
  struct Reativa {
    const std::function<void()>& f;
    ~Reativa() {
      if (f) f();
    }
  } reativa{aprovacao.ReativaAtualizacao};
  auto titulos = std::make_unique<TF_Titulo_Receber_Novo>(conn, lista);
  titulos->Filtro.Empresa = static_cast<double>(static_cast<long long>(aprovacao.Empresa));
  titulos->Filtro.Chave = aprovacao.Titulo;
  titulos->Filtro.Aberto = titulos->Filtro.Liquidado = titulos->Filtro.Vencido = true;
  titulos->AbreTitulos();
  TF_Titulo_Receber_Novo_Detalhe& detalhe = *titulos->F_Detalhe;
  HabilitaControles(&detalhe, false);
  detalhe.B_Sair->setEnabled(true);
  detalhe.Novo1->setVisible(false);
  detalhe.Grava1->setVisible(false);
  detalhe.b_parcela->setVisible(false);
  detalhe.RadiveDBRadioGroup1->SetReadOnly(true);
  titulos->B_Altera->Click();
  detalhe.Abas->b_del_instrucao->setEnabled(false);
}

}  // namespace kapro
