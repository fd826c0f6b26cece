#pragma once
// Paints voxels as flat-shaded cubes in a parallel projection, back to front, into a picture
// with an alpha channel: the look of the game's models on its icon and its title letters.
// Painted large and scaled down, so the edges come out smooth.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/picture.h"

namespace bloc::tools {

struct Voxel {
  glm::ivec3 cell;
  glm::vec3 colour;
};

// Where a step along each axis moves on the picture, in pixels (y down). The cube faces drawn
// are those facing +x, +y and +z, so the projection must show those.
struct Projection {
  glm::vec2 x;
  glm::vec2 y;
  glm::vec2 z;
};

// RGBA, transparent where no voxel is; the voxels fill the picture with `margin` pixels free.
Picture paintVoxels(std::vector<Voxel> voxels, const Projection& projection, int width, int height,
                    int margin);

// The same picture at a smaller size, each pixel the average of the ones it covers.
Picture shrink(const Picture& picture, int width, int height);

}  // namespace bloc::tools
