/*
 * Measures a file and fills a caller's buffer from it, turning each failure into a message that
 * starts with the path. The two functions pair up: the size from readableFileSize tells how large
 * a buffer readWholeFile needs.
 */
#include "platform/io/file_read.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace bloc {

Result<std::uintmax_t> readableFileSize(const std::filesystem::path& file) {
  const std::string name = file.generic_string();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return failure(name + ": the file does not exist");
  if (!std::filesystem::is_regular_file(status)) return failure(name + ": not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return failure(name + ": cannot read the file: " + ec.message());
  return size;
}

Status readWholeFile(const std::filesystem::path& file, char* buffer, std::uintmax_t size) {
  const std::string name = file.generic_string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure(name + ": cannot open the file: " + std::generic_category().message(errno));
  in.read(buffer, static_cast<std::streamsize>(size));
  // The file may have shrunk since it was measured: asked for 10 bytes but finding 7, this fails
  // with those 7 already in the buffer.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return failure(name + ": cannot read the whole file");
  return success();
}

}  // namespace bloc
