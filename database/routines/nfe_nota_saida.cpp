// KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA: the NF-e row of an outgoing invoice (billed or
// standalone) as the e-document managers read it: its header with the recipient, its items
// with their tax rules and values, and its access key.
#include <string>
#include <vector>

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
// the one of its category's ICMS treatment. A billed item by weight is sold in kilograms; billing
// keeps no PIS or COFINS rule, so its items declare situation 49 (other outgoing operations)
// without tax.
const char* const kItens =
    "SELECT 1 FONTE, I.SEQUENCIAL_ITEM_SAIDA ORDEM, TO_CHAR(I.SEQUENCIAL_PRODUTO) PRODUTO, "
    "NVL(P.DESCRICAO_FATURAMENTO, P.NOME) DESCRICAO, KAPRO.SO_NUMERO(P.CLASSIFICACAO_FISCAL) "
    "NCM, KAPRO.SO_NUMERO(COALESCE(I.CODIGO_NATUREZA_OPERACAO, "
    "TO_CHAR(S.CODIGO_NATUREZA_OPERACAO), (SELECT TO_CHAR(MAX(G.CODIGO_NATUREZA_OPERACAO)) FROM "
    "KAPRO_VEN.ITEM_GRUPO_ICMS G WHERE G.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "S.SEQUENCIAL_CATEGORIA_PEDIDO))) CFOP, CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN 'KG' ELSE "
    "NVL(I.CODIGO_UNIDADE_MEDIDA, "
    "NVL(P.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA)) END UNIDADE, CASE WHEN "
    "I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.PESO ELSE I.QUANTIDADE END QUANTIDADE, "
    "ROUND(I.VALOR_UNITARIO * (100 - NVL(I.DESCONTO, 0)) / 100, 10) UNITARIO, I.VALOR_TOTAL, "
    "KAPRO.SO_NUMERO(I.CODIGO_SITUACAO_TRIBUTARIA) CST, I.ALIQUOTA_ICMS, NULL MODALIDADE, "
    "I.ALIQUOTA_REDUCAO, I.BASE_CALCULO_ICMS, I.VALOR_ICMS, NULL MODALIDADE_ST, NULL BASE_ST, "
    "NULL VALOR_ST, CASE WHEN NVL(I.VALOR_IPI, 0) > 0 THEN '50' END CST_IPI, I.ALIQUOTA_IPI, "
    "CASE WHEN NVL(I.VALOR_IPI, 0) > 0 THEN I.VALOR_TOTAL END BASE_IPI, I.VALOR_IPI, '49' "
    "CST_PIS, 0 ALIQUOTA_PIS, 0 BASE_PIS, 0 VALOR_PIS, '49' CST_COFINS, 0 ALIQUOTA_COFINS, 0 "
    "BASE_COFINS, 0 VALOR_COFINS, NULL DESCONTO, NULL FRETE, I.SEQUENCIAL_ITEM_PEDIDO, NULL "
    "ITEM_SERVICO, P.CODIGO_MATERIAL FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
    "KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA LEFT JOIN "
    "KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE "
    "I.SEQUENCIAL_NOTA_SAIDA = :N "
    "UNION ALL "
    "SELECT 2, I.SEQUENCIAL_ITEM_NOTA_SERVICO, TO_CHAR(I.CODIGO_PRODUTO), NVL(I.DESCRICAO, "
    "P.NOME), KAPRO.SO_NUMERO(P.CLASSIFICACAO_FISCAL), KAPRO.SO_NUMERO(TO_CHAR(NVL("
    "I.CODIGO_NATUREZA_OPERACAO, S.CODIGO_NATUREZA_OPERACAO))), NVL(I.CODIGO_UNIDADE_MEDIDA, "
    "NVL(P.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA)), NVL(I.QUANTIDADE, I.PESO), "
    "I.VALOR_UNITARIO, I.VALOR_TOTAL, KAPRO.SO_NUMERO(I.CODIGO_SITUACAO_TRIBUTARIA), "
    "NVL(I.ALIQUOTA_ICMS_NFE, I.ICMS), I.MODALIDADE_ICMS, I.REDUCAO_BASE_ICMS, "
    "I.BASE_CALCULO_ICMS, I.VALOR_ICMS_NFE, I.MODALIDADE_ICMS_ST, I.BASE_CALCULO_ICMS_ST, "
    "I.VALOR_ICMS_ST, KAPRO.SO_NUMERO(I.SITUACAO_TRIBUTARIA_IPI), I.IPI, I.BASE_CALCULO_IPI, "
    "I.IPI_VALOR, KAPRO.SO_NUMERO(I.SITUACAO_TRIBUTARIA_PIS), I.ALIQUOTA_PERCENTUAL_PIS, "
    "I.BASE_CALCULO_PIS, I.VALOR_PIS_NFE, KAPRO.SO_NUMERO(I.SITUACAO_TRIBUTARIA_COFINS), "
    "I.ALIQUOTA_PERCENTUAL_COFINS, I.BASE_CALCULO_COFINS, I.VALOR_COFINS_NFE, "
    "I.DESCONTO_VALOR, I.VALOR_FRETE, NULL, I.SEQUENCIAL_ITEM_NOTA_SERVICO, P.CODIGO_MATERIAL "
    "FROM KAPRO_MAT.ITEM_NOTA_SERVICO I JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = "
    "I.SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = "
    "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :N AND NVL(I.TIPO, 'P') = 'P' "
    "ORDER BY 1, 2";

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

