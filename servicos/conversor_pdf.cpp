#include "servicos/conversor_pdf.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/exceptions.h"
#include "platform/ui/environment.h"

namespace kapro::servicos {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

bool ComecaComPdf(const std::string& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  char inicio[5] = {};
  entrada.read(inicio, sizeof inicio);
  return entrada.gcount() == 5 && std::string(inicio, 5) == "%PDF-";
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
  QProcess processo;
  processo.setProcessChannelMode(QProcess::MergedChannels);
  // Its own profile, so a copy of the program already open on the desktop does not take the
  // conversion over.
  processo.start(Q(conversor),
                 {"--headless",
                  "-env:UserInstallation=" + QUrl::fromLocalFile(Q(pasta + "/perfil")).toString(),
                  "--convert-to", "pdf", "--outdir", Q(pasta), Q(documento)});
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
  const std::string pdf =
      pasta + "/" + QFileInfo(Q(documento)).completeBaseName().toStdString() + ".pdf";
  if (!ComecaComPdf(pdf))
    throw Exception("O conversor de documentos não gerou um PDF de " + documento + ".");
  return pdf;
}

}  // namespace kapro::servicos
