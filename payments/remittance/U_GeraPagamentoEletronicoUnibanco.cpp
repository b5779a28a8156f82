/*
 * Builds Unibanco's payment file, 320 positions a line, with one detail line per payment between a
 * header and a trailer. LeiauteUnibanco is driven by the shared generator: Prepara clears the
 * state and writes the header, Verifica reports what would make a payment unacceptable, Acrescenta
 * adds the line of one payment, and Fecha writes the trailer and gives the lines away. The lines
 * gathered so far also supply the sequential numbers, so the order of calls shows in the file. The
 * modality picks the detail table, and one long list of assignments fills whichever table was
 * picked. ValorControleUnibanco computes the check number most details carry.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"

#include <algorithm>
#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/nao_converte.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// The sequential number is the constant 000001 because Prepara pushes this record into an empty
// list; details count on from 2.
constexpr CampoFixo kHeader[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "0"),
    Campo("OPERACAO", 2, 1, T::Constante, "1"),
    Campo("LITERAL_REMESSA", 3, 7, T::Constante, "REMESSA"),
    Campo("CODIGO_SERVICO", 10, 2, T::Constante, "08"),
    Campo("LITERAL_SERVICO", 12, 14, T::Constante, "CONTAS A PAGAR"),
    Campo("AGENCIA", 26, 4, T::Numero),
    Campo("CONTA", 30, 6, T::Numero),
    Campo("DV_CONTA", 36, 1, T::Numero),
    Campo("NOME_EMPRESA", 37, 30, T::Texto),
    Campo("BANCO", 67, 18, T::Constante, "409UNIBANCO       "),
    Campo("DATA_GERACAO", 85, 6, T::Numero),
    Campo("BRANCOS", 91, 224, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Constante, "000001"),
};

// Positions 1-12 of a detail: its type and the company's account.
#define KAPRO_CONTA_UNIBANCO(tipo)                                                     \
  Campo("TIPO_REGISTRO", 1, 1, T::Constante, tipo), Campo("AGENCIA", 2, 4, T::Numero), \
      Campo("CONTA", 6, 6, T::Numero), Campo("DV_CONTA", 12, 1, T::Numero)
// Positions 51-67: the operation and the amount.
#define KAPRO_OPERACAO_UNIBANCO                                                          \
  Campo("TIPO_PAGAMENTO", 51, 2, T::Constante, "40"), Campo("CAMARA", 53, 1, T::Numero), \
      Campo("FINALIDADE", 54, 1, T::Numero), Campo("VALOR_PAGAMENTO", 55, 13, T::Numero)
// Positions 83-124: the dates and the payee.
#define KAPRO_DATAS_UNIBANCO(nome)                                                    \
  Campo("DATA_GERACAO", 83, 6, T::Numero), Campo("DATA_PAGAMENTO", 89, 6, T::Numero), \
      Campo(nome, 95, 30, T::Texto)
// Positions 235-236 and 259-280 of the details with a control value.
#define KAPRO_CONTROLE_UNIBANCO Campo("CONSTANTE_14", 235, 2, T::Constante, "14")
#define KAPRO_FIM_UNIBANCO Campo("CONSTANTE_01", 259, 2, T::Constante, "01")
// The payee's bank, agency and account at 33-50.
#define KAPRO_FAVORECIDO_UNIBANCO                                                             \
  Campo("BANCO_FAVORECIDO", 33, 4, T::Numero), Campo("AGENCIA_FAVORECIDO", 37, 4, T::Numero), \
      Campo("CONTA_FAVORECIDO", 41, 10, T::Numero)

// The only detail with two check digit fields for the payee, agency at 313 and account at 314, and
// with the postal code twice, at 172 and at 307.
constexpr CampoFixo k01[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 17, T::Brancos),
    Campo("COMPLEMENTO_CEP", 30, 3, T::Numero),
    KAPRO_FAVORECIDO_UNIBANCO,
    KAPRO_OPERACAO_UNIBANCO,
    Campo("SEU_NUMERO", 68, 15, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_FAVORECIDO"),
    Campo("ENDERECO", 125, 30, T::Texto),
    Campo("CIDADE", 155, 15, T::Texto),
    Campo("UF", 170, 2, T::Texto),
    Campo("CEP", 172, 5, T::Numero),
    Campo("BRANCOS_2", 177, 20, T::Brancos),
    Campo("AGENCIA_BANCO", 197, 20, T::Texto),
    Campo("ZEROS_1", 217, 3, T::Zeros),
    Campo("NUMERO_TITULO", 220, 15, T::Texto),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("BRANCOS_3", 237, 11, T::Brancos),
    Campo("ZEROS_2", 248, 11, T::Zeros),
    KAPRO_FIM_UNIBANCO,
    Campo("ZERO", 261, 1, T::Constante, "0"),
    Campo("BRANCO_1", 262, 1, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("TIPO_INSCRICAO", 281, 2, T::Numero),
    Campo("INSCRICAO", 283, 14, T::Numero),
    Campo("BRANCOS_4", 297, 10, T::Brancos),
    Campo("CEP_2", 307, 5, T::Numero),
    Campo("BRANCO_2", 312, 1, T::Brancos),
    Campo("DV_AGENCIA_FAVORECIDO", 313, 1, T::Texto),
    Campo("DV_CONTA_FAVORECIDO", 314, 1, T::Texto),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Differs from 01 mainly in leaving the address blank and in using 307-311, where 01 repeats the
// postal code, for FINALIDADE_DOC.
constexpr CampoFixo k02[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 20, T::Brancos),
    KAPRO_FAVORECIDO_UNIBANCO,
    KAPRO_OPERACAO_UNIBANCO,
    Campo("SEU_NUMERO", 68, 15, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_FAVORECIDO"),
    Campo("BRANCOS_2", 125, 95, T::Brancos),
    Campo("NUMERO_TITULO", 220, 15, T::Texto),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("BRANCOS_3", 237, 11, T::Brancos),
    Campo("ZEROS_2", 248, 11, T::Zeros),
    KAPRO_FIM_UNIBANCO,
    Campo("ZERO", 261, 1, T::Constante, "0"),
    Campo("BRANCO_1", 262, 1, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("TIPO_INSCRICAO", 281, 2, T::Numero),
    Campo("INSCRICAO", 283, 14, T::Numero),
    Campo("BRANCOS_4", 297, 10, T::Brancos),
    Campo("FINALIDADE_DOC", 307, 5, T::Codigo),
    Campo("BRANCOS_5", 312, 2, T::Brancos),
    Campo("DV_CONTA_FAVORECIDO", 314, 1, T::Texto),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Spells out the operation block in place of the shared macro because FINALIDADE must be a
// constant "0" here. SEU_NUMERO_2 at 281 takes the place other details give to the payee's
// registration.
constexpr CampoFixo k03[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 20, T::Brancos),
    KAPRO_FAVORECIDO_UNIBANCO,
    Campo("TIPO_PAGAMENTO", 51, 2, T::Constante, "40"),
    Campo("CAMARA", 53, 1, T::Numero),
    Campo("FINALIDADE", 54, 1, T::Constante, "0"),
    Campo("VALOR_PAGAMENTO", 55, 13, T::Numero),
    Campo("SEU_NUMERO", 68, 15, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_FAVORECIDO"),
    Campo("BRANCOS_2", 125, 95, T::Brancos),
    Campo("NUMERO_TITULO_BANCO", 220, 15, T::Numero),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("CARTEIRA", 237, 5, T::Numero),
    Campo("VENCIMENTO", 242, 6, T::Numero),
    Campo("ZEROS_2", 248, 11, T::Zeros),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_3", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("SEU_NUMERO_2", 281, 20, T::Numero),
    Campo("BRANCOS_4", 301, 13, T::Brancos),
    Campo("DV_CONTA_FAVORECIDO", 314, 1, T::Texto),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// CONTA_FAVORECIDO is fixed zeros, so the control value must also count the account as zeros;
// Acrescenta does so for modality 04.
constexpr CampoFixo k04[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 17, T::Brancos),
    Campo("COMPLEMENTO_CEP", 30, 3, T::Numero),
    Campo("BANCO_FAVORECIDO", 33, 4, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 37, 4, T::Numero),
    Campo("CONTA_FAVORECIDO", 41, 10, T::Zeros),
    KAPRO_OPERACAO_UNIBANCO,
    Campo("SEU_NUMERO", 68, 15, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_FAVORECIDO"),
    Campo("ENDERECO", 125, 30, T::Texto),
    Campo("CIDADE", 155, 15, T::Texto),
    Campo("UF", 170, 2, T::Texto),
    Campo("CEP", 172, 5, T::Numero),
    Campo("BRANCOS_2", 177, 43, T::Brancos),
    Campo("NUMERO_TITULO", 220, 15, T::Texto),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("BRANCOS_3", 237, 11, T::Brancos),
    Campo("ZEROS_2", 248, 11, T::Zeros),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_4", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("TIPO_INSCRICAO", 281, 2, T::Numero),
    Campo("INSCRICAO", 283, 14, T::Numero),
    Campo("BRANCOS_5", 297, 18, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Positions 51-136 of the tax details 05 and 06.
#define KAPRO_TRIBUTO_UNIBANCO                                                                \
  KAPRO_OPERACAO_UNIBANCO, Campo("TIPO_CONTRIBUINTE", 68, 1, T::Numero),                      \
      Campo("ID_CONTRIBUINTE", 69, 14, T::Numero), KAPRO_DATAS_UNIBANCO("NOME_CONTRIBUINTE"), \
      Campo("RECEITA", 125, 4, T::Texto)

// RECEITA_BRUTA and PERCENTUAL fill 33-50, where payee details have bank, agency and account.
// SEU_NUMERO moves to 248 and has 11 positions, not 15.
constexpr CampoFixo k05[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 20, T::Brancos),
    Campo("RECEITA_BRUTA", 33, 13, T::Numero),
    Campo("PERCENTUAL", 46, 5, T::Numero),
    KAPRO_TRIBUTO_UNIBANCO,
    Campo("EXERCICIO", 129, 8, T::Numero),
    Campo("VALOR_PRINCIPAL", 137, 13, T::Numero),
    Campo("MULTA", 150, 13, T::Numero),
    Campo("MORA", 163, 13, T::Numero),
    Campo("BRANCOS_2", 176, 59, T::Brancos),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("UM", 237, 1, T::Constante, "1"),
    Campo("BRANCOS_3", 238, 10, T::Brancos),
    Campo("SEU_NUMERO", 248, 11, T::Numero),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_4", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("BRANCOS_5", 281, 34, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// The reference takes 33-49 and a blank closes position 50. VENCIMENTO has 8 positions against 6
// in 03 and 31, hence its different date format in Acrescenta.
constexpr CampoFixo k06[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 20, T::Brancos),
    Campo("REFERENCIA", 33, 17, T::Numero),
    Campo("BRANCO", 50, 1, T::Brancos),
    KAPRO_TRIBUTO_UNIBANCO,
    Campo("EXERCICIO", 129, 8, T::Numero),
    Campo("VALOR_PRINCIPAL", 137, 13, T::Numero),
    Campo("MULTA", 150, 13, T::Numero),
    Campo("MORA", 163, 13, T::Numero),
    Campo("BRANCOS_2", 176, 59, T::Brancos),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("UM", 237, 1, T::Constante, "1"),
    Campo("BRANCOS_3", 238, 2, T::Brancos),
    Campo("VENCIMENTO", 240, 8, T::Numero),
    Campo("SEU_NUMERO", 248, 11, T::Numero),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_4", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("BRANCOS_5", 281, 34, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// EXERCICIO is 6 positions wide here and 8 in 05 and 06; Acrescenta cuts the text to suit.
constexpr CampoFixo k07[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 38, T::Brancos),
    KAPRO_OPERACAO_UNIBANCO,
    Campo("TIPO_CONTRIBUINTE", 68, 1, T::Numero),
    Campo("ID_CONTRIBUINTE", 69, 14, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_CONTRIBUINTE"),
    Campo("RECEITA", 125, 4, T::Texto),
    Campo("EXERCICIO", 129, 6, T::Numero),
    Campo("VALOR_BRUTO", 135, 13, T::Numero),
    Campo("DESCONTO", 148, 13, T::Numero),
    Campo("ACRESCIMOS", 161, 13, T::Numero),
    Campo("BRANCOS_2", 174, 61, T::Brancos),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("DOIS", 237, 1, T::Constante, "2"),
    Campo("BRANCOS_3", 238, 10, T::Brancos),
    Campo("SEU_NUMERO", 248, 11, T::Numero),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_4", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("BRANCOS_5", 281, 34, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Stands apart from the other details: record type "1", the company account three times over, and
// no CONTROLE field, which is why Acrescenta computes no control value for modality 30.
constexpr CampoFixo k30[] = {
    KAPRO_CONTA_UNIBANCO("1"),
    Campo("AGENCIA_2", 13, 4, T::Numero),
    Campo("CONTA_2", 17, 6, T::Numero),
    Campo("DV_CONTA_2", 23, 1, T::Numero),
    Campo("AGENCIA_3", 24, 4, T::Numero),
    Campo("CONTA_3", 28, 6, T::Numero),
    Campo("DV_CONTA_3", 34, 1, T::Numero),
    Campo("CONSTANTE_01", 35, 2, T::Constante, "01"),
    Campo("BRANCOS_1", 37, 7, T::Brancos),
    Campo("SEU_NUMERO", 44, 25, T::Numero),
    Campo("CONSTANTE_14", 69, 2, T::Constante, "14"),
    Campo("CONSTANTE_01B", 71, 2, T::Constante, "01"),
    Campo("NOSSO_NUMERO", 73, 11, T::Numero),
    Campo("DATA_PAGAMENTO", 84, 6, T::Numero),
    Campo("VALOR_DOCUMENTO", 90, 13, T::Numero),
    Campo("MORA", 103, 13, T::Numero),
    Campo("ZEROS", 116, 13, T::Zeros),
    Campo("DESCONTO", 129, 13, T::Numero),
    Campo("VALOR_PAGAMENTO", 142, 13, T::Numero),
    Campo("ACRESCIMOS", 155, 13, T::Numero),
    Campo("BRANCOS_2", 168, 147, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Agency and account of the payee sit at 281-300 and are wider than elsewhere, 5 and 15 positions,
// while 37-50 stay blank. The control value counts those blanks as zeros.
constexpr CampoFixo k31[] = {
    KAPRO_CONTA_UNIBANCO("2"),
    Campo("BRANCOS_1", 13, 20, T::Brancos),
    Campo("BANCO_FAVORECIDO", 33, 4, T::Numero),
    Campo("BRANCOS_2", 37, 14, T::Brancos),
    KAPRO_OPERACAO_UNIBANCO,
    Campo("SEU_NUMERO", 68, 15, T::Numero),
    KAPRO_DATAS_UNIBANCO("NOME_FAVORECIDO"),
    Campo("CODIGO_BARRAS", 125, 44, T::Codigo),
    Campo("BRANCOS_3", 169, 28, T::Brancos),
    Campo("NOSSO_NUMERO", 197, 20, T::Codigo),
    Campo("BRANCOS_4", 217, 3, T::Brancos),
    Campo("NUMERO_TITULO", 220, 15, T::Texto),
    KAPRO_CONTROLE_UNIBANCO,
    Campo("BRANCOS_5", 237, 5, T::Brancos),
    Campo("VENCIMENTO", 242, 6, T::Numero),
    Campo("ZEROS_2", 248, 11, T::Zeros),
    KAPRO_FIM_UNIBANCO,
    Campo("BRANCOS_6", 261, 2, T::Brancos),
    Campo("CONTROLE", 263, 18, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 281, 5, T::Numero),
    Campo("CONTA_FAVORECIDO", 286, 15, T::Numero),
    Campo("BRANCOS_7", 301, 14, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// QTDE_REGISTROS and NUMERO_SEQUENCIAL receive the same number in Fecha, since the trailer is the
// last line and its position equals the line count.
constexpr CampoFixo kTrailer[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "9"), Campo("QTDE_PAGAMENTOS", 2, 6, T::Numero),
    Campo("VALOR_TOTAL", 8, 13, T::Numero),          Campo("QTDE_REGISTROS", 21, 6, T::Numero),
    Campo("BRANCOS", 27, 288, T::Brancos),           Campo("NUMERO_SEQUENCIAL", 315, 6, T::Numero),
};

// Every table here covers positions 1 to 320 without a gap, each field starting where the one
// before it ends. A changed width has to be made up for in the same table.
const LayoutFixo kHeaderUnibanco{"HEADER_UNIBANCO", 320, kHeader};
const LayoutFixo k01Unibanco{"DETALHE_01_UNIBANCO", 320, k01};
const LayoutFixo k02Unibanco{"DETALHE_02_UNIBANCO", 320, k02};
const LayoutFixo k03Unibanco{"DETALHE_03_UNIBANCO", 320, k03};
const LayoutFixo k04Unibanco{"DETALHE_04_UNIBANCO", 320, k04};
const LayoutFixo k05Unibanco{"DETALHE_05_UNIBANCO", 320, k05};
const LayoutFixo k06Unibanco{"DETALHE_06_UNIBANCO", 320, k06};
const LayoutFixo k07Unibanco{"DETALHE_07_UNIBANCO", 320, k07};
const LayoutFixo k30Unibanco{"DETALHE_30_UNIBANCO", 320, k30};
const LayoutFixo k31Unibanco{"DETALHE_31_UNIBANCO", 320, k31};
const LayoutFixo kTrailerUnibanco{"TRAILER_UNIBANCO", 320, kTrailer};

const RegistroLayoutsPagamento kRegistro{
    &kHeaderUnibanco, &k01Unibanco, &k02Unibanco, &k03Unibanco, &k04Unibanco,     &k05Unibanco,
    &k06Unibanco,     &k07Unibanco, &k30Unibanco, &k31Unibanco, &kTrailerUnibanco};

// Finds the table of a modality by a plain search through nine entries and returns null for any
// other code. Verifica uses the null as a test, whereas Acrescenta dereferences the result, so
// only a code listed here may reach Acrescenta.
const LayoutFixo* LayoutDetalhe(std::string_view modalidade) {
  static const std::pair<std::string_view, const LayoutFixo*> kLayouts[] = {
      {"01", &k01Unibanco}, {"02", &k02Unibanco}, {"03", &k03Unibanco},
      {"04", &k04Unibanco}, {"05", &k05Unibanco}, {"06", &k06Unibanco},
      {"07", &k07Unibanco}, {"30", &k30Unibanco}, {"31", &k31Unibanco}};
  for (const auto& [codigo, layout] : kLayouts) {
    if (codigo == modalidade) return layout;
  }
  return nullptr;
}

// Drops the century from an eight-digit date: 25 March 2024 is "25032024", and positions 0-3 plus
// 6-7 give "250324".
std::string DDMMAA(TDateTime data) {
  const std::string d = DataDDMMAAAA(data);
  return d.substr(0, 4) + d.substr(6, 2);
}

// Keeps the file under construction between calls. Prepara must run before the first payment and
// again before any further file, because Fecha moves the lines out of the object.
class LeiauteUnibanco : public LeiautePagamento {
 public:
  void Prepara(ExecucaoPagamento& e) override {
    // The clock is read once, from the database, so the header, the details and the lateness
    // calculation all use the same moment.
    agora_ = e.Base.SysDate();
    dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
    // Starting from empty lines and zero totals keeps a second run on the same object from
    // continuing the numbering and sums of the first.
    linhas_.clear();
    centavos_ = 0;
    quantidade_.clear();
    // The account parts are cut to the widths they have in the tables, 4, 6 and 1, once here for
    // the header and for the details that repeat them.
    agencia_ = Primeiros(e.Parametro("CODIGO_AGENCIA").AsString(), 4);
    conta_ = Primeiros(e.Parametro("NUMERO_CONTA").AsString(), 6);
    digito_ = Primeiros(e.Parametro("DIGITO_CONTA").AsString(), 1);
    RegistroFixo header(kHeaderUnibanco);
    header.Set("AGENCIA", agencia_);
    header.Set("CONTA", conta_);
    header.Set("DV_CONTA", digito_);
    header.Set("NOME_EMPRESA", TextoNome(e.Parametro("RAZAO_SOCIAL_EMPRESA").AsString()));
    header.Set("DATA_GERACAO", DDMMAA(agora_));
    linhas_.push_back(header.Monta({}));
  }

  // Fixes the order of the lines, and with it the sequential number each payment gets.
  std::string Ordem() const override { return "V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO"; }
  bool ArquivoSemPagamentos() const override { return false; }

  void Verifica(ExecucaoPagamento&, const ConsultaPagamento& p, const Problema& problema) override;
  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;

  std::vector<std::string> Fecha(ExecucaoPagamento& e) override {
    RegistroFixo trailer(kTrailerUnibanco);
    // Counts the trailer before it is added. With three payments the list holds four lines, header
    // included, so both trailer fields say 5; taken after the push_back the number would be one
    // too high.
    const std::string registros = std::to_string(linhas_.size() + 1);
    trailer.Set("QTDE_PAGAMENTOS", Primeiros(quantidade_, 6));
    trailer.Set("VALOR_TOTAL", std::to_string(centavos_));
    trailer.Set("QTDE_REGISTROS", registros);
    trailer.Set("NUMERO_SEQUENCIAL", registros);
    linhas_.push_back(trailer.Monta({}));
    // The header and the trailer are control records; the checker adds them to the details.
    e.Senha.QtdeRegistrosControle += 2;
    e.QtdeTitulosRemessa += 2;
    // Moving avoids copying the lines but leaves the member in an unspecified state until Prepara
    // clears it.
    return std::move(linhas_);
  }

 private:
  TDateTime agora_, dataPagamento_;
  std::vector<std::string> linhas_;
  int64_t centavos_ = 0;  // the item amounts written
  // quantidade_ is the payment count as the query gives it, not a count kept here; it stays empty
  // if no payment is added.
  std::string quantidade_, agencia_, conta_, digito_;
};

// Reports through the callback and carries on, so one payment can collect several messages in a
// single pass.
void LeiauteUnibanco::Verifica(ExecucaoPagamento&, const ConsultaPagamento& p,
                               const Problema& problema) {
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  // A modality without a layout would write no line.
  if (!modalidade.empty() && !LayoutDetalhe(modalidade))
    problema("Modalidade de pagamento " + modalidade + " não é enviada no arquivo Unibanco!");
  // The checks below concern payee and boleto data and apply to rows of type D alone; the modality
  // test above applies to both kinds.
  if (p.Texto("TIPO") != "D") return;
  const std::string descricao = p.Texto("DESCRICAO_MODALIDADE");
  const std::string unibanco =
      "Para esta modalidade " + descricao + " o banco do favorecido deve ser 409-Unibanco!";
  // Compared as a number, so leading zeros in the bank code make no difference.
  const bool banco409 = p.Numero("CODIGO_BANCO_FORNECEDOR") == 409;
  const auto vazio = [&](std::string_view coluna) { return p.Aparado(coluna).empty(); };
  // A lone dot counts as not filled in, so a placeholder typed to get past a mandatory field is
  // reported too.
  const auto vazioOuPonto = [&](std::string_view coluna) {
    return vazio(coluna) || p.Aparado(coluna) == ".";
  };
  if (modalidade == "02") {
    if (!banco409) problema(unibanco);
    const double camara = p.Numero("CODIGO_COMPENSACAO");
    // Modality 02 accepts only the clearing codes 5 and 7. The first character of the same column
    // later becomes CAMARA and the multiplier of the control value.
    if (camara != 5 && camara != 7)
      problema("Para esta modalidade " + descricao +
               " deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!");
  }
  if (modalidade == "03") {
    if (!banco409) problema(unibanco);
    if (vazioOuPonto("NUMERO_TITULO_BANCO"))
      problema(
          "É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos "
          "à pagar!");
  }
  if (modalidade == "04" && !banco409) problema(unibanco);
  if (Em(modalidade, {"30", "31"}) && vazioOuPonto("NOSSO_NUMERO"))
    problema("É necessário informar o \"Nosso Número\" na modalidade de pagamento!");
  if (modalidade == "30") {
    // A free field that begins with 5 marks a boleto that modality 30 must not pay; the message
    // directs the user to the other one.
    if (Caractere(p.Aparado("CAMPO_LIVRE"), 0) == "5")
      problema(
          "Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma "
          "cobrança sem registro!");
    if (p.Texto("CAMPO_LIVRE").empty())
      problema("É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!");
  }
  if (modalidade == "31") {
    // These columns are the pieces Acrescenta joins into the bar code of modality 31. Only
    // emptiness is tested, and each missing piece gets its own message.
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"CODIGO_BANCO_FORNECEDOR", "Código Banco Favorecido"},
        {"DIGITO_CODIGO_BARRA", "Dígito do Código de Barra"},
        {"FATOR_VENCIMENTO", "Fator de Vencimento"},
        {"CAMPO_LIVRE", "Campo Livre"},
        {"VALOR_DOCUMENTO", "Valor Documento"}};
    for (const auto& [coluna, nome] : obrigatorios) {
      if (vazio(coluna))
        problema(std::string("É necessário informar o \"") + nome +
                 "\" na modalidade de pagamento!");
    }
  }
}

// Turns one payment into one line. Values are offered to the record by field name whatever the
// modality, with widths adjusted where tables differ; then come the control value and the
// sequential number, and last the totals.
void LeiauteUnibanco::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  const ValoresPagamento v = ValoresAtraso(p, dataPagamento_, agora_);
  // Takes the additions out of the paid amount and puts the deduction back: 210.00 paid with 15.00
  // of additions and 5.00 of deduction gives 200.00. This item amount, not the paid one, is what
  // VALOR_PAGAMENTO, the control value and the trailer total use.
  const double item = v.valor - v.acrescimos + v.desconto;
  const std::string valor = Centavos(item);
  RegistroFixo r(*LayoutDetalhe(modalidade));
  // The names below are those of all nine tables together, so the code relies on Poe passing over
  // a field the chosen layout lacks. AGENCIA_2, for one, exists only in the table of modality 30.
  const auto poe = [&](std::string_view campo, std::string_view texto) { Poe(r, campo, texto); };
  for (const char* sufixo : {"", "_2", "_3"}) {
    poe(std::string("AGENCIA") + sufixo, agencia_);
    poe(std::string("CONTA") + sufixo, conta_);
    poe(std::string("DV_CONTA") + sufixo, digito_);
  }
  const std::string banco = p.Aparado("CODIGO_BANCO_FORNECEDOR");
  const std::string cep = CEPSemMascara(p.Texto("CEP_FORNECEDOR"));
  const std::string digito = p.Aparado("DIGITO_CONTA_CORRENTE");
  const std::string seq = p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO");
  // Needs a postal code of at least five characters, since substr throws beyond the end.
  // "01310100" gives "100" here and "01310" for CEP.
  poe("COMPLEMENTO_CEP", cep.substr(5, 3));
  poe("BANCO_FAVORECIDO", modalidade == "31" ? banco : Primeiros(banco, 4));
  // The cut follows the tables: 5 positions in 31, 4 in the others that have the field.
  poe("AGENCIA_FAVORECIDO",
      Primeiros(p.Texto("CODIGO_AGENCIA_FORNECEDOR"), modalidade == "31" ? 5 : 4));
  const std::string conta = p.Texto("CONTA_CORRENTE");
  // A two-character check digit of modality 01: its first character closes the account, its
  // second is the digit.
  const bool digitoDuplo = modalidade == "01" && digito.size() >= 2;
  const std::string contaFavorecido = digitoDuplo
                                          ? ZerosEsquerda(Primeiros(conta, 9), 9) + digito[0]
                                          : Primeiros(conta, modalidade == "31" ? 15 : 10);
  poe("CONTA_FAVORECIDO", contaFavorecido);
  poe("DV_CONTA_FAVORECIDO", TextoNome(Caractere(digito, digitoDuplo ? 1 : 0)));
  // Padding makes an empty clearing code "0". As the code multiplies the control value, that value
  // is then all zeros.
  const std::string operacao = ZerosEsquerda(Caractere(p.Texto("CODIGO_COMPENSACAO"), 0), 1);
  const std::string finalidade = Caractere(p.Texto("FINALIDADE_DOC"), 0);
  poe("CAMARA", operacao);
  poe("FINALIDADE", finalidade);
  poe("VALOR_PAGAMENTO", valor);
  // The field has 15 or 25 positions in the modalities named here and 11 in 05, 06 and 07, where
  // the number is cut to its first 11 characters.
  poe("SEU_NUMERO", modalidade == "30" || modalidade == "01" || modalidade == "02" ||
                            modalidade == "03" || modalidade == "04" || modalidade == "31"
                        ? seq
                        : Primeiros(seq, 11));
  poe("SEU_NUMERO_2", Primeiros(seq, 20));
  poe("DATA_GERACAO", DDMMAA(agora_));
  poe("DATA_PAGAMENTO", DDMMAA(dataPagamento_));
  poe("NOME_FAVORECIDO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
  poe("NOME_CONTRIBUINTE", TextoNome(p.Texto("NOME_CONTRIBUINTE")));
  poe("ENDERECO", TextoNome(p.Texto("ENDERECO_FORNECEDOR")));
  poe("CIDADE", TextoNome(p.Texto("CIDADE_FORNECEDOR")));
  poe("UF", TextoNome(p.Texto("UF_FORNECEDOR")));
  poe("CEP", cep.substr(0, 5));
  poe("CEP_2", cep.substr(0, 5));
  // The fixed word and its space use 8 of the 20 positions, which leaves 12 for the bank's name.
  poe("AGENCIA_BANCO", "AGENCIA " + TextoNome(p.Texto("NOME_BANCO_FORNECEDOR")));
  poe("NUMERO_TITULO", TextoNome(p.Texto("NUMERO_TITULO")));
  poe("NUMERO_TITULO_BANCO",
      Primeiros(SoNumeros(RemoveAcentos(p.Texto("NUMERO_TITULO_BANCO"))), 15));
  poe("CARTEIRA", banco == "409" ? "77445" : "77500");
  // Anything other than "F", an empty type included, is sent as "02".
  poe("TIPO_INSCRICAO", p.Texto("TIPO_PESSOA_FAVORECIDO") == "F" ? "01" : "02");
  poe("INSCRICAO", Primeiros(SoNumeros(p.Texto("CNPJ_FAVORECIDO")), 14));
  poe("DV_AGENCIA_FAVORECIDO", TextoNome(Caractere(p.Texto("DIGITO_AGENCIA_FORNECEDOR"), 0)));
  static const std::pair<std::string_view, std::string_view> kFinalidades[] = {
      {"1", "00610"}, {"2", "00636"}, {"3", "00617"}, {"4", "00606"}};
  std::string doc;
  // Translates the one-digit purpose into the five-digit code of the record, so "3" gives "00617".
  // A purpose outside the table leaves the text empty.
  for (const auto& [codigo, texto] : kFinalidades) {
    if (codigo == p.Aparado("FINALIDADE_DOC")) doc = texto;
  }
  poe("FINALIDADE_DOC", doc);
  // Taxes.
  const std::string tipo = p.Aparado("TIPO_CONTRIBUINTE");
  // For modality 06 the record's codes run opposite to the column's: "1" is sent as "2" and "2" as
  // "1", anything else as "0". Modality 05 always sends "2", and 07 takes the first character of
  // the document type.
  poe("TIPO_CONTRIBUINTE", modalidade == "05"   ? "2"
                           : modalidade == "07" ? Caractere(p.Texto("TIPO_DOCUMENTO"), 0)
                           : tipo == "1"        ? "2"
                           : tipo == "2"        ? "1"
                                                : "0");
  poe("ID_CONTRIBUINTE", Primeiros(SoNumeros(p.Texto("ID_CONTRIBUINTE")), 14));
  poe("RECEITA", Primeiros(p.Texto("CODIGO_RECEITA_TRIBUTO"), 4));
  poe("EXERCICIO", Primeiros(p.Texto("EXERCICIO"), modalidade == "07" ? 6 : 8));
  poe("VALOR_PRINCIPAL", valor);
  poe("MULTA", Centavos(p.Numero("MULTA")));
  poe("MORA", Centavos(p.Numero("VALOR_MORA")));
  poe("VALOR_BRUTO", Centavos(v.valor));
  poe("DESCONTO", Centavos(v.desconto));
  poe("ACRESCIMOS", Centavos(v.acrescimos));
  poe("REFERENCIA", Primeiros(p.Texto("NUMERO_REFERENCIA_TRIBUTO"), 17));
  if (modalidade == "05") {
    const double receita = p.Numero("VALOR_RECEITA_BRUTA_ACUMULADA");
    // Guards the division below. It throws before the line is added, so the file and its totals
    // stay as they were.
    if (receita == 0)
      throw ECampoRegistro("Título " + v.titulo +
                           ": sem VALOR_RECEITA_BRUTA_ACUMULADA para o PERCENTUAL");
    poe("RECEITA_BRUTA", Centavos(receita));
    // Share of the revenue in hundredths of a percent: 60.00 over 1,500.00 is 0.04, sent as "400".
    // nearbyint settles halves by the current rounding mode, to even by default, and llround only
    // converts the result.
    poe("PERCENTUAL", std::to_string(std::llround(std::nearbyint(item / receita * 10000))));
  }
  const TDateTime vencimento = p.Data("DATA_VENCIMENTO_SEM_FORMATO");
  // For 5 February 2024 modality 06 gets "20240205" in its 8 positions, and 31 gets "050224" in
  // its 6. Modality 03 uses the original due date, not the current one.
  poe("VENCIMENTO", modalidade == "06"   ? FormatDateTime("yyyymmdd", vencimento)
                    : modalidade == "03" ? DDMMAA(p.Data("DATA_VENCIMENTO_ORIGINAL"))
                                         : DDMMAA(vencimento));
  // Boletos.
  poe("NOSSO_NUMERO", Primeiros(p.Texto("NOSSO_NUMERO"), modalidade == "30" ? 11 : 20));
  poe("VALOR_DOCUMENTO", Primeiros(Centavos(p.Numero("VALOR_DOCUMENTO")), 13));
  if (modalidade == "31") {
    std::string livre = TextoNome(p.Texto("CAMPO_LIVRE"));
    // Pads a short free field with spaces to 25 characters; max keeps resize from cutting a longer
    // one.
    livre.resize(std::max<size_t>(livre.size(), 25), ' ');
    // The pieces add up to the 44 positions of the field: 3 + 1 + 1 + 4 + 10 + 25. Bank 409, digit
    // 7, factor 1234 and 150.00 give "4099712340000015000", followed by the free field.
    poe("CODIGO_BARRAS", ZerosEsquerda(banco, 3) + "9" +
                             Caractere(p.Texto("DIGITO_CODIGO_BARRA"), 0) +
                             ZerosEsquerda(p.Aparado("FATOR_VENCIMENTO"), 4) +
                             ZerosEsquerda(Centavos(p.Numero("VALOR_DOCUMENTO")), 10) + livre);
  }
  // The control value, over the payee data the modality gives.
  if (modalidade != "30") {
    std::string favorecido;
    // Each branch yields 18 digits, here 4 of bank, 4 of agency and 10 of account, matching
    // positions 33-50 of the line.
    if (Em(modalidade, {"01", "02", "03", "04"})) {
      favorecido = ZerosEsquerda(Primeiros(banco, 4), 4) +
                   ZerosEsquerda(Primeiros(p.Texto("CODIGO_AGENCIA_FORNECEDOR"), 4), 4) +
                   ZerosEsquerda(modalidade == "04" ? "" : contaFavorecido, 10);
    } else if (modalidade == "06") {
      // The 17 digits of the reference plus a zero for the blank at position 50. The text is not
      // stripped of other characters first, so a letter or a separator in it makes
      // ValorControleUnibanco throw.
      favorecido = ZerosEsquerda(Primeiros(p.Texto("NUMERO_REFERENCIA_TRIBUTO"), 17), 17) + "0";
    } else if (modalidade == "31") {
      favorecido = ZerosEsquerda(banco, 4) + std::string(14, '0');
    } else {
      // Modalities 05 and 07 enter the sum with no payee data, so their value depends on amount
      // and operation only.
      favorecido = std::string(18, '0');
    }
    poe("CONTROLE", ValorControleUnibanco(favorecido, ZerosEsquerda(valor, 13), operacao));
  }
  // Must be read before the push_back below: the list does not yet hold this line, so its size
  // plus one is the line's own position.
  poe("NUMERO_SEQUENCIAL", std::to_string(linhas_.size() + 1));
  // The line is assembled before anything is stored, so an exception up to this point leaves the
  // lines and totals without a trace of the payment.
  linhas_.push_back(r.Monta(v.titulo));
  // Each payment overwrites the count, so the trailer shows what the last row said.
  quantidade_ = p.Aparado("QTD_PAGAMENTOS");
  centavos_ += std::stoll(valor);
  // The caller's total adds the paid amount, additions included, while centavos_ above adds the
  // item amount; the two differ whenever a payment has additions or deductions.
  e.Senha.ValorTotalArquivo += v.valor;
  e.Senha.QtdeRegistrosArquivo += 1;
  e.QtdeTitulosRemessa += 1;
}

}  // namespace

// Adds the 18 payee digits and the amount in cents, multiplies by the operation digit and keeps
// the last 18 digits, zero-padded. Payee 040900010000000123 with 150.00 and operation 5: adding
// 15000 gives 40900010000015123, and times 5 gives "204500050000075615". Callers must keep to 18,
// 13 and 1 digits, on which the overflow bound below rests.
std::string ValorControleUnibanco(std::string_view favorecido, std::string_view centavos,
                                  std::string_view operacao) {
  // 18 digits plus 13, times one digit, stays below 2^64.
  const auto numero = [](std::string_view texto) {
    uint64_t n = 0;
    for (char c : texto) {
      // A character that is not a digit is refused, not skipped, since skipping it would give a
      // wrong but plausible check number. An empty text counts as zero.
      if (c < '0' || c > '9') throw NaoEInteiro(std::string(texto));
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
  };
  const uint64_t resultado = (numero(favorecido) + numero(centavos)) * numero(operacao);
  // The product can reach 19 digits; the remainder drops the leading one so that the result fits
  // the field.
  return ZerosEsquerda(std::to_string(resultado % 1000000000000000000ULL), 18);
}

// Envio, the pointer it points to, and Senha are all dereferenced here and must not be null.
void GeraPagamentoEletronicoUnibanco(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteUnibanco leiaute;
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
