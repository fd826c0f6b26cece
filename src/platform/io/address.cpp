#include "platform/io/address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <system_error>

namespace bloc {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// The whole address of a file:// URL whose path is `path` as it stands, unescaped; empty if
// curl refuses it.
std::string fileUrl(const std::string& path, const std::string& rest = {}) {
  Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) != CURLUE_OK) {
    return {};
  }
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return {};
  const std::unique_ptr<char, TextDeleter> owned(text);
  return std::string(text) + rest;
}

bool startsWithFileScheme(const std::string& address) {
  constexpr std::string_view kFile = "file://";
  return address.size() >= kFile.size() &&
         std::equal(kFile.begin(), kFile.end(), address.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::string Address::ofFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  return fileUrl(absolute.string());
}

std::string Address::mended(const std::string& address) {
  constexpr std::size_t kScheme = std::string_view("file://").size();
  // Only a local path ("file:///..."); one with a host is left to the fetch to refuse.
  if (!startsWithFileScheme(address) || address.size() <= kScheme || address[kScheme] != '/') return address;
  const std::size_t end = address.find_first_of("?#", kScheme);
  const std::string written =
      address.substr(kScheme, end == std::string::npos ? std::string::npos : end - kScheme);
  // Escapes that are there already are read, so they come out the same; a '%' that starts
  // none stays a '%' and is escaped with the rest.
  int length = 0;
  char* decoded = curl_easy_unescape(nullptr, written.c_str(), static_cast<int>(written.size()), &length);
  if (decoded == nullptr) return address;
  const std::unique_ptr<char, TextDeleter> owned(decoded);
  const std::string rest = end == std::string::npos ? std::string() : address.substr(end);
  std::string url = fileUrl(std::string(decoded, static_cast<std::size_t>(length)), rest);
  return url.empty() ? address : url;
}

}  // namespace bloc
