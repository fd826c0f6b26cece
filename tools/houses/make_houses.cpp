// Builds the fifty shipped house models of the category "Classic  House", exports each through
// the authoring tool's Editor as bloc-author does, checks what was written with the game's own
// reader, and draws the catalogue pictures. The same sources give the same files, byte for byte.
//
//   make_houses [--shipped dir] [--resources dir] [--colour-preview dir]

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <system_error>

#include "authoring/editor_commands.h"
#include "house_catalogue.h"
#include "house_pictures.h"
#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/io/resources.h"
#include "platform/render/mesh.h"
#include "play/shapes.h"

namespace {

namespace fs = std::filesystem;
using namespace bloc;

// Side of a catalogue picture in pixels; the colour previews are drawn at twice this.
constexpr int kPictureSize = 256;
// Houses shown on the category's picture, small, middle and large.
constexpr std::size_t kCategoryModels[] = {14, 27, 40};

// An empty colourPreview means that no previews are drawn; the other two always have a default.
struct Folders {
  fs::path shipped, resources, colourPreview;
};

// The corners of every part's mesh bounds, where the level puts them in the world.
std::vector<glm::vec3> partCorners(const Model& level) {
  // Text that does not parse as a triple counts as zero.
  const auto triple = [](std::string_view text) { return parseTriple(text).value_or(glm::vec3(0.0f)); };
  // The product applies from right to left: a point is scaled first, then turned, then moved. The
  // parts below use the same order.
  const glm::mat4 root = glm::translate(glm::mat4(1.0f), triple(level.pos)) *
                         glm::mat4_cast(quatFromEuler(triple(level.rot))) *
                         glm::scale(glm::mat4(1.0f), triple(level.sca));
  std::vector<glm::vec3> corners;
  for (const Parent& group : level.parent) {
    // Only a group's position is applied here; turning and scaling come from the root and from the
    // part itself.
    const glm::mat4 inGroup = root * glm::translate(glm::mat4(1.0f), triple(group.pos));
    for (const Child& part : group.child) {
      const std::shared_ptr<Mesh> mesh = shapeResourceMesh(part.mesh);
      // Parts without a usable mesh add no corners. This also guards the front() below, which
      // needs at least one vertex.
      if (!mesh || mesh->vertexCount() == 0) continue;
      glm::vec3 low = mesh->vertices().front(), high = low;
      for (const glm::vec3& v : mesh->vertices()) {
        low = glm::min(low, v);
        high = glm::max(high, v);
      }
      const glm::mat4 placed = inGroup * glm::translate(glm::mat4(1.0f), triple(part.pos)) *
                               glm::mat4_cast(quatFromEuler(triple(part.rot))) *
                               glm::scale(glm::mat4(1.0f), triple(part.sca));
      for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose high or low for x, y and z. For c = 5, bits 1 and 4 are
        // set, which gives high x, low y and high z.
        const glm::vec3 at{c & 1 ? high.x : low.x, c & 2 ? high.y : low.y, c & 4 ? high.z : low.z};
        corners.emplace_back(placed * glm::vec4(at, 1.0f));
      }
    }
  }
  return corners;
}

// Frame markers on the model's own extremes as the play view sees it (level, at the origin,
// looking along +z), a little outside them: the right, left, top and bottom corners, moved
// out by a twentieth of the model's size on screen. The authoring tool's markers stand half an
// extreme part farther out, which leaves a model that has a long part in half its picture.
Status tightenFrame(const fs::path& levelFile, const LevelCheck& check) {
  Result<Model> level = readLevelFile(levelFile, check);
  if (!level) return failure(level.error());
  const std::vector<glm::vec3> corners = partCorners(*level);
  if (corners.empty()) return failure(levelFile.string() + ": no parts to frame");
  // Dividing by depth gives the place on screen, which can differ from the order in x. A point at
  // x 2, z 10 gives 0.2 and lies farther right than one at x 3, z 20, which gives 0.15.
  const auto across = [](const glm::vec3& p) { return p.x / p.z; };
  const auto up = [](const glm::vec3& p) { return p.y / p.z; };
  glm::vec3 right = corners.front(), left = right, top = right, bottom = right;
  for (const glm::vec3& p : corners) {
    // This has to come before the comparisons, which divide by z. The first pass tests the very
    // corner that all four extremes start from, so no depth of zero or less is ever divided by.
    if (p.z <= 0.0f) return failure(levelFile.string() + ": a part stands behind the play camera");
    if (across(p) > across(right)) right = p;
    if (across(p) < across(left)) left = p;
    if (up(p) > up(top)) top = p;
    if (up(p) < up(bottom)) bottom = p;
  }
  // Measured in screen terms, as a share of the wider of the two spans, so all four sides get the
  // same gap.
  const float margin = 0.05f * std::max(across(right) - across(left), up(top) - up(bottom));
  // Multiplying by the marker's own depth turns the screen margin back into world units: a margin
  // of 0.02 at z 20 moves the marker by 0.4. The depth stays as it is, so the shift on screen is
  // exactly the margin. The four markers are separate copies, so one corner may serve as two
  // extremes.
  right.x += margin * right.z;
  left.x -= margin * left.z;
  top.y += margin * top.z;
  bottom.y -= margin * bottom.z;
  level->boundaries = formatBoundaries({right, left, top, bottom});
  return writeLevelFile(*level, levelFile);
}

