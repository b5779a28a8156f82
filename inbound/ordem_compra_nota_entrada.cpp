/*
 * Builds the SQL and runs the database steps that tie an inbound invoice to the purchase, cattle
 * and fuelling orders it settles. The purchase order queries are assembled from shared text
 * fragments that all expect the order under the alias OC, so the search and the lookup by document
 * number show the same columns and apply the same pending rule. Linking goes from the checks of
 * VerificaVinculoOrdem, through a link row that the caller posts, to GeraItensOrdensNota and
 * TotaisOrdensNota, which read that row back and therefore find nothing before it exists. Nothing
 * is cached between calls: the database holds all the state, and the connection's open transaction
 * decides who commits.
 */
#include "inbound/ordem_compra_nota_entrada.h"

#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

namespace {

// The quotation that chose the order's supplier and its payment condition (alias CP), outer
// joined to the order OC.
const char* const kCadeiaCondicao =
    " LEFT JOIN KAPRO_MAT.COTACAO_COMPRA CC ON CC.ANO_PROCESSO = OC.ANO_PROCESSO AND "
    "CC.NUMERO_PROCESSO = OC.NUMERO_PROCESSO LEFT JOIN KAPRO_MAT.COTACAO_COMPRA_FORNECEDOR CF ON "
    "CF.ID_COTACAO_COMPRA = CC.ID_COTACAO_COMPRA AND CF.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_MAT.CONDICAO_PAGAMENTO_COMPRA CP ON CP.ID_CONDICAO_PAGAMENTO_COMPRA = "
    "CF.ID_CONDICAO_PAGAMENTO_COMPRA";
// The payment condition's description, else the payment forms of the order's process.
const char* const kPrazo =
    "SUBSTR(NVL(CP.DESCRICAO, (SELECT LISTAGG(FP.DESCRICAO, ', ') WITHIN GROUP (ORDER BY "
    "FP.DESCRICAO) FROM KAPRO_MAT.PAGAMENTO_COMPRA PG JOIN KAPRO_MAT.FORMA_PAGAMENTO FP ON "
    "FP.CODIGO_FORMA_PAGAMENTO = PG.CODIGO_FORMA_PAGAMENTO WHERE PG.ANO_PROCESSO = "
    "OC.ANO_PROCESSO AND PG.NUMERO_PROCESSO = OC.NUMERO_PROCESSO AND PG.CODIGO_FORNECEDOR = "
    "OC.CODIGO_FORNECEDOR)), 1, 40)";
// The suppliers of the group of :CGC: that CNPJ, its head office, and the head office's
// branches.
const char* const kGrupo =
    "OC.CODIGO_FORNECEDOR IN (SELECT GF.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR GF WHERE "
    "GF.CGC = :CGC OR GF.CGC_MATRIZ = :CGC OR GF.CGC_MATRIZ IN (SELECT X.CGC_MATRIZ FROM "
    "KAPRO_MAT.FORNECEDOR X WHERE X.CGC = :CGC) OR GF.CGC IN (SELECT X.CGC_MATRIZ FROM "
    "KAPRO_MAT.FORNECEDOR X WHERE X.CGC = :CGC))";
// An approved order item not yet wholly received (alias IC).
const char* const kItemPendente =
    "IC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA AND IC.NUMERO_ORDEM_COMPRA = "
    "OC.NUMERO_ORDEM_COMPRA AND NVL(IC.QUANTIDADE_RECEBIDA, 0) < NVL(IC.QUANTIDADE, 0) AND "
    "NVL(IC.APROVADO, 0) = 1";
// Sent, approved and not written off by hand, with a pending item.
std::string Pendente() {
  // The EXISTS refers to OC of the enclosing query, so this text only works where the order has
  // that alias. An item of 10 with 4 received keeps the order pending, one of 10 with 10 received
  // does not, and a null received quantity counts as 0. Because of the join, an item whose
  // material has no row in MATERIAL does not count.
  return std::string(
             "NVL(OC.ENVIADA, 0) = 1 AND OC.APROVADO = 'S' AND OC.DATA_BAIXA IS NULL AND "
             "EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_COMPRA IC JOIN KAPRO_MAT.MATERIAL MT ON "
             "MT.CODIGO_MATERIAL = IC.CODIGO_MATERIAL WHERE ") +
         kItemPendente + ")";
}
// The order's index at the invoice's emission; 1 when it has no value then.
const char* const kFator =
    "CASE WHEN NVL(KAPRO_FIN.VALOR_INDICE(OC.CODIGO_INDICE, :DATA_EMISSAO), 0) = 0 THEN 1 ELSE "
    "KAPRO_FIN.VALOR_INDICE(OC.CODIGO_INDICE, :DATA_EMISSAO) END";
// Oracle number mask, quotes included because it is pasted into the SQL as a literal. G and D take
// the session's group and decimal characters, and a value with more than twelve integer digits
// comes back as # signs.
const char* const kMascara = "'999G999G999G999D99'";

// The search's columns; the lookup adds the order's key and account.
std::string Colunas(bool chave) {
  // LocalizaOrdem reads these columns by position, so a column inserted or moved here must be
  // followed there; the key columns come last so that both variants share positions 0 to 11. The
  // values leave as formatted text: a total of 1000 in an index worth 5 gives 5000 in "Valor" and
  // 1000 in "Valor Índice". Each query using this text must bind :DATA_EMISSAO, which the index
  // factor needs. "Atraso" is 0 for a delivery date still ahead or missing.
  return std::string(
             "SUBSTR(OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem "
             "Compra\", OC.NUMERO_ORDEM \"Documento\", OC.DATA_EMISSAO \"Data\", "
             "OC.ID_INTEGRACAO \"Cód. NIMBI\", CASE WHEN OC.NUMERO_PROCESSO IS NULL "
             "THEN '' ELSE OC.ANO_PROCESSO || '/' || OC.NUMERO_PROCESSO END \"Processo "
             "Compra\", OC.PREVISAO_ENTREGA \"Previsão Entrega\", CASE WHEN "
             "TRUNC(SYSDATE) - OC.PREVISAO_ENTREGA > 0 THEN TRUNC(SYSDATE) - "
             "OC.PREVISAO_ENTREGA ELSE 0 END \"Atraso\", TO_CHAR(NVL(OC.VALOR_TOTAL, 0) "
             "* ") +
         kFator + ", " + kMascara +
         ") \"Valor\", TO_CHAR(NVL((SELECT SUM((NVL(IC.QUANTIDADE, 0) - "
         "NVL(IC.QUANTIDADE_RECEBIDA, 0)) * NVL(IC.VALOR_UNITARIO, 0)) FROM KAPRO_MAT.ITEM_COMPRA "
         "IC WHERE " +
         kItemPendente + "), 0) * " + kFator + ", " + kMascara +
         ") \"Vr.Pendente\", IX.DESCRICAO \"Índice\", TO_CHAR(NVL(OC.VALOR_TOTAL, 0), " + kMascara +
         ") \"Valor Índice\", " + kPrazo + " \"Prazo Pagamento\"" +
         (chave ? ", OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.CODIGO_EMPENHO" : "");
}

// The joins are outer, so an order without an index, quotation or payment condition stays in the
// result. The condition lands directly after WHERE and the text ends there, which lets the caller
// append its ORDER BY.
std::string Desde(const std::string& condicao) {
  return " FROM KAPRO_MAT.ORDEM_COMPRA OC LEFT JOIN KAPRO_FIN.INDICE IX ON IX.CODIGO_INDICE = "
         "OC.CODIGO_INDICE" +
         std::string(kCadeiaCondicao) + " WHERE " + condicao;
}

// Turns null into an empty string, so the callers can compare or show the text without a null test
// of their own.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The order of the document number in the supplier group, with or without the pending filters.
OrdemCompra LocalizaOrdem(db::Connection& conn, const std::string& numero, const std::string& cnpj,
                          const Variant& emissao, bool pendente) {
  // Returned as it stands, with Encontrada false, when no row matches.
  OrdemCompra o;
  // TRIM on both sides lets a number stored or typed with surrounding blanks match. The supplier
  // group and the optional pending rule are joined with AND, so the same number used by another
  // supplier is not taken.
  auto st = conn.Prepare("SELECT /*PRG #1754*/ " + Colunas(true) +
                         Desde("TRIM(OC.NUMERO_ORDEM) = TRIM(:NUMERO) AND " + std::string(kGrupo) +
                               (pendente ? " AND " + Pendente() : "")) +
                         " ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA");
  st->SetParam("NUMERO", Variant(numero));
  st->SetParam("CGC", Variant(cnpj));
  // The index factor needs a date, so an invoice without an emission is valued at the current one.
  st->SetParam("DATA_EMISSAO", emissao.IsNullOrEmpty() ? Variant(Now()) : emissao);
  st->Execute();
  // Only the first row is read: when the group has several orders with this document number, the
  // lowest year and order number wins, which the ORDER BY makes repeatable.
  if (st->Next()) {
    o.Encontrada = true;
    // Positions are zero-based in the list of Colunas(true): 2 is the emission, 4 the process, 7
    // the converted value, 11 the payment terms and 12 to 14 the year, number and account added
    // for the lookup.
    o.DataEmissao = st->Value(2);
    o.Data = o.DataEmissao.IsNullOrEmpty()
                 ? ""
                 : FormatDateTime("dd/mm/yyyy", o.DataEmissao.AsDateTime());
    o.Processo = Texto(st->Value(4));
    o.Valor = Texto(st->Value(7));
    o.Prazo = st->Value(11);
    o.Ano = st->Value(12);
    o.Numero = st->Value(13);
    o.CodigoEmpenho = st->Value(14);
  }
  st->Close();
  return o;
}

}  // namespace

