#pragma once
// "Impressão": the dialog the inbound invoice list shows before it prints the current invoice,
// and the routine the configuration names for that print (imprime_nota_entrada of
// KAPRO.CONFIG_KAPRO, found in the library's export table).
#include "framework/forms/C_Filter.h"
#include "platform/print/text_printer.h"

namespace kapro {

class TF_Nota_Entrada_Novo;

class TF_Nota_Entrada_Impressao : public TFilter5 {
 public:
  explicit TF_Nota_Entrada_Impressao(QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Impressao() override;
};

// The print routine: the list form, its text printer and the invoice's SEQUENCIAL_NOTA_ENTRADA.
using RotinaImprimeNotaEntrada = void (*)(TF_Nota_Entrada_Novo* lista, print::TRDprint* rdprint,
                                          double sequencialNotaEntrada);

}  // namespace kapro
