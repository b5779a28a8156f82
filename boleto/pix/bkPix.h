#pragma once
// The PIX charge of a boleto title: a client of the provider's PIX API (immediate charge
// "cob", due-date charge "cobv", removal of a due-date charge) and the title operations that
// fill its QRCodePix. The provider's address is a setting of the installation; the client id,
// secret and certificate files come with the title's settings. None of them is ever logged or
// put into a message.
#include <functional>
#include <string>

#include "boleto/bkCobranca.h"

namespace kapro {

// A charge as the client sends it: the title's data and the charge registered before.
struct TCobranca : TDadosCobrancaPix {
  std::string QR_TXID, QR_IDLOCATION;
};

struct TDadosQrCode {
  std::string idLocation, QrCode, IdTX;
};

// Base addresses of the provider's API and of its token service per environment, with their
// scheme ("https://..."; "http://" only where a setting says so, as the tests' local fake).
struct ProvedorPix {
  std::string EnderecoApi, EnderecoToken;
};
struct EnderecosPix {
  ProvedorPix Teste, Producao, PreProducao;
};

// The addresses of section [Pix] of "kapro.ini" in the host program's folder: ApiTeste,
// TokenTeste, ApiProducao, TokenProducao, ApiPreProducao, TokenPreProducao.
EnderecosPix LerEnderecosPix();

class ClientePix {
 public:
  explicit ClientePix(EnderecosPix enderecos);

  // A new immediate charge, or the stored one (QR_TXID) when the provider still has it active.
  // Another bank than 341 gives three empty texts; a failed registration too.
  TDadosQrCode CriarCobrancaPixImediata(const TConfiguracaoPix& cfg, const TCobranca& cob);
  // A new due-date charge under a new transaction id.
  TDadosQrCode CriarCobrancaPixVencimento(const TConfiguracaoPix& cfg, const TCobranca& cob);
  // Marks the due-date charge QR_TXID removed by the receiver; true when there is none.
  bool RemoverCobrancaPixVencimento(const TConfiguracaoPix& cfg, const TCobranca& cob);

  // A new transaction id: 32 hexadecimal characters. Tests replace it.
  std::function<std::string()> NovoTxid;

 private:
  EnderecosPix enderecos_;
};

// The PIX copy-and-paste text (BR Code) of a dynamic charge at `location` (the URL the
// provider gave, with or without its scheme), ending with its CRC16. Every field's length is
// its value's; name and city are cut to 25 and 15 characters. A location of more than 77
// characters, or an empty name or city, is refused with a message.
std::string QrCodeDinamico(const std::string& location, const std::string& recebedorNome,
                           const std::string& recebedorCidade, const std::string& recebedorCEP);

// The text followed by the CRC field "6304" and its CRC16-CCITT in four hexadecimal digits.
std::string ComCrc16(const std::string& texto);

// GerarCobrancaImediataPix / GerarCobrancaPix of the title: nothing but clearing the result
// when EmissaoQrCode.Gerar is not 1. The previous charge (EmissaoQrCode.IdTX, idLocation) is
// handed to the client and IdTX cleared; the result is copied into QRCodePix.
TQrCodePIX& GerarCobrancaImediataPix(TbkTitulo& t, ClientePix& cliente);
TQrCodePIX& GerarCobrancaPix(TbkTitulo& t, ClientePix& cliente);

}  // namespace kapro