const char* const kMsgVariasOrdens =
    "Operação não permitida! Está configurado nos Parâmetros Nota Entrada que não permite Várias "
    "Ordens de Compra para a mesma nota fiscal. Por favor verifique.";

// Only a stored 1 turns the check on; a null setting becomes an empty text and leaves it off.
bool ValidarEmissaoCompra(db::Connection& conn, const Variant& categoria) {
  return Texto(conn.SelectValue("SELECT /*PRG #1754*/ VALIDAR_EMISSAO_ORDEM_COMPRA FROM "
                                "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                                "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                                {ValorChave(categoria)})) == "1";
}

// The default is the reverse of ValidarEmissaoCompra: only a stored 0 forbids several orders, and
// a null setting allows them.
bool PermiteVariasOrdens(db::Connection& conn, const Variant& empresa) {
  return Texto(conn.SelectValue("SELECT /*PRG #1754*/ PERMITE_VARIAS_ORDENS_COMPRA FROM "
                                "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = :E",
                                {ValorChave(empresa)})) != "0";
}

// Selects the constant 1, so any linked row gives a value that is not null, whatever its columns
// hold.
bool NotaTemOrdem(db::Connection& conn, double nota) {
  return !conn.SelectValue(
                  "SELECT /*PRG #1754*/ 1 FROM KAPRO_MAT.V_ORDEM_COMPRA_ENTREGUE WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = :N",
                  {Variant(nota)})
              .IsNullOrEmpty();
}

