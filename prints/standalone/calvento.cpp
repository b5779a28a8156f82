// The Calvento firm's standalone-invoice form and the Ulmeno and Grendo forms it hands companies 3
// and 7 to. All three count their item lines a page (13, 8 and 19; one less under a brought-forward
// line), carry the amount to the next page and read the rural property of KAPRO_AGR; Ulmeno and
// Grendo number every first print from the company's sequence, Calvento when the forms are
// controlled. A cancelled printer set-up prints nothing.
#include <functional>
#include <optional>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// The standard header over the agricultural rural property: the customer's name alone, the
// property's registration, the entity joined on the entity side; `endereco` is the address of
// an invoice delivered to a property.
std::string SqlCabecalho(const char* endereco) {
  return std::string(R"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.SEQUENCIAL_PEDIDO,
  N.ESPECIE, N.SERIE, N.DATA_SAIDA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.FRETE,
  N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO, N.OBSERVACOES_ADICIONAIS, N.QUANTIDADE_VOLUMES,
  N.ESPECIE_VOLUMES, N.SITUACAO, CASE WHEN N.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  N.PESO_BRUTO, N.PESO_LIQUIDO, N.CODIGO_EMPRESA, E.NOME AS NOME_CLIENTE, C.CODIGO_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.ENDERECO || ' ' || E.NUMERO
    ELSE )") +
         endereco + R"( END AS ENDERECO_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.BAIRRO END AS BAIRRO_CLIENTE,
  CASE WHEN CF.CALCULO_FATURAMENTO = 'METODO_C'
    THEN CASE WHEN E.UF = 'EX' THEN ''
      ELSE REPLACE(REPLACE(REPLACE(E.CPF_CNPJ, '.', ''), '-', ''), '/', '') END
    ELSE CASE WHEN C.UF = 'EX' THEN '' ELSE C.CGC END END AS CGC_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.RG_INSCRICAO END
    ELSE PR.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  CASE WHEN E.UF = 'EX' THEN '' ELSE E.FONE END AS FONE_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL THEN E.CIDADE ELSE CI.DESCRICAO END AS CIDADE_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.CEP END ELSE PR.CEP END AS CEP_CLIENTE,
  CASE WHEN N.ID_PROPRIEDADE_RURAL IS NULL
    THEN CASE WHEN E.UF = 'EX' THEN '' ELSE E.UF END ELSE CI.UF END AS UF_CLIENTE,
  C.TIPO_PESSOA, T.SEQUENCIAL_TRANSPORTADORA,
  CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO' ELSE T.RAZAO_SOCIAL END
    AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.CIDADE AS CIDADE_TRANSPORTADORA,
  T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, N.PLACA_VEICULO,
  KAPRO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO,
  KAPRO_VEN.DESCRICAO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  (SELECT SUM(VALOR_TOTAL * (ISS / 100)) FROM KAPRO_MAT.ITEM_NOTA_SERVICO ISS_ITEM
    WHERE ISS_ITEM.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) AS VALOR_ISS,
  CASE WHEN KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) = 0 THEN N.VALOR_IPI
    ELSE KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) END AS VALOR_TOTAL_IPI
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = )" KAPRO_ENTIDADE_CLIENTE("C") R"(
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
CROSS JOIN KAPRO.CONFIG_KAPRO CF
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_AGR.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_FIN.CEP CE ON CE.CEP = PR.CEP
LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE
WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
  AND N.ORIGEM = 'M'
ORDER BY N.SEQUENCIAL_NOTA_SAIDA)";
}

const std::string kSqlCabecalho = SqlCabecalho("PR.ENDERECO");
const std::string kSqlCabecalhoCalvento = SqlCabecalho("PR.NOME || '-' || PR.ENDERECO");

// The items with the product's remark and its material's lot control; Ulmeno's by kind first
// (the goods before the services).
std::string SqlItens(const char* ordem) {
  return std::string(R"(SELECT NS.CODIGO_PRODUTO, NS.DESCRICAO,
  CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END AS QUANTIDADE, NS.PESO,
  CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END AS VALOR_UNITARIO,
  NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA,
  NS.CODIGO_UNIDADE_MEDIDA, NS.TIPO, P.OBSERVACAO, M.UTILIZA_LOTE_VALIDADE,
  L.DESCRICAO AS NOME_LINHA
FROM KAPRO_MAT.ITEM_NOTA_SERVICO NS
LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO
LEFT JOIN KAPRO_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
LEFT JOIN KAPRO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
ORDER BY )") +
         ordem + "NS.SEQUENCIAL_ITEM_NOTA_SERVICO";
}

