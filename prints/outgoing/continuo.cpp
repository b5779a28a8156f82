// The Dunaxe continuous form and its plants Lenfar and Morvel: each invoice its own document,
// its items over as many pages as they need (the carried amount and asterisks on a page that
// continues, the header on every page), the closing blocks on the last page. An invoice of
// company 4 or 5 goes to its plant's Dunaxe form.
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "platform/db/unicode_case.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

// Prints invoices from a table of positions: three Continuo values describe the forms, and
// ImprimeContinuo is the one routine that prints them all. Area and Produto turn the table into
// the item area and the item row. For each invoice the header and bill block come first, then
// items, remarks and the freight line share one Paginador, and Fechamento prints the closing
// blocks at fixed lines. Fechamento has to run last, because only then is the current page the
// invoice's last one. NotaModelo supplies the form number passed to the header and the closing
// block.
const char* const kDinheiro = "###,###,##0.00";

const char* const kSqlUf = R"(SELECT /*PRG#6197*/ UF FROM KAPRO_FIS.EMPRESA
WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// An invoice without a load list binds null here, which equals no row, so no driver line is
// printed.
const char* const kSqlMotorista = R"(SELECT /*PRG#7780*/ F.NOME AS NOME_MOTORISTA
FROM KAPRO_VEN.ROMANEIO R
JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// Clausula prints the freight clause, PorEstado does the same except for companies in MS, which
// get the base, ICMS and rate, and Nenhum prints no freight line.
enum class Frete { Clausula, PorEstado, Nenhum };

// What the three forms place differently.
struct Continuo {
  // header, on every page
  Pos marca, numero, numeroCanhoto, natureza;
  TTipoFonte fonteNatureza;
  Pos codigo, nome, documento, emissao, endereco, bairro, cep, saida, cidade, fone, uf, inscricao,
      hora;
  int linhaItens;  // the line counter after the header
  // linhaItens plus capacidade has to stay below lTotais1, or the items would run into the totals:
  // 27 + 25 = 52 against 57 on the continuous form, 27 + 24 = 51 against 53 on Lenfar, 26 + 25 =
  // 51 against 52 on Morvel.
  int capacidade;  // item lines a page holds, the carry-in line included
  // bill block: the words from the line after `linhaExtenso` (0: none); the titles
  int linhaExtenso;
  int linhaTitulos, ultimaTitulos;
  bool duasColunas;  // Lenfar: four titles in the first column, five in the second
  int cNumero[2], cVencimento[2], cValor[2];
  // item rows
  int cCodigo, cDescricao, cQuantidade, cClassificacao, cSituacao, cUnidade, cPeso, cUnitario,
      cTotal, cAliquota;
  int cObservacao;
  bool linhaAntesObservacoes;
  Frete frete;
  // closing block
  int lTotais1, lTotais2;
  int cBase, cImposto, cSubst, cImpostoSubst, cDespesas, cIpi;
  Pos transportadora, tipoFrete, placa, cgcT, enderecoT, cidadeT, ufT, inscricaoT, volumes, especie,
      marcaV, bruto, liquido, pedido, produtor, suframa, numeroFechamento;
  bool tessimo;
  // The line before the first summary row, as the counter moves before printing;
  // linhaClassificacao, by contrast, is the first line used.
  int linhaResumo;
  int rCodigo, rBase, rObservacao, rImposto, rAliquota;
  bool pauta;
  int linhaClassificacao;
  bool classificacoesEmLinha;  // the continuous form: four a line from column 88
  Pos motorista, canhotoCliente, canhotoValor;
  Bloco asteriscos;
};

