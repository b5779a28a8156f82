// The native manager's hand-offs over the demo's load list 4200: the boletos registered at the
// boleto web service with bank numbers only for titles without one, the outside credit
// financing's calls around a send, a resolve and a cancellation, the audit row of a return and
// the retained ICMS-ST control.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/textfile.h"
#include "database/routines/supplier_pay.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/componente_simulado.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "servicos/U_Reclassificacao.h"
#include "tests/collection/servico_falso.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;
using database::routines::DefineTrocaSupplierPay;
using database::routines::PedidoSupplierPay;

class OperacoesNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  OperacoesNativo()
      : pasta(base.Pasta / "componentes"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", pasta.string()),
        temporario("TMPDIR", base.Pasta.string()) {
    fs::create_directories(pasta);
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
    Abre("");
  }
  // The manager on the simulated NF-e component, nfeConfig.ini ending with `extra`.
  void Abre(const std::string& extra) {
    WriteFileBytes(pasta / "nfeConfig.ini",
                   "[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlDestinatario=" +
                       (base.Pasta / "destinatario").string() + "\n" + extra);
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    edoc::configurarNFe(*tela->spdNFe);
    tela->FEsperaPrimeiraConsulta = 0;
    tela->FIntervaloConsultaSefaz = 0;
  }
  void Marca(int id) {
    ASSERT_TRUE(tela->PreparaRomaneio());
    data::Query& q = tela->Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(
          Variant(q.FieldByName("ID_NOTA_FISCAL").AsFloat() == id ? 1 : 0));
      q.Post();
    }
  }
  ~OperacoesNativo() override { DefineTrocaSupplierPay(anterior); }

  std::vector<std::string> Log() const {
    std::vector<std::string> linhas;
    for (const auto& l : tela->Log()) linhas.push_back(std::to_string(l.Cor) + " " + l.Texto);
    return linhas;
  }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  }
  // The financing's calls as made, "OPERACAO nota transacao"; `recusa` refuses one of them.
  void Financiamento(const std::string& recusa = "") {
    chamadas.clear();
    anterior = DefineTrocaSupplierPay([this, recusa](const PedidoSupplierPay& p) {
      const std::string chamada = p.Operacao + " " + p.Documento + " " + p.CodigoTransacao;
      chamadas.push_back(chamada);
      if (chamada.starts_with(recusa) && !recusa.empty())
        throw Exception("Pré-autorização vencida para " + p.Documento);
      return std::string("{\"status\":\"ok\"}");
    });
  }
  // Invoices 4201-4203 bill orders 7701-7703 of customer 7701, financed (credit form 2).
  void ClientesFinanciados() {
    for (const char* sql : {
             "INSERT INTO KAPRO_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO, "
             "SUPPLIER_ENVIO_NFE_FSDA) VALUES (2, 'SUPPLIER PAY', 0)",
             "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, "
             "FORMA_ANALISE_CREDITO) VALUES (7701, 'MERCADO FINANCIADO LTDA', '45987654000199', "
             "2)",
         })
      base.Conn->ExecSQL(sql);
    for (int nota : {4201, 4202, 4203}) {
      const int pedido = nota + 3500;
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SUPPLIER_CODIGO_TRANSACAO) VALUES (:P, :P, 1, 7701, "
          "TO_DATE('17/12/2025', 'DD/MM/YYYY'), :T)",
          {Variant(pedido), Variant("TX-" + std::to_string(nota))});
      base.Conn->ExecSQL(
          "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = :P WHERE ID_NOTA_FISCAL = :N",
          {Variant(pedido), Variant(nota)});
    }
    LimpaClausulaIn(*base.Conn, 1);
    for (int nota : {4201, 4202, 4203}) InsereClausulaIn(*base.Conn, 1, Variant(nota));
  }

  BaseEdoc base;
  fs::path pasta;
  VariavelAmbiente configuracao, temporario;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
  std::vector<std::string> chamadas;
  database::routines::TrocaSupplierPay anterior;
};

