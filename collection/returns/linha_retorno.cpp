/*
 * Gives a bank return row its column names, typed reads and value writes, along with the
 * arithmetic that splits a payment into discount, surcharge and gross amount. Reads go through the
 * row's column index and turn null or empty into 0 or an empty text. Writes go through the Poe
 * family, which touches a cell only when its type or value would change. Nothing here keeps state
 * between calls.
 */
#include "collection/returns/linha_retorno.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/format.h"

namespace kapro {

// Entries pair with Col by position alone, so a column added or moved in one list must change in
// the other. An entry too few still compiles and leaves an empty name at the end.
const std::array<std::string_view, static_cast<size_t>(Col::Quantidade)> kColunasRetorno = {
    "ID_ARQUIVO_RETORNO",
    "SEQUENCIAL_RETORNO",
    "CODIGO_EMPRESA",
    "LINHA",
    "CODIGO_EMPRESA_BANCO",
    "IDENTIFICACAO_EMPRESA",
    "SEU_NUMERO",
    "NOSSO_NUMERO",
    "NOSSO_NUMERO_CORRESPONDENTE",
    "IDENTIFICADOR_TITULO_BANCO",
    "SEQUENCIAL_TITULO_RECEBER",
    "SEQUENCIAL_CONTA_CORRENTE",
    "SEQUENCIAL_CONTA_ORIGINAL",
    "CARTEIRA_BANCO",
    "CARTEIRA_TITULO",
    "CODIGO_OCORRENCIA",
    "DESCRICAO_OCORRENCIA",
    "MOTIVO_REJEICAO",
    "DATA_MOVIMENTO",
    "DATA_OPERACAO",
    "DATA_CREDITO",
    "DATA_VENCIMENTO",
    "VENCIDO",
    "VALOR_PAGO",
    "VALOR_DESPESA",
    "VALOR_ENCARGOS",
    "VALOR_DESCONTO",
    "VALOR_ACRESCIMO",
    "VALOR_BRUTO",
    "VALOR_TITULO",
    "VALOR_ABERTO",
    "CONTA_ACRESCIMO1",
    "CONTA_DESCONTO1",
    "CODIGO_TIPO_BAIXA",
    "CODIGO_HISTORICO",
    "CODIGO_ESPECIE_MOVIMENTO",
    "ATUALIZA_NOSSO_NUMERO",
    "NUMERO_TITULO",
    "VALOR_LIQUIDAR_RETORNO",
    "NUMERO_CONTA_CORRENTE",
    "DIGITO_CONTA_CORRENTE",
    "NUMERO_AGENCIA",
    "DIGITO_AGENCIA",
    "EXECUTA_RET_INSTRUCAO",
    "EXECUTA_MOV_BANCARIO",
    "REJEITADO",
    "PROCESSADO",
    "SELECIONA",
    "EXCLUIDO",
    "COMPLEMENTO",
    "OBS_IMPORTACAO",
    "CONCILIADO",
    "TIPO_COBRANCA1",
    "TIPO_COBRANCA2",
    "DATA_BAIXA",
};

double LinhaRetorno::Numero(Col c) const {
  const Variant& v = (*this)[c];
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

std::string LinhaRetorno::Texto(Col c) const {
  const Variant& v = (*this)[c];
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

Variant Inteiro(double valor) {
  // The cast drops any fraction towards zero, so 12.9 becomes 12.
  return Variant(static_cast<int64_t>(valor));
}

std::string Chave(double valor) {
  return FormatFloat("0", valor);
}

double Centavos(double valor) {
  return std::round(valor * 100) / 100;
}

ValoresPagamento ValoresDoPagamento(double aberto, double pago, double percentualNoPrazo) {
  ValoresPagamento v{.bruto = pago};
  // Open 100 and paid 103 give surcharge 3 and gross 100; the discount percentage plays no part.
  if (pago > aberto) {
    v.acrescimo = Centavos(pago - aberto);
    v.bruto = aberto;
    return v;
  }
  // Open 100, paid 96 at 5% gives min(5, 4) = 4 and gross 100. Paid 95 at 3% gives 3 and gross 98,
  // so 2 stays open.
  if (percentualNoPrazo > 0)
    // The bank may deduct less than the title's discount (its own rounding, or a discount of
    // its own): what is given then is what leaves the title settled, never a credit beyond it.
    v.desconto = std::min(Centavos(aberto * percentualNoPrazo / 100), Centavos(aberto - pago));
  else if (pago < aberto && pago != 0)
    v.desconto = Centavos(aberto - pago);
  v.bruto = pago + v.desconto;
  return v;
}

// The result points into the caller's text and must not outlive it. The unsigned casts keep
// accented bytes, negative where char is signed, from counting as blanks.
std::string_view Apara(std::string_view texto) {
  size_t i = 0, f = texto.size();
  while (i < f && static_cast<unsigned char>(texto[i]) <= 32) ++i;
  while (f > i && static_cast<unsigned char>(texto[f - 1]) <= 32) --f;
  return texto.substr(i, f - i);
}

void Poe(Variant& destino, const Variant& valor) {
  if (!MesmoValor(destino, valor)) destino = valor;
}
void Poe(Variant& destino, const std::string& valor) {
  const std::string* texto = destino.StringIf();
  if (!texto || *texto != valor) destino = Variant(valor);
}
void Poe(Variant& destino, double valor) {
  const double* d = destino.ValueIf<double>();
  // Comparing bits tells 0.0 from -0.0 and lets a NaN match itself, as in MesmoValor.
  if (!d || std::bit_cast<uint64_t>(*d) != std::bit_cast<uint64_t>(valor)) destino = Variant(valor);
}
void Poe(Variant& destino, int valor) {
  const int64_t* i = destino.ValueIf<int64_t>();
  if (!i || *i != valor) destino = Variant(valor);
}
void PoeNulo(Variant& destino) {
  if (!destino.IsNull()) destino = Variant::Null();
}
void PoeOuZero(Variant& destino, const Variant& valor) {
  // The zero is stored as an integer, so a cell holding the double 0.0 is still replaced.
  if (valor.IsNullOrEmpty())
    Poe(destino, 0);
  else
    Poe(destino, valor);
}
void PoeTexto(Variant& destino, const Variant& valor) {
  // A value already holding text is compared in place, without a temporary copy.
  if (const std::string* texto = valor.StringIf())
    Poe(destino, *texto);
  else
    Poe(destino, valor.AsString());
}

}  // namespace kapro
