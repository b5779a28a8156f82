// Cambrel: the standalone service invoices (origin "M") of list key 3 in one document, their
// service lines from line 22 to 45 of each page, the body observation and the ISS line; the
// invoice's electronic-document record set to "A" once it is printed for real.
#include <algorithm>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using print::TTipoFonte;

// Lays the invoices out one after another in a single print job and, outside preview, marks each
// one's document record right after its layout. ImprimeNotaSaidaAvulsaServicoCambrels opens the
// printer, reads the invoices and runs ImprimeServico for each inside NaTransacao. ImprimeServico
// keeps its place on the paper in a Servico, whose line counter decides when the header is due
// again. The page break between invoices belongs to the outer loop, so a Servico prints its first
// header without opening a page.
const char* const kDinheiro = "###,###,##0.00";

// The standalone-invoice form's print queries.
const char* const kSqlNotas = R"(SELECT /*PRG #4486*/ NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA,
  KAPRO_VEN.CODIGO_NATUREZA(NS.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO,
  KAPRO_VEN.DESCRICAO_NATUREZA(NS.SEQUENCIAL_NOTA_SAIDA) AS DESCRICAO_NATUREZA_OPERACAO,
  NS.DATA_EMISSAO, NS.DATA_SAIDA, E.CODIGO_ENTIDADE || ' - ' || E.NOME AS NOME_CLIENTE,
  E.TIPO_ENTIDADE AS TIPO_PESSOA, E.ENDERECO || ' ' || E.NUMERO AS ENDERECO_CLIENTE,
  E.BAIRRO AS BAIRRO_CLIENTE, E.CIDADE AS CIDADE_CLIENTE,
  CASE WHEN E.UF = 'EX' THEN '' ELSE E.UF END AS UF_CLIENTE, E.CEP AS CEP_CLIENTE,
  CASE WHEN E.UF = 'EX' THEN '' ELSE NVL(PR.INSCRICAO_ESTADUAL, E.RG_INSCRICAO) END
    AS INSCRICAO_ESTADUAL_CLIENTE,
  CASE WHEN E.UF = 'EX' THEN '' ELSE E.CPF_CNPJ END AS CNPJ_CLIENTE, NS.OBSERVACOES,
  NS.OBSERVACOES_CORPO, NS.OBSERVACOES_ADICIONAIS, NS.TOTAL_PRODUTOS, NS.VALOR_TOTAL
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = )" KAPRO_ENTIDADE_CLIENTE("C") R"(
LEFT JOIN KAPRO_COOP.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
WHERE NS.ORIGEM = 'M'
  AND NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3)
ORDER BY NS.SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlItens = R"(SELECT LPAD(TO_CHAR(I.CODIGO_PRODUTO), 6, '0') AS CODIGO_PRODUTO,
  I.CODIGO_UNIDADE_MEDIDA,
  )" KAPRO_QUANTIDADE_ITEM_AVULSO("I", "NS.CODIGO_EMPRESA") R"( AS QUANTIDADE,
  I.VALOR_UNITARIO, I.VALOR_TOTAL, I.DESCRICAO
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
ORDER BY I.SEQUENCIAL_ITEM_NOTA_SERVICO)";

// ImprimeServico prints the first row alone, so the ordering by base and then rate decides which
// one that is: the lowest base and, at equal bases, the lowest rate.
const char* const kSqlTributacao = R"(SELECT DISTINCT TRUNC(CODIGO_NATUREZA_OPERACAO)
  AS CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO,
  SUBSTR(OBSERVACOES, 1, 20) AS OBSERVACAO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CODIGO_TIPO_IMPOSTO = 11
  AND CODIGO_TIPO_TRIBUTACAO = 1
ORDER BY 2, 3)";

// The record is reached through the invoice's ID_NOTA_FISCAL; when that is null the IN list
// matches nothing and no row changes.
const char* const kSqlDocumento = R"(UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A'
WHERE ID_NOTA_FISCAL IN (SELECT S.ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA S
                          WHERE S.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA))";

std::string Direita(double valor, const char* formato, int largura) {
  return CompletaEsquerda(FormatFloat(formato, valor), largura);
}

struct Servico {
  print::TRDprint& rd;
  const Registro& nota;
  // Next line to print on; a value above 45 means the page has no room left and the header is due.
  int linha = 0;
  bool cabecalho = false;  // the invoice's first header is printed

  void Cabecalho() {
    if (linha <= 45) return;
    if (cabecalho) rd.Novapagina();
    std::string cnpj = nota.Texto("CNPJ_CLIENTE");
    const std::string documento =
        nota.Texto("TIPO_PESSOA") == "J" ? FormataCNPJ(cnpj) : FormataCPF(cnpj);
    rd.Imp(13, 2, CompletaDireita(nota.Texto("DESCRICAO_NATUREZA_OPERACAO"), 30));
    rd.Imp(13, 42, nota.Texto("CODIGO_NATUREZA_OPERACAO"));
    rd.Imp(13, 60, FormatDateTime("dd/mm/yyyy", nota.Valor("DATA_EMISSAO").AsDateTime()));
    rd.ImpF(13, 140, nota.Texto("NOTA_SAIDA"), TTipoFonte::comp17);
    rd.Imp(16, 13, nota.Texto("NOME_CLIENTE"));
    rd.Imp(17, 13, nota.Texto("ENDERECO_CLIENTE"));
    rd.Imp(17, 100, nota.Texto("CIDADE_CLIENTE"));
    rd.Imp(17, 150, nota.Texto("UF_CLIENTE"));
    rd.Imp(18, 13, documento);
    rd.Imp(18, 75, nota.Texto("INSCRICAO_ESTADUAL_CLIENTE"));
    linha = 22;
  }
  // Called after each printed line, so `linha` is usable when it returns: from 45 it goes to 46,
  // which opens a new page and comes back as 22.
  void Avanca() {
    ++linha;
    Cabecalho();
  }
};

