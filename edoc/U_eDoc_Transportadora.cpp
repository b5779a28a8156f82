/*
 * Queues e-mails that tell carriers which sale notes their load lists hold. The invoices of the
 * caller's dataset in situation "A" go under list key 15, and one query turns them into the sale
 * notes of the load lists concerned, sorted by load list. A single pass over that result cuts it
 * into batches; for each batch the carrier's text and addresses are read, the tags are filled in
 * and one notification row is inserted per address. Nothing is sent here: the rows are written
 * with ENVIADO = 0.
 */
#include <vector>

#include "core/format.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Notify.h"

namespace kapro {

namespace {

// The sale notes of the load lists holding an invoice of list key 15 whose carrier takes
// e-mails, the highest load list first.
constexpr const char* kSqlTransportadora =
    "SELECT ROM.SEQUENCIAL_ROMANEIO, T.SEQUENCIAL_TRANSPORTADORA, T.ID_AUTO_TEXTO, "
    "S.SEQUENCIAL_PEDIDO, S.NOTA_SAIDA, S.CODIGO_EMPRESA, N.ID_NOTA_FISCAL, N.DATA_EMISSAO, "
    "N.CHAVE_ACESSO, S.PESO_BRUTO, S.VALOR_TOTAL, ROM.PLACA_VEICULO, T.RAZAO_SOCIAL FROM "
    "KAPRO_VEN.ROMANEIO ROM JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
    "ROM.SEQUENCIAL_TRANSPORTADORA JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_ROMANEIO = "
    "ROM.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
    "S.ID_NOTA_FISCAL WHERE T.ENVIAR_EMAIL_TRANSPORTADORA = 1 AND EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.NOTA_SAIDA X WHERE X.SEQUENCIAL_ROMANEIO = ROM.SEQUENCIAL_ROMANEIO AND "
    "X.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 15)) ORDER BY "
    "ROM.SEQUENCIAL_ROMANEIO DESC, S.SEQUENCIAL_NOTA_SAIDA";

// A null gives an empty text, so the mail shows a bare label instead of a number that was not
// stored.
std::string Numero(const data::Field& f) {
  return f.IsNull() ? std::string() : FloatToStr(f.AsFloat());
}

}  // namespace

// Walks q from its first row to its end and leaves it there; a caller that needs its old position
// has to restore it.
void TF_eDoc::EnviarEmailTransportadora(data::DataSet& q) {
  // The key is emptied before it is filled, because ids left under 15 would bring the load lists
  // of other invoices into the query below.
  LimpaClausulaIn(conn_, 15);
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("SITUACAO").Value().AsString() == "A")
      InsereClausulaIn(conn_, 15, q.FieldByName("ID_NOTA_FISCAL").Value());
  data::Query notas(&conn_);
  // The EXISTS picks load lists, not notes: with one listed invoice in a load list of 12 sale
  // notes, all 12 come back.
  notas.SQL.SetText(kSqlTransportadora);
  notas.Open();
  if (notas.IsEmpty()) return;
  exibirLog("Enviando e-mail para Transportadora ...", kCorPreto);
  // One e-mail holds at most ten sale notes of one load list; each is queued per address of
  // the carrier, for the company of its own notes; a re-send queues them again.
  constexpr int kNotasPorEmail = 10;
  // Each turn handles one batch. The inner loop is what moves the cursor, and it takes at least
  // one row per turn because romaneio was read from the row it starts on.
  while (!notas.Eof()) {
    const double romaneio = notas.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
    const double transportadora = notas.FieldByName("SEQUENCIAL_TRANSPORTADORA").AsFloat();
    // Company and invoice id come from the batch's first row and are read now, since the inner
    // loop moves the cursor past it.
    const Variant empresa = notas.FieldByName("CODIGO_EMPRESA").Value();
    const Variant chave = notas.FieldByName("ID_NOTA_FISCAL").Value();
    data::Query texto(&conn_);
    texto.SQL.SetText(
        "SELECT ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO FROM KAPRO.AUTO_TEXTO WHERE "
        "ID_AUTO_TEXTO = :ID_AUTO_TEXTO");
    texto.ParamByName("ID_AUTO_TEXTO").SetValue(notas.FieldByName("ID_AUTO_TEXTO").Value());
    texto.Open();
    data::Query enderecos(&conn_);
    enderecos.SQL.SetText(
        "SELECT DISTINCT EE.EMAIL DESTINO, E.MAIL_FATURAMENTO_SAIDA REMETENTE, E.RAZAO_SOCIAL "
        "FROM KAPRO_VEN.TRANSPORTADORA T JOIN KAPRO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = "
        "T.ID_ENTIDADE JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :codigo_empresa WHERE "
        "T.SEQUENCIAL_TRANSPORTADORA = :sequencial_transportadora ORDER BY 1");
    enderecos.ParamByName("codigo_empresa").SetValue(empresa);
    enderecos.ParamByName("sequencial_transportadora").SetValue(Variant(transportadora));
    enderecos.Open();
    const std::vector<TTag> tags = {
        {Variant(std::string("<placa_veiculo>")),
         Variant(notas.FieldByName("PLACA_VEICULO").Value().AsString())},
        {Variant(std::string("<sequencial_romaneio>")), Variant(FloatToStr(romaneio))},
        {Variant(std::string("<razao_social_empresa>")),
         Variant(enderecos.IsEmpty() ? std::string()
                                     : enderecos.FieldByName("RAZAO_SOCIAL").Value().AsString())},
        {Variant(std::string("<razao_social_transportadora>")),
         Variant(notas.FieldByName("RAZAO_SOCIAL").Value().AsString())}};
    // The tags of the load list, company and carrier are replaced before the note list exists. A
    // missing text gives empty strings here and is reported after the batch has been consumed.
    const std::string assunto =
        texto.IsEmpty()
            ? std::string()
            : SubstituiVariavelMensagem(tags, texto.FieldByName("ASSUNTO").Value().AsString());
    std::string mensagem =
        texto.IsEmpty()
            ? std::string()
            : SubstituiVariavelMensagem(tags, texto.FieldByName("MENSAGEM").Value().AsString());
    std::string bloco;
    std::vector<std::string> chaves;
    int contador = 0;
    // A batch ends at ten notes, at the next load list or at the end of the result. A load list of
    // 23 notes gives batches of 10, 10 and 3.
    while (!notas.Eof() && contador < kNotasPorEmail &&
           notas.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat() == romaneio) {
      const data::Field& emissao = notas.FieldByName("DATA_EMISSAO");
      bloco += "     Pedido: " + Numero(notas.FieldByName("SEQUENCIAL_PEDIDO")) + "\r\n";
      bloco += "     Nota: " + notas.FieldByName("NOTA_SAIDA").Value().AsString() + "\r\n";
      bloco +=
          "     Data: " +
          (emissao.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", emissao.AsDateTime())) +
          "\r\n";
      bloco +=
          "     Chave de Acesso: " + notas.FieldByName("CHAVE_ACESSO").Value().AsString() + "\r\n";
      bloco += "     Peso Bruto: " + Numero(notas.FieldByName("PESO_BRUTO")) + " Kg \r\n";
      bloco += "     Valor Total: R$ " + Numero(notas.FieldByName("VALOR_TOTAL")) + "\r\n";
      bloco += "\r\n";
      chaves.push_back(notas.FieldByName("CHAVE_ACESSO").Value().AsString());
      ++contador;
      notas.Next();
    }
    // The marker needs a full batch and a further row of the same load list: 23 notes put it in
    // the first two mails, exactly 10 notes put it in none. Eof is tested before the field is
    // read.
    if (contador == kNotasPorEmail && !notas.Eof() &&
        notas.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat() == romaneio)
      bloco += "CONTINUE...";
    // The list goes in last, so tag-like text inside a note's data is not replaced by the tags of
    // the first pass.
    mensagem = SubstituiVariavelMensagem(
        {{Variant(std::string("<lista_dados_notas>")), Variant(bloco)}}, mensagem);
    const std::string numeroTransportadora = FloatToStr(transportadora);
    // Both skips stand after the inner loop on purpose: a continue before it would leave the
    // cursor on the same row and repeat the batch without end.
    if (texto.IsEmpty()) {
      exibirLog("Texto de E-mail da Transportadora (" + numeroTransportadora + ") não configurado!",
                kCorPreto);
      continue;
    }
    if (enderecos.IsEmpty()) {
      exibirLog("Nenhum e-mail da Transportadora (" + numeroTransportadora + ") configurado!",
                kCorPreto);
      continue;
    }
    bool enviado = false;
    for (enderecos.First(); !enderecos.Eof(); enderecos.Next()) {
      const Variant destino = enderecos.FieldByName("DESTINO").Value();
      // Each address has its own transaction and its own catch, so a failed insert is logged and
      // the remaining addresses are still tried.
      try {
        db::Transaction tx(conn_);
        const double id = ProximoSequencial(conn_, "KAPRO.SQ_NOTIFICACAO");
        conn_.ExecSQL(
            "INSERT INTO KAPRO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, "
            "DATA_CRIACAO, USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, "
            "ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) VALUES (:ID, :PROCESSO, TRUNC(SYSDATE), "
            "TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, "
            "'KAPRO_NFE.NOTA_FISCAL', :CHAVE, :EMPRESA)",
            {Variant(id), texto.FieldByName("ID_PROCESSO_NOTIFICACAO").Value(),
             enderecos.FieldByName("REMETENTE").Value(), destino, Variant(assunto),
             Variant(mensagem), chave, empresa});
        anexarNotasTransportadora(id, chaves, q);
        tx.Commit();
        // Set once a commit has gone through; a single successful address is enough for the
        // closing log line.
        enviado = true;
      } catch (const std::exception&) {
        exibirLog("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário",
                  kCorPreto);
      }
    }
    if (enviado)
      exibirLog("E-mail do Romaneio (" + FloatToStr(romaneio) + ") enviado para Transportadora (" +
                    numeroTransportadora + ").",
                kCorPreto);
  }
  exibirLog("Envio de email para Transportadora finalizado.", kCorPreto);
}

void TF_eDoc::anexarNotasTransportadora(double, const std::vector<std::string>&, data::DataSet&) {}

}  // namespace kapro
