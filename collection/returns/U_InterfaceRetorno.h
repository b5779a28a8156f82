#pragma once
// The contract between the return import and the importers of the bank files. An importer is
// a function exported by name (ex_importa_retorno_cobranca_<bank>) taking the address of a
// variable that holds the TInterfaceRetorno of the return being imported: the file, the
// layout, the bank, the matching services and the rows it fills.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collection/returns/linha_retorno.h"
#include "framework/app/TipoMensagem.h"
#include "platform/db/connection.h"

namespace kapro {

// The return being imported, as its row and account give it.
struct DadosRetorno {
  double SEQUENCIAL_RETORNO = 0;
  double CODIGO_BANCO = 0;
  double CODIGO_EMPRESA = 0;
  double SEQUENCIAL_CONTA_CORRENTE = 0;
  std::string NUMERO_CONTA;
  std::string NOME_BANCO;
  int PROCESSADO = 0;
  int EXCLUIDO = 0;
};
// Deletes a return's rows and the error rows of its imports.
void ApagaGravado(db::Connection& conn, double sequencialRetorno);
// Reads the return and its account; raises when the return does not exist.
DadosRetorno LeRetorno(db::Connection& conn, double sequencialRetorno);
// The return's log row (KAPRO_FIN.LOG_RETORNO), created when it has none.
double LogDoRetorno(db::Connection& conn, double sequencialRetorno);
// The open value of a title row as KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO gives it without a
// date, in SQL over the row's columns (`t`: the row's alias and its dot, or none), so that a
// statement reads it without the routine's own query per title.
std::string SqlValorAberto(std::string_view t);
// The condition that the company in `coluna` is one a return of :EMPRESA may take titles and
// accounts of: itself and its branches; every company when the return has none (0).
std::string EmpresaDoRetorno(const std::string& coluna);
// True when the text holds a digit: a nosso número that can be searched by.
bool TemDigito(std::string_view texto);

class TInterfaceRetorno {
 public:
  TInterfaceRetorno(db::Connection& conn, const DadosRetorno& retorno);

  db::Connection& Conexao() { return conn_; }
  const DadosRetorno& Retorno() const { return retorno_; }

  // Full path of the file being imported; the layout item of the account; the return's bank.
  std::string ArquivoImportado;
  // The file's content in the banks' code page (TextoDoRetorno) when the import command read it
  // already: the importer reads the bytes the command takes the digest of, in place (a thread may
  // still be reading them), held by the command. None: the importer reads ArquivoImportado.
  std::optional<std::string_view> TextoArquivo;
  int rgLayout = 1;
  double codigo_banco = 0;
  double SeqConta = 0;

  // Shows a message; the answer of a confirmation (true Yes). Without a Mensageiro the
  // message is only recorded in Mensagens.
  std::function<bool(const std::string& texto, TtipoMensagem tipo)> Mensageiro;
  // Runs before each message: the import command gives there its verdict on the file's digest,
  // whose refusal comes before any other message.
  std::function<void()> AntesDeMensagem;
  bool ExibeMensagem(const std::string& texto, TtipoMensagem tipo);
  std::vector<std::string> Mensagens;

