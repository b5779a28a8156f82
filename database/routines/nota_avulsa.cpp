// The database side of standalone invoices (ORIGEM 'M'): the validation that records divergences,
// the freight spread over the items, the invoice's tax lines, its cancellation, the assets it puts
// back and the write-off of the titles of a cancelled invoice; the item's product rules of IPI in
// the ICMS base and of monophasic fuel taxation.
#include <cmath>
#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Cents rounded half away from zero, as the database's ROUND.
double Centavos(double valor) {
  return std::round(valor * 100.0) / 100.0;
}

void Divergencia(db::Connection& conn, const Variant& nota, const std::string& descricao,
                 const Variant& a, const Variant& b) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA (ID_NOTA_SAIDA_DIVERGENCIA, "
      "SEQUENCIAL_NOTA_SAIDA, DESCRICAO, VALOR_A, VALOR_B) VALUES "
      "(KAPRO_MAT.SQ_NOTA_SAIDA_DIVERGENCIA.NEXTVAL, :NOTA, :DESCRICAO, :A, :B)",
      {nota, Variant(descricao), a, b});
}

// VALIDAR_NOTA_AVULSA(nota): the invoice's divergences written again: an invoice without items,
// products whose total differs from the items' (A the header, B the items), items without CFOP,
// an invoice without recipient.
Variant ValidarNotaAvulsa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  conn.ExecSQL("DELETE FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
               {nota});
  auto q = conn.Prepare(
      "SELECT NS.TOTAL_PRODUTOS, NS.CODIGO_CLIENTE, NS.CODIGO_FORNECEDOR, "
      "(SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
      "NS.SEQUENCIAL_NOTA_SAIDA), "
      "(SELECT NVL(SUM(I.VALOR_TOTAL), 0) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE "
      "I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA), "
      "(SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
      "NS.SEQUENCIAL_NOTA_SAIDA AND I.CODIGO_NATUREZA_OPERACAO IS NULL) "
      "FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA");
  q->SetParam("NOTA", nota);
  q->Execute();
  if (!q->Next()) db::RaiseApplicationError(-20001, "Nota " + Texto(nota) + " não encontrada.");
  const double produtos = Numero(q->Value(0));
  const bool semDestinatario = Numero(q->Value(1)) == 0 && Numero(q->Value(2)) == 0;
  const double itens = Numero(q->Value(3));
  const double somaItens = Numero(q->Value(4));
  const double semCfop = Numero(q->Value(5));
  if (semDestinatario)
    Divergencia(conn, nota, "Nota sem cliente ou fornecedor.", Variant::Null(), Variant::Null());
  if (itens == 0) {
    Divergencia(conn, nota, "Nota sem itens.", Variant::Null(), Variant::Null());
  } else if (std::llround(produtos * 100) != std::llround(somaItens * 100)) {
    Divergencia(conn, nota, "Total dos produtos difere da soma dos itens.", Variant(produtos),
                Variant(somaItens));
  }
  if (semCfop > 0)
    Divergencia(conn, nota, "Item sem natureza de operação.", Variant(semCfop), Variant::Null());
  return Variant();
}

// `valor` spread over the invoice's items by their totals into the item column `coluna` (a
// fixed text of this file), each share rounded to cents and the last item taking what the
// others leave (equal shares when the items total 0).
void RateiaPorItem(db::Connection& conn, const Variant& nota, double valor, const char* coluna) {
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_ITEM_NOTA_SERVICO, NVL(VALOR_TOTAL, 0) FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO");
  q->SetParam("NOTA", nota);
  q->Execute();
  std::vector<std::pair<Variant, double>> itens;
  double soma = 0;
  while (q->Next()) {
    itens.emplace_back(q->Value(0), Numero(q->Value(1)));
    soma += itens.back().second;
  }
  const std::string sql = std::string("UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET ") + coluna +
                          " = :V WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = :ITEM";
  double restante = valor;
  for (size_t i = 0; i < itens.size(); ++i) {
    const double parte = i + 1 == itens.size() ? Centavos(restante)
                         : soma != 0           ? Centavos(valor * itens[i].second / soma)
                                     : Centavos(valor / static_cast<double>(itens.size()));
    restante -= parte;
    conn.ExecSQL(sql, {Variant(parte), itens[i].first});
  }
}

