#pragma once
// TF_eDocObservacao: the observations of the documents selected in an e-document manager. The
// same text goes into every selected document in one transaction: the body observations of
// outgoing invoices ("ns"), the additional observations of inbound ones ("ne") or the general
// observations of CT-e ("ct"); "mdf" writes the
// complementary information of the manifest the source row shows.
#include <string>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class IImplementsEdoc;

class TF_eDocObservacao : public TCF_Global_Form7 {
 public:
  explicit TF_eDocObservacao(QWidget* owner = nullptr);
  ~TF_eDocObservacao() override;

  ui::SpeedButton* B_Grava;
  ui::SpeedButton* B_Sair;
  ui::DBMemo* DBMemo1;

  void prc_set_database(db::Connection& p_database) { _database = &p_database; }
  // The memo edits the field OBSERVACOES of this source.
  void prc_set_dsObservacoes(data::DataSource& p_dataSource);
  // "C" (cancelled) leaves the memo read-only.
  void prc_set_situacaoDocumento(const std::string& p_situacao) { _situacao = p_situacao; }
  void prc_set_telaEdoc(IImplementsEdoc& p_telaEdoc) { _telaEdoc = &p_telaEdoc; }
  void prc_set_tipoObservacao(const std::string& p_tipoObservacao) {
    _tipoObservacao = p_tipoObservacao;
  }

  void FormShow();
  // Writes by kind; any error rolls the whole run back and is shown.
  void gravaObservacoes();
  void gravarObservacaoEntrada(data::Query& Q_Notas);
  void gravarObservacaoSaida(data::Query& Q_Notas);
  // "mdf": the complementary information of the source row's manifest (ID_MDFE).
  void gravarObservacaoMDFe();
  // "ct": the general observations of every CT-e the manager has selected (ID_CTE).
  void gravarObservacaoCTe(data::Query& Q_Notas);

 private:
  // `sql` once per row of `notas` (by `chave`), asked first when there are several documents.
  void Grava(data::Query& notas, const char* sql, const char* chave, const std::string& documento);
  // `sql` with the memo's text and the source row's `chave`; a failure is shown.
  void GravaLinha(const char* sql, const char* chave);
  std::string Texto() const;

  db::Connection* _database = nullptr;
  data::DataSource* _dataSource = nullptr;
  std::string _situacao, _tipoObservacao;
  IImplementsEdoc* _telaEdoc = nullptr;
};

}  // namespace kapro
