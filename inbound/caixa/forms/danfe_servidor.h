#pragma once
// The DANFE of a received NF-e as the e-document server prints it: the server answers the
// address of a PDF, which is downloaded into the user's private temporary folder as the key
// plus ".pdf" and opened.
#include <string>

#include "platform/db/connection.h"

namespace kapro::entrada::caixa {

// Downloads the DANFE and returns the file written. Only a PDF served over http(s) by the
// configured server's own host is taken; anything else raises kapro::Exception.
std::string BaixaDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave);
void AbreDanfeDoServidor(db::Connection& conn, double empresa, const std::string& chave);

}  // namespace kapro::entrada::caixa