// RATEIO_VALOR_FRETE(nota): the invoice's freight spread over its items (VALOR_FRETE).
Variant RateioValorFrete(db::RoutineCall& call) {
  const double frete = Numero(call.Conn.SelectValue(
      "SELECT FRETE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA", {call.Arg(0)}));
  RateiaPorItem(call.Conn, call.Arg(0), frete, "VALOR_FRETE");
  return Variant();
}

// RATEIO_VALOR_DESCONTO(nota): the invoice's discounts (NOTA_SAIDA_DESCONTO) spread over its
// items (DESCONTO_RATEADO).
Variant RateioValorDesconto(db::RoutineCall& call) {
  const double desconto = Numero(
      call.Conn.SelectValue("SELECT NVL(SUM(VALOR), 0) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE "
                            "SEQUENCIAL_NOTA_SAIDA = :NOTA",
                            {call.Arg(0)}));
  RateiaPorItem(call.Conn, call.Arg(0), desconto, "DESCONTO_RATEADO");
  return Variant();
}

// GERA_TRIBUTACAO_NOTA_AVULSA(nota): the generated tax lines from the standalone invoice's
// items.
Variant GeraTributacaoNotaAvulsa(db::RoutineCall& call) {
  static const ImpostoItens kImpostos[] = {
      {1, "NVL(ICMS, 0)", "NVL(BASE_CALCULO_ICMS, 0)", "NVL(VALOR_ICMS_NFE, 0)"},
      {2, "NVL(IPI, 0)", "NVL(BASE_CALCULO_IPI, 0)", "NVL(IPI_VALOR, 0)"},
      {1, "NVL(ALIQUOTA_ICMS_ST, 0)", "NVL(BASE_CALCULO_ICMS_ST, 0)", "NVL(VALOR_ICMS_ST, 0)", 5},
  };
  GeraTributacaoSaida(call.Conn, call.Arg(0), "KAPRO_MAT.ITEM_NOTA_SERVICO", kImpostos);
  return Variant();
}

// CANCELA_NOTA_SAIDA_AVULSA(nota): the invoice cancelled with the date and the session's user;
// its generated tax lines go.
Variant CancelaNotaSaidaAvulsa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  if (conn.SelectValue("SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
                       {nota})
          .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Nota " + Texto(nota) + " não encontrada.");
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, "
      "USUARIO_CANCELAMENTO = :USUARIO WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {Variant(conn.Session().User), nota});
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND ORIGEM = 'A'",
      {nota});
  return Variant();
}

// ATUALIZA_BEM(nota, bem, tipo de baixa, observação da baixa, objeto de custo, local, responsável,
// data da baixa, observação, situação, observação do local): the asset where the arguments put
// it; without a write-off type it is no longer written off (the date and observation are not
// kept here).
Variant AtualizaBem(db::RoutineCall& call) {
  const std::string baixa = call.Arg(2).IsNullOrEmpty() ? "NULL" : "DATA_BAIXA";
  call.Conn.ExecSQL(
      "UPDATE KAPRO_FIS.BEM SET CODIGO_OBJETO_CUSTO = :OBJETO, ID_LOCAL = :LOCAL, "
      "RESPONSAVEL = :RESPONSAVEL, OBSERVACAO_LOCAL = :OBSERVACAO, SITUACAO = :SITUACAO, "
      "DATA_BAIXA = " +
          baixa + " WHERE ID_BEM = :BEM",
      {call.Arg(4), call.Arg(5), call.Arg(6), call.Arg(10), call.Arg(9), call.Arg(1)});
  return Variant();
}

