#pragma once
// Decodes a video file on a thread of its own into RGBA pictures, each stamped with the time it
// is due, and keeps a few of them ready for the game thread. The decoding itself is the video
// module's (see clip_reader.h); this side keeps the clock, the loop and the hand-over. Looping clips restart
// without a gap: their times keep growing across the restart.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

struct DecodedPicture {
  double time = 0.0;  // seconds since the clip started playing
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class ClipReader;

// Where a clip's bytes are: one of the shipped files, by its shipped name, or a file on disk.
struct ClipSource {
  std::string name;
  bool shipped = false;
};

class VideoDecoder {
 public:
  // Loads the video module if this is the first clip, reads the clip's header and starts
  // decoding; a clip with no video in it is refused.
  static Result<std::unique_ptr<VideoDecoder>> open(ClipSource source, bool loop);
  // Stops the thread, interrupting a read in progress, and waits for it.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  void setLooping(bool loop) { loop_.store(loop); }
  // The newest picture due at `time`, skipping older ones; nothing if none is due yet.
  std::optional<DecodedPicture> takeDue(double time);
  // Gives a shown picture's pixels back for a later picture to be decoded into.
  void recycle(std::vector<std::uint8_t> pixels);
  // True once the clip has ended (never for a looping one) and every picture has been taken.
  bool finished() const;
  // When the last picture stops being shown; meaningful once `finished`.
  double endTime() const;

 private:
  VideoDecoder(ClipSource source, bool loop);
  Status openFile();
  void run(std::stop_token stop);
  // Stamps the picture and waits for room among the ready ones; false when stopped.
  bool deliver(DecodedPicture picture, std::optional<double> stamp, std::stop_token stop);
  bool restart();
  void end();

  const ClipSource source_;
  std::atomic<bool> loop_;
  std::unique_ptr<ClipReader> reader_;

  // Worker-side timing.
  double frameSeconds_ = 0.0;
  double loopOffset_ = 0.0;
  double lastTime_ = -1.0;
  std::int64_t decodedInPass_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<DecodedPicture> ready_;
  std::vector<std::vector<std::uint8_t>> spare_;
  bool ended_ = false;
  double endTime_ = 0.0;

  std::stop_source stopSource_;
  std::thread worker_;
};

}  // namespace bloc
