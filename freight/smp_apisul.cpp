// The ApisulLog SMP operations of the trip-monitoring integration: the SOAP 1.1 requests of the
// service's ISMP interface (InsereSMP, BuscaSMP, CancelaSMP) and the reading of their answers.
#include <pugixml.hpp>

#include <cctype>
#include <sstream>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/nao_converte.h"
#include "framework/app/session_setup.h"
#include "framework/db/sql_text.h"
#include "freight/monitoramento_viagens.h"
#include "freight/xml_soap.h"
#include "platform/net/http.h"

namespace kapro::frete {

namespace {

// Used twice: as the namespace of the operation elements in Envelope and as the prefix of the
// SOAPAction header in Chama, so a change here alters both.
const char* const kServico = "http://tempuri.org/";
// Bound to the prefix "a" for InsereSMP, while the query and the cancellation bind the same prefix
// to kChamada. The member names written by Membro are therefore the same style in both cases, but
// belong to different namespaces.
const char* const kModelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";
const char* const kChamada =
    "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Chamada";
// The partner's production service unless the installation names another.
const char* const kEnderecoPadrao = "https://integracao.apisullog.com.br/SMP/SMP.svc";

// Read for every request through Chama. An empty setting counts as not configured and gives the
// default address.
std::string Endereco() {
  const std::string configurado =
      ReadSetting("KAPRO_APISUL_SMP_URL", "ApisulSmpUrl", "Monitoramento");
  return configurado.empty() ? kEnderecoPadrao : configurado;
}

// A null column becomes an empty string, which Membro then leaves out of the request.
std::string Texto(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

// Upper-case Ç, Ã and Õ become C, A and O; the first `maximo` characters are kept.
std::string NomeApisul(const std::string& texto, size_t maximo) {
  // Counts code points, not bytes, so an accented letter is never cut in half. With maximo 8,
  // "CONCEIÇÃO" gives "CONCEICA". Other characters, lower-case ones included, pass unchanged.
  // Reading stops early if NextCodePoint returns false.
  std::string saida;
  size_t i = 0, contados = 0;
  char32_t c = 0;
  while (i < texto.size() && contados < maximo && NextCodePoint(texto, i, c)) {
    if (c == U'Ç') c = U'C';
    if (c == U'Ã') c = U'A';
    if (c == U'Õ') c = U'O';
    AppendUtf8(saida, c);
    ++contados;
  }
  return saida;
}

std::string SoDigitos(const std::string& texto) {
  std::string saida;
  // "01310-100" becomes "01310100". The cast is needed because std::isdigit is undefined for
  // negative values, which the bytes of accented UTF-8 letters are where char is signed.
  for (char c : texto)
    if (std::isdigit(static_cast<unsigned char>(c))) saida += c;
  return saida;
}

// A member of a model type, written only when it has a value.
void Membro(pugi::xml_node no, const char* nome, const std::string& valor) {
  // An empty value writes no element at all, rather than an empty one. Callers pass plain text:
  // pugixml escapes characters such as & and < when the document is saved.
  if (valor.empty()) return;
  no.append_child((std::string("a:") + nome).c_str()).text().set(valor.c_str());
}

// Builds the fixed part of a request; the caller then fills in `operacao` and takes the result
// from Texto(). `operacao` is a handle into `doc`, so it and the nodes appended below it are
// usable only while the Envelope lives.
struct Envelope {
  pugi::xml_document doc;
  pugi::xml_node operacao;
  explicit Envelope(const char* nome, const char* modelo) {
    // The three prefixes are declared on the root so that elements added later by plain names such
    // as "t:token" or "a:Placa" resolve without declarations of their own.
    auto env = doc.append_child("s:Envelope");
    env.append_attribute("xmlns:s") = "http://schemas.xmlsoap.org/soap/envelope/";
    env.append_attribute("xmlns:t") = kServico;
    env.append_attribute("xmlns:a") = modelo;
    env.append_child("s:Header");
    operacao = env.append_child("s:Body").append_child((std::string("t:") + nome).c_str());
  }
  std::string Texto() const {
    std::ostringstream saida;
    // format_raw adds no indentation or line breaks. The XML declaration is left out, and the
    // encoding is named by the Content-Type header that Chama sends.
    doc.save(saida, "", pugi::format_raw | pugi::format_no_declaration);
    return saida.str();
  }
};

using soap::Busca;
using soap::Filho;

}  // namespace

// One structure serves the three operations, so a field that an operation does not answer stays
// empty or false. It stands outside the unnamed namespaces because the member function RespostaOk
// takes it as a parameter.
struct RespostaSMP {
  bool TransacaoOk = false;
  struct Mensagem {
    std::string Codigo, Texto;
  };
  // Erros is shown by RespostaOk when the transaction failed. Sucessos also has a say in the
  // sending: without at least one entry the reference of a new SMP is not stored.
  std::vector<Mensagem> Erros, Avisos, Sucessos;
  std::string NumeroSMP, AnoSMP, Status;
  bool SMPCancelada = false;
};

namespace {

std::vector<RespostaSMP::Mensagem> Mensagens(pugi::xml_node resultado, const char* nome) {
  std::vector<RespostaSMP::Mensagem> lista;
  // Every child of the named element counts as one message, whatever the child itself is called;
  // order is kept.
  for (pugi::xml_node m : Filho(resultado, nome).children())
    lista.push_back({Filho(m, "Codigo").text().get(), Filho(m, "Mensagem").text().get()});
  return lista;
}

// Sends one operation of ISMP; a fault or an answer that is not the operation's raises.
RespostaSMP Chama(const char* operacao, const std::string& envelope) {
  // The HTTP status is not tested on its own: SOAP 1.1 sends faults with status 500, and the body
  // must still be read to get the fault's text. The status appears just in the messages for
  // answers that cannot be interpreted.
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = Endereco();
  pedido.Body = envelope;
  // SOAP 1.1 expects the action as a quoted string, hence the escaped quotes. It ends in "ISMP/"
  // plus the operation, for example ISMP/BuscaSMP.
  pedido.Headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", std::string("\"") + kServico + "ISMP/" + operacao + "\""}};
  const net::HttpResponse resposta = net::Send(pedido);
  pugi::xml_document doc;
  // The body goes through XmlEmUtf8 before parsing, so the texts read below can be compared with
  // the UTF-8 literals of this code, such as "Não aprovada".
  if (!doc.load_string(XmlEmUtf8(resposta.Body).c_str()))
    throw Exception("Resposta inválida do serviço SMP (HTTP " + std::to_string(resposta.Status) +
                    ")");
  // Looked for before the result element: a fault carries no result, and testing the result first
  // would replace the service's own explanation with the generic message.
  if (pugi::xml_node falha = Busca(doc, "Fault"))
    throw Exception(Filho(falha, "faultstring").text().get());
  // The result element is named after the operation, for example InsereSMPResult. An answer to
  // another operation is therefore refused even when it is valid XML.
  const pugi::xml_node resultado = Busca(doc, (std::string(operacao) + "Result").c_str());
  if (!resultado)
    throw Exception("Resposta inválida do serviço SMP (HTTP " + std::to_string(resposta.Status) +
                    ")");
  RespostaSMP r;
  // Just the exact text "true" counts as success; an absent element or any other text gives false.
  // SMPCancelada is read in the same way.
  r.TransacaoOk = std::string(Filho(resultado, "TransacaoOk").text().get()) == "true";
  r.Erros = Mensagens(resultado, "MensagensErro");
  r.Avisos = Mensagens(resultado, "MensagensAviso");
  r.Sucessos = Mensagens(resultado, "MensagensSucesso");
  r.NumeroSMP = Filho(resultado, "NumeroSMP").text().get();
  r.AnoSMP = Filho(resultado, "AnoSMP").text().get();
  // Status is nested one level deeper than the other fields, inside the SMP element.
  r.Status = Filho(Filho(resultado, "SMP"), "Status").text().get();
  r.SMPCancelada = std::string(Filho(resultado, "SMPCancelada").text().get()) == "true";
  return r;
}

