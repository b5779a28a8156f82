#pragma once
// The inbox's forms over a fresh demo database, offscreen, the session on company 1 on
// 19/12/2026 and every dialog recorded: the fixture of the import form's tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/format.h"
#include "database/loader.h"
#include "framework/forms/search_dialog.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_do_dia.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {

// The demo's rows dated from today; the environment is left as it is.
class CaixaForms : public database::testing::DemoDoDia {
 protected:
  CaixaForms()
      : DemoDoDia({.Prefixo = "kapro-caixa-forms",
                   .Hoje = EncodeDate(2026, 12, 19),
                   .DemoDoDia = false,
                   .Ambiente = false}) {}

  // The demo's stored NF-e loaded in an import form, its entry date and category 9501 typed.
  void CarregaNFeDemo(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
    f.CodigoEmpresa = 1;
    f.nEspecie = "NFE";
    f.ExecutaWS(conn_
                    ->SelectValue("SELECT ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = "
                                  "'35261223456789000104550010000045671381502742'")
                    .AsString());
    f.edt_Data->setText("18/12/2026");
    f.edt_CategoriaEntrada->setText("9501");
  }

  // The golden NF-e in the import form, its film mapped to a direct-application material.
  // The downloaded NF-e 4567 of the inbox in the import form of company 1, entered 18/12/2026.
  void CarregaNfe4567(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
    const std::string chave = "35261223456789000104550010000045671381502742";
    f.CodigoEmpresa = 1;
    f.nChaveAcesso = chave;
    f.nEspecie = "NFE";
    f.ExecutaWS(conn_
                    ->SelectValue("SELECT ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :K",
                                  {Variant(chave)})
                    .AsString());
    f.edt_Data->setText("18/12/2026");
  }

  void AbreComItemDeAplicacaoDireta(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
    if (!aplicacao_direta_) {
      for (const char* sql : {
               "UPDATE KAPRO_MAT.MATERIAL SET APLICACAO_DIRETA = 1 WHERE CODIGO_MATERIAL = 95002",
               "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
               "CONTA, DESCRICAO) VALUES (99311, 1, 99311, 'MATERIAL DE EMBALAGEM CONSUMIDO')",
           })
        conn_->ExecSQL(sql);
    }
    aplicacao_direta_ = true;
    CarregaNfe4567(f);
    f.edt_CategoriaEntrada->setText("9501");
    f.edt_CategoriaEntradaExit();
    // The box appears on the film once it is mapped to the direct-application material.
    for (f.RxMemoryData.First(); f.RxMemoryData.FieldByName("ProdutoDe").AsString() != "FT-77";)
      f.RxMemoryData.Next();
    EXPECT_TRUE(f.GBDistribuicao->isHidden());
    f.RxMemoryData.Edit();
    f.RxMemoryData.FieldByName("ProdutoPara").SetAsString("95002");
    f.RxMemoryData.FieldByName("CfopPara").SetAsString("1102");
    f.RxMemoryData.FieldByName("IcmsPara").SetAsString("020");
    f.RxMemoryData.FieldByName("IpiPara").SetAsString("053");
    f.RxMemoryData.FieldByName("CofinsPara").SetAsString("70");
    f.RxMemoryData.Post();
    f.cxGrid1->OnCellEdited(6, Variant());
    EXPECT_FALSE(f.GBDistribuicao->isHidden());
    EXPECT_EQ(f.RxMemoryData.FieldByName("AplicacaoDireta").AsFloat(), 1);
  }

  // Runs `acao`, which opens a search dialog: the codes of its first column, sorted, with
  // `escolha` picked (0 or a code not offered: cancelled).
  static std::vector<double> Pesquisa(const std::function<void()>& acao, double escolha) {
    std::vector<double> codigos;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& p = dynamic_cast<SearchDialogBase&>(*w);
      for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
        codigos.push_back(p.Query.Fields(0).AsFloat());
      if (escolha == 0 || !p.Query.Locate(p.Query.Fields(0).FieldName(), {Variant(escolha)})) {
        p.B_Cancela->Click();
        return;
      }
      p.B_OK->Click();
    });
    acao();
    EXPECT_TRUE(runner.Done());
    std::sort(codigos.begin(), codigos.end());
    return codigos;
  }

  bool aplicacao_direta_ = false;  // the direct-application material's rows are in
};

}  // namespace kapro
