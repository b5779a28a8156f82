#pragma once
// The statements of the remittance writer interface.
#include <span>
#include <string>

namespace kapro {

// One row per title instruction of the remittance (parameters SEQUENCIAL_REMESSA and
// CODIGO_BANCO), with the values already formatted for fixed-width records, in instruction
// order. Given columns, only those are selected from the query: SQLite flattens the query into
// the outer select and computes no other column, and the line numbers and totals (built by a
// walk of their own before the first row) are left out unless one of them is asked for.
std::string SqlRemessaCNAB400(std::span<const std::string> colunas = {});
// The writer query of those columns (`colunas` not empty) over the instructions from
// :DESDE_INSTRUCAO on (SEQUENCIAL_INSTRUCAO_RECEBER), in the same order.
std::string SqlRemessaCNAB400Desde(std::span<const std::string> colunas);
// The instruction key, account and species of each row of the query above, in its order: a
// narrow walk of the instructions' joins.
std::string SqlParesRemessa();
// The given columns (of its instruction part, without the formatted values and totals) of one
// row of the query above, the instruction's (parameter SEQUENCIAL_INSTRUCAO_RECEBER).
std::string SqlInstrucaoRemessa(std::span<const std::string> colunas);
// The remittance's bank and account (parameters CODIGO_BANCO, SEQUENCIAL_CONTA): account
// values win over bank values.
extern const char* const kSqlBanco;
// The remittance folder, company name and tax number of a company (parameter EMPRESA).
extern const char* const kSqlParametros;
// The guarantor's address by its digits-only tax number (parameter CNPJ).
extern const char* const kSqlBradescoRegistro7;
// The older Itaú layout's rows and Banco Real's (parameter SEQUENCIAL_REMESSA): one per
// approved instruction that generates a remittance, in instruction order, with their line
// numbers and the file's totals.
extern const char* const kSqlArquivoItau;
extern const char* const kSqlArquivoReal;

}  // namespace kapro
