/*
 * Finds the databases that hold two sales orders and moves shipped boxes between them as one unit
 * of work. Bases supplies the connections and opens the linked one on first use; the lookups tell
 * the caller which Base to put into a Transferencia. TransfereCaixas then drives the rest: it
 * starts the transactions, picks a destination item for each box, moves it, recalculates the items
 * touched, updates the label control and ends both sides through Confirma. Diario, the transaction
 * names and RecuperaTransferencias exist for moves that touch the linked database, where one
 * commit may not cover both sides.
 */
#include "sales/expedidos/transferencia_caixas.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "framework/app/link_banco.h"
#include "framework/db/helpers.h"

namespace kapro::expedidos {

namespace {

const char kTag[] = "/*PRG #6174*/ ";
// The schema a linked file is attached under.
const char kEsquemaLink[] = "MASTER";

Variant V(double valor) {
  return Variant(valor);
}

// Runs `acao` with the replication switches on in the given databases, switching them off again
// also when it fails.
template <class F>
void ComReplicacao(std::initializer_list<db::Connection*> bases, F acao) {
  for (db::Connection* c : bases) c->ExecSQL("BEGIN KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  try {
    // Catches every exception type, because the switches were set by separate calls and would
    // otherwise stay on after a failed move. The error is rethrown so that TransfereCaixas still
    // rolls back.
    acao();
  } catch (...) {
    for (db::Connection* c : bases)
      c->ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
    throw;
  }
  for (db::Connection* c : bases) c->ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
}

// The box copied into `para` on its item `item`, under a new id of that database.
void CopiaCaixa(db::Connection& de, db::Connection& para, double caixa, double item) {
  auto q = de.Prepare(
      "SELECT ID_LOTE, PESO, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
      "DATA_MOVIMENTACAO, PESO_EMBALAGEM, DISTRIBUIDO, ID_LOTE_VALIDADE, ID_ITEM_PRATELEIRA, "
      "CODIGO_ALMOXARIFADO FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = :ID");
  q->SetParam("ID", V(caixa));
  q->Execute();
  // The box list was read earlier, so another user may have moved or removed the box since.
  // Raising here undoes the whole move, including boxes already handled.
  if (!q->Next()) throw Exception("A caixa " + FormatFloat("0", caixa) + " não existe mais.");
  // The id comes from the sequence of the receiving database, as the old one could belong to
  // another box there. After a crossing the caller's Caixa.id no longer names the box, so lists
  // have to be read again.
  std::vector<Variant> valores = {Variant(ProximoSequencial(para, "KAPRO_VEN.SQ_ITEM_PEDIDO_LOTE")),
                                  V(item)};
  // The twelve columns are taken by position, so the SELECT above and the INSERT below must keep
  // the same order. With the id, the item and the user this makes 15 values for the 15 named
  // parameters; the other six columns are constants.
  for (int k = 0; k < 12; ++k) valores.push_back(q->Value(k));
  q->Close();
  valores.push_back(Variant(para.Session().User));
  para.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "ID_LOTE, PESO, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
      "DATA_MOVIMENTACAO, PESO_EMBALAGEM, DISTRIBUIDO, ID_LOTE_VALIDADE, ID_ITEM_PRATELEIRA, "
      "CODIGO_ALMOXARIFADO, SEQUENCIAL_CONTA_CORRENTE, DATA_DEVOLUCAO, ID_ITEM_RECEPCAO_PRODUTO, "
      "ID_ITEM_SAIDA_PRODUTO, CONTA_CORRENTE_CANCELADA, LIBERADO, USUARIO_CRIACAO) VALUES (:ID, "
      ":ITEM, :LOTE, :PESO, :CAIXA, :PRODUCAO, :PRODUTO, :QTDE, :MOVIMENTACAO, :EMBALAGEM, "
      ":DISTRIBUIDO, :VALIDADE, :PRATELEIRA, :ALMOXARIFADO, NULL, NULL, NULL, NULL, NULL, 1, "
      ":USUARIO)",
      valores);
  // Deleted only after the insert succeeded. The two statements run on different databases, and it
  // is the common ending in Confirma that prevents a box from being lost or doubled.
  de.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = :ID", {V(caixa)});
}

// The box put on another item of its own database.
void MudaItem(db::Connection& conn, double caixa, double item) {
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = :ITEM WHERE "
      "ID_ITEM_PEDIDO_LOTE = :ID",
      {V(item), V(caixa)});
  // Runs after the UPDATE, with the box already on its new item. The box keeps its id here, unlike
  // in CopiaCaixa.
  conn.ExecSQL("BEGIN KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO(:ID); END;",
               {V(caixa)});
}

