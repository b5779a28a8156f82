// Dunaxe and its plants Sarpio and Quelba: one form page per invoice, its own document; a fixed
// body of 20 lines; the amount in words (Dunaxe), the installments, the producer line, the ICMS
// summary, the fiscal price list, the classifications, the driver and the stub. The Dunaxe
// entry prints an invoice of company 4 on the Sarpio form and one of company 5 on the Quelba
// form.
#include <functional>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "platform/db/unicode_case.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

// Shared by the installments, totals, item values and stub, so a change to the mask moves the
// width of each of them; most callers then right-align the result to 10 characters.
const char* const kDinheiro = "###,###,##0.00";

// Both the load and its driver must exist: the inner join gives no row when the driver code is
// empty or unknown, and a null load number matches nothing. Canhoto then leaves the driver line
// out.
const char* const kSqlMotorista = R"(SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_MOTORISTA,
  F.NOME AS NOME_MOTORISTA
FROM KAPRO_VEN.ROMANEIO R
JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// What the three forms place differently (Data model and placement tables).
struct Membro {
  Geometria pagina;
  bool dunaxe;  // the model: words, one title a line, the classification cell, the fonts
  // header
  Pos marca, numero, natureza, codigo, nome, documento, emissao, endereco, bairro, cep, saida,
      cidade, fone, uf, hora, inscricao;
  // installments: titles a line, the columns of the two places, the last title
  int titulosLinha;
  // Index 0 is the left place on a line and index 1 the right one. The model puts one title on a
  // line and holds the same column twice, so its second entries are not read.
  int colNumero[2], colVencimento[2], colValor[2];
  // Upper bound on the titles printed; Parcelas drops the ones after it.
  int titulos;
  // body
  int linhaAntes;
  // cTexto and cValorTexto go into FormaCorpo for the text lines of the body, and cTexto serves as
  // the remarks column too. The others are the columns of the item row built by Produto.
  int cCodigo, cDescricao, cQuantidade, cSituacao, cUnidade, cPeso, cUnitario, cTotal, cAliquota,
      cTexto, cValorTexto, pedaco;
  // totals
  int lTotais1, lTotais2;
  // Both totals lines share these five columns, so one change moves two boxes. cBase, for example,
  // holds the ICMS base on lTotais1 and the freight on lTotais2.
  int cBase, cImposto, cSubst, cImpostoSubst, cProdutos;
  // carrier and volumes
  Pos transportadora, tipoFrete, placa, cgcT, enderecoT, cidadeT, ufT, inscricaoT, volumes, especie,
      marcaV, bruto, liquido, pedido, produtor, suframa;
  // ICMS summary
  int linhaResumo, rCodigo, rBase, rObservacao, rLargura, rImposto, rAliquota;
  FormaPauta pauta;
  // classifications, driver, stub
  int linhaClassificacao;
  // Four cells on a line; Classificacoes fills two lines of them.
  int cClassificacao[4];
  Pos motorista;
  // Counts the label as well: "Motorista: " takes 11 characters, so a cut of 80 leaves 69 for the
  // name.
  int corteMotorista;
  // The model gives no position for the date and number here. Canhoto tests the line of
  // canhotoNumero and skips the number when it is zero.
  Pos canhotoEmissao, canhotoCliente, canhotoValor, canhotoNumero;
  // Includes the "Cliente: " label. It keeps the name short of the total on the same line: on the
  // plants, column 36 plus 52 characters ends at 87 and the total starts at 90.
  int corteCliente;
  bool segundoCanhoto;  // Sarpio's second stub line and product list
};