// A query or cancellation of the SMP `numero`/`ano`.
std::string PedidoDaSMP(const char* operacao, const char* parametro, long long token,
                        const std::string& numero, const std::string& ano) {
  // `operacao` comes without a prefix because Envelope adds "t:", but `parametro` must already
  // carry its own, as in "t:buscaSMPModeloIntegracao".
  Envelope env(operacao, kChamada);
  env.operacao.append_child("t:token").text().set(std::to_string(token).c_str());
  pugi::xml_node smp = env.operacao.append_child(parametro);
  Membro(smp, "AnoSMP", ano);
  Membro(smp, "NumeroSMP", numero);
  return env.Texto();
}

// The token travels in every request; the copy kept for the log shows it masked.
std::string MascaraTokenSoap(std::string envelope, long long token) {
  // Searches for the whole element and not for the digits alone, so an equal run of digits in a
  // document number or a note is left untouched. The envelope is taken by value: the caller's
  // text, which is the one sent, keeps the real token.
  const std::string aberto = "<t:token>" + std::to_string(token) + "</t:token>";
  const size_t pos = envelope.find(aberto);
  if (pos != std::string::npos) envelope.replace(pos, aberto.size(), "<t:token>********</t:token>");
  return envelope;
}

}  // namespace

// Splits the reference that btnApisulEnviaClick stores as number/year: "123/2024" gives "123" and
// "2024". A null column gives two empty strings, and a text without a slash comes back whole as
// the number with an empty year.
std::pair<std::string, std::string> IntegracaoMonitoramento::ReferenciaSMP() {
  const Variant ref = conn_.SelectValue(
      "SELECT ID_INTEGRACAO_APISUL FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :S",
      {Variant(vSequencialRomaneio)});
  const std::string texto = ref.IsNull() ? std::string() : ref.AsString();
  const size_t barra = texto.find('/');
  if (barra == std::string::npos) return {texto, {}};
  return {texto.substr(0, barra), texto.substr(barra + 1)};
}

