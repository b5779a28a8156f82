// The Dabrel firm's standalone-invoice form: goods and services in areas of their own
// (duas_areas.h), 12 product lines a sheet and up to 13 service lines, the invoice's discounts
// among the services (among the goods when there are no services), up to six titles, the tax
// rules' remarks and the legal remarks of its operations; the job opens in preview.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "prints/standalone/duas_areas.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// The recipient's name alone and the payment terms.
const char* const kSqlNota = R"(SELECT E.NOME AS NOME_ENTIDADE, CP.DESCRICAO AS DESCRICAO_PAGAMENTO
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = )" KAPRO_ENTIDADE_CLIENTE("C") R"(
LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP
  ON CP.CODIGO_CONDICAO_PAGAMENTO = N.SEQUENCIAL_CONDICAO_PAGAMENTO
WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// The invoice's discounts, listed with its items of a kind when it has any.
const char* const kSqlDescontos = R"(SELECT D.TIPO AS TIPO_DESCONTO, D.PERCENTUAL AS VALOR_UNITARIO,
  D.VALOR AS VALOR_TOTAL
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
  AND EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
    WHERE I.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA AND I.TIPO = :TIPO)
ORDER BY D.SEQUENCIAL_NOTA_SAIDA_DESCONTO)";

// The remarks of the order category's ICMS rules, for an invoice with items.
const char* const kSqlObservacoes = R"(SELECT DISTINCT IG.OBSERVACAO
FROM KAPRO_VEN.ITEM_GRUPO_ICMS IG
JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_CATEGORIA_PEDIDO = IG.SEQUENCIAL_CATEGORIA_PEDIDO
JOIN KAPRO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND IG.OBSERVACAO IS NOT NULL
ORDER BY IG.OBSERVACAO)";

// The legal remarks registered for the operations and kinds of tax of the invoice's tax book.
const char* const kSqlObservacoesImposto = R"(SELECT DISTINCT O.SEQUENCIAL_NATUREZA_OPERACAO,
  O.OBSERVACAO
FROM KAPRO_MAT.OBSERVACAO_IMPOSTO O
JOIN KAPRO_FIS.TRIBUTACAO_SAIDA TRIB
  ON O.SEQUENCIAL_NATUREZA_OPERACAO = TRIB.CODIGO_NATUREZA_OPERACAO
 AND O.CODIGO_TIPO_IMPOSTO = TRIB.CODIGO_TIPO_IMPOSTO
WHERE TRIB.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL
ORDER BY 1, 2)";

std::string NomeDesconto(const std::string& tipo) {
  if (tipo == "PR") return "DESCONTO PROMOCIONAL";
  if (tipo == "ES") return "(#) DESCONTO ESPECIAL";
  if (tipo == "CO") return "DESCONTO CONCEDIDO";
  if (tipo == "TR") return "DESCONTO PROMOCIONAL **";
  return {};
}

// The items of a kind ("I") and then the invoice's discounts ("D").
std::vector<Registro> Linhas(Nota& n, const char* tipo) {
  auto linhas = n.Itens(false, tipo);
  for (Registro& i : linhas) {
    i.Define("TIPO", Variant(std::string("I")));
    if (std::string(tipo) == "P")
      i.Define("DESCRICAO", Variant(RetiraEspacosEsquerda(i.Texto("DESCRICAO"))));
  }
  for (Registro d : Consulta(n.conn, kSqlDescontos,
                             {{"SEQ_NOTA", n.r.Valor("SEQUENCIAL_NOTA_SAIDA")},
                              {"TIPO", Variant(std::string(tipo))}})) {
    d.Define("TIPO", Variant(std::string("D")));
    d.Define("DESCRICAO", Variant(NomeDesconto(d.Texto("TIPO_DESCONTO"))));
    linhas.push_back(std::move(d));
  }
  return linhas;
}

// A piece of text without accents, left-aligned in 38.
std::string Pedaco(const std::string& texto) {
  return CompletaDireita(SubstituiAcentos(texto), 38);
}

