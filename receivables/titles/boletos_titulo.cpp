/*
 * Answers whether a receivable title may get a boleto, and shows the boleto of a Serasa item
 * through a title that exists only for the call. The three checks just read the database and leave
 * the refusal to their caller. The Serasa path commits the temporary title, has the issuer work
 * from it, then deletes it.
 */
#include "receivables/titles/boletos_titulo.h"

#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/clausula_in.h"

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
  // The text is situation, bar, number: "A|123" returns empty, while a null situation gives "
  // |123" and returns "123".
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
  // Counts numeric-complement instructions on field 'V' that update the title, and only if a
  // boleto row exists; without one the count is 0.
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

void VisualizaBoletoSerasa(db::Connection& conn, double item, double empresa) {
  auto lote = conn.Prepare(
      "SELECT P.NUMERO_REMESSA, P.DATA_FECHAMENTO, P.USUARIO_FECHAMENTO, I.DATA_BASE "
      "FROM KAPRO_FIN.SERASA_PEFIN_ITEM I JOIN KAPRO_FIN.SERASA_PEFIN P "
      "ON P.ID_SERASA_PEFIN = I.ID_SERASA_PEFIN WHERE I.ID_SERASA_PEFIN_ITEM = :I");
  lote->SetParam("I", Variant(item));
  lote->Execute();
  // Four Nulls stand in for an item that is not found, so it ends in the refusal below, with no
  // batch number in the message.
  std::vector<Variant> v(4);
  if (lote->Next())
    for (int i = 0; i < 4; ++i) v[i] = lote->Value(i);
  lote->Close();
  // Either a closing date or a closing user is enough to count the batch as closed.
  if (v[1].IsNullOrEmpty() && v[2].IsNullOrEmpty()) {
    ExibeMensagem("Atenção! Não é possivel visualizar o boleto pois a remessa " +
                      (v[0].IsNullOrEmpty() ? std::string() : FormatFloat("0", v[0].AsFloat())) +
                      " ainda não foi fechada. Por favor, verifique!",
                  TtipoMensagem::erro);
    Abort();
  }
  std::vector<Variant> argumentos{Variant(item)};
  Variant gerado;
  {
    // Committed on its own before the issuing, so a later failure cannot roll the title back; that
    // is why `remove` has to delete it.
    db::Transaction tx(conn);
    gerado = conn.CallRoutine("KAPRO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN", argumentos);
    tx.Commit();
  }
  // The temporary title goes whatever the issuing did.
  const auto remove = [&] {
    db::Transaction tx(conn);
    conn.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                 {gerado});
    // The item's link is cleared in the same transaction as the delete, so neither change is kept
    // without the other.
    conn.ExecSQL(
        "UPDATE KAPRO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = NULL "
        "WHERE ID_SERASA_PEFIN_ITEM = :I",
        {Variant(item)});
    tx.Commit();
  };
  try {
    LimpaClausulaIn(conn, 10);
    InsereClausulaIn(conn, 10, gerado);
    TF_eDocImpressaoBoleto emissor(conn);
    emissor.ImpressaoBoletoPelaTelaTituloReceber = false;
    emissor.ID_SERASA_PEFIN_ITEM = item;
    emissor.Imprimir = 0;
    emissor.Empresa = empresa;
    const TDateTime base = v[3].IsNullOrEmpty() ? TDateTime{} : v[3].AsDateTime();
    emissor.GerarBoleto("M", "N", 0, base, "", true, true, false);
    const auto& r = emissor.Resultados();
    // A refusal comes back as text in the first result; raising it here sends it through the
    // catch, which removes the title before the caller sees the error.
    if (!r.empty() && !r.front().Recusa.empty()) throw Exception(r.front().Recusa);
  } catch (...) {
    remove();
    throw;
  }
  remove();
}

}  // namespace kapro
