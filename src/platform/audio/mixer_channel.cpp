#include "platform/audio/mixer_channel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace bloc {

struct MixerSlot {
  int index = 0;
  bool held = false;
  // Written by the mixer thread inside its callback, read by the game thread.
  std::atomic<std::uint64_t> mixedBytes{0};
};

namespace {

// Slots are never freed, not even at exit: the mixer thread may still hold a pointer to one in
// an effect while the process ends.
std::vector<std::unique_ptr<MixerSlot>>& slots() {
  static auto* all = new std::vector<std::unique_ptr<MixerSlot>>;
  return *all;
}

// SDL_mixer opens its device with this many channels.
constexpr int kInitialChannels = MIX_CHANNELS;

void ensureMixerChannels() {
  const int wanted = std::max(kInitialChannels, static_cast<int>(slots().size()));
  if (Audio::isOpen() && Mix_AllocateChannels(-1) < wanted) Mix_AllocateChannels(wanted);
}

// An effect that changes nothing and only counts what the mixer takes from the chunk; it runs
// whatever the channel's volume, so a muted channel still counts.
void countMixed(int /*channel*/, void* /*stream*/, int length, void* slot) {
  static_cast<MixerSlot*>(slot)->mixedBytes.fetch_add(static_cast<std::uint64_t>(length),
                                                      std::memory_order_relaxed);
}

}  // namespace

MixerChannel::MixerChannel() {
  auto& all = slots();
  auto free = std::find_if(all.begin(), all.end(), [](const auto& s) { return !s->held; });
  if (free == all.end()) {
    all.push_back(std::make_unique<MixerSlot>());
    all.back()->index = static_cast<int>(all.size()) - 1;
    free = all.end() - 1;
  }
  slot_ = free->get();
  slot_->held = true;
  ensureMixerChannels();
}

MixerChannel::~MixerChannel() {
  halt();
  slot_->held = false;
}

Status MixerChannel::play(Mix_Chunk* chunk, bool loop, int volume) {
  if (!Audio::isOpen()) return failure("no audio device is open");
  // Halting first removes the old counter and leaves the channel idle, so the new counter starts
  // at the chunk's first sample with nothing mixed in between.
  halt();
  slot_->mixedBytes.store(0, std::memory_order_relaxed);
  if (Mix_RegisterEffect(slot_->index, countMixed, nullptr, slot_) == 0) return failure(Mix_GetError());
  Mix_Volume(slot_->index, volume);
  if (Mix_PlayChannel(slot_->index, chunk, loop ? -1 : 0) < 0) {
    const std::string reason = Mix_GetError();
    Mix_UnregisterAllEffects(slot_->index);
    return failure(reason);
  }
  return success();
}

void MixerChannel::halt() {
  if (!Audio::isOpen()) return;
  Mix_HaltChannel(slot_->index);
  Mix_UnregisterAllEffects(slot_->index);
}

bool MixerChannel::playing() const { return Audio::isOpen() && Mix_Playing(slot_->index) != 0; }

void MixerChannel::setVolume(int volume) {
  if (Audio::isOpen()) Mix_Volume(slot_->index, volume);
}

std::uint64_t MixerChannel::mixedBytes() const { return slot_->mixedBytes.load(std::memory_order_relaxed); }

void MixerChannel::restoreAll() { ensureMixerChannels(); }

}  // namespace bloc
