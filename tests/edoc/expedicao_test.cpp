// The shipment file of invoice 4201 (two boxes of one item, the second without weight and
// production date) in every kind of layout, the CSV against a golden written from the layout,
// queued as a notification per billing address of the customer; the refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/arquivo_expedicao.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/db/clausula_in.h"
#include "platform/data/query.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

class Expedicao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Expedicao() : temporario("TMPDIR", base.Pasta.string()) {
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO) VALUES "
             "(9601, 'CONTRAFILE BOVINO RESFRIADO', 9601)",
             "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
             "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) VALUES (96011, 4201, 9601)",
             "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, "
             "ID_ITEM_SAIDA_PRODUTO, PESO, NUMERO_CAIXA, DATA_PRODUCAO) VALUES (1, 96011, 26.15, "
             "101, TO_DATE('15/12/2025', 'DD/MM/YYYY'))",
             "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, "
             "ID_ITEM_SAIDA_PRODUTO, NUMERO_CAIXA) VALUES (2, 96011, 102)",
             "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, "
             "MENSAGEM) VALUES (96, 7, 'Expedição do pedido <numero_pedido>', 'Segue o arquivo "
             "do pedido <NUMERO_PEDIDO>.')",
             "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 4291 WHERE "
             "SEQUENCIAL_NOTA_SAIDA = 4201",
             // The order's number is not its key: the placeholder gets the number.
             "UPDATE KAPRO_VEN.PEDIDO SET NUMERO_PEDIDO = 77881 WHERE SEQUENCIAL_PEDIDO = 4291",
         })
      base.Conn->ExecSQL(sql);
    database::testing::ParametrosVendas(*base.Conn, 1, "ID_AUTO_TEXTO_EXPED_FAT_EMAIL", "96");
    // Layout 1: every field the golden shows; layout 2: four fields for the other kinds.
    Layout(1, "E",
           {{"NUMERO_NOTA", "000000000"},
            {"DATA_PRODUCAO", "yyyy-mm-dd"},
            {"HORA_SAIDA", "HH24:MI"},
            {"CODIGO_PRODUTO", "999999"},
            {"DESCRICAO_PRODUTO", "XXXXXXXXXXXXXXXXXXXX"},
            {"PESO", "99990,000"},
            {"NUMERO_CAIXA", "0000"},
            {"TEXTO_FIXO", "BR"}});
    Layout(2, "P",
           {{"NUMERO_CAIXA", "0000"},
            {"PESO", "99990,000"},
            {"TEXTO_FIXO", ";LOTE"},
            {"DATA_PRODUCAO", "yyyymmdd"}});
    base.Conn->Commit();
  }

  void Layout(int id, const char* formato,
              const std::vector<std::pair<const char*, const char*>>& campos) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, FORMATO) "
        "VALUES (:ID, :F)",
        {Variant(id), Variant(std::string(formato))});
    int ordem = 0;
    for (const auto& [campo, f] : campos) {
      ++ordem;
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, "
          "ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM) VALUES (:ID, :L, :C, :F, :O)",
          {Variant(id * 100 + ordem), Variant(id), Variant(std::string(campo)),
           Variant(std::string(f)), Variant(ordem)});
    }
  }
  void Formato(int id, const char* formato) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC SET FORMATO = :F WHERE "
        "ID_LAYOUT_ARQUIVO_EXP_REC = :ID",
        {Variant(std::string(formato)), Variant(id)});
  }

  // Runs the expedition step of the manager for invoice 4201 of entity `entidade`, keeping the
  // file each notification attaches.
  struct Resultado {
    std::vector<std::string> Arquivos, Emails, Log;
    int Flag = -1;
  };
  Resultado Gera(int layout, double entidade = 4201) {
    Resultado r;
    edoc::TExpedicaoManager manager;
    manager.Log = [&r](const std::string& texto, int) { r.Log.push_back(texto); };
    manager.Notificar = [&r](const std::string& arquivo, const std::string& email, double,
                             const std::string& chave) {
      EXPECT_EQ(chave, "4201");
      r.Arquivos.push_back(ReadFileBytes(arquivo));
      r.Emails.push_back(email);
    };
    data::Query campos(base.Conn.get());
    edoc::AbreCamposLayout(campos, layout);
    edoc::gerarArquivoExpedicao(*base.Conn, manager, campos, "4201", 1, layout, 4201, entidade);
    r.Flag = manager.ArquivoExpedicao;
    return r;
  }

  BaseEdoc base;
  VariavelAmbiente temporario;
};

