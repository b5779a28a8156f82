// Brasquel and Calvento: the invoices of the form's `clausula_in` in one document after the
// set-up dialog, each from a new page: the installments, the order's item rows over pages with the
// carried amount and the asterisks of a page that continues, the totals, carrier and the order's
// remark; every printed invoice marked (serie "U" when forms are numbered by hand, and the typed
// number then advances twice per invoice). Brasquel prints the form number in the stub; Calvento
// draws the company's next number for an invoice not printed before, corrects the installments
// by their index, closes with the packaging declaration and writes the number on the product
// current account.
#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"
#include "prints/returns/devolucao.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;

// A plain pointer to a literal, so it is ready before the field blocks below, which are built at
// program start and use it.
const char* const kDinheiro = "###,###,##0.00";

// The Calvento form's packaging declaration, before the return site's address.
const char* const kDeclaracao =
    "Declaramos que o(s) produto(s) está(ao) adequadamente embalado(s) e acondicionado(s) para "
    "suportar os riscos de carregamento, transporte, descarga e transbordo conf. Legislação em "
    "vigor.Siga as instruções contidas no rotulo e bula. LOCAL DE DEVOLUCAO DE EMBALAGEM VAZIA:";

// The invoice once, with its customer, carrier, order and load list.
const char* const kSqlNota = R"(SELECT /*PRG#4492*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA,
  NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO, NOTA_SAIDA.SITUACAO, NOTA_SAIDA.DATA_SAIDA,
  NOTA_SAIDA.DATA_EMISSAO, )" KAPRO_PRODUTOS_IMPRESSOS_NOTA_SAIDA("NOTA_SAIDA") R"( AS TOTAL_PRODUTOS,
  NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.OBSERVACOES,
  )" KAPRO_DESCONTO_IMPRESSO_NOTA_SAIDA(
    "NOTA_SAIDA") R"( AS DESCONTO, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,
  NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES,
  NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA,
  CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE, C.BAIRRO AS BAIRRO_CLIENTE,
  C.CGC AS CGC_CLIENTE, C.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_CLIENTE, C.FONE AS FONE_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, C.CEP AS CEP_CLIENTE, C.TIPO_PESSOA, C.UF AS UF_CLIENTE, C.SUFRAMA,
  T.SEQUENCIAL_TRANSPORTADORA, NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, P.PEDIDO_CLIENTE, P.OBSERVACAO_NOTA,
  P.DESCONTO_ESPECIAL, R.PLACA_VEICULO, NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO,
  NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.ALIQUOTA_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS ALIQUOTA_ICMS,
  KAPRO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS VALOR_TOTAL_IPI
FROM KAPRO_MAT.NOTA_SAIDA NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T
  ON T.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON TO_CHAR(NO.CODIGO_NATUREZA_OPERACAO) = NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO
WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// An inner join: a carrier without an entity returns no row, and DocumentoTransportadora then
// falls back to the carrier's own number.
const char* const kSqlEntidadeTransportadora = R"( SELECT E.TIPO_ENTIDADE, E.CPF_CNPJ
 FROM KAPRO_VEN.ENTIDADE E,
 KAPRO_VEN.TRANSPORTADORA T
 WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSP
 AND E.ID_ENTIDADE = T.ID_ENTIDADE )";

// Besides the serie, this sets the same SITUACAO 'I' as the plain mark. Calvento reads that value
// on a later run to keep the invoice's number instead of drawing another.
const char* const kSqlMarcaSerieU = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
   SET SITUACAO = 'I' ,
       SERIE = 'U'
 WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA )";

const char* const kSqlMarca = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
   SET SITUACAO = 'I'
 WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA )";

// Reads NUMERO_FORMULARIO, which no query supplies: ImprimeNotaSaidaBrasquel defines it before the
// header prints. Left undefined, it would read as 0.
std::string Numero(const Registro& r) {
  return TextoNumero(r.Numero("NUMERO_FORMULARIO"));
}

// An empty number is returned as it is, so the box stays blank and FormataCNPJ does not receive an
// empty text.
std::string Cnpj(std::string cgc) {
  return cgc.empty() ? cgc : FormataCNPJ(cgc);
}