  // ---- Matching services ----
  bool NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo);
  bool ValidarPadraoNomeArquivo(double SeqContaCorrente);
  double LocalizaSequencialTitulo(double codigoBanco, double chaveTitulo,
                                  const std::string& nossoNumero, double SeqConta);
  double LocalizaTituloFactoring(double codigoBanco, double identificadorTitulo);
  void LocalizaChaveConta(double codigoBanco, double numeroConta,
                          const std::string& identificacaoEmpresaBanco, double chaveTitulo,
                          double& chaveConta, double& chaveContaOriginal,
                          double& cobrancaCaucionada, double carteirabanco);
  bool BuscaDadosTitulo(double ContaCorrente, double ContaCorrenteOriginal, double TituloReceber,
                        bool SetarDadosOcorrencia, bool SetarDadosParametros,
                        bool SetarValorRecebimento, bool SetarDadosConta, bool SetarDadosAgencia);
  // The current row matched to `titulo`: its key, and BuscaDadosTitulo with every part, on the
  // row's account and original account.
  bool PreencheDoTitulo(double titulo, double conta, double contaOriginal);
  // A stored, unprocessed row of the return given the title `titulo` by hand: filled as the
  // import fills a line matched to that title and written back. Raises, writing nothing, for a
  // title the import would refuse (another company or bank) or a row it cannot change.
  void PreencheLinhaGravada(const Variant& idLinha, double titulo);
  int BuscaInstrucaoBancoLiquida(int InstrucaoRecebida, int Banco);
  std::string BuscaRetornoCobrancaConta(double codigo_banco, double conta, double& seqConta);
  // The collection instruction a bank's return occurrence stands for; 0 when none.
  int BuscaInstrucaoBanco(int InstrucaoRecebida, int Banco);
  // The title keys the file's lines carry, in their order: the titles are then read a lot of
  // keys at a time when a line asks for one, instead of with statements per line.
  void ChavesDoArquivo(std::vector<double> chaves);
  // The nosso números the file's lines carry: a search by one of them reads the bank's titles
  // once for all of them.
  void NossosNumerosDoArquivo(std::vector<std::string> nossosNumeros);
  // Called with the keys and nosso números of a file's first lines, before it is checked: when
  // they look matched by nosso número, the bank's titles are read meanwhile on a connection of
  // their own (when this one can open one and holds no transaction), and taken at the first
  // search when no other desk committed in between.
  void AdiantaTitulosDoBanco(const std::vector<double>& chaves,
                             const std::vector<std::string>& nossosNumeros);

  // ---- Rows ----
  // Called by an importer once the file has passed its checks, before its first row: the
  // import command starts its transaction and clears the return's earlier rows here.
  std::function<void()> AoComecarGravacao;
  void ComecaGravacao();
  bool GravacaoComecada() const { return gravando_; }
  // A new row with the defaults of a return row; it becomes the current row.
  LinhaRetorno& Append();
  // The same with `pronta`, a row NovaLinha gave its values and that may have more set already
  // (built on another thread); `pronta` takes the row it replaces.
  LinhaRetorno& Append(std::unique_ptr<LinhaRetorno>& pronta);
  // Gives `l` the values of a new row (any thread).
  void NovaLinha(LinhaRetorno& l) const;
  // The current row (Append or Edit).
  LinhaRetorno& Atual() { return *linhas_[atual_]; }
  // Writes the current row (insert the first time, update after) and leaves edit state.
  void Post();
  // Discards the current row's changes.
  void Cancel();
  // Puts the last posted row back in edit, with the notes of its searches; false when there is
  // none.
  bool Edit();
  // Forgets the last posted row: a later Edit finds none.
  void EsqueceUltima() { ultimaGravada_ = false; }
  int LinhasGravadas() const { return gravadas_; }
  // An error row of the import (KAPRO_FIN.LOG_RETORNO_ERRO): a line that was not read (counted
  // in ErrosRegistrados), or with `leitura` false a note on a line that was.
  void RegistraErro(double linha, const std::string& mensagem, bool leitura = true);
  int ErrosRegistrados() const { return erros_; }
  // The import's log row, created at the first need.
  double IdLogRetorno();

  // Runs `leitura` on a thread of its own while this thread, the connection's, does the work
  // it sends (the statements of the matching services, Post, RegistraErro) in the order sent,
  // so that one thread reads the lines while the other writes their rows. False when a row
  // could not be written: the rows written are then deleted again, the reading stops early
  // (LeituraInterrompida) and must run again here, where each failure is the failing line's.
  bool LeEmParalelo(const std::function<void()>& leitura);
  bool LeituraInterrompida() const;

  // The import's progress: lines read of the file's lines, given to Progresso on this (the
  // connection's) thread at most every 100 ms, and once when every line is read.
  std::function<void(size_t lidas, size_t total)> Progresso;
  // The reading's count (any thread); the last call, lidas == total, is always reported.
  void Avanca(size_t lidas, size_t total);

  // An exception an importer raised, carried back across the exported call.
  std::exception_ptr FalhaRotina;

