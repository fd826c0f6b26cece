#include "frontend/store_notice.h"

#include "frontend/small_components.h"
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
  if (!Toast::current) return;
  const std::string text = message(Prefs::store().takeNotices());
  if (!text.empty()) Toast::current->Show(text, kSeconds);
}

}  // namespace bloc
