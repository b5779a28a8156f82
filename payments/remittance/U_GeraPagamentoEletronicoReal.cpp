/*
 * Builds the 240-position payment file of bank 356 by handing a set of overrides to the shared
 * GeraPagamento240 routine. The constexpr tables give each segment's fields by start, width and
 * kind, and the LayoutFixo objects tie them to a record length of 240. The modality text drives
 * the choices: SegmentosDaModalidade picks the group of segments, Layout picks the table for each
 * record, and Completa then sets the fields that need this bank's own values. The class has no
 * data members; the payment date and the clock come from DataPagamento and Agora.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"

#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// Each field starts where the one before it ends, so the address macro must stop at 127, and the
// last field gives 227 + 14 = 241, one past the record. A changed width moves all the starts after
// it. The due date and the document value are of kind Zeros, so this segment carries neither.
constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    KAPRO_B_ENDERECO_240,
    Campo("VENCIMENTO", 128, 8, T::Zeros),
    Campo("VALOR_DOCUMENTO", 136, 15, T::Zeros),
    Campo("ABATIMENTO", 151, 15, T::Numero),
    Campo("DESCONTO", 166, 15, T::Numero),
    Campo("MORA", 181, 15, T::Numero),
    Campo("MULTA", 196, 15, T::Numero),
    Campo("CODIGO_DOCUMENTO", 211, 15, T::Brancos),
    Campo("AVISO", 226, 1, T::Constante, "0"),
    Campo("BRANCOS_2", 227, 14, T::Brancos),
};

// The bar code ends at 61 and SEU_NUMERO starts at 183, so KAPRO_J_VALORES_240 has to cover 62 to
// 182 exactly.
constexpr CampoFixo kJ[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS", 18, 44, T::Numero),
    KAPRO_J_VALORES_240,
    Campo("SEU_NUMERO", 183, 20, T::Texto),
    Campo("NOSSO_NUMERO", 203, 20, T::Texto),
    Campo("BRANCOS", 223, 8, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Positions 1-134 of segment N: the payment, the taxpayer and the tax.
#define KAPRO_N_REAL KAPRO_SEGMENTO_N, Campo("CODIGO_TRIBUTO", 133, 2, T::Codigo)

// The five N tables share positions 1-134 and the last ten; only 135-230 differ by tax. REFERENCIA
// is 17 wide, the same length to which Completa pads it.
constexpr CampoFixo kNDarf[] = {
    KAPRO_N_REAL,
    Campo("EXERCICIO", 135, 8, T::Numero),
    Campo("REFERENCIA", 143, 17, T::Codigo),
    Campo("VALOR_PRINCIPAL", 160, 15, T::Numero),
    Campo("MULTA", 175, 15, T::Numero),
    Campo("MORA", 190, 15, T::Numero),
    Campo("VENCIMENTO", 205, 8, T::Numero),
    Campo("BRANCOS", 213, 18, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// The period takes six positions here against eight in the DARF table, so the amounts start at
// 141. ATUALIZACAO is of kind Zeros and never carries an amount.
constexpr CampoFixo kNGps[] = {
    KAPRO_N_REAL,
    Campo("EXERCICIO", 135, 6, T::Numero),
    Campo("VALOR_TRIBUTO", 141, 15, T::Numero),
    Campo("ACRESCIMOS", 156, 15, T::Numero),
    Campo("ATUALIZACAO", 171, 15, T::Zeros),
    Campo("BRANCOS", 186, 45, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// There is no REFERENCIA in this table: gross revenue and a seven-position percentage take its
// place, and the three amounts start at 165.
constexpr CampoFixo kNDarfSimples[] = {
    KAPRO_N_REAL,
    Campo("EXERCICIO", 135, 8, T::Numero),
    Campo("RECEITA_BRUTA", 143, 15, T::Numero),
    Campo("PERCENTUAL", 158, 7, T::Numero),
    Campo("VALOR_PRINCIPAL", 165, 15, T::Numero),
    Campo("MULTA", 180, 15, T::Numero),
    Campo("MORA", 195, 15, T::Numero),
    Campo("BRANCOS", 210, 21, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// MORA and MULTA are 14 wide while the principal is 15: 187 + 15 = 202, 202 + 14 = 216, 216 + 14 =
// 230, which leaves one blank before the occurrences.
constexpr CampoFixo kNGare[] = {
    KAPRO_N_REAL,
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

// COTA and LICENCIAMENTO get their values in Completa; the other tax tables have neither field.
constexpr CampoFixo kNVeiculo[] = {
    KAPRO_N_REAL,
    Campo("EXERCICIO", 135, 4, T::Numero),
    Campo("RENAVAM", 139, 9, T::Numero),
    Campo("UF_VEICULO", 148, 2, T::Texto),
    Campo("MUNICIPIO", 150, 5, T::Numero),
    Campo("PLACA", 155, 7, T::Numero),
    Campo("COTA", 162, 1, T::Codigo),
    Campo("LICENCIAMENTO", 163, 1, T::Codigo),
    Campo("BRANCOS", 164, 67, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

const LayoutFixo kSegmentoBReal{"SEGMENTO_B_REAL_240", 240, kB};
const LayoutFixo kSegmentoJReal{"SEGMENTO_J_REAL_240", 240, kJ};
const LayoutFixo kSegmentoNDarfReal{"SEGMENTO_N_DARF_REAL_240", 240, kNDarf};
const LayoutFixo kSegmentoNGpsReal{"SEGMENTO_N_GPS_REAL_240", 240, kNGps};
const LayoutFixo kSegmentoNDarfSimplesReal{"SEGMENTO_N_DARF_SIMPLES_REAL_240", 240, kNDarfSimples};
const LayoutFixo kSegmentoNGareReal{"SEGMENTO_N_GARE_REAL_240", 240, kNGare};
const LayoutFixo kSegmentoNVeiculoReal{"SEGMENTO_N_VEICULO_REAL_240", 240, kNVeiculo};

// Nothing below refers to this object by name; constructing it with the seven addresses is its
// whole use. It stays after the layouts because objects in one source file are initialised in the
// order of their definitions.
const RegistroLayoutsPagamento kRegistro{&kSegmentoBReal,
                                         &kSegmentoJReal,
                                         &kSegmentoNDarfReal,
                                         &kSegmentoNGpsReal,
                                         &kSegmentoNDarfSimplesReal,
                                         &kSegmentoNGareReal,
                                         &kSegmentoNVeiculoReal};

class LeiauteReal240 : public LeiautePagamento240 {
 protected:
  bool ValidaCnpjCpf() const override { return true; }
  std::string Banco(const ExecucaoPagamento&) const override { return "356"; }
  std::string NomeBanco(const ExecucaoPagamento&) const override { return "ABN AMRO REAL S.A."; }
  std::string VersaoArquivo(const ExecucaoPagamento&) const override { return "040"; }
  std::string Densidade(const ExecucaoPagamento&) const override { return "00000"; }
  // Compares by number, with numero starting at 0, which lies outside every range. Modality 19
  // gets "010" although it has no tax block, while 21 and 28 get "030".
  std::string VersaoLote(const ExecucaoPagamento&, std::string_view modalidade) const override {
    int64_t numero = 0;
    TryStrToInt(modalidade, numero);
    return numero == 11 || (numero >= 16 && numero <= 20) || (numero >= 22 && numero <= 27) ? "010"
                                                                                            : "030";
  }
  // The agency's four digits, the account's seven and "PG".
  std::string ConvenioArquivo(const ExecucaoPagamento& e) const override {
    // Agency "123" and account "4567" give "0123" + "0004567" + "PG", 13 characters. Cutting
    // before padding keeps both parts at a fixed width, so a longer account loses its right-hand
    // digits instead of shifting "PG".
    return ZerosEsquerda(Primeiros(e.Parametro("CODIGO_AGENCIA").AsString(), 4), 4) +
           ZerosEsquerda(Primeiros(e.Parametro("NUMERO_CONTA").AsString(), 7), 7) + "PG";
  }
  std::string ConvenioLote(const ExecucaoPagamento& e) const override { return ConvenioArquivo(e); }
  std::string FormaPagamentoLote(std::string_view) const override { return ""; }
  // Matches the exact text, so a modality not listed here, an empty one included, is treated as a
  // credit. A code added to the Tributo group also needs a table in the N case of Layout and a
  // look at the ranges in VersaoLote.
  Segmentos240 SegmentosDaModalidade(std::string_view modalidade) const override {
    if (Em(modalidade, {"30", "31"})) return Segmentos240::BoletoSemJ52;
    if (modalidade == "11") return Segmentos240::Conta;
    if (Em(modalidade, {"16", "17", "18", "22", "23", "24", "25", "26", "27"}))
      return Segmentos240::Tributo;
    // The bank gives modality 19 no tax block.
    return modalidade == "19" ? Segmentos240::Nenhum : Segmentos240::Credito;
  }
  const LayoutFixo& Layout(Registro240 registro, std::string_view modalidade) const override {
    switch (registro) {
      case Registro240::A:
        return kSegmentoASimples240;
      case Registro240::B:
        return kSegmentoBReal;
      case Registro240::J:
        return kSegmentoJReal;
      case Registro240::W:
        return kSegmentoW240;
      case Registro240::N:
        // The final return catches whatever is not named before it: of the Tributo codes, 25, 26
        // and 27 end up with the vehicle table.
        if (modalidade == "16") return kSegmentoNDarfReal;
        if (modalidade == "17") return kSegmentoNGpsReal;
        if (modalidade == "18") return kSegmentoNDarfSimplesReal;
        return Em(modalidade, {"22", "23", "24"}) ? kSegmentoNGareReal : kSegmentoNVeiculoReal;
      default:
        break;
    }
    return LeiautePagamento240::Layout(registro, modalidade);
  }
  std::string Camara(const ConsultaPagamento& p, std::string_view) const override {
    return Primeiros(p.Aparado("CODIGO_COMPENSACAO"), 3);
  }
  bool PorItem() const override { return true; }
  std::string BancoW(const ExecucaoPagamento&) const override { return "356"; }
  // Every record carries the amount due: the amount paid less the additions, plus the
  // deductions.
  ValoresPagamento Valores(const ConsultaPagamento& p) const override {
    // Only item is changed; valor stays the amount paid. With 105.00 paid, 7.00 of additions and
    // 2.00 of deductions, item becomes 105 - 7 + 2 = 100.00.
    ValoresPagamento v = ValoresAtraso(p, DataPagamento(), Agora());
    v.item = v.valor - v.acrescimos + v.desconto;
    return v;
  }
  std::string MensagemModalidade() const override {
    return "Modalidade/Lançamento de pagamento inválida ou não preenchida!";
  }
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento&, const Problema&) override {}
  // The file header branch is the only one that leaves p alone; records A, J and N read the
  // payment through it, so p must not be null for them.
  void Completa(Registro240 registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override {
    if (registro == Registro240::HeaderArquivo) {
      Poe(r, "RESERVADO_BANCO", "");
    } else if (registro == Registro240::A) {
      Poe(r, "DATA_PAGAMENTO", DataCreditoVencimento(*p, DataPagamento()));
    } else if (registro == Registro240::J) {
      // The boleto's face value is what is paid; a boleto without one pays the amount due.
      const double documento = p->Numero("VALOR_DOCUMENTO");
      // With a zero face value the field keeps what it held before this call.
      if (documento != 0) Poe(r, "VALOR_PAGAMENTO", Centavos(documento));
    } else if (registro == Registro240::N) {
      // These three values are given for every N record, though no N table has all three fields,
      // so Poe must accept a name that the layout lacks. A reference of "12345" becomes twelve
      // zeros and "12345"; an empty one becomes 17 zeros.
      Poe(r, "REFERENCIA", ZerosEsquerda(Primeiros(p->Texto("NUMERO_REFERENCIA_TRIBUTO"), 17), 17));
      Poe(r, "COTA", Primeiros(p->Texto("NUMERO_PARCELA_NOTIFICACAO"), 1));
      Poe(r, "LICENCIAMENTO", modalidade == "26" ? "1" : "");
    }
  }
};

}  // namespace

// The layout object is local, so no state passes from one call to the next.
void GeraPagamentoEletronicoReal(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteReal240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
