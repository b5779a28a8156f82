#pragma once
// The collection-file handlers of the banks that have them (341, 653 and 104).
#include <string>
#include <vector>

#include "boleto/bkBancos.h"

namespace kapro {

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
