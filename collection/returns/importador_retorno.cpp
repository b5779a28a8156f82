#include "collection/returns/importador_retorno.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bankfiles/largura_retorno.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"

namespace kapro {

namespace {

// The lines of a file without their ends (CR LF or LF); a last empty piece is no line.
std::vector<std::string_view> Linhas(std::string_view bytes) {
  std::vector<std::string_view> linhas;
  size_t inicio = 0;
  while (inicio < bytes.size()) {
    size_t fim = bytes.find('\n', inicio);
    const size_t proximo = fim == std::string_view::npos ? bytes.size() : fim + 1;
    if (fim == std::string_view::npos) fim = bytes.size();
    std::string_view linha = bytes.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhas.push_back(linha);
    inicio = proximo;
  }
  // A DOS end-of-file mark closes some files.
  if (!linhas.empty() && linhas.back() == "\x1a") linhas.pop_back();
  return linhas;
}

bool Texto(std::string_view bytes) {
  static const std::array<bool, 256> recusado = [] {
    std::array<bool, 256> r{};
    for (int c = 0; c < 32; ++c) r[c] = c != '\r' && c != '\n' && c != 0x1a;
    // Bytes Windows-1252 leaves undefined.
    for (int c : {0x81, 0x8d, 0x8f, 0x90, 0x9d}) r[c] = true;
    return r;
  }();
  // Eight bytes at a time: a word of printable ASCII needs no look at its bytes.
  constexpr uint64_t kUns = 0x0101010101010101, kAltos = 0x8080808080808080;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t palavra;
    std::memcpy(&palavra, bytes.data() + i, 8);
    if (((palavra - 0x20 * kUns) | palavra) & kAltos)
      for (size_t k = i; k < i + 8; ++k)
        if (recusado[static_cast<unsigned char>(bytes[k])]) return false;
  }
  for (; i < bytes.size(); ++i)
    if (recusado[static_cast<unsigned char>(bytes[i])]) return false;
  return true;
}

// A record's fields found in its layout once: its tests' and its cuts' (null for a constant).
struct CamposDoRegistro {
  std::vector<const CampoFixo*> testes, cortes;
};

CamposDoRegistro CamposDe(const RegistroRetorno& r) {
  CamposDoRegistro campos;
  for (const Teste& t : r.testes) campos.testes.push_back(&CampoDoLayout(*r.layout, t.campo));
  for (const Corte& c : r.cortes)
    campos.cortes.push_back(c.campo.empty() ? nullptr : &CampoDoLayout(*r.layout, c.campo));
  return campos;
}

// A field of a line as LerCampo reads it: a view of the line's bytes when they are ASCII, else
// the text converted into `convertido`.
std::string_view Lido(const CampoFixo& campo, std::string_view linha, std::string& convertido) {
  const auto inicio = static_cast<size_t>(campo.inicio - 1);
  if (inicio >= linha.size()) return {};
  const std::string_view texto = linha.substr(inicio, static_cast<size_t>(campo.largura));
  if (IsAscii(texto)) return texto;
  convertido = LerCampo(campo, linha);
  return convertido;
}

// The text of a cut of a line, trimmed: its field, or the piece of it the cut names; a view of
// the line, of the cut's constant or of `convertido`.
std::string_view Cortado(const Corte& c, const CampoFixo* campo, std::string_view linha,
                         std::string& convertido) {
  if (c.campo.empty()) return c.constante;
  std::string_view texto = Lido(*campo, linha, convertido);
  if (c.desde > 0) {
    const size_t desde = static_cast<size_t>(c.desde - 1);
    texto = desde < texto.size() ? texto.substr(desde, static_cast<size_t>(c.largura))
                                 : std::string_view();
  }
  return Apara(texto);
}
std::string Cortado(const Corte& c, const CampoFixo* campo, std::string_view linha) {
  std::string convertido;
  return std::string(Cortado(c, campo, linha, convertido));
}

// What a money or long-date cut of a line holds that is no amount or no date, as the rest of
// the message (empty when it reads). An amount is digits; a blank one is 0 where `brancoZero`
// (CNAB 400), as is one the line does not reach. A long date is blank, all zeros or a calendar
// date.
std::string CampoIlegivel(const Corte& c, const CampoFixo* campo, std::string_view linha,
                          bool brancoZero) {
  // Only amounts and dates are read: the other cuts of a line cost nothing here.
  const bool dinheiro = c.conversao == Conversao::Dinheiro;
  if (c.campo.empty() ||
      (!dinheiro && c.conversao != Conversao::DataLonga && c.conversao != Conversao::DataAnoMesDia))
    return {};
  std::string convertido;
  const std::string_view texto = Cortado(c, campo, linha, convertido);
  const std::string nome(c.campo);
  if (dinheiro) {
    if (texto.empty() && (brancoZero || linha.size() < static_cast<size_t>(campo->inicio)))
      return {};
    if (texto.empty()) return "o campo " + nome + " em branco, que não é um valor.";
    if (texto.size() <= 18 && IsAsciiDigits(texto)) return {};
    return "\"" + std::string(texto) + "\" no campo " + nome + ", que não é um valor.";
  }
  if (texto.find_first_not_of('0') == std::string_view::npos) return {};
  if (!DataRetorno(texto, c.conversao, 0).IsNull()) return {};
  return "\"" + std::string(texto) + "\" no campo " + nome + ", que não é uma data.";
}

bool Casa(const RegistroRetorno& r, const CamposDoRegistro& campos, std::string_view linha) {
  std::string convertido;
  for (size_t i = 0; i < r.testes.size(); ++i)
    if (Apara(Lido(*campos.testes[i], linha, convertido)) != r.testes[i].valor) return false;
  return true;
}

const RegistroRetorno* RegistroDe(const VarianteRetorno& v, Papel papel) {
  for (const RegistroRetorno& r : v.registros)
    if (r.papel == papel) return &r;
  return nullptr;
}

std::string Codigo(double codigo) {
  return FormatFloat("0", codigo);
}

// The parts a file's lines are gone through in, each on a thread of its own: one for every
// 2,048 lines, four at most.
size_t Partes(size_t linhas) {
  constexpr size_t kLinhasPorParte = 2048, kPartesMaximas = 4;
  return std::clamp<size_t>((linhas + kLinhasPorParte - 1) / kLinhasPorParte, 1, kPartesMaximas);
}

// One cut of a line: its text, its value for a column, or its number for a lookup.
struct CorteLido {
  std::string texto;
  Variant valor;
  double numero = 0;
};
// A line's cuts in the order of its record's, or what cutting it raised. A detail's row comes
// with its columns' cuts set (`comColunas`); once the row is taken, `linha` holds the row it
// replaced, to be filled again.
struct LinhaCortada {
  std::vector<CorteLido> cortes;
  std::unique_ptr<LinhaRetorno> linha;
  bool comColunas = false;
  std::exception_ptr falha;
};

// Lines cut on a thread of their own, a block ahead of the reading: cutting touches no
// database, so the connection's thread only matches and writes. Lines are taken in order; a
// block read goes back to be filled again, its rows and texts with it.
class CortesAdiante {
 public:
  using Corta = std::function<void(size_t linha, LinhaCortada& cortada)>;

