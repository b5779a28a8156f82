/*
 * Prints the returns listed by the caller on the text form that a LayoutDevolucao describes, and
 * records their numbers and situation. ImprimeDevolucoes prepares the printer, reads one record
 * per return and hands each to ImprimeDevolucao, which picks the number, gathers the item rows,
 * lays them out through a Paginador, prints the closing block and marks the return in one
 * transaction. The steps share data through the Registro, by column name: query aliases and added
 * keys such as NUMERO_FORMULARIO and CONTINUACAO are what the fields in campos read. Functions set
 * in layout.proprio take the place of the standard steps.
 */
#include "prints/returns/devolucao.h"

#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro::prints::devolucao {
namespace {

// SITUACAO_DEVOLUCAO and OBSERVACAO belong to the return, SITUACAO and OBSERVACOES to its entry
// invoice; the numbering and marking rules depend on not mixing them. A return without entry
// invoice, customer or entity drops out through the inner joins, while a missing carrier prints as
// O PROPRIO. QUANTIDADE_VOLUMES adds up the returned quantities, VOLUMES_NOTAS the volumes of the
// original invoices. Customers of UF 'EX' get blank state, postal code and registration. The IN
// keeps a return single even if it is listed twice.
const char* const kSqlCabecalho =
    R"(SELECT DC.ID_DEVOLUCAO_CLIENTE, DC.SITUACAO AS SITUACAO_DEVOLUCAO,
  DC.OBSERVACAO, DC.TIPO_NOTA, NE.OBSERVACOES, NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA,
  NE.CODIGO_EMPRESA, NE.CODIGO_FORNECEDOR, NE.ESPECIE, NE.SERIE, NE.DATA_ENTRADA, NE.DATA_EMISSAO,
  NE.TOTAL_PRODUTOS, NE.VALOR_TOTAL, NE.DESCONTOS AS DESCONTO, NE.FRETE, NE.DESPESAS_ACESSORIAS,
  (SELECT SUM(I.QUANTIDADE) FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I
     JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA N
       ON N.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA
    WHERE N.ID_DEVOLUCAO_CLIENTE = DC.ID_DEVOLUCAO_CLIENTE) AS QUANTIDADE_VOLUMES,
  NE.ESPECIE_VOLUMES, NE.SITUACAO, NE.SEQUENCIAL_LANCAMENTO, NE.PESO_BRUTO, NE.PESO_LIQUIDO,
  CASE WHEN NE.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  C.CODIGO_CLIENTE, E.CODIGO_ENTIDADE || ' - ' || E.NOME AS RAZAO_SOCIAL_CLIENTE,
  C.NOME_FANTAZIA, C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE, C.BAIRRO AS BAIRRO_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, CASE WHEN C.UF = 'EX' THEN '' ELSE C.CEP END AS CEP_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.UF END AS UF_CLIENTE,
  CASE WHEN (SELECT MAX(CALCULO_FATURAMENTO) FROM KAPRO.CONFIG_KAPRO) = 'METODO_C'
    THEN CASE WHEN E.UF = 'EX' THEN ''
      ELSE REPLACE(REPLACE(REPLACE(E.CPF_CNPJ, '.', ''), '-', ''), '/', '') END
    ELSE CASE WHEN C.UF = 'EX' THEN '' ELSE C.CGC END END AS CGC_CLIENTE,
  C.FONE AS FONE_CLIENTE, C.TIPO_PESSOA, C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA, C.ID_ENTIDADE,
  C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CADASTRO, C.CGC AS CGC_CADASTRO, C.UF AS UF_CADASTRO,
  NE.ID_PROPRIEDADE_RURAL, NE.USO_INTERNO,
  (SELECT SUM(NS.QUANTIDADE_VOLUMES) FROM KAPRO_MAT.NOTA_SAIDA NS
     JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA N ON N.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
    WHERE N.ID_DEVOLUCAO_CLIENTE = DC.ID_DEVOLUCAO_CLIENTE) AS VOLUMES_NOTAS,
  T.SEQUENCIAL_TRANSPORTADORA, NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.CEP AS CEP_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA,
  T.CGC AS CGC_TRANSPORTADORA, T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP,
  T.FONE AS FONE_TRANSPORTADORA, T.FAX AS FAX_TRANSPORTADORA, T.PLACA_VEICULO,
  ET.TIPO_ENTIDADE AS TIPO_PESSOA_TRANSP,
  KAPRO_MAT.F_NATUREZA_OPERACAO(NE.SEQUENCIAL_NOTA_ENTRADA) AS CODIGO_NATUREZA_OPERACAO,
  NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_MAT.F_ALIQUOTA_ICMS(NE.SEQUENCIAL_NOTA_ENTRADA) AS ALIQUOTA_ICMS,
  KAPRO_MAT.F_BASE_ICMS(NE.SEQUENCIAL_NOTA_ENTRADA) AS BASE_ICMS,
  KAPRO_MAT.F_VALOR_ICMS(NE.SEQUENCIAL_NOTA_ENTRADA) AS IMPOSTO_ICMS,
  KAPRO_MAT.F_VALOR_IPI(NE.SEQUENCIAL_NOTA_ENTRADA) AS VALOR_TOTAL_IPI,
  KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR(NE.SEQUENCIAL_NOTA_ENTRADA) AS BASE_ICMS_SUBSTITUICAO,
  KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR(NE.SEQUENCIAL_NOTA_ENTRADA) AS IMPOSTO_ICMS_SUBSTITUICAO,
  TO_CHAR(SYSDATE, 'HH24:MI:SS') AS HORA_ENTRADA
FROM KAPRO_VEN.DEVOLUCAO_CLIENTE DC
JOIN KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = DC.SEQUENCIAL_NOTA_ENTRADA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NE.CODIGO_CLIENTE
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = )" KAPRO_ENTIDADE_CLIENTE("C") R"(
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = NE.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_VEN.ENTIDADE ET ON ET.ID_ENTIDADE = T.ID_ENTIDADE
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON NO.CODIGO_NATUREZA_OPERACAO = KAPRO_MAT.NATUREZA_DEVOLUCAO(NE.SEQUENCIAL_NOTA_ENTRADA)
WHERE DC.ID_DEVOLUCAO_CLIENTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY DC.ID_DEVOLUCAO_CLIENTE)";

