/*
 * Compares the frame's serial with the last one handled, and on a change flips the pixels, wraps
 * them as picture, texture and sprite, and replaces the target's sprite.
 */
#include "platform/video/video_image.h"

#include <algorithm>
#include <memory>

#include "platform/render/picture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/video/video_player.h"

namespace bloc {

void VideoImage::lateUpdate() {
  if (!player || !target) return;
  const VideoFrame& frame = player->frame();
  // Both serials start at 0, so nothing happens before the first picture.
  if (frame.serial == shownSerial_ || frame.rgba.empty()) return;
  // Noted before converting, so pixels that `fromBytes` refuses are not tried again every frame.
  shownSerial_ = frame.serial;

  // Video rows run from the top, pictures from the bottom.
  const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
  std::vector<std::uint8_t> flipped(frame.rgba.size());
  for (int y = 0; y < frame.height; ++y) {
    std::copy_n(frame.rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((frame.height - 1 - y) * row));
  }
  auto picture = Picture::fromBytes(frame.width, frame.height, 4, std::move(flipped));
  if (!picture) return;
  target->sprite = std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*picture))));
}

}  // namespace bloc
