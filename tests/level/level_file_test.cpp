/*
 * Checks the text form of levels from the smallest piece up: number triples, boundaries and
 * colours first, then whole models parsed, written and stored on disk. A Model keeps its
 * positions, rotations, scales and colours as text, and the tests turn them into numbers with
 * parseTriple and parseColour when they compare values. Most reading tests start from
 * two_groups.json, either as it stands or changed in memory through editedLevel, so the expected
 * group and part numbers refer to that fixture. The refusal tests also fix the wording of the
 * messages, and the last tests cover replacing files and failed writes.
 */
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "level/level_check.h"
#include "level/triple.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// BLOC_FIXTURES_DIR is a macro set outside the code, so the tests find the fixtures whatever
// folder they are started from.
const fs::path kLevels = fs::path(BLOC_FIXTURES_DIR) / "levels";

// Binary mode keeps line ends as given, which matters where files are compared byte for byte. The
// stream is a temporary, so it is closed and its text flushed before the function returns.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Returns bare names without the folder, in whatever order the system lists them. A caller that
// expects more than one file has to sort the result before comparing.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
  return files;
}

// two_groups.json: palette of 3, group 0 with parts (col 0, mesh 3) and (col 2, mesh 7),
// group 1 with one part (col 1, mesh 3).
std::string editedLevel(const std::function<void(ordered_json&)>& edit) {
  // The fixture is parsed afresh on every call, so one edit cannot leak into the next case.
  // ordered_json keeps the keys in the order of the file, where the plain json type would sort
  // them.
  ordered_json level = ordered_json::parse(test::fileText(kLevels / "two_groups.json"));
  edit(level);
  return level.dump();
}

// The ASSERT stops an empty optional from being dereferenced below. It returns from this helper
// alone, so the calling test records the failure and carries on with its next check.
void expectNear(glm::vec3 expected, std::optional<glm::vec3> actual, float tolerance) {
  ASSERT_TRUE(actual.has_value());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected[i], (*actual)[i], tolerance) << "component " << i;
}

