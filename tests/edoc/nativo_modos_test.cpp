// The native manager's service status, certificate, emission modes, contingency reasons and the
// workstation settings.
#include <gtest/gtest.h>

#include "tests/edoc/nativo_fixture.h"

namespace kapro::teste {
namespace nativo_teste {
namespace {

TEST_F(Nativo, StatusDoServicoEValidadeDoCertificado) {
  AbreSimulado();
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em operação");
  EXPECT_EQ(tela->lblScan->text().toStdString(),
            "Status do serviço não consultado - SEFAZ em Operação");
  EXPECT_TRUE(tela->Log().empty());
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());
  EXPECT_TRUE(tela->TimerAtualizaStatus.isActive());
  // Pressed again within the three minutes: nothing is consulted.
  tela->btnAtualizaClick();
  EXPECT_TRUE(tela->Log().empty());

  // The normal server stopped: the contingency server is asked too; an expired certificate
  // keeps the button disabled and the log.
  Simulado().DefinirStatus("108", "Serviço Paralisado Momentaneamente");
  Simulado().DefinirVencimentoCertificado(EncodeDate(2020, 1, 1));
  tela->TimerAtualizaStatus.stop();
  tela->btnAtualiza->setEnabled(true);
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(tela->lblScan->text().toStdString(), "Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_TRUE(LogTem("Consultando Status do Serviço...", kCorPreto));
  EXPECT_FALSE(tela->TimerAtualizaStatus.isActive());
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());

  // Without the component the call fails: both labels say so, the mode stays.
  Abre("[Componente]\nAmbiente=1\n");
  tela->statusServicoNFe();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Não foi possível verificar o status do serviço");
  EXPECT_EQ(tela->lblScan->text().toStdString(), "Não foi possível verificar o status do serviço");
}

TEST_F(Nativo, AvisoDeVencimentoDoCertificado) {
  AbreSimulado();
  const struct {
    int dias, limite;
    const char* aviso;
  } casos[] = {
      {49, 50, "Faltam 49 Dia(s) para vencer o Certificado Digital!"},
      {50, 50, ""},
      {0, 50, "O Certificado Digital Vence Hoje!"},
      {-1, 50, "O Certificado Digital expirou!"},
      {3, 0, ""},
      {0, 0, "O Certificado Digital Vence Hoje!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dias);
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET QTD_DIAS_NOTIFICACAO = :N",
                       {Variant(c.limite)});
    tela->PreparaRomaneio();
    Simulado().DefinirVencimentoCertificado(Date() + c.dias);
    tela->VerificaVencimentoCertificado("nfe");
    EXPECT_EQ(tela->lblInfoCertificado->text().toStdString(), c.aviso);
    EXPECT_EQ(tela->lblInfoDataCertificado->text().toStdString(),
              FormatDateTime("dd/mm/yyyy", Date() + c.dias));
  }
  tela->VerificaVencimentoCertificado("nfse");
  EXPECT_EQ(tela->lblInfoCertificado->text().toStdString(),
            "Data de Validade do Certificado não encontrada!");
}

// Without the components the certificate cannot be read: the error dialog, and the form opens.
TEST_F(Nativo, CertificadoSemComponentes) {
  Abre("[Componente]\nAmbiente=1\n");
  tela->VerificaVencimentoCertificado("nfe");
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text.rfind("Não foi possível localizar o certificado "
                                                 "digital. Favor verifique o parâmetro "
                                                 "\"caminho do certificado\"!\rO componente "
                                                 "fiscal de NF-e não está disponível",
                                                 0),
            0u);
}

// The EPEC control follows the company: on, every interval's minutes; off without the control
// or when the caller asks; an active control without an interval warns, stays off and stops
// the step that asked.
TEST_F(Nativo, ControleDeContingenciaEPEC) {
  AbreSimulado();
  const struct {
    int ativa, intervalo;
    bool habilitar;
    int esperado;  // the timer's interval, 0 when off
  } casos[] = {{1, 30, true, 1800000}, {1, 30, false, 0}, {0, 30, true, 0}, {0, 0, true, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.ativa << " " << c.intervalo << " " << c.habilitar);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.PARAMETROS SET ATIVA_CONTROLE_EPEC = :A, CONTROLE_EPEC_INTERVALO = :I",
        {Variant(c.ativa), Variant(c.intervalo)});
    tela->Q_Parametros.Close();
    tela->HabilitarControleContingenciaEPEC(c.habilitar);
    EXPECT_EQ(tela->TimerStandBy.isActive(), c.esperado > 0);
    if (c.esperado > 0) {
      EXPECT_EQ(tela->TimerStandBy.interval(), c.esperado);
    }
  }
  tela->TimerStandBy.start(60000);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET ATIVA_CONTROLE_EPEC = 1, CONTROLE_EPEC_INTERVALO = NULL");
  tela->Q_Parametros.Close();
  EXPECT_THROW(tela->HabilitarControleContingenciaEPEC(true), EAbort);
  EXPECT_FALSE(tela->TimerStandBy.isActive());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da "
            "NFe. Por favor Verique!");
}

