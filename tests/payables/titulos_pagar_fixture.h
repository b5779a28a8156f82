#pragma once
// The payable titles' tests over the demo database: a database of its own on the tests' day and
// a new title filled in the list's data set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/recibos_pagar.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_do_dia.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::titulos_pagar_teste {

namespace fs = std::filesystem;

// 19/12/2026, a Saturday; the demo's dates count from the database clock.
inline const TDateTime kHoje = EncodeDate(2026, 12, 19);

class Pagar : public database::testing::DemoDoDia {
 protected:
  Pagar()
      : DemoDoDia({.Prefixo = "kapro-pagar",
                   .Arquivo = "pagar.db",
                   .Hoje = kHoje,
                   .PastaTemporaria = true}) {}
  // The list on title `chave` alone.
  static void SoOTitulo(TF_Titulo_Pagar& lista, double chave) {
    lista.Filtro.Chave = chave;
    lista.AbreTitulos();
  }
  // The pages of the preview `imprime` shows, which is closed; 0 when none shows.
  static int PaginasDoPreview(const std::function<void()>& imprime) {
    ui::ModalRunner runner;
    int paginas = 0;
    runner.Then([&](QWidget* w) {
      if (auto* preview = dynamic_cast<TF_Preview*>(w)) paginas = preview->ppViewer1->PageCount();
      w->close();
    });
    imprime();
    return paginas;
  }
  // A new title of supplier 9001 filled in the list's data set, not yet stored.
  void NovoTitulo(TF_Titulo_Pagar& lista, const char* numero, double valor) {
    data::Query& q = lista.Q_TituloPagar;
    lista.AbreTitulos();
    lista.F_Titulo_Pagar_Detalhe->MainTable = &q;
    q.Insert();
    q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
    q.FieldByName("NUMERO_TITULO").SetAsString(numero);
    q.FieldByName("VALOR").SetAsFloat(valor);
    q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(TDateTime(kHoje.Value + 30)));
    q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(TDateTime(kHoje.Value + 30)));
  }
};

}  // namespace kapro::titulos_pagar_teste
