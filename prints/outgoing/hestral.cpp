// Hestral and Hestral novo: the invoices of the other lines of business (the form's
// `clausula_in`) in one document, each on its own form pages: 20 item lines to the first page,
// 19 after a carried amount, the totals and the transport on the last page.

#include "prints/layout/hestral.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "database/routines/sql_nota_saida.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;

// Money picture shared by the item amounts, the totals and the freight note. Its fixed zeros make
// a zero amount print with two decimals instead of leaving the space blank.
const char* const kDinheiro = "###,###,##0.00";

// The invoice with its order, load list, representative and collection kind (an invoice
// without one of them is not selected), its customer or the rural property it goes to, its
// carrier and category.
const char* const kSqlNota = R"(SELECT /*PRG#4492*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA,
  NOTA_SAIDA.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SITUACAO,
  NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.DATA_SAIDA, NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  C.TIPO_PESSOA,
  CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PR.ENDERECO
    ELSE C.ENDERECO || ' ' || C.NUMERO END AS ENDERECO_CLIENTE,
  NVL(PR.BAIRRO, C.BAIRRO) AS BAIRRO_CLIENTE, NVL(PR.CIDADE, C.CIDADE) AS CIDADE_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE NVL(PR.CNPJ, C.CGC) END AS CGC_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE NVL(PR.INSCRICAO_ESTADUAL, C.INSCRICAO_ESTADUAL) END
    AS INSCRICAO_ESTADUAL_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE NVL(PR.TELEFONE, C.FONE) END AS FONE_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE NVL(PR.CEP, C.CEP) END AS CEP_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN '' ELSE NVL(PR.UF, C.UF) END AS UF_CLIENTE,
  PR.CNPJ AS CNPJ_PR, P.OBSERVACAO_NOTA, NOTA_SAIDA.OBSERVACOES,
  KAPRO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS_SUBSTITUICAO,
  KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA)
    AS IMPOSTO_ICMS_SUBSTITUICAO,
  )" KAPRO_PRODUTOS_IMPRESSOS_NOTA_SAIDA(
    "NOTA_SAIDA") R"( AS TOTAL_PRODUTOS, NOTA_SAIDA.FRETE, NOTA_SAIDA.VALOR_TOTAL, R.TIPO_TRANSPORTE,
  R.PLACA_VEICULO, CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.CIDADE AS CIDADE_TRANSPORTADORA,
  T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, NOTA_SAIDA.QUANTIDADE_VOLUMES,
  NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, P.NUMERO_PEDIDO,
  P.PEDIDO_CLIENTE, REP.CODIGO_REPRESENTANTE || '-' || REP.NOME_FANTASIA AS REPRESENTANTE_FANTASIA,
  NOTA_SAIDA.VALOR_ICMS_FRETE
FROM KAPRO_MAT.NOTA_SAIDA NOTA_SAIDA
JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO
JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE
JOIN KAPRO_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T
  ON T.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_COOP.PROPRIEDADE_RURAL PR
  ON PR.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON TO_CHAR(NO.CODIGO_NATUREZA_OPERACAO) = NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO
WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// The order's titles by due date (the original one when the configuration prints it).
const char* const kSqlTitulos = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO,
  CASE WHEN (SELECT MAX(IMPRESSAO_VENCIMENTO_FAT) FROM KAPRO.CONFIG_KAPRO) = 'O'
    THEN T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO,
  T.VALOR, R.SEQUENCIAL_NOTA_SAIDA
FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
ORDER BY 3, T.NUMERO_TITULO)";

// What differs between the two forms. The lambdas in Cabecalho and Produto hold a reference to the
// Membro, so it must outlive the blocks built from it; the two instances below are file constants,
// which satisfies that.
struct Membro {
  // Besides the item line, this decides whether the rural property's CNPJ is considered and
  // whether the print manager is switched on.
  bool novo;
  // Print columns of the item line, then the width of the ICMS rate. The rate is padded on the
  // left, so it ends in column 125 on the novo form (123, width 3) and in column 137 on the other
  // (133, width 5).
  int cSituacao, cUnidade, cPeso, cUnitario, cTotal, cAliquota, largAliquota;
  const char* semAliquota;
};

