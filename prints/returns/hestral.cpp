// Hestral's older and newer forms: the rural property of the entry invoice itself, a number
// drawn from the company's sequence for a return printed the first time, 19 item lines on the
// first page, and the issuer's tax-post code on every page.
#include "prints/layout/hestral.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using namespace campos;

// The column names are the keys that Ajusta reads from the result, so renaming or aliasing one
// here means changing its troca call.
const char* const kSqlPropriedade = R"(SELECT ENDERECO, BAIRRO, CIDADE, INSCRICAO_ESTADUAL, CEP, UF,
  CNPJ, TELEFONE
FROM KAPRO_COOP.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :PROPRIEDADE)";

// The entry invoice's property wins over the customer, value by value.
void Ajusta(db::Connection& conn, Registro& r) {
  // The registered name replaces the customer's and stays: the property query returns no name that
  // could override it.
  r.Define("RAZAO_SOCIAL_CLIENTE", r.Valor("RAZAO_SOCIAL_CADASTRO"));
  // Whatever was stored, the volumes box of the closing receives zero.
  r.Define("QUANTIDADE_VOLUMES", Variant(int64_t{0}));
  // This is the fallback and must come before the property is applied; placed later, it would
  // overwrite the property's CNPJ.
  r.Define("CGC_CLIENTE", r.Valor("CGC_CADASTRO"));
  const auto propriedades =
      Consulta(conn, kSqlPropriedade, {{"PROPRIEDADE", r.Valor("ID_PROPRIEDADE_RURAL")}});
  // Without a property, the registered name and CGC set above stand, and the address remains the
  // customer's.
  if (propriedades.empty()) return;
  const Registro& p = propriedades.front();
  auto troca = [&](const char* campo, const char* daPropriedade) {
    // A null column keeps the value already in the record: a property with a CEP but no telephone
    // changes the first and leaves the second.
    if (!p.Nulo(daPropriedade)) r.Define(campo, p.Valor(daPropriedade));
  };
  troca("ENDERECO_CLIENTE", "ENDERECO");
  troca("BAIRRO_CLIENTE", "BAIRRO");
  troca("CIDADE_CLIENTE", "CIDADE");
  // For "EX" the registration, CEP and UF are kept as they are, while address, district, city,
  // CNPJ and telephone still follow the property.
  if (r.Texto("UF_CADASTRO") != "EX") {
    troca("INSCRICAO_ESTADUAL_CLIENTE", "INSCRICAO_ESTADUAL");
    troca("CEP_CLIENTE", "CEP");
    troca("UF_CLIENTE", "UF");
  }
  troca("CGC_CLIENTE", "CNPJ");
  troca("FONE_CLIENTE", "TELEFONE");
}

