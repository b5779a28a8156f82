/*
 * Holds the rules and SQL for export references, apart from the screens that use them. Some
 * functions judge a reference and return either a refusal or nothing. Others build query text for
 * the search lists and for the balance still open on an inbound invoice or a shipment lot. The two
 * Confere functions check one chosen document and return its header data. Balances are worked out
 * from the documents and references themselves, and the shipment list, check and item grid share
 * one balance expression, so a change to it reaches all of them.
 */
#include "standalone/exportacao_nota_avulsa.h"

#include <charconv>

#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::avulsa {
namespace {

// Null and empty count as 0, so a missing quantity fails the greater-than-zero rule and a missing
// lot balance covers nothing.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Rules shared by both kinds of reference. The registration number is tested first, so a row
// lacking both number and quantity reports the number alone.
std::optional<RecusaReferencia> RecusaComum(const ReferenciaExportacao& ref) {
  if (ref.NUMERO_RE.IsNullOrEmpty() || ref.NUMERO_RE.AsString().empty())
    return RecusaReferencia{
        "Atenção! É obrigatório informar o Número Registro de Exportação "
        "(R.E.)! Por favor verifique!",
        CampoReferencia::NumeroRE};
  // Written as a negated comparison, it refuses zero, negatives and a value that is not a number.
  if (!(Numero(ref.QUANTIDADE_EXPORTADA) > 0))
    return RecusaReferencia{
        "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
        CampoReferencia::Quantidade};
  return std::nullopt;
}

}  // namespace

std::optional<RecusaReferencia> RecusaReferenciaEntrada(const ReferenciaExportacao& ref) {
  return RecusaComum(ref);
}

// Adds the lot limit to the shared rules. The field is reset to Nenhum, so the caller gets a
// message without a field to focus.
std::optional<RecusaReferencia> RecusaReferenciaRemessa(const ReferenciaExportacao& ref) {
  if (auto recusa = RecusaComum(ref)) {
    recusa->Campo = CampoReferencia::Nenhum;
    return recusa;
  }
  // Using up the lot exactly is allowed: with 12.5 available, 12.5 passes and 12.501 is refused.
  if (Numero(ref.QUANTIDADE_LOTE) < Numero(ref.QUANTIDADE_EXPORTADA))
    return RecusaReferencia{
        "Atenção! A quantidade exportada não poderá ser maior que a "
        "quantidade disponível no lote! Por favor verifique!",
        CampoReferencia::Nenhum};
  return std::nullopt;
}

// The wording joins two cases, unknown invoice and used-up balance, which the Confere functions
// below do not tell apart either: both give an empty result.
const char* const kNotaExportacaoEsgotada =
    "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por "
    "favor verifique!";

ChavesReferencia NovaReferenciaExportacao(db::Connection& conn, const Variant& item,
                                          const Variant& produto) {
  // Filled by position: new key, item key, then the product's material. The order must follow the
  // fields of ChavesReferencia.
  return {
      Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_ITEM_NOTA_EXPORTACAO")), item,
      conn.SelectValue("SELECT CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :P",
                       {produto})};
}

