/*
 * Decodes a clip on a worker thread into a short queue from which the caller takes pictures by
 * time. The worker pulls each picture from the reader, gives it a time that keeps rising across
 * loops, and waits while the queue is full until takeDue makes room. Pixel buffers come back as
 * spares to be filled again. The mutex guards the queue, the spares and the end state; the pass
 * counters belong to the worker.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/video/clip_reader.h"
#include "platform/video/rwops_clip_input.h"
#include "platform/video/video_module.h"

namespace bloc {
namespace {

// Pictures decoded ahead of time: enough to ride out a slow frame, few enough to stay small.
constexpr std::size_t kReadyPictures = 3;

}  // namespace

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(ClipSource source, bool loop) {
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(source), loop));
  if (Status opened = decoder->openFile(); !opened) return failure(opened.error());
  VideoDecoder* self = decoder.get();
  // Started only once openFile has succeeded, so the reader and frame length are set before the
  // worker uses them.
  decoder->worker_ = std::thread([self] { self->run(self->stopSource_.get_token()); });
  return decoder;
}

VideoDecoder::VideoDecoder(ClipSource source, bool loop) : source_(std::move(source)), loop_(loop) {}

VideoDecoder::~VideoDecoder() {
  // The stop must come before the join: it wakes a worker waiting for room in the queue, which
  // might otherwise never return.
  stopSource_.request_stop();
  if (worker_.joinable()) worker_.join();
}

Status VideoDecoder::openFile() {
  Result<const VideoModuleApi*> module = VideoModule::get();
  if (!module) return failure(module.error());
  auto input = source_.shipped ? RwopsClipInput::openShipped(source_.name, stopSource_.get_token())
                               : RwopsClipInput::openFile(source_.name, stopSource_.get_token());
  if (!input) return failure(input.error());
  auto reader = module.value()->open(std::move(input).value());
  if (!reader) return failure(reader.error());
  reader_ = std::move(reader).value();
  frameSeconds_ = reader_->frameSeconds();
  return success();
}

void VideoDecoder::run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    DecodedPicture picture;
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        picture.rgba = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    ClipPicture read{std::nullopt, 0, 0, std::move(picture.rgba)};
    const ClipReader::Step step = reader_->next(read);
    if (step == ClipReader::Step::Failed) {
      // A read given up because of a stop can also arrive as Failed, which is not worth an error
      // line.
      if (!stop.stop_requested()) Log::error("Video: " + source_.name + ": " + reader_->error());
      end();
      return;
    }
    if (step == ClipReader::Step::End) {
      if (!loop_.load() || !restart()) {
        end();
        return;
      }
      continue;
    }
    picture.width = read.width;
    picture.height = read.height;
    picture.rgba = std::move(read.rgba);
    if (!deliver(std::move(picture), read.time, stop)) return;
  }
}

bool VideoDecoder::deliver(DecodedPicture picture, std::optional<double> stamp, std::stop_token stop) {
  double time = stamp ? *stamp : static_cast<double>(decodedInPass_) * frameSeconds_;
  // Clips that stamp nothing sensible are shown at their frame rate instead of all at once.
  if (time <= lastTime_) time = lastTime_ + frameSeconds_;
  lastTime_ = time;
  ++decodedInPass_;
  picture.time = loopOffset_ + time;

  std::unique_lock lock(mutex_);
  if (!wake_.wait(lock, stop, [this] { return ready_.size() < kReadyPictures; })) return false;
  ready_.push_back(std::move(picture));
  return true;
}

bool VideoDecoder::restart() {
  // A pass that gave no picture would give none the next time either.
  if (decodedInPass_ == 0) return false;
  // The next pass begins one frame after this one's last picture: a last time of 9.96 at 0.04 a
  // frame moves the offset by 10. This has to happen before lastTime_ is reset.
  loopOffset_ += lastTime_ + frameSeconds_;
  lastTime_ = -1.0;
  decodedInPass_ = 0;
  if (!reader_->rewind()) {
    Log::error("Video: " + source_.name + ": " + reader_->error());
    return false;
  }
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
    // A late caller skips ahead: with pictures at 0.00, 0.04 and 0.08 and a time of 0.05, the
    // first becomes a spare, the second is returned and the third stays queued.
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
  // The worker can end while pictures still wait in the queue, so both conditions are needed for
  // the last ones to be shown.
  return ended_ && ready_.empty();
}

double VideoDecoder::endTime() const {
  std::lock_guard lock(mutex_);
  return endTime_;
}

}  // namespace bloc
