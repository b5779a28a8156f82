/*
 * Turns a load list into a trip for a SOAP monitoring service, sends or cancels it there and
 * records the answer on the load list. Trip data is held as a tree of named fields filled from
 * SQL; the same tree is written twice, once as the request and once as the indented copy that is
 * stored. A send reads the company's parameters, loads header, deliveries, invoices and items,
 * writes the copy, calls the service and then updates the row. The batch functions choose load
 * lists by their monitoring status, so the status written by one run decides what the next run
 * picks up.
 */
#include "freight/viagem_ravex_soap.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "freight/colunas.h"
#include "freight/xml_soap.h"
#include "platform/net/http.h"

namespace kapro::frete::ravex_soap {

namespace {

const char* const kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kXsd = "http://www.w3.org/2001/XMLSchema";
const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";
// The target namespace of the service's own description.
const char* const kServico = "http://tempuri.org/";

// The trip's invoices: the outgoing invoices issued ('I') of the load list without
// transshipment and of the load lists that carry its cargo in transshipment, with their order,
// customer and the order's delivery place.
const char* const kDeNotas =
    " FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_VEN.ROMANEIO RN ON RN.SEQUENCIAL_ROMANEIO = "
    "NS.SEQUENCIAL_ROMANEIO JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
    "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE LEFT JOIN "
    "KAPRO_VEN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA ";
// The first branch takes the load list's own invoices, with a null transshipment flag counted as
// 0; the second takes lists whose master is R. The spaces at both ends matter, because the text is
// glued between other SQL fragments: kDeNotas or a further JOIN goes before it, and GROUP BY or
// AND after it.
const char* const kOndeNotas =
    " WHERE NS.SITUACAO = 'I' AND ((RN.SEQUENCIAL_ROMANEIO = :R AND "
    "COALESCE(RN.POSSUI_ROMANEIO_TRANSBORDO, 0) = 0) OR (RN.SEQUENCIAL_ROMANEIO_MESTRE = :R AND "
    "RN.TRANSBORDO_CARGA = 1)) ";

const char* const kSqlParametros =
    "SELECT UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, WEB_SERVICE_HOST, "
    "WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA, CAMINHO_EXPORTACAO_XML, CODIGO_CANCELAMENTO FROM "
    "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E";

// Company, postal code, city, sales region and parameters are inner joins, so a load list lacking
// one of them gives no row and CarregaViagem returns an unfilled trip. Driver, driver's phone and
// weighing are left joins and may be missing.
const char* const kSqlCabecalho =
    "SELECT R.SEQUENCIAL_ROMANEIO IDENTIFICADOR, E.CGC CNPJ_UNIDADE, R.SEQUENCIAL_TRANSPORTADORA "
    "ID_TRANSPORTADORA, CI.CODIGO_MUNICIPIO_IBGE CODIGO_ORIGEM, R.SEQUENCIAL_REGIAO_VENDA "
    "CODIGO_DESTINO, RV.NOME DESTINO, PA.TEMPERATURA_MINIMA, PA.TEMPERATURA_MAXIMA, F.NOME "
    "MOTORISTA, R.PLACA_VEICULO PLACA, EN.FONE FONE_MOTORISTA, PA.TIPO_MONITORAMENTO TIPO, "
    "COALESCE(PS.PESO_BRUTO, 0) PESO FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_FIS.EMPRESA E ON "
    "E.CODIGO_EMPRESA = R.CODIGO_EMPRESA JOIN KAPRO_FIN.CEP CP ON CP.CEP = E.CEP JOIN "
    "KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE JOIN KAPRO_FIN.REGIAO_VENDA RV ON "
    "RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA JOIN KAPRO_VEN.PARAMETROS PA ON "
    "PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA LEFT JOIN KAPRO_RH.FUNCIONARIO F ON "
    "F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE "
    "= F.ID_ENTIDADE LEFT JOIN KAPRO_PEC.PESAGEM PS ON PS.ID_PESAGEM = R.ID_PESAGEM WHERE "
    "R.SEQUENCIAL_ROMANEIO = :R";

// One delivery per delivery place, or per customer for orders without one.
std::string SqlEntregas() {
  // The grouping key puts 'C' before a customer code, so customer 5 ('C5') and delivery place 5
  // ('5') stay separate deliveries. Grouping is by that key alone, hence the MAX around each
  // column. LOCAL_ENTREGA comes back as 0 for a delivery without a place, and deliveries are
  // sorted by the highest loading order among their orders.
  return std::string(
             "SELECT MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE "
             "L.BAIRRO END) BAIRRO, MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN "
             "C.CIDADE ELSE L.CIDADE END) CIDADE, MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS "
             "NULL THEN C.CGC ELSE L.CODIGO_LOCAL END) CODIGO, MAX(CASE WHEN "
             "L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN COALESCE(C.ENDERECO, '') || ' ' || "
             "COALESCE(C.NUMERO, '') ELSE COALESCE(L.ENDERECO, '') || ' ' || COALESCE(L.NUMERO, "
             "'') END) ENDERECO, MAX(COALESCE(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN "
             "C.LATITUDE ELSE L.LATITUDE END, '0')) LATITUDE, MAX(COALESCE(CASE WHEN "
             "L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE L.LONGITUDE END, '0')) "
             "LONGITUDE, MAX(C.RAZAO_SOCIAL) REFERENCIA, MAX(P.ORDEM_CARREGAMENTO) SEQUENCIA, "
             "MAX(C.CODIGO_CLIENTE) CODIGO_CLIENTE, MAX(COALESCE(L.SEQUENCIAL_LOCAL_ENTREGA, 0)) "
             "LOCAL_ENTREGA") +
         kDeNotas + kOndeNotas +
         "GROUP BY CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN 'C' || "
         "TO_CHAR(P.CODIGO_CLIENTE) ELSE TO_CHAR(P.SEQUENCIAL_LOCAL_ENTREGA) END ORDER BY "
         "SEQUENCIA";
}

// The invoices of a delivery: of its place, or of its customer's orders without a place.
std::string SqlNotasEntrega() {
  // The join with the representative sits between the two shared fragments because it must precede
  // their WHERE. It is an inner join, so an invoice appears here when its order names an existing
  // representative. The two SEQUENCIAL columns at the end are not sent; NotaFiscal uses them to
  // look up the items.
  return std::string(
             "SELECT P.ORDEM_CARREGAMENTO, NS.NOTA_SAIDA, NS.SERIE, C.RAZAO_SOCIAL, "
             "COALESCE(NS.PESO_BRUTO, 0) PESO_BRUTO, COALESCE(NS.PESO_LIQUIDO, 0) PESO_LIQUIDO, "
             "COALESCE(NS.VALOR_TOTAL, 0) VALOR_TOTAL, COALESCE(NS.OBSERVACOES_CORPO, '') || ' ' "
             "|| COALESCE(NS.OBSERVACOES_ADICIONAIS, '') OBSERVACOES, P.CODIGO_REPRESENTANTE, "
             "REP.RAZAO_SOCIAL NOME_VENDEDOR, REP.FONE, REP.E_MAIL, NS.SEQUENCIAL_NOTA_SAIDA, "
             "P.SEQUENCIAL_PEDIDO") +
         kDeNotas +
         "JOIN KAPRO_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE " +
         kOndeNotas +
         "AND (P.SEQUENCIAL_LOCAL_ENTREGA = :LOCAL_ENTREGA OR (P.CODIGO_CLIENTE = :CLIENTE AND "
         "P.SEQUENCIAL_LOCAL_ENTREGA IS NULL)) ORDER BY NS.SEQUENCIAL_NOTA_SAIDA";
}

// The items of an invoice with the lot summary of their product in the invoice's order.
const char* const kSqlItens =
    "SELECT PR.CODIGO_PRODUTO, PR.NOME, U.DESCRICAO UNIDADE, COALESCE(I.QUANTIDADE, 0) "
    "QUANTIDADE, COALESCE(I.VALOR_UNITARIO, 0) VALOR_UNITARIO, COALESCE(I.PESO, 0) PESO, "
    "LT.FABRICADO, LT.VALIDADE, COALESCE(LT.PESO_LOTE, 0) PESO_LOTE, LT.TARA1, LT.TARA2, "
    "COALESCE(EB.PESO_EMBARCADO, 0) PESO_EMBARCADO "
    "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
    "COALESCE(I.CODIGO_UNIDADE_MEDIDA, PR.CODIGO_UNIDADE_MEDIDA) "
    // What the order's items of the product ship.
    "LEFT JOIN (SELECT IP.SEQUENCIAL_PRODUTO, SUM(CASE WHEN IP.MODO_EMBARQUE = 'B' THEN "
    "COALESCE(IP.QUANTIDADE_PESO_BRUTO, 0) ELSE COALESCE(IP.QUANTIDADE_PESO, 0) + CASE WHEN "
    "PE.TIPO_CLASSIFICACAO = 'CCO' THEN 0 ELSE (COALESCE(PE.EMBALAGEM_INDIVIDUAL, 0) * "
    "COALESCE(PE.QUANTIDADE_EMBALAGEM, 0) + COALESCE(EE.PESO, 0) + COALESCE(PE.TARA_PRODUCAO, 0)) "
    "* COALESCE(IP.QUANTIDADE_FATURAR, 0) END END) PESO_EMBARCADO FROM KAPRO_VEN.ITEM_PEDIDO IP "
    "JOIN KAPRO_VEN.PRODUTO PE ON PE.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO LEFT JOIN "
    "KAPRO_VEN.EMBALAGEM EE ON EE.CODIGO_EMBALAGEM = PE.CODIGO_EMBALAGEM WHERE "
    "IP.SEQUENCIAL_PEDIDO = :PEDIDO GROUP BY IP.SEQUENCIAL_PRODUTO) EB ON EB.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO "
    // The lots allotted to them.
    "LEFT JOIN (SELECT IP.SEQUENCIAL_PRODUTO, MIN(LE.DATA_PRODUCAO) FABRICADO, "
    "MIN(LE.DATA_VALIDADE) VALIDADE, SUM(COALESCE(IPL.PESO, 0)) PESO_LOTE, SUM(LE.TARA_TOTAL) "
    "TARA1, SUM(COALESCE(LE.QUANTIDADE, 0) * (COALESCE(PL.EMBALAGEM_INDIVIDUAL, 0) + "
    "COALESCE(EL.PESO, 0) + COALESCE(PL.EMBALAGEM_COLETIVA, 0))) TARA2 FROM KAPRO_VEN.ITEM_PEDIDO "
    "IP JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM "
    "LEFT JOIN KAPRO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE JOIN "
    "KAPRO_VEN.PRODUTO PL ON PL.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO LEFT JOIN "
    "KAPRO_VEN.EMBALAGEM EL ON EL.CODIGO_EMBALAGEM = PL.CODIGO_EMBALAGEM WHERE "
    "IP.SEQUENCIAL_PEDIDO = :PEDIDO GROUP BY IP.SEQUENCIAL_PRODUTO) LT ON LT.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO "
    "WHERE I.SEQUENCIAL_NOTA_SAIDA = :NOTA ORDER BY I.SEQUENCIAL_ITEM_SAIDA";

// Returns the statement executed but not yet on a row: callers must call Next before reading
// columns. The caller owns it, and the cursor lives as long as the returned pointer.
std::unique_ptr<db::Statement> Abre(
    db::Connection& conn, const std::string& sql,
    const std::vector<std::pair<const char*, Variant>>& parametros) {
  auto q = conn.Prepare(sql);
  for (const auto& [nome, valor] : parametros) q->SetParam(nome, valor);
  q->Execute();
  return q;
}

// Keeps a null date apart from a real one, so that the field can later be left without value.
std::optional<TDateTime> Data(const db::Statement& q, const char* coluna) {
  const int i = q.FindColumn(coluna);
  if (q.IsNull(i)) return std::nullopt;
  return q.AsDateTime(i);
}

// A coordinate stored as text ("-23.55" or "-23,55"); 0 when empty or not a number.
double Coordenada(std::string texto) {
  // from_chars accepts just the point as decimal separator, whatever the locale, so commas are
  // replaced first.
  for (char& c : texto)
    if (c == ',') c = '.';
  double valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The number must use up the whole text. "-23,55" gives -23.55, while "23.5S", a leading space
  // or "1.234,5" (which becomes "1.234.5") gives 0 instead of a partly read value.
  return erro == std::errc() && fim == texto.data() + texto.size() ? valor : 0;
}

// A sum formatted with one decimal place and read back.
double UmaCasa(double valor) {
  // Halves round away from zero: 12.34 gives 12.3 and 12.25 gives 12.3.
  return std::round(valor * 10) / 10;
}

// The shortest decimal text with a point, without thousands.
std::string TextoDecimal(double valor) {
  char buffer[64];
  // The fixed format rules out exponents, and without a precision to_chars writes the fewest
  // digits that read back to the same value: 1500 gives "1500" and 0.1 gives "0.1".
  const auto fim = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
  std::string texto(buffer, fim.ptr);
  // Rounding a small negative can leave a negative zero, for example UmaCasa(-0.04), which would
  // print as "-0".
  return texto == "-0" ? "0" : texto;
}

// T and Z are quoted literals around the value as it stands; no time zone conversion happens here.
// In the pattern, nn stands for minutes, since mm is the month.
std::string TextoDataHora(TDateTime valor, bool fio) {
  return FormatDateTime(fio ? "yyyy-mm-dd\"T\"hh:nn:ss\"Z\"" : "yyyy-mm-dd hh:nn:ss", valor);
}

// Declares the trip's whole field list up front. The order here is the order of the XML elements,
// and CarregaViagem fills fields by name, which raises for a name not declared here, so a new trip
// field must be added in this list first. Fields left at 0, false or an empty list are still sent,
// whereas those left as SemValor are omitted from the request.
Objeto NovaViagem() {
  Objeto v{"Viagem", {}};
  v.SemValor("Identificador")
      .SemValor("EstimativaInicio")
      .SemValor("EstimativaFim")
      .Inteiro("IdCliente", 0)
      .Inteiro("IdEmbarcador", 0)
      .Inteiro("IdUnidade", 0)
      .SemValor("CNPJUnidade")
      .Inteiro("IdCooperativa", 0)
      .Inteiro("IdTransportadora", 0)
      .SemValor("CodigoOrigem")
      .SemValor("Origem")
      .SemValor("CodigoDestino")
      .SemValor("Destino")
      .Inteiro("TemperaturaMinima", 0)
      .Inteiro("TemperaturaMaxima", 0)
      .SemValor("Produto")
      .SemValor("Observacoes")
      .SemValor("Motorista")
      .SemValor("Placa")
      .SemValor("FoneMotorista")
      .SemValor("Tipo")
      .SemValor("Peso")
      .SemValor("Valor")
      .SemValor("Cubagem")
      .Inteiro("ViagemPrioritaria", 0)
      .Lista("Entregas", {})
      .SemValor("NumeroOrdemCarregamento")
      .Inteiro("QtdCaixas", 0)
      .Logico("PossuiOrdemEspecial", false)
      .SemValor("InicioCarregamento")
      .SemValor("FimCarregamento")
      .SemValor("InicioPreFrio");
  return v;
}

// kSqlItens sums shipped weight and lots per product before joining them, so an order with several
// lots of a product does not multiply the invoice's rows. Shipped weight is the gross weight in
// mode 'B'; otherwise it is net weight plus packaging times the quantity to bill, with no
// packaging for class 'CCO'. With net 100, packaging of 0.1 x 10 + 0.5 + 0.5 = 2 and 5 units, it
// is 110.
std::vector<Objeto> Itens(db::Connection& conn, double nota, double pedido, TDateTime agora) {
  auto q = Abre(conn, kSqlItens, {{"NOTA", Variant(nota)}, {"PEDIDO", Variant(pedido)}});
  std::vector<Objeto> itens;
  while (q->Next()) {
    const double pesoLote = Numero(*q, "PESO_LOTE");
    const int tara1 = q->FindColumn("TARA1");
    // TARA1 is null when no lot entry carries a total tare; the tare worked out from packaging
    // weights then takes its place. It counts just when there is lot weight: lots of 100 with a
    // tare of 4 give a gross total of 104, while a lot weight of 0 makes PesoTotalBruto the
    // shipped weight.
    const double tara = q->IsNull(tara1) ? Numero(*q, "TARA2") : q->AsFloat(tara1);
    // An absent expiry leaves ValidoAte without value and DiasValidade at 0. Otherwise the days
    // left are cut toward zero: 2.75 days give 2, and an expiry half a day ago gives 0 as well, so
    // 0 does not tell these cases apart.
    const std::optional<TDateTime> validade = Data(*q, "VALIDADE");
    Objeto item{"Item", {}};
    // The size is read before the item is added, so numbering starts at 1 and restarts for the
    // next invoice.
    item.Inteiro("Sequencia", static_cast<long long>(itens.size()) + 1)
        .Texto("Codigo", Texto(*q, "CODIGO_PRODUTO"))
        .Texto("Descricao", Texto(*q, "NOME"))
        .Texto("Unidade", Texto(*q, "UNIDADE"))
        .Decimal("Quantidade", Numero(*q, "QUANTIDADE"))
        .Decimal("ValorUnitario", Numero(*q, "VALOR_UNITARIO"))
        .Decimal("PesoUnitario", Numero(*q, "PESO"))
        .Decimal("PesoTotalBruto", pesoLote == 0 ? Numero(*q, "PESO_EMBARCADO") : tara + pesoLote)
        .Decimal("PesoTotalLiquido", Numero(*q, "PESO"))
        .Decimal("PesoLiquidoUnitario", 0)
        .Decimal("CubagemUnitaria", 0)
        .Texto("Lote", " ")
        .DataHora("ValidoAte", validade)
        .DataHora("FabricadoEm", Data(*q, "FABRICADO"))
        .Inteiro("DiasValidade",
                 validade ? static_cast<long long>(std::trunc(*validade - agora)) : 0);
    itens.push_back(std::move(item));
  }
  return itens;
}

// Builds one invoice from the current row of q without moving it; the items come from a second
// statement on the same connection while q is still open. Both estimates receive the same delivery
// date.
Objeto NotaFiscal(db::Connection& conn, const db::Statement& q, TDateTime entrega,
                  TDateTime agora) {
  const std::string serie = Texto(q, "SERIE");
  int numeroSerie = 0;
  const auto [fim, erro] = std::from_chars(serie.data(), serie.data() + serie.size(), numeroSerie);
  // The whole series must be an integer: "001" gives 1, but "1A" or an empty series raises. The
  // exception passes through CarregaViagem, so a single bad series stops the entire trip from
  // being sent, and EnviaViagemRavex reports it as its message.
  if (serie.empty() || erro != std::errc() || fim != serie.data() + serie.size())
    throw Exception("Série '" + serie + "' não é um número inteiro.");
  // A field set to " " and one set with SemValor differ on the wire: the first produces an element
  // holding a blank, the second produces no element at all.
  Objeto n{"NotaFiscal", {}};
  n.Inteiro("Sequencia", static_cast<long long>(Numero(q, "ORDEM_CARREGAMENTO")))
      .Texto("Numero", Texto(q, "NOTA_SAIDA"))
      .Inteiro("Serie", numeroSerie)
      .Texto("TipoOperacao", "E")
      .Texto("Referencia", Texto(q, "RAZAO_SOCIAL"))
      .DataHora("EstimativaInicio", entrega)
      .DataHora("EstimativaFim", entrega)
      .Decimal("Peso", Numero(q, "PESO_BRUTO"))
      .Decimal("PesoLiquido", Numero(q, "PESO_LIQUIDO"))
      .Decimal("Cubagem", 0)
      .Decimal("Valor", Numero(q, "VALOR_TOTAL"))
      .Texto("Observacoes", Texto(q, "OBSERVACOES"))
      .Texto("CodigoVendedor", Texto(q, "CODIGO_REPRESENTANTE"))
      .Texto("CodigoPromotor", " ")
      .Texto("CodigoSupervisor", " ")
      .Texto("CodigoGerente", " ")
      .SemValor("IdVendedor")
      .Texto("NomeVendedor", Texto(q, "NOME_VENDEDOR"))
      .Texto("FoneVendedor", Texto(q, "FONE"))
      .Texto("EmailVendedor", Texto(q, "E_MAIL"))
      .Texto("NomeSupervisor", " ")
      .Texto("FoneSupervisor", " ")
      .Texto("EmailSupervisor", " ")
      .SemValor("IdPromotor")
      .Texto("NomePromotor", " ")
      .Texto("FonePromotor", " ")
      .Texto("EmailPromotor", " ")
      .SemValor("IdGerente")
      .Texto("NomeGerente", " ")
      .Texto("FoneGerente", " ")
      .Texto("EmailGerente", " ")
      .Lista("Itens",
             Itens(conn, Numero(q, "SEQUENCIAL_NOTA_SAIDA"), Numero(q, "SEQUENCIAL_PEDIDO"), agora))
      .Inteiro("DivisaoEmpresarial", 1)
      .SemValor("NumeroOrdem")
      .Inteiro("QtdCaixas", 0)
      .Inteiro("NumeroPedido", 0)
      .Logico("OrdemEspecial", false);
  return n;
}

// A scalar field's text: on the wire a date-time has the XML Schema form; nothing for a field
// without value.
std::optional<std::string> TextoDoCampo(const Campo::Valor& valor, bool fio) {
  // get_if matches the exact stored type, so the type chosen when the field was set decides the
  // format: a whole number stored as long long and one stored as double take different paths here.
  if (const auto* t = std::get_if<std::string>(&valor)) return *t;
  if (const auto* i = std::get_if<long long>(&valor)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&valor)) return std::string(*b ? "True" : "False");
  if (const auto* d = std::get_if<double>(&valor)) return TextoDecimal(*d);
  if (const auto* h = std::get_if<TDateTime>(&valor)) return TextoDataHora(*h, fio);
  // Reached for Vazio. Lists do not get this far, because AdicionaCampo handles them first.
  return std::nullopt;
}

// Declared ahead because objects and fields call each other: an object writes its fields, and a
// list field writes its objects, as in Entregas, Entrega, NotasFiscais, NotaFiscal, Itens, Item.
void AdicionaObjeto(pugi::xml_node pai, const std::string& nome, const Objeto& objeto, bool fio);

// One field: an element named like it. The trip file writes every field (an empty element
// without value); the wire leaves a field without value out.
void AdicionaCampo(pugi::xml_node pai, const Campo& c, bool fio) {
  // A list gives an element with the field's name, and inside it one element per object, named by
  // the object's Tipo. An empty list still writes its outer element, on the wire too.
  if (const auto* itens = std::get_if<std::vector<Objeto>>(&c.Conteudo)) {
    pugi::xml_node lista = pai.append_child(c.Nome.c_str());
    for (const Objeto& item : *itens) AdicionaObjeto(lista, item.Tipo, item, fio);
    return;
  }
  const std::optional<std::string> texto = TextoDoCampo(c.Conteudo, fio);
  if (!texto && fio) return;
  pugi::xml_node campo = pai.append_child(c.Nome.c_str());
  // Empty text is a value, so its element exists even on the wire, but without a text node.
  if (texto && !texto->empty()) campo.text().set(texto->c_str());
}

// AdicionaObjetoXML: the object's element holding its fields in declaration order.
void AdicionaObjeto(pugi::xml_node pai, const std::string& nome, const Objeto& objeto, bool fio) {
  pugi::xml_node no = pai.append_child(nome.c_str());
  for (const Campo& c : objeto.Campos) AdicionaCampo(no, c, fio);
}

// Raw output adds no whitespace between elements and is used for the request; indented output is
// used for the stored copy. Both are UTF-8, matching the declaration written by NovoEnvelope.
std::string TextoDoDocumento(const pugi::xml_document& doc, bool indentado) {
  std::ostringstream saida;
  doc.save(saida, "  ", indentado ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
  return saida.str();
}

// The body's name is a parameter because the request uses "soap:Body" and the stored copy plain
// "Body". The returned node is a handle into doc, so doc must outlive it.
pugi::xml_node NovoEnvelope(pugi::xml_document& doc, const char* corpo) {
  // pugixml would otherwise write its own declaration, which does not state the UTF-8 encoding.
  pugi::xml_node declaracao = doc.append_child(pugi::node_declaration);
  declaracao.append_attribute("version") = "1.0";
  declaracao.append_attribute("encoding") = "utf-8";
  pugi::xml_node env = doc.append_child("soap:Envelope");
  env.append_attribute("xmlns:soap") = kEnvelope;
  env.append_attribute("xmlns:xsd") = kXsd;
  env.append_attribute("xmlns:xsi") = kXsi;
  return env.append_child(corpo);
}

// One operation: the request's arguments (and the object that follows them), the answer's
// Retorno2; a fault, an HTTP failure or an answer without the operation's result raises.
Retorno Chama(const std::string& url, const std::string& operacao,
              const std::vector<Campo>& argumentos, const Objeto* objeto = nullptr) {
  pugi::xml_document doc;
  pugi::xml_node servico = NovoEnvelope(doc, "soap:Body").append_child(operacao.c_str());
  // The default namespace on the operation element also covers the unprefixed elements below it,
  // so arguments and trip need no prefix of their own.
  servico.append_attribute("xmlns") = kServico;
  // Arguments go first, in the order the caller lists them, and the object follows them as their
  // sibling.
  for (const Campo& a : argumentos) AdicionaCampo(servico, a, true);
  if (objeto) AdicionaObjeto(servico, objeto->Tipo, *objeto, true);
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = url;
  pedido.Body = TextoDoDocumento(doc, false);
  // SOAPAction is the service namespace followed directly by the operation name, which is why
  // kServico ends with a slash; the double quotes are part of the header value.
  pedido.Headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", "\"" + std::string(kServico) + operacao + "\""}};
  const net::HttpResponse resposta = net::Send(pedido);
  pugi::xml_document resultado;
  const std::string invalida =
      "Resposta inválida do serviço (HTTP " + std::to_string(resposta.Status) + ")";
  // The body is converted to UTF-8 before parsing. An empty body has no root element, so it fails
  // here as well.
  if (!resultado.load_string(XmlEmUtf8(resposta.Body).c_str())) throw Exception(invalida);
  // The fault is looked for before the HTTP status is judged: SOAP 1.1 faults come with status
  // 500, and testing the status first would replace the service's own explanation with the general
  // message.
  if (pugi::xml_node falha = soap::Busca(resultado, "Fault"))
    throw Exception(soap::Filho(falha, "faultstring").text().get());
  const pugi::xml_node r = soap::Busca(resultado, (operacao + "Result").c_str());
  if (!r || !resposta.Ok()) throw Exception(invalida);
  const std::string id = soap::Filho(r, "Id").text().get();
  Retorno ret;
  // The id decides between acceptance and rejection and is later stored as the protocol, so text
  // that is not entirely an integer raises rather than counting as 0.
  const auto [fim, erro] = std::from_chars(id.data(), id.data() + id.size(), ret.Id);
  if (id.empty() || erro != std::errc() || fim != id.data() + id.size()) throw Exception(invalida);
  ret.Mensagem = soap::Filho(r, "Mensagem").text().get();
  ret.Identificador = soap::Filho(r, "Identificador").text().get();
  return ret;
}

