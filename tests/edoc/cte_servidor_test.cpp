// The server-mode manager's CT-e tab over the demo's CT-e against the local e-document server:
// a CT-e sent in a batch and authorised, cancelled, its XML exported and e-mailed to its taker;
// the one-by-one send, the resolve, the refused cancellation and the selection checks.
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocObservacao.h"
#include "platform/net/servidor_roteiro.h"
#include "platform/ui/modal.h"
#include "tests/edoc/cte_servidor_fixture.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

const std::string kChave7301 = "35251211222333000181570010000073011000073019";
const std::string kChave7302 = "35251211222333000181570010000073021000073024";
const std::string kChave7304 = "35251211222333000181570010000073041000073045";

class CTeServidor : public CTeServidorFixture {
 protected:
  std::string Coluna(int id, const std::string& coluna) {
    return base.Valor("SELECT " + coluna +
                      " FROM KAPRO_FIS.CTE WHERE ID_CTE = " + std::to_string(id));
  }
  void Envia(const std::vector<int>& ids) {
    Marca(ids);
    tela->gerenciaEnvioCTe(tela->selecionarCTe());
  }
  // Cancels the marked CT-e with the dialog confirmed.
  void Cancela(const std::vector<int>& ids) {
    Marca(ids);
    CancelaConfirmado("Frete cobrado em duplicidade & refeito",
                      [this] { tela->gerenciaCancelamentoCTe(tela->selecionarCTe()); });
  }

  // A receivable title of the CT-e, which its database cancellation removes.
  void Titulo(int id) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (:S, 1, 4201, 'CTE/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 950)",
        {Variant(id * 10)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (:C, "
        ":S)",
        {Variant(id), Variant(id * 10)});
  }
  // Another desk authorises CT-e `id` as soon as the log shows `linha`.
  void OutraMesaAutoriza(int id, const std::string& linha) {
    QObject::connect(
        tela->RichProgresso, &QTextEdit::textChanged, tela->RichProgresso,
        [this, id, linha, feito = false]() mutable {
          if (feito || !tela->RichProgresso->toPlainText().contains(QString::fromStdString(linha)))
            return;
          feito = true;
          base.Conn->ExecSQL(
              "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A', NUMERO_PROTOCOLO = "
              "'135259999999999' WHERE ID_CTE = :ID",
              {Variant(id)});
          base.Conn->Commit();
        });
  }
  // CT-e 7301 and 7302 sent and authorised; the cancellation request of `chave` will be lost
  // in transport.
  void AutorizadasComCancelamentoPerdido(const std::string& chave) {
    ServidorEdocLocal::Roteiro falha;
    falha.CancelamentoFalha = true;
    servidor.Roteiriza(chave, falha);
    Envia({7301, 7302});
    EXPECT_EQ(Coluna(7301, "SITUACAO"), "A");
    EXPECT_EQ(Coluna(7302, "SITUACAO"), "A");
  }
  std::string Titulos(int id) {
    return base.Valor(
        "SELECT COUNT(*) FROM KAPRO_FIS.CTE_TITULO_RECEBER C JOIN KAPRO_FIN.TITULO_RECEBER T ON "
        "T.SEQUENCIAL_TITULO_RECEBER = C.SEQUENCIAL_TITULO_RECEBER WHERE C.ID_CTE = " +
        std::to_string(id));
  }
};

// The tab alone, the closed CT-e preselected when in typing or processing and not manual.
TEST_F(CTeServidor, TabListsTheClosedCTeAndPreselectsThePendingOnes) {
  EXPECT_TRUE(tela->abaCTeAtiva());
  EXPECT_EQ(tela->PageControl1->ActivePage(), tela->TabSheetCTe);
  EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->TabSheetNFe)));
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
  EXPECT_EQ(Marcadas(), (std::vector<int>{7301, 7302, 7304}));
  EXPECT_EQ(tela->comboModo->count(), 4);
  EXPECT_EQ(tela->comboModo->itemText(3).toStdString(), "SVC-SP");
  // A selection is read from the grid's marks only.
  Marca({7303});
  data::Query& sel = tela->selecionarCTe();
  EXPECT_EQ(sel.RecordCount(), 1);
  EXPECT_EQ(sel.FieldByName("ID_CTE").AsInteger(), 7303);
  // The shared buttons act on the CT-e: the e-mail of the authorised one to its carrier.
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnReenviaEmail->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Deseja reenviar o email da CTe?");
  const auto emails = Pedidos("/ManagerAPIWeb/cte/email");
  ASSERT_EQ(emails.size(), 1u);
  EXPECT_EQ(emails[0].Campo("EmailDestinatario"), "faturamento@rodoviasul.com.br");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
  // A server unreachable as the form shows: the failure panel, and nothing sent.
  base.ApontaServidor(1);
  ASSERT_TRUE(tela->PreparaCTe());
  tela->OnShow();
  EXPECT_TRUE(tela->FSemControle);
  EXPECT_FALSE(tela->pnlFalhaComunicacao->isHidden());
  EXPECT_NE(tela->memoFalhaComunicacao->toPlainText().toStdString().find(
                "Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo. ["),
            std::string::npos);
  Marca({7301});
  tela->btnEnvia->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem "
            "Controle.");
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "D");
}

