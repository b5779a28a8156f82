#pragma once
// The trip tab of the server-mode manager: the CT-e of the trips the caller lists (key 14), or
// of the trips that carry the invoices of the load list under the cursor; the tab changes that
// re-target the manager; the reversal of a CT-e's billing and the observations of a CT-e in
// typing.
#include "edoc/U_eDoc.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// What both managers' trip tabs do with the CT-e marked in their listing `viagem`: the billing
// reversal ("Desfazer Manifestação": the permission, the selection's check, the question, then
// each marked CT-e in its own committed block; a failure stops the loop and goes on to the
// caller) and the observations of a CT-e in typing.
class OperacoesViagem {
 public:
  OperacoesViagem(TF_eDoc& tela, data::Query& viagem);
  ~OperacoesViagem();
  OperacoesViagem(const OperacoesViagem&) = delete;
  OperacoesViagem& operator=(const OperacoesViagem&) = delete;

  // The marked CT-e under key 1, reopened with what the checks read.
  data::Query& selecionarCTe();
  // `porRomaneio`: the listing is a load list's trips (their invoices' CT-e).
  void btnDesfazerFaturamentoCTeClick(bool porRomaneio);
  void desfaturarCTe(double IdViagem, double IdCte, bool porRomaneio);
  // The observation dialog on the first selected CT-e, only in typing.
  void btnObservacoesViagemClick();
  void verificaSelecaoObservacoesCTe(data::Query& Selecao);

  data::Query Q_CTeSelecionado, Q_Observacoes;
  data::DataSource DS_Observacoes;

 private:
  // Refuses (warning and abort) an empty selection, or a CT-e neither in typing, nor imported
  // from a third party, nor on an invoice of a billed order.
  void verificaSelecaoFaturamento(data::Query& q);
  TF_eDoc& tela_;
  data::Query& viagem_;
};

class TAbaViagem {
 public:
  explicit TAbaViagem(TF_eDoc& tela);
  ~TAbaViagem();
  TAbaViagem(const TAbaViagem&) = delete;
  TAbaViagem& operator=(const TAbaViagem&) = delete;

  // The trip tab alone on the trips of key 14, "DACTE", the manager on the first CT-e's issuer
  // with its CT-e certificate notice and the CT-e's modes; false after the warning when the
  // listing is empty.
  bool PreparaViagem();
  void gerenciarViagem();
  // The trip tab is showing.
  bool ativa() const;

  // The load-list tab's scroll: a load list other than the last one handled looks for its trip
  // and for the manifests of the load list.
  void Q_RomaneioAfterScroll();
  // The trip grid's scroll while the load-list tab is hidden: a trip other than the last one
  // handled shows its manifests (the manager's MDF-e tab).
  void Q_ViagemAfterScroll();
  // With trips of the load list's invoices: the first kept with the load list, and their CT-e
  // listed (habilitaEdoc_Nfe_Cte).
  void verificaViagemRomaneio(int sequencial_romaneio);
  // The trip listing turned to the load list's trip CT-e; the tab shown when it has any.
  void habilitaEdoc_Nfe_Cte(int sequencial_romaneio);
  // The tab change: the buttons, the print label, the manager's target and the mode list; on
  // the trip tab the CT-e's modes and service status.
  void atualizarAbaAtiva();
  // The load list's mode list: "Normal", "FS-DA" (disabled when the company does not allow it),
  // the company's contingency server, "EPEC".
  void carregarModosRomaneio();

  // "Desfazer Manifestação" and "Observações" of the trip tab; the CT-e marked on it.
  void btnDesfazerFaturamentoCTeClick();
  void btnObservacoesViagemClick() { operacoes.btnObservacoesViagemClick(); }
  data::Query& selecionarCTe() { return operacoes.selecionarCTe(); }

  ui::TabSheet* TabSheetViagem;
  ui::DBGrid* DBTVViagem;
  ui::Button *btnDesfazerFaturamentoCTe, *btnObservacoesViagem;
  data::Query Q_Viagem, Q_VerificaFat_NFe_CTe;
  data::DataSource DS_Viagem;
  OperacoesViagem operacoes;
  double v_id_viagem_romaneio = 0;
  int v_sequencial_romaneio_viagem = 0;
  int v_sequencial_romaneio_selecionado = 0;

 private:
  void Q_ViagemAfterOpen(data::DataSet& q);
  TF_eDoc& tela_;
};

}  // namespace kapro