// ImprimeNaPlanta recognises this form by its address, so it has to be handed around by reference;
// a copy would no longer compare as the model.
const Membro kDunaxe{.pagina = {86, 160, print::TLinha::Oito, print::TSize::S20cpp},
                     .dunaxe = true,
                     .marca = {6, 98},
                     .numero = {4, 98},
                     .natureza = {12, 1},
                     .codigo = {12, 51},
                     .nome = {16, 1},
                     .documento = {16, 96},
                     .emissao = {16, 140},
                     .endereco = {19, 1},
                     .bairro = {19, 83},
                     .cep = {19, 112},
                     .saida = {19, 140},
                     .cidade = {21, 1},
                     .fone = {21, 61},
                     .uf = {21, 89},
                     .hora = {21, 140},
                     .inscricao = {21, 96},
                     .titulosLinha = 1,
                     .colNumero = {101, 101},
                     .colVencimento = {123, 123},
                     .colValor = {145, 145},
                     .titulos = 5,
                     .linhaAntes = 32,
                     .cCodigo = 1,
                     .cDescricao = 11,
                     .cQuantidade = 60,
                     .cSituacao = 76,
                     .cUnidade = 84,
                     .cPeso = 97,
                     .cUnitario = 113,
                     .cTotal = 135,
                     .cAliquota = 149,
                     .cTexto = 11,
                     .cValorTexto = 135,
                     .pedaco = 143,
                     .lTotais1 = 56,
                     .lTotais2 = 59,
                     .cBase = 19,
                     .cImposto = 50,
                     .cSubst = 85,
                     .cImpostoSubst = 115,
                     .cProdutos = 145,
                     .transportadora = {63, 2},
                     .tipoFrete = {63, 95},
                     .placa = {63, 100},
                     .cgcT = {63, 126},
                     .enderecoT = {65, 2},
                     .cidadeT = {65, 90},
                     .ufT = {65, 120},
                     .inscricaoT = {65, 126},
                     .volumes = {68, 11},
                     .especie = {68, 20},
                     .marcaV = {68, 51},
                     .bruto = {68, 120},
                     .liquido = {68, 146},
                     .pedido = {70, 23},
                     .produtor = {71, 2},
                     .suframa = {73, 2},
                     .linhaResumo = 71,
                     .rCodigo = 81,
                     .rBase = 90,
                     .rObservacao = 103,
                     .rLargura = 22,
                     .rImposto = 128,
                     .rAliquota = 145,
                     .pauta = {.colunaTitulo = 2,
                               .cabecalho = 73,
                               .ultima = 77,
                               .reinicio = 73,
                               .codigo = 2,
                               .preco = 11,
                               .passo = 24},
                     .linhaClassificacao = 76,
                     .cClassificacao = {84, 100, 116, 132},
                     .motorista = {78, 2},
                     .corteMotorista = 80,
                     .canhotoEmissao = {},
                     .canhotoCliente = {86, 36},
                     .canhotoValor = {86, 104},
                     .canhotoNumero = {},
                     .corteCliente = 60,
                     .segundoCanhoto = false};