// Chooses by where the two orders live. Within this database the box row is just updated; within
// the linked one the same update runs with replication mode on there; across the two, the box is
// copied and deleted with the mode on in both. For example, Local to Remota reads and deletes here
// and inserts there.
void MoveCaixa(Bases& bases, const Transferencia& t, double caixa, double item) {
  if (t.origem == Base::Local && t.destino == Base::Local) {
    MudaItem(bases.Local(), caixa, item);
  } else if (t.origem == Base::Remota && t.destino == Base::Remota) {
    db::Connection& remota = bases.Remota();
    ComReplicacao({&remota}, [&] { MudaItem(remota, caixa, item); });
  } else {
    db::Connection& de = bases.De(t.origem);
    db::Connection& para = bases.De(t.destino);
    ComReplicacao({&bases.Local(), &bases.Remota()}, [&] { CopiaCaixa(de, para, caixa, item); });
  }
}

// The destination item that takes a box of `produto`: the product itself, or a composition
// holding it one or two levels down.
double ItemDestino(db::Connection& conn, double pedido, double item, double produto) {
  // Repeated parameter names share one value, so three values serve six placeholders. MIN makes
  // the choice repeatable: if items 11 and 14 both accept the product, 11 is taken. The lowest
  // number wins even when it matches through a composition and a higher one is the product itself.
  // A non-zero item limits the search to that item.
  const Variant v = conn.SelectValue(
      std::string(kTag) +
          "SELECT MIN(I.SEQUENCIAL_ITEM) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO "
          "= :PEDIDO AND (:ITEM = 0 OR I.SEQUENCIAL_ITEM = :ITEM) AND (I.SEQUENCIAL_PRODUTO = "
          ":PRODUTO OR EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = "
          "I.SEQUENCIAL_PRODUTO AND C.SEQUENCIAL_PRODUTO_FILHO = :PRODUTO) OR EXISTS (SELECT 1 "
          "FROM KAPRO_VEN.COMPOSICAO C1 INNER JOIN KAPRO_VEN.COMPOSICAO C2 ON "
          "C2.SEQUENCIAL_PRODUTO = C1.SEQUENCIAL_PRODUTO_FILHO WHERE C1.SEQUENCIAL_PRODUTO = "
          "I.SEQUENCIAL_PRODUTO AND C2.SEQUENCIAL_PRODUTO_FILHO = :PRODUTO))",
      {V(pedido), V(item), V(produto)});
  // MIN without a match still gives one row holding null, which becomes 0, the value
  // TransfereCaixas reads as "no item takes this box".
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// Removes the box's consistency row from the order it leaves, on that order's database. Only
// orders whose category has GERA_CONSISTENCIA_ENTRADA = 1 are touched; a missing order or category
// counts as not set.
void ApagaConsistencia(db::Connection& conn, double pedido, const std::string& caixa) {
  const Variant gera = conn.SelectValue(
      "SELECT NVL(C.GERA_CONSISTENCIA_ENTRADA, 0) FROM KAPRO_VEN.PEDIDO P INNER JOIN "
      "KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SEQUENCIAL_PEDIDO = :P",
      {V(pedido)});
  if (gera.IsNullOrEmpty() || gera.AsInteger() != 1) return;
  conn.ExecSQL(
      "DELETE FROM KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO WHERE NUMERO_CAIXA = :CAIXA AND "
      "SEQUENCIAL_PEDIDO = :PEDIDO",
      {Variant(caixa), V(pedido)});
}

// The items recalculated on `conn`, each once (marked shipped first when `expedido`).
void RecalculaItens(db::Connection& conn, std::set<double> itens, bool expedido) {
  for (double item : itens) {
    if (expedido)
      conn.ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM = :I",
                   {V(item)});
    conn.ExecSQL("BEGIN KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO(:I); END;", {V(item)});
  }
}

