// The Hestral firm's standalone-invoice forms, the older and the newer: every listed invoice,
// whatever its origin; the rural property chosen on the list form in place of the customer's
// address; the form number drawn from the company's sequence and written back before the
// pages when forms are controlled; items and the tax rules' remarks as rows, 14 to a sheet,
// over further sheets with the amount carried.
#include <algorithm>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/layout/hestral.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Rows that fit on a sheet. Once an amount has been carried the limit drops to 13, because the
// carried line takes one.
constexpr int kLinhas = 14;

// The invoices come from KAPRO.CLAUSULA_IN under key 0, so that table must be filled before this
// runs. For a customer abroad (UF 'EX') the tax numbers, postcode, phone and state are blanked,
// while UF_CADASTRO keeps the registered state for Propriedade to test. The carrier is an outer
// join, so invoices without one are still listed.
const char* const kSqlCabecalho = R"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.CODIGO_EMPRESA, N.NOTA_SAIDA,
  N.SEQUENCIAL_PEDIDO, N.ESPECIE, N.SERIE, N.DATA_SAIDA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS,
  N.VALOR_TOTAL, N.DESCONTO, N.FRETE, N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO,
  N.OBSERVACOES_ADICIONAIS, N.QUANTIDADE_VOLUMES, N.ESPECIE_VOLUMES, N.MARCA, N.SITUACAO,
  N.SEQUENCIAL_ROMANEIO, N.VALOR_IPI, CASE WHEN N.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  N.PESO_BRUTO, N.PESO_LIQUIDO, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE, C.BAIRRO AS BAIRRO_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, CASE WHEN C.UF = 'EX' THEN '' ELSE C.CEP END AS CEP_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.UF END AS UF_CLIENTE, C.UF AS UF_CADASTRO,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.CGC END AS CGC_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE C.FONE END AS FONE_CLIENTE, C.TIPO_PESSOA,
  T.SEQUENCIAL_TRANSPORTADORA,
  CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN '' ELSE T.RAZAO_SOCIAL END
    AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.CIDADE AS CIDADE_TRANSPORTADORA,
  T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, N.PLACA_VEICULO,
  KAPRO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS CODIGO_NATUREZA_OPERACAO,
  KAPRO_VEN.DESCRICAO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS_SUBSTITUICAO,
  KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(N.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS_SUBSTITUICAO,
  KAPRO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) AS VALOR_TOTAL_IPI,
  CP.DESCRICAO AS DESCRICAO_CATEGORIA
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA
WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY N.SEQUENCIAL_NOTA_SAIDA)";

// Missing district, city or state become '.', and a missing state registration falls back to the
// producer's. CEP and CNPJ are left null, and Propriedade tests the CNPJ itself.
const char* const kSqlPropriedade = R"(SELECT P.ENDERECO, NVL(P.BAIRRO, '.') AS BAIRRO,
  NVL(P.INSCRICAO_ESTADUAL, P.INSCRICAO_PRODUTOR) AS INSCRICAO_PRODUTOR,
  NVL(P.CIDADE, '.') AS CIDADE, P.CEP, NVL(P.UF, '.') AS UF, P.CNPJ
FROM KAPRO_COOP.PROPRIEDADE_RURAL P WHERE P.ID_PROPRIEDADE_RURAL = :PROPRIEDADE)";

// The order by due date, then by title, decides which title is printed: Cabecalho takes the first
// row.
const char* const kSqlTitulos = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO,
  T.DATA_VENCIMENTO, T.VALOR, R.SEQUENCIAL_NOTA_SAIDA
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER)";

