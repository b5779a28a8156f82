// The manager's coupon operations, the server's CT-e mode and the certificate's expiry notice.
#include <QBoxLayout>

#include "edoc/U_eDoc.h"
#include "edoc/nfce_servidor.h"
#include "edoc/servidor_edoc.h"
#include "edoc/texto_edoc.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"

namespace kapro {

// The coupon object is created on first use and kept in nfce_, so later calls return the same one.
// The reference lasts as long as the form holds that object.
TNFCeNativo& TF_eDoc::NFCe() {
  if (!nfce_) nfce_ = novoNFCe();
  return *nfce_;
}

// Each call builds a separate object owned by the caller. NFCe() is the one that keeps and shares
// its own.
std::unique_ptr<TNFCeNativo> TF_eDoc::novoNFCe() {
  return std::make_unique<TNFCeServidor>(conn_);
}

// Besides returning the mode it updates the screen, but just for an FSDA answer: with NORMAL the
// controls stay as they were.
std::string TF_eDoc::retornaModoCTe() {
  const std::string resposta = cliente_.Get("/ManagerAPIWeb/cte/modo?getconfig");
  edoc::validaException(resposta, cliente_.Delimitador());
  const std::string maiusculo = edoc::Maiusculas(resposta);
  if (!edoc::Contem(maiusculo, "MODOOPERACAO=FSDA")) return "NORMAL";
  // The environment is the character after "AMBIENTE=": 2 for homologation.
  const size_t onde = maiusculo.find("AMBIENTE=");
  // The 9 is the length of "AMBIENTE=", and the size test covers an answer that ends right after
  // the sign. "AMBIENTE=2" shows Homologação; another digit or a missing entry shows Produção.
  const bool homologacao =
      onde != std::string::npos && onde + 9 < maiusculo.size() && maiusculo[onde + 9] == '2';
  lblAmbiente->setText(homologacao ? "Homologação" : "Produção");
  comboModo->SetItems({"Normal", "FS-DA", "SCAN", "EPEC"});
  // Index 1 is "FS-DA" in the list set just above, so the list order and this number must change
  // together.
  comboModo->SetItemIndex(1);
  GroupBoxMotivoContingencia->setVisible(true);
  return "CONTINGENCIA";
}

// Must run before AvisoCertificado and avisoVencimentoCertificado, which use these labels without
// testing them for null.
void TF_eDoc::MontaAvisoCertificado() {
  // The notice across the top, the expiry date in the status group.
  lblInfoCertificado = new ui::Label("lblInfoCertificado", "", Client());
  lblInfoCertificado->setAlignment(Qt::AlignCenter);
  lblInfoCertificado->setStyleSheet(
      "color: red; font-weight: bold; font-family: Arial; font-size: 15px;");
  lblInfoCertificado->setVisible(false);
  // Position 0 puts the notice above everything else in the column. insertWidget belongs to box
  // layouts, hence the cast; with another layout the label is created but not placed.
  if (auto* coluna = qobject_cast<QBoxLayout*>(Client()->layout()))
    coluna->insertWidget(0, lblInfoCertificado);
  auto* lblDataCertificado = new ui::Label("lblDataCertificado", "Data Certificado", GroupBoxEdoc);
  lblInfoDataCertificado = new ui::Label("lblInfoDataCertificado", "", GroupBoxEdoc);
  lblInfoDataCertificado->setStyleSheet("color: navy; font-weight: bold;");
  if (auto* lay = GroupBoxEdoc->layout()) {
    auto* linha = new QHBoxLayout;
    linha->setSpacing(6);
    linha->addWidget(lblDataCertificado);
    linha->addWidget(lblInfoDataCertificado, 1);
    lay->addItem(linha);
  }
}

// An empty text hides the notice, which is how callers clear it.
void TF_eDoc::AvisoCertificado(const std::string& texto) {
  lblInfoCertificado->setText(QString::fromStdString(texto));
  lblInfoCertificado->setVisible(!texto.empty());
}

void TF_eDoc::avisoVencimentoCertificado(const std::string& data) {
  if (data.empty()) {
    AvisoCertificado("Data de Validade do Certificado não encontrada!");
    return;
  }
  // The warning window in days comes from the parameters row, or is 50 when the query is closed or
  // empty.
  const int limite =
      Q_Parametros.Active() && !Q_Parametros.IsEmpty()
          ? static_cast<int>(Q_Parametros.FieldByName("QTD_DIAS_NOTIFICACAO").AsFloat())
          : 50;
  // The text is shown in full, while the day count below uses its first ten characters, which must
  // read as DD/MM/YYYY.
  lblInfoDataCertificado->setText(QString::fromStdString(data));
  // The day is counted; a time after the date does not change it.
  const Variant v = conn_.SelectValue(
      "SELECT (TRUNC(TO_DATE(:DATA, 'DD/MM/YYYY')) - TRUNC(SYSDATE)) DIAS FROM DUAL",
      {Variant(data.substr(0, 10))});
  const int dias = v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsFloat());
  std::string aviso;
  // With a limit of 50, 49 days left warns and 50 does not. Zero means it expires today and a
  // negative count that it has expired. A null count was already turned into 0.
  if (dias > 0 && dias < limite)
    aviso = "Faltam " + std::to_string(dias) + " Dia(s) para vencer o Certificado Digital!";
  else if (dias == 0)
    aviso = "O Certificado Digital Vence Hoje!";
  else if (dias < 0)
    aviso = "O Certificado Digital expirou!";
  if (aviso.empty()) return;
  AvisoCertificado(aviso);
  lblInfoDataCertificado->setStyleSheet("color: red; font-weight: bold;");
}

void TF_eDoc::VerificaVencimentoCertificado(const std::string& tipo) {
  try {
    // Clears the earlier notice first, so that a failed query does not leave an old warning on
    // screen.
    AvisoCertificado("");
    if (!Q_Parametros.Active()) AbreParametros();
    // Gives an empty text for a missing row or a null field. Otherwise the value is trimmed and
    // encoded, because it goes straight into the query string.
    const auto campo = [this](const char* nome) {
      return Q_Parametros.IsEmpty() || Q_Parametros.FieldByName(nome).IsNull()
                 ? std::string()
                 : net::FormEncode(edoc::Trim(Q_Parametros.FieldByName(nome).AsString()));
    };
    std::string caminho = "/ManagerAPIWeb/" + tipo + "/modo?GETVENCIMENTOCERTIFICADO";
    if (tipo == "nfse") caminho += "&nomecidade=" + campo("CIDADE");
    caminho += "&Grupo=" + campo("EDOC_GRUPO") + "&CNPJ=" + campo("CNPJ");
    const std::string resposta = cliente_.Get(caminho);
    edoc::validaException(resposta, cliente_.Delimitador());
    avisoVencimentoCertificado(edoc::Trim(resposta));
  } catch (const std::exception& e) {
    // A failure of the request, the validation or the date query ends in this dialog and does not
    // reach the caller.
    ui::MessageDlg(std::string("Não foi possível localizar o certificado digital. Favor verifique "
                               "o cadastro no Manager eDoc!\r") +
                       e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

}  // namespace kapro
