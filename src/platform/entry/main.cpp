// The process's entry point. SDL's main header renames it where SDL must own the real one
// (SDL_main on Android); on a desktop it stays main.

#include <SDL_main.h>

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/entry/game_start.h"

int main(int argc, char* argv[]) {
  // What escapes the game ends it, but through the log first, so the log file of the run
  // says why.
  try {
    return bloc::startGame(argc, argv);
  } catch (const std::exception& e) {
    bloc::Log::error(std::string("Stopped by an unexpected error: ") + e.what());
  } catch (...) {
    bloc::Log::error("Stopped by an unexpected error");
  }
  return 1;
}