// Tries the cheapest source first: the data set's own CGC_MATRIZ, which may be absent as a field,
// null or empty, then the supplier's record, then the supplier's CNPJ. Falling back to a branch's
// own CNPJ still works, because the group condition looks up the head office of the CNPJ it
// receives.
std::string CnpjGrupoFornecedor(db::Connection& conn, data::DataSet& nota) {
  if (const data::Field* m = nota.FindField("CGC_MATRIZ");
      m != nullptr && !m->IsNull() && !m->AsString().empty())
    return m->AsString();
  const Variant matriz =
      conn.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
                       {ValorChave(nota.FieldByName("CODIGO_FORNECEDOR").Value())});
  if (!matriz.IsNullOrEmpty()) return matriz.AsString();
  return nota.FieldByName("CGC_FORNECEDOR").AsString();
}

// The view takes the alias OC because the payment term fragments refer to the order by that name;
// renaming it here would break them.
std::string SqlOrdensNota() {
  return std::string(
             "SELECT /*PRG #1754*/ OC.ID_ORDEM_COMPRA_ENTREGUE, OC.SEQUENCIAL_NOTA_ENTRADA, "
             "OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.NUMERO_ORDEM, OC.CODIGO_EMPENHO, "
             "OC.VALOR_TOTAL, OC.DATA_EMISSAO, ") +
         kPrazo + " PRAZO_PAGAMENTO FROM KAPRO_MAT.V_ORDEM_COMPRA_ENTREGUE OC" + kCadeiaCondicao +
         " WHERE OC.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY "
         "OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA";
}

