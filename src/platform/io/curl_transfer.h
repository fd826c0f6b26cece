#pragma once
// One libcurl transfer under the game's rules (schemes, redirects, size cap, time-outs), shared
// by the web fetch and the blocking GET. No curl types leak out of here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/web_fetch.h"

namespace bloc::detail {

struct Transfer {
  long status = 0;
  std::vector<std::uint8_t> bytes;
  std::string error;  // transport failures only; the HTTP status is left to the caller
};

// Initialises libcurl once per process, from any thread; false if that failed.
bool initCurl();

// `stop` is polled while the transfer runs; when it says true the transfer ends as "cancelled".
// Never throws.
Transfer transfer(const std::string& url, const FetchOptions& options, const std::function<bool()>& stop);

}  // namespace bloc::detail
