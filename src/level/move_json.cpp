#include "level/move_json.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/io/app_info.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/io/web_fetch.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

std::optional<float> versionNumber(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<std::uint8_t>> readSource(const std::string& source) {
  if (source.find("://") != std::string::npos) {
    // Inside an app package the shipped folder is reachable only as an address.
    auto request = WebFetch::start(source);
    request->wait();
    if (!request->error().empty()) return std::nullopt;
    return request->bytes();
  }
  std::error_code missing;
  if (!fs::is_regular_file(source, missing)) return std::nullopt;
  std::ifstream in(source, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// An address needs its relative part escaped: "Json Files" has a space.
std::string escapedPath(std::string_view path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

void makeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Log::error("Cannot create " + folder.string() + ": " + error.message());
}

}  // namespace

void MoveJSON::start() { install(AppInfo::version()); }

void MoveJSON::moveJSONData(const std::string& database) {
  const fs::path destination = DataFolders::persistent() / database;
  std::error_code error;
  if (fs::exists(destination, error)) return;
  const std::string& shipped = DataFolders::shipped();
  const bool address = shipped.find("://") != std::string::npos;
  const std::string source = shipped + "/" + (address ? escapedPath(database) : database);
  auto bytes = readSource(source);
  if (!bytes) return;
  // Written whole or not at all: a truncated level would otherwise be kept forever, since an
  // existing file is never replaced.
  if (Status written = writeFileAtomically(destination, *bytes); !written) {
    Log::error("Level file not installed: " + written.error());
  }
}

void MoveJSON::install(std::string_view versionText) {
  const std::optional<float> version = versionNumber(versionText);
  if (!version) {
    // Adding missing files is always safe; only the version gate needs a number.
    Log::error("The app version \"" + std::string(versionText) +
               "\" is not a decimal number; missing level files are installed on every start");
  } else if (*version <= Prefs::getFloat("appVersion", 0.0f)) {
    return;
  }

  const fs::path levels = DataFolders::persistent() / "Json Files";
  makeFolder(levels);
  for (std::size_t c = 0; c < GlobalValues::totalModels.size(); ++c) {
    makeFolder(levels / std::to_string(c));
    for (int32_t m = 0; m < GlobalValues::totalModels[c]; ++m) {
      moveJSONData("Json Files/" + std::to_string(c) + "/" + std::to_string(m) + ".json");
    }
  }
  if (version) (void)Prefs::setFloat("appVersion", *version);
}

}  // namespace bloc
