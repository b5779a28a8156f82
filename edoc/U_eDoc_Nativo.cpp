/*
 * Runs the e-document manager on the workstation itself, talking to the tax authority through
 * local components instead of a server. A send builds the notes' text, has it converted, signed
 * and sent as a lot, then asks for the lot's receipt and applies each answer to its note. Raw
 * answers pass through one normalisation, so sending, resolving and querying share the same result
 * handling. The operation mode of the NF-e component is shared state: status checks change it for
 * a moment and must put it back. Notes whose answer is not ready keep their receipt, which the
 * resolve uses later.
 */
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/dialogos_edoc.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QThread>
#include <algorithm>

#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/abas_cte.h"
#include "edoc/abas_mdfe.h"
#include "edoc/cancelamento_edoc.h"
#include "edoc/comprovantes_edoc.h"
#include "edoc/envio_nfe.h"
#include "edoc/modos_contingencia.h"
#include "edoc/nfce_cupom.h"
#include "edoc/servidor_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/verificacoes_edoc.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

// Points to the form built last; it is null before the first one is built and after that one is
// destroyed.
TF_eDoc_Nativo* F_eDoc_Nativo = nullptr;

namespace {

using edoc::Texto;

int64_t Id(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_NOTA_FISCAL").AsFloat());
}

// A whole number of [NFe] `chave` of nfeConfig.ini; a missing or empty key gets `padrao`,
// written back into the file.
int LeInteiro(QSettings& ini, const char* chave, const char* padrao) {
  // A missing IntervaloConsulta gives "5000", which is stored and returned as 5000. The value is
  // trimmed first, so " 2 " reads as 2 and a key of blanks counts as empty.
  QString valor = ini.value(chave).toString().trimmed();
  if (valor.isEmpty()) {
    valor = padrao;
    ini.setValue(chave, valor);
  }
  // toInt reports failure for text such as "5s" and for numbers beyond the int range. The
  // exception names file and key, so a mistyped setting is noticed and not quietly replaced by the
  // default.
  bool ok = false;
  const int n = valor.toInt(&ok);
  if (!ok)
    throw Exception("'" + valor.toStdString() + "' não é um valor inteiro válido (nfeConfig.ini, " +
                    chave + ")");
  return n;
}

}  // namespace

TF_eDoc_Nativo::TF_eDoc_Nativo(db::Connection& conn, QWidget* owner)
    : TF_eDoc(conn, owner, Nativo{}) {
  setObjectName("F_eDoc_Nativo");
  btnComprovantePy->OnClick = [this] { btnComprovanteClick(*this); };
  // The NF-e list's print and preview; the received document's keep their own road, and the
  // NFS-e, which the server makes, the server-mode manager's.
  for (auto [botao, imprime] : {std::pair{btnImprime, true}, std::pair{btnPreview, false}})
    botao->OnClick = [this, imprime = imprime] {
      // A received document is tested first because it has its own print path, whatever tab is
      // active.
      if (DocumentoDestinado()) {
        processarDocumentoDestinado(imprime ? "Imprimir" : "Visualizar");
        return;
      }
      // EAbort is a deliberate stop and ends the click in silence. Any other error becomes a red
      // log line instead of leaving the click handler.
      try {
        if (abaNFSeAtiva())
          imprime ? imprimeNFe(false) : previewNFSe();
        else
          imprime ? imprimeFacade() : previewNFe();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        exibirLog(e.what(), kCorVermelho);
      }
    };
  // currentIndexChanged fires for changes made by code as well as by the user, which is why
  // comboModoChange blocks signals while it puts an index back.
  QObject::connect(comboModo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                   [this](int) { comboModoChange(); });
  // The printers of the workstation, then one empty item.
  auto* lblImpressoras = new ui::Label("lblImpressoras", "Impressora", GroupBoxEdoc);
  cmbImpressoras = new ui::ComboBox("cmbImpressoras", GroupBoxEdoc);
  std::vector<std::string> impressoras;
  for (const QString& nome : QPrinterInfo::availablePrinterNames())
    impressoras.push_back(nome.toStdString());
  // Choosing the empty item stores an empty printer name. With no printer installed the list stays
  // wholly empty.
  if (!impressoras.empty()) impressoras.emplace_back();
  cmbImpressoras->SetItems(impressoras);
  // In the row of "Utilizar Gerenciador eDoc", so the status group keeps the manager within
  // the screen's height.
  if (auto* lay = GroupBoxEdoc->layout())
    for (int i = 0; i < lay->count(); ++i)
      if (auto* linha = qobject_cast<QBoxLayout*>(lay->itemAt(i)->layout());
          linha != nullptr && linha->indexOf(CheckUtilizaImpressaoEdoc) >= 0) {
        linha->addWidget(lblImpressoras);
        linha->addWidget(cmbImpressoras, 1);
        break;
      }
  // activated fires only on a user's choice, so the selection that LeConfiguracaoEstacao makes
  // does not write the file again. The file and key must match the ones read there.
  QObject::connect(cmbImpressoras, QOverload<int>::of(&QComboBox::activated), [this](int) {
    FNomeImpressora = cmbImpressoras->currentText().toStdString();
    QSettings edoc(QDir(QString::fromStdString(obterDiretorioTemporario())).filePath("eDOC.ini"),
                   QSettings::IniFormat);
    edoc.setValue("NFe/Printer", QString::fromStdString(FNomeImpressora));
  });
  // Runs after the printer list is filled, since it looks for the stored printer among the items.
  LeConfiguracaoEstacao();
  PreparaMenuChaveAcesso();
  F_eDoc_Nativo = this;
}

// The tab objects were built from this form, so they go while its widgets and queries still exist.
// Resetting them by hand also fixes the order, manifests before CT-e, whatever the order of the
// members.
TF_eDoc_Nativo::~TF_eDoc_Nativo() {
  abasMDFe_.reset();  // its grid observes its listing; it hooks the trip tab's
  abasCTe_.reset();   // its grids observe its listings
  // A form built later has already taken the global pointer; destroying the older one must not
  // clear it.
  if (F_eDoc_Nativo == this) F_eDoc_Nativo = nullptr;
}

// Builds the CT-e tabs at first use and returns the same object afterwards. Code that only wants
// to know whether they are in use tests the pointer, as FormShow does, because a call here would
// create them.
TAbasCTe& TF_eDoc_Nativo::abasCTe() {
  if (!abasCTe_) abasCTe_ = std::make_unique<TAbasCTe>(*this);
  return *abasCTe_;
}

TAbasMDFe& TF_eDoc_Nativo::abasMDFe() {
  if (!abasMDFe_) abasMDFe_ = std::make_unique<TAbasMDFe>(*this);
  return *abasMDFe_;
}

void TF_eDoc_Nativo::gerenciarMDFe() {
  abasMDFe().gerenciarMDFe();
}

void TF_eDoc_Nativo::gerenciarCTe() {
  abasCTe().gerenciarCTe();
}

void TF_eDoc_Nativo::gerenciarViagem() {
  abasMDFe();  // the trip's manifests beside it
  abasCTe().gerenciarViagem();
}

void TF_eDoc_Nativo::gerenciarRomaneio() {
  // The trip and MDF-e tabs are there for the load lists' trip CT-e and manifests.
  abasMDFe();
  TF_eDoc::gerenciarRomaneio();
}

