/*
 * Supplies what is particular to Bradesco in the 240-position payment file, while
 * LeiautePagamento240 and GeraPagamento240 provide the common part. The modality code drives
 * almost everything: it selects the segment group, from which the batch version follows, and also
 * the record layouts and the clearing code. Completa then fills the fields of segments A and B
 * that depend on the modality. The class has no data of its own, so each answer depends only on
 * its arguments and the base class.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"

#include "bankfiles/texto_remessa.h"
#include "core/format.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

using T = TipoCampo;

// Positions 15-177 of segment A.
#define KAPRO_A_BRADESCO_INICIO \
  KAPRO_SEGMENTO_PAGAMENTO("A"), KAPRO_MOVIMENTO_INCLUSAO, Campo("CAMARA", 18, 3, T::Numero)
// Positions 218 to 240, shared by both forms of segment A. A macro can be expanded inside the
// constexpr lists, so the two endings cannot drift apart.
#define KAPRO_A_BRADESCO_FIM                                                                     \
  Campo("FINALIDADE_DOC", 218, 2, T::Codigo), Campo("FINALIDADE_TED", 220, 5, T::Codigo),        \
      Campo("FINALIDADE_COMPLEMENTAR", 225, 2, T::Codigo), Campo("BRANCOS", 227, 3, T::Brancos), \
      Campo("AVISO", 230, 1, T::Constante, "0"), Campo("OCORRENCIAS", 231, 10, T::Brancos)

constexpr CampoFixo kA[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    KAPRO_A_CONTA_240,
    KAPRO_A_FAVORECIDO_240,
    Campo("INFORMACAO_2", 178, 40, T::Brancos),
    KAPRO_A_BRADESCO_FIM,
};

// For PIX the 23 positions from 21 to 43 that hold the account are blank, and the 40 from 178,
// blank in the ordinary segment, carry text.
constexpr CampoFixo kAPix[] = {
    KAPRO_A_BRADESCO_INICIO, Campo("CONTA_PIX", 21, 23, T::Brancos),
    KAPRO_A_FAVORECIDO_240,  Campo("INFORMACAO_PIX", 178, 40, T::Texto),
    KAPRO_A_BRADESCO_FIM,
};

constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    KAPRO_B_ENDERECO_240,
    Campo("VENCIMENTO", 128, 8, T::Numero),
    Campo("VALOR_DOCUMENTO", 136, 15, T::Numero),
    Campo("ABATIMENTO", 151, 15, T::Numero),
    Campo("DESCONTO", 166, 15, T::Numero),
    Campo("MORA", 181, 15, T::Numero),
    Campo("MULTA", 196, 15, T::Zeros),
    Campo("CODIGO_DOCUMENTO", 211, 15, T::Brancos),
    Campo("AVISO", 226, 1, T::Constante, "0"),
    Campo("BRANCOS_2", 227, 14, T::Brancos),
};

// The 99-position key runs from 128 to 226, where the ordinary segment B has its due date,
// amounts, document code and notice. The two forms therefore cannot be merged into one list.
constexpr CampoFixo kBPix[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("TIPO_CHAVE", 15, 3, T::Codigo),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 14, T::Numero),
    Campo("LOGRADOURO_PIX", 33, 30, T::Texto),
    Campo("INFORMACAO_PIX", 63, 65, T::Texto),
    Campo("CHAVE_PIX", 128, 99, T::Codigo),
    Campo("BRANCOS", 227, 14, T::Brancos),
};

// A PIX payment has no bar code, so its 44 positions are a field of zeros that needs no value.
constexpr CampoFixo kJPix[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS", 18, 44, T::Zeros),
    KAPRO_J_VALORES_240,
    Campo("SEU_NUMERO", 183, 20, T::Codigo),
    Campo("NOSSO_NUMERO", 203, 20, T::Brancos),
    Campo("CODIGO_MOEDA", 223, 2, T::Numero),
    Campo("BRANCOS", 225, 6, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Positions 1-131 of a PIX segment J-52.
#define KAPRO_J52_PIX                                                                         \
  KAPRO_SEGMENTO_PAGAMENTO("J"), Campo("BRANCO", 15, 1, T::Brancos),                          \
      Campo("MOVIMENTO", 16, 2, T::Constante, "01"),                                          \
      Campo("IDENTIFICADOR", 18, 2, T::Constante, "52"),                                      \
      Campo("TIPO_INSCRICAO_PAGADOR", 20, 1, T::Numero),                                      \
      Campo("INSCRICAO_PAGADOR", 21, 15, T::Numero), Campo("NOME_PAGADOR", 36, 40, T::Texto), \
      Campo("TIPO_INSCRICAO_BENEFICIARIO", 76, 1, T::Numero),                                 \
      Campo("INSCRICAO_BENEFICIARIO", 77, 15, T::Numero),                                     \
      Campo("NOME_BENEFICIARIO", 92, 40, T::Texto)

// Positions 132 to 240 are what separates the two J-52 forms: here they are blank, while the QR
// code form splits the same 109 into 79 for the code and 30 for the key.
constexpr CampoFixo kJ52Chave[] = {
    KAPRO_J52_PIX,
    Campo("BRANCOS", 132, 109, T::Brancos),
};

constexpr CampoFixo kJ52QrCode[] = {
    KAPRO_J52_PIX,
    Campo("PIX_QRCODE", 132, 79, T::Texto),
    Campo("CHAVE_PIX", 211, 30, T::Codigo),
};

const LayoutFixo kSegmentoABradesco{"SEGMENTO_A_BRADESCO_240", 240, kA};
const LayoutFixo kSegmentoAPixBradesco{"SEGMENTO_A_PIX_BRADESCO_240", 240, kAPix};
const LayoutFixo kSegmentoBBradesco{"SEGMENTO_B_BRADESCO_240", 240, kB};
const LayoutFixo kSegmentoBPixBradesco{"SEGMENTO_B_PIX_BRADESCO_240", 240, kBPix};
const LayoutFixo kSegmentoJPixBradesco{"SEGMENTO_J_PIX_BRADESCO_240", 240, kJPix};
const LayoutFixo kSegmentoJ52ChaveBradesco{"SEGMENTO_J52_CHAVE_BRADESCO_240", 240, kJ52Chave};
const LayoutFixo kSegmentoJ52QrCodeBradesco{"SEGMENTO_J52_QRCODE_BRADESCO_240", 240, kJ52QrCode};

const RegistroLayoutsPagamento kRegistro{&kSegmentoABradesco,        &kSegmentoAPixBradesco,
                                         &kSegmentoBBradesco,        &kSegmentoBPixBradesco,
                                         &kSegmentoJPixBradesco,     &kSegmentoJ52ChaveBradesco,
                                         &kSegmentoJ52QrCodeBradesco};

// Modality 45 pays by key and 47 by QR code. They share their segments A, B and J and part only at
// J-52.
bool Pix(std::string_view modalidade) {
  return Em(modalidade, {"45", "47"});
}

class LeiauteBradesco240 : public LeiautePagamento240 {
 protected:
  std::string Banco(const ExecucaoPagamento&) const override { return "237"; }
  std::string NomeBanco(const ExecucaoPagamento&) const override { return "BANCO BRADESCO"; }
  std::string VersaoArquivo(const ExecucaoPagamento&) const override { return "089"; }
  std::string Densidade(const ExecucaoPagamento&) const override { return "01600"; }
  // The version follows the segment group, so a modality added to SegmentosDaModalidade gets its
  // version from there. The default covers accounts, taxes and modalities without a group.
  std::string VersaoLote(const ExecucaoPagamento&, std::string_view modalidade) const override {
    switch (SegmentosDaModalidade(modalidade)) {
      case Segmentos240::Credito:
      case Segmentos240::Pix:
        return "045";
      case Segmentos240::Boleto:
        return "040";
      default:
        return "012";
    }
  }
  // The batch carries only the first 9 characters of the agreement used for the file.
  std::string ConvenioLote(const ExecucaoPagamento& e) const override {
    return Primeiros(ConvenioArquivo(e), 9);
  }
  std::string FormaPagamentoLote(std::string_view) const override { return "01"; }
  // A modality in none of the lists yields Nenhum, so a new one has to be entered here before it
  // has any segments.
  Segmentos240 SegmentosDaModalidade(std::string_view modalidade) const override {
    if (Em(modalidade, {"01", "02", "03", "41", "43", "44"})) return Segmentos240::Credito;
    if (Pix(modalidade)) return Segmentos240::Pix;
    if (Em(modalidade, {"30", "31"})) return Segmentos240::Boleto;
    if (modalidade == "11") return Segmentos240::Conta;
    if (Em(modalidade, {"16", "17", "18", "21", "22", "23", "24"})) return Segmentos240::Tributo;
    return Segmentos240::Nenhum;
  }
  // Answers for the records where the bank or the modality makes a difference and leaves the rest
  // to the base class.
  const LayoutFixo& Layout(Registro240 registro, std::string_view modalidade) const override {
    switch (registro) {
      case Registro240::A:
        return Pix(modalidade) ? kSegmentoAPixBradesco : kSegmentoABradesco;
      case Registro240::B:
        return Pix(modalidade) ? kSegmentoBPixBradesco : kSegmentoBBradesco;
      case Registro240::J:
        return Pix(modalidade) ? kSegmentoJPixBradesco : kSegmentoJ240;
      case Registro240::J52:
        return modalidade == "45"   ? kSegmentoJ52ChaveBradesco
               : modalidade == "47" ? kSegmentoJ52QrCodeBradesco
                                    : kSegmentoJ52240;
      case Registro240::W:
        return kSegmentoW240;
      case Registro240::N:
        // Modality 21 and modalities 22 to 24 have their own forms of segment N; the other taxes,
        // such as 16 or 17, leave the switch and get the base class's layout.
        if (modalidade == "21") return kSegmentoNDarj240;
        if (Em(modalidade, {"22", "23", "24"})) return kSegmentoNGare240;
        break;
      default:
        break;
    }
    return LeiautePagamento240::Layout(registro, modalidade);
  }
  // The order of the tests decides. PIX comes first, so it is "009" even when the supplier's bank
  // is 237. That bank comes next, so modality 03 or 41 within it gives "000", and only for other
  // banks do they give "700" and "018".
  std::string Camara(const ConsultaPagamento& p, std::string_view modalidade) const override {
    if (Pix(modalidade)) return "009";
    if (p.Numero("CODIGO_BANCO_FORNECEDOR") == 237) return "000";
    if (modalidade == "03") return "700";
    return Em(modalidade, {"41", "43", "44"}) ? "018" : "000";
  }
  std::string BancoW(const ExecucaoPagamento&) const override { return "237"; }
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento& p,
                     const Problema& problema) override {
    VerificaBradesco(p, problema, {"03", "41", "43", "44", "31"}, {"03", "41", "43", "44"});
  }
  // The payment is dereferenced for segments A and B, so p must not be null for those two; other
  // records pass through unchanged.
  void Completa(Registro240 registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override {
    if (registro == Registro240::A) {
      const std::string finalidade = p->Aparado("FINALIDADE_DOC");
      const bool ted = Em(modalidade, {"41", "43", "44"});
      // One purpose column feeds two fields of different width, and at most one of them is filled:
      // purpose 1 becomes "01" in modality 03 and "00001" in 41, 43 or 44.
      Poe(r, "FINALIDADE_DOC", modalidade == "03" ? ZerosEsquerda(finalidade, 2) : "");
      Poe(r, "FINALIDADE_TED", ted ? ZerosEsquerda(finalidade, 5) : "");
      // Account types 02 and 12 are marked "PP" and all others "CC"; outside modality 03 and the
      // three above the mark stays empty.
      const bool poupanca = Em(p->Texto("TIPO_CONTA_TITULO_PAGAR"), {"02", "12"});
      Poe(r, "FINALIDADE_COMPLEMENTAR", ted || modalidade == "03" ? (poupanca ? "PP" : "CC") : "");
    } else if (registro == Registro240::B) {
      // With a QR code this field carries the code's text instead of the supplier's address.
      Poe(r, "LOGRADOURO_PIX",
          modalidade == "47" ? p->Texto("PIX_QRCODE") : TextoNome(p->Texto("ENDERECO_FORNECEDOR")));
    }
  }
};

}  // namespace

// The layout lives on the stack, just for the duration of the call.
void GeraPagamentoEletronicoBradescoCNAB240(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteBradesco240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
