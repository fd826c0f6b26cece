/*
 * Keeps a mesh's vertex and index data on the GPU and uploads it again when the mesh's version or
 * the GL context changes. bind() is the entry point: it reuses a current copy, turns down an
 * invalid mesh, or releases the old objects and builds new ones. The bounding box is cached under
 * a version of its own, so bounds() works without any upload.
 */
#include "platform/render/internal/mesh_gpu.h"

#include "platform/core/log.h"

namespace bloc {
namespace {

template <class T>
std::size_t byteSize(const std::vector<T>& items) {
  return items.size() * sizeof(T);
}

}  // namespace

MeshGpu::~MeshGpu() { release(); }

void MeshGpu::release() {
  // Object names mean something only in the context that made them, so with that context gone they
  // are just forgotten; deleting them elsewhere could hit unrelated objects.
  if (gl::isLive(context_)) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
  }
  vao_ = vertexBuffer_ = indexBuffer_ = 0;
  context_ = 0;
  version_ = 0;
}

const Bounds& MeshGpu::bounds(const Mesh& mesh) {
  if (boundsVersion_ != mesh.version()) {
    bounds_ = meshBounds(mesh);
    boundsVersion_ = mesh.version();
  }
  return bounds_;
}

bool MeshGpu::bind(const Mesh& mesh) {
  if (gl::isLive(context_) && version_ == mesh.version()) {
    glBindVertexArray(vao_);
    return true;
  }
  // The refused version is remembered, so a broken mesh is neither validated nor logged again
  // until it changes.
  if (refusedVersion_ == mesh.version()) return false;
  if (Status valid = mesh.validate(); !valid) {
    Log::error(valid.error() + "; it is not drawn");
    refusedVersion_ = mesh.version();
    return false;
  }
  release();
  context_ = gl::liveContext();
  version_ = mesh.version();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);

  // One buffer, one block per attribute.
  const std::size_t positionsAt = 0;
  // An empty array takes no bytes, so the next block starts at the same offset: 48 bytes of
  // positions, 48 of normals and no colours put both colorsAt and uvsAt at 96.
  const std::size_t normalsAt = positionsAt + byteSize(mesh.vertices());
  const std::size_t colorsAt = normalsAt + byteSize(mesh.normals());
  const std::size_t uvsAt = colorsAt + byteSize(mesh.colors());
  const std::size_t lowsAt = uvsAt + byteSize(mesh.uvs());
  const std::size_t highsAt = lowsAt + byteSize(mesh.edgeFromLow());
  const std::size_t total = highsAt + byteSize(mesh.edgeToHigh());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  auto put = [](std::size_t at, const auto& items) {
    if (!items.empty())
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), byteSize(items), items.data());
  };
  put(positionsAt, mesh.vertices());
  put(normalsAt, mesh.normals());
  put(colorsAt, mesh.colors());
  put(uvsAt, mesh.uvs());
  put(lowsAt, mesh.edgeFromLow());
  put(highsAt, mesh.edgeToHigh());

  // Stride 0 means tightly packed. The call records the buffer bound to GL_ARRAY_BUFFER, so
  // vertexBuffer_ must still be bound here.
  auto attribute = [](GLuint location, GLint size, std::size_t at) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(at));
  };
  attribute(kPositionAttribute, 3, positionsAt);
  attribute(kNormalAttribute, 3, normalsAt);
  // Missing colours and texture coordinates read the constant values the renderer sets.
  if (!mesh.colors().empty()) attribute(kColorAttribute, 4, colorsAt);
  if (!mesh.uvs().empty()) attribute(kUvAttribute, 2, uvsAt);
  edgeDistances_ = !mesh.edgeFromLow().empty();
  if (edgeDistances_) {
    attribute(kEdgeFromLowAttribute, 3, lowsAt);
    attribute(kEdgeToHighAttribute, 3, highsAt);
  }
  // A matrix takes one location per column, and divisor 1 advances it once per instance. No
  // pointers are set here, so a draw needs them supplied first.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kModelAttribute + column);
    glVertexAttribDivisor(kModelAttribute + column, 1);
  }
  for (GLuint column = 0; column < 3; ++column) {
    glEnableVertexAttribArray(kNormalMatrixAttribute + column);
    glVertexAttribDivisor(kNormalMatrixAttribute + column, 1);
  }

  // The vertex array records this binding, so it must be bound at this point; later binding it
  // alone brings the indices back.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(byteSize(mesh.indices())),
               mesh.indices().data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<GLsizei>(mesh.indices().size());
  return true;
}

}  // namespace bloc
