/*
 * Fills the marks in a boleto's remark, such as "<multa>", with a title's values. Each function
 * takes the text and returns it with its own marks replaced, and SubstituiObservacao passes the
 * result of one to the next. Some values come from the caller and others from a query by title,
 * which runs only when its mark is present. Two of the steps also report through MarcasObservacao
 * whether their mark was found.
 */
#include "boleto/issuing/observacao_boleto.h"

#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro {

namespace {

bool Tem(const std::string& texto, std::string_view marca) {
  return texto.find(marca) != std::string::npos;
}

std::string Troca(const std::string& texto, std::string_view marca, const std::string& valor) {
  return Tem(texto, marca) ? SubstituiTexto(texto, marca, valor) : texto;
}

std::string Valor(double v) {
  return FormatFloat("####0.00", v);
}

// The first value of a one-column query by the title, empty when there is none; the text as it
// was when the query fails.
std::string Consulta(db::Connection& conn, const std::string& texto, std::string_view marca,
                     const char* sql, double titulo) {
  // Tested first so that a text without the mark costs no query.
  if (!Tem(texto, marca)) return texto;
  try {
    const Variant v = conn.SelectValue(sql, {Variant(titulo)});
    return Troca(texto, marca, v.IsNullOrEmpty() ? std::string() : v.AsString());
  } catch (const std::exception&) {
    // The mark stays visible in the text here, unlike a query that finds nothing, which removes
    // it.
    return texto;
  }
}

// An empty date removes the mark, while a text that can't be read as a date leaves the mark
// standing.
std::string Data(const std::string& texto, std::string_view marca, const std::string& data) {
  if (!Tem(texto, marca)) return texto;
  if (data.empty()) return Troca(texto, marca, {});
  TDateTime d;
  if (!TryStrToDate(data, d)) return texto;
  return Troca(texto, marca, FormatDateTime("dd/mm/yyyy", d));
}

}  // namespace

std::string SubstituiNumeroNota(db::Connection& conn, const std::string& texto, double titulo) {
  return Consulta(conn, texto, "<numero nota>",
                  "SELECT NS.NOTA_SAIDA FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                  "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                  "R.SEQUENCIAL_NOTA_SAIDA WHERE R.SEQUENCIAL_TITULO_RECEBER = :T",
                  titulo);
}

std::string SubstituiNumeroPedido(db::Connection& conn, const std::string& texto, double titulo) {
  return Consulta(conn, texto, "<numero pedido>",
                  "SELECT P.NUMERO_PEDIDO FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                  "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO "
                  "WHERE R.SEQUENCIAL_TITULO_RECEBER = :T",
                  titulo);
}

