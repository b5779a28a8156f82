// The server-mode manager's NF-e send, resolve, cancellation and status over the demo's load list
// 4200: the selection limits, a duplicate answer, the cancellation's refusals and the reading of
// the server's status text.
#include <gtest/gtest.h>

#include "edoc/U_eDoc.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

const std::string kChave4201 = "35251211222333000181550010000042011104242015";

class EnvioLimites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  EnvioLimites() {
    base.ApontaServidor(servidor.Porta());
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
    tela = std::make_unique<TF_eDoc>(*base.Conn);
    EXPECT_TRUE(tela->PreparaRomaneio());
  }
  void Marca(const std::vector<int>& ids) { MarcaNotas(tela->Q_Romaneio, ids); }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  }
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }
  // 50 more notes on the load list, without key, in `situacao`, 4201 with them: 51 notes.
  std::vector<int> CinquentaEUma(const char* situacao) {
    std::vector<int> ids{4201};
    for (int i = 0; i < 50; ++i) {
      const int id = 78200 + i;
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
          "SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO, DATA_CRIACAO) VALUES (:I, 1, :I, :S, 1, 1, "
          "SYSDATE)",
          {Variant(id), Variant(std::string(situacao))});
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :I, :I, 4200)",
          {Variant(id)});
      ids.push_back(id);
    }
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = 4201",
                       {Variant(std::string(situacao))});
    tela->PreparaRomaneio();
    return ids;
  }

  BaseEdoc base;
  ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

// Fifty-one notes in typing: "Envia" refuses before any request and nothing changes; the same
// fifty-one in process (none with a key) are all resolved back to typing, without that limit.
TEST_F(EnvioLimites, FiftyOneNotesAreRefusedBySendButNotByResolve) {
  const std::vector<int> ids = CinquentaEUma("D");
  Marca(ids);
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(Situacao(4201), "D");
  EXPECT_EQ(Situacao(78249), "D");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL "
      "= 4201 OR ID_NOTA_FISCAL BETWEEN 78200 AND 78249");
  tela->PreparaRomaneio();
  Marca(ids);
  const size_t avisos = dialogs.Messages().size();
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(dialogs.Messages().size(), avisos);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE SITUACAO = 'D' AND "
                       "(ID_NOTA_FISCAL = 4201 OR ID_NOTA_FISCAL BETWEEN 78200 AND 78249)"),
            "51");
  int resolvidas = 0;
  for (const auto& l : tela->Log())
    if (l.Texto == "NFe Resolvida!!") ++resolvidas;
  EXPECT_EQ(resolvidas, 51);
}

// The batch's consult answers the note rejected as a duplicate: it is kept in process, not
// discarded, and its line is red with the authority's code.
TEST_F(EnvioLimites, DuplicateAnswerKeepsTheNoteInProcess) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Duplicidade, 0});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "P");
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/descarta");
  EXPECT_TRUE(LogTem("NFe: 4201 : Código 204  Rejeição: Duplicidade de NF-e", kCorVermelho));
}

// The cancellation's selection check: a cancelled note among the selection is named and nothing
// is asked; a dialog closed without confirming leaves the authorised note as it is.
TEST_F(EnvioLimites, CancellationRefusalsTouchNoNote) {
  Marca({4207, 4204});
  tela->btnCancelaClick();
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Não é permitido o cancelamento da(s) nota(s) 4207 pois somente é permitido o "
            "cancelamento de notas fiscais Autorizadas! ");
  EXPECT_EQ(Situacao(4204), "A");
  EXPECT_EQ(Situacao(4207), "C");
  EXPECT_TRUE(servidor.Pedidos().empty());

  Marca({4204});
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) { w->close(); });
  tela->btnCancelaClick();
  EXPECT_EQ(Situacao(4204), "A");
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/cancela");
}