 private:
  struct Conta {
    double sequencial = 0, credito = 0, caucionada = 0;
  };
  struct DadosConta {
    std::string numero, digito, agencia, digitoAgencia, liquidar;
  };
  // A title as the import reads it, the columns in the order of its statement.
  enum class CampoTitulo {
    SEQUENCIAL,
    BANCO,
    CORRESPONDENTE,
    CONTA,
    CONTA_CORRESPONDENTE,
    DA_EMPRESA,
    CODIGO_EMPRESA,
    NUMERO_TITULO,
    NOSSO_NUMERO,
    VALOR,
    DATA_DESCONTO,
    DESCONTO,
    DATA_VENCIMENTO,
    QTD_RECEBIMENTO,
    ESPECIE_MOVIMENTO,
    HISTORICO,
    TIPO_BAIXA,
    CONTA_ACRESCIMO1,
    CONTA_DESCONTO1,
    TIPO_DESCONTO,
    ABATIMENTO,
    CARTEIRA,
    DATA_BAIXA,
    Quantidade
  };
  struct TituloLido {
    std::array<Variant, static_cast<size_t>(CampoTitulo::Quantidade)> campos;
    const Variant& operator[](CampoTitulo c) const { return campos[static_cast<size_t>(c)]; }
  };
  // Titles are read a lot of this many keys at a time.
  static constexpr size_t kTitulosPorLote = 256;
  // A company's parameters as titles take them (ESPECIE_MOVIMENTO to ABATIMENTO of CampoTitulo).
  using ParametrosLidos =
      std::array<Variant, static_cast<size_t>(CampoTitulo::ABATIMENTO) -
                              static_cast<size_t>(CampoTitulo::ESPECIE_MOVIMENTO) + 1>;
  // A connection titles are read on, its statements, and the companies' parameters and the
  // collection kinds' wallets it read once each.
  struct FonteTitulos {
    explicit FonteTitulos(db::Connection& c) : conn(c) {}
    db::Connection& conn;
    std::unique_ptr<db::Statement> lote, so;
    std::map<double, ParametrosLidos> parametros;
    std::map<double, Variant> carteiras;
  };
  // Reads the lots sent ahead on a thread and a connection of its own (Connection::OpenReader).
  struct Leitor;
  // A title found by a nosso número, with its account and its correspondent bank's account
  // (NaN when none).
  struct TituloDoNumero {
    double titulo, conta, correspondente;
  };
  // An account's return settings for a wallet: the settlement account, history and type.
  struct RetornoConta {
    double liquidacao = 0;
    Variant historico, tipoBaixa;
  };
  std::optional<Conta> ContaPorChave(double chave);
  const DadosConta* DadosDaConta(double chave);
  bool ContaAceita(double chave, double codigoBanco);
  // The title of a key (nullptr when none), read with its lot of the file's keys; valid until
  // the next call.
  const TituloLido* TituloDaChave(double chave);
  void AcrescentaChave(double chave);
  void ChavesProntas();
  void NumerosProntos(double codigoBanco);
  void ImpressosProntos();
  std::vector<TituloLido> LeTitulos(FonteTitulos& fonte, std::span<const double> chaves);
  void ParametrosDoTitulo(FonteTitulos& fonte, TituloLido& titulo, const Variant& empresa,
                          const Variant& especie);
  // Starts the reader, for a file of several lots, when the connection can open one (the reader
  // opens its own on its thread); FechaLeitor waits for the lot it reads and drops the others.
  void AbreLeitor();
  // `trabalho` is given no source when the reader could not open its connection.
  void PedeAoLeitor(std::function<void(FonteTitulos*)> trabalho);
  void FechaLeitor();
  std::vector<double> ChavesDoLote(size_t lote) const;
  std::vector<TituloLido> LoteAdiantado(size_t lote, const std::vector<double>& chaves);
  // Waits for work sent ahead until `pronto`, read under the queue's mutex; `doBanco`: the
  // connection's thread does it.
  void Aguarda(const std::function<bool()>& pronto, bool doBanco);
  bool TituloAceito(const TituloLido& titulo, double codigoBanco) const;
  const RetornoConta& RetornoDaConta(double conta, double carteira);
  // A title of the bank and the digits of its nosso número (DigitosNossoNumero).
  struct DigitosDoTitulo {
    std::string digitos;
    TituloDoNumero titulo;
  };
  // `faixa`: only the titles whose keys are in it.
  static void LeDigitosDoBanco(db::Connection& conn, double codigoBanco, double empresa,
                               const std::function<void(std::vector<DigitosDoTitulo>&&)>& entrega,
                               const std::optional<std::pair<double, double>>& faixa = {});
  struct TitulosDoBanco;
  // Gives `a` the titles AdiantaTitulosDoBanco reads, when they are still the database's.
  bool TomaLidosAntes(TitulosDoBanco& a);
  // The bank's titles read on a thread of their own, given in parts (guarded by mutex).
  struct PartesLidas {
    std::mutex mutex;
    std::condition_variable chegou;
    std::vector<std::vector<DigitosDoTitulo>> partes;  // read, not yet taken
    std::exception_ptr falha;
    bool pronto = false;
  };
  // Adds the parts of `lidas` to `partes` once all are read; false when their reading failed.
  static bool JuntaLidas(PartesLidas& lidas, std::vector<std::vector<DigitosDoTitulo>>& partes);
  // The number in digitosArquivo_ of a nosso número's digits; none when not the file's.
  std::optional<size_t> NumeroDoArquivo(const std::string& nossoNumero);
  // The titles of the bank with the nosso número numbered `digitos` in digitosArquivo_.
  std::span<const TituloDoNumero> TitulosDosDigitos(double codigoBanco, size_t digitos);
  // The first title of the bank printed `impresso`, of either of `contas` (the first 0: any).
  double TituloImpresso(double codigoBanco, std::pair<double, double> contas,
                        const std::string& impresso);
  double PrimeiraConta(const std::string& sql, std::vector<Variant> params);
  void Recusa(const std::string& texto);
  void GravaLinha(LinhaRetorno& l, uint64_t colunas);
  // Gives the last posted row of a parallel reading, once final, its columns and `diferentes`
  // (see Postada), found on the reading's thread, where the row inserted before it still is.
  void FechaUltima();
  // A parallel reading's new rows wait in pendentes_ and are inserted a lot at a time, each lot
  // by two statements (its keys drawn, its rows written). `diferentes`: see Postada.
  void Pendente(std::unique_ptr<LinhaRetorno>& linha, uint64_t colunas, uint64_t diferentes);
  void GravaPendentes();
  void InsereLote(std::span<const std::unique_ptr<LinhaRetorno>> linhas,
                  std::span<const uint64_t> diferentes, uint64_t colunas);
  // Writes every column of a stored row, found by its key.
  void AtualizaLinha(const LinhaRetorno& l);
  void GravaErro(double linha, const std::string& mensagem, bool leitura);
  // Gives Progresso the count Avanca left, when it changed and the last report is old enough.
  void InformaProgresso();

