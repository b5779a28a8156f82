#include "core/registro_fixo.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/encoding.h"
#include "core/nao_converte.h"

namespace kapro {

namespace {

constexpr uint64_t kUns = 0x0101010101010101ULL;
constexpr uint64_t kAltos = 0x80 * kUns;

std::string Prefixo(std::string_view titulo) {
  return titulo.empty() ? std::string() : "Título " + std::string(titulo) + ": ";
}

// A byte of a Windows-1252 text that the code page does not print: C0 controls and DEL.
bool Controle(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

template <class Palavra>
Palavra Le(const char* p) {
  Palavra w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether `teste` holds for the words that cover the bytes of `texto`, eight at a time and the
// rest by overlapping reads repeated into a word: no loop over single bytes.
template <class Teste>
bool Palavras(std::string_view texto, Teste teste) {
  const char* p = texto.data();
  const size_t n = texto.size();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (!teste(Le<uint64_t>(p + i))) return false;
    }
    return teste(Le<uint64_t>(p + n - 8));
  }
  uint64_t w;
  if (n >= 4) {
    w = Le<uint32_t>(p) | static_cast<uint64_t>(Le<uint32_t>(p + n - 4)) << 32;
  } else if (n >= 2) {
    const uint64_t metade = Le<uint16_t>(p) | static_cast<uint64_t>(Le<uint16_t>(p + n - 2)) << 16;
    w = metade | metade << 32;
  } else if (n == 1) {
    w = static_cast<unsigned char>(*p) * kUns;
  } else {
    return true;
  }
  return teste(w);
}

// The high bits of a word that tell a byte below 0x20 or equal to 0x7F (zero after the xor);
// exact as to whether there is one.
uint64_t Controles(uint64_t x) {
  const uint64_t del = x ^ (0x7F * kUns);
  return (((x - 0x20 * kUns) & ~x) | ((del - kUns) & ~del)) & kAltos;
}

// Sixteen bytes compared at once (the machine's vector registers where it has them).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The bytes of sixteen below 0x20 or equal to 0x7F, as bytes of all ones.
Bytes16 Controles16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return reinterpret_cast<Bytes16>((v < 0x20) | (v == 0x7F));
}

// Whether a text holds a byte Controle refuses: records are clean but for a fault, so long
// texts are read whole, without a branch per block.
bool TemControle(std::string_view texto) {
  const size_t n = texto.size();
  if (n < 8) return !Palavras(texto, [](uint64_t x) { return Controles(x) == 0; });
  if (n < 16) {
    return (Controles(Le<uint64_t>(texto.data())) |
            Controles(Le<uint64_t>(texto.data() + n - 8))) != 0;
  }
  Bytes16 fora = Controles16(texto.data() + n - 16);
  for (size_t i = 0; i + 16 < n; i += 16) fora |= Controles16(texto.data() + i);
  uint64_t metades[2];
  std::memcpy(metades, &fora, sizeof metades);
  return (metades[0] | metades[1]) != 0;
}

// Whether every byte of a text is printable ASCII (0x20 to 0x7E): such a value needs neither
// converting nor a search for control characters.
bool Imprimivel(std::string_view texto) {
  return Palavras(texto, [](uint64_t x) {
    // A high bit, a byte that reaches 0x80 with 1 added (0x7F), or one below 0x20.
    return ((x | (x + kUns) | ~((x | kAltos) - 0x20 * kUns)) & kAltos) == 0;
  });
}

// Whether every byte is a digit: each is 0x3N, and stays so with 6 added (N at most 9).
bool Digitos(std::string_view texto) {
  return Palavras(texto, [](uint64_t x) {
    return (x & (0xF0 * kUns)) == 0x30 * kUns && ((x + 0x06 * kUns) & (0xF0 * kUns)) == 0x30 * kUns;
  });
}

std::string Recusa(std::string_view titulo, const CampoFixo& c, std::string_view valor) {
  return Prefixo(titulo) + "Valor \"" + std::string(valor) + "\" não cabe no campo " +
         std::string(c.nome) + " (" + std::to_string(c.largura) + " posições)";
}

// Copies and fills of the few bytes of a field, by overlapping words instead of a call.
template <class Palavra>
void CopiaPalavra(char* destino, const char* origem) {
  Palavra p;
  std::memcpy(&p, origem, sizeof p);
  std::memcpy(destino, &p, sizeof p);
}
[[gnu::always_inline]] inline void Copia(char* destino, const char* origem, size_t n) {
  if (n > 32) {
    std::memcpy(destino, origem, n);
  } else if (n >= 16) {
    CopiaPalavra<uint64_t>(destino, origem);
    CopiaPalavra<uint64_t>(destino + 8, origem + 8);
    CopiaPalavra<uint64_t>(destino + n - 16, origem + n - 16);
    CopiaPalavra<uint64_t>(destino + n - 8, origem + n - 8);
  } else if (n >= 8) {
    CopiaPalavra<uint64_t>(destino, origem);
    CopiaPalavra<uint64_t>(destino + n - 8, origem + n - 8);
  } else if (n >= 4) {
    CopiaPalavra<uint32_t>(destino, origem);
    CopiaPalavra<uint32_t>(destino + n - 4, origem + n - 4);
  } else if (n >= 2) {
    CopiaPalavra<uint16_t>(destino, origem);
    CopiaPalavra<uint16_t>(destino + n - 2, origem + n - 2);
  } else if (n == 1) {
    *destino = *origem;
  }
}

// The blanks that fill a field after its text: none, often, for codes of one character.
[[gnu::always_inline]] inline void Brancos(char* destino, size_t n) {
  if (n != 0) PreencheBytes(destino, ' ', n);
}

// Text copied to `destino`, each character the code page does not print made a blank, so a
// line break or a tab inside a name or an address can never split or shift a record.
// `imprimivel`: the text is known to hold none.
void CopiaTexto(char* destino, std::string_view valor, bool imprimivel) {
  Copia(destino, valor.data(), valor.size());
  if (!imprimivel && TemControle(valor)) {
    std::replace_if(destino, destino + valor.size(), Controle, ' ');
  }
}

// The value (Windows-1252) of a field of a value kind written at its place, at its width;
// false when the field refuses it. `imprimivel`: the value is known to be printable ASCII.
[[gnu::always_inline]] inline bool EscreveValor(char* destino, const CampoFixo& c,
                                                std::string_view valor, bool imprimivel) {
  const auto largura = static_cast<size_t>(c.largura);
  switch (c.tipo) {
    case TipoCampo::Numero:
    case TipoCampo::NumeroEsquerda:
    case TipoCampo::NumeroCortado: {
      if (!Digitos(valor) || (valor.size() > largura && c.tipo != TipoCampo::NumeroCortado)) {
        return false;
      }
      if (valor.size() > largura) valor.remove_prefix(valor.size() - largura);
      const size_t zeros = largura - valor.size();
      if (zeros == 0) {
        // Most numbers fill their field: no zeros to lay.
        Copia(destino, valor.data(), valor.size());
      } else if (c.tipo == TipoCampo::NumeroEsquerda) {
        Copia(destino, valor.data(), valor.size());
        PreencheBytes(destino + valor.size(), '0', zeros);
      } else {
        PreencheBytes(destino, '0', zeros);
        Copia(destino + zeros, valor.data(), valor.size());
      }
      return true;
    }
    case TipoCampo::Codigo:
      // A code or key is refused whole: a tab or a line break inside is not a blank.
      if (valor.size() > largura || (!imprimivel && TemControle(valor))) {
        return false;
      }
      Copia(destino, valor.data(), valor.size());
      Brancos(destino + valor.size(), largura - valor.size());
      return true;
    case TipoCampo::TextoDireita:
      if (valor.size() > largura) valor.remove_prefix(valor.size() - largura);
      Brancos(destino, largura - valor.size());
      CopiaTexto(destino + largura - valor.size(), valor, imprimivel);
      return true;
    default:
      valor = valor.substr(0, largura);
      CopiaTexto(destino, valor, imprimivel);
      Brancos(destino + valor.size(), largura - valor.size());
      return true;
  }
}

// Why a field refused its value (`convertido` in Windows-1252, `original` as given).
[[noreturn]] void Recusar(const CampoFixo& c, std::string_view convertido,
                          std::string_view original, std::string_view titulo) {
  if (c.tipo == TipoCampo::Codigo && convertido.size() <= static_cast<size_t>(c.largura)) {
    throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) +
                         " com caractere de controle");
  }
  throw ECampoRegistro(Recusa(titulo, c, original));
}

}  // namespace

