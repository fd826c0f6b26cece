#pragma once
// Fetching a file:// or http(s):// address on a worker thread, for routines to wait on.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bloc {

struct FetchOptions {
  std::size_t maxBytes = 64u << 20;  // a larger answer fails rather than filling memory
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};
};

// Shared between the caller and the worker thread. Dropping every caller's handle abandons
// the request: the worker notices soon and stops, and nobody waits for it.
class WebRequest {
 public:
  bool isDone() const;
  // The rest is valid once done; before that each reads as empty.
  // Empty when the fetch succeeded; an HTTP status of 400 or more is an error too ("HTTP 404").
  const std::string& error() const;
  long status() const;  // the HTTP status; 0 for file:// or when nothing was answered
  const std::vector<std::uint8_t>& bytes() const;
  std::string text() const;

  void wait() const;
  // Asks the worker to stop soon; the request then finishes with an error.
  void cancel();

 private:
  friend class WebFetch;
  WebRequest() = default;
  void finish(long status, std::vector<std::uint8_t> bytes, std::string error);
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  long status_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::string error_;
};

class WebFetch {
 public:
  // Only file://, http:// and https:// addresses; redirects stay on the original scheme.
  // A file:// address may hold a plain path: characters that no address may contain (a space,
  // a '%' that starts no escape, letters beyond ASCII) are escaped before the fetch.
  static std::shared_ptr<WebRequest> start(std::string url, FetchOptions options = {});

  // The file:// address of a local file, every reserved character escaped ('#', '?', '%', ...).
  static std::string fileAddress(const std::filesystem::path& file);
};

}  // namespace bloc