// Products sold in KG are valued by weight: 3 units weighing 75 at 2.00 give 150.00, not 6.00.
// VALOR_DESCONTO is a constant 0, so the discount field stays blank on a product row.
// IG.OBSERVACAO comes as OBSERVACAO, which means a product row can carry that column too and must
// be recognised by CODIGO_PRODUTO first.
const char* const kSqlProdutos = R"(SELECT I.ID_DEVOLUCAO_CLIENTE_ITEM, I.ID_DEVOLUCAO_CLIENTE_NOTA,
  I.SEQUENCIAL_PRODUTO, I.QUANTIDADE, I.VALOR_UNITARIO, I.CODIGO_ALMOXARIFADO,
  I.SEQUENCIAL_CONTA_CORRENTE, I.PESO, I.SEQUENCIAL_CONTA_CORRENTE_CANC,
  CASE WHEN P.CODIGO_UNIDADE_MEDIDA = 'KG' THEN I.PESO * I.VALOR_UNITARIO
    ELSE I.QUANTIDADE * I.VALOR_UNITARIO END AS VALOR_TOTAL_PRODUTO,
  P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO AS DESCRICAO_PRODUTO, P.CODIGO_UNIDADE_MEDIDA,
  P.CLASSIFICACAO_FISCAL, IG.CODIGO_SITUACAO_TRIBUTARIA, IG.OBSERVACAO, P.EMBALAGEM,
  ISP.DESCONTO, IG.ALIQUOTA AS ALIQUOTA_ICMS, NS.NOTA_SAIDA, 0 AS VALOR_DESCONTO,
  ISP.VALOR_IPI, P.ALIQUOTA_IPI, ISP.ALIQUOTA_IPI AS ALIQUOTA_IPI_SAIDA,
  DCN.SEQUENCIAL_NOTA_SAIDA, NA.CODIGO_NATUREZA_REVERSA
FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN
  ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA
LEFT JOIN KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP
  ON ISP.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA
 AND ISP.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG
  ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS AND IG.DESTINO = ES.CODIGO_REGIAO_UF
 AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NA
  ON NA.CODIGO_NATUREZA_OPERACAO = IG.CODIGO_NATUREZA_OPERACAO
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE
ORDER BY P.CODIGO_PRODUTO, I.ID_DEVOLUCAO_CLIENTE_ITEM)";

// Discounts of type 'ES' are left out, and so are those with a null type, since the comparison is
// then not true.
const char* const kSqlDescontos = R"(SELECT D.TIPO, D.PERCENTUAL, D.VALOR
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE AND D.TIPO <> 'ES'
ORDER BY DCN.ID_DEVOLUCAO_CLIENTE_NOTA, D.SEQUENCIAL_NOTA_SAIDA_DESCONTO)";

// The invoices whose order category validates the customer's free-zone code while it is valid.
const char* const kSqlSuframa = R"(SELECT C.SUFRAMA
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE AND CP.VALIDA_SUFRAMA = 1
  AND C.SUFRAMA IS NOT NULL AND C.DATA_VALIDADE_SUFRAMA >= NS.DATA_EMISSAO
ORDER BY DCN.ID_DEVOLUCAO_CLIENTE_NOTA)";

const char* const kSqlObservacoesCorpo = R"(SELECT NS.OBSERVACOES_CORPO
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE AND NS.OBSERVACOES_CORPO IS NOT NULL
ORDER BY DCN.ID_DEVOLUCAO_CLIENTE_NOTA)";

// Ordered by the link between return and invoice, so when a form lists only the first few
// invoices, these are the ones linked first.
const char* const kSqlReferencias = R"(SELECT NS.NOTA_SAIDA, NS.DATA_EMISSAO
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE
ORDER BY DCN.ID_DEVOLUCAO_CLIENTE_NOTA)";

// Missing columns come back as '0' and print as 0 in place of the customer's data; an id without a
// property gives no row, and then nothing is replaced.
const char* const kSqlPropriedade = R"(SELECT NVL(ENDERECO, '0') AS ENDERECO,
  NVL(BAIRRO, '0') AS BAIRRO, NVL(CIDADE, '0') AS CIDADE, NVL(CEP, '0') AS CEP,
  NVL(UF, '0') AS UF, NVL(INSCRICAO_PRODUTOR, '0') AS INSCRICAO_PRODUTOR
