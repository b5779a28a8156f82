/*
 * Runs a standalone-invoice layout over the invoices listed in KAPRO.CLAUSULA_IN and holds the
 * queries, write-backs and form fields the layouts share. ImprimeAvulsas settles the hand-over,
 * the dialogs and the printer job, loads the header rows, then passes them one at a time to
 * ImprimeNota. There the header row doubles as shared state: the form number, document and CFOP
 * are added to it before the header block prints, and the layout's body reads the same row through
 * Nota. The database writes follow the pages inside the invoice's transaction, so an exception
 * while printing undoes that invoice while the earlier ones keep their pages.
 */
#include "prints/standalone/avulsa.h"

#include <algorithm>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro::prints::avulsa {

// The aliases N, C, ES, I, P and G are part of the contract, since queries append their own WHERE
// to this text. A rule in G has to match four things at once: the product's ICMS group, the order
// category, the region of the customer's state and the item's tax situation. Inner joins drop
// items without such a rule. The text has no trailing newline, so whatever is appended must begin
// with whitespace.
const char* const kJuncaoGrupoIcms = R"(FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
JOIN KAPRO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
JOIN KAPRO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
 AND G.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
 AND G.DESTINO = ES.CODIGO_REGIAO_UF
 AND G.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA)";

namespace {

// MAX without GROUP BY returns one row even for an empty list, with a null company, which
// ImprimeAvulsas turns into 0.
const char* const kSqlEmpresa = R"(SELECT MAX(CODIGO_EMPRESA) AS CODIGO_EMPRESA
FROM KAPRO_MAT.NOTA_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0))";

// Customer, entity, order category and company are inner joins, so an invoice lacking one of them
// is absent from the run; carrier and rural property are optional. When the invoice names a rural
// property, address, registration, city, CEP and UF come from it and BAIRRO_CLIENTE stays null,
// the property's own district being in BAIRRO_PROPRIEDADE. The cross join expects a single
// CONFIG_KAPRO row, as a second would repeat every invoice. TIPO_FRETE leaves here as '1' for 'C'
// and '2' for the rest, the codes campos::Frete and campos::Cif test.
const char* const kSqlCabecalho = R"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA,
  N.SEQUENCIAL_PEDIDO, N.ESPECIE, N.SERIE, N.DATA_SAIDA, N.DATA_EMISSAO,
  TO_CHAR(SYSDATE, 'HH24:MI:SS') AS HORA_SAIDA, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.FRETE,
  N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO, N.OBSERVACOES_ADICIONAIS, N.QUANTIDADE_VOLUMES,
  N.ESPECIE_VOLUMES, N.SITUACAO, CASE WHEN N.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  N.PESO_BRUTO, N.PESO_LIQUIDO, N.CODIGO_EMPRESA, EM.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, EM.SIF,
  E.CODIGO_ENTIDADE || ' - ' || E.NOME AS NOME_CLIENTE, E.NOME AS NOME_ENTIDADE, C.CODIGO_CLIENTE,
  C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.ENDERECO || ' ' || E.NUMERO
    ELSE PR.ENDERECO || ' ' || PR.NUMERO END AS ENDERECO_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.BAIRRO END AS BAIRRO_CLIENTE,
  PR.DESCRICAO AS DESCRICAO_PROPRIEDADE, PR.BAIRRO AS BAIRRO_PROPRIEDADE,
  E.ENDERECO || ' ' || E.NUMERO AS ENDERECO_ENTIDADE, E.BAIRRO AS BAIRRO_ENTIDADE,
  CASE WHEN CF.CALCULO_FATURAMENTO = 'METODO_C'
    THEN CASE WHEN E.UF = 'EX' THEN ''
      ELSE REPLACE(REPLACE(REPLACE(E.CPF_CNPJ, '.', ''), '-', ''), '/', '') END
    ELSE CASE WHEN C.UF = 'EX' THEN '' ELSE C.CGC END END AS CGC_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.RG_INSCRICAO END
    ELSE PR.INSCRICAO_PRODUTOR END AS INSCRICAO_ESTADUAL_CLIENTE,
  CASE WHEN E.UF = 'EX' THEN '' ELSE E.FONE END AS FONE_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.CIDADE ELSE CI.DESCRICAO END AS CIDADE_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.CEP END ELSE PR.CEP END AS CEP_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.UF END ELSE CI.UF END AS UF_CLIENTE,
  C.TIPO_PESSOA, T.SEQUENCIAL_TRANSPORTADORA,
  CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO' ELSE T.RAZAO_SOCIAL END
    AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.CEP AS CEP_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA,
  T.CGC AS CGC_TRANSPORTADORA, T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP,
  T.FONE AS FONE_TRANSPORTADORA, T.FAX AS FAX_TRANSPORTADORA, N.PLACA_VEICULO,
  CP.DESCRICAO AS DESCRICAO_CATEGORIA,
  KAPRO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO,
  KAPRO_VEN.DESCRICAO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS ALIQUOTA_ICMS,
  KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS_SUBSTITUICAO,
  KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) AS VALOR_ICMS_SUBSTITUICAO,
  CASE WHEN KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) = 0 THEN N.VALOR_IPI
    ELSE KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) END AS VALOR_TOTAL_IPI
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = )" KAPRO_ENTIDADE_CLIENTE("C") R"(
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = N.CODIGO_EMPRESA
CROSS JOIN KAPRO.CONFIG_KAPRO CF
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = PR.CEP
LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE
WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
  AND N.ORIGEM = 'M'
ORDER BY N.SEQUENCIAL_NOTA_SAIDA)";

