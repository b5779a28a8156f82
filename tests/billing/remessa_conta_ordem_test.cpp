// The remittance on account and order of a load list: the key rows of the orders that need one,
// the closing's refusals (missing key, check digit, another issuer, no remittance invoice), a
// failure of the NF-e generation rolling the closing back, the closing and its undo, and the
// page that types the keys and closes.
#include <gtest/gtest.h>

#include "billing/montagem/U_RemessaContaOrdem.h"
#include "billing/montagem/remessa_conta_ordem.h"
#include "core/exceptions.h"
#include "platform/data/query.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::montagem {
namespace {

// Access keys of model 55, series 1, number 1234, issued by the customer's CNPJ and by another;
// their check digits worked out by hand (mod 11, weights 2 to 9 from the right).
const char* const kChaveCliente = "35261232333444000155550010000012341000012346";
const char* const kChaveOutro = "35261299888777000166550010000012341000012345";

class RemessaContaOrdem : public ::testing::Test {
 protected:
  RemessaContaOrdem() : banco("remessa") {
    banco.Executa("database/demo/demo_montagem.sql");
    banco.conn->Session().User = "DEMO";
    for (const char* sql :
         {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
          "OPERACAO, EXIGIR_CHAVE_ADIQUIRENTE_ROMAN) VALUES (88950, 'VENDA CONTA E ORDEM', "
          "'V', 1)",
          "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
          "OPERACAO) VALUES (88951, 'REMESSA CONTA E ORDEM', 'R')",
          "UPDATE KAPRO_FIN.CLIENTE SET CGC = '32.333.444/0001-55' WHERE CODIGO_CLIENTE = "
          "88201",
          "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, "
          "CODIGO_EMPRESA, DATA) VALUES (88110, 88110, 1, TRUNC(SYSDATE))",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, "
          "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (88710, 88710, 1, 88201, TRUNC(SYSDATE), 'F', "
          "88110, 88950)",
          // Cancelled, and an order of a category without the key: no rows.
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, "
          "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (88711, 88711, 1, 88201, TRUNC(SYSDATE), 'C', "
          "88110, 88950)",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, "
          "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (88712, 88712, 1, 88201, TRUNC(SYSDATE), 'F', "
          "88110, 88951)"})
      conn().ExecSQL(sql);
    chaves.SQL.SetText(kSqlNotaVendaAdquirente);
    chaves.ParamByName("SEQUENCIAL_ROMANEIO").SetValue(Variant(88110.0));
  }
  db::Connection& conn() { return *banco.conn; }
  double Valor(const std::string& sql) {
    const Variant v = conn().SelectValue(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  void Chave(const Variant& chave) {
    conn().ExecSQL("UPDATE KAPRO_VEN.NOTA_VENDA_ADQUIRENTE SET CHAVE_ACESSO_NOTA_VENDA = :C",
                   {ChaveArmazenada(chave)});
    chaves.Close();
    chaves.Open();
  }
  // The closing answered Yes; the message of its refusal, or "".
  std::string Fecha() {
    dialogos.Answer(ui::ModalResult::Yes);
    try {
      FechaRemessaContaOrdem(conn(), 88110, chaves);
    } catch (const EAbort&) {
      return dialogos.Messages().back().text;
    }
    return "";
  }
  bool NadaEscrito() {
    return Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS") == 0 &&
           !RemessaFechada(conn(), 88110) && !conn().InTransaction();
  }

  database::testing::BancoCarregado banco;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  data::Query chaves{&banco.conn.operator*()};
};

TEST_F(RemessaContaOrdem, LinhasDosPedidosQuePedemAChave) {
  EXPECT_TRUE(PossuiPedidosContaOrdem(conn(), 88110));
  EXPECT_FALSE(PossuiPedidosContaOrdem(conn(), 88100));
  CriaChavesContaOrdem(conn(), 88110);
  CriaChavesContaOrdem(conn(), 88110);
  chaves.Open();
  ASSERT_EQ(chaves.RecordCount(), 1);
  EXPECT_EQ(chaves.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), 88710);
  EXPECT_EQ(chaves.FieldByName("CODIGO_ENTIDADE_CLIENTE").AsFloat(), 88201);
  EXPECT_EQ(chaves.FieldByName("NOME_CLIENTE").AsString(), "ACOUGUE PRIMAVERA LTDA");
  // A key typed as the mask alone is stored as nothing; digits only are kept.
  EXPECT_TRUE(
      ChaveArmazenada(Variant("  -    -  .   .   /    -  -  -   -         -         - ")).IsNull());
  EXPECT_EQ(ChaveArmazenada(Variant("35-2612-32.333.444/0001-55-55-001-000001234-1-00001234-6"))
                .AsString(),
            kChaveCliente);
}

TEST_F(RemessaContaOrdem, FechamentoRecusasFalhaDaNfeFechamentoEDesfazer) {
  CriaChavesContaOrdem(conn(), 88110);
  chaves.Open();
  struct Caso {
    Variant chave;
    const char* mensagem;
  } casos[] = {
      {Variant(),
       "É necessário informar a chave de acesso para todos os pedidos na Remessa por "
       "Conta e Ordem!"},
      {Variant("35261232333444000155550010000012341000012347"),
       "Atenção! Chave de Acesso Inválida!\r\n Por favor, verifique!"},
      {Variant(kChaveOutro),
       "CNPJ/CPF da Chave de Acesso 35261299888777000166550010000012341000012345 não confere "
       "com o CNPJ/CPF do cliente do Pedido 88710!"},
      {Variant(kChaveCliente),
       "Não foi encontrado uma Nota de Remessa para o Pedido 88710 para ser referenciada!"}};
  for (const Caso& c : casos) {
    Chave(c.chave);
    EXPECT_EQ(Fecha(), c.mensagem);
    EXPECT_TRUE(NadaEscrito()) << c.mensagem;
  }
  // The remittance invoice, its NF-e already answered by the authority: the generation fails
  // after the reference was written, and the whole closing goes back.
  conn().ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, ARQUIVO_TX2) VALUES (88960, "
      "'A', 'TEXTO ANTERIOR')");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
      "SQ_PEDIDO_REMESSA_CONTA_ORDEM, SEQUENCIAL_CATEGORIA_PEDIDO, ID_NOTA_FISCAL) VALUES "
      "(88970, '88970', 88710, 88951, 88960)");
  dialogos.Answer(ui::ModalResult::Yes);
  EXPECT_ANY_THROW(FechaRemessaContaOrdem(conn(), 88110, chaves));
  EXPECT_TRUE(NadaEscrito());

