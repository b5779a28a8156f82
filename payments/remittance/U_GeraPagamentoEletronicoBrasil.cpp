/*
 * Adapts the shared CNAB 240 payment generator to Banco do Brasil by overriding hooks of
 * LeiautePagamento240. The tables fix the position and type of the fields that differ for this
 * bank. Layout picks a table by record and modality and hands whatever it has no case for to the
 * base class. VerificaBanco reports combinations of modality and purpose that the bank does not
 * take, and Completa sets the few fields whose content depends on the modality. The class has no
 * data members, so nothing carries over from one record to the next.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"

#include "bankfiles/texto_remessa.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// The shared macro has to end at position 171. From there the own fields join without a gap: 172 +
// 54 = 226, 226 + 3 = 229, 229 + 12 = 241, one past the record's 240.
constexpr CampoFixo kHeaderArquivo[] = {
    KAPRO_HEADER_ARQUIVO_240,
    Campo("RESERVADO", 172, 54, T::Brancos),
    Campo("OCORRENCIAS_COBRANCA", 226, 3, T::Zeros),
    Campo("BRANCOS_3", 229, 12, T::Brancos),
};

// A payment order (modality 10) names no account.
constexpr CampoFixo kAOrdem[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CAMARA", 18, 3, T::Numero),
    Campo("CONTA_FAVORECIDO", 21, 23, T::Brancos),
    KAPRO_A_FAVORECIDO_240,
    Campo("INFORMACAO_2", 178, 40, T::Brancos),
    Campo("BRANCOS", 218, 12, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// The address block ends at 127, where the dates and amounts begin. Interest has a numeric field,
// but the fine is written as zeros whatever the item holds.
constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),           KAPRO_B_ENDERECO_240,
    Campo("VENCIMENTO", 128, 8, T::Numero),  Campo("VALOR_DOCUMENTO", 136, 15, T::Numero),
    Campo("ABATIMENTO", 151, 15, T::Numero), Campo("DESCONTO", 166, 15, T::Numero),
    Campo("MORA", 181, 15, T::Numero),       Campo("MULTA", 196, 15, T::Zeros),
    Campo("BRANCOS_2", 211, 30, T::Brancos),
};

constexpr CampoFixo kJ[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS", 18, 44, T::Numero),
    KAPRO_J_VALORES_240,
    Campo("SEU_NUMERO", 183, 20, T::Texto),
    Campo("NOSSO_NUMERO", 203, 20, T::Texto),
    Campo("CODIGO_MOEDA", 223, 2, T::Numero),
    Campo("BRANCOS", 225, 6, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// AVISO_DEBITO is a Codigo field because Completa writes either six zeros or nothing into it,
// depending on the modality.
constexpr CampoFixo kTrailerLote[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("VALOR_TOTAL", 24, 18, T::Numero),
    Campo("QUANTIDADE_MOEDA", 42, 18, T::Zeros),
    Campo("AVISO_DEBITO", 60, 6, T::Codigo),
    Campo("BRANCOS_2", 66, 165, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

const LayoutFixo kHeaderArquivoBrasil{"HEADER_ARQUIVO_BRASIL_240", 240, kHeaderArquivo};
const LayoutFixo kSegmentoAOrdemBrasil{"SEGMENTO_A_ORDEM_BRASIL_240", 240, kAOrdem};
const LayoutFixo kSegmentoBBrasil{"SEGMENTO_B_BRASIL_240", 240, kB};
const LayoutFixo kSegmentoJBrasil{"SEGMENTO_J_BRASIL_240", 240, kJ};
const LayoutFixo kTrailerLoteBrasil{"TRAILER_LOTE_BRASIL_240", 240, kTrailerLote};

// Placed after the layouts because objects in one source file are initialised in order of
// definition, so the layouts exist before their addresses are taken over. A new layout of this
// file belongs in this list as well.
const RegistroLayoutsPagamento kRegistro{&kHeaderArquivoBrasil, &kSegmentoAOrdemBrasil,
                                         &kSegmentoBBrasil, &kSegmentoJBrasil, &kTrailerLoteBrasil};

class LeiauteBrasil240 : public LeiautePagamento240 {
 protected:
  std::string Banco(const ExecucaoPagamento&) const override { return "001"; }
  std::string NomeBanco(const ExecucaoPagamento&) const override { return "BANCO DO BRASIL"; }
  std::string VersaoArquivo(const ExecucaoPagamento&) const override { return "030"; }
  std::string Densidade(const ExecucaoPagamento&) const override { return "00000"; }
  std::string VersaoLote(const ExecucaoPagamento&, std::string_view) const override {
    return "020";
  }
  // Nine places of agreement number plus a fixed suffix give 13 characters: 1234567 becomes
  // 0012345670126. A longer number is cut to its first nine characters.
  std::string ConvenioArquivo(const ExecucaoPagamento& e) const override {
    return ZerosEsquerda(Primeiros(e.Parametro("CODIGO_CONVENIO_PAGAMENTO").AsString(), 9), 9) +
           "0126";
  }
  std::string ConvenioLote(const ExecucaoPagamento& e) const override { return ConvenioArquivo(e); }
  std::string FormaPagamentoLote(std::string_view) const override { return ""; }
  // A modality missing from these lists yields Nenhum, so a new one has to be entered here before
  // its items get detail segments.
  Segmentos240 SegmentosDaModalidade(std::string_view modalidade) const override {
    if (Em(modalidade, {"01", "02", "03", "04", "05", "10"})) return Segmentos240::Credito;
    if (Em(modalidade, {"30", "31"})) return Segmentos240::Boleto;
    if (modalidade == "11") return Segmentos240::Conta;
    if (Em(modalidade, {"16", "17", "18", "21", "22", "23", "24"})) return Segmentos240::Tributo;
    return Segmentos240::Nenhum;
  }
  // The modality matters for A and N only. Modality 10 takes the A table without an account, and N
  // has tables for 21 and for 22 to 24; the other taxes, 16 to 18, break out of the switch and get
  // the base class's layout.
  const LayoutFixo& Layout(Registro240 registro, std::string_view modalidade) const override {
    switch (registro) {
      case Registro240::HeaderArquivo:
        return kHeaderArquivoBrasil;
      case Registro240::A:
        return modalidade == "10" ? kSegmentoAOrdemBrasil : kSegmentoASimples240;
      case Registro240::B:
        return kSegmentoBBrasil;
      case Registro240::J:
        return kSegmentoJBrasil;
      case Registro240::W:
        return kSegmentoW240;
      case Registro240::N:
        if (modalidade == "21") return kSegmentoNDarj240;
        if (Em(modalidade, {"22", "23", "24"})) return kSegmentoNGare240;
        break;
      case Registro240::TrailerLote:
        return kTrailerLoteBrasil;
      default:
        break;
    }
    return LeiautePagamento240::Layout(registro, modalidade);
  }
  std::string Camara(const ConsultaPagamento& p, std::string_view modalidade) const override {
    // Bank 1 is this bank itself, so its payees need no clearing house, nor do modalities 02, 04
    // and 05.
    if (p.Numero("CODIGO_BANCO_FORNECEDOR") == 1 || Em(modalidade, {"02", "04", "05"}))
      return "000";
    const std::string compensacao = p.Aparado("CODIGO_COMPENSACAO");
    // Either amount reaching 5000 is enough to keep 018. With a document value of 0 and a gross
    // value of 5000 the result is 018; with both at 4999.99 it is 700.
    if (compensacao == "018")
      return p.Numero("VALOR_DOCUMENTO") >= 5000 || p.Numero("VALOR_BRUTO") >= 5000 ? "018" : "700";
    return ZerosEsquerda(TextoNome(Primeiros(compensacao, 3)), 3);
  }
  bool PorItem() const override { return true; }
  std::string BancoW(const ExecucaoPagamento&) const override { return "001"; }
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento& p,
                     const Problema& problema) override {
    // Items of another TIPO pass unchecked. The modalities tested below exclude one another and
    // the bar code's free field is looked at only once the purpose is 98, so an item raises at
    // most one of these problems.
    if (p.Texto("TIPO") != "D") return;
    const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
    const std::string finalidade = p.Aparado("FINALIDADE_DOC");
    if (modalidade == "04" && finalidade != "30")
      problema(
          "Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de "
          "salários)!");
    if (modalidade == "05" && finalidade == "20")
      problema(
          "Modalidade (credito em conta poupança) não deve ser utilizada com o seviço "
          "(pagamento de fornecedor)!");
    if (Em(modalidade, {"30", "31"})) {
      if (finalidade != "98")
        problema(
            "Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço "
            "(pagamento diversos)!");
      else if (p.Aparado("CAMPO_LIVRE").empty())
        problema(
            "Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto "
            "(Campo Livre)!");
    }
  }
  // Only the segment N branch dereferences p, so it needs an item; the trailer branch works from
  // the modality alone.
  void Completa(Registro240 registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override {
    if (registro == Registro240::A && modalidade == "03") {
      Poe(r, "DV_AGENCIA_FAVORECIDO", "");
    } else if (registro == Registro240::N) {
      // The tax code and the DARF's reference are digit fields here.
      Poe(r, "RECEITA", ZerosEsquerda(Primeiros(p->Texto("CODIGO_RECEITA_TRIBUTO"), 6), 6));
      // Both values are cut first and then padded, so they fill their fields exactly: a tax code
      // of 1234 becomes 001234.
      Poe(r, "REFERENCIA", ZerosEsquerda(Primeiros(p->Texto("NUMERO_REFERENCIA_TRIBUTO"), 17), 17));
    } else if (registro == Registro240::TrailerLote) {
      Poe(r, "AVISO_DEBITO", Em(modalidade, {"30", "31"}) ? "000000" : "");
    }
  }
};

}  // namespace

// The layout object lives for one call, and GeraPagamento240 calls back into it for each
// bank-specific choice.
void GeraPagamentoEletronicoBrasil(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteBrasil240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
