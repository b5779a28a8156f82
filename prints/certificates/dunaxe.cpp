// The Dunaxe family's sanitary certificates and transit guides: one procedure over the layouts
// of the firm's forms (certificates A, A', B, C, D; guides of the plant, Lenfar and Quindo); a
// member picks one layout for edible products and one for the others.
#include <algorithm>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "prints/certificates/certificados.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints::certificados {
namespace {

struct Pos {
  int l, c;
};

struct LayoutDunaxe {
  int primeira;  // first body line B
  int linhas;    // body lines N
  int deslocamento = 0;
  int peso, quantidade, natureza;  // columns of the product line (description at 8)
  Pos notas, serie, pesoPagina, quantidadePagina, temperatura, pontoEmbarque, remetente, dunaxe,
      consignatario, sif, embarcador, transporte, destino, hora, lacre, vias, lugar, dia, mes, ano;
  bool semHora = false;    // "XXXXXX" for a seal time of zero
  bool anoCurto = false;   // the year as "YY"
  bool serieTres = false;  // series "1" printed as "3"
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
constexpr LayoutDunaxe kGuiaQuindo{
    16,        18,        0,         80,        103,      122,       {35, 30},  {35, 60},  {35, 80},
    {35, 103}, {35, 122}, {37, 37},  {37, 106}, {39, 37}, {39, 106}, {41, 49},  {41, 106}, {43, 36},
    {43, 106}, {45, 49},  {45, 106}, {47, 99},  {50, 64}, {50, 101}, {50, 115}, {50, 150}};

constexpr int kLarguraObservacao = 120;

class Documento {
 public:
  Documento(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutDunaxe& l)
      : f_(form), q_(form.Q_Relatorio), l_(l) {}

  void Imprime() {
    q_.First();
    consignatario_ = q_.FieldByName("CONSIGNATARIO").AsString();
    embarcador_ = q_.FieldByName("EMBARCADOR").AsString();
    linha_ = l_.primeira;
    observacao_ = f_.Observacao();
    const int n = Comprimento(observacao_);
    const int k = std::min(8, (n + kLarguraObservacao - 1) / kLarguraObservacao);
    ultimaItem_ = l_.primeira + l_.linhas - 1 - k;
    int produtos = 0;
    for (; !q_.Eof();) {
      ++produtos;
      if (produtos + k > l_.linhas && Cheia()) NovaPagina();
      ImpF(linha_, 8, q_.FieldByName("DESCRICAO").AsString());
      ImpF(linha_, l_.peso, Peso(q_.FieldByName("PESO").AsFloat()));
      ImpF(linha_, l_.quantidade, Quantidade(q_.FieldByName("QUANTIDADE").AsFloat()));
      ImpF(linha_, l_.natureza, q_.FieldByName("NATUREZA_VOLUME").AsString());
      quantidade_ += q_.FieldByName("QUANTIDADE").AsFloat();
      peso_ += q_.FieldByName("PESO").AsFloat();
      q_.Next();
      ++linha_;
      f_.VerificaDiversos();
      if (!observacao_.empty() && produtos == l_.linhas - k)
        while (!observacao_.empty() && !Cheia()) LinhaObservacao();
    }
    // A document of several pages repeats the observation on its last page.
    if (produtos != l_.linhas - k) observacao_ = f_.Observacao();
    while (!observacao_.empty() || !Cheia()) {
      if (Cheia()) {
        NovaPagina();
        if (k > 0) ultimaItem_ = l_.primeira + l_.linhas - 1 - k;
      } else if (linha_ <= ultimaItem_) {
        ImpF(linha_++, 8, ReplicaCaractere('x', kLarguraObservacao));
      } else {
        LinhaObservacao();
      }
    }
    Fechamento();
  }

 private:
  bool Cheia() const { return linha_ - l_.primeira >= l_.linhas; }

  // The next 120 characters of the observation on the current line.
  void LinhaObservacao() {
    const std::string trecho = Primeiros(observacao_, kLarguraObservacao);
    observacao_ = Trecho(observacao_, kLarguraObservacao + 1, Comprimento(observacao_));
    ImpF(linha_++, 8,
         TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(
             TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(trecho)));
  }

  void NovaPagina() {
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
    ImpF(l_.dunaxe.l, l_.dunaxe.c, "DUNAXE");
    ImpF(l_.consignatario.l, l_.consignatario.c, consignatario_);
    const std::string sif = TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(Texto(f_.EdtSif)).empty()
                                ? q_.FieldByName("SIF").AsString()
                                : Texto(f_.EdtSif);
    ImpF(l_.sif.l, l_.sif.c, "SIF - " + sif);
    ImpF(l_.embarcador.l, l_.embarcador.c, embarcador_);
    const std::string meio = Texto(f_.edMeioTransporte);
    ImpF(l_.transporte.l, l_.transporte.c, meio.empty() ? "ROD: " + Texto(f_.edPlaca) : meio);
    ImpF(l_.destino.l, l_.destino.c, q_.FieldByName("DESTINO").AsString());
    if (f_.HoraLacre() != 0)
      ImpF(l_.hora.l, l_.hora.c, TimeToStr(TDateTime(f_.HoraLacre())));
    else if (l_.semHora)
      ImpF(l_.hora.l, l_.hora.c, "XXXXXX");
    ImpF(l_.lacre.l, l_.lacre.c, Texto(f_.edNumeroLacre));
    ImpF(l_.vias.l, l_.vias.c, FormatFloat("00", f_.Vias()));
    const TDateTime hoje = DataServidor(f_.Conexao());
    ImpF(l_.lugar.l, l_.lugar.c, CompletaEsquerda(ponto, 30));
    ImpF(l_.dia.l, l_.dia.c, FormatDateTime("dd", hoje));
    ImpF(l_.mes.l, l_.mes.c, NomeMes(DecodeDate(hoje).Month));
    ImpF(l_.ano.l, l_.ano.c, FormatDateTime(l_.anoCurto ? "yy" : "yyyy", hoje));
  }

  void ImpF(int linha, int coluna, const std::string& texto) {
    f_.RDprint1.ImpF(linha, coluna + l_.deslocamento, texto, print::TTipoFonte::comp17);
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
