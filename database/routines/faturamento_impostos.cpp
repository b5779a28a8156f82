// Taxes of the outgoing invoices that billing writes: each item's ICMS treatment from its
// product's ICMS group, its IPI from the product's fiscal classification, the order's discounts
// on the invoice and its titles, and the invoice's totals from its items.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

namespace {

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Centavos(double valor) {
  return std::round(valor * 100.0 + (valor >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

// The ICMS group row of an item: the product's group, the invoice's order category and the
// region of the customer's state (the first row when the group repeats one).
const char* const kGrupoDoItem =
    "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_MAT.ESTADO UF ON UF.UF = CL.UF "
    "LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_ITEM_GRUPO_ICMS = (SELECT "
    "MIN(G2.SEQUENCIAL_ITEM_GRUPO_ICMS) FROM KAPRO_VEN.ITEM_GRUPO_ICMS G2 WHERE "
    "G2.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS AND G2.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "NS.SEQUENCIAL_CATEGORIA_PEDIDO AND G2.DESTINO = UF.CODIGO_REGIAO_UF) ";

// A situation whose tax code (the CST's last two digits) charges ICMS ST on the operation.
bool CobraSubstituicao(const std::string& cst) {
  if (cst.size() < 2) return false;
  const std::string codigo = cst.substr(cst.size() - 2);
  return codigo == "10" || codigo == "30" || codigo == "70";
}

}  // namespace

void AplicaGrupoIcmsItens(db::Connection& conn, const Variant& nota) {
  // The company pays IPI when the configuration recovers it.
  auto q = conn.Prepare(
      std::string("SELECT I.SEQUENCIAL_ITEM_SAIDA, G.CODIGO_SITUACAO_TRIBUTARIA, G.ALIQUOTA, "
                  "G.REDUCAO, G.CODIGO_NATUREZA_OPERACAO, NVL(PR.TRIBUTA_IPI, 0), "
                  "NVL(CF.ALIQUOTA_IPI, 0), (SELECT MAX(RECUPERA_IPI) FROM KAPRO.CONFIG_KAPRO) "
                  "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS "
                  "ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA ") +
      kGrupoDoItem +
      "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
      "CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL "
      "WHERE I.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY I.SEQUENCIAL_ITEM_SAIDA");
  q->SetParam("N", nota);
  q->Execute();
  std::vector<std::vector<Variant>> itens;
  while (q->Next()) {
    const bool contribuinteIpi = Numero(q->Value(7)) == 1;
    const double ipi = contribuinteIpi && Numero(q->Value(5)) == 1 ? Numero(q->Value(6)) : 0;
    itens.push_back({q->Value(0), q->Value(1), Variant(Numero(q->Value(2))),
                     Variant(Numero(q->Value(3))), q->Value(4), Variant(ipi)});
  }
  q->Close();
  AtualizaLinhas(conn, "KAPRO_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_ITEM_SAIDA",
                 {"CODIGO_SITUACAO_TRIBUTARIA", "ALIQUOTA_ICMS", "ALIQUOTA_REDUCAO",
                  "CODIGO_NATUREZA_OPERACAO", "ALIQUOTA_IPI"},
                 itens);
}

void DescontosPedidoNota(db::Connection& conn, const Variant& nota, const Variant& pedido) {
  auto q = conn.Prepare(
      "SELECT NVL(P.DESCONTO_PROMOCIONAL, 0), NVL(P.DESCONTO_ESPECIAL, 0), "
      "CASE WHEN C.SUFRAMA IS NOT NULL AND (C.DATA_VALIDADE_SUFRAMA IS NULL OR "
      "P.DATA_EMISSAO <= C.DATA_VALIDADE_SUFRAMA) THEN 1 ELSE 0 END, "
      "(SELECT NVL(SUM(VALOR_TOTAL), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :N) "
      "FROM KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
      "P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_PEDIDO = :P");
  q->SetParam("N", nota);
  q->SetParam("P", pedido);
  q->Execute();
  if (!q->Next()) return;
  const double promocional = Numero(q->Value(0)), especial = Numero(q->Value(1));
  const bool suframa = Numero(q->Value(2)) == 1;
  const double produtos = Numero(q->Value(3));
  q->Close();
  // The promotional rate of a customer under Suframa is the free-zone discount.
  struct Desconto {
    const char* Tipo;
    double Percentual;
  };
  double total = 0;
  for (const Desconto& d : {Desconto{suframa ? "SF" : "PR", promocional}, {"ES", especial}}) {
    if (d.Percentual <= 0) continue;
    const double valor = Centavos(produtos * d.Percentual / 100.0);
    total += valor;
    db::ExecBatched(conn,
                    "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
                    "SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL, VALOR) VALUES "
                    "(KAPRO_MAT.SQ_NOTA_SAIDA_DESCONTO.NEXTVAL, :N, :T, :P, :V)",
                    {nota, Variant(d.Tipo), Variant(d.Percentual), Variant(valor)});
  }
  if (total <= 0) return;
  db::ExecBatched(conn,
                  "UPDATE KAPRO_MAT.NOTA_SAIDA SET DESCONTO = :D WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                  {Variant(Centavos(total)), nota});
}

void DescontoFinanceiroTitulos(db::Connection& conn, const Variant& nota, double financeiro) {
  if (financeiro <= 0) return;
  struct Titulo {
    Variant Id;
    double Valor;
  };
  std::vector<Titulo> titulos;
  auto q = conn.Prepare(
      "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N");
  q->SetParam("N", nota);
  q->Execute();
  while (q->Next()) titulos.push_back({q->Value(0), Numero(q->Value(1))});
  q->Close();
  // Paid up to its due date, a title gets its share of the financial discount.
  for (const Titulo& t : titulos)
    db::ExecBatched(
        conn,
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET DESCONTO = :D, DATA_DESCONTO = DATA_VENCIMENTO "
        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(Centavos(t.Valor * financeiro / 100.0)), t.Id});
}

void TributaNotaSaida(db::Connection& conn, const Variant& nota) {
  struct Item {
    Variant Id;
    double Valor = 0, Aliquota = 0, Reducao = 0, AliquotaIpi = 0, Margem = 0, ReducaoSt = 0,
           Interno = 0;
    std::string Cst;
  };
  std::vector<Item> itens;
  auto q = conn.Prepare(
      std::string("SELECT I.SEQUENCIAL_ITEM_SAIDA, NVL(I.VALOR_TOTAL, 0), "
                  "NVL(I.ALIQUOTA_ICMS, 0), NVL(I.ALIQUOTA_REDUCAO, 0), "
                  "NVL(I.ALIQUOTA_IPI, 0), I.CODIGO_SITUACAO_TRIBUTARIA, "
                  "NVL(G.MARGEM_LUCRO, 0), NVL(G.REDUCAO_SUBSTITUICAO, 0), "
                  "NVL(G.ICMS_INTERNO, 0), NVL(NS.DESCONTO, 0) "
                  "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS "
                  "ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA ") +
      kGrupoDoItem + "WHERE I.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY I.SEQUENCIAL_ITEM_SAIDA");
  q->SetParam("N", nota);
  q->Execute();
  double desconto = 0, produtos = 0;
  while (q->Next()) {
    Item it;
    it.Id = q->Value(0);
    it.Valor = Numero(q->Value(1));
    it.Aliquota = Numero(q->Value(2));
    it.Reducao = Numero(q->Value(3));
    it.AliquotaIpi = Numero(q->Value(4));
    it.Cst = Texto(q->Value(5));
    it.Margem = Numero(q->Value(6));
    it.ReducaoSt = Numero(q->Value(7));
    it.Interno = Numero(q->Value(8));
    desconto = Numero(q->Value(9));
    produtos += it.Valor;
    itens.push_back(std::move(it));
  }
  q->Close();

  // The invoice's discount is shared among its items by value, the last one taking what
  // rounding left; each item's taxes are on its value less its share.
  double restante = desconto;
  std::vector<std::vector<Variant>> linhas;
  for (size_t i = 0; i < itens.size(); ++i) {
    Item& it = itens[i];
    const double parte = i + 1 == itens.size() || produtos <= 0
                             ? Centavos(restante)
                             : Centavos(desconto * it.Valor / produtos);
    restante -= parte;
    const double liquido = it.Valor - parte;
    const double base = Centavos(liquido * (100.0 - it.Reducao) / 100.0);
    const double icms = Centavos(base * it.Aliquota / 100.0);
    const double ipi = Centavos(liquido * it.AliquotaIpi / 100.0);
    double baseSt = 0, st = 0, aliquotaSt = 0;
    if (CobraSubstituicao(it.Cst) && it.Interno > 0) {
      aliquotaSt = it.Interno;
      baseSt =
          Centavos((liquido + ipi) * (1.0 + it.Margem / 100.0) * (100.0 - it.ReducaoSt) / 100.0);
      st = std::max(0.0, Centavos(baseSt * it.Interno / 100.0 - icms));
    }
    linhas.push_back({it.Id, Variant(parte), Variant(base), Variant(icms), Variant(ipi),
                      Variant(baseSt), Variant(aliquotaSt), Variant(st)});
  }
  AtualizaLinhas(conn, "KAPRO_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_ITEM_SAIDA",
                 {"VALOR_DESCONTO", "BASE_CALCULO_ICMS", "VALOR_ICMS", "VALOR_IPI",
                  "BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "VALOR_ICMS_ST"},
                 linhas);

  const char* const soma = "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :N";
  db::ExecBatched(
      conn,
      std::string("UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = (SELECT NVL(SUM(VALOR_TOTAL), "
                  "0) ") +
          soma + "), BASE_CALCULO_ICMS = (SELECT NVL(SUM(BASE_CALCULO_ICMS), 0) " + soma +
          "), VALOR_ICMS = (SELECT NVL(SUM(VALOR_ICMS), 0) " + soma +
          "), VALOR_IPI = (SELECT NVL(SUM(VALOR_IPI), 0) " + soma +
          "), BASE_ICMS_SUBSTITUICAO = (SELECT NVL(SUM(BASE_CALCULO_ICMS_ST), 0) " + soma +
          "), VALOR_ICMS_SUBSTITUICAO = (SELECT NVL(SUM(VALOR_ICMS_ST), 0) " + soma +
          "), VALOR_ICMS_ST = (SELECT NVL(SUM(VALOR_ICMS_ST), 0) " + soma +
          "), PESO_LIQUIDO = (SELECT NVL(SUM(PESO), 0) " + soma +
          "), PESO_BRUTO = (SELECT NVL(SUM(PESO_BRUTO), 0) " + soma +
          ") WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_TOTAL = NVL(TOTAL_PRODUTOS, 0) + NVL(VALOR_IPI, 0) "
      "+ NVL(VALOR_ICMS_SUBSTITUICAO, 0) + NVL(FRETE, 0) - NVL(DESCONTO, 0) "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
}

}  // namespace kapro::database::routines
