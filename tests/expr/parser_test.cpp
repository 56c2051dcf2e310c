/*
 * Checks that TParser turns expression texts into the expected trees, and that it reports names it
 * cannot resolve. Shape renders a tree as a compact string, so each case compares a single line of
 * text. ParserTest catalogues a fixed set of series in a FakeAirspace before every test, and each
 * test parses against that airspace. The cases cover function words, the #, ^, ^^, % and ~
 * prefixes, uncatalogued names, bounded nesting and the depth-first name collectors.
 */
#include <gtest/gtest.h>

#include "expr/functions.h"
#include "expr_fixture.h"

namespace sm {
namespace {

// A compact picture of a tree: function names with their arguments,
// series as their resolved names, constants as numbers.
std::string Shape(const TExpr& node) {
  std::string out;
  // The first cast that matches decides how the node is written, and the chain is checked in this
  // order.
  if (auto* t = dynamic_cast<const TExprTableSeries*>(&node)) out = "%" + t->name;
  else if (auto* r = dynamic_cast<const TExprRSeries*>(&node)) out = (r->wide ? "^^" : "^") + r->name;
  else if (auto* s = dynamic_cast<const TExprSeries*>(&node)) out = s->name + (s->analog ? "[A]" : "");
  else if (auto* g = dynamic_cast<const TExprGlob*>(&node)) out = "glob:" + g->name;
  else if (auto* f = dynamic_cast<const TExprFixed*>(&node)) out = "~" + f->name;
  else if (auto* c = dynamic_cast<const TExprConst*>(&node)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", c->value);
    out = buf;
  } else {
    // Any other node is named from its runtime type, keeping what follows "TExpr", so a TExprSum
    // node prints as Sum.
    out = typeid(node).name();
    out = out.substr(out.find("TExpr") + 5);
    if (!out.empty() && out.back() == 'E') out.pop_back();  // end of the mangled name
  }
  if (!node.args.empty()) {
    out += "(";
    // Arguments are rendered recursively and joined with commas, so nested calls show as
    // Sum(A,Mult(B,2)).
    for (size_t i = 0; i < node.args.size(); ++i) out += (i ? "," : "") + Shape(*node.args[i]);
    out += ")";
  }
  return out;
}

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // NUMDAYS is catalogued as a series, so lowercase "numdays" resolves to it, while "NumDays"
    // stays the global. W gets kind "A", which Shape marks with [A].
    for (const char* name : {"A", "B", "H1TEMP", "H1FLOW", "NUMDAYS"}) air.AddSeries(name, "N", {});
    air.AddSeries("W", "A", {});
  }
  std::string Parse(const std::string& text, const std::string& code = "") {
    TParser parser(air);
    auto tree = parser.Parse(text, code);
    return tree ? Shape(*tree) : "no tree";
  }
  test::FakeAirspace air;
};

TEST_F(ParserTest, TextsToTrees) {
  struct Case {
    const char* text;
    const char* code;
    const char* shape;
  } cases[] = {
      {"@SUM(A,B)", "", "Sum(A,B)"},
      {"@sum(a,B)", "", "Sum(a,B)"},
      {"@PLUS(A, 2.5)", "", "Sum(A,2.5)"},
      {"@SUM (A)", "", "no tree"},  // the blank belongs to the function word
      {"@TOTAL()", "", "no tree"},
      {"@DIV(A)", "", "no tree"},
      {"@DIV(2,A,B)", "", "Div(2,A,B)"},
      {"#TEMP", "h1", "H1TEMP"},
      {"^^#FLOW", "H1", "^^H1FLOW"},
      {"^A", "", "^A"},
      {"W", "", "W[A]"},
      {"numdays", "", "numdays"},
      {"NumDays", "", "glob:NumDays"},
      {"@MULT(Interval,~Area)", "", "Mult(glob:Interval,~Area)"},
      {"%A", "", "%A"},
      {"A,B", "", "A"},
      {"A+B", "", "A"},  // nothing after the first item is read
      {"1.5", "", "1.5"},
      {"1.5.2", "", "1"},
      {"UNKNOWN", "", "no tree"},
      {"@SUM(A,UNKNOWN)", "", "Sum(A)"},
      {"@NOSUCH(A)", "", "no tree"},
      {"", "", "no tree"},
      {"@SUM(A B)", "", "Sum(A)"},  // any one token separates items: B is eaten as one
      {"@SUM(A,@MULT(B,2", "", "Sum(A,Mult(B,2))"},  // the end closes every list
      {"@SUM(A+B)", "", "no tree"},
      {"@SUM", "", "no tree"},
      {"~", "", "~"},
      {"@LINEAR(A,0,32,100,212)", "", "Linear(A,0,32,100,212)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text, c.code), c.shape) << c.text;
}

TEST_F(ParserTest, BadPrefixesRaise) {
  TParser parser(air);
  EXPECT_THROW(parser.Parse("%NOTLOGGED", ""), std::runtime_error);
  EXPECT_THROW(parser.Parse("%", ""), std::runtime_error);
  EXPECT_THROW(parser.Parse("^", ""), std::runtime_error);
}

TEST_F(ParserTest, NestingIsBounded) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "@SUM(";
    text += "A";
    for (int i = 0; i < levels; ++i) text += ")";
    return text;
  };
  TParser parser(air);
  // kMaxNesting levels still parse, and one more level gives no tree.
  EXPECT_TRUE(parser.Parse(nested(kMaxNesting), ""));
  EXPECT_FALSE(parser.Parse(nested(kMaxNesting + 1), ""));
  // Far deeper than any stack would take: no tree, no crash.
  EXPECT_FALSE(parser.Parse(nested(50000), ""));
  // Text after a too-deep nest does not revive the parse.
  EXPECT_FALSE(parser.Parse(nested(50000) + ",B", ""));
}

TEST_F(ParserTest, NamesNotCataloguedAreLeftOutAndListed) {
  TParser parser(air);
  // "#X" takes the code H1 and becomes H1X, which is not catalogued, so it drops out like TYPO.
  EXPECT_EQ(Parse("@SUM(A,TYPO,B,#X)", "H1"), "Sum(A,B)");
  // The fixture's Parse uses its own parser, so this call is what fills MissingNames on the local
  // parser.
  parser.Parse("@SUM(A,TYPO,B,#X)", "H1");
  EXPECT_EQ(parser.MissingNames(), (std::vector<std::string>{"TYPO", "H1X"}));
}

TEST_F(ParserTest, CollectNamesDepthFirst) {
  TParser parser(air);
  auto tree = parser.Parse("@SUM(A,@DIV(~Area,^B),%A,NumDays,~K,A)", "");
  ASSERT_TRUE(tree);
  std::vector<std::string> series, constants;
  CollectSeriesNames(*tree, series);
  CollectConstantNames(*tree, constants);
  // Duplicates are kept, in depth-first order: ^B and %A each count as a series, and NumDays does
  // not.
  EXPECT_EQ(series, (std::vector<std::string>{"A", "B", "A", "A"}));
  EXPECT_EQ(constants, (std::vector<std::string>{"Area", "K"}));
}

}  // namespace
}  // namespace sm
