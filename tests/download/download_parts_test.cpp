// The pieces of a download run that read outside input: the server index,
// data file names and the statistics report's text.
#include <gtest/gtest.h>

#include "core/datetime.h"
#include "core/formats.h"
#include "download/remote_file.h"
#include "download/server_index.h"
#include "download/statistics_report.h"

namespace sm {
namespace {

// The header line may carry spaces around it. Each server line holds a host, a path and a flags
// number, and a blank line starts the site list of number-and-name pairs. A flags field that is
// not a number or is missing gives 0. A site line whose id is not a number, or that has no comma,
// is dropped, and quotes around a site name are removed.
TEST(ServerIndexTest, ServersSitesAndTheDefault) {
  const std::optional<ServerIndex> index = ParseServerIndex(
      "  *** Orvex-Grelm server-index ***  \r\n"
      "a.example,/farms,0\r\n"
      "b.example:8080,/x,3\r\n"
      "c.example,/y,x\r\n"
      "d.example,/z\r\n"
      "\r\n"
      "1,\"North Farm\"\r\n"
      "x,skipped\r\n"
      "lonely\r\n"
      "7,far\r\n");
  ASSERT_TRUE(index);
  ASSERT_EQ(index->servers.size(), 4u);
  // Server 1 is the default because its flags, 3, contain kServerIsDefault.
  EXPECT_EQ(index->default_server, 1);
  EXPECT_EQ(index->servers[1].host, "b.example:8080");
  EXPECT_EQ(index->servers[1].flags, kServerIsDefault | kServerListsThroughIndexPage);
  EXPECT_EQ(index->servers[2].flags, 0);  // "x" is no number
  EXPECT_EQ(index->servers[3].flags, 0);
  EXPECT_EQ(index->sites, (std::vector<std::pair<int, std::string>>{{1, "North Farm"}, {7, "far"}}));
  // Written and read again: the same index.
  const std::optional<ServerIndex> again = ParseServerIndex(ServerIndexText(*index));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->sites, index->sites);
  EXPECT_EQ(again->default_server, 1);
}

TEST(ServerIndexTest, WhatIsNoIndex) {
  // No index results from empty text, from a header with nothing after it, from text without the
  // header, or from a header followed straight away by the site list with no servers.
  for (const char* text : {"", "*** Orvex-Grelm server-index ***", "garbage\r\nhost,/,1\r\n",
                           "*** Orvex-Grelm server-index ***\r\n\r\n1,site\r\n"})
    EXPECT_FALSE(ParseServerIndex(text)) << text;
}

// The name's last dash-separated fields give year, month, day and an hhmm block. One-digit month
// and day are accepted, and letters after the four time digits are ignored.
TEST(DataFileTimeTest, TheTimeInTheName) {
  EXPECT_EQ(DataFileTime("1dmo-2004-01-15-1530.smd"), EncodeDateTime(2004, 1, 15, 15, 30, 0));
  EXPECT_EQ(DataFileTime("farm-2004-1-5-0905b.smd"), EncodeDateTime(2004, 1, 5, 9, 5, 0));
  // An impossible date or time, a five-digit or non-numeric year, a missing time field and a
  // one-digit time each give no time at all.
  for (const char* bad : {"farm.smd", "farm-2004-02-30-1000.smd", "farm-2004-01-15-2460.smd", "farm-2004-01-15.smd",
                          "farm-99999-01-15-1000.smd", "farm-x-01-15-1000.smd", "farm-2004-01-15-1.smd"})
    EXPECT_FALSE(DataFileTime(bad)) << bad;
}

TEST(StatisticsReportTest, FieldsInOrderEncodedAndNoDivisionByZero) {
  StatisticsReport r;
  r.user = "Farm & Co";
  r.program_version = "1.0.0.0";
  r.start = EncodeDateTime(2026, 12, 11, 8, 0, 0);
  // The run lasts 4.6 s, so local time shows 08:00:04, online shows 00:00:04, and the rate comes
  // out at 2001.
  r.now = r.start + 4.6 / kSecondsPerDay;
  r.transfers.GetCount = 3;
  r.transfers.BytesTotal = 10000;
  r.sites = {{2, "North Farm,4,2,1"}};
  const std::string text = StatisticsReportText(r, FixedFormats());
  // Fields come in a fixed order, and every value is percent-encoded, including &, spaces, commas,
  // colons and slashes. Each site becomes a field named site followed by its number.
  EXPECT_EQ(text,
            "recipient=stallminder-reports&subject=%2A%2A%2A%20SM%20%2A%2A%2A&realname=Farm%20%26%20Co"
            "&user=Farm%20%26%20Co&env_report=REMOTE_HOST%2CREMOTE_ADDR%2CREMOTE_USER%2CHTTP_USER_AGENT"
            "&smver=1.0.0.0&connect=2026-12-11%2008%3A00%3A00&local=2026-12-11%2008%3A00%3A04"
            "&online=00%3A00%3A04&ras=N%2FA%2C0&httpstats=3%2C0%2C0%2C0&bytes=10000&bytespersec=2001"
            "&site2=North%20Farm%2C4%2C2%2C1");
  // With zero elapsed time the rate is still a finite value, 10001, so the divisor never becomes
  // zero.
  r.now = r.start;  // a run of no time at all
  EXPECT_NE(StatisticsReportText(r, FixedFormats()).find("&bytespersec=10001"), std::string::npos);
}

}  // namespace
}  // namespace sm
