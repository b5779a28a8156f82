// The compact sanitary certificates (Senvoro, Kelmar, Daltor, Ruvon, Yrcano, Ferlux): the body of
// product lines, "CONTINUA..." on the last product line of a page another follows, the closing
// block with the page's totals on every page, and on the last page the observation ("OBS: " and
// the memo's lines joined) in rows filled with asterisks, then rows of asterisks to the end of
// the body. Ferlux prints a separator and up to three observation rows instead.
#include <functional>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/certificates/certificados.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints::certificados {
namespace {

using print::TTipoFonte;

struct Pos {
  int l = 0, c = 0;  // l 0: not printed
};

// The closing block a layout prints itself, on fixed lines.
struct BlocoProprio {
  // The placement tables fill these members by position, so their order is part of every table:
  // the third entry of kBlocoSenvoro, {31, 76}, is peso. Inserting or swapping a member here moves
  // the texts of all the blocks.
  Pos notas, serie, peso, quantidade, temperatura, pontoEmbarque, remetente, marca, consignatario,
      origem, embarcador, transporte, destino, hora, lacre, vias, lugar, dia, mes, ano;
  Pos continuaObservacao;          // "CONTINUA..." when the observation breaks the page
  const char* inspecao = nullptr;  // printed for a blank MARCA; none: MARCA as it comes
  // A transit guide's block: the form's totals as of the last item (quantity in two decimals),
  // the place right-aligned in 24 before its comma, every column shifted by `deslocamento`.
  bool guia = false;
  int deslocamento = 0;
};

class Certificado;

struct LayoutCompacto {
  int primeira, linhas;
  int descricao, peso, quantidade, natureza, continua, observacao, largura;
  // A callback, since some forms close through a placement table and others through a method of
  // the print form. It gets the Certificado for the page's totals and the current row.
  std::function<void(Certificado&)> fechamento;
  // Own blocks print "CONTINUA..." when the observation breaks the page; Yrcano's does not.
  std::optional<Pos> continuaObservacao;
  // The guides: a memo on a full page breaks it before the observation; every column shifted.
  bool quebraAntesObservacao = false;
  int deslocamento = 0;
};

// Holds the state of one printing: the next body line, the last product's line and the page's
// totals. Produtos must run before Observacao or ObservacaoFerlux, which go on from the line where
// it stopped and print the last closing block. The layout is kept by reference and has to outlive
// the object.
class Certificado {
 public:
  Certificado(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutCompacto& l,
              int cortaConsignatario = 0)
      : f(form), q(form.Q_Relatorio), l_(l) {
    q.First();
    consignatario = q.FieldByName("CONSIGNATARIO").AsString();
    if (cortaConsignatario) consignatario = Primeiros(consignatario, cortaConsignatario);
    destino = q.FieldByName("DESTINO").AsString();
    linha_ = l_.primeira;
  }

  // The product lines, page by page.
  void Produtos() {
    for (; !q.Eof();) {
      // The test comes before a row is printed, so a page breaks only when another product is
      // waiting. On a form of 16 lines, sixteen products stay on one page and the seventeenth
      // breaks it; the closing block then reads its columns from that seventeenth row.
      if (Cheia()) Quebra();
      Imp(linha_, l_.descricao, q.FieldByName("DESCRICAO").AsString());
      Imp(linha_, l_.peso,
          CompletaEsquerda(FormatFloat(",0.000", q.FieldByName("PESO").AsFloat()), 15));
      Imp(linha_, l_.quantidade,
          CompletaEsquerda(FormatFloat(",0.00", q.FieldByName("QUANTIDADE").AsFloat()), 10));
      Imp(linha_, l_.natureza, q.FieldByName("NATUREZA_VOLUME").AsString());
      quantidade += q.FieldByName("QUANTIDADE").AsFloat();
      peso += q.FieldByName("PESO").AsFloat();
      // Moving on before VerificaDiversos lets it take the consignee and destination of the
      // following row, with the first row's values already stored in the _Ini fields.
      q.Next();
      ultimo_ = linha_++;
      f.Consignatario_Ini = consignatario;
      f.Destino_Ini = destino;
      f.Total_Quantidade = quantidade;
      f.Total_Peso = peso;
      f.VerificaDiversos();
    }
  }