// The box's label control: a move back over the same two orders removes the earlier row,
// any other move is written down.
void ControleEtiqueta(db::Connection& conn, const std::string& caixa, const Transferencia& t) {
  auto q = conn.Prepare(
      std::string(kTag) +
      "SELECT ID_CONTROLE_ETIQUETA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO FROM "
      "KAPRO_VEN.CONTROLE_ETIQUETA WHERE NUMERO_CAIXA = :CAIXA ORDER BY ID_CONTROLE_ETIQUETA");
  q->SetParam("CAIXA", Variant(caixa));
  q->Execute();
  // Only the box's oldest row is compared. The pair matches in either direction: with a row 100 to
  // 200, a move 200 to 100 deletes it and writes nothing, while a move 200 to 300 leaves it and
  // adds a second row.
  if (q->Next()) {
    const double id = q->AsFloat(0), origem = q->AsFloat(1), destino = q->AsFloat(2);
    q->Close();
    if ((origem == t.pedidoOrigem && destino == t.pedidoDestino) ||
        (origem == t.pedidoDestino && destino == t.pedidoOrigem)) {
      conn.ExecSQL("DELETE FROM KAPRO_VEN.CONTROLE_ETIQUETA WHERE ID_CONTROLE_ETIQUETA = :ID",
                   {V(id)});
      return;
    }
  } else {
    q->Close();
  }
  conn.ExecSQL(
      std::string(kTag) +
          "INSERT INTO KAPRO_VEN.CONTROLE_ETIQUETA (ID_CONTROLE_ETIQUETA, NUMERO_CAIXA, "
          "SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO, DATA_TRANSFERENCIA, "
          "USUARIO_TRANSFERENCIA) VALUES (:ID, :CAIXA, :ORIGEM, :DESTINO, :DATA, :USUARIO)",
      {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_CONTROLE_ETIQUETA")), Variant(caixa),
       V(t.pedidoOrigem), V(t.pedidoDestino), Variant(t.agora), Variant(conn.Session().User)});
}

}  // namespace

std::string NomeBase(Base base) {
  switch (base) {
    case Base::Local:
      return "LOCAL";
    case Base::Remota:
      return "REMOTO";
    case Base::Nenhuma:
      break;
  }
  return "";
}

Bases::Bases(db::Connection& local) : local_(local) {}
Bases::~Bases() = default;

bool Bases::TemLink() const {
  return LinkConfigurado(kEsquemaLink);
}

// Opens the link once and keeps it for the life of this object. A file is attached to the local
// connection if possible; a server database, or a file that yields no attached connection, gets
// its own through AbreLink. remota_ is set only after the setup succeeded, so a failed opening is
// tried again on the next call.
db::Connection& Bases::Remota() {
  if (!remota_) {
    const db::ConnectParams params = ParametrosLink(kEsquemaLink);
    std::unique_ptr<db::Connection> remota;
    if (!db::IsServerDatabase(params.Database))
      remota = local_.AttachDatabase(params, kEsquemaLink);
    if (remota) {
      database::RegisterDatabase(*remota);
      anexada_ = true;
      // The attached connection takes over the user and company of this session. CopiaCaixa writes
      // the receiving connection's user into USUARIO_CRIACAO.
      remota->Session().User = local_.Session().User;
      remota->Session().Company = local_.Session().Company;
    } else {
      remota = AbreLink(local_, kEsquemaLink);
    }
    remota_ = std::move(remota);
    // Moves a failure left between the two commits, a minute old at least (a younger one may
    // still be finishing on another desk).
    if (!local_.InTransaction()) RecuperaTransferencias(local_, *remota_, 60);
  }
  return *remota_;
}

// Anything but Remota gives this database, Nenhuma included, so callers must have looked the order
// up first.
db::Connection& Bases::De(Base base) {
  return base == Base::Remota ? Remota() : local_;
}

