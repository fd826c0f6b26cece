// Frame cost of drawing a large model: 10,000 parts of 7 meshes in 20 colours, drawn instanced
// (one draw per mesh and colour) against one draw per part, through a hidden display on the
// software rasteriser. Prints the ratio of the two CPU times at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace {

constexpr int kParts = 10000;
constexpr int kMeshes = 7;
constexpr int kColours = 20;

using bloc::SceneObject;

// Seven distinct meshes, as the canonical shapes are: boxes of different proportions.
std::vector<std::shared_ptr<bloc::Mesh>> shapes() {
  const glm::vec3 sizes[kMeshes] = {{1, 1, 1},          {1, 0.5f, 1}, {0.5f, 1, 0.5f}, {1, 0.25f, 0.5f},
                                    {0.5f, 0.5f, 0.5f}, {1, 1, 0.5f}, {0.25f, 1, 1}};
  std::vector<std::shared_ptr<bloc::Mesh>> meshes;
  for (int i = 0; i < kMeshes; ++i) {
    auto mesh = std::make_shared<bloc::Mesh>(*bloc::Mesh::cube());
    mesh->name = "Shape " + std::to_string(i);
    std::vector<glm::vec3> vertices = mesh->vertices();
    for (glm::vec3& v : vertices) v *= sizes[i];
    mesh->setVertices(std::move(vertices));
    meshes.push_back(std::move(mesh));
  }
  return meshes;
}

void buildModel(bloc::Engine& engine) {
  SceneObject& cameraObject = engine.createObject("Camera");
  cameraObject.transform().setPosition({0, 30, -60});
  cameraObject.transform().lookAt({0, 5, 0});
  cameraObject.addComponent<bloc::Camera>();
  engine.createObject("Sun").addComponent<bloc::Light>().transform().setEulerAngles({50, 30, 0});

  const auto meshes = shapes();
  std::vector<std::shared_ptr<bloc::Material>> colours;
  for (int i = 0; i < kColours; ++i) {
    colours.push_back(std::make_shared<bloc::Material>(glm::vec4(0.05f * i, 0.5f, 1.0f - 0.05f * i, 1.0f)));
  }
  SceneObject& model = engine.createObject("Model");
  for (int i = 0; i < kParts; ++i) {
    SceneObject& part = engine.createObject("Part", &model);
    part.transform().setLocalPosition({i % 25 - 12, (i / 25) % 20, i / 500 - 10});
    part.addComponent<bloc::MeshRenderer>(meshes[static_cast<std::size_t>(i % kMeshes)],
                                          colours[static_cast<std::size_t>((i / kMeshes) % kColours)]);
  }
}

void BM_ModelFrame(benchmark::State& state) {
  const bool batching = state.range(0) != 0;
  auto headless = bloc::HeadlessRenderer::open(540, 960);
  if (!headless) {
    state.SkipWithError(headless.error().c_str());
    return;
  }
  bloc::Engine engine;
  buildModel(engine);
  bloc::Renderer& renderer = (*headless)->renderer();
  renderer.setBatching(batching);
  (*headless)->attach(engine);
  engine.frame(engine.fixedStep());  // uploads the meshes
  for (auto _ : state) {
    engine.frame(engine.fixedStep());
    // Waits for the rasteriser, so each frame's drawing is inside its own iteration.
    benchmark::DoNotOptimize(renderer.readPixels({0, 0, 1, 1}));
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["instances"] = renderer.stats().instances;
}
BENCHMARK(BM_ModelFrame)->ArgName("batching")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the CPU time of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred) cpu_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto batched = cpu_.find("BM_ModelFrame/batching:1");
    const auto single = cpu_.find("BM_ModelFrame/batching:0");
    if (batched != cpu_.end() && single != cpu_.end() && batched->second > 0) {
      std::printf("One draw per part costs %.1fx the CPU time of instanced batches per frame\n",
                  single->second / batched->second);
    }
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