// An order is hidden while any invoice linked to it has a situation other than 'F', a null one
// included. One delivered in part by a closed invoice is offered again for its balance: with 10
// ordered and 4 received, the remaining 6 keep it pending.
std::string SqlPesquisaOrdens() {
  return "SELECT /*PRG #1754*/ " + Colunas(false) +
         Desde(Pendente() + " AND OC.CODIGO_EMPRESA = :EMPRESA AND " + kGrupo +
               " AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE EN JOIN "
               "KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = "
               "EN.SEQUENCIAL_NOTA_ENTRADA WHERE EN.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA AND "
               "EN.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA AND NVL(NE.SITUACAO, ' ') <> "
               "'F')") +
         " ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA";
}

// Throws no refusal when nothing matches; the caller has to test Encontrada before using the other
// fields.
OrdemCompra LocalizaOrdemPendente(db::Connection& conn, const std::string& numero,
                                  const std::string& cnpj, const Variant& emissao) {
  return LocalizaOrdem(conn, numero, cnpj, emissao, true);
}

// Only reads and checks; posting the link is left to the caller. The sequence decides which
// message the user gets when several refusals apply.
OrdemCompra VerificaVinculoOrdem(db::Connection& conn, data::DataSet& nota,
                                 const std::string& numero, bool validarEmissao) {
  const double sequencial = nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  // The empty number is tested first, so leaving the field blank never raises the several-orders
  // message and costs no query; it falls through to the silent abort below.
  if (!numero.empty() && !PermiteVariasOrdens(conn, nota.FieldByName("CODIGO_EMPRESA").Value()) &&
      NotaTemOrdem(conn, sequencial))
    throw ERecusaNota(kMsgVariasOrdens, TipoRecusa::Erro);
  if (numero.empty()) throw EAbort();
  const Variant emissao = nota.FieldByName("DATA_EMISSAO").Value();
  // Searches without the pending filters, so an order already received in full or written off is
  // still found, and the refusal below speaks only of a missing order or another supplier.
  OrdemCompra o = LocalizaOrdem(conn, numero, CnpjGrupoFornecedor(conn, nota), emissao, false);
  if (!o.Encontrada)
    throw ERecusaNota("Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !",
                      TipoRecusa::Erro);
  // The casts drop the time of day and compare whole days: an order issued at 15:00 passes for an
  // invoice issued at 08:00 on the same day, while one issued the next day is refused. A missing
  // date on either side skips the check.
  if (validarEmissao && !emissao.IsNullOrEmpty() && !o.DataEmissao.IsNullOrEmpty() &&
      static_cast<int>(emissao.AsDateTime().Value) <
          static_cast<int>(o.DataEmissao.AsDateTime().Value))
    throw ERecusaNota("A emissão da ordem compra (" + o.Data +
                          ") não pode ser maior que a emissão da nota (" +
                          FormatDateTime("dd/mm/yyyy", emissao.AsDateTime()) + ") !",
                      TipoRecusa::Erro);
  return o;
}

