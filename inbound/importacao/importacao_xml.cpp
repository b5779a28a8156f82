/*
 * Turns a received NF-e or CT-e document into an import record whose header, titles, items and
 * category settings are ready to be checked and saved. Nearly everything is kept in one
 * TImportacao: Carrega parses the XML and resolves the sender, then MapeiaItens builds the items
 * for the chosen category from the document and the database mappings or tax rules. MapeiaItens
 * relies on the sender, states and parsed document that Carrega leaves behind, so Carrega has to
 * run first. Titles are rebuilt from the document whenever advances change, and the list of open
 * advances is refreshed after them. The GeracaoAnterior flag switches many steps to a second set
 * of rules, so a change usually has to be checked in both modes.
 */
#include "inbound/importacao/importacao_xml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/comum_importacao.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/nota_semelhante.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/primeira_geracao.h"
#include "inbound/importacao/sql_importacao.h"
#include "inbound/item_entrada.h"
#include "inbound/regra_imposto_entrada.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/ui/dialogs.h"

namespace kapro::entrada::importacao {

using namespace sql;

namespace {

// A whole number is written without decimals, so 1102.0 becomes "1102", which the first-digit
// checks and the CFOP search can use. A value with a fraction keeps its own text, and an empty one
// gives an empty string, which CfopPermitido accepts.
std::string Cfop(const Variant& v) {
  if (v.IsNullOrEmpty()) return {};
  const double d = v.AsFloat();
  return d == std::floor(d) ? std::to_string(static_cast<long long>(d)) : v.AsString();
}

// A missing rule, as its step reports it.
class RegraAusente : public Exception {
  using Exception::Exception;
};

// A rule step: any failure, a missing rule's included, comes back with the tax it was for. The
// previous generation warns with the missing rule's text, so its report carries the abort that
// followed the warning.
template <typename Passo>
void PassoDaRegra(const char* imposto, bool anterior, Passo passo) {
  const std::string texto =
      std::string("Ocorreu um erro ao buscar as Regras de Impostos de ") + imposto + ": \r";
  try {
    passo();
  } catch (const RegraAusente& e) {
    // The missing rule's own text travels as the second argument here, apart from the report. In
    // the other two cases that argument is empty and the text is part of the report itself.
    if (anterior) throw FalhaRegraImposto(texto + EAbort().what(), e.what());
    throw FalhaRegraImposto(texto + e.what(), "");
  } catch (const std::exception& e) {
    throw FalhaRegraImposto(texto + e.what(), "");
  }
}

// The three entry-tax rules of one item, written into the item; a missing one stops the
// mapping with what it was looked up by. A return category looks up by the sender's
// enquadramento as a customer, any other by its enquadramento as a supplier.
void AplicaRegras(db::Connection& conn, const TImportacao& imp, TItemImportacao& it,
                  int classificacao) {
  const int cat = static_cast<int>(imp.Categoria);
  const Linha categoria = Primeira(conn,
                                   "SELECT DESCRICAO, NVL(DEVOLUCAO, 0) DEVOLUCAO FROM "
                                   "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                                   "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                                   {Variant(imp.Categoria)});
  // The two codes come from Carrega's query: 2 is Simples Nacional on both sides, while 1, final
  // consumer, can arise just on the customer side. A return from such a consumer therefore looks
  // up with 1, and any other category with 0.
  const int enquadramento =
      F(categoria, "DEVOLUCAO") == 1 ? imp.EnquadramentoCliente : imp.EnquadramentoFornecedor;
  // Builds the message for a rule that was not found, so the material's description is queried
  // just on that failure. The flag picks which search keys are listed: supplier and fiscal
  // classification for IPI, states, establishment nature and enquadramento for the other two
  // taxes.
  const auto falta = [&](const char* imposto, bool fornecedor) {
    const Variant material =
        conn.SelectValue("SELECT DESCRICAO FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M",
                         {Variant(it.ProdutoPara)});
    std::string texto =
        std::string("Não foi encontrado uma Regra de impostos de ") + imposto +
        " para entrada desse produto: \r Produto: " + FormatFloat("0", it.ProdutoPara) + " - " +
        (material.IsNullOrEmpty() ? "" : material.AsString()) +
        "\r Categoria: " + FormatFloat("0", imp.Categoria) + " - " + S(categoria, "DESCRICAO");
    const std::string data = FormatDateTime("dd/mm/yyyy", imp.DataEntrada);
    if (fornecedor)
      return texto + "\r Fornecedor: " + FormatFloat("0", imp.IdEntidade) + " - " +
             imp.NomeEmitente + "\r Data Entrada: " + data +
             "\rClassificação Fiscal: " + std::to_string(classificacao);
    texto += "\r UF Origem: " + imp.UF + "\r UF Destino: " + imp.UfDestinatario +
             "\r Natureza: " + std::to_string(imp.NaturezaEstabelecimento) +
             "\r Enquadramento: " + DescricaoEnquadramento(enquadramento);
    return std::string(imposto) == "ICMS" ? texto + "\r Data Entrada: " + data : texto;
  };
  // Throws from inside the step, so that PassoDaRegra can add which tax was being looked up.
  const auto exige = [&](const TRetornaRegra& regra, const char* imposto, bool fornecedor) {
    if (!RegraEncontrada(regra)) throw RegraAusente(falta(imposto, fornecedor));
  };
  const bool anterior = imp.GeracaoAnterior;
  // The taxes run in the order ICMS, IPI, PISCOFINS and the first failure ends the sequence.
  // Fields already written do no harm, because the exception leaves before MapeiaItens appends the
  // item.
  PassoDaRegra("ICMS", anterior, [&] {
    const TRetornaRegra icms = buscaRegraImpostoEntradaICMS(
        conn, cat, imp.UF, imp.UfDestinatario, imp.NaturezaEstabelecimento, enquadramento,
        classificacao, imp.DataEntrada);
    exige(icms, "ICMS", false);
    it.IdRegraIcms = icms[kIcmsId].AsFloat();
    it.CfopPara = Cfop(icms[kIcmsCfop]);
    it.IcmsPara = icms[kIcmsCst].IsNullOrEmpty() ? "" : icms[kIcmsCst].AsString();
    // An empty rate in the rule is written as 0 instead of being skipped, so it also replaces a
    // rate that ItemCTe took from the freight parameter before this call.
    it.AliquotaIcms = icms[kIcmsAliquota].IsNullOrEmpty() ? 0 : icms[kIcmsAliquota].AsFloat();
    // The previous generation takes no withheld-ST format, nor a CT-e's reduction.
    if (!anterior || !imp.Documento.CTe)
      it.ReducaoIcms = icms[kIcmsReducao].IsNullOrEmpty() ? 0 : icms[kIcmsReducao].AsFloat();
    if (!anterior)
      it.FormatoIcmsStRetido =
          icms[kIcmsFormatoStRetido].IsNullOrEmpty() ? 0 : icms[kIcmsFormatoStRetido].AsFloat();
  });
  PassoDaRegra("IPI", anterior, [&] {
    // IPI is looked up by classification and sender, without states or enquadramento, which is why
    // its missing-rule message takes the supplier form.
    const TRetornaRegra ipi = buscaRegraImpostoEntradaIPI(
        conn, cat, classificacao, static_cast<int>(imp.IdEntidade), imp.DataEntrada);
    exige(ipi, "IPI", true);
    it.IdRegraIpi = ipi[kIpiId].AsFloat();
    it.IpiPara = ipi[kIpiCst].IsNullOrEmpty() ? "" : ipi[kIpiCst].AsString();
    it.AliquotaIPI = ipi[kIpiAliquota].IsNullOrEmpty() ? 0 : ipi[kIpiAliquota].AsFloat();
  });
  PassoDaRegra("PISCOFINS", anterior, [&] {
    const TRetornaRegra pis = buscaRegraImpostoEntradaPISCOFINS(
        conn, cat, classificacao, enquadramento, static_cast<int>(imp.IdEntidade), imp.DataEntrada);
    exige(pis, "PISCOFINS", false);
    it.IdRegraPisCofins = pis[kPisId].AsFloat();
    it.CofinsPara = pis[kPisCst].IsNullOrEmpty() ? "" : pis[kPisCst].AsString();
    it.AliquotaPis = pis[kPisAliquotaPis].IsNullOrEmpty() ? 0 : pis[kPisAliquotaPis].AsFloat();
    it.AliquotaCofins =
        pis[kPisAliquotaCofins].IsNullOrEmpty() ? 0 : pis[kPisAliquotaCofins].AsFloat();
  });
}

// A rate above 0 becomes the item's, its empty base the net value and its value the base's
// share.
bool AplicaAliquotaPadrao(double aliquota, const TItemImportacao& it, double& campo, double& base,
                          double& valor) {
  // A rate of 0 or less leaves all three fields as the document gave them, and the false result
  // keeps the caller from opening the rates for editing.
  if (aliquota <= 0) return false;
  campo = aliquota;
  // A base stated by the document is kept. With no base, a net value of 200.00 and a rate of 1.65,
  // the base becomes 200.00 and the value 3.30.
  if (base == 0) base = it.ProdutoValorLiquido;
  valor = R2(base * aliquota / 100);
  return true;
}

// Q_PISCofinsPara: the category's PIS/COFINS situation for the document's, with the default
// rates of the company's regime (non-cumulative when INCIDENCIA_TRIB_PIS_COFINS is 1 or empty).
void PisCofinsPara(db::Connection& conn, TImportacao& imp, const std::string& cst,
                   TItemImportacao& it) {
  // The outer joins let the mapped code come back even when its situation row or the company row
  // is missing. A missing company then counts as regime 1 through the NVL.
  const Linha p = Primeira(
      conn,
      "SELECT D.CODIGO_ST_PIS_COFINS_PARA, CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 "
      "THEN S.ALIQ_PIS_NAO_CUMULATIVO ELSE S.ALIQ_PIS_CUMULATIVO END ALIQ_PIS_DEFAULT, CASE "
      "WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_COFINS_NAO_CUMULATIVO ELSE "
      "S.ALIQ_COFINS_CUMULATIVO END ALIQ_COFINS_DEFAULT FROM KAPRO_MAT.DEPARA_ST_PIS_COFINS D "
      "LEFT JOIN KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S ON S.CODIGO_SITUACAO_PIS_COFINS = "
      "D.CODIGO_ST_PIS_COFINS_PARA LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :E WHERE "
      "D.SEQUENCIAL_CATEGORIA_ENTRADA = :C AND D.CODIGO_ST_PIS_COFINS_DE = :D",
      {Variant(imp.CodigoEmpresa), Variant(imp.Categoria), Variant(cst)});
  // Assigned before the early return, so a situation without a mapping still overwrites
  // CofinsPara, while the document's rates, bases and values stay.
  it.CofinsPara = S(p, "CODIGO_ST_PIS_COFINS_PARA");
  if (p.empty()) return;
  // The flag is raised here and lowered by MapeiaItens or a change of category. One item with a
  // default rate is thus enough to open the PIS/COFINS rates of the whole import.
  if (AplicaAliquotaPadrao(F(p, "ALIQ_PIS_DEFAULT"), it, it.AliquotaPis, it.BaseCalculoPIS,
                           it.ValorPIS))
    imp.permiteAlterarAliqPISCOFINS = true;
  if (AplicaAliquotaPadrao(F(p, "ALIQ_COFINS_DEFAULT"), it, it.AliquotaCofins, it.BaseCalculoCofins,
                           it.ValorCofins))
    imp.permiteAlterarAliqPISCOFINS = true;
}

// Builds one item in layers: the document's quantities and values, the supplier's product code
// matched to a material, then the taxes. Under automatic taxation the rules supply the target
// codes and the method returns early; otherwise the category's mappings supply them and the
// document's rates, bases and values are copied.
TItemImportacao ItemNFe(db::Connection& conn, TImportacao& imp, const TItemXml& x) {
  TItemImportacao it;
  it.id_item = x.nItem;
  it.ProdutoDe = x.cProd;
  it.ProdutoDescricao = std::string(Utf8Prefix(x.xProd, 40));
  it.ProdutoQtde = Num(x.qCom);
  it.UnidadeMedida = x.uCom;
  it.ProdutoUnitario = Num(x.vUnCom);
  it.ProdutoValor = Num(x.vProd);
  SeTem(x.vFrete, it.ValorFrete);
  SeTem(x.vDesc, it.DescontoItem);
  SeTem(x.vOutro, it.DespesasAcessorias);
  // The net value is the gross less the discount plus the other expenses; freight is not part of
  // it. With 100 gross, 10 discount and 5 expenses it is 95, and an IPI of 8 added near the end
  // makes it 103. PisCofinsPara uses the value before that addition as its default base.
  it.ProdutoValorLiquido = it.ProdutoValor;
  if (it.DescontoItem > 0) it.ProdutoValorLiquido -= it.DescontoItem;
  if (it.DespesasAcessorias > 0) it.ProdutoValorLiquido += it.DespesasAcessorias;
  it.CfopDe = x.CFOP;
  const bool anterior = imp.GeracaoAnterior;
  // One entry is added for each item that names an order, repeats included. MapeiaItens empties
  // the list first so a second mapping does not double it.
  if (anterior && !x.xPed.empty()) imp.OrdensDoDocumento.push_back(x.xPed);
  // The product code belongs to the supplier, so it is matched just among suppliers with the
  // sender's tax number. The same code from another supplier may mean another material.
  const Linha mat =
      Primeira(conn,
               "SELECT MF.CODIGO_MATERIAL, MF.CODIGO_FORNECEDOR, NVL(M.ID_CLASSIFICACAO_FISCAL, "
               "0) ID_CLASSIFICACAO_FISCAL FROM KAPRO_MAT.MATERIAL_FORNECEDOR MF JOIN "
               "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL WHERE "
               "MF.CODIGO_MATERIAL_FORNECEDOR = :P AND MF.CODIGO_FORNECEDOR IN (SELECT "
               "F.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR F WHERE F.CGC = :CNPJ)",
               {Variant(x.cProd), Variant(imp.Documento.CNPJEmitente)});
  const int classificacao = static_cast<int>(F(mat, "ID_CLASSIFICACAO_FISCAL"));
  it.ProdutoPara = F(mat, "CODIGO_MATERIAL");
  const TImpostosItem& t = x.Impostos;
  it.IcmsDe = Sem(t.CstICMS, "-1");
  it.IpiDe = Sem(t.CstIPI, "-1");
  it.CofinsDe = Sem(t.CstPIS, "-1");
  // The rules replace the category mappings entirely here. Because of the early returns, the net
  // value in this mode does not include the document's IPI, and in the previous generation the
  // withheld ST is not copied either.
  if (imp.ImpostoEntradaAutomatico) {
    AplicaRegras(conn, imp, it, classificacao);
    if (anterior) return it;
    SeTem(t.AliquotaICMSST, it.AliquotaIcmsStRetido);
    SeTem(t.BaseICMSST, it.BaseCalculoIcmsStRetido);
    SeTem(t.AliquotaICMSReducaoST, it.AliquotaRedIcmsStRetido);
    SeTem(t.ValorICMSST, it.ValorIcmsStRetido);
    return it;
  }
  it.CfopPara = Para(conn, kParaCfop, imp.Categoria, it.CfopDe);
  it.IcmsPara = Para(conn, kParaIcms, imp.Categoria, t.CstICMS);
  it.IpiPara = Para(conn, kParaIpi, imp.Categoria, Tres(Sem(t.CstIPI, ".")));
  // When the document states no IPI situation, one already recorded for the same material,
  // supplier and CFOP is used over the category's mapping. CfopPara is part of that search, so it
  // has to be mapped before this point. If nothing is found the mapped code stays.
  if (t.CstIPI.empty() && it.ProdutoPara != 0 && !anterior) {
    const Variant ultimo = conn.SelectValue(
        "SELECT I.SITUACAO_TRIBUTARIA_IPI FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
        "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA "
        "WHERE I.CODIGO_MATERIAL = :M AND N.CODIGO_FORNECEDOR = :F AND "
        "I.CODIGO_NATUREZA_OPERACAO = :C",
        {Variant(it.ProdutoPara), Variant(F(mat, "CODIGO_FORNECEDOR")), Texto(it.CfopPara)});
    if (!ultimo.IsNullOrEmpty()) it.IpiPara = ultimo.AsString();
  }
  // The document's PIS and COFINS figures go in before PisCofinsPara runs. That step replaces them
  // with default rates where these exist and reuses a base it finds; in the reverse order the
  // document would overwrite the defaults.
  SeTem(t.AliquotaCOFINS, it.AliquotaCofins);
  SeTem(t.BaseCOFINS, it.BaseCalculoCofins);
  SeTem(t.ValorCOFINS, it.ValorCofins);
  SeTem(t.AliquotaPIS, it.AliquotaPis);
  SeTem(t.BasePIS, it.BaseCalculoPIS);
  SeTem(t.ValorPIS, it.ValorPIS);
  // The previous generation maps the situation by the category alone, without default rates.
  if (anterior)
    it.CofinsPara = Para(conn, kParaPisCofins, imp.Categoria, t.CstCOFINS);
  else
    PisCofinsPara(conn, imp, t.CstCOFINS, it);
  SeTem(t.AliquotaICMS, it.AliquotaIcms);
  SeTem(t.AliquotaICMSST, it.AliquotaIcmsST);
  SeTem(t.AliquotaIPI, it.AliquotaIPI);
  if (!anterior) SeTem(t.AliquotaICMSReducao, it.ReducaoIcms);
  SeTem(t.BaseICMS, it.BaseCalculoIcms);
  SeTem(t.BaseICMSST, it.BaseCalculoIcmsST);
  SeTem(t.BaseIPI, it.BaseCalculoIPI);
  SeTem(t.ValorICMS, it.ValorIcms);
  SeTem(t.ValorICMSST, it.ValorIcmsST);
  // Nor does it write the withheld ST, or add the IPI to the net value.
  if (anterior) {
    SeTem(t.ValorIPI, it.ValorIPI);
    return it;
  }
  // The same ST figures of the document fill both the ordinary ST fields above and the withheld
  // ones here, so a change to one group usually concerns the other.
  SeTem(t.ValorICMSST, it.ValorIcmsStRetido);
  SeTem(t.AliquotaICMSST, it.AliquotaIcmsStRetido);
  SeTem(t.AliquotaICMSReducaoST, it.AliquotaRedIcmsStRetido);
  SeTem(t.BaseICMSST, it.BaseCalculoIcmsStRetido);
  it.FormatoIcmsStRetido = !t.ValorICMSST.empty() && t.ValorICMSST != "0" ? 1 : 0;
  // Adding the IPI comes last because the PIS/COFINS default base is taken from the net value
  // without it.
  if (!t.ValorIPI.empty()) {
    it.ValorIPI = Num(t.ValorIPI);
    it.ProdutoValorLiquido += it.ValorIPI;
  }
  return it;
}

// A freight line of a CT-e (the whole service, or one of its components in the previous
// generation), mapped by the category's freight parameter of its description. In the previous
// generation a component with a parameter keeps its rate, and the document's ICMS goes to one
// component without (`IcmsDoCTe`).
TItemImportacao ItemCTe(db::Connection& conn, const TImportacao& imp, const std::string& descricao,
                        const std::string& valor, int id, bool& icmsTomado) {
  const TDocumentoXml& d = imp.Documento;
  TItemImportacao it;
  it.id_item = id;
  it.ProdutoDescricao = std::string(Utf8Prefix(descricao, 40));
  // Freight counts as one unit, so unit price, gross and net are the same amount: a value of
  // 350.00 fills all three with 350.
  it.ProdutoQtde = 1;
  it.ProdutoUnitario = it.ProdutoValor = it.ProdutoValorLiquido = Num(valor);
  // The description is compared in capitals on both sides, so "Frete" in the parameter matches
  // "FRETE". The inner join makes a parameter count just when its material exists.
  const Linha p = Primeira(conn,
                           "SELECT P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, P.CST_ICMS, "
                           "P.ALIQUOTA_ICMS, P.CST_IPI, P.ALIQUOTA_IPI, P.CST_PIS_COFINS, "
                           "P.ALIQUOTA_PIS, P.ALIQUOTA_COFINS, NVL(M.ID_CLASSIFICACAO_FISCAL, "
                           "0) ID_CLASSIFICACAO_FISCAL FROM KAPRO_MAT.PARAMETRO_IMPORT_XML_CTE "
                           "P JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL "
                           "WHERE P.SEQUENCIAL_CATEGORIA_ENTRADA = :C AND "
                           "UPPER(P.MATERIAL_DESCRICAO_DE) = :D",
                           {Variant(imp.Categoria), Variant(MaiusculasAscii(descricao))});
  it.CfopDe = d.CfopCTe;
  const TImpostosItem& t = d.ImpostosCTe;
  it.IcmsDe = Sem(t.CstICMS, "-1");
  // Without a parameter the item gets no material here, and MapeiaItens leaves out the completion
  // of items whose ProdutoPara is 0.
  if (!p.empty()) {
    it.UnidadeMedida = S(p, "UNIDADE_MEDIDA");
    it.ProdutoPara = F(p, "CODIGO_MATERIAL");
  }
  // The previous generation takes the parameter's codes and rates in both modes.
  if (imp.GeracaoAnterior && !p.empty()) {
    it.IcmsPara = S(p, "CST_ICMS");
    it.IpiPara = S(p, "CST_IPI");
    it.CofinsPara = S(p, "CST_PIS_COFINS");
    it.AliquotaIPI = F(p, "ALIQUOTA_IPI");
    it.AliquotaPis = F(p, "ALIQUOTA_PIS");
    it.AliquotaCofins = F(p, "ALIQUOTA_COFINS");
    it.AliquotaIcms = F(p, "ALIQUOTA_ICMS");
  }
  // When the rules apply, AplicaRegras overwrites the parameter's situations and rates set just
  // above. The classification it searches by comes from the parameter's material.
  if (imp.ImpostoEntradaAutomatico) {
    AplicaRegras(conn, imp, it, static_cast<int>(F(p, "ID_CLASSIFICACAO_FISCAL")));
    return it;
  }
  it.CfopPara = Para(conn, kParaCfop, imp.Categoria, it.CfopDe);
  it.IcmsPara = Para(conn, kParaIcms, imp.Categoria, t.CstICMS);
  // For ICMS the category's mapping wins and the parameter just fills a gap.
  if (it.IcmsPara.empty()) it.IcmsPara = S(p, "CST_ICMS");
  // For IPI the precedence is the reverse: the parameter's code is used whenever there is one, and
  // the category's mapping of "000" stands in when there is none.
  it.IpiPara = p.empty() ? Para(conn, kParaIpi, imp.Categoria, "000") : S(p, "CST_IPI");
  it.CofinsPara = S(p, "CST_PIS_COFINS");
  it.AliquotaIPI = F(p, "ALIQUOTA_IPI");
  it.AliquotaPis = F(p, "ALIQUOTA_PIS");
  it.AliquotaCofins = F(p, "ALIQUOTA_COFINS");
  it.AliquotaIcms = F(p, "ALIQUOTA_ICMS");
  // In the current generation the document's ICMS goes over the parameter's rate, so the parameter
  // has to be read first.
  if (!imp.GeracaoAnterior) {
    SeTem(t.AliquotaICMS, it.AliquotaIcms);
    SeTem(t.BaseICMS, it.BaseCalculoIcms);
    SeTem(t.ValorICMS, it.ValorIcms);
  } else if (p.empty()) {
    // The flag belongs to MapeiaItens and is passed by reference through all component calls,
    // which is how a later component learns that the ICMS has been taken.
    IcmsDoCTe(t, icmsTomado, it);
  }
  return it;
}

}  // namespace

namespace {

// Q_BuscaNotaEntradaSaida: the company's inbound invoice with the key, else its outgoing one
// (its situation the e-document's, "A" once authorised).
TDocumentoReferenciado DocumentoReferenciado(db::Connection& conn, double empresa,
                                             const std::string& chave, const char* especie) {
  TDocumentoReferenciado r;
  r.chaveacesso = chave;
  // Sorting by TIPO puts 'E' before 'S', so an inbound invoice wins when both tables hold the key.
  // The document model comes from the invoice itself, else from its category.
  const Linha l = Primeira(
      conn,
      "SELECT * FROM (SELECT 'E' TIPO, 'Entrada' TIPO_DOC, NEN.SEQUENCIAL_NOTA_ENTRADA "
      "SEQUENCIAL_NOTA, NEN.ESPECIE, NEN.SERIE, NEN.NOTA_ENTRADA DOCUMENTO, NEN.DATA_EMISSAO, "
      "NEN.VALOR_TOTAL, NVL(MNE.CODIGO_MODELO, MCE.CODIGO_MODELO) CODIGO_MODELO_DOCUMENTO, "
      "NEN.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA NEN LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA "
      "CNE ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = NEN.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN "
      "KAPRO_FIS.MODELO_DOCUMENTO_EFD MNE ON MNE.ID_MODELO_DOCUMENTO_EFD = "
      "NEN.ID_MODELO_DOCUMENTO_EFD LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MCE ON "
      "MCE.ID_MODELO_DOCUMENTO_EFD = CNE.ID_MODELO_DOCUMENTO_EFD WHERE NEN.CHAVE_ACESSO_NFE = :K "
      "AND NEN.CODIGO_EMPRESA "
      "= :E UNION ALL SELECT 'S', 'Saida', NSA.SEQUENCIAL_NOTA_SAIDA, 'NFe', NSA.SERIE, "
      "NSA.NOTA_SAIDA, NSA.DATA_EMISSAO, NSA.VALOR_TOTAL, NFI.MODELO_NF, NFI.SITUACAO FROM "
      "KAPRO_MAT.NOTA_SAIDA NSA LEFT JOIN KAPRO_NFE.NOTA_FISCAL NFI ON NFI.ID_NOTA_FISCAL = "
      "NSA.ID_NOTA_FISCAL WHERE NSA.CHAVE_ACESSO_NFE = :K AND NSA.CODIGO_EMPRESA = :E) DOCS "
      "ORDER BY TIPO",
      {Variant(chave), Variant(empresa)});
  if (l.empty()) {
    // Without a record the basic data are cut out of the access key by position: model at 20,
    // series at 22, number at 25. A key carrying "55", "001" and "000001234" there gives exactly
    // these texts, leading zeros kept. Each length check covers the whole slice, so a short key
    // gives an empty field instead of an out-of-range error.
    r.NotaNaoEncontrada = 1;
    r.serie = chave.size() >= 25 ? chave.substr(22, 3) : "";
    r.Nota = chave.size() >= 34 ? chave.substr(25, 9) : "";
    r.Mod = chave.size() >= 22 ? chave.substr(20, 2) : "";
    r.especie = especie;
    // AvisoDoDocumento compares this exact text to choose its message, so both places must change
    // together.
    r.tipo_doc = "Não Encon.";
    return r;
  }
  const Variant data = l.at("DATA_EMISSAO");
  r.DataEmissao = data.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy", data.AsDateTime());
  r.serie = S(l, "SERIE");
  r.Nota = S(l, "DOCUMENTO");
  r.Mod = S(l, "CODIGO_MODELO_DOCUMENTO");
  r.Valor = F(l, "VALOR_TOTAL");
  r.especie = S(l, "ESPECIE");
  r.sequencial_nota = F(l, "SEQUENCIAL_NOTA");
  r.tipo_doc = S(l, "TIPO_DOC");
  r.situacao = S(l, "SITUACAO");
  return r;
}

}  // namespace

// Lists the advances that the sender's titles can still use, leaving out those already among the
// import's titles. It reads imp.Titulos, so it has to be called after the titles have been brought
// up to date.
std::vector<TAdiantamentoAberto> AdiantamentosAbertos(db::Connection& conn,
                                                      const TImportacao& imp) {
  auto st = conn.Prepare(kSqlAdiantamentos);
  st->SetParam("CGC_FORNECEDOR", Variant(imp.Documento.CNPJEmitente));
  st->SetParam("CODIGO_EMPRESA", Variant(imp.CodigoEmpresa));
  st->Execute();
  std::vector<TAdiantamentoAberto> r;
  while (st->Next()) {
    TAdiantamentoAberto a;
    // The columns are read by position and depend on the select list of kSqlAdiantamentos; adding
    // or moving a column there shifts every index below.
    a.SequencialTitulo = st->AsFloat(1);
    // The Adiantamento mark is tested along with the sequence because the document's own titles
    // share the same list and are built here without a sequence.
    const bool tomado =
        std::any_of(imp.Titulos.begin(), imp.Titulos.end(), [&](const TTituloImportacao& t) {
          return t.Adiantamento == 1 && t.SequencialTitulo == a.SequencialTitulo;
        });
    if (tomado) continue;
    a.NumeroTitulo = st->AsString(3);
    if (!st->IsNull(4)) a.DataVencimento = st->AsDateTime(4);
    // A filled column 6 is what marks the advance as settled, and AdicionaAdiantamentos refuses
    // one that is not.
    a.Liquidado = !st->IsNull(6);
    a.ValorAberto = st->AsFloat(7);
    a.Fornecedor = st->AsFloat(10);
    a.RazaoSocial = st->AsString(11);
    a.OC = st->IsNull(12) ? "" : st->AsString(12);
    a.Aprovado = static_cast<int>(st->AsInteger(15));
    r.push_back(a);
  }
  return r;
}

double ValorTotalDocumento(const TImportacao& imp) {
  return Num(imp.Documento.ValorTotal);
}

double SomaAdiantamentos(const TImportacao& imp) {
  double soma = 0;
  for (const TTituloImportacao& t : imp.Titulos)
    if (t.Adiantamento == 1) soma += t.Valor;
  return soma;
}

namespace {

// The document's own titles over what the advance rows already settle: none when the advances
// reach the total; else the advances are taken once from the titles in due-date order (a
// title they cover whole is dropped).
void TitulosDoDocumento(db::Connection& conn, TImportacao& imp) {
  // The advances are copied out first, and their sum is taken before the titles are rebuilt,
  // because TitulosCTe empties imp.Titulos.
  std::vector<TTituloImportacao> adiantamentos;
  for (const TTituloImportacao& t : imp.Titulos)
    if (t.Adiantamento == 1) adiantamentos.push_back(t);
  const double total = ValorTotalDocumento(imp);
  double resto = SomaAdiantamentos(imp);
  std::vector<TTituloImportacao> proprios;
  // A document whose total is 0 still passes, so its titles are listed even though the advances
  // could not be below the total.
  if (total == 0 || total > resto) {
    const TDocumentoXml& d = imp.Documento;
    if (d.CTe) {
      // TitulosCTe writes straight into imp.Titulos. The result is copied so that the advances can
      // be taken off it, and the list is put together again at the end.
      TitulosCTe(conn, imp, true);
      proprios = imp.Titulos;
    } else {
      for (const TDuplicataXml& dup : d.Duplicatas) {
        if (dup.vDup.empty()) continue;
        TTituloImportacao t;
        t.Fornecedor = imp.codFornec;
        t.RazaoSocial = imp.NomeEmitente;
        t.Valor = Num(dup.vDup);
        t.NumeroDuplicata = dup.nDup;
        t.DataVencimento = DataTexto(DataDoXml(dup.dVenc));
        proprios.push_back(t);
      }
    }
    // Positions are sorted instead of the titles, so the advances are consumed by due date while
    // the titles keep the document's order on screen and in the saved list.
    std::vector<size_t> ordem(proprios.size());
    for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    // The stable sort takes titles with the same due date in the document's order.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
      return proprios[a].DataVencimento < proprios[b].DataVencimento;
    });
    for (size_t i : ordem) {
      // Each title gives up at most its own value. With advances of 150 and two titles of 100, the
      // earlier falls to 0 and the later to 50, after which nothing is left to take. Rounding at
      // each step keeps fractions of a cent from piling up.
      const double parte = std::min(resto, proprios[i].Valor);
      proprios[i].Valor = R2(proprios[i].Valor - parte);
      resto = R2(resto - parte);
    }
    // This also removes titles that came with a value of 0 or less from the document, not just
    // those covered by advances.
    std::erase_if(proprios, [](const TTituloImportacao& t) { return t.Valor <= 0; });
  }
  // Advances come first, then what is left of the document's titles. Since those are read anew
  // from the document on each call, an advance is not deducted twice when the list is rebuilt.
  imp.Titulos = adiantamentos;
  imp.Titulos.insert(imp.Titulos.end(), proprios.begin(), proprios.end());
}

}  // namespace

