#pragma once
// The seven canonical part shapes, mesh numbers 0 to 6, each named by its number, in two sets.
//
// The authoring tool tells shapes apart by vertex count, and the two 639-vertex shapes by the
// first vertex's x (times 10, truncated), so every count below is exact and the builders
// reach it with real detail: bevels, divided faces, rings and bands. Shapes fit the cube of
// side 1 around the origin, except the pillar, which fits the cube of side 2 (its first vertex
// must lie at x 0.9 to 1), and the decoration, which is modelled 15/2500 as large because part
// buttons show it 2500/15 times larger than the rest.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/mesh.h"

namespace bloc::shapes {

inline constexpr int kShapeCount = 7;

struct ShapeIdentity {
  std::size_t vertexCount;
  std::optional<int> firstXTenths;  // trunc(first vertex x * 10), where the tool looks at it
};

inline constexpr ShapeIdentity kShapeIdentities[kShapeCount] = {
    {292, {}}, {640, {}}, {580, {}}, {446, {}}, {639, 9}, {639, 4}, {232, {}},
};

// Identification meshes are what the authoring tool recognises; render meshes are what the
// game draws: the same surfaces without the extra points that only make up the counts.
enum class MeshSet { Identification, Render };

// Throws std::logic_error if a builder breaks its own rules (a face not flat, a count off).
std::unique_ptr<Mesh> makeShape(int number, MeshSet set);
// Why the authoring tool would not recognise `mesh` as shape `number`, if it would not.
std::optional<std::string> identityProblem(const Mesh& mesh, int number);

}  // namespace bloc::shapes
