#pragma once
// A return row (KAPRO_FIN.ARQUIVO_RETORNO) held in memory while an importer fills it: one value
// per column, indexed by the column's position in kColunasRetorno.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/variant.h"

namespace kapro {

enum class Col : int {
  ID_ARQUIVO_RETORNO,
  SEQUENCIAL_RETORNO,
  CODIGO_EMPRESA,
  LINHA,
  CODIGO_EMPRESA_BANCO,
  IDENTIFICACAO_EMPRESA,
  SEU_NUMERO,
  NOSSO_NUMERO,
  NOSSO_NUMERO_CORRESPONDENTE,
  IDENTIFICADOR_TITULO_BANCO,
  SEQUENCIAL_TITULO_RECEBER,
  SEQUENCIAL_CONTA_CORRENTE,
  SEQUENCIAL_CONTA_ORIGINAL,
  CARTEIRA_BANCO,
  CARTEIRA_TITULO,
  CODIGO_OCORRENCIA,
  DESCRICAO_OCORRENCIA,
  MOTIVO_REJEICAO,
  DATA_MOVIMENTO,
  DATA_OPERACAO,
  DATA_CREDITO,
  DATA_VENCIMENTO,
  VENCIDO,
  VALOR_PAGO,
  VALOR_DESPESA,
  VALOR_ENCARGOS,
  VALOR_DESCONTO,
  VALOR_ACRESCIMO,
  VALOR_BRUTO,
  VALOR_TITULO,
  VALOR_ABERTO,
  CONTA_ACRESCIMO1,
  CONTA_DESCONTO1,
  CODIGO_TIPO_BAIXA,
  CODIGO_HISTORICO,
  CODIGO_ESPECIE_MOVIMENTO,
  ATUALIZA_NOSSO_NUMERO,
  NUMERO_TITULO,
  VALOR_LIQUIDAR_RETORNO,
  NUMERO_CONTA_CORRENTE,
  DIGITO_CONTA_CORRENTE,
  NUMERO_AGENCIA,
  DIGITO_AGENCIA,
  EXECUTA_RET_INSTRUCAO,
  EXECUTA_MOV_BANCARIO,
  REJEITADO,
  PROCESSADO,
  SELECIONA,
  EXCLUIDO,
  COMPLEMENTO,
  OBS_IMPORTACAO,
  CONCILIADO,
  TIPO_COBRANCA1,
  TIPO_COBRANCA2,
  DATA_BAIXA,
  Quantidade
};

// Column names in the order of Col.
extern const std::array<std::string_view, static_cast<size_t>(Col::Quantidade)> kColunasRetorno;

struct LinhaRetorno {
  std::array<Variant, static_cast<size_t>(Col::Quantidade)> valores;

  Variant& operator[](Col c) { return valores[static_cast<size_t>(c)]; }
  const Variant& operator[](Col c) const { return valores[static_cast<size_t>(c)]; }
  // A number column read as a number; Null and empty read as 0.
  double Numero(Col c) const;
  std::string Texto(Col c) const;
};

}  // namespace kapro

namespace kapro {

// The text without the characters up to the blank (codes 0 to 32) at both ends.
std::string_view Apara(std::string_view texto);
// A key as the statements bind it (a whole number), and as the messages write it.
Variant Inteiro(double valor);
std::string Chave(double valor);
// An amount rounded to the cent (half away from zero).
double Centavos(double valor);

// What a payment books on a title: a payment above the open value is a surcharge on it; one
// within the title's discount terms (`percentualNoPrazo` the title's discount percentage then,
// else 0) takes the title's discount, but never more than the open value leaves unpaid; any
// other short payment is a discount of the difference.
struct ValoresPagamento {
  double desconto = 0, acrescimo = 0, bruto = 0;
};
ValoresPagamento ValoresDoPagamento(double aberto, double pago, double percentualNoPrazo);

// The same value, of the same type, as bound: the rows of a lot may then share its parameter.
// Inline: rows are compared column by column.
inline bool MesmoValor(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case VarType::String:
      return *a.StringIf() == *b.StringIf();
    case VarType::Double:
      return std::bit_cast<uint64_t>(*a.ValueIf<double>()) ==
             std::bit_cast<uint64_t>(*b.ValueIf<double>());
    case VarType::Date:
      return std::bit_cast<uint64_t>(a.ValueIf<TDateTime>()->Value) ==
             std::bit_cast<uint64_t>(b.ValueIf<TDateTime>()->Value);
    case VarType::Integer:
      return *a.ValueIf<int64_t>() == *b.ValueIf<int64_t>();
    case VarType::Empty:
    case VarType::Null:
      return true;
    default:
      return a == b;
  }
}
// `destino` given `valor` unless it holds the same already (MesmoValor): a row filled again (a U
// segment over the copy of its T) keeps its values, and no text is made or copied for them.
void Poe(Variant& destino, const Variant& valor);
void Poe(Variant& destino, const std::string& valor);
void Poe(Variant& destino, double valor);
void Poe(Variant& destino, int valor);
void PoeNulo(Variant& destino);
// ValorOuZero(valor) and Variant(valor.AsString()), given as Poe gives.
void PoeOuZero(Variant& destino, const Variant& valor);
void PoeTexto(Variant& destino, const Variant& valor);

}  // namespace kapro
