// The sanitary certificates and transit guides of the Dunaxe firm's continuous forms and of the
// forms built like them: one procedure over the layouts (certificates A, A', B, C, D; guides of
// the Dunaxe plant, Lenfar, Dunaxe Quindo, Cambrel and the Quindo plant); a member picks one
// layout for edible products and one for the others.
#include <algorithm>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "prints/certificates/certificados.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints::certificados {
namespace {

// Fechamento prints its positions without testing the line, so a layout that leaves one as {}
// needs a switch that skips it, as a null planta does for dunaxe in GuiaQuindo.
struct Pos {
  int l = 0, c = 0;  // l 0: not printed
};

// Some tables fill these members by position and others by name; the order counts for both, since
// designated initialisers have to follow it. A new member belongs at the end, with a default that
// leaves the existing layouts as they are.
struct LayoutDunaxe {
  int primeira;  // first body line B
  int linhas;    // body lines N
  int deslocamento = 0;
  int peso, quantidade, natureza;  // columns of the product line (description at 8)
  Pos notas{}, serie{}, pesoPagina{}, quantidadePagina{}, temperatura{}, pontoEmbarque{},
      remetente{}, dunaxe{}, consignatario{}, sif{}, embarcador{}, transporte{}, destino{}, hora{},
      lacre{}, vias{}, lugar{}, dia{}, mes{}, ano{};
  bool semHora = false;    // "XXXXXX" for a seal time of zero
  bool anoCurto = false;   // the year as "YY"
  bool serieTres = false;  // series "1" printed as "3"
  int largura = 120;       // of an observation row and of a row of "x"
  int colunaObservacao = 8;
  int colunaDescricao = 8;
  int colunaCodigoSif = 0;              // CODIGO_PRODUTO_SIF before the description; 0: none
  const char* planta = "DUNAXE";        // the plant's name in the closing block; none: not printed
  int linhaMarca = 0, colunaMarca = 0;  // MARCA in the closing block; line 0: none
  bool sifDoDado = false;               // the inspection number from the data set, not the form
  bool dataNormal = false;              // the place-and-date line in the normal font
  bool observacaoAbaixo = false;  // the observation right below the rows, closed by one "x" row
};

constexpr LayoutDunaxe kA{
    16,        18,        0,         80,        103,      122,       {35, 30},  {35, 60},  {35, 80},
    {35, 103}, {35, 122}, {37, 37},  {37, 106}, {39, 37}, {39, 106}, {41, 49},  {41, 106}, {43, 36},
    {43, 106}, {45, 49},  {45, 106}, {47, 99},  {50, 64}, {50, 101}, {50, 115}, {50, 150}};
constexpr LayoutDunaxe kB{
    19,        14,        0,         78,        100,      119,       {34, 30},  {34, 60},  {34, 78},
    {34, 100}, {34, 120}, {36, 37},  {36, 106}, {38, 37}, {38, 106}, {40, 49},  {40, 106}, {42, 36},
    {42, 106}, {45, 49},  {45, 106}, {47, 95},  {49, 62}, {49, 101}, {49, 115}, {49, 150}};
constexpr LayoutDunaxe kC{
    17,        12,        0,         85,        106,      130,       {29, 30},  {29, 60},  {29, 85},
    {29, 106}, {29, 132}, {33, 37},  {33, 106}, {35, 37}, {35, 106}, {37, 40},  {37, 106}, {39, 34},
    {39, 106}, {41, 49},  {41, 106}, {43, 85},  {47, 62}, {47, 101}, {47, 117}, {47, 150}};
// The two flags at the end are semHora and anoCurto: a missing seal time prints as "XXXXXX" and
// the year has two digits.
constexpr LayoutDunaxe kD{20,        16,        0,         77,        100,       130,
                          {38, 30},  {38, 60},  {38, 77},  {38, 100}, {38, 130}, {40, 37},
                          {40, 115}, {42, 37},  {42, 115}, {44, 40},  {44, 115}, {46, 34},
                          {46, 115}, {48, 49},  {48, 115}, {50, 90},  {53, 62},  {53, 101},
                          {53, 117}, {53, 150}, true,      true};

// A with 16 body lines from line 18, four columns further right, the place and date on line 49.
constexpr LayoutDunaxe LinhaA() {
  LayoutDunaxe l = kA;
  l.primeira = 18;
  l.linhas = 16;
  // The shift reaches the closing block too, so the columns set below are still moved by four: the
  // place, given as 53, prints at 57.
  l.deslocamento = 4;
  l.lugar = {49, 53};
  l.dia = {49, 92};
  l.mes = {49, 108};
  l.ano = {49, 142};
  return l;
}
constexpr LayoutDunaxe kALinha = LinhaA();

// B with its 14 body lines from line 18.
constexpr LayoutDunaxe LinhaB() {
  LayoutDunaxe l = kB;
  l.primeira = 18;
  return l;
}
constexpr LayoutDunaxe kBLinha = LinhaB();

// The transit guides: the plant's edible and inedible forms, Lenfar's and Quindo's.
constexpr LayoutDunaxe kGuiaComestivel{
    17,        18,        0,         80,       103,       122,       {36, 30},  {36, 60},
    {36, 80},  {36, 103}, {36, 122}, {38, 37}, {38, 107}, {40, 37},  {40, 107}, {42, 49},
    {42, 107}, {44, 37},  {44, 107}, {46, 49}, {46, 107}, {49, 104}, {51, 64},  {51, 101},
    {51, 115}, {51, 150}, false,     false,    true};
// The flag at the end is serieTres, so a typed series 1 prints as 3, as on the edible form and on
// Lenfar's.
constexpr LayoutDunaxe kGuiaNaoComestivel{
    17,        17,        0,         80,       103,       122,       {35, 30},  {35, 60},
    {35, 80},  {35, 103}, {35, 122}, {37, 37}, {37, 107}, {39, 37},  {39, 107}, {42, 49},
    {42, 107}, {44, 36},  {44, 107}, {46, 49}, {46, 107}, {48, 104}, {50, 64},  {50, 101},
    {50, 115}, {50, 150}, false,     false,    true};
constexpr LayoutDunaxe kGuiaLenfar{17,        12,        0,         85,        106,       130,
                                   {29, 30},  {29, 60},  {29, 85},  {29, 106}, {29, 132}, {33, 37},
                                   {33, 107}, {35, 37},  {35, 107}, {37, 40},  {37, 107}, {39, 34},
                                   {39, 107}, {41, 49},  {41, 107}, {43, 85},  {47, 62},  {47, 101},
                                   {47, 117}, {47, 150}, false,     false,     true};
// The numbers equal those of certificate A, in a table of their own. serieTres stays off, so the
// series prints as typed.
constexpr LayoutDunaxe kGuiaQuindo{
    16,        18,        0,         80,        103,      122,       {35, 30},  {35, 60},  {35, 80},
    {35, 103}, {35, 122}, {37, 37},  {37, 106}, {39, 37}, {39, 106}, {41, 49},  {41, 106}, {43, 36},
    {43, 106}, {45, 49},  {45, 106}, {47, 99},  {50, 64}, {50, 101}, {50, 115}, {50, 150}};

// Cambrel's guide: 131-character observation rows from column 1, its plant's name.
constexpr LayoutDunaxe kGuiaCambrel{.primeira = 17,
                                    .linhas = 14,
                                    .peso = 68,
                                    .quantidade = 86,
                                    .natureza = 108,
                                    .notas = {33, 18},
                                    .serie = {33, 41},
                                    .pesoPagina = {33, 68},
                                    .quantidadePagina = {33, 86},
                                    .temperatura = {33, 115},
                                    .pontoEmbarque = {36, 22},
                                    .remetente = {36, 83},
                                    .dunaxe = {38, 22},
                                    .consignatario = {38, 83},
                                    .sif = {40, 32},
                                    .embarcador = {40, 83},
                                    .transporte = {42, 25},
                                    .destino = {42, 83},
                                    .hora = {44, 42},
                                    .lacre = {44, 83},
                                    .vias = {46, 81},
                                    .lugar = {49, 33},
                                    .dia = {49, 73},
                                    .mes = {49, 83},
                                    .ano = {49, 123},
                                    .largura = 131,
                                    .colunaObservacao = 1,
                                    .colunaDescricao = 1,
                                    .planta = "RAVEDUZURA"};

// Quindo's guide: the product's code with its inspection number, the brand, the two-digit year;
// 12 body lines for inedible goods, 13 for edible ones with the observation right below them.
constexpr LayoutDunaxe GuiaQuindo(int linhas, bool comestivel) {
  return {.primeira = 15,
          .linhas = linhas,
          .peso = 80,
          .quantidade = 101,
          .natureza = 122,
          .notas = {27, 26},
          .serie = {27, 53},
          .pesoPagina = {27, 80},
          .quantidadePagina = {27, 101},
          .temperatura = {27, 116},
          .pontoEmbarque = {29, 40},
          .remetente = {29, 104},
          .consignatario = {30, 104},
          .sif = {31, 40},
          .embarcador = {31, 104},
          .transporte = {32, 40},
          .destino = {32, 104},
          .hora = {33, 40},
          .lacre = {33, 104},
          .vias = {34, 89},
          .lugar = {40, 49},
          .dia = {40, 99},
          .mes = {40, 113},
          .ano = {40, 143},
          .anoCurto = true,
          .serieTres = true,
          .colunaDescricao = 20,
          .colunaCodigoSif = 7,
          .planta = nullptr,
          .linhaMarca = 30,
          .colunaMarca = 40,
          .sifDoDado = true,
          .dataNormal = true,
          .observacaoAbaixo = comestivel};
}
constexpr LayoutDunaxe kGuiaQuindoComestivel = GuiaQuindo(13, true);
constexpr LayoutDunaxe kGuiaQuindoNaoComestivel = GuiaQuindo(12, false);

// Prints one document over a layout. linha_ is the next body line, observacao_ the text still to
// print, and peso_ and quantidade_ the totals of the current page. The layout is kept by
// reference, which the namespace-level tables allow.
class Documento {
 public:
  Documento(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutDunaxe& l)
      : f_(form), q_(form.Q_Relatorio), l_(l) {}