// Titles of the load list's invoices: the first without a bank number ("."), the second with
// its own, the third without one when the bank's range has one number left. Only the titles
// without a number get one; the title the range cannot serve is named in red and still goes to
// the web service, whose documents are fetched and the first one opened.
TEST_F(OperacoesNativo, BoletosPeloServicoWebNumeramSoOsTitulosSemNumero) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, NOSSO_NUMERO_INI, NOSSO_NUMERO_FIM, "
        "NOSSO_NUMERO_ATUAL) VALUES (341, 'ITAU', 1, 42, 41)",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, TIPO_REMESSA) VALUES (7710, 1, 341, 1, "
        "'12345', 'PM')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(7701, 'BOLETO ITAU', 'CO')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (7701, "
        "'SUPERMERCADO BOA COMPRA LTDA', '45987654000199')"})
    base.Conn->ExecSQL(sql);
  struct Titulo {
    int Id, Nota;
    const char* Numero;
  };
  for (const Titulo& t :
       {Titulo{77001, 4201, "."}, Titulo{77002, 4202, "15"}, Titulo{77003, 4202, nullptr}}) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (:ID, 1, 7701, :NUM, 'DM', 7701, 341, 7710, :BANCO, TO_DATE('18/12/2025', "
        "'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 100)",
        {Variant(t.Id), Variant(std::to_string(t.Id) + "/1"),
         t.Numero ? Variant(std::string(t.Numero)) : Variant::Null()});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:ID, :ID, :NOTA)",
        {Variant(t.Id), Variant(t.Nota)});
  }
  ASSERT_TRUE(tela->PreparaRomaneio());
  ASSERT_EQ(tela->BuscaTipoRemessa(), "PM");

  teste::ServicoFalso servico;
  PreparaServicoBoletoWeb(servico, tela->servicoBoletoWeb, {"INT-77001", "INT-77002", "INT-77003"});
  tela->IncluiBoletosPlugBoletoEdoc();

  EXPECT_EQ(base.Valor("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 77001"),
            "42");
  EXPECT_EQ(base.Valor("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 77002"),
            "15");
  EXPECT_EQ(base.Valor("SELECT COALESCE(NUMERO_TITULO_BANCO, '-') FROM KAPRO_FIN.TITULO_RECEBER "
                       "WHERE SEQUENCIAL_TITULO_RECEBER = 77003"),
            "-");
  EXPECT_EQ(base.Valor("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 341"),
            "42");
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_TRUE(log[0].starts_with("255 ") && log[0].find("acabou") != std::string::npos) << log[0];
  EXPECT_EQ(log[1], "0 Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...");
  const auto pedidos = servico.Pedidos();
  // One registration per title, each with its own bank number (none for the last).
  std::vector<std::string> registros;
  for (const auto& p : pedidos)
    if (p.Metodo + " " + p.Caminho == "POST /api/v1/boletos/lote")
      for (const char* par : {R"("TituloNossoNumero":"42","TituloNumeroDocumento":"77001/1")",
                              R"("TituloNossoNumero":"15","TituloNumeroDocumento":"77002/1")",
                              R"("TituloNossoNumero":"","TituloNumeroDocumento":"77003/1")"})
        if (p.Corpo.find(par) != std::string::npos) registros.push_back(par);
  EXPECT_EQ(registros.size(), 3u);
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (9, 10, 12, 13)"),
            "0");
}