// Everything but the name and the item row is common to both forms, so any change here moves both.
// The item row is taken by value and moved into the layout.
LayoutDevolucao Cria(std::string nome, Bloco produto) {
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = {68, 80, print::TLinha::Oito, print::TSize::S17cpp};
  l.porNotaEntrada = true;
  l.propriedadeDoChamador = false;
  l.ajusta = Ajusta;
  l.itens = {.descontos = false,
             .observacoesCorpo = false,
             .ordem = Ordem::Item,
             .totalPorQuantidade = true};
  l.observacaoItem = {33, 80};
  l.numeracao = Numeracao::SequenciaDevolucao;
  l.cabecalho = {
      NumeroDigitos(3, 130),
      Lit(3, 112, "X"),
      Txt(8, 24, "DESCRICAO_NATUREZA_OPERACAO").Corta(25),
      Txt(8, 50, "CODIGO_NATUREZA_OPERACAO"),
      Calc(11, 24,
           [](const Registro& r) {
             // The name read here is the one Ajusta has put in the record. Code 12 gives "12- "
             // followed by that name.
             return r.Texto("CODIGO_CLIENTE") + "- " + r.Texto("RAZAO_SOCIAL_CLIENTE");
           }),
      Txt(11, 101, "CGC_CLIENTE"),
      Txt(11, 126, "DATA_EMISSAO"),
      Txt(13, 24, "ENDERECO_CLIENTE"),
      Txt(13, 81, "BAIRRO_CLIENTE"),
      Txt(13, 109, "CEP_CLIENTE").Se(PrimeiraPagina),
      CepContinuacao(13, 109),
      Txt(13, 126, "DATA_ENTRADA").Corta(10),
      Txt(15, 24, "CIDADE_CLIENTE"),
      Txt(15, 75, "FONE_CLIENTE"),
      Txt(15, 92, "UF_CLIENTE"),
      Txt(15, 102, "INSCRICAO_ESTADUAL_CLIENTE"),
      Calc(15, 126, [](const Registro& r) { return Trecho(r.Texto("DATA_ENTRADA"), 11, 20); }),
  };
  l.produto = std::move(produto);
  l.area.linhaInicial = 18;
  // A reference, so that the settings reach the layout and not a copy.
  auto& c = l.area.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = 19;
  // One less than on the first page: 18 items and the carried line make the same 19 lines.
  c.seguintes = 18;
  c.linhaReinicio = 18;
  c.deTransporte = Transporte(32, kDeTransporte, "###,###,##0.00");
  c.aTransportar = Transporte(32, kATransportar, "##,###,##0.00");
  c.folhaContinua = Repete(41, {24, 52, 72, 94, 114}, "******") +
                    Repete(43, {24, 52, 94, 114}, "******") +
                    Bloco{Lit(46, 24, std::string(16, '*')),
                          Lit(46, 109, "***"),
                          Lit(46, 114, "********"),
                          Lit(48, 24, std::string(16, '*')),
                          Lit(48, 81, "*******"),
                          Lit(48, 114, "*********"),
                          Lit(50, 30, "***"),
                          Lit(50, 46, "*****"),
                          Lit(50, 64, "DIVERSAS"),
                          Lit(50, 102, "*******"),
                          Lit(50, 119, "*******"),
                          Lit(53, 78, kPostoFiscalHestral),
                          NumeroDigitos(64, 124)};
  // The observation is laid out in slices that start at characters 1, 81 and 161, so three lines
  // hold 240 characters. The "0,00" boxes are fixed text and read no field.
  l.fechamento = {
      TrechoObservacao(36, 33, 1, 80),
      TrechoObservacao(37, 33, 81, 80),
      TrechoObservacao(38, 33, 161, 80),
      DinheiroLargura(41, 24, "BASE_ICMS", 15),
      DinheiroLargura(41, 41, "IMPOSTO_ICMS", 15),
      Lit(41, 72, "0,00"),
      Lit(41, 94, "0,00"),
      DinheiroLargura(41, 105, "TOTAL_PRODUTOS", 21),
      DinheiroLargura(43, 24, "FRETE", 15),
      Lit(43, 52, "0,00"),
      Lit(43, 94, "0,00"),
      DinheiroLargura(43, 105, "VALOR_TOTAL", 21),
      Txt(46, 24, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(46, 91, "TIPO_FRETE"),
      Txt(46, 109, "UF_TRANSPORTADORA"),
      Txt(46, 114, "CGC_TRANSPORTADORA"),
      Txt(48, 24, "ENDERECO_TRANSPORTADORA"),
      Txt(48, 81, "CIDADE_TRANSPORTADORA"),
      Txt(50, 30, "QUANTIDADE_VOLUMES"),
      Txt(50, 46, "ESPECIE_VOLUMES"),
      Peso(50, 102, "PESO_BRUTO"),
      Peso(50, 119, "PESO_LIQUIDO"),
      Lit(53, 78, kPostoFiscalHestral),
      NumeroDigitos(64, 124),
  };
  return l;
}

// Padding on the left to 7 keeps the codes' last digits in one column: 123 takes four spaces, and
// the field ends at column 30, clear of the description at 33.
Campo Codigo() {
  return Num(0, 24, "CODIGO_PRODUTO", "######").Alinha(7, Ajuste::CompletaEsquerda);
}
Campo Descricao() {
  return Txt(0, 33, "DESCRICAO_PRODUTO").Corta(25);
}
Campo Valor(int coluna, const char* campo, int largura) {
  return Num(0, coluna, campo, "###,###,##0.00").Alinha(largura, Ajuste::CompletaEsquerda);
}
// Three decimals always show and a fourth only when it is not zero: 2.5 prints with 500 after the
// separator, 2.1234 in full.
Campo Quantidade(int coluna) {
  return Num(0, coluna, "QUANTIDADE", "##0.000#").Alinha(10, Ajuste::CompletaEsquerda);
}

}  // namespace

const LayoutDevolucao Hestral =
    Cria("Hestral", {Codigo(), Descricao(), Txt(0, 89, "CODIGO_SITUACAO_TRIBUTARIA"),
                     Quantidade(95), Valor(107, "VALOR_UNITARIO", 10),
                     Valor(122, "VALOR_TOTAL_PRODUTO", 11), AliquotaPercentual(133, 5, "###%")});
// Adds the IPI rate and value after the ICMS rate, with the columns from the tax situation on
// shifted left to make room; the remaining boxes are those of the older form.
const LayoutDevolucao HestralNovo = Cria(
    "HestralNovo",
    {Codigo(), Descricao(), Txt(0, 80, "CODIGO_SITUACAO_TRIBUTARIA"), Quantidade(88),
     Valor(96, "VALOR_UNITARIO", 10), Valor(111, "VALOR_TOTAL_PRODUTO", 11),
     AliquotaPercentual(123, 3, "##%"), AliquotaPercentual(127, 3, "##%", "ALIQUOTA_IPI_SAIDA"),
     Num(0, 129, "VALOR_IPI", "###,##0.00").Alinha(9, Ajuste::CompletaEsquerda)});

// The two entry points differ only in the layout they pass, so the caller's choice of function
// decides which item row is printed.
void ImprimeNotaDevolucaoHestral(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                 print::TRDprint& rd) {
  ImprimeDevolucoes(Hestral, conn, owner, rd);
}

void ImprimeNotaDevolucaoHestralNovo(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                     print::TRDprint& rd) {
  ImprimeDevolucoes(HestralNovo, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
