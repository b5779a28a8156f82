/*
 * Turns stored order, price and credit rows into decisions about a sales order, and writes its
 * closing, reopening and item removal. The readers load one row into a plain struct, and separate
 * functions without database access judge that struct: SituacaoDoPedido feeds ClassificaSituacao,
 * LePreco feeds VerificaPreco, and LeCredito or LeCreditoInstantaneo feeds the Ultrapassa checks.
 * No state is kept between calls; what persists lives in the database behind the connection passed
 * in. An absent row usually comes back as a default struct, so callers must tell zeros from real
 * values, for credit by testing Aberta. Refusals travel as Recusa values, while FechaPedido
 * reports a failed validation as a raised error.
 */
#include "sales/pedido_regras.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"

namespace kapro::pedido {

namespace {

// Null and empty both count as 0, so flag and COUNT queries can be compared directly: a permission
// that is null reads as not granted.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Prices are compared after rounding to four decimals, so binary noise or a fifth decimal does not
// cause a refusal: 10.00004 and 10 compare as equal.
double R4(double v) {
  return ArredondaDecimais(4, v);
}

// The limit is printed with four decimals, the same precision as the comparisons, so the user sees
// the value that the price was measured against.
Recusa PrecoMenor(double limite) {
  return {"Valor unitário não pode ser menor que " + FormatFloat("0.0000", limite) + " !", false,
          Foco::ValorUnitario};
}

}  // namespace

double ArredondaDecimais(int casas, double valor) {
  return Arredonda(casas, valor);
}

// Scales, cuts the fraction and scales back: 12.34567 with 4 places becomes 123456.7, then 123456,
// then 12.3456. Negative values move toward zero, so -12.34567 gives -12.3456.
double TruncaDecimais(int casas, double valor) {
  const double escala = std::pow(10.0, casas);
  return std::trunc(valor * escala) / escala;
}

// Derives three independent texts from one row. The first chain depends on its order, because the
// first matching branch wins; moving a branch changes the result for orders that satisfy several
// of them.
Situacao ClassificaSituacao(const DadosSituacao& d) {
  Situacao s;
  // An empty PedidoMix equals neither 0 nor 1, so it fails here and the order cannot become
  // "Pendente". A value of 1 is accepted only once the order is closed.
  const bool mixOk = d.PedidoMix == 0 || (d.PedidoMix == 1 && d.Fechado == 1);
  const bool valorOk = d.ValorTotal >= d.PedidoMinimo;
  // The automatic cut excuses a value below the minimum: with a total of 80, a minimum of 100 and
  // CorteAutomatico 1, a closed "E" order with items is still "Pendente". This test precedes the
  // registry test, so SituacaoSintegra "N" does not turn such an order into "Incompleto".
  if (d.Fechado == 1 && d.Situacao == "E" && d.QuantiaItens > 0 && mixOk &&
      (valorOk || d.CorteAutomatico == 1))
    s.SituacaoPed = "Pendente";
  // A billed order is done with: whatever its closing flag, value or registry state, it is
  // never incomplete (as in the order list).
  else if (d.Situacao != "C" && d.Situacao != "F" &&
           (d.Fechado == 0 || d.QuantiaItens == 0 || (!valorOk && d.CorteAutomatico == 0) ||
            d.SituacaoSintegra == "N"))
    s.SituacaoPed = "Incompleto";
  else if (d.Situacao == "A" && (d.QuantidadeExpedido != 0 || d.QuantidadePeso != 0) &&
           d.QuantiaItens == d.CountExpedido && valorOk)
    s.SituacaoPed = "Em Expedição";
  else if (d.Situacao == "A" && d.QuantiaItens == d.CountExpedido && valorOk)
    s.SituacaoPed = "Expedido";
  else if (d.Situacao == "A")
    s.SituacaoPed = "Aprovado";
  else if (d.Situacao == "C")
    s.SituacaoPed = "Cancelado";
  else if (d.Situacao == "F")
    s.SituacaoPed = "Faturado";
  else if (d.Situacao == "R")
    s.SituacaoPed = "Reprovado";
  // These codes are not the stored ones: "C" in SituacaoPedido means the order has items and
  // reaches its minimum, whereas a stored "C" is a cancelled order and yields "CA". The automatic
  // cut is not considered, so the order of 80 against a minimum of 100 gets "E" here even when it
  // is "Pendente" above.
  if (d.Situacao == "C")
    s.SituacaoPedido = "CA";
  else
    s.SituacaoPedido = d.QuantiaItens > 0 && valorOk ? "C" : "E";
  // Cancellation outranks billing, and billing outranks the load: a cancelled order that has an
  // invoice still reads "CANCELADO", and an invoiced order on a load reads "FATURADO". A 100
  // percent special discount counts as billed through the stored "F" alone, without needing an
  // invoice row.
  if (d.Situacao == "C")
    s.CondicaoPedido = "CANCELADO";
  else if (d.NotaSaida > 0 || d.PedidoPlataforma == 1 ||
           (d.DescontoEspecial == 100 && d.Situacao == "F"))
    s.CondicaoPedido = "FATURADO";
  else
    s.CondicaoPedido = d.TemRomaneio ? "EXPEDIDO" : "ABERTO";
  return s;
}

// The alias is joined into the text because a bind variable cannot stand for an identifier. It
// must match the alias in the caller's FROM clause and differ from IDP, which the subquery uses
// itself.
std::string SqlPedidoPlataformaAgrupado(const std::string& pedido) {
  return "CASE WHEN NVL(" + pedido +
         ".PEDIDO_PLATAFORMA, 0) = 1 AND EXISTS (SELECT 1 FROM "
         "KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP WHERE IDP.SEQUENCIAL_PEDIDO = " +
         pedido + ".SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END";
}

// Collects in one query everything ClassificaSituacao needs, so the classification rules stay in
// C++ and can be run on a hand-filled DadosSituacao.
Situacao SituacaoDoPedido(db::Connection& conn, const Variant& sequencialPedido) {
  // Item totals come from correlated subqueries instead of a join to the items, which would repeat
  // the order row per item. The columns are read by position further down, so inserting one here
  // means renumbering the reads after it.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ P.SITUACAO, NVL(P.FECHADO, 0), "
      "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO), "
      "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO AND I.EXPEDIDO = 1), "
      "(SELECT NVL(SUM(I.QUANTIDADE_PESO), 0) FROM KAPRO_VEN.ITEM_PEDIDO I "
      "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), "
      "(SELECT NVL(SUM(I.QUANTIDADE_EXPEDIDO), 0) FROM KAPRO_VEN.ITEM_PEDIDO I "
      "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), "
      "(SELECT NVL(SUM(KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE, "
      "I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, "
      "I.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, "
      "0, "
      "2)), 0) FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
      "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), "
      "NVL((SELECT MAX(E.PEDIDO_MINIMO) FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES E WHERE "
      "E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA AND E.CODIGO_REPRESENTANTE = "
      "P.CODIGO_REPRESENTANTE), 0), "
      "NVL(PA.CORTE_AUTOMATICO_PEDIDO, 0), "
      "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO), "
      "CASE WHEN NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) = 0 THEN 0 "
      "WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 AND NVL(T.TIPO_QTDE_NEGOCIADA, 'I') <> 'P' THEN 0 "
      "WHEN T.VARIACAO_UNIDADE_VENDIDA = 1 THEN 1 END, "
      "P.SITUACAO_SINTEGRA, NVL(P.DESCONTO_ESPECIAL, 0), P.SEQUENCIAL_ROMANEIO, " +
      SqlPedidoPlataformaAgrupado("P") +
      " FROM KAPRO_VEN.PEDIDO P "
      "LEFT JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO "
      "LEFT JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
      "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO > 0");
  st->SetParam("SEQUENCIAL_PEDIDO", sequencialPedido);
  st->Execute();
  // With no matching row the three texts come back empty, which is distinct from every classified
  // result because SituacaoPedido and CondicaoPedido are otherwise filled.
  if (!st->Next()) return {};
  DadosSituacao d;
  d.Situacao = st->IsNull(0) ? "" : st->AsString(0);
  d.Fechado = static_cast<int>(st->AsFloat(1));
  d.QuantiaItens = st->AsFloat(2);
  d.CountExpedido = st->AsFloat(3);
  d.QuantidadePeso = st->AsFloat(4);
  d.QuantidadeExpedido = st->AsFloat(5);
  d.ValorTotal = st->AsFloat(6);
  d.PedidoMinimo = st->AsFloat(7);
  d.CorteAutomatico = static_cast<int>(st->AsFloat(8));
  d.NotaSaida = static_cast<int>(st->AsFloat(9));
  // The CASE yields null for a variation other than 0 and 1. Leaving the optional empty keeps that
  // apart from 0, which would let the order pass the mix test.
  if (!st->IsNull(10)) d.PedidoMix = static_cast<int>(st->AsFloat(10));
  d.SituacaoSintegra = st->IsNull(11) ? "" : st->AsString(11);
  d.DescontoEspecial = st->AsFloat(12);
  // Only the presence of a load number matters; its value is not kept.
  d.TemRomaneio = !st->IsNull(13);
  d.PedidoPlataforma = static_cast<int>(st->AsFloat(14));
  return ClassificaSituacao(d);
}

