/*
 * Reads an invoice's divergences, decides what they block, and moves the invoice in and out of
 * analysis. Blocking depends on the divergence's TIPO: 'O' refuses through RecusaObrigatorias, 'A'
 * is only reported by TemAdvertencias. EnviaAnalise and DesfazEnvioAnalise are a pair that keeps
 * the earlier situation on the invoice itself. The Sql functions return text with named parameters
 * for the caller to run; they separate divergences by whether they have a console item in
 * NOTA_ENTRADA_OCORR_ITEM and whether its occurrence is resolved.
 */
#include "inbound/divergencias_nota_entrada.h"

#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

namespace {

// The queries passed here select a MIN, which returns one row even when nothing matches; its null
// is what means "none". `sql` must take the invoice as its single parameter.
bool Existe(db::Connection& conn, const char* sql, double nota) {
  return !conn.SelectValue(sql, {Variant(nota)}).IsNullOrEmpty();
}

double NumeroOuZero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The situation a divergence shows: resolved once the invoice is closed, cancelled or denied,
// or (handed to the console) once its console item was approved.
const char* const kSituacaoConsole =
    "CASE WHEN N.SITUACAO IN ('F', 'C', 'R') THEN 'R' WHEN I.SITUACAO = 'A' THEN 'R' ELSE 'P' END";

// Expects the occurrence under the alias O. Where an outer join finds no occurrence, the ELSE
// shows it as 'Pendente'.
const char* const kSituacaoOcorrencia =
    "CASE O.SITUACAO WHEN 'A' THEN 'Aguardando Aprovação' WHEN 'R' THEN 'Resolvida' ELSE "
    "'Pendente' END";

}  // namespace

// Any setting other than 2, or none at all, answers false before the divergences are read. The
// divergence's own situation is not considered: one 'RF' row is enough.
bool RecepcaoFisicaImpedeBaixa(db::Connection& conn, double nota) {
  if (NumeroOuZero(LeConfiguracao(conn, "VERSAO_CONTROLE_ESTOQUE")) != 2) return false;
  return Existe(conn,
                "SELECT MIN(N.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N JOIN "
                "KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA D ON D.SEQUENCIAL_NOTA_ENTRADA = "
                "N.SEQUENCIAL_NOTA_ENTRADA WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
                "D.TIPO_DIVERGENCIA = 'RF'",
                nota);
}

// A parameter that is empty reads as 0, so no login is asked for.
bool BaixaPedeLogin(db::Connection& conn, double empresa) {
  return NumeroOuZero(BuscaValorCampo(conn, "KAPRO_MAT.PARAMETRO_MATERIAIS",
                                      "PERMITE_BAIXAR_DIVERGENCIA_NE", "CODIGO_EMPRESA", "",
                                      Variant(empresa))) == 1;
}

// Only the name given is trimmed and put in upper case, so " operador1 " is looked up as
// "OPERADOR1"; the stored USUARIO must already have that form to match.
bool UsuarioPodeBaixar(db::Connection& conn, double empresa, const std::string& usuario) {
  return !conn.SelectValue(
                  "SELECT MIN(CODIGO_EMPRESA) FROM KAPRO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE "
                  "CODIGO_EMPRESA = :CODIGO_EMPRESA AND USUARIO = TRIM(UPPER(:USUARIO))",
                  {Variant(empresa), Variant(usuario)})
              .IsNullOrEmpty();
}

// The validation procedure has to run first, so that the query judges the divergences as they
// stand after it.
void RecusaObrigatorias(db::Connection& conn, double nota, const std::string& mensagem) {
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;",
               {Variant(nota)});
  if (Existe(conn,
             "SELECT MIN(ID_NOTA_ENTRADA_DIVERGENCIA) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'O'",
             nota))
    throw ERecusaNota(mensagem, TipoRecusa::Informacao);
}

// Does not validate again: it sees the rows as the last validation left them, so call it after
// RecusaObrigatorias when fresh results matter.
bool TemAdvertencias(db::Connection& conn, double nota) {
  return Existe(conn,
                "SELECT MIN(ID_NOTA_ENTRADA_DIVERGENCIA) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA "
                "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'A'",
                nota);
}

