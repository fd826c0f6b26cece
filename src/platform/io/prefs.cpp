/*
 * Forwards static preference calls to one process-wide store. A mutex guards which store is
 * installed and is released before the forwarded call runs, so the calls themselves rely on the
 * store's own locking.
 */
#include "platform/io/prefs.h"

#include <mutex>

#include "platform/core/log.h"

namespace bloc {
namespace {

struct Installed {
  std::mutex mutex;
  std::unique_ptr<PreferenceStore> store;
};

Installed& installed() {
  static Installed s;
  return s;
}

}  // namespace

// The store installed before is destroyed here, so no reference from store() may still be in use.
// Passing null makes the next call fall back to memory.
void Prefs::use(std::unique_ptr<PreferenceStore> store) {
  std::lock_guard lock(installed().mutex);
  installed().store = std::move(store);
}

// Looking up and creating happen under one lock, so threads racing on the first call share a
// single in-memory store.
PreferenceStore& Prefs::store() {
  std::lock_guard lock(installed().mutex);
  auto& s = installed();
  if (!s.store) {
    Log::error("Prefs used before a preference store was installed; values are kept in memory");
    s.store = PreferenceStore::openInMemory();
  }
  return *s.store;
}

int32_t Prefs::getInt(std::string_view key, int32_t fallback) { return store().getInt(key, fallback); }
float Prefs::getFloat(std::string_view key, float fallback) { return store().getFloat(key, fallback); }
std::string Prefs::getString(std::string_view key, std::string_view fallback) {
  return store().getString(key, fallback);
}
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
Status Prefs::setInt(std::string_view key, int32_t value) { return store().setInt(key, value); }
Status Prefs::setFloat(std::string_view key, float value) { return store().setFloat(key, value); }
Status Prefs::setString(std::string_view key, std::string_view value) {
  return store().setString(key, value);
}
Status Prefs::setAll(std::span<const PreferenceWrite> writes) { return store().setAll(writes); }
Status Prefs::deleteKey(std::string_view key) { return store().deleteKey(key); }
Status Prefs::deleteAll() { return store().deleteAll(); }
Status Prefs::flush() { return store().flush(); }

}  // namespace bloc