FROM KAPRO_COOP.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :PROPRIEDADE)";

// The company is that of the original invoices, not of the entry invoice, and the order makes the
// first linked invoice decide.
const char* const kSqlEmpresa = R"(SELECT NS.CODIGO_EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE
ORDER BY DCN.ID_DEVOLUCAO_CLIENTE_NOTA)";

// The highest number of series 6 and kind NF the company's invoices used, or the last form
// number the prints stored for it, plus one: a number chosen here is stored with the return and
// in the company's sequence, so the next choice passes it.
const char* const kSqlMaiorNumero = R"(SELECT MAX(NUMERO) + 1 FROM (
  SELECT MAX(TO_NUMBER(NOTA_ENTRADA)) AS NUMERO FROM KAPRO_MAT.NOTA_ENTRADA
   WHERE CODIGO_EMPRESA = :EMPRESA AND SERIE = '6' AND ESPECIE = 'NF'
  UNION ALL
  SELECT MAX(TO_NUMBER(NOTA_SAIDA)) FROM KAPRO_MAT.NOTA_SAIDA
   WHERE CODIGO_EMPRESA = :EMPRESA AND SERIE = '6' AND ESPECIE = 'NF'
  UNION ALL
  SELECT MAX(SEQUENCIA_NOTA) FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :EMPRESA))";

// MAX gives one row even when the company has none in the table; its value is then null, which
// ProximaSequencia turns into 1.
const char* const kSqlProximaSequencia = R"(SELECT MAX(SEQUENCIA_NOTA) + 1
FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :EMPRESA)";

// For layouts marked by SomenteSituacao: the stored number and the company's sequence stay
// untouched.
const char* const kSqlSituacaoDevolucao = R"(UPDATE KAPRO_VEN.DEVOLUCAO_CLIENTE
SET SITUACAO = 'I' WHERE ID_DEVOLUCAO_CLIENTE = :ID)";

// Stores the number with the situation, so the two cannot disagree after a print.
const char* const kSqlMarcaDevolucao = R"(UPDATE KAPRO_VEN.DEVOLUCAO_CLIENTE
SET SITUACAO = 'I', NUMERO_NOTA_ENTRADA = :NOTA WHERE ID_DEVOLUCAO_CLIENTE = :ID)";

// The company's last number moves forward only: reprinting an older return keeps it.
const char* const kSqlAvancaSequencia = R"(UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA
SET SEQUENCIA_NOTA = :NOTA
WHERE CODIGO_EMPRESA = :EMPRESA AND (SEQUENCIA_NOTA IS NULL OR SEQUENCIA_NOTA < :NOTA))";

const char* const kMensagemLimite = "A nota possui mais itens que o permitido!";

// The address of the caller's rural property replaces the customer's on every return.
void AplicaPropriedade(const std::vector<Registro>& propriedade, Registro& r) {
  // An empty result leaves the customer's address from the header query. Otherwise only address
  // and registration change; name and document remain the customer's.
  if (propriedade.empty()) return;
  const Registro& p = propriedade.front();
  r.Define("ENDERECO_CLIENTE", p.Valor("ENDERECO"));
  r.Define("BAIRRO_CLIENTE", p.Valor("BAIRRO"));
  r.Define("CIDADE_CLIENTE", p.Valor("CIDADE"));
  r.Define("CEP_CLIENTE", p.Valor("CEP"));
  r.Define("UF_CLIENTE", p.Valor("UF"));
  r.Define("INSCRICAO_ESTADUAL_CLIENTE", p.Valor("INSCRICAO_PRODUTOR"));
}

// Type CO at 5 gives "DESCONTO CONCEDIDO.......:  5.00%". With suframa, type SF at 7 gives
// "DESCONTO DE 7.00%" followed by the article of the regulation; without it, as with other types,
// just the percentage is left.
std::string DescricaoDesconto(const Registro& d, bool suframa) {
  std::string texto;
  const std::string tipo = d.Texto("TIPO");
  if (tipo == "PR") texto = "DESCONTO PROMOCIONAL.....:  ";
  if (tipo == "CO") texto = "DESCONTO CONCEDIDO.......:  ";
  if (suframa && tipo == "SF") texto = "DESCONTO DE ";
  // Works on a copy of the settings, so the decimal point applies to this text and not to the
  // other values on the form.
  FormatSettings ponto = DefaultFormatSettings();
  ponto.DecimalSeparator = '.';
  texto += FormatFloat("0.00", d.Numero("PERCENTUAL"), ponto) + "%";
  if (suframa) texto += tipo == "SF" ? " (Art. 84 do anexo I do RICMS)" : " ";
  return texto;
}