// The observations typed once go to every selected CT-e after the question; "No" writes none.
TEST_F(CTeServidor, ObservationsGoToEverySelectedCTe) {
  data::Query fonte(base.Conn.get());
  fonte.SQL.SetText(
      "SELECT 'ct' TIPO, C.ID_CTE, C.OBSERVACAO OBSERVACOES FROM KAPRO_FIS.CTE C WHERE C.ID_CTE = "
      "7301");
  fonte.SetCachedUpdates(true);
  fonte.Open();
  data::DataSource ds(&fonte);
  Marca({7301, 7302});
  for (auto resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    TF_eDocObservacao dialogo;
    dialogo.prc_set_tipoObservacao("ct");
    dialogo.prc_set_database(*base.Conn);
    dialogo.prc_set_dsObservacoes(ds);
    dialogo.prc_set_telaEdoc(*tela);
    dialogo.DBMemo1->SetText("Descarga na doca 3");
    dialogs.Answer(resposta);
    dialogo.gravaObservacoes();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text,
              "Atenção! Existe mais de uma CTe selecionada. Esta observação será aplicada em "
              "todas CTe´s selecionadas.\rCofirma a operação?");
    if (resposta == ui::ModalResult::No) {
      EXPECT_EQ(Coluna(7302, "NVL(OBSERVACAO, '-')"), "-");
    }
  }
  EXPECT_EQ(Coluna(7301, "OBSERVACAO"), "Descarga na doca 3\r\n");
  EXPECT_EQ(Coluna(7302, "OBSERVACAO"), "Descarga na doca 3\r\n");
  EXPECT_EQ(Coluna(7304, "NVL(OBSERVACAO, '-')"), "-");
}

