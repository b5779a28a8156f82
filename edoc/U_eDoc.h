#pragma once
// TF_eDoc: the server-mode e-document manager. It shows the notes of one note or of the load
// lists billing hands over, and sends, consults, resolves, cancels, e-mails and exports them
// through the company's e-document server, writing one log line per step.
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "collection/webservice/mapa_plugboleto.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/documentos_edoc.h"
#include "edoc/impressao_edoc.h"
#include "edoc/nfce_nativo.h"
#include "edoc/nfse_edoc.h"
#include "edoc/preferencias_impressao.h"
#include "edoc/servidor_edoc.h"
#include "edoc/tx2_cte.h"
#include "edoc/tx2_mdfe.h"
#include "edoc/tx2_nfe.h"
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "receivables/titles/boleto_servico_web.h"

namespace kapro {

// Log colours: progress, success, error.
inline constexpr int kCorPreto = 0;
inline constexpr int kCorVerde = 0x8000;
inline constexpr int kCorVermelho = 255;

// The answers of the cancellation dialog (dadosCancelamento).
struct DadosCancelamento {
  std::string justificativa, motivo = "D";
  int reimprime = 0, id_recepcao_produto = 0, sequencial_pedido_destino = 0;
  bool cancelamento_nota = false;
  bool variosDocumentosComLeitor = false;
};

class TAbaViagem;

namespace edoc {
class ImpressaoCartaFrete;
class OrdemAbastecimento;
// The reclassification post (load list, operation, kind, return flag): "OK" or the error's text.
// Until the integration's client is set, the post answers that it is not available.
using PostReclassificacao =
    std::function<std::string(const std::string& romaneio, const std::string& operacao,
                              const std::string& tipo, const std::string& jsonRetorno)>;
PostReclassificacao DefinePostReclassificacao(PostReclassificacao post);
}  // namespace edoc

class TF_eDoc : public TCF_Global_Form7, public IImplementsEdoc {
 public:
  TF_eDoc(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_eDoc() override;

  // IImplementsEdoc
  void parametroControleDataFaturamento(int pParametroDataFaturamento,
                                        const std::string& pDataFaturamento,
                                        int pCodigoEmpresa) override;
  void gerenciarRomaneio() override;
  void gerenciarCTe() override;
  void gerenciarMDFe() override;
  void gerenciarViagem() override;
  void gerenciarNFSe(int id_nota_fiscal) override;
  void gerenciarOrdemCompra(int id_ordem_compra) override;
  TNFe gerenciarNFe(int id_nota_fiscal) override;
  void fncSetIdentificador(const std::string& pIdentificador) override;
  void fncSetEmitenteCTe(double pEmitente) override;
  data::Query& selecionarNFe() override;
  data::Query& selecionarCTe() override;

  // Prepares a view without showing it (the entry points show it after this).
  bool PreparaNFe(int id_nota_fiscal);
  // The warning of gerenciarNFe when the id names no note to manage.
  virtual std::string avisoSemNFe() const {
    return "Nenhum documento eletrônico (Próprio) a ser gerenciado";
  }
  // The service invoices whose ids are under list key `chave`.
  bool PreparaNFSe(int chave);
  bool PreparaRomaneio();
  // The server-mode trip tab (null in the native manager, which has its own).
  TAbaViagem* abaViagem() const { return abaViagem_.get(); }
  // The CT-e selection of the documents: the trip tab's while it shows, else the CT-e tab's
  // (U_eDoc_CartaFrete.cpp).
  virtual data::Query& selecaoCTe();
  // A CT-e (or trip) listing is the one in use: "Documentos" opens the CT-e documents screen.
  virtual bool documentosCTe();
  // "Impressão de Documentos" over the CT-e selection (list key 16), then the inbound invoices
  // of the freight letters printed; the buttons disabled meanwhile.
  void imprimeDocumentosCTe();
  // The freight letters of the CT-e selection, printed or previewed, the buttons disabled
  // meanwhile.
  void imprimeCartaFrete(bool p_imprimir);
  // The inbound invoices of the freight letters the last print handled.
  void geraNotaEntradaCartaFrete();
  edoc::ImpressaoCartaFrete& cartaFrete();
  // The fuel orders of the trips of the same selection; the buttons are disabled while the
  // preview shows.
  void previewAbastecimentoViagem(bool p_imprimir);
  edoc::OrdemAbastecimento& ordemAbastecimento();
  // The invoices of the purchase order's settlements, with the flags that guard their
  // cancellation.
  bool PreparaOrdemCompra(int id_ordem_compra);
  // The inbound invoice the inbound-invoice screen ("Ex_F_Nota_Entrada_Novo") opened is one
  // imported through the DF-e distribution (its tab shows it).
  bool DocumentoDestinado();
  // The received document's view: its tab, print, preview and XML export only.
  void PreparaDocumentoDestinado();
  // Export ("Exportar": the XML the distribution stored, to a file the user names), print or
  // preview ("Imprimir", "Visualizar": its DANFE or DACTE opened) of the received document.
  void processarDocumentoDestinado(const std::string& vTipo);
  // Print or preview of the received document (its stored XML in `xml`): the server's DANFE or
  // DACTE, printed on the user's printer or opened as a PDF.
  virtual void mostrarDocumentoDestinado(const std::string& vTipo, data::Query& xml);
  // The company issues paper invoices only: its sales parameters exist and do not ask for NF-e.
  bool SoImpressao();
  // The print panel in place of the e-document operations, or the operations at that height.
  void AplicaLayout(bool soImpressao, int altura);

  // Refuses (an error box and a silent abort) a billing date not opened or closed for the
  // company, or a document whose exit date (dd/mm/yyyy) is not that date.
  void validarDataFaturamento(const std::string& dataFaturamento, const std::string& dataSaida,
                              int empresa);
  // With the billing-date control on: validarDataFaturamento for every load-list invoice
  // issued normally (send, resolve and cancel).
  void verificaDataFaturamentoRomaneio();
  // The billing date checked and the process under control: false (warned) when `evento` may
  // not run.
  bool eventoPermitido(const std::string& evento);
  // `comando` with the buttons disabled, enabled again whatever happens.
  void comBotoesDesabilitados(const std::function<void()>& comando);
  // The note's order has a goods-return report: it cannot be cancelled.
  bool VerificaBO(int64_t AID_NFe);
  // A receivable title of the CT-e has an amount received: the CT-e cannot be cancelled.
  bool verificaTituloRecebidoCTe(double idCte);
  // The company asks for the ICMS collection guides of cattle purchases and the purchase order
  // has at least one; false at once when the company does not ask for them.
  bool verificaGuiaRecolhimento(double idOrdemCompraGado, double codigoEmpresa);
  // A slaughter lot of the order's settlements belongs to a closed federal-inspection tally of
  // its slaughter day.
  bool OrdemCompraComLoteApurado(int idOrdemCompraGado);
  // No receivable title of the outgoing invoices under list key 9 is open (true also when they
  // have none): their boletos are not shown again.
  bool verificaTitulosBaixados();
  // Every group of the receivable titles of the invoices under list key 7 (charge species and
  // account) is homologated for boletos, or carries the card supplier's authorisation; the
  // first that is not warns and gives false. No title at all: false.
  bool boletosHomologados();
  // An order of the load list has an item drawn from a product current account whose material
  // has an EFD item type and whose boxes were read.
  bool verificaReclassificacaoRomaneio(double romaneio);
  // CODIGO_EMPRESA of the NF-e (0 when not found).
  double retornaEmpresaNota(double idNota);
  // Tells the reclassification integration about the load list's billing (operation "D": undone)
  // when the load list has product-account items and the integration's resource is on; raises
  // "Erro ao comunicar com o WebHooks" and the cause when the post is not "OK".
  void EnviaReclassificacaoWebhook(const std::string& romaneio, const std::string& operacao);

  // The boleto hand-off. The titles: open titles of a "CO" species of the invoices of the listed
  // load lists (or of their master load list) on the Romaneio tab, of the NF-e of the NF-e tab,
  // with their boleto data.
  void ReabreNotasPlugBoleto();
  std::vector<LinhaTitulo> TitulosPlugBoleto();
  // "PG" when the first title's account is at the boleto web service, else its TIPO_REMESSA;
  // "SM" (the in-house boleto engine) when empty or without titles.
  std::string BuscaTipoRemessa();
  // Bank numbers for the titles that have none (a failure named in red), their registration at
  // the web service (its log lines in the progress log), their documents fetched and the first
  // one shown.
  void IncluiBoletosPlugBoletoEdoc();
  // The web service's settings and desktop hand-off; unset: the installation's.
  ServicoWebBoleto servicoBoletoWeb;

  // The outside credit financing of the invoices under list key 1 whose customer it analyses
  // (credit form 2). Before a send: every pre-authorisation revalidated, the first failure
  // raised (translated). After a send or resolve: the billing, then the boletos, of those it may
  // hear of; a failure is logged in red and the next invoice follows, a billing failure leaving
  // the invoice in processing.
  void RevalidaPreAutorizacoesSupplier();
  void EnviaFaturamentoSupplier();
  void SolicitaBoletosSupplier();
  // The cancelled invoice's billing cancelled at the financing once; a failure leaves the
  // invoice in processing and is raised (translated).
  void CancelaFaturamentoSupplier(double idNota);
  // After a resolve: the billing and the boletos, then the cancellation of every resolved
  // invoice of `notas` that is cancelled.
  void SupplierPayAposResolver(data::Query& notas);

  // The CT-e issuer handed in by the caller (also by fncSetEmitenteCTe); nothing reads it.
  void parametroControleCTe(double vEmitente_CTe);
  double FEmitente_CTe = 0;
  // One audit row (KAPRO.LOG_KAPRO) with the database user and time; never fails visibly.
  void Registra_Log_Retorno(const std::string& form, const std::string& action,
                            const std::string& obs);
  // The retained ICMS-ST control rows of the invoice output.
  void ExcluiControleICMSSTRetido(double notaSaida);

  // Buttons.
  void btnEnviaClick();
  void btnResolveClick();
  void btnCancelaClick();
  virtual void btnInutilizaClick();
  void btnAtualizaClick();
  void btnReenviaEmailClick();
  void btnExportaXmlClick();
  // The documents of the selection: boletos handed to the web service when the titles' account
  // remits through it; else the duplicatas (by IMPRIME_DUPLICATA of the configuration) and, for
  // the authorised selection, the boletos previewed unless their titles are settled.
  void btnDocumentosClick();
  // The configuration's CODIGO_PAIS_EMPRESA is 5860.
  bool empresaPais5860();
  // On demand, after the question: the trips of the selection's load lists, as after a batch.
  void BtnMonitoramentoClick();
  // Q_Documentos_Financeiros: the outgoing invoices of the NF-e under list key 7, newest first,
  // with their company, load list, its distribution and marchant orders, and whether they are
  // paid by duplicata ("S") or boleto.
  void abreDocumentosFinanceiros(data::Query& financeiros);
  // The boleto step after a send: the in-house engine (re-sending when the current invoice has a
  // digitable line) or the boleto web service, by the titles' remittance type.
  void gerenciarBoletosAposAutorizacao(data::Query& q);
  // The boletos of the authorised invoices of `q` generated and e-mailed by the in-house engine
  // when their accounts and species are homologated; the outcome and errors go to the log.
  void enviarBoletosNFe(data::Query& q, TOperacaoBoleto operacao);
  // The statement of the duplicata routines by the activity branch of the first invoice's
  // company (FRIG and SOAP: by the load list's marchant orders and distribution).
  std::string sqlImpressaoDuplicata(data::Query& financeiros);
  // The configured duplicata routine (the name as stored) run for the invoices under list key 8;
  // a name the library does not export gets the error box.
  void imprimeDuplicatasRotina(const std::string& rotina, double notaAtual);
  // The carrier e-mails of the load lists of the authorised invoices of `q` (SITUACAO,
  // ID_NOTA_FISCAL) queued in KAPRO.NOTIFICACAO: ten sale notes an e-mail, one per address;
  // each run queues them anew.
  void EnviarEmailTransportadora(data::DataSet& q);
  // The load-list tab is the active page.
  bool abaRomaneioAtiva() const;
  // After a send or an e-mail re-send on the load-list tab: the carrier e-mails, then the
  // recipients' expedition files, both for the selection `q`.
  void emailsAposEnvioRomaneio(data::Query& q);
  // Per invoice of `q` (ID_ENTIDADE_DEST, ID_NOTA_FISCAL, NOME_DEST, CODIGO_EMPRESA,
  // NUMERO_DOCUMENTO): the recipient customer's expedition file written in its layout and
  // queued by e-mail when the customer asks for it; a layout inactive or of another kind is
  // logged in red and the invoice passed over.
  void enviarArquivoExpedicao(data::Query& q);
  // The invoice's shipment file in the layout's kind, queued for the recipient entity's billing
  // addresses and deleted; FArquivoExpedicao tells whether it was made and mailed.
  void gerarArquivoExpedicao(data::DataSet& campos, const std::string& numeroDocumento,
                             double empresa, const std::string& nome, double idLayout,
                             double idNota, double idEntidade);
  // The e-mail of notification process 7 with the file attached, from the company's expedition
  // auto text ("<NUMERO_PEDIDO>" replaced by the invoice's order), in a transaction of its own.
  void notificarArquivoExpedicao(const std::string& arquivo, const std::string& destinatario,
                                 double empresa, const std::string& chave);
  int FArquivoExpedicao = 0;
  bool vExisteAutoTexto = false;
  // The files of the notice's invoices (by access key, found in the selection `q`) attached to
  // notification `id`; this manager attaches none.
  virtual void anexarNotasTransportadora(double id, const std::vector<std::string>& chaves,
                                         data::DataSet& q);
  // The materials parameters of the company bill returned goods (DEVOLUCAO_ENTRADA_BOLETO).
  bool devolucaoEntradaBoleto(const Variant& empresa);
  // The pallet voucher of the selection's current NF-e; its errors are ignored.
  void imprimeValePallet(data::Query& selecao);
  // The statement the duplicata routines read (chosen by "Documentos").
  std::string sql_impressao_duplicata;
  // The inspection certificate of every selected NF-e, one print form after the other.
  void BtnCertificadosClick();
  // Refuses (a message and a silent abort) an empty selection and NF-e neither authorised nor
  // issued in contingency (typing or processing with an emission form other than 1).
  void verificaSelecaoAutorizada(data::Query& q);
  void btnContingenciaClick();
  void comboModoCloseUp();
  // The NF-e mode list, its first item chosen: the design list here, the native manager's own
  // there.
  virtual void carregarModosNFe();
  // The company allows the FS-DA contingency (its sales parameters).
  bool PermiteContingenciaFSDA();

  // Shared routines.
  void exibirLog(const std::string& texto, int cor);
  virtual void configurarManager(const std::string& cnpj = {});
  // The mode list of an NF-e window when it opens: the native manager fills its own again; the
  // server's list mirrors its status.
  virtual void carregarModosJanelaNFe() {}
  void habilitaBotoes(bool habilitar, bool manterExtras);
  TFormaEmissao formaEmissaoNFe() const;
  std::string motivoContingencia() const;
  void carregarMotivosContingencia(const std::string& lista);
  data::Query* listaAtiva();
  void restaurarSelecao(data::DataSet& selecao);
  void dadosCancelamento(const std::string& justificativa, const std::string& motivo, int reimprime,
                         int id_recepcao_produto, int sequencial_pedido_destino,
                         bool cancelamento_nota);
  std::string descricaoSituacaoNFe(const std::string& letra);
  void tratarRetornoDocumento(int64_t id, const std::string& chave, TRetornoManager& r,
                              bool consultar, const std::string& forma, const std::string& linha);

  // The NFS-e tab: visible and showing; its marked rows (and their receivable titles, key 10).
  bool abaNFSeAtiva() const;
  data::Query& selecionarNFSe();
  // The NFS-e operations with the company's city, this log, the chosen printer and the key
  // dialog.
  std::unique_ptr<TNFSeEdoc> OperacoesNFSe();
  // The NFS-e operations of this manager's layout.
  virtual std::unique_ptr<TNFSeEdoc> CriaNFSe(std::string cidade, TNFSeEdoc::Log log);
  void gerenciaEnvioNFSe(data::Query& selecao);
  void gerenciaResolucaoNFSe(data::Query& selecao);
  // The fixed status of the NFS-e view: production, mode "Normal", nothing asked of the server.
  void consultarStatusNFSe();
  void verificaSelecaoReenviarEmailNFSe(data::Query& selecao);
  void gerenciaReenvioemailsNFSe(data::Query& selecao);
  // The NFS-e e-mail of every row of `query` (its recipient, number and name), the buttons
  // disabled meanwhile and enabled again on every path.
  void gerenciaEnvioemailsNFSe(data::Query& query);
  void carregarModosNFSe();

  // The MDF-e tab (U_eDoc_MDFe.cpp): the closed manifests of list key 16.
  bool PreparaMDFe();
  // The MDF-e tab's buttons, print label, and (with manifests listed) the manager on the first
  // one's issuer with its reasons and modes; false when nothing is listed.
  bool configurarAbaMDFe();
  bool mdfeVisivel() const;
  // The closed manifests of list key 16, marked, by number.
  void abrirListagemMDFe();
  // Key 1 rebuilt from the rows shown marked in `gradeMDFe` (its order and filter decide; none:
  // the listing's order); the selection reopened.
  data::Query& selecionarMDFe();
  // `linha` on each row of the listing shown, in display order; the current row kept.
  void percorrerMDFe(const std::function<void()>& linha);
  ui::DBGrid* gradeMDFe = nullptr;
  void marcarTodosMDFe(int valor);  // 1 mark all, 0 none
  void inverterSelecaoMDFe();
  // The manager's command on the MDF-e tab: 'E' send, 'R' resolve, 'S' status, 'M' mode,
  // 'C' cancel, 'L' e-mail, 'X' XML export, 'P' preview, 'T' print, 'I' voiding.
  void comandoMDFe(char comando);
  TFormaEmissao formaEmissaoMDFe() const;
  bool validaSelecaoMDFe(char op);  // 'E' send, 'R' resolve
  void enviarMDFe(data::Query& q);
  virtual void transmitirLoteMDFe(data::Query& q, TRetornoManager& r);
  void gravarFormaEmissaoMDFe(double id, const TFormaEmissao& forma, edoc::TMDFe& mdfe);
  void resolverMDFe(data::Query& q);
  virtual void resolverMDFeChave(double id, const std::string& chave, const std::string& numero,
                                 TRetornoManager& r);
  virtual void consultarStatusServicoMDFe();
  virtual void alterarModoMDFe(const std::string& modo);
  virtual void consultarMDFe(const std::string& chave, TRetornoManager& r, double id);
  // One consult row of a manifest read into r, with the contingency rules of `forma`.
  void tratarRetornoDocumentoMDFe(double id, const std::string& chave, TRetornoManager& r,
                                  const std::string& forma, const std::string& linha);
  std::string descricaoSituacaoMDFe(const std::string& letra);
  void tratarRetornoMDFe(TRetornoManager& r, bool resolve);
  void gravarXMLMDFe(const TRetornoManager& r);
  void exibirRetornoMDFe(const TRetornoManager& r);
  void setarSituacaoMDFeProcessamento(double id);
  void setarSituacaoMDFeAutorizado(const TRetornoManager& r);
  void setarSituacaoMDFeDenegado(double id);
  void setarSituacaoMDFeDigitacao(double id);
  void setarSituacaoMDFeCancelado(double id, const std::string& chave);
  void setarSituacaoMDFeEncerrado(const TRetornoManager& r);
  virtual void descartarMDFe(const std::string& chave);
  void remarcarMDFe(data::DataSet& selecao);
  bool obterEmpresaModeloMDFe(double id, double& empresa, std::string& modelo);
  void verificaSelecaoCancelamentoMDFe(data::Query& q);
  void cancelarMDFe(data::Query& q);
  virtual void cancelarMDFeId(double id);
  // The server's answer to a cancellation: 135 recorded (no commit) and true, else false with
  // the refusal's text kept.
  bool validaRetornoCancelamentoMDFe(const std::string& retorno, double id);
  void btnEncerraClick();
  void encerrarFacade();
  void encerrarMDFe(data::Query& q);
  virtual void encerrarMDFeId(double id);
  // "Inserir Condutor": the driver chosen in the search, then the event for each selected
  // manifest (an employee code of KAPRO_RH.FUNCIONARIO).
  void btnInserirCondutorClick();
  virtual void inserirCondutorMDFe(data::Query& q, const Variant& codigo);
  // Refuses (warning and abort) an empty selection or a manifest neither authorised nor, with
  // `canceladas`, cancelled.
  void verificaSelecaoReenviarEmailMDFe(data::Query& q, bool canceladas = true);
  void gerenciaReenvioEmailsMDFe(data::Query& q);
  virtual void reenviarEmailMDFe(const std::string& chave, double id, const std::string& numero);
  void verificaSelecaoExportaXMLMDFe(data::Query& q);
  virtual void exportarXmlMDFe(const std::string& chave, const std::string& pasta);
  // The observation dialog's selection: one manifest in typing (warning and EAbort).
  void verificaSelecaoObservacaoMDFe(data::Query& q);
  void btnObservacaoMDFeClick();
  // The manifests of the load list (every load list of its master) and of the trip CT-e listed
  // unmarked when there are any, the tab shown; whether any are listed.
  bool verificaMDFeViagem(int romaneio, int viagem);
  bool habilitaEdocViagem(int romaneio, int viagem);
  // The trip grid's row: a trip other than the one remembered lists its manifests; whether it
  // did.
  bool seguirViagemMDFe(double viagem);
  double v_sequencial_viagem_selecionada = 0;
  // The error box of a manifest event that failed ("o Encerramento", "a Inserção do Condutor").
  static void avisoErroEventoMDFe(const std::string& evento);
  bool documentoEmMDFeAtivo(double idCte, double idNotaFiscal);
  // The DAMDFE of the printable selected manifests: previewed (their PDFs merged and opened) or
  // printed by the server on the chosen printer.
  virtual void imprimeMDFe(bool preview);

  // The user's printer preference, loaded when the form shows and saved when it closes.
  void carregarPreferenciasImpressao();
  // The printer the server prints on (empty: its default).
  std::string impressoraServidor() const;

  // "Imprime" and "Preview" of the NF-e and NFS-e lists: the server prints or hands out the PDF
  // of each printable invoice; the others go to the conference report (list key 5), a
  // cancelled one marked "Cancelado" when the company's sales parameters ask for it.
  // `unidadeTributada`: the taxable-unit setting sent first (the NF-e of this manager).
  void imprimeNFe(bool unidadeTributada = true);
  void previewNFe();
  void previewNFSe();
  // The preview's downloads, then the conference report of the rest (`nfse`: the NFS-e one).
  void visualizaDocumentos(bool nfse);
  // The company's print options for a selection (its sales parameters, city and printer).
  edoc::OpcoesImpressao opcoesImpressao(data::Query& selecao, bool nfse);
  // The company logo of each report this form prints, read on its first print.
  struct LogosRelatorios {
    edoc::LogoRelatorio ValePallet, Voucher, Relatorio, DanfeConferencia, NFSeConferencia;
  } logos_;

  // The card pre-authorisations of the selection's authorised invoices (list key 1) whose
  // orders pay through the payment link: captured, or checked to be in force, authorised and
  // covering the invoice; an invoice that fails goes back to processing, its reason in red.
  void capturarTransacoesCartao();
  void consultarPagamentosCartao();
  void transacoesCartao(bool captura);

  // NF-e flows.
  bool validaSelecaoNFe(char op);
  void gerenciaEnvioNFe(data::Query& q);
  // The batch's load lists of traceability customers, sent to the traceability service.
  void enviarXmlSafeTrace();
  // The trip step of a batch: the load lists of the NF-e under list key 1 sent to the trip
  // service of the company (its progress lines in the log).
  void enviarViagensMonitoramento();
  // The last step of a load-list send: the trip integration below when the company's sales
  // parameters monitor trips with layout "T" or "A".
  virtual void validarIntegracaoMonitoramento();
  // LAYOUT_INTEGRACAO of the list company's sales parameters when they monitor trips, else "".
  std::string layoutMonitoramentoViagem();
  // Each load list of key 14 (its master for a transshipment) of a monitoring company, with no
  // invoice pending and not sent yet, handed to the integration form; its memo is logged, green
  // once the trip is billed, red otherwise; a failing load list is logged and the next follows.
  void enviarIntegracaoMonitoramentoViagem();
  // The company of the current row of the tab's list (the session's without one).
  double EmpresaDaLista();
  virtual void enviarLoteNFe(data::Query& q, TRetornoManager& r);
  // On the purchase-order tab, a selection of inbound notes and returns together is refused
  // (the inbound ones go first): true when it was, with the message shown.
  bool recusaEntradaComDevolucao(data::Query& q);
  virtual void reenviarNFe(int64_t id, const std::string& chave, TRetornoManager& r);
  // The number, series and key the database holds now, into the row and the active list.
  void atualizarNumeroNFe(data::Query& nota);
  void gerenciaResultadoNFe(TRetornoManager& r, bool lote);
  virtual void exibirResultadoNFe(const TRetornoManager& r, const std::string& tipo);
  virtual void descartarNFe(const std::string& chave);
  virtual void resolverNFeFacade(data::Query& notas);
  virtual void resolverNFe(int64_t id, const std::string& chave, TRetornoManager& r);
  virtual void consultarNFe(const std::string& chave, TRetornoManager& r, int64_t id);
  void verificaSelecaoCancelamento(data::Query& q);
  // The cancellation dialog (its reprint choice preset to `imprime`) and the selection's
  // cancellations once it confirms.
  void gerenciaCancelamento(data::Query& q, int imprime = 0);
  void cancelarNFe(const std::string& chave, int64_t id);
  // An authorised note free of live manifests, cancelled at the database and the authority.
  virtual void cancelarNFeAutorizada(const std::string& chave, int64_t id);
  void cancelarNFSeAutorizada(int64_t id);
  // A cancellation the authority did not confirm: the refusal logged; a note it still holds as
  // authorised (`situacaoConsultada` "A") is authorised again, any other stays in process.
  void cancelamentoNFeRecusado(int64_t id, const std::string& situacaoConsultada,
                               const std::string& motivo);
  // The same for a document of kind `documento` ("NFe", "CTe", "MDFe"); `sqlAutorizado` sets
  // the document of :ID authorised again.
  void cancelamentoRecusado(const std::string& documento, const char* sqlAutorizado, double id,
                            const std::string& situacaoConsultada, const std::string& motivo);
  void cancelamentoCTeRecusado(int64_t id, const std::string& situacaoConsultada,
                               const std::string& motivo);
  void cancelamentoMDFeRecusado(int64_t id, const std::string& situacaoConsultada,
                                const std::string& motivo);
  virtual void atualizarStatusServico();
  std::string validarStatus(const std::string& retorno);
  virtual void alterarModoNFe(const std::string& modo);
  void TrataIndicadoresContingencia(const TFormaEmissao& forma);
  // The EPEC control: the pending indicator every CONTROLE_EPEC_INTERVALO minutes while the
  // company's ATIVA_CONTROLE_EPEC is 1.
  void HabilitarControleContingenciaEPEC(bool habilitar);
  virtual void FormShow();
  void verificaSelecaoReenviarEmail(data::Query& q);
  void gerenciaReenvioemails(data::Query& q);
  virtual void enviarEmailNFe(const std::string& chave, const std::string& nome,
                              const std::string& numero, const Variant& entidade);
  void verificaSelecaoExportaXml(data::Query& q);
  // Warns of the selected notes whose situation letter `permitida` refuses (their numbers between
  // `antes` and `depois`) or of an empty selection, and aborts; the selection back at its start.
  void verificaSelecaoPermitida(data::Query& q,
                                const std::function<bool(const std::string&)>& permitida,
                                const std::string& antes, const std::string& depois);
  void exportarXmlNFe(const std::string& chave, const std::string& pasta, int64_t id);
  // The exported XML written as pasta/chave.xml; a key that is not all digits is refused.
  void gravarXmlExportado(const std::string& pasta, const std::string& chave,
                          const std::string& xml);
  // The XML the export writes (the server's copy here); raises an error answer.
  virtual std::string xmlExportacaoNFe(const std::string& chave, int64_t id);
  void gerenciaExportacao(data::Query& q, const std::string& caminho);
  void exportarXmlNFSe(int64_t id, const std::string& pasta);
  // The observations dialog for the selected notes (all in typing, or one cancelled).
  bool verificaSelecaoObservacoes(data::Query& q);
  void observacoes();
  // Undo billing of the marked load-list invoices not yet sent (re-deliveries and invoices
  // billed from another order excepted), each in its own transaction: the package removes the
  // invoice and reopens its order, the retained ICMS-ST units come back to the inbound item.
  void verificaSelecaoFaturamento(data::Query& q);
  void restaurarICMSSTRetido(const Variant& notaSaida);
  void btnDesfazerClick();

  // Database writes, each committed on its own.
  void setarSituacaoNFeProcessamento(int64_t id);
  void setarSituacaoNFeDigitacao(int64_t id);
  void setarFormaEmissaoNFe(int64_t id, int forma);
  void validarRegraTransportadora(int64_t id);
  virtual void gravarXmlNFe(const TRetornoManager& r);
  void gravarTx2NFe(const TNFe& fe);
  // The text options of the environment shown, with the build's lines in the log.
  const edoc::OpcoesTx2& opcoesEnvio();
  // The printer the NF-e batch names (its `impressora` line); none here.
  virtual std::string impressoraLoteNFe() { return {}; }
  // The NF-e's batch for the environment shown; a payment refused before its date puts the NF-e
  // back in typing.
  void montarTx2NFe(TNFe& fe);
  void cancelarNFeBanco(int64_t id, TDateTime dataCancelamento);
  // The database cancellation and the cancelled state in one transaction.
  void setarSituacaoNFeCancelada(int64_t id, const std::string& chave, const std::string& protocolo,
                                 const std::string& data);
  // The cancelled state alone (its event XML, protocol and date), inside the caller's transaction.
  void gravarNFeCancelada(int64_t id, const std::string& xml, const std::string& protocolo,
                          const std::string& data);
  // The database cancellation dated by the authority's cancellation (`data`), else the server's.
  void cancelarNFeBancoNaData(int64_t id, const std::string& data);
  // The note's stored cancellation date, else now ("dd/mm/yyyy hh:mm:ss").
  std::string dataCancelamentoNFe(int64_t id);
  virtual std::string obterXmlCancelamentoNFe(const std::string& chave);

  // Paper-form invoices (companies that issue no NF-e): "Imprime" prints the selection on its
  // categories' layouts and marks each invoice printed ("A"); "Integral" (0) and "Formulário"
  // (1) cancel it through the cancellation dialog.
  void btnImprimeNotaClick();
  void imprimirNotasFormulario(data::Query& selecao);
  // Refuses (a warning and a silent abort) an empty selection, more than 50 invoices, and an
  // invoice under list key 1 that is not in typing.
  void validarSelecaoImpressao(data::Query& selecao);
  void marcarNotaImpressa(int64_t id);
  void cancelarImpressao(int pImprime);
  void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
  // A printed invoice cancelled in the database once the dialog confirmed.
  void cancelarNotaImpressa(int64_t id);

  // The log as written: text and colour of each line.
  struct LinhaLog {
    std::string Texto;
    int Cor;
  };
  const std::vector<LinhaLog>& Log() const { return log_; }
  void LimpaLog();
  const edoc::ClienteEdoc& Cliente() const { return cliente_; }
  const DadosCancelamento& Cancelamento() const { return cancelamento_; }

  // The coupon operations (NFC-e, CF-e SAT, emission modes), made on first use by novoNFCe: the
  // server-mode form's send the CF-e to the SAT device, the native form's do not.
  TNFCeNativo& NFCe();
  virtual std::unique_ptr<TNFCeNativo> novoNFCe();
  // The server's CT-e mode: "CONTINGENCIA" for FS-DA (the mode list and environment label
  // follow it), else "NORMAL" with the screen untouched.
  std::string retornaModoCTe();
  // The expiry of the company's certificate for the kind ("nfe", "cte", "nfse", "mdfe"), asked
  // of the e-document server, and the notice when it is near or past; called as the form shows.
  virtual void VerificaVencimentoCertificado(const std::string& tipo);
  // The expiry date `data` (dd/mm/yyyy) shown, its notice by the days the database counts to it
  // against the company's threshold.
  void avisoVencimentoCertificado(const std::string& data);
  ui::Label *lblInfoCertificado, *lblInfoDataCertificado;

  db::Connection& conn_;
  edoc::ClienteEdoc cliente_;
  edoc::OpcoesTx2 opcoesTx2;

  ui::PageControl* PageControl1;
  ui::TabSheet* TabSheetNFe;
  ui::TabSheet* TabSheetRomaneio;
  ui::TabSheet* TabSheetOrdemCompra;
  ui::TabSheet* TabSheetDFe;
  ui::TabSheet* TabSheetNFSe;
  ui::DBGrid* cxGridNFSeDBTb;
  ui::Label *LblDanfeDacte, *lblOperacoes;
  ui::DBGrid* DBTVRomaneio;
  ui::DBGrid* DBTVOrdemCompra;
  ui::GroupBox* GroupCancelamento;
  ui::Panel* Panel1;
  ui::Panel* Pnl_Impressao;
  ui::Button *btnImprimeNota, *BtnCancelaIntegral, *BtnCancelaFormulario, *btnComprovantePy,
      *btnDocumentosPy;
  ui::Panel* Panel4;
  ui::Button *btnEnvia, *btnResolve, *btnCancela, *btnImprime, *btnPreview, *btnReenviaEmail,
      *btnExportaXml, *btnInutiliza, *btnAtualiza, *btnSelecionarTodos, *btnDesmarcarTodos,
      *btnInverterSelecao, *btnContingencia, *btnObservacoes, *btnDesfazer,
      *btnExportaRomaneioExcel, *BtnCertificados, *btnDocumentos, *btnComprovante,
      *BtnMonitoramento;
  QTextEdit* RichProgresso;
  ui::GroupBox* GroupBoxEdoc;
  ui::Label *lblAmbiente, *lblSefaz, *lblScan;
  ui::ComboBox* comboModo;
  ui::GroupBox* GroupBoxMotivoContingencia;
  ui::ComboBox* ComboBoxMotivoContingencia;
  QCheckBox* CheckUtilizaImpressaoEdoc;
  ui::ComboBox* ComboBoxImpressoras;
  ui::Panel* pnlAlerta;
  ui::Label* lblTextoDocumentosPendentes;
  QTimer TimerAtualizaStatus, TimerStandBy;

  data::Query Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_NotasDestinadas, Q_NFeSelecionada, Q_Parametros,
      Q_ParametrosVendas, Q_NFSe;
  data::DataSource DS_NFe, DS_Romaneio, DS_OrdemCompra, DS_NotasDestinadas, DS_NFSe;
  data::Query Q_Observacoes;
  data::DataSource DS_Observacoes;
  ui::TabSheet* TabSheetMDFe;
  ui::DBGrid* cxGridDBTVMDFe;
  ui::Button *btnEncerra, *btnInserirCondutor;
  // "Termo Compromisso" (termo_compromisso.cpp): the company's commitment-term template printed
  // for the load lists of the invoices marked on the load-list tab, the only tab that shows it.
  ui::Button* btnTermoCompromisso;
  void btnTermoCompromissoClick();
  void mostrarTermoCompromisso();
  data::Query Q_MDFe{&conn_}, Q_MDFeSelecionado{&conn_}, Q_ObservacoesMDFe{&conn_};
  data::DataSource DS_MDFe{&Q_MDFe}, DS_ObservacoesMDFe{&Q_ObservacoesMDFe};

  // The NF-e shown is the inbound invoice of a cattle purchase whose order carries ICMS
  // collection guides (while the window is open).
  bool V_ExistGuiaRecolhimento = false;
  // The purchase order shown has slaughter lots in a closed federal-inspection tally (while the
  // window is open): its invoices cannot be cancelled.
  bool V_ValidaSigSifApuracaoFechamentoAbate = false;
  bool FSemControle = false;
  // The company monitors trips (UTILIZA_MONITORAMENTO_VIAGEM of its sales parameters).
  bool utilizaSistemaMonitoramento = false;
  bool FIs_NFCe = false;  // the note of the NF-e tab is an NFC-e (model 65)
  int vParametroDataFaturamento = 0;
  std::string vDataFaturamento;
  int vCodigoEmpresa = 0;
  std::string vIdentificador;
  std::string mensagemRetorno;
  std::string tipoNotaCancelamento = "0";

  // ---- The CT-e tab (U_eDoc_CTe.cpp): the closed CT-e of list key 15 ----
  // The form on the CT-e tab alone: false, after the warning, when the listing is empty.
  bool PreparaCTe();
  // The CT-e tab is the one in use.
  bool abaCTeAtiva() const;
  // The combo's item: 1 FS-DA (5), 2 SVC-RS (7), 3 SVC-SP (8), else Normal (1).
  TFormaEmissao formaEmissaoCTe() const;
  // "Normal", "FS-DA", "SVC-RS", "SVC-SP"; FS-DA disabled when the company does not allow it.
  void carregarModosCTe();
  // One CT-e consulted by key at the server into r.
  void consultarCTe(const std::string& chave, TRetornoManager& r, int64_t id);
  // The consultation of the kind in use: CT-e on the CT-e tab, else NF-e.
  void consultarDocumento(const std::string& chave, TRetornoManager& r, int64_t id);
  // A consultation result applied: the XML stored, then the letter (D only when
  // `descartaEmDigitacao`, after the server's copy is discarded).
  void gerenciaResultadoCTe(TRetornoManager& r, bool descartaEmDigitacao);
  // The authorised XML (the answer's, else the server's) into ARQUIVO_CTE.
  void gravarXmlCTe(const TRetornoManager& r);
  void exibirResultadoCTe(const TRetornoManager& r);
  // The server's copy dropped; a copy the server no longer holds is not an error.
  void descartarCTe(const std::string& chave);
  // The cancellation event's XML held by the server ("" when it has none).
  std::string obterXmlCancelamentoCTe(const std::string& chave);
  // Cancelled with the server's date and event XML; kind "R" also cancels at the database.
  void setarSituacaoCTeCancelado(int64_t id, const std::string& chave, const std::string& tipo);
  // The listing reopened with the rows of `selecao` marked again.
  void restaurarSelecaoCTe(data::DataSet& selecao);
  // The checks of a send ('E') or resolve ('R') of the selection; false after the warnings.
  bool validaSelecaoCTe(char operacao);
  void gerenciaEnvioCTe(data::Query& selecao);
  // The batch (VERSAO_CTE_MODAL other than "4.00") or one request per CT-e.
  void enviarCTe(data::Query& selecao, TRetornoManager& r);
  // The CT-e's TX2 lines with the taker's e-mail line last; stored in ARQUIVO_TX2.
  void montarTx2CTe(edoc::TCTe& cte);
  // "emaildestinatario=" + the billing addresses of the CT-e's taker, joined by ",".
  void montarDestinatariosEmailCTe(edoc::TCTe& cte);
  void setarFormaEmissaoCTe(edoc::TCTe& cte);
  // The pre-send check of one CT-e (vehicles, ICMS), its problems logged in red naming it by
  // `documento` (its number in a batch, its access key when sent alone).
  bool validaTagsCTe(const std::string& documento, int64_t id);
  // The listing the CT-e operations act on: the CT-e tab's, else the trip tab's.
  data::Query& gradeCTe();
  // The situation's description of the last manifest that carries the CT-e.
  std::string situacaoMDFeDoCTe(int64_t id);
  // A CT-e of a manifest neither in typing nor cancelled is refused for cancellation, with the
  // manifest's situation in the warning.
  bool recusaCancelamentoCTeEmMDFe(int64_t id);
  void resolverCTeFacade(data::Query& selecao);
  void resolverCTe(int64_t id, const std::string& chave, TRetornoManager& r);
  // Refuses (a warning and a silent abort) an empty selection, CT-e not authorised and CT-e
  // sent in SCAN while the form is not SCAN.
  void verificaSelecaoCancelamentoCTe(data::Query& selecao);
  // The question, the dialog and each CT-e cancelled; stops at the first failed request.
  void gerenciaCancelamentoCTe(data::Query& selecao);
  void cancelarCTe(int64_t id);
  // The server's answer to a cancellation: its protocol, its text kept for the log; true for
  // 101 or 135.
  bool cancelamentoCTeAceito(const std::string& retorno, std::string& protocolo);
  void cancelarCTeBanco(int64_t id, const std::string& data);
  // The CT-e service status, at most once per timer period.
  void consultarStatusCTe();
  void lerStatusServico(const std::string& resposta);
  bool verificaCertificadoVencido(const std::string& resposta);
  void exibirFalhaComunicacao(bool visivel, const std::string& texto);
  // The server's CT-e mode into the combo when the form shows.
  void carregarModoAtualCTe();
  void alterarModoCTe(const std::string& modo);
  void verificaSelecaoExportaXMLCTe(data::Query& selecao);
  void exportarXmlCTe(const std::string& chave, const std::string& pasta);
  void verificaSelecaoReenviarEmailCTe(data::Query& selecao);
  void gerenciaReenvioEmailsCte(data::Query& selecao);
  void enviarEmailCTe(const std::string& chave, const std::string& nome, const std::string& numero,
                      const Variant& entidade);
  // DACTE: printed by the server; previewed as the server's PDFs merged, or the conference
  // report for a CT-e the authority has not accepted (list key 5, manual ones 25).
  void imprimeFacadeCTe();
  void previewCTe();
  ui::TabSheet* TabSheetCTe = nullptr;
  ui::DBGrid* cxGridDBTCTeAvulso = nullptr;
  ui::Panel* pnlFalhaComunicacao = nullptr;
  QTextEdit* memoFalhaComunicacao = nullptr;
  data::Query Q_Cte, Q_CTeSelecionado;
  data::DataSource DS_Cte;
  // The answer message of the last cancellation request.
  std::string mensagemRetornoCTe;

  // ---- Server-only operations and the CT-e endorsement (U_eDoc_Servidor.cpp) ----
  // The insurer's endorsement of `ctes` (TAverbacaoCTe), the listing refreshed with them marked
  // again; with `consultaStatus` and rows, the server's CT-e service status consulted first.
  void AverbaSeguroCTes(data::DataSet& ctes, bool consultaStatus);
  // The end of a send, resolve or cancellation: the selection reread with the situations they
  // left, then endorsed (the status consulted at their start).
  void averbaSelecaoCTe(data::Query& selecao);
  // "Averbar Seguro": `averba` run after the log is cleared, refused without document control;
  // its failure logged in red.
  void executaAverbacaoSeguro(const std::function<void()>& averba);
  // The cancellation event of the CT-e consult's answer: past its first 9 characters, up to
  // and including "</procEventoCTe>" (the whole rest when the tag is missing).
  static std::string ExtraiProcEventoCTe(const std::string& resposta);
  // Whether the authority's answer says its service is stopped (108 or 109), logged in red.
  bool ServicoSefazParalisado(const std::string& resposta);
  // Tells the server to print the taxable unit when an NF-e of list key 1 has an item whose
  // taxable unit differs from its unit (always for the DALTOR database); raises on its
  // exception.
  void ConfiguraImpressaoUnidadeTributada();
  ui::Button* btnAverbarSeguroManual = nullptr;

 protected:
  // The certificate notice across the top; an empty one takes no room.
  void AvisoCertificado(const std::string& texto);
  // The native manager: the same form, F_eDoc left alone.
  struct Nativo {};
  TF_eDoc(db::Connection& conn, QWidget* owner, Nativo);
  void AbreParametros();

 private:
  void MontaTela();
  void MontaAbaNFSe();
  void MontaAbaCTe();
  // One e-mail request to `caminho` per billing address of `entidade`, each answer in green
  // followed by "! " + `rotulo` + ": " + the number; without an address `semEmail` in red.
  // A failure is logged in red.
  void EnviaEmails(const std::string& caminho, const std::string& chave, const std::string& assunto,
                   const std::string& texto, const std::string& nome, const std::string& numero,
                   const std::string& rotulo, const std::string& semEmail, const Variant& entidade);
  // The XML `baixa` gets, written as pasta/chave.xml; a failure is shown and raised as
  // "Problemas ao exportar XML!\r" and its cause.
  void ExportaXml(const std::string& chave, const std::string& pasta,
                  const std::function<std::string()>& baixa);
  void MontaAbaMDFe();
  // The write of a manifest inside the replication switch.
  void setarSituacaoMDFeReplicado(const std::string& sql, const std::vector<Variant>& valores,
                                  const std::string& prefixo);
  // The send ("E") or the resolve ("R") of the marked NFS-e, after their check and the status.
  void OperaNFSe(data::Query& selecao, const std::string& operacao);
  void MarcaTodos(int modo);  // 1 mark, 0 unmark, 2 invert
  // The one tab shown (NF-e, load lists or purchase order), the lists closed.
  void MostraAba(ui::TabSheet* aba);
  // The list of the marks: the purchase order's, else the load lists' (null when neither).
  data::Query* listaMarcavel();
  std::vector<ui::Button*> Comandos() const;
  std::string Corpo(const std::string& caminho) const;
  void MontaAverbacaoCTe();

  void MontaAvisoCertificado();
  DadosCancelamento cancelamento_;
  std::unique_ptr<TPreferenciasImpressaoEdoc> preferencias_;
  std::unique_ptr<TNFCeNativo> nfce_;
  std::vector<LinhaLog> log_;
  std::unique_ptr<TAbaViagem> abaViagem_;
  std::unique_ptr<edoc::ImpressaoCartaFrete> cartaFrete_;
  std::unique_ptr<edoc::OrdemAbastecimento> ordemAbastecimento_;
};

// The manager the last factory call created (null before).
extern TF_eDoc* F_eDoc;

}  // namespace kapro