TEST_F(Expedicao, CsvEqualsTheGoldenAndGoesToEveryBillingAddress) {
  const Resultado r = Gera(1);
  const std::string golden =
      ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/edoc/golden/expedicao_4201.csv");
  ASSERT_EQ(r.Arquivos.size(), 2u);
  EXPECT_EQ(r.Arquivos[0], golden);
  EXPECT_EQ(r.Arquivos[1], golden);
  EXPECT_EQ(r.Emails,
            (std::vector<std::string>{"compras@boacompra.com.br", "fiscal@boacompra.com.br"}));
  EXPECT_EQ(r.Flag, 1);
  EXPECT_TRUE(r.Log.empty());
  EXPECT_FALSE(fs::exists(base.Pasta / "EXPEDICAO_NF4201.csv"));
}

// The text kinds and JSON over the same boxes: separators, fixed texts, null weights and dates.
TEST_F(Expedicao, EveryKindOfLayout) {
  const std::vector<std::pair<const char*, std::string>> casos = {
      {"P", "0101;26,150;LOTE;20251215\r\n0102;;LOTE;\r\n"},
      {"I", "0101|26,150|;LOTE|20251215\r\n0102||;LOTE|\r\n"},
      {"T", "0101,26.150,;LOTE,20251215\r\n0102,0.000,;LOTE,\r\n"},
      {"F", "010126,150;LOTE20251215\r\n0102 ;LOTE\r\n"},
      {"J",
       "[{\"Número Caixa\":101,\"Peso\":26.15,\"Texto Fixo\":\";LOTE\",\"Data Produção\":"
       "\"20251215\"},{\"Número Caixa\":102,\"Peso\":0,\"Texto Fixo\":\";LOTE\",\"Data "
       "Produção\":\"\"}]"},
  };
  for (const auto& [tipo, esperado] : casos) {
    Formato(2, tipo);
    const Resultado r = Gera(2);
    ASSERT_EQ(r.Arquivos.size(), 2u) << tipo;
    EXPECT_EQ(r.Arquivos[0], esperado) << tipo;
  }
  // A kind the system does not know: no file, no notification, the flag stays.
  Formato(2, "X");
  const Resultado r = Gera(2);
  EXPECT_TRUE(r.Arquivos.empty());
  EXPECT_EQ(r.Flag, 1);
  EXPECT_TRUE(r.Log.empty());
}

TEST_F(Expedicao, RefusalsAreLoggedAndClearTheFlag) {
  // No shipment rows.
  {
    base.Conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET SEQUENCIAL_NOTA_SAIDA = 4202");
    const Resultado r = Gera(1);
    EXPECT_TRUE(r.Arquivos.empty());
    EXPECT_EQ(r.Flag, 0);
    EXPECT_EQ(r.Log, std::vector<std::string>{
                         "Arquivo Layout Da Expedição não foi gerado, pois não existe dados de "
                         "Expedição por Leitora para envio do Arquivo por E-mail!"});
    base.Conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET SEQUENCIAL_NOTA_SAIDA = 4201");
  }
  // A customer without billing addresses: the file is made and removed unsent.
  {
    const Resultado r = Gera(1, 4202);
    EXPECT_TRUE(r.Arquivos.empty());
    EXPECT_EQ(r.Flag, 0);
    EXPECT_EQ(r.Log, std::vector<std::string>{
                         "Este cliente não possui email parametrizado no cadastro de entidade, "
                         "para o recebimento do documento 4201!"});
    EXPECT_FALSE(fs::exists(base.Pasta / "EXPEDICAO_NF4201.csv"));
  }
  // A number format with two decimal points: the field by its number and title.
  {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS SET FORMATO = '99.990,000' "
        "WHERE ID_LAYOUT_EXP_REC_CAMPOS = 106");
    const Resultado r = Gera(1);
    EXPECT_TRUE(r.Arquivos.empty());
    EXPECT_EQ(r.Flag, 0);
    ASSERT_EQ(r.Log.size(), 1u);
    EXPECT_TRUE(r.Log[0].starts_with(
        "Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout "
        "configurado possui o campo 6 - Peso com problema de formato. Por favor, verifique o "
        "Cadastro de Layout de Arquivo Expedição/Recepção! "))
        << r.Log[0];
  }
  // A field that is not a column of the shipment data never reaches the statement, and ends
  // with the red message instead of leaving the routine.
  data::Query campos(base.Conn.get());
  campos.SQL.SetText("SELECT 'PESO FROM KAPRO.USUARIO --' CAMPO, 'Peso' DESCRICAO FROM DUAL");
  campos.Open();
  edoc::TExpedicaoManager manager;
  std::vector<std::pair<std::string, int>> log;
  manager.Log = [&log](const std::string& texto, int cor) { log.emplace_back(texto, cor); };
  manager.Notificar = [](const std::string&, const std::string&, double, const std::string&) {
    ADD_FAILURE() << "notified";
  };
  manager.ArquivoExpedicao = 1;
  EXPECT_NO_THROW(
      edoc::gerarArquivoExpedicao(*base.Conn, manager, campos, "4201", 1, 1, 4201, 4201));
  EXPECT_EQ(manager.ArquivoExpedicao, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].first,
            "Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout "
            "configurado possui o campo PESO FROM KAPRO.USUARIO -- com problema de formato. Por "
            "favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! Campo \"PESO "
            "FROM KAPRO.USUARIO --\" do Layout de Arquivo Expedição/Recepção não existe nos dados "
            "da Expedição!");
  EXPECT_EQ(log[0].second, kCorVermelho);
}