// A batch: one CT-e denied, the other authorised with its XML, then cancelled (the justification
// sent as one field), its XML exported and mailed to each billing address of its taker.
TEST_F(CTeServidor, BatchAuthorisedThenCancelledExportedAndMailed) {
  servidor.Roteiriza(kChave7302, {ServidorEdocLocal::Desfecho::Denega, 0});
  Envia({7301, 7302});
  EXPECT_EQ(Coluna(7302, "SITUACAO"), "G");
  EXPECT_TRUE(LogTem("CTe: 7302 : Resultado: 302  Uso Denegado", kCorVermelho));
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "A");
  EXPECT_FALSE(Coluna(7301, "NUMERO_PROTOCOLO").empty());
  EXPECT_NE(Coluna(7301, "ARQUIVO_CTE").find("</cteProc>"), std::string::npos);
  EXPECT_TRUE(LogTem("CTe 7301 adicionado ao lote.", kCorPreto));
  EXPECT_TRUE(LogTem("CTe: 7301 : Resultado: 100  Autorizado o uso do CT-e", kCorVerde));
  const auto envios = Pedidos("/ManagerAPIWeb/cte/envia");
  ASSERT_EQ(envios.size(), 1u);
  const std::string lote = envios[0].Campo("arquivo");
  EXPECT_EQ(lote.substr(0, lote.find("incluirCTe")),
            "incluirenviCTe\r\nidLote=1\r\nversao=3.00\r\nsalvarenviCTe\r\nFormato=tx2\r\n");
  // The taker is the consignee (role 3): both its billing addresses, the batch's last line.
  EXPECT_NE(lote.find("emaildestinatario=compras@boacompra.com.br,fiscal@boacompra.com.br"),
            std::string::npos);
  EXPECT_NE(Coluna(7301, "ARQUIVO_TX2").find("emaildestinatario=compras@boacompra.com.br"),
            std::string::npos);

  Cancela({7301});
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "C");
  EXPECT_FALSE(Coluna(7301, "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
  EXPECT_EQ(Coluna(7301, "JUSTIFICATIVA_CANCELAMENTO"), "Frete cobrado em duplicidade & refeito");
  EXPECT_NE(Coluna(7301, "XML_CANCELAMENTO").find("</procEventoCTe>"), std::string::npos);
  EXPECT_FALSE(Coluna(7301, "DATA_CANCELAMENTO").empty());
  const auto cancelamentos = Pedidos("/ManagerAPIWeb/cte/cancela");
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_EQ(cancelamentos[0].Campo("ChaveNota"), kChave7301);
  EXPECT_EQ(cancelamentos[0].Campo("Justificativa"), "Frete cobrado em duplicidade & refeito");
  EXPECT_EQ(servidor.Situacao(kChave7301), "CANCELADA");
  EXPECT_TRUE(LogTem("Cancelamento do CT-e homologado", kCorVerde));

  Marca({7301});
  data::Query& sel = tela->selecionarCTe();
  EXPECT_NO_THROW(tela->verificaSelecaoExportaXMLCTe(sel));
  tela->exportarXmlCTe(kChave7301, base.Pasta.string());
  EXPECT_NE(ReadFileBytes((base.Pasta / (kChave7301 + ".xml")).string()).find("<cteProc"),
            std::string::npos);
  tela->gerenciaReenvioEmailsCte(sel);
  const auto emails = Pedidos("/ManagerAPIWeb/cte/email");
  ASSERT_EQ(emails.size(), 2u);
  EXPECT_EQ(emails[0].Campo("EmailDestinatario"), "compras@boacompra.com.br");
  EXPECT_EQ(emails[1].Campo("EmailDestinatario"), "fiscal@boacompra.com.br");
  EXPECT_EQ(emails[0].Campo("Assunto"), "Envio de Conhecimento Transporte Eletrônico CT-e: 7301");
  EXPECT_EQ(emails[0].Campo("AnexaPDF"), "1");
  EXPECT_TRUE(LogTem(
      "E-mail enviado para fiscal@boacompra.com.br! CTe: 7301 ! Destinatário :SUPERMERCADO BOA "
      "COMPRA LTDA",
      kCorVerde));
}

// The taker's recipients line, with and without billing addresses.
TEST_F(CTeServidor, RecipientsLineOfTheTaker) {
  struct Caso {
    int id;
    const char* linha;
    bool avisos;
  };
  for (const Caso& c :
       {Caso{7301, "emaildestinatario=compras@boacompra.com.br,fiscal@boacompra.com.br", false},
        Caso{7302, "emaildestinatario=", true},
        Caso{7303, "emaildestinatario=faturamento@rodoviasul.com.br", false}}) {
    SCOPED_TRACE(c.id);
    tela->LimpaLog();
    edoc::TCTe cte;
    cte.id_cte = c.id;
    tela->montarDestinatariosEmailCTe(cte);
    EXPECT_EQ(cte.CTe, std::vector<std::string>{c.linha});
    EXPECT_EQ(LogTem("Email não enviado ao Remetente", kCorVermelho), c.avisos);
    EXPECT_EQ(LogTem("Remetente: 4202 - JOSE CARLOS PEREIRA", kCorVermelho), c.avisos);
  }
}

// Layout 4.00: one request per CT-e answered at once; a rejected CT-e stays in processing, and
// the resolve brings it back to typing after the server's copy is discarded.
TEST_F(CTeServidor, OneByOneRejectedStaysInProcessUntilResolved) {
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '4.00'");
  tela->PreparaCTe();
  servidor.Roteiriza(kChave7302, {ServidorEdocLocal::Desfecho::Rejeita, 0});
  Envia({7301, 7302});
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "A");
  EXPECT_EQ(Coluna(7302, "SITUACAO"), "P");
  const auto envios = Pedidos("/ManagerAPIWeb/cte/envia");
  ASSERT_EQ(envios.size(), 2u);
  for (const auto& e : envios) EXPECT_TRUE(e.Campo("arquivo").starts_with("Formato=tx2\r\n"));
  EXPECT_TRUE(LogTem("CTe 7302 aguardando retorno da SEFAZ", kCorPreto));

  Marca({7302});
  tela->resolverCTeFacade(tela->selecionarCTe());
  EXPECT_EQ(Coluna(7302, "SITUACAO"), "D");
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/descarta").size(), 1u);
  EXPECT_EQ(servidor.Situacao(kChave7302), "");
  EXPECT_TRUE(LogTem("Rejeição: Falha no Schema XML do CT-e", kCorVermelho));
}