TEST_F(Nativo, ModoDeEmissaoDoComponente) {
  AbreSimulado();
  tela->alterarModoNFe("EPEC");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moEPEC);
  EXPECT_FALSE(tela->GroupBoxMotivoContingencia->isHidden());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da "
            "Contingência.");
  tela->alterarModoNFe("svc-an");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);
  tela->alterarModoNFe("Normal");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isHidden());
  EXPECT_EQ(dialogs.Messages().back().text, "Modo de Emissão alterado com sucesso para Normal");
  // A mode the component has not: it keeps its own.
  tela->alterarModoNFe("FS-DA");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_EQ(dialogs.Messages().back().text, "Modo de Emissão alterado com sucesso para Normal");
}

// The NF-e list: Normal, the contingency server of the component's state, EPEC.
TEST_F(Nativo, ListaDeModosNFe) {
  AbreSimulado();
  for (const auto& [uf, itens, rotulo] :
       std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
           {"SP", {"Normal", "SVC-AN", "EPEC"}, "Situação SVC-AN"},
           {"PR", {"Normal", "SVC-RS", "EPEC"}, "Situação SVC-RS"},
           {"", {"Normal", "EPEC"}, "Situação SCAN"}}) {
    tela->spdNFe->UF = uf;
    tela->comboModo->SetItemIndex(1);
    tela->carregarModosNFe();
    EXPECT_EQ(tela->comboModo->Items(), itens) << uf;
    EXPECT_EQ(tela->comboModo->ItemIndex(), 0) << uf;
    EXPECT_EQ(tela->findChild<QLabel*>("LabelScan")->text().toStdString(), rotulo) << uf;
  }
  tela->spdNFe->UF = "SP";
  tela->carregarModosNFe();
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->formaEmissaoNFe().codigo, 6);
  EXPECT_EQ(tela->formaEmissaoNFe().descricao, "SVC-AN");
}

// Without FS-DA the NF-e list has nothing to refuse: its second item is a contingency server.
// The CT-e list carries FS-DA, marked disabled: a choice of it goes back to the last valid item.
TEST_F(Nativo, ListaDeModosSemFSDA) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 0");
  AbreSimulado();
  tela->spdNFe->UF = "SP";
  tela->carregarModosNFe();
  tela->FormShow();
  ASSERT_FALSE(tela->vPermiteContigenciaFSDA);
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);
  tela->alterarModoNFe("Normal");

  tela->comboModo->SetItems({"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"});
  tela->comboModo->SetItemIndex(0);
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->itemData(1).toInt(), 1);
  // Marked once, also when the list is prepared again; the mode is still found by its text.
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->Items(),
            (std::vector<std::string>{"Normal", "FS-DA (Desabilitado)", "SVC-SP", "EPEC", "NFF"}));
  EXPECT_EQ(edoc::IndiceModo(*tela->comboModo, "FS-DA"), 1);
  EXPECT_EQ(edoc::TextoModo(*tela->comboModo, 1), "FS-DA");
  for (const auto& [escolha, esperado] :
       std::vector<std::pair<int, int>>{{1, 0}, {3, 3}, {1, 3}, {0, 0}}) {
    tela->comboModo->SetItemIndex(escolha);
    EXPECT_EQ(tela->comboModo->ItemIndex(), esperado) << escolha;
  }
  // Chosen from the list: already back on the valid item when the list closes, so only the
  // question of the mode change is asked.
  tela->comboModo->SetItemIndex(1);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
  EXPECT_EQ(dialogs.Messages().back().text, "Deseja realmente mudar o Modo de Transmissão?");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
}

TEST_F(Nativo, ListaDeModosComFSDA) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 1");
  AbreSimulado();
  tela->comboModo->SetItems({"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"});
  tela->FormShow();
  ASSERT_TRUE(tela->vPermiteContigenciaFSDA);
  EXPECT_FALSE(tela->comboModo->itemData(1).isValid());
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
  EXPECT_EQ(tela->comboModo->Text(), "FS-DA");
}

