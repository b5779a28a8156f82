/*
 * Runs a small SMTP dialogue on a background thread, so a test can point a real client at Port()
 * and then read what arrived. The constructor leaves the socket listening before it starts the
 * thread, which serves one client after another until the destructor stops it. Each session takes
 * CR LF lines from buffer_, answers by command prefix and adds a message to the shared list at the
 * end of its text. Only that list is shared with the test's thread under the mutex.
 */
#pragma once
// A local SMTP server for tests: it accepts every message on 127.0.0.1 (any login), and keeps
// the envelope, the login and the message text as received. One connection at a time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kapro::teste {

class FakeSmtp {
 public:
  struct Mensagem {
    std::string Login;  // what AUTH carried (base64), empty without login
    std::string From;
    std::vector<std::string> To;
    std::string Data;  // the text after DATA, up to the final "."
  };

  FakeSmtp() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    // Zeroed, so sin_port is 0 and the system picks a free port; getsockname below reads back
    // which one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    ::listen(socket_, 4);
    // Started in the body because mutex_, mensagens_ and buffer_ are declared after thread_ and
    // must exist before Serve runs.
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSmtp() {
    // Set first, so a loop between two clients stops at its test. The join below waits for a
    // session under way, which ends when its client quits or disconnects.
    parar_ = true;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    thread_.join();
  }
  int Port() const { return port_; }
  std::vector<Mensagem> Mensagens() {
    std::lock_guard<std::mutex> l(mutex_);
    return mensagens_;
  }

 private:
  void Serve() {
    while (!parar_) {
      const int c = ::accept(socket_, nullptr, nullptr);
      if (c < 0) return;
      Sessao(c);
      ::close(c);
    }
  }
  // With MSG_NOSIGNAL a client that has left causes an error here, not a SIGPIPE that would end
  // the test process.
  static void Envia(int c, const std::string& s) { ::send(c, s.data(), s.size(), MSG_NOSIGNAL); }
  // The next line without its CR LF; false when the client left.
  bool Linha(int c, std::string& linha) {
    for (;;) {
      // One recv may bring part of a line or several: from "EHLO a\r\nMAI" this returns "EHLO a"
      // and keeps "MAI" for the next call.
      const size_t fim = buffer_.find("\r\n");
      if (fim != std::string::npos) {
        linha = buffer_.substr(0, fim);
        buffer_.erase(0, fim + 2);
        return true;
      }
      char b[4096];
      const ssize_t n = ::recv(c, b, sizeof b, 0);
      if (n <= 0) return false;
      buffer_.append(b, static_cast<size_t>(n));
    }
  }
  static bool Comeca(const std::string& s, const char* prefixo) { return s.rfind(prefixo, 0) == 0; }
  // "MAIL FROM:<a@b> SIZE=9" has its brackets at 10 and 14 and gives "a@b"; without both brackets
  // the whole line comes back.
  static std::string Endereco(const std::string& s) {
    const size_t a = s.find('<'), b = s.find('>');
    return a == std::string::npos || b == std::string::npos ? s : s.substr(a + 1, b - a - 1);
  }
  void Sessao(int c) {
    buffer_.clear();
    Mensagem m;
    Envia(c, "220 localhost ESMTP teste\r\n");
    std::string linha;
    while (Linha(c, linha)) {
      if (Comeca(linha, "EHLO")) {
        Envia(c, "250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
      } else if (Comeca(linha, "HELO")) {
        Envia(c, "250 localhost\r\n");
      } else if (Comeca(linha, "AUTH PLAIN")) {
        // "AUTH PLAIN " is 11 characters; a client that sends no credentials on that line gets a
        // 334 and sends them on the next.
        std::string dado = linha.size() > 11 ? linha.substr(11) : "";
        if (dado.empty()) {
          Envia(c, "334 \r\n");
          if (!Linha(c, dado)) return;
        }
        m.Login = dado;
        Envia(c, "235 2.7.0 Authentication successful\r\n");
      } else if (Comeca(linha, "AUTH LOGIN")) {
        std::string usuario, senha;
        Envia(c, "334 VXNlcm5hbWU6\r\n");
        if (!Linha(c, usuario)) return;
        Envia(c, "334 UGFzc3dvcmQ6\r\n");
        if (!Linha(c, senha)) return;
        m.Login = usuario + ":" + senha;
        Envia(c, "235 2.7.0 Authentication successful\r\n");
      } else if (Comeca(linha, "MAIL FROM:")) {
        m.From = Endereco(linha);
        Envia(c, "250 OK\r\n");
      } else if (Comeca(linha, "RCPT TO:")) {
        m.To.push_back(Endereco(linha));
        Envia(c, "250 OK\r\n");
      } else if (linha == "DATA") {
        Envia(c, "354 End data with <CR><LF>.<CR><LF>\r\n");
        std::string dados;
        while (Linha(c, linha) && linha != ".") dados += linha + "\r\n";
        m.Data = dados;
        {
          // Stored before the 250 goes out, so a client told of success finds its message in
          // Mensagens().
          std::lock_guard<std::mutex> l(mutex_);
          mensagens_.push_back(m);
        }
        Envia(c, "250 OK queued\r\n");
      } else if (linha == "QUIT") {
        Envia(c, "221 Bye\r\n");
        return;
      } else {
        Envia(c, "250 OK\r\n");
      }
    }
  }

  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> parar_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Mensagem> mensagens_;
  // Touched by the serving thread alone, hence no lock; Sessao empties it so that no bytes pass
  // from one client to the next.
  std::string buffer_;
};

}  // namespace kapro::teste