// A CT-e another desk authorises after this desk's checks keeps that desk's answer and stays
// out of this desk's requests, in the batch and one by one.
TEST_F(CTeServidor, ACTeAnsweredMeanwhileIsLeftOutOfTheSend) {
  for (const char* versao : {"3.00", "4.00"}) {
    SCOPED_TRACE(versao);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D', NUMERO_PROTOCOLO = NULL WHERE ID_CTE IN (7301, "
        "7302)");
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = :V", {Variant(versao)});
    base.Conn->Commit();
    tela = std::make_unique<TF_eDoc>(*base.Conn);
    ASSERT_TRUE(tela->PreparaCTe());
    servidor.LimpaPedidos();
    OutraMesaAutoriza(7302, "CTe 7301 ");
    Envia({7301, 7302});
    EXPECT_EQ(Coluna(7302, "SITUACAO"), "A");
    EXPECT_EQ(Coluna(7302, "NUMERO_PROTOCOLO"), "135259999999999");
    for (const auto& e : Pedidos("/ManagerAPIWeb/cte/envia"))
      EXPECT_EQ(e.Campo("arquivo").find(kChave7302), std::string::npos);
    EXPECT_TRUE(LogTem("Atenção! O CT-e 7302 já está autorizado e não pode ser enviado novamente.",
                       kCorVermelho));
  }
}

// A CT-e in processing the server does not know: typing again, without a discard request.
TEST_F(CTeServidor, ResolveOfAnUnknownCTeReturnsItToTyping) {
  Marca({7304});
  tela->resolverCTeFacade(tela->selecionarCTe());
  EXPECT_EQ(Coluna(7304, "SITUACAO"), "D");
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/resolve").size(), 1u);
  EXPECT_TRUE(Pedidos("/ManagerAPIWeb/cte/descarta").empty());
  EXPECT_TRUE(LogTem("EspdManCTeHandleNotFoundException", kCorVermelho));
  // Resolve works only in the normal form.
  tela->comboModo->SetItemIndex(1);
  servidor.LimpaPedidos();
  tela->resolverCTeFacade(tela->selecionarCTe());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é possível utilizar o Resolve no modo Normal!");
  EXPECT_TRUE(servidor.Pedidos().empty());
}

// The authority refuses the cancellation (219): the database cancellation is rolled back and
// the CT-e, still authorised at the authority, shows as authorised with the refusal in its log.
TEST_F(CTeServidor, RefusedCancellationLeavesTheCTeAuthorised) {
  servidor.Roteiriza(kChave7301, {ServidorEdocLocal::Desfecho::Autoriza, 0, false});
  Envia({7301});
  ASSERT_EQ(Coluna(7301, "SITUACAO"), "A");
  Titulo(7301);
  dialogs.Answer(ui::ModalResult::Yes);
  Cancela({7301});
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "A");
  EXPECT_EQ(Coluna(7301, "NUMERO_PROTOCOLO_CANCELAMENTO"), "");
  EXPECT_EQ(Coluna(7301, "DATA_CANCELAMENTO"), "");
  EXPECT_EQ(Titulos(7301), "1");
  EXPECT_TRUE(LogTem("Rejeição: Circulação do CT-e verificada", kCorVermelho));
  EXPECT_TRUE(LogTem("Cancelamento recusado pela SEFAZ: a CTe continua Autorizada.", kCorVermelho));
  EXPECT_FALSE(base.Conn->InTransaction());
}

