#include "sales/itens/item_pedido_regras.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/currency.h"
#include "core/format.h"

namespace kapro::item {

namespace {

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

}  // namespace

double ArredondaValor(int casas, double valor) {
  return Arredonda(casas, valor);
}

std::string Curto(double valor) {
  return FormatFloat("0.##########", valor);
}

PrecoEscolhido EscolhePreco(const PrecosTabela& p) {
  PrecoEscolhido r;
  const double minimo = ArredondaValor(4, p.Minimo), tabela = ArredondaValor(4, p.Tabela);
  const double liberado = ArredondaValor(4, p.Liberado), promocao = ArredondaValor(4, p.Promocao);
  const double acordo = ArredondaValor(4, p.Acordo);
  r.PrecoTabela = minimo > 0 ? minimo : tabela;
  const std::string valorTabela = FormatFloat("###,###,##0.0000", r.PrecoTabela);
  if (liberado > 0) {
    r.Preco = liberado;
    r.Descricao = "(*Preço Liberado*) - Valor Tabela: " + valorTabela;
  } else if (promocao > 0) {
    r.Preco = promocao;
    r.Descricao = "(*Preço Promocional*) - Valor Tabela: " + valorTabela;
  }
  if (r.Preco == 0) {
    r.Preco = r.PrecoTabela;
    r.Descricao.clear();
  }
  if (acordo > 0 && liberado <= 0) {
    r.Preco = acordo;
    r.Descricao = "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: " + valorTabela;
  }
  return r;
}

PrecosTabela LePrecos(db::Connection& conn, const pedido::ConsultaPreco& consulta,
                      const Variant& peso) {
  const pedido::LinhaPreco l = pedido::LePreco(conn, consulta, peso);
  return {l.PrecoMinimo, l.PrecoTabela, l.PrecoLiberado, l.PrecoPromocao, l.PrecoAcordo};
}

bool PermiteAlterarPreco(db::Connection& conn, const Variant& tabela) {
  auto st = conn.Prepare(
      "SELECT NVL(TT.PERMITIR_ALTERAR_PRECO, 1) FROM KAPRO_VEN.TABELA_PRECO TP LEFT JOIN "
      "KAPRO_VEN.TIPO_TABELA TT ON TT.ID_TIPO_TABELA = TP.ID_TIPO_TABELA WHERE "
      "TP.SEQUENCIAL_TABELA_PRECO = :T");
  st->SetParam("T", tabela);
  st->Execute();
  if (!st->Next()) return true;
  return st->AsFloat(0) == 1;
}

PesoMedio CalculaPesoMedio(const DadosPesoMedio& d) {
  PesoMedio r;
  r.xPeso = r.MediaPeso = d.KilosExpedidos;
  const bool porQuilo = d.CodigoUnidade == "KG";
  if (d.ExpedidoItem && d.KilosExpedidos != 0 && d.UnidadesExpedidas != 0) {
    if (!d.Unidade) {
      r.Descricao = "Unidade Média :";
      r.MediaQuantidade = static_cast<int>(d.UnidadesExpedidas);
      r.Media = FormatFloat(",0", r.MediaQuantidade);
    } else {
      r.Descricao = "Peso Médio :";
      if (!porQuilo) {
        r.Media = "0,000";
      } else {
        r.xPeso = d.KilosExpedidos / d.UnidadesExpedidas;
        r.Media = FormatFloat(",0.000", r.xPeso);
      }
    }
    return r;
  }
  if (d.PesoUnidade) {
    r.xPeso = *d.PesoUnidade;
    r.MediaPeso = r.xPeso * d.Quantidade;
  }
  if (!d.Unidade) {
    r.Descricao = "Unidade Média :";
    if (r.xPeso > 0 && d.Quantidade > 0) {
      r.MediaQuantidade =
          static_cast<int>(ArredondaInteiro(Currency::FromDouble(d.Quantidade / r.xPeso)));
      if (r.MediaQuantidade == 0) r.MediaQuantidade = 1;
    }
    r.Media = FormatFloat(",0", r.MediaQuantidade);
  } else {
    r.Descricao = "Peso Médio :";
    r.Media = porQuilo ? FormatFloat(",0.000", r.xPeso) : "0,000";
  }
  return r;
}

PesoMedio AtualizaPesoMedio(db::Connection& conn, const Variant& item, const Variant& produto,
                            bool unidade, const std::string& codigoUnidade, double quantidade,
                            bool expedidoItem, bool reservado, const Variant& empresa,
                            const Variant& almoxarifado) {
  DadosPesoMedio d;
  d.Unidade = unidade;
  d.CodigoUnidade = codigoUnidade;
  d.Quantidade = quantidade;
  d.ExpedidoItem = expedidoItem;
  auto exp = conn.Prepare(
      "SELECT SUM(NVL(QUANTIDADE_PESO, 0)), SUM(NVL(QUANTIDADE_EXPEDIDO, 0)) FROM "
      "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :I");
  exp->SetParam("I", item);
  exp->Execute();
  if (exp->Next()) {
    d.KilosExpedidos = exp->IsNull(0) ? 0 : exp->AsFloat(0);
    d.UnidadesExpedidas = exp->IsNull(1) ? 0 : exp->AsFloat(1);
  }
  exp->Close();
  const Variant liquido = conn.SelectValue(
      "SELECT PESO_LIQUIDO FROM KAPRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P", {produto});
  Variant peso = liquido;
  if (reservado) {
    peso = conn.SelectValue(
        "SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:P, :E, SYSDATE, :A) FROM DUAL",
        {produto, empresa, almoxarifado});
    if (Num(peso) == 0) peso = liquido;
  }
  if (!peso.IsNullOrEmpty()) d.PesoUnidade = peso.AsFloat();
  return CalculaPesoMedio(d);
}

double ValorTotal(double quantidade, double unitario, double desconto, bool unidade,
                  const std::string& codigoUnidade, double xPeso, bool semArredondar) {
  double bruto = quantidade * unitario;
  if (unidade && codigoUnidade == "KG") bruto = quantidade * unitario * xPeso;
  const double total = bruto - desconto / 100 * bruto;
  return semArredondar ? total : ArredondaValor(2, total);
}

double QuantidadeExpedida(db::Connection& conn, const Variant& item, bool unidade) {
  return Num(conn.SelectValue(
      unidade ? "SELECT SUM(NVL(QUANTIDADE_EXPEDIDO, 0)) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                "SEQUENCIAL_ITEM = :I"
              : "SELECT SUM(NVL(QUANTIDADE_PESO, 0)) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                "SEQUENCIAL_ITEM = :I",
      {item}));
}

std::optional<std::string> RecusaExpedicao(double expedida, double quantidade, bool refaturamento) {
  if (expedida > 0 && !refaturamento && quantidade < expedida)
    return "Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
           FormatFloat("###,###,##0.000", expedida) + ") serão aceitas.";
  return std::nullopt;
}

std::optional<std::string> RecusaComissao(bool visualizaComissao, const Variant& modo,
                                          double antiga, double nova) {
  if (!visualizaComissao || modo.IsNullOrEmpty()) return std::nullopt;
  if (modo.AsFloat() == 0 && nova < antiga)
    return "Usuário não possui permissão para reduzir o percentual de comissão!";
  if (modo.AsFloat() == 1 && nova > antiga)
    return "Usuário não possui permissão para aumentar o percentual de comissão!";
  return std::nullopt;
}

std::optional<std::string> RecusaTabelaItem(db::Connection& conn, const PedidoTabela& p) {
  // The table's number, company and type.
  auto t = conn.Prepare(
      "SELECT NUMERO_TABELA, CODIGO_EMPRESA FROM KAPRO_VEN.TABELA_PRECO WHERE "
      "SEQUENCIAL_TABELA_PRECO = :T");
  t->SetParam("T", p.Tabela);
  t->Execute();
  const Variant numero = t->Next() ? t->Value(0) : Variant::Null();
  t->Close();
  const Variant condicao = conn.SelectValue(
      "SELECT 1 FROM KAPRO_VEN.TABELA_PRECO_CONDICAO C JOIN KAPRO_VEN.TABELA_PRECO T ON "
      "T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO WHERE "
      "C.SEQUENCIAL_CONDICAO_PAGAMENTO = :C AND T.TIPO_PRECO = 'CA' AND T.NUMERO_TABELA = :N "
      "UNION SELECT 1 FROM KAPRO_VEN.ITEM_PRECO I JOIN KAPRO_VEN.TABELA_PRECO T ON "
      "T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO WHERE "
      "I.SEQUENCIAL_CONDICAO_PAGAMENTO = :C AND T.TIPO_PRECO = 'CO' AND T.NUMERO_TABELA = :N "
      "UNION SELECT 1 FROM KAPRO_VEN.TABELA_PRECO T WHERE T.TIPO_PRECO = 'UN' AND "
      "T.NUMERO_TABELA = :N",
      {p.Condicao, numero});
  if (condicao.IsNullOrEmpty())
    return "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela "
           "de preço informada neste Item !";
  // The latest occurrence of this table (by its key, so a shared number reads one table).
  const Variant situacao = conn.SelectValue(
      "SELECT SITUACAO FROM KAPRO_VEN.OCORRENCIA_TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T "
      "ORDER BY DATA DESC LIMIT 1",
      {p.Tabela});
  if (!situacao.IsNullOrEmpty() && situacao.AsString() == "B")
    return "Não é possível realizar esta operação com uma Tabela Bloqueada!";
  // With decentralised tables both owners must also be of the order's company.
  const std::string empresa = p.Descentralizada ? " AND T.CODIGO_EMPRESA = :E" : "";
  std::vector<Variant> valores = {numero, p.Representante, p.Cliente};
  if (p.Descentralizada) valores.push_back(p.Empresa);
  const Variant dono = conn.SelectValue(
      "SELECT 1 FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE R JOIN KAPRO_VEN.TABELA_PRECO T ON "
      "T.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :N AND "
      "R.CODIGO_REPRESENTANTE = :R AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_TABELA_PRECO "
      "CT WHERE CT.CODIGO_CLIENTE = :CL)" +
          empresa +
          " UNION SELECT 1 FROM KAPRO_FIN.CLIENTE_TABELA_PRECO C JOIN KAPRO_VEN.TABELA_PRECO T "
          "ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :N "
          "AND C.CODIGO_CLIENTE = :CL" +
          empresa,
      valores);
  if (dono.IsNullOrEmpty())
    return "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
  return std::nullopt;
}

bool CampanhaVigenteProduto(db::Connection& conn, const Variant& campanha, const Variant& empresa,
                            TDateTime data, const Variant& codigoProduto) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.CAMPANHA_FIFO C JOIN KAPRO_VEN.CAMPANHA_FIFO_ITEM I ON "
                  "I.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO JOIN KAPRO_VEN.PRODUTO P ON "
                  "P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE C.ID_CAMPANHA_FIFO = :C AND "
                  "C.CODIGO_EMPRESA = :E AND TRUNC(:D) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND "
                  "TRUNC(C.DATA_VIGENCIA_FINAL) AND P.CODIGO_PRODUTO = :P",
                  {campanha, empresa, Variant(data), codigoProduto})
              .IsNullOrEmpty();
}

