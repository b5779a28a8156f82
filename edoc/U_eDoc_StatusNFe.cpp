// The emission mode, the service status and the contingency indicators of the NF-e.
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocContingenciaEPEC.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/aba_viagem.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/modos_contingencia.h"
#include "edoc/texto_edoc.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "prints/duplicatas/sql_duplicatas.h"

namespace kapro {

using edoc::Maiusculas;
using edoc::Trim;

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

// Asks the status for the kind of document on the visible tab, MDF-e first, then NFS-e, with NF-e
// as the fallback. Failures end in the log, not in a dialog.
void TF_eDoc::btnAtualizaClick() {
  // No document kind asks the status for a company of country 5860.
  if (empresaPais5860()) return;
  try {
    if (mdfeVisivel())
      comandoMDFe('S');
    else if (abaNFSeAtiva())
      consultarStatusNFSe();
    else
      atualizarStatusServico();
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::atualizarStatusServico() {
  if (empresaPais5860()) return;
  // The button doubles as the busy flag: while it is disabled a further call returns at once. A
  // caller that wants a retry after a failure must enable it first.
  if (!btnAtualiza->isEnabled()) return;
  const int forma = formaEmissaoNFe().codigo;
  // Emission forms 4 and 5 leave before the button is touched, so it stays usable and no request
  // is made.
  if (forma == 5 || forma == 4) return;
  btnAtualiza->setEnabled(false);
  exibirLog("Consultando Status do Serviço...", kCorPreto);
  const std::string resposta = cliente_.Get("/ManagerAPIWeb/nfe/status");
  const bool vencido = verificaCertificadoVencido(resposta);
  // The panel gives the buttons back; "Atualiza" waits for the timer all the same.
  btnAtualiza->setEnabled(false);
  // With an expired certificate the labels and the mode stay as they were, and the timer is not
  // started here.
  if (vencido) return;
  if (abaRomaneioAtiva()) abaViagem_->carregarModosRomaneio();
  // Read before the answer is validated, so the labels and the mode list are updated even when
  // validaException then raises. In EPEC the answer is not validated and the timer is stopped.
  const std::string modo = validarStatus(resposta);
  if (modo != "EPEC") {
    edoc::validaException(resposta, cliente_.Delimitador());
    TimerAtualizaStatus.start();
  } else {
    TimerAtualizaStatus.stop();
  }
  // Removes the progress line. A failed validation never gets here, so the log is kept in that
  // case.
  LimpaLog();
}

// Cuts the answer marker by marker, dropping what lies before each one, so AMBIENTE, MODOATUAL,
// SCAN and NORMAL must be read in this order. Returns the mode word as the server wrote it,
// without separators.
std::string TF_eDoc::validarStatus(const std::string& retorno) {
  const auto limpa = [](std::string t) {
    t = SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " ");
    return Trim(t);
  };
  std::string s = Trim(SubstituiTexto(retorno, "\r\n", " "));
  s = edoc::Depois(s, "AMBIENTE=");
  lblAmbiente->setText(QString::fromStdString(limpa(edoc::Antes(s, "MODOATUAL"))));
  s = edoc::Depois(s, "MODOATUAL=");
  const std::string modo = limpa(edoc::Antes(s, "SCAN="));
  // The server's words map to fixed positions of the mode list, so reordering its items breaks
  // this. "FSDA" and "FS" share item 1, "SVCAN" and "SVCRS" item 2; an unlisted word leaves the
  // current item selected.
  if (modo == "Normal")
    comboModo->SetItemIndex(0);
  else if (modo == "FSDA" || modo == "FS")
    comboModo->SetItemIndex(1);
  else if (modo == "SVCAN" || modo == "SVCRS")
    comboModo->SetItemIndex(2);
  else if (modo == "EPEC")
    comboModo->SetItemIndex(3);
  GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
  s = edoc::Depois(s, "SCAN=");
  // Three leading characters are dropped before the text is shown: "107Ativo NORMAL=" leaves
  // "Ativo". The size test gives an empty label for a shorter rest, where substr could throw.
  s = s.size() > 3 ? s.substr(3) : std::string();
  lblScan->setText(QString::fromStdString(limpa(edoc::Antes(s, "NORMAL="))));
  s = edoc::Depois(s, "NORMAL=");
  s = s.size() > 3 ? s.substr(3) : std::string();
  lblSefaz->setText(QString::fromStdString(limpa(edoc::Antes(s, "[Estatística]"))));
  return modo;
}

bool TF_eDoc::PermiteContingenciaFSDA() {
  // Closed or empty parameters count as not allowed.
  return Q_ParametrosVendas.Active() && !Q_ParametrosVendas.IsEmpty() &&
         Q_ParametrosVendas.FieldByName("PERMITE_CONTIGENCIA_FSDA").AsFloat() == 1;
}

void TF_eDoc::comboModoCloseUp() {
  // The mode list is shared with the MDF-e tab, whose choice must not reach the NF-e mode command.
  if (mdfeVisivel()) return comandoMDFe('M');
  if (!PermiteContingenciaFSDA() && edoc::TextoModo(*comboModo) == "FS-DA") {
    // The list goes back to its first item before the warning, and the server is not asked.
    comboModo->SetItemIndex(0);
    Aviso("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.");
    return;
  }
  if (!Confirma("Deseja realmente mudar o Modo de Transmissão?")) return;
  // alterarModoNFe handles a server failure itself, so the EPEC timer and the pending count are
  // refreshed after a refused change too. Both follow the form in force after the attempt.
  alterarModoNFe(formaEmissaoNFe().descricao);
  HabilitarControleContingenciaEPEC(true);
  TrataIndicadoresContingencia(formaEmissaoNFe());
}

// Turns the caption into the server's word, for instance "SVC-AN" into "SVCAN"; "Normal" and
// "EPEC" pass unchanged. The messages keep the caption.
void TF_eDoc::alterarModoNFe(const std::string& modo) {
  std::string palavra = modo;
  if (modo == "FS-DA") palavra = "FSDA";
  if (modo == "SVC-AN") palavra = "SVCAN";
  if (modo == "SVC-RS") palavra = "SVCRS";
  try {
    LimpaLog();
    exibirLog("Solicitando alteração de modo ...", kCorPreto);
    const std::string r = cliente_.Get("/ManagerAPIWeb/nfe/modo?Modo=" + net::FormEncode(palavra));
    exibirLog("recuperando retorno ...", kCorPreto);
    // Must precede the success messages: an error answer raises here and goes to the handler
    // below.
    edoc::validaException(r, cliente_.Delimitador());
    exibirLog(Trim(edoc::Depois(r, cliente_.Delimitador())), kCorPreto);
    if (Maiusculas(modo) != "NORMAL") {
      GroupBoxMotivoContingencia->setVisible(true);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo + "\r" +
                         "Informe o Motivo da Contingência.",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      GroupBoxMotivoContingencia->setVisible(false);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para " + modo,
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    Erro(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo "
                     "Progresso!\r") +
         e.what());
    try {
      // atualizarStatusServico returns at once on a disabled button, so it is enabled first. The
      // inner try keeps a second failure in the log only.
      btnAtualiza->setEnabled(true);
      atualizarStatusServico();
    } catch (const std::exception& status) {
      exibirLog(status.what(), kCorVermelho);
    }
  }
}

void TF_eDoc::FormShow() {
  // Hidden first because TrataIndicadoresContingencia may return without touching the panel, which
  // would leave an old alert in view.
  pnlAlerta->setVisible(false);
  pnlAlerta->setEnabled(false);
  carregarPreferenciasImpressao();
  if (DocumentoDestinado()) {
    GroupBoxEdoc->setVisible(false);
    return;
  }
  // The MDF-e tab asks its own status when a command needs it; the NF-e's is not its mode.
  if (mdfeVisivel()) return;
  HabilitarControleContingenciaEPEC(true);
  TrataIndicadoresContingencia(formaEmissaoNFe());
  // The combo mirrors the server's current mode.
  try {
    atualizarStatusServico();
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    // A request that raised leaves the button disabled; without this the user could not ask again.
    btnAtualiza->setEnabled(true);
  }
  VerificaVencimentoCertificado(abaNFSeAtiva() ? "nfse" : "nfe");
}

void TF_eDoc::carregarPreferenciasImpressao() {
  if (!Q_Parametros.Active()) AbreParametros();
  // The preferences take the printer list from the parameters, so these are opened first; an empty
  // record gives an empty list. Until this has run impressoraServidor returns an empty name.
  preferencias_ = std::make_unique<TPreferenciasImpressaoEdoc>(
      conn_, *CheckUtilizaImpressaoEdoc, *ComboBoxImpressoras,
      Q_Parametros.IsEmpty() ? std::string() : Texto(Q_Parametros.FieldByName("IMPRESSORAS_EDOC")));
  preferencias_->carregarPreferenciasImpressao();
}

std::string TF_eDoc::impressoraServidor() const {
  return preferencias_ ? preferencias_->impressoraEscolhida() : std::string();
}

void TF_eDoc::HabilitarControleContingenciaEPEC(bool habilitar) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) AbreParametros();
  // Stopped before any test, so switching the control off, or finding it inactive, also ends a
  // timer already running.
  TimerStandBy.stop();
  if (!habilitar || Q_Parametros.IsEmpty() ||
      Q_Parametros.FieldByName("ATIVA_CONTROLE_EPEC").AsFloat() != 1)
    return;
  // The fraction is cut: 2.9 becomes 2 minutes, and 0.5 becomes 0, which counts as not configured.
  const int minutos =
      static_cast<int>(Q_Parametros.FieldByName("CONTROLE_EPEC_INTERVALO").AsFloat());
  if (minutos <= 0) {
    Aviso(
        "Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por "
        "favor Verique!");
    // The step that asked for the control (the form's show, a mode change) stops here.
    Abort();
  }
  // The timer takes milliseconds: 10 minutes become 600000.
  TimerStandBy.start(minutos * 60000);
}