// A cancellation lost in transport: the error shown, the database cancellation undone and the
// CT-e left in process; the next CT-e of the selection is not cancelled.
TEST_F(CTeServidor, CancellationLostInTransportUndoesTheDatabaseSide) {
  AutorizadasComCancelamentoPerdido(kChave7301);
  Titulo(7301);
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  Cancela({7301, 7302});
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "P");
  EXPECT_EQ(Coluna(7301, "DATA_CANCELAMENTO"), "");
  EXPECT_EQ(Coluna(7301, "USUARIO_CANCELAMENTO"), "");
  EXPECT_EQ(Titulos(7301), "1");
  EXPECT_EQ(Coluna(7302, "SITUACAO"), "A");
  EXPECT_FALSE(base.Conn->InTransaction());
  bool erro = false;
  for (const auto& m : dialogs.Messages())
    erro = erro || m.text.starts_with("Ocorreu um erro durante o cancelamento da CTe.");
  EXPECT_TRUE(erro);
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/cancela").size(), 1u);
}

// The first CT-e cancelled, the second's request lost: the run still ends with the insurance
// step, so the insurer is told of the first one's cancellation (its event XML).
TEST_F(CTeServidor, AFailedCancellationStillEndorsesTheOnesCancelledBeforeIt) {
  AutorizadasComCancelamentoPerdido(kChave7302);
  net::ServidorRoteiro seguradora;
  seguradora.Responde("POST", "/index.soap", {500, "indisponível"});
  ASSERT_EQ(setenv("KAPRO_AVERBACAO_URL", seguradora.Endereco().c_str(), 1), 0);
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, CODIGO_ATM, "
      "USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE) VALUES (7301, 'SEGURADORA RODOVIARIA', 1, '41020', "
      "'frigo', 'segredo')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
      "RESPONSAVEL_SEGURO, SITUACAO_AVERBACAO, NUMERO_AVERBACAO) VALUES (7301, 7301, 7301, 4, "
      "'A', '0651374200011900')");
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  Cancela({7301, 7302});
  unsetenv("KAPRO_AVERBACAO_URL");
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "C");
  EXPECT_EQ(Coluna(7302, "SITUACAO"), "P");
  const std::vector<net::ServidorRoteiro::Pedido> pedidos = seguradora.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].Corpo.find(kChave7301), std::string::npos) << pedidos[0].Corpo;
}

// While the server takes its time to answer a cancellation, another workstation writes to the
// same CT-e: no transaction of the cancellation is open meanwhile.
TEST_F(CTeServidor, OtherConnectionsWriteWhileTheCancellationWaitsForTheServer) {
  ServidorEdocLocal::Roteiro lento;
  lento.Atraso = std::chrono::milliseconds(1500);
  servidor.Roteiriza(kChave7301, lento);
  Envia({7301});
  ASSERT_EQ(Coluna(7301, "SITUACAO"), "A");
  EscritaConcorrente outra(base, servidor, "/ManagerAPIWeb/cte/cancela", 1,
                           "UPDATE KAPRO_FIS.CTE SET OBSERVACAO = 'Conferido' WHERE ID_CTE = 7301");
  Cancela({7301});
  EXPECT_EQ(outra.Termina(), "antes");
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "C");
  EXPECT_EQ(Coluna(7301, "OBSERVACAO"), "Conferido");
}

