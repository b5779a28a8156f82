#pragma once
// The client of a checkout's SAT device, reached through the SAT manager of the e-document
// server: one coupon of KAPRO_PDV.CUPOM is turned into its CF-e TX2 text, sent, consulted,
// cancelled and printed. The managers create one TSAT per operation.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "edoc/U_ControleTipoDocumento.h"

namespace kapro {

namespace data {
class DataSet;
}

// Which connection the coupon settings are read on; both are the library's connection here.
enum class TTipoConexao { tcBDE, tcDBE };

// A consumer coupon while its TX2 text is built.
struct TNFCe {
  double id_NFCe = 0;
  std::vector<std::string> NFCe;
  int TipoEnvio = 0;
  std::string chave_acesso, situacao, descricao_situacao;
};

// The device does not know the coupon.
class TRegistroNaoEncontrado : public Exception {
 public:
  using Exception::Exception;
};

// The SAT manager's credentials of the installation (the e-document server's Cookie): the
// issuer's CNPJ, group, user and password, from KAPRO_SAT_CNPJ, KAPRO_SAT_GRUPO,
// KAPRO_SAT_USUARIO, KAPRO_SAT_SENHA or Cnpj, Grupo, Usuario, Senha of [SAT] in kapro.ini.
struct CredenciaisSat {
  std::string Cnpj, Grupo, Usuario, Senha;
};
CredenciaisSat LeCredenciaisSat();

// One TX2 field: its name and its value (none: the line is left out).
using CampoTx2 = std::pair<std::string, std::optional<std::string>>;

// Appends one line NAME=value per field, up to a field named "FIM" (any case); a field without
// value is skipped; the value has its accents replaced, its line breaks joined and is trimmed.
void GerarTags(std::vector<std::string>& arquivo, const std::vector<CampoTx2>& campos);
// The same for the current row of a data set, the columns named as the database reports them.
void GerarTags(std::vector<std::string>& arquivo, data::DataSet& q);
// Accented letters replaced by their plain letters; "º" and "ª" by ".".
std::string ReplaceCaracteres(const std::string& value);

class TSAT {
 public:
  // The coupon's settings, checked (each missing one raises its message).
  TSAT(db::Connection& conn, double id_cupom, TTipoConexao tipoConexao,
       CredenciaisSat credenciais = LeCredenciaisSat());
  // The checkout's settings only.
  TSAT(db::Connection& conn, double sequencialPDV, CredenciaisSat credenciais = LeCredenciaisSat());

  // Builds and sends the coupon's TX2, stores it on the coupon once the device took it,
  // consults the outcome (which updates the coupon) and prints the coupon. `q_Parametros`:
  // the manager's NFC-e parameters (FORMA_IMPRESSAO, NFCE_IMPRESSORA).
  TRetornoManager enviarCFESat(int vExisteCST900, TNFCe& rCFe, data::DataSet& q_Parametros);
  // The device's state of the coupon, written to the coupon row; raises TRegistroNaoEncontrado
  // when the device does not know it.
  TRetornoManager ConsultarCFeSAT();
  // Asks the device to cancel the coupon; the coupon row is not touched.
  TRetornoManager CancelarCFESAT(const std::string& Chave_Acesso, const std::string& justificativa);
  void GerarTX2Sat(int vExisteCST900, TNFCe& rCFe, data::DataSet& q_Parametros);
  // Prints the coupon: on the manager's printer (print form "E"), else its PDF here.
  std::string ImprimirCFE(const std::string& chaveAcesso);

  const std::string& descricao() const { return descricao_; }
  const std::string& chave() const { return chave_; }
  const std::string& numeroCupom() const { return numeroCupom_; }
  const std::string& protocolo() const { return protocolo_; }
  const std::string& delimitador() const { return delimitador_; }
  const std::string& Stat() const { return stat_; }
  const std::string& NomeImpressora() const { return nomeImpressora_; }
  const std::string& Serie() const { return serie_; }

 private:
  std::string Base() const;
  std::string Get(const std::string& caminho) const;
  std::string Post(const std::string& caminho, const std::string& corpo) const;
  // The answer's fields; raises when the answer has no delimiter.
  std::vector<std::string> Campos(const std::string& resposta) const;
  void LeResposta(const std::string& resposta);
  void AtualizaCupom(const TRetornoManager& r);

  db::Connection& conn_;
  CredenciaisSat credenciais_;
  std::string portaSat_, ipSat_, serie_, idCupom_, delimitador_;
  double sequencialPdv_ = 0;
  std::string descricao_, chave_, numeroCupom_, protocolo_, stat_, numeroCupomConsulta_;
  std::string nomeImpressora_, formaImpressao_, dataEmissao_, horaEmissao_;
};

}  // namespace kapro