  // The parallel reading's queue to the connection's thread (LeEmParalelo).
  struct Fila;
  // True on the thread of a parallel reading: its statements go to the connection's thread.
  bool Remoto() const;
  // Runs `trabalho` on the connection's thread and waits for it; raises what it raised.
  void Pede(const std::function<void()>& trabalho);
  // Sends `trabalho` (`le`: it only reads), or the row posted in a slot of linhas_, to the
  // connection's thread, where a failure ends the parallel reading. The slot takes a row the
  // connection's thread wrote: the row sent is not copied.
  void Envia(std::function<void()> trabalho, bool le = false);
  void EnviaPostada(size_t vaga);
  // The work of `trabalho` with the connection, on the connection's thread.
  template <class F>
  auto NoBanco(F&& trabalho) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    if (!Remoto()) return trabalho();
    if constexpr (std::is_void_v<R>) {
      Pede([&] { trabalho(); });
    } else {
      std::optional<R> r;
      Pede([&] { r.emplace(trabalho()); });
      return std::move(*r);
    }
  }

  db::Connection& conn_;
  DadosRetorno retorno_;
  // A new row's values (Append): Null but for the return's key, the defaults and the empty
  // complement.
  LinhaRetorno linhaNova_;
  // The current row, the last posted one and the one inserted before it (an update's row is
  // compared with it, see Postada), in linhas_; `insercoes_` rows inserted so far.
  std::array<std::unique_ptr<LinhaRetorno>, 3> linhas_;
  // A parallel reading's posted row waits in its slot until no row is compared with it any more
  // or the reading ends (an update of it before then stands for it): it is then sent whole, in
  // the order of insertion, with the columns that hold a value other than the table's and
  // `diferentes`, those it holds another value in than the row inserted before it (all for the
  // first).
  struct Postada {
    bool aEnviar = false;
    uint64_t colunas = 0, diferentes = 0;
  };
  std::array<Postada, 3> postadas_;
  size_t atual_ = 0, ultima_ = 1, anterior_ = 2, insercoes_ = 0;
  size_t Livre() const { return 3 - ultima_ - anterior_; }
  bool editando_ = false, inserido_ = false, ultimaGravada_ = false, gravando_ = false;
  int gravadas_ = 0, erros_ = 0;
  double idLog_ = 0;
  Variant ultimoId_;  // the key of the last row inserted, once read (Null before)
  Fila* fila_ = nullptr;
  std::atomic<size_t> lidas_{0}, total_{0};
  size_t informadas_ = 0;
  std::chrono::steady_clock::time_point informado_{};
  std::thread::id threadBanco_;
  std::string recusa_;         // why a key read from the file was refused, for OBS_IMPORTACAO
  std::string recusaPostada_;  // recusa_ of the last posted row, which an Edit puts back
  std::map<std::pair<int, int>, int> instrucoes_;   // (bank, occurrence) -> instruction
  std::map<std::pair<int, int>, int> liquidacoes_;  // (bank, occurrence) -> settles
  std::map<double, std::optional<Conta>> contas_;
  std::map<std::pair<double, double>, bool> contasAceitas_;
  std::map<int, std::string> descricoes_;
  std::map<std::pair<double, double>, RetornoConta> retornosConta_;
  std::unordered_map<std::string, double> primeirasContas_;  // search and values -> account
  // The file's keys and nosso números as given, until their first need.
  std::vector<double> chavesPendentes_;
  std::vector<std::string> numerosPendentes_;
  bool digitosProntos_ = true, impressosProntos_ = true;
  // Title keys (whole numbers above 0) and a place of each, in one table (open addressing, at
  // most half full; a key of 0 marks a free slot): no node to allocate or free a key.
  class PosicoesDasChaves {
   public:
    void Limpa();
    void Reserva(size_t chaves);
    // Stores `chave` at `posicao` unless it has one already; true when stored.
    bool Poe(double chave, size_t posicao);
    // The place of `chave`; nullptr when it has none.
    const size_t* Acha(double chave) const;

   private:
    size_t Vaga(double chave) const;
    std::vector<std::pair<double, size_t>> vagas_;
    size_t guardadas_ = 0;
  };
  std::vector<double> chavesArquivo_;
  PosicoesDasChaves posicaoDaChave_;  // key -> in chavesArquivo_
  // The titles last read: a lot of chavesArquivo_ (loteLido_), or one key's (kSoUma, soChave_,
  // NaN when none) of `chavesLidas_` keys; daPosicao_: each of the lot's keys' title in
  // titulosLidos_ (-1 when none).
  static constexpr size_t kSoUma = ~size_t{0};
  size_t loteLido_ = kSoUma, chavesLidas_ = 0;
  size_t ultimaPosicao_ = 0;  // of the key last asked for
  double soChave_ = std::numeric_limits<double>::quiet_NaN();
  std::vector<TituloLido> titulosLidos_;
  std::array<int, kTitulosPorLote> daPosicao_{};
  // A lot sent to be read ahead, and what the connection's thread read (guarded by the
  // queue's mutex until `pronto`).
  struct LoteLido {
    std::vector<double> chaves;
    std::vector<TituloLido> titulos;
    std::exception_ptr falha;
    bool pronto = false;
    bool semLeitor = false;  // the reader had no connection: read on this one
  };
  std::map<size_t, std::shared_ptr<LoteLido>> adiantados_;  // by lot
  // The digits of the file's nosso números, each numbered once, kept in kPartes maps by their
  // hash (a large file's numbered a map a thread); the numbers of the file's lines in order, and
  // the place of each in the nosso números given.
  struct DigitosNumerados {
    static constexpr size_t kPartes = 4;
    static size_t Parte(size_t hash) { return (hash >> 32) % kPartes; }
    // The number of the digits (of that hash); none when not the file's.
    std::optional<size_t> Acha(const std::string& digitos, size_t hash) const;
    std::optional<size_t> Acha(const std::string& digitos) const {
      return Acha(digitos, std::hash<std::string>{}(digitos));
    }
    // A map's k-th digits are numbered k * kPartes + its place: each number is below `limite`.
    std::array<std::unordered_map<std::string, size_t>, kPartes> partes;
    size_t limite = 0;
    std::vector<size_t> nossos, posicoes;
  };
  static DigitosNumerados NumeraDigitos(const std::vector<std::string>& nossosNumeros);
  // Runs trabalho(0) to trabalho(vezes - 1), each on a thread of its own when `juntos` (on this
  // one when no thread starts); raises the first failure.
  static void EmParalelo(size_t vezes, bool juntos, const std::function<void(size_t)>& trabalho);
  DigitosNumerados digitosArquivo_;
  size_t proximoNosso_ = 0;  // of digitosArquivo_.nossos, after the one last found by its place
  // A file whose lines carry fewer title keys than nosso números has them numbered on a thread
  // of their own from the time they are given (it reads numerosPendentes_).
  std::future<DigitosNumerados> numerando_;
  std::unordered_set<std::string> impressosArquivo_;
  // The bank's titles a parallel reading's first search sent to be read while it numbers the
  // file's digits, given in parts (guarded by the queue's mutex).
  struct TitulosDoBanco {
    double banco = 0;
    std::vector<std::vector<DigitosDoTitulo>> partes;  // read, not yet taken
    std::exception_ptr falha;
    bool pronto = false;
    std::vector<std::shared_ptr<PartesLidas>> antes;  // read before the transaction instead
  };
  std::shared_ptr<TitulosDoBanco> titulosAdiante_;
  // The bank's titles AdiantaTitulosDoBanco reads (of bancoAntes_) on lendoAntes_, in parts of
  // its keys in their order, this connection's data version before they were read, and whether
  // it was the same once the transaction began.
  std::vector<std::shared_ptr<PartesLidas>> lidosAntes_;
  std::vector<std::jthread> lendoAntes_;
  double bancoAntes_ = 0;
  Variant versaoAntes_;
  bool lidosAntesValem_ = false;
  // A bank's titles by the number of a nosso número of the file, in key order: the number d's
  // are titulos[inicio[d]] to titulos[inicio[d + 1]] (no vector a number).
  struct TitulosPorNumero {
    std::span<const TituloDoNumero> DoNumero(size_t d) const {
      return std::span(titulos).subspan(inicio[d], inicio[d + 1] - inicio[d]);
    }
    std::vector<size_t> inicio;
    std::vector<TituloDoNumero> titulos;
  };
  std::map<double, TitulosPorNumero> titulosDosDigitos_;  // by bank
  // (bank, accounts) -> printed nosso número of the file -> its first title
  std::map<std::tuple<double, double, double>, std::unordered_map<std::string, double>>
      titulosImpressos_;
  std::map<double, std::optional<DadosConta>> dadosContas_;
  // The titles read on this connection; the reader, while it reads.
  FonteTitulos proprios_{conn_};
  std::shared_ptr<Leitor> leitor_;  // shared: its type is the .cpp's
  // The update of a row, prepared once.
  std::unique_ptr<db::Statement> atualiza_;
  // The inserts of a row by the set of its columns that hold a value.
  std::unordered_map<uint64_t, std::unique_ptr<db::Statement>> insere_;
  // The rows waiting (see Pendente) and the columns each holds a value in.
  std::vector<std::unique_ptr<LinhaRetorno>> pendentes_;
  std::vector<uint64_t> diferencas_;  // `diferentes` of each waiting row (see Postada)
  uint64_t colunasPendentes_ = 0;
  // The inserts of a lot by its columns, those of them its rows share and its rows, and the draws
  // of its keys by its rows.
  std::map<std::pair<std::pair<uint64_t, uint64_t>, size_t>, std::unique_ptr<db::Statement>>
      insereLote_;
  // The columns every lot so far held one value in (see InsereLote).
  uint64_t comunsLotes_ = ~uint64_t{0};
  std::map<size_t, std::unique_ptr<db::Statement>> chavesLote_;
};

// An importer as exported: the address of a variable holding the interface.
using RotinaRetorno = void (*)(TInterfaceRetorno** form);

// Runs an importer behind an exported name: exceptions are kept in form->FalhaRotina so none
// crosses the C boundary.
void ChamaImportador(TInterfaceRetorno** form, void (*rotina)(TInterfaceRetorno&));

}  // namespace kapro