// Products, then discounts, then the slices of the invoices' body observations.
std::vector<Registro> LinhasItens(db::Connection& conn, const Itens& itens, const Variant& id) {
  std::vector<Registro> linhas = Consulta(conn, kSqlProdutos, {{"ID_DEVOLUCAO_CLIENTE", id}});
  if (itens.descontos) {
    for (const Registro& d : Consulta(conn, kSqlDescontos, {{"ID_DEVOLUCAO_CLIENTE", id}})) {
      Registro r;
      r.Define("DESCRICAO_PRODUTO", Variant(DescricaoDesconto(d, itens.descontosSuframa)));
      // In VALOR_TOTAL_PRODUTO the value is passed to paginas.Depois with those of the products;
      // in VALOR_DESCONTO it stays out of that sum and prints in the discount column.
      r.Define(itens.descontosSuframa ? "VALOR_TOTAL_PRODUTO" : "VALOR_DESCONTO", d.Valor("VALOR"));
      linhas.push_back(std::move(r));
    }
  }
  if (itens.descontosSuframa) {
    // One row for each invoice that qualifies, so two invoices of the same customer show the code
    // twice.
    for (const Registro& c : Consulta(conn, kSqlSuframa, {{"ID_DEVOLUCAO_CLIENTE", id}})) {
      Registro r;
      r.Define("DESCRICAO_PRODUTO", Variant("Cod. Suframa: " + c.Texto("SUFRAMA")));
      linhas.push_back(std::move(r));
    }
  }
  if (itens.observacoesCorpo) {
    for (const Registro& o : Consulta(conn, kSqlObservacoesCorpo, {{"ID_DEVOLUCAO_CLIENTE", id}})) {
      const std::string texto = o.Texto("OBSERVACOES_CORPO");
      // Starts at 1, 131 and 261, so at most 390 characters print. A text of 300 gives rows of
      // 130, 130 and 40.
      for (int inicio = 1; inicio <= 261 && inicio <= Comprimento(texto); inicio += 130) {
        Registro r;
        r.Define("OBSERVACAO", Variant(Trecho(texto, inicio, 130)));
        linhas.push_back(std::move(r));
      }
    }
  }
  // Replaces the weight-based total of KG products. Rows without a product code are passed over,
  // or a discount's value would be overwritten with zero.
  if (itens.totalPorQuantidade)
    for (Registro& r : linhas)
      if (!r.Nulo("CODIGO_PRODUTO"))
        r.Define("VALOR_TOTAL_PRODUTO",
                 Variant(r.Numero("QUANTIDADE") * r.Numero("VALOR_UNITARIO")));
  // Discounts and observation rows are sorted along with the products, not kept at the end. The
  // stable sort leaves rows that compare equal in the order built above.
  if (itens.ordem == Ordem::Descricao)
    std::stable_sort(linhas.begin(), linhas.end(), [](const Registro& a, const Registro& b) {
      if (a.Texto("DESCRICAO_PRODUTO") != b.Texto("DESCRICAO_PRODUTO"))
        return a.Texto("DESCRICAO_PRODUTO") < b.Texto("DESCRICAO_PRODUTO");
      return a.Numero("ID_DEVOLUCAO_CLIENTE_NOTA") < b.Numero("ID_DEVOLUCAO_CLIENTE_NOTA");
    });
  if (itens.ordem == Ordem::Item)
    std::stable_sort(linhas.begin(), linhas.end(), [](const Registro& a, const Registro& b) {
      if (a.Numero("ID_DEVOLUCAO_CLIENTE_ITEM") != b.Numero("ID_DEVOLUCAO_CLIENTE_ITEM"))
        return a.Numero("ID_DEVOLUCAO_CLIENTE_ITEM") < b.Numero("ID_DEVOLUCAO_CLIENTE_ITEM");
      return a.Texto("DESCRICAO_PRODUTO") < b.Texto("DESCRICAO_PRODUTO");
    });
  return linhas;
}

// A text that may hold line breaks, from line `linha` down: each CR ends a line. Returns the
// last line printed.
int ImprimeTextoLinhas(print::TRDprint& rd, std::string texto, int linha, int coluna) {
  texto = RemoveAcentos(texto);
  if (texto.find('\r') == std::string::npos) {
    rd.Imp(linha, coluna, texto);
    return linha;
  }
  while (!texto.empty()) {
    // Drops the LF of each CR LF pair, which would otherwise open the next piece.
    texto = SubstituiTexto(texto, "\n", "");
    const size_t cr = texto.find('\r');
    if (cr == std::string::npos) {
      rd.Imp(linha, coluna, texto);
      break;
    }
    rd.Imp(linha, coluna, texto.substr(0, cr + 1));
    texto.erase(0, cr + 1);
    ++linha;
  }
  return linha;
}

// Situations 'I' and 'C' both close a document: neither gets a new number stored under the marking
// rules that call this.
bool Impressa(const std::string& situacao) {
  return situacao == "I" || situacao == "C";
}

// The limit of a single-page form: raised inside the return's transaction, reported after it.
struct ItensDemais {};

// The company's next number of the sequence; a company without a row starts at 1.
double ProximaSequencia(db::Connection& conn, const Registro& r) {
  // The null comes from a company without rows, or with rows that hold no number yet.
  const Variant proxima = conn.SelectValue(kSqlProximaSequencia, {r.Valor("CODIGO_EMPRESA")});
  return proxima.IsNull() ? 1 : proxima.AsFloat();
}

