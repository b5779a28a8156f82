/*
 * Carries out a load list's operations against the Oracle database: weights import, closing and
 * reopening, save checks, credit, the warehouse return file, freight and product codes. Two
 * refusal styles are in use: actions throw ERecusa with the user's text, while the Confere
 * functions that return a string give the first refusal, or "" when the data passes. The rules
 * themselves mostly come from regras_romaneio.h, and this code feeds them with query results.
 * Functions that write several rows validate as they go and commit last, so an exception on the
 * way never reaches the commit. Query results are usually gathered into vectors and the cursor
 * closed before the updates run.
 */
#include "billing/romaneio/romaneio_banco.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "billing/romaneio/sql_romaneio.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"

namespace kapro::romaneio {

namespace {

// Null and empty become 0, so callers can't tell a missing code from a code 0.
// ConfereGravacaoRomaneio relies on that to skip people and carriers that were not filled in.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Null becomes "". ImportaRetornoArmazem uses this to find a product's totals again, so the text
// has to equal the key under which they were added up; with another key the map would create a
// pair of zeros.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Strips spaces only; tabs and line ends stay. For "  AB " the first non-space is at 2 and the
// last at 3, so substr(2, 2) gives "AB". With a std::string argument this overload wins over the
// string_view one of regras_romaneio.h, which would need a conversion.
std::string Apara(const std::string& t) {
  const auto i = t.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : t.substr(i, t.find_last_not_of(' ') - i + 1);
}

// Collects the first column of every row and closes the query before returning, so callers can run
// other statements while they walk the values.
std::vector<Variant> Coluna(db::Connection& conn, const std::string& sql,
                            const std::vector<Variant>& params) {
  std::vector<Variant> valores;
  auto q = conn.Prepare(sql);
  // Binds by position up to the shorter of the two lists: surplus values are ignored, and
  // parameters without a value stay unbound.
  for (int i = 0; i < q->ParamCount() && i < static_cast<int>(params.size()); ++i)
    q->SetParam(i, params[static_cast<size_t>(i)]);
  q->Execute();
  while (q->Next()) valores.push_back(q->Value(0));
  q->Close();
  return valores;
}

// The lines of a text in the system's ANSI code page; CR LF, LF and CR end a line.
std::vector<std::string> Linhas(const std::string& bytes) {
  std::vector<std::string> linhas;
  std::string atual;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      // The split works on the raw bytes and each piece is converted afterwards. Blank lines are
      // kept as empty strings, so an index plus 1 is still the line number in the file.
      linhas.push_back(Cp1252ToUtf8(atual));
      atual.clear();
      // Steps over the LF of a CR LF pair. Without it "A\r\nB" would give three lines, with an
      // empty one in the middle, and the later line numbers would shift.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      atual += c;
    }
  }
  // Keeps a last line that has no terminator; a file that does end in one gets no extra empty
  // line.
  if (!atual.empty()) linhas.push_back(Cp1252ToUtf8(atual));
  return linhas;
}

// Counts characters and not bytes by leaving out UTF-8 continuation bytes (binary 10xxxxxx): "ção"
// takes 5 bytes and counts 3. The return file import needs this because its lines have already
// been converted from the one-byte code page.
size_t Caracteres(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// --- Weights ----------------------------------------------------------------------------------

namespace {

// A box as read from the file, with the item and product that kSqlItemDoProduto returned for it.
// Both stay Variants because they go back unchanged as parameters of the box insert.
struct CaixaDoArquivo {
  CaixaPesada caixa;
  Variant item, produto;
};

// The boxes of one order's weights file, each line read and its product found among the
// order's items; a line that is not is refused with its file and line number.
std::vector<CaixaDoArquivo> LeArquivoPesos(db::Connection& conn, const std::string& arquivo,
                                           const std::string& nome) {
  // The folder may be the site's, shared with the scales: a link planted there is not read.
  const std::vector<std::string> linhas = AnsiLines(ReadRegularFileBytes(arquivo));
  std::vector<CaixaDoArquivo> caixas;
  for (size_t n = 0; n < linhas.size(); ++n) {
    // Built for each line before anything can fail, with the line counted from 1, so both refusals
    // below name the place.
    const std::string onde = "Arquivo " + nome + ", linha " + std::to_string(n + 1) + ": ";
    CaixaDoArquivo c;
    // LeLinhaPesos knows neither the file nor the line number, so its refusal is caught and thrown
    // again with the prefix. Other exception types pass through untouched.
    try {
      c.caixa = LeLinhaPesos(linhas[n]);
    } catch (const ERecusa& e) {
      throw ERecusa(onde + e.what());
    }
    auto item = conn.Prepare(kSqlItemDoProduto);
    item->SetParam("PEDIDO", Variant(c.caixa.pedido));
    // The code is read as text and bound as a number, so leading zeros don't matter: "0123" looks
    // for product 123.
    item->SetParam("PRODUTO", Variant(StrToFloat(c.caixa.codigoProduto)));
    item->Execute();
    // The first row is the one used; no row means the order has no such product, and the whole
    // file is refused.
    if (!item->Next())
      throw ERecusa(onde + "o produto " + c.caixa.codigoProduto + " não é item do pedido " +
                    FormatFloat("0", c.caixa.pedido) + ".");
    c.item = item->Value(0);
    c.produto = item->Value(1);
    item->Close();
    caixas.push_back(std::move(c));
  }
  return caixas;
}

// Every box of the file is stored already (as many times as the file has it): the file was
// imported before.
bool JaImportado(db::Connection& conn, const std::vector<CaixaDoArquivo>& caixas) {
  // An empty file has to leave here: the loop below would find nothing missing and report it as
  // already imported.
  if (caixas.empty()) return false;
  // Counts how often the file has the same item, batch and box number. A box that occurs twice in
  // the file must be stored at least twice to count as imported; with one stored row, 1 < 2 makes
  // the file new.
  std::map<std::tuple<double, std::string, std::string>, int> vezes;
  for (const CaixaDoArquivo& c : caixas)
    ++vezes[{c.item.AsFloat(), c.caixa.idLote, c.caixa.numeroCaixa}];
  for (const auto& [caixa, n] : vezes) {
    const Variant gravadas = conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :I AND "
        "ID_LOTE = :L AND NUMERO_CAIXA = :C",
        {Variant(std::get<0>(caixa)), Variant(std::get<1>(caixa)), Variant(std::get<2>(caixa))});
    // One box with too few stored rows settles it, so a file that is only partly stored is treated
    // as not imported.
    if (gravadas.AsFloat() < n) return false;
  }
  return true;
}

}  // namespace

