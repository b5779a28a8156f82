// The native manager's documents: boletos, duplicatas, certificates, vouchers, stubs, pallet
// slips, the DANFE, the carrier's e-mail, the list's print and its screen.
#include <gtest/gtest.h>

#include "tests/edoc/nativo_fixture.h"

namespace kapro::teste {
namespace nativo_teste {
namespace {

// The boletos of the load list's invoices: the remittance type of the first title's account
// decides between the in-house engine ("SM") and the web service; the hand-off registers the
// titles, fetches their documents and opens the first one.
TEST_F(Nativo, BoletosDoRomaneioPeloServicoWeb) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, TIPO_REMESSA) VALUES (9610, 1, 341, 1, "
        "'12345', 'PM')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9601, 'BOLETO ITAU', 'CO')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (4201, "
        "'SUPERMERCADO BOA COMPRA LTDA', '45987654000199')",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (9601, 1, 4201, '4201/1', 'DM', 9601, 341, 9610, '15', TO_DATE('18/12/2025', "
        "'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  struct Caso {
    const char* Ajuste;
    const char* Tipo;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM'", "PM"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET ID_CONTA_PLUGBOLETO = 7", "PG"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET ID_CONTA_PLUGBOLETO = NULL, TIPO_REMESSA = NULL",
            "SM"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA'", "PA"},
           // A title already paid, or of another species, is no boleto of the load list.
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('17/01/2026', "
            "'DD/MM/YYYY')",
            "SM"},
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL", "PA"},
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA'", "SM"},
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CO'", "PA"},
           // The invoice of another load list counts when its master load list is listed.
           {"UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 9620 WHERE "
            "SEQUENCIAL_NOTA_SAIDA = 4201",
            "SM"},
           {"INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_MESTRE) "
            "VALUES (9620, 4200)",
            "PA"}}) {
    base.Conn->ExecSQL(c.Ajuste);
    EXPECT_EQ(tela->BuscaTipoRemessa(), c.Tipo) << c.Ajuste;
  }

  teste::ServicoFalso servico;
  PreparaServicoBoletoWeb(servico, tela->servicoBoletoWeb, {"INT-9601"});
  tela->IncluiBoletosPlugBoletoEdoc();
  const auto pedidos = servico.Pedidos();
  ASSERT_GE(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Metodo + " " + pedidos[0].Caminho, "POST /api/v1/boletos/lote");
  EXPECT_EQ(base.Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 9601"),
            "INT-9601");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 9601"),
            "1");
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(LogTem("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...", kCorPreto));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (9, 10, 12, 13)"),
            "0");
}

// "Documentos" on the in-house boleto engine: the duplicatas by the configured layout (one not
// accepted stops everything), then the selection must be authorised, then the boletos unless
// their titles are settled.
TEST_F(Nativo, DocumentosDuplicatasEBoletos) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9701, 'CARTEIRA', 'CA')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9702, 'BOLETO', 'CO')",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9701 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9702 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4202",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (9702, 1, 4202, '4202/1', 'DM', 9702, "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 312, "
        "TO_DATE('19/12/2025', 'DD/MM/YYYY'))",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9702, 9702, 4202)"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  Marca({4201, 4202});
  struct Caso {
    const char* Layout;
    const char* Situacao;
    std::string Mensagem;
  };
  const std::string baixados =
      "Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto "
      "no programa de Títulos a Receber.";
  for (const Caso& c : std::vector<Caso>{
           {"layout_proprio", "A",
            "Layout de Duplicata (LAYOUT_PROPRIO) não homologado para o eDoc! Verifique os "
            "parametros de configuração do sistema."},
           {"EX_EDOC_IMPRESSAO_DUPLICATA_HESTRAL", "A", baixados},
           {"", "D",
            "Não é permitido a impressão dos Documentos da(s) nota(s) 4201,4202 pois somente é "
            "permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
            "Contingência! "},
           {"", "A", baixados}}) {
    base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = :L",
                       {*c.Layout ? Variant(std::string(c.Layout)) : Variant::Null()});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL IN "
        "(4201, 4202)",
        {Variant(std::string(c.Situacao))});
    const size_t antes = dialogs.Messages().size();
    tela->btnDocumentosClick();
    const auto mensagens = dialogs.Messages();
    ASSERT_GT(mensagens.size(), antes) << c.Layout;
    EXPECT_EQ(mensagens.back().text, c.Mensagem) << c.Layout;
    if (std::string(c.Layout).starts_with("EX_")) {
      EXPECT_EQ(mensagens[mensagens.size() - 2].text,
                "Não foi possível executar a impressão da(s) duplicata(s)!");
    }
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 8, 9)"), "0");
  }
  // Open titles whose species is not homologated for the account: the warning, no boleto.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL");
  tela->btnDocumentosClick();
  EXPECT_NE(
      dialogs.Messages().back().text.find("Não está homologada a impressão de boleto para a conta"),
      std::string::npos);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 8, 9)"), "0");

  // A returned-goods duplicata note gets its documents only where the materials parameters
  // bill returned goods: without them the refused layout is never reached.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = DATA_EMISSAO");
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'layout_proprio'");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = 'DE' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->ExecSQL("DELETE FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1");
  tela->btnDocumentosClick();
  EXPECT_EQ(dialogs.Messages().back().text, baixados);
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, DEVOLUCAO_ENTRADA_BOLETO) "
      "VALUES (1, 1)");
  tela->btnDocumentosClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Layout de Duplicata (LAYOUT_PROPRIO) não homologado para o eDoc! Verifique os "
            "parametros de configuração do sistema.");
}