// Reads the receipt polling settings from nfeConfig.ini and the chosen printer from eDOC.ini. An
// invalid number in the first file throws, and as the constructor calls this method, the form is
// then not built.
void TF_eDoc_Nativo::LeConfiguracaoEstacao() {
  {
    // The block ends the life of ini early: QSettings writes pending changes when destroyed, so
    // defaults added by LeInteiro reach the file here.
    QSettings ini(QDir(QString::fromStdString(edoc::pastaConfiguracaoComponentes()))
                      .filePath("nfeConfig.ini"),
                  QSettings::IniFormat);
    ini.beginGroup("NFe");
    FIntervaloConsultaSefaz = LeInteiro(ini, "IntervaloConsulta", "5000");
    FNumeroTentativas = LeInteiro(ini, "NumeroTentativas", "2");
    ini.endGroup();
  }
  const std::string temporario = obterDiretorioTemporario();
  if (!temporario.empty()) {
    QSettings edoc(QDir(QString::fromStdString(temporario)).filePath("eDOC.ini"),
                   QSettings::IniFormat);
    FNomeImpressora = edoc.value("NFe/Printer").toString().toStdString();
  }
  // Starts from no selection. A stored printer that is not installed leaves the combo blank, while
  // FNomeImpressora still holds its name.
  cmbImpressoras->setCurrentIndex(-1);
  for (int i = 0; i < cmbImpressoras->count(); ++i)
    if (cmbImpressoras->itemText(i).toStdString() == FNomeImpressora)
      cmbImpressoras->setCurrentIndex(i);
}

// Waits without freezing the window. Clicks and timers are handled during the wait, so other
// handlers of the form can run before it returns and callers must not assume that nothing moved
// meanwhile. Zero or a negative time returns at once.
void TF_eDoc_Nativo::Espera(int ms) {
  QElapsedTimer relogio;
  relogio.start();
  while (relogio.elapsed() < ms) {
    QApplication::processEvents();
    // Sleeps in slices of at most 50 ms to keep the window responsive: a wait of 120 ms takes
    // about 50, 50 and 20. The lower bound of 0 matters because processEvents can use up the rest,
    // and a negative value would become a huge unsigned sleep.
    QThread::msleep(std::min<qint64>(50, std::max<qint64>(0, ms - relogio.elapsed())));
  }
}

// Clears the old warning, then passes on the expiry date of the component for the kind. A kind
// without a component passes an empty date. A failure is shown in a dialog and goes no further, so
// the opening of the manager continues.
void TF_eDoc_Nativo::VerificaVencimentoCertificado(const std::string& tipo) {
  try {
    AvisoCertificado("");
    // The kind's component; "nfse" and the others have none.
    std::string data;
    if (tipo == "nfe")
      data = FormatDateTime("dd/mm/yyyy", spdNFe->VencimentoCertificado());
    else if (tipo == "cte")
      data = FormatDateTime("dd/mm/yyyy", spdCTe->VencimentoCertificado());
    else if (tipo == "mdfe")
      data = FormatDateTime("dd/mm/yyyy", spdMDFe->VencimentoCertificado());
    avisoVencimentoCertificado(data);
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Não foi possível localizar o certificado digital. Favor verifique "
                               "o parâmetro \"caminho do certificado\"!\r") +
                       e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

namespace {

// The mode list drawn by the form while FS-DA is not allowed: the disabled FS-DA item in grey (on
// white when selected), the others white on the selection, black otherwise.
class DesenhoListaModos : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints background and text entirely by itself. An item counts as FS-DA when its UserRole data
  // is 1, the mark that PreparaListaModos sets; items without that data read as 0.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selecionado = option.state & QStyle::State_Selected;
    const bool fsda = index.data(Qt::UserRole).toInt() == 1;
    painter->fillRect(option.rect,
                      selecionado ? (fsda ? QColor(Qt::white) : option.palette.highlight().color())
                                  : option.palette.base().color());
    painter->setPen(fsda ? QColor(128, 128, 128)
                         : (selecionado ? QColor(Qt::white) : QColor(Qt::black)));
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }
};

}  // namespace

// Decides by the active tab how much of the usual opening runs. With a CT-e or MDF-e tab active
// the alert panel is hidden and the rest is skipped.
void TF_eDoc_Nativo::FormShow() {
  if ((abasCTe_ && abasCTe_->abaCTeAtiva()) || (abasMDFe_ && abasMDFe_->abaMDFeAtiva())) {
    pnlAlerta->setVisible(false);
    pnlAlerta->setEnabled(false);
    return;
  }
  // The NFS-e go through the server: its fixed status, no component and no certificate.
  if (abaNFSeAtiva()) {
    pnlAlerta->setVisible(false);
    pnlAlerta->setEnabled(false);
    carregarPreferenciasImpressao();
    consultarStatusNFSe();
    return;
  }
  TF_eDoc::FormShow();
  // A received document is not issued here, so its window gets no emission mode list.
  if (DocumentoDestinado()) return;
  PreparaListaModos();
}

// Called when the form is shown, after the base class has done its part. It records the current
// mode as the one to return to and sets up how the list behaves and is drawn.
void TF_eDoc_Nativo::PreparaListaModos() {
  vPermiteContigenciaFSDA = PermiteContingenciaFSDA();
  comboModoTag = comboModo->ItemIndex();
  const int fsda = edoc::IndiceModo(*comboModo, "FS-DA");
  if (fsda >= 0) {
    // The mark 1 is what both the drawing and comboModoChange look for. An empty QVariant removes
    // a mark left from an earlier showing.
    comboModo->setItemData(fsda, vPermiteContigenciaFSDA ? QVariant() : QVariant(1));
    edoc::HabilitaModoContingencia(comboModo, fsda);
    DesabilitaModoContingencia(comboModo, fsda, true);
  }
  if (vPermiteContigenciaFSDA)
    comboModo->setItemDelegate(new QStyledItemDelegate(comboModo));
  else
    comboModo->setItemDelegate(new DesenhoListaModos(comboModo));
}

// Undoes the choice of a forbidden FS-DA. If index 0 was the last accepted mode and the user picks
// the marked item, the combo goes back to 0; a permitted item becomes the new index to return to.
// When FS-DA is allowed nothing has to be tracked.
void TF_eDoc_Nativo::comboModoChange() {
  if (vPermiteContigenciaFSDA) return;
  const int indice = comboModo->ItemIndex();
  if (indice >= 0 && comboModo->itemData(indice).toInt() == 1) {
    // Without the blocker, setting the index would call this method again from within itself.
    const QSignalBlocker bloqueio(comboModo);
    comboModo->SetItemIndex(comboModoTag);
  } else {
    comboModoTag = indice;
  }
}

void TF_eDoc_Nativo::configurarManager(const std::string&) {
  AbreParametros();
  lblAmbiente->setText(QString::fromStdString(edoc::DescricaoAmbiente(*spdNFe)));
}

// Turns a raw answer, whose situacao holds the authority's code, into the manager's form, where
// that code moves to codigoRetorno and situacao holds the internal status. XML is not carried
// over; callers that need it must put it back.
void TF_eDoc_Nativo::normalizarRetornoSefaz(const TRetornoManager& sefaz, int64_t id,
                                            TRetornoManager& r) {
  try {
    // r is emptied before sefaz is read, so the two must be different objects.
    // reinterpretarConsulta copies its result first for this reason.
    r = {};
    r.id_documento = static_cast<double>(id);
    const std::string& chave = sefaz.chaveAcesso;
    r.chaveAcesso = chave;
    if (!chave.empty()) {
      r.digitoChaveAcesso = chave.substr(chave.size() - 1);
      // Positions count from 1, as in the layout of the access key. A key too short for a piece
      // gives an empty text instead of a partial one: parte(26, 9) needs at least 34 characters.
      const auto parte = [&chave](size_t de, size_t n) {
        return chave.size() >= de + n - 1 ? chave.substr(de - 1, n) : std::string();
      };
      r.modeloDocumento = parte(21, 2);
      r.serie_documento = parte(23, 3);
      r.numero_documento = parte(26, 9);
      r.formaEmissao = parte(35, 1);
    }
    r.codigoRetorno = sefaz.situacao;
    r.descricaoRetorno = sefaz.descricaoSituacao;
    // An empty code skips the conversion, since there is no number to read, and leaves the status
    // empty; consultaEmAberto treats that as still open.
    r.situacao =
        sefaz.situacao.empty() ? std::string() : situacaoPorCodigoSefaz(StrToInt(sefaz.situacao));
    if (!r.situacao.empty()) r.descricaoSituacao = descricaoSituacaoNFe(r.situacao);
    r.protocolo = sefaz.protocolo;
    r.dataAutorizacao = sefaz.dataAutorizacao;
    r.dataCancelamento = sefaz.dataCancelamento;
    r.protocoloCancelamento = sefaz.protocoloCancelamento;
    r.dataEncerramento = sefaz.dataEncerramento;
    r.protocoloEncerramento = sefaz.protocoloEncerramento;
    r.xmlDestinatario = sefaz.retorno_completo;
    r.retorno_completo = sefaz.retorno_completo;
    // EPEC holds for model 55 only, and then either sign is enough: the word with spaces around it
    // in the description, or emission form 4 taken from the key.
    r.EPEC = r.modeloDocumento == "55" &&
             (edoc::Contem(sefaz.descricaoSituacao, " EPEC ") || r.formaEmissao == "4");
  } catch (const std::exception& e) {
    throw Exception(
        std::string(
            "Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r") +
        e.what());
  }
}