  CortesAdiante(size_t linhas, Corta corta)
      : linhas_(linhas), corta_(std::move(corta)), trabalho_([this] { Trabalha(); }) {}
  ~CortesAdiante() {
    {
      std::lock_guard trava(mutex_);
      parar_ = true;
    }
    mudou_.notify_all();
    trabalho_.join();
  }
  CortesAdiante(const CortesAdiante&) = delete;
  CortesAdiante& operator=(const CortesAdiante&) = delete;

  // Line `linha`'s cuts, waiting for them; a later call never asks for an earlier line.
  LinhaCortada& Da(size_t linha) {
    const size_t bloco = linha / kBloco;
    while (atual_ != bloco || !temAtual_) {
      std::unique_lock trava(mutex_);
      mudou_.wait(trava, [this] { return !prontos_.empty(); });
      if (temAtual_) lidos_.push_back(std::move(atualBloco_));
      atualBloco_ = std::move(prontos_.front());
      prontos_.pop_front();
      trava.unlock();
      mudou_.notify_all();
      atual_ = temAtual_ ? atual_ + 1 : 0;
      temAtual_ = true;
    }
    return atualBloco_[linha % kBloco];
  }

 private:
  static constexpr size_t kBloco = 512, kBlocosAdiante = 16;

  void Trabalha() {
    for (size_t inicio = 0; inicio < linhas_; inicio += kBloco) {
      std::vector<LinhaCortada> bloco;
      {
        std::lock_guard trava(mutex_);
        if (!lidos_.empty()) {
          bloco = std::move(lidos_.back());
          lidos_.pop_back();
        }
      }
      bloco.resize(std::min(kBloco, linhas_ - inicio));
      for (size_t i = 0; i < bloco.size(); ++i) {
        bloco[i].falha = nullptr;
        bloco[i].comColunas = false;
        try {
          corta_(inicio + i, bloco[i]);
        } catch (...) {
          bloco[i].falha = std::current_exception();
        }
      }
      std::unique_lock trava(mutex_);
      mudou_.wait(trava, [this] { return parar_ || prontos_.size() < kBlocosAdiante; });
      if (parar_) return;
      prontos_.push_back(std::move(bloco));
      trava.unlock();
      mudou_.notify_all();
    }
    // Every line cut: the blocks read are freed here, not by the reading when it ends.
    for (;;) {
      std::unique_lock trava(mutex_);
      mudou_.wait(trava, [this] { return parar_ || !lidos_.empty(); });
      if (parar_) return;
      const auto lidos = std::move(lidos_);
      lidos_.clear();
      trava.unlock();
    }
  }

  const size_t linhas_;
  const Corta corta_;
  std::mutex mutex_;
  std::condition_variable mudou_;
  std::deque<std::vector<LinhaCortada>> prontos_;  // guarded by mutex_
  std::vector<std::vector<LinhaCortada>> lidos_;   // blocks read (guarded by mutex_)
  bool parar_ = false;                             // guarded by mutex_
  // The reader's block (its own thread only).
  std::vector<LinhaCortada> atualBloco_;
  size_t atual_ = 0;
  bool temAtual_ = false;
  std::thread trabalho_;  // last: starts once the rest is built
};

// The state of one import: what lives from line to line, and what one record collects.
class Leitura {
 public:
  Leitura(TInterfaceRetorno& form, const ImportadorRetorno& imp, const VarianteRetorno& v)
      : form_(form), imp_(imp), v_(v) {
    for (const RegistroRetorno& r : v.registros) campos_.push_back(CamposDe(r));
    int mes = 0, dia = 0;
    DecodeDate(form.Conexao().SysDate(), ano_, mes, dia);
    banco_ = static_cast<int>(form.codigo_banco);
  }

  // What each line carries, each part of the file gone through on a thread of its own (no
  // message, no database): it may run while the file is checked.
  void AchaNasLinhas(const std::vector<std::string_view>& linhas) {
    const size_t partes = Partes(linhas.size());
    achados_.assign(partes, {});
    std::vector<std::jthread> threads;
    const auto parte = [&](size_t p) {
      const size_t inicio = linhas.size() * p / partes, fim = linhas.size() * (p + 1) / partes;
      try {
        Acha(std::span(linhas).subspan(inicio, fim - inicio), achados_[p]);
      } catch (...) {
        achados_[p].falha = std::current_exception();
      }
    };
    for (size_t p = 1; p < partes; ++p) threads.emplace_back(parte, p);
    parte(0);
  }