// Fills the amount and carrier fields of a page that continues: eight asterisks in the wide
// fields, one at `c3um` for the freight type and two at `c4dois` for the state, matching columns
// 99 and 126 of the continuous form.
Bloco Asteriscos(int l1, std::initializer_list<int> c1, int l2, std::initializer_list<int> c2,
                 int l3, std::initializer_list<int> c3, int c3um, int l4,
                 std::initializer_list<int> c4, int c4dois, int l5, std::initializer_list<int> c5) {
  return Repete(l1, c1, "********") + Repete(l2, c2, "********") + Repete(l3, c3, "********") +
         Bloco{Lit(l3, c3um, "*")} + Repete(l4, c4, "********") + Bloco{Lit(l4, c4dois, "**")} +
         Repete(l5, c5, "********");
}

// Also the base that Lenfar and Morvel copy: a value changed here changes them too wherever they
// don't override it, as with Morvel's item columns. Designated initialisers must follow the order
// in which Continuo declares its members.
const Continuo kContinuo{
    .marca = {3, 102},
    .numero = {4, 147},
    .numeroCanhoto = {85, 147},
    .natureza = {10, 3},
    .fonteNatureza = TTipoFonte::comp17,
    .codigo = {10, 55},
    .nome = {13, 3},
    .documento = {13, 104},
    .emissao = {13, 150},
    .endereco = {15, 3},
    .bairro = {15, 90},
    .cep = {15, 119},
    .saida = {15, 150},
    .cidade = {17, 3},
    .fone = {17, 64},
    .uf = {17, 93},
    .inscricao = {17, 103},
    .hora = {17, 150},
    .linhaItens = 27,
    .capacidade = 25,
    .linhaExtenso = 19,
    .linhaTitulos = 20,
    .ultimaTitulos = 23,
    .duasColunas = false,
    .cNumero = {107, 107},
    .cVencimento = {130, 130},
    .cValor = {149, 149},
    .cCodigo = 2,
    .cDescricao = 14,
    .cQuantidade = 61,
    .cClassificacao = 71,
    .cSituacao = 79,
    .cUnidade = 89,
    .cPeso = 100,
    .cUnitario = 120,
    .cTotal = 140,
    .cAliquota = 153,
    .cObservacao = 14,
    .linhaAntesObservacoes = false,
    .frete = Frete::PorEstado,
    .lTotais1 = 57,
    .lTotais2 = 59,
    .cBase = 19,
    .cImposto = 50,
    .cSubst = 85,
    .cImpostoSubst = 115,
    .cDespesas = 85,
    .cIpi = 115,
    .transportadora = {63, 3},
    .tipoFrete = {63, 99},
    .placa = {63, 107},
    .cgcT = {63, 133},
    .enderecoT = {65, 3},
    .cidadeT = {65, 96},
    .ufT = {65, 126},
    .inscricaoT = {65, 133},
    .volumes = {67, 11},
    .especie = {67, 23},
    .marcaV = {67, 55},
    .bruto = {67, 125},
    .liquido = {67, 149},
    .pedido = {70, 23},
    .produtor = {71, 3},
    .suframa = {73, 3},
    .numeroFechamento = {},
    .tessimo = false,
    .linhaResumo = 71,
    .rCodigo = 87,
    .rBase = 93,
    .rObservacao = 110,
    .rImposto = 125,
    .rAliquota = 143,
    .pauta = true,
    .linhaClassificacao = 76,
    .classificacoesEmLinha = true,
    .motorista = {78, 2},
    .canhotoCliente = {85, 40},
    .canhotoValor = {85, 108},
    .asteriscos = Asteriscos(57, {19, 50, 85, 115, 145}, 59, {19, 50, 85, 115, 145}, 63,
                             {2, 107, 133}, 99, 65, {2, 96, 133}, 126, 67, {5, 23, 128, 151})};

