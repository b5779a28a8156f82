/*
 * Turns form declarations into positioned text. A record supplies the values, a field picks and
 * shapes its text, and Imprime places a block's fields on the printer. For item rows the caller
 * asks Paginador's ProximaLinha for a line, prints the row there and then reports its amount to
 * Depois; the continuation rule decides which of the two calls breaks the page. Paginador keeps
 * references to the printer, the area and the document record, so these must outlive it, and it
 * writes totals and page numbers into that record for the carry blocks to read.
 */
#include "prints/layout/form_layout.h"

#include <algorithm>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro::prints {
namespace {}  // namespace

Variant Registro::Valor(std::string_view nome) const {
  auto it = campos_.find(MaiusculasAscii(nome));
  return it == campos_.end() ? Variant::Null() : it->second;
}

bool Registro::Nulo(std::string_view nome) const {
  const Variant v = Valor(nome);
  return v.IsNull() || v.IsEmpty();
}

std::string Registro::Texto(std::string_view nome) const {
  const Variant v = Valor(nome);
  if (v.IsNull() || v.IsEmpty()) return {};
  if (v.Type() == VarType::Date) return DateTimeToStr(v.AsDateTime());
  if (v.Type() == VarType::Double) return FloatToStr(v.AsFloat());
  return v.AsString();
}

double Registro::Numero(std::string_view nome) const {
  const Variant v = Valor(nome);
  return v.IsNull() || v.IsEmpty() ? 0 : v.AsFloat();
}

// Passes the name through the same upper-casing as Valor, so both agree on the key. A name defined
// again takes the new value, which is how Paginador refreshes TOTAL_TRANSPORTADO at a break.
void Registro::Define(std::string_view nome, Variant valor) {
  campos_[MaiusculasAscii(nome)] = std::move(valor);
}

Campo Campo::Corta(int n) const {
  Campo c = *this;
  c.corte = n;
  return c;
}
Campo Campo::Em(print::TFonte f) const {
  Campo c = *this;
  c.fonte = f;
  return c;
}
Campo Campo::Alinha(int n, Ajuste a) const {
  Campo c = *this;
  c.largura = n;
  c.ajuste = a;
  return c;
}
Campo Campo::Se(std::function<bool(const Registro&)> condicao) const {
  Campo c = *this;
  c.quando = std::move(condicao);
  return c;
}
Campo Campo::Linha(int l) const {
  Campo c = *this;
  c.linha = l;
  return c;
}

// `valor` wins over the column, and the column over the literal. A Null column with a picture
// formats as zero, because Numero gives 0. The cut comes before the padding: 60 letters with a cut
// of 50 and a width of 55 end as 50 letters and 5 blanks.
std::string Campo::Texto(const Registro& r) const {
  std::string texto;
  if (valor)
    texto = valor(r);
  else if (!coluna_dados.empty())
    texto = formato.empty() ? r.Texto(coluna_dados) : FormatFloat(formato, r.Numero(coluna_dados));
  else
    texto = literal;
  if (corte > 0) texto = Primeiros(texto, corte);
  switch (ajuste) {
    case Ajuste::Nenhum:
      break;
    case Ajuste::AlinhaDireita:
      texto = AlinhaDireita(texto, largura);
      break;
    case Ajuste::CompletaEsquerda:
      texto = CompletaEsquerda(texto, largura);
      break;
    case Ajuste::CompletaDireita:
      texto = CompletaDireita(texto, largura);
      break;
  }
  return texto;
}

Campo Txt(int linha, int coluna, std::string coluna_dados) {
  Campo c;
  c.linha = linha;
  c.coluna = coluna;
  c.coluna_dados = std::move(coluna_dados);
  return c;
}
Campo Num(int linha, int coluna, std::string coluna_dados, std::string formato) {
  Campo c = Txt(linha, coluna, std::move(coluna_dados));
  c.formato = std::move(formato);
  return c;
}
Campo Lit(int linha, int coluna, std::string texto) {
  Campo c;
  c.linha = linha;
  c.coluna = coluna;
  c.literal = std::move(texto);
  return c;
}
Campo Calc(int linha, int coluna, std::function<std::string(const Registro&)> valor) {
  Campo c;
  c.linha = linha;
  c.coluna = coluna;
  c.valor = std::move(valor);
  return c;
}

Bloco Repete(int linha, std::initializer_list<int> colunas, std::string texto) {
  Bloco b;
  for (int coluna : colunas) b.push_back(Lit(linha, coluna, texto));
  return b;
}

