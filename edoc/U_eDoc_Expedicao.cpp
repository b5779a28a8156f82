// TF_eDoc: the e-mails that follow a send on the load-list tab: the carriers' notices and the
// expedition file each recipient customer asks for, queued in the outgoing e-mail table.
#include <filesystem>

#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/arquivo_expedicao.h"
#include "edoc/dialogos_edoc.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Notify.h"

namespace kapro {

using edoc::Texto;

namespace {

// The recipient customer's expedition settings and its layout's state: 'A' inactive, 'B'
// active but not an expedition layout, null without a layout.
const char* const kSqlClienteExpedicao =
    "SELECT NVL(C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL, 0) ENVIAR_ARQUIVO_EXPEDICAO_EMAIL, "
    "C.ID_LAYOUT_ARQUIVO_EXP_REC, CASE WHEN L.ID_LAYOUT_ARQUIVO_EXP_REC IS NULL THEN NULL WHEN "
    "NVL(L.ATIVO, 1) <> 1 THEN 'A' WHEN NVL(L.EXPEDICAO, 1) <> 1 THEN 'B' END SITUACAO_LAYOUT "
    "FROM KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC L ON "
    "L.ID_LAYOUT_ARQUIVO_EXP_REC = C.ID_LAYOUT_ARQUIVO_EXP_REC WHERE C.ID_ENTIDADE = :ENTIDADE "
    "ORDER BY C.CODIGO_CLIENTE";

}  // namespace

// The same test guards the financing and card steps of gerenciaEnvioNFe and the e-mails below, so
// a change here affects both.
bool TF_eDoc::abaRomaneioAtiva() const {
  return PageControl1->ActivePage() == TabSheetRomaneio;
}

// Carriers are notified first, then the expedition files go out. The second step rewinds the query
// itself, so it does not depend on where the first left the cursor.
void TF_eDoc::emailsAposEnvioRomaneio(data::Query& q) {
  if (!abaRomaneioAtiva()) return;
  EnviarEmailTransportadora(q);
  enviarArquivoExpedicao(q);
}

// Walks the sent invoices and, for each, decides from the recipient customer's settings whether to
// build a file. A customer without settings, with an unusable layout or with the option off is
// skipped, and the walk goes on to the next invoice.
void TF_eDoc::enviarArquivoExpedicao(data::Query& q) {
  bool configurado = false, enviado = false;
  for (q.First(); !q.Eof(); q.Next()) {
    // The member carries the outcome back from gerarArquivoExpedicao. Without this reset, a 1 left
    // by one invoice would count for the next.
    FArquivoExpedicao = 0;
    const Variant entidade = q.FieldByName("ID_ENTIDADE_DEST").Value();
    data::Query cliente(&conn_);
    cliente.SQL.SetText(kSqlClienteExpedicao);
    cliente.ParamByName("ENTIDADE").SetValue(entidade);
    cliente.Open();
    // Only the first row is read below. When one entity has several customer records, the query's
    // order makes the lowest CODIGO_CLIENTE decide.
    if (cliente.IsEmpty()) continue;
    const double idLayout = cliente.FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC").AsFloat();
    const std::string situacao = Texto(cliente.FieldByName("SITUACAO_LAYOUT"));
    // The query tests the active flag first, so a layout that is both inactive and of another type
    // reports 'A'. A customer with no layout gives an empty text and passes this check.
    if (situacao == "A" || situacao == "B") {
      exibirLog("Arquivo Expedição não enviado porque o Layout " + FormatFloat("0", idLayout) +
                    " parametrizado nas Preferências do Cliente " +
                    FormatFloat("0", entidade.AsFloat()) +
                    (situacao == "A" ? " não está Ativo." : " não é do tipo Expedição."),
                kCorVermelho);
      continue;
    }
    if (cliente.FieldByName("ENVIAR_ARQUIVO_EXPEDICAO_EMAIL").AsFloat() != 1) continue;
    // Both lines are logged once per run, at the first invoice that qualifies, rather than once
    // per invoice.
    if (!configurado) {
      exibirLog("Configurando Layout Da Expedição para envio de email...", kCorPreto);
      exibirLog("Carregando parâmetros...", kCorPreto);
      configurado = true;
    }
    data::Query campos(&conn_);
    edoc::AbreCamposLayout(campos, idLayout);
    // A layout with no fields has nothing to write, so no file is attempted.
    if (campos.IsEmpty()) continue;
    gerarArquivoExpedicao(campos, Texto(q.FieldByName("NUMERO_DOCUMENTO")),
                          q.FieldByName("CODIGO_EMPRESA").AsFloat(),
                          Texto(q.FieldByName("NOME_DEST")), idLayout,
                          q.FieldByName("ID_NOTA_FISCAL").AsFloat(), entidade.AsFloat());
    // Accumulates over the run, because the member itself is reset for the next invoice.
    enviado |= FArquivoExpedicao == 1;
  }
  // Once any invoice of the run sent its file, not only the last one.
  if (enviado && vExisteAutoTexto)
    exibirLog("Envio de email com o Layout da Expedição finalizado.", kCorPreto);
}

// Bridges this window and the generator. The manager is local to the call: it gets the log and the
// notification as callbacks, and the member flag is copied in before and out after.
void TF_eDoc::gerarArquivoExpedicao(data::DataSet& campos, const std::string& numeroDocumento,
                                    double empresa, const std::string&, double idLayout,
                                    double idNota, double idEntidade) {
  edoc::TExpedicaoManager manager;
  manager.Log = [this](const std::string& texto, int cor) { exibirLog(texto, cor); };
  manager.Notificar = [this](const std::string& arquivo, const std::string& email, double e,
                             const std::string& chave) {
    notificarArquivoExpedicao(arquivo, email, e, chave);
  };
  manager.ArquivoExpedicao = FArquivoExpedicao;
  edoc::gerarArquivoExpedicao(conn_, manager, campos, numeroDocumento, empresa, idLayout, idNota,
                              idEntidade);
  // Skipped if the generator throws, in which case the member keeps the value it had on entry.
  FArquivoExpedicao = manager.ArquivoExpedicao;
}

// Queues one e-mail with the file attached. The text in chave is the invoice's id: it finds the
// order number and is also stored as the notification's key.
void TF_eDoc::notificarArquivoExpedicao(const std::string& arquivo, const std::string& destinatario,
                                        double empresa, const std::string& chave) {
  data::Query texto(&conn_);
  texto.SQL.SetText(
      "SELECT A.MENSAGEM, A.ASSUNTO, N.REMETENTE_DEFAULT FROM KAPRO_VEN.PARAMETROS P JOIN "
      "KAPRO.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_EXPED_FAT_EMAIL LEFT JOIN "
      "KAPRO.PROCESSO_NOTIFICACAO N ON N.ID_PROCESSO_NOTIFICACAO = 7 WHERE P.CODIGO_EMPRESA = "
      ":CODIGO_EMPRESA");
  texto.ParamByName("CODIGO_EMPRESA").SetValue(Variant(empresa));
  texto.Open();
  // Kept in a member because enviarArquivoExpedicao reads it after the loop to decide on the
  // closing message. No row means the company has no text configured; a missing sender alone still
  // gives a row, thanks to the LEFT JOIN.
  vExisteAutoTexto = !texto.IsEmpty();
  if (!vExisteAutoTexto) {
    exibirLog(
        "Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi "
        "configurado! Por favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo "
        "Expedição!",
        kCorVermelho);
    return;
  }
  // An invoice may match several orders, and MIN picks one: orders 120 and 135 put 120 in the
  // message. With no order, the tag is replaced by an empty text.
  const Variant pedido = conn_.SelectValue(
      "SELECT MIN(P.NUMERO_PEDIDO) FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_VEN.PEDIDO P ON "
      "P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO WHERE S.ID_NOTA_FISCAL = :ID",
      {Variant(StrToFloatDef(chave, 0))});
  const std::vector<TTag> tags = {
      {Variant(std::string("<NUMERO_PEDIDO>")),
       Variant(pedido.IsNullOrEmpty() ? std::string() : FormatFloat("0", pedido.AsFloat()))}};
  try {
    // The notification and its attachment belong together. Commit comes after both inserts, so a
    // file that cannot be read or a failing second insert never reaches it.
    db::Transaction tx(conn_);
    const double id = ProximoSequencial(conn_, "KAPRO.SQ_NOTIFICACAO");
    // Nothing is sent here; the row is stored with ENVIADO at 0. The tags are replaced in both
    // subject and message before they are stored.
    conn_.ExecSQL(
        "INSERT INTO KAPRO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
        "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, "
        "CHAVE, CODIGO_EMPRESA) VALUES (:ID, 7, SYSDATE, TRIM(USER), 'E', :REMETENTE, "
        ":DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'KAPRO_NFE.NOTA_FISCAL', :CHAVE, :EMPRESA)",
        {Variant(id), texto.FieldByName("REMETENTE_DEFAULT").Value(), Variant(destinatario),
         Variant(SubstituiVariavelMensagem(tags, Texto(texto.FieldByName("ASSUNTO")))),
         Variant(SubstituiVariavelMensagem(tags, Texto(texto.FieldByName("MENSAGEM")))),
         Variant(StrToFloatDef(chave, 0)), Variant(empresa)});
    // The file's content goes into the table, so the queued e-mail does not depend on the file on
    // disk afterwards. Only the name is kept, without its folder.
    conn_.ExecSQL(
        "INSERT INTO KAPRO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
        "NOME_ARQUIVO) VALUES (:ID_ANEXO, :ID, :ANEXO, :NOME)",
        {Variant(ProximoSequencial(conn_, "KAPRO.SQ_NOTIFICACAO_ANEXO")), Variant(id),
         Variant(ReadFileBytes(arquivo)),
         Variant(std::filesystem::path(arquivo).filename().string())});
    tx.Commit();
  } catch (const std::exception& e) {
    // Logged and not rethrown, so a failure to queue one e-mail does not keep the remaining
    // invoices from being handled.
    exibirLog(std::string("ocorreu um erro e não foi possível gerar na Notificação o Layout da "
                          "Expedição Verifique: ") +
                  e.what(),
              kCorVermelho);
  }
}

}  // namespace kapro
