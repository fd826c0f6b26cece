/*
 * Marks the triangles of placed meshes that are covered by a touching, oppositely facing face of
 * another placed mesh. shapeOf() groups a mesh's triangles into flat faces and keeps them until
 * the mesh's version changes; find() places those faces in the common space, pairs parts with
 * overlapping boxes through a grid, and compares the faces of each pair. Only a closed mesh may
 * cover another. A triangle is marked when one convex piece of a covering face takes it in whole;
 * cover put together from several pieces is not recognised.
 */
#include "platform/render/hidden_faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/vec2.hpp>
#include <map>

#include "platform/render/box_collider.h"

namespace bloc {
namespace {

// Normals this close (in cosine) point the same way, or exactly against each other.
constexpr float kSameDirection = 1.0f - 1e-4f;

glm::vec3 cornerOf(const Mesh& mesh, std::uint32_t triangle, int corner) {
  return mesh.vertices()[mesh.indices()[triangle * 3 + static_cast<std::uint32_t>(corner)]];
}

// Every edge, welded by position, has exactly one triangle on each side.
bool isClosed(const Mesh& mesh) {
  // Positions are matched exactly, without a tolerance. Vertices that were split for their normals
  // or texture coordinates get one id again, without which the seams would look like open edges.
  std::map<std::array<float, 3>, std::uint32_t> welded;
  std::vector<std::uint32_t> idOf(mesh.vertexCount());
  for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
    const glm::vec3 p = mesh.vertices()[v];
    // The size is read before the insertion, so a new position gets the next free id, while a
    // repeated one returns the id it already has.
    idOf[v] = welded.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(welded.size())).first->second;
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  const auto& indices = mesh.indices();
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t ids[3] = {idOf[indices[t]], idOf[indices[t + 1]], idOf[indices[t + 2]]};
    // A triangle with two corners in one place has no area and would add edges that bound nothing.
    if (ids[0] == ids[1] || ids[1] == ids[2] || ids[2] == ids[0]) continue;
    for (int e = 0; e < 3; ++e) {
      // Edges are counted by direction. Neighbours wound alike run along their common edge in
      // opposite directions, so a second use in the same direction means a third triangle or a
      // flipped one.
      if (++edges[{ids[e], ids[(e + 1) % 3]}] > 1) return false;
    }
  }
  if (edges.empty()) return false;
  for (const auto& [edge, count] : edges) {
    // An edge from 2 to 5 needs a partner from 5 to 2; without it the surface has a hole there.
    if (!edges.contains({edge.second, edge.first})) return false;
  }
  return true;
}

// A face as placed in the common space.
struct PlacedFace {
  glm::vec3 normal{0.0f};
  float offset = 0.0f;  // normal . x on its plane
  float area = 0.0f;
};

struct Placed {
  std::size_t firstVertex = 0;  // into the placed vertices
  glm::vec3 low{0.0f};
  glm::vec3 high{0.0f};
  float size = 0.0f;  // its smallest extent
  std::vector<PlacedFace> faces;
};

using Point = glm::vec2;

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
float cross2(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// Counter-clockwise convex hull (Andrew's monotone chain).
std::vector<Point> hullOf(std::vector<Point> points) {
  std::sort(points.begin(), points.end(),
            [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  if (points.size() < 3) return points;
  // The lower and the upper chain are built in one array, which needs room for both.
  std::vector<Point> hull(points.size() * 2);
  std::size_t k = 0;
  // The lower chain, left to right. A point that makes no left turn is dropped again, which also
  // removes points in the middle of a straight edge.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross2(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // The upper chain, back from right to left. `lower` stops the popping from eating into the
  // finished lower chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross2(hull[k - 1] - hull[k - 2], points[i - 1] - hull[k - 2]) <= 0.0f) --k;
    hull[k++] = points[i - 1];
  }
  // The upper chain ends on the point the lower one began with, so the last entry is a duplicate.
  hull.resize(k - 1);
  return hull;
}

// The shoelace sum: positive for a counter-clockwise polygon and negative for a clockwise one, a
// sign that find() uses to detect the winding.
float areaOf(const std::vector<Point>& polygon) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i)
    twice += cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
  return 0.5f * twice;
}

