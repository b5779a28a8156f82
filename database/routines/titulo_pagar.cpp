#include <algorithm>
#include <cmath>
#include <string>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

double Centavos(double v) {
  return std::round(v * 100.0) / 100.0;
}

// What the title's payments and invoice payments (abatements, compensations) settled, in the
// title's index.
const char* const kSqlPago =
    "NVL((SELECT SUM(P.VALOR) FROM KAPRO_FIN.PAGAMENTO_TITULO P WHERE "
    "P.SEQUENCIAL_TITULO_PAGAR = :T), 0) + NVL((SELECT SUM(F.VALOR_BRUTO) FROM "
    "KAPRO_FIN.PAGAMENTO_FATURA F WHERE F.SEQUENCIAL_TITULO_PAGAR = :T), 0)";

double Pago(db::Connection& conn, const Variant& titulo) {
  return Numero(conn.SelectValue(std::string("SELECT ") + kSqlPago + " FROM DUAL", {titulo}));
}

// The value, the rebate, the fine, the daily interest, the due date and the settlement date.
struct Titulo {
  bool achou = false;
  double valor = 0, abatimento = 0, multa = 0, mora = 0, juros = 0, pago = 0;
  Variant vencimento, baixa;
};

Titulo LeTitulo(db::Connection& conn, const Variant& chave) {
  auto st = conn.Prepare(
      std::string("SELECT NVL(VALOR, VALOR_TITULO), ABATIMENTO, MULTA, MORA_DIARIA, VALOR_JUROS, "
                  "NVL(DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO), DATA_BAIXA, ") +
      kSqlPago + " FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T");
  st->SetParam("T", chave);
  st->Execute();
  Titulo t;
  if (!st->Next()) return t;
  t.achou = true;
  t.valor = Numero(st->Value(0));
  t.abatimento = Numero(st->Value(1));
  t.multa = Numero(st->Value(2));
  t.mora = Numero(st->Value(3));
  t.juros = Numero(st->Value(4));
  t.vencimento = st->Value(5);
  t.baixa = st->Value(6);
  t.pago = Numero(st->Value(7));
  return t;
}

// Open value: value less rebate and payments, never below 0; 0 once settled.
double Aberto(const Titulo& t) {
  if (!t.achou || !t.baixa.IsNullOrEmpty()) return 0;
  return std::max(0.0, Centavos(t.valor - t.abatimento - t.pago));
}

}  // namespace