RegistroFixo::RegistroFixo(const LayoutFixo& layout)
    : layout_(&layout),
      estados_(layout.campos.size(), kSemValor),
      recusados_(layout.campos.size()) {
  size_t largura = static_cast<size_t>(std::max(layout.largura, 0));
  for (const CampoFixo& c : layout.campos)
    largura = std::max(largura, static_cast<size_t>(c.fim()));
  bytes_.assign(largura, ' ');
  for (const CampoFixo& c : layout.campos) {
    char* destino = bytes_.data() + c.inicio - 1;
    if (c.tipo == TipoCampo::Constante) {
      std::memcpy(destino, c.constante.data(),
                  std::min(c.constante.size(), static_cast<size_t>(c.largura)));
    } else if (c.tipo == TipoCampo::Zeros) {
      std::memset(destino, '0', static_cast<size_t>(c.largura));
    }
    if (c.TemValor()) ++comValor_;
  }
  semValor_ = comValor_;
}

// Fields are mostly filled in layout order: the search starts after the last field found (names
// are unique in a sound layout, so where it starts does not change the answer).
size_t RegistroFixo::Busca(std::string_view nome) const {
  const auto& campos = layout_->campos;
  Dica& dica = dicas_[(reinterpret_cast<uintptr_t>(nome.data()) >> 3) % kDicas];
  if (dica.endereco == nome.data()) {
    // The layout's own name (the same text at the same address) needs no comparing.
    const std::string_view achado = campos[dica.indice].nome;
    if ((achado.data() == nome.data() && achado.size() == nome.size()) || achado == nome) {
      proximo_ = dica.indice + 1;
      return dica.indice;
    }
  }
  for (size_t k = 0; k < campos.size(); ++k) {
    const size_t i = (proximo_ + k) % campos.size();
    if (campos[i].nome == nome) {
      proximo_ = i + 1;
      dica = {nome.data(), i};
      return i;
    }
  }
  throw ECampoRegistro("Campo " + std::string(nome) + " inexistente no registro " +
                       std::string(layout_->nome));
}

