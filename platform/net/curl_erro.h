#pragma once
// The transport errors of the connections as a Brazilian user reads them.
#include <curl/curl.h>

#include <string>

namespace kapro::net {

// The Portuguese text of a transfer's failure; curl's own text for a code without one.
std::string TextoErroCurl(CURLcode codigo);

}  // namespace kapro::net