// Lenfar keeps the base's positions for name, document and issue date and its item start on 27. It
// drops the amount in words, the freight line and the price table, and sets the titles in two
// columns.
Continuo CriaLenfar() {
  Continuo m = kContinuo;
  m.marca = {3, 104};
  m.numero = {1, 147};
  m.numeroCanhoto = {81, 147};
  m.natureza = {9, 2};
  m.fonteNatureza = TTipoFonte::comp20;
  m.codigo = {9, 48};
  m.endereco = {16, 3};
  m.bairro = {16, 90};
  m.cep = {16, 119};
  m.saida = {16, 150};
  m.cidade = {19, 3};
  m.fone = {19, 66};
  m.uf = {19, 95};
  m.inscricao = {19, 103};
  m.hora = {19, 150};
  m.capacidade = 24;
  m.linhaExtenso = 0;
  m.linhaTitulos = 22;
  m.ultimaTitulos = 26;
  m.duasColunas = true;
  m.cNumero[0] = 22;
  m.cNumero[1] = 60;
  m.cVencimento[0] = 34;
  m.cVencimento[1] = 75;
  m.cValor[0] = 50;
  m.cValor[1] = 85;
  m.cCodigo = 1;
  m.cDescricao = 10;
  m.cQuantidade = 53;
  m.cClassificacao = 64;
  m.cSituacao = 70;
  m.cUnidade = 75;
  m.cPeso = 79;
  m.cUnitario = 88;
  m.cTotal = 110;
  m.cAliquota = 132;
  m.cObservacao = 10;
  m.frete = Frete::Nenhum;
  m.lTotais1 = 53;
  m.lTotais2 = 56;
  m.cBase = 18;
  m.cImposto = 45;
  m.cSubst = 80;
  m.cImpostoSubst = 110;
  m.cDespesas = 80;
  m.cIpi = 110;
  m.transportadora = {60, 3};
  m.tipoFrete = {60, 92};
  m.placa = {60, 98};
  m.cgcT = {60, 133};
  m.enderecoT = {62, 3};
  m.cidadeT = {62, 80};
  m.ufT = {62, 119};
  m.inscricaoT = {62, 133};
  m.volumes = {65, 11};
  m.especie = {65, 23};
  m.marcaV = {65, 55};
  m.bruto = {65, 117};
  m.liquido = {65, 145};
  m.pedido = {67, 23};
  m.produtor = {68, 3};
  m.suframa = {69, 3};
  m.linhaResumo = 70;
  m.rCodigo = 3;
  m.rBase = 10;
  m.rObservacao = 26;
  m.rImposto = 44;
  m.rAliquota = 60;
  m.pauta = false;
  m.linhaClassificacao = 73;
  m.classificacoesEmLinha = false;
  m.motorista = {76, 2};
  m.canhotoCliente = {84, 2};
  m.canhotoValor = {84, 68};
  m.asteriscos = Asteriscos(53, {18, 45, 80, 110, 145}, 56, {19, 45, 80, 110, 145}, 60,
                            {2, 98, 133}, 92, 62, {3, 80, 133}, 119, 65, {5, 23, 117, 145});
  return m;
}

