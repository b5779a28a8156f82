// Nuvaro: each invoice its own document under its stored number, 17 item rows to a page with
// carried amounts and a sheet line on the pages that continue, an ICMS summary or the contract
// and order remark, the fiscal classifications; the invoice marked printed with the company's
// serie.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

const char* const kDinheiro = "###,###,##0.00";
const char* const kLegal = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";

const char* const kSqlContrato =
    R"(SELECT /*PRG#7592*/ KAPRO_PCP.NUMERO_CONTRATO(SEQUENCIAL_NOTA_SAIDA)
  AS NUMERO_CONTRATO
FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA_SAIDA)";

const char* const kSqlObservacaoPedido = R"(SELECT /*PRG#7592*/
  REPLACE(OBSERVACAO_NOTA, CHR(13), '') AS OBSERVACAO
FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL)";

const char* const kSqlSerie = R"(SELECT /*PRG#7592*/ CONTROLA_NUMERACAO_NOTA, SERIE
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The invoice printed with the serie and its order's print date.
const char* const kSqlMarcaImpressa = R"(UPDATE /*PRG#7592*/ KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = :SERIE WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA;
UPDATE KAPRO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE
WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

// Lines 3 to 15 of every page; the issue date moves to column 148 on a continued page.
Bloco Cabecalho(int colunaEmissao) {
  return {
      Lit(3, 103, "XX").Em(TTipoFonte::comp12),
      Calc(3, 144, Numero).Em(TTipoFonte::expandido),
      Txt(8, 1, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Calc(8, 56, NaturezaComPonto),
      Txt(11, 1, "NOME_CLIENTE"),
      Calc(11, 104, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(11, colunaEmissao, "DATA_EMISSAO"),
      Txt(13, 1, "ENDERECO_CLIENTE"),
      Txt(13, 80, "BAIRRO_CLIENTE"),
      Txt(13, 124, "CEP_CLIENTE"),
      Txt(13, 146, "DATA_SAIDA"),
      Txt(15, 1, "CIDADE_CLIENTE"),
      Txt(15, 66, "FONE_CLIENTE"),
      Txt(15, 97, "UF_CLIENTE"),
      Calc(15, 106, InscricaoCliente),
  };
}

const Bloco kRodape = {
    Calc(63, 40,
         [](const Registro& r) { return Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60); }),
    Calc(63, 105,
         [](const Registro& r) {
           return "Valor Total: " + FormatFloat(kDinheiro, r.Numero("VALOR_TOTAL"));
         }),
    Calc(63, 144, Numero).Em(TTipoFonte::expandido),
};

AreaItens CriaArea() {
  AreaItens a;
  a.linhaInicial = 18;
  Continuacao& c = a.continuacao;
  c.quebra = Quebra::AntesDaLinha;
  c.primeira = 17;
  c.seguintes = 16;
  c.linhaReinicio = 18;
  c.aTransportar = {Calc(0, 28, [](const Registro& r) {
    return "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.deTransporte = {Calc(0, 10, [](const Registro& r) {
    return "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.folhaContinua = Bloco{Lit(39, 12, kLegal)} + Repete(42, {12, 44, 80, 110, 138}, "******") +
                    Repete(44, {12, 44, 80, 110, 138}, "******") +
                    Bloco{Lit(47, 2, "****************"),
                          Lit(47, 94, "**"),
                          Lit(47, 102, "********"),
                          Lit(47, 128, "********"),
                          Lit(49, 2, "****************"),
                          Lit(49, 82, "****************"),
                          Lit(49, 120, "***"),
                          Lit(49, 128, "*********"),
                          Lit(51, 5, "***"),
                          Lit(51, 20, "*****"),
                          Lit(51, 116, "*******"),
                          Lit(51, 142, "*******"),
                          Calc(59, 2,
                               [](const Registro& r) {
                                 return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
                                        FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
                               })} +
                    kRodape;
  return a;
}

const AreaItens kArea = CriaArea();

const Bloco kProduto = {
    Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
    Calc(0, 14,
         [](const Registro& r) {
           std::string texto = Primeiros(r.Texto("DESCRICAO"), 40);
           if (r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG")
             texto += " - " + FormatFloat("00#.###", r.Numero("QUANTIDADE"));
           return texto;
         }),
    Txt(0, 70, "CODIGO_CLASSIFICACAO").Corta(4),
    Txt(0, 77, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 85, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 91, "PESO_LIQUIDO", "#,###,###.000").Alinha(12).Se([](const Registro& r) {
      return r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG";
    }),
    Num(0, 94, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
      return r.Texto("CODIGO_UNIDADE_MEDIDA") != "KG" && r.Numero("QUANTIDADE") != 0;
    }),
    Num(0, 106, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
    Num(0, 126, "TOTAL_ITEM", kDinheiro).Alinha(10),
    Num(0, 140, "ALIQUOTA_ICMS", "#0.0"),
};

const Bloco kTexto = {
    Txt(0, 14, "DESCRICAO").Corta(40),
    Num(0, 126, "TOTAL_ITEM", kDinheiro).Alinha(10).Se([](const Registro& r) {
      return r.Numero("TOTAL_ITEM") > 0;
    }),
};

const Bloco kTotais = {
    Num(42, 12, "BASE_ICMS", kDinheiro),
    Num(42, 44, "IMPOSTO_ICMS", kDinheiro),
    Lit(42, 80, "0,00"),
    Lit(42, 110, "0,00"),
    Num(42, 138, "TOTAL_PRODUTOS", kDinheiro),
    Calc(44, 12,
         [](const Registro& r) {
           if (r.Numero("IMPRIME_FRETE_NOTA") != 0 || r.Numero("TIPO_FRETE_DESTINO") == 1)
             return FormatFloat(kDinheiro, r.Numero("FRETE"));
           return std::string("0,00");
         }),
    Lit(44, 44, "0,00"),
    Num(44, 80, "DESPESAS_ACESSORIAS", kDinheiro),
    Num(44, 110, "VALOR_TOTAL_IPI", kDinheiro),
    Num(44, 138, "VALOR_TOTAL", kDinheiro),
    Txt(47, 1, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(47, 94, "TIPO_FRETE"),
    Txt(47, 102, "PLACA_VEICULO").Em(TTipoFonte::comp12),
    Calc(47, 128,
         [](const Registro& r) {
           std::string documento = r.Texto("CGC_TRANSPORTADORA");
           if (documento == ".") return documento;
           const std::string tipo = r.Texto("TIPO_PESSOA_TRANSP");
           if (tipo == "J") return FormataCNPJ(documento);
           if (tipo == "F") return FormataCPF(documento);
           return documento;
         }),
    Txt(49, 1, "ENDERECO_TRANSPORTADORA"),
    Txt(49, 82, "CIDADE_TRANSPORTADORA"),
    Txt(49, 120, "UF_TRANSPORTADORA"),
    Txt(49, 128, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(51, 5, "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
      return r.Numero("QUANTIDADE_VOLUMES") != 0;
    }),
    Txt(51, 20, "ESPECIE_VOLUMES"),
    Txt(51, 54, "MARCA"),
    Num(51, 116, "PESO_BRUTO", "###.00"),
    Num(51, 142, "PESO_LIQUIDO", "###.00"),
    Calc(52, 30, [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
};

// The lines a body remark takes: one per carriage return, and its text after the last.
int LinhasObservacao(const std::string& texto) {
  int linhas = 0;
  std::string pendente;
  for (char c : texto) {
    if (c == '\r') {
      ++linhas;
      pendente.clear();
    } else if (c != '\n') {
      pendente += c;
    }
  }
  return std::max(1, linhas + (pendente.empty() ? 0 : 1));
}

// A body remark line by line at its carriage returns, from the row's line: each line that ends
// in one takes a row of the page (breaking a full page), the text after the last takes one more.
void ObservacaoPorLinha(print::TRDprint& rd, Paginador& paginas, const std::string& texto) {
  std::string pendente;
  bool primeira = true;
  for (char c : texto) {
    if (c == '\n') continue;
    if (c != '\r') {
      pendente += c;
      continue;
    }
    const int linha = primeira ? paginas.Linha() : paginas.ProximaLinha();
    primeira = false;
    if (!pendente.empty()) rd.Imp(linha, 1, pendente);
    pendente.clear();
  }
  if (pendente.empty()) return;
  if (!primeira) paginas.Ocupa(1);
  rd.Imp(paginas.Linha(), 1, pendente);
}

// The ICMS summary from line 54; the line of its last row.
int Resumo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Variant& seq) {
  rd.Imp(54, 1, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
  int linha = 54;
  for (const Registro& t : Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    Imprime(rd,
            {Txt(0, 1, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
             Num(0, 10, "BASE_CALCULO", "#,###,##0.00").Alinha(12),
             Txt(0, 23, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
             Num(0, 48, "IMPOSTO_DEBITADO", "#,###,##0.00").Alinha(12),
             Num(0, 65, "ALIQUOTA", "##0.00")},
            t, ++linha);
  return linha;
}

// A customer abroad: the contract and the order's remark in up to five pieces of 79.
void Contrato(db::Connection& conn, print::TRDprint& rd, const Registro& n) {
  const Variant contrato = conn.SelectValue(kSqlContrato, {n.Valor("SEQUENCIAL_NOTA_SAIDA")});
  if (!contrato.IsNull()) rd.Imp(52, 60, contrato.AsString());
  const auto pedido =
      Executa(conn, kSqlObservacaoPedido, {{"SEQUENCIAL", n.Valor("SEQUENCIAL_PEDIDO")}});
  if (pedido.empty() || pedido[0].Nulo("OBSERVACAO")) return;
  const std::string texto = RemoveQuebraLinha(RemoveAcentos(pedido[0].Texto("OBSERVACAO")));
  for (int k = 0; k < 5; ++k) {
    const std::string parte = Trecho(texto, k * 79 + 1, 79);
    if (parte.empty()) break;
    rd.Imp(54 + k, 1, parte);
  }
}

void Fechamento(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, Registro& n,
                int paginas, const Variant& tipoFrete) {
  const Variant seq = n.Valor("SEQUENCIAL_NOTA_SAIDA");
  Corpo corpo{rd, 37, 0};
  const auto observacoes =
      Executa(conn, form, Comando::ObservacaoMetodoC, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  if (n.Numero("TOTAL_PRODUTOS") != n.Numero("BASE_ICMS"))
    for (const Registro& o : observacoes) corpo.TextoEmPartes(o.Texto("OBSERVACAO"), 152, 1);
  if (paginas > 1) rd.Imp(39, 12, kLegal);

  const auto parametros =
      Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
  n.Define("IMPRIME_FRETE_NOTA",
           parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
  const auto frete = Executa(conn, form, Comando::Frete,
                             {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
  n.Define("TIPO_FRETE_DESTINO", frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
  Imprime(rd, kTotais, n);

  int linha = corpo.linha;
  if (n.Texto("UF_CLIENTE").empty()) {
    Contrato(conn, rd, n);
    linha = 58;
  } else if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0) {
    linha = Resumo(conn, form, rd, seq);
  }
  if (paginas > 1)
    rd.Imp(linha, 2, "Folha " + FormatFloat("00", paginas) + " / " + FormatFloat("00", paginas));
  ++linha;
  const auto classificacoes = ClassificacoesDaNota(conn, seq);
  constexpr int kColunas[] = {1, 18, 34, 50};
  for (size_t k = 0; k < classificacoes.size() && k < 8; ++k)
    rd.Imp(linha + static_cast<int>(k / 4), kColunas[k % 4],
           classificacoes[k].Texto("CODIGO_CLASSIFICACAO") + "-" +
               classificacoes[k].Texto("CLASSIFICACAO_FISCAL"));
  Imprime(rd, kRodape, n);
}

}  // namespace

void ImprimeNotaSaidaNuvaro(db::Connection& conn, TF_Nota_Faturada& form) {
  if (!form.ExecutaPrintDialog()) return;
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {66, 160, print::TLinha::Seis, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form)) {
    rd.Abrir();
    NaTransacao(conn, rd, [&] {
      const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
      form.numero_nota_inicial = nota.Numero("NOTA_SAIDA");
      nota.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
      Imprime(rd, Cabecalho(146), nota);
      const auto parametros =
          Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
      if (!parametros.empty() && parametros[0].Numero("UTILIZA_SELO_FISCAL") == 1)
        rd.Imp(16, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + nota.Texto("SELO_FISCAL"));

      const auto itens =
          Executa(conn, form, Comando::ItemNotaFrig, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
      int linhas = 0;
      for (const Registro& i : itens)
        linhas += i.Nulo("CODIGO_PRODUTO") && !i.Nulo("OBSERVACAO_CORPO")
                      ? LinhasObservacao(i.Texto("OBSERVACAO_CORPO"))
                      : 1;
      const Bloco continuado = Cabecalho(148);
      Paginador paginas(rd, kArea, nota, linhas, [&] { Imprime(rd, continuado, nota); });
      Variant tipoFrete;
      for (const Registro& i : itens) {
        const int linha = paginas.ProximaLinha();
        tipoFrete = i.Valor("TIPO_FRETE");
        if (!i.Nulo("CODIGO_PRODUTO"))
          Imprime(rd, kProduto, i, linha);
        else if (i.Nulo("OBSERVACAO_CORPO"))
          Imprime(rd, kTexto, i, linha);
        else
          ObservacaoPorLinha(rd, paginas, i.Texto("OBSERVACAO_CORPO"));
        paginas.Depois(i.Numero("TOTAL_ITEM"));
      }
      Fechamento(conn, form, rd, nota, paginas.Paginas(), tipoFrete);

      // A preview writes nothing; a printed invoice is marked with the company's serie.
      if (rd.OpcoesPreview.Preview) return false;
      const auto serie =
          Executa(conn, kSqlSerie, {{"CODIGO_EMPRESA", nota.Valor("CODIGO_EMPRESA")}});
      const bool daEmpresa = !serie.empty() && serie[0].Numero("CONTROLA_NUMERACAO_NOTA") != 0;
      Executa(conn, kSqlMarcaImpressa,
              {{"SERIE", daEmpresa ? serie[0].Valor("SERIE") : Variant(std::string("1"))},
               {"SEQUENCIAL_NOTA_SAIDA", seq},
               {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")}});
      return true;
    });
    rd.Fechar();
  }
}

}  // namespace kapro::prints::saida
