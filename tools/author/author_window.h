#pragma once
// The interactive authoring window: the model seen by an orbiting camera, buttons for the
// tool's operations and the tool's log.

#include <filesystem>

#include "authoring/editor_commands.h"

namespace bloc {

// Runs until the window is closed; `frames` > 0 stops after that many (with `headless`, for a
// look at it without a screen).
int runAuthorWindow(const std::filesystem::path& input, const ExportOptions& options, bool headless,
                    int frames, const std::optional<std::filesystem::path>& screenshot);

}  // namespace bloc
