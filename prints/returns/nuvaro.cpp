// Nuvaro: 17 item rows a page with the break tested before a row, items sold by weight with
// their quantity beside the description, the carrier's registration masked by its kind, and a
// foot line with the customer, the total and the number on every page.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;
using namespace blocos;

// The match is exact and case-sensitive, so "Kg" counts as a unit sold by quantity. Three fields
// of the item row hang on it: the text added to the description, the quantity column and the
// second weight column.
bool Quilo(const Registro& r) {
  return r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG";
}

// "J" masks a CNPJ, "F" a CPF; a stored "." or any other kind prints as stored, and so does a
// number without digits, which no mask can read.
std::string CgcTransportadora(const Registro& r) {
  std::string cgc = r.Texto("CGC_TRANSPORTADORA");
  const std::string tipo = r.Texto("TIPO_PESSOA_TRANSP");
  if (cgc == "." || SoNumeros(cgc).empty()) return cgc;
  if (tipo == "J") return FormataCNPJ(cgc);
  if (tipo == "F") return FormataCPF(cgc);
  return cgc;
}

// One printed line of the observation: 152 characters from `inicio`, counted from 1. Line breaks
// go before the cut, so the three calls below split the same joined text into 1 to 152, 153 to 304
// and 305 to 456; what follows is not printed.
Campo Observacao(int linha, int inicio) {
  return Calc(linha, 1, [inicio](const Registro& r) {
    return Trecho(RemoveQuebraLinha(r.Texto("OBSERVACAO")), inicio, 152);
  });
}

// Must stay defined above the layout constant at the end: objects in one source file are
// initialised in order, and CriaNuvaro copies this block. The cut to 60 counts the nine characters
// of the label, leaving 51 for the name; from column 40 it ends at 99, before the total at 105.
const Bloco kRodape = {
    Calc(63, 40,
         [](const Registro& r) {
           return Primeiros("Cliente: " + r.Texto("RAZAO_SOCIAL_CLIENTE"), 60);
         }),
    Calc(63, 105,
         [](const Registro& r) {
           return "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL"));
         }),
    Numero(63, 144),
};

LayoutDevolucao CriaNuvaro() {
  LayoutDevolucao l;
  l.nome = "Nuvaro";
  l.pagina = {66, 96, print::TLinha::Seis, print::TSize::S20cpp};
  l.antes = Antes::DialogoImpressao;
  l.itens.observacoesCorpo = false;
  // The issue date sits at column 146 on a first sheet and 148 on a continuation. The two
  // conditions are opposites, so exactly one prints, and `emissao` gets no position in the heading
  // because these fields take its place.
  l.cabecalho =
      Bloco{Lit(3, 119, "XX"), Numero(3, 144),
            Txt(11, 146, "DATA_EMISSAO").Se([](const Registro& r) { return !Continuacao(r); }),
            Txt(11, 148, "DATA_EMISSAO").Se(Continuacao)} +
      Cabecalho({.natureza = {8, 1},
                 .codigo = {8, 56},
                 .razao = {11, 1},
                 .documento = {11, 104},
                 .emissao = {},
                 .endereco = {13, 1},
                 .bairro = {13, 80},
                 .cep = {13, 124},
                 .entrada = {13, 146},
                 .cidade = {15, 1},
                 .fone = {15, 66},
                 .uf = {15, 97},
                 .inscricao = {15, 106},
                 .hora = {}},
                TTipoFonte::comp17);
  l.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
      Calc(0, 14,
           [](const Registro& r) {
             std::string texto = Primeiros(r.Texto("DESCRICAO_PRODUTO"), 40);
             if (Quilo(r)) texto += " - " + FormatFloat("00#.###", r.Numero("QUANTIDADE"));
             return texto;
           }),
      Num(0, 55, "PESO", "#,###,###.000").Alinha(12),
      Txt(0, 77, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 85, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 94, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
        // Blank for goods sold by KG, whose quantity already follows the description, and for a
        // zero quantity. The KG weight field after it covers some of the same columns, so the two
        // conditions must stay exclusive.
        return !Quilo(r) && r.Numero("QUANTIDADE") != 0;
      }),
      Num(0, 91, "PESO", "#,###,###.000").Alinha(12).Se(Quilo),
      Num(0, 106, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
      Num(0, 126, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10),
      Num(0, 140, "ALIQUOTA_ICMS", "#0.0"),
  };
  l.desconto = {Descricao(14), ValorDesconto(126)};

  l.area.linhaInicial = 18;
  auto& c = l.area.continuacao;
  c.quebra = Quebra::AntesDaLinha;
  c.primeira = 17;
  c.seguintes = 16;
  c.linhaReinicio = 18;
  c.aTransportar = Transporte(28, kATransportar, "##,###,##0.00");
  c.deTransporte = Transporte(10, kDeTransporte, "###,##0.00");
  c.folhaContinua = Bloco{Lit(39, 12, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32")} +
                    Repete(42, {12, 44, 80, 110, 138}, "******") +
                    Repete(44, {12, 44, 80, 110, 138}, "******") +
                    Bloco{Lit(47, 2, std::string(16, '*')),
                          Lit(47, 94, "**"),
                          Lit(47, 102, "********"),
                          Lit(47, 128, "********"),
                          Lit(49, 2, std::string(16, '*')),
                          Lit(49, 82, std::string(16, '*')),
                          Lit(49, 120, "***"),
                          Lit(49, 128, "*********"),
                          Lit(51, 5, "***"),
                          Lit(51, 20, "*****"),
                          Lit(51, 116, "*******"),
                          Lit(51, 142, "*******"),
                          FolhaContinua(59, 2)} +
                    kRodape;

  // `cgc`, `bruto` and `liquido` have no position in Totais because the block after it prints
  // them: the registration through CgcTransportadora and the weights with two decimals. Giving
  // them a position as well would print them twice.
  l.fechamento = Bloco{Observacao(37, 1), Observacao(38, 153), Observacao(39, 305)} +
                 Totais({.base = {42, 12},
                         .imposto = {42, 44},
                         .baseSubstituicao = {42, 80},
                         .impostoSubstituicao = {42, 110},
                         .produtos = {42, 138},
                         .frete = {44, 12},
                         .seguro = {44, 44},
                         .despesas = {44, 80},
                         .ipi = {44, 110},
                         .total = {44, 138},
                         .transportadora = {47, 1},
                         .tipoFrete = {47, 94},
                         .placa = {47, 102},
                         .cgc = {},
                         .endereco = {49, 1},
                         .cidade = {49, 82},
                         .uf = {49, 120},
                         .inscricao = {49, 128},
                         .volumes = {51, 5},
                         .especie = {51, 20},
                         .bruto = {},
                         .liquido = {}},
                        false) +
                 Bloco{Calc(47, 128, CgcTransportadora), Num(51, 116, "PESO_BRUTO", "###.00"),
                       Num(51, 142, "PESO_LIQUIDO", "###.00"), FolhaFinal(59, 2)} +
                 kRodape;
  l.referencias = {54, 23, 4};
  return l;
}

}  // namespace

const LayoutDevolucao Nuvaro = CriaNuvaro();

void ImprimeNotaDevolucaoNuvaro(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  ImprimeDevolucoes(Nuvaro, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
