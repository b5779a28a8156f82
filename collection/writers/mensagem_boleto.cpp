/*
 * Builds the message printed on a title's boleto by reading the bank's template and replacing its
 * placeholders one after another. MontaMensagemBoleto passes the text through the four Substitui
 * functions, each taking it by value and returning it changed or as it was. Three of them query
 * the title's data by its key, and only when their placeholder is in the text; the last works from
 * the rebate it is given. Database errors are caught at each step, so one failed lookup doesn't
 * stop the others.
 */
#include "collection/writers/mensagem_boleto.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "core/format.h"

namespace kapro {

namespace {

// Every occurrence of the placeholder, written as it is, replaced.
std::string Troca(std::string texto, std::string_view marcador, std::string_view valor) {
  // The search goes on after the inserted value, so a value that itself holds the placeholder is
  // not replaced again and the loop ends. With "NF <numero nota>" and "123" the match at 3 gives
  // "NF 123" and the next search starts at 6.
  for (size_t p = texto.find(marcador); p != std::string::npos;
       p = texto.find(marcador, p + valor.size())) {
    texto.replace(p, marcador.size(), valor);
  }
  return texto;
}

// The first row's texts of a query by the title's key; empty when there is no row.
std::vector<std::string> Busca(db::Connection& conn, const char* sql, double titulo, int colunas) {
  auto st = conn.Prepare(sql);
  st->SetParam("SEQUENCIAL_TITULO_RECEBER", Variant(titulo));
  st->Execute();
  // Sized before the fetch, so callers can index each column they asked for even when the query
  // gives no row.
  std::vector<std::string> valores(static_cast<size_t>(colunas));
  if (st->Next()) {
    for (int c = 0; c < colunas; ++c) valores[static_cast<size_t>(c)] = st->AsString(c);
  }
  return valores;
}

}  // namespace

std::string SubstituiNumeroNota(db::Connection& conn, std::string texto, double titulo) {
  // Looked up only for a text that asks for it: most titles' messages do not.
  if (texto.find("<numero nota>") == std::string::npos) return texto;
  try {
    // The lookup ends before the text is moved, so when it throws, the catch still returns the
    // text whole. A lookup that succeeds without a row removes the placeholder instead, as its
    // value is empty.
    const auto v = Busca(conn,
                         "SELECT /*PRG# 4048*/ NVL(NS.NOTA_SAIDA, '') NOTA_SAIDA "
                         "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR "
                         "INNER JOIN KAPRO_MAT.NOTA_SAIDA NS "
                         "ON RTR.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
                         "WHERE RTR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
                         titulo, 1);
    return Troca(std::move(texto), "<numero nota>", v[0]);
  } catch (const std::exception&) {
    return texto;
  }
}

std::string SubstituiNumeroPedido(db::Connection& conn, std::string texto, double titulo) {
  if (texto.find("<numero pedido>") == std::string::npos) return texto;
  try {
    const auto v = Busca(conn,
                         "SELECT /*PRG# 4048*/ NVL(PED.NUMERO_PEDIDO, '') NUMERO_PEDIDO "
                         "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR "
                         "INNER JOIN KAPRO_VEN.PEDIDO PED "
                         "ON RTR.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO "
                         "WHERE RTR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
                         titulo, 1);
    return Troca(std::move(texto), "<numero pedido>", v[0]);
  } catch (const std::exception&) {
    return texto;
  }
}

std::string SubstituiCodigoClienteAgente(db::Connection& conn, std::string texto, double titulo) {
  // One query serves both placeholders, so either is reason enough to run it; Troca leaves the
  // text alone for the one that is absent.
  if (texto.find("<codigo cliente>") == std::string::npos &&
      texto.find("<codigo agente>") == std::string::npos) {
    return texto;
  }
  try {
    const auto v = Busca(conn,
                         "SELECT /*PRG# 4048*/ NVL(TR.CODIGO_CLIENTE, '') CODIGO_CLIENTE, "
                         "NVL(TR.CODIGO_REPRESENTANTE, '') CODIGO_REPRESENTANTE "
                         "FROM KAPRO_FIN.TITULO_RECEBER TR "
                         "WHERE TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER",
                         titulo, 2);
    return Troca(Troca(std::move(texto), "<codigo cliente>", v[0]), "<codigo agente>", v[1]);
  } catch (const std::exception&) {
    return texto;
  }
}

std::string SubstituiValorAbatimento(std::string texto, double abatimento) {
  constexpr std::string_view kMarcador = "<valor abatimento>";
  const std::string valor = abatimento > 0
                                ? " Conceder Abatimento de " + FormatFloat(",0.00", abatimento) +
                                      " sobre o Valor do Título"
                                : std::string();
  // While the placeholder stands as written, its first occurrence in any case is replaced.
  const auto igual = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  // The test is case-sensitive but the replacement is not: in "<VALOR ABATIMENTO> <valor
  // abatimento>" the first turn replaces the capitals and the second the other, while capitals
  // alone are left as they are. The exact match just found means the search below can't come up
  // empty, and the value holds no "<", so the loop ends.
  while (texto.find(kMarcador) != std::string::npos) {
    const auto p =
        std::search(texto.begin(), texto.end(), kMarcador.begin(), kMarcador.end(), igual);
    texto.replace(static_cast<size_t>(p - texto.begin()), kMarcador.size(), valor);
  }
  return texto;
}

std::string MontaMensagemBoleto(db::Connection& conn, int banco, double titulo, double abatimento) {
  std::string modelo;
  try {
    auto st = conn.Prepare(
        "SELECT OBSERVACAO_BOLETO FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = :CODIGO_BANCO");
    st->SetParam("CODIGO_BANCO", Variant(banco));
    st->Execute();
    if (st->Next()) modelo = st->AsString(0);
  } catch (const std::exception&) {
    modelo.clear();
  }
  // With no template, because the read failed or the bank has no row, the text is empty and the
  // steps below return it without a query.
  modelo = SubstituiNumeroNota(conn, std::move(modelo), titulo);
  modelo = SubstituiNumeroPedido(conn, std::move(modelo), titulo);
  modelo = SubstituiCodigoClienteAgente(conn, std::move(modelo), titulo);
  return SubstituiValorAbatimento(std::move(modelo), abatimento);
}

}  // namespace kapro
