/*
 * Writes Citibank's payment file through the general LeiautePagamento interface, not through the
 * CNAB 240 classes. Prepara clears the state of the run, Acrescenta turns each item into one PAY
 * line and adds to the totals, and Fecha appends the TRL line and gives the lines away. Lines,
 * cents and the payment count are shared by these three methods, so they must run in that order.
 * Numbering depends on how many lines are already stored, which makes the order of the items part
 * of the result.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// The fields run without a gap to position 600. A payee's account has two homes, CONTA_FAVORECIDO
// for other banks and CONTA_CITIBANK for this one, and Acrescenta fills one and zeroes the other.
constexpr CampoFixo kPay[] = {
    Campo("TIPO_REGISTRO", 1, 3, T::Constante, "PAY"),
    Campo("PAIS", 4, 3, T::Constante, "076"),
    Campo("CONTA_EMPRESA", 7, 10, T::Numero),
    Campo("DATA_PAGAMENTO", 17, 6, T::Numero),
    Campo("CAMARA", 23, 3, T::Numero),
    Campo("SEU_NUMERO", 26, 15, T::Numero),
    Campo("NUMERO_SEQUENCIAL", 41, 8, T::Numero),
    Campo("INSCRICAO_FAVORECIDO", 49, 14, T::Numero),
    Campo("MOEDA", 63, 3, T::Constante, "BRL"),
    Campo("BRANCOS_1", 66, 10, T::Brancos),
    Campo("VALOR_PAGAMENTO", 76, 15, T::Numero),
    Campo("ZEROS_1", 91, 6, T::Zeros),
    Campo("BRANCOS_2", 97, 60, T::Brancos),
    Campo("ZEROS_2", 157, 6, T::Zeros),
    Campo("TIPO_DOCUMENTO", 163, 2, T::Numero),
    Campo("TIPO_PAGAMENTO", 165, 2, T::Constante, "01"),
    Campo("NOME_FAVORECIDO", 167, 80, T::Texto),
    Campo("ENDERECO", 247, 30, T::Texto),
    Campo("CIDADE", 277, 15, T::Texto),
    Campo("UF", 292, 2, T::Texto),
    Campo("CEP", 294, 8, T::Numero),
    Campo("ZEROS_3", 302, 11, T::Zeros),
    Campo("BANCO_FAVORECIDO", 313, 3, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 316, 4, T::Numero),
    Campo("BRANCOS_3", 320, 4, T::Brancos),
    Campo("CONTA_FAVORECIDO", 324, 15, T::Numero),
    Campo("BRANCO", 339, 1, T::Brancos),
    Campo("TIPO_CONTA", 340, 2, T::Constante, "01"),
    Campo("BRANCOS_4", 342, 47, T::Brancos),
    Campo("ZEROS_4", 389, 45, T::Zeros),
    Campo("CONTA_CITIBANK", 434, 10, T::Numero),
    Campo("CREDITO_CITIBANK", 444, 2, T::Numero),
    Campo("FILIAL", 446, 3, T::Numero),
    Campo("LINHA_DIGITAVEL", 449, 50, T::Numero),
    Campo("BRANCOS_5", 499, 102, T::Brancos),
};

constexpr CampoFixo kTrailer[] = {
    Campo("TIPO_REGISTRO", 1, 3, T::Constante, "TRL"), Campo("QTDE_PAGAMENTOS", 4, 15, T::Numero),
    Campo("VALOR_TOTAL", 19, 15, T::Numero),           Campo("ZEROS", 34, 15, T::Zeros),
    Campo("QTDE_PAGAMENTOS_2", 49, 15, T::Numero),     Campo("BRANCOS", 64, 37, T::Brancos),
};

const LayoutFixo kPayCitiBank{"PAY_CITIBANK", 600, kPay};
const LayoutFixo kTrailerCitiBank{"TRL_CITIBANK", 100, kTrailer};

const RegistroLayoutsPagamento kRegistro{&kPayCitiBank, &kTrailerCitiBank};

class LeiauteCitiBank : public LeiautePagamento {
 public:
  // The clock and the payment date are read once, so every item is valued against the same moment.
  // The clearing is needed for a second run on the same object, since Fecha leaves linhas_ in a
  // moved-from state.
  void Prepara(ExecucaoPagamento& e) override {
    agora_ = e.Base.SysDate();
    dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
    linhas_.clear();
    centavos_ = 0;
    quantidade_.clear();
  }

  std::string Ordem() const override { return "V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO"; }
  bool ArquivoSemPagamentos() const override { return false; }

  // Modality 073 is the only one that needs a branch, which Acrescenta writes to FILIAL.
  void Verifica(ExecucaoPagamento&, const ConsultaPagamento& p, const Problema& problema) override {
    if (p.Texto("TIPO") == "D" && p.Aparado("MODALIDADE_PAGAMENTO") == "073" &&
        p.Texto("CODIGO_FILIAL").empty())
      problema("Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!");
  }

  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;

  // Must be the last call of a run. The trailer counts as a title of the remittance and as a
  // control record, but not among the file records that Acrescenta counts.
  std::vector<std::string> Fecha(ExecucaoPagamento& e) override {
    RegistroFixo trailer(kTrailerCitiBank);
    trailer.Set("QTDE_PAGAMENTOS", quantidade_);
    trailer.Set("VALOR_TOTAL", std::to_string(centavos_));
    trailer.Set("QTDE_PAGAMENTOS_2", quantidade_);
    linhas_.push_back(trailer.Monta({}));
    e.QtdeTitulosRemessa += 1;
    e.Senha.QtdeRegistrosControle += 1;
    // A member is not moved implicitly on return, so without std::move all the lines would be
    // copied.
    return std::move(linhas_);
  }

 private:
  TDateTime agora_, dataPagamento_;
  std::vector<std::string> linhas_;
  // Kept as whole cents so that a long file does not gather floating-point error.
  int64_t centavos_ = 0;
  std::string quantidade_;  // QTD_PAGAMENTOS
};

void LeiauteCitiBank::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  const ValoresPagamento v = ValoresAtraso(p, dataPagamento_, agora_);
  RegistroFixo r(kPayCitiBank);
  r.Set("CONTA_EMPRESA", Primeiros(e.Parametro("NUMERO_CONTA").AsString(), 10));
  r.Set("DATA_PAGAMENTO", FormatDateTime("yymmdd", dataPagamento_));
  r.Set("CAMARA", Primeiros(p.Aparado("CODIGO_COMPENSACAO"), 3));
  r.Set("SEU_NUMERO", p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO"));
  // The first PAY record is the second of the file's numbering.
  r.Set("NUMERO_SEQUENCIAL", std::to_string(linhas_.size() + 2));
  r.Set("INSCRICAO_FAVORECIDO", Primeiros(SoNumeros(p.Texto("CNPJ_FAVORECIDO")), 14));
  // Takes the additions out of the value and puts the discount back: a value of 103 with additions
  // of 5 and a discount of 2 is written as 100.00.
  r.Set("VALOR_PAGAMENTO", Centavos(v.valor - v.acrescimos + v.desconto));
  r.Set("TIPO_DOCUMENTO", p.Aparado("TIPO_DOCUMENTO"));
  r.Set("NOME_FAVORECIDO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
  r.Set("ENDERECO", TextoNome(p.Texto("ENDERECO_FORNECEDOR")));
  r.Set("CIDADE", TextoNome(p.Texto("CIDADE_FORNECEDOR")));
  r.Set("UF", TextoNome(p.Texto("UF_FORNECEDOR")));
  r.Set("CEP", Primeiros(CEPSemMascara(p.Texto("CEP_FORNECEDOR")), 8));
  const std::string banco = p.Texto("CODIGO_BANCO_FORNECEDOR");
  // The comparison is on text, so the code must be stored as exactly 745 for the Citibank fields
  // to be used.
  const bool citibank = banco == "745";
  const std::string conta = p.Texto("CONTA_CORRENTE");
  r.Set("BANCO_FAVORECIDO", citibank ? "0" : Primeiros(banco, 3));
  r.Set("AGENCIA_FAVORECIDO", citibank ? "0" : Primeiros(p.Texto("CODIGO_AGENCIA_FORNECEDOR"), 4));
  r.Set("CONTA_FAVORECIDO", citibank ? "0" : Primeiros(conta, 15));
  r.Set("CONTA_CITIBANK", citibank ? Primeiros(conta, 10) : "0");
  r.Set("CREDITO_CITIBANK", citibank ? "01" : "00");
  r.Set("FILIAL", Primeiros(p.Texto("CODIGO_FILIAL"), 3));
  r.Set("LINHA_DIGITAVEL", Primeiros(p.Texto("LINHA_DIGITAVEL_BOLETO"), 50));
  // Stored only after the sequence number was derived from the size of linhas_: the first item
  // sees 0 lines and gets 2, the next sees 1 and gets 3.
  linhas_.push_back(r.Monta(v.titulo));
  // Each item overwrites the count, so the trailer shows the QTD_PAGAMENTOS of the last item read.
  quantidade_ = Primeiros(p.Aparado("QTD_PAGAMENTOS"), 15);
  centavos_ += std::stoll(Centavos(v.valor));
  e.Senha.ValorTotalArquivo += v.valor;
  e.Senha.QtdeRegistrosArquivo += 1;
  e.QtdeTitulosRemessa += 1;
}

}  // namespace

void GeraPagamentoEletronicoCitiBank(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteCitiBank leiaute;
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
