#include "frontend/store_notice.h"

#include <utility>

#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/io/prefs.h"

namespace bloc {

std::string StoreNotice::message(const std::vector<PreferenceStore::Notice>& notices) {
  std::string text;
  for (PreferenceStore::Notice notice : notices) {
    if (!text.empty()) text += "\n";
    text += notice == PreferenceStore::Notice::CannotSave
                ? "Progress cannot be saved:\nthe storage is full or read-only."
                : "Saved progress was damaged\nand has been reset.";
  }
  return text;
}

std::string StoreNotice::carried_;

void StoreNotice::update() {
  // A panel would hide the toast; the notices wait until it closes.
  if (!Toast::current || GlobalValues::isPanelOpen || (cover && cover->activeInHierarchy())) return;
  std::string text = message(Prefs::store().takeNotices());
  if (!carried_.empty()) text = std::exchange(carried_, {}) + (text.empty() ? "" : "\n" + text);
  if (text.empty()) return;
  Toast::current->Show(text, kSeconds);
  shown_ = text;
  shownAt_ = Time::time();
}

void StoreNotice::onDestroy() {
  // Up for less than a second: too short to be read.
  if (!shown_.empty() && Time::time() - shownAt_ < 1.0f) carried_ = shown_;
}

}  // namespace bloc