// Accepts the token when its whole text is an integer that fits in long long. std::stoll stops at
// the first character it cannot use, so "12a" converts to 12 with `usados` 2, and the comparison
// with the length 3 rejects it.
long long IntegracaoMonitoramento::TokenApisul() const {
  const std::string token = recursoAberto_.Token.IsNull() ? "" : recursoAberto_.Token.AsString();
  size_t usados = 0;
  long long valor = 0;
  try {
    valor = std::stoll(token, &usados);
  } catch (const std::exception&) {
    // Text that does not start with a number, or a number out of range, makes std::stoll throw.
    // Zero then differs from the length of any non-empty token, so the check below raises.
    usados = 0;
  }
  // The empty token needs its own test, since there `usados` and the length are both 0. The error
  // receives asterisks in place of the token because the callers show the exception's text and
  // write it to the log.
  if (token.empty() || usados != token.size())
    throw NaoEInteiro(std::string(token.empty() ? "" : "********"));
  return valor;
}

// Adds the resource, its id and the romaneio's key, so callers give just the operation, the texts
// and a status. That status is chosen by the callers (200, 400 or 500) and is not the HTTP status
// of the answer.
void IntegracaoMonitoramento::LogSMP(const std::string& identificador, const std::string& resposta,
                                     const std::string& envio, long status) {
  GravaLogIntegracao(recursoAberto_.NomeRecurso, 0, identificador, resposta, envio, Chave(), status,
                     recursoAberto_.IdIntegracaoApi);
}

