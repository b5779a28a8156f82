// The Ferlux firm's own boleto form: printed on the caller's page, kind "DUPL.", one day's
// interest from MORA, two fixed instructions; every item in the default pitch.
#include "core/format.h"
#include "prints/boletos/boletos.h"

namespace kapro::prints::boletos {

void ImprimeBoletoFerlux(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd) {
  static const LayoutBoleto layout{
      "Ferlux",
      std::nullopt,
      {"sequencial_titulo_receber", "CIDADE", "DATA_VENCIMENTO", "DATA_EMISSAO", "NUMERO_TITULO",
       "VALOR", "MORA", "NOME_CGC_CLIENTE", "ENDERECO", "BAIRRO", "CEP"},
      Bloco{
          Txt(2, 2, "CIDADE"),
          Txt(2, 62, "DATA_VENCIMENTO"),
          Txt(6, 2, "DATA_EMISSAO"),
          Txt(6, 14, "NUMERO_TITULO"),
          Lit(6, 30, "DUPL."),
          Lit(6, 39, "N"),
          Calc(9, 36,
               [](const Registro& r) {
                 return FloatToStrF(r.Numero("VALOR") * r.Numero("MORA"), FloatFormat::Currency, 15,
                                    2);
               }),
          ValorTitulo(7, 72),
          Lit(11, 2, "PROTESTAR APOS 03 DIAS DO VENCIMENTO"),
          Lit(12, 2, "NAO EFETUAR DEPOSITOS"),
      } + SacadoNomeCgc(16, 9),
  };
  ImprimeBoletos(layout, conn, boletos, rd);
}

}  // namespace kapro::prints::boletos
