// How a canvas hands its widgets to the renderer.
//
// Widgets become runs: consecutive graphics (in drawing order) that sample the same texture
// share one mesh in canvas world space, clipped to their masks. Each run is a blended
// MeshRenderer on an object of its own, all on the canvas plane; their sorting orders lie below
// any a game would give, so the renderer draws the runs first and in drawing order, and 3D
// meshes in widgets after them. The canvas camera is orthographic, one world unit a pixel,
// sees the UI layer only and clears only depth, so the canvas lies over what the game's
// cameras drew.
//
// The canvas also claims its whole tree for the UI layer, and clips the 3D meshes below a mask
// to the mask through the renderer's scissor, as the mask clips the widgets.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

constexpr float kCameraDistance = 1000.0f;  // in front of the plane, for meshes in widgets
constexpr float kDepthBehind = 500.0f;
constexpr float kCameraDepth = 100.0f;  // after the game's cameras
constexpr int kFirstRunOrder = std::numeric_limits<int>::min();

struct Run {
  std::shared_ptr<Texture> texture;
  UiMesh mesh;  // positions are screen pixels
};

struct Drawn {
  const Graphic* graphic;
  std::optional<Rect> clip;  // screen pixels; none without masks above
};

std::optional<Rect> narrowed(const std::optional<Rect>& clip, const Rect& r) {
  if (!clip) return r;
  const float left = std::max(clip->x, r.x);
  const float bottom = std::max(clip->y, r.y);
  const float right = std::min(clip->x + clip->width, r.x + r.width);
  const float top = std::min(clip->y + clip->height, r.y + r.height);
  return Rect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.width > 0.0f && a.height > 0.0f && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

// The pixels whose centres lie inside, as the rasteriser fills the clipped widgets.
RectInt pixelsOf(const Rect& r) {
  const auto left = static_cast<int>(std::lround(r.x));
  const auto bottom = static_cast<int>(std::lround(r.y));
  const auto right = static_cast<int>(std::lround(r.x + r.width));
  const auto top = static_cast<int>(std::lround(r.y + r.height));
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

// Puts the object and everything below it in the UI layer (hidden ones too, so that they never
// show in a game camera once shown), clips their 3D meshes to the masks above them and lists
// the graphics to draw, in drawing order, with the masks' clip. A mask clips what is below it,
// not its own object. It runs over every object below the canvas each frame, so each object's
// components are looked at once, the final kinds by their exact type.
void claim(SceneObject& object, std::optional<Rect> clip, bool shown, std::vector<Drawn>& out) {
  object.layer = kUiLayer;
  shown = shown && object.activeSelf();
  const RectTransform* rt = nullptr;
  const RectMask* mask = nullptr;
  const std::size_t firstGraphic = out.size();
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* c = object.component(i);
    if (c->destroyed()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(MeshRenderer)) {
      static_cast<MeshRenderer*>(c)->clipRect = clip ? std::optional<RectInt>(pixelsOf(*clip)) : std::nullopt;
    } else if (type == typeid(RectTransform)) {
      if (!rt) rt = static_cast<const RectTransform*>(c);
    } else if (type == typeid(RectMask)) {
      if (!mask) mask = static_cast<const RectMask*>(c);
    } else if (shown) {
      // Every object above is active, so an enabled graphic is active and enabled.
      if (const auto* g = dynamic_cast<const Graphic*>(c); g && g->enabled()) out.push_back({g, clip});
    }
  }
  if (shown) {
    // A long row in a scroll view is mostly outside it: those widgets cost nothing.
    if (clip && rt) {
      const Rect area = rt->screenRect();
      const auto outside = [&](const Drawn& d) {
        return d.graphic->drawsInsideItsRect() && !overlaps(*clip, area);
      };
      out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(firstGraphic), out.end(), outside),
                out.end());
    }
    if (mask && mask->enabled() && rt) clip = narrowed(clip, rt->screenRect());
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) claim(*object.child(i), clip, shown, out);
}

UiVertex lerp(const UiVertex& a, const UiVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          a.color + (b.color - a.color) * t};
}

// Keeps the part of a convex polygon on the inner side of one edge of the clip rectangle.
void clipEdge(std::vector<UiVertex>& polygon, int axis, float bound, bool keepBelow) {
  std::vector<UiVertex> kept;
  const auto inside = [&](const UiVertex& v) {
    return keepBelow ? v.position[axis] <= bound : v.position[axis] >= bound;
  };
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const UiVertex& a = polygon[i];
    const UiVertex& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) kept.push_back(a);
    if (inside(a) != inside(b)) {
      kept.push_back(lerp(a, b, (bound - a.position[axis]) / (b.position[axis] - a.position[axis])));
    }
  }
  polygon.swap(kept);
}

