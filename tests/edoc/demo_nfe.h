#pragma once
// The full demo for the NF-e tests, its answered notes finished as erp-host init --demo
// finishes them: company 1 pointed at a local e-document server that checks
// the official schema and the authority's rules (skipped without the schemas).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/notas_demo.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_nfe.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

class DemoNFe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    if (!edoc::EsquemasNFeDisponiveis())
      GTEST_SKIP() << "esquemas da NF-e ausentes em " << edoc::PastaEsquemasNFe()
                   << " (scripts/install-deps)";
    banco = std::make_unique<db::testing::TestDatabase>("kapro_emissao_nfe");
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(banco->Params().Database, opcoes);
    db::ConnectParams params;
    params.Database = banco->Params().Database;
    conn = database::OpenDatabase(params);
    conn->Session().User = "DEMO";
    conn->Session().Company = 1;
    // The demo's answered notes finished as erp-host init --demo finishes them.
    edoc::CompletaNotasRespondidasDemo(*conn);
    servidor.DefineValidacaoEsquema(true);
    conn->ExecSQL(
        "UPDATE KAPRO_NFE.PARAMETROS SET XML_HOST = '127.0.0.1', XML_PORTA = :P, "
        "EDOC_DELIMITADOR = '|' WHERE CODIGO_EMPRESA = 1",
        {Variant(servidor.Porta())});
  }

  // The note's NF-e 4.00 XML as the server-mode manager builds it for the test environment.
  std::string Xml(int64_t id) {
    TNFe fe;
    fe.id_nota = id;
    edoc::OpcoesTx2 opcoes;
    opcoes.Ambiente = "H";
    edoc::montarTx2NFe(*conn, fe, opcoes);
    return edoc::XmlNFeDoTx2(edoc::TextoTx2(fe.NFe));
  }

  std::unique_ptr<db::testing::TestDatabase> banco;
  std::unique_ptr<db::Connection> conn;
  edoc::ServidorEdocLocal servidor;
};

}  // namespace kapro::teste
