// The number draw: the rule that moves the balls, and the draw over the
// registered sites checked against the records themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "charts/number_draw.h"
#include "core/files.h"
#include "number_draw_fixture.h"

namespace sm::test {
namespace {

TEST(DrawBalls, EachValueMovesOneBallByOneSwap) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> values;
    const char* numbers;
    int position;  // where the moved ball ends
    int number;
    double amount;
  } cases[] = {
      {{}, "01 02 03 04 05 06 ", 0, 1, 0},
      // m = 2, r = 16: ball 3 passes every empty ball and swaps with the last.
      {{100}, "01 02 49 04 05 06 ", 48, 3, 16},
      // m = -1: position 1, r = 37.
      {{-5}, "01 49 03 04 05 06 ", 48, 2, 37},
      // No remainder and nothing larger before it: no move.
      {{84}, "01 02 03 04 05 06 ", 2, 3, 0},
      // Balls 3 (16) and 1 (20) come to the front; 84 then takes ball 49
      // down past both, and only the two swapped balls change places.
      {{100, 20, 64, 84}, "49 01 03 04 05 06 ", 0, 49, 0},
      // Values no multiple can describe pick nothing.
      {{std::nan(""), inf, -inf}, "01 02 03 04 05 06 ", 48, 49, 0},
  };
  for (const Case& c : cases) {
    DrawBalls balls;
    for (double v : c.values) balls.Take(v);
    EXPECT_EQ(balls.NumbersText(), c.numbers) << ::testing::PrintToString(c.values);
    EXPECT_EQ(balls.Row()[c.position].Number, c.number) << ::testing::PrintToString(c.values);
    EXPECT_EQ(balls.Row()[c.position].Amount, c.amount) << ::testing::PrintToString(c.values);
  }
}

TEST(DrawBalls, HugeValuesStillPickABallOfTheRow) {
  DrawBalls balls;
  for (double v : {1e300, -1e300, 4.2e17, -1e-300, 41.999999}) balls.Take(v);
  std::vector<int> numbers;
  for (const TBall& b : balls.Row()) numbers.push_back(b.Number);
  std::sort(numbers.begin(), numbers.end());
  for (int i = 0; i < DrawBalls::kCount; ++i) EXPECT_EQ(numbers[i], i + 1);
}

// Records what the window would show.
class DrawRecorder : public DrawObserver {
 public:
  void ShowSite(const std::string& name) override { sites.push_back(name); }
  void StartDays(int days) override { day_spans.push_back(days); }
  void ShowNumbers(const std::string& text) override { numbers.push_back(text); }
  void ShowDay(int days_read) override { last_day.push_back(days_read); }
  void LetMessagesRun() override { ++message_runs; }
  bool Running() const override { return true; }

  std::vector<std::string> sites;
  std::vector<int> day_spans;
  std::vector<std::string> numbers;
  std::vector<int> last_day;
  int message_runs = 0;
};

class NumberDrawTest : public ::testing::Test {
 protected:
  DrawHome home;
  const DrawSiteData brook = GeneratedSite("Brook", 3, 96 + 49, 1);         // 1.5 days
  const DrawSiteData hill = GeneratedSite("Hill Farm", 4, 3 * 96 + 1, 2);  // to midnight of day 4
};

TEST_F(NumberDrawTest, ReadsTheRegisteredSitesInRegistryOrderRowByRow) {
  // Registry order, not the order of names.
  home.AddSite(hill);
  home.Register("Gone");  // no folder: skipped without a word
  // A source the logging library refuses: logged only, and no series.
  home.AddSite(GeneratedSite("Broken", 1, 4, 3), "[DataSources]\r\nD1=,*.LOG,any.ste,ste\r\n");
  home.AddSite(brook);

  DrawBalls balls;
  DrawRecorder seen;
  const int64_t taken = RunNumberDraw(home.ctx, balls, seen);

  PlainBalls expected;
  long long expected_taken = expected.Read(hill);
  const std::string after_hill = expected.Numbers();
  expected_taken += expected.Read(brook);
  EXPECT_EQ(taken, expected_taken);
  for (int i = 0; i < DrawBalls::kCount; ++i) {
    EXPECT_EQ(balls.Row()[i].Number, expected.row[i].first) << i;
    EXPECT_DOUBLE_EQ(balls.Row()[i].Amount, expected.row[i].second) << i;
  }
  EXPECT_EQ(seen.sites, (std::vector<std::string>{"Hill Farm", "Brook"}));
  // Days rounded from the span; a refresh for every day of rows read.
  EXPECT_EQ(seen.day_spans, (std::vector<int>{3, 2}));
  EXPECT_EQ(seen.last_day, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(seen.message_runs, 5);
  // A refresh a day and one more at the end of each site's rows.
  ASSERT_EQ(seen.numbers.size(), 7u);
  EXPECT_EQ(seen.numbers[3], after_hill);
  EXPECT_EQ(seen.numbers.back(), expected.Numbers());
  EXPECT_TRUE(home.ui.messages.empty());
  const auto& log = home.ctx.error_log->Lines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("{Handled} Datasource Error - Invalid Extension") != std::string::npos;
  })) << ::testing::PrintToString(log);
}

TEST_F(NumberDrawTest, IisIniLeavesOutTheSitesItNames) {
  home.AddSite(brook);
  home.AddSite(hill);
  struct Case {
    const char* iis;  // nullptr: no iis.ini
    std::vector<std::string> read;
  } cases[] = {
      {nullptr, {"Brook", "Hill Farm"}},
      {"[Sites]\r\nIgnore=\"Hill Farm\"\r\n", {"Brook"}},
      // Without quotes these are the sites Hill and Farm.
      {"[Sites]\r\nIgnore=Hill Farm\r\n", {"Brook", "Hill Farm"}},
      {"[sites]\r\nignore=\"HILL FARM\",brook\r\n", {}},
      {"[Sites]\r\nOther=Brook\r\n", {"Brook", "Hill Farm"}},
  };
  for (const Case& c : cases) {
    const std::string iis = home.MainDir() + "iis.ini";
    if (c.iis)
      WriteFileAtomically(iis, c.iis);
    else
      DeleteFile(iis);
    DrawBalls balls;
    DrawRecorder seen;
    RunNumberDraw(home.ctx, balls, seen);
    EXPECT_EQ(seen.sites, c.read) << (c.iis ? c.iis : "no iis.ini");
  }
}

TEST_F(NumberDrawTest, WithNoRegisteredSitesTheFirstNumbersStay) {
  home.AddSite(brook);
  TIniReg(home.ctx.env.registry_path, "Sites").DeleteKey("Brook");
  DrawBalls balls;
  DrawRecorder seen;
  EXPECT_EQ(RunNumberDraw(home.ctx, balls, seen), 0);
  EXPECT_TRUE(seen.sites.empty());
  EXPECT_EQ(balls.NumbersText(), "01 02 03 04 05 06 ");
}

}  // namespace
}  // namespace sm::test