  // "OBS: " and the memo in rows of the layout's width filled with asterisks, then rows of
  // asterisks to the end of the body, and the last closing block.
  void Observacao() {
    // The memo's raw text is tested, so a memo of blanks breaks a full page too. Quebra marks the
    // last product line with "CONTINUA...", which the break inside the loop below does not do.
    if (l_.quebraAntesObservacao && !f.TextoObservacao().empty() && Cheia()) Quebra();
    std::string observacao = RemoveQuebraLinha(f.Observacao());
    if (!TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(observacao).empty())
      observacao = "OBS: " + observacao;
    else
      observacao.clear();
    while (!observacao.empty()) {
      if (Cheia()) {
        // Quebra does not serve here: its "CONTINUA..." goes to the last product's line, which on
        // a second observation page belongs to an earlier page. The mark goes to the layout's own
        // position instead, before NovaPagina leaves the page.
        l_.fechamento(*this);
        if (l_.continuaObservacao)
          Imp(l_.continuaObservacao->l, l_.continuaObservacao->c, "CONTINUA...");
        linha_ = l_.primeira;
        NovaPagina();
      }
      // One row is cut, the rest kept for the next turn, and the loop ends when nothing is left.
      // With a width of 132, a memo of 200 characters is 205 with its prefix: one full row, then
      // 73 characters and 59 asterisks.
      std::string linha = Primeiros(observacao, l_.largura);
      observacao = Trecho(observacao, l_.largura + 1, Comprimento(observacao));
      linha += ReplicaCaractere('*', l_.largura - Comprimento(linha));
      Imp(linha_++, l_.observacao, linha);
    }
    while (!Cheia()) Imp(linha_++, l_.observacao, ReplicaCaractere('*', l_.largura));
    l_.fechamento(*this);
  }

  // Ferlux: a separator of 70 asterisks and up to three rows of the memo's 126-character parts.
  void ObservacaoFerlux() {
    auto quebra = [this] {
      if (Cheia()) Quebra();
    };
    const std::string texto = f.TextoObservacao();
    // Nothing is done only for an empty memo on a full page. Otherwise a full page is broken
    // first, and the separator is left out at the top of the new page, where no product stands
    // above it.
    if (!texto.empty() || !Cheia()) {
      quebra();
      if (linha_ != l_.primeira)
        f.RDprint1.ImpF(linha_++, l_.observacao + l_.deslocamento, ReplicaCaractere('*', 70),
                        TTipoFonte::normal);
    }
    const int n = Comprimento(f.Observacao());
    // A row is printed for each 126 characters or part of them: 252 give two rows and 300 give
    // three. 400 still give three, so the text from character 379 on is left out.
    for (int p = 0; p < 3 && n > p * 126; ++p) {
      quebra();
      Imp(linha_++, l_.observacao,
          TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(
              TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(Trecho(texto, p * 126 + 1, 126))));
    }
    l_.fechamento(*this);
  }

  void Imp(int linha, int coluna, const std::string& texto) {
    f.RDprint1.ImpF(linha, coluna + l_.deslocamento, texto, TTipoFonte::comp17);
  }

  TF_Rel_Nota_Avulsa_Certificado_Inspecao& f;
  data::Query& q;
  std::string consignatario, destino;  // of the first row
  double peso = 0, quantidade = 0;     // of the page

 private:
  bool Cheia() const { return linha_ - l_.primeira >= l_.linhas; }
  // The page's closing block, "CONTINUA..." on its last product line, a new page.
  void Quebra() {
    // The block goes first, while the page's totals still stand and the printer is still on the
    // page; NovaPagina clears the totals.
    l_.fechamento(*this);
    linha_ = l_.primeira;
    Imp(ultimo_, l_.continua, "CONTINUA...");
    NovaPagina();
  }
  void NovaPagina() {
    f.RDprint1.Novapagina();
    peso = quantidade = 0;
  }