// Puts the parsed answer back into field form so that GeraXMLViagem can write it. The stored
// answer is therefore rebuilt from these three values and is not the raw response.
Objeto ObjetoRetorno(const std::string& servico, const Retorno& r) {
  Objeto o{servico + "Response", {}};
  o.Inteiro("Id", r.Id).Texto("Mensagem", r.Mensagem).Texto("Identificador", r.Identificador);
  return o;
}

// The three parameters the operations need; the first one missing gives its message.
std::string FaltaParametro(const Parametros& p) {
  if (p.Url.empty()) return "URL do webservice não está parametrizado!";
  if (p.Usuario.empty()) return "O Usuário do webservice não está parametrizado!";
  if (p.Senha.empty()) return "A Senha do webservice não está parametrizado!";
  return "";
}

// An id of 1 or more means accepted: 4711 stores status 'A', protocol 4711, the server's date and
// the database user. An id of 0 or less stores 'P' and nulls those three columns, which keeps the
// load list eligible for the next batch send. Both XML texts are stored in either case.
void GravaEnvioMonitoramento(db::Connection& conn, const Resultado& r, double romaneio) {
  const bool aceito = r.CodigoRetorno >= 1;
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :E, XML_RETORNO_MONITORAMENTO = "
      ":X, STATUS_MONITORAMENTO = :S, DATA_ENVIO_MONITORAMENTO = :D, "
      "USUARIO_ENVIO_MONITORAMENTO = :U, PROTOCOLO_ENVIO_MONI = :P WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(r.XmlEnvio), Variant(r.XmlRetorno), Variant(aceito ? "A" : "P"),
       aceito ? Variant(DataServidor(conn)) : Variant(),
       aceito ? Variant(UsuarioBanco(conn)) : Variant(),
       aceito ? Variant(static_cast<double>(r.CodigoRetorno)) : Variant(), Variant(romaneio)});
}

