#pragma once
// Placeholders of a boleto message text ("<numero nota>", "<valor abatimento>", ...), replaced
// per title. Each substitution takes the text and gives the new text; a failure (database error,
// a date that does not convert) leaves that placeholder as it was. Placeholders are matched
// exactly, in lower case.
#include <string>

#include "platform/db/connection.h"

namespace kapro {

// Whether the last text carried the rebate or the protest-days placeholder.
struct MarcasObservacao {
  int ObservacaoValorAbatimento = 0;
  int ObservacaoDiasProtesto = 0;
};

std::string SubstituiNumeroNota(db::Connection& conn, const std::string& texto, double titulo);
std::string SubstituiNumeroPedido(db::Connection& conn, const std::string& texto, double titulo);
std::string SubstituiCodigoClienteAgente(db::Connection& conn, const std::string& texto,
                                         double titulo);
// Modo 1: " Conceder Abatimento de R$" + value + " sobre o Valor do Título" when the value is
// positive and OpcaoValor 0, else empty; other Modo: the value in ",0.00" form.
std::string SubstituiValorAbatimento(const std::string& texto, int modo, int opcaoValor,
                                     double valor, MarcasObservacao& marcas);
std::string SubstituiValorMulta(const std::string& texto, double valor);
// Modo 1: "Sujeito a Protesto após N dias do Vencimento" when N > 0, else empty; other Modo: N.
std::string SubstituiDiasProtesto(const std::string& texto, int modo, double dias,
                                  MarcasObservacao& marcas);
std::string SubstituiMulta(const std::string& texto, double percentual, double valor);
std::string SubstituiMoraDiaria(const std::string& texto, double percentual, double valor);
std::string SubstituiDesconto(const std::string& texto, double percentual, double valor);
// The date text read back as a date and written "dd/mm/yyyy"; empty for an empty text.
std::string SubstituiDataDesconto(const std::string& texto, const std::string& data);
std::string SubstituiDataProtesto(const std::string& texto, const std::string& data);

// The title's values the issuing run hands to the substitutions.
struct ValoresObservacao {
  double Titulo = 0;
  int Modo = 0;  // GERAR_OBS_PADRAO_VARIAVEIS
  int OpcaoValor = 0;
  double DescontoAbatimento = 0, ValorMulta = 0, DiasProtesto = 0, Multa = 0,
         PercentualMoraDiaria = 0, MoraDiaria = 0, Desconto = 0, ValorDesconto = 0;
  std::string DataDesconto, DataProtesto;
};

// Every substitution in the issuing run's order.
std::string SubstituiObservacao(db::Connection& conn, const std::string& texto,
                                const ValoresObservacao& v, MarcasObservacao& marcas);

}  // namespace kapro
