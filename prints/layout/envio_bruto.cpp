#include "prints/layout/envio_bruto.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include "core/exceptions.h"

namespace kapro::prints {
namespace {

void Grava(const QString& caminho, const std::string& bytes, const std::string& falha) {
  QSaveFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly) ||
      arquivo.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !arquivo.commit())
    throw Exception(falha + arquivo.errorString().toStdString());
}

}  // namespace

void EnviaBruto(const std::string& porta, const std::string& bytes, const std::string& titulo,
                const std::string& programa) {
  const std::string falha = "Não foi possível imprimir na impressora \"" + porta + "\": ";
  if (porta.find('/') != std::string::npos) {
    Grava(QString::fromStdString(porta), bytes, falha);
    return;
  }
  // mkdtemp: a new folder only its owner reads, removed with the file when the job is sent.
  QTemporaryDir pasta(QDir::tempPath() + "/kapro-impressao-XXXXXX");
  if (!pasta.isValid()) throw Exception(falha + pasta.errorString().toStdString());
  const QString arquivo = pasta.filePath("Impressao.txt");
  Grava(arquivo, bytes, falha);
  QStringList argumentos{"-d", QString::fromStdString(porta), "-o", "raw"};
  if (!titulo.empty()) argumentos << "-t" << QString::fromStdString(titulo);
  argumentos << "--" << arquivo;
  QProcess processo;
  processo.start(QString::fromStdString(programa), argumentos);
  if (!processo.waitForStarted())
    throw Exception(falha + "o programa \"" + programa + "\" não pôde ser executado (" +
                    processo.errorString().toStdString() + ")");
  if (!processo.waitForFinished(60000)) {
    processo.kill();
    processo.waitForFinished();
    throw Exception(falha + "o programa \"" + programa + "\" não respondeu");
  }
  if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
    const QString motivo = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    throw Exception(falha +
                    (motivo.isEmpty() ? "a fila recusou o trabalho" : motivo.toStdString()));
  }
}

}  // namespace kapro::prints
