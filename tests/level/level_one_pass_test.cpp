/*
 * Holds the fast single-pass level reader to the answers of the full reader. Table rows derive
 * level texts, mainly from one fixture, by replacing a piece of text or by editing the parsed
 * JSON, and send them through readLevelInOnePass, readLevelFully and parseLevel. Good texts must
 * give equal models, broken ones the full reader's message, and good ones that the pass declines
 * must still come out of parseLevel. The last test leaves texts aside and compares the two checks
 * of a single part.
 */
#include "level/level_one_pass.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "level/level_check.h"
#include "level/level_full_reader.h"
#include "support/file_text.h"

namespace bloc {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Stands above kTwoGroups because objects at namespace scope are initialised in the order they are
// written, and kTwoGroups reads its file through this path before any test runs.
const fs::path kLevels = fs::path(BLOC_FIXTURES_DIR) / "levels";

// simdjson may read some bytes past the end of its input, so a plain std::string will not do; the
// text is copied into a buffer with that room.
std::shared_ptr<const simdjson::padded_string> padded(const std::string& text) {
  return std::make_shared<const simdjson::padded_string>(text);
}

// two_groups.json: palette of 3, group 0 with parts (col 0, mesh 3) and (col 2, mesh 7),
// group 1 with one part (col 1, mesh 3).
const std::string kTwoGroups = test::fileText(kLevels / "two_groups.json");

// Parses the fixture afresh on each call, so edits of different rows do not add up. ordered_json
// keeps the keys in the order of the text, where the plain json type would sort them and change
// more than the edit asks for.
std::string edited(const std::function<void(ordered_json&)>& edit) {
  ordered_json level = ordered_json::parse(kTwoGroups);
  edit(level);
  return level.dump();
}

// `text` with the first `from` replaced by `to`: for what a JSON library would not write.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  // EXPECT rather than ASSERT, because ASSERT_NE returns without a value and does not compile in a
  // function that returns a string. The test therefore goes on, and the next line must keep npos
  // away from replace, which would throw std::out_of_range.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The one pass must read good levels of every shape a writer or an editor makes, and read them
// as the full reader does.
TEST(LevelOnePass, ReadsGoodLevelsAsTheFullReaderDoes) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"as written", kTwoGroups},
      {"a shipped house", test::fileText(kLevels / "cottage.json")},
      {"indented", ordered_json::parse(kTwoGroups).dump(2)},
      {"spaces around every token", replaced(replaced(kTwoGroups, "\"pos\":\"0.0000,1.5000,-0.5000\",",
                                                      " \"pos\" :\t\"0.0000,1.5000,-0.5000\" ,\r\n"),
                                             "\"col\":1,", "\"col\" : 1 ,")},
      {"escapes in texts",
       replaced(replaced(kTwoGroups, "\"-1.0000,0.0000,0.2500\"", R"("-1.0000\u002c0.0000,0.2500")"),
                "\"0.2500,0.5000,0.7500\"", R"("0.2500,0.5000,0.7500\t")")},
      {"a text given twice, the last kept",
       replaced(kTwoGroups, "\"col\":2,", "\"sca\":\"2,2,2\",\"col\":2,")},
      {"keys in another order", edited([](ordered_json& j) {
         // A copy, not a reference: the assignment below replaces the element these values come
         // from.
         ordered_json part = j["parent"][1]["child"][0];
         // A list made up of pairs that each begin with a text becomes an object, and its keys
         // keep the order written here.
         j["parent"][1]["child"][0] = {{"mesh", part["mesh"]},
                                       {"col", part["col"]},
                                       {"sca", part["sca"]},
                                       {"rot", part["rot"]},
                                       {"pos", part["pos"]}};
         // Assigning to the existing key would leave it where it is. Erased first, it is new again
         // and ordered_json appends it at the end.
         ordered_json boundaries = j["boundaries"];
         j.erase("boundaries");
         j["boundaries"] = boundaries;
       })},
      {"minus zero as a palette index", replaced(kTwoGroups, "\"col\":0,", "\"col\":-0,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<const simdjson::padded_string> text = padded(c.text);
    // The full reader goes first: if it refuses a row, the text is at fault and not the one pass.
    Result<Model> full = readLevelFully(*text, "full.json", {});
    ASSERT_TRUE(full.ok()) << full.error();
    // Called directly, since parseLevel would still return a model if the pass had declined the
    // text, and the row would prove nothing.
    std::optional<Model> quick = readLevelInOnePass(text, {});
    ASSERT_TRUE(quick.has_value());
    EXPECT_EQ(*quick, *full);
  }
  // The texts are the file's, escapes undone, and a later text replaces an earlier one.
  Result<Model> escaped = parseLevel(cases[4].text, "escaped.json");
  // Rows 4 and 5 are picked by position, counted from 0. A row inserted above them in the table
  // would put another text to these checks.
  ASSERT_TRUE(escaped.ok()) << escaped.error();
  EXPECT_EQ(escaped->parent[1].child[0].pos, "-1.0000,0.0000,0.2500");
  EXPECT_EQ(escaped->col[2], "0.2500,0.5000,0.7500\t");
  Result<Model> twice = parseLevel(cases[5].text, "twice.json");
  ASSERT_TRUE(twice.ok()) << twice.error();
  // The row puts the second "sca" just before "col":2, behind the part's own, so it is the later
  // of the two.
  EXPECT_EQ(twice->parent[0].child[1].sca, "2,2,2");
}

