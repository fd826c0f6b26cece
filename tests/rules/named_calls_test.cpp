/*
 * Tries the scan for calls by name on small sources held in strings, then turns it on the real
 * checkout. The sample sources pin down which class a call is traced to and which table a class
 * without its own falls back on. The last test leans on both answers, looking up each readable
 * name in the table of its target class. The tests share no state, and every list handed to the
 * scan has its comments blanked beforehand, by `sources` here or by `sourceFiles` for the
 * checkout.
 */
#include "named_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source_tree.h"

namespace bloc::rules {
namespace {

// Blanks comments just as the reading of the real tree does. That is why the sample's
// `invoke("commented", 1.0f)`, which stands behind `//`, has no entry in the expected list.
std::vector<SourceFile> sources(std::vector<std::pair<std::string, std::string>> texts) {
  std::vector<SourceFile> files;
  for (auto& [path, text] : texts) files.push_back({path, withoutComments(text)});
  return files;
}

// Flattens a call to one comparable line: an empty name shows as "?" and an empty target as "any".
// `where` and `why` are left out, so the samples can gain or lose lines without changing the
// expected text.
std::string describe(const NamedCall& call) {
  return call.kind + " " + (call.name.empty() ? "?" : call.name) + " on " +
         (call.target.empty() ? "any" : call.target);
}

// A small tree with one call of every kind, each followed to the class that must answer it.
TEST(NamedCalls, FollowsEachKindOfCallToTheComponentThatMustAnswer) {
  // The name "setle" is misspelt on purpose: the scan must report it as written, since judging it
  // against a table is a separate step. It also reaches `callOn` only through the parameters of
  // `addButton`, so both name and receiver have to be taken from the caller.
  // `startRoutine(fadeAway())` passes no name and must yield nothing.
  const auto files = sources({
      {"src/play/board.cpp", R"(
namespace bloc {
constexpr const char* kShout = "shout";

const MethodTable& Board::methods() const {
  static const MethodTable table = MethodTable::of<Board>()
                                       .add("settle", &Board::settle)
                                       .add("fade", &Board::fade);
  return table;
}

void Board::drop(SceneObject& piece) {
  invoke("settle", 0.5f);  // invoke("commented", 1.0f);
  cancelInvoke("settle");
  startRoutine(fadeAway());
  startRoutine("fadeAway");
  engine().tweens().moveTo(piece, glm::vec3(0.0f), {.oncomplete = "settle", .oncompletetarget = &object()});
  engine().tweens().valueTo(object(), 0.0f, 1.0f, {.time = 1.0f, .onupdate = "fade"});
  engine().tweens().scaleTo(piece, glm::vec3(1.0f), {.oncomplete = "landed"});
  piece.sendMessage(kShout);
  engine().sendMessage("Ads", "Show");
}
}  // namespace bloc
)"},
      {"src/scenes/board_scene.cpp", R"(
namespace bloc {
void addButton(SceneObject& row, Board& board, const char* method) {
  button(row).onClick.addListener(callOn(board.object(), method));
}

void makeBoard(SceneObject& root) {
  auto& board = root.addComponent<Board>();
  addButton(root, board, "setle");
  button(root).onClick.addListener(callOn(root, "anything"));
  button(root).onClick.addListener(callOn(board.object(), nameFromSomewhere()));
}
}  // namespace bloc
)"},
      {"src/platform/core/engine.cpp", R"(void Engine::run() { invoke(method, 1.0f); })"},
  });
  std::vector<std::string> found;
  for (const NamedCall& call : namedCallsOf(files)) found.push_back(describe(call));
  // The order of discovery is not part of the contract, so both lists are kept in sorted order.
  // Repeats survive the sort, so a call reported twice fails the comparison as surely as a missing
  // one.
  std::sort(found.begin(), found.end());
  // The "?" comes from `nameFromSomewhere()`, whose result is not in the text. "settle" lands on
  // Board because its tween names `&object()` as completion target, while "landed" names no target
  // and so may go to any component. `kShout` is followed to its constant, "shout".
  const std::vector<std::string> expected = {
      "callOn ? on Board",
      "callOn anything on any",
      "callOn setle on Board",
      "cancelInvoke settle on Board",
      "invoke settle on Board",
      "oncomplete landed on any",
      "oncomplete settle on Board",
      "onupdate fade on Board",
      "sendMessage Show on any",
      "sendMessage shout on any",
      "startRoutine fadeAway on Board",
  };
  EXPECT_EQ(found, expected);

  const MethodTables tables = methodTablesOf(files);
  ASSERT_NE(tables.callableOn("Board"), nullptr);
  EXPECT_EQ(*tables.callableOn("Board"), (std::set<std::string>{"settle", "fade"}));
}

TEST(NamedCalls, ADerivedClassAnswersWithTheNearestTable) {
  const auto files = sources({{"src/ads/a.h", R"(
class Base : public Component {};
class Middle : public Base {};
class Leaf final : public Middle, public Other {};
const MethodTable& Middle::methods() const { static const MethodTable t = MethodTable::of<Middle>().add("m", &Middle::m); return t; }
)"}});
  // Leaf has no table, so the lookup climbs to Middle and finds "m" there. It never goes
  // downwards: Base gets null although a class derived from it has a table.
  const MethodTables tables = methodTablesOf(files);
  ASSERT_NE(tables.callableOn("Leaf"), nullptr);
  EXPECT_EQ(*tables.callableOn("Leaf"), std::set<std::string>{"m"});
  EXPECT_EQ(tables.callableOn("Base"), nullptr);
}

// Every method that game code, scenes, tools and benchmarks call by name is in the method table
// of the component that receives the call (or, where the receiver is any component of an
// object, in some component's table).
TEST(NamedCalls, EveryNameCalledIsRegisteredOnItsComponent) {
  const auto files = sourceFiles(sourceRoot());
  const MethodTables tables = methodTablesOf(files);
  const std::set<std::string> anyComponent = tables.all();
  const auto calls = namedCallsOf(files);
  int checked = 0;
  for (const NamedCall& call : calls) {
    // A name that cannot be read counts as a failure and is not passed over, otherwise a call
    // could escape the check by computing its name.
    if (call.name.empty()) {
      ADD_FAILURE() << call.where << ": " << call.kind << " cannot be checked: " << call.why
                    << "; name the method with a literal or a named constant";
      continue;
    }
    ++checked;
    if (call.target.empty()) {
      EXPECT_TRUE(anyComponent.count(call.name))
          << call.where << ": " << call.kind << " \"" << call.name << "\" is in no component's method table";
      continue;
    }
    // Null means that neither the class nor a base of it has a table, which is reported apart from
    // a table that lacks the name. The `continue` there also keeps the null from being
    // dereferenced below.
    const std::set<std::string>* callable = tables.callableOn(call.target);
    if (!callable) {
      ADD_FAILURE() << call.where << ": " << call.kind << " \"" << call.name << "\" is called on "
                    << call.target << ", which registers no methods";
      continue;
    }
    EXPECT_TRUE(callable->count(call.name)) << call.where << ": " << call.kind << " \"" << call.name
                                            << "\" is not in " << call.target << "'s method table";
  }
  // The scan read the real tree: the play scene's calls were among those found.
  EXPECT_GT(checked, 50);
  EXPECT_TRUE(tables.callableOn("GameManager"));
}

}  // namespace
}  // namespace bloc::rules