// Sums whole orders, not the pending balance that GeraItemEntrada turns into lines. With one order
// of 800 in products and 200 in services and another of 100 in products, Produtos is 900 and
// Servicos 200. An invoice without linked orders gives zeros throughout.
TotaisOrdens TotaisOrdensNota(db::Connection& conn, double nota) {
  TotaisOrdens t;
  // Left open after the material type on purpose: the statement below uses it twice, closing it
  // with <> 'S' for products and = 'S' for services. A material with no type reads as a blank and
  // so counts as a product.
  const std::string itens =
      "SELECT SUM(IC.VALOR_TOTAL) FROM KAPRO_MAT.ITEM_COMPRA IC JOIN KAPRO_MAT.MATERIAL MT ON "
      "MT.CODIGO_MATERIAL = IC.CODIGO_MATERIAL WHERE IC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA "
      "AND IC.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA AND NVL(MT.TIPO_MATERIAL, ' ') ";
  // The discount is taken only when the parameters of the order's own company have
  // CONSIDERA_DESC_OC_NE at 1, so orders of the same invoice are each judged by their company. The
  // column order matches the reads by position in the loop.
  auto st = conn.Prepare(
      "SELECT CASE WHEN NVL(PM.CONSIDERA_DESC_OC_NE, 0) = 1 THEN NVL(OC.VALOR_DESCONTOS, 0) "
      "ELSE 0 END, NVL(OC.IPI, 0), NVL(OC.VALOR_ACRESCIMOS, 0), NVL((" +
      itens + "<> 'S'), 0), NVL((" + itens +
      "= 'S'), 0) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE EN JOIN KAPRO_MAT.ORDEM_COMPRA OC ON "
      "OC.ANO_ORDEM_COMPRA = EN.ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = "
      "EN.NUMERO_ORDEM_COMPRA JOIN KAPRO_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = "
      "OC.CODIGO_EMPRESA WHERE EN.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  while (st->Next()) {
    t.Descontos += st->AsFloat(0);
    t.Ipi += st->AsFloat(1);
    t.Acrescimos += st->AsFloat(2);
    t.Produtos += st->AsFloat(3);
    t.Servicos += st->AsFloat(4);
  }
  st->Close();
  return t;
}

// The invoice's existing item lines are neither read nor removed, so the caller decides when
// generating is due. An order with nothing pending inserts no line and is not an error.
void GeraItemEntrada(db::Connection& conn, double nota, const Variant& ano, const Variant& ordem) {
  // Must be read before StartTransaction, since afterwards it would be false in every case. It
  // records whether this call opened the transaction: inside a caller's transaction the lines join
  // that work and the commit stays with the caller.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    struct Item {
      Variant Material, Unidade, Almoxarifado;
      double Quantidade = 0, Unitario = 0;
    };
    // The items are collected and the query closed before the first insert, so no cursor is open
    // on the order while the sequence and the inserts use the same connection.
    std::vector<Item> itens;
    // Takes the approved items with a balance, under the same quantity rule as the pending search.
    // The unit is the item's, else the material's. Ordering by the item's id makes the new lines
    // follow the order's own sequence.
    auto st = conn.Prepare(
        "SELECT IC.CODIGO_MATERIAL, NVL(IC.CODIGO_UNIDADE_MEDIDA, MT.UNIDADE), "
        "IC.CODIGO_ALMOXARIFADO, NVL(IC.QUANTIDADE, 0) - NVL(IC.QUANTIDADE_RECEBIDA, 0), "
        "NVL(IC.VALOR_UNITARIO, 0) FROM KAPRO_MAT.ITEM_COMPRA IC JOIN KAPRO_MAT.MATERIAL MT ON "
        "MT.CODIGO_MATERIAL = IC.CODIGO_MATERIAL WHERE IC.ANO_ORDEM_COMPRA = :ANO AND "
        "IC.NUMERO_ORDEM_COMPRA = :ORDEM AND NVL(IC.APROVADO, 0) = 1 AND "
        "NVL(IC.QUANTIDADE_RECEBIDA, 0) < NVL(IC.QUANTIDADE, 0) ORDER BY IC.ID_ITEM_COMPRA");
    st->SetParam("ANO", ValorChave(ano));
    st->SetParam("ORDEM", ValorChave(ordem));
    st->Execute();
    while (st->Next())
      itens.push_back({st->Value(0), st->Value(1), st->Value(2), st->AsFloat(3), st->AsFloat(4)});
    st->Close();
    // Each line carries the balance, not the ordered quantity: 10 ordered, 4 received at 2.50
    // gives a quantity of 6 and a total of 15.00. The database rounds the total to two decimals,
    // while the unit value is stored as read.
    for (const Item& i : itens)
      conn.ExecSQL(
          "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
          "CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, QUANTIDADE, "
          "VALOR_UNITARIO, VALOR_TOTAL) VALUES (:I, :N, :M, :U, :A, :Q, :V, ROUND(:Q * :V, 2))",
          {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_ITEM_ENTRADA")), Variant(nota), i.Material,
           i.Unidade, i.Almoxarifado, Variant(i.Quantidade), Variant(i.Unitario)});
    // Commits only a transaction opened here; committing the caller's would make part of its work
    // permanent too early.
    if (propria) conn.Commit();
  } catch (...) {
    if (conn.InTransaction()) conn.Rollback();
    throw;
  }
}

