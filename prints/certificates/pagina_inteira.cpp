// The full-page sanitary certificates (Polvane, PolvaneNorte, Sulmaro, Corvela, Gelvaro) and the
// Polvane plant's transit guide: the body of item rows from a fixed line, the page's footer with
// its own totals on every page, "CONTINUA..." on a page another follows, a closing line of
// asterisks after the last item and up to three observation lines from the form's memo.
#include <array>
#include <functional>
#include <optional>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "prints/certificates/certificados.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints::certificados {
namespace {

using print::TFonte;
using print::TTipoFonte;
constexpr TTipoFonte kComp17 = TTipoFonte::comp17;
constexpr TTipoFonte kNormal = TTipoFonte::normal;

class Certificado;

struct Coluna {
  int coluna;
  std::optional<TFonte> fonte;  // none: the page's default font
};

struct LayoutPaginaInteira {
  int primeira, linhas;
  Coluna descricao;
  int corteDescricao;  // 0: whole
  Coluna peso;
  int larguraPeso;
  Coluna quantidade;
  int larguraQuantidade;
  Coluna natureza;
  Coluna continua;
  int continuaAbaixo;  // "CONTINUA..." on the last item row (0) or the line below it (1)
  Coluna fechamento;
  int asteriscos;
  Coluna observacao;
  int pedacoObservacao;
  std::function<void(Certificado&)> rodape;
  // Run once the first row's texts are read, before anything is printed.
  std::function<void(Certificado&)> inicio;
  // Added to the columns of the body, "CONTINUA...", the closing line and the observation.
  int deslocamento = 0;
  // The columns of "CONTINUA..." when the closing line and each observation line break the
  // page; 0: that of the item rows.
  int continuaFechamento = 0;
  std::array<int, 3> continuaObservacao{};
};

// One certificate being printed: the line counter, the page totals and what the footers read.
class Certificado {
 public:
  Certificado(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form, const LayoutPaginaInteira& l)
      : f(form), q(form.Q_Relatorio), l_(l) {}

  // The first row's texts, read once; the line counter at the first body line.
  void Inicia() {
    q.First();
    f.Consignatario_Ini = q.FieldByName("CONSIGNATARIO").AsString();
    f.Destino_Ini = q.FieldByName("DESTINO").AsString();
    remetente = q.FieldByName("REMETENTE").AsString();
    embarcador = q.FieldByName("EMBARCADOR").AsString();
    if (l_.inicio) l_.inicio(*this);
    linha = l_.primeira;
  }

  // The current row on the counter's line; its totals join the page's, the data set moves on.
  void Item() {
    Imp(linha, l_.descricao,
        l_.corteDescricao ? Primeiros(q.FieldByName("DESCRICAO").AsString(), l_.corteDescricao)
                          : q.FieldByName("DESCRICAO").AsString());
    Imp(linha, l_.peso,
        Largura(FormatFloat(",0.000", q.FieldByName("PESO").AsFloat()), l_.larguraPeso));
    Imp(linha, l_.quantidade,
        Largura(FormatFloat(",0.00", q.FieldByName("QUANTIDADE").AsFloat()), l_.larguraQuantidade));
    Imp(linha, l_.natureza, q.FieldByName("NATUREZA_VOLUME").AsString());
    quantidade += q.FieldByName("QUANTIDADE").AsFloat();
    peso += q.FieldByName("PESO").AsFloat();
    q.Next();
    ultimoItem = linha++;
    f.Total_Quantidade = quantidade;
    f.Total_Peso = peso;
  }

