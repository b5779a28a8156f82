// The managers' small prompts: receipts, the NFS-e key written into the service's own table
// (a database attached to the connection, or a schema on the server) and the invoice number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/datetime.h"
#include "core/format.h"
#include "edoc/prompts_edoc.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class Prompts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(Prompts, ReceiptsNeedOneBoxAndTellPreviewFromPrint) {
  TF_eDoc_Impressao_Comprovantes d;
  d.cbxComprovanteEntrega->setChecked(false);
  d.cbxRelacaoCanhotos->setChecked(false);
  d.Confirma(false);
  EXPECT_EQ(dialogs.Messages().back().text, "Não foi selecionado uma opção para impressão!");
  EXPECT_EQ(d.GetModalResult(), ui::ModalResult::None);
  d.cbxRelacaoCanhotos->setChecked(true);
  d.Confirma(true);
  EXPECT_TRUE(d.vVisualiza);
  EXPECT_EQ(d.GetModalResult(), ui::ModalResult::Ok);
}

TEST_F(Prompts, InvoiceNumberMustBeTheExpectedOne) {
  struct Caso {
    std::string digitado, mensagem;
    ui::ModalResult resultado;
  };
  const std::vector<Caso> casos = {
      {"", "É necessário informar o número da Nota!", ui::ModalResult::None},
      {"1501",
       "O Número de Documento informado (1501) não corresponde com a Sequencia correta de "
       "Numeração das Notas (1500). Por favor, verifique!",
       ui::ModalResult::None},
      {"1500", "", ui::ModalResult::Ok},
  };
  for (const Caso& c : casos) {
    TF_eDocValidaNumeroNota d;
    d.v_numero_nota = 1500;
    d.Edit1->setText(QString::fromStdString(c.digitado));
    const size_t antes = dialogs.Messages().size();
    d.SpeedButton2Click();
    EXPECT_EQ(d.GetModalResult(), c.resultado) << c.digitado;
    if (c.mensagem.empty()) {
      EXPECT_EQ(dialogs.Messages().size(), antes);
    } else {
      ASSERT_GT(dialogs.Messages().size(), antes);
      EXPECT_EQ(dialogs.Messages().back().text, c.mensagem);
    }
  }
}

TEST_F(Prompts, NfseKeyGoesIntoTheRejectedRowOfTheServiceTable) {
  BaseEdoc base;
  // The service's database exists beside ours (an empty file is an empty database).
  const std::string arquivo = (base.Pasta / "edoc_nfse.db").string();
  std::ofstream(arquivo).close();
  // On the server back end the setting names the schema.
  ::setenv("KAPRO_EDOC_NFSE_BANCO", base.Servidor ? "EDOC_NFSE" : arquivo.c_str(), 1);
  const std::string tabela = TabelaNFSe(*base.Conn);
  // The service's table, made as a copy of a query (its DDL is the service's own).
  if (base.Servidor) base.Conn->ExecSQL("CREATE SCHEMA EDOC_NFSE");
  base.Conn->ExecSQL("CREATE TABLE " + tabela +
                     " AS SELECT '771' NRPS, 'REJEITADA' SITUACAO, CAST(NULL AS VARCHAR2(100)) "
                     "NPROTOCOLO, CAST(NULL AS DATE) DTAUTORIZACAO, CAST(NULL AS VARCHAR2(20)) "
                     "NNOTA, CAST(NULL AS VARCHAR2(20)) CODVERIFICACAO FROM DUAL UNION ALL "
                     "SELECT '772', 'ENVIADA', NULL, NULL, NULL, NULL FROM DUAL");
  struct Caso {
    const char* numero;
    std::string mensagem;
    ui::ModalResult resultado;
  };
  for (const Caso& c :
       {Caso{"771", "Ok, chave aplicada!", ui::ModalResult::Ok},
        Caso{"772",
             "Nenhuma NFSe 772 rejeitada foi encontrada no serviço de NFS-e! A chave não foi "
             "aplicada.",
             ui::ModalResult::None}}) {
    TF_eDocSetaChaveNFSe d(*base.Conn);
    d.edNFSe->setText(c.numero);
    d.edChave->setText("ABC-XYZ");  // 7 characters
    d.B_OKClick();
    EXPECT_EQ(dialogs.Messages().back().text, "Informe a chave!");
    EXPECT_EQ(d.GetModalResult(), ui::ModalResult::None);
    d.edChave->setText("ABCD-XYZ");
    d.B_OKClick();
    EXPECT_EQ(dialogs.Messages().back().text, c.mensagem);
    EXPECT_EQ(d.GetModalResult(), c.resultado);
  }
  const std::string hoje = FormatDateTime("dd/mm/yyyy", Date());
  EXPECT_EQ(base.Valor("SELECT NPROTOCOLO || '|' || SITUACAO || '|' || NNOTA FROM " + tabela +
                       " WHERE NRPS = '771'"),
            "ABCD-XYZ_" + hoje + " 00:00:00_1_2705101|ENVIADA|771");
  // A row not rejected is left as it was.
  EXPECT_EQ(base.Valor("SELECT NVL(NPROTOCOLO, '-') || '|' || SITUACAO FROM " + tabela +
                       " WHERE NRPS = '772'"),
            "-|ENVIADA");
  ::unsetenv("KAPRO_EDOC_NFSE_BANCO");
}

}  // namespace
}  // namespace kapro::teste