// Matches the exact texts written by ClassificaSituacao, accents included, so renaming a situation
// there requires the same change here or its colour is lost. The numbers are laid out as 0xRRGGBB:
// "Incompleto" is pure red and "Aprovado" pure blue. The empty text gets no colour.
std::optional<uint32_t> CorSituacao(const std::string& s) {
  if (s == "Pendente") return 0x1E90FF;
  if (s == "Incompleto") return 0xFF0000;
  if (s == "Em Expedição") return 0x3CB371;
  if (s == "Expedido") return 0x008000;
  if (s == "Aprovado") return 0x0000FF;
  if (s == "Cancelado") return 0x8C008C;
  if (s == "Faturado") return 0x808080;
  if (s == "Reprovado") return 0xFF6F28;
  return std::nullopt;
}

LinhaPreco LePreco(db::Connection& conn, const ConsultaPreco& c, const Variant& peso) {
  // The fields are read by position from SELECT *, so the order of the columns returned by the
  // database function is part of the contract with the reads below.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ * FROM "
      "TABLE(KAPRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:SEQ_TABELA_PRECO, "
      ":SEQ_PRODUTO, :CODIGO_EMPRESA, :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, :DATA, "
      ":SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA, :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, "
      ":ID_SECAO_COMERCIAL, :PESO, :QUANTIDADE_PREVISTA, :SEQUENCIAL_ITEM_PEDIDO, "
      ":ID_CAMPANHA_FIFO))");
  // The table holds pointers into the caller's query object, which stays alive for the whole call,
  // so no Variant is copied to build it. Binding is by name, hence the order of the entries is
  // free.
  const std::pair<const char*, const Variant*> params[] = {
      {"SEQ_TABELA_PRECO", &c.Tabela},
      {"SEQ_PRODUTO", &c.Produto},
      {"CODIGO_EMPRESA", &c.Empresa},
      {"CODIGO_CLIENTE", &c.Cliente},
      {"SEQ_CONDICAO_PAGAMENTO", &c.Condicao},
      {"DATA", &c.Data},
      {"SEQUENCIAL_LINHA", &c.Linha},
      {"SEQUENCIAL_REGIAO_VENDA", &c.Regiao},
      {"CODIGO_REPRESENTANTE", &c.Representante},
      {"SEQ_ESPECIE_COBRANCA", &c.Especie},
      {"ID_SECAO_COMERCIAL", &c.Secao},
      {"QUANTIDADE_PREVISTA", &c.QuantidadePrevista},
      {"SEQUENCIAL_ITEM_PEDIDO", &c.Item},
      {"ID_CAMPANHA_FIFO", &c.CampanhaFifo}};
  for (const auto& [nome, valor] : params) st->SetParam(nome, *valor);
  // PESO is bound apart from the others because it has a fallback: a null or empty weight is sent
  // as 0.
  st->SetParam("PESO", peso.IsNullOrEmpty() ? Variant(0.0) : peso);
  st->Execute();
  LinhaPreco l;
  // A product without a price row returns zeros throughout, including VendaLiberada 0, with no
  // separate sign that nothing was found.
  if (!st->Next()) return l;
  // A null price becomes 0. The checks on released and promotional prices read 0 as "none set", so
  // this conversion is what makes them skip an absent price.
  auto n = [&](int i) { return st->IsNull(i) ? 0.0 : st->AsFloat(i); };
  l.VendaLiberada = static_cast<int>(n(0));
  l.PrecoTabela = n(1);
  l.PrecoMinimo = n(2);
  l.PrecoMaximo = n(3);
  l.PrecoPromocao = n(4);
  l.PrecoAcordo = n(5);
  l.PrecoFifo = n(6);
  l.PesoMinimoNegociado = n(7);
  l.PrecoLiberado = n(8);
  l.PrecoMinimoTabela = n(9);
  l.PrecoBase = n(10);
  l.TabelaPrecoBase = n(11);
  l.SequencialProdutoBase = st->Value(12);
  l.NumeroTabelaBase = st->IsNull(13) ? "" : st->AsString(13);
  return l;
}

