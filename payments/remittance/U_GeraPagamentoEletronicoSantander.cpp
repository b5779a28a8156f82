/*
 * Builds Santander's 240-position payment file by giving the shared CNAB 240 generator this bank's
 * answers. The tables fix the position, width and type of the fields; LeiauteSantander240 picks
 * the records of a payment modality in Registros, the table of a record in Layout, and the bank's
 * own values in Completa. The entry point creates the layout object and hands it to
 * GeraPagamento240, which works through the virtual methods. The class has no fields of its own:
 * dates and parameters come from its base. Registros, Layout and VersaoLote branch on the same
 * two-character modality codes and have to stay in agreement.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"

#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

using T = TipoCampo;
using R = Registro240;

// Positions 18-102 of the file and batch headers.
#define KAPRO_EMPRESA_SANTANDER                                                      \
  Campo("TIPO_INSCRICAO", 18, 1, T::Numero), Campo("INSCRICAO", 19, 14, T::Numero),  \
      Campo("CONVENIO", 33, 20, T::Numero), Campo("AGENCIA", 53, 5, T::Numero),      \
      Campo("DV_AGENCIA", 58, 1, T::Codigo), Campo("CONTA", 59, 12, T::Numero),      \
      Campo("DV_CONTA", 71, 1, T::Codigo), Campo("BRANCO_CONTA", 72, 1, T::Brancos), \
      Campo("NOME_EMPRESA", 73, 30, T::Texto)

// Fields run back to back: each starts where the one before it ends, and the last one closes
// position 240. BRANCOS_3 starts at 172 and takes 69 positions, and 172 + 69 - 1 = 240. Widening a
// field means moving the ones after it, including the company block at 18-102 that the batch
// header shares.
constexpr CampoFixo kHeaderArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE_ARQUIVO", 4, 4, T::Constante, "0000"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "0"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    KAPRO_EMPRESA_SANTANDER,
    Campo("NOME_BANCO", 103, 30, T::Texto),
    Campo("BRANCOS_2", 133, 10, T::Brancos),
    Campo("CODIGO_REMESSA", 143, 1, T::Constante, "1"),
    Campo("DATA_GERACAO", 144, 8, T::Numero),
    Campo("HORA_GERACAO", 152, 6, T::Numero),
    Campo("NUMERO_REMESSA", 158, 6, T::Numero),
    Campo("VERSAO_LAYOUT", 164, 3, T::Constante, "060"),
    Campo("DENSIDADE", 167, 5, T::Zeros),
    Campo("BRANCOS_3", 172, 69, T::Brancos),
};

// The company block keeps the positions it has in the file header, which lets Completa fill the
// check digits of both headers in one branch. NUMERO goes out as zeros and COMPLEMENTO as blanks,
// so ENDERECO is the only one of the three that carries data.
constexpr CampoFixo kHeaderLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "1"),
    Campo("OPERACAO", 9, 1, T::Constante, "C"),
    Campo("TIPO_SERVICO", 10, 2, T::Numero),
    Campo("FORMA_LANCAMENTO", 12, 2, T::Numero),
    Campo("VERSAO_LAYOUT_LOTE", 14, 3, T::Numero),
    Campo("BRANCO", 17, 1, T::Brancos),
    KAPRO_EMPRESA_SANTANDER,
    Campo("MENSAGEM", 103, 40, T::Brancos),
    Campo("ENDERECO", 143, 30, T::Texto),
    Campo("NUMERO", 173, 5, T::Zeros),
    Campo("COMPLEMENTO", 178, 15, T::Brancos),
    Campo("CIDADE", 193, 20, T::Texto),
    Campo("CEP", 213, 5, T::Numero),
    Campo("COMPLEMENTO_CEP", 218, 3, T::Numero),
    Campo("UF", 221, 2, T::Texto),
    Campo("BRANCOS", 223, 18, T::Brancos),
};

// DATA_REAL is sent as zeros, but VALOR_REAL is not: Completa writes the paid amount there.
constexpr CampoFixo kA[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CAMARA", 18, 3, T::Numero),
    Campo("BANCO_FAVORECIDO", 21, 3, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 24, 5, T::Numero),
    Campo("DV_AGENCIA_FAVORECIDO", 29, 1, T::Brancos),
    Campo("CONTA_FAVORECIDO", 30, 12, T::Numero),
    Campo("DV_CONTA_FAVORECIDO", 42, 1, T::Codigo),
    Campo("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1, T::Codigo),
    Campo("NOME_FAVORECIDO", 44, 30, T::Texto),
    Campo("SEU_NUMERO", 74, 20, T::Codigo),
    Campo("DATA_PAGAMENTO", 94, 8, T::Numero),
    Campo("MOEDA", 102, 3, T::Constante, "BRL"),
    Campo("QUANTIDADE_MOEDA", 105, 15, T::Zeros),
    Campo("VALOR_PAGAMENTO", 120, 15, T::Numero),
    Campo("NOSSO_NUMERO", 135, 20, T::Numero),
    Campo("DATA_REAL", 155, 8, T::Zeros),
    Campo("VALOR_REAL", 163, 15, T::Numero),
    Campo("OBSERVACAO", 178, 40, T::Texto),
    Campo("BRANCOS", 218, 12, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Serves credits after segment A and taxes after segment N. Positions 15-17 are blank here, where
// the other segments of this file carry KAPRO_MOVIMENTO_INCLUSAO.
constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("BRANCOS_1", 15, 3, T::Brancos),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 14, T::Numero),
    Campo("LOGRADOURO", 33, 30, T::Texto),
    Campo("NUMERO_COMPLEMENTO", 63, 20, T::Brancos),
    Campo("BAIRRO", 83, 15, T::Texto),
    Campo("CIDADE", 98, 20, T::Texto),
    Campo("CEP_COMPLETO", 118, 8, T::Numero),
    Campo("UF", 126, 2, T::Texto),
    Campo("VENCIMENTO", 128, 8, T::Numero),
    Campo("VALOR_DOCUMENTO", 136, 15, T::Numero),
    Campo("ABATIMENTO", 151, 15, T::Numero),
    Campo("DESCONTO", 166, 15, T::Numero),
    Campo("MORA", 181, 15, T::Numero),
    Campo("MULTA", 196, 15, T::Numero),
    Campo("HORA", 211, 4, T::Numero),
    Campo("BRANCOS_2", 215, 11, T::Brancos),
    Campo("CODIGO_UG", 226, 4, T::Constante, "0183"),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// CONVENIO has 9 positions here against 20 in the headers, so a code that fits the headers can
// still be too long for this segment. The OCT constant spells out its own trailing spaces to fill
// its field.
constexpr CampoFixo kI[] = {
    KAPRO_SEGMENTO_PAGAMENTO("I"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("BRANCOS_1", 18, 15, T::Brancos),
    Campo("NOME_EMPRESA", 33, 40, T::Texto),
    Campo("IDENTIFICACAO_OCT", 73, 40, T::Constante, "OCT identificada                        "),
    Campo("VALOR_DOCUMENTO", 113, 15, T::Numero),
    Campo("DATA_PAGAMENTO", 128, 8, T::Numero),
    Campo("SEU_NUMERO", 136, 20, T::Texto),
    Campo("IDENTIFICACAO_EMPRESA", 156, 20, T::Numero),
    Campo("CONVENIO", 176, 9, T::Numero),
    Campo("BRANCOS_2", 185, 56, T::Brancos),
};

// DESCONTO and ACRESCIMOS are fixed zeros, so a late or reduced payment can show only as a
// difference between VALOR_PAGAMENTO and the two document amounts.
constexpr CampoFixo kJ[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS_BOLETO", 18, 44, T::Numero),
    Campo("NOME_CEDENTE", 62, 30, T::Texto),
    Campo("VENCIMENTO", 92, 8, T::Numero),
    Campo("VALOR_TITULO", 100, 15, T::Numero),
    Campo("DESCONTO", 115, 15, T::Zeros),
    Campo("ACRESCIMOS", 130, 15, T::Zeros),
    Campo("DATA_PAGAMENTO", 145, 8, T::Numero),
    Campo("VALOR_PAGAMENTO", 153, 15, T::Numero),
    Campo("VALOR_DOCUMENTO", 168, 15, T::Numero),
    Campo("SEU_NUMERO", 183, 20, T::Texto),
    Campo("IDENTIFICACAO_EMPRESA", 203, 20, T::Numero),
    Campo("BRANCOS", 223, 18, T::Brancos),
};

// The bar code sits at 18-61 under the same name as in segment J, so one call in Completa serves
// both. There is a single amount and no place for additions or deductions.
constexpr CampoFixo kO[] = {
    KAPRO_SEGMENTO_PAGAMENTO("O"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS_BOLETO", 18, 44, T::Numero),
    Campo("NOME_CONTRIBUINTE", 62, 30, T::Texto),
    Campo("VENCIMENTO", 92, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 100, 8, T::Numero),
    Campo("VALOR_PAGAMENTO", 108, 15, T::Numero),
    Campo("SEU_NUMERO", 123, 20, T::Texto),
    Campo("IDENTIFICACAO_EMPRESA", 143, 20, T::Numero),
    Campo("BRANCOS", 163, 78, T::Brancos),
};

// Positions 1-134 of segment N.
#define KAPRO_N_SANTANDER                                                                          \
  KAPRO_SEGMENTO_PAGAMENTO("N"), KAPRO_MOVIMENTO_INCLUSAO, Campo("SEU_NUMERO", 18, 20, T::Texto),  \
      Campo("IDENTIFICACAO_EMPRESA", 38, 20, T::Numero),                                           \
      Campo("NOME_CONTRIBUINTE", 58, 30, T::Texto), Campo("DATA_PAGAMENTO", 88, 8, T::Numero),     \
      Campo("VALOR_TOTAL", 96, 15, T::Numero), Campo("RECEITA", 111, 6, T::Texto),                 \
      Campo("TIPO_CONTRIBUINTE", 117, 2, T::Numero), Campo("ID_CONTRIBUINTE", 119, 14, T::Numero), \
      Campo("CODIGO_TRIBUTO", 133, 2, T::Numero)

constexpr CampoFixo kNGps[] = {
    KAPRO_N_SANTANDER,
    Campo("EXERCICIO", 135, 6, T::Numero),
    Campo("VALOR_TRIBUTO", 141, 15, T::Numero),
    Campo("ACRESCIMOS", 156, 15, T::Numero),
    Campo("ATUALIZACAO", 171, 15, T::Zeros),
    Campo("BRANCOS", 186, 45, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// MULTA_ZERO has a name of its own, so a value written to MULTA cannot land in it; additions
// travel as one sum in ACRESCIMOS.
constexpr CampoFixo kNDarf[] = {
    KAPRO_N_SANTANDER,
    Campo("PERIODO", 135, 8, T::Numero),
    Campo("REFERENCIA", 143, 17, T::Numero),
    Campo("VALOR_PRINCIPAL", 160, 15, T::Numero),
    Campo("MULTA_ZERO", 175, 15, T::Zeros),
    Campo("ACRESCIMOS", 190, 15, T::Numero),
    Campo("VENCIMENTO", 205, 8, T::Numero),
    Campo("BRANCOS", 213, 18, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// The one segment N table with RECEITA_BRUTA and TAXA, which Completa works out for modality 18
// alone.
constexpr CampoFixo kNDarfSimples[] = {
    KAPRO_N_SANTANDER,
    Campo("PERIODO", 135, 8, T::Numero),
    Campo("RECEITA_BRUTA", 143, 15, T::Numero),
    Campo("TAXA", 158, 7, T::Numero),
    Campo("VALOR_PRINCIPAL", 165, 15, T::Numero),
    Campo("MULTA", 180, 15, T::Numero),
    Campo("MORA", 195, 15, T::Numero),
    Campo("BRANCOS", 210, 21, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// MORA and MULTA take 14 positions here, not the 15 they have in the DARF Simples table; with them
// the amounts end at 229, just before the blank at 230.
constexpr CampoFixo kNGare[] = {
    KAPRO_N_SANTANDER,
    Campo("VENCIMENTO", 135, 8, T::Numero),
    Campo("INSCRICAO_ESTADUAL", 143, 12, T::Numero),
    Campo("DIVIDA_ATIVA", 155, 13, T::Numero),
    Campo("EXERCICIO", 168, 6, T::Numero),
    Campo("PARCELA", 174, 13, T::Numero),
    Campo("VALOR_PRINCIPAL", 187, 15, T::Numero),
    Campo("MORA", 202, 14, T::Numero),
    Campo("MULTA", 216, 14, T::Numero),
    Campo("BRANCO", 230, 1, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Positions 135-162 of the vehicle blocks.
#define KAPRO_VEICULO_SANTANDER                                                     \
  Campo("EXERCICIO", 135, 4, T::Numero), Campo("RENAVAM", 139, 9, T::Numero),       \
      Campo("UF_VEICULO", 148, 2, T::Texto), Campo("MUNICIPIO", 150, 5, T::Numero), \
      Campo("PLACA", 155, 7, T::Numero), Campo("COTA", 162, 1, T::Codigo)

constexpr CampoFixo kNVeiculo[] = {
    KAPRO_N_SANTANDER,
    KAPRO_VEICULO_SANTANDER,
    Campo("NOVO_RENAVAM", 163, 12, T::Numero),
    Campo("BRANCOS", 175, 56, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// The constant at 163 pushes NOVO_RENAVAM to 164, one position further than in kNVeiculo, so the
// two tables share the vehicle block but not what follows it.
constexpr CampoFixo kNLicenciamento[] = {
    KAPRO_N_SANTANDER,
    KAPRO_VEICULO_SANTANDER,
    Campo("LICENCIAMENTO", 163, 1, T::Constante, "1"),
    Campo("NOVO_RENAVAM", 164, 12, T::Numero),
    Campo("BRANCOS", 176, 55, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

const LayoutFixo kHeaderArquivoSantander{"HEADER_ARQUIVO_SANTANDER_240", 240, kHeaderArquivo};
const LayoutFixo kHeaderLoteSantander{"HEADER_LOTE_SANTANDER_240", 240, kHeaderLote};
const LayoutFixo kSegmentoASantander{"SEGMENTO_A_SANTANDER_240", 240, kA};
const LayoutFixo kSegmentoBSantander{"SEGMENTO_B_SANTANDER_240", 240, kB};
const LayoutFixo kSegmentoISantander{"SEGMENTO_I_SANTANDER_240", 240, kI};
const LayoutFixo kSegmentoJSantander{"SEGMENTO_J_SANTANDER_240", 240, kJ};
const LayoutFixo kSegmentoOSantander{"SEGMENTO_O_SANTANDER_240", 240, kO};
const LayoutFixo kSegmentoNGpsSantander{"SEGMENTO_N_GPS_SANTANDER_240", 240, kNGps};
const LayoutFixo kSegmentoNDarfSantander{"SEGMENTO_N_DARF_SANTANDER_240", 240, kNDarf};
const LayoutFixo kSegmentoNDarfSimplesSantander{"SEGMENTO_N_DARF_SIMPLES_SANTANDER_240", 240,
                                                kNDarfSimples};
const LayoutFixo kSegmentoNGareSantander{"SEGMENTO_N_GARE_SANTANDER_240", 240, kNGare};
const LayoutFixo kSegmentoNVeiculoSantander{"SEGMENTO_N_VEICULO_SANTANDER_240", 240, kNVeiculo};
const LayoutFixo kSegmentoNLicenciamentoSantander{"SEGMENTO_N_LICENCIAMENTO_SANTANDER_240", 240,
                                                  kNLicenciamento};

// Globals of one source file are initialised in the order they are defined. Below the layouts,
// this object receives the addresses of layouts that are already built; a new layout belongs above
// it and in this list.
const RegistroLayoutsPagamento kRegistro{&kHeaderArquivoSantander,
                                         &kHeaderLoteSantander,
                                         &kSegmentoASantander,
                                         &kSegmentoBSantander,
                                         &kSegmentoISantander,
                                         &kSegmentoJSantander,
                                         &kSegmentoOSantander,
                                         &kSegmentoNGpsSantander,
                                         &kSegmentoNDarfSantander,
                                         &kSegmentoNDarfSimplesSantander,
                                         &kSegmentoNGareSantander,
                                         &kSegmentoNVeiculoSantander,
                                         &kSegmentoNLicenciamentoSantander};

// Tells which modalities go out as segment N. VersaoLote and Registros both ask it, so a code
// added here gets version 010 and the records N and B at once. It also needs its own line under
// R::N in Layout, or it will be written with the vehicle table.
bool Tributo(std::string_view modalidade) {
  return Em(modalidade, {"16", "17", "18", "22", "23", "24", "25", "26", "27"});
}

// Holds no state between calls, so a result depends only on the arguments and on what the base
// class gives through Parametro, DataPagamento, Agora and the default Layout.
class LeiauteSantander240 : public LeiautePagamento240 {
 public:
  std::string Extensao() const override { return ".TXT"; }
  std::string Gerado() const override { return " gerado!"; }

 protected:
  bool ValidaCnpjCpf() const override { return true; }
  std::string Banco(const ExecucaoPagamento&) const override { return "033"; }
  std::string NomeBanco(const ExecucaoPagamento&) const override { return "Banco Santander"; }
  std::string VersaoLote(const ExecucaoPagamento&, std::string_view modalidade) const override {
    if (Em(modalidade, {"30", "31", "35"})) return "030";
    // The || binds tighter than the ?:, so this reads as (11 or a tax) ? 010 : 031. Credits end up
    // with 031, and so does a code that no branch knows.
    return modalidade == "11" || Tributo(modalidade) ? "010" : "031";
  }
  std::string ConvenioArquivo(const ExecucaoPagamento& e) const override {
    return e.Parametro("CODIGO_CONVENIO_SANTANDER").AsString();
  }
  std::string ConvenioLote(const ExecucaoPagamento& e) const override { return ConvenioArquivo(e); }
  // Lists the detail records of one payment in the order they are to appear in the file. For
  // example, modality 17 gives N then B, and 30 gives J then J52.
  std::vector<R> Registros(std::string_view modalidade) const override {
    if (Em(modalidade, {"01", "03", "05", "10", "20"})) return {R::A, R::B};
    if (modalidade == "11") return {R::O};
    if (Tributo(modalidade)) return {R::N, R::B};
    if (Em(modalidade, {"30", "31"})) return {R::J, R::J52};
    if (modalidade == "35") return {R::I};
    // An unknown modality yields no detail records at all, not an error.
    return {};
  }
  const LayoutFixo& Layout(R registro, std::string_view modalidade) const override {
    switch (registro) {
      case R::HeaderArquivo:
        return kHeaderArquivoSantander;
      case R::HeaderLote:
        return kHeaderLoteSantander;
      case R::A:
        return kSegmentoASantander;
      case R::B:
        return kSegmentoBSantander;
      case R::I:
        return kSegmentoISantander;
      case R::J:
        return kSegmentoJSantander;
      case R::O:
        return kSegmentoOSantander;
      case R::N:
        // Taxes share positions 1-134 and differ after them, so only here does the modality choose
        // the table. 17, 16, 18, 22 to 24 and 26 are picked by code; what remains of the tax
        // codes, 25 and 27, takes the vehicle table.
        if (modalidade == "17") return kSegmentoNGpsSantander;
        if (modalidade == "16") return kSegmentoNDarfSantander;
        if (modalidade == "18") return kSegmentoNDarfSimplesSantander;
        if (Em(modalidade, {"22", "23", "24"})) return kSegmentoNGareSantander;
        return modalidade == "26" ? kSegmentoNLicenciamentoSantander : kSegmentoNVeiculoSantander;
      case R::TrailerArquivo:
        return kTrailerArquivoSemContas240;
      default:
        // Records without a table of this bank, J52 among them, use the layout of the base class.
        return LeiautePagamento240::Layout(registro, modalidade);
    }
  }
  std::string Camara(const ConsultaPagamento& p, std::string_view) const override {
    return p.Aparado("CODIGO_COMPENSACAO");
  }
  bool PorItem() const override { return true; }
  // Completa calls this again for each detail record, so the amounts it derives rest on the same
  // payment date and clock as the base offers.
  ValoresPagamento Valores(const ConsultaPagamento& p) const override {
    return ValoresAtraso(p, DataPagamento(), Agora());
  }
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento& p,
                     const Problema& problema) override {
    VerificaServicoTitulo(p, problema);
  }
  void Completa(R registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override;
};

// Writes the values peculiar to this bank into a record. The header branch comes first because it
// needs only parameters; everything after the null test reads the payment row. The fields set
// before the switch are offered to whatever detail record comes in, and the switch adds those of
// one segment.
void LeiauteSantander240::Completa(R registro, RegistroFixo& r, std::string_view modalidade,
                                   const ConsultaPagamento* p) {
  if (registro == R::HeaderArquivo || registro == R::HeaderLote) {
    // Only the first character is kept, in upper case, so a digit "x" becomes "X". Padding to one
    // position turns an empty parameter into "0".
    Poe(r, "DV_AGENCIA",
        ZerosEsquerda(Maiusculas(Caractere(Parametro("DIGITO_AGENCIA").AsString(), 0)), 1));
    Poe(r, "DV_CONTA",
        ZerosEsquerda(Maiusculas(Caractere(Parametro("DIGITO_CONTA").AsString(), 0)), 1));
    return;
  }
  // Records that belong to no single payment come with a null pointer and have nothing more to
  // fill.
  if (!p) return;
  const ValoresPagamento v = Valores(*p);
  // The amount of the document: paid less the additions, plus the deductions.
  const std::string documento = Centavos(v.valor - v.acrescimos + v.desconto);
  const std::string identificacao = Parametro("IDENTIFICACAO_EMPRESA").AsString();
  // Segments A and B have no field of this name, so the call relies on Poe passing over a field
  // the layout lacks. The same goes for the bar code below.
  Poe(r, "IDENTIFICACAO_EMPRESA", identificacao);
  Poe(r, "CODIGO_BARRAS_BOLETO", Primeiros(p->Aparado("CODIGO_BARRA_BOLETO"), 44));
  switch (registro) {
    case R::A:
      Poe(r, "AGENCIA_FAVORECIDO", Primeiros(p->Aparado("CODIGO_AGENCIA_FORNECEDOR"), 5));
      Poe(r, "CONTA_FAVORECIDO", Primeiros(p->Aparado("CONTA_CORRENTE"), 12));
      Poe(r, "NOSSO_NUMERO", p->Aparado("NOSSO_NUMERO"));
      Poe(r, "VALOR_REAL", Centavos(v.valor));
      Poe(r, "OBSERVACAO", Primeiros(p->Texto("OBSERVACAO_PAGFOR"), 40));
      break;
    case R::B:
      Poe(r, "CEP_COMPLETO", Primeiros(CEPSemMascara(p->Texto("CEP_FORNECEDOR")), 8));
      // With 1,050.00 paid, of which 100.00 are additions, after a deduction of 50.00, the
      // document is 1050 - 100 + 50 = 1,000.00.
      Poe(r, "VALOR_DOCUMENTO", documento);
      Poe(r, "DESCONTO", Centavos(p->Numero("DESCONTO")));
      // In this format "nn" stands for minutes, as "mm" would be the month: 14:35 gives "1435",
      // the four positions of HORA.
      Poe(r, "HORA", FormatDateTime("hhnn", Agora()));
      break;
    case R::I:
      Poe(r, "NOME_EMPRESA", TextoNome(Parametro("RAZAO_SOCIAL_EMPRESA").AsString()));
      Poe(r, "VALOR_DOCUMENTO", documento);
      Poe(r, "DATA_PAGAMENTO", DataDDMMAAAA(DataPagamento()));
      Poe(r, "SEU_NUMERO", TextoNome(p->Aparado("SEQUENCIAL_ITEM_PAGAMENTO")));
      // The agreement code as the host keeps it; one longer than the field refuses the payment.
      Poe(r, "CONVENIO", Parametro("CODIGO_CONVENIO_SANTANDER").AsString());
      break;
    case R::J:
      Poe(r, "NOME_CEDENTE", p->Texto("RAZAO_SOCIAL_FAVORECIDO"));
      // Both amounts are the document's, before additions and deductions, because this segment
      // sends those two as zeros.
      Poe(r, "VALOR_TITULO", documento);
      Poe(r, "VALOR_DOCUMENTO", documento);
      break;
    case R::O:
      Poe(r, "NOME_CONTRIBUINTE", p->Texto("NOME_CONTRIBUINTE"));
      break;
    case R::N:
      Poe(r, "NOME_CONTRIBUINTE", p->Texto("NOME_CONTRIBUINTE"));
      Poe(r, "TIPO_CONTRIBUINTE", Primeiros(SoNumeros(p->Texto("TIPO_CONTRIBUINTE")), 2));
      Poe(r, "PERIODO", DataDDMMAAAA(DataPagamento()));
      Poe(r, "REFERENCIA", Primeiros(p->Texto("NUMERO_REFERENCIA_TRIBUTO"), 17));
      // Only modality 25 takes its quota from the payment. The appended space makes an empty
      // instalment text give a blank, not an empty string; "3" still gives "3". Other modalities
      // send "5".
      Poe(r, "COTA",
          modalidade == "25" ? Primeiros(p->Texto("NUMERO_PARCELA_NOTIFICACAO") + " ", 1) : "5");
      Poe(r, "NOVO_RENAVAM", Primeiros(SoNumeros(p->Texto("NOVO_RENAVAM")), 12));
      if (modalidade == "18") {
        const double receita = p->Numero("VALOR_RECEITA_BRUTA_ACUMULADA");
        // The rate below divides by this revenue, so a zero has to stop the payment here; the
        // exception names the title for the user.
        if (receita == 0)
          throw ECampoRegistro("Título " + v.titulo +
                               ": sem VALOR_RECEITA_BRUTA_ACUMULADA para a TAXA");
        Poe(r, "RECEITA_BRUTA", Centavos(receita));
        // The rate is the document amount over the revenue, in hundredths of a percent: 250.00
        // over 10,000.00 is 0.025, times 10,000 gives "250". In the default rounding mode
        // nearbyint takes halves to the even neighbour, so 2.5 becomes 2; llround alone would make
        // it 3 and here merely converts to an integer.
        Poe(r, "TAXA",
            std::to_string(std::llround(
                std::nearbyint((v.valor - v.acrescimos + v.desconto) / receita * 10000))));
      }
      break;
    default:
      break;
  }
}

}  // namespace

// The layout lives for this one call, so two runs share nothing through it.
void GeraPagamentoEletronicoSantander(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteSantander240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
