// The MDF-e billing makes for a demo load list, as the manager builds its text: every field the
// layout requires filled from the company, the invoices and their customers, and a key with a
// valid check digit that the text's code and digit repeat.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/chave_acesso.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_mdfe.h"
#include "edoc/tx2_nfe.h"
#include "tests/database/database_fixture.h"

namespace kapro::teste {
namespace {

using MdfeRomaneio = database::testing::DatabaseTest;

TEST_F(MdfeRomaneio, BilledLoadListsManifestCarriesTheRequiredFieldsAndAValidKey) {
  auto conn = Open();
  // What the demo leaves out and the layout requires: the postal code of load list 3401's
  // customer.
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET CEP = '12010000' WHERE CODIGO_CLIENTE = 5001");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                {Variant(3401), Variant(conn->SysDate())});
  conn->ExecSQL("BEGIN KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:R, 1); END;", {Variant(3401)});
  const Variant id =
      conn->SelectValue("SELECT ID_MDFE FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 3401");
  ASSERT_FALSE(id.IsNullOrEmpty());
  const double notas = conn->SelectValue(
                               "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                               "SEQUENCIAL_ROMANEIO = 3401")
                           .AsFloat();
  edoc::TMDFe mdfe;
  mdfe.id_mdfe = static_cast<int64_t>(id.AsFloat());
  edoc::gerarTX2MDFe(*conn, mdfe, 1, {});
  const std::string& chave = mdfe.chave_acesso;
  ASSERT_TRUE(ChaveAcessoValida(chave)) << chave;
  // The demo company: SP (35), CNPJ 11.222.333/0001-81, model 58, series 1, emission type 1.
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(chave.substr(20, 5), "58001");
  EXPECT_EQ(chave[34], '1');
  const auto tem = [&](const std::string& linha) {
    return std::find(mdfe.MDFe.begin(), mdfe.MDFe.end(), linha) != mdfe.MDFe.end();
  };
  EXPECT_TRUE(tem("cMDF_11=" + chave.substr(35, 8)));
  EXPECT_TRUE(tem("cDV_12=" + chave.substr(43, 1)));
  EXPECT_TRUE(tem("CNPJ_26=11222333000181"));
  EXPECT_TRUE(tem("UFIni_18=SP"));
  EXPECT_TRUE(tem("cMunCarrega_21=3509502"));
  EXPECT_TRUE(tem("cMunDescarga_46=3554102"));
  EXPECT_TRUE(tem("qNFe_71=" + std::to_string(static_cast<int>(notas))));
  EXPECT_EQ(std::count(mdfe.MDFe.begin(), mdfe.MDFe.end(), "incluirinfNFe"),
            static_cast<long>(notas));
  const std::string texto = edoc::TextoTx2(mdfe.MDFe);
  EXPECT_EQ(edoc::local::FaltasLayout("mdfe", texto), "") << texto;
}

}  // namespace
}  // namespace kapro::teste
