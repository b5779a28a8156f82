/*
 * Writes the NF-e XML of a remittance's titles to a temporary folder, zips the files and hands one
 * notification with the archive to the caller's `Notificar`. EnviaXMLRemessa checks the account's
 * settings first, then fills the message, exports the files and compares the archive's entry count
 * with the total announced by the query. An empty archive is created before any file is added, so
 * there is one to open and count even without invoices. Missing settings and a failed notification
 * end in a message, while an export problem is also raised.
 */
#include "collection/remittance/xml_remessa.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/ExibeMensagem.h"
#include "platform/data/query.h"

namespace kapro {

// The text and its notification process are outer joined so that an account without them still
// gives a row. With inner joins the result would be empty, and the send would end silently instead
// of naming the missing setting.
const char* const kSqlDadosEmail =
    "SELECT /*PRG# 7571*/ R.SEQUENCIAL_REMESSA, R.DATA, C.NUMERO_CONTA, "
    "C.EMAIL_NOTIFICACAO EMAIL_DESTINATARIO, NVL(C.GERAR_REMESSA_XML_NFE, 0) "
    "GERAR_REMESSA_XML_NFE, C.ID_AUTO_TEXTO, A.CODIGO_AGENCIA, E.CGC CNPJ, E.RAZAO_SOCIAL, "
    "E.ENDERECO || ' ' || E.NUMERO ENDERECO_EMPRESA, E.CEP, E.UF, E.CIDADE, E.CODIGO_EMPRESA, "
    "TX.ASSUNTO, TX.MENSAGEM, PN.REMETENTE_DEFAULT EMAIL_REMETENTE, PN.ID_PROCESSO_NOTIFICACAO "
    "FROM KAPRO_FIN.REMESSA R "
    "INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
    "ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO.AUTO_TEXTO TX ON TX.ID_AUTO_TEXTO = C.ID_AUTO_TEXTO "
    "LEFT JOIN KAPRO.PROCESSO_NOTIFICACAO PN "
    "ON PN.ID_PROCESSO_NOTIFICACAO = TX.ID_PROCESSO_NOTIFICACAO "
    "WHERE R.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA";

// The titles are tested with IN and not joined, so an invoice shared by three instalments comes
// back once and not three times. The window count repeats the total on each row, which lets the
// progress start before the walk. With SITUACAO 'D', a null FORMA_EMISSAO fails the comparison and
// leaves the invoice out.
const char* const kSqlXML =
    "SELECT /*PRG# 7571*/ NF.CHAVE_ACESSO, NF.NUMERO_DOCUMENTO, NF.SERIE, NF.ARQUIVO_NFE, "
    "COUNT(*) OVER () QTD_REGISTROS "
    "FROM KAPRO_MAT.NOTA_SAIDA NS "
    "INNER JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
    "WHERE NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT RT.SEQUENCIAL_NOTA_SAIDA "
    "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_TITULO I "
    "ON I.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA) "
    "AND NS.SITUACAO NOT IN ('R', 'C') "
    "AND (NF.SITUACAO = 'A' OR (NF.SITUACAO = 'D' AND NF.FORMA_EMISSAO <> 1)) "
    "ORDER BY NF.NUMERO_DOCUMENTO";

namespace {

// A zip archive without entries: the end-of-central-directory record alone.
void CriaZipVazio(const std::string& arquivo) {
  // The 18 bytes not listed are filled with zeros by the language, which makes the record state
  // zero entries and no archive comment.
  static const char kFimDiretorio[22] = {0x50, 0x4b, 0x05, 0x06};
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(kFimDiretorio, sizeof kFimDiretorio);
  saida.close();
  // Checked after the close, because buffered bytes may reach the disk only then and a full disk
  // would show up no earlier.
  if (!saida) throw Exception("Não foi possível criar o arquivo " + arquivo);
}

// The text belongs to the error structure, so it is copied before zip_error_fini releases it. The
// caller must not use the structure afterwards.
std::string ErroZip(zip_error_t* erro) {
  std::string texto = zip_error_strerror(erro);
  zip_error_fini(erro);
  return texto;
}

// Adds the files under their names without folder, in one pass over the archive.
void AdicionaAoZip(const std::string& arquivo, const std::vector<std::string>& arquivos) {
  if (arquivos.empty()) return;
  int codigo = 0;
  // Without the create flag the archive must already exist; CriaZipVazio has to run first.
  zip_t* zip = zip_open(arquivo.c_str(), 0, &codigo);
  if (zip == nullptr) {
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    throw Exception(arquivo + ": " + ErroZip(&erro));
  }
  for (const std::string& caminho : arquivos) {
    // Start 0 and length -1 take the whole file. libzip reads the contents at zip_close, so the
    // XML files must stay on disk until then.
    zip_source_t* fonte = zip_source_file(zip, caminho.c_str(), 0, -1);
    const std::string nome = std::filesystem::path(caminho).filename().string();
    // The archive owns the source once zip_file_add succeeds, so it is freed here just when the
    // add failed. The error text is copied before zip_discard, which destroys the archive that
    // holds it.
    if (fonte == nullptr || zip_file_add(zip, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
      if (fonte != nullptr) zip_source_free(fonte);
      const std::string texto = zip_strerror(zip);
      zip_discard(zip);
      throw Exception(caminho + ": " + texto);
    }
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded here.
  if (zip_close(zip) != 0) {
    const std::string texto = zip_strerror(zip);
    zip_discard(zip);
    throw Exception(arquivo + ": " + texto);
  }
}

// The key becomes a file name, so accepting nothing but digits also keeps folder separators out of
// the path.
bool ChaveAcessoValida(const std::string& chave) {
  return chave.size() == 44 &&
         std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// VerificaErroXML: the text stored in place of the XML when the NF-e service failed.
void VerificaErroXML(const data::Query& nota) {
  // The word is looked for in any letter case and at any position, so a stored text such as
  // "Exception: timeout" stops the whole export. The message names the invoice by number and
  // series.
  const std::string xml = nota.FieldByName("ARQUIVO_NFE").AsString();
  if (MaiusculasAscii(xml).find("EXCEPTION") == std::string::npos) return;
  throw Exception(
      "Erro ao recuperar xml da nota: " + nota.FieldByName("NUMERO_DOCUMENTO").AsString() +
      ", Série: " + nota.FieldByName("SERIE").AsString() +
      ". Verifique se a mesma se encontra mesmo Autorizada e na base de dados do "
      "eDoc! Erro: " +
      " " + xml);
}

// Saves each NF-e of Q_XML as <key>.xml in `pasta` and zips them into `arquivo`.
void CompactaXML(data::Query& Q_XML, const std::filesystem::path& pasta, const std::string& arquivo,
                 int total, const FuncaoProgresso& progresso) {
  // The archive is touched after the last invoice has been checked and written. If the third of
  // five is refused, the archive stays empty and the two XML files already written remain in the
  // folder.
  std::vector<std::string> arquivos;
  int posicao = 0;
  for (Q_XML.First(); !Q_XML.Eof(); Q_XML.Next()) {
    VerificaErroXML(Q_XML);
    const std::string chave = Q_XML.FieldByName("CHAVE_ACESSO").AsString();
    if (!ChaveAcessoValida(chave)) {
      throw Exception(
          "Chave de acesso inválida na nota: " + Q_XML.FieldByName("NUMERO_DOCUMENTO").AsString() +
          ", Série: " + Q_XML.FieldByName("SERIE").AsString() + ". A chave deve ter 44 dígitos.");
    }
    const std::string caminho = (pasta / (chave + ".xml")).string();
    std::ofstream saida(caminho, std::ios::binary | std::ios::trunc);
    saida << Q_XML.FieldByName("ARQUIVO_NFE").AsString();
    saida.close();
    if (!saida) throw Exception("Não foi possível gravar o arquivo " + caminho);
    arquivos.push_back(caminho);
    if (progresso) progresso(++posicao, total);
  }
  AdicionaAoZip(arquivo, arquivos);
}

}  // namespace

int EntradasZip(const std::string& arquivo) {
  int codigo = 0;
  zip_t* zip = zip_open(arquivo.c_str(), ZIP_RDONLY, &codigo);
  if (zip == nullptr) {
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    throw Exception(arquivo + ": " + ErroZip(&erro));
  }
  const auto entradas = zip_get_num_entries(zip, 0);
  // Discarding closes the archive without writing anything, which is enough after a pure read.
  zip_discard(zip);
  return static_cast<int>(entradas);
}

void EnviaXMLRemessa(db::Connection& conn, double sequencialRemessa, const OpcoesEnvioXML& opcoes) {
  data::Query Q_DadosEmail(&conn);
  Q_DadosEmail.SQL.SetText(kSqlDadosEmail);
  Q_DadosEmail.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
  Q_DadosEmail.Open();
  // No row means the remittance is missing or one of its account, branch or company rows is; the
  // function then ends without a message.
  if (Q_DadosEmail.IsEmpty()) return;
  auto campo = [&](const char* nome) -> const data::Field& {
    return Q_DadosEmail.FieldByName(nome);
  };
  // The first missing setting decides the message, so a user with several gaps sees them one at a
  // time. Null means that all four are filled in.
  const char* recusa = nullptr;
  if (campo("GERAR_REMESSA_XML_NFE").AsInteger() == 0) {
    recusa =
        "A conta corrente não está parametrizada para enviar e-mail! Verifique no cadastro de "
        "conta corrente, aba Impressão Boleto / Cobrança Eletrônica, sub-aba Remessa! Por Favor "
        "Verifique!";
  } else if (campo("EMAIL_DESTINATARIO").AsString().empty()) {
    recusa =
        "Não foi informado o e-mail do destinatário no cadastro de conta corrente! Por Favor "
        "Verifique!";
  } else if (campo("ID_AUTO_TEXTO").IsNull()) {
    recusa = "Não foi informado o Auto Texto no cadastro de conta corrente! Por Favor Verifique!";
  } else if (campo("EMAIL_REMETENTE").AsString().empty()) {
    recusa =
        "Não foi informado o e-mail do rementente na tela de Processo de Notificação! Por Favor "
        "Verifique!";
  }
  if (recusa != nullptr) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    return;
  }

  const std::string chave = FormatFloat("0", sequencialRemessa);
  TEntidade entidade;
  TNotificacoes notificacao;
  // The notification keeps a pointer to the local `entidade`, so `Notificar` has to finish with it
  // before this function returns. Tags added further down still reach the notification through
  // that pointer.
  notificacao.Entidade = &entidade;
  notificacao.chave = Variant(sequencialRemessa);
  notificacao.tabela = Variant("KAPRO_FIN.REMESSA");
  notificacao.remetente = campo("EMAIL_REMETENTE").Value();
  notificacao.destinatario = campo("EMAIL_DESTINATARIO").Value();
  notificacao.assunto = campo("ASSUNTO").Value();
  notificacao.mensagem = campo("MENSAGEM").Value();
  notificacao.idProcesso = campo("ID_PROCESSO_NOTIFICACAO").Value();
  notificacao.codigoEmpresa = campo("CODIGO_EMPRESA").Value();
  entidade.adicionarTag("<DATA_REMESSA>", Variant(campo("DATA").AsString()));
  entidade.adicionarTag("<CONTA_REMESSA>", campo("NUMERO_CONTA").Value());
  entidade.adicionarTag("<AGENCIA_REMESSA>", campo("CODIGO_AGENCIA").Value());

  data::Query Q_XML(&conn);
  Q_XML.SQL.SetText(kSqlXML);
  Q_XML.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
  Q_XML.Open();
  // The total sits on the rows themselves, so an empty result has none to read and counts as 0.
  const int total =
      Q_XML.IsEmpty() ? 0 : static_cast<int>(Q_XML.FieldByName("QTD_REGISTROS").AsInteger());
  if (opcoes.Progresso) opcoes.Progresso(0, total);

  const std::filesystem::path pasta = std::filesystem::path(opcoes.PastaTemporaria) / "pasta_xml";
  const std::string nomeArquivo = "XML_" + chave + ".zip";
  const std::string arquivo = (pasta / nomeArquivo).string();
  try {
    std::filesystem::create_directories(pasta);
    // Truncating matters when the same remittance is sent again: entries left from the previous
    // run would make zip_file_add fail on the repeated names. Remittance 1234 uses XML_1234.zip
    // each time.
    CriaZipVazio(arquivo);
    CompactaXML(Q_XML, pasta, arquivo, total, opcoes.Progresso);
  } catch (const std::exception& e) {
    // Catching std::exception also covers folder errors from the filesystem library. The message
    // is shown here and raised again, so the caller learns that nothing was queued.
    const std::string mensagem = std::string("Problemas ao exportar XML!\r") + e.what();
    ExibeMensagem(mensagem, TtipoMensagem::erro);
    throw Exception(mensagem);
  }

  std::vector<TNotificacoes> lista;
  // The archive is attached when it holds as many entries as the query announced, for instance 5
  // of 5. On a mismatch `lista` stays empty and `Notificar` is called with no notification. A
  // remittance without invoices passes as 0 = 0 and goes out with the empty archive.
  if (EntradasZip(arquivo) == total) {
    TAnexo anexo;
    anexo.nomeArquivo = Variant(nomeArquivo);
    anexo.caminhoArquivo = Variant(arquivo);
    notificacao.ListaAnexos.push_back(anexo);
    entidade.adicionarTag("<LISTA_ANEXO>", Variant(nomeArquivo));
    lista.push_back(notificacao);
  }
  // Without a `Notificar` callback the send counts as failed and the error message is shown.
  if (opcoes.Notificar && opcoes.Notificar(lista)) {
    ExibeMensagem("Arquivo XML enviado com sucesso.", TtipoMensagem::informacao);
  } else {
    ExibeMensagem("Erro ao enviar arquivo XML.", TtipoMensagem::erro);
  }
}

}  // namespace kapro
