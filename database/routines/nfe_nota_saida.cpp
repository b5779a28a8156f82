// KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA: the NF-e row of an outgoing invoice (billed or
// standalone) as the e-document managers read it: its header with the recipient, its items
// with their tax rules and values, and its access key.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/format.h"
#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The invoice's items, billed (KAPRO_VEN.ITEM_SAIDA_PRODUTO) or typed on a standalone invoice
// (KAPRO_MAT.ITEM_NOTA_SERVICO, products only), in the order they were written: every column
// the NF-e item keeps. A billed item without an operation of its own or of its invoice takes
// the one of its category's ICMS treatment. A billed item by weight is sold in kilograms at its
// price before discounts: its value is quantity times price and its discount is what its own
// discount rate took off plus its share of the invoice's (a 100 % discount declares the whole
// value as discount). Its ST, freight, insurance and other-expense shares, IPI (on the value
// net of the discount plus the shares) and PIS/COFINS are billing's; without a PIS/COFINS
// situation the item declares 49 (other outgoing operations) without tax. Its DIFAL is billing's.
// A typed item declares the quantity its value was reckoned on: its weight when sold by the kilo.
#define KAPRO_ACRESCIMOS \
  "NVL(I.VALOR_FRETE, 0) + NVL(I.VALOR_SEGURO, 0) + NVL(I.VALOR_OUTRAS_DESPESAS, 0)"