// The property chosen on the list form takes the place of the customer's, for every invoice.
void Propriedade(Nota& n) {
  Registro& r = n.r;
  // When no property was chosen or the id is unknown, the query gives no row and the customer's
  // own data stays.
  const auto propriedades =
      Consulta(n.conn, kSqlPropriedade, {{"PROPRIEDADE", r.Valor("ID_PROPRIEDADE_LISTA")}});
  if (propriedades.empty()) return;
  const Registro& p = propriedades.front();
  r.Define("ENDERECO_CLIENTE", p.Valor("ENDERECO"));
  r.Define("BAIRRO_CLIENTE", p.Valor("BAIRRO"));
  r.Define("INSCRICAO_ESTADUAL_CLIENTE", p.Valor("INSCRICAO_PRODUTOR"));
  r.Define("CIDADE_CLIENTE", p.Valor("CIDADE"));
  r.Define("CEP_CLIENTE", p.Valor("CEP"));
  r.Define("UF_CLIENTE", p.Valor("UF"));
  // The CNPJ is replaced under two conditions: the property has one and the customer is not
  // registered abroad. The test needs UF_CADASTRO, since UF_CLIENTE already holds the property's
  // state by now.
  if (r.Texto("UF_CADASTRO") != "EX" && !p.Texto("CNPJ").empty())
    r.Define("CGC_CLIENTE", p.Valor("CNPJ"));
}

// Controlled forms: a first print draws the company's next number (never one ending in six
// zeros) and writes it back with the state, before the pages.
void Numera(Nota& n) {
  Registro& r = n.r;
  // A reprint, or a company without controlled forms, draws nothing and keeps the
  // NUMERO_FORMULARIO already in the record.
  if (!FormulariosControlados(n.conn) || r.Texto("SITUACAO") == "I") return;
  const double numero = SemSeisZeros(ProximoNumero(n.conn, r));
  // UF_CLIENTE is the property's state when one was chosen, so Propriedade has to run before this.
  // The number is then put in the record for the headers and feet to print.
  GravaImpressao(n.conn, r, numero, true, Variant(r.Texto("UF_CLIENTE")));
  r.Define("NUMERO_FORMULARIO", Variant(numero));
}

// The number without leading zeros; its last six characters when longer.
std::string TextoNumero(const Registro& r) {
  return UltimosSeis(r.Numero("NUMERO_FORMULARIO"));
}