// A code of 0 or less leaves the row as it was, so a refused cancellation keeps its sent status.
// On success the protocol and the XML of the send stay in place.
void GravaCancelamentoMonitoramento(db::Connection& conn, long long codigo, double romaneio) {
  if (codigo <= 0) return;
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'C', DATA_CANCELAMENTO_MONI = :D, "
      "USUARIO_CANCELAMENTO_MONI = :U WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(DataServidor(conn)), Variant(UsuarioBanco(conn)), Variant(romaneio)});
}

// Q_RomaneioEnvioXMLMonitoramento: the load lists of the batch's invoices.
const char* const kSqlRomaneiosLote =
    "SELECT COALESCE(T.UTILIZA_SISTEMA_MONITORAMENTO, 0) UTILIZA_SISTEMA_MONITORAMENTO, "
    "R.SEQUENCIAL_ROMANEIO, R.POSSUI_ROMANEIO_TRANSBORDO, (SELECT COUNT(*) FROM "
    "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND "
    "COALESCE(N.SITUACAO, 'G') = 'G') POSSUI_NOTA_PENDENTES, (SELECT COUNT(*) FROM "
    "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND N.SITUACAO = "
    "'I') POSSUI_NOTA_APROVADAS, COALESCE(R.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO, "
    "R.PROTOCOLO_ENVIO_MONI FROM KAPRO_VEN.ROMANEIO R LEFT JOIN KAPRO_VEN.TRANSPORTADORA T ON "
    "T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA WHERE R.SEQUENCIAL_ROMANEIO IN "
    "(SELECT CASE WHEN RB.TRANSBORDO_CARGA = 1 THEN RB.SEQUENCIAL_ROMANEIO_MESTRE ELSE "
    "RB.SEQUENCIAL_ROMANEIO END FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_VEN.ROMANEIO RB ON "
    "RB.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO WHERE NS.ID_NOTA_FISCAL IN (SELECT "
    "CLA.NUMERO FROM KAPRO.CLAUSULA_IN CLA WHERE CLA.CHAVE = 1)) ORDER BY R.SEQUENCIAL_ROMANEIO";