// Checks that the file of every active order exists before it opens the transaction, so a missing
// file is reported before any weight is read. Then, order by order, it reads the file, refuses a
// repeated import, inserts the boxes and updates the items. The single commit comes after the last
// order, so a refusal in the third file also keeps the first two from being committed.
void ImportaPesos(db::Connection& conn, double romaneio, const std::filesystem::path& pasta) {
  const std::vector<Variant> pedidos = Coluna(conn, kSqlPedidosAtivos, {Variant(romaneio)});
  for (const Variant& p : pedidos)
    if (!std::filesystem::exists(ArquivoPesos(pasta.string(), Numero(p))))
      throw ERecusa("Arquivo: (" + FormatFloat("000000", Numero(p)) +
                    ".EXP) para importação não Encontrado!!!");
  db::Transaction tx(conn);
  // Taken once from the database, so all boxes of one import carry the same time.
  const TDateTime agora = conn.SysDate();
  for (const Variant& p : pedidos) {
    const std::string nome = FormatFloat("000000", Numero(p)) + ".EXP";
    // The file is read and checked to its end before its first box is inserted.
    const std::vector<CaixaDoArquivo> caixas =
        LeArquivoPesos(conn, ArquivoPesos(pasta.string(), Numero(p)), nome);
    if (JaImportado(conn, caixas))
      throw ERecusa("O arquivo " + nome + " já foi importado no romaneio " +
                    FormatFloat("0", romaneio) + ": suas caixas já estão gravadas.");
    for (const CaixaDoArquivo& c : caixas)
      conn.ExecSQL(kSqlInsereCaixa,
                   {c.item, Variant(c.caixa.idLote), Variant(c.caixa.peso),
                    Variant(c.caixa.numeroCaixa), Variant(c.caixa.dataProducao), c.produto,
                    Variant(c.caixa.quantidade), Variant(agora), Variant(c.caixa.pesoEmbalagem)});
    // Marks all items of the order as shipped, also those for which the file had no box.
    conn.ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :P", {p});
    // Runs after the order's boxes are inserted and its items flagged, in the same transaction, so
    // the package procedure sees both. It is called once per item, in item order.
    for (const Variant& i : Coluna(conn,
                                   "SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO "
                                   "WHERE SEQUENCIAL_PEDIDO = :P ORDER BY SEQUENCIAL_ITEM",
                                   {p}))
      conn.ExecSQL("BEGIN KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO(:item); END;", {i});
  }
  tx.Commit();
}

void GravaItemSemLeitor(db::Connection& conn, double item, double quantidade, double pesoBruto) {
  // Tested before the transaction opens. A negative or zero quantity would also turn the packaging
  // weight computed below around or wipe it out.
  if (quantidade <= 0)
    throw ERecusa("Atenção! Quantidade não pode ser menor ou igual a zero. Por favor, verifique!");
  db::Transaction t(conn);
  const Variant tara = conn.SelectValue(
      "SELECT NVL(PR.PESO_BRUTO, 0) - NVL(PR.PESO_LIQUIDO, 0) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN "
      "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I",
      {Variant(item)});
  // Packaging is the quantity times the product's gross weight less its net weight. With 10.5
  // gross and 10 net, 20 units carry 10 of packaging, so a gross weight of 210 is stored as 200
  // net. A product without a row counts as no packaging.
  const double embalagem = quantidade * (tara.IsNullOrEmpty() ? 0.0 : tara.AsFloat());
  // A gross weight of 0 means none was given, and the quantity is then stored as both net and
  // gross weight. The values follow the names in order of first appearance; :Q occurs twice in the
  // statement but once in the list.
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = :LIQUIDO, QUANTIDADE_EXPEDIDO = :Q, "
      "QUANTIDADE_FATURAR = :Q, QUANTIDADE_PESO_BRUTO = :BRUTO WHERE SEQUENCIAL_ITEM = :I",
      {Variant(pesoBruto == 0 ? quantidade : pesoBruto - embalagem), Variant(quantidade),
       Variant(pesoBruto == 0 ? quantidade : pesoBruto), Variant(item)});
  // The order is shipped when all its items of the kind are.
  auto contagem = conn.Prepare(
      "SELECT I.SEQUENCIAL_PEDIDO, COUNT(*), SUM(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN 1 ELSE 0 "
      "END) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.MODO_EMBARQUE = 'B' AND I.SEQUENCIAL_PEDIDO = "
      "(SELECT X.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.ITEM_PEDIDO X WHERE X.SEQUENCIAL_ITEM = :I) "
      "GROUP BY I.SEQUENCIAL_PEDIDO");
  contagem->SetParam("I", Variant(item));
  contagem->Execute();
  if (contagem->Next()) {
    const Variant pedido = contagem->Value(0);
    // Compares the number of 'B' items with how many are flagged as shipped: 3 items with 2
    // flagged gives 3 <= 2, false, and the order is set back to 0. This function doesn't write the
    // item's flag itself, so the count sees it as it stood.
    const bool expedido = contagem->AsFloat(1) <= contagem->AsFloat(2);
    contagem->Close();
    conn.ExecSQL(
        "UPDATE /*PRG #285*/ KAPRO_VEN.PEDIDO SET EXPEDIDO = :E WHERE SEQUENCIAL_PEDIDO = :P",
        {Variant(expedido ? 1 : 0), pedido});
  } else {
    // Because of the GROUP BY, an order without 'B' items gives no row instead of a zero count,
    // and its flag is left alone.
    contagem->Close();
  }
  t.Commit();
}

// --- Closing and reopening -------------------------------------------------------------------

