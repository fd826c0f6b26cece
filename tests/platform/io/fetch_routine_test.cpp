#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/io/web_fetch.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

struct Downloader : Component {
  std::string text;
  int64_t doneFrame = -1;
  Routine fetch(std::string url) {
    auto request = WebFetch::start(std::move(url));
    co_await waitDone(request);
    text = request->text();
    doneFrame = engine().frameCount();
  }
};

TEST(FetchRoutine, ARoutineResumesOnceItsFetchIsDone) {
  test::TempDir dir;
  std::ofstream(dir / "level.json") << "{\"pos\":\"0,0,0\"}";
  Engine engine;
  auto& downloader = engine.createObject("d").addComponent<Downloader>();
  downloader.startRoutine(downloader.fetch("file://" + (dir / "level.json").string()));
  for (int i = 0; i < 600 && downloader.doneFrame < 0; ++i) engine.frame(0.01);
  EXPECT_EQ(downloader.text, "{\"pos\":\"0,0,0\"}");
  EXPECT_GT(downloader.doneFrame, 0) << "never resumed inside the first frame";
}

}  // namespace
}  // namespace bloc