Pedido LocalizaPedido(Bases& bases, double pedido, bool destino, bool cancelamento) {
  std::string sql = std::string(kTag) +
                    "SELECT C.RAZAO_SOCIAL FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.CLIENTE "
                    "C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_PEDIDO = :P";
  // NVL is needed because comparing a null SITUACAO with 'F' gives null, not true, and an order
  // without a status would vanish from the search. An origin under cancellation gets no status
  // filter.
  if (destino)
    sql += " AND NVL(P.SITUACAO, ' ') NOT IN ('F', 'C')";
  else if (!cancelamento)
    sql += " AND NVL(P.SITUACAO, ' ') <> 'F'";
  Pedido r;
  auto procura = [&](db::Connection& conn, Base base) {
    auto q = conn.Prepare(sql);
    q->SetParam("P", V(pedido));
    q->Execute();
    if (!q->Next()) return false;
    r.base = base;
    r.cliente = q->AsString(0);
    return true;
  };
  // The link is opened only when the order is not found here, so an order number present in both
  // databases resolves to the local one. If neither has it, base stays Nenhuma and the customer
  // empty.
  if (!procura(bases.Local(), Base::Local) && bases.TemLink())
    procura(bases.Remota(), Base::Remota);
  return r;
}

// Returns the first matching item by item number. With a code the WHERE clause also drops the rows
// without a product that the outer join adds, so an order without items is found only with code 0.
// The linked database is always searched with inner joins, whatever `externo` says.
ItemProduto LocalizaItemProduto(Bases& bases, double pedido, double codigoProduto, bool externo) {
  const auto procura = [&](db::Connection& conn, bool juntaExterna) {
    const std::string junta = juntaExterna ? "LEFT JOIN" : "INNER JOIN";
    auto q = conn.Prepare(
        std::string(kTag) + "SELECT PR.NOME, I.SEQUENCIAL_ITEM FROM KAPRO_VEN.PEDIDO PE " + junta +
        " KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO " + junta +
        " KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE "
        "PE.SEQUENCIAL_PEDIDO = :PEDIDO AND (:CODIGO = 0 OR PR.CODIGO_PRODUTO = :CODIGO) "
        "ORDER BY I.SEQUENCIAL_ITEM");
    q->SetParam("PEDIDO", V(pedido));
    q->SetParam("CODIGO", V(codigoProduto));
    q->Execute();
    ItemProduto r;
    if (!q->Next()) return r;
    r.achado = true;
    r.descricao = q->AsString(0);
    // Null only through the outer join, when the order has no items.
    r.item = q->IsNull(1) ? 0 : q->AsFloat(1);
    return r;
  };
  ItemProduto r = procura(bases.Local(), externo);
  if (r.achado) {
    r.base = Base::Local;
    return r;
  }
  if (!bases.TemLink()) return r;
  r = procura(bases.Remota(), false);
  if (r.achado) r.base = Base::Remota;
  return r;
}

bool TemComposto(db::Connection& conn, double pedido) {
  auto q = conn.Prepare(
      std::string(kTag) +
      "SELECT NVL(P.ROMANEIO_COMPOSICAO, 0), NVL(KAPRO_MAT.COMPOSICAO_VIRTUAL(P.CODIGO_MATERIAL), "
      "0) FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :P ORDER BY I.SEQUENCIAL_ITEM");
  q->SetParam("P", V(pedido));
  q->Execute();
  // Only the first row is read, so the lowest-numbered item decides; a composed product further
  // down does not count. An order without items gives false.
  return q->Next() && (q->AsFloat(0) == 1 || q->AsFloat(1) == 1);
}

// A product counts on either side of GRUPO_PRODUTO, as the grouped product or as the one it
// replaces.
bool TemSimilar(db::Connection& conn, double pedido) {
  const Variant n = conn.SelectValue(
      std::string(kTag) +
          "SELECT COUNT(*) FROM KAPRO_VEN.GRUPO_PRODUTO G WHERE G.SEQUENCIAL_PRODUTO IN (SELECT "
          "I.SEQUENCIAL_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :P) OR "
          "G.PRODUTO_SUBSTITUIDO IN (SELECT I.SEQUENCIAL_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO I "
          "WHERE I.SEQUENCIAL_PEDIDO = :P)",
      {V(pedido)});
  return !n.IsNullOrEmpty() && n.AsInteger() > 0;
}

