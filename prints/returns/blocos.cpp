#include "prints/returns/blocos.h"

namespace kapro::prints::devolucao::blocos {

using namespace campos;

namespace {

void Junta(Bloco& b, Pos p, Campo c) {
  if (p.l > 0) b.push_back(c.Linha(p.l));
}

// The line is left at 0, relative to the row, because a product row has no fixed place on the
// page.
void JuntaColuna(Bloco& b, int coluna, Campo c) {
  if (coluna > 0) {
    c.coluna = coluna;
    b.push_back(std::move(c));
  }
}

// Sets the column on a copy, for a field built before its position is applied. The line is still
// missing afterwards and comes from Junta.
Campo Em(Pos p, Campo c) {
  c.coluna = p.c;
  return c;
}

}  // namespace

Bloco Cabecalho(const PosCabecalho& p, std::optional<print::TFonte> fonteNatureza) {
  Campo natureza = Txt(0, 0, "DESCRICAO_NATUREZA_OPERACAO").Corta(40);
  // The result is assigned back so the chosen font stays with the field; without a font the field
  // keeps its default one.
  if (fonteNatureza) natureza = natureza.Em(*fonteNatureza);
  Bloco b;
  Junta(b, p.natureza, Em(p.natureza, natureza));
  Junta(b, p.codigo, Txt(0, p.codigo.c, "CODIGO_NATUREZA_OPERACAO"));
  Junta(b, p.razao, Txt(0, p.razao.c, "RAZAO_SOCIAL_CLIENTE"));
  Junta(b, p.documento, Documento(0, p.documento.c));
  Junta(b, p.emissao, Txt(0, p.emissao.c, "DATA_EMISSAO"));
  Junta(b, p.endereco, Txt(0, p.endereco.c, "ENDERECO_CLIENTE"));
  Junta(b, p.bairro, Txt(0, p.bairro.c, "BAIRRO_CLIENTE"));
  Junta(b, p.cep, Txt(0, p.cep.c, "CEP_CLIENTE"));
  Junta(b, p.entrada, Txt(0, p.entrada.c, "DATA_ENTRADA"));
  Junta(b, p.cidade, Txt(0, p.cidade.c, "CIDADE_CLIENTE"));
  Junta(b, p.fone, Txt(0, p.fone.c, "FONE_CLIENTE"));
  Junta(b, p.uf, Txt(0, p.uf.c, "UF_CLIENTE"));
  Junta(b, p.inscricao, Txt(0, p.inscricao.c, "INSCRICAO_ESTADUAL_CLIENTE"));
  Junta(b, p.hora, Txt(0, p.hora.c, "HORA_ENTRADA"));
  return b;
}

Bloco Totais(const PosTotais& p, bool substituicao) {
  auto caixa = [&](Pos pos, const char* coluna) {
    return substituicao ? Dinheiro(0, pos.c, coluna) : Lit(0, pos.c, "0,00");
  };
  Bloco b;
  Junta(b, p.base, Dinheiro(0, p.base.c, "BASE_ICMS"));
  Junta(b, p.imposto, Dinheiro(0, p.imposto.c, "IMPOSTO_ICMS"));
  Junta(b, p.baseSubstituicao, caixa(p.baseSubstituicao, "BASE_ICMS_SUBSTITUICAO"));
  Junta(b, p.impostoSubstituicao, caixa(p.impostoSubstituicao, "IMPOSTO_ICMS_SUBSTITUICAO"));
  Junta(b, p.produtos, Dinheiro(0, p.produtos.c, "TOTAL_PRODUTOS"));
  Junta(b, p.frete, Lit(0, p.frete.c, "0,00"));
  Junta(b, p.seguro, Lit(0, p.seguro.c, "0,00"));
  Junta(b, p.despesas, Dinheiro(0, p.despesas.c, "DESPESAS_ACESSORIAS"));
  Junta(b, p.ipi, Dinheiro(0, p.ipi.c, "VALOR_TOTAL_IPI"));
  Junta(b, p.total, Dinheiro(0, p.total.c, "VALOR_TOTAL"));
  Junta(b, p.transportadora, Txt(0, p.transportadora.c, "RAZAO_SOCIAL_TRANSPORTADORA"));
  Junta(b, p.tipoFrete, Txt(0, p.tipoFrete.c, "TIPO_FRETE"));
  Junta(b, p.placa, Txt(0, p.placa.c, "PLACA_VEICULO").Em(print::TTipoFonte::comp12));
  Junta(b, p.cgc, Txt(0, p.cgc.c, "CGC_TRANSPORTADORA"));
  Junta(b, p.endereco, Txt(0, p.endereco.c, "ENDERECO_TRANSPORTADORA"));
  Junta(b, p.cidade, Txt(0, p.cidade.c, "CIDADE_TRANSPORTADORA"));
  Junta(b, p.uf, Txt(0, p.uf.c, "UF_TRANSPORTADORA"));
  Junta(b, p.inscricao, Txt(0, p.inscricao.c, "INSCRICAO_ESTADUAL_TRANSP"));
  Junta(b, p.volumes, Txt(0, p.volumes.c, "QUANTIDADE_VOLUMES"));
  Junta(b, p.especie, Txt(0, p.especie.c, "ESPECIE_VOLUMES"));
  Junta(b, p.bruto, Peso(0, p.bruto.c, "PESO_BRUTO"));
  Junta(b, p.liquido, Peso(0, p.liquido.c, "PESO_LIQUIDO"));
  return b;
}

// Fields are built at column 0 and JuntaColuna moves them, so a column of 0 in the layout means
// the field is absent. Code, quantity and weight take their widths from the format, while unit
// value and total are fixed at 10.
Bloco Produto(const ColunasProduto& c, const FormatoProduto& f) {
  Bloco b;
  // The mask and the alignment use the same width, so changing larguraCodigo to 5 gives "#####"
  // aligned in five columns.
  JuntaColuna(b, c.codigo,
              Num(0, 0, "CODIGO_PRODUTO", std::string(f.larguraCodigo, '#'))
                  .Alinha(f.larguraCodigo, f.ajuste));
  JuntaColuna(b, c.descricao, Descricao(0));
  JuntaColuna(b, c.quantidade,
              Num(0, 0, "QUANTIDADE", "00#.###").Alinha(f.larguraQuantidade, f.ajuste));
  JuntaColuna(b, c.classificacao, Txt(0, 0, "CLASSIFICACAO_FISCAL").Corta(5));
  JuntaColuna(b, c.situacao, Txt(0, 0, "CODIGO_SITUACAO_TRIBUTARIA"));
  JuntaColuna(b, c.unidade, Txt(0, 0, "CODIGO_UNIDADE_MEDIDA").Corta(3));
  JuntaColuna(b, c.peso, Num(0, 0, "PESO", "#,###,###.000").Alinha(f.larguraPeso, f.ajuste));
  JuntaColuna(b, c.unitario, Num(0, 0, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10, f.ajuste));
  JuntaColuna(b, c.total, Num(0, 0, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10, f.ajuste));
  JuntaColuna(b, c.aliquota, Num(0, 0, "ALIQUOTA_ICMS", f.aliquota));
  return b;
}

// Starts from a default layout and changes only what these forms share, so settings not assigned
// here keep their defaults until the caller sets them.
LayoutDevolucao PaginaUnica(std::string nome, Geometria pagina, int inicial, int limite,
                            Observacoes observacoes, int colunaTexto) {
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = pagina;
  l.antes = Antes::Setup;
  l.area.linhaInicial = inicial;
  l.itens.observacoesCorpo = false;
  l.colunaTexto = colunaTexto;
  l.observacoes = observacoes;
  l.limite = limite;
  l.marca = Marca::SituacaoDevolucao;
  return l;
}

Bloco Estrelas(std::initializer_list<Estrela> estrelas) {
  Bloco b;
  for (const Estrela& e : estrelas)
    b.push_back(Lit(e.linha, e.coluna, std::string(e.quantas, '*')));
  return b;
}

Campo Descricao(int coluna) {
  // The full description stays in the record; the cut to 40 characters belongs to the field, which
  // keeps long names out of the next column.
  return Txt(0, coluna, "DESCRICAO_PRODUTO").Corta(40);
}

}  // namespace kapro::prints::devolucao::blocos