// The links are read in full and the statement closed before any line is written. They are taken
// in the order in which their ids were given, so the lines of the first linked order come first.
void GeraItensOrdensNota(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT /*PRG #1754*/ ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM "
      "KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY "
      "ID_ORDEM_COMPRA_ENTREGUE");
  st->SetParam("N", Variant(nota));
  st->Execute();
  std::vector<std::pair<Variant, Variant>> ordens;
  while (st->Next()) ordens.emplace_back(st->Value(0), st->Value(1));
  st->Close();
  // Opened before the loop so that GeraItemEntrada finds a transaction under way and commits
  // nothing itself. The lines of all the orders are kept together by the one Commit after the
  // loop, and an error in a later order does not leave the earlier ones committed.
  db::Transaction t(conn);
  for (const auto& [ano, ordem] : ordens) GeraItemEntrada(conn, nota, ano, ordem);
  t.Commit();
}

// Looks at every item of the linked orders, received or not. Without a material there is no
// history to show, and the query is spared.
bool TemHistoricoOrdem(db::Connection& conn, double nota, const Variant& material) {
  if (material.IsNullOrEmpty()) return false;
  const Variant v = conn.SelectValue(
      "SELECT /*PRG #1754*/ IC.CODIGO_MATERIAL FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE EN JOIN "
      "KAPRO_MAT.ITEM_COMPRA IC ON IC.ANO_ORDEM_COMPRA = EN.ANO_ORDEM_COMPRA AND "
      "IC.NUMERO_ORDEM_COMPRA = EN.NUMERO_ORDEM_COMPRA WHERE EN.SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "IC.CODIGO_MATERIAL = :M",
      {Variant(nota), ValorChave(material)});
  return !v.IsNullOrEmpty() && v.AsString() == material.AsString();
}

// Returns one row per order item, so a material that appears twice in an order is listed twice.
// Items are not limited to pending ones, and QUANTIDADE_SALDO is a plain difference: 10 ordered
// with 12 received shows -2. Null tax and quantity parts count as 0 there, while the columns shown
// directly stay null.
const char* const kSqlItensOrdemCompra =
    "SELECT /*PRG #1754*/ IC.ANO_ORDEM_COMPRA, IC.NUMERO_ORDEM_COMPRA, IC.ID_ITEM_COMPRA, "
    "IC.CODIGO_MATERIAL, MT.DESCRICAO DESCR_MATERIAL, IC.QUANTIDADE, IC.QUANTIDADE_RECEBIDA, "
    "IC.CODIGO_UNIDADE_MEDIDA, IC.VALOR_UNITARIO, IC.FRETE, NVL(IC.VALOR_ICMS_ST, 0) + "
    "NVL(IC.VALOR_IPI, 0) VALOR_IMPOSTOS, IC.DESCONTO_VALOR, IC.ACRESCIMO_VALOR, IC.VALOR_TOTAL, "
    "IC.ANO_ORDEM_COMPRA || '/' || IC.NUMERO_ORDEM_COMPRA ANO_NUMERO_ORDEM_COMPRA, "
    "NVL(IC.QUANTIDADE, 0) - NVL(IC.QUANTIDADE_RECEBIDA, 0) QUANTIDADE_SALDO, "
    "IC.CODIGO_MATERIAL || ' - ' || MT.DESCRICAO CODIGO_DESCRICAO_MATERIAL FROM "
    "KAPRO_MAT.ORDEM_COMPRA_ENTREGUE EN JOIN KAPRO_MAT.ITEM_COMPRA IC ON IC.ANO_ORDEM_COMPRA = "
    "EN.ANO_ORDEM_COMPRA AND IC.NUMERO_ORDEM_COMPRA = EN.NUMERO_ORDEM_COMPRA JOIN "
    "KAPRO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = IC.CODIGO_MATERIAL WHERE "
    "EN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND IC.CODIGO_MATERIAL = "
    ":CODIGO_MATERIAL ORDER BY IC.ANO_ORDEM_COMPRA, IC.NUMERO_ORDEM_COMPRA, IC.ID_ITEM_COMPRA";

