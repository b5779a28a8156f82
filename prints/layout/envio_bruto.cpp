/*
 * Delivers ready-made printer bytes to a file path or to a print queue. A destination with a slash
 * is written directly; otherwise the bytes go into a temporary file that is handed to the print
 * program. The call blocks until that program ends, because the temporary folder is deleted on
 * return. The failures checked here share one message prefix naming the printer.
 */
#include "prints/layout/envio_bruto.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/exceptions.h"
#include "core/textfile.h"

namespace kapro::prints {
namespace {

// Whole or not at all, through the private temporary: a link at the name is replaced, never
// followed.
void Grava(const QString& caminho, const std::string& bytes, const std::string& falha) {
  try {
    WriteFileBytes(caminho.toStdString(), bytes);
  } catch (const std::exception& e) {
    throw Exception(falha + e.what());
  }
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
  // `--` ends the options, so the file name after it cannot be taken for one.
  argumentos << "--" << arquivo;
  QProcess processo;
  processo.start(QString::fromStdString(programa), argumentos);
  if (!processo.waitForStarted())
    throw Exception(falha + "o programa \"" + programa + "\" não pôde ser executado (" +
                    processo.errorString().toStdString() + ")");
  // Waits at most 60 seconds; a program still running is killed and waited for before the folder
  // disappears.
  if (!processo.waitForFinished(60000)) {
    processo.kill();
    processo.waitForFinished();
    throw Exception(falha + "o programa \"" + programa + "\" não respondeu");
  }
  // A crashed program has no meaningful exit code, so both are tested.
  if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
    const QString motivo = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    throw Exception(falha +
                    (motivo.isEmpty() ? "a fila recusou o trabalho" : motivo.toStdString()));
  }
}

}  // namespace kapro::prints
