#pragma once
// TF_eDoc_Nativo: the e-document manager that sends NF-e in process through the fiscal
// components (componente_fiscal.h) instead of the e-document server. It is the server-mode
// form with the same layout, lists, dialogs and database writes; the calls to the tax
// authority go to spdNFe, and the workstation settings come from nfeConfig.ini ([NFe]
// IntervaloConsulta, NumeroTentativas) and eDOC.ini ([NFe] Printer).
#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>
#include <string>

#include "edoc/U_eDoc.h"
#include "edoc/componente_fiscal.h"
#include "edoc/componente_mdfe.h"
#include "edoc/nfce_nativo.h"

namespace kapro {

class TAbasCTe;
class TAbasMDFe;
class TF_Inutilizacao_eDoc;

namespace edoc {
// A status label of the native manager from a component's service-status answer (`consulta`):
// "Serviço em operação" for code 107, else the answer's text; "Não foi possível verificar o
// status do serviço" when the call fails. `codigo` gets the answer's code (empty on failure).
std::string TextoStatusServico(const std::function<std::string()>& consulta, std::string& codigo);
}  // namespace edoc

class TF_eDoc_Nativo : public TF_eDoc {
 public:
  TF_eDoc_Nativo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_eDoc_Nativo() override;

  void configurarManager(const std::string& cnpj = {}) override;
  // The form on its CT-e tab (the CT-e of list key 15) or its trip tab (the trips of key 14),
  // shown modally; an empty listing only warns.
  void gerenciarCTe() override;
  void gerenciarViagem() override;
  // The load-list tab with the trip tab behind it: a load list whose invoices travel on trips
  // with CT-e shows them there.
  void gerenciarRomaneio() override;
  // The CT-e and trip tabs, made on first use.
  TAbasCTe& abasCTe();
  // The form on its MDF-e tab (the manifests of list key 16), shown modally; an empty listing
  // only warns.
  void gerenciarMDFe() override;
  // The MDF-e tab, made on first use (after the CT-e and trip tabs).
  TAbasMDFe& abasMDFe();
  // The manager's MDF-e status and mode commands through the MDF-e component.
  void consultarStatusServicoMDFe() override;
  void alterarModoMDFe(const std::string& modo) override;
  // The server-mode show, then the certificate's notice of the NF-e component; on the CT-e
  // and trip tabs (whose status was read as they opened) only the alert panel is hidden; the
  // NFS-e tab takes the printer preference and its fixed status.
  void FormShow() override;
  // The CT-e marked on the CT-e or trip tab.
  data::Query& selecaoCTe() override;
  bool documentosCTe() override;
  void enviarLoteNFe(data::Query& q, TRetornoManager& r) override;
  void reenviarNFe(int64_t id, const std::string& chave, TRetornoManager& r) override;
  // The components keep nothing to discard.
  void descartarNFe(const std::string&) override {}
  // A cancelled note's line with its code, in black.
  void exibirResultadoNFe(const TRetornoManager& r, const std::string& tipo) override;
  void consultarNFe(const std::string& chave, TRetornoManager& r, int64_t id) override;
  // The whole receipt of the current note when it holds several, else note by note.
  void resolverNFeFacade(data::Query& notas) override;
  // Consults one note and applies its situation; a failure is logged and the run goes on.
  void resolverNFe(int64_t id, const std::string& chave, TRetornoManager& r) override;
  // The recipient's file of the note, when the component left one.
  void gravarXmlNFe(const TRetornoManager& r) override;
  // The NF-e tab's status: the normal server, then the contingency one when it is not in
  // operation, the certificate's expiry deciding whether the button comes back.
  void atualizarStatusServico() override;
  void statusServicoNFe();
  // The NF-e modes: Normal, the contingency server of the component's state (its caption
  // names it), EPEC; the first one chosen.
  void carregarModosNFe() override;
  // An NFC-e of the NF-e tab is sent by its checkout: the single mode "Normal", no reason.
  void carregarModosJanelaNFe() override;
  std::string avisoSemNFe() const override {
    return "Não foi encontrado nenhum documento eletrônico a ser gerenciado";
  }
  // The NF-e tab shows an NFC-e.
  bool nfceNaAba() const;
  // The NFC-e service's situations and environment, from the e-document server (the NFC-e
  // component's stand-in).
  void statusServicoNFCe();
  // The received document's DANFE or DACTE made by the components from its stored XML.
  void mostrarDocumentoDestinado(const std::string& vTipo, data::Query& xml) override;
  // The DANFE (species "NFE") or DACTE ("CTE") of `xml` as the PDF `pdf`.
  void exportarDocumentoDestinado(const std::string& especie, const std::string& xml,
                                  const std::string& pdf);
  // The component's operation mode for the mode text.
  void alterarModoNFe(const std::string& modo) override;
  // Once confirmed: processing, the database cancellation in a transaction, the event through
  // the component, the consult that commits it (cancelled) or rolls it back.
  void cancelarNFeAutorizada(const std::string& chave, int64_t id) override;
  // The user's preferred printer (a preference neither 0 nor 1).
  std::string impressoraLoteNFe() override;
  // An NFC-e of the list: no processing mark; the coupon's cancellation and the note's, held in
  // a transaction, are committed once the e-document server (the NFC-e component's stand-in)
  // answers the key cancelled.
  void cancelarNFCeAutorizada(const std::string& chave, int64_t id);
  // A note's cancellation ends refused, or with the authority's answer logged in green.
  void fechaCancelamento(bool cancelada, int64_t id, const TRetornoManager& consulta,
                         const std::string& recusa);
  // A failed cancellation: the user is pointed to the red log line, and the error goes on.
  [[noreturn]] static void erroCancelamento(const std::exception& e);
  // The event's XML the component left in its recipient folder (key + "-caneve.xml").
  std::string obterXmlCancelamentoNFe(const std::string& chave) override;
  // The XML stored on the note when it was authorised (or cancelled).
  std::string xmlExportacaoNFe(const std::string& chave, int64_t id) override;
  // The e-mail of the note of `chave` to its recipient, with the log.
  void enviarEmailNFe(const std::string& chave, const std::string& nome, const std::string& numero,
                      const Variant& entidade) override;
  // Its stored XML and its DANFE (both in the temporary folder, named by the key) sent through
  // the component to every billing ('FA') address of the recipient entity, with the company's
  // mail account. A failure is logged (when `log`) and ends this note's e-mails only.
  void enviarEmailNFeDestinatario(const std::string& chave, bool log, const std::string& xml,
                                  const Variant& empresa, const std::string& nome,
                                  const std::string& numero, const Variant& entidade);
  // The billing ('FA') addresses of the entity, each with the company's mail account.
  std::vector<edoc::TEmailComponente> emailsFaturamento(const Variant& entidade,
                                                        const Variant& empresa);
  // After a send: the e-mails of the notes of `q` now authorised, without log lines.
  void enviarEmailsAutorizadas(data::Query& q);
  // The DANFE template of the company, else the component's Danfe/retrato.rtm.
  std::string caminhoRTM(const Variant& empresa);
  // The NF-e number-range voiding through the component, for the voiding dialog.
  TRetornoManager InutilizarNFe(const std::string& aAno, const std::string& aCNPJCPF,
                                const std::string& aModelo, const std::string& aSerie,
                                const std::string& aNFIni, const std::string& aNFFin,
                                const std::string& aJustificativa);
  // The voiding dialog, its NF-e ranges voided through the component.
  void btnInutilizaClick() override;
  void prepararInutilizacao(TF_Inutilizacao_eDoc& dialogo);