// Adds the chosen advances as titles, then recalculates the document's own titles and the advances
// still on offer.
void AdicionaAdiantamentos(db::Connection& conn, TImportacao& imp,
                           const std::vector<TAdiantamentoAberto>& escolhidos) {
  if (escolhidos.empty()) Recusa("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
  const double total = ValorTotalDocumento(imp);
  // The sum is checked just when several are chosen. With a total of 1000, choices of 700 and 400
  // are refused, whereas a single advance of 1500 is accepted and cut to 1000 further down.
  if (escolhidos.size() > 1) {
    double soma = 0;
    for (const TAdiantamentoAberto& a : escolhidos) soma += a.ValorAberto;
    if (soma == 0 && total == 0)
      Recusa(
          "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!");
    if (soma > total)
      Recusa(
          "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao "
          "valor total da nota!");
  }
  std::string falha;
  for (const TAdiantamentoAberto& a : escolhidos) {
    const bool tomado =
        std::any_of(imp.Titulos.begin(), imp.Titulos.end(), [&](const TTituloImportacao& t) {
          return t.Adiantamento == 1 && t.SequencialTitulo == a.SequencialTitulo;
        });
    // Titles are appended inside this loop, so the test catches a choice repeated in the same list
    // as well as one added earlier.
    if (tomado) continue;
    if (!a.Liquidado) {
      // The refusal is held back until the end. Advances accepted before this one stay, and the
      // titles and the open list are rebuilt to match them before the message is raised.
      falha = "O adiantamento não está liquidado! Efetue a liquidação deste título (" +
              a.NumeroTitulo + ") para poder inclui-lo nos Vencimentos desta Nota!";
      break;
    }
    TTituloImportacao t;
    // A title cannot exceed the document's total, so the advance enters with the smaller of the
    // two amounts.
    t.Valor = a.ValorAberto > total ? total : a.ValorAberto;
    t.NumeroDuplicata = a.NumeroTitulo;
    t.DataVencimento = a.DataVencimento;
    t.Fornecedor = a.Fornecedor;
    t.RazaoSocial = a.RazaoSocial;
    t.SequencialTitulo = a.SequencialTitulo;
    t.Aprovado = a.Aprovado;
    t.Adiantamento = 1;
    imp.Titulos.push_back(t);
  }
  // The titles have to be rebuilt before the open advances are listed, because that list leaves
  // out what imp.Titulos already holds.
  TitulosDoDocumento(conn, imp);
  imp.Adiantamentos = AdiantamentosAbertos(conn, imp);
  if (!falha.empty()) Recusa(falha);
}

// Builds the titles of a CT-e from the carrier's payment plan or, without an automatic plan, from
// the document's bills. It drops the whole title list first, advances included, so a caller that
// needs them must save them as TitulosDoDocumento does. For an NF-e it changes nothing.
void TitulosCTe(db::Connection& conn, TImportacao& imp, bool carregando) {
  const TDocumentoXml& d = imp.Documento;
  if (!d.CTe) return;
  imp.Titulos.clear();
  const TPlanoTransportador plano = PlanoTransportador(conn, imp.IdEntidade, imp.Categoria);
  imp.TitulosPeloPlano = plano.Automatico;
  const TDateTime emissao = DataTexto(d.DataEmissao);
  // Once the category is confirmed the titles carry the carrier's name.
  const std::string nome =
      carregando || plano.RazaoSocial.empty() ? imp.NomeEmitente : plano.RazaoSocial;
  auto titulo = [&](double valor, TDateTime vencimento, int aprovado) {
    TTituloImportacao t;
    t.Fornecedor = imp.codFornec;
    t.RazaoSocial = nome;
    t.Valor = valor;
    t.NumeroDuplicata = d.NumeroNota;
    t.DataVencimento = vencimento;
    t.Aprovado = aprovado;
    imp.Titulos.push_back(t);
  };
  // With an automatic plan the document's bills are ignored and its total is split into the plan's
  // parcels. Each falls due the plan's number of days after emission, so 30 days from 10 January
  // is 9 February.
  if (plano.Automatico) {
    // While loading criterion "S" decides the first parcel's approval.
    for (const TParcelaCalculada& p : ParcelasDoPlano(plano, Num(d.ValorTotal), carregando))
      titulo(p.Valor, emissao + p.Dias, p.Aprovado);
    return;
  }
  // Without a plan every bill falls due on the emission date and starts unapproved. A bill left
  // without a value gives no title.
  for (const TDuplicataXml& fat : d.Duplicatas) {
    // Loading, a bill without its value takes the first freight component's.
    const std::string v = !fat.vDup.empty() || !carregando ? fat.vDup : d.vCompPrimeiro;
    if (!v.empty()) titulo(Num(v), emissao, 0);
  }
}

std::string SqlPesquisaNotaRemessa(const TImportacao& imp, double material) {
  return entrada::SqlPesquisaNotaRemessa(imp.codFornec, material);
}

// Looks up the outgoing invoice that the item's remittance number refers to and stores its
// sequence in the item. A filled number that finds nothing is the one case reported as invalid.
bool ValidaNotaRemessa(db::Connection& conn, const TImportacao& imp, TItemImportacao& item) {
  // The sequence is written before the empty check, so clearing or changing the number does not
  // leave the earlier invoice's sequence behind.
  item.SequencialNotaSaida =
      entrada::NotaRemessa(conn, imp.codFornec, item.ProdutoPara, item.NotaRemessa);
  if (item.NotaRemessa.empty()) return true;
  return item.SequencialNotaSaida != 0;
}

// Refuses an entry CFOP whose first digit does not fit the operation: 1 within the state, 2 from
// another state, 3 from abroad. An empty CFOP is let through, since there is nothing to compare
// yet.
void ValidaCfopOperacao(const TImportacao& imp, const TItemImportacao& item) {
  if (item.CfopPara.empty()) return;
  char exigido = 0;
  // The previous generation reads a CT-e's direction from its CFOP as an NF-e's.
  if (imp.Documento.CTe && !imp.GeracaoAnterior) {
    if (imp.ExcecaoUfCfop) return;
    // A CT-e's direction comes from comparing the sender's state with the company's, so this
    // branch can require 1 or 2 but not 3.
    exigido = imp.UF == imp.UfDestinatario ? '1' : '2';
  } else {
    // Passing through a number strips surrounding characters such as leading zeros, and text that
    // is no number becomes 0. A document CFOP of 6102 requires 2, so 2102 passes and 1102 is
    // refused; one that does not start with 5, 6 or 7 requires nothing.
    const std::string de = FormatFloat("0", std::atof(item.CfopDe.c_str()));
    exigido = de[0] == '5' ? '1' : de[0] == '6' ? '2' : de[0] == '7' ? '3' : 0;
  }
  if (exigido == 0 || item.CfopPara[0] == exigido) return;
  const char* uso = exigido == '1'   ? "Dentro do Estado"
                    : exigido == '2' ? "Fora do Estado"
                                     : "em Exportação";
  Recusa(std::string(imp.GeracaoAnterior ? "" : " - ") + "O CFOP informado " + item.CfopPara +
         " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
         "utilização " +
         uso + "! Por favor, verifique!");
}

// Chooses the list of entry CFOPs that may be used for the item. CfopPermitido checks against this
// same query, so a change here alters both what is offered and what is accepted.
std::string SqlPesquisaCfop(db::Connection& conn, const TImportacao& imp,
                            const TItemImportacao& item) {
  if (imp.Documento.CTe && !imp.GeracaoAnterior) {
    // A sender in state "EX" gets digit 3 and another state digit 2. Within the same state it is
    // 1, unless the category's exception applies, which passes 0.
    if (imp.UF != imp.UfDestinatario) return SqlPesquisaCfopEntradaDoDigito(imp.UF == "EX" ? 3 : 2);
    return SqlPesquisaCfopEntradaDoDigito(imp.ExcecaoUfCfop ? 0 : 1);
  }
  const std::string de = FormatFloat("0", std::atof(item.CfopDe.c_str()));
  // The exit digit maps to the entry digit by subtraction: '5' gives 1, '6' gives 2 and '7' gives
  // 3.
  if (de[0] >= '5' && de[0] <= '7') return SqlPesquisaCfopEntradaDoDigito(de[0] - '4');
  if (imp.ExcecaoUfCfop && !imp.GeracaoAnterior) return SqlPesquisaCfopEntradaDoDigito(0);
  // When the document's CFOP shows no direction, the choice falls back on whether the supplier is
  // of the company's state.
  return SqlPesquisaCfopEntrada(
      FornecedorDoEstado(conn, imp.Documento.CNPJEmitente, imp.CodigoEmpresa));
}

// Tells whether the mapped CFOP is in the list that SqlPesquisaCfop allows; an empty one passes.
// MapeiaItens turns a false result into CfopRecusado.
bool CfopPermitido(db::Connection& conn, const TImportacao& imp, const TItemImportacao& item) {
  if (item.CfopPara.empty()) return true;
  // The search is wrapped as a subquery and filtered by its "Código" column, so that alias has to
  // survive in every variant of the search.
  const Variant n = conn.SelectValue(
      "SELECT COUNT(*) FROM (" + SqlPesquisaCfop(conn, imp, item) + ") C WHERE C.\"Código\" = :C",
      {Variant(std::atof(item.CfopPara.c_str()))});
  if (n.AsInteger() > 0) return true;
  // A wrong direction gets its specific message here. The plain false remains for a CFOP with an
  // acceptable first digit that is still not in the list.
  ValidaCfopOperacao(imp, item);
  return false;
}

// Applies the rates that go with the item's PIS/COFINS situation. False means the code is no entry
// situation; an empty code is accepted and changes nothing.
bool AplicaSituacaoPisCofins(db::Connection& conn, TItemImportacao& item) {
  if (item.CofinsPara.empty()) return true;
  const Linha s = Primeira(conn,
                           "SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0) TIPO, NVL(NVL("
                           "ALIQ_PIS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO), 0) ALIQ_PIS, NVL(NVL("
                           "ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_COFINS_CUMULATIVO), 0) ALIQ_COFINS "
                           "FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                           "CODIGO_SITUACAO_PIS_COFINS = :C AND OPERACAO = 'E'",
                           {Variant(item.CofinsPara)});
  if (s.empty()) return false;
  // Type 1 is the one whose rates AliquotaEditavel opens on a CT-e, so the rates already in the
  // item are kept.
  if (F(s, "TIPO") == 1) return true;
  // For the other types the default rate replaces the item's even when it is 0. The base is filled
  // from the net value just when it is empty and there is a rate to apply.
  const auto aplica = [&](double aliquota, double& campo, double& base) {
    campo = aliquota;
    if (base == 0 && aliquota > 0) base = item.ProdutoValorLiquido;
  };
  aplica(F(s, "ALIQ_PIS"), item.AliquotaPis, item.BaseCalculoPIS);
  aplica(F(s, "ALIQ_COFINS"), item.AliquotaCofins, item.BaseCalculoCofins);
  return true;
}

// Tells whether the rate beside a situation field may be typed. It is not a pure query: on a CT-e
// whose situation is not of type 1 it also resets the matching rates.
bool AliquotaEditavel(db::Connection& conn, const TImportacao& imp, const std::string& campo,
                      TItemImportacao& item) {
  const bool pisCofins = campo == "CofinsPara";
  bool editavel = false;
  if (imp.Documento.CTe) {
    // IPI codes are padded to three digits on both sides, so "50" and "050" are the same
    // situation. A field name other than the first two is looked up as PIS/COFINS.
    const char* sql = campo == "IcmsPara"
                          ? "SELECT CODIGO_TIPO_TRIBUTACAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA "
                            "WHERE CODIGO_SITUACAO_TRIBUTARIA = :C"
                      : campo == "IpiPara"
                          ? "SELECT CODIGO_TIPO_TRIBUTACAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI "
                            "WHERE LPAD(CODIGO_SITUACAO_IPI, 3, '0') = LPAD(:C, 3, '0') AND "
                            "OPERACAO = 'E'"
                          : "SELECT CODIGO_TIPO_TRIBUTACAO FROM "
                            "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                            "CODIGO_SITUACAO_PIS_COFINS = :C";
    const std::string codigo = campo == "IcmsPara"  ? item.IcmsPara
                               : campo == "IpiPara" ? item.IpiPara
                                                    : item.CofinsPara;
    const Variant tipo = conn.SelectValue(sql, {Variant(codigo)});
    editavel = !tipo.IsNullOrEmpty() && tipo.AsInteger() == 1;
    // The rates are cleared before the import-wide flag is considered, so a PIS/COFINS field can
    // end up at 0 and still be open for typing.
    if (!editavel) {
      if (campo == "IcmsPara") item.AliquotaIcms = 0;
      if (campo == "IpiPara") item.AliquotaIPI = 0;
      if (pisCofins) item.AliquotaPis = item.AliquotaCofins = 0;
    }
  }
  // On an NF-e the type is not consulted, so editing depends entirely on the flag raised by
  // PisCofinsPara, and just for PIS/COFINS.
  return editavel || (pisCofins && imp.permiteAlterarAliqPISCOFINS);
}

// Adds a title in the sender's name, with "0" as its number and the emission date as due date.
// Just a CT-e takes such a row; for an NF-e the call does nothing.
void InsereTituloManual(TImportacao& imp) {
  if (!imp.Documento.CTe) return;
  TTituloImportacao t;
  t.Fornecedor = imp.codFornec;
  t.RazaoSocial = imp.NomeEmitente;
  t.NumeroDuplicata = "0";
  t.DataVencimento = imp.DataEmissao;
  imp.Titulos.push_back(t);
}

std::string RazaoSocialFornecedor(db::Connection& conn, double fornecedor) {
  const Linha l =
      Primeira(conn, "SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
               {Variant(fornecedor)});
  // An unknown supplier raises an error instead of giving an empty name, so a mistyped code cannot
  // pass for a supplier with a blank name.
  if (l.empty()) throw Exception("Fornecedor não existe!");
  return S(l, "RAZAO_SOCIAL");
}

std::string SqlPesquisaFornecedor() {
  return "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\" FROM "
         "KAPRO_MAT.FORNECEDOR F ORDER BY F.CODIGO_FORNECEDOR";
}

// Reads the XML and fills in everything that does not depend on the category: sender, states,
// titles, open advances and referenced documents. Running it again discards the titles and the
// referenced documents and builds them anew.
void Carrega(db::Connection& conn, TImportacao& imp) {
  imp.Xml = XmlEmUtf8(imp.Xml);
  imp.Documento = LeDocumentoXml(imp.Xml);
  const TDocumentoXml& d = imp.Documento;
  // The protocol is checked before the header is filled, so a document whose protocol belongs to
  // another key stops here.
  if (const std::string outraChave = ProtocoloDeOutraChave(d); !outraChave.empty())
    throw Exception(outraChave);
  // Of the entities with the sender's tax number, a supplier's first.
  const Linha ent = Primeira(
      conn,
      "SELECT E.ID_ENTIDADE, E.NOME, E.UF, F.CODIGO_FORNECEDOR, NVL(E.NATUREZA_ESTABELECIMENTO, "
      "0) NATUREZA_ESTABELECIMENTO, CASE WHEN E.SIMPLES_NACIONAL = 1 THEN 2 WHEN "
      "C.CONSUMIDOR_FINAL = 1 THEN 1 ELSE 0 END ENQUADRAMENTO_CLIENTE, CASE WHEN "
      "E.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END ENQUADRAMENTO_FORNECEDOR FROM KAPRO_VEN.ENTIDADE "
      "E LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE LEFT JOIN "
      "KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.CPF_CNPJ = :CNPJ ORDER BY "
      "CASE WHEN F.CODIGO_FORNECEDOR IS NULL THEN 1 ELSE 0 END, E.ID_ENTIDADE",
      {Variant(d.CNPJEmitente)});
  // The sender has to be a registered entity but need not be a supplier, since the supplier is
  // joined optionally.
  if (ent.empty()) throw Exception("Entidade não cadastrada");
  imp.IdEntidade = F(ent, "ID_ENTIDADE");
  imp.codFornec = F(ent, "CODIGO_FORNECEDOR");
  imp.NaturezaEstabelecimento = static_cast<int>(F(ent, "NATUREZA_ESTABELECIMENTO"));
  // Both readings of the enquadramento are kept because the category decides between them, and
  // AplicaRegras makes that choice later.
  imp.EnquadramentoCliente = static_cast<int>(F(ent, "ENQUADRAMENTO_CLIENTE"));
  imp.EnquadramentoFornecedor = static_cast<int>(F(ent, "ENQUADRAMENTO_FORNECEDOR"));
  imp.UF = S(ent, "UF");
  imp.NomeEmitente = S(ent, "NOME");
  const Variant uf = conn.SelectValue("SELECT UF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                                      {Variant(imp.CodigoEmpresa)});
  imp.UfDestinatario = uf.IsNullOrEmpty() ? "" : uf.AsString();
  // An emission date already set in the import is kept; the document's fills just an empty one.
  if (imp.DataEmissao == TDateTime()) imp.DataEmissao = DataTexto(d.DataEmissao);
  // Clearing first means no advances are carried over, so the document's titles are built at full
  // value. The open advances are then read against this new list.
  imp.Titulos.clear();
  TitulosDoDocumento(conn, imp);
  imp.Adiantamentos = AdiantamentosAbertos(conn, imp);
  imp.DocumentosReferenciados.clear();
  if (!d.CTe) return;
  // The previous generation lists the paper invoices first, and no complemented CT-e.
  if (imp.GeracaoAnterior)
    for (const TNotaCarregadaXml& n : d.NotasPapel)
      imp.DocumentosReferenciados.push_back({"", DataDoXml(n.dEmi), n.serie, n.nDoc, n.mod,
                                             EspecieNotaPapel(n.mod), "", "", Num(n.vNF)});
  // Each key is paired with its kind because a document found in neither table takes its kind from
  // here.
  std::vector<std::pair<std::string, const char*>> chaves;
  for (const std::string& k : d.ChavesReferenciadas) chaves.emplace_back(k, "NFe");
  if (!d.ChaveCTeComplementado.empty() && !imp.GeracaoAnterior)
    chaves.emplace_back(d.ChaveCTeComplementado, "CTe");
  for (const auto& [chave, especie] : chaves)
    imp.DocumentosReferenciados.push_back(
        DocumentoReferenciado(conn, imp.CodigoEmpresa, chave, especie));
}

// Gives the warning for a referenced document and its text. An inbound invoice has to be closed,
// situation "F", and an outgoing one authorised, situation "A"; anything else found gives no
// warning.
AvisoDocumento AvisoDoDocumento(const TDocumentoReferenciado& d, std::string& texto) {
  // The text is emptied first, so a caller reusing the same string does not show the previous
  // document's warning.
  texto.clear();
  const std::string naoFechada =
      "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está "
      "fechada";
  if (d.NotaNaoEncontrada == 1) {
    texto = d.tipo_doc == "Não Encon." ? "Documento Referenciado não encontrado" : naoFechada;
    return AvisoDocumento::NaoEncontrado;
  }
  if (d.tipo_doc.starts_with("E") && d.situacao != "F") {
    texto = naoFechada;
    return AvisoDocumento::NaoEncontrado;
  }
  if (d.tipo_doc.starts_with("S") && d.situacao != "A") {
    texto = "Documento referenciado como Nota de Saída não autorizado.";
    return AvisoDocumento::SaidaNaoAutorizada;
  }
  return AvisoDocumento::Nenhum;
}

namespace {

// The direct application and warehouse the listed orders give the material: a direct order's
// item by its kind of application, another order's request by its kind; the material's own
// where the item or request says nothing. The warehouse counts only when its company (the
// material's own warehouse's for a direct order, the order's otherwise) is the import's; the
// previous generation takes a direct order's item only with the material's own warehouse of
// the company, and the warehouse found whatever its company. False when no listed order buys
// the material.
bool AplicacaoPelasOrdens(db::Connection& conn, const TImportacao& imp, const Linha& material,
                          TItemImportacao& it) {
  // The question is put once for the whole list of orders, so all of them are searched with the
  // same form of the query.
  const bool direta = OrdemCompraDireta(conn, imp.OrdensCompra);
  const bool anterior = imp.GeracaoAnterior;
  const std::string de =
      " FROM KAPRO_MAT.ITEM_COMPRA I JOIN KAPRO_MAT.ORDEM_COMPRA O ON O.ANO_ORDEM_COMPRA = "
      "I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA ";
  const std::string onde =
      "WHERE O.ANO_ORDEM_COMPRA = :A AND O.NUMERO_ORDEM_COMPRA = :N AND I.CODIGO_MATERIAL = :M";
  const std::string sql =
      direta ? "SELECT CASE I.TIPO_APLICACAO WHEN 'A' THEN 1 WHEN 'E' THEN 0 ELSE :AD END "
               "APLICACAO_DIRETA, " +
                   std::string(anterior ? ":ALM" : "NVL(I.CODIGO_ALMOXARIFADO, :ALM)") +
                   " ALMOXARIFADO, (SELECT A.CODIGO_EMPRESA FROM KAPRO_MAT.ALMOXARIFADO A WHERE "
                   "A.CODIGO_ALMOXARIFADO = :ALM) EMPRESA" +
                   de + onde + (anterior ? "" : " AND O.CODIGO_EMPRESA = :E") +
                   " ORDER BY I.ID_ITEM_COMPRA"
             : "SELECT CASE WHEN S.ID_SOLICITACAO_COMPRA IS NULL THEN :AD WHEN S.TIPO = 2 THEN 1 "
               "ELSE 0 END APLICACAO_DIRETA, NVL(S.CODIGO_ALMOXARIFADO, :ALM) ALMOXARIFADO, "
               "O.CODIGO_EMPRESA EMPRESA" +
                   de +
                   "LEFT JOIN KAPRO_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = "
                   "I.ID_ITEM_COMPRA " +
                   onde + " ORDER BY I.ID_ITEM_COMPRA, S.ID_SOLICITACAO_COMPRA";
  for (const std::string& oc : imp.OrdensCompra) {
    Variant ano, numero;
    // An order text that does not yield a year and a number is passed over and the next one is
    // tried.
    if (!AnoNumeroOrdem(oc, ano, numero)) continue;
    // The values follow the first appearance of each placeholder in the SQL: AD, ALM, A, N, M. The
    // company goes last and just when the query holds :E, so a change to the text above must keep
    // this order.
    std::vector<Variant> ps{Variant(F(material, "APLICACAO_DIRETA")),
                            material.at("CODIGO_ALMOXARIFADO"), ano, numero,
                            Variant(it.ProdutoPara)};
    if (direta && !anterior) ps.push_back(Variant(imp.CodigoEmpresa));
    const Linha l = Primeira(conn, sql, ps);
    if (l.empty()) continue;
    const bool daEmpresa = F(l, "EMPRESA") == imp.CodigoEmpresa;
    if (anterior && direta && !daEmpresa) continue;
    it.AplicacaoDireta = static_cast<int>(F(l, "APLICACAO_DIRETA"));
    // When the warehouse belongs to another company it is left alone, yet the application is taken
    // and the result is still true. CompletaMaterial then does not look for a replacement
    // warehouse.
    if (anterior || daEmpresa) it.CodigoAlmoxarifado = F(l, "ALMOXARIFADO");
    return true;
  }
  return false;
}

}  // namespace

// Fills in what the item needs from its material: description, units, stock quantity, application
// and warehouse. It throws when the material is unknown or its situation is not 'D', and
// MapeiaItens decides how to report that.
void CompletaMaterial(db::Connection& conn, const TImportacao& imp, TItemImportacao& it) {
  const std::string unidade = MaiusculasAscii(it.UnidadeMedida);
  const Linha m = Primeira(conn,
                           "SELECT DESCRICAO, UNIDADE, NVL(APLICACAO_DIRETA, 0) APLICACAO_DIRETA, "
                           "CODIGO_ALMOXARIFADO FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = "
                           ":M AND NVL(SITUACAO, 'D') = 'D'",
                           {Variant(it.ProdutoPara)});
  if (m.empty()) throw Exception("Material não existe ou está bloqueado!");
  it.DescricaoProdutoPara = std::string(Utf8Prefix(S(m, "DESCRICAO"), 60));
  it.UnidadeEstoque = S(m, "UNIDADE");
  // The conversion is searched with the document's unit in capitals. A missing, zero or negative
  // factor is applied as 1, so the quantity is not wiped out by a bad conversion.
  const Variant fator = conn.SelectValue(
      "SELECT FATOR_CONVERSAO FROM KAPRO_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M AND "
      "UNIDADE_MEDIDA_CONVERSAO = :U",
      {Variant(it.ProdutoPara), Variant(unidade)});
  // The document's unit when the material converts to it, else the material's own.
  it.UnidadeMaterial = fator.IsNull() ? it.UnidadeEstoque : unidade;
  it.QuantidadeCompra = it.ProdutoQtde;
  // The stock quantity to three decimals, as a typed factor gives it.
  primeira::AplicaFator(it, fator.IsNullOrEmpty() || fator.AsFloat() <= 0 ? 1 : fator.AsFloat());
  // What the purchase orders say takes precedence over the material's own settings, which are used
  // just when no listed order buys the material.
  if (AplicacaoPelasOrdens(conn, imp, m, it)) return;
  it.AplicacaoDireta = static_cast<int>(F(m, "APLICACAO_DIRETA"));
  // The material's warehouse when it is the company's, else the company's lowest stocking the
  // material (a warehouse of no registered company counts as the company's).
  const Linha alm = Primeira(
      conn,
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM KAPRO_MAT.V_ALMOXARIFADO A WHERE "
      "A.CODIGO_ALMOXARIFADO = :ALM AND A.CODIGO_EMPRESA = :E) THEN :ALM ELSE (SELECT "
      "MIN(X.CODIGO_ALMOXARIFADO) FROM KAPRO_MAT.ESTOQUE X LEFT JOIN KAPRO_MAT.V_ALMOXARIFADO A "
      "ON A.CODIGO_ALMOXARIFADO = X.CODIGO_ALMOXARIFADO WHERE X.CODIGO_MATERIAL = :M AND "
      "NVL(X.ATIVO, 1) = 1 AND NVL(A.CODIGO_EMPRESA, :E) = :E) END ALMOXARIFADO FROM DUAL",
      {m.at("CODIGO_ALMOXARIFADO"), Variant(imp.CodigoEmpresa), Variant(it.ProdutoPara)});
  // With no warehouse of the company found, the current generation leaves the field as it is,
  // while the previous one accepts the material's own warehouse whatever its company.
  if (F(alm, "ALMOXARIFADO") != 0)
    it.CodigoAlmoxarifado = F(alm, "ALMOXARIFADO");
  else if (imp.GeracaoAnterior)
    it.CodigoAlmoxarifado = F(m, "CODIGO_ALMOXARIFADO");
}

std::string DescricaoEnquadramento(int enquadramento) {
  return enquadramento == 1 ? "Consumidor" : enquadramento == 2 ? "Simples Nacional" : "Nulo";
}

// Automatic taxation applies from its configured start day onwards, that day included. The times
// are cut off, so an entry at 00:00 counts even if the start was stored as 08:00. Without a start
// date the category's mappings are used.
void DecideImpostoEntradaAutomatico(db::Connection& conn, TImportacao& imp) {
  const Variant inicio = inicioImpostoEntradaAutomatico(conn);
  imp.ImpostoEntradaAutomatico =
      !inicio.IsNullOrEmpty() && DateOf(imp.DataEntrada) >= DateOf(inicio.AsDateTime());
}

// Rebuilds all items for the chosen category, so changes made to the earlier items are lost.
// Without a category it returns at once and leaves the existing items alone.
void MapeiaItens(db::Connection& conn, TImportacao& imp) {
  if (imp.Categoria <= 0) return;
  // This has to come before the items are built, because ItemNFe and ItemCTe choose between rules
  // and mappings by the flag it sets.
  DecideImpostoEntradaAutomatico(conn, imp);
  // The item builders append to the lists and can raise the flag but not lower it, so all three
  // are reset to keep a second run from adding to the first.
  imp.Itens.clear();
  imp.permiteAlterarAliqPISCOFINS = false;
  imp.OrdensDoDocumento.clear();
  imp.calcula_qtd =
      imp.Documento.CTe
          ? 0
          : F(Primeira(conn,
                       "SELECT NVL(INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0) Q FROM "
                       "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                       {Variant(imp.Categoria)}),
              "Q");
  // Checks an item and appends it. A refusal throws and ends the mapping, leaving in the list the
  // items accepted before it.
  const auto acrescenta = [&](TItemImportacao it) {
    if (!CfopPermitido(conn, imp, it)) throw CfopRecusado();
    // The IPI code is passed through SituacaoIpi before it is validated, so the check sees the
    // same form that is stored.
    it.IpiPara = SituacaoIpi(conn, it.IpiPara);
    // All three checks run before any result is looked at, and the first error in the order ICMS,
    // IPI, PIS/Cofins is the one reported.
    const std::pair<std::string, const char*> situacoes[] = {
        {primeira::ValidaIcms(conn, it.IcmsPara), "ICMS"},
        {primeira::ValidaIpi(conn, it.IpiPara), "IPI"},
        {primeira::ValidaPisCofins(conn, it.CofinsPara), "PIS/Cofins"}};
    for (const auto& [erro, titulo] : situacoes)
      if (!erro.empty()) throw SituacaoRecusada(erro, titulo);
    imp.Itens.push_back(std::move(it));
  };
  const std::vector<TComponenteXml>& componentes = imp.Documento.Componentes;
  bool icmsTomado = false;
  if (imp.Documento.CTe && imp.GeracaoAnterior && !componentes.empty()) {
    // One line a component of the service, each by its own freight parameter.
    for (size_t i = 0; i < componentes.size(); ++i)
      acrescenta(ItemCTe(conn, imp, componentes[i].xNome, componentes[i].vComp, static_cast<int>(i),
                         icmsTomado));
  } else if (imp.Documento.CTe) {
    // The whole service becomes one line worth the document's total, found under the parameter
    // description "FRETE". A CT-e without components comes here in the previous generation too.
    acrescenta(ItemCTe(conn, imp, "FRETE", imp.Documento.ValorTotal, 0, icmsTomado));
  } else {
    for (const TItemXml& x : imp.Documento.Itens) acrescenta(ItemNFe(conn, imp, x));
  }
  // A blocked or unknown material is cleared with a message; a hidden import stops on it.
  for (TItemImportacao& it : imp.Itens) {
    if (it.ProdutoPara == 0) continue;
    try {
      CompletaMaterial(conn, imp, it);
    } catch (const Exception& e) {
      // The previous generation says so in every mode.
      if (imp.GeracaoAnterior)
        ui::MessageBox(std::string(" - ") + e.what(), "Material", ui::MsgIcon::Information);
      else if (imp.ImportacaoAutomatica)
        throw;
      else
        ui::MessageBox(e.what(), "Material", ui::MsgIcon::Information);
      // Clearing the material keeps the line in the import with its values, as an item still
      // without a material.
      it.ProdutoPara = 0;
      it.DescricaoProdutoPara.clear();
    }
  }
  // Lines of the same material end up together and keep the document's order among themselves.
  // Items without a material have 0 and come first, which is why the sort follows the clearing
  // above.
  std::stable_sort(imp.Itens.begin(), imp.Itens.end(),
                   [](const TItemImportacao& a, const TItemImportacao& b) {
                     return a.ProdutoPara < b.ProdutoPara;
                   });
  CreditosCategoria(conn, imp);
  // The sections are set just when there is an item; an empty document keeps the section settings
  // it had.
  if (!imp.Itens.empty()) SecoesCategoria(conn, imp);
}

void CreditosCategoria(db::Connection& conn, TImportacao& imp) {
  const Linha c = Primeira(conn,
                           "SELECT NVL(CREDITA_ICMS, 0) CREDITA_ICMS, NVL(CREDITA_IPI, 0) "
                           "CREDITA_IPI FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                           "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                           {Variant(imp.Categoria)});
  imp.V_Categoria_CreditaICMS = c.empty() ? 0 : static_cast<int>(F(c, "CREDITA_ICMS"));
  imp.V_Categoria_CreditaIPI = c.empty() ? 0 : static_cast<int>(F(c, "CREDITA_IPI"));
}

// Decides which extra sections the category asks for and resets what was chosen in them. Contract,
// animal purchase orders and occurrence bulletins are emptied on each call, even when the category
// has not changed.
void SecoesCategoria(db::Connection& conn, TImportacao& imp) {
  imp.Contrato.clear();
  imp.DataVencimentoContrato = TDateTime();
  imp.OrdensCompraAnimais.clear();
  imp.BoletinsOcorrencia.clear();
  const Linha c = Primeira(conn,
                           "SELECT NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0) BOLETIM, "
                           "NVL(CONTRATO_DESPESA, 0) CONTRATO, NVL(EXIGE_ORDEM_COMPRA_ANIMAIS, 0) "
                           "ANIMAIS, NVL(REALIZAR_APONTAMENTO_RET_REM, 0) REMESSA, "
                           "NVL(PERMITIR_TRANSP_INTERESTADUAL, 0) INTERESTADUAL FROM "
                           "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
                           "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                           {Variant(imp.Categoria)});
  imp.vRealizaApontamentoRetornoNotaRemessa = F(c, "REMESSA") == 1 ? 1 : 0;
  imp.vPermiteTrasporteInterestadual = F(c, "INTERESTADUAL") == 1 ? 1 : 0;
  // The exception needs both the interstate permission and a row for the company's state. It
  // relaxes the CFOP direction check for a CT-e and changes the digit used in the CFOP search.
  imp.ExcecaoUfCfop = imp.vPermiteTrasporteInterestadual == 1 &&
                      !conn.SelectValue(
                               "SELECT MAX(UF) FROM KAPRO_MAT.CATEGORIA_EXCECAO_UF_CFOP "
                               "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C AND UF = :U",
                               {Variant(imp.Categoria), Variant(imp.UfDestinatario)})
                           .IsNullOrEmpty();
  imp.solicita_boletim_ocorrencia = imp.contrato_despesa = imp.ordem_compra_animais = 0;
  imp.gbOrdemCompra = imp.gbBoletimOcorrencia = imp.GRB_RegraFinanceira = imp.gbContratoDespesas =
      imp.gbOrdemCompraAnimais = false;
  // One section is chosen in a fixed order: the bulletin first, then the contract, and the
  // purchase order when neither is asked for.
  if (F(c, "BOLETIM") == 1) {
    imp.solicita_boletim_ocorrencia = 1;
    imp.gbBoletimOcorrencia = true;
    // The financial rule shows just with the bulletin, and from its configured start day on;
    // without that setting it stays hidden.
    const Variant inicio = LeConfiguracao(conn, "INICIO_NOVA_DEV_FINANCEIRA");
    imp.GRB_RegraFinanceira =
        !inicio.IsNullOrEmpty() && DateOf(imp.DataEntrada) >= DateOf(inicio.AsDateTime());
  } else if (F(c, "CONTRATO") == 1) {
    imp.gbContratoDespesas = true;
    imp.contrato_despesa = 1;
  } else {
    imp.gbOrdemCompra = true;
  }
  // A category for animals overrides the choice above, so the sections just shown are hidden
  // again. This test therefore has to come after them.
  if (F(c, "ANIMAIS") == 1) {
    imp.gbBoletimOcorrencia = imp.gbContratoDespesas = imp.gbOrdemCompra = imp.GRB_RegraFinanceira =
        false;
    imp.gbOrdemCompraAnimais = true;
    imp.solicita_boletim_ocorrencia = 0;
    imp.ordem_compra_animais = 1;
  }
}

// Changes the category with its credits and sections but does not map the items again; that takes
// a call to MapeiaItens.
void TrocaCategoria(db::Connection& conn, TImportacao& imp, double categoria) {
  // The comparison needs the old category, so it comes before the assignment. Choosing the same
  // category again keeps the PIS/COFINS rates open.
  if (categoria != imp.Categoria) imp.permiteAlterarAliqPISCOFINS = false;
  imp.Categoria = categoria;
  CreditosCategoria(conn, imp);
  SecoesCategoria(conn, imp);
}

// Tries to close the imported invoice and reports just whether that worked. Any standard exception
// becomes false and its message is dropped, so a caller that must show the cause cannot get it
// from here.
bool ConfereNotaImportada(db::Connection& conn, double nota, const FabricaComponente& componentes) {
  ContextoFechamento ctx;
  ctx.Importacao = true;
  ctx.Componentes = componentes;
  try {
    FechaNota(conn, nota, ctx);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace kapro::entrada::importacao
