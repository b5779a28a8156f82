#pragma once
// The title's own numbers against the places its bank's free field gives them.
namespace kapro {

class TbkTitulo;

// Refuses a title whose nosso número, agency or account has more significant digits than its
// place in the bank's free field (the bar code would cut it). Leading zeros do not count.
void RecusaNumeroQueNaoCabe(const TbkTitulo& t);

}  // namespace kapro
