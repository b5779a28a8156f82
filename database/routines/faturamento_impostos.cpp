// Taxes of the outgoing invoices that billing writes: each item's ICMS treatment from its
// product's ICMS group, its IPI from the product's fiscal classification, the order's discounts
// on the invoice and its titles, and the invoice's totals from its items.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/difal.h"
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
// region of the customer's state (the first row when the group repeats one). Joined by its
// columns, so that the server finds it by their index (joined by a subquery's key, every row of
// the groups would be tried against each item).
const char* const kGrupoDoItem =
    "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_MAT.ESTADO UF ON UF.UF = CL.UF "
    "LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "NS.SEQUENCIAL_CATEGORIA_PEDIDO AND G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS AND "
    "G.DESTINO = UF.CODIGO_REGIAO_UF AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_GRUPO_ICMS G2 "
    "WHERE G2.SEQUENCIAL_CATEGORIA_PEDIDO = G.SEQUENCIAL_CATEGORIA_PEDIDO AND "
    "G2.SEQUENCIAL_GRUPO_ICMS = G.SEQUENCIAL_GRUPO_ICMS AND G2.DESTINO = G.DESTINO AND "
    "G2.SEQUENCIAL_ITEM_GRUPO_ICMS < G.SEQUENCIAL_ITEM_GRUPO_ICMS) ";

// A situation whose tax code (the CST's last two digits) charges ICMS ST on the operation.
bool CobraSubstituicao(const std::string& cst) {
  if (cst.size() < 2) return false;
  const std::string codigo = cst.substr(cst.size() - 2);
  return codigo == "10" || codigo == "30" || codigo == "70";
}

// A situation without ICMS of its own on the operation (exempt, not taxed, suspended, charged
// before by ST): no base and no ICMS on the item.
bool SemIcmsProprio(const std::string& cst) {
  if (cst.size() < 2) return false;
  const std::string codigo = cst.substr(cst.size() - 2);
  return codigo == "40" || codigo == "41" || codigo == "50" || codigo == "60";
}

}  // namespace

namespace {

// A sale to another state of Brazil.
bool Interestadual(const std::string& ufCliente, const std::string& ufEmpresa) {
  return !ufCliente.empty() && !ufEmpresa.empty() && ufCliente != "EX" && ufCliente != ufEmpresa;
}

// The CFOP of the operation: the treatment's code with its first digit by the destination, 5 in
// the company's state, 6 in another state, 7 abroad; as text of its digits on both back ends.
std::string CfopDaOperacao(const Variant& codigo, const std::string& ufCliente,
                           const std::string& ufEmpresa) {
  if (codigo.IsNullOrEmpty()) return std::string();
  std::string cfop = std::to_string(static_cast<long long>(std::llround(codigo.AsFloat())));
  if (cfop.size() != 4 || ufEmpresa.empty() || ufCliente.empty()) return cfop;
  cfop[0] = ufCliente == "EX" ? '7' : ufCliente == ufEmpresa ? '5' : '6';
  return cfop;
}

// The PIS/COFINS of the invoices' items: each item takes its fiscal class's row for the
// customer, else its row for the CFOP (the natural-person table for a person or final consumer),
// else the class's own columns (its _FISICA columns for a person or final consumer). All the rows
// that may apply are read in one statement, by the classes of the invoices' products, each with
// its tier and its key (the customer, the CFOP, or none).
struct PisCofins {
  Variant Situacao, AliquotaPis, AliquotaCofins;
};
enum Nivel { kDoCliente = 1, kPorCfop, kPorCfopFisica, kDaClasse, kDaClasseFisica };

std::unique_ptr<db::Statement> LePisCofinsDasNotas(db::Connection& conn,
                                                   const std::vector<Variant>& notas) {
  const std::string itens =
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
      "NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE " +
      ItensDasNotas("I", "NS", notas.size());
  const std::string classes =
      "ID_CLASSIFICACAO_FISCAL IN (SELECT PR.ID_CLASSIFICACAO_FISCAL " + itens + ")";
  const auto porCfop = [&](Nivel nivel, const char* tabela, const char* chave) {
    return " UNION ALL SELECT " + std::to_string(nivel) +
           ", ID_CLASSIFICACAO_FISCAL, SEQUENCIAL_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
           "ALIQUOTA_PIS, ALIQUOTA_COFINS, " +
           chave + " FROM " + tabela + " WHERE " + classes;
  };
  const auto daClasse = [&](Nivel nivel, const char* colunas) {
    return " UNION ALL SELECT " + std::to_string(nivel) + ", ID_CLASSIFICACAO_FISCAL, NULL, " +
           colunas + ", ID_CLASSIFICACAO_FISCAL FROM KAPRO_FIS.CLASSIFICACAO_FISCAL WHERE " +
           classes;
  };
  auto q = conn.Prepare(
      "SELECT R.* FROM (SELECT " + std::to_string(kDoCliente) +
      " NIVEL, C.ID_CLASSIFICACAO_FISCAL, C.CODIGO_CLIENTE, C.CODIGO_SITUACAO_PIS_COFINS, "
      "C.ALIQUOTA_PIS, C.ALIQUOTA_COFINS, C.ID_CLASSIF_FISCAL_CLIENTE LINHA FROM "
      "KAPRO_FIS.CLASSIFICACAO_FISCAL_CLIENTE C WHERE EXISTS (SELECT 1 " +
      itens +
      " AND PR.ID_CLASSIFICACAO_FISCAL = C.ID_CLASSIFICACAO_FISCAL AND NS.CODIGO_CLIENTE = "
      "C.CODIGO_CLIENTE)" +
      porCfop(kPorCfop, "KAPRO_FIS.CLASSIFICACAO_FISCAL_PC", "ID_CLASSIFICACAO_FISCAL_PC") +
      porCfop(kPorCfopFisica, "KAPRO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
              "ID_CLASSIF_FISCAL_PC_FISICA") +
      daClasse(kDaClasse, "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS") +
      daClasse(kDaClasseFisica,
               "CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA") +
      ") R ORDER BY 1, 7");
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  return q;
}

// The rows read by LePisCofinsDasNotas, by tier, class and key (the first of each).
class PisCofinsLidos {
 public:
  explicit PisCofinsLidos(db::Statement& q) {
    while (q.Next())
      linhas_.emplace(Chave(static_cast<int>(Numero(q.Value(0))), q.Value(1), q.Value(2)),
                      PisCofins{q.Value(3), q.Value(4), q.Value(5)});
    q.Close();
  }