  void Imprime() {
    Inicia();
    for (; !q.Eof();) {
      if (Cheia()) Quebra(ultimoItem + l_.continuaAbaixo);
      Item();
      f.VerificaDiversos();
    }
    const std::string texto = f.TextoObservacao();
    if (!texto.empty() || !Cheia()) {
      if (Cheia()) Quebra(ultimoItem + l_.continuaAbaixo, l_.continuaFechamento);
      if (linha != l_.primeira) Imp(linha++, l_.fechamento, ReplicaCaractere('*', l_.asteriscos));
    }
    const int n = Comprimento(f.Observacao());
    for (int p = 0; p < 3 && n > p * l_.pedacoObservacao; ++p) {
      if (Cheia()) Quebra(ultimoItem + l_.continuaAbaixo, l_.continuaObservacao[p]);
      const std::string pedaco = Trecho(texto, p * l_.pedacoObservacao + 1, l_.pedacoObservacao);
      Imp(linha++, l_.observacao, Limpa(pedaco));
    }
    l_.rodape(*this);
  }

  bool Cheia() const { return linha - l_.primeira >= l_.linhas; }
  bool NoInicio() const { return linha == l_.primeira; }
  int CorpoUsado() const { return linha - l_.primeira; }
  int Capacidade() const { return l_.linhas; }
  void Rodape() { l_.rodape(*this); }
  // The page's footer, "CONTINUA..." on line `continua` (none for 0) at `coluna` (0: the item
  // rows' column) and a new page.
  void Quebra(int continua, int coluna = 0) {
    l_.rodape(*this);
    linha = l_.primeira;
    if (continua)
      Imp(continua, coluna ? Coluna{coluna, l_.continua.fonte} : l_.continua, "CONTINUA...");
    f.RDprint1.Novapagina();
    peso = quantidade = 0;
  }
  // A piece of observation as it prints: trimmed, its line breaks made blanks.
  static std::string Limpa(const std::string& pedaco) {
    return TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(
        TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(pedaco));
  }

  void Imp(int linha, const Coluna& c, const std::string& texto) {
    if (c.fonte)
      f.RDprint1.ImpF(linha, c.coluna + l_.deslocamento, texto, *c.fonte);
    else
      f.RDprint1.Imp(linha, c.coluna + l_.deslocamento, texto);
  }
  void Imp(int linha, int coluna, const std::string& texto, TFonte fonte = kComp17) {
    f.RDprint1.ImpF(linha, coluna, texto, fonte);
  }
  std::string Campo(const char* coluna) const { return q.FieldByName(coluna).AsString(); }
  std::string Notas() const { return notas ? *notas : Campo("NOTAS"); }
  static std::string Texto(const QLineEdit* e) { return e->text().toStdString(); }
  std::string Temperatura() const { return Texto(f.edGrau1) + " " + Texto(f.edGrau2); }
  std::string Consignatario() const { return f.ImprimeDiversos ? "DIVERSOS" : f.Consignatario_Ini; }
  std::string Destino() const { return f.ImprimeDiversos ? "DIVERSOS" : Campo("DESTINO"); }
  std::string HoraLacre() const { return TimeToStr(TDateTime(f.HoraLacre())); }
  TDateTime Hoje() const { return DataServidor(f.Conexao()); }
  std::string Dia() const { return FormatDateTime("dd", Hoje()); }
  std::string Mes() const { return NomeMes(DecodeDate(Hoje()).Month); }
  std::string Ano() const { return FormatDateTime("yy", Hoje()); }
  static std::string Largura(const std::string& texto, int largura) {
    return CompletaEsquerda(texto, largura);
  }

  TF_Rel_Nota_Avulsa_Certificado_Inspecao& f;
  data::Query& q;
  std::string remetente, embarcador;  // the sender and shipper texts
  double peso = 0, quantidade = 0;    // of the page
  int linha = 0, ultimoItem = 0;      // the line counter, the line of the last item row
  std::optional<std::string> notas;   // the invoice number a footer prints instead of NOTAS