// The plants' forms: Sarpio, and Quelba from it.
Membro Planta(bool sarpio) {
  // These are Sarpio's values and also Quelba's starting point. A position changed here moves
  // Quelba as well unless it is assigned again below: bairro and cPeso, for example, are shared,
  // while cTotal is not.
  Membro m{.pagina = {96, 150, print::TLinha::Oito, print::TSize::S20cpp},
           .dunaxe = false,
           .marca = {3, 87},
           .numero = {3, 120},
           .natureza = {8, 5},
           .codigo = {8, 48},
           .nome = {11, 5},
           .documento = {11, 92},
           .emissao = {11, 123},
           .endereco = {13, 5},
           .bairro = {13, 81},
           .cep = {13, 104},
           .saida = {13, 123},
           .cidade = {15, 5},
           .fone = {15, 61},
           .uf = {15, 83},
           .hora = {15, 123},
           .inscricao = {15, 92},
           .titulosLinha = 2,
           .colNumero = {12, 79},
           .colVencimento = {38, 104},
           .colValor = {57, 123},
           .titulos = 5,
           .linhaAntes = 21,
           .cCodigo = 6,
           .cDescricao = 16,
           .cQuantidade = 68,
           .cSituacao = 78,
           .cUnidade = 82,
           .cPeso = 91,
           .cUnitario = 104,
           .cTotal = 122,
           .cAliquota = 134,
           .cTexto = 16,
           .cValorTexto = 122,
           .pedaco = 122,
           .lTotais1 = 43,
           .lTotais2 = 45,
           .cBase = 21,
           .cImposto = 46,
           .cSubst = 75,
           .cImpostoSubst = 101,
           .cProdutos = 126,
           .transportadora = {48, 5},
           .tipoFrete = {48, 89},
           .placa = {48, 92},
           .cgcT = {48, 120},
           .enderecoT = {50, 5},
           .cidadeT = {50, 74},
           .ufT = {50, 102},
           .inscricaoT = {50, 120},
           .volumes = {52, 11},
           .especie = {52, 32},
           .marcaV = {52, 52},
           .bruto = {52, 100},
           .liquido = {52, 120},
           .pedido = {54, 30},
           .produtor = {55, 5},
           .suframa = {55, 5},
           .linhaResumo = 54,
           .rCodigo = 54,
           .rBase = 63,
           .rObservacao = 76,
           .rLargura = 18,
           .rImposto = 95,
           .rAliquota = 111,
           .pauta = {.colunaTitulo = 5,
                     .cabecalho = 57,
                     .ultima = 61,
                     .reinicio = 57,
                     .codigo = 5,
                     .preco = 14,
                     .passo = 27},
           .linhaClassificacao = 61,
           .cClassificacao = {54, 70, 86, 102},
           .motorista = {63, 5},
           .corteMotorista = 100,
           .canhotoEmissao = {66, 20},
           .canhotoCliente = {66, 36},
           .canhotoValor = {66, 90},
           .canhotoNumero = {66, 118},
           .corteCliente = 52,
           .segundoCanhoto = sarpio};
  // Sarpio leaves here with the values above untouched; the assignments that follow belong to
  // Quelba alone.
  if (sarpio) return m;
  m.marca = {2, 85};
  m.numero = {2, 120};
  m.natureza = {7, 5};
  m.codigo = {7, 47};
  m.nome = {10, 5};
  m.documento = {11, 88};
  m.endereco = {12, 5};
  m.cep = {13, 103};
  m.cidade = {14, 5};
  m.uf = {15, 81};
  // With a limit of four, Parcelas never reaches its fifth-title case on this form, and the titles
  // fill exactly two lines of two.
  m.titulos = 4;
  m.linhaAntes = 20;
  m.cQuantidade = 72;
  m.cSituacao = 83;
  m.cUnidade = 87;
  m.cUnitario = 100;
  m.cTotal = 118;
  m.cAliquota = 133;
  m.lTotais1 = 39;
  m.lTotais2 = 41;
  m.transportadora = {45, 5};
  m.tipoFrete = {45, 89};
  m.placa = {45, 92};
  m.cgcT = {45, 120};
  m.enderecoT = {46, 5};
  m.cidadeT = {47, 74};
  m.ufT = {47, 102};
  m.inscricaoT = {47, 120};
  m.volumes = {48, 11};
  m.especie = {48, 32};
  m.marcaV = {48, 52};
  m.bruto = {49, 100};
  m.liquido = {49, 120};
  m.pedido = {50, 30};
  m.produtor = {51, 5};
  m.linhaResumo = 50;
  m.pauta.cabecalho = 60;
  m.pauta.ultima = 61;
  m.linhaClassificacao = 58;
  m.motorista = {61, 5};
  m.canhotoEmissao = {64, 20};
  m.canhotoCliente = {64, 36};
  m.canhotoValor = {64, 90};
  m.canhotoNumero = {64, 118};
  return m;
}

// Static objects, so the references that MembroDunaxe and the two plant entries return stay valid
// for the whole run.
const Membro kSarpio = Planta(true);
const Membro kQuelba = Planta(false);

// Pads to six digits with zeros: 1234 prints as 001234. Header and stub both use it, so the two
// numbers on a page look alike.
std::string Numero(double numero) {
  return FormatFloat("000000", numero);
}

