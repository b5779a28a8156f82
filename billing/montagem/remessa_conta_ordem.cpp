/*
 * Manages the sale invoice keys that a load list's orders need before their remittance can be
 * closed. CriaChavesContaOrdem adds a blank key row per order, the user fills them through a data
 * set, and FechaRemessaContaOrdem validates the keys and cites each on the order's remittance
 * invoice. DATA_FECHAMENTO_REMESSA on the load list is the state shared by closing, undoing and
 * row creation. Functions that walk the data set leave its cursor at the end.
 */
#include "billing/montagem/remessa_conta_ordem.h"

#include <algorithm>
#include <cctype>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "platform/ui/dialogs.h"

namespace kapro::montagem {

// The outer joins keep a key row visible when the order's customer or entity is missing, with
// those columns null.
const char* const kSqlNotaVendaAdquirente =
    "SELECT NVA.ID_NOTA_VENDA_ADQUIRENTE, NVA.SEQUENCIAL_ROMANEIO, NVA.SEQUENCIAL_PEDIDO, "
    "NVA.CHAVE_ACESSO_NOTA_VENDA, E.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, E.CPF_CNPJ "
    "CGC_CLIENTE, SUBSTR(C.RAZAO_SOCIAL, 1, 60) NOME_CLIENTE FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE "
    "NVA JOIN "
    "KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = NVA.SEQUENCIAL_PEDIDO LEFT JOIN "
    "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PE.CODIGO_CLIENTE LEFT JOIN KAPRO_VEN.ENTIDADE E "
    "ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE NVA.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER "
    "BY NVA.SEQUENCIAL_PEDIDO";

// The row is found by the id it had before editing, bound as :OLD_ID_NOTA_VENDA_ADQUIRENTE, since
// the statement also writes the id column.
const char* const kSqlModificaNotaVendaAdquirente =
    "UPDATE KAPRO_VEN.NOTA_VENDA_ADQUIRENTE SET ID_NOTA_VENDA_ADQUIRENTE = "
    ":ID_NOTA_VENDA_ADQUIRENTE, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO = "
    ":SEQUENCIAL_PEDIDO, CHAVE_ACESSO_NOTA_VENDA = :CHAVE_ACESSO_NOTA_VENDA WHERE "
    "ID_NOTA_VENDA_ADQUIRENTE = :OLD_ID_NOTA_VENDA_ADQUIRENTE";

namespace {

// The orders of the load list whose category asks for the acquirer's key.
const char* const kPedidosContaOrdem =
    "FROM KAPRO_VEN.PEDIDO PE JOIN KAPRO_VEN.CATEGORIA_PEDIDO CAT ON "
    "CAT.SEQUENCIAL_CATEGORIA_PEDIDO = PE.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
    "PE.SEQUENCIAL_ROMANEIO = :R AND NVL(CAT.EXIGIR_CHAVE_ADIQUIRENTE_ROMAN, 0) = 1 AND "
    "NVL(PE.SITUACAO, ' ') NOT IN ('C', 'R')";

// Drops punctuation and blanks, so "12.345/6" becomes "123456". The cast is needed because isdigit
// is undefined for negative char values, which accented letters can produce.
std::string Digitos(const std::string& texto) {
  std::string d;
  for (char c : texto)
    if (std::isdigit(static_cast<unsigned char>(c))) d += c;
  return d;
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

std::string Inteiro(const Variant& v) {
  return FormatFloat("0", v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
}

// Never returns, so code after a refused check can rely on the condition without an else branch.
[[noreturn]] void Recusa(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
  Abort();
}

bool Confirma(const std::string& pergunta) {
  return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// Runs `passos` in a transaction of its own unless one is open; rolls back on any failure.
template <class F>
void EmTransacao(db::Connection& conn, F passos) {
  // Whoever opened the transaction commits it: inside a caller's transaction the steps succeed
  // without a commit. A failure, however, rolls back the caller's earlier work too, and the
  // rethrow tells it so.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    passos();
    if (propria) conn.Commit();
  } catch (...) {
    if (conn.InTransaction()) conn.Rollback();
    throw;
  }
}

}  // namespace

bool PossuiPedidosContaOrdem(db::Connection& conn, double romaneio) {
  return conn.SelectValue(std::string("SELECT COUNT(*) ") + kPedidosContaOrdem, {Variant(romaneio)})
             .AsFloat() > 0;
}

// The closing date is the sole marker of a closed remittance; the closing user is not consulted.
bool RemessaFechada(db::Connection& conn, double romaneio) {
  return !conn.SelectValue(
                  "SELECT DATA_FECHAMENTO_REMESSA FROM KAPRO_VEN.ROMANEIO WHERE "
                  "SEQUENCIAL_ROMANEIO = :R",
                  {Variant(romaneio)})
              .IsNullOrEmpty();
}

// Can be called repeatedly: orders that already have a key row are skipped. With orders 5, 7 and 9
// and a row for 7, it inserts 5 and 9. A closed remittance gets no new rows.
void CriaChavesContaOrdem(db::Connection& conn, double romaneio) {
  if (RemessaFechada(conn, romaneio)) return;
  auto st = conn.Prepare(std::string("SELECT PE.SEQUENCIAL_PEDIDO ") + kPedidosContaOrdem +
                         " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE NVA "
                         "WHERE NVA.SEQUENCIAL_ROMANEIO = PE.SEQUENCIAL_ROMANEIO AND "
                         "NVA.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO) ORDER BY "
                         "PE.SEQUENCIAL_PEDIDO");
  st->SetParam("R", Variant(romaneio));
  st->Execute();
  // The ids are gathered and the cursor closed before any insert, so the query is not being read
  // while its own table changes.
  std::vector<Variant> pedidos;
  while (st->Next()) pedidos.push_back(st->Value(0));
  st->Close();
  if (pedidos.empty()) return;
  EmTransacao(conn, [&] {
    for (const Variant& pedido : pedidos)
      conn.ExecSQL(
          "INSERT INTO KAPRO_VEN.NOTA_VENDA_ADQUIRENTE (ID_NOTA_VENDA_ADQUIRENTE, "
          "SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (:ID, :R, :P)",
          {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_NOTA_VENDA_ADQUIRENTE")),
           Variant(romaneio), pedido});
  });
}

// Storing digits alone matters later: closing writes the digits to the invoice reference, and
// undoing looks for that reference by comparing with the stored key as it is. Input without a
// digit becomes Null, not an empty text.
Variant ChaveArmazenada(const Variant& digitada) {
  const std::string d = Digitos(Texto(digitada));
  return d.empty() ? Variant::Null() : Variant(d);
}

// A key made only of punctuation counts as missing. Length and content are left to
// ValidaChaveAcesso at closing.
int QtdeChavesNaoInformadas(data::DataSet& chaves) {
  int faltam = 0;
  for (chaves.First(); !chaves.Eof(); chaves.Next())
    if (Digitos(Texto(chaves.FieldByName("CHAVE_ACESSO_NOTA_VENDA").Value())).empty()) ++faltam;
  return faltam;
}

// Missing keys are refused before the transaction starts. After that the orders succeed or fail
// together: a refusal on the third order also takes back the references inserted for the first
// two.
void FechaRemessaContaOrdem(db::Connection& conn, double romaneio, data::DataSet& chaves) {
  if (!Confirma("Confirma o fechamento da Remessa por Conta e Ordem desse romaneio?")) return;
  if (QtdeChavesNaoInformadas(chaves) > 0)
    Recusa(
        "É necessário informar a chave de acesso para todos os pedidos na Remessa por Conta e "
        "Ordem!",
        ui::MsgDlgType::Warning);
  EmTransacao(conn, [&] {
    for (chaves.First(); !chaves.Eof(); chaves.Next()) {
      const Variant pedido = chaves.FieldByName("SEQUENCIAL_PEDIDO").Value();
      const std::string chave =
          Digitos(Texto(chaves.FieldByName("CHAVE_ACESSO_NOTA_VENDA").Value()));
      // Read again because an order may have been cancelled after its key row was created; row
      // creation itself leaves out "C" and "R".
      const std::string situacao = Texto(conn.SelectValue(
          "SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {pedido}));
      if (situacao == "C" || situacao == "R")
        Recusa("O Pedido " + Inteiro(pedido) + " está com situação CANCELADO!",
               ui::MsgDlgType::Error);
      // An empty result means the key was accepted. This has to precede the substr below, which
      // throws on a key of fewer than six digits.
      if (const std::string problema =
              ValidaChaveAcesso(chave, 0, "", DataServidor(conn), 55, 0, 0, "");
          !problema.empty())
        Recusa("Atenção! " + problema + " Por favor, verifique!", ui::MsgDlgType::Warning);
      // Characters 7 to 20: the issuer's CNPJ or CPF.
      const std::string emitente = chave.substr(6, 14);
      // The customer's number is reduced to digits so that punctuation cannot cause a mismatch.
      // The sale invoice must have been issued by the order's own customer.
      const std::string cliente = Digitos(Texto(conn.SelectValue(
          "SELECT C.CGC FROM KAPRO_VEN.PEDIDO PE JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
          "PE.CODIGO_CLIENTE WHERE PE.SEQUENCIAL_PEDIDO = :P",
          {pedido})));
      if (cliente != emitente)
        Recusa("CNPJ/CPF da Chave de Acesso " + chave +
                   " não confere com o CNPJ/CPF do cliente "
                   "do Pedido " +
                   Inteiro(pedido) + "!",
               ui::MsgDlgType::Error);
      // MIN returns one row even without a match, null in that case, and the lowest id when
      // several invoices qualify. NVL keeps categories with a null OPERACAO, which a plain <>
      // would drop.
      const Variant remessa = conn.SelectValue(
          "SELECT MIN(NS.SEQUENCIAL_NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN "
          "KAPRO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = "
          "NS.SEQUENCIAL_CATEGORIA_PEDIDO WHERE NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM = :P AND "
          "NVL(CAT.OPERACAO, ' ') <> 'V'",
          {pedido});
      if (remessa.IsNullOrEmpty())
        Recusa("Não foi encontrado uma Nota de Remessa para o Pedido " + Inteiro(pedido) +
                   " para ser referenciada!",
               ui::MsgDlgType::Error);
      // Inserted before GERAR_NFE runs, so the reference is already in place when the invoice is
      // generated.
      conn.ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
          "SEQUENCIAL_NOTA_SAIDA, CHAVE_ACESSO) VALUES (:ID, :N, :C)",
          {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_SAIDA_DOCUMENTO")), remessa,
           Variant(chave)});
      conn.ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(:N, 'F', 1); END;", {remessa});
    }
    // Written last, so the date is set only after every order has passed.
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = SYSDATE, "
        "USUARIO_FECHAMENTO_REMESSA = :U WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(UsuarioBanco(conn)), Variant(romaneio)});
  });
}

// The key rows themselves stay, so the remittance can be closed again without typing the keys
// anew.
void DesfazFechamentoRemessa(db::Connection& conn, double romaneio, data::DataSet& chaves) {
  if (!Confirma("Deseja desfazer o fechamento da Remessa por Conta e Ordem desse romaneio?"))
    return;
  EmTransacao(conn, [&] {
    // Only the references of the orders' remittance invoices: another invoice may cite the
    // same sale.
    for (chaves.First(); !chaves.Eof(); chaves.Next())
      conn.ExecSQL(
          "DELETE FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE CHAVE_ACESSO = :C AND "
          "SEQUENCIAL_NOTA_SAIDA IN (SELECT NS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA NS "
          "WHERE NS.SQ_PEDIDO_REMESSA_CONTA_ORDEM = :P)",
          {chaves.FieldByName("CHAVE_ACESSO_NOTA_VENDA").Value(),
           chaves.FieldByName("SEQUENCIAL_PEDIDO").Value()});
    // With the date null again, RemessaFechada reports the remittance as open and
    // CriaChavesContaOrdem may add rows for newly linked orders.
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = NULL, "
        "USUARIO_FECHAMENTO_REMESSA = NULL WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
  });
}

}  // namespace kapro::montagem
