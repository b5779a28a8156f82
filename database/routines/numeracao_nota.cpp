// The one counter of outgoing invoice numbers: a row of KAPRO_MAT.NUMERACAO_NFE per company,
// number type and series, advanced inside the caller's transaction. Billing, the
// invoice generation of a load list, the billed-invoice print run and the standalone invoices
// all draw from it (docs/routines.md).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// A series is one number space whatever species its invoices carry (the tax authority counts
// by series and model; the number type stands for the model).
const char* const kChave = " WHERE CODIGO_EMPRESA = :EMPRESA AND TIPO = :TIPO AND SERIE = :SERIE";

std::vector<Variant> Chave(const SerieNota& serie) {
  return {serie.Empresa, Variant(serie.Tipo), Variant(serie.Serie)};
}

// The greatest number the company's series already carries, on its invoices and on their
// NF-e.
double MaiorNumeroGuardado(db::Connection& conn, const SerieNota& serie) {
  const std::vector<Variant> args{serie.Empresa, Variant(serie.Serie)};
  const double saida = Numero(conn.SelectValue(
      "SELECT NVL(MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA))), 0) FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE CODIGO_EMPRESA = :EMPRESA AND SERIE = :SERIE AND KAPRO.SO_NUMERO(NOTA_SAIDA) IS "
      "NOT NULL",
      args));
  const double nfe = Numero(
      conn.SelectValue("SELECT NVL(MAX(NUMERO_DOCUMENTO), 0) FROM KAPRO_NFE.NOTA_FISCAL "
                       "WHERE CODIGO_EMPRESA = :EMPRESA AND SERIE = :SERIE AND ORIGEM = 'NS'",
                       args));
  // The company's own inbound NF-e (origin "D") are numbered in the same series.
  const double entrada = Numero(conn.SelectValue(
      "SELECT NVL(MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_ENTRADA))), 0) FROM KAPRO_MAT.NOTA_ENTRADA "
      "WHERE CODIGO_EMPRESA = :EMPRESA AND SERIE = :SERIE AND ORIGEM = 'D' AND "
      "KAPRO.SO_NUMERO(NOTA_ENTRADA) IS NOT NULL",
      args));
  return std::max({saida, nfe, entrada});
}

const char* const kAvanca =
    "UPDATE KAPRO_MAT.NUMERACAO_NFE SET ULTIMO_NUMERO = ULTIMO_NUMERO + :QUANTOS";

std::vector<Variant> Avanco(const SerieNota& serie, long long quantos) {
  std::vector<Variant> args = Chave(serie);
  args.insert(args.begin(), Variant(quantos));
  return args;
}

const std::string kUltimo =
    std::string("SELECT ULTIMO_NUMERO FROM KAPRO_MAT.NUMERACAO_NFE") + kChave;

Variant UltimoNumero(db::Connection& conn, const SerieNota& serie) {
  return conn.SelectValue(kUltimo, Chave(serie));
}

// The advance that gives back the number it left, in the one statement: a desk whose advance
// found no row reads nothing, even when another desk's new row is there by its next statement.
const std::string kAvancaLendo = std::string(kAvanca) + kChave + " RETURNING ULTIMO_NUMERO";

Variant Avancado(db::Connection& conn, const SerieNota& serie, long long quantos, db::Lote* junto) {
  if (!junto) return conn.SelectValue(kAvancaLendo, Avanco(serie, quantos));
  db::Statement& q = junto->Adiciona(kAvancaLendo, Avanco(serie, quantos));
  junto->Envia();
  return q.Next() ? q.Value(0) : Variant::Null();
}

}  // namespace

SerieNota SerieDaNota(db::Connection& conn, const Variant& empresa, const std::string& tipo,
                      const std::string& serie, const std::string& especie) {
  std::string lidaSerie = serie, lidaEspecie = especie;
  if (serie.empty() || especie.empty()) {
    auto q = conn.Prepare(
        "SELECT SERIE, ESPECIE, SERIE_NFSE, ESPECIE_NFSE FROM KAPRO_VEN.PARAMETROS "
        "WHERE CODIGO_EMPRESA = :EMPRESA");
    q->SetParam("EMPRESA", empresa);
    q->Execute();
    if (q->Next()) {
      const bool nfse = tipo == "NFS";
      if (lidaSerie.empty()) lidaSerie = Texto(q->Value(nfse ? 2 : 0));
      if (lidaEspecie.empty()) lidaEspecie = Texto(q->Value(nfse ? 3 : 1));
    }
  }
  return SerieDosParametros(empresa, tipo, lidaSerie, lidaEspecie);
}

SerieNota SerieDosParametros(const Variant& empresa, const std::string& tipo,
                             const std::string& serie, const std::string& especie) {
  SerieNota s{empresa, tipo, serie, especie};
  // Billing's rule: an NF-e series the parameters leave empty is "1".
  if (s.Serie.empty() && tipo != "NFS") s.Serie = "1";
  if (s.Serie.empty())
    db::RaiseApplicationError(
        -20001, "Série não informada para a numeração da empresa " + Texto(empresa) + ".");
  if (s.Especie.empty()) s.Especie = tipo == "NFS" ? "NFS" : "NFe";
  return s;
}