// Adds the contingency rules to the plain normalisation. They run second because they work on the
// filled result, and they get the description in capitals so that letter case does not matter. An
// error in the first step arrives already wrapped, so its message carries both headings.
void TF_eDoc_Nativo::interpretarRetornoNFe(int64_t id, const TRetornoManager& sefaz,
                                           const std::string& forma, TRetornoManager& r) {
  try {
    normalizarRetornoSefaz(sefaz, id, r);
    edoc::aplicaRegrasContingencia(r, edoc::Maiusculas(sefaz.descricaoSituacao), forma);
  } catch (const std::exception& e) {
    throw Exception(
        std::string("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r") +
        e.what());
  }
}

// True while a query has not given a final result. The empty text is listed because
// normalizarRetornoSefaz leaves it when the answer has no code.
bool TF_eDoc_Nativo::consultaEmAberto(const TRetornoManager& r) {
  static const char* const kNaoFinais[] = {"P", "", "REGISTRADA", "ENVIADA", "REJEITADA"};
  return std::find(std::begin(kNaoFinais), std::end(kNaoFinais), r.situacao) !=
         std::end(kNaoFinais);
}

// Applies the contingency rules to a result that was already normalised. It rebuilds a raw answer
// by moving codigoRetorno back into situacao; passing the internal status there instead would make
// the code conversion fail on a letter.
void TF_eDoc_Nativo::reinterpretarConsulta(int64_t id, TRetornoManager& r) {
  const TRetornoManager consultado = r;
  TRetornoManager bruto;
  bruto.chaveAcesso = consultado.chaveAcesso;
  bruto.situacao = consultado.codigoRetorno;
  bruto.descricaoSituacao = consultado.descricaoRetorno;
  bruto.protocolo = consultado.protocolo;
  bruto.dataAutorizacao = consultado.dataAutorizacao;
  bruto.dataCancelamento = consultado.dataCancelamento;
  bruto.protocoloCancelamento = consultado.protocoloCancelamento;
  bruto.XML = consultado.XML;
  interpretarRetornoNFe(id, bruto, "", r);
  // The normalisation emptied r and does not copy XML, so it is restored from the copy.
  r.XML = consultado.XML;
}

// Commits by itself, and with it whatever else is pending on the connection.
void TF_eDoc_Nativo::salvarReciboNFe(int64_t id, const std::string& recibo) {
  try {
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET NUMERO_RECIBO = :R WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(recibo), Variant(id)});
    conn_.Commit();
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao setar o recibo na NFe! ") + e.what());
  }
}

// Stores the XML that the component left on disk under the access key. With no folder, key or file
// it returns quietly and the stored XML stays as it was; a file that exists but cannot be read
// throws. It does not commit: the callers do.
void TF_eDoc_Nativo::salvarXmlDestinatario(int64_t id, const std::string& chave) {
  if (spdNFe->DiretorioXmlDestinatario.empty() || chave.empty()) return;
  QFile arquivo(QDir(QString::fromStdString(spdNFe->DiretorioXmlDestinatario))
                    .filePath(QString::fromStdString(chave + "-nfe.xml")));
  if (!arquivo.exists()) return;
  if (!arquivo.open(QIODevice::ReadOnly))
    throw Exception("Problemas ao setar o XML na NFe!\rNão foi possível ler \"" +
                    arquivo.fileName().toStdString() + "\".");
  const QByteArray xml = arquivo.readAll();
  try {
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(xml.toStdString()), Variant(id)});
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao setar o XML na NFe!\r") + e.what());
  }
}

// Takes both id and key from r, so r must already be normalised.
void TF_eDoc_Nativo::gravarXmlNFe(const TRetornoManager& r) {
  salvarXmlDestinatario(static_cast<int64_t>(r.id_documento), r.chaveAcesso);
  conn_.Commit();
}

// Applies each answer of a receipt to its note. With q, answers for notes outside the selection
// are skipped; without it the note is looked up in the table by its key. r is overwritten by each
// answer and holds the last one on return.
void TF_eDoc_Nativo::aplicarRecibo(const TRetornoRecibo& recibo, const std::string& numeroRecibo,
                                   data::Query* q, TRetornoManager& r, bool permiteReenvio) {
  for (const TRetornoManager& elemento : recibo.protNFe) {
    if (elemento.chaveAcesso.empty()) continue;
    int64_t id = 0;
    if (q) {
      // A found key also moves the cursor of q, and Id then reads that row.
      if (!q->Locate("CHAVE_ACESSO", {Variant(elemento.chaveAcesso)}, {})) continue;
      id = Id(*q);
    } else {
      const Variant v = conn_.SelectValue(
          "SELECT ID_NOTA_FISCAL FROM KAPRO_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO = :C",
          {Variant(elemento.chaveAcesso)});
      if (v.IsNullOrEmpty()) continue;
      id = static_cast<int64_t>(v.AsFloat());
    }
    // Receipt and XML are committed before the answer is interpreted, so an error in the
    // interpretation does not lose them.
    if (!numeroRecibo.empty()) salvarReciboNFe(id, numeroRecibo);
    salvarXmlDestinatario(id, elemento.chaveAcesso);
    conn_.Commit();
    interpretarRetornoNFe(id, elemento, formaEmissaoNFe().descricao, r);
    gerenciaResultadoNFe(r, permiteReenvio);
    exibirResultadoNFe(r, "NFe");
  }
}

// quantidade is the number of notes sent under the receipt and is handed to the reader of the
// answer. The callback parses and returns the status code, which lerRetornoValido needs to judge
// the answer.
void TF_eDoc_Nativo::consultarReciboNFe(const std::string& numero, int quantidade,
                                        TRetornoRecibo& recibo) {
  const std::string resposta = spdNFe->ConsultarRecibo(numero);
  lerRetornoValido(resposta, [&] {
    lerRetornoConsultaRecibo(resposta, quantidade, recibo);
    return recibo.cStat;
  });
}

