#pragma once
// Payment returns: the banks' answers to a payment file, read into the host's return form
// one row per answered payment. The readers write nothing to the database.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// A row of DadosRetorno; a column a reader does not write stays Null.
struct LinhaRetorno {
  Variant ID = Variant::Null();
  Variant CGC = Variant::Null();
  Variant FORNECEDOR = Variant::Null();
  Variant BANCO = Variant::Null();
  Variant AGENCIA = Variant::Null();
  Variant DIGITO_AGENCIA = Variant::Null();
  Variant CONTA_CORRENTE = Variant::Null();
  Variant DIGITO_CONTA_CORRENTE = Variant::Null();
  Variant CAMPO_TOTAL = Variant::Null();
  Variant NUMERO_PAGAMENTO = Variant::Null();
  Variant TIPO = Variant::Null();
  Variant VALOR_DOCUMENTO = Variant::Null();
  Variant VALOR_PAGAMENTO = Variant::Null();
  Variant TIPO_DOCUMENTO = Variant::Null();
  Variant FORMA_PAGAMENTO = Variant::Null();
  Variant IR1 = Variant::Null(), IR2 = Variant::Null(), IR3 = Variant::Null(),
          IR4 = Variant::Null(), IR5 = Variant::Null();
  Variant NUMERO_TITULO = Variant::Null();
  Variant ID_TITULO_PAGAR_MODALIDADE = Variant::Null();
  Variant DATA_VENCIMENTO = Variant::Null();
  Variant SITUACAO = Variant::Null();
  Variant AGENDAMENTO = Variant::Null();
  Variant DATA_PAGAMENTO = Variant::Null();
  Variant CODIGO_BANCO = Variant::Null();
  Variant PROCESSAR = Variant::Null();
};

// The host's return form (ProcessarRetornoForm) as the readers use it.
struct ProcessarRetornoForm {
  bool ControleProcessar = false;  // enabled
  std::string EditArquivo;         // the return file's full path
  std::vector<LinhaRetorno> DadosRetorno;
  std::string LabelTipoRetorno;
  // ConsultaItemPagamento: the payment item number of a modality id, if it has one.
  std::function<std::optional<double>(double idModalidade)> ConsultaItemPagamento;
  int32_t TipoRetorno = 0;
  // The warning dialog.
  std::function<void(const std::string& texto)> Aviso;
  // What ended the reading through its export; DadosRetorno is then empty.
  std::exception_ptr Falha;
};

using LeitorRetorno = void (*)(db::Connection& base, ProcessarRetornoForm& form);

// The readers. Each refuses a file that is not of its layout or bank (a message naming the
// line or the bank), a truncated file and a remittance file; a failed reading leaves
// DadosRetorno empty.
void ProcessarRetornoCNAB240(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoBrasil(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoBradescoCNAB240(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoREAL(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoItau(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoSantander(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoHSBC(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoBradesco(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoUnibanco(db::Connection& base, ProcessarRetornoForm& form);
void ProcessarRetornoSafra(db::Connection& base, ProcessarRetornoForm& form);

// The generic CNAB 240 reader for the files of bank `banco` (the file's header must name it).
void ProcessarRetornoCNAB240DoBanco(db::Connection& base, ProcessarRetornoForm& form, int banco);

// The digits of a text as a number; 0 when there is none.
double SomenteDigitosValor(std::string_view texto);

// Runs a reader behind an export: the exception that ends it is kept in form.Falha, and the
// rows of a failed reading are discarded.
void ChamaLeitorRetorno(db::Connection& base, ProcessarRetornoForm** form, LeitorRetorno leitor);

}  // namespace kapro

namespace kapro {

// The reader of a bank by its code as the host's return form chooses it ("237" reads a
// 500-column file as Pagfor, else as CNAB 240; a code without a reader of its own gets the
// generic CNAB 240 reader for that bank). Raises Exception for a code that is no bank code.
std::function<void(db::Connection&, ProcessarRetornoForm&)> LeitorDoBanco(
    const std::string& codigo, const std::string& arquivo);

// ConsultaItemPagamento on the database: the payment item of a modality.
std::function<std::optional<double>(double)> ConsultaItemPagamentoBase(db::Connection& base);

// A row as one tab-separated line: SITUACAO, IR1 to IR5, FORNECEDOR, NUMERO_TITULO,
// NUMERO_PAGAMENTO, VALOR_PAGAMENTO (two decimals, "."), DATA_PAGAMENTO (DD/MM/YYYY).
std::string LinhaTabulada(const LinhaRetorno& linha);

}  // namespace kapro
