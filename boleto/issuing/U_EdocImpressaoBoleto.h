#pragma once
// The boleto issuing worker: callers list invoices (key 9 of KAPRO.CLAUSULA_IN) or titles (key
// 10), set a few fields and run GerenciarGeracaoBoleto or GerarBoleto. For each title it reuses
// the stored boleto or issues a new one: reserves the nosso número, fills a fresh boleto model,
// checks the account's homologation key, computes the digitable line, makes the PIX charge when
// the account asks for one, makes the PDF, stores it (a PEFIN item's boleto on the item) and
// queues the e-mail. A title that fails is reported by its number and leaves nothing stored;
// the run goes on with the others, and its boletos end in one merged print.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "boleto/bkCobranca.h"
#include "boleto/issuing/homologacao_boleto.h"
#include "boleto/issuing/observacao_boleto.h"
#include "boleto/pix/bkPix.h"
#include "core/datetime.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro {

enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// The page an e-document manager on screen shows (the server-mode manager's when it shows, else
// the native-mode one's): none of the two, or a page other than NF-e and NFS-e, is Nenhuma.
enum class PaginaEDoc { Nenhuma, NFe, NFSe };

// What became of one title of a run.
struct ResultadoTituloBoleto {
  double SequencialTitulo = 0;
  std::string NumeroTitulo;
  bool Emitido = false;        // a new boleto was issued and stored
  bool Reaproveitado = false;  // the stored boleto was kept
  std::string NossoNumero, LinhaDigitavel, CodigoBarras;
  std::string Arquivo;                    // the boleto's PDF (issued or loaded), empty without PDF
  std::string Recusa;                     // why the title got no boleto
  std::vector<std::string> Divergencias;  // homologation divergences of a refused title
};

// The title's model filled from the current row of the title query (the filling of the
// issuing run), with the instruction lines kept with the stored boleto.
struct ModeloPreenchido {
  TbkTitulo Titulo;
  std::array<std::string, 8> LinhasInstrucao;
  std::vector<std::string> Mensagem;  // the printed instruction lines, filled with the PDF
  PecasChaveBoleto Pecas;
};

// What the run reads once, for the company of its first title: the beneficiary's company data
// (Q_DadosCedente; under billing method E company 1 is read as 3 and 2 as 4), whether the
// financial parameters have a row and print the delivery receipt, and whether the sales
// parameters give the rebate on the boleto.
struct ParametrosEmissao {
  std::string Cedente, Cgc, Endereco, Cep, Bairro, Cidade, Uf;
  bool TemParametrosFinanceiro = false;
  std::string ImprimeComprovanteEntrega, DescontoAbatimentoBoleto;
};

// The PIX settings of an account and collection species (KAPRO_FIN.PARAMETROS_COBRANCA).
struct ParametrosPix {
  int Gerar = 0;
  std::string ChavePix, ClientId, ClientSecret, Certificado, ChavePrivada;
};

// The fields of a title query, found by name once (the names are the worker's literals).
class CamposTitulo {
 public:
  explicit CamposTitulo(const data::DataSet& q) : q_(q) {}
  const data::DataSet& Consulta() const { return q_; }
  const data::Field& operator()(const char* nome) {
    auto [it, novo] = campos_.try_emplace(nome, nullptr);
    if (novo) it->second = &q_.FieldByName(nome);
    return *it->second;
  }

 private:
  const data::DataSet& q_;
  std::unordered_map<const char*, const data::Field*> campos_;
};

class TF_eDocImpressaoBoleto {
 public:
  explicit TF_eDocImpressaoBoleto(db::Connection& conn);

  double Empresa = 0;
  int Imprimir = 1;
  int Faturamento = 0;
  int NotaDevolucao = 0;
  // Not zero: the boleto of this credit-bureau (PEFIN) item, stored on the item.
  double ID_SERASA_PEFIN_ITEM = 0;
  // Issued from the receivable-title screens: the homologation check runs.
  bool ImpressaoBoletoPelaTelaTituloReceber = false;
  bool VDivergenciaHomologacao = false;
  // False: no PDF is made (the digitable lines only); the stored row carries no document.
  bool GerarArquivo = true;
  int EnviaBoletoApenasSeNaoExistir() const { return FEnviaBoletoApenasSeNaoExistir; }
  void SetEnviaBoletoApenasSeNaoExistir(int v) { FEnviaBoletoApenasSeNaoExistir = v; }

  // Set by the e-document managers that run the worker while they show: on their NF-e and NFS-e
  // pages the titles are read by the avulsa query (only titles related to an invoice), and on the
  // NFS-e page a "Visualizar" run is by title.
  PaginaEDoc PaginaGerenciadorEDoc = PaginaEDoc::Nenhuma;
  // The two texts of the title query, kept at creation: the normal one and the avulsa one.
  const std::string sql_boleto_laser, sql_boleto_avulso;

  // The PIX provider's addresses (section [Pix] of kapro.ini).
  EnderecosPix EnderecosProvedorPix = LerEnderecosPix();

  // Warnings of the run (range running out, account in homologation, e-mail set-up), in order.
  std::function<void(const std::string&)> Aviso;
  // The range warnings, when set (the billing desk shows them in its range form); else Aviso.
  std::function<void(const std::string&)> AvisoFaixa;

