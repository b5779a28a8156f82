/*
 * Reads, looks up and validates the tax lines of an inbound invoice that fall outside the main
 * taxes. CodigoPaisEmpresa supplies the country code that the line listing and ChecaOutroImposto
 * filter by. While a line is being filled in, LeTipoOutroImposto and BuscaRetencao return their
 * refusal as text in `Recusa`. ChecaOutroImposto runs before storing, queries the type again,
 * reuses BuscaRetencao and turns a refusal into an exception. Both type queries share the category
 * condition kCategoriaPermitida, so each must bind :CATEGORIA and name the type table TI.
 */
#include "inbound/outros_impostos_nota_entrada.h"

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fiscal/calculo_fiscal.h"

namespace kapro::entrada {

// The three alternatives at the end decide by country and freight. With country 55 and no freight,
// type 11 fails the first two and the third, so it is left out; with :FRETE 1 the third lets it
// in, while 1 to 4 stay out. The joins to type and retention are LEFT, so a line without a
// retention code is still listed.
const char* const kSqlOutraTributacao =
    "SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_NOTA_ENTRADA, T.CODIGO_TIPO_IMPOSTO, "
    "T.CODIGO_TIPO_TRIBUTACAO, T.CODIGO_NATUREZA_OPERACAO, T.BASE_CALCULO, T.ALIQUOTA, "
    "T.IMPOSTO_CREDITADO, T.ORIGEM, T.DESTACADO, T.ID_TIPO_RETENCAO_IRRF, "
    "T.LIBERADO_IMPOSTO_CREDITADO, R.CODIGO_RETENCAO, R.DESCRICAO DESCRICAO_CODIGO_RETENCAO, "
    "TI.DESCRICAO NOME_IMPOSTO, TI.RETENCAO_FONTE, TI.BASE_CALCULO_CUMULATIVA, "
    "TI.TIPO_ALIQUOTA_IMP_RETENCAO FROM KAPRO_MAT.TRIBUTACAO_ENTRADA T LEFT JOIN "
    "KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO LEFT JOIN "
    "KAPRO_FIS.TIPO_RETENCAO_IRRF R ON R.ID_TIPO_RETENCAO_IRRF = T.ID_TIPO_RETENCAO_IRRF WHERE "
    "T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND T.CODIGO_TIPO_TRIBUTACAO = 1 AND "
    "((:CODIGO_PAIS = '55' AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 11)) OR :CODIGO_PAIS "
    "<> '55' OR (:FRETE = 1 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4))) ORDER BY "
    "T.SEQUENCIAL_TRIBUTACAO_ENTRADA";

namespace {

// A field the dataset lacks counts as 0, the same as a Null one, so a header without EH_FRETE is
// treated as no freight.
double Num(const data::DataSet& q, const char* campo) {
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// The type allowed on the category: every category, or one it names.
const char* const kCategoriaPermitida =
    "(NVL(TI.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1 FROM "
    "KAPRO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C WHERE C.CODIGO_TIPO_IMPOSTO = "
    "TI.CODIGO_TIPO_IMPOSTO AND C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA))";

}  // namespace

std::string CodigoPaisEmpresa(db::Connection& conn, const Variant& empresa) {
  const Variant v = conn.SelectValue(
      "SELECT P.CODIGO_PAIS FROM KAPRO_FIS.PAIS P JOIN KAPRO_FIS.EMPRESA E ON E.ID_PAIS = "
      "P.ID_PAIS WHERE E.CODIGO_EMPRESA = :E",
      {ValorChave(empresa)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

TipoOutroImposto LeTipoOutroImposto(db::Connection& conn, const Variant& tipo,
                                    const Variant& categoria, bool frete) {
  // The category condition sits in the SELECT list as a CASE and not in the WHERE. A type barred
  // for the category therefore still returns its row, and the caller gets its name together with
  // the refusal.
  auto st = conn.Prepare(
      std::string("SELECT TI.DESCRICAO, NVL(TI.RETENCAO_FONTE, 0), NVL(TI.INCLUIR_DIRF, 0), "
                  "TI.TIPO_ALIQUOTA_IMP_RETENCAO, NVL(TI.ALIQUOTA_FIXA_IMP_RETENCAO, 0), CASE "
                  "WHEN ") +
      kCategoriaPermitida +
      " THEN 1 ELSE 0 END FROM KAPRO_FIS.TIPO_IMPOSTO TI WHERE TI.CODIGO_TIPO_IMPOSTO = :TIPO "
      "AND TI.CODIGO_TIPO_IMPOSTO NOT IN " +
      (frete ? "(1, 2)" : "(1, 2, 3, 4, 8, 11)"));
  st->SetParam("CATEGORIA", ValorChave(categoria));
  st->SetParam("TIPO", ValorChave(tipo));
  st->Execute();
  TipoOutroImposto t;
  // Without a row the defaults stand: Existe is false and Recusa stays empty, so a caller has to
  // test Existe as well as Recusa.
  if (st->Next()) {
    t.Existe = true;
    t.Descricao = st->AsString(0);
    t.RetencaoFonte = st->AsFloat(1) == 1;
    t.IncluirDirf = st->AsFloat(2) == 1;
    t.AliquotaFixa = st->AsString(3) == "F";
    t.Aliquota = st->AsFloat(4);
    // Column 5 is the CASE above, 1 for permitted and 0 for barred. The indexes follow the order
    // of the SELECT list, so a new column belongs at its end.
    if (st->AsFloat(5) == 0)
      t.Recusa =
          "Atenção! Este tipo de imposto não é permitido para esta operação de entrada! "
          "Verifique o cadastro de Tipo Imposto!";
  }
  st->Close();
  return t;
}

RetencaoOutroImposto BuscaRetencao(db::Connection& conn, const Variant& codigo,
                                   const Variant& tipo) {
  RetencaoOutroImposto r;
  // An empty, zero or negative code is refused without a query. A positive code that finds no row
  // gets the other message below.
  if (codigo.IsNullOrEmpty() || codigo.AsFloat() <= 0) {
    r.Recusa = "Atenção! Código Retenção não localizado. Por favor verifique.";
    return r;
  }
  // The inner join to the permitted pairs means a code that exists but is not linked to this type
  // finds no row, exactly like an unknown code.
  auto st = conn.Prepare(
      "SELECT TRI.ID_TIPO_RETENCAO_IRRF, TRI.DESCRICAO FROM KAPRO_FIS.TIPO_RETENCAO_IRRF TRI "
      "JOIN KAPRO_FIS.TIPO_IMPOSTO_RET_PERMITIDO P ON P.ID_TIPO_RETENCAO_IRRF = "
      "TRI.ID_TIPO_RETENCAO_IRRF WHERE TRI.CODIGO_RETENCAO = :C AND P.CODIGO_TIPO_IMPOSTO = :T");
  st->SetParam("C", ValorChave(codigo));
  st->SetParam("T", ValorChave(tipo));
  st->Execute();
  if (st->Next()) {
    r.Id = st->Value(0);
    r.Descricao = st->AsString(1);
  } else {
    r.Recusa =
        "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro "
        "de Tipo Imposto!";
  }
  st->Close();
  return r;
}

void ChecaOutroImposto(db::Connection& conn, data::DataSet& linha, const data::DataSet& nota,
                       const std::string& codigoPais, std::string* controle) {
  // The control name is written before the throw, because nothing after it runs. `controle` may be
  // null when the caller has no control to focus.
  auto recusa = [&](const std::string& mensagem, TipoRecusa tipo, const char* campo) {
    if (controle != nullptr) *controle = campo;
    throw ERecusaNota(mensagem, tipo);
  };
  const Variant tipo = linha.FieldByName("CODIGO_TIPO_IMPOSTO").Value();
  const bool frete = Num(nota, "EH_FRETE") != 0;
  std::string excluidos;
  // Types are excluded by number for country 55 alone; for other countries `excluidos` stays empty
  // and the clause is not appended. Type 11 is accepted on a freight invoice and refused on any
  // other.
  if (codigoPais == "55") excluidos = frete ? "(1, 2, 3, 4, 8)" : "(1, 2, 3, 4, 8, 11)";
  auto st = conn.Prepare(
      std::string("SELECT NVL(TI.RETENCAO_FONTE, 0), NVL(TI.INCLUIR_DIRF, 0), "
                  "NVL(TI.BASE_CALCULO_CUMULATIVA, 0) FROM KAPRO_FIS.PAIS P JOIN "
                  "KAPRO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.ID_PAIS = P.ID_PAIS JOIN "
                  "KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = PT.CODIGO_TIPO_IMPOSTO "
                  "WHERE P.CODIGO_PAIS = :PAIS AND TI.ENTRADA = 1 AND TI.CODIGO_TIPO_IMPOSTO = "
                  ":TIPO AND ") +
      kCategoriaPermitida +
      (excluidos.empty() ? "" : " AND TI.CODIGO_TIPO_IMPOSTO NOT IN " + excluidos));
  st->SetParam("PAIS", Variant(codigoPais));
  st->SetParam("TIPO", ValorChave(tipo));
  st->SetParam("CATEGORIA", ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value()));
  st->Execute();
  // The flags are read while the row is current and the statement is closed before the first
  // refusal can throw. `valido &&` keeps the columns from being read when no row came back.
  const bool valido = st->Next();
  const bool retido = valido && st->AsFloat(0) == 1;
  const bool dirf = valido && st->AsFloat(1) == 1;
  const bool cumulativa = valido && st->AsFloat(2) == 1;
  st->Close();
  if (!valido) recusa("Tipo imposto inválido !", TipoRecusa::Erro, "DBEdit4");
  // This write happens before the later checks, so it remains in `linha` even if one of them then
  // refuses the line.
  if (retido) linha.FieldByName("DESTACADO").SetAsFloat(0);
  const Variant codigo = linha.FieldByName("CODIGO_RETENCAO").Value();
  // This has to come before the branch below, which accepts an empty code and would let a type
  // that requires one pass without it.
  if (dirf && codigo.IsNullOrEmpty())
    recusa("Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.",
           TipoRecusa::Advertencia, "DBEdit5");
  if (codigo.IsNullOrEmpty()) {
    // Clearing the key with the code keeps a retention chosen earlier from staying on the line
    // after its code was erased.
    linha.FieldByName("ID_TIPO_RETENCAO_IRRF").SetValue(Variant::Null());
  } else {
    const RetencaoOutroImposto r = BuscaRetencao(conn, codigo, tipo);
    if (!r.Recusa.empty()) recusa(r.Recusa, TipoRecusa::Advertencia, "DBEdit5");
    linha.FieldByName("ID_TIPO_RETENCAO_IRRF").SetValue(r.Id);
  }
  // Both amounts go through the same rounding before they are compared, so a difference that the
  // rounding removes does not refuse the line. A base equal to the total passes; a base of 1000 on
  // a total of 900 is refused unless the type is cumulative.
  const double base = fiscal::ArredondaFiscal(Num(linha, "BASE_CALCULO"));
  const double total = fiscal::ArredondaFiscal(Num(nota, "VALOR_TOTAL"));
  if (!cumulativa && base > total)
    recusa("ATENÇÃO: a base de cálculo informada (" + FormatFloat("#.00########", base) +
               ") está maior que o total da nota (" + FormatFloat("#.00########", total) + ")",
           TipoRecusa::Advertencia, "DBEdit1");
}

std::string Observacao_Imposto(db::Connection& conn, double natureza, double tipoImposto,
                               double tipoTributacao, const Variant& empresa) {
  const Variant codigo = ValorChave(empresa);
  // A row without company takes :E1 and so equals :E2, as both carry the same code. The lowest
  // sequence wins, not the closest match: if row 5 has no company and row 9 names this one, the
  // remark of row 5 is returned.
  return conn
      .SelectValue(
          "SELECT OBSERVACAO FROM KAPRO_MAT.OBSERVACAO_IMPOSTO WHERE SEQUENCIAL_NATUREZA_OPERACAO "
          "= :N AND CODIGO_TIPO_IMPOSTO = :I AND CODIGO_TIPO_TRIBUTACAO = :T AND "
          "NVL(CODIGO_EMPRESA, :E1) = :E2 ORDER BY SEQUENCIAL_OBSERVACAO_IMPOSTO",
          {Variant(natureza), Variant(tipoImposto), Variant(tipoTributacao), codigo, codigo})
      .AsString();
}

}  // namespace kapro::entrada
