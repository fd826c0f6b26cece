#pragma once
// Pictures of the house models, drawn headless by the game's renderer: a model's catalogue
// picture in the faded look of a house not yet rebuilt (its own colours, paler), a full-colour view for checking it by
// eye, and the category's picture of a few houses side by side in colour.

#include <filesystem>
#include <vector>

#include "authoring/authoring_scene.h"
#include "platform/core/result.h"

namespace bloc::houses {

enum class Look { Muted, Colour };

Status renderHouse(const AuthoringModel& model, Look look, int size, const std::filesystem::path& file);
Status renderRow(const std::vector<AuthoringModel>& models, int width, int height,
                 const std::filesystem::path& file);

}  // namespace bloc::houses
