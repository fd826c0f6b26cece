#pragma once
// A clip's bytes read as the decoder goes, through SDL's RWops: a clip the game ships through the
// shipped files' stream (which reaches into an app package on Android), any other file from disk.

#include <memory>
#include <stop_token>
#include <string>

#include "platform/video/clip_reader.h"

struct SDL_RWops;

namespace bloc {

class RwopsClipInput : public ClipInput {
 public:
  // One of the shipped files, by its shipped name ("resources/Video/tutorial.webm").
  static Result<std::unique_ptr<ClipInput>> openShipped(const std::string& name, std::stop_token stop);
  // Any other file.
  static Result<std::unique_ptr<ClipInput>> openFile(const std::string& path, std::stop_token stop);
  ~RwopsClipInput() override;

  int read(std::uint8_t* buffer, int size) override;
  std::int64_t seek(std::int64_t offset, int whence) override;
  std::int64_t size() override;
  bool stopped() const override { return stop_.stop_requested(); }
  const std::string& name() const override { return name_; }

 private:
  RwopsClipInput(SDL_RWops* rw, std::string name, std::stop_token stop);

  SDL_RWops* rw_;
  std::string name_;
  std::stop_token stop_;
};

}  // namespace bloc
