#include "servicos/conversor_pdf.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/ui/environment.h"
#include "servicos/modelo_texto.h"

namespace kapro::servicos {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

std::string Inicio(const std::string& caminho, size_t n) {
  std::ifstream entrada(caminho, std::ios::binary);
  std::string inicio(n, '\0');
  entrada.read(inicio.data(), static_cast<std::streamsize>(n));
  inicio.resize(static_cast<size_t>(std::max<std::streamsize>(entrada.gcount(), 0)));
  return inicio;
}

// `documento` converted to `formato` ("pdf", "odt") into `pasta`: the path of what the
// converter wrote there, checked by `valido`.
template <class Valido>
std::string Converte(const std::string& conversor, const std::string& documento,
                     const std::string& pasta, const char* formato, const char* descricao,
                     int limiteMs, Valido valido) {
  QProcess processo;
  processo.setProcessChannelMode(QProcess::MergedChannels);
  // Its own profile, so a copy of the program already open on the desktop does not take the
  // conversion over.
  processo.start(Q(conversor),
                 {"--headless",
                  "-env:UserInstallation=" + QUrl::fromLocalFile(Q(pasta + "/perfil")).toString(),
                  "--convert-to", formato, "--outdir", Q(pasta), Q(documento)});
  if (!processo.waitForStarted(limiteMs))
    throw Exception("Não foi possível iniciar o conversor de documentos " + conversor + ".");
  if (!processo.waitForFinished(limiteMs)) {
    processo.kill();
    processo.waitForFinished();
    throw Exception("O conversor de documentos não terminou em " + std::to_string(limiteMs / 1000) +
                    " s a conversão de " + documento + ".");
  }
  if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
    const std::string saida = QString::fromLocal8Bit(processo.readAll()).trimmed().toStdString();
    throw Exception("O conversor de documentos falhou ao converter " + documento +
                    (saida.empty() ? "." : ": " + saida));
  }
  const std::string convertido =
      pasta + "/" + QFileInfo(Q(documento)).completeBaseName().toStdString() + "." + formato;
  if (!valido(convertido))
    throw Exception(std::string("O conversor de documentos não gerou ") + descricao + " de " +
                    documento + ".");
  return convertido;
}

}  // namespace

std::string ConversorPdf() {
  for (const char* nome : {"soffice", "libreoffice"}) {
    const QString caminho = QStandardPaths::findExecutable(nome);
    if (!caminho.isEmpty()) return caminho.toStdString();
  }
  return {};
}

std::string PastaConversao() {
  std::string modelo = ui::Env().TempFolder() + "kapro-pdf-XXXXXX";
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  if (!::mkdtemp(nome.data()))
    throw Exception("Não foi possível criar uma pasta em " + ui::Env().TempFolder());
  return nome.data();
}

std::string ConvertePdf(const std::string& conversor, const std::string& documento,
                        const std::string& pasta, int limiteMs) {
  return Converte(conversor, documento, pasta, "pdf", "um PDF", limiteMs,
                  [](const std::string& pdf) { return Inicio(pdf, 5) == "%PDF-"; });
}

std::string ConverteOdt(const std::string& conversor, const std::string& documento,
                        const std::string& pasta, int limiteMs) {
  return Converte(conversor, documento, pasta, "odt", "um documento OpenDocument", limiteMs,
                  [](const std::string& odt) {
                    std::error_code erro;
                    return std::filesystem::exists(odt, erro) && EhOpenDocument(ReadFileBytes(odt));
                  });
}

}  // namespace kapro::servicos