  PisCofins DoItem(const Variant& classe, const Variant& cliente, const std::string& cfop,
                   bool pessoa) const {
    if (classe.IsNullOrEmpty()) return {};
    const Variant operacao = cfop.empty() ? Variant::Null() : Variant(std::stod(cfop));
    for (const auto& [nivel, chave] : {std::pair<Nivel, Variant>{kDoCliente, cliente},
                                       {pessoa ? kPorCfopFisica : kPorCfop, operacao},
                                       {pessoa ? kDaClasseFisica : kDaClasse, Variant::Null()}}) {
      if (nivel != kDaClasse && nivel != kDaClasseFisica && chave.IsNullOrEmpty()) continue;
      const auto l = linhas_.find(Chave(nivel, classe, chave));
      if (l != linhas_.end()) return l->second;
    }
    return {};
  }

 private:
  using Tupla = std::tuple<int, double, double>;
  static Tupla Chave(int nivel, const Variant& classe, const Variant& chave) {
    return {nivel, Numero(classe), Numero(chave)};
  }
  std::map<Tupla, PisCofins> linhas_;
};

// The CFOP and the ICMS follow the customer's state and the NF-e declares its recipient's
// (the customer's entity): an invoice whose recipient is in another state would go out with
// an interstate CFOP to a local recipient, or the reverse, which the authority refuses. `l` is
// an item row of AplicaGrupoIcmsItens.
void RecusaDestinatarioDeOutroEstado(const std::vector<Variant>& l) {
  const std::string ufCliente = Texto(l[26]), ufDestinatario = Texto(l[25]);
  if (l[17].IsNullOrEmpty() || l[23].IsNullOrEmpty() || ufCliente.empty() ||
      ufCliente == ufDestinatario)
    return;
  db::RaiseApplicationError(
      -20001,
      "O cliente " + Texto(l[17]) + " - " + Texto(l[22]) + " está no estado " + ufCliente +
          ", mas o destinatário da sua NF-e, a entidade " + Texto(l[23]) + " - " + Texto(l[24]) +
          (ufDestinatario.empty() ? ", não tem estado" : ", está no estado " + ufDestinatario) +
          ". Ligue o cliente à sua entidade ou corrija o estado antes de faturar.");
}

// The invoices' recipients as their NF-e declares them, by invoice: not a taxpayer (no ICMS of
// its own, the DIFAL on a single base), a registered taxpayer buying as final consumer, and
// whether it buys as a final consumer at all. Read with the statements waiting on `junto`.
std::map<double, ContextoDifal> ConsumidoresDasNotas(db::Connection& conn,
                                                     const std::vector<Variant>& notas,
                                                     db::Lote& junto) {
  auto q = conn.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA, " KAPRO_INDICADOR_IE_DESTINATARIO(
          "C", "E") ", CASE WHEN " KAPRO_CONSUMIDOR_FINAL("C", "E") " THEN 1 ELSE 0 END "
                    "FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN KAPRO_FIN.CLIENTE C ON "
                    "C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE LEFT JOIN KAPRO_VEN.ENTIDADE E ON "
                    "E.ID_ENTIDADE = " KAPRO_ENTIDADE_DESTINATARIO(
                        "NS", "C") " WHERE NS.SEQUENCIAL_NOTA_SAIDA IN " +
      ListaParametros("N", notas.size()));
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  junto.Adiciona(*q);
  junto.Envia();
  std::map<double, ContextoDifal> consumidores;
  while (q->Next()) {
    ContextoDifal c;
    const double indicador = Numero(q->Value(1));
    c.ConsumidorFinal = Numero(q->Value(2)) == 1;
    c.NaoContribuinte = indicador == 9;
    c.ConsumidorFinalContribuinte = indicador == 1 && c.ConsumidorFinal;
    consumidores.emplace(q->AsFloat(0), c);
  }
  q->Close();
  return consumidores;
}

