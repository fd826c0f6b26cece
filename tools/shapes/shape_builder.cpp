/*
 * Builds meshes with hard edges from flat faces. Every face, whether polygon, grid or ring, ends
 * up in ShapeBuilder::face, which checks it, winds its triangles to match an outward hint and
 * appends its own vertices with one shared normal. addBevelledBody and addTurnedBody break whole
 * bodies into such faces, while boxBody and prismAlongX only describe bodies for bevelling. Faces
 * gather in the builder until build turns them into a mesh. Bad geometry throws std::logic_error
 * rather than producing a broken mesh.
 */
#include "shape_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace bloc::shapes {
namespace {

constexpr double kFlat = 1e-9;  // how far from its plane a face point may stray, relative to its size

Point centroid(std::span<const Point> points) {
  Point sum(0.0);
  for (const Point& p : points) sum += p;
  return sum / static_cast<double>(points.size());
}

// Twice the area of a flat polygon, along its normal (Newell's method).
Point areaVector(std::span<const Point> loop) {
  Point sum(0.0);
  for (std::size_t i = 0; i < loop.size(); ++i) sum += glm::cross(loop[i], loop[(i + 1) % loop.size()]);
  return sum;
}

// The end point b is left out, so that the sides of a loop can be chained without repeating their
// corners.
std::vector<Point> between(Point a, Point b, int cells) {
  std::vector<Point> points;
  for (int k = 0; k < cells; ++k) points.push_back(a + (b - a) * (static_cast<double>(k) / cells));
  return points;
}

// Where three bevels meet, a triangle; four need not be flat, so two triangles, split along
// the diagonal that makes the corner bulge out.
void addCorner(ShapeBuilder& builder, std::span<const Point> loop, Point outward) {
  if (loop.size() == 3) {
    builder.polygon(loop, outward);
    return;
  }
  if (loop.size() != 4) throw std::logic_error("a bevelled corner may join three or four faces");
  // The plane of the first three points, facing outwards, is the reference. If the fourth point
  // lies on or below it, folding along 0-2 bulges out; if it lies above, that fold would be a dent
  // and 1-3 is used instead.
  Point n = glm::cross(loop[1] - loop[0], loop[2] - loop[0]);
  if (glm::dot(n, outward) < 0) n = -n;
  const bool firstDiagonal = glm::dot(loop[3] - loop[0], n) <= 0;
  const int split[2][6] = {{0, 1, 2, 0, 2, 3}, {1, 2, 3, 1, 3, 0}};
  const int* s = split[firstDiagonal ? 0 : 1];
  for (int t = 0; t < 6; t += 3) {
    const Point triangle[3] = {loop[s[t]], loop[s[t + 1]], loop[s[t + 2]]};
    builder.polygon(triangle, outward);
  }
}

}  // namespace

// Adds one flat face; the triangles index into points and may be wound either way. All checks come
// before anything is stored, so a refused face leaves the builder unchanged. Vertices are not
// shared with other faces, which keeps the shading flat.
void ShapeBuilder::face(std::span<const Point> points, std::span<const int> triangles, Point outward) {
  if (points.size() < 3 || triangles.empty() || triangles.size() % 3 != 0) {
    throw std::logic_error("a face needs three points and whole triangles");
  }
  double size = 0.0;
  // The largest distance from the first point serves as the face's size, so the tolerances below
  // work alike for small and large shapes.
  for (const Point& p : points) size = std::max(size, glm::length(p - points[0]));
  std::vector<int> wound(triangles.begin(), triangles.end());
  Point normal(0.0);
  for (std::size_t t = 0; t < wound.size(); t += 3) {
    const Point a = points[wound[t]], b = points[wound[t + 1]], c = points[wound[t + 2]];
    Point area = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area, so it is compared with the size squared: at
    // size 100 it must exceed 1e-8. Three points in a line fail here.
    if (glm::length(area) <= 1e-12 * size * size) {
      throw std::logic_error("a face has a triangle without area");
    }
    // Swapping two indices reverses the winding, so that each triangle's cross product points to
    // the outward side.
    if (glm::dot(area, outward) < 0) {
      std::swap(wound[t + 1], wound[t + 2]);
      area = -area;
    }
    // Summing the area vectors weights each triangle by its area, so slivers hardly affect the
    // normal.
    normal += area;
  }
  normal = glm::normalize(normal);
  // Both vectors have length 1, so this is a cosine. A hint within about 0.06 degrees of the
  // face's plane cannot reliably tell which side is out.
  if (glm::dot(normal, glm::normalize(outward)) < 1e-3) {
    throw std::logic_error("a face lies along its outward hint");
  }
  for (const Point& p : points) {
    if (std::abs(glm::dot(p - points[0], normal)) > kFlat * size) {
      throw std::logic_error("a face is not flat");
    }
  }
  // The triangles count from the face's own first point, so they are shifted by the number of
  // vertices already stored.
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  for (const Point& p : points) {
    vertices_.push_back(p);
    normals_.push_back(normal);
  }
  for (int index : wound) indices_.push_back(first + static_cast<std::uint32_t>(index));
}

