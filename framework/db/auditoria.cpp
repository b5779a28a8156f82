#include "framework/db/auditoria.h"

#include <atomic>

#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

namespace {

std::atomic<bool> browse_form_created{false};

}  // namespace

void MarcaFormListaCriado() {
  browse_form_created = true;
}
bool FormListaCriado() {
  return browse_form_created;
}

void GravaLogAuditoria(db::Connection& conn, std::string& Log, std::string_view Acao,
                       std::string_view Form) {
  if (!(LeConfiguracao(conn, "ativa_log_auditoria") == Variant(0))) return;
  if (UsuarioBanco(conn) == "KAPRO") return;
  if (!FormListaCriado()) return;
  try {
    data::Query query(&conn);
    query.SQL.Add("insert into KAPRO.LOG_KAPRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)");
    query.SQL.Add("    values (USER, sysdate, :form, :action, :log ) ");
    query.ParamByName("form").SetAsString(Form);
    query.ParamByName("action").SetAsString(Acao);
    query.ParamByName("log").SetAsString(Log);
    // Inside the caller's transaction the row joins it; outside one it commits by itself.
    query.ExecSQL();
  } catch (const std::exception&) {
    // The block ends with "EXCEPTION WHEN others THEN null".
  }
}

}  // namespace kapro