// A case that breaks falls to the last line and uses the entry invoice's number, which is how a
// reprint keeps it. The number is only chosen here; MarcaNumero stores it after the pages are
// done.
double NumeroFormulario(const LayoutDevolucao& layout, db::Connection& conn, const Registro& r) {
  switch (layout.numeracao) {
    case Numeracao::NotaEntrada:
      break;
    // Tests the return's own situation, whereas SequenciaConfigurada below tests the entry
    // invoice's.
    case Numeracao::MaiorNumeroMaisUm:
      if (r.Texto("SITUACAO_DEVOLUCAO") != "I" && ControlaFormulario(conn)) {
        const Variant maior = conn.SelectValue(kSqlMaiorNumero, {r.Valor("CODIGO_EMPRESA")});
        // A company without such an invoice starts at 1.
        return maior.IsNull() ? 1 : maior.AsFloat();
      }
      break;
    case Numeracao::SequenciaConfigurada:
      if (ControlaFormulario(conn) && r.Texto("SITUACAO") != "I") return ProximaSequencia(conn, r);
      break;
    // Takes a new number on a first print whether or not the form count is controlled.
    case Numeracao::SequenciaDevolucao:
      if (r.Texto("SITUACAO_DEVOLUCAO") != "I") return ProximoNumero(conn, r);
      break;
    // Does not draw on the sequence; without control the number is 0, which the 000000 picture
    // prints as six zeros.
    case Numeracao::NotaEntradaConfigurada:
      return ControlaFormulario(conn) ? r.Numero("NOTA_ENTRADA") : 0;
  }
  return r.Numero("NOTA_ENTRADA");
}

// Decides if a print is recorded. For an entry invoice already at 'I', SituacaoNotaEntrada and
// NotaEntradaNaoImpressa answer no, while SomenteSituacao answers yes, since it refuses only 'C'.
bool Marcar(const LayoutDevolucao& layout, const Registro& r) {
  switch (layout.marca) {
    case Marca::SituacaoNotaEntrada:
      return !Impressa(r.Texto("SITUACAO"));
    case Marca::SituacaoDevolucao:
      return !Impressa(r.Texto("SITUACAO_DEVOLUCAO"));
    case Marca::NotaEntradaNaoImpressa:
      return r.Texto("SITUACAO") != "I";
    case Marca::SomenteSituacao:
      return r.Texto("SITUACAO") != "C";
  }
  return false;
}

void ImprimeReferencias(const LayoutDevolucao& layout, db::Connection& conn, print::TRDprint& rd,
                        const Registro& r) {
  const Referencias& ref = layout.referencias;
  if (ref.linha == 0) return;
  const auto notas =
      Consulta(conn, kSqlReferencias, {{"ID_DEVOLUCAO_CLIENTE", r.Valor("ID_DEVOLUCAO_CLIENTE")}});
  if (notas.empty()) return;
  rd.Imp(ref.linha, ref.coluna, "ENTRADA DEVOLUCAO REFERENTE A:");
  for (int i = 0; i < ref.maximo && i < static_cast<int>(notas.size()); ++i)
    rd.Imp(ref.linha + 1 + i, ref.coluna,
           "NOTA FISCAL Nro. " + notas[i].Texto("NOTA_SAIDA") +
               " EMITIDA EM: " + notas[i].Texto("DATA_EMISSAO"));
}

