#pragma once
// Which GL context is alive. GPU objects remember the context that made them: once it is gone
// their names mean nothing, so they are made again rather than deleted through another context.

#include <cstdint>

namespace bloc::gl {

// 0 when no context is alive; every new context gets a new number.
std::uint64_t liveContext();
std::uint64_t beginContext();
void endContext();

// True if `context` is the live one, so objects made in it may be used and deleted.
inline bool isLive(std::uint64_t context) { return context != 0 && context == liveContext(); }

}  // namespace bloc::gl