// A fan from the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4). The polygon must be
// convex, and a fan triangle whose corners lie in a line makes face throw.
void ShapeBuilder::polygon(std::span<const Point> corners, Point outward) {
  std::vector<int> triangles;
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
    triangles.insert(triangles.end(), {0, i, i + 1});
  }
  face(corners, triangles, outward);
}

// A fan from an added middle point, which has index n after the n boundary points. Unlike polygon
// it copes with extra points along a straight side, since no triangle lies wholly on that side.
void ShapeBuilder::polygonAroundCentre(std::span<const Point> boundary, Point outward) {
  std::vector<Point> points(boundary.begin(), boundary.end());
  points.push_back(centroid(boundary));
  const int n = static_cast<int>(boundary.size());
  std::vector<int> triangles;
  for (int i = 0; i < n; ++i) triangles.insert(triangles.end(), {n, i, (i + 1) % n});
  face(points, triangles, outward);
}

// The corners a, b, c, d go round the face: across divides the side from a to b, along the side
// from b to c. All the points must lie in one plane, as face requires.
void ShapeBuilder::grid(Point a, Point b, Point c, Point d, int across, int along, Point outward) {
  std::vector<Point> points;
  for (int j = 0; j <= along; ++j) {
    const double v = static_cast<double>(j) / along;
    for (int i = 0; i <= across; ++i) {
      const double u = static_cast<double>(i) / across;
      points.push_back((a * (1 - u) + b * u) * (1 - v) + (d * (1 - u) + c * u) * v);
    }
  }
  std::vector<int> triangles;
  const int row = across + 1;
  for (int j = 0; j < along; ++j) {
    for (int i = 0; i < across; ++i) {
      const int p = j * row + i;
      // Rows are stored one after another. With across = 3 a row has 4 points, so cell i = 1, j =
      // 1 starts at p = 5 and gives (5,6,10) and (5,10,9).
      triangles.insert(triangles.end(), {p, p + 1, p + row + 1, p, p + row + 1, p + row});
    }
  }
  face(points, triangles, outward);
}

// Fills the area between two loops. The points are sorted by angle around the hole's centre, so
// either loop may come in any order, but seen from that centre each must run round without
// doubling back.
void ShapeBuilder::ring(std::span<const Point> outer, std::span<const Point> inner, Point outward) {
  const Point normal = glm::normalize(outward);
  // u and v span the face's plane. The helper axis is switched when the normal is close to y,
  // because the cross product of nearly parallel vectors has no dependable direction.
  const Point u =
      glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9 ? Point(0, 1, 0) : Point(1, 0, 0)));
  const Point v = glm::cross(normal, u);
  const Point centre = centroid(inner);
  const auto byAngle = [&](std::span<const Point> loop) {
    std::vector<std::pair<double, Point>> sorted;
    for (const Point& p : loop) {
      double angle = std::atan2(glm::dot(p - centre, v), glm::dot(p - centre, u));
      if (angle < 0) angle += glm::two_pi<double>();
      sorted.emplace_back(angle, p);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first point is repeated a full turn later, so the zip below can look one point ahead
    // even from the last one.
    sorted.emplace_back(sorted.front().first + glm::two_pi<double>(), sorted.front().second);
    return sorted;
  };
  const auto o = byAngle(outer);
  const auto in = byAngle(inner);
  const int no = static_cast<int>(outer.size()), ni = static_cast<int>(inner.size());
  std::vector<Point> points;
  for (int k = 0; k < no; ++k) points.push_back(o[k].second);
  for (int k = 0; k < ni; ++k) points.push_back(in[k].second);
  // Zip the loops together by angle: each step moves along whichever loop comes next.
  std::vector<int> triangles;
  // i and j count the steps taken along the outer and inner loop. Each step adds one triangle, so
  // 4 outer and 8 inner points give 12 triangles.
  int i = 0, j = 0;
  while (i < no || j < ni) {
    if (j == ni || (i < no && o[i + 1].first <= in[j + 1].first)) {
      // Steps along the outer loop. Once the inner loop is finished j equals ni, and the remainder
      // brings it back to its first point.
      triangles.insert(triangles.end(), {i, no + j % ni, (i + 1) % no});
      ++i;
    } else {
      triangles.insert(triangles.end(), {i % no, no + j, no + (j + 1) % ni});
      ++j;
    }
  }
  // Overlapping triangles would cover more than the ring.
  double covered = 0.0;
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    const Point a = points[triangles[t]], b = points[triangles[t + 1]], c = points[triangles[t + 2]];
    covered += glm::length(glm::cross(b - a, c - a));
  }
  const std::span<const Point> sorted(points);
  // Both figures are twice the area: a 4 by 4 square with a 2 by 2 hole gives 32 - 8 = 24.
  const double ring = glm::length(areaVector(sorted.first(no))) - glm::length(areaVector(sorted.subspan(no)));
  if (std::abs(covered - ring) > 1e-9 * ring) throw std::logic_error("a ring's triangles overlap");
  face(points, triangles, outward);
}

