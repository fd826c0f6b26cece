#include "frontend/store_notice.h"

#include "frontend/small_components.h"
#include "level/global_values.h"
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

void StoreNotice::start() {
  // Without a toast the notices wait for a scene that has one.
  if (Toast::current) pending_ = message(Prefs::store().takeNotices());
}

void StoreNotice::update() {
  // A panel would hide the toast; the notice waits until it closes.
  if (pending_.empty() || !Toast::current || GlobalValues::isPanelOpen) return;
  Toast::current->Show(pending_, kSeconds);
  pending_.clear();
}

}  // namespace bloc