Bloco Produto(const Membro& m) {
  Bloco b = {
      Num(0, m.cCodigo, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, m.cDescricao, "DESCRICAO").Corta(40),
      Num(0, m.cQuantidade, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
        // A zero quantity leaves the cell blank instead of printing a zero.
        return r.Numero("QUANTIDADE") != 0;
      }),
      Txt(0, m.cSituacao, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, m.cUnidade, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Calc(0, m.cPeso,
           [](const Registro& r) {
             // Without a separate billing unit the column shows the net weight with two fixed
             // decimals; with one it shows the quantity instead. Both results are right-aligned to
             // 7, so the column keeps its edge.
             return AlinhaDireita(r.Nulo("CODIGO_UNIDADE_MEDIDA_FATURAM")
                                      ? FormatFloat("#####.00", r.Numero("PESO_LIQUIDO"))
                                      : FormatFloat("00#.###", r.Numero("QUANTIDADE")),
                                  7);
           }),
      Num(0, m.cUnitario, "VALOR_UNITARIO", kDinheiro).Alinha(10),
      Num(0, m.cTotal, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, m.cAliquota, "ALIQUOTA_ICMS", "#0.0").Se([](const Registro& r) {
        // SUFRAMA_NOTA is a flag that ImprimeNota defines on the invoice before the body is
        // printed, not a column of the item. A SUFRAMA invoice leaves the rate blank.
        return r.Numero("SUFRAMA_NOTA") == 0;
      }),
  };
  // Only the model has this cell. Five characters from column 69 end at 73, between the quantity,
  // which ends at 66, and the tax situation at 76.
  if (m.dunaxe) b.push_back(Txt(0, 69, "CODIGO_CLASSIFICACAO").Corta(5));
  return b;
}

// Ties a form's columns to the settings CorpoFixo works from. It keeps a reference to the Membro
// and a pointer to its own row block, so both the Membro and this object must outlive the printing
// of the body.
struct Forma {
  const Membro& m;
  Bloco produto;
  FormaCorpo corpo;
  explicit Forma(const Membro& membro)
      : m(membro),
        produto(Produto(membro)),
        corpo{.linhaAntes = membro.linhaAntes,
              .produto = &produto,
              .colunaTexto = membro.cTexto,
              .corteTexto = 50,
              .colunaValor = membro.cValorTexto,
              .colunaObservacao = membro.cTexto,
              .pedaco = membro.pedaco,
              .limite = 20} {}
  // corpo.produto points at this object's own produto. A copied Forma would keep pointing into the
  // original and dangle once that one is gone, so copying is barred.
  Forma(const Forma&) = delete;
};

// Draws the mark, the number and the operation nature itself and leaves the customer fields to
// Destinatario, which takes their positions from the same Membro.
void Cabecalho(print::TRDprint& rd, const Membro& m, const Registro& n, double numero) {
  Em(rd, m.marca, "XX");
  rd.ImpF(m.numero.l, m.numero.c, Numero(numero), TTipoFonte::expandido);
  const std::string natureza = Primeiros(n.Texto("DESCRICAO_NATUREZA_OPERACAO"), 40);
  // The cut at 40 characters holds for both branches; only the model prints the text in the
  // condensed font.
  if (m.dunaxe)
    rd.ImpF(m.natureza.l, m.natureza.c, natureza, TTipoFonte::comp17);
  else
    Em(rd, m.natureza, natureza);
  Destinatario(rd, m, n);
}

// The amount in words in up to three lines of 80 from line 25; the last line it took.
int Extenso(print::TRDprint& rd, TF_Nota_Faturada& form, const Registro& n) {
  TExtenso extenso;
  extenso.Value = n.Numero("VALOR_TOTAL");
  // Upper-casing goes by code point, so accented letters, which take more than one byte in UTF-8,
  // are converted whole.
  form.extenso = MapCodePoints(extenso.Text(), db::UnicodeUpperChar);
  const std::string texto = RemoveAcentos(form.extenso);
  int linha = 25;
  for (int k = 0; k < 3; ++k) {
    const std::string parte = Trecho(texto, k * 80 + 1, 80);
    if (parte.empty()) break;
    // Advances only once a further piece is known to exist, so the returned value stays on the
    // last line printed. Parcelas starts on that very line: the words end at column 93 and the
    // titles begin at 101.
    if (k > 0) ++linha;
    rd.Imp(linha, 14, parte);
  }
  return linha;
}

