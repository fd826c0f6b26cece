#pragma once
// Building blocks for the canonical part shapes: flat faces (each with its own vertices and one
// normal), bevelled convex bodies and turned (lathe) bodies. Work is in double precision; the
// finished mesh is in the engine's floats.
//
// Every face is wound clockwise seen from outside, so cross(b - a, c - a) points out. Callers
// say which way "out" is with a hint direction; the builder winds each triangle to match and
// refuses faces that are not flat or have triangles without area.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace bloc::shapes {

using Point = glm::dvec3;

class ShapeBuilder {
 public:
  // A flat convex polygon, corners in order around it, triangulated as a fan from corner 0.
  void polygon(std::span<const Point> corners, Point outward);
  // The same around a centre point, for polygons whose sides carry extra points in line.
  void polygonAroundCentre(std::span<const Point> boundary, Point outward);
  // A flat quadrilateral a, b, c, d (in order around it) cut into `across` x `along` cells:
  // `across` runs from a to b, `along` from a to d. (across + 1) * (along + 1) vertices.
  void grid(Point a, Point b, Point c, Point d, int across, int along, Point outward);
  // A flat ring between two loops around the same centre (their points in any order, they are
  // sorted by angle): `outer` encloses `inner`. Their points are joined directly, so the ring
  // has no points of its own.
  void ring(std::span<const Point> outer, std::span<const Point> inner, Point outward);

  std::size_t vertexCount() const { return vertices_.size(); }
  const std::vector<Point>& vertices() const { return vertices_; }
  std::unique_ptr<Mesh> build(std::string name) const;

 private:
  // One flat face: its points, its triangles (three indices into `points` each) and a
  // direction on its outer side.
  void face(std::span<const Point> points, std::span<const int> triangles, Point outward);

  std::vector<Point> vertices_;
  std::vector<Point> normals_;
  std::vector<std::uint32_t> indices_;
};

// A convex polyhedron given by its corners and faces (corner indices in order around each
// face, either direction). Its edges are bevelled into flat strips and its corners into small
// polygons; each face keeps its plane.
struct ConvexBody {
  std::vector<Point> corners;
  std::vector<std::vector<int>> faces;
};

struct BevelOptions {
  double bevel = 0.03;
  // Cells along the edge between corners a and b (at least 1); the faces and strips on both
  // sides of an edge share its points, so the surface has no cracks or T-junctions.
  std::function<int(int a, int b)> segments = [](int, int) { return 1; };
  // A face whose outward normal is `holeNormal` becomes a ring around these points (in angular
  // order), where a turned body joins it.
  std::optional<Point> holeNormal;
  std::vector<Point> hole;
};

// Adds the bevelled body, faces first in the given order, then the edge strips, then the
// corners. A quadrilateral face whose opposite edges have equal cell counts is a grid; another
// face is a plain fan if no edge is divided, else a fan around its centre.
void addBevelledBody(ShapeBuilder& builder, const ConvexBody& body, const BevelOptions& options);

// The corners and faces of an axis-aligned box between `low` and `high`.
ConvexBody boxBody(Point low, Point high);
// A prism along x from x0 to x1 whose cross-section is a convex polygon in the (z, y) plane.
ConvexBody prismAlongX(std::span<const glm::dvec2> zyProfile, double x0, double x1);

// A turned body around the y axis with `sides` flat facets per turn. The profile is a list of
// (radius, y) points from the bottom to the top along the outside; a step between two points
// with radius 0 at one end and the same y is a flat cap (one polygon, a fan around its centre
// for the top cap when `centredTop` is set), one with different y a cone of triangles, and any
// other step a band of quadrilaterals. `turn` rotates the first facet (radians). A profile
// that does not start or end on the axis leaves that end open, for joining a ring of another
// part. `place` (an affine map) moves the body from its own coordinates into the shape's.
struct Turning {
  int sides = 16;
  double turn = 0.0;
  bool centredTop = false;
  std::function<Point(Point)> place = [](Point p) { return p; };
};
void addTurnedBody(ShapeBuilder& builder, std::span<const glm::dvec2> profile, const Turning& turning);
// The points where a turned body with these sides and turn crosses the height y at `radius`.
std::vector<Point> turnedLoop(double radius, double y, int sides, double turn);

}  // namespace bloc::shapes
