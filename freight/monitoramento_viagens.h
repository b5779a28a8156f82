#pragma once
// The work of the trip-monitoring form: hands one load list of one company to the company's
// monitoring partner (letter LAYOUT_INTEGRACAO of KAPRO_VEN.PARAMETROS) and runs the partner's
// follow-up operations. Holds the frame every partner shares (parameter and load-list checks,
// login and the token cache, the resource call, the integration log row, the progress lines)
// and the PathFind load release. The form shows the progress lines; the e-document managers
// drive the same object without a window.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::frete {

struct RespostaSMP;

enum class CorLog { Preto, Vermelho, Verde, Azul, Destaque };

// One row of KAPRO_MAT.INTEGRACAO_RECURSO joined to its API (Q_ParametrosIntegracao).
struct RecursoIntegracao {
  bool Existe = false;
  double IdIntegracaoApi = 0;
  double IdIntegracaoRecurso = 0;
  std::string Integracao, Operador, NomeRecurso, Recurso;
  Variant Usuario, Senha, Token, Ponteiro;
};

// The resource of `nome` (without regard to case) of API `idApi`; Existe is false without one.
RecursoIntegracao LeRecurso(db::Connection& conn, double idApi, const std::string& nome);

// Text of the first member named `nome` (trimmed, without regard to case) anywhere in a JSON
// object, searched depth first, arrays only through their first element; "" on any failure.
std::string getCamposJsonString(const std::string& json, const std::string& nome);

// The status recorded for an exchange that got no answer, and for a refusal of ours.
constexpr long kSemResposta = 999;

// A plate without its dashes and blanks.
std::string PlacaSemSeparadores(const std::string& placa);

// Whether two names are the same without regard to case.
bool IgualSemCaixa(const std::string& a, const std::string& b);

// A number as the progress lines and keys write it: no decimals.
std::string TextoNumero(double valor);

// One row of a Ravex data set: each column's text (lower-case names; "" for null, dates as
// ISO 8601 with milliseconds and "Z").
using LinhaRavex = std::map<std::string, std::string>;

// The application id Trafegus issued for the integration (header X-App-Trafegus of every
// Trafegus request): the installation's setting, "" when it names none.
std::string AplicacaoTrafegus();

// Raises the user text of a failed HTTP status; any status outside 400-499 returns.
void TrataStatusHTTP(long status);

class IntegracaoMonitoramento {
 public:
  explicit IntegracaoMonitoramento(db::Connection& conn);

  // Set by the caller.
  double vCodigoEmpresa = 0;
  double vSequencialRomaneio = 0;
  std::string vForm;
  // Set by FormShow.
  double vIdApi = 0;
  std::string vLetra;
  std::string Legenda = "Integração Monioramento de Viagem";
  // Context of the failed step, for the failure log row.
  std::string actionButton;
  bool vErro = false;
  long vStatusCode = 0;
  std::string vRecurso, vJsonEnvio, vJsonRetorno, vIdentificador, vMsgRetorno;
  bool vViagemFaturada = false;
  std::string accessToken;
  // The resource name of the row last opened by a step (failure rows of the other buttons).
  std::string vNomeRecursoAberto;

  // One progress line; the form writes it in its log, the managers read the text back.
  std::function<void(const std::string&, CorLog)> OnLog;

  // Partner, API id and caption of the company; nothing of the load list is read here.
  void FormShow();

  // The buttons: each clears the context, runs its operation and turns a failure into a
  // progress line and a pending log row.
  void Envia();
  void Resolve();
  void Cancela();

  bool ValidaParametrizacao(double AIdAPI, const std::string& AIntegracao);
  bool Autenticacao(double AIdAPI, const std::string& ARecurso);

