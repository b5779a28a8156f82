// KAPRO_VEN.PKG_NOTA_SAIDA (billing a load list and undoing it), the billing-date control of
// KAPRO_MAT.PKG_NOTA_SAIDA, the automatic MDF-e of a load list, the digitable lines of its
// titles and the text helpers KAPRO.POS and KAPRO.SO_CARACTER. None of them commits: a call in a
// block runs under the block's savepoint and joins the caller's transaction (docs/routines.md).
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boleto/encargos_titulo.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/valor_item.h"
#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

namespace {

constexpr int kErro = -20001;

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

double Centavos(double valor) {
  return std::round(valor * 100.0 + (valor >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

TDateTime Dia(const Variant& v, db::Connection& conn) {
  return TDateTime(std::floor(v.IsNullOrEmpty() ? conn.SysDate().Value : v.AsDateTime().Value));
}

// The billing date's control: with the company's control on (`controle`, its parameter), the
// date must be open.
void ConfereDataAberta(db::Connection& conn, double empresa, const Variant& controle,
                       TDateTime dia) {
  if (Numero(controle) != 1) return;
  const std::string situacao =
      Texto(conn.SelectValue("SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO "
                             "WHERE CODIGO_EMPRESA = :E AND DATA_FATURAMENTO = :D",
                             {Variant(empresa), Variant(dia)}));
  if (situacao == "F")
    db::RaiseApplicationError(
        kErro, "Operação não permitida! A Data de Faturamento escolhida está Fechada!");
  if (situacao != "A")
    db::RaiseApplicationError(
        kErro, "Operação não permitida! A Data de Faturamento escolhida não foi aberta!");
}

struct Item {
  Variant Sequencial, Produto, Tipo;
  double Quantidade = 0, Peso = 0, PesoBruto = 0, Unitario = 0, Desconto = 0, AliquotaIpi = 0;
};

// GERA_TITULO(invoice, agent, collection species, payment condition): the invoice's receivable
// titles by the condition chosen in the invoice detail, of the agent and species typed there.
Variant GeraTitulo(db::RoutineCall& c) {
  db::Connection& conn = c.Conn;
  auto q = conn.Prepare(
      "SELECT NS.CODIGO_EMPRESA, NS.CODIGO_CLIENTE, NS.NOTA_SAIDA, NS.DATA_EMISSAO, "
      "NS.VALOR_TOTAL, NS.SEQUENCIAL_PEDIDO, CP.CODIGO_CONDICAO_PAGAMENTO "
      "FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON "
      "CP.SEQUENCIAL_CONDICAO_PAGAMENTO = :C WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N");
  q->SetParam("C", c.Arg(3));
  q->SetParam("N", c.Arg(0));
  q->Execute();
  if (!q->Next()) return Variant();
  TitulosNota t;
  t.Nota = c.Arg(0);
  t.Empresa = q->Value(0);
  t.Cliente = q->Value(1);
  t.Pedido = q->Value(5);
  t.Numero = Texto(q->Value(2));
  t.Emissao = q->Value(3).AsDateTime();
  t.Total = Numero(q->Value(4));
  t.Condicao = q->Value(6);
  t.IdEspecie = c.Arg(2);
  t.Representante = c.Arg(1);
  t.Especie = "DP";
  q->Close();
  GeraParcelasTitulos(conn, t);
  return Variant();
}

}  // namespace

void InsereLinhas(db::Connection& conn, const std::string& insercao, const std::string& linha,
                  const std::vector<std::vector<Variant>>& linhas) {
  db::ExecBatchedRows(conn, insercao, linha, linhas);
}

void AtualizaLinhas(db::Connection& conn, const std::string& tabela, const std::string& chave,
                    const std::vector<std::string>& colunas,
                    const std::vector<std::vector<Variant>>& linhas) {
  std::string sql = "UPDATE " + tabela + " SET ";
  for (size_t c = 0; c < colunas.size(); ++c)
    sql += (c ? ", " : "") + colunas[c] + " = V.COLUMN" + std::to_string(c + 2);
  db::ExecBatchedUpdate(conn, sql, chave, linhas);
}

void NumerosEmOrdem(std::vector<Variant>& numeros) {
  std::sort(numeros.begin(), numeros.end(),
            [](const Variant& a, const Variant& b) { return a.AsFloat() < b.AsFloat(); });
}

namespace {

struct Parcela {
  double Dias, Percentual;
};

// What an invoice's titles take besides the invoice: its installments with the title's and the
// link's number drawn for each, and the collection species' bank, account, commitment, title
// species (empty: the invoice's species) and, for a collection ("CO") species, its fine and daily
// interest percentages (0: none).
struct ParcelasNota {
  std::vector<Parcela> Parcelas;
  std::vector<Variant> Titulos, Ligacoes;
  Variant Banco, Conta, Empenho;
  std::optional<std::string> EspecieTitulo;
  double Multa = 0, Mora = 0;
};

// The fine and interest settings of KAPRO.CONFIG_KAPRO, read once per billing.
struct CalculoEncargos {
  std::string Multa, Mora;
};

constexpr const char* kSqlCalculoEncargos =
    "SELECT CALCULO_MULTA, CALCULO_MORA FROM KAPRO.CONFIG_KAPRO";

// From the settings' query once it ran.
CalculoEncargos LeCalculoEncargos(db::Statement& q) {
  CalculoEncargos c;
  if (q.Next()) {
    c.Multa = Texto(q.Value(0));
    c.Mora = Texto(q.Value(1));
  }
  q.Close();
  return c;
}

CalculoEncargos LeCalculoEncargos(db::Connection& conn) {
  auto q = conn.Prepare(kSqlCalculoEncargos);
  q->Execute();
  return LeCalculoEncargos(*q);
}

// As the title screen stores a title's charges from its species: nothing when the species has
// none.
Variant Encargo(double percentual, double valor) {
  return percentual == 0 ? Variant::Null() : Variant(valor);
}

// The installments' titles and their links to the invoice, added to `linhas` and `links`.
void LinhasTitulos(const TitulosNota& t, const ParcelasNota& p, const CalculoEncargos& calculo,
                   std::vector<std::vector<Variant>>& linhas,
                   std::vector<std::vector<Variant>>& links) {
  const std::string especie = p.EspecieTitulo.value_or(t.Especie);
  const double emissao = t.Emissao.Value;
  double restante = t.Total;
  for (size_t i = 0; i < p.Parcelas.size(); ++i) {
    const double valor = i + 1 == p.Parcelas.size()
                             ? Centavos(restante)
                             : Centavos(t.Total * p.Parcelas[i].Percentual / 100.0);
    restante -= valor;
    const Variant multa = Encargo(p.Multa, MultaDaEspecie(calculo.Multa, valor, p.Multa));
    const Variant mora = Encargo(p.Mora, MoraDaEspecie(calculo.Mora, valor, p.Mora));
    linhas.push_back({p.Titulos[i],
                      t.Empresa,
                      t.Empresa,
                      t.Cliente,
                      Variant(t.Numero + "-" + std::to_string(i + 1)),
                      Variant(especie),
                      t.IdEspecie,
                      Variant(TDateTime(emissao)),
                      Variant(TDateTime(emissao + p.Parcelas[i].Dias)),
                      Variant(TDateTime(emissao + p.Parcelas[i].Dias)),
                      Variant(valor),
                      t.Representante,
                      p.Banco,
                      p.Conta,
                      p.Empenho,
                      t.Nota,
                      Variant(especie),
                      t.Indice,
                      t.Empresa,
                      multa,
                      mora});
    links.push_back({p.Ligacoes[i], p.Titulos[i], t.Nota, t.Pedido});
  }
}

// Titles of billing: origin "F", not typed by hand, in the invoice's currency or else the
// company's.
void InsereTitulos(db::Connection& conn, const std::vector<std::vector<Variant>>& linhas,
                   const std::vector<std::vector<Variant>>& links) {
  InsereLinhas(conn,
               "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
               "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, "
               "ID_ESPECIE_COBRANCA, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, "
               "VALOR, CODIGO_REPRESENTANTE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
               "CODIGO_EMPENHO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, MANUAL, "
               "CODIGO_INDICE, MULTA, MORA_DIARIA) VALUES ",
               "(:T, :E, :L, :C, :NUM, :ESP, :IDESP, :EM, :VENC, :VENC2, :V, :R, :B, :CC, :EMP, "
               ":N, (SELECT SEQUENCIAL_ESPECIE_TITULO FROM KAPRO_FIN.ESPECIE_TITULO WHERE "
               "CODIGO_ESPECIE = :ESP2), 'F', 0, NVL(:I, (SELECT CODIGO_INDICE FROM "
               "KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E2)), :MULTA, :MORA)",
               linhas);
  InsereLinhas(conn,
               "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
               "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES ",
               "(:S, :T, :N, :P)", links);
}

// The collection species' columns of ParcelasNota, from a read's six columns at `coluna`.
void LeEspecie(db::Statement& q, int coluna, ParcelasNota& p) {
  p.Banco = q.Value(coluna);
  p.Conta = q.Value(coluna + 1);
  p.Empenho = q.Value(coluna + 2);
  if (!q.IsNull(coluna + 3)) p.EspecieTitulo = q.AsString(coluna + 3);
  p.Multa = Numero(q.Value(coluna + 4));
  p.Mora = Numero(q.Value(coluna + 5));
}

// As the title screen fills a title of the collection species: its bank, its account (the
// bank's own when the species names none), its commitment, its title species and, of a
// collection species, its fine and daily interest.
const char* const kColunasEspecie =
    "EC.CODIGO_BANCO, NVL(EC.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE), "
    "EC.CODIGO_EMPENHO, ET.CODIGO_ESPECIE, CASE WHEN EC.TIPO = 'CO' THEN EC.PERCENTUAL_MULTA END, "
    "CASE WHEN EC.TIPO = 'CO' THEN EC.PERCENTUAL_MORA_DIARIA END";
const char* const kJuncaoEspecie =
    " LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = EC.CODIGO_BANCO LEFT JOIN "
    "KAPRO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = EC.SEQUENCIAL_ESPECIE_TITULO";

}  // namespace

void GeraParcelasTitulos(db::Connection& conn, const TitulosNota& t) {
  ParcelasNota parcelas;
  // Each installment draws its title's and its link's numbers as it is read.
  auto p = conn.Prepare(
      "SELECT DIAS, PERCENTUAL, KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL, "
      "KAPRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB.NEXTVAL FROM KAPRO_VEN.PARCELA_CONDICAO "
      "WHERE CODIGO_CONDICAO_PAGAMENTO = :C ORDER BY PARCELA");
  p->SetParam("C", t.Condicao);
  p->Execute();
  while (p->Next()) {
    parcelas.Parcelas.push_back({p->AsFloat(0), p->AsFloat(1)});
    parcelas.Titulos.push_back(p->Value(2));
    parcelas.Ligacoes.push_back(p->Value(3));
  }
  p->Close();
  if (parcelas.Parcelas.empty()) {
    parcelas.Parcelas.push_back({0, 100});
    auto n = conn.Prepare(
        "SELECT KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL, "
        "KAPRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB.NEXTVAL FROM DUAL");
    n->Execute();
    n->Next();
    parcelas.Titulos.push_back(n->Value(0));
    parcelas.Ligacoes.push_back(n->Value(1));
  }
  NumerosEmOrdem(parcelas.Titulos);
  NumerosEmOrdem(parcelas.Ligacoes);

  auto e = conn.Prepare(std::string("SELECT ") + kColunasEspecie +
                        " FROM KAPRO_FIN.ESPECIE_COBRANCA EC" + kJuncaoEspecie +
                        " WHERE EC.ID_ESPECIE_COBRANCA = :E");
  e->SetParam("E", t.IdEspecie);
  e->Execute();
  if (e->Next()) LeEspecie(*e, 0, parcelas);
  e->Close();

  std::vector<std::vector<Variant>> linhas, links;
  LinhasTitulos(t, parcelas, LeCalculoEncargos(conn), linhas, links);
  InsereTitulos(conn, linhas, links);
}

std::string ListaParametros(const std::string& nome, size_t quantos) {
  std::string lista = "(";
  for (size_t k = 0; k < quantos; ++k) lista += (k ? ", :" : ":") + nome + std::to_string(k);
  return lista + ")";
}

std::string ItensDasNotas(const std::string& itens, const std::string& notas, size_t quantos) {
  const std::string lista = ListaParametros("N", quantos);
  return itens + ".SEQUENCIAL_NOTA_SAIDA IN " + lista + " AND " + notas +
         ".SEQUENCIAL_NOTA_SAIDA IN " + lista;
}

namespace {

// A load list being billed: what its invoices take from it, and each company's series read once.
struct Faturando {
  Variant Romaneio, Transportadora;
  TDateTime Dia;
  std::string Hora;
  std::map<std::string, SerieNota> Series;
};

// An approved order to bill, with the columns its invoice takes.
struct PedidoFaturar {
  Variant Sequencial, Empresa, Cliente, Representante, Categoria, Condicao, Especie, TipoFrete,
      Frete;
  double DescontoFinanceiro = 0;
  Variant Nota, Nfe;  // its invoice's key and its NF-e's
};

// The receivable titles of the invoices by their orders' payment conditions, read in one
// statement for all of them, each installment drawing its title's and its link's numbers, and
// written each table in one statement (GeraParcelasTitulos's rows).
// The read goes in `lote`, with what the caller queued there.
void GeraTitulosNotas(db::Connection& conn, const std::vector<Variant>& notas, db::Lote& lote) {
  auto q = conn.Prepare(
      std::string(
          "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.CODIGO_EMPRESA, NS.CODIGO_CLIENTE, NS.NOTA_SAIDA, "
          "NS.DATA_EMISSAO, NS.VALOR_TOTAL, NS.SEQUENCIAL_PEDIDO, P.CODIGO_CONDICAO_PAGAMENTO, "
          "P.ESPECIE_COBRANCA, P.ID_ESPECIE_COBRANCA, P.CODIGO_REPRESENTANTE, PC.DIAS, "
          "PC.PERCENTUAL, KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL, "
          "KAPRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB.NEXTVAL, ") +
      kColunasEspecie +
      " FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
      "NS.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PARCELA_CONDICAO PC ON "
      "PC.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO LEFT JOIN "
      "KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA" +
      kJuncaoEspecie + " WHERE NS.SEQUENCIAL_NOTA_SAIDA IN " + ListaParametros("N", notas.size()) +
      " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, PC.PARCELA");
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  auto encargos = conn.Prepare(kSqlCalculoEncargos);
  lote.Adiciona(*q);
  lote.Adiciona(*encargos);
  lote.Envia();
  std::vector<std::pair<TitulosNota, ParcelasNota>> lidas;
  std::vector<Variant> titulos, ligacoes;
  while (q->Next()) {
    if (lidas.empty() || !(lidas.back().first.Nota == q->Value(0))) {
      TitulosNota t;
      t.Nota = q->Value(0);
      t.Empresa = q->Value(1);
      t.Cliente = q->Value(2);
      t.Numero = Texto(q->Value(3));
      t.Emissao = q->Value(4).AsDateTime();
      t.Total = Numero(q->Value(5));
      t.Pedido = q->Value(6);
      t.Condicao = q->Value(7);
      t.Especie = Texto(q->Value(8));
      if (t.Especie.empty()) t.Especie = "DP";
      t.IdEspecie = q->Value(9);
      t.Representante = q->Value(10);
      ParcelasNota p;
      LeEspecie(*q, 15, p);
      lidas.emplace_back(std::move(t), std::move(p));
    }
    // A condition without installments is one title at the invoice date.
    lidas.back().second.Parcelas.push_back(q->IsNull(11) ? Parcela{0, 100}
                                                         : Parcela{q->AsFloat(11), q->AsFloat(12)});
    titulos.push_back(q->Value(13));
    ligacoes.push_back(q->Value(14));
  }
  q->Close();
  // In the invoices' order, as one invoice at a time drew them.
  NumerosEmOrdem(titulos);
  NumerosEmOrdem(ligacoes);
  std::vector<std::vector<Variant>> linhas, links;
  const CalculoEncargos calculo = LeCalculoEncargos(*encargos);
  size_t numero = 0;
  for (auto& [t, p] : lidas) {
    for (size_t i = 0; i < p.Parcelas.size(); ++i, ++numero) {
      p.Titulos.push_back(titulos[numero]);
      p.Ligacoes.push_back(ligacoes[numero]);
    }
    LinhasTitulos(t, p, calculo, linhas, links);
  }
  InsereTitulos(conn, linhas, links);
}

// The approved orders of the load list billed together, each statement for all of them: their
// invoices (numbered in the orders' order), items, taxes, titles and NF-e rows in situation "D".
void FaturaPedidos(db::Connection& conn, Faturando& f, const std::vector<PedidoFaturar>& pedidos) {
  // Each item draws its invoice item's number as it is read; read with the invoice numbers.
  std::map<double, size_t> doPedido;
  for (size_t k = 0; k < pedidos.size(); ++k) doPedido[Numero(pedidos[k].Sequencial)] = k;
  std::vector<std::vector<Item>> itens(pedidos.size());
  std::vector<Variant> numeros;
  auto i = conn.Prepare(
      "SELECT I.SEQUENCIAL_ITEM, NVL(I.SEQUENCIAL_PRODUTO, I.CODIGO_PRODUTO), I.TIPO_UNIDADE, "
      "NVL(I.QUANTIDADE_FATURAR, I.QUANTIDADE), NVL(I.QUANTIDADE_PESO, I.PESO_LIQUIDO), "
      "NVL(I.QUANTIDADE_PESO_BRUTO, I.PESO_BRUTO), I.VALOR_UNITARIO, NVL(I.DESCONTO, 0), "
      "KAPRO_VEN.SQ_ITEM_SAIDA_PRODUTO.NEXTVAL, I.SEQUENCIAL_PEDIDO "
      "FROM KAPRO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO IN " +
      ListaParametros("P", pedidos.size()) +
      " AND NVL(I.QUANTIDADE_FATURAR, I.QUANTIDADE) > 0 AND NVL(I.SITUACAO_ITEM, 'A') <> 'C' "
      "ORDER BY I.SEQUENCIAL_ITEM");
  for (size_t k = 0; k < pedidos.size(); ++k)
    i->SetParam(static_cast<int>(k), pedidos[k].Sequencial);
  db::Lote comNumeros(conn);
  comNumeros.Adiciona(*i);
  std::map<std::string, long long> proximos;
  for (const PedidoFaturar& p : pedidos) ++proximos[Texto(p.Empresa)];
  for (auto& [empresa, proximo] : proximos) {
    auto serie = f.Series.find(empresa);
    if (serie == f.Series.end())
      serie = f.Series.emplace(empresa, SerieDaNota(conn, Variant(empresa), "NS")).first;
    proximo = ProximosNumerosNota(conn, serie->second, proximo, &comNumeros);
  }
  comNumeros.Envia();
  std::vector<std::vector<Variant>> notas;
  std::vector<Variant> chaves;
  for (const PedidoFaturar& p : pedidos) {
    const std::string empresa = Texto(p.Empresa);
    notas.push_back({p.Nota, p.Empresa, Variant(std::to_string(proximos[empresa]++)),
                     Variant(f.Series.at(empresa).Serie), Variant(f.Series.at(empresa).Especie),
                     Variant(f.Dia), Variant(f.Dia),
                     f.Hora.empty() ? Variant::Null() : Variant(f.Hora), p.Sequencial, f.Romaneio,
                     p.Cliente, p.Representante, p.Categoria, p.Condicao, p.Especie,
                     f.Transportadora, p.TipoFrete, p.Frete});
    chaves.push_back(p.Nota);
  }
  InsereLinhas(
      conn,
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "ESPECIE, DATA_EMISSAO, DATA_SAIDA, HORA_SAIDA, SITUACAO, ORIGEM, SEQUENCIAL_PEDIDO, "
      "SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, "
      "FRETE) VALUES ",
      "(:N, :E, :NUM, :S, :ES, :D, :D2, :H, 'G', 'A', :P, :R, :C, :REP, :CAT, :COND, :ESP, :T, "
      ":TF, "
      ":F)",
      notas);

  while (i->Next()) {
    Item it;
    it.Sequencial = i->Value(0);
    it.Produto = i->Value(1);
    it.Tipo = i->Value(2);
    it.Quantidade = Numero(i->Value(3));
    it.Peso = Numero(i->Value(4));
    it.PesoBruto = Numero(i->Value(5));
    it.Unitario = Numero(i->Value(6));
    it.Desconto = Numero(i->Value(7));
    itens[doPedido.at(Numero(i->Value(9)))].push_back(std::move(it));
    numeros.push_back(i->Value(8));
  }
  i->Close();
  // In the orders' order, as one order at a time drew them.
  NumerosEmOrdem(numeros);

  std::vector<std::vector<Variant>> linhas;
  size_t numero = 0;
  for (size_t k = 0; k < pedidos.size(); ++k) {
    for (const Item& it : itens[k]) {
      // Net price, and the value by unit or by weight.
      const double liquido = it.Unitario - it.Unitario * it.Desconto / 100.0;
      const double valor =
          Centavos(QuantidadeValorItem(Texto(it.Tipo), it.Quantidade, it.Peso) * liquido);
      linhas.push_back({numeros[numero++], pedidos[k].Nota, it.Produto, it.Sequencial, it.Tipo,
                        Variant(it.Quantidade), Variant(it.Peso), Variant(it.PesoBruto),
                        Variant(it.Unitario), Variant(it.Desconto), Variant(valor)});
    }
  }
  InsereLinhas(conn,
               "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
               "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, "
               "TIPO_UNIDADE_MEDIDA, QUANTIDADE, PESO, PESO_BRUTO, VALOR_UNITARIO, DESCONTO, "
               "VALOR_TOTAL) VALUES ",
               "(:I, :N, :PR, :IP, :TU, :Q, :PE, :PB, :VU, :DE, :VT)", linhas);

  // The order's discounts read with the items' ICMS groups.
  db::Lote comGrupos(conn);
  const std::unique_ptr<db::Statement> descontos = LeDescontosPedidoNotas(conn, chaves);
  comGrupos.Adiciona(*descontos);
  std::vector<NotaTributar> tributar = AplicaGrupoIcmsItens(conn, chaves, comGrupos);
  DescontosPedidoNotas(conn, *descontos, tributar);
  TributaNotasSaida(conn, chaves, tributar, true);
  // The NF-e rows' reads go with the titles' (the titles change nothing they read).
  db::Lote comTitulos(conn);
  LeituraNfeNotas leitura(comTitulos, chaves, true);
  GeraTitulosNotas(conn, chaves, comTitulos);
  for (const PedidoFaturar& p : pedidos)
    DescontoFinanceiroTitulos(conn, p.Nota, p.DescontoFinanceiro);

  std::vector<Variant> nfes;
  for (const PedidoFaturar& p : pedidos) nfes.push_back(p.Nfe);
  GravaNfeNotasSaida(conn, chaves, nfes, leitura);
  std::vector<Variant> faturados{Variant(f.Dia)};
  for (const PedidoFaturar& p : pedidos) faturados.push_back(p.Sequencial);
  db::ExecBatched(conn,
                  "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F', DATA_FATURAMENTO = :D "
                  "WHERE SEQUENCIAL_PEDIDO IN " +
                      ListaParametros("P", pedidos.size()),
                  faturados);
}

// The load list and every load list whose master it is, in their order, with 1 for those whose
// master it is.
constexpr const char* kSqlRomaneiosDoMestre =
    "SELECT SEQUENCIAL_ROMANEIO, CASE WHEN SEQUENCIAL_ROMANEIO_MESTRE = :R THEN 1 ELSE 0 END FROM "
    "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R OR SEQUENCIAL_ROMANEIO_MESTRE = :R ORDER BY "
    "SEQUENCIAL_ROMANEIO";

// FATURAMENTO(load list [, billing date [, with its dependents]]): bills every approved order of
// the load list that has something to bill. Refuses a load list that does not exist or has no
// such order. With its dependents (1), the load list and every load list whose master it is are
// billed in their order, as many calls would, and the ones whose master it is are given, their
// keys between ";"; a load list that does not exist is then no load list to bill.
Variant Faturamento(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const bool comDependentes = Numero(call.Arg(2)) == 1;
  // The load list with its company's parameters (the date's control and the invoice series),
  // read with its approved orders and, with its dependents, their load lists; its orders draw no
  // keys when other load lists go before or after it.
  db::Lote lote(conn);
  std::unique_ptr<db::Statement> mestre;
  if (comDependentes) {
    mestre = conn.Prepare(kSqlRomaneiosDoMestre);
    mestre->SetParam("R", call.Arg(0));
    lote.Adiciona(*mestre);
  }
  auto r = conn.Prepare(
      "SELECT R.CODIGO_EMPRESA, R.HORARIO_SAIDA, R.SEQUENCIAL_TRANSPORTADORA, "
      "NVL(PA.ATIVAR_CONTROLE_DT_FATURAMENTO, 0), PA.SERIE, PA.ESPECIE "
      "FROM KAPRO_VEN.ROMANEIO R LEFT JOIN KAPRO_VEN.PARAMETROS PA "
      "ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA WHERE R.SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", call.Arg(0));
  lote.Adiciona(*r);
  auto p = conn.Prepare(
      "SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.CODIGO_REPRESENTANTE, "
      "P.SEQUENCIAL_CATEGORIA_PEDIDO, P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.ID_ESPECIE_COBRANCA, "
      "P.TIPO_FRETE, P.VALOR_FRETE, NVL(P.DESCONTO_DUPLICATA, 0), KAPRO_MAT.SQ_NOTA_SAIDA.NEXTVAL, "
      "KAPRO_NFE.SQ_NOTA_FISCAL.NEXTVAL FROM KAPRO_VEN.PEDIDO P WHERE "
      "P.SEQUENCIAL_ROMANEIO = :R "
      "AND P.SITUACAO = 'A' AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO I "
      "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
      "AND NVL(I.QUANTIDADE_FATURAR, I.QUANTIDADE) > 0) " +
      std::string(comDependentes ? "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ROMANEIO D WHERE "
                                   "D.SEQUENCIAL_ROMANEIO_MESTRE = :R AND D.SEQUENCIAL_ROMANEIO <> "
                                   ":R) "
                                 : "") +
      "ORDER BY NVL(P.ORDEM_CARREGAMENTO, 0), P.SEQUENCIAL_PEDIDO");
  p->SetParam("R", call.Arg(0));
  lote.Adiciona(*p);
  lote.Envia();
  std::string dependentes;
  if (mestre) {
    std::vector<Variant> romaneios;
    while (mestre->Next()) {
      romaneios.push_back(mestre->Value(0));
      if (mestre->AsInteger(1) == 1)
        dependentes += (dependentes.empty() ? "" : ";") + Texto(mestre->Value(0));
    }
    mestre->Close();
    if (romaneios.size() != 1 || Numero(romaneios[0]) != Numero(call.Arg(0))) {
      r->Close();
      p->Close();
      for (const Variant& romaneio : romaneios) {
        std::vector<Variant> args{romaneio, call.Arg(1)};
        db::RoutineCall umRomaneio{conn, args};
        Faturamento(umRomaneio);
      }
      return Variant(dependentes);
    }
  }
  if (!r->Next())
    db::RaiseApplicationError(kErro, "Romaneio " + Texto(call.Arg(0)) + " não encontrado.");
  Faturando f;
  f.Romaneio = call.Arg(0);
  const Variant empresa = r->Value(0), controle = r->Value(3);
  f.Hora = Texto(r->Value(1));
  f.Transportadora = r->Value(2);
  const std::string serie = Texto(r->Value(4)), especie = Texto(r->Value(5));
  r->Close();
  f.Dia = Dia(call.Arg(1), conn);
  ConfereDataAberta(conn, Numero(empresa), controle, f.Dia);
  f.Series.emplace(Texto(empresa), SerieDosParametros(empresa, "NS", serie, especie));

  std::vector<PedidoFaturar> pedidos;
  while (p->Next())
    pedidos.push_back({p->Value(0), p->Value(1), p->Value(2), p->Value(3), p->Value(4), p->Value(5),
                       p->Value(6), p->Value(7), p->Value(8), Numero(p->Value(9)), p->Value(10),
                       p->Value(11)});
  p->Close();
  // In the orders' order, as one order at a time drew them.
  std::vector<Variant> notas, nfes;
  for (const PedidoFaturar& pedido : pedidos) {
    notas.push_back(pedido.Nota);
    nfes.push_back(pedido.Nfe);
  }
  NumerosEmOrdem(notas);
  NumerosEmOrdem(nfes);
  for (size_t k = 0; k < pedidos.size(); ++k) {
    pedidos[k].Nota = notas[k];
    pedidos[k].Nfe = nfes[k];
  }
  if (pedidos.empty())
    db::RaiseApplicationError(
        kErro, "O Romaneio " + Texto(call.Arg(0)) + " não possui pedidos aprovados para faturar.");
  FaturaPedidos(conn, f, pedidos);
  return comDependentes ? Variant(dependentes) : Variant();
}

// KAPRO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA(order, invoice, re-print): cancels a printed invoice
// of the order: the invoice turns "C" with the re-print flag, its receivable titles and their
// links go; a title already settled, partly received or registered at the bank refuses the
// whole cancellation.
Variant CancelarNotaSaida(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(1);
  const Variant numero = conn.SelectValue(
      "SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
      ":N AND SEQUENCIAL_PEDIDO = :P",
      {nota, call.Arg(0)});
  if (numero.IsNullOrEmpty())
    db::RaiseApplicationError(
        kErro, "Nota Fiscal não encontrada para o pedido " + Texto(call.Arg(0)) + ".");
  const char* const titulos =
      "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N)";
  if (const auto t = TituloMovimentadoDasNotas(conn, "(:N)", {{"N", nota}})) {
    if (t->Baixado)
      db::RaiseApplicationError(kErro, "A Nota Fiscal " + Texto(numero) +
                                           " possui títulos baixados. Cancelamento não efetuado.");
    db::RaiseApplicationError(kErro, "O título " + t->Titulo + " da Nota Fiscal " + t->Nota + " " +
                                         t->Motivo + ". Cancelamento não efetuado.");
  }
  conn.ExecSQL(
      std::string("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN ") +
          titulos,
      {nota});
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C', REIMPRIMIR_NOTA = :R WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(Numero(call.Arg(2)) == 1 ? 1.0 : 0.0), nota});
  return Variant();
}

// CALCULA_PESO_B(invoice): the invoice's weights from its items: an item's net weight is its
// own when above 0, else its quantity of the product's unit net weight; its gross weight adds
// the product's unit tare (gross less net, never below 0) per unit.
Variant CalculaPesoB(db::RoutineCall& call) {
  static const char* const kLiquidoItem =
      "CASE WHEN NVL(I.PESO, 0) > 0 THEN I.PESO ELSE NVL(I.QUANTIDADE, 0) * "
      "NVL(PR.PESO_LIQUIDO, 0) END";
  call.Conn.ExecSQL(
      std::string("UPDATE KAPRO_MAT.NOTA_SAIDA SET PESO_LIQUIDO = (SELECT NVL(SUM(") +
          kLiquidoItem +
          "), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
          "PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :N), "
          "PESO_BRUTO = (SELECT NVL(SUM(" +
          kLiquidoItem +
          " + CASE WHEN NVL(PR.PESO_BRUTO, 0) > NVL(PR.PESO_LIQUIDO, 0) THEN NVL(I.QUANTIDADE, 0) "
          "* (PR.PESO_BRUTO - NVL(PR.PESO_LIQUIDO, 0)) ELSE 0 END), 0) FROM "
          "KAPRO_VEN.ITEM_SAIDA_PRODUTO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO "
          "= I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :N) WHERE SEQUENCIAL_NOTA_SAIDA "
          "= :N",
      {call.Arg(0)});
  return Variant();
}

// TRIBUTACAO(invoice): taxes and totals of one invoice again (after its items changed), and its
// NF-e row rewritten from them (same id, number, series and key). An invoice whose NF-e was
// already sent (and not rejected) is refused before anything changes.
Variant Tributacao(db::RoutineCall& call) {
  const Variant nfe = NfeDaNotaAlteravel(call.Conn, call.Arg(0));
  TributaNotasSaida(call.Conn, {call.Arg(0)});
  if (!nfe.IsNullOrEmpty()) GravaNfeNotaSaida(call.Conn, call.Arg(0));
  return Variant();
}

// GERA_NOTA_MARCHANT(load list, date): the marchant orders of the load list (approved orders
// left after FATURAMENTO) billed the same way.
Variant GeraNotaMarchant(db::RoutineCall& call) {
  const Variant pendentes = call.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R AND SITUACAO = 'A'",
      {call.Arg(0)});
  if (Numero(pendentes) > 0) return Faturamento(call);
  return Variant();
}

// FATURAMENTO_ANTECIPADO(load list, anticipated invoice): the orders of the load list are billed
// by the invoice issued in advance: they become billed and are linked to it, no new invoice.
Variant FaturamentoAntecipado(db::RoutineCall& call) {
  const Variant nota = call.Conn.SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {call.Arg(1)});
  if (nota.IsNullOrEmpty())
    db::RaiseApplicationError(kErro, "Nota Fiscal Antecipada não encontrada.");
  call.Conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = :R WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {call.Arg(0), nota});
  call.Conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F', DATA_FATURAMENTO = TRUNC(SYSDATE) "
      "WHERE SEQUENCIAL_ROMANEIO = :R AND SITUACAO = 'A'",
      {call.Arg(0)});
  return Variant();
}