  void Imprime() {
    q_.First();
    // Consignee and shipper are saved from the first row because Fechamento runs after the data
    // set has moved on. Its other columns come from the current row, at a product page break the
    // next page's first product.
    consignatario_ = q_.FieldByName("CONSIGNATARIO").AsString();
    embarcador_ = q_.FieldByName("EMBARCADOR").AsString();
    linha_ = l_.primeira;
    observacao_ = f_.Observacao();
    const int n = Comprimento(observacao_);
    // k is the number of rows the observation needs, rounded up and at most 8, kept free at the
    // foot of the body. For 250 characters in rows of 120, (250 + 119) / 120 gives 3. On layout A
    // the last line for products and filler is then 16 + 18 - 1 - 3 = 30, and the text takes 31 to
    // 33.
    const int k = std::min(8, (n + l_.largura - 1) / l_.largura);
    ultimaItem_ = l_.primeira + l_.linhas - 1 - k;
    int produtos = 0;
    for (; !q_.Eof();) {
      ++produtos;
      // produtos counts the whole document, not the page. The break waits for a further product,
      // so a page that is exactly full is not followed by an empty one.
      if (produtos + k > l_.linhas && Cheia()) NovaPagina();
      if (l_.colunaCodigoSif)
        ImpF(linha_, l_.colunaCodigoSif, q_.FieldByName("CODIGO_PRODUTO_SIF").AsString());
      ImpF(linha_, l_.colunaDescricao, q_.FieldByName("DESCRICAO").AsString());
      ImpF(linha_, l_.peso, Peso(q_.FieldByName("PESO").AsFloat()));
      ImpF(linha_, l_.quantidade, Quantidade(q_.FieldByName("QUANTIDADE").AsFloat()));
      ImpF(linha_, l_.natureza, q_.FieldByName("NATUREZA_VOLUME").AsString());
      quantidade_ += q_.FieldByName("QUANTIDADE").AsFloat();
      peso_ += q_.FieldByName("PESO").AsFloat();
      q_.Next();
      ++linha_;
      f_.VerificaDiversos();
      // Once the products reach the reserved rows of the first page, the observation goes in
      // whether or not more products follow. On layout A with k = 3 this happens after the
      // fifteenth product; a sixteenth finds the page full and opens the next.
      if (!observacao_.empty() && produtos == l_.linhas - k)
        while (!observacao_.empty() && !Cheia()) LinhaObservacao();
    }
    // A document of several pages repeats the observation on its last page.
    if (produtos != l_.linhas - k) observacao_ = f_.Observacao();
    if (l_.observacaoAbaixo) {
      // What no longer fits above the last fill line is left out.
      while (!observacao_.empty() && linha_ < l_.primeira + 13 && linha_ < ultimaItem_)
        LinhaObservacao();
      if (linha_ < l_.primeira + 12 && linha_ <= ultimaItem_)
        ImpF(linha_++, 7, ReplicaCaractere('x', l_.largura));
      Fechamento();
      return;
    }
    while (!observacao_.empty() || !Cheia()) {
      if (Cheia()) {
        // The new page holds no product, so its closing block prints totals of zero.
        NovaPagina();
        if (k > 0) ultimaItem_ = l_.primeira + l_.linhas - 1 - k;
      } else if (linha_ <= ultimaItem_) {
        ImpF(linha_++, l_.colunaObservacao, ReplicaCaractere('x', l_.largura));
      } else {
        // When the text has run out, this prints an empty row; linha_ still moves on, so the page
        // fills up and the loop ends.
        LinhaObservacao();
      }
    }
    Fechamento();
  }

