#pragma once
// Shows a video player's pictures in a picture widget: each new picture becomes the widget's
// sprite.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Image;
class VideoPlayer;

class VideoImage : public Component {
 public:
  Ref<VideoPlayer> player;
  Ref<Image> target;

 protected:
  void lateUpdate() override;

 private:
  std::int64_t shownSerial_ = 0;
};

}  // namespace bloc
