/*
 * Tests the cap on how large an HTTP answer Send accepts, and the environment setting that gives
 * the default cap. FakeStream listens on a loopback port and serves one connection from its own
 * thread, while the test body is the client that reads through Send. The cases differ in how the
 * end of the body is marked: by a length, by the end of the connection or by chunks. An answer
 * over the cap must surface as ENetError, and the peak memory of the process must show that the
 * large body was not held.
 */
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace kapro::net {
namespace {

// A local fake that answers one request with `head` and then `size` bytes of body, written
// block by block as they are read, so the fake itself never holds the body.
class FakeStream {
 public:
  FakeStream(std::string head, size_t size) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free one and getsockname writes it
    // back. Listening starts before the thread does, so a client may connect as soon as the
    // constructor returns.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("fake: no port");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, head = std::move(head), size] {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      const std::string block(1 << 16, 'x');
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of SIGPIPE.
      // A client that drops the answer early therefore ends the loop below through `open`.
      bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
      for (size_t sent = 0; open && sent < size; sent += block.size())
        open = ::send(client, block.data(), std::min(block.size(), size - sent), MSG_NOSIGNAL) > 0;
      ::close(client);
    });
  }
  // The shutdown wakes an accept that is still waiting, so join returns even if no client came.
  // The descriptor is closed after join because the thread uses it.
  ~FakeStream() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/nota?chave=1"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

[[maybe_unused]] long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(Http, AnswerPastTheLimitIsATransportFailureAndIsNotKept) {
  constexpr size_t kGb = size_t{1} << 30;
  struct Case {
    const char* name;
    std::string head;
    // A limit of 0 leaves the default in force, hence 32 MB in the first messages. A body of 0
    // means the head already carries the whole answer.
    size_t body, limit;
    const char* message;  // empty: the answer is read whole
  };
  const Case cases[] = {
      // 1 GB, its length announced: refused before its body is read.
      {"announced", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", kGb, 0,
       "resposta grande demais (mais de 32 MB)"},
      // 1 GB, its end the end of the connection: read up to the limit, then dropped.
      {"streamed", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", kGb, 0,
       "resposta grande demais (mais de 32 MB)"},
      {"chunked past a request's own limit",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n", 0, 4,
       "resposta grande demais (mais de 4 bytes)"},
      {"exactly the limit", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd", 0, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream fake(c.head, c.body);
    HttpRequest request;
    request.Url = fake.Url();
    request.MaxAnswerBytes = c.limit;
    request.TimeoutMs = 120000;
    if (*c.message == '\0') {
      EXPECT_EQ(Send(request).Body, "abcd");
      continue;
    }
    try {
      Send(request);
      ADD_FAILURE() << "accepted";
    } catch (const ENetError& e) {
      // The expected address stops before the '?', so the query string stays out of the error
      // text.
      EXPECT_EQ(std::string(e.what()), "falha na comunicação com " +
                                           fake.Url().substr(0, fake.Url().find('?')) + ": " +
                                           c.message);
    }
  }
#ifndef __SANITIZE_ADDRESS__
  // The address sanitizer keeps freed memory in quarantine: its builds cannot measure this.
  EXPECT_LT(PeakRssKb(), 100 * 1024);
#endif
}

// A value that is not a positive whole number falls back to 32 MB, trailing letters included; "64"
// gives 64 << 20 = 67108864 bytes.
TEST(Http, AnswerLimitSetting) {
  const struct {
    const char* value;
    size_t bytes;
  } cases[] = {{nullptr, 32u << 20},
               {"64", 64u << 20},
               {"0", 32u << 20},
               {"-5", 32u << 20},
               {"12x", 32u << 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    if (c.value)
      ::setenv("KAPRO_HTTP_MAX_ANSWER_MB", c.value, 1);
    else
      ::unsetenv("KAPRO_HTTP_MAX_ANSWER_MB");
    EXPECT_EQ(MaxAnswerBytes(), c.bytes);
  }
  ::unsetenv("KAPRO_HTTP_MAX_ANSWER_MB");
}

}  // namespace
}  // namespace kapro::net