// DATA_FATURAMENTO(company): the billing date: the latest open controlled date of the company
// when its control is on and a date is open, else today.
Variant DataFaturamento(db::RoutineCall& call) {
  const Variant aberta = call.Conn.SelectValue(
      "SELECT MAX(C.DATA_FATURAMENTO) FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO C "
      "JOIN KAPRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
      "WHERE C.CODIGO_EMPRESA = :E AND C.SITUACAO = 'A' "
      "AND NVL(P.ATIVAR_CONTROLE_DT_FATURAMENTO, 0) = 1",
      {call.Arg(0)});
  if (!aberta.IsNullOrEmpty()) return Variant(aberta.AsDateTime());
  return Variant(TDateTime(std::floor(call.Conn.SysDate().Value)));
}

std::string DataTexto(TDateTime d) {
  return FormatDateTime("dd/mm/yyyy", d);
}

// ABRIR_DATA_FATURAMENTO(company, date): opens a date. Refused for company 0, for a date
// already open, for a closed date and while another date of the company is open.
Variant AbrirDataFaturamento(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const double empresa = Numero(call.Arg(0));
  if (empresa == 0) db::RaiseApplicationError(kErro, "Selecione uma empresa para abrir a data.");
  const TDateTime dia = Dia(call.Arg(1), conn);
  const std::string situacao = Texto(conn.SelectValue(
      "SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO WHERE CODIGO_EMPRESA = :E "
      "AND DATA_FATURAMENTO = :D",
      {Variant(empresa), Variant(dia)}));
  if (situacao == "A")
    db::RaiseApplicationError(kErro,
                              "A Data de Faturamento " + DataTexto(dia) + " já está aberta.");
  if (situacao == "F")
    db::RaiseApplicationError(kErro, "A Data de Faturamento " + DataTexto(dia) +
                                         " está fechada e não pode ser reaberta.");
  const Variant outra = conn.SelectValue(
      "SELECT MIN(DATA_FATURAMENTO) FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO "
      "WHERE CODIGO_EMPRESA = :E AND SITUACAO = 'A'",
      {Variant(empresa)});
  if (!outra.IsNullOrEmpty())
    db::RaiseApplicationError(kErro, "A Data de Faturamento " + DataTexto(outra.AsDateTime()) +
                                         " ainda está aberta. Feche-a antes de abrir outra.");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, "
      "CODIGO_EMPRESA, DATA_FATURAMENTO, USUARIO_ABERTURA, DATA_ABERTURA, SITUACAO) "
      "VALUES (KAPRO_FIS.SQ_CONTROLE_DATA_FATURAMENTO.NEXTVAL, :E, :D, USER, SYSDATE, 'A')",
      {Variant(empresa), Variant(dia)});
  return Variant();
}

