/*
 * Gets a DANFE with two HTTP requests: the first asks the e-document server for the address of the
 * PDF, the second downloads it. The address and the content are checked before anything is written
 * to disk, and the opening variant simply hands the written file to the desktop.
 */
#include "inbound/caixa/forms/danfe_servidor.h"

#include <unistd.h>

#include <QUrl>
#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro::entrada::caixa {

namespace fs = std::filesystem;

std::string BaixaDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave) {
  const ServidorXml servidor = ConfiguraServidorXML(LeParametrosEDoc(conn, empresa));
  // An incomplete server configuration is reported as text in Aviso, not raised, so it has to be
  // turned into an exception before the URL is built.
  if (!servidor.Aviso.empty()) throw Exception(servidor.Aviso);
  net::HttpRequest pedido;
  pedido.Url = servidor.ServerURL +
               "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + net::FormEncode(chave) + "&Url=1";
  // The session cookie goes with this request only; the download below is sent without it.
  pedido.Headers = {{"Cookie", servidor.Cookie}};
  const std::string endereco = net::SendOk(pedido).Body;
  // Only a document of the configured server itself is fetched.
  const QUrl url(QString::fromStdString(endereco), QUrl::StrictMode);
  const QUrl configurado(QString::fromStdString(servidor.ServerURL));
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
      url.host().compare(configurado.host(), Qt::CaseInsensitive) != 0)
    throw Exception("Endereço do DANFE inválido: " + endereco);
  net::HttpRequest download;
  download.Url = endereco;
  const std::string pdf = net::SendOk(download).Body;
  if (!pdf.starts_with("%PDF-")) throw Exception("O DANFE recebido não é um arquivo PDF.");
  const fs::path pasta = fs::path(ui::Env().TempFolder()) /
                         ("kapro-danfe-" + std::to_string(static_cast<long>(getuid())));
  // An existing folder is accepted here, so its permissions are replaced as well and not just
  // those of a new one. With user id 1000 the folder is "kapro-danfe-1000".
  fs::create_directories(pasta);
  fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace);
  const std::string arquivo = (pasta / (importacao::sql::Digitos(chave) + ".pdf")).string();
  WriteFileBytes(arquivo, pdf);
  return arquivo;
}

void AbreDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave) {
  ui::Dialogs().OpenDocument(BaixaDanfeDoServidor(conn, empresa, chave));
}

}  // namespace kapro::entrada::caixa