// The price is tested twice: first against the ceiling, then against the released price if there
// is one. With a ceiling of 10 and a released price of 12, a price of 11 is accepted and 13 is
// refused naming 12. A released price below the ceiling does not tighten it, because a price
// within the ceiling returns at the first test.
std::optional<Recusa> ValidaPrecoMaximo(double teto, double liberado, double unitario,
                                        int campanhaFifo, bool necessitaAprovacao,
                                        const std::string& calculoFaturamento, std::string& aviso) {
  // A zero price and an item of a campaign are exempt. Equality with the ceiling passes, since the
  // rounded ceiling must be strictly lower than the price.
  if (unitario == 0 || !(R4(teto) < R4(unitario)) || campanhaFifo != 0) return std::nullopt;
  const double limite = liberado > 0 ? liberado : teto;
  if (!(R4(limite) < R4(unitario))) return std::nullopt;
  const std::string texto =
      "O valor máximo permitido é de " + FloatToStrF(limite, FloatFormat::Currency, 12, 4);
  // Here the excess is accepted with a notice instead of a refusal, so the caller must look at
  // aviso even when nothing is returned. On the other paths aviso is left as it was passed in.
  if (necessitaAprovacao && calculoFaturamento == "METODO_O") {
    aviso = texto + ". O Pedido será enviado para Aprovação!";
    return std::nullopt;
  }
  return Recusa{texto, false, Foco::ValorUnitario};
}

