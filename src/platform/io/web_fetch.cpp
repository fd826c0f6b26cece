#include "platform/io/web_fetch.h"

#include <exception>
#include <thread>
#include <utility>

#include "platform/io/address.h"
#include "platform/io/curl_transfer.h"

namespace bloc {
namespace {

const std::string kNoText;
const std::vector<std::uint8_t> kNoBytes;

// Counts the running workers. At process exit it stops them and waits, so no worker is still
// inside libcurl while the libraries below it shut down.
class Workers {
 public:
  ~Workers() {
    closing_ = true;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return running_ == 0; });
  }
  void enter() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  void leave() {
    // Notified under the lock, so the waiting destructor cannot finish before this returns.
    std::lock_guard lock(mutex_);
    --running_;
    idle_.notify_all();
  }
  bool closing() const { return closing_; }

 private:
  std::atomic<bool> closing_{false};
  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
};

// Made after libcurl's start-up, so it is torn down before libcurl's own exit handlers run.
Workers& workers() {
  static Workers w;
  return w;
}

}  // namespace

bool WebRequest::isDone() const { return done_.load(std::memory_order_acquire); }

const std::string& WebRequest::error() const { return isDone() ? error_ : kNoText; }

long WebRequest::status() const { return isDone() ? status_ : 0; }

const std::vector<std::uint8_t>& WebRequest::bytes() const { return isDone() ? bytes_ : kNoBytes; }

std::string WebRequest::text() const {
  const auto& b = bytes();
  return std::string(b.begin(), b.end());
}

void WebRequest::wait() const {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return isDone(); });
}

void WebRequest::cancel() { cancelled_.store(true, std::memory_order_relaxed); }

void WebRequest::finish(long status, std::vector<std::uint8_t> bytes, std::string error) {
  std::lock_guard lock(mutex_);
  status_ = status;
  bytes_ = std::move(bytes);
  error_ = std::move(error);
  done_.store(true, std::memory_order_release);
  finished_.notify_all();
}

std::shared_ptr<WebRequest> WebFetch::start(std::string url, FetchOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  detail::initCurl();
  Workers& pool = workers();
  pool.enter();
  try {
    std::thread([request, url = std::move(url), options, &pool]() mutable {
      // The worker's own handle is the last one left when every caller has let go.
      auto stop = [&] { return request->cancelled() || pool.closing() || request.use_count() == 1; };
      detail::Transfer result = detail::transfer(url, options, stop);
      if (result.error.empty() && result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
      }
      request->finish(result.status, std::move(result.bytes), std::move(result.error));
      request.reset();
      pool.leave();
    }).detach();
  } catch (const std::exception& e) {
    pool.leave();
    request->finish(0, {}, std::string("cannot start a fetch thread: ") + e.what());
  }
  return request;
}

std::string WebFetch::fileAddress(const std::filesystem::path& file) { return Address::ofFile(file); }

}  // namespace bloc