// One return: its pages, then its number and mark, in one transaction.
void ImprimeDevolucao(const LayoutDevolucao& layout, db::Connection& conn, print::TRDprint& rd,
                      Registro& r, bool grava) {
  // Joins a transaction that is already open. In that case commit and rollback are left to whoever
  // opened it, and this function just passes the exception on.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    // Chosen before anything prints because the header may show it, and inside the transaction
    // that later stores it.
    const double numero =
        layout.proprio.numera ? layout.proprio.numera(conn, r) : NumeroFormulario(layout, conn, r);
    r.Define("NUMERO_FORMULARIO", Variant(numero));
    // 0 while the first header prints, 1 for headers of later pages, 0 again for the closing
    // block. Fields limited by Continuacao or PrimeiraPagina depend on this order.
    r.Define("CONTINUACAO", Variant(int64_t{0}));
    // Captures r by reference, so a header repeated by the Paginador sees CONTINUACAO as set
    // below, not as it was here.
    auto cabecalho = [&] { Imprime(rd, layout.cabecalho, r); };
    cabecalho();
    r.Define("CONTINUACAO", Variant(int64_t{1}));

    const Variant id = r.Valor("ID_DEVOLUCAO_CLIENTE");
    std::vector<Registro> linhas =
        layout.proprio.itens ? layout.proprio.itens(conn, r) : LinhasItens(conn, layout.itens, id);
    // Copies the header columns the layout asks for onto the item rows, since the product block is
    // printed from the item's record alone.
    for (Registro& item : linhas)
      for (const std::string& coluna : layout.doCabecalho) item.Define(coluna, r.Valor(coluna));
    // Lines are counted before any item prints because the Paginador takes the count at
    // construction, and a label such as "Folha 01 / 03" needs the total on the first page. A
    // product with its observation below counts as 2.
    int linhasItens = 0;
    for (const Registro& item : linhas) {
      if (layout.proprio.linhasItem)
        linhasItens += layout.proprio.linhasItem(item);
      else
        linhasItens += layout.observacaoItem.coluna > 0 && !item.Nulo("CODIGO_PRODUTO") &&
                               !item.Nulo("OBSERVACAO")
                           ? 2
                           : 1;
    }
    Paginador paginas(rd, layout.area, r, linhasItens, cabecalho);
    const std::string observacoes = RetiraEspacos(RemoveQuebraLinha(r.Texto("OBSERVACOES")));
    // At least 1, so the division below holds for a layout that sets no piece size.
    const int pedaco = std::max(layout.observacoes.pedaco, 1);
    // Rounds up: 130 characters in pieces of 60 give (130 + 59) / 60 = 3 lines, and an empty text
    // gives 0.
    const int linhasObservacao =
        layout.observacoes.reserva ? (Comprimento(observacoes) + pedaco - 1) / pedaco : 0;
    int usadas = 0;
    for (const Registro& item : linhas) {
      // Comparing addresses finds the last row even when rows have equal contents; it needs linhas
      // to stay unchanged during the loop.
      const int linha = paginas.ProximaLinha(&item == &linhas.back(), linhasObservacao);
      // Counts rows, however many lines one takes. The observation lines printed after the items
      // are added to it, and the sum is compared with layout.limite.
      ++usadas;
      if (layout.proprio.imprimeItem) {
        layout.proprio.imprimeItem(rd, paginas, item);
      } else if (!item.Nulo("CODIGO_PRODUTO")) {
        // The product code is tested before the observation because a product row may have both.
        Imprime(rd, layout.produto, item, linha);
        if (layout.observacaoItem.coluna > 0 && !item.Nulo("OBSERVACAO")) {
          paginas.Ocupa(1);
          rd.Imp(paginas.Linha(), layout.observacaoItem.coluna,
                 Primeiros(RemoveQuebraLinha(item.Texto("OBSERVACAO")),
                           layout.observacaoItem.tamanho));
        }
      } else if (!item.Nulo("OBSERVACAO")) {
        // The text may have printed several lines; the page is moved on by those beyond the first,
        // which ProximaLinha already gave.
        paginas.Avanca(ImprimeTextoLinhas(rd, item.Texto("OBSERVACAO"), linha, layout.colunaTexto) -
                       linha);
      } else {
        Imprime(rd, layout.desconto, item, linha);
      }
      // Called after the row is printed, with the value it adds to the total carried over.
      paginas.Depois(item.Numero("VALOR_TOTAL_PRODUTO"), &item == &linhas.back());
    }
    if (layout.observacoes.coluna > 0 && !(layout.observacoes.colada && linhas.empty())) {
      int linha = paginas.Linha() + (layout.observacoes.colada ? 0 : 1);
      std::string texto = observacoes;
      // Ends because each turn removes pedaco characters, so a layout that gives a column here
      // must also give a pedaco of at least 1.
      while (!texto.empty()) {
        ++linha;
        ++usadas;
        rd.Imp(linha, layout.observacoes.coluna, Primeiros(texto, layout.observacoes.pedaco));
        texto = Trecho(texto, layout.observacoes.pedaco + 1, Comprimento(texto));
      }
    }
    // Thrown before the closing block and the mark, so the rollback below also undoes what was
    // written for this return. The user is told later, by the caller, when no transaction of this
    // function is open.
    if (layout.limite > 0 && usadas > layout.limite) throw ItensDemais{};
    // The closing block belongs to the last page and must not be taken for a continuation.
    r.Define("CONTINUACAO", Variant(int64_t{0}));
    Imprime(rd, layout.fechamento, r);
    ImprimeReferencias(layout, conn, rd, r);
    if (layout.extra) layout.extra(conn, rd, r, linhas);
    // Prints the products a second time further down the form. The line advances for other rows
    // too, so with linha 70 the third row goes on 73 even if the second was a discount.
    if (layout.repeticao.linha > 0) {
      int linha = layout.repeticao.linha;
      for (const Registro& item : linhas) {
        ++linha;
        if (!item.Nulo("CODIGO_PRODUTO")) Imprime(rd, layout.repeticao.produto, item, linha);
      }
    }

    // A layout with its own marca replaces the whole standard rule, MarcaNumero included.
    if (grava && layout.proprio.marca) {
      layout.proprio.marca(conn, r);
    } else if (grava && Marcar(layout, r)) {
      if (layout.marca == Marca::SomenteSituacao) {
        conn.ExecSQL(kSqlSituacaoDevolucao, {id});
      } else {
        MarcaNumero(conn, r, numero);
      }
    }
    if (propria) conn.Commit();
  } catch (...) {
    // Undoes the database work only; the pages already laid out are dropped by the caller.
    if (propria) conn.Rollback();
    throw;
  }
}

}  // namespace

bool ControlaFormulario(db::Connection& conn) {
  // The count is controlled when the setting is 0; any other value, or none, means it is not.
  const Variant controla = LeConfiguracao(conn, "controla_formulario");
  return !controla.IsNull() && controla.AsFloat() == 0;
}

double ProximoNumero(db::Connection& conn, const Registro& r) {
  // From 999999 the next would be 1000000, which becomes 1000001 and shows as 000001 on a form
  // that prints the last six digits.
  double numero = ProximaSequencia(conn, r);
  // A number ending in six zeros prints as 000000: it is never used.
  if (numero >= 1000000 && std::fmod(numero, 1000000) == 0) ++numero;
  return numero;
}