const std::string kSqlItens = SqlItens("");
const std::string kSqlItensUlmeno = SqlItens("NS.TIPO, ");

// The invoice's other taxes, one row per kind and rate.
const char* const kSqlRetencoes = R"(SELECT I.DESCRICAO, T.ALIQUOTA,
  SUM(T.IMPOSTO_DEBITADO) AS IMPOSTO_DEBITADO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA T
JOIN KAPRO_FIS.TIPO_IMPOSTO I ON I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 11)
GROUP BY I.DESCRICAO, T.ALIQUOTA
ORDER BY I.DESCRICAO, T.ALIQUOTA)";

// The ISS entries of the invoice's tax book: the first one's base and amount.
const char* const kSqlIss = R"(SELECT TS.BASE_CALCULO, TS.IMPOSTO_DEBITADO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS
WHERE TS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 11
ORDER BY TS.SEQUENCIAL_TRIBUTACAO_SAIDA)";

// The return place of empty containers that closes Calvento's packaging declaration (104
// characters): a setting, with the firm's own place when none is set.
const char* const kLocalDevolucao =
    "AV. GOIAS 1200 - JARDIM GOIAS - RIO VERDE - GO - TELEFONE PARA AGENDAMENTO"
    "               (064) 3611-0000";

std::string Declaracao() {
  std::string local = ReadSetting("KAPRO_CALVENTO_DEVOLUCAO", "LocalDevolucao", "Calvento");
  if (local.empty()) local = kLocalDevolucao;
  return "Declaramos que o(s) produto(s) está(ao) adequadamente embalado(s) e acondicionado(s) "
         "para suportar os riscos de carregamento, transporte, descarga e transbordo conf. "
         "Legislação em vigor.Siga as instruções contidas no rotulo e bula. LOCAL DE DEVOLUCAO "
         "DE EMBALAGEM VAZIA:" +
         local;
}

Campo SemAcento(int linha, int coluna, const char* dados) {
  return Calc(linha, coluna, [dados](const Registro& r) { return RemoveAcentos(r.Texto(dados)); });
}

// A form of the family: its page's item area and what a page change prints.
struct FormaContada {
  int capacidade;
  int linhaItens;          // the first item line of every page
  int colunaDeTransporte;  // the brought-forward line's column
  Bloco asteriscos;
  Pos rodape;  // the number of a continued page at its foot (l 0: none)
  std::function<void(Nota&)> cabecalhoSeguinte;
  int ultimoServico = 0;  // the service area's last line (0: no service area)
};

// The item area of one invoice: the line, the lines on the page, the amount carried. A page
// changes whenever it is full and more lines are due, so every line lands on a page.
class Contagem {
 public:
  Contagem(Nota& n, const FormaContada& f, int linhas)
      : linha(f.linhaItens), n_(n), f_(f), total_(linhas) {}