// Documents and certificates print for authorised notes and for notes issued in contingency
// still waiting; the others are listed; Certificados opens one print form per note.
TEST_F(Nativo, SelecaoAutorizadaECertificados) {
  AbreSimulado();
  struct Caso {
    const char* Situacao;
    int Forma;
    bool Aceita;
  };
  for (const Caso& c : std::vector<Caso>{{"A", 1, true},
                                         {"D", 4, true},
                                         {"P", 5, true},
                                         {"D", 1, false},
                                         {"P", 1, false},
                                         {"C", 4, false},
                                         {"G", 1, false}}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S, FORMA_EMISSAO = :F WHERE "
        "ID_NOTA_FISCAL = 4202",
        {Variant(std::string(c.Situacao)), Variant(c.Forma)});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
    Marca({4201, 4202});
    const size_t avisos = dialogs.Messages().size();
    bool abortou = false;
    try {
      tela->verificaSelecaoAutorizada(tela->selecionarNFe());
    } catch (const EAbort&) {
      abortou = true;
    }
    EXPECT_EQ(abortou, !c.Aceita) << c.Situacao << c.Forma;
    if (!c.Aceita) {
      ASSERT_EQ(dialogs.Messages().size(), avisos + 1);
      EXPECT_EQ(dialogs.Messages().back().text,
                "Não é permitido a impressão dos Documentos da(s) nota(s) 4202 pois somente é "
                "permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas "
                "em Contingência! ");
    }
  }
  Marca({});
  EXPECT_THROW(tela->verificaSelecaoAutorizada(tela->selecionarNFe()), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma nota para prosseguir! ");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', FORMA_EMISSAO = 1 WHERE ID_NOTA_FISCAL "
      "IN (4201, 4202)");
  Marca({4201, 4202});
  std::vector<std::string> formularios;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    formularios.push_back(w->metaObject()->className());
    ui::CloseWindow(w);
  });
  tela->BtnCertificadosClick();
  EXPECT_EQ(formularios.size(), 2u);
}

// The boletos of the invoices under list key 7 go out only when every group of their titles
// (charge species and account) is homologated or carries the card supplier's authorisation.
TEST_F(Nativo, BoletosHomologados) {
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 7);
  EXPECT_FALSE(tela.boletosHomologados());  // no invoice, no title
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO) VALUES (9610, 1, 341, 1, "
        "'12345', '6')",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9601, 1, 4201, "
        "'4201/1', 'DM', 9601, 341, 9610, TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
        "SUPPLIER_CODIGO_AUTORIZACAO) VALUES (9602, 1, 4201, '4201/2', 'DM', 9602, 341, 9610, "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/02/2026', 'DD/MM/YYYY'), 875.4, "
        "'A7Q2')",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9602, 9602, 4201)"})
    base.Conn->ExecSQL(sql);
  InsereClausulaIn(*base.Conn, 7, Variant(4201));
  struct Caso {
    const char* Ajuste;
    bool Homologados;
  };
  for (const Caso& c : std::vector<Caso>{
           {"", false},  // species 9601 of the account is not homologated
           {"INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
            "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 9610, 9601)",
            true},  // 9602 passes by the supplier's authorisation
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = NULL WHERE "
            "SEQUENCIAL_TITULO_RECEBER = 9602",
            false}}) {
    if (*c.Ajuste) base.Conn->ExecSQL(c.Ajuste);
    const size_t antes = dialogs.Messages().size();
    EXPECT_EQ(tela.boletosHomologados(), c.Homologados) << c.Ajuste;
    EXPECT_EQ(dialogs.Messages().size(), antes + (c.Homologados ? 0 : 1)) << c.Ajuste;
  }
  LimpaClausulaIn(*base.Conn, 7);
}

// A duplicata routine of the library's own: what the manager handed it.
struct ChamadaDuplicata {
  std::string Sql;
  double NotaAtual = 0;
  std::string Chave0;  // count and first value of list key 0
};

std::vector<ChamadaDuplicata> chamadasDuplicata;
db::Connection* conexaoDuplicata = nullptr;

void DuplicataEdocTeste(TF_Nota_Faturada* form) {
  const auto valor = [](const char* sql) {
    return FloatToStr(conexaoDuplicata->SelectValue(sql).AsFloat());
  };
  chamadasDuplicata.push_back(
      {form->sql_impressao_duplicata, form->NotaAtual(),
       valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0") + ":" +
           valor("SELECT MIN(NUMERO) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0")});
}

