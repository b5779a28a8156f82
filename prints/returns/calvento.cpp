// Calvento: agricultural inputs. The product line and batches beside each item, the ICMS
// observations and the referenced invoices as rows among the items, the packaging declaration,
// the issuer's agriculture-ministry registration, the rural property of the list's first
// invoice, and the returned batches' document written with the return.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;

const char* const kRegistro = "REG. MAPA SP-001234";
// The leading space parts it from the last piece of kDeclaracao, since Declaracao joins the texts
// with nothing between them. A longer address must keep the whole text within the 400 characters
// Declaracao prints.
const char* const kLocalDevolucao =
    " Central de recebimento de embalagens vazias, Rodovia SP-330 km 150, Limeira-SP, "
    "agendamento (19) 3441-0000.";
// Declaracao joins these parts and cuts the result again every 60 characters, so where a part ends
// here has no bearing on where a printed line ends.
const char* const kDeclaracao[] = {
    "Declaramos que o(s) produto(s) está(ao) adequadamente embalado(s) e acondicionado(s) para "
    "suportar ",
    "os riscos de carregamento, transporte, descarga e transbordo conf. Legislação em vigor.",
    "Siga as instruções contidas no rotulo e bula. LOCAL DE DEVOLUCAO DE EMBALAGEM VAZIA:",
};

// The left joins keep a product that has no line or no matching ICMS row; its rate and tax
// situation are then null. It counts on one ITEM_GRUPO_ICMS row per group, region and order
// category, since a second match would print the item twice. No column is called OBSERVACAO, and
// that absence is how LinhasItem and ImprimeItem tell a product from an observation row.
const char* const kSqlProdutos =
    R"(SELECT I.ID_DEVOLUCAO_CLIENTE_ITEM, I.QUANTIDADE, I.VALOR_UNITARIO,
  I.QUANTIDADE * I.VALOR_UNITARIO AS VALOR_TOTAL_PRODUTO, P.CODIGO_PRODUTO,
  SUBSTR(P.DESCRICAO_FATURAMENTO, 1, 25) || '/' || SUBSTR(L.DESCRICAO, 1, 20) AS DESCRICAO_PRODUTO,
  P.CODIGO_UNIDADE_MEDIDA, P.ALIQUOTA_IPI, P.OBSERVACAO AS OBSERVACAO_PRODUTO,
  P.CLASSIFICACAO_FISCAL AS CODIGO_CLASSIFICACAO, IG.CODIGO_SITUACAO_TRIBUTARIA,
  IG.ALIQUOTA AS ALIQUOTA_ICMS, NS.NOTA_SAIDA, IG.OBSERVACAO AS OBSERVACAO_GRUPO
FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN
  ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA
LEFT JOIN KAPRO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG
  ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS AND IG.DESTINO = ES.CODIGO_REGIAO_UF
 AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE
ORDER BY I.ID_DEVOLUCAO_CLIENTE_ITEM)";

// Batches without a number are left out here, so Itens can join what comes back without testing
// for blanks.
const char* const kSqlLotes = R"(SELECT CCP.NUMERO_LOTE
FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE IL
JOIN KAPRO_VEN.CONTA_CORRENTE_PRODUTO CCP
  ON CCP.SEQUENCIAL_CONTA_CORRENTE = IL.SEQUENCIAL_CONTA_CORRENTE
WHERE IL.ID_DEVOLUCAO_CLIENTE_ITEM = :ITEM AND CCP.NUMERO_LOTE IS NOT NULL
ORDER BY IL.ID_DEVOLUCAO_CLIENTE_ITEM_LOTE)";

// Serves two callers: Prepara takes the property of the first row, Itens lists the numbers of the
// whole result. A change of the order changes both the address and the reference text.
const char* const kSqlNotas = R"(SELECT NS.NOTA_SAIDA, NS.DATA_EMISSAO, NS.ID_PROPRIEDADE_RURAL
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ON DCN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE
ORDER BY NS.NOTA_SAIDA)";