RegistroFixo& RegistroFixo::SetIndice(size_t i, std::string_view valor) {
  const CampoFixo& c = layout_->campos[i];
  if (!c.TemValor()) {
    throw ECampoRegistro("Campo " + std::string(c.nome) + " do registro " +
                         std::string(layout_->nome) + " não recebe valor");
  }
  bool aceito = false;
  // Digits are ASCII: a number of other characters is refused as it stands, and its refusal
  // worked out when the record is built.
  const bool numero = c.tipo == TipoCampo::Numero || c.tipo == TipoCampo::NumeroEsquerda ||
                      c.tipo == TipoCampo::NumeroCortado;
  const bool imprimivel = !numero && Imprimivel(valor);
  if (numero || imprimivel || IsAscii(valor)) {
    aceito = EscreveValor(bytes_.data() + c.inicio - 1, c, valor, imprimivel);
  } else {
    try {
      convertido_ = Utf8ToCp1252(valor);
      aceito = EscreveValor(bytes_.data() + c.inicio - 1, c, convertido_, false);
    } catch (const EConvertError&) {
      aceito = false;
    }
  }
  Estado& estado = estados_[i];
  if (estado == kSemValor) --semValor_;
  if (estado == kRecusado) --recusas_;
  estado = aceito ? kDefinido : kRecusado;
  if (!aceito) {
    ++recusas_;
    recusados_[i] = valor;
  }
  return *this;
}

void RegistroFixo::Limpa() {
  std::fill(estados_.begin(), estados_.end(), kSemValor);
  semValor_ = comValor_;
  recusas_ = 0;
  proximo_ = 0;
}

void RegistroFixo::Inicia() {
  std::fill(estados_.begin(), estados_.end(), kDefinido);
  semValor_ = 0;
  recusas_ = 0;
  proximo_ = 0;
}

