#include <cmath>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

constexpr db::FieldType kNumero = db::FieldType::Float;

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// 1 when the settlement type lists no users (KAPRO_FIN.TIPO_BAIXA_USUARIO) or lists the
// session's user, else 0.
Variant PermissaoUsuario(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KAPRO_FIN.TIPO_BAIXA_USUARIO U "
      "WHERE U.CODIGO_TIPO_BAIXA = :T) THEN 1 WHEN EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.TIPO_BAIXA_USUARIO U WHERE U.CODIGO_TIPO_BAIXA = :T "
      "AND U.USERNAME = UPPER(USER)) THEN 1 ELSE 0 END FROM DUAL",
      {c.Arg(0)})));
}

// 1 when the settlement type lists no bank accounts (KAPRO_FIN.TIPO_BAIXA_CONTA_CORRENTE) or
// lists this one, else 0.
Variant PermissaoContaCorrente(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KAPRO_FIN.TIPO_BAIXA_CONTA_CORRENTE C "
      "WHERE C.CODIGO_TIPO_BAIXA = :T) THEN 1 WHEN EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.TIPO_BAIXA_CONTA_CORRENTE C WHERE C.CODIGO_TIPO_BAIXA = :T "
      "AND C.SEQUENCIAL_CONTA_CORRENTE = :C) THEN 1 ELSE 0 END FROM DUAL",
      {c.Arg(0), c.Arg(1)})));
}

// 1 when the instruction kind lists no users (KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO) or lists
// the session's user, else 0.
Variant PermissaoInstrucao(db::RoutineCall& c) {
  return Variant(Numero(c.Conn.SelectValue(
      "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO U "
      "WHERE U.CODIGO_INSTRUCAO_COBRANCA = :I) THEN 1 WHEN EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO U WHERE U.CODIGO_INSTRUCAO_COBRANCA = :I "
      "AND U.USERNAME = UPPER(USER)) THEN 1 ELSE 0 END FROM DUAL",
      {c.Arg(0)})));
}

// The payer of a receivable title: its client's legal name.
Variant DescricaoTituloReceber(db::RoutineCall& c) {
  return c.Conn.SelectValue(
      "SELECT C.RAZAO_SOCIAL FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN KAPRO_FIN.CLIENTE C "
      "ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE WHERE T.SEQUENCIAL_TITULO_RECEBER = :T",
      {c.Arg(0)});
}

// What a settlement record written (positive gross amount) or deleted (negative) does to its
// title: the received value moves by the amount; a title with nothing left open is settled on
// the record's date by its type and the session's user, a title with something open again is
// not settled any more.
Variant AplicaBaixa(db::RoutineCall& c) {
  const double valor = std::round(Numero(c.Arg(1)) * 100) / 100;
  c.Conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = NVL(VALOR_RECEBIDO, 0) + :V "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(valor), c.Arg(0)});
  c.Conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET "
      "DATA_BAIXA = CASE WHEN VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0) < 0.005 "
      " THEN NVL(DATA_BAIXA, TRUNC(:D)) END, "
      "CODIGO_TIPO_BAIXA = CASE WHEN VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0) < 0.005 "
      " THEN NVL(CODIGO_TIPO_BAIXA, :TIPO) END, "
      "USUARIO_BAIXA = CASE WHEN VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0) < 0.005 "
      " THEN NVL(USUARIO_BAIXA, USER) END "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {c.Arg(2), c.Arg(3), c.Arg(0)});
  return Variant();
}

// Deletes a received cheque with the whole cheque settlement it paid: the title settlements
// linked to it (their titles' received values taken back), every link of those settlements and
// every cheque linked to them alone.
Variant ExcluiChequePre(db::RoutineCall& c) {
  const Variant cheque = c.Arg(0);
  auto linhas = c.Conn.Prepare(
      "SELECT R.ID_RECEBIMENTO_TITULO_CHEQUE, R.SEQUENCIAL_TITULO_RECEBER, R.VALOR_BRUTO, "
      "R.DATA, R.CODIGO_TIPO_BAIXA FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE R "
      "WHERE R.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT L.ID_RECEBIMENTO_TITULO_CHEQUE FROM "
      "KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE L WHERE L.SEQUENCIAL_CHEQUE_PRE = :C)");
  linhas->SetParam("C", cheque);
  linhas->Execute();
  struct Linha {
    Variant id, titulo, bruto, data, tipo;
  };
  std::vector<Linha> lista;
  while (linhas->Next())
    lista.push_back(
        {linhas->Value(0), linhas->Value(1), linhas->Value(2), linhas->Value(3), linhas->Value(4)});
  linhas->Close();
  std::vector<Variant> cheques{cheque};
  for (const Linha& l : lista) {
    auto outros = c.Conn.Prepare(
        "SELECT SEQUENCIAL_CHEQUE_PRE FROM KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE "
        "WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :R");
    outros->SetParam("R", l.id);
    outros->Execute();
    while (outros->Next()) cheques.push_back(outros->Value(0));
  }
  for (const Linha& l : lista) {
    c.Conn.ExecSQL(
        "DELETE FROM KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :R",
        {l.id});
    c.Conn.ExecSQL(
        "DELETE FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :R",
        {l.id});
    std::vector<Variant> baixa{l.titulo, Variant(-Numero(l.bruto)), l.data, l.tipo};
    c.Conn.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA", baixa);
  }
  for (const Variant& ch : cheques)
    c.Conn.ExecSQL(
        "DELETE FROM KAPRO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :C AND NOT EXISTS "
        "(SELECT 1 FROM KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE L WHERE L.SEQUENCIAL_CHEQUE_PRE = :C)",
        {ch});
  return Variant();
}

// Links an instruction row to the goods return that gave it.
Variant RelacionaInstrucao(db::RoutineCall& c) {
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO (ID_DEVOLUCAO_PEDIDO, "
      "SEQUENCIAL_INSTRUCAO_RECEBER) VALUES (:D, :I)",
      {c.Arg(0), c.Arg(1)});
  return Variant();
}

}  // namespace

void RegisterLiquidacao(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO",
                       SoLeitura(Funcao(1, PermissaoUsuario, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE",
                       SoLeitura(Funcao(2, PermissaoContaCorrente, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO",
                       SoLeitura(Funcao(1, PermissaoInstrucao, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.DESCRICAO_TITULO_RECEBER",
                       SoLeitura(Funcao(1, DescricaoTituloReceber)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA", Funcao(4, AplicaBaixa));
  conn.RegisterRoutine("KAPRO_FIN.PKG_CHEQUE_PRE.EXCLUIR", Funcao(1, ExcluiChequePre));
  conn.RegisterRoutine("KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO",
                       Funcao(2, RelacionaInstrucao));
}

}  // namespace kapro::database::routines