const ExportEntry kDuplicataEdocTeste[] = {
    {"ex_impressao_duplicata_sulmaro", reinterpret_cast<void*>(&DuplicataEdocTeste)}};

const RegistraRotinaConfigurada kRotinaDuplicataEdoc(TipoRotina::ImpressaoDuplicata,
                                                     "ex_impressao_duplicata_sulmaro");

// An allowed layout (in any letters) prints with the library's duplicata routine of its client,
// which gets the duplicatas under list key 0 and the
// statement of the company's branch: the marchant one for a load list with pass-on orders or
// distributed by the customer, the one without titles when it has marchant agents.
TEST_F(Nativo, DocumentosRotinaDeDuplicataPeloRamo) {
  static const bool registrado = (RegisterExports(kDuplicataEdocTeste), true);
  (void)registrado;
  conexaoDuplicata = base.Conn.get();
  chamadasDuplicata.clear();
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9701, 'CARTEIRA', 'CA')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (9801, "
        "'SUPERMERCADO BOA COMPRA LTDA', 4201)",
        "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (3, "
        "'MARCHANT', 'R')",
        "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (9801, "
        "'AGENTE')",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES "
        "(9801, 9801, 1, 9801, 9801, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9701 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201",
        "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'ex_edoc_impressao_duplicata_sulmaro'"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  Marca({4201});
  namespace dup = prints::duplicatas;
  struct Caso {
    const char* Ajuste;
    const char* Sql;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR'", dup::kSqlImpressaoDuplicata},
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG'",
            dup::kSqlImpressaoDuplicataMetodoC},
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 3", dup::kSqlDuplicataSemTitulo},
           // The agent is the customer itself: a pass-on order of the load list.
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_ENTIDADE = 4201", dup::kSqlDuplicataMarchant},
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_ENTIDADE = NULL, ID_TIPO_COMISSAO = NULL",
            dup::kSqlImpressaoDuplicataMetodoC},
           {"UPDATE KAPRO_VEN.ROMANEIO SET DISTRIBUIR = 'C' WHERE SEQUENCIAL_ROMANEIO = 4200",
            dup::kSqlDuplicataMarchant},
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'SOAP'", dup::kSqlDuplicataMarchant}}) {
    base.Conn->ExecSQL(c.Ajuste);
    chamadasDuplicata.clear();
    tela->btnDocumentosClick();
    ASSERT_EQ(chamadasDuplicata.size(), 1u) << c.Ajuste;
    EXPECT_EQ(chamadasDuplicata[0].Sql, c.Sql) << c.Ajuste;
    EXPECT_EQ(chamadasDuplicata[0].NotaAtual, 4201);
    EXPECT_EQ(chamadasDuplicata[0].Chave0, "1:4201");
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (0, 7, 8, 9)"),
              "0");
  }
  // The other allowed name of the same client reaches the same routine.
  base.Conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'EX_IMPRESSAO_DUPLICATA_SULMARO'");
  chamadasDuplicata.clear();
  tela->btnDocumentosClick();
  EXPECT_EQ(chamadasDuplicata.size(), 1u);
}

// A small picture of one colour, as the company logo is stored.
std::string Png(Qt::GlobalColor cor) {
  QImage imagem(8, 4, QImage::Format_RGB32);
  imagem.fill(cor);
  QByteArray png;
  QBuffer saida(&png);
  saida.open(QIODevice::WriteOnly);
  imagem.save(&saida, "PNG");
  return png.toStdString();
}

// The pages of the previews `acao` opens: the window's title, then each page's text.
std::vector<std::string> Visualizacoes(const std::function<void()>& acao,
                                       const print::BandReport* relatorio = nullptr) {
  std::vector<std::string> vistas;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    std::string vista = w->windowTitle().toStdString();
    if (relatorio)
      for (const print::ReportPage& p : relatorio->Pages()) vista += "\n" + p.Text();
    vistas.push_back(vista);
    ui::CloseWindow(w);
  });
  acao();
  return vistas;
}

