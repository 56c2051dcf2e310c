// smtool number-draw as a user runs it over the registered sites.
#include <gtest/gtest.h>

#include "number_draw_fixture.h"
#include "support/run_tool.h"

namespace sm::test {
namespace {

TEST(SmtoolNumberDraw, PrintsTheSixNumbersLastAndProgressOnStandardError) {
  DrawHome home;
  const DrawSiteData brook = GeneratedSite("Brook", 3, 96 + 49, 1);
  const DrawSiteData hill = GeneratedSite("Hill Farm", 4, 3 * 96 + 1, 2);
  home.AddSite(brook);
  home.AddSite(hill);
  PlainBalls expected;
  expected.Read(brook);
  expected.Read(hill);

  ToolResult r = RunProgram(SMTOOL_PATH, {"number-draw"}, PrivateHomeEnvironment(home.home.path()));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The draw after the last row read, not as it stood after the first row
  // of the last day (which differs here).
  EXPECT_EQ(r.out, expected.Numbers() + "\n");
  EXPECT_NE(expected.day_refresh, expected.Numbers());
  EXPECT_NE(r.err.find("Brook: 2 days\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Hill Farm: 3 days\n"), std::string::npos) << r.err;

  r = RunProgram(SMTOOL_PATH, {"number-draw", "extra"}, PrivateHomeEnvironment(home.home.path()));
  EXPECT_EQ(r.exit_code, 2);
}

}  // namespace
}  // namespace sm::test
