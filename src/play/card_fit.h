#pragma once
// How large a part shows in its card in the part strip: with the proportions of its level
// scale and its own turn, as large as fits, measured on its mesh's real bounds. Shapes differ
// in size per unit of scale (a pillar is twice a block, a decoration a few thousandths of it),
// so a part sized by its scale alone can spill out of its card or vanish in it.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bloc {

class Mesh;

// The local scale that gives a part of `mesh`, turned by `rotation`, the proportions of
// `levelScale` and `side` units on its largest side. Without a mesh, or with an empty one,
// the mesh is taken as the unit cube.
glm::vec3 cardFit(const Mesh* mesh, glm::vec3 levelScale, glm::quat rotation, float side);

}  // namespace bloc
