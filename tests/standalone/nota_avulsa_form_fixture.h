#pragma once
// The standalone invoice form tests over the demo database: the list shown on a database of its
// own, its detail and item forms, and the helpers the tests share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/exceptions.h"
#include "database/loader.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "standalone/U_Nota_Avulsa.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "tests/database/demo_na_empresa.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::avulsa::teste {

// Closes a detail form without saving (an answered "save?" would keep it open).
inline void Fecha(DetailFormBase& f, QWidget* w) {
  if (f.MainTable && f.MainTable->State() != data::DataSetState::Browse) f.MainTable->Cancel();
  f.Cancela();
  w->close();
}

// The demo database of the standalone invoice desks: the demo user on company 1 (on 19/12/2026
// when `noDia`, else on the database's own clock), the dialogs recorded.
class SessaoAvulsa : public database::testing::DemoNaEmpresa {
 protected:
  explicit SessaoAvulsa(bool noDia) : noDia_(noDia) {}
  void SetUp() override {
    DemoNaEmpresa::SetUp();
    if (noDia_) conn_->SetClock([] { return TDateTime(EncodeDate(2026, 12, 19).Value + 0.5); });
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    dialogos_.reset();
    DemoNaEmpresa::TearDown();
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? std::string() : m.back().text;
  }

  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;

 private:
  bool noDia_;
};

class NotaAvulsaForm : public SessaoAvulsa {
 protected:
  NotaAvulsaForm() : SessaoAvulsa(true) {}
  void SetUp() override {
    SessaoAvulsa::SetUp();
    lista_ = std::make_unique<TF_Nota_Avulsa>(*conn_);
    lista_->FormShow();
  }
  void TearDown() override {
    lista_.reset();
    SessaoAvulsa::TearDown();
  }
  std::set<double> Notas() {
    std::set<double> notas;
    data::Query& q = lista_->Q_Nota_Saida;
    for (q.First(); !q.Eof(); q.Next())
      notas.insert(q.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat());
    return notas;
  }
  void Vai(double nota) {
    ASSERT_TRUE(lista_->Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(nota)})) << nota;
  }
  void Executa(std::initializer_list<const char*> sql) {
    for (const char* comando : sql) conn_->ExecSQL(comando);
  }
  // The demo's outgoing situations on the stored items of invoice `nota` that have none.
  void SituacoesDemoNosItens(double nota) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_SITUACAO_TRIBUTARIA = "
        "NVL(CODIGO_SITUACAO_TRIBUTARIA, '000'), SITUACAO_TRIBUTARIA_IPI = "
        "NVL(SITUACAO_TRIBUTARIA_IPI, '50'), SITUACAO_TRIBUTARIA_PIS = "
        "NVL(SITUACAO_TRIBUTARIA_PIS, '01'), SITUACAO_TRIBUTARIA_COFINS = "
        "NVL(SITUACAO_TRIBUTARIA_COFINS, '01') WHERE SEQUENCIAL_NOTA_SAIDA = :N",
        {Variant(nota)});
  }
  // The demo's outgoing situations on an item that has none: ICMS 000, IPI 50, PIS/COFINS 01.
  static void SituacoesDemo(data::DataSet& item) {
    for (const auto& [campo, codigo] : {std::pair{"CODIGO_SITUACAO_TRIBUTARIA", "000"},
                                        {"SITUACAO_TRIBUTARIA_IPI", "50"},
                                        {"SITUACAO_TRIBUTARIA_PIS", "01"},
                                        {"SITUACAO_TRIBUTARIA_COFINS", "01"}})
      if (item.FieldByName(campo).IsNull()) item.FieldByName(campo).SetAsString(codigo);
  }
  // The detail form on invoice `nota` of the list, its items open.
  struct Aberta {
    TF_Nota_Avulsa_Detalhe& d;
    TF_Nota_Avulsa_Detalhe_Item& item;
    data::Query& itens;
  };
  Aberta Abre(double nota) {
    Vai(nota);
    TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
    d.AbreDetalhes();
    return {d, *d.F_Nota_Avulsa_Detalhe_Item, d.Q_Item_Servico};
  }
  // The same once the list is read again.
  Aberta AbreRelida(double nota) {
    lista_->AtualizaLista();
    return Abre(nota);
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }

  std::unique_ptr<TF_Nota_Avulsa> lista_;
};

// The invoice 5502 sold to the customer 4501, whose region gets a treatment of the demo ICMS
// group 4001 in the category 5501.
inline void TratamentoDaNota5502(db::Connection& conn) {
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 4501, UF = 'SP' WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 5502");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, "
      "CODIGO_NATUREZA_OPERACAO) VALUES (5651, 4001, :D, 5501, '000', 12, 5101)",
      {Variant(std::stod(RegiaoUFCliente(conn, 4501)))});
}

}  // namespace kapro::avulsa::teste
