#pragma once
// The seven canonical part shapes as app resources, by mesh number n (0 to 6):
//   Resources::load<Mesh>("Meshes/<n>")         the bare mesh, named "<n>", from Meshes/<n>.obj
//   Resources::load<SceneObject>("Shapes/<n>")  a part template named "<n>": a renderer of that
//                                               same mesh with the default part material
// Both are kept once loaded; a number without a mesh file gives nullptr. These are the render
// meshes, lighter than the identification meshes of the authoring tool ("Meshes/Identification/<n>",
// authoring/authoring_scene.h) and drawn alike.

#include <filesystem>
#include <memory>

#include "platform/core/result.h"
#include "platform/render/material.h"

namespace bloc {

inline constexpr int kShapeCount = 7;

// Makes Resources load mesh files, and provides the part templates of every shape whose mesh
// file is among the shipped files. Call it at start-up once the shipped files are open, and
// again after Resources::clearCache, which forgets the templates.
void registerShapeResources();

// For the desktop tools that make the shipped files from the sources: both meshes of every
// shape read from `resources`/Meshes of a source tree and provided under their resource names,
// ahead of registerShapeResources. Fails on the first mesh file that is missing or broken.
Status provideShapeMeshes(const std::filesystem::path& resources);

// Light grey and lit, shared by every part template.
std::shared_ptr<Material> defaultPartMaterial();

}  // namespace bloc