// Frees the romaneio for a new sending: with the reference null, ReferenciaSMP returns an empty
// year and btnApisulEnviaClick no longer stops at its first check.
void IntegracaoMonitoramento::LimpaSMP() {
  conn_.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '0', ID_INTEGRACAO_APISUL = NULL "
      "WHERE SEQUENCIAL_ROMANEIO = :S",
      {Variant(vSequencialRomaneio)});
}

// Shows the service's error messages as a side effect when the transaction failed. Callers write
// textoLog_ to the log after this call, so the order of the two matters.
bool IntegracaoMonitoramento::RespostaOk(const RespostaSMP& resposta) {
  if (resposta.TransacaoOk) return true;
  for (const auto& m : resposta.Erros)
    exibirLog("Código: " + m.Codigo + " - Mensagem: " + m.Texto, CorLog::Vermelho);
  return false;
}

void IntegracaoMonitoramento::btnApisulEnviaClick() {
  // The year is tested, not the number, so a stored text without a slash does not count as an
  // existing SMP. This check prevents a second SMP for the same romaneio.
  if (!ReferenciaSMP().second.empty()) {
    exibirLog("Romaneio já possui SMP", CorLog::Verde);
    return;
  }
  // Cleared first so that a failure before the envelope is ready logs an empty request, not the
  // one from an earlier click.
  mmRequest.clear();
  try {
    exibirLog("Enviando Romaneio:" + Chave(), CorLog::Preto);
    const long long token = TokenApisul();
    // Carrier and company are inner joins, so lacking either gives no row and the exception below.
    // Operation type and parameters are left joins: when absent, their members are just omitted
    // from the request. The company's CGC has an alias so that the plain name CGC means the
    // carrier's.
    auto rom = AbreConsulta(
        conn_,
        {"SELECT R.SEQUENCIAL_ROMANEIO, R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, R.DATA_SAIDA,",
         "       R.HORARIO_SAIDA, R.OBSERVACOES, R.ID_TIPO_OPERACAO_TRANSP, R.PLACA_VEICULO,",
         "       R.PLACA_CARRETA, R.PLACA_CARRETA2, T.RAZAO_SOCIAL, T.CGC, E.CGC CGC_EMPRESA,",
         "       E.UF, O.CODIGO_INTEGRACAO_APISULLOG, PA.CNPJ_EMBARCADOR_APISULLOG",
         "  FROM KAPRO_VEN.ROMANEIO R",
         "  JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
         "R.SEQUENCIAL_TRANSPORTADORA",
         "  JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
         "  LEFT JOIN KAPRO_VEN.TIPO_OPERACAO_TRANSP O ON O.ID_TIPO_OPERACAO_TRANSP = "
         "R.ID_TIPO_OPERACAO_TRANSP",
         "  LEFT JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
         " WHERE R.SEQUENCIAL_ROMANEIO = :S"},
        {{"S", Variant(vSequencialRomaneio)}});
    if (rom->Eof())
      throw Exception("Romaneio " + Chave() + " sem transportadora ou empresa para a SMP");
    // Date and time are stored in separate columns and joined here, for example
    // "2024-05-10T08:30:00". In these format masks "nn" stands for minutes, because "mm" is the
    // month.
    const TDateTime hora = StrToTime(Texto(rom->FieldByName("HORARIO_SAIDA")));
    const std::string inicio =
        FormatDateTime("yyyy-mm-dd", rom->FieldByName("DATA_SAIDA").AsDateTime()) + "T" +
        FormatDateTime("hh:nn:ss", hora);
    const std::string cnpjTransportadora = Texto(rom->FieldByName("CGC"));

    Envelope env("InsereSMP", kModelo);
    env.operacao.append_child("t:token").text().set(std::to_string(token).c_str());
    pugi::xml_node smp = env.operacao.append_child("t:smp");
    Membro(smp, "DataInicioViagem", inicio);
    Membro(smp, "IdTipoOperacao", Texto(rom->FieldByName("CODIGO_INTEGRACAO_APISULLOG")));
    Membro(smp, "CNPJEmbarcador", Texto(rom->FieldByName("CNPJ_EMBARCADOR_APISULLOG")));
    Membro(smp, "CNPJTransportadora", cnpjTransportadora);
    Membro(smp, "Observacao", Texto(rom->FieldByName("OBSERVACOES")));

    // Describes the vehicle of CODIGO_VEICULO alone; the loop below reuses this row for the
    // trailers' plates too. Without a matching vehicle or fleet type there is no row, and
    // a:Veiculos goes out empty.
    auto veiculo = AbreConsulta(
        conn_,
        {"SELECT TF.DESCRICAO, T.CGC, V.RASTREADOR, V.ID_FABRICANTE, V.ID_TIPO_COMUNICACAO",
         "  FROM KAPRO_VEN.ROMANEIO R",
         "  JOIN KAPRO_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
         "  JOIN KAPRO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = V.CODIGO_TIPO",
         "  JOIN KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
         "R.SEQUENCIAL_TRANSPORTADORA",
         " WHERE R.SEQUENCIAL_ROMANEIO = :S"},
        {{"S", Variant(vSequencialRomaneio)}});
    pugi::xml_node veiculos = smp.append_child("a:Veiculos");
    if (!veiculo->Eof()) {
      const char* const kPlacas[] = {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"};
      for (const char* campo : kPlacas) {
        const std::string placa = PlacaSemSeparadores(Texto(rom->FieldByName(campo)));
        if (placa.empty()) continue;
        // Compares pointers, not text. That works because `campo` is copied from the same array,
        // so it equals kPlacas[0] in the first pass alone. The plate of PLACA_VEICULO gets
        // classification 1, the two trailers get 2.
        const bool cavalo = campo == kPlacas[0];
        pugi::xml_node v = veiculos.append_child("a:VeiculoModeloIntegracao2");
        Membro(v, "EmitenteCNPJ", Texto(veiculo->FieldByName("CGC")));
        Membro(v, "IdTipoClassificacao", cavalo ? "1" : "2");
        Membro(v, "TipoVeiculo", Texto(veiculo->FieldByName("DESCRICAO")));
        Membro(v, "IdPerfil", "1");
        Membro(v, "IdTipoFaturamento", "2");
        Membro(v, "Placa", placa);
        Membro(v, "Autonomo", "true");
        // Trailers end here: the tracker data belongs to the vehicle row and is sent once, under
        // the first plate.
        if (!cavalo) continue;
        pugi::xml_node r =
            v.append_child("a:Rastreadores").append_child("a:RastreadorModeloIntegracao2");
        Membro(r, "IdFabricante", Texto(veiculo->FieldByName("ID_FABRICANTE")));
        Membro(r, "EmitenteCNPJ", Texto(veiculo->FieldByName("CGC")));
        Membro(r, "Numero", Texto(veiculo->FieldByName("RASTREADOR")));
        Membro(r, "IdTipoComunicacao", Texto(veiculo->FieldByName("ID_TIPO_COMUNICACAO")));
      }
    }

    // The entity is a left join, so a driver without one is still listed, with no document number
    // and document type "1".
    auto motorista =
        AbreConsulta(conn_,
                     {"SELECT F.NOME, E.CPF_CNPJ, E.TIPO_ENTIDADE FROM KAPRO_VEN.ROMANEIO R",
                      "  JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
                      "  LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                      " WHERE R.SEQUENCIAL_ROMANEIO = :S"},
                     {{"S", Variant(vSequencialRomaneio)}});
    pugi::xml_node motoristas = smp.append_child("a:Motoristas");
    for (; !motorista->Eof(); motorista->Next()) {
      pugi::xml_node m = motoristas.append_child("a:MotoristaModeloIntegracao2");
      Membro(m, "Nome", Texto(motorista->FieldByName("NOME")));
      Membro(m, "IdTipoMotorista", "1");
      Membro(m, "NumeroDocumento", Texto(motorista->FieldByName("CPF_CNPJ")));
      Membro(m, "IdTipoDocumento",
             Texto(motorista->FieldByName("TIPO_ENTIDADE")) == "J" ? "2" : "1");
    }

    pugi::xml_node pontos = smp.append_child("a:Pontos");
    // Appends a point and returns its node. pugi::xml_node is a light handle into the document, so
    // the customer loop can add the cargo to the returned copy and it ends up in the envelope.
    const auto ponto = [&](const std::string& codigo, const std::string& nome,
                           const std::string& endereco, const std::string& cidade,
                           const std::string& uf, const std::string& cep, bool origem) {
      pugi::xml_node p = pontos.append_child("a:SMPPontoModeloIntegracao2");
      Membro(p, "Identificador", codigo + " - " + nome);
      Membro(p, "Apelido", nome);
      Membro(p, "Endereco", endereco);
      Membro(p, "Cidade", cidade);
      Membro(p, "Estado", uf);
      Membro(p, "Pais", "BR");
      Membro(p, "CEP", cep);
      Membro(p, "TempoPermanencia", "1");
      Membro(p, "IdTipoPontoSMP", origem ? "1" : "2");
      return p;
    };
    // The company is added before the customers, which makes it the first point and the one marked
    // as origin.
    auto empresa = AbreConsulta(conn_,
                                {"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, ENDERECO, NUMERO, CIDADE, "
                                 "UF, CEP FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"},
                                {{"E", Variant(vCodigoEmpresa)}});
    if (!empresa->Eof())
      ponto(Texto(empresa->FieldByName("CODIGO_EMPRESA")),
            Texto(empresa->FieldByName("RAZAO_SOCIAL")),
            Texto(empresa->FieldByName("ENDERECO")) + "," + Texto(empresa->FieldByName("NUMERO")),
            Texto(empresa->FieldByName("CIDADE")), Texto(empresa->FieldByName("UF")),
            Texto(empresa->FieldByName("CEP")), true);
    // Gives one point per customer and loading order, highest loading order first. The remittance
    // customer takes precedence over the order's own, and a delivery place, when set, replaces the
    // customer's address. Destinations with UF 'EX' are left out; the NVL to a blank keeps those
    // without a UF, since comparing null with 'EX' would drop them. Orders without invoices add 0
    // to VALOR.
    auto clientes = AbreConsulta(
        conn_,
        {"SELECT C.CODIGO_CLIENTE, MAX(C.RAZAO_SOCIAL) RAZAO_SOCIAL, P.ORDEM_CARREGAMENTO,",
         "       MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO "
         "END) RUA,",
         "       MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END) "
         "NUMERO_RUA,",
         "       MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE L.CIDADE END) "
         "CIDADE_ENTREGA,",
         "       MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END) "
         "UF_ENTREGA,",
         "       MAX(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END) "
         "CEP_ENTREGA,",
         "       SUM(NVL((SELECT SUM(NS.VALOR_TOTAL) FROM KAPRO_MAT.NOTA_SAIDA NS",
         "                 WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0)) VALOR",
         "  FROM KAPRO_VEN.PEDIDO P",
         "  JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, "
         "P.CODIGO_CLIENTE)",
         "  LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = "
         "P.SEQUENCIAL_LOCAL_ENTREGA",
         " WHERE P.SEQUENCIAL_ROMANEIO = :S",
         "   AND NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END, ' ') "
         "<> 'EX'",
         " GROUP BY C.CODIGO_CLIENTE, P.ORDEM_CARREGAMENTO",
         " ORDER BY P.ORDEM_CARREGAMENTO DESC, C.CODIGO_CLIENTE"},
        {{"S", Variant(vSequencialRomaneio)}});
    for (; !clientes->Eof(); clientes->Next()) {
      const std::string nome = NomeApisul(Texto(clientes->FieldByName("RAZAO_SOCIAL")), 60);
      const std::string numero = Texto(clientes->FieldByName("NUMERO_RUA"));
      // Street, comma and number must fit in 50 characters, and it is the street that gets
      // shortened: number "123" leaves 50 - 3 - 1 = 46 for it. From 49 characters on the number
      // leaves 0, which also keeps the unsigned subtraction from wrapping around.
      const size_t cabe = Utf8Length(numero) + 1 >= 50 ? 0 : 50 - Utf8Length(numero) - 1;
      const std::string rua = NomeApisul(Texto(clientes->FieldByName("RUA")), cabe);
      pugi::xml_node p =
          ponto(Texto(clientes->FieldByName("CODIGO_CLIENTE")), nome, rua + "," + numero,
                NomeApisul(Texto(clientes->FieldByName("CIDADE_ENTREGA")), 30),
                Texto(clientes->FieldByName("UF_ENTREGA")),
                SoDigitos(Texto(clientes->FieldByName("CEP_ENTREGA"))), false);
      pugi::xml_node carga =
          p.append_child("a:Cargas").append_child("a:SMPPontoCargaModeloIntegracao2");
      Membro(carga, "Projeto", "DEMAIS PERCURSOS");
      Membro(carga, "TipoCarga", "DIVERSOS");
      // The decimal point is forced on a copy of the settings, so 1234.5 is sent as "1234.50" even
      // where the installation uses a comma.
      Membro(carga, "ValorCarga", FormatFloat("0.00", clientes->FieldByName("VALOR").AsFloat(), [] {
               FormatSettings fs = DefaultFormatSettings();
               fs.DecimalSeparator = '.';
               return fs;
             }()));
    }

    const std::string envelope = env.Texto();
    // The real envelope stays in the local variable for sending; the masked copy in mmRequest is
    // what every log entry below receives.
    mmRequest = MascaraTokenSoap(envelope, token);
    RespostaSMP resposta;
    // Failures of the exchange are shown and logged here, and the return keeps the rest of the
    // method from reading an unfilled answer.
    try {
      resposta = Chama("InsereSMP", envelope);
    } catch (const std::exception& e) {
      exibirLog("Erro: " + std::string(e.what()), CorLog::Vermelho);
      LogSMP("InsereSMP", "Erro: " + std::string(e.what()), mmRequest, 500);
      return;
    }
    if (!RespostaOk(resposta)) {
      LogSMP("InsereSMP", textoLog_, mmRequest, 400);
      return;
    }
    for (const auto& m : resposta.Sucessos)
      exibirLog("Código: " + m.Codigo + " - " + m.Texto, CorLog::Verde);
    // A usable reference needs a success message and both parts, number and year; with one part
    // missing ReferenciaSMP could not rebuild the pair.
    const bool referencia =
        !resposta.Sucessos.empty() && !resposta.NumeroSMP.empty() && !resposta.AnoSMP.empty();
    // Stored before the warnings are shown and the log is written, so that the later query and
    // cancellation can find the SMP.
    if (referencia)
      conn_.ExecSQL(
          "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = :R "
          "WHERE SEQUENCIAL_ROMANEIO = :S",
          {Variant(resposta.NumeroSMP + "/" + resposta.AnoSMP), Variant(vSequencialRomaneio)});
    for (const auto& m : resposta.Avisos)
      exibirLog("Código: " + m.Codigo + " - " + m.Texto, CorLog::Azul);
    if (!referencia) {
      // Without its number the SMP cannot be queried nor cancelled, and a new send would
      // request it again.
      exibirLog(
          "SMP aceita sem número de referência, verifique no sistema de gerenciamento de "
          "risco",
          CorLog::Vermelho);
      LogSMP("InsereSMP", textoLog_, mmRequest, 400);
      return;
    }
    exibirLog("SMP Inserido", CorLog::Verde);
    // Reached just when the SMP was accepted and its reference stored; the returns above leave the
    // flag as it was.
    vViagemFaturada = true;
    LogSMP("InsereSMP", textoLog_, mmRequest, 200);
  } catch (const std::exception& e) {
    // Covers what happens outside the exchange: an invalid token, missing or unreadable data, and
    // a failing update. mmRequest is still empty if the envelope was not finished.
    exibirLog("Erro: " + std::string(e.what()), CorLog::Vermelho);
    LogSMP("InsereSMP", "Erro: " + std::string(e.what()), mmRequest, 500);
  }
}

// Queries the stored SMP and shows its status. A cancelled or refused SMP also loses its
// reference, so this click can change the romaneio.
void IntegracaoMonitoramento::btnApisulBuscaClick() {
  const auto [numero, ano] = ReferenciaSMP();
  if (numero.empty()) {
    exibirLog("Romaneio não possui SMP, necessita ser enviado", CorLog::Azul);
    return;
  }
  exibirLog("Iniciando Busca Romaneio:" + Chave(), CorLog::Preto);
  RespostaSMP resposta;
  try {
    resposta = Chama("BuscaSMP", PedidoDaSMP("BuscaSMP", "t:buscaSMPModeloIntegracao",
                                             TokenApisul(), numero, ano));
  } catch (const std::exception& e) {
    exibirLog("Erro: " + std::string(e.what()), CorLog::Vermelho);
    LogSMP("BuscaSMP", "Erro: " + std::string(e.what()), "", 500);
    // Abort must not return: `resposta` still holds its default values here and the code below
    // would treat it as a failed transaction.
    Abort();
  }
  if (!RespostaOk(resposta)) {
    LogSMP("BuscaSMP", textoLog_, "", 400);
    return;
  }
  exibirLog(resposta.Status, CorLog::Verde);
  // The comparison is exact, including accents and capitals. In these three cases the SMP will not
  // serve the trip, so its reference is cleared and the romaneio can be sent again; any other
  // status leaves it in place.
  if (resposta.Status == "Cancelada" || resposta.Status == "Não aprovada" ||
      resposta.Status == "Recusada") {
    exibirLog("Executando update para reutilização do SMP", CorLog::Azul);
    LimpaSMP();
    exibirLog("Update concluído", CorLog::Verde);
  }
  LogSMP("BuscaSMP", textoLog_, "", 200);
}

void IntegracaoMonitoramento::btnApisulCancelaClick() {
  RespostaSMP resposta;
  try {
    // The token is checked before the reference, so an invalid one ends in the catch even for a
    // romaneio without an SMP.
    const long long token = TokenApisul();
    const auto [numero, ano] = ReferenciaSMP();
    if (numero.empty()) {
      exibirLog("Romaneio não possui SMP, necessita ser enviado", CorLog::Azul);
      return;
    }
    exibirLog("Cancelando Romaneio:" + Chave(), CorLog::Preto);
    resposta = Chama("CancelaSMP",
                     PedidoDaSMP("CancelaSMP", "t:cancelaSMPModeloIntegracao", token, numero, ano));
  } catch (const std::exception& e) {
    exibirLog("Erro: " + std::string(e.what()), CorLog::Vermelho);
    LogSMP("CancelamentoSMP", "Erro: " + std::string(e.what()), "", 400);
    Abort();
  }
  if (!RespostaOk(resposta)) {
    LogSMP("CancelamentoSMP", textoLog_, "", 400);
    return;
  }
  // TransacaoOk alone does not prove the cancellation. Unless SMPCancelada is also true the
  // reference is kept, and the SMP can still be queried or cancelled later.
  if (!resposta.SMPCancelada) return;
  LimpaSMP();
  LogSMP("CancelamentoSMP", textoLog_, "", 200);
  exibirLog("Cancelamento SMP Concluído", CorLog::Verde);
}

}  // namespace kapro::frete
