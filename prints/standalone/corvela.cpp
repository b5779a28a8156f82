// The Corvela firm's standalone-invoice forms: the Corvela one, which hands company 6 to the
// Corvela Quimica one. Both count their rows: a sheet holds a fixed number of item lines (the
// carried line takes one of them), the amount carried to the next sheet.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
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

struct FormaCorvela {
  bool quimica;     // Corvela Quimica's: the RICMS regime's texts and the due dates
  bool itensTexto;  // items without quantity, of services or long: only code and text
  int capacidade, linhaInicial, linhaReinicio;
  Bloco cabecalho, cabecalhoSeguinte;  // the first sheet's and the following ones' header
  Bloco itemValores;                   // the value columns of a priced item
  int colunaCodigo, colunaDescricao;
  int linhaGrupo;  // the tax rules' texts (0: below the items, or from line 35 when they are low)
  Pos corpo;
  PosTotais totais;
  Bloco asteriscos;
  int linhaIcms, colunaTituloIcms, linhaAposIcms, colunaAdicionais;
  int linhaClassificacao;
  std::array<int, 4> colunasClassificacao;
  Pos cliente, valor, numero;
};

// The carried amount and the line advance of a counted sheet.
class Folhas {
 public:
  Folhas(Nota& n, const FormaCorvela& f, int linhas)
      : n_(n), f_(f), total_(linhas), linha_(f.linhaInicial) {}

  void Avanca() {
    print::TRDprint& rd = n_.rd;
    if (naFolha_ >= f_.capacidade - mostrado_ && total_ > f_.capacidade) {
      pendente_ = true;
      rd.Imp(++linha_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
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

  void Item(const Registro& i) {
    const std::string descricao = Descricao(i);
    const bool comValor =
        !f_.itensTexto ||
        (i.Numero("QUANTIDADE") != 0 && i.Texto("TIPO") == "P" && Comprimento(descricao) <= 200);
    const int pedaco = comValor ? 40 : 140;
    const int pedacos = comValor ? 5 : 10;
    ++naFolha_;
    n_.rd.Imp(linha_, f_.colunaCodigo, AlinhaDireita(i.Texto("CODIGO_PRODUTO"), 7));
    if (comValor) {
      Imprime(n_.rd, f_.itemValores, i, linha_);
      soma_ += i.Numero("VALOR_TOTAL");
    }
    n_.rd.Imp(linha_, f_.colunaDescricao, Trecho(descricao, 1, pedaco));
    for (int k = 1; k < pedacos && Comprimento(descricao) > k * pedaco; ++k) {
      ++naFolha_;
      ++total_;
      Avanca();
      n_.rd.Imp(linha_, f_.colunaDescricao, Trecho(descricao, k * pedaco + 1, pedaco));
    }
    Avanca();
  }

  int& Linha() { return linha_; }

 private:
  Nota& n_;
  const FormaCorvela& f_;
  int total_;
  int linha_;
  int naFolha_ = 0;
  int mostrado_ = 0;
  double soma_ = 0;
  bool pendente_ = false;
};

void CorpoCorvela(Nota& n, const FormaCorvela& f) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  const auto itens = n.Itens(false);
  Folhas folhas(n, f, static_cast<int>(itens.size()));
  for (const Registro& i : itens) folhas.Item(i);

  int& linha = folhas.Linha();
  if (f.linhaGrupo > 0)
    linha = f.linhaGrupo;
  else if (linha < 23)
    ++linha;
  else
    linha = 35;
  for (const Registro& o : n.ObservacoesGrupo(f.quimica)) {
    const std::string texto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
    for (const auto& [inicio, tamanho] : {std::pair{1, 139}, {140, 159}, {299, 152}}) {
      const std::string parte = Trecho(texto, inicio, tamanho);
      if (!parte.empty()) rd.Imp(linha++, 6, parte);
    }
  }
  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  rd.Imp(f.corpo.l, f.corpo.c, Trecho(corpo, 1, 150));
  rd.Imp(f.corpo.l + 1, f.corpo.c, Trecho(corpo, 151, 150));
  Imprime(rd, Totais(f.totais, {0, "###.000", false, true, false}), r);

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
    double titulos = 0;
    for (const Registro& v : vencimentos) titulos += v.Numero("TITULOS");
    std::string texto = "Data Vencimento: ";
    if (titulos <= 1) {
      if (!vencimentos.empty()) texto += vencimentos.front().Texto("VENCIMENTO");
    } else {
      for (const Registro& v : vencimentos) texto += " / " + v.Texto("VENCIMENTO");
    }
    rd.Imp(56, 5, Primeiros(texto, 60));
  }
  const auto classes = n.Classificacoes();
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
  int transportadora, tipo, placa, cidade, uf, especie, bruto, liquido;
};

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

}  // namespace

const LayoutAvulsa CorvelaQuimica = CriaCorvela("CorvelaQuimica", kQuimica);
const LayoutAvulsa Corvela = CriaCorvela("Corvela", kCorvela);
const LayoutAvulsa CorvelaCP = CriaCorvela("CorvelaCP", kCorvelaCP);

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

}  // namespace kapro::prints::avulsa
