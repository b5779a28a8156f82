// The Corvela firm's standalone-invoice forms: the Corvela one, which hands company 6 to the
// Corvela Quimica one. Both count their rows: a sheet holds a fixed number of item lines (the
// carried line takes one of them), the amount carried to the next sheet.
#include <cmath>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// The due dates of the invoice's titles, with how many titles fall on each.
const char* const kSqlVencimentos =
    R"(SELECT TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') AS VENCIMENTO,
  COUNT(*) AS TITULOS
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
GROUP BY T.DATA_VENCIMENTO
ORDER BY T.DATA_VENCIMENTO)";

// Three of the forms below fill this struct by position and Ferlux's by member name, so members
// must keep their order and new ones belong at the end with a default. Folhas reads only the
// counting, item, header, asterisk and form number members; the rest serve CorpoCorvela.
struct FormaCorvela {
  bool quimica = false;     // Corvela Quimica's: the RICMS regime's texts and the due dates
  bool itensTexto = false;  // items without quantity, of services or long: only code and text
  // Counted lines of a sheet, the line of the first item, and the line before the first one used
  // on a following sheet, since Avanca adds 1 after resetting to it.
  int capacidade = 0, linhaInicial = 0, linhaReinicio = 0;
  Bloco cabecalho, cabecalhoSeguinte;  // the first sheet's and the following ones' header
  Bloco itemValores;                   // the value columns of a priced item
  int colunaCodigo = 0, colunaDescricao = 0;
  // A fixed line for these texts, used by CorpoCorvela whenever it is above 0, however many items
  // were printed.
  int linhaGrupo = 0;  // the tax rules' texts (0: below the items, or from line 35 when low)
  Pos corpo{};
  PosTotais totais{};
  Bloco asteriscos;
  int linhaIcms = 0, colunaTituloIcms = 0, linhaAposIcms = 0, colunaAdicionais = 0;
  int linhaClassificacao = 0;
  std::array<int, 4> colunasClassificacao{};
  Pos cliente{}, valor{}, numero{};
  // The defaults give 5 pieces of 40, or 200 characters, the same length up to which an itensTexto
  // form still prints an item with its values.
  int pedaco = 40, pedacos = 5;  // a priced item's description: its pieces, how many at most
};

// The carried amount and the line advance of a counted sheet.
class Folhas {
 public:
  // `linhas` is the number of items, one line each to begin with; Item adds the continuation lines
  // as it meets them. The invoice and the form are held by reference and must outlive the object.
  Folhas(Nota& n, const FormaCorvela& f, int linhas)
      : n_(n), f_(f), total_(linhas), linha_(f.linhaInicial) {}