// Checks run from the strongest rule to the weakest and stop at the first that settles the item:
// campaign floor, below-table permission, discount condition, no price table, then base table or
// plain minimum, and last the ceiling. The optional fields left empty on an early return mean "not
// completed", which is different from a completed 0.
PrecoAceito VerificaPreco(const RegimePreco& item, const LinhaPreco& l,
                          std::optional<Recusa>& recusa) {
  PrecoAceito a;
  // A refusal left by an earlier call must not survive, because an empty recusa is how acceptance
  // is reported.
  recusa.reset();
  const bool semCampanha = item.CampanhaFifo == 0;
  double codigo = 0;
  // std::stod throws on text that does not start with a number and on values out of range. Either
  // case gives code 0, which skips the campaign floor instead of aborting the posting.
  try {
    codigo = item.CodigoProduto.empty() ? 0 : std::stod(item.CodigoProduto);
  } catch (const std::exception&) {
    codigo = 0;
  }
  if (codigo > 0 && item.CampanhaFifo > 0) {
    // The floor is stored before the comparison, so the caller receives it for accepted and
    // refused prices alike. A floor of 0 refuses nothing.
    a.PisoFifo = l.PrecoFifo;
    if (a.PisoFifo > 0 && R4(a.PisoFifo) > R4(item.ValorUnitario)) {
      recusa = Recusa{
          "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo "
          "(R$ " +
              FormatFloat("0.0000", a.PisoFifo) + " ) !",
          false, Foco::Padrao, true};
      return a;
    }
  }
  // This copy is truncated, while other checks round the typed price. For 9.99996, v is 9.9999 but
  // R4 gives 10.0000: an agreed price of 10 refuses it, whereas a list minimum of 10 lets it pass.
  // Swapping the two forms changes which borderline prices are accepted.
  const double v = R4(TruncaDecimais(4, item.ValorUnitario));
  // Sets recusa without returning, so the values already completed in the result stay there. It
  // also passes AvisoAprovacao of the result as the place for the approval notice.
  auto teto = [&] {
    if (auto r = ValidaPrecoMaximo(R4(l.PrecoMaximo), R4(l.PrecoLiberado), R4(item.ValorUnitario),
                                   item.CampanhaFifo, item.NecessitaAprovacao,
                                   item.CalculoFaturamento, a.AvisoAprovacao))
      recusa = r;
  };
  // Returns the result as filled so far, which means a refusal can carry a PesoMinimoNegociado
  // assigned just before it.
  auto menor = [&](double limite) {
    recusa = PrecoMenor(limite);
    return a;
  };
  // This permission skips the remaining floors and the ceiling as well, but comes after the
  // campaign floor, which therefore still applies.
  if (item.ItemAbaixoTabela) {
    a.ValorUnitarioTabela = l.PrecoMinimoTabela;
    return a;
  }
  // A released price replaces the agreed one as the floor: agreed 10, released 9 and typed 9.5 is
  // accepted, and without the release it is refused at 10. A campaign item skips both floors.
  if (item.CondicaoDescontoAcrescer) {
    if (l.PrecoLiberado <= 0) {
      if (R4(l.PrecoAcordo) > v && semCampanha) return menor(R4(l.PrecoAcordo));
    } else {
      a.PesoMinimoNegociado = l.PesoMinimoNegociado;
      if (R4(l.PrecoLiberado) > v && semCampanha) return menor(R4(l.PrecoLiberado));
    }
    teto();
    return a;
  }
  // Without a price table there is nothing to compare with, so the price is accepted and the
  // optional fields stay empty.
  if (!item.UtilizaTabelaPreco) return a;
  if (l.TabelaPrecoBase != 0) {
    // The list refers to a base table, but the product has no row in it. No base price can be
    // trusted as a floor then, so the item is refused on its product code.
    if (l.SequencialProdutoBase.IsNullOrEmpty()) {
      recusa = Recusa{"O Produto " + item.CodigoProduto + " não está informado na Tabela Base " +
                          l.NumeroTabelaBase + " .Verifique!",
                      false, Foco::CodigoProduto};
      return a;
    }
    // Falling below the base price is not a refusal in itself; it opens the finer checks. With
    // base 10, typed 9, no release, promotion 8 and table 9.5, the promotion passes and the table
    // price refuses at 9.5. A typed price of 10 or more skips this block.
    if (R4(l.PrecoBase) > v) {
      if (l.PrecoLiberado <= 0) {
        if (l.PrecoPromocao > 0 && R4(l.PrecoPromocao) > R4(item.ValorUnitario) && semCampanha)
          return menor(R4(l.PrecoPromocao));
        if (R4(l.PrecoTabela) > v && semCampanha) return menor(R4(l.PrecoTabela));
      } else {
        a.PesoMinimoNegociado = l.PesoMinimoNegociado;
        // The released price is truncated like v, so both sides lose their extra decimals the same
        // way and typing the released price itself is accepted.
        const double liberado = R4(TruncaDecimais(4, l.PrecoLiberado));
        if (liberado > v && semCampanha) return menor(liberado);
      }
    }
  } else if (R4(l.PrecoMinimo) > R4(item.ValorUnitario) && semCampanha) {
    return menor(R4(l.PrecoMinimo));
  }
  // Reached by prices that passed the floors. The values are completed before the ceiling runs, so
  // they are present even when teto then sets a refusal.
  a.PesoMinimoNegociado = l.PesoMinimoNegociado;
  a.ValorUnitarioTabela = l.PrecoMinimoTabela;
  a.ValorUnitarioMinimo = l.PrecoMinimo;
  teto();
  return a;
}

// Reads the live credit position. The category and the delivery terms affect just the tolerance
// and the due dates, so an unknown category gives a tolerance of 0 and still returns the
// customer's row.
LinhaCredito LeCredito(db::Connection& conn, const Variant& cliente, const Variant& categoria,
                       const Variant& condicao, const Variant& empresa,
                       const Variant& dataEntrega) {
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ NVL(C.VALOR_LIMITE_PEDIDO, 0), "
      "NVL((SELECT MAX(M.VALOR_LIMITE_PEDIDO) FROM KAPRO_FIN.CLIENTE M "
      "WHERE M.CGC = C.CGC_MATRIZ), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE), 0) * "
      "NVL((SELECT CP.TOLERANCIA / 100 FROM KAPRO_VEN.CATEGORIA_PEDIDO CP "
      "WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE), 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0), 0), "
      "NVL(C.BLOQUEIO_LIMITE_CLIENTE, 0), S.DESCRICAO, "
      "SUBSTR(KAPRO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(:DATA_ENTREGA, "
      ":SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_EMPRESA), 1, 100) "
      "FROM KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_FIN.SITUACAO_CLIENTE S "
      "ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE "
      "WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE");
  st->SetParam("CODIGO_CLIENTE", cliente);
  st->SetParam("SEQUENCIAL_CATEGORIA_PEDIDO", categoria);
  st->SetParam("DATA_ENTREGA", dataEntrega);
  st->SetParam("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao);
  st->SetParam("CODIGO_EMPRESA", empresa);
  st->Execute();
  LinhaCredito c;
  // Aberta stays false when the customer does not exist; the zeros in the other fields are then
  // not a credit position.
  if (!st->Next()) return c;
  c.Aberta = true;
  c.LimitePedido = st->AsFloat(0);
  c.LimitePedidoRede = st->AsFloat(1);
  c.CreditoTotal = st->AsFloat(2);
  c.Tolerancia = st->AsFloat(3);
  c.DebitoFinanceiro = st->AsFloat(4);
  c.PedidosPendentes = st->AsFloat(5);
  c.BloqueioLimiteCliente = static_cast<int>(st->AsFloat(6));
  c.DescricaoSituacao = st->IsNull(7) ? "" : st->AsString(7);
  c.Vencimentos = st->IsNull(8) ? "" : st->AsString(8);
  c.DebitoTotal = c.DebitoFinanceiro + c.PedidosPendentes;
  // The tolerance widens the credit and both debts reduce it: 10000 of credit with 5 percent
  // tolerance, 7000 of debt and 2000 pending leave 10000 + 500 - 7000 - 2000 = 1500. The result is
  // not clamped and goes negative when the customer is over the limit.
  c.Disponivel = c.CreditoTotal + c.Tolerancia - c.DebitoFinanceiro - c.PedidosPendentes;
  return c;
}