// The values are positional and nearly all plain integers, so reordering the fields of Membro
// would shift columns without a compile error.
const Membro kNovo{true, 80, 88, 89, 96, 111, 123, 3, "##%"};
const Membro kAntigo{false, 89, 93, 95, 107, 122, 133, 5, "###%"};

// The number as the form prints it: its plain text, the last six characters of a longer one.
std::string Documento(const Membro& m, const Registro& n) {
  std::string cgc = n.Texto("CGC_CLIENTE");
  // Type J gets the CNPJ mask. The query already puts the rural property's CNPJ in CGC_CLIENTE
  // when there is one, so on the novo form a customer of another type with a filled CNPJ_PR also
  // gets the CNPJ mask. The older form decides by the customer type alone.
  const bool cpf = n.Texto("TIPO_PESSOA") != "J" && (!m.novo || n.Texto("CNPJ_PR").empty());
  return cpf ? FormataCPF(cgc) : FormataCNPJ(cgc);
}

Bloco Cabecalho(const Membro& m) {
  return {
      Calc(3, 130, [](const Registro& r) { return TextoNumero(r.Numero("NUMERO_FORMULARIO")); }),
      Lit(3, 104, "X"),
      Txt(8, 24, "DESCRICAO_NATUREZA_OPERACAO").Corta(25),
      Txt(8, 50, "CODIGO_NATUREZA_OPERACAO"),
      Calc(11, 24,
           [](const Registro& r) {
             return r.Texto("CODIGO_CLIENTE") + "- " + r.Texto("RAZAO_SOCIAL_CLIENTE");
           }),
      Calc(11, 101, [&m](const Registro& r) { return Documento(m, r); }),
      Txt(11, 126, "DATA_EMISSAO"),
      Txt(13, 24, "ENDERECO_CLIENTE"),
      Txt(13, 81, "BAIRRO_CLIENTE"),
      Txt(13, 109, "CEP_CLIENTE"),
      Calc(13, 126, [](const Registro& r) { return Trecho(r.Texto("DATA_SAIDA"), 1, 10); }),
      Txt(15, 24, "CIDADE_CLIENTE"),
      Txt(15, 75, "FONE_CLIENTE"),
      Txt(15, 92, "UF_CLIENTE"),
      Txt(15, 102, "INSCRICAO_ESTADUAL_CLIENTE"),
      Calc(15, 126, [](const Registro& r) { return Trecho(r.Texto("DATA_SAIDA"), 11, 20); }),
  };
}

// A null rate and a rate of zero are kept apart: the null one formats zero with the picture the
// caller passes, while a stored zero goes through 0% and shows its digit.
std::string Percentual(const Registro& r, const char* coluna, const char* semValor) {
  return r.Nulo(coluna) ? FormatFloat(semValor, 0) : FormatFloat("0%", r.Numero(coluna));
}

Bloco Produto(const Membro& m) {
  Bloco b = {
      Txt(0, 20, "CODIGO_GRUPO"),
      Num(0, 24, "CODIGO_PRODUTO", "######").Alinha(7, Ajuste::CompletaEsquerda),
      Txt(0, 33, "NOME_PRODUTO").Corta(25),
      Num(0, 60, "QUANTIDADE", "###").Alinha(3, Ajuste::CompletaEsquerda),
      Lit(0, 65, "PC"),
      Txt(0, m.cSituacao, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, m.cUnidade, "CODIGO_UNIDADE_MEDIDA"),
      Num(0, m.cPeso, "PESO_LIQUIDO", "##0.000#").Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, m.cUnitario, "VALOR_UNITARIO", kDinheiro).Alinha(10, Ajuste::CompletaEsquerda),
      Num(0, m.cTotal, "VALOR_TOTAL_PRODUTO", kDinheiro).Alinha(11, Ajuste::CompletaEsquerda),
      Calc(0, m.cAliquota,
           [&m](const Registro& r) { return Percentual(r, "ALIQUOTA_ICMS", m.semAliquota); })
          .Alinha(m.largAliquota, Ajuste::CompletaEsquerda),
  };
  // The IPI rate and value exist on the novo form alone; the older layout uses this part of the
  // line for the ICMS rate, at columns 133 to 137.
  if (m.novo) {
    b.push_back(Calc(0, 127, [](const Registro& r) {
                  return Percentual(r, "ALIQUOTA_IPI", "##%");
                }).Alinha(3, Ajuste::CompletaEsquerda));
    b.push_back(Num(0, 129, "VALOR_IPI", "###,##0.00").Alinha(9, Ajuste::CompletaEsquerda));
  }
  return b;
}

