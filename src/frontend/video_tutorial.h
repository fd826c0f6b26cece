#pragma once
// The tutorial video panel: opens over the screen, plays the clip that shows how a part is
// dragged onto its place, and closes again. The component sits on the panel itself.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Text;
class VideoPlayer;

class VideoTutorial : public Component {
 public:
  Ref<VideoPlayer> videoPlayer;
  Ref<Text> note;
  std::vector<std::string> text;
  int32_t identifier = 0;
  // The screen content hidden while the panel is open; may be absent.
  Ref<SceneObject> homePanel;

  void openTutorialPanel();
  void closeTutorialPanel();
  void videoSelection();

  const MethodTable& methods() const override;

 private:
  void panelClosed();
};

}  // namespace bloc
