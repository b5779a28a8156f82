#include "platform/net/smtp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/digest.h"
#include "platform/net/curl_erro.h"

namespace kapro::net {

namespace {

struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
};

struct Upload {
  const std::string* data;
  size_t pos = 0;
};

size_t Read(char* buffer, size_t size, size_t count, void* source) {
  auto* up = static_cast<Upload*>(source);
  const size_t n = std::min(size * count, up->data->size() - up->pos);
  std::memcpy(buffer, up->data->data() + up->pos, n);
  up->pos += n;
  return n;
}

bool Ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A header value: as it is when plain ASCII, else as one UTF-8 encoded word.
std::string HeaderText(const std::string& text) {
  return Ascii(text) ? text : "=?UTF-8?B?" + CodificaBase64Bytes(text) + "?=";
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Every line end (CR, LF or CR LF) as CR LF; a header value keeps no line break.
std::string CrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string OneLine(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace

std::vector<std::string> SplitAddresses(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    const std::string address = Trim(list.substr(start, end - start));
    if (!address.empty()) out.push_back(address);
    start = end + 1;
  }
  return out;
}

std::string SmtpContent(const SmtpMessage& m) {
  std::string to;
  for (const std::string& a : m.To) to += (to.empty() ? "" : ", ") + OneLine(a);
  std::string content = "From: " + OneLine(m.From) + "\r\nTo: " + to +
                        "\r\nSubject: " + HeaderText(OneLine(m.Subject)) +
                        "\r\nMIME-Version: 1.0\r\nContent-Type: " + OneLine(m.ContentType) +
                        "; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + CrLf(m.Body);
  if (content.size() < 2 || content.compare(content.size() - 2, 2, "\r\n") != 0) content += "\r\n";
  return content;
}

void SendMail(const SmtpMessage& m) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const std::string server = m.Host + ":" + std::to_string(m.Port);
  if (m.Host.empty()) throw ENetError("servidor de e-mail não informado");
  if (m.To.empty()) throw ENetError("nenhum destinatário para o e-mail");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw ENetError("não foi possível iniciar o cliente de e-mail");
  CURL* h = curl.get();
  const bool implicitTls = m.Ssl && m.Port == 465;
  const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + server;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, m.ConnectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, m.TimeoutMs);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (m.Ssl && !implicitTls)
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (m.Authenticate) {
    curl_easy_setopt(h, CURLOPT_USERNAME, m.User.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m.Password.c_str());
  }
  const std::string from = "<" + OneLine(m.From) + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  SList rcpt;
  for (const std::string& a : m.To)
    rcpt.list = curl_slist_append(rcpt.list, ("<" + OneLine(a) + ">").c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.list);
  const std::string content = SmtpContent(m);
  Upload up{&content};
  curl_easy_setopt(h, CURLOPT_READFUNCTION, Read);
  curl_easy_setopt(h, CURLOPT_READDATA, &up);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK)
    throw ENetError("falha no envio do e-mail por " + server + ": " + TextoErroCurl(rc));
}

}  // namespace kapro::net
