// Tirolha: one form page per invoice, a fixed body of 13 lines, the installments side by side.
#include "core/format.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

// Shared mask for the money amounts of this form, from the item rows to the installments, so a
// change here alters the printed width of them together.
const char* const kDinheiro = "###,###,##0.00";

Campo Dinheiro(int linha, int coluna, const char* coluna_dados) {
  return Num(linha, coluna, coluna_dados, kDinheiro);
}

}  // namespace

const Geometria TirolhaPagina{66, 160, print::TLinha::Seis, print::TSize::S20cpp};

// Lines and columns are absolute positions on the page. NUMERO_FORMULARIO is put on the invoice
// record just before this block is printed, so a new box that needs a computed column must have it
// defined ahead of that call too.
const Bloco TirolhaCabecalho = {
    Lit(4, 96, "XX"),
    Num(4, 128, "NUMERO_FORMULARIO", "000000").Em(TTipoFonte::expandido),
    Txt(9, 1, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
    Calc(9, 52, NaturezaComPonto),
    Txt(12, 1, "NOME_CLIENTE"),
    Calc(12, 96, [](const Registro& r) { return DocumentoCliente(r); }),
    Txt(12, 138, "DATA_EMISSAO"),
    Txt(14, 1, "ENDERECO_CLIENTE"),
    Txt(14, 83, "BAIRRO_CLIENTE"),
    Txt(14, 111, "CEP_CLIENTE"),
    Txt(14, 138, "DATA_SAIDA"),
    Txt(16, 1, "CIDADE_CLIENTE"),
    Txt(16, 68, "FONE_CLIENTE"),
    Txt(16, 90, "UF_CLIENTE"),
    Calc(16, 96, InscricaoCliente),
};

const Bloco TirolhaProduto = {
    Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5),
    Txt(0, 9, "DESCRICAO").Corta(40),
    Txt(0, 76, "CODIGO_CLASSIFICACAO").Corta(5),
    Txt(0, 84, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 93, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 97, "PESO_LIQUIDO", "#####.00").Alinha(7),
    Num(0, 108, "VALOR_UNITARIO", kDinheiro).Alinha(10),
    Num(0, 127, "TOTAL_ITEM", kDinheiro).Alinha(10),
    Num(0, 145, "ALIQUOTA_ICMS", "#0.0").Se([](const Registro& r) {
      // The ICMS rate is left blank unless SUFRAMA_NOTA reads as zero. ImprimeNotaSaidaTirolha
      // defines that value on the invoice before it calls CorpoFixo, and the order has to stay
      // that way.
      return r.Numero("SUFRAMA_NOTA") == 0;
    }),
};

const Bloco TirolhaTotais = {
    Dinheiro(41, 19, "BASE_ICMS"),
    Dinheiro(41, 50, "IMPOSTO_ICMS"),
    Lit(41, 85, "0,00"),
    Lit(41, 115, "0,00"),
    Dinheiro(41, 140, "TOTAL_PRODUTOS"),
    Calc(43, 19,
         [](const Registro& r) {
           // Freight shows when the company flag is nonzero or the freight type is 1. With the
           // flag at 0, a freight of 150 prints under type 1 but becomes "0,00" under type 2. The
           // explicit std::string gives both returns of the lambda one type.
           if (r.Numero("IMPRIME_FRETE_NOTA") == 0 && r.Numero("TIPO_FRETE_DESTINO") != 1)
             return std::string("0,00");
           return FormatFloat(kDinheiro, r.Numero("FRETE"));
         }),
    Lit(43, 50, "0,00"),
    Dinheiro(43, 85, "DESPESAS_ACESSORIAS"),
    Dinheiro(43, 115, "VALOR_TOTAL_IPI"),
    Dinheiro(43, 140, "VALOR_TOTAL"),
    Txt(46, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(46, 73, "TIPO_FRETE"),
    Txt(46, 79, "PLACA_VEICULO").Em(TTipoFonte::comp12),
    Txt(46, 105, "CGC_TRANSPORTADORA"),
    Txt(48, 2, "ENDERECO_TRANSPORTADORA"),
    Txt(48, 70, "CIDADE_TRANSPORTADORA"),
    Txt(48, 97, "UF_TRANSPORTADORA"),
    Txt(48, 105, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(50, 11, "QUANTIDADE_VOLUMES").Se([](const Registro& r) {
      // A zero quantity leaves the box empty instead of printing a 0.
      return r.Numero("QUANTIDADE_VOLUMES") != 0;
    }),
    Txt(50, 20, "ESPECIE_VOLUMES"),
    Txt(50, 51, "MARCA"),
    Num(50, 105, "PESO_BRUTO", "###.00"),
    Num(50, 138, "PESO_LIQUIDO", "###.00"),
    Calc(51, 23, [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
};

namespace {

// Items from line 22, 13 body lines.
const FormaCorpo kCorpo{.linhaAntes = 21,
                        .produto = &TirolhaProduto,
                        .colunaTexto = 9,
                        .corteTexto = 40,
                        .colunaValor = 135,
                        .colunaObservacao = 11,
                        .pedaco = 143,
                        .limite = 13};

// Installments from line 18: number, due date and value, side by side, 10 columns apart; a
// piece that would pass column 146 starts the next line.
void Parcelas(print::TRDprint& rd, const std::vector<Registro>& titulos) {
  int linha = 18;
  int cursor = 1;
  for (const Registro& t : titulos) {
    const std::string parte = t.Texto("NUMERO_TITULO") + "  " + t.Texto("DATA_VENCIMENTO") + "  " +
                              FormatFloat(kDinheiro, t.Numero("VALOR"));
    const int tamanho = Comprimento(parte);
    if (tamanho + cursor > 146) {
      ++linha;
      cursor = 1;
    }
    rd.Imp(linha, cursor, parte);
    // The cursor moves by the same length that was tested above, plus the gap of 10, so pieces of
    // different lengths never overlap.
    cursor += tamanho + 10;
  }
}

}  // namespace

// Printing follows the data: the callback puts computed columns on the invoice record, then prints
// the block that reads them. Header, installments and body come before the totals, which depend on
// the freight type the body returns.
void ImprimeNotaSaidaTirolha(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(0);
  AplicaGeometria(rd, TirolhaPagina);
  rd.UsaGerenciadorImpr = true;
  // The record is taken by non-const reference because the callback adds columns to it for the
  // blocks to read.
  for (Registro& nota : NotasDaChave(conn, form)) {
    NotaModelo(conn, form, rd, nota, [&](double numero) {
      nota.Define("NUMERO_FORMULARIO", Variant(numero));
      Imprime(rd, TirolhaCabecalho, nota);
      nota.Define("SUFRAMA_NOTA", Variant(static_cast<int64_t>(Suframa(nota))));
      Parcelas(rd, Executa(conn, form, Comando::Fatura,
                           {{"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}}));
      // CorpoFixo prints the items and hands back the freight type that the freight query below
      // takes as a parameter, so it cannot move after that query.
      const Variant tipoFrete = CorpoFixo(conn, form, rd, nota, kCorpo);

      const auto parametros =
          Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
      // With no parameter row the column is still defined, as null, so the totals block finds it
      // on the record; the freight type below is treated the same way.
      nota.Define("IMPRIME_FRETE_NOTA",
                  parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
      const auto frete = Executa(conn, form, Comando::Frete,
                                 {{"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")},
                                  {"TIPO_FRETE", tipoFrete}});
      nota.Define("TIPO_FRETE_DESTINO",
                  frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
      Imprime(rd, TirolhaTotais, nota);
    });
  }
}

}  // namespace kapro::prints::saida