// The newest step comes first, by descending key. A null or unlisted situation shows as
// 'Pendente'.
std::string SqlWorkflow() {
  return "SELECT DATA, USUARIO, CASE SITUACAO WHEN 'R' THEN 'Reprovado' WHEN 'A' THEN "
         "'Aprovado' WHEN 'V' THEN 'Vistado' ELSE 'Pendente' END SITUACAO, JUSTIFICATIVA FROM "
         "KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW WHERE SEQUENCIAL_NOTA_ENTRADA = "
         ":SEQUENCIAL_NOTA_ENTRADA ORDER BY ID_APROVACAO_DIVERG_WORKFLOW DESC";
}

// SQL evaluates the right-hand sides on the old row, so SITUACAO_ANTERIOR receives the situation
// from before 'O'. The invoice must not be in 'O' already, or 'O' itself would be saved as the one
// to return to.
void EnviaAnalise(db::Connection& conn, double nota) {
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO_ANTERIOR = SITUACAO, SITUACAO = 'O' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :ID_NOTA_ENTRADA",
      {Variant(nota)});
}

void DesfazEnvioAnalise(db::Connection& conn, double nota) {
  db::Transaction t(conn);
  // A null situation does not satisfy `<> 'P'` and so does not prevent the undo. The refusal
  // leaves before the update, with the invoice unchanged.
  if (Existe(conn,
             "SELECT MIN(ID_NOTA_ENTRADA_DIVERGENCIA) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND SITUACAO <> 'P'",
             nota))
    throw ERecusaNota(
        "É necessário desfazer a Resolução no Console de Divergências Compras Suprimentos antes "
        "de Desfazer o Envio!",
        TipoRecusa::Erro);
  // Relies on EnviaAnalise having saved the earlier situation, and clears it once restored.
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = SITUACAO_ANTERIOR, SITUACAO_ANTERIOR = NULL "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :ID_NOTA_ENTRADA",
      {Variant(nota)});
  t.Commit();
}

std::string SqlCompra() {
  const std::string colunas =
      "SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, "
      "D.ID_NOTA_ENTRADA_DIVERGENCIA, ";
  const std::string origem =
      " SITUACAO, N.SITUACAO SITUACAO_NOTA, I.ID_NOTA_ENTRADA_DIVERGENCIA "
      "ID_DIVERGENCIA_CONSOLE FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA D JOIN "
      "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA LEFT "
      "JOIN KAPRO_MAT.NOTA_ENTRADA_OCORR_ITEM I ON I.ID_NOTA_ENTRADA_DIVERGENCIA = "
      "D.ID_NOTA_ENTRADA_DIVERGENCIA WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ";
  // :CONSOLE switches on one half of the union: 0 lists the invoice's divergences whether or not
  // they have a console item, 1 those without one. ORDER BY 5 is the position of
  // ID_NOTA_ENTRADA_DIVERGENCIA in `colunas`; a column added before it would change the sort.
  return colunas + "CASE WHEN N.SITUACAO IN ('F', 'C', 'R') THEN 'R' ELSE 'P' END" + origem +
         "AND :CONSOLE = 0 UNION ALL " + colunas + kSituacaoConsole + origem +
         "AND :CONSOLE = 1 AND I.ID_NOTA_ENTRADA_DIVERGENCIA IS NULL ORDER BY 5";
}

// The inner join keeps divergences that have a console item. Those whose occurrence is resolved
// are left to SqlItensOcorrencias; NVL keeps the ones with no occurrence, which a plain `<> 'R'`
// would drop.
std::string SqlDivergenciaCompra() {
  return std::string(
             "SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, "
             "D.ID_NOTA_ENTRADA_DIVERGENCIA, ") +
         kSituacaoConsole +
         " SITUACAO, N.SITUACAO SITUACAO_NOTA, I.ID_NOTA_ENTRADA_DIVERGENCIA "
         "ID_DIVERGENCIA_CONSOLE, I.ID_NOTA_ENTRADA_OCORRENCIA, " +
         kSituacaoOcorrencia +
         " SITUACAO_OCORRENCIA, O.SITUACAO SITUACAO_OCORRENCIA_CODIGO FROM "
         "KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA D JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
         "N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA JOIN "
         "KAPRO_MAT.NOTA_ENTRADA_OCORR_ITEM I ON I.ID_NOTA_ENTRADA_DIVERGENCIA = "
         "D.ID_NOTA_ENTRADA_DIVERGENCIA LEFT JOIN KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA O ON "
         "O.ID_NOTA_ENTRADA_OCORRENCIA = I.ID_NOTA_ENTRADA_OCORRENCIA WHERE "
         "D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(O.SITUACAO, 'P') <> 'R' "
         "ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA";
}

