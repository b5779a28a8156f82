#pragma once
// Boletos on the banks' pre-printed continuous forms: one page per receivable title of the
// caller's boleto data set, each title given the next number of the series that starts at the
// first number the user typed.
//
// A run: the data set opened and its first row's `numero_primeiro_boleto` read; a series that
// would give a title a bank number another title of its bank already holds is refused before
// anything is printed; the layout's page settings, `Abrir`, one page per row, the printer
// set-up. A cancelled set-up prints nothing and numbers nothing. A confirmed one stores every
// title's number (NUMERO_TITULO_BANCO, SITUACAO 'I') in one transaction of the run's own, then
// `Fechar` sends the pages to the printer or the preview.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints::boletos {

struct PaginaBoleto {
  int linhas = 24;
  int colunas = 82;
  print::TSize passo = print::TSize::S12cpp;
  std::optional<print::TLinha> lpp;  // none: the spacing the printer holds
};

struct LayoutBoleto {
  std::string nome;
  std::optional<PaginaBoleto> pagina;  // none: the caller's page
  // The data set's columns the layout reads; a missing one fails with "field not found".
  std::vector<std::string> colunas;
  // The items of one title; NUMERO_BOLETO (the title's number of the series) and, for the
  // layouts with observation lines, OBSERVACAO_1 and OBSERVACAO_2 are in the record.
  Bloco itens;
  bool observacoes = false;
};

// Prints the data set's titles on the layout (see above).
void ImprimeBoletos(const LayoutBoleto& layout, db::Connection& conn, data::DataSet& boletos,
                    print::TRDprint& rd);

// What the layouts of the family share.
// A text right-aligned to column `k`: its last character in column k - 1.
Campo Direita(int linha, int k, std::function<std::string(const Registro&)> valor);
// The title's VALOR as "1.234,56", right-aligned to `k`.
Campo ValorTitulo(int linha, int k);
// An amount of the record in the currency format, "R$ 1.234,56".
Campo Moeda(int linha, int coluna, std::string coluna_dados);
// DATA_VENCIMENTO in bold 12 cpi.
Campo Vencimento(int linha, int coluna);
// The title's number of the series, "1.000".
Campo NumeroBoleto(int linha, int coluna);
// Columns joined by " - ".
Campo Juntos(int linha, int coluna, std::vector<std::string> colunas_dados);
// The payer: name and CNPJ, street and district, postal code, city and state.
Bloco Sacado(int linha, int coluna, std::optional<print::TFonte> fonte = {});
// The payer from NOME_CGC_CLIENTE: name and CNPJ, street and district, postal code and city.
Bloco SacadoNomeCgc(int linha, int coluna);
// The two observation lines of the cooperative layouts, at column 1 in 20 cpi.
Bloco LinhasObservacao(int linha);

void ImprimeBoletosBancoDoBrasil(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd);
void ImprimeBoletosBradesco(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd);
void ImprimeBoletosCredinosp(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd);
void ImprimeBoletosReal(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd);
void ImprimeBoletoFerlux(db::Connection& conn, data::DataSet& boletos, print::TRDprint& rd);

}  // namespace kapro::prints::boletos