// The items of `notas` invoices (:N0 ...), the typed ones only with `digitados`; each item gives
// its invoice last.
std::string ItensSql(size_t notas, bool digitados) {
  const std::string sql =
      std::string(
          "SELECT 1 FONTE, I.SEQUENCIAL_ITEM_SAIDA ORDEM, TO_CHAR(I.SEQUENCIAL_PRODUTO) "
          "PRODUTO, "
          "NVL(P.DESCRICAO_FATURAMENTO, P.NOME) DESCRICAO, "
          "NVL(P.CLASSIFICACAO_FISCAL, (SELECT CF.CODIGO_NCM FROM KAPRO_FIS.CLASSIFICACAO_FISCAL "
          "CF WHERE CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL)) NCM, "
          "COALESCE(I.CODIGO_NATUREZA_OPERACAO, "
          "TO_CHAR(S.CODIGO_NATUREZA_OPERACAO), (SELECT "
          "TO_CHAR(MAX(G.CODIGO_NATUREZA_OPERACAO)) FROM "
          "KAPRO_VEN.ITEM_GRUPO_ICMS G WHERE G.SEQUENCIAL_CATEGORIA_PEDIDO = "
          "S.SEQUENCIAL_CATEGORIA_PEDIDO)) CFOP, CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN "
          "'KG' ELSE "
          "NVL(I.CODIGO_UNIDADE_MEDIDA, "
          "NVL(P.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA)) END "
          "UNIDADE, " KAPRO_QUANTIDADE_ITEM_SAIDA
          " QUANTIDADE, I.VALOR_UNITARIO UNITARIO, " KAPRO_BRUTO_ITEM_SAIDA
          " VALOR_TOTAL, I.CODIGO_SITUACAO_TRIBUTARIA CST, I.ALIQUOTA_ICMS, "
          "NULL "
          "MODALIDADE, I.ALIQUOTA_REDUCAO, I.BASE_CALCULO_ICMS, I.VALOR_ICMS, CASE WHEN "
          "NVL(I.BASE_CALCULO_ICMS_ST, 0) > 0 THEN 4 END MODALIDADE_ST, I.BASE_CALCULO_ICMS_ST "
          "BASE_ST, I.VALOR_ICMS_ST VALOR_ST, CASE WHEN NVL(I.VALOR_IPI, 0) > 0 THEN '50' END "
          "CST_IPI, "
          "I.ALIQUOTA_IPI, CASE WHEN NVL(I.VALOR_IPI, 0) > 0 THEN I.VALOR_TOTAL - "
          "NVL(I.VALOR_DESCONTO, 0) + " KAPRO_ACRESCIMOS
          " END BASE_IPI, I.VALOR_IPI, NVL(I.CODIGO_SITUACAO_PIS_COFINS, '49') CST_PIS, "
          "NVL(I.ALIQUOTA_PIS, 0) ALIQUOTA_PIS, NVL(I.BASE_CALCULO_PIS_COFINS, 0) BASE_PIS, "
          "NVL(I.VALOR_PIS, 0) VALOR_PIS, NVL(I.CODIGO_SITUACAO_PIS_COFINS, '49') CST_COFINS, "
          "NVL(I.ALIQUOTA_COFINS, 0) ALIQUOTA_COFINS, NVL(I.BASE_CALCULO_PIS_COFINS, 0) "
          "BASE_COFINS, "
          "NVL(I.VALOR_COFINS, 0) VALOR_COFINS, " KAPRO_BRUTO_ITEM_SAIDA
          " - I.VALOR_TOTAL + NVL(I.VALOR_DESCONTO, 0) DESCONTO, I.VALOR_FRETE FRETE, "
          "I.SEQUENCIAL_ITEM_PEDIDO, NULL ITEM_SERVICO, P.CODIGO_MATERIAL, I.VALOR_SEGURO "
          "SEGURO, "
          "I.VALOR_OUTRAS_DESPESAS OUTRAS, I.ALIQUOTA_ICMS_ST, I.PERCENTUAL_MVA_ST, NULL "
          "REDUCAO_ST, "
          "I.ALIQ_ICMS_INTERNA_UF_DESTINO INTERNA_DESTINO, I.ALIQUOTA_ICMS_INTER INTERESTADUAL, "
          "I.PERCENTUAL_ICMS_INTER_PART PARTILHA, I.PERCENTUAL_COMBATE_POBREZA POBREZA, "
          "I.BASE_CALCULO_ICMS_UF_DESTINO BASE_DESTINO, I.VALOR_COMBATE_POBREZA FCP_DESTINO, "
          "I.VALOR_ICMS_INTER_UF_DESTINO ICMS_DESTINO, I.VALOR_ICMS_INTER_UF_REM "
          "ICMS_REMETENTE, P.CEST, "
          "SUBSTR(PD.PEDIDO_CLIENTE, 1, 15) PEDIDO_CLIENTE, IP.CODIGO_ITEM_PEDIDO_CLIENTE, NULL "
          "BASE_ST_RETIDO, NULL ALIQUOTA_ST_RETIDO, NULL VALOR_ST_RETIDO, "
          "I.SEQUENCIAL_NOTA_SAIDA NOTA "
          "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
          "KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA LEFT "
          "JOIN "
          "KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.SEQUENCIAL_PRODUTO LEFT JOIN "
          "KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM = I.SEQUENCIAL_ITEM_PEDIDO LEFT JOIN "
          "KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE ") +
      ItensDasNotas("I", "S", notas);
  if (!digitados) return sql + " ORDER BY NOTA, 1, 2";
  return sql +
         " UNION ALL "
         "SELECT 2, I.SEQUENCIAL_ITEM_NOTA_SERVICO, TO_CHAR(I.CODIGO_PRODUTO), NVL(I.DESCRICAO, "
         "P.NOME), P.CLASSIFICACAO_FISCAL, TO_CHAR(NVL("
         "I.CODIGO_NATUREZA_OPERACAO, S.CODIGO_NATUREZA_OPERACAO)), NVL(I.CODIGO_UNIDADE_MEDIDA, "
         "NVL(P.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA)), " KAPRO_QUANTIDADE_ITEM_AVULSO("I", "S.CODIGO_EMPRESA") ", "
         "I.VALOR_UNITARIO, I.VALOR_TOTAL, I.CODIGO_SITUACAO_TRIBUTARIA, "
         "NVL(I.ALIQUOTA_ICMS_NFE, I.ICMS), I.MODALIDADE_ICMS, I.REDUCAO_BASE_ICMS, "
         "I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE, I.MODALIDADE_ICMS_ST, I.BASE_CALCULO_ICMS_ST, "
         "I.VALOR_ICMS_ST, I.SITUACAO_TRIBUTARIA_IPI, I.IPI, I.BASE_CALCULO_IPI, "
         "I.IPI_VALOR, I.SITUACAO_TRIBUTARIA_PIS, I.ALIQUOTA_PERCENTUAL_PIS, "
         "I.BASE_CALCULO_PIS, I.VALOR_PIS_NFE, I.SITUACAO_TRIBUTARIA_COFINS, "
         "I.ALIQUOTA_PERCENTUAL_COFINS, I.BASE_CALCULO_COFINS, I.VALOR_COFINS_NFE, "
         "I.DESCONTO_VALOR, I.VALOR_FRETE, NULL, I.SEQUENCIAL_ITEM_NOTA_SERVICO, "
         "P.CODIGO_MATERIAL, "
         "NULL, I.DESPESAS_ACESSORIAS, I.ALIQUOTA_ICMS_ST, NULL, I.REDUCAO_BASE_ICMS_ST, "
         "I.ALIQ_ICMS_INTERNA_UF_DESTINO, I.ALIQUOTA_ICMS_INTER, I.PERCENTUAL_ICMS_INTER_PART, "
         "I.PERCENTUAL_COMBATE_POBREZA, I.BASE_CALCULO_ICMS_UF_DESTINO, I.VALOR_COMBATE_POBREZA, "
         "I.VALOR_ICMS_INTER_UF_DESTINO, I.VALOR_ICMS_INTER_UF_REM, P.CEST, NULL, NULL, "
         "I.BASE_CALCULO_ICMS_ST_RETIDO, I.ALIQUOTA_ICMS_ST_RETIDO, I.VALOR_ICMS_ST_RETIDO, "
         "I.SEQUENCIAL_NOTA_SAIDA "
         "FROM KAPRO_MAT.ITEM_NOTA_SERVICO I JOIN KAPRO_MAT.NOTA_SAIDA S ON "
         "S.SEQUENCIAL_NOTA_SAIDA = "
         "I.SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = "
         "I.CODIGO_PRODUTO WHERE " +
         ItensDasNotas("I", "S", notas) +
         " AND NVL(I.TIPO, 'P') = 'P' "
         "ORDER BY NOTA, 1, 2";
}
#undef KAPRO_ACRESCIMOS

