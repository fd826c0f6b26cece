#include "platform/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdarg>

#include "platform/core/log.h"

namespace bloc {
namespace {

// Pictures decoded ahead of time: enough to ride out a slow frame, few enough to stay small.
constexpr std::size_t kReadyPictures = 3;
// The scaler's vector code converts whole blocks of pixels, so it writes past the end of a row
// whose width is not a multiple of the block; rows that follow overwrite that again, but after
// the last row it would land outside the picture.
constexpr std::size_t kScalerSlack = 1024;
// For a clip that does not say its rate.
constexpr double kFallbackFrameSeconds = 1.0 / 25.0;

// The library's own errors go to the game's log as details under the line we write ourselves;
// its chatter (warnings, stream information) is left out.
void forwardLibraryLog(void* context, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512] = {};
  int printPrefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) Log::info("Video: ffmpeg: " + text);
}

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct VideoDecoder::Codec {
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  AVRational timeBase{0, 1};
  std::int64_t start = 0;

  ~Codec() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
  }
};

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(const std::filesystem::path& file, bool loop) {
  static std::once_flag logForwarded;
  std::call_once(logForwarded, [] { av_log_set_callback(forwardLibraryLog); });
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(file, loop));
  if (Status opened = decoder->openFile(); !opened) return failure(opened.error());
  VideoDecoder* self = decoder.get();
  decoder->worker_ = std::thread([self] { self->run(self->stopSource_.get_token()); });
  return decoder;
}

VideoDecoder::VideoDecoder(std::filesystem::path file, bool loop) : file_(std::move(file)), loop_(loop) {}

VideoDecoder::~VideoDecoder() {
  stopSource_.request_stop();
  if (worker_.joinable()) worker_.join();
}

Status VideoDecoder::openFile() {
  auto c = std::make_unique<Codec>();
  c->format = avformat_alloc_context();
  c->packet = av_packet_alloc();
  c->frame = av_frame_alloc();
  if (c->format == nullptr || c->packet == nullptr || c->frame == nullptr) return failure("out of memory");
  // Lets a stop end a read that is waiting on slow storage.
  c->format->interrupt_callback.callback = [](void* self) -> int {
    return static_cast<VideoDecoder*>(self)->stopSource_.stop_requested() ? 1 : 0;
  };
  c->format->interrupt_callback.opaque = this;

  // On failure this frees the context and clears the pointer.
  if (int r = avformat_open_input(&c->format, file_.c_str(), nullptr, nullptr); r < 0) {
    return failure("cannot open it: " + describe(r));
  }
  if (int r = avformat_find_stream_info(c->format, nullptr); r < 0) {
    return failure("cannot read its streams: " + describe(r));
  }
  const AVCodec* decoder = nullptr;
  c->stream = av_find_best_stream(c->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (c->stream == AVERROR_DECODER_NOT_FOUND) return failure("its video is in a format with no decoder here");
  if (c->stream < 0) return failure("it has no video");
  AVStream* stream = c->format->streams[c->stream];
  c->context = avcodec_alloc_context3(decoder);
  if (c->context == nullptr) return failure("out of memory");
  if (int r = avcodec_parameters_to_context(c->context, stream->codecpar); r < 0) {
    return failure("cannot set up its decoder: " + describe(r));
  }
  if (int r = avcodec_open2(c->context, decoder, nullptr); r < 0) {
    return failure("cannot start its decoder: " + describe(r));
  }
  c->timeBase = stream->time_base;
  c->start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const AVRational rate = av_guess_frame_rate(c->format, stream, nullptr);
  frameSeconds_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kFallbackFrameSeconds;
  codec_ = std::move(c);
  return success();
}

void VideoDecoder::run(std::stop_token stop) {
  Codec& c = *codec_;
  while (!stop.stop_requested()) {
    const int r = av_read_frame(c.format, c.packet);
    if (r == AVERROR_EOF) {
      // Pictures the decoder still holds back come out once it is told there is no more input.
      avcodec_send_packet(c.context, nullptr);
      if (!drainDecoder(stop)) return;
      if (!loop_.load() || !restart()) {
        end();
        return;
      }
      continue;
    }
    if (r < 0) {
      if (!stop.stop_requested()) Log::error("Video: " + file_.string() + ": reading failed: " + describe(r));
      end();
      return;
    }
    const bool ours = c.packet->stream_index == c.stream;
    const int sent = ours ? avcodec_send_packet(c.context, c.packet) : 0;
    av_packet_unref(c.packet);
    if (sent < 0) {
      Log::error("Video: " + file_.string() + ": decoding failed: " + describe(sent));
      end();
      return;
    }
    if (ours && !drainDecoder(stop)) return;
  }
}

bool VideoDecoder::drainDecoder(std::stop_token stop) {
  Codec& c = *codec_;
  while (true) {
    const int r = avcodec_receive_frame(c.context, c.frame);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      Log::error("Video: " + file_.string() + ": decoding failed: " + describe(r));
      end();
      return false;
    }
    const bool delivered = deliver(stop);
    av_frame_unref(c.frame);
    if (!delivered) return false;
  }
}

