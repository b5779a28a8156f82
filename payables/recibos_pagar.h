#pragma once
// Payment receipts of payable titles ("Recibo"): one receipt per payee of the selected titles
// (layouts B to F) or one per title (layout A), declaring what the payee received. The rows of
// a print are gathered here into memory tables, one row per receipt with every text it
// prints; the layouts only place them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro::pagar {

enum class LayoutRecibo { A, B, C, D, E, F };

// IMPRIME_RECIBO_PAGAR: "LAYOUT_B" ... "LAYOUT_F"; anything else is layout A.
LayoutRecibo LayoutDoRecibo(const Variant& configuracao);
// Layouts C and D print the payments of one day, asked before printing.
bool PedeDataPagamento(LayoutRecibo layout);

// The latest date the title was paid by a paying settlement kind (PAGAR 1, TIPO "B", "C" or
// "D"); Null when it never was.
Variant UltimaDataPagamento(db::Connection& conn, double titulo);

// "referente ao pagamento ... do(s):" from the settlements of the title (all dates) and
// whether the title was settled on the receipt's date; empty without settlements.
std::string TextoReferencia(int quantidadeBaixas, bool liquidadoNaData);

// The day written out: "19 de Dezembro de 2026".
std::string DataPorExtenso(TDateTime data);

// The company of the receipt (the list's current row).
struct EmpresaRecibo {
  std::string RazaoSocial, Filial, Endereco, Cidade, CidadeUf, Fone, Cnpj, InscricaoEstadual;
};
EmpresaRecibo LeEmpresaRecibo(db::Connection& conn, const Variant& empresa);

// The receipts of the titles under key 0 of KAPRO.CLAUSULA_IN, permitted companies only.
// `data` is the payment date of layouts C and D (and the date written on every receipt;
// today when Null).
class RecibosPagar {
 public:
  RecibosPagar();
  void Monta(db::Connection& conn, LayoutRecibo layout, const Variant& data, TDateTime hoje);

  // Payee layouts: one row per payee, company and settled state; layout A: one per title.
  data::MemTable Recibos;
  LayoutRecibo Layout = LayoutRecibo::A;
};

// The report of a layout over the gathered receipts; `logotipo` gives the company logo bytes.
class RelatorioRecibo : public print::BandReport {
 public:
  RelatorioRecibo(RecibosPagar& recibos, const EmpresaRecibo& empresa,
                  std::function<std::string()> logotipo = {});

 private:
  void Via(double topo, const std::string& via, LayoutRecibo layout);
  void ReciboTitulo();
  print::DataSetRows linhas_;
  EmpresaRecibo empresa_;
};

}  // namespace kapro::pagar
