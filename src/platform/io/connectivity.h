#pragma once
// "Is the network there?": one blocking GET of a probe address. The catalogue and the play screen
// ask it before offering anything that needs the network (a rewarded video).

#include <chrono>
#include <string_view>

namespace bloc {

struct Connectivity {
  // Short, because the caller's screen waits for the answer.
  static constexpr std::chrono::milliseconds kTimeout{2000};

  // Probes the setting "addresses.connectivityProbe"; offline when it is missing.
  static bool isOnline();
  // Online means an answer with a status from 200 to 298 within the time-out, with or without a
  // body (a probe page commonly answers 204 and nothing else). Every failure reads as offline.
  static bool probe(std::string_view url, std::chrono::milliseconds timeout = kTimeout);
};

}  // namespace bloc
