#pragma once
// The home screen's controller: the title lettering, the process-wide objects on the first
// visit of a process, the settings panel with its three toggles, the play, like, rate and share
// buttons, and the exit confirmation. Escape (the phone's back key) closes an open panel or
// asks whether to leave.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class MeshRenderer;
class SceneObject;
class Texture;
class Toggle;

class Home : public Component {
 public:
  std::shared_ptr<Texture> icon;
  Ref<SceneObject> title;
  Ref<SceneObject> homePanel;
  Ref<SceneObject> exitPanel;
  Ref<SceneObject> settingPanel;
  Ref<SceneObject> tutorialPanel;
  Ref<SceneObject> musicPrefab;
  Ref<Toggle> music;
  Ref<Toggle> sound;
  Ref<Toggle> longPress;
  Ref<MeshRenderer> renderer;

  // Buttons; each plays the click sound first.
  void Play();
  void likeUs();
  void rateUs();
  void shareUs();
  void setting();
  void closeSettingPanel();
  void yes();
  void no();

  // Toggle handlers; no click sound.
  void musicController(bool on);
  void soundController(bool on);
  void brushSelection(bool on);

  void titleAnimation();
  void openepanel(SceneObject& panel);
  void closepanel(SceneObject& panel);
  void deactivePanel(SceneObject* panel);

  const MethodTable& methods() const override;

 protected:
  void start() override;
  void update() override;

 private:
  void createProcessWideObjects();
};

}  // namespace bloc