Bloco operator+(Bloco a, const Bloco& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void Imprime(print::TRDprint& rd, const Bloco& bloco, const Registro& r, int linhaItem) {
  for (const Campo& c : bloco) {
    if (c.quando && !c.quando(r)) continue;
    const int linha = c.linha == 0 ? linhaItem : c.linha;
    // Padding is no ink: a field that runs into its neighbour's padding keeps its characters.
    std::string texto = c.Texto(r);
    // Leading blanks become a column shift: "  12,50" at column 10 prints "12,50" at column 12.
    // For a text of blanks alone, `inicio` is clamped to its size, so substr starts at the end and
    // yields an empty text instead of throwing.
    const size_t inicio = std::min(texto.find_first_not_of(' '), texto.size());
    texto = texto.substr(inicio, texto.find_last_not_of(' ') + 1 - inicio);
    const int coluna = c.coluna + static_cast<int>(inicio);
    if (c.fonte)
      rd.ImpF(linha, coluna, texto, *c.fonte);
    else
      rd.Imp(linha, coluna, texto);
  }
}

void AplicaGeometria(print::TRDprint& rd, const Geometria& g) {
  rd.FonteTamanhoPadrao = g.passo;
  rd.TamanhoQteLPP = g.lpp;
  rd.TamanhoQteLinhas = g.linhas;
  rd.TamanhoQteColunas = g.colunas;
  rd.CortaColunas = false;
}

std::string AlinhaDireita(std::string_view texto, int largura) {
  const int falta = largura - Comprimento(texto);
  return falta > 0 ? std::string(falta, ' ') + std::string(texto) : std::string(texto);
}

std::string Primeiros(std::string_view texto, int n) {
  return Trecho(texto, 1, n);
}

// Counts code points, so an accented letter is not split. A start past the end gives an empty
// text, which also keeps substr from throwing; a length past the end takes what is left.
std::string Trecho(std::string_view texto, int inicio, int tamanho) {
  std::u32string letras = Utf8ToU32(texto);
  if (inicio < 1) inicio = 1;
  if (inicio > static_cast<int>(letras.size()) || tamanho <= 0) return {};
  return U32ToUtf8(letras.substr(inicio - 1, tamanho));
}

int Comprimento(std::string_view texto) {
  return static_cast<int>(Utf8Length(texto));
}

// With 18 rows on the first page and 17 on the others, 18 rows give 1 page, 19 give 2 and 36 give
// 1 + (18 + 16) / 17 = 3. Without a divisor, `seguintes` must not be zero once the rows exceed
// `primeira`.
int PaginasNecessarias(const Continuacao& c, int linhas) {
  if (c.quebra == Quebra::Nenhuma) return 1;
  if (c.divisorPaginas > 0) return (linhas + c.divisorPaginas - 1) / c.divisorPaginas;
  if (linhas <= c.primeira) return 1;
  return 1 + (linhas - c.primeira + c.seguintes - 1) / c.seguintes;
}

Paginador::Paginador(print::TRDprint& rd, const AreaItens& area, Registro& documento, int linhas,
                     std::function<void()> cabecalho)
    : rd_(rd),
      area_(area),
      documento_(documento),
      cabecalho_(std::move(cabecalho)),
      paginas_(PaginasNecessarias(area.continuacao, linhas)),
      restantes_(paginas_),
      linha_(area.linhaInicial) {
  documento_.Define("PAGINAS", Variant(static_cast<int64_t>(paginas_)));
}

// The smaller limit applies once a carry-in line has printed, not merely once the page has turned.
// Except under the reserving rule, a document budgeted at one page is not reported full.
bool Paginador::Cheia(int reserva) const {
  const Continuacao& c = area_.continuacao;
  if (c.quebra == Quebra::Nenhuma) return false;
  if (c.quebra != Quebra::AntesDaLinhaComReserva && paginas_ <= 1) return false;
  return naPagina_ + reserva >= (transportado_ ? c.seguintes : c.primeira);
}

// Closes the page in a fixed order: carry-out line, PAGINA with the number of the page being
// closed, continued-page block, new page, header. Once the page budget is spent, the carry-out
// line prints and the rows stay on the same page; the reserving rule ignores the budget.
void Paginador::Quebra() {
  const Continuacao& c = area_.continuacao;
  pendente_ = true;
  ++linha_;
  documento_.Define("TOTAL_TRANSPORTADO", Variant(total_));
  Imprime(rd_, c.aTransportar, documento_, linha_);
  if (restantes_ == 0 && c.quebra != Quebra::AntesDaLinhaComReserva) return;
  documento_.Define("PAGINA", Variant(static_cast<int64_t>(++pagina_)));
  Imprime(rd_, c.folhaContinua, documento_);
  rd_.Novapagina();
  cabecalho_();
  linha_ = c.linhaReinicio;
  --restantes_;
  naPagina_ = 0;
}

int Paginador::ProximaLinha(bool ultima, int reserva) {
  const Continuacao& c = area_.continuacao;
  const bool reservando = c.quebra == Quebra::AntesDaLinhaComReserva;
  if ((c.quebra == Quebra::AntesDaLinha || reservando) &&
      (Cheia(0) || (reservando && ultima && Cheia(reserva))))
    Quebra();
  ++linha_;
  if (pendente_ && (total_ > 0 || reservando)) {
    documento_.Define("TOTAL_TRANSPORTADO", Variant(total_));
    Imprime(rd_, area_.continuacao.deTransporte, documento_, linha_);
    transportado_ = true;
    pendente_ = false;
    ++linha_;
    if (reservando) ++naPagina_;
  }
  ++naPagina_;
  return linha_;
}

// The amount is added before the break, so the carry-out line includes the row just printed.
void Paginador::Depois(double valor, bool ultima) {
  const Continuacao& c = area_.continuacao;
  total_ += valor;
  if (c.quebra == Quebra::DepoisDaLinha && Cheia(0) && (c.quebraAposUltima || !ultima)) Quebra();
}

}  // namespace kapro::prints
