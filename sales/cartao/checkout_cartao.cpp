/*
 * Runs the card payment operations of an order against the checkout service and records their
 * outcome. The public methods all go through Executa, which loads the order, checks what the
 * operation requires, renews the access token if needed, sends the request and interprets the
 * answer. Refusals travel as Recusa exceptions and leave Executa as the returned text, with "OK"
 * for success. Recording updates the order and appends a history row in one transaction. That
 * history is read back later: its latest amount limits captures and cancellations, and its
 * validity dates feed the payment query by link.
 */
#include "sales/cartao/checkout_cartao.h"

#include <QDateTime>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/encoding.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "sales/cartao/conector_integracao.h"

namespace kapro::cartao {

namespace {

using Json = nlohmann::ordered_json;

// TDateTime counts in days, so 360 * kHora, used below for validity dates, is 15 days.
constexpr double kHora = 1.0 / 24;

// Not derived from std::exception, so a handler for that type does not catch it; each place that
// stops refusals needs its own catch.
struct Recusa {
  std::string Mensagem;
};

// The order as the operations read it; amounts in reais, weight in kilograms.
struct Pedido {
  std::string Numero, Sequencial, IdLink, OrderNumber, CartaoSituacao, IdApi;
  double TipoApi = 0, ValorTotal = 0, ValorEnviado = 0, ValorTotalNota = 0, Peso = 0;
  std::string DescricaoProdutos;
};

// Null and empty become 0. Where null means something else, the caller has to test IsNull first,
// as LePedido does for the invoice total.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Cents and grams as digit strings.
std::string Centavos(double reais) {
  // Rounding comes before formatting because a product such as 19.99 * 100 may land a hair below
  // 1999 in binary floating point; the result is "1999".
  return FormatFloat("0", std::round(reais * 100));
}

std::string Gramas(double kg) {
  return FormatFloat("0", std::round(kg * 1000));
}

// The item's weight: shipped, its weighed quantity (for `pesado` items) else the quantity; not
// shipped and sold by unit, the quantity times the average weight.
double PesoItem(db::Statement& i, bool pesado) {
  // The columns are read by position, so this depends on the order of the item SELECT in LePedido:
  // shipped flag, quantity, weighed quantity, unit type, average weight. Three unshipped units
  // averaging 2.5 kg give 7.5.
  const double quantidade = Num(i.Value(1)), pesoQuantidade = Num(i.Value(2));
  if (Num(i.Value(0)) == 1) return pesado && pesoQuantidade != 0 ? pesoQuantidade : quantidade;
  if (Txt(i.Value(3)) == "U") return quantidade * Num(i.Value(4));
  return quantidade;
}

// Reads the order header first and then its items, from which it adds up the weight and builds the
// description. Throws Recusa when the order does not exist, so it must run inside a handler for
// that type.
Pedido LePedido(db::Connection& conn, const std::string& id) {
  double numero = 0;
  // Text that is not a number is looked up as order 0 instead of raising a conversion error.
  if (!TryStrToFloat(id, numero)) numero = 0;
  auto st = conn.Prepare(
      "SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, "
      "P.CARTAO_SITUACAO, E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API, "
      "NVL(KAPRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), 0), "
      "NVL((SELECT H.VALOR FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO H WHERE "
      "H.ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO) FROM "
      "KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE H2.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO)), 0), (SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T INNER "
      "JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) FROM "
      "KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = "
      "P.ID_ESPECIE_COBRANCA WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
  st->SetParam("SEQUENCIAL_PEDIDO", Variant(numero));
  st->Execute();
  if (!st->Next()) throw Recusa{"Pedido não foi encontrado, Verifique."};
  Pedido p;
  p.Numero = FormatFloat("0", Num(st->Value(0)));
  p.Sequencial = FormatFloat("0", Num(st->Value(1)));
  p.IdLink = Txt(st->Value(2));
  p.OrderNumber = Txt(st->Value(3));
  p.CartaoSituacao = Txt(st->Value(4));
  p.TipoApi = Num(st->Value(5));
  p.IdApi = st->IsNull(6) ? "" : FormatFloat("0", Num(st->Value(6)));
  p.ValorTotal = Num(st->Value(7));
  // Amount of the history row with the highest id, or 0 when the order has no history or that row
  // has no amount.
  p.ValorEnviado = Num(st->Value(8));
  // SUM over no receivables is null. Falling back to the sent amount makes both values equal, so
  // Executa neither refuses a capture nor adds an amount to the request.
  p.ValorTotalNota = st->IsNull(9) ? p.ValorEnviado : Num(st->Value(9));
  st->Close();

  // The items: the weight and the description the link shows.
  auto i = conn.Prepare(
      "SELECT NVL(I.EXPEDIDO, 0), NVL(I.QUANTIDADE, 0), NVL(I.QUANTIDADE_PESO, 0), "
      "I.TIPO_UNIDADE, NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)), I.MODO_EMBARQUE, "
      "NVL(I.VALOR_UNITARIO, 0), NVL(I.QUANTIDADE_EXPEDIDO, 0), NVL(PR.CODIGO_UNIDADE_PESO, "
      "PR.UNIDADE_MEDIDA), PR.NOME FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR "
      "ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :P ORDER BY "
      "I.SEQUENCIAL_ITEM");
  i->SetParam("P", Variant(numero));
  i->Execute();
  std::string descricao;
  while (i->Next()) {
    // The total weight uses the weighed quantity of any shipped item, whereas the weight printed
    // in the description below does so only for shipping mode "L".
    p.Peso += PesoItem(*i, true);
    const bool expedido = Num(i->Value(0)) == 1, unidade = Txt(i->Value(3)) == "U";
    const bool quilo = Txt(i->Value(8)) == "KG";
    const double peso = PesoItem(*i, Txt(i->Value(5)) == "L");
    const double quantidade = Num(i->Value(1));
    // Quantity that the unit price multiplies. Items sold by unit but priced per KG are charged by
    // weight: 4 unshipped units averaging 2.5 kg at 10.00 give base 10 and R$100.00. Shipped items
    // prefer the shipped or weighed quantity and fall back to the ordered one when that is 0.
    double base = quantidade;
    if (expedido && unidade)
      base = quilo ? peso : (Num(i->Value(7)) != 0 ? Num(i->Value(7)) : quantidade);
    else if (expedido)
      base = Num(i->Value(2)) != 0 ? Num(i->Value(2)) : quantidade;
    else if (unidade && quilo)
      base = quantidade * Num(i->Value(4));
    // Characters, not bytes: an accent is never cut in half.
    const std::string produto = Txt(i->Value(9));
    std::string nome(Utf8Prefix(produto, 20));
    // The name was just capped at 20 characters, which keeps this unsigned subtraction from
    // wrapping around.
    nome.append(20 - Utf8Length(nome), ' ');
    descricao += (descricao.empty() ? "" : ",") + nome + " - " + FormatFloat("#,##0.000", peso) +
                 "(KG) - R$" +
                 FormatFloat("#,##0.00", std::round(base * Num(i->Value(6)) * 100) / 100) + "|";
  }
  // The cut happens before the separators are tidied, so the final text may be shorter than 512
  // characters.
  descricao = std::string(Utf8Prefix(descricao, 512));
  // Each item ends in "|" and later ones start with ",", so "A|,B|" becomes "A|B|".
  for (size_t k; (k = descricao.find("|,")) != std::string::npos;) descricao.replace(k, 2, "|");
  p.DescricaoProdutos = descricao;
  return p;
}

// Converts an ISO timestamp to UTC, so 10:00 at offset -03:00 becomes 13:00. Text that Qt cannot
// parse raises Recusa rather than giving an empty date.
TDateTime DeIso(const std::string& texto) {
  QDateTime d = QDateTime::fromString(QString::fromStdString(texto), Qt::ISODateWithMs);
  if (!d.isValid()) throw Recusa{"Data inválida no retorno da API: " + texto};
  d = d.toUTC();
  return TDateTime(
      EncodeDate(d.date().year(), d.date().month(), d.date().day()).Value +
      EncodeTime(d.time().hour(), d.time().minute(), d.time().second(), d.time().msec()).Value);
}

// A whole number of the answer, also when it comes as text.
long long Inteiro(const Json& v) {
  // Both 1500 and "1500" give 1500. A fractional number, null or non-numeric text is refused, so
  // an amount is never silently truncated.
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_string()) {
    int64_t n = 0;
    if (TryStrToInt(v.get<std::string>(), n)) return n;
  }
  throw Recusa{"Valor inválido no retorno da API: " + v.dump()};
}

// Returns a reference into the given document, which must outlive it. A missing field becomes a
// readable refusal, whereas operator[] on a const object requires the key to exist.
const Json& Campo(const Json& j, const char* nome) {
  if (!j.is_object() || !j.contains(nome))
    throw Recusa{std::string("Campo ") + nome + " não encontrado no retorno da API."};
  return j.at(nome);
}

// Turns an empty or malformed answer into a Recusa, so callers go on only with parsed JSON.
Json LeRetorno(const std::string& retorno) {
  if (retorno.empty()) throw Recusa{"Retorno da API vazio. Por favor verifique."};
  try {
    return Json::parse(retorno);
  } catch (const Json::exception& e) {
    throw Recusa{e.what()};
  }
}

// One block of writes: the caller's transaction, or one of its own.
template <class F>
void Bloco(db::Connection& conn, F&& escreve) {
  // Inside a transaction already open, nothing is committed or rolled back here; the exception is
  // passed on and the outer owner decides. Otherwise the block is committed whole or undone whole.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    escreve();
    if (propria) conn.Commit();
  } catch (...) {
    if (propria) conn.Rollback();
    throw;
  }
}

// Keeps two times: DATA is the database clock at the insert, DATA_EVENTO is the moment the caller
// supplies. Arguments left as an empty Variant are stored as null.
void Historico(db::Connection& conn, const Pedido& p, const char* operacao, TDateTime evento,
               const Variant& vigencia, const Variant& valor, int status, const Variant& link,
               const Variant& bandeira = Variant(), const Variant& autorizacao = Variant()) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
      "SEQUENCIAL_PEDIDO, OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, "
      "LINK_PREAUTORIZACAO, BANDEIRA, CODIGO_AUTORIZACAO) VALUES (:ID, :P, :O, SYSDATE, :E, :V, "
      ":VALOR, :S, :L, :B, :A)",
      {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO")),
       Variant(StrToFloat(p.Sequencial)), Variant(std::string(operacao)), Variant(evento), vigencia,
       valor, Variant(static_cast<double>(status)), link, bandeira, autorizacao});
}

}  // namespace

