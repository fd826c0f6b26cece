#pragma once
// For platform code whose decoder reads a shipped file as it goes (streamed music): an SDL
// stream over it, for the caller to close. Game code never includes this.

#include <string_view>

#include "platform/core/result.h"

struct SDL_RWops;

namespace bloc {

// Refuses names outside the shipped files' index, as ShippedFiles::read does.
Result<SDL_RWops*> openShippedStream(std::string_view name);

}  // namespace bloc