// A marked item that is the chosen one: the list remembers no valid item; its mode, read
// through the mark, is still FS-DA for the emission form and for the company's guard.
TEST_F(Nativo, ModoDesabilitadoSelecionado) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 0");
  AbreSimulado();
  tela->comboModo->SetItems({"Normal", "FS-DA", "EPEC"});
  tela->comboModo->SetItemIndex(1);
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->Text(), "FS-DA (Desabilitado)");
  EXPECT_EQ(tela->comboModoTag, -1);
  EXPECT_EQ(tela->formaEmissaoNFe().codigo, 5);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
  EXPECT_EQ(dialogs.Messages().back().text,
            "O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.");
  // Untagged items and a list that allows FS-DA are left as they are.
  tela->DesabilitaModoContingencia(tela->comboModo, 2, true);
  tela->vPermiteContigenciaFSDA = true;
  tela->comboModo->setItemData(2, 1);
  tela->DesabilitaModoContingencia(tela->comboModo, 2, true);
  EXPECT_EQ(tela->comboModo->itemText(2).toStdString(), "EPEC");
}

TEST_F(Nativo, MotivosEFaixaDeContingencia) {
  AbreSimulado();
  tela->carregarMotivosContingencia(" Falha de rede ;; ;SEFAZ fora do ar;");
  EXPECT_EQ(tela->ComboBoxMotivoContingencia->Items(),
            (std::vector<std::string>{"Falha de rede", "SEFAZ fora do ar"}));
  EXPECT_EQ(tela->ComboBoxMotivoContingencia->currentIndex(), -1);
  // The demo's EPEC note 4206 waits for the authority.
  tela->TrataIndicadoresContingencia(tela->formaEmissaoNFe());
  EXPECT_EQ(tela->lblTextoDocumentosPendentes->text().toStdString(),
            "Documentos em Contingência não Autorizados: 1 (Transmitir)");
  EXPECT_TRUE(tela->pnlAlerta->isVisibleTo(tela.get()));
  EXPECT_TRUE(tela->pnlAlerta->isEnabled());
  // A count that fails: the strip shows 0, hidden, and the failure goes on up.
  base.Conn->ExecSQL("ALTER TABLE KAPRO_NFE.NOTA_FISCAL RENAME TO NOTA_FISCAL_FORA");
  EXPECT_ANY_THROW(tela->TrataIndicadoresContingencia(tela->formaEmissaoNFe()));
  EXPECT_EQ(tela->lblTextoDocumentosPendentes->text().toStdString(),
            "Documentos em Contingência não Autorizados: 0 (Transmitir)");
  EXPECT_FALSE(tela->pnlAlerta->isVisibleTo(tela.get()));
  EXPECT_FALSE(tela->pnlAlerta->isEnabled());
}

TEST_F(Nativo, ConfiguracaoDaEstacao) {
  // A new workstation: the defaults are written into [NFe].
  Abre("[Componente]\nAmbiente=0\n");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Produção");
  {
    QSettings ini(QString::fromStdString((pasta / "nfeConfig.ini").string()), QSettings::IniFormat);
    EXPECT_EQ(ini.value("NFe/IntervaloConsulta").toString(), "5000");
    EXPECT_EQ(ini.value("NFe/NumeroTentativas").toString(), "2");
    EXPECT_EQ(ini.value("Componente/Ambiente").toString(), "1");  // tpAmb of production
    EXPECT_EQ(ini.value("Componente/NumeracaoAmbiente").toString(), "tpAmb");
  }
  WriteFileBytes(pasta / "nfeConfig.ini", "[NFe]\nIntervaloConsulta=750\nNumeroTentativas=4\n");
  // The station's file lives in the user's private scratch folder (TMPDIR is the test's).
  WriteFileBytes(std::filesystem::path(PastaTemporariaPrivada()) / "eDOC.ini",
                 "[NFe]\nPrinter=Impressora que não existe\n");
  TF_eDoc_Nativo outra(*base.Conn);
  EXPECT_EQ(outra.FIntervaloConsultaSefaz, 750);
  EXPECT_EQ(outra.FNumeroTentativas, 4);
  EXPECT_EQ(outra.FNomeImpressora, "Impressora que não existe");
  EXPECT_EQ(outra.cmbImpressoras->currentIndex(), -1);

  WriteFileBytes(pasta / "nfeConfig.ini", "[NFe]\nIntervaloConsulta=5s\n");
  EXPECT_THROW(TF_eDoc_Nativo(*base.Conn), Exception);
}

}  // namespace
}  // namespace nativo_teste
}  // namespace kapro::teste