// FECHAR_DATA_FATURAMENTO(company, date): closes an open date; refused when it is not open.
Variant FecharDataFaturamento(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const TDateTime dia = Dia(call.Arg(1), conn);
  if (conn.ExecSQL("UPDATE KAPRO_FIS.CONTROLE_DATA_FATURAMENTO SET SITUACAO = 'F', "
                   "USUARIO_FECHAMENTO = USER, DATA_FECHAMENTO = SYSDATE "
                   "WHERE CODIGO_EMPRESA = :E AND DATA_FATURAMENTO = :D AND SITUACAO = 'A'",
                   {call.Arg(0), Variant(dia)}) == 0)
    db::RaiseApplicationError(kErro,
                              "A Data de Faturamento " + DataTexto(dia) + " não está aberta.");
  return Variant();
}

// FATURAR_MDFE_ROMANEIO(load list, automatic): the MDF-e of the load list in situation "D", one
// per state of unloading, with the count, value and gross weight of that state's invoices; a
// load list that has one keeps its manifests.
Variant FaturarMdfeRomaneio(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  db::Lote lote(conn);
  MdfesRomaneio mdfes(conn, lote, call.Arg(0));
  lote.Envia();
  if (mdfes.Gera()) return Variant();
  // No state to make one for: the load list has a manifest, or no invoice.
  const Variant existe = conn.SelectValue(
      "SELECT MIN(ID_MDFE) FROM KAPRO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = :R AND "
      "NVL(SITUACAO_MDFE, 'D') <> 'C'",
      {call.Arg(0)});
  if (existe.IsNullOrEmpty())
    db::RaiseApplicationError(
        kErro, "O Romaneio " + Texto(call.Arg(0)) + " não possui notas fiscais para gerar o MDFe.");
  return Variant();
}