// IMPRIME_NOTA_AVULSA_PAPEL(nota): 1 when the invoice goes on paper (printed by hand, or of a
// category without fiscal validity), 0 when it is an e-document.
Variant ImprimeNotaAvulsaPapel(db::RoutineCall& call) {
  const Variant v = call.Conn.SelectValue(
      "SELECT CASE WHEN NVL(NS.NOTA_MANUAL, 0) = 1 OR NVL(C.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 1 "
      "THEN 1 ELSE 0 END FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
      "C.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO "
      "WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {call.Arg(0)});
  return v.IsNullOrEmpty() ? Variant(int64_t{0}) : v;
}

// GERA_CANCELAMENTO_TITULO(titulo, empresa, valor_atualizado, valor_baixa): the title written
// off by the company's cancellation settlement type (CODIGO_BAIXA_CANCELAMENTO_NOTA) for
// valor_baixa; settled when nothing is left open.
Variant GeraCancelamentoTitulo(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant titulo = call.Arg(0);
  const double baixa = Numero(call.Arg(3));
  if (baixa <= 0) return Variant();
  const Variant tipo = conn.SelectValue(
      "SELECT CODIGO_BAIXA_CANCELAMENTO_NOTA FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {call.Arg(1)});
  if (tipo.IsNullOrEmpty())
    db::RaiseApplicationError(-20001,
                              "Tipo de baixa de cancelamento de nota não informado nos "
                              "parâmetros de vendas da empresa " +
                                  Texto(call.Arg(1)) + ".");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, "
      "DATA_BASE) VALUES (KAPRO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, :T, :TIPO, TRUNC(SYSDATE), "
      ":V, :V2, TRUNC(SYSDATE))",
      {titulo, tipo, Variant(baixa), Variant(baixa)});
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = NVL(VALOR_RECEBIDO, 0) + :V, "
      "DATA_BAIXA = CASE WHEN VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0) - :V2 <= 0 "
      "THEN TRUNC(SYSDATE) ELSE DATA_BAIXA END WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(baixa), Variant(baixa), titulo});
  return Variant();
}

// GERAR_TITULO_NOTA_SAIDA_AVULSA(nota): the invoice's duplicatas (species DUP, origin F) from its
// payment condition, linked to it; nothing when it already has titles.
Variant GerarTituloNotaSaidaAvulsa(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  if (!conn.SelectValue("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                        "SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                        {nota})
           .IsNullOrEmpty())
    return Variant();
  auto q = conn.Prepare(
      "SELECT NS.CODIGO_EMPRESA, NS.CODIGO_CLIENTE, NS.NOTA_SAIDA, NS.DATA_EMISSAO, "
      "NS.VALOR_TOTAL, CP.CODIGO_CONDICAO_PAGAMENTO, NS.ID_ESPECIE_COBRANCA, "
      "NS.CODIGO_REPRESENTANTE, NS.CODIGO_INDICE FROM KAPRO_MAT.NOTA_SAIDA NS "
      "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
      "NS.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N");
  q->SetParam("N", nota);
  q->Execute();
  if (!q->Next()) db::RaiseApplicationError(-20001, "Nota " + Texto(nota) + " não encontrada.");
  TitulosNota t;
  t.Nota = nota;
  t.Empresa = q->Value(0);
  t.Cliente = q->Value(1);
  t.Numero = Texto(q->Value(2));
  t.Emissao = q->Value(3).AsDateTime();
  t.Total = Numero(q->Value(4));
  t.Condicao = q->Value(5);
  t.IdEspecie = q->Value(6);
  t.Representante = q->Value(7);
  t.Indice = q->Value(8);
  t.Pedido = Variant::Null();
  t.Especie = "DUP";
  q->Close();
  if (t.Cliente.IsNullOrEmpty() || t.Total <= 0) return Variant();
  GeraParcelasTitulos(conn, t);
  return Variant();
}

// SOMA_IPI_BASE_CALCULO_ICMS(categoria, cliente, produto): 1 when the IPI enters the ICMS base
// of the product (its SEQUENCIAL_PRODUTO) for the order category and the customer, by the most
// specific rule of REGRA_IPI_BASE_ICMS (an empty key of a rule matches any); 0 without a rule.
Variant SomaIpiBaseCalculoIcms(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(
      "SELECT SOMA_IPI_BASE_ICMS FROM KAPRO_MAT.REGRA_IPI_BASE_ICMS WHERE "
      "(SEQUENCIAL_CATEGORIA_PEDIDO IS NULL OR SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA) AND "
      "(CODIGO_CLIENTE IS NULL OR CODIGO_CLIENTE = :CLIENTE) AND (SEQUENCIAL_PRODUTO IS NULL OR "
      "SEQUENCIAL_PRODUTO = :PRODUTO) ORDER BY CASE WHEN SEQUENCIAL_PRODUTO IS NULL THEN 1 ELSE 0 "
      "END, CASE WHEN CODIGO_CLIENTE IS NULL THEN 1 ELSE 0 END, CASE WHEN "
      "SEQUENCIAL_CATEGORIA_PEDIDO IS NULL THEN 1 ELSE 0 END, ID_REGRA_IPI_BASE_ICMS");
  q->SetParam("CATEGORIA", call.Arg(0));
  q->SetParam("CLIENTE", call.Arg(1));
  q->SetParam("PRODUTO", call.Arg(2));
  q->Execute();
  const bool soma = q->Next() && Numero(q->Value(0)) == 1;
  return Variant(int64_t{soma ? 1 : 0});
}

// PRODUTO_TRIBUTACAO_MONOFASICA(sequencial_produto, tipo): 1 when a fuel origin row of the
// product is flagged monophasic for the kind (an origin row without kind is of kind "P"), else 0.
Variant ProdutoTributacaoMonofasica(db::RoutineCall& call) {
  const Variant v = call.Conn.SelectValue(
      "SELECT MAX(NVL(O.TRIBUTACAO_MONOFASICA, 0)) FROM KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL O "
      "INNER JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = O.CODIGO_PRODUTO WHERE "
      "P.SEQUENCIAL_PRODUTO = :PRODUTO AND NVL(O.TIPO_TRIBUTACAO_MONOFASICA, 'P') = :TIPO",
      {call.Arg(0), Variant(Texto(call.Arg(1)))});
  return Variant(int64_t{Numero(v) == 1 ? 1 : 0});
}

db::RoutineSpec Procedimento(int args, db::RoutineBody body) {
  return {std::move(body), args, args, {}};
}

}  // namespace

