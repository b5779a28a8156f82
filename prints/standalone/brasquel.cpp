// The Brasquel firm's standalone-invoice form: 14 item lines a page (13 under a brought-forward
// line), the page header on every page, the form number from a counter of the run when the
// forms are not controlled; every listed invoice prints, whatever its origin or state.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// The ids come from KAPRO.CLAUSULA_IN under CHAVE 0, so the run's list has to be there before this
// query. The joins to the customer and the order category are inner: an invoice lacking either row
// is not returned, while one without a carrier is. A customer with UF 'EX' gets blank document,
// registration, phone, CEP and UF. HORA_SAIDA is the database clock at query time, not a stored
// time.
const char* const kSqlCabecalhoBrasquel = R"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA,
  N.DATA_SAIDA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.OBSERVACOES, N.DESCONTO,
  N.FRETE, N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO, N.OBSERVACOES_ADICIONAIS,
  N.QUANTIDADE_VOLUMES, N.ESPECIE_VOLUMES, N.MARCA,
  CASE WHEN N.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE, N.PESO_BRUTO,
  N.PESO_LIQUIDO, N.VALOR_IPI, N.SITUACAO, N.CODIGO_EMPRESA,
  C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE,
  C.BAIRRO AS BAIRRO_CLIENTE, CASE WHEN C.UF = 'EX' THEN '' ELSE C.CGC END AS CGC_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.FONE END AS FONE_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.CEP END AS CEP_CLIENTE, C.CIDADE AS CIDADE_CLIENTE,
  C.TIPO_PESSOA, CASE WHEN C.UF = 'EX' THEN '' ELSE C.UF END AS UF_CLIENTE, C.SUFRAMA,
  T.SEQUENCIAL_TRANSPORTADORA,
  CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN '' ELSE T.RAZAO_SOCIAL END
    AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.CEP AS CEP_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA,
  T.CGC AS CGC_TRANSPORTADORA, T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP,
  N.PLACA_VEICULO,
  KAPRO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO,
  KAPRO_VEN.DESCRICAO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS ALIQUOTA_ICMS,
  KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) AS VALOR_TOTAL_IPI,
  CP.DESCRICAO AS DESCRICAO_CATEGORIA, TO_CHAR(SYSDATE, 'HH24:MI:SS') AS HORA_SAIDA
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY N.SEQUENCIAL_NOTA_SAIDA)";

// The items by product code; those without a code after the others.
const char* const kSqlItensBrasquel = R"(SELECT I.SEQUENCIAL_ITEM_NOTA_SERVICO,
  I.CODIGO_SITUACAO_TRIBUTARIA, I.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.VALOR_UNITARIO,
  I.DESCRICAO AS NOME_PRODUTO, I.ICMS AS ALIQUOTA_ICMS, I.VALOR_TOTAL AS VALOR_TOTAL_PRODUTO,
  CF.CODIGO_CLASSIFICACAO, I.CODIGO_PRODUTO
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
ORDER BY CASE WHEN I.CODIGO_PRODUTO IS NULL THEN 1 ELSE 0 END, I.CODIGO_PRODUTO,
  I.SEQUENCIAL_ITEM_NOTA_SERVICO)";

// The titles by due date (the date, not its text).
const char* const kSqlTitulosBrasquel = R"(SELECT T.NUMERO_TITULO, T.VALOR AS VALOR_PARCELA,
  TO_CHAR(CASE WHEN C.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL
    ELSE T.DATA_VENCIMENTO END, 'DD/MM/YYYY') AS VENCIMENTO
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
CROSS JOIN KAPRO.CONFIG_KAPRO C
WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
ORDER BY CASE WHEN C.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL
  ELSE T.DATA_VENCIMENTO END, T.SEQUENCIAL_TITULO_RECEBER)";

// Used when the forms are not controlled: it sets the printed state and series U, and stores no
// form number.
const char* const kSqlMarcaSerie = R"(UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I', SERIE = 'U'
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// Counts printed lines, not items: a wrapped product name or an invoice remark uses up several of
// them.
constexpr int kLinhasPagina = 14;