int RetornaStatusPagamento(const std::string& status) {
  // Only letters survive, in upper case, so "Not Finished" and "NOT_FINISHED" compare equal.
  // Unknown text ends as 0, which the payment queries in Executa treat as nothing to record. The
  // unsigned char loop variable keeps std::isalpha within its valid range for non-ASCII bytes.
  std::string t;
  for (unsigned char c : status)
    if (std::isalpha(c)) t += static_cast<char>(std::toupper(c));
  // Accented letters count as the plain ones the service writes ("NÃO" as "NO").
  if (t == "PENDENTE" || t == "PENDING") return 1;
  if (t == "PAGO" || t == "PAID") return 2;
  if (t == "NEGADO" || t == "DENIED") return 3;
  if (t == "EXPIRADO" || t == "EXPIRED") return 4;
  if (t == "CANCELADO" || t == "CANCELED" || t == "ANULADO" || t == "VOIDED") return 5;
  if (t == "NOFINALIZADO" || t == "NOTFINISHED") return 6;
  if (t == "AUTORIZADO" || t == "AUTHORIZED") return 7;
  if (t == "CHARGEBACK") return 8;
  return 0;
}

namespace {

// Searches depth first in document order, which ordered_json preserves, and stops at the first
// match. Names are compared trimmed and without regard to case. Objects and arrays are only
// descended into, never returned as a value, and of an array just the first element is searched.
bool Procura(const Json& j, const std::string& nome, std::string& valor) {
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Json& v = it.value();
    if (v.is_object()) {
      if (Procura(v, nome, valor)) return true;
    } else if (v.is_array()) {
      if (v.empty() || !v[0].is_object()) return false;
      if (Procura(v[0], nome, valor)) return true;
    } else if (QString::fromStdString(it.key()).trimmed().compare(QString::fromStdString(nome),
                                                                  Qt::CaseInsensitive) == 0) {
      // Strings come back without quotes, other values as their JSON text: 10 gives "10" and null
      // gives "null".
      valor = v.is_string() ? v.get<std::string>() : v.dump();
      return true;
    }
  }
  return false;
}

}  // namespace

