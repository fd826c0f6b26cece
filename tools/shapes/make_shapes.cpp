// Writes the seven canonical part shapes as mesh files, the render meshes that the game draws
// and the identification meshes that the authoring tool recognises, reads each file back to
// check it, and on request renders a picture of each render mesh for a look.
//
//   make_shapes                       writes assets/resources/Meshes/<n>.obj (render) and
//                                     assets/resources/Meshes/Identification/<n>.obj
//   make_shapes --out dir --preview pictures

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <glm/common.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"
#include "shape_set.h"

namespace {

namespace fs = std::filesystem;
using namespace bloc;

// The shape scaled to about one unit, seen from above its front right with the light coming
// from above its front left, so its three visible sides show three shades.
Status renderPreview(std::shared_ptr<Mesh> mesh, const fs::path& file) {
  glm::vec3 low(1e9f), high(-1e9f);
  for (const glm::vec3& v : mesh->vertices()) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  const glm::vec3 size = high - low;
  const float extent = std::max({size.x, size.y, size.z});

  Engine engine;
  SceneObject& camera = engine.createObject("Camera");
  camera.transform().setPosition({1.5f, 1.4f, -2.3f});
  camera.transform().lookAt({0, 0, 0});
  camera.addComponent<Camera>().fieldOfView = 35.0f;
  SceneObject& light = engine.createObject("Light");
  light.transform().setPosition({-1.0f, 2.0f, -1.5f});
  light.transform().lookAt({0, 0, 0});
  light.addComponent<Light>();
  SceneObject& part = engine.createObject(mesh->name);
  part.transform().setLocalScale(glm::vec3(1.0f / extent));
  part.transform().setPosition(-(low + high) * 0.5f / extent);
  part.addComponent<MeshRenderer>(std::move(mesh),
                                  std::make_shared<Material>(glm::vec4(0.82f, 0.82f, 0.82f, 1)));
  return renderFramesToPng(engine, 1, file, 480, 480);
}

// Writes shape `n` of `set` and reads it back: what the game or the tool will load, not what
// was meant to be written.
Result<std::unique_ptr<Mesh>> writeShape(int n, shapes::MeshSet set, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / (std::to_string(n) + ".obj");
  if (Status written = writeMeshFile(*shapes::makeShape(n, set), file); !written)
    return failure(written.error());
  Result<std::unique_ptr<Mesh>> loaded = readMeshFile(file);
  if (!loaded) return loaded;
  if (set == shapes::MeshSet::Identification) {
    if (const auto problem = shapes::identityProblem(**loaded, n))
      return failure(file.string() + ": " + *problem);
  } else if ((*loaded)->name != std::to_string(n)) {
    return failure(file.string() + ": named \"" + (*loaded)->name + "\"");
  }
  std::printf("%s: %zu vertices, %zu triangles\n", file.string().c_str(), (*loaded)->vertexCount(),
              (*loaded)->triangleCount());
  return loaded;
}

int run(const fs::path& out, const fs::path& preview) {
  std::error_code ec;
  if (!preview.empty()) fs::create_directories(preview, ec);
  for (int n = 0; n < shapes::kShapeCount; ++n) {
    Result<std::unique_ptr<Mesh>> identification =
        writeShape(n, shapes::MeshSet::Identification, out / "Identification");
    Result<std::unique_ptr<Mesh>> loaded =
        identification ? writeShape(n, shapes::MeshSet::Render, out) : std::move(identification);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loaded.error().c_str());
      return 1;
    }
    if (!preview.empty()) {
      const fs::path picture = preview / (std::to_string(n) + ".png");
      if (Status drawn = renderPreview(std::move(*loaded), picture); !drawn) {
        std::fprintf(stderr, "%s: %s\n", picture.string().c_str(), drawn.error().c_str());
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Writes the canonical part shapes as mesh files, for the game and the authoring tool"};
  fs::path out = BLOC_MESHES_DIR;
  fs::path preview;
  cli.add_option("--out", out, "Folder for <n>.obj and Identification/<n>.obj")->capture_default_str();
  cli.add_option("--preview", preview, "Folder for a picture <n>.png of each shape");
  CLI11_PARSE(cli, argc, argv);
  try {
    return run(out, preview);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Shapes not made: %s\n", e.what());
    return 1;
  }
}