// Starts from the live row to obtain the order limits, the block flag, the situation and the due
// dates, which the snapshot query does not supply, then overwrites the amounts. The live query
// must therefore run first.
LinhaCredito LeCreditoInstantaneo(db::Connection& conn, const Variant& cliente,
                                  const Variant& categoria, const Variant& condicao,
                                  const Variant& empresa, const Variant& dataEntrega,
                                  const Variant& pedido) {
  LinhaCredito c = LeCredito(conn, cliente, categoria, condicao, empresa, dataEntrega);
  if (!c.Aberta) return c;
  // Kept as a fraction because it is applied to the snapshot's credit, not to the live one used
  // inside LeCredito.
  const double fator = [&] {
    const Variant f = conn.SelectValue(
        "SELECT NVL(TOLERANCIA / 100, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
        {categoria});
    return f.IsNullOrEmpty() ? 0.0 : f.AsFloat();
  }();
  const Variant desteValor = conn.SelectValue(
      "SELECT /*PRG#270*/ NVL(SUM(KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, "
      "I.TIPO_UNIDADE, I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, "
      "NULL, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 6)), 0) FROM "
      "KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
      "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :P",
      {pedido});
  // Two snapshots can share the latest date, and the descending id makes the first row the newest
  // of them. The customer bind appears twice in the text and is set once by name.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ NVL(H.VALOR_CREDITO_TOTAL, 0), NVL(H.VALOR_DEBITO_FINANCEIRO, 0), "
      "NVL(H.VALOR_DEBITO_PEDIDOS_PENDENTES, 0), NVL(H.VALOR_DEBITO_TOTAL, 0), "
      "NVL(H.VALOR_DISPONIVEL, 0), H.OBSERVACAO_ATUALIZACAO, H.SITUACAO_ATUALIZACAO FROM "
      "KAPRO_VEN.HISTORICO_LIMITE_CREDITO_RPL H WHERE H.CODIGO_CLIENTE = :C AND "
      "H.DATA_ATUALIZACAO = (SELECT MAX(X.DATA_ATUALIZACAO) FROM "
      "KAPRO_VEN.HISTORICO_LIMITE_CREDITO_RPL X WHERE X.CODIGO_CLIENTE = :C) ORDER BY "
      "H.ID_HISTORICO_LIMITE_CREDITO DESC");
  st->SetParam("C", cliente);
  st->Execute();
  // Next is called once and its answer kept, because the reads below depend on it. Without a
  // snapshot the amounts become 0 and replace the live ones, leaving no available credit.
  const bool ha = st->Next();
  auto n = [&](int i) { return ha ? st->AsFloat(i) : 0.0; };
  c.CreditoTotal = n(0);
  c.Tolerancia = c.CreditoTotal * fator;
  c.DebitoFinanceiro = n(1);
  c.PedidosPendentes = n(2);
  c.DebitoTotal = n(3) - (desteValor.IsNullOrEmpty() ? 0.0 : desteValor.AsFloat());
  // The snapshot's available amount is taken as stored and the tolerance is added to it: 800
  // available with 10000 of credit and 5 percent gives 1300.
  c.Disponivel = n(4) + c.Tolerancia;
  c.ObservacaoAtualizacao =
      !ha ? "LIMITE DESATUALIZADO!!!" : (st->IsNull(5) ? "" : st->AsString(5));
  c.SituacaoAtualizacao = ha && !st->IsNull(6) ? static_cast<int>(st->AsFloat(6)) : 0;
  return c;
}

// An empty string and no value mean different things: the first is a customer of this analysis
// kind without a stored logo, the second a customer of another kind or one that was not found.
std::optional<std::string> LogoAnaliseCredito(db::Connection& conn, const Variant& cliente) {
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ C.FORMA_ANALISE_CREDITO, T.SUPPLIER_LOGOTIPO FROM KAPRO_FIN.CLIENTE C "
      "LEFT JOIN KAPRO_FIN.TIPO_ANALISE_CREDITO T ON T.ID_TIPO_ANALISE_CREDITO = "
      "C.FORMA_ANALISE_CREDITO WHERE C.CODIGO_CLIENTE = :C AND C.FORMA_ANALISE_CREDITO = 2");
  st->SetParam("C", cliente);
  st->Execute();
  if (!st->Next()) return std::nullopt;
  std::string logo = st->IsNull(1) ? std::string() : st->AsBlob(1);
  st->Close();
  return logo;
}

