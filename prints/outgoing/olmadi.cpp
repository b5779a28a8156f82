// Olmadi and Pessel: one page of 100 lines per invoice on the model layouts' numbering, the
// installments with the renumbered titles, a fixed body of 20 lines, the totals, the SUFRAMA
// registration or the ICMS summary beside the fiscal price list, the classifications. Pessel is
// Olmadi with other lines and without the mark.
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

// The lines (and the few columns) where the two forms differ.
struct Membro {
  bool marca;
  int linhaNumero, colunaNumero;
  int natureza, nome, endereco, saida, cidade;
  int parcelas, vencimento, valor;  // the installments' line; the due date and value below it
  int linhaAntes;
  int totais1, totais2;
  int transportadora, colunaTipoFrete, colunaPlaca, transportadora2, volumes;
  int linhaPedido, colunaPedido;
  int suframa;
  int resumo;
  FormaPauta pauta;
  int classificacao;
};

const Membro kOlmadi{true,
                     4,
                     106,
                     14,
                     18,
                     21,
                     20,
                     23,
                     26,
                     2,
                     3,
                     34,
                     61,
                     64,
                     68,
                     99,
                     104,
                     71,
                     73,
                     75,
                     23,
                     79,
                     78,
                     {.colunaTitulo = 12,
                      .cabecalho = 79,
                      .ultima = 85,
                      .reinicio = 80,
                      .codigo = 12,
                      .preco = 21,
                      .passo = 24,
                      .quebra = 78},
                     85};
const Membro kPessel{false,
                     1,
                     127,
                     11,
                     15,
                     18,
                     18,
                     20,
                     23,
                     1,
                     3,
                     31,
                     58,
                     61,
                     65,
                     102,
                     107,
                     67,
                     70,
                     71,
                     43,
                     76,
                     75,
                     {.colunaTitulo = 12,
                      .cabecalho = 76,
                      .ultima = 82,
                      .reinicio = 77,
                      .codigo = 12,
                      .preco = 21,
                      .passo = 24,
                      .quebra = 76},
                     82};

std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

