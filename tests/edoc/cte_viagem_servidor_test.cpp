// The server-mode manager's CT-e operations against the local e-document server beyond the CT-e
// tab's own: the pre-send check of each CT-e, the CT-e certificate notice as the tab opens, a
// cancellation refused while a live manifest carries the CT-e, and the trip tab running the
// CT-e operations on its own marks with the CT-e's modes and service status.
#include <gtest/gtest.h>

#include "edoc/U_eDoc.h"
#include "edoc/aba_viagem.h"
#include "framework/db/clausula_in.h"
#include "tests/edoc/cte_servidor_fixture.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

class CTeViagemServidor : public CTeServidorFixture {
 protected:
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_FIS.CTE WHERE ID_CTE = " + std::to_string(id));
  }
  // Cancels what the active listing has marked, the dialog confirmed.
  void Cancela() {
    CancelaConfirmado("Frete lançado para o cliente errado",
                      [this] { tela->btnCancela->OnClick(); });
  }
  // The trip tab alone over the demo's trips 7301 and 7302 (CT-e 7301 and 7302, both marked).
  TAbaViagem& AbreViagens() {
    LimpaClausulaIn(*base.Conn, 14);
    for (int id : {7301, 7302}) InsereClausulaIn(*base.Conn, 14, Variant(id));
    TAbaViagem& aba = *tela->abaViagem();
    EXPECT_TRUE(aba.PreparaViagem());
    return aba;
  }
  bool Avisou(const std::string& texto) {
    for (const auto& m : dialogs.Messages())
      if (m.text == texto) return true;
    return false;
  }
  bool CertificadoPedidoPara(const std::string& tipo) {
    for (const auto& p : Pedidos("/ManagerAPIWeb/" + tipo + "/modo"))
      if (p.Consulta.starts_with("GETVENCIMENTOCERTIFICADO")) return true;
    return false;
  }
};

// A CT-e whose vehicle fails the check is left in typing and out of the request, in the batch
// and in the one-by-one layout; the other one is sent and authorised.
TEST_F(CTeViagemServidor, PreSendCheckLeavesTheFailingCTeOut) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, PLACA_VEICULO, CAPACIDADE_KG, "
      "UF, UF_PROPRIETARIO) VALUES (81001, 7302, 'ABC1D23', 25000, 'XX', 'ZZ')");
  // The lines name the CT-e by its number in a batch, by its access key when sent alone.
  for (const auto& [versao, documento] :
       {std::pair{"3.00", "7302"}, {"4.00", "35251211222333000181570010000073021000073024"}}) {
    SCOPED_TRACE(versao);
    base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE IN (7301, 7302)");
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = :V", {Variant(versao)});
    ASSERT_TRUE(tela->PreparaCTe());
    servidor.LimpaPedidos();
    tela->LimpaLog();
    Marca({7301, 7302});
    tela->btnEnvia->OnClick();
    EXPECT_EQ(Situacao(7301), "A");
    EXPECT_EQ(Situacao(7302), "D");
    EXPECT_TRUE(LogTem(std::string("ERRO TAG CTe ") + documento +
                           ".O campo UF Placa do Veículo ABC1D23 está incorreto.",
                       kCorVermelho));
    EXPECT_TRUE(LogTem(std::string("ERRO TAG CTe ") + documento +
                           ".O campo UF do Proprietário do Veículo ABC1D23 está incorreto.",
                       kCorVermelho));
    const auto envios = Pedidos("/ManagerAPIWeb/cte/envia");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(envios[0].Campo("arquivo").find("nCT_12=7301"), std::string::npos);
    EXPECT_EQ(envios[0].Campo("arquivo").find("nCT_12=7302"), std::string::npos);
  }
}

// The CT-e tab and the trip tab ask for the CT-e certificate as they open, not the NF-e's.
TEST_F(CTeViagemServidor, CertificateNoticeOfTheCTe) {
  EXPECT_TRUE(CertificadoPedidoPara("cte"));
  servidor.LimpaPedidos();
  servidor.DefineVencimentoCertificado("31/12/2099");
  AbreViagens();
  EXPECT_TRUE(CertificadoPedidoPara("cte"));
  EXPECT_EQ(tela->lblInfoDataCertificado->text().toStdString(), "31/12/2099");
  tela->OnShow();
  EXPECT_FALSE(CertificadoPedidoPara("nfe"));
}

