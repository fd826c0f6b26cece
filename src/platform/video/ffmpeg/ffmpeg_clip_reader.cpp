#include "platform/video/ffmpeg/ffmpeg_clip_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

namespace bloc {
namespace {

// Bytes ffmpeg asks the input for at a time.
constexpr int kReadBlock = 64 << 10;
// The scaler's vector code converts whole blocks of pixels, so it writes past the end of a row
// whose width is not a multiple of the block; rows that follow overwrite that again, but after
// the last row it would land outside the picture.
constexpr std::size_t kScalerSlack = 1024;
// For a clip that does not say its rate.
constexpr double kFallbackFrameSeconds = 1.0 / 25.0;

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

int readInput(void* opaque, std::uint8_t* buffer, int size) {
  auto* input = static_cast<ClipInput*>(opaque);
  if (input->stopped()) return AVERROR_EXIT;
  const int read = input->read(buffer, size);
  if (read < 0) return AVERROR(EIO);
  return read == 0 ? AVERROR_EOF : read;
}

std::int64_t seekInput(void* opaque, std::int64_t offset, int whence) {
  auto* input = static_cast<ClipInput*>(opaque);
  if (whence & AVSEEK_SIZE) return input->size();
  const std::int64_t at = input->seek(offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(EIO) : at;
}

}  // namespace

Result<std::unique_ptr<ClipReader>> FfmpegClipReader::open(std::unique_ptr<ClipInput> input) {
  std::unique_ptr<FfmpegClipReader> reader(new FfmpegClipReader(std::move(input)));
  if (Status opened = reader->openInput(); !opened) return failure(opened.error());
  return std::unique_ptr<ClipReader>(std::move(reader));
}

FfmpegClipReader::FfmpegClipReader(std::unique_ptr<ClipInput> input) : input_(std::move(input)) {}

FfmpegClipReader::~FfmpegClipReader() {
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&context_);
  avformat_close_input(&format_);
  // A reading context of our own is left to us to free, with its buffer.
  if (io_ != nullptr) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

Status FfmpegClipReader::openInput() {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBlock));
  if (buffer == nullptr) return failure("out of memory");
  io_ = avio_alloc_context(buffer, kReadBlock, 0, input_.get(), readInput, nullptr, seekInput);
  if (io_ == nullptr) {
    av_free(buffer);
    return failure("out of memory");
  }
  format_ = avformat_alloc_context();
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (format_ == nullptr || packet_ == nullptr || frame_ == nullptr) return failure("out of memory");
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Lets a stop end a read that is waiting on slow storage.
  format_->interrupt_callback.callback = [](void* input) -> int {
    return static_cast<ClipInput*>(input)->stopped() ? 1 : 0;
  };
  format_->interrupt_callback.opaque = input_.get();

  // On failure this frees the format context and clears the pointer; the name only hints.
  if (int r = avformat_open_input(&format_, input_->name().c_str(), nullptr, nullptr); r < 0) {
    return failure("cannot open it: " + describe(r));
  }
  if (int r = avformat_find_stream_info(format_, nullptr); r < 0) {
    return failure("cannot read its streams: " + describe(r));
  }
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ == AVERROR_DECODER_NOT_FOUND) return failure("its video is in a format with no decoder here");
  if (stream_ < 0) return failure("it has no video");
  AVStream* stream = format_->streams[stream_];
  context_ = avcodec_alloc_context3(decoder);
  if (context_ == nullptr) return failure("out of memory");
  if (int r = avcodec_parameters_to_context(context_, stream->codecpar); r < 0) {
    return failure("cannot set up its decoder: " + describe(r));
  }
  if (int r = avcodec_open2(context_, decoder, nullptr); r < 0) {
    return failure("cannot start its decoder: " + describe(r));
  }
  timeBase_ = av_q2d(stream->time_base);
  start_ = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
  frameSeconds_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kFallbackFrameSeconds;
  return success();
}

ClipReader::Step FfmpegClipReader::fail(std::string what, int code) {
  error_ = std::move(what) + ": " + describe(code);
  return Step::Failed;
}

ClipReader::Step FfmpegClipReader::next(ClipPicture& picture) {
  while (true) {
    const int received = avcodec_receive_frame(context_, frame_);
    if (received == 0) {
      const Step step = convert(picture);
      av_frame_unref(frame_);
      return step;
    }
    if (received == AVERROR_EOF) return Step::End;
    if (received != AVERROR(EAGAIN)) return fail("decoding failed", received);

    // The decoder wants more input.
    const int r = av_read_frame(format_, packet_);
    if (r == AVERROR_EOF) {
      if (draining_) return Step::End;
      // Pictures the decoder still holds back come out once it is told there is no more input.
      draining_ = true;
      avcodec_send_packet(context_, nullptr);
      continue;
    }
    if (r < 0) return fail("reading failed", r);
    const bool ours = packet_->stream_index == stream_;
    const int sent = ours ? avcodec_send_packet(context_, packet_) : 0;
    av_packet_unref(packet_);
    if (sent < 0) return fail("decoding failed", sent);
  }
}

ClipReader::Step FfmpegClipReader::convert(ClipPicture& picture) {
  const AVFrame& frame = *frame_;
  scaler_ = sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                 frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
  if (scaler_ == nullptr) {
    error_ = "its pixel format cannot be converted";
    return Step::Failed;
  }
  const std::int64_t stamp = frame.best_effort_timestamp;
  picture.time = stamp == AV_NOPTS_VALUE
                     ? std::nullopt
                     : std::optional<double>(static_cast<double>(stamp - start_) * timeBase_);
  picture.width = frame.width;
  picture.height = frame.height;
  const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
  picture.rgba.resize(size + kScalerSlack);
  std::uint8_t* rows[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, rows, strides);
  picture.rgba.resize(size);
  return Step::Picture;
}

bool FfmpegClipReader::rewind() {
  if (int r = av_seek_frame(format_, stream_, start_, AVSEEK_FLAG_BACKWARD); r < 0) {
    fail("cannot go back to the start", r);
    return false;
  }
  avcodec_flush_buffers(context_);
  draining_ = false;
  return true;
}

}  // namespace bloc