// The status text: environment, mode, contingency and normal service read between their
// markers, three characters skipped after "SCAN=" and "NORMAL=".
TEST_F(EnvioLimites, StatusTextFillsTheLabelsAndTheMode) {
  struct Caso {
    std::string texto, modo, ambiente, scan, sefaz;
    int indice;
    bool motivo;
  };
  const Caso casos[] = {
      {"[Status]\r\nAMBIENTE=Homologação|MODOATUAL=SVCAN;SCAN=xx Em operação|NORMAL=yy "
       "Paralisado[Estatística]Tempo=1",
       "SVCAN", "Homologação", "Em operação", "Paralisado", 2, true},
      {"AMBIENTE=Produção;MODOATUAL=Normal|SCAN=abcFora;NORMAL=abcServiço em Operação|"
       "[Estatística]",
       "Normal", "Produção", "Fora", "Serviço em Operação", 0, false},
      {"AMBIENTE=Produção|MODOATUAL=FS|SCAN=---x|NORMAL=---y|[Estatística]", "FS", "Produção", "x",
       "y", 1, true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tela->validarStatus(c.texto), c.modo) << c.texto;
    EXPECT_EQ(tela->lblAmbiente->text().toStdString(), c.ambiente) << c.texto;
    EXPECT_EQ(tela->lblScan->text().toStdString(), c.scan) << c.texto;
    EXPECT_EQ(tela->lblSefaz->text().toStdString(), c.sefaz) << c.texto;
    EXPECT_EQ(tela->comboModo->ItemIndex(), c.indice) << c.texto;
    EXPECT_EQ(!tela->GroupBoxMotivoContingencia->isHidden(), c.motivo) << c.texto;
  }
  // A word the combo does not know leaves it where it was.
  tela->validarStatus("AMBIENTE=x|MODOATUAL=OUTRO|SCAN=---a|NORMAL=---b[Estatística]");
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
}

// A note in form 1 sent in a contingency takes the chosen form into its key (digit 35 and check
// digit), its text and its row, with the chosen reason; rejected, it is back in typing in form 1
// with its first key.
TEST_F(EnvioLimites, ContingencyFormGoesIntoTheKeyAndBackToNormalWhenRejected) {
  struct Caso {
    int indice;
    std::string forma, chave;
    ServidorEdocLocal::Desfecho desfecho;
    std::string situacao, formaFinal, chaveFinal;
  };
  const std::string epec = "35251211222333000181550010000042014104242010";
  const std::string svc = "35251211222333000181550010000042016104242016";
  const Caso casos[] = {
      {3, "4", epec, ServidorEdocLocal::Desfecho::Autoriza, "A", "4", epec},
      {2, "6", svc, ServidorEdocLocal::Desfecho::Rejeita, "D", "1", kChave4201},
  };
  for (const Caso& c : casos) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D', FORMA_EMISSAO = 1, CHAVE_ACESSO = :C "
        "WHERE ID_NOTA_FISCAL = 4201",
        {Variant(kChave4201)});
    tela->PreparaRomaneio();
    tela->comboModo->SetItemIndex(c.indice);
    tela->ComboBoxMotivoContingencia->setCurrentIndex(0);
    const std::string motivo = tela->ComboBoxMotivoContingencia->Text();
    ASSERT_FALSE(motivo.empty());
    servidor.Roteiriza(c.chave, {c.desfecho, 0});
    servidor.LimpaPedidos();
    Marca({4201});
    tela->gerenciaEnvioNFe(tela->selecionarNFe());
    std::string texto;
    for (const auto& p : servidor.Pedidos())
      if (p.Caminho == "/ManagerAPIWeb/nfe/envia") texto = p.Campo("arquivo");
    EXPECT_NE(texto.find("ID_A03=NFe" + c.chave + "\r\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("tpEmis_B22=" + c.forma + "\r\n"), std::string::npos);
    EXPECT_NE(texto.find("cDV_B23=" + c.chave.substr(43) + "\r\n"), std::string::npos);
    EXPECT_NE(texto.find("xJust_B29=" + motivo + "\r\n"), std::string::npos);
    EXPECT_EQ(base.Valor("SELECT SITUACAO || ' ' || FORMA_EMISSAO || ' ' || CHAVE_ACESSO FROM "
                         "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
              c.situacao + " " + c.formaFinal + " " + c.chaveFinal)
        << c.forma;
  }
}

}  // namespace
}  // namespace kapro::teste
