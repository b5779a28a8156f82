/*
 * Checks an inbound item's tax situations, CFOP and PIS/COFINS credit codes against the database
 * catalogues. The checks report a refusal as text for the user, empty when the code is accepted,
 * and leave it to the caller to stop. The ICMS and PIS/COFINS checks also write to the item,
 * zeroing rates and values its situation does not carry, and the PIS/COFINS one can abort.
 * LeSituacao reads the situation for all three taxes, while CreditoDoCfop and SqlCreditosDoCfop
 * serve both credit catalogues through a table of names.
 */
#include "inbound/situacao_tributaria_item.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::entrada {
namespace {

// A field's number; Null (never above 0) as 0.
double Num(const data::DataSet& q, const char* campo) {
  // A field the data set lacks also reads as 0, so the above-zero checks refuse it just as they
  // refuse an empty one.
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// Writes 0, not Null, and skips a name the data set lacks.
void Zera(data::DataSet& item, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = item.FindField(c)) f->SetAsFloat(0);
}

// A code's row: its operation, its kind of taxation and its zero-rate flag (for ICMS, its
// deferral flag).
struct Situacao {
  // Tells an unregistered code from a registered one whose columns are all empty, since both leave
  // the numbers at 0.
  bool Existe = false;
  std::string Operacao;
  double Tipo = 0, Marca = 0;
};

// The columns are read by position, so each statement must select operation, kind and flag in that
// order and name its parameter C. The ICMS statement fills the first place with a constant and its
// caller does not read Operacao.
Situacao LeSituacao(db::Connection& conn, const std::string& sql, const Variant& cst) {
  Situacao s;
  auto st = conn.Prepare(sql);
  // Bound as text because the codes carry leading zeros, as in 090.
  st->SetParam("C", Variant(cst.AsString()));
  st->Execute();
  if (st->Next()) {
    s.Existe = true;
    s.Operacao = st->AsString(0);
    // A Null kind becomes 0, which counts as not taxed for ICMS and IPI but leads to the abort in
    // the PIS/COFINS check unless the zero-rate flag is 1.
    s.Tipo = st->IsNull(1) ? 0 : st->AsFloat(1);
    s.Marca = st->IsNull(2) ? 0 : st->AsFloat(2);
  }
  st->Close();
  return s;
}

// A credit catalogue and the table of the codes each CFOP allows from it.
struct CatalogoCredito {
  // These names are joined into the SQL as they stand, because table and column names cannot be
  // bound as parameters.
  const char *Catalogo, *CodigoCatalogo, *Permitidos, *CodigoPermitido, *Recusa;
};
// The code column has a different name in the two tables here, CODIGO_CREDITO and
// CODIGO_TIPO_CREDITO, which is why the struct keeps both.
const CatalogoCredito kTiposCredito{"TIPO_CREDITO_PIS_COFINS", "CODIGO_CREDITO",
                                    "TIPO_CREDITO_CFOP", "CODIGO_TIPO_CREDITO",
                                    "Tipo de Crédito não permitido para o CFOP "};
const CatalogoCredito kBasesCredito{"BASE_CREDITO_PIS_COFINS", "CODIGO_BASE_CREDITO",
                                    "BASE_CREDITO_CFOP", "CODIGO_BASE_CREDITO",
                                    "Base de Crédito não permitido para o CFOP "};

// The credit code's row among those the CFOP allows.
CreditoPermitido CreditoDoCfop(db::Connection& conn, const CatalogoCredito& c, const Variant& cfop,
                               const Variant& codigo) {
  const std::string chave = std::string("T.") + c.CodigoCatalogo;
  // The join keeps only catalogue codes listed for the CFOP. TO_NUMBER compares by value, so a
  // code stored as 01 matches a given 1.
  auto st =
      conn.Prepare("SELECT /*PRG #1757*/ " + chave + " \"Código\", T.DESCRICAO \"Descrição\" " +
                   "FROM KAPRO_FIS." + c.Catalogo + " T JOIN KAPRO_FIS." + c.Permitidos +
                   " C ON C." + c.CodigoPermitido + " = " + chave +
                   " WHERE C.CODIGO_NATUREZA_OPERACAO = :CFOP AND TO_NUMBER(" + chave +
                   ") = :CODIGO ORDER BY " + chave);
  st->SetParam("CFOP", ValorChave(cfop));
  // An empty code is not skipped: it is looked up as 0 and refused unless the CFOP allows a code
  // 0.
  st->SetParam("CODIGO", Variant(codigo.IsNullOrEmpty() ? 0.0 : codigo.AsFloat()));
  st->Execute();
  CreditoPermitido r;
  // Just one of the two texts is filled. For CFOP 1102 the refusal ends in "CFOP 1102! "; an empty
  // CFOP is shown as 0.
  if (st->Next())
    r.Descricao = st->AsString(1);
  else
    r.Recusa = c.Recusa + FloatToStr(cfop.IsNullOrEmpty() ? 0.0 : cfop.AsFloat()) + "! ";
  st->Close();
  return r;
}

}  // namespace

