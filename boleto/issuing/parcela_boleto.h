#pragma once
// The instalment a receivable title's boleto carries, as a column expression over the title
// aliased TR: "001" for bank 756 (its free field fills the instalment on the right), else the
// title's instalment.

namespace kapro {

inline constexpr const char* kSqlParcelaBoleto =
    "CASE WHEN TR.CODIGO_BANCO = 756 THEN '001'\n"
    "       ELSE SUBSTR(KAPRO_FIN.PARCELA(TR.SEQUENCIAL_TITULO_RECEBER), 2) END";

}  // namespace kapro