// Unit '0' marks a line whose quantity and unit price are returned as 0 while its total is kept. A
// null :TIPO switches the type filter off, and :PESO = 1 prefers the product's weight unit,
// falling back to the item's own unit when the product has none.
const char* const kSqlItens = R"(SELECT NS.CODIGO_PRODUTO, NS.DESCRICAO,
  CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END AS QUANTIDADE, NS.PESO,
  CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END AS VALOR_UNITARIO,
  NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.IPI_VALOR, NS.ICMS, NS.ISS, NS.TIPO,
  NS.CODIGO_SITUACAO_TRIBUTARIA, NS.CODIGO_NATUREZA_OPERACAO AS CFOP_ITEM,
  CASE WHEN :PESO = 1 THEN NVL(P.CODIGO_UNIDADE_PESO, NS.CODIGO_UNIDADE_MEDIDA)
    ELSE NS.CODIGO_UNIDADE_MEDIDA END AS CODIGO_UNIDADE_MEDIDA,
  CF.CODIGO_CLASSIFICACAO AS CODIGO_CLASSIFICACAO, P.CLASSIFICACAO_FISCAL
FROM KAPRO_MAT.ITEM_NOTA_SERVICO NS
LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO
LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND (:TIPO IS NULL OR NS.TIPO = :TIPO)
ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO)";

// The configuration chooses which due date is shown, but the sort uses the qualified
// T.DATA_VENCIMENTO, so the order follows the current due date even when the original one is
// printed.
const char* const kSqlDuplicatas = R"(SELECT
  CASE WHEN C.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL
    ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO,
  T.VALOR, T.NUMERO_TITULO
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
JOIN KAPRO_FIN.ESPECIE_TITULO ESP ON ESP.CODIGO_ESPECIE = T.CODIGO_ESPECIE
CROSS JOIN KAPRO.CONFIG_KAPRO C
WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER)";

// The join repeats a rule's text for each item it applies to, hence the DISTINCT. Oracle treats an
// empty string as null, so the RTRIM test also removes texts made of blanks. The trailing newline
// lets ObservacoesGrupo append further clauses directly.
const std::string kSqlObservacoesGrupo =
    std::string("SELECT DISTINCT G.OBSERVACAO\n") + kJuncaoGrupoIcms + R"(
WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA AND RTRIM(G.OBSERVACAO) IS NOT NULL
)";
// A text flagged for the RICMS decree regime applies only to customers flagged the same way.
const char* const kSqlRegimeRicms = R"(AND ((G.REGIME_RICMS_DECRETO_49113 = 1
  AND C.REGIME_RICMS_DECRETO_49113 = 1) OR G.REGIME_RICMS_DECRETO_49113 = 0)
)";
// Kept apart because the optional regime condition has to go between the WHERE and this clause.
// With SELECT DISTINCT the sort column must also be in the select list, as it is here.
const char* const kSqlOrdemObservacoes = "ORDER BY G.OBSERVACAO";

