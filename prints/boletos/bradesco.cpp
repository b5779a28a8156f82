// Bradesco's invoice boleto, the model of the family; columns already shifted one to the left.
#include "core/format.h"
#include "prints/boletos/boletos.h"

namespace kapro::prints::boletos {

// Describes the Bradesco form as data and leaves the printing to ImprimeBoletos. The layout is
// static, so it is built on the first call and reused by later ones. That holds because nothing in
// it comes from the arguments: the lambdas capture nothing and read their values from the record
// passed to them.
void ImprimeBoletosBradesco(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd) {
  static const LayoutBoleto layout{
      "Bradesco",
      PaginaBoleto{},
      {"sequencial_titulo_receber",
       "CIDADE",
       "DATA_VENCIMENTO",
       "DATA_EMISSAO",
       "NUMERO_TITULO",
       "VALOR_DESCONTO",
       "DATA_DESCONTO",
       "MORA_DIARIA",
       "VALOR",
       "CNPJ",
       "VALOR_MINIMO_BOLETO",
       "TAXA_ADICIONAL",
       "observacao_especie",
       "RAZAO_SOCIAL",
       "CNPJ_CLIENTE",
       "ENDERECO",
       "BAIRRO",
       "CEP",
       "UF",
       "CODIGO_CLIENTE",
       "CODIGO_REPRESENTANTE"},
      Bloco{
          Txt(2, 1, "CIDADE"),
          Vencimento(1, 68),
          Txt(5, 1, "DATA_EMISSAO"),
          Txt(5, 13, "NUMERO_TITULO"),
          Txt(5, 43, "DATA_EMISSAO"),
          Moeda(8, 1, "VALOR_DESCONTO"),
          Txt(8, 23, "DATA_DESCONTO"),
          Moeda(8, 35, "MORA_DIARIA"),
          ValorTitulo(6, 78),
          NumeroBoleto(10, 1),
          Calc(11, 1, [](const Registro& r) { return "CNPJ cedente: " + r.Texto("CNPJ"); }),
          Lit(12, 1, "PROTESTAR 05 DIAS APÓS O VENCIMENTO"),
          Calc(13, 1,
               [](const Registro& r) {
                 return "Taxa Adicional: " + FormatFloat("###,##0.00", r.Numero("TAXA_ADICIONAL"));
               })
              .Se([](const Registro& r) {
                // The surcharge line prints only while the minimum exceeds the title: a minimum of
                // 50.00 against a title of 30.00 prints it, and equal amounts do not, as the
                // comparison is strict.
                return r.Numero("VALOR_MINIMO_BOLETO") > r.Numero("VALOR");
              }),
          Txt(14, 1, "observacao_especie"),
      } + Sacado(15, 5) +
          Bloco{Direita(17, 78,
                        [](const Registro& r) {
                          // Both codes go out as one text, so customer 123 with representative 45
                          // reads "123/45".
                          return r.Texto("CODIGO_CLIENTE") + "/" + r.Texto("CODIGO_REPRESENTANTE");
                        })},
  };
  ImprimeBoletos(layout, conn, boletos, rd);
}

}  // namespace kapro::prints::boletos