 private:
  const LayoutPaginaInteira& l_;
};

// The model's footer; PolvaneNorte prints its fixed sender and no totals.
void RodapePolvane(Certificado& c, bool norte) {
  c.Imp(24, 22, c.Notas());
  c.Imp(24, 52, c.Texto(c.f.edSerie));
  if (!norte) {
    c.Imp(24, 76, c.Largura(FormatFloat(",0.000", c.peso), 15));
    c.Imp(24, 97, c.Largura(FormatFloat(",0.00", c.quantidade), 10));
  }
  c.Imp(24, 116, c.Temperatura());
  c.Imp(26, 86, norte ? "VALDEMOR DISTRIBUIDORA LTDA" : c.remetente);
  c.Imp(27, 86, c.Consignatario());
  c.Imp(28, 86, norte ? c.Campo("EMBARCADOR") : c.embarcador);
  c.Imp(29, 29, c.Texto(c.f.edMeioTransporte) + " - " + c.Texto(c.f.edPlaca));
  c.Imp(29, 86, c.Destino());
  c.Imp(30, 30, c.HoraLacre());
  c.Imp(30, 86, c.Texto(c.f.edNumeroLacre));
  c.Imp(31, 61, FormatFloat("00", c.f.Vias()));
  c.Imp(34, 76, c.Dia(), kNormal);
  c.Imp(34, 86, c.Mes(), kNormal);
  c.Imp(34, 126, c.Ano(), kNormal);
}

constexpr const char* kSqlEmpresaBrenduva =
    "Select Razao_Social\n  from kapro_fis.empresa\n where codigo_empresa = 3";

// A sender of "BRENDUVA" prints company 3's name as sender and the Polvane plant as shipper.
void RegraRemetente(Certificado& c) {
  if (c.remetente != "BRENDUVA") return;
  const Variant razao = c.f.Conexao().SelectValue(kSqlEmpresaBrenduva);
  c.remetente = razao.IsNull() ? std::string() : razao.AsString();
  c.embarcador = "FRIGORIFICO POLVANE LTDA";
}

// The model's body, closing line and observation lines.
LayoutPaginaInteira Polvane(std::function<void(Certificado&)> rodape,
                            std::function<void(Certificado&)> inicio = {}) {
  return {11,
          12,
          {9, kComp17},
          0,
          {76, kComp17},
          15,
          {97, kComp17},
          10,
          {110, kComp17},
          {124, kComp17},
          0,
          {9, kNormal},
          73,
          {9, kComp17},
          126,
          std::move(rodape),
          std::move(inicio)};
}

void RodapeCorvela(Certificado& c) {
  c.Imp(24, 22, c.Campo("NOTAS"));
  c.Imp(24, 52, c.Texto(c.f.edSerie));
  c.Imp(24, 110, "Temp.: " + c.Temperatura());
  c.Imp(26, 90, c.Campo("REMETENTE"));
  c.Imp(27, 35, c.Campo("MARCA"));
  c.Imp(27, 90, c.Consignatario());
  c.Imp(28, 90, c.Campo("EMBARCADOR"));
  c.Imp(29, 50, c.Texto(c.f.edPlaca));
  c.Imp(29, 90, c.Destino());
  c.Imp(30, 35, c.HoraLacre());
  c.Imp(30, 90, c.Texto(c.f.edNumeroLacre));
  c.Imp(34, 55, c.Campo("CIDADE") + ",", kNormal);
  c.Imp(34, 88, c.Dia(), kNormal);
  c.Imp(34, 102, c.Mes(), kNormal);
  c.Imp(34, 129, c.Ano(), kNormal);
}

// Gelvaro prints in the page's default font (10 cpi) but for its two condensed items.
void RodapeGelvaro(Certificado& c) {
  auto imp = [&c](int linha, int coluna, const std::string& texto) {
    c.Imp(linha, Coluna{coluna, std::nullopt}, texto);
  };
  imp(24, 12, c.Campo("NOTAS"));
  imp(24, 45, c.Texto(c.f.edSerie));
  imp(24, 75, c.Temperatura());
  imp(26, 18, c.Campo("REMETENTE"));
  imp(26, 56, c.Consignatario());
  imp(27, 17, "GELVARO - SIF " + c.Campo("SIF"));
  imp(28, 23, "GELVARO");
  imp(28, 56, c.Campo("REMETENTE"));
  imp(29, 18, c.Texto(c.f.edPlaca));
  imp(29, 53, c.Destino());
  if (c.f.HoraLacre() != 0) imp(30, 24, c.HoraLacre());
  imp(31, 13, c.Texto(c.f.edNumeroLacre));
  imp(32, 55, c.Texto(c.f.edVias));
  c.Imp(34, 47, Primeiros(c.Campo("PONTO_EMBARQUE"), 21));
  imp(34, 66, c.Dia());
  imp(34, 71, c.Mes());
  imp(34, 89, c.Ano());
}

// The Polvane plant's guide footer: the official-stamp caption, the origin establishment.
void RodapeGuiaPolvane(Certificado& c) {
  c.Imp(27, 18, c.Campo("NOTAS"));
  c.Imp(27, 58, c.Texto(c.f.edSerie));
  c.Imp(27, 122, c.Temperatura());
  c.Imp(27, 76, c.Largura(FormatFloat(",0.000", c.peso), 15));
  c.Imp(27, 96, c.Largura(FormatFloat(",0.00", c.quantidade), 9));
  c.Imp(29, 28, c.Campo("PONTO_EMBARQUE"));
  c.Imp(29, 84, c.remetente);
  c.Imp(31, 28, "CARIMBO OFICIAL");
  c.Imp(31, 84, c.Consignatario());
  const std::string origem = c.Campo("ESTABELECIMENTO_ORIGEM");
  c.Imp(32, 35, origem.empty() ? "S.I.F " + c.Campo("SIF") : origem);
  c.Imp(32, 86, c.embarcador);
  c.Imp(34, 33, c.Texto(c.f.edMeioTransporte));
  if (c.f.ImprimeDiversos)
    c.Imp(34, 86, "DIVERSOS");
  else
    c.Imp(34, 84, c.Campo("DESTINO"));
  c.Imp(35, 35, c.HoraLacre());
  c.Imp(35, 84, c.Texto(c.f.edNumeroLacre) + " / S.I.F " + c.Campo("SIF"));
  c.Imp(37, 74, FormatFloat("00", c.f.Vias()));
  c.Imp(39, 72, c.Campo("CIDADE"));
  c.Imp(39, 98, c.Dia(), kNormal);
  c.Imp(39, 110, c.Mes(), kNormal);
  c.Imp(39, 128, FormatDateTime("yyyy", c.Hoje()), kNormal);
}

// The observation block of 126-character lines (asterisks, "Obs:" and the memo, filled with
// "X") in the last body lines of every page that fills up and below the last row; without a memo
// a line of asterisks closes the rows. `porNota` (Sulmaro's certificate): a new page whenever the
// invoice number changes, and "CONTINUA..." below the body of a page another follows.
void ImprimeComBlocoObservacao(Certificado& c, int coluna, bool porNota) {
  constexpr int kLargura = 126;
  const std::string memo = c.f.Observacao();
  const std::string inicial = ReplicaCaractere('*', kLargura) + "Obs:" + memo;
  const int k = memo.empty() ? 0 : (Comprimento(inicial) + kLargura - 1) / kLargura;
  std::string observacao = inicial;
  // The next line of the block, filled up with "X".
  auto proxima = [&observacao] {
    std::string linha = Primeiros(observacao, kLargura);
    observacao = Trecho(observacao, kLargura + 1, Comprimento(observacao));
    return linha + std::string(kLargura - Comprimento(linha), 'X');
  };
  c.Inicia();
  auto numero = [&c] { return FloatToStr(StrToFloat(c.Campo("NOTAS"))); };
  std::string lembrado = porNota ? numero() : std::string();
  for (; !c.q.Eof();) {
    if (porNota && numero() != lembrado) {
      c.notas = lembrado;
      c.Quebra(0);
      c.notas.reset();
      lembrado = numero();
    }
    if (c.Cheia()) c.Quebra(porNota ? c.linha : 0);
    c.Item();
    c.f.VerificaDiversos();
    if (k > 0 && c.CorpoUsado() == c.Capacidade() - k) {
      while (!observacao.empty()) c.Imp(c.linha++, coluna, Certificado::Limpa(proxima()));
      observacao = inicial;
    }
  }
  if (memo.empty() && !c.Cheia() && !c.NoInicio())
    c.Imp(c.linha++, coluna, ReplicaCaractere('*', kLargura));
  if (!c.Cheia() && !c.NoInicio())
    while (!memo.empty() && !c.Cheia()) c.Imp(c.linha++, coluna, Certificado::Limpa(proxima()));
  c.Rodape();
}

// The Ventrel plant of Merapo's guide footer; its columns shifted five to the left.
void RodapeGuiaVentrelMerapo(Certificado& c) {
  auto imp = [&c](int linha, int coluna, const std::string& texto, TFonte fonte = kComp17) {
    c.Imp(linha, coluna - 5, texto, fonte);
  };
  const bool dados = c.f.ImprimeDados();
  imp(24, 25, c.Campo("NOTAS"));
  imp(24, 55, c.Texto(c.f.edSerie));
  imp(24, 73, c.Largura(FormatFloat(",0.000", c.f.Total_Peso), 15));
  imp(24, 96, c.Largura(FormatFloat(",0.00", c.f.Total_Quantidade), 10));
  imp(24, 112, c.Temperatura());
  imp(26, 26, c.Campo("PONTO_EMBARQUE"));
  imp(26, 89, c.Campo("REMETENTE"));
  imp(28, 89, Primeiros(c.Campo("EMBARCADOR"), 35));
  imp(28, 27, c.Campo("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + c.Texto(c.f.EdtSif));
  // The standalone-invoice list's company: the invoice's own.
  if (dados) imp(28, 37, c.Campo("CIDADE"));
  imp(27, 25, "VENTREL");
  imp(27, 90, c.Consignatario());
  if (dados) imp(28, 27, Primeiros(c.Campo("REMETENTE"), 35));
  imp(29, 26, dados ? "Rodoviário - " + c.Texto(c.f.edPlaca) : c.Texto(c.f.edMeioTransporte));
  imp(29, 87, c.Destino());
  imp(30, 36, c.HoraLacre());
  imp(30, 87, c.Texto(c.f.edNumeroLacre));
  imp(31, 60, FormatFloat("00", c.f.Vias()));
  imp(34, 25, c.Largura(c.Campo("CIDADE"), 24) + ",", kNormal);
  imp(34, 75, c.Dia(), kNormal);
  imp(34, 95, c.Mes(), kNormal);
  imp(34, 120, c.Ano(), kNormal);
}

// The three-line guides: an asterisk rule after the items, three observation lines, the footer
// at fixed lines.
LayoutPaginaInteira GuiaTresLinhas(int primeira, int linhas, int deslocamento,
                                   std::array<int, 4> colunas, int regua, int asteriscos,
                                   int pedaco, std::function<void(Certificado&)> rodape) {
  LayoutPaginaInteira l{primeira,
                        linhas,
                        {colunas[0], kComp17},
                        0,
                        {colunas[1], kComp17},
                        15,
                        {colunas[2], kComp17},
                        10,
                        {colunas[3], kComp17},
                        {125, kComp17},
                        0,
                        {regua, kNormal},
                        asteriscos,
                        {15, kComp17},
                        pedaco,
                        std::move(rodape),
                        {}};
  l.deslocamento = deslocamento;
  return l;
}

}  // namespace

void ImprimeCertificadoPolvane(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout =
      Polvane([](Certificado& c) { RodapePolvane(c, false); }, RegraRemetente);
  Certificado(form, layout).Imprime();
}

// Sulmaro: the model's texts with its own observation block (asterisks, "Obs:" and the memo in
// lines of 126 characters filled with "X") in the last body lines of the first page of each
// invoice and of the last page, and a new page whenever the invoice number changes.
void ImprimeCertificadoSulmaro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout =
      Polvane([](Certificado& c) { RodapePolvane(c, false); }, RegraRemetente);
  form.RDprint1.OpcoesPreview.Preview = true;
  Certificado c(form, layout);
  ImprimeComBlocoObservacao(c, 9, true);
}

void ImprimeGuiaPolvane(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout{12,
                                          15,
                                          {5, kComp17},
                                          0,
                                          {76, kComp17},
                                          15,
                                          {96, kComp17},
                                          9,
                                          {115, kComp17},
                                          {},
                                          0,
                                          {},
                                          0,
                                          {},
                                          0,
                                          RodapeGuiaPolvane,
                                          RegraRemetente};
  // The rows in the order of their product codes.
  data::Query& q = form.Q_Relatorio;
  q.Close();
  q.SQL.SetText("SELECT * FROM ( " + q.Text() + " ) ORDENADA ORDER BY PRODUTO");
  q.Open();
  Certificado c(form, layout);
  ImprimeComBlocoObservacao(c, 5, false);
}

void ImprimeGuiaVentrelMerapo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout =
      GuiaTresLinhas(11, 12, -5, {7, 73, 97, 113}, 8, 70, 126, RodapeGuiaVentrelMerapo);
  Certificado(form, layout).Imprime();
}

void ImprimeGuiaVentrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  auto rodape = [](Certificado& c) { c.f.ImprimeTotaisGuiaTransitoVentrel(); };
  static const LayoutPaginaInteira metodoC =
      GuiaTresLinhas(11, 12, -5, {15, 76, 97, 113}, 15, 70, 126, rodape);
  static const LayoutPaginaInteira outro =
      GuiaTresLinhas(12, 12, 0, {15, 76, 97, 113}, 15, 70, 126, rodape);
  const Variant metodo = LeConfiguracao(form.Conexao(), "calculo_faturamento");
  Certificado(form, !metodo.IsNull() && metodo.AsString() == "METODO_C" ? metodoC : outro)
      .Imprime();
}

void ImprimeGuiaAstrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout = [] {
    LayoutPaginaInteira l =
        GuiaTresLinhas(14, 10, -3, {8, 73, 89, 113}, 8, 74, 119,
                       [](Certificado& c) { c.f.ImprimeTotaisGuiaTransitoAstrel(); });
    l.continuaFechamento = 63;
    l.continuaObservacao = {100, 90, 90};
    return l;
  }();
  Certificado(form, layout).Imprime();
}

void ImprimeCertificadoPolvaneNorte(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout = Polvane([](Certificado& c) { RodapePolvane(c, true); });
  Certificado(form, layout).Imprime();
}

