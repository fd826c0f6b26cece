/*
 * Replaces files through a temporary that is written, flushed and renamed over the target, after
 * which the folder is synced at once or left to the caller. The process id in the temporary's name
 * links writing to cleanup: removeStaleTemporaries parses it from each name under a root and
 * deletes the file only if that process is gone. Writes report failure through Status, while
 * cleanup logs it and goes on where it can.
 */
#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace bloc {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// Reads errno, so call it before close or unlink, which may overwrite the value.
std::string describe(const std::filesystem::path& file, const char* what) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// The process id inside one of our temporaries' names, if the name is one.
std::optional<pid_t> temporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return std::nullopt;
  const auto mark = name.rfind(kTemporaryMark);
  // The last mark counts, since the target's own name may contain one. In ".save.json.tmp-4711-3"
  // it is at 10, the tail is "4711-3" and the result is 4711.
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view tail = name.substr(mark + kTemporaryMark.size());
  const auto dash = tail.find('-');
  // Refusing a leading dash also keeps out negative ids, which kill would take as process groups.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size()) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + dash, pid);
  if (error != std::errc() || end != tail.data() + dash) return std::nullopt;
  for (char ch : tail.substr(dash + 1)) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  return pid;
}

// Signal 0 only asks whether the process exists; EPERM means it does but belongs to another user.
// A reused id also counts as running, so that temporary is kept.
bool running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

Status writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           FolderSync folderSync) {
  static std::atomic<unsigned> counter{0};
  // The counter keeps threads writing the same file apart, the process id does so for processes.
  // Sharing the folder keeps the rename within one file system.
  const std::filesystem::path temporary =
      file.parent_path() / ("." + file.filename().string() + std::string(kTemporaryMark) +
                            std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure(describe(temporary, "Cannot create"));

  std::size_t written = 0;
  // A write may take fewer bytes than asked, so the loop resumes after those accepted. Empty input
  // skips it and yields an empty file.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Error error{describe(temporary, "Cannot write")};
      ::close(fd);
      ::unlink(temporary.c_str());
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the new name points at it.
  if (::fsync(fd) != 0) {
    Error error{describe(temporary, "Cannot flush")};
    ::close(fd);
    ::unlink(temporary.c_str());
    return error;
  }
  ::close(fd);
  // Until this succeeds the old file is untouched, so every earlier failure only has to remove the
  // temporary.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    Error error{describe(file, "Cannot replace")};
    ::unlink(temporary.c_str());
    return error;
  }
  if (folderSync == FolderSync::Later) return success();
  // A bare file name has an empty parent, which cannot be opened, hence ".". If this sync fails,
  // the new contents are already in place but might not survive a power cut.
  return syncFolder(file.has_parent_path() ? file.parent_path() : ".");
}

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text, FolderSync folderSync) {
  return writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                             folderSync);
}

Status syncFolder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failure(describe(folder, "Cannot open the folder"));
  const bool synced = ::fsync(dir) == 0;
  // The message is built before close so that errno is still the one from fsync.
  Status result = synced ? success() : Status(failure(describe(folder, "Cannot flush the folder")));
  ::close(dir);
  return result;
}

bool isAtomicTemporary(std::string_view fileName) { return temporaryOwner(fileName).has_value(); }

int removeStaleTemporaries(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  if (ec) return 0;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      Log::error("Cannot look through " + root.string() + " for stale temporary files: " + ec.message());
      break;
    }
    const std::optional<pid_t> owner = temporaryOwner(it->path().filename().string());
    // The name is checked first, so other files cost no process lookup. This process counts as
    // running, which protects writes in progress on other threads.
    if (!owner || running(*owner) || !it->is_regular_file(ec)) continue;
    // False without an error means the file was already gone, perhaps through another cleanup, and
    // is neither counted nor logged.
    if (fs::remove(it->path(), ec)) {
      ++removed;
    } else if (ec) {
      Log::error("Cannot remove the stale temporary file " + it->path().string() + ": " + ec.message());
    }
  }
  if (removed > 0)
    Log::info("Removed " + std::to_string(removed) + " temporary files left by interrupted writes");
  return removed;
}

}  // namespace bloc