// The columns after the ones above that the item's taxes take (TributaNotasSaida's read): its
// group's ST margin, ST reduction, internal ICMS and DIFAL form, its invoice, its value and its
// invoice's freight, insurance and expenses.
#define KAPRO_COLUNAS_TRIBUTAR                                                                  \
  "NVL(G.MARGEM_LUCRO, 0), NVL(G.REDUCAO_SUBSTITUICAO, 0), NVL(G.ICMS_INTERNO, 0), "            \
  "NVL(G.FORMA_DIFAL_CONSUMIDOR_FINAL, 'N'), NS.SEQUENCIAL_NOTA_SAIDA, NVL(I.VALOR_TOTAL, 0), " \
  "NVL(NS.FRETE, 0), NVL(NS.VALOR_SEGURO, 0), NVL(NS.DESPESAS_ACESSORIAS, 0)"
constexpr int kColunaTributar = 27;

}  // namespace

std::vector<NotaTributar> AplicaGrupoIcmsItens(db::Connection& conn,
                                               const std::vector<Variant>& notas, db::Lote& junto) {
  // The company pays IPI when the configuration recovers it.
  auto q = conn.Prepare(
      std::string("SELECT I.SEQUENCIAL_ITEM_SAIDA, G.CODIGO_SITUACAO_TRIBUTARIA, G.ALIQUOTA, "
                  "G.REDUCAO, G.CODIGO_NATUREZA_OPERACAO, NVL(PR.TRIBUTA_IPI, 0), "
                  "NVL(CF.ALIQUOTA_IPI, 0), (SELECT MAX(RECUPERA_IPI) FROM KAPRO.CONFIG_KAPRO), "
                  "G.SEQUENCIAL_ITEM_GRUPO_ICMS, PR.CODIGO_PRODUTO, PR.NOME, "
                  "PR.SEQUENCIAL_GRUPO_ICMS, UF.CODIGO_REGIAO_UF, CAT.DESCRICAO, CL.UF, EMP.UF, "
                  "PR.ID_CLASSIFICACAO_FISCAL, NS.CODIGO_CLIENTE, CASE WHEN CL.TIPO_PESSOA = 'F' "
                  "OR NVL(CL.CONSUMIDOR_FINAL, 0) = 1 THEN 1 ELSE 0 END, "
                  "G.ALIQUOTA_INTERNA_DEST_DIFAL, G.ALIQ_INT_REDUCAO_DEST_DIFAL, CASE WHEN "
                  "G.TIPO_FUNDO_POBREZA_DIFAL = 'G' THEN G.ALIQUOTA_FUNDO_POBREZA_DIFAL ELSE "
                  "(SELECT MAX(F.PERCENTUAL_FUNDO_POBREZA) FROM KAPRO_VEN.ALIQUOTA_FUNDO_POBREZA F "
                  "WHERE F.UF = CL.UF AND F.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL) "
                  "END, CL.RAZAO_SOCIAL, D.ID_ENTIDADE, D.NOME, " KAPRO_UF_DESTINATARIO(
                      "D") ", UPPER(CL.UF), " KAPRO_COLUNAS_TRIBUTAR " "
                           "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS "
                           "ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA ") +
      kGrupoDoItem +
      "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = " KAPRO_ENTIDADE_CLIENTE("CL") " " +
      "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
      "CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL "
      "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "NS.SEQUENCIAL_CATEGORIA_PEDIDO "
      "LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA WHERE " +
      ItensDasNotas("I", "NS", notas.size()) +
      " ORDER BY I.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_ITEM_SAIDA");
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  auto pisCofins = LePisCofinsDasNotas(conn, notas);
  junto.Adiciona(*q);
  junto.Adiciona(*pisCofins);
  const std::map<double, ContextoDifal> consumidores = ConsumidoresDasNotas(conn, notas, junto);
  std::vector<std::vector<Variant>> lidos;
  std::vector<NotaTributar> tributar;
  while (q->Next()) {
    std::vector<Variant> linha;
    for (int c = 0; c < q->ColumnCount(); ++c) linha.push_back(q->Value(c));
    lidos.push_back(std::move(linha));
  }
  q->Close();
  const PisCofinsLidos pisCofinsLidos(*pisCofins);
  for (const std::vector<Variant>& l : lidos) {
    RecusaDestinatarioDeOutroEstado(l);
    // An item whose ICMS group has no treatment for its destination cannot be invoiced.
    if (l[8].IsNullOrEmpty() && !l[11].IsNullOrEmpty())
      db::RaiseApplicationError(-20001, "Produto " + Texto(l[9]) + " - " + Texto(l[10]) +
                                            ": Verifique o Grupo de ICMS: " + Texto(l[11]) +
                                            ". Não localizado Item para o Destino: " +
                                            Texto(l[12]) + " e Categoria: " + Texto(l[13]));
    const bool contribuinteIpi = Numero(l[7]) == 1;
    const double ipi = contribuinteIpi && Numero(l[5]) == 1 ? Numero(l[6]) : 0;
    const std::string cfop = CfopDaOperacao(l[4], Texto(l[14]), Texto(l[15]));
    const PisCofins pc = pisCofinsLidos.DoItem(l[16], l[17], cfop, Numero(l[18]) == 1);
    // The destination's DIFAL rates of an interstate sale, the destination taking the whole
    // difference.
    const bool interestadual = Interestadual(Texto(l[14]), Texto(l[15]));
    const bool difal = interestadual && Numero(l[19]) > 0;
    std::vector<Variant> g = {l[1],
                              Variant(Numero(l[2])),
                              Variant(Numero(l[3])),
                              cfop.empty() ? Variant::Null() : Variant(cfop),
                              Variant(ipi),
                              pc.Situacao,
                              Variant(Numero(pc.AliquotaPis)),
                              Variant(Numero(pc.AliquotaCofins)),
                              interestadual ? l[19] : Variant::Null(),
                              interestadual ? l[20] : Variant::Null(),
                              interestadual ? l[21] : Variant::Null(),
                              difal ? Variant(100) : Variant::Null()};
    if (tributar.empty() || !(tributar.back().Chave == l[kColunaTributar + 4])) {
      NotaTributar n;
      n.Chave = l[kColunaTributar + 4];
      n.Frete = Numero(l[kColunaTributar + 6]);
      n.Seguro = Numero(l[kColunaTributar + 7]);
      n.Despesas = Numero(l[kColunaTributar + 8]);
      if (const auto c = consumidores.find(n.Chave.AsFloat()); c != consumidores.end())
        n.Consumidor = c->second;
      tributar.push_back(std::move(n));
    }
    ItemTributar it;
    it.Id = l[0];
    it.Valor = Numero(l[kColunaTributar + 5]);
    it.Aliquota = Numero(g[1]);
    it.Reducao = Numero(g[2]);
    it.AliquotaIpi = ipi;
    it.Cst = Texto(l[1]);
    it.Cfop = cfop;
    it.Margem = Numero(l[kColunaTributar]);
    it.ReducaoSt = Numero(l[kColunaTributar + 1]);
    it.Interno = Numero(l[kColunaTributar + 2]);
    it.CstPisCofins = Texto(pc.Situacao);
    it.AliquotaPis = Numero(g[6]);
    it.AliquotaCofins = Numero(g[7]);
    it.Difal.AliquotaInterna = Numero(g[8]);
    it.Difal.ReducaoInterna = Numero(g[9]);
    it.Difal.Pobreza = Numero(g[10]);
    it.Difal.Partilha = Numero(g[11]);
    it.FormaDifal = Texto(l[kColunaTributar + 3]);
    it.Grupo = std::move(g);
    tributar.back().Valores.push_back(it.Valor);
    tributar.back().Itens.push_back(std::move(it));
  }
  return tributar;
}