std::string ValidaSituacaoTributariaICMS(db::Connection& conn, data::DataSet& item,
                                         const Variant& categoria, double notaTransferenciaIcms,
                                         double possuiRegimeEspecial) {
  // A category without a row gives an empty result, which is treated below as 0: no reimbursement,
  // so the rate and value checks apply.
  const Variant ressarcimento = conn.SelectValue(
      "SELECT NVL(RESSARCIMENTO_ST, 0) FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
      {Variant(ValorChave(categoria))});
  const std::string cst = item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString();
  const Situacao s =
      LeSituacao(conn,
                 "SELECT '', CODIGO_TIPO_TRIBUTACAO, NVL(DIFERIMENTO, 0) FROM "
                 "KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                 Variant(cst));
  if (!s.Existe) return "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!";
  const bool tributado = s.Tipo == 1;
  std::string recusa;
  // Applies to kind 1 only. The rate must be above zero even under deferral, but the value may
  // then be zero: rate 18 with value 0 passes when the deferral flag is 1 and is refused when it
  // is 0.
  if ((ressarcimento.IsNullOrEmpty() || ressarcimento.AsFloat() == 0) && tributado) {
    if (Num(item, "ICMS") <= 0)
      recusa = "A alíquota de ICMS deve ser maior que zero. Por favor verifique!";
    else if (Num(item, "VALOR_ICMS_NFE") <= 0 && s.Marca == 0)  // no deferral
      recusa = "O valor de ICMS deve ser maior que zero. Por favor verifique!";
  }
  // Runs only for an untaxed situation, where no refusal can have been set above, so a refused
  // item keeps its figures. Situation 090 keeps its rate and value too.
  if (!tributado && (notaTransferenciaIcms == 1 || possuiRegimeEspecial == 1) && cst != "090")
    Zera(item, {"ICMS", "VALOR_ICMS_NFE"});
  return recusa;
}

std::string ValidaSituacaoTributariaIPI(db::Connection& conn, const data::DataSet& item,
                                        bool valores) {
  const Situacao s =
      LeSituacao(conn,
                 "SELECT OPERACAO, CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) FROM "
                 "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :C",
                 item.FieldByName("SITUACAO_TRIBUTARIA_IPI").AsVariant());
  if (!s.Existe) return "Código Situação Tributária de IPI não cadastrado. Por Favor verifique!";
  if (s.Operacao != "E")
    return "Código Situação Tributária de IPI informado não é de operações de entrada. Por "
           "Favor verifique!";
  // With valores false only the code and its operation are checked. A taxed situation flagged as
  // zero rate is excused from both amounts.
  if (valores && s.Tipo == 1 && s.Marca == 0) {
    if (Num(item, "IPI") <= 0)
      return "A alíquota de IPI deve ser maior que zero. Por favor verifique!";
    if (Num(item, "VALOR_IPI_NFE") <= 0)
      return "O valor de IPI deve ser maior que zero. Por favor verifique!";
  }
  return {};
}

std::string ValidaSituacaoTributariaPISCOFINS(db::Connection& conn, data::DataSet& item,
                                              bool valores) {
  const Situacao s =
      LeSituacao(conn,
                 "SELECT OPERACAO, CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) FROM "
                 "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
                 item.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsVariant());
  if (!s.Existe)
    return "Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!";
  if (s.Operacao != "E")
    return "Código Situação Tributária de PIS/Cofins informado não é de operações de entrada. "
           "Por Favor verifique!";
  // Either tax at zero is enough for a refusal: PIS 1.65 with COFINS 0 is refused.
  if (valores && s.Tipo == 1 && s.Marca == 0) {
    if (Num(item, "ALIQUOTA_PERCENTUAL_PIS") <= 0 || Num(item, "ALIQUOTA_PERCENTUAL_COFINS") <= 0)
      return "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!";
    if (Num(item, "VALOR_PIS_NFE") <= 0 || Num(item, "VALOR_COFINS_NFE") <= 0)
      return "O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!";
  }
  // Clearing happens whatever valores says. It follows the refusals, so a refused item is left
  // unchanged, and it returns before the kind is tested, so a zero-rate situation passes with any
  // kind.
  if (s.Tipo == 2 || s.Marca == 1) {
    Zera(item, {"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS",
                "VALOR_COFINS_NFE"});
    return {};
  }
  // A kind other than 1, 2 or 3 stops the post without a word.
  if (s.Tipo != 1 && s.Tipo != 3) Abort();
  // Reached by kind 3, and by kind 1 once its amounts have passed or were not asked for; the item
  // is unchanged.
  return {};
}

std::string ValidaSituacaoPISCOFINSPessoaFisica(db::Connection& conn, const Variant& cst,
                                                const Variant& fornecedor) {
  // The permission is a subquery in the select list, so an unknown situation gives Null there
  // instead of losing the supplier's row.
  auto st = conn.Prepare(
      "SELECT E.TIPO_ENTIDADE, (SELECT NVL(S.PERMITE_PESSOA_FISICA, 0) FROM "
      "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S WHERE S.CODIGO_SITUACAO_PIS_COFINS = :C) FROM "
      "KAPRO_MAT.FORNECEDOR F JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE "
      "F.CODIGO_FORNECEDOR = :F");
  st->SetParam("C", Variant(cst.AsString()));
  st->SetParam("F", ValorChave(fornecedor));
  st->Execute();
  std::string recusa;
  // Only an entity of type F is restricted, and a Null permission counts as not permitted. A
  // supplier that is not found gives no row and so no refusal.
  if (st->Next() && st->AsString(0) == "F" && (st->IsNull(1) || st->AsFloat(1) == 0))
    recusa = "Situação Tributária " + cst.AsString() +
             " de Pis/Cofins não permitida para pessoa física!\r"
             "Verifique o parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de "
             "Situação Tributária de Pis/Cofins.";
  st->Close();
  return recusa;
}

std::string ValidaCFOPEntrada(db::Connection& conn, const Variant& cfop) {
  auto st = conn.Prepare(
      "SELECT CODIGO_NATUREZA_OPERACAO, OPERACAO FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
      "CODIGO_NATUREZA_OPERACAO = :C");
  st->SetParam("C", ValorChave(cfop));
  st->Execute();
  std::string recusa;
  // The missing row is tested first, as the operation can only be read from a row that exists.
  if (!st->Next())
    recusa = "É necessário informar um CFOP válido! Por favor verifique!";
  else if (st->AsString(1) != "E")
    recusa = "O CFOP informado não é de Entrada! Por favor, verifique! ";
  st->Close();
  return recusa;
}

CreditoPermitido ValidaTipoCreditoCFOP(db::Connection& conn, const Variant& cfop,
                                       const Variant& codigo) {
  return CreditoDoCfop(conn, kTiposCredito, cfop, codigo);
}

CreditoPermitido ValidaBaseCreditoCFOP(db::Connection& conn, const Variant& cfop,
                                       const Variant& codigo) {
  return CreditoDoCfop(conn, kBasesCredito, cfop, codigo);
}

namespace {

// Returns finished SQL text without parameters, so the CFOP is written into it; the format "0"
// gives whole digits, 1102 for 1102.0. The join is the one in CreditoDoCfop without the code test,
// so the search offers the codes that check accepts. Change both together.
std::string SqlCreditosDoCfop(const CatalogoCredito& c, double cfop) {
  const std::string chave = std::string("T.") + c.CodigoCatalogo;
  return "SELECT " + chave + " \"Código\", T.DESCRICAO \"Descrição\" FROM KAPRO_FIS." + c.Catalogo +
         " T JOIN KAPRO_FIS." + c.Permitidos + " C ON C." + c.CodigoPermitido + " = " + chave +
         " WHERE C.CODIGO_NATUREZA_OPERACAO = " + FormatFloat("0", cfop) + " ORDER BY " + chave;
}

}  // namespace

std::string SqlPesquisaTipoCreditoCFOP(double cfop) {
  return SqlCreditosDoCfop(kTiposCredito, cfop);
}

std::string SqlPesquisaBaseCreditoCFOP(double cfop) {
  return SqlCreditosDoCfop(kBasesCredito, cfop);
}

}  // namespace kapro::entrada
