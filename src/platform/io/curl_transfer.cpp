/*
 * Runs one libcurl transfer from start to finish on the calling thread and turns the outcome into
 * a status, bytes and an error text. transfer wraps run so that standard exceptions become an
 * error; run checks the scheme, sets the options and performs the request. While libcurl works it
 * calls onData and onProgress, which share one Progress record with run: they note why they
 * aborted, and run reads that to choose the message.
 */
#include "platform/io/curl_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/io/address.h"
#include "platform/io/app_info.h"

namespace bloc::detail {
namespace {

struct Progress {
  std::vector<std::uint8_t>* bytes;
  std::size_t maxBytes;
  const std::function<bool()>* stop;
  bool tooLarge = false;
  bool stopped = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto& p = *static_cast<Progress*>(user);
  const std::size_t n = size * count;
  if ((*p.stop)()) {
    p.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  // The subtraction cannot wrap, because the size never passes maxBytes; adding n to the size
  // first could overflow. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11
  // ends the transfer.
  if (n > p.maxBytes - p.bytes->size()) {
    p.tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  p.bytes->insert(p.bytes->end(), data, data + n);
  return n;
}

// Called at least about once a second even while nothing arrives, so a stop is noticed.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& p = *static_cast<Progress*>(user);
  if (!(*p.stop)()) return 0;
  // The non-zero return makes libcurl abort; the flag tells this apart from other failures.
  p.stopped = true;
  return 1;
}

std::optional<std::string> schemeOf(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  // Unknown schemes are accepted at this point so that run can name them in its own message
  // instead of calling the address invalid.
  if (!parsed ||
      curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
  // libcurl allocated the text, so it is copied and then released with curl_free.
  std::string text(scheme);
  curl_free(scheme);
  return text;
}

Transfer run(const std::string& given, const FetchOptions& options, const std::function<bool()>& stop) {
  Transfer out;
  const std::string url = Address::mended(given);
  if (!initCurl()) {
    out.error = "the web library could not be started";
    return out;
  }
  const std::optional<std::string> scheme = schemeOf(url);
  if (!scheme) {
    out.error = "not a valid address: " + url;
    return out;
  }
  if (*scheme != "file" && *scheme != "http" && *scheme != "https") {
    out.error = "unsupported address scheme \"" + *scheme + "\": " + url;
    return out;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) {
    out.error = "the web library could not start a transfer";
    return out;
  }
  CURL* h = easy.get();
  Progress progress{&out.bytes, options.maxBytes, &stop};
  char details[CURL_ERROR_SIZE] = {};
  const std::string agent = std::string(AppInfo::productName()) + "/" + std::string(AppInfo::version());

  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    // After the first refusal the remaining options are skipped and rc keeps that first code.
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, option, value);
  };
  set(CURLOPT_ERRORBUFFER, details);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "file,http,https");
  // A redirect may not switch schemes, e.g. from a web page to a local file.
  set(CURLOPT_REDIR_PROTOCOLS_STR, scheme->c_str());
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_NOSIGNAL, 1L);  // signals cannot be used from worker threads
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  set(CURLOPT_USERAGENT, agent.c_str());
  set(CURLOPT_WRITEFUNCTION, &onData);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&progress));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &onProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(&progress));
  if (rc != CURLE_OK) {
    out.error = std::string("the web library refused an option: ") + curl_easy_strerror(rc);
    return out;
  }

  rc = curl_easy_perform(h);
  // Read before rc is examined, so a transfer that breaks off after the headers still reports its
  // status.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
  if (rc == CURLE_OK) return out;
  out.bytes.clear();
  // A size declared up front can exceed the limit before any byte reaches onData, so libcurl's own
  // code is tested beside the flag.
  if (progress.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    out.error = "the answer is larger than the limit of " + std::to_string(options.maxBytes) + " bytes";
  } else if (progress.stopped) {
    out.error = "cancelled";
  } else {
    out.error = details[0] ? details : curl_easy_strerror(rc);
  }
  return out;
}

}  // namespace

bool initCurl() {
  static std::once_flag once;
  static bool ready = false;
  // call_once makes concurrent callers wait for the first one, so ready is settled before it is
  // read; a failure is kept and not retried.
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

Transfer transfer(const std::string& url, const FetchOptions& options, const std::function<bool()>& stop) {
  try {
    return run(url, options, stop);
  } catch (const std::exception& e) {
    Transfer failed;
    failed.error = std::string("fetching failed: ") + e.what();
    return failed;
  }
}

}  // namespace bloc::detail