// One load list of the batch with what the batch loops test. For an invoice in a transshipment
// list, Romaneio is the master list. Participa comes from the carrier and is false without one;
// Pendentes means some invoice has status 'G' or null, Aprovadas that some invoice has status 'I'.
// A null monitoring status is read as 'P'.
struct RomaneioLote {
  double Romaneio = 0, Protocolo = 0;
  bool Participa = false, Pendentes = false, Aprovadas = false;
  std::string Situacao;
};

// The batch's load lists, when the company monitors trips (none otherwise).
std::vector<RomaneioLote> RomaneiosLote(db::Connection& conn, double codigoEmpresa) {
  std::vector<RomaneioLote> lista;
  if (!LeParametros(conn, codigoEmpresa).UtilizaMonitoramento) return lista;
  // The query takes no parameters: the invoice ids must already be in CLAUSULA_IN under key 1 when
  // a batch function is called. Several invoices of one load list still give a single row, because
  // the lists are selected with IN.
  auto q = Abre(conn, kSqlRomaneiosLote, {});
  while (q->Next())
    lista.push_back({Numero(*q, "SEQUENCIAL_ROMANEIO"), Numero(*q, "PROTOCOLO_ENVIO_MONI"),
                     Numero(*q, "UTILIZA_SISTEMA_MONITORAMENTO") == 1,
                     Numero(*q, "POSSUI_NOTA_PENDENTES") > 0,
                     Numero(*q, "POSSUI_NOTA_APROVADAS") > 0, Texto(*q, "STATUS_MONITORAMENTO")});
  // The rows are all read before the batch starts sending, so the updates made to ROMANEIO during
  // the loop do not run against this open cursor.
  return lista;
}