// What the one pass leaves unread or reads before it can check it must not slip through: a
// level broken there is refused, by the full reader's message.
TEST(LevelOnePass, LeavesNoProblemUnseen) {
  struct Case {
    const char* name;
    std::string text;
    // A piece of the message the refusal must hold. Where a key is given twice the later value
    // counts: the row that appends a palette of 1 colour leaves "col" 0 of part 0 valid, so the
    // first problem is "col" 2 of part 1.
    const char* problem;
  } cases[] = {
      {"a second model after the first", kTwoGroups + " {}", "not valid JSON"},
      {"a bracket after the model", kTwoGroups + "]", "not valid JSON"},
      {"bytes after a text", replaced(kTwoGroups, "\"0.0000,1.5000,-0.5000\"", "\"0.0000,1.5000,-0.5000\"x"),
       "not valid JSON"},
      // A text the pass views without reading is skipped over by bracket depth alone.
      {"a colon and a brace after a palette text",
       replaced(kTwoGroups, "\"0.2500,0.5000,0.7500\"]", "\"0.2500,0.5000,0.7500\":}]"), "not valid JSON"},
      {"a colon after a part's text",
       replaced(kTwoGroups, "\"sca\":\"1.0000,1.0000,1.0000\",\"col\":0",
                "\"sca\":\"1.0000,1.0000,1.0000\":\"col\":0"),
       "not valid JSON"},
      {"a bad escape in a text",
       replaced(kTwoGroups, "\"0.0000,1.5000,-0.5000\"", R"("0.0000,1.5000,-0.5000\q")"), "not valid JSON"},
      {"a broken literal in an unknown key", replaced(kTwoGroups, "\"pos\"", "\"note\":tru,\"pos\""),
       "not valid JSON"},
      {"a broken list in an unknown key", replaced(kTwoGroups, "\"mesh\":3}", "\"mesh\":3,\"tags\":[1 2]}"),
       "not valid JSON"},
      {"a bad number in an unknown key", replaced(kTwoGroups, "\"mesh\":7}", "\"mesh\":7,\"weight\":01}"),
       "not valid JSON"},
      {"a good text replaced by a short one",
       replaced(kTwoGroups, "\"col\":2,", "\"rot\":\"0,90\",\"col\":2,"),
       "group 0 part 1: \"rot\" does not hold three numbers"},
      {"a shorter palette after the groups",
       kTwoGroups.substr(0, kTwoGroups.size() - 1) + R"(,"col":["1,1,1"]})",
       "group 0 part 1: \"col\" 2 is past the palette (1 colour)"},
      {"a shorter palette before the groups",
       replaced(kTwoGroups, "\"parent\"", R"("col":["1,1,1","0,0,0"],"parent")"),
       "group 0 part 1: \"col\" 2 is past the palette (2 colours)"},
      {"a group's parts replaced by none",
       replaced(kTwoGroups, "\"col\":1,\"mesh\":3}]", "\"col\":1,\"mesh\":3}],\"child\":[]"),
       "group 1: \"child\" holds no parts"},
      {"a text in a number's place", replaced(kTwoGroups, "\"mesh\":7", "\"mesh\":\"7\""),
       "group 0 part 1: \"mesh\" is not an integer"},
      {"a number in a text's place", replaced(kTwoGroups, "\"pos\":\"0.0000,1.5000,-0.5000\"", "\"pos\":0"),
       "group 1: \"pos\" is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Model> level = parseLevel(c.text, "broken.json");
    ASSERT_FALSE(level.ok());
    // rfind with position 0 can match just at the start, so this tests for a prefix without
    // searching the rest.
    EXPECT_EQ(level.error().rfind("broken.json: ", 0), 0u) << level.error();
    EXPECT_NE(level.error().find(c.problem), std::string::npos) << level.error();
    // The whole message must match, while the line above pins its meaning: two readers that agreed
    // on a wrong message would pass here alone.
    EXPECT_EQ(level.error(), readLevelFully(*padded(c.text), "broken.json", {}).error());
  }
}

// A level the one pass cannot vouch for although it is good still reads, the full reader's way.
TEST(LevelOnePass, GoodLevelsItLeavesAreReadByTheFullReader) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"an unknown key", replaced(kTwoGroups, "\"mesh\":7}", "\"mesh\":7,\"tags\":[1,2]}")},
      {"a key spelled with an escape", replaced(kTwoGroups, "\"mesh\":7", R"("m\u0065sh":7)")},
      {"the palette after the groups", edited([](ordered_json& j) {
         // Moves the palette behind the parts whose "col" values index into it.
         ordered_json palette = j["col"];
         j.erase("col");
         j["col"] = palette;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a row that the pass did accept would go unnoticed, and the way through the full
    // reader would not be tested.
    EXPECT_FALSE(readLevelInOnePass(padded(c.text), {}).has_value());
    Result<Model> level = parseLevel(c.text, "left.json");
    ASSERT_TRUE(level.ok()) << level.error();
    EXPECT_EQ(level->parent[0].child[1].mesh, 7);
    // Writing the model gives the fixture byte for byte: the unknown key is gone, the escaped key
    // is spelled out and the palette is back in its place.
    EXPECT_EQ(writeLevel(*level), kTwoGroups);
  }
}

// The one pass asks partIsPlayable of each part; it must agree with the check that makes the
// messages on every kind of part.
TEST(LevelOnePass, AsksOfEachPartWhatTheFullCheckAsks) {
  // Sits on two limits at once: colour 2 is the last of a palette of 3, and mesh 4 the last that
  // meshBelow5 accepts.
  const Child good{"1.0000,-0.5000,12.2500", "0.0000,90.0000,0.0000", "1,1,1", 2, 4};
  const LevelCheck meshBelow5{[](int32_t mesh) { return mesh < 5; }, 3};
  struct Case {
    const char* name;
    std::function<void(Child&)> edit;
  } cases[] = {
      {"good", [](Child&) {}},
      {"no pos", [](Child& p) { p.pos = LevelText(); }},
      {"short rot", [](Child& p) { p.rot = "0,90"; }},
      {"sca not numbers", [](Child& p) { p.sca = "a,b,c"; }},
      {"hand-written numbers", [](Child& p) { p.pos = " +1, 2.5 ,3e1"; }},
      {"negative col", [](Child& p) { p.col = -1; }},
      {"col at the palette's end", [](Child& p) { p.col = 3; }},
      {"first colour", [](Child& p) { p.col = 0; }},
      {"negative mesh", [](Child& p) { p.mesh = -1; }},
      {"mesh the check refuses", [](Child& p) { p.mesh = 7; }},
      {"shipped mesh missing", [](Child& p) { p.mesh = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so one row's damage does not reach the next.
    Child part = good;
    c.edit(part);
    for (const LevelCheck& check : {LevelCheck{}, meshBelow5, LevelCheck{[](int32_t) { return false; }, 3}}) {
      // One MeshAnswers for each side, as they remember answers: with a shared one, the second
      // check could repeat what the first had asked.
      MeshAnswers quick(check), full(check);
      // Agreement is what counts, not a fixed verdict. The same part may pass under one check and
      // fail under another, as mesh 7 does with meshBelow5.
      EXPECT_EQ(partIsPlayable(part, 3, quick), checkPart(part, 3, full).ok());
    }
  }
}

}  // namespace
}  // namespace bloc