std::string getCamposJsonString(const std::string& json, const std::string& value) {
  std::string ascii;
  for (unsigned char c : json) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  try {
    std::string valor;
    return Procura(Json::parse(ascii), value, valor) ? valor : std::string();
  } catch (const Json::exception&) {
    // Invalid JSON and an absent field give the same empty result, so a caller cannot tell them
    // apart.
    return "";
  }
}

void TCieloCheckout::ValidaToken(const std::string& idApi, const std::string& pedido) {
  const Variant validade = conn_.SelectValue(
      "SELECT VALIDADE_TOKEN FROM KAPRO_MAT.INTEGRACAO_API WHERE TO_CHAR(ID_INTEGRACAO_API) = :A",
      {Variant(idApi)});
  // A token still within its validity is kept and no request is made; a null validity forces a new
  // one.
  if (!validade.IsNullOrEmpty() && Now().Value < validade.AsDateTime().Value) return;
  try {
    TQuorvaneCheckoutConn token(conn_);
    if (!token.RecursoHabilitado(idApi, "Token")) throw Recusa{};
    int status = 0;
    std::string resposta;
    // Uses BASIC because the OAUTH2 token that the other requests rely on is what is being
    // obtained here. A status outside 200 to 299 counts as failure even when the call itself
    // reports "OK".
    if (token.RequestJson(idApi, "I", token.RetornaNomeServico(idApi, "Token"), "", pedido,
                          nlohmann::json::object(), "", status, resposta, "I", TAutenticacao::BASIC,
                          false, true) != "OK" ||
        status < 200 || status > 299)
      throw Recusa{};
    const Json j = Json::parse(resposta);
    const std::string novo = Campo(j, "access_token").get<std::string>();
    const long long segundos = Inteiro(Campo(j, "expires_in"));
    // The lifetime arrives in seconds and dates count in days, so 43200 seconds adds 0.5.
    conn_.ExecSQL(
        "UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = :T, VALIDADE_TOKEN = :V WHERE "
        "TO_CHAR(ID_INTEGRACAO_API) = :A",
        {Variant(novo), Variant(TDateTime(Now().Value + static_cast<double>(segundos) / 86400)),
         Variant(idApi)});
  } catch (const std::exception&) {
    throw Recusa{"Falha ao gerar novo token."};
  } catch (const Recusa&) {
    throw Recusa{"Falha ao gerar novo token."};
  }
}

