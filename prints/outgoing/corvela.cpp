// The Corvela forms (Corvela, Corvela Quimica, CorvelaCP): each invoice its own document under its
// stored number, item rows over pages with the carried amount, the tax and order remarks, the
// export block or the ICMS summary and the fiscal price list, the classifications; the invoice
// marked printed with the company's serie, reprints too. Corvela prints on the queue of the
// invoice's billing type and hands the run to Corvela Quimica, the form of company 6, whose printer
// is chosen once.
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

const char* const kDinheiro = "###,###,##0.00";
const char* const kSemLacre = "NUMERO DO LACRE..........:  .";

// The statements are marked with the layout's program ("/*PRG#6811*/").

// The remarks of the ICMS treatments of the invoice's items for the customer's region and the
// order's category; a treatment of the decree-49113 regime only for a customer under it.
#define KAPRO_OBSERVACAO_CORVELA(CLIENTE)                                                         \
  "SELECT /*PRG#0000*/ DISTINCT REPLACE(SUBSTR(IGI.OBSERVACAO, 1, 150), CHR(13), '') "            \
  "AS OBSERVACAO "                                                                                \
  "FROM KAPRO_VEN.ITEM_GRUPO_ICMS IGI, KAPRO_MAT.ESTADO EST, KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP, "  \
  "KAPRO_MAT.NOTA_SAIDA NSA, KAPRO_VEN.PEDIDO PED, KAPRO_FIN.CLIENTE CLI, KAPRO_VEN.PRODUTO PRO " \
  "WHERE ISP.SEQUENCIAL_NOTA_SAIDA = NSA.SEQUENCIAL_NOTA_SAIDA "                                  \
  "AND PRO.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO "                                          \
  "AND NSA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO "                                            \
  "AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = PED.SEQUENCIAL_CATEGORIA_PEDIDO "                        \
  "AND IGI.SEQUENCIAL_GRUPO_ICMS = PRO.SEQUENCIAL_GRUPO_ICMS "                                    \
  "AND CLI.CODIGO_CLIENTE = " CLIENTE                                                             \
  " AND EST.UF = CLI.UF "                                                                         \
  "AND IGI.DESTINO = EST.CODIGO_REGIAO_UF AND RTRIM(IGI.OBSERVACAO) IS NOT NULL "                 \
  "AND (((IGI.REGIME_RICMS_DECRETO_49113 = 1) AND (CLI.REGIME_RICMS_DECRETO_49113 = 1)) "         \
  "OR (IGI.REGIME_RICMS_DECRETO_49113 = 0)) "                                                     \
  "AND NSA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"

const char* const kSqlObservacaoPedidoCliente = KAPRO_OBSERVACAO_CORVELA("PED.CODIGO_CLIENTE");
const char* const kSqlObservacaoNotaCliente = KAPRO_OBSERVACAO_CORVELA("NSA.CODIGO_CLIENTE");

const char* const kSqlObservacaoCorpo = R"(SELECT /*PRG#0000*/
  SUBSTR(REPLACE(PED.OBSERVACAO_CORPO_NOTA, CHR(13), ''), 1, :TAMANHO) AS OBSERVACAO
FROM KAPRO_VEN.PEDIDO PED
JOIN KAPRO_MAT.NOTA_SAIDA NSA ON NSA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO
WHERE NSA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlContrato = R"(SELECT /*PRG#0000*/
  KAPRO_PCP.NUMERO_CONTRATO(N.SEQUENCIAL_NOTA_SAIDA) AS NUMERO_CONTRATO
FROM KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA_SAIDA)";

const char* const kSqlObservacaoPedido = R"(SELECT /*PRG#0000*/
  REPLACE(OBSERVACAO_NOTA, CHR(13), '') AS OBSERVACAO
FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL)";

// The exchange rate of the order's containers, in the currency of their commercial invoice's
// sales order.
const char* const kSqlCotacao = R"(SELECT /*PRG#0000*/
  'COTACAO ' || M.DESCRICAO || ' R$' AS DESC_COTACAO, C.VALOR_TAXA_CAMBIO AS VALOR_COTACAO
FROM KAPRO_VEN.CONTAINER_PRODUTO CP
JOIN KAPRO_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER
JOIN KAPRO_VEN.INVOICE I ON I.ID_INVOICE = CP.ID_INVOICE
JOIN KAPRO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
JOIN KAPRO_FIN.INDICE M ON M.CODIGO_INDICE = O.CODIGO_MOEDA
WHERE C.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
ORDER BY CP.ID_CONTAINER_PRODUTO)";

const char* const kSqlPauta = "SELECT /*PRG#0000*/ C.TABELA_PAUTA FROM KAPRO.CONFIG_KAPRO C";

