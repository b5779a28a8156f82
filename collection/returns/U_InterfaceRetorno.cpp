#include "collection/returns/U_InterfaceRetorno.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "boleto/digitos_nosso_numero.h"
#include "collection/returns/processa_retorno.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro {

bool TemDigito(std::string_view texto) {
  return std::any_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string EmpresaDoRetorno(const std::string& coluna) {
  std::string texto =
      "(:EMPRESA = 0 OR {E} = :EMPRESA OR {E} IN "
      "(SELECT F.CODIGO_EMPRESA_FILIAL FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = "
      ":EMPRESA))";
  for (size_t p; (p = texto.find("{E}")) != std::string::npos;) texto.replace(p, 3, coluna);
  return texto;
}

namespace {

// A title's nosso número as a digits value (none without a digit), and the titles of a bank
// that a return of the company may take (by either of the title's banks).
const std::string kDigitosTitulo =
    "CASE WHEN LENGTH(KAPRO.SO_NUMERO(T.NUMERO_TITULO_BANCO)) > 0 THEN "
    "NVL(LTRIM(KAPRO.SO_NUMERO(T.NUMERO_TITULO_BANCO), '0'), '0') END";
const std::string kTitulosDoBanco =
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "WHERE (T.CODIGO_BANCO = :BANCO OR T.BANCO_CORRESPONDENTE = :BANCO) AND " +
    EmpresaDoRetorno("T.CODIGO_EMPRESA");
const std::string kSqlTitulosPorDigitos =
    "SELECT /*PRG #7885*/ T.SEQUENCIAL_TITULO_RECEBER, T.SEQUENCIAL_CONTA_CORRENTE, "
    "T.SEQ_CONTA_CORRESPONDENTE " +
    kTitulosDoBanco + " AND " + kDigitosTitulo + " = :DIGITOS ORDER BY T.SEQUENCIAL_TITULO_RECEBER";
// The nosso números as written: their digits are taken here, as DigitosNossoNumero takes them.
const std::string kDigitosDosTitulos =
    "SELECT /*PRG #7885*/ T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO_BANCO, "
    "T.SEQUENCIAL_CONTA_CORRENTE, T.SEQ_CONTA_CORRESPONDENTE " +
    kTitulosDoBanco;
const std::string kSqlDigitosDosTitulos =
    kDigitosDosTitulos + " ORDER BY T.SEQUENCIAL_TITULO_RECEBER";
// The same of the titles whose keys are from :DE to :ATE.
const std::string kSqlDigitosDaFaixa =
    kDigitosDosTitulos +
    " AND T.SEQUENCIAL_TITULO_RECEBER BETWEEN :DE AND :ATE ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// The nosso número the bank prints for a title whose wallet has the company print it, of the
// open titles of the bank.
const std::string kNumeroImpresso =
    "TRIM(CASE CA.IMPRIME_BOLETO WHEN 0 THEN T.NUMERO_TITULO_BANCO "
    "WHEN 1 THEN CASE "
    "WHEN :BANCO = 1 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRASIL(T.NUMERO_TITULO_BANCO, "
    "LENGTH(TRIM(CC.CODIGO_EMPRESA_BANCO))) "
    "WHEN :BANCO = 104 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BANCO_CEF("
    "NVL(TRIM(CA.CARTEIRA_REMESSA), CA.CARTEIRA_IMPRESSAO), T.NUMERO_TITULO_BANCO, "
    "CC.UTILIZA_COBREBEMX) "
    "WHEN :BANCO IN (237, 633, 229) THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO("
    "NVL(TRIM(CA.CARTEIRA_REMESSA), CA.CARTEIRA_IMPRESSAO), T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 653 THEN LPAD(NVL(KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO("
    "NVL(TRIM(CA.CARTEIRA_REMESSA), CA.CARTEIRA_IMPRESSAO), T.NUMERO_TITULO_BANCO), ' '), 12, "
    "' ') "
    "WHEN :BANCO = 348 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.CARTEIRA_IMPRESSAO, "
    "T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO IN (399, 637) THEN "
    "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_HSBC(T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 320 THEN '0' || KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BICBANCO(AG.CODIGO_AGENCIA, "
    "T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 707 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.VARIACAO, "
    "T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 409 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_UNIBANCO(T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 422 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SAFRA(T.NUMERO_TITULO_BANCO) "
    // The number's last seven characters (all of a shorter one).
    "WHEN :BANCO = 453 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_RURAL("
    "CC.IDENTIFICACAO_EMPRESA_COBRANCA, SUBSTR(T.NUMERO_TITULO_BANCO, "
    "GREATEST(LENGTH(T.NUMERO_TITULO_BANCO) - 6, 1), 7)) "
    "WHEN :BANCO = 745 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_CITIBANK(T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO IN (353, 33, 4) THEN "
    "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SANTANDER(T.NUMERO_TITULO_BANCO) "
    "WHEN :BANCO = 748 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SICREDI(AG.CODIGO_AGENCIA, "
    "CC.POSTO_AGENCIA, NVL(CC.CODIGO_CEDENTE, CC.NUMERO_CONTA), T.NUMERO_TITULO_BANCO) "
    "ELSE T.NUMERO_TITULO_BANCO END END)";
const std::string kTitulosImpressos =
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "INNER JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "INNER JOIN KAPRO_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = E.ID_CARTEIRA "
    "WHERE T.CODIGO_BANCO = :BANCO AND T.DATA_BAIXA IS NULL "
    "AND T.NUMERO_TITULO_BANCO IS NOT NULL AND T.NUMERO_TITULO_BANCO <> '.' AND " +
    EmpresaDoRetorno("T.CODIGO_EMPRESA") +
    " AND (:CONTA = 0 OR T.SEQUENCIAL_CONTA_CORRENTE IN (:CONTA, :CONTA_ARQUIVO) OR "
    "T.SEQ_CONTA_CORRESPONDENTE IN (:CONTA, :CONTA_ARQUIVO))";
const std::string kSqlTituloPorNumeroImpresso =
    "SELECT /*PRG #7885*/ T.SEQUENCIAL_TITULO_RECEBER " + kTitulosImpressos + " AND " +
    kNumeroImpresso + " = :NOSSO_NUMERO";
const std::string kSqlNumerosImpressos = "SELECT /*PRG #7885*/ T.SEQUENCIAL_TITULO_RECEBER, " +
                                         kNumeroImpresso + " " + kTitulosImpressos +
                                         " ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// Lines that carry fewer title keys than nosso números with digits.
bool PeloNossoNumero(const std::vector<double>& chaves, const std::vector<std::string>& numeros) {
  return std::ranges::count_if(chaves, [](double c) { return c > 0; }) <
         std::ranges::count_if(numeros, TemDigito);
}

// Runs `le` with a function that gives each part it reads to `partes` under `mutex`, waking
// `chegou`; then marks the reading done, with its failure.
template <class Parte, class Le>
void EntregaEmPartes(std::mutex& mutex, std::condition_variable& chegou, std::vector<Parte>& partes,
                     std::exception_ptr& falha, bool& pronto, Le&& le) {
  std::exception_ptr f;
  try {
    le([&](Parte&& parte) {
      {
        std::lock_guard trava(mutex);
        partes.push_back(std::move(parte));
      }
      chegou.notify_one();
    });
  } catch (...) {
    f = std::current_exception();
  }
  {
    std::lock_guard trava(mutex);
    falha = f;
    pronto = true;
  }
  chegou.notify_one();
}

// Above every key: they are of 15 digits at most.
constexpr double kMaiorChave = 1e15;

// The key that leaves half the titles at or before it (0 when none).
double MeioDasChaves(db::Connection& conn) {
  const int64_t titulos =
      conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER").AsInteger();
  const Variant v = conn.SelectValue(
      "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER ORDER BY "
      "SEQUENCIAL_TITULO_RECEBER LIMIT 1 OFFSET :METADE",
      {Variant(titulos / 2)});
  return v.IsNull() ? 0 : v.AsFloat();
}

// Changes when another connection commits to the database.
Variant VersaoDosDados(db::Connection& conn) {
  return conn.SelectValue("PRAGMA data_version");
}

// A set of a row's columns, one bit per position in Col.
using ColunasLinha = uint64_t;
static_assert(static_cast<size_t>(Col::Quantidade) <= 64);

// The columns a new row starts with a value in, as the table's defaults give them.
const std::pair<Col, Variant> kPadroesLinha[] = {{Col::EXECUTA_MOV_BANCARIO, Variant(0)},
                                                 {Col::EXECUTA_RET_INSTRUCAO, Variant(0)},
                                                 {Col::ATUALIZA_NOSSO_NUMERO, Variant(0)},
                                                 {Col::REJEITADO, Variant(0)},
                                                 {Col::PROCESSADO, Variant(0)},
                                                 {Col::VALOR_PAGO, Variant(0)},
                                                 {Col::VALOR_DESPESA, Variant(0)},
                                                 {Col::VALOR_ENCARGOS, Variant(0)},
                                                 {Col::VALOR_ACRESCIMO, Variant(0)},
                                                 {Col::VALOR_DESCONTO, Variant(0)},
                                                 {Col::VALOR_BRUTO, Variant(0)},
                                                 {Col::SELECIONA, Variant(0)},
                                                 {Col::EXCLUIDO, Variant(0)},
                                                 {Col::VENCIDO, Variant(0)},
                                                 {Col::CONCILIADO, Variant("S")}};
// The default of each column that has one (null for the others).
const std::array<const Variant*, static_cast<size_t>(Col::Quantidade)> kPadraoDaColuna = [] {
  std::array<const Variant*, static_cast<size_t>(Col::Quantidade)> p{};
  for (const auto& [coluna, valor] : kPadroesLinha) p[static_cast<size_t>(coluna)] = &valor;
  return p;
}();

// A value the statements bind as Null (an empty text too).
bool BindNulo(const Variant& v) {
  const std::string* texto = v.StringIf();
  return v.IsNullOrEmpty() || (texto && texto->empty());
}

// True when the insert may leave the column out: the table then stores the same value, Null
// for a column without a default, the default for one with it (a number of the same value is
// stored as the same number).
bool ValorDaTabela(const Variant& v, const Variant* padrao) {
  if (!padrao) return BindNulo(v);
  if (const std::string* texto = padrao->StringIf()) {
    const std::string* valor = v.StringIf();
    return valor && *valor == *texto;
  }
  // Read in place: every row asks it of each of its defaults.
  const auto numero = [](const Variant& n) {
    if (const int64_t* i = n.ValueIf<int64_t>()) return static_cast<double>(*i);
    if (const double* d = n.ValueIf<double>()) return *d;
    return n.AsFloat();
  };
  return (v.Type() == VarType::Integer || v.Type() == VarType::Double) &&
         numero(v) == numero(*padrao);
}

// The columns of a new row the insert writes.
ColunasLinha ColunasAGravar(const LinhaRetorno& l) {
  ColunasLinha colunas = 0;
  for (size_t i = 1; i < l.valores.size(); ++i)
    if (!ValorDaTabela(l.valores[i], kPadraoDaColuna[i])) colunas |= ColunasLinha{1} << i;
  return colunas;
}

// The insert of a row's columns in `colunas`, in the order of Col: those left out take what
// ValorDaTabela says. The key is the sequence's next number, drawn by the insert itself.
std::string SqlInsereLinha(ColunasLinha colunas) {
  std::string nomes(kColunasRetorno[0]), valores = "KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL";
  for (size_t i = 1; i < kColunasRetorno.size(); ++i) {
    if (!(colunas >> i & 1)) continue;
    nomes += ", " + std::string(kColunasRetorno[i]);
    valores += ", ?";
  }
  return "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (" + nomes + ") VALUES (" + valores + ")";
}
// The insert of `linhas` rows with their keys, each with the columns in `colunas`; those in
// `comuns`, of one value in every row, take it from one parameter (:Cn, n the column's position),
// bound once for the lot.
std::string SqlInsereLote(ColunasLinha colunas, ColunasLinha comuns, size_t linhas) {
  std::string nomes(kColunasRetorno[0]), valores = "(?";
  for (size_t i = 1; i < kColunasRetorno.size(); ++i) {
    if (!(colunas >> i & 1)) continue;
    nomes += ", " + std::string(kColunasRetorno[i]);
    valores += comuns >> i & 1 ? ", :C" + std::to_string(i) : std::string(", ?");
  }
  valores += ')';
  std::string sql = "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (" + nomes + ") VALUES " + valores;
  for (size_t k = 1; k < linhas; ++k) (sql += ", ") += valores;
  return sql;
}
// The sequence's next `linhas` numbers, one a row.
std::string SqlChavesLote(size_t linhas) {
  std::string sql = "SELECT KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL FROM (SELECT 1 AS X FROM DUAL";
  for (size_t k = 1; k < linhas; ++k) sql += " UNION ALL SELECT 1 FROM DUAL";
  return sql + ") N";
}
// Rows inserted by one statement; a lot of fewer rows is written by statements of powers of
// two rows, so that few statements serve every lot.
constexpr size_t kLinhasPorLote = 64;

std::string SqlAtualizaLinha() {
  std::string sets;
  for (size_t i = 1; i < kColunasRetorno.size(); ++i)
    sets += (sets.empty() ? "" : ", ") + std::string(kColunasRetorno[i]) + " = ?";
  return "UPDATE KAPRO_FIN.ARQUIVO_RETORNO SET " + sets + " WHERE ID_ARQUIVO_RETORNO = ?";
}

Variant ValorOuZero(const Variant& v) {
  return v.IsNullOrEmpty() ? Variant(0) : v;
}

}  // namespace

// The work a reading sends to the connection's thread, in the order sent.
struct TInterfaceRetorno::Fila {
  struct Pedido {
    std::function<void()> trabalho;
    bool aguardado = false;  // the reading waits for it (NoBanco)
    bool le = false;         // it only reads (and writes none of the return's rows)
    // Or a row to write, and the columns that hold a value other than the table's;
    // `diferentes`: see Postada.
    std::unique_ptr<LinhaRetorno> linha;
    uint64_t colunas = 0, diferentes = 0;
  };
  static constexpr size_t kMaximo = 4096;  // rows and errors sent ahead of the writing
  // The connection's thread is woken by this many, so that the two threads do not wake each
  // other for every row.
  static constexpr size_t kLote = 64;
  std::mutex mutex;
  std::condition_variable paraBanco, paraLeitura;
  std::deque<Pedido> pedidos;  // guarded by mutex
  // Rows written, for the reading to fill again: their texts stay the reading thread's.
  std::vector<std::unique_ptr<LinhaRetorno>> livres;  // guarded by mutex
  bool fim = false, feito = false;                    // guarded by mutex
  bool aguardando = false;                // the reading waits for work it sent (guarded by mutex)
  std::exception_ptr falhaAguardado;      // guarded by mutex
  std::atomic<bool> interrompida{false};  // a write failed

  // Queues work the reading does not wait for, once there is room; with `tomaLivre`, takes a
  // row written (none when there is none).
  std::unique_ptr<LinhaRetorno> Envia(Pedido pedido, bool tomaLivre = false) {
    std::unique_lock trava(mutex);
    paraLeitura.wait(trava, [&] { return pedidos.size() < kMaximo; });
    pedidos.push_back(std::move(pedido));
    if (pedidos.size() == kLote) paraBanco.notify_one();
    std::unique_ptr<LinhaRetorno> livre;
    if (tomaLivre && !livres.empty()) {
      livre = std::move(livres.back());
      livres.pop_back();
    }
    return livre;
  }
};

DadosRetorno LeRetorno(db::Connection& conn, double sequencialRetorno) {
  auto q = conn.Prepare(
      "SELECT /*PRG #7885*/ R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.SEQUENCIAL_CONTA_CORRENTE, "
      "CC.NUMERO_CONTA, B.NOME, NVL(R.EXCLUIDO, 0) AS EXCLUIDO, "
      "(SELECT NVL(MAX(NVL(L.PROCESSADO, 0)), 0) FROM KAPRO_FIN.LOG_RETORNO L "
      "WHERE L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO) AS PROCESSADO "
      "FROM KAPRO_FIN.RETORNO R "
      "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
      "WHERE R.SEQUENCIAL_RETORNO = :RETORNO");
  q->SetParam("RETORNO", Inteiro(sequencialRetorno));
  q->Execute();
  if (!q->Next()) throw Exception("Retorno " + Chave(sequencialRetorno) + " não encontrado.");
  DadosRetorno r;
  r.SEQUENCIAL_RETORNO = sequencialRetorno;
  r.CODIGO_BANCO = q->AsFloat(0);
  r.CODIGO_EMPRESA = q->AsFloat(1);
  r.SEQUENCIAL_CONTA_CORRENTE = q->AsFloat(2);
  r.NUMERO_CONTA = q->AsString(3);
  r.NOME_BANCO = q->AsString(4);
  r.EXCLUIDO = static_cast<int>(q->AsInteger(5));
  r.PROCESSADO = static_cast<int>(q->AsInteger(6));
  return r;
}

TInterfaceRetorno::TInterfaceRetorno(db::Connection& conn, const DadosRetorno& retorno)
    : codigo_banco(retorno.CODIGO_BANCO), conn_(conn), retorno_(retorno) {
  for (auto& l : linhas_) l = std::make_unique<LinhaRetorno>();
  for (Variant& v : linhaNova_.valores) v = Variant::Null();
  linhaNova_[Col::SEQUENCIAL_RETORNO] = Inteiro(retorno_.SEQUENCIAL_RETORNO);
  for (const auto& [coluna, valor] : kPadroesLinha) linhaNova_[coluna] = valor;
  linhaNova_[Col::COMPLEMENTO] = Variant("");
}

bool TInterfaceRetorno::ExibeMensagem(const std::string& texto, TtipoMensagem tipo) {
  if (AntesDeMensagem) AntesDeMensagem();
  Mensagens.push_back(texto);
  return Mensageiro ? Mensageiro(texto, tipo) : true;
}

// ---- Titles ----

void TInterfaceRetorno::PosicoesDasChaves::Limpa() {
  vagas_.clear();
  guardadas_ = 0;
}

void TInterfaceRetorno::PosicoesDasChaves::Reserva(size_t chaves) {
  size_t tamanho = 16;
  while (tamanho < 2 * chaves) tamanho *= 2;
  if (tamanho <= vagas_.size()) return;
  std::vector<std::pair<double, size_t>> antigas(tamanho, {0.0, 0});
  antigas.swap(vagas_);
  for (const auto& [chave, posicao] : antigas)
    if (chave != 0) vagas_[Vaga(chave)] = {chave, posicao};
}

// The slot of `chave`, or the free one it would take.
size_t TInterfaceRetorno::PosicoesDasChaves::Vaga(double chave) const {
  uint64_t h = std::bit_cast<uint64_t>(chave);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  const size_t mascara = vagas_.size() - 1;
  for (size_t v = static_cast<size_t>(h) & mascara;; v = (v + 1) & mascara)
    if (vagas_[v].first == chave || vagas_[v].first == 0) return v;
}

bool TInterfaceRetorno::PosicoesDasChaves::Poe(double chave, size_t posicao) {
  if (2 * (guardadas_ + 1) > vagas_.size()) Reserva(guardadas_ + 1);
  auto& vaga = vagas_[Vaga(chave)];
  if (vaga.first != 0) return false;
  vaga = {chave, posicao};
  ++guardadas_;
  return true;
}

const size_t* TInterfaceRetorno::PosicoesDasChaves::Acha(double chave) const {
  if (vagas_.empty() || !(chave > 0)) return nullptr;
  const auto& vaga = vagas_[Vaga(chave)];
  return vaga.first == chave ? &vaga.second : nullptr;
}

void TInterfaceRetorno::ChavesDoArquivo(std::vector<double> chaves) {
  chavesArquivo_.clear();
  posicaoDaChave_.Limpa();
  loteLido_ = kSoUma;
  soChave_ = std::nan("");
  titulosLidos_.clear();
  chavesPendentes_ = std::move(chaves);
}

// The file's keys into their lots, at the first need (on the reading's thread).
void TInterfaceRetorno::ChavesProntas() {
  if (chavesPendentes_.empty()) return;
  posicaoDaChave_.Reserva(chavesArquivo_.size() + chavesPendentes_.size());
  for (double c : chavesPendentes_) AcrescentaChave(c);
  chavesPendentes_.clear();
}

void TInterfaceRetorno::AcrescentaChave(double c) {
  const double chave = std::trunc(c);
  if (chave <= 0 || !posicaoDaChave_.Poe(chave, chavesArquivo_.size())) return;
  chavesArquivo_.push_back(chave);
}

const TInterfaceRetorno::TituloLido* TInterfaceRetorno::TituloDaChave(double chave) {
  ChavesProntas();
  chave = std::trunc(chave);  // keys are bound as whole numbers
  // Lines ask for the file's keys in their order: the key last asked for and the one after it
  // are looked at first.
  size_t posicao = ultimaPosicao_;
  if (posicao >= chavesArquivo_.size() || chavesArquivo_[posicao] != chave) {
    ++posicao;
    if (posicao >= chavesArquivo_.size() || chavesArquivo_[posicao] != chave) {
      const size_t* p = posicaoDaChave_.Acha(chave);
      posicao = p ? *p : kSoUma;
    }
  }
  if (posicao == kSoUma) {
    if (loteLido_ != kSoUma || soChave_ != chave) {
      const std::vector<double> so{chave};
      titulosLidos_ = NoBanco([&] { return LeTitulos(proprios_, so); });
      loteLido_ = kSoUma;
      soChave_ = chave;
    }
    for (const TituloLido& t : titulosLidos_)
      if (t[CampoTitulo::SEQUENCIAL].AsFloat() == chave) return &t;
    return nullptr;
  }
  ultimaPosicao_ = posicao;
  const size_t lote = posicao / kTitulosPorLote, noLote = posicao % kTitulosPorLote;
  // A key added to the lot after it was read (searches by nosso número) reads it again.
  if (lote != loteLido_ || noLote >= chavesLidas_) {
    const std::vector<double> chaves = ChavesDoLote(lote);
    chavesLidas_ = chaves.size();
    // A reading on another thread has the lots read ahead on the connection's thread.
    titulosLidos_ = Remoto() ? LoteAdiantado(lote, chaves)
                             : NoBanco([&] { return LeTitulos(proprios_, chaves); });
    loteLido_ = lote;
    daPosicao_.fill(-1);
    for (size_t i = 0; i < titulosLidos_.size(); ++i)
      if (const size_t* t =
              posicaoDaChave_.Acha(titulosLidos_[i][CampoTitulo::SEQUENCIAL].AsFloat());
          t && *t / kTitulosPorLote == lote)
        daPosicao_[*t % kTitulosPorLote] = static_cast<int>(i);
  }
  const int i = daPosicao_[noLote];
  return i < 0 ? nullptr : &titulosLidos_[static_cast<size_t>(i)];
}

std::vector<double> TInterfaceRetorno::ChavesDoLote(size_t lote) const {
  const size_t inicio = lote * kTitulosPorLote;
  const size_t fim = std::min(chavesArquivo_.size(), inicio + kTitulosPorLote);
  return {chavesArquivo_.begin() + static_cast<std::ptrdiff_t>(inicio),
          chavesArquivo_.begin() + static_cast<std::ptrdiff_t>(fim)};
}

// The titles of the lot `lote` (its keys `chaves`), and the next lots sent to be read ahead: the
// reader, or else the connection's thread between the rows, reads them, so that this thread
// seldom waits for them.
std::vector<TInterfaceRetorno::TituloLido> TInterfaceRetorno::LoteAdiantado(
    size_t lote, const std::vector<double>& chaves) {
  constexpr size_t kLotesAdiante = 4;
  const size_t lotes = (chavesArquivo_.size() + kTitulosPorLote - 1) / kTitulosPorLote;
  for (size_t k = lote; k < std::min(lotes, lote + kLotesAdiante); ++k) {
    if (adiantados_.contains(k)) continue;
    auto a = std::make_shared<LoteLido>();
    a->chaves = ChavesDoLote(k);
    adiantados_.emplace(k, a);
    // A lot the reader could not read (no connection, a failure) is read again on this one,
    // where a failure is the line's.
    auto le = [this, a](FonteTitulos* fonte) {
      std::vector<TituloLido> lidos;
      std::exception_ptr falha;
      try {
        if (fonte) lidos = LeTitulos(*fonte, a->chaves);
      } catch (...) {
        if (fonte == &proprios_)
          falha = std::current_exception();
        else
          fonte = nullptr;
      }
      {
        std::lock_guard trava(fila_->mutex);
        a->titulos = std::move(lidos);
        a->falha = falha;
        a->semLeitor = !fonte;
        a->pronto = true;
      }
      fila_->paraLeitura.notify_one();
    };
    if (leitor_)
      PedeAoLeitor(std::move(le));
    else
      Envia([this, le] { le(&proprios_); }, true);
  }
  const std::shared_ptr<LoteLido> a = adiantados_.at(lote);
  adiantados_.erase(lote);
  Aguarda([&] { return a->pronto; }, !leitor_);
  if (a->falha) std::rethrow_exception(a->falha);
  // Keys added to the lot after it was sent (searches by nosso número) are read again too.
  if (a->semLeitor || a->chaves != chaves)
    return NoBanco([&] { return LeTitulos(proprios_, chaves); });
  return std::move(a->titulos);
}

void TInterfaceRetorno::Aguarda(const std::function<bool()>& pronto, bool doBanco) {
  Fila& f = *fila_;
  std::unique_lock trava(f.mutex);
  if (!pronto() && doBanco) {
    f.aguardando = true;
    f.paraBanco.notify_one();
  }
  f.paraLeitura.wait(trava, [&] { return pronto() || f.interrompida; });
  if (!pronto()) throw Exception("Leitura interrompida.");
}

bool TInterfaceRetorno::TituloAceito(const TituloLido& titulo, double codigoBanco) const {
  const auto igual = [&](CampoTitulo c) {
    return !titulo[c].IsNullOrEmpty() && titulo[c].AsFloat() == std::trunc(codigoBanco);
  };
  return (igual(CampoTitulo::BANCO) || igual(CampoTitulo::CORRESPONDENTE)) &&
         titulo[CampoTitulo::DA_EMPRESA].AsInteger() == 1;
}

void TInterfaceRetorno::Recusa(const std::string& texto) {
  if (recusa_.find(texto) != std::string::npos) return;  // a title refused by two searches
  recusa_ += (recusa_.empty() ? "" : " ") + texto;
}

double TInterfaceRetorno::LocalizaSequencialTitulo(double codigoBanco, double chaveTitulo,
                                                   const std::string& nossoNumero,
                                                   double SeqConta) {
  // The accounts a title may be of: the return's and the file's (none: any); a title of no
  // account is any account's.
  const double conta = std::trunc(
      retorno_.SEQUENCIAL_CONTA_CORRENTE != 0 ? retorno_.SEQUENCIAL_CONTA_CORRENTE : SeqConta);
  const double contaArquivo = SeqConta != 0 ? std::trunc(SeqConta) : conta;
  const auto de = [](const TituloDoNumero& t, double c) {
    return t.conta == c || t.correspondente == c;
  };
  const auto daConta = [&](const TituloDoNumero& t) {
    return conta == 0 || de(t, conta) || de(t, contaArquivo);
  };
  const auto semConta = [](const TituloDoNumero& t) {
    return !(t.conta > 0) && !(t.correspondente > 0);
  };
  const auto deOutraConta = [this](double titulo) {
    Recusa("Chave Tít(" + Chave(titulo) + ") de outra conta corrente: recusada.");
  };
  if (const TituloLido* titulo = chaveTitulo > 0 ? TituloDaChave(chaveTitulo) : nullptr) {
    const auto chave = [&](CampoTitulo c) {
      return (*titulo)[c].IsNullOrEmpty() ? std::nan("") : (*titulo)[c].AsFloat();
    };
    const TituloDoNumero contas{chaveTitulo, chave(CampoTitulo::CONTA),
                                chave(CampoTitulo::CONTA_CORRESPONDENTE)};
    if (!TituloAceito(*titulo, codigoBanco))
      Recusa("Chave Tít(" + Chave(chaveTitulo) + ") de outra empresa ou banco: recusada.");
    else if (daConta(contas) || semConta(contas))
      return chaveTitulo;
    else
      deOutraConta(chaveTitulo);
  }
  if (!TemDigito(nossoNumero)) return 0;
  NumerosProntos(codigoBanco);
  const std::optional<size_t> doArquivo = NumeroDoArquivo(nossoNumero);
  const Variant banco = Inteiro(codigoBanco), empresa = Inteiro(retorno_.CODIGO_EMPRESA);
  // The bank's titles of the number's digits, in key order.
  std::vector<TituloDoNumero> lidos;
  std::span<const TituloDoNumero> titulos;
  if (doArquivo) {
    titulos = TitulosDosDigitos(codigoBanco, *doArquivo);
  } else {
    NoBanco([&] {
      auto q = conn_.Prepare(kSqlTitulosPorDigitos);
      q->SetParam("BANCO", banco);
      q->SetParam("EMPRESA", empresa);
      q->SetParam("DIGITOS", Variant(DigitosNossoNumero(nossoNumero)));
      q->Execute();
      const auto chave = [&](int c) { return q->IsNull(c) ? std::nan("") : q->AsFloat(c); };
      while (q->Next()) lidos.push_back({q->AsFloat(0), chave(1), chave(2)});
    });
    titulos = lidos;
  }
  const auto primeiro = [&](auto aceito) {
    for (const TituloDoNumero& t : titulos)
      if (aceito(t)) return t.titulo;
    return 0.0;
  };
  if (const double t = primeiro(daConta); t > 0) return t;
  const std::string impresso(Apara(nossoNumero));
  ImpressosProntos();
  if (impressosArquivo_.contains(impresso)) {
    if (const double t = TituloImpresso(codigoBanco, {conta, contaArquivo}, impresso); t > 0)
      return t;
  } else if (const Variant v = NoBanco([&] {
               return conn_.SelectValue(
                   kSqlTituloPorNumeroImpresso,
                   {banco, empresa, Inteiro(conta), Inteiro(contaArquivo), Variant(impresso)});
             });
             !v.IsNull()) {
    return v.AsFloat();
  }
  if (const double t = primeiro(semConta); t > 0) return t;
  if (!titulos.empty()) deOutraConta(titulos.front().titulo);
  return 0;
}

void TInterfaceRetorno::NossosNumerosDoArquivo(std::vector<std::string> nossosNumeros) {
  numerando_ = {};  // waits for a numbering still running: it reads numerosPendentes_
  digitosArquivo_ = {};
  impressosArquivo_.clear();
  titulosDosDigitos_.clear();
  titulosImpressos_.clear();
  proximoNosso_ = 0;
  titulosAdiante_.reset();
  numerosPendentes_ = std::move(nossosNumeros);
  digitosProntos_ = impressosProntos_ = false;
  if (PeloNossoNumero(chavesPendentes_, numerosPendentes_)) {
    try {
      numerando_ = std::async(std::launch::async, NumeraDigitos, std::cref(numerosPendentes_));
    } catch (const std::system_error&) {
      // no thread: numbered at the first search
    }
  }
}

std::optional<size_t> TInterfaceRetorno::NumeroDoArquivo(const std::string& nossoNumero) {
  // Lines ask for the file's nosso números in their order: the one after the last found here
  // and the next (a line's second, not asked for) are looked at first.
  const std::vector<size_t>& nossos = digitosArquivo_.nossos;
  const size_t fim = std::min(proximoNosso_ + 2, nossos.size());
  for (size_t k = proximoNosso_; k < fim; ++k)
    if (numerosPendentes_[digitosArquivo_.posicoes[k]] == nossoNumero) {
      proximoNosso_ = k + 1;
      return nossos[k];
    }
  return digitosArquivo_.Acha(DigitosNossoNumero(nossoNumero));
}

// The file's nosso números as the searches compare them, at the first search of each kind. A
// parallel reading has the bank's titles read meanwhile on the connection's thread.
void TInterfaceRetorno::NumerosProntos(double codigoBanco) {
  if (std::exchange(digitosProntos_, true)) return;
  if (Remoto() && !numerosPendentes_.empty()) {
    auto a = std::make_shared<TitulosDoBanco>();
    a->banco = std::trunc(codigoBanco);
    titulosAdiante_ = a;
    if (!TomaLidosAntes(*a)) {
      Envia(
          [this, a] {
            EntregaEmPartes(fila_->mutex, fila_->paraLeitura, a->partes, a->falha, a->pronto,
                            [&](const auto& entrega) {
                              LeDigitosDoBanco(conn_, a->banco, retorno_.CODIGO_EMPRESA, entrega);
                            });
          },
          true);
      // The connection's thread starts on it now, not once a lot of rows is sent.
      {
        std::lock_guard trava(fila_->mutex);
        fila_->aguardando = true;
      }
      fila_->paraBanco.notify_one();
    }
  }
  digitosArquivo_ = numerando_.valid() ? numerando_.get() : NumeraDigitos(numerosPendentes_);
}

void TInterfaceRetorno::AdiantaTitulosDoBanco(const std::vector<double>& chaves,
                                              const std::vector<std::string>& nossosNumeros) {
  if (!PeloNossoNumero(chaves, nossosNumeros) || !lidosAntes_.empty() || conn_.InTransaction())
    return;
  auto abre = conn_.ReaderOpener();
  if (!abre) return;
  versaoAntes_ = VersaoDosDados(conn_);
  bancoAntes_ = std::trunc(codigo_banco);
  // Two halves of the keys, each read on a thread and a connection of its own; the first finds
  // where they part.
  std::promise<double> meio;
  const std::shared_future<double> corte = meio.get_future().share();
  for (int metade = 0; metade < 2; ++metade) {
    auto lidas = std::make_shared<PartesLidas>();
    auto le = [lidas, abre, corte, banco = bancoAntes_,
               empresa = retorno_.CODIGO_EMPRESA](std::optional<std::promise<double>> parte) {
      EntregaEmPartes(lidas->mutex, lidas->chegou, lidas->partes, lidas->falha, lidas->pronto,
                      [&](const auto& entrega) {
                        const std::unique_ptr<db::Connection> leitor = abre();
                        // Its pages read from the file's map: a new connection's cache is empty.
                        leitor->SelectValue("PRAGMA mmap_size = 1073741824");
                        // A failure before the first half's cut leaves the second a broken
                        // promise.
                        if (parte) {
                          parte->set_value(MeioDasChaves(*leitor));
                          LeDigitosDoBanco(*leitor, banco, empresa, entrega,
                                           std::pair(-kMaiorChave, corte.get()));
                        } else {
                          LeDigitosDoBanco(*leitor, banco, empresa, entrega,
                                           std::pair(corte.get() + 1, kMaiorChave));
                        }
                      });
    };
    try {
      if (metade == 0)
        lendoAntes_.emplace_back(le, std::optional(std::move(meio)));
      else
        lendoAntes_.emplace_back(le, std::nullopt);
    } catch (const std::system_error&) {
      lidosAntes_.clear();  // no thread: read at the first search
      return;
    }
    lidosAntes_.push_back(std::move(lidas));
  }
}

bool TInterfaceRetorno::TomaLidosAntes(TitulosDoBanco& a) {
  if (lidosAntes_.empty() || !lidosAntesValem_ || a.banco != bancoAntes_) return false;
  a.antes = std::move(lidosAntes_);
  return true;
}

bool TInterfaceRetorno::JuntaLidas(PartesLidas& lidas,
                                   std::vector<std::vector<DigitosDoTitulo>>& partes) {
  std::unique_lock trava(lidas.mutex);
  lidas.chegou.wait(trava, [&] { return lidas.pronto; });
  std::ranges::move(lidas.partes, std::back_inserter(partes));
  lidas.partes.clear();
  return !lidas.falha;
}

void TInterfaceRetorno::ImpressosProntos() {
  if (std::exchange(impressosProntos_, true)) return;
  for (const std::string& n : numerosPendentes_)
    if (TemDigito(n)) impressosArquivo_.emplace(Apara(n));
}

// The titles of the bank with their nosso números' digits, in key order, given a part at a
// time.
void TInterfaceRetorno::LeDigitosDoBanco(
    db::Connection& conn, double codigoBanco, double empresa,
    const std::function<void(std::vector<DigitosDoTitulo>&&)>& entrega,
    const std::optional<std::pair<double, double>>& faixa) {
  constexpr size_t kParte = 8192;
  auto q = conn.Prepare(faixa ? kSqlDigitosDaFaixa : kSqlDigitosDosTitulos);
  q->SetParam("BANCO", Inteiro(codigoBanco));
  q->SetParam("EMPRESA", Inteiro(empresa));
  if (faixa) {
    q->SetParam("DE", Inteiro(faixa->first));
    q->SetParam("ATE", Inteiro(faixa->second));
  }
  q->Execute();
  const auto chave = [&](int c) { return q->IsNull(c) ? std::nan("") : q->AsFloat(c); };
  std::vector<DigitosDoTitulo> parte;
  while (q->Next()) {
    const std::string numero = q->AsString(1);
    if (!TemDigito(numero)) continue;  // a title without a number is no number's
    parte.push_back({DigitosNossoNumero(numero), {q->AsFloat(0), chave(2), chave(3)}});
    if (parte.size() == kParte) entrega(std::exchange(parte, {}));
  }
  if (!parte.empty()) entrega(std::move(parte));
}

// The titles of the bank whose nosso número is one of the file's, read in one pass on the first
// search (a search per line read the whole table each time).
std::span<const TInterfaceRetorno::TituloDoNumero> TInterfaceRetorno::TitulosDosDigitos(
    double codigoBanco, size_t digitos) {
  const double codigo = std::trunc(codigoBanco);
  auto banco = titulosDosDigitos_.find(codigo);
  if (banco == titulosDosDigitos_.end()) {
    // One look-up a title: the file's digits are numbered, their titles kept by that number.
    using Achados = std::vector<std::pair<size_t, TituloDoNumero>>;
    // The file's numbers of a part's titles: those of the map `m` only, all when kPartes.
    constexpr size_t kTodos = DigitosNumerados::kPartes;
    const auto acha = [this](const std::vector<DigitosDoTitulo>& parte, Achados& achados,
                             size_t m) {
      for (const DigitosDoTitulo& t : parte) {
        const size_t hash = std::hash<std::string>{}(t.digitos);
        if (m != kTodos && DigitosNumerados::Parte(hash) != m) continue;
        if (const std::optional<size_t> d = digitosArquivo_.Acha(t.digitos, hash))
          achados.emplace_back(*d, t.titulo);
      }
    };
    // Those of each map when looked up a map a thread, else all in the first.
    std::array<Achados, kTodos> achados;
    const auto junta = [&](const std::vector<DigitosDoTitulo>& parte) {
      acha(parte, achados[0], kTodos);
    };
    // Those read ahead are this reading's, on the connection it writes on (each part looked up
    // while the next is read), or before its transaction.
    bool lidos = false;
    if (const std::shared_ptr<TitulosDoBanco> a = std::move(titulosAdiante_);
        a && a->banco == codigo && Remoto()) {
      if (!a->antes.empty()) {
        // A failure there is read again here, where it is the line's.
        std::vector<std::vector<DigitosDoTitulo>> partes;
        lidos =
            std::ranges::all_of(a->antes, [&](const auto& l) { return JuntaLidas(*l, partes); });
        // Read by now: each map of the file's digits looks up its own on a thread. A number's
        // titles are all of one map, in the order read.
        if (lidos)
          EmParalelo(kTodos, partes.size() > 1, [&](size_t m) {
            Achados doMapa;  // apart from the other threads' while it grows
            for (const auto& parte : partes) acha(parte, doMapa, m);
            achados[m] = std::move(doMapa);
          });
      } else {
        for (bool fim = false; !fim;) {
          std::vector<std::vector<DigitosDoTitulo>> partes;
          Aguarda([&] { return a->pronto || !a->partes.empty(); }, true);
          {
            std::lock_guard trava(fila_->mutex);
            partes.swap(a->partes);
            fim = a->pronto;  // its parts were given before
          }
          for (const auto& parte : partes) junta(parte);
        }
        if (a->falha) std::rethrow_exception(a->falha);
        lidos = true;
      }
    }
    if (!lidos) NoBanco([&] { LeDigitosDoBanco(conn_, codigo, retorno_.CODIGO_EMPRESA, junta); });
    // Grouped by number, each number's in the order read.
    TitulosPorNumero porNumero;
    porNumero.inicio.assign(digitosArquivo_.limite + 1, 0);
    for (const Achados& doMapa : achados)
      for (const auto& a : doMapa) ++porNumero.inicio[a.first + 1];
    std::partial_sum(porNumero.inicio.begin(), porNumero.inicio.end(), porNumero.inicio.begin());
    porNumero.titulos.resize(porNumero.inicio.back());
    std::vector<size_t> vaga(porNumero.inicio.begin(), porNumero.inicio.end() - 1);
    for (const Achados& doMapa : achados)
      for (const auto& [d, titulo] : doMapa) porNumero.titulos[vaga[d]++] = titulo;
    banco = titulosDosDigitos_.emplace(codigo, std::move(porNumero)).first;
    // Their data is then read in lots too, in the order of the file's lines.
    ChavesProntas();
    const std::vector<size_t>& nossos = digitosArquivo_.nossos;
    posicaoDaChave_.Reserva(chavesArquivo_.size() + nossos.size());
    chavesArquivo_.reserve(chavesArquivo_.size() + nossos.size());
    for (const size_t d : nossos)
      for (const TituloDoNumero& titulo : banco->second.DoNumero(d)) AcrescentaChave(titulo.titulo);
  }
  return banco->second.DoNumero(digitos);
}

double TInterfaceRetorno::TituloImpresso(double codigoBanco, std::pair<double, double> contas,
                                         const std::string& impresso) {
  auto [banco, novo] =
      titulosImpressos_.try_emplace({std::trunc(codigoBanco), contas.first, contas.second});
  if (novo)
    NoBanco([&] {
      auto q = conn_.Prepare(kSqlNumerosImpressos);
      q->SetParam("BANCO", Inteiro(codigoBanco));
      q->SetParam("EMPRESA", Inteiro(retorno_.CODIGO_EMPRESA));
      q->SetParam("CONTA", Inteiro(contas.first));
      q->SetParam("CONTA_ARQUIVO", Inteiro(contas.second));
      q->Execute();
      while (q->Next())
        if (const std::string n = q->AsString(1); impressosArquivo_.contains(n))
          banco->second.try_emplace(n, q->AsFloat(0));  // the first title of the number
    });
  auto it = banco->second.find(impresso);
  return it == banco->second.end() ? 0 : it->second;
}

double TInterfaceRetorno::LocalizaTituloFactoring(double /*codigoBanco*/,
                                                  double identificadorTitulo) {
  if (identificadorTitulo <= 0) return 0;
  const Variant v = NoBanco([&] {
    return conn_.SelectValue(
        "SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER T "
        "WHERE T.IDENTIFICADOR_TITULO_BANCO = :ID AND " +
            EmpresaDoRetorno("T.CODIGO_EMPRESA"),
        {Variant(Chave(identificadorTitulo)), Inteiro(retorno_.CODIGO_EMPRESA)});
  });
  return v.IsNull() ? 0 : v.AsFloat();
}

int TInterfaceRetorno::BuscaInstrucaoBanco(int InstrucaoRecebida, int Banco) {
  const auto par = std::make_pair(Banco, InstrucaoRecebida);
  auto it = instrucoes_.find(par);
  if (it != instrucoes_.end()) return it->second;
  const int instrucao =
      NoBanco([&] { return kapro::BuscaInstrucaoBanco(conn_, InstrucaoRecebida, Banco); });
  return instrucoes_[par] = std::max(0, instrucao);
}

int TInterfaceRetorno::BuscaInstrucaoBancoLiquida(int InstrucaoRecebida, int Banco) {
  if (InstrucaoRecebida <= 0 || Banco <= 0) return 0;
  const auto par = std::make_pair(Banco, InstrucaoRecebida);
  auto it = liquidacoes_.find(par);
  if (it != liquidacoes_.end()) return it->second;
  // The bank's code is kept as text ("06"): compared by its digits value.
  const Variant v = NoBanco([&] {
    return conn_.SelectValue(
        "SELECT /*PRG #7885*/ MAX(NVL(IB.LIQUIDA_TITULO, 0)) FROM KAPRO_FIN.INSTRUCAO_BANCO IB "
        "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
        "ON IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA "
        "WHERE IB.CODIGO_BANCO = :BANCO "
        "AND TO_NUMBER(KAPRO.SO_NUMERO(IB.CODIGO_INSTRUCAO_BANCO)) = :INSTRUCAO "
        "AND NVL(IC.GERA_REMESSA, 0) = 0",
        {Variant(Banco), Variant(InstrucaoRecebida)});
  });
  return liquidacoes_[par] = v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

bool TInterfaceRetorno::BuscaDadosTitulo(double ContaCorrente, double ContaCorrenteOriginal,
                                         double TituloReceber, bool SetarDadosOcorrencia,
                                         bool SetarDadosParametros, bool SetarValorRecebimento,
                                         bool SetarDadosConta, bool SetarDadosAgencia) {
  LinhaRetorno& l = Atual();
  const TituloLido* t = TituloReceber > 0 ? TituloDaChave(TituloReceber) : nullptr;
  const bool titulo = t != nullptr;
  const DadosConta* conta = ContaCorrente > 0 ? DadosDaConta(ContaCorrente) : nullptr;
  const auto valor = [&t](CampoTitulo c) -> const Variant& { return (*t)[c]; };

  // No title: no due date and not overdue. A title already settled gives its settlement date.
  int vencido = 0;
  if (titulo) {
    Poe(l[Col::DATA_BAIXA], valor(CampoTitulo::DATA_BAIXA));
    const Variant* referencia = &l[Col::DATA_OPERACAO];
    if (referencia->IsNullOrEmpty()) referencia = &l[Col::DATA_MOVIMENTO];
    if (referencia->IsNullOrEmpty()) referencia = &l[Col::DATA_CREDITO];
    const Variant& vencimento = valor(CampoTitulo::DATA_VENCIMENTO);
    Poe(l[Col::DATA_VENCIMENTO], vencimento);
    if (!referencia->IsNullOrEmpty() && !vencimento.IsNullOrEmpty())
      vencido = vencimento.AsDateTime() < referencia->AsDateTime() ? 1 : 0;
    PoeOuZero(l[Col::CARTEIRA_TITULO], valor(CampoTitulo::CARTEIRA));
  } else {
    PoeNulo(l[Col::DATA_BAIXA]);
    PoeNulo(l[Col::DATA_VENCIMENTO]);
    PoeNulo(l[Col::CARTEIRA_TITULO]);
  }
  Poe(l[Col::VENCIDO], vencido);
  const int ocorrencia = static_cast<int>(l.Numero(Col::CODIGO_OCORRENCIA));
  const int instrucao = BuscaInstrucaoBanco(ocorrencia, static_cast<int>(retorno_.CODIGO_BANCO));
  if (SetarDadosOcorrencia) {
    auto d = descricoes_.find(instrucao);
    if (d == descricoes_.end()) {
      const Variant v = NoBanco([&] {
        return conn_.SelectValue(
            "SELECT DESCRICAO FROM KAPRO_FIN.INSTRUCAO_COBRANCA "
            "WHERE CODIGO_INSTRUCAO_COBRANCA = :I",
            {Variant(instrucao)});
      });
      d = descricoes_.emplace(instrucao, v.IsNullOrEmpty() ? std::string() : v.AsString()).first;
    }
    Poe(l[Col::DESCRICAO_OCORRENCIA], d->second);
  }
  const std::string& obs = recusa_;
  const auto nota = [&](const std::string& texto) {
    Poe(l[Col::OBS_IMPORTACAO], obs.empty() ? texto : obs + " " + texto);
  };
  if (!titulo && !conta) {
    nota("Chave Tít(" + Chave(TituloReceber) + ") Chave Conta Corrente(" + Chave(ContaCorrente) +
         ") não encontrados!");
    return false;
  }
  if (instrucao == 0) {
    nota("Chave Tít(" + Chave(TituloReceber) + ") - Código Instrução (" + Chave(ocorrencia) +
         ") Não Cadastrado para esse Banco. Por favor Verifique no cadasro de Instrução "
         "Cobrança, Grade Instrução Banco !");
    return false;
  }
  if (!titulo)
    nota("Chave Tít(" + Chave(TituloReceber) + ") não encontrado!");
  else if (!conta)
    nota("Chave Conta Corrente(" + Chave(ContaCorrente) + ") não encontrados!");
  else if (!obs.empty())
    Poe(l[Col::OBS_IMPORTACAO], obs);
  if (titulo) {
    const Variant& abatimento = valor(CampoTitulo::ABATIMENTO);
    if (const std::string* tipo = valor(CampoTitulo::TIPO_DESCONTO).StringIf();
        tipo && *tipo == "I" && (abatimento.IsNullOrEmpty() || abatimento.AsFloat() <= 0))
      throw Exception(
          "Nos parametros financeiros foi informado que quando houver desconto terá que gerar "
          "uma instrução de abatimento porém a mesma não foi configurada, por favor, informe-a "
          "na aba \"Cobrança, quadro Arquivos Remessa/Retorno, campo Forma de Desconto");
  }
  if (SetarDadosParametros && titulo) {
    PoeOuZero(l[Col::CODIGO_EMPRESA], valor(CampoTitulo::CODIGO_EMPRESA));
    PoeOuZero(l[Col::CONTA_ACRESCIMO1], valor(CampoTitulo::CONTA_ACRESCIMO1));
    PoeOuZero(l[Col::CONTA_DESCONTO1], valor(CampoTitulo::CONTA_DESCONTO1));
    // The account's settings for the wallet before the company's parameters.
    const RetornoConta& r = RetornoDaConta(ContaCorrenteOriginal, l.Numero(Col::CARTEIRA_BANCO));
    const auto primeiro = [](const Variant& a, const Variant& b) -> const Variant& {
      return a.IsNullOrEmpty() ? b : a;
    };
    PoeOuZero(l[Col::CODIGO_TIPO_BAIXA], primeiro(r.tipoBaixa, valor(CampoTitulo::TIPO_BAIXA)));
    PoeOuZero(l[Col::CODIGO_HISTORICO], primeiro(r.historico, valor(CampoTitulo::HISTORICO)));
    PoeTexto(l[Col::CODIGO_ESPECIE_MOVIMENTO], valor(CampoTitulo::ESPECIE_MOVIMENTO));
    PoeTexto(l[Col::NUMERO_TITULO], valor(CampoTitulo::NUMERO_TITULO));
    const std::string* nosso = valor(CampoTitulo::NOSSO_NUMERO).StringIf();
    Poe(l[Col::ATUALIZA_NOSSO_NUMERO], nosso && *nosso == "." ? 1 : 0);
  }
  if (SetarDadosParametros && conta) Poe(l[Col::VALOR_LIQUIDAR_RETORNO], conta->liquidar);
  if (SetarValorRecebimento && titulo) {
    const double a = ValorOuZero(valor(CampoTitulo::VALOR)).AsFloat();
    const double p = l.Numero(Col::VALOR_PAGO);
    const double percentual = ValorOuZero(valor(CampoTitulo::DESCONTO)).AsFloat();
    const Variant& dataDesconto = valor(CampoTitulo::DATA_DESCONTO);
    const Variant& movimento = l[Col::DATA_MOVIMENTO];
    const double diaMovimento = movimento.IsNullOrEmpty() ? 0 : movimento.AsDateTime().Value;
    const double diaDesconto = dataDesconto.IsNullOrEmpty() ? 0 : dataDesconto.AsDateTime().Value;
    const bool noPrazo =
        diaMovimento <= diaDesconto && valor(CampoTitulo::QTD_RECEBIMENTO).AsInteger() == 0;
    const ValoresPagamento v = ValoresDoPagamento(a, p, noPrazo ? percentual : 0);
    Poe(l[Col::VALOR_DESCONTO], v.desconto);
    Poe(l[Col::VALOR_ACRESCIMO], v.acrescimo);
    Poe(l[Col::VALOR_BRUTO], v.bruto);
    Poe(l[Col::VALOR_TITULO], a);
    Poe(l[Col::VALOR_PAGO], p);
    Poe(l[Col::VALOR_ABERTO], a);
  }
  if (SetarDadosConta && conta) {
    Poe(l[Col::NUMERO_CONTA_CORRENTE], conta->numero);
    Poe(l[Col::DIGITO_CONTA_CORRENTE], conta->digito);
  }
  if (SetarDadosAgencia && conta) {
    Poe(l[Col::NUMERO_AGENCIA], conta->agencia);
    Poe(l[Col::DIGITO_AGENCIA], conta->digitoAgencia);
  }
  return titulo && conta;
}

bool TInterfaceRetorno::PreencheDoTitulo(double titulo, double conta, double contaOriginal) {
  Poe(Atual()[Col::SEQUENCIAL_TITULO_RECEBER], titulo);
  return BuscaDadosTitulo(conta, contaOriginal, titulo, true, true, true, true, true);
}

// ---- Rows ----

void TInterfaceRetorno::ComecaGravacao() {
  if (gravando_) return;
  // Outside a transaction the connection holds no write a reader beside it would not see, and
  // the import writes no title.
  const bool semEscritas = !conn_.InTransaction();
  if (AoComecarGravacao) AoComecarGravacao();
  gravando_ = true;
  // The transaction holds the write lock: no desk commits after this. A caller's transaction
  // may hold titles the read before did not see.
  lidosAntesValem_ = semEscritas && !lidosAntes_.empty() && VersaoDosDados(conn_) == versaoAntes_;
  if (semEscritas) AbreLeitor();
}

// Three rows: the current one, the last posted one and the one inserted before it, so that
// posting copies no row; only an Edit copies the posted row, so that a Cancel can put it back.
LinhaRetorno& TInterfaceRetorno::Append() {
  std::unique_ptr<LinhaRetorno> pronta;
  return Append(pronta);
}

LinhaRetorno& TInterfaceRetorno::Append(std::unique_ptr<LinhaRetorno>& pronta) {
  if (!gravando_) throw Exception("O retorno não foi preparado para gravar linhas.");
  atual_ = Livre();
  if (pronta)
    std::swap(pronta, linhas_[atual_]);
  else
    NovaLinha(Atual());
  recusa_.clear();
  editando_ = true;
  inserido_ = false;
  return Atual();
}

void TInterfaceRetorno::NovaLinha(LinhaRetorno& l) const {
  // Only the values a new row's differ from are set: most rows keep the defaults.
  for (size_t i = 0; i < l.valores.size(); ++i)
    if (!MesmoValor(l.valores[i], linhaNova_.valores[i])) l.valores[i] = linhaNova_.valores[i];
}

void TInterfaceRetorno::Post() {
  if (!editando_) return;
  LinhaRetorno& l = Atual();
  if (l.Numero(Col::CODIGO_EMPRESA) == 0) l[Col::CODIGO_EMPRESA] = Inteiro(retorno_.CODIGO_EMPRESA);
  if (Remoto()) {
    // An update's row stands for the row it changes; a new row makes the last one final and
    // takes the place of the one inserted before it, which no row is compared with any more.
    if (inserido_) {
      postadas_[ultima_].aEnviar = false;
    } else {
      FechaUltima();
      EnviaPostada(anterior_);
    }
    postadas_[atual_].aEnviar = true;
  } else {
    GravaLinha(l, inserido_ ? 0 : ColunasAGravar(l));
  }
  if (!inserido_) {
    anterior_ = ultima_;
    ++insercoes_;
  }
  editando_ = false;
  inserido_ = true;
  ultima_ = atual_;
  ultimaGravada_ = true;
  recusaPostada_ = recusa_;
}

void TInterfaceRetorno::FechaUltima() {
  Postada& postada = postadas_[ultima_];
  if (!postada.aEnviar) return;
  const LinhaRetorno& l = *linhas_[ultima_];
  if (insercoes_ < 2) {
    postada.colunas = ColunasAGravar(l);
    postada.diferentes = ~ColunasLinha{0};
    return;
  }
  const LinhaRetorno& antes = *linhas_[anterior_];
  postada.diferentes = 0;
  for (size_t i = 1; i < l.valores.size(); ++i)
    if (!MesmoValor(l.valores[i], antes.valores[i])) postada.diferentes |= ColunasLinha{1} << i;
  // A column of the same value as in the row before is written as it was there.
  postada.colunas = postadas_[anterior_].colunas & ~postada.diferentes;
  for (size_t i = 1; i < l.valores.size(); ++i)
    if (postada.diferentes >> i & 1 && !ValorDaTabela(l.valores[i], kPadraoDaColuna[i]))
      postada.colunas |= ColunasLinha{1} << i;
}

// A new row (its `colunas`) takes the sequence's next key; an edited row (no columns) is the
// last one inserted.
void TInterfaceRetorno::GravaLinha(LinhaRetorno& l, uint64_t colunas) {
  const size_t n = l.valores.size();
  if (colunas == 0) {
    // The last row inserted: the sequence's current number.
    if (ultimoId_.IsNull())
      ultimoId_ = conn_.SelectValue("SELECT KAPRO_FIN.SQ_ARQUIVO_RETORNO.CURRVAL FROM DUAL");
    l[Col::ID_ARQUIVO_RETORNO] = ultimoId_;
    AtualizaLinha(l);
    return;
  }
  std::unique_ptr<db::Statement>& s = insere_[colunas];
  if (!s) s = conn_.Prepare(SqlInsereLinha(colunas));
  int p = 0;
  for (size_t i = 1; i < n; ++i)
    if (colunas >> i & 1) s->SetParam(p++, l.valores[i]);
  s->Execute();
  ultimoId_ = Variant::Null();
  ++gravadas_;
}

void TInterfaceRetorno::Pendente(std::unique_ptr<LinhaRetorno>& linha, uint64_t colunas,
                                 uint64_t diferentes) {
  pendentes_.push_back(std::move(linha));
  diferencas_.push_back(diferentes);
  colunasPendentes_ |= colunas;
  if (pendentes_.size() == kLinhasPorLote) GravaPendentes();
}

// Every waiting row takes the columns any of them holds a value in: a column left out would
// have stored the value bound (ValorDaTabela).
void TInterfaceRetorno::GravaPendentes() {
  std::span<const std::unique_ptr<LinhaRetorno>> resto(pendentes_);
  std::span<const uint64_t> diferencas(diferencas_);
  for (size_t tamanho = kLinhasPorLote; !resto.empty(); tamanho /= 2) {
    if (resto.size() < tamanho) continue;
    InsereLote(resto.first(tamanho), diferencas.first(tamanho), colunasPendentes_);
    resto = resto.subspan(tamanho);
    diferencas = diferencas.subspan(tamanho);
  }
  std::lock_guard trava(fila_->mutex);
  for (auto& l : pendentes_) fila_->livres.push_back(std::move(l));
  pendentes_.clear();
  diferencas_.clear();
  colunasPendentes_ = 0;
}

void TInterfaceRetorno::InsereLote(std::span<const std::unique_ptr<LinhaRetorno>> linhas,
                                   std::span<const uint64_t> diferentes, uint64_t colunas) {
  std::unique_ptr<db::Statement>& chaves = chavesLote_[linhas.size()];
  if (!chaves) chaves = conn_.Prepare(SqlChavesLote(linhas.size()));
  std::vector<Variant> ids;
  ids.reserve(linhas.size());
  chaves->Execute();
  while (chaves->Next()) ids.push_back(chaves->Value(0));
  chaves->Close();
  if (ids.size() != linhas.size())
    throw Exception("A sequência KAPRO_FIN.SQ_ARQUIVO_RETORNO não deu as chaves das linhas.");
  // In the order the sequence gave them, as one row at a time takes them.
  std::sort(ids.begin(), ids.end(),
            [](const Variant& a, const Variant& b) { return a.AsFloat() < b.AsFloat(); });
  // The columns of one value in every row of the lot (none of its rows after the first holds
  // another value than the row before it), of those of one value in every lot so far: once a
  // column's values differ it is bound per row, so that few statements serve every lot.
  ColunasLinha comuns = 0;
  if (linhas.size() > 1) {
    ColunasLinha diferem = 0;
    for (size_t k = 1; k < diferentes.size(); ++k) diferem |= diferentes[k];
    comuns = colunas & comunsLotes_ & ~diferem;
    comunsLotes_ &= comuns | ~colunas;
  }
  std::unique_ptr<db::Statement>& s = insereLote_[{{colunas, comuns}, linhas.size()}];
  if (!s) s = conn_.Prepare(SqlInsereLote(colunas, comuns, linhas.size()));
  // The parameters in the order they first appear: the first row's all, then each row's own.
  int p = 0;
  for (size_t k = 0; k < linhas.size(); ++k) {
    const LinhaRetorno& l = *linhas[k];
    const ColunasLinha proprias = k == 0 ? colunas : colunas & ~comuns;
    s->SetParam(p++, ids[k]);
    for (size_t i = 1; i < l.valores.size(); ++i)
      if (proprias >> i & 1) s->SetParam(p++, l.valores[i]);
  }
  s->Execute();
  ultimoId_ = ids.back();
  gravadas_ += static_cast<int>(linhas.size());
}

void TInterfaceRetorno::AtualizaLinha(const LinhaRetorno& l) {
  static const std::string kAtualiza = SqlAtualizaLinha();
  if (!atualiza_) atualiza_ = conn_.Prepare(kAtualiza);
  const size_t n = l.valores.size();
  for (size_t i = 1; i < n; ++i) atualiza_->SetParam(static_cast<int>(i - 1), l.valores[i]);
  atualiza_->SetParam(static_cast<int>(n - 1), l.valores[0]);
  atualiza_->Execute();
}

void TInterfaceRetorno::PreencheLinhaGravada(const Variant& idLinha, double titulo) {
  std::string colunas;
  for (std::string_view c : kColunasRetorno) (colunas += colunas.empty() ? "" : ", ") += c;
  auto q = conn_.Prepare("SELECT " + colunas +
                         " FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE ID_ARQUIVO_RETORNO = :ID "
                         "AND SEQUENCIAL_RETORNO = :R AND NVL(PROCESSADO, 0) = 0");
  q->SetParam("ID", idLinha);
  q->SetParam("R", Inteiro(retorno_.SEQUENCIAL_RETORNO));
  q->Execute();
  if (!q->Next()) throw Exception("A linha do retorno não existe mais ou já foi processada.");
  atual_ = Livre();
  LinhaRetorno& l = Atual();
  for (size_t i = 0; i < l.valores.size(); ++i) l.valores[i] = q->Value(static_cast<int>(i));
  q->Close();
  recusa_.clear();
  const TituloLido* t = titulo > 0 ? TituloDaChave(titulo) : nullptr;
  if (!t || !TituloAceito(*t, retorno_.CODIGO_BANCO))
    throw Exception("Chave Tít(" + Chave(titulo) +
                    ") não é um título da empresa e do banco deste retorno.");
  // The note of the unmatched line goes: a matched line has one only when BuscaDadosTitulo
  // writes it.
  l[Col::OBS_IMPORTACAO] = Variant::Null();
  PreencheDoTitulo(titulo, l.Numero(Col::SEQUENCIAL_CONTA_CORRENTE),
                   l.Numero(Col::SEQUENCIAL_CONTA_ORIGINAL));
  AtualizaLinha(l);
}

void TInterfaceRetorno::Cancel() {
  if (!editando_) return;
  editando_ = false;
  if (inserido_) atual_ = ultima_;
}

bool TInterfaceRetorno::Edit() {
  if (!ultimaGravada_) return false;
  atual_ = Livre();
  *linhas_[atual_] = *linhas_[ultima_];
  editando_ = true;
  inserido_ = true;
  recusa_ = recusaPostada_;
  return true;
}

double LogDoRetorno(db::Connection& conn, double sequencialRetorno) {
  const Variant existente = conn.SelectValue(
      "SELECT MIN(ID_LOG_RETORNO) FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {Inteiro(sequencialRetorno)});
  if (!existente.IsNull()) return existente.AsFloat();
  const double id = ProximoSequencial(conn, "KAPRO_FIN.SQ_LOG_RETORNO");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, DATA, EXCLUIDO, "
      "REGISTROS, IMPORTADOS, REJEITADOS, PROCESSADO) VALUES (:ID, :RETORNO, SYSDATE, 0, 0, 0, 0, "
      "0)",
      {Inteiro(id), Inteiro(sequencialRetorno)});
  return id;
}

std::string SqlValorAberto(std::string_view t) {
  const std::string a(t);
  return a + "VALOR - NVL(" + a + "ABATIMENTO, 0) - NVL(" + a + "VALOR_RECEBIDO, 0)";
}

double TInterfaceRetorno::IdLogRetorno() {
  if (idLog_ <= 0) idLog_ = LogDoRetorno(conn_, retorno_.SEQUENCIAL_RETORNO);
  return idLog_;
}

void TInterfaceRetorno::RegistraErro(double linha, const std::string& mensagem, bool leitura) {
  if (Remoto())
    Envia([this, linha, mensagem, leitura] { GravaErro(linha, mensagem, leitura); });
  else
    GravaErro(linha, mensagem, leitura);
}

void TInterfaceRetorno::GravaErro(double linha, const std::string& mensagem, bool leitura) {
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_RETORNO_ERRO (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, "
      "MENSAGEM) VALUES (:ID, :LOG, :LINHA, :MENSAGEM)",
      {Inteiro(ProximoSequencial(conn_, "KAPRO_FIN.SQ_LOG_RETORNO_ERRO")), Inteiro(IdLogRetorno()),
       Inteiro(linha), Variant(mensagem.substr(0, 4000))});
  if (leitura) ++erros_;
}

// ---- A reading on another thread ----

void ApagaGravado(db::Connection& conn, double sequencialRetorno) {
  const std::vector<Variant> retorno{Inteiro(sequencialRetorno)};
  conn.ExecSQL("DELETE FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R", retorno);
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.LOG_RETORNO_ERRO WHERE ID_LOG_RETORNO IN "
      "(SELECT ID_LOG_RETORNO FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R)",
      retorno);
}

bool TInterfaceRetorno::Remoto() const {
  return fila_ && std::this_thread::get_id() != threadBanco_;
}

void TInterfaceRetorno::Avanca(size_t lidas, size_t total) {
  total_.store(total, std::memory_order_relaxed);
  lidas_.store(lidas, std::memory_order_release);
  if (!Remoto()) InformaProgresso();
}

void TInterfaceRetorno::InformaProgresso() {
  if (!Progresso) return;
  const size_t lidas = lidas_.load(std::memory_order_acquire),
               total = total_.load(std::memory_order_relaxed);
  if (lidas == informadas_) return;
  const auto agora = std::chrono::steady_clock::now();
  if (lidas < total && agora - informado_ < std::chrono::milliseconds(100)) return;
  informadas_ = lidas;
  informado_ = agora;
  Progresso(lidas, total);
}

bool TInterfaceRetorno::LeituraInterrompida() const {
  return fila_ && fila_->interrompida.load();
}

void TInterfaceRetorno::Pede(const std::function<void()>& trabalho) {
  Fila& f = *fila_;
  std::unique_lock trava(f.mutex);
  f.feito = false;
  Fila::Pedido pedido;
  pedido.trabalho = trabalho;
  pedido.aguardado = true;
  f.pedidos.push_back(std::move(pedido));
  f.aguardando = true;
  f.paraBanco.notify_one();
  f.paraLeitura.wait(trava, [&] { return f.feito; });
  if (f.falhaAguardado) std::rethrow_exception(std::exchange(f.falhaAguardado, nullptr));
}

void TInterfaceRetorno::Envia(std::function<void()> trabalho, bool le) {
  Fila::Pedido pedido;
  pedido.trabalho = std::move(trabalho);
  pedido.le = le;
  fila_->Envia(std::move(pedido));
}

void TInterfaceRetorno::EnviaPostada(size_t vaga) {
  Postada& postada = postadas_[vaga];
  if (!postada.aEnviar) return;
  postada.aEnviar = false;
  Fila& f = *fila_;
  Fila::Pedido pedido;
  pedido.colunas = postada.colunas;
  pedido.diferentes = postada.diferentes;
  pedido.linha = std::move(linhas_[vaga]);
  linhas_[vaga] = f.Envia(std::move(pedido), true);
  if (!linhas_[vaga]) linhas_[vaga] = std::make_unique<LinhaRetorno>();
}

bool TInterfaceRetorno::LeEmParalelo(const std::function<void()>& leitura) {
  Fila fila;
  fila_ = &fila;
  threadBanco_ = std::this_thread::get_id();
  std::exception_ptr falhaLeitura;
  std::thread lendo([&] {
    try {
      leitura();
    } catch (...) {
      falhaLeitura = std::current_exception();
    }
    // The rows posted last, in the order inserted.
    try {
      FechaUltima();
      EnviaPostada(anterior_);
      EnviaPostada(ultima_);
    } catch (...) {
      if (!falhaLeitura) falhaLeitura = std::current_exception();
    }
    std::lock_guard trava(fila.mutex);
    fila.fim = true;
    fila.paraBanco.notify_one();
  });
  // After a failed write nothing the reading sent is written: it is read again here.
  bool falhou = false;
  std::deque<Fila::Pedido> lote;
  for (;;) {
    {
      std::unique_lock trava(fila.mutex);
      fila.paraBanco.wait(
          trava, [&] { return fila.pedidos.size() >= Fila::kLote || fila.aguardando || fila.fim; });
      if (fila.pedidos.empty() && fila.fim) break;
      // What the reading waits for was sent before it waited: it is in this lot.
      fila.aguardando = false;
      lote.swap(fila.pedidos);
    }
    fila.paraLeitura.notify_one();
    for (Fila::Pedido& p : lote) {
      if (p.aguardado) {
        std::exception_ptr falha;
        try {
          p.trabalho();
        } catch (...) {
          falha = std::current_exception();
        }
        {
          std::lock_guard trava(fila.mutex);
          fila.falhaAguardado = falha;
          fila.feito = true;
        }
        fila.paraLeitura.notify_one();
      } else if (!falhou) {
        try {
          if (p.linha) {
            Pendente(p.linha, p.colunas, p.diferentes);
          } else {
            if (!p.le) GravaPendentes();
            p.trabalho();
          }
        } catch (...) {
          falhou = true;
          {
            std::lock_guard trava(fila.mutex);
            fila.interrompida = true;
          }
          fila.paraLeitura.notify_one();
        }
      }
    }
    {
      std::lock_guard trava(fila.mutex);
      for (Fila::Pedido& p : lote)
        if (p.linha) fila.livres.push_back(std::move(p.linha));
    }
    lote.clear();
    InformaProgresso();
  }
  lendo.join();
  FechaLeitor();
  if (!falhou) {
    try {
      GravaPendentes();
    } catch (...) {
      falhou = true;
    }
  }
  InformaProgresso();
  fila_ = nullptr;
  if (falhaLeitura) std::rethrow_exception(falhaLeitura);
  if (!falhou) return true;
  pendentes_.clear();
  diferencas_.clear();
  colunasPendentes_ = 0;
  ApagaGravado(conn_, retorno_.SEQUENCIAL_RETORNO);
  gravadas_ = erros_ = 0;
  editando_ = inserido_ = ultimaGravada_ = false;
  insercoes_ = 0;
  postadas_ = {};
  adiantados_.clear();
  recusa_.clear();
  return false;
}

void ChamaImportador(TInterfaceRetorno** form, void (*rotina)(TInterfaceRetorno&)) {
  try {
    rotina(**form);
  } catch (...) {
    (*form)->FalhaRotina = std::current_exception();
  }
}

}  // namespace kapro