void RegisterTituloPagar(db::Connection& conn) {
  // The amount the title's payments settled.
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO",
      SoLeitura(Funcao(
          1, [](db::RoutineCall& c) { return Variant(Centavos(Pago(c.Conn, c.Arg(0)))); },
          db::FieldType::Float)));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
      SoLeitura(Funcao(
          1, [](db::RoutineCall& c) { return Variant(Aberto(LeTitulo(c.Conn, c.Arg(0)))); },
          db::FieldType::Float)));
  // Settled up to a day (argument 1), in the title's index (argument 2 is that index).
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO",
                       SoLeitura(Funcao(
                           3,
                           [](db::RoutineCall& c) {
                             return Variant(Centavos(Numero(c.Conn.SelectValue(
                                 "SELECT NVL((SELECT SUM(VALOR) FROM KAPRO_FIN.PAGAMENTO_TITULO "
                                 "WHERE SEQUENCIAL_TITULO_PAGAR = :T AND (DATA_PAGAMENTO IS NULL "
                                 "OR DATA_PAGAMENTO <= :DIA)), 0) + NVL((SELECT SUM(VALOR_BRUTO) "
                                 "FROM KAPRO_FIN.PAGAMENTO_FATURA WHERE SEQUENCIAL_TITULO_PAGAR = "
                                 ":T AND (DATA IS NULL OR DATA <= :DIA)), 0) FROM DUAL",
                                 {c.Arg(0), c.Arg(1)}))));
                           },
                           db::FieldType::Float)));
  // The open value at a day: after the due date the fine, the daily interest for every day
  // late and the fixed interest are added.
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO",
                       SoLeitura(Funcao(
                           2,
                           [](db::RoutineCall& c) {
                             const Titulo t = LeTitulo(c.Conn, c.Arg(0));
                             double v = Aberto(t);
                             if (v <= 0 || t.vencimento.IsNullOrEmpty() || c.Arg(1).IsNullOrEmpty())
                               return Variant(v);
                             const double atraso = std::floor(c.Arg(1).AsDateTime().Value) -
                                                   std::floor(t.vencimento.AsDateTime().Value);
                             if (atraso > 0) v += t.multa + t.mora * atraso;
                             return Variant(Centavos(v + t.juros));
                           },
                           db::FieldType::Float)));
  // 1 when the title (company, supplier, number) was released from the due-date window of its
  // distribution for that due date and the user (a release without user serves any), else 0.
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
      SoLeitura(Funcao(
          5,
          [](db::RoutineCall& c) {
            return Variant(
                Numero(c.Conn.SelectValue(
                    "SELECT COUNT(*) FROM KAPRO_FIN.LIBERACAO_VENCIMENTO_PAGAR L WHERE "
                    "L.CODIGO_EMPRESA = :E AND L.CODIGO_FORNECEDOR = :F AND L.NUMERO_TITULO = "
                    ":N AND TRUNC(L.DATA_VENCIMENTO) = TRUNC(:V) AND (L.USUARIO_LIBERADO IS "
                    "NULL OR UPPER(TRIM(L.USUARIO_LIBERADO)) = UPPER(TRIM(:U)))",
                    {c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(4), c.Arg(3)})) > 0
                    ? 1.0
                    : 0.0);
          },
          db::FieldType::Float)));
  // 1 when the session user may use the occurrence type: a type restricted to users
  // (KAPRO_FIN.OCORRENCIA_PAGAR_USUARIO) only for them, any other for everyone.
  // The purchase orders an inbound invoice delivered, in order, joined with ", ".
  conn.RegisterRoutine(
      "KAPRO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA",
      SoLeitura(Funcao(
          1,
          [](db::RoutineCall& c) {
            auto st = c.Conn.Prepare(
                "SELECT DISTINCT NUMERO_ORDEM_COMPRA FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                "SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY NUMERO_ORDEM_COMPRA");
            st->SetParam("N", c.Arg(0));
            st->Execute();
            std::string ordens;
            while (st->Next()) ordens += (ordens.empty() ? "" : ", ") + st->AsString(0);
            return ordens.empty() ? Variant::Null() : Variant(ordens);
          },
          db::FieldType::String)));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO",
      SoLeitura(Funcao(
          1,
          [](db::RoutineCall& c) {
            const Variant v = c.Conn.SelectValue(
                "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KAPRO_FIN.OCORRENCIA_PAGAR_USUARIO U "
                "WHERE U.ID_OCORRENCIA_PAGAR = :ID) THEN 1 WHEN EXISTS (SELECT 1 FROM "
                "KAPRO_FIN.OCORRENCIA_PAGAR_USUARIO U WHERE U.ID_OCORRENCIA_PAGAR = :ID "
                "AND U.USUARIO = UPPER(USER)) THEN 1 ELSE 0 END FROM DUAL",
                {c.Arg(0)});
            return Variant(Numero(v));
          },
          db::FieldType::Float)));
  // A customer's credit limit, its debt (the open receivable titles) and its pending orders
  // (the total of its orders not billed, cancelled or rejected; the two flags are not used).
  conn.RegisterRoutine("KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO",
                       SoLeitura(Funcao(
                           1,
                           [](db::RoutineCall& c) {
                             return Variant(Numero(c.Conn.SelectValue(
                                 "SELECT VALOR_LIMITE_CREDITO FROM KAPRO_FIN.CLIENTE "
                                 "WHERE CODIGO_CLIENTE = :C",
                                 {c.Arg(0)})));
                           },
                           db::FieldType::Float)));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO",
      SoLeitura(Funcao(
          1,
          [](db::RoutineCall& c) {
            return Variant(Centavos(Numero(c.Conn.SelectValue(
                "SELECT "
                "SUM(KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER)) "
                "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = :C AND T.DATA_BAIXA IS "
                "NULL",
                {c.Arg(0)}))));
          },
          db::FieldType::Float)));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
      SoLeitura(Funcao(
          3,
          [](db::RoutineCall& c) {
            return Variant(Numero(c.Conn.SelectValue(
                "SELECT SUM(NVL(P.VALOR_TOTAL, 0)) FROM KAPRO_VEN.PEDIDO P "
                "WHERE P.CODIGO_CLIENTE = :C AND NVL(P.SITUACAO, 'A') NOT IN ('F', 'C', 'R')",
                {c.Arg(0)})));
          },
          db::FieldType::Float)));
}

}  // namespace kapro::database::routines
