#pragma once
// The boleto web service of accounts of kind "PM" (the service builds the bank file, the
// user keeps it) and "PA" (the service sends the titles to the bank itself): its addresses,
// the headers of every request, the three batches a remittance sends (registration,
// alteration, write-off) and what their answers write to the remittance, its error rows and
// the company's parameters. Requests are synchronous; nothing is logged (the headers carry
// the software house's token).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/TipoMensagem.h"
#include "platform/db/connection.h"
#include "platform/net/http.h"

namespace kapro {

// The installation's settings of the service. Production or sandbox is an explicit choice:
// a missing choice, or a missing address, tax number or token, refuses the request.
struct ConfiguracaoPlugBoleto {
  std::string Producao;  // "1" production, "0" sandbox; anything else refuses
  std::string UrlProducao;
  std::string UrlSandbox;
  std::string CnpjSoftwareHouse;
  std::string TokenSoftwareHouse;
  long TimeoutMs = 30000;
  long ConnectTimeoutMs = 10000;
};

// Reads the settings through `leitor` (environment variable, key of the section
// [BoletoWeb]): KAPRO_PLUGBOLETO_PRODUCAO (Producao), KAPRO_PLUGBOLETO_URL_PRODUCAO
// (UrlProducao), KAPRO_PLUGBOLETO_URL_SANDBOX (UrlSandbox), KAPRO_PLUGBOLETO_CNPJ_SH
// (CnpjSoftwareHouse), KAPRO_PLUGBOLETO_TOKEN_SH (TokenSoftwareHouse),
// KAPRO_PLUGBOLETO_TIMEOUT (TimeoutSegundos, default 30).
using LeitorConfiguracao =
    std::function<std::string(const char* variavel, const char* chave, const char* secao)>;
ConfiguracaoPlugBoleto LeConfiguracaoPlugBoleto(const LeitorConfiguracao& leitor);

// The service's resources under the base address the production flag selects.
class TServicosPlugBoleto {
 public:
  explicit TServicosPlugBoleto(const ConfiguracaoPlugBoleto& configuracao);
  std::string ConsultaBoleto() const;
  std::string GeraArquivoRemessa() const;
  std::string GeraArquivoRemessaAlteracao() const;
  std::string ConsultaRemessaAlteracao() const;
  std::string GeraArquivoRemessaBaixa() const;
  std::string ConsultaRemessaBaixa() const;
  std::string UploadArquivoRetornoRemessa() const;
  std::string ConsultaArquivoRetornoRemessa() const;

 private:
  std::string base_;
};

// What the routines ask of the user: messages (caption and text; an answer for questions)
// and the save dialog, given the service's proposed file name (the chosen full path, nullopt
// when cancelled). Unset: messages are dropped and saving is cancelled.
struct InteracaoPlugBoleto {
  std::function<void(const std::string& texto, const std::string& titulo, TtipoMensagem tipo)>
      Mensagem;
  std::function<std::optional<std::string>(const std::string& nomeProposto)> SalvarComo;
  // Folder of the local copy of what an automatic batch sent; empty: not written.
  std::string PastaPrograma;
};

// The connection, the settings and the user's side of one batch.
struct ContextoPlugBoleto {
  db::Connection& Conn;
  ConfiguracaoPlugBoleto Configuracao;
  InteracaoPlugBoleto Interacao;
  // CNPJ of the company whose titles go (the cnpj-cedente header).
  std::string CnpjCedente;
};

// The headers of every request: content type, software house's tax number and token, the
// assignor's tax number.
net::HttpRequest CriaHttpPlugBoleto(const ContextoPlugBoleto& contexto, const std::string& metodo,
                                    const std::string& url);

// Digits of KAPRO_FIS.EMPRESA.CGC of the company; empty when it has none.
std::string CnpjEmpresa(db::Connection& conn, double empresa);

// "protocolo" of the answer's object "_dados"; an answer without "_dados" raises
// "Atenção boleto não processado! Objeto _dados não encontrado".
std::string LeProtocoloPlugBoleto(const std::string& resposta);

// Every \uXXXX escape replaced by its character (UTF-8).
std::string ReplaceHexToString(const std::string& texto);
// The text without double quotes.
std::string ReplaceCommaText(const std::string& texto);

// One row of a remittance's instructions, as an alteration batch reads it.
struct InstrucaoPlugBoleto {
  std::string IdIntegracao;  // TITULO_RECEBER.ID_INTEGRACAO_PLUGBOLETO
  std::string Complemento;
  double SequencialRemessa = 0;
  double CodigoEmpresa = 0;
  double CodigoInstrucao = 0;
};

enum class ModoPlugBoleto { Manual = 0, Automatico = 1 };

// The batches. Each returns true when the service accepted it and what it answered was
// stored; a refusal is shown through the context's messages and leaves the remittance open.
bool EnviaRemessaPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<std::string>& ids,
                            double sequencialRemessa, ModoPlugBoleto modo, double empresa);
bool EnviaBaixaPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<std::string>& ids,
                          double sequencialRemessa, ModoPlugBoleto modo, double empresa);
bool EnviaAlteracaoPlugBoleto(ContextoPlugBoleto& contexto,
                              const std::vector<InstrucaoPlugBoleto>& instrucoes, int codigo,
                              ModoPlugBoleto modo);

// The alteration document: "Tipo" and one object per row with its new due date, value or
// abatement, read from the row's complement (a bad complement raises EConvertError).
std::string MontaJsonAlteracao(const std::vector<InstrucaoPlugBoleto>& instrucoes, int codigo);
// TIPO_REMESSA = 'PA' on the titles with that integration id.
void MarcaTituloRemessaAutomatica(db::Connection& conn, const std::string& id);
// Stores the service's remittance result: the files it built (through the save dialog), the
// remittance's state, or one error row per title refused. False when nothing was stored
// but error rows.
bool TrataRetornoRemessaPlugBoleto(ContextoPlugBoleto& contexto, const std::string& resposta,
                                   double sequencialRemessa, double empresa);
void AtualizaRemessaPlugBoleto(db::Connection& conn, const std::string& situacao,
                               const std::string& arquivo, const std::string& mensagem,
                               double sequencialRemessa, const std::string& nomeArquivo);
void GravaErroRemessaPlugBoleto(db::Connection& conn, double sequencialRemessa,
                                const std::string& erro);
// The local copy of the document sent and the remittance marked as sent ('E').
void GravaRemessaAutomatica(ContextoPlugBoleto& contexto, const std::string& documento,
                            double sequencialRemessa);

}  // namespace kapro
