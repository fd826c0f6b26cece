#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, answering fixed responses by path.

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <thread>

namespace bloc::test {

// A complete HTTP/1.1 answer that closes the connection afterwards.
std::string httpAnswer(int status, std::string_view reason, std::string_view body,
                       std::string_view extraHeaders = {});

class LoopbackServer {
 public:
  // Maps a request path to the raw bytes sent back; an empty answer means never answer.
  // Unknown paths get a 404.
  explicit LoopbackServer(std::map<std::string, std::string> answers);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(std::string_view path) const;
  int port() const { return port_; }
  // Connections left unanswered so far, and how many of them the client has since closed.
  int heldConnections() const { return held_; }
  int abandonedConnections() const { return abandoned_; }

 private:
  void serve();

  std::map<std::string, std::string> answers_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> held_{0};
  std::atomic<int> abandoned_{0};
  std::thread thread_;
};

// A loopback port with nobody listening on it.
int closedPort();

}  // namespace bloc::test