// DISTINCT merges rows that agree in all five columns, so two equal tax rows print once. The
// observation is cut to 20 characters, which fits the 22 that ImprimeIcms gives it.
const char* const kSqlIcmsPorCfop = R"(SELECT DISTINCT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO,
  ALIQUOTA, IMPOSTO_DEBITADO, SUBSTR(OBSERVACOES, 1, 20) AS OBSERVACAO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CODIGO_TIPO_IMPOSTO = 1
  AND CODIGO_TIPO_TRIBUTACAO = 1
ORDER BY CODIGO_NATUREZA_OPERACAO, BASE_CALCULO)";

// CLASSIFICACAO_FISCAL here is the NCM code of the classification table, whereas kSqlItens returns
// the product's own column under that name. Items without a classification add one row of nulls
// because of the left joins.
const char* const kSqlClassificacoes = R"(SELECT DISTINCT
  CF.CODIGO_CLASSIFICACAO AS CODIGO_CLASSIFICACAO, CF.CODIGO_NCM AS CLASSIFICACAO_FISCAL
FROM KAPRO_MAT.ITEM_NOTA_SERVICO NS
LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO
LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
ORDER BY 1, 2)";

// Unlike kSqlDuplicatas, this neither joins the title kind nor consults the configuration: the due
// date is the current one, and titles due on the same day are ordered by number.
const char* const kSqlTitulos = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO,
  T.DATA_VENCIMENTO, T.VALOR
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO)";

const char* const kSqlInscricao =
    "Select KAPRO.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) "
    "INSCRICAO_ESTADUAL_CLIENTE From DUAL";

// State 'I' is what later runs test to keep the invoice's number and skip the write-back.
const char* const kSqlMarcaNota = R"(UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I'
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlNumeroNota = R"(UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = :NOTA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlUfNota = R"(UPDATE KAPRO_MAT.NOTA_SAIDA SET UF = :UF
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// The printed number followed by the old title number from its "-" (the installment).
const char* const kSqlRenumeraTitulos = R"(UPDATE KAPRO_FIN.TITULO_RECEBER
SET NUMERO_TITULO = :NOTA ||
  SUBSTR(NUMERO_TITULO, KAPRO.POS(NUMERO_TITULO, '-'), LENGTH(NUMERO_TITULO))
WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER
  FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA))";

// The company's last number moves forward only: reprinting an older invoice keeps it.
const char* const kSqlAvancaSequencia = R"(UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA
SET SEQUENCIA_NOTA = :NOTA
WHERE CODIGO_EMPRESA = :EMPRESA AND (SEQUENCIA_NOTA IS NULL OR SEQUENCIA_NOTA < :NOTA))";

// Shown by ImprimeAvulsas when a body throws Excesso, after the transaction has been rolled back.
const char* const kMensagemLimite = "A nota possui mais itens que o permitido!";
const char* const kMensagemSemLista =
    "A tela de Nota Fiscal de Saída Manual não está aberta: não há diálogo de impressão.";
const char* const kMensagemSemPropriedade =
    "A tela de Nota Fiscal de Saída Manual não está aberta: não há propriedade rural escolhida.";

// The limit of a single-page form: raised inside the invoice's transaction, reported after it.
struct Excesso {};

// Chooses the number to print without storing it; GravaImpressao does that once the pages are
// done.
double NumeroFormulario(const LayoutAvulsa& layout, db::Connection& conn, const Registro& r) {
  // A new number is drawn only if the layout numbers by sequence, the invoice is not yet printed
  // and forms are controlled. A reprint therefore shows the number it already has.
  if (layout.numeracao == Numeracao::Sequencia && r.Texto("SITUACAO") != "I" &&
      FormulariosControlados(conn)) {
    const double numero = ProximoNumero(conn, r);
    // The adjusted value is the one printed and stored. With SemSeisZeros as the adjustment, a
    // drawn 1000000 becomes 1000001 both on paper and in the tables.
    return layout.ajusteSequencia ? layout.ajusteSequencia(numero) : numero;
  }
  return r.Numero("NOTA_SAIDA");
}