namespace {

// EscreveValor for a field of kind `kTipo`, everything it calls inlined into it.
template <TipoCampo kTipo>
[[gnu::flatten]] bool EscreveTipo(char* destino, size_t largura, std::string_view valor) {
  constexpr bool kNumero = kTipo == TipoCampo::Numero || kTipo == TipoCampo::NumeroEsquerda ||
                           kTipo == TipoCampo::NumeroCortado;
  if (!kNumero && !Imprimivel(valor)) return false;
  const CampoFixo campo{1, static_cast<int>(largura), kTipo, {}};
  return EscreveValor(destino, campo, valor, true);
}

}  // namespace

RegistroFixo::Escritor RegistroFixo::EscritorDe(TipoCampo tipo) {
  switch (tipo) {
    case TipoCampo::Numero:
      return EscreveTipo<TipoCampo::Numero>;
    case TipoCampo::NumeroEsquerda:
      return EscreveTipo<TipoCampo::NumeroEsquerda>;
    case TipoCampo::NumeroCortado:
      return EscreveTipo<TipoCampo::NumeroCortado>;
    case TipoCampo::Codigo:
      return EscreveTipo<TipoCampo::Codigo>;
    case TipoCampo::TextoDireita:
      return EscreveTipo<TipoCampo::TextoDireita>;
    default:
      return EscreveTipo<TipoCampo::Texto>;
  }
}

const CampoFixo& RegistroFixo::Campo(std::string_view nome) const {
  return layout_->campos[Indice(nome)];
}

std::string RegistroFixo::Monta(std::string_view titulo) const {
  std::string linha;
  MontaEm(linha, titulo);
  return linha;
}

void RegistroFixo::MontaEm(std::string& linha, std::string_view titulo) const {
  if (semValor_ != 0 || recusas_ != 0) Recusa(titulo);
  linha.append(bytes_.data(), static_cast<size_t>(layout_->largura));
}

void RegistroFixo::Recusa(std::string_view titulo) const {
  for (size_t i = 0; i < layout_->campos.size(); ++i) {
    const CampoFixo& c = layout_->campos[i];
    if (!c.TemValor() || estados_[i] == kDefinido) continue;
    if (estados_[i] == kSemValor) {
      throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) + " do registro " +
                           std::string(layout_->nome) + " sem valor");
    }
    const std::string& valor = recusados_[i];
    if (IsAscii(valor)) Recusar(c, valor, valor, titulo);
    std::string convertido;
    try {
      convertido = Utf8ToCp1252(valor);
    } catch (const EConvertError& e) {
      throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) + ": " + e.what());
    }
    Recusar(c, convertido, valor, titulo);
  }
  // Not reached: Recusa is called only with a field left without value or refused.
  throw ECampoRegistro("Registro " + std::string(layout_->nome) + " incompleto");
}

std::string ArquivoRegistros(std::span<const std::string> registros, int largura) {
  std::string bytes;
  bytes.reserve(registros.size() * (static_cast<size_t>(largura) + 2));
  for (const std::string& r : registros) bytes.append(r).append("\r\n");
  VerificarArquivo(bytes, largura);
  return bytes;
}

void VerificarArquivo(std::string_view bytes, int largura) {
  const int primeira = static_cast<int>(std::min(bytes.find("\r\n"), bytes.size()));
  const int larguras[] = {largura < 0 ? primeira : largura};
  VerificarArquivo(bytes, larguras);
}

size_t VerificarArquivo(std::string_view bytes, std::span<const int> larguras, size_t anteriores) {
  size_t numero = anteriores;
  for (size_t inicio = 0; inicio < bytes.size();) {
    // A record of a width given ended by CR LF with no control character before it: no CR
    // inside, so it ends there.
    const auto inteiro = std::find_if(larguras.begin(), larguras.end(), [&](int largura) {
      const size_t fim = inicio + static_cast<size_t>(largura);
      return largura >= 0 && fim + 2 <= bytes.size() && bytes[fim] == '\r' &&
             bytes[fim + 1] == '\n' && !TemControle(bytes.substr(inicio, fim - inicio));
    });
    if (inteiro != larguras.end()) {
      inicio += static_cast<size_t>(*inteiro) + 2;
      ++numero;
      continue;
    }
    const size_t fim = std::min(bytes.find("\r\n", inicio), bytes.size());
    const std::string_view r = bytes.substr(inicio, fim - inicio);
    inicio = fim + 2;
    ++numero;
    if (TemControle(r)) {
      const auto c = std::find_if(r.begin(), r.end(), Controle);
      throw ECampoRegistro("Registro " + std::to_string(numero) +
                           ": caractere de controle na posição " +
                           std::to_string(c - r.begin() + 1) + ". Nada foi gravado.");
    }
    if (std::find(larguras.begin(), larguras.end(), static_cast<int>(r.size())) == larguras.end()) {
      throw ECampoRegistro("Registro " + std::to_string(numero) + " com " +
                           std::to_string(r.size()) + " posições; o leiaute tem " +
                           std::to_string(larguras.front()) + ". Nada foi gravado.");
    }
  }
  return numero;
}

