/*
 * Keeps the user's printing choice in step between the preference row and the form's check box and
 * combo, and looks up the printer for batches on its own, without the form. Loading fills the
 * fields from the row and then sets the widgets; saving reads the widgets back. Loading must come
 * first, because it finds the entity id and the row id that decide between an insert and an
 * update.
 */
#include "edoc/preferencias_impressao.h"

#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

std::optional<std::string> impressoraPreferidaLote(db::Connection& conn) {
  data::Query q(&conn);
  q.SQL.SetText(
      "SELECT NVL(P.UTILIZA_IMPRESSAO_EDOC, 0) UTILIZA_IMPRESSAO_EDOC, P.IMPRESSORA FROM "
      "KAPRO.USUARIO_PREFERENCIAS P JOIN KAPRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = "
      "P.ID_ENTIDADE WHERE UPPER(F.USERNAME) = :U");
  q.ParamByName("U").SetValue(Variant(edoc::Maiusculas(edoc::Trim(UsuarioBanco(conn)))));
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  const int utiliza = q.FieldByName("UTILIZA_IMPRESSAO_EDOC").AsInteger();
  // A null flag was already read as 0, so it gives no printer either; a stored 2 gives the row's
  // printer.
  if (utiliza == 0 || utiliza == 1) return std::nullopt;
  return q.FieldByName("IMPRESSORA").AsString();
}

TPreferenciasImpressaoEdoc::TPreferenciasImpressaoEdoc(db::Connection& conn, QCheckBox& check,
                                                       QComboBox& combo,
                                                       std::string impressorasEdoc)
    : conn_(conn), check_(check), combo_(combo), impressorasEdoc_(std::move(impressorasEdoc)) {}

void TPreferenciasImpressaoEdoc::carregarPreferenciasImpressao() {
  combo_.clear();
  const Variant entidade =
      conn_.SelectValue("SELECT ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = :U",
                        {Variant(edoc::Maiusculas(edoc::Trim(UsuarioBanco(conn_))))});
  // A database user without an employee row gets entity 0.
  idEntidade_ = entidade.IsNullOrEmpty() ? 0 : entidade.AsFloat();
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT ID_USUARIO_PREFERENCIAS, NVL(UTILIZA_IMPRESSAO_EDOC, 0) UTILIZA_IMPRESSAO_EDOC, "
      "IMPRESSORA FROM KAPRO.USUARIO_PREFERENCIAS WHERE ID_ENTIDADE = :E");
  q.ParamByName("E").SetAsFloat(idEntidade_);
  q.Open();
  idPreferencia_ = q.IsEmpty() ? 0 : q.FieldByName("ID_USUARIO_PREFERENCIAS").AsFloat();
  utiliza_ = q.IsEmpty() ? 0 : q.FieldByName("UTILIZA_IMPRESSAO_EDOC").AsInteger();
  impressora_ = q.IsEmpty() || q.FieldByName("IMPRESSORA").IsNull()
                    ? std::string()
                    : q.FieldByName("IMPRESSORA").AsString();
  // Keeps setChecked from firing the box's signals while loading; the click handler is called
  // directly below when the box is ticked.
  const QSignalBlocker bloqueio(check_);
  if (utiliza_ == 0) {
    check_.setChecked(false);
    combo_.setVisible(false);
  } else {
    check_.setChecked(true);
    CheckUtilizaImpressaoEdocClick();
  }
}

void TPreferenciasImpressaoEdoc::CheckUtilizaImpressaoEdocClick() {
  if (check_.isChecked()) {
    combo_.setVisible(true);
    utiliza_ = 1;
    carregarImpressoras(impressorasEdoc_, impressora_);
  } else {
    // Only the combo is emptied: impressora_ keeps its name, so ticking the box again selects that
    // printer once more.
    combo_.clear();
    combo_.setVisible(false);
    utiliza_ = 0;
  }
}

// Blank entries are skipped without being counted, so the position matches the combo's index:
// "A;;B" gives A at 0 and B at 1. A name not in the list selects the first printer, and an empty
// list selects nothing.
void TPreferenciasImpressaoEdoc::carregarImpressoras(const std::string& Lista,
                                                     const std::string& Impressora) {
  combo_.clear();
  int escolhida = 0, posicao = 0;
  std::string resto = Lista;
  while (!edoc::Trim(resto).empty()) {
    const size_t fim = resto.find(';');
    const std::string nome = edoc::Trim(resto.substr(0, fim));
    resto = fim == std::string::npos ? std::string() : resto.substr(fim + 1);
    if (nome.empty()) continue;
    combo_.addItem(QString::fromStdString(nome));
    if (nome == Impressora) escolhida = posicao;
    ++posicao;
  }
  combo_.setCurrentIndex(combo_.count() == 0 ? -1 : escolhida);
}

std::string TPreferenciasImpressaoEdoc::impressoraEscolhida() const {
  // Index 0 is the first printer and -1 an empty combo; both give an empty name.
  if (!check_.isChecked() || combo_.currentIndex() <= 0) return {};
  return combo_.currentText().toStdString();
}

void TPreferenciasImpressaoEdoc::gravarPreferenciasImpressao() {
  const bool usa = check_.isChecked();
  const std::string texto = combo_.currentText().toStdString();
  // With the box ticked but no printer in the combo, the loaded name is kept; unticking the box
  // clears it, and the column is stored as null.
  if (usa && !texto.empty()) impressora_ = texto;
  if (!usa) impressora_.clear();
  const Variant impressora = impressora_.empty() ? Variant::Null() : Variant(impressora_);
  if (idPreferencia_ == 0) {
    // The new id is kept in the field, so a second save updates this row instead of inserting
    // another.
    idPreferencia_ = ProximoSequencial(conn_, "KAPRO.SQ_USUARIO_PREFERENCIAS");
    conn_.ExecSQL(
        "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
        "IMPRESSORA, ID_ENTIDADE) VALUES (:ID, :U, :I, :E)",
        {Variant(idPreferencia_), Variant(usa ? 1 : 0), impressora, Variant(idEntidade_)});
  } else {
    conn_.ExecSQL(
        "UPDATE KAPRO.USUARIO_PREFERENCIAS SET UTILIZA_IMPRESSAO_EDOC = :U, IMPRESSORA = :I "
        "WHERE ID_USUARIO_PREFERENCIAS = :ID",
        {Variant(usa ? 1 : 0), impressora, Variant(idPreferencia_)});
  }
  // Commits whatever else is pending on this connection too.
  conn_.Commit();
}

}  // namespace kapro