// The revalidation before a send: a refusal of the second of three invoices stops it with the
// financing's text, the first was revalidated, the third was not called, and nothing is sent.
TEST_F(OperacoesNativo, RevalidacaoRecusadaImpedeOEnvio) {
  ClientesFinanciados();
  Financiamento("REVALIDARPREAUTORIZACAO NFe 4202");
  try {
    tela->RevalidaPreAutorizacoesSupplier();
    ADD_FAILURE() << "the refusal did not stop the step";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Pré-autorização vencida para NFe 4202");
  }
  EXPECT_EQ(chamadas, (std::vector<std::string>{"REVALIDARPREAUTORIZACAO NFe 4201 TX-4201",
                                                "REVALIDARPREAUTORIZACAO NFe 4202 TX-4202"}));
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"0 Supplier Pay - Validando Pré-Autorizações...NFe 4201",
                                      "32768 ", "32768 Supplier Pay - Pré-Autorizações - Ok",
                                      "0 Supplier Pay - Validando Pré-Autorizações...NFe 4202"}));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_VEN.SUPPLIER_PAY_LOG"), "1");

  // Through the send of the load list: the batch is not made.
  Marca(4202);
  Financiamento("REVALIDARPREAUTORIZACAO");
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4202), "D");
  EXPECT_EQ(chamadas, std::vector<std::string>{"REVALIDARPREAUTORIZACAO NFe 4202 TX-4202"});
  EXPECT_EQ(Log().back(), "255 Pré-autorização vencida para NFe 4202");

  // No financed customer among the invoices: not a line.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = NULL");
  tela->LimpaLog();
  tela->RevalidaPreAutorizacoesSupplier();
  tela->EnviaFaturamentoSupplier();
  tela->SolicitaBoletosSupplier();
  EXPECT_TRUE(Log().empty());
}

// Billing and boletos: which invoices the financing hears of by situation, FS-DA emission and
// the credit type's choice; a billing refusal leaves the invoice in processing, a boleto refusal
// changes nothing, and the next invoice follows both.
TEST_F(OperacoesNativo, FaturamentoEBoletosPorSituacaoEContingencia) {
  ClientesFinanciados();
  struct Caso {
    const char* Nota4202;  // situation and emission form of invoice 4202
    int Fsda;              // SUPPLIER_ENVIO_NFE_FSDA of the credit type
    bool Ouvida;           // 4202 is reported
  };
  for (const Caso& c : {Caso{"A1", 0, true}, Caso{"P1", 1, false}, Caso{"P5", 0, false},
                        Caso{"P5", 1, true}, Caso{"A5", 0, true}, Caso{"D5", 1, false}}) {
    SCOPED_TRACE(c.Nota4202 + std::string(" ") + std::to_string(c.Fsda));
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S, FORMA_EMISSAO = :F WHERE "
        "ID_NOTA_FISCAL = 4202",
        {Variant(std::string(1, c.Nota4202[0])), Variant(c.Nota4202[1] - '0')});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', FORMA_EMISSAO = 1 WHERE "
        "ID_NOTA_FISCAL = 4201");
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.TIPO_ANALISE_CREDITO SET SUPPLIER_ENVIO_NFE_FSDA = :F",
                       {Variant(c.Fsda)});
    Financiamento();
    tela->EnviaFaturamentoSupplier();
    std::vector<std::string> esperadas{"ENVIARFATURAMENTO NFe 4201 TX-4201"};
    if (c.Ouvida) esperadas.push_back("ENVIARFATURAMENTO NFe 4202 TX-4202");
    EXPECT_EQ(chamadas, esperadas);
  }

  // 4201 and 4202 authorised: the billing of 4201 refused, the boletos of 4201 refused.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', FORMA_EMISSAO = 1 WHERE ID_NOTA_FISCAL "
      "IN (4201, 4202)");
  Financiamento("ENVIARFATURAMENTO NFe 4201");
  tela->LimpaLog();
  tela->EnviaFaturamentoSupplier();
  EXPECT_EQ(Situacao(4201), "P");
  EXPECT_EQ(Situacao(4202), "A");
  EXPECT_EQ(Log(), (std::vector<std::string>{"0 Supplier Pay - Enviando Faturamento ...NFe 4201",
                                             "255 Pré-autorização vencida para NFe 4201",
                                             "0 Supplier Pay - Enviando Faturamento ...NFe 4202",
                                             "32768 Supplier Pay - Faturamento OK"}));
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  Financiamento("SOLICITARBOLETOS NFe 4201");
  tela->LimpaLog();
  tela->SolicitaBoletosSupplier();
  EXPECT_EQ(Situacao(4201), "A");
  EXPECT_EQ(chamadas, (std::vector<std::string>{"SOLICITARBOLETOS NFe 4201 TX-4201",
                                                "SOLICITARBOLETOS NFe 4202 TX-4202"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"0 Supplier Pay - Solicitando Boletos ...NFe 4201",
                                             "255 Pré-autorização vencida para NFe 4201",
                                             "0 Supplier Pay - Solicitando Boletos ...NFe 4202",
                                             "32768 Supplier Pay - Boletos Ok"}));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_VEN.SUPPLIER_PAY_LOG WHERE OPERACAO = "
                       "'SOLICITARBOLETOS' AND ID_NOTA_FISCAL = 4202 AND CODIGO_TRANSACAO = "
                       "'TX-4202'"),
            "1");

  // An order without a financing transaction is refused by the package itself.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SUPPLIER_CODIGO_TRANSACAO = NULL WHERE "
      "SEQUENCIAL_PEDIDO = 7702");
  Financiamento();
  tela->LimpaLog();
  tela->SolicitaBoletosSupplier();
  EXPECT_EQ(Log()[3], "255 O pedido da nota NFe 4202 não possui transação Supplier Pay.");
}

