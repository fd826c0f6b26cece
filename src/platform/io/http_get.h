#pragma once
// A blocking GET with one time-out, for quick checks such as "is the network there?".

#include <chrono>
#include <string>
#include <string_view>

namespace bloc {

struct HttpResponse {
  long status = 0;  // 0 when nothing was answered
  std::string body;
  std::string error;  // why nothing usable came back; an answered 404 is a status, not an error
};

// The time-out bounds the connection and the whole transfer alike.
HttpResponse httpGet(std::string_view url, std::chrono::milliseconds timeout);

}  // namespace bloc
