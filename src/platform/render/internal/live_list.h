#pragma once
// The enabled components of one kind on active objects, as the renderer walks them. Each adds
// itself in onEnable and leaves in onDisable, so a frame never searches the scene tree.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/live_slot.h"

namespace bloc {

class Camera;
class Light;
class MergedMeshes;
class MeshRenderer;
class ParticleBurst;
class RenderWatcher;

// `KeepOrder` keeps the order in which components were enabled (cameras and lights, where the
// first one wins); otherwise removal moves the last one into the gap.
template <class T, bool KeepOrder>
class LiveList {
 public:
  void add(T& item, LiveSlot& slot) {
    if (slot.index != SIZE_MAX) return;
    slot.index = items_.size();
    ++additions_;
    items_.push_back(&item);
    slots_.push_back(&slot);
  }

  void remove(LiveSlot& slot) {
    const std::size_t at = slot.index;
    if (at >= items_.size() || slots_[at] != &slot) return;
    slot.index = SIZE_MAX;
    if constexpr (KeepOrder) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
      slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
      for (std::size_t i = at; i < slots_.size(); ++i) slots_[i]->index = i;
    } else {
      if (at + 1 != items_.size()) {
        items_[at] = items_.back();
        slots_[at] = slots_.back();
        slots_[at]->index = at;
      }
      items_.pop_back();
      slots_.pop_back();
    }
  }

  const std::vector<T*>& items() const { return items_; }
  // Grows with every add: whoever keeps a list of its own sees that something joined.
  std::uint64_t additions() const { return additions_; }

 private:
  std::uint64_t additions_ = 0;
  std::vector<T*> items_;
  std::vector<LiveSlot*> slots_;
};

LiveList<MeshRenderer, false>& liveMeshRenderers();
LiveList<MergedMeshes, false>& liveMergedMeshes();
LiveList<ParticleBurst, false>& liveParticleBursts();
LiveList<Camera, true>& liveCameras();
LiveList<Light, true>& liveLights();
LiveList<RenderWatcher, true>& liveRenderWatchers();

}  // namespace bloc