// The cancellation: only a cancelled invoice not yet cancelled at the financing; its date set
// once; a refusal leaves the invoice in processing and stops the caller with the text.
TEST_F(OperacoesNativo, CancelamentoDoFaturamento) {
  ClientesFinanciados();
  Financiamento();
  tela->CancelaFaturamentoSupplier(4201);  // not cancelled
  EXPECT_TRUE(chamadas.empty());
  EXPECT_TRUE(Log().empty());

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE WHERE "
      "ID_NOTA_FISCAL IN (4201, 4202)");
  tela->CancelaFaturamentoSupplier(4201);
  EXPECT_EQ(chamadas, std::vector<std::string>{"CANCELARFATURAMENTO NFe 4201 TX-4201"});
  EXPECT_EQ(Log(), (std::vector<std::string>{"0 Supplier Pay - Solicitando Cancelamento ...",
                                             "32768 Supplier Pay - Cancelamento Ok"}));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "SUPPLIER_PAY_DATA_CANCELADA IS NOT NULL"),
            "1");
  tela->CancelaFaturamentoSupplier(4201);  // already cancelled there
  EXPECT_EQ(chamadas.size(), 1u);

  Financiamento("CANCELARFATURAMENTO");
  EXPECT_THROW(
      {
        try {
          tela->CancelaFaturamentoSupplier(4202);
        } catch (const Exception& e) {
          EXPECT_EQ(std::string(e.what()), "Pré-autorização vencida para NFe 4202");
          throw;
        }
      },
      Exception);
  EXPECT_EQ(Situacao(4202), "P");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4202 "
                       "AND SUPPLIER_PAY_DATA_CANCELADA IS NULL"),
            "1");
  EXPECT_FALSE(base.Conn->InTransaction());

  // Without an installed exchange the package refuses.
  DefineTrocaSupplierPay({});
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 4202");
  EXPECT_THROW(tela->CancelaFaturamentoSupplier(4202), Exception);
}