// Printed on the invoice's first page and again by Itens after each page turn, so what it reads
// must be in the record before the items start. HORA_IMPRESSAO comes from the entry function, not
// from the query. The cut of DATA_SAIDA to 10 characters keeps dd/mm/yyyy and drops a time of day.
const Bloco kCabecalho = {
    Lit(2, 90, "XX"),
    Calc(3, 124, Numero),
    Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO"),
    Txt(7, 47, "CODIGO_NATUREZA_OPERACAO"),
    Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
    Calc(10, 90, devolucao::DocumentoDestinatario),
    Txt(10, 125, "DATA_EMISSAO"),
    Txt(12, 2, "ENDERECO_CLIENTE"),
    Txt(12, 65, "BAIRRO_CLIENTE"),
    Txt(12, 104, "CEP_CLIENTE"),
    Txt(12, 125, "DATA_SAIDA").Corta(10),
    Txt(14, 2, "CIDADE_CLIENTE"),
    Txt(14, 84, "UF_CLIENTE"),
    Txt(14, 90, "INSCRICAO_ESTADUAL_CLIENTE"),
    Txt(14, 126, "HORA_IMPRESSAO"),
};

const Bloco kItem = {
    Txt(0, 1, "CODIGO_PRODUTO").Alinha(8, Ajuste::CompletaEsquerda),
    Txt(0, 10, "NOME_PRODUTO").Corta(50),
    Txt(0, 62, "CLASSIFICACAO_FISCAL"),
    Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 74, "CODIGO_UNIDADE_MEDIDA"),
    Num(0, 84, "QUANTIDADE", ",0.00").Alinha(6, Ajuste::CompletaEsquerda),
    Num(0, 95, "VALOR_UNITARIO", "#,##0.00####").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 119, "VALOR_TOTAL_PRODUTO", "##,###,##0.00#").Alinha(14, Ajuste::CompletaEsquerda),
    Calc(0, 132,
         [](const Registro& r) {
           // The Null test comes first because Numero would turn a missing rate into 0 and print
           // "0%"; a missing rate prints a bare "%".
           return r.Nulo("ALIQUOTA_ICMS") ? std::string("%")
                                          : FormatFloat("0", r.Numero("ALIQUOTA_ICMS")) + "%";
         })
        .Alinha(5, Ajuste::CompletaEsquerda),
};

// Covers the totals and carrier boxes of a page that continues, where kTotais does not print. The
// fields are literals, so the record given to Imprime has no effect on them. When a box moves in
// kTotais, its asterisks here must be moved by hand.
Bloco Estrelas() {
  return Repete(42, {14, 40, 63, 93, 123}, "******") + Repete(44, {14, 40, 63, 93, 123}, "******") +
         Bloco{Lit(47, 6, "****************"),
               Lit(47, 82, "***"),
               Lit(47, 102, "***"),
               Lit(47, 87, "********"),
               Lit(47, 114, "********"),
               Lit(49, 6, "****************"),
               Lit(49, 65, "****************"),
               Lit(49, 102, "***"),
               Lit(49, 114, "*********"),
               Lit(51, 6, "***"),
               Lit(51, 28, "*****"),
               Lit(51, 103, "*******"),
               Lit(51, 127, "*******")};
}
const Bloco kEstrelas = Estrelas();

// An amount right-aligned in its box. With column 10 and width 15, 1.234,50 has 8 characters and
// gets 7 blanks, so it prints from column 17 to column 24. A Null amount prints as 0,00.
Campo Dinheiro(int linha, int coluna, const char* coluna_dados, int largura) {
  return Num(linha, coluna, coluna_dados, kDinheiro).Alinha(largura, Ajuste::CompletaEsquerda);
}

