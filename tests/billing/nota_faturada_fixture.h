/*
 * Opens the billed-invoice list on a load list number and works it through its own buttons and
 * query, as a user would. A test first calls Abre, which builds and shows the form, and then
 * passes the returned form to the helpers that add an invoice or move to one. The fixture keeps
 * that form between calls, and the connection from the base class serves both the form and the
 * test. Modal windows are answered by steps queued before the click that opens them.
 */
#pragma once
// The billed-invoice list over the demo database, offscreen.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"
#include "billing/faturamento/U_Nota_Faturada_Dialogos.h"
#include "billing/faturamento/U_Nota_Fiscal_Cancela.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "billing/faturamento/telas_externas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/reports/U_Preview.h"
#include "freight/U_Fretes_CTRC.h"
#include "freight/U_GerarFrete.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/chamador.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "servicos/U_NFe.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace nota_faturada_teste {

using faturamento::TF_AtualizaObservacaoNota;
using faturamento::TF_Faturamento_Mensagem;
using faturamento::TF_Faturamento_Nota_Saida;
using faturamento::TF_Faturamento_Nota_Saida_Item;
using faturamento::TF_Nota_Faturada;
using faturamento::TF_Nota_Faturada_Volumes;
using faturamento::TF_Nota_Fiscal_Cancela;
using faturamento::TF_Numero_Nota;
using TF_Nota_Faturada_Contrato = kapro::TF_Nota_Faturada;

class NotaFaturada : public testing::MesaDemo {
 protected:
  NotaFaturada() : MesaDemo("kapro-nota-faturada") {}
  void SetUp() override {
    MesaDemo::SetUp();
    // Dereferences conn_, so it has to follow the base SetUp.
    database::testing::ParametrosVendas(*conn_, 1, "SERIE", "'1'");
  }
  void TearDown() override {
    // The form was built on *conn_, so it goes before the base class takes its own things down.
    form_.reset();
    MesaDemo::TearDown();
  }
  // The list shown on `romaneio` of company 1 as the billing form would hand it over.
  TF_Nota_Faturada& Abre(double romaneio, bool distribuido = false) {
    RomaneioNotaFaturada r;
    r.romaneio = romaneio;
    r.empresa = r.empresaCombo = 1;
    r.distribuido = distribuido;
    // The lambda holds its own copy of r, so the form can ask for the load list after Abre has
    // returned. A second Abre replaces form_ and leaves the earlier reference dangling.
    form_ = std::make_unique<TF_Nota_Faturada>(*conn_, [r] { return r; });
    form_->Show();
    return *form_;
  }
  // Adds an invoice through the list's detail form: customer 5001, category 3401, order 340401,
  // 10,00; `antes` looks at the new row before it is typed.
  void AdicionaNota(TF_Nota_Faturada& f, const std::function<void(data::Query&)>& antes) {
    ui::ModalRunner runner;
    // Queued before the click at the end, because the test gets no turn of its own while the
    // detail form is open.
    runner.Then([&](QWidget* w) {
      auto* detalhe = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
      ASSERT_NE(detalhe, nullptr);
      data::Query& q = f.Q_Nota_Fiscal;
      // Runs before the four fields are typed, so it sees the values the form itself gave the new
      // row.
      antes(q);
      q.FieldByName("CODIGO_CLIENTE").SetAsFloat(5001);
      q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(3401);
      q.FieldByName("SEQUENCIAL_PEDIDO").SetAsFloat(340401);
      q.FieldByName("VALOR_TOTAL").SetAsFloat(10);
      detalhe->B_Grava->Click();
      ui::CloseWindow(w);
    });
    f.b_Adiciona->Click();
  }
  void Vai(TF_Nota_Faturada& f, const char* nota) {
    // Leaves the query's cursor on the invoice, which is how a test picks the row for its next
    // step. The number is compared as text.
    ASSERT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string(nota))})) << nota;
  }

  std::unique_ptr<TF_Nota_Faturada> form_;
};

}  // namespace nota_faturada_teste
}  // namespace kapro