  const LayoutCompacto& l_;
  int linha_ = 0, ultimo_ = 0;
};

std::string Texto(const QLineEdit* e) {
  return e->text().toStdString();
}
bool Digitado(const QLineEdit* e) {
  return !TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(Texto(e)).empty();
}

// The transport: road transport with the typed means and plate when the company's data print,
// else the typed means, or road transport with the plate.
std::string Transporte(const TF_Rel_Nota_Avulsa_Certificado_Inspecao& f) {
  std::string texto;
  if (f.ImprimeDados()) {
    texto = "RODOVIARIO";
    if (Digitado(f.edMeioTransporte)) texto += " - " + Texto(f.edMeioTransporte);
    if (Digitado(f.edPlaca)) texto += " - " + Texto(f.edPlaca);
    return texto;
  }
  // With the means CARRETA and the plate ABC1D23 this gives "CARRETA - ABC1D23", with the plate
  // alone "RODOVIARIO - ABC1D23", and with neither an empty text. The branch above turns the first
  // case into "RODOVIARIO - CARRETA - ABC1D23".
  if (Digitado(f.edMeioTransporte)) texto = Texto(f.edMeioTransporte);
  if (Digitado(f.edPlaca))
    texto = (texto.empty() ? "RODOVIARIO" : texto) + " - " + Texto(f.edPlaca);
  return texto;
}

// Columns are read from the row the data set stands on, which at a product page break is the next
// page's first product. The consignee is kept from the first row instead.
void ImprimeBloco(Certificado& c, const BlocoProprio& b) {
  const TF_Rel_Nota_Avulsa_Certificado_Inspecao& f = c.f;
  auto campo = [&c](const char* nome) { return c.q.FieldByName(nome).AsString(); };
  auto imp = [&c, &b](const Pos& p, const std::string& texto,
                      print::TFonte fonte = TTipoFonte::comp17) {
    if (p.l) c.f.RDprint1.ImpF(p.l, p.c + b.deslocamento, texto, fonte);
  };
  imp(b.notas, campo("NOTAS"));
  imp(b.serie, Texto(f.edSerie));
  // The two sources differ on a page that holds only observation. After products weighing 100 and
  // 50, NovaPagina has cleared c.peso, so a certificate closes that page with zero; the form's
  // totals are not cleared, so a guide prints 150 again.
  if (b.guia) {
    imp(b.peso, CompletaEsquerda(FormatFloat(",0.000", f.Total_Peso), 15));
    imp(b.quantidade, CompletaEsquerda(FormatFloat(",0.00", f.Total_Quantidade), 10));
  } else {
    imp(b.peso, CompletaEsquerda(FormatFloat(",0.000", c.peso), 15));
    imp(b.quantidade, CompletaEsquerda(FormatFloat(",0.000", c.quantidade), 9));
  }
  imp(b.temperatura, Texto(f.edGrau1) + " " + Texto(f.edGrau2));
  imp(b.pontoEmbarque, campo("PONTO_EMBARQUE"));
  imp(b.remetente, campo("REMETENTE"));
  const std::string marca = campo("MARCA");
  imp(b.marca, b.inspecao && TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(marca).empty()
                   ? b.inspecao
                   : marca);
  imp(b.consignatario, f.ImprimeDiversos ? "DIVERSOS" : c.consignatario);
  // The brand here is MARCA as stored, without the inspection text that may replace a blank one
  // above. With the company's data the number comes from the data set too; otherwise it is the
  // typed one.
  imp(b.origem, f.ImprimeDados() ? marca + " - S.I.F " + campo("SIF")
                                 : campo("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + Texto(f.EdtSif));
  imp(b.embarcador, campo("EMBARCADOR"));
  imp(b.transporte, Transporte(f));
  imp(b.destino, f.ImprimeDiversos ? "DIVERSOS" : campo("DESTINO"));
  // Zero stands for no seal time, so 00:00 prints nothing either.
  if (f.HoraLacre() != 0) imp(b.hora, TimeToStr(TDateTime(f.HoraLacre())));
  imp(b.lacre, Texto(f.edNumeroLacre));
  imp(b.vias, FormatFloat("00", f.Vias()));
  // For a city that fits, the guide's text is 25 characters, 24 and the comma; the certificate
  // counts the comma among its 30.
  imp(b.lugar,
      b.guia ? CompletaEsquerda(campo("CIDADE"), 24) + ","
             : CompletaEsquerda(campo("CIDADE") + ",", 30),
      b.guia ? TTipoFonte::normal : TTipoFonte::comp17);
  const TDateTime hoje = DataServidor(f.Conexao());
  imp(b.dia, FormatDateTime("dd", hoje), TTipoFonte::normal);
  imp(b.mes, NomeMes(DecodeDate(hoje).Month), TTipoFonte::normal);
  imp(b.ano, FormatDateTime("yy", hoje), TTipoFonte::normal);
}

// The blocks' placements (line, column).
const BlocoProprio kBlocoSenvoro{{31, 22},  {31, 53},  {31, 76},  {31, 97},     {31, 110}, {34, 34},
                                 {34, 90},  {35, 34},  {35, 90},  {36, 34},     {36, 90},  {38, 34},
                                 {38, 90},  {39, 34},  {39, 90},  {40, 61},     {},        {44, 76},
                                 {44, 100}, {44, 120}, {33, 125}, "S.I.F. 4307"};
const BlocoProprio kBlocoKelmarComestivel{
    {25, 22}, {25, 55}, {25, 72},  {25, 92},  {25, 109}, {27, 33},     {27, 89}, {28, 33},
    {28, 89}, {29, 33}, {29, 89},  {30, 33},  {30, 89},  {31, 33},     {31, 89}, {33, 71},
    {35, 62}, {35, 94}, {35, 107}, {35, 130}, {25, 124}, "S.I.F. 2518"};
// The boarding point, brand, origin, transport, copies and place have no position on this form; of
// the left column only the seal time remains.
const BlocoProprio kBlocoKelmarOutros{
    {25, 22}, {25, 55}, {25, 76},  {25, 96},  {25, 113}, {},           {27, 89}, {},
    {28, 89}, {},       {29, 89},  {},        {30, 89},  {31, 33},     {31, 89}, {},
    {},       {35, 75}, {35, 103}, {35, 121}, {25, 124}, "S.I.F. 2518"};
const BlocoProprio kBlocoDaltor{{24, 20},  {24, 54},  {24, 78}, {24, 95}, {24, 111}, {26, 25},
                                {26, 93},  {27, 24},  {27, 94}, {28, 28}, {28, 93},  {29, 25},
                                {29, 92},  {30, 29},  {30, 93}, {31, 61}, {},        {33, 95},
                                {33, 105}, {33, 134}, {25, 125}};
const BlocoProprio kBlocoRuvon{{24, 25}, {24, 55},  {24, 75}, {24, 95}, {24, 120}, {26, 25},
                               {26, 87}, {27, 23},  {27, 89}, {28, 32}, {28, 88},  {29, 25},
                               {29, 84}, {30, 32},  {30, 87}, {31, 64}, {},        {34, 87},
                               {34, 95}, {34, 132}, {25, 125}};

// Kelmar's other block one line higher for an edibility neither 0 nor 1.
BlocoProprio UmaLinhaAcima(BlocoProprio b) {
  for (Pos* p : {&b.notas,         &b.serie,      &b.peso,    &b.quantidade,    &b.temperatura,
                 &b.pontoEmbarque, &b.remetente,  &b.marca,   &b.consignatario, &b.origem,
                 &b.embarcador,    &b.transporte, &b.destino, &b.hora,          &b.lacre,
                 &b.vias,          &b.lugar,      &b.dia,     &b.mes,           &b.ano})
    if (p->l) --p->l;
  return b;
}

// The entries of colunas are description, weight, quantity, nature and "CONTINUA...", in that
// order. The callback keeps a reference to bloco, so the block must live as long as the layout. It
// also needs a real continuaObservacao, which Imp prints untested.
LayoutCompacto Proprio(int primeira, int linhas, std::array<int, 5> colunas, int observacao,
                       int largura, const BlocoProprio& bloco) {
  return {primeira,
          linhas,
          colunas[0],
          colunas[1],
          colunas[2],
          colunas[3],
          colunas[4],
          observacao,
          largura,
          [&bloco](Certificado& c) { ImprimeBloco(c, bloco); },
          bloco.continuaObservacao};
}

void Imprime(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutCompacto& layout,
             int cortaConsignatario = 0) {
  Certificado c(form, layout, cortaConsignatario);
  c.Produtos();
  c.Observacao();
}

}  // namespace

void ImprimeCertificadoSenvoro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  // With a single layout the result is not needed; the call stays for its check, which stops the
  // printing when the invoice has no product.
  form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto layout =
      Proprio(14, 16, {5, 76, 97, 110, 125}, 5, 132, kBlocoSenvoro);
  Imprime(form, layout);
}

void ImprimeCertificadoKelmar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  const int comestivel = form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto comestiveis =
      Proprio(15, 10, {4, 72, 92, 109, 124}, 4, 132, kBlocoKelmarComestivel);
  static const LayoutCompacto outros =
      Proprio(12, 12, {4, 76, 96, 113, 124}, 4, 132, kBlocoKelmarOutros);
  // Static and declared before outrosAcima, whose callback goes on referring to it after this
  // call.
  static const BlocoProprio acima = UmaLinhaAcima(kBlocoKelmarOutros);
  static const LayoutCompacto outrosAcima = Proprio(12, 12, {4, 76, 96, 113, 124}, 4, 132, acima);
  Imprime(form, comestivel == 1 ? comestiveis : comestivel == 0 ? outros : outrosAcima);
}

