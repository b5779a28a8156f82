/*
 * Keeps the checked state of a group's check boxes per user and form, as one INI text in a single
 * database row. Saving builds the text from the boxes and tries an UPDATE before it falls back to
 * an INSERT. Loading reads the row, leaves a copy of it on disk, parses the text into a map and
 * looks each box up by its object name. That name is the only link between a box and its stored
 * state, so a renamed box no longer finds its old value.
 */
#include "framework/forms/preferencias.h"

#include <QCheckBox>
#include <QDir>
#include <QSaveFile>
#include <charconv>
#include <map>
#include <sstream>

#include "platform/data/query.h"
#include "platform/data/text.h"
#include "platform/db/oracle_format.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

std::vector<QCheckBox*> CheckBoxes(ui::GroupBox& grupo) {
  std::vector<QCheckBox*> boxes;
  for (QObject* child : grupo.children())
    if (auto* box = qobject_cast<QCheckBox*>(child)) boxes.push_back(box);
  return boxes;
}

// Cuts blanks at both ends and a carriage return at the end, which getline leaves behind on "\r\n"
// lines. A text of blanks alone becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// "Checked" of each section of an INI text, by section name in upper case.
std::map<std::string, std::string> ReadChecked(const std::string& ini) {
  std::map<std::string, std::string> values;
  std::istringstream lines(ini);
  std::string line, section;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    // The length test keeps a lone "[" from passing as a section, since its first and last
    // character would be the same one.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = db::UnicodeUpper(line.substr(1, line.size() - 2));
    } else if (size_t eq = line.find('='); eq != std::string::npos) {
      // emplace keeps the first value when a section repeats the key. "[cbA]" followed by
      // "Checked=True" gives the entry "CBA" with "True".
      if (data::SameTextCI(Trimmed(line.substr(0, eq)), "Checked"))
        values.emplace(section, Trimmed(line.substr(eq + 1)));
    }
  }
  return values;
}

// Writes `text` to `name` in `folder` (made private to the user when it is created) through a
// temporary file renamed over it, so no one else can read, replace or half-write the copy.
// A copy that cannot be written is left out: the preferences are restored from the text.
void SaveCopy(const std::string& folder, const std::string& name, const std::string& text) {
  const QString dir = QString::fromStdString(folder);
  if (!QDir(dir).exists()) {
    if (!QDir().mkpath(dir)) return;
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Folder and name are joined as they stand, so the folder text must already end in a separator.
  QSaveFile file(dir + QString::fromStdString(name));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.commit();
  }
}

}  // namespace

void GravaPreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo) {
  std::string ini;
  for (QCheckBox* box : CheckBoxes(Grupo))
    ini += "[" + box->objectName().toStdString() +
           "]\r\nChecked=" + (box->isChecked() ? "True" : "False") + "\r\n\r\n";
  data::Query query(&conn);
  query.SQL.Assign({"UPDATE KAPRO.PREFERENCIA_USUARIO ", "   SET PREFERENCIA = :PREFERENCIA ",
                    " WHERE USERNAME = USER ", "   AND FORM = :FORM "});
  query.ParamByName("FORM").SetAsString(Form);
  query.ParamByName("PREFERENCIA").SetValue(Variant(ini));
  query.ExecSQL();
  if (query.RowsAffected() > 0) return;
  query.SQL.Assign(
      {"INSERT INTO KAPRO.PREFERENCIA_USUARIO ( ID_PREFERENCIA_USUARIO, USERNAME, "
       "FORM, PREFERENCIA) ",
       "VALUES ( KAPRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA ) "});
  // The parameters are not set again: the INSERT uses the names of the UPDATE and depends on the
  // query keeping their values when its text changes.
  query.ExecSQL();
}

void LePreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo) {
  data::Query query(&conn);
  query.SQL.Assign({"SELECT P.PREFERENCIA ", "  FROM KAPRO.PREFERENCIA_USUARIO P ",
                    " WHERE P.USERNAME = USER ", "   AND P.FORM = :FORM "});
  query.ParamByName("FORM").SetAsString(Form);
  query.Open();
  // Without a row the text is empty, so the copy is empty too and the loop below finds no value
  // for the boxes.
  std::string stored = query.IsEmpty() ? std::string() : query.Fields(0).AsString();
  SaveCopy(ui::Env().ConfigFolder(), std::string(Form) + ".INI", stored);
  std::map<std::string, std::string> values = ReadChecked(stored);
  for (QCheckBox* box : CheckBoxes(Grupo)) {
    auto it = values.find(db::UnicodeUpper(box->objectName().toStdString()));
    if (it == values.end()) continue;
    std::string value = db::UnicodeUpper(it->second);
    if (value == "TRUE" || value == "FALSE") {
      box->setChecked(value == "TRUE");
    } else {
      long long number = 0;
      // Other values must be a whole number to the last character: "1" and "-1" check the box, "0"
      // clears it, "2x" leaves it alone.
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (error == std::errc() && end == value.data() + value.size()) box->setChecked(number != 0);
    }
  }
}

}  // namespace kapro