void ImprimeCertificadoCorvela(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout{14,
                                          10,
                                          {6, kComp17},
                                          0,
                                          {70, kComp17},
                                          15,
                                          {83, kComp17},
                                          10,
                                          {102, kComp17},
                                          {124, kComp17},
                                          0,
                                          {6, kNormal},
                                          73,
                                          {6, kComp17},
                                          126,
                                          RodapeCorvela,
                                          {}};
  Certificado(form, layout).Imprime();
}

void ImprimeCertificadoGelvaro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form) {
  static const LayoutPaginaInteira layout{12,
                                          10,
                                          {4, kComp17},
                                          50,
                                          {55, std::nullopt},
                                          10,
                                          {66, std::nullopt},
                                          7,
                                          {78, std::nullopt},
                                          {4, std::nullopt},
                                          1,
                                          {3, std::nullopt},
                                          90,
                                          {4, std::nullopt},
                                          86,
                                          RodapeGelvaro,
                                          [](Certificado& c) {
                                            c.f.RDprint1.TamanhoQteLinhas = 44;
                                            c.f.RDprint1.TamanhoQteColunas = 94;
                                            c.f.RDprint1.FonteTamanhoPadrao = print::TSize::S10cpp;
                                          }};
  Certificado(form, layout).Imprime();
}

}  // namespace kapro::prints::certificados
