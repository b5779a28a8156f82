#pragma once
// The cargo insurer's endorsement of one CT-e: its XML (or its cancellation's) and the
// insurer's web-service account read from the database, sent to the insurer's endorsement
// service, and the answer read into a record. The managers store and log the result; nothing is
// written here.
#include <string>

#include "platform/db/connection.h"

namespace kapro {

// The service's SOAP interface ("urn:ATMWebSvr", RPC style, ISO-8859-1). Only the CT-e
// endorsement is called. A transport failure, an error status or a fault raises.
class ATMWebSvrPortType {
 public:
  static constexpr const char* kNamespace = "urn:ATMWebSvr";
  explicit ATMWebSvrPortType(std::string url) : url_(std::move(url)) {}
  std::string averbaCTe20(const std::string& usuario, const std::string& senha,
                          const std::string& codatm, const std::string& xmlCTe) const;
  const std::string& Url() const { return url_; }

 private:
  std::string url_;
};

// The insurer service's address (KAPRO_AVERBACAO_URL / Endereco of [Averbacao]).
std::string EnderecoAverbacao();
// The proxy at `Addr` (the setting when empty) + "/index.soap".
ATMWebSvrPortType GetATMWebSvrPortType(const std::string& Addr);

struct TEnvioAverbacao {
  bool utilizaWebService = false;
  std::string usuario, senha, codAtm;
  std::string xmlCte, xmlCteCancel;
  // 1 insurer found and using the web service, 0 found and not using it, -1 no insurer.
  int retorno = -1;
};

enum class TTipoRetorno {
  trAverbado,
  trErroAverbacao,
  trTeste,
  trNaoUtilizaWebService,
  trNaoPossuiSeguradora
};

struct TXMLAverbacao {
  std::string XML;
  std::string NumDoc, SerieDoc, FilialDoc, CNPJEmissor;
  std::string DataAverbacao, HoraAverbacao, ProtocoloAverbacao;
  std::string CodigoErro, ValorEnviado, ValorEsperado, Limite, DescCompletaErro;
  TTipoRetorno tipoRetorno = TTipoRetorno::trNaoPossuiSeguradora;
};

// The CT-e's (normal, insured by its issuer, endorsement not cancelled) first insurer.
void CarregaDadosAverbacao(db::Connection& conn, TEnvioAverbacao& Dados, double IdCTe);
// An answer that is not XML or lacks its element raises.
void LeRetornoAverbacao(const std::string& Resposta, TXMLAverbacao& Retorno);
// Tipo 0 endorses the CT-e, 1 its cancellation. `endereco` empty: the setting.
void ExecutaAverbacao(db::Connection& conn, int Tipo, TXMLAverbacao& Retorno, double IdCTe,
                      const std::string& endereco = {});

}  // namespace kapro
