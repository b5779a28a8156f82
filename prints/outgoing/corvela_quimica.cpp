// Corvela Quimica: the continuous form of company 6, reached through the Corvela layout. The
// printer chosen once; each invoice its own document under its stored number, 15 item rows on
// the first page and 14 on the pages that continue, the tax remarks of the decree-49113 regime,
// the export block or the ICMS summary, the fiscal price list and the due dates; the invoice
// marked printed with the company's serie, reprints too.
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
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

// The remarks of the ICMS treatments of the invoice's items for the customer's region and the
// order's category; a treatment of the decree-49113 regime only for a customer under it.
#define KAPRO_OBSERVACAO_CORVELA(CLIENTE)                                                         \
  "SELECT /*PRG#6811*/ DISTINCT REPLACE(SUBSTR(IGI.OBSERVACAO, 1, 150), CHR(13), '') "            \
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

const char* const kSqlObservacaoCorpo = R"(SELECT /*PRG#6811*/
  SUBSTR(REPLACE(PED.OBSERVACAO_CORPO_NOTA, CHR(13), ''), 1, 140) AS OBSERVACAO
FROM KAPRO_VEN.PEDIDO PED
JOIN KAPRO_MAT.NOTA_SAIDA NSA ON NSA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO
WHERE NSA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlContrato = R"(SELECT /*PRG#6811*/
  KAPRO_PCP.NUMERO_CONTRATO(N.SEQUENCIAL_NOTA_SAIDA) AS NUMERO_CONTRATO
FROM KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA_SAIDA)";

const char* const kSqlObservacaoPedido = R"(SELECT /*PRG#6811*/
  REPLACE(OBSERVACAO_NOTA, CHR(13), '') AS OBSERVACAO
FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL)";

const char* const kSqlPauta = "SELECT /*PRG#6811*/ C.TABELA_PAUTA FROM KAPRO.CONFIG_KAPRO C";

// One row per due date of the invoice's titles, by date; NUM counts the titles from the last
// date back, so the first row's NUM is the number of titles.
const char* const kSqlVencimentos = R"(SELECT /*PRG#6811*/ V.DATA_VENCIMENTO, MAX(V.NUM) AS NUM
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

const char* const kSqlSerie = R"(SELECT /*PRG#6811*/ CONTROLA_NUMERACAO_NOTA, SERIE
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)";

const char* const kSqlMarcaImpressa = R"(UPDATE /*PRG#6811*/ KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = :SERIE WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA;
UPDATE /*PRG#6811*/ KAPRO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE
WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

const Bloco kCabecalho = {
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

// Lines 61 and 62 of every page.
const Bloco kRodape = {
    Calc(61, 31,
         [](const Registro& r) { return Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60); }),
    Calc(61, 96,
         [](const Registro& r) {
           return "Valor Total: " + FormatFloat(kDinheiro, r.Numero("VALOR_TOTAL"));
         }),
    Calc(62, 31,
         [](const Registro& r) {
           return RemoveAcentos(
               Primeiros("Local de Entrega: " + r.Texto("FILIAL_LOCAL_ENTREGA"), 70));
         })
        .Se([](const Registro& r) { return !r.Nulo("FILIAL_LOCAL_ENTREGA"); }),
    Calc(62, 142, Numero).Em(TTipoFonte::expandido),
};

constexpr int kPrimeira = 15;
constexpr int kSeguintes = 14;

