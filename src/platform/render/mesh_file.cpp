/*
 * Turns OBJ text into a mesh and a mesh back into such text. Reading goes from readMeshFile()
 * through parseMeshText(), which runs the tinyobj reader, to build(), which joins equal corners
 * into vertices; writing goes from writeMeshFile() to meshFileText(). Only the name, positions,
 * normals and triangles pass through, so colours, texture coordinates and edge distances do not
 * survive a round trip. Bad content comes back as a failure message, to which the two file
 * functions add the path.
 */
#include "platform/render/mesh_file.h"

#include <tiny_obj_loader.h>

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <glm/geometric.hpp>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "platform/io/atomic_file.h"

namespace bloc {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void appendNumber(std::string& out, float value) {
  std::array<char, 32> buffer;
  // Gives the shortest digits that read back as the same float, such as 0.1 for 0.1f, whatever the
  // locale; they fit in 32 characters.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  out.push_back(' ');
  out.append(buffer.data(), end);
}

void appendTriple(std::string& out, const char* tag, glm::vec3 v) {
  out += tag;
  for (int i = 0; i < 3; ++i) appendNumber(out, v[i]);
  out.push_back('\n');
}

Result<std::unique_ptr<Mesh>> build(const tinyobj::ObjReader& reader, const std::string& fallbackName) {
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const auto positionCount = static_cast<int>(attrib.vertices.size() / 3);
  const auto normalCount = static_cast<int>(attrib.normals.size() / 3);
  const auto at = [](const std::vector<tinyobj::real_t>& values, int i) {
    return glm::vec3(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
  };

  // Maps a (position, normal) pair to its vertex, since a mesh has one normal per vertex: a cube
  // file with 8 positions and 6 normals yields 24 vertices.
  std::map<std::pair<int, int>, std::uint32_t> made;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    for (const tinyobj::index_t& corner : shape.mesh.indices) {
      // The reader checks the ranges too; these keep the lookups below safe whatever it does.
      if (corner.vertex_index < 0 || corner.vertex_index >= positionCount) {
        // Reader indices start at 0 and file numbers at 1, hence the 1 added in the messages.
        return failure("a face names position " + std::to_string(corner.vertex_index + 1) + " of " +
                       std::to_string(positionCount));
      }
      // tinyobj gives -1 for a corner without a normal.
      if (corner.normal_index < 0) return failure("a face corner has no normal");
      if (corner.normal_index >= normalCount) {
        return failure("a face names normal " + std::to_string(corner.normal_index + 1) + " of " +
                       std::to_string(normalCount));
      }
      // The size is taken before anything is appended, so a new pair gets the next free slot and a
      // repeated one keeps its first.
      const auto [it, added] = made.try_emplace({corner.vertex_index, corner.normal_index},
                                                static_cast<std::uint32_t>(vertices.size()));
      if (added) {
        const glm::vec3 position = at(attrib.vertices, corner.vertex_index);
        const glm::vec3 normal = at(attrib.normals, corner.normal_index);
        // Comes before the length check, which a NaN would pass because its comparison is false.
        if (!finite(position) || !finite(normal)) return failure("a vertex is not a finite number");
        if (glm::length(normal) < 1e-6f) return failure("a normal has no length");
        vertices.push_back(position);
        normals.push_back(normal);
      }
      indices.push_back(it->second);
    }
  }
  if (indices.empty()) return failure("holds no triangles");

  std::string name = fallbackName;
  // The triangles of all shapes end up in one mesh; the first shape with a name gives it to the
  // whole.
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    if (!shape.name.empty()) {
      name = shape.name;
      break;
    }
  }
  auto mesh = std::make_unique<Mesh>(std::move(name));
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  mesh->setIndices(std::move(indices));
  if (Status valid = mesh->validate(); !valid) return failure(valid.error());
  return mesh;
}