  // opVisualizar gives origin "A" (origin "M" while a manager shows its NFS-e page) and
  // operation "I", the others "A" and "N"; value option 0, today's date, no justification.
  bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);
  bool GerarBoleto(const std::string& Origem, const std::string& Operacao, int OpcaoValor,
                   TDateTime DataBase, const std::string& Justificativa, bool regerar, bool Enviar,
                   bool SomenteLinhaDigitavel);

  // The titles of the last run in order, the files to print at the end, and its final message.
  const std::vector<ResultadoTituloBoleto>& Resultados() const { return resultados_; }
  const std::vector<std::string>& Boletos() const { return boletos_; }
  const std::string& MensagemFinal() const { return mensagemFinal_; }
  // Whether the run's files are printed at the end (the last title's flags decide).
  bool ImprimeAoFinal() const { return imprimeAoFinal_ && Faturamento == 0; }

  // GerarNotificacaoEnvioBoleto: queues the boleto e-mail of the title with the file `Caminho`
  // (the newest stored boleto when empty). True when nothing was to be sent or it was queued.
  bool GerarNotificacaoEnvioBoleto(const std::string& Caminho, bool Enviar,
                                   double SequencialTitulo);
  // The entity's financial e-mail addresses joined by ";".
  std::string EmailsEntidade(double IdEntidade);

  // ImprimeBoletoGerado: the title's newest stored boleto shown or printed; false when it has
  // none or the file cannot be written.
  bool ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar);
  // ImprimeBoletosGerados: the run's boletos merged, in order, into one PDF of the private
  // temporary folder, shown (the user's MODO_EMISSAO_DOCUMENTO_EDOC "V" or Imprimir 0) or
  // printed. An empty list is false from the title screens, else "Nenhum Boleto a Ser
  // Impresso!" and true. Any error gives false. The merged file is `ArquivoJuntado()`.
  bool ImprimeBoletosGerados(const std::vector<std::string>& Boletos);
  const std::string& ArquivoJuntado() const { return arquivoJuntado_; }

  // The filling of one title (the current row of `titulo`) into a fresh model; the run's
  // parameters are read with the first title filled.
  ModeloPreenchido PreencheModelo(const data::DataSet& titulo, const std::string& nossoNumero,
                                  int OpcaoValor);
  // The boleto of the stored title `sequencial` as its run filled it: the title query's row with
  // its stored nosso número. The QR code is not made again.
  TbkTitulo TituloArmazenado(double sequencial);
  // The PIX charge of a filled title when its account and species ask for one: the charge is
  // sent to the provider and its QR code put on the boleto. Errors propagate.
  void CobrancaPix(const data::DataSet& titulo, TbkTitulo& t);

  // The title query of a run from one of the two texts: origin "A" the titles of the invoices
  // under key 9, ordered by invoice, any other the titles under key 10, ordered by key.
  static std::string SqlTitulos(const std::string& Texto, const std::string& Origem);

 private:
  // Each notice once for the form's runs, however many titles raise it.
  void Avisar(const std::string& texto);
  std::set<std::string> avisados_;
  // A title of the run waiting for its nosso número: its row and its result.
  struct TituloPendente {
    int Registro;
    size_t Indice;
    bool EnviaEmail;
    // The title's stored boletos when this run read it. A boleto another run stored since is
    // the title's, whatever the rows this run saw held, and this run reprints it: two runs
    // store one boleto per title.
    int64_t Armazenados;
  };
  // Titles are issued in batches: one reservation and one storing transaction per batch, each
  // title under a savepoint of its own.
  static constexpr int kLote = 500;
  ModeloPreenchido PreparaTitulo(const data::DataSet& q, const std::string& Origem, int OpcaoValor,
                                 ResultadoTituloBoleto& r);
  void EmiteLote(data::DataSet& q, const std::vector<TituloPendente>& lote,
                 const std::string& Origem, int OpcaoValor, const std::string& Justificativa);

  CamposTitulo& Campos(const data::DataSet& q);
  void LeParametrosEmissao(const data::DataSet& q);
  const ParametrosPix& LeParametrosPix(double empresa, double conta, double especie);

  db::Connection& conn_;
  std::optional<CamposTitulo> campos_;
  int FEnviaBoletoApenasSeNaoExistir = 0;
  std::string Metodo_Faturamento, Calculo_Mora;
  bool avisoEmailRegistrado_ = false;
  bool imprimeAoFinal_ = false;
  std::vector<ResultadoTituloBoleto> resultados_;
  std::vector<bool> naLista_;  // per result: its file goes to the final print
  std::vector<std::string> boletos_;
  std::string mensagemFinal_;
  std::string arquivoJuntado_;
  // Read with the first title of a run.
  ParametrosEmissao parametros_;
  bool parametrosLidos_ = false;
  std::map<std::array<double, 3>, ParametrosPix> pix_;
};

// The eight instruction lines of the stored boleto: from an observation text, the sentences up
// to each "." (a text after the last "." becomes the next line), each trimmed and cut to 70
// characters; without observation, the first eight instructions cut to 70.
std::array<std::string, 8> LinhasInstrucaoBoleto(const std::string& observacao,
                                                 const std::vector<std::string>& instrucoes);

}  // namespace kapro