 private:
  bool Cheia() const { return linha_ - l_.primeira >= l_.linhas; }

  // The next row of the observation on the current line.
  void LinhaObservacao() {
    // The cut counts the text's raw characters, so a line break inside a row takes two of them, CR
    // and LF, and prints as two blanks. Trimming comes after the rest is set aside and does not
    // shift the next row.
    const std::string trecho = Primeiros(observacao_, l_.largura);
    observacao_ = Trecho(observacao_, l_.largura + 1, Comprimento(observacao_));
    ImpF(linha_++, l_.colunaObservacao,
         TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(
             TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(trecho)));
  }

  void NovaPagina() {
    // The closing block needs the page's totals and the printer still on that page, so it precedes
    // Novapagina and the reset. observacao_ is left as it is, so a text cut by the break goes on.
    Fechamento();
    linha_ = l_.primeira;
    f_.RDprint1.Novapagina();
    peso_ = quantidade_ = 0;
  }

  void Fechamento() {
    const Pos& p = l_.notas;
    ImpF(p.l, p.c, q_.FieldByName("NOTAS").AsString());
    const std::string serie = Texto(f_.edSerie);
    ImpF(l_.serie.l, l_.serie.c, l_.serieTres && serie == "1" ? "3" : serie);
    ImpF(l_.pesoPagina.l, l_.pesoPagina.c, Peso(peso_));
    ImpF(l_.quantidadePagina.l, l_.quantidadePagina.c, Quantidade(quantidade_));
    if (Texto(f_.edGrau1) != "0")
      ImpF(l_.temperatura.l, l_.temperatura.c, Texto(f_.edGrau1) + " " + Texto(f_.edGrau2));
    const std::string ponto = q_.FieldByName("PONTO_EMBARQUE").AsString();
    ImpF(l_.pontoEmbarque.l, l_.pontoEmbarque.c, ponto);
    ImpF(l_.remetente.l, l_.remetente.c, q_.FieldByName("REMETENTE").AsString());
    if (l_.planta) ImpF(l_.dunaxe.l, l_.dunaxe.c, l_.planta);
    if (l_.linhaMarca) ImpF(l_.linhaMarca, l_.colunaMarca, q_.FieldByName("MARCA").AsString());
    ImpF(l_.consignatario.l, l_.consignatario.c, consignatario_);
    // The typed number goes before the data set's, unless it is blank or the layout asks for the
    // data set's.
    const std::string sif =
        l_.sifDoDado || TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(Texto(f_.EdtSif)).empty()
            ? q_.FieldByName("SIF").AsString()
            : Texto(f_.EdtSif);
    ImpF(l_.sif.l, l_.sif.c, "SIF - " + sif);
    ImpF(l_.embarcador.l, l_.embarcador.c, embarcador_);
    const std::string meio = Texto(f_.edMeioTransporte);
    // Means and plate are alternatives here: the plate prints only when no means is typed, as
    // "ROD: " and the plate.
    ImpF(l_.transporte.l, l_.transporte.c, meio.empty() ? "ROD: " + Texto(f_.edPlaca) : meio);
    ImpF(l_.destino.l, l_.destino.c, q_.FieldByName("DESTINO").AsString());
    // Midnight is zero as well and is treated as no seal time: nothing is printed, or "XXXXXX"
    // where the layout asks for it.
    if (f_.HoraLacre() != 0)
      ImpF(l_.hora.l, l_.hora.c, TimeToStr(TDateTime(f_.HoraLacre())));
    else if (l_.semHora)
      ImpF(l_.hora.l, l_.hora.c, "XXXXXX");
    ImpF(l_.lacre.l, l_.lacre.c, Texto(f_.edNumeroLacre));
    ImpF(l_.vias.l, l_.vias.c, FormatFloat("00", f_.Vias()));
    const TDateTime hoje = DataServidor(f_.Conexao());
    const print::TFonte data =
        l_.dataNormal ? print::TTipoFonte::normal : print::TTipoFonte::comp17;
    // The boarding point serves as the place of the date line too, right-aligned in 30 characters
    // so that shorter names end at the same column.
    ImpF(l_.lugar.l, l_.lugar.c, CompletaEsquerda(ponto, 30), data);
    ImpF(l_.dia.l, l_.dia.c, FormatDateTime("dd", hoje), data);
    ImpF(l_.mes.l, l_.mes.c, NomeMes(DecodeDate(hoje).Month), data);
    ImpF(l_.ano.l, l_.ano.c, FormatDateTime(l_.anoCurto ? "yy" : "yyyy", hoje), data);
  }

