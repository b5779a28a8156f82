#pragma once
// The native manager's coupon operations: the NFC-e flows of the server-mode manager (the
// native form has no NFC-e component either), the coupon sent as an NF-e, the re-sends of
// NFC-e and CF-e SAT coupons, the SAT cancellation, and the emission modes of the e-document
// server and of the company's terminals.
#include <string>

#include "edoc/nfce_edoc.h"

namespace kapro {

class TNFCeNativo : public TNFCeEdoc {
 public:
  explicit TNFCeNativo(db::Connection& conn);

  // The coupon's connection kind, kept for the SAT client.
  void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                               TOrigemEnvio_Log Origem_Envio_log);

  // The coupon's TX2 into the record (its lines and access key).
  void montarTX2NFCe(TNFCe& rNFCe, TTipoEnvioNFCe TipoEnvio);

  // Asks the server what it knows of the coupon's key first; sends again only when it does
  // not have it. True when the coupon ends authorised.
  bool ReenviarNFCe(double idCupom, QTextEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                    const std::string& UserName, TTipoEnvioNFCe TipoEnvio, int docPendente);
  // A late emission date-time or the server's standby clears the offline-resolution mark.
  void TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom);

  // The device's state of the coupon first; sends only a coupon the device does not have.
  bool ReenviarCFe(double idCupom, QTextEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                   const std::string& UserName, TTipoEnvioNFCe TipoEnvio);
  // The cancellation mark and the device's cancellation in one transaction.
  void CancelarCFe(double id_Cupom, const std::string& chave_Acesso,
                   const std::string& Justificativa, QTextEdit* mmFita, const std::string& UserName,
                   TTipoEnvioNFCe TipoEnvio);
  // The native form sends no CF-e: the record is left as it was.
  virtual void EnviarCFeSAT(double id_Cupom, QTextEdit* mmFita,
                            const TFormaEmissao& FormaEmissaoSelecionada, TTipoEnvioNFCe TipoEnvio,
                            TRetornoManager& r);

  // The server's emission modes.
  bool verificarManagerAtivoNFCe();
  std::string ConsultaFormaEmissaoNFCE();
  std::string ConsultaFormaEmissaoNFE();
  // Code "1", "5" (FS-DA) or "9" (offline); failures end in a dialog.
  void SetarModoManagerNFCe(const std::string& modo);
  void AlterarModoNFeParametros(const std::string& modo);
  // The NF-e service's status as ConsultarStatusNFe, read with the modes of the NF-e service.
  TStatusNFCe ConsultarStatusNFe(QTextEdit* mmFita);
  // Empty when the certificate has expired (the alert is set instead).
  std::string ConsultarStatusNFeParametros();
  // Modes: 0 Normal, 1 FS-DA, 2 DPEC, 3 SCAN, 4 SVC-AN or EPEC, 5 SVC-RS.
  static TStatusNFCe ValidarStatusNFeParametros(const std::string& retorno);

  // The emission type of the company's active terminals, and one log row per online terminal.
  void AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, TTipoConexao TipoConexao,
                                double Codigo_Empresa, const std::string& Motivo_Contingencia,
                                TDateTime Data_Contingencia);
  void InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario,
                             double CodigoEmpresa, const std::string& Motivo,
                             const std::string& Usuario, const std::string& ContingenciaForma,
                             TTipoConexao TipoConexao);

 protected:
  bool Nativo() const override { return true; }
  TTipoConexao tipoConexao_ = TTipoConexao::tcDBE;
};

}  // namespace kapro