// After the boletos, "Documentos" previews the NF-e's unused credit voucher, the customers'
// invoices whose stub has not come back and the pallet voucher of the invoice; the send shows
// the pallet voucher too. Each report's logo is read on the form's first print of it.
TEST_F(Nativo, DocumentosValeDevolucaoCanhotosEPallet) {
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CIDADE, UF) VALUES "
           "(9801, 'SUPERMERCADO BOA COMPRA LTDA', '45987654000199', 'CAMPINAS', 'SP')",
           "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES "
           "(9801, 'TRANSPORTES RAPIDO SUL')",
           "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 9801 WHERE "
           "SEQUENCIAL_ROMANEIO = 4200",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, QUANTIDADE_PALLET) VALUES "
           "(9801, 9801, 1, 9801, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200, 6)",
           "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9801 WHERE SEQUENCIAL_NOTA_SAIDA = "
           "4201",
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201",
           // The credit voucher of a return bound to the NF-e; a refund one is no voucher.
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "NOTA_ENTRADA, SERIE, DATA_EMISSAO, VALOR_TOTAL, ID_NOTA_FISCAL, VOUCHER_UTILIZADO) "
           "VALUES (9801, 1, '7788', '1', TO_DATE('19/12/2025', 'DD/MM/YYYY'), 245.5, 4201, 0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPCAO_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA, OBSERVACAO) "
           "VALUES (9801, TO_DATE('19/12/2025', 'DD/MM/YYYY'), 1, 9801, 'C', 9801, 'AVARIA NA "
           "ENTREGA')",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, OPCAO_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9802, 1, 9801, 'D', "
           "9801)",
           // The customer's older invoices: one pending, one whose stub came back, one cancelled.
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (9811, 1, '3911', '1', "
           "TO_DATE('02/12/2025', 'DD/MM/YYYY'), 1200, 9801)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (9812, 1, '3912', '1', "
           "TO_DATE('03/12/2025', 'DD/MM/YYYY'), 800, 9801)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA_CANHOTO (ID_NOTA_SAIDA_CANHOTO, "
           "SEQUENCIAL_NOTA_SAIDA) "
           "VALUES (9812, 9812)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE, SITUACAO) VALUES (9813, 1, '3913', "
           "'1', TO_DATE('04/12/2025', 'DD/MM/YYYY'), 500, 9801, 'C')",
       })
    base.Conn->ExecSQL(sql);
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, IMPRIME_CANHOTO_PENDENTE_FAT",
                                      "1, 1");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET LOGOTIPO = :L", {Variant(Png(Qt::red))});
  AbreSimulado();
  Marca({4201});
  struct Caso {
    const char* Ajuste;
    std::vector<std::string> Vistas;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = NULL",
            {"Vale Devolução", "Canhotos Pendentes", "Vale Pallet"}},
           {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET VOUCHER_UTILIZADO = 1",
            {"Canhotos Pendentes", "Vale Pallet"}},
           {"UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_CANHOTO_PENDENTE_FAT = 0", {"Vale Pallet"}},
           {"UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 4201",
            {}}}) {
    base.Conn->ExecSQL(c.Ajuste);
    EXPECT_EQ(Visualizacoes([&] { tela->btnDocumentosClick(); }), c.Vistas) << c.Ajuste;
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
  }
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE SEQUENCIAL_NOTA_SAIDA = 4201");
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET VOUCHER_UTILIZADO = 0");
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_CANHOTO_PENDENTE_FAT = 1");

  // While the documents show, the command buttons are off; a company of country 5860 keeps
  // them and has the print panel off instead. Both are back on at the end.
  const std::string texto = base.Valor("SELECT CODIGO_PAIS_EMPRESA FROM KAPRO.CONFIG_KAPRO");
  const Variant pais = texto.empty() ? Variant::Null() : Variant(texto);
  for (const bool painel : {false, true}) {
    base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P",
                       {painel ? Variant(5860) : pais});
    std::vector<std::pair<bool, bool>> estados;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      estados.emplace_back(tela->btnEnvia->isEnabled(), tela->btnDocumentosPy->isEnabled());
      ui::CloseWindow(w);
    });
    tela->btnDocumentosClick();
    ASSERT_FALSE(estados.empty()) << painel;
    EXPECT_EQ(estados.front(), std::pair(painel, !painel)) << painel;
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
    EXPECT_TRUE(tela->btnDocumentosPy->isEnabled());
  }
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P", {pais});

  // What each one prints.
  edoc::ValeDevolucao vale(*base.Conn);
  const auto voucher = Visualizacoes([&] { vale.Imprime(4201); }, &vale.Relatorio);
  ASSERT_EQ(voucher.size(), 1u);
  for (const char* texto : {"VALE DEVOLUÇÃO\n", "9801\n", "SUPERMERCADO BOA COMPRA LTDA\n",
                            "7788\n", "19/12/2025\n", "245,50\n", "AVARIA NA ENTREGA\n"})
    EXPECT_NE(voucher[0].find(texto), std::string::npos) << texto;
  EXPECT_EQ(vale.Relatorio.PageCount(), 1);  // the refund report prints nothing

  edoc::CanhotosPendentes canhotos(*base.Conn);
  const auto pendentes = Visualizacoes([&] { canhotos.Imprime(); }, &canhotos.Relatorio);
  ASSERT_EQ(pendentes.size(), 1u);
  const std::string& lista = pendentes[0];
  EXPECT_NE(lista.find("RELAÇÃO DE CANHOTOS PENDENTES\n"), std::string::npos);
  EXPECT_LT(lista.find("3911\n1\n02/12/2025\n"), lista.find("4201\n1\n18/12/2025\n"));
  EXPECT_NE(lista.find("1.200,00\n"), std::string::npos);
  EXPECT_EQ(lista.find("3912\n"), std::string::npos);
  EXPECT_EQ(lista.find("3913\n"), std::string::npos);
  EXPECT_EQ(lista.find("4202\n"), std::string::npos);
  // The whole page, as the layout lays it out: header, the customer's group, its two pending
  // invoices (the older one without load list) and the count.
  std::vector<std::string> pagina = edoc::Campos(lista, "\n");
  ASSERT_GE(pagina.size(), 2u);
  EXPECT_EQ(pagina.front(), "Canhotos Pendentes");  // the preview's title
  pagina.erase(pagina.begin());
  if (pagina.back().empty()) pagina.pop_back();
  EXPECT_EQ(pagina, LinhasGolden("canhotos_pendentes_4200.txt"));

  edoc::ValePallet pallet(*base.Conn);
  const auto vias = Visualizacoes([&] { pallet.Imprime(4201); }, &pallet.Relatorio);
  ASSERT_EQ(vias.size(), 1u);
  ASSERT_EQ(pallet.Relatorio.PageCount(), 1);
  size_t inicio = 0;
  for (const char* via :
       {"1º Via: Cliente", "2º Via: Cliente", "1º Via: Transportadora", "2º Via: Transportadora"}) {
    inicio = vias[0].find(std::string(via) + "\n", inicio);
    ASSERT_NE(inicio, std::string::npos) << via;
    const size_t fim = vias[0].find("Assinatura / Data", inicio);
    const std::string copia = vias[0].substr(inicio, fim - inicio);
    for (const char* texto : {"4201\n", "4200\n", "9801\n", "TRANSPORTES RAPIDO SUL\n", "6\n"})
      EXPECT_NE(copia.find(texto), std::string::npos) << via << " " << texto;
  }

  // The send of the note shows its pallet voucher once the batch is answered.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4201");
  Marca({4201});
  EXPECT_EQ(Visualizacoes([&] { tela->gerenciaEnvioNFe(tela->selecionarNFe()); }),
            std::vector<std::string>{"Vale Pallet"});
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");

  // The logo of each report is the one read on the form's first print of it: a logo changed
  // since reaches a new form's report, not this form's.
  for (const edoc::LogoRelatorio* logo :
       {&tela->logos_.Voucher, &tela->logos_.Relatorio, &tela->logos_.ValePallet}) {
    EXPECT_TRUE(logo->carregado);
    EXPECT_EQ(logo->imagem.pixelColor(0, 0), QColor(Qt::red));
  }
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET LOGOTIPO = :L", {Variant(Png(Qt::blue))});
  const auto logoImpresso = [](const edoc::DocumentoAuxiliar& d) {
    for (const print::ReportItem& i : d.Relatorio.detail.items)
      if (i.kind == print::ItemKind::Image) return i.image.pixelColor(0, 0);
    return QColor();
  };
  Marca({4201});
  for (const bool daTela : {true, false}) {
    edoc::ValePallet pallet(*base.Conn);
    if (daTela) pallet.LogoDoFormulario(tela->logos_.ValePallet);
    Visualizacoes([&] { pallet.Imprime(4201); });
    EXPECT_EQ(logoImpresso(pallet), QColor(daTela ? Qt::red : Qt::blue)) << daTela;
  }
}