// ATUALIZA_LINHA_DIGITAVEL(load list, company): the digitable lines of the titles of each
// invoice of the load list, as the boleto run stored them on the titles, written into the
// invoice's body observations for the DANFE ("Parcela 1: ... / Parcela 2: ..."); an invoice whose
// titles have no line yet keeps its observations.
Variant AtualizaLinhaDigitavel(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  auto q = conn.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA, T.NUMERO_TITULO, T.LINHA_DIGITAVEL_BOLETO "
      "FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
      "ON R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
      "WHERE NS.SEQUENCIAL_ROMANEIO = :R AND NS.CODIGO_EMPRESA = :E "
      "AND T.LINHA_DIGITAVEL_BOLETO IS NOT NULL "
      "ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER");
  q->SetParam("R", call.Arg(0));
  q->SetParam("E", call.Arg(1));
  q->Execute();
  std::vector<std::pair<Variant, std::string>> textos;
  while (q->Next()) {
    const std::string linha = "Parcela " + Texto(q->Value(1)) + ": " + Texto(q->Value(2));
    if (textos.empty() || !(textos.back().first == q->Value(0)))
      textos.emplace_back(q->Value(0), linha);
    else
      textos.back().second += " / " + linha;
  }
  q->Close();
  for (const auto& [nota, texto] : textos)
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :T "
        "WHERE SEQUENCIAL_NOTA_SAIDA = :N",
        {Variant(texto), nota});
  return Variant();
}