std::unique_ptr<db::Statement> LeDescontosPedidoNotas(db::Connection& conn,
                                                      const std::vector<Variant>& notas) {
  auto q = conn.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NVL(P.DESCONTO_PROMOCIONAL, 0), "
      "NVL(P.DESCONTO_ESPECIAL, 0), CASE WHEN C.SUFRAMA IS NOT NULL AND "
      "(C.DATA_VALIDADE_SUFRAMA IS NULL OR P.DATA_EMISSAO <= C.DATA_VALIDADE_SUFRAMA) THEN 1 ELSE "
      "0 END, (SELECT NVL(SUM(VALOR_TOTAL), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I "
      "WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) "
      "FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
      "NS.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
      "P.CODIGO_CLIENTE WHERE NS.SEQUENCIAL_NOTA_SAIDA IN " +
      ListaParametros("N", notas.size()) + " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA");
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  return q;
}

void DescontosPedidoNotas(db::Connection& conn, db::Statement& lidos,
                          std::vector<NotaTributar>& tributar) {
  std::map<double, double> somas;
  struct Desconto {
    const char* Tipo;
    double Percentual;
  };
  struct DaNota {
    Variant Nota;
    double Produtos;
    Desconto Descontos[2];
  };
  std::vector<DaNota> lidas;
  while (lidos.Next()) {
    const double promocional = Numero(lidos.Value(1)), especial = Numero(lidos.Value(2));
    // The promotional rate of a customer under Suframa is the free-zone discount.
    const bool suframa = Numero(lidos.Value(3)) == 1;
    lidas.push_back({lidos.Value(0),
                     Numero(lidos.Value(4)),
                     {{suframa ? "SF" : "PR", promocional}, {"ES", especial}}});
  }
  lidos.Close();
  for (const DaNota& n : lidas) {
    for (const Desconto& d : n.Descontos) {
      if (d.Percentual <= 0) continue;
      const double valor = Centavos(n.Produtos * d.Percentual / 100.0);
      somas[n.Nota.AsFloat()] += valor;
      db::ExecBatched(conn,
                      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
                      "SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL, VALOR) VALUES "
                      "(KAPRO_MAT.SQ_NOTA_SAIDA_DESCONTO.NEXTVAL, :N, :T, :P, :V)",
                      {n.Nota, Variant(d.Tipo), Variant(d.Percentual), Variant(valor)});
    }
  }
  for (NotaTributar& n : tributar)
    if (const auto soma = somas.find(n.Chave.AsFloat()); soma != somas.end())
      n.Desconto = Centavos(soma->second);
}