// The columns each item reads after its source and source item.
constexpr int kColunasItem = 53;

std::string Digitos(const std::string& t) {
  std::string d;
  for (char c : t)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// A situation of two or three digits as the NF-e item keeps it: three, the origin first.
Variant Cst(const Variant& v, size_t digitos) {
  std::string t = Texto(v);
  if (t.empty()) return Variant::Null();
  if (t.size() < digitos) t = std::string(digitos - t.size(), '0') + t;
  return Variant(t.substr(t.size() - digitos));
}

// The codes of which the NF-e item keeps the digits alone (Null without any): of every item its
// NCM, CFOP and ICMS situation, of a typed item also its IPI, PIS and COFINS situations; their
// places among the values ItensSql reads after the source and the source item.
constexpr size_t kCodigosFaturado[] = {2, 3, 8};
constexpr size_t kCodigosDigitado[] = {2, 3, 8, 17, 21, 25};

void SoDigitos(Variant& v) {
  const std::string d = Digitos(Texto(v));
  v = d.empty() ? Variant::Null() : Variant(d);
}

// One NF-e item as ItensSql reads it: its source (1 billed, 2 typed), its source item, the
// values in the order of kLinhaItemNfe's parameters after the NF-e's, the number and the origin,
// its invoice and the number drawn for it.
struct ItemNfe {
  int fonte = 0;
  Variant item;
  std::vector<Variant> valores;
  Variant nota, numero;
};

// The read of the items of `notas` invoices (:N0 ...), by invoice, as ItensSql; with `numerar`,
// each draws the number of its NF-e item as it is read. LeItensNfe gives them, the numbers drawn
// in the items' order.
std::string ItensNfeSql(size_t notas, bool numerar, bool digitados = true) {
  const std::string sql = ItensSql(notas, digitados);
  return numerar ? "SELECT X.*, KAPRO_NFE.SQ_ITEM_NOTA.NEXTVAL FROM (" + sql +
                       ") X ORDER BY X.NOTA, X.FONTE, X.ORDEM"
                 : sql;
}

std::vector<ItemNfe> LeItensNfe(db::Statement& q, bool numerar) {
  std::vector<ItemNfe> itens;
  std::vector<Variant> numeros;
  while (q.Next()) {
    ItemNfe it{static_cast<int>(q.Value(0).AsInteger()), q.Value(1), {}, {}, {}};
    for (int c = 2; c < 2 + kColunasItem; ++c) it.valores.push_back(q.Value(c));
    if (it.fonte == 1)
      for (size_t c : kCodigosFaturado) SoDigitos(it.valores[c]);
    else
      for (size_t c : kCodigosDigitado) SoDigitos(it.valores[c]);
    it.nota = q.Value(2 + kColunasItem);
    if (numerar) numeros.push_back(q.Value(3 + kColunasItem));
    itens.push_back(std::move(it));
  }
  q.Close();
  NumerosEmOrdem(numeros);
  for (size_t k = 0; k < numeros.size(); ++k) itens[k].numero = numeros[k];
  return itens;
}

// The NF-e item's values in the order of kLinhaItemNfe's parameters.
std::vector<Variant> ValoresItemNfe(const Variant& nfe, int numero, std::vector<Variant> it) {
  const Variant cst = Cst(it[8], 3);
  it[8] = cst;
  it[17] = Cst(it[17], 2);
  it[21] = Cst(it[21], 2);
  it[25] = Cst(it[25], 2);
  it[3] = Variant(Texto(it[3]).substr(0, 4));
  it.insert(it.begin(), {nfe, Variant(numero)});
  it.insert(it.begin() + 10, cst.IsNull() ? Variant(0) : Variant(Texto(cst).substr(0, 1)));
  return it;
}

const char* const kInsereItemNfe =
    "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
    "CODIGO_PRODUTO, DESCRICAO, NCM, CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
    "ORIGEM_MERCADORIA, CST_ICMS, ALIQUOTA_ICMS, MODALIDADE_ICMS, ALIQUOTA_REDUCAO, "
    "BASE_CALCULO_ICMS, VALOR_ICMS, MODALIDADE_ICMS_ST, BASE_CALCULO_ICMS_ST, VALOR_ICMS_ST, "
    "CST_IPI, ALIQUOTA_IPI, BASE_CALCULO_IPI, VALOR_IPI, CST_PIS, ALIQUOTA_PIS, "
    "BASE_CALCULO_PIS, VALOR_PIS, CST_COFINS, ALIQUOTA_COFINS, BASE_CALCULO_COFINS, "
    "VALOR_COFINS, VALOR_DESCONTO, VALOR_FRETE, SEQUENCIAL_ITEM_PEDIDO, "
    "SEQUENCIAL_ITEM_NOTA_SERVICO, CODIGO_MATERIAL, VALOR_SEGURO, VALOR_OUTRAS_DESPESAS, "
    "ALIQUOTA_ICMS_ST, PERCENTUAL_MVA_ST, ALIQUOTA_REDUCAO_ST, ALIQ_ICMS_INTERNA_UF_DESTINO, "
    "ALIQUOTA_ICMS_INTER, PERCENTUAL_ICMS_INTER_PART, PERCENTUAL_COMBATE_POBREZA, "
    "BASE_CALCULO_ICMS_UF_DESTINO, VALOR_FCP_UF_DESTINO, VALOR_ICMS_UF_DESTINO, "
    "VALOR_ICMS_UF_REMETENTE, CEST, PEDIDO_CLIENTE, ITEM_PEDIDO_CLIENTE, BASE_CALCULO_ST_RETIDO, "
    "ALIQUOTA_ST_RETIDO, VALOR_ICMS_ST_RETIDO) VALUES ";
const char* const kLinhaItemNfe =
    ":F, :NI, :PR, :DS, :NCM, :CFOP, :UN, :Q, :VU, :VT, :OR, "
    ":CST, :AI, :MI, :RI, :BI, :VI, :MST, :BST, :VST, :CIPI, :AIPI, :BIPI, :VIPI, :CPIS, "
    ":APIS, :BPIS, :VPIS, :CCOF, :ACOF, :BCOF, :VCOF, :DE, :FR, :IP, :IS, :MAT, :SEG, :OUT, "
    ":AST, :MVA, :RST, :IDE, :IIN, :IPA, :FCP, :BDE, :VFD, :VID, :VIR, :CEST, :XPED, :NPED, "
    ":BSR, :ASR, :VSR)";

void InsereItemNfe(db::Connection& conn, const Variant& nfe, int numero, std::vector<Variant> it) {
  conn.ExecSQL(std::string(kInsereItemNfe) + "(KAPRO_NFE.SQ_ITEM_NOTA.NEXTVAL, " + kLinhaItemNfe,
               ValoresItemNfe(nfe, numero, std::move(it)));
}

// NF-e item `numero` written again from `valores` (in ItensSql's order after the source item).
void TrocaItemNfe(db::Connection& conn, const Variant& nfe, int numero,
                  std::vector<Variant> valores) {
  conn.ExecSQL("DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :F AND NUMERO_ITEM = :N",
               {nfe, Variant(numero)});
  InsereItemNfe(conn, nfe, numero, std::move(valores));
}

// The NF-e rows `nfes` of the invoices `notas` get their invoices' items `itens` (read numbered),
// numbered from 1 each; a new NF-e row has no items to take away.
void GravaItens(db::Connection& conn, const std::vector<Variant>& notas,
                const std::vector<Variant>& nfes, const std::vector<bool>& novas,
                std::vector<ItemNfe> itens) {
  for (size_t k = 0; k < notas.size(); ++k)
    if (!novas[k])
      db::ExecBatched(conn, "DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :F", {nfes[k]});
  std::map<double, size_t> daNota;
  for (size_t k = 0; k < notas.size(); ++k) daNota[notas[k].AsFloat()] = k;
  std::vector<std::vector<Variant>> linhas;
  std::vector<int> numeros(notas.size(), 0);
  for (ItemNfe& it : itens) {
    const size_t k = daNota.at(it.nota.AsFloat());
    linhas.push_back(ValoresItemNfe(nfes[k], ++numeros[k], std::move(it.valores)));
    linhas.back().insert(linhas.back().begin(), it.numero);
  }
  InsereLinhas(conn, kInsereItemNfe, std::string("(:ID, ") + kLinhaItemNfe, linhas);
}

// A CPF (11 digits) or CNPJ (14) with its check digits right.
bool DocumentoValido(const std::string& digitos) {
  if (digitos.size() == 11) return ValidaCPF(digitos);
  return digitos.size() == 14 && ValidaCNPJ(digitos);
}

// The NF-e's recipient is the invoice's customer: the entity it is linked to, else the one of
// its CNPJ/CPF, which must be the customer's own document (an invoice to a supplier goes to the
// supplier's entity). Refuses, naming the customer, one without CNPJ/CPF (unless abroad), one
// whose CNPJ/CPF has wrong check digits, one linked to an entity of another document (or of
// none) and one without an entity; for model 55, a recipient in Brazil without a whole address
// (the missing fields named). Returns each invoice's entity; the first invoice refused, in their
// order, refuses them all.
// DestinatariosSql reads the recipients of `notas` invoices (:N0 ...), DestinatariosNfe takes
// those of the invoices `notas` from the read.
std::string DestinatariosSql(size_t notas) {
  return "SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, KAPRO.SO_NUMERO(C.CGC), CASE WHEN "
         "UPPER(C.UF) = 'EX' THEN 1 ELSE 0 END, C.ID_ENTIDADE, KAPRO.SO_NUMERO(EL.CPF_CNPJ), "
         "EL.ID_ENTIDADE, (SELECT F.ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR F WHERE "
         "F.CODIGO_FORNECEDOR = S.CODIGO_FORNECEDOR), S.SEQUENCIAL_NOTA_SAIDA FROM "
         "KAPRO_MAT.NOTA_SAIDA S LEFT JOIN "
         "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN KAPRO_VEN.ENTIDADE "
         "EL ON EL.ID_ENTIDADE = " KAPRO_ENTIDADE_CLIENTE(
             "C") " WHERE S.SEQUENCIAL_NOTA_SAIDA IN " +
         ListaParametros("N", notas);
}

std::vector<Variant> DestinatariosNfe(db::Connection& conn, db::Statement& q,
                                      const std::vector<Variant>& notas) {
  std::map<double, std::vector<Variant>> lidas;
  while (q.Next()) {
    std::vector<Variant> linha;
    for (int c = 0; c < 8; ++c) linha.push_back(q.Value(c));
    lidas[q.Value(8).AsFloat()] = std::move(linha);
  }
  q.Close();
  // Each invoice's entity, its customer's name where its address is to be checked, and the
  // first refusal of its customer's document (the invoices after it are not looked at).
  std::vector<Variant> entidades;
  std::vector<std::string> clientes;
  std::string recusa;
  for (const Variant& nota : notas) {
    std::vector<Variant> l(8);
    if (const auto lida = lidas.find(nota.AsFloat()); lida != lidas.end()) l = lida->second;
    if (l[0].IsNullOrEmpty()) {
      entidades.push_back(l[7]);
      clientes.emplace_back();
      continue;
    }
    const std::string cliente = Texto(l[0]) + " - " + Texto(l[1]);
    const std::string documento = Texto(l[2]);
    const bool exterior = l[3].AsInteger() == 1;
    const Variant ligada = l[4], entidade = l[6];
    const std::string documentoEntidade = Texto(l[5]);
    if (documento.empty() && !exterior)
      recusa = "O cliente " + cliente + " não possui CNPJ/CPF cadastrado para a NF-e.";
    else if (!exterior && !documento.empty() && !DocumentoValido(documento))
      recusa = "O cliente " + cliente + " possui CNPJ/CPF " + documento +
               " com dígito verificador inválido.";
    else if (!ligada.IsNullOrEmpty() && !documento.empty() && documentoEntidade != documento)
      recusa = "O cliente " + cliente + " (CNPJ/CPF " + documento + ") está ligado à entidade " +
               Texto(ligada) +
               (documentoEntidade.empty() ? ", que não tem CNPJ/CPF."
                                          : " de outro CNPJ/CPF (" + documentoEntidade + ").");
    else if (entidade.IsNullOrEmpty())
      recusa = "O cliente " + cliente + " não possui entidade cadastrada com o CNPJ/CPF " +
               documento + " para a NF-e.";
    if (!recusa.empty()) break;
    entidades.push_back(entidade);
    clientes.push_back(exterior ? std::string() : cliente);
  }
  // The addresses of the recipients in Brazil, of the invoices before the refusal.
  std::vector<Variant> enderecos;
  for (size_t k = 0; k < entidades.size(); ++k)
    if (!clientes[k].empty()) enderecos.push_back(entidades[k]);
  std::map<double, std::vector<Variant>> lidos;
  if (!enderecos.empty()) {
    auto e = conn.Prepare(
        "SELECT E.NOME, E.ENDERECO, E.BAIRRO, E.CIDADE, E.UF, (SELECT "
        "MIN(CI.CODIGO_MUNICIPIO_IBGE) FROM KAPRO_FIN.CIDADE CI WHERE UPPER(CI.DESCRICAO) = "
        "UPPER(E.CIDADE) AND CI.UF = UPPER(E.UF)), E.ID_ENTIDADE FROM KAPRO_VEN.ENTIDADE E "
        "WHERE E.ID_ENTIDADE IN " +
        ListaParametros("E", enderecos.size()));
    for (size_t k = 0; k < enderecos.size(); ++k) e->SetParam(static_cast<int>(k), enderecos[k]);
    e->Execute();
    while (e->Next()) {
      std::vector<Variant> linha;
      for (int c = 0; c < 6; ++c) linha.push_back(e->Value(c));
      lidos[e->Value(6).AsFloat()] = std::move(linha);
    }
    e->Close();
  }
  const char* const campos[] = {"logradouro", "bairro", "município", "UF",
                                "código IBGE do município"};
  for (size_t k = 0; k < entidades.size(); ++k) {
    if (clientes[k].empty()) continue;
    std::vector<Variant> l(6);
    if (const auto lido = lidos.find(entidades[k].AsFloat()); lido != lidos.end()) l = lido->second;
    std::string faltas;
    for (int c = 1; c <= 5; ++c)
      if (Texto(l[c]).empty() && !(c == 5 && Texto(l[3]).empty()))
        faltas += (faltas.empty() ? "" : ", ") + std::string(campos[c - 1]);
    if (!faltas.empty())
      db::RaiseApplicationError(-20001, "O destinatário " + Texto(l[0]) + " da NF-e (cliente " +
                                            clientes[k] + ") não possui endereço completo: falta " +
                                            faltas + ".");
  }
  if (!recusa.empty()) db::RaiseApplicationError(-20001, recusa);
  return entidades;
}

// The invoice's day at the time of day it is written (a date without a time), and its
// departure at the load list's time, never before the emission.
TDateTime ComHora(const Variant& dia, double hora) {
  const double d = dia.AsDateTime().Value;
  return TDateTime(d == std::floor(d) ? d + hora : d);
}

double HoraDoTexto(const std::string& hhmm) {
  int h = 0, m = 0, s = 0;
  if (std::sscanf(hhmm.c_str(), "%d:%d:%d", &h, &m, &s) < 2) return -1;
  return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

// The NF-e row's key on its invoice; GravaChave also on the row.
void GravaChaveNaNota(db::Connection& conn, const Variant& idNotaFiscal, const Variant& chave) {
  db::ExecBatched(conn,
                  "UPDATE KAPRO_MAT.NOTA_SAIDA SET CHAVE_ACESSO_NFE = :C WHERE ID_NOTA_FISCAL = :F",
                  {chave, idNotaFiscal});
}

void GravaChave(db::Connection& conn, const Variant& idNotaFiscal, const Variant& chave) {
  db::ExecBatched(conn,
                  "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :C WHERE ID_NOTA_FISCAL = :F",
                  {chave, idNotaFiscal});
  GravaChaveNaNota(conn, idNotaFiscal, chave);
}

// An NF-e row still in typing (or none yet) follows its invoice; one sent is left as it is.
bool EmDigitacao(const Variant& idNotaFiscal, const std::string& situacao) {
  return idNotaFiscal.IsNullOrEmpty() || situacao.empty() || situacao == "D";
}

}  // namespace

Variant NfeDaNotaAlteravel(db::Connection& conn, const Variant& nota) {
  auto q = conn.Prepare(
      "SELECT S.NOTA_SAIDA, NF.ID_NOTA_FISCAL, NF.SITUACAO, KAPRO_NFE.DESCRICAO_SITUACAO("
      "NF.SITUACAO) FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
      "NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE S.SEQUENCIAL_NOTA_SAIDA = :N");
  q->SetParam("N", nota);
  q->Execute();
  if (!q->Next()) return Variant::Null();
  const Variant numero = q->Value(0), nfe = q->Value(1);
  const std::string situacao = Texto(q->Value(2)), descricao = Texto(q->Value(3));
  q->Close();
  // A rejected note is made again as GERAR_NFE makes it: back in typing, without the text sent.
  if (situacao == "R")
    conn.ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D', ARQUIVO_TX2 = NULL WHERE "
        "ID_NOTA_FISCAL = :F",
        {nfe});
  else if (!EmDigitacao(nfe, situacao))
    db::RaiseApplicationError(-20001, "A Nota Fiscal " + Texto(numero) +
                                          " não pode mais ser alterada: sua NF-e já foi enviada "
                                          "(situação " +
                                          descricao + ").");
  return nfe;
}