void FechaRomaneio(db::Connection& conn, double romaneio, const OpcoesFechamento& o) {
  // Closing runs in a fixed order: the seal, the carrier, driver and freight conditions, the check
  // of each item, and only then the updates. The checks that need just the load list's own row
  // come before the transaction, and no update is made until the last item has passed.
  if (o.lacre.empty()) throw ERecusa("Atenção! É necessário informar o número do lacre!");
  auto r = conn.Prepare(
      "SELECT SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, POLYLINE_ROTEIRIZADOR, "
      "DATA_FECHAMENTO_FRETE FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  if (!r->Next()) throw ERecusa("Romaneio não encontrado.");
  // All four answers are taken before the cursor is closed. A load list has a route when its
  // polyline is not empty, and its freight is open as long as the closing date is null.
  const bool semTransportadora = r->IsNull(0), semMotorista = r->IsNull(1),
             comRota = !r->AsString(2).empty(), freteAberto = r->IsNull(3);
  r->Close();
  // Carrier and driver are demanded only when the monitoring is on and there is a route; a load
  // list without a polyline closes without them.
  if (o.monitoramentoTrafegus && semTransportadora && comRota)
    throw ERecusa(
        "Atenção! É Necessário selecionar a Transportadora para a utilização do Monitoramento "
        "de Viagens Trafegus!");
  if (o.monitoramentoTrafegus && semMotorista && comRota)
    throw ERecusa(
        "Atenção! É Necessário selecionar o Motorista para a utilização do Monitoramento de "
        "Viagens Trafegus!");
  if (o.exigeFechamentoFrete && freteAberto)
    throw ERecusa(
        "Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do lacre!");
  db::Transaction tx(conn);
  auto itens = conn.Prepare(kSqlItensRomaneio);
  itens->SetParam("sequencial_romaneio", Variant(romaneio));
  itens->Execute();
  // Cancelled items are only noted during the reading and changed after the cursor is closed. A
  // refusal of a later item therefore finds none of them altered.
  std::vector<Variant> faltantes;
  while (itens->Next()) {
    ItemFechamento i;
    i.numeroPedido = itens->AsString(itens->FindColumn("NUMERO_PEDIDO"));
    i.codigoProduto = itens->AsString(itens->FindColumn("CODIGO_PRODUTO"));
    i.descricao = itens->AsString(itens->FindColumn("DESCRICAO"));
    i.quantidadePeso = itens->AsFloat(itens->FindColumn("QUANTIDADE_PESO"));
    i.quantidadeExpedido = itens->AsFloat(itens->FindColumn("QUANTIDADE_EXPEDIDO"));
    i.pesoLiquido = itens->AsFloat(itens->FindColumn("PESO_LIQUIDO"));
    i.cancelado = itens->AsInteger(itens->FindColumn("CANCELADO")) == 1;
    const std::string recusa = ConfereItemFechamento(i, o.consistePesoLiquido);
    if (!recusa.empty()) throw ERecusa(recusa);
    if (i.cancelado) faltantes.push_back(itens->Value(itens->FindColumn("SEQUENCIAL_ITEM_PEDIDO")));
  }
  itens->Close();
  // Sets the quantity to 0 and flags the item as shipped. ReabreRomaneio takes the quantity back
  // from QUANTIDADE_ORIGINAL, so that column must keep its value here.
  for (const Variant& item : faltantes)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET ROTULO = 'CANCELADO', EXPEDIDO = 1, QUANTIDADE = 0 "
        "WHERE SEQUENCIAL_ITEM = :I",
        {item});
  // Time and user are those of the database session, not of the workstation. An empty seal time is
  // stored as null.
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET NUMERO_LACRE = :L, HORARIO_LACRE = :H, "
      "DATA_LIBERACAO_FATURAMENTO = SYSDATE, USUARIO_LIBERACAO_FATURAMENTO = USER "
      "WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(o.lacre), o.horarioLacre.empty() ? Variant::Null() : Variant(o.horarioLacre),
       Variant(romaneio)});
  // Each hand-shipped item is posted as shipped, and a post gives it its gross weight (unless
  // the load list is an export one), also when its weights were never typed on this form.
  auto expedidos = conn.Prepare(
      "SELECT SEQUENCIAL_ITEM, CODIGO_PRODUTO, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO, "
      "QUANTIDADE_PESO_BRUTO FROM KAPRO_VEN.ITEM_PEDIDO WHERE NVL(QUANTIDADE_EXPEDIDO, 0) > 0 "
      "AND MODO_EMBARQUE = 'B' AND NVL(CANCELADO, 0) = 0 AND SEQUENCIAL_PEDIDO IN (SELECT "
      "P.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :R AND "
      "P.SITUACAO = 'A')");
  expedidos->SetParam("R", Variant(romaneio));
  expedidos->Execute();
  std::vector<std::pair<Variant, Variant>> brutos;
  // For an export load list the gross weight already stored is carried along and written back
  // unchanged; otherwise PesoBrutoItem works it out from the product, the weight and the shipped
  // quantity.
  while (expedidos->Next())
    brutos.emplace_back(expedidos->Value(0),
                        o.exportacao ? expedidos->Value(4)
                                     : PesoBrutoItem(conn, expedidos->Value(1),
                                                     expedidos->AsFloat(2), expedidos->AsFloat(3)));
  expedidos->Close();
  for (const auto& [item, bruto] : brutos)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_PESO_BRUTO = :B "
        "WHERE SEQUENCIAL_ITEM = :I",
        {bruto, item});
  tx.Commit();
}

// The calculation belongs to the database function; this only passes the arguments in its order.
// The result stays a Variant, so a null weight reaches the caller's update as null and not as 0.
Variant PesoBrutoItem(db::Connection& conn, const Variant& produto, double peso, double caixas) {
  return conn.SelectValue("SELECT /*PRG#4407*/ KAPRO_VEN.PESO_BRUTO_PRODUTO(:P, :PESO, 0, :CAIXAS)",
                          {produto, Variant(peso), Variant(caixas)});
}

// Takes back what FechaRomaneio marked, unless at least one order of the load list has a billing
// date. The seal and the release go to null, the items lose their shipped flag, and cancelled ones
// get their quantity back. Gross weights written at closing stay as they are.
void ReabreRomaneio(db::Connection& conn, double romaneio) {
  if (Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO "
                              "= :R AND DATA_FATURAMENTO IS NOT NULL",
                              {Variant(romaneio)})) > 0)
    throw ERecusa("Atenção romaneio já faturado! Não é permitido desfazer o encerramento!");
  db::Transaction tx(conn);
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET DATA_LIBERACAO_FATURAMENTO = NULL, "
      "USUARIO_LIBERACAO_FATURAMENTO = NULL, NUMERO_LACRE = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(romaneio)});
  auto itens = conn.Prepare(kSqlItensRomaneio);
  itens->SetParam("sequencial_romaneio", Variant(romaneio));
  itens->Execute();
  // Holds each item with a flag telling whether its quantity is to be restored, which is so only
  // for a cancelled item of shipping mode 'B'.
  std::vector<std::pair<Variant, bool>> todos;
  while (itens->Next())
    todos.emplace_back(itens->Value(itens->FindColumn("SEQUENCIAL_ITEM_PEDIDO")),
                       itens->AsInteger(itens->FindColumn("CANCELADO")) == 1 &&
                           itens->AsString(itens->FindColumn("MODO_EMBARQUE")) == "B");
  itens->Close();
  // The restored quantity undoes the 0 set at closing. The shipped flag is cleared for every item,
  // restored or not.
  for (const auto& [item, restaura] : todos) {
    if (restaura)
      conn.ExecSQL(
          "UPDATE KAPRO_VEN.ITEM_PEDIDO SET ROTULO = NULL, QUANTIDADE = QUANTIDADE_ORIGINAL "
          "WHERE SEQUENCIAL_ITEM = :I",
          {item});
    conn.ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_ITEM = :I",
                 {item});
  }
  tx.Commit();
}