bool CampanhaOferecida(db::Connection& conn, const Variant& empresa, TDateTime data,
                       const Variant& entidadeRepresentante, const Variant& numeroTabela,
                       const Variant& codigoProduto) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.CAMPANHA_FIFO C JOIN KAPRO_VEN.CAMPANHA_FIFO_ITEM I ON "
                  "I.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO JOIN KAPRO_VEN.PRODUTO P ON "
                  "P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE C.CODIGO_EMPRESA = :E AND "
                  "TRUNC(:D) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND "
                  "TRUNC(C.DATA_VIGENCIA_FINAL) AND P.CODIGO_PRODUTO = :P AND EXISTS (SELECT 1 "
                  "FROM KAPRO_VEN.CAMPANHA_FIFO_REPRESENTANTE CR JOIN KAPRO_FIN.REPRESENTANTE R "
                  "ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE JOIN KAPRO_VEN.ENTIDADE EN "
                  "ON EN.ID_ENTIDADE = R.ID_ENTIDADE WHERE CR.ID_CAMPANHA_FIFO = "
                  "C.ID_CAMPANHA_FIFO AND EN.CODIGO_ENTIDADE = :R) AND EXISTS (SELECT 1 FROM "
                  "KAPRO_VEN.CAMPANHA_FIFO_TABELA_PRECO CT JOIN KAPRO_VEN.TABELA_PRECO T ON "
                  "T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO WHERE "
                  "CT.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND T.NUMERO_TABELA = :N)",
                  {empresa, Variant(data), codigoProduto, entidadeRepresentante, numeroTabela})
              .IsNullOrEmpty();
}

