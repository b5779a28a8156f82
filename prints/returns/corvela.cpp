// The Corvela group's forms: 66 lines, 13 item rows a continued page.
#include "core/exceptions.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;

const char* const kLegal = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";
const char* const kMarca = "CORVELA";

Campo Descricao(int linha, int coluna) {
  return Txt(linha, coluna, "DESCRICAO_PRODUTO").Corta(40);
}

AreaItens Area(int inicial, int reinicio, const Bloco& folhaContinua) {
  AreaItens a;
  a.linhaInicial = inicial;
  a.continuacao.quebra = Quebra::DepoisDaLinha;
  a.continuacao.primeira = 14;
  a.continuacao.seguintes = 13;
  a.continuacao.divisorPaginas = 13;
  a.continuacao.linhaReinicio = reinicio;
  a.continuacao.aTransportar = Transporte(28, kATransportar, "##,###,##0.00");
  a.continuacao.deTransporte = Transporte(10, kDeTransporte, "###,##0.00");
  a.continuacao.folhaContinua = folhaContinua;
  return a;
}

LayoutDevolucao CriaCorvela() {
  LayoutDevolucao l;
  l.nome = "Corvela";
  l.pagina = {66, 96, print::TLinha::Seis, print::TSize::S20cpp};
  l.antes = Antes::DialogoImpressao;
  l.cabecalho = {
      Lit(4, 123, "XX"),
      Numero(4, 144),
      Txt(9, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Txt(9, 49, "CODIGO_NATUREZA_OPERACAO"),
      Txt(12, 2, "RAZAO_SOCIAL_CLIENTE"),
      Documento(12, 104),
      Txt(12, 148, "DATA_EMISSAO"),
      Txt(14, 4, "ENDERECO_CLIENTE"),
      Txt(14, 90, "BAIRRO_CLIENTE"),
      Txt(14, 124, "CEP_CLIENTE"),
      Txt(14, 148, "DATA_ENTRADA"),
      Txt(16, 4, "CIDADE_CLIENTE"),
      Txt(16, 66, "FONE_CLIENTE"),
      Txt(16, 95, "UF_CLIENTE"),
      Txt(16, 106, "INSCRICAO_ESTADUAL_CLIENTE"),
  };
  l.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
      Descricao(0, 12),
      Num(0, 55, "PESO", "#,###,###.000").Alinha(12),
      Txt(0, 75, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 81, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 87, "QUANTIDADE", "00#.###").Alinha(7),
      Num(0, 100, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
      Num(0, 120, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10),
      Num(0, 136, "ALIQUOTA_ICMS", "#0.0"),
  };
  l.desconto = {Descricao(0, 12), ValorDesconto(120)};
  l.area = Area(
      19, 20,
      Bloco{Lit(36, 12, kLegal)} + Repete(39, {12, 44, 80, 110, 138}, "******") +
          Repete(41, {12, 44, 80, 110, 138}, "******") +
          Bloco{Lit(44, 2, std::string(16, '*')), Lit(44, 98, "**"), Lit(44, 102, "********"),
                Lit(44, 128, "********"), Lit(46, 2, std::string(16, '*')),
                Lit(46, 82, std::string(16, '*')), Lit(46, 120, "***"), Lit(46, 128, "*********"),
                Lit(48, 12, "***"), Lit(48, 20, "*****"), Lit(48, 116, "*******"),
                Lit(48, 142, "*******"), FolhaContinua(56, 2), Numero(62, 144)});
  l.fechamento = {
      Dinheiro(39, 12, "BASE_ICMS"),
      Dinheiro(39, 44, "IMPOSTO_ICMS"),
      Lit(39, 80, "0,00"),
      Lit(39, 110, "0,00"),
      Dinheiro(39, 138, "TOTAL_PRODUTOS"),
      Lit(41, 12, "0,00"),
      Lit(41, 44, "0,00"),
      Dinheiro(41, 80, "DESPESAS_ACESSORIAS"),
      Dinheiro(41, 110, "VALOR_TOTAL_IPI"),
      Dinheiro(41, 138, "VALOR_TOTAL"),
      Txt(44, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(44, 98, "TIPO_FRETE"),
      Txt(44, 102, "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(44, 128, "CGC_TRANSPORTADORA"),
      Txt(46, 2, "ENDERECO_TRANSPORTADORA"),
      Txt(46, 82, "CIDADE_TRANSPORTADORA"),
      Txt(46, 120, "UF_TRANSPORTADORA"),
      Txt(46, 128, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(48, 12, "QUANTIDADE_VOLUMES"),
      Txt(48, 20, "ESPECIE_VOLUMES"),
      Lit(48, 50, kMarca),
      Peso(48, 96, "PESO_BRUTO"),
      Peso(48, 118, "PESO_LIQUIDO"),
      FolhaFinal(56, 2),
      Numero(62, 144),
  };
  l.referencias = {53, 23, 4};
  return l;
}

LayoutDevolucao CriaCorvelaQuimica() {
  LayoutDevolucao l;
  l.nome = "CorvelaQuimica";
  l.pagina = {66, 96, print::TLinha::Seis, print::TSize::S20cpp};
  l.antes = Antes::DialogoImpressao;
  l.cabecalho = {
      Lit(4, 108, "XX"),
      Numero(4, 144),
      Txt(9, 5, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Txt(9, 50, "CODIGO_NATUREZA_OPERACAO"),
      Txt(12, 5, "RAZAO_SOCIAL_CLIENTE"),
      Documento(12, 105),
      Txt(12, 148, "DATA_EMISSAO"),
      Txt(14, 5, "ENDERECO_CLIENTE"),
      Txt(14, 90, "BAIRRO_CLIENTE"),
      Txt(14, 124, "CEP_CLIENTE"),
      Txt(14, 148, "DATA_ENTRADA"),
      Txt(16, 5, "CIDADE_CLIENTE"),
      Txt(16, 66, "FONE_CLIENTE"),
      Txt(16, 96, "UF_CLIENTE"),
      Txt(16, 106, "INSCRICAO_ESTADUAL_CLIENTE"),
  };
  l.produto = {
      Num(0, 6, "CODIGO_PRODUTO", "#######").Alinha(7),
      Descricao(0, 22),
      Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 75, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 82, "QUANTIDADE", "00#.###").Alinha(7),
      Num(0, 97, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
      Num(0, 112, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10),
      Num(0, 135, "ALIQUOTA_ICMS", "#0"),
      Num(0, 142, "ALIQUOTA_IPI", "#0"),
      Num(0, 150, "VALOR_IPI", "###,###,##0.00"),
  };
  l.desconto = {Descricao(0, 12), ValorDesconto(120)};
  l.area = Area(
      19, 19,
      Bloco{Lit(37, 12, kLegal)} + Repete(39, {12, 44, 80, 110, 138}, "******") +
          Repete(41, {12, 44, 80, 110, 138}, "******") +
          Bloco{Lit(44, 4, std::string(16, '*')), Lit(44, 100, "**"), Lit(44, 104, "********"),
                Lit(44, 128, "********"), Lit(46, 4, std::string(16, '*')),
                Lit(46, 84, std::string(16, '*')), Lit(46, 122, "***"), Lit(46, 128, "*********"),
                Lit(48, 12, "***"), Lit(48, 22, "*****"), Lit(48, 118, "*******"),
                Lit(48, 144, "*******"), FolhaContinua(56, 3), Numero(62, 142)});
  l.fechamento = {
      Dinheiro(39, 12, "BASE_ICMS"),
      Dinheiro(39, 44, "IMPOSTO_ICMS"),
      Lit(39, 80, "0,00"),
      Lit(39, 110, "0,00"),
      Dinheiro(39, 138, "TOTAL_PRODUTOS"),
      Lit(41, 12, "0,00"),
      Lit(41, 44, "0,00"),
      Dinheiro(41, 80, "DESPESAS_ACESSORIAS"),
      Dinheiro(41, 110, "VALOR_TOTAL_IPI"),
      Dinheiro(41, 138, "VALOR_TOTAL"),
      Txt(44, 4, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(44, 100, "TIPO_FRETE"),
      Txt(44, 104, "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(44, 128, "CGC_TRANSPORTADORA"),
      Txt(46, 4, "ENDERECO_TRANSPORTADORA"),
      Txt(46, 84, "CIDADE_TRANSPORTADORA"),
      Txt(46, 122, "UF_TRANSPORTADORA"),
      Txt(46, 128, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(48, 12, "QUANTIDADE_VOLUMES"),
      Txt(48, 21, "ESPECIE_VOLUMES"),
      Lit(48, 52, kMarca),
      FolhaFinal(56, 3),
      Numero(62, 142),
  };
  l.referencias = {53, 23, 4};
  return l;
}

LayoutDevolucao CriaCorvelaCP() {
  LayoutDevolucao l;
  l.nome = "CorvelaCP";
  l.pagina = {66, 166, print::TLinha::Seis, print::TSize::S20cpp};
  l.antes = Antes::DialogoImpressao;
  l.numeracao = Numeracao::MaiorNumeroMaisUm;
  l.cabecalho = {
      Lit(8, 102, "XX"),
      Numero(4, 144),
      Txt(14, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Txt(14, 49, "CODIGO_NATUREZA_OPERACAO"),
      Txt(17, 2, "RAZAO_SOCIAL_CLIENTE"),
      Documento(17, 104),
      Txt(17, 148, "DATA_EMISSAO"),
      Txt(19, 4, "ENDERECO_CLIENTE"),
      Txt(19, 79, "BAIRRO_CLIENTE"),
      Txt(19, 124, "CEP_CLIENTE"),
      Txt(19, 148, "DATA_ENTRADA"),
      Txt(21, 4, "CIDADE_CLIENTE"),
      Txt(21, 66, "FONE_CLIENTE"),
      Txt(21, 95, "UF_CLIENTE"),
      Txt(21, 106, "INSCRICAO_ESTADUAL_CLIENTE"),
  };
  l.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#######").Alinha(7),
      Descricao(0, 12),
      Num(0, 72, "PESO", "#,###,###.000").Alinha(12),
      Txt(0, 88, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 94, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 99, "QUANTIDADE", "00#.###").Alinha(7),
      Num(0, 119, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
      Num(0, 145, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10),
      Num(0, 156, "ALIQUOTA_ICMS", "#0.0"),
  };
  l.desconto = {Descricao(0, 12), ValorDesconto(120)};
  l.area = Area(
      24, 21,
      Bloco{Lit(39, 12, kLegal)} + Repete(42, {12, 44, 80, 110, 138}, "******") +
          Repete(44, {12, 44, 80, 110, 138}, "******") +
          Bloco{Lit(47, 2, std::string(16, '*')), Lit(47, 98, "**"), Lit(47, 102, "********"),
                Lit(47, 128, "********"), Lit(49, 2, std::string(16, '*')),
                Lit(49, 82, std::string(16, '*')), Lit(49, 120, "***"), Lit(49, 128, "*********"),
                Lit(51, 12, "***"), Lit(51, 20, "*****"), Lit(51, 116, "*******"),
                Lit(51, 142, "*******"), FolhaContinua(52, 2), Numero(63, 144)});
  l.fechamento = {
      Dinheiro(42, 12, "BASE_ICMS"),
      Dinheiro(42, 44, "IMPOSTO_ICMS"),
      Lit(42, 80, "0,00"),
      Lit(42, 110, "0,00"),
      Dinheiro(42, 138, "TOTAL_PRODUTOS"),
      Lit(44, 12, "0,00"),
      Lit(44, 44, "0,00"),
      Dinheiro(44, 80, "DESPESAS_ACESSORIAS"),
      Dinheiro(44, 110, "VALOR_TOTAL_IPI"),
      Dinheiro(44, 138, "VALOR_TOTAL"),
      Txt(47, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(47, 98, "TIPO_FRETE"),
      Txt(47, 102, "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(47, 128, "CGC_TRANSPORTADORA"),
      Txt(49, 2, "ENDERECO_TRANSPORTADORA"),
      Txt(49, 82, "CIDADE_TRANSPORTADORA"),
      Txt(49, 120, "UF_TRANSPORTADORA"),
      Txt(49, 128, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(51, 12, "QUANTIDADE_VOLUMES"),
      Txt(51, 20, "ESPECIE_VOLUMES"),
      Lit(51, 50, kMarca),
      FolhaFinal(52, 2),
      Numero(63, 144),
  };
  l.referencias = {53, 23, 4};
  return l;
}

}  // namespace

const LayoutDevolucao Corvela = CriaCorvela();
const LayoutDevolucao CorvelaQuimica = CriaCorvelaQuimica();
const LayoutDevolucao CorvelaCP = CriaCorvelaCP();

void ImprimeNotaDevolucaoCorvela(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                 print::TRDprint& rd) {
  if (EmpresaDevolucaoAtual(conn, owner) == 6) {
    ImprimeNotaDevolucaoCorvelaQuimica(conn, owner, rd);
    Abort();
  }
  ImprimeDevolucoes(Corvela, conn, owner, rd);
}

void ImprimeNotaDevolucaoCorvelaQuimica(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                        print::TRDprint& rd) {
  ImprimeDevolucoes(CorvelaQuimica, conn, owner, rd);
}

void ImprimeNotaDevolucaoCorvelaCP(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                   print::TRDprint& rd) {
  ImprimeDevolucoes(CorvelaCP, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