// The caller sets SEQUENCIAL_PEDIDO and CODIGO_PRODUTO. The code filters on the ordered item's
// product (PI), while the PRODUTO text describes the product in the box (PX), and the two can
// differ. The outer join keeps boxes whose product is not in PRODUTO. A code 1234 is shown as
// "00001234 - " and the name.
std::string SqlCaixas() {
  return std::string(kTag) +
         "SELECT L.ID_ITEM_PEDIDO_LOTE, L.SEQUENCIAL_ITEM_PEDIDO, L.NUMERO_CAIXA, "
         "L.SEQUENCIAL_PRODUTO, SUBSTR(LPAD(PX.CODIGO_PRODUTO, 8, '0') || ' - ' || PX.NOME, 1, "
         "250) PRODUTO, L.PESO, L.DATA_PRODUCAO, L.QUANTIDADE, I.SEQUENCIAL_PRODUTO "
         "PRODUTO_PEDIDO, L.SEQUENCIAL_PRODUTO PRODUTO_EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO I "
         "INNER JOIN KAPRO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO INNER "
         "JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM LEFT "
         "JOIN KAPRO_VEN.PRODUTO PX ON PX.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO WHERE "
         "I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND (:CODIGO_PRODUTO = 0 OR PI.CODIGO_PRODUTO "
         "= :CODIGO_PRODUTO) ORDER BY L.NUMERO_CAIXA, L.ID_ITEM_PEDIDO_LOTE";
}

void CompletaSif(db::Connection& local, double idCaixa, std::string& sif) {
  const Variant v = local.SelectValue(
      std::string(kTag) +
          "SELECT MAX(CODIGO_SIF) FROM KAPRO_PCP.LOTE_ENTRADA WHERE ID_ITEM_PEDIDO_LOTE = :ID",
      {V(idCaixa)});
  // Overwrites whatever `sif` held; no production entry gives an empty text.
  sif = v.IsNullOrEmpty() ? std::string() : v.AsString();
}

bool TemCaixas(db::Connection& conn, double pedido) {
  const Variant n = conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L INNER JOIN KAPRO_VEN.ITEM_PEDIDO I ON "
      "I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :P",
      {V(pedido)});
  return !n.IsNullOrEmpty() && n.AsInteger() > 0;
}

namespace {

// The recovery finds prepared transactions by this prefix. If it changes, sides left prepared
// under the old one are no longer picked up.
const char kPrefixoTransacao[] = "kapro_caixas_";
// Both suffixes must stay two characters long, because Movimento cuts exactly two:
// "kapro_caixas_77_500_0_r" gives "kapro_caixas_77_500_0".
const std::string kLadoLocal = "_l", kLadoRemoto = "_r";

// The move's name from the name of one of its sides.
std::string Movimento(const std::string& lado) {
  return lado.substr(0, lado.size() - 2);
}

// A name no other move takes: the process, the time and a counter.
std::string NomeTransacao() {
  static std::atomic<unsigned> contador{0};
  // The counter separates two moves of one process that read the same clock value.
  return kPrefixoTransacao + std::to_string(getpid()) + "_" +
         std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "_" +
         std::to_string(contador++);
}

// Ends both sides: an attached file commits with this database; with a prepared transaction on
// each (server back end), this database's commit is the decision, recorded with it, and the
// linked side follows; otherwise (a server and a file) the linked side commits first.
void Confirma(db::Connection& local, db::Connection* remota, bool anexada, TDateTime agora) {
  if (remota == nullptr || anexada) {
    local.Commit();
    return;
  }
  if (!local.HasTwoPhaseCommit() || !remota->HasTwoPhaseCommit()) {
    remota->Commit();
    local.Commit();
    return;
  }
  const std::string gid = NomeTransacao();
  // Written inside the local transaction, so the row becomes visible exactly when that transaction
  // commits. RecuperaTransferencias relies on this to tell a decided move from an undecided one.
  local.ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA (GID, DATA_TRANSFERENCIA) VALUES "
      "(:G, :D)",
      {Variant(gid), Variant(agora)});
  // Names of prepared transactions are the server's: the two databases may share one.
  remota->PrepareTransaction(gid + kLadoRemoto);
  try {
    local.PrepareTransaction(gid + kLadoLocal);
  } catch (...) {
    // Without its local half the linked side must not stay prepared, as it would keep its locks
    // until the recovery. The local transaction is left to the handler in TransfereCaixas.
    remota->FinishPrepared(gid + kLadoRemoto, false);
    throw;
  }
  // From this commit on the move stands. If the next step fails, the recorded GID makes the
  // recovery commit the linked side; if this one fails, both sides are still prepared and the
  // recovery rolls both back.
  local.FinishPrepared(gid + kLadoLocal, true);
  remota->FinishPrepared(gid + kLadoRemoto, true);
  // Only tidying up: should it fail, the recovery removes the row once the linked side is no
  // longer prepared.
  local.ExecSQL("DELETE FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA WHERE GID = :G",
                {Variant(gid)});
}

