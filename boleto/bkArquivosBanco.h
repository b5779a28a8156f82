#pragma once
// The collection-file handlers of the banks that have them (341, 653 and 104).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/registro_fixo.h"

namespace kapro {

// A record of a bank file. Values are folded the way FormatarCampo folds them (upper case,
// accents folded, trimmed) before they reach the record.
class RegistroBanco {
 public:
  explicit RegistroBanco(const LayoutFixo& layout) : registro_(layout) {}
  RegistroBanco& Set(std::string_view campo, std::string_view valor);
  // `titulo` names the title in refusals.
  std::string Monta(std::string_view titulo = {}) const { return registro_.Monta(titulo); }

 private:
  RegistroFixo registro_;
};

// The text as FormatarCampo folds it, at its own length: "  ação 12 " gives "ACAO 12".
std::string DobrarTexto(std::string_view texto);

// Field texts.
std::string DataDdMmAa(TDateTime data);    // "ddmmyy"
std::string DataDdMmAaaa(TDateTime data);  // "ddmmyyyy"
std::string HoraHhMmSs(TDateTime data);    // "hhmmss"
std::string Centavos(Currency valor);      // whole cents, as ParaCentavos rounds them

// Reading: a field that is not digits only (a sign, "$" or "0x" included) raises the conversion
// error of LerDigitos; blank or zero
// dates give no date (0); an impossible date raises the date error.
int64_t LerInteiro(std::string_view texto);
Currency LerValor(std::string_view texto);
TDateTime LerDataDdMmAa(std::string_view texto);  // year above 69 is 19YY, else 20YY
TDateTime LerDataDdMmAaaa(std::string_view texto);

// Every layout the handlers write or read, by file family.
std::span<const LayoutFixo* const> LayoutsCnab400();
std::span<const LayoutFixo* const> LayoutsCnab240();

// A code of a bank file and the enumeration member it stands for.
struct CodigoArquivo {
  int codigo;
  int membro;
};
// The code of the title's command; a command outside the table stops the file with
// "Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s".
std::string ComandoDeRemessa(std::span<const CodigoArquivo> comandos, const TbkTitulo& t);
// The code of a member, or `outro` when the table lacks it.
std::string CodigoDoMembro(std::span<const CodigoArquivo> tabela, int membro,
                           std::string_view outro);
// The member of the first entry with the code read from a file (a number), or `outro`.
int MembroDoCodigo(std::span<const CodigoArquivo> tabela, std::string_view codigo, int outro);
// A return without lines stops with "O retorno está vazio. Não há dados para processar".
void ExigirRetorno(const std::vector<std::string>& retorno);
// Inscription codes of a person kind, and the kind a code read from a file stands for.
struct CodigosInscricao {
  const char *fisica, *juridica, *outro;
  std::string De(TTipoInscricao t) const;
  TTipoInscricao Lida(std::string_view codigo) const;
};
// The payer's fields of a remittance detail: inscription, CPF/CNPJ, name and address.
void ValoresSacado(const TbkPessoa& sacado, const CodigosInscricao& codigos, RegistroBanco& r);

// CNAB 400 of banks 341 and 653.
bool GerarRemessaCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                             std::vector<std::string>& remessa);
bool LerRetornoCnab400Itau(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                           const std::vector<std::string>& retorno);
// Bank 104: CNAB 240 or CNAB 400 by the layout of the component or of the file.
bool GerarRemessa104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                     std::vector<std::string>& remessa);
bool LerRetorno104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                   const std::vector<std::string>& retorno);
bool GerarRemessaCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                              std::vector<std::string>& remessa);
bool LerRetornoCnab400Caixa(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                            const std::vector<std::string>& retorno);

}  // namespace kapro
