#pragma once
// Filling a boleto form from a title: the layout that serves the title, the instruction lines
// and every box of every section.
#include <string>
#include <vector>

#include "boleto/bkCobranca.h"
#include "boleto/saida/bkFormulario.h"

namespace kapro {

// Bank 399 without registered collection: SemRegistro; else 104, 021 their own; else Boleto.
TLayoutBoleto EscolherLayout(const TbkTitulo& t);

// The lines of the instruction area: the generated lines (protest, rebate, discount, interest)
// when GeraObsevacaoPadraoVariaveis is 1, the title's own instructions and, for correspondent
// 320 outside layout Boleto021, the fiduciary-assignment lines.
std::vector<std::string> LinhasInstrucao(const TbkTitulo& t, TLayoutBoleto layout);

// Fills the form of `f.layout` with the title (PrepararBoleto, PrepararBoleto104, ...). Refuses
// an empty or zero nosso número before any box is filled. `hoje` is the processing date.
void PrepararFormulario(TbkTitulo& t, FormularioBoleto& f, TDateTime hoje);

// The form the title's output uses, filled.
FormularioBoleto FormularioPreenchido(TbkTitulo& t, TDateTime hoje);

}  // namespace kapro