void Parcelas(print::TRDprint& rd, const Membro& m, const std::vector<Registro>& titulos,
              int linha) {
  // On the plants titles 1 and 2 share the first line and 3 and 4 the second; on the model each
  // takes its own line. With words on three lines the model's titles run from 27 to 31, still
  // above the body's linhaAntes of 32.
  for (size_t k = 0; k < titulos.size() && static_cast<int>(k) < m.titulos; ++k) {
    const int lugar = static_cast<int>(k) % m.titulosLinha;
    // Sarpio's fifth title goes to the second place of the third line.
    const bool quinto = !m.dunaxe && k == 4;
    // Integer division moves down a line after each full set of places: with two places, k = 3
    // gives linha + 1 and place 1.
    const int l = linha + static_cast<int>(k) / m.titulosLinha;
    const int p = quinto ? 1 : lugar;
    const Registro& t = titulos[k];
    rd.Imp(l, m.colNumero[p], t.Texto("NUMERO_TITULO"));
    rd.Imp(l, m.colVencimento[p], t.Texto("DATA_VENCIMENTO"));
    rd.Imp(l, m.colValor[p], AlinhaDireita(FormatFloat(kDinheiro, t.Numero("VALOR")), 10));
  }
}

// Fills both totals lines, then the carrier and the weights. freteImpresso affects only the
// freight box; the invoice total comes from VALOR_TOTAL and is the same either way.
void Totais(print::TRDprint& rd, const Membro& m, const Registro& n, bool freteImpresso) {
  auto valor = [&](const char* coluna) { return FormatFloat(kDinheiro, n.Numero(coluna)); };
  rd.Imp(m.lTotais1, m.cBase, valor("BASE_ICMS"));
  rd.Imp(m.lTotais1, m.cImposto, valor("IMPOSTO_ICMS"));
  // The plants print fixed zeros in the two substitution boxes whatever the invoice holds; only
  // the model reads the columns.
  rd.Imp(m.lTotais1, m.cSubst, m.dunaxe ? valor("BASE_ICMS_SUBSTITUICAO") : "0,00");
  rd.Imp(m.lTotais1, m.cImpostoSubst, m.dunaxe ? valor("IMPOSTO_ICMS_SUBSTITUICAO") : "0,00");
  rd.Imp(m.lTotais1, m.cProdutos, valor("TOTAL_PRODUTOS"));
  // A freight that is not to be shown still prints as zero, so the box is not left blank.
  rd.Imp(m.lTotais2, m.cBase, freteImpresso ? valor("FRETE") : "0,00");
  rd.Imp(m.lTotais2, m.cImposto, "0,00");
  rd.Imp(m.lTotais2, m.cSubst, valor("DESPESAS_ACESSORIAS"));
  rd.Imp(m.lTotais2, m.cImpostoSubst, valor("VALOR_TOTAL_IPI"));
  rd.Imp(m.lTotais2, m.cProdutos, valor("VALOR_TOTAL"));

  Transporte(rd, m, n, m.dunaxe);
  Em(rd, m.bruto, FormatFloat("###.00", n.Numero("PESO_BRUTO")));
  Em(rd, m.liquido, FormatFloat("###.00", n.Numero("PESO_LIQUIDO")));
}

// The producer line: whole on the model's form, in pieces of 48 on the plants'.
void Produtor(db::Connection& conn, print::TRDprint& rd, const Membro& m, const Registro& n) {
  // An empty text prints nothing on any of the forms.
  const std::string texto = LinhaProdutor(conn, n, false);
  if (texto.empty()) return;
  if (m.dunaxe) {
    Em(rd, m.produtor, texto);
    return;
  }
  // Line breaks are joined first so that the cut falls by length alone. Three pieces hold up to
  // 144 characters and the rest is dropped. From column 5 a piece ends at 52, just short of the
  // ICMS summary at 54, which runs alongside.
  const std::string junto = RemoveQuebraLinha(texto);
  for (int k = 0; k < 3; ++k) {
    const std::string parte = Trecho(junto, k * 48 + 1, 48);
    if (!parte.empty()) rd.Imp(m.produtor.l + k, m.produtor.c, parte);
  }
}

