#pragma once
// The level record that the authoring tool's export writes for a model, made without an engine
// or a window, so that it can run on any thread: the same steps as the export (pivots at the
// centre of their parts, the palette in order of first appearance, the frame measured on the
// play view's screen) and the same arithmetic, so both give the same level text.

#include <cstdint>
#include <functional>

#include "authoring/authoring_scene.h"
#include "level/level_file.h"
#include "platform/core/result.h"
#include "platform/render/box_collider.h"

namespace bloc {

// The box a shape's mesh fills in its own space, by mesh number.
using ShapeBox = std::function<Bounds(int32_t meshNumber)>;

// Refuses a model without groups or with an empty group, as the export does. Each part's mesh
// number is written as it stands: the export's mesh recognition keeps the game's own shapes.
Result<Model> levelOfModel(const AuthoringModel& model, const ShapeBox& shapeBox);

}  // namespace bloc
