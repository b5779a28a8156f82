// The access keys of the electronic documents as database functions: KAPRO_MAT.CHAVE_ACESSO_NFE
// (an invoice's NF-e), KAPRO_MAT.CHAVE_ACESSO_CTE and KAPRO_MAT.CHAVE_ACESSO_MDFE, and the state
// code KAPRO.CODIGO_UF_IBGE. A key is made from the document's row and its company: a key made
// again keeps the stored key's numeric code, so only what changed (the emission type of a
// contingency) changes it.
#include "core/chave_acesso.h"

#include <map>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The document's key from a row of the company's UF and CNPJ, the emission date, model, series,
// number, emission type and the stored key, from column `c`. Null when the parts make no key.
Variant ChaveDaLinha(const db::Statement& q, int c, int modeloPadrao) {
  std::vector<Variant> partes;
  for (int k = 0; k < 8; ++k) partes.push_back(q.Value(c + k));
  return ChaveDasPartes(partes, modeloPadrao);
}

// The document's key from `sql`, which selects, by :ID, ChaveDaLinha's columns. Null without a
// row.
Variant ChaveDoDocumento(db::Connection& conn, const std::string& sql, const Variant& id,
                         int modeloPadrao) {
  auto q = conn.Prepare(sql);
  q->SetParam("ID", id);
  q->Execute();
  if (!q->Next()) return Variant::Null();
  return ChaveDaLinha(*q, 0, modeloPadrao);
}

const char* const kColunasChaveNfe =
    "E.UF, E.CGC, N.DATA_EMISSAO, N.MODELO_NF, N.SERIE, N.NUMERO_DOCUMENTO, N.FORMA_EMISSAO, "
    "N.CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "N.CODIGO_EMPRESA WHERE N.ID_NOTA_FISCAL ";

// CHAVE_ACESSO_NFE(invoice, origin): the key of the NF-e of an outgoing invoice (origin "S") or
// of an inbound one ("E", "EG"); null when the invoice has no NF-e.
Variant ChaveAcessoNfe(db::RoutineCall& call) {
  const std::string origem = Texto(call.Arg(1));
  const std::string tabela = origem == "S" ? "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA"
                                           : "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA";
  const Variant id =
      call.Conn.SelectValue("SELECT ID_NOTA_FISCAL FROM " + tabela + " = :N", {call.Arg(0)});
  return id.IsNullOrEmpty() ? Variant::Null() : ChaveAcessoNotaFiscal(call.Conn, id);
}

}  // namespace

Variant ChaveDasPartes(const std::vector<Variant>& v, int modeloPadrao) {
  PartesChaveAcesso p;
  p.Uf = CodigoUfIbge(Texto(v[0]));
  p.Emitente = Texto(v[1]);
  p.Aamm = v[2].IsNullOrEmpty() ? std::string() : FormatDateTime("yymm", v[2].AsDateTime());
  const std::string modelo = Texto(v[3]);
  p.Modelo = modelo.empty() ? modeloPadrao : static_cast<int>(StrToFloatDef(modelo, 0));
  std::string serie;
  for (char d : Texto(v[4]))
    if (d >= '0' && d <= '9') serie += d;
  p.Serie = serie.empty() ? 0 : std::stoll(serie);
  p.Numero = v[5].IsNullOrEmpty() ? 0 : static_cast<int64_t>(v[5].AsFloat());
  p.TipoEmissao = v[6].IsNullOrEmpty() ? 1 : v[6].AsInteger();
  const std::string guardada = Texto(v[7]);
  p.Codigo = ChaveAcessoValida(guardada) ? std::stoll(guardada.substr(35, 8))
                                         : CodigoNumericoChave(p.Numero);
  // A company without state or CNPJ has no key: the note is then refused when it is built.
  try {
    return Variant(MontaChaveAcesso(p));
  } catch (const EConvertError&) {
    return Variant::Null();
  }
}

Variant ChaveAcessoNotaFiscal(db::Connection& conn, const Variant& idNotaFiscal) {
  return ChaveDoDocumento(conn, std::string("SELECT ") + kColunasChaveNfe + "= :ID", idNotaFiscal,
                          55);
}

std::string ChavesNotasFiscaisSql(size_t quantos) {
  return std::string("SELECT N.ID_NOTA_FISCAL, ") + kColunasChaveNfe + "IN " +
         ListaParametros("ID", quantos);
}

std::vector<Variant> ChavesLidas(db::Statement& q, const std::vector<Variant>& ids) {
  std::map<double, Variant> chaves;
  while (q.Next()) chaves[q.Value(0).AsFloat()] = ChaveDaLinha(q, 1, 55);
  q.Close();
  std::vector<Variant> lista;
  for (const Variant& id : ids) {
    const auto chave = chaves.find(id.AsFloat());
    lista.push_back(chave == chaves.end() ? Variant::Null() : chave->second);
  }
  return lista;
}

void RegisterChaveAcesso(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO.CODIGO_UF_IBGE", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
                         const int codigo = CodigoUfIbge(Texto(call.Arg(0)));
                         return codigo == 0 ? Variant::Null() : Variant(codigo);
                       })));
  conn.RegisterRoutine("KAPRO_MAT.CHAVE_ACESSO_NFE", SoLeitura(Funcao(2, ChaveAcessoNfe)));
  conn.RegisterRoutine(
      "KAPRO_MAT.CHAVE_ACESSO_CTE", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
        return ChaveDoDocumento(
            call.Conn,
            "SELECT E.UF, E.CGC, C.DATA_EMISSAO, '57', C.SERIE, C.NUMERO_DOCUMENTO, "
            "C.FORMA_EMISSAO, C.CHAVE_ACESSO FROM KAPRO_FIS.CTE C JOIN KAPRO_FIS.EMPRESA E ON "
            "E.CODIGO_EMPRESA = C.CODIGO_EMPRESA WHERE C.ID_CTE = :ID",
            call.Arg(0), 57);
      })));
  conn.RegisterRoutine(
      "KAPRO_MAT.CHAVE_ACESSO_MDFE", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
        return ChaveDoDocumento(
            call.Conn,
            "SELECT NVL(M.EMITENTE_UF, E.UF), NVL(M.EMITENTE_CNPJ, E.CGC), M.DATA_EMISSAO, "
            "M.MODELO_CODIGO_DOCUMENTO, M.SERIE, "
            "M.NUMERO_MDFE, M.FORMA_EMISSAO, M.CHAVE_ACESSO FROM KAPRO_FIS.MDFE M JOIN "
            "KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = M.CODIGO_EMPRESA WHERE M.ID_MDFE = :ID",
            call.Arg(0), 58);
      })));
}

}  // namespace kapro::database::routines
