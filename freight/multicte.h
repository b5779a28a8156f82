#pragma once
// The calls of the Multi CTe platform's SOAP services (loads, NF-e, CT-e, MDF-e): the binding
// with the token header and the request rewrite the platform needs, the eight operations with
// their request fields, the judging of each answer by its result code and the integration-log
// row of each call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::frete::multicte {

// ---- What a load carries (AdicionarCarga) ----

struct Endereco {
  std::string Logradouro, Numero, Bairro, CEP, InscricaoEstadual, CidadeDescricao, CidadeIBGE;
};

struct Pessoa {
  bool AtualizarEnderecoPessoa = false;  // sent only for the sender
  bool ComAtualizar = false;
  std::string CPFCNPJ, CodigoAtividade, NumeroCartaoCIOT, RGIE, RazaoSocial, NomeFantasia;
  bool Juridica = false;
  std::optional<bool> ClienteExterior;  // sent only for the recipient
  multicte::Endereco Endereco;
};

struct Produto {
  std::string CodigoProduto, DescricaoProduto, CodigoGrupoProduto, DescricaoGrupoProduto;
  std::string PesoLiquidoUnitario, PesoUnitario, Quantidade, UnidadeMedida, ValorUnitario;
};

struct ModeloVeicular {
  std::string CodigoIntegracao, Descricao;
  int TipoModeloVeicular = 0;
};

// One vehicle row of the load list (ordem 1 is the load's vehicle, the others its trailers).
struct Veiculo {
  int Ordem = 0;
  int TipoVeiculo = 0, TipoRodado = 0, TipoCarroceria = 0, TipoPropriedadeVeiculo = 0;
  std::string Placa, Renavam, RNTC, UF;
  long long CapacidadeKG = 0;
  multicte::ModeloVeicular Modelo;
};

struct Transportadora {
  std::string CNPJ, NomeFantasia, RNTRC, RazaoSocial;
  bool LiberacaoParaPagamentoAutomatico = false;
  multicte::Endereco Endereco;
};

struct Carga {
  Pessoa Destinatario, Remetente;
  std::string CodigoFilial, CPFMotorista, NumeroCarga, NumeroPedidoEmbarcador;
  bool TemMotorista = false;
  std::string PesoBruto, PesoLiquido, OrdemEntrega, Distancia;
  std::vector<Produto> Produtos;
  std::string TipoOperacao, DescricaoTipoOperacao, TipoCarga, DescricaoTipoCarga;
  std::optional<multicte::Transportadora> Transportadora;
  std::vector<Veiculo> Veiculos;
  bool FecharCargaAutomaticamente = false;
};

// ---- Answers ----

struct Resposta {
  long CodigoMensagem = 0;
  std::string Mensagem;
  std::string Xml;  // the answer as received
};

struct Protocolos {
  std::string Carga, Pedido;
};

struct Documento {
  std::string Chave, DataEmissao, Numero, Serie, Situacao, Xml, Pdf;
  std::vector<std::string> ProtocolosDePedidos;
};

struct Cancelamento {
  std::string DataCancelamento, MotivoCancelamento, MotivoRejeicaoCancelamento,
      SituacaoCancelamento, UsuarioERP;
};

// Whether an operation accepts the result code.
bool CodigoAceito(const std::string& operacao, long codigo);

// The service calls of one company's Multi CTe API (its address and token).
class Cliente {
 public:
  // `log` writes a progress line (the manager's log; red when `vermelho`).
  Cliente(db::Connection& conn, double idApi,
          std::function<void(const std::string& texto, bool vermelho)> log);

  // Each call writes its integration-log row (BuscarSituacaoCarga none) and raises
  // "Código Retorno: <code> Mensagem: <text>" on a refused answer.
  Protocolos AdicionarCarga(const Carga& carga, const std::string& idNotaFiscal,
                            const std::string& romaneio, const std::string& numeroNota);
  std::string BuscarSituacaoCarga(const std::string& protocoloCarga);
  void SolicitarCancelamentoDaCarga(const std::string& protocoloCarga, const std::string& motivo,
                                    const std::string& usuario, const std::string& romaneio);
  Cancelamento ConsultarDetalhesCancelamentoDaCarga(const std::string& protocoloCarga,
                                                    const std::string& romaneio);
  // The NF-e token of the stored XML (its characters sent as UTF-16LE bytes, Base64).
  std::string EnviarArquivoXMLNFe(const std::string& arquivoNfe, const std::string& idNotaFiscal,
                                  const std::string& romaneio, const std::string& numeroNota);
  void IntegrarNotasFiscais(const Protocolos& protocolos, const std::string& tokenNfe,
                            const std::string& pedido, const std::string& romaneio);
  std::vector<Documento> BuscarCTesPorCarga(const std::string& protocoloCarga, int limite,
                                            const std::string& romaneio);
  std::vector<Documento> BuscarMDFesPorCarga(const std::string& protocoloCarga, int limite,
                                             const std::string& romaneio);

  // The last request as sent (after the rewrite), the last answer and its result code.
  std::string FXMLRequest, FXMLResponse;
  long UltimoCodigo = 0;