// Exports into the scratch folder with an engine of its own, moves the result to its final name,
// and only then tightens the frame, since that step reads and rewrites the file in place.
Status exportHouse(const houses::CatalogueEntry& entry, const fs::path& scratch, const fs::path& levelFile) {
  ExportOptions options;
  options.outputFolder = scratch;
  Engine engine;
  Result<ExportReport> report = exportAuthoring(engine, entry.model, options);
  if (!report) return failure(report.error());
  // The level is meant to name the shared shapes only, so a single part whose mesh was not matched
  // to one of them fails the house.
  if (report->unrecognisedMeshes > 0) return failure(entry.model.name + ": a part kept a mesh of its own");
  std::error_code ec;
  fs::rename(report->levelFile, levelFile, ec);
  if (ec) return failure(levelFile.string() + ": " + ec.message());
  return tightenFrame(levelFile, meshLevelCheck(shapeResourceMesh));
}

int run(const Folders& folders) {
  // The shapes come first: the level checks and the corner search below look meshes up through
  // shapeResourceMesh.
  if (Status provided = provideShapeMeshes(folders.resources); !provided) {
    std::fprintf(stderr, "no shapes under %s/Meshes: %s\n", folders.resources.string().c_str(),
                 provided.error().c_str());
    return 1;
  }
  registerShapeResources();
  const fs::path levels = folders.shipped / "Json Files" / "0";
  const fs::path pictures = folders.resources / "Images" / "0";
  // The process id keeps two runs at the same time out of each other's scratch folder.
  const fs::path scratch = fs::temp_directory_path() / ("bloc-houses-" + std::to_string(::getpid()));
  // This form of create_directories throws on failure; main() catches it and ends the run.
  for (const fs::path& folder : {levels, pictures, folders.resources / "Category", scratch})
    fs::create_directories(folder);
  if (!folders.colourPreview.empty()) fs::create_directories(folders.colourPreview);

  const std::vector<houses::CatalogueEntry> catalogue = houses::makeCatalogue();
  const LevelCheck check = meshLevelCheck(shapeResourceMesh);
  int failures = 0;
  // A house that fails is reported and counted, and the loop goes on to the next. Within one
  // house, each step runs only if those before it succeeded, so `done` holds the first error.
  for (const houses::CatalogueEntry& entry : catalogue) {
    const fs::path levelFile = levels / (entry.model.name + ".json");
    Status done = exportHouse(entry, scratch, levelFile);
    if (done) {
      // Judged after the frame was tightened, so the verdict is about the file as it stays on
      // disk. The printed line drops the verdict's text up to its first colon and space.
      const LevelVerdict verdict = judgeLevelFile(levelFile, check);
      if (!verdict.accepted)
        done = failure(verdict.line);
      else
        std::printf("%-3s %-22s %s\n", entry.model.name.c_str(), entry.title.c_str(),
                    verdict.line.substr(verdict.line.find(": ") + 2).c_str());
    }
    if (done)
      done = houses::renderHouse(entry.model, houses::Look::Muted, kPictureSize,
                                 pictures / (entry.model.name + ".png"));
    if (done && !folders.colourPreview.empty())
      done = houses::renderHouse(entry.model, houses::Look::Colour, kPictureSize * 2,
                                 folders.colourPreview / (entry.model.name + ".png"));
    if (!done) {
      std::fprintf(stderr, "%s (%s): %s\n", entry.model.name.c_str(), entry.title.c_str(),
                   done.error().c_str());
      ++failures;
    }
  }
  std::vector<AuthoringModel> shown;
  // at() throws if the catalogue has no such entry, so it must hold at least 41 houses for index
  // 40.
  for (std::size_t m : kCategoryModels) shown.push_back(catalogue.at(m).model);
  if (Status drawn = houses::renderRow(shown, 480, 240, folders.resources / "Category" / "0.png"); !drawn) {
    std::fprintf(stderr, "category picture: %s\n", drawn.error().c_str());
    ++failures;
  }
  std::error_code ec;
  // Errors here are ignored: a scratch folder left behind does not make the run fail.
  fs::remove_all(scratch, ec);
  // One failed house or a failed category picture is enough for a non-zero exit code.
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Builds the shipped house models, their level files and pictures"};
  // The defaults must be in place before the options are added, because capture_default_str()
  // copies the current value into the help text.
  Folders folders{fs::path(BLOC_ASSETS_DIR) / "shipped", fs::path(BLOC_ASSETS_DIR) / "resources", {}};
  cli.add_option("--shipped", folders.shipped, "Shipped data; levels go to \"Json Files/0\"")
      ->capture_default_str();
  cli.add_option("--resources", folders.resources, "App resources: Meshes in, Images/0 and Category out")
      ->capture_default_str();
  cli.add_option("--colour-preview", folders.colourPreview, "Folder for a full-colour picture of each model");
  bool verbose = false;
  cli.add_flag("--verbose", verbose, "Print the authoring tool's log as it runs");
  // On --help or a bad argument this macro returns from main() with the parser's exit code, so
  // nothing has been written by then.
  CLI11_PARSE(cli, argc, argv);
  Log::setEcho(verbose);
  // Catches what run() does not turn into a status, such as a folder that cannot be made.
  try {
    return run(folders);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Houses not made: %s\n", e.what());
    return 1;
  }
}
