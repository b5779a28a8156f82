#pragma once
// The XML-data form that drives the XML imports: the document's kind, the company, the access
// key and the file; "&Importa" reads the document and opens the import form of its layout
// (the first generation for NF-e 2.00 and CT-e 1.04, the later ones otherwise).
#include <string>

#include "framework/forms/C_Global_Form.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_Dados_XML_Novo : public TF_Global_Form {
 public:
  explicit TF_Dados_XML_Novo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Dados_XML_Novo() override;

  ui::RadioGroup* RGPTIPO;
  ui::Edit *codEmpresa, *edt_ChaveAcesso, *edt_Arquivo;
  ui::SpeedButton *B_Importa, *B_Sair, *b_Arquivo;
  // The recipient the import form read from the document.
  std::string CNPJDestinatario;
  // For trying without a user: typed into the import form before it shows.
  std::string DataEntrada, Categoria;

  void B_ImportaClick();

 private:
  std::string LeDocumento() const;
  db::Connection& conn_;
};

}  // namespace kapro