  // The file's account, checked against the return's when the importer asks; false when the
  // user chose not to go on. After AchaNasLinhas, whose parts are joined here in order.
  bool Prepara() {
    std::vector<Achados> achados = std::move(achados_);
    // The keys and nosso números the lines carry, for the titles to be read all at once.
    std::vector<double> chaves;
    std::vector<std::string> nossosNumeros;
    tipos_.clear();
    for (Achados& a : achados) {
      if (a.falha) std::rethrow_exception(a.falha);
      tipos_.insert(tipos_.end(), a.tipos.begin(), a.tipos.end());
      chaves.insert(chaves.end(), a.chaves.begin(), a.chaves.end());
      std::move(a.nossosNumeros.begin(), a.nossosNumeros.end(), std::back_inserter(nossosNumeros));
      if (a.conta) contaArquivo_ = *a.conta;
    }
    form_.ChavesDoArquivo(std::move(chaves));
    form_.NossosNumerosDoArquivo(std::move(nossosNumeros));
    // Without the record, the file's account is 0: any account of the bank.
    if (!imp_.confereContaArquivo) return true;
    const int banco = Banco(imp_.bancoConta);
    form_.BuscaRetornoCobrancaConta(banco, contaArquivo_, seqArquivo_);
    if (seqArquivo_ == form_.SeqConta) return true;
    double chave = 0, original = 0, caucionada = 0;
    form_.LocalizaChaveConta(banco, contaArquivo_, Codigo(contaArquivo_), 0, chave, original,
                             caucionada, 0);
    seqArquivo_ = chave;
    return seqArquivo_ == form_.SeqConta ||
           form_.ExibeMensagem(
               "Conta Corrente Selecionada na Tela diferente de Conta Corrente do Arquivo que "
               "esta: " +
                   Codigo(contaArquivo_) + "! Deseja Continuar?",
               TtipoMensagem::confirmacao);
  }

  // The bank's titles read while the file is checked and cut, when its first lines look matched
  // by nosso número.
  void Adianta(const std::vector<std::string_view>& linhas) const {
    constexpr size_t kAmostra = 64;
    Achados a;
    try {
      Acha(std::span(linhas).first(std::min(linhas.size(), kAmostra)), a);
    } catch (const std::exception&) {
      return;  // Prepara raises it in its place
    }
    form_.AdiantaTitulosDoBanco(a.chaves, a.nossosNumeros);
  }

  // What Prepara finds in a part of the file's lines.
  struct Achados {
    std::vector<const RegistroRetorno*> tipos;  // each line's record
    std::vector<double> chaves;
    std::vector<std::string> nossosNumeros;
    std::optional<double> conta;  // the last account number of the part's lines
    std::exception_ptr falha;
  };
  void Acha(std::span<const std::string_view> linhas, Achados& a) const {
    std::string convertido;
    for (std::string_view linha : linhas) {
      const RegistroRetorno* r = a.tipos.emplace_back(TipoDaLinha(linha));
      if (!r) continue;
      for (const Corte& c : r->cortes)
        if (c.destino == Destino::ContaArquivo) {
          a.conta = NumeroRetorno(Corta(*r, linha, c, convertido));
        } else if (c.destino == Destino::ChaveTitulo) {
          a.chaves.push_back(NumeroRetorno(Corta(*r, linha, c, convertido)));
        } else if (c.destino == Destino::SegundoNossoNumero) {
          a.nossosNumeros.push_back(Corta(*r, linha, c));
        } else if (c.destino == Destino::Coluna && c.coluna == Col::NOSSO_NUMERO) {
          const Variant v = Converte(Corta(*r, linha, c, convertido), c.conversao);
          a.nossosNumeros.push_back(v.IsNullOrEmpty() ? std::string() : v.AsString());
        }
    }
  }

  // The lines Prepara went through: matched on a thread of their own while this one writes
  // their rows; after a row that could not be written, again here.
  void Le(const std::vector<std::string_view>& linhas) {
    if (form_.LeEmParalelo([&] { LeLinhas(linhas); })) return;
    detalhes_ = 0;
    LeLinhas(linhas);
  }

 private:
  void LeLinhas(const std::vector<std::string_view>& linhas) {
    CortesAdiante adiante(linhas.size(), [this, &linhas](size_t i, LinhaCortada& lida) {
      CortaLinha(tipos_[i], linhas[i], lida);
    });
    for (size_t i = 0; i < linhas.size() && !form_.LeituraInterrompida(); ++i) {
      form_.Avanca(i + 1, linhas.size());
      const std::string_view linha = linhas[i];
      const RegistroRetorno* r = tipos_[i];
      if (!r) continue;
      if (r->papel == Papel::Detalhe) ++detalhes_;
      const double numero = imp_.linhaPorContagem ? detalhes_ : static_cast<double>(i + 1);
      try {
        switch (r->papel) {
          case Papel::Cabecalho:
            Cabecalho(*r, linha);
            break;
          case Papel::Detalhe:
            Detalhe(*r, adiante.Da(i));
            break;
          case Papel::Complemento:
            Complemento(*r, adiante.Da(i), numero);
            break;
          case Papel::Arquivo:
          case Papel::Trailer:
            break;
        }
      } catch (const std::exception& e) {
        form_.Cancel();
        if (r->papel == Papel::Detalhe) form_.EsqueceUltima();
        form_.RegistraErro(numero, e.what());
      }
    }
  }

  int Banco(int codigo) const { return codigo ? codigo : banco_; }

  const CamposDoRegistro& Campos(const RegistroRetorno& r) const {
    return campos_[static_cast<size_t>(&r - v_.registros.data())];
  }

  const RegistroRetorno* TipoDaLinha(std::string_view linha) const {
    for (const RegistroRetorno& r : v_.registros)
      if (Casa(r, Campos(r), linha)) return &r;
    return nullptr;
  }

  // The whole field of a cut.
  std::string Campo(const RegistroRetorno& r, std::string_view linha, const Corte& c) const {
    return LerCampo(*Campos(r).cortes[static_cast<size_t>(&c - r.cortes.data())], linha);
  }