void Resumo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Membro& m,
            const Variant& seq) {
  // Holds the line before the first row, since the counter is raised before printing: 71 puts the
  // model's first row on 72.
  int linha = m.linhaResumo;
  for (const Registro& t : Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    Imprime(rd,
            {Txt(0, m.rCodigo, "CODIGO_NATUREZA_OPERACAO").Alinha(7),
             Num(0, m.rBase, "BASE_CALCULO", "#,###,##0.00").Alinha(12),
             Txt(0, m.rObservacao, "OBSERVACAO").Alinha(m.rLargura, Ajuste::CompletaDireita),
             Num(0, m.rImposto, "IMPOSTO_DEBITADO", "#,###,##0.00").Alinha(12),
             Num(0, m.rAliquota, "ALIQUOTA", "##0.00")},
            t, ++linha);
}

void Classificacoes(db::Connection& conn, print::TRDprint& rd, const Membro& m,
                    const Variant& seq) {
  const auto linhas = ClassificacoesDaNota(conn, seq);
  for (size_t k = 0; k < linhas.size() && k < 8; ++k)
    rd.Imp(m.linhaClassificacao + 1 + static_cast<int>(k / 4), m.cClassificacao[k % 4],
           linhas[k].Texto("CODIGO_CLASSIFICACAO") + "-" + linhas[k].Texto("CLASSIFICACAO_FISCAL"));
}

void Canhoto(db::Connection& conn, print::TRDprint& rd, const Membro& m, const Registro& n,
             double numero, const std::vector<Registro>& itens) {
  // Looked up by the invoice's load; without a row the driver line is left out and the rest of the
  // stub prints as usual.
  const auto motorista =
      Executa(conn, kSqlMotorista, {{"SEQUENCIAL_ROMANEIO", n.Valor("SEQUENCIAL_ROMANEIO")}});
  if (!motorista.empty())
    Em(rd, m.motorista,
       Primeiros("Motorista: " + motorista[0].Texto("NOME_MOTORISTA"), m.corteMotorista));
  Em(rd, m.canhotoEmissao, n.Texto("DATA_EMISSAO"));
  Em(rd, m.canhotoCliente, Primeiros("Cliente: " + n.Texto("NOME_CLIENTE"), m.corteCliente));
  Em(rd, m.canhotoValor, "Valor Total: " + FormatFloat(kDinheiro, n.Numero("VALOR_TOTAL")));
  if (m.canhotoNumero.l > 0)
    rd.ImpF(m.canhotoNumero.l, m.canhotoNumero.c, Numero(numero), TTipoFonte::expandido);
  // Only Sarpio goes on from here; the lines and columns below are therefore fixed numbers and not
  // fields of Membro.
  if (!m.segundoCanhoto) return;
  rd.Imp(70, 11, Primeiros(n.Texto("NOME_CLIENTE"), 52));
  rd.Imp(70, 75, Primeiros(n.Texto("SEQUENCIAL_ROMANEIO") + "/" + Numero(numero), 52));
  rd.Imp(70, 114, n.Texto("DATA_EMISSAO"));
  int linha = 71;
  for (const Registro& i : itens) {
    ++linha;
    if (i.Nulo("CODIGO_PRODUTO")) continue;
    rd.Imp(linha, 9, AlinhaDireita(FormatFloat("#######", i.Numero("CODIGO_PRODUTO")), 7));
    rd.Imp(linha, 17, Primeiros(i.Texto("DESCRICAO"), 70));
    rd.Imp(linha, 101, AlinhaDireita(FormatFloat("#####.00", i.Numero("PESO_LIQUIDO")), 7));
    rd.Imp(linha, 108, AlinhaDireita(FormatFloat(kDinheiro, i.Numero("VALOR_UNITARIO")), 10));
    rd.Imp(linha, 122, AlinhaDireita(FormatFloat(kDinheiro, i.Numero("TOTAL_ITEM")), 10));
  }
}

// Declared ahead because ImprimeNoMembro calls it before its definition.
void ImprimeNota(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Membro& m,
                 Registro& nota);

// The member's page geometry on the form's first printer, then the invoice.
void ImprimeNoMembro(db::Connection& conn, TF_Nota_Faturada& form, const Membro& m,
                     Registro& nota) {
  // Runs for each invoice and not once per run, because neighbouring invoices in the list may
  // belong to different companies and so need a different page geometry.
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, m.pagina);
  rd.UsaGerenciadorImpr = true;
  ImprimeNota(conn, form, rd, m, nota);
}

