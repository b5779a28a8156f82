#pragma once
// The statements of the remittance writer interface.
namespace kapro {

// One row per title instruction of the remittance (parameters SEQUENCIAL_REMESSA and
// CODIGO_BANCO), with the values already formatted for fixed-width records.
extern const char* const kSqlRemessaCNAB400;
// The remittance's bank and account (parameters CODIGO_BANCO, SEQUENCIAL_CONTA): account
// values win over bank values.
extern const char* const kSqlBanco;
// The remittance folder, company name and tax number of a company (parameter EMPRESA).
extern const char* const kSqlParametros;
// The guarantor's address by its digits-only tax number (parameter CNPJ).
extern const char* const kSqlBradescoRegistro7;

}  // namespace kapro