// Failures are swallowed and reported as false, so the caller decides whether an old snapshot is
// acceptable. The waits block the calling thread for up to about three seconds when each attempt
// throws.
bool AtualizaHistoricoCredito(db::Connection& conn, const Variant& cliente,
                              const Variant& empresa) {
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    try {
      // Within a transaction of the caller the snapshot is part of it.
      std::optional<db::Transaction> t;
      // The optional stays empty inside a caller's transaction, and then nothing is committed
      // here: the snapshot becomes permanent only with the caller's own commit.
      if (!conn.InTransaction()) t.emplace(conn);
      auto st = conn.Prepare(
          "BEGIN KAPRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:P_CODIGO_CLIENTE, :P_ATUALIZOU, "
          ":P_EMPRESA_LOCAL); END;");
      st->SetParam("P_CODIGO_CLIENTE", cliente);
      // The parameter carries a value in both directions: it is bound as a numeric 0 and read back
      // after the block runs.
      st->SetParam("P_ATUALIZOU", Variant(0.0));
      st->SetParam("P_EMPRESA_LOCAL", empresa);
      st->Execute();
      const bool atualizou = st->Param("P_ATUALIZOU").AsFloat() == 1;
      if (t) t->Commit();
      // A run that ends normally but reports no update goes straight to the next attempt; the
      // pause belongs to the exception path.
      if (atualizou) return true;
    } catch (const std::exception&) {
      // A snapshot that cannot be written now is tried again a moment later.
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
  }
  return false;
}

// A limit of exactly 0 falls back to the chain's limit, while a negative one switches the limit
// off altogether: -1 with a chain limit of 5000 gives 0, which the callers below treat as
// unlimited.
double LimiteEfetivo(const LinhaCredito& c) {
  if (c.LimitePedido > 0) return c.LimitePedido;
  if (c.LimitePedido == 0) return c.LimitePedidoRede > 0 ? c.LimitePedidoRede : 0;
  return 0;
}

double ValorPedidosDia(db::Connection& conn, const Variant& cliente, const Variant& pedido,
                       const Variant& dataEmissao, double limiteRede) {
  // With a chain limit the sum covers the customer's whole chain: the stores sharing its head
  // office, plus the head office itself. Both variants contain the same bind name, so the
  // parameter setting below works for either.
  const std::string clientes =
      limiteRede > 0
          ? "(SELECT R.CODIGO_CLIENTE FROM KAPRO_FIN.CLIENTE R, KAPRO_FIN.CLIENTE E "
            "WHERE E.CODIGO_CLIENTE = :P_CODIGO_CLIENTE AND ((R.CGC_MATRIZ = E.CGC_MATRIZ AND "
            "R.CGC <> E.CGC_MATRIZ) OR R.CGC = E.CGC_MATRIZ))"
          : "(:P_CODIGO_CLIENTE)";
  // Item values are rounded to cents before being added, so the total equals the sum of the
  // rounded items. Cancelled orders are left out and a null situation counts as active. The
  // current order is excluded with <>, which is never true against null, so a null order number
  // would make the sum 0.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ NVL(SUM(ROUND(KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, "
      "I.TIPO_UNIDADE, I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, "
      "NULL, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 6), 2)), 0) "
      "FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
      "WHERE TRUNC(P.DATA_EMISSAO) = :P_DATA_EMISSAO AND NVL(P.SITUACAO, 'A') <> 'C' "
      "AND P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO AND P.CODIGO_CLIENTE IN " +
      clientes);
  st->SetParam("P_CODIGO_CLIENTE", cliente);
  st->SetParam("P_SEQUENCIAL_PEDIDO", pedido);
  // The whole part of a TDateTime is the day and the fraction is the time. Dropping the fraction
  // matches the TRUNC in the query; with a time left in, the equality would find no orders.
  st->SetParam("P_DATA_EMISSAO", Variant(TDateTime(std::floor(dataEmissao.AsDateTime().Value))));
  st->Execute();
  return st->Next() && !st->IsNull(0) ? st->AsFloat(0) : 0.0;
}

// Both the category and the customer must ask for blocking. The comparison is strict, so an amount
// equal to the available credit passes.
bool UltrapassaCredito(const LinhaCredito& c, bool cartao, bool categoriaBloqueia,
                       double pendente) {
  if (cartao) return false;
  return categoriaBloqueia && c.BloqueioLimiteCliente == 1 && pendente > c.Disponivel;
}

// Card orders are exempt, and a limit of 0 means no limit. Reaching the limit exactly is allowed:
// 600 plus 400 against 1000 passes.
bool UltrapassaPedido(const LinhaCredito& c, bool cartao, double totalPedido, double pendente) {
  if (cartao) return false;
  const double limite = LimiteEfetivo(c);
  return limite > 0 && totalPedido + pendente > limite;
}

// Applies the per-order limit to the whole day. With a limit of 1000 and 700 in other orders, 300
// remain, so 200 plus 150 exceeds it. Unlike the two checks above it takes no card flag, so a card
// exemption is up to the caller.
bool UltrapassaDia(const LinhaCredito& c, double pedidosDia, double totalPedido, double pendente) {
  const double limite = LimiteEfetivo(c);
  if (limite <= 0) return false;
  // A day whose other orders already reached the limit leaves nothing for this one.
  const double resto = limite - pedidosDia;
  return resto <= 0 || totalPedido + pendente > resto;
}