const char* const kSqlEmpresa = R"(SELECT /*PRG#0000*/ CODIGO_EMPRESA FROM KAPRO_MAT.NOTA_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA_SAIDA)";

// One row per due date of the invoice's titles, by date; NUM counts the titles from the last
// date back, so the first row's NUM is the number of titles.
const char* const kSqlVencimentos = R"(SELECT /*PRG#0000*/ V.DATA_VENCIMENTO, MAX(V.NUM) AS NUM
FROM (SELECT TR.DATA_VENCIMENTO,
        ROW_NUMBER() OVER (ORDER BY TR.DATA_VENCIMENTO DESC, TR.SEQUENCIAL_TITULO_RECEBER) AS NUM
      FROM KAPRO_MAT.NOTA_SAIDA NS
      JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
        ON RTR.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
      JOIN KAPRO_FIN.TITULO_RECEBER TR
        ON TR.SEQUENCIAL_TITULO_RECEBER = RTR.SEQUENCIAL_TITULO_RECEBER
      WHERE NS.CODIGO_EMPRESA = :CODIGO_EMPRESA
        AND NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA) V
GROUP BY V.DATA_VENCIMENTO
ORDER BY V.DATA_VENCIMENTO)";

const char* const kLegal = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";

std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

// The client, total, form number and delivery-place fields at the foot of every page.
struct PosRodape {
  int linha, coluna, corte;  // "Cliente: "
  int colunaValor;           // `rotulo` and the total, on the client's line
  const char* rotulo;
  int linhaNumero, colunaNumero;
  int linhaLocal, colunaLocal;  // "Local de Entrega: "
};

Bloco Rodape(const PosRodape& p) {
  const int corte = p.corte;
  const std::string rotulo = p.rotulo;
  return {
      Calc(p.linha, p.coluna,
           [corte](const Registro& r) {
             return Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), corte);
           }),
      Calc(p.linha, p.colunaValor,
           [rotulo](const Registro& r) {
             return rotulo + FormatFloat(kDinheiro, r.Numero("VALOR_TOTAL"));
           }),
      Calc(p.linhaLocal, p.colunaLocal,
           [](const Registro& r) {
             return RemoveAcentos(
                 Primeiros("Local de Entrega: " + r.Texto("FILIAL_LOCAL_ENTREGA"), 70));
           })
          .Se([](const Registro& r) { return !r.Nulo("FILIAL_LOCAL_ENTREGA"); }),
      Calc(p.linhaNumero, p.colunaNumero, Numero).Em(TTipoFonte::expandido),
  };
}

// The columns of the carrier lines 44 and 46 and of the volume line 48, the column of the freight
// type's asterisks on a continued page, and the order's line; the totals, carrier and volume
// lines `desce` lines further down.
struct Transporte {
  int linha44[4], linha46[4], linha48[5];
  int estrelasFrete;
  int linhaPedido;
  int desce = 0;
};

// The asterisks a continued page puts in the totals and carrier boxes.
Bloco Estrelas(const Transporte& t) {
  return Repete(39 + t.desce, {12, 44, 80, 110, 138}, "******") +
         Repete(41 + t.desce, {12, 44, 80, 110, 138}, "******") +
         Bloco{Lit(44 + t.desce, t.linha44[0], "****************"),
               Lit(44 + t.desce, t.estrelasFrete, "**"),
               Lit(44 + t.desce, t.linha44[2], "********"),
               Lit(44 + t.desce, t.linha44[3], "********"),
               Lit(46 + t.desce, t.linha46[0], "****************"),
               Lit(46 + t.desce, t.linha46[1], "****************"),
               Lit(46 + t.desce, t.linha46[2], "***"),
               Lit(46 + t.desce, t.linha46[3], "*********"),
               Lit(48 + t.desce, t.linha48[0], "***"),
               Lit(48 + t.desce, t.linha48[1], "*****"),
               Lit(48 + t.desce, t.linha48[3], "*******"),
               Lit(48 + t.desce, t.linha48[4], "*******")};
}