// KAPRO_VEN.CONCATENA_ROMANEIO(weighing): the load lists of a weighing, ", " between them.
Variant ConcatenaRomaneio(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(
      "SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO WHERE ID_PESAGEM = :P "
      "ORDER BY SEQUENCIAL_ROMANEIO");
  q->SetParam("P", call.Arg(0));
  q->Execute();
  std::string lista;
  while (q->Next()) lista += (lista.empty() ? "" : ", ") + Texto(q->Value(0));
  return lista.empty() ? Variant::Null() : Variant(lista);
}

// PKG_ITEM_PEDIDO_LOTE.VOLUMES(order item, material): the boxes shipped for the item, counted,
// with the material's unit after the count when it has one ("3 CX"); null without boxes.
Variant Volumes(db::RoutineCall& call) {
  const double caixas = Numero(call.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
      {call.Arg(0)}));
  if (caixas <= 0) return Variant::Null();
  const std::string unidade = Texto(call.Conn.SelectValue(
      "SELECT UNIDADE FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M", {call.Arg(1)}));
  std::string volumes = std::to_string(static_cast<long long>(caixas));
  if (!unidade.empty()) volumes += " " + unidade;
  return Variant(volumes);
}

// KAPRO.POS(text, part): the 1-based position of part in text, 0 when absent.
Variant Pos(db::RoutineCall& call) {
  const std::string texto = Texto(call.Arg(0)), parte = Texto(call.Arg(1));
  if (parte.empty()) return Variant(0);
  const auto at = texto.find(parte);
  if (at == std::string::npos) return Variant(0);
  return Variant(static_cast<long long>(Utf8Length(texto.substr(0, at)) + 1));
}