// The DACTE printed by the server on its default printer; a CT-e the authority has not accepted
// named in the summary; the server's exception stops the print.
TEST_F(CTeServidor, DactePrintedByTheServer) {
  Envia({7301});
  ASSERT_EQ(Coluna(7301, "SITUACAO"), "A");
  servidor.LimpaPedidos();
  Marca({7301, 7304});
  tela->btnImprime->OnClick();
  const auto impressoes = Pedidos("/ManagerAPIWeb/cte/imprime");
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Consulta,
            "ChaveNota=" + kChave7301 + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1");
  ASSERT_EQ(servidor.Impressoes().size(), 1u);
  EXPECT_FALSE(servidor.Impressoes()[0].Pdf);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 7304 não serão impressos pois não se encontram Autorizados, Cancelados "
            "ou Denegados!\rOS outros Documentos Selecionados foram impressos!");
  Marca({7301});
  tela->btnImprime->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  // Authorised here, unknown to the server.
  const size_t mensagens = dialogs.Messages().size();
  Marca({7303});
  tela->btnImprime->OnClick();
  EXPECT_TRUE(LogTem("Documento " + std::string("35251211222333000181570010000073031000073030") +
                         " não encontrado",
                     kCorVermelho));
  EXPECT_EQ(dialogs.Messages().size(), mensagens);
  EXPECT_EQ(servidor.Impressoes().size(), 2u);
  EXPECT_TRUE(tela->btnImprime->isEnabled());
  Marca({});
  tela->btnImprime->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
}

// The preview: the server's PDFs of an authorised CT-e and of one typed in FS-DA merged and
// opened; a CT-e in process in normal emission goes to the conference report, a manual one to
// the manual conference list.
TEST_F(CTeServidor, DactePreviewMergesTheServersPdfsAndShowsTheRestForConference) {
  Envia({7301, 7302});
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D', FORMA_EMISSAO = 5 WHERE ID_CTE = 7302");
  std::vector<std::string> janelas;
  ui::ModalRunner modal;
  modal.SetFallback([&janelas](QWidget* janela) {
    janelas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  servidor.LimpaPedidos();
  Marca({7301, 7302, 7304, 7305});
  tela->btnPreview->OnClick();
  const auto pedidos = Pedidos("/ManagerAPIWeb/cte/imprime");
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Consulta, "ChaveNota=" + kChave7301 + "&url=1");
  EXPECT_EQ(pedidos[1].Consulta, "ChaveNota=" + kChave7302 + "&url=1");
  EXPECT_EQ(Pedidos("/pdf/" + kChave7301 + ".pdf").size(), 1u);
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(dialogs.opened[0]).filename().string().substr(0, 6), "Dactes");
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  EXPECT_EQ(janelas, (std::vector<std::string>{"DACTE Conferência", "Conhecimento de Transporte"}));
  EXPECT_EQ(base.Valor("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5"), "7304");
  EXPECT_EQ(base.Valor("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 25"), "7305");
  EXPECT_TRUE(tela->btnPreview->isEnabled());
}

// A CT-e in processing that the authority reports cancelled: the cancellation's date and event
// XML asked again, and the database side of the cancellation run.
TEST_F(CTeServidor, ResolveFindsTheCTeCancelledAtTheAuthority) {
  Envia({7301});
  ASSERT_EQ(Coluna(7301, "SITUACAO"), "A");
  tela->cliente_.Post("/ManagerAPIWeb/cte/cancela",
                      {{"ChaveNota", kChave7301}, {"Justificativa", "Cancelado em outro posto"}});
  ASSERT_EQ(servidor.Situacao(kChave7301), "CANCELADA");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = 7301");
  servidor.LimpaPedidos();
  Marca({7301});
  tela->resolverCTeFacade(tela->selecionarCTe());
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "C");
  EXPECT_NE(Coluna(7301, "XML_CANCELAMENTO").find("</procEventoCTe>"), std::string::npos);
  EXPECT_FALSE(Coluna(7301, "DATA_CANCELAMENTO").empty());
  int consultas = 0;
  for (const auto& p : Pedidos("/ManagerAPIWeb/cte/consulta"))
    if (p.Campo("Campos") != "xmlctecancelamento") ++consultas;
  EXPECT_EQ(consultas, 2);
  EXPECT_TRUE(LogTem("CTe: 7301 : Resultado: Evento registrado e vinculado a CT-e", kCorVerde));
}

