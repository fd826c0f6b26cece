/*
 * Fills the resource store with the shape meshes and the part templates built around them.
 * provideShapeMeshes reads meshes straight from a source folder, while registerShapeResources
 * installs a loader for shipped files and then makes a template for each mesh it can load. Tools
 * that use both must provide the meshes first, so that the templates find them.
 */
#include "play/shapes.h"

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

std::shared_ptr<Material> defaultPartMaterial() {
  // Made on the first call and kept, so a change to this material shows on every part that uses
  // it.
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(glm::vec4(0.82f, 0.82f, 0.82f, 1.0f), true);
    made->name = "Default";
    return made;
  }();
  return material;
}

Status provideShapeMeshes(const std::filesystem::path& resources) {
  for (int n = 0; n < kShapeCount; ++n) {
    const std::string number = std::to_string(n);
    // The same name serves as the path below `resources` and as the resource key. After a failure,
    // the meshes already provided stay in place.
    for (const std::string& name : {"Meshes/" + number, "Meshes/Identification/" + number}) {
      Result<std::unique_ptr<Mesh>> mesh = readMeshFile(resources / (name + ".obj"));
      if (!mesh) return failure(mesh.error());
      Resources::provide<Mesh>(name, std::shared_ptr<Mesh>(std::move(*mesh)));
    }
  }
  return success();
}

void registerShapeResources() {
  // Has to be installed before the loop below, whose loads may depend on it. The mesh is named
  // after the file's stem: "Meshes/3.obj" gives "3".
  Resources::setLoader<Mesh>([](const std::string& file) -> std::shared_ptr<Mesh> {
    Result<std::string> text = ShippedFiles::readText(file);
    if (!text) {
      Log::error(text.error());
      return nullptr;
    }
    Result<std::unique_ptr<Mesh>> mesh = parseMeshText(*text, std::filesystem::path(file).stem().string());
    if (!mesh) {
      Log::error("Mesh file " + file + ": " + mesh.error());
      return nullptr;
    }
    return std::move(*mesh);
  });
  // Templates are not files of their own: each is made around its shape's loaded mesh, so a
  // part made from "Shapes/<n>" and the bare "Meshes/<n>" share one mesh.
  for (int n = 0; n < kShapeCount; ++n) {
    const std::string number = std::to_string(n);
    std::shared_ptr<Mesh> mesh = Resources::load<Mesh>("Meshes/" + number);
    if (!mesh) {
      Log::error("Shape " + number + " has no part template: the app resource \"Meshes/" + number +
                 "\" is missing or broken");
      // One broken shape costs only its own template; the others are still made.
      continue;
    }
    std::shared_ptr<SceneObject> part = SceneObject::makeTemplate(number);
    part->addComponent<MeshRenderer>(std::move(mesh), defaultPartMaterial());
    Resources::provide<SceneObject>("Shapes/" + number, std::move(part));
  }
}

}  // namespace bloc
