// Olmadi, Pessel and Ombrel: one page of 100 lines per invoice on the model layouts' numbering,
// the installments with the renumbered titles, a fixed body of 20 lines, the totals, the SUFRAMA
// registration or the ICMS summary beside the fiscal price list, the classifications. Pessel is
// Olmadi with other lines and without the mark; Ombrel prints the invoice's substitution tax,
// the load list's driver in the carrier's place, and no ICMS summary or classifications.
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

// The totals, carrier and volume lines of the Olmadi and Pessel forms.
struct PosTotais {
  int totais1, totais2;
  int transportadora, colunaTipoFrete, colunaPlaca, transportadora2, volumes;
  int linhaPedido, colunaPedido;
};

// The lines (and the few columns) where the forms differ.
struct Membro {
  bool marca;
  int linhaNumero, colunaNumero;
  int natureza, nome, endereco, saida, cidade;
  int parcelas, vencimento, valor;  // the installments' line; the due date and value below it
  int linhaAntes;
  const Bloco* produto;
  Bloco totais;
  bool motorista;  // the load list's driver in the carrier's place
  int suframa;
  int resumo;  // the ICMS summary's title line (0: none)
  FormaPauta pauta;
  int classificacao;  // 0: none
};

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

// The freight, as "0,00" unless the company prints it or the destination's freight is CIF.
std::string Frete(const Registro& r) {
  if (r.Numero("IMPRIME_FRETE_NOTA") != 0 || r.Numero("TIPO_FRETE_DESTINO") == 1)
    return FormatFloat(kDinheiro, r.Numero("FRETE"));
  return "0,00";
}