// Morvel keeps the base's item columns, 25 lines a page and single title column. It is the only
// form with a line skipped before the remarks, with `tessimo` on and with a form number in the
// closing block.
Continuo CriaMorvel() {
  Continuo m = kContinuo;
  m.marca = {2, 102};
  m.numero = {3, 145};
  m.numeroCanhoto = {83, 145};
  m.natureza = {9, 3};
  m.codigo = {9, 55};
  m.nome = {12, 3};
  m.documento = {12, 104};
  m.emissao = {12, 150};
  m.endereco = {14, 3};
  m.bairro = {14, 90};
  m.cep = {14, 119};
  m.saida = {14, 150};
  m.cidade = {16, 3};
  m.fone = {16, 64};
  m.uf = {16, 93};
  m.inscricao = {16, 103};
  m.hora = {16, 150};
  m.linhaItens = 26;
  m.linhaExtenso = 18;
  m.linhaTitulos = 18;
  m.ultimaTitulos = 23;
  m.linhaAntesObservacoes = true;
  m.frete = Frete::Clausula;
  m.lTotais1 = 52;
  m.lTotais2 = 54;
  m.transportadora = {58, 3};
  m.tipoFrete = {58, 99};
  m.placa = {58, 107};
  m.cgcT = {58, 133};
  m.enderecoT = {60, 3};
  m.cidadeT = {60, 96};
  m.ufT = {60, 126};
  m.inscricaoT = {60, 133};
  m.volumes = {62, 11};
  m.especie = {62, 23};
  m.marcaV = {62, 55};
  m.bruto = {62, 125};
  m.liquido = {62, 149};
  m.pedido = {65, 3};
  m.produtor = {66, 3};
  m.suframa = {67, 3};
  m.numeroFechamento = {69, 108};
  m.tessimo = true;
  m.linhaResumo = 68;
  m.rCodigo = 3;
  m.rBase = 12;
  m.rObservacao = 26;
  m.rImposto = 46;
  m.rAliquota = 65;
  m.pauta = false;
  m.linhaClassificacao = 70;
  m.classificacoesEmLinha = false;
  m.motorista = {75, 2};
  m.canhotoCliente = {84, 40};
  m.canhotoValor = {84, 108};
  m.asteriscos = Asteriscos(52, {19, 50, 85, 115, 145}, 54, {19, 50, 85, 115, 145}, 58,
                            {2, 107, 133}, 99, 60, {3, 96, 133}, 126, 62, {5, 23, 125, 149});
  return m;
}

// Built from kContinuo at program start, so they must stay below it: such objects of one source
// file are initialised in the order they are defined.
const Continuo kLenfar = CriaLenfar();
const Continuo kMorvel = CriaMorvel();

const FormaPauta kPauta{.colunaTitulo = 3,
                        .cabecalho = 73,
                        .ultima = 77,
                        .reinicio = 73,
                        .codigo = 3,
                        .preco = 11,
                        .passo = 24};

std::string Numero(double numero) {
  return FormatFloat("000000", numero);
}

// Prints the first page's header when called directly and, as the Paginador's callback, that of
// each later page, so they carry the same number at the top and on the stub.
void Cabecalho(print::TRDprint& rd, const Continuo& m, const Registro& n, double numero) {
  Em(rd, m.marca, "XX");
  rd.ImpF(m.numero.l, m.numero.c, Numero(numero), TTipoFonte::expandido);
  rd.ImpF(m.numeroCanhoto.l, m.numeroCanhoto.c, Numero(numero), TTipoFonte::expandido);
  rd.ImpF(m.natureza.l, m.natureza.c, Primeiros(n.Texto("DESCRICAO_NATUREZA_OPERACAO"), 40),
          m.fonteNatureza);
  Destinatario(rd, m, n);
}

AreaItens Area(const Continuo& m) {
  AreaItens a;
  a.linhaInicial = m.linhaItens;
  Continuacao& c = a.continuacao;
  c.quebra = Quebra::AntesDaLinhaComReserva;
  c.primeira = m.capacidade;
  c.seguintes = m.capacidade;
  c.linhaReinicio = m.linhaItens;
  // Builds a carry line from its label; the amount is read from the row when the line is printed,
  // so the same area serves every invoice.
  auto transporte = [](const char* rotulo) {
    return Bloco{Calc(0, 10, [rotulo](const Registro& r) {
      return rotulo + FormatFloat("##,###,##0.00", r.Numero("TOTAL_TRANSPORTADO"));
    })};
  };
  c.aTransportar = transporte("A TRANSPORTAR....           ");
  c.deTransporte = transporte("DE TRANSPORTE....           ");
  c.folhaContinua = m.asteriscos;
  return a;
}

