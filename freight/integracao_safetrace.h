#pragma once
// Meat traceability: for every order of a load list shipped to a customer that takes part, the
// XML document of the boxes shipped and of the slaughter, carcass and rural-property data of
// the animals behind each production lot; the documents are stored (one per load list, one per
// order) and sent through the outside traceability library, whose path is an installation
// setting. A failed send leaves the load list pending and queues an e-mail notification.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::frete {

// The data objects; members in the order of the XML elements, named as the elements.
struct loteDesossa {
  std::string inter;
};

struct caixa {
  int32_t codigoArquivo = 2;
  std::string numeroPedido;
  int64_t codigoProduto = 0;
  std::string nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
  frete::loteDesossa loteDesossa;
  std::string sifFrigorifico, numeroNota, palete;
  int64_t cnpjDestino = 0;
};

struct entrada {
  int32_t codigoArquivo = 1;
  std::string numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
  int32_t qtdeDentes = 0;
  std::string acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
      razaosocialFrigorifico;
  int64_t cnpjFrigorifico = 0;
  std::string ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
  int64_t cnpjPropriedade = 0;
  std::string ufPropriedade, nirfPropriedade, municipioPropriedade, latitudePropriedade,
      longitudePropriedade, CAR, codPropriedade, nfPropriedade, GTA, sifDesossa;
};

struct pedido {
  std::string tipoProteina, numeroPedido, emailRetorno, sifFrigorifico, siglaWebService;
  std::vector<entrada> entradas;
  std::vector<caixa> caixas;
};

struct romaneio {
  std::vector<pedido> pedidos;
};

// The shipment of the load list's orders (only `sequencialPedido` unless it is 0); any error
// becomes "Erro na geração dos dados de Integração Safe Trace: " + its message.
romaneio GeraRomaneioSafeTrace(db::Connection& conn, double sequencialPedido,
                               double sequencialRomaneio);
// Fills the shipment with the orders of the load list (one when sequencialPedido is not 0).
void MontaDadosSafeTrace(db::Connection& conn, romaneio& shipment, double sequencialPedido,
                         double sequencialRomaneio);

// The XML text: the declaration and a CR LF, the element on one line, a CR LF. A shipment
// gives its `pedidos` element, an order its `pedido` element.
std::string GeraXMLSafeTrace(const romaneio& shipment);
std::string GeraXMLSafeTrace(const pedido& order);

// Stores the shipment's text for the load list and each order's text for its order.
void GravaXMLSafeTrace(db::Connection& conn, const romaneio& shipment, double sequencialRomaneio);

// A weight as the service reads it: thousands by ",", three decimals after "." (1,234.500).
std::string PesoSafeTrace(double peso);

// The traceability library: the installation's absolute path (setting KAPRO_SAFETRACE_LIB),
// "" when none is set.
std::string BibliotecaSafeTrace();
// Calls the library's `envioXML` with the four texts in Windows-1252 and returns its answer;
// the library is loaded for the call and unloaded after it.
std::string ChamaDLLSafeTrace(const std::string& url, const std::string& xml,
                              const std::string& usuario, const std::string& senha);

// The answers of the service for the order's stored documents, joined by ", ".
std::string EnviaXMLPedidoSafeTrace(db::Connection& conn, const std::string& url,
                                    const std::string& usuario, const std::string& senha,
                                    double sequencialRomaneio, double sequencialPedido);

// Builds (when needed), stores (geraXml) and sends each order of the load list; a failure
// leaves the load list pending ('P'), queues a notification and raises "Falha no envio do XML.
// Erro: " + its message. Nothing happens unless the company integrates.
void EnviaRomaneioSafeTrace(db::Connection& conn, std::string& xml, bool geraXml,
                            double codigoEmpresa, double sequencialRomaneio);

void RegistraEnvioSafeTrace(db::Connection& conn, const std::string& situacao,
                            double sequencialRomaneio);
void AtualizaSituacaoSafeTrace(db::Connection& conn, const std::string& situacao,
                               double sequencialRomaneio);
// Queues the failure e-mail; a failure to store it is shown, never raised.
void NotificaFalhaSafeTrace(db::Connection& conn, const std::string& destinatario,
                            const std::string& resposta, double codigoEmpresa, double idAutoTexto,
                            double sequencialRomaneio);

// One line of an e-document manager's log: the text and its colour (0 black, else bold).
using LogSafeTrace = std::function<void(const std::string& texto, unsigned cor)>;
constexpr unsigned kVerdeSafeTrace = 0x008000;
constexpr unsigned kVermelhoSafeTrace = 255;
// The managers' step after a batch of NF-e: each load list of the batch's issued invoices
// (their ID_NOTA_FISCAL under key 1 of KAPRO.CLAUSULA_IN) shipped to a customer that takes
// part is sent; a failing load list is logged in red with the failure and the next follows.
void EnviaRomaneiosLoteSafeTrace(db::Connection& conn, double codigoEmpresa,
                                 const LogSafeTrace& log);

}  // namespace kapro::frete