void RegisterNotaAvulsa(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.VALIDAR_NOTA_AVULSA",
                       Procedimento(1, ValidarNotaAvulsa));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.CANCELA_NOTA_SAIDA_AVULSA",
                       Procedimento(1, CancelaNotaSaidaAvulsa));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.GERAR_TITULO_NOTA_SAIDA_AVULSA",
                       Procedimento(1, GerarTituloNotaSaidaAvulsa));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.IMPRIME_NOTA_AVULSA_PAPEL",
                       SoLeitura(Funcao(1, ImprimeNotaAvulsaPapel, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.ATUALIZA_BEM",
                       Procedimento(11, AtualizaBem));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_FRETE",
                       Procedimento(1, RateioValorFrete));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_DESCONTO",
                       Procedimento(1, RateioValorDesconto));
  conn.RegisterRoutine("KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA",
                       Procedimento(1, GeraTributacaoNotaAvulsa));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.GERA_CANCELAMENTO_TITULO",
                       Procedimento(4, GeraCancelamentoTitulo));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.SOMA_IPI_BASE_CALCULO_ICMS",
                       SoLeitura(Funcao(3, SomaIpiBaseCalculoIcms, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PRODUTO_ORIGEM_COMBUSTIVEL.PRODUTO_TRIBUTACAO_MONOFASICA",
                       SoLeitura(Funcao(2, ProdutoTributacaoMonofasica, db::FieldType::Float)));
}

void GeraTributacaoSaida(db::Connection& conn, const Variant& nota, const std::string& itens,
                         std::span<const ImpostoItens> impostos) {
  db::ExecBatched(conn,
                  "DELETE FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND "
                  "ORIGEM = 'A'",
                  {nota});
  // A line is taxed when its rate and its tax in cents are above 0; an untaxed line has no base.
  // A fixed treatment writes only the lines that carry tax.
  for (const ImpostoItens& imposto : impostos) {
    const bool fixa = imposto.Tributacao != 0;
    const std::string tributado = "G.ALIQUOTA > 0 AND G.VALOR > 0";
    db::ExecBatched(
        conn,
        std::string(
            "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
            "SEQUENCIAL_NOTA_SAIDA, CODIGO_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, "
            "CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, ORIGEM) SELECT "
            "KAPRO_FIS.SQ_TRIBUTACAO_SAIDA.NEXTVAL, :NOTA, G.CFOP, :TIPO, ") +
            (fixa ? std::to_string(imposto.Tributacao)
                  : "CASE WHEN " + tributado + " THEN 1 ELSE 2 END") +
            ", CASE WHEN " + tributado +
            " THEN G.BASE ELSE 0 END, G.ALIQUOTA, G.VALOR, 'A' FROM (SELECT "
            "CODIGO_NATUREZA_OPERACAO CFOP, " +
            imposto.Aliquota + " ALIQUOTA, ROUND(SUM(" + imposto.Base + "), 2) BASE, ROUND(SUM(" +
            imposto.Valor + "), 2) VALOR FROM " + itens +
            " WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND CODIGO_NATUREZA_OPERACAO IS NOT NULL "
            "GROUP BY CODIGO_NATUREZA_OPERACAO, " +
            imposto.Aliquota + ") G " + (fixa ? "WHERE " + tributado + " " : std::string()) +
            "ORDER BY G.CFOP, G.ALIQUOTA",
        {nota, Variant(static_cast<int64_t>(imposto.Tipo))});
  }
}

}  // namespace kapro::database::routines
