/*
 * Wraps one SDL stream as the input a clip reader pulls its bytes from. Both factories open the
 * stream first and hand it to the private constructor, so the object owns it from then on and
 * closes it in the destructor. The stop token is only kept for stopped() to report; read and seek
 * do not consult it themselves.
 */
#include "platform/video/rwops_clip_input.h"

#include <SDL.h>

#include <cstdio>

#include "platform/io/internal/shipped_stream.h"

namespace bloc {

Result<std::unique_ptr<ClipInput>> RwopsClipInput::openShipped(const std::string& name,
                                                               std::stop_token stop) {
  Result<SDL_RWops*> stream = openShippedStream(name);
  if (!stream) return failure(stream.error());
  return std::unique_ptr<ClipInput>(new RwopsClipInput(stream.value(), name, std::move(stop)));
}

Result<std::unique_ptr<ClipInput>> RwopsClipInput::openFile(const std::string& path, std::stop_token stop) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return failure(std::string("cannot open it: ") + SDL_GetError());
  return std::unique_ptr<ClipInput>(new RwopsClipInput(rw, path, std::move(stop)));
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
  // Mapped by name, so nothing depends on the two sets of constants being equal; a value other
  // than SEEK_CUR or SEEK_END counts from the start.
  const int from = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
  return SDL_RWseek(rw_, offset, from);
}

std::int64_t RwopsClipInput::size() { return SDL_RWsize(rw_); }

}  // namespace bloc