void DescontoFinanceiroTitulos(db::Connection& conn, const Variant& nota, double financeiro) {
  if (financeiro <= 0) return;
  // A title's discount is a rate of its value, granted when it is paid up to its due date.
  db::ExecBatched(conn,
                  "UPDATE KAPRO_FIN.TITULO_RECEBER SET DESCONTO = :D, DATA_DESCONTO = "
                  "DATA_VENCIMENTO WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT "
                  "SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N)",
                  {Variant(financeiro), nota});
}

namespace {

// An amount of the invoice shared among its items by value, each share rounded to the cent and
// the last item taking what rounding left.
std::vector<double> Rateio(double total, const std::vector<double>& valores) {
  double soma = 0;
  for (double v : valores) soma += v;
  std::vector<double> partes;
  double restante = total;
  for (size_t i = 0; i < valores.size(); ++i) {
    const double parte = i + 1 == valores.size() || soma <= 0 ? Centavos(restante)
                                                              : Centavos(total * valores[i] / soma);
    restante -= parte;
    partes.push_back(parte);
  }
  return partes;
}

// PIS and COFINS of situations 04 to 09 (no contribution on the operation) have no base.
bool SemContribuicao(const std::string& cst) {
  return cst.size() == 2 && cst[0] == '0' && cst[1] >= '4' && cst[1] <= '9';
}

// The generated tax lines (ORIGEM 'A') of an invoice from its items' taxes: for each tax, one
// line per CFOP and rate with its items' bases and values summed, taxed (1) when its rate and its
// value in cents are above 0, else exempt (2) without base; the ICMS by substitution (5), the PIS
// and the COFINS (1) only where they carry tax. An item without CFOP gives none.
enum Imposto { kIcms, kIpi, kIcmsSt, kPis, kCofins, kQuantosImpostos };
struct TipoImposto {
  int Tipo;        // CODIGO_TIPO_IMPOSTO
  int Tributacao;  // CODIGO_TIPO_TRIBUTACAO when fixed; 0 by the tax carried
};
constexpr TipoImposto kTiposImposto[kQuantosImpostos] = {{1, 0}, {2, 0}, {1, 5}, {3, 1}, {4, 1}};

class LinhasImposto {
 public:
  void Soma(Imposto imposto, const std::string& cfop, double aliquota, double base, double valor) {
    if (cfop.empty()) return;
    auto& soma = somas_[imposto][{cfop, aliquota}];
    soma.first += base;
    soma.second += valor;
  }

  // The invoice's lines, by tax, CFOP and rate, added to `linhas` as the insert's values.
  void Linhas(const Variant& nota, std::vector<std::vector<Variant>>& linhas) const {
    for (int imposto = 0; imposto < kQuantosImpostos; ++imposto) {
      const TipoImposto tipo = kTiposImposto[imposto];
      for (const auto& [chave, soma] : somas_[imposto]) {
        const double base = Centavos(soma.first), valor = Centavos(soma.second);
        const bool tributado = chave.second > 0 && valor > 0;
        if (tipo.Tributacao != 0 && !tributado) continue;
        linhas.push_back({nota, Cfop(chave.first), Variant(static_cast<int64_t>(tipo.Tipo)),
                          Variant(static_cast<int64_t>(tipo.Tributacao != 0 ? tipo.Tributacao
                                                       : tributado          ? 1
                                                                            : 2)),
                          Variant(tributado ? base : 0.0), Variant(chave.second), Variant(valor)});
      }
    }
  }

