#include "collection/remittance/acoes_remessa.h"

#include "core/format.h"
#include "framework/db/clausula_in.h"

namespace kapro {

const char* const kSqlInstrucaoAprovada =
    " (NVL((SELECT MAX(CFG.APROVACAO_PAGAMENTO) FROM KAPRO.CONFIG_KAPRO CFG), 0) = 0 "
    "OR I.SITUACAO_APROVACAO = 'A') ";

namespace {

constexpr int kChaveInstrucoes = 0;
constexpr int kChaveParciais = 99;
const char* const kSemDireito = "Usuário sem permissão para esta operação.";

bool Enviada(db::Connection& conn, double seq) {
  return !conn.SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                           {Variant(seq)})
              .IsNullOrEmpty();
}

bool Recusa(const FuncaoMensagem& mensagem, const std::string& texto) {
  mensagem(texto, TtipoMensagem::alerta);
  return false;
}

// Marked instructions of titles that keep other instructions in the remittance go under
// key 99; the warning lists them. True when there is none.
bool VerificaInstrucoesRelacionadas(db::Connection& conn, double seq,
                                    const FuncaoMensagem& mensagem) {
  LimpaClausulaIn(conn, kChaveParciais);
  auto st = conn.Prepare(
      "SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.CODIGO_INSTRUCAO_COBRANCA, T.NUMERO_TITULO "
      "FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
      "WHERE I.SEQUENCIAL_REMESSA = :S "
      "AND I.SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
      "0) "
      "AND (SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I2 WHERE I2.SEQUENCIAL_REMESSA = :S "
      "AND I2.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER) <> "
      "(SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I3 WHERE I3.SEQUENCIAL_REMESSA = :S "
      "AND I3.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
      "AND I3.SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
      "0)) "
      "ORDER BY I.SEQUENCIAL_INSTRUCAO_RECEBER");
  st->SetParam("S", Variant(seq));
  st->Execute();
  std::vector<Variant> parciais;
  std::string linhas;
  while (st->Next()) {
    parciais.push_back(st->Value(0));
    linhas += "\nCódigo Instrução " + st->AsString(1) + " do Título " + st->AsString(2);
  }
  st->Close();
  for (const Variant& v : parciais) InsereClausulaIn(conn, kChaveParciais, v);
  if (parciais.empty()) return true;
  mensagem(
      "Não é permitido excluir a instrução pois existem outras relacionadas nesta remessa. "
      "Por favor verifique!" +
          linhas,
      TtipoMensagem::alerta);
  return false;
}

}  // namespace

double ProximoNumeroRemessa(db::Connection& conn, double empresa, double conta, TDateTime data) {
  return conn
      .SelectValue(
          "SELECT /*PRG# 7571*/ NVL(MAX(R.NUMERO_REMESSA), 0) + 1 FROM KAPRO_FIN.REMESSA R "
          "INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
          "ON C.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
          "WHERE R.CODIGO_EMPRESA = :EMPRESA AND R.SEQUENCIAL_CONTA_CORRENTE = :CONTA "
          "AND (NVL(C.NUMERACAO_REMESSA_ANUAL, 0) <> 1 "
          "OR TO_CHAR(R.DATA, 'YYYY') = TO_CHAR(:DATA, 'YYYY'))",
          {Variant(empresa), Variant(conta), Variant(data)})
      .AsFloat();
}

bool IncluiInstrucoesRemessa(db::Connection& conn, double sequencialRemessa,
                             db::Statement& inclusao, const FuncaoMensagem& mensagem) {
  Variant envio;
  {
    db::Transaction escrita(conn);
    envio = conn.SelectValue(
        "SELECT NVL(TO_CHAR(DATA_ENVIO, 'DD/MM/YYYY'), '-') FROM KAPRO_FIN.REMESSA "
        "WHERE SEQUENCIAL_REMESSA = :S",
        {Variant(sequencialRemessa)});
    if (!envio.IsNull() && envio.AsString() == "-") {
      inclusao.Execute();
      if (inclusao.RowsAffected() > 0) {
        escrita.Commit();
        return true;
      }
    }
  }  // nothing was written
  if (envio.IsNull())
    return Recusa(mensagem, "Remessa " + FormatFloat("0", sequencialRemessa) + " não encontrada.");
  if (envio.AsString() != "-")
    return Recusa(mensagem, "Esta remessa já foi gerada em " + envio.AsString() +
                                ". As instruções não foram incluídas.");
  return Recusa(mensagem, kNenhumaInstrucaoIncluida);
}

