#pragma once
// The late charges a receivable title stores, in one meaning for whoever writes or reads them.
// The fine (MULTA) is an amount when the fine setting (CALCULO_MULTA of KAPRO.CONFIG_KAPRO),
// upper-cased, is "METODO_C", otherwise a percentage of the title's value. The daily interest
// (MORA_DIARIA) is a percentage of the value a day when the interest setting (CALCULO_MORA),
// upper-cased, is "METODO_C", otherwise an amount a day. A setting that is empty or cannot be
// read is neither.
#include <cctype>
#include <string_view>

// The same in SQL, over the setting's expression `calculo`, the value `valor` and the stored
// column `coluna` (each a string literal). The amount of a fine or interest not set is 0; its
// rate is 0 when it is stored as a rate, else Null when not set and Null on a value of 0 unless
// it is 0.
#define KAPRO_SQL_METODO_C(calculo) "UPPER(" calculo ") = 'METODO_C'"
#define KAPRO_SQL_RATEIO(coluna, valor) \
  "CASE WHEN " coluna " = 0 THEN 0 ELSE " coluna " / NULLIF(" valor ", 0) * 100 END"
// The same over the setting's test already made: `metodoC`, a condition in SQL.
#define KAPRO_SQL_VALOR_MULTA_SE(metodoC, valor, coluna) \
  "CASE WHEN " metodoC " THEN NVL(" coluna ", 0) ELSE " valor " * NVL(" coluna ", 0) / 100 END"
#define KAPRO_SQL_PORCENTAGEM_MULTA_SE(metodoC, valor, coluna) \
  "CASE WHEN " metodoC " THEN " KAPRO_SQL_RATEIO(coluna, valor) " ELSE NVL(" coluna ", 0) END"
#define KAPRO_SQL_VALOR_MORA_SE(metodoC, valor, coluna) \
  "CASE WHEN " metodoC " THEN " valor " * NVL(" coluna ", 0) / 100 ELSE NVL(" coluna ", 0) END"
#define KAPRO_SQL_PORCENTAGEM_MORA_SE(metodoC, valor, coluna) \
  "CASE WHEN " metodoC " THEN NVL(" coluna ", 0) ELSE " KAPRO_SQL_RATEIO(coluna, valor) " END"
#define KAPRO_SQL_VALOR_MULTA(calculo, valor, coluna) \
  KAPRO_SQL_VALOR_MULTA_SE(KAPRO_SQL_METODO_C(calculo), valor, coluna)
#define KAPRO_SQL_PORCENTAGEM_MULTA(calculo, valor, coluna) \
  KAPRO_SQL_PORCENTAGEM_MULTA_SE(KAPRO_SQL_METODO_C(calculo), valor, coluna)
#define KAPRO_SQL_VALOR_MORA(calculo, valor, coluna) \
  KAPRO_SQL_VALOR_MORA_SE(KAPRO_SQL_METODO_C(calculo), valor, coluna)
#define KAPRO_SQL_PORCENTAGEM_MORA(calculo, valor, coluna) \
  KAPRO_SQL_PORCENTAGEM_MORA_SE(KAPRO_SQL_METODO_C(calculo), valor, coluna)

namespace kapro {

// True when the setting's text, upper-cased, is "METODO_C".
inline bool CalculoMetodoC(std::string_view calculo) {
  constexpr std::string_view kMetodo = "METODO_C";
  if (calculo.size() != kMetodo.size()) return false;
  for (size_t i = 0; i < kMetodo.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(calculo[i])) != kMetodo[i]) return false;
  return true;
}

// The fine a title stores from its species' fine percentage.
inline double MultaDaEspecie(std::string_view calculoMulta, double valor, double percentual) {
  return CalculoMetodoC(calculoMulta) ? valor * percentual / 100 : percentual;
}

// The fine amount of a stored fine over the value `valor`.
inline double ValorMultaTitulo(std::string_view calculoMulta, double valor, double multa) {
  return CalculoMetodoC(calculoMulta) ? multa : valor * multa / 100;
}

// The daily interest a title stores from its species' daily percentage.
inline double MoraDaEspecie(std::string_view calculoMora, double valor, double percentual) {
  return CalculoMetodoC(calculoMora) ? percentual : valor * percentual / 100;
}

// The interest amount of a day of a stored daily interest over the value `valor`.
inline double ValorMoraTitulo(std::string_view calculoMora, double valor, double mora) {
  return CalculoMetodoC(calculoMora) ? valor * mora / 100 : mora;
}

}  // namespace kapro