// One invoice on a member's form (NotaModelo).
void ImprimeNota(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Membro& m,
                 Registro& nota) {
  // NotaModelo supplies the number and calls back to draw the page. The steps depend on each
  // other: the SUFRAMA flag comes before the item rows, the words before the titles placed under
  // them, and the body before the freight, the price list and the stub.
  NotaModelo(conn, form, rd, nota, [&](double numero) {
    const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
    Cabecalho(rd, m, nota, numero);
    const bool suframa = Suframa(nota);
    nota.Define("SUFRAMA_NOTA", Variant(static_cast<int64_t>(suframa)));
    const int linhaTitulos = m.dunaxe ? Extenso(rd, form, nota) : 17;
    Parcelas(rd, m, Executa(conn, form, Comando::Fatura, {{"SEQUENCIAL_NOTA_SAIDA", seq}}),
             linhaTitulos);

    const Forma forma(m);
    // Filled by CorpoFixo while it prints the body; Pauta and Canhoto work from this list
    // afterwards, so neither can move above that call.
    std::vector<Registro> itens;
    const Variant tipoFrete = CorpoFixo(conn, form, rd, nota, forma.corpo, &itens);

    // The invoice's company's parameters.
    const auto parametros = Executa(conn, form, Comando::Parametros,
                                    {{"CODIGO_EMPRESA", nota.Valor("CODIGO_EMPRESA")}});
    // Needs the freight type that CorpoFixo returned, hence its place after the body.
    const auto frete = Executa(conn, form, Comando::Frete,
                               {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
    // Either source is enough: the company's setting, or a freight row of type 1. When both
    // queries come back empty the freight box shows zero.
    const bool freteImpresso =
        (!parametros.empty() && parametros[0].Numero("IMPRIME_FRETE_NOTA") != 0) ||
        (!frete.empty() && frete[0].Numero("TIPO_FRETE") == 1);
    Totais(rd, m, nota, freteImpresso);
    Produtor(conn, rd, m, nota);
    // A SUFRAMA invoice prints its registration in place of the ICMS summary and the price list.
    // Any other invoice gets them only when the customer's state is known.
    if (suframa) {
      Em(rd, m.suframa, "CADASTRO SUFRAMA N\u00ba " + nota.Texto("SUFRAMA"));
    } else if (!nota.Texto("UF_CLIENTE").empty()) {
      // A missing parameter row counts as a zero percentage, so the summary is printed. A nonzero
      // percentage drops the summary but not the price list.
      if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0)
        Resumo(conn, form, rd, m, seq);
      Pauta(conn, form, rd, m.pauta, itens);
    }
    Classificacoes(conn, rd, m, seq);
    Canhoto(conn, rd, m, nota, numero, itens);
  });
}

// Every invoice of list key 0 on the form `escolhe` gives for its company.
void ImprimeDunaxe(db::Connection& conn, TF_Nota_Faturada& form,
                   const std::function<const Membro&(const Registro&)>& escolhe) {
  // The invoices are taken by mutable reference because ImprimeNota adds SUFRAMA_NOTA to each.
  for (Registro& nota : NotasDaChave(conn, form)) ImprimeNoMembro(conn, form, escolhe(nota), nota);
}

// Any company other than 4 and 5 falls to the model. It returns the static object itself, on which
// the address test in ImprimeNaPlanta relies.
const Membro& MembroDunaxe(const Registro& nota) {
  const double empresa = nota.Numero("CODIGO_EMPRESA");
  return empresa == 4 ? kSarpio : empresa == 5 ? kQuelba : kDunaxe;
}

}  // namespace

// Tells the caller whether the invoice was printed here: true for companies 4 and 5, false with
// nothing printed for the others. The comparison is by address, not by content.
bool ImprimeNaPlanta(db::Connection& conn, TF_Nota_Faturada& form, Registro& nota) {
  const Membro& m = MembroDunaxe(nota);
  if (&m == &kDunaxe) return false;
  ImprimeNoMembro(conn, form, m, nota);
  return true;
}

void ImprimeNotaSaidaDunaxe(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeDunaxe(conn, form, MembroDunaxe);
}

void ImprimeNotaSaidaDunaxeSarpio(db::Connection& conn, TF_Nota_Faturada& form) {
  // The company is not looked at. The written return type matters: without it the lambda would
  // return a copy, and the reference passed on through std::function would refer to a destroyed
  // temporary.
  ImprimeDunaxe(conn, form, [](const Registro&) -> const Membro& { return kSarpio; });
}

void ImprimeNotaSaidaDunaxeQuelba(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeDunaxe(conn, form, [](const Registro&) -> const Membro& { return kQuelba; });
}

}  // namespace kapro::prints::saida
