#pragma once
// The return side of the boleto web service: a bank return file of a "PM"/"PA" account is
// uploaded to the service, which answers with a protocol kept on the return; consulting the
// processed return turns each title the service reconciled (one row per movement) and each it
// did not into rows of KAPRO_FIN.ARQUIVO_RETORNO, which the ordinary processing posts.
#include <string>

#include "collection/webservice/U_PlugBoleto.h"

namespace kapro {

// The return being read: its key, company, bank and account.
struct RetornoPlugBoleto {
  double Sequencial = 0, Empresa = 0, Banco = 0, Conta = 0;
};

// Uploads the file's bytes and stores the protocol in TOKEN_RETORNO_PLUGBOLETO. False, after
// "Ocorreu o Erro " and the service's answer, when the service refuses it; nothing is stored.
bool EnviaArquivoRetornoPlugBoleto(ContextoPlugBoleto& contexto, double sequencialRetorno,
                                   const std::string& arquivo);
// TOKEN_RETORNO_PLUGBOLETO of the return; empty when none.
std::string BuscaTokenRetornoPlugBoleto(db::Connection& conn, double sequencialRetorno);
// Consults the processed return and inserts its rows; false, after the service's message, when
// it reported no title at all. A code no collection instruction carries stops the consult.
bool ConsultaRetornoPlugBoleto(ContextoPlugBoleto& contexto, const RetornoPlugBoleto& retorno);

// The title of a nosso número: by its digits, by the nosso número as printed, by the digits
// again, then exactly; 0 when none.
double LocalizaTituloPlugBoleto(db::Connection& conn, const std::string& nossoNumero, double banco);
// The first title whose NUMERO_TITULO_BANCO is the nosso número; 0 when none.
double TituloPorNossoNumero(db::Connection& conn, const std::string& nossoNumero);
// CODIGO_INSTRUCAO_COBRANCA of the service's movement code; raises "Verifique em Codigo
// Instrucao Cobranca, a Ocorrencia do Plug Boleto" when no instruction carries it.
double InstrucaoDaOcorrenciaPlugBoleto(db::Connection& conn, int codigo);

}  // namespace kapro
