#pragma once
// The pieces a house is put together from, each built into a HouseKit in its own groups: the
// plot, walls course by course with their windows and doors, roofs, chimneys, fences, trees.
// A footprint is a rectangle of cells, both corners included; y = 0 is the floor's course.

#include <string>

#include "house_kit.h"

namespace bloc::houses {

struct Palette {
  Colour wall, trim, roof, roofEdge, door, glass, ground, path, foliage, trunk, stone, accent;
};

struct Footprint {
  int x0, z0, x1, z1;
  int width() const { return x1 - x0 + 1; }
  int depth() const { return z1 - z0 + 1; }
  Footprint grown(int by) const { return {x0 - by, z0 - by, x1 + by, z1 + by}; }
};

enum class Roof { GableAlongX, GableAlongZ, Hip, Battlements, Flat };

struct WallOptions {
  int baseY = 0;
  int courses = 3;
  int storeyHeight = 3;  // a row of windows per storey, one course above its floor
  int windowSpacing = 2;  // cells between window centres along a face; 0 for none
  bool tallWindows = false;
  bool door = true;        // in the middle of the front face
  int doorWidth = 1;
  bool trimCorners = true;
  bool trimBands = false;  // a course of trim at the top of each storey
  Colour stripe{0.0f};     // every other course in this colour when it is opaque
};

// Ground slab under the plot and a path from the front to `pathX`.
void plot(HouseKit& kit, const Footprint& area, int pathX, int pathWidth, int frontZ, const Palette& palette);
void floorCourse(HouseKit& kit, const Footprint& area, int y, Colour colour);
// Walls of the footprint from baseY, course by course, then the windows and doors.
void walls(HouseKit& kit, const Footprint& area, const WallOptions& options, const Palette& palette,
           const std::string& label);
// A roof on walls whose last course is topY - 1; returns the y above its highest course.
int roof(HouseKit& kit, const Footprint& area, int topY, Roof kind, int overhang, const Palette& palette,
         const std::string& label);
void chimney(HouseKit& kit, int x, int z, int fromY, int toY, const Palette& palette);
// Posts and rails around the area, open on the front between gapX0 and gapX1.
void fence(HouseKit& kit, const Footprint& area, int gapX0, int gapX1, int postSpacing, Colour colour);
void tree(HouseKit& kit, int x, int z, int height, const Palette& palette);
void porch(HouseKit& kit, int x0, int x1, int frontZ, int baseY, int height, const Palette& palette);
// A lantern on the front face of the cell.
void lantern(HouseKit& kit, glm::ivec3 at, float size, Colour colour);

}  // namespace bloc::houses
