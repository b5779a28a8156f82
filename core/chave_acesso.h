#pragma once
// The 44-digit access key of the electronic fiscal documents (NF-e 55, NFC-e 65, CT-e 57,
// MDF-e 58): state code (2), year and month of emission "YYMM" (4), issuer's CNPJ (14; a CPF
// with three leading zeros), model (2), series (3), number (9), emission type (1), numeric code
// (8) and the modulo-11 check digit.
#include <cstdint>
#include <string>
#include <string_view>

namespace kapro {

struct PartesChaveAcesso {
  int Uf = 0;            // the state's code (35 SP)
  std::string Aamm;      // "YYMM" of the emission date
  std::string Emitente;  // the issuer's CNPJ or CPF, digits or with punctuation
  int Modelo = 55;
  int64_t Serie = 0;
  int64_t Numero = 0;
  int TipoEmissao = 1;
  int64_t Codigo = 0;  // cNF, 0..99,999,999
};

// The state's code of a UF ("SP" 35), 0 for one that is not a Brazilian state.
int CodigoUfIbge(std::string_view uf);

// The check digit of the key's first 43 digits: weights 2 to 9 from the right, repeated; the
// sum's remainder by 11 gives 11 - remainder, 0 when the remainder is 0 or 1. -1 when the text
// is not 43 digits.
int DigitoChaveAcesso(std::string_view digitos43);

// 44 digits and a correct check digit.
bool ChaveAcessoValida(std::string_view chave);

// The key of the parts; a part that does not fit its width raises EConvertError naming it.
std::string MontaChaveAcesso(const PartesChaveAcesso& partes);

// The numeric code of a document that has none yet: eight random digits (the authority asks a
// code nobody can foresee), never the document's number (it refuses a code equal to the number).
// The caller stores the key, so that a key made again keeps its code.
int64_t CodigoNumericoChave(int64_t numero);

}  // namespace kapro
