// Preparing the authoring scene: the export as a whole, canonical meshes, duplicate parts and
// fresh groups.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "authoring/editor.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

// What the vertex count (and, for the two shapes that share a count, the first vertex's x)
// says a mesh is: one of the shapes, a mesh of the shared count that is neither (kept as it is),
// or unknown.
struct Recognition {
  // Only Shape lets assignComponents swap the mesh, and only Unknown makes it log an error.
  enum class Kind { Shape, Neither, Unknown } kind;
  // An index into the Editor's shapes, meaningful only when kind is Shape.
  std::size_t shape = 0;
};

// The indices returned here must follow the order of the Editor's shapes, because assignComponents
// uses them there directly.
Recognition recognise(const Mesh& mesh) {
  using Kind = Recognition::Kind;
  switch (mesh.vertexCount()) {
    case 292:
      return {Kind::Shape, 0};
    case 640:
      return {Kind::Shape, 1};
    case 580:
      return {Kind::Shape, 2};
    case 446:
      return {Kind::Shape, 3};
    case 639: {
      // Truncation accepts a band of values rather than one exact float: an x of 0.95 gives 9 and
      // an x of 0.45 gives 4. The sign counts, so -0.95 gives -9 and ends as Neither.
      const float tenths = std::trunc(mesh.vertices().front().x * 10.0f);
      if (tenths == 9.0f) return {Kind::Shape, 4};
      if (tenths == 4.0f) return {Kind::Shape, 5};
      return {Kind::Neither};
    }
    case 232:
      return {Kind::Shape, 6};
    default:
      return {Kind::Unknown};
  }
}

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// Until this runs, character is the holder around the model; afterwards it is the model root,
// which the other methods rely on. It must run once, since a second run would step down from the
// root to its first group.
void Editor::start() {
  SceneObject* root = character ? character->child(0) : nullptr;
  if (!root) {
    Log::error("The editor's character has no model root as its first child", &object());
    return;
  }
  character = root;
  Log::info(root->name(), root);
}

// Logs the problem and returns the same text as the error, so a caller can refuse in one return
// statement. Without a context the log entry points at the editor's own object.
Error Editor::refuse(std::string problem, const SceneObject* context) const {
  Log::error(problem, context ? context : &object());
  return failure(std::move(problem));
}

// Checks what the export needs without changing the scene, so a refusal here leaves the model as
// it was. The first problem found is the one reported.
Status Editor::readiness() const {
  const SceneObject* root = character.get();
  if (!root) return refuse("Nothing to export: there is no model root");
  // SaveData checks the name again, but by then setUp has already moved pivots and renamed parts.
  if (Result<std::string> name = levelFileName(root->name()); !name) return refuse(name.error(), root);
  if (!emptyGroup || !boundary || !material)
    return refuse("The editor's group, boundary or material template is not set");
  if (boundary->childCount() < 4)
    return refuse("The boundary template needs four markers: right, left, top, bottom");
  if (std::ranges::any_of(shapes, [](const auto& mesh) { return !mesh; }))
    return refuse("The editor lacks one of the seven shape meshes");
  if (!Camera::main()) return refuse("The authoring scene has no main camera to measure the frame with");
  // The frame of an earlier export is left out of the count: a root with three children, the last
  // of them such a frame, has two groups to check.
  const std::size_t groups = root->childCount() - (earlierFrame() ? 1 : 0);
  if (groups == 0) return refuse("The model root holds no groups", root);
  for (std::size_t g = 0; g < groups; ++g) {
    const SceneObject& group = *root->child(g);
    // A frame that earlierFrame recognises is outside this loop, so this catches one that is not
    // the last child or has fewer than four markers.
    if (group.name() == "Boundary") {
      return refuse(
          "The model root still holds the \"Boundary\" object of an earlier export; delete it before "
          "exporting again",
          &group);
    }
    if (group.childCount() == 0) return refuse("Group " + inQuotes(group.name()) + " holds no parts", &group);
    for (std::size_t p = 0; p < group.childCount(); ++p) {
      const SceneObject& part = *group.child(p);
      const MeshRenderer* renderer = part.getComponent<MeshRenderer>();
      // WritingJSONFile takes each part's mesh number from its mesh, so a part without one could
      // not be written.
      if (!renderer || !renderer->mesh) {
        return refuse("Part " + inQuotes(part.name()) + " of group " + inQuotes(group.name()) +
                          " has no mesh to export",
                      &part);
      }
    }
  }
  return success();
}

// Looks only at the last child, which is also where WritingJSONFile expects the frame. Returns
// null when there is no root, no child or no match.
SceneObject* Editor::earlierFrame() const {
  SceneObject* root = character.get();
  SceneObject* last = root && root->childCount() > 0 ? root->child(root->childCount() - 1) : nullptr;
  return last && last->name() == "Boundary" && last->childCount() >= 4 ? last : nullptr;
}