AreaItens CriaArea() {
  AreaItens a;
  a.linhaInicial = 19;
  Continuacao& c = a.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = kPrimeira;
  c.seguintes = kSeguintes;
  c.linhaReinicio = 19;
  c.aTransportar = {Calc(0, 28, [](const Registro& r) {
    return "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.deTransporte = {Calc(0, 10, [](const Registro& r) {
    return "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.folhaContinua = Repete(39, {12, 44, 80, 110, 138}, "******") +
                    Repete(41, {12, 44, 80, 110, 138}, "******") +
                    Bloco{Lit(44, 4, "****************"),
                          Lit(44, 100, "**"),
                          Lit(44, 104, "********"),
                          Lit(44, 128, "********"),
                          Lit(46, 4, "****************"),
                          Lit(46, 84, "****************"),
                          Lit(46, 122, "***"),
                          Lit(46, 128, "*********"),
                          Lit(48, 12, "***"),
                          Lit(48, 22, "*****"),
                          Lit(48, 118, "*******"),
                          Lit(48, 144, "*******"),
                          Calc(56, 3,
                               [](const Registro& r) {
                                 return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
                                        FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
                               })} +
                    kRodape;
  return a;
}

const AreaItens kArea = CriaArea();

const Bloco kProduto = {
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

const Bloco kTexto = {
    Txt(0, 12, "DESCRICAO").Corta(40),
    Num(0, 120, "TOTAL_ITEM", kDinheiro).Alinha(10).Se([](const Registro& r) {
      return r.Numero("TOTAL_ITEM") > 0;
    }),
};

const Bloco kTotais = {
    Txt(38, 40, "OBSERVACOES"),
    Num(39, 12, "BASE_ICMS", kDinheiro),
    Num(39, 44, "IMPOSTO_ICMS", kDinheiro),
    Lit(39, 80, "0,00"),
    Lit(39, 110, "0,00"),
    Num(39, 138, "TOTAL_PRODUTOS", kDinheiro),
    Calc(41, 12,
         [](const Registro& r) {
           if (r.Numero("IMPRIME_FRETE_NOTA") != 0 || r.Numero("TIPO_FRETE_DESTINO") == 1)
             return FormatFloat(kDinheiro, r.Numero("FRETE"));
           return std::string("0,00");
         }),
    Lit(41, 44, "0,00"),
    Num(41, 80, "DESPESAS_ACESSORIAS", kDinheiro),
    Num(41, 110, "VALOR_TOTAL_IPI", kDinheiro),
    Num(41, 138, "VALOR_TOTAL", kDinheiro),
    Txt(44, 4, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(44, 100, "TIPO_FRETE"),
    Txt(44, 104, "PLACA_VEICULO").Em(TTipoFonte::comp12),
    Txt(44, 128, "CGC_TRANSPORTADORA"),
    Txt(46, 4, "ENDERECO_TRANSPORTADORA"),
    Txt(46, 84, "CIDADE_TRANSPORTADORA"),
    Txt(46, 122, "UF_TRANSPORTADORA"),
    Txt(46, 128, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(48, 12, "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
      return r.Numero("QUANTIDADE_VOLUMES") != 0;
    }),
    Txt(48, 22, "ESPECIE_VOLUMES"),
    Txt(48, 52, "MARCA").Se([](const Registro& r) {
      const std::string especie = r.Texto("ESPECIE");
      const double categoria = r.Numero("CATEGORIA_PEDIDO_NOTA");
      return especie != "NS" && especie != "NA" && categoria != 99 && categoria != 150;
    }),
    Num(48, 118, "PESO_BRUTO", "###.00"),
    Num(48, 144, "PESO_LIQUIDO", "###.00"),
    Calc(50, 30, [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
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

// A customer abroad: the contract and the order's note in two pieces of 73.
void Exportacao(db::Connection& conn, print::TRDprint& rd, const Registro& n) {
  const Variant contrato = conn.SelectValue(kSqlContrato, {n.Valor("SEQUENCIAL_NOTA_SAIDA")});
  if (!contrato.IsNull()) rd.Imp(50, 60, contrato.AsString());
  const auto pedido =
      Executa(conn, kSqlObservacaoPedido, {{"SEQUENCIAL", n.Valor("SEQUENCIAL_PEDIDO")}});
  if (pedido.empty()) return;
  const std::string nota = pedido[0].Texto("OBSERVACAO");
  rd.Imp(51, 2, Trecho(nota, 1, 73));
  if (Comprimento(nota) > 73) rd.Imp(52, 2, Trecho(nota, 74, 73));
}

// The ICMS summary from line 51; the line of its last row.
int Resumo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Variant& seq) {
  rd.Imp(51, 3, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
  int linha = 51;
  for (const Registro& t : Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    Imprime(rd, kResumo, t, ++linha);
  return linha;
}

// The items whose price-list price is above their unit price: the price-list base (net weight
// times that price) less what the item amounts to, reduced by the treatment, and its ICMS.
void PautaFiscal(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                 const Registro& n, const std::vector<Registro>& itens, int linha, int paginas) {
  const int inicio = linha == 52 ? 53 : 52;
  linha = inicio;
  const Variant tabela = conn.SelectValue(kSqlPauta);
  const int limite = paginas <= 1 ? 56 : 55;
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
void Vencimentos(db::Connection& conn, print::TRDprint& rd, const Registro& n) {
  const auto datas = Executa(conn, kSqlVencimentos,
                             {{"CODIGO_EMPRESA", n.Valor("CODIGO_EMPRESA")},
                              {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  std::string texto = "Data Vencimento: ";
  if (!datas.empty() && datas[0].Numero("NUM") <= 1)
    texto += datas[0].Texto("DATA_VENCIMENTO");
  else
    for (const Registro& d : datas) texto += " / " + d.Texto("DATA_VENCIMENTO");
  rd.Imp(56, 5, Primeiros(texto, 60));
}

// The rows that count: all but the seal row of a load list sealed with ".".
int Contagem(const std::vector<Registro>& itens) {
  int k = 0;
  for (const Registro& i : itens) k += i.Texto("DESCRICAO") != kSemLacre;
  return k;
}

// The rows a page break after the last row also turns a page for: a document whose rows fill
// its last page gets one more, empty page of the closing blocks.
int LinhasDaPagina(int k) {
  return k > kPrimeira && (k - kPrimeira) % kSeguintes == 0 ? k + 1 : k;
}

// One invoice laid out on its document; false when the company has no serie (the run stops).
bool Nota(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, Registro& nota) {
  const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
  form.numero_nota_inicial = nota.Numero("NOTA_SAIDA");
  nota.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
  Imprime(rd, kCabecalho, nota);
  const auto classificacoes = ClassificacoesDaNota(conn, seq);

  const auto itens = Executa(conn, form, Comando::ItemNotaFrig, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  Paginador paginas(rd, kArea, nota, LinhasDaPagina(Contagem(itens)),
                    [&] { Imprime(rd, kCabecalho, nota); });
  Variant tipoFrete;
  for (size_t k = 0; k < itens.size(); ++k) {
    const Registro& i = itens[k];
    if (k > 0 && i.Texto("DESCRICAO") == kSemLacre) continue;
    const int linha = paginas.ProximaLinha();
    tipoFrete = i.Valor("TIPO_FRETE");
    if (!i.Nulo("CODIGO_PRODUTO")) {
      Imprime(rd, kProduto, i, linha);
    } else if (i.Nulo("OBSERVACAO_CORPO")) {
      Imprime(rd, kTexto, i, linha);
    } else {
      Corpo corpo{rd, linha, 0};
      corpo.TextoPorLinha(i.Texto("OBSERVACAO_CORPO"), 3);
      paginas.Avanca(corpo.linha - linha);
    }
    paginas.Depois(i.Numero("TOTAL_ITEM"));
  }
  std::string ncm = "NCM: ";
  for (size_t k = 0; k < classificacoes.size(); ++k)
    ncm += (k ? " / " : "") + classificacoes[k].Texto("CLASSIFICACAO_FISCAL");
  rd.Imp(paginas.Linha() + 1, 2, ncm);

  Corpo corpo{rd, 36, 0};
  const bool doPedido = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
  for (const Registro& o :
       Executa(conn, doPedido ? kSqlObservacaoPedidoCliente : kSqlObservacaoNotaCliente,
               {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    corpo.TextoEmPartes(o.Texto("OBSERVACAO"), 150, 3);
  // The order's body remark is optional text: the invoice prints without it.
  try {
    const auto corpoPedido = Executa(conn, kSqlObservacaoCorpo, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
    if (!corpoPedido.empty()) corpo.linha = 37;
    for (const Registro& o : corpoPedido) corpo.TextoEmPartes(o.Texto("OBSERVACAO"), 150, 3);
  } catch (const EDatabaseError&) {
  }

  const auto parametros =
      Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
  nota.Define("IMPRIME_FRETE_NOTA",
              parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
  const auto frete = Executa(conn, form, Comando::Frete,
                             {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
  nota.Define("TIPO_FRETE_DESTINO", frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
  Imprime(rd, kTotais, nota);

  const int m = paginas.Paginas();
  if (nota.Texto("UF_CLIENTE").empty()) {
    Exportacao(conn, rd, nota);
  } else {
    int linha = corpo.linha;
    if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0)
      linha = Resumo(conn, form, rd, seq);
    PautaFiscal(conn, form, rd, nota, itens, linha, m);
    Vencimentos(conn, rd, nota);
  }
  if (m > 1) rd.Imp(56, 45, "Folha " + FormatFloat("00", m) + " / " + FormatFloat("00", m));
  constexpr int kColunas[] = {3, 18, 34, 50};
  for (size_t k = 0; k < classificacoes.size() && k < 8; ++k)
    rd.Imp(57 + static_cast<int>(k / 4), kColunas[k % 4],
           classificacoes[k].Texto("CODIGO_CLASSIFICACAO") + "-" +
               classificacoes[k].Texto("CLASSIFICACAO_FISCAL"));
  Imprime(rd, kRodape, nota);

  const auto serie = Executa(conn, kSqlSerie, {{"EMPRESA", nota.Valor("CODIGO_EMPRESA")}});
  if (serie.empty() || serie[0].Nulo("SERIE")) {
    ui::MessageDlg(
        "É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba "
        "Faturamento, para a empresa " +
            FormatFloat("0", nota.Numero("CODIGO_EMPRESA")) + ".",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return false;
  }
  Executa(conn, kSqlMarcaImpressa,
          {{"SERIE", serie[0].Valor("SERIE")},
           {"SEQUENCIAL_NOTA_SAIDA", seq},
           {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")}});
  return true;
}

}  // namespace

void ImprimeNotaSaidaCorvelaQuimica(db::Connection& conn, TF_Nota_Faturada& form) {
  if (!form.ExecutaPrintDialog()) return;
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {66, 166, print::TLinha::Seis, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form)) {
    rd.Abrir();
    bool segue = true;
    NaTransacao(conn, rd, [&] { return segue = Nota(conn, form, rd, nota); });
    if (!segue) {
      rd.Descarta(0);
      Abort();
    }
    rd.Fechar();
  }
}

}  // namespace kapro::prints::saida