// Runs the checks before a load list is saved and returns the text of the first that fails; it
// writes nothing. The order of the checks decides which message the user sees when several would
// apply.
std::string ConfereGravacaoRomaneio(db::Connection& conn, const GravacaoRomaneio& g) {
  // With modality 2 or 9 the weighing and the checks of carrier, driver and deliverers are left
  // out. Hooks, return note and pallets are checked regardless of it.
  const bool comTransporte = g.modalidade != 2 && g.modalidade != 9;
  const Variant r(g.romaneio);
  if (g.ganchos != 0) {
    // Bone-in meat shipped: the pieces of items without boxes, else their boxes.
    const double semCaixas = Numero(conn.SelectValue(
        "SELECT SUM(I.QUANTIDADE_EXPEDIDO) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PEDIDO P ON "
        "P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO "
        "= I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = :R AND NVL(P.EXPEDIDO, 0) = 1 AND "
        "NVL(I.EXPEDIDO, 0) = 1 AND PR.TIPO_CLASSIFICACAO = 'CCO' AND NOT EXISTS (SELECT 1 FROM "
        "KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM)",
        {r}));
    const double caixas = Numero(conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO I ON "
        "I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO P ON "
        "P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO "
        "= I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = :R AND NVL(P.EXPEDIDO, 0) = 1 AND "
        "NVL(I.EXPEDIDO, 0) = 1 AND PR.TIPO_CLASSIFICACAO = 'CCO'",
        {r}));
    // Hooks need bone-in meat on the load; both sums are 0 when nothing of class 'CCO' has been
    // shipped, since a null SUM also becomes 0.
    if (semCaixas <= 0 && caixas <= 0)
      return "Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não "
             "possui carregamento de carne com osso!";
    // Pieces of items without boxes take precedence and the two figures are not added: with 12
    // pieces and 30 boxes the load is 12, and 13 hooks are refused.
    const double carga = semCaixas > 0 ? semCaixas : caixas;
    // The sign of the hook count is ignored, so -13 is compared as 13.
    if (std::fabs(g.ganchos) > carga)
      return "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ "
             "osso (" +
             FloatToStr(std::fabs(carga)) + ")!";
  }
  if (comTransporte && g.solicitaPlaca && g.pesagem.IsNullOrEmpty())
    return "É necessário informar uma pesagem para este romaneio.";
  // The return note is the warehouse administrator's inbound invoice, of no other load list.
  if (g.localExpedicao == "A" && !g.notaRetorno.IsNullOrEmpty() &&
      Numero(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.FORNECEDOR F ON "
          "F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR JOIN KAPRO_VEN.ARMAZEM_EXPORTACAO A ON "
          "A.ID_ENTIDADE = F.ID_ENTIDADE WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :N AND "
          "A.ID_ARMAZEM_EXPORTACAO = :A AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO RO "
          "WHERE RO.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND "
          "RO.SEQUENCIAL_ROMANEIO <> :R)",
          {g.notaRetorno, g.armazem, r})) == 0)
    return "Nota Fiscal de Retorno não pertence ao Administrador do Armazém ou está vinculada a "
           "outro Romaneio! ";
  if (comTransporte) {
    // One row per registration to test, in the order of the messages. `codigo` is a reference into
    // `g`, which outlives this local array.
    struct Cadastro {
      const Variant& codigo;
      const char* sql;
      const char* texto;
    } cadastros[] = {
        {g.transportadora,
         "SELECT ID_ENTIDADE FROM KAPRO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :C",
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {g.motorista, "SELECT ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :C",
         "Atenção! Esse Mototrista encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {g.entregador, "SELECT ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :C",
         "Atenção! Esse Entregador 1 encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {g.entregador2,
         "SELECT ID_ENTIDADE FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :C",
         "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
    };
    for (const Cadastro& c : cadastros) {
      // A code that is null, empty or 0 was not filled in and isn't checked.
      if (Numero(c.codigo) == 0) continue;
      const Variant entidade = conn.SelectValue(c.sql, {c.codigo});
      // A registration without an entity passes; only an entity for which EntidadeAtiva returns 0
      // is refused.
      if (!entidade.IsNullOrEmpty() && EntidadeAtiva(conn, entidade.AsFloat()) == 0) return c.texto;
    }
  }
  if (g.controlePallet) {
    auto q = conn.Prepare(
        "SELECT P.SEQUENCIAL_PEDIDO, NVL(P.QUANTIDADE_PALLET, 0), (SELECT COUNT(DISTINCT "
        "LE.ID_PALLET_EXPEDICAO) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO PR ON "
        "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L ON "
        "L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM JOIN KAPRO_PCP.LOTE_ENTRADA LE ON "
        "LE.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE WHERE I.SEQUENCIAL_PEDIDO = "
        "P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO'), (SELECT COUNT(*) FROM "
        "KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
        "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO') FROM "
        "KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :R ORDER BY P.SEQUENCIAL_PEDIDO");
    q->SetParam("R", r);
    q->Execute();
    bool falta = false;
    // Stops at the first order that has boxes on at least one dispatch pallet and 'CSO' items but
    // no pallet quantity. An order with 3 distinct pallets, 5 such items and quantity 0 is
    // refused; with no pallet recorded on its boxes it passes, as COUNT(DISTINCT) ignores nulls.
    while (!falta && q->Next())
      falta = q->AsFloat(2) > 0 && q->AsFloat(3) > 0 && q->AsFloat(1) == 0;
    q->Close();
    if (falta) return "Atenção! Informe a quantidade de pallets por pedido em Controle de Pallets!";
  }
  return {};
}

// --- Credit -------------------------------------------------------------------------------

CreditoCliente LeCredito(db::Connection& conn, double cliente, double categoria, bool replicado,
                         double pedidoEmEdicao) {
  // Returned as it is when the query has no row; ConfereCreditoItem then sees `encontrado` unset
  // and refuses nothing.
  CreditoCliente c;
  auto q = conn.Prepare(replicado ? kSqlCreditoClienteRpl : kSqlCreditoCliente);
  q->SetParam("CLIENTE", Variant(cliente));
  q->SetParam("CATEGORIA", Variant(categoria));
  // Only the replicated statement is given the order being edited, and its name is bound for that
  // statement alone.
  if (replicado) q->SetParam("PEDIDO", Variant(pedidoEmEdicao));
  q->Execute();
  if (!q->Next()) return c;
  // Columns are found by name, so the two statements may list them in different orders.
  auto valor = [&](const char* coluna) { return q->AsFloat(q->FindColumn(coluna)); };
  c.encontrado = true;
  c.limitePedido = valor("VALOR_LIMITE_PEDIDO");
  c.limitePedidoRede = valor("VALOR_LIMITE_PEDIDO_REDE");
  c.bloqueioCliente = valor("BLOQUEIO_LIMITE_CLIENTE") == 1;
  c.bloqueioCategoria = valor("BLOQUEIO_POR_LIMITE") == 1;
  c.tipoLimite = q->AsString(q->FindColumn("TIPO_LIMITE_PEDIDO"));
  c.creditoTotal = valor("VALOR_CREDITO_TOTAL");
  // The tolerance is a percentage of the total credit: 5 on 10000 gives 500.
  c.toleranciaCategoria = c.creditoTotal * valor("TOLERANCIA") / 100.0;
  c.debitoFinanceiro = valor("VALOR_DEBITO_FINANCEIRO");
  c.pedidosPendentes = valor("VALOR_DEBITO_PEDIDOS_PENDENTES");
  if (!replicado) {
    c.debitoTotal = c.debitoFinanceiro + c.pedidosPendentes;
    // With credit 10000, tolerance 500, financial debt 4000 and pending orders 3000, the available
    // amount is 10500 - 7000 = 3500.
    c.disponivel = c.creditoTotal + c.toleranciaCategoria - c.debitoTotal;
  } else {
    const bool semHistorico = q->IsNull(q->FindColumn("ID_HISTORICO_LIMITE_CREDITO"));
    // The replicated row brings its debt and available amount ready-made. VALOR_PEDIDO is taken
    // out of the debt, and the available amount only gains the tolerance.
    c.debitoTotal = valor("VALOR_DEBITO_TOTAL") - valor("VALOR_PEDIDO");
    c.disponivel = valor("VALOR_DISPONIVEL") + c.toleranciaCategoria;
    // Without a history id the row's own note and update status are ignored in favour of a fixed
    // warning and status 0.
    c.observacao =
        semHistorico ? "LIMITE DESATUALIZADO!!!" : q->AsString(q->FindColumn("OBSERVACAO"));
    c.situacaoAtualizacao = semHistorico ? 0 : static_cast<int>(valor("SITUACAO_ATUALIZACAO"));
  }
  q->Close();
  return c;
}

// Applies the overall limit first and then either the per-order or the per-day limit, throwing at
// the first one exceeded. An order that does not exist, or a customer without a credit row, ends
// the check without a refusal.
void ConfereCreditoItem(db::Connection& conn, double pedido, double valorPendente,
                        double valorPedido, double valorClienteRomaneio, bool replicado) {
  auto p = conn.Prepare(
      "SELECT CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO FROM KAPRO_VEN.PEDIDO "
      "WHERE SEQUENCIAL_PEDIDO = :P");
  p->SetParam("P", Variant(pedido));
  p->Execute();
  if (!p->Next()) return;
  const Variant cliente = p->Value(0), categoria = p->Value(1), emissao = p->Value(2);
  p->Close();
  const CreditoCliente c = LeCredito(conn, Numero(cliente), Numero(categoria), replicado, pedido);
  if (!c.encontrado) return;
  if (UltrapassouLimiteCredito(c.bloqueioCategoria, c.bloqueioCliente, valorPendente, c.disponivel))
    throw ERecusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  // The limit type decides how the same `limitePedido` is read: "D" makes it a limit for the day,
  // any other type, also an empty one, a limit for the single order.
  if (c.tipoLimite != "D") {
    if (UltrapassouLimitePedido(c.limitePedido, valorPedido))
      throw ERecusa("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    return;
  }
  // The values are bound by position: customer, this order, issue date. With a limit of 1000 and
  // 700 already in the day's other orders, 300 is left for the customer's value here and the
  // change.
  const double dia = Numero(conn.SelectValue(kSqlPedidosDia, {cliente, Variant(pedido), emissao}));
  if (UltrapassouLimiteDia(c.limitePedido, dia, valorClienteRomaneio, valorPendente))
    throw ERecusa("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
}

// --- Warehouse return file ----------------------------------------------------------------

std::vector<CampoLayout> LayoutRetorno(db::Connection& conn, double armazem) {
  // Stays empty when the warehouse has no layout, which ImportaRetornoArmazem turns into a
  // refusal.
  std::vector<CampoLayout> layout;
  auto q = conn.Prepare(kSqlLayoutRetornoArmazenagem);
  q->SetParam("ID_ARMAZEM_EXPORTACAO", Variant(armazem));
  q->Execute();
  while (q->Next())
    layout.push_back({Apara(q->AsString(0)), static_cast<int>(q->AsInteger(1)),
                      static_cast<int>(q->AsInteger(2))});
  q->Close();
  return layout;
}

namespace {

// The values go in by position, so their order must follow the parameters of kSqlValidaArquivo,
// and there must be at least as many as the statement has. Both passes of the import use this same
// list of 14 values, with fillers where a pass has nothing to give.
void ValidaArquivo(db::Connection& conn, const std::vector<Variant>& valores) {
  auto b = conn.Prepare(kSqlValidaArquivo);
  for (int i = 0; i < b->ParamCount(); ++i) b->SetParam(i, valores[static_cast<size_t>(i)]);
  b->Execute();
}

// Also hands back the warehouse through `armazem`, which is set only when the load list exists. A
// missing load list and a missing return note end in the same refusal.
Variant NotaRetorno(db::Connection& conn, double romaneio, Variant& armazem) {
  auto r = conn.Prepare(
      "SELECT SEQUENCIAL_NOTA_ENTRADA, ID_ARMAZEM_EXPORTACAO FROM KAPRO_VEN.ROMANEIO "
      "WHERE SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  Variant nota;
  if (r->Next()) {
    nota = r->Value(0);
    armazem = r->Value(1);
  }
  r->Close();
  if (nota.IsNullOrEmpty()) throw ERecusa("É necessário informar a Nota de Retorno! ");
  return nota;
}

}  // namespace

ResultadoRetorno ImportaRetornoArmazem(db::Connection& conn, double romaneio,
                                       const std::string& bytes) {
  // The import has two validation passes over the same data: one per line of the file, then one
  // per product and order over the work table. Only when no blocking divergence is recorded does
  // the package procedure apply the import.
  Variant armazem;
  NotaRetorno(conn, romaneio, armazem);
  const std::vector<CampoLayout> layout = LayoutRetorno(conn, Numero(armazem));
  if (layout.empty())
    throw ERecusa(
        "É necessário Configurar o Layout Arquivo Retorno Recepção Física no Cadastro do "
        "Armazém ! ");
  const Variant r(romaneio);
  db::Transaction tx(conn);
  // The file's bytes are stored before they are interpreted. A line that can't be read throws
  // before the commit, so the stored file depends on the whole file being readable.
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET ARQUIVO_IMPORTADO = :ARQUIVO WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(bytes), r});
  // Rows left over in the work table would be added to this file's totals.
  conn.ExecSQL("DELETE FROM KAPRO_VEN.TEMP_REMESSA_ARMAZENAGEM");
  const std::vector<std::string> linhas = Linhas(bytes);
  for (size_t n = 0; n < linhas.size(); ++n) {
    const LinhaRemessa l = LeLinhaRemessa(layout, linhas[n], static_cast<int>(n + 1));
    // First pass, one call per line: it sends the line's length in characters, its fields and its
    // number, and zeros in the six places that belong to the totals.
    ValidaArquivo(conn, {r, l.sequencialPedido, Variant(static_cast<int>(Caracteres(linhas[n]))),
                         l.codigoProduto, Variant(l.quantidade), Variant(l.peso), l.codigoBarras,
                         Variant(static_cast<int>(n + 1)), Variant(0), Variant(0), Variant(0),
                         Variant(0), Variant(0), Variant(0)});
    conn.ExecSQL(
        kSqlInsereTempRemessa,
        {l.codigoProduto, Variant(l.quantidade), l.unidade, Variant(l.peso), l.codigoBarras,
         l.carga, l.pedidoTexto.empty() ? Variant::Null() : Variant(l.pedidoTexto),
         l.linhaEntrega});
  }
  // Totals per product and order, with the product's totals over its orders.
  struct Grupo {
    Variant produto, pedido;
    double quantidade, peso;
  };
  std::vector<Grupo> grupos;
  // Totals by product over all its orders. They are complete only once the last row has been read,
  // which is why the groups are kept and validated in a second loop.
  std::map<std::string, std::pair<double, double>> porProduto;
  auto t = conn.Prepare(kSqlTempRemessaArmazem);
  t->Execute();
  while (t->Next()) {
    grupos.push_back({t->Value(0), t->Value(1), t->AsFloat(2), t->AsFloat(3)});
    auto& total = porProduto[t->AsString(0)];
    total.first += t->AsFloat(2);
    total.second += t->AsFloat(3);
  }
  t->Close();
  for (size_t i = 0; i < grupos.size(); ++i) {
    const Grupo& g = grupos[i];
    const auto& total = porProduto[Texto(g.produto)];
    // Second pass, one call per product and order, with the line fields blanked. If product 123
    // has 10 units in one order and 5 in another, both calls carry 15 as the product's total
    // quantity. The 1 before the last value is set in this pass only, and the last value is 1 just
    // for the final group.
    ValidaArquivo(
        conn, {r, g.pedido, Variant(0), g.produto, Variant(0), Variant(0), Variant(" "), Variant(0),
               Variant(g.quantidade), Variant(g.peso), Variant(total.first), Variant(total.second),
               Variant(1), Variant(i + 1 == grupos.size() ? 1 : 0)});
  }
  // Divergences of type 'O' are the ones that block; other types don't stop the import.
  const bool bloqueia =
      Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO_DIVERGENCIA WHERE "
                              "SEQUENCIAL_ROMANEIO = :R AND TIPO = 'O'",
                              {r})) > 0;
  if (!bloqueia)
    conn.ExecSQL("BEGIN KAPRO_VEN.PKG_ROMANEIO.IMPORTACAO_REMESSA(:p_sequencial_romaneio); END;",
                 {r});
  // The work rows are the import's only.
  conn.ExecSQL("DELETE FROM KAPRO_VEN.TEMP_REMESSA_ARMAZENAGEM");
  // Commits in both outcomes, so after a blocked import the stored file remains although the
  // package procedure was not run.
  tx.Commit();
  return bloqueia ? ResultadoRetorno::Inconsistente : ResultadoRetorno::Aplicado;
}

