/*
 * Judges whether the network is reachable from the status of one blocking GET, with isOnline
 * supplying the configured address and probe making the decision.
 */
#include "platform/io/connectivity.h"

#include <string>

#include "platform/core/log.h"
#include "platform/io/http_get.h"
#include "platform/io/settings.h"

namespace bloc {

bool Connectivity::isOnline() {
  const std::string url = Settings::text("addresses.connectivityProbe");
  if (url.empty()) {
    Log::error("Connectivity: no probe address is set; reading as offline");
    return false;
  }
  return probe(url);
}

bool Connectivity::probe(std::string_view url, std::chrono::milliseconds timeout) {
  if (url.empty()) return false;
  const HttpResponse response = httpGet(url, timeout);
  const bool online = response.status >= 200 && response.status <= 298;
  if (!online) {
    // A transport error takes precedence in the log; an answered 404 has no error text, so it
    // reads "offline (HTTP 404)".
    Log::info("Connectivity: offline (" +
              (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error) + ")");
  }
  return online;
}

}  // namespace bloc