// The write-off date is tested first, so an invoice in situation 'D' with its divergence written
// off reads FECHADA; a code not listed, null included, reads FECHADA as well. The model comes from
// the invoice, else from its category. Quantity, unit and values are those of the order's item,
// not of the invoice's line.
const char* const kSqlNotasOrdemCompra =
    "SELECT /*PRG #1754*/ NVL(ME.CODIGO_MODELO, MC.CODIGO_MODELO) MODELO, "
    "N.ESPECIE, N.SERIE, N.NOTA_ENTRADA DOCUMENTO, N.DATA_EMISSAO, N.DATA_ENTRADA, CASE WHEN "
    "N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' WHEN N.SITUACAO = 'A' THEN 'ABERTA' "
    "WHEN N.SITUACAO = 'C' THEN 'CANCELADA' WHEN N.SITUACAO = 'R' THEN 'DENEGADA' WHEN "
    "N.SITUACAO = 'D' THEN 'DIVERGÊNCIAS' WHEN N.SITUACAO = 'V' THEN 'ADVERTÊNCIAS' ELSE "
    "'FECHADA' END SITUACAO, N.CODIGO_FORNECEDOR REMETENTE, F.RAZAO_SOCIAL, IC.QUANTIDADE, "
    "IC.CODIGO_UNIDADE_MEDIDA, IC.VALOR_UNITARIO, IC.VALOR_TOTAL FROM "
    "KAPRO_MAT.V_ORDEM_COMPRA_ENTREGUE VO JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = VO.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_MAT.ITEM_COMPRA IC ON "
    "IC.ANO_ORDEM_COMPRA = VO.ANO_ORDEM_COMPRA AND IC.NUMERO_ORDEM_COMPRA = "
    "VO.NUMERO_ORDEM_COMPRA AND IC.CODIGO_MATERIAL = :CODIGO_MATERIAL LEFT JOIN "
    "KAPRO_FIS.MODELO_DOCUMENTO_EFD ME ON ME.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD "
    "LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "N.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MC ON "
    "MC.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR WHERE VO.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND "
    "VO.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA ORDER BY N.NOTA_ENTRADA DESC";

// The outer joins keep a link in the list even when its cattle order, property or entity has no
// row, so it can still be seen.
const char* const kSqlOrdensGadoNota =
    "SELECT /*PRG #1754*/ L.ID_NOTA_ENTRADA_ORD_COMP_GADO, L.SEQUENCIAL_NOTA_ENTRADA, "
    "L.ID_ORDEM_COMPRA_GADO, O.VALOR_TOTAL, PR.DESCRICAO PROPRIEDADE, EP.NOME PECUARISTA FROM "
    "KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L LEFT JOIN KAPRO_PEC.ORDEM_COMPRA_GADO O ON "
    "O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PR ON "
    "PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL LEFT JOIN KAPRO_VEN.ENTIDADE EP ON "
    "EP.ID_ENTIDADE = O.ID_ENTIDADE WHERE L.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "ORDER BY L.ID_NOTA_ENTRADA_ORD_COMP_GADO";

