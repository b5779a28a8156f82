/*
 * Keeps paper forms per printer in an INI file, with one group for each printer. Define and
 * SetDefault write through Grava, which raises if the file can't be stored; Find and Current open
 * the file afresh, so they see what other instances have saved. Current picks a name, the
 * selection before the default, and leaves Find to turn it into a form.
 */
#include "platform/print/paper_forms.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSettings>
#include <functional>

#include "core/exceptions.h"
#include "platform/ui/environment.h"

namespace kapro::print {

namespace {

std::string PadraoArquivo() {
  return ui::Env().ConfigFolder() + "formularios_papel.ini";
}

// Writes what `muda` set and raises when the file could not be written, so a print never goes
// on with a form that was not kept.
void Grava(const std::string& caminho, const std::function<void(QSettings&)>& muda) {
  const QString arquivo = QString::fromStdString(caminho);
  // QSettings is opened after its folder exists; sync then forces the write here, so that status
  // reports a failure before the caller goes on.
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  QSettings ini(arquivo, QSettings::IniFormat);
  muda(ini);
  ini.sync();
  if (ini.status() != QSettings::NoError)
    throw Exception("Não foi possível gravar os formulários da impressora em " + caminho + ".");
}

// The INI group of a printer; its name is kept as a value, so any name is safe.
QString Grupo(const std::string& printer) {
  // A "/" in a QSettings key would split it into groups, hence the hex of the UTF-8 bytes: "A/1"
  // becomes Impressora_412f31.
  return "Impressora_" + QString::fromUtf8(QByteArray::fromStdString(printer).toHex());
}

}  // namespace

PaperForms::PaperForms(std::string path) : path_(path.empty() ? PadraoArquivo() : path) {}

bool PaperForms::Define(const std::string& printer, const PaperForm& form) {
  if (printer.empty()) return false;
  Grava(path_, [&](QSettings& ini) {
    ini.beginGroup(Grupo(printer));
    ini.setValue("Nome", QString::fromStdString(printer));
    const QString nome = QString::fromStdString(form.name);
    // The hex name is the key, so defining a name again overwrites it, while "A4" and "a4" stay
    // two forms. Sizes are stored as text with six significant digits.
    ini.setValue("Formularios/" + nome.toUtf8().toHex(),
                 QStringList{nome, QString::number(form.widthMm), QString::number(form.heightMm)});
    ini.setValue("Selecionado", nome);
    ini.endGroup();
  });
  return true;
}

void PaperForms::SetDefault(const std::string& printer, const std::string& name) {
  if (printer.empty()) throw Exception("OpenPrinter() failed.");
  Grava(path_, [&](QSettings& ini) {
    ini.beginGroup(Grupo(printer));
    ini.setValue("Nome", QString::fromStdString(printer));
    ini.setValue("Padrao", QString::fromStdString(name));
    // Current prefers a selection, so one left here would hide the new default.
    ini.remove("Selecionado");
    ini.endGroup();
  });
}

std::optional<PaperForm> PaperForms::Find(const std::string& printer,
                                          const std::string& name) const {
  if (printer.empty() || name.empty()) return std::nullopt;
  QSettings ini(QString::fromStdString(path_), QSettings::IniFormat);
  const QStringList f =
      ini.value(Grupo(printer) + "/Formularios/" + QString::fromStdString(name).toUtf8().toHex())
          .toStringList();
  // An undefined form reads as an empty list; Define stores exactly three items, in this order.
  if (f.size() != 3) return std::nullopt;
  return PaperForm{f[0].toStdString(), f[1].toDouble(), f[2].toDouble()};
}

std::optional<PaperForm> PaperForms::Current(const std::string& printer) const {
  if (printer.empty()) return std::nullopt;
  QSettings ini(QString::fromStdString(path_), QSettings::IniFormat);
  const QString selecionado = ini.value(Grupo(printer) + "/Selecionado").toString();
  return Find(printer, (selecionado.isEmpty() ? ini.value(Grupo(printer) + "/Padrao").toString()
                                              : selecionado)
                           .toStdString());
}

std::string CurrentPrinter(const std::string& preferred) {
  // A preferred name is returned as given, without asking the system whether it exists.
  if (!preferred.empty()) return preferred;
  return QPrinterInfo::defaultPrinterName().toStdString();
}

}  // namespace kapro::print
