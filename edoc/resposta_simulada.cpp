#include "edoc/resposta_simulada.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sstream>

#include "core/exceptions.h"

namespace kapro::edoc {

RespostaSimulada::RespostaSimulada(const char* nome, const char* ns, const char* versao) {
  raiz = doc.append_child(nome);
  raiz.append_attribute("xmlns") = ns;
  raiz.append_attribute("versao") = versao;
}

std::string RespostaSimulada::Texto() const {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

pugi::xml_node FilhoXml(pugi::xml_node pai, const char* nome, const std::string& valor) {
  pugi::xml_node n = pai.append_child(nome);
  n.text().set(valor.c_str());
  return n;
}

pugi::xml_node MotivoSimulado(pugi::xml_node pai, const std::string& motivo) {
  return FilhoXml(pai, "xMotivo", motivo + " (simulado)");
}

std::string SerializaXml(pugi::xml_node n) {
  std::ostringstream out;
  n.print(out, "", pugi::format_raw);
  return out.str();
}

std::string AgoraSimulado() {
  return QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss").toStdString() + "-03:00";
}

void EscreveArquivoSimulado(const std::string& pasta, const std::string& nome,
                            const std::string& xml, const char* documento) {
  if (pasta.empty()) return;
  const QString q = QString::fromStdString(pasta);
  QDir().mkpath(q);
  QFile arquivo(QDir(q).filePath(QString::fromStdString(nome)));
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      arquivo.write(xml.data(), static_cast<qint64>(xml.size())) != static_cast<qint64>(xml.size()))
    throw Exception(std::string("Não foi possível gravar o XML do ") + documento + " em \"" +
                    arquivo.fileName().toStdString() + "\".");
}

std::optional<TDateTime> LeVencimentoSimulado(QSettings& ini, const std::string& arquivo) {
  if (!ini.contains("Simulacao/VencimentoCertificado")) return std::nullopt;
  const QDate d =
      QDate::fromString(ini.value("Simulacao/VencimentoCertificado").toString(), Qt::ISODate);
  if (!d.isValid())
    throw Exception("VencimentoCertificado inválido no arquivo de configuração \"" + arquivo +
                    "\": use aaaa-mm-dd.");
  return EncodeDate(d.year(), d.month(), d.day());
}

}  // namespace kapro::edoc
