#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "collection/returns/U_InterfaceRetorno.h"

#include "boleto/digitos_nosso_numero.h"

namespace kapro {

namespace {

// The titles of a lot of keys with what the import takes of each: the columns of the title in
// the order of CampoTitulo up to QTD_RECEBIMENTO, then its local company and its collection kind
// (whose parameters and wallet ParametrosDoTitulo reads once each) and DATA_BAIXA.
std::string SqlTitulos(size_t quantas) {
  std::string chaves;
  for (size_t k = 0; k < quantas; ++k) chaves += (k ? ", :K" : ":K") + std::to_string(k);
  return "SELECT /*PRG #7885*/ T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_BANCO, "
         "T.BANCO_CORRESPONDENTE, T.SEQUENCIAL_CONTA_CORRENTE, T.SEQ_CONTA_CORRESPONDENTE, "
         "CASE WHEN " +
         EmpresaDoRetorno("T.CODIGO_EMPRESA") +
         " THEN 1 ELSE 0 END AS DA_EMPRESA, T.CODIGO_EMPRESA, T.NUMERO_TITULO, "
         "NVL(T.NUMERO_TITULO_BANCO, '.') AS NOSSO_NUMERO, " +
         SqlValorAberto("T.") +
         " AS VALOR, "
         "T.DATA_DESCONTO, T.DESCONTO, T.DATA_VENCIMENTO, "
         "(SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO R "
         "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) AS QTD_RECEBIMENTO, "
         "T.CODIGO_EMPRESA_LOCAL, "
         "T.ID_ESPECIE_COBRANCA, T.DATA_BAIXA "
         "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER IN (" +
         chaves + ")";
}
// A company's parameters as a title takes them, in the order of CampoTitulo from
// ESPECIE_MOVIMENTO to ABATIMENTO (none when the company has no parameters).
const char* const kSqlParametrosDaEmpresa =
    "SELECT /*PRG #7885*/ H.CODIGO_ESPECIE_MOVIMENTO, P.CODIGO_HISTORICO, P.CODIGO_TIPO_BAIXA, "
    "P.REC_ACRESCIMO1 AS CONTA_ACRESCIMO1, P.REC_DESCONTO1 AS CONTA_DESCONTO1, "
    "P.TIPO_DESCONTO_COBRANCA, P.INSTRUCAO_ABATIMENTO_COBRANCA "
    "FROM KAPRO_FIN.PARAMETROS P "
    "LEFT JOIN KAPRO_FIN.HISTORICO_BANCARIO H "
    "ON H.CODIGO_HISTORICO_BANCARIO = P.CODIGO_HISTORICO "
    "WHERE P.CODIGO_EMPRESA = :EMPRESA";

}  // namespace

struct TInterfaceRetorno::Leitor {
  explicit Leitor(std::function<std::unique_ptr<db::Connection>()> abre)
      : abre_(std::move(abre)), trabalho([this] { Trabalha(); }) {}
  ~Leitor() {
    std::unique_lock trava(mutex);
    pedidos.clear();         // the lots not begun are no longer waited for
    pedidos.emplace_back();  // an empty request ends the work
    trava.unlock();
    mudou.notify_one();
    trabalho.join();
  }
  Leitor(const Leitor&) = delete;
  Leitor& operator=(const Leitor&) = delete;

  void Trabalha() {
    try {
      conn = abre_();
    } catch (const std::exception&) {
      // the lots are then read on the import's connection
    }
    if (conn) fonte.emplace(*conn);
    for (;;) {
      std::function<void(FonteTitulos*)> pedido;
      {
        std::unique_lock trava(mutex);
        mudou.wait(trava, [this] { return !pedidos.empty(); });
        pedido = std::move(pedidos.front());
        pedidos.pop_front();
      }
      if (!pedido) break;
      pedido(fonte ? &*fonte : nullptr);
    }
    fonte.reset();
    conn.reset();
  }