Bloco Cabecalho(const Membro& m) {
  Bloco b = {
      Calc(m.linhaNumero, m.colunaNumero, Numero).Em(TTipoFonte::expandido),
      Txt(m.natureza, 12, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
      Calc(m.natureza, 58, NaturezaComPonto),
      Txt(m.nome, 12, "NOME_CLIENTE"),
      Calc(m.nome, 110, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(m.nome, 149, "DATA_EMISSAO"),
      Txt(m.endereco, 12, "ENDERECO_CLIENTE"),
      Txt(m.endereco, 86, "BAIRRO_CLIENTE"),
      Txt(m.endereco, 120, "CEP_CLIENTE"),
      Txt(m.saida, 149, "DATA_SAIDA"),
      Txt(m.cidade, 12, "CIDADE_CLIENTE"),
      Txt(m.cidade, 66, "FONE_CLIENTE"),
      Txt(m.cidade, 97, "UF_CLIENTE"),
      Calc(m.cidade, 104, InscricaoCliente),
  };
  if (m.marca) b.push_back(Lit(6, 108, "XX"));
  return b;
}

Bloco Totais(const Membro& m) {
  return {
      Num(m.totais1, 23, "BASE_ICMS", kDinheiro),
      Num(m.totais1, 52, "IMPOSTO_ICMS", kDinheiro),
      Lit(m.totais1, 83, "0,00"),
      Lit(m.totais1, 111, "0,00"),
      Num(m.totais1, 141, "TOTAL_PRODUTOS", kDinheiro),
      Calc(m.totais2, 23,
           [](const Registro& r) {
             if (r.Numero("IMPRIME_FRETE_NOTA") != 0 || r.Numero("TIPO_FRETE_DESTINO") == 1)
               return FormatFloat(kDinheiro, r.Numero("FRETE"));
             return std::string("0,00");
           }),
      Lit(m.totais2, 52, "0,00"),
      Num(m.totais2, 83, "DESPESAS_ACESSORIAS", kDinheiro),
      Num(m.totais2, 111, "VALOR_TOTAL_IPI", kDinheiro),
      Num(m.totais2, 141, "VALOR_TOTAL", kDinheiro),
      Txt(m.transportadora, 12, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(m.transportadora, m.colunaTipoFrete, "TIPO_FRETE"),
      Txt(m.transportadora, m.colunaPlaca, "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(m.transportadora, 133, "CGC_TRANSPORTADORA"),
      Txt(m.transportadora2, 12, "ENDERECO_TRANSPORTADORA"),
      Txt(m.transportadora2, 87, "CIDADE_TRANSPORTADORA"),
      Txt(m.transportadora2, 127, "UF_TRANSPORTADORA"),
      Txt(m.transportadora2, 133, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(m.volumes, 15, "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
        return r.Numero("QUANTIDADE_VOLUMES") != 0;
      }),
      Txt(m.volumes, 28, "ESPECIE_VOLUMES"),
      Txt(m.volumes, 59, "MARCA"),
      Num(m.volumes, 120, "PESO_BRUTO", "###.00"),
      Num(m.volumes, 141, "PESO_LIQUIDO", "###.00"),
      Calc(m.linhaPedido, m.colunaPedido,
           [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
  };
}

const Bloco kProduto = {
    Num(0, 11, "CODIGO_PRODUTO", "#######").Alinha(7),
    Txt(0, 20, "DESCRICAO").Corta(45),
    Num(0, 79, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
      return r.Numero("QUANTIDADE") != 0;
    }),
    Txt(0, 91, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 99, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 109, "PESO_LIQUIDO", "#####.00").Alinha(7),
    Num(0, 124, "VALOR_UNITARIO", kDinheiro).Alinha(10),
    Num(0, 145, "TOTAL_ITEM", kDinheiro).Alinha(10),
    Num(0, 157, "ALIQUOTA_ICMS", "#0.0").Se([](const Registro& r) {
      return r.Numero("SUFRAMA_NOTA") == 0;
    }),
};

const Bloco kTexto = {
    Txt(0, 20, "DESCRICAO").Corta(40).Se([](const Registro& r) {
      return r.Texto("DESCRICAO") != ".";
    }),
    Num(0, 145, "TOTAL_ITEM", kDinheiro).Alinha(10).Se([](const Registro& r) {
      return r.Numero("TOTAL_ITEM") > 0;
    }),
};

const Bloco kResumo = {
    Txt(0, 98, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
    Num(0, 104, "BASE_CALCULO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Txt(0, 117, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
    Num(0, 135, "IMPOSTO_DEBITADO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 152, "ALIQUOTA", "##0.00"),
};

// The first four installments, the number, due date and value of each in its column.
void Parcelas(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Membro& m,
              const Variant& seq) {
  constexpr int kColunas[] = {59, 85, 113, 139};
  const auto titulos = Executa(conn, form, Comando::Fatura, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  for (size_t k = 0; k < titulos.size() && k < 4; ++k) {
    const Registro& t = titulos[k];
    const int c = kColunas[k];
    rd.Imp(m.parcelas, c, CompletaEsquerda(t.Texto("NUMERO_TITULO"), 20));
    rd.Imp(m.parcelas + m.vencimento, c, CompletaEsquerda(t.Texto("DATA_VENCIMENTO"), 20));
    rd.Imp(m.parcelas + m.valor, c,
           CompletaEsquerda(FormatFloat(kDinheiro, t.Numero("VALOR")), 20));
  }
}

// The item rows and the tax remarks in the 20 lines of the body; more refuse the invoice. The
// rows and the freight type of the last one.
std::vector<Registro> Corpo20(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                              const Membro& m, const Registro& nota, Variant& tipoFrete) {
  const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
  Corpo corpo{rd, m.linhaAntes, 0};
  auto itens = Executa(conn, form, Comando::ItemNotaFrig, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
  for (Registro& i : itens) {
    corpo.Avanca();
    tipoFrete = i.Valor("TIPO_FRETE");
    if (!i.Nulo("CODIGO_PRODUTO")) {
      i.Define("SUFRAMA_NOTA", nota.Valor("SUFRAMA_NOTA"));
      Imprime(rd, kProduto, i, corpo.linha);
    } else if (i.Nulo("OBSERVACAO_CORPO")) {
      Imprime(rd, kTexto, i, corpo.linha);
    } else {
      corpo.TextoPorLinha(i.Texto("OBSERVACAO_CORPO"), 20);
      if (i.Numero("DESCONTO_SUFRAMA") != 0)
        rd.Imp(corpo.linha, 145,
               AlinhaDireita(FormatFloat(kDinheiro, i.Numero("DESCONTO_SUFRAMA")), 10));
    }
  }
  ++corpo.linha;
  const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
  for (const Registro& o :
       Executa(conn, form, marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC,
               {{"SEQUENCIAL_NOTA_SAIDA", seq}}))
    corpo.TextoEmPartes(o.Texto("OBSERVACAO"), 133, 20);
  if (corpo.contagem > 20) throw LimiteExcedido{};
  return itens;
}

void Compoe(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Membro& m,
            Registro& nota, double numero) {
  const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
  nota.Define("NUMERO_FORMULARIO", Variant(numero));
  nota.Define("SUFRAMA_NOTA", Variant(static_cast<int64_t>(Suframa(nota))));
  Imprime(rd, Cabecalho(m), nota);
  Executa(conn, form, Comando::AtualizaTitulo,
          {{"NOTA", Variant(static_cast<int64_t>(numero))},
           {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")},
           {"SEQUENCIAL_NOTA_SAIDA", seq}});
  Parcelas(conn, form, rd, m, seq);
  Variant tipoFrete;
  const auto itens = Corpo20(conn, form, rd, m, nota, tipoFrete);

  const auto parametros =
      Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
  nota.Define("IMPRIME_FRETE_NOTA",
              parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
  const auto frete = Executa(conn, form, Comando::Frete,
                             {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
  nota.Define("TIPO_FRETE_DESTINO", frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
  Imprime(rd, Totais(m), nota);

  if (nota.Numero("SUFRAMA_NOTA") != 0) {
    rd.Imp(m.suframa, 12, "CADASTRO SUFRAMA Nº " + nota.Texto("SUFRAMA"));
  } else if (!nota.Texto("UF_CLIENTE").empty()) {
    if (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0) {
      int linha = m.resumo;
      for (const Registro& t :
           Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}})) {
        rd.Imp(m.resumo, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
        Imprime(rd, kResumo, t, ++linha);
      }
    }
    Pauta(conn, form, rd, m.pauta, itens);
  }
  const auto classificacoes = ClassificacoesDaNota(conn, seq);
  constexpr int kColunas[] = {97, 113, 129, 145};
  for (size_t k = 0; k < classificacoes.size() && k < 8; ++k)
    rd.Imp(m.classificacao + static_cast<int>(k / 4), kColunas[k % 4],
           classificacoes[k].Texto("CODIGO_CLASSIFICACAO") + "-" +
               classificacoes[k].Texto("CLASSIFICACAO_FISCAL"));
}

void Imprime(db::Connection& conn, TF_Nota_Faturada& form, const Membro& m) {
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, {100, 165, print::TLinha::Oito, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form))
    NotaModelo(conn, form, rd, nota,
               [&](double numero) { Compoe(conn, form, rd, m, nota, numero); });
}

}  // namespace

void ImprimeNotaSaidaOlmadi(db::Connection& conn, TF_Nota_Faturada& form) {
  Imprime(conn, form, kOlmadi);
}

void ImprimeNotaSaidaPessel(db::Connection& conn, TF_Nota_Faturada& form) {
  Imprime(conn, form, kPessel);
}

}  // namespace kapro::prints::saida
