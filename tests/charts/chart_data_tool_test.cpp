/*
 * Runs the smtool executable's chart-data command against sites built by ChartFixture and checks
 * its text output: the chart list, pane headers with CSV points, gaps printed as empty cells,
 * per-series statistics, a year reduced to one point a day, and batches compared side by side on a
 * shared axis. The tool runs as a separate process with a private home, so each test writes its
 * site and ini files first and afterwards reads only the exit code and the output. Wherever the
 * data are not simple, the expected statistics are worked out again from the printed points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "chart_fixture.h"
#include "core/text.h"
#include "support/run_tool.h"

namespace sm {
namespace {

// getline drops the empty field after a trailing separator; for commas it is added back, so "a,b,"
// gives three fields, while a trailing newline adds no empty line.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator && separator == ',') parts.push_back("");
  return parts;
}
std::vector<std::string> Lines(const std::string& text) { return Split(text, '\n'); }
std::vector<std::string> Fields(const std::string& line) { return Split(line, ','); }

class ChartDataTool : public ::testing::Test, public test::ChartFixture {
 protected:
  test::ToolResult Run(const std::vector<std::string>& args) {
    // The private home makes the tool read this test's files rather than the real user's.
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(home.path()));
  }
};

TEST_F(ChartDataTool, PrintsPanesAndPointsAndListsViews) {
  MakeChartSite(3, "[House]\r\nCharts=Climate,Other\r\n"
                   "[Climate]\r\nTemperature=Temperature,C,Humidity,%,60,10,35(Temp_In,RH)\r\n"
                   "Daily=NoTitle,C,NoTitle,,0(Twice)\r\n[ClimateTitle]\r\nTemperature=Inside\r\n"
                   "[Chart Series]\r\nTemp_In=TEMP[0,2,Left,10]\r\nRH=RH[1,3,Right,3]\r\n");
  // --list prints the chart names of airspace H, one per line.
  auto list = Run({"chart-data", folder, "--airspace", "H", "--list"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  EXPECT_EQ(list.out, "Climate\nOther\n");

  // With --end and --days 1, the day printed is the day before the end date.
  auto data = Run({"chart-data", folder, "--chart", "Climate", "--end", "2026-01-03", "--days", "1"});
  ASSERT_EQ(data.exit_code, 0) << data.err;
  // rfind at position 0 checks that the output starts with this text: the pane header gives the
  // title, the subtitle taken from ClimateTitle, both axis texts, the 60, and the left axis range
  // 10 to 35 with the right axis automatic.
  EXPECT_EQ(data.out.rfind("# pane Temperature: Inside | Temperature  C | Humidity  % | 60 | L:10/35 R:auto\n"
                           "time,Temp,RH\n"
                           "2026-01-02 00:00,100,50\n"
                           "2026-01-02 00:15,100,50\n",
                           0),
            0u)
      << data.out;
  // The Daily pane follows the last Temperature point; NoTitle leaves its title fields empty, and
  // Twice reads 200 where TEMP reads 100.
  EXPECT_NE(data.out.find("2026-01-02 23:45,123,73\n# pane Daily:  |   C |    | 0 | L:auto R:=L\ntime,Twice\n"
                          "2026-01-02 00:00,200\n"),
            std::string::npos)
      << data.out;

  StoreNewestDays(1);
  // Without --end, the range reaches the newest day, and points after its last record print empty
  // cells.
  auto gaps = Run({"chart-data", folder, "--chart", "Climate"});
  EXPECT_NE(gaps.out.find("2026-01-03 09:30,209,59\n"), std::string::npos) << gaps.out;
  EXPECT_NE(gaps.out.find("2026-01-03 23:45,,\n"), std::string::npos) << gaps.out;

  // One day of hourly steps: the statistics worked out by hand.
  auto stats = Run({"chart-data", folder, "--chart", "Climate", "--end", "2026-01-03", "--days", "1", "--stats"});
  ASSERT_EQ(stats.exit_code, 0) << stats.err;
  // The values step once an hour: 100 to 123 gives a mean of 111.5, and the highest value first
  // appears at 23:00, which is the time reported; logged_share is 1 because every point holds a
  // value.
  EXPECT_EQ(stats.out,
            "pane,series,mean,min,min_time,max,max_time,logged_share\n"
            "Temperature,Temp,111.5,100,2026-01-02 00:00,123,2026-01-02 23:00,1\n"
            "Temperature,RH,61.5,50,2026-01-02 00:00,73,2026-01-02 23:00,1\n"
            "Daily,Twice,223,200,2026-01-02 00:00,246,2026-01-02 23:00,1\n");

  // An unknown chart exits with 1, a call without --chart or --list with 2.
  EXPECT_EQ(Run({"chart-data", folder, "--chart", "Nope"}).exit_code, 1);
  EXPECT_EQ(Run({"chart-data", folder}).exit_code, 2);
}

TEST_F(ChartDataTool, OutagesAreEmptyValues) {
  MakeGapSite();
  StoreNewestDays(2);
  auto data = Run({"chart-data", folder, "--chart", "Gaps"});
  ASSERT_EQ(data.exit_code, 0) << data.err;
  EXPECT_NE(data.out.find("time,T,H,C,D\n2026-01-01 00:00,0,10,,\n2026-01-01 00:15,0,10,1,\n"), std::string::npos)
      << data.out;
  EXPECT_NE(data.out.find("2026-01-01 10:00,10,20,1,50\n2026-01-01 10:15,,20,,\n"), std::string::npos) << data.out;
  EXPECT_NE(data.out.find("2026-01-01 11:45,,21,,\n2026-01-01 12:00,12,22,,\n2026-01-01 12:15,12,22,1,\n"),
            std::string::npos)
      << data.out;
  EXPECT_NE(data.out.find("2026-01-02 23:45,123,33,1,33.33333\n"), std::string::npos) << data.out;

  // The statistics over the same points, gaps left out, against the points
  // printed: "time,T,H,C,D" then one line per point.
  std::vector<std::vector<double>> columns(4);
  std::vector<std::vector<std::string>> times(4);
  int points = 0;
  // The offset 13 skips the header line itself; the loop stops at the first blank line or at the
  // next pane header.
  for (const std::string& line : Lines(data.out.substr(data.out.find("time,T,H,C,D\n") + 13))) {
    if (line.empty() || line[0] == '#') break;
    ++points;
    std::vector<std::string> f = Fields(line);
    // A value is kept together with its time, so that the minimum and maximum times can be
    // checked.
    for (size_t c = 0; c < 4; ++c)
      if (!f[c + 1].empty()) {
        columns[c].push_back(std::stod(f[c + 1]));
        times[c].push_back(f[0]);
      }
  }
  auto stats = Run({"chart-data", folder, "--chart", "Gaps", "--stats"});
  ASSERT_EQ(stats.exit_code, 0) << stats.err;
  std::vector<std::string> lines = Lines(stats.out);
  // The header line plus one line per series; the trailing newline adds no empty line.
  ASSERT_EQ(lines.size(), 5u) << stats.out;
  EXPECT_EQ(lines[0], "pane,series,mean,min,min_time,max,max_time,logged_share");
  for (size_t c = 0; c < 4; ++c) {
    const std::vector<std::string> f = Fields(lines[c + 1]);
    ASSERT_EQ(f.size(), 8u) << lines[c + 1];
    const std::vector<double>& v = columns[c];
    ASSERT_FALSE(v.empty());
    double sum = 0;
    for (double x : v) sum += x;
    // min_element and max_element return the first extreme, which matches the earliest time the
    // tool reports.
    const auto low = std::min_element(v.begin(), v.end()) - v.begin();
    const auto high = std::max_element(v.begin(), v.end()) - v.begin();
    // The tolerance is relative, which allows for the rounding of the printed points (33.33333).
    EXPECT_NEAR(std::stod(f[2]), sum / v.size(), 1e-4 * std::max(1.0, std::fabs(sum / v.size()))) << lines[c + 1];
    EXPECT_EQ(std::stod(f[3]), v[low]) << lines[c + 1];
    EXPECT_EQ(f[4], times[c][low]) << lines[c + 1];
    EXPECT_EQ(std::stod(f[5]), v[high]) << lines[c + 1];
    EXPECT_EQ(f[6], times[c][high]) << lines[c + 1];
    // logged_share is the number of points holding a value divided by all printed points.
    EXPECT_NEAR(std::stod(f[7]), static_cast<double>(v.size()) / points, 1e-6) << lines[c + 1];
  }
}

TEST_F(ChartDataTool, AYearIsOnePointADay) {
  first_day = kFirstDay - 365;  // the tool reads the system's clock: the data lies before it
  MakeLongSite(380);             // 2025-01-01 to 2026-01-15
  StoreNewestDays(7);   // up to past the newest data
  auto data = Run({"chart-data", folder, "--chart", "Long", "--days", "365"});
  ASSERT_EQ(data.exit_code, 0) << data.err;
  const std::vector<std::string> lines = SplitText(data.out, '\n');
  ASSERT_EQ(lines.size(), 2u + 365u + 1u);  // pane, header, the points, after the last line break
  EXPECT_EQ(lines[1], "time,Temp,W");
  // 2025-01-16 is day 15: (105 + quarter) mod 50 runs 5..49, 0..49, 0: 2440 / 96.
  EXPECT_EQ(lines[2], "2025-01-16 00:00,25.41667,25.41667");
  // The 365th point is the newest logged day.
  EXPECT_EQ(lines[2 + 364].substr(0, 17), "2026-01-15 00:00,");
  EXPECT_EQ(lines.back(), "");
  // An end past the data is the newest days too: the last logged day
  // included, not a range a day earlier.
  for (const char* end : {"2026-01-16", "2030-06-01"}) {
    auto past = Run({"chart-data", folder, "--chart", "Long", "--days", "365", "--end", end});
    ASSERT_EQ(past.exit_code, 0) << past.err;
    // Output identical to the run without --end.
    EXPECT_EQ(past.out, data.out) << end;
  }
}

TEST_F(ChartDataTool, BatchesSideBySideShareAnAxisOfBatchDays) {
  // Six days: a stored batch of 01-01..01-02, the current one from 01-04
  // (its last day logged up to 09:45).
  MakeChartSite(6, "");
  SiteIni("ReportCols=Temp\r\n[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=Climate\r\n"
          "[Climate]\r\nP=Temperature,C,NoTitle,,100(Temp_In)\r\n[Chart Series]\r\nTemp_In=TEMP[0,2,Left,10]\r\n"
          "[Report Columns]\r\nTemp=@AVE(TEMP)[1,C]\r\n");
  // Stores the batch through the tool itself; exit code 0 shows that the batch was written.
  ASSERT_EQ(Run({"batch", folder, "define", "--start", "2026-01-01", "--end", "2026-01-02"}).exit_code, 0);
  // The user ini takes the live start as a whole day number.
  const auto live_start = static_cast<long long>(*TryStrToDate("2026-01-04", FixedFormats()));
  UserIni("[House]\r\nLiveBatchStart=" + std::to_string(live_start) + "\r\n");
  auto data = Run({"chart-data", folder, "--chart", "Climate", "--compare-batches", "1"});
  ASSERT_EQ(data.exit_code, 0) << data.err;
  const std::vector<std::string> lines = Lines(data.out);
  ASSERT_GE(lines.size(), 2u);
  // The current batch comes first, then the stored one, each named by its report column and start.
  EXPECT_EQ(lines[1], "time,\"Temp 2026-01-04\",\"Temp 2026-01-01\"");
  // The longest batch (3 days) sets the axis; point i lies i/96 days after
  // each batch's start: day d, hour h reads 100 x (start day + d) + h.
  ASSERT_EQ(lines.size(), 2u + 3 * 96) << data.out;
  for (int i = 0; i < 3 * 96; ++i) {
    const int d = i / 96, h = i % 96 / 4;
    // The current batch starts on day 3 of the site, and its third day is logged only up to 09:45.
    const std::string current = d == 2 && h >= 10 ? "" : std::to_string(100 * (3 + d) + h);
    const std::string stored = d >= 2 ? "" : std::to_string(100 * d + h);  // the stored batch ended
    const std::vector<std::string> f = Fields(lines[static_cast<size_t>(i) + 2]);
    ASSERT_EQ(f.size(), 3u) << lines[static_cast<size_t>(i) + 2];
    EXPECT_EQ(f[1], current) << "point " << i;
    EXPECT_EQ(f[2], stored) << "point " << i;
  }
  // The statistics give each batch's extremes at its own times: the stored
  // batch's lowest at 01-01 00:00 and highest (123) at 01-02 23:00.
  auto stats = Run({"chart-data", folder, "--chart", "Climate", "--compare-batches", "1", "--stats"});
  ASSERT_EQ(stats.exit_code, 0) << stats.err;
  // The stored batch covers days 0 and 1, with daily means 11.5 and 111.5, so its mean is 61.5.
  EXPECT_NE(stats.out.find("P,\"Temp 2026-01-01\",61.5,0,2026-01-01 00:00,123,2026-01-02 23:00,"), std::string::npos)
      << stats.out;
  // --compare-batches 4 is refused with exit code 2.
  EXPECT_EQ(Run({"chart-data", folder, "--chart", "Climate", "--compare-batches", "4"}).exit_code, 2);
}

}  // namespace
}  // namespace sm