// Inside a counter-clockwise convex polygon, or no further outside than `slack`.
bool inside(const std::vector<Point>& polygon, Point p, float slack) {
  // A hull that collapsed to a line or a point covers nothing.
  if (polygon.size() < 3) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i];
    const Point b = polygon[(i + 1) % polygon.size()];
    const float length = glm::length(b - a);
    // The cross product is the distance from the edge's line times the edge's length, negative
    // outside, so scaling the slack avoids a division. With length 2 and slack 0.01, a value of
    // -0.01 is 0.005 outside and passes.
    if (cross2(b - a, p - a) < -slack * length) return false;
  }
  return true;
}

}  // namespace

const HiddenFaces::Shape& HiddenFaces::shapeOf(const Mesh& mesh) {
  Shape& shape = shapes_[&mesh];
  if (shape.version == mesh.version()) return shape;
  shape = {};
  shape.version = mesh.version();
  shape.closed = isClosed(mesh);
  const Bounds box = meshBounds(mesh);
  // The tolerances below are scaled by the mesh's diagonal, so large and small models are grouped
  // alike.
  const float scale = std::max(glm::length(box.size()), 1e-6f);
  std::vector<float> offsets;
  const auto triangles = static_cast<std::uint32_t>(mesh.triangleCount());
  for (std::uint32_t t = 0; t < triangles; ++t) {
    const glm::vec3 a = cornerOf(mesh, t, 0);
    const glm::vec3 n = glm::cross(cornerOf(mesh, t, 1) - a, cornerOf(mesh, t, 2) - a);
    const float length = glm::length(n);
    // A sliver has no dependable normal. It joins no face and therefore is never marked hidden.
    if (length <= 1e-9f * scale * scale) continue;
    const glm::vec3 normal = n / length;
    const float offset = glm::dot(normal, a);
    std::size_t f = 0;
    // Triangles share a face when both normal and plane offset agree, even if they do not touch.
    // The two sides of a thin sheet stay apart because their normals are opposed.
    while (f < shape.faces.size() && !(glm::dot(shape.faces[f].normal, normal) > 1.0f - 1e-5f &&
                                       std::abs(offsets[f] - offset) <= 1e-5f * scale)) {
      ++f;
    }
    if (f == shape.faces.size()) {
      shape.faces.push_back({normal, {}, {}, 0.0f});
      offsets.push_back(offset);
    }
    Face& face = shape.faces[f];
    face.triangles.push_back(t);
    face.area += 0.5f * length;
    for (int c = 0; c < 3; ++c) face.corners.push_back(mesh.indices()[t * 3 + static_cast<std::uint32_t>(c)]);
  }
  for (Face& face : shape.faces) {
    std::sort(face.corners.begin(), face.corners.end());
    // Triangles of one face share vertices: a quad's 0, 1, 2, 0, 2, 3 becomes 0, 1, 2, 3.
    face.corners.erase(std::unique(face.corners.begin(), face.corners.end()), face.corners.end());
  }
  return shape;
}