// One NF-e item as `kItens` reads it: its source (1 billed, 2 typed), its source item and the
// values in the order of kLinhaItemNfe's parameters after the NF-e's, the number and the origin.
struct ItemNfe {
  int fonte = 0;
  Variant item;
  std::vector<Variant> valores;
};

// With `numeros`, each item draws the number of its NF-e item as it is read, in order.
std::vector<ItemNfe> ItensNfe(db::Connection& conn, const Variant& nota,
                              std::vector<Variant>* numeros = nullptr) {
  std::vector<ItemNfe> itens;
  auto q = conn.Prepare(numeros ? std::string("SELECT X.*, KAPRO_NFE.SQ_ITEM_NOTA.NEXTVAL FROM (") +
                                      kItens + ") X ORDER BY 1, 2"
                                : std::string(kItens));
  q->SetParam("N", nota);
  q->Execute();
  while (q->Next()) {
    ItemNfe it{static_cast<int>(q->Value(0).AsInteger()), q->Value(1), {}};
    for (int c = 2; c < 36; ++c) it.valores.push_back(q->Value(c));
    if (numeros) numeros->push_back(q->Value(36));
    itens.push_back(std::move(it));
  }
  q->Close();
  if (numeros) NumerosEmOrdem(*numeros);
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
    "SEQUENCIAL_ITEM_NOTA_SERVICO, CODIGO_MATERIAL) VALUES ";
const char* const kLinhaItemNfe =
    ":F, :NI, :PR, :DS, :NCM, :CFOP, :UN, :Q, :VU, :VT, :OR, "
    ":CST, :AI, :MI, :RI, :BI, :VI, :MST, :BST, :VST, :CIPI, :AIPI, :BIPI, :VIPI, :CPIS, "
    ":APIS, :BPIS, :VPIS, :CCOF, :ACOF, :BCOF, :VCOF, :DE, :FR, :IP, :IS, :MAT)";

void InsereItemNfe(db::Connection& conn, const Variant& nfe, int numero, std::vector<Variant> it) {
  conn.ExecSQL(std::string(kInsereItemNfe) + "(KAPRO_NFE.SQ_ITEM_NOTA.NEXTVAL, " + kLinhaItemNfe,
               ValoresItemNfe(nfe, numero, std::move(it)));
}

// A new NF-e row has no items to take away.
void GravaItens(db::Connection& conn, const Variant& nota, const Variant& nfe, bool nova) {
  if (!nova)
    db::ExecBatched(conn, "DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :F", {nfe});
  std::vector<Variant> numeros;
  std::vector<std::vector<Variant>> linhas;
  for (ItemNfe& it : ItensNfe(conn, nota, &numeros)) {
    linhas.push_back(
        ValoresItemNfe(nfe, static_cast<int>(linhas.size()) + 1, std::move(it.valores)));
    linhas.back().insert(linhas.back().begin(), numeros[linhas.size() - 1]);
  }
  InsereLinhas(conn, kInsereItemNfe, std::string("(:ID, ") + kLinhaItemNfe, linhas);
}

// The recipient is the customer's entity: its link, else the entity of the customer's code,
// else the one of its CNPJ. Writes the invoice's NF-e row in "D" (or brings the one it has
// in "D" up to date): company, number, series, dates, values, recipient, nature of operation,
// category, items and key. An NF-e already sent is left as it is.
}  // namespace

void GravaNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& novaNfe) {
  auto q = conn.Prepare(
      "SELECT S.ID_NOTA_FISCAL, NF.SITUACAO, COALESCE(C.ID_ENTIDADE, (SELECT MIN(E.ID_ENTIDADE) "
      "FROM KAPRO_VEN.ENTIDADE E WHERE E.CODIGO_ENTIDADE = C.CODIGO_CLIENTE), (SELECT "
      "MIN(E.ID_ENTIDADE) FROM KAPRO_VEN.ENTIDADE E WHERE E.CPF_CNPJ = KAPRO.SO_NUMERO(C.CGC))), "
      "C.RAZAO_SOCIAL, NVL((SELECT N.NOME "
      "FROM KAPRO_MAT.NATUREZA_OPERACAO N WHERE N.CODIGO_NATUREZA_OPERACAO = "
      "S.CODIGO_NATUREZA_OPERACAO), CP.DESCRICAO), S.CODIGO_EMPRESA, S.NOTA_SAIDA, S.SERIE, "
      "S.SEQUENCIAL_ROMANEIO, S.DATA_EMISSAO, S.DATA_SAIDA, S.VALOR_TOTAL, S.TOTAL_PRODUTOS, "
      "S.SEQUENCIAL_CATEGORIA_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN "
      "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL LEFT JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT JOIN "
      "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "S.SEQUENCIAL_CATEGORIA_PEDIDO WHERE S.SEQUENCIAL_NOTA_SAIDA = :N");
  q->SetParam("N", nota);
  q->Execute();
  if (!q->Next())
    db::RaiseApplicationError(-20001, "Nota de saída " + Texto(nota) + " não encontrada.");
  Variant nfe = q->Value(0);
  const std::string situacao = Texto(q->Value(1));
  const Variant entidade = q->Value(2), nome = q->Value(3);
  std::string natureza = Texto(q->Value(4));
  std::vector<Variant> cabecalho;
  for (int c = 5; c < 14; ++c) cabecalho.push_back(q->Value(c));
  q->Close();
  if (!nfe.IsNullOrEmpty() && !situacao.empty() && situacao != "D") return;
  if (natureza.empty()) natureza = "VENDA";
  const std::vector<Variant> valores{
      cabecalho[0], Variant(StrToFloatDef(Digitos(Texto(cabecalho[1])), 0)),
      cabecalho[2], cabecalho[3],
      cabecalho[4], cabecalho[5],
      cabecalho[6], cabecalho[7],
      cabecalho[8], entidade,
      nome,         Variant(natureza.substr(0, 60))};
  if (!nfe.IsNullOrEmpty()) {
    std::vector<Variant> args = valores;
    args.push_back(nfe);
    db::ExecBatched(
        conn,
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET CODIGO_EMPRESA = :EMP, NUMERO_DOCUMENTO = :NUM, SERIE = "
        ":SER, SEQUENCIAL_ROMANEIO = :ROM, DATA_EMISSAO = :EM, DATA_SAIDA_ENTRADA = :SA, "
        "VALOR_TOTAL = :VT, VALOR_PRODUTOS = :VP, CATEGORIA = :CAT, ID_ENTIDADE_DEST = :E, "
        "NOME_DEST = :D, NATUREZA_OPERACAO = :O WHERE ID_NOTA_FISCAL = :F",
        args);
    GravaItens(conn, nota, nfe, false);
    GravaChaveAcesso(conn, nfe);
    return;
  }
  // A new row is written whole, and the invoice takes it with its key.
  nfe = novaNfe.IsNullOrEmpty()
            ? conn.SelectValue("SELECT KAPRO_NFE.SQ_NOTA_FISCAL.NEXTVAL FROM DUAL")
            : novaNfe;
  std::vector<Variant> args{nfe, nota};
  args.insert(args.end(), valores.begin(), valores.end());
  db::ExecBatched(
      conn,
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, "
      "TIPO_DOCUMENTO, ESPECIE, ORIGEM, SEQUENCIAL_NOTA, EMITENTE, MODELO_NF, USUARIO_CRIACAO, "
      "DATA_CRIACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SEQUENCIAL_ROMANEIO, DATA_EMISSAO, "
      "DATA_SAIDA_ENTRADA, VALOR_TOTAL, VALOR_PRODUTOS, CATEGORIA, ID_ENTIDADE_DEST, NOME_DEST, "
      "NATUREZA_OPERACAO) VALUES (:F, 'D', 1, 1, 'NF', 'NS', :N, 0, '55', USER, SYSDATE, :EMP, "
      ":NUM, :SER, :ROM, :EM, :SA, :VT, :VP, :CAT, :E, :D, :O)",
      args);
  GravaItens(conn, nota, nfe, true);
  const Variant chave = ChaveAcessoNotaFiscal(conn, nfe);
  db::ExecBatched(conn,
                  "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :C WHERE ID_NOTA_FISCAL = :F",
                  {chave, nfe});
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = :F, CHAVE_ACESSO_NFE = :C WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N",
      {nfe, chave, nota});
}

void GravaItemNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& nfe, int fonte,
                           const Variant& item) {
  int numero = 0;
  for (ItemNfe& it : ItensNfe(conn, nota)) {
    ++numero;
    if (it.fonte != fonte || it.item.AsFloat() != item.AsFloat()) continue;
    conn.ExecSQL("DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :F AND NUMERO_ITEM = :N",
                 {nfe, Variant(numero)});
    InsereItemNfe(conn, nfe, numero, std::move(it.valores));
    return;
  }
}

void GravaChaveAcesso(db::Connection& conn, const Variant& idNotaFiscal) {
  const Variant chave = ChaveAcessoNotaFiscal(conn, idNotaFiscal);
  db::ExecBatched(conn,
                  "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :C WHERE ID_NOTA_FISCAL = :F",
                  {chave, idNotaFiscal});
  db::ExecBatched(conn,
                  "UPDATE KAPRO_MAT.NOTA_SAIDA SET CHAVE_ACESSO_NFE = :C WHERE ID_NOTA_FISCAL = :F",
                  {chave, idNotaFiscal});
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
