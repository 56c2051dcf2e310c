/*
 * Checks the rewriting of locale dates into ISO form in every file of a folder with a given
 * extension. Only the data lines after the first line are touched, and lines that are already ISO
 * or hold no date stay as they were.
 */
#include <gtest/gtest.h>

#include "core/convert_file_dates.h"
#include "core/files.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

FormatSettings DayMonthYearLocale() {
  FormatSettings locale;
  locale.short_date = "dd/mm/yyyy";
  locale.date_separator = '/';
  return locale;
}

TEST(ConvertFileDates, RewritesLocaleDatesOnlyInDataLines) {
  test::TempDir dir;
  // The first line is a header even though it begins with a date, so it is kept. The blank last
  // line is kept too.
  dir.Write("b1.bch", "14/06/2003,Temp,Feed\r\n14/06/2003,21.5,3\n2003-06-15,22,4\r\nnot a date,1\r\n\r\n");
  dir.Write("other.txt", "h\r\n14/06/2003\r\n");
  ConvertFileDates(dir.path(), "bch", DayMonthYearLocale(), 2026);
  EXPECT_EQ(ReadLines(dir / "b1.bch"),
            (std::vector<std::string>{"14/06/2003,Temp,Feed", "2003-06-14,21.5,3", "2003-06-15,22,4", "not a date,1", ""}));
  EXPECT_EQ(test::Slurp(dir / "other.txt"), "h\r\n14/06/2003\r\n");
}

TEST(ConvertFileDates, IsoFormattingKeepsLocaleOutOfReach) {
  test::TempDir dir;
  dir.Write("b1.bch", "head\r\n14/06/2003,1\r\n");
  // With ISO formatting the user's set is the fixed one.
  ConvertFileDates(dir.path(), "bch", FixedFormats(), 2026);
  EXPECT_EQ(ReadLines(dir / "b1.bch")[1], "14/06/2003,1");
}

}  // namespace
}  // namespace sm