// The form number: the shortest decimal text of the number, its last six characters.
std::string NumeroBrasquel(const Registro& r) {
  return UltimosSeis(r.Numero("NUMERO_FORMULARIO"));
}

// `natureza` is how many characters of the operation description fit. It starts at column 2, so 30
// characters end at column 31, clear of the code at column 47.
Bloco CabecalhoBrasquel(int natureza) {
  return {Lit(2, 90, "X"),
          Calc(3, 124, NumeroBrasquel),
          Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(natureza),
          Txt(7, 47, "CODIGO_NATUREZA_OPERACAO"),
          Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
          Txt(10, 90, "DOCUMENTO"),
          Txt(10, 125, "DATA_EMISSAO"),
          Txt(12, 2, "ENDERECO_CLIENTE"),
          Txt(12, 65, "BAIRRO_CLIENTE"),
          Txt(12, 104, "CEP_CLIENTE"),
          Txt(12, 125, "DATA_SAIDA").Corta(10),
          Txt(14, 2, "CIDADE_CLIENTE"),
          Txt(14, 84, "UF_CLIENTE"),
          Txt(14, 90, "INSCRICAO_ESTADUAL_CLIENTE"),
          Txt(14, 126, "HORA_SAIDA")};
}

// Continuation pages allow 30 characters of the operation description, against 25 on the first
// page.
const Bloco kCabecalhoSeguinte = CabecalhoBrasquel(30);

const Bloco kItem = {
    Txt(0, 1, "CODIGO_PRODUTO").Alinha(8, Ajuste::CompletaEsquerda),
    Txt(0, 62, "CODIGO_CLASSIFICACAO"),
    Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 74, "CODIGO_UNIDADE_MEDIDA"),
    Num(0, 84, "QUANTIDADE", ",0.00").Alinha(6, Ajuste::CompletaEsquerda),
    Num(0, 95, "VALOR_UNITARIO", "#,##0.00####").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 115, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(14, Ajuste::CompletaEsquerda),
    Calc(0, 132, [](const Registro& i) {
      // Null is tested apart from zero: a missing rate takes the mask with optional digits only, a
      // recorded rate of 0 the one that keeps its digit.
      return CompletaEsquerda(i.Nulo("ALIQUOTA_ICMS")
                                  ? FormatFloat("##%", 0)
                                  : FormatFloat("0%", i.Numero("ALIQUOTA_ICMS")),
                              5);
    })};

Campo Direita(int linha, int coluna, const char* dados, int largura) {
  // Padding on the left fixes the right edge: column 114 with width 21 ends at column 134, so the
  // product total and the invoice total line up.
  return Dinheiro(linha, coluna, dados).Alinha(largura, Ajuste::CompletaEsquerda);
}

