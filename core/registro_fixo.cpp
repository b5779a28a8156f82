#include "core/registro_fixo.h"

#include <algorithm>
#include <set>

#include "core/encoding.h"

namespace kapro {

namespace {

bool Digitos(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Prefixo(std::string_view titulo) {
  return titulo.empty() ? std::string() : "Título " + std::string(titulo) + ": ";
}

// A byte of a Windows-1252 text that the code page does not print: C0 controls and DEL.
bool Controle(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

std::string Recusa(std::string_view titulo, const CampoFixo& c, std::string_view valor) {
  return Prefixo(titulo) + "Valor \"" + std::string(valor) + "\" não cabe no campo " +
         std::string(c.nome) + " (" + std::to_string(c.largura) + " posições)";
}

// The value of a field of a value kind appended at its width.
void Acrescentar(std::string& linha, const CampoFixo& c, std::string_view valor,
                 std::string_view original, std::string_view titulo) {
  const auto largura = static_cast<size_t>(c.largura);
  switch (c.tipo) {
    case TipoCampo::Numero:
    case TipoCampo::NumeroEsquerda:
    case TipoCampo::NumeroCortado:
      if (!Digitos(valor) || (valor.size() > largura && c.tipo != TipoCampo::NumeroCortado)) {
        throw ECampoRegistro(Recusa(titulo, c, original));
      }
      if (valor.size() > largura) valor.remove_prefix(valor.size() - largura);
      if (c.tipo != TipoCampo::NumeroEsquerda) linha.append(largura - valor.size(), '0');
      linha += valor;
      if (c.tipo == TipoCampo::NumeroEsquerda) linha.append(largura - valor.size(), '0');
      return;
    case TipoCampo::Codigo:
      // A code or key is refused whole: a tab or a line break inside is not a blank.
      if (valor.size() > largura) throw ECampoRegistro(Recusa(titulo, c, original));
      if (std::any_of(valor.begin(), valor.end(), Controle)) {
        throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) +
                             " com caractere de controle");
      }
      linha += valor;
      linha.append(largura - valor.size(), ' ');
      return;
    case TipoCampo::TextoDireita:
      if (valor.size() > largura) valor.remove_prefix(valor.size() - largura);
      linha.append(largura - valor.size(), ' ');
      break;
    default:
      valor = valor.substr(0, largura);
  }
  // Free text: each character the code page does not print is a blank, so a line break or a
  // tab inside a name or an address can never split or shift a record.
  const size_t inicio = linha.size();
  linha += valor;
  std::replace_if(linha.begin() + static_cast<std::ptrdiff_t>(inicio), linha.end(), Controle, ' ');
  if (c.tipo != TipoCampo::TextoDireita) linha.append(largura - valor.size(), ' ');
}

}  // namespace

RegistroFixo::RegistroFixo(const LayoutFixo& layout)
    : layout_(&layout), valores_(layout.campos.size()), definidos_(layout.campos.size()) {}

// Fields are mostly filled in layout order: the search starts after the last field found (names
// are unique in a sound layout, so where it starts does not change the answer).
size_t RegistroFixo::Indice(std::string_view nome) const {
  const auto& campos = layout_->campos;
  Dica& dica = dicas_[(reinterpret_cast<uintptr_t>(nome.data()) >> 3) % kDicas];
  if (dica.endereco == nome.data()) {
    // The layout's own name (the same text at the same address) needs no comparing.
    const std::string_view achado = campos[dica.indice].nome;
    if ((achado.data() == nome.data() && achado.size() == nome.size()) || achado == nome) {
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

RegistroFixo& RegistroFixo::Set(std::string_view campo, std::string_view valor) {
  const size_t i = Indice(campo);
  if (!layout_->campos[i].TemValor()) {
    throw ECampoRegistro("Campo " + std::string(campo) + " do registro " +
                         std::string(layout_->nome) + " não recebe valor");
  }
  valores_[i] = valor;
  definidos_[i] = 1;
  return *this;
}

void RegistroFixo::Limpa() {
  std::fill(definidos_.begin(), definidos_.end(), 0);
  proximo_ = 0;
}

const CampoFixo& RegistroFixo::Campo(std::string_view nome) const {
  return layout_->campos[Indice(nome)];
}

std::string RegistroFixo::Monta(std::string_view titulo) const {
  std::string linha;
  linha.reserve(static_cast<size_t>(layout_->largura));
  MontaEm(linha, titulo);
  return linha;
}

void RegistroFixo::MontaEm(std::string& linha, std::string_view titulo) const {
  const size_t base = linha.size();
  std::string convertido;
  for (size_t i = 0; i < layout_->campos.size(); ++i) {
    const CampoFixo& c = layout_->campos[i];
    const auto largura = static_cast<size_t>(c.largura);
    if (linha.size() < base + static_cast<size_t>(c.inicio - 1)) {
      linha.resize(base + static_cast<size_t>(c.inicio - 1), ' ');
    }
    switch (c.tipo) {
      case TipoCampo::Constante:
        linha += c.constante;
        continue;
      case TipoCampo::Brancos:
      case TipoCampo::Zeros:
        linha.append(largura, c.tipo == TipoCampo::Brancos ? ' ' : '0');
        continue;
      default:
        break;
    }
    if (!definidos_[i]) {
      throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) + " do registro " +
                           std::string(layout_->nome) + " sem valor");
    }
    const std::string& valor = valores_[i];
    if (IsAscii(valor)) {
      Acrescentar(linha, c, valor, valor, titulo);
      continue;
    }
    try {
      convertido = Utf8ToCp1252(valor);
    } catch (const EConvertError& e) {
      throw ECampoRegistro(Prefixo(titulo) + "campo " + std::string(c.nome) + ": " + e.what());
    }
    Acrescentar(linha, c, convertido, valor, titulo);
  }
  linha.resize(base + static_cast<size_t>(layout_->largura), ' ');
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

void VerificarArquivo(std::string_view bytes, std::span<const int> larguras) {
  size_t numero = 0;
  for (size_t inicio = 0; inicio < bytes.size();) {
    const size_t fim = std::min(bytes.find("\r\n", inicio), bytes.size());
    const std::string_view r = bytes.substr(inicio, fim - inicio);
    inicio = fim + 2;
    const std::string registro = "Registro " + std::to_string(++numero);
    if (const auto c = std::find_if(r.begin(), r.end(), Controle); c != r.end()) {
      throw ECampoRegistro(registro + ": caractere de controle na posição " +
                           std::to_string(c - r.begin() + 1) + ". Nada foi gravado.");
    }
    if (std::find(larguras.begin(), larguras.end(), static_cast<int>(r.size())) == larguras.end()) {
      throw ECampoRegistro(registro + " com " + std::to_string(r.size()) +
                           " posições; o leiaute tem " + std::to_string(larguras.front()) +
                           ". Nada foi gravado.");
    }
  }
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
  if (texto.empty() || texto.size() > 18 || !Digitos(texto)) {
    throw EConvertError("'" + std::string(texto) + "' is not a valid integer value");
  }
  int64_t valor = 0;
  for (char c : texto) valor = valor * 10 + (c - '0');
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
