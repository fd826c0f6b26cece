#pragma once
// Tells the player, once per run, what the preference store could not do: keep progress (a
// full or read-only disk) or read it (a damaged store, moved aside and started afresh). Shown
// through the scene's toast as soon as no panel (the tutorial) covers the screen.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/io/preference_store.h"

namespace bloc {

class StoreNotice : public Component {
 public:
  static constexpr float kSeconds = 4.0f;

  // The toast's text for the notices, or empty for none.
  static std::string message(const std::vector<PreferenceStore::Notice>& notices);

  // ---- scene settings ----
  Ref<SceneObject> cover;  // a panel of the scene that hides the toast while it shows

 protected:
  void update() override;
  void onDestroy() override;

 private:
  static std::string carried_;
  std::string shown_;
  float shownAt_ = 0.0f;
};

}  // namespace bloc