Bloco Produto(const Continuo& m) {
  return {
      Num(0, m.cCodigo, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, m.cDescricao, "DESCRICAO").Corta(40),
      Num(0, m.cQuantidade, "QUANTIDADE", "00#.###")
          .Alinha(8, Ajuste::CompletaEsquerda)
          .Se([](const Registro& r) { return r.Numero("QUANTIDADE") != 0; }),
      Txt(0, m.cClassificacao, "CODIGO_CLASSIFICACAO").Corta(5),
      Txt(0, m.cSituacao, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, m.cUnidade, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Calc(0, m.cPeso,
           [](const Registro& r) {
             return r.Nulo("CODIGO_UNIDADE_MEDIDA_FATURAM")
                        ? CompletaEsquerda(FormatFloat("#####.00", r.Numero("PESO_LIQUIDO")), 10)
                        : CompletaEsquerda(FormatFloat("00#.###", r.Numero("QUANTIDADE")), 8);
           }),
      Num(0, m.cUnitario, "VALOR_UNITARIO", kDinheiro).Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, m.cTotal, "TOTAL_ITEM", kDinheiro).Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, m.cAliquota, "ALIQUOTA_ICMS", "#0.0").Se([](const Registro& r) {
        return r.Numero("SUFRAMA_NOTA") == 0;
      }),
  };
}

// A body remark from the row's line at column 11, accents removed, one line per piece between
// carriage returns: each piece after the first takes an item line (and may break the page).
void ObservacaoPorLinha(print::TRDprint& rd, Paginador& paginas, const std::string& texto) {
  const std::string limpo = RemoveAcentos(texto);
  if (limpo.find('\r') == std::string::npos) {
    rd.Imp(paginas.Linha(), 11, limpo);
    return;
  }
  // Line feeds are dropped so that the carriage return alone separates pieces; a return and line
  // feed pair then counts as one break.
  std::string resto = SubstituiTexto(limpo, "\n", "");
  bool primeira = true;
  while (!resto.empty()) {
    const size_t cr = resto.find('\r');
    // The piece keeps its carriage return, so erasing its size below always removes something and
    // the loop ends; two returns in a row give the second a line of its own.
    const std::string peca = cr == std::string::npos ? resto : resto.substr(0, cr + 1);
    rd.Imp(primeira ? paginas.Linha() : paginas.ProximaLinha(), 11, peca);
    primeira = false;
    resto.erase(0, peca.size());
  }
}

// The bill block of the first page: the words (when the form has them), then the titles.
void Fatura(print::TRDprint& rd, TF_Nota_Faturada& form, const Continuo& m, const Registro& n,
            const std::vector<Registro>& titulos) {
  if (m.linhaExtenso > 0) {
    TExtenso extenso;
    extenso.Value = n.Numero("VALOR_TOTAL");
    // `form.extenso` doubles as the working buffer: the loop cuts off each printed part, so it is
    // left blank or empty afterwards.
    form.extenso = MapCodePoints(extenso.Text(), db::UnicodeUpperChar);
    int linha = m.linhaExtenso;
    while (!RetiraEspacos(form.extenso).empty()) {
      rd.Imp(++linha, 17, RemoveAcentos(Primeiros(form.extenso, 80)));
      form.extenso = Trecho(form.extenso, 81, Comprimento(form.extenso));
    }
  }
  int linha = m.linhaTitulos;
  for (size_t k = 0; k < titulos.size(); ++k) {
    int coluna = 0;
    if (m.duasColunas) {
      // The limit is tested before the return to the top, so four titles must not push the counter
      // past ultimaTitulos. On Lenfar they fill 22 to 25 and leave it at 26, still allowed; the
      // fifth goes back to 22, and the second column runs to 26, nine titles in all.
      if (linha > m.ultimaTitulos) break;
      if (k == 4) linha = m.linhaTitulos;
      coluna = k >= 4 ? 1 : 0;
    } else {
      if (linha > m.ultimaTitulos) break;
      ++linha;
    }
    const Registro& t = titulos[k];
    rd.Imp(linha, m.cNumero[coluna], t.Texto("NUMERO_TITULO"));
    rd.Imp(linha, m.cVencimento[coluna], t.Texto("DATA_VENCIMENTO"));
    rd.Imp(linha, m.cValor[coluna],
           CompletaEsquerda(FormatFloat(kDinheiro, t.Numero("VALOR")), 10));
    if (m.duasColunas) ++linha;
  }
}

