#pragma once
// The payment modality tests' fixture: a database of its own over the demo, the title list and
// its modality form, the statement mapping of a bank, and the helpers the tests share.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/modalidade_bancos.h"
#include "payables/modalidade_pagamento.h"
#include "payables/regras_modalidade.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/form_envio.h"
#include "platform/data/mem_table.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_do_dia.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/par_pty.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::modalidades_teste {

namespace fs = std::filesystem;
using teste::Espera;
using teste::ParPty;

const TDateTime kHoje = EncodeDate(2026, 12, 19);

// The demo's utility bill (segment 2, value kind 6: modulus 10) and tax (segment 5, kind 8:
// modulus 11), and a Bradesco boleto with its digitable line.
const char* const kConta = "82660000003127700972027011500000000000123456";
const char* const kLinhaConta = "826600000036127700972020701150000001000001234566";
const char* const kTributo = "85880000009000000642027012000000000000000789";
const char* const kLinhaTributo = "858800000091000000642029701200000007000000007897";
const char* const kBoleto = "23791123400001250000452090000001234500123450";
const char* const kLinhaBoleto = "23790452029000000123145001234504112340000125000";

// Closes the modality form without saving (an answered "save?" would keep it open).
inline void Fecha(TF_Titulo_Pagar_Detalhe_Modalidade& f, QWidget* w) {
  if (f.MainTable && f.MainTable->State() != data::DataSetState::Browse) f.MainTable->Cancel();
  f.Cancela();
  w->close();
}

// The page of `banco`, the row's modality bank set and left.
inline TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* PaginaDe(TF_Titulo_Pagar_Detalhe_Modalidade& f,
                                                            int banco) {
  f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(banco);
  f.DBEdit2Exit();
  return f.PaginaDoBanco();
}

// `codigo` chosen in the page's payment-form list: its item, -1 when the list lacks it.
inline int EscolheForma(TF_Titulo_Pagar_Detalhe_Modalidade& f,
                        TF_Titulo_Pagar_Detalhe_Modalidade::Pagina& p, const std::string& codigo) {
  const auto item = std::find(p.Codigos.begin(), p.Codigos.end(), codigo);
  if (item == p.Codigos.end()) return -1;
  const int indice = static_cast<int>(item - p.Codigos.begin());
  p.FormaLancamento->setCurrentIndex(indice);
  f.FormaLancamentoChange(p, indice);
  return indice;
}

// The page of modality bank `banco`, typed into the modality's bank and left.
inline TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* MostraBanco(
    TF_Titulo_Pagar_Detalhe_Modalidade& f, double banco) {
  f.MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetAsFloat(banco);
  f.DBEdit2Exit();
  return f.PaginaDoBanco();
}

// A click on item `item` of a radio group, as the user makes it.
inline void Clica(ui::RadioGroup* grupo, int item) {
  grupo->findChildren<QRadioButton*>().at(item)->click();
}

// `abre` opens the search dialog, which searches `palavra` and takes the first row found.
inline void EscolheNaPesquisa(const std::string& palavra, const std::function<void()>& abre) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* dlg) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(dlg);
    ASSERT_TRUE(pesquisa);
    pesquisa->Word_Search->SetText(palavra);
    pesquisa->B_Pesquisa->Click();
    pesquisa->B_OK->Click();
  });
  abre();
}

class Modalidades : public database::testing::DemoDoDia {
 protected:
  Modalidades() : DemoDoDia({.Prefixo = "kapro-modal", .Arquivo = "modal.db", .Hoje = kHoje}) {}
  // The list on one title, its detail form's modalities open.
  std::unique_ptr<TF_Titulo_Pagar> Lista(double titulo) {
    auto lista = std::make_unique<TF_Titulo_Pagar>(*conn_);
    lista->Filtro = pagar::Filtro();
    lista->Filtro.Chave = titulo;
    lista->AbreTitulos();
    EXPECT_FALSE(lista->Q_TituloPagar.IsEmpty());
    data::Query& q = lista->F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
    q.Close();
    q.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
    q.Open();
    return lista;
  }
  // `passo` run in the form on a new modality of `titulo`, which is closed unsaved after it.
  void NaNovaModalidade(
      double titulo,
      const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&, QWidget*)>& passo) {
    auto lista = Lista(titulo);
    TF_Titulo_Pagar_Detalhe& d = *lista->F_Titulo_Pagar_Detalhe;
    TF_Titulo_Pagar_Detalhe_Modalidade& f = *d.F_Titulo_Pagar_Detalhe_Modalidade;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      passo(f, w);
      Fecha(f, w);
    });
    runner.SetFallback([&f](QWidget* w) { Fecha(f, w); });
    f.NovoRegistro(d.Q_Titulo_Modalidade);
  }
  // Bank 341's statement mapping on a new row, over a credit history 9901 and a debit history
  // 9902: `passo` runs in the mapping's dialog, `depois` once it is closed; the bank is left
  // unsaved.
  void NoMapaDoExtrato(const std::function<void(TF_Banco_Detalhe&, QWidget*)>& passo,
                       const std::function<void(TF_Banco_Detalhe&)>& depois = {}) {
    for (const char* sql :
         {"INSERT INTO KAPRO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) "
          "VALUES ('TSTC', 'Crédito de teste', 'C')",
          "INSERT INTO KAPRO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) "
          "VALUES ('TSTD', 'Débito de teste', 'D')",
          "INSERT INTO KAPRO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
          "CODIGO_ESPECIE_MOVIMENTO) VALUES (9901, 'PIX RECEBIDO', 'TSTC')",
          "INSERT INTO KAPRO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
          "CODIGO_ESPECIE_MOVIMENTO) VALUES (9902, 'TARIFA', 'TSTD')"})
      conn_->ExecSQL(sql);
    TF_Banco bancos(*conn_);
    bancos.Q_Banco.Open();
    ASSERT_TRUE(bancos.Q_Banco.Locate("CODIGO_BANCO", {Variant(341.0)}));
    TF_Banco_Detalhe& d = *bancos.F_Banco_Detalhe;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      ui::ModalRunner mapa;
      mapa.Then([&](QWidget* m) { passo(d, m); });
      d.ComandoExtrato(0);
      if (depois) depois(d);
      d.Cancela();
      if (bancos.Q_Banco.State() != data::DataSetState::Browse) bancos.Q_Banco.Cancel();
      w->close();
    });
    bancos.B_AlteraClick();
  }
};

}  // namespace kapro::modalidades_teste