 private:
  Resposta Chama(const char* servico, const char* interfaceServico, const char* operacao,
                 const std::string& corpo);
  // The log row of a call: concluded or pending, one pending row per key and operation.
  void GravaLog(const std::string& recurso, const std::string& chave,
                const std::string& identificador, const Resposta& r, bool aceito,
                const std::string& envio, const std::string& retorno);
  // Judges, logs and raises a refused answer; a 500 counts only `comObjeto` (the answer holds
  // what a success returns).
  void Julga(const char* operacao, const Resposta& r, const std::string& chave,
             const std::string& aceito, const std::string& recusado, bool limpaRetorno = false,
             bool comObjeto = true);
  // The request copy the log keeps: the token masked.
  std::string RequisicaoMascarada() const;

  db::Connection& conn_;
  double idApi_;
  std::string url_, token_;
  std::function<void(const std::string&, bool)> log_;
};

// ---- The manager's state of a load list ----

// The CT-e situation letter of the platform's CT-e situation ("A" authorised, "C" cancelled,
// "G" denied, "R" rejected, "P" processing, "T" sent, "I" incomplete); empty when unknown.
std::string SituacaoCTe(const std::string& situacao);
// The MDF-e situation letter of the platform's MDF-e status ("P", "D", "A", "C"); empty when
// unknown.
std::string SituacaoMDFe(const std::string& status);
// The letters in words as the manager shows them.
std::string DescricaoSituacaoCTe(const std::string& letra);
std::string DescricaoSituacaoMDFe(const std::string& letra);
// The platform load's situation name in words; "Aguardando Envio" when there is none.
std::string DescricaoSituacaoCarga(const std::string& situacao);

// Sets the import problem of the items of an order protocol; an empty message clears it.
void GravaLogErroMultiCTE(db::Connection& conn, const std::string& protocoloIntegracao,
                          const std::string& mensagem);

// The manager's progress lines: black progress, green success, red failure.
enum class Cor { Preto, Verde, Vermelho };
using Progresso = std::function<void(const std::string& texto, Cor cor)>;

// The company's platform configuration (its sales parameters and their integration API).
struct DadosAPI {
  double CodigoFilial = 0, IdApi = 0;
  std::string Nome, Url, Token;
};

// Reads and checks the configuration before a send; raises the first missing setting's refusal.
DadosAPI ValidaConfiguracaoAPI(db::Connection& conn, double codigoEmpresa, const Progresso& log);

// One NF-e of the load list as the send checks it: its situation letter and description.
struct SituacaoNota {
  std::string Situacao, Descricao;
};
// Raises at the first NF-e still open ("P", "V", "I" or "D"): every NF-e must be authorised.
void ValidaSituacaoNFe(const std::vector<SituacaoNota>& notas, const Progresso& log);

// The cancellation reason of a platform load as its dialog composes it (each line ending in a
// line break): at least 20 characters.
bool MotivoCancelamentoValido(const std::string& motivo);

// What the send writes: the order's item on the platform load (INTEGRADO back to 0), inserted
// when the order has none; and, at the NF-e that closes the load, the load's protocol on the load
// list's platform-load row. Items and rows of a cancelled load are passed over, so a cancelled
// load list is sent again as a new load.
void GravaItemEnviado(db::Connection& conn, double romaneio, double pedido,
                      const Protocolos& protocolos);
// The NF-e token the platform gave, and the NF-e integrated, on the order's live item.
void GravaTokenNF(db::Connection& conn, double romaneio, double pedido, const std::string& token);
void MarcaIntegrado(db::Connection& conn, double romaneio, double pedido);
void GravaProtocoloCarga(db::Connection& conn, double romaneio, const std::string& protocoloCarga);
// The situation refresh's write: the load's situation name on the platform-load row.
void GravaSituacaoCarga(db::Connection& conn, double romaneio, const std::string& situacao);

// The CT-e fetch's writes: each CT-e on the items of the first order protocol it names (a CT-e
// naming none is passed over): number, series, key, issue day, situation letter, XML and the PDF
// decoded from Base64.
void GravaCTes(db::Connection& conn, const std::vector<Documento>& ctes);
// The MDF-e fetch's writes on the platform-load rows of the load protocol; with several MDF-e
// the last one stays.
void GravaMDFes(db::Connection& conn, const std::string& protocoloCarga,
                const std::vector<Documento>& mdfes);

// The cancellation's writes on the live platform-load row: requested ("E"), and the details
// the platform reports (Cancelada "C", EmCancelamento and AguardandoAprovacao "E",
// CancelamentoRejeitado "R" with its rejection reason).
void GravaCancelamentoSolicitado(db::Connection& conn, double romaneio);
void GravaCancelamento(db::Connection& conn, double romaneio, const Cancelamento& c);

// The request as the platform reads it: the token header in its own namespace and the product
// and driver elements in theirs; CR LF line breaks and a final one.
std::string ReescreveRequisicao(const std::string& xml);

}  // namespace kapro::frete::multicte