// Lists the items of resolved occurrences only. The letter 'R' depends on the table: 'Reprovada'
// on an item, 'Resolvida' on its occurrence. The CASEs without ELSE give null for any other code.
std::string SqlItensOcorrencias() {
  return std::string(
             "SELECT I.ID_NOTA_ENTRADA_OCORR_ITEM, I.ID_NOTA_ENTRADA_OCORRENCIA, "
             "I.ID_NOTA_ENTRADA_DIVERGENCIA, I.ID_OCORRENCIAS_COMPRAS, I.TIPO_DIVERGENCIA, "
             "I.SITUACAO, I.JUSTIFICATIVA, I.NECESSITA_DEVOLUCAO_INTEGRAL, I.NECESSITA_AJUSTES, "
             "I.NECESSITA_COMPLEMENTO, I.NECESSITA_DEVOLUCAO_PARCIAL, I.ACEITA_ENTREGA_PARCIAL, "
             "I.USUARIO_CRIACAO, I.DATA_CRIACAO, I.USUARIO_APROVACAO, I.DATA_APROVACAO, "
             "D.DESCRICAO DESCRICAO_DIVERGENCIA, CASE I.TIPO_DIVERGENCIA WHEN 'NO' THEN 'Nota "
             "Entrada x Ordem Compra' WHEN 'NF' THEN 'Nota Entrada x Físico' END "
             "DESCRICAO_TIPO_DIVERGENCIA, CASE I.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'N' THEN "
             "'Aguardando Aprovação' WHEN 'A' THEN 'Aprovada' WHEN 'R' THEN 'Reprovada' END "
             "DESCRICAO_SITUACAO, C.DESCRICAO DESCRICAO_OCORRENCIA_COMPRAS, "
             "NVL(C.NECESSITA_JUSTIFICATIVA, 0) NECESSITA_JUSTIFICATIVA, "
             "NVL(C.NECESSITA_APROVACAO, 0) NECESSITA_APROVACAO, C.OPERACAO, ") +
         kSituacaoOcorrencia +
         " SITUACAO_OCORRENCIA FROM KAPRO_MAT.NOTA_ENTRADA_OCORR_ITEM I JOIN "
         "KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA D ON D.ID_NOTA_ENTRADA_DIVERGENCIA = "
         "I.ID_NOTA_ENTRADA_DIVERGENCIA JOIN KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA O ON "
         "O.ID_NOTA_ENTRADA_OCORRENCIA = I.ID_NOTA_ENTRADA_OCORRENCIA LEFT JOIN "
         "KAPRO_MAT.OCORRENCIAS_COMPRAS C ON C.ID_OCORRENCIAS_COMPRAS = I.ID_OCORRENCIAS_COMPRAS "
         "WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND O.SITUACAO = 'R' ORDER "
         "BY I.ID_NOTA_ENTRADA_OCORRENCIA";
}

// Goes by the divergence's own situation, not the invoice's as SqlCompra does. A null one counts
// as pending, and a divergence with a console item is left out whatever that item's state.
std::string SqlDivergenciasAbertas() {
  return "SELECT D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO FROM "
         "KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA D WHERE D.SEQUENCIAL_NOTA_ENTRADA = "
         ":SEQUENCIAL_NOTA_ENTRADA AND NVL(D.SITUACAO, 'P') <> 'R' AND NOT EXISTS (SELECT 1 FROM "
         "KAPRO_MAT.NOTA_ENTRADA_OCORR_ITEM I WHERE I.ID_NOTA_ENTRADA_DIVERGENCIA = "
         "D.ID_NOTA_ENTRADA_DIVERGENCIA) ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA";
}

}  // namespace kapro::entrada
