/*
 * Checks one payment's columns before it is sent and reports each problem through the caller's
 * callback, changing nothing in the payment. The Bradesco check also runs the title number check,
 * while the service check stands apart. None of them returns a result, so the callback is the only
 * sign of a refusal.
 */
#include "payments/remittance/verificacoes_pagamento.h"

#include <algorithm>
#include <string>

#include "core/format.h"
#include "payments/frame/digitos.h"

namespace kapro {

namespace {

bool Em(std::string_view valor, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

}  // namespace

// The cut to ten characters comes first, so separators count towards the ten. Then only the first
// hyphen and the first slash go: "12345-1/02" becomes "12345102", but "1-2-3" becomes "12-3",
// which is no number.
std::string NumeroTituloSemSeparadores(std::string_view numero) {
  std::string texto(numero.substr(0, 10));
  for (char separador : {'-', '/'}) {
    const size_t i = texto.find(separador);
    if (i != std::string::npos) texto.erase(i, 1);
  }
  return texto;
}

void VerificaNumeroTitulo(const ConsultaPagamento& p, const Problema& problema) {
  if (p.Texto("TIPO") != "D" || p.Aparado("MODALIDADE_PAGAMENTO") != "01" ||
      !Em(p.Texto("TIPO_DOCUMENTO"), {"01", "03"}))
    return;
  double valor = 0;
  // Only whether the text converts matters; the value itself is dropped.
  if (!TryStrToFloat(NumeroTituloSemSeparadores(p.Texto("NUMERO_TITULO")), valor))
    problema(
        "Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de "
        "título não é válido!");
}

// The caller names the modalities that need a bank code (comBanco) and those that need branch and
// account but no branch digit (semDigitoAgencia). The tests are independent, so one payment can be
// reported more than once.
void VerificaBradesco(const ConsultaPagamento& p, const Problema& problema,
                      std::initializer_list<std::string_view> comBanco,
                      std::initializer_list<std::string_view> semDigitoAgencia) {
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  const std::string banco = p.Aparado("CODIGO_BANCO_FORNECEDOR");
  const auto vazio = [&](std::string_view coluna) { return p.Aparado(coluna).empty(); };
  double numeroBanco = 0;
  // The code is compared as a number, and one that is empty or not numeric simply does not match.
  const bool bradesco =
      modalidade == "31" && TryStrToFloat(banco, numeroBanco) && numeroBanco == 237;
  const bool semConta = vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("CONTA_CORRENTE") ||
                        vazio("DIGITO_CONTA_CORRENTE");
  const std::string contaCompleta =
      "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
  if (Em(modalidade, comBanco) && banco.empty()) problema("Código banco fornecedor incorreto!");
  if (bradesco && (semConta || vazio("DIGITO_AGENCIA_FORNECEDOR"))) problema(contaCompleta);
  // Modality 02 needs the branch and its digit only, so a missing account is accepted here.
  if (modalidade == "02" &&
      (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR")))
    problema("Verifique a Agencia e dígito da Agência!");
  if (Em(modalidade, {"01", "05"}) && (semConta || vazio("DIGITO_AGENCIA_FORNECEDOR")))
    problema(contaCompleta);
  if (Em(modalidade, semDigitoAgencia) && semConta)
    problema("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!");
  if (bradesco && vazio("CARTEIRA"))
    problema("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!");
  if (bradesco && vazio("NOSSO_NUMERO"))
    problema(
        "O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!");
  // Must stay above the return below, because it acts on modality 01 and everything but 31 leaves
  // there.
  VerificaNumeroTitulo(p, problema);
  if (modalidade != "31") return;
  // Bank 237 is judged by NOSSO_NUMERO and the others by CAMPO_LIVRE; five characters are the
  // least accepted.
  const std::string teste = p.Aparado(banco == "237" ? "NOSSO_NUMERO" : "CAMPO_LIVRE");
  if (teste.size() <= 4 || vazio("DIGITO_CODIGO_BARRA") || vazio("CODIGO_INDICE"))
    problema(
        "A leitura do código de barras ou o preenchimento da linha digitável não ficou "
        "correto!");
  if (vazio("FATOR_VENCIMENTO"))
    problema(
        "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento "
        "31!");
}

void VerificaServicoTitulo(const ConsultaPagamento& p, const Problema& problema) {
  if (p.Texto("TIPO") != "D") return;
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  if (modalidade.empty())
    problema("Modalidade/Lançamento de pagamento inválida ou não preenchida!");
  if (p.Aparado("FINALIDADE_DOC").empty())
    problema("\"Tipo de Serviço\" inválido ou não preenchido!");
  // An empty modality is not in the list, so it raises only its own message above and not this one
  // too.
  if (Em(modalidade, {"13", "19", "28"}) && p.Aparado("LINHA_DIGITAVEL_BOLETO").empty())
    problema("\"Pagamento\" obriga que seja informado a linha digitável do boleto!");
}

}  // namespace kapro