  // While the company does not allow FS-DA the mode list marks that item disabled (drawn in
  // grey) and a choice of it goes back to the last valid item.
  void PreparaListaModos();
  void comboModoChange();
  // Appends " (Desabilitado)" to a tagged item of `lista` while FS-DA is not allowed.
  void DesabilitaModoContingencia(ui::ComboBox* lista, int indice, bool desabilitar);
  bool vPermiteContigenciaFSDA = true;
  int comboModoTag = 0;  // the last valid item of the mode list

  // The certificate's expiry of the kind's component ("nfe", "cte", "mdfe"; none for "nfse")
  // and the notice when it is near or past.
  void VerificaVencimentoCertificado(const std::string& tipo) override;

  // One answer of the authority for the NF-e `id`, its code turned into the situation letter.
  void normalizarRetornoSefaz(const TRetornoManager& sefaz, int64_t id, TRetornoManager& r);
  // normalizarRetornoSefaz and the contingency rules of the emission form `forma`.
  void interpretarRetornoNFe(int64_t id, const TRetornoManager& sefaz, const std::string& forma,
                             TRetornoManager& r);
  // A consulted CT-e or MDF-e whose situation is not final yet (in processing, none, registered,
  // sent, rejected).
  static bool consultaEmAberto(const TRetornoManager& r);
  // Such a consult read again as a send's return (no emission form), its XML kept.
  void reinterpretarConsulta(int64_t id, TRetornoManager& r);
  // The receipt's documents applied to the selection `q` (null: any NF-e of the receipt); an
  // EPEC note left in processing is sent once more alone only with `permiteReenvio`.
  // The receipt consulted; an answer that is not a return raises the clerk's message.
  void consultarReciboNFe(const std::string& numero, int quantidade, TRetornoRecibo& recibo);
  void aplicarRecibo(const TRetornoRecibo& recibo, const std::string& numeroRecibo, data::Query* q,
                     TRetornoManager& r, bool permiteReenvio = true);
  // The signed XMLs (ARQUIVO_NFE) of the rows of `q_notas` from the current one on, sent
  // uncompressed as one batch to the normal authority; each document of the receipt is applied
  // to its row as a send's answer. A batch not received ends quietly.
  void enviar_nfeEpec_completo(data::Query& q_notas);
  // The coupon's situation becomes "B" (not transmitted), in a transaction of its own.
  void MarcaCupomNaoTransmitido(double idCupom);
  // Applies one normalised outcome (P and the like stay as they are) and logs it.
  void resolverNFeDocumento(TRetornoManager& r);
  // The coupon operations without the CF-e send.
  std::unique_ptr<TNFCeNativo> novoNFCe() override;

