#pragma once
// What the order's forms share: a grid column, and the row's values read as a number and a text.
#include <string>

#include "core/variant.h"
#include "platform/ui/grid.h"

namespace kapro::tela_pedido {

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato);
double Num(const Variant& v);
std::string Txt(const Variant& v);

}  // namespace kapro::tela_pedido
