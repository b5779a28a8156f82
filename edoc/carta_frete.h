#pragma once
// Freight letters of subcontracted CT-e, one implementation for both e-document managers: the
// letter (three copies on a page: the advance, the driver's and the freight contract), its
// issue records, the reprint of letters issued before (a "Sem Valor" copy, or a real one for the
// users allowed second copies) and the inbound invoices that pay the subcontracted carriers.
#include <string>

#include "edoc/documentos_edoc.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro::edoc {

// ppCartaFrete: one page per letter of the CT-e of the working selection (list key 1) that are
// under list key `chave` (6: first issue, 5: letters issued before), the subcontracted carrier
// not the company's own fleet. The notices and the title follow the letter's CIOT; a carrier
// whose sales parameters remove the header loses it on letters without a CIOT.
class CartaFrete : public DocumentoAuxiliar {
 public:
  explicit CartaFrete(db::Connection& conn);
  ~CartaFrete() override;
  // The "Sem Valor" marks of the three copies.
  void SemValor(bool marcar);
  // On the screen or, without the print dialog, on the default printer; false without letters.
  bool Imprime(int chave, bool visualiza);

  data::Query Q_Veiculos, Q_Notas;

 private:
  void Avisos(print::Band& b);
  void Cabecalho(print::Band& b);
};

// The letters of one list key: Q_CartaFrete (key 6) and Q_CartaFreteImpressa (key 5).
void PreparaCartas(data::Query& q, int chave);

// The reprint question: the letters' numbers, Yes/No and the "Modo Rascunho." box (ticked).
class TF_ReimpressaoCartaFrete : public ui::Form {
 public:
  TF_ReimpressaoCartaFrete(const std::string& numeros, QWidget* owner = nullptr);
  ui::CheckBox* cbxRascunho;
  ui::Button *btnSim, *btnNao;
};

class ImpressaoCartaFrete {
 public:
  explicit ImpressaoCartaFrete(db::Connection& conn);
  ImpressaoCartaFrete(const ImpressaoCartaFrete&) = delete;
  ImpressaoCartaFrete& operator=(const ImpressaoCartaFrete&) = delete;

  // The letters of the CT-e selection `selecao` (its ids under list key 1: ID_CTE,
  // NUMERO_DOCUMENTO, SITUACAO, FORMA_EMISSAO): a CT-e neither authorised nor in contingency is
  // named and passed over; the letters never issued are recorded and printed, those issued
  // before go through the reprint. `imprimir`: the printer, else the screen.
  void imprimeCartaFrete(data::Query& selecao, bool imprimir);
  // Letters of Q_CartaFreteImpressa: without the second-copy permission a "Sem Valor" copy;
  // with it the question, and a real copy (recorded) when the draft box is cleared.
  void reimprimirCartasFrete(bool imprimir);
  // A new issue record of the letter, by the database user at the database clock.
  void registrarImpressaoCartaFrete(const Variant& sequencialCartaFrete);
  // The inbound invoice of every letter just issued, and of every letter reprinted that has
  // none yet.
  void geraNotaEntradaCartaFrete();

  data::Query Q_CartaFrete, Q_CartaFreteImpressa;
  CartaFrete ppCartaFrete;

 private:
  db::Connection& conn_;
};

}  // namespace kapro::edoc
