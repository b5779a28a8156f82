// libFuzzer target of the e-document server's delimited (TX2) answers and of the coupon
// manager's: the first byte chooses the reader and the delimiter, the rest is the answer. An
// answer ends read or refused with kapro::Exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "edoc/nfce_cupom.h"
#include "edoc/servidor_edoc.h"

// Each input runs one reader, on state built afresh in the call, so a failing input reproduces
// from its own bytes alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The selector byte must exist before data[0] is read; with size 0, size - 1 would also wrap
  // around.
  if (size == 0) return 0;
  // The explicit length keeps embedded zero bytes in the answer, and a one-byte input gives an
  // empty answer.
  const std::string resposta(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string delimitador = (data[0] & 0x80) ? ";" : "|";
  const auto descricao = [](const std::string& letra) { return "situação " + letra; };
  try {
    kapro::TRetornoManager r;
    // The top bit has already chosen the delimiter, so it is masked off here: 0x8D gives ";" and
    // 13 % 10 = 3, the CT-e reader.
    switch ((data[0] & 0x7F) % 10) {
      case 0:
        kapro::edoc::validaException(resposta, delimitador);
        break;
      case 1:
        (void)kapro::edoc::validaExceptionSemRetornarExcecao(resposta);
        break;
      case 2:
        kapro::edoc::lerRetornoManager(resposta, delimitador, 1, kapro::edoc::AbaEdoc::NFe, r,
                                       descricao);
        break;
      case 3:
        kapro::edoc::lerRetornoManager(resposta, delimitador, 1, kapro::edoc::AbaEdoc::CTe, r,
                                       descricao);
        break;
      case 4:
        // r still holds its initial values here, so only the answer's text varies.
        kapro::edoc::aplicaRegrasContingencia(r, resposta, "CONTINGENCIA");
        (void)kapro::edoc::registradaEmContingencia(resposta, "EPEC");
        break;
      case 5:
        (void)kapro::edoc::lerRetornoCancelamentoManager(resposta, delimitador);
        break;
      case 6:
        kapro::edoc::lerRetornoManager(resposta, delimitador, r);
        break;
      case 7:
        kapro::edoc::validarRejeicaoManager(resposta, delimitador);
        break;
      case 8:
        kapro::edoc::lerCamposConsulta(resposta, delimitador,
                                       {"ChaveAcesso", "Situacao", "Protocolo", "XML"}, r);
        (void)kapro::edoc::LimpaXmlNFCe(resposta);
        break;
      // Only remainder 9 lands here: the same reader as case 8 with a shorter field list.
      default:
        kapro::edoc::lerCamposConsulta(resposta, delimitador, {"Situacao", "Motivo"}, r);
    }
  } catch (const kapro::Exception&) {
  }
  // Reached after a refusal too; an exception of another type escapes the catch and libFuzzer
  // reports it as a crash.
  return 0;
}
