/*
 * Serves fixed HTTP answers on the loopback address, so that a client can be tested without a
 * network. A single thread polls the listener and the open connections, gathers each request up to
 * its blank line and looks its path up in the answers. An unknown path gets a 404, while a path
 * with an empty answer is kept waiting, and clients that give up on it are counted.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace bloc::test {
namespace {

struct Connection {
  // Set to -1 once closed, which marks the entry for removal at the end of the round.
  int fd;
  std::string request;
  bool held = false;  // the request was read and is deliberately left unanswered
};

int listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

std::string requestedPath(const std::string& request) {
  // "GET /a HTTP/1.1" gives "/a"; a line without two spaces gives an empty path.
  const auto start = request.find(' ');
  const auto end = request.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) return {};
  return request.substr(start + 1, end - start - 1);
}

void sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a vanished client into an error instead of a signal that would end the
    // test process. A send may take only part of the data, hence the loop.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

std::string httpAnswer(int status, std::string_view reason, std::string_view body,
                       std::string_view extraHeaders) {
  // The extra headers run straight into the blank line, so each of them must bring its own "\r\n".
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
         std::string(extraHeaders) + "\r\n" + std::string(body);
}

LoopbackServer::LoopbackServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
  listener_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // The thread is joined before the listener is closed, because it polls that descriptor until it
  // ends.
  thread_.join();
  ::close(listener_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::serve() {
  std::vector<Connection> connections;
  while (!stop_) {
    std::vector<pollfd> watched{{listener_, POLLIN, 0}};
    for (const auto& c : connections) watched.push_back({c.fd, POLLIN, 0});
    // The 20 ms timeout bounds how long a stop request can go unnoticed.
    if (::poll(watched.data(), watched.size(), 20) <= 0) continue;

    if (watched[0].revents & POLLIN) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      // Appended after the poll list was built, so watched[i] still belongs to connections[i - 1];
      // the newcomer is polled in the next round.
      if (fd >= 0) connections.push_back({fd, {}});
    }
    for (std::size_t i = 1; i < watched.size(); ++i) {
      if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Connection& c = connections[i - 1];
      char buffer[4096];
      const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (got <= 0) {
        if (c.held) ++abandoned_;
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      // Further bytes on a held connection are read and dropped.
      if (c.held) continue;
      c.request.append(buffer, static_cast<std::size_t>(got));
      if (c.request.find("\r\n\r\n") == std::string::npos) continue;
      const auto found = answers_.find(requestedPath(c.request));
      if (found != answers_.end() && found->second.empty()) {
        c.held = true;
        ++held_;
        continue;
      }
      sendAll(c.fd, found != answers_.end() ? found->second : httpAnswer(404, "Not Found", "unknown path"));
      ::close(c.fd);
      c.fd = -1;
    }
    // Removing entries inside the loop would shift the indexes it relies on.
    std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
  }
  for (const auto& c : connections) ::close(c.fd);
}

// Takes a free port and releases it at once, so a connection is refused as long as nothing else
// claims it.
int closedPort() {
  int port = 0;
  ::close(listenOnLoopback(port));
  return port;
}

}  // namespace bloc::test