  void Avanca() {
    print::TRDprint& rd = n_.rd;
    // The second condition keeps an invoice of exactly the capacity on one sheet: 13 one-line
    // items fill Quimica's form, but 13 is not above 13, so no break follows the last of them.
    if (naFolha_ >= f_.capacidade - mostrado_ && total_ > f_.capacidade) {
      pendente_ = true;
      rd.Imp(++linha_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
      // The asterisks and the form number belong to the sheet being left, so they come before the
      // page change; CorpoCorvela and CorpoFerlux print the number again on the last sheet.
      Imprime(rd, f_.asteriscos, n_.r);
      rd.ImpF(f_.numero.l, f_.numero.c, FormatFloat("000000", n_.r.Numero("NUMERO_FORMULARIO")),
              TTipoFonte::expandido);
      rd.Novapagina();
      Imprime(rd, f_.cabecalhoSeguinte, n_.r);
      linha_ = f_.linhaReinicio;
      naFolha_ = 0;
    }
    ++linha_;
    if (pendente_ && soma_ > 0) {
      rd.Imp(linha_, 10, "DE TRANSPORTE .....  " + FormatFloat("###,###,##0.00", soma_));
      mostrado_ = 1;
      pendente_ = false;
      ++linha_;
    }
  }

  // Prints one item from the current line on and leaves linha_ at the next free one. Its amount
  // joins the sum right after the first line, so a break within the description already carries
  // it.
  void Item(const Registro& i) {
    const std::string descricao = Descricao(i);
    // Forms without itensTexto price every item. The others need a quantity, type "P" and a
    // description of up to 200 characters; an item failing one of these prints only code and text,
    // and its amount stays out of the carried sum.
    const bool comValor =
        !f_.itensTexto ||
        (i.Numero("QUANTIDADE") != 0 && i.Texto("TIPO") == "P" && Comprimento(descricao) <= 200);
    // Without the value columns the text may run across the sheet: 140 characters a piece and 10
    // pieces, so up to 1400.
    const int pedaco = comValor ? f_.pedaco : 140;
    const int pedacos = comValor ? f_.pedacos : 10;
    ++naFolha_;
    n_.rd.Imp(linha_, f_.colunaCodigo, AlinhaDireita(i.Texto("CODIGO_PRODUTO"), 7));
    if (comValor) {
      Imprime(n_.rd, f_.itemValores, i, linha_);
      soma_ += i.Numero("VALOR_TOTAL");
    }
    n_.rd.Imp(linha_, f_.colunaDescricao, Trecho(descricao, 1, pedaco));
    // The first piece is already printed, so k starts at 1. A priced description of 95 characters
    // at 40 a piece gives 41-80 for k = 1 and 81-95 for k = 2, then stops because 95 is not above
    // 120. Text beyond the last allowed piece is dropped.
    for (int k = 1; k < pedacos && Comprimento(descricao) > k * pedaco; ++k) {
      // Both counters go up before Avanca, so that its test already includes the piece about to be
      // printed.
      ++naFolha_;
      ++total_;
      Avanca();
      n_.rd.Imp(linha_, f_.colunaDescricao, Trecho(descricao, k * pedaco + 1, pedaco));
    }
    Avanca();
  }

  // Hands out the counter itself, so writing to the result moves the object's own line;
  // CorpoCorvela does this only after the last item.
  int& Linha() { return linha_; }

 private:
  Nota& n_;
  const FormaCorvela& f_;
  // Items plus the continuation lines met so far, for the whole invoice; a new sheet does not
  // reset it.
  int total_;
  int linha_;
  int naFolha_ = 0;
  // 0 until a carried amount has been printed, 1 from then on.
  int mostrado_ = 0;
  double soma_ = 0;
  bool pendente_ = false;
};

// Items go first, because only they change the sheet; the fixed areas that follow then all land on
// the last one. `linha` is a reference to the Folhas counter and is reused as the cursor of each
// later area, so the order of the blocks matters.
void CorpoCorvela(Nota& n, const FormaCorvela& f) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  const auto itens = n.Itens(false);
  Folhas folhas(n, f, static_cast<int>(itens.size()));
  for (const Registro& i : itens) folhas.Item(i);

  int& linha = folhas.Linha();
  // With linhaGrupo 0, as in Quimica's form, the place depends on the items. Two items on 20 and
  // 21 leave the counter at 22, so the texts start on 23 after a blank line; three leave it at 23,
  // so they start on 35.
  if (f.linhaGrupo > 0)
    linha = f.linhaGrupo;
  else if (linha < 23)
    ++linha;
  else
    linha = 35;
  for (const Registro& o : n.ObservacoesGrupo(f.quimica)) {
    const std::string texto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
    // The pieces join without a gap: 1-139, 140-298 and 299-450. Anything after character 450 is
    // dropped, and a short text uses only the lines it fills.
    for (const auto& [inicio, tamanho] : {std::pair{1, 139}, {140, 159}, {299, 152}}) {
      const std::string parte = Trecho(texto, inicio, tamanho);
      if (!parte.empty()) rd.Imp(linha++, 6, parte);
    }
  }
  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  rd.Imp(f.corpo.l, f.corpo.c, Trecho(corpo, 1, 150));
  rd.Imp(f.corpo.l + 1, f.corpo.c, Trecho(corpo, 151, 150));
  Imprime(rd, Totais(f.totais, {0, "###.000", false, true, false}), r);