bool RefPedido(const Registro& r) {
  const std::string ref = r.Texto("PEDIDO_CLIENTE");
  return ref != "S/N" && ref != "-";
}

// Built by a function because two blocks need the same field: the sheets that continue and the
// last one both show the customer's order reference.
Campo Linha51() {
  return Calc(51, 55,
              [](const Registro& r) { return "Ref. Pedido N\u00ba " + r.Texto("PEDIDO_CLIENTE"); })
      .Se(RefPedido);
}

// Foot of a sheet that is followed by another. Asterisks fill the places where kFechamento puts
// the totals, carrier, volumes and weights, so an unfinished sheet cannot be read as a complete
// invoice. The order number, representative and form number are still real. A field moved in
// kFechamento usually has to move here too.
const Bloco kFolhaContinua =
    Repete(41, {24, 52, 72, 94, 115}, "******") + Repete(43, {24, 52, 94, 115}, "******") +
    Bloco{Lit(46, 24, "****************"),
          Lit(46, 95, "*******"),
          Lit(46, 114, "********"),
          Lit(48, 24, "****************"),
          Lit(48, 81, "*******"),
          Lit(48, 114, "*********"),
          Lit(50, 30, "***"),
          Lit(50, 46, "*****"),
          Lit(50, 64, "DIVERSAS"),
          Txt(50, 83, "NUMERO_PEDIDO"),
          Lit(50, 102, "*******"),
          Lit(50, 119, "*******"),
          Linha51(),
          Lit(53, 78, kPostoFiscalHestral),
          Txt(59, 78, "REPRESENTANTE_FANTASIA"),
          Calc(64, 124,
               [](const Registro& r) { return TextoNumero(r.Numero("NUMERO_FORMULARIO")); })};

// Pads on the left so that amounts line up at their right edge: BASE_ICMS at column 24 with width
// 15 ends in column 38 whatever its size.
Campo Valor(int linha, int coluna, const char* dados, int largura) {
  return Num(linha, coluna, dados, kDinheiro).Alinha(largura, Ajuste::CompletaEsquerda);
}

