#pragma once
// The shipment file a customer receives with each invoice, in the kind of its layout: text
// with ",", ";" or "|" between the fields, fixed-width text, JSON or CSV. Column i of the
// invoice's shipment rows is layout field i, named by the field's title; the values are shaped
// by the field's format through the database's number, date and text pictures.
#include <functional>
#include <string>

#include "core/variant.h"

namespace kapro::db {
class Connection;
}
namespace kapro::data {
class DataSet;
class Query;
}  // namespace kapro::data

namespace kapro::edoc {

// The value through TO_CHAR with the format ("," read as ".", "FM" dropped) in fill mode, cut or
// padded to the format's length and trimmed; with "," in the format the result's "." become ",".
std::string formatarNumeroLayout(db::Connection& conn, const std::string& formato,
                                 const Variant& valor);
// "DD/MM/YYYY HH24:MI:SS" written with the format ("," read as ".").
std::string formatarHoraLayout(db::Connection& conn, const std::string& valor,
                               const std::string& formato);
// The value (a blank when empty) padded or cut to the format's length.
std::string FormataTextoLayout(const std::string& formato, const Variant& valor);

// FORMATO (the file kind) of the layout; empty when it has none.
std::string obterFormatoLayoutArquivo(db::Connection& conn, double idLayout);

// The fields of a layout in order (CAMPO, DESCRICAO).
void AbreCamposLayout(data::Query& campos, double idLayout);

class TArquivoLayoutExpedicao {
 public:
  explicit TArquivoLayoutExpedicao(db::Connection& conn) : FConn(conn) {}

  // Field number, " - " and title of the field being written (quoted by a format failure).
  std::string CampoAtual;

  // The text kinds "F", "P", "T" and "I" of `q` from its current row on into `arquivo`
  // (replaced); any other kind gives an empty file.
  void GeraArquivoLayoutExpedicao(data::DataSet& q, const std::string& tipo, double idLayout,
                                  const std::string& arquivo);
  // One JSON array of one object per row, on one line.
  void GeraJson(data::DataSet& q, double idLayout, const std::string& arquivo);
  // A title line, then one line per row, ";" between the fields.
  void GeraCsv(data::DataSet& q, double idLayout, const std::string& arquivo);

  // The format of field `numero` (from 1) of the layout; empty without one.
  std::string FormatoCampo(double idLayout, int numero);

 private:
  std::string BrancoOuNumero(const Variant& valor, bool nulo, const std::string& formato);
  std::string ValorSimples(const std::string& titulo, const Variant& valor, bool nulo,
                           const std::string& formato);
  static std::string DataOuMascara(const std::string& texto, const std::string& titulo,
                                   const std::string& formato, bool mascara);
  std::string ValorPosterior(char tipo, const std::string& titulo, const Variant& valor,
                             const std::string& formato);

  db::Connection& FConn;
};

// What the send's expedition step needs of the manager.
struct TExpedicaoManager {
  std::function<void(const std::string& texto, int cor)> Log;
  // Queues the e-mail with the file for one address (the key: the invoice id as text).
  std::function<void(const std::string& arquivo, const std::string& email, double empresa,
                     const std::string& chave)>
      Notificar;
  int ArquivoExpedicao = 0;  // 1 once the invoice had shipment rows; each red message gives 0
};

// Writes the invoice's shipment file in the layout's kind, queues it for every billing address
// of the recipient and deletes it.
void gerarArquivoExpedicao(db::Connection& conn, TExpedicaoManager& manager, data::DataSet& campos,
                           const std::string& numeroDocumento, double empresa, double idLayout,
                           double idNota, double idEntidade);

}  // namespace kapro::edoc
