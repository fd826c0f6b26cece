#pragma once
// Plays a video clip into CPU pixels that a picture on screen can show.
//
// Decoding and colour conversion run on a thread of the player's own; each frame the game
// thread picks up the newest picture that is due by the engine's clock, so a clip keeps its
// frame rate whatever the frame rate of the game (and follows the fixed clock of tests). A clip
// that cannot be played is logged and leaves the player stopped and usable.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bloc {

class VideoDecoder;

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
  // One more for every new picture, across plays too, so a texture knows when to refresh.
  std::int64_t serial = 0;
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  // A copy has the settings; it is stopped, with no picture.
  VideoPlayer(const VideoPlayer& other);
  ~VideoPlayer() override;

  // An app resource path ("Video/tutorial") or a file path.
  std::string clip;
  bool isLooping = false;

  // From the beginning; a player that is playing starts over.
  void play();
  // Ends decoding at once; the last picture stays.
  void stop();
  bool isPlaying() const { return decoder_ != nullptr; }
  // Seconds since `play` by the engine's clock.
  double time() const { return time_; }
  // The picture due now; empty until the first one arrives.
  const VideoFrame& frame() const { return frame_; }

 protected:
  void update() override;
  void onDisable() override;

 private:
  std::unique_ptr<VideoDecoder> decoder_;
  double time_ = 0.0;
  VideoFrame frame_;
};

}  // namespace bloc