void ImprimeCertificadoDaltor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto layout = Proprio(14, 10, {5, 78, 95, 111, 125}, 5, 132, kBlocoDaltor);
  Imprime(form, layout);
}

void ImprimeCertificadoRuvon(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto layout = Proprio(12, 11, {7, 75, 95, 120, 125}, 7, 130, kBlocoRuvon);
  Imprime(form, layout, 34);
}

void ImprimeCertificadoYrcano(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutCompacto layout{
      15,          22,
      7,           93,
      113,         130,
      120,         7,
      150,         [](Certificado& c) { c.f.ImprimeTotaisCertificadoSanitarioYrcano(); },
      std::nullopt};
  Imprime(form, layout);
}

void ImprimeCertificadoFerlux(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  auto fechamento = [](Certificado& c) { c.f.ImprimeTotaisCertificadoSanitario(); };
  static const LayoutCompacto metodoC{13,  10, 5,   66,         87,          103,
                                      115, 5,  126, fechamento, std::nullopt};
  static const LayoutCompacto outro{12,  10, 15,  76,         97,          113,
                                    125, 15, 126, fechamento, std::nullopt};
  const Variant metodo = LeConfiguracao(form.Conexao(), "calculo_faturamento");
  // A missing setting counts as any method other than METODO_C: the body then starts one line
  // higher and ten columns further right.
  Certificado c(form, !metodo.IsNull() && metodo.AsString() == "METODO_C" ? metodoC : outro);
  c.Produtos();
  c.ObservacaoFerlux();
}