  void ImpF(int linha, int coluna, const std::string& texto,
            print::TFonte fonte = print::TTipoFonte::comp17) {
    f_.RDprint1.ImpF(linha, coluna + l_.deslocamento, texto, fonte);
  }
  static std::string Texto(const QLineEdit* e) { return e->text().toStdString(); }
  static std::string Peso(double v) { return CompletaEsquerda(FormatFloat(",0.000", v), 15); }
  static std::string Quantidade(double v) { return CompletaEsquerda(FormatFloat(",0.00", v), 10); }

  TF_Rel_Nota_Avulsa_Certificado_Inspecao& f_;
  data::Query& q_;
  const LayoutDunaxe& l_;
  std::string consignatario_, embarcador_, observacao_;
  int linha_ = 0, ultimaItem_ = 0;
  double peso_ = 0, quantidade_ = 0;
};

// The invoice's edibility picks the member's layout.
void Imprime(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutDunaxe& comestivel,
             const LayoutDunaxe& outros) {
  // Any value but 1 takes the second layout, including the 0 given for an empty one. Members that
  // pass the same layout twice still need the call, which stops the printing when the invoice has
  // no product.
  const bool eComestivel = form.VerificaProdutoComestivelNaoComestivel() == 1;
  Documento(form, eComestivel ? comestivel : outros).Imprime();
}

}  // namespace

