#pragma once
// The enveloped XML signature of an NF-e or CT-e: the signature value and the digest of the
// signed element (its Id attribute named by the reference) checked against the X.509
// certificate the document carries. The certificate itself is not validated: no chain, no
// revocation, no expiry; a valid result only says the document was not changed after it was
// signed with that certificate's key. The XML is read without network access and without
// loading external entities or DTDs.
#include <string>

namespace kapro::entrada::caixa {

// True when the first ds:Signature of the document verifies; otherwise false with the reason.
bool VerificaAssinatura(const std::string& xml, std::string& motivo);

}  // namespace kapro::entrada::caixa
