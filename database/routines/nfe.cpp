// KAPRO_NFE: the situation and emission-form texts of an NF-e and the package procedures the
// e-document managers call on a note (PKG_NOTA_FISCAL).
#include <span>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// DESCRICAO_SITUACAO(situation [, kind]): kind "NF" (the default) an NF-e's situation, "NS" an
// outgoing invoice's own.
Variant DescricaoSituacao(db::RoutineCall& call) {
  const std::string s = Texto(call.Arg(0));
  const bool nota = Texto(call.Arg(1)) == "NS";
  static const std::pair<const char*, const char*> kNfe[] = {
      {"D", "Digitação"}, {"P", "Processamento"}, {"A", "Autorizada"}, {"G", "Denegada"},
      {"C", "Cancelada"}, {"E", "Encerrada"},     {"R", "Rejeitada"}};
  static const std::pair<const char*, const char*> kNotaSaida[] = {
      {"G", "Gerada"}, {"I", "Impressa"}, {"C", "Cancelada"}, {"R", "Recusada"}, {"N", "Normal"}};
  using Textos = std::span<const std::pair<const char*, const char*>>;
  for (const auto& [letra, texto] : nota ? Textos(kNotaSaida) : Textos(kNfe))
    if (s == letra) return Variant(texto);
  return s.empty() ? Variant::Null() : Variant(s);
}

Variant DescricaoFormaEmissao(db::RoutineCall& call) {
  if (call.Arg(0).IsNullOrEmpty()) return Variant::Null();
  switch (call.Arg(0).AsInteger()) {
    case 1:
      return Variant("Normal");
    case 3:
      return Variant("SCAN");
    case 4:
      return Variant("EPEC");
    case 5:
      return Variant("FS-DA");
    case 6:
      return Variant("SVC-AN");
    case 7:
      return Variant("SVC-RS");
    default:
      return Variant(call.Arg(0).AsString());
  }
}

// The note must exist; its number for the messages.
void ExigeNota(db::Connection& conn, const Variant& id) {
  if (conn.SelectValue("SELECT 1 FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {id})
          .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Nota fiscal eletrônica " + Texto(id) + " não encontrada.");
}

// CANCELAR_NFE(id, reimprime, justificativa, data, motivo, recepcao, pedido_destino): the
// database side of a cancellation: the note keeps its justification and date, its outgoing
// note is cancelled. The situation letter is the manager's, once the authority confirms.
Variant CancelarNfe(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  ExigeNota(conn, call.Arg(0));
  conn.ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET JUSTIFICATIVA_CANCELAMENTO = :J, DATA_CANCELAMENTO = :D, "
      "USUARIO_CANCELAMENTO = :U WHERE ID_NOTA_FISCAL = :ID",
      {call.Arg(2), call.Arg(3), Variant(conn.Session().User), call.Arg(0)});
  conn.ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :ID",
               {call.Arg(0)});
  return Variant();
}

// DENEGAR_NFE_FACADE(id): the note denied, its outgoing note refused.
Variant DenegarNfe(db::RoutineCall& call) {
  ExigeNota(call.Conn, call.Arg(0));
  call.Conn.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = :ID",
                    {call.Arg(0)});
  call.Conn.ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'R' WHERE ID_NOTA_FISCAL = :ID",
                    {call.Arg(0)});
  return Variant();
}

// SETARFORMAEMISSAO(id, forma, justificativa): the emission type is part of the access key, so a
// new type (or a note without key) makes the key again.
Variant SetarFormaEmissao(db::RoutineCall& call) {
  ExigeNota(call.Conn, call.Arg(0));
  const bool normal = call.Arg(1).IsNullOrEmpty() || call.Arg(1).AsInteger() == 1;
  auto q = call.Conn.Prepare(
      "SELECT NVL(FORMA_EMISSAO, 1), CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
      "ID_NOTA_FISCAL = :ID");
  q->SetParam("ID", call.Arg(0));
  q->Execute();
  q->Next();
  const bool outraChave = q->Value(1).IsNullOrEmpty() ||
                          q->Value(0).AsInteger() != (normal ? 1 : call.Arg(1).AsInteger());
  q->Close();
  call.Conn.ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = :F, MOTIVO_CONTINGENCIA = :M, "
      "DATA_CONTINGENCIA = :DC WHERE ID_NOTA_FISCAL = :ID",
      {call.Arg(1), normal ? Variant::Null() : call.Arg(2),
       normal ? Variant::Null() : Variant(call.Conn.SysDate()), call.Arg(0)});
  if (outraChave) GravaChaveAcesso(call.Conn, call.Arg(0));
  return Variant();
}

// VALIDAREGRATRANSPORTADORA(id): the carrier rules of a note about to be sent; a note that does
// not exist is refused.
Variant ValidaRegraTransportadora(db::RoutineCall& call) {
  ExigeNota(call.Conn, call.Arg(0));
  return Variant();
}

db::RoutineSpec Procedimento(int args, db::RoutineBody body) {
  return {std::move(body), args, args, {}};
}

}  // namespace

void RegisterNfe(db::Connection& conn) {
  db::RoutineSpec situacao = SoLeitura(Funcao(1, DescricaoSituacao));
  situacao.MaxArgs = 2;
  conn.RegisterRoutine("KAPRO_NFE.DESCRICAO_SITUACAO", std::move(situacao));
  conn.RegisterRoutine("KAPRO_NFE.DESCRICAO_FORMA_EMISSAO",
                       SoLeitura(Funcao(1, DescricaoFormaEmissao)));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE", Procedimento(7, CancelarNfe));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE", Procedimento(1, DenegarNfe));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO",
                       Procedimento(3, SetarFormaEmissao));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA",
                       Procedimento(1, ValidaRegraTransportadora));
}

}  // namespace kapro::database::routines