// Missing data comes back as '0' and prints as such: a property named SITIO without an address
// gives "SITIO-0". It reads the table in KAPRO_AGR, while the shared query in devolucao.cpp reads
// the one of the same name in KAPRO_COOP.
const char* const kSqlPropriedade = R"(SELECT NOME || '-' || NVL(ENDERECO, '0') AS ENDERECO,
  NVL(CIDADE, '0') AS CIDADE, NVL(CEP, '0') AS CEP, NVL(UF, '0') AS UF,
  NVL(INSCRICAO_ESTADUAL, '0') AS INSCRICAO_PRODUTOR
FROM KAPRO_AGR.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :PROPRIEDADE)";

// Sets the situation alone; the number of the return is stored by MarcaNumero, called from Numera.
const char* const kSqlSituacao = R"(UPDATE KAPRO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'I'
WHERE ID_DEVOLUCAO_CLIENTE = :ID)";

// The document of the returned batches' stock movements.
const char* const kSqlDocumentoLotes =
    R"(UPDATE KAPRO_VEN.CONTA_CORRENTE_PRODUTO SET DOCUMENTO = :NOTA
WHERE SEQUENCIAL_CONTA_CORRENTE IN (
  SELECT IL.SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE IL
  JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM I
    ON I.ID_DEVOLUCAO_CLIENTE_ITEM = IL.ID_DEVOLUCAO_CLIENTE_ITEM
  JOIN KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA N ON N.ID_DEVOLUCAO_CLIENTE_NOTA = I.ID_DEVOLUCAO_CLIENTE_NOTA
  WHERE N.ID_DEVOLUCAO_CLIENTE = :ID))";

// The first invoice of the list's first return names the property whose address every
// return of the run prints.
void Prepara(db::Connection& conn, std::vector<Registro>& devolucoes) {
  // The header query gives the name as "code - name" and a document that depends on the
  // configuration; this form prints both as the customer's record holds them.
  for (Registro& r : devolucoes) {
    r.Define("RAZAO_SOCIAL_CLIENTE", r.Valor("RAZAO_SOCIAL_CADASTRO"));
    r.Define("CGC_CLIENTE", r.Valor("CGC_CADASTRO"));
  }
  if (devolucoes.empty()) return;
  // The list is already sorted by entry invoice number when this runs, so front() is the return
  // with the lowest one, not the lowest return id.
  const auto notas =
      Consulta(conn, kSqlNotas,
               {{"ID_DEVOLUCAO_CLIENTE", devolucoes.front().Valor("ID_DEVOLUCAO_CLIENTE")}});
  // Leaving early here or below keeps the customer's own address from the header query on the
  // returns.
  if (notas.empty()) return;
  const auto propriedades = Consulta(
      conn, kSqlPropriedade, {{"PROPRIEDADE", notas.front().Valor("ID_PROPRIEDADE_RURAL")}});
  if (propriedades.empty()) return;
  const Registro& p = propriedades.front();
  for (Registro& r : devolucoes) {
    r.Define("ENDERECO_CLIENTE", p.Valor("ENDERECO"));
    // The property query has no district, so a blank replaces the customer's, which would
    // otherwise stand beside another address.
    r.Define("BAIRRO_CLIENTE", Variant(" "));
    r.Define("CIDADE_CLIENTE", p.Valor("CIDADE"));
    r.Define("CEP_CLIENTE", p.Valor("CEP"));
    r.Define("UF_CLIENTE", p.Valor("UF"));
    r.Define("INSCRICAO_ESTADUAL_CLIENTE", p.Valor("INSCRICAO_PRODUTOR"));
  }
}