// Absolute positions, printed once on the last page. The "0,00" entries are fixed text, not
// invoice values.
const Bloco kTotais = {
    Direita(42, 10, "BASE_ICMS", 15),
    Direita(42, 35, "IMPOSTO_ICMS", 15),
    Lit(42, 72, "0,00"),
    Lit(42, 99, "0,00"),
    Direita(42, 114, "TOTAL_PRODUTOS", 21),
    Direita(44, 10, "FRETE", 15),
    Lit(44, 72, "0,00"),
    Direita(44, 91, "VALOR_IPI", 12),
    Direita(44, 114, "VALOR_TOTAL", 21),
    Txt(47, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(47, 81, "TIPO_FRETE"),
    Txt(47, 85, "PLACA_VEICULO"),
    Txt(47, 107, "CGC_TRANSPORTADORA"),
    Txt(49, 2, "ENDERECO_TRANSPORTADORA"),
    Txt(49, 64, "CIDADE_TRANSPORTADORA"),
    Txt(49, 101, "UF_TRANSPORTADORA"),
    Txt(49, 107, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(51, 4, "QUANTIDADE_VOLUMES"),
    Txt(51, 21, "ESPECIE_VOLUMES"),
    Num(51, 103, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Num(51, 126, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Calc(63, 124, NumeroBrasquel)};

const Bloco kAsteriscos =
    Repete(42, {14, 40, 63, 93, 123}, "******") + Repete(44, {14, 40, 63, 93, 123}, "******") +
    Bloco{Lit(47, 6, "****************")} + Repete(47, {82, 102}, "***") +
    Repete(47, {87, 114}, "********") + Repete(49, {6, 65}, "****************") +
    Bloco{Lit(49, 102, "***"), Lit(49, 114, "*********"), Lit(51, 6, "***"), Lit(51, 28, "*****")} +
    Repete(51, {103, 127}, "*******") + Bloco{Calc(63, 124, NumeroBrasquel)};

// The paging of one invoice: the line, the lines on the page, the estimate and the carried sum.
class PaginasBrasquel {
 public:
  PaginasBrasquel(Nota& n, double estimativa) : n_(n), estimativa_(estimativa) {}

  // The page is full while more lines are due: the carried line, the asterisks, the next page.
  // A page changes whenever it is full, so an estimate that fell short still pages.
  void Transporte() {
    print::TRDprint& rd = n_.rd;
    // An invoice of exactly 14 estimated lines stays on one page, since 14 > 14 is false. With 15,
    // the page changes once 14 lines are counted, and once 13 are on pages after a brought-forward
    // line.
    if (naPagina_ >= kLinhasPagina - mostrado_ && estimativa_ > kLinhasPagina) {
      pendente_ = true;
      rd.Imp(++linha, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
      Imprime(rd, kAsteriscos, n_.r);
      rd.Novapagina();
      // Reads the same record as the first header, so DOCUMENTO and the form number must already
      // be defined in it.
      Imprime(rd, kCabecalhoSeguinte, n_.r);
      linha = 20;
      naPagina_ = 0;
    }
    // This method runs after every line, so `pendente_` is what keeps the brought-forward line to
    // one per page change.
    if (pendente_ && soma_ > 0) {
      rd.Imp(linha, 10, "DE TRANSPORTE .....  " + FormatFloat("###,###,##0.00", soma_));
      mostrado_ = 1;
      pendente_ = false;
      ++linha;
    }
  }

  void Item(const Registro& i) {
    print::TRDprint& rd = n_.rd;
    ++naPagina_;
    Imprime(rd, kItem, i, linha);
    // Added before the name is wrapped: if the page changes in the middle of a name, the carried
    // amount already includes this item, whose value stands on the page being closed.
    soma_ += i.Numero("VALOR_TOTAL_PRODUTO");
    const std::string nome = RemoveQuebraLinha(RemoveAcentos(i.Texto("NOME_PRODUTO")));
    rd.Imp(linha, 10, Trecho(nome, 1, 50));
    // At most four pieces, so 200 characters print. A name of 120 takes three lines: 1-50, 51-100
    // and 101-120; one of exactly 50 takes no extra line.
    for (int k = 1; k < 4 && Comprimento(nome) > k * 50; ++k) {
      ++linha;
      ++naPagina_;
      // Wrapped pieces are not in the constructor's estimate; adding them here lets 12 items with
      // long names pass 14 and page.
      ++estimativa_;
      Transporte();
      rd.Imp(linha, 10, Trecho(nome, k * 50 + 1, 50));
    }
    ++linha;
    Transporte();
  }

  // An ICMS-group text after one blank line: whole up to 55 characters, else 55 and 100.
  void Observacao(const std::string& texto) {
    // The blank line counts as well: a text of up to 55 characters uses two lines of the page, a
    // longer one three.
    ++naPagina_;
    ++linha;
    auto parte = [&](const std::string& trecho) {
      ++naPagina_;
      Transporte();
      n_.rd.ImpF(linha++, 7, trecho, TTipoFonte::comp17);
    };
    if (Comprimento(texto) <= 55) {
      parte(texto);
    } else {
      parte(Trecho(texto, 1, 55));
      // Covers characters 56 to 155; anything beyond does not print.
      parte(Trecho(texto, 56, 100));
    }
    Transporte();
  }

  // The line the next print goes to.
  int linha = 21;

 private:
  Nota& n_;
  // Expected lines of the whole invoice, not of the page; it only grows.
  double estimativa_;
  int naPagina_ = 0;
  // Becomes 1 with the first brought-forward line and stays so, which lowers every later page from
  // 14 lines to 13.
  int mostrado_ = 0;
  // Never reset at a page change, so each carried amount is the total since the first item.
  double soma_ = 0;
  bool pendente_ = false;
};

void CorpoBrasquel(Nota& n, bool controlados, double& contador) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  // The mask goes by the person type alone: a foreign recipient gets the CPF one.
  r.Define("DOCUMENTO", Variant(DocumentoPorTipo(r)));
  static const Bloco kCabecalho = CabecalhoBrasquel(25);
  Imprime(rd, kCabecalho, r);
  // Loaded whole, because the number of items goes into the estimate before the first one prints.
  const auto itens =
      Consulta(n.conn, kSqlItensBrasquel, {{"SEQ_NOTA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  std::vector<std::string> observacoes;
  for (const Registro& o : n.ObservacoesGrupo()) observacoes.push_back(o.Texto("OBSERVACAO"));
  double estimativa = static_cast<double>(itens.size());
  // Ten items and one remark of 60 characters give an estimate of 12.
  for (const std::string& o : observacoes) estimativa += Comprimento(o) > 55 ? 2 : 1;

  const auto titulos = Consulta(n.conn, kSqlTitulosBrasquel,
                                {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  for (size_t k = 0; k < titulos.size(); ++k) {
    const int linha = 17 + static_cast<int>(k / 2);
    const int coluna = k % 2 == 0 ? 0 : 1;
    static constexpr int kNumero[] = {2, 70}, kVencimento[] = {24, 89}, kValor[] = {44, 108};
    rd.Imp(linha, kNumero[coluna], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, kVencimento[coluna], titulos[k].Texto("VENCIMENTO"));
    rd.Imp(linha, kValor[coluna],
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR_PARCELA")), 21));
  }

  PaginasBrasquel paginas(n, estimativa);
  for (const Registro& i : itens) paginas.Item(i);
  for (const std::string& o : observacoes) paginas.Observacao(o);

  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  for (int k = 0; k < 4 && Comprimento(corpo) > k * 90; ++k)
    rd.Imp(36 + k, 7, Trecho(corpo, k * 90 + 1, 90));
  Imprime(rd, kTotais, r);

  // The invoice is marked only after its last page has been sent to the printer object, and even
  // if it was already marked.
  if (controlados)
    MarcaImpressa(n.conn, r);
  else
    n.conn.ExecSQL(kSqlMarcaSerie, {r.Valor("SEQUENCIAL_NOTA_SAIDA")});
  // Advanced last, so one number holds for all pages of an invoice and the next invoice gets the
  // following one.
  if (!controlados) ++contador;
}

}  // namespace

void ImprimeNotaAvulsaBrasquel(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  // With the forms not controlled the run numbers them from 1, one per invoice.
  const bool controlados = FormulariosControlados(conn);
  double contador = 1;
  LayoutAvulsa l;
  l.nome = "Brasquel";
  // 66 lines at six per inch make an 11-inch form; the lowest line printed is 63.
  l.pagina = {66, 140, print::TLinha::Seis, print::TSize::S17cpp};
  l.sqlCabecalho = kSqlCabecalhoBrasquel;
  l.numeracao = Numeracao::Propria;
  // Captures by reference so that `contador` carries over from one invoice to the next; the
  // callback must not outlive this function.
  l.corpo = [&](Nota& n) {
    // Defined before the body runs, since the header and the foot both read it.
    if (!controlados) n.r.Define("NUMERO_FORMULARIO", Variant(contador));
    CorpoBrasquel(n, controlados, contador);
  };
  ImprimeAvulsas(l, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
