/*
 * Opens queries for other code and rewrites their SQL text in place. The criterion routines depend
 * on markers inside the statement: each reads the lines or text, changes a copy and assigns it
 * back once, without opening the query themselves. The data set routines instead act on the open
 * state, the current record and the field values.
 */
#include "framework/db/sql_text.h"

#include "core/kapro_util.h"

namespace kapro {

std::unique_ptr<data::Query> AbreConsulta(db::Connection& conn, std::string_view SQL) {
  auto query = std::make_unique<data::Query>(&conn);
  query->SQL.SetText(SQL);
  query->Open();
  return query;
}

// The statement is assigned first, then its parameters are set, then it is opened. A name used
// several times in the SQL is listed once, as ValidaPesagemRomaneio does with SEQUENCIAL_ROMANEIO.
// If Open throws, the unique_ptr frees the query.
std::unique_ptr<data::Query> AbreConsulta(
    db::Connection& conn, const std::vector<std::string>& Linhas,
    const std::vector<std::pair<std::string, Variant>>& Parametros) {
  auto query = std::make_unique<data::Query>(&conn);
  query->SQL.Assign(Linhas);
  for (const auto& [name, value] : Parametros) query->ParamByName(name).SetValue(value);
  query->Open();
  return query;
}

void AtualizaConsulta(data::DataSet& DataSet) {
  // The bookmark has to be taken while the data set is still open; afterwards it is used only if
  // the reopened set has rows and still knows it.
  data::Bookmark bookmark = DataSet.GetBookmark();
  DataSet.Close();
  DataSet.Open();
  if (!DataSet.IsEmpty() && DataSet.BookmarkValid(bookmark)) DataSet.GotoBookmark(bookmark);
}

void FechaConsultas(const std::vector<data::DataSet*>& Consultas) {
  for (data::DataSet* consulta : Consultas)
    if (consulta && consulta->Active()) consulta->Close();
}

// A null or closed query, or one merely browsing, counts as unchanged. In insert state a field
// filled with a default also counts as a change.
bool RegistroAlterado(data::DataSet* Query) {
  if (!Query || !Query->Active()) return false;
  bool editing = Query->State() == data::DataSetState::Edit;
  if (!editing && Query->State() != data::DataSetState::Insert) return false;
  if (editing && Query->IsEmpty()) return false;
  for (int i = 0; i < Query->FieldCount(); ++i) {
    const data::Field& field = Query->Fields(i);
    if (editing ? field.NewValue().AsString() != field.OldValue().AsString() : !field.IsNull())
      return true;
  }
  return false;
}

// Works line by line, so a marker split over two lines is not found.
void SubstituiMarcadorSQL(data::Query& Query, std::string_view Marcador, std::string_view Texto) {
  std::vector<std::string> lines = Query.SQL.Lines();
  for (std::string& line : lines) line = SubstituiTexto(line, Marcador, Texto);
  Query.SQL.Assign(lines);
}

std::string AtivaCriterioTexto(std::string Texto, const std::vector<std::string>& Criterios,
                               bool Ativa) {
  for (const std::string& name : Criterios) {
    std::string active_open = "/*" + name + "(I)*/", active_close = "/*" + name + "(F)*/";
    std::string comment_open = "/*" + name + "(R)", comment_close = name + "(R)*/";
    const std::string& find_open = Ativa ? comment_open : active_open;
    const std::string& find_close = Ativa ? comment_close : active_close;
    const std::string& new_open = Ativa ? active_open : comment_open;
    const std::string& new_close = Ativa ? active_close : comment_close;
    while (true) {
      size_t open = Texto.find(find_open);
      if (open == std::string::npos) break;
      size_t close = Texto.find(find_close, open + find_open.size());
      // An opening marker without its closing one leaves the rest of the text as it is.
      if (close == std::string::npos) break;
      size_t end = close + find_close.size();
      std::string block = new_open +
                          Texto.substr(open + find_open.size(), close - open - find_open.size()) +
                          new_close;
      block = Ativa ? SubstituiTexto(block, "::", ":") : SubstituiTexto(block, ":", "::");
      Texto = Texto.substr(0, open) + block + Texto.substr(end);
    }
  }
  return Texto;
}

void AtivaCriterioSQL(data::Query& Query, const std::vector<std::string>& Criterios, bool Ativa) {
  Query.SQL.SetText(AtivaCriterioTexto(Query.SQL.Text(), Criterios, Ativa));
}

// Only lines containing the text of bloco are touched. The replacement uses up the "==", so
// choosing another operator later needs the original line back first. For LIKE no wildcards are
// added here.
void TrocaOperadorCriterio(data::Query& Query, const std::string& bloco,
                           const std::string& operador) {
  const std::string sql =
      operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado" ? "LIKE"
                                                                                   : operador;
  std::vector<std::string> linhas = Query.SQL.Lines();
  for (std::string& l : linhas)
    if (l.find(bloco) != std::string::npos) l = SubstituiTexto(l, "==", sql);
  Query.SQL.Assign(linhas);
}

}  // namespace kapro
