#pragma once
// The user's choice of printing through the e-document server on one of the company's printers:
// the "Utilizar Gerenciador eDoc" check box and its printer combo of the manager form, kept per
// user entity in KAPRO.USUARIO_PREFERENCIAS, loaded when the form shows and saved when it closes.
#include <QCheckBox>
#include <QComboBox>
#include <optional>
#include <string>

namespace kapro {

namespace db {
class Connection;
}

// The printer of the user's preference row when its UTILIZA_IMPRESSAO_EDOC is neither 0 nor 1
// (the native manager's batches name it); none otherwise.
std::optional<std::string> impressoraPreferidaLote(db::Connection& conn);

class TPreferenciasImpressaoEdoc {
 public:
  // `impressorasEdoc`: the company's printers, separated by ";".
  TPreferenciasImpressaoEdoc(db::Connection& conn, QCheckBox& check, QComboBox& combo,
                             std::string impressorasEdoc);

  // Reads the user's row (the entity of the employee whose user name is the database user).
  void carregarPreferenciasImpressao();
  void CheckUtilizaImpressaoEdocClick();
  void carregarImpressoras(const std::string& Lista, const std::string& Impressora);
  // Writes the row: a new one for a user without, else the flag and the printer.
  void gravarPreferenciasImpressao();
  // The printer the server prints on: empty unless the box is checked and the choice is not the
  // first printer (the server's own default).
  std::string impressoraEscolhida() const;

 private:
  db::Connection& conn_;
  QCheckBox& check_;
  QComboBox& combo_;
  std::string impressorasEdoc_, impressora_;
  double idPreferencia_ = 0, idEntidade_ = 0;
  int utiliza_ = 0;
};

}  // namespace kapro
