#include "platform/video/rwops_clip_input.h"

#include <SDL.h>

#include <cstdio>
#include <optional>

#include "platform/io/internal/shipped_stream.h"
#include "platform/io/shipped_files.h"

namespace bloc {
namespace {

// The shipped name of `file` ("resources/Video/tutorial.webm") when it lies in the shipped folder.
std::optional<std::string> shippedName(const std::filesystem::path& file) {
  // With no folder (an app package) the names are the paths.
  const std::string root = ShippedFiles::root();
  if (root.empty() && file.is_absolute()) return std::nullopt;
  const std::filesystem::path relative =
      root.empty()
          ? file.lexically_normal()
          : file.lexically_normal().lexically_relative(std::filesystem::path(root).lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

}  // namespace

Result<std::unique_ptr<ClipInput>> RwopsClipInput::open(const std::filesystem::path& file,
                                                        std::stop_token stop) {
  SDL_RWops* rw = nullptr;
  if (const std::optional<std::string> name = shippedName(file)) {
    Result<SDL_RWops*> stream = openShippedStream(*name);
    if (!stream) return failure(stream.error());
    rw = stream.value();
  } else {
    rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return failure(std::string("cannot open it: ") + SDL_GetError());
  }
  return std::unique_ptr<ClipInput>(new RwopsClipInput(rw, file.string(), std::move(stop)));
}

RwopsClipInput::RwopsClipInput(SDL_RWops* rw, std::string name, std::stop_token stop)
    : rw_(rw), name_(std::move(name)), stop_(std::move(stop)) {}

RwopsClipInput::~RwopsClipInput() { SDL_RWclose(rw_); }

int RwopsClipInput::read(std::uint8_t* buffer, int size) {
  if (size <= 0) return 0;
  // SDL reports a failed read as 0 bytes, the same as the end.
  return static_cast<int>(SDL_RWread(rw_, buffer, 1, static_cast<std::size_t>(size)));
}

std::int64_t RwopsClipInput::seek(std::int64_t offset, int whence) {
  const int from = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
  return SDL_RWseek(rw_, offset, from);
}

std::int64_t RwopsClipInput::size() { return SDL_RWsize(rw_); }

}  // namespace bloc
