/*
 * Sends a finished document out through one of three devices. Two of them encode it with
 * EncodeEscP: one feeds the bytes to a child process, the other writes them to a file, and both
 * treat a copy count below 1 as 1. The third only collects plain-text renderings in memory.
 */
#include "platform/print/text_device.h"

#include <QProcess>
#include <algorithm>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/print/escp.h"
#include "platform/print/plain_text.h"

namespace kapro::print {

RawQueueDevice::RawQueueDevice(std::string queue, int copies, std::string title,
                               std::string program)
    : queue_(std::move(queue)),
      copies_(copies),
      title_(std::move(title)),
      program_(std::move(program)) {}

void RawQueueDevice::Output(const TextDocument& document) {
  const std::string failure = "Não foi possível imprimir na impressora \"" + queue_ + "\": ";
  QStringList arguments{"-d", QString::fromStdString(queue_),
                        "-n", QString::number(std::max(copies_, 1)),
                        "-o", "raw"};
  if (!title_.empty()) arguments << "-t" << QString::fromStdString(title_);
  QProcess process;
  process.start(QString::fromStdString(program_), arguments);
  if (!process.waitForStarted()) {
    throw Exception(failure + "o programa \"" + program_ + "\" não pôde ser executado (" +
                    process.errorString().toStdString() + ")");
  }
  const std::string bytes = EncodeEscP(document);
  process.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // End of input tells the program the stream is complete; one that reads to the end would
  // otherwise wait until the timeout below.
  process.closeWriteChannel();
  // Waits at most 60 seconds. After the kill, a second wait lets the process end before the
  // QProcess is destroyed.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    throw Exception(failure + "o programa \"" + program_ + "\" não respondeu");
  }
  // The exit code means nothing after a crash, so the exit status is tested first.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    throw Exception(failure +
                    (reason.isEmpty() ? "a fila recusou o trabalho" : reason.toStdString()));
  }
}

FileDevice::FileDevice(std::filesystem::path path, int copies)
    : path_(std::move(path)), copies_(copies) {}

void FileDevice::Output(const TextDocument& document) {
  const std::string bytes = EncodeEscP(document);
  TemporaryFile file(path_);
  // Copies are repeated in the stream itself: 3 copies of 2,000 bytes write 6,000, committed once
  // at the end.
  for (int copy = 0; copy < std::max(copies_, 1); ++copy) file.Write(bytes);
  file.Commit();
}

void PlainTextDevice::Output(const TextDocument& document) {
  documents_.push_back(RenderPlainText(document));
}

}  // namespace kapro::print
