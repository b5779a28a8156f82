#pragma once
// "NOTA PROMISSÓRIA": one note per title listed under key 0 of KAPRO.CLAUSULA_IN, on paper of
// 210.1 x 137.6 mm: due date, number and value, the due date and the amount in words over two
// dotted lines each, payee, issuer, and the settled titles the note stands for.
#include <map>
#include <string>
#include <vector>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/db/connection.h"
#include "platform/print/row_source.h"

namespace kapro {

// Rows kept in memory, fields by name.
class LinhasMemoria : public print::RowSource {
 public:
  struct Campo {
    Variant valor;
    std::string texto;
  };
  std::vector<std::map<std::string, Campo>> Linhas;
  void First() override { atual_ = 0; }
  void Next() override { ++atual_; }
  bool Eof() const override { return atual_ >= Linhas.size(); }
  Variant Value(const std::string& field) const override;
  std::string Text(const std::string& field) const override;

 private:
  size_t atual_ = 0;
};

class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default {
 public:
  explicit TF_RRelatorioNotaPromissoria(db::Connection& conn);
  // Reads the notes of the titles under list key 0 (Q_Relatorio) again.
  void AbreRelatorio();

  LinhasMemoria Q_Relatorio;
  LinhasMemoria Q_Titulos;

  // The text broken into the two lines of an item `largura` millimetres wide in `fonte`, each
  // filled with " *" to the edge.
  static std::pair<std::string, std::string> DuasLinhas(const std::string& texto, double largura,
                                                        const print::ReportFont& fonte);

 private:
  void AbreTitulos(const Variant& titulo);
  db::Connection& conn_;
  int linhaTitulo_ = 0;
};

// Prints the notes of `titulos` the way both callers do: the list key 0 filled with them and
// the report's preview shown.
void ImprimeNotasPromissorias(db::Connection& conn, const std::vector<double>& titulos);

// The new titles of conversion `conversao`, in key order: the notes the settled list prints.
std::vector<double> TitulosDestinoConversao(db::Connection& conn, double conversao);

}  // namespace kapro
