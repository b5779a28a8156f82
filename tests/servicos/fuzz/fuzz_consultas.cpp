// libFuzzer target of the outside services' answers the consults read: the postal-code
// service's SOAP answer, the taxpayer registry's answer as its consult takes it apart (tags
// and HTML entities) and the insurer's endorsement answer. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exceptions.h"
#include "servicos/U_AverbacaoSeguro.h"
#include "servicos/U_CEP.h"
#include "servicos/U_SEFAZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string resposta(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        (void)kapro::LeRespostaCep(resposta);
        break;
      case 1:
        for (const char* tag : {"cStat", "xMotivo", "infCad", "xNome", "ender", "xLgr", "cMun"})
          (void)kapro::DecodificaEntidadesHtml(kapro::GetValueTag(tag, resposta));
        (void)kapro::FindString("<infCad>", resposta);
        break;
      default: {
        kapro::TXMLAverbacao retorno;
        kapro::LeRetornoAverbacao(resposta, retorno);
      }
    }
  } catch (const kapro::Exception&) {
  }
  return 0;
}