  // The page check: a full page (or a service area past its last line) carries the amount over,
  // the next page opens with the brought-forward line once the amount is above 0.
  void Transporte() {
    print::TRDprint& rd = n_.rd;
    if ((naPagina_ >= f_.capacidade - mostrado_ && total_ > f_.capacidade) ||
        (f_.ultimoServico > 0 && servico > f_.ultimoServico)) {
      pendente_ = true;
      rd.Imp(linha, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma));
      Imprime(rd, f_.asteriscos, n_.r);
      if (f_.rodape.l > 0)
        rd.Imp(f_.rodape.l, f_.rodape.c, UltimosSeis(n_.r.Numero("NUMERO_FORMULARIO")));
      rd.Novapagina();
      f_.cabecalhoSeguinte(n_);
      linha = f_.linhaItens;
      servico = 34;
      naPagina_ = 0;
    }
    if (pendente_ && soma > 0) {
      rd.Imp(linha, f_.colunaDeTransporte,
             "DE TRANSPORTE ..... " + FormatFloat("###,###,##0.00", soma));
      mostrado_ = 1;
      pendente_ = false;
      ++linha;
      ++servico;
    }
  }
  void Conta(int linhas = 1) { naPagina_ += linhas; }
  void Acrescenta() { ++total_; }

  // The description's pieces after the first, each on the next line after the page check.
  void Pedacos(const std::string& texto, int pedaco, int coluna) {
    for (int k = 1; k < 5 && Comprimento(texto) > k * pedaco; ++k) {
      ++linha;
      Conta();
      Acrescenta();
      Transporte();
      n_.rd.Imp(linha, coluna, Trecho(texto, k * pedaco + 1, pedaco));
    }
  }

  // The product's remark in 17 cpi below its description: whole up to 55 characters, else 55
  // and the next 100.
  void Observacao(const std::string& texto, int coluna) {
    const bool longa = Comprimento(texto) > 55;
    for (const std::string& parte :
         longa ? std::vector{Trecho(texto, 1, 55), Trecho(texto, 56, 100)} : std::vector{texto}) {
      Conta();
      Transporte();
      n_.rd.ImpF(linha, coluna, parte, TTipoFonte::comp17);
      ++linha;
    }
  }

  double soma = 0;
  int linha;
  int servico = 33;

 private:
  Nota& n_;
  const FormaContada& f_;
  int total_;
  int naPagina_ = 0;
  int mostrado_ = 0;
  bool pendente_ = false;
};

// The lines counted before the pieces of long descriptions: one per item, whatever its kind
// (Ulmeno's services too, though they print in their own area), and each line of its remark.
int LinhasContadas(const std::vector<Registro>& itens) {
  int linhas = 0;
  for (const Registro& i : itens) {
    ++linhas;
    if (!i.Nulo("OBSERVACAO")) linhas += Comprimento(i.Texto("OBSERVACAO")) > 55 ? 2 : 1;
  }
  return linhas;
}

// A first print takes the company's next number (never one ending in six zeros) and writes it
// back with the recipient's state before the pages.
void Numera(Nota& n) {
  Registro& r = n.r;
  const double numero = SemSeisZeros(ProximoNumero(n.conn, r));
  GravaImpressao(n.conn, r, numero, true, Variant(r.Texto("UF_CLIENTE")));
  r.Define("NUMERO_FORMULARIO", Variant(numero));
}

// The text in pieces of `pedaco` from line `linha`, at most `pedacos` of them, in a font.
void Pedacos(print::TRDprint& rd, const std::string& texto, int linha, int coluna, int pedaco,
             int pedacos, std::optional<print::TFonte> fonte = std::nullopt) {
  for (int k = 0; k < pedacos && Comprimento(texto) > k * pedaco; ++k) {
    const std::string parte = Trecho(texto, k * pedaco + 1, pedaco);
    if (fonte)
      rd.ImpF(linha + k, coluna, parte, *fonte);
    else
      rd.Imp(linha + k, coluna, parte);
  }
}

// Up to four titles in two columns of two: number, due date, value right-aligned in 15.
void Titulos(Nota& n, int linha, const std::array<int, 3>& esquerda,
             const std::array<int, 3>& direita) {
  const auto titulos = n.Titulos();
  for (size_t k = 0; k < titulos.size() && k < 4; ++k) {
    const auto& c = k < 2 ? esquerda : direita;
    const int l = linha + static_cast<int>(k % 2);
    n.rd.Imp(l, c[0], titulos[k].Texto("NUMERO_TITULO"));
    n.rd.Imp(l, c[1], titulos[k].Texto("DATA_VENCIMENTO"));
    n.rd.Imp(l, c[2], AlinhaDireita(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 15));
  }
}

// ---- Calvento and Ulmeno: one design, Ulmeno's a line higher -------------------------------

