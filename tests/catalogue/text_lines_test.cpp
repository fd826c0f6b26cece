// Messages broken into lines for widgets that draw one line per "\n".

#include "catalogue/text_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace bloc {
namespace {

struct Case {
  const char* text;
  std::size_t width;
  std::size_t maxLines;
  const char* lines;
};

class BreakLines : public ::testing::TestWithParam<Case> {};

TEST_P(BreakLines, KeepsEveryLineWithinItsWidth) {
  const Case& c = GetParam();
  EXPECT_EQ(breakLines(c.text, c.width, c.maxLines), c.lines);
}

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Messages, BreakLines,
    ::testing::Values(Case{"short", 10, kAll, "short"}, Case{"", 10, kAll, ""},
                      Case{"one two three four", 9, kAll, "one two\nthree\nfour"},
                      Case{"kept\nas it was", 20, kAll, "kept\nas it was"},
                      // A word longer than a line is cut across lines.
                      Case{"abcdefghijkl.vox: empty", 5, kAll, "abcde\nfghij\nkl.vo\nx:\nempty"},
                      Case{"abcdefghij", 5, kAll, "abcde\nfghij"},
                      // Letters of more than one byte count once and are never cut.
                      Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, kAll, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
                      // Past the last line the rest is left out.
                      Case{"Remove \"a very long name of a model\"?", 12, 2, "Remove \"a\nvery long..."},
                      Case{"one two", 3, 1, "..."}, Case{"one two", 9, 1, "one two"}));

TEST(BreakPath, BreaksAfterAFoldersNameAndCutsANameLongerThanALine) {
  EXPECT_EQ(breakPath("/home/someone/.local/share/Bloc Games/Bloc/My Models", 30),
            "/home/someone/.local/share/\nBloc Games/Bloc/My Models");
  EXPECT_EQ(breakPath("/short/path", 30), "/short/path");
  EXPECT_EQ(breakPath("/a/averyveryverylongname/b", 8), "/a/\naveryver\nyverylon\ngname/b");
  EXPECT_EQ(breakPath("", 8), "");
}

}  // namespace
}  // namespace bloc