// Geometry is kept in double precision until here, where positions and normals become floats. The
// builder itself is not changed.
std::unique_ptr<Mesh> ShapeBuilder::build(std::string name) const {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  std::vector<glm::vec3> vertices(vertices_.begin(), vertices_.end());
  std::vector<glm::vec3> normals(normals_.begin(), normals_.end());
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  mesh->setIndices(indices_);
  return mesh;
}

// Replaces a convex body's sharp edges and corners with flat bevels in three passes: shrunken
// faces, strips along the edges, and polygons at the corners. All three use the same inset points,
// which is what makes them meet. Faces may be listed in either winding, as outward is judged from
// the body's centre.
void addBevelledBody(ShapeBuilder& builder, const ConvexBody& body, const BevelOptions& options) {
  const Point centre = centroid(body.corners);
  // The faces and the strip beside an edge may ask for it in opposite directions. Different
  // answers would divide the shared line at different points and leave the pieces not matching.
  const auto cells = [&](int a, int b) {
    const int forward = options.segments(a, b);
    if (forward < 1 || forward != options.segments(b, a)) {
      throw std::logic_error("an edge's cell count must be positive and the same both ways");
    }
    return forward;
  };

  // Each face's corners moved inwards, within its plane, to the bevel's distance from its edges.
  std::vector<std::vector<Point>> inset(body.faces.size());
  std::vector<Point> normals(body.faces.size());
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    std::vector<Point> loop;
    for (int c : body.faces[f]) loop.push_back(body.corners[c]);
    const Point middle = centroid(loop);
    Point normal = glm::normalize(areaVector(loop));
    // In a convex body the way from the centre to a face's middle points outwards, which settles
    // the normal's sign.
    if (glm::dot(normal, middle - centre) < 0) normal = -normal;
    normals[f] = normal;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto inward = [&](Point from, Point to) {
        Point m = glm::normalize(glm::cross(normal, to - from));
        return glm::dot(m, middle - from) < 0 ? -m : m;
      };
      const Point m1 = inward(loop[(i + n - 1) % n], loop[i]);
      const Point m2 = inward(loop[i], loop[(i + 1) % n]);
      // m1 and m2 are unit vectors pointing inwards from the two edges at this corner. Dividing by
      // 1 + m1·m2 puts the point exactly one bevel from both: at a right angle the product is 0,
      // so a bevel of 0.1 moves the corner by 0.1 along each.
      inset[f].push_back(loop[i] + (m1 + m2) * (options.bevel / (1 + glm::dot(m1, m2))));
    }
  }

  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    const auto& corners = body.faces[f];
    const auto& q = inset[f];
    const std::size_t n = corners.size();
    std::vector<int> counts;
    std::vector<Point> boundary;
    for (std::size_t i = 0; i < n; ++i) {
      counts.push_back(cells(corners[i], corners[(i + 1) % n]));
      for (const Point& p : between(q[i], q[(i + 1) % n], counts.back())) boundary.push_back(p);
    }
    const bool divided = std::any_of(counts.begin(), counts.end(), [](int c) { return c > 1; });
    // The hole goes into the face whose normal matches holeNormal, which must have length 1 for
    // this comparison to work.
    if (options.holeNormal && glm::dot(normals[f], *options.holeNormal) > 1 - 1e-9) {
      builder.ring(boundary, options.hole, normals[f]);
    } else if (n == 4 && counts[0] == counts[2] && counts[1] == counts[3]) {
      // Equal counts on opposite sides allow a regular grid: 2, 3, 2, 3 becomes 2 by 3 cells.
      builder.grid(q[0], q[1], q[2], q[3], counts[0], counts[1], normals[f]);
    } else if (!divided) {
      builder.polygon(q, normals[f]);
    } else {
      // Some side is divided but the counts fit no grid. A fan from a corner could hit points in a
      // line, so the centre is used.
      builder.polygonAroundCentre(boundary, normals[f]);
    }
  }

  // Edge strips, each between the two faces that share the edge.
  std::map<std::pair<int, int>, std::vector<std::size_t>> edgeFaces;
  // Keeps the edges in the order the faces first mention them, so the strips follow the face list
  // rather than the map's sorting.
  std::vector<std::pair<int, int>> order;
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    const auto& corners = body.faces[f];
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const int a = corners[i], b = corners[(i + 1) % corners.size()];
      const std::pair key(std::min(a, b), std::max(a, b));
      if (edgeFaces[key].empty()) order.push_back(key);
      edgeFaces[key].push_back(f);
    }
  }
  const auto insetAt = [&](std::size_t f, int corner) {
    const auto& corners = body.faces[f];
    return inset[f][std::find(corners.begin(), corners.end(), corner) - corners.begin()];
  };
  for (const auto& key : order) {
    const auto& faces = edgeFaces[key];
    // An edge with one face means the body is open, and one with three or more leaves no single
    // strip to draw.
    if (faces.size() != 2) throw std::logic_error("a body's edge must join exactly two faces");
    const auto [a, b] = key;
    const Point middle = (body.corners[a] + body.corners[b]) * 0.5;
    // Both long sides of the strip run parallel to the original edge, so it is flat. It has the
    // edge's cell count lengthwise and a single cell across.
    builder.grid(insetAt(faces[0], a), insetAt(faces[0], b), insetAt(faces[1], b), insetAt(faces[1], a),
                 cells(a, b), 1, middle - centre);
  }

  // Corner polygons: the faces' inset points around each corner, walking from face to face
  // across the edges that meet there.
  for (int v = 0; v < static_cast<int>(body.corners.size()); ++v) {
    // The corners before and after v in face f, which are the far ends of the two edges through
    // which the walk can enter or leave that face.
    const auto neighbours = [&](std::size_t f) {
      const auto& corners = body.faces[f];
      const std::size_t n = corners.size();
      const std::size_t i = std::find(corners.begin(), corners.end(), v) - corners.begin();
      return std::pair(corners[(i + n - 1) % n], corners[(i + 1) % n]);
    };
    const auto first =
        std::find_if(body.faces.begin(), body.faces.end(), [&](const std::vector<int>& corners) {
          return std::find(corners.begin(), corners.end(), v) != corners.end();
        });
    if (first == body.faces.end()) continue;
    std::size_t current = first - body.faces.begin();
    const int start = neighbours(current).first;
    int towards = neighbours(current).second;
    std::vector<Point> loop{insetAt(current, v)};
    // Crosses the edge from v to towards into the other face, then leaves by that face's other
    // edge, until it is back at the starting edge. Comparing with towards makes this work
    // whichever way each face is wound. At corner 7 of a box the walk goes towards 5, 6 and 3 and
    // collects three points.
    while (towards != start) {
      const auto& faces = edgeFaces[{std::min(v, towards), std::max(v, towards)}];
      current = faces[0] == current ? faces[1] : faces[0];
      const auto [p, n] = neighbours(current);
      towards = p == towards ? n : p;
      loop.push_back(insetAt(current, v));
    }
    addCorner(builder, loop, body.corners[v] - centre);
  }
}