  // PathFind steps.
  bool ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso);
  bool LiberarViagem(double AIdAPI, const std::string& ARecurso);
  bool ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso);
  bool ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso);
  // Trafegus: activation and cancellation of the load list's trip.
  bool AtualizarViagem(double AIdAPI, const std::string& ARecurso);
  bool CancelarViagem(double AIdAPI, const std::string& ARecurso);
  // Trafegus master data of the trip: the load list's vehicle, driver, first deliveryman and
  // carrier, each searched by its key and created when the partner does not know it; the codes
  // the partner gives are stored on the vehicle and the persons.
  struct CadastroTrafegus {
    std::string placa, codigoVeiculo, tipoRodado, cpfMotorista, nomeMotorista, entidadeMotorista,
        cpfAjudante, nomeAjudante, entidadeAjudante, documentoTransportador, razaoSocial;
    bool possuiAjudante = false;
  };
  CadastroTrafegus Q_CadastroTrafegus;
  enum class CadastroT { Veiculo, Motorista, Ajudante, Transportador };
  void LeCadastroTrafegus();
  bool BuscarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso);
  bool EnviarVeiculoTrafegus(double AIdAPI, const std::string& ARecurso);
  bool BuscarMotorista(double AIdAPI, const std::string& ARecurso);
  bool EnviarMotorista(double AIdAPI, const std::string& ARecurso);
  bool BuscarAjudante(double AIdAPI, const std::string& ARecurso);
  bool EnviarAjudante(double AIdAPI, const std::string& ARecurso);
  bool BuscarTransportador(double AIdAPI, const std::string& ARecurso);
  bool EnviarTransportador(double AIdAPI, const std::string& ARecurso);
  // The trip: its document, then its insertion, which stores the partner's trip code.
  std::string DocumentoViagemTrafegus();
  bool InserirViagem(double AIdAPI, const std::string& ARecurso);

  // Ravex: the billed trip, one delivery per order and one invoice per authorised NF-e with its
  // items; every id the partner returns is stored, and a later send skips what has one.
  double vSequencialPedido = 0, vSequencialNota = 0, vSequencialItemNota = 0;
  LinhaRavex Q_ViagemFaturada;
  std::vector<LinhaRavex> Q_Entregas, Q_NotasFiscais, Q_ItensNotasFiscais;
  // Re-reads the Ravex data sets of a process ("MonitoramentoRavex").
  void openQuerys(const std::string& vProcesso);
  void LeItensNotasFiscais(double idNotaFiscal);
  bool localizarViagemFaturadaIdentificador(double AIdAPI, const std::string& ARecurso);
  bool enviarViagemFaturada(double AIdAPI, const std::string& ARecurso);
  bool localizarEntrega(double AIdAPI, const std::string& ARecurso);
  bool enviarEntrega(double AIdAPI, const std::string& ARecurso);
  bool enviarNotasFiscais(double AIdAPI, const std::string& ARecurso);
  bool enviarItensNotasFiscais(double AIdAPI, const std::string& ARecurso);
  bool cancelarViagemFaturada(double AIdAPI, const std::string& ARecurso);

  // Ravex master data, driven by an order-routing screen outside this system: "Envia Pedidos"
  // sends the orders listed under key 1 of KAPRO.CLAUSULA_IN with their client, client type,
  // state, city, products and items; "Envia Carga" the vehicle vCodigoEquipamento with its type.
  void EnviaPedidos();
  void EnviaCarga();
  double vSequencialProduto = 0, vSequencialItemPedido = 0, vCodigoCliente = 0,
         vSequencialTipoCliente = 0, vCodigoEquipamento = 0;
  bool vExisteTransportadora = false;
  LinhaRavex Q_Pedido, Q_ValidaClienteRavex, Q_TipoVeiculo, Q_Veiculo;
  std::vector<LinhaRavex> Q_ItemPedido;
  bool enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso);
  bool ObterEstado(double AIdAPI, const std::string& ARecurso);
  bool ObterCidade(double AIdAPI, const std::string& ARecurso);
  bool enviarPontoReferencia(double AIdAPI, const std::string& ARecurso);
  bool alterarPontoReferencia(double AIdAPI, const std::string& ARecurso);
  bool enviarProdutos(double AIdAPI, const std::string& ARecurso);
  bool enviarPedido(double AIdAPI, const std::string& ARecurso);
  bool enviarItensPedido(double AIdAPI, const std::string& ARecurso);
  bool enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso);
  bool localizarTransportadora(double AIdAPI, const std::string& ARecurso);
  bool enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso);
  bool alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso);

  void GravaLogIntegracao(const std::string& NomeRecurso, int Operacao,
                          const std::string& Identificador, const std::string& JsonRetorno,
                          const std::string& JsonEnvio, const std::string& Chave, long StatusCode,
                          double IdApi);

  void exibirLog(const std::string& texto, CorLog cor);

  // Monitoring state of the load list ("0" when null).
  std::string StatusRomaneio();

  // ApisulLog SMP: request, query and cancellation of the load list's SMP, run by "Envia",
  // "Resolve" and "Cancela" of an 'A' company once the "SMP" resource is open.
  void btnApisulEnviaClick();
  void btnApisulBuscaClick();
  void btnApisulCancelaClick();
  // Route planner: turns the routes produced since the last run into load lists ("Processa
  // Retorno") and cancels the route of vidRetornoRoteirizador ("Cancelar Rotas").
  void ProcessaRetorno();
  void CancelaRotas();
  bool obterRotas(double AIdAPI, const std::string& ARecurso);
  bool obterItensRota(double AIdAPI, const std::string& ARecurso, const std::string& APlaca,
                      double idRetornoRoterizador);
  bool cancelarRota(double AIdAPI, const std::string& ARecurso);
  bool cancelarPedido(double AIdAPI, const std::string& ARecurso);
  int64_t BuscaVeiculoPlaca(const std::string& Placa, double CodigoEmpresa,
                            double SequencialRomaneio);
  std::string vIdRota;
  double vidRetornoRoteirizador = 0;
  // Freight modality of the load lists a route-planner return creates.
  std::string vFretePadrao = "0";

  // The last SMP request as sent, its access token masked (the form's hidden request memo).
  std::string mmRequest;
  // Every progress line so far, one a line.
  const std::string& TextoLog() const { return textoLog_; }

 private:
  struct Resposta {
    long Status = 0;
    std::string Corpo;
  };
  void OperacaoEnvia(double AIdAPI, const std::string& L);
  void OperacaoEnviaRavex(double AIdAPI);
  void OperacaoEnviaPedido(double AIdAPI, const std::string& L);
  void OperacaoEnviaCarga(double AIdAPI, const std::string& L);
  // The order with its client (Q_Pedido, Q_ValidaClienteRavex), its items, the vehicle.
  void LePedidoRavex();
  void LeItensPedidoRavex();
  void LeVeiculoRavex();
  // A state or city id, on the order's delivery place when it has its own state, else on the
  // client.
  void GravaLocalRavex(const char* coluna, const std::string& id);
  std::string CorpoPontoReferencia(bool comCidade) const;
  std::string CorpoVeiculo(bool novo) const;
  bool GravaVeiculoRavex(double AIdAPI, const std::string& ARecurso, bool novo);
  struct PassoRavex;
  struct ResultadoRavex;
  // One Ravex exchange with its preconditions, success test, log row and failure lines.
  bool ChamaRavex(double idApi, const std::string& recurso, const PassoRavex& passo,
                  const std::function<std::string(const std::string&)>& url,
                  const std::string& corpo, const std::string& chave,
                  const std::function<void(ResultadoRavex&)>& aoSucesso,
                  std::string* respostaLida = nullptr);
  // The load list's billed-trip id at the partner ("0" when it has none).
  std::string IdViagem() const;
  std::string UrlNota(const std::string& url) const;
  // Sends the current NF-e's items that have no id yet; false when one could not be sent.
  bool EnviaItensPendentes(double AIdAPI, const char* cabecalho);
  // The current rows of Q_Entregas and Q_NotasFiscais (their loops position them).
  size_t entregaAtual_ = 0, notaAtual_ = 0, itemAtual_ = 0;
  void OperacaoResolve(double AIdAPI, const std::string& L);
  void OperacaoCancela(double AIdAPI, const std::string& L);
  void OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& L);
  void OperacaoRoteirizadorCancelaRotas(double AIdAPI, const std::string& L);
  // A PUT of the route planner's cancellation steps.
  bool CancelamentoRoteirizador(double AIdAPI, const std::string& ARecurso, const char* inicio,
                                const char* sucesso);
  void Executa(const std::string& botao,
               void (IntegracaoMonitoramento::*operacao)(double, const std::string&));
  void Recusa(const std::string& recurso, const std::string& identificador,
              const std::string& texto);
  // Login and resource checks of a step; false when either fails (the context is filled).
  bool Precondicoes(const RecursoIntegracao& r, const std::string& recurso, double idApi,
                    bool ambas);
  // One exchange with the partner; no answer or a status of 500 or more raises, with the
  // status (999 without an answer) kept in ultimoStatus_.
  Resposta Pede(const std::string& metodo, const std::string& url, const std::string& corpo,
                bool formulario = false);
  // The Trafegus send: the master data, the trip's insertion and its activation.
  void OperacaoEnviaTrafegus(double AIdAPI);
  // One search (GET of the key) or creation (POST) of a Trafegus register.
  bool BuscaTrafegus(double AIdAPI, const std::string& ARecurso, CadastroT tipo);
  bool EnviaTrafegus(double AIdAPI, const std::string& ARecurso, CadastroT tipo);
  void GravaCodigoTrafegus(CadastroT tipo, const std::string& codigo);
  void Falha(const std::string& recurso, const std::string& envio, const std::string& pendente);
  void GravaStatus(const char* status);
  std::string Chave() const;
  std::string RotaRomaneio();
  std::string UrlRota(const RecursoIntegracao& r);
  // The PUT of a new Trafegus trip status; the answer's status and text.
  Resposta MudaStatusViagemTrafegus(const RecursoIntegracao& r, const std::string& corpo);
  std::string RespostaDaFalha(const std::exception& e, const Resposta& resposta) const;
  void PreparaPasso(double idApi, const std::string& recurso, const std::string& inicio,
                    RecursoIntegracao& r, const std::string& nomeFalha);

  // The SMP number and year of the load list ("" when it has none).
  std::pair<std::string, std::string> ReferenciaSMP();
  long long TokenApisul() const;
  void LogSMP(const std::string& identificador, const std::string& resposta,
              const std::string& envio, long status);
  void LimpaSMP();
  // Refusal lines of a service answer; false when the answer is not TransacaoOk.
  bool RespostaOk(const RespostaSMP& resposta);

  db::Connection& conn_;
  // The resource row the login opened (the SMP operations read their token and API from it).
  RecursoIntegracao recursoAberto_;
  std::string textoLog_;
  std::vector<std::pair<std::string, std::string>> autenticacao_;
  long ultimoStatus_ = 0;
  // The resource name the running step asked for (its "not configured" line names it).
  std::string vNomeRecursoPedido_;
};

}  // namespace kapro::frete
