// Banco Real's invoice boleto: the late-payment texts in the default pitch, the title's
// observations and the payer in 20 cpi; columns already shifted one to the left (the
// observation lines stand at column 1).
#include "prints/boletos/boletos.h"

namespace kapro::prints::boletos {

void ImprimeBoletosReal(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd) {
  static const LayoutBoleto layout{
      "Real",
      PaginaBoleto{},
      {"sequencial_titulo_receber", "CIDADE", "DATA_VENCIMENTO", "DATA_EMISSAO", "NUMERO_TITULO",
       "VALOR", "RAZAO_SOCIAL", "CNPJ_CLIENTE", "ENDERECO", "BAIRRO", "CEP", "UF"},
      Bloco{
          Txt(2, 1, "CIDADE"),
          Vencimento(2, 68),
          Txt(6, 1, "DATA_EMISSAO"),
          Txt(6, 13, "NUMERO_TITULO"),
          Txt(6, 47, "DATA_EMISSAO"),
          ValorTitulo(7, 78),
          Lit(9, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%"),
          Lit(10, 1, "AO MES"),
      } + LinhasObservacao(12) +
          Sacado(15, 5, print::TTipoFonte::comp20),
      true,
  };
  ImprimeBoletos(layout, conn, boletos, rd);
}

}  // namespace kapro::prints::boletos
