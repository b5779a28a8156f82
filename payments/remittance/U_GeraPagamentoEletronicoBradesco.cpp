/*
 * Writes the 500-position payment file. Both exports hand the same layout class to
 * GeraPagamentoEletronico and differ only in the flag that lets a payee replace the supplier.
 * Prepara must come first, since it starts the line list with the header; Acrescenta then appends
 * one line per payment, and Fecha appends the trailer and gives the list away. The size of that
 * list supplies the sequence numbers, and a running total in cents supplies the trailer's amount.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

using T = TipoCampo;

// Each entry gives the first position, counted from 1, and the width. The entries leave no gap:
// CNPJ starts at 11 and takes 15, so the name starts at 26, and the last field ends at 495 + 6 - 1
// = 500. A changed width means moving the fields after it.
constexpr CampoFixo kHeader[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "0"),
    Campo("IDENTIFICACAO_EMPRESA", 2, 8, T::Numero),
    Campo("TIPO_INSCRICAO", 10, 1, T::Constante, "2"),
    Campo("CNPJ", 11, 15, T::Numero),
    Campo("NOME_EMPRESA", 26, 40, T::Texto),
    Campo("TIPO_SERVICO", 66, 2, T::Constante, "20"),
    Campo("CODIGO_ORIGEM", 68, 1, T::Constante, "1"),
    Campo("NUMERO_REMESSA", 69, 5, T::Numero),
    Campo("NUMERO_RETORNO", 74, 5, T::Constante, "00000"),
    Campo("DATA_GERACAO", 79, 8, T::Numero),
    Campo("HORA_GERACAO", 87, 6, T::Numero),
    Campo("DENSIDADE", 93, 5, T::Brancos),
    Campo("UNIDADE_DENSIDADE", 98, 3, T::Brancos),
    Campo("MICRO", 101, 5, T::Brancos),
    Campo("TIPO_PROCESSAMENTO", 106, 1, T::Constante, "0"),
    Campo("RESERVADO_EMPRESA", 107, 74, T::Brancos),
    Campo("RESERVADO_BANCO", 181, 80, T::Brancos),
    Campo("BRANCOS", 261, 234, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 495, 6, T::Constante, "000001"),
};

// The fields that Acrescenta does not set are the constant and blank ones; a field added here with
// another type needs its Set there.
constexpr CampoFixo kTransacao[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "1"),
    Campo("TIPO_INSCRICAO", 2, 1, T::Numero),
    Campo("INSCRICAO", 3, 15, T::Numero),
    Campo("NOME", 18, 30, T::Texto),
    Campo("ENDERECO", 48, 40, T::Texto),
    Campo("CEP", 88, 8, T::Numero),
    Campo("BANCO", 96, 3, T::Numero),
    Campo("AGENCIA", 99, 5, T::Numero),
    Campo("DV_AGENCIA", 104, 1, T::Codigo),
    Campo("CONTA", 105, 13, T::Numero),
    Campo("DV_CONTA", 118, 2, T::Codigo),
    Campo("NUMERO_PAGAMENTO", 120, 16, T::Codigo),
    Campo("CARTEIRA", 136, 3, T::Numero),
    Campo("NOSSO_NUMERO", 139, 12, T::Numero),
    Campo("BRANCOS_1", 151, 15, T::Brancos),
    Campo("VENCIMENTO", 166, 8, T::Numero),
    Campo("EMISSAO", 174, 8, T::Numero),
    Campo("DATA_DESCONTO", 182, 8, T::Numero),
    Campo("ZERO", 190, 1, T::Constante, "0"),
    Campo("FATOR_VENCIMENTO", 191, 4, T::Numero),
    Campo("VALOR_DOCUMENTO", 195, 10, T::Numero),
    Campo("VALOR_PAGAMENTO", 205, 15, T::Numero),
    Campo("DESCONTO", 220, 15, T::Numero),
    Campo("ACRESCIMO", 235, 15, T::Numero),
    Campo("TIPO_DOCUMENTO", 250, 2, T::Numero),
    Campo("NUMERO_DOCUMENTO", 252, 10, T::Numero),
    Campo("SERIE", 262, 2, T::Brancos),
    Campo("MODALIDADE", 264, 2, T::Numero),
    Campo("DATA_EFETIVACAO", 266, 8, T::Numero),
    Campo("MOEDA", 274, 3, T::Brancos),
    Campo("SITUACAO_AGENDAMENTO", 277, 2, T::Constante, "01"),
    Campo("INFORMACAO_RETORNO", 279, 10, T::Brancos),
    Campo("TIPO_MOVIMENTO", 289, 1, T::Numero),
    Campo("CODIGO_MOVIMENTO", 290, 2, T::Constante, "00"),
    Campo("HORA_CONSULTA_SALDO", 292, 4, T::Codigo),
    Campo("RESERVADO", 296, 78, T::Brancos),
    Campo("INFORMACAO_COMPLEMENTAR", 374, 40, T::Texto),
    Campo("CODIGO_LANCAMENTO", 414, 2, T::Constante, "00"),
    Campo("NUMERO_TITULO", 416, 35, T::Texto),
    Campo("BRANCOS_2", 451, 22, T::Brancos),
    Campo("ORIGEM", 473, 5, T::Numero),
    Campo("BRANCO", 478, 1, T::Brancos),
    Campo("TIPO_CONTA", 479, 1, T::Numero),
    Campo("CONTA_COMPLEMENTAR", 480, 7, T::Numero),
    Campo("BRANCOS_3", 487, 8, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 495, 6, T::Numero),
};

constexpr CampoFixo kTrailer[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "9"), Campo("QTDE_REGISTROS", 2, 6, T::Numero),
    Campo("VALOR_TOTAL", 8, 17, T::Numero),          Campo("BRANCOS", 25, 470, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 495, 6, T::Numero),
};

const LayoutFixo kHeaderPagfor{"HEADER_PAGFOR", 500, kHeader};
const LayoutFixo kTransacaoPagfor{"TRANSACAO_PAGFOR", 500, kTransacao};
const LayoutFixo kTrailerPagfor{"TRAILER_PAGFOR", 500, kTrailer};

const RegistroLayoutsPagamento kRegistro{&kHeaderPagfor, &kTransacaoPagfor, &kTrailerPagfor};

// Cuts or pads with blanks to exactly n bytes, so that the pieces joined in the complementary
// information keep their positions.
std::string Texto(std::string texto, size_t n) {
  texto.resize(n, ' ');
  return texto;
}

// Holds the state of one file: the finished lines, the total, and the two dates read once in
// Prepara, so that each payment is calculated against the same moment.
class LeiautePagfor : public LeiautePagamento {
 public:
  explicit LeiautePagfor(bool favorecido) : favorecido_(favorecido) {}

  void Prepara(ExecucaoPagamento& e) override {
    agora_ = e.Base.SysDate();
    dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
    linhas_.clear();
    RegistroFixo header(kHeaderPagfor);
    header.Set("IDENTIFICACAO_EMPRESA", e.Parametro("IDENTIFICACAO_EMPRESA").AsString());
    header.Set("CNPJ", CNPJSemMascara(e.Parametro("CNPJ_EMPRESA").AsString()));
    header.Set("NOME_EMPRESA", TextoNome(e.Parametro("RAZAO_SOCIAL_EMPRESA").AsString()));
    header.Set("NUMERO_REMESSA", e.Pagamento("NUMERO_PAGAMENTO").AsString());
    header.Set("DATA_GERACAO", FormatDateTime("yyyymmdd", agora_));
    header.Set("HORA_GERACAO", FormatDateTime("hhnnss", agora_));
    // With the header already in the list, the first transaction gets number 2, following the
    // header's constant 000001.
    linhas_.push_back(header.Monta({}));
    centavos_ = 0;
  }

  std::string Ordem() const override { return "V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO"; }
  bool ArquivoSemPagamentos() const override { return false; }

  void Verifica(ExecucaoPagamento&, const ConsultaPagamento& p, const Problema& problema) override {
    VerificaBradesco(p, problema, {"03", "07", "08", "31"}, {"03", "07", "08"});
    // A modality the layout has no fields for would shorten its line.
    const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
    if (!modalidade.empty() && !Em(modalidade, {"01", "02", "03", "05", "07", "08", "30", "31"}))
      problema("Modalidade de pagamento " + modalidade + " não é enviada no arquivo Pag-For!");
  }

  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;

  std::vector<std::string> Fecha(ExecucaoPagamento&) override {
    RegistroFixo trailer(kTrailerPagfor);
    // Counted before the trailer is added, hence the 1: a header and three payments make 4 lines,
    // and the trailer is record 5 of 5. The same figure serves as quantity and as sequence number.
    const std::string registros = std::to_string(linhas_.size() + 1);
    trailer.Set("QTDE_REGISTROS", registros);
    trailer.Set("VALOR_TOTAL", std::to_string(centavos_));
    trailer.Set("NUMERO_SEQUENCIAL", registros);
    linhas_.push_back(trailer.Monta({}));
    // The list is moved out, so another file has to begin with Prepara, which clears it and resets
    // the total.
    return std::move(linhas_);
  }

 private:
  bool favorecido_;
  TDateTime agora_, dataPagamento_;
  std::vector<std::string> linhas_;
  // Kept as an integer, so that adding many amounts brings in no binary fractions.
  int64_t centavos_ = 0;
};

// Builds one transaction line. The modality decides which bank, account, document and
// complementary fields carry data; those that do not apply get "0" or an empty text. The line is
// numbered and stored before the totals move on.
void LeiautePagfor::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  RegistroFixo r(kTransacaoPagfor);
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  const bool titulo = p.Texto("TIPO") == "D";
  const bool bradesco = p.Numero("CODIGO_BANCO_FORNECEDOR") == 237;
  ValoresPagamento v = ValoresAtraso(p, dataPagamento_, agora_);
  // Only the two parts are cleared; v.valor stays as calculated. The line then shows the amount
  // paid with no discount or addition beside it.
  if (modalidade == "31" && p.Numero("VALOR_DOCUMENTO") == 0) v.acrescimos = v.desconto = 0;
  // The party: the payee when the first export's payment has one, else the supplier.
  if (favorecido_ && !p.Nulo("RAZAO_SOCIAL_FAVORECIDO")) {
    const bool fisica = p.Texto("TIPO_PESSOA_FAVORECIDO") == "F";
    r.Set("TIPO_INSCRICAO", TipoInscricao(p.Texto("TIPO_PESSOA_FAVORECIDO")));
    r.Set("INSCRICAO",
          fisica ? p.Texto("CPF_FAVORECIDO") : CNPJSemMascara(p.Texto("CNPJ_FAVORECIDO")));
    r.Set("NOME", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
    // The payee's branch has no address to send, so the fields are emptied rather than filled with
    // the supplier's, which would mix two parties in one line.
    r.Set("ENDERECO", "");
    r.Set("CEP", "0");
  } else {
    const bool fisica = p.Texto("TIPO_PESSOA") == "F";
    r.Set("TIPO_INSCRICAO", TipoInscricao(p.Texto("TIPO_PESSOA")));
    r.Set("INSCRICAO",
          fisica ? p.Texto("CPF_FORNECEDOR") : CNPJSemMascara(p.Texto("CGC_FORNECEDOR")));
    r.Set("NOME", TextoNome(p.Texto("RAZAO_SOCIAL_FORNECEDOR")));
    r.Set("ENDERECO", TextoNome(p.Texto("ENDERECO_FORNECEDOR")));
    // CEPSemMascara pads short codes but never cuts long ones, so the cut to the field's 8
    // positions is made here.
    r.Set("CEP", Primeiros(CEPSemMascara(p.Texto("CEP_FORNECEDOR")), 8));
  }
  // These three modalities carry 237 whatever the supplier's bank; for the others a bank stored as
  // "1" is sent as "001".
  r.Set("BANCO", Em(modalidade, {"01", "02", "05"})
                     ? "237"
                     : ZerosEsquerda(p.Aparado("CODIGO_BANCO_FORNECEDOR"), 3));
  // The receiving agency and account.
  const bool conta =
      Em(modalidade, {"01", "03", "05", "07", "08"}) || (modalidade == "31" && bradesco);
  // Modality 02 sends an agency without an account. Modality 30, and 31 for a bank other than 237,
  // send neither.
  const bool agencia = conta || modalidade == "02";
  r.Set("AGENCIA", agencia ? p.Aparado("CODIGO_AGENCIA_FORNECEDOR") : "0");
  const std::string digito = agencia ? p.Texto("DIGITO_AGENCIA_FORNECEDOR") : "";
  r.Set("DV_AGENCIA", modalidade == "02" ? ZerosEsquerda(digito, 1) : digito);
  r.Set("CONTA", conta ? p.Aparado("CONTA_CORRENTE") : "0");
  r.Set("DV_CONTA", conta ? Primeiros(p.Aparado("DIGITO_CONTA_CORRENTE"), 2) : "");
  // Modality 30 is identified by its tracking code; the others join type and item number, so type
  // "D" with item 123 gives "D123".
  r.Set("NUMERO_PAGAMENTO", modalidade == "30"
                                ? p.Aparado("CODIGO_RASTREAMENTO")
                                : p.Aparado("TIPO") + p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO"));
  r.Set("CARTEIRA", modalidade == "31" && bradesco ? p.Aparado("CARTEIRA") : "0");
  r.Set("NOSSO_NUMERO", modalidade == "31" && bradesco ? p.Aparado("NOSSO_NUMERO") : "0");
  const std::string vencimento = p.Aparado("DATA_VENCIMENTO");
  r.Set("VENCIMENTO", vencimento);
  r.Set("EMISSAO", p.Aparado("DATA_EMISSAO"));
  // A discount without a date of its own takes the due date, so that the amount is not sent
  // without a limit day.
  r.Set("DATA_DESCONTO",
        p.Nulo("DATA_DESCONTO") && v.desconto > 0 ? vencimento : p.Aparado("DATA_DESCONTO"));
  r.Set("FATOR_VENCIMENTO", modalidade == "31" ? p.Aparado("FATOR_VENCIMENTO") : "0");
  // For a title outside modality 31 the face value is worked back from the amount paid: 105 paid
  // with 5 added gives 100, and 95 paid with 5 discounted gives 100 too. Modality 31 sends the
  // stored document value, and payments that are not titles send 0.
  r.Set("VALOR_DOCUMENTO", !titulo              ? "0"
                           : modalidade == "31" ? Centavos(p.Numero("VALOR_DOCUMENTO"))
                                                : Centavos(v.valor - v.acrescimos + v.desconto));
  const std::string valor = Centavos(v.valor);
  r.Set("VALOR_PAGAMENTO", valor);
  r.Set("DESCONTO", v.desconto > 0 ? Centavos(v.desconto) : "0");
  // A discount takes precedence, so a line never carries both a discount and an addition.
  r.Set("ACRESCIMO", v.desconto <= 0 && v.acrescimos > 0 ? Centavos(v.acrescimos) : "0");
  const bool documento =
      titulo && modalidade == "01" && Em(p.Texto("TIPO_DOCUMENTO"), {"01", "03"});
  // The order of the tests matters: what is not a title is "01" in any modality, a title outside
  // modality 01 is "04", and only the remaining titles send their own type.
  r.Set("TIPO_DOCUMENTO", !titulo ? "01" : modalidade != "01" ? "04" : p.Texto("TIPO_DOCUMENTO"));
  r.Set("NUMERO_DOCUMENTO",
        documento ? RemoveAcentos(NumeroTituloSemSeparadores(p.Texto("NUMERO_TITULO"))) : "0");
  r.Set("MODALIDADE", modalidade);
  r.Set("DATA_EFETIVACAO", e.Pagamento("DATA_PAGAMENTO_ARQUIVO").AsString());
  r.Set("TIPO_MOVIMENTO", modalidade == "30" ? "5" : "0");
  r.Set("HORA_CONSULTA_SALDO", p.Texto("HORA_CONSULTA_SALDO"));
  // The 40 positions are divided differently by modality; those without a branch below, and
  // modality 30 for bank 237, leave them blank.
  std::string informacao;
  const std::string livre = TextoNome(p.Texto("CAMPO_LIVRE"));
  if (modalidade == "02") {
    informacao = TextoNome(p.Texto("INSTRUCAO"));
  } else if (Em(modalidade, {"03", "07", "08"})) {
    informacao = Primeiros(livre, 1) + "000000" + ZerosEsquerda(p.Aparado("FINALIDADE_DOC"), 2) +
                 ZerosEsquerda(p.Aparado("TIPO_CONTA_TITULO_PAGAR"), 2);
  } else if (modalidade == "31") {
    informacao = Texto(Primeiros(livre, 25), 25) + Caractere(p.Texto("DIGITO_CODIGO_BARRA"), 0) +
                 Caractere(p.Texto("CODIGO_INDICE"), 0);
  } else if (modalidade == "30" && !bradesco) {
    // Each piece is padded to its width, 25 + 1 + 1 + 2 + 4 = 33 positions, so an empty piece does
    // not pull the next ones to the left.
    informacao =
        Texto(Primeiros(livre, 25), 25) + Texto(Caractere(p.Texto("DIGITO_CODIGO_BARRA"), 0), 1) +
        Texto(Caractere(p.Texto("MOEDA"), 0), 1) + Texto(p.Texto("RECONHECIMENTO_DIVIDA"), 2) +
        Texto(p.Texto("CODIGO_MOTIVO_ALEGACAO"), 4);
  }
  r.Set("INFORMACAO_COMPLEMENTAR", informacao);
  r.Set("NUMERO_TITULO", RemoveAcentos(p.Aparado("NUMERO_TITULO")));
  r.Set("ORIGEM", p.Texto("ORIGEM") == "L" ? "00298" : "0");
  r.Set("TIPO_CONTA",
        Em(modalidade, {"01", "05"}) ? ZerosEsquerda(p.Aparado("TIPO_CONTA"), 1) : "0");
  r.Set("CONTA_COMPLEMENTAR", e.Parametro("CONTA_COMPLEMENTAR").AsString());
  r.Set("NUMERO_SEQUENCIAL", std::to_string(linhas_.size() + 1));
  linhas_.push_back(r.Monta(v.titulo));
  // Adds the cents exactly as written in the line, so the trailer equals the sum of the lines. Two
  // payments of 10.004 are written as 1000 each and total 2000, while rounding their sum of 20.008
  // would give 2001.
  centavos_ += std::stoll(valor);
  // The caller's own total adds the unrounded amounts, apart from the one in the trailer.
  e.Senha.ValorTotalArquivo += v.valor;
  e.QtdeTitulosRemessa += 1;
}

}  // namespace

// The true flag prefers the payee, but only for payments where RAZAO_SOCIAL_FAVORECIDO is not
// null; the rest still go out under the supplier. Both pointers are dereferenced at once, so
// neither may be null.
void GeraPagamentoEletronicoBradesco(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiautePagfor leiaute(true);
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

void GeraPagamentoEletronicoBradescoV2(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiautePagfor leiaute(false);
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
