/*
 * Keeps the list of enabled watchers: enabling adds one with its slot, disabling takes it out
 * through that slot.
 */
#include "platform/render/render_watcher.h"

#include "platform/render/internal/live_list.h"

namespace bloc {

LiveList<RenderWatcher, true>& liveRenderWatchers() {
  static LiveList<RenderWatcher, true> list;
  return list;
}

void RenderWatcher::onEnable() { liveRenderWatchers().add(*this, slot_); }

void RenderWatcher::onDisable() { liveRenderWatchers().remove(slot_); }

}  // namespace bloc