// The header from its first line `t` (Calvento 2, Ulmeno 1); dates at `colunaData`.
Bloco CabecalhoCalvento(int t, int colunaData, bool primeira, bool semAcentos) {
  auto texto = [&](int linha, int coluna, const char* dados) {
    return semAcentos ? SemAcento(linha, coluna, dados) : Txt(linha, coluna, dados);
  };
  Bloco b = {Lit(t, 63, "XX"),
             Txt(t + 5, 33, "CODIGO_NATUREZA_OPERACAO"),
             texto(t + 8, 2, "NOME_CLIENTE"),
             Txt(t + 8, 63, "DOCUMENTO"),
             Txt(t + 8, colunaData, "DATA_EMISSAO"),
             texto(t + 10, 2, "ENDERECO_CLIENTE"),
             texto(t + 10, 48, "BAIRRO_CLIENTE"),
             Txt(t + 10, 73, "CEP_CLIENTE"),
             Txt(t + 10, colunaData, "DATA_SAIDA"),
             texto(t + 12, 2, "CIDADE_CLIENTE"),
             Txt(t + 12, 45, "FONE_CLIENTE"),
             Txt(t + 12, 59, "UF_CLIENTE")};
  if (primeira) {
    b.push_back(texto(t + 5, 1, "DESCRICAO_NATUREZA_OPERACAO").Corta(25));
    b.push_back(Txt(t + 12, 63, "INSCRICAO_FORMATADA"));
  } else {
    b.push_back(Num(t, 86, "NUMERO_FORMULARIO", "000000"));
    b.push_back(Calc(t + 5, 1, [](const Registro& r) {
      return Primeiros(
          r.Texto("CODIGO_NATUREZA_OPERACAO") + "-" + r.Texto("DESCRICAO_NATUREZA_OPERACAO"), 25);
    }));
  }
  return b;
}

const Bloco kItemCalvento = {
    Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5).Se([](const Registro& i) {
      return !i.Nulo("CODIGO_PRODUTO");
    }),
    Txt(0, 48, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 52, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 53, "QUANTIDADE", "00#.###").Alinha(7),
    Num(0, 65, "VALOR_UNITARIO", "###,##0.0000").Alinha(8),
    Num(0, 79, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
    Num(0, 94, "ICMS", "#0")};

// The totals, carrier and volumes from the first totals line `t` (Calvento 42, Ulmeno 41).
PosTotais TotaisCalvento(int t) {
  return {{t, 8},      {t, 24},     {t, 50},     {t, 70},     {t, 82},     {t + 2, 8},
          {t + 2, 24}, {t + 2, 50}, {t + 2, 70}, {t + 2, 82}, {t + 5, 4},  {t + 5, 58},
          {t + 5, 60}, {t + 5, 75}, {t + 7, 4},  {t + 7, 48}, {t + 7, 71}, {t + 7, 75},
          {t + 9, 10}, {t + 9, 20}, {t + 9, 72}, {t + 9, 85}};
}
const FormatoTotais kFormatoCalvento = {0, "###.000", false, false, false};

Bloco AsteriscosCalvento(int t) {
  return Repete(t, {8, 24, 50, 70, 82}, "******") + Repete(t + 2, {8, 24, 50, 70, 82}, "******") +
         Bloco{Lit(t + 5, 4, "****************"),
               Lit(t + 5, 58, "***"),
               Lit(t + 5, 60, "********"),
               Lit(t + 5, 75, "***"),
               Lit(t + 7, 4, "****************"),
               Lit(t + 7, 48, "****************"),
               Lit(t + 7, 71, "***"),
               Lit(t + 7, 75, "*********"),
               Lit(t + 9, 10, "***"),
               Lit(t + 9, 20, "*****"),
               Lit(t + 9, 72, "*******"),
               Lit(t + 9, 85, "*******")};
}

// The header fields every layout of the family computes once per invoice.
void Prepara(Nota& n) {
  Registro& r = n.r;
  r.Define("DOCUMENTO", Variant(DocumentoPorTipo(r)));
  r.Define("INSCRICAO_FORMATADA", Variant(n.Inscricao()));
}

const FormaContada kUlmeno = {
    8,       21,
    1,       Repete(35, {82}, "*****") + Repete(37, {82}, "*****") + AsteriscosCalvento(41),
    {62, 5}, [](Nota& n) { Imprime(n.rd, CabecalhoCalvento(1, 85, false, true), n.r); },
    37};