// The query yields a row only while the latest validity among the 'A' history rows has not passed,
// with the delivery date standing in when none is stored. No 'A' row or an expired one gives no
// row, hence null and false; the date selected serves only as a non-null marker.
bool TCieloCheckout::PreAutorizacaoVigente(const std::string& pedido) {
  return !conn_
              .SelectValue(
                  "SELECT NVL(MAX(TRUNC(H.VIGENCIA_AUTORIZACAO)), P.DATA_ENTREGA) "
                  "VIGENCIA_AUTORIZACAO FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO H INNER JOIN "
                  "KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO WHERE "
                  "H.SEQUENCIAL_PEDIDO = :P AND H.OPERACAO = 'A' GROUP BY P.DATA_ENTREGA HAVING "
                  "NVL(MAX(H.VIGENCIA_AUTORIZACAO), P.DATA_ENTREGA) >= SYSDATE",
                  {Variant(StrToFloat(pedido))})
              .IsNull();
}

// This and the next seven methods differ only in the operation passed on. They return "OK" or an
// error text, and the raw answer goes into r.
std::string TCieloCheckout::CriarLinkPagamento(const std::string& id, std::string& r) {
  return Executa(Operacao::Criar, id, r);
}
std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& id, std::string& r) {
  return Executa(Operacao::Atualizar, id, r);
}
std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& id, std::string& r) {
  return Executa(Operacao::Consultar, id, r);
}
std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& id, std::string& r) {
  return Executa(Operacao::Excluir, id, r);
}
std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& id, std::string& r) {
  return Executa(Operacao::PagamentoIDLink, id, r);
}
std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& id,
                                                                  std::string& r) {
  return Executa(Operacao::PagamentoOrderNumber, id, r);
}
std::string TCieloCheckout::CapturarTransacao(const std::string& id, std::string& r) {
  return Executa(Operacao::Capturar, id, r);
}
std::string TCieloCheckout::CancelarTransacao(const std::string& id, std::string& r) {
  return Executa(Operacao::Cancelar, id, r);
}

