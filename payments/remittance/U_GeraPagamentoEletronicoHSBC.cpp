/*
 * Adapts the shared CNAB 240 payment generator to HSBC, with own tables for every record except
 * the file trailer. The modality steers nearly everything: it selects the segments, decides
 * whether an item is valued as a credit or a boleto, and tells which payee data must be present.
 * VerificaBanco checks those data, and Completa later leaves out or replaces the parts that a
 * modality does not use, so a change to one usually calls for a look at the other. Account numbers
 * pass through ContaHSBC on both the company's and the payee's side. The class stores nothing
 * itself; parameters and dates come from the base class.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"

#include "bankfiles/texto_remessa.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// Positions 18-72 of the file and batch headers: the company and its HSBC account.
#define KAPRO_EMPRESA_HSBC                                                               \
  Campo("TIPO_INSCRICAO_EMPRESA", 18, 1, T::Constante, "2"),                             \
      Campo("INSCRICAO", 19, 14, T::Numero), Campo("IDENTIFICACAO", 33, 6, T::Numero),   \
      Campo("BRANCOS_CONVENIO", 39, 14, T::Brancos), Campo("AGENCIA", 53, 5, T::Numero), \
      Campo("DV_AGENCIA", 58, 1, T::Brancos), Campo("CONTA", 59, 12, T::Numero),         \
      Campo("DV_CONTA", 71, 1, T::Codigo), Campo("DV_AGENCIA_CONTA", 72, 1, T::Brancos), \
      Campo("NOME_EMPRESA", 73, 30, T::Texto)

// The company block reaches from position 18 to the end of the company name at 102, so NOME_BANCO
// has to start at 103. Moving a field inside the macro shifts the batch header too, since both
// tables share it.
constexpr CampoFixo kHeaderArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE_ARQUIVO", 4, 4, T::Constante, "0000"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "0"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    KAPRO_EMPRESA_HSBC,
    Campo("NOME_BANCO", 103, 30, T::Texto),
    Campo("BRANCOS_2", 133, 10, T::Brancos),
    Campo("CODIGO_REMESSA", 143, 1, T::Constante, "1"),
    Campo("DATA_GERACAO", 144, 8, T::Numero),
    Campo("HORA_GERACAO", 152, 6, T::Numero),
    Campo("NUMERO_REMESSA", 158, 6, T::Numero),
    Campo("VERSAO_LAYOUT", 164, 3, T::Constante, "020"),
    Campo("DENSIDADE", 167, 5, T::Constante, "01600"),
    Campo("APLICACAO", 172, 3, T::Constante, "CPG"),
    Campo("ANO_2000", 175, 3, T::Constante, "Y2K"),
    Campo("BRANCOS_3", 178, 63, T::Brancos),
};

// TIPO_SERVICO is numeric here and absent from the file header, though Completa treats the two
// headers in one case.
constexpr CampoFixo kHeaderLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "1"),
    Campo("OPERACAO", 9, 1, T::Constante, "C"),
    Campo("TIPO_SERVICO", 10, 2, T::Numero),
    Campo("FORMA_LANCAMENTO", 12, 2, T::Numero),
    Campo("VERSAO_LAYOUT_LOTE", 14, 3, T::Constante, "020"),
    Campo("BRANCO", 17, 1, T::Brancos),
    KAPRO_EMPRESA_HSBC,
    Campo("MENSAGEM", 103, 40, T::Brancos),
    Campo("ENDERECO", 143, 30, T::Texto),
    Campo("NUMERO", 173, 5, T::Brancos),
    Campo("COMPLEMENTO", 178, 15, T::Brancos),
    Campo("CIDADE", 193, 20, T::Texto),
    Campo("CEP", 213, 5, T::Numero),
    Campo("COMPLEMENTO_CEP", 218, 3, T::Numero),
    Campo("UF", 221, 2, T::Texto),
    Campo("COMPROVANTE", 223, 1, T::Constante, "N"),
    Campo("BRANCOS", 224, 17, T::Brancos),
};

// VALOR_PAGAMENTO has 13 positions from 122, with blanks before it, so in cents the largest amount
// that fits is 99,999,999,999.99. CAMARA is a text field because Camara does not pad the code with
// zeros.
constexpr CampoFixo kA[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CAMARA", 18, 3, T::Texto),
    Campo("BANCO_FAVORECIDO", 21, 3, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 24, 5, T::Numero),
    Campo("DV_AGENCIA_FAVORECIDO", 29, 1, T::Brancos),
    Campo("CONTA_FAVORECIDO", 30, 12, T::Numero),
    Campo("DV_CONTA_FAVORECIDO", 42, 1, T::Codigo),
    Campo("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1, T::Brancos),
    Campo("NOME_FAVORECIDO", 44, 30, T::Texto),
    Campo("SEU_NUMERO", 74, 16, T::Codigo),
    Campo("BRANCOS_1", 90, 4, T::Brancos),
    Campo("DATA_PAGAMENTO", 94, 8, T::Numero),
    Campo("MOEDA", 102, 3, T::Constante, "R$ "),
    Campo("BRANCOS_2", 105, 17, T::Brancos),
    Campo("VALOR_PAGAMENTO", 122, 13, T::Numero),
    Campo("AVISO_FAVORECIDO", 135, 1, T::Constante, "N"),
    Campo("BRANCOS_3", 136, 94, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("BRANCOS_1", 15, 3, T::Brancos),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 14, T::Numero),
    Campo("LOGRADOURO", 33, 30, T::Texto),
    Campo("NUMERO_COMPLEMENTO", 63, 20, T::Brancos),
    Campo("BAIRRO", 83, 15, T::Texto),
    Campo("CIDADE", 98, 20, T::Texto),
    Campo("CEP", 118, 5, T::Codigo),
    Campo("COMPLEMENTO_CEP", 123, 3, T::Codigo),
    Campo("UF", 126, 2, T::Texto),
    Campo("BRANCOS_2", 128, 113, T::Brancos),
};

// Only modality 34 leads to this segment, through Segmentos240::CreditoInss. The amount for other
// entities is fixed to zeros, while the additions have a field of their own.
constexpr CampoFixo kD[] = {
    KAPRO_SEGMENTO_PAGAMENTO("D"),
    Campo("BRANCOS_1", 15, 25, T::Brancos),
    Campo("INSCRICAO", 40, 14, T::Numero),
    Campo("CODIGO_INSS", 54, 4, T::Numero),
    Campo("COMPETENCIA", 58, 6, T::Numero),
    Campo("VALOR_PAGAMENTO", 64, 15, T::Numero),
    Campo("OUTRAS_ENTIDADES", 79, 15, T::Zeros),
    Campo("ACRESCIMOS", 94, 15, T::Numero),
    Campo("BRANCOS_2", 109, 132, T::Brancos),
};

// Each amount is a pair of blanks and 13 digits, together 15 positions: 100 + 2 = 102 and 102 + 13
// = 115, where the next pair starts. The bar code is a Codigo field, not a number, since its free
// part may hold blanks.
constexpr CampoFixo kJ[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS_PARTES", 18, 44, T::Codigo),
    Campo("NOME_CEDENTE", 62, 30, T::Texto),
    Campo("VENCIMENTO", 92, 8, T::Numero),
    Campo("BRANCOS_1", 100, 2, T::Brancos),
    Campo("VALOR_TITULO", 102, 13, T::Numero),
    Campo("BRANCOS_2", 115, 2, T::Brancos),
    Campo("DESCONTO", 117, 13, T::Numero),
    Campo("BRANCOS_3", 130, 2, T::Brancos),
    Campo("ACRESCIMOS", 132, 13, T::Numero),
    Campo("DATA_PAGAMENTO", 145, 8, T::Numero),
    Campo("BRANCOS_4", 153, 2, T::Brancos),
    Campo("VALOR_PAGAMENTO", 155, 13, T::Numero),
    Campo("BRANCOS_5", 168, 2, T::Brancos),
    Campo("QUANTIDADE_MOEDA", 170, 13, T::Zeros),
    Campo("SEU_NUMERO", 183, 20, T::Texto),
    Campo("BRANCOS_6", 203, 22, T::Brancos),
    Campo("AVISO_FAVORECIDO", 225, 1, T::Constante, "N"),
    Campo("BRANCOS_7", 226, 15, T::Brancos),
};

// QUANTIDADE_MOEDA is a Codigo field so that Completa can fill its 15 positions with zeros for
// boletos and leave it empty for credits.
constexpr CampoFixo kTrailerLote[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("BRANCOS_2", 24, 3, T::Brancos),
    Campo("VALOR_TOTAL", 27, 15, T::Numero),
    Campo("BRANCO", 42, 1, T::Brancos),
    Campo("QUANTIDADE_MOEDA", 43, 15, T::Codigo),
    Campo("BRANCOS_3", 58, 183, T::Brancos),
};

const LayoutFixo kHeaderArquivoHSBC{"HEADER_ARQUIVO_HSBC_240", 240, kHeaderArquivo};
const LayoutFixo kHeaderLoteHSBC{"HEADER_LOTE_HSBC_240", 240, kHeaderLote};
const LayoutFixo kSegmentoAHSBC{"SEGMENTO_A_HSBC_240", 240, kA};
const LayoutFixo kSegmentoBHSBC{"SEGMENTO_B_HSBC_240", 240, kB};
const LayoutFixo kSegmentoDHSBC{"SEGMENTO_D_HSBC_240", 240, kD};
const LayoutFixo kSegmentoJHSBC{"SEGMENTO_J_HSBC_240", 240, kJ};
const LayoutFixo kTrailerLoteHSBC{"TRAILER_LOTE_HSBC_240", 240, kTrailerLote};

// Lists the layouts defined in this file, after their definitions so that they are initialised
// first. The file trailer comes from the shared layouts and is therefore not in the list.
const RegistroLayoutsPagamento kRegistro{&kHeaderArquivoHSBC, &kHeaderLoteHSBC, &kSegmentoAHSBC,
                                         &kSegmentoBHSBC,     &kSegmentoDHSBC,  &kSegmentoJHSBC,
                                         &kTrailerLoteHSBC};

// The one place that says which modalities are boletos. Segments, item value, checks, service type
// and batch trailer all follow from it, so a new code added here changes all five.
bool Boleto(std::string_view modalidade) {
  return Em(modalidade, {"30", "31"});
}

// An account as HSBC numbers it: the account followed by all but the last character of its
// check digit, and that last character as the digit.
std::pair<std::string, std::string> ContaHSBC(std::string conta, std::string_view digito) {
  // Returns early because the last substr would start past the end of an empty string and throw.
  if (digito.empty()) return {conta, ""};
  // Account 12345 with digit 67 becomes 123456 and 7; with the single digit 7 nothing is appended
  // and the account stays 12345.
  conta += digito.substr(0, digito.size() - 1);
  return {conta, std::string(digito.substr(digito.size() - 1))};
}

// Holds no data members, so each answer depends on the arguments and on what the base class holds
// for the run.
class LeiauteHSBC240 : public LeiautePagamento240 {
 protected:
  bool ValidaCnpjCpf() const override { return true; }
  std::string Banco(const ExecucaoPagamento&) const override { return "399"; }
  // Any modality other than 30, 31 and 34 is handled as a plain credit, including codes that are
  // not known here.
  Segmentos240 SegmentosDaModalidade(std::string_view modalidade) const override {
    if (Boleto(modalidade)) return Segmentos240::BoletoSemJ52;
    return modalidade == "34" ? Segmentos240::CreditoInss : Segmentos240::Credito;
  }
  const LayoutFixo& Layout(Registro240 registro, std::string_view) const override {
    switch (registro) {
      case Registro240::HeaderArquivo:
        return kHeaderArquivoHSBC;
      case Registro240::HeaderLote:
        return kHeaderLoteHSBC;
      case Registro240::A:
        return kSegmentoAHSBC;
      case Registro240::B:
        return kSegmentoBHSBC;
      case Registro240::D:
        return kSegmentoDHSBC;
      case Registro240::J:
        return kSegmentoJHSBC;
      case Registro240::TrailerLote:
        return kTrailerLoteHSBC;
      // Meant for the file trailer, but reached by every record without a case above. A segment
      // added to SegmentosDaModalidade needs its own case, or it would be written with the
      // trailer's layout.
      default:
        return kTrailerArquivoSemContas240;
    }
  }
  std::string Camara(const ConsultaPagamento& p, std::string_view) const override {
    return TextoNome(Primeiros(p.Aparado("CODIGO_COMPENSACAO"), 3));
  }
  bool PorItem() const override { return true; }
  // A credit carries the amount paid less the additions; a boleto its nominal value.
  ValoresPagamento Valores(const ConsultaPagamento& p) const override {
    ValoresPagamento v = ValoresAtraso(p, DataPagamento(), Agora());
    // With a value of 103, additions of 5 and a discount of 2, a credit is written as 98, and a
    // boleto gets the discount back and is written as 100.
    v.item = v.valor - v.acrescimos;
    if (Boleto(p.Aparado("MODALIDADE_PAGAMENTO"))) v.item += v.desconto;
    return v;
  }
  // The tests are separate ifs, so an item can fail several of them. Modality 03 with neither bank
  // nor account, for example, meets the first test and the full account test.
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento& p,
                     const Problema& problema) override {
    const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
    const bool hsbc = p.Numero("CODIGO_BANCO_FORNECEDOR") == 399;
    const auto vazio = [&](std::string_view coluna) { return p.Aparado(coluna).empty(); };
    const std::string conta =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    if (Em(modalidade, {"01", "02", "03", "05", "07", "30", "31", "34"}) &&
        vazio("CODIGO_BANCO_FORNECEDOR"))
      problema("Código banco fornecedor incorreto!");
    // For the bank's own payees the agency, account and digit must all be filled. For other banks
    // these modalities pass this test.
    if (Em(modalidade, {"01", "30", "31"}) && hsbc &&
        (p.Texto("CODIGO_AGENCIA_FORNECEDOR").empty() || vazio("CONTA_CORRENTE") ||
         p.Texto("DIGITO_CONTA_CORRENTE").empty()))
      problema(conta);
    // Modality 02 asks for the agency alone because Completa writes zeros in place of its account.
    if (modalidade == "02" && vazio("CODIGO_AGENCIA_FORNECEDOR"))
      problema("Verifique a Agencia e dígito da Agência!");
    // Modality 03 needs the full account whatever the payee's bank is.
    if (modalidade == "03" && (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("CONTA_CORRENTE") ||
                               p.Texto("DIGITO_CONTA_CORRENTE").empty()))
      problema(conta);
    if (Boleto(modalidade) && hsbc && vazio("CARTEIRA"))
      problema(
          "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou "
          "31!");
  }
  void Completa(Registro240 registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override;
};

// p is dereferenced for segments A and J only. The headers and the batch trailer must not rely on
// it, as they belong to no single item.
void LeiauteHSBC240::Completa(Registro240 registro, RegistroFixo& r, std::string_view modalidade,
                              const ConsultaPagamento* p) {
  switch (registro) {
    case Registro240::HeaderArquivo:
    case Registro240::HeaderLote: {
      const Variant& identificacao = Parametro("IDENTIFICACAO_EMPRESA");
      Poe(r, "IDENTIFICACAO", identificacao.AsString());
      // The company's digit is trimmed before it is split. A trailing blank would otherwise be
      // taken as the digit, and the real digit would move into the account.
      const auto [conta, digito] = ContaHSBC(Parametro("NUMERO_CONTA").AsString(),
                                             Apara(Parametro("DIGITO_CONTA").AsString()));
      Poe(r, "CONTA", conta);
      Poe(r, "DV_CONTA", Maiusculas(digito));
      // Boletos override the service type with 01; for other modalities the field stays as it came
      // in.
      if (Boleto(modalidade)) Poe(r, "TIPO_SERVICO", "01");
      break;
    }
    case Registro240::A: {
      const auto [conta, digito] =
          ContaHSBC(p->Aparado("CONTA_CORRENTE"), p->Aparado("DIGITO_CONTA_CORRENTE"));
      // Modalities 02 and 34 carry no account, so account and digit become 0. Modality 07 fills
      // all twelve account positions and the digit with ones.
      const bool semConta = Em(modalidade, {"02", "34"});
      const bool ordem = modalidade == "07";
      // The agency is zeroed for a different set than the account: 05 loses the agency but keeps
      // its account, while 02 keeps the agency and loses the account.
      if (Em(modalidade, {"05", "07", "34"})) Poe(r, "AGENCIA_FAVORECIDO", "0");
      Poe(r, "CONTA_FAVORECIDO", semConta ? "0" : ordem ? "111111111111" : conta);
      Poe(r, "DV_CONTA_FAVORECIDO", semConta ? "0" : ordem ? "1" : digito);
      Poe(r, "DATA_PAGAMENTO", DataCreditoVencimento(*p, DataPagamento()));
      break;
    }
    case Registro240::J: {
      // The bar code in its parts, as the boleto gives them.
      const double documento = p->Numero("VALOR_DOCUMENTO");
      // Both pads and cuts, which keeps the free field at 25 and the whole code at 3 + 1 + 1 + 4 +
      // 10 + 25 = 44 characters.
      std::string livre = TextoNome(p->Texto("CAMPO_LIVRE"));
      livre.resize(25, ' ');
      // Bank 1, digit 5, factor 8000 and a document value of 150.00 give 001, 9, 5, 8000 and
      // 0000015000, followed by the free field.
      Poe(r, "CODIGO_BARRAS_PARTES",
          ZerosEsquerda(p->Aparado("CODIGO_BANCO_FORNECEDOR"), 3) + "9" +
              Caractere(p->Texto("DIGITO_CODIGO_BARRA"), 0) +
              ZerosEsquerda(p->Aparado("FATOR_VENCIMENTO"), 4) +
              ZerosEsquerda(Centavos(documento), 10) + livre);
      const ValoresPagamento v = Valores(*p);
      // Discount and additions are never both written, and the discount wins: with a discount of 2
      // and additions of 5 the record shows 200 cents of discount and additions of 0.
      Poe(r, "DESCONTO", v.desconto > 0 ? Centavos(v.desconto) : "0");
      Poe(r, "ACRESCIMOS", v.desconto <= 0 && v.acrescimos > 0 ? Centavos(v.acrescimos) : "0");
      // The boleto's face value is what is paid; a boleto without one pays its nominal value.
      if (documento != 0) Poe(r, "VALOR_PAGAMENTO", Centavos(documento));
      break;
    }
    case Registro240::TrailerLote:
      // The zeros match the field's 15 positions and must be changed together with the table.
      Poe(r, "QUANTIDADE_MOEDA", Boleto(modalidade) ? "000000000000000" : "");
      break;
    default:
      break;
  }
}

}  // namespace

// A fresh layout object serves each call; the generator drives it and fills Envio and Senha.
void GeraPagamentoEletronicoHSBC(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteHSBC240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