// NotaRetorno is called only for its refusal when there is no return note. The block sent to the
// database does its own COMMIT, so a caller with a transaction open on this connection would have
// its earlier changes committed too.
void DesfazImportacaoRetorno(db::Connection& conn, double romaneio) {
  Variant armazem;
  NotaRetorno(conn, romaneio, armazem);
  conn.ExecSQL(
      "BEGIN KAPRO_VEN.PKG_ROMANEIO.DESFAZER_IMPORTACAO_REMESSA(:p_sequencial_romaneio); COMMIT; "
      "END;",
      {Variant(romaneio)});
}

// --- Freight -------------------------------------------------------------------------------

void FechaFrete(db::Connection& conn, double romaneio, bool fechar) {
  // Carrier and vehicle are required for reopening as well as for closing. The date written or
  // cleared here is what FechaRomaneio reads to tell whether the freight is still open.
  auto r = conn.Prepare(
      "SELECT SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO FROM KAPRO_VEN.ROMANEIO "
      "WHERE SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  const bool existe = r->Next();
  // The test of `existe` comes first so that no column is read without a row; a load list that
  // isn't found is reported as one without a carrier.
  const bool semTransportadora = !existe || r->IsNull(0), semVeiculo = !existe || r->IsNull(1);
  r->Close();
  if (semTransportadora)
    throw ERecusa("Atenção! É necessário informar a Transportadora. Por favor verifique.");
  if (semVeiculo) throw ERecusa("Atenção! É necessário informar o Veículo. Por favor verifique.");
  if (fechar)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_FRETE = SYSDATE, "
        "USUARIO_FECHAMENTO_FRETE = USER WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
  else
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_FRETE = NULL, "
        "USUARIO_FECHAMENTO_FRETE = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
}

// A carrier is third-party when no company has the same tax number, both sides being passed
// through SO_NUMERO before the comparison. A carrier that isn't found counts as third-party, with
// `geraConhecimento` left at 0.
bool TransportadoraTerceiro(db::Connection& conn, const Variant& transportadora,
                            double& geraConhecimento) {
  geraConhecimento = 0;
  auto q = conn.Prepare(
      "SELECT NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0), (SELECT COUNT(*) FROM KAPRO_FIS.EMPRESA E "
      "WHERE KAPRO.SO_NUMERO(E.CGC) = KAPRO.SO_NUMERO(T.CGC)) FROM KAPRO_VEN.TRANSPORTADORA T "
      "WHERE T.SEQUENCIAL_TRANSPORTADORA = :T");
  q->SetParam(0, transportadora);
  q->Execute();
  if (!q->Next()) return true;
  geraConhecimento = q->Value(0).AsFloat();
  return q->AsInteger(1) == 0;
}

bool GeraMDFeTransportadora(db::Connection& conn, double empresa, double transportadora) {
  // True only when the first row has both flags at 1; one of them alone, or no row, gives false.
  auto ambos = [&](const std::string& sql, const Variant& chave) {
    auto q = conn.Prepare(sql);
    q->SetParam(0, chave);
    q->Execute();
    const bool sim = q->Next() && q->AsInteger(0) == 1 && q->AsInteger(1) == 1;
    q->Close();
    return sim;
  };
  if (ambos("SELECT NVL(MDFE_GERAR, 0), NVL(GERA_MDFE_AUTOMATICO, 0) FROM "
            "KAPRO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :T",
            Variant(transportadora)))
    return true;
  // Second chance through the carrier registered under the company's own tax number, here compared
  // exactly as stored. If several carriers share it, the one with the lowest sequence decides
  // alone. A company of 0 skips this step.
  return empresa > 0 && ambos(
                            "SELECT NVL(T.MDFE_GERAR, 0), NVL(T.GERA_MDFE_AUTOMATICO, 0) FROM "
                            "KAPRO_VEN.TRANSPORTADORA T JOIN KAPRO_FIS.EMPRESA E ON E.CGC = T.CGC "
                            "WHERE E.CODIGO_EMPRESA = :E ORDER BY T.SEQUENCIAL_TRANSPORTADORA",
                            Variant(empresa));
}

// An empty CT-e order is optional and passes. The issuer is compared before the status, so a
// closed order of another carrier is reported for its issuer.
std::string ConferePedidoCTe(db::Connection& conn, const Variant& pedidoCte,
                             double transportadora) {
  if (pedidoCte.IsNullOrEmpty()) return {};
  auto q = conn.Prepare(kSqlPedidoCTe);
  q->SetParam("id_cte_pedido", pedidoCte);
  q->Execute();
  if (!q->Next()) return "Atenção! Pedido CT-e não cadastrado.";
  const std::string situacao = q->AsString(0);
  const double emitente = q->AsFloat(1), saldo = q->AsFloat(2);
  q->Close();
  if (emitente != transportadora)
    return "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.";
  if (situacao == "F") return "Atenção! O Pedido CT-e informado já está Fechado.";
  if (situacao == "C") return "Atenção! O Pedido CT-e informado foi Cancelado.";
  // A balance of exactly 0 is refused too.
  if (saldo <= 0) return "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.";
  return {};
}

// Works out each order's share of the freight and the ICMS retained on it, and stores both on the
// interstate orders. Nothing happens when the load list doesn't exist.
void RecalculaRetencaoIcmsFrete(db::Connection& conn, double romaneio, double aliquotaPadrao,
                                double cfopPadrao) {
  auto r = conn.Prepare(
      "SELECT NVL(R.VALOR_FRETE_TABELA, 0), NVL(E.CAPACIDADE_CARGA, 0) FROM KAPRO_VEN.ROMANEIO R "
      "LEFT JOIN KAPRO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
      "WHERE R.SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  if (!r->Next()) return;
  // Without a vehicle the left join and NVL give a capacity of 0.
  const double valorFrete = r->AsFloat(0), capacidade = r->AsFloat(1);
  r->Close();
  struct Pedido {
    Variant pedido;
    double peso, despesa, aliquota;
    std::string cfop;
    bool interestadual;
  };
  std::vector<Pedido> pedidos;
  // Gross weight of all the orders, also those that are not interstate, because the freight is
  // shared over the whole load. It must be complete before the first share is computed, hence the
  // separate loop.
  double total = 0;
  auto q = conn.Prepare(kSqlPedidoFrete);
  q->SetParam("SEQUENCIAL_ROMANEIO", Variant(romaneio));
  q->Execute();
  auto valor = [&](const char* c) { return q->AsFloat(q->FindColumn(c)); };
  while (q->Next()) {
    pedidos.push_back({q->Value(q->FindColumn("SEQUENCIAL_PEDIDO")), valor("PESO_BRUTO"),
                       valor("DESPESA_ADICIONAL"), valor("FRETE_ALIQUOTA_ICMS_RETENCAO"),
                       q->AsString(q->FindColumn("FRETE_CFOP_RETENCAO")),
                       valor("PEDIDO_INTERESTADUAL") == 1});
    total += valor("PESO_BRUTO");
  }
  q->Close();
  db::Transaction tx(conn);
  for (const Pedido& p : pedidos) {
    if (!p.interestadual) continue;
    const double base = FretePedido(valorFrete, capacidade, p.peso, total, p.despesa);
    // The order's own rate wins when it is above 0; otherwise the default applies.
    const double aliquota = p.aliquota > 0 ? p.aliquota : aliquotaPadrao;
    double propria = 0;
    // The stored CFOP is kept as text if it reads as a number above 0; "", "0" or letters give way
    // to the default, written without decimals.
    const std::string cfop =
        TryStrToFloat(p.cfop, propria) && propria > 0 ? p.cfop : FormatFloat("0", cfopPadrao);
    // The share is stored both as the tax base and as the service value. A base of 200 at 12 gives
    // a retention of 24.00.
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET FRETE_BASE_ICMS_RETENCAO = :BASE, "
        "FRETE_ALIQUOTA_ICMS_RETENCAO = :ALIQUOTA, FRETE_VALOR_ICMS_RETENCAO = :VALOR, "
        "FRETE_CFOP_RETENCAO = :CFOP, FRETE_VALOR_SERVICO_RETENCAO = :SERVICO WHERE "
        "SEQUENCIAL_PEDIDO = :PEDIDO",
        {Variant(base), Variant(aliquota), Variant(RetencaoIcmsFrete(base, aliquota)),
         Variant(cfop), Variant(base), p.pedido});
  }
  tx.Commit();
}

// Compares the stored payment with its component and installment rows and returns the first
// mismatch. A payment that isn't found gives "", the same as one that passes.
std::string ConfereTotaisPagamentoFrete(db::Connection& conn, double pagamento) {
  auto q = conn.Prepare(
      "SELECT NVL(P.VALOR_CONTRATO, 0), NVL(P.TIPO_PAGAMENTO, 0), NVL(P.VALOR_ADIANTAMENTO, 0), "
      "(SELECT NVL(SUM(C.VALOR_COMPONENTE), 0) FROM KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE C "
      "WHERE C.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE), "
      "(SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z "
      "WHERE Z.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE), "
      "(SELECT NVL(SUM(Z.VALOR_PARCELA), 0) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z "
      "WHERE Z.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE) "
      "FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE P WHERE P.ID_ROMANEIO_PAGAMENTO_FRETE = :P");
  q->SetParam("P", Variant(pagamento));
  q->Execute();
  if (!q->Next()) return {};
  const double contrato = q->AsFloat(0), adiantamento = q->AsFloat(2), componentes = q->AsFloat(3),
               parcelas = q->AsFloat(5);
  // Only payment type 1 is in installments; for the others the installments and the advance are
  // not checked.
  const bool prazo = q->AsInteger(1) == 1, semParcelas = q->AsInteger(4) == 0;
  q->Close();
  if (!ValoresConferem(contrato, componentes))
    return "O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, "
           "verifique!";
  if (prazo && semParcelas)
    return "Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. Por "
           "favor, verifique!";
  // Advance and installments together must make up the contract: for 1000, an advance of 400 and
  // two installments of 300 pass. A payment without installments never gets this far, even if the
  // advance alone covers the contract.
  if (prazo && !ValoresConferem(contrato, parcelas + adiantamento))
    return "Quando o Tipo Pagamento for a Prazo é Necessário que a Somatória do Valor Parcelas "
           "mais o Adiantamento ser igual ao Valor do Contrato. Por favor, verifique!";
  return {};
}

std::string BuscaNCMProduto(db::Connection& conn, double produto) {
  const Variant classificacao = conn.SelectValue(
      "SELECT ID_CLASSIFICACAO_FISCAL FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :P",
      {Variant(produto)});
  // A product that doesn't exist, has no classification or has one of 0 or less gives "" without
  // the second query.
  if (classificacao.IsNullOrEmpty() || classificacao.AsFloat() <= 0) return {};
  return conn
      .SelectValue(
          "SELECT CODIGO_NCM FROM KAPRO_FIS.CLASSIFICACAO_FISCAL WHERE ID_CLASSIFICACAO_FISCAL = "
          ":C",
          {classificacao})
      .AsString();
}

// Looks for the code in steps: the barcode of the linked material, then the company's EANs, which
// for products of nature 'P' must also fall in a homologated range. "" means none was found.
std::string BuscaGTINProduto(db::Connection& conn, double produto, double empresa) {
  auto q = conn.Prepare(
      "SELECT /*DB# 9944*/ P.NATUREZA, M.TIPO_MATERIAL, M.PADRAO_CODIGO_BARRA, M.CODIGO_BARRA "
      "FROM KAPRO_VEN.PRODUTO P LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
      "P.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = :P");
  q->SetParam("P", Variant(produto));
  q->Execute();
  if (!q->Next()) return {};
  const std::string natureza = q->AsString(0), tipo = q->AsString(1), padrao = q->AsString(2),
                    barras = Apara(q->AsString(3));
  q->Close();
  // A material of type 'M' with a barcode settles it at once, whatever the product's nature,
  // unless its standard is 'UI'.
  if (tipo == "M" && padrao != "UI" && !barras.empty()) return barras;
  if (natureza != "P" && natureza != "M") return {};
  // The company's EANs of the product, lowest first.
  std::vector<std::string> eans;
  // The NVL keeps EANs without a standard: in SQL a null compared with 'UI' is not true, and those
  // rows would drop out.
  auto e = conn.Prepare(
      "SELECT CODIGO_EAN FROM KAPRO_VEN.PRODUTO_EAN WHERE CODIGO_PRODUTO = :P AND "
      "CODIGO_EMPRESA = :E AND NVL(PADRAO, ' ') <> 'UI'");
  e->SetParam("P", Variant(produto));
  e->SetParam("E", Variant(empresa));
  e->Execute();
  while (e->Next())
    if (const std::string ean = Apara(e->AsString(0)); !ean.empty()) eans.push_back(ean);
  e->Close();
  // Sorted as text, so the order is numeric only among codes of equal length: "10" comes before
  // "9".
  std::sort(eans.begin(), eans.end());
  if (eans.empty()) return {};
  if (natureza == "M") return eans.front();
  // A product made here: the EAN must lie in a homologated range, of the range's length.
  struct Faixa {
    std::string inicio, fim;
  };
  std::vector<Faixa> faixas;
  auto h = conn.Prepare(
      "SELECT CONTRATO, FAIXA_PRODUTO_INICIAL, FAIXA_PRODUTO_FINAL, PADRAO FROM "
      "KAPRO_MAT.EAN_HOMOLOGADO");
  h->Execute();
  while (h->Next()) {
    const std::string contrato = Apara(h->AsString(0));
    // The product part fills what the contract prefix leaves of the standard's length, held
    // between 1 and 6 digits. With a standard of 13 and a contract of 8 characters, 5 digits
    // remain.
    const int digitos =
        std::clamp(static_cast<int>(h->AsInteger(3)) - static_cast<int>(contrato.size()), 1, 6);
    // Pads the number with zeros to that width and puts the contract in front: 42 in 5 digits
    // becomes "00042". A number already longer is not cut.
    auto parte = [&](int coluna) {
      std::string n = std::to_string(h->AsInteger(coluna));
      if (static_cast<int>(n.size()) < digitos)
        n.insert(0, static_cast<size_t>(digitos) - n.size(), '0');
      return contrato + n;
    };
    faixas.push_back({parte(1), parte(2)});
  }
  h->Close();
  // Lengths must match first because the bounds are compared as text: "78912345" would otherwise
  // fall between "789123400" and "789123599". With the EANs in the outer loop, the lowest one that
  // fits a range wins, whatever the order of the ranges.
  for (const std::string& ean : eans)
    for (const Faixa& f : faixas)
      if (ean.size() == f.inicio.size() && ean >= f.inicio && ean <= f.fim) return ean;
  return {};
}

}  // namespace kapro::romaneio