  std::string Corta(const RegistroRetorno& r, std::string_view linha, const Corte& c) const {
    return Cortado(c, Campos(r).cortes[static_cast<size_t>(&c - r.cortes.data())], linha);
  }
  // The same as a view (see Cortado).
  std::string_view Corta(const RegistroRetorno& r, std::string_view linha, const Corte& c,
                         std::string& convertido) const {
    return Cortado(c, Campos(r).cortes[static_cast<size_t>(&c - r.cortes.data())], linha,
                   convertido);
  }

  Variant Converte(std::string_view texto, Conversao conversao) const {
    switch (conversao) {
      case Conversao::Texto:
        return Variant(std::string(texto));
      case Conversao::Numero:
        return Variant(NumeroRetorno(texto));
      case Conversao::NumeroTexto:
        return Variant(Codigo(NumeroRetorno(texto)));
      case Conversao::Dinheiro:
        return Variant(NumeroRetorno(texto) / 100);
      case Conversao::DataCurta:
      case Conversao::DataLonga:
      case Conversao::DataAnoMesDia:
        return DataRetorno(texto, conversao, ano_);
    }
    return Variant::Null();
  }

  void Cabecalho(const RegistroRetorno& r, std::string_view linha) {
    for (const Corte& c : r.cortes) {
      if (c.destino != Destino::CreditoCabecalho) continue;
      creditoCabecalho_ = Corta(r, linha, c);
      conversaoCabecalho_ = c.conversao;
    }
  }

  // A detail's or a complement's cuts (on the cutting thread): the texts, the columns' values
  // and the numbers of the lookup inputs. A detail's columns go into its new row.
  void CortaLinha(const RegistroRetorno* r, std::string_view linha, LinhaCortada& lida) const {
    if (!r || (r->papel != Papel::Detalhe && r->papel != Papel::Complemento)) return;
    lida.cortes.resize(r->cortes.size());
    LinhaRetorno* nova = nullptr;
    if (r->papel == Papel::Detalhe) {
      if (!lida.linha) lida.linha = std::make_unique<LinhaRetorno>();
      nova = lida.linha.get();
      form_.NovaLinha(*nova);
    }
    std::string convertido;
    for (size_t k = 0; k < r->cortes.size(); ++k) {
      const Corte& c = r->cortes[k];
      CorteLido& corte = lida.cortes[k];
      switch (c.destino) {
        case Destino::Coluna:
        case Destino::SomaColuna:
          corte.valor = Converte(Corta(*r, linha, c, convertido), c.conversao);
          if (nova) PoeColuna(*nova, c, corte.valor);
          break;
        case Destino::ChaveTitulo:
        case Destino::ChaveConta:
        case Destino::NumeroConta:
        case Destino::IdentificadorTitulo:
          corte.numero = NumeroRetorno(Corta(*r, linha, c, convertido));
          break;
        case Destino::Motivos:
          // Flags are counted from the field's first column.
          corte.texto = imp_.formaMotivos.largura == 0 ? Campo(*r, linha, c) : Corta(*r, linha, c);
          break;
        case Destino::Identificacao:
        case Destino::TextoCredito:
        case Destino::TextoOcorrencia:
        case Destino::SegundoNossoNumero:
          corte.texto = Corta(*r, linha, c);
          break;
        case Destino::CreditoCabecalho:
        case Destino::BancoArquivo:
        case Destino::ContaArquivo:
          break;
      }
    }
    lida.comColunas = nova != nullptr;
  }

  // A column's cut into the row: its value, or added to the column's.
  static void PoeColuna(LinhaRetorno& l, const Corte& c, Variant& valor) {
    if (c.destino == Destino::Coluna)
      l[c.coluna] = std::move(valor);
    else
      l[c.coluna] = Variant(l.Numero(c.coluna) + valor.AsFloat());
  }

  // The values of the cuts into the row (unless its row came with them) and into the record's
  // lookup inputs.
  void Aplica(const RegistroRetorno& r, LinhaCortada& lida) {
    if (lida.falha) std::rethrow_exception(lida.falha);
    LinhaRetorno& l = form_.Atual();
    for (size_t k = 0; k < r.cortes.size(); ++k) {
      const Corte& c = r.cortes[k];
      CorteLido& corte = lida.cortes[k];
      switch (c.destino) {
        case Destino::Coluna:
        case Destino::SomaColuna:
          if (!lida.comColunas) PoeColuna(l, c, corte.valor);
          break;
        case Destino::ChaveTitulo:
          chaveTitulo_ = corte.numero;
          break;
        case Destino::ChaveConta:
          chaveConta_ = corte.numero;
          break;
        case Destino::NumeroConta:
          numeroConta_ = corte.numero;
          break;
        case Destino::Identificacao:
          identificacao_ = std::move(corte.texto);
          break;
        case Destino::TextoCredito:
          textoCredito_ = std::move(corte.texto);
          conversaoCredito_ = c.conversao;
          break;
        case Destino::TextoOcorrencia:
          textoOcorrencia_ = std::move(corte.texto);
          break;
        case Destino::Motivos:
          motivos_ = std::move(corte.texto);
          break;
        case Destino::SegundoNossoNumero:
          segundoNossoNumero_ = std::move(corte.texto);
          segundoNaColuna_ = c.coluna == Col::NOSSO_NUMERO;
          break;
        case Destino::IdentificadorTitulo:
          identificador_ = corte.numero;
          break;
        case Destino::CreditoCabecalho:
        case Destino::BancoArquivo:
        case Destino::ContaArquivo:
          break;
      }
    }
  }