// After a send the authorised invoices paid by boleto get their boletos from the in-house engine
// once their account and species are homologated; an account remitting through the boleto web
// service hands them there; duplicatas get none.
TEST_F(Nativo, BoletosAposAutorizacao) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO) VALUES (9610, 1, 341, 1, "
        "'12345', '6')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9601, 'BOLETO', 'CO')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (4201, "
        "'SUPERMERCADO BOA COMPRA LTDA', '45987654000199')",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9601 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9601, 1, 4201, "
        "'4201/1', 'DM', 9601, 341, 9610, TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201"})
    base.Conn->ExecSQL(sql);
  // A view refused at the title list before the NF-e was authorised.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
      "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (9601, 9601, 'Só é possível visualizar o "
      "boleto se a Nota Fiscal 4201 estiver Autorizada!')");
  AbreSimulado();
  Marca({4201});
  const std::string iniciando = "Iniciando geração e envio dos Boletos...";
  struct Caso {
    const char* Ajuste;
    bool Gera;        // the engine runs
    bool Aviso;       // the homologation warning
    bool WebService;  // handed to the boleto web service
  };
  for (const Caso& c : std::vector<Caso>{
           {"", false, true, false},
           {"INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
            "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 9610, 9601)",
            true, false, false},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA'", false, false, true},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = NULL", true, false, false},
           // A return invoice: its boletos only where the materials parameters allow them.
           {"UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = 'DE' WHERE ID_NOTA_FISCAL = 4201", false,
            false, false},
           {"INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, "
            "DEVOLUCAO_ENTRADA_BOLETO) VALUES (1, 1)",
            true, false, false},
           // A duplicata: no boleto at all.
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA'", false, false, false}}) {
    base.Conn->ExecSQL(c.Ajuste);
    tela->LimpaLog();
    const size_t avisos = dialogs.Messages().size();
    try {
      tela->gerenciarBoletosAposAutorizacao(tela->selecionarNFe());
    } catch (const std::exception&) {
      // the web service is not configured here
    }
    EXPECT_EQ(LogTem(iniciando, kCorPreto), c.Gera) << c.Ajuste;
    EXPECT_EQ(LogTem("Geração dos Boletos Concluída...", kCorVerde), c.Gera) << c.Ajuste;
    EXPECT_EQ(dialogs.Messages().size() > avisos &&
                  dialogs.Messages().back().text.find(
                      "Não está homologada a impressão de boleto") != std::string::npos,
              c.Aviso)
        << c.Ajuste;
    EXPECT_EQ(LogTem("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...", kCorPreto),
              c.WebService)
        << c.Ajuste;
    if (!c.WebService) {
      EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), "0");
    }
    // Once the engine stored the title's boleto, the earlier refusal is gone and the title
    // list reads it as generated.
    if (c.Gera) {
      EXPECT_NE(base.Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                           "SEQUENCIAL_TITULO_RECEBER = 9601"),
                "0");
      EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE "
                           "SEQUENCIAL_TITULO_RECEBER = 9601"),
                "0");
    }
  }

  // The e-mail re-send offers the boletos again where the company e-mails them, also when the
  // notes' own e-mail was declined.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CO'");
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 0");
  base.Conn->Commit();
  for (const bool envia : {false, true}) {
    if (envia) {
      base.Conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1");
      if (base.Valor("SELECT COUNT(*) FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1") == "0")
        base.Conn->ExecSQL(
            "INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA, ENVIAR_EMAIL_BOLETO) VALUES (1, 1)");
      base.Conn->Commit();
    }
    tela->LimpaLog();
    const size_t antes = dialogs.Messages().size();
    dialogs.Answer(ui::ModalResult::No);
    if (envia) dialogs.Answer(ui::ModalResult::Yes);
    tela->btnReenviaEmailClick();
    const std::vector<ui::MessageRequest> perguntas = dialogs.Messages();
    ASSERT_GE(perguntas.size(), antes + 1) << envia;
    EXPECT_EQ(perguntas[antes].text, "Deseja reenviar o email da nota Fiscal eletrônica?");
    EXPECT_EQ(perguntas.size() > antes + 1 &&
                  perguntas[antes + 1].text ==
                      "Deseja reenviar o email dos boletos das nota Fiscal eletrônica?",
              envia);
    EXPECT_EQ(LogTem(iniciando, kCorPreto), envia);
  }
  // An account of the boleto web service: the re-send runs no boleto engine.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA'");
  tela->LimpaLog();
  dialogs.Answer(ui::ModalResult::No);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnReenviaEmailClick();
  EXPECT_FALSE(LogTem(iniciando, kCorPreto));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), "0");
}

