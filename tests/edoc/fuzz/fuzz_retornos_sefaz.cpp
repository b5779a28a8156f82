// libFuzzer target of the tax authority's XML answers as the e-document managers read them:
// the first byte chooses the reader. An answer ends read or refused with kapro::Exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exceptions.h"
#include "edoc/U_ControleTipoDocumento.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string xml(reinterpret_cast<const char*>(data) + 2, size - 2);
  try {
    kapro::TRetornoManager r;
    kapro::TRetornoRecibo recibo;
    switch (data[0] % 9) {
      case 0:
        kapro::lerRetornoStatusServico(xml, r);
        break;
      case 1:
        kapro::lerRetornoEnvio(xml, r);
        break;
      case 2:
        kapro::lerRetornoEvento(xml, r);
        break;
      case 3:
        kapro::lerRetornoSefaz(xml, r);
        break;
      case 4:
        kapro::lerRetornoConsultaRecibo(xml, data[1] % 60, recibo);
        break;
      case 5:
        kapro::lerRetornoCancelamento(xml, r);
        break;
      case 6:
        kapro::lerRetornoInutilizacao(xml, r);
        break;
      case 7:
        kapro::lerRetornoConsultaSituacao(xml, r);
        break;
      default:
        (void)kapro::extrairDocZip(xml);
    }
  } catch (const kapro::Exception&) {
  }
  return 0;
}
