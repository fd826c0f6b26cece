#pragma once
// Mesh files: Wavefront OBJ text with positions, normals and triangles ("v", "vn" and
// "f a//n b//n c//n"), read with tinyobjloader.
//
// The file holds the engine's own coordinates as they are: left-handed, y up, triangles wound
// clockwise seen from outside, normals pointing out. Nothing is flipped on the way in or out.
// A right-handed tool reading the same numbers sees the shape mirrored, and to it the same
// triangles wind counter-clockwise seen from outside, as OBJ files usually do.
//
// A loaded mesh has one vertex per distinct (position, normal) pair of the file's faces, in
// the order the faces first use them, so a file written here reads back with the same vertex
// count and the same first vertex. Polygons with more corners are split into triangles; texture
// coordinates, colours, materials, lines and points are not read.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/render/mesh.h"

namespace bloc {

// The mesh is named after the file's first object or group ("o" / "g"), else the file's stem.
Result<std::unique_ptr<Mesh>> readMeshFile(const std::filesystem::path& file);
Result<std::unique_ptr<Mesh>> parseMeshText(const std::string& text, const std::string& fallbackName);

// Vertices in the order the triangles first use them (ones no triangle uses are left out),
// each with its own "v" line, and each distinct normal once. Colours and texture coordinates
// are not written. Fails for a mesh that does not validate.
Result<std::string> meshFileText(const Mesh& mesh);
// Replaces the file whole, or leaves the old one.
Status writeMeshFile(const Mesh& mesh, const std::filesystem::path& file);

}  // namespace bloc
