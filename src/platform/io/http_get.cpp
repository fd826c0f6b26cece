/*
 * Adapts the shared libcurl transfer to a simple blocking call, with a stop function that never
 * cancels and the bytes copied into a string.
 */
#include "platform/io/http_get.h"

#include "platform/io/curl_transfer.h"

namespace bloc {

HttpResponse httpGet(std::string_view url, std::chrono::milliseconds timeout) {
  FetchOptions options;
  options.connectTimeout = timeout;
  options.totalTimeout = timeout;
  detail::Transfer result = detail::transfer(std::string(url), options, [] { return false; });
  return HttpResponse{result.status, std::string(result.bytes.begin(), result.bytes.end()),
                      std::move(result.error)};
}

}  // namespace bloc