double QuantidadeUnidadesItem(db::Connection& conn, const Variant& item) {
  return Num(conn.SelectValue(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO C WHERE "
      "C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) THEN (SELECT SUM(CASE WHEN I.TIPO_UNIDADE = "
      "'U' THEN I.QUANTIDADE ELSE 0 END * C.QUANTIDADE) FROM KAPRO_VEN.COMPOSICAO C WHERE "
      "C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) ELSE CASE WHEN I.TIPO_UNIDADE = 'U' THEN "
      "I.QUANTIDADE ELSE 0 END END FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO P ON "
      "P.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I",
      {item}));
}

std::optional<std::string> RecusaCriterio(double somaCriterios, double quantidadeCriterio,
                                          double anterior, double quantidadePedido) {
  const double total = somaCriterios + quantidadeCriterio - anterior;
  if (total <= quantidadePedido) return std::nullopt;
  return "Quantidade do critério(" + Curto(total) +
         ") deve ser menor ou igual a quantidade do Pedido(" + Curto(quantidadePedido) +
         ")!!\r\rObs: Aqui é considerado a quantidade da composição do produto.";
}

double TotalReferencias(db::Connection& conn, const Variant& item) {
  return Num(conn.SelectValue(
      "SELECT NVL(ROUND(SUM(QUANTIDADE_EXPORTADA), 3), 0) FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO "
      "WHERE SEQUENCIAL_ITEM = :I",
      {item}));
}

std::optional<std::string> RecusaExportacao(double totalReferencias, double quilosItem) {
  const double diferenca = totalReferencias - quilosItem;
  if (diferenca == 0) return std::nullopt;
  return std::string(
             "Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
         (diferenca > 0 ? "maior" : "menor") +
         " que a quantidade do item do Pedido! Quantidade exportada:" + Curto(totalReferencias) +
         ", Quantidade do pedido:" + Curto(quilosItem) + ".  Por Favor verifique!";
}

std::optional<std::string> UnidadeFaturamento(db::Connection& conn, const Variant& codigoProduto,
                                              const std::string& unidade) {
  const Variant d = conn.SelectValue(
      "SELECT U.DESCRICAO FROM KAPRO_MAT.UNIDADE_MEDIDA U JOIN KAPRO_MAT.CONVERSAO_UNIDADE C ON "
      "C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA JOIN KAPRO_VEN.PRODUTO P ON "
      "P.CODIGO_MATERIAL = C.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = :P AND "
      "U.CODIGO_UNIDADE_MEDIDA = :U",
      {codigoProduto, Variant(unidade)});
  if (d.IsNull()) return std::nullopt;
  return d.AsString();
}

}  // namespace kapro::item
