/*
 * Checks the command-line parser. Positional words fill the site, airspace and chart, and switches
 * only count as whole words. The tests also check the message text built from the words and how a
 * -G request yields items and a view range. Each request is judged against a fixed "today" of
 * 45000, from which the view end and day count are worked out.
 */
#include <gtest/gtest.h>

#include "core/command_line.h"

namespace sm {
namespace {

using Items = std::vector<std::string>;

TEST(CommandLineTest, PositionalWordsAndSwitches) {
  CommandLine cl = ParseCommandLine("/usr/bin/stallminder", {"lx", "House 2", "Climate"});
  EXPECT_FALSE(cl.has_goto);
  EXPECT_EQ(cl.site, "lx");
  EXPECT_EQ(cl.airspace, "House 2");
  EXPECT_EQ(cl.chart, "Climate");
  EXPECT_TRUE(cl.catalogue_dump);
  EXPECT_TRUE(cl.rows_dump);
  EXPECT_FALSE(cl.no_slow_download_notice);
  // Words containing a blank are quoted when the text is rebuilt.
  EXPECT_EQ(cl.text, "/usr/bin/stallminder lx \"House 2\" Climate");

  // Switches are whole words: site names holding the letters or "-2", "-G"
  // or "-P" switch nothing on.
  for (const Items& words : {Items{"Oxford"}, Items{"Unit-2"}, Items{"Farm-Green", "House-Plain"}, Items{"Hill-P"}}) {
    CommandLine named = ParseCommandLine("sm", words);
    EXPECT_FALSE(named.has_goto || named.print || named.show_number_draw) << words[0];
    EXPECT_FALSE(named.catalogue_dump || named.rows_dump || named.no_slow_download_notice) << words[0];
    EXPECT_EQ(named.site, words[0]);
  }
  // The -G request is only found as a whole word, so "Farm-Green" yields no request.
  EXPECT_FALSE(ParseGoToRequest("sm Farm-Green", 45000));

  CommandLine go = ParseCommandLine("sm", {"d", "-G(Farmone,House2)", "-P", "-2"});
  EXPECT_TRUE(go.has_goto);
  EXPECT_TRUE(go.print);
  EXPECT_TRUE(go.show_number_draw);
  EXPECT_TRUE(go.no_slow_download_notice);
  EXPECT_FALSE(go.site);  // positional words are not used with -G
}

TEST(CommandLineTest, MessageTextIsCutAndReadBack) {
  std::string text = CommandLineText("sm", {std::string(2000, 'a')});
  // The text is cut at 1024 characters.
  EXPECT_EQ(text.size(), 1024u);
  CommandLine back = ParseCommandLineText(CommandLineText("/opt/sm", {"-G", "(Farm one,House2)", "-P"}));
  EXPECT_EQ(back.words, (Items{"-G", "(Farm one,House2)", "-P"}));
  EXPECT_TRUE(back.print);
  auto request = ParseGoToRequest(back.text, 45000);
  ASSERT_TRUE(request);
  // An unquoted blank splits an item, so the following items shift.
  EXPECT_EQ(request->items, (Items{"Farm", "one", "House2"}));
}

TEST(CommandLineTest, GoToRequestForms) {
  const long long today = 45000;
  // A view end of 0 means the view runs up to today.
  struct Case {
    std::string text;
    Items items;
    double view_end;
    int view_days;
  } cases[] = {
      {"sm -G(Farmone,House2)", {"Farmone", "House2"}, 0, 7},
      {"sm -G \"Farmone House2 Climate\" -P", {"Farmone", "House2", "Climate"}, 0, 7},
      {"sm -G Farmone,House2,Climate,44990,44996", {"Farmone", "House2", "Climate", "44990", "44996"}, 44997, 7},
      {"sm -G(F,H,C,44990)", {"F", "H", "C", "44990"}, 0, 11},
      {"sm -G(F,H,C,44996,44990)", {"F", "H", "C", "44996", "44990"}, 44991, 1},
      {"sm -G(F,H,C,44990,45010)", {"F", "H", "C", "44990", "45010"}, 0, 21},
      {"sm -G(F,H,C,soon,44996)", {"F", "H", "C", "soon", "44996"}, 44997, 3},
      {"sm -G(\"Farm one\",House2)", {"Farm one", "House2"}, 0, 7},
      // Day numbers past the calendar are clamped instead of wrapping.
      {"sm -G(F,H,C,-9000000000,9000000000000)", {"F", "H", "C", "-9000000000", "9000000000000"}, 0, 3652058},
  };
  for (const auto& c : cases) {
    auto r = ParseGoToRequest(c.text, today);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->items, c.items) << c.text;
    EXPECT_EQ(r->view_end, c.view_end) << c.text;
    EXPECT_EQ(r->view_days, c.view_days) << c.text;
  }
  // Text without -G yields no request at all.
  EXPECT_FALSE(ParseGoToRequest("sm Farmone -P", today));
}

}  // namespace
}  // namespace sm