// Prints at fixed positions on the current page, so nothing may be left to paginate when it is
// called. `freteImpresso` decides only whether the totals show the invoice's freight or 0,00.
void Fechamento(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                const Continuo& m, const Registro& n, const std::vector<Registro>& itens,
                const std::vector<Registro>& parametros, bool freteImpresso, double numero) {
  auto valor = [&](const char* coluna) { return FormatFloat(kDinheiro, n.Numero(coluna)); };
  rd.Imp(m.lTotais1, m.cBase, valor("BASE_ICMS"));
  rd.Imp(m.lTotais1, m.cImposto, valor("IMPOSTO_ICMS"));
  rd.Imp(m.lTotais1, m.cSubst, valor("BASE_ICMS_SUBSTITUICAO"));
  rd.Imp(m.lTotais1, m.cImpostoSubst, valor("IMPOSTO_ICMS_SUBSTITUICAO"));
  rd.Imp(m.lTotais1, 145, valor("TOTAL_PRODUTOS"));
  rd.Imp(m.lTotais2, 19, freteImpresso ? valor("FRETE") : "0,00");
  rd.Imp(m.lTotais2, m.cImposto, "0,00");
  rd.Imp(m.lTotais2, m.cDespesas, valor("DESPESAS_ACESSORIAS"));
  rd.Imp(m.lTotais2, m.cIpi, valor("VALOR_TOTAL_IPI"));
  rd.Imp(m.lTotais2, 145, valor("VALOR_TOTAL"));
  Transporte(rd, m, n, true);
  Em(rd, m.bruto, CompletaEsquerda(FormatFloat("###.00", n.Numero("PESO_BRUTO")), 10));
  Em(rd, m.liquido, CompletaEsquerda(FormatFloat("###.00", n.Numero("PESO_LIQUIDO")), 10));
  const std::string produtor = LinhaProdutor(conn, n, m.tessimo);
  if (!produtor.empty()) Em(rd, m.produtor, produtor);

  const Variant seq = n.Valor("SEQUENCIAL_NOTA_SAIDA");
  // A Suframa invoice shows the registration number, if there is one, in place of the tax summary
  // and the price table. Others need a customer state to get either, and the summary also needs
  // PERCENTUAL_BASE at zero or no parameter row at all.
  if (Suframa(n)) {
    if (!n.Nulo("SUFRAMA")) Em(rd, m.suframa, "CADASTRO SUFRAMA N\u00ba " + n.Texto("SUFRAMA"));
  } else if (!n.Texto("UF_CLIENTE").empty()) {
    if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0) {
      int linha = m.linhaResumo;
      for (const Registro& t :
           Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
        Imprime(
            rd,
            {Txt(0, m.rCodigo, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
             Num(0, m.rBase, "BASE_CALCULO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
             Txt(0, m.rObservacao, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
             Num(0, m.rImposto, "IMPOSTO_DEBITADO", "#,###,##0.00")
                 .Alinha(12, Ajuste::CompletaEsquerda),
             Num(0, m.rAliquota, "ALIQUOTA", "##0.00")},
            t, ++linha);
    }
    if (m.pauta) Pauta(conn, form, rd, kPauta, itens);
  }

  // On the continuous form entries go to columns 88, 104, 120 and 136; the next would be 152, so a
  // fifth starts the following line at 88. The other forms give each entry its own line from
  // column 3.
  int linha = m.linhaClassificacao;
  int coluna = 88;
  for (const Registro& c : ClassificacoesDaNota(conn, seq)) {
    const std::string texto =
        c.Texto("CODIGO_CLASSIFICACAO") + "-" + c.Texto("CLASSIFICACAO_FISCAL");
    if (!m.classificacoesEmLinha) {
      rd.Imp(linha++, 3, texto);
      continue;
    }
    if (coluna > 136) {
      ++linha;
      coluna = 88;
    }
    rd.Imp(linha, coluna, texto);
    coluna += 16;
  }

  const auto motorista =
      Executa(conn, kSqlMotorista, {{"SEQUENCIAL_ROMANEIO", n.Valor("SEQUENCIAL_ROMANEIO")}});
  if (!motorista.empty())
    Em(rd, m.motorista, Primeiros("Motorista: " + motorista[0].Texto("NOME_MOTORISTA"), 80));
  Em(rd, m.canhotoCliente, Primeiros("Cliente: " + n.Texto("NOME_CLIENTE"), 60));
  Em(rd, m.canhotoValor, "Valor Total: " + valor("VALOR_TOTAL"));
  Em(rd, m.numeroFechamento, Numero(numero));
}

// Builds the item area and row once, then works invoice by invoice. An invoice that
// ImprimeNaPlanta accepts is skipped before this form's printer is set up.
void ImprimeContinuo(db::Connection& conn, TF_Nota_Faturada& form, const Continuo& m) {
  const AreaItens area = Area(m);
  const Bloco produto = Produto(m);
  for (Registro& nota : NotasDaChave(conn, form)) {
    if (ImprimeNaPlanta(conn, form, nota)) continue;
    print::TRDprint& rd = form.Componente(0);
    AplicaGeometria(rd, {88, 165, print::TLinha::Oito, print::TSize::S20cpp});
    rd.UsaGerenciadorImpr = true;
    NotaModelo(conn, form, rd, nota, [&](double numero) {
      const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
      Cabecalho(rd, m, nota, numero);
      // Stored as 1 or 0 in a column because the conditions of a Bloco see nothing but the row;
      // this is why the invoice is taken by non-const reference.
      nota.Define("SUFRAMA_NOTA", Variant(static_cast<int64_t>(Suframa(nota))));
      Fatura(rd, form, m, nota,
             Executa(conn, form, Comando::Fatura, {{"SEQUENCIAL_NOTA_SAIDA", seq}}));

      const auto itens =
          Executa(conn, form, Comando::ItemNotaFrig, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
      // Receives the count of rows, while a body remark may use several lines, so those extra
      // lines also have to be asked of the pager.
      Paginador paginas(rd, area, nota, static_cast<int>(itens.size()),
                        [&] { Cabecalho(rd, m, nota, numero); });
      // Keeps the freight type of the last item row for the Frete statement; without items it
      // stays a default Variant.
      Variant tipoFrete;
      // A copy, because SUFRAMA_NOTA is added to the row while `itens` stays const for the price
      // table.
      for (Registro item : itens) {
        const int linha = paginas.ProximaLinha();
        tipoFrete = item.Valor("TIPO_FRETE");
        if (!item.Nulo("CODIGO_PRODUTO")) {
          item.Define("SUFRAMA_NOTA", nota.Valor("SUFRAMA_NOTA"));
          Imprime(rd, produto, item, linha);
          paginas.Depois(item.Numero("TOTAL_ITEM"));
        } else if (item.Nulo("OBSERVACAO_CORPO")) {
          // Neither a product nor a body remark: the description, with its amount when positive.
          // Depois receives the amount in either case, so negative ones reach the pager too.
          rd.Imp(linha, m.cDescricao, Primeiros(item.Texto("DESCRICAO"), 50));
          if (item.Numero("TOTAL_ITEM") > 0)
            rd.Imp(linha, 140,
                   CompletaEsquerda(FormatFloat(kDinheiro, item.Numero("TOTAL_ITEM")), 10));
          paginas.Depois(item.Numero("TOTAL_ITEM"));
        } else {
          ObservacaoPorLinha(rd, paginas, item.Texto("OBSERVACAO_CORPO"));
          // Linha() is read after the remark is printed, so the discount lands beside the remark's
          // last line.
          if (item.Numero("DESCONTO_SUFRAMA") != 0)
            rd.Imp(paginas.Linha(), 140,
                   CompletaEsquerda(FormatFloat(kDinheiro, item.Numero("DESCONTO_SUFRAMA")), 10));
        }
      }

      // The two values belong to the load list open on the form, not to the invoice, and one of
      // them above zero is enough to choose the statement that takes the customer from the order.
      const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
      const auto observacoes =
          Executa(conn, form, marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC,
                  {{"SEQUENCIAL_NOTA_SAIDA", seq}});
      if (m.linhaAntesObservacoes) paginas.Avanca(1);
      for (const Registro& o : observacoes) {
        // Line breaks are removed and the text is cut every 143 characters: 300 make lines of 143,
        // 143 and 14. A blank remainder takes no line.
        std::string texto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
        while (!RetiraEspacos(texto).empty()) {
          rd.Imp(paginas.ProximaLinha(), m.cObservacao, Primeiros(texto, 143));
          texto = Trecho(texto, 144, Comprimento(texto));
        }
      }

      // The invoice's company: its parameters and, for the freight line, its state.
      const auto parametros = Executa(conn, form, Comando::Parametros,
                                      {{"CODIGO_EMPRESA", nota.Valor("CODIGO_EMPRESA")}});
      // Runs for Lenfar too, whose form prints no freight line, because `freteImpresso` below
      // depends on it.
      const auto frete = Executa(conn, form, Comando::Frete,
                                 {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
      const double valorFrete = nota.Numero("FRETE");
      if (m.frete != Frete::Nenhum && valorFrete > 0) {
        const int linha = paginas.ProximaLinha();
        const bool ms = m.frete == Frete::PorEstado &&
                        conn.SelectValue(kSqlUf, {nota.Valor("CODIGO_EMPRESA")}).AsString() == "MS";
        if (!ms) {
          rd.Imp(linha, 11, kClausulaFrete + FormatFloat("#,###,##0.00", valorFrete));
        } else {
          // No freight row means a rate of 0 and so an ICMS of 0. With a freight of 1000 and a
          // rate of 12, the ICMS is 1000 * 12 / 100 = 120.
          const double aliquota = frete.empty() ? 0 : frete[0].Numero("ALIQUOTA_ICMS");
          rd.Imp(linha, 11, "Base C\u00e1lculo FRETE:");
          Imprime(rd, {Lit(0, 30, FormatFloat("#,###,##0.00", valorFrete)).Alinha(9)}, nota, linha);
          rd.Imp(linha, 42, "Valor ICMS Frete:");
          // Right-aligned into the label's last column, which keeps its colon.
          Imprime(rd, {Lit(0, 58, FormatFloat("##,##0.00", valorFrete * aliquota / 100)).Alinha(9)},
                  nota, linha);
          rd.Imp(linha, 67, " Aliq:");
          rd.Imp(linha, 74, FormatFloat("##0.00", aliquota));
        }
      }
      // Concerns the totals, not the freight line above: the company's parameter or a freight row
      // of type 1 is enough, so the amount can appear there on a form without that line.
      const bool freteImpresso =
          (!parametros.empty() && parametros[0].Numero("IMPRIME_FRETE_NOTA") != 0) ||
          (!frete.empty() && frete[0].Numero("TIPO_FRETE") == 1);
      Fechamento(conn, form, rd, m, nota, itens, parametros, freteImpresso, numero);
    });
  }
}

}  // namespace

// The three entry points share the whole flow and differ in the table alone.
void ImprimeNotaSaidaDunaxeContinuo(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeContinuo(conn, form, kContinuo);
}

void ImprimeNotaSaidaDunaxeLenfar(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeContinuo(conn, form, kLenfar);
}

void ImprimeNotaSaidaDunaxeMorvel(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeContinuo(conn, form, kMorvel);
}

}  // namespace kapro::prints::saida