// The sign is dropped when a value rounds to zero, not whenever it is small: -0.00001 becomes
// 0.0000, but -0.00006 rounds to -0.0001 and keeps its minus. Rounding can also carry into the
// whole part, as 99.99996 becomes 100.0000.
TEST(TripleText, WriterPrintsFourDecimalsAndNeverNegativeZero) {
  struct Case {
    glm::vec3 v;
    const char* text;
  } cases[] = {
      {{1.0f, -0.5f, 12.25f}, "1.0000,-0.5000,12.2500"},
      {{2.71828f, -1.23456f, 1000000.0f}, "2.7183,-1.2346,1000000.0000"},
      {{-0.0f, -0.00001f, 0.00004f}, "0.0000,0.0000,0.0000"},
      {{-0.00006f, 99.99996f, -7.0f}, "-0.0001,100.0000,-7.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatTriple(c.v), c.text);
}

// Whatever follows the third comma is ignored, even if it is no number, but the first three items
// must each be a whole number text once the spaces around them are gone. A leading plus, a missing
// digit on one side of the point and an exponent are all accepted.
TEST(TripleText, ReaderTakesAnyOrdinaryDecimalsAndTheFirstThreeItems) {
  struct Case {
    const char* text;
    glm::vec3 v;
  } cases[] = {
      {"1.0000,-0.5000,12.2500", {1.0f, -0.5f, 12.25f}},
      {"1,2,3", {1, 2, 3}},
      {"3.14159,-0.25,0.1", {3.14159f, -0.25f, 0.1f}},
      {"1,2,3,4,5", {1, 2, 3}},
      {"1,2,3,not a number", {1, 2, 3}},
      {"1,2,3,", {1, 2, 3}},
      {" 1 ,\t2, 3 ", {1, 2, 3}},
      {"+1,+0.5,-2", {1, 0.5f, -2}},
      {".5,5.,-0", {0.5f, 5, 0}},
      {"1e2,0,0", {100, 0, 0}},
      {"123456789012345678901234567890,0,-0.000000000000000000000000000001", {1.2345679e29f, 0, -1e-30f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The tolerance grows with the first component, because neighbouring floats near 1.2e29 lie
    // about 1e22 apart and a fixed 1e-6 would demand an exact match there. For rows whose first
    // value is at most 1 it stays at 1e-6.
    expectNear(c.v, parseTriple(c.text), 1e-6f * std::max(1.0f, std::abs(c.v.x)));
    EXPECT_TRUE(isTriple(c.text));
  }
}

// The third item runs up to the next comma or the end, so "1,2,3 4" fails where "1,2,3,4" is read.
// Values a float cannot hold are refused instead of turning into infinity or zero: 1e50 is above
// the largest float, about 3.4e38, and the last text is above zero but too small. Words such as
// nan and inf, hexadecimal and doubled signs are refused too.
TEST(TripleText, ReaderRefusesWhatIsNotThreeNumbers) {
  for (const char* text : {"",
                           "1,2",
                           "1,2,",
                           "1,,3",
                           "1;2;3",
                           "1 2 3",
                           "a,b,c",
                           "1,2,3x",
                           "1,2,3 4",
                           "nan,0,0",
                           "inf,0,0",
                           "1e50,0,0",
                           "+-1,0,0",
                           "++1,0,0",
                           "0x1,0,0",
                           "1.2.3,0,0",
                           "-,0,0",
                           "1-,0,0",
                           "--1,0,0",
                           ".,0,0",
                           "1000000000000000000000000000000000000000,0,0",
                           "0.00000000000000000000000000000000000000000000000001,0,0"}) {
    EXPECT_FALSE(parseTriple(text).has_value()) << '"' << text << '"';
    EXPECT_FALSE(isTriple(text)) << '"' << text << '"';
  }
}

TEST(TripleText, BoundariesAreExactlyFourPoints) {
  // Every coordinate is a binary fraction with at most four decimals, such as -0.125, so
  // formatting loses nothing and the points read back can be compared exactly.
  std::array<glm::vec3, 4> points{glm::vec3(2.5f, 0, 0), glm::vec3(-2.5f, 0, 0), glm::vec3(0, 3, 0),
                                  glm::vec3(0, -1, -0.125f)};
  std::string text = formatBoundaries(points);
  EXPECT_EQ(text, "2.5000,0.0000,0.0000|-2.5000,0.0000,0.0000|0.0000,3.0000,0.0000|0.0000,-1.0000,-0.1250");
  auto back = parseBoundaries(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, points);

  // The count is strict in both directions, unlike the items of a triple, where extra ones are
  // ignored. A trailing bar does not complete the set: the fourth text has three points and then
  // an empty piece.
  for (const char* bad : {"1,0,0|0,1,0|0,0,1", "1,0,0|0,1,0|0,0,1|1,1,1|2,2,2", "1,0,0|0,1,0|0,0|1,1,1",
                          "1,0,0|0,1,0|0,0,1|", ""}) {
    EXPECT_FALSE(parseBoundaries(bad).has_value()) << bad;
  }
}

// Reading and writing treat the 0 to 1 range differently. parseColour refuses a component outside
// it, while formatColour clamps, so 1.5 is written as 1.0000 and -1 as 0.0000. Alpha is never part
// of the text: it is dropped on writing, as the 0.1 below shows, and is 1 after reading.
TEST(PaletteColour, IsOpaqueEvenWhenBlack) {
  EXPECT_EQ(parseColour("0,0,0"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(parseColour("0.2500,0.5000,1.0000"), glm::vec4(0.25f, 0.5f, 1.0f, 1.0f));
  for (const char* bad : {"1.5,0,0", "0,-0.1,0", "1,1", "red,green,blue"}) {
    EXPECT_FALSE(parseColour(bad).has_value()) << bad;
  }
  EXPECT_EQ(formatColour(glm::vec4(0.25f, 0.5f, 0.75f, 0.1f)), "0.2500,0.5000,0.7500");
  EXPECT_EQ(formatColour(glm::vec3(1.5f, -1.0f, 0.5f)), "1.0000,0.0000,0.5000");
}

// Fixes the exact bytes, so a change in key order, spacing or number format shows up here. The raw
// strings below are joined by the compiler into one line. The same key "col" is a list of colours
// on the model and a plain index on the part.
TEST(LevelFile, WrittenTextIsOneCompactLineInKeyOrder) {
  Model model;
  model.boundaries =
      formatBoundaries({glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)});
  model.pos = formatTriple({0, 0, 0});
  model.rot = formatTriple({0, -90, 0});
  model.sca = formatTriple({1, 1, 1});
  model.col = {formatColour(glm::vec3(1, 0.5f, 0))};
  model.parent = {
      {formatTriple({0, 1, 0}),
       {{formatTriple({1, -0.5f, 12.25f}), formatTriple({0, 0, 0}), formatTriple({1, 1, 1}), 0, 5}}}};
  EXPECT_EQ(
      writeLevel(model),
      R"({"boundaries":"1.0000,0.0000,0.0000|-1.0000,0.0000,0.0000|0.0000,1.0000,0.0000|0.0000,-1.0000,0.0000",)"
      R"("pos":"0.0000,0.0000,0.0000","rot":"0.0000,-90.0000,0.0000","sca":"1.0000,1.0000,1.0000",)"
      R"("col":["1.0000,0.5000,0.0000"],"parent":[{"pos":"0.0000,1.0000,0.0000","child":[)"
      R"({"pos":"1.0000,-0.5000,12.2500","rot":"0.0000,0.0000,0.0000","sca":"1.0000,1.0000,1.0000",)"
      R"("col":0,"mesh":5}]}]})");
}

TEST(LevelFile, RoundTripKeepsEveryPartToFourDecimals) {
  // Values with many decimals and both signs, so rounding to four decimals is exercised.
  int serial = 0;
  // Yields a repeatable spread of values from about -129.87 to 129.87. The first call gives -10000
  // / 77 = -129.8701 and the second (7919 - 10000) / 77 = -27.0260. Since 7919 and 20001 share no
  // factor, no value repeats within the 285 calls made here.
  auto next = [&serial] { return static_cast<float>((serial++ * 7919) % 20001 - 10000) / 77.0f; };
  // The language does not fix the order in which the three arguments are evaluated. That does no
  // harm, because the test compares against the vectors it stored and not against a recomputed
  // sequence.
  auto triple = [&next] { return glm::vec3(next(), next(), next()); };
  struct Placed {
    glm::vec3 pos, rot, sca;
  };
  // Keeps the unrounded vectors beside the texts made from them, so the parsed level can be
  // checked against the original numbers.
  std::vector<std::vector<Placed>> placed(4);

  Model model;
  model.boundaries = formatBoundaries({triple(), triple(), triple(), triple()});
  model.pos = formatTriple(triple());
  model.rot = formatTriple(triple());
  model.sca = formatTriple(triple());
  // The red component runs from 0 to 0.8, inside the range a palette colour must keep for the
  // level to be read back.
  for (int i = 0; i < 5; ++i) model.col.push_back(formatColour(glm::vec3(i / 5.0f, 0.123456f, 1.0f)));
  for (std::size_t g = 0; g < placed.size(); ++g) {
    Parent& group = model.parent.emplace_back(Parent{formatTriple(triple()), {}});
    for (int p = 0; p < 7; ++p) {
      Placed& at = placed[g].emplace_back(Placed{triple(), triple(), triple()});
      // Seven parts share five colours, so parts 5 and 6 wrap round to colours 0 and 1 and every
      // index stays inside the palette. The mesh number encodes the place, as in 203 for group 2
      // part 3, so a part that ended up elsewhere would be noticed.
      group.child.push_back({formatTriple(at.pos), formatTriple(at.rot), formatTriple(at.sca), p % 5,
                             static_cast<int32_t>(g * 100 + p)});
    }
  }

  std::string text = writeLevel(model);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  Result<Model> read = parseLevel(text, "round.json");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->parent.size(), placed.size());
  // Rounding to four decimals moves a value by up to 0.00005. Floats just above 128 are about
  // 0.000015 apart, which the extra 0.00002 covers.
  const float fourDecimals = 0.00005f + 0.00002f;  // rounding, plus float precision near 130
  for (std::size_t g = 0; g < placed.size(); ++g) {
    ASSERT_EQ(read->parent[g].child.size(), placed[g].size());
    for (std::size_t p = 0; p < placed[g].size(); ++p) {
      SCOPED_TRACE("group " + std::to_string(g) + " part " + std::to_string(p));
      const Child& part = read->parent[g].child[p];
      expectNear(placed[g][p].pos, parseTriple(part.pos), fourDecimals);
      expectNear(placed[g][p].rot, parseTriple(part.rot), fourDecimals);
      expectNear(placed[g][p].sca, parseTriple(part.sca), fourDecimals);
      EXPECT_EQ(part.col, static_cast<int32_t>(p % 5));
      EXPECT_EQ(part.mesh, static_cast<int32_t>(g * 100 + p));
    }
  }
  // Covers the fields the loop leaves out, such as the boundaries and the palette, by comparing
  // the texts themselves. Writing again must give the same text, so repeated saving does not make
  // the values drift.
  EXPECT_EQ(*read, model);
  EXPECT_EQ(writeLevel(*read), text);
}

// The comparison covers every byte, so the fixture has to stay in the writer's own form: one line
// with no newline at its end, the same key order and four decimals.
TEST(LevelFile, FixtureIsReadAndWrittenBackByteForByte) {
  Result<Model> level = readLevelFile(kLevels / "two_groups.json");
  ASSERT_TRUE(level.ok()) << level.error();
  ASSERT_EQ(level->parent.size(), 2u);
  EXPECT_EQ(level->parent[0].child.size(), 2u);
  EXPECT_EQ(level->parent[1].child.size(), 1u);
  EXPECT_EQ(level->parent[1].pos, "0.0000,1.5000,-0.5000");
  EXPECT_EQ(writeLevel(*level), test::fileText(kLevels / "two_groups.json"));
}

// The texts of a read level live in one buffer of their own: not in the text handed to the
// reader, not in the parser's, which the next read reuses, and not only while the Model lives.
TEST(LevelFile, ReadTextsOutliveTheInputTheNextReadAndTheModel) {
  std::string text = test::fileText(kLevels / "two_groups.json");
  // These three are declared outside the block so that they are still there when both results and
  // the copied Model have been destroyed.
  std::optional<Child> kept;
  Parent group;
  LevelText palette;
  {
    Result<Model> first = parseLevel(text, "first.json");
    ASSERT_TRUE(first.ok()) << first.error();
    const Model copy = *first;
    // Blanks the input in place, so a text that merely pointed into it would now read as spaces.
    std::fill(text.begin(), text.end(), ' ');
    Result<Model> second = parseLevel(editedLevel([](ordered_json& level) {
                                        level["pos"] = "9,9,9";
                                        level["parent"][0]["child"][0]["pos"] = "8,8,8";
                                      }),
                                      "second.json");
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(second->pos, "9,9,9");
    // If the copy shared its storage with the first level, both would change together and still be
    // equal. The check on pos after this one catches that case, since "9,9,9" is found in the
    // second level alone.
    EXPECT_EQ(*first, copy) << "the second read changed the first";
    EXPECT_NE(first->pos, "9,9,9");
    kept = first->parent[0].child[0];
    group = first->parent[1];
    palette = first->col[2];
  }
  // Nothing from the first read is left to compare with, so the fixture is parsed once more as the
  // reference.
  const Model again = *parseLevel(test::fileText(kLevels / "two_groups.json"), "again.json");
  EXPECT_EQ(*kept, again.parent[0].child[0]);
  EXPECT_EQ(group, again.parent[1]);
  EXPECT_EQ(palette, again.col[2]);
}

TEST(LevelFile, ATextSetByHandIsItsOwnAndComparesByContent) {
  std::string made = formatTriple({1, 2, 3});
  Child part;
  part.pos = made;
  // Overwrites the source with the same number of characters. A LevelText that only referred to
  // the string would now show x's in place of the numbers.
  made.assign(made.size(), 'x');
  EXPECT_EQ(part.pos, "1.0000,2.0000,3.0000");
  EXPECT_EQ(part.pos, std::string("1.0000,2.0000,3.0000"));
  EXPECT_EQ(part.pos, LevelText(std::string_view("1.0000,2.0000,3.0000")));
  // A default LevelText and one made from an empty string both count as empty text.
  EXPECT_TRUE(LevelText().empty());
  EXPECT_EQ(LevelText(), "");
  EXPECT_EQ(LevelText(std::string()).size(), 0u);
}

TEST(LevelFile, ColIsAPaletteOnTheModelAndAnIndexOnAPart) {
  // The palette has three colours and the parts use the indexes 0, 2 and 1, so a reader that mixed
  // up groups or parts would give a different sequence.
  Result<Model> level = readLevelFile(kLevels / "two_groups.json");
  ASSERT_TRUE(level.ok()) << level.error();
  ASSERT_EQ(level->col.size(), 3u);
  EXPECT_EQ(parseColour(level->col[0]), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(parseColour(level->col[1]), glm::vec4(0, 0, 0, 1));  // black, and opaque
  EXPECT_EQ(level->parent[0].child[0].col, 0);
  EXPECT_EQ(level->parent[0].child[1].col, 2);
  EXPECT_EQ(level->parent[1].child[0].col, 1);
  EXPECT_EQ(level->parent[0].child[1].mesh, 7);
}

TEST(LevelFile, HandEditedFileIsReadAndKeptAsWritten) {
  Result<Model> level = readLevelFile(kLevels / "hand_edited.json");
  ASSERT_TRUE(level.ok()) << level.error();
  // The reader keeps the text as typed, with its spaces and plus sign, and does not rewrite it in
  // the four-decimal form. Only parsing makes it the numbers 0, 45, 0.
  EXPECT_EQ(level->rot, " 0, +45 ,0");
  expectNear({0, 45, 0}, parseTriple(level->rot), 0);
  ASSERT_EQ(level->parent.size(), 1u);
  ASSERT_EQ(level->parent[0].child.size(), 1u);
  expectNear({3.14159f, -0.25f, 2}, parseTriple(level->parent[0].child[0].pos), 1e-6f);
  EXPECT_EQ(level->parent[0].child[0].mesh, 4);
}

TEST(LevelFile, LenientValuesAndUnknownKeysAreAccepted) {
  auto partPos = [](const char* text) {
    // The edit runs later, from the loop, so the lambda captures the pointer by value. The texts
    // are string literals and live as long as the program.
    return [text](ordered_json& j) { j["parent"][0]["child"][0]["pos"] = text; };
  };
  struct Case {
    const char* name;
    std::function<void(ordered_json&)> edit;
    glm::vec3 pos;  // of group 0 part 0
  } cases[] = {
      {"other decimals", partPos("0.5,-1.25,3.14159"), {0.5f, -1.25f, 3.14159f}},
      {"no decimals", partPos("1,-2,3"), {1, -2, 3}},
      {"more than three items", partPos("1,2,3,4"), {1, 2, 3}},
      {"plus signs and spaces", partPos(" +1, 2 ,+3"), {1, 2, 3}},
      {"unknown keys everywhere",
       [](ordered_json& j) {
         // Puts an unknown key at each depth, on the model, a group and a part, with a string, a
         // boolean, a nested object and a null as values. The part's own position must come
         // through unchanged.
         j["author"] = "someone";
         j["parent"][0]["hidden"] = true;
         j["parent"][0]["child"][0]["extra"] = {{"nested", {1, 2, 3}}};
         j["parent"][1]["child"][0]["tint"] = nullptr;
       },
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Model> level = parseLevel(editedLevel(c.edit), "lenient.json");
    ASSERT_TRUE(level.ok()) << level.error();
    expectNear(c.pos, parseTriple(level->parent[0].child[0].pos), 1e-6f);
  }
}

// In the fixture this part has col 2 and mesh 7, so the zeros cannot be left over from the file.
// The leniency is for these two indexes: a part without "pos" is refused.
TEST(LevelFile, MissingPartIndexesReadAsZero) {
  Result<Model> level = parseLevel(editedLevel([](ordered_json& j) {
                                     j["parent"][0]["child"][1].erase("col");
                                     j["parent"][0]["child"][1].erase("mesh");
                                   }),
                                   "zero.json");
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(level->parent[0].child[1].col, 0);
  EXPECT_EQ(level->parent[0].child[1].mesh, 0);
}

// Each row breaks one thing in an otherwise good level, apart from the last row, which breaks two.
// Group and part numbers in the messages count from zero. A row whose edit does nothing depends on
// its check, or on text appended afterwards, to be refused.
TEST(LevelFile, RefusesBrokenLevelsNamingTheFileAndTheFirstProblem) {
  auto edit = [](std::function<void(ordered_json&)> change) { return std::optional(editedLevel(change)); };
  auto text = [](const char* raw) { return std::optional<std::string>(raw); };
  // Accepts mesh 3 and refuses mesh 7, so with the unedited fixture the first refusal falls on
  // group 0 part 1.
  auto meshBelow5 = LevelCheck{[](int32_t mesh) { return mesh < 5; }};
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nothing: the file does not exist
    const char* problem;
    // Rows without special needs leave this out and get an empty check. The negative mesh row does
    // so too, which shows that -2 is refused without help from a caller's predicate.
    LevelCheck check = {};
  } cases[] = {
      {"missing file", std::nullopt, "does not exist"},
      {"empty file", text(""), "not valid JSON"},
      {"cut short", text(R"({"pos":"1,2,3",)"), "not valid JSON"},
      {"trailing bytes", edit([](ordered_json&) {}).value() + "}", "not valid JSON"},
      {"not an object", text("[1,2,3]"), "not a JSON object"},
      {"model pos a number", edit([](ordered_json& j) { j["pos"] = 1; }), "\"pos\" is not text"},
      {"part col a string", edit([](ordered_json& j) { j["parent"][0]["child"][1]["col"] = "2"; }),
       "group 0 part 1: \"col\" is not an integer"},
      {"part mesh a fraction", edit([](ordered_json& j) { j["parent"][1]["child"][0]["mesh"] = 1.5; }),
       "group 1 part 0: \"mesh\" is not an integer"},
      {"palette an integer", edit([](ordered_json& j) { j["col"] = 2; }),
       "\"col\" is not a list of palette colours"},
      {"palette entry a number", edit([](ordered_json& j) { j["col"][2] = 0.5; }),
       "palette colour 2 is not text"},
      {"parent not an array", edit([](ordered_json& j) {
         // The JSON library turns a braced list of key and value pairs into an object, so "parent"
         // becomes an object with one key here and not an array.
         j["parent"] = {{"pos", "0,0,0"}};
       }),
       "\"parent\" is not a list of groups"},
      {"group not an object", edit([](ordered_json& j) { j["parent"][1] = 3; }),
       "group 1: the group is not an object"},
      {"child not an array", edit([](ordered_json& j) { j["parent"][0]["child"] = "none"; }),
       "group 0: \"child\" is not a list of parts"},
      {"part not an object", edit([](ordered_json& j) { j["parent"][0]["child"][1] = nullptr; }),
       "group 0 part 1: the part is not an object"},
      {"short model pos", edit([](ordered_json& j) { j["pos"] = "1,2"; }),
       "\"pos\" does not hold three numbers"},
      {"short model rot", edit([](ordered_json& j) { j["rot"] = "0,45"; }),
       "\"rot\" does not hold three numbers"},
      {"short model sca", edit([](ordered_json& j) { j["sca"] = "1"; }),
       "\"sca\" does not hold three numbers"},
      {"short group pos", edit([](ordered_json& j) { j["parent"][1]["pos"] = "0,1.5"; }),
       "group 1: \"pos\" does not hold three numbers"},
      {"short part pos", edit([](ordered_json& j) { j["parent"][0]["child"][1]["pos"] = "1,0"; }),
       "group 0 part 1: \"pos\" does not hold three numbers"},
      {"short part rot", edit([](ordered_json& j) { j["parent"][1]["child"][0]["rot"] = "0,,180"; }),
       "group 1 part 0: \"rot\" does not hold three numbers"},
      {"short part sca", edit([](ordered_json& j) { j["parent"][1]["child"][0]["sca"] = "0.5;0.5;0.5"; }),
       "group 1 part 0: \"sca\" does not hold three numbers"},
      {"missing part pos", edit([](ordered_json& j) { j["parent"][0]["child"][0].erase("pos"); }),
       "group 0 part 0: \"pos\" is missing or empty"},
      {"3 boundary points", edit([](ordered_json& j) { j["boundaries"] = "1,0,0|0,1,0|0,0,1"; }),
       "\"boundaries\" holds 3 points, not 4"},
      {"5 boundary points", edit([](ordered_json& j) { j["boundaries"] = "1,0,0|0,1,0|0,0,1|1,1,1|0,0,0"; }),
       "\"boundaries\" holds 5 points, not 4"},
      {"bad boundary point", edit([](ordered_json& j) { j["boundaries"] = "1,0,0|0,1,0|0,0,x|1,1,1"; }),
       "\"boundaries\" has a point that is not three numbers"},
      {"missing boundaries", edit([](ordered_json& j) { j.erase("boundaries"); }),
       "\"boundaries\" is missing"},
      {"empty palette", edit([](ordered_json& j) { j["col"] = ordered_json::array(); }),
       "\"col\" holds no palette colours"},
      {"missing palette", edit([](ordered_json& j) { j.erase("col"); }), "\"col\" holds no palette colours"},
      {"palette colour above 1", edit([](ordered_json& j) { j["col"][1] = "0,1.5,0"; }),
       "palette colour 1 is not r,g,b from 0 to 1"},
      {"palette colour not numbers", edit([](ordered_json& j) { j["col"][0] = "red"; }),
       "palette colour 0 is not r,g,b from 0 to 1"},
      {"palette index past the end", edit([](ordered_json& j) { j["parent"][0]["child"][1]["col"] = 3; }),
       "group 0 part 1: \"col\" 3 is past the palette (3 colours)"},
      {"negative palette index", edit([](ordered_json& j) { j["parent"][1]["child"][0]["col"] = -1; }),
       "group 1 part 0: \"col\" -1 is negative"},
      {"empty group", edit([](ordered_json& j) { j["parent"][1]["child"] = ordered_json::array(); }),
       "group 1: \"child\" holds no parts"},
      {"group without parts", edit([](ordered_json& j) { j["parent"][1].erase("child"); }),
       "group 1: \"child\" holds no parts"},
      {"no groups", edit([](ordered_json& j) { j["parent"] = ordered_json::array(); }),
       "\"parent\" holds no groups"},
      {"missing groups", edit([](ordered_json& j) { j.erase("parent"); }), "\"parent\" holds no groups"},
      {"mesh refused by the check", edit([](ordered_json&) {}), "group 0 part 1: \"mesh\" 7 names no mesh",
       meshBelow5},
      {"negative mesh", edit([](ordered_json& j) { j["parent"][1]["child"][0]["mesh"] = -2; }),
       "group 1 part 0: \"mesh\" -2 names no mesh"},
      {"int32 overflow", edit([](ordered_json& j) { j["parent"][0]["child"][0]["mesh"] = 4294967296LL; }),
       "group 0 part 0: \"mesh\" 4294967296 is outside the int32 range"},
      {"int32 underflow", edit([](ordered_json& j) { j["parent"][0]["child"][0]["col"] = -2147483649LL; }),
       "group 0 part 0: \"col\" -2147483649 is outside the int32 range"},
      {"beyond int64",
       edit([](ordered_json& j) { j["parent"][0]["child"][0]["col"] = 18446744073709551615ULL; }),
       "group 0 part 0: \"col\" is outside the int32 range"},
      {"more groups than can be played", edit([](ordered_json& j) {
         while (j["parent"].size() <= kMaxLevelGroups) j["parent"].push_back(j["parent"][1]);
       }),
       "the level has 1001 groups, more than the 1000 the game can play"},
      {"more parts than can be played", edit([](ordered_json& j) {
         // The limit counts the parts of the whole level, and group 0 already has 2. The loop
         // stops at 19999 parts in this group, which makes 20001 in all, one more than the limit
         // of 20000.
         auto& parts = j["parent"][1]["child"];
         while (parts.size() + 2 <= kMaxLevelParts) parts.push_back(parts[0]);
       }),
       "the level has 20001 parts, more than the 20000 the game can play"},
      {"a shape of the game that does not load", edit([](ordered_json&) {}),
       "group 0 part 0: the game's resources are missing: shape 3 cannot be loaded",
       LevelCheck{[](int32_t) { return false; }, 7}},
      {"the earlier of two problems", edit([](ordered_json& j) {
         // The later problem is put in first, so the test shows that the message follows the order
         // of the level and not the order of the edits.
         j["parent"][1]["child"][0]["col"] = 9;
         j["parent"][0]["pos"] = "0";
       }),
       "group 0: \"pos\" does not hold three numbers"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / (std::string(c.name) + ".json");
    // The row without text writes nothing, so its path leads to no file. The other rows each get a
    // file named after the case.
    if (c.file) writeText(file, *c.file);
    Result<Model> level = readLevelFile(file, c.check);
    ASSERT_FALSE(level.ok());
    // Searching backwards from position 0 can match nowhere but at the start, so this asks whether
    // the message begins with the file's path. The path is compared in its generic form, with
    // forward slashes on every platform.
    EXPECT_EQ(level.error().rfind(file.generic_string() + ": ", 0), 0u) << level.error();
    EXPECT_NE(level.error().find(c.problem), std::string::npos) << level.error();
  }
}

TEST(LevelFile, AFileLargerThanALevelMayBeIsRefusedUnread) {
  test::TempDir dir;
  const fs::path file = dir / "huge.json";
  // Starts from a level that would be accepted, so the size is what gets the enlarged file
  // refused. The size is 3 times 2^30 = 3221225472 bytes, which needs the wide type because it
  // does not fit in an int, and the limit in the message is 8 MiB.
  writeText(file, test::fileText(kLevels / "two_groups.json"));
  // Sparse, so the test costs no disk; reading it would ask for 3 GB of memory.
  fs::resize_file(file, std::uintmax_t{3} << 30);
  Result<Model> level = readLevelFile(file);
  ASSERT_FALSE(level.ok());
  EXPECT_EQ(level.error(),
            file.generic_string() + ": the file is 3221225472 bytes, more than the 8388608 a level may have");
}

TEST(LevelFile, MessageNamesFileGroupAndPart) {
  ordered_json level = ordered_json::parse(test::fileText(kLevels / "two_groups.json"));
  // Brings the palette to 6 colours. The added third group starts as a copy of group 0 with 2
  // parts and gets 4 more, so part 5 is its last, and index 9 lies past the palette. These counts
  // differ from the fixture's, so the message must come from the level it was given.
  for (int i = 0; i < 3; ++i) level["col"].push_back("0.5000,0.5000,0.5000");
  level["parent"].push_back(level["parent"][0]);
  for (int i = 0; i < 4; ++i) level["parent"][2]["child"].push_back(level["parent"][0]["child"][0]);
  level["parent"][2]["child"][5]["col"] = 9;
  // parseLevel works on the text it is handed. The path serves as the name in the message, and no
  // such file has to exist.
  Result<Model> read = parseLevel(level.dump(), levelPath(0, 7).generic_string());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "Json Files/0/7.json: group 2 part 5: \"col\" 9 is past the palette (6 colours)");
}

// The new temporary folder holds neither "Json Files" nor the category folder, so the first write
// has to create both levels.
TEST(LevelFile, WriteFileCreatesTheFolderAndReplacesWholeFiles) {
  test::TempDir dir;
  fs::path file = dir / levelPath(3, 12);
  Result<Model> level = readLevelFile(kLevels / "two_groups.json");
  ASSERT_TRUE(level.ok()) << level.error();

  Status first = writeLevelFile(*level, file);
  ASSERT_TRUE(first.ok()) << first.error();
  Model changed = *level;
  // The second level is shorter than the first. If the old file were overwritten without being cut
  // or replaced, the tail of the longer text would remain and the read below would fail.
  changed.parent.pop_back();
  Status second = writeLevelFile(changed, file);
  ASSERT_TRUE(second.ok()) << second.error();

  Result<Model> back = readLevelFile(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, changed);
  // Also shows that a successful write leaves no helper file beside the level.
  EXPECT_EQ(filesIn(file.parent_path()), std::vector<fs::path>{"12.json"});
}

TEST(LevelFile, FailedWriteKeepsWhatWasThere) {
  test::TempDir dir;
  fs::path file = dir / "1.json";
  const std::string old = test::fileText(kLevels / "two_groups.json");
  writeText(file, old);
  Result<Model> level = readLevelFile(file);
  ASSERT_TRUE(level.ok()) << level.error();

  Model unreadable = *level;
  // A level without a palette is one the reader would refuse. The writer applies the same rule
  // before it touches the file, and its message puts "not written" ahead of the reader's wording.
  unreadable.col.clear();
  Status refused = writeLevelFile(unreadable, file);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(file.generic_string() + ": not written: \"col\" holds no palette colours"),
            std::string::npos)
      << refused.error();

  // A folder in the way makes the final rename fail after the text was written.
  fs::create_directory(dir / "2.json");
  Status blocked = writeLevelFile(*level, dir / "2.json");
  ASSERT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error().find("2.json: not written"), std::string::npos) << blocked.error();

  // The first level must still hold its old bytes after the refused write. The listing then shows
  // that neither failure left a partly written file behind: the two names are the old level and
  // the folder that was in the way.
  EXPECT_EQ(test::fileText(file), old);
  auto files = filesIn(dir.path());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{"1.json", "2.json"}));
}

// Both numbers are written without padding, so the names have no fixed width and sort differently
// as text than as numbers: "12.json" comes before "7.json".
TEST(LevelFile, PathIsCategoryFolderAndModelNumber) {
  EXPECT_EQ(levelPath(0, 7).generic_string(), "Json Files/0/7.json");
  EXPECT_EQ(levelPath(12, 140).generic_string(), "Json Files/12/140.json");
}

}  // namespace
}  // namespace bloc