void ImprimeCertificadoDunaxe(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kA, kB);
}
void ImprimeCertificadoDunaxeLenfar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kC, kC);
}
void ImprimeCertificadoDunaxeMorvel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kD, kD);
}
void ImprimeCertificadoDunaxeQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kA, kA);
}
void ImprimeCertificadoVinsor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kALinha, kBLinha);
}

void ImprimeGuiaCambrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  // The line spacing is set ahead of the first row, since Documento changes neither the spacing
  // nor the page length.
  form.RDprint1.TamanhoQteLPP = print::TLinha::Oito;
  // The form is 48 lines long but its place-and-date row stands on line 49: the page takes
  // that line too rather than lose it.
  form.RDprint1.TamanhoQteLinhas = 49;
  Imprime(form, kGuiaCambrel, kGuiaCambrel);
}
void ImprimeGuiaQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  // Edibility changes the procedure here and not just the placements: the edible layout sets
  // observacaoAbaixo, which takes the branch without filler rows.
  Imprime(form, kGuiaQuindoComestivel, kGuiaQuindoNaoComestivel);
}
void ImprimeGuiaDunaxe(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kGuiaComestivel, kGuiaNaoComestivel);
}
void ImprimeGuiaDunaxeLenfar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kGuiaLenfar, kGuiaLenfar);
}
void ImprimeGuiaDunaxeQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  Imprime(form, kGuiaQuindo, kGuiaQuindo);
}

}  // namespace kapro::prints::certificados