void ImprimeServico(db::Connection& conn, print::TRDprint& rd, const Registro& nota) {
  const Parametros daNota = {{"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}};
  // Starting at 55, above the limit of 45, forces the first header, and `cabecalho` still false
  // keeps it on the page already open. It turns true right after, so later headers break the page.
  Servico s{rd, nota, 55, false};
  s.Cabecalho();
  s.cabecalho = true;
  for (const Registro& item : Executa(conn, kSqlItens, daNota)) {
    const std::string texto = RemoveQuebraLinha(RemoveAcentos(item.Texto("DESCRICAO")));
    rd.Imp(s.linha, 1, CompletaEsquerda(item.Texto("CODIGO_PRODUTO"), 7));
    if (item.Numero("QUANTIDADE") != 0)
      rd.Imp(s.linha, 20, Direita(item.Numero("QUANTIDADE"), "00#.###", 7));
    rd.Imp(s.linha, 31, CompletaDireita(Primeiros(texto, 84), 84));
    // The description takes up to four lines of 84 characters, starting at 1, 85, 169 and 253; 200
    // characters take three lines. Text past character 336 is not printed.
    for (int inicio = 85; inicio <= 253 && inicio <= Comprimento(texto); inicio += 84) {
      s.Avanca();
      rd.Imp(s.linha, 31, Trecho(texto, inicio, 84));
    }
    // Unit price and total go beside the last description line, as the cursor has moved with the
    // text.
    rd.Imp(s.linha, 124, Direita(item.Numero("VALOR_UNITARIO"), kDinheiro, 10));
    rd.Imp(s.linha, 150, Direita(item.Numero("VALOR_TOTAL"), kDinheiro, 10));
    s.Avanca();
  }
  // The cursor is between 22 and 45 here, so the closing part starts on 47.
  s.linha = std::max(s.linha, 47);
  // Each part of the body observation from a line of its own.
  if (!nota.Nulo("OBSERVACOES_CORPO")) {
    Corpo corpo{rd, s.linha, 0};
    for (int inicio = 1; inicio <= 281; inicio += 140) {
      const std::string parte = Trecho(nota.Texto("OBSERVACOES_CORPO"), inicio, 140);
      if (parte.empty()) continue;
      corpo.TextoPorLinha(parte, 2);
      ++corpo.linha;
    }
    s.linha = corpo.linha;
  }
  s.linha = std::max(s.linha, 54);
  const auto iss = Executa(conn, kSqlTributacao, daNota);
  if (!iss.empty()) {
    rd.Imp(s.linha, 30, Direita(iss[0].Numero("BASE_CALCULO"), kDinheiro, 7));
    rd.Imp(s.linha, 48, Direita(iss[0].Numero("ALIQUOTA"), "00#.###", 7));
    rd.Imp(s.linha, 79, Direita(iss[0].Numero("IMPOSTO_DEBITADO"), kDinheiro, 10));
  }
  rd.Imp(s.linha, 150, Direita(nota.Numero("VALOR_TOTAL"), kDinheiro, 10));
}

}  // namespace

void ImprimeNotaSaidaAvulsaServicoCambrels(db::Connection& conn, print::TRDprint& rd) {
  AplicaGeometria(rd, {64, 165, print::TLinha::Oito, print::TSize::S20cpp});
  rd.UsaGerenciadorImpr = true;
  rd.Abrir();
  // A cancelled set-up prints nothing and writes nothing.
  if (!rd.Setup()) {
    if (rd.Aberto()) rd.Descarta(0);
    return;
  }
  const std::vector<Registro> notas = Executa(conn, kSqlNotas);
  for (size_t k = 0; k < notas.size(); ++k) {
    // One transaction per invoice. The last argument is the index of the page the invoice starts
    // on, worked out before the callback adds pages of its own.
    NaTransacao(
        conn, rd,
        [&] {
          ImprimeServico(conn, rd, notas[k]);
          // A preview leaves before the update, so the record keeps its status.
          if (rd.OpcoesPreview.Preview) return false;
          Executa(conn, kSqlDocumento,
                  {{"SEQUENCIAL_NOTA_SAIDA", notas[k].Valor("SEQUENCIAL_NOTA_SAIDA")}});
          return true;
        },
        rd.Documento().pages.size() - 1);
    // No break after the last invoice, which would leave an empty page at the end.
    if (k + 1 < notas.size()) rd.Novapagina();
  }
  rd.Fechar();
}

}  // namespace kapro::prints::saida