// Shared by the send and cancel batches, so both log the same wording.
void FalhaLote(const LinhaLog& log, double romaneio, const std::exception& e) {
  log("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: " + FloatToStr(romaneio) +
          ". Erro: " + e.what(),
      kVermelho);
}

}  // namespace

// Appends without looking for an existing field of that name; since operator[] returns the first
// match, a repeated name would hide the later field. Returning the object itself is what lets the
// setters be chained.
Objeto& Objeto::Acrescenta(const char* nome, Campo::Valor valor) {
  Campos.push_back({nome, std::move(valor)});
  return *this;
}
Objeto& Objeto::Texto(const char* nome, const std::string& valor) {
  return Acrescenta(nome, valor);
}
Objeto& Objeto::Inteiro(const char* nome, long long valor) {
  return Acrescenta(nome, valor);
}
Objeto& Objeto::Logico(const char* nome, bool valor) {
  return Acrescenta(nome, valor);
}
Objeto& Objeto::Decimal(const char* nome, double valor) {
  return Acrescenta(nome, valor);
}
Objeto& Objeto::DataHora(const char* nome, std::optional<TDateTime> valor) {
  // A missing date still adds the field, so operator[] can find it and the stored copy shows it as
  // an empty element.
  return valor ? Acrescenta(nome, *valor) : SemValor(nome);
}
Objeto& Objeto::Lista(const char* nome, std::vector<Objeto> itens) {
  return Acrescenta(nome, std::move(itens));
}
Objeto& Objeto::SemValor(const char* nome) {
  // Vazio is a separate alternative from empty text, which is what lets the request leave the
  // field out.
  return Acrescenta(nome, Campo::Vazio{});
}
// Raises instead of adding the field, so a misspelt name shows up at once. The reference points
// into Campos, and appending another field may invalidate it.
Campo& Objeto::operator[](const std::string& nome) {
  for (Campo& c : Campos)
    if (c.Nome == nome) return c;
  throw Exception(Tipo + " sem o campo " + nome);
}