// An authorised CT-e carried by the last manifest that names it: cancelled only while that
// manifest is in typing or cancelled.
TEST_F(CTeViagemServidor, CancellationWaitsForTheManifestOfTheCTe) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, SITUACAO_MDFE) "
      "VALUES (81001, 1, 81001, 1, 'C')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, SITUACAO_MDFE) "
      "VALUES (81002, 1, 81002, 1, 'A')");
  for (int mdfe : {81001, 81002})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) "
        "VALUES (:D, :M, 1, 7301)",
        {Variant(mdfe), Variant(mdfe)});
  Marca({7301});
  tela->btnEnvia->OnClick();
  ASSERT_EQ(Situacao(7301), "A");
  struct Caso {
    const char* situacao;  // of manifest 81002
    const char* aviso;     // "" when the CT-e is cancelled
  };
  for (const Caso& c :
       {Caso{"A",
             "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a "
             "situação \"Autorizado\"!"},
        Caso{"E",
             "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a "
             "situação \"Encerrado\"!"},
        Caso{"D", ""}}) {
    SCOPED_TRACE(c.situacao);
    base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = :S WHERE ID_MDFE = 81002",
                       {Variant(c.situacao)});
    servidor.LimpaPedidos();
    Marca({7301});
    Cancela();
    if (*c.aviso) {
      EXPECT_TRUE(Avisou(c.aviso));
      EXPECT_EQ(Situacao(7301), "A");
      EXPECT_TRUE(Pedidos("/ManagerAPIWeb/cte/cancela").empty());
    } else {
      EXPECT_EQ(Situacao(7301), "C");
      EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/cancela").size(), 1u);
    }
  }
}

// On the trip tab the shared buttons act on the trip's marks: the CT-e modes, a send in the
// trip grid's order (layout 4.00), the marks kept after it, and the cancellation.
TEST_F(CTeViagemServidor, TripTabRunsTheCTeOperationsOnItsMarks) {
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '4.00'");
  TAbaViagem& aba = AbreViagens();
  EXPECT_TRUE(tela->abaCTeAtiva());
  EXPECT_EQ(tela->comboModo->Items(),
            (std::vector<std::string>{"Normal", "FS-DA", "SVC-RS", "SVC-SP"}));
  // The CT-e tab's own marks do not count here.
  Marca({});
  Marca({7302, 7301}, &aba.Q_Viagem);
  servidor.LimpaPedidos();
  tela->btnEnvia->OnClick();
  EXPECT_EQ(Situacao(7301), "A");
  EXPECT_EQ(Situacao(7302), "A");
  const auto envios = Pedidos("/ManagerAPIWeb/cte/envia");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_NE(envios[0].Campo("arquivo").find("nCT_12=7301"), std::string::npos);
  EXPECT_NE(envios[1].Campo("arquivo").find("nCT_12=7302"), std::string::npos);
  // The trip listing reopened with both still marked.
  std::vector<int> marcadas;
  for (aba.Q_Viagem.First(); !aba.Q_Viagem.Eof(); aba.Q_Viagem.Next())
    if (aba.Q_Viagem.FieldByName("SEL").AsInteger() == 1)
      marcadas.push_back(aba.Q_Viagem.FieldByName("ID_CTE").AsInteger());
  EXPECT_EQ(marcadas, (std::vector<int>{7301, 7302}));

  Marca({7302}, &aba.Q_Viagem);
  Cancela();
  EXPECT_EQ(Situacao(7302), "C");
  EXPECT_EQ(Situacao(7301), "A");
  const auto cancelamentos = Pedidos("/ManagerAPIWeb/cte/cancela");
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_EQ(cancelamentos[0].Campo("ChaveNota"), "35251211222333000181570010000073021000073024");
}

// A load list followed to its trips: the trip tab brings the CT-e modes and the CT-e status, and
// its CT-e are not sent while an invoice they carry is not authorised.
TEST_F(CTeViagemServidor, LoadListTripWaitsForItsInvoices) {
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  ASSERT_TRUE(tela->PreparaRomaneio());
  TAbaViagem& aba = *tela->abaViagem();
  tela->Q_Romaneio.First();
  aba.Q_RomaneioAfterScroll();
  servidor.LimpaPedidos();
  tela->PageControl1->SetActivePage(aba.TabSheetViagem);
  EXPECT_EQ(tela->comboModo->Items(),
            (std::vector<std::string>{"Normal", "FS-DA", "SVC-RS", "SVC-SP"}));
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
  // The trip tab prints DACTE and has no receipts of the invoices.
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
  EXPECT_TRUE(tela->btnComprovante->isHidden());
  EXPECT_TRUE(tela->btnComprovantePy->isHidden());
  Marca({7301}, &aba.Q_Viagem);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 4200)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4202)");
  const std::string nfe = base.Valor(
      "SELECT N.NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON "
      "S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE S.SEQUENCIAL_NOTA_SAIDA = 4202");
  tela->btnEnvia->OnClick();
  EXPECT_TRUE(
      Avisou("Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram "
             "Autorizadas!\rVerifique: \rCTe 7301 - NFe " +
             nfe));
  EXPECT_EQ(Situacao(7301), "D");
  EXPECT_TRUE(Pedidos("/ManagerAPIWeb/cte/envia").empty());
  // Back on the load-list tab the buttons act on the invoices again.
  tela->PageControl1->SetActivePage(tela->TabSheetRomaneio);
  EXPECT_FALSE(tela->abaCTeAtiva());
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DANFE");
  EXPECT_FALSE(tela->btnComprovante->isHidden());
  EXPECT_FALSE(tela->btnComprovantePy->isHidden());
}

}  // namespace
}  // namespace kapro::teste
