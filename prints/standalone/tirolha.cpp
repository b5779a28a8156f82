// The Tirolha firm's standalone-invoice form: one sheet per invoice (more than 13 rows of items,
// remarks and the CIF sentence refuse it), the titles as one running text, the weight in place
// of the quantity.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Goods rows, printed remark pieces and the CIF sentence count together against this. The test is
// a strict greater-than, so exactly 13 still pass.
constexpr int kLimite = 13;

const Bloco kItem = {Txt(0, 1, "CODIGO_PRODUTO").Alinha(5),
                     Txt(0, 9, "DESCRICAO"),
                     Txt(0, 76, "CODIGO_CLASSIFICACAO").Corta(4),
                     Txt(0, 84, "CODIGO_SITUACAO_TRIBUTARIA"),
                     Txt(0, 93, "CODIGO_UNIDADE_MEDIDA").Corta(3),
                     Num(0, 97, "PESO", "#####.00").Alinha(6),
                     Num(0, 108, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
                     Num(0, 127, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
                     Num(0, 145, "ICMS", "#0.0")};

// Titles one after the other from line 18, ten blanks apart; a piece that would pass column 146
// starts the next line.
void Titulos(Nota& n) {
  int linha = 18;
  int coluna = 1;
  for (const Registro& t : n.Duplicatas()) {
    const std::string parte = t.Texto("NUMERO_TITULO") + "  " + t.Texto("DATA_VENCIMENTO") + "  " +
                              FormatFloat("###,###,##0.00", t.Numero("VALOR"));
    // Example with pieces of 35 characters: they go to columns 1, 46 and 91. The fourth would
    // start at 136, and 136 + 35 = 171 passes 146, so it opens the next line at column 1.
    if (coluna + Comprimento(parte) > 146) {
      ++linha;
      coluna = 1;
    }
    n.rd.Imp(linha, coluna, parte);
    coluna += Comprimento(parte) + 10;
  }
}

void CorpoTirolha(Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  Titulos(n);
  int linha = 21;
  int linhas = 0;
  for (const Registro& i : n.Itens(true)) {
    ++linha;
    ++linhas;
    Imprime(rd, kItem, i, linha);
  }
  // From here linha is the next free line, since pedacos prints first and raises it afterwards.
  // After three goods rows (22 to 24) the remarks begin on 25.
  ++linha;
  auto pedacos = [&](const std::string& texto, int pedaco, int quantos) {
    for (int k = 0; k < quantos; ++k) {
      // Trecho counts from 1, so pieces of 150 start at 1 and 151. Text past the given number of
      // pieces is not printed, and an empty piece uses up no line.
      const std::string parte = Trecho(texto, k * pedaco + 1, pedaco);
      if (parte.empty()) continue;
      rd.Imp(linha++, 9, parte);
      ++linhas;
    }
  };
  pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), 150, 2);
  for (const Registro& o : n.ObservacoesGrupo())
    pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")), 143, 3);
  if (linhas < 12) ++linha;
  if (Cif(r)) {
    ++linhas;
    rd.Imp(linha, 11, kFraseCif + FormatFloat("#,###,##0.00", r.Numero("FRETE")));
  }
  // The count is complete only here, after goods, remarks and the sentence have been added.
  if (linhas > kLimite) n.ItensDemais();
  Imprime(
      rd,
      Totais({{41, 19},  {41, 50},  {41, 85}, {41, 115}, {41, 140}, {43, 19},  {43, 50}, {43, 85},
              {43, 115}, {43, 140}, {46, 2},  {46, 73},  {46, 79},  {46, 105}, {48, 2},  {48, 70},
              {48, 97},  {48, 105}, {50, 11}, {50, 20},  {50, 105}, {50, 138}},
             {0, "###.000", false}),
      r);
}

LayoutAvulsa CriaTirolha() {
  LayoutAvulsa l;
  l.nome = "Tirolha";
  l.pagina = {66, 160, print::TLinha::Seis, print::TSize::S20cpp};
  l.gerenciador = true;
  l.antes = Antes::Setup;
  l.cabecalho = Cabecalho({{4, 96},
                           {4, 128},
                           {9, 1},
                           {9, 52},
                           {12, 1},
                           {12, 96},
                           {12, 138},
                           {14, 1},
                           {14, 83},
                           {14, 111},
                           {14, 138},
                           {16, 1},
                           {16, 68},
                           {16, 89},
                           {16, 96},
                           {}});
  l.corpo = CorpoTirolha;
  return l;
}

}  // namespace

const LayoutAvulsa Tirolha = CriaTirolha();

void ImprimeNotaAvulsaTirolha(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Tirolha, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
