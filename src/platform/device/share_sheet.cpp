/*
 * Shares files and a message by copying them into a folder, putting the text on the clipboard and
 * opening the folder with the process's UrlOpener. One free stem is chosen per share, and the
 * copies and the text file are named from it. Failing to make the folder, read a file or write one
 * ends the share at once, while a clipboard failure is only logged. The recording form reads the
 * files into memory instead.
 */
#include "platform/device/share_sheet.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.h"
#include "platform/device/photo_gallery.h"
#include "platform/device/url_opener.h"
#include "platform/io/address.h"
#include "platform/io/app_info.h"
#include "platform/io/atomic_file.h"

namespace bloc {
namespace {

std::unique_ptr<ShareSheet>& installed() {
  static std::unique_ptr<ShareSheet> sheet = std::make_unique<DesktopShareSheet>();
  return sheet;
}

Result<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure("Cannot read " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return failure("Cannot read " + file.string());
  return bytes;
}

Status systemClipboard(std::string_view text) {
  // SDL wants a null-terminated string, which a string_view does not promise, hence the copy.
  const std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) return failure(std::string("No clipboard: ") + SDL_GetError());
  return success();
}

// The stamp is local time to the second, so two shares within one second get the same stem;
// freeStem tells them apart.
std::string shareStem() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return std::string(AppInfo::productName()) + "_" + stamp;
}

// The stem itself, or with the first "_n" that names neither the picture nor the text file.
std::string freeStem(const std::filesystem::path& folder, const std::string& stem,
                     const std::string& extension) {
  std::string candidate = stem;
  // Both names must be free together, so that the picture and its text keep a common stem. If
  // "S.png" is free but "S.txt" is taken, the answer is still "S_2".
  for (int n = 2; std::filesystem::exists(folder / (candidate + extension)) ||
                  std::filesystem::exists(folder / (candidate + ".txt"));
       ++n) {
    candidate = stem + "_" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

ShareSheet& ShareSheet::current() { return *installed(); }

void ShareSheet::use(std::unique_ptr<ShareSheet> sheet) {
  // Null reinstalls a new desktop sheet. The old sheet is destroyed, so a reference kept from
  // current() must not outlive this call.
  installed() = sheet ? std::move(sheet) : std::make_unique<DesktopShareSheet>();
}

DesktopShareSheet::DesktopShareSheet(std::filesystem::path folder, Clipboard clipboard)
    : folder_(std::move(folder)), clipboard_(clipboard ? std::move(clipboard) : Clipboard(systemClipboard)) {}

std::filesystem::path DesktopShareSheet::shareFolder() {
  return DesktopPhotoGallery::picturesFolder() / (std::string(AppInfo::productName()) + " Shared");
}

Status DesktopShareSheet::share(const ShareContent& content) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return failure("Cannot make the share folder " + folder_.string() + ": " + error.message());

  // freeStem checks the first file's extension; with no files it is empty and the share consists
  // of the text file alone.
  const std::string extension =
      content.files.empty() ? std::string() : content.files.front().extension().string();
  const std::string stem = freeStem(folder_, shareStem(), extension);
  for (std::size_t i = 0; i < content.files.size(); ++i) {
    Result<std::vector<std::uint8_t>> bytes = readBytes(content.files[i]);
    if (!bytes) return failure(bytes.error());
    // The first file takes the bare stem and later ones count from 2: a.png and b.jpg become
    // "S.png" and "S_2.jpg". Each keeps its own extension, but its original name is dropped.
    const std::string name =
        stem + (i == 0 ? "" : "_" + std::to_string(i + 1)) + content.files[i].extension().string();
    if (Status written = writeFileAtomically(folder_ / name, *bytes); !written) return written;
  }
  if (Status written =
          writeFileAtomically(folder_ / (stem + ".txt"), content.subject + "\n\n" + content.text);
      !written) {
    return written;
  }
  // The clipboard gets the text without the subject, unlike the text file.
  if (Status copied = clipboard_(content.text); !copied) Log::error(copied.error());
  Log::info("Shared into " + folder_.string() + " as " + stem + " (the text is on the clipboard too)");
  // The opener's status is the share's result: if the folder cannot be opened the share reports
  // failure, though its files are already written.
  return UrlOpener::current().open(Address::ofFile(folder_));
}

Status RecordingShareSheet::share(const ShareContent& content) {
  if (fail) return failure("Sharing is switched off");
  Shared entry{content, {}};
  for (const std::filesystem::path& file : content.files) {
    Result<std::vector<std::uint8_t>> bytes = readBytes(file);
    // An unreadable file still adds an empty entry, so fileBytes[i] keeps belonging to
    // content.files[i].
    entry.fileBytes.push_back(bytes ? std::move(*bytes) : std::vector<std::uint8_t>{});
  }
  shared.push_back(std::move(entry));
  return success();
}

}  // namespace bloc
