/*
 * Decides whether a boleto may be printed by querying the title, its account and its invoice, and
 * tells the user in a message box why it may not. BoletosNotaLiberados reduces an invoice's titles
 * to one per species and account and passes each to BoletoLiberadoImpressao. That function
 * resolves the account, asks BoletoHomologado about it, and looks at the invoice's state only when
 * that check succeeds. The functions share nothing but the connection.
 */
#include "framework/forms/boleto_impressao.h"

#include "core/format.h"
#include "framework/db/boleto_liberacao.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {
const char* const kAdvertencia = ".:: Advertência ::.";
}

bool BoletoHomologado(db::Connection& conn, std::string_view Conta, bool Avisa,
                      double SequencialContaCorrente, double IdEspecieCobranca) {
  // The lookup runs before Avisa is read, so Avisa decides whether a warning appears and never
  // changes the result.
  if (ExisteHomologacaoBoleto(conn, SequencialContaCorrente, IdEspecieCobranca)) return true;
  // An empty Conta is shown as "não informada", and the species is padded to five digits, so 12
  // reads 00012.
  if (Avisa)
    ui::MessageBox("ATENÇÃO: Não está homologada a impressão de boleto para a conta " +
                       (Conta.empty() ? std::string("não informada") : std::string(Conta)) +
                       ", espécie de cobrança " + FormatFloat("00000", IdEspecieCobranca) +
                       "  e não será possível a emissão do boleto, por favor, contacte o "
                       "administrador do sistema!",
                   kAdvertencia, ui::MsgIcon::Warning);
  return false;
}

bool BoletoLiberadoImpressao(db::Connection& conn, std::string_view /*Origem*/,
                             double SequencialTituloReceber) {
  data::Query titulo(&conn);
  // NVL takes the first account that is not null: correspondent, then the title's own, then its
  // bank's. With no correspondent, own account 7 and bank account 3, the result is 7. The join on
  // CONTA_CORRENTE repeats the expression so that the number displayed belongs to the account
  // tested. The left joins keep a title without bank or account in the result.
  titulo.SQL.Assign({"SELECT tr.id_especie_cobranca,",
                     "       NVL(tr.seq_conta_correspondente, NVL(tr.sequencial_conta_corrente,",
                     "           b.sequencial_conta_corrente)) conta,",
                     "       CASE WHEN cc.digito IS NULL THEN cc.numero_conta",
                     "            ELSE cc.numero_conta || '-' || cc.digito END conta_exibicao",
                     "  FROM KAPRO_FIN.TITULO_RECEBER tr",
                     "  LEFT JOIN KAPRO_FIN.BANCO b ON b.codigo_banco = tr.codigo_banco",
                     "  LEFT JOIN KAPRO_FIN.CONTA_CORRENTE cc ON cc.sequencial_conta_corrente =",
                     "       NVL(tr.seq_conta_correspondente, NVL(tr.sequencial_conta_corrente,",
                     "           b.sequencial_conta_corrente))",
                     " WHERE tr.sequencial_titulo_receber = :sequencial_titulo_receber"});
  titulo.ParamByName("sequencial_titulo_receber").SetValue(ValorChave(SequencialTituloReceber));
  titulo.Open();
  // An unknown title is refused without a message.
  if (titulo.IsEmpty()) return false;
  if (!BoletoHomologado(conn, titulo.FieldByName("conta_exibicao").AsString(), true,
                        titulo.FieldByName("conta").AsFloat(),
                        titulo.FieldByName("id_especie_cobranca").AsFloat()))
    return false;
  data::Query nota(&conn);
  // Inner joins give no row for a title without an electronic invoice, which the test below lets
  // through.
  nota.SQL.Assign({"SELECT nf.situacao, nf.forma_emissao",
                   "  FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rt",
                   "  JOIN KAPRO_MAT.NOTA_SAIDA ns ON ns.sequencial_nota_saida = "
                   "rt.sequencial_nota_saida",
                   "  JOIN KAPRO_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = ns.id_nota_fiscal",
                   " WHERE rt.sequencial_titulo_receber = :sequencial_titulo_receber"});
  nota.ParamByName("sequencial_titulo_receber").SetValue(ValorChave(SequencialTituloReceber));
  nota.Open();
  // IsEmpty is tested first, so no field is read without a row. Printing is held back when
  // forma_emissao is 1 and situacao is not "A"; with forma_emissao 2 it goes ahead whatever the
  // situacao.
  if (nota.IsEmpty() || nota.FieldByName("situacao").AsString() == "A" ||
      nota.FieldByName("forma_emissao").AsInteger() != 1)
    return true;
  ui::MessageBox("ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !",
                 kAdvertencia, ui::MsgIcon::Warning);
  return false;
}

bool BoletosNotaLiberados(db::Connection& conn, double SequencialNotaSaida) {
  data::Query grupos(&conn);
  // Titles 10 and 11 of one species and account plus title 12 of another species give 10 and 12.
  // The grouping must use the same account precedence as BoletoLiberadoImpressao, or one title
  // would stand for different accounts.
  grupos.SQL.Assign({"SELECT MIN(tr.sequencial_titulo_receber) titulo",
                     "  FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rt",
                     "  JOIN KAPRO_FIN.TITULO_RECEBER tr ON tr.sequencial_titulo_receber = "
                     "rt.sequencial_titulo_receber",
                     "  LEFT JOIN KAPRO_FIN.BANCO b ON b.codigo_banco = tr.codigo_banco",
                     " WHERE rt.sequencial_nota_saida = :sequencial_nota_saida",
                     " GROUP BY tr.id_especie_cobranca, NVL(tr.seq_conta_correspondente,",
                     "          NVL(tr.sequencial_conta_corrente, b.sequencial_conta_corrente))",
                     " ORDER BY 1"});
  grupos.ParamByName("sequencial_nota_saida").SetValue(ValorChave(SequencialNotaSaida));
  bool liberados = true;
  // The loop goes on after a refusal, so the remaining groups are checked and can show their own
  // warnings.
  for (grupos.Open(); !grupos.Eof(); grupos.Next())
    if (!BoletoLiberadoImpressao(conn, "V", grupos.FieldByName("titulo").AsFloat()))
      liberados = false;
  return liberados;
}

}  // namespace kapro