// Without a parameters row the result stays as constructed. The monitoring flag must equal 1 to
// count as on.
Parametros LeParametros(db::Connection& conn, double codigoEmpresa) {
  auto q = Abre(conn, kSqlParametros, {{"E", Variant(codigoEmpresa)}});
  Parametros p;
  if (q->Next()) {
    p.UtilizaMonitoramento = Numero(*q, "UTILIZA_MONITORAMENTO_VIAGEM") == 1;
    p.Layout = Texto(*q, "LAYOUT_INTEGRACAO");
    p.Url = Texto(*q, "WEB_SERVICE_URL");
    p.Usuario = Texto(*q, "WEB_SERVICE_USUARIO");
    p.Senha = Texto(*q, "WEB_SERVICE_SENHA");
    p.CodigoCancelamento = Texto(*q, "CODIGO_CANCELAMENTO");
  }
  return p;
}

// Loads in three steps: the header, one delivery date for the whole trip, then deliveries with
// their invoices and items. The load list must be given as the main one, since kOndeNotas brings
// in its transshipment lists itself.
Objeto CarregaViagem(db::Connection& conn, double sequencialRomaneio) {
  Objeto v = NovaViagem();
  const Variant R(sequencialRomaneio);
  auto cab = Abre(conn, kSqlCabecalho, {{"R", R}});
  // Returns the bare field list: no identifier, and an empty Entregas.
  if (!cab->Next()) return v;
  v["Identificador"].Conteudo = Texto(*cab, "IDENTIFICADOR");
  v["CNPJUnidade"].Conteudo = Texto(*cab, "CNPJ_UNIDADE");
  // The cast keeps the field a whole number; assigning the double directly would turn it into a
  // decimal field. For the temperatures below, it also cuts toward zero: -18.5 becomes -18.
  v["IdTransportadora"].Conteudo = static_cast<long long>(Numero(*cab, "ID_TRANSPORTADORA"));
  v["CodigoOrigem"].Conteudo = Texto(*cab, "CODIGO_ORIGEM");
  v["Origem"].Conteudo = std::string(" ");
  v["CodigoDestino"].Conteudo = Texto(*cab, "CODIGO_DESTINO");
  v["Destino"].Conteudo = Texto(*cab, "DESTINO");
  v["TemperaturaMinima"].Conteudo = static_cast<long long>(Numero(*cab, "TEMPERATURA_MINIMA"));
  v["TemperaturaMaxima"].Conteudo = static_cast<long long>(Numero(*cab, "TEMPERATURA_MAXIMA"));
  v["Produto"].Conteudo = std::string(" ");
  v["Observacoes"].Conteudo = std::string(" ");
  v["Motorista"].Conteudo = Texto(*cab, "MOTORISTA");
  v["Placa"].Conteudo = Texto(*cab, "PLACA");
  v["FoneMotorista"].Conteudo = Texto(*cab, "FONE_MOTORISTA");
  v["Tipo"].Conteudo = Texto(*cab, "TIPO");
  v["Peso"].Conteudo = Numero(*cab, "PESO");
  v["Cubagem"].Conteudo = 0.0;
  cab->Close();

  auto ultima = Abre(conn,
                     std::string("SELECT MAX(COALESCE(P.DATA_ENTREGA, NS.DATA_SAIDA)) ULTIMA") +
                         kDeNotas + kOndeNotas,
                     {{"R", R}});
  // MAX without GROUP BY returns one row even when there are no invoices, and its value is then
  // null, giving no date. Otherwise it is the latest of the orders' delivery dates, with the
  // invoice's own date standing in where an order has none. Orders for the 10th and the 12th both
  // get the 12th.
  const std::optional<TDateTime> entrega = ultima->Next() ? Data(*ultima, "ULTIMA") : std::nullopt;
  ultima->Close();
  // Read once, so the remaining days of all items are counted from the same moment.
  const TDateTime agora = DataServidor(conn);

  std::vector<Objeto> entregas;
  double valorViagem = 0;
  std::optional<TDateTime> inicio, fim;
  auto q = Abre(conn, SqlEntregas(), {{"R", R}});
  // The invoices' statement opens while this one is still being read, and the items' statement
  // inside that, so the connection must allow three open cursors at once.
  while (q->Next()) {
    std::vector<Objeto> notas;
    double peso = 0, valor = 0;
    auto n = Abre(conn, SqlNotasEntrega(),
                  {{"R", R},
                   {"LOCAL_ENTREGA", Variant(Numero(*q, "LOCAL_ENTREGA"))},
                   {"CLIENTE", Variant(Numero(*q, "CODIGO_CLIENTE"))}});
    while (n->Next()) {
      // An invoice needs a date value, so a default TDateTime is passed when the trip has none;
      // the delivery itself is left without value in that case.
      notas.push_back(NotaFiscal(conn, *n, entrega.value_or(TDateTime()), agora));
      peso += Numero(*n, "PESO_BRUTO");
      valor += Numero(*n, "VALOR_TOTAL");
    }
    // The trip total adds unrounded amounts and is rounded once at the end. Two deliveries of
    // 10.04 each show 10, but the trip shows 20.1 (from 20.08), so it can differ from the sum of
    // the deliveries shown.
    valorViagem += valor;
    Objeto e{"Entrega", {}};
    e.Inteiro("Sequencia", static_cast<long long>(Numero(*q, "SEQUENCIA")))
        .Texto("Codigo", Texto(*q, "CODIGO"))
        .Texto("Referencia", Texto(*q, "REFERENCIA"))
        .Decimal("Latitude", Coordenada(Texto(*q, "LATITUDE")))
        .Decimal("Longitude", Coordenada(Texto(*q, "LONGITUDE")))
        .DataHora("EstimativaInicio", entrega)
        .DataHora("EstimativaFim", entrega)
        .Decimal("Peso", UmaCasa(peso))
        .Decimal("Cubagem", 0)
        .Decimal("Valor", UmaCasa(valor))
        .Texto("Endereco", Texto(*q, "ENDERECO"))
        .Texto("Bairro", Texto(*q, "BAIRRO"))
        .Texto("Cidade", Texto(*q, "CIDADE"))
        .SemValor("TipoCliente")
        .Lista("NotasFiscais", std::move(notas))
        .Inteiro("QtdCaixas", 0)
        .Inteiro("TempoEntrega", 0)
        .SemValor("IniRecebManha")
        .SemValor("FimRecebManha")
        .SemValor("IniRecebTarde")
        .SemValor("FimRecebTarde");
    entregas.push_back(std::move(e));
    // entrega does not change inside the loop, so start and end both come out equal to it. Without
    // a delivery or without a date, the trip's two estimates keep no value.
    if (entrega) {
      inicio = inicio ? std::min(*inicio, *entrega) : *entrega;
      fim = fim ? std::max(*fim, *entrega) : *entrega;
    }
  }
  if (inicio) v["EstimativaInicio"].Conteudo = *inicio;
  if (fim) v["EstimativaFim"].Conteudo = *fim;
  v["Valor"].Conteudo = UmaCasa(valorViagem);
  v["Entregas"].Conteudo = std::move(entregas);
  return v;
}