// The transit guides of the compact forms: the certificates' procedure with the form's totals in
// the closing block and a page break before the observation when a memo meets a full page.
namespace {

// The last value moves the block one column left and must match the shift given to Guia for the
// body: NOTAS, set at 20, prints at 19.
const BlocoProprio kGuiaKelmar{{26, 20},  {26, 53},  {26, 77}, {26, 97},      {26, 114}, {28, 34},
                               {28, 90},  {29, 34},  {29, 90}, {30, 34},      {30, 90},  {31, 34},
                               {31, 90},  {32, 34},  {32, 90}, {34, 70},      {},        {36, 95},
                               {36, 108}, {36, 131}, {},       "S.I.F. 2518", true,      -1};
const BlocoProprio kGuiaSenvoro{{31, 22},  {31, 53},  {31, 76}, {31, 97},      {31, 110}, {34, 34},
                                {34, 90},  {35, 34},  {35, 90}, {36, 34},      {36, 90},  {38, 34},
                                {38, 90},  {39, 34},  {39, 90}, {40, 61},      {44, 39},  {44, 84},
                                {44, 105}, {44, 130}, {},       "S.I.F. 4307", true};
const BlocoProprio kGuiaDaltorComestivel{
    {29, 32},  {29, 63}, {29, 70},  {29, 90},  {29, 114}, {31, 27}, {31, 98},  {33, 26},
    {33, 103}, {35, 35}, {35, 102}, {37, 28},  {37, 97},  {39, 36}, {39, 100}, {41, 75},
    {49, 50},  {49, 92}, {49, 103}, {49, 134}, {},        nullptr,  true};
const BlocoProprio kGuiaDaltorNaoComestivel{
    {25, 25}, {25, 57}, {25, 70},  {25, 90},  {25, 110}, {27, 32}, {27, 92}, {28, 30},
    {28, 97}, {29, 37}, {29, 95},  {31, 30},  {31, 90},  {32, 39}, {32, 92}, {34, 78},
    {36, 50}, {36, 95}, {36, 108}, {36, 134}, {},        nullptr,  true};
const BlocoProprio kGuiaRuvon{{24, 33},  {24, 64},  {24, 75},  {24, 95}, {24, 119}, {25, 36},
                              {25, 100}, {26, 34},  {26, 104}, {27, 44}, {27, 102}, {28, 36},
                              {28, 97},  {29, 45},  {29, 101}, {30, 87}, {33, 38},  {33, 84},
                              {33, 95},  {33, 132}, {},        nullptr,  true};

// The entries of colunas are description, weight, quantity and nature; the observation shares the
// description's column, and "CONTINUA..." stands at 125 before the shift. As in Proprio, bloco is
// held by reference and must outlive the layout.
LayoutCompacto Guia(int primeira, int linhas, int deslocamento, std::array<int, 4> colunas,
                    int largura, const BlocoProprio& bloco) {
  return {primeira,     linhas,
          colunas[0],   colunas[1],
          colunas[2],   colunas[3],
          125,          colunas[0],
          largura,      [&bloco](Certificado& c) { ImprimeBloco(c, bloco); },
          std::nullopt, true,
          deslocamento};
}

}  // namespace

