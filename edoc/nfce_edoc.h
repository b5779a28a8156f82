#pragma once
// The consumer receipts (NFC-e, model 65) of the checkouts through the e-document server: the
// operations a caller runs without showing the manager. One instance serves one company and
// checkout from setarParametrosEDocNFCe on; every step is written to the caller's receipt log
// box and, by the call's origin, to the coupon row (KAPRO_PDV.CUPOM).
#include <QComboBox>
#include <QTextEdit>
#include <string>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/U_SAT.h"
#include "edoc/servidor_edoc.h"
#include "platform/data/query.h"

namespace kapro {

enum class TTipoEnvioNFCe { teNFCE, TeNFE, TeCFE };
// Where the calls come from: it decides what the receipt log writes to the coupon.
enum class TOrigemEnvio_Log { oePDV, oeGerenciadoreDOC, oeThreadEnvio };

// The NFC-e service's status: environment, contingency and authority situations, and the mode
// (0 normal, 1 FS-DA, 2 DPEC, 3 SCAN).
struct TStatusNFCe {
  std::string Ambiente, SitScan, SitSefaz;
  int Modo = 0;
};

class TNFCeEdoc {
 public:
  explicit TNFCeEdoc(db::Connection& conn);
  virtual ~TNFCeEdoc() = default;

  // Reads the company's e-document server settings and the checkout's print settings; each
  // missing server setting raises its message. Without a parameter row nothing is configured.
  void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                               TOrigemEnvio_Log Origem_Envio_log);
  bool Configurado() const { return cliente_.Configurado(); }

