// Banco do Brasil's invoice boleto: kind "DM", the bank's payment instruction, the payer from
// one column.
#include "core/format.h"
#include "prints/boletos/boletos.h"

namespace kapro::prints::boletos {

void ImprimeBoletosBancoDoBrasil(db::Connection& conn, data::DataSet& boletos,
                                 print::TRDprint& rd) {
  // Built on the first call and reused; the lambdas capture nothing, so no run leaves data behind.
  static const LayoutBoleto layout{
      "Banco do Brasil",
      PaginaBoleto{},
      {"sequencial_titulo_receber", "DATA_VENCIMENTO", "DATA_EMISSAO", "NUMERO_TITULO", "VALOR",
       "MORA_DIARIA", "CNPJ", "NOME_CGC_CLIENTE", "ENDERECO", "BAIRRO", "CEP", "CIDADE",
       "CODIGO_CLIENTE_REPRESENTANTE"},
      Bloco{
          Vencimento(2, 67),
          Txt(5, 2, "DATA_EMISSAO"),
          Txt(5, 14, "NUMERO_TITULO"),
          Lit(5, 38, "DM"),
          Lit(5, 47, "N"),
          Txt(5, 51, "DATA_EMISSAO"),
          ValorTitulo(6, 81),
          NumeroBoleto(8, 2),
          Calc(9, 2,
               [](const Registro& r) {
                 // Already an amount per day here: the run converts MORA_DIARIA while it fills the
                 // record.
                 return "Permanencia por dia: " +
                        FloatToStrF(r.Numero("MORA_DIARIA"), FloatFormat::Currency, 15, 2);
               }),
          Lit(10, 2, "Apos o vencimento pagar somente no Banco do Brasil."),
          Calc(11, 2, [](const Registro& r) { return "CNPJ cedente : " + r.Texto("CNPJ"); }),
          Lit(12, 2, "PROTESTAR 05 DIAS APÓS O VENCIMENTO"),
      } + SacadoNomeCgc(15, 6) +
          Bloco{Direita(17, 81,
                        [](const Registro& r) { return r.Texto("CODIGO_CLIENTE_REPRESENTANTE"); })},
  };
  ImprimeBoletos(layout, conn, boletos, rd);
}

}  // namespace kapro::prints::boletos