// A CT-e issued outside the system is cancelled at the database alone, and committed.
TEST_F(CTeServidor, CTeIssuedOutsideTheSystemIsCancelledAtTheDatabaseOnly) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL, "
      "DOCUMENTO_EMITIDO_FORA_SISTEMA) VALUES (7303, 'FRETE EMITIDO FORA', 0, 1)");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET ID_CATEGORIA_CTE = 7303 WHERE ID_CTE = 7303");
  Cancela({7303});
  EXPECT_EQ(Coluna(7303, "SITUACAO"), "C");
  EXPECT_FALSE(Coluna(7303, "DATA_CANCELAMENTO").empty());
  EXPECT_TRUE(Pedidos("/ManagerAPIWeb/cte/cancela").empty());
  EXPECT_FALSE(base.Conn->InTransaction());
}

// Checks that stop an operation before any write or request.
TEST_F(CTeServidor, SelectionChecksStopBeforeAnyWrite) {
  servidor.LimpaPedidos();  // the opening's certificate request
  // Typing and processing together.
  Envia({7301, 7304});
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize o botão "
            "resolver caso tenha CTe em Processamento.");
  EXPECT_EQ(Coluna(7301, "SITUACAO"), "D");
  EXPECT_TRUE(servidor.Pedidos().empty());
  // FS-DA without a reason.
  tela->comboModo->SetItemIndex(1);
  Envia({7301});
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Informe o motivo da Contingência para prosseguir! ");
  EXPECT_TRUE(servidor.Pedidos().empty());
  // With a reason (and the server in FS-DA, whose status the send reads first) the form and the
  // contingency are written before the request.
  tela->alterarModoCTe("FS-DA");
  tela->ComboBoxMotivoContingencia->setCurrentIndex(0);
  Envia({7302});
  EXPECT_EQ(Coluna(7302, "FORMA_EMISSAO"), "5");
  EXPECT_EQ(Coluna(7302, "CONTINGENCIA_JUSTIFICATIVA"), "Falha de comunicação com a SEFAZ");
  EXPECT_FALSE(Coluna(7302, "CONTINGENCIA_DATA").empty());
  // The key made again for emission type 5 is the one sent.
  const std::string chave = Coluna(7302, "CHAVE_ACESSO");
  EXPECT_EQ(chave[34], '5');
  EXPECT_NE(servidor.Tx2(chave).find("tpEmis_15=5"), std::string::npos);
  servidor.LimpaPedidos();
  tela->comboModo->SetItemIndex(0);
  // Export, e-mail and cancellation of a CT-e in typing, and of nothing.
  Marca({7301});
  EXPECT_THROW(tela->verificaSelecaoExportaXMLCTe(tela->selecionarCTe()), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "A(s) CTe(s) 7301 selecionada(s) não podem ser exportadas! Somente é permitido "
            "exportar XML de CTes Autorizadas ou Canceladas! ");
  EXPECT_THROW(tela->verificaSelecaoCancelamentoCTe(tela->selecionarCTe()), EAbort);
  Marca({});
  EXPECT_THROW(tela->verificaSelecaoReenviarEmailCTe(tela->selecionarCTe()), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma CTe para prosseguir! ");
  EXPECT_TRUE(servidor.Pedidos().empty());
  // The e-mail of a CT-e whose taker has no billing address: the red line, nothing sent.
  Marca({7302});
  tela->gerenciaReenvioEmailsCte(tela->selecionarCTe());
  EXPECT_TRUE(
      LogTem("Não existe email cadastrado para destinatário: JOSE CARLOS PEREIRA, cte :7302",
             kCorVermelho));
  EXPECT_TRUE(Pedidos("/ManagerAPIWeb/cte/email").empty());
}

// The manager opens showing the service's environment and situation, without "Atualiza".
TEST_F(CTeServidor, OpensWithTheServicesEnvironmentAndSituation) {
  TF_eDoc gerenciador(*base.Conn);
  std::string ambiente, sefaz;
  ui::ModalRunner modal;
  modal.Then([&](QWidget* w) {
    ambiente = gerenciador.lblAmbiente->text().toStdString();
    sefaz = gerenciador.lblSefaz->text().toStdString();
    ui::CloseWindow(w);
  });
  gerenciador.gerenciarCTe();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(ambiente, "Homologação");
  EXPECT_EQ(sefaz, "Serviço em Operação");
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
}