  // Sends a coupon in typing; true once it is authorised or denied, or issued in contingency.
  bool EnviarNFCe(double idCupom, QTextEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                  TTipoEnvioNFCe TipoEnvio = TTipoEnvioNFCe::teNFCE);
  double GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio);
  // Today's date for a coupon of the current month and year not yet authorised.
  void atualizarDataEmissaoCupom(double idCupom);
  void RegistrarLogNFCe(const std::string& Ocorrencia, QTextEdit* mmFita, double idCupom);

  // The coupon's TX2 block: header, items, payments, printer and e-mail lines.
  std::vector<std::string> gerarTX2NFCe(double idCupom, TTipoEnvioNFCe TipoEnvio);

  // The server's consult row by key, read into the answer.
  TRetornoManager consultarNFCeChave(const std::string& chave, TTipoEnvioNFCe TipoEnvio,
                                     double idCupom);
  // One consult row, read by the fields asked for (none: the consult's thirteen); the
  // situation word becomes the coupon's letter.
  TRetornoManager lerLinhaConsultaNFCe(const std::string& linha, double idCupom,
                                       const std::vector<std::string>& campos = {});
  // The coupon moved to the answer's situation.
  void tratarRetornoNFCe(const TRetornoManager& r, QTextEdit* mmFita, TTipoEnvioNFCe TipoEnvio);

  TRetornoManager ConsultarNFCe(double id_Cupom, const std::string& chave_Acesso, QTextEdit* mmFita,
                                TTipoEnvioNFCe TipoEnvio);
  std::string ResolverNFCe(double id_cupom, const std::string& chave_Acesso, QTextEdit* mmFita,
                           TTipoEnvioNFCe TipoEnvio);
  void CancelarNFCe(double id_Cupom, const std::string& chave_Acesso,
                    const std::string& Justificativa, QTextEdit* mmFita,
                    const std::string& UserName, TTipoEnvioNFCe TipoEnvio);
  // Asks the server to cancel the key and consults it then: the consult's answer, with the
  // cancellation's protocol when the consult has none; `recusa` gets the server's text.
  TRetornoManager PedirCancelamentoNFCe(double id_Cupom, const std::string& chave,
                                        const std::string& Justificativa, TTipoEnvioNFCe TipoEnvio,
                                        std::string& recusa);
  void DescartarNFCe(double id_cupom, const std::string& chave_Acesso, QTextEdit* mmFita,
                     TTipoEnvioNFCe TipoEnvio);
  TRetornoManager InutilizarNFCe(const std::string& Serie, const std::string& NotaIni,
                                 const std::string& NotaFin, const std::string& motivo,
                                 bool MostrarExcecao, TTipoEnvioNFCe TipoEnvio);
  // TipoImpressao "I": the first print, "R": a reprint (the second copy).
  std::string ImprimirNFe_NFCeManagerEdoc(const std::string& ID_CUPOM,
                                          const std::string& chave_acesso, TTipoEnvioNFCe TipoEnvio,
                                          const std::string& TipoImpressao);
  void ImprimirNFCe(const std::string& chave_acesso, QTextEdit* mmFita);
  // The DANFCE of the key printed by the server on `impressora` (empty: its default); the
  // server's answer.
  std::string ImprimeDanfceServidor(const std::string& chave_acesso, const std::string& impressora,
                                    bool segundaVia);
  // The DANFCE of the key as the PDF the server makes, fetched into the temporary folder.
  std::string PdfDanfce(const std::string& chave_acesso);
  // The key's PDF, made by the server's NF-e print, opened here.
  void PreviewNFCe(const std::string& chave_acesso, QTextEdit* mmFita);
  void EnviarEmailNFCe(double idCupom, const std::string& Emails, const std::string& Chave_Acesso,
                       QTextEdit* mmFita, TTipoEnvioNFCe TipoEnvio);

  // The authorised XML saved as the key + ".xml" in the temporary folder and shown on request.
  void RecuperarXMLNFCe(const std::string& chave_acesso, QTextEdit* mmFita, double id_Cupom,
                        TTipoEnvioNFCe TipoEnvio);
  // The company's contingency reasons, none selected.
  void CarregarMotivosContingenciaNFCe(QComboBox& Combo);
  static TStatusNFCe ValidarStatusNFCe(const std::string& retorno);
  // The card brand code of an operator's or card administrator's name ("99": none).
  static std::string BandeiraCartao(const std::string& nome);
  TStatusNFCe ConsultarStatusNFCe(QTextEdit* mmFita);
  // The NF-e service's status, logged; an expired certificate is only logged (its alert set),
  // any other exception answer raises.
  TStatusNFCe ConsultarStatusNFe(QTextEdit* mmFita);
  // "Atenção! " and the expiry phrase of a status answer that reports it, else empty.
  static std::string verificaCertificadoVencido(const std::string& retorno);
  const std::string& alertaCertificado() const { return alertaCertificado_; }

  bool exceptionStandBy() const { return exceptionStandBy_; }
  const edoc::ClienteEdoc& Cliente() const { return cliente_; }

 protected:
  // The native manager's coupons log the resolve's time and a recovery without a key.
  virtual bool Nativo() const { return false; }
  std::string Raiz(TTipoEnvioNFCe tipo) const;
  // The server settings of the company with the print settings of the checkout (0: any).
  void AbreParametrosNFCe(data::Query& q, int empresa, double Sequencial_PDV) const;
  // A log line with the box (in the colour and weight given) and, by the origin, the coupon.
  void Log(const std::string& linha, QTextEdit* mmFita, double idCupom, int cor = 0,
           bool negrito = false);
  void Situacao(double idCupom, const std::string& letra, const std::string& falha);
  void Autoriza(const TRetornoManager& r);
  // The send of one coupon; the NF-e kind is the coupon sent as an NF-e.
  TRetornoManager transmitirNFCe(QTextEdit* mmFita, const TFormaEmissao& forma,
                                 TTipoEnvioNFCe TipoEnvio, double idCupom);
  TRetornoManager lerRetornoNFCe(const std::string& chave, const std::string& consulta,
                                 const std::string& descricaoForma, TTipoEnvioNFCe TipoEnvio,
                                 double idCupom, const std::vector<std::string>& campos = {});
  std::string BaixaPdf(const std::string& endereco, const std::string& chave) const;
  // The address of the DANFCE's PDF the server makes for the key.
  std::string EnderecoDanfce(const std::string& chave_acesso, bool segundaVia);
  // The NF-e service's status answer; empty, with the alert set, when the certificate has
  // expired; an exception answer raises.
  std::string RespostaStatusNFe(QTextEdit* mmFita);
  // The status answer of the service under `raiz`, logged.
  std::string RespostaStatus(const std::string& raiz, QTextEdit* mmFita);

  db::Connection& conn_;
  edoc::ClienteEdoc cliente_;
  TOrigemEnvio_Log origem_ = TOrigemEnvio_Log::oePDV;
  int empresa_ = 0;
  double sequencialPdv_ = 0;
  std::string formaImpressao_, impressora_, grupo_, cnpj_, ambiente_, motivos_;
  // The layout versions of the NF-e (company) and of the NFC-e (checkout parameters).
  std::string versaoNFe_ = "4.00", versaoNFCe_ = "4.00";
  bool exceptionStandBy_ = false;
  std::string alertaCertificado_;
};

}  // namespace kapro
