/*
 * Performs one blocking HTTP exchange per call on a fresh libcurl handle, so no connection or
 * cookie carries over between requests. Send sets the options, lets Append collect the body up to
 * a limit, and turns transport failures into ENetError; SendOk adds the check of the status. The
 * only state shared between calls is libcurl's global initialisation, which GlobalInit does before
 * a handle is made.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/net/curl_erro.h"

namespace kapro::net {

namespace {

// call_once makes concurrent first requests wait until the one initialisation is finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Answer {
  std::string* body;
  size_t limit;
  bool tooLarge = false;
};

// Returning less than was given stops the transfer: an answer past its limit is never kept.
size_t Append(char* data, size_t size, size_t count, void* target) {
  auto* answer = static_cast<Answer*>(target);
  const size_t n = size * count;
  // A body of exactly the limit is accepted: with a limit of 10 and 8 bytes held, 2 more are kept
  // and 3 more stop the transfer.
  if (answer->body->size() + n > answer->limit) {
    answer->tooLarge = true;
    return 0;
  }
  answer->body->append(data, n);
  return n;
}

// The address without its query, for messages: a query may carry ids or keys.
std::string WithoutQuery(const std::string& url) {
  return url.substr(0, url.find('?'));
}

// Whole megabytes are shown as such: 33554432 gives "32 MB", while 1500 gives "1500 bytes".
std::string AnswerTooLarge(const std::string& url, size_t limit) {
  const std::string size = limit % (1 << 20) == 0 ? std::to_string(limit >> 20) + " MB"
                                                  : std::to_string(limit) + " bytes";
  return "falha na comunicação com " + WithoutQuery(url) + ": resposta grande demais (mais de " +
         size + ")";
}

// libcurl does not copy a header list, so it has to live until the transfer ends; the destructor
// then frees it, also when Send throws.
struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
};

}  // namespace

size_t MaxAnswerBytes() {
  constexpr size_t kDefaultMb = 32;
  size_t mb = kDefaultMb;
  if (const char* setting = std::getenv("KAPRO_HTTP_MAX_ANSWER_MB")) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(setting, &end, 10);
    // The whole text must be a number: "64" gives 67108864 bytes, while "64MB", "0" and an empty
    // text leave the default. The upper bound keeps the shift below 2^40.
    if (end != setting && *end == '\0' && value > 0 && value < (1ULL << 20)) mb = value;
  }
  return mb << 20;
}

std::string FormEncode(const std::string& value) {
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  // The escaped text belongs to libcurl and is released with curl_free once copied. A space
  // becomes %20, not a plus sign.
  char* escaped = curl_easy_escape(curl.get(), value.c_str(), static_cast<int>(value.size()));
  if (!escaped) throw ENetError("não foi possível codificar um campo do formulário");
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

std::string WithScheme(const std::string& address) {
  return address.find("://") == std::string::npos ? "http://" + address : address;
}

HttpResponse Send(const HttpRequest& request) {
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw ENetError("não foi possível iniciar o cliente HTTP");
  CURL* h = curl.get();
  HttpResponse response;
  SList headers;
  for (const auto& [name, value] : request.Headers)
    headers.list = curl_slist_append(headers.list, (name + ": " + value).c_str());
  // libcurl adds "Expect: 100-continue" to large bodies; the services do not all speak it.
  headers.list = curl_slist_append(headers.list, "Expect:");
  curl_easy_setopt(h, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.ConnectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.TimeoutMs);
  // Keeps libcurl from using signals for timeouts, which would be unsafe in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back as its 3xx status, and SendOk raises it as an error; the request's
  // headers are not sent on to another address.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  if (!request.CertificateFile.empty())
    curl_easy_setopt(h, CURLOPT_SSLCERT, request.CertificateFile.c_str());
  if (!request.KeyFile.empty()) curl_easy_setopt(h, CURLOPT_SSLKEY, request.KeyFile.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Append);
  // libcurl keeps only a pointer to this object, so it must stay in scope until curl_easy_perform
  // returns.
  Answer answer{&response.Body, request.MaxAnswerBytes ? request.MaxAnswerBytes : MaxAnswerBytes()};
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  // An answer that announces its length past the limit is refused before its body is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(answer.limit));
  if (request.Method == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    // POSTFIELDS alone would make the request a POST; the custom name puts PUT or DELETE in its
    // place. The body is not copied by libcurl, and its explicit size lets it hold zero bytes.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  }
  const CURLcode rc = curl_easy_perform(h);
  // Tested before the general failure, because a stop by Append reaches here as a mere write
  // error. The swap also releases the memory already taken by the partial body.
  if (answer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    std::string().swap(response.Body);
    throw ENetError(AnswerTooLarge(request.Url, answer.limit));
  }
  if (rc != CURLE_OK)
    throw ENetError("falha na comunicação com " + WithoutQuery(request.Url) + ": " +
                    TextoErroCurl(rc));
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.Status);
  char* type = nullptr;
  // The pointer belongs to the handle and is null when the answer has no Content-Type, so the text
  // is copied while the handle lives.
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    response.ContentType = type;
  return response;
}

// The exception carries the answer's body apart from its message, so a caller can read the
// service's explanation.
HttpResponse SendOk(const HttpRequest& request) {
  HttpResponse response = Send(request);
  if (!response.Ok())
    throw EHttpStatus(response.Status, response.Body,
                      "o serviço " + WithoutQuery(request.Url) + " respondeu com o código " +
                          std::to_string(response.Status));
  return response;
}

}  // namespace kapro::net
