#pragma once
// The system's share sheet: hands files and a message to whatever app the player picks. A
// phone shows its own dialog (on Android, the system's send intent with the files and the
// texts). The desktop has no such dialog, so its form drops the shared picture and the message
// into a share folder in the user's pictures folder, opens that folder with the system and puts
// the message on the clipboard, ready to paste. Tests install a recording double.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

struct ShareContent {
  std::vector<std::filesystem::path> files;
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual Status share(const ShareContent& content) = 0;

  // The share sheet of this process: the system's unless a test installed another.
  static ShareSheet& current();
  static void use(std::unique_ptr<ShareSheet> sheet);
};

class DesktopShareSheet final : public ShareSheet {
 public:
  using Clipboard = std::function<Status(std::string_view text)>;

  // The system clipboard unless told otherwise.
  explicit DesktopShareSheet(std::filesystem::path folder = shareFolder(), Clipboard clipboard = {});

  // Each share leaves "<product>_<yyyy-MM-dd_HH-mm-ss>" with the first file's extension and a
  // ".txt" beside it holding the subject and the text; a name already taken gets "_2", "_3"...
  // The folder is opened with the system's opener (UrlOpener). A clipboard that refuses the
  // text is logged and does not fail the share: the text is in the folder too.
  Status share(const ShareContent& content) override;

  const std::filesystem::path& folder() const { return folder_; }

  // "<pictures folder>/<product> Shared".
  static std::filesystem::path shareFolder();

 private:
  std::filesystem::path folder_;
  Clipboard clipboard_;
};

// Remembers every share with the bytes its files held at that moment; can be told to fail.
class RecordingShareSheet final : public ShareSheet {
 public:
  struct Shared {
    ShareContent content;
    std::vector<std::vector<std::uint8_t>> fileBytes;  // empty for a file that was not there
  };
  std::vector<Shared> shared;
  bool fail = false;

  Status share(const ShareContent& content) override;
};

}  // namespace bloc