void TF_eDoc::TrataIndicadoresContingencia(const TFormaEmissao& forma) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) AbreParametros();
  // Outside form 1, or with the control inactive, the alert panel is left as it stands.
  if (forma.codigo != 1 || Q_Parametros.FieldByName("ATIVA_CONTROLE_EPEC").AsFloat() != 1) return;
  const auto mostra = [this](int64_t quantos) {
    lblTextoDocumentosPendentes->setText(QString::fromStdString(
        SubstituiTexto("Documentos em Contingência não Autorizados: %s (Transmitir)", "%s",
                       std::to_string(quantos))));
    pnlAlerta->setVisible(quantos > 0);
    pnlAlerta->setEnabled(quantos > 0);
  };
  try {
    // Counts the company's notes still in situation P under emission form 4. Positions 21 and 22
    // of the access key hold the document model, so 55 keeps NF-e and leaves out NFC-e, which is
    // 65.
    const Variant n = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = :E AND CHAVE_ACESSO "
        "IS NOT NULL AND SUBSTR(CHAVE_ACESSO, 21, 2) = '55' AND SITUACAO = 'P' AND "
        "FORMA_EMISSAO = 4",
        {Q_Parametros.FieldByName("CODIGO_EMPRESA").Value()});
    mostra(n.IsNullOrEmpty() ? 0 : n.AsInteger());
  } catch (...) {
    // Hides the panel before the error goes on, so a failed count never leaves an old number on
    // show.
    mostra(0);
    throw;
  }
}

void TF_eDoc::btnContingenciaClick() {
  if (Maiusculas(formaEmissaoNFe().descricao) != "NORMAL") {
    Aviso(
        "A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor "
        "Verifique");
    return;
  }
  // The dialog works on this manager by reference and lives only for the modal call.
  TF_eDocContingenciaEPEC dialogo(*this, this);
  dialogo.ShowModal();
}
}  // namespace kapro