 private:
  // The CFOP as the line's number; text the server converts as the item's column gave it.
  static Variant Cfop(const std::string& texto) {
    double numero = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
    return erro == std::errc() && fim == texto.data() + texto.size() ? Variant(numero)
                                                                     : Variant(texto);
  }
  std::map<std::pair<std::string, double>, std::pair<double, double>> somas_[kQuantosImpostos];
};

}  // namespace

void TributaNotasSaida(db::Connection& conn, const std::vector<Variant>& notas) {
  std::vector<NotaTributar> lidas;
  auto q = conn.Prepare(
      std::string("SELECT I.SEQUENCIAL_ITEM_SAIDA, NVL(I.VALOR_TOTAL, 0), "
                  "NVL(I.ALIQUOTA_ICMS, 0), NVL(I.ALIQUOTA_REDUCAO, 0), "
                  "NVL(I.ALIQUOTA_IPI, 0), I.CODIGO_SITUACAO_TRIBUTARIA, "
                  "NVL(G.MARGEM_LUCRO, 0), NVL(G.REDUCAO_SUBSTITUICAO, 0), "
                  "NVL(G.ICMS_INTERNO, 0), (SELECT NVL(SUM(D.VALOR), 0) FROM "
                  "KAPRO_MAT.NOTA_SAIDA_DESCONTO D WHERE D.SEQUENCIAL_NOTA_SAIDA = "
                  "NS.SEQUENCIAL_NOTA_SAIDA), NVL(NS.FRETE, 0), "
                  "NVL(NS.VALOR_SEGURO, 0), NVL(NS.DESPESAS_ACESSORIAS, 0), "
                  "I.CODIGO_SITUACAO_PIS_COFINS, NVL(I.ALIQUOTA_PIS, 0), "
                  "NVL(I.ALIQUOTA_COFINS, 0), NVL(I.ALIQ_ICMS_INTERNA_UF_DESTINO, 0), "
                  "NVL(I.ALIQ_INT_REDUCAO_DEST_DIFAL, 0), NVL(I.PERCENTUAL_ICMS_INTER_PART, 0), "
                  "NVL(I.PERCENTUAL_COMBATE_POBREZA, 0), NVL(G.FORMA_DIFAL_CONSUMIDOR_FINAL, 'N'), "
                  "I.SEQUENCIAL_NOTA_SAIDA, I.CODIGO_NATUREZA_OPERACAO ") +
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_MAT.NOTA_SAIDA NS "
      "ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA " +
      kGrupoDoItem + "WHERE " + ItensDasNotas("I", "NS", notas.size()) +
      " ORDER BY I.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_ITEM_SAIDA");
  for (size_t k = 0; k < notas.size(); ++k) q->SetParam(static_cast<int>(k), notas[k]);
  // Read with the invoices' customers' tax status.
  db::Lote lote(conn);
  lote.Adiciona(*q);
  const std::map<double, ContextoDifal> consumidores = ConsumidoresDasNotas(conn, notas, lote);
  while (q->Next()) {
    if (lidas.empty() || !(lidas.back().Chave == q->Value(21))) {
      NotaTributar n;
      n.Chave = q->Value(21);
      n.Desconto = Numero(q->Value(9));
      n.Frete = Numero(q->Value(10));
      n.Seguro = Numero(q->Value(11));
      n.Despesas = Numero(q->Value(12));
      if (const auto c = consumidores.find(n.Chave.AsFloat()); c != consumidores.end())
        n.Consumidor = c->second;
      lidas.push_back(std::move(n));
    }
    ItemTributar it;
    it.Id = q->Value(0);
    it.Valor = Numero(q->Value(1));
    it.Aliquota = Numero(q->Value(2));
    it.Reducao = Numero(q->Value(3));
    it.AliquotaIpi = Numero(q->Value(4));
    it.Cst = Texto(q->Value(5));
    it.Margem = Numero(q->Value(6));
    it.ReducaoSt = Numero(q->Value(7));
    it.Interno = Numero(q->Value(8));
    it.CstPisCofins = Texto(q->Value(13));
    it.AliquotaPis = Numero(q->Value(14));
    it.AliquotaCofins = Numero(q->Value(15));
    it.Difal.AliquotaInterna = Numero(q->Value(16));
    it.Difal.ReducaoInterna = Numero(q->Value(17));
    it.Difal.Partilha = Numero(q->Value(18));
    it.Difal.Pobreza = Numero(q->Value(19));
    it.FormaDifal = Texto(q->Value(20));
    it.Cfop = Texto(q->Value(22));
    lidas.back().Valores.push_back(it.Valor);
    lidas.back().Itens.push_back(std::move(it));
  }
  q->Close();
  TributaNotasSaida(conn, notas, lidas, false);
}

void TributaNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                       std::vector<NotaTributar>& lidas, bool novas) {
  std::vector<std::vector<Variant>> linhas;
  std::map<double, LinhasImposto> impostos;
  for (NotaTributar& n : lidas) {
    LinhasImposto& daNota = impostos[Numero(n.Chave)];
    // The invoice's discounts (its discount rows), freight, insurance and other expenses are
    // shared among its items by value. The ICMS, IPI and ST bases are the item's value less its
    // discount plus its freight, insurance and expenses (the ICMS's with the IPI for a final
    // consumer); PIS and COFINS are on its value less its discount.
    const std::vector<double> descontos = Rateio(n.Desconto, n.Valores),
                              fretes = Rateio(n.Frete, n.Valores),
                              seguros = Rateio(n.Seguro, n.Valores),
                              outras = Rateio(n.Despesas, n.Valores);
    for (size_t i = 0; i < n.Itens.size(); ++i) {
      ItemTributar& it = n.Itens[i];
      const double liquido = it.Valor - descontos[i];
      const double operacao = liquido + fretes[i] + seguros[i] + outras[i];
      const double ipi = Centavos(operacao * it.AliquotaIpi / 100.0);
      const double valorIcms = ValorBaseIcms(operacao, ipi, n.Consumidor);
      const double base =
          SemIcmsProprio(it.Cst) ? 0 : Centavos(valorIcms * (100.0 - it.Reducao) / 100.0);
      const double icms = Centavos(base * it.Aliquota / 100.0);
      double baseSt = 0, st = 0, aliquotaSt = 0, margem = 0;
      if (CobraSubstituicao(it.Cst) && it.Interno > 0) {
        aliquotaSt = it.Interno;
        margem = it.Margem;
        baseSt =
            Centavos((operacao + ipi) * (1.0 + it.Margem / 100.0) * (100.0 - it.ReducaoSt) / 100.0);
        st = std::max(0.0, Centavos(baseSt * it.Interno / 100.0 - icms));
      }
      const bool contribui = !it.CstPisCofins.empty() && !SemContribuicao(it.CstPisCofins);
      const double basePc = contribui ? Centavos(liquido) : 0;
      // The DIFAL of an item whose treatment gives the destination's rate.
      DifalItem& d = it.Difal;
      const bool difal = d.AliquotaInterna > 0;
      if (difal) {
        d.AliquotaIcms = it.Aliquota;
        d.BaseIcms = base;
        d.ValorIcms = icms;
        d.ValorTotal = valorIcms;
        ContextoDifal ctx = n.Consumidor;
        ctx.Forma = it.FormaDifal;
        CalculaDifal(d, ctx);
      }
      const double pis = Centavos(basePc * it.AliquotaPis / 100.0),
                   cofins = Centavos(basePc * it.AliquotaCofins / 100.0);
      daNota.Soma(kIcms, it.Cfop, it.Aliquota, base, icms);
      daNota.Soma(kIpi, it.Cfop, it.AliquotaIpi, operacao, ipi);
      daNota.Soma(kIcmsSt, it.Cfop, aliquotaSt, baseSt, st);
      daNota.Soma(kPis, it.Cfop, it.AliquotaPis, basePc, pis);
      daNota.Soma(kCofins, it.Cfop, it.AliquotaCofins, basePc, cofins);
      auto valorDifal = [difal](double v) { return difal ? Variant(v) : Variant::Null(); };
      linhas.push_back({it.Id,
                        Variant(descontos[i]),
                        Variant(fretes[i]),
                        Variant(seguros[i]),
                        Variant(outras[i]),
                        Variant(base),
                        Variant(icms),
                        Variant(ipi),
                        Variant(baseSt),
                        Variant(aliquotaSt),
                        Variant(st),
                        Variant(margem),
                        Variant(basePc),
                        Variant(pis),
                        Variant(cofins),
                        valorDifal(d.AliquotaInter),
                        valorDifal(d.Base),
                        valorDifal(d.ValorPobreza),
                        valorDifal(d.ValorDestino),
                        valorDifal(d.ValorRemetente),
                        difal ? Variant(d.Forma) : Variant::Null()});
      linhas.back().insert(linhas.back().end(), it.Grupo.begin(), it.Grupo.end());
    }
  }
  std::vector<std::string> colunas = {"VALOR_DESCONTO",
                                      "VALOR_FRETE",
                                      "VALOR_SEGURO",
                                      "VALOR_OUTRAS_DESPESAS",
                                      "BASE_CALCULO_ICMS",
                                      "VALOR_ICMS",
                                      "VALOR_IPI",
                                      "BASE_CALCULO_ICMS_ST",
                                      "ALIQUOTA_ICMS_ST",
                                      "VALOR_ICMS_ST",
                                      "PERCENTUAL_MVA_ST",
                                      "BASE_CALCULO_PIS_COFINS",
                                      "VALOR_PIS",
                                      "VALOR_COFINS",
                                      "ALIQUOTA_ICMS_INTER",
                                      "BASE_CALCULO_ICMS_UF_DESTINO",
                                      "VALOR_COMBATE_POBREZA",
                                      "VALOR_ICMS_INTER_UF_DESTINO",
                                      "VALOR_ICMS_INTER_UF_REM",
                                      "FORMA_CALCULO_DIFAL"};
  // Items given by AplicaGrupoIcmsItens also take their group's columns here.
  if (!linhas.empty() && linhas.front().size() > colunas.size() + 1)
    colunas.insert(colunas.end(), {"CODIGO_SITUACAO_TRIBUTARIA", "ALIQUOTA_ICMS",
                                   "ALIQUOTA_REDUCAO", "CODIGO_NATUREZA_OPERACAO", "ALIQUOTA_IPI",
                                   "CODIGO_SITUACAO_PIS_COFINS", "ALIQUOTA_PIS", "ALIQUOTA_COFINS",
                                   "ALIQ_ICMS_INTERNA_UF_DESTINO", "ALIQ_INT_REDUCAO_DEST_DIFAL",
                                   "PERCENTUAL_COMBATE_POBREZA", "PERCENTUAL_ICMS_INTER_PART"});
  AtualizaLinhas(conn, "KAPRO_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_ITEM_SAIDA", colunas, linhas);

  // The products before discounts, as the NF-e declares them; the discount is what the items'
  // own rates took off plus the invoice's shared among them; the sums in one pass over each
  // invoice's items, and the invoice's total from them, in one statement for the invoices.
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET (TOTAL_PRODUTOS, DESCONTO, BASE_CALCULO_ICMS, VALOR_ICMS, "
      "VALOR_IPI, BASE_ICMS_SUBSTITUICAO, VALOR_ICMS_SUBSTITUICAO, VALOR_ICMS_ST, VALOR_PIS, "
      "VALOR_COFINS, PESO_LIQUIDO, PESO_BRUTO, VALOR_TOTAL) = (SELECT "
      "NVL(SUM(" KAPRO_BRUTO_ITEM_SAIDA "), 0), NVL(SUM(" KAPRO_BRUTO_ITEM_SAIDA
      " - I.VALOR_TOTAL + NVL(I.VALOR_DESCONTO, 0)), 0), NVL(SUM(I.BASE_CALCULO_ICMS), 0), "
      "NVL(SUM(I.VALOR_ICMS), 0), NVL(SUM(I.VALOR_IPI), 0), NVL(SUM(I.BASE_CALCULO_ICMS_ST), 0), "
      "NVL(SUM(I.VALOR_ICMS_ST), 0), NVL(SUM(I.VALOR_ICMS_ST), 0), NVL(SUM(I.VALOR_PIS), 0), "
      "NVL(SUM(I.VALOR_COFINS), 0), NVL(SUM(I.PESO), 0), NVL(SUM(I.PESO_BRUTO), 0), "
      "NVL(SUM(" KAPRO_BRUTO_ITEM_SAIDA
      "), 0) + NVL(SUM(I.VALOR_IPI), 0) + NVL(SUM(I.VALOR_ICMS_ST), 0) + "
      "NVL(KAPRO_MAT.NOTA_SAIDA.FRETE, 0) + NVL(KAPRO_MAT.NOTA_SAIDA.VALOR_SEGURO, 0) + "
      "NVL(KAPRO_MAT.NOTA_SAIDA.DESPESAS_ACESSORIAS, 0) - NVL(SUM(" KAPRO_BRUTO_ITEM_SAIDA
      " - I.VALOR_TOTAL + NVL(I.VALOR_DESCONTO, 0)), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
      "I.SEQUENCIAL_NOTA_SAIDA = KAPRO_MAT.NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) WHERE "
      "SEQUENCIAL_NOTA_SAIDA IN " +
          ListaParametros("N", notas.size()),
      notas);
  // The invoices' tax lines, as the detail, the prints, the NF-e text and the fiscal books read
  // them, written from the items' taxes above in one statement; typed lines stay.
  std::vector<std::vector<Variant>> tributacao;
  for (const Variant& nota : notas) {
    if (!novas)
      db::ExecBatched(conn,
                      "DELETE FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N AND "
                      "ORIGEM = 'A'",
                      {nota});
    if (const auto l = impostos.find(Numero(nota)); l != impostos.end())
      l->second.Linhas(nota, tributacao);
  }
  // Each line draws its key in the lines' order.
  db::ExecBatchedRows(
      conn,
      "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, "
      "ALIQUOTA, IMPOSTO_DEBITADO, ORIGEM) SELECT KAPRO_FIS.SQ_TRIBUTACAO_SAIDA.NEXTVAL, "
      "V.COLUMN1, V.COLUMN2, V.COLUMN3, V.COLUMN4, V.COLUMN5, V.COLUMN6, V.COLUMN7, 'A' FROM "
      "(VALUES ",
      "(:N, :CFOP, :TIPO, :TRIB, :BASE, :ALIQ, :V)", tributacao, ") V");
}

}  // namespace kapro::database::routines