// The order matters. The old frame goes first, and at once, because the steps after it treat every
// child of the root as a group. Colours come before writing, since makeColorList renames each part
// to the palette index that WritingJSONFile reads back, and the frame must be in place by then
// too.
Status Editor::setUp() {
  if (Status ready = readiness(); !ready) return ready;
  // Exporting again after a change measures the frame again instead of taking it for a group.
  if (SceneObject* frame = earlierFrame()) engine().destroyNow(*frame);
  assignComponents();
  centerCalculation();
  makeColorList();
  setBoundary(true);
  return WritingJSONFile();
}

// Visits groups in child order and parts in child order within them, which fixes the order in
// which makeColorList numbers the colours. The visitor must not remove or reparent parts: the
// counts are read anew at each step, so the next part would be skipped.
void Editor::forEachPart(const std::function<void(SceneObject& part)>& visit) const {
  SceneObject* root = character.get();
  if (!root) return;
  for (std::size_t g = 0; g < root->childCount(); ++g) {
    SceneObject& group = *root->child(g);
    for (std::size_t p = 0; p < group.childCount(); ++p) visit(*group.child(p));
  }
}

void Editor::assignComponents() {
  forEachPart([this](SceneObject& part) {
    MeshRenderer* renderer = part.getComponent<MeshRenderer>();
    // A part without a renderer or mesh counts as Unknown, so the Shape branch below can use
    // renderer without another check.
    const Recognition found =
        renderer && renderer->mesh ? recognise(*renderer->mesh) : Recognition{Recognition::Kind::Unknown};
    if (found.kind == Recognition::Kind::Unknown) {
      Log::error("Mesh Vertices are not in given Correctly ", &part);
    } else if (found.kind == Recognition::Kind::Shape) {
      renderer->mesh = shapes[found.shape];
    }
    // The check keeps a repeated export from adding a second collider.
    if (!part.getComponent<BoxCollider>()) part.addComponent<BoxCollider>();
  });
}

bool Editor::isClose(glm::vec3 firstPosition, glm::vec3 secondPosition) const {
  return glm::distance(firstPosition, secondPosition) < overlapDistance;
}

// Compares parts only within their own group and keeps the earlier of two that are close. Each
// part is measured against survivors only: with parts at 0, 0.6 and 1.2 times overlapDistance
// along a line, the second is deleted and the third stays.
void Editor::removeOverlap() {
  SceneObject* root = character.get();
  if (!root) return;
  for (std::size_t g = 0; g < root->childCount(); ++g) {
    SceneObject& group = *root->child(g);
    for (std::size_t a = 0; a < group.childCount(); ++a) {
      const glm::vec3 first = group.child(a)->transform().position();
      // The part that moves into a removed part's place is compared next.
      for (std::size_t b = a + 1; b < group.childCount();) {
        SceneObject& later = *group.child(b);
        if (isClose(first, later.transform().position())) {
          engine().destroyNow(later);
          Log::error("Deleted...!");
        } else {
          ++b;
        }
      }
    }
  }
}

void Editor::ResetGroup() {
  SceneObject* root = character.get();
  if (!root || !emptyGroup) {
    Log::error("ResetGroup needs a model root and the empty group template", &object());
    return;
  }
  // Taken before the loop, because each pass adds a fresh group under the root and the loop must
  // cover only the old ones.
  const std::size_t n = root->childCount();
  std::vector<Ref<SceneObject>> oldGroups;
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject& old = *root->child(i);
    const glm::vec3 where = old.transform().position();
    SceneObject& fresh = engine().instantiate(*emptyGroup, root);
    // The group is placed before the parts move in, since moving it afterwards would carry them
    // along.
    fresh.transform().setPosition(where);
    while (old.childCount() > 0) old.child(0)->setParent(&fresh, true);
    // Stays at index i until the frame ends, so the groups not yet rebuilt keep their places.
    engine().destroy(old);
    oldGroups.emplace_back(&old);
  }
  // The names wait for a routine because the old groups still hold the first places under the
  // root, and names follow the child index.
  startRoutine(renameGroups(std::move(oldGroups)));
}

// The list is taken by value so that it lives in the coroutine itself; the condition's reference
// to it then stays valid while the routine is suspended.
Routine Editor::renameGroups(std::vector<Ref<SceneObject>> oldGroups) {
  // Destroyed objects leave after the frame's end-of-frame routines, so wait for that itself.
  co_await waitUntil(
      [&oldGroups] { return std::ranges::none_of(oldGroups, [](const auto& g) { return bool(g); }); });
  // Looked up again after the wait, as the root may have gone in the meantime.
  SceneObject* root = character.get();
  if (!root) co_return;
  for (std::size_t i = 0; i < root->childCount(); ++i) root->child(i)->setName(groupName(i, groupNames));
}

// With the letters "AB", indices 0 to 5 give A, B, AA, AB, BA, BB. With a single letter the name
// just grows, so index 2 gives AAA.
std::string Editor::groupName(std::size_t index, std::string_view letters) {
  if (letters.empty()) return std::to_string(index);
  // Bijective numbering: after the one-letter names come all two-letter names, and so on.
  std::string name;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / letters.size()) {
    // The last letter is found first, so each further one goes in front.
    name.insert(name.begin(), letters[(n - 1) % letters.size()]);
  }
  return name;
}

}  // namespace bloc