std::string TCieloCheckout::Executa(Operacao op, const std::string& AIdPedido,
                                    std::string& AJsonRetorno) {
  // Cleared first so that an early refusal does not leave the answer of an earlier call in the
  // caller's string.
  AJsonRetorno.clear();
  try {
    TQuorvaneCheckoutConn conector(conn_);
    // Has to precede LePedido, which reads the order's amounts afterwards. The block ends in its
    // own commit, so its effect remains even if a later check refuses the order.
    if (op == Operacao::Criar && !AIdPedido.empty() && AIdPedido != "0")
      conn_.ExecSQL(
          "begin kapro_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); "
          "commit; end;",
          {Variant(StrToFloat(AIdPedido))});
    const Pedido p = LePedido(conn_, AIdPedido);
    if (p.TipoApi != 1)
      throw Recusa{"Espécie de Cobrança não configurada para Checkout Cielo, Verifique."};
    // These operations address the service by link id and cannot go on without one; capture,
    // cancellation and the order number query use the order number instead.
    const bool porLink = op == Operacao::Atualizar || op == Operacao::Consultar ||
                         op == Operacao::Excluir || op == Operacao::PagamentoIDLink;
    const std::string idLink = QString::fromStdString(p.IdLink).trimmed().toStdString();
    if (porLink && idLink.empty())
      throw Recusa{"ID Link Checkout Cielo não localizado, Verifique."};
    if (op == Operacao::PagamentoOrderNumber && p.OrderNumber.empty())
      throw Recusa{"Order Number Link não gerado para o pedido, Verifique."};
    if (op == Operacao::Cancelar && p.CartaoSituacao == "C")
      throw Recusa{"A Transação já está cancelado no sistema Cielo, Verifique."};
    const bool transacao = op == Operacao::Capturar || op == Operacao::Cancelar;
    // With 100.00 sent, an invoice total of 120.00 is refused, while 80.00 passes and is later
    // requested as a partial amount.
    if (transacao && p.ValorEnviado < p.ValorTotalNota)
      throw Recusa{
          "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de "
          "Crédito, Verifique."};

    struct Definicao {
      const char* Recurso;
      const char* Letra;
    };
    // Indexed by the numeric value of Operacao, so the rows must stay in the order of its
    // enumerators.
    static const Definicao kDefinicoes[] = {
        {"CriarLinkPagamento", "I"},       {"AtualizarLinkPagamento", "U"},
        {"ConsultarLinkPagamento", "G"},   {"ExcluirLinkPagamento", "D"},
        {"ConsultarPagamentoIDLink", "G"}, {"ConsultarPagamentoCheckoutOrderNumber", "G"},
        {"CapturarTransacao", "U"},        {"CancelarTransacao", "U"}};
    const Definicao& d = kDefinicoes[static_cast<int>(op)];
    std::string resultado = "OK";
    // With the resource disabled nothing is sent, the result stays "OK" and the answer stays
    // empty. LeRetorno then refuses the operations that parse an answer, while Excluir, which does
    // not, still updates the order.
    if (conector.RecursoHabilitado(p.IdApi, d.Recurso)) {
      // Must come before the request, which authenticates with the stored token.
      ValidaToken(p.IdApi, AIdPedido);
      const std::string servico = conector.RetornaNomeServico(p.IdApi, d.Recurso);
      // Only creating and updating fill the body; the other operations send an empty object.
      Json corpo = Json::object();
      if (op == Operacao::Criar || op == Operacao::Atualizar) {
        corpo["Type"] = "Asset";
        corpo["name"] = "Pedido (" + p.Numero + ")";
        corpo["description"] = p.DescricaoProdutos;
        if (op == Operacao::Criar) corpo["showDescription"] = "true";
        corpo["price"] = Centavos(p.ValorTotal);
        corpo["weight"] = Gramas(p.Peso);
        corpo["shipping"] = Json{{"type", "Free"}};
        corpo["SoftDescriptor"] = "Pedido" + p.Numero;
      }
      std::string parametro;
      if (porLink) parametro = idLink + (op == Operacao::PagamentoIDLink ? "/payments" : "");
      if (op == Operacao::PagamentoOrderNumber) parametro = p.OrderNumber;
      if (transacao) {
        parametro = p.OrderNumber + (op == Operacao::Capturar ? "/capture" : "/void");
        // The amount goes along only when it differs from the one sent: 100.00 sent and 80.00
        // invoiced appends "?amount=8000".
        if (p.ValorEnviado != p.ValorTotalNota)
          parametro += "?amount=" + Centavos(p.ValorTotalNota);
      }
      // The short circuit spares the database query for every operation but the payment query by
      // link.
      const bool vigente = op != Operacao::PagamentoIDLink || PreAutorizacaoVigente(p.Sequencial);
      int status = 0;
      // Dumping and parsing again converts the ordered document to plain nlohmann::json, which
      // sorts its keys, so the insertion order above is not what the connector receives.
      resultado = conector.RequestJson(p.IdApi, d.Letra, servico, d.Recurso, AIdPedido,
                                       nlohmann::json::parse(corpo.dump()), parametro, status,
                                       AJsonRetorno, d.Letra, TAutenticacao::OAUTH2,
                                       op == Operacao::PagamentoIDLink, vigente);
    }
    if (resultado != "OK") return resultado;
    const TDateTime agora = Now();
    switch (op) {
      case Operacao::Criar:
      case Operacao::Atualizar:
      case Operacao::Consultar: {
        // The fields are all extracted before Bloco starts, so an incomplete answer is refused
        // without any write. Price arrives in cents: 12345 becomes 123.45.
        const Json j = LeRetorno(AJsonRetorno);
        const std::string link = Campo(j, "id").get<std::string>();
        const std::string url = Campo(j, "shortUrl").get<std::string>();
        const double valor = static_cast<double>(Inteiro(Campo(j, "price"))) / 100;
        const TDateTime vigencia = j.contains("expirationDate")
                                       ? DeIso(j["expirationDate"].get<std::string>())
                                       : TDateTime(agora.Value + 360 * kHora);
        Bloco(conn_, [&] {
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET ID_LINK = :L, URL_LINK = :U, SITUACAO = 'E', "
              "CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = :P",
              {Variant(link), Variant(url), Variant(StrToFloat(p.Sequencial))});
          // Stored as operation "A" with status 1, pending. PreAutorizacaoVigente later looks at
          // the validity of just these rows.
          Historico(conn_, p, "A", agora, Variant(vigencia), Variant(valor), 1, Variant(url));
          conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:P); END;",
                        {Variant(StrToFloat(p.Sequencial))});
        });
        break;
      }
      case Operacao::Excluir:
        Bloco(conn_, [&] {
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET ID_LINK = NULL, URL_LINK = NULL, CARTAO_SITUACAO = "
              "'C' WHERE SEQUENCIAL_PEDIDO = :P",
              {Variant(StrToFloat(p.Sequencial))});
          // The amount is null, so LePedido reads a sent amount of 0 for as long as this is the
          // latest history row.
          Historico(conn_, p, "C", agora, Variant(), Variant(), 5, Variant());
        });
        break;
      case Operacao::Capturar:
      case Operacao::Cancelar: {
        const Json j = LeRetorno(AJsonRetorno);
        const long long status = Inteiro(Campo(j, "status"));
        if (op == Operacao::Capturar) {
          // Refuses before any write when the transaction was not captured; of the codes 1 to 8,
          // only 2 and 7 get past this for a capture.
          const char* motivo = status == 1 || status == 6 ? "Transação em processamento"
                               : status == 3              ? "Transação não autorizada"
                               : status == 4              ? "Transação expirada"
                               : status == 5              ? "Transação cancelada pelo logista"
                               : status == 8              ? "Transação cancelada pelo cliente"
                                                          : nullptr;
          if (motivo) throw Recusa{std::string("Erro ao capturar a transação: ") + motivo};
        }
        // A code outside the known range writes nothing.
        if (status < 1 || status > 8) break;
        const bool captura = op == Operacao::Capturar;
        Bloco(conn_, [&] {
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET CARTAO_SITUACAO = :C WHERE SEQUENCIAL_PEDIDO = :P",
              {Variant(std::string(captura ? "A" : "C")), Variant(StrToFloat(p.Sequencial))});
          Historico(conn_, p, captura ? "V" : "C", agora, Variant(), Variant(p.ValorTotalNota),
                    static_cast<int>(status), Variant());
        });
        break;
      }
      case Operacao::PagamentoIDLink: {
        const Json j = LeRetorno(AJsonRetorno);
        const Json& pedidos = Campo(j, "orders");
        // An empty list means there is no payment to record, so the order stays as it is and the
        // result is "OK".
        if (!pedidos.is_array() || pedidos.empty()) break;
        const Json& primeiro = pedidos[0];
        const std::string orderNumber =
            primeiro.contains("orderNumber") ? primeiro["orderNumber"].get<std::string>() : "";
        const Json& pagamento = Campo(primeiro, "payment");
        const TDateTime criado = DeIso(Campo(pagamento, "createdDate").get<std::string>());
        const int status = RetornaStatusPagamento(Campo(pagamento, "status").get<std::string>());
        const double valor = static_cast<double>(Inteiro(Campo(pagamento, "price"))) / 100;
        const char *situacao = nullptr, *cartao = nullptr, *operacao = nullptr;
        // Denied is stored as "R", expired, cancelled and chargeback as "C", paid and authorised
        // as "A". Pending, not finished and unknown leave situacao null, and nothing is written.
        if (status == 3) situacao = "C", cartao = "R", operacao = "C";
        if (status == 4 || status == 5 || status == 8) situacao = "C", cartao = "C", operacao = "C";
        if (status == 2 || status == 7) situacao = "A", cartao = "A", operacao = "P";
        if (!situacao) break;
        Bloco(conn_, [&] {
          conn_.ExecSQL("BEGIN KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
          // NVL keeps the order number already stored when the answer brings none. Later captures,
          // cancellations and order number queries depend on it.
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:N, ORDER_NUMBER_LINK), "
              "SITUACAO = :S, CARTAO_SITUACAO = :C, DATA_ALTERACAO = SYSDATE WHERE "
              "SEQUENCIAL_PEDIDO = :P",
              {orderNumber.empty() ? Variant() : Variant(orderNumber),
               Variant(std::string(situacao)), Variant(std::string(cartao)),
               Variant(StrToFloat(p.Sequencial))});
          Historico(conn_, p, operacao, criado, Variant(TDateTime(agora.Value + 360 * kHora)),
                    Variant(valor), status, Variant());
          conn_.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
        });
        break;
      }
      case Operacao::PagamentoOrderNumber: {
        const Json j = LeRetorno(AJsonRetorno);
        const Json& itens = Campo(Campo(j, "cart"), "items");
        // Stays null when the cart has no items, and Inteiro then refuses it below, though only
        // once the status is one to be recorded. An item without a unit price counts as 0.
        Json unitario;
        if (itens.is_array() && !itens.empty())
          unitario = itens[0].contains("unitPrice") ? itens[0]["unitPrice"] : Json("0");
        const Json& pagamento = Campo(j, "payment");
        const TDateTime criado = DeIso(Campo(pagamento, "createdDate").get<std::string>());
        const TDateTime fim = DeIso(Campo(pagamento, "finishedDate").get<std::string>());
        const int status = RetornaStatusPagamento(Campo(pagamento, "status").get<std::string>());
        const char *cartao = nullptr, *operacao = nullptr;
        // Same status groups as in the query by link, but paid and authorised are logged as "F"
        // instead of "P", and SITUACAO is left alone.
        if (status == 3) cartao = "R", operacao = "C";
        if (status == 4 || status == 5 || status == 8) cartao = "C", operacao = "C";
        if (status == 2 || status == 7) cartao = "A", operacao = "F";
        if (!cartao) break;
        const double valor = static_cast<double>(Inteiro(unitario)) / 100;
        // Brand and authorisation code are optional: an absent one is stored as null instead of
        // refusing the whole answer.
        const auto texto = [&pagamento](const char* nome) {
          return pagamento.contains(nome) ? Variant(pagamento[nome].get<std::string>()) : Variant();
        };
        // The condition skips the update when the card status is unchanged, with NVL letting a
        // null status count as different. The history row is added in either case, its validity
        // running 15 days from the payment's finish.
        Bloco(conn_, [&] {
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE "
              "SEQUENCIAL_PEDIDO = :P AND NVL(CARTAO_SITUACAO, ' ') <> :CARTAO_SITUACAO",
              {Variant(std::string(cartao)), Variant(StrToFloat(p.Sequencial))});
          Historico(conn_, p, operacao, criado, Variant(TDateTime(fim.Value + 360 * kHora)),
                    Variant(valor), status, Variant(), texto("brand"), texto("authorizationCode"));
        });
        break;
      }
    }
    return "OK";
  } catch (const Recusa& r) {
    return r.Mensagem;
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace kapro::cartao