// The check copy of NF-e without a DANFE: one page per NF-e under list key 5, each with its own
// instalments and items under the stamp the caller sets.
TEST_F(Nativo, DanfeConferenciaPorNota) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES "
        "(9601, 1, 4201, '4201/2', 'DM', "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/02/2026', 'DD/MM/YYYY'), 875.4)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES "
        "(9602, 1, 4201, '4201/1', 'DM', "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9602, 9602, 4201)"})
    base.Conn->ExecSQL(sql);
  LimpaClausulaIn(*base.Conn, 5);
  edoc::DanfeConferencia danfe(*base.Conn);
  EXPECT_TRUE(Visualizacoes([&] { EXPECT_FALSE(danfe.Imprime()); }).empty());
  InsereClausulaIn(*base.Conn, 5, Variant(4202));
  InsereClausulaIn(*base.Conn, 5, Variant(4201));
  danfe.Carimbo("Documento", "para", "Conferência");
  const auto vistas = Visualizacoes([&] { EXPECT_TRUE(danfe.Imprime()); }, &danfe.Relatorio);
  ASSERT_EQ(vistas.size(), 1u);
  ASSERT_EQ(danfe.Relatorio.PageCount(), 2);
  const std::string p1 = danfe.Relatorio.Pages()[0].Text();
  const std::string p2 = danfe.Relatorio.Pages()[1].Text();
  EXPECT_NE(p1.find("Documento\npara\nConferência\n"), std::string::npos);
  EXPECT_NE(p1.find(kChave4201 + "\n"), std::string::npos);
  EXPECT_NE(p1.find("001  17/01/2026  1.000,00   002  17/02/2026  875,40\n"), std::string::npos);
  EXPECT_NE(p1.find("CONTRAFILE BOVINO RESFRIADO\n"), std::string::npos);
  EXPECT_NE(p1.find("ACEM BOVINO CONGELADO\n"), std::string::npos);
  EXPECT_EQ(p1.find("LINGUICA TOSCANA\n"), std::string::npos);
  EXPECT_NE(p2.find(kChave4202 + "\n"), std::string::npos);
  EXPECT_NE(p2.find("LINGUICA TOSCANA\n"), std::string::npos);
  EXPECT_EQ(p2.find("CONTRAFILE BOVINO RESFRIADO\n"), std::string::npos);
  EXPECT_EQ(p2.find("001  "), std::string::npos);  // 4202 has no instalments
  LimpaClausulaIn(*base.Conn, 5);
}