// Validation, flag update and distribution share one transaction, so an order is not left closed
// without the distribution step having run. The transaction is opened here unconditionally, unlike
// in AtualizaHistoricoCredito.
void FechaPedido(db::Connection& conn, const Variant& sequencialPedido,
                 const std::string& situacaoProducao) {
  db::Transaction t(conn);
  const Variant motivo = conn.SelectValue(
      "SELECT /*PRG#270*/ KAPRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO) FROM DUAL",
      {sequencialPedido});
  // A non-empty answer is the reason for refusing, and null means valid. The text is limited to
  // 250 by a UTF-8 aware cut, so an accented letter is not split.
  if (!motivo.IsNullOrEmpty())
    db::RaiseApplicationError(-20001, std::string(Utf8Prefix(motivo.AsString(), 250)));
  conn.ExecSQL(
      "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0, "
      "SITUACAO_PRODUCAO = :SITUACAO_PRODUCAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
      {Variant(situacaoProducao), sequencialPedido});
  // Runs after the update so that the procedure finds the order already marked as closed in this
  // transaction.
  conn.ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO); END;",
               {sequencialPedido});
  t.Commit();
}

// The two branches differ in more than the distribution. The first also sets the situation to "A"
// and clears the cancellation, and leaves REVALIDAR_PEDIDO alone; the second keeps situation and
// cancellation as they are and asks for revalidation.
void ReabrePedido(db::Connection& conn, const Variant& sequencialPedido, bool comDistribuicao) {
  db::Transaction t(conn);
  if (comDistribuicao) {
    conn.ExecSQL(
        "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL, "
        "SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, FECHADO = 0, SITUACAO_PRODUCAO = NULL "
        "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        {sequencialPedido});
    conn.ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO); END;",
                 {sequencialPedido});
  } else {
    conn.ExecSQL(
        "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET FECHADO = 0, SITUACAO_PRODUCAO = NULL, "
        "REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        {sequencialPedido});
  }
  t.Commit();
}

bool PedidoRefaturado(db::Connection& conn, const Variant& sequencialPedido) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE "
                  "SEQUENCIAL_PEDIDO = :P",
                  {sequencialPedido})
              .IsNullOrEmpty();
}

// True only for the parent: the order must have no origin of its own, carry the distribution flag
// and have at least one order pointing back to it. A generated store order gives false.
bool PossuiPedidosDistribuicao(db::Connection& conn, const Variant& sequencialPedido) {
  return !conn.SelectValue(
                  "SELECT /*PRG#270*/ 1 FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :P "
                  "AND P.SEQUENCIAL_PEDIDO_ORIGEM IS NULL AND NVL(P.DISTRIBUICAO_REDE, 0) = 1 "
                  "AND EXISTS (SELECT 1 FROM KAPRO_VEN.PEDIDO F WHERE F.SEQUENCIAL_PEDIDO_ORIGEM = "
                  "P.SEQUENCIAL_PEDIDO)",
                  {sequencialPedido})
              .IsNullOrEmpty();
}

// Obstacles are checked in a fixed order, child orders first, then the user's permission, then the
// order itself, and the first one found is the message shown. It only reads, so calling it does
// not reserve the order; the state can change before ReabrePedido runs.
std::optional<Recusa> MotivoNaoReabrir(db::Connection& conn, const Variant& sequencialPedido) {
  const char* const kDistribuicao =
      "Atenção! Este pedido possui Distribuição de Rede e o pedido filho ";
  auto filho = conn.Prepare(
      "SELECT NUMERO_PEDIDO, SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA_MOVIDO, CODIGO_EMPRESA "
      "FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P ORDER BY SEQUENCIAL_PEDIDO");
  filho->SetParam("P", sequencialPedido);
  filho->Execute();
  // A moved child is remembered instead of returned, because a child on a load takes priority even
  // if it comes later. If the first child was moved and the second is on a load, the message names
  // the second.
  std::optional<Recusa> movido;
  while (filho->Next()) {
    const std::string numero = "\"" + filho->AsString(0) + "\"";
    if (!filho->IsNull(1))
      return Recusa{std::string(kDistribuicao) + numero + " está adicionado ao romaneio " +
                    filho->AsString(1) + "." +
                    " Remova o pedido filho da carga para que seja possível reabrir o pedido "
                    "principal."};
    if (!movido && !filho->IsNull(2))
      movido = Recusa{std::string(kDistribuicao) + numero + " foi movido da Empresa " +
                      filho->AsString(2) + " para a empresa " + filho->AsString(3) +
                      ". Desfaça a movimentação inicial para que seja possível reabri-lo."};
  }
  filho->Close();
  if (movido) return movido;
  // USER is the database session's user, so the permission follows the login of this connection. A
  // missing employee row or a null permission is treated as a denial.
  if (Numero(conn.SelectValue("SELECT PERMITE_REABRIR_PEDIDO FROM KAPRO_RH.FUNCIONARIO "
                              "WHERE USERNAME = USER")) != 1)
    return Recusa{"Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"};
  auto pedido = conn.Prepare(
      "SELECT P.NUMERO_PEDIDO, E.TIPO, P.CARTAO_SITUACAO, R.PLACA_VEICULO, R.NUMERO_LACRE, "
      "(SELECT COUNT(*) FROM KAPRO_PCP.ORDEM_TRANSFERENCIA O WHERE O.TRANSF_SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO P "
      "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
      "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
      "WHERE P.SEQUENCIAL_PEDIDO = :P");
  pedido->SetParam("P", sequencialPedido);
  pedido->Execute();
  // An order that does not exist yields no obstacle, the same answer as an order that may be
  // reopened.
  if (!pedido->Next()) return std::nullopt;
  const std::string numero = pedido->AsString(0);
  // Card payment alone does not block reopening; a card status must also be present.
  if (!pedido->IsNull(1) && pedido->AsString(1) == "CT" && !pedido->IsNull(2))
    return Recusa{
        "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que "
        "possui Pagamento por meio de Cartão de Crédito, porque já foi enviado "
        "Requisição de Pré-Autorização para a Operadora do Cartão!"};
  if (pedido->AsFloat(5) > 0)
    return Recusa{"Operação não permitida! O Pedido " + numero +
                      " é proveniente de uma transferência e não pode ser alterado nesta tela.",
                  true};
  // Plate and seal must both be filled. The outer join leaves them null for an order without a
  // load, which therefore passes.
  if (!pedido->IsNull(3) && !pedido->IsNull(4))
    return Recusa{"Operação não permitida! O Pedido " + numero +
                      " já teve seu romaneio encerrado ao receber o lacre.",
                  true};
  return std::nullopt;
}

