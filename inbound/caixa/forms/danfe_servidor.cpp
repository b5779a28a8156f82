#include "inbound/caixa/forms/danfe_servidor.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/net/http.h"

namespace kapro::entrada::caixa {

void AbreDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave) {
  const ServidorXml servidor = ConfiguraServidorXML(LeParametrosEDoc(conn, empresa));
  if (!servidor.Aviso.empty()) throw Exception(servidor.Aviso);
  net::HttpRequest pedido;
  pedido.Url = servidor.ServerURL +
               "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + net::FormEncode(chave) + "&Url=1";
  pedido.Headers = {{"Cookie", servidor.Cookie}};
  const std::string endereco = net::SendOk(pedido).Body;
  // Only a document the server points at over HTTP is fetched.
  if (!endereco.starts_with("http://") && !endereco.starts_with("https://"))
    throw Exception("Endereço do DANFE inválido: " + endereco);
  net::HttpRequest download;
  download.Url = endereco;
  const std::string pdf = net::SendOk(download).Body;
  const QString arquivo =
      QDir::temp().filePath(QString::fromStdString(importacao::sql::Digitos(chave)) + ".pdf");
  WriteFileBytes(arquivo.toStdString(), pdf);
  QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

}  // namespace kapro::entrada::caixa