Bloco Totais(const PosTotais& m) {
  return {
      Num(m.totais1, 23, "BASE_ICMS", kDinheiro),
      Num(m.totais1, 52, "IMPOSTO_ICMS", kDinheiro),
      Lit(m.totais1, 83, "0,00"),
      Lit(m.totais1, 111, "0,00"),
      Num(m.totais1, 141, "TOTAL_PRODUTOS", kDinheiro),
      Calc(m.totais2, 23, Frete),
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

// Ombrel's item columns.
const Bloco kProdutoOmbrel = {
    Num(0, 10, "CODIGO_PRODUTO", "#######").Alinha(7),
    Txt(0, 20, "DESCRICAO").Corta(45),
    Num(0, 79, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
      return r.Numero("QUANTIDADE") != 0;
    }),
    Txt(0, 91, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 98, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 109, "PESO_LIQUIDO", "#####.00").Alinha(7),
    Num(0, 115, "VALOR_UNITARIO", kDinheiro).Alinha(10),
    Num(0, 143, "TOTAL_ITEM", kDinheiro).Alinha(10),
    Num(0, 156, "ALIQUOTA_ICMS", "#0.0").Se([](const Registro& r) {
      return r.Numero("SUFRAMA_NOTA") == 0;
    }),
};

// Ombrel's totals with the invoice's own substitution tax, the load list's driver in the
// carrier's place, the volumes and the order.
const Bloco kTotaisOmbrel = {
    Num(60, 23, "BASE_ICMS", kDinheiro),
    Num(60, 52, "IMPOSTO_ICMS", kDinheiro),
    Num(60, 83, "BASE_ICMS_SUBSTITUICAO", kDinheiro),
    Num(60, 111, "IMPOSTO_ICMS_SUBSTITUICAO", kDinheiro),
    Num(60, 141, "TOTAL_PRODUTOS", kDinheiro),
    Calc(63, 23, Frete),
    Lit(63, 52, "0,00"),
    Num(63, 83, "DESPESAS_ACESSORIAS", kDinheiro),
    Num(63, 111, "VALOR_TOTAL_IPI", kDinheiro),
    Num(63, 141, "VALOR_TOTAL", kDinheiro),
    Txt(67, 12, "NOME_MOTORISTA"),
    Txt(67, 133, "DOCUMENTO_MOTORISTA"),
    Txt(67, 99, "TIPO_FRETE"),
    Txt(67, 104, "PLACA_VEICULO").Em(TTipoFonte::comp12),
    Txt(72, 15, "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
      return r.Numero("QUANTIDADE_VOLUMES") != 0;
    }),
    Txt(72, 45, "ESPECIE_VOLUMES"),
    Num(72, 125, "PESO_BRUTO", "###.00"),
    Num(72, 145, "PESO_LIQUIDO", "###.00"),
    Calc(76, 10, [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
};

const FormaPauta kPauta{.colunaTitulo = 12,
                        .cabecalho = 79,
                        .ultima = 85,
                        .reinicio = 80,
                        .codigo = 12,
                        .preco = 21,
                        .passo = 24,
                        .quebra = 78};

const Membro kOlmadi{
    .marca = true,
    .linhaNumero = 4,
    .colunaNumero = 106,
    .natureza = 14,
    .nome = 18,
    .endereco = 21,
    .saida = 20,
    .cidade = 23,
    .parcelas = 26,
    .vencimento = 2,
    .valor = 3,
    .linhaAntes = 34,
    .produto = &kProduto,
    .totais = Totais({61, 64, 68, 99, 104, 71, 73, 75, 23}),
    .motorista = false,
    .suframa = 79,
    .resumo = 78,
    .pauta = kPauta,
    .classificacao = 85,
};
const Membro kPessel{
    .marca = false,
    .linhaNumero = 1,
    .colunaNumero = 127,
    .natureza = 11,
    .nome = 15,
    .endereco = 18,
    .saida = 18,
    .cidade = 20,
    .parcelas = 23,
    .vencimento = 1,
    .valor = 3,
    .linhaAntes = 31,
    .produto = &kProduto,
    .totais = Totais({58, 61, 65, 102, 107, 67, 70, 71, 43}),
    .motorista = false,
    .suframa = 76,
    .resumo = 75,
    .pauta = {.colunaTitulo = 12,
              .cabecalho = 76,
              .ultima = 82,
              .reinicio = 77,
              .codigo = 12,
              .preco = 21,
              .passo = 24,
              .quebra = 76},
    .classificacao = 82,
};
const Membro kOmbrel{
    .marca = false,
    .linhaNumero = 7,
    .colunaNumero = 106,
    .natureza = 13,
    .nome = 17,
    .endereco = 19,
    .saida = 19,
    .cidade = 22,
    .parcelas = 25,
    .vencimento = 2,
    .valor = 3,
    .linhaAntes = 33,
    .produto = &kProdutoOmbrel,
    .totais = kTotaisOmbrel,
    .motorista = true,
    .suframa = 76,
    .resumo = 0,
    .pauta = kPauta,
    .classificacao = 0,
};

// The load list's driver: the employee's name and the tax number of the entity.
const char* const kSqlMotorista = R"(SELECT /*PRG#8163*/ F.NOME AS NOME_MOTORISTA, E.TIPO_ENTIDADE,
  E.CPF_CNPJ
FROM KAPRO_VEN.ROMANEIO R
JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

void Motorista(db::Connection& conn, Registro& nota) {
  const auto motorista =
      Executa(conn, kSqlMotorista, {{"SEQUENCIAL_ROMANEIO", nota.Valor("SEQUENCIAL_ROMANEIO")}});
  if (motorista.empty()) return;
  Registro documento;
  documento.Define("TIPO_PESSOA", motorista[0].Valor("TIPO_ENTIDADE"));
  documento.Define("CGC_CLIENTE", motorista[0].Valor("CPF_CNPJ"));
  nota.Define("NOME_MOTORISTA", motorista[0].Valor("NOME_MOTORISTA"));
  nota.Define("DOCUMENTO_MOTORISTA", Variant(DocumentoCliente(documento, false)));
}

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
      Imprime(rd, *m.produto, i, corpo.linha);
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
  if (m.motorista) Motorista(conn, nota);
  Imprime(rd, m.totais, nota);

  if (nota.Numero("SUFRAMA_NOTA") != 0) {
    rd.Imp(m.suframa, 12, "CADASTRO SUFRAMA Nº " + nota.Texto("SUFRAMA"));
  } else if (!nota.Texto("UF_CLIENTE").empty()) {
    if (m.resumo > 0 && (parametros.empty() || parametros[0].Numero("PERCENTUAL_BASE") == 0)) {
      int linha = m.resumo;
      for (const Registro& t :
           Executa(conn, form, Comando::Resumo, {{"SEQUENCIAL_NOTA_SAIDA", seq}})) {
        rd.Imp(m.resumo, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
        Imprime(rd, kResumo, t, ++linha);
      }
    }
    Pauta(conn, form, rd, m.pauta, itens);
  }
  if (m.classificacao == 0) return;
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

void ImprimeNotaSaidaOmbrel(db::Connection& conn, TF_Nota_Faturada& form) {
  Imprime(conn, form, kOmbrel);
}

}  // namespace kapro::prints::saida