// The reader's messages end in a line break, sometimes after a full stop.
std::string trimmed(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '.')) message.pop_back();
  return message;
}

}  // namespace

Result<std::unique_ptr<Mesh>> parseMeshText(const std::string& text, const std::string& fallbackName) {
  tinyobj::ObjReaderConfig config;
  // Splits larger polygons, as build() takes the corners in threes.
  config.triangulate = true;
  config.vertex_color = false;
  tinyobj::ObjReader reader;
  try {
    if (!reader.ParseFromString(text, "", config)) {
      return failure(reader.Error().empty() ? "not a mesh file" : trimmed(reader.Error()));
    }
    // The reader skips faces it cannot use and only warns; a mesh missing faces is broken.
    if (!reader.Warning().empty()) return failure(trimmed(reader.Warning()));
    return build(reader, fallbackName);
  } catch (const std::exception& e) {
    return failure(std::string("cannot be read: ") + e.what());
  }
}

Result<std::unique_ptr<Mesh>> readMeshFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened ends here; an empty one goes on to the parser.
  if (!in && !in.eof()) return failure("Mesh file " + file.string() + " cannot be read");
  Result<std::unique_ptr<Mesh>> mesh = parseMeshText(text, file.stem().string());
  if (!mesh) return failure("Mesh file " + file.string() + ": " + mesh.error());
  return mesh;
}

Result<std::string> meshFileText(const Mesh& mesh) {
  if (Status valid = mesh.validate(); !valid) return failure(valid.error());
  if (mesh.indices().empty()) return failure("Mesh \"" + mesh.name + "\" has no triangles");
  // A break would end the name's line early and make the rest a line of its own.
  if (mesh.name.find_first_of("\r\n") != std::string::npos) return failure("A mesh name holds a line break");

  // File numbers start at 1, in the order the triangles first use each vertex and normal.
  const std::uint32_t unused = 0;
  std::vector<std::uint32_t> position(mesh.vertexCount(), unused);
  std::vector<std::uint32_t> normal(mesh.vertexCount(), unused);
  std::map<std::array<float, 3>, std::uint32_t> normalNumbers;
  std::string out = "# Bloc mesh: left-handed, y up; triangles wind clockwise seen from outside\n";
  if (!mesh.name.empty()) out += "o " + mesh.name + "\n";
  // Kept apart so that all positions come before all normals in the text.
  std::string normalLines;
  std::uint32_t positions = 0;
  // Walks the triangles, not the vertices, so a vertex that no triangle names gets no number and
  // is left out.
  for (std::uint32_t index : mesh.indices()) {
    if (position[index] != unused) continue;
    position[index] = ++positions;
    appendTriple(out, "v", mesh.vertices()[index]);
    const glm::vec3 n = mesh.normals()[index];
    // Equal normals share a number, positions do not: Mesh::cube() writes 24 position lines but 6
    // normal lines.
    const auto [it, added] = normalNumbers.try_emplace({n.x, n.y, n.z}, normalNumbers.size() + 1);
    if (added) appendTriple(normalLines, "vn", n);
    normal[index] = it->second;
  }
  out += normalLines;
  const auto& indices = mesh.indices();
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    out += 'f';
    for (std::size_t c = t; c < t + 3; ++c) {
      // The first triangle of Mesh::cube(), indices 0, 3, 2, becomes "f 1//1 2//1 3//1", as its
      // vertices are numbered in order of use.
      out += ' ' + std::to_string(position[indices[c]]) + "//" + std::to_string(normal[indices[c]]);
    }
    out += '\n';
  }
  return out;
}

Status writeMeshFile(const Mesh& mesh, const std::filesystem::path& file) {
  // The text is finished before the file is touched, so a mesh that fails leaves an existing file
  // as it was.
  Result<std::string> text = meshFileText(mesh);
  if (!text) return failure("Mesh file " + file.string() + " not written: " + text.error());
  return writeFileAtomically(file, *text);
}

}  // namespace bloc