// One invoice: its pages, then, unless the user previews them, its number and mark, in one
// transaction.
void ImprimeNota(const LayoutAvulsa& layout, db::Connection& conn, print::TRDprint& rd, Registro& r,
                 bool grava) {
  // If the caller already has a transaction open, this invoice joins it, and commit and rollback
  // are left to the caller.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    // A layout of kind Propria starts from the stored number, and its body does the numbering and
    // marking itself.
    const double numero = layout.numeracao == Numeracao::Propria
                              ? r.Numero("NOTA_SAIDA")
                              : NumeroFormulario(layout, conn, r);
    // These three columns must exist before the header prints, because shared fields such as
    // campos::Numero read them by name as if the query had returned them.
    r.Define("NUMERO_FORMULARIO", Variant(numero));
    r.Define("DOCUMENTO", Variant(campos::Documento(r)));
    r.Define("CFOP", Variant(campos::Cfop(r)));
    Imprime(rd, layout.cabecalho, r);
    // Nota holds references, not copies, so the body sees the columns defined above and can change
    // the row; it must not be kept beyond this call.
    Nota nota(conn, rd, r);
    if (layout.corpo) layout.corpo(nota);
    // SITUACAO comes from the row loaded before the run, so an invoice printed earlier is left
    // untouched here. The number is written back only for sequence numbering; otherwise it came
    // from the invoice itself.
    if (grava && layout.numeracao != Numeracao::Propria && r.Texto("SITUACAO") != "I")
      GravaImpressao(conn, r, numero, layout.numeracao == Numeracao::Sequencia);
    if (propria) conn.Commit();
  } catch (...) {
    // This also catches Excesso: the invoice's database work is undone first, then the exception
    // goes on to ImprimeAvulsas, which removes its pages.
    if (propria) conn.Rollback();
    throw;
  }
}

}  // namespace

// The setting reads inversely: 0 means controlled. A missing value counts as not controlled, so
// invoices keep their own numbers.
bool FormulariosControlados(db::Connection& conn) {
  const Variant controla = LeConfiguracao(conn, "controla_formulario");
  return !controla.IsNull() && controla.AsFloat() == 0;
}

double ProximoNumero(db::Connection& conn, const Registro& r) {
  return ProximaNotaEmpresa(conn, r.Valor("CODIGO_EMPRESA"));
}

void MarcaImpressa(db::Connection& conn, const Registro& r) {
  conn.ExecSQL(kSqlMarcaNota, {r.Valor("SEQUENCIAL_NOTA_SAIDA")});
}

// With numero 5678, title "1234-1" becomes "5678-1". The number is formatted without decimals
// because it becomes part of a text column.
void RenumeraTitulos(db::Connection& conn, const Registro& r, double numero) {
  conn.ExecSQL(kSqlRenumeraTitulos,
               {Variant(FormatFloat("0", numero)), r.Valor("SEQUENCIAL_NOTA_SAIDA")});
}

// For 1000000 the text has 7 characters, the last six read as 0, and the result is 1000001;
// 1234567 gives 234567 and is unchanged. Numbers of six digits or fewer are returned as they are.
// The default of 1 makes a text that cannot be parsed count as non-zero.
double SemSeisZeros(double numero) {
  const std::string texto = FormatFloat("0", numero);
  const int tamanho = Comprimento(texto);
  return tamanho > 6 && StrToFloatDef(Trecho(texto, tamanho - 5, 6), 1) == 0 ? numero + 1 : numero;
}

// 1234567 gives "234567", while 42 stays "42": short numbers are not padded with zeros.
std::string UltimosSeis(double numero) {
  const std::string texto = FormatFloat("0", numero);
  const int tamanho = Comprimento(texto);
  return tamanho > 6 ? Trecho(texto, tamanho - 5, 6) : texto;
}

// Opens no transaction itself, so the caller must hold one for these updates to succeed or fail
// together; ImprimeNota does. Titles are renumbered and the sequence is advanced even when
// gravaNumero is false, using the number that was printed.
void GravaImpressao(db::Connection& conn, const Registro& r, double numero, bool gravaNumero,
                    const Variant& uf) {
  const Variant id = r.Valor("SEQUENCIAL_NOTA_SAIDA");
  const Variant nota(FormatFloat("0", numero));
  conn.ExecSQL(kSqlMarcaNota, {id});
  if (gravaNumero) conn.ExecSQL(kSqlNumeroNota, {nota, id});
  if (!uf.IsNull()) conn.ExecSQL(kSqlUfNota, {uf, id});
  RenumeraTitulos(conn, r, numero);
  // With 500 stored, printing 501 moves the sequence to 501, while printing 480 matches no row and
  // leaves 500.
  conn.ExecSQL(kSqlAvancaSequencia, {Variant(numero), r.Valor("CODIGO_EMPRESA")});
}