// The customer's list replaces the representative's instead of extending it: if the customer has
// kinds 1 and 2 and the representative has 3, then 3 is refused. This is why the existence of own
// kinds is queried before the kind itself.
bool EspecieAutorizada(db::Connection& conn, const Variant& especie, const Variant& cliente,
                       const Variant& representante) {
  const bool proprias =
      Numero(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C",
          {cliente})) > 0;
  if (proprias)
    return Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE "
                                   "WHERE ID_ESPECIE_COBRANCA = :E AND CODIGO_CLIENTE = :C",
                                   {especie, cliente})) > 0;
  return Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES "
                                 "WHERE ID_ESPECIE_COBRANCA = :E AND CODIGO_REPRESENTANTE = :R",
                                 {especie, representante})) > 0;
}

std::vector<ModalidadeFrete> ModalidadesFrete(db::Connection& conn, const Variant& empresa,
                                              const Variant& cliente) {
  auto par = conn.Prepare(
      "SELECT NVL(SUBSTR(VERSAO_XML_NFE, 1, 1), '0'), FRETE_PADRAO FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :E");
  par->SetParam("E", empresa);
  par->Execute();
  // A company without parameters keeps version "0", which counts as an older layout and hides
  // modes 3 and 4.
  std::string versao = "0";
  Variant padrao;
  if (par->Next()) {
    versao = par->AsString(0);
    if (!par->IsNull(1)) padrao = Variant(par->AsFloat(1));
  }
  par->Close();
  const bool nfe4 = !versao.empty() && versao[0] >= '4';
  auto cli = conn.Prepare(
      "SELECT CODIGO_MODALIDADE_FRETE, NVL(COBRAR_FRETE_VENDA, 0) FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = :C");
  cli->SetParam("C", cliente);
  cli->Execute();
  Variant propria;
  int cobrar = 0;
  // The charge setting is read only together with a mode of the customer's own; without one it
  // stays 0.
  if (cli->Next() && !cli->IsNull(0)) {
    propria = Variant(cli->AsFloat(0));
    cobrar = static_cast<int>(cli->AsFloat(1));
  }
  cli->Close();
  std::vector<ModalidadeFrete> modos;
  auto st = conn.Prepare(
      "SELECT CODIGO_MODALIDADE_FRETE, DESCRICAO FROM KAPRO_FIS.MODALIDADE_FRETE_NFE ORDER BY 1");
  st->Execute();
  while (st->Next()) {
    ModalidadeFrete m;
    m.Codigo = st->AsFloat(0);
    if (!nfe4 && (m.Codigo == 3 || m.Codigo == 4)) continue;
    m.Descricao = std::string(Utf8Prefix(
        FormatFloat("0", m.Codigo) + " - " + (st->IsNull(1) ? "" : st->AsString(1)), 120));
    const bool doCliente = !propria.IsNullOrEmpty() && Numero(propria) == m.Codigo;
    // Two modes can be marked at once, the customer's and the company's. The charge flag goes just
    // to the customer's, even if the company default is listed ahead of it.
    m.Padrao = doCliente || (!padrao.IsNullOrEmpty() && Numero(padrao) == m.Codigo) ? 1 : 0;
    m.CobrarFrete = doCliente ? cobrar : 0;
    modos.push_back(m);
  }
  // Marked modes come first, each group by code: from 0, 1, 2 and 9, with 9 the customer's and 1
  // the company's, the list becomes 1, 9, 0, 2. The first entry is thus not necessarily the
  // customer's own.
  std::stable_sort(modos.begin(), modos.end(),
                   [](const ModalidadeFrete& a, const ModalidadeFrete& b) {
                     return a.Padrao != b.Padrao ? a.Padrao > b.Padrao : a.Codigo < b.Codigo;
                   });
  return modos;
}

bool GeradoPorOrdemTransferencia(db::Connection& conn, const Variant& sequencialPedido) {
  return Numero(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_PCP.ORDEM_TRANSFERENCIA "
                                 "WHERE TRANSF_SEQUENCIAL_PEDIDO = :P",
                                 {sequencialPedido})) > 0;
}

// The distribution rows must go first, because they are found through the items; once the items
// were deleted, the subquery would match nothing and those rows would remain. The shared
// transaction commits both deletions together, and the order row itself stays.
void ExcluiItensPedido(db::Connection& conn, const Variant& sequencialPedido) {
  db::Transaction t(conn);
  conn.ExecSQL(
      "DELETE /*PRG#270*/ FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN "
      "(SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P)",
      {sequencialPedido});
  conn.ExecSQL("DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
               {sequencialPedido});
  t.Commit();
}

}  // namespace kapro::pedido