Bloco Totais(const Transporte& t) {
  return {
      Txt(38, 40, "OBSERVACOES"),
      Num(39 + t.desce, 12, "BASE_ICMS", kDinheiro),
      Num(39 + t.desce, 44, "IMPOSTO_ICMS", kDinheiro),
      Lit(39 + t.desce, 80, "0,00"),
      Lit(39 + t.desce, 110, "0,00"),
      Num(39 + t.desce, 138, "TOTAL_PRODUTOS", kDinheiro),
      Calc(41 + t.desce, 12,
           [](const Registro& r) {
             if (r.Numero("IMPRIME_FRETE_NOTA") != 0 || r.Numero("TIPO_FRETE_DESTINO") == 1)
               return FormatFloat(kDinheiro, r.Numero("FRETE"));
             return std::string("0,00");
           }),
      Lit(41 + t.desce, 44, "0,00"),
      Num(41 + t.desce, 80, "DESPESAS_ACESSORIAS", kDinheiro),
      Num(41 + t.desce, 110, "VALOR_TOTAL_IPI", kDinheiro),
      Num(41 + t.desce, 138, "VALOR_TOTAL", kDinheiro),
      Txt(44 + t.desce, t.linha44[0], "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(44 + t.desce, t.linha44[1], "TIPO_FRETE"),
      Txt(44 + t.desce, t.linha44[2], "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(44 + t.desce, t.linha44[3], "CGC_TRANSPORTADORA"),
      Txt(46 + t.desce, t.linha46[0], "ENDERECO_TRANSPORTADORA"),
      Txt(46 + t.desce, t.linha46[1], "CIDADE_TRANSPORTADORA"),
      Txt(46 + t.desce, t.linha46[2], "UF_TRANSPORTADORA"),
      Txt(46 + t.desce, t.linha46[3], "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(48 + t.desce, t.linha48[0], "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
        return r.Numero("QUANTIDADE_VOLUMES") != 0;
      }),
      Txt(48 + t.desce, t.linha48[1], "ESPECIE_VOLUMES"),
      Txt(48 + t.desce, t.linha48[2], "MARCA").Se([](const Registro& r) {
        const std::string especie = r.Texto("ESPECIE");
        const double categoria = r.Numero("CATEGORIA_PEDIDO_NOTA");
        return especie != "NS" && especie != "NA" && categoria != 99 && categoria != 150;
      }),
      Num(48 + t.desce, t.linha48[3], "PESO_BRUTO", "###.00"),
      Num(48 + t.desce, t.linha48[4], "PESO_LIQUIDO", "###.00"),
      Calc(t.linhaPedido, 30,
           [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
  };
}

// The item area: `primeira` rows on the first page, one less on a continued one; a page that
// the last row fills turns too.
AreaItens Area(int primeira, int linhaInicial, int linhaFolha, int colunaFolha,
               const Bloco& rodape) {
  AreaItens a;
  a.linhaInicial = linhaInicial;
  Continuacao& c = a.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = primeira;
  c.seguintes = primeira - 1;
  c.linhaReinicio = linhaInicial;
  c.aTransportar = {Calc(0, 28, [](const Registro& r) {
    return "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.deTransporte = {Calc(0, 10, [](const Registro& r) {
    return "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.folhaContinua = Bloco{Calc(linhaFolha, colunaFolha,
                               [](const Registro& r) {
                                 return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
                                        FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
                               })} +
                    rodape;
  return a;
}

const Bloco kTexto = {
    Txt(0, 12, "DESCRICAO").Corta(40),
    Num(0, 120, "TOTAL_ITEM", kDinheiro).Alinha(10).Se([](const Registro& r) {
      return r.Numero("TOTAL_ITEM") > 0;
    }),
};

const Bloco kResumo = {
    Txt(0, 2, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
    Num(0, 11, "BASE_CALCULO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Txt(0, 24, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
    Num(0, 49, "IMPOSTO_DEBITADO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 66, "ALIQUOTA", "##0.00"),
};

const Bloco kLinhaPauta = {
    Txt(0, 16, "CODIGO_PRODUTO").Alinha(7, Ajuste::CompletaEsquerda),
    Num(0, 28, "BASE", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 35, "ICMS", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
};

// What the Corvela forms place differently.
struct Forma {
  const char* programa;  // the statements' mark
  int primeira;          // item rows on the first page
  Bloco cabecalho;       // every page
  Bloco primeiraPagina;  // the first page only
  AreaItens area;
  bool semLacreVazio;  // the seal row of a load list sealed with "." is left out
  Bloco produto;
  int colunaCorpo;  // remark rows, line by line
  // The tax remarks: from their line, in pieces at a column; the decree-49113 statement of the
  // layout, else the form's (and only when the product total is not the ICMS base).
  int linhaObservacoes, pedaco, colunaPedaco;
  bool observacaoDecreto;
  bool observacaoComReducao;     // the form's remarks only when the product total is not the base
  int linhaCorpo, tamanhoCorpo;  // the order's body remark
  int linhaLegal;                // the legal text at column 88 on an invoice of several pages
  Bloco totais;
  int linhaContrato, partesNota;  // the export block
  int linhaCotacao;               // its exchange rate
  int linhaResumo, colunaResumo;  // the ICMS summary's title
  int linhaPauta;                 // the price list's title; one line lower below a summary row
  int limitePauta;                // its lines stay above this line (one higher over pages)
  bool vencimentos;
  int linhaFolha, linhaFolhaExportacao, colunaFolha;  // the page count of the last page
  int linhaClassificacao, linhaClassificacaoExportacao, colunaClassificacao;
  bool setup;     // the printer set-up dialog for every invoice
  bool emitente;  // the issuer's new address for NS/99 instead of the price list
  Bloco rodape;
};

std::string Marca(const Forma& f, const char* sql) {
  return Programa(sql, f.programa);
}

// A customer abroad: the contract, the order's note in pieces of 73 below it and the exchange
// rate of the order's containers.
void Exportacao(db::Connection& conn, const Forma& f, print::TRDprint& rd, const Registro& n) {
  const auto contrato =
      Executa(conn, Marca(f, kSqlContrato), {{"SEQ_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  if (!contrato.empty() && !contrato[0].Nulo("NUMERO_CONTRATO"))
    rd.Imp(f.linhaContrato, 60, contrato[0].Texto("NUMERO_CONTRATO"));
  const auto pedido =
      Executa(conn, Marca(f, kSqlObservacaoPedido), {{"SEQUENCIAL", n.Valor("SEQUENCIAL_PEDIDO")}});
  if (!pedido.empty()) {
    const std::string nota = pedido[0].Texto("OBSERVACAO");
    for (int k = 0; k < f.partesNota && (k == 0 || Comprimento(nota) > 73 * k); ++k)
      rd.Imp(f.linhaContrato + 1 + k, 2, Trecho(nota, 73 * k + 1, 73));
  }
  const auto cotacao =
      Executa(conn, Marca(f, kSqlCotacao), {{"SEQUENCIAL_PEDIDO", n.Valor("SEQUENCIAL_PEDIDO")}});
  if (!cotacao.empty())
    rd.Imp(f.linhaCotacao, 2,
           cotacao[0].Texto("DESC_COTACAO") +
               FormatFloat("###,###,##0.000", cotacao[0].Numero("VALOR_COTACAO")));
}

// The ICMS summary below its title; the line of its last row.
int Resumo(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form, print::TRDprint& rd,
           const Variant& seq) {
  rd.Imp(f.linhaResumo, f.colunaResumo,
         "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
  int linha = f.linhaResumo;
  for (const Registro& t : Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    Imprime(rd, kResumo, t, ++linha);
  return linha;
}
// The items whose price-list price is above their unit price: the price-list base (net weight
// times that price) less what the item amounts to, reduced by the treatment, and its ICMS.
void PautaFiscal(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form, print::TRDprint& rd,
                 const Registro& n, const std::vector<Registro>& itens, int linha, int paginas) {
  const int inicio = linha == f.linhaPauta ? f.linhaPauta + 1 : f.linhaPauta;
  linha = inicio;
  const Variant tabela = conn.SelectValue(Marca(f, kSqlPauta));
  const int limite = paginas <= 1 ? f.limitePauta : f.limitePauta - 1;
  for (const Registro& item : itens) {
    const auto reducao = Executa(conn, form, Comando::VerificaReducao,
                                 {{"SEQUENCIAL_PRODUTO", item.Valor("SEQUENCIAL_PRODUTO")},
                                  {"SEQUENCIAL_PEDIDO", n.Valor("SEQUENCIAL_PEDIDO")}});
    const auto preco = Executa(conn, form, Comando::VerificaPauta,
                               {{"SEQUENCIAL_PRODUTO", item.Valor("SEQUENCIAL_PRODUTO")},
                                {"SEQUENCIAL_TABELA_PRECO", tabela}});
    if (preco.empty() || preco[0].Numero("PRECO") <= item.Numero("VALOR_UNITARIO") ||
        linha >= limite)
      continue;
    ++linha;
    const double diferenca =
        item.Numero("PESO_LIQUIDO") * preco[0].Numero("PRECO") - item.Numero("TOTAL_ITEM");
    double r = 0, a = 0;
    if (!reducao.empty() && !reducao[0].Nulo("REDUCAO") && !reducao[0].Nulo("ALIQUOTA")) {
      r = reducao[0].Numero("REDUCAO") / 100;
      a = reducao[0].Numero("ALIQUOTA") / 100;
    }
    const double base = diferenca - diferenca * r;
    if (linha == inicio + 1) rd.Imp(inicio, 2, "Pauta Fiscal:   Produto   Base Calculo   ICMS");
    Registro l;
    l.Define("CODIGO_PRODUTO", item.Valor("CODIGO_PRODUTO"));
    l.Define("BASE", Variant(base));
    l.Define("ICMS", Variant(base * a));
    Imprime(rd, kLinhaPauta, l, linha);
  }
}

// "Data Vencimento: " and the first date, or every date after " / " when there are several.
void Vencimentos(db::Connection& conn, const Forma& f, print::TRDprint& rd, const Registro& n) {
  const auto datas = Executa(conn, Marca(f, kSqlVencimentos),
                             {{"CODIGO_EMPRESA", n.Valor("CODIGO_EMPRESA")},
                              {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  std::string texto = "Data Vencimento: ";
  if (!datas.empty() && datas[0].Numero("NUM") <= 1)
    texto += datas[0].Texto("DATA_VENCIMENTO");
  else
    for (const Registro& d : datas) texto += " / " + d.Texto("DATA_VENCIMENTO");
  rd.Imp(56, 5, Primeiros(texto, 60));
}

// The rows a page break after the last row also turns a page for: a document whose rows fill
// its last page gets one more, empty page of the closing blocks.
int LinhasDaPagina(int k, int primeira) {
  return k > primeira && (k - primeira) % (primeira - 1) == 0 ? k + 1 : k;
}

// The issuer's new state registration and address, settings of the CorvelaCP form.
void Emitente(print::TRDprint& rd, int linha) {
  rd.Imp(linha + 1, 2,
         "NOVA INSCRIÇÃO ESTADUAL: " +
             ReadSetting("KAPRO_CORVELACP_INSCRICAO", "NovaInscricao", "CorvelaCP"));
  rd.Imp(linha + 2, 2,
         "NOVO ENDEREÇO: " + ReadSetting("KAPRO_CORVELACP_ENDERECO", "NovoEndereco", "CorvelaCP"));
  rd.Imp(linha + 3, 2, ReadSetting("KAPRO_CORVELACP_CIDADE", "NovaCidade", "CorvelaCP"));
}

// The tax remarks of the invoice's items.
std::vector<Registro> Observacoes(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form,
                                  const Variant& seq) {
  const bool doPedido = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
  const Parametros params = {{"SEQUENCIAL_NOTA_SAIDA", seq}};
  if (f.observacaoDecreto)
    return Executa(
        conn, Marca(f, doPedido ? kSqlObservacaoPedidoCliente : kSqlObservacaoNotaCliente), params);
  return Executa(conn, form, doPedido ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC,
                 params);
}

// One invoice laid out on its document; false when the company has no serie (the run stops).
bool Nota(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form, print::TRDprint& rd,
          Registro& nota) {
  const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
  form.numero_nota_inicial = nota.Numero("NOTA_SAIDA");
  nota.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
  auto parametros =
      Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
  nota.Define("UTILIZA_SELO_FISCAL",
              parametros.empty() ? Variant::Null() : parametros[0].Valor("UTILIZA_SELO_FISCAL"));
  Imprime(rd, f.cabecalho + f.primeiraPagina, nota);
  const auto classificacoes = ClassificacoesDaNota(conn, seq);

  const auto itens = Executa(conn, form, Comando::ItemNotaFrig, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  auto conta = [&](const Registro& i) {
    return !f.semLacreVazio || i.Texto("DESCRICAO") != kSemLacre;
  };
  int k = 0;
  for (const Registro& i : itens) k += conta(i);
  Paginador paginas(rd, f.area, nota, LinhasDaPagina(k, f.primeira),
                    [&] { Imprime(rd, f.cabecalho, nota); });
  Variant tipoFrete;
  for (size_t n = 0; n < itens.size(); ++n) {
    const Registro& i = itens[n];
    if (n > 0 && !conta(i)) continue;
    const int linha = paginas.ProximaLinha();
    tipoFrete = i.Valor("TIPO_FRETE");
    if (!i.Nulo("CODIGO_PRODUTO")) {
      Imprime(rd, f.produto, i, linha);
    } else if (i.Nulo("OBSERVACAO_CORPO")) {
      Imprime(rd, kTexto, i, linha);
    } else {
      Corpo corpo{rd, linha, 0};
      corpo.TextoPorLinha(i.Texto("OBSERVACAO_CORPO"), f.colunaCorpo);
      paginas.Avanca(corpo.linha - linha);
    }
    paginas.Depois(i.Numero("TOTAL_ITEM"));
  }
  std::string ncm = "NCM: ";
  for (size_t n = 0; n < classificacoes.size(); ++n)
    ncm += (n ? " / " : "") + classificacoes[n].Texto("CLASSIFICACAO_FISCAL");
  rd.Imp(paginas.Linha() + 1, 2, ncm);

  Corpo corpo{rd, f.linhaObservacoes, 0};
  const auto observacoes = Observacoes(conn, f, form, seq);
  if (!f.observacaoComReducao || nota.Numero("TOTAL_PRODUTOS") != nota.Numero("BASE_ICMS"))
    for (const Registro& o : observacoes)
      corpo.TextoEmPartes(o.Texto("OBSERVACAO"), f.pedaco, f.colunaPedaco);
  // The order's body remark is optional text: the invoice prints without it.
  try {
    const auto corpoPedido =
        Executa(conn, Marca(f, kSqlObservacaoCorpo),
                {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TAMANHO", Variant(int64_t{f.tamanhoCorpo})}});
    if (!corpoPedido.empty()) corpo.linha = f.linhaCorpo;
    for (const Registro& o : corpoPedido)
      corpo.TextoEmPartes(o.Texto("OBSERVACAO"), f.pedaco, f.colunaPedaco);
  } catch (const EDatabaseError&) {
  }
  const int m = paginas.Paginas();
  if (f.linhaLegal > 0 && m > 1) rd.Imp(f.linhaLegal, 88, kLegal);

  parametros = Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
  nota.Define("IMPRIME_FRETE_NOTA",
              parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
  const auto frete = Executa(conn, form, Comando::Frete,
                             {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
  nota.Define("TIPO_FRETE_DESTINO", frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
  Imprime(rd, f.totais, nota);

  const bool exportacao = nota.Texto("UF_CLIENTE").empty();
  if (exportacao) {
    Exportacao(conn, f, rd, nota);
  } else {
    int ultima = corpo.linha;
    if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0)
      ultima = Resumo(conn, f, form, rd, seq);
    if (f.emitente && nota.Texto("ESPECIE") == "NS" && nota.Numero("CATEGORIA_PEDIDO_NOTA") == 99)
      Emitente(rd, ultima);
    else
      PautaFiscal(conn, f, form, rd, nota, itens, ultima, m);
    if (f.vencimentos) Vencimentos(conn, f, rd, nota);
  }
  if (m > 1)
    rd.Imp(exportacao ? f.linhaFolhaExportacao : f.linhaFolha, f.colunaFolha,
           "Folha " + FormatFloat("00", m) + " / " + FormatFloat("00", m));
  const int linha = exportacao ? f.linhaClassificacaoExportacao : f.linhaClassificacao;
  const int colunas[] = {f.colunaClassificacao, 18, 34, 50};
  for (size_t n = 0; n < classificacoes.size() && n < 8; ++n)
    rd.Imp(linha + static_cast<int>(n / 4), colunas[n % 4],
           classificacoes[n].Texto("CODIGO_CLASSIFICACAO") + "-" +
               classificacoes[n].Texto("CLASSIFICACAO_FISCAL"));
  Imprime(rd, f.rodape, nota);

  // A preview marks nothing.
  if (rd.OpcoesPreview.Preview) return true;
  const auto serie = SerieDaEmpresa(conn, nota.Valor("CODIGO_EMPRESA"), f.programa);
  if (serie.empty() || serie[0].Nulo("SERIE")) {
    ui::MessageDlg(
        "É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba "
        "Faturamento, para a empresa " +
            FormatFloat("0", nota.Numero("CODIGO_EMPRESA")) + ".",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return false;
  }
  MarcaImpressa(conn, nota, serie[0].Valor("SERIE"), f.programa);
  return true;
}

// The invoice on its own document, marked and committed before the document goes out; a
// company without a serie drops the document and ends the run.
void Documento(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form, print::TRDprint& rd,
               Registro& nota) {
  rd.Abrir();
  if (f.setup) rd.Setup();
  bool segue = true;
  NaTransacao(conn, rd, [&] { return segue = Nota(conn, f, form, rd, nota); });
  if (!segue) {
    rd.Descarta(0);
    Abort();
  }
  rd.Fechar();
}

Forma CriaQuimica() {
  Forma f;
  f.programa = "PRG#6811";
  f.primeira = 15;
  f.cabecalho = {
      Lit(4, 108, "XX"),
      Calc(4, 144, Numero).Em(TTipoFonte::expandido),
      Txt(9, 5, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Calc(9, 50, NaturezaComPonto),
      Txt(12, 5, "NOME_CLIENTE"),
      Calc(12, 105, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(12, 148, "DATA_EMISSAO"),
      Txt(14, 5, "ENDERECO_CLIENTE"),
      Txt(14, 90, "BAIRRO_CLIENTE"),
      Txt(14, 124, "CEP_CLIENTE"),
      Txt(14, 148, "DATA_SAIDA"),
      Txt(16, 5, "CIDADE_CLIENTE"),
      Txt(16, 66, "FONE_CLIENTE"),
      Txt(16, 96, "UF_CLIENTE"),
      Calc(16, 106, InscricaoCliente),
  };
  const Transporte t{{4, 100, 104, 128}, {4, 84, 122, 128}, {12, 22, 52, 118, 144}, 100, 50};
  f.rodape = Rodape({61, 31, 60, 96, "Valor Total: ", 62, 142, 62, 31});
  f.area = Area(f.primeira, 19, 56, 3, Estrelas(t) + f.rodape);
  f.semLacreVazio = true;
  f.produto = {
      Num(0, 6, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, 22, "DESCRICAO").Corta(40),
      Txt(0, 63, "CODIGO_CLASSIFICACAO").Corta(4),
      Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 75, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 82, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
        return r.Numero("QUANTIDADE") != 0;
      }),
      Num(0, 97, "VALOR_UNITARIO", kDinheiro).Alinha(10),
      Num(0, 112, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, 135, "ALIQUOTA_ICMS", "#0"),
      Num(0, 142, "ALIQUOTA_IPI", "#0"),
      Num(0, 150, "VALOR_IPI", kDinheiro),
  };
  f.colunaCorpo = 3;
  f.linhaObservacoes = 36;
  f.pedaco = 150;
  f.colunaPedaco = 3;
  f.observacaoDecreto = true;
  f.observacaoComReducao = false;
  f.linhaCorpo = 37;
  f.tamanhoCorpo = 140;
  f.linhaLegal = 0;
  f.totais = Totais(t);
  f.linhaContrato = 50;
  f.partesNota = 2;
  f.linhaCotacao = 53;
  f.linhaResumo = 51;
  f.colunaResumo = 3;
  f.linhaPauta = 52;
  f.limitePauta = 56;
  f.vencimentos = true;
  f.linhaFolha = 56;
  f.linhaFolhaExportacao = 56;
  f.colunaFolha = 45;
  f.linhaClassificacao = 57;
  f.linhaClassificacaoExportacao = 57;
  f.colunaClassificacao = 3;
  f.setup = false;
  f.emitente = false;
  return f;
}

Forma CriaCorvela() {
  Forma f;
  f.programa = "PRG#6197";
  f.primeira = 14;
  f.cabecalho = {
      Lit(4, 106, "XX"),
      Calc(4, 144, Numero).Em(TTipoFonte::expandido),
      Txt(9, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Calc(9, 49, NaturezaComPonto),
      Txt(12, 2, "NOME_CLIENTE"),
      Calc(12, 104, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(12, 148, "DATA_EMISSAO"),
      Txt(14, 4, "ENDERECO_CLIENTE"),
      Txt(14, 90, "BAIRRO_CLIENTE"),
      Txt(14, 124, "CEP_CLIENTE"),
      Txt(14, 148, "DATA_SAIDA"),
      Txt(16, 4, "CIDADE_CLIENTE"),
      Txt(16, 66, "FONE_CLIENTE"),
      Txt(16, 95, "UF_CLIENTE"),
      Calc(16, 106, InscricaoCliente),
  };
  f.primeiraPagina = {
      Calc(17, 10,
           [](const Registro& r) {
             return "ESTA NF ACOMPANHA SELO FISCAL N. " + r.Texto("SELO_FISCAL");
           })
          .Se([](const Registro& r) { return r.Numero("UTILIZA_SELO_FISCAL") == 1; }),
  };
  const Transporte t{{2, 99, 102, 128}, {2, 82, 120, 128}, {12, 20, 50, 116, 142}, 98, 49};
  f.rodape = Rodape({61, 30, 60, 95, "Valor Total: ", 62, 144, 62, 30});
  f.area = Area(f.primeira, 19, 56, 2, Bloco{Lit(36, 12, kLegal)} + Estrelas(t) + f.rodape);
  f.semLacreVazio = false;
  f.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, 12, "DESCRICAO").Corta(40),
      Num(0, 58, "PESO_LIQUIDO", "#####.00").Alinha(7),
      Txt(0, 70, "CODIGO_CLASSIFICACAO").Corta(4),
      Txt(0, 75, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 81, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 87, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
        return r.Numero("QUANTIDADE") != 0;
      }),
      Num(0, 100, "VALOR_UNITARIO", kDinheiro).Alinha(10),
      Num(0, 120, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, 136, "ALIQUOTA_ICMS", "#0.0"),
  };
  f.colunaCorpo = 2;
  f.linhaObservacoes = 34;
  f.pedaco = 143;
  f.colunaPedaco = 2;
  f.observacaoDecreto = false;
  f.observacaoComReducao = true;
  f.linhaCorpo = 36;
  f.tamanhoCorpo = 85;
  f.linhaLegal = 36;
  f.totais = Totais(t);
  f.linhaContrato = 49;
  f.partesNota = 3;
  f.linhaCotacao = 53;
  f.linhaResumo = 50;
  f.colunaResumo = 2;
  f.linhaPauta = 52;
  f.limitePauta = 56;
  f.vencimentos = false;
  f.linhaFolha = 56;
  f.linhaFolhaExportacao = 58;
  f.colunaFolha = 2;
  f.linhaClassificacao = 57;
  f.linhaClassificacaoExportacao = 59;
  f.colunaClassificacao = 2;
  f.setup = false;
  f.emitente = false;
  return f;
}

Forma CriaCorvelaCP() {
  Forma f;
  f.programa = "PRG#6721";
  f.primeira = 13;
  f.cabecalho = {
      Calc(4, 144, Numero).Em(TTipoFonte::expandido),
      Lit(8, 102, "XX"),
      Txt(14, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Calc(14, 49, NaturezaComPonto),
      Txt(17, 2, "NOME_CLIENTE"),
      Calc(17, 104, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(17, 148, "DATA_EMISSAO"),
      Txt(19, 4, "ENDERECO_CLIENTE"),
      Txt(19, 79, "BAIRRO_CLIENTE"),
      Txt(19, 124, "CEP_CLIENTE"),
      Txt(19, 148, "DATA_SAIDA"),
      Txt(21, 4, "CIDADE_CLIENTE"),
      Txt(21, 66, "FONE_CLIENTE"),
      Txt(21, 95, "UF_CLIENTE"),
      Calc(21, 106, InscricaoCliente),
  };
  f.primeiraPagina = {
      Calc(22, 10,
           [](const Registro& r) {
             return "ESTA NF ACOMPANHA SELO FISCAL N. " + r.Texto("SELO_FISCAL");
           })
          .Se([](const Registro& r) { return r.Numero("UTILIZA_SELO_FISCAL") == 1; }),
  };
  const Transporte t{{2, 99, 102, 128}, {2, 82, 120, 128}, {12, 20, 50, 116, 142}, 98, 52, 3};
  f.rodape = Rodape({63, 63, 50, 115, "Total: ", 63, 144, 64, 30});
  f.area = Area(f.primeira, 24, 52, 2,
                Bloco{Lit(39, 12, kLegal)} + Estrelas(t) +
                    Rodape({63, 63, 50, 115, "Valor Total: ", 63, 144, 64, 30}));
  f.semLacreVazio = false;
  f.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, 12, "DESCRICAO").Corta(40),
      Num(0, 72, "PESO_LIQUIDO", "#####.00").Alinha(7),
      Txt(0, 83, "CODIGO_CLASSIFICACAO").Corta(4),
      Txt(0, 88, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 94, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 99, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
        return r.Numero("QUANTIDADE") != 0;
      }),
      Num(0, 119, "VALOR_UNITARIO", kDinheiro).Alinha(10),
      Num(0, 145, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, 156, "ALIQUOTA_ICMS", "#0.0"),
  };
  f.colunaCorpo = 3;
  f.linhaObservacoes = 37;
  f.pedaco = 143;
  f.colunaPedaco = 3;
  f.observacaoDecreto = false;
  f.observacaoComReducao = false;
  f.linhaCorpo = 39;
  f.tamanhoCorpo = 85;
  f.linhaLegal = 39;
  f.totais = Totais(t);
  f.linhaContrato = 52;
  f.partesNota = 7;
  f.linhaCotacao = 55;
  f.linhaResumo = 53;
  f.colunaResumo = 2;
  f.linhaPauta = 55;
  f.limitePauta = 60;
  f.vencimentos = false;
  f.linhaFolha = 52;
  f.linhaFolhaExportacao = 52;
  f.colunaFolha = 2;
  f.linhaClassificacao = 60;
  f.linhaClassificacaoExportacao = 60;
  f.colunaClassificacao = 2;
  f.setup = true;
  f.emitente = true;
  return f;
}

const Forma kQuimica = CriaQuimica();
const Forma kCorvela = CriaCorvela();
const Forma kCorvelaCP = CriaCorvelaCP();

// Each invoice of the list on the queue of its billing type; a type without a valid queue stops
// the run with the warning.
void NasFilas(db::Connection& conn, const Forma& f, TF_Nota_Faturada& form, print::TRDprint& rd) {
  for (Registro& nota : NotasDaChave(conn, form)) {
    rd.PortaComunicacao = FilaDoFaturamento(conn, nota, f.programa);
    Documento(conn, f, form, rd, nota);
  }
}

}  // namespace

void ImprimeNotaSaidaCorvelaQuimica(db::Connection& conn, TF_Nota_Faturada& form) {
  if (!form.ExecutaPrintDialog()) return;
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {66, 166, print::TLinha::Seis, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form)) Documento(conn, kQuimica, form, rd, nota);
}

void ImprimeNotaSaidaCorvela(db::Connection& conn, TF_Nota_Faturada& form) {
  const Variant empresa =
      conn.SelectValue(Marca(kCorvela, kSqlEmpresa), {Variant(form.NotaAtual())});
  if (!empresa.IsNull() && empresa.AsFloat() == 6) {
    ImprimeNotaSaidaCorvelaQuimica(conn, form);
    Abort();
  }
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {66, 96, print::TLinha::Seis, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = false;
  NasFilas(conn, kCorvela, form, rd);
}

void ImprimeNotaSaidaCorvelaCP(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {66, 96, print::TLinha::Seis, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  NasFilas(conn, kCorvelaCP, form, rd);
}

}  // namespace kapro::prints::saida