  void Detalhe(const RegistroRetorno& r, LinhaCortada& linha) {
    form_.EsqueceUltima();
    LinhaRetorno& l = linha.comColunas ? form_.Append(linha.linha) : form_.Append();
    chaveTitulo_ = chaveConta_ = chaveOriginal_ = identificador_ = 0;
    numeroConta_ = contaArquivo_;
    // The pledge flag is the account's of this record, never an earlier record's.
    caucionada_ = 0;
    identificacao_.clear();
    textoCredito_.clear();
    textoOcorrencia_.clear();
    motivos_.clear();
    segundoNossoNumero_.clear();
    Aplica(r, linha);
    const int bancoTitulo = Banco(imp_.bancoTitulo);
    titulo_ = identificador_ > 0 ? form_.LocalizaTituloFactoring(bancoTitulo, identificador_) : 0;
    if (titulo_ == 0)
      titulo_ = form_.LocalizaSequencialTitulo(
          bancoTitulo, chaveTitulo_, imp_.tituloPelaChave ? "" : l.Texto(Col::NOSSO_NUMERO),
          seqArquivo_);
    if (titulo_ == 0 && !segundoNossoNumero_.empty()) {
      if (segundoNaColuna_) l[Col::NOSSO_NUMERO] = Variant(segundoNossoNumero_);
      titulo_ = form_.LocalizaSequencialTitulo(bancoTitulo, 0, segundoNossoNumero_, seqArquivo_);
    }
    if (!imp_.semConta) {
      const double carteira = imp_.carteiraNaConta ? l.Numero(Col::CARTEIRA_BANCO) : 0;
      form_.LocalizaChaveConta(Banco(imp_.bancoConta), numeroConta_, identificacao_, titulo_,
                               chaveConta_, chaveOriginal_, caucionada_, carteira);
      l[Col::SEQUENCIAL_CONTA_CORRENTE] = Variant(chaveConta_);
      l[Col::SEQUENCIAL_CONTA_ORIGINAL] = Variant(chaveOriginal_);
    }
    Conclui(r, detalhes_);
  }

  void Complemento(const RegistroRetorno& r, LinhaCortada& linha, double numero) {
    // A segment whose opening segment is missing or was refused completes no row.
    if (!form_.Edit()) {
      if (detalhes_ == 0) throw Exception("Segmento U sem segmento T anterior: linha ignorada.");
      return;
    }
    textoCredito_.clear();
    Aplica(r, linha);
    Conclui(r, numero);
  }

  // The credit date, the motives, the line number, the title's data and the flags; then post.
  void Conclui(const RegistroRetorno& r, double numero) {
    LinhaRetorno& l = form_.Atual();
    if (HaCredito(r)) Credito(l);
    Poe(l[Col::MOTIVO_REJEICAO],
        Motivos(static_cast<int>(l.Numero(Col::CODIGO_OCORRENCIA)), motivos_));
    if (imp_.linhaPorContagem) Poe(l[Col::LINHA], numero);
    form_.PreencheDoTitulo(titulo_, chaveConta_, chaveOriginal_);
    Poe(l[Col::EXECUTA_RET_INSTRUCAO], 1);
    const int ocorrencia = static_cast<int>(l.Numero(Col::CODIGO_OCORRENCIA));
    bool liquida = std::find(r.liquida.begin(), r.liquida.end(), ocorrencia) != r.liquida.end();
    if (r.consultaLiquidacao)
      liquida = form_.BuscaInstrucaoBancoLiquida(ocorrencia, Banco(imp_.bancoLiquida)) > 0;
    if (liquida) Poe(l[Col::EXECUTA_MOV_BANCARIO], 1);
    form_.Post();
    const ErroInstrucao* erro = imp_.erroInstrucao;
    if (erro && ocorrencia == erro->ocorrencia &&
        l.Texto(Col::MOTIVO_REJEICAO).starts_with(erro->motivo))
      form_.RegistraErro(l.Numero(Col::LINHA), std::string(erro->mensagem), false);
  }

  // TextoMotivos of an occurrence and a motive field, worked out once per import: a file
  // repeats a few of them on every line, most often the line before's.
  const std::string& Motivos(int ocorrencia, const std::string& campo) {
    if (ultimoMotivo_ && ocorrencia == ocorrenciaMotivo_ && campo == campoMotivo_)
      return *ultimoMotivo_;
    std::string chave = std::to_string(ocorrencia);
    chave += '\x1f';
    chave += campo;
    auto it = motivosLidos_.find(chave);
    if (it == motivosLidos_.end())
      it = motivosLidos_.emplace(std::move(chave), TextoMotivos(imp_, ocorrencia, campo)).first;
    ocorrenciaMotivo_ = ocorrencia;
    campoMotivo_ = campo;
    ultimoMotivo_ = &it->second;
    return it->second;
  }

  static bool HaCredito(const RegistroRetorno& r) {
    for (const Corte& c : r.cortes)
      if (c.destino == Destino::TextoCredito) return true;
    return false;
  }

  void Credito(LinhaRetorno& l) {
    if (imp_.credito == RegraCredito::SoOcorrencias) {
      const std::span<const int> so = imp_.ocorrenciasCredito;
      const int ocorrencia = static_cast<int>(l.Numero(Col::CODIGO_OCORRENCIA));
      l[Col::DATA_CREDITO] = std::find(so.begin(), so.end(), ocorrencia) != so.end()
                                 ? DataRetorno(textoOcorrencia_, conversaoCredito_, ano_)
                                 : Variant::Null();
      return;
    }
    const bool caucionada = caucionada_ == 1;
    if (imp_.credito != RegraCredito::CaucionadaMovimento) {
      const bool zeros =
          imp_.credito == RegraCredito::CaucionadaOcorrenciaSemZeros && textoCredito_ == "000000";
      std::string texto = caucionada || zeros ? textoOcorrencia_ : textoCredito_;
      Conversao conversao = conversaoCredito_;
      if (texto.empty() && !creditoCabecalho_.empty()) {
        texto = creditoCabecalho_;
        conversao = conversaoCabecalho_;
      }
      l[Col::DATA_CREDITO] = DataRetorno(texto, conversao, ano_);
      return;
    }
    l[Col::DATA_CREDITO] = DataRetorno(textoCredito_, conversaoCredito_, ano_);
    if (!caucionada) return;
    if (!l[Col::DATA_MOVIMENTO].IsNullOrEmpty()) {
      l[Col::DATA_CREDITO] = l[Col::DATA_MOVIMENTO];
    } else if (!creditoCabecalho_.empty() &&
               creditoCabecalho_.find_first_not_of('0') != std::string::npos) {
      const Variant cabecalho = DataRetorno(creditoCabecalho_, conversaoCabecalho_, ano_);
      if (!cabecalho.IsNull()) l[Col::DATA_CREDITO] = cabecalho;
    }
  }

