#pragma once
// The DANFE of a received NF-e as the e-document server prints it: the server answers the
// address of a PDF, which is downloaded to the temporary folder as the key plus ".pdf" and
// opened.
#include <string>

#include "platform/db/connection.h"

namespace kapro::entrada::caixa {

void AbreDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave);

}  // namespace kapro::entrada::caixa