// The counter row is advanced first, so two desks queue on it (the server's row lock, the
// embedded database's write lock) and each reads back its own numbers. A counter whose advance
// gives back nothing has no row: it starts past every number the series already carries; two
// desks creating it at once find the other's row.
long long ProximosNumerosNota(db::Connection& conn, const SerieNota& serie, long long quantos,
                              db::Lote* junto) {
  Variant ultimo = Avancado(conn, serie, quantos, junto);
  if (ultimo.IsNullOrEmpty()) {
    const double maior = MaiorNumeroGuardado(conn, serie);
    try {
      conn.ExecSQL(
          "INSERT INTO KAPRO_MAT.NUMERACAO_NFE (CODIGO_EMPRESA, TIPO, SERIE, ESPECIE, "
          "ULTIMO_NUMERO) VALUES (:EMPRESA, :TIPO, :SERIE, :ESPECIE, :NUMERO)",
          {serie.Empresa, Variant(serie.Tipo), Variant(serie.Serie), Variant(serie.Especie),
           Variant(maior + static_cast<double>(quantos))});
    } catch (const EDatabaseError& e) {
      if (db::UniqueKey(e) != "KAPRO_MAT.UX_NUMERACAO_NFE" ||
          conn.ExecSQL(std::string(kAvanca) + kChave, Avanco(serie, quantos)) == 0)
        throw;
    }
    ultimo = UltimoNumero(conn, serie);
  }
  return ultimo.AsInteger() - quantos + 1;
}

long long ProximoNumeroNota(db::Connection& conn, const SerieNota& serie) {
  return ProximosNumerosNota(conn, serie, 1);
}

long long NumeroNotaSugerido(db::Connection& conn, const SerieNota& serie) {
  const Variant ultimo = UltimoNumero(conn, serie);
  if (!ultimo.IsNullOrEmpty()) return ultimo.AsInteger() + 1;
  return static_cast<long long>(MaiorNumeroGuardado(conn, serie)) + 1;
}

// The counter steps back only over numbers at its top that the undone invoices held, so a
// number given since (a manual invoice's, still unsaved) is never given again.
void DevolveNumerosNota(db::Connection& conn, const SerieNota& serie,
                        const std::vector<long long>& numeros) {
  const std::set<long long> desfeitos(numeros.begin(), numeros.end());
  const Variant atual = UltimoNumero(conn, serie);
  if (atual.IsNullOrEmpty()) return;
  long long ultimo = atual.AsInteger();
  while (desfeitos.count(ultimo)) --ultimo;
  if (ultimo == atual.AsInteger()) return;
  std::vector<Variant> args = Chave(serie);
  args.insert(args.begin(), Variant(static_cast<long long>(ultimo)));
  conn.ExecSQL(std::string("UPDATE KAPRO_MAT.NUMERACAO_NFE SET ULTIMO_NUMERO = :ULTIMO") + kChave,
               args);
}

namespace {

// GERAR_NUMERO_NFE(empresa, tipo [, serie, especie]): the next number of the counter of the
// number type, series and species (the company's sales parameters' when none is given:
// SERIE_NFSE and ESPECIE_NFSE for type 'NFS').
Variant GerarNumeroNfe(db::RoutineCall& call) {
  const std::string tipo = Texto(call.Arg(1));
  if (call.Arg(0).IsNullOrEmpty() || (tipo != "NS" && tipo != "NSP" && tipo != "NFS"))
    db::RaiseApplicationError(-20001, "Tipo de numeração de NF-e inválido: " + tipo + ".");
  const SerieNota serie =
      SerieDaNota(call.Conn, call.Arg(0), tipo, Texto(call.Arg(2)), Texto(call.Arg(3)));
  return Variant(static_cast<double>(ProximoNumeroNota(call.Conn, serie)));
}

// PROXIMO_NUMERO_NFE(empresa, tipo [, serie, especie]): the number the next draw would give,
// drawing none (a suggestion shown before a save).
Variant ProximoNumeroNfe(db::RoutineCall& call) {
  const std::string tipo = Texto(call.Arg(1));
  const SerieNota serie =
      SerieDaNota(call.Conn, call.Arg(0), tipo, Texto(call.Arg(2)), Texto(call.Arg(3)));
  return Variant(static_cast<double>(NumeroNotaSugerido(call.Conn, serie)));
}

}  // namespace

void RegisterNumeracaoNota(db::Connection& conn) {
  db::RoutineSpec numero = Funcao(2, GerarNumeroNfe, db::FieldType::Float);
  numero.MaxArgs = 4;
  numero.Writes = true;
  conn.RegisterRoutine("KAPRO_MAT.GERAR_NUMERO_NFE", std::move(numero));
  db::RoutineSpec sugerido = SoLeitura(Funcao(2, ProximoNumeroNfe, db::FieldType::Float));
  sugerido.MaxArgs = 4;
  conn.RegisterRoutine("KAPRO_MAT.PROXIMO_NUMERO_NFE", std::move(sugerido));
}

}  // namespace kapro::database::routines