// Prints the header of the first sheet and, with `primeira` false, of the following ones, where
// the postcode is formatted differently and the title line is left out.
void Cabecalho(Nota& n, bool primeira) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  const std::string cep = r.Texto("CEP_CLIENTE");
  const std::string data = r.Texto("DATA_SAIDA");
  rd.Imp(3, 130, TextoNumero(r));
  rd.Imp(3, 104, "X");
  rd.Imp(8, 24, Primeiros(r.Texto("DESCRICAO_NATUREZA_OPERACAO"), 25));
  rd.Imp(8, 50, r.Texto("CODIGO_NATUREZA_OPERACAO"));
  rd.Imp(11, 24, r.Texto("CODIGO_CLIENTE") + "- " + r.Texto("RAZAO_SOCIAL_CLIENTE"));
  rd.Imp(11, 101, r.Texto("CGC_CLIENTE"));
  rd.Imp(11, 126, r.Texto("DATA_EMISSAO"));
  rd.Imp(13, 24, r.Texto("ENDERECO_CLIENTE"));
  rd.Imp(13, 81, r.Texto("BAIRRO_CLIENTE"));
  // On following sheets the postcode is split after its fifth character: 12345678 becomes
  // 12345-678. The first sheet prints the text as it is in the record.
  rd.Imp(13, 109, primeira ? cep : Trecho(cep, 1, 5) + "-" + Trecho(cep, 6, 3));
  rd.Imp(13, 126, Trecho(data, 1, 10));
  rd.Imp(15, 24, r.Texto("CIDADE_CLIENTE"));
  rd.Imp(15, 75, r.Texto("FONE_CLIENTE"));
  rd.Imp(15, 92, r.Texto("UF_CLIENTE"));
  rd.Imp(15, 102, r.Texto("INSCRICAO_ESTADUAL_CLIENTE"));
  rd.Imp(15, 126, Trecho(data, 11, 20));
  if (!primeira) return;
  const auto titulos =
      Consulta(n.conn, kSqlTitulos, {{"SEQUENCIAL_NOTA_SAIDA", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  if (titulos.empty()) return;
  const Registro& t = titulos.front();
  const std::string numero = t.Texto("NUMERO_TITULO");
  // The part after the first hyphen of the title number is joined to the form number. With form
  // 512, title "1234-2" prints as "512-2"; a title without a hyphen is used whole.
  const size_t hifen = numero.find('-');
  rd.Imp(16, 45,
         "Titulo : " + FormatFloat("0", r.Numero("NUMERO_FORMULARIO")) + "-" +
             (hifen == std::string::npos ? numero : numero.substr(hifen + 1)) +
             "  VENC : " + t.Texto("DATA_VENCIMENTO") + " Valor : " + t.Texto("VALOR"));
}

// A rate "##%" (the column's picture), "0%" without one.
Campo Aliquota(int coluna, const char* coluna_dados, const char* formato, int largura) {
  // The lambda keeps the bare pointers to the column name and the picture, so both must outlive
  // the field; the callers pass string literals. A null rate in a width of 3 comes out as " 0%".
  return Calc(0, coluna, [coluna_dados, formato, largura](const Registro& r) {
    return CompletaEsquerda(
        r.Nulo(coluna_dados) ? std::string("0%") : FormatFloat(formato, r.Numero(coluna_dados)),
        largura);
  });
}

// One item row for either form: `novo` moves the columns from the tax code onwards and adds the
// IPI rate and amount. Just the first 40 characters of the description are here; Folhas::Item
// prints the rest below.
Bloco ItemHestral(bool novo) {
  Bloco b = {Txt(0, 24, "CODIGO_PRODUTO").Alinha(7, Ajuste::CompletaEsquerda),
             Calc(0, 33, [](const Registro& r) { return Trecho(Descricao(r), 1, 40); }),
             Txt(0, novo ? 80 : 89, "CODIGO_SITUACAO_TRIBUTARIA"),
             Txt(0, novo ? 88 : 93, "CODIGO_UNIDADE_MEDIDA"),
             Num(0, novo ? 88 : 95, "QUANTIDADE", ",0.00").Alinha(10, Ajuste::CompletaEsquerda),
             Num(0, novo ? 96 : 105, "VALOR_UNITARIO", "#,##0.00####")
                 .Alinha(12, Ajuste::CompletaEsquerda),
             Num(0, novo ? 111 : 120, "VALOR_TOTAL", "###,###,##0.00")
                 .Alinha(11, Ajuste::CompletaEsquerda),
             novo ? Aliquota(123, "ICMS", "##%", 3) : Aliquota(133, "ICMS", "###%", 5)};
  if (novo) {
    b.push_back(Aliquota(127, "IPI", "##%", 3));
    b.push_back(Num(0, 129, "IPI_VALOR", "###,##0.00").Alinha(9, Ajuste::CompletaEsquerda));
  }
  return b;
}

// Asterisks for the total and carrier boxes of a sheet that continues. Their lines, 41 to 50, are
// those CorpoHestral fills with figures on the last sheet.
Bloco Enchimentos() {
  return Repete(41, {24, 52, 72, 94, 115}, "******") + Repete(43, {24, 52, 94, 115}, "******") +
         Bloco{Lit(46, 24, "****************"),
               Lit(46, 95, "***"),
               Lit(46, 114, "********"),
               Lit(48, 24, "****************"),
               Lit(48, 81, "*******"),
               Lit(48, 114, "*********"),
               Lit(50, 30, "***"),
               Lit(50, 46, "*****"),
               Lit(50, 64, "DIVERSAS")} +
         Repete(50, {83, 102, 119}, "*******");
}

// Keeps the place on the sheet while rows are printed and breaks to a new one when it is full.
// `linha_` is the next print line, `naFolha_` the rows used on this sheet, `total_` the rows of
// the whole invoice and `soma_` the amount so far, which is never reset. The first header must be
// printed before the first row, and items come before remarks so that the carried sum is right.
class Folhas {
 public:
  Folhas(Nota& n, int linhas) : n_(n), total_(linhas) {}

  void VerificaQuebraPagina() {
    print::TRDprint& rd = n_.rd;
    // The test on `total_` keeps an invoice that exactly fills one sheet from opening a second:
    // with 14 one-line items the sheet is full but `total_` is not above 14. With 15, the break
    // comes after the fourteenth.
    if (naFolha_ >= (transportado_ ? kLinhas - 1 : kLinhas) && total_ > kLinhas) {
      pendente_ = true;
      rd.Imp(++linha_, 32, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
      static const Bloco kEnchimentos = Enchimentos();
      Imprime(rd, kEnchimentos, n_.r);
      rd.Imp(53, 78, kPostoFiscalHestral);
      rd.Imp(64, 124, TextoNumero(n_.r));
      rd.Novapagina();
      Cabecalho(n_, false);
      linha_ = 18;
      naFolha_ = 0;
    }
    if (pendente_ && soma_ != 0) {
      rd.Imp(linha_, 32, "DE TRANSPORTE .....  " + FormatFloat("###,###,##0.00", soma_));
      transportado_ = true;
      pendente_ = false;
      ++linha_;
    }
  }

  void Item(const Bloco& item, const Registro& i) {
    ++naFolha_;
    Imprime(n_.rd, item, i, linha_);
    // The amount is added before the description's further lines, so a break in the middle of an
    // item carries that item's value too.
    soma_ += i.Numero("VALOR_TOTAL");
    const std::string nome = Descricao(i);
    // Further pieces start at characters 41, 81, 121 and 161, so up to 200 characters are printed.
    // A description of 90 takes two more lines, and each counts as a row on the sheet and in the
    // total. The break is checked before printing, so a piece that no longer fits goes to the new
    // sheet.
    for (int inicio = 41; inicio <= 161 && inicio <= Comprimento(nome); inicio += 40) {
      ++linha_;
      ++naFolha_;
      ++total_;
      VerificaQuebraPagina();
      n_.rd.Imp(linha_, 33, Trecho(nome, inicio, 40));
    }
    ++linha_;
    VerificaQuebraPagina();
  }

  // A tax rule's remark: an empty line, then 55 characters and the next 100 in 17 cpi.
  void Observacao(const std::string& texto) {
    // The empty line counts as a row too. An 80-character remark therefore uses three: the blank,
    // characters 1-55 and 56-80. Text past character 155 is not printed, and an empty remark
    // leaves just the blank line.
    ++naFolha_;
    ++linha_;
    for (const auto& [inicio, tamanho] : {std::pair{1, 55}, std::pair{56, 100}}) {
      const std::string parte = Trecho(texto, inicio, tamanho);
      if (parte.empty()) break;
      ++naFolha_;
      VerificaQuebraPagina();
      n_.rd.ImpF(linha_++, 24, parte, TTipoFonte::comp17);
    }
    VerificaQuebraPagina();
  }

 private:
  Nota& n_;
  int total_;
  int linha_ = 19;
  int naFolha_ = 0;
  double soma_ = 0;
  bool transportado_ = false, pendente_ = false;
};

void CorpoHestral(Nota& n, bool novo) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // The order matters: the property replaces the customer's state, Numera records that state with
  // the form number, and the header prints both. `r` refers to the same record, so it shows what
  // these calls put there.
  Propriedade(n);
  Numera(n);
  Cabecalho(n, true);
  const auto itens = n.Itens(false);
  const auto observacoes = n.ObservacoesGrupo();
  int linhas = static_cast<int>(itens.size());
  // Each remark counts as one text line, or two when it passes 55 characters, matching the pieces
  // Folhas::Observacao prints. Longer descriptions are not counted here; Folhas::Item adds their
  // lines as they come.
  for (const Registro& o : observacoes) linhas += Comprimento(o.Texto("OBSERVACAO")) > 55 ? 2 : 1;
  Folhas folhas(n, linhas);
  const Bloco item = ItemHestral(novo);
  for (const Registro& i : itens) folhas.Item(item, i);
  for (const Registro& o : observacoes) folhas.Observacao(o.Texto("OBSERVACAO"));

  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  for (int k = 0; k < 4; ++k) rd.Imp(35 + k, 33, Trecho(corpo, k * 80 + 1, 80));
  auto dinheiro = [](int linha, int coluna, const char* campo, int largura) {
    return Num(linha, coluna, campo, "###,###,##0.00").Alinha(largura, Ajuste::CompletaEsquerda);
  };
  // Each amount is padded on the left to its width, so amounts in one box share a right edge: the
  // product total and the invoice total both start at column 105 with a width of 21.
  const Bloco totais = {dinheiro(41, 24, "BASE_ICMS", 15),
                        dinheiro(41, 41, "IMPOSTO_ICMS", 15),
                        dinheiro(41, 72, "BASE_ICMS_SUBSTITUICAO", 15),
                        dinheiro(41, 102, "IMPOSTO_ICMS_SUBSTITUICAO", 15),
                        dinheiro(41, 105, "TOTAL_PRODUTOS", 21),
                        dinheiro(43, 24, "FRETE", 15),
                        Lit(43, 52, "0,00"),
                        dinheiro(43, 94, "VALOR_IPI", 12),
                        dinheiro(43, 105, "VALOR_TOTAL", 21)};
  Imprime(rd, totais, r);
  const Bloco transporte = {
      Txt(46, 24, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(46, 91, "TIPO_FRETE"),
      Txt(46, 95, "PLACA_VEICULO"),
      Txt(46, 109, "UF_TRANSPORTADORA"),
      Txt(46, 114, "CGC_TRANSPORTADORA"),
      Txt(48, 24, "ENDERECO_TRANSPORTADORA"),
      Txt(48, 81, "CIDADE_TRANSPORTADORA"),
      Txt(48, 114, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(50, 30, "QUANTIDADE_VOLUMES"),
      Txt(50, 46, "ESPECIE_VOLUMES"),
      Lit(50, 64, "DIVERSAS"),
      Num(50, 102, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
      Num(50, 119, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda)};
  Imprime(rd, transporte, r);
  // The foot of the last sheet; VerificaQuebraPagina prints the same two items on the earlier
  // ones. No new page is asked for here.
  rd.Imp(53, 78, kPostoFiscalHestral);
  rd.Imp(64, 124, TextoNumero(r));
}

// Both forms share page, numbering and header query, and differ in the name and in `novo`. The
// body lambda copies `novo`, so it stays valid after this function returns.
LayoutAvulsa CriaHestral(std::string nome, bool novo) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = {68, 80, print::TLinha::Oito, print::TSize::S17cpp};
  l.numeracao = Numeracao::Propria;
  l.sqlCabecalho = kSqlCabecalho;
  l.lePropriedade = true;
  l.corpo = [novo](Nota& n) { CorpoHestral(n, novo); };
  return l;
}

}  // namespace

const LayoutAvulsa Hestral = CriaHestral("Hestral", false);
const LayoutAvulsa HestralNovo = CriaHestral("HestralNovo", true);

void ImprimeNotaAvulsaHestral(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Hestral, conn, owner, rd);
}
void ImprimeNotaAvulsaHestralNovo(db::Connection& conn, FormNotaAvulsa* owner,
                                  print::TRDprint& rd) {
  ImprimeAvulsas(HestralNovo, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
