#pragma once
// For platform code that talks to SDL itself (input, the tool UI): the SDL side of a display
// and of its events. Game code never includes this.

#include <SDL.h>

#include "platform/window/display.h"

namespace bloc {

inline const SDL_Event& sdlEvent(const DisplayEvent& event) {
  return *static_cast<const SDL_Event*>(event.sdlEvent);
}

inline SDL_Window* sdlWindow(const Display& display) {
  return static_cast<SDL_Window*>(display.nativeWindow());
}

}  // namespace bloc
