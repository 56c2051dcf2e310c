/*
 * Checks the string helpers against fixed inputs and expected outputs. It covers case conversion,
 * quoting, splitting, bracket extraction, path separators, ASCII-only case folding, strict number
 * parsing and the escaping of control bytes.
 */
#include <gtest/gtest.h>

#include "core/text.h"

namespace sm {
namespace {

using Items = std::vector<std::string>;

TEST(TextHelpers, ProperCase) {
  EXPECT_EQ(ProperCase("FARM ONE"), "Farm one");
  EXPECT_EQ(ProperCase("x"), "X");
  EXPECT_EQ(ProperCase(""), "");
}

// The cases show that stray quotes are stripped before the text is wrapped again. "a,b\"" becomes
// "\"a,b\"", so a comma forces quoting just as a space does.
TEST(TextHelpers, QuoteIfNeeded) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b", "\"a b\""}, {"\"a b", "\"a b\""}, {"a,b\"", "\"a,b\""}, {"ab", "ab"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteIfNeeded(c.in), c.out) << c.in;
}

TEST(TextHelpers, SplitText) {
  // A leading separator gives no empty first item, but empty fields between separators or after
  // the last one are kept. Empty input gives one empty item.
  EXPECT_EQ(SplitText(",a,,b", ','), (Items{"a", "", "b"}));
  EXPECT_EQ(SplitText("a,", ','), (Items{"a", ""}));
  EXPECT_EQ(SplitText("", ','), (Items{""}));
  EXPECT_EQ(SplitText(" a ; b", ';'), (Items{" a ", " b"}));
}

TEST(TextHelpers, Brackets) {
  struct Case {
    const char* in;
    bool square;
    const char* content;
    const char* removed;
  } cases[] = {
      {"House 1(H1)", false, "H1", "House 1"},
      {"only)closing", false, "", "only)closing"},
      {")(backwards", false, "", ")(backwards"},
      {"a [b] c [d]", true, "b", "a  c [d]"},
      {"a (b) [c]", true, "c", "a (b) "},
  };
  // Only the first matching pair counts: "a [b] c [d]" gives "b" and keeps " [d]". A lone or
  // reversed bracket gives empty content and leaves the text as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(BracketContent(c.in, c.square), c.content) << c.in;
    EXPECT_EQ(RemoveBracketed(c.in, c.square), c.removed) << c.in;
  }
}

TEST(TextHelpers, TrailingSeparators) {
  EXPECT_EQ(WithTrailingSlash("a"), "a/");
  EXPECT_EQ(WithTrailingSlash("a/"), "a/");
  EXPECT_EQ(WithTrailingBackslash("a"), "a\\");
  EXPECT_EQ(WithTrailingBackslash("a\\"), "a\\");
  EXPECT_EQ(ToNativePath("C:\\Data\\Farm"), "C:/Data/Farm");
}

TEST(TextHelpers, CaseFoldingTouchesAsciiOnly) {
  EXPECT_TRUE(IEquals("Farm", "fARM"));
  EXPECT_FALSE(IEquals("\xc3\x84", "\xc3\xa4"));  // bytes of non-ASCII letters stay apart
  EXPECT_TRUE(ILess("apple", "Banana"));
}

TEST(TextHelpers, WholeNumbers) {
  long long v = 0;
  EXPECT_TRUE(TryParseInt(" -12 ", v));
  EXPECT_EQ(v, -12);
  EXPECT_TRUE(TryParseInt("0x1F", v));
  EXPECT_EQ(v, 31);
  // Surrounding spaces and a 0x prefix are accepted. A value past the range of long long, such as
  // twenty nines, is refused, not wrapped.
  for (const char* bad : {"", "12a", "1.5", "--1", "99999999999999999999"}) EXPECT_FALSE(TryParseInt(bad, v)) << bad;
}

TEST(TextHelpers, DecimalNumbersWithinSinglePrecision) {
  double v = 0;
  EXPECT_TRUE(TryParseDouble(" 21.5 ", v));
  EXPECT_EQ(v, 21.5);
  EXPECT_TRUE(TryParseDouble("-3.4e38", v));
  // Finite values up to the float limit pass, so -3.4e38 is accepted and 3.5e38 is refused. NaN
  // and infinity in any spelling are refused.
  for (const char* bad : {"nan", "NAN", "inf", "-inf", "infinity", "1e308", "-1e39", "3.5e38", "1e400", "", "2o"})
    EXPECT_FALSE(TryParseDouble(bad, v)) << bad;
}

TEST(TextHelpers, ControlCharactersAreShownEscaped) {
  // The explicit length 11 keeps the embedded NUL. ESC, NUL and DEL become uppercase \xHH, while
  // the UTF-8 bytes of the non-ASCII letter pass through.
  EXPECT_EQ(EscapeControls(std::string("a\x1b[2Jb\0c\x7f\xc3\xa4", 11)), "a\\x1B[2Jb\\x00c\\x7F\xc3\xa4");
}

}  // namespace
}  // namespace sm
