/*
 * Checks meshes written to and read from Wavefront OBJ text: the round trip, how vertices are
 * formed, where the name comes from and what is refused. OBJ numbers positions and normals
 * separately and from one, while a Mesh uses one index for both, from zero, so the reader makes a
 * vertex for each new pair in the order the faces use them. Vertices may be renumbered on the way,
 * but the corners of the triangles must stay the same.
 */
#include "platform/render/mesh_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace bloc::test {
namespace {

// The stream is a temporary, so the file is flushed and closed before this returns and can be read
// at once.
void writeText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Two triangles of a square in the z = 0 plane facing -z, clockwise seen from there, whose
// vertices are listed out of the order the triangles use them.
std::unique_ptr<Mesh> square() {
  auto mesh = std::make_unique<Mesh>("square");
  mesh->setVertices({{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  // First use runs 1, 3, 0, 2, so after a round trip the vertices are (0,0,0), (0,1,0), (1,1,0),
  // (1,0,0).
  mesh->setIndices({1, 3, 0, 1, 0, 2});
  return mesh;
}

TEST(MeshFile, AWrittenMeshReadsBackWithItsVerticesInTheOrderTheTrianglesFirstUseThem) {
  TempDir dir;
  for (const std::shared_ptr<Mesh>& original : {std::shared_ptr<Mesh>(square()), Mesh::cube()}) {
    SCOPED_TRACE(original->name);
    ASSERT_TRUE(writeMeshFile(*original, dir / "mesh.obj"));
    Result<std::unique_ptr<Mesh>> loaded = readMeshFile(dir / "mesh.obj");
    ASSERT_TRUE(loaded) << loaded.error();
    const Mesh& mesh = **loaded;
    EXPECT_EQ(mesh.name, original->name);
    ASSERT_EQ(mesh.vertexCount(), original->vertexCount());
    ASSERT_EQ(mesh.indices().size(), original->indices().size());
    EXPECT_EQ(mesh.vertices()[0], original->vertices()[original->indices()[0]]);
    for (std::size_t i = 0; i < mesh.indices().size(); ++i) {
      // Same corners in the same order: nothing is flipped on the way.
      EXPECT_EQ(mesh.vertices()[mesh.indices()[i]], original->vertices()[original->indices()[i]]) << i;
      EXPECT_EQ(mesh.normals()[mesh.indices()[i]], original->normals()[original->indices()[i]]) << i;
    }
    // Counts the vertices met so far. The square reads back as 0 1 2 0 2 3: an index below the
    // count is a reuse, one equal to it is new, and one above it would skip a vertex.
    std::uint32_t seen = 0;
    for (std::uint32_t index : mesh.indices()) {
      ASSERT_LE(index, seen) << "a vertex appears before those used earlier";
      if (index == seen) ++seen;
    }
  }
}

TEST(MeshFile, EachDistinctPositionAndNormalPairIsOneVertex) {
  // The square's corners again, with the back face using the same positions: 4 + 3 vertices.
  const std::string text =
      "o sheet\n"
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
      "vn 0 0 -1\nvn 0 0 1\n"
      "f 1//1 3//1 4//1\nf 1//1 4//1 2//1\n"
      "f 1//2 4//2 3//2\n";
  Result<std::unique_ptr<Mesh>> loaded = parseMeshText(text, "unused");
  ASSERT_TRUE(loaded) << loaded.error();
  const Mesh& mesh = **loaded;
  EXPECT_EQ(mesh.name, "sheet");
  ASSERT_EQ(mesh.vertexCount(), 7u);
  // Positions 1, 4 and 3 return with the second normal and become new vertices 4, 5 and 6.
  // Position 2 is not used with it, hence 7 vertices and not 8.
  EXPECT_EQ(mesh.indices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
  const std::vector<glm::vec3> positions{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                                         {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(mesh.vertices(), positions);
  EXPECT_EQ(mesh.normals()[3], glm::vec3(0, 0, -1));
  EXPECT_EQ(mesh.normals()[4], glm::vec3(0, 0, 1));
  EXPECT_TRUE(mesh.validate());
}

TEST(MeshFile, NamesComeFromTheFileElseItsStemAndPolygonsAreSplit) {
  TempDir dir;
  // With no o or g line the name falls back to the file's stem. The one face has four corners and
  // becomes two triangles.
  writeText(dir / "12.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 4//1 3//1 2//1\n");
  Result<std::unique_ptr<Mesh>> loaded = readMeshFile(dir / "12.obj");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ((*loaded)->name, "12");
  EXPECT_EQ((*loaded)->vertexCount(), 4u);
  EXPECT_EQ((*loaded)->triangleCount(), 2u);
  EXPECT_EQ((*loaded)->vertices()[0], glm::vec3(0, 0, 0));

  writeText(dir / "grouped.obj", "g roof\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 3//1 2//1\n");
  loaded = readMeshFile(dir / "grouped.obj");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ((*loaded)->name, "roof");
}

TEST(MeshFile, BrokenFilesAreRefusedSayingWhichAndWhy) {
  TempDir dir;
  const struct {
    const char* name;
    const char* text;
    const char* reason;
  } cases[] = {
      {"empty", "", "no triangles"},
      {"points", "v 0 0 0\nv 1 0 0\nvn 0 0 1\n", "no triangles"},
      {"no_normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 3 2\n", "no normal"},
      {"far_position", "v 0 0 0\nv 1 0 0\nvn 0 0 1\nf 1//1 2//1 9//1\n", "out of bounds"},
      {"far_normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//4\n", "out of bounds"},
      {"zero_index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 0//1 2//1 3//1\n", "f"},
      {"flat_normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 0\nf 1//1 2//1 3//1\n", "no length"},
      {"line_face", "v 0 0 0\nv 1 0 0\nvn 0 0 1\nf 1//1 2//1\n", "egenerate"},
  };
  // Each error has to name the file as well as the reason. Without its first letter, "egenerate"
  // matches whether the message starts it with a capital or not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / (std::string(c.name) + ".obj");
    writeText(file, c.text);
    Result<std::unique_ptr<Mesh>> loaded = readMeshFile(file);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
  }
  // A file that is not there gets a reason of its own, unlike an empty one, which has no
  // triangles.
  Result<std::unique_ptr<Mesh>> missing = readMeshFile(dir / "missing.obj");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("cannot be read"), std::string::npos) << missing.error();
}

TEST(MeshFile, AMeshThatDoesNotValidateIsNotWrittenAndTheOldFileStays) {
  TempDir dir;
  const auto file = dir / "kept.obj";
  ASSERT_TRUE(writeMeshFile(*square(), file));
  Mesh broken("broken");
  broken.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  broken.setNormals({{0, 0, 1}});
  broken.setIndices({0, 1, 2});
  // The refusal has to come before the existing file is touched: had it been emptied first, the
  // read below would fail.
  Status written = writeMeshFile(broken, file);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("1 normals for 3 vertices"), std::string::npos) << written.error();
  Result<std::unique_ptr<Mesh>> kept = readMeshFile(file);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ((*kept)->name, "square");

  // Missing folders are not created on the way; the write fails.
  EXPECT_FALSE(writeMeshFile(*square(), dir / "no" / "such" / "folder.obj"));
}

}  // namespace
}  // namespace bloc::test
