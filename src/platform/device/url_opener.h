#pragma once
// Opening an address with the system (a browser, a store app). The desktop form asks SDL, which
// hands the address to the system's opener without a shell; tests install a recording double.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual Status open(std::string_view url) = 0;

  // The opener of this process: the system's unless a test installed another.
  static UrlOpener& current();
  static void use(std::unique_ptr<UrlOpener> opener);
};

// Logs each address it opens. A desktop has no store app, so a store deep link
// ("market://details?id=X") opens the store's web page for X instead (the setting
// "addresses.storeAppPrefix" followed by X).
class SystemUrlOpener final : public UrlOpener {
 public:
  Status open(std::string_view url) override;
  // The address the desktop opens for `url`.
  static std::string desktopAddress(std::string_view url);
};

// Remembers every address and opens nothing; can be told to fail.
class RecordingUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool fail = false;
  Status open(std::string_view url) override;
};

}  // namespace bloc
