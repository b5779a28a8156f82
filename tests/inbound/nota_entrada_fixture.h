/*
 * Gives each test a list form built on the demo database connection and the short cuts to work on
 * one invoice. The base fixture's set-up comes first, then the list; tear-down runs the other way
 * round. The detail form is reached through the list and edits the list's own dataset, so moving
 * the list to another invoice moves the row under the form too. Checks on what was stored go to
 * the table and not to that dataset.
 */
#pragma once
// The inbound invoice desk's tests over the demo database: the list, its detail form on an
// invoice, and the helpers the tests share.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "framework/app/exports.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Impressao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/relatorios_nota_entrada.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "platform/data/query.h"
#include "platform/net/http.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/demo_do_dia.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::nota_entrada_teste {

namespace fs = std::filesystem;

// 19/12/2026; the demo's dates count from the database clock.
inline const TDateTime kHoje = EncodeDate(2026, 12, 19);

class NotaEntrada : public database::testing::DemoDoDia {
 protected:
  // The day given here is the one the tests compare with, such as the 19/12/2026 in the audit line
  // of a changed number. Designated initializers must keep the order in which the options type
  // declares its fields.
  NotaEntrada()
      : DemoDoDia({.Prefixo = "kapro-nota-entrada",
                   .Arquivo = "entrada.db",
                   .Hoje = kHoje,
                   .PastaTemporaria = true}) {}
  void SetUp() override {
    DemoDoDia::SetUp();
    // The constructor already reads settings such as ATIVA_NOTA_ENTRADA_UNIFICADA, so a test that
    // changes one of those in its body has to build a second list to see the effect.
    lista_ = std::make_unique<TF_Nota_Entrada_Novo>(*conn_);
  }
  void TearDown() override {
    // The list was built on *conn_, so it is destroyed before the base fixture tears down.
    lista_.reset();
    DemoDoDia::TearDown();
  }
  // Reads the stored code: "A" open, "D" with divergences, "F" closed, "C" cancelled.
  std::string Situacao(double nota) {
    return Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                 {Variant(nota)})
        .AsString();
  }
  // The detail form on invoice `nota`, as the list's change command leaves it.
  TF_Nota_Entrada_Detalhe_Novo& Abre(double nota) {
    lista_->AtualizaConsulta(nota);
    // An ASSERT cannot be used in a function that returns a value, so a missing invoice is
    // reported here and the steps below still run.
    EXPECT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
    TF_Nota_Entrada_Detalhe_Novo& d = *lista_->F_Nota_Entrada_Detalhe_Novo;
    d.MainTable = &lista_->Q_Nota_Entrada;
    // The row is in edit before the form is shown, so a test that is done with it cancels before
    // opening another invoice.
    lista_->Q_Nota_Entrada.Edit();
    d.FormShow();
    return d;
  }
  // The supplier's open advances are offered first when a title is added: left without one.
  static void SemAdiantamento(QWidget* w) {
    // On another window the ASSERT returns at once, leaving that window open.
    ASSERT_NE(dynamic_cast<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento*>(w), nullptr);
    w->close();
  }

  std::unique_ptr<TF_Nota_Entrada_Novo> lista_;
};

}  // namespace kapro::nota_entrada_teste