// Two marks with a query each, so a failure of the first leaves the second to be filled as usual.
std::string SubstituiCodigoClienteAgente(db::Connection& conn, const std::string& texto,
                                         double titulo) {
  const std::string r = Consulta(conn, texto, "<codigo cliente>",
                                 "SELECT CODIGO_CLIENTE FROM KAPRO_FIN.TITULO_RECEBER "
                                 "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                                 titulo);
  return Consulta(conn, r, "<codigo agente>",
                  "SELECT CODIGO_REPRESENTANTE FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  titulo);
}

// Only modo 1 writes a sentence, and only for a value above 0 with opcaoValor 0; otherwise it
// removes the mark. The other modes put in the bare amount, even when it is 0.
std::string SubstituiValorAbatimento(const std::string& texto, int modo, int opcaoValor,
                                     double valor, MarcasObservacao& marcas) {
  marcas.ObservacaoValorAbatimento = 0;
  constexpr std::string_view kMarca = "<valor abatimento>";
  if (!Tem(texto, kMarca)) return texto;
  // Set as soon as the mark is found, so it is 1 even when the mark is then replaced by nothing.
  marcas.ObservacaoValorAbatimento = 1;
  if (modo != 1) return Troca(texto, kMarca, FormatFloat(",0.00", valor));
  if (valor > 0 && opcaoValor == 0)
    return Troca(
        texto, kMarca,
        " Conceder Abatimento de R$" + FormatFloat(",0.00", valor) + " sobre o Valor do Título");
  return Troca(texto, kMarca, {});
}

// This is the spelling with an underscore; "<valor multa>" with a space is a separate mark,
// handled by SubstituiMulta.
std::string SubstituiValorMulta(const std::string& texto, double valor) {
  return Troca(texto, "<valor_multa>", Valor(valor));
}

// With modo 1, 5 days give "Sujeito a Protesto após 5 dias do Vencimento" and 0 days give nothing.
// In another modo the same values give "5" and "0". The flag follows the presence of the mark, not
// the result.
std::string SubstituiDiasProtesto(const std::string& texto, int modo, double dias,
                                  MarcasObservacao& marcas) {
  marcas.ObservacaoDiasProtesto = 0;
  constexpr std::string_view kMarca = "<dias protesto>";
  if (!Tem(texto, kMarca)) return texto;
  marcas.ObservacaoDiasProtesto = 1;
  if (modo != 1) return Troca(texto, kMarca, FloatToStr(dias));
  return Troca(texto, kMarca,
               dias > 0 ? "Sujeito a Protesto após " + FloatToStr(dias) + " dias do Vencimento"
                        : std::string());
}

// "<multa>" and "<percentual multa>" both receive the percentage. Replacing "<multa>" can't damage
// the longer marks, because in them the "<" does not stand directly before "multa".
std::string SubstituiMulta(const std::string& texto, double percentual, double valor) {
  return Troca(Troca(Troca(texto, "<valor multa>", Valor(valor)), "<multa>", Valor(percentual)),
               "<percentual multa>", Valor(percentual));
}

std::string SubstituiMoraDiaria(const std::string& texto, double percentual, double valor) {
  return Troca(Troca(texto, "<valor mora diaria>", Valor(valor)), "<percentual mora diaria>",
               Valor(percentual));
}

std::string SubstituiDesconto(const std::string& texto, double percentual, double valor) {
  return Troca(Troca(texto, "<valor desconto>", Valor(valor)), "<percentual desconto>",
               Valor(percentual));
}

std::string SubstituiDataDesconto(const std::string& texto, const std::string& data) {
  return Data(texto, "<data desconto>", data);
}

std::string SubstituiDataProtesto(const std::string& texto, const std::string& data) {
  return Data(texto, "<data protesto>", data);
}

// Each step works on the text left by the one before, so a mark brought in by an earlier value
// would be replaced by a later step. Both fields of marcas set here are reset by their own steps,
// so values from an earlier call do not carry over.
std::string SubstituiObservacao(db::Connection& conn, const std::string& texto,
                                const ValoresObservacao& v, MarcasObservacao& marcas) {
  std::string t = SubstituiNumeroNota(conn, texto, v.Titulo);
  t = SubstituiNumeroPedido(conn, t, v.Titulo);
  t = SubstituiCodigoClienteAgente(conn, t, v.Titulo);
  t = SubstituiValorAbatimento(t, v.Modo, v.OpcaoValor, v.DescontoAbatimento, marcas);
  t = SubstituiValorMulta(t, v.ValorMulta);
  t = SubstituiDiasProtesto(t, v.Modo, v.DiasProtesto, marcas);
  // v.Multa and, below, v.Desconto are passed as percentages; the amounts come from ValorMulta and
  // ValorDesconto.
  t = SubstituiMulta(t, v.Multa, v.ValorMulta);
  t = SubstituiMoraDiaria(t, v.PercentualMoraDiaria, v.MoraDiaria);
  t = SubstituiDesconto(t, v.Desconto, v.ValorDesconto);
  t = SubstituiDataDesconto(t, v.DataDesconto);
  return SubstituiDataProtesto(t, v.DataProtesto);
}

}  // namespace kapro
