#pragma once
// The rules that choose the pending title instructions a remittance takes, shared by the
// add-titles dialog and the web-service remittance wizard: the statement that moves them into
// a remittance per selection mode, and the lookups of titles, species and batches.
#include <string>

namespace kapro {

enum class ModoSelecao { Todas, Periodo, Titulo, PastasFechadas, Bordero };

// Lookups: titles and batches of the bank under list key 1 and the company under key 2 that
// have a pending instruction; species.
extern const std::string kSqlPesquisaTitulo;
extern const std::string kSqlPesquisaEspecie;
extern const std::string kSqlPesquisaBordero;
// Q_RB3: the number of accounts of one title number's pending instructions (of the kind
// :INSTRUCAO_COBRANCA_PB, when not 0) together with those already in :SEQUENCIAL_REMESSA.
extern const std::string kSqlContasDoTitulo;

// Where the two forms' selections differ; the defaults are the add-titles dialog's, and
// kRegrasServicoWeb the wizard's.
struct RegrasSelecao {
  // A printed boleto's bank number counts only when it is neither empty nor "." (the number
  // not given yet); else any number that is not null.
  bool NumeroBancoSemPonto = false;
  // Every mode asks for a bank instruction row of the code that does not wait for an entry
  // confirmation or whose confirmation the title has; else only the period mode does, and the
  // others refuse only a code waiting for a confirmation the title lacks.
  bool ConfirmacaoPorInstrucaoBanco = false;
  // Closed folders: an instruction is superseded only by a later one of its own code.
  bool SubstituidaMesmoCodigo = false;
  // "All not sent" also takes the instructions of titles whose goods came back.
  bool DevolvidasEmTodas = true;
};
extern const RegrasSelecao kRegrasServicoWeb;

// The UPDATE that moves the pending instructions chosen by `modo` into :SEQUENCIAL_REMESSA
// (and sets :SEQUENCIAL_BORDERO with `bordero`). Parameters: CODIGO_BANCO, CODIGO_EMPRESA,
// SQ_CONTA_CORRENTE, DATA_REMESSA; DATA_INICIAL and DATA_FINAL (period), NUMERO_TITULO
// (title), ESPECIE (`porEspecie`), INSTRUCAO_COBRANCA_PB (`instrucaoUnica`).
std::string SqlSelecaoInstrucoes(ModoSelecao modo, bool bordero, bool porEspecie,
                                 bool instrucaoUnica, const RegrasSelecao& regras = {});

}  // namespace kapro