  conn().ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 88960");
  EXPECT_EQ(Fecha(), "");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = 88970 AND CHAVE_ACESSO = "
                  "'35261232333444000155550010000012341000012346'"),
            1);
  EXPECT_TRUE(conn()
                  .SelectValue("SELECT ARQUIVO_TX2 FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL "
                               "= 88960")
                  .IsNullOrEmpty());
  EXPECT_TRUE(RemessaFechada(conn(), 88110));
  EXPECT_EQ(conn()
                .SelectValue("SELECT USUARIO_FECHAMENTO_REMESSA FROM KAPRO_VEN.ROMANEIO WHERE "
                             "SEQUENCIAL_ROMANEIO = 88110")
                .AsString(),
            "DEMO");
  // A new order after the closing gets no row until the closing is undone.
  conn().ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 88950 WHERE "
      "SEQUENCIAL_PEDIDO = 88712");
  CriaChavesContaOrdem(conn(), 88110);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE"), 1);

  // Answering No keeps it closed; Yes opens it again without the references, leaving the one
  // another invoice keeps of the same sale.
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_SAIDA, CHAVE_ACESSO) VALUES (88999, 77, :C)",
      {Variant(kChaveCliente)});
  dialogos.Answer(ui::ModalResult::No);
  DesfazFechamentoRemessa(conn(), 88110, chaves);
  EXPECT_TRUE(RemessaFechada(conn(), 88110));
  dialogos.Answer(ui::ModalResult::Yes);
  DesfazFechamentoRemessa(conn(), 88110, chaves);
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS"), 77);
  conn().ExecSQL("DELETE FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_SAIDA = 77");
  EXPECT_TRUE(NadaEscrito());
  CriaChavesContaOrdem(conn(), 88110);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE"), 2);
}

TEST_F(RemessaContaOrdem, PaginaGuardaAChaveEFecha) {
  EnsureQtApp();
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
      "SQ_PEDIDO_REMESSA_CONTA_ORDEM, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (88970, '88970', 88710, "
      "88951)");
  EXPECT_TRUE(TF_RemessaContaOrdem::Visivel(conn(), 88110));
  TF_RemessaContaOrdem pagina(conn(), nullptr);
  pagina.Abre(88110);
  data::Query& q = pagina.Q_NotaVendaAdquirente;
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(pagina.b_FecharRemessa->text().toStdString(), "Fechar");
  // The key typed through the mask is written at once, digits only.
  q.Edit();
  q.FieldByName("CHAVE_ACESSO_NOTA_VENDA")
      .SetValue(Variant("35-2612-32.333.444/0001-55-55-001-000001234-1-00001234-6"));
  q.Post();
  EXPECT_EQ(conn()
                .SelectValue("SELECT CHAVE_ACESSO_NOTA_VENDA FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE")
                .AsString(),
            kChaveCliente);
  EXPECT_EQ(q.FieldByName("CHAVE_ACESSO_NOTA_VENDA").DisplayText(),
            "35-2612-32.333.444/0001-55-55-001-000001234-100001234-6");
  EXPECT_THROW(q.Insert(), EAbort);
  dialogos.Answer(ui::ModalResult::Yes);
  pagina.b_FecharRemessa->Click();
  EXPECT_TRUE(RemessaFechada(conn(), 88110));
  EXPECT_EQ(pagina.b_FecharRemessa->text().toStdString(), "Desfazer Fechar");
  EXPECT_TRUE(pagina.view_NotaVendaAdquirente->ReadOnly());
  dialogos.Answer(ui::ModalResult::Yes);
  pagina.b_FecharRemessa->Click();
  EXPECT_FALSE(RemessaFechada(conn(), 88110));
  EXPECT_EQ(pagina.b_FecharRemessa->text().toStdString(), "Fechar");
}

}  // namespace
}  // namespace kapro::montagem