// A null tipo is bound as SQL null, which the query takes as goods and services together.
std::vector<Registro> Nota::Itens(bool unidadePeso, const char* tipo) const {
  return Consulta(conn, kSqlItens,
                  {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")},
                   {"PESO", Variant(int64_t{unidadePeso ? 1 : 0})},
                   {"TIPO", tipo ? Variant(std::string(tipo)) : Variant::Null()}});
}

std::vector<Registro> Nota::Duplicatas() const {
  return Consulta(conn, kSqlDuplicatas,
                  {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
}

// The pieces must be joined in this order: selection, optional regime condition, sorting. The
// joined string is a local so that the pointer from c_str() stays valid during the query.
std::vector<Registro> Nota::ObservacoesGrupo(bool regimeRicms) const {
  const std::string sql =
      kSqlObservacoesGrupo + (regimeRicms ? kSqlRegimeRicms : "") + kSqlOrdemObservacoes;
  return Consulta(conn, sql.c_str(), {{"SEQUENCIAL_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
}

std::vector<Registro> Nota::IcmsPorCfop() const {
  return Consulta(conn, kSqlIcmsPorCfop,
                  {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
}

std::vector<Registro> Nota::Classificacoes() const {
  return Consulta(conn, kSqlClassificacoes, {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
}

std::vector<Registro> Nota::Titulos() const {
  return Consulta(conn, kSqlTitulos, {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
}

// Formatting is done by the database from three columns of the header row, so a layout with its
// own sqlCabecalho must also return INSCRICAO_ESTADUAL_CLIENTE, TIPO_PESSOA and UF_CLIENTE if its
// body calls this.
std::string Nota::Inscricao() const {
  return conn
      .SelectValue(kSqlInscricao, {Variant(r.Texto("INSCRICAO_ESTADUAL_CLIENTE")),
                                   Variant(r.Texto("TIPO_PESSOA")), Variant(r.Texto("UF_CLIENTE"))})
      .AsString();
}

// Leaves the body by exception, so nothing after the call runs and the write-back in ImprimeNota
// is skipped.
void Nota::ItensDemais() const {
  throw Excesso{};
}

// The order of steps matters: hand-over before any dialog, dialogs before the job opens, and the
// header rows read once before printing. It ends in three ways: a normal return, Abort for a
// cancelled or refused run, or the rethrown error of an invoice.
void ImprimeAvulsas(const LayoutAvulsa& layout, db::Connection& conn, FormNotaAvulsa* owner,
                    print::TRDprint& rd) {
  if (!layout.delegacoes.empty()) {
    const Variant maior = conn.SelectValue(kSqlEmpresa);
    // An empty list becomes company 0, which matches a hand-over only if the layout declares one
    // for 0.
    const int empresa = maior.IsNull() ? 0 : static_cast<int>(maior.AsInteger());
    for (const Delegacao& d : layout.delegacoes) {
      if (d.empresa != empresa) continue;
      d.rotina(conn, owner, rd);
      // The other layout has done the whole job, so Abort stops this run and also the caller's
      // steps after it. The first matching entry wins.
      Abort();
    }
  }
  const bool dialogo =
      layout.antes == Antes::DialogoImpressao || layout.antes == Antes::DialogoESetup;
  // Must come before the dialog and the property lookup, which both dereference owner. When a
  // layout needs both, the message about the property is the one shown.
  if ((dialogo || layout.lePropriedade) && owner == nullptr) {
    ui::MessageDlg(layout.lePropriedade ? kMensagemSemPropriedade : kMensagemSemLista,
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  // Cancelling here is a plain return, unlike a cancelled printer set-up, which aborts.
  if (dialogo && !owner->ExecutaPrintDialog()) return;
  std::vector<Registro> notas =
      Consulta(conn, layout.sqlCabecalho ? layout.sqlCabecalho : kSqlCabecalho, {});
  // The property is copied into each row so that layout fields can read it by column name without
  // knowing the form.
  if (layout.lePropriedade)
    for (Registro& r : notas) r.Define("ID_PROPRIEDADE_LISTA", Variant(owner->IdPropriedade()));
  AplicaGeometria(rd, layout.pagina);
  // A preview the user chose writes nothing; a layout that shows its pages first prints them
  // from the preview.
  const bool grava = !rd.OpcoesPreview.Preview;
  // Has to stay after grava is read. Set earlier, a layout that shows its pages first would look
  // like a preview chosen by the user, and its invoices would not be marked as printed.
  if (layout.preview) rd.OpcoesPreview.Preview = true;
  if (layout.gerenciador) rd.UsaGerenciadorImpr = true;
  rd.Abrir();
  // A cancelled set-up prints nothing and writes nothing.
  if ((layout.antes == Antes::Setup || layout.antes == Antes::DialogoESetup) && !rd.Setup()) {
    // The argument is the number of pages to keep, so 0 discards the whole job.
    if (rd.Aberto()) rd.Descarta(0);
    Abort();
  }
  // Tested after the dialogs, so with an empty list the user still goes through them before the
  // job is dropped.
  if (notas.empty()) {
    rd.Descarta(0);  // no form goes through the printer for nothing
    return;
  }
  for (size_t i = 0; i < notas.size(); ++i) {
    if (i > 0) rd.Novapagina();
    // The page now open belongs to the current invoice, hence the -1: after two single-page
    // invoices the third sees 3 pages and keeps 2. At least one page must exist at this point, or
    // the unsigned subtraction would wrap.
    const size_t paginasAntes = rd.Documento().pages.size() - 1;
    // An invoice that stops the run is not printed; the invoices before it are marked printed,
    // so their pages go out.
    auto fechaAntes = [&] {
      // Cuts the job back to the pages of the earlier invoices, including any extra pages this
      // invoice had added, and closes it if it is still open.
      rd.Descarta(paginasAntes);
      if (rd.Aberto()) rd.Fechar();
    };
    try {
      ImprimeNota(layout, conn, rd, notas[i], grava);
    } catch (const Excesso&) {
      // The job is closed before the message appears, so the earlier invoices do not wait for the
      // user to answer.
      fechaAntes();
      ui::MessageDlg(kMensagemLimite, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    } catch (...) {
      // Other errors get the same page clean-up, then reach the caller unchanged.
      fechaAntes();
      throw;
    }
  }
  rd.Fechar();
}

namespace campos {

std::string Documento(const Registro& r) {
  if (r.Texto("TIPO_PESSOA") == "E") return "00.000.000/0000-00";
  return DocumentoPorTipo(r);
}

// Twelve to fourteen-digit positions differ between the masks: 12345678901234 prints as
// 12.345.678/9012-34 and 12345678901 as 123.456.789-01, even for TIPO_PESSOA J.
std::string DocumentoPorTipo(const Registro& r) {
  // A document stored formatted is masked from its digits; eleven or fourteen of them choose the
  // mask whatever the person type says.
  const std::string cgc = SoNumeros(r.Texto("CGC_CLIENTE"));
  // The length decides first; the person type counts only when there are neither 14 nor 11 digits.
  const bool cnpj = cgc.size() == 14 || (cgc.size() != 11 && r.Texto("TIPO_PESSOA") == "J");
  if (cnpj)
    return Trecho(cgc, 1, 2) + "." + Trecho(cgc, 3, 3) + "." + Trecho(cgc, 6, 3) + "/" +
           Trecho(cgc, 9, 4) + "-" + Trecho(cgc, 13, 2);
  return Trecho(cgc, 1, 3) + "." + Trecho(cgc, 4, 3) + "." + Trecho(cgc, 7, 3) + "-" +
         Trecho(cgc, 10, 2);
}

// Spaces are removed before cutting, since one in front would take the place of the first digit: "
// 5101" gives "5.101". An empty code leaves just the ".".
std::string Cfop(const Registro& r) {
  const std::string codigo = RetiraEspacos(r.Texto("CODIGO_NATUREZA_OPERACAO"));
  return Trecho(codigo, 1, 1) + "." + Trecho(codigo, 2, 15);
}

std::string Descricao(const Registro& item) {
  return RemoveQuebraLinha(RemoveAcentos(item.Texto("DESCRICAO")));
}

// The text is worked out per record at print time, with the same test for 'E' that Documento uses.
Campo Inscricao(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    return r.Texto("TIPO_PESSOA") == "E" ? std::string("ISENTO")
                                         : r.Texto("INSCRICAO_ESTADUAL_CLIENTE");
  });
}

// The mask pads to six digits, so 1234 prints as 001234. It relies on ImprimeNota having defined
// NUMERO_FORMULARIO.
Campo Numero(int linha, int coluna, print::TFonte fonte) {
  return Num(linha, coluna, "NUMERO_FORMULARIO", "000000").Em(fonte);
}

Campo Dinheiro(int linha, int coluna, std::string coluna_dados) {
  return Num(linha, coluna, std::move(coluna_dados), "###,###,##0.00");
}

// For freight type '1' the box shows "0,00" even if FRETE has a value; Cif tells a layout when
// that amount exists.
Campo Frete(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    return r.Texto("TIPO_FRETE") == "2" ? FormatFloat("###,###,##0.00", r.Numero("FRETE"))
                                        : std::string("0,00");
  });
}

bool Cif(const Registro& r) {
  return r.Texto("TIPO_FRETE") == "1" && r.Numero("FRETE") > 0;
}

// Companies 2 and 6 print a fixed name whatever their registered one is; the others use the name
// from the header row.
std::string Producao(const Registro& r) {
  if (r.Nulo("SIF")) return {};
  const int empresa = static_cast<int>(r.Numero("CODIGO_EMPRESA"));
  const std::string nome = empresa == 2   ? "FRIGORIFICO VARENZO S/A"
                           : empresa == 6 ? "IND. COM. ALIM. PELMORO LTDA"
                                          : r.Texto("RAZAO_SOCIAL_EMPRESA");
  return "MERCADORIA PRODUZIDA POR " + nome + " SIF " + r.Texto("SIF");
}

// Expects a row of IcmsPorCfop. The columns array follows the printing order, in which the
// observation comes before the amount and the rate is last.
void ImprimeIcms(print::TRDprint& rd, const Registro& icms, int linha,
                 const std::array<int, 5>& colunas) {
  const Bloco b = {
      Txt(linha, colunas[0], "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
      Num(linha, colunas[1], "BASE_CALCULO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
      Txt(linha, colunas[2], "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
      Num(linha, colunas[3], "IMPOSTO_DEBITADO", "#,###,##0.00")
          .Alinha(12, Ajuste::CompletaEsquerda),
      Num(linha, colunas[4], "ALIQUOTA", "##0.00")};
  Imprime(rd, b, icms);
}

// Stops at four columns or at the last title, whichever comes first. As Duplicatas sorts by
// current due date, a fifth title and later ones are left off the form.
void TitulosEmColunas(Nota& n, const std::array<int, 4>& colunas, int linhaNumero,
                      int linhaVencimento, int linhaValor) {
  const auto titulos = n.Duplicatas();
  for (size_t k = 0; k < titulos.size() && k < colunas.size(); ++k) {
    n.rd.Imp(linhaNumero, colunas[k], CompletaEsquerda(titulos[k].Texto("NUMERO_TITULO"), 20));
    n.rd.Imp(linhaVencimento, colunas[k],
             CompletaEsquerda(titulos[k].Texto("DATA_VENCIMENTO"), 20));
    n.rd.Imp(linhaValor, colunas[k],
             CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 20));
  }
}

// Returns a block description and prints nothing; values are looked up when the block is printed
// with a row. DOCUMENTO and CFOP are the columns ImprimeNota adds.
Bloco Cabecalho(const PosCabecalho& p, print::TFonte fonteNumero) {
  Bloco b = {Lit(p.xx.l, p.xx.c, "XX"),
             Numero(p.numero.l, p.numero.c, fonteNumero),
             Txt(p.natureza.l, p.natureza.c, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
             Txt(p.cfop.l, p.cfop.c, "CFOP"),
             Txt(p.nome.l, p.nome.c, "NOME_CLIENTE"),
             Txt(p.documento.l, p.documento.c, "DOCUMENTO"),
             Txt(p.emissao.l, p.emissao.c, "DATA_EMISSAO"),
             Txt(p.endereco.l, p.endereco.c, "ENDERECO_CLIENTE"),
             Txt(p.bairro.l, p.bairro.c, "BAIRRO_CLIENTE"),
             Txt(p.cep.l, p.cep.c, "CEP_CLIENTE"),
             Txt(p.saida.l, p.saida.c, "DATA_SAIDA"),
             Txt(p.cidade.l, p.cidade.c, "CIDADE_CLIENTE"),
             Txt(p.fone.l, p.fone.c, "FONE_CLIENTE"),
             Txt(p.uf.l, p.uf.c, "UF_CLIENTE"),
             Inscricao(p.inscricao.l, p.inscricao.c)};
  b.push_back(Txt(p.hora.l, p.hora.c, "HORA_SAIDA"));
  std::erase_if(b, [](const Campo& c) { return c.linha == 0; });
  return b;
}

// Expects the header row's columns, like Cabecalho. The insurance box is the constant "0,00", as
// no column feeds it.
Bloco Totais(const PosTotais& p, const FormatoTotais& f) {
  // With substituicao off the two boxes still print, as "0,00"; to leave them blank a layout keeps
  // their line at 0.
  auto substituicao = [&](Pos pos, const char* coluna) {
    return f.substituicao ? Dinheiro(pos.l, pos.c, coluna) : Lit(pos.l, pos.c, "0,00");
  };
  Bloco b = {Dinheiro(p.base.l, p.base.c, "BASE_ICMS"),
             Dinheiro(p.imposto.l, p.imposto.c, "IMPOSTO_ICMS"),
             substituicao(p.baseSubstituicao, "BASE_ICMS_SUBSTITUICAO"),
             substituicao(p.impostoSubstituicao, "VALOR_ICMS_SUBSTITUICAO"),
             Dinheiro(p.produtos.l, p.produtos.c, "TOTAL_PRODUTOS"),
             f.freteDoTipo ? Frete(p.frete.l, p.frete.c) : Dinheiro(p.frete.l, p.frete.c, "FRETE"),
             Lit(p.seguro.l, p.seguro.c, "0,00"),
             Dinheiro(p.despesas.l, p.despesas.c, "DESPESAS_ACESSORIAS"),
             Dinheiro(p.ipi.l, p.ipi.c, "VALOR_TOTAL_IPI"),
             Dinheiro(p.total.l, p.total.c, "VALOR_TOTAL"),
             Txt(p.transportadora.l, p.transportadora.c, "RAZAO_SOCIAL_TRANSPORTADORA"),
             Txt(p.tipoFrete.l, p.tipoFrete.c, "TIPO_FRETE"),
             f.placaComp12
                 ? Txt(p.placa.l, p.placa.c, "PLACA_VEICULO").Em(print::TTipoFonte::comp12)
                 : Txt(p.placa.l, p.placa.c, "PLACA_VEICULO"),
             Txt(p.cgc.l, p.cgc.c, "CGC_TRANSPORTADORA"),
             Txt(p.endereco.l, p.endereco.c, "ENDERECO_TRANSPORTADORA"),
             Txt(p.cidade.l, p.cidade.c, "CIDADE_TRANSPORTADORA"),
             Txt(p.uf.l, p.uf.c, "UF_TRANSPORTADORA"),
             Txt(p.inscricao.l, p.inscricao.c, "INSCRICAO_ESTADUAL_TRANSP"),
             Txt(p.volumes.l, p.volumes.c, "QUANTIDADE_VOLUMES"),
             Txt(p.especie.l, p.especie.c, "ESPECIE_VOLUMES"),
             Num(p.bruto.l, p.bruto.c, "PESO_BRUTO", f.formatoPeso).Alinha(f.larguraPeso),
             Num(p.liquido.l, p.liquido.c, "PESO_LIQUIDO", f.formatoPeso).Alinha(f.larguraPeso)};
  // The same rule as in Cabecalho, applied after the format choices, so an option for an absent
  // box has no effect.
  std::erase_if(b, [](const Campo& c) { return c.linha == 0; });
  return b;
}

}  // namespace campos

}  // namespace kapro::prints::avulsa