// Through the manager: one notification of process 7 per address, the auto text's order
// placeholder replaced, the file attached under its own name.
TEST_F(Expedicao, ManagerQueuesTheNotifications) {
  TF_eDoc_Nativo tela(*base.Conn);
  data::Query campos(base.Conn.get());
  edoc::AbreCamposLayout(campos, 1);
  tela.gerarArquivoExpedicao(campos, "4201", 1, "SUPERMERCADO BOA COMPRA LTDA", 1, 4201, 4201);
  EXPECT_EQ(tela.FArquivoExpedicao, 1);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO = 7 "
                       "AND TABELA = 'KAPRO_NFE.NOTA_FISCAL' AND CHAVE = 4201 AND TIPO = 'E'"),
            "2");
  EXPECT_EQ(base.Valor("SELECT MIN(ASSUNTO) FROM KAPRO.NOTIFICACAO"), "Expedição do pedido 77881");
  EXPECT_EQ(base.Valor("SELECT MIN(MENSAGEM) FROM KAPRO.NOTIFICACAO"),
            "Segue o arquivo do pedido 77881.");
  EXPECT_EQ(base.Valor("SELECT MIN(DESTINATARIO) FROM KAPRO.NOTIFICACAO"),
            "compras@boacompra.com.br");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = "
                       "'EXPEDICAO_NF4201.csv'"),
            "2");
  EXPECT_EQ(base.Valor("SELECT ANEXO FROM KAPRO.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO_ANEXO = "
                       "(SELECT MIN(ID_NOTIFICACAO_ANEXO) FROM KAPRO.NOTIFICACAO_ANEXO)"),
            ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/edoc/golden/expedicao_4201.csv"));

  // Without the company's auto text nothing is queued and the log says why.
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = NULL");
  edoc::AbreCamposLayout(campos, 1);
  tela.gerarArquivoExpedicao(campos, "4201", 1, "", 1, 4201, 4201);
  EXPECT_FALSE(tela.vExisteAutoTexto);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), "2");
  bool avisou = false;
  for (const auto& l : tela.Log())
    avisou |= l.Texto.starts_with("Não foi possível enviar o arquivo da Expedição por E-mail");
  EXPECT_TRUE(avisou);
}