// The audit row keeps quotes as typed; the retained ICMS-ST control of one invoice output goes,
// the others' stay; the CT-e issuer handed in is kept.
TEST_F(OperacoesNativo, LogDeRetornoControleIcmsStEEmitente) {
  const std::string obs = "Retorno 'rejeitado': \"duplicidade\" O'Brien";
  tela->Registra_Log_Retorno("TF_eDoc", "RETORNO", obs);
  EXPECT_EQ(base.Valor("SELECT FORM || '|' || ACTION || '|' || OBSERVACAO FROM KAPRO.LOG_KAPRO "
                       "WHERE ACTION = 'RETORNO'"),
            "TF_eDoc|RETORNO|" + obs);
  EXPECT_NE(base.Valor("SELECT USUARIO FROM KAPRO.LOG_KAPRO WHERE ACTION = 'RETORNO'"), "");
  EXPECT_FALSE(base.Conn->InTransaction());
  // A row the table refuses (no such column) is swallowed.
  base.Conn->ExecSQL("ALTER TABLE KAPRO.LOG_KAPRO RENAME COLUMN OBSERVACAO TO OBS_ANTIGA");
  EXPECT_NO_THROW(tela->Registra_Log_Retorno("TF_eDoc", "RETORNO", "x"));
  EXPECT_FALSE(base.Conn->InTransaction());

  for (int id : {1, 2, 3})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO (ID_CONTROLE_ICMSST_RETIDO, "
        "SEQUENCIAL_NOTA_SAIDA) VALUES (:I, :S)",
        {Variant(7700 + id), Variant(id < 3 ? 4201 : 4202)});
  tela->ExcluiControleICMSSTRetido(4201);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) || '/' || MIN(SEQUENCIAL_NOTA_SAIDA) FROM "
                       "KAPRO_VEN.CONTROLE_ICMSST_RETIDO"),
            "1/4202");

  tela->parametroControleCTe(7701);
  EXPECT_EQ(tela->FEmitente_CTe, 7701);
  tela->fncSetEmitenteCTe(7702);
  EXPECT_EQ(tela->FEmitente_CTe, 7702);

  // The server-mode form's own: the issuer, the undo's delete and the billing-date check.
  TF_eDoc servidor(*base.Conn);
  servidor.fncSetEmitenteCTe(7703);
  EXPECT_EQ(servidor.FEmitente_CTe, 7703);
  servidor.ExcluiControleICMSSTRetido(4202);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO"), "0");
  EXPECT_THROW(servidor.validarDataFaturamento("01/01/2020", "01/01/2020", 1), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
}