// Both files in rollback-journal mode for the move and back in WAL after it (a file that stays
// in rollback journal still works; the next connection that opens it puts it back).
class Diario {
 public:
  // With `troca` false conn_ stays null and the object does nothing. The switch has to come before
  // the transaction starts, since SQLite cannot enter or leave WAL inside one. It is needed
  // because in WAL a commit over attached files is atomic for each file only, not for both
  // together.
  Diario(db::Connection& conn, bool troca) : conn_(troca ? &conn : nullptr) {
    if (conn_ == nullptr) return;
    try {
      conn_->SetRollbackJournal(true);
    } catch (const EDatabaseError&) {
      Recusa();
    }
  }
  // Inside the move's transaction, which locks both files against a change of mode: a desk that
  // opened one of them in between has put it back in WAL.
  void Confere() const {
    if (conn_ == nullptr) return;
    for (const char* esquema : {"MAIN", kEsquemaLink})
      if (conn_->SelectValue(std::string("PRAGMA ") + esquema + ".JOURNAL_MODE").AsString() ==
          "wal")
        Recusa();
  }
  ~Diario() {
    if (conn_ == nullptr) return;
    // An exception leaving a destructor would end the program, so a failed switch back is
    // swallowed.
    try {
      conn_->SetRollbackJournal(false);
    } catch (const EDatabaseError&) {
      // The move is done or undone either way.
    }
  }
  Diario(const Diario&) = delete;
  Diario& operator=(const Diario&) = delete;

 private:
  [[noreturn]] static void Recusa() {
    throw Exception(
        "A transferência entre este banco de dados e o do link MASTER precisa dos dois sem "
        "outras conexões abertas. Feche o sistema nas outras estações e tente novamente.");
  }
  db::Connection* conn_;
};

}  // namespace

void RecuperaTransferencias(db::Connection& local, db::Connection& remota, int idadeSegundos) {
  if (!local.HasTwoPhaseCommit() || !remota.HasTwoPhaseCommit()) return;
  // Sides younger than `idadeSegundos` are left out, as the process that prepared them may still
  // be about to finish them.
  const std::vector<std::string> locais =
      local.PreparedTransactions(kPrefixoTransacao, idadeSegundos);
  for (const std::string& lado : remota.PreparedTransactions(kPrefixoTransacao, idadeSegundos)) {
    const std::string gid = Movimento(lado);
    // Decided means the local side is no longer prepared and its record is visible. A stop between
    // the two commits meets both conditions, so the linked side is committed. A stop before the
    // local commit leaves the local side listed, or no record at all, and the linked side is
    // rolled back.
    const bool decidida =
        std::find(locais.begin(), locais.end(), gid + kLadoLocal) == locais.end() &&
        local.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA WHERE GID = :G",
                 {Variant(gid)})
                .AsInteger() > 0;
    remota.FinishPrepared(lado, decidida);
  }
  // Prepared here but never committed: no decision was taken.
  for (const std::string& lado : locais) local.FinishPrepared(lado, false);
  // The records of moves whose linked side is finished.
  const std::vector<std::string> pendentes = remota.PreparedTransactions(kPrefixoTransacao, 0);
  // The names are collected and the query closed before rows are deleted from the same table. A
  // record stays while its linked side is still in the list above, which was read with age 0 to
  // take in recent ones too.
  std::vector<std::string> registradas;
  auto q = local.Prepare("SELECT GID FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA");
  q->Execute();
  while (q->Next()) registradas.push_back(q->AsString(0));
  q->Close();
  for (const std::string& gid : registradas)
    if (std::find(pendentes.begin(), pendentes.end(), gid + kLadoRemoto) == pendentes.end())
      local.ExecSQL("DELETE FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA WHERE GID = :G",
                    {Variant(gid)});
}

