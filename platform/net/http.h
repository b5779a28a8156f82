#pragma once
// The HTTP client every outside service goes through: one synchronous request at a time,
// explicit connect and total timeouts, TLS verified whenever the address is https. Nothing
// here logs a request or an answer: headers carry tokens.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"

namespace kapro::net {

struct HttpRequest {
  std::string Method = "GET";  // GET, POST, PUT, DELETE
  std::string Url;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  long ConnectTimeoutMs = 10000;
  long TimeoutMs = 30000;
  // Client certificate and private key files for mutual TLS; empty: none.
  std::string CertificateFile;
  std::string KeyFile;
  // The largest answer body read, in bytes; 0: MaxAnswerBytes(). A longer answer raises
  // ENetError ("resposta grande demais") and is not kept.
  size_t MaxAnswerBytes = 0;
};

struct HttpResponse {
  long Status = 0;
  std::string Body;
  std::string ContentType;
  bool Ok() const { return Status >= 200 && Status < 300; }
};

// The service could not be reached or did not answer in time; the text names the address
// (without its query) and the cause.
class ENetError : public Exception {
 public:
  using Exception::Exception;
};

// The service answered with an error status; `Body` keeps its answer for the message.
class EHttpStatus : public ENetError {
 public:
  EHttpStatus(long status, std::string body, const std::string& message)
      : ENetError(message), Status(status), Body(std::move(body)) {}
  long Status;
  std::string Body;
};

// The installation's limit of an answer body (and of a body decompressed from one): the
// KAPRO_HTTP_MAX_ANSWER_MB setting, 32 MB when it is not set or not a positive number.
size_t MaxAnswerBytes();

// Sends the request and returns whatever status the service answers.
HttpResponse Send(const HttpRequest& request);
// Sends the request; an answer outside 2xx raises EHttpStatus.
HttpResponse SendOk(const HttpRequest& request);

// A value for an application/x-www-form-urlencoded body.
std::string FormEncode(const std::string& value);

// "http://" is put in front of an address that names no scheme.
std::string WithScheme(const std::string& address);

}  // namespace kapro::net
