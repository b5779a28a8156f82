#pragma once
// The collection-file handlers of the banks that have them (341, 653 and 104).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkLayoutCnab.h"

namespace kapro {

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
void ValoresSacado(const TbkPessoa& sacado, const CodigosInscricao& codigos, ValoresCnab& v);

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
