#include "inbound/titulos_nota_entrada.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/regras_negocio.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "platform/net/http.h"

namespace kapro::entrada {

const char* const kSqlTitulosNota =
    "SELECT /*PRG #1754*/ T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_VENCIMENTO, "
    "T.ORIGEM, T.MULTA, T.MORA_DIARIA, I.CIFRA, NVL(T.VALOR, T.VALOR_TITULO) VALOR, "
    "NVL(T.VALOR, T.VALOR_TITULO) VALOR_TITULO, T.DATA_BAIXA, T.CODIGO_FORNECEDOR, "
    "T.SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_PAGAR T LEFT JOIN KAPRO_FIN.INDICE I ON "
    "I.CODIGO_INDICE = T.CODIGO_INDICE WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA X WHERE X.SEQUENCIAL_TITULO_PAGAR "
    "= T.SEQUENCIAL_TITULO_PAGAR) "
    "UNION ALL SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.ORIGEM, "
    "T.MULTA, T.MORA_DIARIA, I.CIFRA, NVL(T.VALOR, T.VALOR_TITULO) VALOR, V.VALOR_PAGO "
    "VALOR_TITULO, T.DATA_BAIXA, T.CODIGO_FORNECEDOR, T.SITUACAO_APROVACAO FROM "
    "KAPRO_MAT.VENCIMENTOS_NOTA V JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
    "V.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = "
    "T.CODIGO_INDICE WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY 3";

const char* const kSqlAdiantamentos =
    "SELECT /*PRG 1766*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, T.DATA_EMISSAO, "
    "T.NUMERO_TITULO, T.DATA_VENCIMENTO, NVL(T.VALOR, T.VALOR_TITULO) VALOR, T.DATA_BAIXA, "
    "NVL(T.VALOR, T.VALOR_TITULO) - NVL((SELECT SUM(V.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA "
    "V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_ABERTO FROM "
    "KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
    "T.CODIGO_FORNECEDOR WHERE T.ORIGEM IN ('A', 'T') AND F.CGC = :CGC_FORNECEDOR AND "
    "T.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(T.VALOR, T.VALOR_TITULO) > NVL((SELECT "
    "SUM(V.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR), 0) ORDER BY T.DATA_VENCIMENTO";

namespace {

double Valor(db::Connection& conn, const char* sql, double nota) {
  const Variant v = conn.SelectValue(sql, {Variant(nota)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

}  // namespace

double ValorTituloAGerar(db::Connection& conn, double nota) {
  const double total = Valor(conn,
                             "SELECT NVL(VALOR_TOTAL, 0) FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                             "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                             nota);
  // What titles already pay: linked ones by what the invoice consumes, own ones by value.
  const double usado =
      Valor(conn,
            "SELECT NVL(SUM(V.VALOR_PAGO), 0) FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE "
            "V.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
            nota) +
      Valor(conn,
            "SELECT NVL(SUM(NVL(T.VALOR, T.VALOR_TITULO)), 0) FROM KAPRO_FIN.TITULO_PAGAR T WHERE "
            "T.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(T.ORIGEM, 'M') NOT IN ('A', 'T') AND NOT "
            "EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA X WHERE X.SEQUENCIAL_TITULO_PAGAR "
            "= T.SEQUENCIAL_TITULO_PAGAR)",
            nota);
  if (fiscal::Centavos(usado) == 0 && fiscal::Centavos(total) == 0)
    throw ERecusaNota(
        "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!",
        TipoRecusa::Advertencia);
  if (fiscal::Centavos(usado) > fiscal::Centavos(total))
    throw ERecusaNota(
        "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao "
        "valor total da nota!",
        TipoRecusa::Advertencia);
  return fiscal::ArredondaFiscal(total - usado);
}

double VinculaAdiantamento(db::Connection& conn, double nota, double titulo) {
  auto st = conn.Prepare(
      "SELECT NUMERO_TITULO, DATA_BAIXA FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T");
  st->SetParam("T", Variant(titulo));
  st->Execute();
  if (!st->Next()) throw Exception("Título " + FloatToStr(titulo) + " não encontrado.");
  const std::string numero = st->AsString(0);
  const bool liquidado = !st->IsNull(1);
  st->Close();
  if (!liquidado)
    throw ERecusaNota("O adiantamento não está liquidado! Efetue a liquidação deste título (" +
                          numero + ") para poder inclui-lo nos Vencimentos desta Nota!",
                      TipoRecusa::Erro);
  db::Transaction t(conn);
  const Variant parte = conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_NOTA_ENTRADA.VINCULA_ADIANTAMENTO(:NOTA, :T) FROM DUAL",
      {Variant(nota), Variant(titulo)});
  t.Commit();
  return parte.IsNullOrEmpty() ? 0 : parte.AsFloat();
}

void DesvinculaTitulo(db::Connection& conn, double nota, double titulo) {
  db::Transaction t(conn);
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(titulo)});
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(nota), Variant(titulo)});
  t.Commit();
}

bool PostReclassificacao(db::Connection& conn, double nota, const std::string& operacao) {
  if (!IntegracaoRecursoHabilitado(conn, "QuorvaneWebhooks", "Reclassificacao")) return true;
  const Variant url = conn.SelectValue(
      "SELECT A.URL FROM KAPRO_MAT.INTEGRACAO_API A JOIN KAPRO_MAT.INTEGRACAO_RECURSO R ON "
      "R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API WHERE INSTR(UPPER(A.NOME), "
      "'QUORVANEWEBHOOKS') > 0 AND UPPER(R.NOME_RECURSO) = 'RECLASSIFICACAO' AND A.URL IS NOT "
      "NULL");
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = net::WithScheme(url.AsString());
  pedido.Headers = {{"Content-Type", "application/json"}};
  pedido.Body = "{\"AId_Reclassificacao\":\"" + FloatToStr(nota) + "\",\"AOperacao\":\"" +
                operacao + "\",\"ATipoReclassificacao\":\"NF\",\"AJsonRetorno\":\"N\"}";
  try {
    net::SendOk(pedido);
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro ao comunicar com o WebHooks ") + e.what());
  }
  return true;
}

}  // namespace kapro::entrada
