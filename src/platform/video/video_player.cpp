/*
 * Turns engine time into pictures. `play` resolves the clip name and opens a decoder, `update`
 * advances the clock and swaps in the picture that is due, and dropping the decoder is what
 * stopping means. The frame outlives the decoder.
 */
#include "platform/video/video_player.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/video/video_decoder.h"

namespace bloc {
namespace {

std::optional<ClipSource> locate(const std::string& clip) {
  if (clip.empty()) return std::nullopt;
  // Resources come first, so a disk file of the same name is used only when no resource matches.
  if (auto resource = Resources::find(clip)) return ClipSource{*resource, true};
  std::error_code ec;
  if (std::filesystem::is_regular_file(clip, ec)) return ClipSource{clip, false};
  return std::nullopt;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), clip(other.clip), isLooping(other.isLooping) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::play() {
  stop();
  time_ = 0.0;
  const std::optional<ClipSource> source = locate(clip);
  if (!source) {
    Log::error("Video: clip not found: \"" + clip + "\"", &object());
    return;
  }
  auto decoder = VideoDecoder::open(*source, isLooping);
  if (!decoder) {
    Log::error("Video: " + source->name + ": " + decoder.error(), &object());
    return;
  }
  decoder_ = std::move(decoder).value();
}

void VideoPlayer::stop() { decoder_.reset(); }

void VideoPlayer::update() {
  if (!decoder_) return;
  // Passed on each frame, so changing `isLooping` takes effect during play.
  decoder_->setLooping(isLooping);
  time_ += engine().deltaTime();
  if (auto picture = decoder_->takeDue(time_)) {
    // The old pixels go back before the new ones replace them.
    decoder_->recycle(std::move(frame_.rgba));
    frame_.width = picture->width;
    frame_.height = picture->height;
    frame_.rgba = std::move(picture->rgba);
    ++frame_.serial;
  }
  // Having no pictures left is not enough: the last one keeps its full time on screen.
  if (decoder_->finished() && time_ >= decoder_->endTime()) stop();
}

void VideoPlayer::onDisable() { stop(); }

}  // namespace bloc
