// The Credinosp credit cooperative's invoice boleto: 32 lines at 8 lines per inch, the late-
// payment texts in 12 cpi, the title's observations and the payer in 20 cpi; columns already
// shifted one to the left (the observation lines stand at column 1).
#include "prints/boletos/boletos.h"

namespace kapro::prints::boletos {

void ImprimeBoletosCredinosp(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd) {
  using print::TTipoFonte;
  static const LayoutBoleto layout{
      "Credinosp",
      PaginaBoleto{32, 82, print::TSize::S12cpp, print::TLinha::Oito},
      {"sequencial_titulo_receber", "DATA_VENCIMENTO", "DATA_EMISSAO", "NUMERO_TITULO", "VALOR",
       "RAZAO_SOCIAL", "CNPJ_CLIENTE", "ENDERECO", "BAIRRO", "CEP", "CIDADE", "UF"},
      Bloco{
          Vencimento(3, 62),
          Txt(7, 1, "DATA_EMISSAO"),
          Txt(7, 13, "NUMERO_TITULO"),
          Txt(7, 44, "DATA_EMISSAO").Em(TTipoFonte::comp17),
          ValorTitulo(9, 70),
          Lit(12, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA").Em(TTipoFonte::comp12),
          Lit(13, 1, "DE 5% AO MES").Em(TTipoFonte::comp12),
      } + LinhasObservacao(15) +
          Sacado(21, 3, TTipoFonte::comp20),
      true,
  };
  ImprimeBoletos(layout, conn, boletos, rd);
}

}  // namespace kapro::prints::boletos