// "Atualiza" clicked in the CT-e tab, once the status timer gives it back, asks the CT-e status
// again and never the NF-e's.
TEST_F(CTeServidor, AtualizaAsksTheCTeStatus) {
  TF_eDoc gerenciador(*base.Conn);
  ui::ModalRunner modal;
  modal.Then([&](QWidget* w) {
    servidor.LimpaPedidos();
    gerenciador.TimerAtualizaStatus.stop();
    gerenciador.btnAtualiza->setEnabled(true);
    QTest::mouseClick(gerenciador.btnAtualiza, Qt::LeftButton);
    ui::CloseWindow(w);
  });
  gerenciador.gerenciarCTe();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/nfe/status").size(), 0u);
}

// The status at most once a timer period, an expired certificate in its answer, and the mode
// change to FS-DA asking for the reason.
TEST_F(CTeServidor, StatusCertificateAndMode) {
  tela->consultarStatusCTe();
  tela->consultarStatusCTe();
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em Operação");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação");

  EXPECT_TRUE(tela->verificaCertificadoVencido(
      "[Status]\r\nErro: Certificado vencido em 30/11/2025 23:59:59 - renove o certificado"));
  EXPECT_FALSE(tela->pnlFalhaComunicacao->isHidden());
  EXPECT_NE(tela->memoFalhaComunicacao->toPlainText().toStdString().find(
                "Atenção! Certificado vencido em 30/11/2025"),
            std::string::npos);
  // The document operations wait for the certificate; the observations, documents, commitment
  // term and receipts stay usable. An operation under way disables them all.
  EXPECT_FALSE(tela->btnEnvia->isEnabled());
  EXPECT_FALSE(tela->btnEncerra->isEnabled());
  for (ui::Button* extra :
       {tela->btnObservacoes, tela->btnDocumentos, tela->btnTermoCompromisso, tela->btnComprovante})
    EXPECT_TRUE(extra->isEnabled()) << extra->objectName().toStdString();
  tela->habilitaBotoes(false, false);
  EXPECT_FALSE(tela->btnDocumentos->isEnabled());
  EXPECT_FALSE(tela->btnComprovante->isEnabled());
  EXPECT_FALSE(tela->verificaCertificadoVencido("AMBIENTE=Homologação"));
  EXPECT_TRUE(tela->btnDocumentos->isEnabled());
  EXPECT_TRUE(tela->btnEncerra->isEnabled());
  EXPECT_TRUE(tela->pnlFalhaComunicacao->isHidden());
  // Up to 99 characters (accents count once) large and bold; 120 small, the text as it came.
  std::string noventa = "abcdef";  // 7 x 12 characters + 6: 90 characters, 104 bytes
  for (int i = 0; i < 7; ++i) noventa += "Comunicação ";
  tela->exibirFalhaComunicacao(true, noventa);
  EXPECT_EQ(tela->memoFalhaComunicacao->font().pointSize(), 12);
  EXPECT_TRUE(tela->memoFalhaComunicacao->font().bold());
  const std::string cento = std::string(120, 'x');
  tela->exibirFalhaComunicacao(true, cento);
  EXPECT_EQ(tela->memoFalhaComunicacao->font().pointSize(), 8);
  EXPECT_EQ(tela->memoFalhaComunicacao->toPlainText().toStdString(), cento);
  tela->exibirFalhaComunicacao(false, "");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());

  tela->comboModo->SetItemIndex(1);
  tela->alterarModoCTe("FS-DA");
  EXPECT_EQ(servidor.ModoCTe(), "FSDA");
  EXPECT_FALSE(tela->GroupBoxMotivoContingencia->isHidden());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Modo de Emissão alterado com sucesso para Contingência FS-DA\rInforme o Motivo da "
            "Contingência.");
}

}  // namespace
}  // namespace kapro::teste
