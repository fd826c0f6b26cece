#pragma once
// The GPU copy of a mesh: one vertex array with its vertex and index buffers. The vertex array
// also carries the per-instance attributes, read from the renderer's instance buffer.

#include <cstdint>

#include "platform/render/box_collider.h"
#include "platform/render/internal/gl.h"
#include "platform/render/mesh.h"

namespace bloc {

// Attribute locations shared with the shaders.
enum AttributeLocation : GLuint {
  kPositionAttribute = 0,
  kNormalAttribute = 1,
  kColorAttribute = 2,
  kUvAttribute = 3,
  kModelAttribute = 4,         // 4 columns: 4..7
  kNormalMatrixAttribute = 8,  // 3 columns: 8..10
  kEdgeFromLowAttribute = 11,
  kEdgeToHighAttribute = 12,
};

class MeshGpu {
 public:
  MeshGpu() = default;
  ~MeshGpu();
  MeshGpu(const MeshGpu&) = delete;
  MeshGpu& operator=(const MeshGpu&) = delete;

  // Uploads the mesh if it changed or the context is new, and binds its vertex array.
  // False if the mesh is invalid (logged once per version).
  bool bind(const Mesh& mesh);
  GLsizei indexCount() const { return indexCount_; }
  // Whether the bound mesh brings its own edge distances (Mesh::edgeFromLow).
  bool hasEdgeDistances() const { return edgeDistances_; }
  // The box around the mesh's vertices, measured again only after the mesh changes: the
  // renderer asks for it for every part in every frame.
  const Bounds& bounds(const Mesh& mesh);

 private:
  void release();

  std::uint64_t context_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t refusedVersion_ = 0;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLsizei indexCount_ = 0;
  bool edgeDistances_ = false;
  std::uint64_t boundsVersion_ = 0;
  Bounds bounds_;
};

MeshGpu& gpuOf(const Mesh& mesh);

}  // namespace bloc