// Printed once per invoice, after Itens, so it lands on the last page. DOCUMENTO_TRANSPORTADORA is
// not a column of the query and has to be defined before this block prints; otherwise its box
// stays empty. The "0,00" literals print whatever the invoice holds.
const Bloco kTotais = {
    Dinheiro(42, 10, "BASE_ICMS", 15),
    Dinheiro(42, 35, "IMPOSTO_ICMS", 15),
    Lit(42, 72, "0,00"),
    Lit(42, 99, "0,00"),
    Dinheiro(42, 114, "TOTAL_PRODUTOS", 21),
    Dinheiro(44, 10, "FRETE", 15),
    Lit(44, 72, "0,00"),
    Dinheiro(44, 91, "VALOR_TOTAL_IPI", 12),
    Dinheiro(44, 114, "VALOR_TOTAL", 21),
    Txt(47, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(47, 81, "TIPO_FRETE"),
    Txt(47, 85, "PLACA_VEICULO"),
    Txt(47, 107, "DOCUMENTO_TRANSPORTADORA"),
    Txt(49, 2, "ENDERECO_TRANSPORTADORA"),
    Txt(49, 64, "CIDADE_TRANSPORTADORA"),
    Txt(49, 101, "UF_TRANSPORTADORA"),
    Txt(49, 107, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(51, 4, "QUANTIDADE_VOLUMES"),
    Txt(51, 21, "ESPECIE_VOLUMES"),
    Num(51, 103, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Num(51, 126, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Calc(54, 10, [](const Registro& r) { return RemoveQuebraLinha(r.Texto("OBSERVACAO_NOTA")); }),
    Calc(63, 124, Numero),
};

// The carrier's tax number from its entity by the entity's type, else the carrier's own as a
// CNPJ.
std::string DocumentoTransportadora(db::Connection& conn, const Registro& n) {
  // The carrier is joined with LEFT JOIN, so the key is Null for an invoice without one; the
  // entity query is then skipped.
  if (!n.Nulo("SEQUENCIAL_TRANSPORTADORA")) {
    const auto entidade = Executa(conn, kSqlEntidadeTransportadora,
                                  {{"SEQUENCIAL_TRANSP", n.Valor("SEQUENCIAL_TRANSPORTADORA")}});
    if (!entidade.empty()) {
      std::string cpfCnpj = entidade[0].Texto("CPF_CNPJ");
      // An entity found without a number leaves the box empty; the carrier's own CGC is used only
      // when there is no entity row.
      if (cpfCnpj.empty()) return cpfCnpj;
      // "J" selects the CNPJ format; any other type, Null included, is formatted as a CPF.
      return entidade[0].Texto("TIPO_ENTIDADE") == "J" ? FormataCNPJ(cpfCnpj) : FormataCPF(cpfCnpj);
    }
  }
  return Cnpj(n.Texto("CGC_TRANSPORTADORA"));
}

// The titles two to a line from line 17.
void Parcelas(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
              const Registro& n) {
  // Two halves of the form, each with the columns of number, due date and amount.
  constexpr int kColunas[2][3] = {{2, 24, 44}, {66, 88, 108}};
  const auto titulos = Executa(conn, form, Comando::TituloNota,
                               {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  for (size_t k = 0; k < titulos.size(); ++k) {
    const int linha = 17 + static_cast<int>(k / 2);
    const int* c = kColunas[k % 2];
    rd.Imp(linha, c[0], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, c[1], titulos[k].Texto("VENCIMENTO"));
    // Padded by hand because Imp is called directly, without the column shift that Imprime
    // applies: an 8-character amount carries 13 blanks in front of it.
    rd.Imp(linha, c[2],
           CompletaEsquerda(FormatFloat(kDinheiro, titulos[k].Numero("VALOR_PARCELA")), 21));
  }
}

// The order's rows from line 21: 18 on the first page, 17 after a carried amount; a page full
// with more than 17 rows in the invoice turns (its asterisks and stub), so a full sheet never runs
// over the totals.
void Itens(print::TRDprint& rd, const Registro& n, const std::vector<Registro>& itens) {
  // Counts records, not printed lines. An invoice of up to 17 records stays on one page, even if
  // its remark rows take two lines each.
  const bool varias = itens.size() > 17;
  int linha = 20;
  int naPagina = 0;
  double transportado = 0;
  bool continuacao = false;
  bool pendente = false;
  for (const Registro& i : itens) {
    ++linha;
    if (pendente && transportado > 0) {
      rd.Imp(linha, 10, "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, transportado));
      continuacao = true;
      pendente = false;
      ++linha;
    }
    ++naPagina;
    // A record whose ID is zero or Null is a remark, not a product. Its text goes one line lower,
    // leaving a blank line above, and therefore counts as two. With no text it still uses up one
    // line.
    if (i.Numero("ID_ITEM_SAIDA_PRODUTO") != 0) {
      Imprime(rd, kItem, i, linha);
      transportado += i.Numero("VALOR_TOTAL_PRODUTO");
    } else if (!i.Nulo("OBSERVACAO")) {
      rd.Imp(linha + 1, 15, RemoveQuebraLinha(i.Texto("OBSERVACAO")));
      ++naPagina;
      ++linha;
    }
    if (naPagina > (continuacao ? 16 : 17) && varias) {
      pendente = true;
      ++linha;
      rd.Imp(linha, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", transportado));
      Imprime(rd, kEstrelas, n);
      // On the last page the stub number comes from kTotais; a page being closed needs its own
      // copy, printed before Novapagina moves on.
      rd.Imp(63, 124, Numero(n));
      rd.Novapagina();
      Imprime(rd, kCabecalho, n);
      // The line and row counters restart with the page, while `transportado` keeps accumulating
      // over the whole invoice.
      linha = 20;
      naPagina = 0;
    }
  }
}

// The invoices of `clausula_in` on one document after the set-up dialog (a cancelled one ends
// with the silent abort), each from a new page: `compoe` lays out the invoice in its transaction
// (drawing its number when it must), then a real print marks it (serie "U" when forms are
// numbered by hand) with the further writes of `marca`, and a typed number advances once, and
// once more when the configuration numbers forms by hand; a preview writes nothing.
void DaLista(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const char* sql,
             const std::function<void(Registro&)>& compoe,
             const std::function<void(const Registro&)>& marca = {}) {
  std::vector<Registro> notas = NotasDaLista(conn, form, sql);
  rd.Abrir();
  // A cancelled dialog discards the document if it is still open and leaves through Abort, before
  // any invoice is laid out, numbered or marked.
  if (!rd.Setup()) {
    if (rd.Aberto()) rd.Descarta(0);
    Abort();
  }
  for (size_t k = 0; k < notas.size(); ++k) {
    Registro& n = notas[k];
    // The pages finished before this invoice. Its own first page is already open, from Abrir or
    // from the Novapagina of the previous round, hence the minus one: with three pages present, 2
    // is passed on. The subtraction is unsigned and needs at least one page.
    const size_t paginasAntes = rd.Documento().pages.size() - 1;
    NaTransacao(
        conn, rd,
        [&] {
          // Layout runs first, since it may draw and store the invoice's number, which `marca`
          // then uses. A preview returns false to NaTransacao at this point, ahead of the marking
          // statements.
          compoe(n);
          if (rd.OpcoesPreview.Preview) return false;
          Executa(conn, form.controla_formulario != 0 ? kSqlMarcaSerieU : kSqlMarca,
                  {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          if (marca) marca(n);
          return true;
        },
        paginasAntes);
    // Placed after the transaction, so an exception leaving it also leaves the typed number where
    // it was. With hand numbering and a positive configuration value, 500 becomes 502 for the next
    // invoice. Without hand numbering, `compoe` assigns the number afresh for each invoice, so a
    // step made here does not carry over.
    if (!rd.OpcoesPreview.Preview) {
      if (form.controla_formulario != 0) form.numero_nota_inicial += 1;
      const Variant controla = LeConfiguracao(conn, "controla_formulario");
      if (!controla.IsNull() && controla.AsFloat() > 0) form.numero_nota_inicial += 1;
    }
    // Turned only between invoices, so the document does not end on a blank page.
    if (k + 1 < notas.size()) rd.Novapagina();
  }
  rd.Fechar();
}

// ---- Calvento ----------------------------------------------------------------------------

// The invoice once, the recipient from its rural property when it has one, the load list's
// driver.
const char* const kSqlNotaCalvento = R"(SELECT /*PRG #6467*/ N.SEQUENCIAL_NOTA_SAIDA,
  N.NOTA_SAIDA, N.SITUACAO, NVL(P.CODIGO_EMPRESA, N.CODIGO_EMPRESA) AS CODIGO_EMPRESA,
  N.SEQUENCIAL_PEDIDO, N.DATA_SAIDA, N.DATA_EMISSAO, )" KAPRO_PRODUTOS_IMPRESSOS_NOTA_SAIDA("N") R"( AS TOTAL_PRODUTOS,
  N.VALOR_TOTAL, N.OBSERVACOES, )" KAPRO_DESCONTO_IMPRESSO_NOTA_SAIDA(
    "N") R"( AS DESCONTO, N.FRETE, N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO,
  N.OBSERVACOES_ADICIONAIS, N.QUANTIDADE_VOLUMES, N.ESPECIE_VOLUMES, N.MARCA,
  DECODE(N.TIPO_FRETE, 'C', '1', '2') TIPO_FRETE, N.PESO_BRUTO, N.PESO_LIQUIDO,
  C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PR.NOME || '-' || PR.ENDERECO
    ELSE C.ENDERECO || ' ' || C.NUMERO END AS ENDERECO_CLIENTE,
  CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN ' ' ELSE C.BAIRRO END AS BAIRRO_CLIENTE,
  C.CGC AS CGC_CLIENTE, C.TIPO_PESSOA, C.SUFRAMA,
  CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PR.INSCRICAO_ESTADUAL
    ELSE C.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  C.FONE AS FONE_CLIENTE, NVL(PR.CIDADE, C.CIDADE) AS CIDADE_CLIENTE,
  NVL(PR.CEP, C.CEP) AS CEP_CLIENTE, NVL(PR.UF, C.UF) AS UF_CLIENTE,
  T.SEQUENCIAL_TRANSPORTADORA, NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  NVL(R.NOME_MOTORISTA, F.NOME) AS NOME_MOTORISTA,
  NVL(T.RAZAO_SOCIAL, 'O PROPRIO') || ' - ' || NVL(R.NOME_MOTORISTA, F.NOME)
    AS TRANSPORTATORA_E_MOTORISTA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, P.PEDIDO_CLIENTE, P.OBSERVACAO_NOTA,
  P.DESCONTO_ESPECIAL, P.NUMERO_PEDIDO, R.PLACA_VEICULO, N.CODIGO_NATUREZA_OPERACAO,
  NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS ALIQUOTA_ICMS,
  KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) AS VALOR_TOTAL_IPI
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
LEFT JOIN KAPRO_AGR.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON TO_CHAR(NO.CODIGO_NATUREZA_OPERACAO) = N.CODIGO_NATUREZA_OPERACAO
WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// The value of the titles' index at the issue date and its name.
const char* const kSqlIndice = R"(SELECT /*PRG #6467*/
  KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :P_DATA_BASE) AS VALOR_INDICE, I.DESCRICAO,
  UPPER(I.DESCRICAO) AS DESCRICAO_MAIUSCULA
FROM KAPRO_FIN.TITULO_RECEBER T
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
WHERE N.SEQUENCIAL_NOTA_SAIDA = :P_SEQUENCIAL_NOTA_SAIDA)";

// The invoice's number on the product current-account movements of its order's boxes.
const char* const kSqlContaCorrenteProduto = R"(UPDATE /*PRG #6467*/
  KAPRO_VEN.CONTA_CORRENTE_PRODUTO SET DOCUMENTO = :NOTA_SAIDA
WHERE SEQUENCIAL_CONTA_CORRENTE IN (SELECT L.SEQUENCIAL_CONTA_CORRENTE
  FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L
  JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO
  JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
  WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA))";

const Bloco kCabecalhoCalvento = {
    Lit(2, 63, "XX"),
    Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO"),
    Txt(7, 34, "CODIGO_NATUREZA_OPERACAO"),
    Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
    Calc(10, 64, devolucao::DocumentoDestinatario),
    Txt(10, 87, "DATA_EMISSAO"),
    Txt(12, 2, "ENDERECO_CLIENTE"),
    Txt(12, 48, "BAIRRO_CLIENTE"),
    Txt(12, 73, "CEP_CLIENTE"),
    Txt(12, 87, "DATA_SAIDA").Corta(10),
    Txt(14, 2, "CIDADE_CLIENTE"),
    Txt(14, 60, "UF_CLIENTE"),
    Txt(14, 64, "INSCRICAO_ESTADUAL_CLIENTE"),
    Txt(40, 78, "REGISTRO_EMITENTE"),
};

// The rate as a whole number with its sign, right-aligned in 5: "18%" at column 92 gets two blanks
// and prints from column 94. A missing rate gives a bare "%".
Campo Aliquota(int coluna) {
  return Calc(0, coluna,
              [](const Registro& r) {
                return r.Nulo("ALIQUOTA_ICMS") ? std::string("%")
                                               : FormatFloat("0", r.Numero("ALIQUOTA_ICMS")) + "%";
              })
      .Alinha(5, Ajuste::CompletaEsquerda);
}

const Bloco kItemCalvento = {
    Txt(0, 2, "CODIGO_PRODUTO"),
    Calc(0, 8,
         [](const Registro& r) {
           // Up to 25 letters of the product, a slash and up to 20 of the line make at most 46
           // characters, within the outer cut of 50. From column 8 that would pass the next field,
           // at column 48, in the form's base pitch, hence the font set on this field.
           return Primeiros(
               Primeiros(r.Texto("NOME_PRODUTO"), 25) + "/" + Primeiros(r.Texto("NOME_LINHA"), 20),
               50);
         })
        .Em(print::TTipoFonte::comp17),
    Txt(0, 48, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 52, "CODIGO_UNIDADE_MEDIDA"),
    Num(0, 55, "QUANTIDADE", ",0.00").Alinha(6, Ajuste::CompletaEsquerda),
    Num(0, 65, "VALOR_UNITARIO", "#,##0.000000").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 79, "VALOR_TOTAL_PRODUTO", "##,###,##0.00#").Alinha(14, Ajuste::CompletaEsquerda),
    Aliquota(92),
};

// The counterpart of kTotaisCalvento for a page that continues: literals on the columns of the
// totals and carrier boxes, to be kept in step with that block by hand.
Bloco EstrelasCalvento() {
  return Repete(42, {8, 24, 50, 70, 82}, "******") + Repete(44, {8, 24, 50, 70, 82}, "******") +
         Bloco{Lit(47, 4, "****************"),
               Lit(47, 58, "**"),
               Lit(47, 60, "********"),
               Lit(47, 75, "***"),
               Lit(49, 4, "****************"),
               Lit(49, 48, "****************"),
               Lit(49, 71, "***"),
               Lit(49, 75, "*********"),
               Lit(51, 10, "***"),
               Lit(51, 20, "*****"),
               Lit(51, 72, "*******"),
               Lit(51, 85, "*******")};
}

// Shared by the end of a continued page and by the totals, so the order number appears on every
// page. Both blocks copy this field while the program starts, so it has to stay defined above
// them.
const Campo kPedidoCalvento =
    Calc(39, 8, [](const Registro& r) { return "Nr. Pedido: " + r.Texto("NUMERO_PEDIDO"); });

const Bloco kFimPaginaCalvento = Bloco{kPedidoCalvento} + EstrelasCalvento();

// The amounts have no width, so they start at their column instead of ending at a fixed one; only
// the two weights are right-aligned. As in the Brasquel form, DOCUMENTO_TRANSPORTADORA must be
// defined first.
const Bloco kTotaisCalvento = {
    kPedidoCalvento,
    Num(42, 3, "BASE_ICMS", kDinheiro),
    Num(42, 22, "IMPOSTO_ICMS", kDinheiro),
    Lit(42, 50, "0,00"),
    Lit(42, 70, "0,00"),
    Num(42, 82, "TOTAL_PRODUTOS", kDinheiro),
    Num(44, 3, "FRETE", kDinheiro),
    Lit(44, 22, "0,00"),
    Lit(44, 50, "0,00"),
    Lit(44, 70, "0,00"),
    Num(44, 82, "VALOR_TOTAL", kDinheiro),
    Txt(47, 4, "TRANSPORTATORA_E_MOTORISTA").Em(print::TTipoFonte::comp17),
    Txt(47, 58, "TIPO_FRETE"),
    Txt(47, 60, "PLACA_VEICULO"),
    Txt(47, 75, "DOCUMENTO_TRANSPORTADORA"),
    Txt(49, 4, "ENDERECO_TRANSPORTADORA"),
    Txt(49, 48, "CIDADE_TRANSPORTADORA"),
    Txt(49, 71, "UF_TRANSPORTADORA"),
    Txt(49, 75, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(51, 10, "QUANTIDADE_VOLUMES"),
    Txt(51, 20, "ESPECIE_VOLUMES"),
    Num(51, 72, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Num(51, 85, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Calc(54, 10, [](const Registro& r) { return RemoveQuebraLinha(r.Texto("OBSERVACAO_NOTA")); }),
};

// The index factor of the installments: 1 for titles in reais, else the index's value at the
// issue date; titles without an index are in reais. An index without a value on that date
// refuses the invoice with the warning and ends the run.
double FatorIndice(db::Connection& conn, const Registro& n) {
  // The query can return a row per title. The first one is used, so a single factor applies to all
  // the installments of the invoice.
  const auto indice = Executa(conn, kSqlIndice,
                              {{"P_SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")},
                               {"P_DATA_BASE", n.Valor("DATA_EMISSAO")}});
  if (indice.empty()) return 1;
  // Checked before the value, so titles in reais need no index value on the issue date.
  if (indice[0].Texto("DESCRICAO_MAIUSCULA") == "REAL") return 1;
  // A factor of zero would print installments of 0,00, so it is refused just like a missing value.
  if (indice[0].Nulo("VALOR_INDICE") || indice[0].Numero("VALOR_INDICE") == 0) {
    ui::MessageDlg("O índice " + indice[0].Texto("DESCRICAO") +
                       " não tem valor na data de emissão da nota " + n.Texto("NOTA_SAIDA") + ".",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    // Raised while the invoice is being laid out, so the statements that mark it as printed are
    // not reached.
    Abort();
  }
  return indice[0].Numero("VALOR_INDICE");
}

void ParcelasCalvento(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                      const Registro& n) {
  const auto titulos = Executa(conn, form, Comando::TituloNota,
                               {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  // Without titles there is nothing to convert; returning here also avoids the index query and its
  // warning.
  if (titulos.empty()) return;
  const double fator = FatorIndice(conn, n);
  // One installment's place: the form line, the columns of its number, due date and amount, and
  // the width the amount is padded to.
  struct Lugar {
    int linha, numero, vencimento, valor, largura;
  };
  constexpr Lugar kLugares[] = {
      {17, 2, 17, 31, 15}, {18, 2, 17, 31, 15}, {17, 50, 65, 78, 21}, {18, 50, 65, 78, 21}};
  // The second bound keeps the index inside the four places of the table.
  for (size_t k = 0; k < titulos.size() && k < 4; ++k) {
    const Lugar& l = kLugares[k];
    rd.Imp(l.linha, l.numero, titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(l.linha, l.vencimento, titulos[k].Texto("VENCIMENTO"));
    // The factor is applied before formatting: 100,00 at an index value of 2,5 prints as 250,00.
    // In a width of 15 at column 31, those 6 characters end at column 45.
    rd.Imp(l.linha, l.valor,
           CompletaEsquerda(FormatFloat(kDinheiro, titulos[k].Numero("VALOR_PARCELA") * fator),
                            l.largura));
  }
}

// The rows from line 21: 16 lines on the first page, the carried amount and 15 on a continued
// one; an item's note takes one or two lines more. A full page turns when rows follow.
void ItensCalvento(print::TRDprint& rd, Registro& n, const std::vector<Registro>& itens) {
  // The lines a record weighs: one for the row, a second for a note of up to 55 characters, a
  // third for a longer one. The limit of 55 must match the split used when the note is printed, or
  // `total` no longer agrees with `naPagina`.
  auto linhasDe = [](const Registro& i) {
    if (i.Nulo("OBSERVACAO_PRODUTO")) return 1;
    return Comprimento(i.Texto("OBSERVACAO_PRODUTO")) > 55 ? 3 : 2;
  };
  int total = 0;
  for (const Registro& i : itens) total += linhasDe(i);
  // Here `linha` is the next free line, advanced after printing, in contrast to Itens, where it is
  // the last line used.
  int linha = 21;
  int naPagina = 0;
  int reserva = 0;
  double transportado = 0;
  bool continua = false;
  for (size_t k = 0; k < itens.size(); ++k) {
    const Registro& i = itens[k];
    // Printed when the next record arrives. From then on `reserva` takes one line off the page's
    // limit, to pay for the carry-in line; it is not reset on later pages.
    if (continua && transportado > 0) {
      rd.Imp(linha, 1, "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, transportado));
      reserva = 1;
      continua = false;
      ++linha;
    }
    ++naPagina;
    // A record without an item ID prints nothing and uses no form line, but it has already been
    // counted in `naPagina`.
    if (i.Numero("ID_ITEM_SAIDA_PRODUTO") != 0) {
      Imprime(rd, kItemCalvento, i, linha);
      ++linha;
      if (!i.Nulo("OBSERVACAO_PRODUTO")) {
        const std::string nota = i.Texto("OBSERVACAO_PRODUTO");
        // A note of 70 characters gives 55 on the first line and 15 on the second. The second
        // slice takes up to 120, so a note prints as far as its 175th character.
        rd.ImpF(linha++, 7, Trecho(nota, 1, 55), print::TTipoFonte::comp17);
        ++naPagina;
        if (Comprimento(nota) > 55) {
          rd.ImpF(linha++, 7, Trecho(nota, 56, 120), print::TTipoFonte::comp17);
          ++naPagina;
        }
      }
      transportado += i.Numero("VALOR_TOTAL_PRODUTO");
    }
    // The page turns at 16 counted lines, or at 15 after a carry-in, and only if another record
    // follows, so the totals do not end up alone on a new page. Rows with notes can step over the
    // limit, which is why the test is not an equality.
    if (naPagina > 15 - reserva && total > 15 && naPagina < total && k + 1 < itens.size()) {
      continua = true;
      ++linha;
      rd.Imp(linha, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", transportado));
      Imprime(rd, kFimPaginaCalvento, n);
      rd.Novapagina();
      Imprime(rd, kCabecalhoCalvento, n);
      linha = 22;
      naPagina = 0;
    }
  }
}

}  // namespace

void ImprimeNotaSaidaBrasquel(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(2);
  // The geometry is set before DaLista, which opens the document.
  rd.TamanhoQteLinhas = 66;
  rd.TamanhoQteColunas = 136;
  rd.FonteTamanhoPadrao = print::TSize::S17cpp;
  rd.CortaColunas = false;
  DaLista(conn, form, rd, kSqlNota, [&](Registro& n) {
    // Without hand numbering the form number follows the invoice's own; otherwise the typed number
    // stands and DaLista advances it between invoices.
    if (form.controla_formulario == 0) form.numero_nota_inicial = n.Numero("NOTA_SAIDA");
    n.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
    n.Define("HORA_IMPRESSAO", Variant(FormatDateTime("hh:nn:ss", Now())));
    const auto itens =
        Executa(conn, form, Comando::ItemPedido, {{"SEQ_NOTA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
    // The order matters: Itens may turn pages, so the installments before it stay on the first
    // page and the totals after it fall on the last.
    Imprime(rd, kCabecalho, n);
    Parcelas(conn, form, rd, n);
    Itens(rd, n, itens);
    n.Define("DOCUMENTO_TRANSPORTADORA", Variant(DocumentoTransportadora(conn, n)));
    Imprime(rd, kTotais, n);
  });
}

void ImprimeNotaSaidaCalvento(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(3);
  rd.TamanhoQteLinhas = 66;
  rd.TamanhoQteColunas = 80;
  rd.FonteTamanhoPadrao = print::TSize::S12cpp;
  rd.CortaColunas = false;
  const std::string registro =
      ReadSetting("KAPRO_CALVENTO_REGISTRO", "RegistroEmitente", "Calvento");
  const std::string devolucao =
      ReadSetting("KAPRO_CALVENTO_DEVOLUCAO", "LocalDevolucao", "Calvento");
  // The address is appended straight after the colon that ends the declaration.
  const std::string declaracao = std::string(kDeclaracao) + devolucao;
  DaLista(
      conn, form, rd, kSqlNotaCalvento,
      [&](Registro& n) {
        // A form number drawn for an invoice not printed before, stored with it at once.
        if (form.controla_formulario == 0) {
          if (n.Texto("SITUACAO") == "I") {
            // An invoice already marked as printed keeps its stored number, so a reprint does not
            // use up another.
            form.numero_nota_inicial = n.Numero("NOTA_SAIDA");
          } else {
            // Drawn per invoice for the company of the order, or the invoice's own company when
            // the order gives none.
            form.numero_nota_inicial = PulaMilhao(ProximaNota(conn, n.Valor("CODIGO_EMPRESA")));
            // Stored before the next invoice of the run asks for its number. The value is cast to
            // an integer, so it is bound without decimals.
            Executa(conn, form, Comando::AtualizaNota,
                    {{"NOTA", Variant(static_cast<int64_t>(form.numero_nota_inicial))},
                     {"EMPRESA", n.Valor("CODIGO_EMPRESA")},
                     {"SEQUENCIAL_PEDIDO", n.Valor("SEQUENCIAL_PEDIDO")},
                     {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          }
        }
        n.Define("REGISTRO_EMITENTE", Variant(registro));
        const auto itens = Executa(conn, form, Comando::ItemPedido,
                                   {{"SEQ_NOTA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
        Imprime(rd, kCabecalhoCalvento, n);
        ParcelasCalvento(conn, form, rd, n);
        ItensCalvento(rd, n, itens);
        int linha = 33;
        for (const Registro& o : Executa(conn, form, Comando::ObsCalvento,
                                         {{"SEQ_NOTA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}}))
          rd.Imp(++linha, 2, RemoveQuebraLinha(o.Texto("OBSERVACAO")));
        n.Define("DOCUMENTO_TRANSPORTADORA", Variant(DocumentoTransportadora(conn, n)));
        Imprime(rd, kTotaisCalvento, n);
        for (int k = 0; k < 7; ++k)
          rd.ImpF(53 + k, 2, RemoveAcentos(Trecho(declaracao, 60 * k + 1, k < 6 ? 60 : 40)),
                  print::TTipoFonte::comp17);
      },
      [&](const Registro& n) {
        // Called by DaLista for a real print, inside the transaction and before the number
        // advances, so the movements receive the number of this very invoice.
        Executa(conn, kSqlContaCorrenteProduto,
                {{"NOTA_SAIDA", Variant(form.numero_nota_inicial)},
                 {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
      });
}

}  // namespace kapro::prints::saida