// KAPRO.SO_CARACTER(text): the text without its digits.
Variant SoCaracter(db::RoutineCall& call) {
  std::string saida;
  for (char c : Texto(call.Arg(0)))
    if (c < '0' || c > '9') saida += c;
  return saida.empty() ? Variant::Null() : Variant(saida);
}

}  // namespace

void RegisterFaturamento(db::Connection& conn) {
  db::RoutineSpec faturamento = Funcao(1, Faturamento);
  faturamento.MaxArgs = 3;
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO", std::move(faturamento));
  db::RoutineSpec desfazer = Funcao(1, DesfazerFaturamento);
  desfazer.MaxArgs = 2;
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO", std::move(desfazer));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA", Funcao(3, CancelarNotaSaida));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO", Funcao(1, Tributacao));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.GERA_TITULO", Funcao(4, GeraTitulo));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B", Funcao(1, CalculaPesoB));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_MARCHANT", Funcao(2, GeraNotaMarchant));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO",
                       Funcao(2, FaturamentoAntecipado));
  conn.RegisterRoutine("KAPRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO",
                       Funcao(1, DataFaturamento, db::FieldType::Date));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO",
                       Funcao(2, AbrirDataFaturamento));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_SAIDA.FECHAR_DATA_FATURAMENTO",
                       Funcao(2, FecharDataFaturamento));
  conn.RegisterRoutine("KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO", Funcao(2, FaturarMdfeRomaneio));
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.ATUALIZA_LINHA_DIGITAVEL",
                       Funcao(2, AtualizaLinhaDigitavel));
  conn.RegisterRoutine("KAPRO_VEN.CONCATENA_ROMANEIO", SoLeitura(Funcao(1, ConcatenaRomaneio)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO_LOTE.VOLUMES", SoLeitura(Funcao(2, Volumes)));
  conn.RegisterRoutine("KAPRO.POS", SoLeitura(Funcao(2, Pos, db::FieldType::Integer)));
  conn.RegisterRoutine("KAPRO.SO_CARACTER", SoLeitura(Funcao(1, SoCaracter)));
}

}  // namespace kapro::database::routines
