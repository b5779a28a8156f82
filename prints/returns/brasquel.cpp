// Brasquel: no dialog, 18 lines of items a page with the ICMS group's observation under its
// item, the number of the entry invoice while the form count is controlled, and only the
// return's state written.
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using namespace campos;

// Fills in a complete description of the form, which the shared return-printing routine later
// interprets; nothing is printed or queried while it is being built.
LayoutDevolucao CriaBrasquel() {
  LayoutDevolucao l;
  l.nome = "Brasquel";
  l.pagina = {66, 140, print::TLinha::Seis, print::TSize::S12cpp};
  l.porNotaEntrada = true;
  // Overwrites the recipient's name and CGC on the record with the values from the CADASTRO
  // columns. The header can then keep reading RAZAO_SOCIAL_CLIENTE, and a field that needs the
  // invoice's original name would have to save it before this runs.
  l.ajusta = [](db::Connection&, Registro& r) {
    r.Define("RAZAO_SOCIAL_CLIENTE", r.Valor("RAZAO_SOCIAL_CADASTRO"));
    r.Define("CGC_CLIENTE", r.Valor("CGC_CADASTRO"));
  };
  // Options left out of the braces keep their defaults. Designated initializers must follow the
  // order in which the members are declared, so a new one cannot be inserted just anywhere.
  l.itens = {.descontos = false,
             .observacoesCorpo = false,
             .ordem = Ordem::CodigoItem,
             .totalPorQuantidade = true};
  l.observacaoItem = {15, 80};
  l.numeracao = Numeracao::NotaEntradaConfigurada;
  l.marca = Marca::SomenteSituacao;
  // Two boxes change source between pages. The postcode box at 12, 104 and the time box at 14, 126
  // each have one field for the first page and one for continuations, placed on the same spot. The
  // conditions must stay exclusive, or both texts would print over each other.
  l.cabecalho = {
      Lit(2, 109, "X"),
      NumeroDigitos(3, 124),
      Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(25),
      Txt(7, 47, "CODIGO_NATUREZA_OPERACAO"),
      Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
      Documento(10, 90),
      Txt(10, 125, "DATA_EMISSAO"),
      Txt(12, 2, "ENDERECO_CLIENTE"),
      Txt(12, 65, "BAIRRO_CLIENTE"),
      Txt(12, 104, "CEP_CLIENTE").Se(PrimeiraPagina),
      CepContinuacao(12, 104),
      Txt(12, 125, "DATA_ENTRADA").Corta(10),
      Txt(14, 2, "CIDADE_CLIENTE"),
      Txt(14, 84, "UF_CLIENTE"),
      Txt(14, 90, "INSCRICAO_ESTADUAL_CLIENTE"),
      Txt(14, 126, "HORA_ENTRADA").Se(PrimeiraPagina),
      Calc(14, 126, [](const Registro& r) { return Trecho(r.Texto("DATA_ENTRADA"), 11, 8); })
          .Se(Continuacao),
  };
  // Written out here instead of using the shared product row: the description runs to 50
  // characters and the numbers are padded on the left to their own widths.
  l.produto = {
      Txt(0, 1, "CODIGO_PRODUTO").Alinha(8, Ajuste::CompletaEsquerda),
      Txt(0, 10, "DESCRICAO_PRODUTO").Corta(50),
      Txt(0, 62, "CLASSIFICACAO_FISCAL"),
      Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 74, "CODIGO_UNIDADE_MEDIDA"),
      Num(0, 84, "QUANTIDADE", "##0.000#").Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, 95, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, 115, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(11, Ajuste::CompletaEsquerda),
      AliquotaPercentual(132, 5, "###%"),
  };
  l.area.linhaInicial = 20;
  // The reference matters: a copy would take the assignments below and leave the layout's own
  // continuation settings unchanged.
  auto& c = l.area.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  // The first page and the following ones have separate limits, 18 and 17, so a change in the item
  // area usually means adjusting both.
  c.primeira = 18;
  c.seguintes = 17;
  c.linhaReinicio = 20;
  c.deTransporte = Transporte(10, kDeTransporte, "###,###,##0.00");
  c.aTransportar = Transporte(28, kATransportar, "##,###,##0.00");
  c.folhaContinua = Repete(42, {14, 40, 63, 93, 123}, "******") +
                    Repete(44, {14, 40, 63, 93, 123}, "******") +
                    Bloco{Lit(47, 6, std::string(16, '*')),
                          Lit(47, 82, "***"),
                          Lit(47, 87, "********"),
                          Lit(47, 102, "***"),
                          Lit(47, 114, "********"),
                          Lit(49, 6, std::string(16, '*')),
                          Lit(49, 65, std::string(16, '*')),
                          Lit(49, 102, "***"),
                          Lit(49, 114, "*********"),
                          Lit(51, 6, "***"),
                          Lit(51, 28, "*****"),
                          Lit(51, 103, "*******"),
                          Lit(51, 127, "*******"),
                          NumeroDigitos(63, 124)};
  // The observation is split over three lines of 80 characters, starting at 1, 81 and 161, so
  // these fields cover the first 240. If the width changes, the starting points have to change
  // with it, or text is repeated or skipped.
  l.fechamento = {
      TrechoObservacao(36, 30, 1, 80),
      TrechoObservacao(37, 30, 81, 80),
      TrechoObservacao(38, 30, 161, 80),
      DinheiroLargura(42, 10, "BASE_ICMS", 15),
      DinheiroLargura(42, 35, "IMPOSTO_ICMS", 15),
      Lit(42, 72, "0,00"),
      Lit(42, 99, "0,00"),
      DinheiroLargura(42, 114, "TOTAL_PRODUTOS", 21),
      DinheiroLargura(44, 10, "FRETE", 15),
      Lit(44, 72, "0,00"),
      DinheiroLargura(44, 91, "VALOR_TOTAL_IPI", 15),
      DinheiroLargura(44, 114, "VALOR_TOTAL", 21),
      Txt(47, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(47, 81, "TIPO_FRETE"),
      Txt(47, 85, "PLACA_VEICULO"),
      Txt(47, 107, "CGC_TRANSPORTADORA"),
      Txt(49, 2, "ENDERECO_TRANSPORTADORA"),
      Txt(49, 64, "CIDADE_TRANSPORTADORA"),
      Txt(49, 101, "UF_TRANSPORTADORA"),
      Txt(49, 107, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(51, 4, "VOLUMES_NOTAS"),
      Txt(51, 21, "ESPECIE_VOLUMES"),
      Peso(51, 103, "PESO_BRUTO"),
      Peso(51, 126, "PESO_LIQUIDO"),
      NumeroDigitos(62, 124),
  };
  l.referencias = {53, 23, 4};
  return l;
}

}  // namespace

// Built once during static initialization and constant afterwards, so every print run shares it
// and data about one invoice cannot be kept in it. Static initializers in other source files
// should not rely on it, as the order between files is not fixed.
const LayoutDevolucao Brasquel = CriaBrasquel();

// Entry point that only pairs this layout with the shared routine; connection, form and printer
// belong to the caller and are passed through by reference.
void ImprimeNotaDevolucaoBrasquel(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                  print::TRDprint& rd) {
  ImprimeDevolucoes(Brasquel, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
