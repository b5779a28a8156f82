#include "sales/tela_pedido.h"

namespace kapro::tela_pedido {

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato) {
  ui::GridColumn c;
  c.Name = nome;
  c.FieldName = campo;
  c.Caption = titulo;
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace kapro::tela_pedido