// The server-mode manager's send on the load-list tab, against the local e-document server:
// the authorised invoice's recipient customer asks for its expedition file, so the CSV goes
// out as one notification per billing address; a layout inactive or of another kind is refused
// in red, and a customer that asks for no file gets none.
TEST_F(Expedicao, ServerManagerMailsTheFileAfterTheLoadListSend) {
  edoc::ServidorEdocLocal servidor;
  base.ApontaServidor(servidor.Porta());
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE, "
      "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL, ID_LAYOUT_ARQUIVO_EXP_REC) VALUES (84001, 'SUPERMERCADO "
      "BOA COMPRA LTDA', 4201, 1, 1)");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  base.Conn->Commit();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaRomaneio());
  MarcaNotas(tela.Q_Romaneio, {4201});
  tela.btnEnviaClick();
  ASSERT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
            "A");
  const auto notificacoes = [this] {
    return base.Valor(
        "SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO = 7 AND TABELA = "
        "'KAPRO_NFE.NOTA_FISCAL' AND CHAVE = 4201");
  };
  EXPECT_EQ(notificacoes(), "2");
  EXPECT_EQ(base.Valor("SELECT MIN(ASSUNTO) FROM KAPRO.NOTIFICACAO WHERE CHAVE = 4201"),
            "Expedição do pedido 77881");
  EXPECT_EQ(base.Valor("SELECT ANEXO FROM KAPRO.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO_ANEXO = "
                       "(SELECT MIN(ID_NOTIFICACAO_ANEXO) FROM KAPRO.NOTIFICACAO_ANEXO)"),
            ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/edoc/golden/expedicao_4201.csv"));
  // The list's rule marks the load list's other invoices of the same customer again after the
  // send: they have no boxes read, which does not hide the file that went out.
  std::vector<std::string> linhas;
  for (const auto& l : tela.Log())
    if (l.Texto.find("xpedição") != std::string::npos || l.Texto == "Carregando parâmetros...")
      linhas.push_back(l.Texto);
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], "Configurando Layout Da Expedição para envio de email...");
  EXPECT_EQ(linhas[1], "Carregando parâmetros...");
  EXPECT_EQ(linhas.back(), "Envio de email com o Layout da Expedição finalizado.");

  struct Caso {
    const char* Ajuste;
    std::string Vermelha;  // empty: nothing logged
  };
  const Caso casos[] = {
      {"UPDATE KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC SET ATIVO = 0",
       "Arquivo Expedição não enviado porque o Layout 1 parametrizado nas Preferências do "
       "Cliente 4201 não está Ativo."},
      {"UPDATE KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC SET ATIVO = 1, EXPEDICAO = 0",
       "Arquivo Expedição não enviado porque o Layout 1 parametrizado nas Preferências do "
       "Cliente 4201 não é do tipo Expedição."},
      {"UPDATE KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC SET EXPEDICAO = 1; UPDATE KAPRO_FIN.CLIENTE SET "
       "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL = 0",
       ""},
  };
  MarcaNotas(tela.Q_Romaneio, {4201});
  for (const Caso& c : casos) {
    for (const std::string& sql : db::SplitStatements(c.Ajuste)) base.Conn->ExecSQL(sql);
    base.Conn->Commit();
    tela.LimpaLog();
    tela.enviarArquivoExpedicao(tela.selecionarNFe());
    std::vector<std::string> vermelhas;
    for (const auto& l : tela.Log())
      if (l.Cor == kCorVermelho) vermelhas.push_back(l.Texto);
    EXPECT_EQ(vermelhas, c.Vermelha.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.Vermelha})
        << c.Ajuste;
    EXPECT_EQ(notificacoes(), "2") << c.Ajuste;
  }
}

// The text writer field by field against goldens written from the layout rules: an hour by its
// picture, a text cut to its format only where the kind formats it (fixed width), a masked
// registration number, a fixed text whose separator becomes a blank in ";" files, the zeros
// field, a production date by its picture, and the box without weight or date.
TEST_F(Expedicao, TextoPorCampoIgualAosGoldens) {
  Layout(3, "P",
         {{"NUMERO_NOTA", "000000000"},
          {"HORA_SAIDA", "HH24MI"},
          {"DESCRICAO_PRODUTO", "XXXXXXXXXX"},
          {"CNPJ_DESTINATARIO", "99.999.999/9999-99"},
          {"PESO", "99990,000"},
          {"TEXTO_FIXO", "BR;EXP"},
          {"ZEROS", "0000"},
          {"DATA_PRODUCAO", "dd/mm/yyyy"},
          {"NUMERO_CAIXA", "0000"}});
  Layout(4, "F",
         {{"NUMERO_NOTA", "000000000"},
          {"HORA_SAIDA", "HH24MI"},
          {"DESCRICAO_PRODUTO", "XXXXXXXXXXXXXXX"},
          {"PESO", "99990,000"},
          {"TEXTO_FIXO", "BR;EXP"},
          {"ZEROS", "0000"},
          {"DATA_PRODUCAO", "ddmmyyyy"},
          {"NUMERO_CAIXA", "0000"}});
  for (const auto& [layout, golden] : {std::pair{3, "expedicao_4201_ponto_virgula.txt"},
                                       std::pair{4, "expedicao_4201_fixo.txt"}}) {
    const Resultado r = Gera(layout);
    ASSERT_EQ(r.Arquivos.size(), 2u) << golden;
    EXPECT_EQ(r.Arquivos[0],
              ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "tests/edoc/golden" / golden))
        << golden;
  }
}

}  // namespace
}  // namespace kapro::teste