Bloco CabecalhoDabrel(int natureza) {
  return {Num(3, 86, "NOTA_SAIDA", "000000"),
          Lit(4, 63, "XX"),
          Calc(11, 1,
               [natureza](const Registro& r) {
                 return Primeiros(r.Texto("CODIGO_NATUREZA_OPERACAO") + "-" +
                                      r.Texto("DESCRICAO_NATUREZA_OPERACAO"),
                                  natureza);
               }),
          Txt(11, 33, "CODIGO_NATUREZA_OPERACAO"),
          Txt(14, 2, "NOME_ENTIDADE"),
          Txt(14, 63, "DOCUMENTO"),
          Txt(14, 86, "DATA_EMISSAO"),
          Txt(16, 2, "ENDERECO_CLIENTE"),
          Txt(16, 49, "BAIRRO_CLIENTE"),
          Txt(16, 73, "CEP_CLIENTE"),
          Txt(16, 86, "DATA_SAIDA"),
          Txt(18, 2, "CIDADE_CLIENTE"),
          Txt(18, 45, "FONE_CLIENTE"),
          Txt(18, 59, "UF_CLIENTE"),
          Txt(18, 63, "INSCRICAO_FORMATADA")};
}

const Bloco kItemDabrel = {
    Num(0, 1, "CODIGO_PRODUTO", "######").Alinha(6).Se([](const Registro& i) {
      return !i.Nulo("CODIGO_PRODUTO");
    }),
    Txt(0, 57, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 62, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 65, "QUANTIDADE", "00#.###").Alinha(7),
    Num(0, 74, "VALOR_UNITARIO", "###,##0.0000").Alinha(10),
    Num(0, 84, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
    Num(0, 95, "ICMS", "#0").Alinha(2)};

// A discount: its name, percentage and value from `coluna`, the percentage and value at
// `colunaPercentual` and `colunaValor`.
Bloco Desconto(int coluna, int corte, int colunaPercentual, int colunaValor) {
  return {Calc(0, coluna,
               [corte](const Registro& d) {
                 const std::string nome = RemoveQuebraLinha(d.Texto("DESCRICAO"));
                 return Pedaco(corte > 0 ? Primeiros(nome, corte) : nome);
               }),
          Num(0, colunaPercentual, "VALOR_UNITARIO", "##0.00%").Alinha(10),
          Num(0, colunaValor, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};
}

const Bloco kValoresServico = {Num(0, 50, "QUANTIDADE", "00#.###").Alinha(7),
                               Num(0, 65, "VALOR_UNITARIO", "###,##0.0000").Alinha(10),
                               Num(0, 74, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};

// The body remarks below the last row: one line down for a text of up to 90 characters, four
// for a longer one, which prints in pieces of 90 from there.
void Corpo(Nota& n, int& linha) {
  const std::string corpo = RemoveQuebraLinha(n.r.Texto("OBSERVACOES_CORPO"));
  const int tamanho = Comprimento(corpo);
  linha += tamanho <= 90 ? 1 : 4;
  for (int k = 0; k < 4 && (k == 0 || tamanho > k * 90); ++k)
    n.rd.Imp(linha + k, 7, Trecho(corpo, k * 90 + 1, 90));
}

Bloco AsteriscosDabrel() {
  const auto servicos = [](Campo c) {
    return c.Se([](const Registro& r) { return r.Numero("SERVICOS") > 0; });
  };
  return Bloco{servicos(Lit(48, 86, "******")), servicos(Lit(53, 86, "******"))} +
         Repete(58, {8, 24, 50, 70, 82}, "******") + Repete(60, {8, 24, 50, 70, 82}, "******") +
         Bloco{Lit(63, 4, "****************"),
               Lit(63, 56, "*"),
               Lit(63, 60, "********"),
               Lit(63, 75, "********"),
               Lit(65, 4, "****************"),
               Lit(65, 48, "****************"),
               Lit(65, 70, "**"),
               Lit(65, 75, "*********"),
               Lit(67, 10, "***"),
               Lit(67, 20, "*****"),
               Lit(67, 72, "*******"),
               Lit(67, 85, "*******"),
               Calc(84, 87, [](const Registro& r) { return UltimosSeis(r.Numero("NOTA_SAIDA")); })};
}

const FormaDuasAreas kDabrel = {
    .linhaProdutos = 26,
    .produtosFolha = 12,
    .linhaServicos = 42,
    .linhasServico = 13,
    .pedacoServico = 45,
    .colunaServico = 5,
    .paraNoLimite = false,
    .retencao = false,
    .estimativaPedaco = 45,
    .colunaDeTransporteProdutos = 2,
    .colunaDeTransporteServicos = 2,
    .pedacos =
        [](const Registro& p) {
          const std::string d = Descricao(p);
          std::vector<std::string> pedacos{Pedaco(Trecho(d, 1, 45))};
          for (int k = 1; k < 5 && Comprimento(d) > k * 45; ++k)
            pedacos.push_back(Pedaco(Trecho(d, k * 45 + 1, 45)));
          return pedacos;
        },
    .colunaDescricao = 8,
    .itemProduto = [](Nota& n, const Registro& p,
                      int linha) { Imprime(n.rd, kItemDabrel, p, linha); },
    // A discount among the goods prints only on an invoice without services.
    .outroProduto =
        [](Nota& n, const Registro& d, int linha) {
          if (n.r.Numero("SERVICOS") == 0) Imprime(n.rd, Desconto(8, 0, 74, 84), d, linha);
        },
    .valoresServico = [](Nota& n, const Registro& s,
                         int linha) { Imprime(n.rd, kValoresServico, s, linha); },
    .outroServico = [](Nota& n, const Registro& d,
                       int linha) { Imprime(n.rd, Desconto(8, 36, 65, 74), d, linha); },
    // A services-only invoice has its body remarks under the services on every sheet.
    .aposServicos =
        [](Nota& n, int& linha) {
          if (n.r.Numero("PRODUTOS") == 0) Corpo(n, linha);
        },
    .folhaContinua = [](Nota& n) { Imprime(n.rd, AsteriscosDabrel(), n.r); },
    .cabecalhoSeguinte = [](Nota& n) { Imprime(n.rd, CabecalhoDabrel(25), n.r); },
};

// The remarks box from line 70: whole in the default font up to 48 characters, else in 12 cpi
// pieces of 45 (the fourth of 42); the line after the last one printed, or 70.
int Observacoes(Nota& n) {
  std::string texto;
  for (const Registro& o :
       Consulta(n.conn, kSqlObservacoes, {{"SEQUENCIAL", n.r.Valor("SEQUENCIAL_NOTA_SAIDA")}}))
    texto += (texto.empty() ? "" : "/") + RemoveQuebraLinha(o.Texto("OBSERVACAO"));
  if (texto.empty() && !n.r.Nulo("OBSERVACOES_ADICIONAIS"))
    texto = RemoveQuebraLinha(n.r.Texto("OBSERVACOES_ADICIONAIS"));
  const int tamanho = Comprimento(texto);
  if (tamanho == 0) return 70;
  if (tamanho <= 48) {
    n.rd.Imp(70, 7, texto);
    return 71;
  }
  int linha = 70;
  for (const auto& [inicio, pedaco] : {std::pair{1, 45}, {46, 45}, {91, 45}, {136, 42}}) {
    if (tamanho < inicio) break;
    n.rd.ImpF(linha++, 7, Trecho(texto, inicio, pedaco), TTipoFonte::comp12);
  }
  return linha;
}

// A legal remark in pieces of 46 (the fifth of 25), one a line.
void ObservacaoImposto(print::TRDprint& rd, const std::string& texto, int& linha) {
  const std::string t = RemoveQuebraLinha(texto);
  for (const auto& [inicio, pedaco] :
       {std::pair{1, 46}, {47, 46}, {93, 46}, {139, 46}, {185, 25}}) {
    const std::string parte = Trecho(t, inicio, pedaco);
    if (!parte.empty()) rd.Imp(linha++, 7, parte);
  }
}

void CorpoDabrel(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  for (const Registro& extra :
       Consulta(n.conn, kSqlNota, {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}}))
    for (const char* c : {"NOME_ENTIDADE", "DESCRICAO_PAGAMENTO"}) r.Define(c, extra.Valor(c));
  r.Define("DOCUMENTO", Variant(DocumentoPorTipo(r)));
  r.Define("INSCRICAO_FORMATADA", Variant(n.Inscricao()));
  const auto produtos = Linhas(n, "P");
  const auto servicos = Linhas(n, "S");
  r.Define("PRODUTOS", Variant(static_cast<double>(produtos.size())));
  r.Define("SERVICOS", Variant(static_cast<double>(servicos.size())));

  Imprime(rd, CabecalhoDabrel(30), r);
  const auto titulos = n.Titulos();
  if (!titulos.empty()) rd.Imp(21, 1, "Condicao.:" + r.Texto("DESCRICAO_PAGAMENTO"));
  for (size_t k = 0; k < titulos.size() && k < 6; ++k) {
    static constexpr int kData[] = {28, 51, 74}, kValor[] = {36, 59, 82};
    const int linha = 21 + static_cast<int>(k % 2);
    rd.Imp(linha, kData[k / 2], titulos[k].Texto("DATA_VENCIMENTO"));
    // The value's padding leaves the date's last characters.
    Imprime(rd, {Dinheiro(linha, kValor[k / 2], "VALOR").Alinha(13)}, titulos[k]);
  }

  int linha = ImprimeDuasAreas(n, kDabrel, produtos, servicos);
  if (!produtos.empty()) Corpo(n, linha);
  Registro t = r;
  t.Define("TOTAL_PRODUTOS", Variant(TotalProdutos(n)));
  Bloco fim =
      Totais({{58, 8},  {58, 24}, {58, 50}, {58, 70}, {58, 82}, {60, 8},  {60, 24}, {60, 50},
              {60, 70}, {60, 82}, {63, 4},  {63, 56}, {63, 60}, {63, 75}, {65, 4},  {65, 48},
              {65, 70}, {65, 75}, {67, 10}, {67, 20}, {67, 72}, {67, 85}},
             {0, "###.000", false, false, false});
  if (!servicos.empty()) {
    t.Define("VALOR_ISS", Variant(TotalIss(n)));
    t.Define("VALOR_TOTAL_SERVICO", Variant(TotalServicos(n)));
    fim.push_back(Dinheiro(48, 84, "VALOR_ISS").Alinha(10));
    fim.push_back(Dinheiro(53, 84, "VALOR_TOTAL_SERVICO").Alinha(10));
  }
  Imprime(rd, fim, t);
  int linhaImposto = Observacoes(n);
  for (const Registro& o :
       Consulta(n.conn, kSqlObservacoesImposto, {{"SEQUENCIAL", r.Valor("SEQUENCIAL_NOTA_SAIDA")}}))
    ObservacaoImposto(rd, o.Texto("OBSERVACAO"), linhaImposto);
  rd.Imp(84, 87, FormatFloat("000000", r.Numero("NOTA_SAIDA")));

  if (r.Texto("SITUACAO") != "I") {
    MarcaImpressa(n.conn, r);
    RenumeraTitulos(n.conn, r, r.Numero("NOTA_SAIDA"));
  }
}

}  // namespace

const LayoutAvulsa Dabrel = [] {
  LayoutAvulsa l;
  l.nome = "Dabrel";
  l.pagina = {88, 166, print::TLinha::Oito, print::TSize::S12cpp};
  l.preview = true;
  l.antes = Antes::DialogoImpressao;
  l.numeracao = Numeracao::Propria;
  l.corpo = CorpoDabrel;
  return l;
}();

void ImprimeNotaAvulsaDabrel(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Dabrel, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