// Adds one triangle, clockwise as the camera sees it, cut to the clip rectangle.
void addTriangle(UiMesh& out, std::vector<UiVertex> polygon, const std::optional<Rect>& clip) {
  if (clip) {
    clipEdge(polygon, 0, clip->x, false);
    clipEdge(polygon, 0, clip->x + clip->width, true);
    clipEdge(polygon, 1, clip->y, false);
    clipEdge(polygon, 1, clip->y + clip->height, true);
  }
  if (polygon.size() < 3) return;
  const glm::vec2 ab = polygon[1].position - polygon[0].position;
  const glm::vec2 ac = polygon[2].position - polygon[0].position;
  // A mirrored widget turns its triangles round; the renderer culls those.
  if (ab.x * ac.y - ab.y * ac.x > 0.0f) std::reverse(polygon.begin(), polygon.end());
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), polygon.begin(), polygon.end());
  for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i)
    out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
}

void append(UiMesh& out, const Graphic& graphic, const std::optional<Rect>& clip) {
  UiMesh local = graphic.mesh();
  const glm::mat4& toWorld = graphic.transform().localToWorld();
  for (UiVertex& v : local.vertices) v.position = glm::vec2(toWorld * glm::vec4(v.position, 0.0f, 1.0f));
  for (std::size_t i = 0; i + 2 < local.indices.size(); i += 3) {
    addTriangle(out,
                {local.vertices[local.indices[i]], local.vertices[local.indices[i + 1]],
                 local.vertices[local.indices[i + 2]]},
                clip);
  }
}

// Whether `mesh` already holds the run, as fill() would leave it.
bool holds(const Mesh& mesh, const UiMesh& run) {
  const auto& positions = mesh.vertices();
  const auto& colours = mesh.colors();
  const auto& uvs = mesh.uvs();
  if (positions.size() != run.vertices.size() || colours.size() != run.vertices.size() ||
      uvs.size() != run.vertices.size() || mesh.indices() != run.indices) {
    return false;
  }
  for (std::size_t i = 0; i < run.vertices.size(); ++i) {
    const UiVertex& v = run.vertices[i];
    if (positions[i] != glm::vec3(v.position, 0.0f) || colours[i] != v.color || uvs[i] != v.uv) return false;
  }
  return true;
}

// Fills `mesh` with the run, unless it holds it already: a mesh that is set again is sent to
// the GPU again, and most frames change nothing in the UI.
void fill(Mesh& mesh, const UiMesh& run) {
  if (holds(mesh, run)) return;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec4> colours;
  std::vector<glm::vec2> uvs;
  positions.reserve(run.vertices.size());
  colours.reserve(run.vertices.size());
  uvs.reserve(run.vertices.size());
  for (const UiVertex& v : run.vertices) {
    positions.emplace_back(v.position, 0.0f);
    colours.push_back(v.color);
    uvs.push_back(v.uv);
  }
  mesh.setNormals(std::vector<glm::vec3>(positions.size(), glm::vec3(0.0f, 0.0f, -1.0f)));
  mesh.setVertices(std::move(positions));
  mesh.setColors(std::move(colours));
  mesh.setUvs(std::move(uvs));
  mesh.setIndices(run.indices);
}

}  // namespace

void Canvas::draw() {
  if (!topmost()) return;
  if (!drawing_) {
    SceneObject& holder = engine().createObject("UI camera of " + object().name());
    holder.layer = kUiLayer;
    holder.addComponent<Camera>();
    drawing_ = holder;
    runs_.clear();
  }
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  drawing_->transform().setPosition({screen * 0.5f, planeZ() - kCameraDistance});
  Camera& camera = *drawing_->getComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = screen.y * 0.5f;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = kCameraDistance + kDepthBehind;
  camera.clearFlags = CameraClear::Depth;
  camera.cullingMask = layerBit(kUiLayer);
  camera.depth = kCameraDepth + static_cast<float>(sortingOrder);

  std::vector<Drawn> drawn;
  claim(object(), std::nullopt, object().activeInHierarchy(), drawn);
  std::vector<Run> runs;
  for (const auto& [graphic, clip] : drawn) {
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) continue;
    std::shared_ptr<Texture> texture = graphic->texture();
    if (runs.empty() || runs.back().texture != texture) runs.push_back({std::move(texture), {}});
    append(runs.back().mesh, *graphic, clip);
  }

  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (k == runs_.size() || !runs_[k]) {
      SceneObject& holder = drawing_->createChild("run " + std::to_string(k));
      holder.layer = kUiLayer;
      auto material = std::make_shared<Material>(glm::vec4(1.0f), false);
      // Sprites and glyphs carry their own alpha.
      material->blend = true;
      auto& renderer =
          holder.addComponent<MeshRenderer>(std::make_shared<Mesh>("UI run"), std::move(material));
      renderer.sortingOrder = kFirstRunOrder + static_cast<int>(k);
      if (k == runs_.size()) {
        runs_.emplace_back(renderer);
      } else {
        runs_[k] = renderer;
      }
    }
    MeshRenderer& renderer = *runs_[k];
    renderer.object().setActive(true);
    renderer.transform().setLocalPosition({-screen * 0.5f, kCameraDistance});
    renderer.sharedMaterial->texture = runs[k].texture;
    fill(*renderer.mesh, runs[k].mesh);
  }
  for (std::size_t k = runs.size(); k < runs_.size(); ++k) {
    if (runs_[k]) runs_[k]->object().setActive(false);
  }
}

}  // namespace bloc
