/*
 * Checks the include rule first on small samples, then on the checkout itself. The samples pin
 * down which headers count as a platform library, how #include lines are read out of text and
 * which paths are exempt. The scans then pass each source file through those same functions and
 * report a forbidden include with its file and line. A last scan covers the build files too, where
 * a library could be linked without being included.
 */
#include "include_rule.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "source_tree.h"

namespace bloc::rules {
namespace {

TEST(IncludeRule, KnowsEachLibraryByItsHeaders) {
  const std::map<std::string, std::string> cases = {
      {"SDL2/SDL.h", "SDL"},
      {"SDL2/SDL_mixer.h", "SDL"},
      {"SDL.h", "SDL"},
      {"SDL_ttf.h", "SDL"},
      {"GLES3/gl3.h", "GL/EGL"},
      {"GL/gl.h", "GL/EGL"},
      {"EGL/egl.h", "GL/EGL"},
      {"KHR/khrplatform.h", "GL/EGL"},
      {"curl/curl.h", "curl"},
      {"sqlite3.h", "SQLite"},
      {"libavformat/avformat.h", "FFmpeg (libav*)"},
      {"libswscale/swscale.h", "FFmpeg (libav*)"},
      {"stb/stb_image.h", "stb"},
      {"stb_truetype.h", "stb"},
      {"imgui/imgui.h", "ImGui"},
      {"imgui_impl_sdl2.h", "ImGui"},
  };
  for (const auto& [header, library] : cases) {
    // value_or turns an unrecognised header into "none", so it fails as a readable mismatch.
    EXPECT_EQ(platformLibraryOf(header).value_or("none"), library) << header;
  }
  // Near misses and ordinary headers. "glm/vec3.hpp" begins like a GL header, but the patterns are
  // case-sensitive and must match the whole name; the platform's own headers are open to everyone.
  for (const char* header :
       {"glm/vec3.hpp", "simdjson.h", "nlohmann/json.hpp", "CLI/CLI.hpp", "gtest/gtest.h",
        "platform/render/mesh.h", "level/global_values.h", "vector", "tweeny/tweeny.h"}) {
    EXPECT_FALSE(platformLibraryOf(header)) << header;
  }
}

TEST(IncludeRule, ReadsIncludesButNotCommentsOrText) {
  const std::string text = withoutComments(
      "#include <SDL2/SDL.h>\n"
      "  #  include \"sqlite3.h\"\n"
      "// #include <curl/curl.h>\n"
      "/* #include <GLES3/gl3.h>\n"
      "   */\n"
      "const char* kNote = \"#include <stb/stb_image.h>\";\n"
      "#include <vector>\n");
  const auto found = includesOf(text);
  // The kNote line is left out because a match has to start with the # after optional blanks, not
  // inside a string.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].header, "SDL2/SDL.h");
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[1].header, "sqlite3.h");
  EXPECT_EQ(found[1].line, 2);
  EXPECT_EQ(found[2].header, "vector");
  EXPECT_EQ(found[2].line, 7);
}

TEST(IncludeRule, OnlyThePlatformLayerAndItsTestsMayUseTheLibraries) {
  for (const char* path : {"src/platform/window/display.cpp", "tests/platform/input/sdl_event_test.cpp"}) {
    EXPECT_TRUE(mayUsePlatformLibraries(path)) << path;
  }
  // "src/platformer/x.cpp" shows why the exempt prefix ends in a slash: without it, any folder
  // whose name starts with "platform" would be let through.
  for (const char* path :
       {"src/play/game_manager.cpp", "src/app/main.cpp", "src/scenes/main_scene.cpp",
        "tools/author/author_window.cpp", "bench/play_bench.cpp", "examples/showcase.cpp",
        "tests/play/placement_test.cpp", "fuzz/level_reader_fuzz.cpp", "src/platformer/x.cpp"}) {
    EXPECT_FALSE(mayUsePlatformLibraries(path)) << path;
  }
}

// Game code, scenes, the app, tools, benchmarks and game tests reach the libraries only through
// src/platform.
TEST(IncludeRule, NoFileOutsideThePlatformIncludesItsLibraries) {
  std::set<std::string> seenInPlatform;
  int files = 0;
  for (const SourceFile& file : sourceFiles(sourceRoot())) {
    ++files;
    for (const Include& include : includesOf(file.text)) {
      const auto library = platformLibraryOf(include.header);
      if (!library) continue;
      if (mayUsePlatformLibraries(file.path)) {
        // Exempt files outside src/platform are not counted, so a test's own include cannot stand
        // in for a use by the platform.
        if (startsWith(file.path, "src/platform/")) seenInPlatform.insert(*library);
        continue;
      }
      // ADD_FAILURE lets the loop go on, so one run lists every offending include.
      ADD_FAILURE() << file.path << ":" << include.line << " includes <" << include.header << ">: only "
                    << "src/platform may use " << *library << "; reach it through a platform header";
    }
  }
  // The scan read the real tree: the platform's own uses of every library were found.
  EXPECT_GT(files, 100);
  // Equality works both ways: a pattern that stops matching fails here, and so does a library the
  // platform no longer includes.
  EXPECT_EQ(seenInPlatform,
            (std::set<std::string>{"SDL", "GL/EGL", "curl", "SQLite", "FFmpeg (libav*)", "stb", "ImGui"}));
}

// Text is drawn with stb_truetype; SDL2_ttf is neither included nor linked anywhere.
TEST(IncludeRule, TextIsDrawnWithStbTruetypeAndNotSdlTtf) {
  bool truetype = false;
  for (const SourceFile& file : sourceFiles(sourceRoot())) {
    for (const Include& include : includesOf(file.text)) {
      EXPECT_EQ(include.header.find("SDL_ttf"), std::string::npos) << file.path << ":" << include.line;
      // ends_with accepts both "stb_truetype.h" and "stb/stb_truetype.h".
      if (include.header.ends_with("stb_truetype.h") && startsWith(file.path, "src/platform/ui/"))
        truetype = true;
    }
  }
  EXPECT_TRUE(truetype) << "the platform's text drawing no longer includes stb_truetype";
  for (const SourceFile& file : buildFiles(sourceRoot())) {
    std::string text = file.text;
    // Lower-casing a copy finds SDL2_ttf and SDL2_TTF alike. The cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(text.find("sdl2_ttf"), std::string::npos) << file.path << " builds with SDL2_ttf";
  }
}

}  // namespace
}  // namespace bloc::rules