// Foot of the last sheet, printed once after the item loop. It reads the invoice record, including
// NUMERO_FORMULARIO, which is not a column of the query and must be defined on the record first.
const Bloco kFechamento = {
    Calc(39, 45, [](const Registro& r) { return r.Texto("OBSERVACOES"); }),
    Valor(41, 24, "BASE_ICMS", 15),
    Valor(41, 41, "IMPOSTO_ICMS", 15),
    Valor(41, 72, "BASE_ICMS_SUBSTITUICAO", 15),
    Valor(41, 94, "IMPOSTO_ICMS_SUBSTITUICAO", 15),
    Valor(41, 105, "TOTAL_PRODUTOS", 21),
    Valor(43, 24, "FRETE", 15),
    Lit(43, 52, "0,00"),
    Lit(43, 94, "0,00"),
    Valor(43, 105, "VALOR_TOTAL", 21),
    Lit(44, 65, "CARGA PROPRIA").Se([](const Registro& r) {
      // Transport type PR prints this text, and the opposite test below leaves out the freight
      // type, so one of the two appears and never both.
      return r.Texto("TIPO_TRANSPORTE") == "PR";
    }),
    Txt(46, 24, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(46, 91, "TIPO_FRETE").Se([](const Registro& r) {
      return r.Texto("TIPO_TRANSPORTE") != "PR";
    }),
    Txt(46, 95, "PLACA_VEICULO"),
    Txt(46, 109, "UF_TRANSPORTADORA"),
    Txt(46, 114, "CGC_TRANSPORTADORA"),
    Txt(48, 24, "ENDERECO_TRANSPORTADORA"),
    Txt(48, 81, "CIDADE_TRANSPORTADORA"),
    Txt(48, 114, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(50, 30, "QUANTIDADE_VOLUMES"),
    Txt(50, 46, "ESPECIE_VOLUMES"),
    Lit(50, 64, "DIVERSAS"),
    Txt(50, 83, "NUMERO_PEDIDO"),
    Num(50, 102, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Num(50, 119, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Linha51(),
    Lit(53, 78, kPostoFiscalHestral),
    Calc(58, 24,
         [](const Registro& r) {
           return "ICMS do Frete R$ " + FormatFloat(kDinheiro, r.Numero("VALOR_ICMS_FRETE")) +
                  " , a ser recolhido em conta";
         })
        .Se([](const Registro& r) { return r.Numero("VALOR_ICMS_FRETE") != 0; }),
    Lit(59, 24, " grafica.").Se([](const Registro& r) {
      return r.Numero("VALOR_ICMS_FRETE") != 0;
    }),
    Txt(59, 78, "REPRESENTANTE_FANTASIA"),
    Calc(64, 124, [](const Registro& r) { return TextoNumero(r.Numero("NUMERO_FORMULARIO")); }),
};

// Describes how item rows spread over sheets, for the Paginador. Both forms share it, since their
// differences are in columns and not in lines.
AreaItens CriaArea() {
  AreaItens a;
  a.linhaInicial = 18;
  Continuacao& c = a.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = 20;
  // One less than the first sheet because the carried amount takes a line of its own at the top of
  // the item area.
  c.seguintes = 19;
  c.linhaReinicio = 18;
  c.aTransportar = {Calc(0, 32, [](const Registro& r) {
    return "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", r.Numero("TOTAL_TRANSPORTADO"));
  })};
  c.deTransporte = {Calc(0, 32, [](const Registro& r) {
    return "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, r.Numero("TOTAL_TRANSPORTADO"));
  })};
  // Copies the block, so kFolhaContinua must already be built. Both are file-level objects
  // initialized in the order they are written, which is why kArea comes after it.
  c.folhaContinua = kFolhaContinua;
  return a;
}

const AreaItens kArea = CriaArea();

// The first title by due date: the form number and the title's own suffix.
std::string LinhaTitulo(const Registro& t, double numero) {
  const std::string titulo = t.Texto("NUMERO_TITULO");
  // The part after the first hyphen is kept and the part before it gives way to the invoice
  // number: title 4500-2 on invoice 812 prints as 812-2. A title without a hyphen is kept whole,
  // giving 812-4500. The full number is used here, not the six-character one of the form.
  const size_t hifen = titulo.find('-');
  const std::string parte = hifen == std::string::npos ? titulo : titulo.substr(hifen + 1);
  return "Titulo : " + FloatToStr(numero) + "-" + parte + "  VENC : " + t.Texto("DATA_VENCIMENTO") +
         " Valor : " + t.Texto("VALOR");
}

// Prints the selected invoices as one document. Each invoice is numbered, marked and composed
// inside its own NaTransacao call, so a failure on the third leaves the first two committed and
// their pages printed.
void ImprimeHestral(db::Connection& conn, TF_Nota_Faturada& form, const Membro& m) {
  std::vector<Registro> notas = NotasDaLista(conn, form, kSqlNota);
  // Leaves before the component is opened, so an empty or refused list produces no document.
  if (notas.empty()) return;
  print::TRDprint& rd = form.Componente(1);
  AplicaGeometria(rd, {68, 80, print::TLinha::Oito, print::TSize::S17cpp});
  if (m.novo) rd.UsaGerenciadorImpr = true;
  const Bloco cabecalho = Cabecalho(m);
  const Bloco produto = Produto(m);
  rd.Abrir();
  for (size_t k = 0; k < notas.size(); ++k) {
    Registro& nota = notas[k];
    const bool impressa = nota.Texto("SITUACAO") == "I";
    // The sheet this invoice starts on is already open and is not counted, hence the minus one.
    // With three sheets in the document, two belong to earlier invoices and survive if this one
    // fails.
    const size_t paginasAntes = rd.Documento().pages.size() - 1;
    NaTransacao(
        conn, rd,
        [&] {
          // A reprint carries its own number; the others the company's next one, or the
          // typed one.
          if (impressa)
            form.numero_nota_inicial = nota.Numero("NOTA_SAIDA");
          else if (form.controla_formulario == 0)
            form.numero_nota_inicial = PulaMilhao(ProximaNota(conn, nota.Valor("CODIGO_EMPRESA")));
          // Taken once and used for the update, the record and the title line, so the database and
          // the paper show the same number.
          const double numero = form.numero_nota_inicial;
          // The update comes before the composition and relies on the transaction to undo it when
          // the run is a preview or something throws.
          if (!impressa)
            Executa(conn, form, Comando::AtualizaNota,
                    {{"NOTA", Variant(static_cast<int64_t>(numero))},
                     {"EMPRESA", nota.Valor("CODIGO_EMPRESA")},
                     {"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")},
                     {"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          // Has to precede the first Imprime of the header, because the header and both feet read
          // the form number from the record.
          nota.Define("NUMERO_FORMULARIO", Variant(numero));

          const auto itens = Executa(conn, form, Comando::ItemNotaHestral,
                                     {{"SEQ_NOTA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          int pesos = 0;
          // A product row weighs one and a row without a product weighs two: three products and
          // one observation give 5. The total must agree with the extra unit reported in the loop
          // below, or the paging would be planned on a wrong count.
          for (const Registro& i : itens) pesos += i.Numero("ID_ITEM_SAIDA_PRODUTO") != 0 ? 1 : 2;
          Imprime(rd, cabecalho, nota);
          const auto titulos =
              Executa(conn, kSqlTitulos, {{"SEQUENCIAL_PEDIDO", nota.Valor("SEQUENCIAL_PEDIDO")}});
          // Printed here and not in the page callback, so continuation sheets repeat the header
          // without the title line.
          if (!titulos.empty()) rd.Imp(16, 45, LinhaTitulo(titulos[0], numero));

          Paginador paginas(rd, kArea, nota, pesos, [&] { Imprime(rd, cabecalho, nota); });
          for (size_t i = 0; i < itens.size(); ++i) {
            const Registro& item = itens[i];
            const int linha = paginas.ProximaLinha();
            double valor = 0;
            // Three kinds of row arrive in one result: a product, a description with a value, and
            // a free observation. Only the first sets valor, so the amounts carried between sheets
            // come from product rows.
            if (item.Numero("ID_ITEM_SAIDA_PRODUTO") != 0) {
              Imprime(rd, produto, item, linha);
              valor = item.Numero("VALOR_TOTAL_PRODUTO");
            } else if (item.Nulo("OBSERVACAO")) {
              rd.Imp(linha, 33, Primeiros(item.Texto("NOME_PRODUTO"), 35));
              Imprime(rd, {Valor(0, 101, "VALOR_TOTAL_PRODUTO", 11)}, item, linha);
              // Second unit of the two that this row was given in pesos.
              paginas.Pesa(1);
            } else {
              rd.Imp(linha, 24, RemoveQuebraLinha(item.Texto("OBSERVACAO")));
              paginas.Ocupa(1);
            }
            // Reports the row after it is printed, with its value for the carried total. The flag
            // marks the last row, after which there is nothing left to carry to another sheet.
            paginas.Depois(valor, i + 1 == itens.size());
          }
          if (!nota.Nulo("OBSERVACAO_NOTA"))
            rd.Imp(paginas.Linha() + 1, 24, RemoveQuebraLinha(nota.Texto("OBSERVACAO_NOTA")));
          Imprime(rd, kFechamento, nota);
          // False in a preview makes NaTransacao roll back, so the number and the printed mark
          // written above are not kept.
          return !rd.OpcoesPreview.Preview;
        },
        paginasAntes);
    // Reached only when NaTransacao returned normally. Typed numbering moves on here, outside the
    // transaction; with controla_formulario at 0 the next number is asked for again instead.
    if (!impressa && form.controla_formulario > 0 && !rd.OpcoesPreview.Preview)
      form.numero_nota_inicial += 1;
    // Opened between invoices and not after the last, which avoids a blank sheet at the end and
    // gives the next pass its starting page.
    if (k + 1 < notas.size()) rd.Novapagina();
  }
  rd.Fechar();
}

}  // namespace

void ImprimeNotaSaidaHestralNovo(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeHestral(conn, form, kNovo);
}

void ImprimeNotaSaidaHestral(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeHestral(conn, form, kAntigo);
}

}  // namespace kapro::prints::saida