// Undoing the billing of load list 4200 tells the webhooks API through the reclassification
// client: the document posted has the shape of the reclassification post (operation "delete",
// the load list's id, the earliest order's date, one item per origin product with its boxes'
// count and weight). An answer other than "OK" stops with its text after the fixed prefix; a
// load list without product-account items posts nothing.
TEST_F(OperacoesNativo, WebhookDeReclassificacaoAoDesfazerOFaturamento) {
  teste::ServicoFalso api;
  for (const char* sql : {
           "INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO) VALUES (7701, '04')",
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD, "
           "CODIGO_ALMOXARIFADO) VALUES (7701, 'CARCACA BOVINA', 7701, 3)",
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD, "
           "CODIGO_ALMOXARIFADO) VALUES (7702, 'CORTES BOVINOS', 7701, 4)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
           "CODIGO_MATERIAL) VALUES (7701, 7701, 'CARCACA', 7701)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
           "CODIGO_MATERIAL) VALUES (7702, 7702, 'PICANHA', 7702)",
           "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
           "SEQUENCIAL_PRODUTO) VALUES (7701, 7701)",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (7704, 7704, 1, 4201, "
           "TO_DATE('15/12/2025', 'DD/MM/YYYY'), 4200)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, SEQ_CONTA_CORRENTE_ENTRADA) VALUES (77041, "
           "7704, 7701, 2, 'P', 30, 7701)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
           "SEQUENCIAL_PRODUTO, PESO) VALUES (77041, 77041, 7702, 12.5)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
           "SEQUENCIAL_PRODUTO, PESO) VALUES (77042, 77041, 7702, 10)",
       })
    base.Conn->ExecSQL(sql);
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (7701, "
      "'QuorvaneWebhooks', :U)",
      {Variant(api.Endereco())});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO, STORED_PROCEDURE) VALUES (7701, 7701, 'Reclassificacao', "
      "'webhooks/reclassificacao')");
  db::Connection& conn = *base.Conn;
  const auto anteriorPost =
      edoc::DefinePostReclassificacao([&conn](const std::string& id, const std::string& operacao,
                                              const std::string& tipo, const std::string& json) {
        return webhooks::Post_Reclassificacao(conn, id, operacao, tipo, json);
      });

  api.Responde("POST", "/webhooks/reclassificacao", {200, R"({"status":"OK","message":"ok"})"});
  tela->EnviaReclassificacaoWebhook("4200", "D");
  auto pedidos = api.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Metodo + " " + pedidos[0].Caminho, "POST /webhooks/reclassificacao");
  EXPECT_EQ(nlohmann::ordered_json::parse(pedidos[0].Corpo),
            nlohmann::ordered_json::parse(
                R"({"documento":"Reclassificacao","operacao":"delete","id_integracao":4200,)"
                R"("dados":{"codigo_empresa":1,"data":"2025-12-15 00:00:00",)"
                R"("documento":"ROM4200","itens":[{"codigo_produto_origem":7702,)"
                R"("codigo_almoxarifado_origem":4,"id_endereco_origem":" ",)"
                R"("codigo_produto_destino":7701,"codigo_almoxarifado_destino":4,)"
                R"("id_endereco_destino":" ","quantidade":2,"peso":22.5}]}})"));
  // The server-mode form carries the same operation: the same document posted.
  TF_eDoc servidor(*base.Conn);
  servidor.EnviaReclassificacaoWebhook("4200", "D");
  pedidos = api.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Caminho, pedidos[0].Caminho);
  EXPECT_EQ(pedidos[1].Corpo, pedidos[0].Corpo);

  api.Responde("POST", "/webhooks/reclassificacao",
               {200, R"({"status":"ERRO","message":"estoque fechado"})"});
  try {
    tela->EnviaReclassificacaoWebhook("4200", "D");
    ADD_FAILURE() << "a refused post did not stop the undo";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao comunicar com o WebHooks \nestoque fechado");
  }

  base.Conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = NULL");
  tela->EnviaReclassificacaoWebhook("4200", "D");
  EXPECT_EQ(api.Pedidos().size(), 3u);
  edoc::DefinePostReclassificacao(anteriorPost);
}

// The financing's steps in the load list's send and resolve: revalidated before the batch; the
// invoice left in processing by the authority is not reported yet; once resolved authorised its
// billing and boletos follow.
TEST_F(OperacoesNativo, FinanciamentoNoEnvioENoResolve) {
  ClientesFinanciados();
  Abre("[Simulacao]\nPadrao=autorizada:1\n");
  tela->FNumeroTentativas = 0;
  Financiamento();
  Marca(4201);
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Situacao(4201), "P");
  EXPECT_EQ(chamadas, std::vector<std::string>{"REVALIDARPREAUTORIZACAO NFe 4201 TX-4201"});

  auto& simulado = dynamic_cast<edoc::TServicoNFeSimulado&>(tela->spdNFe->Servico());
  const std::string recibo =
      base.Valor("SELECT NUMERO_RECIBO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201");
  simulado.ConsultarRecibo(recibo);
  simulado.ConsultarRecibo(recibo);
  Marca(4201);
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "A");
  EXPECT_EQ(chamadas, (std::vector<std::string>{"REVALIDARPREAUTORIZACAO NFe 4201 TX-4201",
                                                "ENVIARFATURAMENTO NFe 4201 TX-4201",
                                                "SOLICITARBOLETOS NFe 4201 TX-4201"}));
}

// The financing hears of the load lists' invoices only: the same customer's invoice sent from
// the NF-e view is authorised without a call.
TEST_F(OperacoesNativo, FinanciamentoSoNoEnvioDoRomaneio) {
  ClientesFinanciados();
  Abre("[Simulacao]\nPadrao=autorizada\n");
  Financiamento();
  ASSERT_TRUE(tela->PreparaNFe(4201));
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "A");
  EXPECT_TRUE(chamadas.empty()) << chamadas.front();
}

}  // namespace
}  // namespace kapro::teste