AbaExportacao ConfiguraAbaExportacao(db::Connection& conn, const Variant& categoria) {
  AbaExportacao aba;
  if (Numero(LeConfiguracao(conn, "UTILIZA_EXPORTACAO")) != 0) return aba;
  auto q = conn.PrepareReadOnly(
      "SELECT SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA, VENDA_EXPORTACAO_LOTE FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  q->SetParam("CATEGORIA", categoria);
  q->Execute();
  // A category that is not found, or whose sub-operation is not "EXP", leaves the result at its
  // defaults.
  if (!q->Next() || q->AsString(0) != "EXP") return aba;
  aba.Pagina = true;
  // For an export category, flags 1 and 0 give the page with the inbound list alone; 0 and 0 give
  // the page with no reference lists.
  aba.Entrada = q->AsInteger(1) == 1;
  aba.Remessa = q->AsInteger(2) == 1;
  aba.Referencias = aba.Entrada || aba.Remessa;
  return aba;
}

// Compares the saved references with the item quantity and returns the message when they differ.
// It reads the table, so references still unsaved on screen are not counted.
std::optional<std::string> RecusaQuantidadeExportada(db::Connection& conn, const Variant& item,
                                                     double qtde) {
  // NVL turns the empty sum of an item without references into 0. Such an item with quantity 5
  // gives 0 - 5 = -5 and is refused as "menor".
  const double totalItem = conn.SelectValue(
                                   "SELECT NVL(ROUND(SUM(QUANTIDADE_EXPORTADA), 3), 0) FROM "
                                   "KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                                   "SEQUENCIAL_ITEM_NOTA_SERVICO = :ITEM",
                                   {item})
                               .AsFloat();
  // The sign picks the wording: 100.5 exported against an item of 100 leaves 0.5 and reads
  // "maior".
  const double totalExportado = totalItem - qtde;
  if (totalExportado == 0) return std::nullopt;
  return std::string(
             "Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
         (totalExportado > 0 ? "maior" : "menor") +
         " que a quantidade do item da Nota! Quantidade exportada:" + FloatToStr(totalItem) +
         ", Quantidade do item:" + FloatToStr(qtde) + ".  Por Favor verifique!";
}

// Returns the operation codes flagged for lot formation as a comma-separated list to place inside
// IN (...).
std::string ListaCfopRemessaFormacaoLote(db::Connection& conn) {
  auto q = conn.PrepareReadOnly(
      "SELECT CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.NATUREZA_OPERACAO "
      "WHERE NVL(REMESSA_FORMACAO_LOTE, 0) = 1 ORDER BY CODIGO_NATUREZA_OPERACAO");
  q->Execute();
  std::string lista;
  while (q->Next()) {
    // Locale-free, so the list stays valid SQL whatever the decimal separator.
    char numero[32];
    // to_chars writes no terminating zero, so the text is taken up to the returned end pointer.
    // Its shortest form of a double fits well within 32 characters.
    auto fim = std::to_chars(numero, numero + sizeof numero, q->AsFloat(0)).ptr;
    if (!lista.empty()) lista += ',';
    lista.append(numero, fim);
  }
  // An empty IN () is not valid SQL, so "0" stands in when no operation is flagged.
  return lista.empty() ? "0" : lista;
}

namespace {

// What issued standalone invoices and orders not cancelled already exported from the inbound
// invoice `NE` (of the material `IE` when `porMaterial`).
std::string ExportadoDaEntrada(bool porMaterial) {
  const std::string material = porMaterial ? " AND EX.CODIGO_MATERIAL = IE.CODIGO_MATERIAL" : "";
  const std::string materialPedido =
      porMaterial ? " AND PX.CODIGO_MATERIAL = IE.CODIGO_MATERIAL" : "";
  // A fragment for use inside a larger query, which must supply the alias NE, and IE as well when
  // porMaterial is set. Each sum has its own NVL, because a null in either would make the whole
  // total null. The NVL on the order status keeps orders without one, as comparing null with 'C'
  // is not true in SQL.
  return "NVL((SELECT SUM(EX.QUANTIDADE_EXPORTADA) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX JOIN "
         "KAPRO_MAT.ITEM_NOTA_SERVICO INS ON INS.SEQUENCIAL_ITEM_NOTA_SERVICO = "
         "EX.SEQUENCIAL_ITEM_NOTA_SERVICO JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA "
         "= "
         "INS.SEQUENCIAL_NOTA_SAIDA WHERE NS.SITUACAO = 'I' AND EX.SEQUENCIAL_NOTA_ENTRADA = "
         "NE.SEQUENCIAL_NOTA_ENTRADA" +
         material +
         "), 0) + NVL((SELECT SUM(PX.QUANTIDADE_EXPORTADA) FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO "
         "PX "
         "JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM = PX.SEQUENCIAL_ITEM JOIN "
         "KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE "
         "NVL(PE.SITUACAO, ' ') <> 'C' AND PX.SEQUENCIAL_NOTA_ENTRADA = "
         "NE.SEQUENCIAL_NOTA_ENTRADA" +
         materialPedido + "), 0)";
}

// Writes a numeric key as plain digits, so 1234.0 becomes "1234" and can be joined into the SQL
// text.
std::string Inteiro(double v) {
  return FormatFloat("0", v);
}

}  // namespace

std::string SqlNotasEntradaExportacao(double item, double produto) {
  return "SELECT T.SEQUENCIAL_NOTA_ENTRADA \"Código\", T.DATA_ENTRADA \"Data Entrada\", "
         "T.ESPECIE \"Espécie\", T.SERIE \"Série\", T.NOTA_ENTRADA \"Documento\", T.FORNECEDOR "
         "\"Fornecedor\", T.QUANTIDADE \"Quantidade Compra\", T.UNIDADE \"Unidade Medida\", "
         "T.SALDO \"Saldo\" FROM (SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.DATA_ENTRADA, NF.ESPECIE, "
         "NE.SERIE, NE.NOTA_ENTRADA, NE.CODIGO_FORNECEDOR || '-' || FO.RAZAO_SOCIAL FORNECEDOR, "
         "IE.QUANTIDADE, NVL(IE.UNIDADE_ENTRADA, IE.CODIGO_UNIDADE_MEDIDA) UNIDADE, "
         "NVL(IE.QUANTIDADE, 0) - " +
         ExportadoDaEntrada(true) +
         " SALDO FROM KAPRO_MAT.NOTA_ENTRADA NE LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
         "NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL JOIN KAPRO_MAT.ITEM_ENTRADA IE ON "
         "IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_VEN.PRODUTO PR ON "
         "PR.CODIGO_MATERIAL = IE.CODIGO_MATERIAL LEFT JOIN KAPRO_MAT.FORNECEDOR FO ON "
         "FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE TRUNC(IE.CODIGO_NATUREZA_OPERACAO) IN "
         "(1501, 2501) AND PR.CODIGO_PRODUTO = " +
         Inteiro(produto) +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO RX WHERE "
         "RX.SEQUENCIAL_ITEM_NOTA_SERVICO = " +
         Inteiro(item) +
         " AND RX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND RX.CODIGO_MATERIAL = "
         "IE.CODIGO_MATERIAL)) T WHERE T.SALDO > 0 ORDER BY T.DATA_ENTRADA DESC, "
         "T.SEQUENCIAL_NOTA_ENTRADA DESC";
}

// Confirms one inbound invoice and returns its number, date, series and supplier. An empty key
// gives an empty result without touching the database.
std::optional<NotaEntradaExportacao> ConfereNotaEntradaExportacao(db::Connection& conn,
                                                                  const Variant& notaEntrada) {
  if (notaEntrada.IsNullOrEmpty()) return std::nullopt;
  auto q = conn.PrepareReadOnly(
      "SELECT NE.NOTA_ENTRADA, NE.DATA_ENTRADA, NE.SERIE, NE.CODIGO_FORNECEDOR, FO.RAZAO_SOCIAL "
      "FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.ITEM_ENTRADA IE ON "
      "IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR FO "
      "ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND NVL(IE.QUANTIDADE, 0) > " +
      ExportadoDaEntrada(false) + " ORDER BY IE.SEQUENCIAL_ITEM_ENTRADA");
  q->SetParam("NOTA", notaEntrada);
  q->Execute();
  // Several item lines may qualify, but they repeat the same header columns, so the first row is
  // enough.
  if (!q->Next()) return std::nullopt;
  return NotaEntradaExportacao{q->Value(0), q->Value(1), q->Value(2),
                               q->AsString(3) + "-" + q->AsString(4)};
}

// Lot balance as an SQL expression: quantity shipped under lot-formation codes minus what other
// references took. The arguments are SQL text, either column names or bind names, and are not
// values. The reference given is left out of the subtraction, so a row being edited does not count
// against itself: with a lot of 100, 30 here and 50 elsewhere, the balance is 50.
std::string SqlSaldoLoteRemessa(db::Connection& conn, const std::string& nota,
                                const std::string& material, const std::string& referencia) {
  // The e-document item's own material, else its product's.
  return "(NVL((SELECT SUM(IT.QUANTIDADE) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.ITEM_NOTA "
         "IT ON IT.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
         "TO_CHAR(PR.CODIGO_PRODUTO) = IT.CODIGO_PRODUTO WHERE NS.SEQUENCIAL_NOTA_SAIDA = " +
         nota + " AND NVL(IT.CODIGO_MATERIAL, PR.CODIGO_MATERIAL) = " + material +
         " AND TO_NUMBER(IT.CFOP) IN (" + ListaCfopRemessaFormacaoLote(conn) +
         ")), 0) - NVL((SELECT SUM(EX.QUANTIDADE_EXPORTADA) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX "
         "WHERE EX.SEQUENCIAL_NOTA_SAIDA = " +
         nota + " AND EX.CODIGO_MATERIAL = " + material + " AND EX.ID_ITEM_NOTA_EXPORTACAO <> " +
         referencia + "), 0))";
}

double SaldoLoteRemessa(db::Connection& conn, const Variant& notaSaida, const Variant& material,
                        const Variant& referencia) {
  auto q = conn.PrepareReadOnly(
      "SELECT " + SqlSaldoLoteRemessa(conn, ":NOTA", ":MATERIAL", ":REFERENCIA") + " FROM DUAL");
  q->SetParam("NOTA", notaSaida);
  q->SetParam("MATERIAL", material);
  // A new reference has no key yet. Passing null would make the <> test fail for each row and
  // nothing would be subtracted, so 0 is bound instead.
  q->SetParam("REFERENCIA", referencia.IsNullOrEmpty() ? Variant(0) : referencia);
  q->Execute();
  return q->Next() ? q->AsFloat(0) : 0.0;
}

// Serves both the search list and the check of a single shipment: an empty nota lists all
// candidates, a filled one narrows the query to that shipment. Shipments whose e-document is
// already used by a reference are left out, matched on ID_NOTA_FISCAL. The material and nota
// arguments are SQL text here too.
std::string SqlNotasRemessaExportacao(db::Connection& conn, const std::string& material,
                                      const std::string& nota) {
  return "SELECT T.SEQUENCIAL_NOTA_SAIDA \"Chave\", T.DATA_EMISSAO \"Data Emissão\", T.ESPECIE "
         "\"Espécie\", T.SERIE \"Série\", T.NUMERO_DOCUMENTO \"Documento\", T.NOME_DEST "
         "\"Cliente\", T.SALDO \"Qtde Lote\", T.UNIDADE \"Unidade Medida\" FROM (SELECT "
         "NSR.SEQUENCIAL_NOTA_SAIDA, NFR.DATA_EMISSAO, NFR.ESPECIE, NFR.SERIE, "
         "NFR.NUMERO_DOCUMENTO, NFR.NOME_DEST, " +
         SqlSaldoLoteRemessa(conn, "NSR.SEQUENCIAL_NOTA_SAIDA", material, "0") +
         " SALDO, (SELECT MAX(IU.UNIDADE) FROM KAPRO_NFE.ITEM_NOTA IU WHERE IU.ID_NOTA_FISCAL = "
         "NFR.ID_NOTA_FISCAL AND TO_NUMBER(IU.CFOP) IN (" +
         ListaCfopRemessaFormacaoLote(conn) +
         ")) UNIDADE FROM KAPRO_MAT.NOTA_SAIDA NSR JOIN KAPRO_NFE.NOTA_FISCAL NFR ON "
         "NFR.ID_NOTA_FISCAL = NSR.ID_NOTA_FISCAL WHERE NFR.SITUACAO = 'A'" +
         (nota.empty() ? std::string() : " AND NSR.SEQUENCIAL_NOTA_SAIDA = " + nota) +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO RX JOIN "
         "KAPRO_MAT.NOTA_SAIDA NRX ON NRX.SEQUENCIAL_NOTA_SAIDA = RX.SEQUENCIAL_NOTA_SAIDA WHERE "
         "NRX.ID_NOTA_FISCAL = NSR.ID_NOTA_FISCAL)) T WHERE T.SALDO > 0 ORDER BY T.DATA_EMISSAO "
         "DESC, T.SEQUENCIAL_NOTA_SAIDA DESC";
}

std::optional<NotaRemessaExportacao> ConfereNotaRemessaExportacao(db::Connection& conn,
                                                                  const Variant& notaSaida,
                                                                  const Variant& material) {
  if (notaSaida.IsNullOrEmpty()) return std::nullopt;
  // Reuses the search query with bind names, so a typed shipment passes the same conditions as a
  // listed one.
  auto q = conn.PrepareReadOnly(SqlNotasRemessaExportacao(conn, ":MATERIAL", ":NOTA"));
  q->SetParam("NOTA", notaSaida);
  q->SetParam("MATERIAL", material);
  q->Execute();
  if (!q->Next()) return std::nullopt;
  // Columns are read by zero-based position in the SELECT above: 4 document, 1 date, 3 series, 5
  // customer, 6 balance. Reordering that list means changing these numbers.
  return NotaRemessaExportacao{q->Value(4), q->Value(1), q->Value(3), q->Value(5), q->AsFloat(6)};
}

}  // namespace kapro::avulsa