// A row that is not a product. The zeros give it numeric values where a product has them, so it
// adds nothing to the total carried between pages. An empty text leaves OBSERVACAO undefined.
Registro Linha(const std::string& observacao) {
  Registro r;
  for (const char* zero : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_TOTAL_PRODUTO", "ALIQUOTA_ICMS"})
    r.Define(zero, Variant(int64_t{0}));
  if (!observacao.empty()) r.Define("OBSERVACAO", Variant(observacao));
  return r;
}

// Products (with their batches after the product's text), the distinct ICMS observations, and
// the invoices the return refers to.
std::vector<Registro> Itens(db::Connection& conn, const Registro& devolucao) {
  const Variant id = devolucao.Valor("ID_DEVOLUCAO_CLIENTE");
  std::vector<Registro> linhas = Consulta(conn, kSqlProdutos, {{"ID_DEVOLUCAO_CLIENTE", id}});
  std::vector<std::string> observacoes;
  for (Registro& item : linhas) {
    std::string lotes;
    for (const Registro& l :
         Consulta(conn, kSqlLotes, {{"ITEM", item.Valor("ID_DEVOLUCAO_CLIENTE_ITEM")}}))
      lotes += (lotes.empty() ? "" : ", ") + l.Texto("NUMERO_LOTE");
    // The product's text comes first and the batches use what is left of the 85 characters: a text
    // of 60 leaves 25, of which the label takes 12 and the batch numbers 13.
    std::string texto = item.Texto("OBSERVACAO_PRODUTO");
    if (!lotes.empty()) texto += "     Lotes: " + lotes;
    texto = Primeiros(texto, 85);
    // An empty text becomes null because LinhasItem and ImprimeItem test with Nulo whether there
    // is a text to print below the product.
    item.Define("OBSERVACAO_PRODUTO", texto.empty() ? Variant::Null() : Variant(texto));
    const std::string grupo = item.Texto("OBSERVACAO_GRUPO");
    // The linear search keeps the observations in the order the products first bring them, and
    // several products of one ICMS group give a single row.
    if (!grupo.empty() &&
        std::find(observacoes.begin(), observacoes.end(), grupo) == observacoes.end())
      observacoes.push_back(grupo);
  }
  // Appended after the loop, as adding to linhas inside it could move the rows being walked.
  for (const std::string& o : observacoes) linhas.push_back(Linha(o));
  std::string referencia;
  for (const Registro& n : Consulta(conn, kSqlNotas, {{"ID_DEVOLUCAO_CLIENTE", id}}))
    referencia += (referencia.empty() ? "" : "/") + n.Texto("NOTA_SAIDA");
  // This row is added even when no invoice is found, so the list returned has at least one row.
  linhas.push_back(Linha(referencia.empty() ? "" : "DEVOLUCAO REFERENTE NF(s): " + referencia));
  return linhas;
}

// A product's text takes one more line up to 30 characters, two beyond.
int LinhasItem(const Registro& item) {
  // An observation or reference row counts as one line, and so does a product without text. The
  // sum of these counts is what ImprimeDevolucao gives the Paginador before the first item prints.
  if (!item.Nulo("OBSERVACAO") || item.Nulo("OBSERVACAO_PRODUTO")) return 1;
  return Comprimento(item.Texto("OBSERVACAO_PRODUTO")) <= 30 ? 2 : 3;
}

const Bloco kProduto = {
    Txt(0, 2, "CODIGO_PRODUTO"),
    Txt(0, 8, "DESCRICAO_PRODUTO").Corta(39),
    Txt(0, 48, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 53, "CODIGO_UNIDADE_MEDIDA"),
    Num(0, 53, "QUANTIDADE", "##0.000#").Alinha(10, Ajuste::CompletaEsquerda),
    Dinheiro(0, 65, "VALOR_UNITARIO").Alinha(10, Ajuste::CompletaEsquerda),
    Dinheiro(0, 79, "VALOR_TOTAL_PRODUTO").Alinha(11, Ajuste::CompletaEsquerda),
    AliquotaPercentual(94, 0, "###%"),
};

void ImprimeItem(print::TRDprint& rd, Paginador& paginas, const Registro& item) {
  if (item.Nulo("OBSERVACAO")) {
    Imprime(rd, kProduto, item, paginas.Linha());
    if (item.Nulo("OBSERVACAO_PRODUTO")) return;
    const std::string texto = RemoveQuebraLinha(item.Texto("OBSERVACAO_PRODUTO"));
    // Measured after the line breaks are gone, on the text that really prints. Itens limits it to
    // 85 characters, so the second line has at most 30.
    const bool longo = Comprimento(texto) > 55;
    paginas.Ocupa(1);
    rd.ImpF(paginas.Linha(), 8, longo ? Primeiros(texto, 55) : texto, TTipoFonte::comp17);
    if (longo) {
      paginas.Ocupa(1);
      rd.ImpF(paginas.Linha(), 8, Trecho(texto, 56, 100), TTipoFonte::comp17);
    }
    return;
  }
  // An observation or reference row prints on the line below its own.
  const std::string texto = RemoveQuebraLinha(item.Texto("OBSERVACAO"));
  const bool longo = Comprimento(texto) > 55;
  rd.ImpF(paginas.Linha() + 1, 2, longo ? Primeiros(texto, 55) : texto, TTipoFonte::comp17);
  if (longo) {
    paginas.Ocupa(1);
    rd.ImpF(paginas.Linha() + 1, 2, Trecho(texto, 56, 100), TTipoFonte::comp17);
  }
}

// With the form count controlled, a return printed the first time that is not a transfer
// takes the company's next number (and is marked with it while its entry invoice is neither
// printed nor cancelled); otherwise the entry invoice's number, and without the control
// nothing of the batches is renumbered.
double Numera(db::Connection& conn, const Registro& r) {
  // The result goes back to ImprimeDevolucao, which keeps it as NUMERO_FORMULARIO for the printed
  // fields and for Marca.
  if (ControlaFormulario(conn) && r.Texto("SITUACAO_DEVOLUCAO") != "I" &&
      r.Texto("TIPO_NOTA") != "T") {
    const double numero = ProximoNumero(conn, r);
    const std::string entrada = r.Texto("SITUACAO");
    // Stored here because a layout with its own marca skips the standard MarcaNumero step. With
    // the sequence at 120, this return takes 121 and moves the sequence to 121, so the next one
    // takes 122.
    if (entrada != "I" && entrada != "C") MarcaNumero(conn, r, numero);
    return numero;
  }
  return r.Numero("NOTA_ENTRADA");
}

void Marca(db::Connection& conn, const Registro& r) {
  // r still holds the situation read before printing, so an 'I' just written by Numera does not
  // stop the first print. A reprint stops here and leaves the batches' document as it is.
  if (r.Texto("SITUACAO_DEVOLUCAO") == "I") return;
  const Variant id = r.Valor("ID_DEVOLUCAO_CLIENTE");
  conn.ExecSQL(kSqlSituacao, {id});
  if (ControlaFormulario(conn))
    conn.ExecSQL(kSqlDocumentoLotes, {r.Valor("NUMERO_FORMULARIO"), id});
}

// The declaration and the return place, in pieces of 60 characters, one a line from line 53.
std::string Declaracao() {
  std::string texto;
  for (const char* parte : kDeclaracao) texto += parte;
  texto += kLocalDevolucao;
  std::string linhas;
  for (int inicio = 1; inicio <= 361; inicio += 60) {
    if (inicio > 1) linhas += " ";
    linhas += Trecho(texto, inicio, inicio == 361 ? 40 : 60) + "\r\n";
  }
  return linhas;
}

// The functions in proprio replace the shared handling of items, numbers and marks, so the layout
// sets no product block: ImprimeItem uses kProduto directly.
LayoutDevolucao CriaCalvento() {
  LayoutDevolucao l;
  l.nome = "Calvento";
  l.pagina = {66, 140, print::TLinha::Seis, print::TSize::S12cpp};
  // Refusing the printer setup discards the print and aborts the run before a return is read.
  l.antes = Antes::SetupObrigatorio;
  l.porNotaEntrada = true;
  // The caller's property would be applied after Prepara and overwrite the address it chose.
  l.propriedadeDoChamador = false;
  l.proprio = {.prepara = Prepara,
               .itens = Itens,
               .linhasItem = LinhasItem,
               .imprimeItem = ImprimeItem,
               .numera = Numera,
               .marca = Marca};
  l.cabecalho = {
      Lit(2, 75, "XX"),
      Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(25),
      Txt(7, 34, "CODIGO_NATUREZA_OPERACAO"),
      Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
      Documento(10, 64),
      Txt(10, 87, "DATA_EMISSAO"),
      Txt(12, 2, "ENDERECO_CLIENTE"),
      Txt(12, 48, "BAIRRO_CLIENTE"),
      Txt(12, 73, "CEP_CLIENTE"),
      Txt(12, 87, "DATA_ENTRADA").Corta(10),
      Txt(14, 2, "CIDADE_CLIENTE"),
      Txt(14, 60, "UF_CLIENTE"),
      Txt(14, 64, "INSCRICAO_ESTADUAL_CLIENTE"),
  };
  l.area.linhaInicial = 21;
  auto& c = l.area.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = 15;
  c.seguintes = 14;
  c.linhaReinicio = 21;
  c.deTransporte = Transporte(1, kDeTransporte, "###,###,##0.00");
  c.aTransportar = Transporte(28, kATransportar, "##,###,##0.00");
  // The asterisks fill the places where the closing block prints totals, carrier and volumes, so a
  // field moved there has to be moved here too.
  c.folhaContinua = Repete(42, {8, 24, 50, 70, 82}, "******") +
                    Repete(44, {8, 24, 50, 70, 82}, "******") +
                    Bloco{Lit(47, 4, std::string(16, '*')),
                          Lit(47, 58, "***"),
                          Lit(47, 60, "********"),
                          Lit(47, 75, "***"),
                          Lit(49, 4, std::string(16, '*')),
                          Lit(49, 48, std::string(16, '*')),
                          Lit(49, 71, "***"),
                          Lit(49, 75, "*********"),
                          Lit(51, 10, "***"),
                          Lit(51, 20, "*****"),
                          Lit(51, 72, "*******"),
                          Lit(51, 85, "*******"),
                          Lit(40, 78, kRegistro),
                          NumeroDigitos(63, 5)};
  // Slices of 60 characters starting at 1, 61 and 121 show the first 180 characters of the
  // return's own OBSERVACAO, not of the entry invoice's OBSERVACOES.
  auto observacao = [](int linha, int inicio) {
    return TrechoObservacao(linha, 2, inicio, 60).Em(TTipoFonte::comp17);
  };
  l.fechamento = {
      observacao(36, 1),
      observacao(37, 61),
      observacao(38, 121),
      Lit(40, 78, kRegistro),
      Dinheiro(42, 8, "BASE_ICMS"),
      Dinheiro(42, 24, "IMPOSTO_ICMS"),
      Lit(42, 50, "0,00"),
      Lit(42, 70, "0,00"),
      Dinheiro(42, 82, "TOTAL_PRODUTOS"),
      Dinheiro(44, 8, "FRETE"),
      Lit(44, 24, "0,00"),
      Lit(44, 50, "0,00"),
      Dinheiro(44, 70, "VALOR_TOTAL_IPI"),
      Dinheiro(44, 82, "VALOR_TOTAL"),
      Txt(47, 4, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(47, 58, "TIPO_FRETE"),
      Txt(47, 60, "PLACA_VEICULO"),
      Txt(47, 75, "CGC_TRANSPORTADORA"),
      Txt(49, 4, "ENDERECO_TRANSPORTADORA"),
      Txt(49, 48, "CIDADE_TRANSPORTADORA"),
      Txt(49, 71, "UF_TRANSPORTADORA"),
      Txt(49, 75, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(51, 10, "VOLUMES_NOTAS"),
      Txt(51, 20, "ESPECIE_VOLUMES"),
      Peso(51, 72, "PESO_BRUTO"),
      Peso(51, 85, "PESO_LIQUIDO"),
      Lit(53, 2, Declaracao()).Em(TTipoFonte::comp17),
      Num(61, 5, "NUMERO_FORMULARIO", "000000"),
  };
  return l;
}

}  // namespace

// Built once and then only read; what changes during a run lives in the records.
const LayoutDevolucao Calvento = CriaCalvento();

void ImprimeNotaDevolucaoCalvento(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                  print::TRDprint& rd) {
  ImprimeDevolucoes(Calvento, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