// Returns one list per placed mesh, in the order given, with a flag for each triangle. An entry
// without a mesh keeps an empty list and takes no part in the search.
std::vector<std::vector<bool>> HiddenFaces::find(std::span<const PlacedMesh> placed) {
  std::vector<std::vector<bool>> hidden(placed.size());
  std::vector<const Shape*> shapes(placed.size(), nullptr);
  std::vector<Placed> parts(placed.size());
  std::vector<glm::vec3> vertices;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Mesh* mesh = placed[i].mesh;
    if (!mesh) continue;
    hidden[i].assign(mesh->triangleCount(), false);
    // These pointers are held while later calls may add shapes, so shapes_ has to be a container
    // whose elements stay put on insertion.
    shapes[i] = &shapeOf(*mesh);
    const glm::mat4& m = placed[i].toSpace;
    // Keeps normals perpendicular under uneven scaling: stretching x by 2 turns the direction (1,
    // 1, 0) into (0.5, 1, 0), where the plain matrix would give (2, 1, 0).
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
    Placed& part = parts[i];
    part.firstVertex = vertices.size();
    part.low = glm::vec3(INFINITY);
    part.high = glm::vec3(-INFINITY);
    for (const glm::vec3& v : mesh->vertices()) {
      const glm::vec3 p(m * glm::vec4(v, 1.0f));
      vertices.push_back(p);
      part.low = glm::min(part.low, p);
      part.high = glm::max(part.high, p);
    }
    // Measured along the mesh's own axes and scaled by the matrix columns, so that turning a thin
    // part does not make it count as thick. A 4 x 4 x 0.5 slab at scale 2 has size 1.
    const glm::vec3 extent = meshBounds(*mesh).size();
    part.size = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
      part.size = std::min(part.size, extent[axis] * glm::length(glm::vec3(m[axis])));
    }
    for (const Face& face : shapes[i]->faces) {
      PlacedFace at;
      at.normal = glm::normalize(normals * face.normal);
      at.offset = glm::dot(at.normal, vertices[part.firstVertex + face.corners.front()]);
      for (std::uint32_t t : face.triangles) {
        const auto corner = [&](int c) {
          return vertices[part.firstVertex + mesh->indices()[t * 3 + static_cast<std::uint32_t>(c)]];
        };
        // The area is measured again after placing, since the transform may scale it; the
        // convexity test compares it with a hull in the same space.
        at.area += 0.5f * glm::length(glm::cross(corner(1) - corner(0), corner(2) - corner(0)));
      }
      part.faces.push_back(at);
    }
  }

  // Candidate neighbours: boxes that overlap, found through a grid of about one part a cell.
  std::vector<float> sizes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (shapes[i]) sizes.push_back(glm::length(parts[i].high - parts[i].low));
  }
  if (sizes.size() < 2) return hidden;
  // The median diagonal sets the cell size, so that one very large or very small part does not
  // decide it.
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  const float cell = std::max(sizes[sizes.size() / 2], 1e-6f);
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid;
  // Each axis keeps its low 21 bits, so -1 becomes 0x1fffff. Far-apart cells can share a key,
  // which costs only extra candidates that the box test drops.
  const auto cellKey = [](std::int64_t x, std::int64_t y, std::int64_t z) {
    return (static_cast<std::uint64_t>(x & 0x1fffff) << 42) |
           (static_cast<std::uint64_t>(y & 0x1fffff) << 21) | static_cast<std::uint64_t>(z & 0x1fffff);
  };
  const auto slackOf = [&](std::size_t i) { return kTouchShare * parts[i].size; };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!shapes[i]) continue;
    const glm::vec3 low = glm::floor((parts[i].low - slackOf(i)) / cell);
    const glm::vec3 high = glm::floor((parts[i].high + slackOf(i)) / cell);
    for (auto x = static_cast<std::int64_t>(low.x); x <= static_cast<std::int64_t>(high.x); ++x) {
      for (auto y = static_cast<std::int64_t>(low.y); y <= static_cast<std::int64_t>(high.y); ++y) {
        for (auto z = static_cast<std::int64_t>(low.z); z <= static_cast<std::int64_t>(high.z); ++z) {
          grid[cellKey(x, y, z)].push_back(static_cast<std::uint32_t>(i));
        }
      }
    }
  }
  std::vector<std::uint64_t> pairs;
  for (const auto& [key, members] : grid) {
    for (std::size_t a = 0; a < members.size(); ++a) {
      for (std::size_t b = a + 1; b < members.size(); ++b) {
        const Placed& p = parts[members[a]];
        const Placed& q = parts[members[b]];
        const float slack = std::max(slackOf(members[a]), slackOf(members[b]));
        // A gap along any single axis is enough to rule out contact.
        if (glm::any(glm::lessThan(p.high + slack, q.low)) || glm::any(glm::lessThan(q.high + slack, p.low)))
          continue;
        // The smaller index goes into the high half, so parts 3 and 7 give the same key from
        // whichever cell they are found in, and repeats can be removed after sorting.
        const auto [first, second] = std::minmax(members[a], members[b]);
        pairs.push_back((static_cast<std::uint64_t>(first) << 32) | second);
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

  // Marks the triangles of face fi of part i that lie inside face fj of part j.
  const auto coverTriangles = [&](std::size_t i, std::size_t fi, std::size_t j, std::size_t fj, float slack) {
    const Face& face = shapes[i]->faces[fi];
    const Face& cover = shapes[j]->faces[fj];
    const PlacedFace& plane = parts[i].faces[fi];
    // The helper axis must not be nearly parallel to the normal, or the cross product would be
    // close to zero.
    const glm::vec3 u = std::abs(plane.normal.x) < 0.9f ? glm::normalize(glm::cross(plane.normal, {1, 0, 0}))
                                                        : glm::normalize(glm::cross(plane.normal, {0, 1, 0}));
    const glm::vec3 v = glm::cross(plane.normal, u);
    // Both faces are flattened with this one basis, so their points can be compared. The distance
    // along the normal is lost here; the caller has already checked it.
    const auto flat = [&](glm::vec3 p) { return Point(glm::dot(p, u), glm::dot(p, v)); };
    const Mesh& coverMesh = *placed[j].mesh;
    const auto coverCorner = [&](std::uint32_t t, int c) {
      return flat(
          vertices[parts[j].firstVertex + coverMesh.indices()[t * 3 + static_cast<std::uint32_t>(c)]]);
    };
    // The covering face as convex pieces: whole when its triangles fill their hull.
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> corners;
    for (std::uint32_t c : cover.corners) corners.push_back(flat(vertices[parts[j].firstVertex + c]));
    std::vector<Point> hull = hullOf(corners);
    const float hullArea = areaOf(hull);
    // An L-shaped face of area 3 cut from a 2 x 2 square has a hull of 3.5. Using that hull would
    // cover the notch too, so such a face is split into its triangles.
    if (std::abs(hullArea - parts[j].faces[fj].area) <= 1e-3f * hullArea) {
      pieces.push_back(std::move(hull));
    } else {
      for (std::uint32_t t : cover.triangles) {
        std::vector<Point> triangle = {coverCorner(t, 0), coverCorner(t, 1), coverCorner(t, 2)};
        // inside() needs counter-clockwise pieces, and a face looking the other way usually
        // appears clockwise in this basis.
        if (areaOf(triangle) < 0.0f) std::swap(triangle[1], triangle[2]);
        pieces.push_back(std::move(triangle));
      }
    }
    const Mesh& mesh = *placed[i].mesh;
    for (std::uint32_t t : face.triangles) {
      const Point a = flat(vertices[parts[i].firstVertex + mesh.indices()[t * 3]]);
      const Point b = flat(vertices[parts[i].firstVertex + mesh.indices()[t * 3 + 1]]);
      const Point c = flat(vertices[parts[i].firstVertex + mesh.indices()[t * 3 + 2]]);
      for (const std::vector<Point>& piece : pieces) {
        // Each piece is convex, so having the three corners inside puts the whole triangle inside,
        // give or take the slack.
        if (inside(piece, a, slack) && inside(piece, b, slack) && inside(piece, c, slack)) {
          hidden[i][t] = true;
          break;
        }
      }
    }
  };

  for (const std::uint64_t pair : pairs) {
    const auto i = static_cast<std::size_t>(pair >> 32);
    const auto j = static_cast<std::size_t>(pair & 0xffffffffu);
    const Shape& si = *shapes[i];
    const Shape& sj = *shapes[j];
    if (!si.closed && !sj.closed) continue;
    // The thinner part sets the tolerance, so a gap that is large compared with it does not count
    // as contact.
    const float slack = kTouchShare * std::min(parts[i].size, parts[j].size);
    const glm::vec3 centre = (parts[j].low + parts[j].high) * 0.5f;
    const glm::vec3 half = (parts[j].high - parts[j].low) * 0.5f;
    for (std::size_t fi = 0; fi < si.faces.size(); ++fi) {
      const PlacedFace& pi = parts[i].faces[fi];
      // Only faces whose plane passes through the other part's box can meet it.
      const float reach = glm::dot(glm::abs(pi.normal), half);
      // `reach` is how far the box extends from its centre along the normal. With normal (1, 0,
      // 0), half width 0.5, centre at x = 3 and the plane at x = 1, the distance 2 exceeds 0.5 and
      // the face is skipped.
      if (std::abs(glm::dot(pi.normal, centre) - pi.offset) > reach + slack) continue;
      for (std::size_t fj = 0; fj < sj.faces.size(); ++fj) {
        const PlacedFace& pj = parts[j].faces[fj];
        if (glm::dot(pi.normal, pj.normal) > -kSameDirection) continue;
        // Opposed normals give one plane offsets of opposite sign: x = 2 is 2 seen along +x and -2
        // along -x, so touching planes add up to about zero.
        if (std::abs(pi.offset + pj.offset) > slack) continue;
        // Cover is tested in both directions, so two equal faces pressed together hide each other
        // when both meshes are closed.
        if (sj.closed) coverTriangles(i, fi, j, fj, slack);
        if (si.closed) coverTriangles(j, fj, i, fi, slack);
      }
    }
  }
  return hidden;
}

}  // namespace bloc