// Writes the indented copy for storage, which differs from the request sent by Chama: fields
// without value appear as empty elements, dates use a space instead of T and Z, and the namespace
// is the service's URL. The login is ignored when an answer is written.
std::string GeraXMLViagem(const std::string& servico, const std::string& url,
                          const std::string& login, const Objeto& objeto, bool resposta) {
  pugi::xml_document doc;
  pugi::xml_node no =
      NovoEnvelope(doc, "Body").append_child((resposta ? servico + "Response" : servico).c_str());
  no.append_attribute("xmlns") = url.c_str();
  if (!resposta) {
    no.append_child("Login").text().set(login.c_str());
    no.append_child("Senha");  // the password never goes into a trip file
  }
  AdicionaObjeto(no, resposta ? servico + "Response" : objeto.Tipo, objeto, false);
  return TextoDoDocumento(doc, true);
}

// LeParametros runs before the try, so its exceptions reach the caller; failures while loading,
// calling or recording become the message instead. With monitoring off or a layout other than "R",
// the result comes back unfilled, without a message.
Resultado EnviaViagemRavex(db::Connection& conn, double codigoEmpresa, double sequencialRomaneio,
                           bool gravaLog) {
  Resultado r;
  const Parametros p = LeParametros(conn, codigoEmpresa);
  if (!p.UtilizaMonitoramento || p.Layout != "R") return r;
  r.Mensagem = FaltaParametro(p);
  if (!r.Mensagem.empty()) return r;
  try {
    const Objeto viagem = CarregaViagem(conn, sequencialRomaneio);
    // The copy is built before the call, so a failed call still returns the XML of the trip it
    // tried to send.
    r.XmlEnvio = GeraXMLViagem("ImportarViagem", p.Url, p.Usuario, viagem, false);
    const Retorno ret =
        Chama(p.Url, "ImportarViagem", {{"Login", p.Usuario}, {"Senha", p.Senha}}, &viagem);
    r.XmlRetorno =
        GeraXMLViagem("ImportarViagem", p.Url, "", ObjetoRetorno("ImportarViagem", ret), true);
    r.CodigoRetorno = ret.Id;
    r.Mensagem = std::to_string(ret.Id) + " - " + ret.Mensagem;
    // Reached when the service gave a readable answer, accepted or not. When the call raises, the
    // load list's row is not touched and keeps its previous status.
    if (gravaLog) GravaEnvioMonitoramento(conn, r, sequencialRomaneio);
  } catch (const std::exception& e) {
    r.Mensagem = "Falha no envio do XML. Erro: " + std::string(e.what());
  }
  return r;
}

