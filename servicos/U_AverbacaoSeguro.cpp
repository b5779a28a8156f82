#include "servicos/U_AverbacaoSeguro.h"

#include <cctype>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "framework/app/session_setup.h"
#include "platform/net/http.h"

namespace kapro {

namespace {

const char* Local(const char* nome) {
  const char* dois = std::strchr(nome, ':');
  return dois ? dois + 1 : nome;
}

pugi::xml_node Busca(pugi::xml_node no, const char* nome) {
  for (pugi::xml_node f : no.children()) {
    if (std::strcmp(Local(f.name()), nome) == 0) return f;
    if (pugi::xml_node achado = Busca(f, nome)) return achado;
  }
  return {};
}

// The request travels in ISO-8859-1: a character outside it becomes "?".
std::string Utf8ParaLatin1(const std::string& texto) {
  std::string saida;
  for (char32_t c : Utf8ToU32(texto)) saida += c <= 0xFF ? static_cast<char>(c) : '?';
  return saida;
}

std::string Valor(pugi::xml_node pai, const char* caminho) {
  return pai.first_element_by_path(caminho).text().get();
}

}  // namespace

std::string EnderecoAverbacao() {
  return ReadSetting("KAPRO_AVERBACAO_URL", "Endereco", "Averbacao");
}

ATMWebSvrPortType GetATMWebSvrPortType(const std::string& Addr) {
  std::string endereco = Addr.empty() ? EnderecoAverbacao() : Addr;
  if (endereco.empty())
    throw Exception("O endereço do serviço de averbação da seguradora não está configurado.");
  while (endereco.back() == '/') endereco.pop_back();
  return ATMWebSvrPortType(net::WithScheme(endereco) + "/index.soap");
}

std::string ATMWebSvrPortType::averbaCTe20(const std::string& usuario, const std::string& senha,
                                           const std::string& codatm,
                                           const std::string& xmlCTe) const {
  pugi::xml_document doc;
  auto env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
  env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  env.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto corpo = env.append_child("SOAP-ENV:Body");
  corpo.append_attribute("SOAP-ENV:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto op = corpo.append_child("NS1:averbaCTe20");
  op.append_attribute("xmlns:NS1") = kNamespace;
  for (const auto& [nome, valor] : {std::pair<const char*, const std::string&>{"usuario", usuario},
                                    {"senha", senha},
                                    {"codatm", codatm},
                                    {"xmlCTe", xmlCTe}}) {
    auto a = op.append_child(nome);
    a.append_attribute("xsi:type") = "xsd:string";
    a.text() = valor.c_str();
  }
  std::ostringstream texto;
  texto << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  doc.save(texto, "", pugi::format_raw | pugi::format_no_declaration);

  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = url_;
  pedido.Headers = {{"Content-Type", "text/xml; charset=ISO-8859-1"},
                    {"SOAPAction", std::string("\"") + kNamespace + "#averbaCTe20\""}};
  pedido.Body = Utf8ParaLatin1(texto.str());
  const net::HttpResponse resposta = net::Send(pedido);
  const std::string corpoResposta = XmlEmUtf8(resposta.Body);
  pugi::xml_document r;
  if (!r.load_buffer(corpoResposta.data(), corpoResposta.size(), pugi::parse_default,
                     pugi::encoding_utf8))
    throw Exception("Resposta inválida do serviço de averbação (HTTP " +
                    std::to_string(resposta.Status) + ").");
  if (pugi::xml_node falha = Busca(r, "Fault"))
    throw Exception("Serviço de averbação: " +
                    std::string(falha.child("faultstring").text().get()));
  if (!resposta.Ok())
    throw net::EHttpStatus(resposta.Status, resposta.Body,
                           "Serviço de averbação: HTTP " + std::to_string(resposta.Status));
  pugi::xml_node retorno = Busca(r, "averbaCTe20Response");
  if (!retorno || !retorno.first_child())
    throw Exception("Resposta inválida do serviço de averbação.");
  return retorno.first_child().text().get();
}

void CarregaDadosAverbacao(db::Connection& conn, TEnvioAverbacao& Dados, double IdCTe) {
  Dados = TEnvioAverbacao{};
  auto q = conn.Prepare(
      "SELECT C.ARQUIVO_CTE, C.XML_CANCELAMENTO, S.UTILIZA_WEB_SERVICE, S.CODIGO_ATM, "
      "S.USUARIO_WEB_SERVICE, S.SENHA_WEB_SERVICE "
      "FROM KAPRO_FIS.CTE C "
      "JOIN KAPRO_FIS.CTE_SEGURO CS ON CS.ID_CTE = C.ID_CTE "
      "JOIN KAPRO_FIS.SEGURADORA S ON S.ID_SEGURADORA = CS.ID_SEGURADORA "
      "WHERE C.ID_CTE = :ID_CTE AND C.TIPO_CTE = 0 AND CS.RESPONSAVEL_SEGURO = 4 "
      "AND NVL(CS.SITUACAO_AVERBACAO, 'P') <> 'C' "
      "ORDER BY CS.ID_CTE_SEGURO");
  q->SetParam("ID_CTE", Variant(IdCTe));
  q->Execute();
  if (!q->Next()) return;
  Dados.utilizaWebService = !q->IsNull(2) && q->AsInteger(2) == 1;
  Dados.codAtm = q->AsString(3);
  Dados.usuario = q->AsString(4);
  Dados.senha = q->AsString(5);
  Dados.xmlCte = q->AsString(0);
  Dados.xmlCteCancel = q->AsString(1);
  Dados.retorno = Dados.utilizaWebService ? 1 : 0;
  q->Close();
}

void LeRetornoAverbacao(const std::string& Resposta, TXMLAverbacao& Retorno) {
  Retorno = TXMLAverbacao{};
  const std::string maiusculas = MaiusculasAscii(Resposta);
  const char* elemento = maiusculas.find("<AVERBADO>") != std::string::npos ? "AVERBADO"
                         : maiusculas.find("<TESTE>") != std::string::npos  ? "TESTE"
                                                                            : "ERRO";
  Retorno.XML = Resposta;
  pugi::xml_document doc;
  if (!doc.load_buffer(Resposta.data(), Resposta.size(), pugi::parse_default, pugi::encoding_utf8))
    throw Exception("A resposta do serviço de averbação não é um XML válido.");
  const pugi::xml_node no = doc.document_element().child(elemento);
  if (!no)
    throw Exception(std::string("A resposta do serviço de averbação não tem o elemento ") +
                    elemento + ".");
  Retorno.NumDoc = Valor(no, "NUMDOC");
  Retorno.SerieDoc = Valor(no, "SERIEDOC");
  Retorno.FilialDoc = Valor(no, "FILIALDOC");
  Retorno.CNPJEmissor = Valor(no, "CNPJEMISSOR");
  auto protocolo = [&](const char* pai) {
    const pugi::xml_node p = no.first_element_by_path(pai);
    Retorno.DataAverbacao = Valor(p, "DATA");
    Retorno.HoraAverbacao = Valor(p, "HORA");
    Retorno.ProtocoloAverbacao = Valor(p, "PROTOCOLONUMERO");
  };
  if (std::strcmp(elemento, "ERRO") != 0) {
    protocolo("PROTOCOLO");
    Retorno.tipoRetorno =
        std::strcmp(elemento, "AVERBADO") == 0 ? TTipoRetorno::trAverbado : TTipoRetorno::trTeste;
    return;
  }
  Retorno.CodigoErro = Valor(no, "ERRODETALHE/CODIGO");
  Retorno.ValorEnviado = Valor(no, "ERRODETALHE/VALORENVIADO");
  Retorno.ValorEsperado = Valor(no, "ERRODETALHE/VALORESPERADO");
  Retorno.Limite = Valor(no, "ERRODETALHE/LIMITE");
  Retorno.DescCompletaErro = Valor(no, "ERRODETALHE/DESCCOMPLETA");
  Retorno.tipoRetorno = TTipoRetorno::trErroAverbacao;
  // Endorsed before: the earlier protocol.
  if (Retorno.CodigoErro == "001") {
    protocolo("ERRODETALHE/PROTOCOLO");
    Retorno.tipoRetorno = TTipoRetorno::trAverbado;
  }
}

void ExecutaAverbacao(db::Connection& conn, int Tipo, TXMLAverbacao& Retorno, double IdCTe,
                      const std::string& endereco) {
  TEnvioAverbacao dados;
  CarregaDadosAverbacao(conn, dados, IdCTe);
  Retorno = TXMLAverbacao{};
  if (!dados.utilizaWebService) {
    Retorno.tipoRetorno = dados.retorno == -1 ? TTipoRetorno::trNaoPossuiSeguradora
                                              : TTipoRetorno::trNaoUtilizaWebService;
    return;
  }
  const ATMWebSvrPortType servico = GetATMWebSvrPortType(endereco);
  const std::string resposta = servico.averbaCTe20(dados.usuario, dados.senha, dados.codAtm,
                                                   Tipo == 1 ? dados.xmlCteCancel : dados.xmlCte);
  LeRetornoAverbacao(resposta, Retorno);
}

}  // namespace kapro
