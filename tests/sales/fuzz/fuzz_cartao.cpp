// libFuzzer target of the card-payment link's answers: the members the checkout reads (the
// link, the order and payment status and their texts), searched depth first as it does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sales/cartao/checkout_cartao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  for (const char* nome : {"shortUrl", "settings", "checkoutUrl", "order_number", "payment_status",
                           "status", "message", "id", "tid"})
    (void)kapro::cartao::RetornaStatusPagamento(kapro::cartao::getCamposJsonString(resposta, nome));
  return 0;
}