// Both updates belong to the transaction of the return: a number kept without moving the sequence
// could be chosen again. Values are passed one per parameter name, in order of first appearance,
// so NOTA is given once although the second statement uses it twice.
void MarcaNumero(db::Connection& conn, const Registro& r, double numero) {
  const Variant nota(numero);
  conn.ExecSQL(kSqlMarcaDevolucao, {nota, r.Valor("ID_DEVOLUCAO_CLIENTE")});
  conn.ExecSQL(kSqlAvancaSequencia, {nota, r.Valor("CODIGO_EMPRESA")});
}

// Reads the whole result into records keyed by column name, so they remain valid after the
// statement is gone. No rows gives an empty list. A column's alias is therefore its key in the
// layouts, and renaming it in a query breaks the fields that read it.
std::vector<Registro> Consulta(db::Connection& conn, const char* sql,
                               const std::vector<std::pair<const char*, Variant>>& params) {
  auto st = conn.Prepare(sql);
  for (const auto& [nome, valor] : params) st->SetParam(nome, valor);
  st->Execute();
  std::vector<Registro> linhas;
  while (st->Next()) {
    Registro r;
    for (int c = 0; c < st->ColumnCount(); ++c) r.Define(st->ColumnAt(c).Name, st->Value(c));
    linhas.push_back(std::move(r));
  }
  return linhas;
}

// Gives 0 when the return has no linked invoice, so the caller's test for a particular company
// simply fails.
int EmpresaDevolucaoAtual(db::Connection& conn, const TF_Devolucao_Nota_Saida& owner) {
  const Variant empresa = conn.SelectValue(kSqlEmpresa, {Variant(owner.DevolucaoAtual())});
  return empresa.IsNull() ? 0 : static_cast<int>(empresa.AsInteger());
}

// Cuts by position, so it needs digits alone. For type J, 11222333000144 becomes
// 11.222.333/0001-44; for any other type, 11122233344 becomes 111.222.333-44. An empty document
// stays empty, without stray punctuation.
std::string DocumentoDestinatario(const Registro& r) {
  const std::string cgc = r.Texto("CGC_CLIENTE");
  if (cgc.empty()) return {};
  if (r.Texto("TIPO_PESSOA") == "J")
    return Trecho(cgc, 1, 2) + "." + Trecho(cgc, 3, 3) + "." + Trecho(cgc, 6, 3) + "/" +
           Trecho(cgc, 9, 4) + "-" + Trecho(cgc, 13, 2);
  return Trecho(cgc, 1, 3) + "." + Trecho(cgc, 4, 3) + "." + Trecho(cgc, 7, 3) + "-" +
         Trecho(cgc, 10, 2);
}

void ImprimeDevolucoes(const LayoutDevolucao& layout, db::Connection& conn,
                       TF_Devolucao_Nota_Saida& owner, print::TRDprint& rd) {
  if (layout.antes == Antes::DialogoImpressao || layout.antes == Antes::DialogoESetup) {
    if (!owner.ExecutaPrintDialog()) return;
  }
  // Page size and pitch are set before Abrir starts the print.
  AplicaGeometria(rd, layout.pagina);
  // A preview the user chose writes nothing; a layout that shows its pages first prints them
  // from the preview.
  const bool grava = !rd.OpcoesPreview.Preview;
  // Must come after grava is read, or a layout that shows its pages first would never have its
  // returns marked.
  if (layout.preview) rd.OpcoesPreview.Preview = true;
  rd.Abrir();
  // The answer is ignored for these two modes; only SetupObrigatorio below stops the run when the
  // setup is refused.
  if (layout.antes == Antes::Setup || layout.antes == Antes::DialogoESetup) rd.Setup();
  if (layout.antes == Antes::SetupObrigatorio && !rd.Setup()) {
    rd.Descarta(0);
    Abort();
  }

  // Read once for the run, as the caller's property is the same for all returns.
  const auto propriedade =
      Consulta(conn, kSqlPropriedade, {{"PROPRIEDADE", Variant(owner.IdPropriedade())}});
  std::vector<Registro> devolucoes = Consulta(conn, kSqlCabecalho, {});
  // The query orders by return id; the stable sort keeps that order among equal entry invoice
  // numbers.
  if (layout.porNotaEntrada)
    std::stable_sort(devolucoes.begin(), devolucoes.end(),
                     [](const Registro& a, const Registro& b) {
                       return a.Numero("NOTA_ENTRADA") < b.Numero("NOTA_ENTRADA");
                     });
  // Runs after the sort and before the test for an empty list, so the function must accept an
  // empty list and may rely on the order.
  if (layout.proprio.prepara) layout.proprio.prepara(conn, devolucoes);
  if (devolucoes.empty()) {
    rd.Descarta(0);  // no form goes through the printer for nothing
    return;
  }
  for (size_t i = 0; i < devolucoes.size(); ++i) {
    Registro& r = devolucoes[i];
    if (layout.propriedadeDoChamador) AplicaPropriedade(propriedade, r);
    // Comes after the property, so the layout's adjustment sees the address that will print.
    if (layout.ajusta) layout.ajusta(conn, r);
    if (i > 0) rd.Novapagina();
    // The page just started is not counted: with two pages from earlier returns and this new one,
    // 3 - 1 = 2 is where Descarta cuts. For the first return it is 0.
    const size_t paginasAntes = rd.Documento().pages.size() - 1;
    // A return that stops the run is not printed; the returns before it are marked printed, so
    // their pages go out.
    auto fechaAntes = [&] {
      rd.Descarta(paginasAntes);
      // Tested because discarding may already have ended the print, as when there was no earlier
      // return.
      if (rd.Aberto()) rd.Fechar();
    };
    try {
      ImprimeDevolucao(layout, conn, rd, r, grava);
    } catch (const ItensDemais&) {
      // By now the return's own transaction is rolled back, so the message waits for the user
      // without holding it open.
      fechaAntes();
      ui::MessageDlg(kMensagemLimite, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    } catch (...) {
      // Other failures keep their own exception; only the pages are settled here before it goes
      // on.
      fechaAntes();
      throw;
    }
  }
  rd.Fechar();
}

namespace campos {

// Pads to six digits, so 57 prints as 000057; a longer number prints whole.
Campo Numero(int linha, int coluna) {
  return Num(linha, coluna, "NUMERO_FORMULARIO", "000000").Em(print::TTipoFonte::expandido);
}

// Shows the last six digits without padding: 1234567 prints as 234567, and 57 as 57.
Campo NumeroDigitos(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    const std::string digitos = FormatFloat("0", r.Numero("NUMERO_FORMULARIO"));
    return digitos.size() > 6 ? digitos.substr(digitos.size() - 6) : digitos;
  });
}