  // The additional notes further down start at whatever line this block leaves. In Quimica's form,
  // with ICMS rows, the title is on 51, the rows start on 52 and the notes on 54; without rows
  // there is no title and the notes move up to 51.
  linha = f.linhaIcms;
  const auto icms = n.IcmsPorCfop();
  if (!icms.empty()) {
    rd.Imp(f.linhaIcms, f.colunaTituloIcms,
           "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
    for (const Registro& i : icms) ImprimeIcms(rd, i, ++linha, {2, 11, 24, 49, 66});
    linha = f.linhaAposIcms;
  }
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  const int tamanho = Comprimento(adicionais);
  if (!r.Nulo("OBSERVACOES_ADICIONAIS")) {
    rd.Imp(linha, f.colunaAdicionais, Trecho(adicionais, 1, 70));
    for (int k = 1; k < 7 && tamanho > k * 70; ++k) {
      if (k >= 4 && linha >= 57) break;
      rd.Imp(++linha, f.colunaAdicionais, Trecho(adicionais, k * 70 + 1, 70));
    }
  }
  if (f.quimica) {
    // One title: its date; more: " / " and each due date.
    const auto vencimentos = Consulta(
        n.conn, kSqlVencimentos, {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
    // The query groups by date, so the number of rows is not the number of titles. Two titles due
    // on the same day come as one row with a count of 2, which selects the " / " form below.
    double titulos = 0;
    for (const Registro& v : vencimentos) titulos += v.Numero("TITULOS");
    std::string texto = "Data Vencimento: ";
    // An invoice without titles also comes here and prints the label alone, hence the check before
    // front().
    if (titulos <= 1) {
      if (!vencimentos.empty()) texto += vencimentos.front().Texto("VENCIMENTO");
    } else {
      for (const Registro& v : vencimentos) texto += " / " + v.Texto("VENCIMENTO");
    }
    // The label takes 17 characters and each " / " with its date 13, so three dates (56) fit whole
    // in the 60 and a fourth is cut.
    rd.Imp(56, 5, Primeiros(texto, 60));
  }
  const auto classes = n.Classificacoes();
  // Up to 8 codes, four to a line: k = 5 goes to the second line, second column. Further codes are
  // not printed.
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    rd.Imp(
        f.linhaClassificacao + static_cast<int>(k / 4), f.colunasClassificacao[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
  rd.Imp(f.cliente.l, f.cliente.c, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60));
  rd.Imp(f.valor.l, f.valor.c,
         "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
  rd.ImpF(f.numero.l, f.numero.c, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")),
          TTipoFonte::expandido);
}

Bloco CabecalhoCorvela(const PosCabecalho& p) {
  Bloco b = Cabecalho(p);
  // Relies on Cabecalho placing the exit mark first in its block; a change of order there would
  // give this font to another field.
  b[0] = b[0].Em(TTipoFonte::comp12);  // the exit mark
  return b;
}

Bloco Valores(std::initializer_list<Campo> campos) {
  return Bloco(campos);
}

// The asterisks of the boxes, from the first totals line `t` (the carrier's three lines below).
Bloco AsteriscosCorvela(int t, int colunaTransportadora, int colunaTipo, int colunaPlaca,
                        int colunaCidade, int colunaUf, int colunaEspecie, int colunaBruto,
                        int colunaLiquido) {
  // Marks the same 22 boxes that TotaisCorvela fills, so a position changed in one function has to
  // change in the other as well.
  return Repete(t, {12, 44, 80, 110, 138}, "******") +
         Repete(t + 2, {12, 44, 80, 110, 138}, "******") +
         Bloco{Lit(t + 5, colunaTransportadora, "****************"),
               Lit(t + 5, colunaTipo, "**"),
               Lit(t + 5, colunaPlaca, "********"),
               Lit(t + 5, 128, "********"),
               Lit(t + 7, colunaTransportadora, "****************"),
               Lit(t + 7, colunaCidade, "****************"),
               Lit(t + 7, colunaUf, "***"),
               Lit(t + 7, 128, "*********"),
               Lit(t + 9, 12, "***"),
               Lit(t + 9, colunaEspecie, "*****"),
               Lit(t + 9, colunaBruto, "*******"),
               Lit(t + 9, colunaLiquido, "*******")};
}

// The totals, carrier and volumes boxes from the first totals line `t`.
PosTotais TotaisCorvela(int t, int colunaTransportadora, int colunaTipo, int colunaPlaca,
                        int colunaCidade, int colunaUf, int colunaEspecie, int colunaBruto,
                        int colunaLiquido) {
  // The order is that of PosTotais. From t = 39 the totals fall on 39 and 41, the carrier on 44
  // and 46, the volumes on 48; CP's form starts at 42 and everything moves down by 3. Columns 12
  // and 128 are common to all the forms.
  return {{t, 12},
          {t, 44},
          {t, 80},
          {t, 110},
          {t, 138},
          {t + 2, 12},
          {t + 2, 44},
          {t + 2, 80},
          {t + 2, 110},
          {t + 2, 138},
          {t + 5, colunaTransportadora},
          {t + 5, colunaTipo},
          {t + 5, colunaPlaca},
          {t + 5, 128},
          {t + 7, colunaTransportadora},
          {t + 7, colunaCidade},
          {t + 7, colunaUf},
          {t + 7, 128},
          {t + 9, 12},
          {t + 9, colunaEspecie},
          {t + 9, colunaBruto},
          {t + 9, colunaLiquido}};
}

// The carrier's columns: name, freight type, plate, city, state; volumes' kind; weights.
struct ColunasCaixas {
  // All plain ints, filled by position below, so a swapped pair compiles and simply prints in the
  // wrong boxes.
  int transportadora, tipo, placa, cidade, uf, especie, bruto, liquido;
};

// Takes the columns as one value, so that a form's totals and its asterisks are built from the
// same constant.
PosTotais TotaisCorvela(int t, const ColunasCaixas& c) {
  return TotaisCorvela(t, c.transportadora, c.tipo, c.placa, c.cidade, c.uf, c.especie, c.bruto,
                       c.liquido);
}
Bloco AsteriscosCorvela(int t, const ColunasCaixas& c) {
  return AsteriscosCorvela(t, c.transportadora, c.tipo, c.placa, c.cidade, c.uf, c.especie, c.bruto,
                           c.liquido);
}

PosCabecalho PosQuimica() {
  return {{4, 108}, {4, 144},  {9, 5},    {9, 50}, {12, 5},  {12, 105}, {12, 148}, {14, 5},
          {14, 90}, {14, 124}, {14, 148}, {16, 5}, {16, 66}, {16, 96},  {16, 106}, {}};
}
PosCabecalho PosCorvela() {
  return {{4, 106}, {4, 144},  {9, 2},    {9, 49}, {12, 2},  {12, 104}, {12, 148}, {14, 4},
          {14, 90}, {14, 124}, {14, 148}, {16, 4}, {16, 66}, {16, 95},  {16, 106}, {}};
}
// Corvela CP's: the district at column 79 on the first sheet, at 90 on the following ones.
PosCabecalho PosCorvelaCP(int colunaBairro) {
  // Only the district's column varies; it is a parameter because CP's following sheets have their
  // own header block.
  return {
      {8, 102},           {4, 144},  {14, 2},   {14, 49}, {17, 2},  {17, 104}, {17, 148}, {19, 4},
      {19, colunaBairro}, {19, 124}, {19, 148}, {21, 4},  {21, 66}, {21, 95},  {21, 106}, {}};
}

const ColunasCaixas kCaixasQuimica = {4, 100, 104, 84, 122, 22, 118, 144};
const ColunasCaixas kCaixasCorvela = {2, 98, 102, 82, 120, 20, 116, 142};

const FormaCorvela kQuimica = {
    true,
    false,
    13,
    20,
    19,
    CabecalhoCorvela(PosQuimica()),
    CabecalhoCorvela(PosQuimica()),
    Valores({Txt(0, 63, "CODIGO_CLASSIFICACAO").Corta(4), Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
             Txt(0, 75, "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, 82, "QUANTIDADE", "00#.###").Alinha(7),
             Num(0, 97, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
             Num(0, 112, "VALOR_TOTAL", "###,###,##0.00").Alinha(10), Num(0, 135, "ICMS", "#0"),
             Num(0, 142, "IPI", "#0"), Num(0, 150, "IPI_VALOR", "###,###,##0.00")}),
    6,
    22,
    0,
    {35, 4},
    TotaisCorvela(39, kCaixasQuimica),
    AsteriscosCorvela(39, kCaixasQuimica),
    51,
    3,
    54,
    3,
    57,
    {3, 18, 34, 50},
    {62, 31},
    {62, 96},
    {62, 142}};

// The one form here with itensTexto set. Its 12 lines run from 20 to 31, right above the tax
// rules' texts fixed on 32.
const FormaCorvela kCorvela = {
    false,
    true,
    12,
    20,
    20,
    CabecalhoCorvela(PosCorvela()),
    CabecalhoCorvela(PosCorvela()),
    Valores({Num(0, 58, "PESO", "#####.00").Alinha(6), Txt(0, 70, "CODIGO_CLASSIFICACAO").Corta(4),
             Txt(0, 75, "CODIGO_SITUACAO_TRIBUTARIA"), Txt(0, 81, "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, 87, "QUANTIDADE", "00#.###").Alinha(7),
             Num(0, 100, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
             Num(0, 120, "VALOR_TOTAL", "###,###,##0.00").Alinha(10), Num(0, 136, "ICMS", "#0.0"),
             Num(0, 142, "IPI", "#0.0"), Num(0, 150, "IPI_VALOR", "###,###,##0.00").Alinha(8)}),
    2,
    12,
    32,
    {35, 2},
    TotaisCorvela(39, kCaixasCorvela),
    AsteriscosCorvela(39, kCaixasCorvela),
    50,
    2,
    53,
    2,
    57,
    {2, 18, 34, 50},
    {61, 30},
    {61, 95},
    {62, 142}};

// Ten lines from 24 to 33, with the tax rules' texts fixed on 35. It is also the one form whose
// two header blocks differ.
const FormaCorvela kCorvelaCP = {
    false,
    false,
    10,
    24,
    24,
    CabecalhoCorvela(PosCorvelaCP(79)),
    CabecalhoCorvela(PosCorvelaCP(90)),
    Valores({Num(0, 72, "PESO", "#####.00").Alinha(6), Txt(0, 83, "CODIGO_CLASSIFICACAO").Corta(4),
             Txt(0, 88, "CODIGO_SITUACAO_TRIBUTARIA"), Txt(0, 94, "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, 99, "QUANTIDADE", "00#.###").Alinha(7),
             Num(0, 119, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
             Num(0, 145, "VALOR_TOTAL", "###,###,##0.00").Alinha(10), Num(0, 156, "ICMS", "#0.0")}),
    2,
    12,
    35,
    {38, 2},
    TotaisCorvela(42, kCaixasCorvela),
    AsteriscosCorvela(42, kCaixasCorvela),
    53,
    2,
    59,
    2,
    60,
    {2, 18, 34, 50},
    {64, 30},
    {64, 95},
    {63, 144}};

// The body callback keeps a reference to `forma`, which must therefore live as long as the layout;
// the namespace constants above do. The choice of kCorvela is made by address, so a copy of that
// form would lose both the printer set-up and the handover of company 6.
LayoutAvulsa CriaCorvela(std::string nome, const FormaCorvela& forma) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = {66, 166, print::TLinha::Seis, print::TSize::S20cpp};
  // Corvela's form only: the printer set-up after Abrir and company 6 handed to Quimica's.
  const bool corvela = &forma == &kCorvela;
  l.antes = corvela ? Antes::DialogoESetup : Antes::DialogoImpressao;
  if (corvela) l.delegacoes = {{6, ImprimeNotaAvulsaCorvelaQuimica}};
  l.cabecalho = forma.cabecalho;
  l.corpo = [&forma](Nota& n) { CorpoCorvela(n, forma); };
  return l;
}

// Ferlux's form: the counted rule of 14 lines, the company's print options and freight block.
const char* const kSqlOpcoesFerlux = R"(SELECT IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA, PERCENTUAL_BASE,
  IMPRIME_FRETE_NOTA
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

const char* const kSqlNotaFerlux = R"(SELECT ALIQUOTA_FRETE, ID_PROPRIEDADE_RURAL
FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// Company 6's own ICMS base: a row only when its debited ICMS adds up to more than 0.
const char* const kSqlBaseEmpresa6 = R"(SELECT * FROM (SELECT SUM(T.BASE_CALCULO) AS BASE_CALCULO,
  SUM(T.IMPOSTO_DEBITADO) AS IMPOSTO_DEBITADO
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIS.TRIBUTACAO_SAIDA T ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
WHERE T.CODIGO_TIPO_IMPOSTO = 1 AND N.CODIGO_EMPRESA = 6
  AND N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA) V WHERE V.IMPOSTO_DEBITADO > 0)";

// Serves the invoice's record and an item's alike, since CorpoFerlux copies the option into each
// item before printing it.
bool Ipi(const Registro& r) {
  return r.Numero("IMPRIME_IPI_NOTA") == 1;
}

// Reads fields that the invoice does not bring by itself: CorpoFerlux has to define DOCUMENTO, the
// print options and the rural property before this block is printed.
Bloco CabecalhoFerlux() {
  return {Numero(7, 148, TTipoFonte::expandido),
          Lit(8, 105, "XX").Se([](const Registro& r) {
            const double tipo = r.Numero("IMPRIME_TIPO_NOTA");
            return tipo == 1 || tipo == 3;
          }),
          Txt(14, 5, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
          Txt(14, 48, "CODIGO_NATUREZA_OPERACAO"),
          Txt(17, 5, "NOME_CLIENTE"),
          Txt(17, 115, "DOCUMENTO"),
          Txt(17, 150, "DATA_EMISSAO"),
          Txt(19, 5, "ENDERECO_CLIENTE"),
          Txt(19, 85, "BAIRRO_CLIENTE"),
          Txt(19, 128, "CEP_CLIENTE"),
          Txt(19, 150, "DATA_SAIDA"),
          Txt(21, 5, "CIDADE_CLIENTE"),
          Txt(21, 70, "FONE_CLIENTE"),
          Txt(21, 98, "UF_CLIENTE"),
          Calc(21, 120, [](const Registro& r) {
            // A natural person's record ("F") without a rural property prints as exempt; with one,
            // or for another person type, the state registration prints.
            return r.Texto("TIPO_PESSOA") == "F" && r.Nulo("ID_PROPRIEDADE_RURAL")
                       ? std::string("ISENTO")
                       : r.Texto("INSCRICAO_ESTADUAL_CLIENTE");
          })};
}

// The plain item columns, or the IPI ones when the company prints IPI.
Bloco ValoresFerlux() {
  // Every column carries one of two opposite conditions, so exactly one set prints for an item.
  // The IPI set starts further left, the weight at 70 instead of 77, to make room for the rate and
  // the amount of the IPI at the right.
  auto plana = [](Campo c) { return c.Se([](const Registro& i) { return !Ipi(i); }); };
  auto ipi = [](Campo c) { return c.Se(Ipi); };
  return {plana(Num(0, 77, "PESO", "#,###,###.000").Alinha(12)),
          plana(Txt(0, 92, "CODIGO_SITUACAO_TRIBUTARIA")),
          plana(Txt(0, 97, "CODIGO_UNIDADE_MEDIDA").Corta(3)),
          plana(Num(0, 105, "QUANTIDADE", "00#.###").Alinha(7)),
          plana(Num(0, 121, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10)),
          plana(Num(0, 147, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)),
          plana(Num(0, 159, "ICMS", "##0.00")),
          ipi(Num(0, 70, "PESO", "#,###,###.000").Alinha(12)),
          ipi(Txt(0, 86, "CODIGO_SITUACAO_TRIBUTARIA")),
          ipi(Txt(0, 92, "CODIGO_UNIDADE_MEDIDA").Corta(3)),
          ipi(Num(0, 95, "QUANTIDADE", "00#.###").Alinha(7)),
          ipi(Num(0, 103, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10)),
          ipi(Num(0, 127, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)),
          ipi(Num(0, 142, "ICMS", "##0.00")),
          ipi(Num(0, 148, "IPI", "##0.00")),
          ipi(Num(0, 154, "IPI_VALOR", "##0.00").Alinha(8, Ajuste::CompletaEsquerda))};
}

// Only the fourth column of the two totals lines moves: CorpoFerlux passes 116 when the company
// prints IPI and 120 otherwise.
PosTotais TotaisFerlux(int colunaIpi) {
  return {{45, 26},  {45, 60},  {45, 85},        {45, colunaIpi}, {45, 148}, {47, 26},
          {47, 60},  {47, 85},  {47, colunaIpi}, {47, 148},       {50, 9},   {50, 94},
          {50, 103}, {50, 138}, {52, 9},         {52, 79},        {52, 122}, {52, 138},
          {54, 20},  {54, 34},  {54, 130},       {54, 152}};
}

// One fixed block for both cases, used only by Folhas on a sheet that continues; its columns do
// not follow the IPI option.
const Bloco kAsteriscosFerlux =
    Repete(45, {26, 60, 90, 120, 148}, "******") + Repete(47, {26, 60, 90, 120, 148}, "******") +
    Bloco{Lit(50, 9, "****************"), Lit(50, 94, "**")} + Repete(50, {103, 138}, "********") +
    Repete(52, {9, 79}, "****************") +
    Bloco{Lit(52, 122, "***"), Lit(52, 138, "*********"), Lit(54, 20, "***"),
          Lit(54, 34, "*****")} +
    Repete(54, {130, 152}, "*******");

// The code is an 8-character text from column 5 (a blank for its sign): its 7 places from 6.
const FormaCorvela kFerlux = {.capacidade = 14,
                              .linhaInicial = 28,
                              .linhaReinicio = 26,
                              .cabecalho = CabecalhoFerlux(),
                              .cabecalhoSeguinte = CabecalhoFerlux(),
                              .itemValores = ValoresFerlux(),
                              .colunaCodigo = 6,
                              .colunaDescricao = 15,
                              .asteriscos = kAsteriscosFerlux,
                              .numero = {68, 107},
                              .pedaco = 53,
                              .pedacos = 4};

// The order is essential: first the extra fields are added to the record, then the header that
// reads them is printed, then the items that may change the sheet, and last the fixed areas of the
// final sheet. Folhas prints the following sheets' header from this same record, so those fields
// are there as well.
void CorpoFerlux(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  const Variant id = r.Valor("SEQUENCIAL_NOTA_SAIDA");
  r.Define("DOCUMENTO", Variant(DocumentoPorTipo(r)));
  for (const Registro& extra : Consulta(n.conn, kSqlNotaFerlux, {{"SEQUENCIAL_NOTA_SAIDA", id}}))
    for (const char* c : {"ALIQUOTA_FRETE", "ID_PROPRIEDADE_RURAL"}) r.Define(c, extra.Valor(c));
  const auto opcoes =
      Consulta(n.conn, kSqlOpcoesFerlux, {{"CODIGO_EMPRESA", r.Valor("CODIGO_EMPRESA")}});
  // All four options are defined even when the company has no parameter row; they are then null.
  for (const char* c :
       {"IMPRIME_TIPO_NOTA", "IMPRIME_IPI_NOTA", "PERCENTUAL_BASE", "IMPRIME_FRETE_NOTA"})
    r.Define(c, opcoes.empty() ? Variant::Null() : opcoes.front().Valor(c));
  Imprime(rd, kFerlux.cabecalho, r);

  auto itens = n.Itens(false);
  Folhas folhas(n, kFerlux, static_cast<int>(itens.size()));
  for (Registro& i : itens) {
    // The column conditions in ValoresFerlux look at the item's record, not the invoice's, so the
    // option must be there before the item prints.
    i.Define("IMPRIME_IPI_NOTA", r.Valor("IMPRIME_IPI_NOTA"));
    folhas.Item(i);
  }

  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  if (Comprimento(corpo) <= 120) {
    rd.Imp(41, 9, corpo);
  } else {
    rd.Imp(41, 9, Trecho(corpo, 1, 150));
    rd.Imp(42, 9, Trecho(corpo, 151, 300));
  }
  // Under ICMS substitution, outside the "SOAP" branch, no own ICMS prints.
  if (r.Numero("BASE_ICMS_SUBSTITUICAO") > 0 &&
      RamoAtividadeEmpresa(n.conn, r.Numero("CODIGO_EMPRESA")) != "SOAP") {
    // The zeros overwrite the invoice's record itself, so this has to come before the totals are
    // printed from it.
    r.Define("BASE_ICMS", Variant(0.0));
    r.Define("IMPOSTO_ICMS", Variant(0.0));
  }
  Imprime(rd, Totais(TotaisFerlux(Ipi(r) ? 116 : 120), {0, "###.000", true, true, false}), r);

  if (r.Numero("PERCENTUAL_BASE") > 0 && r.Numero("IMPRIME_FRETE_NOTA") == 1) {
    const double frete = r.Numero("FRETE");
    // With a freight of 1000, a base of 80 percent and a rate of 12, the base is 800 and the ICMS
    // to withhold 96.
    const double base = frete * r.Numero("PERCENTUAL_BASE") / 100;
    auto valor = [](double v) { return CompletaEsquerda(FormatFloat("#,###,##0.00", v), 12); };
    rd.Imp(57, 10, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
    rd.Imp(58, 10, "VALOR DA PRESTACAO R$        " + valor(frete));
    rd.Imp(59, 10, "BASE DE CALCULO    R$        " + valor(base));
    rd.Imp(60, 10,
           "ICMS A SER RETIDO  R$        " + valor(r.Numero("ALIQUOTA_FRETE") * base / 100));
    rd.Imp(61, 10, "RESPONSAVEL PELO ICMS - VENTREL EXPORT. DE ALIM. E LOGISTICA LTDA.");
  } else {
    rd.Imp(57, 10, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota");
    int linha = 58;
    // Each row is taken as a copy because its operation code is rewritten for printing. The
    // fraction is cut off, not rounded: 5101.9 prints as 5101.
    for (Registro icms : n.IcmsPorCfop()) {
      icms.Define("CODIGO_NATUREZA_OPERACAO",
                  Variant(FormatFloat("0", std::trunc(icms.Numero("CODIGO_NATUREZA_OPERACAO")))));
      ImprimeIcms(rd, icms, linha++, {10, 19, 32, 57, 74});
    }
  }

  // The last line used, not the next free one: each later print adds 1 first. Four lines of notes
  // take 61 to 64, the company's base 65 and the request to return the stub 66, still above the
  // form number on 68.
  int linha = 61;
  if (!r.Nulo("OBSERVACOES_ADICIONAIS")) {
    const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
    rd.Imp(linha, 1, Trecho(adicionais, 1, 80));
    for (int k = 1; k < 4 && Comprimento(adicionais) > k * 80; ++k)
      rd.Imp(++linha, 1, Trecho(adicionais, k * 80 + 1, 80));
  }
  // The inner SUM gives a single row even when nothing matches, but with null amounts, which the
  // outer condition removes; so this prints one line or none.
  for (const Registro& base : Consulta(n.conn, kSqlBaseEmpresa6, {{"SEQUENCIAL_NOTA_SAIDA", id}}))
    rd.Imp(++linha, 10,
           "BASE ICMS(R$ " + FormatFloat("##,###,##0.00", base.Numero("BASE_CALCULO")) + ")");
  rd.Imp(++linha, 10, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO.");
  // The same position as kFerlux.numero, which Folhas uses on sheets that continue; the two must
  // be changed together.
  rd.ImpF(68, 107, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")), TTipoFonte::expandido);
  if (r.Numero("CODIGO_EMPRESA") == 60)
    rd.Imp(69, 115, "Pedido No. - " + r.Texto("SEQUENCIAL_PEDIDO"));
}

// Sets no header in the layout, because the header needs fields that CorpoFerlux defines first;
// the body prints it instead.
LayoutAvulsa CriaFerlux() {
  LayoutAvulsa l;
  l.nome = "Ferlux";
  // A page that holds the form's fields (lines 7 to 69, columns 1 to 164): the host's default
  // one of 66 lines would lose the foot's form number.
  l.pagina = {72, 165, print::TLinha::Seis, print::TSize::S20cpp};
  l.preview = true;
  l.antes = Antes::DialogoImpressao;
  l.numeracao = Numeracao::Sequencia;
  l.corpo = CorpoFerlux;
  return l;
}

}  // namespace

// These follow the forms in the same source file so that the forms are initialised first;
// CriaCorvela copies their header blocks.
const LayoutAvulsa CorvelaQuimica = CriaCorvela("CorvelaQuimica", kQuimica);
const LayoutAvulsa Corvela = CriaCorvela("Corvela", kCorvela);
const LayoutAvulsa CorvelaCP = CriaCorvela("CorvelaCP", kCorvelaCP);
const LayoutAvulsa Ferlux = CriaFerlux();

void ImprimeNotaAvulsaCorvelaQuimica(db::Connection& conn, FormNotaAvulsa* owner,
                                     print::TRDprint& rd) {
  ImprimeAvulsas(CorvelaQuimica, conn, owner, rd);
}
void ImprimeNotaAvulsaCorvela(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Corvela, conn, owner, rd);
}
void ImprimeNotaAvulsaCorvelaCP(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(CorvelaCP, conn, owner, rd);
}
void ImprimeNotaAvulsaFerlux(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Ferlux, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