// Leaves out only the orders already linked to the invoice in :NOTA; a link to another invoice
// does not hide one. A null or zero total is excluded. In the mask, FM removes the padding and the
// final 0 keeps the second decimal, so 1500.5 shows as 1500.50 with the session's separators.
const char* const kSqlPesquisaOrdensGado =
    "SELECT /*PRG #1754*/ O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, "
    "'FM999G999G999D90') \"Valor\", P.ID_PECUARISTA \"Código\", EP.NOME \"Pecuarista\", "
    "PR.DESCRICAO \"Propriedade\" FROM KAPRO_PEC.ORDEM_COMPRA_GADO O LEFT JOIN "
    "KAPRO_PEC.PECUARISTA P ON P.ID_ENTIDADE = O.ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE EP ON "
    "EP.ID_ENTIDADE = O.ID_ENTIDADE LEFT JOIN KAPRO_PEC.PROPRIEDADE_RURAL PR ON "
    "PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL WHERE NVL(O.VALOR_TOTAL, 0) > 0 AND NOT "
    "EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO L WHERE "
    "L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND L.SEQUENCIAL_NOTA_ENTRADA = :NOTA) "
    "ORDER BY O.DATA_EMISSAO DESC";

// The cancellation date is selected rather than filtered, so an order cancelled after it was
// linked stays in the invoice's list.
const char* const kSqlAbastecimentosNota =
    "SELECT /*PRG #1754*/ A.ID_CTE_VIAGEM_ABASTECIMENTO, A.CODIGO_ORDEM_ABASTECIMENTO, "
    "A.CODIGO_FORNECEDOR, A.DATA_CANCELAMENTO, A.SEQUENCIAL_NOTA_ENTRADA, V.ID_CTE_VIAGEM, "
    "V.DATA_EMISSAO FROM KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO A JOIN KAPRO_FIS.CTE_VIAGEM V ON "
    "V.ID_CTE_VIAGEM = A.ID_CTE_VIAGEM WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "ORDER BY A.CODIGO_ORDEM_ABASTECIMENTO";

// The null test on SEQUENCIAL_NOTA_ENTRADA keeps an order from being offered to a second invoice:
// VinculaAbastecimento fills that column and DesvinculaAbastecimento empties it, which brings the
// order back into this search.
const char* const kSqlPesquisaAbastecimentos =
    "SELECT /*PRG #1754*/ A.CODIGO_ORDEM_ABASTECIMENTO \"Abastecimento\", V.ID_CTE_VIAGEM "
    "\"Viagem\", V.DATA_EMISSAO \"Data Emissão\" FROM KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO A JOIN "
    "KAPRO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = A.ID_CTE_VIAGEM WHERE A.DATA_CANCELAMENTO IS "
    "NULL AND A.SEQUENCIAL_NOTA_ENTRADA IS NULL AND A.CODIGO_FORNECEDOR = :FORNECEDOR ORDER BY "
    "A.CODIGO_ORDEM_ABASTECIMENTO";

// Takes the order code that the search returns, not the row id. The update tests neither supplier,
// cancellation nor an existing link, so those rules hold only for a code chosen through
// kSqlPesquisaAbastecimentos. An unknown code changes no row.
void VinculaAbastecimento(db::Connection& conn, double nota, const Variant& codigo) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO SET SEQUENCIAL_NOTA_ENTRADA = :N "
      "WHERE CODIGO_ORDEM_ABASTECIMENTO = :C",
      {Variant(nota), ValorChave(codigo)});
}

// Works by the row id listed in kSqlAbastecimentosNota, unlike the link, which goes by order code.
// The fuelling row itself stays; only its reference to the invoice is cleared.
void DesvinculaAbastecimento(db::Connection& conn, const Variant& id) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE_VIAGEM_ABASTECIMENTO SET SEQUENCIAL_NOTA_ENTRADA = "
      "NULL WHERE ID_CTE_VIAGEM_ABASTECIMENTO = :I",
      {ValorChave(id)});
}

}  // namespace kapro::entrada