  TInterfaceRetorno& form_;
  const ImportadorRetorno& imp_;
  const VarianteRetorno& v_;
  std::vector<CamposDoRegistro> campos_;       // those of each of v_'s records
  std::vector<const RegistroRetorno*> tipos_;  // each line's record, as Prepara found it
  std::vector<Achados> achados_;               // AchaNasLinhas's, for Prepara
  int ano_ = 0, banco_ = 0;
  double detalhes_ = 0;
  std::string creditoCabecalho_;
  Conversao conversaoCabecalho_ = Conversao::DataCurta;
  Conversao conversaoCredito_ = Conversao::DataCurta;
  // The record's values (those of a T segment stay for its U segment).
  double chaveTitulo_ = 0, chaveConta_ = 0, numeroConta_ = 0, chaveOriginal_ = 0;
  double caucionada_ = 0, titulo_ = 0, identificador_ = 0;
  std::string identificacao_, textoCredito_, textoOcorrencia_, motivos_, segundoNossoNumero_;
  bool segundoNaColuna_ = false;
  std::unordered_map<std::string, std::string> motivosLidos_;  // see Motivos
  // The last one Motivos gave, and what it was asked.
  const std::string* ultimoMotivo_ = nullptr;
  int ocorrenciaMotivo_ = 0;
  std::string campoMotivo_;
  // The file's account number and its key (ContaArquivo).
  double contaArquivo_ = 0, seqArquivo_ = 0;
};

const VarianteRetorno* VarianteDe(const ImportadorRetorno& imp, int item, int banco) {
  for (const VarianteRetorno& v : imp.variantes)
    if (v.item == item && v.banco == banco) return &v;
  for (const VarianteRetorno& v : imp.variantes)
    if (v.item == item && v.banco == 0) return &v;
  return nullptr;
}

std::string Substitui(std::string texto, std::string_view marca, const std::string& valor) {
  const size_t p = texto.find(marca);
  if (p != std::string::npos) texto.replace(p, marca.size(), valor);
  return texto;
}

// A count or an amount of a CNAB 240 trailer: nullopt when the bank left it blank or zero
// (not informed); -1 when it holds other than digits.
std::optional<int64_t> Informado(std::string_view linha, size_t inicio, size_t largura) {
  const std::string_view campo = linha.size() >= inicio - 1 + largura
                                     ? linha.substr(inicio - 1, largura)
                                     : linha.substr(std::min(linha.size(), inicio - 1));
  const std::string_view t = Apara(campo);
  if (t.find_first_not_of('0') == std::string_view::npos) return std::nullopt;
  if (!IsAsciiDigits(t) || t.size() > 18) return -1;
  int64_t valor = 0;
  for (char c : t) valor = valor * 10 + (c - '0');
  return valor;
}

std::string Reais(int64_t centavos) {
  return FormatFloat("#,##0.00", static_cast<double>(centavos) / 100);
}

// The segments and trailers of a CNAB 240 return (record type in column 8, segment in 14): each
// T segment completed by its U before the next T or the lot's end, and each count and total a
// lot or the file trailer informs equal to the file's (a lot's records with its header and
// trailer; its titles and their values, columns 82-96 of T, against the sum of the four
// portfolios of 24-115; the file's lots and records).
std::string VerificaLotes240(const std::vector<std::string_view>& linhas) {
  const auto linha = [](size_t i) { return "A linha " + std::to_string(i + 1) + " do arquivo"; };
  size_t semU = 0;  // 1 + the line of the T segment still waiting for its U
  int64_t registros = 0, lotes = 0, doLote = 0, titulos = 0, valor = 0;
  const auto fechaT = [&]() -> std::string {
    if (semU == 0) return {};
    return linha(semU - 1) + " é um segmento T sem o segmento U que o completa.";
  };
  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string_view l = linhas[i];
    if (l.empty()) continue;
    ++registros;
    const char tipo = l.size() > 7 ? l[7] : ' ';
    const char segmento = l.size() > 13 ? l[13] : ' ';
    if (tipo == '3' && segmento == 'U') semU = 0;
    if ((tipo == '3' && segmento == 'T') || tipo == '5' || tipo == '9' || tipo == '1')
      if (std::string erro = fechaT(); !erro.empty()) return erro;
    switch (tipo) {
      case '1':
        ++lotes;
        doLote = 1;
        titulos = valor = 0;
        break;
      case '3':
        ++doLote;
        if (segmento == 'T') {
          semU = i + 1;
          ++titulos;
          const std::optional<int64_t> nominal = Informado(l, 82, 15);
          if (nominal && *nominal < 0)
            return linha(i) + " tem \"" + std::string(Apara(l.substr(81, 15))) +
                   "\" no valor do título (posições 82 a 96), que não é um valor.";
          valor += nominal.value_or(0);
        }
        break;
      case '5': {
        ++doLote;
        const std::optional<int64_t> informados = Informado(l, 18, 6);
        if (informados && *informados != doLote)
          return linha(i) + " (trailer de lote) informa " +
                 (*informados < 0 ? std::string("um número ilegível de")
                                  : std::to_string(*informados)) +
                 " registros; o lote tem " + std::to_string(doLote) + ".";
        bool totais = false;
        int64_t quantidade = 0, soma = 0;
        for (const auto& [q, v] :
             {std::pair<size_t, size_t>{24, 30}, {47, 53}, {70, 76}, {93, 99}}) {
          const std::optional<int64_t> nq = Informado(l, q, 6), nv = Informado(l, v, 17);
          if ((nq && *nq < 0) || (nv && *nv < 0))
            return linha(i) + " (trailer de lote) tem totais que não são números (posições " +
                   std::to_string(q) + " a " + std::to_string(v + 16) + ").";
          totais = totais || nq || nv;
          quantidade += nq.value_or(0);
          soma += nv.value_or(0);
        }
        if (totais && (quantidade != titulos || soma != valor))
          return linha(i) + " (trailer de lote) informa " + std::to_string(quantidade) +
                 " título(s) somando R$ " + Reais(soma) + "; o lote tem " +
                 std::to_string(titulos) + " somando R$ " + Reais(valor) + ".";
        doLote = 0;
        break;
      }
      case '9': {
        const std::optional<int64_t> nLotes = Informado(l, 18, 6), nRegistros = Informado(l, 24, 6);
        if (nLotes && *nLotes != lotes)
          return linha(i) + " (trailer de arquivo) informa " + std::to_string(*nLotes) +
                 " lote(s); o arquivo tem " + std::to_string(lotes) + ".";
        if (nRegistros && *nRegistros != registros)
          return linha(i) + " (trailer de arquivo) informa " + std::to_string(*nRegistros) +
                 " registros; o arquivo tem " + std::to_string(registros) + ".";
        break;
      }
      default:
        break;
    }
  }
  return fechaT();
}

}  // namespace

