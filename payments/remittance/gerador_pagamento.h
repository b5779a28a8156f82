#pragma once
// The frame every payment-file writer follows: reload the run's payments, check each one and
// log its problems, cancel with the problem report when there is any, name the file, write
// it, check it and, only when the check passed, mark the run as sent.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

// A query on the run's payments (Q_Arquivo), read row by row, columns by name.
class ConsultaPagamento {
 public:
  // Opens `sql` with the run's SEQUENCIAL_PAGAMENTO and DATA_PAGAMENTO and the `extras`
  // parameters (each only where the statement has it).
  ConsultaPagamento(db::Connection& base, const std::string& sql, const RegistroConsulta& pagamento,
                    const RegistroConsulta& extras = {});
  bool Proximo();
  // "" for Null.
  std::string Texto(std::string_view coluna) const;
  // The text without blanks at its ends.
  std::string Aparado(std::string_view coluna) const;
  // 0 for Null.
  double Numero(std::string_view coluna) const;
  // Day 0 (30/12/1899) for Null.
  TDateTime Data(std::string_view coluna) const;
  bool Nulo(std::string_view coluna) const;

 private:
  int Indice(std::string_view coluna) const;
  std::unique_ptr<db::Statement> consulta_;
  std::map<std::string, int, std::less<>> indices_;
  // The column last found for the name at an address: callers name columns by literals, so
  // the same address asks for the same column (the name is still compared).
  struct Dica {
    const char* endereco = nullptr;
    int indice = 0;
  };
  mutable std::array<Dica, 64> dicas_{};
};

// One run of a writer: the host's forms and what the frame keeps while it runs.
struct ExecucaoPagamento {
  EnvioPagamento& Envio;
  SenhaPagamento& Senha;
  db::Connection& Base;
  int ErroRemessa = 0;
  double QtdeTitulosRemessa = 0;
  std::string NomeArquivo;  // the full name of the file written
  std::string NomePuro;     // its name without folder and extension
  int Pagamentos = 0;       // the payments the run has

  const Variant& Pagamento(std::string_view coluna) const;
  // Null when the account has no parameters or no such column.
  const Variant& Parametro(std::string_view coluna) const;
  double SequencialPagamento() const;
  void Mensagem(TipoMensagem tipo, const std::string& texto) const;
};

using Problema = std::function<void(const std::string& mensagem)>;

// What a writer adds to the frame. The frame walks the run's payments once: each is checked
// and, while the run has no problem, added to the file the writer builds in memory.
class LeiautePagamento {
 public:
  virtual ~LeiautePagamento() = default;
  // Before the walk.
  virtual void Prepara(ExecucaoPagamento&) {}
  // The order of the walk (ORDER BY terms over the payments' alias V), or none.
  virtual std::string Ordem() const { return {}; }
  // The writer's own checks of the current payment.
  virtual void Verifica(ExecucaoPagamento& execucao, const ConsultaPagamento& pagamento,
                        const Problema& problema) = 0;
  // Adds the current payment's records; fills QtdeTitulosRemessa and the password form's
  // accumulators. A refused value raises ECampoRegistro.
  virtual void Acrescenta(ExecucaoPagamento& execucao, const ConsultaPagamento& pagamento) = 0;
  // The records of the file in Windows-1252, in order, once every payment was added.
  virtual std::vector<std::string> Fecha(ExecucaoPagamento& execucao) = 0;
  virtual std::string Extensao() const { return ".REM"; }
  // Whether the suppliers' CNPJ and CPF are checked when the configuration asks for it.
  virtual bool ValidaCnpjCpf() const { return true; }
  // The end of the message that tells the file was written ("Arquivo " + its name + this).
  virtual std::string Gerado() const { return " gerado !"; }
  // Whether a run without payments still gets a file (of its control records).
  virtual bool ArquivoSemPagamentos() const { return true; }
  // What the problem log says of a payment without modality.
  virtual std::string MensagemModalidade() const {
    return "Modalidade de pagamento inválida ou não preenchida!";
  }
};

// Runs the frame with the writer's layout. A cancelled or rejected run ends with EAbort
// after its messages; the run is marked as sent only after its file passed the checker.
void GeraPagamentoEletronico(EnvioPagamento& envio, SenhaPagamento& senha,
                             LeiautePagamento& leiaute);

// A problem of a payment of run `pagamento`. The row joins the caller's transaction when
// one is open and commits by itself otherwise.
void GravaLogRemessaPagfor(db::Connection& base, double pagamento, const std::string& mensagem,
                           double titulo, double fornecedor);

// The problem report's rows: SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, CODIGO_FORNECEDOR,
// RAZAO_SOCIAL, OBSERVACAO of the run :SEQUENCIAL_PAGAMENTO.
extern const char* const kSqlRelatorioLogRemessa;
// The report's heading lines of a run: company, run number, payment date.
std::vector<std::string> CabecalhoRelatorioLog(const RegistroConsulta& pagamento);
// The report as text: its title, its heading lines, then one tab-separated line per problem.
std::vector<std::string> LinhasRelatorioLog(db::Connection& base,
                                            const RegistroConsulta& pagamento);

// Re-reads the file written and checks its line widths, header, trailer, count and total
// against the bank's layout; every fault is shown and sets ErroRemessa.
void ValidaArquivoRemessa(ExecucaoPagamento& execucao);

}  // namespace kapro