  const std::function<std::unique_ptr<db::Connection>()> abre_;
  // This thread's only.
  std::unique_ptr<db::Connection> conn;
  std::optional<FonteTitulos> fonte;
  std::mutex mutex;
  std::condition_variable mudou;
  std::deque<std::function<void(FonteTitulos*)>> pedidos;  // guarded by mutex
  std::thread trabalho;                                    // last: starts once the rest is built
};

void TInterfaceRetorno::AbreLeitor() {
  // The reader reads the database's schema again: worth it for a file of several lots.
  constexpr size_t kLotesParaLeitor = 4;
  if (chavesPendentes_.size() + numerosPendentes_.size() < kLotesParaLeitor * kTitulosPorLote)
    return;
  if (auto abre = conn_.ReaderOpener()) leitor_ = std::make_shared<Leitor>(std::move(abre));
}

void TInterfaceRetorno::PedeAoLeitor(std::function<void(FonteTitulos*)> trabalho) {
  {
    std::lock_guard trava(leitor_->mutex);
    leitor_->pedidos.push_back(std::move(trabalho));
  }
  leitor_->mudou.notify_one();
}

void TInterfaceRetorno::FechaLeitor() {
  leitor_.reset();
}

// The titles of up to kTitulosPorLote keys.
std::vector<TInterfaceRetorno::TituloLido> TInterfaceRetorno::LeTitulos(
    FonteTitulos& fonte, std::span<const double> chaves) {
  const bool lote = chaves.size() > 1;
  std::unique_ptr<db::Statement>& guardado = lote ? fonte.lote : fonte.so;
  if (!guardado) guardado = fonte.conn.Prepare(SqlTitulos(lote ? kTitulosPorLote : 1));
  db::Statement* s = guardado.get();
  // :EMPRESA comes first, then :K0, :K1...; a short lot repeats its last key.
  s->SetParam(0, Inteiro(retorno_.CODIGO_EMPRESA));
  for (size_t k = 0; k < static_cast<size_t>(s->ParamCount() - 1); ++k)
    s->SetParam(static_cast<int>(k + 1), Inteiro(chaves[std::min(k, chaves.size() - 1)]));
  std::vector<TituloLido> lidos;
  lidos.reserve(chaves.size());
  s->Execute();
  // SqlTitulos's columns after QTD_RECEBIMENTO: the local company, the kind, DATA_BAIXA.
  constexpr int kEmpresa = static_cast<int>(CampoTitulo::QTD_RECEBIMENTO) + 1;
  std::pmr::vector<Variant> linha;
  while (s->Next()) {
    linha.clear();
    s->ReadValues(linha);
    TituloLido& t = lidos.emplace_back();
    std::move(linha.begin(), linha.begin() + kEmpresa, t.campos.begin());
    t.campos[static_cast<size_t>(CampoTitulo::DATA_BAIXA)] = std::move(linha[kEmpresa + 2]);
    // The parameters are the local company's, else the title's company's.
    const Variant& local = linha[kEmpresa];
    ParametrosDoTitulo(fonte, t, local.IsNull() ? t[CampoTitulo::CODIGO_EMPRESA] : local,
                       linha[kEmpresa + 1]);
  }
  return lidos;
}

// The parameters of the title's company and the wallet of its collection kind, read once each
// for the whole return (the titles of a return share a few).
void TInterfaceRetorno::ParametrosDoTitulo(FonteTitulos& fonte, TituloLido& titulo,
                                           const Variant& empresa, const Variant& especie) {
  constexpr size_t kPrimeiro = static_cast<size_t>(CampoTitulo::ESPECIE_MOVIMENTO);
  ParametrosLidos* p = nullptr;
  if (!empresa.IsNull()) {
    auto [it, novo] = fonte.parametros.try_emplace(empresa.AsFloat());
    p = &it->second;
    if (novo) {
      p->fill(Variant::Null());
      auto q = fonte.conn.Prepare(kSqlParametrosDaEmpresa);
      q->SetParam(0, empresa);
      q->Execute();
      if (q->Next())
        for (size_t i = 0; i < p->size(); ++i) (*p)[i] = q->Value(static_cast<int>(i));
    }
  }
  for (size_t i = 0; i < std::tuple_size_v<ParametrosLidos>; ++i)
    titulo.campos[kPrimeiro + i] = p ? (*p)[i] : Variant::Null();
  Variant& carteira = titulo.campos[static_cast<size_t>(CampoTitulo::CARTEIRA)];
  if (especie.IsNull()) {
    carteira = Variant::Null();
    return;
  }
  auto [it, novo] = fonte.carteiras.try_emplace(especie.AsFloat());
  if (novo) {
    auto q = fonte.conn.Prepare(
        "SELECT /*PRG #7885*/ CODIGO_CARTEIRA AS CARTEIRA_ESP_COBRANCA "
        "FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ESPECIE");
    q->SetParam(0, especie);
    q->Execute();
    it->second = q->Next() ? q->Value(0) : Variant::Null();
  }
  carteira = it->second;
}

void TInterfaceRetorno::EmParalelo(size_t vezes, bool juntos,
                                   const std::function<void(size_t)>& trabalho) {
  std::vector<std::exception_ptr> falhas(vezes);
  const auto faz = [&](size_t i) {
    try {
      trabalho(i);
    } catch (...) {
      falhas[i] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < vezes; ++i) {
      try {
        if (juntos) {
          threads.emplace_back(faz, i);
          continue;
        }
      } catch (const std::system_error&) {
        // done here
      }
      faz(i);
    }
    faz(0);
  }
  for (const std::exception_ptr& f : falhas)
    if (f) std::rethrow_exception(f);
}

std::optional<size_t> TInterfaceRetorno::DigitosNumerados::Acha(const std::string& digitos,
                                                                size_t hash) const {
  const auto& mapa = partes[Parte(hash)];
  const auto d = mapa.find(digitos);
  if (d == mapa.end()) return std::nullopt;
  return d->second;
}

TInterfaceRetorno::DigitosNumerados TInterfaceRetorno::NumeraDigitos(
    const std::vector<std::string>& nossosNumeros) {
  constexpr size_t kPartes = DigitosNumerados::kPartes;
  const size_t n = nossosNumeros.size();
  const bool juntos = n >= 8192;  // threads pay for a large file only
  // Each one's digits and their hash (no digits when none), a slice of the file a thread.
  std::vector<std::string> digitos(n);
  std::vector<size_t> hashes(n);
  EmParalelo(kPartes, juntos, [&](size_t fatia) {
    for (size_t i = n * fatia / kPartes; i < n * (fatia + 1) / kPartes; ++i)
      if (TemDigito(nossosNumeros[i])) {
        digitos[i] = DigitosNossoNumero(nossosNumeros[i]);
        hashes[i] = std::hash<std::string>{}(digitos[i]);
      }
  });
  DigitosNumerados numerados;
  for (size_t i = 0; i < n; ++i)
    if (!digitos[i].empty()) numerados.posicoes.push_back(i);
  const std::vector<size_t>& posicoes = numerados.posicoes;
  // Each map numbers its digits in the order of the lines. It and the numbers of its lines are
  // kept apart from the other threads' (no line of memory written by two) until all are done.
  std::array<std::vector<size_t>, kPartes> daParte;
  EmParalelo(kPartes, juntos, [&](size_t parte) {
    std::unordered_map<std::string, size_t> mapa;
    mapa.reserve(posicoes.size() / kPartes + posicoes.size() / 32 + 1);
    std::vector<size_t> numeros;
    numeros.reserve(posicoes.size() / kPartes + posicoes.size() / 32 + 1);
    for (const size_t i : posicoes)
      if (DigitosNumerados::Parte(hashes[i]) == parte)
        numeros.push_back(
            mapa.try_emplace(std::move(digitos[i]), mapa.size() * kPartes + parte).first->second);
    numerados.partes[parte] = std::move(mapa);
    daParte[parte] = std::move(numeros);
  });
  std::array<size_t, kPartes> seguinte{};
  numerados.nossos.reserve(posicoes.size());
  for (const size_t i : posicoes) {
    const size_t parte = DigitosNumerados::Parte(hashes[i]);
    numerados.nossos.push_back(daParte[parte][seguinte[parte]++]);
  }
  for (const auto& mapa : numerados.partes)
    numerados.limite = std::max(numerados.limite, mapa.size() * kPartes);
  return numerados;
}

}  // namespace kapro
