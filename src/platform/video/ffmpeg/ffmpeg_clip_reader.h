#pragma once
// The video module's reader: ffmpeg demuxes and decodes the clip, reading its bytes through
// the player's input, and converts each picture to RGBA.

#include "platform/video/clip_reader.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace bloc {

class FfmpegClipReader : public ClipReader {
 public:
  static Result<std::unique_ptr<ClipReader>> open(std::unique_ptr<ClipInput> input);
  ~FfmpegClipReader() override;

  double frameSeconds() const override { return frameSeconds_; }
  Step next(ClipPicture& picture) override;
  bool rewind() override;
  const std::string& error() const override { return error_; }

 private:
  explicit FfmpegClipReader(std::unique_ptr<ClipInput> input);
  Status openInput();
  Step fail(std::string what, int code);
  // A decoded picture, converted.
  Step convert(ClipPicture& picture);

  std::unique_ptr<ClipInput> input_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* context_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0.0;
  std::int64_t start_ = 0;
  double frameSeconds_ = 0.0;
  bool draining_ = false;  // the input has ended; the decoder gives back what it still holds
  std::string error_;
};

}  // namespace bloc