// Sends the whole selection as one lot. The refusals come first, while no note has been changed.
// After that the notes are marked and built one by one, the lot is sent once and its receipt is
// polled for a limited number of tries.
void TF_eDoc_Nativo::enviarLoteNFe(data::Query& q, TRetornoManager& r) {
  if (recusaEntradaComDevolucao(q)) return;
  // A load list shipped on an acquirer's account goes once its acquirer's key and the shipment's
  // closing are typed.
  if (PageControl1->ActivePage() == TabSheetRomaneio && Q_Romaneio.Active() &&
      !Q_Romaneio.IsEmpty() &&
      edoc::RomaneioSemChaveAdquirente(
          conn_, Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsInteger(),
          [this](const std::string& texto, int cor) { exibirLog(texto, cor); })) {
    exibirLog(TraduzMensagemErro(
                  conn_,
                  "Não foi possível transmitir a nota. Para faturamentos do tipo Remessa por Conta "
                  "e Ordem é necessário informar a Chave de Acesso da Nota de Venda do Adquirente "
                  "no Fechamento do Romaneio e Fechar a Remessa."),
              kCorVermelho);
    return;
  }
  // Without the components nothing is marked in processing: the notes stay in typing.
  spdNFe->ExigeServico();
  try {
    exibirLog("Montando lote de envio NFe...", kCorPreto);
    std::vector<std::string> lote;
    const TFormaEmissao forma = formaEmissaoNFe();
    int quantidade = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      TNFe fe;
      fe.id_nota = Id(q);
      // Only notes still in form 1 take the form chosen in the window; a note already given
      // another form keeps it.
      if (q.FieldByName("FORMA_EMISSAO").AsFloat() == 1) {
        fe.descricaoFormaEmissao = forma.descricao;
        setarFormaEmissaoNFe(fe.id_nota, forma.codigo);
      }
      setarSituacaoNFeProcessamento(fe.id_nota);
      validarRegraTransportadora(fe.id_nota);
      // The number is settled before the text is built, and the text is built before it is stored
      // and added to the lot.
      atualizarNumeroNFe(q);
      montarTx2NFe(fe);
      gravarTx2NFe(fe);
      lote.insert(lote.end(), fe.NFe.begin(), fe.NFe.end());
      ++quantidade;
      exibirLog("NFe " + Texto(q.FieldByName("NUMERO_DOCUMENTO")) + " adicionado ao lote.",
                kCorPreto);
    }
    exibirLog("Enviando Lote...aguardando retorno da SEFAZ", kCorPreto);
    // The innermost call runs first: the text becomes XML, the XML is signed, and the signed lot
    // is sent.
    const std::string resposta = spdNFe->EnviarNF(
        "1", spdNFe->AssinarNota(spdNFe->ConverterLoteParaXml(edoc::TextoTx2(lote))));
    // The raw text is checked before parsing, so an error reported by the component is raised with
    // its own message.
    edoc::validaException(resposta, Texto(Q_Parametros.FieldByName("EDOC_DELIMITADOR")));
    TRetornoManager envio;
    lerRetornoValido(resposta, [&] {
      lerRetornoEnvio(resposta, envio);
      return envio.situacao;
    });
    if (envio.recibo.empty()) {
      // Refused as a whole: the notes stay in processing for the resolve.
      exibirLog("Código " + envio.situacao + "  " + envio.descricaoSituacao, kCorVermelho);
      return;
    }
    exibirLog("Processando retorno...", kCorPreto);
    Espera(FEsperaPrimeiraConsulta);
    TRetornoRecibo recibo;
    consultarReciboNFe(envio.recibo, quantidade, recibo);
    // Asks again until the lot's cStat is 104 or the tries run out. With the defaults of 2 tries
    // and 5000 ms there are at most three queries, the last one about ten seconds after the first,
    // not counting the time of the queries themselves.
    for (int tentativa = 0; recibo.cStat != "104" && tentativa < FNumeroTentativas; ++tentativa) {
      Espera(FIntervaloConsultaSefaz);
      consultarReciboNFe(envio.recibo, quantidade, recibo);
    }
    // Each note of the lot gets the receipt even when no final answer came; resolverNFeFacade
    // finds the notes of the lot by it later.
    for (q.First(); !q.Eof(); q.Next()) {
      salvarReciboNFe(Id(q), envio.recibo);
      salvarXmlDestinatario(Id(q), Texto(q.FieldByName("CHAVE_ACESSO")));
      conn_.Commit();
    }
    if (recibo.cStat == "104")
      aplicarRecibo(recibo, envio.recibo, &q, r);
    else
      exibirLog(recibo.xMotivo, kCorPreto);
    // Runs for the whole selection; the method itself reads which notes are now authorised.
    enviarEmailsAutorizadas(q);
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

// Sends the XML already stored for each note, without building or signing it again. The walk
// begins at the current row, so the caller must have the cursor on the first note.
void TF_eDoc_Nativo::enviar_nfeEpec_completo(data::Query& q_notas) {
  try {
    std::string lote;
    int quantidade = 0;
    for (; !q_notas.Eof(); q_notas.Next()) {
      lote += Texto(q_notas.FieldByName("ARQUIVO_NFE")) + "\r\n";
      ++quantidade;
    }
    const std::string resposta = spdNFe->EnviarNF("1", lote);
    edoc::validaException(resposta, Texto(Q_Parametros.FieldByName("EDOC_DELIMITADOR")));
    TRetornoManager envio;
    lerRetornoValido(resposta, [&] {
      lerRetornoEnvio(resposta, envio);
      return envio.situacao;
    });
    exibirLog("Processando retorno...", kCorPreto);
    // Any code other than 103 ends here, with no receipt to ask about and the notes as they were.
    if (envio.situacao != "103") return;
    TRetornoRecibo recibo;
    consultarReciboNFe(envio.recibo, quantidade, recibo);
    // The element is copied because the stored XML is added to it. Answers whose key is not among
    // the notes are skipped.
    for (TRetornoManager elemento : recibo.protNFe) {
      if (!q_notas.Locate("CHAVE_ACESSO", {Variant(elemento.chaveAcesso)}, {})) continue;
      const int64_t id = Id(q_notas);
      if (!envio.recibo.empty()) salvarReciboNFe(id, envio.recibo);
      elemento.XML = {Texto(q_notas.FieldByName("ARQUIVO_NFE"))};
      TRetornoManager r;
      interpretarRetornoNFe(id, elemento, formaEmissaoNFe().descricao, r);
      gerenciaResultadoNFe(r, true);
      exibirResultadoNFe(r, "NFe");
    }
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

void TF_eDoc_Nativo::exibirResultadoNFe(const TRetornoManager& r, const std::string& tipo) {
  const edoc::LinhaResultado linha = edoc::LinhaResultadoNFe(r, tipo, false);
  exibirLog(linha.Texto, linha.Cor);
}

void TF_eDoc_Nativo::MarcaCupomNaoTransmitido(double idCupom) {
  edoc::marcarCupomNaoTransmitido(conn_, idCupom);
}

// Sends one note again on its own, in contrast to the lot of enviarLoteNFe. The result comes back
// in r, whichever of the two answers decides it.
void TF_eDoc_Nativo::reenviarNFe(int64_t id, const std::string&, TRetornoManager& r) {
  spdNFe->ExigeServico();
  exibirLog("Envio NFe...", kCorPreto);
  setarSituacaoNFeProcessamento(id);
  TNFe fe;
  fe.id_nota = id;
  montarTx2NFe(fe);
  gravarTx2NFe(fe);
  // Added after the text has been stored, so the line goes to the component but not into the
  // stored copy.
  fe.NFe.push_back("ignorarmodo=true");
  exibirLog("Enviando NFe...aguardando retorno da SEFAZ", kCorPreto);
  const std::string resposta = spdNFe->EnviarNF(
      "1", spdNFe->AssinarNota(spdNFe->ConverterLoteParaXml(edoc::TextoTx2(fe.NFe))));
  edoc::validaException(resposta, Texto(Q_Parametros.FieldByName("EDOC_DELIMITADOR")));
  TRetornoManager envio;
  lerRetornoValido(resposta, [&] {
    lerRetornoEnvio(resposta, envio);
    return envio.situacao;
  });
  exibirLog("Processando retorno...", kCorPreto);
  // Without code 103 no receipt query follows, so the answer to the send is itself the note's
  // result.
  if (envio.situacao != "103") {
    interpretarRetornoNFe(id, envio, formaEmissaoNFe().descricao, r);
    exibirResultadoNFe(r, "NFe");
    return;
  }
  TRetornoRecibo recibo;
  consultarReciboNFe(envio.recibo, 1, recibo);
  // The note already went again alone: an answer still in EPEC processing waits for the
  // resolve instead of sending it once more, and again.
  aplicarRecibo(recibo, envio.recibo, nullptr, r, false);
}

// Asks the authority about one key and returns the normalised answer in r. The result handling is
// left to the caller, so a query alone does not change the note.
void TF_eDoc_Nativo::consultarNFe(const std::string& chave, TRetornoManager& r, int64_t id) {
  const std::string resposta = spdNFe->ConsultarNF(chave);
  TRetornoManager sefaz;
  lerRetornoValido(resposta, [&] {
    try {
      lerRetornoSefaz(resposta, sefaz);
    } catch (const EXmlInvalido&) {
      // An answer that is not valid XML can still hold the result. If cStat appears in it, the
      // four values needed are cut out as text; if not, the parsing error goes on.
      if (!edoc::Contem(resposta, "cStat")) throw;
      // Emptied first, so nothing from the failed parse mixes with the values cut out below.
      sefaz = {};
      sefaz.situacao = extrairValorTag(resposta, "<cStat", "</cStat");
      sefaz.protocolo = extrairValorTag(resposta, "<nProt", "</nProt");
      sefaz.chaveAcesso = extrairValorTag(resposta, "<chNFe", "</chNFe");
      sefaz.descricaoSituacao = extrairValorTag(resposta, "<xMotivo", "</xMotivo");
    }
    return sefaz.situacao;
  });
  // The normalisation derives model, series and number from the key, and gravarXmlNFe needs it to
  // find the file, so the queried key stands in when the answer has none.
  if (sefaz.chaveAcesso.empty()) sefaz.chaveAcesso = chave;
  normalizarRetornoSefaz(sefaz, id, r);
}

// Expects a normalised answer. The internal status is copied first and decides only which log
// lines appear; the result is handled and shown in every case.
void TF_eDoc_Nativo::resolverNFeDocumento(TRetornoManager& r) {
  const std::string s = r.situacao;
  if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
    exibirLog("Setando parâmetros ...", kCorPreto);
    exibirLog("Resolvendo NFe...", kCorPreto);
  }
  exibirLog("Processando retorno...", kCorPreto);
  gerenciaResultadoNFe(r, true);
  exibirResultadoNFe(r, "NFe");
}

// Queries, applies and then stores the XML of one note. Errors end in the log, so a loop over
// several notes continues with the next one.
void TF_eDoc_Nativo::resolverNFe(int64_t id, const std::string& chave, TRetornoManager& r) {
  try {
    exibirLog("Consultando NFe ...", kCorPreto);
    consultarNFe(chave, r, id);
    resolverNFeDocumento(r);
    gravarXmlNFe(r);
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

// Works on a whole receipt when the current note shares one with other notes and the user agrees;
// otherwise note by note over the selection.
void TF_eDoc_Nativo::resolverNFeFacade(data::Query& notas) {
  LimpaLog();
  const int forma = formaEmissaoNFe().codigo;
  if (forma != 1 && forma != 3) {
    ui::MessageDlg("Atenção! Somente é possível utilizar o Resolve no modo Normal!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  try {
    spdNFe->ExigeServico();
    configurarManager();
    // The whole receipt of the current note, when it holds several notes.
    const Variant recibo =
        notas.Active() && !notas.IsEmpty() && Texto(notas.FieldByName("SITUACAO")) == "P"
            ? conn_.SelectValue(
                  "SELECT NUMERO_RECIBO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(Id(notas))})
            : Variant::Null();
    // A receipt is looked up only when the current note is in "P". With none, the selection is
    // resolved note by note.
    if (!recibo.IsNullOrEmpty()) {
      data::Query doRecibo(&conn_);
      doRecibo.SQL.SetText(
          "SELECT ID_NOTA_FISCAL, CHAVE_ACESSO, SITUACAO FROM KAPRO_NFE.NOTA_FISCAL "
          "WHERE NUMERO_RECIBO = :R");
      doRecibo.ParamByName("R").SetValue(recibo);
      doRecibo.Open();
      const int quantidade = doRecibo.RecordCount();
      if (quantidade > 1) {
        TRetornoRecibo r;
        consultarReciboNFe(recibo.AsString(), quantidade, r);
        // The question comes only when the lot has been processed. Before that, or after a No,
        // control falls through to the selection below.
        if (r.cStat == "104" &&
            ui::MessageDlg("Deseja resolver todos os documentos em \"Processamento\" deste mesmo "
                           "Lote/Recibo?",
                           ui::MsgDlgType::Confirmation,
                           {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
          for (const TRetornoManager& elemento : r.protNFe) {
            if (!doRecibo.Locate("CHAVE_ACESSO", {Variant(elemento.chaveAcesso)}, {})) continue;
            // The receipt can cover notes settled earlier; only those still in "P" receive the
            // answer.
            if (Texto(doRecibo.FieldByName("SITUACAO")) != "P") continue;
            // The catch is inside the loop, so a note that fails does not stop the others of the
            // receipt.
            try {
              TRetornoManager um;
              normalizarRetornoSefaz(elemento, Id(doRecibo), um);
              resolverNFeDocumento(um);
              gravarXmlNFe(um);
            } catch (const std::exception& e) {
              exibirLog(e.what(), kCorVermelho);
            }
            exibirLog("", kCorPreto);
          }
          SupplierPayAposResolver(notas);
          restaurarSelecao(notas);
          return;
        }
      }
    }
    if (!validaSelecaoNFe('R')) return;
    for (notas.First(); !notas.Eof(); notas.Next()) {
      const std::string chave = Texto(notas.FieldByName("CHAVE_ACESSO"));
      // Without an access key there is nothing to ask the authority about, so the note simply goes
      // back to typing.
      if (!chave.empty()) {
        TRetornoManager r;
        resolverNFe(Id(notas), chave, r);
      } else {
        exibirLog("Resolvendo NFe...", kCorPreto);
        setarSituacaoNFeDigitacao(Id(notas));
        exibirLog("NFe Resolvida!!", kCorPreto);
      }
      exibirLog("", kCorPreto);
    }
    SupplierPayAposResolver(notas);
    restaurarSelecao(notas);
  } catch (const std::exception& e) {
    // The selection is restored on the failure path too, before the error is logged.
    restaurarSelecao(notas);
    exibirLog(e.what(), kCorVermelho);
  }
}

// Returns an empty text when there is no folder or no readable file; the cancellation is then
// recorded without its XML.
std::string TF_eDoc_Nativo::obterXmlCancelamentoNFe(const std::string& chave) {
  if (spdNFe->DiretorioXmlDestinatario.empty()) return {};
  QFile arquivo(QDir(QString::fromStdString(spdNFe->DiretorioXmlDestinatario))
                    .filePath(QString::fromStdString(chave + "-caneve.xml")));
  return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll().toStdString() : std::string();
}

// Does nothing unless the cancellation was confirmed beforehand, since Cancelamento() also
// supplies the justification. Three steps are handed to cancelarSemTransacaoAberta: the database
// cancellation, the request to the authority, and the recording of the result.
void TF_eDoc_Nativo::cancelarNFeAutorizada(const std::string& chave, int64_t id) {
  if (!Cancelamento().cancelamento_nota) return;
  const Variant modelo = conn_.SelectValue(
      "SELECT MODELO_NF FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  // Model 65 is the consumer note, which has its own component and a coupon to cancel with it.
  if (!modelo.IsNullOrEmpty() && edoc::Trim(modelo.AsString()) == "65")
    return cancelarNFCeAutorizada(chave, id);
  spdNFe->ExigeServico();
  setarSituacaoNFeProcessamento(id);
  std::string ultima;
  try {
    exibirLog("Configurando Cancelamento...", kCorPreto);
    std::string data = dataCancelamentoNFe(id);
    TRetornoManager doEvento, consulta;
    std::string xml;
    // No transaction stays open while the component waits for the authority.
    const bool cancelada = edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarNFeBancoNaData(id, data); },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          exibirLog("Recebendo Retorno...", kCorPreto);
          const Variant protocolo = conn_.SelectValue(
              "SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
              {Variant(id)});
          edoc::TEventoCancelamento evento;
          evento.ChaveAcesso = chave;
          evento.Protocolo = protocolo.IsNullOrEmpty() ? std::string() : protocolo.AsString();
          evento.FusoHorario = obterFusoHorario(conn_, spdNFe->UF);
          evento.DataHoraEvento = formatarDataHoraXml("", DataServidor(conn_));
          evento.Justificativa = Cancelamento().justificativa;
          ultima = spdNFe->CancelarNFeEvento(evento);
          lerRetornoValido(ultima, [&] {
            lerRetornoCancelamento(ultima, doEvento);
            // The event's own code is preferred; the general status is used when the answer has no
            // event code.
            return doEvento.codigoRetorno.empty() ? doEvento.situacao : doEvento.codigoRetorno;
          });
          // The event's answer alone does not settle the matter: the note is queried afterwards,
          // and that status decides.
          try {
            consultarNFe(chave, consulta, id);
          } catch (const std::exception&) {
            // If the query fails although the event's answer contains 135, the result is read from
            // the event block itself. Without 135 there is no sign of a registered cancellation,
            // so the query's error goes on.
            if (!edoc::Contem(ultima, "135")) throw;
            const std::string inf = extrairValorTag(ultima, "<infEvento", "</infEvento>");
            consulta = {};
            consulta.protocoloCancelamento = extrairValorTag(inf, "<nProt", "</nProt");
            consulta.situacao =
                situacaoPorCodigoSefaz(StrToInt(extrairValorTag(inf, "<cStat", "</cStat")));
            consulta.descricaoSituacao = extrairValorTag(inf, "<xMotivo", "</xMotivo");
            consulta.dataCancelamento =
                formatarDataHoraSefaz(extrairValorTag(inf, "<dhRegEvento", "</dhRegEvento"));
          }
          // Only status "C" confirms. Returning false sends fechaCancelamento down its refusal
          // path.
          if (consulta.situacao != "C") return false;
          // data is captured by reference, so the authority's date replaces the local one for any
          // later use.
          if (!consulta.dataCancelamento.empty()) data = consulta.dataCancelamento;
          xml = obterXmlCancelamentoNFe(chave);
          return true;
        },
        [&] {
          gravarNFeCancelada(id, xml, consulta.protocoloCancelamento, consulta.dataCancelamento);
        });
    fechaCancelamento(cancelada, id, consulta, doEvento.descricaoRetorno);
  } catch (const std::exception& e) {
    erroCancelamento(e);
  }
}

std::string TF_eDoc_Nativo::impressoraLoteNFe() {
  return impressoraPreferidaLote(conn_).value_or(std::string());
}

// Counterpart for consumer notes: the first step covers the coupon, and the note itself is
// cancelled in the last step, with the authority's date when one came.
void TF_eDoc_Nativo::cancelarNFCeAutorizada(const std::string& chave, int64_t id) {
  try {
    exibirLog("Configurando Cancelamento...", kCorPreto);
    TNFCeNativo& nfce = nfceEmpresa(static_cast<int>(retornaEmpresaNota(static_cast<double>(id))));
    std::string data = dataCancelamentoNFe(id);
    const Variant cupom = conn_.SelectValue(
        "SELECT MIN(ID_CUPOM) FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
    // MIN gives one null row when the note has no coupon. That becomes 0, and the coupon step is
    // then skipped.
    const double idCupom = cupom.IsNullOrEmpty() ? 0 : cupom.AsFloat();
    TRetornoManager consulta;
    std::string recusa;
    // The coupon's cancellation is held until the authority confirms the note's.
    const bool cancelada = edoc::cancelarSemTransacaoAberta(
        conn_,
        [&] {
          if (idCupom > 0)
            edoc::registrarCancelamentoCupom(
                conn_, FormatDateTime("dd/mm/yyyy hh:nn:ss", DataServidor(conn_)),
                Cancelamento().justificativa, edoc::Trim(UsuarioBanco(conn_)), idCupom);
        },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          exibirLog("Recebendo Retorno...", kCorPreto);
          consulta = nfce.PedirCancelamentoNFCe(idCupom, chave, Cancelamento().justificativa,
                                                TTipoEnvioNFCe::teNFCE, recusa);
          if (consulta.situacao != "C") return false;
          if (!consulta.dataCancelamento.empty()) data = consulta.dataCancelamento;
          return true;
        },
        [&] {
          cancelarNFeBancoNaData(id, data);
          gravarNFeCancelada(id, "", consulta.protocoloCancelamento, data);
        });
    fechaCancelamento(cancelada, id, consulta, recusa);
  } catch (const std::exception& e) {
    erroCancelamento(e);
  }
}

// Common end of both cancellations: a refusal is handed on with the authority's status and reason,
// a success is logged in green.
void TF_eDoc_Nativo::fechaCancelamento(bool cancelada, int64_t id, const TRetornoManager& consulta,
                                       const std::string& recusa) {
  if (!cancelada) {
    cancelamentoNFeRecusado(id, consulta.situacao, recusa);
    return;
  }
  exibirLog("", kCorVerde);
  exibirLog(consulta.descricaoRetorno, kCorVerde);
}

// Never returns: after the dialog it throws again, so the caller of the cancellation sees the
// failure too.
void TF_eDoc_Nativo::erroCancelamento(const std::exception& e) {
  ui::MessageDlg(
      "Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em "
      "vermelho no campo \"Progresso\" !",
      ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  throw Exception(e.what());
}

namespace {

// The states whose NF-e contingency server is SVC-AN, and SVC-RS.
constexpr const char* kEstadosSvcAn =
    "AC, AL, AP, CE, DF, ES, MG, PA, PB, PI, RJ, RN, RO, RR, RS, SC, SE, SP, TO";
constexpr const char* kEstadosSvcRs = "AM, BA, GO, MA, MS, MT, PE, PR";

// Searches for the state as a piece of the list text, which works because codes have two letters
// and are kept apart by a comma and a space. The empty state is excluded because an empty text is
// found in any string.
bool EmLista(const char* lista, const std::string& uf) {
  return !uf.empty() && edoc::Contem(lista, uf);
}

}  // namespace

// Offers the contingency server that belongs to the company's state. "SP" gives Normal, SVC-AN and
// EPEC; "PR" gives Normal, SVC-RS and EPEC. A state in neither list gets Normal and EPEC, and SCAN
// then appears only in the label.
void TF_eDoc_Nativo::carregarModosNFe() {
  std::vector<std::string> itens = {"Normal"};
  std::string servidor = "SCAN";
  if (EmLista(kEstadosSvcAn, spdNFe->UF))
    servidor = "SVC-AN";
  else if (EmLista(kEstadosSvcRs, spdNFe->UF))
    servidor = "SVC-RS";
  if (servidor != "SCAN") itens.push_back(servidor);
  itens.push_back("EPEC");
  comboModo->SetItems(itens);
  comboModo->SetItemIndex(0);
  if (auto* rotulo = findChild<QLabel*>("LabelScan"))
    rotulo->setText(QString::fromStdString("Situação " + servidor));
  GroupBoxMotivoContingencia->setVisible(spdNFe->ModoOperacao != edoc::TModoOperacao::moNormal);
}

namespace edoc {
// Takes the query as a function so that it runs inside the try: a failed connection becomes a text
// for the label. codigo is then empty, which statusServicoNFe treats like any code other than 107.
std::string TextoStatusServico(const std::function<std::string()>& consulta, std::string& codigo) {
  codigo.clear();
  try {
    TRetornoManager r;
    lerRetornoStatusServico(consulta(), r);
    codigo = r.situacao;
    return r.situacao == "107" ? "Serviço em operação" : r.descricaoRetorno;
  } catch (const std::exception&) {
    return "Não foi possível verificar o status do serviço";
  }
}
}  // namespace edoc

// Asks the normal service first and the contingency server only when the normal one is not in
// operation. The component answers for its current mode, so the mode is switched for each
// question.
void TF_eDoc_Nativo::statusServicoNFe() {
  const edoc::TModoOperacao modo = spdNFe->ModoOperacao;
  const auto status = [this] { return spdNFe->StatusDoServico(); };
  std::string codigo;
  spdNFe->ModoOperacao = edoc::TModoOperacao::moNormal;
  lblSefaz->setText(QString::fromStdString(edoc::TextoStatusServico(status, codigo)));
  if (codigo != "107") {
    const std::string uf = spdNFe->UF;
    if (EmLista(kEstadosSvcAn, uf))
      spdNFe->ModoOperacao = edoc::TModoOperacao::moSVCAN;
    else if (EmLista(kEstadosSvcRs, uf))
      spdNFe->ModoOperacao = edoc::TModoOperacao::moSVCRS;
    lblScan->setText(QString::fromStdString(edoc::TextoStatusServico(status, codigo)));
  } else {
    lblScan->setText("Status do serviço não consultado - SEFAZ em Operação");
  }
  // Restores the mode the user works in; left out, the next send would go out in the mode of the
  // last check. TextoStatusServico turns its errors into text, so they do not skip this line.
  spdNFe->ModoOperacao = modo;
}

// The consumer-note flag alone is not enough, because the form has other tabs on which the NF-e
// component is the one to ask.
bool TF_eDoc_Nativo::nfceNaAba() const {
  return FIs_NFCe && PageControl1->ActivePage() == TabSheetNFe;
}

void TF_eDoc_Nativo::carregarModosJanelaNFe() {
  if (!nfceNaAba()) return carregarModosNFe();
  comboModo->SetItems({"Normal"});
  comboModo->SetItemIndex(0);
  GroupBoxMotivoContingencia->setVisible(false);
}

// Shows a failure in the label instead of throwing, so an unreachable service does not stop the
// window.
void TF_eDoc_Nativo::statusServicoNFCe() {
  try {
    const TStatusNFCe status = nfceImpressao(Q_NFe).ConsultarStatusNFCe(nullptr);
    lblSefaz->setText(QString::fromStdString(status.SitSefaz));
    lblScan->setText(QString::fromStdString(status.SitScan));
    // The reader keeps the "=" of "AMBIENTE=".
    const std::string ambiente =
        edoc::Trim(status.Ambiente.starts_with("=") ? status.Ambiente.substr(1) : status.Ambiente);
    // An answer without an environment leaves the label as it was.
    if (!ambiente.empty()) lblAmbiente->setText(QString::fromStdString(ambiente));
  } catch (const std::exception&) {
    lblSefaz->setText("Não foi possível verificar o status do serviço");
    lblScan->setText("");
  }
}

// Sorts out the cases without an NF-e status query before asking: consumer notes take their own
// road, and country code 5860, a disabled refresh button and the modes FS-DA and EPEC end the
// call.
void TF_eDoc_Nativo::atualizarStatusServico() {
  if (nfceNaAba()) return statusServicoNFCe();
  const Variant pais = LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA");
  if (!pais.IsNullOrEmpty() && pais.AsString() == "5860") return;
  if (!btnAtualiza->isEnabled()) return;
  const std::string forma = formaEmissaoNFe().descricao;
  if (forma == "FS-DA" || forma == "EPEC") return;
  try {
    btnAtualiza->setEnabled(false);
    exibirLog("Consultando Status do Serviço...", kCorPreto);
    statusServicoNFe();
    // Only an unexpired certificate starts the timer and clears the log. With an expired one the
    // progress line stays and no periodic refresh begins.
    if (!(spdNFe->VencimentoCertificado() < DataServidor(conn_))) {
      if (spdNFe->ModoOperacao != edoc::TModoOperacao::moEPEC) TimerAtualizaStatus.start();
      LimpaLog();
    }
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

// Sets the component's mode from the text of the combo, compared in capitals. Going back to Normal
// also clears the chosen reason, which belongs to contingency alone.
void TF_eDoc_Nativo::alterarModoNFe(const std::string& modo) {
  try {
    const std::string texto = edoc::Maiusculas(modo);
    if (texto == "NORMAL") {
      spdNFe->ModoOperacao = edoc::TModoOperacao::moNormal;
      ComboBoxMotivoContingencia->setCurrentIndex(-1);
    } else if (texto == "EPEC") {
      spdNFe->ModoOperacao = edoc::TModoOperacao::moEPEC;
    } else if (texto == "SVC-AN") {
      spdNFe->ModoOperacao = edoc::TModoOperacao::moSVCAN;
    } else if (texto == "SVC-RS") {
      spdNFe->ModoOperacao = edoc::TModoOperacao::moSVCRS;
    }
    const bool contingencia = spdNFe->ModoOperacao != edoc::TModoOperacao::moNormal;
    GroupBoxMotivoContingencia->setVisible(contingencia);
    ui::MessageDlg(contingencia ? "Modo de Emissão alterado com sucesso para Contingência " + modo +
                                      "\rInforme o Motivo da Contingência."
                                : std::string("Modo de Emissão alterado com sucesso para Normal"),
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    ui::MessageDlg(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no "
                               "campo Progresso!\r") +
                       e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

// Works on the current row of Q_NotasDestinadas and handles the kinds NFE and CTE; other kinds
// return without a message.
void TF_eDoc_Nativo::mostrarDocumentoDestinado(const std::string&, data::Query& xml) {
  const std::string chave = Texto(Q_NotasDestinadas.FieldByName("CHAVE_ACESSO_NFE"));
  const std::string numero = Texto(Q_NotasDestinadas.FieldByName("NOTA_ENTRADA"));
  const std::string especie = Texto(Q_NotasDestinadas.FieldByName("ESPECIE"));
  if (especie != "NFE" && especie != "CTE") return;
  if (xml.IsEmpty()) {
    edoc::Aviso("Nenhum Documento Selecionado para ser Impresso!");
    return;
  }
  const bool nfe = especie == "NFE";
  exibirLog(nfe ? "Buscando documentos eletrônicos..." : "Buscando documento eletrônico...",
            kCorPreto);
  const QDir temporario(QString::fromStdString(obterDiretorioTemporario()));
  const std::string pdf = temporario.filePath(QString::fromStdString(chave + ".pdf")).toStdString();
  // A PDF from an earlier run would satisfy the exists test below even if nothing was exported
  // now. A missing file is no error for remove.
  std::filesystem::remove(pdf);
  // Only a note in "Fechada" is exported. For another status no PDF exists at this point and
  // nothing is opened.
  if (Texto(Q_NotasDestinadas.FieldByName("SITUACAO_NOTA")) == "Fechada") {
    exibirLog(std::string(nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") +
                  numero + " ...",
              kCorPreto);
    exportarDocumentoDestinado(especie, Texto(xml.FieldByName("ARQUIVO_XML")), pdf);
  }
  if (std::filesystem::exists(pdf)) {
    exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", nfe ? kCorPreto : kCorVerde);
    const std::string unido =
        temporario
            .filePath(QString::fromStdString((nfe ? "Danfe" : "Dactes") +
                                             FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"))
            .toStdString();
    // The viewer gets a copy with the time in its name, which leaves the first PDF free to be
    // removed on the next run.
    std::filesystem::copy_file(pdf, unido, std::filesystem::copy_options::overwrite_existing);
    ui::Dialogs().OpenDocument(unido);
  }
}

void TF_eDoc_Nativo::exportarDocumentoDestinado(const std::string& especie, const std::string& xml,
                                                const std::string& pdf) {
  if (especie == "CTE") {
    spdCTe->ExportarDACTEParaPDF(xml, "", pdf, 1);
    return;
  }
  spdNFe->ExportarDanfe("1", xml,
                        caminhoRTM(Q_NotasDestinadas.FieldByName("CODIGO_EMPRESA").Value()), pdf);
}

// A null or blank path in the company's parameters falls back to the portrait template in the
// component's folder.
std::string TF_eDoc_Nativo::caminhoRTM(const Variant& empresa) {
  const Variant rtm = conn_.SelectValue(
      "SELECT ARQUIVO_RTM FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :E", {empresa});
  if (!rtm.IsNullOrEmpty() && !edoc::Trim(rtm.AsString()).empty()) return rtm.AsString();
  return QDir(QString::fromStdString(spdNFe->DiretorioTemplates))
      .filePath("Danfe/retrato.rtm")
      .toStdString();
}

// Mails one note at the user's request, so each step is logged. The note's XML and company are
// read by its access key.
void TF_eDoc_Nativo::enviarEmailNFe(const std::string& chave, const std::string& nome,
                                    const std::string& numero, const Variant& entidade) {
  data::Query nota(&conn_);
  nota.SQL.SetText(
      "SELECT ARQUIVO_NFE, CODIGO_EMPRESA FROM KAPRO_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO = :C");
  nota.ParamByName("C").SetValue(Variant(chave));
  nota.Open();
  enviarEmailNFeDestinatario(chave, true, Texto(nota.FieldByName("ARQUIVO_NFE")),
                             nota.FieldByName("CODIGO_EMPRESA").Value(), nome, numero, entidade);
}

void TF_eDoc_Nativo::enviarEmailsAutorizadas(data::Query& q) {
  data::Query nota(&conn_);
  nota.SQL.SetText(
      "SELECT SITUACAO, CHAVE_ACESSO, ARQUIVO_NFE, CODIGO_EMPRESA FROM KAPRO_NFE.NOTA_FISCAL "
      "WHERE ID_NOTA_FISCAL = :ID");
  for (q.First(); !q.Eof(); q.Next()) {
    // The same query serves all notes; it is closed so that the new id takes effect when it opens
    // again.
    nota.Close();
    nota.ParamByName("ID").SetValue(Variant(Id(q)));
    nota.Open();
    // The status is read from the table because the selection was opened before the send and may
    // still show the old one.
    if (Texto(nota.FieldByName("SITUACAO")) != "A") continue;
    enviarEmailNFeDestinatario(
        Texto(nota.FieldByName("CHAVE_ACESSO")), false, Texto(nota.FieldByName("ARQUIVO_NFE")),
        nota.FieldByName("CODIGO_EMPRESA").Value(), Texto(q.FieldByName("NOME_DEST")),
        Texto(q.FieldByName("NUMERO_DOCUMENTO")), q.FieldByName("ID_ENTIDADE_DEST").Value());
  }
}

// Writes the XML and the PDF into the temporary folder under the access key and attaches both to
// each mail. With log false, as after a lot, neither steps nor errors are logged. Errors stay in
// here, so the mailing of the other notes goes on.
void TF_eDoc_Nativo::enviarEmailNFeDestinatario(const std::string& chave, bool log,
                                                const std::string& xml, const Variant& empresa,
                                                const std::string& nome, const std::string& numero,
                                                const Variant& entidade) {
  try {
    const QDir temporario(QString::fromStdString(obterDiretorioTemporario()));
    const std::string pdf =
        temporario.filePath(QString::fromStdString(chave + ".pdf")).toStdString();
    const std::string arquivoXml =
        temporario.filePath(QString::fromStdString(chave + ".xml")).toStdString();
    WriteFileBytes(arquivoXml, xml);
    spdNFe->ExportarDanfe("1", xml, caminhoRTM(empresa), pdf);
    const std::string assunto = "NOTA FISCAL ELETRÔNICA : " + numero;
    const std::string mensagem = "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica";
    if (log) {
      exibirLog("Configurando envio de email...", kCorPreto);
      exibirLog("Carregando parâmetros...", kCorPreto);
    }
    const std::vector<edoc::TEmailComponente> emails = emailsFaturamento(entidade, empresa);
    if (emails.empty() && log)
      exibirLog("Não  existe email cadastrado para destinatário: " + nome + ", nota :" + numero,
                kCorVermelho);
    for (const edoc::TEmailComponente& conta : emails) {
      if (log) exibirLog("Enviando email...", kCorPreto);
      // The account is assigned as a whole and would overwrite subject and message, so those two
      // are set after it.
      spdNFe->Email = conta;
      spdNFe->Email.Assunto = assunto;
      spdNFe->Email.Mensagem = mensagem;
      spdNFe->EnviarNotaDestinatarioAnexos(chave, {pdf, arquivoXml});
      if (log) {
        exibirLog("Recuperando retorno...", kCorPreto);
        exibirLog("! Nota: " + numero + " ! Destinatário :" + nome, kCorVerde);
      }
    }
  } catch (const std::exception& e) {
    habilitaBotoes(true, true);
    if (log) exibirLog(e.what(), kCorVermelho);
  }
}

// Pairs each billing address of the entity with the mail account of the company. As both come from
// one SELECT, a company without a parameter row yields no addresses at all.
std::vector<edoc::TEmailComponente> TF_eDoc_Nativo::emailsFaturamento(const Variant& entidade,
                                                                      const Variant& empresa) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT DISTINCT E.EMAIL, P.SERVIDOR_SMTP, P.EMAIL_REMETENTE, P.PORTA_SMTP, "
      "P.USUARIO_AUT_SMTP, P.SENHA_EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL E, KAPRO_NFE.PARAMETROS "
      "P WHERE E.ID_ENTIDADE = :ID_ENTIDADE AND E.TIPO_MAIL = 'FA' AND P.CODIGO_EMPRESA = "
      ":CODIGO_EMPRESA ORDER BY E.EMAIL");
  q.ParamByName("ID_ENTIDADE").SetValue(entidade);
  q.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
  q.Open();
  std::vector<edoc::TEmailComponente> emails;
  for (q.First(); !q.Eof(); q.Next()) {
    edoc::TEmailComponente& email = emails.emplace_back();
    email.ServidorSmtp = Texto(q.FieldByName("SERVIDOR_SMTP"));
    // A null port becomes 25, the standard SMTP port.
    email.Porta = q.FieldByName("PORTA_SMTP").IsNull()
                      ? 25
                      : static_cast<int>(q.FieldByName("PORTA_SMTP").AsFloat());
    email.Remetente = Texto(q.FieldByName("EMAIL_REMETENTE"));
    email.Usuario = Texto(q.FieldByName("USUARIO_AUT_SMTP"));
    email.Senha = Texto(q.FieldByName("SENHA_EMAIL"));
    email.Destinatario = Texto(q.FieldByName("EMAIL"));
  }
  return emails;
}

std::string TF_eDoc_Nativo::xmlExportacaoNFe(const std::string&, int64_t id) {
  const Variant xml = conn_.SelectValue(
      "SELECT ARQUIVO_NFE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  // No stored XML is refused rather than written as an empty file.
  if (xml.IsNullOrEmpty() || edoc::Trim(xml.AsString()).empty())
    throw Exception("A NF-e " + std::to_string(id) + " não tem o XML armazenado.");
  // The stored text goes through the same check as a component's answer, so an error text kept in
  // place of the XML is not exported as a document.
  edoc::validaException(xml.AsString(), Texto(Q_Parametros.FieldByName("EDOC_DELIMITADOR")));
  return xml.AsString();
}

// Passes the number range to the component and returns the parsed answer. Nothing is caught here,
// so a failure reaches the dialog that asked.
TRetornoManager TF_eDoc_Nativo::InutilizarNFe(const std::string& aAno, const std::string& aCNPJCPF,
                                              const std::string& aModelo, const std::string& aSerie,
                                              const std::string& aNFIni, const std::string& aNFFin,
                                              const std::string& aJustificativa) {
  TRetornoManager r;
  lerRetornoInutilizacao(
      spdNFe->InutilizarNF({"", aAno, aCNPJCPF, aModelo, aSerie, aNFIni, aNFFin, aJustificativa}),
      r);
  return r;
}

void TF_eDoc_Nativo::prepararInutilizacao(TF_Inutilizacao_eDoc& dialogo) {
  // The NFS-e tab voids the service invoices' numbers at the e-document server.
  dialogo.setarTipoInutilizacao(abaNFSeAtiva() ? 1 : 0);
  // The dialog calls back into this form, so it must not outlive it; btnInutilizaClick keeps it as
  // a local variable.
  dialogo.OnInutilizarNFe = [this](const std::string& ano, const std::string& cnpj,
                                   const std::string& modelo, const std::string& serie,
                                   const std::string& inicial, const std::string& final,
                                   const std::string& motivo) {
    return InutilizarNFe(ano, cnpj, modelo, serie, inicial, final, motivo);
  };
}

void TF_eDoc_Nativo::btnInutilizaClick() {
  if (mdfeVisivel()) {
    edoc::Aviso("Falta Desenvolver!");
    return;
  }
  LimpaLog();
  TF_Inutilizacao_eDoc dialogo(conn_, this);
  // The type and the handler must be in place before the dialog is shown, since ShowModal runs it
  // to the end.
  prepararInutilizacao(dialogo);
  dialogo.ShowModal();
}

}  // namespace kapro
