#pragma once
// The homologation check of a remittance: for each account and collection species pair of
// the remittance, the current parametrization (key text) is stored while the pair is in
// homologation, and compared with the stored one once it is homologated; every difference
// becomes a row of KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO.
#include <string>
#include <vector>

#include "collection/remittance/U_InterfaceRemessa.h"

namespace kapro {

struct THomologacaoBoleto {
  double Id_homologacao_boleto = 0;
  Variant Homologado;
  std::string Chave_remessa, Data_chave_remessa, Usuario_chave_remessa, Versao_chave_remessa,
      Descricao_conta;
  double Sequencial_titulo_receber = 0, Id_especie_cobranca = 0, Sequencial_conta_corrente = 0,
         Sequencial_remessa = 0;
};

// The instructions where the pair (account, species) differs from the previous row's, the
// first included, as the rows come.
class MudancasHomologacao {
 public:
  void Linha(double instrucao, double conta, double especie) {
    if (instrucoes_.empty() || conta != conta_ || especie != especie_)
      instrucoes_.push_back(instrucao);
    conta_ = conta;
    especie_ = especie;
  }
  const std::vector<double>& Instrucoes() const { return instrucoes_; }

 private:
  std::vector<double> instrucoes_;
  double conta_ = 0, especie_ = 0;
};

// The instructions of the writer query of remittance `sequencialRemessa` for bank `banco`
// where the pair changes, in instruction order, by a walk of their own.
std::vector<double> MudancasRemessa(db::Connection& conn, double sequencialRemessa, int banco);
// The key of a pair in homologation, to be stored with its history row once the file exists.
struct ChaveHomologacaoPendente {
  THomologacaoBoleto Atual;
  std::string Chave;  // enciphered
};
// Runs the check over the rows of the writer query at the instructions `mudancas`, with
// form.Q_Banco's values. False when a failure was reported with a message and generation must
// stop. The keys of pairs in homologation are added to `pendentes` and stored by
// GravaChavesHomologacao only after the file was written: a failed generation stores none.
bool ValidaHomologacaoRemessa(TInterfaceRemessa& form, double sequencialRemessa, int banco,
                              const std::vector<double>& mudancas,
                              std::vector<ChaveHomologacaoPendente>& pendentes);
void GravaChavesHomologacao(db::Connection& conn,
                            const std::vector<ChaveHomologacaoPendente>& pendentes);
// The divergence rows of the remittance's titles: whether there are any, and their removal.
bool ExisteDivergenciaHomologacao(db::Connection& conn, double sequencialRemessa);
void LimpaDivergenciasHomologacao(db::Connection& conn, double sequencialRemessa);
// The pair's homologation row; cleared values when there is none.
THomologacaoBoleto CarregaHomologacao(db::Connection& conn, double IdEspecieCobranca,
                                      double SequencialContaCorrente);
// The key text of the current row: 76 items joined by "|", 77 with VALOR_LIQUIDAR_RETORNO.
std::string MontaChaveHomologacao(const data::DataSet& remessa, const data::DataSet& banco);
// The divergence rows of the remittance :SEQUENCIAL_REMESSA's titles with their account,
// species, company, bank and branch described, ordered by the changed item (the data of the
// divergence report).
extern const char* const kSqlDivergenciaHomologacaoBoleto;
// Captions of the key items, in item order.
const std::vector<std::string>& LegendasChaveHomologacao();

}  // namespace kapro
