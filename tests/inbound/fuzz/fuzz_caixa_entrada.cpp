// libFuzzer target of what the received-documents inbox reads from the tax authority: the
// distribution answer and its docZip (base64 of gzip, held to the answer limit), the situation
// and manifestation answers and the document's signature. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exceptions.h"
#include "inbound/caixa/assinatura_xml.h"
#include "inbound/componente_fiscal.h"
#include "servicos/retornos_sefaz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string resposta(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    kapro::TRetornoManager r;
    switch (data[0] % 6) {
      case 0:
        (void)kapro::entrada::LeDistribuicao(resposta);
        break;
      case 1:
        (void)kapro::entrada::DescompactaDocZip(resposta);
        break;
      case 2:
        kapro::lerRetornoConsultaSituacao(resposta, r);
        break;
      case 3:
        kapro::lerRetornoSefaz(resposta, r);
        break;
      case 4:
        kapro::lerRetornoEvento(resposta, r);
        break;
      default: {
        std::string motivo;
        (void)kapro::entrada::caixa::VerificaAssinatura(resposta, motivo);
      }
    }
  } catch (const kapro::Exception&) {
  }
  return 0;
}
