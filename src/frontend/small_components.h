#pragma once
// Small components that several screens share: the toast, a title letter, the part counter
// and two button actions.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class CanvasGroup;
class Image;
class Text;

// A short message that fades in at once and hides after a delay; one per scene.
class Toast : public Component {
 public:
  static Ref<Toast> current;

  Ref<Text> toast_Text;
  Ref<CanvasGroup> _canvasGroup;

  // A later Show does not cancel an earlier pending hide: the earlier delay still ends it.
  void Show(const std::string& message, float hideDelay);
  void Hide();

  const MethodTable& methods() const override;

 protected:
  void awake() override;
};

// One letter of the home title, written in by a fill.
class TitleAnimation : public Component {
 public:
  Ref<Image> image;

  void writingLetter(float value);

  const MethodTable& methods() const override;

 protected:
  void awake() override;
};

// Counts the model's parts down and fills the play screen's progress bar; its object's name is
// the number of parts still to place.
class LevelCompletion : public Component {
 public:
  int32_t numberofchild = 0;
  int32_t totalchildren = 0;

  void setName(const std::string& name);
  void complete();

  const MethodTable& methods() const override;

 protected:
  void start() override;

 private:
  void fillProgressBar() const;
};

class LevelLoader : public Component {
 public:
  void LoadLevel(const std::string& levelName);
  const MethodTable& methods() const override;
};

class OpenBrowser : public Component {
 public:
  void OpenHTML(const std::string& url);
  const MethodTable& methods() const override;
};

}  // namespace bloc