ConvexBody boxBody(Point low, Point high) {
  ConvexBody body;
  // The bits of the index choose low or high for x, y and z: corner 5 is high x, low y, high z.
  for (int i = 0; i < 8; ++i) {
    body.corners.emplace_back(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
  }
  // +x first, so a box's first vertex lies on its +x side.
  body.faces = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  return body;
}

// The profile holds z first and y second, and must be convex. Corners 0 to n-1 lie at x0 and
// corner n + i lies opposite corner i at x1.
ConvexBody prismAlongX(std::span<const glm::dvec2> zyProfile, double x0, double x1) {
  ConvexBody body;
  const int n = static_cast<int>(zyProfile.size());
  for (double x : {x0, x1}) {
    for (const glm::dvec2& zy : zyProfile) body.corners.emplace_back(x, zy.y, zy.x);
  }
  std::vector<int> near(n), far(n);
  std::iota(near.begin(), near.end(), 0);
  std::iota(far.begin(), far.end(), n);
  body.faces.push_back(near);
  body.faces.push_back(far);
  // The remainder closes the profile: with n = 4 the last side is {3, 0, 4, 7}.
  for (int i = 0; i < n; ++i) body.faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
  return body;
}

// Points evenly spaced around the y axis, starting at angle turn and going from +x towards +z. At
// radius 0 they all coincide on the axis.
std::vector<Point> turnedLoop(double radius, double y, int sides, double turn) {
  std::vector<Point> loop;
  for (int k = 0; k < sides; ++k) {
    const double angle = turn + glm::two_pi<double>() * k / sides;
    loop.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
  }
  return loop;
}

// Turns a profile of (radius, height) points about the y axis, one band of flat panels per profile
// step. Each point goes through turning.place, which has to keep panels flat or face throws.
void addTurnedBody(ShapeBuilder& builder, std::span<const glm::dvec2> profile, const Turning& turning) {
  const int sides = turning.sides;
  const auto placed = [&](std::vector<Point> points) {
    for (Point& p : points) p = turning.place(p);
    return points;
  };
  // A direction at a point of the body, carried along by the placement.
  const auto direction = [&](Point at, Point d) { return turning.place(at + d) - turning.place(at); };
  for (std::size_t s = 0; s + 1 < profile.size(); ++s) {
    const glm::dvec2 from = profile[s], to = profile[s + 1];
    if (from.x == 0 && to.x == 0) throw std::logic_error("a turned profile runs along its axis");
    // The profile runs up the outside, so out is to its right.
    const glm::dvec2 out(to.y - from.y, from.x - to.x);
    // For a plain cylinder, (0,0) to (2,0) gives out = (0,-2), down; (2,0) to (2,3) gives (3,0),
    // away from the axis; (2,3) to (0,3) gives (0,2), up.
    const std::vector<Point> lower = turnedLoop(from.x, from.y, sides, turning.turn);
    const std::vector<Point> upper = turnedLoop(to.x, to.y, sides, turning.turn);
    // A level step that touches the axis is a full disc, so it becomes one polygon instead of a
    // ring of triangles.
    if ((from.x == 0 || to.x == 0) && from.y == to.y) {
      const std::vector<Point> cap = placed(from.x == 0 ? upper : lower);
      const Point outward = direction(Point(0, from.y, 0), Point(0, out.y, 0));
      if (turning.centredTop && out.y > 0) {
        builder.polygonAroundCentre(cap, outward);
      } else {
        builder.polygon(cap, outward);
      }
      continue;
    }
    for (int k = 0; k < sides; ++k) {
      const int next = (k + 1) % sides;
      // Half a step further on is the middle of the panel, where the outward direction matches the
      // panel's own.
      const double angle = turning.turn + glm::two_pi<double>() * (k + 0.5) / sides;
      const Point at((from.x + to.x) * 0.5 * std::cos(angle), (from.y + to.y) * 0.5,
                     (from.x + to.x) * 0.5 * std::sin(angle));
      const Point outward = direction(at, Point(out.x * std::cos(angle), out.y, out.x * std::sin(angle)));
      if (from.x == 0) {
        // All points of a loop at radius 0 are the same, so its first one serves as the tip.
        // Passing four corners with the tip twice would make a triangle without area, which face
        // refuses.
        builder.polygon(placed({lower[0], upper[k], upper[next]}), outward);
      } else if (to.x == 0) {
        builder.polygon(placed({lower[k], lower[next], upper[0]}), outward);
      } else {
        builder.polygon(placed({lower[k], lower[next], upper[next], upper[k]}), outward);
      }
    }
  }
}

}  // namespace bloc::shapes