LeituraNfeNotas::LeituraNfeNotas(db::Lote& lote, const std::vector<Variant>& notas, bool novas)
    : Notas(lote.Adiciona(
          "SELECT S.ID_NOTA_FISCAL, NF.SITUACAO, C.RAZAO_SOCIAL, NVL((SELECT N.NOME "
          "FROM KAPRO_MAT.NATUREZA_OPERACAO N WHERE N.CODIGO_NATUREZA_OPERACAO = "
          "S.CODIGO_NATUREZA_OPERACAO), CP.DESCRICAO), S.CODIGO_EMPRESA, S.NOTA_SAIDA, S.SERIE, "
          "S.SEQUENCIAL_ROMANEIO, S.DATA_EMISSAO, S.DATA_SAIDA, S.VALOR_TOTAL, S.TOTAL_PRODUTOS, "
          "S.SEQUENCIAL_CATEGORIA_PEDIDO, S.HORA_SAIDA, S.SEQUENCIAL_NOTA_SAIDA, E.UF, E.CGC "
          "FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN "
          "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL LEFT JOIN "
          "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN "
          "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
          "S.SEQUENCIAL_CATEGORIA_PEDIDO LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
          "S.CODIGO_EMPRESA WHERE S.SEQUENCIAL_NOTA_SAIDA IN " +
              ListaParametros("N", notas.size()),
          notas)),
      Destinatarios(lote.Adiciona(DestinatariosSql(notas.size()), notas)) {
  // Invoices just billed have no typed items.
  if (novas) Itens = &lote.Adiciona(ItensNfeSql(notas.size(), true, false), notas);
}

void GravaNfeNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                        const std::vector<Variant>& novasNfe) {
  db::Lote lote(conn);
  LeituraNfeNotas leitura(lote, notas);
  lote.Envia();
  GravaNfeNotasSaida(conn, notas, novasNfe, leitura);
}

// Writes the invoice's NF-e row in "D" (or brings the one it has in "D" up to date): company,
// number, series, dates, values, recipient, nature of operation, category, items and key. An
// NF-e already sent is left as it is.
void GravaNfeNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                        const std::vector<Variant>& novasNfe, LeituraNfeNotas& leitura) {
  db::Statement& q = leitura.Notas;
  db::Statement& destinatarios = leitura.Destinatarios;
  // Each invoice's columns, and its company's state and CNPJ.
  std::map<double, std::vector<Variant>> lidas, emitentes;
  while (q.Next()) {
    std::vector<Variant> linha;
    for (int c = 0; c < 14; ++c) linha.push_back(q.Value(c));
    lidas[q.Value(14).AsFloat()] = std::move(linha);
    emitentes[q.Value(14).AsFloat()] = {q.Value(15), q.Value(16)};
  }
  q.Close();
  // The invoices whose NF-e row is written, new or brought up to date (an NF-e sent is left).
  std::vector<size_t> escrever;
  for (size_t k = 0; k < notas.size(); ++k) {
    const auto lida = lidas.find(notas[k].AsFloat());
    if (lida == lidas.end())
      db::RaiseApplicationError(-20001, "Nota de saída " + Texto(notas[k]) + " não encontrada.");
    if (EmDigitacao(lida->second[0], Texto(lida->second[1]))) escrever.push_back(k);
  }
  if (escrever.empty()) return;
  std::vector<Variant> escritas;
  for (size_t k : escrever) escritas.push_back(notas[k]);
  const std::vector<Variant> entidades = DestinatariosNfe(conn, destinatarios, escritas);
  std::vector<Variant> nfes;
  std::vector<bool> novas;
  std::vector<std::vector<Variant>> novasLinhas;
  for (size_t e = 0; e < escrever.size(); ++e) {
    const size_t k = escrever[e];
    const Variant& nota = notas[k];
    const std::vector<Variant>& l = lidas.at(nota.AsFloat());
    Variant nfe = l[0];
    const Variant nome = l[2];
    std::string natureza = Texto(l[3]);
    std::vector<Variant> cabecalho(l.begin() + 4, l.begin() + 13);
    const std::string horaSaida = Texto(l[13]);
    const Variant& entidade = entidades[e];
    if (natureza.empty()) natureza = "VENDA";
    const double agora = conn.SysDate().Value - std::floor(conn.SysDate().Value);
    if (!cabecalho[4].IsNullOrEmpty()) {
      const TDateTime emissao = ComHora(cabecalho[4], agora);
      cabecalho[4] = Variant(emissao);
      if (!cabecalho[5].IsNullOrEmpty()) {
        const double hora = HoraDoTexto(horaSaida);
        const TDateTime saida = ComHora(cabecalho[5], hora < 0 ? agora : hora);
        cabecalho[5] = Variant(saida.Value < emissao.Value ? emissao : saida);
      }
    }
    const std::vector<Variant> valores{
        cabecalho[0], Variant(StrToFloatDef(Digitos(Texto(cabecalho[1])), 0)),
        cabecalho[2], cabecalho[3],
        cabecalho[4], cabecalho[5],
        cabecalho[6], cabecalho[7],
        cabecalho[8], entidade,
        nome,         Variant(natureza.substr(0, 60))};
    const bool nova = nfe.IsNullOrEmpty();
    if (!nova) {
      std::vector<Variant> args = valores;
      args.push_back(nfe);
      db::ExecBatched(
          conn,
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET CODIGO_EMPRESA = :EMP, NUMERO_DOCUMENTO = :NUM, SERIE "
          "= :SER, SEQUENCIAL_ROMANEIO = :ROM, DATA_EMISSAO = :EM, DATA_SAIDA_ENTRADA = :SA, "
          "VALOR_TOTAL = :VT, VALOR_PRODUTOS = :VP, CATEGORIA = :CAT, ID_ENTIDADE_DEST = :E, "
          "NOME_DEST = :D, NATUREZA_OPERACAO = :O WHERE ID_NOTA_FISCAL = :F",
          args);
    } else {
      // A new row is written whole, and the invoice takes it with its key.
      nfe = novasNfe[k].IsNullOrEmpty()
                ? conn.SelectValue("SELECT KAPRO_NFE.SQ_NOTA_FISCAL.NEXTVAL FROM DUAL")
                : novasNfe[k];
      novasLinhas.push_back({nfe, nota});
      novasLinhas.back().insert(novasLinhas.back().end(), valores.begin(), valores.end());
    }
    nfes.push_back(nfe);
    novas.push_back(nova);
  }
  // Invoices just billed had their items read before, and their new rows' keys are made of
  // what the rows are given: each row is written with its key.
  const bool feitas = leitura.Itens && novasLinhas.size() == notas.size();
  std::vector<Variant> chaves;
  for (std::vector<Variant>& linha : novasLinhas) {
    Variant chave;
    if (feitas) {
      std::vector<Variant> partes = emitentes.at(linha[1].AsFloat());
      // Emission date, model, series, number, emission type, no stored key.
      partes.insert(partes.end(),
                    {linha[6], Variant("55"), linha[4], linha[3], Variant(1), Variant::Null()});
      chave = ChaveDasPartes(partes, 55);
      chaves.push_back(chave);
    }
    linha.push_back(chave);
  }
  // The row is a model-55 document: its species is "NFe" ("NF" is the paper form), which the
  // managers' lists and stubs select by.
  InsereLinhas(
      conn,
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, "
      "TIPO_DOCUMENTO, ESPECIE, ORIGEM, SEQUENCIAL_NOTA, EMITENTE, MODELO_NF, "
      "USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, "
      "SEQUENCIAL_ROMANEIO, DATA_EMISSAO, DATA_SAIDA_ENTRADA, VALOR_TOTAL, VALOR_PRODUTOS, "
      "CATEGORIA, ID_ENTIDADE_DEST, NOME_DEST, NATUREZA_OPERACAO, CHAVE_ACESSO) VALUES ",
      "(:F, 'D', 1, 1, 'NFe', 'NS', :N, 0, '55', USER, SYSDATE, :EMP, :NUM, :SER, :ROM, "
      ":EM, :SA, :VT, :VP, :CAT, :E, :D, :O, :CH)",
      novasLinhas);
  // The items and the keys of the NF-e rows (written before them) read together; a new row's
  // invoice takes its key with the row, an invoice of a row it had takes its key.
  if (feitas) {
    GravaItens(conn, escritas, nfes, novas, LeItensNfe(*leitura.Itens, true));
  } else {
    db::Lote lote(conn);
    db::Statement& itens = lote.Adiciona(ItensNfeSql(escritas.size(), true), escritas);
    db::Statement& lidasChaves = lote.Adiciona(ChavesNotasFiscaisSql(nfes.size()), nfes);
    lote.Envia();
    GravaItens(conn, escritas, nfes, novas, LeItensNfe(itens, true));
    chaves = ChavesLidas(lidasChaves, nfes);
  }
  std::vector<std::vector<Variant>> chavesNfe, daNota;
  for (size_t k = 0; k < escritas.size(); ++k) {
    if (!feitas) chavesNfe.push_back({nfes[k], chaves[k]});
    if (novas[k])
      daNota.push_back({escritas[k], nfes[k], chaves[k]});
    else
      GravaChaveNaNota(conn, nfes[k], chaves[k]);
  }
  AtualizaLinhas(conn, "KAPRO_NFE.NOTA_FISCAL", "ID_NOTA_FISCAL", {"CHAVE_ACESSO"}, chavesNfe);
  AtualizaLinhas(conn, "KAPRO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA",
                 {"ID_NOTA_FISCAL", "CHAVE_ACESSO_NFE"}, daNota);
}

void GravaNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& novaNfe) {
  GravaNfeNotasSaida(conn, {nota}, {novaNfe});
}

void GravaItemNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& nfe, int fonte,
                           const Variant& item) {
  db::Lote lote(conn);
  db::Statement& q = lote.Adiciona(ItensNfeSql(1, false), {nota});
  lote.Envia();
  int numero = 0;
  for (ItemNfe& it : LeItensNfe(q, false)) {
    ++numero;
    if (it.fonte != fonte || it.item.AsFloat() != item.AsFloat()) continue;
    TrocaItemNfe(conn, nfe, numero, std::move(it.valores));
    return;
  }
}

void TrocaItemNfeDigitado(db::Connection& conn, const Variant& nfe, int numero,
                          std::vector<Variant> valores) {
  for (size_t c : kCodigosDigitado) SoDigitos(valores[c]);
  TrocaItemNfe(conn, nfe, numero, std::move(valores));
}

void GravaChaveAcesso(db::Connection& conn, const Variant& idNotaFiscal) {
  GravaChave(conn, idNotaFiscal, ChaveAcessoNotaFiscal(conn, idNotaFiscal));
}

void RegisterNfeNotaSaida(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA",
                       {[](db::RoutineCall& call) {
                          GravaNfeNotaSaida(call.Conn, call.Arg(0));
                          return Variant();
                        },
                        1,
                        1,
                        {}});
}

}  // namespace kapro::database::routines