void ImprimeGuiaKelmar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto layout = Guia(15, 10, -1, {5, 77, 97, 114}, 133, kGuiaKelmar);
  Imprime(form, layout);
}

void ImprimeGuiaSenvoro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  form.VerificaProdutoComestivelNaoComestivel();
  static const LayoutCompacto layout = Guia(14, 16, 0, {5, 76, 97, 110}, 132, kGuiaSenvoro);
  Imprime(form, layout);
}

void ImprimeGuiaDaltor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutCompacto comestivel =
      Guia(16, 12, 0, {8, 70, 90, 114}, 128, kGuiaDaltorComestivel);
  static const LayoutCompacto outros =
      Guia(15, 9, 0, {8, 70, 90, 110}, 128, kGuiaDaltorNaoComestivel);
  // The choice comes from the form's field and not from a product check here, so the field has to
  // be set before the call; its initial 0 picks the inedible form.
  Imprime(form, form.layout_comestivel ? comestivel : outros);
}

void ImprimeGuiaRuvon(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutCompacto layout = Guia(12, 12, 0, {13, 75, 95, 119}, 125, kGuiaRuvon);
  Imprime(form, layout, 34);
}

void ImprimeGuiaYrcano(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  // After the shift of -5 the body columns are those of Yrcano's certificate: 12 becomes 7, 98
  // becomes 93, 118 becomes 113 and 135 becomes 130.
  static const LayoutCompacto layout{
      15,           22,   12, 98,  118,
      135,          125,  12, 150, [](Certificado& c) { c.f.ImprimeTotaisGuiaTransitoYrcano(); },
      std::nullopt, true, -5};
  Imprime(form, layout);
}

}  // namespace kapro::prints::certificados
