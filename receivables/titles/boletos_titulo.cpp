#include "receivables/titles/boletos_titulo.h"

namespace kapro {

std::string NotaNaoAutorizada(db::Connection& conn, double titulo) {
  // The first related invoice: its NF-e situation, "|", its number.
  const Variant v = conn.SelectValue(
      "SELECT COALESCE(NF.SITUACAO, ' ') || '|' || NF.NUMERO_DOCUMENTO "
      "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
      "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA "
      "JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
      "WHERE RT.SEQUENCIAL_TITULO_RECEBER = :T ORDER BY RT.SEQUENCIAL_NOTA_SAIDA",
      {Variant(titulo)});
  if (v.IsNullOrEmpty()) return "";
  const std::string texto = v.AsString();
  if (texto.rfind("A|", 0) == 0) return "";
  return texto.substr(texto.find('|') + 1);
}

bool PossuiHistoricoRecebimento(db::Connection& conn, double titulo) {
  return conn.SelectValue(
                 "SELECT (SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = :T) + (SELECT COUNT(*) FROM "
                 "KAPRO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = :T) FROM DUAL",
                 {Variant(titulo)})
             .AsInteger() > 0;
}

bool ValorModificadoPorInstrucao(db::Connection& conn, double titulo) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO IT "
                 "JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = "
                 "IT.CODIGO_INSTRUCAO_COBRANCA "
                 "WHERE IT.SEQUENCIAL_TITULO_RECEBER = :T AND IC.CAMPO_MODIFICACAO = 'V' "
                 "AND IC.TIPO_COMPLEMENTO = 'N' AND IC.ATUALIZA_TITULO = 1 AND EXISTS (SELECT 1 "
                 "FROM KAPRO_FIN.TITULO_RECEBER_BOLETO B WHERE B.SEQUENCIAL_TITULO_RECEBER = :T)",
                 {Variant(titulo)})
             .AsInteger() > 0;
}

}  // namespace kapro