void CorpoUlmeno(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  if (r.Texto("SITUACAO") != "I") Numera(n);
  Prepara(n);
  r.Define("HORA", Variant(TimeToStr(DataServidor(n.conn))));
  Imprime(rd, CabecalhoCalvento(1, 85, true, true) + Bloco{Txt(13, 85, "HORA")}, r);
  Titulos(n, 16, {2, 17, 31}, {50, 65, 78});

  const auto itens =
      Consulta(n.conn, kSqlItensUlmeno.c_str(), {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  Contagem c(n, kUlmeno, LinhasContadas(itens));
  double produtos = 0, servicos = 0;
  for (const Registro& i : itens) {
    c.soma += i.Numero("VALOR_TOTAL");
    const std::string tipo = i.Texto("TIPO");
    if (tipo == "P") {
      c.Conta();
      Imprime(rd, kItemCalvento, i, c.linha);
      produtos += i.Numero("VALOR_TOTAL");
      const std::string descricao = Descricao(i);
      rd.Imp(c.linha, 7, Trecho(descricao, 1, 36));
      c.Pedacos(descricao, 36, 7);
    } else if (tipo == "S") {
      const std::string descricao = RemoveQuebraLinha(i.Texto("DESCRICAO"));
      if (Comprimento(descricao) <= 68) {
        rd.Imp(c.servico, 2, descricao);
      } else {
        const std::string plano = RemoveAcentos(descricao);
        rd.Imp(c.servico, 2, Trecho(plano, 1, 68));
        rd.Imp(++c.servico, 2, Trecho(plano, 69, 68));
        rd.Imp(++c.servico, 2, Trecho(plano, 137, 200));
      }
      servicos += i.Numero("VALOR_TOTAL");
    }
    if (!i.Nulo("OBSERVACAO")) {
      if (tipo == "P") ++c.linha;
      c.Observacao(RemoveAcentos(i.Texto("OBSERVACAO")), 7);
    }
    if (tipo == "P" && i.Nulo("OBSERVACAO"))
      ++c.linha;
    else if (tipo != "P")
      ++c.servico;
    c.Transporte();
  }

  Pedacos(rd, RemoveAcentos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"))), 29, 7, 90, 4);
  Registro t = r;
  t.Define("TOTAL_PRODUTOS", Variant(produtos));
  t.Define("VALOR_TOTAL", r.Valor("TOTAL_PRODUTOS"));
  for (const char* campo :
       {"RAZAO_SOCIAL_TRANSPORTADORA", "ENDERECO_TRANSPORTADORA", "CIDADE_TRANSPORTADORA"})
    t.Define(campo, Variant(RemoveAcentos(r.Texto(campo))));
  Imprime(rd,
          Totais(TotaisCalvento(41), kFormatoCalvento) +
              Bloco{Dinheiro(36, 82, "VALOR_ISS"), Calc(38, 82,
                                                        [servicos](const Registro&) {
                                                          return FormatFloat("###,###,##0.00",
                                                                             servicos);
                                                        })},
          t);
  const auto retencoes =
      Consulta(n.conn, kSqlRetencoes, {{"SEQUENCIAL_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  if (!retencoes.empty()) rd.Imp(53, 2, "RETENCAO CONFORME LEI 10833/2003");
  int linha = 54;
  for (const Registro& ret : retencoes) {
    rd.Imp(linha, 2, ret.Texto("DESCRICAO"));
    rd.Imp(linha, 14, FormatFloat("##0.00%", ret.Numero("ALIQUOTA")));
    rd.Imp(linha++, 22,
           AlinhaDireita(FormatFloat("###,###,##0.00", ret.Numero("IMPOSTO_DEBITADO")), 10));
  }
}

const FormaContada kCalvento = {
    13,      22,
    1,       AsteriscosCalvento(42),
    {63, 5}, [](Nota& n) { Imprime(n.rd, CabecalhoCalvento(2, 86, false, false), n.r); }};

// The product line of Grendo and Calvento: the columns, the description in pieces, the remark.
void ItemContado(Nota& n, Contagem& c, const Registro& i, const Bloco& colunas, int pedaco,
                 int colunaDescricao, int colunaObservacao, bool observacaoSemAcentos) {
  c.Conta();
  c.soma += i.Numero("VALOR_TOTAL");
  Imprime(n.rd, colunas, i, c.linha);
  const std::string descricao = Descricao(i);
  n.rd.Imp(c.linha, colunaDescricao, Trecho(descricao, 1, pedaco));
  c.Pedacos(descricao, pedaco, colunaDescricao);
  ++c.linha;
  if (!i.Nulo("OBSERVACAO")) {
    const std::string observacao = i.Texto("OBSERVACAO");
    c.Observacao(observacaoSemAcentos ? RemoveAcentos(observacao) : observacao, colunaObservacao);
  }
  c.Transporte();
}

// Lot-controlled products with a remark: the packaging declaration replaces the additional
// information.
bool ControleLote(const std::vector<Registro>& itens) {
  for (const Registro& i : itens)
    if (!i.Nulo("OBSERVACAO") && i.Texto("UTILIZA_LOTE_VALIDADE") == "S") return true;
  return false;
}

// The additional information at `linha`: whole in the default font up to `inteira` characters,
// else in 12 cpi pieces of 42, at most four.
void Adicionais(Nota& n, int linha, int coluna, int inteira, bool semAcentos) {
  if (n.r.Nulo("OBSERVACOES_ADICIONAIS")) return;
  std::string texto = RemoveQuebraLinha(n.r.Texto("OBSERVACOES_ADICIONAIS"));
  if (semAcentos) texto = RemoveAcentos(texto);
  if (Comprimento(texto) <= inteira)
    n.rd.Imp(linha, coluna, texto);
  else
    Pedacos(n.rd, texto, linha, coluna, 42, 4, TTipoFonte::comp12);
}

void CorpoCalvento(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  if (r.Texto("SITUACAO") != "I" && FormulariosControlados(n.conn)) Numera(n);
  Prepara(n);
  Imprime(rd, CabecalhoCalvento(2, 86, true, false), r);
  Titulos(n, 17, {2, 17, 31}, {50, 65, 78});
  const auto itens =
      Consulta(n.conn, kSqlItens.c_str(), {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  Contagem c(n, kCalvento, LinhasContadas(itens));
  for (const Registro& i : itens) ItemContado(n, c, i, kItemCalvento, 36, 7, 7, false);

  Pedacos(rd, RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), 36, 7, 90, 4);
  Imprime(rd, Totais(TotaisCalvento(42), kFormatoCalvento), r);
  if (ControleLote(itens)) {
    // The declaration in seven pieces of 60 characters, one text broken into lines (each after
    // a blank but the first).
    const std::string declaracao = Declaracao();
    std::string texto;
    for (int k = 0; k < 7; ++k)
      texto += Trecho(declaracao, k * 60 + 1, 60) + (k < 6 ? "\r\n " : "\r\n");
    rd.ImpF(54, 2, texto, TTipoFonte::comp17);
  } else {
    Adicionais(n, 54, 1, 42, false);
  }
  if (r.Texto("SITUACAO") != "I") MarcaImpressa(n.conn, r);
}

// ---- Grendo --------------------------------------------------------------------------------

Bloco CamposGrendo() {
  return {SemAcento(8, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(25),
          Txt(8, 30, "CODIGO_NATUREZA_OPERACAO"),
          SemAcento(11, 2, "NOME_CLIENTE"),
          Txt(11, 62, "DOCUMENTO"),
          Txt(11, 85, "DATA_EMISSAO"),
          SemAcento(13, 2, "ENDERECO_CLIENTE"),
          SemAcento(13, 53, "BAIRRO_CLIENTE"),
          Txt(13, 71, "CEP_CLIENTE"),
          Txt(13, 85, "DATA_SAIDA"),
          SemAcento(15, 2, "CIDADE_CLIENTE"),
          Txt(15, 39, "FONE_CLIENTE"),
          Txt(15, 58, "UF_CLIENTE"),
          Txt(15, 63, "INSCRICAO_FORMATADA"),
          Txt(15, 86, "HORA")};
}

void CabecalhoGrendo(Nota& n) {
  n.r.Define("INSCRICAO_FORMATADA", Variant(n.Inscricao()));
  n.r.Define("HORA", Variant(TimeToStr(DataServidor(n.conn))));
  Imprime(n.rd, CamposGrendo(), n.r);
}

const Bloco kItemGrendo = {Num(0, 57, "QUANTIDADE", "00#.###").Alinha(7),
                           Num(0, 69, "VALOR_UNITARIO", "###,##0.0000").Alinha(8),
                           Num(0, 81, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};

const FormaContada kGrendo = {
    19,
    18,
    28,
    Bloco{Lit(43, 2, "**********"), Lit(43, 19, "**********"), Lit(43, 72, std::string(19, '*')),
          Lit(46, 2, std::string(40, '*')), Lit(46, 56, "*"), Lit(46, 59, "**********"),
          Lit(46, 76, std::string(12, '*')), Lit(48, 2, std::string(40, '*')),
          Lit(48, 50, std::string(21, '*')), Lit(48, 73, "**"), Lit(48, 76, std::string(13, '*')),
          Lit(50, 2, "*******"), Lit(50, 12, "*******"), Lit(50, 70, "**********"),
          Lit(50, 85, "**********")},
    {},
    CabecalhoGrendo};

const Bloco kTotaisGrendo = {Num(43, 6, "BASE_ISS", "###,###,##0.00"),
                             Num(43, 21, "IMPOSTO_ISS", "###,###,##0.00"),
                             Dinheiro(43, 75, "VALOR_TOTAL"),
                             SemAcento(46, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
                             Txt(46, 56, "TIPO_FRETE"),
                             Txt(46, 59, "PLACA_VEICULO"),
                             Txt(46, 77, "CGC_TRANSPORTADORA"),
                             SemAcento(48, 2, "ENDERECO_TRANSPORTADORA"),
                             SemAcento(48, 50, "CIDADE_TRANSPORTADORA"),
                             Txt(48, 73, "UF_TRANSPORTADORA"),
                             Txt(48, 77, "INSCRICAO_ESTADUAL_TRANSP"),
                             Txt(50, 6, "QUANTIDADE_VOLUMES"),
                             Txt(50, 15, "ESPECIE_VOLUMES"),
                             Num(50, 71, "PESO_BRUTO", "###.000"),
                             Num(50, 86, "PESO_LIQUIDO", "###.000")};

void CorpoGrendo(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  if (r.Texto("SITUACAO") != "I") Numera(n);
  const auto itens =
      Consulta(n.conn, kSqlItens.c_str(), {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  r.Define("DOCUMENTO", Variant(DocumentoPorTipo(r)));
  CabecalhoGrendo(n);
  Contagem c(n, kGrendo, LinhasContadas(itens));
  for (const Registro& i : itens) ItemContado(n, c, i, kItemGrendo, 40, 14, 5, true);

  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  Pedacos(rd, RemoveAcentos(corpo), 38, 5, 90, 4);
  const auto iss =
      Consulta(n.conn, kSqlIss, {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  r.Define("BASE_ISS", iss.empty() ? Variant(0.0) : iss.front().Valor("BASE_CALCULO"));
  r.Define("IMPOSTO_ISS", iss.empty() ? Variant(0.0) : iss.front().Valor("IMPOSTO_DEBITADO"));
  Imprime(rd, kTotaisGrendo, r);
  if (!ControleLote(itens)) Adicionais(n, 52, 2, 41, true);
}

LayoutAvulsa CriaContada(std::string nome, const std::string& sql,
                         std::function<void(Nota&)> corpo) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = {66, 166, print::TLinha::Seis, print::TSize::S12cpp};
  l.antes = Antes::Setup;
  l.numeracao = Numeracao::Propria;
  l.sqlCabecalho = sql.c_str();
  l.corpo = std::move(corpo);
  return l;
}

}  // namespace

const LayoutAvulsa Ulmeno = CriaContada("Ulmeno", kSqlCabecalho, CorpoUlmeno);
const LayoutAvulsa Grendo = CriaContada("Grendo", kSqlCabecalho, CorpoGrendo);
const LayoutAvulsa Calvento = [] {
  LayoutAvulsa l = CriaContada("Calvento", kSqlCabecalhoCalvento, CorpoCalvento);
  l.delegacoes = {{3, ImprimeNotaAvulsaUlmeno}, {7, ImprimeNotaAvulsaGrendo}};
  return l;
}();

void ImprimeNotaAvulsaUlmeno(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Ulmeno, conn, owner, rd);
}
void ImprimeNotaAvulsaGrendo(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Grendo, conn, owner, rd);
}
void ImprimeNotaAvulsaCalvento(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Calvento, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
