#include "host/imprimir_avulsas.h"

#include "framework/db/clausula_in.h"

namespace kapro::host {
namespace {

// The standalone-invoice list form ("Nota Fiscal de Saída Manual") as the host shows it: the
// invoices chosen, its PrintDialog1 confirmed by the user.
class ListaNotasAvulsas : public prints::avulsa::FormNotaAvulsa {
 public:
  explicit ListaNotasAvulsas(double propriedade) : propriedade_(propriedade) {}
  bool ExecutaPrintDialog() override { return true; }
  double IdPropriedade() const override { return propriedade_; }

 private:
  double propriedade_;
};

}  // namespace

void ImprimeAvulsas(ExportaAvulsa exporta, db::Connection& sessao, const std::vector<double>& notas,
                    double propriedade, print::TRDprint& rd) {
  LimpaClausulaIn(sessao, 0);
  for (double id : notas) InsereClausulaIn(sessao, 0, Variant(id));
  // The Cambrel service layout reads its invoices under key 3.
  LimpaClausulaIn(sessao, 3);
  for (double id : notas) InsereClausulaIn(sessao, 3, Variant(id));
  ListaNotasAvulsas lista(propriedade);
  exporta(&lista, &rd);
}

}  // namespace kapro::host
