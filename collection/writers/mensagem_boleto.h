#pragma once
// The boleto message a bank prints for a title, from the bank's template
// (KAPRO_FIN.BANCO.OBSERVACAO_BOLETO) with its placeholders replaced: "<numero nota>",
// "<numero pedido>", "<codigo cliente>", "<codigo agente>" and "<valor abatimento>".
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

// The message of a title: a template that cannot be read is empty, and a placeholder whose
// lookup fails stays in the text.
std::string MontaMensagemBoleto(db::Connection& conn, int banco, double titulo, double abatimento);

std::string SubstituiNumeroNota(db::Connection& conn, std::string texto, double titulo);
std::string SubstituiNumeroPedido(db::Connection& conn, std::string texto, double titulo);
std::string SubstituiCodigoClienteAgente(db::Connection& conn, std::string texto, double titulo);
// " Conceder Abatimento de 10,50 sobre o Valor do Título" for a rebate above zero, else
// nothing, in place of "<valor abatimento>".
std::string SubstituiValorAbatimento(std::string texto, double abatimento);

}  // namespace kapro
