/*
 * Builds the text of the lookup queries for the mapped codes, and tells whether a supplier shares
 * the company's state. The Sql functions only return a string and touch no connection; what they
 * put into the text are flags, numbers and digit-checked order keys. FornecedorDoEstado is the one
 * that runs queries, and its answer is the argument SqlPesquisaCfopEntrada expects.
 */
#include "inbound/importacao/pesquisas_importacao.h"

#include <algorithm>
#include <cctype>

#include "core/format.h"

namespace kapro::entrada::importacao {
namespace {

// An empty text is refused by hand, because all_of holds for an empty range.
bool Digitos(const std::string& s) {
  return !s.empty() && s.size() <= 15 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// With orders, a material they contain comes back more than once: a row for each order item that
// has it, and another with a blank order from the second half, since UNION ALL removes no
// duplicates.
std::string SqlPesquisaMaterial(const std::vector<std::string>& ordens) {
  // The orders are written as numbers, each part checked to be digits only.
  std::string filtro;
  for (const std::string& o : ordens) {
    const size_t barra = o.find('/');
    if (barra == std::string::npos) continue;
    // Only the first slash splits, so 2024/15 gives 2024 and 15, while 2024/15/1 leaves 15/1 as
    // the number, which Digitos refuses.
    const std::string ano = o.substr(0, barra), numero = o.substr(barra + 1);
    if (!Digitos(ano) || !Digitos(numero)) continue;
    filtro += std::string(filtro.empty() ? "" : " OR ") + "(I.ANO_ORDEM_COMPRA = " + ano +
              " AND I.NUMERO_ORDEM_COMPRA = " + numero + ")";
  }
  // A list whose lines were all skipped ends here too, so the result has two columns instead of
  // three.
  if (filtro.empty())
    return "SELECT M.CODIGO_MATERIAL \"Código\", M.DESCRICAO \"Descrição\" FROM "
           "KAPRO_MAT.MATERIAL M WHERE NVL(M.SITUACAO, 'D') = 'D' ORDER BY M.CODIGO_MATERIAL";
  // The orders' materials first, then the others, each by order and code.
  return "SELECT U.* FROM (SELECT M.CODIGO_MATERIAL \"Código\", SUBSTR(I.ANO_ORDEM_COMPRA || "
         "'/' || I.NUMERO_ORDEM_COMPRA, 1, 15) \"Ordem Compra\", M.DESCRICAO \"Descrição\" FROM "
         "KAPRO_MAT.ITEM_COMPRA I JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
         "I.CODIGO_MATERIAL WHERE NVL(M.SITUACAO, 'D') = 'D' AND (" +
         filtro +
         ") UNION ALL SELECT M.CODIGO_MATERIAL, '', M.DESCRICAO FROM KAPRO_MAT.MATERIAL M WHERE "
         "NVL(M.SITUACAO, 'D') = 'D') U ORDER BY CASE WHEN COALESCE(U.\"Ordem Compra\", '') = '' "
         "THEN 1 ELSE 0 END, U.\"Ordem Compra\", U.\"Código\"";
}

std::string SqlPesquisaCfopEntrada(bool dentroDoEstado) {
  return std::string(
             "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM "
             "KAPRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E' AND TIPO_NATUREZA = '") +
         (dentroDoEstado ? "DE" : "FE") + "' ORDER BY CODIGO_NATUREZA_OPERACAO";
}

// For digit 1 the range runs from 1000 up to but not including 2000, so a code with a decimal such
// as 1999.5 still falls in it.
std::string SqlPesquisaCfopEntradaDoDigito(int digito) {
  std::string sql =
      "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM "
      "KAPRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'";
  // The codes are numbers of four digits (and a decimal).
  if (digito > 0)
    sql += " AND CODIGO_NATUREZA_OPERACAO >= " + std::to_string(digito * 1000) +
           " AND CODIGO_NATUREZA_OPERACAO < " + std::to_string((digito + 1) * 1000);
  return sql + " ORDER BY CODIGO_NATUREZA_OPERACAO";
}

std::string SqlPesquisaSituacaoIcms() {
  return "SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\" FROM "
         "KAPRO_FIS.SITUACAO_TRIBUTARIA ORDER BY CODIGO_SITUACAO_TRIBUTARIA";
}

std::string SqlPesquisaSituacaoIpi() {
  return "SELECT CODIGO_SITUACAO_IPI \"Código\", DESCRICAO \"Descrição\" FROM "
         "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'E' ORDER BY CODIGO_SITUACAO_IPI";
}

std::string SqlPesquisaSituacaoPisCofins() {
  return "SELECT CODIGO_SITUACAO_PIS_COFINS \"Código\", DESCRICAO \"Descrição\" FROM "
         "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E' ORDER BY "
         "CODIGO_SITUACAO_PIS_COFINS";
}

// FormatFloat with "0" writes the codes without decimals, so they stand in the text as whole
// numbers.
std::string SqlPesquisaAlmoxarifado(double empresa, double material) {
  return "SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" FROM "
         "KAPRO_MAT.ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTOQUE S WHERE S.CODIGO_ALMOXARIFADO = "
         "A.CODIGO_ALMOXARIFADO AND S.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + ") ORDER BY A.CODIGO_ALMOXARIFADO";
}

std::string SqlPesquisaUnidadeMaterial(double material) {
  return "SELECT U.CODIGO_UNIDADE_MEDIDA \"Código\", U.DESCRICAO \"Descrição\" FROM "
         "KAPRO_MAT.UNIDADE_MEDIDA U WHERE EXISTS (SELECT 1 FROM KAPRO_MAT.CONVERSAO_UNIDADE C "
         "WHERE C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA AND C.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + ") ORDER BY U.CODIGO_UNIDADE_MEDIDA";
}

bool FornecedorDoEstado(db::Connection& conn, const std::string& cnpjEmitente, double empresa) {
  // MAX makes one row of several suppliers with the same CNPJ, and gives null when there is none.
  const Variant ufFornecedor = conn.SelectValue(
      "SELECT MAX(UF) FROM KAPRO_MAT.FORNECEDOR WHERE CGC = :CNPJ", {Variant(cnpjEmitente)});
  const Variant ufEmpresa = conn.SelectValue(
      "SELECT UF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E", {Variant(empresa)});
  // A state missing on either side counts as outside, which leads to the "FE" codes.
  return !ufFornecedor.IsNullOrEmpty() && !ufEmpresa.IsNullOrEmpty() &&
         ufFornecedor.AsString() == ufEmpresa.AsString();
}

}  // namespace kapro::entrada::importacao
