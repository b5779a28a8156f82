// libFuzzer target of the NF-e and CT-e import reader (the return-note import reads the same
// documents): the first byte chooses the generation of the layouts, the rest is the file as a
// supplier sends it, in whatever encoding. A document ends read or refused with kapro::Exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "inbound/importacao/documento_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string texto = kapro::XmlEmUtf8(bytes);
  if (!kapro::IsValidUtf8(texto)) __builtin_trap();  // the parser is handed UTF-8 only
  try {
    const kapro::entrada::importacao::TDocumentoXml d =
        kapro::entrada::importacao::LeDocumentoXml(bytes, (data[0] & 1) != 0);
    (void)kapro::entrada::importacao::DataDoXml(d.DataEmissao);
  } catch (const kapro::Exception&) {
  }
  return 0;
}