bool PossuiDireito(db::Connection& conn, Direito direito) {
  const char* sql =
      direito == Direito::Inserir   ? "SELECT NVL(kapro.pkg_kapro.get_NO_INSERT, 0) FROM DUAL"
      : direito == Direito::Alterar ? "SELECT NVL(kapro.pkg_kapro.get_NO_UPDATE, 0) FROM DUAL"
                                    : "SELECT NVL(kapro.pkg_kapro.get_NO_DELETE, 0) FROM DUAL";
  return conn.SelectValue(sql).AsInteger() != 1;
}

bool PermiteDesfazerRemessa(db::Connection& conn) {
  try {
    return conn.SelectValue(
                   "SELECT PERMITE_DESFAZER_REMESSA_BANC FROM KAPRO_RH.FUNCIONARIO "
                   "WHERE USERNAME = USER")
               .AsInteger() == 1;
  } catch (const std::exception&) {
    return false;
  }
}

bool RemoveInstrucoesMarcadas(db::Connection& conn, double sequencialRemessa,
                              const std::vector<double>& instrucoes,
                              const FuncaoMensagem& mensagem) {
  if (!PossuiDireito(conn, Direito::Excluir)) return Recusa(mensagem, kSemDireito);
  if (!mensagem("Deseja remover o(s) registro(s) selecionado(s) ?", TtipoMensagem::confirmacao)) {
    return false;
  }
  if (Enviada(conn, sequencialRemessa) && !instrucoes.empty()) {
    return Recusa(mensagem, "Não é permitida a exclusão da instrução " +
                                FormatFloat("0", instrucoes.front()) +
                                " pois já foi gerado o arquivo!");
  }
  LimpaClausulaIn(conn, kChaveInstrucoes);
  for (double i : instrucoes) InsereClausulaIn(conn, kChaveInstrucoes, Variant(i));
  if (!VerificaInstrucoesRelacionadas(conn, sequencialRemessa, mensagem)) {
    conn.ExecSQL(
        "DELETE FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO IN "
        "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99)");
  }
  LimpaClausulaIn(conn, kChaveParciais);
  conn.ExecSQL("BEGIN KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA; END;");
  return true;
}

bool RemoveTodasInstrucoes(db::Connection& conn, double sequencialRemessa,
                           const FuncaoMensagem& mensagem) {
  if (!PossuiDireito(conn, Direito::Excluir)) return Recusa(mensagem, kSemDireito);
  if (Enviada(conn, sequencialRemessa)) {
    return Recusa(mensagem,
                  "Não é permitida a exclusão das instruções pois já foi gerado o "
                  "arquivo!");
  }
  if (!mensagem("Deseja remover todos os títulos dessa remessa ?", TtipoMensagem::confirmacao)) {
    return false;
  }
  conn.ExecSQL(
      "BEGIN KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA(:sequencial_remessa); END;",
      {Variant(sequencialRemessa)});
  return true;
}

bool DesfazRemessa(db::Connection& conn, double sequencialRemessa, const FuncaoMensagem& mensagem) {
  if (!PermiteDesfazerRemessa(conn) || !PossuiDireito(conn, Direito::Alterar)) {
    return Recusa(mensagem, kSemDireito);
  }
  if (!mensagem("Deseja desfazer essa remessa ?", TtipoMensagem::confirmacao)) return false;
  conn.ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = :S",
               {Variant(sequencialRemessa)});
  return true;
}

void AtualizaTipoRemessaTitulos(db::Connection& conn, double sequencialRemessa) {
  auto st = conn.Prepare(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET TIPO_REMESSA = (SELECT CC.TIPO_REMESSA "
      "FROM KAPRO_FIN.REMESSA R INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE R.SEQUENCIAL_REMESSA = :S) "
      "WHERE NVL(SITUACAO_APROVACAO, 'A') = 'A' AND SEQUENCIAL_TITULO_RECEBER IN "
      "(SELECT I.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO I "
      "WHERE I.SEQUENCIAL_REMESSA = :S)");
  st->SetParam("S", Variant(sequencialRemessa));
  st->Execute();
}

}  // namespace kapro
