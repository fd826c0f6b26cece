/*
 * Stores pictures as PNG files in album folders and holds the one gallery the process uses. A save
 * makes the album folder, encodes the picture, picks a free name and writes the file atomically;
 * the first step that fails is logged and ends the save as Denied. A gallery built without a
 * folder works one out from the environment and the desktop's user-dirs.dirs text. The recording
 * form keeps what it is given in memory and touches no disk.
 */
#include "platform/device/photo_gallery.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/io/atomic_file.h"

namespace bloc {
namespace {

std::unique_ptr<PhotoGallery>& installed() {
  // Built on the first call, not at program start. Installing another gallery also passes through
  // here, so the desktop one exists for a moment even then.
  static std::unique_ptr<PhotoGallery> gallery = std::make_unique<DesktopPhotoGallery>();
  return gallery;
}

std::filesystem::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Unset and set-but-empty both give an empty path, so callers need a single empty() test before
  // falling back.
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Names go by the second, so a second picture saved within it gets "_2" (then "_3"...) before
// its extension instead of replacing the first.
std::filesystem::path freeName(const std::filesystem::path& wanted) {
  std::filesystem::path file = wanted;
  for (int n = 2; std::filesystem::exists(file); ++n) {
    // Each try starts from `wanted`, not from the last try: with "a.png" and "a_2.png" taken the
    // result is "a_3.png", not "a_2_3.png".
    file = wanted.parent_path() /
           (wanted.stem().string() + "_" + std::to_string(n) + wanted.extension().string());
  }
  return file;
}

}  // namespace

PhotoGallery& PhotoGallery::current() { return *installed(); }

void PhotoGallery::use(std::unique_ptr<PhotoGallery> gallery) {
  // Null brings back a fresh desktop gallery, so current() has something to return. The replaced
  // gallery is destroyed here, and references taken from current() earlier die with it.
  installed() = gallery ? std::move(gallery) : std::make_unique<DesktopPhotoGallery>();
}

DesktopPhotoGallery::DesktopPhotoGallery(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}

Permission DesktopPhotoGallery::save(const Picture& picture, std::string_view album,
                                     std::string_view fileName) {
  const std::filesystem::path folder = pictures_ / std::string(album);
  std::error_code error;
  // A folder that already exists is no error, so later saves into the same album pass through here
  // too.
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::error("Cannot make the album " + folder.string() + ": " + error.message());
    return Permission::Denied;
  }
  const Result<std::vector<std::uint8_t>> png = picture.encodePng();
  if (!png) {
    Log::error("Cannot encode the picture for the gallery: " + png.error());
    return Permission::Denied;
  }
  const std::filesystem::path file = freeName(folder / std::string(fileName));
  if (const Status written = writeFileAtomically(file, *png); !written) {
    Log::error("Cannot save " + file.string() + ": " + written.error());
    return Permission::Denied;
  }
  Log::info("Saved " + file.string());
  return Permission::Granted;
}

std::filesystem::path DesktopPhotoGallery::picturesFolder() {
  std::filesystem::path home = fromEnvironment("HOME");
  if (home.empty()) home = std::filesystem::temp_directory_path();
  std::filesystem::path config = fromEnvironment("XDG_CONFIG_HOME");
  if (config.empty()) config = home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  std::ostringstream text;
  // A missing or unreadable file leaves `text` empty; the parser then finds no line and the result
  // is "Pictures" under home.
  text << in.rdbuf();
  return picturesFolderIn(text.str(), home).value_or(home / "Pictures");
}

std::optional<std::filesystem::path> DesktopPhotoGallery::picturesFolderIn(
    std::string_view userDirs, const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::istringstream lines{std::string(userDirs)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    // Cuts the key and the closing quote: `XDG_PICTURES_DIR="$HOME/Pics"` has 29 characters and
    // the key 18, so 10 remain, "$HOME/Pics". With home "/home/u" that becomes "/home/u/Pics".
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    // The format allows only an absolute path or one starting with $HOME.
    if (value.starts_with("$HOME")) value = home.string() + value.substr(5);
    // A relative or empty value does not end the search; a later line may still hold a usable one,
    // and the first usable one wins.
    if (!value.starts_with('/')) continue;
    return std::filesystem::path(value);
  }
  return std::nullopt;
}

Permission RecordingPhotoGallery::save(const Picture& picture, std::string_view album,
                                       std::string_view fileName) {
  if (fail) return Permission::Denied;
  saved.push_back({std::string(album), std::string(fileName), picture});
  return Permission::Granted;
}

}  // namespace bloc