bool VideoDecoder::deliver(std::stop_token stop) {
  Codec& c = *codec_;
  const AVFrame& frame = *c.frame;
  const std::int64_t stamp = frame.best_effort_timestamp;
  double time = stamp == AV_NOPTS_VALUE ? static_cast<double>(decodedInPass_) * frameSeconds_
                                        : static_cast<double>(stamp - c.start) * av_q2d(c.timeBase);
  // Clips that stamp nothing sensible are shown at their frame rate instead of all at once.
  if (time <= lastTime_) time = lastTime_ + frameSeconds_;
  lastTime_ = time;
  ++decodedInPass_;

  c.scaler = sws_getCachedContext(c.scaler, frame.width, frame.height,
                                  static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (c.scaler == nullptr) {
    Log::error("Video: " + file_.string() + ": its pixel format cannot be converted");
    end();
    return false;
  }
  DecodedPicture picture{loopOffset_ + time, frame.width, frame.height, {}};
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      picture.rgba = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
  picture.rgba.resize(size + kScalerSlack);
  std::uint8_t* rows[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  sws_scale(c.scaler, frame.data, frame.linesize, 0, frame.height, rows, strides);
  picture.rgba.resize(size);

  std::unique_lock lock(mutex_);
  if (!wake_.wait(lock, stop, [this] { return ready_.size() < kReadyPictures; })) return false;
  ready_.push_back(std::move(picture));
  return true;
}

bool VideoDecoder::restart() {
  Codec& c = *codec_;
  // A pass that gave no picture would give none the next time either.
  if (decodedInPass_ == 0) return false;
  loopOffset_ += lastTime_ + frameSeconds_;
  lastTime_ = -1.0;
  decodedInPass_ = 0;
  if (int r = av_seek_frame(c.format, c.stream, c.start, AVSEEK_FLAG_BACKWARD); r < 0) {
    Log::error("Video: " + file_.string() + ": cannot go back to the start: " + describe(r));
    return false;
  }
  avcodec_flush_buffers(c.context);
  return true;
}

void VideoDecoder::end() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  endTime_ = loopOffset_ + std::max(lastTime_, 0.0) + frameSeconds_;
}

std::optional<DecodedPicture> VideoDecoder::takeDue(double time) {
  std::optional<DecodedPicture> newest;
  {
    std::lock_guard lock(mutex_);
    while (!ready_.empty() && ready_.front().time <= time) {
      if (newest) spare_.push_back(std::move(newest->rgba));
      newest = std::move(ready_.front());
      ready_.pop_front();
    }
  }
  if (newest) wake_.notify_all();
  return newest;
}

void VideoDecoder::recycle(std::vector<std::uint8_t> pixels) {
  std::lock_guard lock(mutex_);
  spare_.push_back(std::move(pixels));
}

bool VideoDecoder::finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && ready_.empty();
}

double VideoDecoder::endTime() const {
  std::lock_guard lock(mutex_);
  return endTime_;
}

}  // namespace bloc