// The carrier e-mails of the load lists of the authorised invoices: ten sale notes an e-mail,
// the higher load list first, placeholders in any case filled, one row per address; a second
// run (the e-mail re-sent) queues them all again.
TEST_F(Nativo, EmailTransportadora) {
  for (const char* sql :
       {"UPDATE KAPRO_FIS.EMPRESA SET MAIL_FATURAMENTO_SAIDA = 'fat@empresa.com.br', "
        "RAZAO_SOCIAL = 'FRIGORIFICO SUL' WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
        "RAZAO_SOCIAL, ENVIAR_EMAIL_TRANSPORTADORA, ID_AUTO_TEXTO) VALUES (77, 7700, "
        "'TRANSPORTES RIO', 1, 770)",
        "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, "
        "MENSAGEM) VALUES (770, 12, 'Romaneio <SEQUENCIAL_ROMANEIO> placa <PLACA_VEICULO>', "
        "'<razao_social_transportadora>, notas da <Razao_Social_Empresa>:' || CHR(13) || "
        "CHR(10) || '<lista_dados_notas>')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (1, 7700, 'FA', 'a@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (2, 7700, 'FI', 'a@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (3, 7700, 'CO', 'b@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO, "
        "SEQUENCIAL_TRANSPORTADORA) VALUES (500, 'ABC1D23', 77)",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO, "
        "SEQUENCIAL_TRANSPORTADORA) VALUES (400, 'XYZ9K87', 77)"})
    base.Conn->ExecSQL(sql);
  // Load list 500 holds 25 invoices, 400 one.
  for (int i = 1; i <= 26; ++i) {
    const int id = 95000 + i;
    const std::vector<Variant> v = {Variant(id), Variant(i <= 25 ? 500 : 400)};
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, "
        "CHAVE_ACESSO, DATA_EMISSAO) VALUES (:I, 1, 'A', '4125' || :I, TO_DATE('18/12/2026', "
        "'DD/MM/YYYY'))",
        {v[0]});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
        "ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, PESO_BRUTO, VALOR_TOTAL) VALUES "
        "(:I, :I, 1, :I, :R, 7000 + :I, 1250, 312)",
        {v[0], v[1]});
  }
  // The two selected invoices carry their XML (UTF-8, with accented names).
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><NFe><infNFe Id=\"NFe" + kChave4201 +
      "\"><ide><nNF>4201</nNF><serie>1</serie></ide><emit><xNome>FRIGORÍFICO SUL</xNome>"
      "</emit><dest><xNome>AÇOUGUE SÃO JOÃO</xNome><CNPJ>12345678000195</CNPJ></dest>"
      "</infNFe></NFe></nfeProc>";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL IN (95003, 95026)",
      {Variant(xml)});
  data::Query selecao(base.Conn.get());
  selecao.SQL.SetText(
      "SELECT SITUACAO, ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, ARQUIVO_NFE FROM "
      "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (95003, 95026) ORDER BY ID_NOTA_FISCAL");
  AbreSimulado();

  // No authorised invoice: nothing queued, nothing logged.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = 95003");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 95026");
  selecao.Open();
  const size_t linhas = tela->Log().size();
  tela->EnviarEmailTransportadora(selecao);
  EXPECT_EQ(tela->Log().size(), linhas);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), "0");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL >= 95001");
  selecao.Close();
  selecao.Open();
  tela->EnviarEmailTransportadora(selecao);
  // Three e-mails of load list 500 and one of 400, to each of the two addresses.
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE ENVIADO = 0 AND TIPO = 'E' "
                       "AND ID_PROCESSO_NOTIFICACAO = 12 AND REMETENTE = 'fat@empresa.com.br' "
                       "AND CODIGO_EMPRESA = 1 AND TABELA = 'KAPRO_NFE.NOTA_FISCAL'"),
            "8");
  EXPECT_EQ(base.Valor("SELECT ASSUNTO || '|' || DESTINATARIO || '|' || CHAVE FROM "
                       "KAPRO.NOTIFICACAO WHERE ID_NOTIFICACAO = (SELECT MIN(ID_NOTIFICACAO) FROM "
                       "KAPRO.NOTIFICACAO)"),
            "Romaneio 500 placa ABC1D23|a@rio.com.br|95001");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE MENSAGEM LIKE "
                       "'%CONTINUE...'"),
            "4");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE MENSAGEM LIKE "
                       "'%Nota: 95025%' AND MENSAGEM NOT LIKE '%Nota: 95020%' AND MENSAGEM LIKE "
                       "'%Nota: 95021%'"),
            "2");
  EXPECT_EQ(base.Valor("SELECT MENSAGEM FROM KAPRO.NOTIFICACAO WHERE ASSUNTO = 'Romaneio 400 "
                       "placa XYZ9K87' AND DESTINATARIO = 'b@rio.com.br'"),
            "TRANSPORTES RIO, notas da FRIGORIFICO SUL:\r\n"
            "     Pedido: 102026\r\n"
            "     Nota: 95026\r\n"
            "     Data: 18/12/2026\r\n"
            "     Chave de Acesso: 412595026\r\n"
            "     Peso Bruto: 1250 Kg \r\n"
            "     Valor Total: R$ 312\r\n"
            "\r\n");
  EXPECT_TRUE(LogTem("E-mail do Romaneio (500) enviado para Transportadora (77).", kCorPreto));
  EXPECT_TRUE(LogTem("Envio de email para Transportadora finalizado.", kCorPreto));
  // Only the selected invoices go with their files: the first message of 500 (with 95003) and
  // the one of 400, to both addresses; the XML as stored, byte for byte.
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO A JOIN KAPRO.NOTIFICACAO N "
                       "ON N.ID_NOTIFICACAO = A.ID_NOTIFICACAO WHERE (N.MENSAGEM LIKE "
                       "'%Nota: 95003%' AND A.NOME_ARQUIVO IN ('412595003.xml', "
                       "'412595003.pdf')) OR (N.MENSAGEM LIKE '%Nota: 95026%' AND A.NOME_ARQUIVO "
                       "IN ('412595026.xml', '412595026.pdf'))"),
            "8");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO"), "8");
  const Variant anexo = base.Conn->SelectValue(
      "SELECT ANEXO FROM KAPRO.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO_ANEXO = (SELECT "
      "MIN(ID_NOTIFICACAO_ANEXO) FROM KAPRO.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = "
      "'412595026.xml')",
      {});
  EXPECT_EQ(anexo.AsString(), xml);

  // The e-mail re-sent: every message is queued again, with its files.
  tela->EnviarEmailTransportadora(selecao);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE ENVIADO = 0"), "16");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO"), "16");
}

