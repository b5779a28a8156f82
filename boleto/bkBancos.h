#pragma once
// The registry of bank rules: one stateless entry per supported bank, found by its
// three-digit FEBRABAN code.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/bkCampoLivre.h"

namespace kapro {

class TbkTitulo;
class TbkCobranca;

// The five bank-dependent boxes of a printed boleto; the caller fills defaults, the bank
// overwrites the ones it formats differently.
struct TbkTextosBoleto {
  std::string AgenciaCodigoCedente, NossoNumero, Carteira, EspecieDocumento, UsoBanco;
};

struct TbkBancoRegras {
  std::string_view Codigo;
  std::string_view Nome;
  const RegrasBoletoBanco* Boleto;
  void (*Face)(const TbkTitulo&, TbkTextosBoleto&);
  bool (*Remessa)(const TbkBancoRegras&, TbkCobranca&, std::vector<std::string>&);
  bool (*Retorno)(const TbkBancoRegras&, TbkCobranca&, const std::vector<std::string>&);

  std::string GetNomeBanco() const { return std::string(Nome); }
  std::string CalcularDigitoNossoNumero(const TbkTitulo& t) const { return Boleto->digito(t); }
  std::string GetCampoLivreCodigoBarra(const TbkTitulo& t) const;
  // The same free field written at `destino` (of `capacidade` characters, at least
  // kCampoLivre); returns its width.
  size_t CampoLivreEm(const TbkTitulo& t, char* destino, size_t capacidade) const;
  void FormatarBoleto(const TbkTitulo& t, TbkTextosBoleto& textos) const { Face(t, textos); }
  bool GerarRemessa(TbkCobranca& c, std::vector<std::string>& remessa) const {
    return Remessa(*this, c, remessa);
  }
  bool LerRetorno(TbkCobranca& c, const std::vector<std::string>& retorno) const {
    return Retorno(*this, c, retorno);
  }
};

// The rules of a three-character code ("001"), or nullptr when the bank is not supported.
// "229" gives bank 237's rules.
const TbkBancoRegras* ProcurarBanco(std::string_view codigo);
// All supported banks in code order.
std::span<const TbkBancoRegras> BancosRegistrados();
// A code zero-filled to three digits, as every lookup builds it.
std::string CodigoBanco3(std::string_view codigo);

struct RegrasFaceBanco {
  std::string_view codigo;
  void (*face)(const TbkTitulo&, TbkTextosBoleto&);
};
std::span<const RegrasFaceBanco> TabelaFaceBoleto();

}  // namespace kapro
