#pragma once
// A clip's bytes read through SDL's RWops, which reach a file on a desktop and an app's packed
// assets on Android alike.

#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

#include "platform/video/clip_reader.h"

struct SDL_RWops;

namespace bloc {

class RwopsClipInput : public ClipInput {
 public:
  static Result<std::unique_ptr<ClipInput>> openFile(const std::filesystem::path& file, std::stop_token stop);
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