// Follows the same checks and error handling as the send, but passes plain arguments without an
// object and leaves XmlEnvio unfilled. protocolo is the id the service returned when it accepted
// the trip, and the load list goes as text because that is how the service receives it; it is
// turned into a number just for the database update.
Resultado CancelaViagemRavex(db::Connection& conn, long long protocolo,
                             const std::string& sequencialRomaneio, const std::string& cnpj,
                             double codigoEmpresa, bool gravaLog) {
  Resultado r;
  const Parametros p = LeParametros(conn, codigoEmpresa);
  if (!p.UtilizaMonitoramento || p.Layout != "R") return r;
  r.Mensagem = FaltaParametro(p);
  if (!r.Mensagem.empty()) return r;
  try {
    const Retorno ret = Chama(p.Url, "CancelarViagem",
                              {{"Login", p.Usuario},
                               {"Senha", p.Senha},
                               {"IdViagem", protocolo},
                               {"Identificador", sequencialRomaneio},
                               {"Cnpj", cnpj},
                               {"Anomalia", p.CodigoCancelamento}});
    r.XmlRetorno =
        GeraXMLViagem("CancelarViagem", p.Url, "", ObjetoRetorno("CancelarViagem", ret), true);
    r.CodigoRetorno = ret.Id;
    r.Mensagem = std::to_string(ret.Id) + " - " + ret.Mensagem;
    if (gravaLog)
      GravaCancelamentoMonitoramento(conn, r.CodigoRetorno, StrToFloat(sequencialRomaneio));
  } catch (const std::exception& e) {
    r.Mensagem = "Falha no envio do XML. Erro: " + std::string(e.what());
  }
  return r;
}

// A successful send moves the load list to 'A', so running the same batch again skips it, while a
// rejected one stays 'P' and is tried again.
void EnviaViagensLoteRavex(db::Connection& conn, double codigoEmpresa, const LinhaLog& log) {
  for (const RomaneioLote& r : RomaneiosLote(conn, codigoEmpresa)) {
    // Skips lists whose carrier does not take part, those with an invoice still pending, and those
    // not in status 'P'.
    if (!r.Participa || r.Pendentes || r.Situacao != "P") continue;
    // The try is inside the loop, so a failure on one load list is logged and the next one still
    // runs. EnviaViagemRavex already turns most failures into a message; this catches what escapes
    // it, such as an error reading the parameters.
    try {
      log(" ", 0);
      log("Iniciando o envio do XML da Viagem... Romaneio: " + FloatToStr(r.Romaneio), 0);
      const Resultado envio = EnviaViagemRavex(conn, codigoEmpresa, r.Romaneio, true);
      if (envio.CodigoRetorno < 1) {
        log("Erro: " + envio.Mensagem, kVermelho);
      } else {
        log("Envio do XML Concluído!", kVerde);
        log(envio.Mensagem, kVerde);
      }
    } catch (const std::exception& e) {
      FalhaLote(log, r.Romaneio, e);
    }
  }
}

void CancelaViagensLoteRavex(db::Connection& conn, double codigoEmpresa, const LinhaLog& log) {
  for (const RomaneioLote& r : RomaneiosLote(conn, codigoEmpresa)) {
    // Cancels trips in status 'A' or 'M' once no invoice of the list is pending or issued. A list
    // in 'A' with one invoice still in 'I' is skipped, because the trip still has something to
    // deliver.
    if (!r.Participa || r.Pendentes || (r.Situacao != "A" && r.Situacao != "M") || r.Aprovadas)
      continue;
    try {
      log("", 0);
      log("Iniciando o cancelamento da Integração da Viagem...", 0);
      // The stored protocol goes back to the service as the trip's id. The empty CNPJ is text, not
      // a missing value, so the request carries an empty Cnpj element.
      const Resultado c = CancelaViagemRavex(conn, static_cast<long long>(r.Protocolo),
                                             FloatToStr(r.Romaneio), "", codigoEmpresa, true);
      if (c.CodigoRetorno < 1) {
        log("Erro: " + c.Mensagem, kVermelho);
      } else {
        log("Integração Viagem Cancelada! " + c.Mensagem, kVerde);
        log(c.Mensagem, kVerde);
      }
    } catch (const std::exception& e) {
      FalhaLote(log, r.Romaneio, e);
    }
  }
}

}  // namespace kapro::frete::ravex_soap