// Page and total are the same number, since this belongs to the last page: three pages give "Folha
// 03 / 03". A return of one page shows no label.
Campo FolhaFinal(int linha, int coluna) {
  return Calc(linha, coluna,
              [](const Registro& r) {
                const std::string n = FormatFloat("00", r.Numero("PAGINAS"));
                return "Folha " + n + " / " + n;
              })
      .Se([](const Registro& r) { return r.Numero("PAGINAS") > 1; });
}

// PAGINA and PAGINAS are read when the field prints, so the same block serves each continued page;
// page 1 of 3 gives "Folha 01 / 03 - Continua...".
Campo FolhaContinua(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
           FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
  });
}

Campo Dinheiro(int linha, int coluna, std::string coluna_dados) {
  return Num(linha, coluna, std::move(coluna_dados), "###,###,##0.00");
}

Campo DinheiroLargura(int linha, int coluna, std::string coluna_dados, int largura) {
  return Dinheiro(linha, coluna, std::move(coluna_dados)).Alinha(largura, Ajuste::CompletaEsquerda);
}

// Nine characters are the width of the picture, as in 1,234.500, so the weights line up on the
// right.
Campo Peso(int linha, int coluna, std::string coluna_dados) {
  return Num(linha, coluna, std::move(coluna_dados), "#,##0.000")
      .Alinha(9, Ajuste::CompletaEsquerda);
}

Bloco Transporte(int coluna, std::string rotulo, std::string formato) {
  return {Calc(0, coluna,
               [rotulo = std::move(rotulo), formato = std::move(formato)](const Registro& r) {
                 return rotulo + FormatFloat(formato, r.Numero("TOTAL_TRANSPORTADO"));
               })};
}

Campo Documento(int linha, int coluna) {
  return Calc(linha, coluna, DocumentoDestinatario);
}

// The condition keeps product rows clean of zeros, as their VALOR_DESCONTO is the constant 0 from
// the query.
Campo ValorDesconto(int coluna) {
  return Num(0, coluna, "VALOR_DESCONTO", "#,0.00;0").Alinha(10).Se(ValorDescontoPositivo);
}

// Reads the key that ImprimeDevolucao switches between 0 and 1, so it is meaningful only while a
// return is being printed.
bool Continuacao(const Registro& r) {
  return r.Numero("CONTINUACAO") != 0;
}

bool PrimeiraPagina(const Registro& r) {
  return !Continuacao(r);
}

// Expects eight digits without a dash: 12345678 prints as 12345-678. The condition limits it to
// headers after the first page.
Campo CepContinuacao(int linha, int coluna) {
  return Calc(linha, coluna,
              [](const Registro& r) {
                const std::string cep = r.Texto("CEP_CLIENTE");
                return Trecho(cep, 1, 5) + "-" + Trecho(cep, 6, 3);
              })
      .Se(Continuacao);
}

// Line breaks are removed before cutting, so neighbouring slices, for instance from 1 and from 61
// with size 60, meet without gap or overlap.
Campo TrechoObservacao(int linha, int coluna, int inicio, int tamanho) {
  return Calc(linha, coluna, [inicio, tamanho](const Registro& r) {
    return Trecho(RemoveQuebraLinha(r.Texto("OBSERVACAO")), inicio, tamanho);
  });
}

// A null rate prints with the semValor picture, while a rate of zero prints as a number. Both
// texts are kept as pointers inside the layout, so they have to be literals or otherwise live as
// long as it does.
Campo AliquotaPercentual(int coluna, int largura, const char* semValor, const char* campo) {
  return Calc(0, coluna, [largura, semValor, campo](const Registro& r) {
    return CompletaEsquerda(
        r.Nulo(campo) ? FormatFloat(semValor, 0) : FormatFloat("0%", r.Numero(campo)), largura);
  });
}

// Strictly above zero, so neither a zero nor a negative discount prints.
bool ValorDescontoPositivo(const Registro& r) {
  return r.Numero("VALOR_DESCONTO") > 0;
}

}  // namespace campos

}  // namespace kapro::prints::devolucao
