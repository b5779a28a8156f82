#pragma once
// "Título a Receber Manual": one title on Letter paper, stored with the title when it is sent
// for approval.
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"
#include "platform/print/row_source.h"

namespace kapro {

// The title's row as the report prints it; `hoje` is the reference date of its updated value.
// Titles without account, species, company or local company, or of a company the user may not
// see, give no row.
extern const char* const kSqlRelatorioTituloReceber;

class TRelatorioTituloManual : public TF_Relatorio_Default5 {
 public:
  // `titulo`: the open report query; `usuario`: the database user of the footer.
  TRelatorioTituloManual(data::DataSet& titulo, const std::string& usuario,
                         std::function<std::string()> logotipo = {});

 private:
  print::DataSetRows linhas_;
};

// Renders the report of title `chave` as a PDF and stores it with the title (one row per title
// in KAPRO_FIN.TITULO_RECEBER_ANEXO, replaced each time); nothing when the title gives no row.
// Joins the caller's transaction when one is open.
void GravaRelatorioTituloManual(db::Connection& conn, double chave, TDateTime hoje,
                                std::function<std::string()> logotipo = {});

}  // namespace kapro