Resultado TransfereCaixas(Bases& bases, const Transferencia& t, const std::vector<Caixa>& caixas) {
  db::Connection& local = bases.Local();
  // A move inside the linked database counts as well: its boxes change there, but the label
  // control is written here, so both databases must end together.
  const bool cruza = t.origem == Base::Remota || t.destino == Base::Remota;
  db::Connection* remota = cruza ? &bases.Remota() : nullptr;
  // Two prepared transactions lock only the rows they wrote: the database's write lock would
  // stay with a side left prepared and stop every other desk until the recovery.
  const bool duasFases = remota && local.HasTwoPhaseCommit() && remota->HasTwoPhaseCommit();
  // Anexada() turns true only once Remota() has run, so this must follow the line that fetches
  // `remota`. Declared outside the try, the object is destroyed after the commit or rollback, when
  // the journal mode can change again.
  const Diario diario(local, remota != nullptr && bases.Anexada());
  for (db::Connection* c : {&local, remota}) {
    // A transaction already open is used as it is, but it is still committed or rolled back at the
    // end, together with whatever the caller had done in it.
    if (c == nullptr || c->InTransaction()) continue;
    if (duasFases)
      c->StartTransactionWithoutWriteLock();
    else
      c->StartTransaction();
  }
  Resultado r;
  try {
    diario.Confere();
    db::Connection& destino = bases.De(t.destino);
    std::set<double> itensOrigem, itensDestino;
    std::vector<const Caixa*> movidas;
    std::string ultimoNaoMovido;
    for (const Caixa& c : caixas) {
      const double item = ItemDestino(destino, t.pedidoDestino, t.itemDestino, c.produtoExpedido);
      // A box without a destination item is skipped, not treated as an error, and the others still
      // move. With five boxes of which two find no item, movidas is 3 and naoMovidas names the
      // products left behind.
      if (item == 0) {
        if (r.naoMovidas.empty())
          r.naoMovidas =
              "Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser "
              "transferidos.\r";
        // Only neighbouring repeats are dropped: boxes of A, A, B list A and B, while A, B, A
        // lists A twice.
        if (c.produto != ultimoNaoMovido) r.naoMovidas += c.produto + "\r";
        ultimoNaoMovido = c.produto;
        continue;
      }
      MoveCaixa(bases, t, c.id, item);
      // Sets, because many boxes usually share an item and each item needs recalculating once,
      // after its last box has moved.
      itensOrigem.insert(c.item);
      itensDestino.insert(item);
      ApagaConsistencia(bases.De(t.origem), t.pedidoOrigem, c.numero);
      // Points into the caller's vector, which must stay unchanged until the move ends.
      movidas.push_back(&c);
    }
    r.movidas = static_cast<int>(movidas.size());
    if (!movidas.empty()) {
      // An origin order in the linked database is not recalculated, whatever recalculaOrigem says.
      // The destination items are recalculated in their own database and marked as shipped.
      if (t.origem == Base::Local && t.recalculaOrigem) RecalculaItens(local, itensOrigem, false);
      RecalculaItens(destino, itensDestino, true);
    }
    // Written to this database even when both orders are in the linked one, so a box's earlier
    // moves are looked up in one place.
    for (const Caixa* c : movidas) ControleEtiqueta(local, c->numero, t);
    Confirma(local, remota, bases.Anexada(), t.agora);
  } catch (...) {
    // Confirma may fail after a side has already been prepared or committed, so each connection is
    // asked first whether it still has a transaction to roll back.
    if (remota && remota->InTransaction()) remota->Rollback();
    if (local.InTransaction()) local.Rollback();
    throw;
  }
  return r;
}

}  // namespace kapro::expedidos
