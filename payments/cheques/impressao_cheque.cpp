/*
 * Lays out cheques as text on the printer's character grid: the fronts, the backs and the listing
 * copies. LayoutDoBanco turns the bank record into a LayoutCheque, GeometriaCheque sizes the page
 * from it, and ImprimeFrentes and ImprimeVersos shift the layout's columns by one cheque width per
 * position k. LinhasExtenso, TextoVerso and LinhasCopia build the texts without touching the
 * printer. Names and amounts in words are measured and cut in characters, not UTF-8 bytes, so that
 * an accented letter takes one column.
 */
#include "payments/cheques/impressao_cheque.h"

#include <algorithm>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/extenso.h"
#include "core/format.h"
#include "platform/db/unicode_case.h"

namespace kapro {

namespace {

// Characters `inicio` (0-based) to `inicio + quantidade` of a UTF-8 text, by characters.
std::string Trecho(const std::u32string& texto, size_t inicio, size_t quantidade) {
  // substr throws when the start lies past the end; LinhasCopia asks for character 65 even of a
  // short amount in words.
  if (inicio >= texto.size()) return {};
  return U32ToUtf8(texto.substr(inicio, quantidade));
}

std::string Asteriscos(int quantidade) {
  return ReplicaCaractere(U'*', quantidade);
}

// The text right-aligned in `largura` characters; a longer text is kept whole.
std::string ADireita(const std::string& texto, int largura) {
  const int tamanho = static_cast<int>(Utf8Length(texto));
  return Espacos(largura - tamanho) + texto;
}

// ImprimeFrentes cuts the day and the year out of this text by position, so the format must stay
// dd/mm/yyyy.
std::string DataTexto(TDateTime data) {
  return FormatDateTime("dd/mm/yyyy", data);
}

// A null or empty column gives 0, which in LayoutDoBanco replaces the defaults of LayoutCheque,
// such as the 80 columns.
int Inteiro(const data::DataSet& banco, const char* coluna) {
  const Variant& v = banco.FieldByName(coluna).Value();
  return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

}  // namespace

LayoutCheque LayoutDoBanco(const data::DataSet& banco) {
  LayoutCheque l;
  l.oitavos = Inteiro(banco, "IMPRESSAO_OITAVOS") == 1;
  l.largura = Inteiro(banco, "LARGURA");
  l.quantidade = Inteiro(banco, "QUANTIDADE_CHEQUES");
  l.linhas = Inteiro(banco, "QUANTIDADE_LINHAS");
  l.linhaValor = Inteiro(banco, "LINHA_VALOR");
  l.colunaValor = Inteiro(banco, "COLUNA_VALOR");
  l.linhaExtenso1 = Inteiro(banco, "LINHA_EXTENSO1");
  l.colunaExtenso1 = Inteiro(banco, "COLUNA_EXTENSO1");
  l.linhaExtenso2 = Inteiro(banco, "LINHA_EXTENSO2");
  l.colunaExtenso2 = Inteiro(banco, "COLUNA_EXTENSO2");
  l.linhaNominal = Inteiro(banco, "LINHA_NOMINAL");
  l.colunaNominal = Inteiro(banco, "COLUNA_NOMINAL");
  l.linhaData = Inteiro(banco, "LINHA_DATA");
  l.colunaData = Inteiro(banco, "COLUNA_DATA");
  l.linhaAno = Inteiro(banco, "LINHA_ANO");
  l.colunaAno = Inteiro(banco, "COLUNA_ANO");
  return l;
}

std::string ExtensoCheque(double valor) {
  TExtenso extenso;
  extenso.Value = valor;
  // Accented letters too: "três" is "TRÊS", never "TRêS".
  return MapCodePoints(extenso.Text(), db::UnicodeUpperChar);
}

std::string ValorCheque(double valor) {
  return FormatFloat("###,###,##0.00", valor);
}

// The words are split at a fixed character, not at a space. With an 8-character figure and 60
// characters of words, c is 44 and e is 97: the first line takes 44, the second the other 16, 37
// asterisks and the bracket.
std::pair<std::string, std::string> LinhasExtenso(double valor, bool comValor) {
  const std::u32string w = Utf8ToU32(ExtensoCheque(valor));
  const int l = static_cast<int>(w.size());
  const std::string figura = ValorCheque(valor);
  const int n = static_cast<int>(Utf8Length(figura));
  const std::string prefixo = comValor ? "(" + figura + ")(" : "(";
  // Characters of the words that fit on the first line; the figure before them takes its own
  // length out of that room.
  const int c = comValor ? 52 - n : 55;
  const int k = comValor ? 57 : 54;
  // Length of words that fills the second line up to its bracket; e - c is 53 in both modes.
  const int e = comValor ? 105 - n : 108;
  const std::string palavras = U32ToUtf8(w);
  // The words end on the first line with room for at least one asterisk and the bracket, so the
  // second line carries no words.
  if (l <= c - 3)
    return {prefixo + palavras + Asteriscos(c - 2 - l) + ")", "(" + Asteriscos(k) + ")"};
  if (l == c - 2) return {prefixo + palavras + ")", "(" + Asteriscos(k + 1) + ")"};
  // The last letter takes the bracket's place, so the bracket moves to the end of the second line.
  if (l == c - 1) return {prefixo + palavras, Asteriscos(53) + ")"};
  std::string segunda = Trecho(w, c, std::min(l, 110) - c);
  // Words of 109 or 110 characters get no closing bracket, and anything past 110 is cut. With the
  // figure, e is below 108, hence the floor of 0 asterisks.
  if (l <= 108) segunda += Asteriscos(std::max(0, e - l)) + ")";
  return {prefixo + Trecho(w, 0, c), segunda};
}

// The width covers all the cheques of a sheet: 2 cheques of 80 columns make 160. The back leaves
// the printer's line height as it was.
void GeometriaCheque(print::TextPrinter& rd, const LayoutCheque& layout, bool frente) {
  if (frente) rd.TamanhoQteLPP = layout.oitavos ? print::TLinha::Oito : print::TLinha::Seis;
  rd.TamanhoQteColunas = layout.largura * layout.quantidade;
  rd.TamanhoQteLinhas = layout.linhas;
}

void ImprimeFrentes(print::TextPrinter& rd, const LayoutCheque& layout, const std::string& cidade,
                    const std::vector<ChequeFrente>& cheques) {
  int k = 0;
  bool primeiro = true;
  for (const ChequeFrente& cheque : cheques) {
    // The page is turned before the first cheque of a further sheet, not after a full one, so the
    // first sheet uses the page already open and no blank page follows the last.
    if (k == 0 && !primeiro) rd.Novapagina();
    primeiro = false;
    const int x = layout.largura * k;
    rd.Imp(layout.linhaValor, layout.colunaValor + x, "(" + ValorCheque(cheque.valor) + ")");
    const auto [linha1, linha2] = LinhasExtenso(cheque.valor, cheque.valorNoExtenso);
    rd.Imp(layout.linhaExtenso1, layout.colunaExtenso1 + x, linha1);
    rd.Imp(layout.linhaExtenso2, layout.colunaExtenso2 + x, linha2);
    rd.Imp(layout.linhaNominal, layout.colunaNominal + x,
           cheque.nominal + Asteriscos(55 - static_cast<int>(Utf8Length(cheque.nominal))));
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(cheque.data, ano, mes, dia);
    const std::string data = DataTexto(cheque.data);
    rd.Imp(layout.linhaData, layout.colunaData + x,
           cidade + ", " + data.substr(0, 2) + "    " + NomeMes(mes));
    // The year has its own place on the form: "25/12/2024" gives "2024" here and "25" in the line
    // above.
    rd.Imp(layout.linhaAno, layout.colunaAno + x, data.substr(6, 4));
    // Comparing with >= also resets k when the quantity is 0, which gives one cheque per sheet.
    if (++k >= layout.quantidade) k = 0;
  }
}

std::string TextoVerso(const std::vector<TituloCheque>& titulos) {
  std::string texto;
  for (const TituloCheque& t : titulos) {
    // Each title adds at least its "-", so an empty text here means the first title.
    if (!texto.empty()) texto += ", ";
    const bool semNumeroBanco = t.numeroBanco == "." || t.numeroBanco == "-";
    texto += t.especie + "-" + (semNumeroBanco ? t.numeroTitulo : t.numeroBanco);
  }
  return texto;
}

void ImprimeVersos(print::TextPrinter& rd, const LayoutCheque& layout,
                   const std::vector<std::string>& textos) {
  int k = 0;
  bool primeiro = true;
  for (const std::string& texto : textos) {
    if (texto.empty()) continue;
    if (k == 0 && !primeiro) rd.Novapagina();
    primeiro = false;
    const int x = layout.largura * k;
    // The back has no layout columns of its own: it starts on the front's first line of words, at
    // fixed offsets within the cheque.
    const int r = layout.linhaExtenso1;
    const std::u32string t = Utf8ToU32(texto);
    rd.Imp(r, x + 5, "Este cheque destina-se ao pagamento de: ");
    rd.Imp(r, x + 46, Trecho(t, 0, 20));
    // After the 20 characters beside the caption come up to 5 lines of 60, so 320 characters print
    // at most. A text of 100 splits into 20, 60 and 20.
    for (int parte = 0; parte < 5 && t.size() > 20 + 60u * parte; ++parte)
      rd.Imp(r + 1 + parte, x + 5, Trecho(t, 20 + 60 * parte, 60));
    k = k + 1 == layout.quantidade ? 0 : k + 1;
  }
}

std::vector<std::string> LinhasCopia(const CopiaCheque& copia) {
  const std::string n = std::to_string(copia.numero);
  const std::u32string extenso = Utf8ToU32(ExtensoCheque(copia.valor));
  const std::string banco = U32ToUtf8(Utf8ToU32(copia.nomeBanco).substr(0, 40));
  const std::string linha2 = Espacos(12) + banco;
  const std::string linha3 = Espacos(12) + copia.agencia + Espacos(44) + DataTexto(copia.data);
  const std::string linha11 = Espacos(29) + U32ToUtf8(Utf8ToU32(copia.nominal).substr(0, 45));
  const std::string linha12 =
      "     =====================================================================";
  int pagina = 1;
  // The heading is 12 lines long; the padding at the end of this method counts on that.
  std::vector<std::string> linhas = {Espacos(46) + "Copia: " + n + "/" + std::to_string(pagina),
                                     linha2,
                                     linha3,
                                     "",
                                     "",
                                     Espacos(8) + ADireita(copia.documento, 10) + Espacos(30) +
                                         FormatFloat("#,###,##0.00", copia.valor),
                                     "",
                                     Espacos(7) + Trecho(extenso, 0, 65),
                                     Espacos(7) + Trecho(extenso, 65, 100),
                                     "",
                                     linha11,
                                     linha12};
  const size_t total = copia.titulos.size();
  size_t naPagina = 0;
  for (size_t i = 0; i < total; ++i) {
    // Testing i > 0 and only when another title follows keeps a copy of exactly 14 titles on one
    // page.
    if (i > 0 && i % 14 == 0) {
      linhas.insert(linhas.end(), 4, "");
      linhas.push_back("       CONTINUA NA PROXIMA COPIA");
      linhas.insert(linhas.end(), 3, "");
      ++pagina;
      linhas.push_back("       CONTINUACAO DA COPIA ANTERIOR         Copia: " + n + "/" +
                       std::to_string(pagina));
      linhas.push_back(linha2);
      linhas.push_back(linha3);
      linhas.insert(linhas.end(), 8, "");
      linhas.push_back(linha11);
      linhas.push_back(linha12);
      naPagina = 0;
    }
    const TituloCheque& t = copia.titulos[i];
    linhas.push_back(Espacos(3) + ADireita(t.especie, 5) + " " + ADireita(t.numeroTitulo, 8) + " " +
                     t.razaoSocial + " " +
                     ADireita(FormatFloat("#,###,##0.00", t.valorLiquido), 12));
    ++naPagina;
  }
  // A continuation heading has 13 lines against 12 on the first page, hence 21 or 22. With 3
  // titles: 12 + 3 + 19 = 34 lines; with 15: 34 for the first page and 13 + 1 + 20 = 34 for the
  // second.
  const int vazias = (total >= 15 ? 21 : 22) - static_cast<int>(naPagina);
  linhas.insert(linhas.end(), std::max(0, vazias), "");
  return linhas;
}

void ImprimeCopias(print::TextPrinter& rd, const std::vector<CopiaCheque>& copias) {
  bool primeira = true;
  for (const CopiaCheque& copia : copias) {
    const std::vector<std::string> linhas = LinhasCopia(copia);
    if (!primeira) rd.Novapagina();
    primeira = false;
    int maior = 1;
    for (size_t i = 0; i < linhas.size(); ++i) {
      // Printer lines count from 1. An empty line is not printed but still moves the next text
      // down.
      if (!linhas[i].empty()) rd.Imp(static_cast<int>(i) + 1, 1, linhas[i]);
      maior = std::max(maior, static_cast<int>(Utf8Length(linhas[i])));
    }
    // The copy is a stream of lines: its page is as long and as wide as its text.
    rd.TamanhoQteLinhas = static_cast<int>(linhas.size());
    // The width only grows, to the widest copy so far, while the line count is set anew by each
    // copy.
    rd.TamanhoQteColunas = std::max(rd.TamanhoQteColunas, maior);
  }
}

}  // namespace kapro