double NumeroRetorno(std::string_view texto) {
  const std::string_view t = Apara(texto);
  if (t.size() <= 18 && IsAsciiDigits(t)) {
    double valor = 0;
    for (char c : t) valor = valor * 10 + (c - '0');
    return valor;
  }
  double lido = 0;
  return TryStrToFloat(t, lido) && std::isfinite(lido) ? lido : 0;
}

Variant DataRetorno(std::string_view texto, Conversao conversao, int anoAtual) {
  const std::string_view t = Apara(texto);
  const size_t largura = conversao == Conversao::DataCurta ? 6 : 8;
  if (t.size() != largura || t.find_first_not_of("0123456789") != std::string_view::npos)
    return Variant::Null();
  if (t.find_first_not_of('0') == std::string_view::npos) return Variant::Null();
  const auto n = [&](size_t p, size_t w) {
    int v = 0;
    for (size_t i = p; i < p + w; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  const bool anoPrimeiro = conversao == Conversao::DataAnoMesDia;
  int ano = anoPrimeiro ? n(0, 4) : n(4, largura - 4);
  if (largura == 6) {
    const int inicio = anoAtual - 50;
    ano += inicio - inicio % 100;
    if (ano < inicio) ano += 100;
  }
  TDateTime data;
  if (!TryEncodeDate(ano, n(anoPrimeiro ? 4 : 2, 2), n(anoPrimeiro ? 6 : 0, 2), data))
    return Variant::Null();
  return Variant(data);
}

std::string TextoMotivos(const ImportadorRetorno& imp, int ocorrencia, std::string_view campo) {
  const std::span<const int> so = imp.ocorrenciasMotivo;
  if (!so.empty() && std::find(so.begin(), so.end(), ocorrencia) == so.end()) return {};
  const FormaMotivos& f = imp.formaMotivos;
  std::string texto;
  TabelaMotivos tabela = imp.motivos;
  const auto junta = [&](std::string_view codigo) {
    if (codigo.empty()) return;
    const std::string_view achado = TextoMotivo(tabela, ocorrencia, codigo);
    if (f.juncao == Juncao::ComTexto && achado.empty()) return;
    if (!texto.empty()) texto += ", ";
    texto += achado;
  };
  if (f.largura == 0) {
    for (size_t i = 0; i < campo.size() && i < 99; ++i)
      if (campo[i] == '1')
        junta(std::string(1, static_cast<char>('0' + (i + 1) / 10)) +
              static_cast<char>('0' + (i + 1) % 10));
    return texto;
  }
  const std::pair<int, TabelaMotivos> leituras[] = {{f.largura, imp.motivos},
                                                    {f.segundaLargura, f.segundaTabela}};
  for (const auto& [largura, textos] : leituras) {
    if (largura <= 0) continue;
    tabela = textos;
    const size_t passo = static_cast<size_t>(largura);
    for (std::string_view resto = Apara(campo); !resto.empty();) {
      const std::string_view peca = resto.substr(0, passo);
      resto.remove_prefix(peca.size());
      junta(Apara(peca.substr(std::min(peca.size(), static_cast<size_t>(f.desde - 1)))));
    }
  }
  return texto;
}

std::string VerificaArquivoRetorno(std::string_view bytes,
                                   const std::vector<std::string_view>& linhas,
                                   const VarianteRetorno& variante, int banco) {
  if (bytes.empty()) return "O arquivo de retorno está vazio.";
  if (!Texto(bytes))
    return "O arquivo escolhido não é um arquivo de retorno em texto: contém caracteres de "
           "controle.";
  if (const auto i = LinhaAlemDaLargura(linhas, static_cast<size_t>(variante.largura)))
    return "A linha " + std::to_string(*i + 1) + " do arquivo tem " +
           std::to_string(linhas[*i].size()) + " posições; o layout do retorno tem " +
           std::to_string(variante.largura) + ".";
  size_t ultima = 0;
  for (size_t i = 0; i < linhas.size(); ++i)
    if (!linhas[i].empty()) ultima = i;
  std::vector<CamposDoRegistro> campos;
  for (const RegistroRetorno& r : variante.registros) campos.push_back(CamposDe(r));
  const auto registro = [&](std::string_view linha) {
    for (size_t k = 0; k < campos.size(); ++k)
      if (Casa(variante.registros[k], campos[k], linha)) return true;
    return false;
  };
  if (std::none_of(linhas.begin(), linhas.end(), registro))
    return "O arquivo não tem nenhum registro do layout do retorno.";
  const RegistroRetorno& primeiro = variante.registros.front();
  const bool cabecalho = Casa(primeiro, campos.front(), linhas.front());
  if (!cabecalho && !primeiro.opcional)
    return "O arquivo não começa pelo registro header do layout do retorno.";
  for (const Corte& c : primeiro.cortes) {
    if (!cabecalho || c.destino != Destino::BancoArquivo) continue;
    const double doArquivo = NumeroRetorno(LerCampo(*primeiro.layout, linhas.front(), c.campo));
    if (doArquivo != banco)
      return "O arquivo é do banco " + Codigo(doArquivo) + "; este retorno é do banco " +
             Codigo(banco) + ".";
  }
  const RegistroRetorno* trailer = RegistroDe(variante, Papel::Trailer);
  if (trailer && !trailer->opcional && !Casa(*trailer, CamposDe(*trailer), linhas[ultima]))
    return "O arquivo está incompleto: falta o registro trailer no fim.";
  // An amount or a date the bank wrote that reads as none would be taken as 0,00 or no date.
  // Each part of the file is gone through on a thread of its own; the first line's problem is
  // the one told.
  const bool cnab240 = RegistroDe(variante, Papel::Complemento) != nullptr;
  const auto ilegivel = [&](size_t inicio, size_t fim) -> std::string {
    for (size_t i = inicio; i < fim; ++i)
      for (size_t k = 0; k < campos.size(); ++k) {
        const RegistroRetorno& r = variante.registros[k];
        if (!Casa(r, campos[k], linhas[i])) continue;
        for (size_t c = 0; c < r.cortes.size(); ++c)
          if (std::string erro =
                  CampoIlegivel(r.cortes[c], campos[k].cortes[c], linhas[i], !cnab240);
              !erro.empty())
            return "A linha " + std::to_string(i + 1) + " do arquivo tem " + erro;
        break;
      }
    return {};
  };
  const size_t partes = Partes(linhas.size());
  std::vector<std::string> problemas(partes);
  std::vector<std::exception_ptr> falhas(partes);
  {
    std::vector<std::jthread> threads;
    const auto parte = [&](size_t p) {
      try {
        problemas[p] = ilegivel(linhas.size() * p / partes, linhas.size() * (p + 1) / partes);
      } catch (...) {
        falhas[p] = std::current_exception();
      }
    };
    for (size_t p = 1; p < partes; ++p) threads.emplace_back(parte, p);
    parte(0);
  }
  for (size_t p = 0; p < partes; ++p) {
    if (falhas[p]) std::rethrow_exception(falhas[p]);
    if (!problemas[p].empty()) return problemas[p];
  }
  return cnab240 ? VerificaLotes240(linhas) : std::string();
}

void ImportaRetorno(TInterfaceRetorno& form, const ImportadorRetorno& imp) {
  const int banco = static_cast<int>(form.codigo_banco);
  const int bancoArquivo = imp.bancoArquivo ? imp.bancoArquivo : banco;
  const std::string nomeBanco(form.Retorno().NOME_BANCO);
  const std::string nome = !imp.nomeArquivo.empty() ? std::string(imp.nomeArquivo)
                           : imp.nomePorCodigo      ? "Banco " + Codigo(banco)
                                                    : nomeBanco;
  if (!form.NomeArquivoPadraoBanco(bancoArquivo, form.ArquivoImportado)) {
    form.ExibeMensagem(
        !imp.mensagemArquivo.empty()
            ? std::string(imp.mensagemArquivo)
            : "Nome do arquivo fora do padrão para o " + nome +
                  ".\rVerifique os prefixos e extensões de retorno, cadastrados no Banco.",
        TtipoMensagem::alerta);
    Abort();
  }
  const VarianteRetorno* variante = VarianteDe(imp, form.rgLayout, banco);
  if (!variante) {
    if (form.rgLayout == 0 && !imp.mensagemLayout.empty())
      form.ExibeMensagem(Substitui(std::string(imp.mensagemLayout), "{banco}", nomeBanco),
                         TtipoMensagem::alerta);
    return;
  }
  // The command's text stays where it is: the command may still be taking its digest.
  std::string lido;
  if (!form.TextoArquivo) {
    try {
      lido = TextoDoRetorno(ReadFileBytes(form.ArquivoImportado));
    } catch (const std::exception& e) {
      form.ExibeMensagem(
          "Não foi possível ler o arquivo " + form.ArquivoImportado + ": " + e.what(),
          TtipoMensagem::erro);
      Abort();
    }
  }
  const std::string_view bytes = form.TextoArquivo ? *form.TextoArquivo : lido;
  const std::vector<std::string_view> linhas = Linhas(bytes);
  Leitura leitura(form, imp, *variante);
  leitura.Adianta(linhas);
  std::future<void> achados =
      std::async(std::launch::async, [&] { leitura.AchaNasLinhas(linhas); });
  const std::string problema = VerificaArquivoRetorno(bytes, linhas, *variante, bancoArquivo);
  achados.wait();
  if (!problema.empty()) {
    form.ExibeMensagem(problema + "\rNada foi alterado no retorno.", TtipoMensagem::alerta);
    Abort();
  }
  achados.get();
  if (!leitura.Prepara()) return;
  form.ComecaGravacao();
  leitura.Le(linhas);
}

void ImportaRetornoPorNome(TInterfaceRetorno& form, std::string_view exportacao) {
  const ImportadorRetorno* imp = ImportadorPorNome(exportacao);
  if (!imp) throw ErroCarregandoDll();
  ImportaRetorno(form, *imp);
}

}  // namespace kapro