// "Imprime" on the NF-e list: the authorised note on the chosen printer, the pending one named;
// in PDF mode the DANFEs merged and printed here, a pending note left to the conference report
// and named nowhere. "Preview" opens the merged DANFEs and shows the pending one's conference
// copy; a cancelled note without the company's stamp is refused.
TEST_F(Nativo, ImpressaoEPreviewDaListaNFe) {
  AbreSimulado("[Roteiro]\n" + kChave4201 + "=autorizada\n");
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  tela->FNomeImpressora = "Expedicao";
  const std::string naoImpressos =
      "Os Documentos 4202 não serão impressos pois não se encontram Autorizados, Cancelados ou "
      "Denegados!";
  using Impresso = std::pair<std::string, std::string>;
  Marca({4201, 4202});
  tela->imprimeFacade();
  EXPECT_EQ(Simulado().Impressos(), std::vector<Impresso>{Impresso(kChave4201, "Expedicao")});
  EXPECT_EQ(dialogs.Messages().back().text,
            naoImpressos + "\rOS outros Documentos Selecionados foram impressos!");
  Marca({});
  EXPECT_THROW(tela->imprimeFacade(), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());

  database::testing::ParametrosVendas(*base.Conn, 1, "IMPRIME_DOCUMENTO_PDF", "1");
  Marca({4201, 4202});
  tela->imprimeFacade();
  ASSERT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.printed[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(ReadFileBytes(dialogs.printed[0]).substr(0, 5), "%PDF-");
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  Marca({4202});
  tela->imprimeFacade();
  EXPECT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");

  std::vector<std::string> paginas;
  ui::ModalRunner modal;
  modal.SetFallback([&paginas](QWidget* janela) {
    paginas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  Marca({4201, 4202});
  tela->btnPreview->click();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.opened[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(paginas, std::vector<std::string>{"DANFE Conferência"});
  EXPECT_TRUE(LogTem("Realizando download da NF-e 4201 ...", kCorPreto));

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 4202");
  Marca({4202});
  EXPECT_THROW(tela->previewNFe(), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
  EXPECT_EQ(paginas.size(), 1u);
  // With the company's stamp the cancelled note counts as printed: its stamped copy.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_DOCUMENTO_PDF = 0, NFE_TARJA_CANCELADA = 1");
  tela->imprimeFacade();
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  EXPECT_EQ(Simulado().Impressos().size(), 1u);
}

// The manager over notes in every situation (typing, rejected, processing, authorised, denied,
// EPEC, cancelled) with the service status read: it fits the 1366 x 768 screen without
// scrolling and cuts no control; its picture is kept as kapro_F_eDoc_Nativo.png.
TEST_F(Nativo, CabeNaTelaComNotasEmCadaSituacao) {
  const std::pair<int, const char*> situacoes[] = {{4202, "R"}, {4205, "G"}, {4207, "C"}};
  for (const auto& [id, situacao] : situacoes)
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :ID",
                       {Variant(situacao), Variant(id)});
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', FORMA_EMISSAO = 4 WHERE ID_NOTA_FISCAL = "
      "4206");  // 4201 typing, 4203 processing, 4204 authorised as the demo has them
  AbreSimulado();
  tela->Show();  // sized to the screen, as the host shows it
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->findChild<QWidget*>("FormScroll"), nullptr);
  EXPECT_EQ(ui::CutControls(tela.get()), std::vector<std::string>{});
  EXPECT_LE(tela->frameGeometry().height(), 768);
  const auto arquivo = fs::path(PastaTemporariaPrivada()) / "kapro_F_eDoc_Nativo.png";
  EXPECT_TRUE(tela->grab().save(QString::fromStdString(arquivo.string())));
}

}  // namespace
}  // namespace nativo_teste
}  // namespace kapro::teste
