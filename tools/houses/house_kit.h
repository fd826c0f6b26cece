#pragma once
// A small kit for building house models out of the seven part shapes on a grid of unit cells.
// Cells are filled with colours and merged into stretched blocks at the end; the other shapes
// (slopes, corners, windows, pillars, lanterns) are placed as single parts. Everything lands in
// the group that was chosen last, and groups keep the order in which they were first chosen.

#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "authoring/authoring_scene.h"

namespace bloc::houses {

using Colour = glm::vec4;

// 0xRRGGBB as an opaque colour.
constexpr Colour rgb(unsigned hex) {
  return Colour(static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                static_cast<float>(hex & 0xff) / 255.0f, 1.0f);
}

// The side a piece looks out of or rises towards: front is -z, towards the play camera.
enum class Side { Front, Back, Left, Right };

// Turn about y that makes a piece modelled facing the front face `side`.
float yawFacing(Side side);
glm::ivec3 normalOf(Side side);

inline constexpr int kMesh_Block = 0, kMesh_Slope = 1, kMesh_Corner = 2, kMesh_Slab = 3, kMesh_Pillar = 4,
                     kMesh_Window = 5, kMesh_Lantern = 6;

class HouseKit {
 public:
  // Chooses the group by name, making it at the end of the list if it is new.
  void group(const std::string& name);

  // Fills the cells from `low` to `high` (both included); a later fill takes a cell over.
  void fill(glm::ivec3 low, glm::ivec3 high, Colour colour);
  void cell(glm::ivec3 at, Colour colour) { fill(at, at, colour); }

  // A part placed as it is: `centre` in cell units (cell c spans c to c + 1).
  void piece(int mesh, Colour colour, glm::vec3 centre, float yaw, glm::vec3 scale);
  // A ramp over `length` cells from `start`, rising towards `rise`; it runs along x when it
  // rises to the front or back and along z otherwise.
  void slope(glm::ivec3 start, int length, Side rise, Colour colour);
  // A hip corner rising towards `riseX` (left or right) and `riseZ` (front or back).
  void corner(glm::ivec3 at, Side riseX, Side riseZ, Colour colour);
  // A window frame on the `side` face of the cell.
  void windowFrame(glm::ivec3 at, Side side, Colour colour);

  std::size_t partCount() const;
  // The model with its parts centred on the root, which stands where the play camera sees it
  // whole; groups past `maxGroups` are folded into their smallest neighbours.
  AuthoringModel finish(const std::string& rootName, std::size_t maxGroups) const;

 private:
  using Key = std::tuple<int, int, int>;  // y, z, x: merged runs go along x, then z, then y
  static Key key(glm::ivec3 at) { return {at.y, at.z, at.x}; }
  struct Cell {
    std::size_t group;
    Colour colour;
  };
  std::vector<std::string> groupNames_;
  std::size_t current_ = 0;
  std::map<Key, Cell> cells_;
  std::vector<std::pair<std::size_t, AuthoringPart>> pieces_;

  std::vector<AuthoringPart> mergedBlocks(std::size_t group) const;
};

}  // namespace bloc::houses
