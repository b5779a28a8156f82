#pragma once
// Plain-text mail through an SMTP server (libcurl): one message, sent at once, explicit
// timeouts, TLS verified whenever it is used. The password is handed to the server only:
// nothing here logs it or puts it in an error text.
#include <string>
#include <vector>

#include "platform/net/http.h"

namespace kapro::net {

struct SmtpMessage {
  std::string Host;
  long Port = 25;
  // With `Authenticate` the account logs in with its password.
  bool Authenticate = false;
  std::string User;
  std::string Password;
  // SSL: port 465 speaks TLS from the start, any other port must switch to it (STARTTLS).
  bool Ssl = false;
  std::string From;
  std::vector<std::string> To;
  std::string Subject;
  // Lines may end in CR, LF or CR LF; they are sent ended by CR LF.
  std::string Body;
  std::string ContentType = "text/plain";
  long ConnectTimeoutMs = 10000;
  long TimeoutMs = 60000;
};

// The whole message as it goes after DATA: headers (the subject encoded for UTF-8), a blank
// line and the body.
std::string SmtpContent(const SmtpMessage& message);

// Sends the message; ENetError names the server and the cause when it is refused or cannot be
// reached.
void SendMail(const SmtpMessage& message);

// The addresses of a text that lists them each followed by ";" (blanks trimmed, empty ones
// dropped).
std::vector<std::string> SplitAddresses(const std::string& list);

}  // namespace kapro::net