  // Per key found in `q`: its ARQUIVO_NFE as key + ".xml" (the stored UTF-8 text) and its DANFE
  // as key + ".pdf", both written in the temporary folder and attached to notification `id`.
  void anexarNotasTransportadora(double id, const std::vector<std::string>& chaves,
                                 data::DataSet& q) override;
  // When the company's sales parameters monitor trips with layout "T": the integration.
  void validarIntegracaoMonitoramento() override;
  // The NFS-e operations of the native layouts (nfse_nativo.h).
  std::unique_ptr<TNFSeEdoc> CriaNFSe(std::string cidade, TNFSeEdoc::Log log) override;
  // The access-key menu: a click on the NF-e tab's key pops it up; its item copies the key of
  // the NF-e grid's current row.
  void DBText4Click();
  void CopiarChaveAcesso1Click();
  QMenu* ppChaveAcesso = nullptr;
  QAction* CopiarChaveAcesso1 = nullptr;

  // The fiscal components, configured by the factory.
  std::unique_ptr<edoc::TspdNFe> spdNFe = std::make_unique<edoc::TspdNFe>();
  std::unique_ptr<edoc::TspdCTe> spdCTe = std::make_unique<edoc::TspdCTe>();
  std::unique_ptr<edoc::TspdMDFe> spdMDFe = std::make_unique<edoc::TspdMDFe>();

  ui::ComboBox* cmbImpressoras;
  int FIntervaloConsultaSefaz = 5000;  // ms between receipt consults
  int FNumeroTentativas = 2;           // consults after the first
  int FEsperaPrimeiraConsulta = 5000;  // ms before the first consult
  std::string FNomeImpressora;

  // "Imprime" and "Preview" on the NF-e list: the DANFE of the selection's printable NF-e, on
  // the chosen printer or (the company's IMPRIME_DOCUMENTO_PDF) merged into one PDF; the others,
  // and the cancelled ones the company stamps, in the conference report.
  void imprimeFacade();
  void previewNFe();
  struct OpcoesImpressaoNFe {
    bool pdf = false, tarjaCancelada = false;
  };
  OpcoesImpressaoNFe opcoesImpressaoNFe(const Variant& empresa);

 private:
  // List key 5 cleared, the operations off and the NF-e selection; an empty one is told and
  // aborts.
  data::Query& selecaoImpressaoNFe();
  // Neither authorised nor in a contingency form: no DANFE yet.
  static bool PendenteImpressaoNFe(data::Query& sel);
  // The NF-e's stored XML; with `recuperaArquivo`, an empty one is first read from the
  // recipient folder's file.
  std::string xmlImpressaoNFe(data::Query& sel, bool recuperaArquivo);
  // The DANFE of the current row as the temporary folder's key + ".pdf"; an NFC-e's DANFCE is
  // the server's PDF.
  std::string danfePdf(data::Query& sel, const std::string& xml);
  // The DANFE of the current row on the chosen printer; an NFC-e's DANFCE printed by the server.
  void imprimeDanfe(data::Query& sel);
  // The coupon operations set to the row's company's server.
  TNFCeNativo& nfceImpressao(data::Query& sel);
  // The same for the company `empresa`.
  TNFCeNativo& nfceEmpresa(int empresa);
  void PreparaMenuChaveAcesso();
  void LeConfiguracaoEstacao();
  std::unique_ptr<TAbasCTe> abasCTe_;
  std::unique_ptr<TAbasMDFe> abasMDFe_;
  void Espera(int ms);
  void salvarReciboNFe(int64_t id, const std::string& recibo);
  void salvarXmlDestinatario(int64_t id, const std::string& chave);
};

extern TF_eDoc_Nativo* F_eDoc_Nativo;

}  // namespace kapro