const CampoFixo& CampoDoLayout(const LayoutFixo& layout, std::string_view nome) {
  for (const CampoFixo& c : layout.campos)
    if (c.nome == nome) return c;
  throw ECampoRegistro("Campo " + std::string(nome) + " inexistente no registro " +
                       std::string(layout.nome));
}

std::string LerCampo(const CampoFixo& campo, std::string_view registro) {
  const auto inicio = static_cast<size_t>(campo.inicio - 1);
  if (inicio >= registro.size()) return {};
  const std::string_view texto = registro.substr(inicio, static_cast<size_t>(campo.largura));
  return IsAscii(texto) ? std::string(texto) : Cp1252ToUtf8(texto);
}

std::string LerCampo(const LayoutFixo& layout, std::string_view registro, std::string_view nome) {
  return LerCampo(CampoDoLayout(layout, nome), registro);
}

int64_t LerDigitos(std::string_view texto) {
  // A bank zero-fills a number to its field's width: the zeros ahead do not count.
  const std::string_view algarismos =
      texto.substr(std::min(texto.find_first_not_of('0'), texto.size()));
  if (texto.empty() || algarismos.size() > 18 || !IsAsciiDigits(texto)) {
    throw NaoEInteiro(std::string(texto));
  }
  int64_t valor = 0;
  for (char c : algarismos) valor = valor * 10 + (c - '0');
  return valor;
}

int64_t LerNumero(const LayoutFixo& layout, std::string_view registro, std::string_view nome) {
  const std::string texto = LerCampo(layout, registro, nome);
  try {
    return LerDigitos(texto);
  } catch (const EConvertError& e) {
    throw ECampoRegistro("Campo " + std::string(nome) + " do registro " + std::string(layout.nome) +
                         ": " + e.what());
  }
}

std::vector<std::string> VerificarLayout(const LayoutFixo& layout) {
  std::vector<std::string> erros;
  std::set<std::string_view> nomes;
  const std::string registro(layout.nome);
  int proxima = 1, anterior = 1, soma = 0;
  for (const CampoFixo& c : layout.campos) {
    const std::string campo = registro + "." + std::string(c.nome) + " (" +
                              std::to_string(c.inicio) + "-" + std::to_string(c.fim()) + ")";
    if (c.largura <= 0) erros.push_back(campo + ": sem largura");
    if (c.inicio < anterior) {
      erros.push_back(campo + ": fora de ordem");
    } else if (c.inicio < proxima) {
      erros.push_back(campo + ": sobrepõe o campo anterior");
    }
    if (layout.completo && c.inicio > proxima) erros.push_back(campo + ": lacuna antes dele");
    if (c.fim() > layout.largura) erros.push_back(campo + ": além do fim do registro");
    if (c.tipo == TipoCampo::Constante && static_cast<int>(c.constante.size()) != c.largura) {
      erros.push_back(campo + ": constante de outra largura");
    }
    if (c.TemValor() && c.nome.empty()) erros.push_back(campo + ": campo de valor sem nome");
    if (!c.nome.empty() && !nomes.insert(c.nome).second) {
      erros.push_back(campo + ": nome repetido");
    }
    anterior = c.inicio;
    soma += c.largura;
    proxima = std::max(proxima, c.fim() + 1);
  }
  if (layout.completo && soma != layout.largura) {
    erros.push_back(registro + ": campos somam " + std::to_string(soma) +
                    " posições, o registro tem " + std::to_string(layout.largura));
  }
  return erros;
}

}  // namespace kapro
