/*
 * Collects the data of a load list's orders from the database, turns them into XML text, stores
 * that text and sends it through a shared library loaded at run time. Filling runs from orders to
 * boxes, and from the boxes' production tables to the slaughter lots behind them. Sending reads
 * the stored documents back from the table, so storing has to come first. The load list's row in
 * KAPRO_VEN.SAFETRACE carries the outcome: "E" after an order went through, "P" after a failure. A
 * failure also leaves a notification and is raised again, and the batch at the end logs it and
 * moves on.
 */
#include "freight/integracao_safetrace.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/link_banco.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/dialogs.h"

namespace kapro::frete {
namespace {

constexpr const char* kErroGeracao = "Erro na geração dos dados de Integração Safe Trace: ";
// Ends in a blank without a colon because one of its two uses puts a further phrase between it and
// the error text.
constexpr const char* kErroGravacao = "Erro na gravação do XML de Integração Safe Trace ";

// The first n characters (not bytes) of a text.
std::string Primeiros(const std::string& texto, size_t n) {
  // Counting in UTF-32 keeps an accented letter whole: "AÇÃO" cut to 3 gives "AÇÃ", which is 5
  // bytes long. A text of n characters or fewer comes back unchanged.
  const std::u32string letras = Utf8ToU32(texto);
  return letras.size() <= n ? texto : U32ToUtf8(std::u32string_view(letras).substr(0, n));
}

// 'YYYY-MM-DD HH24:MI:SS UTC', or 'YYYY-MM-DD UTC' without the time; "" for a null date.
std::string DataUTC(const db::Statement& q, int coluna, bool comHora) {
  // The null test comes first because a null date has to become an empty element, not a formatted
  // zero date.
  if (q.IsNull(coluna)) return "";
  // In these patterns "nn" stands for minutes and "mm" for the month. " UTC" is merely appended;
  // the time is not shifted between zones. 2 March 2024 at 14:05:09 gives "2024-03-02 14:05:09
  // UTC".
  return FormatDateTime(comHora ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", q.AsDateTime(coluna)) +
         " UTC";
}

// A text of digits as a 64-bit integer; anything else raises the conversion error.
int64_t Inteiro64(const std::string& texto) {
  // No default replaces a text that does not convert: the exception climbs through LeEntrada or
  // LeCaixas to GeraRomaneioSafeTrace, which puts its prefix before it, and no shipment is
  // returned.
  return StrToInt(texto);
}

// Folds null into the empty text, which Elemento later writes as an empty element. Code that has
// to tell null from empty asks IsNull, or Celula's Nulo, instead.
std::string Texto(const db::Statement& q, int coluna) {
  return q.IsNull(coluna) ? std::string() : q.AsString(coluna);
}

// The column's index; the queries below are ours, so a missing name is a fault of this file.
int Coluna(const db::Statement& q, std::string_view nome) {
  // FindColumn answers a missing name with a negative index, which must not reach the reading
  // calls.
  const int i = q.FindColumn(nome);
  if (i < 0) throw Exception("Coluna " + std::string(nome) + " ausente");
  return i;
}

// ---- Filling the shipment ----

constexpr const char* kPedidos =
    "SELECT P.SEQUENCIAL_PEDIDO, PAR.DESTINATARIO_SAFE_TRACE, EMP.SIF "
    "FROM KAPRO_VEN.PEDIDO P "
    "JOIN KAPRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND PAR.INTEGRA_SAFE_TRACE = 1 "
    "AND (:PEDIDO = 0 OR P.SEQUENCIAL_PEDIDO = :PEDIDO) "
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE GRP WHERE GRP.ATIVO_SAFE_TRACE = 1 "
    "AND NVL(GRP.CGC_MATRIZ, GRP.CGC) = NVL(CLI.CGC_MATRIZ, CLI.CGC)) "
    "ORDER BY P.SEQUENCIAL_PEDIDO";

// The boxes of an order, once per outgoing invoice of the order, with the raw material's
// slaughter date and SIF (of the production order, or of the received item the box came from).
constexpr const char* kCaixas =
    "SELECT IPL.PESO, LE.NUMERO_CAIXA, LE.DATA_PRODUCAO, LE.DATA_ABATE, LE.CODIGO_SIF, "
    "LE.ID_TABELA_PCP, LE.ID_PALLET_EXPEDICAO, PR.NOME, "
    "NVL((SELECT MAX(EAN.CODIGO_EAN) FROM KAPRO_VEN.PRODUTO_EAN EAN "
    "WHERE EAN.CODIGO_PRODUTO = PR.CODIGO_PRODUTO AND EAN.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
    "AND EAN.PADRAO = '13'), PR.CODIGO_BARRA) AS CODIGO_EAN, "
    "NS.NOTA_SAIDA, CLI.CGC, "
    "CASE WHEN LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN NVL(LE.DATA_ABATE, OPR.DATA_ABATE) "
    "ELSE NVL(LE.DATA_ABATE, IRP.DATA_ABATE) END AS DATA_MATERIA_PRIMA, "
    "CASE WHEN LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN OPR.SIF ELSE IRP.SIF END "
    "AS SIF_MATERIA_PRIMA "
    "FROM KAPRO_VEN.PEDIDO P "
    "JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM "
    "JOIN KAPRO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE "
    "JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO "
    "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_PCP.TABELA_PCP TAB ON TAB.ID_TABELA_PCP = LE.ID_TABELA_PCP "
    "LEFT JOIN KAPRO_PCP.ORDEM_PRODUCAO OPR ON OPR.ID_ORDEM_PRODUCAO = TAB.ID_ORDEM_PRODUCAO "
    "LEFT JOIN KAPRO_VEN.ITEM_RECEPCAO_PRODUTO IRP "
    "ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO "
    "WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO "
    "ORDER BY LE.ID_LOTE_ENTRADA, NS.NOTA_SAIDA";

// The columns of a lot row: those of the production side (the box's production table, its
// family, deboning weighing, deboned lot and quartering) and those of the slaughter side (the
// slaughter record, its carcass, lot, purchase order, property and slaughtering company).
constexpr const char* kColunasProducao =
    "TAB.ID_TABELA_PCP, QRT.BANDA, PDE.DATA_MOVIMENTO, PDE.ID_PESAGEM_DESOSSA, "
    "FAM.DESCRICAO AS NOME_QUARTO, LCO.CODIGO_SIF AS SIF_DESOSSA ";
// The invoice, GTA and species group are scalar subqueries with MAX because a purchase order may
// have several of each; joining them would multiply the lot rows. The list relies on the aliases
// LAB, RAB, QCA, CPE, EAB, PRU, ENT, CID and OCG, so a query using it must join all of them. It
// ends in a blank without a comma, ready for FROM.
constexpr const char* kColunasAbate =
    "LAB.DATA AS DATA_LOTE_ABATE, LAB.SEQUENCIA AS LOTE_ABATE, RAB.SEQUENCIA_ABATE, RAB.SEXO, "
    "RAB.NUMERO_DENTES, QCA.DESCRICAO AS ACABAMENTO, CPE.PESO1, CPE.PESO2, "
    "EAB.SIF, EAB.RAZAO_SOCIAL, EAB.CGC, EAB.UF, EAB.CIDADE, "
    "PRU.DESCRICAO AS NOME_PROPRIEDADE, PRU.CNPJ_PROPRIEDADE, ENT.NOME AS NOME_ENTIDADE, "
    "ENT.CPF_CNPJ, CID.UF AS UF_PROPRIEDADE, CID.DESCRICAO AS MUNICIPIO_PROPRIEDADE, "
    "CID.LATITUDE, CID.LONGITUDE, PRU.NIRF, PRU.NUMERO_CAR, PRU.ID_PROPRIEDADE_RURAL, "
    "(SELECT MAX(NFP.NUMERO_NOTA_FISCAL_PRODUTOR) FROM KAPRO_PEC.NOTA_FISCAL_PRODUTOR NFP "
    "WHERE NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO) AS NF_PROPRIEDADE, "
    "(SELECT MAX(GTX.NUMERO_GTA) FROM KAPRO_PEC.RECEBIMENTO_GADO RGA "
    "JOIN KAPRO_PEC.GTA GTX ON GTX.ID_RECEBIMENTO_GADO = RGA.ID_RECEBIMENTO_GADO "
    "WHERE RGA.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO) AS NUMERO_GTA, "
    "(SELECT MAX(GES.DESCRICAO) FROM KAPRO_PEC.RECEBIMENTO_GADO RGA "
    "JOIN KAPRO_PEC.ITEM_RECEBIMENTO_GADO IRG ON IRG.ID_RECEBIMENTO_GADO = RGA.ID_RECEBIMENTO_GADO "
    "JOIN KAPRO_PEC.ESPECIE ESP ON ESP.ID_ESPECIE = IRG.ID_ESPECIE "
    "JOIN KAPRO_PEC.GRUPO_ESPECIE GES ON GES.ID_GRUPO_ESPECIE = ESP.ID_GRUPO_ESPECIE "
    "WHERE RGA.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO) AS GRUPO_ESPECIE ";

// From a deboning weighing (PDE, of the production table TAB) to the quartered lot (LCO) it
// consumed and its quartering (QRT).
constexpr const char* kDesossa =
    "JOIN KAPRO_PCP.FAMILIA FAM ON FAM.ID_FAMILIA = TAB.ID_FAMILIA "
    "JOIN KAPRO_PEC.PESAGEM_DESOSSA PDE ON PDE.ID_ORDEM_PRODUCAO = TAB.ID_ORDEM_PRODUCAO "
    "JOIN KAPRO_PCP.LOTE_ENTRADA LCO ON LCO.ID_LOTE_ENTRADA = PDE.ID_LOTE_ENTRADA "
    "JOIN KAPRO_PCP.QUARTEIO QRT ON QRT.ID_LOTE_ENTRADA = LCO.ID_LOTE_ENTRADA ";

// From a slaughter record (RAB) to its carcass, lot, purchase order, property and the
// slaughtering company.
constexpr const char* kRegistroAbate =
    "JOIN KAPRO_PEC.CARCACA_PESAGEM CPE ON CPE.ID_REGISTRO_ABATE = RAB.ID_REGISTRO_ABATE "
    "JOIN KAPRO_PEC.QUALIDADE_CARCACA QCA ON QCA.ID_QUALIDADE_CARCACA = RAB.ID_QUALIDADE_CARCACA "
    "JOIN KAPRO_PEC.LOTE_ABATE LAB ON LAB.ID_LOTE_ABATE = RAB.ID_LOTE_ABATE "
    "JOIN KAPRO_PEC.ORDEM_COMPRA_GADO OCG ON OCG.ID_ORDEM_COMPRA_GADO = LAB.ID_ORDEM_COMPRA_GADO "
    "JOIN KAPRO_PEC.PROPRIEDADE_RURAL PRU ON PRU.ID_PROPRIEDADE_RURAL = OCG.ID_PROPRIEDADE_RURAL "
    "JOIN KAPRO_FIS.EMPRESA EAB ON EAB.CODIGO_EMPRESA = RAB.CODIGO_EMPRESA ";

// The property's entity, postal code and city as slaughter here and remote slaughter read them.
constexpr const char* kPropriedade =
    "JOIN KAPRO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = PRU.ID_ENTIDADE "
    "LEFT JOIN KAPRO_FIN.CEP CPO ON CPO.CEP = PRU.CEP "
    "LEFT JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CPO.CODIGO_CIDADE ";

// Slaughtered here: the box's production table deboned a quartered lot.
std::string LotesAbateLocal() {
  // The order of the pieces matters: kDesossa brings QRT, which the RAB join needs; kRegistroAbate
  // starts from RAB and brings PRU, which kPropriedade needs. Moving one up would refer to an
  // alias not yet joined.
  return std::string("SELECT ") + kColunasProducao + ", " + kColunasAbate +
         "FROM KAPRO_PCP.TABELA_PCP TAB " + kDesossa +
         "JOIN KAPRO_PEC.REGISTRO_ABATE RAB ON RAB.ID_REGISTRO_ABATE = QRT.ID_REGISTRO_ABATE " +
         kRegistroAbate + kPropriedade + "WHERE TAB.ID_TABELA_PCP = :TABELA";
}

// Slaughtered at a unit whose data lie behind a database link: the production side here, with
// the quartering's slaughter record, and that record's side read through the link.
std::string LotesProducaoRemota() {
  // ID_REGISTRO_ABATE is an extra column here: LeEntradas binds it in the query run over the link
  // and then drops it from the row.
  return std::string("SELECT ") + kColunasProducao +
         ", QRT.ID_REGISTRO_ABATE FROM KAPRO_PCP.TABELA_PCP TAB " + kDesossa +
         "WHERE TAB.ID_TABELA_PCP = :TABELA";
}
std::string LotesAbateRemoto() {
  // Uses the same column list as the local query, so that a production row joined with one of
  // these has the same column names as a row of LotesAbateLocal.
  return std::string("SELECT ") + kColunasAbate + "FROM KAPRO_PEC.REGISTRO_ABATE RAB " +
         kRegistroAbate + kPropriedade + "WHERE RAB.ID_REGISTRO_ABATE = :REGISTRO";
}

// Re-deboned cuts: the box's production table deboned a lot that was not quartered but made
// by a first deboning of a quartered lot; the slaughter and deboning data are the first
// deboning's, the property's entity its purchase order's owner.
std::string LotesRedesossa() {
  // TBX is the box's own production table and TAB the one that made the lot it consumed. As the
  // shared pieces all start from TAB, ID_TABELA_PCP and the deboning columns come from the first
  // deboning. The postal code and city are inner joins here, so a property without them gives no
  // row, whereas kPropriedade keeps it with null city columns.
  return std::string("SELECT ") + kColunasProducao + ", " + kColunasAbate +
         "FROM KAPRO_PCP.TABELA_PCP TBX "
         "JOIN KAPRO_PEC.PESAGEM_DESOSSA PDX ON PDX.ID_ORDEM_PRODUCAO = TBX.ID_ORDEM_PRODUCAO "
         "JOIN KAPRO_PCP.LOTE_ENTRADA LCX ON LCX.ID_LOTE_ENTRADA = PDX.ID_LOTE_ENTRADA "
         "JOIN KAPRO_PCP.TABELA_PCP TAB ON TAB.ID_TABELA_PCP = LCX.ID_TABELA_PCP " +
         kDesossa +
         "JOIN KAPRO_PEC.REGISTRO_ABATE RAB ON RAB.ID_REGISTRO_ABATE = QRT.ID_REGISTRO_ABATE " +
         kRegistroAbate +
         "JOIN KAPRO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = OCG.ID_ENTIDADE_PROPRIETARIO "
         "JOIN KAPRO_FIN.CEP CPO ON CPO.CEP = PRU.CEP "
         "JOIN KAPRO_FIN.CIDADE CID ON CID.ID_CIDADE = CPO.CODIGO_CIDADE "
         "WHERE TBX.ID_TABELA_PCP = :TABELA AND NOT EXISTS (SELECT 1 FROM KAPRO_PCP.QUARTEIO QRX "
         "WHERE QRX.ID_LOTE_ENTRADA = LCX.ID_LOTE_ENTRADA)";
}

// One lot row by column name (upper case): null or not, its text as the statement gives it, its
// value.
struct Celula {
  // A cell keeps both forms: the text fills the string fields and serves to compare rows, the
  // value serves dates and numbers without parsing the text back.
  bool Nulo = true;
  std::string Texto;
  Variant Valor;
};
using Linha = std::map<std::string, Celula>;

// Adds to the row instead of replacing it, so two calls on one row join the production and
// slaughter sides. A column already there under the same name is overwritten. Upper-casing the
// names lets Campo find them whatever case the statement reports.
void Acrescenta(Linha& linha, const db::Statement& q) {
  for (int i = 0; i < q.ColumnCount(); ++i)
    linha[db::UpperAscii(q.ColumnAt(i).Name)] = {q.IsNull(i), Texto(q, i), q.Value(i)};
}

// Raises on a missing name instead of creating an empty cell, so a column dropped from one of the
// queries shows up at once. The reference is valid as long as the row is.
const Celula& Campo(const Linha& linha, const std::string& nome) {
  const auto i = linha.find(nome);
  if (i == linha.end()) throw Exception("Coluna " + nome + " ausente");
  return i->second;
}

// Gives the same text as the overload on a statement, but from a stored cell: the rows are turned
// into entries after their statements have moved on.
std::string DataUTC(const Celula& c, bool comHora) {
  if (c.Nulo) return "";
  return FormatDateTime(comHora ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", c.Valor.AsDateTime()) +
         " UTC";
}

// Turns a merged row into an entry, whichever of the three sources it came from; each name asked
// for here must therefore be in all of them. numeroPedido holds the production table's id here,
// while in a box it holds the order number.
entrada LeEntrada(const Linha& l) {
  auto t = [&](const char* nome) { return Campo(l, nome).Texto; };
  entrada e;
  e.numeroPedido = t("ID_TABELA_PCP");
  e.dataAbate = DataUTC(Campo(l, "DATA_LOTE_ABATE"), true);
  e.loteAbate = t("LOTE_ABATE");
  e.sequencialAbateLote = t("SEQUENCIA_ABATE");
  e.sexo = t("SEXO");
  e.idBanda = t("BANDA");
  const Celula& dentes = Campo(l, "NUMERO_DENTES");
  // A null count becomes 0, so the element is written with "0" and not left empty.
  e.qtdeDentes = dentes.Nulo ? 0 : static_cast<int32_t>(dentes.Valor.AsInteger());
  e.acabamento = t("ACABAMENTO");
  // The weight of the quartering's side of the carcass.
  const Celula& peso = Campo(l, t("BANDA") == "1" ? "PESO1" : "PESO2");
  // PESO1 belongs to side "1"; any other value of BANDA, an empty one included, reads PESO2. A
  // null weight stays an empty text, which keeps it distinct from a weight of "0.000".
  e.pesoCarcacaQuente = peso.Nulo ? "" : PesoSafeTrace(peso.Valor.AsFloat());
  e.dataDesossa = DataUTC(Campo(l, "DATA_MOVIMENTO"), true);
  e.loteDesossa = t("ID_PESAGEM_DESOSSA");
  e.nomeQuarto = t("NOME_QUARTO");
  e.sifFrigorifico = t("SIF");
  e.razaosocialFrigorifico = t("RAZAO_SOCIAL");
  // A company's registration number has 14 digits, more than 32 bits can hold, hence the 64-bit
  // conversion. Punctuation has to go first, since the conversion takes digits only.
  e.cnpjFrigorifico = Inteiro64(SoNumeros(t("CGC")));
  e.ufFrigorifico = t("UF");
  e.municipioFrigorifico = t("CIDADE");
  e.nomePropriedade = t("NOME_PROPRIEDADE");
  const std::string cnpjPropriedade = t("CNPJ_PROPRIEDADE");
  // Name and number switch together: a property with its own CNPJ appears under its own name and
  // that number; without one, both come from the entity, whose CPF_CNPJ may be a person's number.
  // Changing one choice alone would pair a name with somebody else's number.
  e.razaoSocialPropriedade = cnpjPropriedade.empty() ? t("NOME_ENTIDADE") : e.nomePropriedade;
  e.cnpjPropriedade =
      Inteiro64(SoNumeros(cnpjPropriedade.empty() ? t("CPF_CNPJ") : cnpjPropriedade));
  e.ufPropriedade = t("UF_PROPRIEDADE");
  e.nirfPropriedade = t("NIRF");
  e.municipioPropriedade = t("MUNICIPIO_PROPRIEDADE");
  e.latitudePropriedade = t("LATITUDE");
  e.longitudePropriedade = t("LONGITUDE");
  e.CAR = t("NUMERO_CAR");
  e.codPropriedade = t("ID_PROPRIEDADE_RURAL");
  e.nfPropriedade = t("NF_PROPRIEDADE");
  e.GTA = t("NUMERO_GTA");
  e.sifDesossa = t("SIF_DESOSSA");
  return e;
}

// The database link of the unit the order's raw material came from: the first of the units that
// are the origin company of the order's received boxes; empty when none has one.
std::string LinkUnidadeOrigem(db::Connection& conn, const std::string& pedido) {
  // The SQL drops null links and the loop drops blank ones. Ordering by ID_UNIDADE makes the
  // choice repeatable: if units 3 and 7 both have a link, unit 3 is used and unit 7 is not read.
  auto q = conn.Prepare(
      "SELECT U.DBLINK FROM KAPRO.UNIDADE U WHERE U.DBLINK IS NOT NULL AND U.CODIGO_EMPRESA IN "
      "(SELECT C.CODIGO_EMPRESA_ORIGEM FROM KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO C WHERE "
      "C.SEQUENCIAL_PEDIDO = :PEDIDO) ORDER BY U.ID_UNIDADE");
  q->SetParam("PEDIDO", Variant(StrToFloat(pedido)));
  q->Execute();
  while (q->Next()) {
    const std::string link = RetiraEspacos(Texto(*q, 0));
    if (!link.empty()) return link;
  }
  return "";
}

// The lots behind the boxes' production tables: the distinct rows of slaughter here, of
// slaughter at the unit behind the order's database link (when it has one), and of re-deboned
// cuts.
void LeEntradas(db::Connection& conn, const std::vector<std::string>& tabelas, pedido& order) {
  // Many boxes share a production table, so the set lets each query run once per table: 40 boxes
  // from 2 tables mean 2 runs, not 40.
  const std::set<std::string> distintas(tabelas.begin(), tabelas.end());
  // Prepares the statement once and runs it again with a new :TABELA for each table, adding the
  // rows to the end of `destino`.
  const auto porTabela = [&](const std::string& sql, std::vector<Linha>& destino) {
    auto q = conn.Prepare(sql);
    for (const std::string& tabela : distintas) {
      q->SetParam("TABELA", Variant(StrToFloat(tabela)));
      q->Execute();
      while (q->Next()) Acrescenta(destino.emplace_back(), *q);
    }
  };
  // Rows gather in the order local, remote, re-deboned. That order decides which copy of a
  // duplicate stays, how the entries are listed and which species group is seen last.
  std::vector<Linha> linhas;
  porTabela(LotesAbateLocal(), linhas);
  if (const std::string link = LinkUnidadeOrigem(conn, order.numeroPedido); !link.empty()) {
    // Declared before `abate`, so that it is destroyed after it: the statement must not outlive
    // the connection it was prepared on.
    std::unique_ptr<db::Connection> remota = AbreLink(conn, link);
    std::vector<Linha> producao;
    // The production side is read on the local connection; just the slaughter side goes through
    // the link.
    porTabela(LotesProducaoRemota(), producao);
    auto abate = remota->Prepare(LotesAbateRemoto());
    for (Linha& lado : producao) {
      abate->SetParam("REGISTRO", Campo(lado, "ID_REGISTRO_ABATE").Valor);
      abate->Execute();
      while (abate->Next()) {
        // The production row is copied for each slaughter row found, so a record the remote unit
        // does not have adds nothing to the entries.
        Linha& linha = linhas.emplace_back(lado);
        // Without this the merged row would hold one cell more than a row of the other two
        // queries, and the comparison below could never recognise it as their duplicate.
        linha.erase("ID_REGISTRO_ABATE");
        Acrescenta(linha, *abate);
      }
    }
  }
  porTabela(LotesRedesossa(), linhas);
  // Rows are compared by the texts of all their cells. The map sorts the cells by column name, so
  // rows from different queries line up whatever the order of their columns. Null and empty count
  // as equal here, and the first of several equal rows is kept.
  std::set<std::vector<std::string>> vistas;
  std::string grupo;
  for (const Linha& linha : linhas) {
    std::vector<std::string> textos;
    for (const auto& [nome, celula] : linha) textos.push_back(celula.Texto);
    if (!vistas.insert(textos).second) continue;
    order.entradas.push_back(LeEntrada(linha));
    grupo = Campo(linha, "GRUPO_ESPECIE").Texto;
  }
  // The order has a single species group: that of the last distinct row, or the empty text when no
  // lot was found.
  order.tipoProteina = grupo;
}

// Adds a box for each row of kCaixas, so 10 boxes on an order with 2 outgoing invoices give 20
// entries that differ in numeroNota. The production tables are collected on the way and passed to
// LeEntradas once the rows are read.
void LeCaixas(db::Connection& conn, bool comAbate, pedido& order) {
  auto q = conn.Prepare(kCaixas);
  q->SetParam("PEDIDO", Variant(StrToFloat(order.numeroPedido)));
  q->Execute();
  std::vector<std::string> tabelas;
  while (q->Next()) {
    auto t = [&](std::string_view nome) { return Texto(*q, Coluna(*q, nome)); };
    caixa c;
    // Cut to 10 characters in the box; the order itself keeps its number whole.
    c.numeroPedido = Primeiros(order.numeroPedido, 10);
    // The cut to 13 characters comes before the conversion, so a longer code is shortened as text
    // and not divided as a number.
    c.codigoProduto = Inteiro64(Primeiros(t("CODIGO_EAN"), 13));
    c.nomeProduto = Primeiros(t("NOME"), 25);
    c.pesoLiquidoProduto = PesoSafeTrace(q->AsFloat(Coluna(*q, "PESO")));
    c.idCaixa = Primeiros(t("NUMERO_CAIXA"), 15);
    c.dataDesossa = DataUTC(*q, Coluna(*q, "DATA_PRODUCAO"), true);
    // With slaughter records in this database the box's own date and SIF are used; without them,
    // those the query derives from the production order or the received item. The time is left
    // out, so this reads like "2024-03-02 UTC".
    c.loteDesossa.inter =
        DataUTC(*q, Coluna(*q, comAbate ? "DATA_ABATE" : "DATA_MATERIA_PRIMA"), false);
    c.sifFrigorifico = t(comAbate ? "CODIGO_SIF" : "SIF_MATERIA_PRIMA");
    c.numeroNota = t("NOTA_SAIDA");
    c.palete = t("ID_PALLET_EXPEDICAO");
    c.cnpjDestino = Inteiro64(SoNumeros(t("CGC")));
    order.caixas.push_back(std::move(c));
    tabelas.push_back(t("ID_TABELA_PCP"));
  }
  // An order without boxes stays in the shipment with both lists and the species group empty. The
  // lot queries are skipped, and with them the connection through the link.
  if (!order.caixas.empty()) LeEntradas(conn, tabelas, order);
}

// ---- XML text ----

void Escapa(std::string& out, const std::string& texto) {
  // Going byte by byte is enough in UTF-8, because the bytes of a multi-byte letter never equal
  // these three signs. Quotes stay as they are since the texts go between elements and not into
  // attributes. "A & B" becomes "A &amp; B".
  for (char c : texto) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// An empty value gives the self-closing form, so the element is present in the document either
// way. The name is written unescaped and has to be a valid element name; the callers pass
// literals.
void Elemento(std::string& out, const char* nome, const std::string& valor) {
  if (valor.empty()) {
    out += std::string("<") + nome + "/>";
    return;
  }
  out += std::string("<") + nome + ">";
  Escapa(out, valor);
  out += std::string("</") + nome + ">";
}

// A number is never empty as text, so zero is written out as "0" where an empty string would give
// a self-closing element.
void Elemento(std::string& out, const char* nome, int64_t valor) {
  Elemento(out, nome, std::to_string(valor));
}

// The sequence of calls is the sequence of elements in the document. A new field of the box has to
// be filled in LeCaixas and written here. loteDesossa is the one nested element and is opened and
// closed by hand.
void Serializa(std::string& out, const caixa& c) {
  out += "<caixa>";
  Elemento(out, "codigoArquivo", c.codigoArquivo);
  Elemento(out, "numeroPedido", c.numeroPedido);
  Elemento(out, "codigoProduto", c.codigoProduto);
  Elemento(out, "nomeProduto", c.nomeProduto);
  Elemento(out, "pesoLiquidoProduto", c.pesoLiquidoProduto);
  Elemento(out, "idCaixa", c.idCaixa);
  Elemento(out, "dataDesossa", c.dataDesossa);
  out += "<loteDesossa>";
  Elemento(out, "inter", c.loteDesossa.inter);
  out += "</loteDesossa>";
  Elemento(out, "sifFrigorifico", c.sifFrigorifico);
  Elemento(out, "numeroNota", c.numeroNota);
  Elemento(out, "palete", c.palete);
  Elemento(out, "cnpjDestino", c.cnpjDestino);
  out += "</caixa>";
}

// Written in a fixed order like the box. The four integer fields, codigoArquivo aside, come from
// LeEntrada as numbers, and the dates and weight as ready-made text.
void Serializa(std::string& out, const entrada& e) {
  out += "<entrada>";
  Elemento(out, "codigoArquivo", e.codigoArquivo);
  Elemento(out, "numeroPedido", e.numeroPedido);
  Elemento(out, "dataAbate", e.dataAbate);
  Elemento(out, "loteAbate", e.loteAbate);
  Elemento(out, "sequencialAbateLote", e.sequencialAbateLote);
  Elemento(out, "sexo", e.sexo);
  Elemento(out, "idBanda", e.idBanda);
  Elemento(out, "qtdeDentes", e.qtdeDentes);
  Elemento(out, "acabamento", e.acabamento);
  Elemento(out, "pesoCarcacaQuente", e.pesoCarcacaQuente);
  Elemento(out, "dataDesossa", e.dataDesossa);
  Elemento(out, "loteDesossa", e.loteDesossa);
  Elemento(out, "nomeQuarto", e.nomeQuarto);
  Elemento(out, "sifFrigorifico", e.sifFrigorifico);
  Elemento(out, "razaosocialFrigorifico", e.razaosocialFrigorifico);
  Elemento(out, "cnpjFrigorifico", e.cnpjFrigorifico);
  Elemento(out, "ufFrigorifico", e.ufFrigorifico);
  Elemento(out, "municipioFrigorifico", e.municipioFrigorifico);
  Elemento(out, "nomePropriedade", e.nomePropriedade);
  Elemento(out, "razaoSocialPropriedade", e.razaoSocialPropriedade);
  Elemento(out, "cnpjPropriedade", e.cnpjPropriedade);
  Elemento(out, "ufPropriedade", e.ufPropriedade);
  Elemento(out, "nirfPropriedade", e.nirfPropriedade);
  Elemento(out, "municipioPropriedade", e.municipioPropriedade);
  Elemento(out, "latitudePropriedade", e.latitudePropriedade);
  Elemento(out, "longitudePropriedade", e.longitudePropriedade);
  Elemento(out, "CAR", e.CAR);
  Elemento(out, "codPropriedade", e.codPropriedade);
  Elemento(out, "nfPropriedade", e.nfPropriedade);
  Elemento(out, "GTA", e.GTA);
  Elemento(out, "sifDesossa", e.sifDesossa);
  out += "</entrada>";
}

// Must stand before Lista, as the overloads for boxes and entries do. The functions are in an
// unnamed namespace, which argument-dependent lookup does not search, so the template finds just
// the overloads declared above it.
void Serializa(std::string& out, const pedido& p);

// Wraps the items in one element, each item writing its own tag through its Serializa overload. An
// empty list still leaves a self-closing element.
template <class T>
void Lista(std::string& out, const char* nome, const std::vector<T>& itens) {
  if (itens.empty()) {
    out += std::string("<") + nome + "/>";
    return;
  }
  out += std::string("<") + nome + ">";
  for (const T& item : itens) Serializa(out, item);
  out += std::string("</") + nome + ">";
}

// The entries go before the boxes that were made from them, as two sibling lists.
void Serializa(std::string& out, const pedido& p) {
  out += "<pedido>";
  Elemento(out, "tipoProteina", p.tipoProteina);
  Elemento(out, "numeroPedido", p.numeroPedido);
  Elemento(out, "emailRetorno", p.emailRetorno);
  Elemento(out, "sifFrigorifico", p.sifFrigorifico);
  Elemento(out, "siglaWebService", p.siglaWebService);
  Lista(out, "entradas", p.entradas);
  Lista(out, "caixas", p.caixas);
  out += "</pedido>";
}

void Serializa(std::string& out, const romaneio& r) {
  out += "<romaneio>";
  Lista(out, "pedidos", r.pedidos);
  out += "</romaneio>";
}

// Erases the first occurrence at most and leaves the text alone when there is none; Documento
// counts on the latter to run the same four calls for both kinds of object.
void RemovePrimeira(std::string& texto, std::string_view parte) {
  const size_t i = texto.find(parte);
  if (i != std::string::npos) texto.erase(i, parte.size());
}

template <class T>
std::string Documento(const T& objeto) {
  std::string corpo = "<Envelope><Body>";
  Serializa(corpo, objeto);
  corpo += "</Body></Envelope>";
  std::string texto = "<?xml version=\"1.0\"?>\r\n" + corpo + "\r\n";
  // The longer pair has to go first. For a load list it strips the envelope together with the
  // romaneio element, leaving the list of orders as the root, and the shorter pair then finds
  // nothing. For a single order the longer pair finds nothing and the shorter strips the envelope,
  // leaving the order as the root. Data cannot match these markers because Escapa has replaced
  // their angle brackets.
  RemovePrimeira(texto, "<Envelope><Body><romaneio>");
  RemovePrimeira(texto, "</romaneio></Body></Envelope>");
  RemovePrimeira(texto, "<Envelope><Body>");
  RemovePrimeira(texto, "</Body></Envelope>");
  return texto;
}

// ---- Storing ----

void GravaTexto(db::Connection& conn, const char* tabela, const char* chave, const char* coluna,
                const Variant& valor, const std::string& texto) {
  // Updates first and inserts when no row was touched, so storing again replaces the text under
  // the same key. SITUACAO and ENVIADO_MANUAL are set by the insert alone; an update leaves them
  // as they were. The table and column names are joined into the SQL and must be literals from the
  // code, while the key and text are bound.
  const std::string t(tabela);
  const int64_t alteradas =
      conn.ExecSQL("UPDATE " + t +
                       " SET XML_REMESSA = :XML, DATA_GERACAO = SYSDATE, USUARIO_GERACAO = USER "
                       "WHERE " +
                       coluna + " = :CHAVE",
                   {Variant(texto), valor});
  if (alteradas > 0) return;
  // The values are listed in the order of the placeholders, key before text, the reverse of the
  // UPDATE above. The sequence is picked by comparing the table's name, so a third table would
  // need its own case here.
  conn.ExecSQL("INSERT INTO " + t + " (" + chave + ", " + coluna +
                   ", XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) "
                   "VALUES (" +
                   (t == "KAPRO_VEN.SAFETRACE" ? "KAPRO_VEN.SQ_SAFETRACE"
                                               : "KAPRO_VEN.SQ_SAFETRACE_PEDIDO") +
                   ".NEXTVAL, :CHAVE, :XML, SYSDATE, USER, 'E', 0)",
               {valor, Variant(texto)});
}

// The defaults describe a company without a parameters row: integration off and no text chosen for
// the notification.
struct Parametros {
  bool Integra = false;
  std::string Url, Usuario, Senha, Destinatario;
  double IdAutoTexto = 0;
};

Parametros LeParametros(db::Connection& conn, double codigoEmpresa) {
  auto q = conn.Prepare(
      "SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, "
      "DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :EMPRESA");
  q->SetParam("EMPRESA", Variant(codigoEmpresa));
  q->Execute();
  Parametros p;
  // No row is not an error: Integra stays false and EnviaRomaneioSafeTrace returns without
  // sending.
  if (!q->Next()) return p;
  p.Integra = q->AsInteger(0) == 1;
  p.Url = Texto(*q, 1);
  p.Usuario = Texto(*q, 2);
  p.Senha = Texto(*q, 3);
  p.Destinatario = Texto(*q, 4);
  p.IdAutoTexto = q->AsFloat(5);
  return p;
}

// Every occurrence of `de`, without regard to case, replaced by `por`.
std::string SubstituiSemCaixa(const std::string& texto, const std::string& de,
                              const std::string& por) {
  // Searches an upper-cased copy but cuts from the original, so the rest of the text keeps its
  // case. This relies on MaiusculasAscii leaving every byte at its position. `de` must not be
  // empty, as an empty text would match at the same place without end. The inserted text is not
  // searched again, even if it contains `de`.
  const std::string alvo = MaiusculasAscii(de);
  const std::string maiusculo = MaiusculasAscii(texto);
  std::string out;
  size_t i = 0;
  for (size_t j; (j = maiusculo.find(alvo, i)) != std::string::npos; i = j + de.size())
    out += texto.substr(i, j - i) + por;
  return out + texto.substr(i);
}

}  // namespace

std::string PesoSafeTrace(double peso) {
  FormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  return FormatFloat("#,##0.000", peso, fs);
}

void MontaDadosSafeTrace(db::Connection& conn, romaneio& shipment, double sequencialPedido,
                         double sequencialRomaneio) {
  // True when the slaughter table has at least one record: the query then gives a row, otherwise
  // SelectValue is null. It is asked once and applies to all orders, choosing which date and SIF
  // columns LeCaixas reads.
  const bool comAbate =
      !conn.SelectValue("SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM KAPRO_PEC.REGISTRO_ABATE)")
           .IsNull();
  auto q = conn.Prepare(kPedidos);
  q->SetParam("ROMANEIO", Variant(sequencialRomaneio));
  // Zero selects all orders of the load list that take part; any other number narrows the query to
  // that order.
  q->SetParam("PEDIDO", Variant(sequencialPedido));
  q->Execute();
  std::vector<pedido> pedidos;
  while (q->Next()) {
    pedido p;
    p.numeroPedido = Texto(*q, 0);
    p.emailRetorno = Texto(*q, 1);
    p.sifFrigorifico = Texto(*q, 2);
    p.siglaWebService = "SAFETRACE";
    pedidos.push_back(std::move(p));
  }
  for (pedido& p : pedidos) LeCaixas(conn, comAbate, p);
  // Assigned at the very end, so an exception while reading the boxes leaves the caller's shipment
  // as it was.
  shipment.pedidos = std::move(pedidos);
}

romaneio GeraRomaneioSafeTrace(db::Connection& conn, double sequencialPedido,
                               double sequencialRomaneio) {
  romaneio shipment;
  try {
    MontaDadosSafeTrace(conn, shipment, sequencialPedido, sequencialRomaneio);
  } catch (const std::exception& e) {
    throw Exception(kErroGeracao + std::string(e.what()));
  }
  return shipment;
}

std::string GeraXMLSafeTrace(const romaneio& shipment) {
  return Documento(shipment);
}
std::string GeraXMLSafeTrace(const pedido& order) {
  return Documento(order);
}

// Stores one text for the shipment and one for each of its orders. Nothing is committed here; that
// is left to whoever owns the connection. The two try blocks differ in their message: the first
// names the serialization as the failing step, the second covers the writes and the serialization
// of the single orders.
void GravaXMLSafeTrace(db::Connection& conn, const romaneio& shipment, double sequencialRomaneio) {
  std::string texto;
  try {
    texto = GeraXMLSafeTrace(shipment);
  } catch (const std::exception& e) {
    throw Exception(std::string(kErroGravacao) + "- Serialização dos dados - " + e.what());
  }
  try {
    GravaTexto(conn, "KAPRO_VEN.SAFETRACE", "ID_SAFETRACE", "SEQUENCIAL_ROMANEIO",
               Variant(sequencialRomaneio), texto);
    for (const pedido& p : shipment.pedidos)
      GravaTexto(conn, "KAPRO_VEN.SAFETRACE_PEDIDO", "ID_SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO",
                 Variant(p.numeroPedido), GeraXMLSafeTrace(p));
  } catch (const std::exception& e) {
    throw Exception(kErroGravacao + std::string(e.what()));
  }
}

// Read at each call, so a changed setting applies from the next send. ChamaDLLSafeTrace demands an
// absolute path to an existing regular file.
std::string BibliotecaSafeTrace() {
  return ReadSetting("KAPRO_SAFETRACE_LIB", "BibliotecaSafeTrace", "SafeTrace");
}

std::string ChamaDLLSafeTrace(const std::string& url, const std::string& xml,
                              const std::string& usuario, const std::string& senha) {
  // Only a configured absolute path is loaded: never a name the loader would search for.
  const std::filesystem::path caminho(BibliotecaSafeTrace());
  // With an error code the check reports a missing or unreadable path as false instead of
  // throwing, so those cases end in the message below as well.
  std::error_code erro;
  if (!caminho.is_absolute() || !std::filesystem::is_regular_file(caminho, erro))
    throw Exception("DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
  // RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here and not in
  // the middle of a send. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* biblioteca = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!biblioteca) throw Exception(dlerror());
  // Unloads the library on every way out, exceptions included. It is created after the null check,
  // so dlclose gets a real handle. As it lives outside the try block, the library is still loaded
  // while the catch block reads the error.
  struct Descarrega {
    void* handle;
    ~Descarrega() { dlclose(handle); }
  } descarrega{biblioteca};
  using EnvioXML = const char* (*)(const char*, const char*, const char*, const char*);
  try {
    // Clears any earlier error, so that the text read after a failed dlsym belongs to that call.
    dlerror();
    auto envio = reinterpret_cast<EnvioXML>(dlsym(biblioteca, "envioXML"));
    if (!envio) {
      const char* motivo = dlerror();
      throw Exception(motivo ? motivo : "envioXML não encontrada");
    }
    // The library is given Windows-1252 text. The four strings are named variables because their
    // buffers have to last until the call returns.
    const std::string a = Utf8ToCp1252(url), b = Utf8ToCp1252(xml), c = Utf8ToCp1252(usuario),
                      d = Utf8ToCp1252(senha);
    // The reply is copied into a string of our own before the library is unloaded; the pointer
    // must not be kept beyond this function. A null reply becomes the empty text.
    const char* resposta = envio(a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return resposta ? Cp1252ToUtf8(resposta) : std::string();
  } catch (const std::exception& e) {
    throw Exception("Falha na comunicação com o WebService Safe Trace " + std::string(e.what()));
  }
}

// Sends the stored documents of one order and returns the replies joined by ", ", or the empty
// text when there was nothing to send. The order's own customer must be active here, while
// kPedidos also accepts an order through another customer with the same head office number.
std::string EnviaXMLPedidoSafeTrace(db::Connection& conn, const std::string& url,
                                    const std::string& usuario, const std::string& senha,
                                    double sequencialRomaneio, double sequencialPedido) {
  // Read on the caller's connection: the documents just stored are part of its own work.
  auto q = conn.Prepare(
      "SELECT SP.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM KAPRO_VEN.SAFETRACE_PEDIDO SP "
      "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = SP.SEQUENCIAL_PEDIDO "
      "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
      "WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND P.SEQUENCIAL_PEDIDO = :PEDIDO "
      "AND CLI.ATIVO_SAFE_TRACE = 1 AND SP.XML_REMESSA IS NOT NULL "
      "ORDER BY SP.ID_SAFETRACE_PEDIDO");
  q->SetParam("ROMANEIO", Variant(sequencialRomaneio));
  q->SetParam("PEDIDO", Variant(sequencialPedido));
  q->Execute();
  // All documents are read and the statement closed before the first call to the library, so no
  // cursor stays open during the exchange.
  std::vector<std::string> documentos;
  while (q->Next()) documentos.push_back(q->AsString(1));
  q->Close();
  std::string respostas;
  for (const std::string& documento : documentos) {
    // The document's lines, each ended by CR LF.
    std::string texto;
    // A CR already before the LF is dropped first, so line ends are not doubled: "a" CR LF "b"
    // comes out as "a" CR LF "b" CR LF. The last line may lack its LF; `fim` is then the size, and
    // `inicio` one past it ends the loop.
    size_t inicio = 0;
    while (inicio < documento.size()) {
      size_t fim = documento.find('\n', inicio);
      if (fim == std::string::npos) fim = documento.size();
      std::string linha = documento.substr(inicio, fim - inicio);
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      texto += linha + "\r\n";
      inicio = fim + 1;
    }
    const std::string resposta = ChamaDLLSafeTrace(url, texto, usuario, senha);
    respostas += (respostas.empty() ? "" : ", ") + resposta;
  }
  return respostas;
}

// Stamps the date and user of the send along with the situation. A load list without a row in the
// table is left without one.
void RegistraEnvioSafeTrace(db::Connection& conn, const std::string& situacao,
                            double sequencialRomaneio) {
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.SAFETRACE SET SITUACAO = :SITUACAO, DATA_ENVIO = SYSDATE, "
      "USUARIO_ENVIO = USER WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO",
      {Variant(situacao), Variant(sequencialRomaneio)});
}

void AtualizaSituacaoSafeTrace(db::Connection& conn, const std::string& situacao,
                               double sequencialRomaneio) {
  // "E" is the situation that also records when and by whom the list was sent. Any other changes
  // the situation alone, so the date and user of an earlier send stay in the row.
  if (situacao == "E") {
    RegistraEnvioSafeTrace(conn, situacao, sequencialRomaneio);
    return;
  }
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.SAFETRACE SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO",
      {Variant(situacao), Variant(sequencialRomaneio)});
}

void NotificaFalhaSafeTrace(db::Connection& conn, const std::string& destinatario,
                            const std::string& resposta, double codigoEmpresa, double idAutoTexto,
                            double sequencialRomaneio) {
  // Runs inside the catch block of EnviaRomaneioSafeTrace, which still has its own exception to
  // raise. A failure here is therefore shown in a dialog and goes no further, so that it does not
  // replace the error of the send.
  try {
    std::string remetente, assunto, mensagem;
    double processo = 0;
    auto texto = conn.Prepare(
        "SELECT PN.REMETENTE_DEFAULT, ATX.ID_PROCESSO_NOTIFICACAO, ATX.ASSUNTO, ATX.MENSAGEM "
        "FROM KAPRO.AUTO_TEXTO ATX LEFT JOIN KAPRO.PROCESSO_NOTIFICACAO PN "
        "ON PN.ID_PROCESSO_NOTIFICACAO = ATX.ID_PROCESSO_NOTIFICACAO "
        "WHERE ATX.ID_AUTO_TEXTO = :TEXTO");
    texto->SetParam("TEXTO", Variant(idAutoTexto));
    texto->Execute();
    // The left join keeps a text that has no notification process, with an empty sender. When the
    // text itself is not found, everything stays empty or zero and the defaults below take over.
    if (texto->Next()) {
      remetente = Texto(*texto, 0);
      processo = texto->AsFloat(1);
      assunto = Texto(*texto, 2);
      mensagem = Texto(*texto, 3);
    }
    texto->Close();
    const Variant id = conn.SelectValue(
        "SELECT ID_SAFETRACE FROM KAPRO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO",
        {Variant(sequencialRomaneio)});
    if (mensagem.empty())
      mensagem =
          "Falha ao enviar o XML de Integração Safe Trace para o romanenio "
          "<SEQUENCIAL_ROMANEIO>.";
    // The reply is appended before the replacement, so the placeholder is filled in wherever it
    // occurs, in any case. For load list 1520 the default message ends in "1520." followed
    // directly by the reply.
    mensagem = SubstituiSemCaixa(mensagem + resposta, "<SEQUENCIAL_ROMANEIO>",
                                 FloatToStr(sequencialRomaneio));
    if (assunto.empty()) assunto = "Falha envio/estrutura Integração Safe Trace";
    // Opened after the text and key have been read, so just the insert lies between its start and
    // the commit.
    db::Transaction tx(conn);
    conn.ExecSQL(
        "INSERT INTO KAPRO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
        "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, "
        "CHAVE, CODIGO_EMPRESA) VALUES (KAPRO.SQ_NOTIFICACAO.NEXTVAL, :PROCESSO, TRUNC(SYSDATE), "
        "TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, "
        "'KAPRO_VEN.SAFETRACE', :CHAVE, :EMPRESA)",
        {Variant(processo), Variant(remetente), Variant(destinatario), Variant(assunto),
         Variant(mensagem), Variant(id.IsNull() ? 0.0 : id.AsFloat()), Variant(codigoEmpresa)});
    tx.Commit();
  } catch (const std::exception& e) {
    ui::MessageDlg("Erro ao gerar Notificação. Erro: " + std::string(e.what()),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

// Sends a load list order by order and stops at the first failure, leaving the later orders
// unsent. `xml` serves as a flag: while it is not empty, an order's data are not rebuilt. It is
// cleared here but never filled, so once cleared it stays empty for the remaining orders and for
// the caller.
void EnviaRomaneioSafeTrace(db::Connection& conn, std::string& xml, bool geraXml,
                            double codigoEmpresa, double sequencialRomaneio) {
  const Parametros p = LeParametros(conn, codigoEmpresa);
  if (!p.Integra) return;
  // These checks stand outside the try block: a missing parameter is raised as it is, without
  // setting the situation to "P" or creating a notification, which would lack a recipient if that
  // were the missing one.
  if (p.Url.empty()) throw Exception("URL do webservice não está parametrizado!");
  if (p.Usuario.empty()) throw Exception("O Usuário do webservice não está parametrizado!");
  if (p.Senha.empty()) throw Exception("A Senha do webservice não está parametrizado!");
  if (p.Destinatario.empty())
    throw Exception(
        "O email do destinatário de Notificação em caso de falha de envio/estrutura não está "
        "parametrizado!");
  // Declared outside the try block because the notification quotes it. It holds the last reply
  // received, or nothing when the failure came before the first one.
  std::string resposta;
  try {
    const std::string usuario = RetiraEspacos(p.Usuario), senha = RetiraEspacos(p.Senha);
    // Built here to learn which orders take part; the loop uses just their numbers.
    const romaneio todos = GeraRomaneioSafeTrace(conn, 0, sequencialRomaneio);
    for (const pedido& order : todos.pedidos) {
      const Variant pedidoNumero(StrToFloat(order.numeroPedido));
      // A customer taking part whose order has no stored document: its data are built anew.
      auto estado = conn.Prepare(
          "SELECT CLI.ATIVO_SAFE_TRACE, (SELECT COUNT(*) FROM KAPRO_VEN.SAFETRACE_PEDIDO SP "
          "WHERE SP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND SP.XML_REMESSA IS NOT NULL) "
          "FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = "
          "P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO");
      estado->SetParam("PEDIDO", pedidoNumero);
      estado->Execute();
      if (estado->Next() && estado->AsInteger(0) == 1 && estado->AsInteger(1) == 0) xml.clear();
      estado->Close();
      if (xml.empty()) {
        const romaneio um = GeraRomaneioSafeTrace(conn, pedidoNumero.AsFloat(), sequencialRomaneio);
        // Has to precede the send, which reads the documents from the table and not from `um`.
        // With `geraXml` false nothing new is stored, and the send uses what the table already
        // holds.
        if (geraXml) GravaXMLSafeTrace(conn, um, sequencialRomaneio);
      }
      resposta = EnviaXMLPedidoSafeTrace(conn, p.Url, usuario, senha, sequencialRomaneio,
                                         pedidoNumero.AsFloat());
      // The library reports a failure in the text of its reply, so the word is looked for in any
      // case: "Falha de estrutura" matches. The order's number is added because the reply alone
      // would not tell which order stopped the list.
      if (MaiusculasAscii(resposta).find("FALHA") != std::string::npos)
        throw Exception(resposta + " Pedido: " + order.numeroPedido);
      // The situation belongs to the whole load list, so the same row is stamped again after each
      // order sent.
      RegistraEnvioSafeTrace(conn, "E", sequencialRomaneio);
    }
  } catch (const std::exception& e) {
    // Replaces the "E" that an earlier order of the same list may have left, so a list sent in
    // part ends as "P". The notification comes after it and before the throw, which ends the
    // function.
    AtualizaSituacaoSafeTrace(conn, "P", sequencialRomaneio);
    NotificaFalhaSafeTrace(conn, p.Destinatario, resposta, codigoEmpresa, p.IdAutoTexto,
                           sequencialRomaneio);
    throw Exception("Falha no envio do XML. Erro: " + std::string(e.what()));
  }
}

void EnviaRomaneiosLoteSafeTrace(db::Connection& conn, double codigoEmpresa,
                                 const LogSafeTrace& log) {
  // Tested as text, so any value other than "1" leaves the batch without a line in the log.
  if (conn.SelectValue("SELECT INTEGRA_SAFE_TRACE FROM KAPRO_VEN.PARAMETROS WHERE "
                       "CODIGO_EMPRESA = :EMPRESA",
                       {Variant(codigoEmpresa)})
          .AsString() != "1")
    return;
  // The invoices are those whose ids stand in KAPRO.CLAUSULA_IN under key 1, which has to be
  // filled before the call. DISTINCT sends a load list once, however many of its invoices were
  // chosen.
  auto q = conn.Prepare(
      "SELECT DISTINCT NS.SEQUENCIAL_ROMANEIO FROM KAPRO_MAT.NOTA_SAIDA NS "
      "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "WHERE NS.SITUACAO = 'I' AND CLI.ATIVO_SAFE_TRACE = 1 AND NS.ID_NOTA_FISCAL IN "
      "(SELECT CLA.NUMERO FROM KAPRO.CLAUSULA_IN CLA WHERE CLA.CHAVE = 1) "
      "ORDER BY NS.SEQUENCIAL_ROMANEIO");
  q->Execute();
  std::vector<double> romaneios;
  while (q->Next()) romaneios.push_back(q->AsFloat(0));
  q->Close();
  // Shared by all rounds but never filled, so every order's data are rebuilt and, with `geraXml`
  // true, stored again before they are sent.
  std::string xml;
  // Inside this loop `romaneio` is the load list's number and hides the type of the same name.
  for (double romaneio : romaneios) {
    try {
      log(" ", 0);
      log("Iniciando o envio do XML da Safe Trace... Romaneio: " + FloatToStr(romaneio), 0);
      EnviaRomaneioSafeTrace(conn, xml, true, codigoEmpresa, romaneio);
      log("Envio do XML Concluído!", kVerdeSafeTrace);
    } catch (const std::exception& e) {
      // Logged, and the managers go on with the next load list.
      log("Falha ao enviar o XML da Safe Trace do Romaneio: " + FloatToStr(romaneio) +
              ". Erro: " + e.what(),
          kVermelhoSafeTrace);
    }
  }
}

}  // namespace kapro::frete
